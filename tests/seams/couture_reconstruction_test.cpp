#include "seams/couture.h"

#include "seam_fixtures.h"

#include "curves/courbe_bezier.h"
#include "curves/courbe_cubik.h"
#include "curves/courbe_parabolik.h"
#include "foundation/vect_math.h"
#include "platform/stream.h"
#include "support/float_matchers.h"
#include "support/recording_notifier.h"
#include "support/stamps.h"
#include "support/surface_zone.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::NearVec;
using test::SeamProbe;
using test::SeamSail;
using test::TestZone;

constexpr float kTolReconstruction = 1e-5f;

t_vect2 plan(t_vect3 p) {
    return {p[0], p[1]};
}

// F1 on a mould wide enough for F1 at one and a half times its size.
std::unique_ptr<SeamSail> grande_voile() {
    return std::make_unique<SeamSail>(std::make_unique<test::PlaneMould>(0.0f, -1, -1, 10, 16),
                                      test::f1_triangle());
}

// F1's outline p_k times as large about the tack.
std::unique_ptr<t_contour_zone> f1_fois(SeamSail& p_sail, float p_k) {
    return test::contour_through({{0, 0, 0}, {4 * p_k, 0, 0}, {0.3f * p_k, 8 * p_k, 0}, {0, 8 * p_k, 0}},
                                 {4, 2, 1, 2}, p_sail.Getskeleton());
}

// A seam on p_zone from outline segment p_s1 at p_t1 to segment p_s2 at p_t2.
std::unique_ptr<SeamProbe> couture(TestZone& p_zone, int32_t p_s1, float p_t1, int32_t p_s2, float p_t2,
                                   t_type_courbe p_type = t_type_courbe::parabolik, bool p_ancrage = false) {
    t_contour_zone& c = *p_zone.Getcontour();
    return std::make_unique<SeamProbe>(
        &p_zone, test::ends(test::on_projected(c, p_s1, p_t1), p_s1, test::on_projected(c, p_s2, p_t2), p_s2),
        0.01f, p_type, kDispoContraintesDefaut, false, false, p_ancrage, 60);
}

void modes(SeamProbe& p_seam, uint8_t p_mode1, float p_valeur1, uint8_t p_mode2, float p_valeur2) {
    t_dispoContraintes d = p_seam.GetDispoContraintes();
    d.modeP1 = p_mode1;
    d.modeP2 = p_mode2;
    (p_mode1 == 1 || p_mode1 == 2 ? d.longDevToP1 : d.ratioP1) = p_valeur1;
    (p_mode2 == 1 || p_mode2 == 2 ? d.longDevToP2 : d.ratioP2) = p_valeur2;
    p_seam.SetDispoContraintesSansMAJPosition(d);
}

// The point p_d along F1's leech (scaled by p_k) from its aft head point.
t_vect3 depuis_corne(float p_k, float p_d) {
    const t_vect3 corne{0.3f * p_k, 8 * p_k, 0};
    t_vect3 u = vect3_sub(corne, t_vect3{4 * p_k, 0, 0});
    vect3_normalize(u);
    return vect3_add_scaled(corne, u, p_d);
}

// A straight seam of no length on the zone point p_point, its ends given the segments p_i1, p_i2.
std::unique_ptr<SeamProbe> sans_longueur(TestZone& p_zone, t_vect3 p_point, int32_t p_i1, int32_t p_i2) {
    const t_vect2 p = p_zone.Getcontour()->Projeter_Point3d_Sur_PlanRef(p_point);
    return std::make_unique<SeamProbe>(&p_zone, test::ends(p, p_i1, p, p_i2), 0.0f, t_type_courbe::parabolik,
                                       kDispoContraintesDefaut, false, false, false, 60);
}

// ---- from the dispositions --------------------------------------------------------------------------

