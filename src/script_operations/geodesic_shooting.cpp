/*
 * Shoots geodesic lines over a zone's reference surface and lays fans of passes around an
 * attachment point. ShootGeodesic has the surface trace a line, then hands the points and their
 * triangles to TrimGeodesicShot, which records normals, cuts the line and makes up missing length.
 * PoserJellyfish_StringSail sets up a frame at the centre, takes its directions from
 * JellyfishAngles, shoots backwards and forwards along each, and appends the segment between the
 * two ends, projected on the plan, to the caller's list.
 */
#include "script_operations/geodesic_shooting.h"

#include "curves/courbe.h"
#include "curves/listes_polygones.h"
#include "curves/polygone_2d.h"
#include "foundation/vect_math.h"
#include "seams/seam_zone.h"
#include "surface/contour_zone.h"
#include "surface/sail_context.h"
#include "surface/surface_tarv.h"
#include "zones/arbre_zones.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

namespace tv {
namespace {

// The point of segment [A, B] nearest to P.
t_vect3 nearest_on_segment(t_vect3 P, t_vect3 A, t_vect3 B) {
    // The difference has to run from A to B, since a multiple of it is added to A below.
    const t_vect3 AB = vect3_sub(A, B);
    const float ab2 = vect3_length_sq(AB);
    // A segment of no length would divide by zero; its two ends are the same point.
    if (ab2 <= 0.0f)
        return A;
    float t = vect3_dot(vect3_sub(A, P), AB) / ab2;
    // Held to the segment: with A at 0, B at 10 and P at 13, t is 1.3 and becomes 1, which gives
    // B.
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return vect3_add_scaled(A, AB, t);
}

// Removes the points from p_first to the end, and as many normals from the end of pv_normals.
void cut_from(t_polygone_3d& pv_shot, int32_t p_first, t_liste_vect3* pv_normals) {
    const int32_t removed = pv_shot.GetCount() - p_first;
    if (removed <= 0)
        return;
    {
        auto edit = pv_shot.Edit();
        edit->resize(static_cast<size_t>(p_first));
    }
    if (pv_normals != nullptr) {
        // Counted from the end because the caller's list may already hold normals of earlier
        // shots. With 5 old normals and a shot of 10 points cut at index 7, 3 go and 12 of 15
        // stay.
        const int32_t keep = pv_normals->GetCount() > removed ? pv_normals->GetCount() - removed : 0;
        auto edit = pv_normals->Edit();
        edit->resize(static_cast<size_t>(keep));
    }
}

// The index of the first point a margin walk stops at (the count when it goes through); margin
// points near enough the limit are moved onto it on the way.
int32_t margin_walk_stop(t_polygone_3d& pv_shot, const std::vector<ptr_triangleSurface>& p_triangles,
                         const t_polygone_3d& p_limit, float p_snap) {
    const int32_t n = pv_shot.GetCount();
    const int32_t nLimit = p_limit.GetCount();
    for (int32_t i = 0; i < n; ++i) {
        const ptr_triangleSurface triangle =
            static_cast<size_t>(i) < p_triangles.size() ? p_triangles[static_cast<size_t>(i)] : nullptr;
        // A point with no known triangle ends the walk, whatever the limit.
        if (triangle == nullptr)
            return i;
        if (!triangle->isTriangleMarge)
            continue;
        // Such a limit has no segment to snap to, so the first margin point stops the walk.
        if (nLimit < 2)
            return i;
        int32_t segment = 0;
        const t_vect3 P = pv_shot.Items(i);
        const float distance =
            p_limit.calculerDistanceMinPtPolyEtRetourneIndiceProche(P, segment, 0, -1, false);
        // Written as a negation so that a distance that is not a number also stops the walk.
        if (!(distance < p_snap))
            return i;
        const t_vect3 A = p_limit.Items(segment);
        // The modulo keeps the index in range: for the last point of the limit, the segment closes
        // back to point 0.
        const t_vect3 B = p_limit.Items((segment + 1) % nLimit);
        // The walk goes on after a snap, so several margin points in a row can be moved onto the
        // limit.
        pv_shot.set_element(i, nearest_on_segment(P, A, B));
    }
    return n;
}

} // namespace

// Null when the zone has no sail; callers must test the result.
t_surface_tarv* ZoneReferenceSurface(t_arbre_zones& p_zone) {
    ISailContext* sail = p_zone.GetVoile();
    return sail != nullptr ? sail->GetSurfaceSuivantType(p_zone.GetSurfaceReferenceType()) : nullptr;
}

void TrimGeodesicShot(t_polygone_3d& pv_shot, const std::vector<ptr_triangleSurface>& p_triangles,
                      t_liste_vect3* pv_normals, t_vect3 p_defaultNormal,
                      const GeodesicShotLimits& p_limits) {
    // Done before any cut, while point i still matches triangle i. It appends one normal per
    // point, which cut_from relies on to remove the right number.
    if (pv_normals != nullptr)
        for (int32_t i = 0; i < pv_shot.GetCount(); ++i) {
            const ptr_triangleSurface triangle =
                static_cast<size_t>(i) < p_triangles.size() ? p_triangles[static_cast<size_t>(i)] : nullptr;
            pv_normals->ajouter(triangle != nullptr ? triangle->normal : p_defaultNormal);
        }

    // This walk also needs the uncut indices, so it comes before the sharp turn test. Without
    // stop, a given limit is ignored.
    if (p_limits.stop && p_limits.limit != nullptr)
        cut_from(pv_shot, margin_walk_stop(pv_shot, p_triangles, *p_limits.limit, p_limits.snap), pv_normals);

    // Only interior points have a turn angle. The point of the turn is kept as the new last point.
    for (int32_t i = 1; i + 1 < pv_shot.GetCount(); ++i)
        if (std::fabs(pv_shot.AngleAuPoint(i, true, false)) >= kGeodesicSharpTurn) {
            cut_from(pv_shot, i + 1, pv_normals);
            break;
        }

    // A shot allowed to stop may stay short. Otherwise what a sharp turn removed is made up too: a
    // wanted length of 10 with 7 left is extended by 3.
    if (!p_limits.stop) {
        const float missing = p_limits.length - pv_shot.longueur_dev();
        if (missing > kGeodesicLengthTolerance)
            pv_shot.prolongerDe(missing, false, true, false);
    }
}

std::unique_ptr<t_polygone_3d> ShootGeodesic(t_arbre_zones& p_zone, t_vect3 p_start, t_vect3 p_direction,
                                             float p_length, t_liste_vect3* p_normals,
                                             const t_polygone_3d* p_limit, bool p_stop, float p_snap,
                                             ptr_triangleSurface p_startTriangle) {
    t_surface_tarv* surface = ZoneReferenceSurface(p_zone);
    t_contour_zone* contour = p_zone.Getcontour_zone();
    if (surface == nullptr || contour == nullptr)
        return nullptr;
    // A caller that shoots several times from one point can pass the triangle and spare this
    // search.
    if (p_startTriangle == nullptr) {
        bool out = true;
        p_zone.Point3d_To_Surface(p_start, out, p_startTriangle);
    }
    const t_vect3 meanNormal = contour->GetNormale_Moyenne();
    std::vector<ptr_triangleSurface> triangles;
    std::unique_ptr<t_polygone_3d> shot = surface->TirGeodesic(
        p_start, p_direction, p_startTriangle, 0.0f, 0.0f, 0.0f, 0.0f, meanNormal, triangles, p_length);
    // An empty line stands in for a failed trace, so a null result means only that the surface or
    // the contour is absent.
    if (!shot)
        shot = std::make_unique<t_polygone_3d>();
    TrimGeodesicShot(*shot, triangles, p_normals, meanNormal, {p_limit, p_stop, p_snap, p_length});
    return shot;
}

namespace {

// The radius of the ellipse of half-axes a (along the reference direction) and b in direction
// p_theta.
float ellipse_radius(float a, float b, float p_theta) {
    const double bc = double(b) * std::cos(double(p_theta));
    const double as = double(a) * std::sin(double(p_theta));
    // At angle 0 this gives a, and at a quarter turn b; with a = b it is the same in every
    // direction.
    return float(double(a) * b / std::sqrt(bc * bc + as * as));
}

// The signed angle about p_normal from p_from to p_to.
float signed_angle(t_vect3 p_from, t_vect3 p_to, t_vect3 p_normal) {
    // The result lies between -pi and pi. The lengths of the two vectors cancel out, but p_normal
    // must be a unit vector, because it scales the sine part alone.
    return float(
        std::atan2(double(vect3_dot(p_normal, vect3_cross(p_from, p_to))), double(vect3_dot(p_from, p_to))));
}

// The angles to add to the first and the last angle of a fan so that it follows the plan's
// outline at the centre: the outline's directions backwards and forwards from its point nearest
// the centre, to the first points farther than p_reach.
void outline_alignment(t_arbre_zones& p_zone, t_vect3 p_centre, t_vect3 p_u, t_vect3 p_normal, float p_reach,
                       float& pv_addIni, float& pv_addFin) {
    // Zero means no correction: each early return below leaves the fan's angles as they were
    // given.
    pv_addIni = 0.0f;
    pv_addFin = 0.0f;
    ISeamZone* root = p_zone.GetZoneRacinePlan();
    t_contour_zone* contour = root != nullptr ? root->Getcontour_zone() : nullptr;
    if (contour == nullptr || contour->Getpolygone() == nullptr)
        return;
    const t_polygone_3d& outline = *contour->Getpolygone();
    const t_polygone_2d& projected = contour->Getpolygone_projete();
    // An index found on the projected outline is used on the 3D one, so it must be valid in both.
    const int32_t n = std::min(outline.GetCount(), projected.GetCount());
    if (n < 2)
        return;
    const t_vect2 point = contour->Projeter_Point3d_Sur_PlanRef(p_centre);
    const int32_t segment = projected.trouveIndiceDepSegmentPlusProche(point);
    if (segment < 0 || segment + 1 >= n)
        return;
    const int32_t nearest = vect2_distance_sq(point, projected.Items(segment)) <
                                    vect2_distance_sq(point, projected.Items(segment + 1))
                                ? segment
                                : segment + 1;
    const t_vect3 O = outline.Items(nearest);
    const int32_t backward = outline.trouveIndicePtDistantPt(nearest, O, p_reach, false);
    const int32_t forward = outline.trouveIndicePtDistantPt(nearest, O, p_reach, true);
    // Each side is corrected on its own; a negative index, for no point far enough, leaves that
    // angle alone.
    if (backward >= 0)
        pv_addIni = signed_angle(p_u, vect3_sub(O, outline.Items(backward)), p_normal);
    if (forward >= 0)
        pv_addFin = signed_angle(p_u, vect3_sub(O, outline.Items(forward)), p_normal);
}

} // namespace

// Angles are computed from k each time instead of being summed, so rounding does not build up
// along the fan.
std::vector<float> JellyfishAngles(float p_ini, float p_fin, int32_t p_nbPasses, bool& pv_fullFan) {
    constexpr double kTwoPi = 2.0 * std::numbers::pi;
    std::vector<float> angles;
    const double range = double(p_fin) - p_ini;
    pv_fullFan = std::fabs(std::fabs(range) - kTwoPi) < kJellyfishFullFanTolerance;
    if (p_nbPasses < 1)
        return angles;
    if (pv_fullFan) {
        // In a full fan each pass crosses the centre to both sides, so half a turn covers
        // everything. Four passes from 0 give 0, 45, 90 and 135 degrees; 180 is left out because
        // it would repeat the line at 0.
        const double step = std::numbers::pi / p_nbPasses;
        const double end = double(p_ini) + std::numbers::pi - kJellyfishAngleTolerance;
        for (int32_t k = 0;; ++k) {
            const double theta = double(p_ini) + k * step;
            if (!(theta < end))
                break;
            angles.push_back(float(theta));
        }
        return angles;
    }
    const double step = range / p_nbPasses;
    // A range of zero or less yields the first angle alone; the loop below needs a positive step
    // to reach its end.
    if (!(step > 0.0)) {
        angles.push_back(p_ini);
        return angles;
    }
    // Both ends belong to a partial fan, so 3 passes from 0 to 90 degrees give four angles: 0, 30,
    // 60 and 90. The tolerance keeps rounding from losing the last one.
    const double end = double(p_fin) + kJellyfishAngleTolerance;
    const double turn = double(p_ini) + kTwoPi;
    for (int32_t k = 0;; ++k) {
        const double theta = double(p_ini) + k * step;
        // An angle one full turn past the first would repeat it, so the fan ends there.
        if (!(theta < end) || std::fabs(theta - turn) < kJellyfishAngleTolerance)
            break;
        angles.push_back(float(theta));
    }
    return angles;
}

void PoserJellyfish_StringSail(t_arbre_zones& p_zone, t_liste_polygone_2d& pv_passes,
                               const t_courbe* p_support, const JellyfishAttachment& p_attachment,
                               const JellyfishFan& p_fan) {
    t_contour_zone* contour = p_zone.Getcontour_zone();
    if (contour == nullptr)
        return;
    t_vect3 C{};
    t_vect3 tangent{};
    if (p_attachment.found) {
        C = p_attachment.centre;
        tangent = vect3_unit(vect3_sub(p_attachment.centre, p_attachment.directionPoint));
    } else {
        if (p_support == nullptr)
            return;
        t_polygone_3d onSurface;
        // The support is carried onto the surface first, so that the position and tangent are
        // taken there and not on the plan.
        p_zone.Polygone_PlanRef_To_Surface(p_support->GetPolygone2d(), onSurface);
        if (onSurface.GetCount() < 2)
            return;
        int32_t segment = 0;
        // This call also sets segment, which the tangent below depends on.
        C = onSurface.PointaDev(p_fan.attachToPos, segment, false, false);
        tangent = onSurface.TrouveTgteAtIndice(segment, kJellyfishTangentTolerance);
    }

    bool out = true;
    ptr_triangleSurface triangle = nullptr;
    t_vect3 onSail = p_zone.Point3d_To_Surface_WithLocalNormalVect(C, out, triangle);
    const bool offSurface = out || triangle == nullptr;
    t_vect3 n{};
    if (offSurface) {
        // With no triangle under the centre, the plan's normal serves and the centre stays where
        // it is; the passes are then straight segments.
        n = contour->GetPlanRef_Normale();
        onSail = C;
    } else {
        n = triangle->normal;
    }
    n = vect3_unit(n);
    const t_vect3 d = vect3_unit(vect3_cross(n, tangent));
    // Crossing twice flattens the tangent into the plane perpendicular to n. This u is the zero
    // direction of the fan's angles.
    const t_vect3 u = vect3_unit(vect3_cross(d, n));

    const float a = p_fan.diameter / 2.0f;
    // A negative second diameter asks for a circle: 6 and -1 give both half-axes as 3.
    const float b = p_fan.diameter2 < 0.0f ? a : p_fan.diameter2 / 2.0f;
    const float tail = p_fan.diameter / kJellyfishTailDivisor;

    float ini = p_fan.angleIni;
    float fin = p_fan.angleFin;
    if (p_fan.autoAlignOnSailOutline) {
        float addIni = 0.0f;
        float addFin = 0.0f;
        // The half-axis b is also the distance to which the outline is followed.
        outline_alignment(p_zone, C, u, n, b, addIni, addFin);
        ini += addIni;
        fin += addFin;
    }

    bool fullFan = false;
    // The corrected angles decide whether the fan is full. The call finishes before the first
    // pass, so fullFan is already set when the body reads it.
    for (const float theta : JellyfishAngles(ini, fin, p_fan.nbPasses, fullFan)) {
        const t_vect3 w = vect3_rotate_axis({0.0f, 0.0f, 0.0f}, n, u, theta);
        const float forward = ellipse_radius(a, b, theta);
        // A full fan reaches the ellipse on both sides of the centre; a partial one has only a
        // short tail behind it.
        const float backward = fullFan ? ellipse_radius(a, b, theta + float(std::numbers::pi)) : tail;
        t_polygone_3d pass;
        if (!offSurface) {
            // Both shots run without a limit and without stopping, so a short one is extended to
            // its length.
            const std::unique_ptr<t_polygone_3d> back = ShootGeodesic(
                p_zone, onSail, vect3_scale(w, -1.0f), backward, nullptr, nullptr, false, 0.0f, triangle);
            const std::unique_ptr<t_polygone_3d> ahead =
                ShootGeodesic(p_zone, onSail, w, forward, nullptr, nullptr, false, 0.0f, triangle);
            // A shot needs two points to have an end away from its start; if either fails, the
            // straight fallback replaces both.
            if (back && ahead && back->GetCount() > 1 && ahead->GetCount() > 1) {
                // Only the two far ends are kept, so the pass is a single segment that need not go
                // through the centre.
                pass.ajouter(back->dernier());
                pass.ajouter(ahead->dernier());
            }
        }
        if (pass.GetCount() == 0) {
            pass.ajouter(vect3_add_scaled(C, w, -backward));
            pass.ajouter(vect3_add_scaled(C, w, forward));
        }
        pv_passes.Ajouter(contour->Projeter_Poly3d_Sur_PlanRef(pass));
    }
}

} // namespace tv
