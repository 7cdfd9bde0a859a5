/*
 * Builds geometry on a zone's surface for layout scripts: parallel passes, a mid-sail seam, a cut
 * near the foot and a triangulated patch. Passes go through three layers: one offsets a polyline
 * sample by sample, the next tests, clips and may straighten the result, and the top one steps
 * outwards on both sides, starting from the last accepted pass. Points move between the zone's
 * reference plane, where outlines and passes are held, and the 3D surface, where offsets are
 * measured. The registration at the end puts the triangulation and other script functions in a
 * shared table, so it must run before they are called through it.
 */
#include "script_operations/zone_surface_operations.h"

#include "curves/courbe.h"
#include "curves/crossings2d.h"
#include "curves/listes_polygones.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "foundation/vect_math.h"
#include "platform/exceptions.h"
#include "scene/filaire_3d.h"
#include "script_operations/geodesic_shooting.h"
#include "script_operations/script_rebuild.h"
#include "script_operations/script_reference.h"
#include "script_operations/script_searches.h"
#include "script_operations/string_sail_passes.h"
#include "script_operations/tape_layout.h"
#include "script_operations/zone_seam_creation.h"
#include "seams/couture.h"
#include "seams/script_string_sail.h"
#include "surface/contour.h"
#include "surface/contour_zone.h"
#include "surface/delaunay_ext.h"
#include "surface/natural_spline3d.h"
#include "surface/sail_context.h"
#include "surface/skeleton.h"
#include "surface/surface_tarv.h"
#include "zones/arbre_zones.h"
#include "zones/zone_operations.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tv {

// The zone identifier and the script's number in the zone together make the name: a tape script 3
// in a zone identified as "A" gives "YarnTape_A_layout3".
std::string GetIdentScriptForLayers(t_arbre_zones& p_zone, int32_t p_idScriptDansZone, bool p_isTapeScript) {
    return std::string(p_isTapeScript ? "YarnTape_" : "Yarn_") + p_zone.GetidentificateurZone() + "_layout" +
           std::to_string(p_idScriptDansZone);
}

// Appends in a fixed order: the zone's own scripts, then branch a, branch b and the layers, each
// with its own subtree. Neither list is cleared first. One zone is pushed per script, so entry i
// of pv_zones is the owner of script i provided both lists had the same length on entry.
void FillList_ScriptStringSailRecurse(t_arbre_zones& p_zone, t_liste_ScriptStringSail& pv_liste,
                                      std::vector<t_arbre_zones*>* pv_zones) {
    if (const t_liste_ScriptStringSail* own = p_zone.f_ListeScriptStringSail.get())
        for (int32_t i = 0; i < own->GetCount(); ++i) {
            pv_liste.ajouter(own->get_ScriptStringSail(i));
            if (pv_zones != nullptr)
                pv_zones->push_back(&p_zone);
        }
    // Branches are visited only when the zone is really divided, with a daughter seam and both
    // halves present; layers are visited either way.
    if (p_zone.Getcouture_fille() != nullptr && p_zone.Getbranche_a() != nullptr &&
        p_zone.Getbranche_b() != nullptr) {
        FillList_ScriptStringSailRecurse(*p_zone.Getbranche_a(), pv_liste, pv_zones);
        FillList_ScriptStringSailRecurse(*p_zone.Getbranche_b(), pv_liste, pv_zones);
    }
    t_Liste_arbre_zones& layers = p_zone.GetLayers();
    for (int32_t i = 0; i < layers.GetCount(); ++i)
        FillList_ScriptStringSailRecurse(*layers.get_element(i), pv_liste, pv_zones);
}