TEST(CoutureReconstructionContraintes, EndsFollowTheirModesOnAScaledZone) {
    struct Row {
        uint8_t mode1;
        float valeur1;
        uint8_t mode2;
        float valeur2;
        t_vect3 P1;
        t_vect3 P2;
    };
    const Row rows[] = {
        // Half of each side.
        {0, 0.5f, 0, 0.5f, {3, 0, 0}, {3.225f, 6, 0}},
        // 1.2 from the tack, 1 from the aft head point.
        {1, 1.2f, 2, 1.0f, {1.2f, 0, 0}, depuis_corne(1.5f, 1.0f)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(int(r.mode1));
        auto sail = grande_voile();
        TestZone zone(*sail);
        auto seam = couture(zone, 1, 0.25f, 4, 0.5f);
        modes(*seam, r.mode1, r.valeur1, r.mode2, r.valeur2);
        zone.f_contour_courant = f1_fois(*sail, 1.5f);
        seam->reconstruireCoutureSelonContraintes(zone.Getcontour());
        EXPECT_THAT(seam->f_pointDeb, NearVec(r.P1, 1e-4));
        EXPECT_THAT(seam->f_pointFin, NearVec(r.P2, 1e-4));
        // The seam was invalidated and keeps the zone's corners as they are now.
        EXPECT_FALSE(seam->f_polygone3d_Ok);
        ASSERT_NE(seam->f_polyCoinsZonePrevPourReconstructionSelonContraintes, nullptr);
        EXPECT_EQ(seam->f_polyCoinsZonePrevPourReconstructionSelonContraintes->Elements(),
                  zone.Getcontour()->Getcoins_projete().Elements());
    }
}

TEST(CoutureReconstructionContraintes, ACornerGainedOrLostKeepsTheEndsOnTheirSides) {
    // F1 with a corner inserted halfway up the leech (the same outline), and without its aft
    // head point: the luff is corner 4, then corner 2.
    struct Row {
        std::vector<t_vect3> coins;
        std::vector<int32_t> pas;
        int32_t coinLuff;
    };
    const Row rows[] = {{{{0, 0, 0}, {4, 0, 0}, {2.15f, 4, 0}, {0.3f, 8, 0}, {0, 8, 0}}, {4, 1, 1, 1, 2}, 4},
                        {{{0, 0, 0}, {4, 0, 0}, {0, 8, 0}}, {4, 2, 2}, 2}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.coinLuff);
        auto sail = grande_voile();
        TestZone zone(*sail);
        auto seam = couture(zone, 1, 0.25f, 7, 0.5f);
        ASSERT_EQ(seam->f_indiceCoinAv2, 3);
        zone.f_contour_courant = test::contour_through(r.coins, r.pas, sail->Getskeleton());
        seam->reconstruireCoutureSelonContraintes(zone.Getcontour());
        EXPECT_EQ(seam->f_indiceCoinAv1, 0);
        EXPECT_EQ(seam->f_indiceCoinAv2, r.coinLuff);
        EXPECT_THAT(seam->f_pointDeb, NearVec(t_vect3{2, 0, 0}, 1e-4));
        EXPECT_THAT(seam->f_pointFin, NearVec(t_vect3{0, 4, 0}, 1e-4));
    }
}

TEST(CoutureReconstructionContraintes, ADistanceBeyondItsSideAnchorsOnTheExtensionOrRunsOn) {
    for (bool ancrage : {true, false}) {
        SCOPED_TRACE(ancrage);
        auto sail = grande_voile();
        TestZone zone(*sail);
        auto seam = couture(zone, 1, 0.25f, 4, 0.5f, t_type_courbe::parabolik, ancrage);
        modes(*seam, 1, 5.0f, 0, 0.5f);
        seam->reconstruireCoutureSelonContraintes(zone.Getcontour());
        EXPECT_EQ(seam->f_PointDebAncreSurContourEtendu, ancrage);
        // On the foot prolonged past the clew, or 1 up the leech.
        const t_vect3 attendu =
            ancrage ? t_vect3{5, 0, 0} : depuis_corne(1.0f, std::hypot(3.7f, 8.0f) - 1.0f);
        EXPECT_THAT(seam->f_pointDeb, NearVec(attendu, 1e-4));
    }
}

