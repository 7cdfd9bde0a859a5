#include "script_operations/script_reference.h"

#include "surface_zone_fixtures.h"

#include "support/recording_notifier.h"

#include "curves/crossings2d.h"
#include "curves/polygone_2d.h"
#include "foundation/vect_math.h"
#include "surface/contour_zone.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"
#include "zones/script_decoupe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tv {
namespace {

// The rectangle x in [-4, 0], y in [1, 3] of the flat sail, its bottom edge through two more
// points: outline points 0 (-4, 1), 1 (-3, 1), 2 (-2, 1), 3 (0, 1), 4 (0, 3), 5 (-4, 3), 6 closes.
test::FlatSailZone rectangle() {
    return test::FlatSailZone({{-4, 1, 0}, {-3, 1, 0}, {-2, 1, 0}, {0, 1, 0}, {0, 3, 0}, {-4, 3, 0}});
}

t_vect2 plane(t_arbre_zones& z, t_vect3 p_point) {
    return z.Getcontour_zone()->Projeter_Point3d_Sur_PlanRef(p_point);
}

void expect_near(t_vect2 p_actual, t_vect2 p_expected) {
    EXPECT_NEAR(p_actual[0], p_expected[0], 1e-4f);
    EXPECT_NEAR(p_actual[1], p_expected[1], 1e-4f);
}

TEST(ScriptReference, ContourWalkStopsAtTheSurfaceDistance) {
    test::FlatSailZone z = rectangle();
    const t_polygone_2d& O = z.zone().Getcontour_zone()->Getpolygone_projete();
    ASSERT_EQ(O.GetCount(), 7);
    const struct {
        const char* name;
        int32_t start;
        bool backwards;
        float distance;
        bool outline;
        t_vect3 expected;
    } cases[] = {
        {"forwards past a nearer vertex", 0, false, 1.5f, false, {-2, 1, 0}},
        {"outline mode passes the straight vertices", 0, false, 0.5f, true, {0, 1, 0}},
        {"backwards from vertex 0 to the last but one", 0, true, 1.0f, false, {-4, 3, 0}},
        {"forwards from the last vertex to vertex 1", 6, false, 0.5f, false, {-3, 1, 0}},
        {"a span longer than the polygon comes back to the start", 2, false, 100.0f, false, {-2, 1, 0}},
        {"backwards from the last vertex it ends on vertex 0", 6, true, 100.0f, false, {-4, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const t_vect3 start = z.zone().Getcontour_zone()->Getpolygone()->get_element(c.start);
        expect_near(
            WalkContourToSurfaceDistance(z.zone(), O, c.start, c.backwards, start, c.distance, c.outline),
            plane(z.zone(), c.expected));
    }
}

TEST(ScriptReference, FarthestCrossingOfEachOfTwoLines) {
    test::FlatSailZone z = rectangle();
    t_arbre_zones& zone = z.zone();
    const t_vect2 centre = plane(zone, {-2.5f, 2, 0});
    const t_vect2 outside = plane(zone, {-2.5f, 8, 0});
    const t_vect2 right = vect2_sub(plane(zone, {0, 0, 0}), plane(zone, {1, 0, 0}));
    const t_vect2 down = vect2_sub(plane(zone, {0, 0, 0}), plane(zone, {0, -1, 0}));
    const struct {
        const char* name;
        t_vect2 point2;
        t_vect2 direction2;
        int32_t count;
    } cases[] = {
        {"both lines cross", centre, down, 2},
        {"the second line misses", outside, right, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t_res_idpoly res;
        FarthestOutlineCrossingsOfTwoLines(zone, centre, c.point2, right, c.direction2, res);
        EXPECT_EQ(res.nombre, c.count);
        EXPECT_EQ(res.inter_Ok, c.count == 2);
        // Along +x the right edge (segment 3), not the left one.
        expect_near(res.point[0], plane(zone, {0, 2, 0}));
        EXPECT_EQ(res.indice[0], 3);
        if (c.count == 2) {
            expect_near(res.point[1], plane(zone, {-2.5f, 1, 0}));
            EXPECT_EQ(res.indice[1], 1);
        }
    }
    t_res_idpoly none;
    FarthestOutlineCrossingsOfTwoLines(zone, outside, outside, right, right, none);
    EXPECT_EQ(none.nombre, 0);
    EXPECT_FALSE(none.inter_Ok);
}

TEST(ScriptReference, PatchBlockOffsetRunsAlongTheOutlineFromTheCorner) {
    const t_vect3 inside{-2, 2, 0};
    const t_vect3 corner{0, 1, 0};
    const struct {
        const char* name;
        bool insideFirst; // the reference polyline from the inner point to the corner
        int32_t placed;
        int32_t countLimit;
        float offset; // expected, along +y from the corner
    } cases[] = {
        {"first end on the reef, three thicknesses", true, 2, 0, 0.3f},
        {"last end on the reef, limited to two", false, 2, 2, 0.2f},
        {"a limit above the count changes nothing", true, 0, 5, 0.1f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FlatSailZone z = rectangle();
        t_arbre_zones& zone = z.zone();
        t_reference_decoupe reference;
        reference.GetPolygone().Ajouter(plane(zone, c.insideFirst ? inside : corner));
        reference.GetPolygone().Ajouter(plane(zone, c.insideFirst ? corner : inside));
        reference.SetPoint(plane(zone, corner));
        T_BlocScriptDecoupe bloc;
        bloc.f_PatchDoigtsOuBlockThicknessOffset = 0.1f;
        bloc.f_PatchDoigtsOuBlockThicknessOffsetPanelCount = c.countLimit;

        bool onReef = !c.insideFirst;
        t_vect2 direction{9, 9};
        t_polygone_2d portion;
        Script_GetInfosOffsetPatchBloc(zone, reference, bloc, c.placed, onReef, direction, &portion);
        // The inner end lies away from the plan's outline: it is on the reef.
        EXPECT_EQ(onReef, c.insideFirst);
        const t_vect2 expected = vect2_sub(plane(zone, corner), plane(zone, {0, 1 + c.offset, 0}));
        expect_near(direction, expected);
        // From the corner back along the bottom edge to the point nearest the reef end, moved.
        ASSERT_EQ(portion.GetCount(), 2);
        expect_near(portion.get_element(0), plane(zone, {0, 1 + c.offset, 0}));
        expect_near(portion.get_element(1), plane(zone, {-2, 1 + c.offset, 0}));
    }

    // Through the zone only with the layout-script operations.
    test::FlatSailZone z = rectangle();
    t_reference_decoupe reference;
    reference.GetPolygone().Ajouter(plane(z.zone(), inside));
    reference.GetPolygone().Ajouter(plane(z.zone(), corner));
    reference.SetPoint(plane(z.zone(), corner));
    T_BlocScriptDecoupe bloc;
    bloc.f_PatchDoigtsOuBlockThicknessOffset = 0.1f;
    bool onReef = true;
    t_vect2 direction{9, 9};
    z.zone().Script_GetInfosOffsetPatchBloc(reference, bloc, 0, onReef, direction, nullptr);
    EXPECT_FALSE(onReef);
    EXPECT_EQ(direction, (t_vect2{0, 0}));
    const test::ScopedLayoutScriptOperations operations;
    z.zone().Script_GetInfosOffsetPatchBloc(reference, bloc, 0, onReef, direction, nullptr);
    EXPECT_TRUE(onReef);
    expect_near(direction, vect2_sub(plane(z.zone(), corner), plane(z.zone(), {0, 1.1f, 0})));
}

// The zone (0, 0)-(4, 2) of a panels plan without a sail: its plane coordinates are -2..2 by
// -1..1, axes x and y.
struct PlainRectangle {
    PlainRectangle() : plan(nullptr, kPlanKindPanels) {
        plan.f_arbre_zones = test::polygon_zone(&plan, {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}});
    }
    t_arbre_zones& zone() { return *plan.f_arbre_zones; }
    t_plan_de_coupe plan;
};

TEST(ScriptReference, AFreshSearchStartsFromTheKindsCorner) {
    const struct {
        T_TypeDecoupe type;
        t_vect2 point;
        t_vect2 second;
        t_vect2 direction;
        int32_t delimitation;
    } cases[] = {
        // One kind of each row of the side table.
        {T_TypeDecoupe::TD_PatchEtoileBG, {-2, -1}, {-2, 1}, {1, 0}, 1},
        {T_TypeDecoupe::TD_PatchEtoileBD, {2, -1}, {2, 1}, {-1, 0}, 1},
        {T_TypeDecoupe::TD_SanglesHG, {-2, 1}, {-2, -1}, {1, 0}, 0},
        {T_TypeDecoupe::TD_SanglesHD, {2, 1}, {2, -1}, {-1, 0}, 0},
        {T_TypeDecoupe::TD_VerticalGD, {-2, 1}, {-2, -1}, {1, 0}, 0},
        {T_TypeDecoupe::TD_HorizontalHB, {-2, 1}, {2, 1}, {0, -1}, 0},
        {T_TypeDecoupe::TD_VerticalDG, {2, 1}, {2, -1}, {-1, 0}, 0},
        {T_TypeDecoupe::TD_HorizontalBH, {-2, -1}, {2, -1}, {0, 1}, 0},
        {T_TypeDecoupe::TD_RepartiB, {-2, -1}, {-2, 1}, {1, 0}, 0},
        {T_TypeDecoupe::TD_RepartiD, {2, -1}, {-2, -1}, {0, 1}, 0},
        {T_TypeDecoupe::TD_PatchBlocBG, {-2, -1}, {-2, 1}, {1, 0}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        PlainRectangle z;
        T_BlocScriptDecoupe bloc;
        bloc.f_typeDecoupe = c.type;
        t_reference_decoupe reference;
        Script_RechercherReference(z.zone(), reference, bloc);
        expect_near(reference.GetPoint(), c.point);
        expect_near(reference.GetDirection(), c.direction);
        EXPECT_TRUE(reference.GetInitialisee());
        EXPECT_FALSE(reference.GetNouveauBloc());
        EXPECT_EQ(reference.GetBlocScriptCorresp(), &bloc);
        EXPECT_EQ(z.zone().f_TypeDelimitationPanneauPourPose, c.delimitation);
        EXPECT_TRUE(bloc.f_oldReferenceDefined);
        expect_near(bloc.f_oldReferenceDirection, c.point);
        const t_polygone_2d& R = reference.GetPolygone();
        if (c.delimitation == 2) {
            // A patch block follows the outline from its last corner on.
            expect_near(R.premier(), {-2, 1});
            EXPECT_EQ(z.zone().f_IndicePointDansContourProjetePourReferenceDroitFilPanneauPourPose, 0);
            continue;
        }
        ASSERT_EQ(R.GetCount(), 2);
        expect_near(R.premier(), c.point);
        expect_near(R.dernier(), c.second);
    }
}

TEST(ScriptReference, CustomStartCornersAreClampedIntoTheBlock) {
    const struct {
        int32_t first, second, firstAfter, secondAfter;
    } cases[] = {{7, 9, 0, 3}, {-1, 2, 0, 2}, {1, 2, 1, 2}};
    for (const auto& c : cases) {
        PlainRectangle z;
        T_BlocScriptDecoupe bloc;
        bloc.f_typeDecoupe = T_TypeDecoupe::TD_Custom;
        bloc.f_indiceCoinDepart1 = c.first;
        bloc.f_indiceCoinDepart2 = c.second;
        t_reference_decoupe reference;
        Script_RechercherReference(z.zone(), reference, bloc);
        EXPECT_EQ(bloc.f_indiceCoinDepart1, c.firstAfter);
        EXPECT_EQ(bloc.f_indiceCoinDepart2, c.secondAfter);
        const t_polygone_2d& coins = z.zone().Getcontour_zone()->Getcoins_projete();
        expect_near(reference.GetPoint(), coins.get_element(c.firstAfter));
        expect_near(reference.GetPolygone().dernier(), coins.get_element(c.secondAfter));
    }
}

TEST(ScriptReference, UnknownKindsAndCrossCutIndicesGiveANotice) {
    {
        test::RecordingNotifier notifier;
        PlainRectangle z;
        T_BlocScriptDecoupe bloc;
        bloc.f_typeDecoupe = static_cast<T_TypeDecoupe>(200);
        t_reference_decoupe reference;
        Script_RechercherReference(z.zone(), reference, bloc);
        reference.SetNouveauBloc(true);
        Script_RechercherReference(z.zone(), reference, bloc);
        EXPECT_EQ(notifier.notices, std::vector<std::string>{"Cas non g\u00e9r\u00e9"});
        // No side: the lower left corner, as the kinds with every flag clear.
        EXPECT_TRUE(reference.GetInitialisee());
    }
    // Direction 16 without string curves and 17 are read as 12, the leech; only 17 says so.
    const auto cross_cut = [](int32_t p_indice, test::RecordingNotifier& p_notifier) {
        test::FlatSailZone z = rectangle();
        T_BlocScriptDecoupe bloc;
        bloc.f_typeDecoupe = T_TypeDecoupe::TD_CrossCut;
        bloc.f_indiceDirectionCrossCut = p_indice;
        t_reference_decoupe reference;
        Script_RechercherReference(z.zone(), reference, bloc);
        EXPECT_TRUE(reference.GetInitialisee());
        EXPECT_EQ(reference.GetPolygone().GetCount(), 2);
        p_notifier.notices.push_back("-");
        return std::pair{reference.GetPoint(), reference.GetPolygone().dernier()};
    };
    test::RecordingNotifier notifier;
    const auto leech = cross_cut(12, notifier);
    const auto curve = cross_cut(16, notifier);
    const auto beyond = cross_cut(17, notifier);
    expect_near(curve.first, leech.first);
    expect_near(curve.second, leech.second);
    expect_near(beyond.first, leech.first);
    expect_near(beyond.second, leech.second);
    EXPECT_EQ(notifier.notices.size(), 4u);
    // The second point lies square to the direction's line, clew to peak.
    test::FlatSailZone z = rectangle();
    t_contour_zone& contour = *z.zone().Getcontour_zone();
    const t_vect2 line = vect2_sub(contour.Projeter_Point3d_Sur_PlanRef(test::flat_sail_corners().ecoute),
                                   contour.Projeter_Point3d_Sur_PlanRef(test::flat_sail_corners().corne));
    EXPECT_NEAR(vect2_dot(vect2_sub(leech.first, leech.second), line), 0.0f, 1e-4f);
}

TEST(ScriptReference, ASameKindBlockGoesOnFromTheLastSeamAnotherStartsAfresh) {
    PlainRectangle z;
    T_BlocScriptDecoupe horizontal;
    horizontal.f_typeDecoupe = T_TypeDecoupe::TD_HorizontalBH;
    t_reference_decoupe reference;
    Script_RechercherReference(z.zone(), reference, horizontal);
    // The first seam across at y = 0, drawn leftwards: the part still to cut lies above it.
    z.zone().ajouter_couture(test::seam_on_segments(z.zone(), {2, 0}, 1, {-2, 0}, 3, true));

    Script_RechercherReference(z.zone(), reference, horizontal);
    expect_near(reference.GetPoint(), {-2, 0});
    expect_near(reference.GetPolygone().dernier(), {2, 0});
    expect_near(reference.GetDirection(), {0, 1});

    T_BlocScriptDecoupe vertical;
    vertical.f_typeDecoupe = T_TypeDecoupe::TD_VerticalGD;
    reference.SetNouveauBloc(true);
    Script_RechercherReference(z.zone(), reference, vertical);
    expect_near(reference.GetPoint(), {-2, 1});
    expect_near(reference.GetPolygone().dernier(), {2, 1});
    expect_near(reference.GetDirection(), {0, 1});
}

TEST(ScriptReference, ARememberedCornerHoldsUnlessItLiesBeyondAQuarterTurn) {
    const struct {
        t_vect2 remembered;
        t_vect2 expected;
    } cases[] = {
        {{-1, -1}, {-2, -1}},
        // More than a quarter turn from the corner found: its nearer neighbour instead.
        {{2, -1}, {2, -1}},
    };
    for (const auto& c : cases) {
        PlainRectangle z;
        T_BlocScriptDecoupe bloc;
        bloc.f_typeDecoupe = T_TypeDecoupe::TD_HorizontalBH;
        bloc.f_oldReferenceDefined = true;
        bloc.f_oldReferenceDirection = c.remembered;
        t_reference_decoupe reference;
        Script_RechercherReference(z.zone(), reference, bloc);
        expect_near(reference.GetPoint(), c.expected);
        expect_near(bloc.f_oldReferenceDirection, c.remembered);
    }
}

TEST(ScriptReference, CrossCutDirectionsAndTheirFanPolylines) {
    const t_triangle t = test::flat_sail_corners();
    const struct {
        int32_t indice;
        t_vect3 from, to;
        t_vect3 foot; // of the rectangle's corner whose foot lies nearest the line's start
        float fan;    // length of the fan polyline: its sail edge prolonged by 5 at both ends; 0 none
    } cases[] = {
        {0, t.ecoute, t.drisse, {-4.4f, 1.2f, 0}, 0}, {1, t.ecoute, t.amure, {-4, 0, 0}, 0},
        {2, t.ecoute, t.corne, {-5, 1, 0}, 0},        {3, t.drisse, t.ecoute, {-2.8f, 4.4f, 0}, 0},
        {4, t.drisse, t.amure, {0, 3, 0}, 0},         {5, t.drisse, t.corne, {0, 10, 0}, 0},
        {6, t.amure, t.ecoute, {0, 0, 0}, 0},         {7, t.amure, t.drisse, {0, 1, 0}, 0},
        {8, t.amure, t.corne, {-0.4f, 0.8f, 0}, 0},   {9, t.corne, t.ecoute, {-5, 3, 0}, 0},
        {10, t.corne, t.drisse, {-4, 10, 0}, 0},      {11, t.corne, t.amure, {-2, 4, 0}, 0},
        {12, t.ecoute, t.corne, {-5, 1, 0}, 20.0f},   {13, t.amure, t.drisse, {0, 1, 0}, 20.0f},
        {14, t.ecoute, t.amure, {-4, 0, 0}, 15.0f},   {15, t.corne, t.drisse, {-4, 10, 0}, 15.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.indice);
        test::FlatSailZone z = rectangle();
        t_arbre_zones& zone = z.zone();
        T_BlocScriptDecoupe bloc;
        bloc.f_typeDecoupe =
            c.indice % 2 == 0 ? T_TypeDecoupe::TD_CrossCut : T_TypeDecoupe::TD_AdvancedCrossCut;
        bloc.f_indiceDirectionCrossCut = c.indice;
        t_reference_decoupe reference;
        Script_RechercherReference(zone, reference, bloc);
        expect_near(reference.GetPoint(), plane(zone, c.foot));
        // The second point a quarter clockwise from the line's direction, as far as its length.
        const t_vect2 ligne = vect2_sub(plane(zone, c.from), plane(zone, c.to));
        ASSERT_EQ(reference.GetPolygone().GetCount(), 2);
        expect_near(vect2_sub(reference.GetPoint(), reference.GetPolygone().dernier()),
                    {ligne[1], -ligne[0]});
        const t_polygone_2d& fan = reference.GetPolygoneFanProjete();
        if (c.fan == 0.0f) {
            EXPECT_EQ(fan.GetCount(), 0);
            continue;
        }
        ASSERT_GE(fan.GetCount(), 2);
        EXPECT_NEAR(fan.longueur_dev(), c.fan, 1e-3f);
        // Along the edge between the line's two corners.
        for (int32_t i = 0; i < fan.GetCount(); ++i) {
            const t_vect2 v = vect2_sub(plane(zone, c.from), fan.get_element(i));
            EXPECT_NEAR(v[0] * ligne[1] - v[1] * ligne[0], 0.0f, 1e-3f) << i;
        }
    }
}

TEST(ScriptReference, ATriangularZoneWorksOnItsOutline) {
    // Three corners, the outline through a point in the middle of each side: the second point is
    // the outline's neighbour of the corner, not the next corner.
    test::FlatSailZone z({{-6, 0, 0}, {-3, 0, 0}, {0, 0, 0}, {-3, 3, 0}, {-6, 6, 0}, {-6, 3, 0}},
                         test::flat_sail_corners(), {0, 2, 4});
    T_BlocScriptDecoupe bloc;
    bloc.f_typeDecoupe = T_TypeDecoupe::TD_RepartiB;
    t_reference_decoupe reference;
    Script_RechercherReference(z.zone(), reference, bloc);
    expect_near(reference.GetPoint(), plane(z.zone(), {-6, 0, 0}));
    expect_near(reference.GetPolygone().dernier(), plane(z.zone(), {-6, 3, 0}));
}

TEST(ScriptReference, FingerPatchesStartWithinASpanOfTheCorner) {
    // The 2 x 4 rectangle's lower left corner (-4, 1): its previous corner (-4, 5) 4 away, its
    // next one (-2, 1) 2 away. A span J longer than the distance to the previous corner moves the
    // reference to the middle of that edge, else one longer than the distance to the next corner
    // to the middle of that one.
    const struct {
        const char* name;
        float largeur;
        t_vect3 expected;
    } cases[] = {
        {"a span of 1 keeps the corner", 1.0f, {-4, 1, 0}},
        {"a span of 3 reaches the next corner", 3.0f, {-3, 1, 0}},
        {"a span of 5 reaches the previous corner", 5.0f, {-4, 3, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FlatSailZone z({{-4, 1, 0}, {-2, 1, 0}, {-2, 5, 0}, {-4, 5, 0}});
        T_BlocScriptDecoupe bloc;
        bloc.f_typeDecoupe = T_TypeDecoupe::TD_PatchDoigtsBG;
        bloc.f_typeSeparationZone = 1;
        bloc.f_largeurPanneau = c.largeur;
        t_reference_decoupe reference;
        Script_RechercherReference(z.zone(), reference, bloc);
        expect_near(reference.GetPoint(), plane(z.zone(), c.expected));
    }
}

TEST(ScriptReference, FingerPatchSpanIsTheDevelopedPanelWidthOverThePanelCount) {
    // The 4 x 2 rectangle's lower left corner (-4, 1): its previous corner (-4, 3) 2 away, its
    // next one (0, 1) 4 away. The span is the width of panel 0 developed with its grain along the
    // edge to the previous corner: the 4 across, over the panel count. The search runs as the
    // program installs it.
    const test::ScopedLayoutScriptOperations operations;
    const struct {
        const char* name;
        int32_t panels;
        t_vect3 expected;
    } cases[] = {
        {"one panel: a span of 4 reaches the previous corner", 1, {-4, 2, 0}},
        {"three panels: a span of 4/3 keeps the corner", 3, {-4, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FlatSailZone z({{-4, 1, 0}, {0, 1, 0}, {0, 3, 0}, {-4, 3, 0}});
        t_reference_decoupe grain;
        grain.GetPolygone().Ajouter(plane(z.zone(), {-4, 1, 0}));
        grain.GetPolygone().Ajouter(plane(z.zone(), {-4, 3, 0}));
        grain.SetDirection({1, 0});
        EXPECT_NEAR(z.zone().LargeurPanneau(0, &grain, 0), 4.0f, 1e-3f);
        T_BlocScriptDecoupe bloc;
        bloc.f_typeDecoupe = T_TypeDecoupe::TD_PatchDoigtsBG;
        bloc.f_typeSeparationZone = 0;
        bloc.f_nombrePanneauDansZone = c.panels;
        t_reference_decoupe reference;
        z.zone().Script_RechercherReference(reference, bloc);
        expect_near(reference.GetPoint(), plane(z.zone(), c.expected));
    }
}

TEST(ScriptReference, PatchRadialSecondPointGoesOnPastStraightCornersByTheCentreOffset) {
    // The rectangle with three more corners on its left edge, in line: the block starts at the
    // lower left corner and takes the first of them as second point; a centre offset along that
    // edge carries it on to the upper left corner, the first that turns.
    const struct {
        const char* name;
        float horizontal;
        float vertical;
        t_vect3 expected;
    } cases[] = {
        {"no offset", 0.0f, 0.0f, {-4, 1.5f, 0}},
        {"an offset up the edge", 0.3f, 0.5f, {-4, 3, 0}},
        {"only the component along the edge counts", 0.3f, 0.0f, {-4, 1.5f, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FlatSailZone z(
            {{-4, 1, 0}, {0, 1, 0}, {0, 3, 0}, {-4, 3, 0}, {-4, 2.5f, 0}, {-4, 2, 0}, {-4, 1.5f, 0}});
        t_arbre_zones& zone = z.zone();
        T_BlocScriptDecoupe bloc;
        bloc.f_typeDecoupe = T_TypeDecoupe::TD_PatchRadialBG;
        bloc.f_CenterHorizontalOffset = c.horizontal;
        bloc.f_CenterVerticalOffset = c.vertical;
        t_reference_decoupe reference;
        Script_RechercherReference(zone, reference, bloc);
        expect_near(reference.GetPoint(), plane(zone, {-4, 1, 0}));
        expect_near(reference.GetPolygone().dernier(), plane(zone, c.expected));
    }
}

} // namespace
} // namespace tv
