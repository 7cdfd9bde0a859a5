/*
 * Checks the pole-based curve defined by a depth over the chord, from building and conversion to
 * editing and stream storage. Poles are kept in chord coordinates, so the tests move between
 * those, plan positions and two numbering schemes for control points. Most cases start from
 * spolaire_curve(), whose chord of length 10 makes the conversion a factor of ten. The stream
 * tests go through a helper that also reports how many bytes were left unread, which pins down the
 * block layout for each stamp.
 */
#include "curves/courbe_parabolik.h"
#include "curves/courbe_polyline3d.h"
#include "curves/courbe_spolaire.h"

#include "platform/stream.h"
#include "support/byte_builder.h"
#include "support/float_matchers.h"

#include "support/stamps.h"

#include <gtest/gtest.h>

#include <vector>

namespace tv {
namespace {

using test::NearVec;

constexpr float kTolCourbeSpolaire = 1e-5f;

using test::stamp_of;

// (0,0,0) -> (10,0,0), depth direction the chord's counter-clockwise perpendicular.
t_courbe_spolaire spolaire_curve(const std::vector<t_vect2>& inner = {}) {
    // With this chord, a node (0.3, 0.1) stands at (3, 1) in the plan.
    t_courbe_spolaire c({0, 0, 0}, {10, 0, 0}, {0, 10, 0});
    // The new curve already holds its two end poles, so inserting at i + 1 keeps the start at
    // index 0 and pushes the end pole to the back.
    for (size_t i = 0; i < inner.size(); ++i)
        c.Insert_pole(static_cast<int32_t>(i) + 1)->P = pole_at(inner[i]).P;
    // The poles were written directly through the returned pointer, so the curve is told
    // afterwards that anything computed from them is out of date.
    c.invalider_courbe();
    return c;
}

std::vector<t_vect2> nodes(const t_courbe_spolaire& c) {
    std::vector<t_vect2> result;
    for (int32_t i = 0; i < c.GetListePoles().GetCount(); ++i)
        result.push_back(c.GetListePoles().node(i));
    return result;
}

TEST(CourbeSpolaire, NewCurveIsFlatAndDividesBeforeTheFirstPoleBeyond) {
    auto c = spolaire_curve();
    EXPECT_EQ(c.GetType_courbe(), t_type_courbe::spolaire);
    for (float t : {0.0f, 0.3f, 0.5f, 1.0f})
        EXPECT_NEAR(c.Creux_a(t), 0.0f, kTolCourbeSpolaire);
    // The result is the id of the new pole, ten times its index. The pole at 0.4 lands at index 1
    // and gives 10; the one at 0.7 goes behind it, at index 2, and gives 20.
    EXPECT_EQ(c.diviser(0.4f), 10);
    EXPECT_THAT(c.GetListePoles().node(1), NearVec(t_vect2{0.4f, 0.0f}, kTolCourbeSpolaire));
    EXPECT_EQ(c.diviser(0.7f), 20);
    EXPECT_THAT(c.GetListePoles().node(2), NearVec(t_vect2{0.7f, 0.0f}, kTolCourbeSpolaire));
    EXPECT_EQ(c.GetNbPointsControle(), 4);
}

TEST(CourbeSpolaire, ConvertirTakesTheDeepestPointOrBuildsTheDefaultCurve) {
    t_courbe_parabolik parabolic({0, 0, 0}, {10, 0, 0}, {0, 10, 0});
    // Depth 0.1 at 0.4 of the chord is the deepest point, and it becomes the single inner pole
    // (0.4, 0.1).
    parabolic.set_vapo(0.1f, 0.4f);
    const auto c = t_courbe_spolaire::convertir(parabolic);
    const std::vector<t_vect2> got = nodes(*c);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_THAT(got[0], NearVec(t_vect2{0, 0}, kTolCourbeSpolaire));
    EXPECT_THAT(got[1], NearVec(t_vect2{0.4f, 0.1f}, kTolCourbeSpolaire));
    EXPECT_THAT(got[2], NearVec(t_vect2{1, 0}, kTolCourbeSpolaire));
    // The depth function passes through its poles.
    EXPECT_NEAR(c->Creux_a(0.4f), 0.1f, 1e-4f);

    const auto copy = t_courbe_spolaire::convertir(*c);
    EXPECT_EQ(nodes(*copy).size(), 3u);

    // A polyline raises when asked for its depth; converting one gives the two-pole default curve,
    // which keeps only the ends of the source.
    t_courbe_polyline3dNonPlane other({1, 0, 0}, {2, 0, 0}, {0, 1, 0});
    const auto fallback = t_courbe_spolaire::convertir(other);
    EXPECT_EQ(nodes(*fallback).size(), 2u);
    EXPECT_EQ(fallback->GetPoint1()[0], 1.0f);
    EXPECT_EQ(fallback->GetPoint2()[0], 2.0f);
}

TEST(CourbeSpolaire, ParametrisedCurvesInterpolateTheirNodes) {
    // With the two ends this makes five poles, so the inner ones are reached at 0.25, 0.5 and
    // 0.75, whatever their x. Pole 1, at x = 0.2, is met at 0.25.
    const std::vector<t_vect2> inner{{0.2f, 0.05f}, {0.5f, 0.1f}, {0.8f, 0.04f}};
    // Natural spline: through every node at i / (N - 1).
    auto natural = spolaire_curve(inner);
    natural.SetCourbeParametree(true);
    for (size_t i = 0; i < inner.size(); ++i)
        EXPECT_THAT(natural.Point_a_adim(static_cast<float>(i + 1) / 4.0f), NearVec(inner[i], 1e-4f));
    EXPECT_THAT(natural.Point_a(0.5f), NearVec(t_vect3{5.0f, 1.0f, 0.0f}, 1e-3f));
    EXPECT_NEAR(natural.Creux_a(0.5f), 0.1f, 1e-4f);

    // Clamped option with five poles: poles 0, 2 and 4 only; 1 and 3 give the end tangents.
    auto clamped = spolaire_curve(inner);
    clamped.SetCourbeParametree(true);
    clamped.SetoptionCourbe(1);
    EXPECT_THAT(clamped.Point_a_adim(0.0f), NearVec(t_vect2{0, 0}, 1e-4f));
    EXPECT_THAT(clamped.Point_a_adim(1.0f), NearVec(t_vect2{1, 0}, 1e-4f));
    // The parameter at which the clamped curve meets pole 2 is not assumed; the distance is taken
    // as the minimum over 2001 samples. Neighbouring samples are roughly 0.0005 apart on a curve
    // about 1 long, which is why the bound is 0.001 and not the usual tolerance.
    const auto nearest = [&](t_vect2 p) {
        float best = 1e9f;
        for (int32_t i = 0; i <= 2000; ++i) {
            const t_vect2 q = clamped.Point_a_adim(static_cast<float>(i) / 2000.0f);
            best = std::min(best, std::hypot(q[0] - p[0], q[1] - p[1]));
        }
        return best;
    };
    EXPECT_LT(nearest(inner[1]), 1e-3f);
    // Poles 1 and 3 only steer: moving pole 1 keeps poles 0, 2 and 4 on the curve and turns its
    // start toward the new pole.
    clamped.set_point_controle_adim(10, {0.05f, 0.2f});
    EXPECT_LT(nearest(inner[1]), 1e-3f);
    EXPECT_GT(nearest({0.05f, 0.2f}), 1e-2f);
    const t_vect2 start = clamped.Point_a_adim(0.001f);
    // This is the cross product of the first small step with the direction (0.05, 0.2) from pole 0
    // to the moved pole; it vanishes when the two are parallel.
    EXPECT_NEAR(start[0] * 0.2f - start[1] * 0.05f, 0.0f, 1e-4f);
}

TEST(CourbeSpolaire, IdentifiersAndTheirConversions) {
    const auto c = spolaire_curve({{0.3f, 0.1f}, {0.6f, 0.1f}});
    struct Case {
        int32_t id;
        bool valid;
        int32_t global;
    };
    // Ids 0, 1 and 2 are the start, the active-time handle and the end; multiples of ten name
    // poles by index. The global number is the pole index, so with four poles both 2 and 30 give
    // 3. Id 1 is valid but has no pole, hence -1.
    for (const Case& k : std::vector<Case>{{0, true, 0},
                                           {1, true, -1},
                                           {2, true, 3},
                                           {10, true, 1},
                                           {20, true, 2},
                                           {30, true, 3},
                                           {40, false, -1},
                                           {15, false, -1},
                                           {3, false, -1}}) {
        SCOPED_TRACE(k.id);
        EXPECT_EQ(c.IsIdPointControleValide(k.id), k.valid);
        // Starting from 99 shows that the conversion really writes -1 for ids it cannot map,
        // instead of leaving the argument alone.
        int32_t global = 99;
        c.ConvertIdPointDeControle_idCourbe_To_idGlobal(k.id, global);
        EXPECT_EQ(global, k.global);
    }
    int32_t id = 0;
    // The way back is not a plain inverse: the last pole comes back as 2, not 30, and a number
    // past the last pole gives -1.
    for (const auto& [global, expected] :
         std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {1, 10}, {2, 20}, {3, 2}, {4, -1}}) {
        c.ConvertIdPointDeControle_idGlobal_To_idCourbe(global, id, false);
        EXPECT_EQ(id, expected) << global;
    }
    t_liste_indice order;
    c.FillListIdPointDeControleGlobalDansOrdreAjustement(order);
    ASSERT_EQ(order.GetCount(), 4);
    // Adjustment order puts both ends first, then the inner poles from start to end.
    EXPECT_EQ(order.Items(0), 0);
    EXPECT_EQ(order.Items(1), 3);
    EXPECT_EQ(order.Items(2), 1);
    EXPECT_EQ(order.Items(3), 2);
    t_liste_indice none;
    c.FillListIdPointDeControleGlobalFromIdPoleCourbe(7, none);
    EXPECT_EQ(none.GetCount(), 0);
    EXPECT_THAT(c.get_point_controle(10), NearVec(t_vect2{3.0f, 1.0f}, kTolCourbeSpolaire));
    EXPECT_THAT(c.get_point_controle_adim(20), NearVec(t_vect2{0.6f, 0.1f}, kTolCourbeSpolaire));
}

TEST(CourbeSpolaire, MovesInPlanAndChordCoordinates) {
    auto c = spolaire_curve({{0.3f, 0.1f}});
    // Plan coordinates are divided by the chord length: (4, 2) / 10 = (0.4, 0.2).
    c.set_point_controle(10, {4.0f, 2.0f});
    EXPECT_THAT(c.GetListePoles().node(1), NearVec(t_vect2{0.4f, 0.2f}, kTolCourbeSpolaire));
    EXPECT_NEAR(c.Creux_a(0.4f), 0.2f, 1e-4f);
    c.set_point_controle_adim(10, {0.5f, -0.1f});
    EXPECT_THAT(c.GetListePoles().node(1), NearVec(t_vect2{0.5f, -0.1f}, kTolCourbeSpolaire));
    // Ends are not moved in chord coordinates.
    c.set_point_controle_adim(0, {0.5f, 0.5f});
    // With a single inner pole, id 20 is the end pole, so both ends are tried here.
    c.set_point_controle_adim(20, {0.5f, 0.5f});
    EXPECT_THAT(c.GetListePoles().node(0), NearVec(t_vect2{0, 0}, 0));
    // The end pole moves the end point and recomputes the depth direction.
    c.set_point_controle(20, {0.0f, 10.0f});
    EXPECT_THAT(c.GetPoint2(), NearVec(t_vect3{0, 10, 0}, kTolCourbeSpolaire));
    // The depth direction is the chord turned a quarter counter-clockwise, (x, y) to (-y, x): the
    // new chord (0, 10) gives (-10, 0).
    EXPECT_THAT(c.Getvectdir(), NearVec(t_vect3{-10, 0, 0}, kTolCourbeSpolaire));
    // Id 1 changes the active time and no pole: 2.5 along a chord of 10 gives 0.25.
    c.set_point_controle(1, {0.0f, 2.5f});
    EXPECT_NEAR(c.Gettemps_actif(), 0.25f, kTolCourbeSpolaire);
}

TEST(CourbeSpolaire, SuppressionKeepsTheEnds) {
    auto c = spolaire_curve({{0.3f, 0.1f}, {0.6f, 0.1f}});
    // These are the two ends under their short ids, the end pole again as 30, an id between two
    // poles, one past the last, and a negative one.
    for (int32_t id : {0, 2, 30, 15, 40, -10})
        EXPECT_FALSE(c.suppression_point(id)) << id;
    EXPECT_TRUE(c.suppression_point(10));
    ASSERT_EQ(c.GetListePoles().GetCount(), 3);
    EXPECT_THAT(c.GetListePoles().node(1), NearVec(t_vect2{0.6f, 0.1f}, 0));
}

TEST(CourbeSpolaire, InverserAndStretch) {
    auto c = spolaire_curve({{0.3f, 0.1f}});
    c.inverser();
    EXPECT_THAT(c.GetPoint1(), NearVec(t_vect3{10, 0, 0}, kTolCourbeSpolaire));
    // Measured from the other end, 0.3 becomes 1 - 0.3 = 0.7. The depth changes sign because the
    // perpendicular turns round with the chord.
    EXPECT_THAT(c.GetListePoles().node(1), NearVec(t_vect2{0.7f, -0.1f}, kTolCourbeSpolaire));
    // The same plan position: the curve is unchanged in the plane.
    EXPECT_THAT(c.get_point_controle(10), NearVec(t_vect2{3.0f, 1.0f}, 1e-4f));
    c.inverser();
    EXPECT_THAT(c.GetListePoles().node(1), NearVec(t_vect2{0.3f, 0.1f}, kTolCourbeSpolaire));

    c.etirer({0, 0, 0}, {20, 0, 0});
    // Stretching keeps the fraction along the chord and the depth in plan units. The chord doubles
    // to 20, so the depth 1 is now stored as 1 / 20 = 0.05, while the pole moves to x = 0.3 * 20 =
    // 6.
    EXPECT_THAT(c.GetListePoles().node(1), NearVec(t_vect2{0.3f, 0.05f}, kTolCourbeSpolaire));
    EXPECT_THAT(c.get_point_controle(10), NearVec(t_vect2{6.0f, 1.0f}, 1e-4f));
}

TEST(CourbeSpolaire, AjusterPointsTropProchesLimites) {
    auto three = spolaire_curve({{0.01f, 0.01f}});
    // With only one inner pole nothing is adjusted, however close it lies to an end.
    three.AjusterPointsTropProchesLimites(0.25f);
    EXPECT_THAT(three.GetListePoles().node(1), NearVec(t_vect2{0.01f, 0.01f}, 0));

    // In plan units pole 1 is (0.2, 0.1), about 0.04 of the way from the start to pole 2 at (5,
    // 1), so it is too close for a limit of 0.25. Pole 3 at (8, 0.5) is about 0.40 of the way from
    // the end (10, 0) to pole 2, and stays.
    auto c = spolaire_curve({{0.02f, 0.01f}, {0.5f, 0.1f}, {0.8f, 0.05f}});
    c.AjusterPointsTropProchesLimites(0.25f);
    // Pole 1 moved onto the line across A -> C at a quarter of the way; pole 3 was far enough.
    const t_vect2 B = c.get_point_controle(10);
    const t_vect2 A{0, 0};
    const t_vect2 C{5, 1};
    const t_vect2 M{0.25f * C[0], 0.25f * C[1]};
    // A zero dot product puts B on the perpendicular to A -> C through M = (1.25, 0.25).
    EXPECT_NEAR((B[0] - M[0]) * (C[0] - A[0]) + (B[1] - M[1]) * (C[1] - A[1]), 0.0f, 1e-3f);
    EXPECT_GT(c.GetListePoles().node(1)[0], 0.1f);
    EXPECT_THAT(c.GetListePoles().node(3), NearVec(t_vect2{0.8f, 0.05f}, 0));
}

std::unique_ptr<t_courbe> read_tagged_spolaire(const std::vector<uint8_t>& bytes, const char* version,
                                               int64_t& left) {
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    // Writing leaves the position at the end of the stream, so it must be rewound before the
    // reader starts.
    stream.Seek(0, soBeginning);
    auto c = CourbeFromStream(3, stream, {0, 0, 0}, {10, 0, 0}, stamp_of(version));
    // The unread remainder shows exactly how much the reader consumed, so a wrong layout is
    // noticed even when the values look right.
    left = stream.Remaining();
    return c;
}

TEST(CourbeSpolaireStream, HandMadeBlocksByStamp) {
    const auto poles = [](test::ByteBuilder& b) {
        // The count is followed by three points of two floats per pole, so two poles take 4 + 2 *
        // 24 = 52 bytes. The parametrised flag makes 53, and the option byte, present only with
        // the latest stamp below, makes 54.
        b.i32(2);
        for (float v : {0.0f, 0.0f, 0.0f, 0.0f, 0.1f, 0.0f, 0.9f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f})
            b.single(v);
    };
    struct Case {
        const char* version;
        size_t bytes;
        bool parametree;
        uint8_t option;
    };
    for (const Case& k :
         std::vector<Case>{{"03052010", 53, true, 0}, {"23052017", 53, true, 0}, {"03052024", 54, true, 1}}) {
        SCOPED_TRACE(k.version);
        test::ByteBuilder b;
        poles(b);
        b.boolean(k.parametree);
        if (k.bytes == 54)
            b.u8(k.option);
        ASSERT_EQ(b.data().size(), k.bytes);
        int64_t left = -1;
        auto read = read_tagged_spolaire(b.data(), k.version, left);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(left, 0);
        auto& c = dynamic_cast<t_courbe_spolaire&>(*read);
        EXPECT_EQ(c.GetCourbeParametree(), k.parametree);
        EXPECT_EQ(c.GetoptionCourbe(), k.option);
        EXPECT_EQ(c.GetRho(), 0.0f);
        // P[2] is the third pair written for the pole, after two pairs of zeros.
        EXPECT_THAT(c.GetListePoles().pole(0).P[2], NearVec(t_vect2{0.1f, 0.0f}, 0));
        TMemoryStream out;
        // Writing under the stamp used for reading must give a block of the same size, so the
        // writer drops the option byte for the older stamps too.
        c.ecrire_sur_stream(out, stamp_of(k.version));
        EXPECT_EQ(out.GetSize(), static_cast<int64_t>(k.bytes));
    }

    // Up to 2 May 1998 the block is empty: the default curve between the supplied ends.
    int64_t left = -1;
    // These four bytes stand for whatever follows the curve in the stream; finding them all unread
    // proves that the reader took nothing.
    test::ByteBuilder trailing;
    trailing.i32(7);
    auto old = read_tagged_spolaire(trailing.data(), "02051998", left);
    EXPECT_EQ(left, 4);
    auto& c = dynamic_cast<t_courbe_spolaire&>(*old);
    EXPECT_EQ(c.GetListePoles().GetCount(), 2);
    EXPECT_EQ(c.GetPoint2()[0], 10.0f);
    EXPECT_NEAR(c.Creux_a(0.5f), 0.0f, kTolCourbeSpolaire);
}

TEST(CourbeSpolaireStream, RoundTripAndRefusedCounts) {
    auto c = spolaire_curve({{0.3f, 0.1f}, {0.6f, 0.05f}});
    c.SetCourbeParametree(true);
    c.SetoptionCourbe(1);
    TMemoryStream stream;
    c.ecrire_sur_stream(stream, stamp_of("03052024"));
    stream.Seek(0, soBeginning);
    auto read = t_courbe_spolaire::loadfromStream_pse(stream, {0, 0, 0}, {10, 0, 0}, stamp_of("03052024"));
    EXPECT_EQ(nodes(*read), nodes(c));
    EXPECT_EQ(read->GetoptionCourbe(), 1);
    EXPECT_THAT(read->Point_a(0.5f), NearVec(c.Point_a(0.5f), kTolCourbeSpolaire));

    TMemoryStream legacy;
    c.ecrire_sur_disque(legacy);
    // This form holds only the count and the four poles, 4 + 4 * 24 = 100 bytes, with no flag or
    // option byte.
    EXPECT_EQ(legacy.GetSize(), 4 + 4 * 24);

    // A curve needs its two end poles, so 1, 0 and -1 are refused. A count of 3 calls for 72 bytes
    // of poles, but only 50 bytes follow it.
    for (int32_t count : {1, 0, -1, 3}) {
        SCOPED_TRACE(count);
        test::ByteBuilder b;
        b.i32(count);
        for (int i = 0; i < 12; ++i)
            b.single(0.0f);
        b.boolean(false).u8(0);
        int64_t left = 0;
        EXPECT_THROW(read_tagged_spolaire(b.data(), "03052024", left), EReadError);
    }
}

} // namespace
} // namespace tv
