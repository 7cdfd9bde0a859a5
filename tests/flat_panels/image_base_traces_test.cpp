/*
 * Exercises a t_ImageBase panel, a flat list of typed points that starts with its outline, in two
 * stages. First come the queries on the outline itself: its closed polygon, neighbouring points,
 * area and shifted vertices. Then come the calls that append to the panel: PoseTraceInterne
 * through the pose helper, and PoserTraceContour for lines that follow the outline. Appended
 * points land behind the outline, so these tests know or record the point count beforehand and
 * read what follows it with points_after. A trace with a text takes another path and ends up in
 * the panel's list of marks instead of its points.
 */
#include "flat_panels/image_base.h"

#include "clipper_offset.h"
#include "curves/lettering.h"
#include "panel_fixtures.h"
#include "support/float_matchers.h"
#include "support/polygons.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::clipper_offset;
using test::has_vertex_near;
using test::NearVec;
using test::outline_panel;
using test::panel_of;
using test::poly;
using test::rectangle_corners;
using test::values_of;
using ::testing::ElementsAre;

constexpr float kPiImageBaseTraces = std::numbers::pi_v<float>;

// Every character half as wide as the text is high.
class FixedMetrics : public LetteringMetrics {
public:
    // The arguments are ignored apart from the text, so "AB" measures 100 by 100 whatever size is
    // asked for. A text of two characters is therefore exactly as wide as it is high, which keeps
    // the mark positions below easy to work out.
    TextExtent MeasureText(const std::string&, int32_t, const std::string& p_text) const override {
        return {50.0f * static_cast<float>(p_text.size()), 100.0f};
    }
};

// The arguments of PoseTraceInterne, with the extension and smoothing off.
struct TraceArgs {
    // One density per trace vertex; a null list leaves the densities of the added points at 0.
    const t_liste_reels* av = nullptr;
    const t_liste_reels* ap = nullptr;
    // Values down at -9 and below that appear in these tests switch the extension off, even with
    // both prolonge flags set; -8.9 switches it on.
    float factProlongation = -10.0f;
    bool lissage = false;
    std::string text;
    bool cut = false;
    bool prolongeDebut = false;
    bool prolongeFin = false;
    const t_polygone_2d* contour = nullptr;
    // When set, traces are clipped to this polygon instead of the panel's own outline.
    const t_polygone_2d* augmented = nullptr;
    // Adds the trace as given, including points that lie outside the outline.
    bool noPolyModification = false;
};

// Fixes the arguments that the tests do not vary. "Layer", "Elem", the width 0.25 and the colour
// {1, 2, 3} are compared again on each added point, so a change here must be made in the clipping
// test too.
void pose(t_ImageBase& p_panel, const t_polygone_2d& p_trace, const TraceArgs& a) {
    p_panel.PoseTraceInterne(p_trace, a.av, a.ap, a.factProlongation, "Layer", "Elem", a.lissage, 0.005f,
                             0.0f, a.text, a.cut, a.prolongeDebut, a.prolongeFin, 0.25f, t_coulRGB{1, 2, 3},
                             a.contour, a.augmented, a.noPolyModification, false, 0.0f, false, false, "",
                             false);
}

// Reduces points to (Tipe, Mode) pairs so that a whole sequence can be compared at once. In the
// expected lists a run ends with mode 5 and its earlier points have mode 1.
std::vector<std::pair<int32_t, int32_t>> kinds(const std::vector<t_pointQuorsel>& p_points) {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const t_pointQuorsel& p : p_points)
        out.emplace_back(p.Tipe, p.Mode);
    return out;
}

// ---- outline ------------------------------------------------------------------------------------

TEST(ImageBaseOutline, ThePolygonOfTheLeadingOutlineRun) {
    // The trace point at index 3 ends the leading run, so the outline point (5, 5) behind it must
    // not reach the polygon.
    auto panel = panel_of({{kTipeOutline, kModeOrdinary, 0, 0},
                           {kTipeOutline, kModeOrdinary, 2, 0},
                           {kTipeOutline, kModeOrdinary, 2, 1},
                           {kTipeTrace, kModeElementEnd, 1, 0.5f},
                           {kTipeOutline, kModeOrdinary, 5, 5}});
    t_liste_indice corresp;
    // The polygon is closed by repeating its first point, and corresp gives the panel index behind
    // each polygon point. Three outline points thus yield four entries, the last one pointing back
    // to index 0.
    const auto outline = panel->GetPolyContourType1Mode1(&corresp);
    EXPECT_EQ(outline->Elements(), poly({{0, 0}, {2, 0}, {2, 1}, {0, 0}}).Elements());
    EXPECT_THAT(values_of(corresp), ElementsAre(0, 1, 2, 0));

    auto arcStart = panel_of({{kTipeOutline, kModeArcStart, 0, 0}, {kTipeOutlineArc, kModeOrdinary, 1, 1}});
    t_liste_indice none;
    // An arc start at the head of the panel is not an ordinary outline point, so the run ends
    // before it has begun and both results are empty.
    EXPECT_EQ(arcStart->GetPolyContourType1Mode1(&none)->GetCount(), 0);
    EXPECT_EQ(none.GetCount(), 0);
}

