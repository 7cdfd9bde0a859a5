/*
 * Shoots a geodesic line over a zone's reference surface and trims the result. ShootGeodesic finds
 * the surface and the start triangle, lets the surface walk the line, then hands the points and
 * their triangles to TrimGeodesicShot. Trimming appends the normals first, then cuts or snaps at
 * the margin, cuts at a sharp turn and last makes up missing length, as each step works on the
 * points the one before it left.
 */
#include "layout_scripts/geodesic_shooting.h"

#include "foundation/vect_math.h"
#include "surface/contour_zone.h"
#include "surface/sail_context.h"
#include "surface/surface_tarv.h"
#include "zones/arbre_zones.h"

#include <cmath>
#include <cstdint>

namespace tv {
namespace {

// The point of segment [A, B] nearest to P.
t_vect3 nearest_on_segment(t_vect3 P, t_vect3 A, t_vect3 B) {
    const t_vect3 AB = vect3_sub(A, B);
    const float ab2 = vect3_length_sq(AB);
    // With both ends equal the division below would be by zero, so A itself is the answer.
    if (ab2 <= 0.0f)
        return A;
    float t = vect3_dot(vect3_sub(A, P), AB) / ab2;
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
        // The list may already hold normals from before this shot, so the cut counts from its end:
        // 14 normals with 3 points removed keep 11.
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
        if (triangle == nullptr)
            return i;
        if (!triangle->isTriangleMarge)
            continue;
        // Without a segment to snap onto, the first margin point ends the shot.
        if (nLimit < 2)
            return i;
        int32_t segment = 0;
        const t_vect3 P = pv_shot.Items(i);
        const float distance =
            p_limit.calculerDistanceMinPtPolyEtRetourneIndiceProche(P, segment, 0, -1, false);
        // Written as a negation so that a distance that is not a number ends the shot too.
        if (!(distance < p_snap))
            return i;
        const t_vect3 A = p_limit.Items(segment);
        // The modulo joins the last point to the first: segment 4 of a 5-point limit runs from
        // point 4 to point 0.
        const t_vect3 B = p_limit.Items((segment + 1) % nLimit);
        pv_shot.set_element(i, nearest_on_segment(P, A, B));
    }
    return n;
}

} // namespace

void TrimGeodesicShot(t_polygone_3d& pv_shot, const std::vector<ptr_triangleSurface>& p_triangles,
                      t_liste_vect3* pv_normals, t_vect3 p_defaultNormal,
                      const GeodesicShotLimits& p_limits) {
    // Appended before any cut, so that cut_from can take one normal off the end for each point it
    // removes.
    if (pv_normals != nullptr)
        for (int32_t i = 0; i < pv_shot.GetCount(); ++i) {
            const ptr_triangleSurface triangle =
                static_cast<size_t>(i) < p_triangles.size() ? p_triangles[static_cast<size_t>(i)] : nullptr;
            pv_normals->ajouter(triangle != nullptr ? triangle->normal : p_defaultNormal);
        }

    if (p_limits.stop && p_limits.limit != nullptr)
        cut_from(pv_shot, margin_walk_stop(pv_shot, p_triangles, *p_limits.limit, p_limits.snap), pv_normals);

    // The two end points are skipped, as a turn needs a neighbour on both sides. The turning point
    // itself stays as the shot's new end.
    for (int32_t i = 1; i + 1 < pv_shot.GetCount(); ++i)
        if (std::fabs(pv_shot.AngleAuPoint(i, true, false)) >= kGeodesicSharpTurn) {
            cut_from(pv_shot, i + 1, pv_normals);
            break;
        }

    // Measured after the cuts, so length lost at a sharp turn is made up too: 10 asked for and 7.5
    // left adds 2.5.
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
    ISailContext* sail = p_zone.GetVoile();
    t_surface_tarv* surface =
        sail != nullptr ? sail->GetSurfaceSuivantType(p_zone.GetSurfaceReferenceType()) : nullptr;
    t_contour_zone* contour = p_zone.Getcontour_zone();
    if (surface == nullptr || contour == nullptr)
        return nullptr;
    if (p_startTriangle == nullptr) {
        bool out = true;
        p_zone.Point3d_To_Surface(p_start, out, p_startTriangle);
    }
    const t_vect3 meanNormal = contour->GetNormale_Moyenne();
    std::vector<ptr_triangleSurface> triangles;
    std::unique_ptr<t_polygone_3d> shot = surface->TirGeodesic(
        p_start, p_direction, p_startTriangle, 0.0f, 0.0f, 0.0f, 0.0f, meanNormal, triangles, p_length);
    // An empty polyline replaces a failed walk, so a nil result is left to mean a missing surface
    // or contour.
    if (!shot)
        shot = std::make_unique<t_polygone_3d>();
    TrimGeodesicShot(*shot, triangles, p_normals, meanNormal, {p_limit, p_stop, p_snap, p_length});
    return shot;
}

} // namespace tv
