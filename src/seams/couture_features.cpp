// Features along a seam: batten internal points, reef eyelets, telltales moved onto the element
// they hang from, fans of geodesic rays and the two lines that border a band.
#include "seams/couture.h"

#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "seams/seam_zone.h"
#include "surface/contour_zone.h"
#include "surface/sail_context.h"
#include "surface/surface_tarv.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace tv {

namespace {

// A batten internal point measured from the batten's finish.
constexpr int32_t kPositionDepuisFin = 1;
// The points of each element that the telltales hang between: a batten's ends at real length,
// a reef's two ends, a slide's start.
constexpr int32_t kPointLatteDebutReel = 2;
constexpr int32_t kPointLatteFinReel = 3;
constexpr int32_t kPointRisDebut = 0;
constexpr int32_t kPointRisFin = 1;
constexpr int32_t kPointSlide = 0;
// The geodesic between the attachment points.
constexpr float kPrecisionGeodesiquePenons = 0.0002f;
constexpr int32_t kIterationsGeodesiquePenons = 100;
constexpr int32_t kDebugGeodesiqueAucun = -1;
// Rays snap onto the outline within this fraction of their length.
constexpr float kFractionAccrochageRayon = 0.1f;
// Below this width the offset lines are the line itself.
constexpr float kOffsetLargeurNulle = 1e-8f;
constexpr float kSeuilTangente = 0.001f;
// The offset lines keep removing points at their ends while this many remain.
constexpr int32_t kPointsMinPourReplis = 5;

// The unit normal at point p_i of p_normales; the plane's normal when it has none there.
t_vect3 NormaleAuPoint(const t_polygone_3d& p_normales, int32_t p_i) {
    // Normals pair with points by index, so an index past the end of a shorter normals list gets
    // (0, 0, 1) rather than a read out of range.
    t_vect3 n = p_i >= 0 && p_i < p_normales.GetCount() ? p_normales.Items(p_i) : t_vect3{0, 0, 1};
    vect3_normalize(n);
    return n;
}

// The offset ends p_A and p_B of point p_P slid along the line (tangent p_T) onto the edge of
// p_contour the line meets there.
void GlisserExtremiteSurContour(const t_polygone_3d& p_contour, t_vect3 p_P, t_vect3 p_T, t_vect3 p_N,
                                float p_h, float p_largeur, bool p_ajustementPermis, t_vect3& pv_A,
                                t_vect3& pv_B) {
    // A negative index means the contour offers no vertex, and both offset ends then stay where
    // they were.
    int32_t j = p_contour.trouveIndicePointPlusProche(p_P, 0.0f);
    if (j < 0)
        return;
    const int32_t suivant = p_contour.IndicePointSuivantNonConfondu(j, true, true);
    if (vect3_distance_sq(p_P, p_contour.Items(suivant)) < vect3_distance_sq(p_P, p_contour.Items(j)))
        j = suivant;
    // The two neighbours that do not coincide with j give edges of real length on either side of
    // it, so that both have a direction to compare.
    const int32_t avant = p_contour.IndicePointPrecedentNonConfondu(j, true, true);
    const int32_t apres = p_contour.IndicePointSuivantNonConfondu(j, true, true);
    auto unitaireSelonT = [&](t_vect3 p_de, t_vect3 p_a) {
        // The edge is turned to run the same way as the tangent, so its dot product with p_T is
        // never negative and the two edges compare on slope alone.
        t_vect3 e = vect3_sub(p_de, p_a);
        vect3_normalize(e);
        return vect3_dot(e, p_T) < 0.0f ? vect3_scale(e, -1.0f) : e;
    };
    const t_vect3 e1 = unitaireSelonT(p_contour.Items(avant), p_contour.Items(j));
    const t_vect3 e2 = unitaireSelonT(p_contour.Items(j), p_contour.Items(apres));
    // The edge least aligned with the line is the one it crosses. With p_T = (1, 0, 0), an edge
    // along x scores 1 and an edge along y scores 0, so the edge along y is kept.
    t_vect3 E = vect3_dot(e1, p_T) <= vect3_dot(e2, p_T) ? e1 : e2;
    const t_vect3 versB = vect3_sub(p_P, pv_B);
    // E must point to the A side, like versB, so that the angle between them stays within a
    // quarter turn, where the tangent gives a usable shift.
    if (vect3_dot(E, versB) < 0.0f)
        E = vect3_scale(E, -1.0f);
    // A and B sit p_h to either side of P, so moving them p_h * tan(angle) along the line in
    // opposite directions tilts the segment AB onto the edge. With p_h = 5 and an edge at 45
    // degrees to the segment, each end moves by 5.
    const float o = p_h * std::tan(vect3_signed_angle(versB, E, p_N));
    // An edge nearly parallel to the line gives a huge shift. Unless the caller permits it, shifts
    // above four widths are dropped: for a width of 10, an end moves by 40 at most.
    if (p_ajustementPermis || 4.0f * p_largeur >= std::fabs(o)) {
        pv_A = vect3_add_scaled(pv_A, p_T, o);
        pv_B = vect3_add_scaled(pv_B, p_T, -o);
    }
}

// Whether either offset line turns back (a quarter turn or more) at point p_i.
bool Replie(const t_polygone_3d& p_A, const t_polygone_3d& p_B, int32_t p_i) {
    const float quart = float(std::numbers::pi / 2.0);
    // One folded side is enough, because the caller removes the point from both lines together.
    return std::fabs(p_A.AngleAuPoint(p_i, false, true)) >= quart ||
           std::fabs(p_B.AngleAuPoint(p_i, false, true)) >= quart;
}

} // namespace