namespace {

// A plane point on the zone's surface (nearest triangle allowed).
struct SurfaceSample {
    // The defaults describe a miss, so a sample that was not filled in reads as off the surface.
    t_vect3 point{};
    ptr_triangleSurface triangle = nullptr;
    bool out = true;
    bool onMould = false;
};

SurfaceSample on_surface(t_arbre_zones& p_zone, t_vect2 p_point, bool p_flatSail) {
    SurfaceSample s;
    t_vect3 normal{};
    s.point = p_zone.Point_PlanRef_To_Surface(p_point, s.out, s.triangle, s.onMould, normal, true, p_flatSail,
                                              false, {0.0f, 0.0f, 0.0f}, false, false);
    return s;
}

// The end of a geodesic of length p_distance from p_start along p_direction, met by a straight
// completion; false when the geodesic cannot be shot, is too short, or ends behind the start.
bool geodesic_offset(t_surface_tarv& p_surface, t_vect3 p_start, t_vect3 p_direction,
                     ptr_triangleSurface p_triangle, t_vect3 p_meanNormal, float p_distance,
                     t_vect3& pv_end) {
    std::vector<ptr_triangleSurface> triangles;
    std::unique_ptr<t_polygone_3d> shot = p_surface.TirGeodesic(
        p_start, p_direction, p_triangle, 0.0f, 0.0f, 0.0f, 0.0f, p_meanNormal, triangles, p_distance);
    if (!shot)
        return false;
    // The shot is cleaned before it is measured, since points merged or removed change its length.
    // A last point that makes an angle over a right angle at its neighbour is dropped; with fewer
    // than three points there is no such angle to test.
    shot->retirer_doublons_consecutifs_seuilCarre(kOffsetMergeDistanceSq);
    const int32_t n = shot->GetCount();
    if (n >= 3 && shot->AngleAuPoint(n - 2, true, false) > float(std::numbers::pi / 2))
        shot->supprimer_element(n - 1);
    shot->retirer_pointes(kJellyfishAngleTolerance);
    // Written as a negated comparison so that a NaN length is refused too.
    const float length = shot->longueur_dev();
    if (!(length > kOffsetMinDistance) || shot->GetCount() < 2)
        return false;
    const t_vect3 last = shot->dernier();
    const t_vect3 along = vect3_unit(vect3_sub(shot->Items(shot->GetCount() - 2), last));
    // The path is brought to the exact distance along its last segment: a shot of 97 for a
    // distance of 100 is extended by 3, and one of 102 is pulled back by 2. vect3_sub(a, b) is
    // read here as the vector from a to b.
    pv_end = vect3_add_scaled(last, along, p_distance - length);
    return vect3_dot(p_direction, vect3_sub(p_start, pv_end)) > 0.0f;
}

} // namespace

