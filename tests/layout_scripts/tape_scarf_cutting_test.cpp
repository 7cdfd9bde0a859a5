#include "layout_scripts/tape_scarf_cutting.h"

#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "foundation/vect_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace tv {
namespace {

t_polygone_2d plane_piece(const std::vector<t_vect2>& p_points) {
    t_polygone_2d piece;
    for (const t_vect2& p : p_points)
        piece.Ajouter(p);
    return piece;
}

void expect_piece(const t_polygone_2d& p_piece, const std::vector<t_vect2>& p_expected) {
    ASSERT_EQ(p_piece.GetCount(), static_cast<int32_t>(p_expected.size()));
    for (int32_t i = 0; i < p_piece.GetCount(); ++i) {
        EXPECT_NEAR(p_piece.Items(i)[0], p_expected[static_cast<size_t>(i)][0], 1e-5f) << "point " << i;
        EXPECT_NEAR(p_piece.Items(i)[1], p_expected[static_cast<size_t>(i)][1], 1e-5f) << "point " << i;
    }
}

TEST(TapeDevelopment, KeepsSegmentLengthsOfStraightAndArcLines) {
    // A straight line in space and a circular arc in the plane z = 0 (normals +z).
    t_polygone_3d straight;
    t_polygone_3d arc;
    t_polygone_3d normals;
    for (int32_t i = 0; i < 6; ++i) {
        const float s = 0.2f * static_cast<float>(i) * static_cast<float>(i);
        straight.ajouter({s, 2 * s, -s});
        const double a = 0.25 * i;
        arc.ajouter({static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a)), 0});
        normals.ajouter({0, 0, 1});
    }
    t_polygone_3d straightNormals;
    for (int32_t i = 0; i < 6; ++i)
        straightNormals.ajouter({2, -1, 0}); // across the line
    for (const auto* line : {&straight, &arc}) {
        t_polygone_2d developed;
        develop_tape_polyline(*line, line == &arc ? normals : straightNormals, developed);
        ASSERT_EQ(developed.GetCount(), line->GetCount());
        EXPECT_NEAR(developed.Items(0)[0], 0.0f, 1e-6f);
        EXPECT_NEAR(developed.Items(0)[1], 0.0f, 1e-6f);
        for (int32_t i = 1; i < line->GetCount(); ++i) {
            EXPECT_NEAR(vect2_distance(developed.Items(i - 1), developed.Items(i)),
                        vect3_distance(line->Items(i - 1), line->Items(i)), 2e-4f)
                << "segment " << i;
            EXPECT_GT(developed.Items(i)[0], developed.Items(i - 1)[0]);
        }
    }
}

// Two scarf lines going down x = 3 and x = 7 (right of them is west), their boundaries half the
// overlap 0.1 to either side.
struct TwoScarfLines {
    t_polygone_2d lines[2] = {plane_piece({{3, 11}, {3, -1}}), plane_piece({{7, 11}, {7, -1}})};
    t_polygone_2d rights[2] = {plane_piece({{2.95f, 11}, {2.95f, -1}}),
                               plane_piece({{6.95f, 11}, {6.95f, -1}})};
    t_polygone_2d lefts[2] = {plane_piece({{3.05f, 11}, {3.05f, -1}}),
                              plane_piece({{7.05f, 11}, {7.05f, -1}})};
    t_polygone_2d margin = plane_piece({{-1, -1}, {11, -1}, {11, 11}, {-1, 11}, {-1, -1}});
    std::vector<TapeScarfLine> list() const {
        return {{&lines[0], &rights[0], &lefts[0]}, {&lines[1], &rights[1], &lefts[1]}};
    }
};

void expect_piece_span(const TapePathPiece& p_piece, int32_t p_section, float p_from, float p_to) {
    EXPECT_EQ(p_piece.section, p_section);
    EXPECT_NEAR(p_piece.piece->premier()[0], p_from, 1e-4f);
    EXPECT_NEAR(p_piece.piece->dernier()[0], p_to, 1e-4f);
}

