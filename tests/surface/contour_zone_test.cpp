#include "surface/contour_zone.h"

#include "foundation/vect_math.h"
#include "support/contracts_check.h"
#include "support/float_matchers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

namespace tv {
namespace {

using test::NearVec;

using Transform = std::function<t_vect3(t_vect3)>;

t_vect3 same(t_vect3 P) {
    return P;
}

// A tilt of 30 degrees about (1, 1, 0) and a shift: the plane z = 0 becomes a slanted plane.
t_vect3 tilted(t_vect3 P) {
    t_vect3 axis{1.0f, 1.0f, 0.0f};
    vect3_normalize(axis);
    const t_vect3 R = vect3_rotate_axis({0.0f, 0.0f, 0.0f}, axis, P, std::numbers::pi_v<float> / 6.0f);
    return vect3_add(R, {2.0f, 3.0f, 4.0f});
}

t_vect3 tilted_normal() {
    return vect3_sub(tilted({0.0f, 0.0f, 0.0f}), tilted({0.0f, 0.0f, 1.0f}));
}

// An outline through the corners with p_steps segments per edge. The outline, the corners and
// their indices are closed, as zones keep them: the last entry repeats the first, the last index
// is the outline's closing point.
struct Shape {
    std::unique_ptr<t_polygone_3d> coins = std::make_unique<t_polygone_3d>();
    std::unique_ptr<t_polygone_3d> polygone = std::make_unique<t_polygone_3d>();
    std::unique_ptr<t_liste_indice> indices = std::make_unique<t_liste_indice>();
};

Shape shape(const std::vector<t_vect3>& p_corners, int32_t p_steps, const Transform& p_move = same) {
    Shape s;
    const size_t n = p_corners.size();
    for (size_t i = 0; i < n; ++i) {
        const t_vect3 A = p_corners[i];
        const t_vect3 B = p_corners[(i + 1) % n];
        s.coins->ajouter(p_move(A));
        s.indices->ajouter(s.polygone->GetCount());
        for (int32_t k = 0; k < p_steps; ++k)
            s.polygone->ajouter(p_move(vect3_add_scaled(A, vect3_sub(A, B), float(k) / float(p_steps))));
    }
    s.polygone->fermer();
    s.coins->fermer();
    s.indices->ajouter(s.polygone->GetCount() - 1);
    return s;
}

std::unique_ptr<t_contour_zone> contour(Shape s) {
    return std::make_unique<t_contour_zone>(std::move(s.coins), std::move(s.polygone), std::move(s.indices),
                                            nullptr, nullptr, nullptr);
}

const std::vector<t_vect3> kSquare{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
const std::vector<t_vect3> kRectangle{{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}};
// An L: 6 wide at the foot, 2 wide above height 2, 5 high.
const std::vector<t_vect3> kL{{0, 0, 0}, {6, 0, 0}, {6, 2, 0}, {2, 2, 0}, {2, 5, 0}, {0, 5, 0}};

// ---------------------------------------------------------------------------------------------
// Life cycle and accessors
// ---------------------------------------------------------------------------------------------

TEST(ContourZone, CreateCopiesTheCornersForAbsentOverlapVersions) {
    auto c = contour(shape(kSquare, 3));
    ASSERT_NE(c->GetcoinsAvecRecou(), nullptr);
    ASSERT_NE(c->Getindices_coinsAvecRecou(), nullptr);
    EXPECT_NE(c->GetcoinsAvecRecou(), c->Getcoins());
    EXPECT_EQ(c->GetcoinsAvecRecou()->Elements(), c->Getcoins()->Elements());
    EXPECT_EQ(c->Getindices_coinsAvecRecou()->Elements(), (std::vector<int32_t>{0, 3, 6, 9, 12}));
    EXPECT_EQ(c->GetMethodForNormaleMoyenne(), 1);
    EXPECT_EQ(c->Getmode_projection(), t_mode_projection::MP_CLASSIQUE);
    EXPECT_EQ(c->Getrecou_zone(), 0.0f);
}

TEST(ContourZone, CopyTakesItsOverlapVersionsFromThePlainCorners) {
    Shape s = shape(kSquare, 3);
    auto overlap = std::make_unique<t_polygone_3d>();
    for (const t_vect3& P : s.coins->Elements())
        overlap->ajouter(vect3_add(P, {0.5f, 0.5f, 0.0f}));
    auto overlapIndices = std::make_unique<t_liste_indice>();
    for (int32_t i : {1, 4, 7, 10, 12})
        overlapIndices->ajouter(i);
    t_contour_zone source(std::move(s.coins), std::move(s.polygone), std::move(s.indices), std::move(overlap),
                          std::move(overlapIndices), nullptr);
    source.Setrecou_zone(0.25f);
    source.Setmode_projection(t_mode_projection::MP_TWISTREF);
    source.SetMethodForNormaleMoyenne(3);
    const t_vect3 N = source.GetNormale_Moyenne();
    const t_vect3 G = source.GetBarycentre_coins();

    auto copy = t_contour_zone::copie(source);
    EXPECT_EQ(copy->GetcoinsAvecRecou()->Elements(), source.Getcoins()->Elements());
    EXPECT_EQ(copy->Getindices_coinsAvecRecou()->Elements(), source.Getindices_coins()->Elements());
    EXPECT_EQ(copy->Getpolygone()->Elements(), source.Getpolygone()->Elements());
    EXPECT_NE(copy->Getpolygone(), source.Getpolygone());
    EXPECT_EQ(copy->Getrecou_zone(), 0.25f);
    EXPECT_EQ(copy->Getmode_projection(), t_mode_projection::MP_TWISTREF);
    EXPECT_EQ(copy->GetMethodForNormaleMoyenne(), 3);
    EXPECT_EQ(copy->GetNormale_Moyenne(), N);
    EXPECT_EQ(copy->GetBarycentre_coins(), G);
    // Both modes project alike.
    EXPECT_THAT(copy->Projeter_Point3d_Sur_PlanRef(G), NearVec(t_vect2{0.0f, 0.0f}, 1e-5));
}

TEST(ContourZone, CopyKeepsTheCachedNormalAndTheFlatFlag) {
    auto source = contour(shape(kSquare, 3));
    source->Setis_contour_FlatZone(true);
    source->GetNormale_Moyenne();
    // A normal cached by the source is the copy's, even when its outline would give another.
    auto copy = t_contour_zone::copie(*source);
    EXPECT_TRUE(copy->Getis_contour_FlatZone());
    EXPECT_EQ(copy->GetNormale_Moyenne(), (t_vect3{0.0f, 0.0f, 1.0f}));
}

TEST(ContourZone, WriteAccessors) {
    auto c = contour(shape(kSquare, 3));
    auto indices = std::make_unique<t_liste_indice>();
    for (int32_t i : {0, 2, 5, 8, 12})
        indices->ajouter(i);
    t_liste_indice* given = indices.get();
    c->Setindices_coins(std::move(indices));
    EXPECT_EQ(c->Getindices_coins(), given);
    EXPECT_NE(c->Getindices_coinsAvecRecou(), given);
    EXPECT_EQ(c->Getindices_coinsAvecRecou()->Elements(), given->Elements());

    c->FreeAndNilCoinAndIndiceAvecRecou();
    EXPECT_EQ(c->GetcoinsAvecRecou(), nullptr);
    EXPECT_EQ(c->Getindices_coinsAvecRecou(), nullptr);
    EXPECT_NE(c->Getcoins(), nullptr);
    c->FreeAndNilPolyAndIndices();
    EXPECT_EQ(c->Getcoins(), nullptr);
    EXPECT_EQ(c->Getpolygone(), nullptr);
    EXPECT_EQ(c->Getindices_coins(), nullptr);

    // A contour without its polygons still answers, with empty results.
    EXPECT_EQ(c->GetBarycentre_coins(), (t_vect3{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(c->Getpolygone_projete().GetCount(), 0);
    EXPECT_EQ(c->GetcoinsAvecRecou_projete().GetCount(), 0);
    t_liste_polygone_2d rays;
    c->get_ExtensionsPolyContour(&rays, nullptr);
    EXPECT_EQ(rays.GetCount(), 0);
}

TEST(ContourZoneDeathTest, RefusesASecondOwnerOfWhatItHolds) {
    TV_SKIP_UNLESS_CONTRACTS();
    auto c = contour(shape(kSquare, 3));
    EXPECT_DEATH(c->Setcoins(std::unique_ptr<t_polygone_3d>(c->Edit().Getcoins())), "precondition failed");
}

// Every way of changing the polygons is followed by every derived value: the write accessors,
// the editor and the freeing operations. Each change turns a 4 x 4 square at z = 0, whose
// derived values were read first, into a 10 x 10 square (flat or raised along x) or into nothing.
TEST(ContourZone, DerivedValuesFollowEveryChange) {
    const std::vector<t_vect3> big{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    const std::vector<t_vect3> raisedBig{{0, 0, 0}, {10, 0, 10}, {10, 10, 10}, {0, 10, 0}};
    struct Case {
        const char* name;
        std::function<void(t_contour_zone&)> change;
        t_vect3 barycentre;
        t_vect3 normal;
        int32_t projectedCorners;
    };
    const t_vect3 up{0, 0, 1};
    const t_vect3 slanted{-std::sqrt(0.5f), 0.0f, std::sqrt(0.5f)};
    const std::vector<Case> cases{
        {"Setcoins and Setpolygone",
         [&](t_contour_zone& c) {
             Shape s = shape(big, 3);
             c.Setcoins(std::move(s.coins));
             c.Setpolygone(std::move(s.polygone));
         },
         {5, 5, 0},
         up,
         5},
        {"Setcoins of a raised square",
         [&](t_contour_zone& c) {
             Shape s = shape(raisedBig, 3);
             c.Setcoins(std::move(s.coins));
             c.Setpolygone(std::move(s.polygone));
         },
         {5, 5, 5},
         slanted,
         5},
        {"editor on the corners and the outline",
         [&](t_contour_zone& c) {
             Shape s = shape(big, 3);
             auto edit = c.Edit();
             for (int32_t i = 0; i < s.coins->GetCount(); ++i)
                 edit.Getcoins()->set_element(i, s.coins->Items(i));
             *edit.Getpolygone()->Edit() = s.polygone->Elements();
         },
         {5, 5, 0},
         up,
         5},
        {"FreeAndNilPolyAndIndices",
         [](t_contour_zone& c) { c.FreeAndNilPolyAndIndices(); },
         {0, 0, 0},
         {0, 0, 0},
         0},
    };
    for (const Case& k : cases) {
        auto c = contour(shape(kSquare, 3));
        // Read every derived value of the small square first, so that each is cached.
        EXPECT_THAT(c->GetBarycentre_coins(), NearVec(t_vect3{2, 2, 0}, 1e-5)) << k.name;
        EXPECT_THAT(c->GetNormale_Moyenne(), NearVec(up, 1e-5)) << k.name;
        EXPECT_EQ(c->Getcoins_projete().GetCount(), 5) << k.name;
        (void)c->GetPlanRef_U();

        k.change(*c);
        const t_vect3 G = c->GetBarycentre_coins();
        EXPECT_THAT(G, NearVec(k.barycentre, 1e-4)) << k.name;
        EXPECT_THAT(c->GetNormale_Moyenne(), NearVec(k.normal, 1e-4)) << k.name;
        EXPECT_THAT(c->GetPlanRef_Normale(), NearVec(k.normal, 1e-4)) << k.name;
        EXPECT_NEAR(vect3_dot(c->GetPlanRef_U(), k.normal), 0.0f, 1e-5f) << k.name;
        EXPECT_THAT(c->Coord3D_PointProjete({0, 0}), NearVec(G, 1e-5)) << k.name;
        const t_polygone_2d& corners = c->Getcoins_projete();
        ASSERT_EQ(corners.GetCount(), k.projectedCorners) << k.name;
        if (k.projectedCorners > 0) {
            // The far corner, at 10 where the small square had it at 4, projects and lifts back.
            const t_vect3 far = c->Getcoins()->Items(2);
            EXPECT_THAT(c->Coord3D_PointProjete(corners.Items(2)), NearVec(far, 1e-4)) << k.name;
            EXPECT_NEAR(vect2_length(corners.Items(2)), vect3_distance(far, G), 1e-4f) << k.name;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Normal, barycentre, plane
// ---------------------------------------------------------------------------------------------

TEST(ContourZone, MeanNormal) {
    struct Case {
        const char* name;
        Shape s;
        t_vect3 expected;
    };
    std::vector<Case> cases;
    cases.push_back({"square", shape(kSquare, 4), {0, 0, 1}});
    cases.push_back({"tilted rectangle", shape(kRectangle, 4, tilted), tilted_normal()});
    cases.push_back({"tilted L", shape(kL, 3, tilted), tilted_normal()});
    {
        // Three corners on one line: only the outline, which rises towards y, tells the plane.
        Case c{"three corners", Shape{}, {0.0f, -std::sqrt(0.5f), std::sqrt(0.5f)}};
        for (const t_vect3& P : std::vector<t_vect3>{{0, 0, 0}, {5, 0, 0}, {10, 0, 0}})
            c.s.coins->ajouter(P);
        for (int32_t i : {0, 1, 2})
            c.s.indices->ajouter(i);
        for (const t_vect3& P :
             std::vector<t_vect3>{{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 3, 3}, {5, 3, 3}, {0, 3, 3}})
            c.s.polygone->ajouter(P);
        c.s.polygone->fermer();
        cases.push_back(std::move(c));
    }
    {
        // Corners on one line, closed: the outline, which rises towards y, tells the plane.
        Case c{"aligned corners", Shape{}, {0.0f, -std::sqrt(0.5f), std::sqrt(0.5f)}};
        for (const t_vect3& P : std::vector<t_vect3>{{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {0, 0, 0}})
            c.s.coins->ajouter(P);
        for (int32_t i : {0, 1, 2, 6})
            c.s.indices->ajouter(i);
        for (const t_vect3& P :
             std::vector<t_vect3>{{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 3, 3}, {5, 3, 3}, {0, 3, 3}})
            c.s.polygone->ajouter(P);
        c.s.polygone->fermer();
        cases.push_back(std::move(c));
    }
    {
        // Corners all on one spot (a zone being rebuilt): no corner edge counts, the outline.
        Case c{"coinciding corners", shape(kRectangle, 3, tilted), tilted_normal()};
        const t_vect3 spot = c.s.coins->Items(0);
        c.s.coins->vider();
        for (int i = 0; i < 5; ++i)
            c.s.coins->ajouter(spot);
        cases.push_back(std::move(c));
    }
    for (Case& c : cases) {
        auto zone = contour(std::move(c.s));
        EXPECT_THAT(zone->GetNormale_Moyenne(), NearVec(c.expected, 1e-4)) << c.name;
        EXPECT_EQ(zone->GetPlanRef_Normale(), zone->GetNormale_Moyenne()) << c.name;
    }
}

TEST(ContourZone, FlatZoneHasTheZAxisAsNormal) {
    auto zone = contour(shape(kRectangle, 4, tilted));
    EXPECT_THAT(zone->GetNormale_Moyenne(), NearVec(tilted_normal(), 1e-4));
    zone->Setis_contour_FlatZone(true);
    EXPECT_EQ(zone->GetNormale_Moyenne(), (t_vect3{0.0f, 0.0f, 1.0f}));
}

TEST(ContourZone, BarycentreWeighsTheCornerEdgesByLength) {
    // A right triangle: edges 4, sqrt(20) and 2 long with midpoints (2, 0), (2, 1) and (0, 1).
    const double h = std::sqrt(20.0);
    const t_vect3 expected{float((8.0 + 2.0 * h) / (6.0 + h)), float((h + 2.0) / (6.0 + h)), 0.0f};
    EXPECT_THAT(contour(shape({{0, 0, 0}, {4, 0, 0}, {0, 2, 0}}, 2))->GetBarycentre_coins(),
                NearVec(expected, 1e-5));
    // Corners all on one spot have no length: their mean.
    Shape s = shape({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, 1);
    EXPECT_THAT(contour(std::move(s))->GetBarycentre_coins(), NearVec(t_vect3{1.0f, 2.0f, 3.0f}, 1e-6));
}

TEST(ContourZone, PlaneWithoutSkeletonFollowsTheXAxis) {
    auto zone = contour(shape(kRectangle, 4, tilted));
    const t_vect3 N = zone->GetPlanRef_Normale();
    const t_vect3 U = zone->GetPlanRef_U();
    t_vect3 expectedU = vect3_sub(vect3_scale(N, N[0]), {1.0f, 0.0f, 0.0f}); // x minus its part along N
    vect3_normalize(expectedU);
    EXPECT_THAT(U, NearVec(expectedU, 1e-5));
    EXPECT_THAT(zone->GetPlanRef_V(), NearVec(vect3_cross(N, U), 1e-6));

    // A zone whose normal is the x axis takes the y axis.
    auto upright = contour(shape({{0, 0, 0}, {0, 4, 0}, {0, 4, 4}, {0, 0, 4}}, 3));
    EXPECT_THAT(vect3_cross(upright->GetPlanRef_Normale(), {1, 0, 0}), NearVec(t_vect3{0, 0, 0}, 1e-5));
    EXPECT_THAT(upright->GetPlanRef_U(), NearVec(t_vect3{0, 1, 0}, 1e-5));
}

TEST(ContourZone, ProjectionAndLifting) {
    auto zone = contour(shape(kL, 3, tilted));
    const t_vect3 G = zone->GetBarycentre_coins();
    EXPECT_THAT(zone->Projeter_Point3d_Sur_PlanRef(G), NearVec(t_vect2{0.0f, 0.0f}, 1e-5));
    EXPECT_THAT(zone->Coord3D_PointProjete({0.0f, 0.0f}), NearVec(G, 1e-6));

    // A point off the plane goes to its foot; plane coordinates measure along U and V.
    const t_vect3 onPlane =
        vect3_add(vect3_add_scaled(G, zone->GetPlanRef_U(), 1.5f), vect3_scale(zone->GetPlanRef_V(), -2.0f));
    const t_vect3 above = vect3_add_scaled(onPlane, zone->GetPlanRef_Normale(), 3.0f);
    EXPECT_THAT(zone->Projeter_Point3d_Sur_PlanRef(above), NearVec(t_vect2{1.5f, -2.0f}, 1e-5));
    EXPECT_THAT(zone->Coord3D_PointProjete({1.5f, -2.0f}), NearVec(onPlane, 1e-5));

    // The three projections come together, and again after an invalidation.
    const t_polygone_2d& outline = zone->Getpolygone_projete();
    EXPECT_EQ(outline.GetCount(), zone->Getpolygone()->GetCount());
    EXPECT_EQ(zone->Getcoins_projete().GetCount(), 7);
    EXPECT_EQ(zone->GetcoinsAvecRecou_projete().GetCount(), 7);
    // The L keeps its measures in the plane: foot 6 long from the first corner.
    EXPECT_NEAR(vect2_distance(zone->Getcoins_projete().Items(0), zone->Getcoins_projete().Items(1)), 6.0f,
                1e-4f);
    zone->invaliderContourZone();
    EXPECT_EQ(zone->Getcoins_projete().GetCount(), 7);
    auto projected = zone->Projeter_Poly3d_Sur_PlanRef(*zone->Getpolygone());
    EXPECT_EQ(projected->Elements(), zone->Getpolygone_projete().Elements());
}

// ---------------------------------------------------------------------------------------------
// Corners along the outline
// ---------------------------------------------------------------------------------------------

TEST(ContourZone, CornerBeforeAndAfterAPoint) {
    auto zone = contour(shape(kSquare, 3)); // corners at outline points 0, 3, 6, 9 and 12
    struct Case {
        int32_t point, before, after;
    };
    for (const Case& c : std::vector<Case>{
             {0, 0, 1}, {2, 0, 1}, {3, 1, 2}, {4, 1, 2}, {8, 2, 3}, {9, 3, 4}, {11, 3, 4}, {12, 3, 4}}) {
        int32_t before = -1, after = -1;
        zone->get_indiceCoinAvantEtApres(c.point, before, after);
        EXPECT_EQ(before, c.before) << c.point;
        EXPECT_EQ(after, c.after) << c.point;
    }
}

TEST(ContourZone, PositionAlongTheOutline) {
    // The L with 2 segments per edge: corners at points 0, 2, 4, 6, 8, 10 and 12.
    // From corner 2 (6, 2) to corner 4 (2, 5): 4 along the step, then 3 up.
    auto zone = contour(shape(kL, 2, tilted));
    float L = 0.0f, pos = 0.0f;
    const t_vect3 onUpright = tilted({2.0f, 3.0f, 0.0f}); // on segment 6, 1 above the step
    zone->get_PositionPointParRapportAuxCoinsDonnes(onUpright, 6, 2, 4, false, false, L, pos);
    EXPECT_NEAR(L, 7.0f, 1e-4f);
    EXPECT_NEAR(pos, 5.0f, 1e-4f);

    // Off the outline, the point counts by its foot on the segment.
    const t_vect3 beside = vect3_add(onUpright, vect3_sub(tilted({0, 0, 0}), tilted({0.5f, 0, 0.7f})));
    zone->get_PositionPointParRapportAuxCoinsDonnes(beside, 6, 2, 4, false, false, L, pos);
    EXPECT_NEAR(pos, 5.0f, 1e-4f);

    // Seam in the projection plane: a point off the plane lands on the segment at its ratio.
    const t_vect3 lifted = vect3_add_scaled(onUpright, zone->GetPlanRef_Normale(), 2.0f);
    zone->get_PositionPointParRapportAuxCoinsDonnes(lifted, 6, 2, 4, false, true, L, pos);
    EXPECT_NEAR(pos, 5.0f, 1e-4f);

    // Anchored on the extended contour: before the first corner along the first segment, or
    // after the last one along the last segment.
    const t_vect3 beforeStart = tilted({7.0f, 2.0f, 0.0f}); // 1 back from corner 2 along segment 4
    zone->get_PositionPointParRapportAuxCoinsDonnes(beforeStart, 4, 2, 4, true, false, L, pos);
    EXPECT_NEAR(pos, -1.0f, 1e-4f);
    const t_vect3 pastEnd = tilted({2.0f, 6.5f, 0.0f}); // 1.5 beyond corner 4 along segment 7
    zone->get_PositionPointParRapportAuxCoinsDonnes(pastEnd, 7, 2, 4, true, false, L, pos);
    EXPECT_NEAR(pos, 8.5f, 1e-4f);

    // From the last corner to the closing one; the first corner named instead is the same point.
    const t_vect3 onLuff = tilted({0.0f, 1.0f, 0.0f}); // on segment 11, 4 below corner 5
    for (int32_t after : {6, 0}) {
        zone->get_PositionPointParRapportAuxCoinsDonnes(onLuff, 11, 5, after, false, false, L, pos);
        EXPECT_NEAR(L, 5.0f, 1e-4f) << after;
        EXPECT_NEAR(pos, 4.0f, 1e-4f) << after;
    }
}

TEST(ContourZone, PositionWithCornerIndicesOutsideTheOutlineEnds) {
    Shape s = shape(kSquare, 3);
    s.indices->SET_valeur(2, 40); // a corner past the outline's 13 points
    auto zone = contour(std::move(s));
    float L = -1.0f, pos = -1.0f;
    zone->get_PositionPointParRapportAuxCoinsDonnes({4.0f, 1.0f, 0.0f}, 3, 1, 2, false, false, L, pos);
    EXPECT_TRUE(std::isfinite(L));
    EXPECT_TRUE(std::isfinite(pos));
    zone->get_PositionPointParRapportAuxCoinsDonnes({4.0f, 1.0f, 0.0f}, 3, 2, 3, true, false, L, pos);
    EXPECT_TRUE(std::isfinite(pos));
}

TEST(ContourZone, ExtensionsAtSharpCorners) {
    auto square = contour(shape(kSquare, 3));
    t_liste_polygone_2d rays;
    t_liste_indice indices;
    square->get_ExtensionsPolyContour(&rays, &indices);
    ASSERT_EQ(rays.GetCount(), 8);
    EXPECT_EQ(indices.Elements(), (std::vector<int32_t>{11, 0, 2, 3, 5, 6, 8, 9}));
    // At corner 1 (4, 0): the foot prolonged beyond it, and the side prolonged below it, each as
    // long as the square's side (the mean of its height and width).
    const t_polygone_2d& outline = square->Getpolygone_projete();
    const t_vect2 corner = outline.Items(3);
    const t_vect2 alongFoot = vect2_sub(outline.Items(0), corner);
    EXPECT_THAT(rays.get_element(2)->Items(0), NearVec(corner, 1e-5));
    EXPECT_THAT(rays.get_element(2)->Items(1), NearVec(vect2_add(corner, alongFoot), 1e-4));
    EXPECT_THAT(rays.get_element(3)->Items(1),
                NearVec(vect2_add(corner, vect2_sub(outline.Items(6), corner)), 1e-4));

    // A corner where the outline runs straight on gives none.
    auto straight = contour(shape({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, 2));
    t_liste_polygone_2d straightRays;
    straight->get_ExtensionsPolyContour(&straightRays, nullptr);
    EXPECT_EQ(straightRays.GetCount(), 8);
}

} // namespace
} // namespace tv
