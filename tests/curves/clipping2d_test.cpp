#include "curves/clipping2d.h"

#include "support/float_matchers.h"
#include "support/polygons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <thread>
#include <vector>

namespace tv {
namespace {

using test::poly;

// Closed counter-clockwise square with its lower left corner at (x, y).
t_polygone_2d carre(float x, float y, float cote) {
    return poly({{x, y}, {x + cote, y}, {x + cote, y + cote}, {x, y + cote}, {x, y}});
}

// The clipped outline is closed and holds the expected vertices in the same cyclic order,
// starting wherever the clipping library starts it.
::testing::AssertionResult MemeContourCyclique(const t_polygone_2d& p, const std::vector<t_vect2>& attendus) {
    const int32_t n = p.GetCount();
    if (n != int32_t(attendus.size()) + 1)
        return ::testing::AssertionFailure() << n << " points for " << attendus.size() << " vertices";
    if (p.premier() != p.dernier())
        return ::testing::AssertionFailure() << "not closed";
    const auto proche = [](t_vect2 a, t_vect2 b) {
        return std::fabs(a[0] - b[0]) <= 1e-5f && std::fabs(a[1] - b[1]) <= 1e-5f;
    };
    const size_t m = attendus.size();
    for (size_t depart = 0; depart < m; ++depart) {
        bool ok = true;
        for (size_t k = 0; k < m && ok; ++k)
            ok = proche(p.get_element(int32_t(k)), attendus[(depart + k) % m]);
        if (ok)
            return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "vertices differ";
}

TEST(FrameArithmetic, UnionInflateDiagonalAndContainment) {
    t_cadre a{0, 0, 3, 1, 1, 3};
    CadreUnion(a, t_cadre{-1, 0.5f, 2, 4, 3.5f, 3});
    EXPECT_FLOAT_EQ(a.minX, -1);
    EXPECT_FLOAT_EQ(a.minY, 0);
    EXPECT_FLOAT_EQ(a.MaxX, 3);
    EXPECT_FLOAT_EQ(a.MaxY, 4);
    EXPECT_FLOAT_EQ(a.largeur, 4);
    EXPECT_FLOAT_EQ(a.hauteur, 4);

    CadreInflate(a, 0.5f);
    EXPECT_FLOAT_EQ(a.minX, -1.5f);
    EXPECT_FLOAT_EQ(a.MaxY, 4.5f);
    EXPECT_FLOAT_EQ(a.largeur, 5);
    EXPECT_FLOAT_EQ(a.hauteur, 5);

    EXPECT_FLOAT_EQ(CadreDiagonal(t_cadre{0, 0, 3, 4, 4, 3}), 5);

    const t_cadre c{0, 0, 2, 1, 1, 2};
    struct Case {
        t_vect2 P;
        bool dedans;
    };
    for (const Case& k : {Case{{1, 0.5f}, true}, Case{{0, 0}, true}, Case{{2, 1}, true},
                          Case{{2, 0.5f}, true}, Case{{2.001f, 0.5f}, false}, Case{{1, -0.001f}, false}})
        EXPECT_EQ(CadreContainsPoint(c, k.P), k.dedans) << k.P[0] << ", " << k.P[1];
}

TEST(PolygonClipping, IntersectionOfSquares) {
    t_polygone_2d resultat = poly({{7, 7}});

    PolygonsIntersection2d(carre(0, 0, 1), carre(0.5f, 0.5f, 1), resultat);
    EXPECT_TRUE(MemeContourCyclique(resultat, {{0.5f, 0.5f}, {1, 0.5f}, {1, 1}, {0.5f, 1}})) << "overlapping";

    PolygonsIntersection2d(carre(0, 0, 4), carre(1, 1, 1), resultat);
    EXPECT_TRUE(MemeContourCyclique(resultat, {{1, 1}, {2, 1}, {2, 2}, {1, 2}})) << "nested";

    PolygonsIntersection2d(carre(0, 0, 1), carre(3, 0, 1), resultat);
    EXPECT_EQ(resultat.GetCount(), 0) << "disjoint";

    // Even-odd: a square given twice over, one inside the other, leaves the ring; only the outer
    // outline of the result comes back.
    t_polygone_2d anneau = carre(0, 0, 4);
    const t_polygone_2d trou = carre(1, 1, 2);
    for (const t_vect2& P : trou.Elements())
        anneau.Ajouter(P);
    anneau.Ajouter({0, 0});
    PolygonsIntersection2d(anneau, carre(-1, -1, 6), resultat);
    EXPECT_TRUE(MemeContourCyclique(resultat, {{0, 0}, {4, 0}, {4, 4}, {0, 4}})) << "ring";
}

TEST(PolygonClipping, UnionReturnsOneOutline) {
    t_polygone_2d resultat;
    PolygonsUnion2d(carre(0, 0, 1), carre(0.5f, 0.5f, 1), resultat);
    EXPECT_TRUE(MemeContourCyclique(
        resultat, {{0, 0}, {1, 0}, {1, 0.5f}, {1.5f, 0.5f}, {1.5f, 1.5f}, {0.5f, 1.5f}, {0.5f, 1}, {0, 1}}));

    // Disjoint squares: only the first outer outline of the result, one of the two.
    PolygonsUnion2d(carre(0, 0, 1), carre(3, 0, 1), resultat);
    EXPECT_TRUE(MemeContourCyclique(resultat, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}) ||
                MemeContourCyclique(resultat, {{3, 0}, {4, 0}, {4, 1}, {3, 1}}));

    // The fill rules tell apart a square wound twice: filled under non-zero, empty under
    // even-odd.
    const t_polygone_2d un_tour = carre(0, 0, 1);
    t_polygone_2d double_tour = carre(0, 0, 1);
    for (const t_vect2& P : un_tour.Elements())
        double_tour.Ajouter(P);
    PolygonsUnion2d(double_tour, carre(0.5f, 0.5f, 1), resultat);
    EXPECT_TRUE(MemeContourCyclique(
        resultat, {{0, 0}, {1, 0}, {1, 0.5f}, {1.5f, 0.5f}, {1.5f, 1.5f}, {0.5f, 1.5f}, {0.5f, 1}, {0, 1}}))
        << "non-zero";
    PolygonsIntersection2d(double_tour, carre(0, 0, 1), resultat);
    EXPECT_EQ(resultat.GetCount(), 0) << "even-odd";

    // Non-zero: a clockwise square still fills.
    t_polygone_2d horaire = carre(0, 0, 1);
    horaire.inverser();
    PolygonsUnion2d(horaire, carre(0, 0, 1), resultat);
    EXPECT_TRUE(MemeContourCyclique(resultat, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
}

TEST(PolygonClipping, ScaleFollowsTheLargerFrame) {
    // Small and large drawings keep the same relative precision.
    t_polygone_2d resultat;
    for (float echelle : {1e-3f, 1.0f, 1e3f, 3e6f}) {
        t_polygone_2d a = carre(0, 0, echelle);
        t_polygone_2d b = carre(0.5f * echelle, 0.5f * echelle, echelle);
        PolygonsIntersection2d(a, b, resultat);
        ASSERT_EQ(resultat.GetCount(), 5) << echelle;
        EXPECT_NEAR(resultat.Getsurface(), 0.25 * echelle * echelle, 1e-4 * echelle * echelle) << echelle;
    }
}

TEST(PolygonClipping, DegenerateInput) {
    t_polygone_2d resultat = poly({{7, 7}});
    // Both frames reduced to a point: no scale, an empty result.
    PolygonsIntersection2d(poly({{1, 1}}), poly({{1, 1}, {1, 1}}), resultat);
    EXPECT_EQ(resultat.GetCount(), 0);
    PolygonsUnion2d(t_polygone_2d(), t_polygone_2d(), resultat);
    EXPECT_EQ(resultat.GetCount(), 0);

    // A flat polygon clips as nothing.
    PolygonsIntersection2d(poly({{0, 0}, {1, 1}, {0, 0}}), carre(0, 0, 1), resultat);
    EXPECT_EQ(resultat.GetCount(), 0);

    // The result may be one of the inputs.
    t_polygone_2d a = carre(0, 0, 1);
    PolygonsIntersection2d(a, carre(0.5f, 0.5f, 1), a);
    EXPECT_TRUE(MemeContourCyclique(a, {{0.5f, 0.5f}, {1, 0.5f}, {1, 1}, {0.5f, 1}}));

    // A coordinate that fits no grid is refused rather than clipped wrongly.
    t_polygone_2d infini = carre(0, 0, 1);
    infini.set_element(2, {std::numeric_limits<float>::infinity(), 1});
    EXPECT_THROW(PolygonsIntersection2d(infini, carre(0, 0, 1), resultat), Exception);
}

// Each thread keeps its clipping state from one call to the next: a refused call leaves nothing
// behind, and the same clipping gives the same points in the same order, on any thread.
TEST(PolygonClipping, SameOutlineAfterARefusalAndOnAnotherThread) {
    const t_polygone_2d a = carre(0, 0, 1), b = carre(0.5f, 0.5f, 1);
    t_polygone_2d premier, apres, ailleurs;
    PolygonsIntersection2d(a, b, premier);
    ASSERT_EQ(premier.GetCount(), 5);

    t_polygone_2d infini = carre(0, 0, 1);
    infini.set_element(1, {std::numeric_limits<float>::infinity(), 0});
    EXPECT_THROW(PolygonsIntersection2d(a, infini, apres), Exception);
    PolygonsUnion2d(carre(3, 3, 2), carre(4, 4, 2), apres);
    PolygonsIntersection2d(a, b, apres);
    std::thread([&] { PolygonsIntersection2d(a, b, ailleurs); }).join();
    for (const t_polygone_2d* p : {&apres, &ailleurs}) {
        ASSERT_EQ(p->GetCount(), premier.GetCount());
        for (int32_t k = 0; k < premier.GetCount(); ++k)
            EXPECT_EQ(p->get_element(k), premier.get_element(k)) << k;
    }
}

} // namespace
} // namespace tv
