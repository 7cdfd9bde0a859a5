// The flat sail with a rectangular string-sail zone x in [-4, 0], y in [0, 10], its two straight
// shape curves along its long sides (x = -3.5 and x = -0.5, from y = 0 to 10) and fibre scripts
// on them, with the layout-script operations installed.
#pragma once

#include "surface_zone_fixtures.h"
#include "zones/zone_fixtures.h"

#include "curves/courbe_polyline3d.h"
#include "curves/courbe_spolaire.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "platform/string_list.h"
#include "seams/couture.h"
#include "seams/script_string_sail.h"
#include "surface/contour_zone.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tv::test {

// The flat sail with the display settings, named points and plans a string-sail layout reads.
class StringSailTestSail : public FlatSail {
public:
    float Getratio_fibreRepresentation() const override { return ratio; }
    int32_t GetmaxNumberDisplayedPasses() const override { return maxPasses; }
    const t_liste_vect3* GetlistePtsRefPanneau3d2d() const override { return namedPoints.get(); }
    const TStringList* GetlisteNomPtsRefPanneau3d2d() const override { return names.get(); }
    t_plan_de_coupe* GetPlanOfKind(int32_t p_kind) const override {
        return p_kind == kPlanKindPanels ? mainPlan : p_kind == kPlanKindBattens ? battensPlan : nullptr;
    }

    float ratio = 100.0f;
    int32_t maxPasses = -1;
    std::unique_ptr<t_liste_vect3> namedPoints;
    std::unique_ptr<TStringList> names;
    t_plan_de_coupe* mainPlan = nullptr;
    t_plan_de_coupe* battensPlan = nullptr;
};

inline t_RefPointStringSailScript string_sail_ref(int32_t p_type, int32_t p_id, int32_t p_point) {
    t_RefPointStringSailScript ref;
    ref.RefObjetType = p_type;
    ref.RefObjectId = p_id;
    ref.PointIdOnRefObject = p_point;
    return ref;
}

inline t_RefCurveStringSailScript string_sail_curve(int32_t p_type, int32_t p_id) {
    t_RefCurveStringSailScript curve;
    curve.RefObjectType = p_type;
    curve.RefObjectId = p_id;
    return curve;
}

// Two straight support curves along y at x = p_x1 and p_x2 (plane coordinates), from y 0 to 4,
// of five control points each.
inline void add_straight_support(t_ListeCourbes& pv_curves, float p_x1, float p_x2) {
    for (float x : {p_x1, p_x2}) {
        auto curve =
            std::make_unique<t_courbe_spolaire>(t_vect3{x, 0, 0}, t_vect3{x, 4, 0}, t_vect3{-4, 0, 0});
        curve->SetCourbeParametree(true);
        for (int32_t w = 1; w < 4; ++w)
            curve->diviser(static_cast<float>(w) / 4.0f);
        pv_curves.ajouter(std::move(curve));
    }
}

struct StringSailZone {
    explicit StringSailZone(bool p_shapeCurves = true) {
        plan.f_arbre_zones = polygon_zone(&plan, {{-4, 0, 0}, {0, 0, 0}, {0, 10, 0}, {-4, 10, 0}});
        zone().SetidentificateurZone("Z3");
        if (p_shapeCurves)
            for (float x : {-3.5f, -0.5f})
                zone().ajouter_courbeStringSail(seam_between(zone(), {x, 0, 0}, {x, 10, 0}, true));
    }
    t_arbre_zones& zone() { return *plan.f_arbre_zones; }
    t_contour_zone& contour() { return *zone().Getcontour(); }
    t_vect2 plane(t_vect3 p) { return contour().Projeter_Point3d_Sur_PlanRef(p); }
    t_vect3 space(t_vect2 p) { return contour().Coord3D_PointProjete(p); }

    // A script between the two shape curves: side A at y = 0, side B at y = 10; p_passes real
    // passes. With p_outline the passes run between the left and the right outline sides instead.
    t_ScriptStringSail& add_script(int32_t p_passes = 20, bool p_outline = false) {
        auto script = std::make_unique<t_ScriptStringSail>();
        if (p_outline) {
            script->f_StartPointA = string_sail_ref(0, 0, 0);
            script->f_StartPointB = string_sail_ref(0, 0, 3);
            script->f_EndPointA = string_sail_ref(0, 0, 1);
            script->f_EndPointB = string_sail_ref(0, 0, 2);
            script->f_liste_RefCurveStringSailScript.ajouter(string_sail_curve(0, 3));
            script->f_liste_RefCurveStringSailScript.ajouter(string_sail_curve(0, 1));
        } else {
            script->f_StartPointA = string_sail_ref(1, 0, 0);
            script->f_StartPointB = string_sail_ref(1, 0, 1);
            script->f_EndPointA = string_sail_ref(1, 1, 0);
            script->f_EndPointB = string_sail_ref(1, 1, 1);
            script->f_liste_RefCurveStringSailScript.ajouter(string_sail_curve(1, 0));
            script->f_liste_RefCurveStringSailScript.ajouter(string_sail_curve(1, 1));
        }
        script->f_NbPassesReel = p_passes;
        t_ScriptStringSail& added = *script;
        zone().f_ListeScriptStringSail->ajouter(std::move(script));
        return added;
    }
    // The x of a seam's plane polyline at its middle point.
    float seam_x(int32_t p_index) {
        const t_polygone_2d& poly = zone().get_couture(p_index)->Getpolygone2d_projection();
        return space(poly.Items(poly.GetCount() / 2))[0];
    }

    ScopedLayoutScriptOperations operations;
    StringSailTestSail sail;
    t_plan_de_coupe plan{&sail, kPlanKindFibres};
};

} // namespace tv::test