// A negative f_positionRef gives the point on the batten itself and ignores the offsets. Other
// values move it off the curve by f_offset[0] across the batten and f_offset[1] along its normal,
// and clear pv_surLatte.
void BattenInternalPointPosition(const t_polygone_3d& p_latte, const t_polygone_3d& p_normales,
                                 const t_BattenInternalPoint& p_point, t_vect3& pv_position,
                                 bool& pv_surLatte) {
    const float L = p_latte.longueur_dev();
    // For a batten 1000 long and a position of 200, the distance from the start is 800 when
    // measured from the finish and 200 otherwise.
    const float d = p_point.f_positionRef == kPositionDepuisFin ? L - p_point.f_position : p_point.f_position;
    int32_t k = 0;
    const t_vect3 X = p_latte.PointaDev(d, k, true, true);
    if (p_point.f_positionRef < 0) {
        pv_position = X;
        pv_surLatte = true;
        return;
    }
    // A batten with fewer than two points has no direction, so the x axis stands in for its
    // tangent.
    const t_vect3 t =
        p_latte.GetCount() >= 2 ? p_latte.GetTangenteLocale(k, false, false, 0) : t_vect3{1, 0, 0};
    const t_vect3 n = NormaleAuPoint(p_normales, k);
    t_vect3 s = vect3_cross(n, t);
    vect3_normalize(s);
    // Crossing t with s gives the normal with its part along the batten removed, so the second
    // offset does not shift the point lengthwise. With t = (1, 0, 0) and n = (0, 0, 1), s is (0,
    // 1, 0) and m is (0, 0, 1).
    t_vect3 m = vect3_cross(t, s);
    vect3_normalize(m);
    pv_position = vect3_add_scaled(vect3_add_scaled(X, s, p_point.f_offset[0]), m, p_point.f_offset[1]);
    pv_surLatte = false;
}