TEST(CoutureReconstructionContraintes, BezierHandlesFollowTheirTangentDispositions) {
    auto sail = grande_voile();
    TestZone zone(*sail);
    auto seam = couture(zone, 1, 0.25f, 4, 0.5f, t_type_courbe::bezier);
    // The handle at end 1 halfway towards the point a quarter along the foot.
    seam->SetdispoContraintesTgte1({true, 0, 0.25f, 0.5f});
    zone.f_contour_courant = f1_fois(*sail, 1.5f);
    seam->reconstruireCoutureSelonContraintes(zone.Getcontour());
    t_contour_zone& c = *zone.Getcontour();
    const t_vect2 E = seam->Getcourbe()->get_point_controle(0);
    const t_vect2 R = c.Projeter_Point3d_Sur_PlanRef({1.5f, 0, 0});
    EXPECT_THAT(seam->Getcourbe()->get_point_controle(3), NearVec(vect2_middle(E, R), 1e-4));
}

TEST(CoutureReconstructionContraintes, InactiveOrOffTheZoneRebuildsFromTheCurve) {
    auto sail = grande_voile();
    TestZone zone(*sail);
    auto modele = couture(zone, 1, 0.25f, 4, 0.5f);
    zone.f_contour_courant = f1_fois(*sail, 1.5f);
    SeamProbe parCourbe(*modele);
    ASSERT_TRUE(parCourbe.reconstruireCouture(zone.Getcontour()));
    SeamProbe inactive(*modele);
    t_dispoContraintes d = inactive.GetDispoContraintes();
    d.ContraintesActives = false;
    d.ratioP1 = 0.9f;
    inactive.SetDispoContraintesSansMAJPosition(d);
    SeamProbe horsZone(*modele);
    horsZone.f_indiceCoinAv2 = 4;
    for (SeamProbe* s : {&inactive, &horsZone}) {
        s->reconstruireCoutureSelonContraintes(zone.Getcontour());
        EXPECT_THAT(s->f_pointDeb, NearVec(parCourbe.f_pointDeb, kTolReconstruction));
        EXPECT_THAT(s->f_pointFin, NearVec(parCourbe.f_pointFin, kTolReconstruction));
    }
}

// ---- from the curve -----------------------------------------------------------------------------

TEST(CoutureReconstructionCourbe, EndsStayOnTheirSidesAlongTheirTangentsAndTheDispositionsFollow) {
    const uint8_t paires[][2] = {{0, 0}, {1, 2}, {7, 22}};
    for (const auto& m : paires) {
        SCOPED_TRACE(int(m[0]));
        auto sail = grande_voile();
        TestZone zone(*sail);
        auto seam = couture(zone, 1, 0.25f, 4, 0.5f);
        modes(*seam, m[0], 0.5f, m[1], 0.5f);
        dynamic_cast<t_courbe_parabolik&>(*seam->Getcourbe()).SetVa(-0.1f);
        // The tangent lines at the ends, in the plane's coordinates.
        const t_polygone_3d& courbe = seam->Getcourbe()->GetPolygone3d();
        const t_vect2 a1 = plan(courbe.premier());
        const t_vect2 d1 = vect2_sub(a1, plan(courbe.Items(1)));
        const t_vect2 a2 = plan(courbe.dernier());
        const t_vect2 d2 = vect2_sub(a2, plan(courbe.Items(courbe.GetCount() - 2)));

        zone.f_contour_courant = f1_fois(*sail, 1.5f);
        ASSERT_TRUE(seam->reconstruireCouture(zone.Getcontour()));
        const t_vect2 p1 = plan(seam->Getcourbe()->GetPoint1());
        const t_vect2 p2 = plan(seam->Getcourbe()->GetPoint2());
        EXPECT_NEAR(vect2_cross(d1, vect2_sub(a1, p1)) / vect2_length(d1), 0.0f, 1e-4);
        EXPECT_NEAR(vect2_cross(d2, vect2_sub(a2, p2)) / vect2_length(d2), 0.0f, 1e-4);
        EXPECT_EQ(seam->f_indiceCoinAv1, 0);
        EXPECT_EQ(seam->f_indiceCoinAv2, 1);
        EXPECT_NEAR(seam->f_pointDeb[1], 0.0f, 1e-4);
        EXPECT_NEAR(vect3_distance_to_line(seam->f_pointFin, {6, 0, 0}, {0.45f, 12, 0}), 0.0f, 1e-4);

        // The dispositions now say where the ends are.
        const t_vect3 P1 = seam->f_pointDeb;
        const t_vect3 P2 = seam->f_pointFin;
        seam->reconstruireCoutureSelonContraintes(zone.Getcontour());
        EXPECT_THAT(seam->f_pointDeb, NearVec(P1, kTolReconstruction));
        EXPECT_THAT(seam->f_pointFin, NearVec(P2, kTolReconstruction));
    }
}

