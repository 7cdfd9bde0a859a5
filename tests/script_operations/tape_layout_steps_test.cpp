/*
 * Checks the single steps of a tape layout, each with small hand-made input and without a sail or
 * zone. The tests cover splitting a piece into overlapping tapes with their end codes, thinning
 * out passes, lengthening short tapes, dropping crowded centre line points and naming reference
 * points. End codes link several steps: a path's code is passed down to its pieces, and a piece's
 * code to its tapes.
 */
#include "script_operations/tape_layout.h"

#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "layout_scripts/tapes.h"
#include "seams/script_string_sail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

// Code 0 marks the path's start, 1 its end, 2 both and -1 neither. A lone piece keeps the path's
// code. Of several, the first can get only the start, the last only the end, and an inner one gets
// -1: code 2 over three pieces gives 0, -1, 1.
TEST(TapeLayoutSteps, PieceEndCodesFollowThePath) {
    struct PieceCodeCase {
        int32_t pathCode, index, count, expected;
    };
    const PieceCodeCase cases[] = {
        {2, 0, 1, 2}, {-1, 0, 1, -1}, {2, 0, 3, 0},  {2, 1, 3, -1}, {2, 2, 3, 1},
        {0, 0, 2, 0}, {0, 1, 2, -1},  {1, 0, 2, -1}, {1, 1, 2, 1},  {-1, 2, 3, -1},
    };
    for (const PieceCodeCase& c : cases)
        EXPECT_EQ(tape_piece_end_code(c.pathCode, c.index, c.count), c.expected)
            << c.pathCode << " " << c.index << "/" << c.count;
}

TEST(TapeLayoutSteps, DebugFilterKeepsTheListedPaths) {
    EXPECT_TRUE(tape_debug_keeps_path("", 7));
    EXPECT_TRUE(tape_debug_keeps_path("1; 3;5", 3));
    EXPECT_TRUE(tape_debug_keeps_path("1;3;5", 5));
    EXPECT_FALSE(tape_debug_keeps_path("1;3;5", 0));
    // An entry has to be a number as a whole, so 2a does not stand for path 2.
    EXPECT_FALSE(tape_debug_keeps_path("x;2a", 2));
}

std::vector<TapeSurfacePoint> points_along_x(const std::vector<float>& p_xs) {
    std::vector<TapeSurfacePoint> points;
    for (float x : p_xs)
        points.push_back({{x, 1, 0}, {0, 0, 1}, true});
    return points;
}

TEST(TapeLayoutSteps, PieceOfFivePointsGivesFourOverlappingTapes) {
    t_ScriptStringSail script;
    script.f_tapeOverlap = 0.2f;
    std::vector<std::unique_ptr<t_tape>> tapes;
    auto points = points_along_x({0, 1, 2, 3, 4});
    points[2].onMould = false;
    // The braces hold the piece's end code, its extensions at start and end, the pass and the
    // section. An overlap of 0.2 moves each inner joint by 0.1 both ways, so the tape from 1 to 2
    // runs from 0.9 to 2.1, while the outer ends stay at 0 and 4.
    append_piece_tapes(points, {2, {0.3f, 0.4f}, 7, 1}, script, tapes);
    ASSERT_EQ(tapes.size(), 4u);
    const float expectedStart[] = {0.0f, 0.9f, 1.9f, 2.9f};
    const float expectedEnd[] = {1.1f, 2.1f, 3.1f, 4.0f};
    for (size_t j = 0; j < 4; ++j) {
        const t_tape& t = *tapes[j];
        EXPECT_NEAR(t.f_Pt1[0], expectedStart[j], 1e-6f) << j;
        EXPECT_NEAR(t.f_Pt2[0], expectedEnd[j], 1e-6f) << j;
        EXPECT_EQ(t.f_SourceScript, &script);
        EXPECT_EQ(t.f_idPass, 7);
        EXPECT_EQ(t.f_idSection, 1);
    }
    // Point 2 is shared by tapes 1 and 2, so its flag shows up at the end of one and the start of
    // the next.
    EXPECT_FALSE(tapes[1]->f_Pt2IniOnMould);
    EXPECT_FALSE(tapes[2]->f_Pt1IniOnMould);
    EXPECT_TRUE(tapes[2]->f_Pt2IniOnMould);
    // The piece's extensions go to its two outer ends alone: 0.3 to the start of the first tape
    // and 0.4 to the end of the last.
    EXPECT_EQ(tapes[0]->f_prolongationTape, (t_vect2{0.3f, 0}));
    EXPECT_EQ(tapes[1]->f_prolongationTape, (t_vect2{0, 0}));
    EXPECT_EQ(tapes[3]->f_prolongationTape, (t_vect2{0, 0.4f}));
    EXPECT_EQ(tapes[0]->f_tapeIsExtreme, 0);
    EXPECT_EQ(tapes[1]->f_tapeIsExtreme, -1);
    EXPECT_EQ(tapes[3]->f_tapeIsExtreme, 1);

    // A piece of two points hands its own code to its only tape.
    tapes.clear();
    append_piece_tapes(points_along_x({0, 1}), {2, {0, 0}, 0, -1}, script, tapes);
    ASSERT_EQ(tapes.size(), 1u);
    EXPECT_EQ(tapes[0]->f_tapeIsExtreme, 2);
    EXPECT_EQ(tapes[0]->f_Pt2[0], 1.0f);
}