// Samples the polyline at even steps, moves the samples sideways and passes a spline through what
// remains. The sign of p_offset picks the side and its size the distance. Samples that cannot be
// placed or moved are skipped rather than failing the pass; the result is null when fewer than two
// remain or when the offset line folds back on itself.
std::unique_ptr<t_polygone_2d> OffsetPolylineOnSurface(t_arbre_zones& p_zone, const t_polygone_2d& p_poly,
                                                       bool p_direct, bool p_flatSail,
                                                       t_polygone_3d* pv_out3d, float p_offset) {
    t_contour_zone* contour = p_zone.Getcontour_zone();
    if (contour == nullptr || p_poly.GetCount() < 2)
        return nullptr;
    t_surface_tarv* surface = ZoneReferenceSurface(p_zone);
    const float d = std::fabs(p_offset);
    const t_vect3 planeNormal = contour->GetPlanRef_Normale();
    const t_vect3 meanNormal = contour->GetNormale_Moyenne();

    t_polygone_3d kept;
    bool anyOnSurface = false;
    t_vect3 firstSample{};
    t_vect3 lastSample{};
    for (int32_t i = 0; i < kOffsetSamples; ++i) {
        // Positions run from 0 to 1 with both ends included, hence the division by one less than
        // the sample count.
        const float position = float(i) / float(kOffsetSamples - 1);
        const SurfaceSample s = on_surface(p_zone, p_poly.PointaPos(position, true), p_flatSail);
        if (s.out)
            continue;
        // The first and last samples found on the surface are noted before the later rejections,
        // because the fold test compares the offset line with the source line's own direction.
        if (!anyOnSurface)
            firstSample = s.point;
        anyOnSurface = true;
        lastSample = s.point;
        // With a near-zero offset the samples are kept where they are, which gives the centre pass
        // and needs no tangent or normal.
        if (d <= kOffsetMinDistance) {
            kept.ajouter(s.point);
            continue;
        }
        // The first sample has nothing before it, so it looks forward and the others look back.
        // The subtraction below is swapped to match, which keeps the tangent pointing along
        // increasing position; otherwise the first point would be offset to the opposite side.
        const float nearbyPosition = i == 0 ? position + kOffsetTangentStep : position - kOffsetTangentStep;
        const SurfaceSample nearby = on_surface(p_zone, p_poly.PointaPos(nearbyPosition, true), p_flatSail);
        if (nearby.out)
            continue;
        const t_vect3 tangent =
            vect3_unit(i == 0 ? vect3_sub(s.point, nearby.point) : vect3_sub(nearby.point, s.point));
        t_vect3 normal = planeNormal;
        if (!p_flatSail) {
            if (s.triangle == nullptr)
                continue;
            normal = s.triangle->normal;
        }
        // The normal crossed with the tangent lies in the surface and across the line, so
        // reversing the base polyline swaps the sides just as a negative offset does.
        t_vect3 direction = vect3_unit(vect3_cross(normal, tangent));
        if (p_offset < 0.0f)
            direction = vect3_scale(direction, -1.0f);
        // A flat sail or a direct offset takes a straight step in space; otherwise the distance is
        // followed along the surface by a geodesic, and a failed shot leaves this sample out.
        if (p_flatSail || p_direct) {
            kept.ajouter(vect3_add_scaled(s.point, direction, d));
            continue;
        }
        t_vect3 end{};
        if (surface != nullptr &&
            geodesic_offset(*surface, s.point, direction, s.triangle, meanNormal, d, end))
            kept.ajouter(end);
    }

    // Two signs of folding are looked for: the whole offset line running against its source, and
    // two consecutive segments turning by more than a right angle. Either happens when an offset
    // is too large for a tight inward curve, for example 50 inside a bend of radius 20.
    bool folded = !anyOnSurface;
    if (!folded && kept.GetCount() >= 2)
        folded =
            vect3_dot(vect3_sub(kept.premier(), kept.dernier()), vect3_sub(firstSample, lastSample)) < 0.0f;
    for (int32_t i = 1; !folded && i + 1 < kept.GetCount(); ++i)
        folded = vect3_dot(vect3_sub(kept.Items(i - 1), kept.Items(i)),
                           vect3_sub(kept.Items(i), kept.Items(i + 1))) < 0.0f;
    if (folded || kept.GetCount() < 2)
        return nullptr;

    // The caller receives the offset points themselves, before the spline, and its polyline is
    // left untouched when the offset fails.
    if (pv_out3d != nullptr)
        pv_out3d->transfererFrom(kept);
    T_NaturalSpline3d spline(BoundaryNaturalSplineType::BT_FREE);
    spline.RemplirAvec(kept);
    return contour->Projeter_Poly3d_Sur_PlanRef(spline.GetPolygone3d());
}

// Tests vertices from the middle outwards, since the middle of a pass is the likeliest part to lie
// inside. With 5 points the order is 2, 3, 1, 4, 0; indices beyond the ends are skipped, and an
// empty pass gives false. A segment that crosses the outline with no vertex inside does not count.
bool PassHasPointInZone(const t_polygone_2d& p_pass, const t_polygone_2d& p_outline) {
    const int32_t n = p_pass.GetCount();
    const int32_t middle = n / 2;
    for (int32_t k = 0; k < 2 * n + 1; ++k) {
        // middle, middle + 1, middle - 1, middle + 2, ...
        const int32_t step = (k + 1) / 2;
        const int32_t i = k % 2 == 1 ? middle + step : middle - step;
        if (i >= 0 && i < n && p_outline.est_interieur(p_pass.Items(i)))
            return true;
    }
    return false;
}

