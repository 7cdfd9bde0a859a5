#include "seams/couture.h"

#include "seam_fixtures.h"

#include "curves/courbe.h"
#include "curves/courbe_bezier.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "platform/string_list.h"
#include "support/float_matchers.h"
#include "support/recording_notifier.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::NearVec;
using test::SeamProbe;
using test::TestZone;

constexpr float kTol = 1e-5f;
// F1's leech, from the clew (4, 0) to the aft head point (0.3, 8).
const float kChute = std::hypot(3.7f, 8.0f);

t_vect3 point_chute(float p_depuisEcoute) {
    return {4.0f - 3.7f * p_depuisEcoute / kChute, 8.0f * p_depuisEcoute / kChute, 0.0f};
}

// A seam on F1's zone from the foot, p_pied from the tack, to the leech, p_chute from the clew.
std::unique_ptr<SeamProbe> foot_to_leech(TestZone& p_zone, float p_pied, float p_chute,
                                         t_type_courbe p_type = t_type_courbe::parabolik) {
    t_contour_zone& c = *p_zone.Getcontour();
    const int32_t i1 = int32_t(p_pied);
    const float demi = kChute / 2.0f;
    const int32_t k = p_chute < demi ? 0 : 1;
    return std::make_unique<SeamProbe>(
        &p_zone,
        test::ends(test::on_projected(c, i1, p_pied - float(i1)), i1,
                   test::on_projected(c, 4 + k, (p_chute - float(k) * demi) / demi), 4 + k),
        0.01f, p_type, kDispoContraintesDefaut, false, false, false, 60);
}

t_vect2 plan(TestZone& p_zone, t_vect3 p_point) {
    return p_zone.Getcontour()->Projeter_Point3d_Sur_PlanRef(p_point);
}

// +1 when the zone's reference plane sees the sail as the world's xy plane does, -1 when it sees
// it mirrored (angles then change sign).
float sens_plan(TestZone& p_zone) {
    const t_vect2 o = plan(p_zone, {0, 0, 0});
    return vect2_cross(vect2_sub(o, plan(p_zone, {1, 0, 0})), vect2_sub(o, plan(p_zone, {0, 1, 0}))) > 0.0f
               ? 1.0f
               : -1.0f;
}

// ---- position modes ---------------------------------------------------------------------------

TEST(SeamEndModes, DistanceFromTheStartCornerAndItsInverse) {
    // Side 10, reference element 1 from the start and 2 from the end, ratio 0.3, distance 1.5,
    // reference length 20.
    struct Row {
        uint8_t mode;
        float distance;
    };
    const Row rows[] = {{0, 4.0f},  {1, 2.5f},  {2, 6.5f},  {3, 4.0f},  {4, 4.0f},  {5, 7.0f},  {8, 2.0f},
                        {11, 7.0f}, {12, 2.0f}, {13, 7.0f}, {16, 2.0f}, {19, 7.0f}, {20, 2.0f}, {21, 4.0f},
                        {22, 5.0f}, {23, 7.0f}, {24, 2.0f}, {25, 0.0f}, {200, 0.0f}};
    for (const Row& r : rows) {
        SCOPED_TRACE(int(r.mode));
        const float s = seam_end_distance(r.mode, 10.0f, 1.0f, 2.0f, 0.3f, 1.5f, 20.0f);
        EXPECT_NEAR(s, r.distance, kTol);
        if (r.mode > 24)
            continue;
        float ratio = -1.0f;
        ASSERT_TRUE(seam_end_ratio(r.mode, 10.0f, s, 1.0f, 2.0f, 20.0f, ratio));
        // Modes 1 and 2 keep the end's ratio of its side measured from the start.
        EXPECT_NEAR(ratio, r.mode == 1 || r.mode == 2 ? (s - 1.0f) / 10.0f : 0.3f, kTol);
    }
    float ratio = 0.7f;
    EXPECT_FALSE(seam_end_ratio(0, 0.0f, 0.0f, 0.0f, 0.0f, 20.0f, ratio));
    EXPECT_FALSE(seam_end_ratio(5, 10.0f, 4.0f, 0.0f, 0.0f, 0.0f, ratio));
    EXPECT_EQ(ratio, 0.7f);
}

TEST(CoutureLongueursRef, ChordsAndEdgesOfTheSail) {
    auto sail = test::f1_sail();
    TestZone zone(*sail);
    auto seam = foot_to_leech(zone, 1.3f, 2.0f);
    EXPECT_NEAR(seam->GetLongueurRefCordeBordure(), 4.0f, kTol);
    EXPECT_NEAR(seam->GetLongueurRefCordeGuindant(), 8.0f, kTol);
    EXPECT_NEAR(seam->GetLongueurRefCordeTetiere(), 0.3f, kTol);
    EXPECT_NEAR(seam->GetLongueurRefCordeChute_HeadFwd(), std::hypot(4.0f, 8.0f), kTol);
    EXPECT_NEAR(seam->GetLongueurRefCordeChute_HeadAft(), kChute, kTol);
    // F1's edges are straight.
    EXPECT_NEAR(seam->GetLongueurRefBordureDev(), 4.0f, 1e-4f);
    EXPECT_NEAR(seam->GetLongueurRefChuteDev(), kChute, 1e-4f);
    EXPECT_NEAR(seam->GetLongueurRefGuindantDev(), 8.0f, 1e-4f);
    EXPECT_NEAR(seam->GetLongueurRefTetiereDev(), 0.3f, 1e-4f);
    EXPECT_NEAR(seam->GetLongueurRefMode(7, 3.0f), 4.0f, kTol);
    EXPECT_NEAR(seam->GetLongueurRefMode(22, 3.0f), 3.0f, kTol);

    TestZone sansVoile;
    EXPECT_EQ(SeamProbe::on(sansVoile)->GetLongueurRefChuteDev(), 0.0f);
}

// ---- dispositions -------------------------------------------------------------------------------

