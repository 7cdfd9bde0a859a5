#include "panels/panel_contour.h"

#include "panels/panel_fixtures.h"

#include "curves/courbe.h"
#include "curves/listes_polygones.h"
#include "foundation/vect_math.h"
#include "platform/exceptions.h"
#include "platform/string_list.h"
#include "seams/couture.h"
#include "surface/contour_zone.h"
#include "zones/arbre_zones.h"
#include "zones/info_panneau.h"
#include "zones/plan_de_coupe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::square8;

// A straight seam laid in the zone's plane from the plane point p_a on outline segment p_ia to
// p_b on segment p_ib; the zone does not hold it yet.
std::unique_ptr<t_couture> seam(t_arbre_zones& z, t_vect2 p_a, int32_t p_ia, t_vect2 p_b, int32_t p_ib) {
    return test::seam_on_segments(z, p_a, p_ia, p_b, p_ib, true);
}

// A seam across the square8 at height y, from its right side to its left side.
std::unique_ptr<t_couture> across(t_arbre_zones& z, float y) {
    return seam(z, {2, y}, y < 0 ? 2 : 3, {-2, y}, y < 0 ? 7 : 6);
}

t_vect2 plane_end(const t_couture& c, float t) {
    const t_vect3 P = c.Getcourbe()->Point_a(t);
    return {P[0], P[1]};
}

std::vector<int32_t> values(const t_liste_entiers& l) {
    std::vector<int32_t> v;
    for (int32_t i = 0; i < l.GetCount(); ++i)
        v.push_back(l.get_valeur(i));
    return v;
}

bool closed_panel_internal_contours(const t_polygone_2d& p) {
    return p.GetCount() >= 2 && vect2_equal_tol(p.premier(), p.dernier(), 1e-6f);
}
bool closed_panel_internal_contours(const t_polygone_3d& p) {
    return p.GetCount() >= 2 && vect3_equal_tol(p.premier(), p.dernier(), 1e-6f);
}

// The contour of panel i holds together: closed polygons, the 2D contour the projection of the
// 3D one point for point, no repeated point, every seam position on an end of a seam of the zone.
void expect_well_formed(t_arbre_zones& z, int32_t i) {
    SCOPED_TRACE("panel " + std::to_string(i));
    const t_polygone_2d& C2 = z.get_contour_interne(i);
    const t_polygone_3d& C3 = *z.get_contour_interne3D(i);
    ASSERT_GE(C2.GetCount(), 4);
    ASSERT_EQ(C2.GetCount(), C3.GetCount());
    EXPECT_TRUE(closed_panel_internal_contours(C2));
    EXPECT_TRUE(closed_panel_internal_contours(C3));
    EXPECT_TRUE(closed_panel_internal_contours(z.get_contour_interneSansRecou(i)));
    EXPECT_TRUE(closed_panel_internal_contours(z.get_coins_interne(i)));
    EXPECT_TRUE(closed_panel_internal_contours(z.get_coins_interne_avec_recou(i)));
    EXPECT_TRUE(closed_panel_internal_contours(z.get_coins_interne3D(i)));
    EXPECT_TRUE(closed_panel_internal_contours(z.get_coins_interne3D_avec_recou(i)));
    EXPECT_EQ(z.get_coins_interne(i).GetCount(), z.get_coins_interne3D(i).GetCount());
    t_contour_zone& plan = *z.Getcontour();
    for (int32_t j = 0; j < C2.GetCount(); ++j) {
        const t_vect2 P = plan.Projeter_Point3d_Sur_PlanRef(C3.get_element(j));
        EXPECT_NEAR(P[0], C2.get_element(j)[0], 1e-4f) << j;
        EXPECT_NEAR(P[1], C2.get_element(j)[1], 1e-4f) << j;
        if (j > 0 && j + 1 < C2.GetCount()) {
            EXPECT_FALSE(vect2_equal_tol(C2.get_element(j), C2.get_element(j - 1), geom_tolerance)) << j;
        }
    }
    for (int32_t p : values(z.Get_indicesPositionsCoutureSurContourInterne(i))) {
        ASSERT_GE(p, 0);
        ASSERT_LT(p, C2.GetCount());
        bool onEnd = false;
        for (int32_t s = 0; s < z.NbCoutures(); ++s)
            for (float t : {0.0f, 1.0f})
                onEnd = onEnd || vect2_equal_tol(C2.get_element(p), plane_end(*z.get_couture(s), t), 1e-4f);
        EXPECT_TRUE(onEnd) << p;
    }
}

