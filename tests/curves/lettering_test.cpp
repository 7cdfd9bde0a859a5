/*
 * Checks the geometry, storage and stream format of text marks. Most outline tests put a
 * FixedMetrics in force through ScopedLetteringMetrics, so box sizes follow from known pixel
 * extents; one measures with the system fonts instead. The list tests edit or transform a
 * t_liste_ecriture and read its marks back through get_ecriture. The stream tests use bytes
 * assembled by mark_bytes. The stamp handed to writing and to reading decides whether a record
 * carries its centring field, so both sides must use the same one.
 */
#include "curves/lettering.h"

#include "curves/bezier.h"
#include "foundation/vect_math.h"
#include "platform/exceptions.h"
#include "platform/fonts.h"
#include "platform/stream.h"
#include "support/byte_builder.h"
#include "support/float_matchers.h"

#include "support/stamps.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::ByteBuilder;
using test::NearVec;

constexpr float kPi = std::numbers::pi_v<float>;

using test::stamp_of;

// Every character 50 pixels wide, every text 100 pixels high (or the height given).
class FixedMetrics : public LetteringMetrics {
public:
    explicit FixedMetrics(float p_height = 100.0f) : f_height(p_height) {}
    TextExtent MeasureText(const std::string& p_family, int32_t p_pixelHeight,
                           const std::string& p_text) const override {
        // Keeps the arguments of the latest call, so a test can check which family and pixel
        // height the outline code asked for.
        family = p_family;
        pixelHeight = p_pixelHeight;
        // The width counts bytes: "AB" gives 100, and a letter that takes two bytes in UTF-8 would
        // give 100 on its own.
        return {50.0f * static_cast<float>(p_text.size()), f_height};
    }
    // Mutable because MeasureText is const and still has to record its arguments.
    mutable std::string family;
    mutable int32_t pixelHeight = 0;

private:
    float f_height;
};

// The width factor is fixed at 1, so box lengths depend on the text, the height and the metrics
// alone.
t_ecriture mark(const std::string& text, t_vect2 position, float angle, float height, bool centred) {
    return t_ecriture{text, position, angle, height, 1.0f, centred};
}

// The outline is a closed run of five points: it starts at the lower left as the text reads,
// follows the bottom edge first, and repeats the first point at the end.
std::vector<t_vect2> corners(const t_ecriture& e) {
    return t_liste_ecriture::EcritureOutlinePoly(e)->Elements();
}

// A size mismatch ends the helper before the loop can index past the shorter list. The ASSERT
// returns from this helper alone, so the calling test carries on.
void expect_corners(const std::vector<t_vect2>& actual, const std::vector<t_vect2>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_THAT(actual[i], NearVec(expected[i], 1e-5)) << "corner " << i;
}

// The length is 1.24 * W / H * height, here 1.24 * 100 / 100 * 1, so x runs from 1 to 2.24. The
// bottom edge lies 0.24 heights above the position, at 2.24, and the top edge one height further
// up, at 3.24. At height 2 the offset is 0.48 and the length 2.48; the quarter turn puts the
// bottom edge at x = 1 - 0.48 = 0.52, with y from 2 to 4.48.
TEST(EcritureOutlinePoly, BoxFromTheBaselineWithRoomForTheDescent) {
    FixedMetrics metrics;
    // Declared after the metrics it refers to, so it is destroyed before them.
    ScopedLetteringMetrics scoped(metrics);
    // "AB": W = 100, H = 100, a length of 1.24 heights.
    expect_corners(corners(mark("AB", {1, 2}, 0, 1, false)),
                   {{1, 2.24f}, {2.24f, 2.24f}, {2.24f, 3.24f}, {1, 3.24f}, {1, 2.24f}});
    EXPECT_EQ(metrics.family, "txt");
    EXPECT_EQ(metrics.pixelHeight, 88);
    // Turned a quarter turn and twice as high: the baseline runs up, the letters stand to the left.
    expect_corners(corners(mark("AB", {1, 2}, kPi / 2, 2, false)),
                   {{0.52f, 2}, {0.52f, 4.48f}, {-1.48f, 4.48f}, {-1.48f, 2}, {0.52f, 2}});
}

