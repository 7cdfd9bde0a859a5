/*
 * Builds small panels, lays a hem along a stretch of their outline with PoserOurlet and measures
 * what comes out. A hem keeps both end points of the stretch, inserts one new point next to each,
 * moves the vertices between them outward and can append the old course as a fold line behind the
 * outline. The tests read the result by index, as a contour, or against an offset computed by
 * clipper_offset. Indices held by the panel or by the caller's list have to follow the inserted
 * points, so order is checked as well as position.
 */
#include "flat_panels/image_base.h"

#include "clipper_offset.h"
#include "foundation/vect_math.h"
#include "panel_fixtures.h"
#include "support/float_matchers.h"
#include "support/polygons.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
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
using test::PanelInside;
using test::poly;
using test::rectangle_corners;
using test::values_of;
using ::testing::ElementsAre;

// 22.5 degrees in radians. Every hem in these tests gets the same value, so differing results come
// from the other arguments.
constexpr float kTheta = std::numbers::pi_v<float> / 8.0f;

std::vector<t_vect2> outline_of(const t_ImageBase& p_panel) {
    return p_panel.GetPolyContourType1Mode1(nullptr)->Elements();
}

// Whatever is not plain kTipeOutline counts as internal, kTipeOutlineArc included, so this suits
// outlines made of straight sides.
std::vector<t_pointQuorsel> internal_points(const t_ImageBase& p_panel) {
    std::vector<t_pointQuorsel> out;
    for (int32_t i = 0; i < p_panel.GetCount(); ++i)
        if (p_panel.get_element(i).Tipe != kTipeOutline)
            out.push_back(p_panel.get_element(i));
    return out;
}

// The distance of P from the line through A and B.
double distance_to_line(t_vect2 P, t_vect2 A, t_vect2 B) {
    // The sign depends on which way the line runs; dropping it lets the callers compare with the
    // width w whatever the direction of the outline.
    return std::fabs(double(vect2_signed_distance_to_line(P, A, B)));
}

TEST(ImageBaseHems, TheRectangleGrowsOnTheHemmedSide) {
    enum Side { kBottom, kRight, kTop, kLeft };
    struct Stretch {
        Side side;
        bool counterClockwise;
        int32_t i1;
        int32_t i2;
    };
    // Each side as the outline runs: counter-clockwise 0 (0, 0), 1 (10, 0), 2 (10, 5), 3 (0, 5);
    // clockwise 0 (0, 0), 1 (0, 5), 2 (10, 5), 3 (10, 0). The last side of each runs over the
    // closing point; with the first point repeated it ends on point 4.
    const std::vector<Stretch> stretches = {
        {kBottom, true, 0, 1}, {kRight, true, 1, 2}, {kTop, true, 2, 3},    {kLeft, true, 3, 0},
        {kLeft, false, 0, 1},  {kTop, false, 1, 2},  {kRight, false, 2, 3}, {kBottom, false, 3, 0},
    };
    for (const Stretch& st : stretches) {
        for (bool repeated : {false, true}) {
            for (float w : {0.02f, 1.0f}) {
                SCOPED_TRACE(::testing::Message()
                             << "side " << st.side << (st.counterClockwise ? " ccw" : " cw")
                             << (repeated ? " repeated" : "") << " w " << w);
                auto panel = outline_panel(rectangle_corners(st.counterClockwise), repeated);
                const int32_t i2 = repeated && st.i2 == 0 ? 4 : st.i2;
                // A plain side has no vertex between its ends, so the start also serves as the
                // third index, which names an inner point in the tests with longer stretches.
                panel->PoserOurlet(w, st.i1, i2, st.i1, nullptr, "Hem", true, kTheta);

                const t_polygone_2d outline = poly(outline_of(*panel));
                // Four corners and two hem points make six; the contour has one more, and a
                // repeated first point adds another.
                EXPECT_EQ(outline.GetCount(), repeated ? 8 : 7);
                const t_cadre frame = outline.cadre(true);
                EXPECT_NEAR(frame.minX, st.side == kLeft ? -w : 0.0f, 1e-5);
                EXPECT_NEAR(frame.MaxX, st.side == kRight ? 10.0f + w : 10.0f, 1e-5);
                EXPECT_NEAR(frame.minY, st.side == kBottom ? -w : 0.0f, 1e-5);
                EXPECT_NEAR(frame.MaxY, st.side == kTop ? 5.0f + w : 5.0f, 1e-5);
                // The hem adds a strip of side length times w. The smallest case, 5 x 0.02 = 0.1,
                // is still far above the tolerance of 1e-4.
                const float grown = st.side == kBottom || st.side == kTop ? 10.0f * w : 5.0f * w;
                EXPECT_NEAR(outline.Getsurface(), 50.0f + grown, 1e-4);

                // The fold line: the old side as one two-point trace.
                const std::vector<t_pointQuorsel> fold = internal_points(*panel);
                ASSERT_EQ(fold.size(), 2u);
                EXPECT_EQ(fold[0].Tipe, kTipeTrace);
                EXPECT_EQ(fold[1].Mode, kModeElementEnd);
                EXPECT_EQ(fold[0].ElemIdent, "Hem");
            }
        }
    }
}

