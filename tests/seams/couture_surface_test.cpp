/*
 * Checks how a seam's plane curve is carried onto the sail and what is read from the result: the
 * 3D polyline with its triangles, the ends, positions along the line, and local shapes laid out
 * around a point. The usual path is that a fixture sail feeds a zone, a probe seam is built on the
 * zone, settings are changed, and the first read of the polyline places the samples and marks it
 * current. The zone records the placement requests it receives, so their order and number are
 * checked as well as the points. Since the polyline is cached, a change the seam cannot notice
 * needs an explicit invalidation before the next read.
 */
#include "seams/couture.h"

#include "seam_fixtures.h"

#include "support/hand_mesh.h"

#include "curves/courbe_bezier.h"
#include "foundation/vect_math.h"
#include "support/float_matchers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace tv {
namespace {

using test::NearVec;
using test::SeamProbe;
using test::TestZone;

// Absolute tolerance for results that should match up to float rounding. Checks that go through a
// chord or the cylinder pass wider bounds of their own, from 1e-4 up to 0.02, so changing this
// value does not move them.
constexpr float kTolCoutureSurface = 1e-5f;

// The plane point of the curve at parameter t, placed on the F1 zone's plane (which is F1's
// surface).
t_vect3 on_f1(TestZone& p_zone, const t_couture& p_seam, float t) {
    // Only x and y of the curve point are used; its z is dropped before the outline lifts the pair
    // into 3D. The result is a valid expectation only while the mould coincides with the zone's
    // plane, as with f1_sail() called without a height. With f1_sail(0.3f) it would lie 0.3 below
    // the mould.
    const t_vect3 S = p_seam.Getcourbe()->Point_a(t);
    return p_zone.Getcontour()->Coord3D_PointProjete({S[0], S[1]});
}

// Whether P lies in the triangle (within its plane, inside its three edges).
bool on_triangle(t_vect3 P, const t_triangleSurface& T) {
    const t_vect3 A = *T.vertex[0];
    const t_vect3 B = *T.vertex[1];
    const t_vect3 C = *T.vertex[2];
    // The normal comes from the same three corners as the edges tested below, so a triangle listed
    // the other way round flips both and the inside still gives positive values.
    t_vect3 n = vect3_cross(vect3_sub(A, B), vect3_sub(A, C));
    vect3_normalize(n);
    // With n of unit length this product is the distance from P to the plane, and any of the three
    // corners would serve as reference.
    if (std::fabs(vect3_dot(n, vect3_sub(A, P))) > 1e-5f)
        return false;
    const t_vect3 corners[3] = {A, B, C};
    for (int e = 0; e < 3; ++e) {
        const t_vect3 U = corners[e];
        const t_vect3 V = corners[(e + 1) % 3];
        // The product is the edge length times the distance of P from that edge, positive on the
        // inner side. The small negative limit lets a point on an edge shared by two triangles
        // pass for either of them.
        if (vect3_dot(n, vect3_cross(vect3_sub(U, V), vect3_sub(U, P))) < -1e-5f)
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// The 3D polyline
// ---------------------------------------------------------------------------------------------

TEST(CouturePolyligne, SampleCountsAndEveryPointOnItsTriangle) {
    auto sail = test::f1_sail();
    TestZone zone(*sail);
    struct Case {
        int32_t precision;
        bool wave;
        int32_t samples;
    };
    // The stored precision is a number of samples with a floor of 50, so 10 gives 50 while 100
    // stays 100. A wave divides each interval by ten: 50 samples make 49 intervals, 49 * 10 = 490,
    // and 491 points bound them.
    for (const Case& c : {Case{10, false, 50}, Case{100, false, 100}, Case{50, true, 491}}) {
        auto seam = SeamProbe::on(zone, t_type_courbe::cubik, false, c.precision);
        if (c.wave)
            seam->f_WaveParams = std::make_unique<t_WaveParams>();
        const t_polygone_3d& poly = seam->Getpolygone3d();
        ASSERT_EQ(poly.GetCount(), c.samples) << c.precision;
        // Entry i belongs to polyline point i, hence the equal lengths. The pointers are borrowed
        // from the mould's mesh and are good only until that mesh is rebuilt.
        const std::vector<ptr_triangleSurface>& triangles = seam->GetRefTrianglesSurface();
        ASSERT_EQ(triangles.size(), static_cast<size_t>(c.samples));
        const int32_t n = c.samples - 1;
        // Sample i sits at parameter i / n with n the number of intervals, so the first is at 0
        // and the last at 1. A step of 7 reaches the last sample for 50 and 491 points (49 and 490
        // are multiples of 7); for 100 points it stops at 98.
        for (int32_t i = 0; i <= n; i += 7) {
            EXPECT_THAT(poly.Items(i), NearVec(on_f1(zone, *seam, float(i) / float(n)), kTolCoutureSurface))
                << i;
            ASSERT_NE(triangles[static_cast<size_t>(i)], nullptr);
            EXPECT_TRUE(on_triangle(poly.Items(i), *triangles[static_cast<size_t>(i)])) << i;
        }
        EXPECT_TRUE(seam->f_polygone3d_Ok);
    }
}

TEST(CouturePolyligne, PlacedFromTheMiddleOutChainingTheReplacementOrigin) {
    auto sail = test::f1_sail();
    TestZone zone(*sail);
    auto seam = SeamProbe::on(zone, t_type_courbe::parabolik, false, 10);
    // The option must be on before the polyline is built, because it decides whether a placement
    // receives the previously placed point as its origin.
    seam->SetUseRefPlanOriginReplacementPointForSurfaceProjection(true);
    // Empties the record so that entry k below is the k-th placement of this one build.
    zone.f_appels.clear();
    const t_polygone_3d& poly = seam->Getpolygone3d();
    ASSERT_EQ(zone.f_appels.size(), 50u);
    // Samples 25 .. 49, then 24 down to 0; each pass starts without a replacement origin and
    // then takes the point placed before.
    for (size_t k = 0; k < 50; ++k) {
        // Turns the call number into the sample number: k = 0 gives 25, k = 24 gives 49, k = 25
        // jumps back to 24 and k = 49 ends at 0.
        const int32_t i = k < 25 ? int32_t(25 + k) : int32_t(49 - k);
        const test::TestZone::Appel& a = zone.f_appels[k];
        const t_vect3 S = seam->Getcourbe()->Point_a(float(i) / 49.0f);
        EXPECT_THAT(a.point, NearVec(t_vect2{S[0], S[1]}, kTolCoutureSurface)) << k;
        // Calls 0 and 25 open the two passes. Sample 24 therefore starts afresh, although its
        // neighbour 25 has already been placed by then.
        EXPECT_EQ(a.remplacement, k != 0 && k != 25) << k;
        if (a.remplacement) {
            // The previous point is the neighbour nearer the middle: for k = 3 (sample 28) it is
            // sample 27, for k = 28 (sample 21) it is sample 22.
            const int32_t previous = k < 25 ? i - 1 : i + 1;
            EXPECT_THAT(a.origine, NearVec(poly.Items(previous), kTolCoutureSurface)) << k;
        }
    }
}

TEST(CouturePolyligne, BezierPolesAreSnappedWhenTheSamplesOutnumberThem) {
    auto sail = test::f1_sail();
    TestZone zone(*sail);
    // Both pole counts are below the 50 samples, but only the curve with 5 poles is expected to
    // have its poles snapped. With 12 the expected points stay the plain samples.
    for (int32_t poles : {5, 12}) {
        auto seam = SeamProbe::on(zone, t_type_courbe::bezier, false, 50);
        auto& bezier = dynamic_cast<t_courbe_bezier&>(*seam->Getcourbe());
        t_polygone_2d shape;
        for (int32_t k = 0; k < poles; ++k) {
            // Abscissas run evenly from 0 to 1; with 5 poles they are 0, 0.25, 0.5, 0.75 and 1,
            // under a sine arch 0.1 high.
            const float x = float(k) / float(poles - 1);
            shape.Ajouter({x, 0.1f * std::sin(std::numbers::pi_v<float> * x)});
        }
        bezier.InitFromPolyAdim(shape);
        // The curve was reshaped directly, without going through the seam, so whatever the seam
        // has derived from it is dropped by hand.
        seam->invaliderCouture();
        const t_polygone_3d& poly = seam->Getpolygone3d();
        ASSERT_EQ(poly.GetCount(), 50);
        std::vector<t_vect3> expected;
        for (int32_t i = 0; i < 50; ++i)
            expected.push_back(on_f1(zone, *seam, float(i) / 49.0f));
        if (poles == 5) {
            // Each inner pole replaces the sample nearest to it (the first of two as near).
            t_polygone_3d samples;
            for (int32_t i = 0; i < 50; ++i)
                samples.ajouter(bezier.Point_a(float(i) / 49.0f));
            // Only the inner poles 1 to 3 are treated, since the first and last poles are already
            // the curve's end samples. The lookup takes the pole number times ten: 10, 20 and 30.
            for (int32_t c = 1; c <= 3; ++c) {
                const t_vect3 pole = bezier.Position3DPointControle(c * 10);
                // The nearest sample is sought among the raw curve points, before any projection.
                // The pole then replaces it in that list, so the search for the next pole runs
                // over the already modified samples, and only the expected point goes through the
                // zone.
                const int32_t k = samples.trouveIndicePointPlusProche(pole, 0.0f);
                samples.set_element(k, pole);
                expected[static_cast<size_t>(k)] =
                    zone.Getcontour()->Coord3D_PointProjete({pole[0], pole[1]});
            }
        }
        for (int32_t i = 0; i < 50; ++i)
            EXPECT_THAT(poly.Items(i), NearVec(expected[static_cast<size_t>(i)], kTolCoutureSurface))
                << poles << " " << i;
    }
}

TEST(CouturePolyligne, EverySampleOffTheSurfaceGivesEmptyCurrentLists) {
    TestZone zone; // no sail
    auto seam = SeamProbe::on(zone);
    EXPECT_EQ(seam->Getpolygone3d().GetCount(), 0);
    EXPECT_TRUE(seam->GetRefTrianglesSurface().empty());
    // An empty result still counts as current: the flag tells that the placement has been tried,
    // not that it found points. Callers must test the count before taking a first or last point.
    EXPECT_TRUE(seam->f_polygone3d_Ok);
    EXPECT_EQ(seam->Getpolygone2d_projection().GetCount(), 0);
    EXPECT_TRUE(seam->f_polygone2d_projection_ok);
}

// Measuring a seam's ends asks only whether its polyline has a point: told from the first
// sample that lands, in the polyline's own order, without building it.
TEST(CouturePolyligne, EmptinessIsToldFromTheFirstSampleThatLands) {
    auto sail = test::f1_sail();
    TestZone onSail(*sail);
    TestZone offSail; // no sail: every sample misses
    // The same steps run on a zone where samples land and on one where none can, with vide as the
    // expected answer to each question.
    for (TestZone* zone : {&onSail, &offSail}) {
        const bool vide = zone == &offSail;
        SCOPED_TRACE(vide);
        auto seam = SeamProbe::on(*zone);
        zone->f_appels.clear();
        EXPECT_EQ(seam->Polygone3dVide(), vide);
        // No sample landing, the polyline is known: empty.
        EXPECT_EQ(seam->f_polygone3d_Ok, vide);
        if (!vide) {
            // The middle sample of 60 (30 of 0 .. 59), the first the polyline places.
            ASSERT_EQ(zone->f_appels.size(), 1u);
            const t_vect3 S = seam->Getcourbe()->Point_a(30.0f / 59.0f);
            EXPECT_THAT(zone->f_appels[0].point, NearVec(t_vect2{S[0], S[1]}, kTolCoutureSurface));
        }
        // The full build has to agree with the quick answer given before it.
        EXPECT_EQ(seam->Getpolygone3d().GetCount() == 0, vide);
        // A current polyline answers for itself.
        zone->f_appels.clear();
        EXPECT_EQ(seam->Polygone3dVide(), vide);
        EXPECT_TRUE(zone->f_appels.empty());
    }
}

// Every sample is looked for on the surface: the polyline's intervals are bounded whatever the
// stored precision and the wave ask for.
TEST(CouturePolyligne, SamplesAreBoundedWhateverThePrecisionAsks) {
    TestZone offSail; // no sail: every sample is looked for in vain
    struct Row {
        int32_t precision;
        bool vague;
        size_t echantillons;
    };
    // Worked counts: 150 is used as it stands; 500 with a wave gives 499 * 10 + 1 = 4991. For
    // 65536 with a wave the 655350 intervals are cut to 10000, which makes 10001 samples, and
    // 100000 without a wave meets the same limit.
    for (const Row& r :
         {Row{150, false, 150}, Row{500, true, 4991}, Row{65536, true, 10001}, Row{100000, false, 10001}}) {
        SCOPED_TRACE(std::to_string(r.precision) + (r.vague ? " wave" : ""));
        auto seam = SeamProbe::on(offSail);
        seam->Setprecision_polygone_specifique(r.precision);
        if (r.vague)
            seam->f_WaveParams = std::make_unique<t_WaveParams>();
        // The zone is shared by the rows, so the calls of the previous row must go before
        // counting.
        offSail.f_appels.clear();
        // With no sail the search never stops early, so the number of calls equals the number of
        // samples the polyline would have.
        EXPECT_TRUE(seam->Polygone3dVide());
        EXPECT_EQ(offSail.f_appels.size(), r.echantillons);
    }
}

TEST(CouturePolyligne, ASeamInTheProjectionPlaneStaysInTheZonesPlane) {
    auto sail = test::f1_sail(0.3f); // the mould lies above the zone's plane
    TestZone zone(*sail);
    auto seam = SeamProbe::on(zone);
    // By default the samples are carried up to the mould, at height 0.3.
    for (const t_vect3& P : seam->Getpolygone3d().Elements())
        EXPECT_NEAR(P[2], 0.3f, kTolCoutureSurface);
    // The same switch that allows anchoring on the extended outline also keeps the seam in the
    // projection plane. The polyline read above is already built, so it is invalidated before the
    // second read.
    seam->SetAncragePossibleSurContourEtendu(true);
    seam->invaliderCouture();
    const t_polygone_3d& poly = seam->Getpolygone3d();
    ASSERT_EQ(poly.GetCount(), 60);
    for (const t_vect3& P : poly.Elements())
        EXPECT_NEAR(P[2], 0.0f, kTolCoutureSurface);
    // In that plane no sample meets a mesh triangle, so an entry here is null and must be tested
    // before use.
    for (ptr_triangleSurface t : seam->GetRefTrianglesSurface())
        EXPECT_EQ(t, nullptr);
}

TEST(CouturePolyligne, ProjectionOnTheZonesPlane) {
    auto sail = test::f1_sail(0.3f);
    TestZone zone(*sail);
    auto seam = SeamProbe::on(zone);
    const t_polygone_3d& poly = seam->Getpolygone3d();
    const t_polygone_2d& projection = seam->Getpolygone2d_projection();
    ASSERT_EQ(projection.GetCount(), poly.GetCount());
    // Projecting the last 3D point back must give the plane point of the curve at t = 1; the
    // mould's height of 0.3 must leave no trace in it.
    const t_vect3 S = seam->Getcourbe()->Point_a(1.0f);
    EXPECT_THAT(projection.dernier(), NearVec(t_vect2{S[0], S[1]}, kTolCoutureSurface));
}

TEST(CouturePolyligne, ARebuiltMeshRebuildsThePolylineOnItsNextRead) {
    auto sail = test::f1_sail();
    TestZone zone(*sail);
    auto seam = SeamProbe::on(zone);
    // Only the length is kept. The pointers themselves would dangle once the mesh is rebuilt.
    const size_t before = seam->GetRefTrianglesSurface().size();
    ASSERT_GT(before, 0u);
    sail->f_moule->BuildSurface(); // frees the triangles the polyline pointed into
    // Has to run after the rebuild and before any triangle is read: it finds that the stored
    // pointers are no longer of the current mesh and clears the flag, so that the next read places
    // the samples again.
    seam->InvaliderSiTrianglesPerimes();
    EXPECT_FALSE(seam->f_polygone3d_Ok);
    // Reading again gives triangles of the new mesh, whose normals can be read.
    EXPECT_THAT(seam->GetNormalePt(3),
                NearVec(sail->f_moule->CalculNormaleLocaleApprox({1, 1, 0}), kTolCoutureSurface));
    const std::vector<ptr_triangleSurface>& after = seam->GetRefTrianglesSurface();
    ASSERT_EQ(after.size(), before);
    for (ptr_triangleSurface t : after)
        EXPECT_TRUE(sail->f_moule->HoldsTriangle(t));
}

// ---------------------------------------------------------------------------------------------
// Ends
// ---------------------------------------------------------------------------------------------

TEST(CoutureExtremites, TheStoredEndWinsWhenTheCarriedEndIsFarFromIt) {
    auto sail = test::f1_sail();
    TestZone zone(*sail);
    auto seam = SeamProbe::on(zone);
    const t_vect3 start = on_f1(zone, *seam, 0.0f);
    const t_vect3 end = on_f1(zone, *seam, 1.0f);
    // The start is stored 0.003 away from the carried end and the finish only 0.001 away. The
    // first is too far, so the stored point is returned as it is; the second is near enough for
    // the carried end to be returned.
    seam->f_pointDeb = vect3_add(start, {0.003f, 0, 0});
    seam->f_pointFin = vect3_add(end, {0, 0.001f, 0});
    EXPECT_EQ(seam->GetPDebut(), seam->f_pointDeb);
    EXPECT_THAT(seam->GetPFin(), NearVec(end, kTolCoutureSurface));

    // Off the surface the origin stands in for the carried end.
    TestZone bare;
    auto alone = SeamProbe::on(bare);
    // The stored finish is 0.001 from the origin, so the origin wins. The stored start lies far
    // from the origin and is kept.
    alone->f_pointFin = {0.001f, 0, 0};
    EXPECT_EQ(alone->GetPFin(), (t_vect3{0, 0, 0}));
    EXPECT_EQ(alone->GetPDebut(), alone->f_pointDeb);
}

// ---------------------------------------------------------------------------------------------
// Placements along the seam
// ---------------------------------------------------------------------------------------------

t_polygone_3d straight(float p_length, int32_t p_segments) {
    // Gives p_segments + 1 evenly spaced points on the x axis, so the x of a position is also its
    // length along the line. straight(4, 5) has points at 0, 0.8, 1.6, 2.4, 3.2 and 4.
    t_polygone_3d poly;
    for (int32_t i = 0; i <= p_segments; ++i)
        poly.ajouter({p_length * float(i) / float(p_segments), 0, 0});
    return poly;
}

TEST(CouturePenons, PositionsAlongTheSeam) {
    TestZone zone;
    auto seam = SeamProbe::on(zone);
    const t_polygone_3d line = straight(4.0f, 5);
    // Passing the line explicitly replaces the seam's own polyline, which is why this zone needs
    // no sail.
    auto xs = [&](bool p_onlyFirst) {
        t_polygone_3d out;
        seam->FillPolyPosPenons(out, p_onlyFirst, &line);
        std::vector<float> x;
        for (const t_vect3& P : out.Elements())
            x.push_back(P[0]);
        return x;
    };
    // As ratios of the length 4, the first position is 0.2 * 4 = 0.8 and the spacing 0.25 * 4 = 1,
    // giving 0.8, 1.8 and 2.8.
    seam->SetNbPenons(3);
    seam->SetDistPremierPenon(0.2f);
    seam->SetDistPremierPenonIsRatio(true);
    seam->SetespacementPenons(0.25f);
    seam->SetespacementPenonsIsRatio(true);
    EXPECT_THAT(xs(false), testing::Pointwise(testing::FloatNear(kTolCoutureSurface),
                                              std::vector<float>{0.8f, 1.8f, 2.8f}));
    EXPECT_THAT(xs(true),
                testing::Pointwise(testing::FloatNear(kTolCoutureSurface), std::vector<float>{0.8f}));

    // Absolute values; one beyond the end is left out, one before the start lies on the line.
    seam->SetDistPremierPenonIsRatio(false);
    seam->SetespacementPenonsIsRatio(false);
    seam->SetDistPremierPenon(-0.5f);
    seam->SetespacementPenons(2.0f);
    // A negative start prolongs the first segment backwards: -0.5, then 1.5 and 3.5 with a spacing
    // of 2. Starting from 1 instead, the third position would be 5, beyond the length 4, and is
    // dropped.
    EXPECT_THAT(xs(false), testing::Pointwise(testing::FloatNear(kTolCoutureSurface),
                                              std::vector<float>{-0.5f, 1.5f, 3.5f}));
    seam->SetDistPremierPenon(1.0f);
    EXPECT_THAT(xs(false),
                testing::Pointwise(testing::FloatNear(kTolCoutureSurface), std::vector<float>{1.0f, 3.0f}));

    // No telltales: nothing, except for a recovery patch's first position.
    seam->SetNbPenons(0);
    EXPECT_TRUE(xs(true).empty());
    seam->SetTypeCouture(t_TypeCouture::H_RecoveryPatch);
    EXPECT_THAT(xs(true),
                testing::Pointwise(testing::FloatNear(kTolCoutureSurface), std::vector<float>{1.0f}));
    EXPECT_TRUE(xs(false).empty());
}

TEST(CoutureFenetre, PlaceAndFrameOfAWindow) {
    auto sail = test::f1_sail();
    TestZone zone(*sail);
    auto seam = SeamProbe::on(zone);
    const t_polygone_3d& poly = seam->Getpolygone3d();
    const float L = poly.longueur_dev();
    // The nines are marks no valid result would leave, so the refused call below can be seen to
    // write nothing.
    t_vect3 pos3d{9, 9, 9}, dir3d{9, 9, 9}, norm3d{9, 9, 9}, perp3d{9, 9, 9};
    t_vect2 pos2d{9, 9}, dir2d{9, 9}, perp2d{9, 9};
    uint8_t methode = 9;

    // Just past the end of the polyline; the position is read as a length here, because the ratio
    // flag is still off.
    seam->SetPositionFenetre(L + 0.01f);
    EXPECT_FALSE(
        seam->GetPositionEtOrientationFenetre(pos3d, dir3d, norm3d, perp3d, pos2d, dir2d, perp2d, methode));
    EXPECT_EQ(pos3d, (t_vect3{9, 9, 9}));
    EXPECT_EQ(methode, 9);

    // Half way, as a ratio, turned a quarter turn in the plane.
    seam->SetPositionFenetre(0.5f);
    // The window has no ratio flag of its own: the one for the first telltale decides how its
    // position is read, so 0.5 now means half the length.
    seam->SetDistPremierPenonIsRatio(true);
    seam->SetAngleFenetre(std::numbers::pi_v<float> / 2);
    ASSERT_TRUE(
        seam->GetPositionEtOrientationFenetre(pos3d, dir3d, norm3d, perp3d, pos2d, dir2d, perp2d, methode));
    // vect3_sub(a, b) gives b - a, so the chord points from the first point to the last.
    const t_vect3 chord = vect3_sub(poly.premier(), poly.dernier());
    t_vect3 u = chord;
    vect3_normalize(u);
    EXPECT_THAT(pos3d, NearVec(vect3_add_scaled(poly.premier(), chord, 0.5f), 1e-4));
    // The quarter turn shows only in the 2D frame; in this mode dir3d stays along the seam, the
    // normal is plain z and perp3d is left at zero.
    EXPECT_THAT(dir3d, NearVec(u, 1e-4));
    EXPECT_EQ(norm3d, (t_vect3{0, 0, 1}));
    EXPECT_EQ(perp3d, (t_vect3{0, 0, 0}));
    EXPECT_EQ(methode, 0);
    t_contour_zone& c = *zone.Getcontour();
    EXPECT_THAT(pos2d, NearVec(c.Projeter_Point3d_Sur_PlanRef(pos3d), 1e-4));
    t_vect2 u2 = vect2_sub(c.Projeter_Point3d_Sur_PlanRef(poly.premier()),
                           c.Projeter_Point3d_Sur_PlanRef(poly.dernier()));
    vect2_normalize(u2);
    // Turning (x, y) clockwise by a quarter gives (y, -x). The perpendicular is that direction
    // turned back to the left, which is the seam's own direction u2.
    EXPECT_THAT(dir2d, NearVec(t_vect2{u2[1], -u2[0]}, 1e-4)); // turned clockwise
    EXPECT_THAT(perp2d, NearVec(u2, 1e-4));

    // A logo projected through the surface takes the surface frame.
    seam->SetprojectionMethodDXFLogo(1);
    seam->SetAngleFenetre(0.0f);
    ASSERT_TRUE(
        seam->GetPositionEtOrientationFenetre(pos3d, dir3d, norm3d, perp3d, pos2d, dir2d, perp2d, methode));
    EXPECT_EQ(methode, 1);
    // The normal is taken at the position just returned, and the third axis is normal x direction,
    // so the three form a right-handed frame.
    const t_vect3 up = sail->f_moule->CalculNormaleLocaleApprox(pos3d);
    EXPECT_THAT(norm3d, NearVec(up, kTolCoutureSurface));
    EXPECT_THAT(dir3d, NearVec(u, 1e-4));
    EXPECT_THAT(perp3d, NearVec(vect3_cross(up, u), 1e-4));
}

TEST(CoutureRepereLocal, OnTheCylinderTheNormalIsRadialAndTheDirectionTurnsInTheTangentPlane) {
    auto sail = test::f2_sail();
    test::CylinderZone zone(*sail);
    auto seam = SeamProbe::on(zone);
    const double a0 = 0.8;
    const t_vect3 P = test::f2_point(a0, 2.0);
    const t_vect3 radial = test::v3(std::cos(a0), 0, std::sin(a0));
    // The unit tangent of the circle at angle a0, that is radial differentiated by the angle.
    // radial x around is (0, -1, 0).
    const t_vect3 around = test::v3(-std::sin(a0), 0, std::cos(a0));
    t_vect3 perp{}, normal{}, dir{};
    // A direction with a part along the normal: only its tangent part counts.
    const t_vect3 given = vect3_add(around, vect3_scale(radial, 0.5f));
    // Removing the radial half leaves around, which is then turned by 0.4 about the normal: about
    // 0.921 * around + 0.389 * (radial x around).
    const float angle = 0.4f;
    ASSERT_TRUE(seam->CalculerRepereLocalSurface(P, given, perp, normal, dir, angle));
    EXPECT_THAT(normal, NearVec(radial, 0.02));
    // Turned counter-clockwise about the normal.
    const t_vect3 expected = vect3_add(vect3_scale(around, std::cos(angle)),
                                       vect3_scale(vect3_cross(radial, around), std::sin(angle)));
    EXPECT_THAT(dir, NearVec(expected, 0.02));
    // Checked against the returned normal and direction instead of the ideal ones, so the tight
    // bound applies: perp has to complete the frame actually given back.
    EXPECT_THAT(perp, NearVec(vect3_cross(normal, dir), 1e-5));

    // Without a surface: false, outputs untouched.
    TestZone bare;
    auto alone = SeamProbe::on(bare);
    // One variable serves as all three outputs, so a write to any of them would show.
    t_vect3 keep{7, 7, 7};
    EXPECT_FALSE(alone->CalculerRepereLocalSurface(P, given, keep, keep, keep, angle));
    EXPECT_EQ(keep, (t_vect3{7, 7, 7}));
}

// ---------------------------------------------------------------------------------------------
// Local shapes on the surface
// ---------------------------------------------------------------------------------------------

t_liste_vect2 ring(int32_t p_count, float p_radius) {
    // Points run counter-clockwise from (p_radius, 0), and the first is not repeated at the end.
    // With 40 points the step is 9 degrees.
    t_liste_vect2 shape;
    for (int32_t k = 0; k < p_count; ++k) {
        const float a = 2.0f * std::numbers::pi_v<float> * float(k) / float(p_count);
        shape.Ajouter({p_radius * std::cos(a), p_radius * std::sin(a)});
    }
    return shape;
}

TEST(CoutureFormeLocale, TheThreeMethodsAgreeOnTheFlatSail) {
    auto sail = test::f1_sail();
    TestZone zone(*sail);
    t_contour_zone& c = *zone.Getcontour();
    const t_liste_vect2 shape = ring(40, 0.3f);
    // The frame at (2, 3, 0): x along the plane's U axis.
    const t_vect3 pos3d{2, 3, 0};
    const t_vect2 pos2d = c.Projeter_Point3d_Sur_PlanRef(pos3d);
    // The 3D axes are taken from the reference plane so that they match the 2D axes (1, 0) and (0,
    // 1) passed beside them. If the two frames disagreed, the methods could not be compared point
    // by point.
    const t_vect3 dir3d = c.GetPlanRef_U();
    const t_vect3 norm3d = c.GetPlanRef_Normale();
    const t_vect3 perp3d = vect3_cross(norm3d, dir3d);
    const t_vect2 dir2d{1, 0};
    const t_vect2 perp2d{0, 1};
    std::vector<t_liste_vect3> results(3);
    for (uint8_t m = 0; m < 3; ++m) {
        t_liste_vect3 normals;
        ProjectLocalPolygonOnSurface(&zone, false, shape, perp2d, dir2d, pos2d, perp3d, norm3d, dir3d, pos3d,
                                     -1, m, &normals, results[m]);
        ASSERT_EQ(results[m].GetCount(), 40) << int(m);
        ASSERT_EQ(normals.GetCount(), 40) << int(m);
        EXPECT_THAT(normals.Items(7),
                    NearVec(sail->f_moule->CalculNormaleLocaleApprox(pos3d), kTolCoutureSurface));
    }
    for (int32_t k = 0; k < 40; ++k) {
        const t_vect2 S = shape.Items(k);
        // On a flat sail each method reduces to the same formula: position + x * direction + y *
        // perpendicular.
        const t_vect3 expected =
            vect3_add(pos3d, vect3_add(vect3_scale(dir3d, S[0]), vect3_scale(perp3d, S[1])));
        for (int m = 0; m < 3; ++m)
            EXPECT_THAT(results[static_cast<size_t>(m)].Items(k), NearVec(expected, 1e-4)) << m << " " << k;
    }
    // Method 2 starts every geodesic at the point's triangle.
    ASSERT_EQ(zone.f_tirs.size(), 40u);
    EXPECT_NE(zone.f_tirs[0].triangle, nullptr);
}

TEST(CoutureFormeLocale, CountLimitAndUnknownMethods) {
    auto sail = test::f1_sail();
    TestZone zone(*sail);
    t_contour_zone& c = *zone.Getcontour();
    const t_liste_vect2 shape = ring(40, 0.3f);
    const t_vect3 pos3d{2, 3, 0};
    auto count = [&](int32_t p_max, uint8_t p_method) {
        t_liste_vect3 points;
        ProjectLocalPolygonOnSurface(&zone, false, shape, {0, 1}, {1, 0},
                                     c.Projeter_Point3d_Sur_PlanRef(pos3d), {0, 1, 0}, {0, 0, 1}, {1, 0, 0},
                                     pos3d, p_max, p_method, nullptr, points);
        return points.GetCount();
    };
    // A limit of zero or less means no limit, and one above the size changes nothing. A limit of
    // 12 keeps 12 points, and a method number outside 0 to 2 yields no points.
    EXPECT_EQ(count(-1, 1), 40);
    EXPECT_EQ(count(0, 1), 40);
    EXPECT_EQ(count(100000, 1), 40);
    EXPECT_EQ(count(12, 1), 12);
    EXPECT_EQ(count(12, 0), 12);
    EXPECT_EQ(count(-1, 3), 0);
}

TEST(CoutureFormeLocale, GeodesicPlacementKeepsDistancesAlongTheCylinder) {
    auto sail = test::f2_sail();
    test::CylinderZone zone(*sail);
    const double a0 = 0.8;
    const t_vect3 pos3d = test::f2_point(a0, 2.0);
    const t_vect3 radial = test::v3(std::cos(a0), 0, std::sin(a0));
    const t_vect3 around = test::v3(-std::sin(a0), 0, std::cos(a0));
    const t_liste_vect2 shape = ring(12, 0.5f);
    t_liste_vect3 points;
    ProjectLocalPolygonOnSurface(&zone, false, shape, {0, 1}, {1, 0}, {0, 0}, {0, 1, 0}, radial, around,
                                 pos3d, -1, 2, nullptr, points);
    ASSERT_EQ(points.GetCount(), 12);
    for (int32_t k = 0; k < 12; ++k) {
        const t_vect3 P = points.Items(k);
        // The angle gained round the axis times the radius is an arc length. An unrolled cylinder
        // is flat, so this arc and the shift along the axis combine by Pythagoras to the distance
        // 0.5 of the ring.
        const double da = std::atan2(P[2], P[0]) - a0;
        const double dy = P[1] - pos3d[1];
        EXPECT_NEAR(std::hypot(test::kRayonF2 * da, dy), 0.5, 2e-3) << k;
        // Each point lies in the direction of its shape point, unrolled: x round the axis, y along
        // radial x around, which points down the axis.
        const t_vect2 S = shape.Items(k);
        // The perpendicular passed in points up the axis while shape y goes down it, so it is not
        // what places the points here.
        EXPECT_NEAR(test::kRayonF2 * da, S[0], 2e-3) << k;
        EXPECT_NEAR(dy, -S[1], 2e-3) << k;
    }
}

TEST(CouturePolyligne, ProjectionOnThePanelMeshAlongTheTriangleNormals) {
    auto sail = test::f1_sail();
    TestZone zone(*sail);
    auto seam = SeamProbe::on(zone, t_type_courbe::cubik, false, 10);
    // Copies the points, because the setters called between two reads drop the polyline that a
    // reference would point into.
    auto points = [&] {
        const t_polygone_3d& poly = seam->Getpolygone3d();
        std::vector<t_vect3> out;
        for (int32_t i = 0; i < poly.GetCount(); ++i)
            out.push_back(poly.Items(i));
        return out;
    };
    const std::vector<t_vect3> flat = points();
    ASSERT_EQ(flat.size(), 50u);
    // In panel-mesh mode without a mesh the polyline stays as it is.
    seam->SetmodeProjectionSurMaillagePanneau(true);
    EXPECT_EQ(points(), flat);

    // A tilted plane over the whole zone (F1's triangles face along z).
    const auto tilted = [](float x, float y) { return 0.5f + 0.1f * x - 0.05f * y; };
    sail->f_maillagePanneau = std::make_unique<t_elt3d_complexe>();
    auto mesh = std::make_unique<test::HandMesh>("panels");
    mesh->grid(-1, 5, -1, 9, 6, tilted);
    sail->f_maillagePanneau->ajouter_element(std::move(mesh));
    // The value is already true; writing it again is what drops the polyline built before the mesh
    // existed.
    seam->SetmodeProjectionSurMaillagePanneau(true);
    // The triangles face along z, so x and y are kept and only the height changes: a sample at (2,
    // 3) goes to 0.5 + 0.2 - 0.15 = 0.55.
    const std::vector<t_vect3> projected = points();
    ASSERT_EQ(projected.size(), flat.size());
    for (size_t i = 0; i < flat.size(); ++i)
        EXPECT_THAT(projected[i], NearVec(t_vect3{flat[i][0], flat[i][1], tilted(flat[i][0], flat[i][1])},
                                          kTolCoutureSurface))
            << i;
    // The triangle entries are those of the surface.
    const std::vector<ptr_triangleSurface>& triangles = seam->GetRefTrianglesSurface();
    // Compared with the flat points, not the projected ones: moving the polyline to the panel mesh
    // leaves its triangle entries on the mould.
    for (size_t i = 0; i < flat.size(); i += 7) {
        ASSERT_NE(triangles[i], nullptr);
        EXPECT_TRUE(on_triangle(flat[i], *triangles[i])) << i;
    }
    EXPECT_THAT(sail->f_resetsMaillagePanneau, testing::Each(false));

    // Off, or with the zone in no plan: nothing is projected.
    for (int32_t step = 0; step < 2; ++step) {
        if (step == 0)
            seam->SetmodeProjectionSurMaillagePanneau(false);
        else {
            zone.f_typePlan = -1;
            seam->SetmodeProjectionSurMaillagePanneau(true);
        }
        EXPECT_EQ(points(), flat) << step;
    }
}

} // namespace
} // namespace tv
