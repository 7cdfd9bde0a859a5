/*
 * Checks how tapes are laid on a flat zone: density tapes running between two support curves, the
 * cuts that carry their densities, and rosette rays around a centre. The two zone structs set up a
 * zone with one script, extract its support curves with RecupereCourbesSupport_StringSail and hand
 * them to lay_density_tape_paths or lay_rosette_tape_paths. The resulting points are plane
 * coordinates, so the tests map them back to space before comparing positions. Script fields have
 * to be set before paths() is called, since the laying takes place inside it. The last test goes
 * through PoserTapes_StringSail instead and looks at the tapes stored in the zone.
 */
#include "script_operations/tape_paths.h"

#include "string_sail_fixtures.h"

#include "curves/courbe_polyline3d.h"
#include "curves/listes_polygones.h"
#include "curves/polygone_2d.h"
#include "foundation/listes.h"
#include "foundation/vect_math.h"
#include "layout_scripts/tapes.h"
#include "script_operations/string_sail_support.h"
#include "script_operations/tape_layout.h"
#include "seams/script_string_sail.h"
#include "zones/arbre_zones.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <set>
#include <vector>

namespace tv {
namespace {

constexpr float kTapePathsPi = std::numbers::pi_v<float>;
// Pi / 180, the tolerance unit for the rosette angle lists.
constexpr float kTapePathsOneDegree = 0.017453292f;

// Entry i of p_lists holds the densities along the cut at p_positions[i], where 0 is the start of
// the supports and 1 their end, so both arguments need the same length.
void set_tape_densities(t_ScriptStringSail& pv_script, const std::vector<float>& p_positions,
                        const std::vector<std::vector<float>>& p_lists) {
    // Emptied first because DensityBandZone already fills both lists; without this a test's cuts
    // would be appended to the default ones.
    pv_script.f_tapeDensitiesPos.vider();
    for (float p : p_positions)
        pv_script.f_tapeDensitiesPos.Ajouter(p);
    pv_script.f_tapeDensities.vider();
    for (const auto& list : p_lists) {
        // The outer list takes over a separately allocated list per cut, hence the move.
        auto values = std::make_unique<t_liste_reels>();
        for (float v : list)
            values->Ajouter(v);
        pv_script.f_tapeDensities.ajouter(std::move(values));
    }
}

// The rectangle zone x in [-4, 0], y in [0, 10] with a density script between its shape curves
// x = -3.5 and x = -0.5 (or between its outline sides x = -4 and x = 0), band 3 (4) wide.
struct DensityBandZone {
    // The defaults give positions that are easy to predict: density 1 spaces tapes by the width,
    // 0.1, and half the overlap, 0.01, is the amount by which loose ends are prolonged. The
    // density lists describe two cuts, one at each end of the supports.
    explicit DensityBandZone(bool p_outline = false) : script(z.add_script(20, p_outline)) {
        script.f_tapeScriptMode = 1;
        script.f_tapeWidth = 0.1f;
        script.f_tapeOverlap = 0.02f;
        script.f_tapeConnexionThreshold = 0.05f;
        script.f_IncludePathAtBeginningOfGroup = true;
        script.f_IncludePathAtEndOfGroup = true;
        set_tape_densities(script, {0, 1}, {{1, 1}, {1, 1}});
    }
    // Returns void and fills its argument because the ASSERT macros can only be used in functions
    // without a return value.
    void supports(t_ListeCourbes& pv_supports) {
        t_liste_Boolean onOutline;
        t_liste_vect2 middles;
        ASSERT_TRUE(
            RecupereCourbesSupport_StringSail(z.zone(), script, pv_supports, onOutline, middles, nullptr));
        ASSERT_GE(pv_supports.GetCount(), 2);
    }
    // The first and the last curve found serve as the two supports, so the band lies between the
    // outermost curves.
    std::vector<TapeLayoutPath> paths() {
        t_ListeCourbes curves;
        supports(curves);
        std::vector<TapeLayoutPath> result;
        lay_density_tape_paths(z.zone(), script, curves.get_Courbe(0),
                               curves.get_Courbe(curves.GetCount() - 1), true, result);
        return result;
    }
    // Path points are in the plane of the zone; this takes them to space, where the expected
    // coordinates are written.
    t_vect3 at(const t_polygone_2d& p_path, int32_t p_index) { return z.space(p_path.Items(p_index)); }
    t_vect3 last(const t_polygone_2d& p_path) { return at(p_path, p_path.GetCount() - 1); }

