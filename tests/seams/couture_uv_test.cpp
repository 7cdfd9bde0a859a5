#include "seams/couture.h"

#include "seam_fixtures.h"

#include "curves/courbe_cubik.h"
#include "foundation/vect_math.h"
#include "platform/stream.h"
#include "seams/couture_points_controle.h"
#include "support/float_matchers.h"
#include "support/stamps.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

namespace tv {
namespace {

using test::NearVec;
using test::SeamProbe;
using test::TestZone;
using test::v3;

constexpr double kPi = std::numbers::pi;
// F1's leech from the clew (4, 0) to the aft head point (0.3, 8).
const double kLongueurChute = std::hypot(3.7, 8.0);

// The flat sail F1 whose shortest geodesic is straight, its zone holding the furling settings as
// the root of its plan, and a seam from the foot to the leech (its last point the nearer the
// clew).
struct StripFixture {
    std::unique_ptr<test::SeamSail> voile = test::f1_sail();
    std::unique_ptr<TestZone> zone;
    std::unique_ptr<SeamProbe> couture;

    // p_luffBend bends the zone's luff in by that much at half height, with a fifth corner there:
    // the sail's own luff stays straight.
    explicit StripFixture(int8_t p_type, float p_luffBend = 0.0f) {
        voile->f_geodesiqueDroite = true;
        const t_triangle t = test::f1_triangle();
        zone = p_luffBend == 0.0f
                   ? std::make_unique<TestZone>(*voile)
                   : std::make_unique<TestZone>(
                         *voile,
                         test::contour_through({t.amure, t.ecoute, t.corne, t.drisse, v3(p_luffBend, 4, 0)},
                                               {4, 2, 1, 1, 1}, voile->Getskeleton()));
        zone->f_zoneRacine = zone.get();
        t_UVParams p;
        p.f_UVParamsDiametreTubeEnroulement = 0.2f;
        p.f_UVParamsDeltaDiametrePremierTour = 0.0f;
        p.f_UVParamsDeltaDiametreMoyen = 0.01f;
        p.f_UVParamsCoeffMargeFixeLeech = 0.0f;
        p.f_UVParamsCoeffMargeFixeExtraTopLeech = 0.0f;
        p.f_UVParamsCoeffMargeLeech = 0.5f;
        p.f_UVParamsCoeffMargeFixeFoot = 0.0f;
        p.f_UVParamsCoeffMargeFoot = 0.5f;
        zone->f_UVParams = p;
        couture = SeamProbe::on(*zone);
        couture->SetUVOutlineCurveType(p_type);
    }
    t_UVParams& params() { return *zone->f_UVParams; }
    // Control point p_id on the sail.
    t_vect3 point(int32_t p_id) {
        return zone->Getcontour()->Coord3D_PointProjete(couture->Getcourbe()->get_point_controle(p_id));
    }
    // W and L for one turn (d1 = 0) with a relative margin of 0.5.
    double W() const { return (kPi * 0.2 + 0.01 * kPi / 6.0) * 1.5; }
    double L() const { return kPi * 0.2 * 1.5; }
};

TEST(CoutureUV, StripsTakeTheirEndsFromTheTubeTheTurnsAndTheGeodesic) {
    struct Row {
        const char* cas;
        int8_t type;
        int32_t mode;
        t_vect3 (*proche)(const StripFixture&);
        t_vect3 (*loin)(const StripFixture&);
    };
    const Row rows[] = {
        // The leech strip: its top W from the luff, its foot L along the geodesic from the clew.
        {"leech", 0, 0, [](const StripFixture& f) { return v3(4.0 - f.L(), 0, 0); },
         [](const StripFixture& f) { return v3(0, 8.0 - (f.W() - 0.3) * 8.0 / 3.7, 0); }},
        // Measured from the aft head point: the walk runs up from the clew W above the foot, the
        // other end lies up the leech's line from the geodesic's point L below the aft head point.
        {"leech from the aft head point", 0, 1,
         [](const StripFixture& f) { return v3(4.0 - 3.7 * f.W() / 8.0, 0, 0); },
         [](const StripFixture& f) { return v3(0, 8.0 + 0.3 * 8.0 / 3.7 - f.L(), 0); }},
        // The head strip: across the sail parallel to the head, L below the aft head point.
        {"head", 3, 1,
         [](const StripFixture& f) { return v3(4.0 - 3.7 * (8.0 - f.L()) / 8.0, 8.0 - f.L(), 0); },
         [](const StripFixture& f) { return v3(0, 8.0 - f.L(), 0); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.cas);
        StripFixture f(r.type);
        f.params().f_UVParamsFurlingMode = r.mode;
        ASSERT_TRUE(f.couture->SetPositionForUVOutline());
        EXPECT_EQ(f.couture->GetUVOutlineCurveType(), r.type);
        EXPECT_THAT(f.point(kPointControleFin), NearVec(r.proche(f), 0.005));
        EXPECT_THAT(f.point(kPointControleDebut), NearVec(r.loin(f), 0.005));
    }
}

TEST(CoutureUV, TurnsComeFromTheLargerRootOfTheQuadratic) {
    StripFixture f(0);
    const double D = 0.05;
    const double d1 = 0.012;
    const double dm = 0.01;
    f.params().f_UVParamsDiametreTubeEnroulement = float(D);
    f.params().f_UVParamsDeltaDiametrePremierTour = float(d1);
    f.params().f_UVParamsDeltaDiametreMoyen = float(dm);
    // The geodesic runs from the clew to the tack: G = 4.
    const double a = kPi * dm / 2.0;
    const double b = kPi * D + (15.0 * d1 - 12.0 * dm) * kPi / 6.0;
    const double c = (dm - d1) * 10.0 * kPi / 3.0 - 4.0;
    const double n = (-b + std::sqrt(b * b - 4.0 * a * c)) / (2.0 * a);
    const double L = (kPi * D + (15.0 * d1 + 21.0 * dm) * kPi / 6.0 + kPi * dm * (n - 6.0)) * 1.5;
    ASSERT_TRUE(f.couture->SetPositionForUVOutline());
    EXPECT_THAT(f.point(kPointControleFin), NearVec(v3(4.0 - L, 0, 0), 0.005));
}

TEST(CoutureUV, FixedMarginsShiftTheEndsAlongTheOutline) {
    const double sinChuteGuindant = 3.7 / kLongueurChute;
    const double sinChuteBordure = 8.0 / kLongueurChute;
    {
        SCOPED_TRACE("leech");
        StripFixture f(0);
        f.params().f_UVParamsCoeffMargeFixeLeech = 0.1f;
        f.params().f_UVParamsCoeffMargeFixeExtraTopLeech = 0.05f;
        ASSERT_TRUE(f.couture->SetPositionForUVOutline());
        // The top comes down the luff by both margins over the sine of the corner.
        EXPECT_THAT(f.point(kPointControleDebut),
                    NearVec(v3(0, 8.0 - (f.W() - 0.3) * 8.0 / 3.7 - 0.15 / sinChuteGuindant, 0), 0.005));
        // The foot end moves along the foot by the fixed margin across the strip.
        const t_vect3 proche = f.point(kPointControleFin);
        EXPECT_NEAR(proche[1], 0.0, 0.001);
        EXPECT_NEAR(std::fabs(proche[0] - (4.0 - f.L())), 0.1 / sinChuteBordure, 0.005);
    }
    {
        // The foot strip on F1: the walk ends at the tack and the geodesic's line at the clew; the
        // margin lifts the first up the luff and the second up the leech.
        SCOPED_TRACE("foot");
        StripFixture f(3);
        f.params().f_UVParamsCoeffMargeFixeFoot = 0.1f;
        ASSERT_TRUE(f.couture->SetPositionForUVOutline());
        EXPECT_THAT(f.point(kPointControleDebut), NearVec(v3(0, 0.1, 0), 0.005));
        const double d = 0.1 / sinChuteBordure;
        EXPECT_THAT(f.point(kPointControleFin),
                    NearVec(v3(4.0 - 3.7 * d / kLongueurChute, 8.0 * d / kLongueurChute, 0), 0.005));
    }
}

TEST(CoutureUV, AStripFollowingAnEdgeLandsWhereTheSailPutsItWhateverCurveItHad) {
    // The strip's top, found on the sail's straight luff, lies 0.018 outside the zone's luff, bent
    // in: the rebuild carries it onto the outline along the curve's end tangent. The curve follows
    // a leech bowed out by 0.3 at its middle.
    StripFixture f(0, 0.05f);
    f.couture = SeamProbe::on(*f.zone, t_type_courbe::cubik);
    f.couture->SetUVOutlineCurveType(0);
    f.couture->SetAdaptToSailEdge(4);
    f.voile->f_bords[0] = std::make_unique<t_polygone_3d>();
    for (const t_vect3 P :
         {v3(4, 0, 0), v3(2.15 + 0.3 * 8.0 / kLongueurChute, 4 + 0.3 * 3.7 / kLongueurChute, 0),
          v3(0.3, 8, 0)})
        f.voile->f_bords[0]->ajouter(P);
    // The placement says it shaped the curve anew, for the wave to be laid on it again.
    bool courbeDuBord = false;
    ASSERT_TRUE(f.couture->SetPositionForUVOutline(&courbeDuBord));
    EXPECT_TRUE(courbeDuBord);
    const t_vect2 debut = f.couture->Getcourbe()->get_point_controle(kPointControleDebut);
    const t_vect2 fin = f.couture->Getcourbe()->get_point_controle(kPointControleFin);
    const auto& cubique = dynamic_cast<const t_courbe_cubik&>(*f.couture->Getcourbe());
    const std::array<float, 4> forme = {cubique.GetVa(), cubique.GetPo(), cubique.GetTav(), cubique.GetTar()};
    EXPECT_GT(std::fabs(forme[0]), 0.01f);
    // Placed again from the curve the first placement fitted, as at every reading of the saved
    // sail: the same ends and the same curve, to the bit.
    ASSERT_TRUE(f.couture->SetPositionForUVOutline());
    EXPECT_EQ(f.couture->Getcourbe()->get_point_controle(kPointControleDebut), debut);
    EXPECT_EQ(f.couture->Getcourbe()->get_point_controle(kPointControleFin), fin);
    EXPECT_EQ((std::array<float, 4>{cubique.GetVa(), cubique.GetPo(), cubique.GetTav(), cubique.GetTar()}),
              forme);
}

TEST(CoutureUV, AReversedSeamGetsTheSamePointsOnItsOtherEnds) {
    StripFixture f(0);
    ASSERT_TRUE(f.couture->SetPositionForUVOutline());
    StripFixture g(0);
    g.couture->inverser();
    ASSERT_TRUE(g.couture->SetPositionForUVOutline());
    EXPECT_THAT(g.point(kPointControleDebut), NearVec(f.point(kPointControleFin), 0.001));
    EXPECT_THAT(g.point(kPointControleFin), NearVec(f.point(kPointControleDebut), 0.001));
}

TEST(CoutureUV, FailuresLeaveTheSeamWhereItWas) {
    struct Row {
        const char* cas;
        void (*preparer)(StripFixture&);
    };
    const Row rows[] = {
        {"not a strip", [](StripFixture& f) { f.couture->SetUVOutlineCurveType(1); }},
        {"no main plan", [](StripFixture& f) { f.voile->f_geodesiqueDroite = false; }},
        {"geodesic too short",
         [](StripFixture& f) {
             f.voile->f_geodesiqueDroite = false;
             f.voile->f_geodesique = std::make_unique<t_polygone_3d>();
             f.voile->f_geodesique->ajouter(v3(4, 0, 0));
             f.voile->f_geodesique->ajouter(v3(3.9995, 0, 0));
         }},
        {"no settings", [](StripFixture& f) { f.zone->f_UVParams.reset(); }},
        {"strip wider than the sail",
         [](StripFixture& f) { f.params().f_UVParamsDiametreTubeEnroulement = 2.0f; }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.cas);
        StripFixture f(0);
        r.preparer(f);
        const t_vect3 debut = f.point(kPointControleDebut);
        const t_vect3 fin = f.point(kPointControleFin);
        EXPECT_FALSE(f.couture->SetPositionForUVOutline());
        EXPECT_THAT(f.point(kPointControleDebut), NearVec(debut, 1e-6));
        EXPECT_THAT(f.point(kPointControleFin), NearVec(fin, 1e-6));
    }
}

// A strip's seam block, written at a recent stamp, and the seam read from one on the fixture's zone.
std::vector<uint8_t> bloc(t_couture& p_couture) {
    TMemoryStream s;
    p_couture.ecrire_sur_stream(s, test::stamp_of("03052024"), nullptr, nullptr);
    return s.Bytes();
}

std::unique_ptr<t_couture> lire(StripFixture& p_f, const std::vector<uint8_t>& p_bloc) {
    TMemoryStream s;
    s.WriteBuffer(p_bloc.data(), int64_t(p_bloc.size()));
    s.SetPosition(0);
    int32_t erreur = -1;
    return t_couture::loadCouturefromStream(p_f.zone.get(), s, test::stamp_of("03052024"), false, erreur,
                                            false, 0, true, true, {});
}

// Reading places a strip's ends by their values, on the foot and the leech, and the strip lays them
// anew on the luff and the foot. Written unchanged, the seam keeps the corners its values were
// placed from: written with the corners it lies on beside the values as read, it was placed
// elsewhere at the next reading, and where that put its other end nearer the clew (a patches
// plan's meshing guide on a sail some 190 km long), the strip turned round at every save.
TEST(CoutureUV, AStripReadKeepsTheCornersItsValuesWerePlacedFrom) {
    StripFixture f(0);
    const std::vector<uint8_t> ecrit = bloc(*f.couture);
    int32_t avant[4] = {};
    f.couture->get_indiceCoinAvantEtApres(avant[0], avant[1], avant[2], avant[3]);
    const std::unique_ptr<t_couture> lu = lire(f, ecrit);
    int32_t apres[4] = {};
    lu->get_indiceCoinAvantEtApres(apres[0], apres[1], apres[2], apres[3]);
    ASSERT_NE(apres[0], avant[0]);
    ASSERT_NE(apres[1], avant[1]);

    // Row 25, the corners, stands ten Int32 values before the stored ends (row 28); rows 30 and 32,
    // the ratios, follow the stored ends and the count.
    const std::vector<uint8_t> reecrit = bloc(*lu);
    std::array<uint8_t, 12> debut{};
    std::memcpy(debut.data(), &f.couture->f_pointDeb, debut.size());
    const auto ligne28 = [&debut](const std::vector<uint8_t>& p_bloc) {
        return std::search(p_bloc.begin(), p_bloc.end(), debut.begin(), debut.end()) - p_bloc.begin();
    };
    const auto lignes = [&](const std::vector<uint8_t>& p_bloc, int64_t p_depuis, int64_t p_octets) {
        const int64_t i = ligne28(p_bloc) + p_depuis;
        return std::vector<uint8_t>(p_bloc.begin() + i, p_bloc.begin() + i + p_octets);
    };
    ASSERT_LT(size_t(ligne28(reecrit)), reecrit.size());
    EXPECT_EQ(lignes(reecrit, -40, 8), lignes(ecrit, -40, 8));
    EXPECT_EQ(lignes(reecrit, 28, 8), lignes(ecrit, 28, 8));
    EXPECT_EQ(bloc(*lire(f, reecrit)), reecrit);
}

// A head cut-away that a leech strip lays anew: the strip moves its ends and carries C along in
// chord coordinates. Measured there, its values placed C elsewhere on the cut-away's chord at the
// next reading, and the strip carried it elsewhere again. It keeps the values it was placed by.
TEST(CoutureUV, ACutAwayLaidAnewByAStripKeepsTheValuesItWasPlacedBy) {
    StripFixture f(0);
    ASSERT_TRUE(f.couture->PlacerCutAway(t_TypeCouture::H_CutAwayHead, 0, 1, 0, 0.15f, 0.2f, 0.15f, 0.2f));
    const std::unique_ptr<t_couture> lu = lire(f, bloc(*f.couture));
    EXPECT_EQ(lu->GetCutAwayAD(), 0.2f);
    EXPECT_EQ(lu->GetCutAwayAB(), 0.2f);
    EXPECT_EQ(lu->GetCutAwayBC(), 0.15f);
    EXPECT_EQ(lu->GetCutAwayDC(), 0.15f);
    const std::vector<uint8_t> ecrit = bloc(*lu);
    EXPECT_EQ(bloc(*lire(f, ecrit)), ecrit);
    // A rebuild by the constraints places it the same way.
    lu->reconstruireCoutureSelonContraintes(nullptr);
    EXPECT_EQ(lu->GetCutAwayBC(), 0.15f);
    EXPECT_EQ(bloc(*lu), ecrit);
}

// The same cut-away after the rebuild of its zone on a moved outline, whose ordinary rebuild
// measured it where the strip had laid it before the strip laid it again: it stays where it was on
// the screen, reads back there, and the next save is the same.
TEST(CoutureUV, ACutAwayLaidAnewByAStripAfterItsZonesRebuildReadsBackAsItWas) {
    StripFixture f(0);
    ASSERT_TRUE(f.couture->PlacerCutAway(t_TypeCouture::H_CutAwayHead, 0, 1, 0, 0.15f, 0.2f, 0.15f, 0.2f));
    const std::unique_ptr<t_couture> lu = lire(f, bloc(*f.couture));
    const t_vect2 C = lu->Getcourbe()->get_point_controle(1);
    const auto ecart = [&C](const t_couture& p_c) {
        return std::sqrt(vect2_distance_sq(p_c.Getcourbe()->get_point_controle(1), C));
    };
    lu->reconstruireCoutureEtPlacerUV(nullptr);
    EXPECT_LT(ecart(*lu), 1e-4);
    EXPECT_EQ(lu->GetCutAwayAD(), 0.2f);
    EXPECT_EQ(lu->GetCutAwayBC(), 0.15f);
    const std::vector<uint8_t> ecrit = bloc(*lu);
    const std::unique_ptr<t_couture> relu = lire(f, ecrit);
    EXPECT_LT(ecart(*relu), 1e-4);
    EXPECT_EQ(bloc(*relu), ecrit);
}

} // namespace
} // namespace tv