TEST(EcritureOutlinePoly, CentredMarkIsCentredAboveItsPosition) {
    FixedMetrics metrics;
    ScopedLetteringMetrics scoped(metrics);
    for (const float angle : {0.0f, 0.7f, -2.0f}) {
        const t_ecriture e = mark("ABC", {3, -1}, angle, 2, true);
        const std::vector<t_vect2> c = corners(e);
        ASSERT_EQ(c.size(), 5u);
        // The midpoint of two opposite corners is the centre of the box at any angle.
        const t_vect2 centre{(c[0][0] + c[2][0]) / 2, (c[0][1] + c[2][1]) / 2};
        const t_vect2 up = vect2_rotate(t_vect2{0, 2}, angle);
        // Centring shifts the box by half its length and half its height, but the offset of 0.24
        // heights remains. At angle 0 the centre is (3, -1 + 0.24 * 2) = (3, -0.52).
        EXPECT_THAT(centre, NearVec(t_vect2{3 + 0.24f * up[0], -1 + 0.24f * up[1]}, 1e-5)) << angle;
        // Three characters are 150 pixels wide, so the length is 1.24 * 150 / 100 = 1.86 heights,
        // times a height of 2.
        EXPECT_NEAR(vect2_distance(c[0], c[1]), 2 * 1.86, 1e-5);
        EXPECT_NEAR(vect2_distance(c[1], c[2]), 2, 1e-5);
        EXPECT_EQ(c[4], c[0]);
    }
}

// Two ways to reach no length: empty text has width 0, and the flat metrics report height 0, which
// cannot serve as a divisor. The box keeps its own height in both cases, from 2 + 0.24 - 0.5 =
// 1.74 up to 2.74.
TEST(EcritureOutlinePoly, EmptyTextAndZeroHeightGiveABoxOfNoLength) {
    FixedMetrics metrics;
    FixedMetrics flat(0.0f);
    for (LetteringMetrics* m : std::vector<LetteringMetrics*>{&metrics, &flat}) {
        ScopedLetteringMetrics scoped(*m);
        const std::string text = m == &metrics ? "" : "AB";
        expect_corners(corners(mark(text, {1, 2}, 0, 1, true)),
                       {{1, 1.74f}, {1, 1.74f}, {1, 2.74f}, {1, 2.74f}, {1, 1.74f}});
    }
}

// No metrics are put in force here, so the results depend on the fonts of the machine; hence the
// wide bounds on the short length.
TEST(EcritureOutlinePoly, SystemFontsMeasureLongerTextsLonger) {
    const t_ecriture shortMark = mark("12", {0, 0}, 0, 1, false);
    const t_ecriture longMark = mark("12345678", {0, 0}, 0, 1, false);
    const float shortLength = vect2_distance(corners(shortMark)[0], corners(shortMark)[1]);
    const float longLength = vect2_distance(corners(longMark)[0], corners(longMark)[1]);
    // Digits share one advance in the usual fonts: about half a cell each.
    EXPECT_GT(shortLength, 0.5f);
    EXPECT_LT(shortLength, 2.5f);
    // Eight digits against two: with equal advances the length grows by 8 / 2 = 4.
    EXPECT_NEAR(longLength, 4 * shortLength, 1e-4);
    // Empty text still reports the requested height, while a pixel height of 0 gives no width even
    // for "AB".
    const TextExtent extent = measure_text("txt", 88, "");
    EXPECT_EQ(extent.width, 0.0f);
    EXPECT_EQ(extent.height, 88.0f);
    EXPECT_EQ(measure_text("txt", 0, "AB").width, 0.0f);
    // An unknown family still yields a font file name.
    EXPECT_FALSE(font_file_for("no such family").empty());
}