// ---------------------------------------------------------------------------------------------
// Walking the outline
// ---------------------------------------------------------------------------------------------

TEST(PanelContourBlocks, WalkZoneOutlineAppendsTheStretchAndItsCorners) {
    auto z = square8(nullptr);
    const ZoneOutlineLists outline(*z->Getcontour());
    const struct {
        const char* name;
        bool sens;
        int32_t debut;
        int32_t fin;
        std::vector<int32_t> points; // outline indices appended
        std::vector<int32_t> corners;
    } cases[] = {
        // Past the closing point onto 0 (the repeat stays for the duplicate removal).
        {"ascending", true, 7, 2, {8, 0, 1, 2}, {1, 3}},
        // The corner at the start is not the contour's.
        {"ascending from a corner", true, 2, 5, {3, 4, 5}, {1}},
        // From 0 downwards the closing point is the start again.
        {"descending from 0", false, 0, 5, {0, 7, 6}, {0, 2}},
        {"descending", false, 4, 1, {4, 3, 2}, {0, 2}},
        {"equal anchors", true, 3, 3, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PanelContourLists w;
        WalkZoneOutline(w, c.sens, c.fin, c.debut, outline);
        ASSERT_EQ(w.f_contour2d.GetCount(), static_cast<int32_t>(c.points.size()));
        for (size_t k = 0; k < c.points.size(); ++k)
            EXPECT_EQ(w.f_contour2d.get_element(static_cast<int32_t>(k)),
                      outline.f_polygone2d.get_element(c.points[k]));
        EXPECT_EQ(values(w.f_coins), c.corners);
        EXPECT_EQ(values(w.f_coinsRecou), c.corners);
    }
}

TEST(PanelContourBlocks, AppendSeamMergesAStartOnTheLastPoint) {
    auto z = square8(nullptr);
    auto s = seam(*z, {-2, -2}, 0, {2, -1}, 2);
    PanelContourLists w;
    w.f_contour2d.Ajouter({-2, -2});
    w.f_contour3d.ajouter({0, 0, 0});
    EXPECT_TRUE(AppendSeamToContour(w, *s, true));
    EXPECT_EQ(w.f_contour2d.premier(), (t_vect2{-2, -2}));
    EXPECT_NE(w.f_contour2d.get_element(1), w.f_contour2d.premier());
    EXPECT_EQ(w.f_contour2d.dernier(), (t_vect2{2, -1}));
    EXPECT_EQ(values(w.f_coins), (std::vector<int32_t>{0, w.f_contour2d.GetCount() - 1}));
    EXPECT_EQ(w.f_ancresDebut, (std::vector<int32_t>{0}));
    EXPECT_EQ(w.f_ancresFin, (std::vector<int32_t>{2}));

    // Backwards from its end, where the contour now ends.
    EXPECT_TRUE(AppendSeamToContour(w, *s, false));
    EXPECT_EQ(w.f_contour2d.dernier(), (t_vect2{-2, -2}));
    EXPECT_EQ(w.f_ancresDebut, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(w.f_contour2d.GetCount(), w.f_contour3d.GetCount());
}

// ---------------------------------------------------------------------------------------------
// Ordering two bounding seams
// ---------------------------------------------------------------------------------------------

TEST(PanelContourBlocks, OrderTwoBoundingSeams) {
    // F from the bottom (1, 0) on segment 0 to the top (3, 4) on segment 4 for the crossings;
    // in plane coordinates less (2, 2).
    const t_vect2 F1{-1, -2};
    const t_vect2 F2{1, 2};
    const struct {
        const char* name;
        t_vect2 f1;
        int32_t fa;
        t_vect2 f2;
        int32_t fb;
        t_vect2 g1;
        int32_t gc;
        t_vect2 g2;
        int32_t ge;
        bool local;
        bool sens;
        bool sensG;
        // F's ends and anchors after the call.
        t_vect2 f1After;
        int32_t faAfter;
        t_vect2 f2After;
        int32_t fbAfter;
    } cases[] = {
        // F and G across from the right side to the left one, G above F.
        {"same anchors, same sense",
         {2, 0.5f},
         3,
         {-2, 0.5f},
         6,
         {2, 1.5f},
         3,
         {-2, 1.5f},
         6,
         false,
         false,
         false,
         {2, 0.5f},
         3,
         {-2, 0.5f},
         6},
        {"same anchors, opposite sense",
         {2, 0.5f},
         3,
         {-2, 0.5f},
         6,
         {-2, 1.5f},
         6,
         {2, 1.5f},
         3,
         false,
         false,
         true,
         {2, 0.5f},
         3,
         {-2, 0.5f},
         6},
        // F from segment 0 to segment 3; G beyond F's end, or between its ends.
        {"a b e c",
         {-1, -2},
         0,
         {2, 1},
         3,
         {-2, -1},
         7,
         {-1, 2},
         5,
         false,
         true,
         false,
         {-1, -2},
         0,
         {2, 1},
         3},
        {"a b c e",
         {-1, -2},
         0,
         {2, 1},
         3,
         {-1, 2},
         5,
         {-2, -1},
         7,
         false,
         true,
         true,
         {-1, -2},
         0,
         {2, 1},
         3},
        {"a c e b",
         {-1, -2},
         0,
         {2, 1},
         3,
         {1, -2},
         1,
         {2, -1},
         2,
         false,
         false,
         false,
         {-1, -2},
         0,
         {2, 1},
         3},
        {"a e c b",
         {-1, -2},
         0,
         {2, 1},
         3,
         {2, -1},
         2,
         {1, -2},
         1,
         false,
         false,
         true,
         {-1, -2},
         0,
         {2, 1},
         3},
        // Crossing seams: F's end nearest an end of G moves onto it.
        {"start-start", F1, 0, F2, 4, {0.2f, -2}, 1, {-2, 1}, 6, false, true, false, {0.2f, -2}, 1, F2, 4},
        {"F start, G end", F1, 0, F2, 4, {-2, 1}, 6, {0.2f, -2}, 1, false, false, true, F1, 0, {-2, 1}, 6},
        {"F end, G start", F1, 0, F2, 4, {2, 1.8f}, 3, {-2, -1}, 7, false, false, true, {-2, -1}, 7, F2, 4},
        {"end-end", F1, 0, F2, 4, {-2, -1}, 7, {2, 1.8f}, 3, false, true, false, F1, 0, {2, 1.8f}, 3},
        // A seam pair's first or last panel only moves the anchors it uses.
        {"start-start, anchors only",
         F1,
         0,
         F2,
         4,
         {0.2f, -2},
         1,
         {-2, 1},
         6,
         true,
         true,
         false,
         F1,
         0,
         F2,
         4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto z = square8(nullptr);
        auto F = seam(*z, c.f1, c.fa, c.f2, c.fb);
        auto G = seam(*z, c.g1, c.gc, c.g2, c.ge);
        bool sens = false;
        bool sensG = false;
        OrderTwoBoundingSeams(*F, *G, z->Getcontour()->Getpolygone_projete(), c.local, sens, sensG);
        EXPECT_EQ(sens, c.sens);
        EXPECT_EQ(sensG, c.sensG);
        EXPECT_EQ(F->Getip1(), c.faAfter);
        EXPECT_EQ(F->Getip2(), c.fbAfter);
        EXPECT_TRUE(vect2_equal_tol(plane_end(*F, 0), c.f1After, 1e-5f));
        EXPECT_TRUE(vect2_equal_tol(plane_end(*F, 1), c.f2After, 1e-5f));
    }
}

// ---------------------------------------------------------------------------------------------
// Panel contours
// ---------------------------------------------------------------------------------------------

struct SeamSpec {
    t_vect2 a;
    int32_t ia;
    t_vect2 b;
    int32_t ib;
};

TEST(PanelInternalContours, PanelsHoldTogetherAndTileTheZone) {
    const struct {
        const char* name;
        int32_t delimitation;
        std::vector<SeamSpec> seams;
        int32_t panels;
        std::vector<int32_t> positions; // per panel
    } cases[] = {
        {"no seam", 0, {}, 1, {0}},
        {"one seam", 0, {{{2, 0}, 3, {-2, 0}, 7}}, 2, {2, 2}},
        {"three seams",
         0,
         {{{2, -1}, 2, {-2, -1}, 7}, {{2, 0}, 3, {-2, 0}, 7}, {{2, 1}, 3, {-2, 1}, 6}},
         4,
         {2, 4, 4, 2}},
        // The second seam starts on the corner the walk to it ends on.
        {"seam from a corner", 0, {{{-2, -2}, 0, {2, -1}, 2}, {{2, 0}, 3, {-2, 0}, 7}}, 3, {2, 4, 2}},
        {"seam pairs",
         1,
         {{{2, -1.5f}, 2, {-2, -1.5f}, 7},
          {{2, -0.5f}, 2, {-2, -0.5f}, 7},
          {{2, 0.5f}, 3, {-2, 0.5f}, 6},
          {{2, 1.5f}, 3, {-2, 1.5f}, 6}},
         3,
         {2, 4, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t_plan_de_coupe plan(nullptr, kPlanKindPanels);
        auto z = square8(&plan);
        z->SetTypeDelimitationPanneauPourPose(c.delimitation);
        for (const SeamSpec& s : c.seams)
            z->ajouter_couture(seam(*z, s.a, s.ia, s.b, s.ib));
        ASSERT_EQ(z->GetNbPanneaux(), c.panels);
        float area = 0.0f;
        for (int32_t i = 0; i < c.panels; ++i) {
            expect_well_formed(*z, i);
            EXPECT_EQ(z->Get_indicesPositionsCoutureSurContourInterne(i).GetCount(), c.positions[size_t(i)])
                << i;
            area += std::fabs(z->get_contour_interne(i).Getsurface());
        }
        if (c.delimitation == 0) {
            EXPECT_NEAR(area, 16.0f, 16.0f * 1e-5f);
        }
    }
}

TEST(PanelInternalContours, PanelsLieOnTheirSideOfTheirSeams) {
    t_plan_de_coupe plan(nullptr, kPlanKindPanels);
    auto z = square8(&plan);
    z->ajouter_couture(seam(*z, {2, 0.5f}, 3, {-2, -0.5f}, 7));
    // Panel 0 lies left of the seam run from its first anchor to its second: below it.
    const struct {
        t_vect2 point;
        int32_t panel;
    } cases[] = {{{0, -1}, 0}, {{1.5f, 1}, 1}, {{-1.5f, -1.5f}, 0}, {{-1.5f, 0.5f}, 1}, {{3, 0}, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(z->Get_Id_Panneau(c.point, nullptr), c.panel) << c.point[0] << " " << c.point[1];
    // Through the 3D contours seen in the zone's own plane the answer is the same.
    EXPECT_EQ(z->Get_Id_Panneau({1.5f, 1}, z.get()), 1);

    // Seam pairs: panel 0 below the first seam, panel 1 between the third and the second, the
    // last panel above the fourth.
    auto pairs = square8(&plan);
    pairs->SetTypeDelimitationPanneauPourPose(1);
    for (float y : {-1.5f, -0.5f, 0.5f, 1.5f})
        pairs->ajouter_couture(across(*pairs, y));
    EXPECT_EQ(pairs->Get_Id_Panneau({0, -1.8f}, nullptr), 0);
    EXPECT_EQ(pairs->Get_Id_Panneau({0, 0}, nullptr), 1);
    EXPECT_EQ(pairs->Get_Id_Panneau({0, 1.8f}, nullptr), 2);
    EXPECT_EQ(pairs->Get_Id_Panneau({0, -1}, nullptr), -1);
    const t_polygone_2d& middle = pairs->get_contour_interne(1);
    const std::vector<int32_t> pos = values(pairs->Get_indicesPositionsCoutureSurContourInterne(1));
    EXPECT_TRUE(vect2_equal_tol(middle.get_element(pos[0]), {2, 0.5f}, 1e-5f));
    EXPECT_TRUE(vect2_equal_tol(middle.get_element(pos[2]), {-2, -0.5f}, 1e-5f));

    // A zone cut by a zone seam has no panel of its own.
    z->Couper_Zone(test::seam_between(*z, {2, 0, 0}, {2, 4, 0}, true), 0, true);
    EXPECT_EQ(z->Get_Id_Panneau({-1, -1}, nullptr), -1);
}

TEST(PanelInternalContours, VirtualSeamEnds) {
    t_plan_de_coupe plan(nullptr, kPlanKindPanels);
    struct Seam3 {
        t_vect3 a;
        int32_t ia;
        t_vect3 b;
        int32_t ib;
    };
    const std::vector<t_vect3> square{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
    const struct {
        const char* name;
        std::vector<t_vect3> outline;
        std::vector<int32_t> corners;
        std::vector<Seam3> seams;
        // The outline points the virtual ends of panel 0 lie on.
        std::vector<t_vect3> ends;
    } cases[] = {
        // Without seams: two virtual seams on opposite sides.
        {"four corners", square, {}, {}, {{4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}}},
        // The last side, then the longest side (the first on ties).
        {"triangle, tie",
         {{6, 0, 0}, {3, 4, 0}, {0, 0, 0}},
         {},
         {},
         {{0, 0, 0}, {6, 0, 0}, {6, 0, 0}, {3, 4, 0}}},
        {"triangle",
         {{6, 0, 0}, {3, 4, 0}, {-1, 0, 0}},
         {},
         {},
         {{-1, 0, 0}, {6, 0, 0}, {3, 4, 0}, {-1, 0, 0}}},
        // One corner beside a seam cutting it off: the longer stretch, the one after the seam's
        // end on ties.
        {"single corner, tie",
         square,
         {},
         {{{2, 0, 0}, 0, {4, 2, 0}, 1}, {{4, 3, 0}, 1, {0, 3, 0}, 3}},
         {{4, 2, 0}, {4, 0, 0}}},
        {"single corner",
         square,
         {},
         {{{1, 0, 0}, 0, {4, 2, 0}, 1}, {{4, 3, 0}, 1, {0, 3, 0}, 3}},
         {{4, 0, 0}, {1, 0, 0}}},
        // A seam ending on a corner with the next corner 0.1 further: that virtual seam is too
        // short to keep its end on the seam.
        {"short virtual seam",
         {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {3.9f, 4, 0}, {0, 4, 0}},
         {0, 2, 3},
         {{{0, 2, 0}, 4, {4, 4, 0}, 1}},
         {{3.9f, 4, 0}}},
        // 0.03 further, that end snaps onto the seam's end, where the first one is.
        {"ends snapped together",
         {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {3.97f, 4, 0}, {0, 4, 0}},
         {0, 2, 3},
         {{{0, 2, 0}, 4, {4, 4, 0}, 1}},
         {{4, 4, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto z = test::polygon_zone(&plan, c.outline, c.corners);
        t_contour_zone& contour = *z->Getcontour_zone();
        for (const Seam3& s : c.seams)
            z->ajouter_couture(seam(*z, contour.Projeter_Point3d_Sur_PlanRef(s.a), s.ia,
                                    contour.Projeter_Point3d_Sur_PlanRef(s.b), s.ib));
        const t_polygone_3d& C3 = *z->get_contour_interne3D(0);
        const std::vector<int32_t> ends = values(z->Get_indicesPositionCoutureVirtuelleSurContourInterne(0));
        ASSERT_EQ(ends.size(), c.ends.size());
        for (size_t k = 0; k < ends.size(); ++k) {
            const t_vect3 P = C3.get_element(ends[k]);
            EXPECT_TRUE(vect3_equal_tol(P, c.ends[k], 1e-4f)) << k << ": " << P[0] << " " << P[1];
        }
    }
}

TEST(PanelInternalContours, BuiltOnFirstReadAndKeptUntilInvalidated) {
    t_plan_de_coupe plan(nullptr, kPlanKindPanels);
    auto z = square8(&plan);
    for (float y : {-1.0f, 1.0f})
        z->ajouter_couture(across(*z, y));
    const t_polygone_2d& first = z->get_contour_interne(1);
    EXPECT_TRUE(z->f_contoursEtCoinsInternes_ok->GET_valeur(1));
    EXPECT_FALSE(z->f_contoursEtCoinsInternes_ok->GET_valeur(0));
    EXPECT_FALSE(z->f_contoursEtCoinsInternes_ok->GET_valeur(2));
    EXPECT_EQ(&z->get_contour_interne(1), &first);

    z->invaliderZone(t_type_invalidation::INVALIDE_ALL, nullptr, t_propagation_invalidation::PI_ALL);
    EXPECT_FALSE(z->f_contoursEtCoinsInternes_ok->GET_valeur(1));
    EXPECT_NEAR(std::fabs(z->get_contour_interne(1).Getsurface()), 8.0f, 1e-4f);
    EXPECT_TRUE(z->f_contoursEtCoinsInternes_ok->GET_valeur(1));

    EXPECT_THROW(z->get_contour_interne(3), EListError);
    EXPECT_THROW(z->get_coins_interne(-1), EListError);
}

TEST(PanelInternalContours, SeamLabelsTakeTheSideOfTheBuiltPanel) {
    // Panel 0 lies left of the seam whichever way it is drawn, so its group is named second.
    for (const bool leftward : {true, false}) {
        SCOPED_TRACE(leftward);
        t_plan_de_coupe plan(nullptr, kPlanKindPanels);
        auto z = square8(&plan);
        z->ajouter_couture(leftward ? across(*z, 0.5f) : seam(*z, {-2, 0.5f}, 6, {2, 0.5f}, 3));
        t_infoPanneau& before = *z->Getliste_infosPanneaux().get_InfoPanneau(0);
        t_infoPanneau& after = *z->Getliste_infosPanneaux().get_InfoPanneau(1);
        before.f_GroupeTissu = "Red";
        before.f_positionDroitFil = t_positionDroitFil::PDF_DEBUT_OU_EXTREMITE;
        after.f_GroupeTissu = "Blue";
        after.f_positionDroitFil = t_positionDroitFil::PDF_DEBUT;
        TStringList labels;
        t_liste_polygone_3d polys;
        t_liste_polygone_3d normals;
        z->RemplirListePolysCoutures(nullptr, &polys, &labels, nullptr, &normals, {}, nullptr, nullptr);
        ASSERT_EQ(labels.GetCount(), 1);
        EXPECT_EQ(labels.GetStrings(0), "Seam0 ($mat1 = Blue)($mat2 = Red)($left = 0.0)");
    }
}

} // namespace
} // namespace tv