// Offsets the base, then accepts the pass only if it reaches the zone, clips it and may replace it
// by a geodesic between its ends. A direct offset skips all of that and is returned as it comes.
// pv_out3d holds the points of the plain offset, so later clipping and straightening do not show
// in it.
std::unique_ptr<t_polygone_2d> OffsetPassInZone(t_arbre_zones& p_zone, const t_polygone_2d& p_base,
                                                const t_polygone_2d& p_outline, bool p_noRetry,
                                                bool p_clipToOutline, bool p_flatSail, bool p_geodesicPasses,
                                                bool p_extremeIntersections, t_polygone_3d* pv_out3d,
                                                bool p_direct, float p_margin, float p_offset,
                                                const t_polygone_2d& p_marginPolygon) {
    std::unique_ptr<t_polygone_2d> pass =
        OffsetPolylineOnSurface(p_zone, p_base, p_direct, p_flatSail, pv_out3d, p_offset);
    if (!pass || p_direct)
        return pass;
    bool inside = PassHasPointInZone(*pass, p_outline);
    bool retried = false;
    if (!inside && !p_noRetry) {
        // The second try lies half a margin from the base on the same side: a margin of 10 with an
        // offset of -50 gives -5. It only decides whether the pass may stay; the pass returned is
        // still the one at the full offset, and passing null keeps pv_out3d from being
        // overwritten.
        const float halfMargin = std::copysign(p_margin / 2.0f, p_offset);
        const std::unique_ptr<t_polygone_2d> nearer =
            OffsetPolylineOnSurface(p_zone, p_base, p_direct, p_flatSail, nullptr, halfMargin);
        if (nearer && PassHasPointInZone(*nearer, p_outline)) {
            inside = true;
            retried = true;
        }
    }
    if (!inside)
        return nullptr;
    // A pass accepted on the second try has no vertex inside the outline, so it is clipped to the
    // wider margin polygon, whatever p_clipToOutline says.
    int32_t start = 0;
    int32_t end = 0;
    if (retried)
        pass->LimiterAuContour(p_marginPolygon, start, end, p_extremeIntersections, false, false, true);
    else if (p_clipToOutline)
        pass->LimiterAuContour(p_outline, start, end, p_extremeIntersections, false, false, true);

    if (!p_geodesicPasses || pass->GetCount() < 2)
        return pass;
    // On a flat sail the shortest path is the straight line, so the two ends are enough.
    if (p_flatSail) {
        auto ends = std::make_unique<t_polygone_2d>();
        ends->Ajouter(pass->premier());
        ends->Ajouter(pass->dernier());
        return ends;
    }
    const SurfaceSample first = on_surface(p_zone, pass->premier(), false);
    const SurfaceSample last = on_surface(p_zone, pass->dernier(), false);
    t_surface_tarv* surface = ZoneReferenceSurface(p_zone);
    t_contour_zone* contour = p_zone.Getcontour_zone();
    // The geodesic needs both ends on the mould and not merely near it. When that or the
    // computation itself fails, the clipped pass is returned instead of losing the pass.
    if (surface == nullptr || contour == nullptr || first.out || last.out || !first.onMould || !last.onMould)
        return pass;
    std::vector<ptr_triangleSurface> triangles;
    int32_t method = 0;
    std::string debug;
    const std::unique_ptr<t_polygone_3d> geodesic =
        surface->geodesic_M1(first.point, last.point, &p_zone, triangles, kPassGeodesicPrecision,
                             kPassGeodesicIterations, method, debug, true, 0, true, false, false);
    if (geodesic && geodesic->GetCount() >= 2)
        return contour->Projeter_Poly3d_Sur_PlanRef(*geodesic);
    return pass;
}