TEST(TapeScarfCutting, PathAcrossTwoLinesGivesThreeOverlappingSections) {
    const TwoScarfLines scarf;
    const t_polygone_2d path = plane_piece({{0, 5}, {2, 5}, {4, 5}, {6, 5}, {8, 5}, {10, 5}});
    const std::vector<TapePathPiece> pieces =
        cut_tape_path_at_scarf_lines(path, scarf.list(), scarf.margin, 0.1f, 0);
    ASSERT_EQ(pieces.size(), 3u);
    expect_piece_span(pieces[0], 0, 0, 3.05f);
    expect_piece_span(pieces[1], 1, 2.95f, 7.05f);
    expect_piece_span(pieces[2], 2, 6.95f, 10);

    // Another mode cuts nothing but still sorts by side: the whole path lies west of x = 7.
    const std::vector<TapePathPiece> whole =
        cut_tape_path_at_scarf_lines(path, scarf.list(), scarf.margin, 0.1f, 1);
    ASSERT_EQ(whole.size(), 1u);
    expect_piece_span(whole[0], 1, 0, 10);

    // No overlap: no cut, the section after every line.
    const std::vector<TapePathPiece> flush =
        cut_tape_path_at_scarf_lines(path, scarf.list(), scarf.margin, 0.0f, 0);
    ASSERT_EQ(flush.size(), 1u);
    expect_piece_span(flush[0], 2, 0, 10);
}

TEST(TapeScarfCutting, WithoutLinesThePathIsCutToTheRootMargin) {
    const TwoScarfLines scarf;
    const t_polygone_2d path = plane_piece({{-3, 5}, {-2, 5}, {5, 5}, {13, 5}});
    const std::vector<TapePathPiece> pieces = cut_tape_path_at_scarf_lines(path, {}, scarf.margin, 0.1f, 0);
    ASSERT_EQ(pieces.size(), 1u);
    expect_piece_span(pieces[0], 0, -1, 11);

    const t_polygone_2d outside = plane_piece({{-5, 5}, {-3, 5}, {-2, 5}});
    EXPECT_TRUE(cut_tape_path_at_scarf_lines(outside, {}, scarf.margin, 0.1f, 0).empty());
    EXPECT_TRUE(cut_tape_path_at_scarf_lines(outside, scarf.list(), scarf.margin, 0.1f, 0).empty());
}