// Without the fold line the panel holds 4 + 2 points. The new ones stand between the old ends, so
// the outline steps down from (0, 0), runs along the hem and steps up to (10, 0). The area is 50 +
// 10.
TEST(ImageBaseHems, TheBottomHemInOrderAndWithoutFoldLine) {
    auto panel = outline_panel(rectangle_corners(true), false);
    panel->PoserOurlet(1.0f, 0, 1, 0, nullptr, "Hem", false, kTheta);
    EXPECT_EQ(panel->GetCount(), 6);
    const std::vector<t_vect2> expected = {{0, 0}, {0, -1}, {10, -1}, {10, 0}, {10, 5}, {0, 5}};
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_THAT(panel->get_pointXY(i), NearVec(expected[size_t(i)], 1e-5)) << i;
    EXPECT_EQ(panel->GetSurface(), 60.0f);
}

// The moved inner vertices are looked up among those of clipper_offset, in whatever order it
// returns them. The two new end points are no vertices of that offset, because they stay on the
// neighbouring sides, so they are checked by their distances to the lines instead. For the stretch
// 0 to 4 the new points are 1 and 5, the inner ones 2 to 4, and the old end moves to 6.
TEST(ImageBaseHems, InnerVerticesTakeTheMitredOutwardOffset) {
    struct Case {
        const char* name;
        std::vector<t_vect2> corners;
        int32_t s;
        int32_t mid;
        int32_t e;
    };
    const std::vector<Case> cases = {{"gentle", test::gentle_corners(), 0, 2, 4},
                                     {"L inner corner", test::l_corners(), 2, 3, 4}};
    const float w = 0.3f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto panel = outline_panel(c.corners, false);
        panel->PoserOurlet(w, c.s, c.e, c.mid, nullptr, "", false, kTheta);
        const t_polygone_2d outward = clipper_offset(c.corners, w);
        // The outline now runs ..., X_s, S', the moved inner vertices, E', X_e, ...
        const int32_t n = int32_t(c.corners.size());
        ASSERT_EQ(panel->GetCount(), n + 2);
        for (int32_t k = c.s + 2; k <= c.e; ++k)
            EXPECT_TRUE(has_vertex_near(outward, panel->get_pointXY(k), 1e-4)) << k;
        const t_vect2 S = panel->get_pointXY(c.s + 1);
        const t_vect2 E = panel->get_pointXY(c.e + 1);
        // The remainder is taken in size_t, so the size is added first: for s = 0 the index s - 1
        // becomes n - 1 instead of a huge unsigned number.
        const auto X = [&c](int32_t k) {
            return c.corners[size_t((k + int32_t(c.corners.size())) % c.corners.size())];
        };
        // On the lines of the neighbouring sides, w from the end sides of the stretch.
        EXPECT_NEAR(distance_to_line(S, X(c.s - 1), X(c.s)), 0.0, 1e-5);
        EXPECT_NEAR(distance_to_line(S, X(c.s), X(c.s + 1)), w, 1e-5);
        EXPECT_NEAR(distance_to_line(E, X(c.e), X(c.e + 1)), 0.0, 1e-5);
        EXPECT_NEAR(distance_to_line(E, X(c.e - 1), X(c.e)), w, 1e-5);
        EXPECT_THAT(panel->get_pointXY(c.s), NearVec(X(c.s), 0.0));
        EXPECT_THAT(panel->get_pointXY(c.e + 2), NearVec(X(c.e), 0.0));
    }
}