// Computes passes on both sides of a base line, then appends them to pv_passes from the far left
// to the far right, where left means negative offsets. Nothing is appended when the zone has no
// contour or the base has fewer than two points, because each offset then fails.
void BuildParallelPasses(t_arbre_zones& p_zone, t_liste_polygone_2d& pv_passes, const t_courbe* p_base,
                         const ParallelPassesOptions& p_options, t_liste_polygone_3d* pv_out3d,
                         const t_liste_polygone_2d* /*p_unused*/) {
    t_contour_zone* contour = p_zone.Getcontour_zone();
    if (contour == nullptr)
        return;
    const t_polygone_2d& outline = contour->Getpolygone_projete();
    std::unique_ptr<t_polygone_2d> marginPolygon = outline.get_polygone_marge2(
        p_options.margin, false, true, true, true, kPassMarginOptimisationDistance,
        kPassMarginOptimisationAngle, kPassMarginArcDistance, kPassMarginArcAngle);
    if (!marginPolygon)
        marginPolygon = std::make_unique<t_polygone_2d>();

    t_polygone_2d base;
    if (p_options.useTwoPoints) {
        base.Ajouter(contour->Projeter_Point3d_Sur_PlanRef(p_options.point2));
        base.Ajouter(contour->Projeter_Point3d_Sur_PlanRef(p_options.point1));
    } else if (p_base != nullptr) {
        const t_polygone_2d& curve = p_base->GetPolygone2d();
        // Points closer than the merge distance to the last one kept are dropped, so that very
        // short segments do not upset the positions and tangents sampled later.
        for (int32_t i = 0; i < curve.GetCount(); ++i)
            if (base.GetCount() == 0 ||
                vect2_distance(base.dernier(), curve.Items(i)) >= kPassBaseMergeDistance)
                base.Ajouter(curve.Items(i));
    }

    const auto pass = [&](const t_polygone_2d& p_from, float p_offset) {
        t_polygone_3d* out3d = nullptr;
        // An entry is added for each attempt, before its outcome is known and in the order of
        // computation. Its index therefore does not match that of pv_passes, and a failed attempt
        // can leave an empty polyline.
        if (pv_out3d != nullptr) {
            auto points = std::make_unique<t_polygone_3d>();
            out3d = points.get();
            pv_out3d->ajouter(std::move(points));
        }
        return OffsetPassInZone(p_zone, p_from, outline, p_options.noRetry, p_options.clipToOutline,
                                p_options.flatSail, p_options.geodesicPasses, p_options.extremeIntersections,
                                out3d, false, p_options.margin, p_offset, *marginPolygon);
    };

    const int32_t maxPasses = p_options.maxPasses < 1 ? kMaxParallelPasses : p_options.maxPasses;
    const float h = p_options.spacing;
    std::vector<std::unique_ptr<t_polygone_2d>> right;
    std::vector<std::unique_ptr<t_polygone_2d>> left;
    // The centre pass is computed even for an even count, where it is the fallback when the two
    // half-spaced passes do not both fit.
    std::unique_ptr<t_polygone_2d> centre = pass(base, 0.0f);
    // A zero, negative or non-finite spacing would give no usable step, so it yields the centre
    // pass alone.
    const bool spaced = std::isfinite(h) && h > 0.0f;
    if (maxPasses == 1 || !spaced) {
        if (centre)
            right.push_back(std::move(centre));
    } else {
        t_polygone_2d previousRight(base);
        t_polygone_2d previousLeft(base);
        // An even count has no pass on the base: with spacing 40 and 4 passes the offsets are 20
        // and -20, then 60 and -60. An odd count of 3 gives 0, 40 and -40. If one half pass fails,
        // both sides start again from the base at the full spacing.
        if (maxPasses % 2 == 0) {
            std::unique_ptr<t_polygone_2d> halfRight = pass(base, h / 2.0f);
            std::unique_ptr<t_polygone_2d> halfLeft = pass(base, -h / 2.0f);
            if (halfRight && halfLeft) {
                previousRight.transfererFrom(*halfRight);
                previousLeft.transfererFrom(*halfLeft);
                right.push_back(std::move(halfRight));
                left.push_back(std::move(halfLeft));
            } else if (centre) {
                right.push_back(std::move(centre));
            }
        } else if (centre) {
            right.push_back(std::move(centre));
        }
        bool rightGoes = true;
        bool leftGoes = true;
        const auto count = [&] { return static_cast<int32_t>(right.size() + left.size()); };
        // The sides take turns so that the limit is shared evenly. A side stops for good at its
        // first failure while the other may go on and use the remaining count.
        while (count() < maxPasses && (rightGoes || leftGoes)) {
            if (rightGoes) {
                std::unique_ptr<t_polygone_2d> next = pass(previousRight, h);
                rightGoes = next != nullptr;
                if (next) {
                    previousRight.transfererFrom(*next);
                    right.push_back(std::move(next));
                }
            }
            // The limit is checked again because the right side may just have taken the last
            // place.
            if (leftGoes && count() < maxPasses) {
                std::unique_ptr<t_polygone_2d> next = pass(previousLeft, -h);
                leftGoes = next != nullptr;
                if (next) {
                    previousLeft.transfererFrom(*next);
                    left.push_back(std::move(next));
                }
            }
        }
    }

    // The left passes were stored from the base outwards, so they are read backwards: -20, -60 and
    // 20, 60 become -60, -20, 20, 60.
    std::vector<std::unique_ptr<t_polygone_2d>> ordered;
    for (auto it = left.rbegin(); it != left.rend(); ++it)
        ordered.push_back(std::move(*it));
    for (auto& p : right)
        ordered.push_back(std::move(p));
    // Mode 2 keeps positions 0, 2, 4 and other positive modes keep 1, 3, 5, counted in the final
    // left-to-right order. The filter comes after the limit, so fewer passes than maxPasses are
    // delivered, and a single pass is dropped entirely in mode 1.
    const size_t firstDropped = p_options.keepMode == 2 ? 1 : 0;
    for (size_t i = 0; i < ordered.size(); ++i)
        if (p_options.keepMode <= 0 || i % 2 != firstDropped)
            pv_passes.Ajouter(std::move(ordered[i]));
}

