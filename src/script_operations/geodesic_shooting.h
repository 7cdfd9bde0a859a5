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
class t_courbe;
class t_surface_tarv;
class t_liste_polygone_2d;

// A turn at a shot's point of this much or more (radians) ends the shot there.
inline constexpr float kGeodesicSharpTurn = 2.0943952f;
// A shot shorter than asked by more than this is lengthened straight on.
inline constexpr float kGeodesicLengthTolerance = 1e-6f;
// A jellyfish range this close (radians) to a whole turn lays a full fan of diameters.
inline constexpr float kJellyfishFullFanTolerance = 0.01f;
// One degree: the slack of the fan's angle steps at their ends.
inline constexpr float kJellyfishAngleTolerance = 0.017453292f;
// The reach of the tangent taken on the support curve at the fan's centre.
inline constexpr float kJellyfishTangentTolerance = 0.001f;
// The short tail a partial fan's ray starts from behind the centre is the first diameter over this.
inline constexpr float kJellyfishTailDivisor = 40.0f;

// The surface of the zone's reference kind on its sail; nil without sail or surface.
t_surface_tarv* ZoneReferenceSurface(t_arbre_zones& p_zone);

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

// Where a jellyfish fan is attached: when found, its centre and a point giving its reference
// direction; otherwise the fan sits on the support curve.
struct JellyfishAttachment {
    bool found = false;
    t_vect3 centre{};
    t_vect3 directionPoint{};
};

// The shape of a jellyfish fan, as a string-sail script gives it. Angles in radians from the
// reference direction, counter-clockwise about the surface normal at the centre.
struct JellyfishFan {
    float angleIni = 0.0f;
    float angleFin = 0.0f;
    // Turns the range by the sail outline's direction at the centre (root zone of the plan).
    bool autoAlignOnSailOutline = false;
    int32_t nbPasses = 0;
    // Developed length along the support curve of the centre, when not attached.
    float attachToPos = 0.0f;
    // Along and across the reference direction; a negative second diameter takes the first.
    float diameter = 0.0f;
    float diameter2 = -1.0f;
};

// Lays the passes of a jellyfish fan radiating from one centre on the zone's surface and appends
// them, in angle order, to pv_passes as polylines of the zone's reference plane. A full fan gives
// one whole diameter of the ellipse per angle, a partial one a ray from a short tail behind the
// centre; a centre off the surface gives straight passes. p_support (may be nil) places a centre
// that was not attached.
void PoserJellyfish_StringSail(t_arbre_zones& p_zone, t_liste_polygone_2d& pv_passes,
                               const t_courbe* p_support, const JellyfishAttachment& p_attachment,
                               const JellyfishFan& p_fan);

// The angles of a fan's passes from p_ini to p_fin with p_nbPasses passes (none below one
// pass): a full turn gives p_nbPasses angles over half a turn, a partial range p_nbPasses + 1
// angles; a range whose step is not above 0 gives p_ini alone.
std::vector<float> JellyfishAngles(float p_ini, float p_fin, int32_t p_nbPasses, bool& pv_fullFan);

} // namespace tv