// Eyelets are appended, and what the list already held is kept. Individual properties, when there
// are any, replace the even spread. The even spread adds the start eyelet, then the end one, then
// those between, so list order is not order along the seam.
void t_couture::FillReefEyeletsList(t_liste_vect3& p_liste) {
    const t_polygone_3d& P = Getpolygone3d();
    const int32_t n = P.GetCount();
    const int32_t nb = f_NbOeilletsRis;
    const int32_t compteDepart = p_liste.GetCount();
    t_contour_zone* contour = Get_ContourParent();

    // B moved across the segment (Q0, Q1) by p_v in the reference plane, back on the surface.
    auto ajouter = [&](t_vect3 p_B, t_vect3 p_Q0, t_vect3 p_Q1, float p_v) {
        // The first seam point is the fallback when there is no contour or parent, or when the
        // moved point falls outside the surface. Each call thus adds exactly one entry.
        t_vect3 resultat = P.Items(0);
        if (contour != nullptr && f_parent != nullptr) {
            const t_vect2 b = contour->Projeter_Point3d_Sur_PlanRef(p_B);
            t_vect2 u = vect2_sub(contour->Projeter_Point3d_Sur_PlanRef(p_Q0),
                                  contour->Projeter_Point3d_Sur_PlanRef(p_Q1));
            vect2_normalize(u);
            // The shift is perpendicular to the segment, taken from Q1 to Q0. For Q0 = (0, 0) and
            // Q1 = (10, 0), u is (-1, 0) and a positive p_v moves the point towards negative y.
            // Swapping Q0 and Q1 would change the side.
            const t_vect2 point = vect2_add_scaled(b, t_vect2{-u[1], u[0]}, p_v);
            bool dehors = true;
            bool surMoule = false;
            ptr_triangleSurface triangle = nullptr;
            const t_vect3 S = f_parent->Point_PlanRef_To_Surface(point, dehors, triangle, surMoule, false,
                                                                 false, f_ContourNonFlatZone);
            if (!dehors)
                resultat = S;
        }
        p_liste.ajouter(resultat);
    };
    // The eyelet at fraction p_t of the seam on the segment that holds it.
    auto ajouterARel = [&](float p_t, float p_L, float p_v) {
        int32_t k = 0;
        const t_vect3 B = P.PointaRel(p_t, p_L, k, false);
        // At the seam's end the index can be that of the last point, which starts no segment.
        // Holding it at n - 2 keeps k + 1 valid.
        if (k >= n - 1)
            k = n - 2;
        k = std::max(k, 0);
        ajouter(B, P.Items(k), P.Items(k + 1), p_v);
    };

    if (n > 1) {
        const float L = P.longueur_dev();
        if (f_listeReefEyeletProp && f_listeReefEyeletProp->GetCount() > 0) {
            for (int32_t i = 0; i < f_listeReefEyeletProp->GetCount(); ++i) {
                const t_reefEyeletProp* prop = f_listeReefEyeletProp->get_element(i);
                // A skipped property leaves no gap: later eyelets move up in the list and the
                // padding goes at the end.
                if (!prop)
                    continue;
                const t_reefEyeletProp& e = *prop;
                // A distance along a seam without length places nothing; the list is padded.
                if (!e.f_positionValueIsRelative && !(L > 0.0f))
                    continue;
                // A distance becomes a fraction of the length: 500 on a seam of 2000 gives 0.25,
                // or 0.75 when it is measured from the end.
                float t = e.f_positionValueIsRelative ? e.f_position : e.f_position / L;
                if (!e.f_positionRefIsStart)
                    t = 1.0f - t;
                ajouterARel(t, L, e.f_offsetValueIsRelative ? L * e.f_offset : e.f_offset);
            }
        } else {
            if (nb > 0) {
                // The direction runs from the second point to the first, so a positive lateral
                // offset carries the eyelet beyond the seam's start.
                t_vect3 u = vect3_sub(P.Items(0), P.Items(1));
                vect3_normalize(u);
                ajouter(vect3_add_scaled(P.Items(0), u, f_OffsetOeilletExtremitesRisLat), P.Items(0),
                        P.Items(1), f_OffsetOeilletExtremitesRisVert);
            }
            if (nb > 1) {
                // Here too the direction points out of the seam, while the segment is still passed
                // in seam order so that a positive vertical offset goes to the same side as at the
                // start.
                t_vect3 u = vect3_sub(P.Items(n - 1), P.Items(n - 2));
                vect3_normalize(u);
                ajouter(vect3_add_scaled(P.Items(n - 1), u, f_OffsetOeilletExtremitesRis2Lat), P.Items(n - 2),
                        P.Items(n - 1), f_OffsetOeilletExtremitesRis2Vert);
            }
            // The ends are already placed, so only inner fractions remain: five eyelets give 0.25,
            // 0.5 and 0.75. With two or fewer the loop does not run, which also avoids dividing by
            // zero.
            for (int32_t j = 1; j <= nb - 2; ++j)
                ajouterARel(float(j) / float(nb - 1), L, f_OffsetOeilletRisVert);
        }
    }
    // The padding brings the number of added entries up to nb. A longer list of properties is not
    // cut down to nb, and a seam without points pads with a zero vector.
    const t_vect3 bourrage = n > 0 ? P.Items(0) : t_vect3{};
    while (p_liste.GetCount() - compteDepart < nb)
        p_liste.ajouter(bourrage);
}