namespace {

// The point of the edge curve's 3D polyline at p_fraction of its developed length.
t_vect3 edge_point_at(const t_courbe& p_edge, float p_fraction) {
    const t_polygone_3d& polyline = p_edge.GetPolygone3d();
    return polyline.PointaDev(polyline.longueur_dev() * p_fraction, false, false);
}

} // namespace

// Collects middle points from one end of the sail to the other, projects them on the reference
// plane and bends a seam through them. The first and last points only set the line whose outline
// crossings become the seam's ends; the ones between become control points.
std::unique_ptr<t_couture> FindVerticalCurveAtMidSail(t_arbre_zones& p_zone, float /*p_recou*/,
                                                      const t_dispoContraintes& p_dispoContraintes,
                                                      bool p_modeAvecRondBordure) {
    ISailContext* sail = p_zone.GetVoile();
    t_skeleton* skeleton = sail != nullptr ? sail->Getskeleton() : nullptr;
    t_contour_zone* contour = p_zone.Getcontour_zone();
    if (skeleton == nullptr || contour == nullptr)
        return nullptr;
    const t_Contour& edges = skeleton->Getcontour();
    t_surface_tarv* surface = ZoneReferenceSurface(p_zone);

    std::vector<t_vect3> points;
    if (p_modeAvecRondBordure)
        points.push_back(edge_point_at(edges.Getbordure(), 0.5f));
    // The middle of the bordure curve takes the place of the geodesic at height 0, so either mode
    // normally gives five points. A geodesic that fails just leaves its height out.
    for (int32_t i = p_modeAvecRondBordure ? 1 : 0; i <= 3; ++i) {
        if (surface == nullptr)
            break;
        const float height = float(i) / 4.0f;
        std::vector<ptr_triangleSurface> triangles;
        int32_t method = 0;
        std::string debug;
        const std::unique_ptr<t_polygone_3d> geodesic = surface->geodesic_M1(
            edge_point_at(edges.Getguindant(), height), edge_point_at(edges.Getchute(), height), &p_zone,
            triangles, kMidSailGeodesicPrecision, kMidSailGeodesicIterations, method, debug, true, 0, false,
            false, false);
        if (geodesic && geodesic->GetCount() > 0)
            points.push_back(geodesic->PointaDev(geodesic->longueur_dev() / 2.0f, false, false));
    }
    points.push_back(edge_point_at(edges.Getcorne(), 0.5f));

    std::vector<t_vect2> Q;
    for (const t_vect3& p : points)
        Q.push_back(contour->Projeter_Point3d_Sur_PlanRef(p));
    const int32_t m = static_cast<int32_t>(Q.size()) - 1;
    t_res_idpoly ends;
    IntersectLineWithPolyline(contour->Getpolygone_projete(), Q.front(), vect2_sub(Q.front(), Q.back()),
                              ends);
    if (!ends.inter_Ok)
        return nullptr;
    auto seam = std::make_unique<t_couture>(&p_zone, ends, 0.0f, t_type_courbe::spolaire, p_dispoContraintes,
                                            false, true, false, 0);
    if (t_courbe* curve = seam->Getcourbe())
        for (int32_t j = 1; j < m; ++j) {
            const int32_t pole = curve->diviser(float(j) / float(m));
            curve->set_point_controle(pole, Q[static_cast<size_t>(j)]);
        }
    return seam;
}