// For a hem from 10 to 15, indices up to the start stay, inner ones go up by one and those behind
// the end by two: 12 becomes 13 and 20 becomes 22. An index of an internal point becomes 0,
// although the point itself lives on at 32. Unset indices stay at -1.
TEST(ImageBaseHems, FollowedIndicesKeepNamingTheirPoints) {
    const std::vector<t_vect2> points = test::unit_rectangle_points();
    auto panel = outline_panel(points, false);
    panel->Ajoute(kTipeMark, kModeElementEnd, 5.0f, 2.0f); // internal point 30
    // Before the right side (3), inside it (12), after it (20, 27) and the internal point.
    panel->Setpoints_coutures({3, 20, 12, 27, 30, 0});
    panel->SetIdDroitFil1(20);
    panel->SetIdDroitFil2(3);
    panel->SetIdDroitFil4(30);
    panel->SetindicePosMarquage(27);
    panel->SetindiceDirMarquage2(12);
    for (int32_t v : {3, 20})
        PanelInside::selection(*panel).ajouter(v);
    t_liste_indice followed;
    for (int32_t v : {25, 30, 9})
        followed.ajouter(v);

    panel->PoserOurlet(0.5f, 10, 15, 12, &followed, "", true, kTheta);

    ASSERT_EQ(panel->GetCount(), 39); // two hem points, the mark, a fold line of six points
    EXPECT_EQ(panel->Getpoints_coutures(), (t_indice_points_coutures{3, 22, 13, 29, 0, 0}));
    EXPECT_EQ(panel->GetIdDroitFil1(), 22);
    EXPECT_EQ(panel->GetIdDroitFil2(), 3);
    EXPECT_EQ(panel->GetIdDroitFil3(), -1);
    EXPECT_EQ(panel->GetIdDroitFil4(), 0);
    EXPECT_EQ(panel->GetindicePosMarquage(), 29);
    EXPECT_EQ(panel->GetindiceDirMarquage(), -1);
    EXPECT_EQ(panel->GetindiceDirMarquage2(), 13);
    EXPECT_THAT(values_of(PanelInside::selection(*panel)), ElementsAre(3, 22));
    EXPECT_THAT(values_of(followed), ElementsAre(27, 0, 9));
    // Looking up the coordinates proves that the new numbers still name the same points. Only 13
    // has moved, from (10, 2) to (10.5, 2), as it lies on the hemmed stretch.
    for (auto [index, at] : std::vector<std::pair<int32_t, t_vect2>>{
             {3, {3, 0}}, {22, {5, 5}}, {29, {0, 3}}, {27, {0, 5}}, {9, {9, 0}}, {13, {10.5f, 2}}})
        EXPECT_THAT(panel->get_pointXY(index), NearVec(at, 1e-5)) << index;
    EXPECT_THAT(panel->get_pointXY(32), NearVec(t_vect2{5.0f, 2.0f}, 0.0)); // the mark
}

TEST(ImageBaseHems, AShortStretchContinuingItsSidesStaysOnTheirLine) {
    // A stretch of one unit in the middle of a 30-unit straight bottom: its ends are brought
    // back onto the line of the sides it continues.
    std::vector<t_vect2> points;
    for (int i = 0; i <= 30; ++i)
        points.push_back({float(i), 0.0f});
    points.push_back({30.0f, 5.0f});
    points.push_back({0.0f, 5.0f});
    auto panel = outline_panel(points, false);
    panel->PoserOurlet(0.5f, 14, 15, 14, nullptr, "", false, kTheta);
    ASSERT_EQ(panel->GetCount(), int32_t(points.size()) + 2);
    // The 31 bottom points and the two inserted ones now fill 0 to 32. The hem's line at distance
    // 0.5 is parallel to the neighbouring sides and has no crossing with them.
    for (int32_t i = 0; i <= 32; ++i)
        EXPECT_NEAR(panel->get_pointXY(i)[1], 0.0f, 1e-5) << i;
}

// A width of 1000 on a 10 by 5 panel must leave no half-done work: no fold line although one is
// asked for, and no shifted index, where an ordinary hem here would turn 20 into 22 and 25 into
// 27.
TEST(ImageBaseHems, ADegenerateStretchChangesNothing) {
    const std::vector<t_vect2> points = test::unit_rectangle_points();
    auto panel = outline_panel(points, false);
    panel->Setpoints_coutures({3, 20, 12, 27, 29, 0});
    t_liste_indice followed;
    followed.ajouter(25);
    panel->PoserOurlet(1000.0f, 10, 15, 12, &followed, "", true, kTheta);
    EXPECT_EQ(panel->GetCount(), 30);
    for (int32_t i = 0; i < 30; ++i)
        EXPECT_THAT(panel->get_pointXY(i), NearVec(points[size_t(i)], 0.0));
    EXPECT_EQ(panel->Getpoints_coutures(), (t_indice_points_coutures{3, 20, 12, 27, 29, 0}));
    EXPECT_THAT(values_of(followed), ElementsAre(25));
}

} // namespace
} // namespace tv