// Each early return leaves p_penons as it was, except where the two attachment points coincide and
// the first telltale is set.
void t_couture::PlacerPenonsSurAttache(t_polygone_3d& p_penons) {
    if (f_attachmentIdTypeElemRef <= 0 || f_attachmentIdElemRef < 0)
        return;
    ISailContext* voile = GetVoileZone();
    if (voile == nullptr)
        return;
    t_surface_tarv* surface = voile->GetSurfaceSuivantType(f_parent->GetSurfaceReferenceType());
    const t_liste_vect3* pts = nullptr;
    const TStringList* noms = nullptr;
    GetListesPtsReference(pts, noms);
    int32_t idA = 0;
    int32_t idB = 0;
    switch (f_attachmentIdTypeElemRef) {
    case kElemRefLatte:
        idA = kPointLatteDebutReel;
        idB = kPointLatteFinReel;
        break;
    case kElemRefRis:
        idA = kPointRisDebut;
        idB = kPointRisFin;
        break;
    case kElemRefSlide:
        // Using one point for both ends makes A and B equal, which leads to the single point case
        // below instead of a geodesic.
        idA = kPointSlide;
        idB = kPointSlide;
        break;
    default:
        return;
    }
    t_vect3 A{};
    t_vect3 B{};
    if (!ChercherPointRefElement(f_attachmentIdTypeElemRef, f_attachmentIdElemRef, idA, pts, noms, A) ||
        !ChercherPointRefElement(f_attachmentIdTypeElemRef, f_attachmentIdElemRef, idB, pts, noms, B))
        return;
    // No path can be traced between coincident points, so only the first telltale moves to A and
    // the others keep their positions. This case comes before the surface check because it needs
    // no surface.
    if (vect3_distance_sq(A, B) < kDistCarreePointsConfondus) {
        if (p_penons.GetCount() > 0)
            p_penons.set_element(0, A);
        else
            p_penons.ajouter(A);
        return;
    }
    if (surface == nullptr)
        return;
    std::vector<ptr_triangleSurface> triangles;
    int32_t methode = 0;
    std::string rapport;
    const std::unique_ptr<t_polygone_3d> geodesique = surface->geodesic_M1(
        A, B, f_parent, triangles, kPrecisionGeodesiquePenons, kIterationsGeodesiquePenons, methode, rapport,
        true, kDebugGeodesiqueAucun, false, false, false);
    if (!geodesique)
        return;
    // The old positions are cleared only once a geodesic exists, so a failed trace does not lose
    // them.
    p_penons.vider();
    FillPolyPosPenons(p_penons, true, geodesique.get());
}

// Rays are added to p_rayons without clearing it. Nothing is added when the centre cannot be
// placed on a triangle of the surface.
void t_couture::TracerRayonsGeodesiques(t_vect3 p_centre, t_liste_polygone_3d& p_rayons, bool p_borne,
                                        int32_t p_nb, float p_longueur) {
    if (f_parent == nullptr)
        return;
    bool dehors = true;
    ptr_triangleSurface triangle = nullptr;
    const t_vect3 D = f_parent->Point3d_To_Surface_WithLocalNormalVect(p_centre, dehors, triangle);
    if (dehors || triangle == nullptr)
        return;
    t_vect3 n = triangle->normal;
    vect3_normalize(n);
    t_vect3 reference{1, 0, 0};
    // When the normal is almost along x, its cross product with x is too short to give a
    // direction, so a tilted reference is used.
    if (vect3_length(vect3_cross(n, reference)) < kFanDirectionNulle)
        reference = {1, 0, 1};
    // The double cross product leaves the part of the reference that lies in the tangent plane.
    // For a normal of (0, 0, 1) it is (1, 0, 0), the direction of the first ray.
    t_vect3 u = vect3_cross(vect3_cross(n, reference), n);
    vect3_normalize(u);
    t_contour_zone* contour = Get_ContourParent();
    const t_polygone_3d* limite = contour != nullptr ? contour->Getpolygone() : nullptr;
    for (int32_t k = 0; k < p_nb; ++k) {
        // Dividing by p_nb rather than p_nb - 1 keeps the last ray off the first: four rays leave
        // at 0, 90, 180 and 270 degrees.
        const float angle = float(2.0 * std::numbers::pi * double(k) / double(p_nb));
        const t_vect3 direction = vect3_rotate_axis(t_vect3{}, n, u, angle);
        std::unique_ptr<t_polygone_3d> rayon =
            f_parent->ShootGeodesic(D, direction, p_longueur, nullptr, limite, p_borne,
                                    p_longueur * kFractionAccrochageRayon, triangle);
        // A ray that fails is left out, so the list can gain fewer than p_nb entries and an index
        // in it need not match k.
        if (rayon)
            p_rayons.ajouter(std::move(rayon));
    }
}

