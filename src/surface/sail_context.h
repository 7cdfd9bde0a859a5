// What the sail-design code sees of the sail that owns a surface or a definition. The sail sits
// in a higher library; it implements this interface and hands itself to its surfaces.
#pragma once

#include "foundation/types.h"

namespace tv {

class t_skeleton;
class t_surface_tarv;

class ISailContext {
public:
    virtual ~ISailContext() = default;

    // The tack and the clew of the skeleton's triangle; false while the sail has no skeleton.
    virtual bool GetTackAndClew(t_vect3& pv_amure, t_vect3& pv_ecoute) const = 0;
    // The panel surface for type 1, the mould surface for any other type; nil when not built.
    virtual t_surface_tarv* GetSurfaceSuivantType(int32_t p_type) const = 0;
    virtual t_surface_tarv* GetSurfaceMoule() const = 0;
    // The sail's skeleton; nil while the sail has none.
    virtual t_skeleton* GetSkeleton() const { return nullptr; }
};

} // namespace tv
