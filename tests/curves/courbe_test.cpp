/*
 * Checks the parabolic curve and its base class with plain numbers, for the most part on a chord
 * from (0, 0, 0) to (10, 0, 0). Depth and position are given as fractions of the chord, so a va of
 * 0.1 means a depth of 1 there. The tests drive the setters, control points, stretching and
 * mirroring, then read the outcome back through depths, points and the sampled polylines, which
 * the curve caches until a change. Drawing is observed through a recording sink, and saved forms
 * through memory streams and a DXF file in a temporary directory. Each test builds its own curves,
 * so no state passes between them.
 */
#include "curves/courbe.h"
#include "curves/courbe_parabolik.h"

#include "platform/stream.h"
#include "support/byte_builder.h"
#include "support/float_matchers.h"
#include "support/temp_dir.h"
#include "support/text_files.h"

#include "support/stamps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::NearVec;

using test::stamp_of;

// (0,0,0) -> (10,0,0), depth direction the chord's counter-clockwise perpendicular.
t_courbe_parabolik curve(float va, float po) {
    // The depth vector is as long as the chord, so depth fractions scale alike on both axes: va
    // 0.1 at mid-chord lands on (5, 1, 0).
    t_courbe_parabolik c({0, 0, 0}, {10, 0, 0}, {0, 10, 0});
    c.set_vapo(va, po);
    return c;
}

t_mat44 identity() {
    t_mat44 m{};
    for (size_t i = 0; i < 4; ++i)
        m[i][i] = 1.0f;
    return m;
}

// Keeps each drawn point in call order, so a test can check order as well as name, colour and
// place. Line strips are dropped, since the tests here look at points alone.
struct CourbeRecordingSink : CurvePointSink {
    struct Drawn {
        int32_t name;
        CurveColour colour;
        t_vect2 position;
    };
    std::vector<Drawn> points;
    void Point(int32_t p_name, const CurveColour& p_colour, t_vect2 p_position) override {
        points.push_back({p_name, p_colour, p_position});
    }
    void LineStrip(int32_t, const CurveColour&, const std::vector<t_vect2>&) override {}
};

// A sampled polyline holds one point more than the precision: 50 gives 51, and the HD one, ten
// times finer, gives 501. A curve with no depth set still reports its deepest place at mid-chord,
// with depth 0.
TEST(Courbe, NewCurveSamplesAndIsFlat) {
    t_courbe_parabolik c({0, 0, 0}, {10, 0, 0}, {0, 10, 0});
    EXPECT_EQ(c.GetType_courbe(), t_type_courbe::parabolik);
    EXPECT_EQ(c.GetprecisionCourbe(), 50);
    EXPECT_FLOAT_EQ(c.Gettemps_actif(), 0.15f);
    EXPECT_EQ(c.GetPolygone3d().GetCount(), 51);
    EXPECT_EQ(c.GetPolygone2d().GetCount(), 51);
    EXPECT_EQ(c.GetPolygone2d_adim().GetCount(), 51);
    EXPECT_EQ(c.GetPolygone3dHD().GetCount(), 501);
    EXPECT_EQ(c.Creux_a(0.3f), 0.0f);
    EXPECT_THAT(c.Creux_max(100), NearVec(t_vect2{0.5f, 0}, 0));
    EXPECT_FLOAT_EQ(c.GetLc(), 10.0f);
    EXPECT_THAT(c.GetVectCordeAdim(), NearVec(t_vect3{1, 0, 0}, 0));

    // The same count rule at its edges: precision 0 leaves the start point alone, and -1 leaves an
    // empty polyline instead of raising.
    c.SetprecisionCourbe(0);
    ASSERT_EQ(c.GetPolygone3d().GetCount(), 1);
    EXPECT_THAT(c.GetPolygone3d().get_element(0), NearVec(t_vect3{0, 0, 0}, 0));
    c.SetprecisionCourbe(-1);
    EXPECT_EQ(c.GetPolygone2d().GetCount(), 0);
}