TEST(ListeEcriture, CopiesInAndOut) {
    t_liste_ecriture list;
    EXPECT_EQ(list.AjouterEcriture("A", {1, 2}, 0.5f, 3, 0.8f, true), 0);
    t_ecriture e = mark("B", {4, 5}, 0, 1, false);
    EXPECT_EQ(list.Ajouter(e), 1);
    // The list holds its own copy, so changing the mark after adding it, or changing one that was
    // read out, leaves the stored mark as it was.
    e.E_texte = "changed after";
    EXPECT_EQ(list.get_ecriture(1).E_texte, "B");
    t_ecriture out = list.get_ecriture(0);
    out.E_hauteur = 99;
    EXPECT_EQ(list.get_ecriture(0).E_hauteur, 3.0f);
    EXPECT_EQ(list.get_ecriture(0).E_facteur_largeur, 0.8f);
    EXPECT_TRUE(list.get_ecriture(0).E_centreSurPosition);

    list.set_ecriture(0, mark("C", {0, 0}, 0, 1, false));
    EXPECT_EQ(list.get_ecriture(0).E_texte, "C");
    // Index 7 lies past the two marks, so the mark is appended at index 2 and no gap is left.
    // Reading past the end raises instead.
    list.set_ecriture(7, mark("D", {0, 0}, 0, 1, false));
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.get_ecriture(2).E_texte, "D");
    EXPECT_THROW(list.get_ecriture(3), EListError);

    const std::unique_ptr<t_liste_ecriture> copy = t_liste_ecriture::copie(list);
    list.supprimer(0);
    ASSERT_EQ(copy->GetCount(), 3);
    EXPECT_EQ(copy->get_ecriture(0).E_texte, "C");
    EXPECT_EQ(list.get_ecriture(0).E_texte, "B");

    // Replaces the contents, two marks becoming three, with copies: the translation that follows
    // leaves the mark in copy at (4, 5).
    list.transferer(*copy);
    EXPECT_EQ(list.GetCount(), 3);
    list.Translation(1, 1);
    EXPECT_EQ(copy->get_ecriture(1).E_position, (t_vect2{4, 5}));
    list.vider();
    EXPECT_EQ(list.GetCount(), 0);
}

// Mirroring in the line y = a sends y to 2a - y, so 2 becomes 0 for a = 1, and the angle becomes
// pi minus itself. Translation subtracts its arguments: (1, 2) - (1, 2) = (0, 0). Scaling one axis
// moves the position and leaves the height alone, whereas ChangeEchelleXY also takes the height
// from 2 to 6.
TEST(ListeEcriture, TransformsMovePositionsAndTurnBaselines) {
    struct Case {
        const char* what;
        std::function<void(t_liste_ecriture&)> apply;
        t_vect2 position;
        float angle;
        float height;
    };
    // Every case starts from a mark at (1, 2), angle 0.25, height 2.
    const std::vector<Case> cases{
        {"SymetrieAxeX(0)", [](t_liste_ecriture& l) { l.SymetrieAxeX(0); }, {1, -2}, kPi - 0.25f, 2},
        {"SymetrieAxeX(1)", [](t_liste_ecriture& l) { l.SymetrieAxeX(1); }, {1, 0}, kPi - 0.25f, 2},
        {"SymetrieAxeY(3)", [](t_liste_ecriture& l) { l.SymetrieAxeY(3); }, {5, 2}, -0.25f, 2},
        {"Translation(1, 2)", [](t_liste_ecriture& l) { l.Translation(1, 2); }, {0, 0}, 0.25f, 2},
        {"Pivote(pi/2)", [](t_liste_ecriture& l) { l.Pivote(kPi / 2); }, {-2, 1}, 0.25f + kPi / 2, 2},
        {"RotationAngleRefOrigine(pi)",
         [](t_liste_ecriture& l) { l.RotationAngleRefOrigine(kPi); },
         {-1, -2},
         0.25f + kPi,
         2},
        {"ChangeEchelle('X', 3)", [](t_liste_ecriture& l) { l.ChangeEchelle('X', 3); }, {3, 2}, 0.25f, 2},
        {"ChangeEchelle('y', 3)", [](t_liste_ecriture& l) { l.ChangeEchelle('y', 3); }, {1, 6}, 0.25f, 2},
        {"ChangeEchelleXY(3)", [](t_liste_ecriture& l) { l.ChangeEchelleXY(3); }, {3, 6}, 0.25f, 6},
        {"ScalePos(2, -1)",
         [](t_liste_ecriture& l) {
             // A negative factor mirrors the position but leaves angle and height as they were.
             l.ScalePos({2, -1});
         },
         {2, -2},
         0.25f,
         2},
        // (1, 1) -> (1, 3) points up: a quarter turn clockwise about (1, 1).
        {"RotationHoriz",
         [](t_liste_ecriture& l) {
             // The mark lies at (0, 1) from the pivot; turned clockwise that is (1, 0), which
             // gives (2, 1).
             l.RotationHoriz({1, 1}, {1, 3});
         },
         {2, 1},
         0.25f - kPi / 2,
         2},
        // From +x to +y about (0, 2): a quarter turn counter-clockwise.
        {"Rotation3pts",
         [](t_liste_ecriture& l) {
             // The offset (1, 0) from the pivot becomes (0, 1), which gives (0, 3).
             l.Rotation3pts({0, 2}, {5, 2}, {0, 7});
         },
         {0, 3},
         0.25f + kPi / 2,
         2},
    };
    for (const Case& c : cases) {
        t_liste_ecriture list;
        // One mark is centred and the other is not, because the transforms must treat both alike.
        list.AjouterEcriture("N1", {1, 2}, 0.25f, 2, 1, true);
        list.AjouterEcriture("N2", {1, 2}, 0.25f, 2, 1, false);
        c.apply(list);
        for (int32_t i = 0; i < 2; ++i) {
            const t_ecriture e = list.get_ecriture(i);
            EXPECT_THAT(e.E_position, NearVec(c.position, 1e-5)) << c.what;
            // Angles are compared as they stand, not modulo a full turn: 0.25 + pi is expected
            // unreduced.
            EXPECT_NEAR(e.E_angleRad, c.angle, 1e-5) << c.what;
            EXPECT_EQ(e.E_hauteur, c.height) << c.what;
        }
    }
}

