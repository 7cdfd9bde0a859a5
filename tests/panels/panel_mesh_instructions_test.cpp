#include "zones/arbre_zones.h"

#include "panel_fixtures.h"

#include "curves/listes_polygones.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "foundation/listes.h"
#include "foundation/vect_math.h"
#include "seams/a_developper.h"
#include "seams/couture.h"
#include "seams/development_records.h"
#include "surface/contour_zone.h"
#include "zones/plan_de_coupe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::square8;

constexpr float kPiMeshInstr = std::numbers::pi_v<float>;

// ---- the sail's outline edges --------------------------------------------------------------------

// A sail on the square, clew (4, 0), peak (4, 4), head (0, 4), tack (0, 0), whose battens plan's
// root zone runs round the square through p_points (a point in the middle of each side).
class EdgeSail : public test::PlansSail {
public:
    explicit EdgeSail(const std::vector<t_vect3>& p_points) {
        test::lay_flat(*this, 4, 4);
        t_plan_de_coupe& lattes = add_plan(kPlanKindBattens);
        lattes.f_arbre_zones = test::polygon_zone(&lattes, p_points);
    }
};

TEST(OutlineEdges, FourEdgesRunOnceRoundTheOutlineWithoutItsClosingPoint) {
    const std::vector<t_vect3> fromClew{{4, 0, 0}, {4, 2, 0}, {4, 4, 0}, {2, 4, 0},
                                        {0, 4, 0}, {0, 2, 0}, {0, 0, 0}, {2, 0, 0}};
    const std::vector<t_vect3> fromHead{{0, 4, 0}, {0, 2, 0}, {0, 0, 0}, {2, 0, 0},
                                        {4, 0, 0}, {4, 2, 0}, {4, 4, 0}, {2, 4, 0}};
    for (const auto* points : {&fromClew, &fromHead}) {
        SCOPED_TRACE(points == &fromClew ? "from the clew" : "from the head");
        EdgeSail sail(*points);
        t_plan_de_coupe plan(&sail, kPlanKindPanels);
        plan.f_arbre_zones = square8(&plan);
        t_liste_polygone_3d edges;
        plan.f_arbre_zones->FillOutlineEdges3D(edges);
        ASSERT_EQ(edges.GetCount(), 4);
        // Leech, head, luff, foot: each from its corner to the next through the side's middle.
        const t_triangle t = test::rectangle_sail_corners(4, 4);
        const t_vect3 starts[] = {t.ecoute, t.corne, t.drisse, t.amure};
        for (int32_t k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            const t_polygone_3d& e = *edges.get_element(k);
            ASSERT_EQ(e.GetCount(), 3);
            EXPECT_EQ(e.Items(0), starts[k]);
            EXPECT_EQ(e.Items(2), starts[(k + 1) % 4]);
        }

        // The same in the zone's plane.
        t_liste_polygone_2d edges2d;
        plan.f_arbre_zones->FillOutlineEdges2D(edges2d);
        ASSERT_EQ(edges2d.GetCount(), 4);
        for (int32_t k = 0; k < 4; ++k)
            EXPECT_EQ(edges2d.get_element(k)->GetCount(), 3);
    }

    // Without a battens plan there is no edge.
    test::TestSail bare;
    t_plan_de_coupe plan(&bare, kPlanKindPanels);
    plan.f_arbre_zones = square8(&plan);
    t_liste_polygone_3d edges;
    plan.f_arbre_zones->FillOutlineEdges3D(edges);
    EXPECT_EQ(edges.GetCount(), 0);
}

