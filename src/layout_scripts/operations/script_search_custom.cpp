/*
 * Lays a block's seams along the sail's fibre paths, one path per call. Each path whose script the
 * block lists as used is projected onto the zone's plane, prolonged and crossed with the outline,
 * and the first with two crossings far enough apart gives the seam's ends. The block's
 * f_idLastShapeCurve carries the place in the path list from one call to the next, so the calls
 * for a block depend on their order and on a seam count that starts at 0.
 */
#include "layout_scripts/operations/script_searches.h"

#include "curves/crossings2d.h"
#include "curves/listes_polygones.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "foundation/listes.h"
#include "foundation/vect_math.h"
#include "platform/string_list.h"
#include "seams/couture.h"
#include "seams/script_string_sail.h"
#include "surface/contour_zone.h"
#include "surface/sail_context.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"
#include "zones/script_decoupe.h"

#include <memory>
#include <vector>

namespace tv {

namespace {

// The sail's plan of fibres.
constexpr int32_t kShapeCurveFibrePlanKind = 3;
// The only separation mode that lays shape-curve seams.
constexpr int32_t kShapeCurveMode = 0;
// Fibre paths are prolonged by this at both ends before they are crossed with the outline; the
// two crossings must lie farther apart than kShapeCurveMinLength.
constexpr float kShapeCurveExtension = 0.003f;
constexpr float kShapeCurveMinLength = 0.005f;
// The path index written when no path gave a seam.
constexpr int32_t kShapeCurveNone = -1;

} // namespace

std::unique_ptr<t_couture> Script_RechercherCoutureShapeCurve(
    t_arbre_zones& p_zone, t_reference_decoupe& /*p_reference*/, t_correction_decoupe& /*p_correction*/,
    T_BlocScriptDecoupe& p_BlocScript, int32_t p_NbCouturesPoseesDansBloc,
    const t_polygone_2d& /*p_contourInterneRestant*/, const t_polygone_2d& /*p_coinsInterneRestant*/) {
    if (p_BlocScript.f_typeSeparationZone != kShapeCurveMode)
        return nullptr;
    // A count of 0 restarts at the first path, even when an earlier search left kShapeCurveNone
    // here. With a higher count the stored value is the next path to try, and a negative one ends
    // the search at once.
    if (p_NbCouturesPoseesDansBloc == 0)
        p_BlocScript.f_idLastShapeCurve = 0;
    const ISailContext* sail = p_zone.GetVoile();
    t_plan_de_coupe* plan = sail != nullptr ? sail->GetPlanOfKind(kShapeCurveFibrePlanKind) : nullptr;
    if (plan == nullptr || plan->Getarbre_zones() == nullptr || p_BlocScript.f_idLastShapeCurve < 0) {
        p_BlocScript.f_idLastShapeCurve = kShapeCurveNone;
        return nullptr;
    }
    t_arbre_zones& fibres = *plan->Getarbre_zones();
    const std::vector<t_polygone_3d*>& paths = fibres.GetRecurseRealStringSailsPaths();
    const std::vector<t_ScriptStringSail*>& scripts = fibres.GetRecurseRealStringSailsRefScript();
    t_contour_zone* contour = p_zone.Getcontour_zone();
    const t_polygone_2d& outline = contour->Getpolygone_projete();
    for (size_t i = static_cast<size_t>(p_BlocScript.f_idLastShapeCurve);
         i < paths.size() && i < scripts.size(); ++i) {
        // Entry i of both lists describes the same fibre, so the two must be indexed together.
        if (paths[i] == nullptr || scripts[i] == nullptr || paths[i]->GetCount() < 2 ||
            p_BlocScript.f_listeScriptStringSailsUsed.IndexOf(scripts[i]->GetIdentificateur()) < 0)
            continue;
        t_polygone_2d path;
        for (int32_t k = 0; k < paths[i]->GetCount(); ++k)
            path.Ajouter(contour->Projeter_Point3d_Sur_PlanRef(paths[i]->get_element(k)));
        // Without this, a fibre that stops on the outline or just short of it could miss a
        // crossing and be refused.
        path.prolongerDe(kShapeCurveExtension, true, true);
        t_liste_indice onOutline;
        t_liste_indice onPath;
        t_liste_vect2 crossings;
        PolylineCrossingsWithPolygon(outline, path, onOutline, onPath, crossings);
        // One crossing means the path ends inside the zone, and more than two leave no single pair
        // of ends. A path that only clips a corner is refused too: crossings 0.004 apart fail,
        // 0.006 pass.
        if (crossings.GetCount() != 2 ||
            vect2_distance(crossings.get_element(0), crossings.get_element(1)) <= kShapeCurveMinLength)
            continue;
        t_res_idpoly ends;
        ends.point[0] = crossings.get_element(0);
        ends.point[1] = crossings.get_element(1);
        ends.indice[0] = onOutline.get_valeur(0);
        ends.indice[1] = onOutline.get_valeur(1);
        // The next call resumes after this path: a seam from path 4 stores 5.
        p_BlocScript.f_idLastShapeCurve = static_cast<int32_t>(i) + 1;
        return ScriptBlockSeam(p_zone, p_BlocScript, ends, false, true);
    }
    p_BlocScript.f_idLastShapeCurve = kShapeCurveNone;
    return nullptr;
}

} // namespace tv