TEST(CoutureReconstructionCourbe, ASlideStandsSquareToTheOutline) {
    auto sail = grande_voile();
    TestZone zone(*sail);
    auto seam = couture(zone, 1, 0.5f, 5, 0.3f);
    seam->SetTypeCouture(t_TypeCouture::H_Slide);
    ASSERT_TRUE(seam->reconstruireCouture(zone.Getcontour()));
    // Up from (1.5, 0) to the leech.
    const float y = 8.0f * (4.0f - 1.5f) / 3.7f;
    EXPECT_THAT(seam->f_pointDeb, NearVec(t_vect3{1.5f, 0, 0}, 1e-4));
    EXPECT_THAT(seam->f_pointFin, NearVec(t_vect3{1.5f, y, 0}, 1e-4));
}

TEST(CoutureReconstructionCourbe, EndTwoComingBackToEndOneTakesTheOtherCrossing) {
    auto sail = grande_voile();
    TestZone zone(*sail);
    t_contour_zone& c = *zone.Getcontour();
    // A short straight seam near the luff, across the zone at height 3: both tangent lines meet
    // the luff first.
    const t_vect2 a = c.Projeter_Point3d_Sur_PlanRef({0.5f, 3, 0});
    const t_vect2 b = c.Projeter_Point3d_Sur_PlanRef({1.0f, 3, 0});
    SeamProbe seam(&zone, test::ends(a, 7, b, 7), 0.0f, t_type_courbe::parabolik, kDispoContraintesDefaut,
                   false, false, false, 60);
    ASSERT_TRUE(seam.reconstruireCouture(&c));
    EXPECT_THAT(seam.f_pointDeb, NearVec(t_vect3{0, 3, 0}, 1e-4));
    EXPECT_THAT(seam.f_pointFin, NearVec(t_vect3{4.0f - 3.7f * 3.0f / 8.0f, 3, 0}, 1e-4));
}

// A straight seam lying along the foot: its tangent lines run along the outline and meet it
// anywhere, so each end stays where it lies, on an outline point or between two. From the clew,
// the line along the foot meets the outline only at the tack, on the luff: the clew end stays on
// the clew all the same.
TEST(CoutureReconstructionCourbe, EndsOnTheOutlineAlongTheirTangentsStayWhereTheyLie) {
    struct Row {
        float debut;
        float fin;
    };
    for (const Row r :
         {Row{0.0f, 1.5f}, Row{0.0f, 1.0f}, Row{0.0f, 2.75f}, Row{4.0f, 0.0f}, Row{4.0f, 1.5f}}) {
        SCOPED_TRACE(testing::Message() << r.debut << " to " << r.fin);
        auto sail = grande_voile();
        TestZone zone(*sail);
        t_contour_zone& c = *zone.Getcontour();
        const t_vect2 a = c.Projeter_Point3d_Sur_PlanRef({r.debut, 0, 0});
        const t_vect2 b = c.Projeter_Point3d_Sur_PlanRef({r.fin, 0, 0});
        // The foot runs over segments 0 to 3, a metre each.
        const auto segment = [](float p_x) { return std::min(static_cast<int32_t>(p_x), 3); };
        SeamProbe seam(&zone, test::ends(a, segment(r.debut), b, segment(r.fin)), 0.0f,
                       t_type_courbe::parabolik, kDispoContraintesDefaut, false, false, false, 60);
        ASSERT_TRUE(seam.reconstruireCouture(&c));
        EXPECT_THAT(seam.f_pointDeb, NearVec(t_vect3{r.debut, 0, 0}, 1e-4));
        EXPECT_THAT(seam.f_pointFin, NearVec(t_vect3{r.fin, 0, 0}, 1e-4));
        // Rebuilt again, nothing moves.
        const t_vect3 debut = seam.f_pointDeb;
        const t_vect3 fin = seam.f_pointFin;
        ASSERT_TRUE(seam.reconstruireCouture(&c));
        EXPECT_THAT(seam.f_pointDeb, NearVec(debut, 1e-6));
        EXPECT_THAT(seam.f_pointFin, NearVec(fin, 1e-6));
    }
}