TEST(OutlineEdges, ZoneSeamsOfTheTreeExceptTheTargetsSubtree) {
    t_plan_de_coupe plan(nullptr, kPlanKindPanels);
    plan.f_arbre_zones = square8(&plan);
    t_arbre_zones& root = *plan.f_arbre_zones;
    root.Couper_Zone(test::seam_between(root, {0, 2, 0}, {4, 2, 0}, true), 0.02f, true);
    root.MAJIdentificateurs();
    t_arbre_zones& a = *root.Getbranche_a();
    a.Couper_Zone(test::seam_between(a, {2, 0, 0}, {2, 4, 0}, true), 0.0f, true);
    root.MAJIdentificateurs();

    const auto count = [&](t_arbre_zones& p_target) {
        t_liste_polygone_2d polys;
        t_liste_reels values;
        p_target.CollectZoneSeamPolys2D(nullptr, polys, &values, nullptr, nullptr, nullptr);
        EXPECT_EQ(values.GetCount(), polys.GetCount());
        return polys.GetCount();
    };
    EXPECT_EQ(count(root), 0);
    EXPECT_EQ(count(a), 1);
    EXPECT_EQ(count(*a.Getbranche_a()), 2);
    EXPECT_EQ(count(*root.Getbranche_b()), 2);

    // The root's seam, 4 long, lengthened at both ends.
    t_liste_polygone_2d polys;
    t_liste_reels values;
    a.CollectZoneSeamPolys2D(nullptr, polys, &values, nullptr, nullptr, nullptr);
    ASSERT_EQ(polys.GetCount(), 1);
    EXPECT_GT(polys.get_element(0)->longueur_dev(), 4.0f);
    EXPECT_FLOAT_EQ(values.GET_valeur(0), 0.02f);
}

// ---- overlaps and post-modifications of a panel ----------------------------------------------

// The square8 cut by a seam across at plane height 0: panel 0 below it, panel 1 above.
struct TwoPanels {
    TwoPanels() : plan(nullptr, kPlanKindPanels) {
        plan.f_arbre_zones = square8(&plan);
        zone().ajouter_couture(test::seam_on_segments(zone(), {2, 0}, 3, {-2, 0}, 7, true));
    }
    t_arbre_zones& zone() { return *plan.f_arbre_zones; }

    t_plan_de_coupe plan;
};

std::unique_ptr<t_polygone_2d> polyline(const std::vector<t_vect2>& p_points) {
    auto p = std::make_unique<t_polygone_2d>();
    for (const t_vect2 q : p_points)
        p->Ajouter(q);
    return p;
}

// The vertical seam x = p_x from below the square to above it, a point every p_step.
std::unique_ptr<t_polygone_2d> vertical(float p_x, float p_step) {
    std::vector<t_vect2> points;
    for (float y = -3.0f; y <= 3.0f + 1e-4f; y += p_step)
        points.push_back({p_x, y});
    return polyline(points);
}

// The contour indices from p_from forward to p_to (wrapping before the closing point) pass p_via.
bool runs_through(const t_polygone_2d& p_contour, int32_t p_from, int32_t p_to, int32_t p_via) {
    const int32_t n = p_contour.GetCount() - 1;
    for (int32_t j = p_from % n, steps = 0; steps <= n; ++steps, j = (j + 1) % n) {
        if (j == p_via % n)
            return true;
        if (j == p_to % n)
            return false;
    }
    return false;
}

TEST(PanelOverlaps, SeamsCrossingThePanelLayTheirOverlapAlongIt) {
    struct Cas {
        const char* name;
        float value;
        bool traced, right, both;
        size_t overlaps;
    };
    // Panel 0 lies on the left of a seam running up the plane.
    for (const Cas& c :
         {Cas{"overlap", 0.05f, true, false, false, 1}, Cas{"too small", 0.0001f, true, false, false, 0},
          Cas{"not traced", 0.05f, false, false, false, 0}, Cas{"other side", 0.05f, true, true, false, 0},
          Cas{"both sides", 0.05f, true, true, true, 1}}) {
        SCOPED_TRACE(c.name);
        TwoPanels z;
        t_liste_polygone_2d polys;
        polys.Ajouter(vertical(1.3f, 0.25f));
        t_liste_reels values;
        values.Ajouter(c.value);
        t_liste_Boolean traced, both, right;
        traced.ajouter(c.traced);
        both.ajouter(c.both);
        right.ajouter(c.right);
        t_liste_recouvrement overlaps;
        z.zone().FillPanelOverlaps(0, polys, true, -1, overlaps, &traced, &both, &right, values);
        ASSERT_EQ(static_cast<size_t>(overlaps.GetCount()), c.overlaps);
        if (c.overlaps == 0)
            continue;
        const t_recouvrement r = overlaps.get_recouvrement(0);
        const t_polygone_2d& P = z.zone().get_contour_interne(0);
        EXPECT_FLOAT_EQ(r.Valeur, c.value);
        EXPECT_TRUE(r.PourRecouCouturesZone);
        // From one crossing to the other, through the panel's point nearest the seam's middle.
        for (const t_vect2 end : {r.Vect2Debut, r.Vect2Fin})
            EXPECT_NEAR(end[0], 1.3f, 1e-4f);
        EXPECT_NEAR(std::fabs(r.Vect2Debut[1] - r.Vect2Fin[1]), 2.0f, 1e-4f);
        EXPECT_EQ(r.Vect2Milieu, P.Items(r.indiceMilieu));
        EXPECT_NEAR(r.Vect2Milieu[0], 2.0f, 1e-5f);
        EXPECT_TRUE(runs_through(P, r.indiceDebut, r.indiceFin, r.indiceMilieu));
    }
}

