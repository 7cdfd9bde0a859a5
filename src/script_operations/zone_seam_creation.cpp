/*
 * Lays a seam across a zone by crossing a line with the zone's projected outline and using the two
 * crossings as the seam's ends. The line is settled first, from the arguments or from the zone's
 * last seam and last panel, and a line that misses ends the work before a seam is built. The seam
 * is then either a copy of a reference seam moved to this zone, or a fresh one from the helpers,
 * which turn the requested curve kind into a plain kind plus flags.
 */
#include "script_operations/zone_seam_creation.h"

#include "curves/courbe.h"
#include "curves/crossings2d.h"
#include "curves/listes_polygones.h"
#include "curves/polygone_2d.h"
#include "foundation/listes.h"
#include "foundation/vect_math.h"
#include "seams/couture.h"
#include "seams/couture_geo.h"
#include "seams/seam_dispositions.h"
#include "surface/contour_zone.h"
#include "zones/arbre_zones.h"

#include <algorithm>

namespace tv {

namespace {

// The internal contour of the zone's last panel, built when out of date; nil for a zone without
// panels.
const t_polygone_2d* last_panel_contour(t_arbre_zones& p_zone) {
    // The two counts may differ, so the smaller one bounds the index: 5 panels with 3 contours
    // give index 2, and a zero in either gives -1 and a null result.
    const int32_t last =
        std::min(p_zone.GetNbPanneaux(), p_zone.f_contoursEtCoinsInternes_ok->GetCount()) - 1;
    return last >= 0 ? &p_zone.get_contour_interne(last) : nullptr;
}

// The curve options that a seam kind stands for on the plain seam's curve classes.
struct CurveKindOptions {
    t_type_courbe built;
    bool polyline = false;
    bool parameterised = false;
    uint8_t option = 0;
};

CurveKindOptions curve_kind_options(t_type_courbe p_type) {
    switch (p_type) {
    case t_type_courbe::polyline:
        return {t_type_courbe::bezier, true, false, 0};
    case t_type_courbe::bezier2:
        return {t_type_courbe::bezier, false, true, 0};
    case t_type_courbe::spolaire2:
        return {t_type_courbe::spolaire, false, true, 0};
    case t_type_courbe::polyline2:
        return {t_type_courbe::bezier, true, true, 0};
    case t_type_courbe::bezierMultiDir:
        return {t_type_courbe::bezier, false, false, 1};
    case t_type_courbe::clampedSpline:
        return {t_type_courbe::spolaire, false, true, 1};
    default:
        return {p_type, false, false, 0};
    }
}

std::unique_ptr<t_couture> new_seam(t_arbre_zones& p_zone, const t_res_idpoly& p_ends, float p_recou,
                                    t_type_courbe p_type, int32_t p_precision) {
    // The geodesic kind has a class of its own and takes no curve options; the other kinds are
    // built as a plain kind first and get their flags on the curve afterwards.
    if (p_type == t_type_courbe::geodesique)
        return std::make_unique<t_couture_Geo>(&p_zone, p_ends, p_recou, kDispoContraintesDefaut, false,
                                               false, false, p_precision);
    const CurveKindOptions options = curve_kind_options(p_type);
    auto seam = std::make_unique<t_couture>(&p_zone, p_ends, p_recou, options.built, kDispoContraintesDefaut,
                                            false, false, false, p_precision);
    if (t_courbe* curve = seam->Getcourbe()) {
        if (options.polyline)
            curve->SetIsPolyline(true);
        if (options.parameterised)
            curve->SetCourbeParametree(true);
        if (options.option != 0)
            curve->SetoptionCourbe(options.option);
    }
    return seam;
}

} // namespace

std::unique_ptr<t_couture> CreerCouture(t_arbre_zones& p_zone, float p_recou, t_type_courbe p_type_courbe,
                                        t_vect2 p_point, t_vect2 p_dir, const t_couture* p_coutureReference,
                                        bool p_adapteOrientationPourEviterIntersection,
                                        bool p_coutureReferenceSymAxis,
                                        int32_t p_precision_polygone_specifique,
                                        bool p_UseGeodesikAsReference) {
    t_contour_zone* contour = p_zone.Getcontour_zone();
    if (contour == nullptr)
        return nullptr;
    t_vect2 point = p_point;
    t_vect2 direction = p_dir;
    if (p_adapteOrientationPourEviterIntersection && p_zone.NbCoutures() > 0) {
        const t_polygone_2d& lastSeam =
            p_zone.get_couture(p_zone.NbCoutures() - 1)->Getpolygone2d_projection();
        if (lastSeam.GetCount() > 1) {
            // The direction runs from end to end, so a curved seam counts as its chord. It
            // replaces p_dir, while p_point stays unless the panel below supplies a centroid.
            direction = vect2_sub(lastSeam.premier(), lastSeam.dernier());
            vect2_normalize(direction);
        }
        // This test does not depend on the one above: the centroid can replace p_point even when
        // the last seam was too short to give a direction, and p_dir then still applies.
        if (const t_polygone_2d* panel = last_panel_contour(p_zone);
            panel != nullptr && panel->GetCount() > 2)
            point = panel->GetBaryCentre();
    }
    t_res_idpoly ends;
    IntersectLineWithPolyline(contour->Getpolygone_projete(), point, direction, ends);
    if (!ends.inter_Ok)
        return nullptr;

    // The overlap, curve kind, precision and geodesic arguments are not read on this path, so a
    // caller that passes a reference cannot change them on the copy.
    if (p_coutureReference != nullptr) {
        std::unique_ptr<t_couture> copy = p_coutureReference->get_copie();
        if (p_coutureReferenceSymAxis) {
            if (t_courbe* curve = copy->Getcourbe())
                curve->SymAxis();
            copy->SetrecouADroite(!copy->GetrecouADroite());
        }
        copy->SetParent(&p_zone);
        copy->SetDispoContraintesSansMAJPosition(kDispoContraintesDefaut);
        // The ends go in after the parent is set because the two indices count along this zone's
        // outline, not along that of the reference seam's zone.
        copy->set_p1_p2(ends.point[0], ends.point[1], ends.indice[0], ends.indice[1]);
        return copy;
    }
    std::unique_ptr<t_couture> seam =
        new_seam(p_zone, ends, p_recou, p_type_courbe, p_precision_polygone_specifique);
    seam->SetUseGeodesikAsReference(p_UseGeodesikAsReference);
    return seam;
}

} // namespace tv