// A seam of no length on the clew has no tangents: each end snaps to the outline point it lies
// on, which for end 2 is end 1's. End 2 takes the outline point before instead, on the foot.
TEST(CoutureReconstructionCourbe, AnEndSnappedOntoTheOtherEndMovesToAnOutlinePointApart) {
    auto sail = grande_voile();
    TestZone zone(*sail);
    auto seam = sans_longueur(zone, {4, 0, 0}, 3, 4);
    ASSERT_TRUE(seam->reconstruireCouture(zone.Getcontour()));
    EXPECT_THAT(seam->f_pointDeb, NearVec(t_vect3{4, 0, 0}, 1e-4));
    EXPECT_THAT(seam->f_pointFin, NearVec(t_vect3{3, 0, 0}, 1e-4));
}

TEST(CoutureReconstructionCourbe, AnEndOffTheOutlineFailsAndKeepsTheDispositions) {
    auto sail = grande_voile();
    TestZone zone(*sail);
    t_contour_zone& c = *zone.Getcontour();
    // Both ends on one point far outside: no tangent, no chord, no outline point near.
    const auto loin = sans_longueur(zone, {20, 20, 0}, 1, 4);
    SeamProbe& seam = *loin;
    seam.f_ip1 = 99;
    seam.f_indiceCoinAv1 = 2;
    modes(seam, 7, 0.25f, 1, 0.5f);
    const t_dispoContraintes avant = seam.GetDispoContraintes();
    EXPECT_FALSE(seam.reconstruireCouture(&c));
    EXPECT_EQ(seam.GetDispoContraintes(), avant);
    EXPECT_EQ(seam.f_indiceCoinAv1, 2);
    EXPECT_EQ(seam.Getip1(), 99);
}

// ---- the wave -------------------------------------------------------------------------------------

std::unique_ptr<t_WaveParams> vague(float p_periode, float p_debut, float p_fin, int32_t p_mode = 0) {
    auto w = std::make_unique<t_WaveParams>();
    w->f_waveMode = p_mode;
    w->f_wavePeriod = p_periode;
    w->f_waveAmp = 0.1f;
    w->f_waveStartOffset = p_debut;
    w->f_waveEndOffset = p_fin;
    return w;
}

