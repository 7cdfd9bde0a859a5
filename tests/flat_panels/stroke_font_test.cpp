#include "flat_panels/stroke_font.h"
#include "flat_panels/text_strokes.h"

#include "support/float_matchers.h"
#include "support/recording_notifier.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::NearVec;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::vector<t_vect2> strokes_of(t_Numeros& p_font, char16_t p_c) {
    const std::unique_ptr<t_liste_vect2> l = p_font.recupereListePointsSegments(p_c);
    return l->Elements();
}

MATCHER_P(PointsNear, expected, "") {
    if (arg.size() != expected.size()) {
        *result_listener << "has " << arg.size() << " points";
        return false;
    }
    for (size_t i = 0; i < arg.size(); ++i)
        if (std::fabs(arg[i][0] - expected[i][0]) > 1e-5f || std::fabs(arg[i][1] - expected[i][1]) > 1e-5f) {
            *result_listener << "point " << i << " is (" << arg[i][0] << ", " << arg[i][1] << ")";
            return false;
        }
    return true;
}

TEST(StrokeFont, OutlineDesignPullsFloatingEndsIn) {
    t_Numeros font;
    EXPECT_EQ(font.GetDensite(), 0.5f);
    EXPECT_EQ(font.GetTaille(), 1.0f);
    EXPECT_EQ(font.GetDecX(), 20.0f);
    EXPECT_EQ(font.GetOutil(), 1);
    // 1-43* 43*-49: each floating end comes in by (1 - 0.5) x 1 / 2.
    EXPECT_THAT(strokes_of(font, u'L'),
                PointsNear(std::vector<t_vect2>{{0, 2}, {0, 0.25f}, {0.25f, 0}, {1, 0}}));
    EXPECT_EQ(strokes_of(font, u'a'), strokes_of(font, u'A'));
    EXPECT_EQ(t_Numeros::IndiceSymbole(u'z'), 25);
    EXPECT_EQ(t_Numeros::IndiceSymbole(u'9'), 35);
    EXPECT_EQ(t_Numeros::IndiceSymbole(u'+'), 43);
    for (const char16_t c : {u' ', u'?', u'\u00e9', u'.'})
        EXPECT_THAT(strokes_of(font, c), IsEmpty()) << static_cast<int>(c);
}

TEST(StrokeFont, AStrokeShorterThanItsPullBacksIsDropped) {
    t_Numeros font;
    // At density 0 the pull-back is half a size per floating end: the "-" of H (22*-28*, one size
    // long) shrinks to nothing and goes, the two uprights stay whole.
    font.SetDensite(0.0f);
    EXPECT_THAT(strokes_of(font, u'H'), PointsNear(std::vector<t_vect2>{{0, 2}, {0, 0}, {1, 2}, {1, 0}}));
}

TEST(StrokeFont, PropertyWrittenAfterUseRebuildsTheGlyphs) {
    t_Numeros font;
    ASSERT_EQ(strokes_of(font, u'-').size(), 2u);
    EXPECT_FALSE(font.Getinvalide());
    font.SetTaille(2.0f);
    EXPECT_TRUE(font.Getinvalide());
    EXPECT_THAT(strokes_of(font, u'-'), PointsNear(std::vector<t_vect2>{{0, 2}, {2, 2}}));
    // Full density: the pen-path design, one continuous path through the grid points.
    font.SetDensite(1.0f);
    EXPECT_THAT(strokes_of(font, u'L'), PointsNear(std::vector<t_vect2>{{0, 4}, {0, 0}, {0, 0}, {2, 0}}));
}

TEST(StrokeFont, UnderlinedAndSimplifiedDigits) {
    t_Numeros font;
    font.SetDensite(1.0f);
    font.SetUnderlineChars(true);
    // Underlined 0: 1-36 36-42 42-7 7-1 1-42 42-49 49-43.
    const std::vector<t_vect2> zero = strokes_of(font, u'0');
    ASSERT_EQ(zero.size(), 14u);
    EXPECT_THAT(zero[0], NearVec(t_vect2{0, 2}, 1e-6));
    EXPECT_THAT(zero[1], NearVec(t_vect2{0, 0.125f}, 1e-6));
    EXPECT_THAT(zero[13], NearVec(t_vect2{0, 0}, 1e-6));
    // Letters have no underlined form.
    EXPECT_EQ(strokes_of(font, u'L').size(), 4u);
    // Simplified digits win over the underlined ones: 5 is 6-2 2-22 22-28 28-44.
    font.SetSimplifiedNumbers(true);
    EXPECT_THAT(
        strokes_of(font, u'5'),
        PointsNear(std::vector<t_vect2>{
            {7.0f / 8, 2}, {1.0f / 8, 2}, {1.0f / 8, 2}, {0, 1}, {0, 1}, {1, 1}, {1, 1}, {1.0f / 8, 0}}));
    // The outline design has no simplified digits: the underlined 5 is taken there.
    font.SetDensite(0.5f);
    EXPECT_EQ(strokes_of(font, u'5').size(), 12u);
}