TEST(ImageBaseOutline, NeighbouringOutlinePointsGoRound) {
    auto panel = panel_of({{kTipeOutline, kModeOrdinary, 0, 0},
                           {kTipeTrace, kModeOrdinary, 1, 0},
                           {kTipeOutline, kModeOrdinary, 2, 0},
                           {kTipeMark, kModeElementEnd, 3, 0}});
    // The search steps over points of other types and wraps at the end of the list: from 0 it
    // skips the trace at 1 and finds 2, from 2 it passes the mark at 3 and comes back to 0.
    EXPECT_EQ(panel->GetIdPtContourSuivant(0), 2);
    EXPECT_EQ(panel->GetIdPtContourSuivant(2), 0);
    // The starting index need not be an outline point itself: the mark at 3 and the trace at 1 are
    // accepted too.
    EXPECT_EQ(panel->GetIdPtContourSuivant(3), 0);
    EXPECT_EQ(panel->GetIdPtContourPrecedent(0), 2);
    EXPECT_EQ(panel->GetIdPtContourPrecedent(1), 0);

    auto lone = panel_of({{kTipeOutline, kModeOrdinary, 0, 0}, {kTipeTrace, kModeOrdinary, 1, 0}});
    // A single outline point is its own neighbour in both directions, so a caller that walks round
    // must be ready to get the same index back.
    EXPECT_EQ(lone->GetIdPtContourSuivant(0), 0);
    EXPECT_EQ(lone->GetIdPtContourPrecedent(0), 0);
}