TEST(Courbe, ParabolicDepthAndChordCoordinates) {
    // With po at 0.5 the depth is 4 * va * t * (1 - t): at 0.25 that is 4 * 0.1 * 0.25 * 0.75 =
    // 0.075, and the same at 0.75 by symmetry.
    const t_courbe_parabolik c = curve(0.1f, 0.5f);
    EXPECT_NEAR(c.Creux_a(0.25f), 0.075f, 1e-7);
    EXPECT_NEAR(c.Creux_a(0.75f), 0.075f, 1e-7);
    EXPECT_NEAR(c.Creux_a(0.5f), 0.1f, 1e-7);
    EXPECT_THAT(c.Point_a(0.5f), NearVec(t_vect3{5, 1, 0}, 1e-6));
    EXPECT_THAT(c.Creux_max(100), NearVec(t_vect2{0.5f, 0.1f}, 1e-7));
    // A deepest point sitting on either end leaves no room for a parabola, so the depth is exactly
    // 0 along the chord whatever va says.
    for (float po : {0.0f, 1.0f})
        EXPECT_EQ(curve(0.3f, po).Creux_a(0.4f), 0.0f);

    // The chord (3, 4) and the depth vector (-4, 3) are both 5 long and perpendicular, so this
    // checks the conversions on a frame that is neither at the origin nor along an axis.
    t_courbe_parabolik tilted({1, 2, 0}, {4, 6, 0}, {-4, 3, 0});
    const t_vect2 plan = tilted.Adim_to_plan(0.3f, 0.2f);
    EXPECT_THAT(tilted.Plan_to_adim(plan), NearVec(t_vect2{0.3f, 0.2f}, 1e-6));
    EXPECT_THAT(tilted.Position3DPointControle(2), NearVec(t_vect3{4, 6, 0}, 1e-6));
}

TEST(Courbe, EverySetterDropsTheCaches) {
    t_courbe_parabolik c = curve(0.1f, 0.5f);
    // Reading the polyline and mesh before the change makes sure both have been built, so a setter
    // that kept them would show the old values afterwards. A difference in either sample 25, the
    // middle of 50, or the mesh count is enough.
    const auto stale = [&](const std::function<void()>& change) {
        const t_vect3 before = c.GetPolygone3d().get_element(25);
        const int32_t mesh = c.GetMaillage_Gauss().GetCount();
        change();
        return before != c.GetPolygone3d().get_element(25) || mesh != c.GetMaillage_Gauss().GetCount();
    };
    EXPECT_TRUE(stale([&] { c.SetVa(0.2f); }));
    EXPECT_TRUE(stale([&] { c.SetPo(0.3f); }));
    EXPECT_TRUE(stale([&] { c.set_vapo(0.05f, 0.6f); }));
    EXPECT_TRUE(stale([&] { c.SetPoint1({-1, 0, 0}); }));
    EXPECT_TRUE(stale([&] { c.SetPoint2({12, 0, 0}); }));
    EXPECT_TRUE(stale([&] { c.Setvectdir({0, 5, 0}); }));
    // The steps above left the ends at x = -1 and x = 12, so going back to the first chord moves
    // the middle sample again and brings the length back to 10.
    EXPECT_TRUE(stale([&] { c.set_p1p2vectDir({0, 0, 0}, {10, 0, 0}, {0, 10, 0}); }));
    EXPECT_FLOAT_EQ(c.GetLc(), 10.0f);
    c.SetprecisionCourbe(20);
    EXPECT_EQ(c.GetPolygone3d().GetCount(), 21);

    // Writing CourbeParametree with its value keeps the very same cached polyline.
    const t_polygone_3d* cached = &c.GetPolygone3d();
    const t_vect3 first = cached->get_element(1);
    c.SetCourbeParametree(false);
    EXPECT_EQ(&c.GetPolygone3d(), cached);
    EXPECT_EQ(c.GetPolygone3d().get_element(1), first);
}