TEST(PanelOverlaps, CrossingsOnNeighbouringSeamPointsTakeTheStartAsMiddle) {
    TwoPanels z;
    t_liste_polygone_2d polys;
    // Running down the plane, with the panel on its right as when no side is given.
    polys.Ajouter(polyline({{1.3f, 1}, {1.3f, -1}, {1.3f, -3}}));
    t_liste_reels values;
    values.Ajouter(0.05f);
    t_liste_recouvrement overlaps;
    z.zone().FillPanelOverlaps(0, polys, false, -1, overlaps, nullptr, nullptr, nullptr, values);
    ASSERT_EQ(overlaps.GetCount(), 1);
    const t_recouvrement r = overlaps.get_recouvrement(0);
    EXPECT_EQ(r.Vect2Milieu, r.Vect2Debut);
    EXPECT_EQ(r.indiceMilieu, r.indiceDebut);
    EXPECT_FALSE(r.PourRecouCouturesZone);
}

TEST(YarnsExtSeamsPostModifs, SeamsCrossingThePanelWhenThePlanExtendsYarns) {
    TwoPanels z;
    t_liste_polygone_2d polys;
    polys.Ajouter(vertical(1.3f, 0.25f));
    polys.Ajouter(vertical(-1.3f, 0.25f));
    t_liste_reels values;
    values.Ajouter(0.05f);
    values.Ajouter(0.0f);
    t_liste_postModifPanneau list;
    z.zone().AddYarnsExtSeamsPostModifs(0, polys, values, list, 3);
    EXPECT_EQ(list.GetCount(), 0);

    z.plan.SetYarnsExtSeams(0.2f);
    z.zone().AddYarnsExtSeamsPostModifs(0, polys, values, list, 3);
    ASSERT_EQ(list.GetCount(), 1);
    const t_postModifPanneau m = list.get_element(0);
    EXPECT_EQ(m.action, 3);
    EXPECT_FLOAT_EQ(m.param1, 0.2f);
    EXPECT_FLOAT_EQ(m.param2, kPiMeshInstr / 8);
    EXPECT_NEAR(m.vect2Debut[0], 1.3f, 1e-4f);
    EXPECT_NEAR(m.vect2Fin[0], 1.3f, 1e-4f);
    // Eight seam points between the crossings: the middle is the panel's point nearest the seam's
    // middle point.
    const t_polygone_2d& P = z.zone().get_contour_interne(0);
    EXPECT_EQ(m.indiceNoeudMid, P.trouveIndicePointPlusProche({1.3f, -1.0f}));
    EXPECT_EQ(m.vect2Mid, P.Items(m.indiceNoeudMid));
    EXPECT_TRUE(runs_through(P, m.indiceNoeudDebut, m.indiceNoeudFin, m.indiceNoeudMid));
}

// The sail's edges in the plane of the square8: leech up the right side, head along the top, luff
// down the left side, foot along the bottom.
t_liste_polygone_2d square_edges() {
    t_liste_polygone_2d e;
    e.Ajouter(polyline({{2, -2}, {2, 2}}));
    e.Ajouter(polyline({{2, 2}, {-2, 2}}));
    e.Ajouter(polyline({{-2, 2}, {-2, -2}}));
    e.Ajouter(polyline({{-2, -2}, {2, -2}}));
    return e;
}