    // Has to stay declared before script: members are initialised in declaration order, and script
    // refers to an object that z creates.
    test::StringSailZone z;
    t_ScriptStringSail& script;
};

// Covers the search that pairs a tape position with one of the other cut: the result is an index
// into the list, or -1 when nothing lies within the threshold.
TEST(TapeDensityPaths, MatchScanKeepsTheNearestWithinTheThresholdAndStopsWhenItWorsens) {
    struct MatchRow {
        std::vector<float> values;
        float x;
        float threshold;
        int32_t expected;
    };
    // For 0.18 the distances are 0.18, 0.08, 0.02 and then 0.32, so index 2 wins. A threshold of 0
    // rejects that 0.02, and 0.8 is 0.3 away from the nearest value, beyond 0.1. In the unsorted
    // fourth row the distances 0.2, 0, 0.01 give index 1.
    const std::vector<MatchRow> rows{
        {{0.0f, 0.1f, 0.2f, 0.5f}, 0.18f, 0.1f, 2},
        {{0.0f, 0.1f, 0.2f, 0.5f}, 0.18f, 0.0f, -1},
        {{0.0f, 0.1f, 0.2f, 0.5f}, 0.8f, 0.1f, -1},
        {{0.3f, 0.1f, 0.11f}, 0.1f, 1.0f, 1},
        // The scan stops at 0.9: the nearer 0.45 after it is not seen.
        {{0.5f, 0.9f, 0.45f}, 0.45f, 1.0f, 0},
        {{}, 0.5f, 1.0f, -1},
    };
    for (const MatchRow& row : rows)
        EXPECT_EQ(match_tape_position(row.x, row.values, row.threshold), row.expected) << row.x;
}

TEST(TapeDensityPaths, ParallelSupportsConnectEveryTapeAcrossTheBand) {
    DensityBandZone band;
    const std::vector<TapeLayoutPath> paths = band.paths();
    // Tapes square to the cuts, density 1: one every tape width over the 3 of the band.
    ASSERT_GE(paths.size(), 31u);
    // 3 / 0.1 makes 30 gaps and so 31 tapes; the upper bound leaves room for one more at the far
    // edge, where rounding decides.
    ASSERT_LE(paths.size(), 32u);
    for (const TapeLayoutPath& path : paths) {
        // Code 2 stands for a path running from the first cut to the last. The tests below expect
        // 0 for one that starts on the first cut and stops short, and 1 for one that starts
        // further on and reaches the last.
        EXPECT_EQ(path.endCode, 2);
        ASSERT_EQ(path.points->GetCount(), 100);
        const t_vect3 start = band.at(*path.points, 0);
        const t_vect3 end = band.last(*path.points);
        EXPECT_NEAR(start[1], 0.0f, 1e-4);
        EXPECT_NEAR(end[1], 10.0f, 1e-4);
        EXPECT_NEAR(start[0], end[0], 1e-4);
    }
    EXPECT_NEAR(band.at(*paths[0].points, 0)[0], -3.5f, 1e-4);
    // One tape width further than the first tape.
    EXPECT_NEAR(band.at(*paths[1].points, 0)[0], -3.4f, 1e-3);
}

TEST(TapeDensityPaths, WithoutConnectionsTapesEndAndStartStaggeredInTheInterval) {
    DensityBandZone band;
    // Keeps the tapes of the two cuts apart, even though equal densities put them at the same
    // positions.
    band.script.f_tapeConnexionThreshold = 0.0f;
    const std::vector<TapeLayoutPath> paths = band.paths();
    // The first cut's tapes come first in the result, then the last cut's. Equal densities give
    // both the same number, so the halves can be told apart by index.
    ASSERT_EQ(paths.size() % 2, 0u);
    const size_t perCut = paths.size() / 2;
    for (size_t i = 0; i < paths.size(); ++i) {
        const t_polygone_2d& points = *paths[i].points;
        // Evaluated from left to right: the rank within the tape's own cut, then its parity. Rank
        // 0 is the first tape, so an even rank means odd here.
        const bool odd = i % perCut % 2 == 0; // the first, third... of its cut
        if (i < perCut) {
            // Ends at 75 or 60 of the 100 samples, then half the overlap further on.
            EXPECT_EQ(paths[i].endCode, 0);
            // Samples 0 to 75 make 76 points, samples 0 to 60 make 61.
            EXPECT_EQ(points.GetCount(), odd ? 76 : 61) << i;
            // The 100 samples over a length of 10 are 10 / 99 apart, so sample 75 lies at 7.576
            // and the tape ends at 7.586.
            EXPECT_NEAR(band.last(points)[1], (odd ? 7.5f : 6.0f) * 100.0f / 99.0f + 0.01f, 1e-3) << i;
        } else {
            // Starts at 40 or 25 of them, on the last cut.
            EXPECT_EQ(paths[i].endCode, 1);
            // Samples 40 to 99 make 60 points, samples 25 to 99 make 75.
            EXPECT_EQ(points.GetCount(), odd ? 60 : 75) << i;
            // Sample 40 lies at 4.040, and the start is pulled back by 0.01 to 4.030. Tapes of the
            // first cut reach at least 6.07, so the two groups overlap in the middle.
            EXPECT_NEAR(band.at(points, 0)[1], (odd ? 4.0f : 2.5f) * 100.0f / 99.0f - 0.01f, 1e-3) << i;
        }
    }
}

TEST(TapeDensityPaths, CutShorterThanTwoTapeWidthsCarriesTheRoundedMeanEvenlySpaced) {
    DensityBandZone band;
    band.script.f_tapeWidth = 2.0f; // the band is 3 across
    // The means are (2.0 + 3.2) / 2 = 2.6 and 2.6, both rounded to 3 tapes. Unrounded or truncated
    // means would give another count.
    set_tape_densities(band.script, {0, 1}, {{2.0f, 3.2f}, {2.6f}});
    const std::vector<TapeLayoutPath> paths = band.paths();
    ASSERT_EQ(paths.size(), 3u);
    // Three tapes over a length of 3 leave gaps of 1.5, with one tape on each support. Both cuts
    // have the same positions, so the tapes connect.
    const float expected[] = {-3.5f, -2.0f, -0.5f};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(paths[i].endCode, 2);
        EXPECT_NEAR(band.at(*paths[i].points, 0)[0], expected[i], 1e-4);
    }
}

TEST(TapeDensityPaths, ZeroAndNegativeDensitiesFinish) {
    // A density of 0 on the first cut spaces its tapes as a density of 0.01 would.
    DensityBandZone zero;
    set_tape_densities(zero.script, {0, 1}, {{0.0f}, {1, 1}});
    // Codes 0 and 2 are the paths that start on the first cut; code 1 belongs to tapes starting
    // for the last cut and is left out of the count.
    int32_t fromFirstCut = 0;
    for (const TapeLayoutPath& path : zero.paths())
        fromFirstCut += path.endCode == 0 || path.endCode == 2 ? 1 : 0;
    EXPECT_EQ(fromFirstCut, 2); // at 0, and 10 past the start of the 3 long cut

    // An inner cut of negative mean carries nothing: the tapes before it end, those after start.
    DensityBandZone inner;
    set_tape_densities(inner.script, {0, 0.5f, 1}, {{1}, {-1, -1}, {1}});
    const std::vector<TapeLayoutPath> paths = inner.paths();
    ASSERT_FALSE(paths.empty());
    for (const TapeLayoutPath& path : paths) {
        EXPECT_NE(path.endCode, 2);
        // A single point would be a tape without length, which a cut carrying nothing must not
        // produce.
        EXPECT_GT(path.points->GetCount(), 1);
    }

    // A first cut of negative mean lays the second cut's tapes, connected within 0.1.
    DensityBandZone edge;
    // With this threshold equal positions stay unconnected in the staggered test, so the code 2
    // expected below can only come from the fallback distance of 0.1.
    edge.script.f_tapeConnexionThreshold = 0.0f;
    set_tape_densities(edge.script, {0, 1}, {{-1}, {1}});
    const std::vector<TapeLayoutPath> edgePaths = edge.paths();
    ASSERT_FALSE(edgePaths.empty());
    for (const TapeLayoutPath& path : edgePaths)
        EXPECT_EQ(path.endCode, 2);
}

TEST(TapeDensityPaths, LightSkinLaysIndependentPathsPerInterval) {
    DensityBandZone band;
    band.script.f_tapeLightSkin = true;
    band.script.f_tapeLightSkinFactor1 = 0.3f;
    band.script.f_tapeLightSkinFactor2 = 0.3f;
    set_tape_densities(band.script, {0, 0.5f, 1}, {{1}, {1}, {1}});
    const std::vector<TapeLayoutPath> paths = band.paths();
    ASSERT_FALSE(paths.empty());
    ASSERT_EQ(paths.size() % 2, 0u);
    // Equal densities on the three cuts give both intervals the same number of paths, those of the
    // first interval being stored first.
    const size_t perInterval = paths.size() / 2;
    for (size_t i = 0; i < paths.size(); ++i) {
        const t_polygone_2d& points = *paths[i].points;
        EXPECT_EQ(paths[i].endCode, i < perInterval ? 0 : 1);
        // Half the samples of a full length path, for half of the length.
        ASSERT_EQ(points.GetCount(), 50);
        // Each reaches half the overlap past its cuts (the tapes cross them square).
        const float y0 = i < perInterval ? 0.0f : 5.0f;
        EXPECT_NEAR(band.at(points, 0)[1], y0 - 0.01f, 1e-3) << i;
        // The first interval runs from -0.01 to 5.01 and the second from 4.99 to 10.01, so they
        // share 0.02, the whole overlap, around the cut at y = 5.
        EXPECT_NEAR(band.last(points)[1], y0 + 5.01f, 1e-3) << i;
    }

    // A single interval runs from the first edge to the last.
    set_tape_densities(band.script, {0, 1}, {{1}, {1}});
    for (const TapeLayoutPath& path : band.paths())
        EXPECT_EQ(path.endCode, 2);
}

// The cuts of the band of a zone whose foot dips to y = -0.5 at x = -2 between its corners.
TEST(TapeDensityCuts, StartCutFollowsTheOutlineBetweenConsecutiveCorners) {
    test::StringSailZone z(false);
    // The last list names the corners by point index. Point 1, the dip, is not among them, so the
    // foot from corner 0 to corner 2 is one side passing through it.
    z.plan.f_arbre_zones = test::polygon_zone(
        &z.plan, {{-4, 0, 0}, {-2, -0.5f, 0}, {0, 0, 0}, {0, 10, 0}, {-4, 10, 0}}, {0, 2, 3, 4});
    // Outline supports: the sides x = -4 and x = 0, which makes the foot the start cut and the top
    // the end cut.
    t_ScriptStringSail& script = z.add_script(20, true);
    t_ListeCourbes curves;
    t_liste_Boolean onOutline;
    t_liste_vect2 middles;
    ASSERT_TRUE(RecupereCourbesSupport_StringSail(z.zone(), script, curves, onOutline, middles, nullptr));
    ASSERT_EQ(curves.GetCount(), 2);
    // Working copies, passed on together with their lengths because the cut calculation can change
    // both, as the margins test shows.
    t_polygone_2d support1(curves.get_Courbe(0).GetPolygone2d());
    t_polygone_2d support2(curves.get_Courbe(1).GetPolygone2d());
    float length1 = support1.longueur_dev();
    float length2 = support2.longueur_dev();
    t_liste_reels positions;
    for (float p : {0.0f, 0.5f, 1.0f})
        positions.Ajouter(p);
    t_liste_polygone_2d cuts;
    std::unique_ptr<t_polygone_2d> shape0;
    std::unique_ptr<t_polygone_2d> shape100;
    float shapeLength0 = 0.0f;
    float shapeLength100 = 0.0f;
    // Dividing by 50 gives 51 points, which puts index 25 exactly halfway. The four zeros are the
    // margins.
    CalculerCourbesCoupeDefinitionDensiteTapes(z.zone(), support1, support2, length1, length2, cuts, 50,
                                               positions, shape0, shape100, shapeLength0, shapeLength100,
                                               {0, 0, 0, 0}, false, 0, 0);
    ASSERT_EQ(cuts.GetCount(), 3);
    const t_polygone_2d& start = *cuts.get_element(0);
    ASSERT_EQ(start.GetCount(), 51);
    // The dip is halfway along the foot by symmetry, so the middle sample falls on it; a straight
    // cut between the corners would give y = 0.
    EXPECT_NEAR(z.space(start.Items(25))[1], -0.5f, 1e-3);
    EXPECT_NEAR(z.space(start.Items(25))[0], -2.0f, 1e-3);
    // The end cut is the straight top; the shapes run from (0, 0) to (1, 0), the start one dipping
    // by an eighth of its chord.
    EXPECT_EQ(cuts.get_element(2)->GetCount(), 51);
    EXPECT_NEAR(shape100->Items(25)[1], 0.0f, 1e-5);
    // The dip of 0.5 over a chord of 4 gives 0.125 on a unit chord. The absolute value leaves open
    // on which side of the chord the shape lies.
    EXPECT_NEAR(std::fabs(shape0->Items(25)[1]), 0.125f, 1e-3);
    // A straight shape is as long as its chord.
    EXPECT_NEAR(shapeLength100, 1.0f, 1e-4);
    // The middle cut morphs halfway between the two.
    EXPECT_NEAR(z.space(cuts.get_element(1)->Items(25))[1], 5.0f - 0.25f, 1e-3);
}

TEST(TapeDensityCuts, MarginsMoveBothSupportsInwardsAndTheCutsEndOnThem) {
    DensityBandZone band;
    t_ListeCourbes curves;
    band.supports(curves);
    t_polygone_2d support1(curves.get_Courbe(0).GetPolygone2d());
    t_polygone_2d support2(curves.get_Courbe(1).GetPolygone2d());
    float length1 = support1.longueur_dev();
    float length2 = support2.longueur_dev();
    t_liste_polygone_2d cuts;
    std::unique_ptr<t_polygone_2d> shape0;
    std::unique_ptr<t_polygone_2d> shape100;
    float shapeLength0 = 0.0f;
    float shapeLength100 = 0.0f;
    // The first two margins, 0.05 each, apply to the first and the second support: x = -3.5 moves
    // to -3.45 and x = -0.5 to -0.55.
    CalculerCourbesCoupeDefinitionDensiteTapes(band.z.zone(), support1, support2, length1, length2, cuts, 50,
                                               band.script.f_tapeDensitiesPos, shape0, shape100, shapeLength0,
                                               shapeLength100, {0.05f, 0.05f, 0, 0}, false, 0, 0);
    ASSERT_EQ(cuts.GetCount(), 2);
    for (int32_t i = 0; i < support1.GetCount(); ++i)
        EXPECT_NEAR(band.z.space(support1.Items(i))[0], -3.45f, 1e-4);
    for (int32_t i = 0; i < support2.GetCount(); ++i)
        EXPECT_NEAR(band.z.space(support2.Items(i))[0], -0.55f, 1e-4);
    // Lengths are updated in place; shifting a straight support sideways leaves its 10 unchanged.
    EXPECT_NEAR(length1, 10.0f, 1e-3);
    EXPECT_NEAR(length2, 10.0f, 1e-3);
    for (int32_t c = 0; c < 2; ++c) {
        const t_polygone_2d& cut = *cuts.get_element(c);
        const float y = c == 0 ? 0.0f : 10.0f;
        EXPECT_LT(vect3_distance(band.z.space(cut.Items(0)), {-3.45f, y, 0}), 1e-4) << c;
        EXPECT_LT(vect3_distance(band.z.space(cut.Items(cut.GetCount() - 1)), {-0.55f, y, 0}), 1e-4) << c;
        // The band of 3 less a margin of 0.05 on either side.
        EXPECT_NEAR(cut.longueur_dev(), 2.9f, 1e-3) << c;
    }
}

// ---- rosette ----------------------------------------------------------------------------------

TEST(TapeRosette, RimRadiusOfEllipseAndEgg) {
    // The third argument is the egg offset, and 0 leaves a plain ellipse.
    const TapeRosetteRim ellipse(1.0f, 0.5f, 0.0f);
    const TapeRosetteRim egg(1.0f, 0.5f, 0.2f);
    EXPECT_FALSE(ellipse.egg());
    EXPECT_TRUE(egg.egg());
    struct RimRow {
        const TapeRosetteRim* rim;
        float angle;
        float radius;
    };
    // The offset adds to the long radius forwards, 1 + 0.2 = 1.2, and is taken off it backwards, 1
    // - 0.2 = 0.8, while the radius of 0.5 across stays the same on both sides.
    const std::vector<RimRow> rows{{&ellipse, 0.0f, 1.0f},         {&ellipse, kTapePathsPi / 2, 0.5f},
                                   {&ellipse, kTapePathsPi, 1.0f}, {&egg, 0.0f, 1.2f},
                                   {&egg, kTapePathsPi, 0.8f},     {&egg, kTapePathsPi / 2, 0.5f},
                                   {&egg, -kTapePathsPi / 2, 0.5f}};
    for (const RimRow& row : rows)
        EXPECT_NEAR(row.rim->radius(row.angle), row.radius, 2e-3) << row.angle;
}

TEST(TapeRosette, AnglesStepByTheTapeWidthSeenAtTheRim) {
    const TapeRosetteRim circle(1.0f, 1.0f, 0.0f);
    // The angle under which a chord of 0.1, the tape width, is seen from the centre of a unit
    // circle: about 0.10004.
    const float step = 2 * std::asin(0.05f);
    float gap = 0.0f;
    const std::vector<float> angles =
        tape_rosette_angles(circle, 0.1f, 1.0f, 0.0f, kTapePathsPi / 2, false, &gap);
    ASSERT_EQ(angles.size(), 16u);
    for (size_t k = 0; k < angles.size(); ++k)
        EXPECT_NEAR(angles[k], static_cast<float>(k) * step, 1e-5);
    // A right angle holds 15.7 steps, so 15 are made after angle 0 and about 0.070 is left over.
    EXPECT_NEAR(gap, kTapePathsPi / 2 - 15 * step, 1e-5);

    // Twice the density halves the step.
    EXPECT_NEAR(tape_rosette_angles(circle, 0.1f, 2.0f, 0.0f, kTapePathsPi / 2, false, nullptr)[1], step / 2,
                1e-6);

    // The adjustment brings the last angle within a tenth of a degree of the end.
    const std::vector<float> adjusted =
        tape_rosette_angles(circle, 0.1f, 1.0f, 0.0f, kTapePathsPi / 2, true, &gap);
    EXPECT_LT(std::fabs(gap), kTapePathsOneDegree / 10);
    EXPECT_NEAR(adjusted.back(), kTapePathsPi / 2, kTapePathsOneDegree / 10);
    // Sixteen steps of about 0.0982 replace fifteen of 0.1000, so the tapes move slightly closer
    // together to close the gap.
    EXPECT_EQ(adjusted.size(), 17u);

    // Where the rim is narrower than the tape, the tape is seen under a half turn: the steps stay
    // finite and the list still ends before the end angle.
    const TapeRosetteRim thin(1.0f, 0.01f, 0.0f);
    const std::vector<float> thinAngles =
        tape_rosette_angles(thin, 0.1f, 4.0f, 0.0f, kTapePathsPi / 2, false, nullptr);
    ASSERT_GE(thinAngles.size(), 2u);
    // At a right angle the rim radius is 0.01, so half the width over the radius is 0.05 / 0.01 =
    // 5, outside the domain of asin, which would return NaN.
    for (float angle : thinAngles)
        EXPECT_TRUE(std::isfinite(angle));
    EXPECT_LT(thinAngles.back(), kTapePathsPi / 2 + kTapePathsOneDegree);
}

TEST(TapeRosette, FullTurnEggMirrorsItsQuarter) {
    const TapeRosetteRim egg(1.0f, 0.6f, 0.2f);
    float gap = 0.0f;
    const std::vector<float> angles =
        tape_rosette_angles(egg, 0.1f, 1.0f, 0.0f, 2 * kTapePathsPi, false, &gap);
    ASSERT_GT(angles.size(), 4u);
    // The quarter ends below a right angle plus a degree; its inner angles come back mirrored.
    ASSERT_EQ(angles.size() % 2, 0u);
    // Angle 0 and the last angle of the quarter have no mirror image, so a quarter of q angles
    // gives 2q - 2 in all: for q = 5, 8 angles, of which the last three are pi minus angles 3, 2
    // and 1.
    const size_t quarter = (angles.size() + 2) / 2;
    EXPECT_LT(angles[quarter - 1], kTapePathsPi / 2 + kTapePathsOneDegree);
    EXPECT_GT(angles[quarter - 1], kTapePathsPi / 2 - 0.2f);
    // On a full turn egg the gap is measured to the right angle that ends the quarter, not to the
    // requested end angle.
    EXPECT_NEAR(gap, kTapePathsPi / 2 - angles[quarter - 1], 1e-6);
    for (size_t k = 1; k + 1 < quarter; ++k)
        EXPECT_NEAR(angles[quarter - 1 + k], kTapePathsPi - angles[quarter - 1 - k], 1e-6);
}

struct TapeRosetteZone {
    TapeRosetteZone() : script(z.add_script()) {
        script.f_tapeScriptMode = 3;
        script.f_tapeWidth = 0.1f;
        script.f_tapeRosetteRadius = 1.0f;
        // In this mode the position is a distance along the support: 0.3 gives y = 0.3, where a
        // fraction of the length would give y = 3.
        script.f_tapeRosettePositionSurCourbeMode = 0;
        script.f_tapeRosettePositionSurCourbe = 0.3f;
    }
    // With the default attachment the centre is taken from the position on the first support
    // curve.
    std::vector<TapeLayoutPath> paths(const TapeRosetteAttachment& p_attachment = {}) {
        t_ListeCourbes curves;
        t_liste_Boolean onOutline;
        t_liste_vect2 middles;
        EXPECT_TRUE(RecupereCourbesSupport_StringSail(z.zone(), script, curves, onOutline, middles, nullptr));
        std::vector<TapeLayoutPath> result;
        // EXPECT does not stop the function, and ASSERT is ruled out by the return value, so an
        // empty list has to be guarded against here.
        if (curves.GetCount() > 0)
            lay_rosette_tape_paths(z.zone(), script, curves.get_Courbe(0), p_attachment, 1.0f, true, result);
        return result;
    }
    test::StringSailZone z;
    t_ScriptStringSail& script;
};

TEST(TapeRosette, FullTurnOnAnEllipseLaysRaysThroughTheCentreOverHalfATurn) {
    TapeRosetteZone rosette;
    rosette.script.f_tapeRosetteAngleIni = 0.0f;
    rosette.script.f_tapeRosetteAngleFin = 2 * kTapePathsPi;
    rosette.script.f_tapeRosetteExcentricity = 0.6f;
    const std::vector<TapeLayoutPath> rays = rosette.paths();
    ASSERT_GT(rays.size(), 10u);
    // Without attachment, 0.3 along the support curve x = -3.5 from y = 0.
    const t_vect3 centre{-3.5f, 0.3f, 0.0f};
    // 0.0025 is the square of half the tape width. Shortened this way, the axis leaves the corners
    // of the tape end on the radius of 1: b * b + 0.05 * 0.05 = 1.
    const float b = std::sqrt(1.0f - 0.0025f);
    // An eccentricity of 0.6 gives a short to long axis ratio of sqrt(1 - 0.36) = 0.8.
    const float a = b * 0.8f;
    float previous = -1.0f;
    t_vect3 first{};
    for (const TapeLayoutPath& ray : rays) {
        EXPECT_EQ(ray.endCode, 0);
        ASSERT_EQ(ray.points->GetCount(), 2);
        const t_vect3 from = rosette.z.space(ray.points->Items(0));
        const t_vect3 to = rosette.z.space(ray.points->Items(1));
        // An ellipse is symmetric about its centre, so a ray crossing it from rim to rim has its
        // middle there.
        EXPECT_LT(vect3_distance(vect3_middle(from, to), centre), 1e-3);
        // Both ends on the rim: (along / b)^2 + (across / a)^2 = 1, the tangent running along y.
        for (const t_vect3& end : {from, to}) {
            const float along = (end[1] - centre[1]) / b;
            const float across = (end[0] - centre[0]) / a;
            EXPECT_NEAR(along * along + across * across, 1.0f, 2e-3);
        }
        const t_vect3 direction = vect3_sub(from, to);
        if (&ray == &rays.front())
            first = direction;
        // The angle to the first ray is unsigned and at most pi, so a strictly growing sequence
        // shows that the rays stay within half a turn.
        const float angle = vect3_angle(direction, first);
        if (&ray != &rays.front()) {
            EXPECT_GT(angle, previous);
        }
        previous = angle;
    }
    // A ray at pi would lie on the first one, so the list stops just short of it.
    EXPECT_GT(previous, kTapePathsPi - 0.2f);
    EXPECT_LT(previous, kTapePathsPi);
}

TEST(TapeRosette, EggRayReachesFartherForwardAndAttachmentSetsTheCentre) {
    TapeRosetteZone rosette;
    rosette.script.f_tapeRosetteOffset = 0.2f;
    rosette.script.f_tapeRosetteAngleIni = 0.0f;
    // Equal start and end angles leave a single ray, at angle 0.
    rosette.script.f_tapeRosetteAngleFin = 0.0f;
    const t_vect3 centre{-2.0f, 5.0f, 0.0f};
    // The second point gives the direction of angle 0, here along +y from the centre.
    const std::vector<TapeLayoutPath> rays = rosette.paths({true, centre, {-2.0f, 6.0f, 0.0f}});
    ASSERT_EQ(rays.size(), 1u);
    const t_vect3 from = rosette.z.space(rays[0].points->Items(0));
    const t_vect3 to = rosette.z.space(rays[0].points->Items(1));
    const float b = std::sqrt(1.0f - 0.0025f);
    // The offset lengthens the forward reach to 1 + 0.2 times b, which ends the ray near y =
    // 6.1985.
    EXPECT_LT(vect3_distance(to, {-2.0f, 5.0f + 1.2f * b, 0.0f}), 2e-3);
    // An egg ray does not cross to the opposite rim: it starts half a tape width, 0.05, behind the
    // centre.
    EXPECT_LT(vect3_distance(from, {-2.0f, 4.95f, 0.0f}), 1e-3);
}

TEST(TapeRosette, UnsupportedSettingsLayNothing) {
    TapeRosetteZone rosette;
    // The reach sqrt(radius^2 - half width^2) comes to 0 here, so no ray has any length.
    rosette.script.f_tapeRosetteRadius = 0.05f; // half the tape width
    EXPECT_TRUE(rosette.paths().empty());
    // Restored so that the zero width alone is what empties the result.
    rosette.script.f_tapeRosetteRadius = 1.0f;
    rosette.script.f_tapeWidth = 0.0f;
    EXPECT_TRUE(rosette.paths().empty());
}

// ---- through the layout -------------------------------------------------------------------------

TEST(TapeDensityPaths, LayoutLaysDensityAndRosetteTapesOfOneZone) {
    DensityBandZone band;
    // Added to the band's zone, so that a single layout call has to handle a density script, mode
    // 1, and a rosette script, mode 3.
    t_ScriptStringSail& rosette = band.z.add_script();
    rosette.f_tapeScriptMode = 3;
    rosette.f_tapeWidth = 0.1f;
    rosette.f_tapeRosetteRadius = 1.0f;
    rosette.f_tapeRosettePositionSurCourbe = 0.5f;
    rosette.f_tapeRosettePositionSurCourbeMode = 1;
    rosette.f_tapeRosetteAngleFin = kTapePathsPi / 2;
    PoserTapes_StringSail(band.z.zone(), true, nullptr, false, 3, false, false, false, false, false, 0.005f,
                          nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false, false);
    const t_liste_tape& tapes = band.z.zone().GetListe_tape();
    std::set<const t_ScriptStringSail*> sources;
    // Tapes are traced back to their script by address, which works because both references denote
    // the scripts held by the zone.
    for (int32_t i = 0; i < tapes.GetCount(); ++i)
        sources.insert(tapes.get_tape(i)->f_SourceScript);
    EXPECT_EQ(sources.count(&band.script), 1u);
    EXPECT_EQ(sources.count(&rosette), 1u);
    // The layout also writes counts back to the script; 31 is the number of tapes a band of 3
    // takes at a spacing of 0.1.
    EXPECT_GE(band.script.f_OutputTapeQtyCote0Percent, 31);
}

} // namespace
} // namespace tv