// The mesh runs from 0 to 1 along the chord and then adds one extra segment, a tenth as long as
// the last real one and with the same normal. The segment ending at 1 is therefore the last but
// one, and code that walks the mesh must allow for the tail.
TEST(Courbe, SegmentMeshEndsAtOneWithATenthExtension) {
    const t_courbe_parabolik c = curve(0.1f, 0.4f);
    const t_liste_segments& mesh = c.GetMaillage_Gauss();
    ASSERT_GT(mesh.GetCount(), 3);
    EXPECT_EQ(mesh.get_element(0).Pt1[0], 0.0f);
    const t_Segment last = mesh.get_element(mesh.GetCount() - 2);
    const t_Segment extension = mesh.get_element(mesh.GetCount() - 1);
    EXPECT_EQ(last.Pt2[0], 1.0f);
    EXPECT_NEAR(extension.Longueur, last.Longueur / 10, 1e-7);
    EXPECT_EQ(extension.Pt1, last.Pt2);
    EXPECT_EQ(extension.Normale, last.Normale);
    const t_Segment first = mesh.get_element(0);
    EXPECT_NEAR(std::hypot(first.Normale[0], first.Normale[1]), 1.0, 1e-6);
    EXPECT_LT(first.Normale[0], 0.0f); // counter-clockwise of a rising segment
    EXPECT_THROW(mesh.get_element(mesh.GetCount()), EListError);
}

// Here the position picks a plane across the chord, and the point is where the sampled polyline
// meets it. When the plane misses, the nearer end is returned: 1.5 gives point 2 and -0.5 gives
// point 1.
TEST(Courbe, PointAtPositionOfAParametrisedCurve) {
    t_courbe_parabolik c = curve(0.1f, 0.5f);
    c.SetCourbeParametree(true);
    EXPECT_THAT(c.Point_a_pos(0.5f), NearVec(t_vect3{5, 1, 0}, 1e-5));
    // Planes beyond the ends miss the polyline.
    EXPECT_THAT(c.Point_a_pos(1.5f), NearVec(t_vect3{10, 0, 0}, 0));
    EXPECT_THAT(c.Point_a_pos(-0.5f), NearVec(t_vect3{0, 0, 0}, 0));
}