// Cuts the zone with a geodesic seam between two points slightly along the guindant and chute
// curves, and returns branch a. When the cut cannot be made the same zone comes back, so a caller
// can tell by comparing addresses.
t_arbre_zones& CreateZoneSansRondBordure(t_arbre_zones& p_zone) {
    ISailContext* sail = p_zone.GetVoile();
    t_skeleton* skeleton = sail != nullptr ? sail->Getskeleton() : nullptr;
    t_contour_zone* contour = p_zone.Getcontour_zone();
    if (skeleton == nullptr || contour == nullptr)
        return p_zone;
    const t_Contour& edges = skeleton->Getcontour();
    const auto above_corner = [&](const t_courbe& p_edge) {
        const t_polygone_3d& polyline = p_edge.GetPolygone3d();
        // The height is a fraction of the edge with a fixed ceiling, so short edges are cut
        // proportionally lower.
        const float height = std::min(polyline.longueur_dev() * kFootRoachCutFraction, kFootRoachCutHeight);
        return contour->Projeter_Point3d_Sur_PlanRef(polyline.PointaDev(height, false, false));
    };
    const t_vect2 A = above_corner(edges.Getguindant());
    const t_vect2 B = above_corner(edges.Getchute());
    t_vect2 direction = vect2_sub(A, B);
    vect2_normalize(direction);
    std::unique_ptr<t_couture> seam =
        CreerCouture(p_zone, 0.0f, t_type_courbe::geodesique, A, direction, nullptr, false, false, 0, false);
    if (!seam)
        return p_zone;
    // The pointer and the overlap are read before the seam is moved into the cut, after which the
    // local owner is empty; the invalidation below still has to name the seam.
    const t_couture* cut = seam.get();
    const float overlap = seam->Getrecouvrement();
    try {
        p_zone.Couper_Zone(std::move(seam), overlap, true);
    } catch (const EZoneSeamOffOutline&) {
        return p_zone;
    }
    // The seam change is marked before the rebuild, which works from what has been invalidated.
    p_zone.invaliderZone(t_type_invalidation::INVALIDE_COUTURES, cut, t_propagation_invalidation::PI_ALL);
    p_zone.reconstruireZone(t_type_invalidation::INVALIDE_COUTURES, true, t_mode_reconstruction::MR_ALL,
                            p_zone.Getcouture_fille(), true, false);
    t_arbre_zones* upper = p_zone.Getbranche_a();
    return upper != nullptr ? *upper : p_zone;
}