TEST(ListeEcriture, TurnsFollowTheBezierPaths) {
    const t_vect2 p1{0.5f, -1}, p2{3, 1.5f}, p3{-2, 4};
    for (const bool threePoints : {false, true}) {
        t_liste_ecriture list;
        list.AjouterEcriture("N", {2, 3}, 0, 1, 1, false);
        t_bezier path;
        auto element = std::make_unique<t_element_bezier>();
        // All four control points sit on the position of the mark, so control point 0 goes through
        // the same turn as the mark.
        element->SetP({t_vect2{2, 3}, {2, 3}, {2, 3}, {2, 3}});
        path.ajoute(std::move(element));
        if (threePoints) {
            list.Rotation3pts(p1, p2, p3);
            path.Rotation3pts(p1, p2, p3);
        } else {
            list.RotationHoriz(p1, p2);
            path.RotationHoriz(p1, p2);
        }
        // Compared exactly: both classes must arrive at the same rounded result, not merely a
        // close one.
        EXPECT_EQ(list.get_ecriture(0).E_position, path.get_point_controle(0)) << threePoints;
    }
}

// One mark "AB" at (1, 2), angle 0, height 1, width factor 1, centred.
ByteBuilder mark_bytes(bool withCentring, int32_t centring = 1) {
    // The field order is part of the format: text, x, y, angle, height, width factor, then
    // centring. Each of the five numbers takes ten bytes.
    ByteBuilder b;
    b.short_string("AB");
    b.bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}); // 1
    b.bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0x40}); // 2
    b.bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0});          // 0
    b.bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}); // 1
    b.bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}); // 1
    if (withCentring)
        b.i32(centring);
    return b;
}

TEST(ListeEcriture, StreamBytesOnEitherSideOfTheCentringDate) {
    struct Case {
        const char* stamp;
        bool withCentring;
    };
    for (const Case c : {Case{"27022019", false}, Case{"26022019", false}, Case{"03052024", true}}) {
        t_liste_ecriture list;
        list.AjouterEcriture("AB", {1, 2}, 0, 1, 1, true);
        TMemoryStream stream;
        list.ecrire_sur_stream(stream, stamp_of(c.stamp));
        ByteBuilder expected;
        expected.i32(1);
        const ByteBuilder record = mark_bytes(c.withCentring);
        for (uint8_t byte : record.data())
            expected.u8(byte);
        // Four bytes of count, then for the mark 256 of text, 5 * 10 of numbers and, where the
        // stamp calls for it, 4 of centring: 306 or 310.
        EXPECT_EQ(stream.GetSize(), c.withCentring ? 4 + 310 : 4 + 306) << c.stamp;
        EXPECT_EQ(std::vector<uint8_t>(stream.Memory(), stream.Memory() + stream.GetSize()), expected.data())
            << c.stamp;

        t_liste_ecriture back;
        // Reading has to replace this mark, not add to it; the count of 1 below shows that it is
        // gone.
        back.AjouterEcriture("old", {0, 0}, 0, 1, 1, false);
        // Writing leaves the position at the end, so the stream is rewound before reading.
        stream.SetPosition(0);
        back.Lire_Stream(stream, stamp_of(c.stamp));
        ASSERT_EQ(back.GetCount(), 1) << c.stamp;
        const t_ecriture e = back.get_ecriture(0);
        EXPECT_EQ(e.E_texte, "AB");
        EXPECT_EQ(e.E_position, (t_vect2{1, 2}));
        EXPECT_EQ(e.E_hauteur, 1.0f);
        EXPECT_EQ(e.E_facteur_largeur, 1.0f);
        // The mark was saved as centred, yet without the field in the stream it comes back
        // uncentred.
        EXPECT_EQ(e.E_centreSurPosition, c.withCentring) << c.stamp;
    }
}

