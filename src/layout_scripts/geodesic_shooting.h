// Geodesic shots from a zone (the zone's ShootGeodesic) and the jellyfish fan of string sails,
// whose passes radiate on the surface from one centre.
#pragma once

#include "curves/polygone_3d.h"
#include "foundation/listes.h"
#include "foundation/types.h"
#include "surface/surface_records.h"

#include <memory>
#include <vector>

namespace tv {

class t_arbre_zones;

// A turn at a shot's point of this much or more (radians) ends the shot there.
inline constexpr float kGeodesicSharpTurn = 2.0943952f;
// A shot shorter than asked by more than this is lengthened straight on.
inline constexpr float kGeodesicLengthTolerance = 1e-6f;

// What trims a shot after the surface walk: where the sail ends into the mould margin and sharp
// turns.
struct GeodesicShotLimits {
    // The polyline a shot that runs into the mould margin is snapped onto (may be nil).
    const t_polygone_3d* limit = nullptr;
    // Stop at the margin (with a limit) instead of completing a short shot straight on.
    bool stop = false;
    // Margin points nearer the limit than this are moved onto it; farther ones end the shot.
    float snap = 0.0f;
    // The length asked for.
    float length = 0.0f;
};

// Trims a shot (its points and the triangle of each point, nil off the surface) in place: appends
// one normal per point to pv_normals when given (p_defaultNormal where a point has no triangle),
// cuts at the margin or snaps onto the limit, cuts at the first sharp turn and, without the stop
// flag, lengthens a short shot straight on. A cut at the first point leaves an empty polyline.
// The normals removed with cut points come off the end of pv_normals.
void TrimGeodesicShot(t_polygone_3d& pv_shot, const std::vector<ptr_triangleSurface>& p_triangles,
                      t_liste_vect3* pv_normals, t_vect3 p_defaultNormal, const GeodesicShotLimits& p_limits);

// The geodesic shot on the zone's reference surface from p_start along p_direction for p_length,
// from p_startTriangle (nil: the triangle under the start point), trimmed as TrimGeodesicShot
// says. Nil when the zone's sail has no surface of its kind.
std::unique_ptr<t_polygone_3d> ShootGeodesic(t_arbre_zones& p_zone, t_vect3 p_start, t_vect3 p_direction,
                                             float p_length, t_liste_vect3* p_normals,
                                             const t_polygone_3d* p_limit, bool p_stop, float p_snap,
                                             ptr_triangleSurface p_startTriangle);

} // namespace tv