TEST(CoutureVague, ACubicTakesTheWaveAsItsAddedProfile) {
    TestZone zone;
    struct Row {
        float periode;
        float debut;
        float fin;
        int32_t mode;
        int32_t points; // 0: no wave
    };
    const Row rows[] = {
        {0.25f, 0.0f, 0.0f, 0, 1 + 152},     // 8 half-waves of 19 points after (0, 0)
        {0.25f, 0.1f, 0.2f, 0, 2 + 114 + 1}, // 2 x 0.7 / 0.25 = 5.6: 6 half-waves, between the offsets
        {0.0f, 0.0f, 0.0f, 0, 0},
        {1e-6f, 0.0f, 0.0f, 0, 0},
        {1e-4f, 0.0f, 0.0f, 0, 0}, // 20000 half-waves
        {0.25f, 0.0f, 0.0f, 1, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.periode) + " " + std::to_string(r.mode));
        auto seam = SeamProbe::on(zone, t_type_courbe::cubik);
        auto& cubik = dynamic_cast<t_courbe_cubik&>(*seam->Getcourbe());
        t_polygone_2d ancien;
        ancien.Ajouter({0, 0});
        ancien.Ajouter({1, 0.2f});
        cubik.DefineCustomData(&ancien);
        seam->f_WaveParams = vague(r.periode, r.debut, r.fin, r.mode);
        seam->AppliquerWaveParams(false);
        const t_polygone_2d* points = cubik.GetPtsControlCourbeCustomAjouteAdim();
        if (r.points == 0) {
            EXPECT_EQ(points, nullptr);
            EXPECT_EQ(seam->Getprecision_polygone_specifique(), 60);
            continue;
        }
        ASSERT_NE(points, nullptr);
        ASSERT_EQ(points->GetCount(), r.points);
        EXPECT_EQ(seam->Getprecision_polygone_specifique(), 500);
        EXPECT_EQ(points->premier(), (t_vect2{0, 0}));
        EXPECT_NEAR(points->dernier()[0], 1.0f, kTolReconstruction);
        EXPECT_NEAR(points->dernier()[1], 0.0f, kTolReconstruction);
        const int32_t k = r.debut > 0.0f ? 2 : 1; // the first wave point
        const float span = 1.0f - r.debut - r.fin;
        const int32_t n = (r.points - k - (r.fin > 0.0f ? 1 : 0)) / 19;
        // Up on the first half-wave, down on the second; each ends on the axis.
        EXPECT_THAT(points->Items(k + 8),
                    NearVec(t_vect2{r.debut + span / float(n) * 9.0f / 19.0f,
                                    0.1f * std::sin(9.0f / 19.0f * std::numbers::pi_v<float>)},
                            kTolReconstruction));
        EXPECT_LT(points->Items(k + 19 + 8)[1], -0.09f);
        EXPECT_NEAR(points->Items(k + 18)[0], r.debut + span / float(n), kTolReconstruction);
        EXPECT_NEAR(points->Items(k + 18)[1], 0.0f, kTolReconstruction);
    }
}

TEST(CoutureVague, TheAddedProfileGoesWithoutAWaveUnlessTheCurveFollowsAnEdge) {
    TestZone zone;
    for (int8_t bord : {int8_t{-1}, int8_t{0}}) {
        auto seam = SeamProbe::on(zone, t_type_courbe::cubik);
        auto& cubik = dynamic_cast<t_courbe_cubik&>(*seam->Getcourbe());
        t_polygone_2d profil;
        profil.Ajouter({0, 0});
        profil.Ajouter({1, 0.2f});
        cubik.DefineCustomData(&profil);
        seam->SetAdaptToSailEdge(bord);
        seam->AppliquerWaveParams(false);
        EXPECT_EQ(cubik.GetPtsControlCourbeCustomAjouteAdim() != nullptr, bord >= 0) << int(bord);
    }
}

TEST(CoutureVague, ABezierTheEdgeJustShapedRidesTheWaveOnItsOwnDepth) {
    TestZone zone;
    // A seam that follows no edge, one whose edge was not found (its curve already carries the
    // wave it was last given), and one whose curve the edge has just shaped.
    struct Row {
        int8_t bord;
        bool courbeDuBord;
    };
    for (const Row r : {Row{-1, false}, Row{0, false}, Row{0, true}}) {
        SCOPED_TRACE(std::to_string(r.bord) + (r.courbeDuBord ? " shaped" : ""));
        auto seam = SeamProbe::on(zone, t_type_courbe::bezier);
        auto& bezier = dynamic_cast<t_courbe_bezier&>(*seam->Getcourbe());
        // A depth of its own: one inner pole.
        bezier.diviser(0.5f);
        bezier.set_point_controle_adim(10, {0.5f, 0.2f});
        const t_polygone_2d profil = bezier.GetPolygone2d_adim();
        const int32_t poles = bezier.GetNbPointsControle();
        seam->SetAdaptToSailEdge(r.bord);
        seam->f_WaveParams = vague(0.25f, 0.0f, 0.0f);
        seam->AppliquerWaveParams(r.courbeDuBord);
        if (!r.courbeDuBord) {
            EXPECT_EQ(bezier.GetNbPointsControle(), poles);
            continue;
        }
        ASSERT_EQ(bezier.GetNbPointsControle(), 153);
        // The fifth wave point, on the curve's depth there.
        const float t = 5.0f / 152.0f;
        EXPECT_THAT(
            bezier.get_point_controle_adim(50),
            NearVec(t_vect2{t, profil.Creux_a(t) + 0.1f * std::sin(5.0f / 19.0f * std::numbers::pi_v<float>)},
                    1e-4));
    }
}