TEST(ImageBaseOutline, AreaOfTheOutlineRun) {
    // The second argument repeats the first corner at the end; the area must not depend on that
    // extra point.
    auto square = outline_panel({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true);
    EXPECT_FLOAT_EQ(square->CalcSurface(), 1.0f);
    // A mark behind the outline run lies far outside the square and must leave the area at 1.
    square->Ajoute(kTipeMark, kModeElementEnd, 9.0f, 9.0f);
    EXPECT_FLOAT_EQ(square->GetSurface(), 1.0f);
    // Clockwise gives the same area.
    auto clockwise = outline_panel(rectangle_corners(false), true);
    EXPECT_FLOAT_EQ(clockwise->GetSurface(), 50.0f);
    // An empty panel has area 0.
    EXPECT_EQ(t_ImageBase().CalcSurface(), 0.0f);
}

// ---- outline vertex offsets ---------------------------------------------------------------------

TEST(ImageBaseOutline, VertexOffsetsMoveOutwardForPositiveDistances) {
    // With start set, the vertex moves at right angles to the edge that leaves it; with end set,
    // at right angles to the edge that arrives. With neither, it moves to the mitred corner, so
    // (10, 0) at distance 0.5 goes to (10.5, -0.5).
    struct Case {
        const char* name;
        bool counterClockwise;
        int32_t vertex;
        bool start;
        bool end;
        float d;
        t_vect2 expected;
    };
    // Counter-clockwise the bottom runs from vertex 0 to 1; clockwise from 3 to 0 (or 4).
    const std::vector<Case> cases = {
        {"ccw start", true, 0, true, false, 0.5f, {0.0f, -0.5f}},
        {"ccw end", true, 1, false, true, 0.5f, {10.0f, -0.5f}},
        {"ccw start inward", true, 0, true, false, -0.5f, {0.0f, 0.5f}},
        {"ccw inner corner", true, 1, false, false, 0.5f, {10.5f, -0.5f}},
        {"cw start", false, 3, true, false, 0.5f, {10.0f, -0.5f}},
        {"cw end", false, 0, false, true, 0.5f, {0.0f, -0.5f}},
        {"cw end at the closing point", false, 4, false, true, 0.5f, {0.0f, -0.5f}},
        {"cw end inward", false, 0, false, true, -0.5f, {0.0f, 0.5f}},
        {"cw inner corner", false, 0, false, false, 0.5f, {-0.5f, -0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<t_vect2> corners = rectangle_corners(c.counterClockwise);
        // The closing point gives the polygon a vertex 4 that coincides with vertex 0, which the
        // closing point case needs.
        corners.push_back(corners.front());
        const t_polygone_2d O = poly(corners);
        // The side flag has to follow the direction of rotation. It is true for a clockwise
        // outline, and with it a positive distance points outward for both directions.
        const bool side = !O.SensRotationIsTrigo();
        EXPECT_EQ(side, !c.counterClockwise);
        EXPECT_THAT(t_ImageBase::PointDecaleContour(O, c.vertex, kPiImageBaseTraces / 8, false, side, c.d,
                                                    c.start, c.end),
                    NearVec(c.expected, 1e-5));
    }
    // Where the outline turns back, the vertex stays.
    const t_polygone_2d spike = poly({{0, 0}, {4, 0}, {2, 0}, {2, 3}, {0, 3}, {0, 0}});
    // At (4, 0) the outline arrives going right and leaves going left, so the two edges have no
    // mitre point. The tolerance of 0 demands that the vertex comes back unchanged.
    EXPECT_THAT(
        t_ImageBase::PointDecaleContour(spike, 1, kPiImageBaseTraces / 8, false, false, 0.5f, false, false),
        NearVec(t_vect2{4.0f, 0.0f}, 0.0));
}

// ---- internal traces ----------------------------------------------------------------------------

TEST(ImageBaseTraces, TracesAreClippedToTheContourInRuns) {
    // The expected points and kinds run in parallel, one entry for each point that the panel
    // gains.
    struct Case {
        const char* name;
        t_polygone_2d trace;
        TraceArgs args;
        std::vector<t_vect2> points;
        std::vector<std::pair<int32_t, int32_t>> kinds;
    };
    // The rectangle is 10 wide and 5 high. The first trace meets x = 0 after a sixth of its first
    // segment, so y = 2 + 0.5 / 6. The second climbs 5 over 3 units of x and reaches the top, y =
    // 5, at three fifths: x = 2 + 1.8 = 3.8, and by symmetry 6.2 on the way down. In the third,
    // the vertex at 10.00005 is so close to the side that it stands in for the crossing, and no
    // second point is added beside it.
    const std::vector<Case> cases = {
        {"out, in, out: one run between the crossings",
         poly({{-1, 2}, {5, 2.5f}, {11, 2}}),
         {},
         {{0, 2.0f + 0.5f / 6.0f}, {5, 2.5f}, {10, 2.0f + 0.5f / 6.0f}},
         {{3, 1}, {3, 1}, {3, 5}}},
        {"leaving and coming back: two runs",
         poly({{2, 2}, {5, 7}, {8, 2}}),
         {},
         {{2, 2}, {3.8f, 5}, {6.2f, 5}, {8, 2}},
         {{3, 1}, {3, 5}, {3, 1}, {3, 5}}},
        {"a crossing near a vertex is the vertex",
         poly({{5, 2}, {10.00005f, 2}, {12, 2}}),
         {},
         {{5, 2}, {10.00005f, 2}},
         {{3, 1}, {3, 5}}},
        {"extension off at -9",
         poly({{2, 2}, {8, 2}}),
         [] {
             // Both ends ask for an extension, so the factor alone keeps the trace at its two
             // points.
             TraceArgs a;
             a.factProlongation = -9.0f;
             a.prolongeDebut = a.prolongeFin = true;
             return a;
         }(),
         {{2, 2}, {8, 2}},
         {{3, 1}, {3, 5}}},
        {"extension on at -8.9",
         poly({{2, 2}, {8, 2}}),
         [] {
             // Just above the limit, both ends are carried on to the sides at x = 0 and x = 10.
             // The original ends stay as points inside the run, which grows from two points to
             // four.
             TraceArgs a;
             a.factProlongation = -8.9f;
             a.prolongeDebut = a.prolongeFin = true;
             return a;
         }(),
         {{0, 2}, {2, 2}, {8, 2}, {10, 2}},
         {{3, 1}, {3, 1}, {3, 1}, {3, 5}}},
        {"a cut of two points",
         poly({{2, 2}, {8, 2}}),
         [] {
             // A cut changes the type from 3 to 8 but keeps the same sequence of modes.
             TraceArgs a;
             a.cut = true;
             return a;
         }(),
         {{2, 2}, {8, 2}},
         {{8, 1}, {8, 5}}},
        {"a cut of one point",
         poly({{2, 2}}),
         [] {
             // A single point is both first and last, so it carries the end mode. As a cut it is
             // of type 8, while a plain trace of one point becomes type 4.
             TraceArgs a;
             a.cut = true;
             return a;
         }(),
         {{2, 2}},
         {{8, 5}}},
        {"a trace of one point", poly({{2, 2}}), {}, {{2, 2}}, {{4, 5}}},
        {"whole, without clipping",
         poly({{-1, 2}, {11, 2}}),
         [] {
             // Both ends lie one unit outside the rectangle and are kept where they are.
             TraceArgs a;
             a.noPolyModification = true;
             return a;
         }(),
         {{-1, 2}, {11, 2}},
         {{3, 1}, {3, 5}}},
        {"a trace wholly outside adds nothing", poly({{11, 1}, {12, 2}}), {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh panel with an unrepeated outline of four points, so the added
        // points start at index 4.
        auto panel = outline_panel(rectangle_corners(true), false);
        pose(*panel, c.trace, c.args);
        const std::vector<t_pointQuorsel> added = test::points_after(*panel, 4);
        // The loop indexes c.points by the number of added points, so a differing size has to stop
        // the test here.
        ASSERT_EQ(added.size(), c.points.size());
        for (size_t i = 0; i < added.size(); ++i) {
            // The extra parentheses keep the preprocessor from splitting the macro argument at the
            // commas inside the braces.
            EXPECT_THAT((t_vect2{added[i].X, added[i].Y}), NearVec(c.points[i], 1e-5)) << i;
            EXPECT_EQ(added[i].LayerIdent, "Layer");
            EXPECT_EQ(added[i].ElemIdent, "Elem");
            EXPECT_EQ(added[i].Width, 0.25f);
            EXPECT_EQ(added[i].Couleur, (t_coulRGB{1, 2, 3}));
        }
        EXPECT_EQ(kinds(added), c.kinds);
        EXPECT_EQ(panel->get_pointXY(1), (t_vect2{10, 0})); // the outline stays
    }
}

TEST(ImageBaseTraces, CrossingsTakeInterpolatedDensities) {
    auto panel = outline_panel(rectangle_corners(true), false);
    // One density for each of the two vertices of the trace used below.
    const t_liste_reels av = [] {
        t_liste_reels l;
        l.Ajouter(2.0f);
        l.Ajouter(6.0f);
        return l;
    }();
    TraceArgs args;
    args.av = &av;
    // The outline's left side is crossed a quarter of the way along.
    pose(*panel, poly({{-2, 2}, {6, 2}}), args);
    const std::vector<t_pointQuorsel> added = test::points_after(*panel, 4);
    ASSERT_EQ(added.size(), 2u);
    // The density is interpolated like the position: 2 + 0.25 * (6 - 2) = 3.
    EXPECT_FLOAT_EQ(added[0].DensiteAv, 3.0f);
    // The trace ends inside the rectangle, so its last vertex keeps its own density.
    EXPECT_FLOAT_EQ(added[1].DensiteAv, 6.0f);
    EXPECT_EQ(added[0].DensiteAp, 0.0f);

    // A separate, larger contour clips, the panel's outline stays.
    const t_polygone_2d augmented = poly({{-1, -1}, {11, -1}, {11, 6}, {-1, 6}, {-1, -1}});
    // args still holds the density list, and the second trace has two vertices as well, so the
    // list still matches it.
    args.augmented = &augmented;
    pose(*panel, poly({{-2, 3}, {6, 3}}), args);
    // Index 6 follows the four outline points and the two points of the first trace.
    EXPECT_THAT(panel->get_pointXY(6), NearVec(t_vect2{-1.0f, 3.0f}, 1e-6));
    // From x = -2 to 6, the larger contour's side at x = -1 is met after an eighth of the way: 2 +
    // 4 / 8 = 2.5.
    EXPECT_FLOAT_EQ(panel->get_element(6).DensiteAv, 2.5f);
}

TEST(ImageBaseTraces, ALineWithATextBecomesMarksWhereTheyFit) {
    FixedMetrics metrics;
    // Declared after metrics, so it is destroyed first and the metrics outlive it.
    ScopedLetteringMetrics scoped(metrics);
    TraceArgs args;
    args.text = "AB";
    auto large = outline_panel({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, false);
    pose(*large, poly({{50, 50}, {51, 50}}), args);
    // The text replaces the line: no point is added, only a mark on either side.
    EXPECT_EQ(large->GetCount(), 4);
    ASSERT_EQ(large->Getliste_ecriture().GetCount(), 2);
    const t_ecriture left = large->Getliste_ecriture().get_ecriture(0);
    // At height 1 the text is 1 wide and spans the line from x = 50 to 51. The upper mark starts
    // 0.125 above the line; the lower one starts at 50 - 0.125 - 1 = 48.875, leaving the same gap
    // beneath the line.
    EXPECT_THAT(left.E_position, NearVec(t_vect2{50.0f, 50.125f}, 1e-5));
    EXPECT_FLOAT_EQ(left.E_hauteur, 1.0f);
    EXPECT_FLOAT_EQ(left.E_angleRad, 0.0f);
    EXPECT_EQ(left.E_texte, "AB");
    EXPECT_THAT(large->Getliste_ecriture().get_ecriture(1).E_position,
                NearVec(t_vect2{50.0f, 48.875f}, 1e-5));

    // Near the top side only the mark below the line fits.
    pose(*large, poly({{50, 99.5f}, {51, 99.5f}}), args);
    // A mark above the line would reach 99.5 + 0.125 + 1 = 100.625, beyond the top at 100. The one
    // below starts at 99.5 - 1.125 = 98.375 and is appended behind the first two.
    ASSERT_EQ(large->Getliste_ecriture().GetCount(), 3);
    EXPECT_THAT(large->Getliste_ecriture().get_ecriture(2).E_position,
                NearVec(t_vect2{50.0f, 98.375f}, 1e-5));
}

// ---- traces along the outline -------------------------------------------------------------------

TEST(ImageBaseTraces, ATraceAlongTheBottomOfEitherRectangle) {
    // i1 and i2 bound the bottom side in the outline's own direction. Clockwise the side ends at
    // vertex 0, or at its repeat, vertex 4, when the outline is closed explicitly.
    struct Case {
        const char* name;
        bool counterClockwise;
        bool repeated;
        int32_t i1;
        int32_t i2;
    };
    const std::vector<Case> cases = {{"ccw", true, false, 0, 1},
                                     {"ccw repeated", true, true, 0, 1},
                                     {"cw", false, false, 3, 0},
                                     {"cw repeated", false, true, 3, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto panel = outline_panel(rectangle_corners(c.counterClockwise), c.repeated);
        // The count is 4 or 5 depending on the repeated corner, so it is taken from the panel.
        const int32_t before = panel->GetCount();
        panel->PoserTraceContour(0.1f, c.i1, c.i2, c.i1, nullptr, "Fold");
        const std::vector<t_pointQuorsel> added = test::points_after(*panel, before);
        // The number of points is left open; their height and their extent in x are what the test
        // fixes.
        ASSERT_GE(added.size(), 2u);
        float minX = 1e9f;
        float maxX = -1e9f;
        for (const t_pointQuorsel& p : added) {
            // The bottom lies at y = 0, so 0.1 is inside the rectangle for both directions of
            // rotation.
            EXPECT_NEAR(p.Y, 0.1f, 1e-5);
            EXPECT_EQ(p.Tipe, kTipeTrace);
            EXPECT_EQ(p.ElemIdent, "Fold");
            EXPECT_EQ(p.Couleur, kDefaultPointColour);
            minX = std::min(minX, p.X);
            maxX = std::max(maxX, p.X);
        }
        EXPECT_EQ(added.back().Mode, kModeElementEnd);
        // The trace reaches both vertical sides in full instead of stopping short by the offset
        // distance.
        EXPECT_NEAR(minX, 0.0f, 1e-5);
        EXPECT_NEAR(maxX, 10.0f, 1e-5);
    }
}

TEST(ImageBaseTraces, ATraceAlongAGentleStretchIsTheMitredInwardOffset) {
    const std::vector<t_vect2> corners = test::gentle_corners();
    auto panel = outline_panel(corners, false);
    panel->PoserTraceContour(0.1f, 0, 4, 2, nullptr, "Allowance");
    const std::vector<t_pointQuorsel> added = test::points_after(*panel, int32_t(corners.size()));
    // One point for each of the corners 0 to 4.
    ASSERT_EQ(added.size(), 5u);
    // Clipper supplies an independent result to compare with; a negative distance shrinks the
    // polygon.
    const t_polygone_2d inward = clipper_offset(corners, -0.1);
    // The first and last points are left out because they end on the neighbouring sides, not at
    // mitred corners.
    for (size_t i = 1; i + 1 < added.size(); ++i)
        EXPECT_TRUE(has_vertex_near(inward, {added[i].X, added[i].Y}, 1e-4)) << i;
    // The ends lie on the vertical sides next to the stretch.
    EXPECT_NEAR(added.front().X, 0.0f, 1e-5);
    EXPECT_NEAR(added.back().X, corners[4][0], 1e-5);
}

} // namespace
} // namespace tv