TEST(Courbe, ControlPointsOfTheParabolicCurve) {
    t_courbe_parabolik c = curve(0.1f, 0.5f);
    bool valid = true;
    EXPECT_THAT(c.get_point_controle_valide(1, valid), NearVec(t_vect2{5, 1}, 1e-6));
    EXPECT_TRUE(valid);
    // An identifier outside the curve's set answers (0, 0) and clears the flag, so the flag must
    // be read before the point is used.
    EXPECT_THAT(c.get_point_controle_valide(3, valid), NearVec(t_vect2{0, 0}, 0));
    EXPECT_FALSE(valid);
    EXPECT_FALSE(c.IsIdPointControleValide(-1));
    EXPECT_TRUE(c.IsIdPointControleValide(7));

    // The list keeps a slot for an invalid identifier and fills it with (0, 0), so a place in it
    // does not prove that the control point exists.
    t_polygone_2d points;
    c.FillPolyPtsControles(points);
    ASSERT_EQ(points.GetCount(), 3);
    EXPECT_THAT(points.get_element(1), NearVec(t_vect2{0, 0}, 0)); // identifier 10 is not valid here
    EXPECT_THAT(points.get_element(2), NearVec(t_vect2{10, 0}, 0));

    // Dragging point 1 sets both values from its place on the chord: x = 3 of 10 gives po 0.3, and
    // y = 2 of 10 gives va 0.2.
    c.set_point_controle(1, {3, 2});
    EXPECT_NEAR(c.GetPo(), 0.3f, 1e-6);
    EXPECT_NEAR(c.GetVa(), 0.2f, 1e-6);
    // The depth direction on the other side: the point still goes where it is dragged.
    t_courbe_parabolik flipped({0, 0, 0}, {10, 0, 0}, {0, -10, 0});
    flipped.set_point_controle(1, {3, 2});
    EXPECT_NEAR(flipped.GetVa(), -0.2f, 1e-6);
    EXPECT_THAT(flipped.get_point_controle(1), NearVec(t_vect2{3, 2}, 1e-5));
    // po is held within 0 and 1: x = -4 would give -0.4 and becomes 0, while x = 14 would give 1.4
    // and becomes 1. A NaN also ends as 0 and so does not spread into the samples.
    c.set_point_controle(1, {-4, 1});
    EXPECT_EQ(c.GetPo(), 0.0f);
    c.set_point_controle(1, {14, 1});
    EXPECT_EQ(c.GetPo(), 1.0f);
    c.set_point_controle_adim(1, {std::nanf(""), 0.3f});
    EXPECT_EQ(c.GetPo(), 0.0f);
    // Identifier 7 drives temps_actif from the x part, -2 / 10 = -0.2, with no clamping at 0.
    c.set_point_controle(7, {-2, 5});
    EXPECT_NEAR(c.Gettemps_actif(), -0.2f, 1e-6);
    c.set_point_controle_adim(0, {0.5f, 0.5f}); // the ends are fixed in chord coordinates
    EXPECT_THAT(c.GetPoint1(), NearVec(t_vect3{0, 0, 0}, 0));

    // In plan coordinates the ends do move. The depth vector follows as the counter-clockwise
    // perpendicular of the new chord: (0, 10) turns into (-10, 0).
    c.set_point_controle(2, {0, 10});
    EXPECT_THAT(c.GetPoint2(), NearVec(t_vect3{0, 10, 0}, 0));
    EXPECT_THAT(c.Getvectdir(), NearVec(t_vect3{-10, 0, 0}, 0));

    int32_t id = 5;
    c.ConvertIdPointDeControle_idCourbe_To_idGlobal(7, id);
    EXPECT_EQ(id, -1);
    c.ConvertIdPointDeControle_idGlobal_To_idCourbe(2, id, false);
    EXPECT_EQ(id, 2);
    // Adjustment order puts both ends before the deepest point, whose plan position depends on
    // them.
    t_liste_indice order;
    c.FillListIdPointDeControleGlobalDansOrdreAjustement(order);
    EXPECT_EQ(std::vector<int32_t>(order.begin(), order.end()), (std::vector<int32_t>{0, 2, 1}));
    c.FillListIdPointDeControleGlobalFromIdPoleCourbe(9, order);
    EXPECT_EQ(order.get_valeur(3), -1);
}

TEST(Courbe, StretchReverseAndSymmetries) {
    t_courbe_parabolik c = curve(0.1f, 0.3f);
    // Stretching keeps the absolute depth, so va shrinks as the chord grows: 0.1 * 10 = 1 = 0.05 *
    // 20.
    c.etirer({0, 0, 0}, {20, 0, 0});
    EXPECT_NEAR(c.GetVa(), 0.05f, 1e-7);
    EXPECT_THAT(c.Getvectdir(), NearVec(t_vect3{0, 20, 0}, 1e-5));
    EXPECT_NEAR(c.Creux_max(100)[1] * 20, 1.0f, 1e-5); // the absolute depth stays 1
    c.etirer({20, 0, 0}, {0, 0, 0});                   // against the curve's way: ends kept in order
    EXPECT_THAT(c.GetPoint1(), NearVec(t_vect3{0, 0, 0}, 0));
    // A chord of zero length has no direction, and the depth vector becomes zero.
    c.etirer({3, 3, 0}, {3, 3, 0});
    EXPECT_THAT(c.Getvectdir(), NearVec(t_vect3{0, 0, 0}, 0));

    // Reversing swaps the ends, negates va and turns po into 1 - po, here 0.3 into 0.7. Doing it
    // twice must give the first values back.
    t_courbe_parabolik r = curve(0.1f, 0.3f);
    r.inverser();
    EXPECT_THAT(r.GetPoint1(), NearVec(t_vect3{10, 0, 0}, 0));
    EXPECT_NEAR(r.GetVa(), -0.1f, 1e-7);
    EXPECT_NEAR(r.GetPo(), 0.7f, 1e-6);
    r.inverser();
    EXPECT_NEAR(r.GetVa(), 0.1f, 1e-7);
    EXPECT_NEAR(r.GetPo(), 0.3f, 1e-6);

    r.SymAxis();
    EXPECT_NEAR(r.GetVa(), -0.1f, 1e-7);
    r.SymPerpAxis();
    EXPECT_NEAR(r.GetPo(), 0.7f, 1e-6);
    r.SetSymmetrical();
    EXPECT_EQ(r.GetPo(), 0.5f);

    // The target starts flat and unparametrised, so the flag and va can only have come from r. The
    // copy is taken through the base type and must still be parabolic.
    t_courbe_parabolik target = curve(0, 0.5f);
    r.SetCourbeParametree(true);
    target.recopierValeurs(r);
    EXPECT_TRUE(target.GetCourbeParametree());
    EXPECT_NEAR(target.GetVa(), -0.1f, 1e-7);
    const std::unique_ptr<t_courbe> copy = r.get_copy();
    EXPECT_EQ(copy->GetType_courbe(), t_type_courbe::parabolik);
    EXPECT_TRUE(copy->GetCourbeParametree());
    EXPECT_EQ(copy->Creux_a(0.4f), r.Creux_a(0.4f));
}