// ---- the seam block on a zone whose corners changed ----------------------------------------------------

std::unique_ptr<TMemoryStream> ecrire(t_couture& p_seam, const t_chaine8& p_version) {
    auto s = std::make_unique<TMemoryStream>();
    p_seam.ecrire_sur_stream(*s, p_version, nullptr, nullptr);
    s->SetPosition(0);
    return s;
}

// A seam read from its block, its inner state in view.
class Lu : public t_couture {
public:
    using t_couture::t_couture;
    static std::unique_ptr<Lu> lire(ISeamZone& p_zone, TStream& p_stream, const t_chaine8& p_version) {
        int32_t erreur = -1;
        auto lu = std::unique_ptr<Lu>(
            new Lu(DepuisStream{}, &p_zone, p_stream, p_version, false, erreur, false, 0, true, ""));
        EXPECT_EQ(erreur, 0);
        return lu;
    }
    using t_couture::f_indiceCoinAv1;
    using t_couture::f_indiceCoinAv2;
    using t_couture::f_pointDeb;
    using t_couture::f_pointFin;
};

// Replaces the corner count written after the stored ends p_fin.
void changer_nombre_coins(TMemoryStream& p_stream, t_vect3 p_fin, int32_t p_nombre) {
    std::vector<uint8_t> octets = p_stream.Bytes();
    uint8_t motif[12];
    std::memcpy(motif, p_fin.data(), sizeof motif);
    for (size_t i = 0; i + sizeof motif + 4 <= octets.size(); ++i)
        if (std::memcmp(&octets[i], motif, sizeof motif) == 0) {
            std::memcpy(p_stream.Memory() + i + sizeof motif, &p_nombre, 4);
            return;
        }
    FAIL() << "stored ends not found";
}

TEST(CoutureStreamCoins, ACornerFewerFindsTheSidesFromTheStoredEnds) {
    auto sail = test::f1_sail();
    TestZone zone(*sail);
    const t_chaine8 v = test::stamp_of("03052024");
    // From the foot to the luff, behind corner 3.
    auto seam = couture(zone, 1, 0.5f, 7, 0.5f);
    auto s = ecrire(*seam, v);
    // The zone without its aft head point.
    TestZone triangle;
    triangle.f_contour_zone = test::contour_through({{0, 0, 0}, {4, 0, 0}, {0, 8, 0}}, {4, 2, 2});
    for (bool compteInconnu : {false, true}) {
        SCOPED_TRACE(compteInconnu);
        // Without the count, corner 3 falls off the list and the ends are retaken from the line
        // of the stored ends.
        if (compteInconnu)
            changer_nombre_coins(*s, seam->f_pointFin, -1);
        s->SetPosition(0);
        test::RecordingNotifier notifier;
        auto lu = Lu::lire(triangle, *s, v);
        EXPECT_TRUE(notifier.messages.empty());
        EXPECT_EQ(lu->f_indiceCoinAv1, 0);
        EXPECT_EQ(lu->f_indiceCoinAv2, 2);
        EXPECT_NEAR(lu->f_pointDeb[1], 0.0f, kTolReconstruction);
        EXPECT_NEAR(lu->f_pointFin[0], 0.0f, kTolReconstruction);
        if (compteInconnu) {
            EXPECT_THAT(lu->f_pointDeb, NearVec(seam->f_pointDeb, 1e-4));
            EXPECT_THAT(lu->f_pointFin, NearVec(seam->f_pointFin, 1e-4));
        }
    }
}