TEST(StrokeFont, GlyphListsOfDifferentLengthsAreRefused) {
    test::RecordingNotifier notifier;
    t_Numeros font;
    const std::vector<t_vect2> before = strokes_of(font, u'T');
    font.DefinirSymboleFlottant(u'T', {1, 7, 4}, {false, true});
    font.DefinirSymbole(u'T', {1, 50});
    EXPECT_THAT(notifier.messages, ElementsAre("erreur avec: T", "erreur avec: T"));
    EXPECT_EQ(strokes_of(font, u'T'), before);
    font.DefinirSymbole(u'T', {1, 49});
    EXPECT_THAT(strokes_of(font, u'T'), PointsNear(std::vector<t_vect2>{{0, 2}, {1, 0}}));
}

std::vector<std::vector<t_vect2>> polylines_of(const std::string& p_text, int32_t p_align, float p_size,
                                               int32_t p_mirror) {
    t_liste_polygone_2d polys;
    TextToPolylines(polys, p_text, p_align, p_size, p_mirror);
    std::vector<std::vector<t_vect2>> out;
    for (int32_t i = 0; i < polys.GetCount(); ++i)
        out.push_back(polys.Items(i)->Elements());
    return out;
}

TEST(TextToPolylines, StepsPullBacksAndJoinedStrokes) {
    // "1" is one path 16-4 4-46 46-44 44-48 at x 0; "." draws nothing; "5" starts at 2.6.
    const auto p = polylines_of("1.5", kAlignementTexteGauche, 2.0f, 0);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_THAT(p[0].front(), NearVec(t_vect2{0.125f, 1.125f}, 1e-5));
    EXPECT_EQ(p[0].size(), 5u);
    // Pen-path 5: 7-1 1-22 22-28 28-49 49-43, from the top right corner of its cell.
    EXPECT_THAT(p[1].front(), NearVec(t_vect2{2.6f + 1.0f, 2.0f}, 1e-5));
    EXPECT_THAT(p[1].back(), NearVec(t_vect2{2.6f, 0.0f}, 1e-5));

    const auto e = polylines_of("E", kAlignementTexteGauche, 1.0f, 0);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].size(), 7u);
    // "+" has four separate strokes; a blank takes its step.
    const auto plus = polylines_of(" +", kAlignementTexteGauche, 1.0f, 0);
    ASSERT_EQ(plus.size(), 4u);
    EXPECT_THAT(plus[0].front(), NearVec(t_vect2{1.25f, 1.0f}, 1e-5));
    EXPECT_THAT(polylines_of(" ?", kAlignementTexteGauche, 1.0f, 0), IsEmpty());
}

TEST(TextToPolylines, AlignmentAndMirrorsOnTheTextBox) {
    // "LL" at size 2: cells at x 0 and 2, each 1 wide and 2 high; the box is x 0..3, y 0..2.
    const auto right = polylines_of("LL", kAlignementTexteDroite, 2.0f, 0);
    ASSERT_EQ(right.size(), 2u);
    EXPECT_THAT(right[1].back(), NearVec(t_vect2{0, 0}, 1e-5));
    EXPECT_THAT(right[0].front(), NearVec(t_vect2{-3, 2}, 1e-5));
    const auto centred = polylines_of("LL", kAlignementTexteCentre, 2.0f, 0);
    EXPECT_THAT(centred[0].front(), NearVec(t_vect2{-1.5f, 2}, 1e-5));
    EXPECT_THAT(centred[1].back(), NearVec(t_vect2{1.5f, 0}, 1e-5));
    // Mirror 1 about y = 1: the L stands on its head; mirror 2 about x = 1.5 (x = 0 once centred).
    const auto upside = polylines_of("LL", kAlignementTexteGauche, 2.0f, 1);
    EXPECT_THAT(upside[0], PointsNear(std::vector<t_vect2>{{0, 0}, {0, 2}, {1, 2}}));
    const auto reversed = polylines_of("LL", kAlignementTexteGauche, 2.0f, 2);
    EXPECT_THAT(reversed[0], PointsNear(std::vector<t_vect2>{{3, 2}, {3, 0}, {2, 0}}));
    const auto centredReversed = polylines_of("LL", kAlignementTexteCentre, 2.0f, 2);
    EXPECT_THAT(centredReversed[1], PointsNear(std::vector<t_vect2>{{-0.5f, 2}, {-0.5f, 0}, {-1.5f, 0}}));
}

} // namespace
} // namespace tv