// The zone's outline: the square 0..10 closed by repetition, its margin one further out.
struct SquareOutline {
    t_polygone_2d outline = plane_piece({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    t_polygone_2d margin = plane_piece({{-1, -1}, {11, -1}, {11, 11}, {-1, 11}, {-1, -1}});
};

TEST(TapeEndExtension, FollowsTheAngleToTheOutlineWithinBoundaries) {
    const SquareOutline square;
    const float w = 0.2f;
    // Square on the top edge: nothing; at 45 degrees: half the width; away from it: nothing.
    const t_polygone_2d square_end = plane_piece({{5, 5}, {5, 10}});
    const t_polygone_2d slanted = plane_piece({{0, 5}, {5, 10}});
    const t_polygone_2d inside = plane_piece({{2, 2}, {5, 5}});
    EXPECT_NEAR(
        tape_end_extension(square_end, false, square.outline, 1e-3f, w, nullptr, nullptr, square.margin),
        0.0f, 1e-6f);
    EXPECT_NEAR(tape_end_extension(slanted, false, square.outline, 1e-3f, w, nullptr, nullptr, square.margin),
                0.1f, 1e-5f);
    EXPECT_NEAR(tape_end_extension(inside, false, square.outline, 1e-3f, w, nullptr, nullptr, square.margin),
                0.0f, 1e-6f);
    // At the start the outward direction is the other way: (5, 10) back to (0, 5) meets the left
    // edge at 45 degrees too.
    const t_polygone_2d reversed = plane_piece({{0, 5}, {5, 10}});
    EXPECT_NEAR(tape_end_extension(reversed, true, square.outline, 1e-3f, w, nullptr, nullptr, square.margin),
                0.1f, 1e-5f);

    // A boundary going down x = 5.05: the end lies right (west) of it, the extension would
    // cross it and stops there.
    const t_polygone_2d boundary = plane_piece({{5.05f, 11}, {5.05f, -1}});
    EXPECT_NEAR(
        tape_end_extension(slanted, false, square.outline, 1e-3f, w, nullptr, &boundary, square.margin),
        0.05f * std::sqrt(2.0f), 1e-4f);
    // Before the section, a crossing limits it the same way; an extension wholly right of such a
    // boundary (going up x = 4.9, right being east) is dropped.
    EXPECT_NEAR(
        tape_end_extension(slanted, false, square.outline, 1e-3f, w, &boundary, nullptr, square.margin),
        0.05f * std::sqrt(2.0f), 1e-4f);
    const t_polygone_2d passed = plane_piece({{4.9f, -1}, {4.9f, 11}});
    EXPECT_NEAR(tape_end_extension(slanted, false, square.outline, 1e-3f, w, &passed, nullptr, square.margin),
                0.0f, 1e-6f);
    // A margin polygon closer than the extension cuts it.
    const t_polygone_2d tight = plane_piece({{-1, -1}, {11, -1}, {11, 10.05f}, {-1, 10.05f}, {-1, -1}});
    EXPECT_NEAR(tape_end_extension(slanted, false, square.outline, 1e-3f, w, nullptr, nullptr, tight),
                0.05f * std::sqrt(2.0f), 1e-4f);
}

TEST(TapeStraightening, SagKeepsAStraightEnoughPieceWhole) {
    t_polygone_2d piece = plane_piece({{0, 0}, {0.5f, 0.001f}, {1, 0.0015f}, {1.5f, 0}});
    t_vect2 ext{0, 0};
    straighten_tape_piece(piece, piece, {0.002f, 0.1f, 0.3f}, ext);
    expect_piece(piece, {{0, 0}, {1.5f, 0}});
    EXPECT_EQ(ext, (t_vect2{0, 0}));
}

TEST(TapeStraightening, ShortPiecesAndSegmentsReachTheMinimumLength) {
    // A lone short stretch: both extensions take half the deficit.
    t_polygone_2d lone = plane_piece({{0, 0}, {0.15f, 0.0005f}, {0.3f, 0}});
    t_vect2 ext{0, 0};
    straighten_tape_piece(lone, lone, {0.002f, 0.5f, 0.3f}, ext);
    expect_piece(lone, {{0, 0}, {0.3f, 0}});
    EXPECT_NEAR(ext[0], 0.1f, 1e-6f);
    EXPECT_NEAR(ext[1], 0.1f, 1e-6f);

    // End segments lengthen their own extension; a short middle segment loses the point whose
    // other neighbour is nearer (here its second point: 1.0 on to the next, 1.1 back to the previous).
    t_polygone_2d bent =
        plane_piece({{0, 0}, {0.2f, 0.3f}, {1.3f, 0.3f}, {1.4f, 0.4f}, {2.4f, 0.4f}, {2.6f, 0}});
    ext = {0.05f, 0};
    straighten_tape_piece(bent, bent, {0.01f, 0.5f, 0.3f}, ext);
    expect_piece(bent, {{0, 0}, {0.2f, 0.3f}, {1.3f, 0.3f}, {2.4f, 0.4f}, {2.6f, 0}});
    EXPECT_NEAR(ext[0], 0.5f - std::sqrt(0.13f), 1e-5f);
    EXPECT_NEAR(ext[1], 0.5f - std::sqrt(0.2f), 1e-5f);
}

TEST(TapeStraightening, BendAngleSplitsWhereThePieceTurns) {
    const float c = std::cos(std::numbers::pi_v<float> / 6);
    const float s = std::sin(std::numbers::pi_v<float> / 6);
    // Straight along x to (2, 0), then turning by 30 degrees, going on 2 more.
    std::vector<t_vect2> points{{0, 0}, {1, 0}, {2, 0}, {2 + c, s}, {2 + 2 * c, 2 * s}};
    const struct {
        float endAngle, minLength, endExtension;
        std::vector<t_vect2> expected;
    } bendCases[] = {
        {0.3f, 1.0f, 0, {{0, 0}, {2, 0}, {2 + 2 * c, 2 * s}}},
        // 30 degrees is below an end angle of 0.6 rad.
        {0.6f, 1.0f, 0, {{0, 0}, {2 + 2 * c, 2 * s}}},
        // Too close to the start for the minimum length.
        {0.3f, 2.5f, 0, {{0, 0}, {2 + 2 * c, 2 * s}}},
        // The last stretch with the end extension is under the minimum length: it joins.
        {0.3f, 2.0f, -0.5f, {{0, 0}, {2 + 2 * c, 2 * s}}},
    };
    for (const auto& k : bendCases) {
        t_polygone_2d piece = plane_piece(points);
        t_vect2 ext{0, k.endExtension};
        straighten_tape_piece(piece, piece, {0.0f, k.minLength, k.endAngle}, ext);
        expect_piece(piece, k.expected);
    }
}

} // namespace
} // namespace tv
