// Offset outlines and margins of the 2D polygon. When a margin test fails, the source and the
// result are written as an SVG file into TV_TEST_OUTPUT.
#include "curves/polygone_2d.h"
#include "foundation/intersections.h"
#include "foundation/vect_math.h"
#include "support/float_matchers.h"
#include "support/polygons.h"
#include "support/svg_debug.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::poly;

using test::NearVec;
using test::SvgOnFailure;

constexpr float kTol = 1e-4f;

t_polygone_2d Reversed(const t_polygone_2d& p_poly) {
    t_polygone_2d r(p_poly);
    r.inverser();
    return r;
}

// The corners of a closed outline, without the closing point and without points where the
// outline goes straight on.
std::vector<t_vect2> Corners(const t_polygone_2d& p_poly) {
    std::vector<t_vect2> pts(p_poly.Elements().begin(), p_poly.Elements().end());
    if (pts.size() > 1 && vect2_distance(pts.front(), pts.back()) < kTol)
        pts.pop_back();
    std::vector<t_vect2> out;
    const size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
        const t_vect2 prev = pts[(i + n - 1) % n];
        const t_vect2 next = pts[(i + 1) % n];
        if (std::fabs(vect2_turn_angle(prev, pts[i], next)) > 1e-4f)
            out.push_back(pts[i]);
    }
    return out;
}

// The same cyclic sequence of points, starting anywhere, within kTol.
::testing::AssertionResult SameCycle(const std::vector<t_vect2>& p_actual,
                                     const std::vector<t_vect2>& p_expected) {
    const auto show = [](const std::vector<t_vect2>& v) {
        std::string s;
        for (const t_vect2& p : v)
            s += "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ") ";
        return s;
    };
    if (p_actual.size() == p_expected.size()) {
        const size_t n = p_actual.size();
        for (size_t k = 0; k < n; ++k) {
            bool same = true;
            for (size_t i = 0; i < n && same; ++i)
                same = vect2_distance(p_actual[(i + k) % n], p_expected[i]) < kTol;
            if (same)
                return ::testing::AssertionSuccess();
        }
    }
    return ::testing::AssertionFailure() << "got " << show(p_actual) << "\nexpected " << show(p_expected);
}

float DistanceToPolyline(t_vect2 p_point, const t_polygone_2d& p_poly) {
    float best = 1e30f;
    for (int32_t i = 0; i + 1 < p_poly.GetCount(); ++i)
        best = std::min(
            best, vect2_distance_sq_to_segment(p_point, p_poly.get_element(i), p_poly.get_element(i + 1)));
    return std::sqrt(best);
}

// The nearest distance from the outline's vertices to the source.
float NearestVertex(const t_polygone_2d& p_outline, const t_polygone_2d& p_source) {
    float best = 1e30f;
    for (const t_vect2& p : p_outline.Elements())
        best = std::min(best, DistanceToPolyline(p, p_source));
    return best;
}

// The nearest distance from the outline (its vertices and points along its edges) to the source.
float NearestApproach(const t_polygone_2d& p_outline, const t_polygone_2d& p_source) {
    float best = 1e30f;
    for (int32_t i = 0; i + 1 < p_outline.GetCount(); ++i)
        for (int32_t k = 0; k <= 20; ++k) {
            const t_vect2 a = p_outline.get_element(i);
            const t_vect2 b = p_outline.get_element(i + 1);
            const float t = float(k) / 20.0f;
            best = std::min(
                best, DistanceToPolyline({a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])}, p_source));
        }
    return best;
}

// Whether two edges of the closed outline that do not follow each other cross.
bool HasLoop(const t_polygone_2d& p_outline) {
    const int32_t m = p_outline.GetCount() - 1;
    const auto side = [](t_vect2 a, t_vect2 b, t_vect2 p) {
        const float c = vect2_cross(vect2_sub(a, b), vect2_sub(a, p));
        return std::fabs(c) < 1e-6f ? 0 : (c > 0 ? 1 : -1);
    };
    for (int32_t i = 0; i < m; ++i)
        for (int32_t j = i + 2; j < m; ++j) {
            if (i == 0 && j == m - 1)
                continue;
            const t_vect2 a = p_outline.get_element(i), b = p_outline.get_element(i + 1);
            const t_vect2 c = p_outline.get_element(j), d = p_outline.get_element(j + 1);
            if (side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0)
                return true;
        }
    return false;
}