TEST(CoutureStreamCoins, EndsThatComeOutCrossedAreTurnedBackToTheStoredDirection) {
    auto sail = test::f1_sail();
    TestZone zone(*sail);
    const t_chaine8 v = test::stamp_of("03052024");
    // Across the clew: 0.9 along the foot to 0.1 up the leech.
    const float chute = std::hypot(3.7f, 8.0f);
    auto seam = couture(zone, 3, 0.6f, 4, 0.2f);
    auto s = ecrire(*seam, v);
    // The same outline without the clew corner: foot and leech make one side 4 + chute long, on
    // which the ratios put end 1 high on the leech and end 2 on the foot.
    TestZone sansPointEcoute(
        *sail, test::contour_of(*zone.Getcontour()->Getpolygone(), {0, 6, 7, 9}, sail->Getskeleton()));
    auto lu = Lu::lire(sansPointEcoute, *s, v);
    const float L = 4.0f + chute;
    EXPECT_THAT(lu->f_pointDeb, NearVec(t_vect3{0.1f * L, 0, 0}, 1e-4));
    EXPECT_THAT(lu->f_pointFin, NearVec(depuis_corne(1.0f, chute - (0.9f * L - 4.0f)), 1e-4));
    const t_vect2 corde =
        vect2_sub(lu->Getcourbe()->get_point_controle(0), lu->Getcourbe()->get_point_controle(2));
    t_contour_zone& c = *sansPointEcoute.Getcontour();
    EXPECT_GT(vect2_dot(corde, vect2_sub(c.Projeter_Point3d_Sur_PlanRef(seam->f_pointDeb),
                                         c.Projeter_Point3d_Sur_PlanRef(seam->f_pointFin))),
              0.0f);
    EXPECT_NEAR(lu->GetDispoContraintes().ratioP1, 0.1f, kTolReconstruction);
}

TEST(CoutureStreamCoins, ASeamTurnedBackFollowsItsEdgeTheWayItRuns) {
    auto sail = test::f1_sail();
    TestZone zone(*sail);
    const t_chaine8 v = test::stamp_of("03052024");
    // The crossed seam above, a cubic fitted to the leech.
    auto seam = couture(zone, 3, 0.6f, 4, 0.2f, t_type_courbe::cubik);
    seam->SetAdaptToSailEdge(0);
    ASSERT_TRUE(seam->AdapterAuBordVoile());
    auto s = ecrire(*seam, v);
    TestZone sansPointEcoute(
        *sail, test::contour_of(*zone.Getcontour()->Getpolygone(), {0, 6, 7, 9}, sail->Getskeleton()));
    auto lu = Lu::lire(sansPointEcoute, *s, v);
    const auto& cubik = dynamic_cast<const t_courbe_cubik&>(*lu->Getcourbe());
    ASSERT_NE(cubik.GetPtsControlCourbeCustomAjouteAdim(), nullptr);
    const t_polygone_2d lus = *cubik.GetPtsControlCourbeCustomAjouteAdim();
    const float va = cubik.GetVa();
    // Fitted again where it lies, the way it runs, the curve keeps the profile it was read with.
    ASSERT_TRUE(lu->AdapterAuBordVoile());
    const t_polygone_2d& ajustes = *cubik.GetPtsControlCourbeCustomAjouteAdim();
    ASSERT_EQ(lus.GetCount(), ajustes.GetCount());
    for (int32_t i = 0; i < lus.GetCount(); ++i)
        EXPECT_EQ(lus.Items(i), ajustes.Items(i)) << i;
    EXPECT_EQ(std::bit_cast<uint32_t>(va), std::bit_cast<uint32_t>(cubik.GetVa()));
}

TEST(CoutureStreamCoins, TheReaderLaysTheWave) {
    TestZone zone;
    const t_chaine8 v = test::stamp_of("03052024");
    auto seam = SeamProbe::on(zone, t_type_courbe::cubik, false, 0);
    seam->f_WaveParams = vague(0.25f, 0.0f, 0.0f);
    auto s = ecrire(*seam, v);
    auto lu = Lu::lire(zone, *s, v);
    const auto& cubik = dynamic_cast<const t_courbe_cubik&>(*lu->Getcourbe());
    ASSERT_NE(cubik.GetPtsControlCourbeCustomAjouteAdim(), nullptr);
    EXPECT_EQ(cubik.GetPtsControlCourbeCustomAjouteAdim()->GetCount(), 153);
    EXPECT_EQ(lu->Getprecision_polygone_specifique(), 500);
}

} // namespace
} // namespace tv