TEST(Courbe, PlanViewDrawing) {
    const t_courbe_parabolik c = curve(0.1f, 0.5f);
    CourbeRecordingSink sink;
    // A point's name is the base 100 plus its control identifier, and the ends are drawn before
    // the deepest point: 100, 102, 101. Passing 101 as the last argument turns that point from (0,
    // 0, 1) to (0, 1, 1).
    c.glDessinerPoints_vuePlan(sink, identity(), 100, t_dessin::tout, 101);
    ASSERT_EQ(sink.points.size(), 3u);
    EXPECT_EQ(sink.points[0].name, 100);
    EXPECT_EQ(sink.points[0].colour, (CurveColour{1, 1, 1}));
    EXPECT_THAT(sink.points[0].position, NearVec(t_vect2{0, 0}, 0));
    EXPECT_EQ(sink.points[1].name, 102);
    EXPECT_EQ(sink.points[1].colour, (CurveColour{0, 0, 1}));
    EXPECT_THAT(sink.points[1].position, NearVec(t_vect2{10, 0}, 1e-6));
    EXPECT_EQ(sink.points[2].name, 101);
    EXPECT_EQ(sink.points[2].colour, (CurveColour{0, 1, 1}));
    EXPECT_THAT(sink.points[2].position, NearVec(t_vect2{5, 1}, 1e-6));

    // Each mode leaves out some points: pas_ext drops both ends, pas_ext_2 drops the second end,
    // and pas_points drops them all.
    const auto names = [&](t_dessin mode) {
        CourbeRecordingSink s;
        c.glDessinerPoints_vuePlan(s, identity(), 100, mode, 0);
        std::vector<int32_t> out;
        for (const auto& p : s.points)
            out.push_back(p.name);
        return out;
    };
    EXPECT_EQ(names(t_dessin::pas_ext), (std::vector<int32_t>{101}));
    EXPECT_EQ(names(t_dessin::pas_ext_2), (std::vector<int32_t>{100, 101}));
    EXPECT_TRUE(names(t_dessin::pas_points).empty());

    CourbeRecordingSink adim;
    c.glDessinerPoints_vuePlan_adim(adim, 0, t_dessin::tout, 0);
    ASSERT_EQ(adim.points.size(), 3u);
    EXPECT_THAT(adim.points[1].position, NearVec(t_vect2{1, 0}, 0));
    EXPECT_THAT(adim.points[2].position, NearVec(t_vect2{0.5f, 0.1f}, 0));
    EXPECT_EQ(adim.points[2].colour, (CurveColour{0, 0, 1}));
}

