// The sail surface built from the sail's skeleton: the net of horizontal curves (foot, induced
// sections, head) and vertical curves (luff, five interior curves, leech) that the Coons surface
// interpolates, and the sail's rebuild of its mould surface on that net.
#pragma once

#include <memory>

namespace tv {

class ISailContext;
class t_definition_surface_coons;
class t_skeleton;
class t_surface_coons;
class t_surface_tarv;

// A new definition from the skeleton, which is only read. The definition owns the splines and
// joined curves it made and borrows the skeleton's outline curves and induced sections: it must
// not outlive the skeleton, nor a rebuild of the skeleton's sections (the sail frees the
// definition before the skeleton, and rebuilds it after every invalidation).
std::unique_ptr<t_definition_surface_coons> BuildCoonsDefinitionFromSkeleton(const t_skeleton& p_skeleton);

// The sail's rebuild of its mould surface: frees the previous surface (keeping its vertical-curve
// and curvature display settings, weighting and display modes) and the previous definition,
// builds the definition from the skeleton with the sail as its parent, wraps it in a new Coons
// surface with the kept settings, copies the skeleton's head pennant length and foot, head and
// luff margin factors where they differ by more than 1e-6, and invalidates the whole surface.
void RebuildSurfaceFromSkeleton(ISailContext* p_sail, const t_skeleton& p_skeleton,
                                std::unique_ptr<t_definition_surface_coons>& pv_definition,
                                std::unique_ptr<t_surface_coons>& pv_surface);

} // namespace tv