TEST(CoutureDispositions, EveryModeBringsTheEndsBackFromTheRecord) {
    auto sail = test::f1_sail();
    sail->AddPointRef("#RefPt#Batten_0_0", {0.5f, 0.0f, 0.0f});
    sail->AddPointRef("#RefPt#Reef_0_1", point_chute(0.8f));
    TestZone zone(*sail);
    t_contour_zone& c = *zone.Getcontour();
    for (bool reference : {false, true}) {
        for (uint8_t mode = 0; mode <= 24; ++mode) {
            SCOPED_TRACE(std::to_string(mode) + (reference ? " with reference element" : ""));
            auto seam = foot_to_leech(zone, 1.3f, 2.0f);
            t_dispoContraintes d = seam->GetDispoContraintes();
            d.modeP1 = mode;
            d.modeP2 = mode;
            if (reference) {
                d.P1_idTypeElemRef = 1;
                d.P1_idElemRef = 0;
                d.P1_idElemRefInterne = 0;
                d.P2_idTypeElemRef = 2;
                d.P2_idElemRef = 0;
                d.P2_idElemRefInterne = 1;
            }
            seam->SetDispoContraintesSansMAJPosition(d);
            seam->MAJDispoContraintesSelonPositionCourante();

            // A copy moved elsewhere along the same sides comes back to the seam's ends.
            SeamProbe copie(*seam);
            const t_vect2 a = test::on_projected(c, 3, 0.5f);
            const t_vect2 b = test::on_projected(c, 5, 0.5f);
            copie.set_p1_p2(a, b, 3, 5);
            copie.CalculerPointsDebFin(a, b);
            copie.SetDispoContraintes(seam->GetDispoContraintes());
            EXPECT_THAT(copie.f_pointDeb, NearVec(seam->f_pointDeb, kTol));
            EXPECT_THAT(copie.f_pointFin, NearVec(seam->f_pointFin, kTol));
            EXPECT_EQ(copie.Getip1(), 1);
            EXPECT_EQ(copie.Getip2(), 4);
        }
    }
}

TEST(CoutureDispositions, RatioAndDistanceOfAnEndThirtyPerCentAlongItsSide) {
    auto sail = test::f1_sail();
    TestZone zone(*sail);
    auto seam = foot_to_leech(zone, 1.2f, 2.0f);
    seam->MAJDispoContraintesSelonPositionCourante();
    EXPECT_TRUE(seam->GetDispoContraintes().ContraintesActives);
    EXPECT_NEAR(seam->GetDispoContraintes().ratioP1, 0.3f, kTol);
    EXPECT_NEAR(seam->GetDispoContraintes().longDevToP1, 1.2f, kTol);
    EXPECT_EQ(seam->f_indiceCoinAv1, 0);
    EXPECT_EQ(seam->f_indiceCoinAv2, 1);
    ASSERT_NE(seam->f_polyCoinsZonePrevPourReconstructionSelonContraintes, nullptr);
    seam->SetDispoContrainteP1(2);
    seam->MAJDispoContraintesSelonPositionCourante();
    EXPECT_NEAR(seam->GetDispoContraintes().ratioP1, 0.3f, kTol);
    EXPECT_NEAR(seam->GetDispoContraintes().longDevToP1, 2.8f, kTol);

    // Ratio 0.6 from the tack in modes 0, 3 and 21, from the clew in mode 22; mode 2 puts the end
    // its distance before the clew.
    struct Row {
        uint8_t mode;
        float x;
    };
    for (const Row& r : {Row{0, 2.4f}, Row{3, 2.4f}, Row{21, 2.4f}, Row{22, 1.6f}, Row{2, 1.2f}}) {
        SCOPED_TRACE(int(r.mode));
        t_dispoContraintes d = seam->GetDispoContraintes();
        d.modeP1 = r.mode;
        d.ratioP1 = 0.6f;
        d.longDevToP1 = 2.8f;
        seam->SetDispoContraintes(d);
        EXPECT_THAT(seam->f_pointDeb, NearVec(t_vect3{r.x, 0.0f, 0.0f}, kTol));
    }
}

// Dispositions that put both ends on one point of one segment move end 2 to the outline point
// before, as reading does: a seam read apart fell onto one point when it was placed again.
TEST(CoutureDispositions, EndsPlacedOnOnePointMoveApartAsReadingMovesThem) {
    auto sail = test::f1_sail();
    TestZone zone(*sail);
    t_contour_zone& c = *zone.Getcontour();
    SeamProbe seam(&zone, test::ends(test::on_projected(c, 1, 0.2f), 1, test::on_projected(c, 1, 0.6f), 1),
                   0.01f, t_type_courbe::parabolik, kDispoContraintesDefaut, false, false, false, 60);
    t_dispoContraintes d = seam.GetDispoContraintes();
    d.modeP1 = 0;
    d.modeP2 = 0;
    d.ratioP1 = 0.3f;
    d.ratioP2 = 0.3f;
    seam.SetDispoContraintes(d);
    EXPECT_THAT(seam.f_pointDeb, NearVec(t_vect3{1.2f, 0.0f, 0.0f}, kTol));
    EXPECT_THAT(plan(zone, seam.f_pointFin), NearVec(c.Getpolygone_projete().Items(0), kTol));
}

