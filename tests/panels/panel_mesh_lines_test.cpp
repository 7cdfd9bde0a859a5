/*
 * Checks how straight mesh lines, the generatrices, are laid across a flat panel, and the plane a
 * seam-following mesh is projected to. A laying call fills a GeneratrixCrossings record with, for
 * each line, the two contour segments it cuts and the fraction along each; the tests turn these
 * back into points and compare them with positions worked out by hand. The free functions are
 * driven directly with a station count, while the zone's own LayGeneratrices picks the method and
 * the count from the zone's settings. The fixture supplies a square zone whose straight guide can
 * be replaced within a test.
 */
#include "panels/panel_mesh_lines.h"

#include "zones/zone_fixtures.h"

#include "curves/courbe.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "foundation/vect_math.h"
#include "seams/couture.h"
#include "support/recording_notifier.h"
#include "zones/arbre_zones.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

namespace tv {
namespace {

// The first point is repeated at the end, so a polygon of n corners holds n + 1 points and its
// last side is an ordinary segment. The list must not be empty, since front() is read without a
// check.
t_polygone_2d closed(const std::vector<t_vect2>& p_points) {
    t_polygone_2d poly;
    for (const t_vect2& p : p_points)
        poly.Ajouter(p);
    poly.Ajouter(p_points.front());
    return poly;
}

// With x0 < x1 and y0 < y1 the corners run counter-clockwise from the lower left, so side 0 to 1
// is the bottom and side 2 to 3 the top. The seam indices used in the tests below depend on this
// order.
t_polygone_2d rectangle(float x0, float y0, float x1, float y1) {
    return closed({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

// The two crossings of record i, rebuilt from its segments and fractions.
std::array<t_vect2, 2> crossings_of(const t_polygone_2d& p_contour, const GeneratrixCrossings& r, int32_t i) {
    // Linear interpolation from point a to point b: f = 0 gives a and f = 1 gives b. On the bottom
    // of a rectangle from x = -3 to 3, f = 0.25 gives x = -1.5.
    const auto at = [&](int32_t a, int32_t b, float f) {
        const t_vect2 A = p_contour.Items(a);
        const t_vect2 B = p_contour.Items(b);
        return t_vect2{A[0] + f * (B[0] - A[0]), A[1] + f * (B[1] - A[1])};
    };
    return {at(r.a1.Items(i), r.b1.Items(i), r.f1.Items(i)), at(r.a2.Items(i), r.b2.Items(i), r.f2.Items(i))};
}

// The sign of the factor plays no part: -0.3 gives 12 just as 0.3 does. Infinity ends at the upper
// bound, while NaN, which has no order against a bound, gives the minimum of 10.
TEST(PanelMeshLines, StationCountIsEvenAndAtLeastTen) {
    const struct {
        float factor;
        int32_t count;
    } cases[] = {{0.1f, 10},
                 {0.275f, 12},
                 {0.3f, 12},
                 {0.3125f, 12},
                 {0.5625f, 22},
                 {0.4375f, 18},
                 {-0.3f, 12},
                 // Bounded at the count of the largest factor a zone record holds, whatever the
                 // factor set: -107481088 once made 4,276,224 stations.
                 {kMaxMeshPrecisionFactor, kMaxMeshStations},
                 {-107481088.0f, kMaxMeshStations},
                 {std::numeric_limits<float>::infinity(), kMaxMeshStations},
                 {std::numeric_limits<float>::quiet_NaN(), 10}};
    for (const auto& c : cases)
        EXPECT_EQ(MeshStationCount(c.factor), c.count) << c.factor;
}

// When two chords cross within their lengths, the rebuilt one joins one of its own ends to one end
// of the neighbour, and the flag picks the side. In "before, start on the left" the crossing is at
// (1, 1); the start (0, 0) is kept and the chord now ends at (1, 2), the neighbour's upper end.
// With the flag false the end (2, 2) is kept and the chord starts from (1, 0). A crossing outside
// the chords changes nothing.
TEST(PanelMeshLines, ChordsCrossingTheirNeighbourAreRebuiltOnOneEndOfEach) {
    const struct {
        const char* name;
        t_vect2 P1, d, Q1, e;
        bool avant;
        bool changed;
        t_vect2 newP1, newD;
    } cases[] = {
        {"parallel", {0, 0}, {0, 2}, {1, 0}, {0, 2}, true, false, {0, 0}, {0, 2}},
        {"meets the neighbour's line beyond its end",
         {0, 0},
         {1, 1},
         {3, -1},
         {0, 2},
         true,
         false,
         {0, 0},
         {1, 1}},
        // The new chord from (0, 0) to (2, 2) crosses the neighbour x = 1, which runs up from
        // (1, 0) (the chord's start on its left) or down from (1, 2) (on its right).
        {"before, start on the left", {0, 0}, {2, 2}, {1, 0}, {0, 2}, true, true, {0, 0}, {1, 2}},
        {"before, start on the right", {0, 0}, {2, 2}, {1, 2}, {0, -2}, true, true, {1, 2}, {1, 0}},
        {"after, start on the left", {0, 0}, {2, 2}, {1, 0}, {0, 2}, false, true, {1, 0}, {1, 2}},
        {"after, start on the right", {0, 0}, {2, 2}, {1, 2}, {0, -2}, false, true, {0, 0}, {1, 0}},
    };
    for (const auto& c : cases) {
        // The chord is passed by reference and rewritten in place as a start and a displacement,
        // not as two end points, so each case works on copies of its constant data.
        t_vect2 P1 = c.P1;
        t_vect2 d = c.d;
        EXPECT_EQ(SeparateGeneratrixChords(P1, d, c.Q1, c.e, c.avant), c.changed) << c.name;
        EXPECT_FLOAT_EQ(P1[0], c.newP1[0]) << c.name;
        EXPECT_FLOAT_EQ(P1[1], c.newP1[1]) << c.name;
        EXPECT_FLOAT_EQ(d[0], c.newD[0]) << c.name;
        EXPECT_FLOAT_EQ(d[1], c.newD[1]) << c.name;
    }
}

// The 4 x 4 square zone (plane coordinates -2..2) with its straight guide along x through the
// plane's origin, and a panel contour given in plane coordinates.
class GuidedZone : public testing::Test {
protected:
    // A fatal failure here keeps the test body from running, which matters because guide()
    // dereferences both pointers without a check.
    void SetUp() override {
        zone = test::square_zone(nullptr);
        zone->creerCoutureMailleurDroite(0.0f);
        ASSERT_NE(zone->Getcouture_mailleur(), nullptr);
        ASSERT_NE(zone->Getcouture_mailleur()->Getcourbe(), nullptr);
        zone->Setfacteur_precision_maillage(0.1f); // 10 stations
    }
    // The guide is looked up at each call, so a test that has created a new one gets that one. A
    // reference kept from before such a change must not be used.
    const t_courbe& guide() const { return *zone->Getcouture_mailleur()->Getcourbe(); }

    std::unique_ptr<t_arbre_zones> zone;
};

TEST_F(GuidedZone, OrthogonalGeneratricesStandSquareToTheGuideAndExtendBeyondItsEnds) {
    // Wider than the guide, which runs from x = -2 to 2: stations every 0.4, then two extension
    // lines at each end before a line misses the panel at |x| = 3.2.
    const t_polygone_2d panel = rectangle(-3.0f, -1.0f, 3.0f, 1.0f);
    GeneratrixCrossings r;
    LayOrthogonalGeneratrices(panel, guide(), 10, 0.0f, r);
    // Ten intervals over the guide's length of 4 make eleven stations; with two extension lines at
    // each end that is 15, running from x = -2.8 to 2.8 in steps of 0.4.
    ASSERT_EQ(r.GetCount(), 15);
    for (int32_t i = 0; i < r.GetCount(); ++i) {
        const auto x = crossings_of(panel, r, i);
        EXPECT_NEAR(x[0][0], -2.8f + 0.4f * float(i), 1e-4f) << i;
        EXPECT_NEAR(x[1][0], x[0][0], 1e-4f) << i;
    }

    // Turned by the offset angle, the extension lines only; being slanted they reach further.
    r.vider();
    LayOrthogonalGeneratrices(panel, guide(), 10, 0.2f, r);
    int32_t stations = 0;
    for (int32_t i = 0; i < r.GetCount(); ++i) {
        const auto x = crossings_of(panel, r, i);
        // The angle is measured from the y axis, the normal to the guide. Absolute values make it
        // independent of which way a line leans and of which crossing is recorded first.
        const float angle = std::atan2(std::fabs(x[1][0] - x[0][0]), std::fabs(x[1][1] - x[0][1]));
        // A line counts as a station only when both its crossings lie within the guide's span. A
        // slanted extension line can have one end inside it: through (2.4, 0) at 0.2 rad it meets
        // y = -1 or 1 at about x = 2.197 and 2.603.
        if (std::fabs(x[0][0]) <= 2.0f + 1e-4f && std::fabs(x[1][0]) <= 2.0f + 1e-4f) {
            EXPECT_NEAR(angle, 0.0f, 1e-4f) << i;
            ++stations;
        } else {
            EXPECT_NEAR(angle, 0.2f, 1e-3f) << i;
        }
    }
    EXPECT_EQ(stations, 11);
    // A line through (3.2, 0) leaning by 0.2 rad is off by about 0.203 at y = -1 and 1, so one end
    // falls near x = 2.997, just inside the panel. That is how slanting gains lines which the
    // upright case loses.
    EXPECT_GT(r.GetCount(), 15);
}

TEST_F(GuidedZone, GeneratricesOfTheLargestStationCountComeInOrderAcrossThePanel) {
    const t_polygone_2d panel = rectangle(-3.0f, -1.0f, 3.0f, 1.0f);
    GeneratrixCrossings r;
    LayOrthogonalGeneratrices(panel, guide(), kMaxMeshStations, 0.0f, r);
    ASSERT_GT(r.GetCount(), kMaxMeshStations);
    // The starting value lies left of the panel's edge at x = -3, so the first line passes too.
    // The strict comparison rejects two lines at the same place as well as a step back.
    float avant = -4.0f;
    for (int32_t i = 0; i < r.GetCount(); ++i) {
        const float x = crossings_of(panel, r, i)[0][0];
        ASSERT_GT(x, avant) << i;
        avant = x;
    }
}

// The guide spans x = -2 to 2 and the panel starts at 10.1, so no station can cut it. The panel's
// width of 2 is divided in three instead, putting lines at about 10.767 and 11.433. They are
// sorted before the comparison, so their order is left open.
TEST_F(GuidedZone, AGuideMissingThePanelGivesTwoGeneratricesAtItsThirds) {
    const t_polygone_2d panel = rectangle(10.1f, -1.0f, 12.1f, 1.0f);
    GeneratrixCrossings r;
    LayOrthogonalGeneratrices(panel, guide(), 10, 0.0f, r);
    ASSERT_EQ(r.GetCount(), 2);
    std::vector<float> xs;
    for (int32_t i = 0; i < 2; ++i) {
        const auto x = crossings_of(panel, r, i);
        EXPECT_NEAR(x[0][0], x[1][0], 1e-4f);
        xs.push_back(x[0][0]);
    }
    std::sort(xs.begin(), xs.end());
    EXPECT_NEAR(xs[0], 10.1f + 2.0f / 3.0f, 1e-4f);
    EXPECT_NEAR(xs[1], 10.1f + 4.0f / 3.0f, 1e-4f);
}

TEST_F(GuidedZone, ParallelGeneratricesFollowTheGuideAcrossThePanel) {
    zone->creerCoutureMailleurDroite(std::numbers::pi_v<float> / 6.0f);
    zone->SetMethodeMailleur(t_methode_maillage::MAILLAGE_PARALLELE);
    const t_polygone_2d panel = rectangle(-1.0f, -1.0f, 1.0f, 1.0f);
    GeneratrixCrossings r;
    // This goes through the zone, so the method set above and the fixture's factor of 0.1 decide
    // the laying. That factor stands for 10 stations, the upper limit checked below.
    zone->LayGeneratrices(panel, panel, t_liste_entiers(), r);
    ASSERT_GT(r.GetCount(), 0);
    EXPECT_LE(r.GetCount(), 10);
    for (int32_t i = 0; i < r.GetCount(); ++i) {
        const auto x = crossings_of(panel, r, i);
        const float angle = std::atan2(x[1][1] - x[0][1], x[1][0] - x[0][0]);
        // The sine of twice the difference repeats every half turn, so it does not matter which of
        // the two crossings is recorded first.
        EXPECT_NEAR(std::sin(2.0f * (angle - std::numbers::pi_v<float> / 6.0f)), 0.0f, 1e-3f) << i;
    }
}

TEST(PanelMeshLines, AutoGeneratricesStandSquareToTheSeamsOrToTheCorners) {
    // A long panel: corners along x; seams on its bottom (0 -> 1) and top (2 -> 3) edges.
    const t_polygone_2d panel = rectangle(0.0f, 0.0f, 6.0f, 1.0f);
    // Seams are given as pairs of contour indices, start then end: (0, 1) and (2, 3). Both run
    // along x, so the expected direction is along y, with either sign accepted.
    t_liste_entiers seams;
    for (int32_t s : {0, 1, 2, 3})
        seams.ajouter(s);
    const t_vect2 D = AutoMeshDirection(panel, panel, seams);
    EXPECT_NEAR(D[0], 0.0f, 1e-6f);
    EXPECT_NEAR(std::fabs(D[1]), 1.0f, 1e-6f);

    // A seam from point 1 to point 1 has no length and so no direction. The result then comes from
    // the corners in the second argument, again square to their long axis.
    t_liste_entiers coincident;
    coincident.ajouter(1);
    coincident.ajouter(1);
    // Corners of a long diamond: their principal direction is x.
    const t_polygone_2d coins = closed({{0, 0.5f}, {3, 0}, {6, 0.5f}, {3, 1}});
    const t_vect2 corners = AutoMeshDirection(panel, coins, coincident);
    EXPECT_NEAR(corners[0], 0.0f, 1e-4f);

    GeneratrixCrossings r;
    LayParallelFamily(panel, panel.GetBaryCentre(), D, 10, r);
    // Ten lines leave eleven equal gaps over the length of 6, so none lies on an end: the first is
    // at 6/11, about 0.545, and the last at 60/11, about 5.455.
    ASSERT_EQ(r.GetCount(), 10);
    // Through points evenly spaced from one end corner to the other.
    std::vector<float> xs;
    for (int32_t i = 0; i < 10; ++i)
        xs.push_back(crossings_of(panel, r, i)[0][0]);
    std::sort(xs.begin(), xs.end());
    for (int32_t i = 0; i < 10; ++i)
        EXPECT_NEAR(xs[static_cast<size_t>(i)], 6.0f * float(i + 1) / 11.0f, 1e-4f);
}

TEST(PanelMeshLines, AZoneWithoutGuideMeshesSquareToItsSeamsAndSaysSo) {
    test::RecordingNotifier notifier;
    auto zone = test::square_zone(nullptr);
    zone->Setcouture_mailleur(nullptr);
    zone->SetMethodeMailleur(t_methode_maillage::MAILLAGE_ORTHOGONAL);
    zone->Setfacteur_precision_maillage(0.1f);
    const t_polygone_2d panel = rectangle(0.0f, 0.0f, 6.0f, 1.0f);
    t_liste_entiers seams;
    seams.ajouter(0);
    seams.ajouter(1);
    GeneratrixCrossings r;
    zone->LayGeneratrices(panel, panel, seams, r);
    // The expected lines are laid by hand from the barycentre and the automatic direction, with
    // the 10 stations that factor 0.1 gives. Equal fractions show that the zone falls back to this
    // same construction when it has no guide.
    GeneratrixCrossings autoRecords;
    LayParallelFamily(panel, panel.GetBaryCentre(), AutoMeshDirection(panel, panel, seams), 10, autoRecords);
    ASSERT_EQ(r.GetCount(), autoRecords.GetCount());
    for (int32_t i = 0; i < r.GetCount(); ++i)
        EXPECT_FLOAT_EQ(r.f1.Items(i), autoRecords.f1.Items(i));
    EXPECT_EQ(notifier.logs.size(), 1u);

    // The seam-following methods lay none.
    zone->SetMethodeMailleur(t_methode_maillage::MAILLAGE_COUTURE);
    // The record list comes in with the lines of the first laying, so the zero count also shows
    // that the call empties it.
    zone->LayGeneratrices(panel, panel, seams, r);
    EXPECT_EQ(r.GetCount(), 0);
}

TEST(PanelMeshLines, TheMeanPlaneOfASeamFollowingMeshFitsTheContour) {
    auto zone = test::square_zone(nullptr);
    // A rectangle tilted about x, its long side along x.
    t_polygone_3d contour;
    for (const t_vect3 p :
         {t_vect3{0, 0, 0}, t_vect3{4, 0, 0}, t_vect3{4, 1, 1}, t_vect3{0, 1, 1}, t_vect3{0, 0, 0}})
        contour.ajouter(p);
    MeshPlane plan;
    // For the orthogonal method the call leaves the plane undefined; only the seam-following
    // method below fills it in.
    zone->ComputeMeanZonePlane(t_methode_maillage::MAILLAGE_ORTHOGONAL, contour, plan);
    EXPECT_FALSE(plan.defini);
    zone->ComputeMeanZonePlane(t_methode_maillage::MAILLAGE_COUTURE_PLUS, contour, plan);
    ASSERT_TRUE(plan.defini);
    // The origin is the centre of the rectangle. A plain mean of the five listed points would
    // count the closing corner twice and give x = 1.6 instead of 2.
    EXPECT_NEAR(plan.O[0], 2.0f, 1e-5f);
    EXPECT_NEAR(plan.O[1], 0.5f, 1e-5f);
    EXPECT_NEAR(plan.O[2], 0.5f, 1e-5f);
    const float s = std::sqrt(0.5f);
    // The sides (4, 0, 0) and (0, 1, 1) have the cross product (0, -4, 4), which normalises to (0,
    // -s, s). The absolute value accepts a normal pointing either way.
    EXPECT_NEAR(std::fabs(vect3_dot(plan.N, t_vect3{0, -s, s})), 1.0f, 1e-5f);
    // Distances kept in the plane.
    const t_vect2 a = zone->ProjectToMeshPlane(plan, contour.Items(0));
    const t_vect2 c = zone->ProjectToMeshPlane(plan, contour.Items(2));
    // The diagonal from (0, 0, 0) to (4, 1, 1) has length sqrt(16 + 1 + 1). Dropping a coordinate
    // instead of projecting into the plane would shorten it to sqrt(17).
    EXPECT_NEAR(std::hypot(a[0] - c[0], a[1] - c[1]), std::sqrt(18.0f), 1e-4f);
    const std::unique_ptr<t_polygone_2d> flat = zone->ProjectToMeshPlane(plan, contour);
    // Projecting the whole contour keeps its closing point, and index 2 must agree with the same
    // point projected alone.
    ASSERT_EQ(flat->GetCount(), 5);
    EXPECT_NEAR(flat->Items(2)[0], c[0], 1e-5f);
    EXPECT_NEAR(flat->Items(2)[1], c[1], 1e-5f);
}

} // namespace
} // namespace tv
