/*
 * Checks a curve described by a few numbers instead of poles: a depth Va reached at chord position
 * Po, with shape and tangent factors on each side, which a mode turns into an actual shape.
 * Control points are computed from those numbers, and moving one solves back for them. An optional
 * list of custom points adds its own depth, and its points have to follow Po when it changes.
 * Evaluation has side effects that several tests depend on, such as storing a clamped Po or
 * sending a single error notice. The stream tests pin the block layout for different version
 * stamps, including values scaled on writing and back on reading.
 */
#include "curves/courbe_cubik.h"

#include "platform/exceptions.h"
#include "platform/stream.h"
#include "support/byte_builder.h"
#include "support/float_matchers.h"
#include "support/polygons.h"
#include "support/recording_notifier.h"

#include "support/stamps.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace tv {
namespace {

using test::poly;

using test::NearVec;

using test::stamp_of;

// (0,0,0) -> (10,0,0), depth direction the chord's counter-clockwise perpendicular.
t_courbe_cubik cubik(float va, float po, int32_t mode) {
    // The fixed factors equal the defaults of a new curve, so a test that passes va and po changes
    // nothing else. The mode is set last, after the numbers it works with.
    t_courbe_cubik c({0, 0, 0}, {10, 0, 0}, {0, 10, 0});
    c.set_VaPoC1C2TavTarPotavPotar(va, po, 0.75f, 0.75f, 1.2f, 1.2f, 1.0f, 1.0f);
    c.SetMode(mode);
    return c;
}

TEST(CourbeCubik, DefaultsAndKind) {
    t_courbe_cubik c({0, 0, 0}, {10, 0, 0}, {0, 10, 0});
    EXPECT_EQ(c.GetType_courbe(), t_type_courbe::cubik);
    EXPECT_EQ(c.GetVa(), 0.0f);
    EXPECT_EQ(c.GetPo(), 0.5f);
    EXPECT_EQ(c.GetC1(), 0.75f);
    EXPECT_EQ(c.GetTar(), 1.2f);
    EXPECT_EQ(c.GetPoTav(), 1.0f);
    EXPECT_EQ(c.GetMode(), 0);
    EXPECT_EQ(c.GetPtsControlCourbeCustomAjouteAdim(), nullptr);
    EXPECT_EQ(c.GetNbPointsControle(), 7);
    EXPECT_EQ(c.GetNbPtsControlGlobal(), 7);
}

TEST(CourbeCubik, EveryModeReachesItsMaximumDepthAndEnds) {
    for (int32_t mode : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(mode);
        const t_courbe_cubik c = cubik(0.1f, 0.4f, mode);
        // The curve starts and ends on the chord and has depth Va at position Po, whatever the
        // mode. The tolerances are wider than float rounding, so small differences between modes
        // are accepted.
        EXPECT_NEAR(c.Creux_a(0.0f), 0.0f, 2e-3);
        EXPECT_NEAR(c.Creux_a(1.0f), 0.0f, 2e-3);
        EXPECT_NEAR(c.Creux_a(0.4f), 0.1f, 5e-3);
        // Chord-position form when not parametrised.
        EXPECT_THAT(c.Point_a(0.4f), NearVec(t_vect3{4, 10 * c.Creux_a(0.4f), 0}, 1e-5));
    }
}

TEST(CourbeCubik, FlatCurvesAndUnknownModes) {
    // With Va 0 even a mode outside 0 to 4 is flat. The curve below has Va 0.2 and mode 5, and
    // still gives depth 0, so an unknown mode draws the chord.
    for (int32_t mode : {2, 3, 4, 7, -1}) {
        SCOPED_TRACE(mode);
        const t_courbe_cubik c = cubik(0.0f, 0.5f, mode);
        for (float t : {0.1f, 0.5f, 0.9f})
            EXPECT_NEAR(c.Creux_a(t), 0.0f, 1e-6);
    }
    const t_courbe_cubik odd = cubik(0.2f, 0.5f, 5);
    EXPECT_EQ(odd.Creux_a(0.5f), 0.0f);
}

TEST(CourbeCubik, ModeZeroClampsPo) {
    t_courbe_cubik c = cubik(0.1f, 0.0f, 0);
    // Called for its side effect: evaluating in mode 0 raises Po from 0 to 0.001 and stores it, so
    // GetPo returns another value than the one set.
    c.Creux_a(0.3f);
    EXPECT_FLOAT_EQ(c.GetPo(), 0.001f);
}

TEST(CourbeCubik, ModeFourFreshCurveIsTheChordAndReportsOnce) {
    test::RecordingNotifier notifier;
    t_courbe_cubik c({0, 0, 0}, {10, 0, 0}, {0, 10, 0});
    c.SetMode(4);
    EXPECT_NEAR(c.Creux_a(0.3f), 0.0f, 1e-6);
    EXPECT_TRUE(notifier.notices.empty());
    // Po 0 puts three of the five points on the start: the system is singular.
    c.SetPo(0.0f);
    for (float t : {0.0f, 0.25f, 0.7f, 1.0f})
        EXPECT_NEAR(c.Creux_a(t), 0.0f, 1e-6);
    // Setting a parameter and evaluating once more must not bring a second notice for the same
    // curve.
    c.SetVa(0.0f);
    c.Creux_a(0.5f);
    ASSERT_EQ(notifier.notices.size(), 1u);
    EXPECT_EQ(notifier.notices[0], "Spline error");
}

TEST(CourbeCubik, ParametrisedPointsOfModesTwoToFour) {
    for (int32_t mode : {2, 3, 4}) {
        SCOPED_TRACE(mode);
        t_courbe_cubik c = cubik(0.1f, 0.4f, mode);
        c.SetCourbeParametree(true);
        EXPECT_THAT(c.Point_a(0.0f), NearVec(t_vect3{0, 0, 0}, 1e-3));
        EXPECT_THAT(c.Point_a(1.0f), NearVec(t_vect3{10, 0, 0}, 1e-3));
        // Here 0.5 is a curve parameter and not a chord position, so x need not be 5. The depth is
        // compared at the chord position the point really has, x / 10, and scaled by the chord
        // length of 10.
        const t_vect3 mid = c.Point_a(0.5f);
        EXPECT_NEAR(mid[1], 10 * c.Creux_a(mid[0] / 10), 2e-3);
    }
}

TEST(CourbeCubik, PiecewiseCubicOnTwoPointsHasTheEndDerivatives) {
    t_liste_vect2 points;
    points.Ajouter({0, 0});
    points.Ajouter({2, 0});
    t_liste_vect2 coefs;
    t_liste_reels posT;
    // One piece gives four coefficients, constant term first, and posT has one more entry than
    // there are pieces, ending at 1. The pairs {1, 1} and {1, -1} are the directions at the start
    // and the end.
    ASSERT_TRUE(CalculerCoefsCubiquesParMorceaux(points, {1, 1}, {1, -1}, coefs, posT));
    ASSERT_EQ(coefs.GetCount(), 4);
    ASSERT_EQ(posT.GetCount(), 2);
    EXPECT_EQ(posT.GET_valeur(1), 1.0f);
    // x'(0) = a1, x'(1) = a1 + 2 a2 + 3 a3; both 3 T / |P1 - P0|.
    const auto derivative = [&](size_t axis, float t) {
        return coefs.get_element(1)[axis] + 2 * coefs.get_element(2)[axis] * t +
               3 * coefs.get_element(3)[axis] * t * t;
    };
    // The points are 2 apart, so the derivative is 3 * 1 / 2 = 1.5 in x at both ends; in y it is
    // 1.5 at the start and -1.5 at the end.
    EXPECT_NEAR(derivative(0, 0), 1.5f, 1e-5);
    EXPECT_NEAR(derivative(1, 0), 1.5f, 1e-5);
    EXPECT_NEAR(derivative(0, 1), 1.5f, 1e-5);
    EXPECT_NEAR(derivative(1, 1), -1.5f, 1e-5);
}

TEST(CourbeCubik, PiecewiseCubicFallsBackToSegmentsOnCoincidentPoints) {
    t_liste_vect2 points;
    for (const t_vect2& p : {t_vect2{0, 0}, t_vect2{0, 0}, t_vect2{1, 1}})
        points.Ajouter(p);
    t_liste_vect2 coefs;
    t_liste_reels posT;
    // The first two points coincide, so piece 0 has no length. The function returns false but
    // still fills coefs with usable straight pieces, four entries each: entry 4 is the start of
    // piece 1 and entry 5 its slope.
    EXPECT_FALSE(CalculerCoefsCubiquesParMorceaux(points, {1, 0}, {1, 0}, coefs, posT));
    // Piece 0 stays at its point; piece 1 runs straight over t in 0..1.
    EXPECT_THAT(coefs.get_element(0), NearVec(t_vect2{0, 0}, 0));
    EXPECT_THAT(coefs.get_element(1), NearVec(t_vect2{0, 0}, 0));
    EXPECT_THAT(coefs.get_element(4), NearVec(t_vect2{0, 0}, 0));
    EXPECT_THAT(coefs.get_element(5), NearVec(t_vect2{1, 1}, 0));
}

TEST(CourbeCubik, SingularModeOneIsFlatAndReportedOnce) {
    test::RecordingNotifier notifier;
    // Po 0 and C1 0 put three interpolation points at chord position 0.
    t_courbe_cubik c = cubik(0.1f, 0.0f, 1);
    EXPECT_EQ(c.Creux_a(0.5f), 0.0f);
    // Changing C2 leaves the system singular, so the second evaluation fails as well, yet the
    // notice count stays at one.
    c.SetC2(0.5f);
    EXPECT_EQ(c.Creux_a(0.5f), 0.0f);
    EXPECT_EQ(notifier.notices.size(), 1u);
}

TEST(CourbeCubik, PoMovesTheCustomPoints) {
    t_courbe_cubik c = cubik(0.1f, 0.5f, 0);
    const t_polygone_2d custom = poly({{0.25f, 0.01f}, {0.75f, -0.01f}});
    c.DefineCustomData(&custom);
    // Points before Po scale from the start: 0.25 * 0.4 / 0.5 = 0.2. Points behind it scale from
    // the end: 1 - 0.25 * 0.6 / 0.5 = 0.7. The sides are judged against the old Po.
    c.SetPo(0.4f);
    const t_polygone_2d& moved = *c.GetPtsControlCourbeCustomAjouteAdim();
    EXPECT_NEAR(moved.get_element(0)[0], 0.2f, 1e-6);
    EXPECT_NEAR(moved.get_element(1)[0], 0.7f, 1e-6);
    // Old Po 0: a point at 0 has nothing to scale by and stays; the others keep their place
    // between Po and the end.
    const t_polygone_2d at_start = poly({{0, 0}, {0.2f, 0.01f}});
    c.DefineCustomData(&at_start);
    // This setter stores Po without moving the custom points, so 0.2 is still in place when Po is
    // 0. SetPo then takes it to 1 - 0.8 * 0.5 = 0.6.
    c.set_VaPoC1C2TavTarPotavPotar(0.1f, 0.0f, 0.75f, 0.75f, 1.2f, 1.2f, 1, 1);
    c.SetPo(0.5f);
    EXPECT_EQ(c.GetPtsControlCourbeCustomAjouteAdim()->get_element(0)[0], 0.0f);
    EXPECT_NEAR(c.GetPtsControlCourbeCustomAjouteAdim()->get_element(1)[0], 0.6f, 1e-6);
    // Po set again to the value it holds moves no point, not even by a last bit (scaled there and
    // back, 0.4 would come back as 0.39999998).
    const t_polygone_2d behind = poly({{0.4f, 0.01f}, {0.56f, -0.01f}});
    // Po goes to 0.37 before the new points are defined; done afterwards, this first change would
    // move them.
    c.SetPo(0.37f);
    c.DefineCustomData(&behind);
    c.SetPo(0.37f);
    EXPECT_EQ(c.GetPtsControlCourbeCustomAjouteAdim()->get_element(0)[0], 0.4f);
    EXPECT_EQ(c.GetPtsControlCourbeCustomAjouteAdim()->get_element(1)[0], 0.56f);
}

// Mode 0 computes with Po clamped to [0.001, 0.999] and stores the clamp: a Po it computes as the
// one it holds moves no custom point, as the same Po does not. Mode 4 computes with Po as it is.
TEST(CourbeCubik, PoComputedAsTheOldOneMovesNoCustomPoint) {
    // The points 0.0005 and 0.9995 lie between the chord's ends and the clamp limits, where
    // scaling by the unclamped Po would show. The outer two lie beyond the chord.
    const t_polygone_2d custom = poly({{-0.2f, 0.01f}, {0.0005f, 0.01f}, {0.9995f, -0.01f}, {1.3f, 0}});
    // To the bit: -0 is not 0.
    const auto unmoved = [&custom](const t_courbe_cubik& c) {
        const t_polygone_2d& points = *c.GetPtsControlCourbeCustomAjouteAdim();
        for (int32_t i = 0; i < custom.GetCount(); ++i)
            if (std::bit_cast<uint64_t>(points.get_element(i)) !=
                std::bit_cast<uint64_t>(custom.get_element(i)))
                return false;
        return true;
    };
    struct Case {
        int32_t mode;
        float stored;
        float set;
        bool moved;
    };
    // In mode 0 both Po values are clamped before they are compared: 0.001 and 0.0005 both count
    // as 0.001, 1.0 and 1.2 both as 0.999, so nothing moves. 0 and 0.002 count as 0.001 and 0.002,
    // which differ. Mode 4 compares 0.001 with 0 as they stand.
    for (const Case& k :
         {Case{0, 0.0f, 0.0f, false}, Case{0, 0.0f, -0.3f, false}, Case{0, 0.001f, 0.0f, false},
          Case{0, 0.001f, 0.0005f, false}, Case{0, 1.0f, 1.2f, false}, Case{0, 0.0f, 0.002f, true},
          Case{4, 0.001f, 0.0f, true}}) {
        SCOPED_TRACE(testing::Message() << k.mode << " " << k.stored << " " << k.set);
        t_courbe_cubik c = cubik(0.1f, k.stored, k.mode);
        c.DefineCustomData(&custom);
        c.SetPo(k.set);
        EXPECT_EQ(unmoved(c), !k.moved);
    }

    // A seam read at Po 0 evaluates at 0.001 and is written so; read again, its patch point sets
    // 0 once more, which leaves the points where they were read.
    t_courbe_cubik read = cubik(0.1f, 0.0f, 0);
    read.DefineCustomData(&custom);
    read.SetPo(0.0f);
    // The evaluation stores the clamped Po, which the second curve is then built from, as a reader
    // of the written value would be.
    read.Creux_a(0.5f);
    ASSERT_EQ(read.GetPo(), 0.001f);
    t_courbe_cubik again = cubik(0.1f, read.GetPo(), 0);
    again.DefineCustomData(read.GetPtsControlCourbeCustomAjouteAdim());
    again.SetPo(0.0f);
    again.Creux_a(0.5f);
    EXPECT_EQ(again.GetPo(), 0.001f);
    EXPECT_TRUE(unmoved(again));
}

// The middle point set beyond the chord's ends sets Po at the end it lies beyond, and moves the
// custom points once, as that Po set directly does. Set first off the chord and clamped after, Po
// moved them twice: a point at the start came out at the end. A middle point at -0 sets Po at +0:
// scaled by -0, the point at the start turned to -0, and back at the next reading.
TEST(CourbeCubik, AMiddlePointBeyondTheChordMovesTheCustomPointsOnce) {
    const t_polygone_2d custom = poly({{0, 0}, {0.2f, 0.01f}, {0.5f, 0.02f}, {1, 0}});
    struct Case {
        float stored;
        float x; // of the middle point, in chords
        float po;
    };
    for (const Case& k : {Case{0.0f, -8.8e20f, 0.0f}, Case{0.3f, -0.1f, 0.0f}, Case{0.3f, 1.4f, 1.0f},
                          Case{0.3f, -0.0f, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << k.stored << " " << k.x);
        t_courbe_cubik c = cubik(0.1f, k.stored, 4);
        c.DefineCustomData(&custom);
        // The copy is made before the move, so both curves hold the same points and the same old
        // Po when each gets its new one.
        t_courbe_cubik direct = c;
        c.set_point_controle(1, {10.0f * k.x, 0.5f});
        direct.SetPo(k.po);
        EXPECT_EQ(c.GetPo(), k.po);
        const t_polygone_2d& points = *c.GetPtsControlCourbeCustomAjouteAdim();
        const t_polygone_2d& attendus = *direct.GetPtsControlCourbeCustomAjouteAdim();
        for (int32_t i = 0; i < custom.GetCount(); ++i)
            EXPECT_EQ(points.get_element(i), attendus.get_element(i)) << i;

        t_courbe_cubik adim = cubik(0.1f, k.stored, 4);
        adim.DefineCustomData(&custom);
        adim.set_point_controle_adim(1, {k.x, 0.05f});
        EXPECT_EQ(adim.GetPo(), k.po);
        // The sign is checked separately because -0 and 0 compare equal, so the comparisons above
        // and below would let a -0 through.
        EXPECT_FALSE(std::signbit(adim.GetPo()));
        EXPECT_FALSE(std::signbit(adim.GetPtsControlCourbeCustomAjouteAdim()->get_element(0)[0]));
        for (int32_t i = 0; i < custom.GetCount(); ++i)
            EXPECT_EQ(adim.GetPtsControlCourbeCustomAjouteAdim()->get_element(i), attendus.get_element(i))
                << i;
    }
}

// Custom points laid again from a copy move once, from the Po the copy was laid for to the current
// one: a Po set through 1 on its way (a patch, then a cut-away) had squeezed the points past the
// old Po onto 1, and so onto 0.4 with the Po placed.
TEST(CourbeCubik, CustomPointsLaidAgainMoveOnceFromThePoOfTheirCopy) {
    const t_polygone_2d custom = poly({{0, 0}, {0.2f, 0.01f}, {0.7f, 0.02f}, {1, 0}});
    t_courbe_cubik c = cubik(0.1f, 0.5f, 4);
    c.DefineCustomData(&custom);
    t_courbe_cubik direct = c;
    direct.SetPo(0.4f);
    // Going to 1 takes the point at 0.7 to 1 - 0.3 * 0 / 0.5 = 1. Back at 0.4 it counts as a point
    // before Po and scales to 1 * 0.4 / 1 = 0.4, so its old distance is lost.
    c.SetPo(1.0f);
    c.SetPo(0.4f);
    EXPECT_EQ(c.GetPtsControlCourbeCustomAjouteAdim()->get_element(2)[0], 0.4f);
    // The second argument is the Po the copy belongs to. From 0.5 to the current 0.4 the point at
    // 0.7 goes to 1 - 0.3 * 0.6 / 0.5 = 0.64, as in the curve set directly.
    c.ReplacerPointsCustom(custom, 0.5f);
    for (int32_t i = 0; i < custom.GetCount(); ++i)
        EXPECT_EQ(c.GetPtsControlCourbeCustomAjouteAdim()->get_element(i),
                  direct.GetPtsControlCourbeCustomAjouteAdim()->get_element(i))
            << i;
    // Another count is not this curve's points: they stay.
    const t_polygone_2d trois = poly({{0, 0}, {0.5f, 0.1f}, {1, 0}});
    c.ReplacerPointsCustom(trois, 0.5f);
    EXPECT_EQ(c.GetPtsControlCourbeCustomAjouteAdim()->GetCount(), custom.GetCount());
}

TEST(CourbeCubik, AddedProfileAddsItsDepthInModesZeroAndFour) {
    for (int32_t type : {0, 1, 2}) {
        SCOPED_TRACE(type);
        t_courbe_cubik plain = cubik(0.1f, 0.4f, 0);
        t_courbe_cubik c = cubik(0.1f, 0.4f, 0);
        // The custom point sits exactly at 0.5, where the depths are compared, so the difference
        // must be its own 0.02 whichever way the points are joined. Type 0 keeps the three points
        // as a polyline, while types 1 and 2 are sampled at 500.
        const t_polygone_2d custom = poly({{0, 0}, {0.5f, 0.02f}, {1, 0}});
        c.DefineCustomData(&custom);
        c.SetTypeCourbeCustomAjouteAdim(type);
        EXPECT_NEAR(c.Creux_a(0.5f) - plain.Creux_a(0.5f), 0.02f, 2e-4);
        ASSERT_NE(c.GetPolyCustomAjouteAdim(), nullptr);
        EXPECT_EQ(c.GetPolyCustomAjouteAdim()->GetCount(), type == 0 ? 3 : 500);
        c.SetMode(4);
        plain.SetMode(4);
        EXPECT_NEAR(c.Creux_a(0.5f) - plain.Creux_a(0.5f), 0.02f, 2e-4);
    }
}

TEST(CourbeCubik, ControlPointsByMode) {
    t_courbe_cubik c = cubik(0.2f, 0.4f, 0);
    // The factors differ from side to side so that a mix-up shows. In mode 0 point 3 lies at half
    // of Po and depth C1 * Va = 0.1, and point 5 at a third of that position with depth 0.1 * 1.5
    // / 3 = 0.05.
    c.set_VaPoC1C2TavTarPotavPotar(0.2f, 0.4f, 0.5f, 0.6f, 1.5f, 0.9f, 2.0f, 3.0f);
    EXPECT_THAT(c.get_point_controle_adim(1), NearVec(t_vect2{0.4f, 0.2f}, 1e-6));
    EXPECT_THAT(c.get_point_controle_adim(3), NearVec(t_vect2{0.2f, 0.1f}, 1e-6));
    EXPECT_THAT(c.get_point_controle_adim(5), NearVec(t_vect2{0.4f / 6, 0.05f}, 1e-6));
    // From mode 0 to mode 2 the depth of point 5 stays, but its position is now multiplied by
    // PoTav, here 2.
    c.SetMode(2);
    EXPECT_THAT(c.get_point_controle_adim(5), NearVec(t_vect2{0.4f / 6 * 2, 0.05f}, 1e-6));
    EXPECT_THAT(c.get_point_controle_adim(6),
                NearVec(t_vect2{1 - 0.3f * 3 / 3, 0.6f * 0.2f * 0.9f / 3}, 1e-6));
    c.SetMode(3);
    EXPECT_THAT(c.get_point_controle_adim(3), NearVec(t_vect2{0.2f, 0.2f}, 1e-6));
    EXPECT_THAT(c.get_point_controle_adim(4), NearVec(t_vect2{0.4f + 0.6f * 0.6f, 0.2f}, 1e-6));
    // Position 1 - 0.6 * 3 = -0.8 lies before the start of the chord: tangent points are not
    // confined to 0..1.
    EXPECT_THAT(c.get_point_controle_adim(6), NearVec(t_vect2{1 - 0.6f * 3, 0.9f * 0.2f}, 1e-6));
    bool valid = false;
    EXPECT_THAT(c.get_point_controle_valide(1, valid), NearVec(t_vect2{4, 2}, 1e-5));
    EXPECT_TRUE(valid);
    c.get_point_controle_valide(8, valid);
    EXPECT_FALSE(valid);
    // Outside the five modes the tangent points are not defined.
    c.SetMode(9);
    EXPECT_THAT(c.get_point_controle_adim(5), NearVec(t_vect2{0, 0}, 0));
    c.set_point_controle_adim(5, {0.1f, 0.1f});
    EXPECT_EQ(c.GetTav(), 1.5f);
}

// Which coordinates of a control point a move can change: the shape factors of points 3 and 4
// move them up and down (along the chord in mode 3); mode 0 keeps the tangent points' x.
std::array<bool, 2> movable(int32_t mode, int32_t id) {
    if (id == 3 || id == 4)
        return mode == 3 ? std::array<bool, 2>{true, false} : std::array<bool, 2>{false, true};
    if (id >= 5)
        return {mode != 0, true};
    return {true, true};
}

// Moves each point a little from where it currently is and expects to read it back there. The
// plane step of 0.1 is the chord step of 0.01 on a chord of length 10.
TEST(CourbeCubik, MovesRoundTripTheirPointsInChordAndPlanCoordinates) {
    for (int32_t mode : {0, 1, 2, 3, 4}) {
        for (bool plan : {false, true}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << (plan ? " plan" : " chord"));
            t_courbe_cubik c = cubik(0.2f, 0.4f, mode);
            // The middle point comes last: it sets Va and Po, from which the positions of the
            // other points are computed.
            for (int32_t id : {3, 4, 5, 6, 1}) {
                bool valid = false;
                const t_vect2 p =
                    plan ? c.get_point_controle_valide(id, valid) : c.get_point_controle_adim(id);
                const float step = plan ? 0.1f : 0.01f;
                const std::array<bool, 2> m = movable(mode, id);
                // A coordinate the mode cannot change keeps its current value in the target, so
                // the test asks only for moves that the parameters can express.
                const t_vect2 target{p[0] + (m[0] ? step : 0), p[1] + (m[1] ? step : 0)};
                if (plan)
                    c.set_point_controle(id, target);
                else
                    c.set_point_controle_adim(id, target);
                const t_vect2 got =
                    plan ? c.get_point_controle_valide(id, valid) : c.get_point_controle_adim(id);
                EXPECT_THAT(got, NearVec(target, 1e-4)) << "point " << id;
            }
        }
    }
}

TEST(CourbeCubik, TangentPointMovesNeedDepthAndAShapeFactor) {
    // The depth of point 5 is C1 * Va * Tav / 3. With Va 0 no Tav can reach the requested depth,
    // so the move leaves Tav as it was.
    t_courbe_cubik c = cubik(0.0f, 0.4f, 0);
    c.set_point_controle(5, {1, 1});
    c.set_point_controle_adim(5, {0.1f, 0.1f});
    EXPECT_EQ(c.GetTav(), 1.2f);
    c.SetVa(0.1f);
    // With C1 at 0 the product vanishes too, but here Tav does change: it returns from 2.0 to its
    // default of 1.2.
    c.SetC1(0.0f);
    c.SetTav(2.0f);
    c.set_point_controle(5, {1, 1});
    EXPECT_EQ(c.GetTav(), 1.2f);
}

TEST(CourbeCubik, IdentifiersAndAdjustmentOrder) {
    const t_courbe_cubik c = cubik(0.1f, 0.5f, 0);
    // Indexed by curve id. Global numbers follow the curve from start to end, so the middle point,
    // id 1, is global 3 and the end, id 2, is global 6.
    const int32_t globals[] = {0, 3, 6, 2, 4, 1, 5};
    for (int32_t id = 0; id < 7; ++id) {
        int32_t global = 0;
        int32_t back = 0;
        c.ConvertIdPointDeControle_idCourbe_To_idGlobal(id, global);
        EXPECT_EQ(global, globals[id]);
        c.ConvertIdPointDeControle_idGlobal_To_idCourbe(global, back, true);
        EXPECT_EQ(back, id);
    }
    int32_t none = 0;
    c.ConvertIdPointDeControle_idCourbe_To_idGlobal(7, none);
    EXPECT_EQ(none, -1);
    t_liste_indice order;
    c.FillListIdPointDeControleGlobalDansOrdreAjustement(order);
    ASSERT_EQ(order.GetCount(), 7);
    // Ends first, then the middle point, then the two shape points, and the tangent points last;
    // the later ones depend on the parameters set by the earlier.
    const int32_t expected[] = {0, 6, 3, 2, 4, 1, 5};
    for (int32_t i = 0; i < 7; ++i)
        EXPECT_EQ(order.get_valeur(i), expected[i]);
}

TEST(CourbeCubik, InverserTwiceRestoresAndSymmetries) {
    t_courbe_cubik c = cubik(0.1f, 0.3f, 2);
    c.set_VaPoC1C2TavTarPotavPotar(0.1f, 0.3f, 0.5f, 0.6f, 1.1f, 1.3f, 0.9f, 0.8f);
    // Reversing turns Po into 1 - Po, swaps the left and right factors and negates Va, because the
    // depth direction turns round with the chord.
    c.inverser();
    EXPECT_FLOAT_EQ(c.GetVa(), -0.1f);
    EXPECT_FLOAT_EQ(c.GetPo(), 0.7f);
    EXPECT_FLOAT_EQ(c.GetC1(), 0.6f);
    EXPECT_FLOAT_EQ(c.GetPoTav(), 0.8f);
    EXPECT_THAT(c.GetPoint1(), NearVec(t_vect3{10, 0, 0}, 0));
    c.inverser();
    EXPECT_FLOAT_EQ(c.GetVa(), 0.1f);
    EXPECT_FLOAT_EQ(c.GetPo(), 0.3f);
    EXPECT_FLOAT_EQ(c.GetC1(), 0.5f);
    EXPECT_FLOAT_EQ(c.GetTav(), 1.1f);
    EXPECT_FLOAT_EQ(c.GetPoTar(), 0.8f);
    // Mirroring across the middle also swaps the sides and takes Po from 0.3 to 0.7, but keeps the
    // sign of Va. The checks that follow build on this state.
    c.SymPerpAxis();
    EXPECT_FLOAT_EQ(c.GetPo(), 0.7f);
    EXPECT_FLOAT_EQ(c.GetTar(), 1.1f);
    c.SetSymmetrical();
    EXPECT_FLOAT_EQ(c.GetPo(), 0.5f);
    EXPECT_FLOAT_EQ(c.GetC2(), c.GetC1());
    c.SymAxis();
    EXPECT_FLOAT_EQ(c.GetVa(), -0.1f);
}

TEST(CourbeCubik, EtirerKeepsTheAbsoluteDepth) {
    t_courbe_cubik c = cubik(0.1f, 0.4f, 0);
    const float before = c.Point_a(0.4f)[1];
    // Va is in chord lengths: when the chord grows from 10 to 20 it has to fall from 0.1 to 0.05
    // to keep the depth of 1.
    c.etirer({0, 0, 0}, {20, 0, 0});
    EXPECT_FLOAT_EQ(c.GetVa(), 0.05f);
    EXPECT_NEAR(c.Point_a(0.4f)[1], before, 1e-5);
}

TEST(CourbeCubik, CopiesKeepParametersAndCustomData) {
    t_courbe_cubik c = cubik(0.1f, 0.4f, 4);
    const t_polygone_2d custom = poly({{0, 0}, {0.5f, 0.02f}, {1, 0}});
    c.DefineCustomData(&custom);
    c.SetTypeCourbeCustomAjouteAdim(1);
    c.SetCourbeParametree(true);
    const std::unique_ptr<t_courbe> copy = c.get_copy();
    EXPECT_FLOAT_EQ(copy->Creux_a(0.3f), c.Creux_a(0.3f));
    EXPECT_THAT(copy->Point_a(0.3f), NearVec(c.Point_a(0.3f), 1e-6));
    // The target has a chord of length 5, but Creux_a is relative to the chord, so the two curves
    // can still be compared directly.
    t_courbe_cubik other({0, 0, 0}, {5, 0, 0}, {0, 5, 0});
    other.recopierValeurs(c);
    EXPECT_EQ(other.GetMode(), 4);
    EXPECT_EQ(other.GetTypeCourbeCustomAjouteAdim(), 1);
    EXPECT_TRUE(other.GetCourbeParametree());
    ASSERT_NE(other.GetPtsControlCourbeCustomAjouteAdim(), nullptr);
    EXPECT_FLOAT_EQ(other.Creux_a(0.3f), c.Creux_a(0.3f));
}

// ---- stream ----------------------------------------------------------------------------------

std::vector<uint8_t> block_of(const t_courbe_cubik& c, const char* version) {
    TMemoryStream stream;
    c.ecrire_sur_stream(stream, stamp_of(version));
    std::vector<uint8_t> bytes(static_cast<size_t>(stream.GetSize()));
    stream.Seek(0, soBeginning);
    stream.ReadBuffer(bytes.data(), stream.GetSize());
    return bytes;
}

// Reads one block and also checks that the reader used every byte. Bytes left over would shift
// whatever follows the block in a longer stream.
std::unique_ptr<t_courbe_cubik> read_block(const std::vector<uint8_t>& bytes, const char* version) {
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    stream.Seek(0, soBeginning);
    auto c = t_courbe_cubik::loadfromStream_pse(stream, {0, 0, 0}, {10, 0, 0}, stamp_of(version));
    EXPECT_EQ(stream.Remaining(), 0);
    return c;
}

TEST(CourbeCubikStream, BlockSizesAtEachStamp) {
    t_courbe_cubik c = cubik(0.1f, 0.4f, 3);
    // Six floats make 24. PoTav, PoTar and the mode add 12, the parametrised byte 1, and the
    // custom type and point count 8, giving 45. Two custom points of 8 bytes each bring it to 61,
    // while an empty list adds nothing to 45.
    EXPECT_EQ(block_of(c, "11102004").size(), 24u);
    EXPECT_EQ(block_of(c, "02092009").size(), 36u);
    EXPECT_EQ(block_of(c, "19012017").size(), 37u);
    EXPECT_EQ(block_of(c, "01012024").size(), 45u);
    const t_polygone_2d two = poly({{0.2f, 0.01f}, {0.7f, 0.02f}});
    c.DefineCustomData(&two);
    EXPECT_EQ(block_of(c, "01012024").size(), 61u);
    const t_polygone_2d none;
    c.DefineCustomData(&none);
    EXPECT_EQ(block_of(c, "01012024").size(), 45u);
}

TEST(CourbeCubikStream, HandMadeBlocks) {
    // Before "11102004": six floats; PoTav, PoTar 1 and mode 0.
    test::ByteBuilder old;
    for (float v : {0.1f, 0.4f, 0.5f, 0.6f, 1.1f, 1.3f})
        old.single(v);
    auto c = read_block(old.data(), "01012003");
    EXPECT_FLOAT_EQ(c->GetC2(), 0.6f);
    EXPECT_EQ(c->GetPoTav(), 1.0f);
    EXPECT_EQ(c->GetPoTar(), 1.0f);
    EXPECT_EQ(c->GetMode(), 0);

    // Current: mode 4 parametrised, natural spline type, one custom point.
    test::ByteBuilder now;
    for (float v : {0.1f, 0.4f, 0.5f, 0.6f, 1.1f, 1.3f, 0.9f, 0.8f})
        now.single(v);
    // After the eight floats come the mode, the parametrised byte, the custom type, the point
    // count and the points. Writing the curve again must give the same bytes.
    now.i32(4).u8(1).i32(1).i32(1).single(0.3f).single(0.02f);
    c = read_block(now.data(), "01012024");
    EXPECT_EQ(c->GetMode(), 4);
    EXPECT_TRUE(c->GetCourbeParametree());
    EXPECT_EQ(c->GetTypeCourbeCustomAjouteAdim(), 1);
    ASSERT_NE(c->GetPtsControlCourbeCustomAjouteAdim(), nullptr);
    EXPECT_THAT(c->GetPtsControlCourbeCustomAjouteAdim()->get_element(0), NearVec(t_vect2{0.3f, 0.02f}, 0));
    EXPECT_EQ(block_of(*c, "01012024"), now.data());

    // Count 0: an empty custom list; -1: none.
    test::ByteBuilder empty;
    for (float v : {0.1f, 0.4f, 0.5f, 0.6f, 1.1f, 1.3f, 0.9f, 0.8f})
        empty.single(v);
    empty.i32(0).u8(0).i32(0).i32(0);
    c = read_block(empty.data(), "01012024");
    ASSERT_NE(c->GetPtsControlCourbeCustomAjouteAdim(), nullptr);
    EXPECT_EQ(c->GetPtsControlCourbeCustomAjouteAdim()->GetCount(), 0);
}

TEST(CourbeCubikStream, BadCustomCountsAreReadErrors) {
    // One point follows the count. -2 is below the -1 that stands for no list, and 2 or 1000000000
    // ask for more points than the stream holds.
    for (int32_t count : {-2, 2, 1000000000}) {
        SCOPED_TRACE(count);
        test::ByteBuilder b;
        for (float v : {0.1f, 0.4f, 0.5f, 0.6f, 1.1f, 1.3f, 0.9f, 0.8f})
            b.single(v);
        b.i32(0).u8(0).i32(0).i32(count).single(0.3f).single(0.02f);
        TMemoryStream stream;
        stream.WriteBuffer(b.data().data(), static_cast<int64_t>(b.data().size()));
        stream.Seek(0, soBeginning);
        EXPECT_THROW(t_courbe_cubik::loadfromStream_pse(stream, {0, 0, 0}, {1, 0, 0}, stamp_of("01012024")),
                     EReadError);
    }
}

TEST(CourbeCubikStream, ModeTwoTangentsOfOldStampsAreScaled) {
    t_courbe_cubik c = cubik(0.1f, 0.4f, 2);
    c.SetTav(0.9f);
    c.SetTar(1.5f);
    const std::vector<uint8_t> bytes = block_of(c, "10022011");
    float written = 0;
    // Offset 16 is the fifth float, Tav, after Va, Po, C1 and C2. At this stamp a mode 2 curve
    // writes 0.9 * 4 / 3 = 1.2, and the reader has to undo the same factor to return 0.9.
    std::memcpy(&written, bytes.data() + 16, 4);
    EXPECT_FLOAT_EQ(written, 0.9f / 3 * 4);
    const auto back = read_block(bytes, "10022011");
    EXPECT_FLOAT_EQ(back->GetTav(), 0.9f);
    EXPECT_FLOAT_EQ(back->GetTar(), 1.5f);
    // Later stamps and other modes are not scaled.
    EXPECT_FLOAT_EQ(read_block(block_of(c, "11022011"), "11022011")->GetTav(), 0.9f);
    c.SetMode(3);
    // The temporary vector lives until the end of the full expression, so its data is still valid
    // while memcpy runs.
    std::memcpy(&written, block_of(c, "10022011").data() + 16, 4);
    EXPECT_FLOAT_EQ(written, 0.9f);
}

TEST(CourbeCubikStream, FactoryReadsKindOneAndTheLegacyRecord) {
    const t_courbe_cubik c = cubik(0.1f, 0.4f, 1);
    const std::vector<uint8_t> bytes = block_of(c, "01012024");
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    stream.Seek(0, soBeginning);
    const std::unique_ptr<t_courbe> read =
        CourbeFromStream(1, stream, {0, 0, 0}, {10, 0, 0}, stamp_of("01012024"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetType_courbe(), t_type_courbe::cubik);
    EXPECT_FLOAT_EQ(read->Creux_a(0.3f), c.Creux_a(0.3f));
    TMemoryStream legacy;
    c.ecrire_sur_disque(legacy);
    // The legacy record is six floats, so the mode and the custom points are not kept in it.
    EXPECT_EQ(legacy.GetSize(), 24);
}

} // namespace
} // namespace tv