// Both lines get one point per point of p_poly, then the ends are fitted to the contour, then
// folds are removed. That order matters, since the fitting uses indices of p_poly and sliding an
// end can itself create a fold.
void t_couture::CalculerPolyDecales(const t_polygone_3d& p_poly, const t_polygone_3d& p_polyNormales,
                                    const t_polygone_3d& p_contourPourAjustement, t_polygone_3d& p_polyA,
                                    t_polygone_3d& p_polyB, float p_largeur) {
    p_polyA.vider();
    p_polyB.vider();
    if (std::fabs(p_largeur) < kOffsetLargeurNulle) {
        p_polyA.transfererFrom(p_poly);
        p_polyB.transfererFrom(p_poly);
        return;
    }
    const float h = p_largeur / 2.0f;
    const int32_t n = p_poly.GetCount();
    std::vector<t_vect3> tangentes(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        t_vect3 T = p_poly.TrouveTgteAtIndice(i, kSeuilTangente);
        vect3_normalize(T);
        tangentes[size_t(i)] = T;
        // A lies on the side of T x N and B opposite. With T = (1, 0, 0), N = (0, 0, 1) and a
        // width of 10, A is at y = -5 and B at y = 5. A negative width swaps them.
        t_vect3 S = vect3_cross(T, NormaleAuPoint(p_polyNormales, i));
        vect3_normalize(S);
        p_polyA.ajouter(vect3_add_scaled(p_poly.Items(i), S, h));
        p_polyB.ajouter(vect3_add_scaled(p_poly.Items(i), S, -h));
    }

    // The ends near the outline slide onto it.
    if (n > 0 && p_contourPourAjustement.GetCount() >= 2) {
        const int32_t bouts[2] = {0, n - 1};
        // A line of one point has a single end, which must not be slid twice.
        for (int32_t b = 0; b < (n > 1 ? 2 : 1); ++b) {
            const int32_t i = bouts[b];
            const t_vect3 P = p_poly.Items(i);
            int32_t proche = 0;
            // Only an end closer to the contour than half the width is moved. A negative width
            // makes h negative, so no end passes this test.
            if (!(p_contourPourAjustement.calculerDistanceMinPtPolyEtRetourneIndiceProche(P, proche, 0, -1,
                                                                                          false) < h))
                continue;
            t_vect3 A = p_polyA.Items(i);
            t_vect3 B = p_polyB.Items(i);
            // A line of more than two points lets its ends slide without limit; a shorter one
            // keeps the limit of four widths.
            GlisserExtremiteSurContour(p_contourPourAjustement, P, tangentes[size_t(i)],
                                       NormaleAuPoint(p_polyNormales, i), h, p_largeur, n > 2, A, B);
            p_polyA.set_element(i, A);
            p_polyB.set_element(i, B);
        }
    }

    // Folds at the start, then at the end.
    while (p_polyA.GetCount() >= kPointsMinPourReplis && Replie(p_polyA, p_polyB, 1)) {
        // Point 0 stays, as it may have been fitted to the contour, and the next point takes index
        // 1 for the following test. Removing from both lines keeps their indices paired.
        p_polyA.supprimer_element(1);
        p_polyB.supprimer_element(1);
    }
    // This starts just before the last point, which is kept, and stops at the first point without
    // a fold or at the middle. After a removal, the lower i is again the second to last: from 10
    // points, removing 8 leaves 9 and i becomes 7. The middle bound keeps at least three points.
    for (int32_t i = p_polyA.GetCount() - 2; i > (p_polyA.GetCount() - 1) / 2 && Replie(p_polyA, p_polyB, i);
         --i) {
        p_polyA.supprimer_element(i);
        p_polyB.supprimer_element(i);
    }
}

} // namespace tv