TEST(Courbe, StreamBlocksAtBothStamps) {
    // The block holds va and then po. The later stamp adds one byte for the parametrised flag, so
    // a reader has to know the stamp to find where the curve ends.
    const auto block = test::ByteBuilder().bytes({0xCD, 0xCC, 0xCC, 0x3D, 0xCD, 0xCC, 0xCC, 0x3E});
    const t_courbe_parabolik c = curve(0.1f, 0.4f);
    TMemoryStream old_stream;
    c.ecrire_sur_stream(old_stream, stamp_of("02092009"));
    EXPECT_EQ(old_stream.Bytes(), block.data());

    t_courbe_parabolik parametrised = curve(0.1f, 0.4f);
    parametrised.SetCourbeParametree(true);
    TMemoryStream new_stream;
    parametrised.ecrire_sur_stream(new_stream, stamp_of("03052024"));
    EXPECT_EQ(new_stream.Bytes(), test::ByteBuilder(block).u8(1).data());

    auto in = test::ByteBuilder(block).u8(1).stream();
    // The ends are not in the stream and come from the caller. The depth vector is rebuilt from
    // them, so the chord (0, 4) gives (-4, 0).
    const auto read = t_courbe_parabolik::loadfromStream_pse(*in, {0, 0, 0}, {0, 4, 0}, stamp_of("03052024"));
    EXPECT_FLOAT_EQ(read->GetVa(), 0.1f);
    EXPECT_FLOAT_EQ(read->GetPo(), 0.4f);
    EXPECT_TRUE(read->GetCourbeParametree());
    EXPECT_THAT(read->Getvectdir(), NearVec(t_vect3{-4, 0, 0}, 0));
    EXPECT_EQ(in->Remaining(), 0);

    auto old_in = block.stream();
    const auto old_read = CourbeFromStream(0, *old_in, {0, 0, 0}, {1, 0, 0}, stamp_of("02092009"));
    ASSERT_NE(old_read, nullptr);
    EXPECT_FALSE(old_read->GetCourbeParametree());
    EXPECT_EQ(old_in->Remaining(), 0);

    for (int32_t tag : {4, 10}) {
        auto s = block.stream();
        EXPECT_EQ(CourbeFromStream(tag, *s, {0, 0, 0}, {1, 0, 0}, stamp_of("02092009")), nullptr) << tag;
    }
    // One value where two are needed: a block cut short raises instead of giving a half-filled
    // curve.
    auto short_block = test::ByteBuilder().single(0.1f).stream();
    EXPECT_THROW(CourbeFromStream(0, *short_block, {0, 0, 0}, {1, 0, 0}, stamp_of("02092009")), EReadError);

    TMemoryStream disk;
    c.ecrire_sur_disque(disk);
    EXPECT_EQ(disk.Bytes(), block.data());
}

using CourbeFiles = test::TempDirTest;

TEST_F(CourbeFiles, DxfOfTheSampledPolyline) {
    t_courbe_parabolik c = curve(0.1f, 0.5f);
    // Precision 2 samples at 0, 0.5 and 1. The middle point is (5, 1, 0), and its y is the
    // 1.000000 looked for after group code 20.
    c.SetprecisionCourbe(2);
    const std::string file = temp.file("c.dxf");
    c.EcrireDansFichierDXF(file, 7);
    const std::string text = test::read_text(file);
    EXPECT_NE(text.find("POLYLINE\r\n  8\r\ntest0\r\n"), std::string::npos);
    EXPECT_NE(text.find(" 20\r\n  1.000000\r\n"), std::string::npos);
}

TEST(Courbe, TheBaseRaisesForWhatAKindLeavesOut) {
    // Overrides nothing, so each call below reaches the base class's own version: some raise,
    // while the control point queries answer with none.
    struct Bare : t_courbe {
        Bare() : t_courbe({0, 0, 0}, {1, 0, 0}, {0, 1, 0}) {}
    } bare;
    EXPECT_THROW(bare.Creux_a(0.5f), EAbstractCurveOperation);
    EXPECT_THROW(bare.GetType_courbe(), EAbstractCurveOperation);
    EXPECT_THROW(bare.inverser(), EAbstractCurveOperation);
    EXPECT_EQ(bare.GetNbPointsControle(), 0);
    EXPECT_FALSE(bare.IsIdPointControleValide(0));
    bare.SymAxis(); // no points: nothing to mirror
    TMemoryStream s;
    EXPECT_THROW(bare.ecrire_sur_stream(s, stamp_of("03052024")), EAbstractCurveOperation);
}

} // namespace
} // namespace tv