// Triangulates in the reference plane, then lifts the nodes onto the surface and rebuilds the
// triangles between them in 3D.
std::unique_ptr<t_3dFilaire> TriangulatePolygonOnSurface(t_arbre_zones& p_zone,
                                                         const t_polygone_2d& p_polygon) {
    t_delaunay_ext triangulation;
    triangulation.InitialiseListePoint(p_polygon, 0, 0, true);
    ISailContext* sail = p_zone.GetVoile();
    std::string folder = sail != nullptr ? sail->GetTempFolder() : std::string();
    if (folder.empty())
        folder = std::filesystem::temp_directory_path().string();
    // A failed run has told the user why; the nodes still go on the surface.
    triangulation.TriangulerV2({}, folder, true, -1, true, -1.0f, 1.0f, 0.0f, 0.0f, -1.0f, "", true, false, 0,
                               {}, "", false, true);

    auto wire = std::make_unique<t_3dFilaire>();
    // Nodes are keyed by address so that triangles sharing a corner share one wire node, instead
    // of each getting its own copy.
    std::unordered_map<const TNoeudPoint*, int32_t> nodes;
    for (int32_t l = 0; l < triangulation.ListeListePoints.GetCount(); ++l)
        for (const TNoeudPoint* node = triangulation.ListeListePoints.GetElement(l)->LireTete();
             node != nullptr; node = node->LireSuivant()) {
            bool out = true;
            bool onMould = false;
            ptr_triangleSurface triangle = nullptr;
            t_vect3 normal{};
            const t_vect3 point =
                p_zone.Point_PlanRef_To_Surface(*node->NLirePtrPoint(), out, triangle, onMould, normal, true,
                                                false, false, {0.0f, 0.0f, 0.0f}, false, false);
            // One node off the surface abandons the whole patch: the exception leaves the function
            // and the partly built wire is released.
            if (out)
                throw Exception(kProjectionOutOfSurfaceMessage);
            nodes[node] = wire->Allouer_Noeud(point);
        }
    for (const TNoeudTriang* t = triangulation.ListeTriang.LireTete(); t != nullptr; t = t->LireSuivant()) {
        const auto a = nodes.find(t->LireTriP1());
        const auto b = nodes.find(t->LireTriP2());
        const auto c = nodes.find(t->LireTriP3());
        // A triangle with a corner that is not in the node lists is skipped, since it has no
        // lifted point to use.
        if (a != nodes.end() && b != nodes.end() && c != nodes.end())
            wire->faireFacette(a->second, b->second, c->second, {}, false, false);
    }
    return wire;
}

void register_layout_script_operations() {
    // Starts from the current table and replaces only the entries below, so operations registered
    // elsewhere survive; starting from an empty table would erase them.
    ZoneScriptOperations operations = GetZoneScriptOperations();
    operations.ShootGeodesic = &ShootGeodesic;
    operations.CreerCouture = &CreerCouture;
    operations.TriangulatePolygonOnSurface = &TriangulatePolygonOnSurface;
    operations.Script_GetInfosOffsetPatchBloc = &Script_GetInfosOffsetPatchBloc;
    operations.Script_RechercherReference = &Script_RechercherReference;
    operations.Script_reconstruire_selon_script = &Script_reconstruire_selon_script;
    operations.PoserTapes_StringSail = &PoserTapes_StringSail_ForZone;
    SetZoneScriptOperations(std::move(operations));
    register_script_seam_searches();
    register_string_sail_operations();
}

} // namespace tv