struct Hem {
    int32_t action;
    float width, threshold;
    t_vect2 start, end;
};

std::vector<Hem> hems(TwoPanels& p_z, int32_t p_kind, bool p_minimum) {
    t_liste_postModifPanneau list;
    p_z.zone().AddHemmingPostModifs(0, square_edges(), list, p_kind, p_minimum);
    std::vector<Hem> v;
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        const t_postModifPanneau m = list.get_element(i);
        const t_polygone_2d& c = p_z.zone().get_contour_interne(0);
        EXPECT_EQ(m.vect2Debut, c.Items(m.indiceNoeudDebut));
        EXPECT_EQ(m.vect2Fin, c.Items(m.indiceNoeudFin));
        EXPECT_EQ(m.vect2Mid, c.Items(m.indiceNoeudMid));
        v.push_back({m.action, m.param1, m.param2, m.vect2Debut, m.vect2Fin});
    }
    return v;
}

TEST(HemmingPostModifs, EachHemmedEdgeThePanelRunsAlongGetsOne) {
    TwoPanels z;
    t_arbre_zones& zone = z.zone();
    zone.SetLeechHemming(0.03f);
    zone.SetFootHemming(0.02f);
    zone.SetMarkFootHemming(false);
    zone.SetHemmingsMinimumPanelEdgeLengthUnit(0);
    zone.SetHemmingsMinimumPanelEdgeLength(3.0f);
    // The luff has no hem; the panel's leech side (2 long) is below the minimum length.
    std::vector<Hem> v = hems(z, 0, true);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].action, 4);
    EXPECT_FLOAT_EQ(v[0].width, 0.02f);
    EXPECT_FLOAT_EQ(v[0].threshold, zone.GetHemmingsSeamAngleThresholdFoot());
    EXPECT_NEAR(std::fabs(v[0].start[0] - v[0].end[0]), 4.0f, 1e-5f);

    v = hems(z, 0, false);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].action, 0);
    EXPECT_FLOAT_EQ(v[0].width, 0.03f);
    EXPECT_NEAR(v[0].start[0], 2.0f, 1e-5f);
    EXPECT_NEAR(v[0].end[0], 2.0f, 1e-5f);

    // Yarn extensions of the plan's edges, and nothing for kind 3.
    z.plan.SetYarnsExtLeech(0.1f);
    v = hems(z, 2, false);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].action, 2);
    EXPECT_FLOAT_EQ(v[0].width, 0.1f);
    EXPECT_FLOAT_EQ(v[0].threshold, kPiMeshInstr / 8);
    EXPECT_TRUE(hems(z, 3, false).empty());
}

// ---- transfer to the mesh ------------------------------------------------------------------------