// Six tapes in a row across y, each one its index.
std::vector<std::unique_ptr<t_tape>> six_tapes() {
    std::vector<std::unique_ptr<t_tape>> tapes;
    for (int32_t i = 0; i < 6; ++i) {
        auto t = std::make_unique<t_tape>();
        t->f_Pt1 = {0, static_cast<float>(i), 0};
        t->f_Pt2 = {1, static_cast<float>(i), 0};
        // The pass records the tape's first place in the list, so the survivors can be told apart
        // after thinning.
        t->f_idPass = i;
        tapes.push_back(std::move(t));
    }
    return tapes;
}

std::vector<int32_t> passes_of(const std::vector<std::unique_ptr<t_tape>>& p_tapes) {
    std::vector<int32_t> passes;
    for (const auto& t : p_tapes)
        passes.push_back(t->f_idPass);
    return passes;
}

TEST(TapeLayoutSteps, KeepPassesWalksByNearestMiddle) {
    auto tapes = six_tapes();
    // The walk starts at the first tape. Mode 1 keeps every second tape from the second one on,
    // mode 2 every second from the first, and 0 keeps them all.
    keep_tape_passes(tapes, 1);
    EXPECT_EQ(passes_of(tapes), (std::vector<int32_t>{1, 3, 5}));
    tapes = six_tapes();
    keep_tape_passes(tapes, 2);
    EXPECT_EQ(passes_of(tapes), (std::vector<int32_t>{0, 2, 4}));
    tapes = six_tapes();
    keep_tape_passes(tapes, 0);
    EXPECT_EQ(tapes.size(), 6u);

    // The walk goes to the nearest middle, not the next tape in the list.
    tapes = six_tapes();
    tapes[1]->f_Pt1 = {0, 4.5f, 0};
    tapes[1]->f_Pt2 = {1, 4.5f, 0};
    // Mode 2 keeps walk places 0, 2 and 4, which are tapes 0, 3 and 1.
    keep_tape_passes(tapes, 2);
    // Walk: 0, 2, 3, 4, 1 (at 4.5), 5; the kept ones stay in list order.
    EXPECT_EQ(passes_of(tapes), (std::vector<int32_t>{0, 1, 3}));
}

// The end points and the centre line are set to agree, and each line point gets a normal.
std::unique_ptr<t_tape> tape_with_line(t_vect3 p_a, t_vect3 p_b) {
    auto tape = std::make_unique<t_tape>();
    tape->GetPolyPointsLigneCentrale().ajouter(p_a);
    tape->GetPolyPointsLigneCentrale().ajouter(p_b);
    tape->GetPolyNormalesPointsLigneCentrale().ajouter({0, 0, 1});
    tape->GetPolyNormalesPointsLigneCentrale().ajouter({0, 0, 1});
    tape->f_Pt1 = p_a;
    tape->f_Pt2 = p_b;
    return tape;
}

