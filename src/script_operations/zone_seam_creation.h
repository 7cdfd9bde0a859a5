// Seams made across a zone from a point and a direction: the seams the fibre layout, the cutting
// scripts, the symmetric copy of a zone and the foot-roach cut lay.
#pragma once

#include "foundation/types.h"

#include <cstdint>
#include <memory>

namespace tv {

class t_arbre_zones;
class t_couture;
enum class t_type_courbe : uint8_t;

// A new seam across p_zone, the caller's (the zone does not hold it), between the two crossings
// of the line through p_point along p_dir with the zone's projected outline. With
// p_adapteOrientationPourEviterIntersection and seams in the zone, the line runs along the
// zone's last seam (its first point to its last) and through the centroid of its last panel's
// internal contour, each when it has one. With p_coutureReference the seam is a copy of it (its
// curve mirrored and its overlap side flipped with p_coutureReferenceSymAxis) on this zone, with
// the default constraints, its ends moved onto the crossings. Otherwise a new seam of kind
// p_type_courbe with overlap p_recou, the default constraints and
// p_precision_polygone_specifique, taking p_UseGeodesikAsReference. Nil when the line misses the
// outline.
std::unique_ptr<t_couture> CreerCouture(t_arbre_zones& p_zone, float p_recou, t_type_courbe p_type_courbe,
                                        t_vect2 p_point, t_vect2 p_dir, const t_couture* p_coutureReference,
                                        bool p_adapteOrientationPourEviterIntersection,
                                        bool p_coutureReferenceSymAxis,
                                        int32_t p_precision_polygone_specifique,
                                        bool p_UseGeodesikAsReference);

} // namespace tv