TEST(ListeEcriture, StreamTextsAndCentringValues) {
    t_liste_ecriture list;
    list.AjouterEcriture("Voilé n°7", {0.1f, -3e5f}, -1.5f, 0.025f, 1.3f, false);
    // The text field has room for 255 bytes, so these 300 are cut to 255 without an error.
    list.AjouterEcriture(std::string(300, 'x'), {1, 1}, 0, 1, 1, true);
    TMemoryStream stream;
    list.ecrire_sur_stream(stream, stamp_of("01012025"));
    stream.SetPosition(0);
    t_liste_ecriture back;
    back.Lire_Stream(stream, stamp_of("01012025"));
    ASSERT_EQ(back.GetCount(), 2);
    const t_ecriture first = back.get_ecriture(0);
    EXPECT_EQ(first.E_texte, "Voilé n°7");
    // A ten-byte number holds a float exactly, so the values must come back equal without a
    // tolerance.
    EXPECT_EQ(first.E_position, (t_vect2{0.1f, -3e5f}));
    EXPECT_EQ(first.E_angleRad, -1.5f);
    EXPECT_EQ(first.E_hauteur, 0.025f);
    EXPECT_EQ(first.E_facteur_largeur, 1.3f);
    EXPECT_EQ(back.get_ecriture(1).E_texte, std::string(255, 'x'));

    // Only 1 means centred.
    for (const int32_t value : {0, 1, 2, -1}) {
        ByteBuilder b;
        b.i32(1);
        const ByteBuilder record = mark_bytes(true, value);
        for (uint8_t byte : record.data())
            b.u8(byte);
        auto in = b.stream();
        t_liste_ecriture marks;
        marks.Lire_Stream(*in, stamp_of("03052024"));
        EXPECT_EQ(marks.get_ecriture(0).E_centreSurPosition, value == 1) << value;
    }
}

TEST(ListeEcriture, BadCountsRaiseBeforeAnythingChanges) {
    struct Case {
        const char* what;
        ByteBuilder bytes;
        const char* stamp;
    };
    ByteBuilder negative;
    negative.i32(-1);
    ByteBuilder huge;
    // About a thousand million marks are announced by a stream of four bytes, so the count has to
    // be held against the bytes that remain.
    huge.i32(1 << 30);
    // One record of 306 bytes, read under a stamp that calls for 310: it ends four bytes too
    // early.
    ByteBuilder shortOfCentring;
    shortOfCentring.i32(1);
    const ByteBuilder record = mark_bytes(false);
    for (uint8_t byte : record.data())
        shortOfCentring.u8(byte);
    const std::vector<Case> cases{
        {"negative count", negative, "03052024"},
        {"count beyond the bytes", huge, "03052024"},
        {"a mark without its centring field", shortOfCentring, "03052024"},
    };
    for (const Case& c : cases) {
        t_liste_ecriture list;
        list.AjouterEcriture("kept", {1, 1}, 0, 1, 1, false);
        auto in = c.bytes.stream();
        try {
            list.Lire_Stream(*in, stamp_of(c.stamp));
            ADD_FAILURE() << c.what << " was read";
        } catch (const EReadError& e) {
            EXPECT_THAT(e.what(), testing::HasSubstr("Stream read error")) << c.what;
        }
        // The earlier mark must survive, so the list may not be emptied before the input has been
        // accepted.
        ASSERT_EQ(list.GetCount(), 1) << c.what;
        EXPECT_EQ(list.get_ecriture(0).E_texte, "kept") << c.what;
    }
}

} // namespace
} // namespace tv