TEST(TapeLayoutSteps, ShortTapesGrowAwayFromTheOutline) {
    // The root outline: the square from (0, 0) to (10, 10), closed.
    t_polygone_2d outline;
    for (t_vect2 p : {t_vect2{0, 0}, t_vect2{10, 0}, t_vect2{10, 10}, t_vect2{0, 10}, t_vect2{0, 0}})
        outline.Ajouter(p);
    struct MinLengthCase {
        const char* name;
        t_vect2 a, b;
        float startX, endX;
    };
    // Tapes 0.4 long along x; Lmin 1: 0.6 missing.
    const MinLengthCase cases[] = {
        {"neither end on the outline", {4, 5}, {4.4f, 5}, 3.7f, 4.7f},
        {"start on the outline", {0.005f, 5}, {0.405f, 5}, 0.005f, 1.005f},
        {"end on the outline", {9.6f, 5}, {9.995f, 5}, 8.995f, 9.995f},
        {"both ends on the bottom edge", {4, 0.002f}, {4.4f, 0.001f}, 3.4f, 4.4f},
    };
    for (const MinLengthCase& c : cases) {
        auto tape = tape_with_line({c.a[0], c.a[1], 0}, {c.b[0], c.b[1], 0});
        // An end within a small distance of the outline stays put and the other takes the whole
        // growth. With neither on it, each grows by 0.3, from 4 to 3.7 and from 4.4 to 4.7. With
        // both on one edge, the start takes it all. The third tape is 0.395 long, so it grows by
        // 0.605, from 9.6 to 8.995.
        extend_tape_to_min_length(*tape, 1.0f, c.a, c.b, outline);
        EXPECT_NEAR(tape->f_Pt1[0], c.startX, 1e-4f) << c.name;
        EXPECT_NEAR(tape->f_Pt2[0], c.endX, 1e-4f) << c.name;
        // The end points of the line are moved, not added to.
        EXPECT_EQ(tape->GetPolyPointsLigneCentrale().GetCount(), 2) << c.name;
    }
    // Both ends on the outline but on edges apart (across a strip 0.3 wide): both ends grow by half.
    t_polygone_2d strip;
    for (t_vect2 p : {t_vect2{0, 0}, t_vect2{10, 0}, t_vect2{10, 0.3f}, t_vect2{0, 0.3f}, t_vect2{0, 0}})
        strip.Ajouter(p);
    auto across = tape_with_line({5, 0.005f, 0}, {5, 0.295f, 0});
    // The tape is 0.29 long, so 0.71 is missing and each end moves by 0.355: 0.005 becomes -0.35
    // and 0.295 becomes 0.65, both outside the strip.
    extend_tape_to_min_length(*across, 1.0f, {5, 0.005f}, {5, 0.295f}, strip);
    EXPECT_NEAR(across->f_Pt1[1], -0.35f, 1e-4f);
    EXPECT_NEAR(across->f_Pt2[1], 0.65f, 1e-4f);
    // A tape long enough is left alone.
    auto longTape = tape_with_line({2, 5, 0}, {4, 5, 0});
    extend_tape_to_min_length(*longTape, 1.0f, {2, 5}, {4, 5}, outline);
    EXPECT_EQ(longTape->f_Pt1, (t_vect3{2, 5, 0}));
    EXPECT_EQ(longTape->f_Pt2, (t_vect3{4, 5, 0}));
}

TEST(TapeLayoutSteps, CloseInnerCentreLinePointsGoWithTheirNormals) {
    t_tape tape;
    t_polygone_3d& line = tape.GetPolyPointsLigneCentrale();
    t_polygone_3d& normals = tape.GetPolyNormalesPointsLigneCentrale();
    for (float x : {0.0f, 0.0005f, 1.0f, 2.0f, 2.9995f, 3.0f}) {
        line.ajouter({x, 0, 0});
        normals.ajouter({0, x, 1});
    }
    // The points at 0.0005 and 2.9995 are too close to an end. The inner point goes each time,
    // never the end, so the line still runs from 0 to 3.
    remove_close_centre_line_points(tape);
    ASSERT_EQ(line.GetCount(), 4);
    ASSERT_EQ(normals.GetCount(), 4);
    const float xs[] = {0.0f, 1.0f, 2.0f, 3.0f};
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(line.Items(i)[0], xs[i]);
        // Each normal was given its point's x as y, so a normal dropped at the wrong index would
        // show here.
        EXPECT_EQ(normals.Items(i)[1], xs[i]);
    }
}

TEST(TapeLayoutSteps, ReferencePointNames) {
    EXPECT_EQ(tape_reference_point_name("Z1", kRosetteRefRole1, 0), "#RefPt#Z1_RosetteScriptRef_0");
    EXPECT_EQ(tape_reference_point_name("Z1", kParallelRefRole2, 12), "#RefPt#Z1_Parallel2ScriptRef_12");
}

} // namespace
} // namespace tv