const t_polygone_2d kSquare = poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
// A base 10 wide and 5 high with two arms 2 wide rising to 10.
const t_polygone_2d kU = poly({{0, 0}, {10, 0}, {10, 10}, {8, 10}, {8, 5}, {2, 5}, {2, 10}, {0, 10}, {0, 0}});
const t_polygone_2d kL = poly({{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}, {0, 0}});

// ---------------------------------------------------------------------------------------------
// Band of a thickness and overlap strip
// ---------------------------------------------------------------------------------------------

TEST(PolygoneMarginTest, BandAroundSegmentRunsLeftSideFirst) {
    const auto band = poly({{0, 0}, {10, 0}}).CalcContourPolyOuvertAvecEpaisseur(2.0f);
    const std::vector<t_vect2> expected{{0, 0}, {0, 1}, {10, 1}, {10, 0}, {10, -1}, {0, -1}, {0, 0}};
    ASSERT_EQ(band->GetCount(), int32_t(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_THAT(band->get_element(int32_t(i)), NearVec(expected[i], kTol)) << i;
}

TEST(PolygoneMarginTest, BandMovesEveryPointByHalfTheThicknessAlongItsBisector) {
    const auto line = poly({{0, 0}, {10, 0}, {10, 10}});
    const auto band = line.CalcContourPolyOuvertAvecEpaisseur(2.0f);
    ASSERT_EQ(band->GetCount(), 9);
    const float h = std::sqrt(0.5f);
    EXPECT_THAT(band->get_element(2), NearVec(t_vect2{10 - h, h}, kTol));  // left of the bend
    EXPECT_THAT(band->get_element(6), NearVec(t_vect2{10 + h, -h}, kTol)); // right of the bend
    EXPECT_EQ(poly({}).CalcContourPolyOuvertAvecEpaisseur(2.0f)->GetCount(), 0);
}

TEST(PolygoneMarginTest, OverlapStripFollowsTheChosenSide) {
    struct Case {
        std::string name;
        t_polygone_2d line;
        bool left;
        std::vector<t_vect2> expected;
    } cases[] = {
        {"segment left", poly({{0, 0}, {10, 0}}), true, {{0, 1}, {10, 1}}},
        {"segment right", poly({{0, 0}, {10, 0}}), false, {{0, -1}, {10, -1}}},
        {"mitred bend", poly({{0, 0}, {10, 0}, {10, 10}}), true, {{0, 1}, {9, 1}, {9, 10}}},
        {"repeated point looked past",
         poly({{0, 0}, {10, 0}, {10, 0}, {10, 10}}),
         true,
         {{0, 1}, {9, 1}, {9, 1}, {9, 10}}},
        {"single point copied", poly({{3, 4}}), true, {{3, 4}}},
    };
    for (const auto& c : cases) {
        t_polygone_2d dest = poly({{7, 7}});
        c.line.RecupererPolyRecouvrement(1.0f, c.left, &dest);
        ASSERT_EQ(dest.GetCount(), int32_t(c.expected.size())) << c.name;
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_THAT(dest.get_element(int32_t(i)), NearVec(c.expected[i], kTol)) << c.name << " " << i;
    }
}

TEST(PolygoneMarginTest, OverlapStripIntoItselfAndIntoNothing) {
    t_polygone_2d line = poly({{0, 0}, {10, 0}});
    line.RecupererPolyRecouvrement(1.0f, true, nullptr);
    line.RecupererPolyRecouvrement(1.0f, true, &line);
    ASSERT_EQ(line.GetCount(), 2);
    EXPECT_THAT(line.get_element(0), NearVec(t_vect2{0, 1}, kTol));
    EXPECT_THAT(line.get_element(1), NearVec(t_vect2{10, 1}, kTol));
}

// ---------------------------------------------------------------------------------------------
// Mitred margin
// ---------------------------------------------------------------------------------------------

TEST(PolygoneMarginTest, MitredMarginOfSquareEitherWayRound) {
    const std::vector<t_vect2> outside{{-1, -1}, {11, -1}, {11, 11}, {-1, 11}};
    const std::vector<t_vect2> inside{{1, 1}, {9, 1}, {9, 9}, {1, 9}};
    struct Case {
        std::string name;
        t_polygone_2d source;
        bool inside;
    } cases[] = {{"ccw out", kSquare, false},
                 {"ccw in", kSquare, true},
                 {"cw out", Reversed(kSquare), false},
                 {"cw in", Reversed(kSquare), true}};
    for (const auto& c : cases) {
        SvgOnFailure svg(c.name);
        const t_polygone_2d before(c.source);
        const auto margin = c.source.get_polygone_marge(1.0f, c.inside, true);
        svg.Add("source", c.source.Elements());
        svg.Add(c.name, margin->Elements());
        ASSERT_GE(margin->GetCount(), 5) << c.name;
        EXPECT_THAT(margin->dernier(), NearVec(margin->premier(), 0.0f)) << c.name << ": closed";
        std::vector<t_vect2> expected = c.inside ? inside : outside;
        if (!c.source.SensRotationIsTrigo())
            expected = {expected[0], expected[3], expected[2], expected[1]};
        EXPECT_TRUE(SameCycle(Corners(*margin), expected)) << c.name;
        EXPECT_EQ(c.source.Elements(), before.Elements()) << c.name << ": source unchanged";
    }
}

TEST(PolygoneMarginTest, MitredMarginOfLShape) {
    SvgOnFailure svg;
    const auto in = kL.get_polygone_marge(1.0f, true, true);
    const auto out = kL.get_polygone_marge(1.0f, false, true);
    svg.Add("source", kL.Elements());
    svg.Add("inside", in->Elements());
    svg.Add("outside", out->Elements());
    EXPECT_TRUE(SameCycle(Corners(*in), {{1, 1}, {9, 1}, {9, 3}, {3, 3}, {3, 9}, {1, 9}}));
    EXPECT_TRUE(SameCycle(Corners(*out), {{-1, -1}, {11, -1}, {11, 5}, {5, 5}, {5, 11}, {-1, 11}}));
}

TEST(PolygoneMarginTest, MitredMarginJumpsNarrowArmsWithoutLoops) {
    // Arms 2 wide cannot hold an inside margin of 1.5: only the base remains.
    for (const bool reversed : {false, true}) {
        SvgOnFailure svg(reversed ? "reversed" : "forward");
        const t_polygone_2d source = reversed ? Reversed(kU) : kU;
        const auto margin = source.get_polygone_marge(1.5f, true, true);
        svg.Add("source", source.Elements());
        svg.Add("margin", margin->Elements());
        std::vector<t_vect2> expected{{1.5f, 1.5f}, {8.5f, 1.5f}, {8.5f, 3.5f}, {1.5f, 3.5f}};
        if (reversed)
            expected = {expected[0], expected[3], expected[2], expected[1]};
        EXPECT_TRUE(SameCycle(Corners(*margin), expected)) << "reversed " << reversed;
        EXPECT_FALSE(HasLoop(*margin));
        EXPECT_GT(NearestApproach(*margin, source), 1.5f - kTol);
    }
}

TEST(PolygoneMarginTest, MitredMarginJumpsNarrowCorridorAndBridgesNarrowSlot) {
    struct Case {
        std::string name;
        t_polygone_2d source;
        float marge;
        bool inside;
        std::vector<t_vect2> expected;
    } cases[] = {
        // Two squares joined by a corridor 1 wide: the inside margin keeps to the first square.
        {"corridor",
         poly({{0, 0},
               {6, 0},
               {6, 2.5f},
               {10, 2.5f},
               {10, 0},
               {16, 0},
               {16, 6},
               {10, 6},
               {10, 3.5f},
               {6, 3.5f},
               {6, 6},
               {0, 6},
               {0, 0}}),
         1.0f,
         true,
         {{1, 1}, {5, 1}, {5, 5}, {1, 5}}},
        // A slot 2 wide cut from the top: the outside margin of 1.5 passes over it.
        {"slot",
         poly({{0, 0}, {10, 0}, {10, 10}, {6, 10}, {6, 2}, {4, 2}, {4, 10}, {0, 10}, {0, 0}}),
         1.5f,
         false,
         {{-1.5f, -1.5f}, {11.5f, -1.5f}, {11.5f, 11.5f}, {-1.5f, 11.5f}}},
    };
    for (const auto& c : cases) {
        SvgOnFailure svg(c.name);
        const auto margin = c.source.get_polygone_marge(c.marge, c.inside, true);
        svg.Add("source", c.source.Elements());
        svg.Add(c.name, margin->Elements());
        EXPECT_TRUE(SameCycle(Corners(*margin), c.expected)) << c.name;
        EXPECT_GT(NearestApproach(*margin, c.source), c.marge - kTol) << c.name;
    }
}

TEST(PolygoneMarginTest, MitredMarginOverGapsExactlyTwiceTheMargin) {
    // The disk of the walk fits such a gap exactly: it grazes the far side without entering it,
    // and the outline must neither stop there nor lose the rest of its way round.
    struct Case {
        std::string name;
        t_polygone_2d source;
        bool inside;
        float area;
    } cases[] = {
        {"slot", poly({{0, 0}, {10, 0}, {10, 10}, {6, 10}, {6, 2}, {4, 2}, {4, 10}, {0, 10}, {0, 0}}), false,
         144},
        {"arms", kU, true, 24},
        {"comb",
         poly({{0, 0}, {12, 0}, {12, 6}, {11, 6}, {11, 2}, {9, 2}, {9, 6}, {8, 6}, {8, 2}, {6, 2}, {6, 6},
               {5, 6}, {5, 2},  {3, 2},  {3, 6},  {2, 6},  {2, 2}, {1, 2}, {1, 6}, {0, 6}, {0, 0}}),
         false, 112},
    };
    for (const auto& c : cases)
        for (const bool reversed : {false, true}) {
            const std::string name = c.name + (reversed ? " reversed" : "");
            SvgOnFailure svg(name);
            const t_polygone_2d source = reversed ? Reversed(c.source) : c.source;
            const auto margin = source.get_polygone_marge(1.0f, c.inside, true);
            svg.Add("source", source.Elements());
            svg.Add(name, margin->Elements());
            EXPECT_FALSE(HasLoop(*margin)) << name;
            EXPECT_GT(NearestApproach(*margin, source), 1.0f - kTol) << name;
            EXPECT_NEAR(margin->Getsurface(), c.area, 1e-3f) << name;
        }
}

TEST(PolygoneMarginTest, MitredMarginStartsOutsideASlitNarrowerThanTheMargin) {
    // The polygon's first two sides are the walls of a slit at most 0.8 wide: the offset middle
    // of the second wall lies clear of every side after it, yet inside the slit.
    const t_polygone_2d slit =
        poly({{10, 4.6f}, {4, 5}, {10, 5.4f}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 4.6f}});
    const std::vector<t_vect2> square{{-1, -1}, {11, -1}, {11, 11}, {-1, 11}};
    for (const bool reversed : {false, true}) {
        SvgOnFailure svg(reversed ? "reversed" : "forward");
        const t_polygone_2d source = reversed ? Reversed(slit) : slit;
        const auto margin = source.get_polygone_marge(1.0f, false, true);
        svg.Add("source", source.Elements());
        svg.Add("margin", margin->Elements());
        std::vector<t_vect2> want = square;
        if (reversed)
            want.assign(square.rbegin(), square.rend());
        EXPECT_TRUE(SameCycle(Corners(*margin), want)) << "reversed " << reversed;
        EXPECT_GT(NearestApproach(*margin, source), 1.0f - kTol) << "reversed " << reversed;
    }
}

TEST(PolygoneMarginTest, MitredMarginKeepsTheMitreOfASmallSpur) {
    // A spur 0.3 deep and 0.2 wide under the bottom side, much smaller than the margin: the walk
    // reaches its tip before its flanks, yet the outline still goes round the tip's mitre point
    // and meets the bottom offset line on the flanks' offset lines.
    const t_polygone_2d spur =
        poly({{0, 0}, {4, 0}, {4.1f, -0.3f}, {4.2f, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    const float s10 = std::sqrt(10.0f);
    const float flank = 4.0f - 3.0f / s10 + (s10 - 1.0f) / (3.0f * s10);
    const std::vector<t_vect2> expected{
        {-1, -1}, {flank, -1}, {4.1f, -0.3f - s10}, {8.2f - flank, -1}, {11, -1}, {11, 11}, {-1, 11}};
    for (const bool reversed : {false, true}) {
        SvgOnFailure svg(reversed ? "reversed" : "forward");
        const t_polygone_2d source = reversed ? Reversed(spur) : spur;
        const auto margin = source.get_polygone_marge(1.0f, false, true);
        svg.Add("source", source.Elements());
        svg.Add("margin", margin->Elements());
        std::vector<t_vect2> want = expected;
        if (reversed)
            want.assign(expected.rbegin(), expected.rend());
        EXPECT_TRUE(SameCycle(Corners(*margin), want)) << "reversed " << reversed;
        EXPECT_GT(NearestApproach(*margin, source), 1.0f - kTol) << "reversed " << reversed;
    }
}

TEST(PolygoneMarginTest, MitredMarginOfStarMeetsEveryPairOfOffsetLines) {
    // Five points of radius 6 between inner corners of radius 2.5: both sharp and reflex corners.
    t_polygone_2d star;
    for (int i = 0; i < 10; ++i) {
        const double a = 2.0 * M_PI * i / 10.0;
        const double r = (i % 2) ? 2.5 : 6.0;
        star.Ajouter({float(r * std::cos(a)), float(r * std::sin(a))});
    }
    star.fermer();
    SvgOnFailure svg;
    const auto margin = star.get_polygone_marge(1.2f, true, true);
    svg.Add("source", star.Elements());
    svg.Add("margin", margin->Elements());
    // Meeting points of consecutive offset lines, worked out separately.
    EXPECT_TRUE(SameCycle(Corners(*margin), {{2.5373f, 0},
                                             {0.8553f, 0.6214f},
                                             {0.7841f, 2.4131f},
                                             {-0.3267f, 1.0055f},
                                             {-2.0527f, 1.4914f},
                                             {-1.0572f, 0},
                                             {-2.0527f, -1.4914f},
                                             {-0.3267f, -1.0055f},
                                             {0.7841f, -2.4131f},
                                             {0.8553f, -0.6214f}}));
}

TEST(PolygoneMarginTest, MitredMarginEdgeCases) {
    SvgOnFailure svg;
    // No room for the margin anywhere: empty.
    EXPECT_EQ(kSquare.get_polygone_marge(6.0f, true, true)->GetCount(), 0);
    EXPECT_EQ(poly({}).get_polygone_marge(1.0f, false, true)->GetCount(), 0);
    // Far from the origin the side of the polygon is still told right.
    t_polygone_2d far(kSquare);
    far.TranslateBy({1000, 1000});
    const auto farOut = far.get_polygone_marge(1.0f, false, true);
    svg.Add("far", farOut->Elements());
    EXPECT_TRUE(SameCycle(Corners(*farOut), {{999, 999}, {1011, 999}, {1011, 1011}, {999, 1011}}));
    // An open polyline is walked as the ring its chord closes, the margin on its right.
    const auto open = poly({{0, 0}, {10, 0}, {10, 10}}).get_polygone_marge(1.0f, false, false);
    svg.Add("open", open->Elements());
    const float m = 1.0f + std::sqrt(2.0f);
    EXPECT_TRUE(SameCycle(Corners(*open), {{11, -1}, {11, 10 + m}, {-m, -1}}));
}

// ---------------------------------------------------------------------------------------------
// Rounded margin
// ---------------------------------------------------------------------------------------------

std::unique_ptr<t_polygone_2d> Rounded(const t_polygone_2d& p_source, float p_marge, bool p_interieur,
                                       bool p_ferme, float p_precisionDist = 0.1f,
                                       float p_precisionAngle = 0.1f) {
    return p_source.get_polygone_marge2(p_marge, p_interieur, p_ferme, false, false, 0.0f, 0.0f,
                                        p_precisionDist, p_precisionAngle);
}

TEST(PolygoneMarginTest, RoundedMarginOfSquareHasQuarterCirclesOfSixteenSegments) {
    for (const bool reversed : {false, true}) {
        SvgOnFailure svg(reversed ? "reversed" : "forward");
        const t_polygone_2d source = reversed ? Reversed(kSquare) : kSquare;
        const t_polygone_2d before(source);
        const auto margin = Rounded(source, 1.0f, false, true);
        svg.Add("source", source.Elements());
        svg.Add("margin", margin->Elements());
        // Four arcs of 17 points, the start on the first side and the closing point.
        EXPECT_EQ(margin->GetCount(), 4 * 17 + 2);
        EXPECT_THAT(margin->dernier(), NearVec(margin->premier(), 0.0f));
        int arcPoints = 0;
        for (const t_vect2& p : margin->Elements()) {
            EXPECT_NEAR(DistanceToPolyline(p, source), 1.0f, kTol);
            const bool onArc = (p[0] < 0 || p[0] > 10) && (p[1] < 0 || p[1] > 10);
            arcPoints += onArc ? 1 : 0;
        }
        EXPECT_EQ(arcPoints, 4 * 15); // strictly inside the quarter circles
        // Equal steps of a sixteenth of a quarter turn.
        for (int32_t i = 0; i + 1 < margin->GetCount(); ++i) {
            const float step = vect2_distance(margin->get_element(i), margin->get_element(i + 1));
            if (step < 0.5f) {
                EXPECT_NEAR(step, 2.0f * std::sin(float(M_PI) / 64.0f), kTol);
            }
        }
        EXPECT_EQ(source.Elements(), before.Elements());
    }
}

TEST(PolygoneMarginTest, RoundedMarginInsideMeetsOffsetLinesAndMitreModeSharpensArcs) {
    SvgOnFailure svg;
    const auto in = Rounded(kSquare, 1.0f, true, true);
    svg.Add("inside", in->Elements());
    EXPECT_TRUE(SameCycle(Corners(*in), {{1, 1}, {9, 1}, {9, 9}, {1, 9}}));

    const auto mitre = Rounded(kSquare, 1.0f, false, true, -1.0f);
    svg.Add("mitre", mitre->Elements());
    EXPECT_TRUE(SameCycle(Corners(*mitre), {{-1, -1}, {11, -1}, {11, 11}, {-1, 11}}));
    // Each corner keeps its two offset points with the meeting point between them.
    for (const t_vect2 p : std::vector<t_vect2>{{10, -1}, {11, -1}, {11, 0}, {0, 11}, {-1, 11}, {-1, 10}}) {
        bool found = false;
        for (const t_vect2& q : mitre->Elements())
            found = found || vect2_distance(p, q) < kTol;
        EXPECT_TRUE(found) << p[0] << ", " << p[1];
    }
}

TEST(PolygoneMarginTest, RoundedMarginOfOpenPolylineOnEitherSide) {
    SvgOnFailure svg;
    const auto line = poly({{0, 0}, {10, 0}, {10, 10}});
    const auto right = Rounded(line, 1.0f, false, false);
    const auto left = Rounded(line, 1.0f, true, false);
    svg.Add("source", line.Elements());
    svg.Add("right", right->Elements());
    svg.Add("left", left->Elements());
    ASSERT_GE(right->GetCount(), 3);
    EXPECT_THAT(right->premier(), NearVec(t_vect2{0, -1}, kTol));
    EXPECT_THAT(right->dernier(), NearVec(t_vect2{11, 10}, kTol)); // not closed
    for (const t_vect2& p : right->Elements())
        EXPECT_NEAR(DistanceToPolyline(p, line), 1.0f, kTol);
    ASSERT_EQ(left->GetCount(), 3);
    EXPECT_THAT(left->get_element(0), NearVec(t_vect2{0, 1}, kTol));
    EXPECT_THAT(left->get_element(1), NearVec(t_vect2{9, 1}, kTol));
    EXPECT_THAT(left->get_element(2), NearVec(t_vect2{9, 10}, kTol));
}

TEST(PolygoneMarginTest, RoundedMarginRoundsAHalfTurnOnTheOutside) {
    // Out along the x axis and straight back: the turn has no meeting point of tangents.
    const auto backAndForth = poly({{0, 0}, {10, 0}, {0, 0}});
    for (const bool left : {false, true}) {
        SvgOnFailure svg(left ? "left" : "right");
        std::unique_ptr<t_polygone_2d> mitre;
        ASSERT_NO_THROW(mitre = Rounded(backAndForth, 1.0f, left, false, -1.0f));
        svg.Add("mitre", mitre->Elements());
        const float y = left ? 1.0f : -1.0f;
        const std::vector<t_vect2> expected{{0, y}, {10, y}, {10, -y}, {0, -y}};
        ASSERT_EQ(mitre->GetCount(), 4) << "left " << left;
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_THAT(mitre->get_element(int32_t(i)), NearVec(expected[i], kTol)) << i;

        const auto arc = Rounded(backAndForth, 1.0f, left, false);
        svg.Add("arc", arc->Elements());
        float farthest = 0.0f;
        for (const t_vect2& p : arc->Elements()) {
            EXPECT_NEAR(DistanceToPolyline(p, backAndForth), 1.0f, kTol);
            farthest = std::max(farthest, p[0]);
        }
        EXPECT_NEAR(farthest, 11.0f, 2e-3f) << "the arc goes round the far end";
    }
}

TEST(PolygoneMarginTest, RoundedMarginRoundsASpikeDoublingBackNextToAWall) {
    // Out to (10, 0) and straight back, then round a box whose right wall passes 1.5 from the tip.
    // The end of the returning segment lies exactly a margin from the first offset line: only
    // grazed, it must not be taken for a contact. The half turn at the tip is rounded on the left,
    // clockwise, and its arc stops where its rolling disk meets the wall.
    const auto spike = poly({{0, 0}, {10, 0}, {2, 0}, {2, -5}, {11.5f, -5}, {11.5f, 5}});
    SvgOnFailure svg;
    const auto margin = Rounded(spike, 1.0f, true, false);
    svg.Add("source", spike.Elements());
    svg.Add("margin", margin->Elements());
    ASSERT_GE(margin->GetCount(), 4);
    EXPECT_THAT(margin->premier(), NearVec(t_vect2{0, 1}, kTol));
    EXPECT_THAT(margin->get_element(1), NearVec(t_vect2{10, 1}, kTol));
    EXPECT_THAT(margin->dernier(), NearVec(t_vect2{10.5f, 5}, kTol));
    EXPECT_FALSE(HasLoop(*margin));
    float farthest = 0.0f;
    for (const t_vect2& p : margin->Elements())
        farthest = std::max(farthest, std::fabs(DistanceToPolyline(p, spike) - 1.0f));
    EXPECT_LT(farthest, kTol);
    EXPECT_GT(NearestApproach(*margin, spike), 1.0f - 3e-3f);
    EXPECT_NEAR(margin->cadre(true).MaxX, 10.5f, kTol);
}

TEST(PolygoneMarginTest, RoundedMarginJumpsNarrowPartsWithoutLoops) {
    struct Case {
        std::string name;
        t_polygone_2d source;
        float marge;
        bool inside;
        t_cadre frame; // expected extent of the result
    } cases[] = {
        // The disk rolling on the inner corners of the arms reaches up to where it touches them.
        {"U arms", kU, 1.5f, true, {1.5f, 1.5f, 8.5f, 5.0f - std::sqrt(2.0f), 0, 0}},
        {"corridor",
         poly({{0, 0},
               {6, 0},
               {6, 2.5f},
               {10, 2.5f},
               {10, 0},
               {16, 0},
               {16, 6},
               {10, 6},
               {10, 3.5f},
               {6, 3.5f},
               {6, 6},
               {0, 6},
               {0, 0}}),
         1.0f,
         true,
         {1, 1, 6.0f - std::sqrt(0.75f), 5, 0, 0}},
        {"L inside", kL, 1.0f, true, {1, 1, 9, 9, 0, 0}},
        {"U outside", kU, 1.5f, false, {-1.5f, -1.5f, 11.5f, 11.5f, 0, 0}},
        // Under the slot the polygon is exactly twice the margin high: the walk runs along the
        // middle line there, which only grazes the slot's corners, to the other side.
        {"slot inside",
         poly({{0, 0}, {10, 0}, {10, 10}, {6, 10}, {6, 2}, {4, 2}, {4, 10}, {0, 10}, {0, 0}}),
         1.0f,
         true,
         {1, 1, 9, 9, 0, 0}},
    };
    for (const auto& c : cases) {
        SvgOnFailure svg(c.name);
        const auto margin = Rounded(c.source, c.marge, c.inside, true, 0.05f, 0.1f);
        svg.Add("source", c.source.Elements());
        svg.Add(c.name, margin->Elements());
        EXPECT_FALSE(HasLoop(*margin)) << c.name;
        // Vertices keep the margin; chords of the arcs cut in by their sagitta.
        EXPECT_GT(NearestVertex(*margin, c.source), c.marge - kTol) << c.name;
        EXPECT_GT(NearestApproach(*margin, c.source), c.marge - 3e-3f) << c.name;
        const t_cadre f = margin->cadre(true);
        EXPECT_NEAR(f.minX, c.frame.minX, kTol) << c.name;
        EXPECT_NEAR(f.minY, c.frame.minY, kTol) << c.name;
        EXPECT_NEAR(f.MaxX, c.frame.MaxX, kTol) << c.name;
        EXPECT_NEAR(f.MaxY, c.frame.MaxY, kTol) << c.name;
    }
}

TEST(PolygoneMarginTest, RoundedMarginBridgesARowOfThinTeeth) {
    // Three teeth 1 wide at the base with their tips 1 apart: a margin of 1 fits between them
    // neither outside nor inside, so the arc round each tip or notch has to stop where its rolling
    // disk meets the next one, also the arc that starts from a vertex contact.
    const t_polygone_2d teeth = poly({{0, 0},
                                      {10, 0},
                                      {10, 5},
                                      {7, 5},
                                      {6.5f, 8},
                                      {6, 5},
                                      {5.5f, 8},
                                      {5, 5},
                                      {4.5f, 8},
                                      {4, 5},
                                      {0, 5},
                                      {0, 0}});
    for (const bool inside : {false, true})
        for (const bool reversed : {false, true}) {
            const std::string name =
                std::string(inside ? "inside" : "outside") + (reversed ? " reversed" : "");
            SvgOnFailure svg(name);
            const t_polygone_2d source = reversed ? Reversed(teeth) : teeth;
            const auto margin = Rounded(source, 1.0f, inside, true, 0.05f, 0.1f);
            svg.Add("source", source.Elements());
            svg.Add(name, margin->Elements());
            EXPECT_FALSE(HasLoop(*margin)) << name;
            // Arc points, meeting points and the points where an arc stops all lie at the margin.
            float farthest = 0.0f;
            for (const t_vect2& p : margin->Elements())
                farthest = std::max(farthest, std::fabs(DistanceToPolyline(p, source) - 1.0f));
            EXPECT_LT(farthest, kTol) << name;
            EXPECT_GT(NearestApproach(*margin, source), 1.0f - 3e-3f) << name;
            const t_cadre f = margin->cadre(true);
            EXPECT_NEAR(f.minY, inside ? 1.0f : -1.0f, kTol) << name;
            // Inside, the scallops under the notches peak where the disks round two of them meet.
            EXPECT_NEAR(f.MaxY, inside ? 5.0f - std::sqrt(0.75f) : 9.0f, inside ? kTol : 2e-3f) << name;
        }
}

TEST(PolygoneMarginTest, RoundedMarginThinsSourceAndResultOnRequest) {
    // The square with every side cut into ten pieces.
    t_polygone_2d fine;
    const t_vect2 corners[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (int side = 0; side < 4; ++side)
        for (int k = 0; k < 10; ++k) {
            const t_vect2 a = corners[side];
            const t_vect2 b = corners[(side + 1) % 4];
            fine.Ajouter({a[0] + (b[0] - a[0]) * float(k) / 10.0f, a[1] + (b[1] - a[1]) * float(k) / 10.0f});
        }
    fine.fermer();
    const t_polygone_2d before(fine);
    SvgOnFailure svg;
    const auto thinSource = fine.get_polygone_marge2(1.0f, false, true, true, false, 0.01f, 0.1f, 0.1f, 0.1f);
    const auto thinBoth = fine.get_polygone_marge2(1.0f, false, true, true, true, 0.05f, 0.1f, 0.1f, 0.1f);
    svg.Add("source", fine.Elements());
    svg.Add("thin source", thinSource->Elements());
    svg.Add("thin both", thinBoth->Elements());
    EXPECT_EQ(thinSource->GetCount(), 4 * 17 + 2);
    EXPECT_LT(thinBoth->GetCount(), thinSource->GetCount());
    EXPECT_GT(thinBoth->GetCount(), 8);
    EXPECT_THAT(thinBoth->dernier(), NearVec(thinBoth->premier(), 0.0f));
    for (const t_vect2& p : thinBoth->Elements())
        EXPECT_NEAR(DistanceToPolyline(p, fine), 1.0f, kTol);
    EXPECT_EQ(fine.Elements(), before.Elements());
}

TEST(PolygoneMarginTest, RoundedMarginEdgeCases) {
    EXPECT_EQ(Rounded(poly({}), 1.0f, false, true)->GetCount(), 0);
    EXPECT_EQ(Rounded(poly({{2, 2}}), 1.0f, false, false)->GetCount(), 0);
    // No room for the margin inside.
    EXPECT_EQ(Rounded(kSquare, 6.0f, true, true)->GetCount(), 0);
    // A closed polygon given without its closing point is read as closed.
    const auto open = poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    SvgOnFailure svg;
    const auto margin = Rounded(open, 1.0f, true, true);
    svg.Add("margin", margin->Elements());
    EXPECT_TRUE(SameCycle(Corners(*margin), {{1, 1}, {9, 1}, {9, 9}, {1, 9}}));
    EXPECT_EQ(open.GetCount(), 4);
}

TEST(PolygoneMarginTest, RoundedMarginInsideStarWithSharpPoints) {
    // No side of the star has its offset middle clear of the sharp points next to it.
    t_polygone_2d star;
    for (int i = 0; i < 10; ++i) {
        const double a = 2.0 * M_PI * i / 10.0;
        const double r = (i % 2) ? 2.5 : 6.0;
        star.Ajouter({float(r * std::cos(a)), float(r * std::sin(a))});
    }
    star.fermer();
    SvgOnFailure svg;
    const auto margin = Rounded(star, 1.2f, true, true, 0.5f, 0.5f);
    svg.Add("source", star.Elements());
    svg.Add("margin", margin->Elements());
    EXPECT_FALSE(HasLoop(*margin));
    EXPECT_GT(NearestVertex(*margin, star), 1.2f - kTol);
    // The sharp points become the meeting points of their offset lines.
    for (const t_vect2 tip : std::vector<t_vect2>{{2.5373f, 0}, {0.7841f, 2.4131f}, {-2.0527f, 1.4914f}}) {
        bool found = false;
        for (const t_vect2& q : margin->Elements())
            found = found || vect2_distance(tip, q) < kTol;
        EXPECT_TRUE(found) << tip[0] << ", " << tip[1];
    }
}

} // namespace
} // namespace tv
