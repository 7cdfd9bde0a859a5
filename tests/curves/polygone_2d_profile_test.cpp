#include "curves/polygone_2d.h"

#include "foundation/list_ops.h"
#include "support/float_matchers.h"
#include "support/polygons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <vector>

namespace tv {
namespace {

using test::poly;

using test::NearVec;

constexpr float kPiPolygone2dProfile = std::numbers::pi_v<float>;

struct Valeurs {
    float front = -9, draft = -9, camber = -9, back = -9, entry = -9, exit = -9, camber50 = -9, front2 = -9,
          back2 = -9;
};

Valeurs sortir(const t_polygone_2d& p, bool fixe, int32_t methode, float draft = -9) {
    Valeurs v;
    v.draft = draft;
    EXPECT_TRUE(p.SortirValeurPreciseComplet(v.front, v.draft, v.camber, v.back, v.entry, v.exit, v.camber50,
                                             v.front2, v.back2, fixe, methode));
    return v;
}

TEST(PolygonProfile, ValuesOfASimpleProfileAndItsMirror) {
    const float entree = std::atan(0.2f) * 57.29578f; // 11.31 degrees
    struct Case {
        const char* quoi;
        float y;
        int32_t methode;
    };
    for (const Case& c :
         {Case{"deepest vertex", 0.1f, 0}, Case{"from mid-chord", 0.1f, 1},
          Case{"mirror, deepest vertex", -0.1f, 0}, Case{"mirror, from mid-chord", -0.1f, 1}}) {
        const Valeurs v = sortir(poly({{0, 0}, {0.5f, c.y}, {1, 0}}), false, c.methode);
        EXPECT_NEAR(v.camber, c.y, 1e-6) << c.quoi;
        EXPECT_NEAR(v.draft, 0.5, 1e-6) << c.quoi;
        EXPECT_NEAR(v.front, 0.5, 1e-6) << c.quoi;
        EXPECT_NEAR(v.back, 0.5, 1e-6) << c.quoi;
        EXPECT_NEAR(v.camber50, c.y, 1e-6) << c.quoi;
        EXPECT_NEAR(v.front2, c.y / 6, 1e-6) << c.quoi;
        EXPECT_NEAR(v.back2, c.y / 6, 1e-6) << c.quoi;
        // Counted towards the camber side, so positive for both.
        EXPECT_NEAR(v.entry, entree, 1e-4) << c.quoi;
        EXPECT_NEAR(v.exit, entree, 1e-4) << c.quoi;
    }

    // The values scale with the chord and do not depend on where the profile lies.
    t_polygone_2d tourne = poly({{0, 0}, {0.5f, 0.1f}, {1, 0}});
    Rotate(tourne, {0, 0}, 1.0f);
    tourne.TranslateBy({3, -2});
    const Valeurs v = sortir(tourne, false, 0);
    EXPECT_NEAR(v.camber, 0.1, 1e-5);
    EXPECT_NEAR(v.draft, 0.5, 1e-5);
}

TEST(PolygonProfile, SearchMethodsAndFixedDraft) {
    // Two humps of opposite sides: the first method takes the deepest vertex anywhere, the
    // second stays on the side of the vertex nearest mid-chord.
    const t_polygone_2d p =
        poly({{0, 0}, {0.2f, -0.3f}, {0.4f, 0}, {0.5f, 0.05f}, {0.7f, 0.12f}, {0.9f, 0.02f}, {1, 0}});
    const Valeurs partout = sortir(p, false, 0);
    EXPECT_NEAR(partout.camber, -0.3, 1e-6);
    EXPECT_NEAR(partout.draft, 0.2, 1e-6);
    const Valeurs milieu = sortir(p, false, 1);
    EXPECT_NEAR(milieu.camber, 0.12, 1e-6);
    EXPECT_NEAR(milieu.draft, 0.7, 1e-6);

    // A fixed draft keeps the given position and reads the depth there.
    const Valeurs fixe = sortir(p, true, 0, 0.6f);
    EXPECT_FLOAT_EQ(fixe.draft, 0.6f);
    EXPECT_NEAR(fixe.camber, 0.085, 1e-6);

    // A flat profile has no camber: the shape factors are 0 and the angles use the sign +1.
    const Valeurs plat = sortir(poly({{0, 0}, {0.5f, 0}, {1, 0}}), false, 0);
    EXPECT_FLOAT_EQ(plat.camber, 0);
    EXPECT_FLOAT_EQ(plat.front, 0);
    EXPECT_FLOAT_EQ(plat.back, 0);
    EXPECT_FLOAT_EQ(plat.entry, 0);

    // First and last points together: every value is 0, whatever the draft given.
    const Valeurs nul = sortir(poly({{1, 1}, {2, 2}, {1, 1}}), true, 0, 0.4f);
    for (float x : {nul.front, nul.draft, nul.camber, nul.back, nul.entry, nul.exit, nul.camber50, nul.front2,
                    nul.back2})
        EXPECT_EQ(x, 0.0f);
    Valeurs court;
    EXPECT_TRUE(poly({{1, 1}, {2, 2}, {1, 1}})
                    .SortirValeurPrecise(court.front, court.draft, court.camber, court.back, court.entry,
                                         court.exit, court.camber50, 0));
    EXPECT_EQ(court.camber, 0.0f);
}

TEST(PolygonProfile, DeepestVertexAndSingleValuedness) {
    EXPECT_EQ(poly({{0, 0}, {0.3f, 0.1f}, {0.6f, -0.2f}, {1, 0}}).iPointCreuxMax(), 2);
    EXPECT_EQ(poly({{0, 0}, {0.5f, 0}, {1, 0}}).iPointCreuxMax(), 0);
    EXPECT_EQ(poly({{0, 0}, {1, 1}}).iPointCreuxMax(), 0);

    struct Case {
        const char* quoi;
        std::vector<t_vect2> points;
        bool bijectif, rapide;
    };
    const Case cases[] = {
        {"a plain profile", {{0, 0}, {0.2f, 0.1f}, {0.5f, 0.2f}, {0.8f, 0.1f}, {1, 0}}, true, true},
        {"folds back behind its first point", {{0, 0}, {-0.1f, 0.1f}, {0.5f, 0.2f}, {1, 0}}, false, false},
        {"past its last point",
         {{0, 0}, {0.2f, 0.1f}, {0.4f, 0.2f}, {0.6f, 0.2f}, {1.2f, 0.1f}, {0.9f, 0.1f}, {1, 0}},
         false,
         true},
        {"two points", {{0, 0}, {1, 0}}, true, true},
    };
    for (const Case& c : cases) {
        t_polygone_2d p;
        for (const t_vect2& P : c.points)
            p.Ajouter(P);
        EXPECT_EQ(p.estBijectif(), c.bijectif) << c.quoi;
        EXPECT_EQ(p.QuickTestPolyBijectif(), c.rapide) << c.quoi;
    }
}

TEST(PolygonShape, DiagonalDimensionsAndLongestSegment) {
    const t_polygone_2d rectangle = poly({{0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 0}});
    EXPECT_FLOAT_EQ(rectangle.LongueurDiagonaleApprox(), 5);
    EXPECT_FLOAT_EQ(rectangle.DistPointsMax(), 4);
    EXPECT_FLOAT_EQ(poly({{0, 0}, {1, 0}, {1, 2}}).LongueurDiagonaleApprox(), 2);
    EXPECT_FLOAT_EQ(poly({{0, 0}}).LongueurDiagonaleApprox(), 0);
    EXPECT_FLOAT_EQ(poly({{0, 0}}).DistPointsMax(), 0);

    // Across a long thin outline: along the diagonal from the first corner, and across it.
    float d1 = -1, d2 = -1;
    poly({{0, 0}, {10, 0}, {10, 1}, {0, 1}}).GetDimensionsMax(d1, d2);
    EXPECT_NEAR(d1, std::sqrt(101.0), 1e-5);
    EXPECT_NEAR(d2, 20 / std::sqrt(101.0), 1e-5);
    poly({{0, 0}, {3, 0}}).GetDimensionsMax(d1, d2);
    EXPECT_FLOAT_EQ(d1, 3);
    EXPECT_FLOAT_EQ(d2, 0);
    poly({{2, 2}, {2, 2}}).GetDimensionsMax(d1, d2);
    EXPECT_FLOAT_EQ(d1, 0);
    EXPECT_FLOAT_EQ(d2, 0);
}

TEST(PolygonShape, TotalRotationAndPrincipalDirection) {
    t_polygone_2d carre = poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
    EXPECT_NEAR(carre.GetAngleRotationTotal({0.5f, 0.5f}), 2 * kPiPolygone2dProfile, 1e-5);
    EXPECT_NEAR(carre.GetAngleRotationTotal({3, 0.5f}), 0, 1e-5);
    carre.inverser();
    EXPECT_NEAR(carre.GetAngleRotationTotal({0.5f, 0.5f}), -2 * kPiPolygone2dProfile, 1e-5);
    EXPECT_FLOAT_EQ(poly({{1, 1}}).GetAngleRotationTotal({0, 0}), 0);

    // A small square far out along 30 degrees is seen along that direction.
    const float a = kPiPolygone2dProfile / 6;
    const t_vect2 c{10 * std::cos(a), 10 * std::sin(a)};
    const t_polygone_2d loin = poly({{c[0] - 0.1f, c[1] - 0.1f},
                                     {c[0] + 0.1f, c[1] - 0.1f},
                                     {c[0] + 0.1f, c[1] + 0.1f},
                                     {c[0] - 0.1f, c[1] + 0.1f},
                                     {c[0] - 0.1f, c[1] - 0.1f}});
    EXPECT_THAT(loin.DirectionPrincipale({0, 0}), NearVec(t_vect2{std::cos(a), std::sin(a)}, 0.01));
    // Few points: towards the first point, or along the first segment.
    EXPECT_THAT(poly({{0, 2}, {5, 5}}).DirectionPrincipale({0, 0}), NearVec(t_vect2{0, 1}, 1e-6));
    EXPECT_THAT(poly({{0, 0}, {-1, 0}, {5, 5}}).DirectionPrincipale({3, 3}), NearVec(t_vect2{-1, 0}, 1e-6));
    EXPECT_THAT(t_polygone_2d().DirectionPrincipale({3, 3}), NearVec(t_vect2{1, 0}, 1e-6));
}

TEST(PolygonHull, GrahamScan) {
    // A square with an inner point; the hull starts at the top-left corner and runs
    // counter-clockwise.
    t_polygone_2d p = poly({{0, 0}, {1, 0}, {0.5f, 0.5f}, {1, 1}, {0, 1}});
    const auto enveloppe = p.enveloppeGraham();
    const std::vector<t_vect2> attendu{{0, 1}, {0, 0}, {1, 0}, {1, 1}, {0, 1}};
    ASSERT_EQ(enveloppe->GetCount(), 5);
    for (size_t i = 0; i < attendu.size(); ++i)
        EXPECT_EQ(enveloppe->get_element(int32_t(i)), attendu[i]) << i;
    EXPECT_TRUE(enveloppe->SensRotationIsTrigo());
    // The source now runs from the pivot by increasing angle about it.
    EXPECT_EQ(p.GetCount(), 5);
    EXPECT_EQ(p.get_element(0), (t_vect2{0, 1}));
    EXPECT_EQ(p.get_element(1), (t_vect2{0, 0}));
    EXPECT_EQ(p.get_element(4), (t_vect2{1, 1}));

    // A closed triangle whose closing point is the pivot: closed once, not twice.
    t_polygone_2d triangle = poly({{0, 1}, {0, 0}, {1, 0}, {0, 1}});
    const auto h = triangle.enveloppeGraham();
    const std::vector<t_vect2> attenduT{{0, 1}, {0, 0}, {1, 0}, {0, 1}};
    ASSERT_EQ(h->GetCount(), 4);
    for (size_t i = 0; i < attenduT.size(); ++i)
        EXPECT_EQ(h->get_element(int32_t(i)), attenduT[i]) << i;

    // Points on an edge away from the pivot are dropped.
    t_polygone_2d bord = poly({{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}});
    EXPECT_EQ(bord.enveloppeGraham()->GetCount(), 5);

    t_polygone_2d seul = poly({{1, 1}});
    EXPECT_EQ(seul.enveloppeGraham()->GetCount(), 0);
}

TEST(PolygonEnds, TangentsWithCurvatureContinuity) {
    t_vect2 debut{}, fin{};
    poly({{0, 0}, {1, 0}, {2, 0}}).CalculateExtremityTangentsWithCurvatureContinuity(debut, fin);
    EXPECT_THAT(debut, NearVec(t_vect2{1, 0}, 1e-6));
    EXPECT_THAT(fin, NearVec(t_vect2{-1, 0}, 1e-6));

    // On a circular arc each end tangent lies halfway between the chord to the neighbour and the
    // circle's tangent.
    const float pas = kPiPolygone2dProfile / 6;
    const t_polygone_2d arc = poly({{1, 0},
                                    {std::cos(pas), std::sin(pas)},
                                    {std::cos(2 * pas), std::sin(2 * pas)},
                                    {std::cos(3 * pas), std::sin(3 * pas)}});
    arc.CalculateExtremityTangentsWithCurvatureContinuity(debut, fin);
    const float aDebut = kPiPolygone2dProfile / 2 + pas / 4; // chord at 105 degrees, tangent at 90
    const float aFin = -pas / 4;                             // chord at -15 degrees, tangent at 0
    EXPECT_THAT(debut, NearVec(t_vect2{std::cos(aDebut), std::sin(aDebut)}, 1e-5));
    EXPECT_THAT(fin, NearVec(t_vect2{std::cos(aFin), std::sin(aFin)}, 1e-5));

    poly({{0, 0}, {0, 3}}).CalculateExtremityTangentsWithCurvatureContinuity(debut, fin);
    EXPECT_THAT(debut, NearVec(t_vect2{0, 1}, 1e-6));
    EXPECT_THAT(fin, NearVec(t_vect2{0, -1}, 1e-6));
    t_polygone_2d().CalculateExtremityTangentsWithCurvatureContinuity(debut, fin);
    EXPECT_EQ(debut, (t_vect2{1, 0}));
    EXPECT_EQ(fin, (t_vect2{0, -1}));

    // Turning straight back along a line: no circle, the plain direction stays and is finite.
    poly({{0, 0}, {1, 1}, {0.5f, 0.5f}}).CalculateExtremityTangentsWithCurvatureContinuity(debut, fin);
    EXPECT_THAT(debut, NearVec(t_vect2{std::sqrt(0.5f), std::sqrt(0.5f)}, 1e-6));
    EXPECT_TRUE(std::isfinite(fin[0]) && std::isfinite(fin[1]));
}

} // namespace
} // namespace tv