// Ends placed on one point move apart onto an outline point that end 1 does not stand on: both at
// the foot's first metre, the point after end 2's segment is end 1's own; both on the clew, from
// the foot's last segment and the leech's first, they meet across two segments.
TEST(CoutureDispositions, EndsPlacedOnOnePointMoveToAnOutlinePointApart) {
    struct Row {
        const char* what;
        float pied;
        float ratio1;
        float ratio2;
        t_vect3 debut;
        t_vect3 fin;
    };
    const Row rows[] = {{"first metre of the foot", 1.5f, 0.25f, 0.25f, {1, 0, 0}, {2, 0, 0}},
                        {"clew", 3.5f, 1.0f, 0.0f, {4, 0, 0}, {3, 0, 0}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        auto sail = test::f1_sail();
        TestZone zone(*sail);
        auto seam =
            r.pied < 3.0f
                ? std::make_unique<SeamProbe>(&zone,
                                              test::ends(test::on_projected(*zone.Getcontour(), 1, 0.2f), 1,
                                                         test::on_projected(*zone.Getcontour(), 1, 0.6f), 1),
                                              0.01f, t_type_courbe::parabolik, kDispoContraintesDefaut, false,
                                              false, false, 60)
                : foot_to_leech(zone, r.pied, 1.0f);
        t_dispoContraintes d = seam->GetDispoContraintes();
        d.modeP1 = 0;
        d.modeP2 = 0;
        d.ratioP1 = r.ratio1;
        d.ratioP2 = r.ratio2;
        seam->SetDispoContraintes(d);
        EXPECT_THAT(seam->f_pointDeb, NearVec(r.debut, kTol));
        EXPECT_THAT(seam->f_pointFin, NearVec(r.fin, kTol));
    }
}

// Both ends half a metre before the tack, on the foot's extension: end 2 moves apart onto the
// outline, where it stands on the foot and is measured along it, not along the extension.
TEST(CoutureDispositions, AnEndMovedApartFromTheExtensionIsMeasuredOnTheOutline) {
    auto sail = test::f1_sail();
    TestZone zone(*sail);
    t_contour_zone& c = *zone.Getcontour();
    SeamProbe seam(&zone, test::ends(test::on_projected(c, 1, 0.2f), 1, test::on_projected(c, 1, 0.6f), 1),
                   0.01f, t_type_courbe::parabolik, kDispoContraintesDefaut, false, false, false, 60);
    seam.SetAncragePossibleSurContourEtendu(true);
    t_dispoContraintes d = seam.GetDispoContraintes();
    d.modeP1 = 1;
    d.modeP2 = 1;
    d.longDevToP1 = -0.5f;
    d.longDevToP2 = -0.5f;
    seam.SetDispoContraintes(d);
    EXPECT_THAT(seam.f_pointDeb, NearVec(t_vect3{-0.5f, 0.0f, 0.0f}, kTol));
    EXPECT_THAT(seam.f_pointFin, NearVec(t_vect3{1.0f, 0.0f, 0.0f}, kTol));
    EXPECT_TRUE(seam.GetPointDebAncreSurContourEtendu());
    EXPECT_FALSE(seam.GetPointFinAncreSurContourEtendu());
    seam.MAJDispoContraintesSelonPositionCourante();
    EXPECT_NEAR(seam.GetDispoContraintes().longDevToP1, -0.5f, kTol);
    EXPECT_NEAR(seam.GetDispoContraintes().longDevToP2, 1.0f, kTol);
}

TEST(CoutureDispositions, MissingReferencesAndZeroLengths) {
    auto sail = test::f1_sail();
    sail->AddPointRef("#RefPt#Batten_0_0", {0.5f, 0.0f, 0.0f});
    TestZone zone(*sail);
    auto seam = foot_to_leech(zone, 1.2f, 2.0f);
    // A reference element of a rank the sail does not publish counts as none.
    t_dispoContraintes d = seam->GetDispoContraintes();
    d.P1_idTypeElemRef = 1;
    d.P1_idElemRef = 3;
    d.P1_idElemRefInterne = 0;
    seam->SetDispoContraintesSansMAJPosition(d);
    seam->MAJDispoContraintesSelonPositionCourante();
    EXPECT_NEAR(seam->GetDispoContraintes().ratioP1, 0.3f, kTol);
    d.P1_idElemRef = 0;
    seam->SetDispoContraintesSansMAJPosition(d);
    seam->MAJDispoContraintesSelonPositionCourante();
    EXPECT_NEAR(seam->GetDispoContraintes().ratioP1, 0.7f / 4.0f, kTol);

    // A side of no length keeps the values the end had: corners 1 and 2 of this outline coincide.
    auto zeroSail = test::f1_sail();
    TestZone zeroZone(*zeroSail, test::contour_through({{0, 0, 0}, {4, 0, 0}, {4, 0, 0}, {0, 8, 0}},
                                                       {2, 1, 2, 2}, zeroSail->Getskeleton()));
    t_contour_zone& c = *zeroZone.Getcontour();
    SeamProbe surCoin(&zeroZone,
                      test::ends(test::on_projected(c, 2, 0.0f), 2, test::on_projected(c, 4, 0.5f), 4), 0.01f,
                      t_type_courbe::parabolik, kDispoContraintesDefaut, false, false, false, 60);
    t_dispoContraintes z = surCoin.GetDispoContraintes();
    z.ratioP1 = 0.25f;
    z.longDevToP1 = 0.125f;
    surCoin.SetDispoContraintesSansMAJPosition(z);
    surCoin.MAJDispoContraintesSelonPositionCourante();
    EXPECT_EQ(surCoin.GetDispoContraintes().ratioP1, 0.25f);
    EXPECT_EQ(surCoin.GetDispoContraintes().longDevToP1, 0.125f);
    EXPECT_TRUE(std::isfinite(surCoin.GetDispoContraintes().ratioP2));

    // So does a reference length of nothing: without a sail, mode 5 has no leech to measure by.
    TestZone sansVoile;
    auto seul = SeamProbe::on(sansVoile);
    t_dispoContraintes s = seul->GetDispoContraintes();
    s.modeP1 = 5;
    s.ratioP1 = 0.25f;
    seul->SetDispoContraintesSansMAJPosition(s);
    seul->MAJDispoContraintesSelonPositionCourante();
    EXPECT_EQ(seul->GetDispoContraintes().ratioP1, 0.25f);
}

TEST(CoutureDispositions, AnglesByReferenceCode) {
    auto sail = test::f1_sail();
    TestZone zone(*sail);
    auto seam = foot_to_leech(zone, 1.3f, 2.0f);
    const float sens = sens_plan(zone);
    // The chord runs from (1.3, 0) to the leech point 2 from the clew, at 0.7731 rad from the
    // foot; the angles were worked out in the sail's own xy plane.
    struct Row {
        uint8_t code;
        float angleP1;
        float angleP2;
    };
    const Row rows[] = {{0, 0.773104f, -1.230892f},  {1, 0.773104f, -1.230892f},  {2, -2.368488f, -2.368488f},
                        {4, -1.230892f, -1.230892f}, {5, -0.797692f, -0.797692f}, {9, -0.958784f, -1.270106f},
                        {11, 0.773104f, 1.9107f},    {12, 0.773104f, -1.230892f}};
    for (const Row& r : rows) {
        SCOPED_TRACE(int(r.code));
        float a1 = 0.0f;
        float a2 = 0.0f;
        seam->get_AnglesExtremitesParRapportAuSupport(r.code, r.code, a1, a2);
        EXPECT_NEAR(a1, sens * r.angleP1, 1e-4f);
        EXPECT_NEAR(a2, sens * r.angleP2, 1e-4f);
    }

    // A constant angle of a quarter turn from the foot sends the other end straight across.
    t_dispoContraintes d = seam->GetDispoContraintes();
    d.AngleCstP1 = true;
    d.AngleP1 = float(std::numbers::pi / 2);
    d.ratioP1 = 0.25f;
    seam->SetDispoContraintes(d);
    EXPECT_THAT(seam->f_pointDeb, NearVec(t_vect3{1.0f, 0.0f, 0.0f}, kTol));
    EXPECT_THAT(seam->f_pointFin, NearVec(t_vect3{1.0f, 8.0f * 3.0f / 3.7f, 0.0f}, 1e-4f));
    EXPECT_EQ(seam->Getip2(), 5);
}

TEST(CoutureDispositions, CornerPatchBuildsTheEndAndMeasuresBack) {
    auto sail = test::f1_sail();
    TestZone zone(*sail);
    auto seam = foot_to_leech(zone, 2.5f, 1.5f);
    t_dispoContraintes d = seam->GetDispoContraintes();
    d.modeP1 = kModePatchCoin;
    d.PatchDefP1Angle1 = 0.3f;
    d.PatchDefP1Distance = 0.5f;
    // The apex angle at M, from the other end round to the new one.
    d.PatchDefP1Angle2 = 2.6f;
    seam->SetDispoContraintes(d);
    const t_vect2 M = seam->GetPointControleMilieu();
    EXPECT_TRUE(zone.Getcontour()->Getpolygone_projete().est_interieur(M));
    // The clew is the corner the patch turns round: the new end lies on the foot, beyond M.
    EXPECT_GE(seam->Getip1(), 0);
    EXPECT_LT(seam->Getip1(), 4);
    EXPECT_NEAR(seam->f_pointDeb[1], 0.0f, kTol);
    EXPECT_THAT(seam->CoinCommunDesCotes(), NearVec(plan(zone, {4, 0, 0}), kTol));

    seam->MAJDispoContraintesSelonPositionCourante();
    EXPECT_NEAR(seam->GetDispoContraintes().PatchDefP1Angle1, 0.3f, 1e-4f);
    EXPECT_NEAR(seam->GetDispoContraintes().PatchDefP1Distance, 0.5f, 1e-4f);
    EXPECT_NEAR(seam->GetDispoContraintes().PatchDefP1Angle2, 2.6f, 1e-4f);
}

// F1 scaled p_echelle times from the tack, on a mould that covers it, and its zone.
struct F1AEchelle {
    explicit F1AEchelle(float p_echelle)
        : sail(std::make_unique<test::SeamSail>(
              std::make_unique<test::PlaneMould>(0.0f, -p_echelle, -p_echelle, 6.0 * p_echelle,
                                                 10.0 * p_echelle),
              triangle(p_echelle))),
          zone(*sail, test::contour_through({triangle(p_echelle).amure, triangle(p_echelle).ecoute,
                                             triangle(p_echelle).corne, triangle(p_echelle).drisse},
                                            {4, 2, 1, 2}, sail->Getskeleton())) {}
    static t_triangle triangle(float p_echelle) {
        t_triangle t = test::f1_triangle();
        for (t_vect3* coin : {&t.amure, &t.ecoute, &t.corne, &t.drisse})
            *coin = vect3_scale(*coin, p_echelle);
        return t;
    }
    std::unique_ptr<test::SeamSail> sail;
    TestZone zone;
};

// p_point moved p_ulps floats along both axes, up for a positive count, down for a negative one.
t_vect2 decale_de_flottants(t_vect2 p_point, int p_ulps) {
    for (float& coordonnee : p_point)
        for (int k = 0; k < std::abs(p_ulps); ++k)
            coordonnee = std::nextafter(coordonnee, p_ulps > 0 ? HUGE_VALF : -HUGE_VALF);
    return p_point;
}

// The sizes of sail the corner-patch values are measured on: its clew at 4, 40 and 4000 m, where
// a few floats off a point pass the distance at which ends are one point.
constexpr float kEchellesCoinPatch[] = {1.0f, 10.0f, 1000.0f};

// A seam of no length has its inner point on its ends: measured there, a patch end got a distance
// of 1 and angles of 0, which build it along no direction, and a zone seam saved so came back
// with its ends apart. So it does with its other end a few floats off the inner point.
TEST(CoutureDispositions, CornerPatchValuesOfASeamWithoutLengthAreKept) {
    for (const float echelle : kEchellesCoinPatch) {
        F1AEchelle f(echelle);
        t_contour_zone& c = *f.zone.Getcontour();
        const t_vect2 P = test::on_projected(c, 1, 0.5f);
        for (const int ulps : {0, 3, -4})
            for (int fin = 0; fin < 2; ++fin) {
                SCOPED_TRACE(testing::Message() << echelle << " " << ulps << " " << fin);
                SeamProbe seam(&f.zone, test::ends(P, 1, P, 1), 0.01f, t_type_courbe::parabolik,
                               kDispoContraintesDefaut, false, false, false, 60);
                ASSERT_THAT(seam.GetPointControleMilieu(), NearVec(P, 0.0f));
                // The other end a few floats off the inner point.
                const t_vect2 X = decale_de_flottants(P, ulps);
                seam.Getcourbe()->set_point_controle(fin == 0 ? 2 : 0, X);
                ASSERT_EQ(vect2_distance_sq(seam.GetPointControleMilieu(), X) > 0.0f, ulps != 0);
                t_dispoContraintes d = seam.GetDispoContraintes();
                (fin == 0 ? d.modeP1 : d.modeP2) = kModePatchCoin;
                (fin == 0 ? d.PatchDefP1Angle1 : d.PatchDefP2Angle1) = 0.25f;
                (fin == 0 ? d.PatchDefP1Distance : d.PatchDefP2Distance) = 0.0f;
                (fin == 0 ? d.PatchDefP1Angle2 : d.PatchDefP2Angle2) = 0.5f;
                seam.SetDispoContraintesSansMAJPosition(d);
                seam.MAJDispoContraintesSelonPositionCourante();
                const t_dispoContraintes& apres = seam.GetDispoContraintes();
                EXPECT_EQ(fin == 0 ? apres.PatchDefP1Angle1 : apres.PatchDefP2Angle1, 0.25f);
                EXPECT_EQ(fin == 0 ? apres.PatchDefP1Distance : apres.PatchDefP2Distance, 0.0f);
                EXPECT_EQ(fin == 0 ? apres.PatchDefP1Angle2 : apres.PatchDefP2Angle2, 0.5f);
            }
    }
}

// The corner a patch turns round can be its other end (a zone seam along a side, ending on that
// corner): measured from there, neither the first angle nor the distance has a direction, and the
// second angle, taken at an inner point on the outline, turned from 0 to pi and back at each save.
// An end placed on the corner comes back a few units in the last place off it: on it all the
// same, on a large sail too.
TEST(CoutureDispositions, CornerPatchValuesMeasuredFromTheOtherEndAreKept) {
    for (const float echelle : kEchellesCoinPatch) {
        F1AEchelle f(echelle);
        for (const int ulps : {0, 3, -4}) {
            SCOPED_TRACE(testing::Message() << echelle << " " << ulps);
            auto seam = foot_to_leech(f.zone, 2.0f, 0.0f);
            const t_vect2 O = seam->CoinCommunDesCotes();
            ASSERT_THAT(O, NearVec(plan(f.zone, {4 * echelle, 0, 0}), kTol * echelle));
            ASSERT_THAT(seam->f_pointFin, NearVec(t_vect3{4 * echelle, 0, 0}, kTol * echelle));
            // End 2 a few floats off the corner, along both axes.
            const t_vect2 X = decale_de_flottants(O, ulps);
            seam->Getcourbe()->set_point_controle(2, X);
            ASSERT_EQ(seam->Getcourbe()->get_point_controle(2), X);
            ASSERT_EQ(vect2_distance_sq(O, X) > 0.0f, ulps != 0);
            t_dispoContraintes d = seam->GetDispoContraintes();
            d.modeP1 = kModePatchCoin;
            d.PatchDefP1Angle1 = 0.0f;
            d.PatchDefP1Distance = 0.0f;
            d.PatchDefP1Angle2 = 0.0f;
            seam->SetDispoContraintesSansMAJPosition(d);
            seam->MAJDispoContraintesSelonPositionCourante();
            const t_dispoContraintes& apres = seam->GetDispoContraintes();
            EXPECT_EQ(apres.PatchDefP1Angle1, 0.0f);
            EXPECT_EQ(apres.PatchDefP1Distance, 0.0f);
            EXPECT_EQ(apres.PatchDefP1Angle2, 0.0f);
        }
    }
}

// A patch built from an end a few floats off the corner it turns round, with a distance that
// carries its inner point out to the sail's size: the new end came back onto the other one, or
// the inner point stood a million chords off, and the curve laid through it once the tree had
// placed the ends was written so and refused by the next reading. Such a patch places nothing;
// one that can be laid stays as it was.
TEST(CoutureDispositions, APatchItsCurveCannotHoldPlacesNothing) {
    auto sail = test::f1_sail();
    TestZone zone(*sail);
    auto seam = foot_to_leech(zone, 2.0f, 0.0f);
    const t_vect2 C = seam->CoinCommunDesCotes();
    const t_vect2 pasDeFin{7.0f, 7.0f};
    int places = 0;
    for (const int ulps : {0, 3, -4, 20})
        for (const float angle1 : {0.3f, 1.0f})
            for (const float distance : {0.5f, 1e6f, 2.4e6f})
                for (const float angle2 : {0.0f, 1.0f, 3.14159265f}) {
                    SCOPED_TRACE(testing::Message()
                                 << ulps << " " << angle1 << " " << distance << " " << angle2);
                    const t_vect2 autre = decale_de_flottants(C, ulps);
                    t_vect2 fin = pasDeFin;
                    int32_t segment = -7;
                    t_vect2 M = pasDeFin;
                    if (!seam->PlacerSelonDefinitionPatch(autre, angle1, distance, angle2, fin, segment, M)) {
                        EXPECT_EQ(fin, pasDeFin);
                        EXPECT_EQ(segment, -7);
                        EXPECT_EQ(M, pasDeFin);
                        continue;
                    }
                    ++places;
                    const float corde = vect2_distance(autre, fin);
                    EXPECT_GE(corde * corde, kExtremitesConfonduesSq);
                    EXPECT_LE(vect2_distance(M, autre), kEcartCourbeMaxEnCordes * corde);
                    EXPECT_LE(vect2_distance(M, fin), kEcartCourbeMaxEnCordes * corde);
                }
    EXPECT_GT(places, 0);

    // A tangent handle so long that it stands farther off than the curve may hold leaves the
    // curve's handle.
    auto bezier = foot_to_leech(zone, 2.0f, 1.5f, t_type_courbe::bezier);
    t_dispoContraintesTgteBezier tangente;
    tangente.Active = true;
    tangente.idPolySupport = 0;
    tangente.posPolySupportPercentLDev = 0.25f;
    t_vect2 poignee = pasDeFin;
    const t_vect2 debut = bezier->Getcourbe()->get_point_controle(0);
    tangente.ratio = 0.5f;
    EXPECT_TRUE(bezier->CalculerTangenteBezier(tangente, debut, poignee));
    EXPECT_NE(poignee, pasDeFin);
    poignee = pasDeFin;
    tangente.ratio = 1e5f;
    EXPECT_FALSE(bezier->CalculerTangenteBezier(tangente, debut, poignee));
    EXPECT_EQ(poignee, pasDeFin);
}

TEST(CoutureDispositions, SpreaderPatchOrClewPatch) {
    auto sail = test::f1_sail();
    sail->f_spreaders = {{2.0f, 3.0f, 0.0f}};
    sail->f_largeursSpreaders = {0.4f};
    TestZone zone(*sail);
    auto seam = foot_to_leech(zone, 1.3f, 2.0f);
    t_vect2 p1{};
    t_vect2 p2{};
    int32_t i1 = -1;
    int32_t i2 = -1;
    t_vect2 U{};
    t_vect2 V{};
    ASSERT_TRUE(seam->PlacerPatchSpreader(0, 0.5f, 0.0f, p1, p2, i1, i2, U, V));
    const t_vect2 S = plan(zone, {2.0f, 3.0f, 0.0f});
    EXPECT_THAT(U, NearVec(t_vect2{S[0] + 0.2f, S[1] + 0.2f}, kTol));
    EXPECT_THAT(V, NearVec(t_vect2{S[0] + 0.2f, S[1] - 0.2f}, kTol));
    EXPECT_NEAR(p1[1], U[1], kTol);
    EXPECT_LT(p1[0], U[0]);
    EXPECT_NEAR(p2[1], V[1], kTol);
    EXPECT_LT(p2[0], V[0]);
    EXPECT_GE(i1, 0);
    EXPECT_GE(i2, 0);

    // A spreader the sail does not have: a small patch at the clew.
    ASSERT_TRUE(seam->PlacerPatchSpreader(3, 0.5f, 0.0f, p1, p2, i1, i2, U, V));
    const t_vect2 K = plan(zone, {4, 0, 0});
    EXPECT_LT(vect2_distance(U, K), 1e-3f);
    EXPECT_LT(vect2_distance(V, K), 1e-3f);
    EXPECT_NEAR(p1[1], U[1], kTol);

    // Without a sail nothing is placed.
    TestZone sansVoile;
    EXPECT_FALSE(SeamProbe::on(sansVoile)->PlacerPatchSpreader(0, 0.5f, 0.0f, p1, p2, i1, i2, U, V));
}

TEST(CoutureDispositions, BezierTangentRecordAndBack) {
    auto sail = test::f1_sail();
    TestZone zone(*sail);
    auto seam = foot_to_leech(zone, 1.0f, 2.0f, t_type_courbe::bezier);
    const t_vect2 E = plan(zone, {1, 0, 0});
    auto poignee = [&](t_vect3 p_point) {
        seam->Getcourbe()->set_point_controle(3, plan(zone, p_point));
        seam->MAJDispoContraintesSelonPositionCourante();
        return seam->GetdispoContraintesTgte1();
    };

    // Into the sail: the tangent line meets the leech.
    t_dispoContraintesTgteBezier r = poignee({1.5f, 0.5f, 0.0f});
    EXPECT_EQ(r.idPolySupport, 1);
    // The leech is met at (1 + 24 / 11.7, 24 / 11.7).
    EXPECT_NEAR(r.ratio, 0.5f / (24.0f / 11.7f), 1e-4f);
    t_vect2 H{};
    ASSERT_TRUE(seam->CalculerTangenteBezier(r, E, H));
    EXPECT_THAT(H, NearVec(plan(zone, {1.5f, 0.5f, 0.0f}), 1e-4f));

    // Out through its own end: no side, unless the seam may anchor on the outline's extensions,
    // where the line meets the luff's prolongation below the tack.
    r = poignee({0.5f, -0.5f, 0.0f});
    EXPECT_EQ(r.idPolySupport, -1);
    EXPECT_FALSE(seam->CalculerTangenteBezier(r, E, H));
    seam->SetAncragePossibleSurContourEtendu(true);
    r = poignee({0.5f, -0.5f, 0.0f});
    EXPECT_EQ(r.idPolySupport, 3);
    EXPECT_NEAR(r.ratio, 0.5f, 1e-4f);
    ASSERT_TRUE(seam->CalculerTangenteBezier(r, E, H));
    EXPECT_THAT(H, NearVec(plan(zone, {0.5f, -0.5f, 0.0f}), 1e-4f));

    // A seam that is not a Bezier seam has no active tangent constraint.
    auto parabole = foot_to_leech(zone, 1.0f, 2.0f);
    parabole->SetDispoContraintesTgte1Active(true);
    parabole->MAJDispoContraintesSelonPositionCourante();
    EXPECT_FALSE(parabole->GetdispoContraintesTgte1().Active);
}

// ---- placing along the outline ------------------------------------------------------------------

TEST(CouturePlacement, PointAlongTheOutline) {
    TestZone zone;
    t_contour_zone& c = *zone.Getcontour();
    auto seam = SeamProbe::on(zone);
    struct Row {
        bool ancrage;
        float x;
        t_vect3 point;
        int32_t segment;
        bool ancre;
    };
    const Row rows[] = {
        {false, 0.0f, {1e-6f, 0, 0}, 0, false},
        {false, 2.5f, {2.5f, 0, 0}, 2, false},
        {true, -0.5f, {-0.5f, 0, 0}, 0, true},
        {true, 5.0f, {5.0f, 0, 0}, 3, true},
        // Without anchoring the distance runs on up the leech, and past the last point stops there.
        {false, 5.0f, {4.0f - 3.7f / kChute, 8.0f / kChute, 0}, 4, false},
        {false, 1000.0f, {0, 0, 0}, 8, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.x);
        seam->SetAncragePossibleSurContourEtendu(r.ancrage);
        t_vect3 P{};
        int32_t segment = -1;
        t_vect3 d3{};
        t_vect2 d2{};
        bool ancre = !r.ancre;
        ASSERT_TRUE(seam->PlacerPointSurContour(c, 0, 4, r.x, P, segment, d3, d2, ancre));
        EXPECT_THAT(P, NearVec(r.point, kTol));
        EXPECT_EQ(segment, r.segment);
        EXPECT_EQ(ancre, r.ancre);
        EXPECT_NEAR(vect3_length(d3), 1.0f, kTol);
    }

    // A seam in the projection plane gets the plane point of an outline that leaves the plane.
    TestZone gauche;
    gauche.f_contour_zone =
        test::contour_through({{0, 0, 0}, {4, 0, 1}, {0.3f, 8, 0}, {0, 8, 1}}, {4, 2, 1, 2});
    t_contour_zone& g = *gauche.Getcontour();
    auto plat = SeamProbe::on(gauche);
    plat->f_CoutureDansPlanProjection = true;
    t_vect3 P{};
    int32_t segment = -1;
    t_vect3 d3{};
    t_vect2 d2{};
    bool ancre = true;
    ASSERT_TRUE(plat->PlacerPointSurContour(g, 0, 4, 2.0f, P, segment, d3, d2, ancre));
    const t_vect3 surContour = vect3_scale(t_vect3{4, 0, 1}, 2.0f / std::hypot(4.0f, 1.0f));
    EXPECT_THAT(P, NearVec(g.Coord3D_PointProjete(g.Projeter_Point3d_Sur_PlanRef(surContour)), kTol));
    EXPECT_GT(vect3_distance(P, surContour), 0.01f);
    EXPECT_FALSE(ancre);

    // An outline of one point places nothing.
    gauche.f_contour_zone = test::contour_through({{0, 0, 0}}, {0});
    P = {7, 7, 7};
    EXPECT_FALSE(plat->PlacerPointSurContour(*gauche.Getcontour(), 0, 0, 1.0f, P, segment, d3, d2, ancre));
    EXPECT_THAT(P, NearVec(t_vect3{7, 7, 7}, 0.0f));
}

// ---- named reference points ---------------------------------------------------------------------

TEST(CoutureReferences, PublishedNamesAndPoints) {
    auto sail = test::f1_sail();
    TestZone zone(*sail);
    auto seam = foot_to_leech(zone, 1.0f, 2.0f);
    struct Row {
        t_TypeCouture type;
        std::vector<std::string> noms;
        float retrait;
    };
    const Row rows[] = {
        {t_TypeCouture::H_Batten,
         {"#RefPt#Batten_2_0", "#RefPt#Batten_2_1", "#RefPt#Batten_2_2", "#RefPt#Batten_2_3"},
         0.001f},
        {t_TypeCouture::H_Ris, {"#RefPt#Reef_2_0", "#RefPt#Reef_2_1"}, 0.005f},
        {t_TypeCouture::H_Slide, {"#RefPt#Slide_2_0"}, 0.001f},
        {t_TypeCouture::H_Null, {}, 0.0f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(int(r.type));
        seam->SetTypeCouture(r.type);
        t_liste_vect3 points;
        TStringList noms;
        seam->Remplir_liste_point_marquage_reference(points, noms, 2);
        ASSERT_EQ(noms.GetCount(), int(r.noms.size()));
        for (int i = 0; i < noms.GetCount(); ++i)
            EXPECT_EQ(noms[i], r.noms[size_t(i)]);
        if (r.noms.empty())
            continue;
        // The first point lies inside the start of the seam, along it.
        const t_polygone_3d& poly = seam->Getpolygone3d();
        t_vect3 u = vect3_sub(poly.Items(0), poly.Items(1));
        vect3_normalize(u);
        EXPECT_THAT(points.Items(0), NearVec(vect3_add_scaled(poly.Items(0), u, r.retrait), 1e-6f));
    }
}

TEST(CoutureReferences, ElementPointsByNameOrFromThePlans) {
    auto sail = test::f1_sail();
    TestZone zone(*sail);
    auto seam = foot_to_leech(zone, 1.0f, 2.0f);
    // The battens plan holds a slide, then two battens; the sail names no points yet.
    TestZone lattes(*sail);
    auto slide = foot_to_leech(lattes, 0.5f, 1.0f);
    slide->SetTypeCouture(t_TypeCouture::H_Slide);
    auto latte0 = foot_to_leech(lattes, 1.5f, 3.0f);
    latte0->SetTypeCouture(t_TypeCouture::H_Batten);
    auto latte1 = foot_to_leech(lattes, 2.5f, 5.0f);
    latte1->SetTypeCouture(t_TypeCouture::H_FullBatten);
    lattes.f_coutures = {slide.get(), latte0.get(), latte1.get()};
    sail->f_plans[1] = &lattes;

    t_vect3 P{};
    ASSERT_TRUE(seam->ChercherPointRefElement(1, 1, 0, nullptr, nullptr, P));
    EXPECT_THAT(P, NearVec(latte1->Getpolygone3d().premier(), 0.0f));
    ASSERT_TRUE(seam->ChercherPointRefElement(1, 0, 3, nullptr, nullptr, P));
    EXPECT_THAT(P, NearVec(latte0->get_polygone_3d_latte()->dernier(), 0.0f));
    ASSERT_TRUE(seam->ChercherPointRefElement(3, 0, 1, nullptr, nullptr, P));
    EXPECT_THAT(P, NearVec(slide->Getpolygone3d().dernier(), 0.0f));
    EXPECT_FALSE(seam->ChercherPointRefElement(1, 2, 0, nullptr, nullptr, P));
    EXPECT_FALSE(seam->ChercherPointRefElement(1, 0, 4, nullptr, nullptr, P));
    EXPECT_FALSE(seam->ChercherPointRefElement(3, 0, 2, nullptr, nullptr, P));
    EXPECT_FALSE(seam->ChercherPointRefElement(2, 0, 0, nullptr, nullptr, P)); // no dressing plan
    EXPECT_FALSE(seam->ChercherPointRefElement(4, 0, 0, nullptr, nullptr, P));

    // Named points are looked up in any letter case.
    sail->AddPointRef("#refpt#BATTEN_0_0", {1.5f, 0.0f, 0.0f});
    const t_liste_vect3* pts = nullptr;
    const TStringList* noms = nullptr;
    ASSERT_TRUE(seam->GetListesPtsReference(pts, noms));
    ASSERT_TRUE(seam->ChercherPointRefElement(1, 0, 0, pts, noms, P));
    EXPECT_THAT(P, NearVec(t_vect3{1.5f, 0, 0}, 0.0f));
    EXPECT_FALSE(seam->ChercherPointRefElement(1, 0, 1, pts, noms, P));

    // Offsets of the point on the foot, and none for a point that cannot be found.
    float deb = -1.0f;
    float fin = -1.0f;
    const t_polygone_3d& contour = *zone.Getcontour()->Getpolygone();
    seam->FindPosRefPointOnEdge(1, 0, 0, pts, noms, contour, 0, 4, deb, fin);
    EXPECT_NEAR(deb, 1.5f, kTol);
    EXPECT_NEAR(fin, 2.5f, kTol);
    seam->FindPosRefPointOnEdge(1, 5, 0, pts, noms, contour, 0, 4, deb, fin);
    EXPECT_EQ(deb, 0.0f);
    EXPECT_EQ(fin, 0.0f);
}

// ---- inner points given to the curve -------------------------------------------------------------

TEST(CouturePointsCourbe, PatchPointsOnEachKindOfCurve) {
    TestZone zone;
    // Points given in the frame of the seam's chord.
    const auto reference = SeamProbe::on(zone);
    const t_courbe& corde = *reference->Getcourbe();
    const t_vect2 M = corde.Adim_to_plan(0.4f, 0.1f);
    const t_vect2 U = corde.Adim_to_plan(0.3f, 0.1f);
    const t_vect2 V = corde.Adim_to_plan(0.6f, 0.05f);
    struct Row {
        t_type_courbe type;
        int32_t divisions; // extra poles of a Bezier curve
        int32_t poles;     // control points after the corner patch / after the spreader patch
        int32_t polesSpreader;
    };
    const Row rows[] = {{t_type_courbe::parabolik, 0, 3, 3},
                        {t_type_courbe::cubik, 0, 7, 7},
                        {t_type_courbe::bezier, 0, 3, 4},
                        {t_type_courbe::bezier, 3, 3, 4}};
    for (const Row& r : rows) {
        SCOPED_TRACE(int(r.type) * 10 + r.divisions);
        for (bool spreader : {false, true}) {
            auto seam = SeamProbe::on(zone, r.type);
            const float positions[] = {0.25f, 0.5f, 0.75f};
            for (int32_t k = 0; k < r.divisions; ++k)
                seam->Getcourbe()->diviser(positions[k]);
            t_courbe& c = *seam->Getcourbe();
            if (r.type == t_type_courbe::bezier && r.divisions == 0) {
                EXPECT_THAT(seam->GetPointControleMilieu(),
                            NearVec(vect2_middle(c.get_point_controle(0), c.get_point_controle(2)), kTol));
            }
            if (spreader)
                seam->AppliquerPointsPatchSpreader(U, V);
            else
                seam->AppliquerPointPatch(M);
            EXPECT_EQ(c.GetNbPointsControle(), spreader ? r.polesSpreader : r.poles);
            const t_vect2 attendu = spreader ? U : M;
            EXPECT_THAT(seam->GetPointControleMilieu(), NearVec(attendu, 1e-4f));
            if (r.type == t_type_courbe::bezier) {
                EXPECT_THAT(c.get_point_controle(10), NearVec(attendu, 1e-4f));
                if (spreader) {
                    EXPECT_THAT(c.get_point_controle(20), NearVec(V, 1e-4f));
                }
            } else {
                EXPECT_THAT(c.get_point_controle(1), NearVec(attendu, 1e-4f));
            }
        }
    }
}

// Every reading applies the spreader patch to the curve the reading before wrote: applied again,
// it leaves a Bezier curve as it was, to the last bit, end handles and far handles included. A
// tangent disposition sets its end's handle again before each reading's patch: the patch leaves
// the end handles as they came, whether it makes the inner poles or moves those there.
TEST(CouturePointsCourbe, SpreaderPatchAppliedAgainLeavesTheBezierCurve) {
    TestZone zone;
    const auto bits = [](const t_courbe& p_courbe) {
        std::vector<uint32_t> result;
        const t_liste_poles& poles = dynamic_cast<const t_courbe_bezier&>(p_courbe).GetListePoles();
        for (int32_t i = 0; i < poles.GetCount(); ++i)
            for (const t_vect2& p : poles.pole(i).P)
                result.insert(result.end(), {std::bit_cast<uint32_t>(p[0]), std::bit_cast<uint32_t>(p[1])});
        return result;
    };
    struct Case {
        float handle;   // before the end node; far behind the chord's start
        bool innerPole; // one inner pole to remove first
        bool tangent;   // the end handle set again before each patch
    };
    for (const Case k : {Case{0.7f, false, false}, Case{-392.0f, false, false}, Case{0.7f, true, true},
                         Case{-392.0f, false, true}}) {
        SCOPED_TRACE(testing::Message()
                     << k.handle << (k.innerPole ? " inner pole" : "") << (k.tangent ? " tangent" : ""));
        auto seam = SeamProbe::on(zone, t_type_courbe::bezier);
        t_courbe& c = *seam->Getcourbe();
        if (k.innerPole)
            c.diviser(0.5f);
        const t_vect2 handle{k.handle, 0.01f};
        c.set_point_controle_adim(4, handle);
        const t_vect2 U = c.Adim_to_plan(0.3f, 0.1f);
        const t_vect2 V = c.Adim_to_plan(0.6f, 0.05f);
        seam->AppliquerPointsPatchSpreader(U, V);
        const std::vector<uint32_t> first = bits(c);
        EXPECT_EQ(c.get_point_controle_adim(4), handle);
        if (k.tangent)
            c.set_point_controle_adim(4, handle);
        seam->AppliquerPointsPatchSpreader(U, V);
        EXPECT_EQ(bits(c), first);
        EXPECT_THAT(c.get_point_controle(10), NearVec(U, 1e-4f));
        EXPECT_THAT(c.get_point_controle(20), NearVec(V, 1e-4f));
    }
}

// ---- a seam without zone ------------------------------------------------------------------------

TEST(CoutureSansZone, CornersAreMinusOneAndTheUserIsTold) {
    test::RecordingNotifier notifier;
    SeamProbe seam(nullptr, test::ends({0, 0}, 0, {1, 1}, 1), 0.01f, t_type_courbe::parabolik,
                   kDispoContraintesDefaut, false, false, false, 60);
    notifier.messages.clear();
    float p1 = 1.0f;
    float l1 = 1.0f;
    float p2 = 1.0f;
    float l2 = 1.0f;
    int32_t c[4] = {0, 0, 0, 0};
    seam.get_PositionExtremitesParRapportAuxCoinsEtRetourneIndicesCoins(p1, l1, p2, l2, c[0], c[1], c[2],
                                                                        c[3]);
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_EQ(notifier.messages[0],
              "Error : Seam corner index assignation\r\nPlease report this error to the support service");
    for (int32_t k : c)
        EXPECT_EQ(k, -1);
    EXPECT_EQ(p1, 0.0f);
    EXPECT_EQ(l2, 0.0f);
    // Nothing to place, nothing to measure: the seam stays as it is.
    seam.SetDispoContraintes(kDispoContraintesDefaut);
    seam.MAJDispoContraintesSelonPositionCourante();
    EXPECT_THAT(seam.Getcourbe()->GetPoint2(), NearVec(t_vect3{1, 1, 0}, 0.0f));
}

} // namespace
} // namespace tv