TEST(MeshTransfers, PostModificationsTieToThePanelsNodesAndAccumulate) {
    TwoPanels z;
    t_arbre_zones& zone = z.zone();
    const t_polygone_3d& C = *zone.get_contour_interne3D(0);
    const t_polygone_2d& c = zone.get_contour_interne(0);
    ASSERT_GE(C.GetCount(), 4);
    t_3dAdevelopper mesh;
    // A node of another panel, then the panel's own: seam nodes at contour points 0 and 1, an
    // extremity node at point 2.
    mesh.GetNoeuds_coutures().ajouter(C.Items(0));
    mesh.GetNoeuds_coutures().ajouter(C.Items(0));
    mesh.GetNoeuds_coutures().ajouter(C.Items(1));
    mesh.Getnoeuds_extremites().ajouter(C.Items(2));
    t_postModifPanneau m;
    m.indiceNoeudDebut = 0;
    m.indiceNoeudMid = 1;
    m.indiceNoeudFin = 2;
    m.vect2Debut = c.Items(0);
    m.action = 4;
    m.param1 = 0.03f;
    t_liste_postModifPanneau list;
    list.set_element(-1, m);

    zone.TransferPostModifsToMesh(mesh, 0, list, 1, 0, true, true);
    zone.TransferPostModifsToMesh(mesh, 0, list, 1, 0, true, true);
    ASSERT_EQ(mesh.Getliste_liste_PostModifPanneau().GetCount(), 2);
    const t_postModifPanneau t = mesh.Getliste_liste_PostModifPanneau().get_element(0)->get_element(0);
    EXPECT_EQ(t.indiceNoeudDebut, 1);
    EXPECT_EQ(t.TypeNoeudDebut, 0);
    EXPECT_EQ(t.indiceNoeudMid, 2);
    EXPECT_EQ(t.TypeNoeudMid, 0);
    EXPECT_EQ(t.indiceNoeudFin, 0);
    EXPECT_EQ(t.TypeNoeudFin, 1);
    EXPECT_EQ(t.vect2Debut, (t_vect2{-999, -999}));
    EXPECT_EQ(t.action, 4);
    EXPECT_FLOAT_EQ(t.param1, 0.03f);

    // Without a new entry nor emptying, entry 3 (made on the way) gathers both transfers.
    t_3dAdevelopper other;
    zone.TransferPostModifsToMesh(other, 3, list, 0, 0, false, false);
    zone.TransferPostModifsToMesh(other, 3, list, 0, 0, false, false);
    ASSERT_EQ(other.Getliste_liste_PostModifPanneau().GetCount(), 4);
    EXPECT_EQ(other.Getliste_liste_PostModifPanneau().get_element(3)->GetCount(), 2);
    // Without nodes nothing resolves.
    EXPECT_EQ(other.Getliste_liste_PostModifPanneau().get_element(3)->get_element(0).indiceNoeudDebut, -1);
}

TEST(MeshTransfers, AnOverlapsMiddleNodeBendingOffTheContourGivesWayToTheStart) {
    // The bottom side of panel 0 in 3D runs (0, 0), (2, 0), (4, 0); a middle node 0.5 off it bends
    // the overlap by 28 degrees, one 0.2 off by 11 degrees (the side itself is straight).
    struct Cas {
        float offset;
        bool middleKept;
    };
    for (const Cas& c : {Cas{0.2f, true}, Cas{0.5f, false}}) {
        SCOPED_TRACE(c.offset);
        TwoPanels z;
        const t_polygone_3d& C = *z.zone().get_contour_interne3D(0);
        const auto index = [&](t_vect3 p) {
            for (int32_t i = 0; i + 1 < C.GetCount(); ++i)
                if (vect3_distance(C.Items(i), p) < 1e-5f)
                    return i;
            return -1;
        };
        int32_t a = index({0, 0, 0});
        const int32_t m = index({2, 0, 0});
        int32_t b = index({4, 0, 0});
        ASSERT_GE(std::min({a, m, b}), 0);
        if (m != (a + 1) % (C.GetCount() - 1))
            std::swap(a, b);
        t_3dAdevelopper mesh;
        mesh.GetNoeuds_coutures().ajouter(C.Items(a));
        mesh.GetNoeuds_coutures().ajouter({2, c.offset, 0});
        mesh.GetNoeuds_coutures().ajouter(C.Items(b));
        t_recouvrement r;
        r.indiceDebut = a;
        r.indiceMilieu = m;
        r.indiceFin = b;
        r.Valeur = 0.5f;
        t_liste_recouvrement overlaps;
        overlaps.ajouter(r);
        z.zone().TransferOverlapsToMesh(mesh, 0, overlaps, 0, 0, false, -1, -1);
        const t_recouvrement t = mesh.Getliste_liste_recouvrement().get_liste(0)->get_recouvrement(0);
        EXPECT_EQ(t.indiceDebut, 0);
        EXPECT_EQ(t.indiceFin, 2);
        EXPECT_EQ(t.indiceMilieu, c.middleKept ? 1 : 0);
        EXPECT_EQ(t.TypeNoeudMilieu, 0);
        EXPECT_EQ(t.Vect2Milieu, (t_vect2{-999, -999}));
    }
}

} // namespace
} // namespace tv
