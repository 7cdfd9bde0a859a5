#include "seams/couture.h"
#include "seams/couture_points_controle.h"

#include "seam_fixtures.h"

#include "foundation/vect_math.h"
#include "platform/stream.h"
#include "support/float_matchers.h"
#include "support/stamps.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::NearVec;
using test::SeamProbe;
using test::TestZone;

// The point p_d from p_A towards p_B.
t_vect3 vers(t_vect3 p_A, t_vect3 p_B, float p_d) {
    t_vect3 u = vect3_sub(p_A, p_B);
    vect3_normalize(u);
    return vect3_add_scaled(p_A, u, p_d);
}

const t_vect3 kAmure{0, 0, 0};
const t_vect3 kEcoute{4, 0, 0};
const t_vect3 kCorne{0.3f, 8, 0};
const t_vect3 kDrisse{0, 8, 0};

TEST(CoutureCutAway, EachCornerTakesItsEdgesAndCMeetsBCAndDC) {
    struct Row {
        t_TypeCouture type;
        int8_t definition;
        int8_t cote;
        float AD;
        float AB;
        float BC;
        float DC;
        t_vect3 D;
        t_vect3 B;
    };
    const Row rows[] = {
        // At the clew: D on the foot before it, B up the leech.
        {t_TypeCouture::H_CutAwayClew,
         0,
         1,
         0.5f,
         0.5f,
         0.4f,
         0.4f,
         {3.5f, 0, 0},
         vers(kEcoute, kCorne, 0.5f)},
        {t_TypeCouture::H_CutAwayClew,
         0,
         0,
         0.5f,
         0.7f,
         0.5f,
         0.3f,
         {3.5f, 0, 0},
         vers(kEcoute, kCorne, 0.7f)},
        // At the tack: D along the foot, B up the luff.
        {t_TypeCouture::H_CutAwayTack, 0, 1, 0.5f, 0.5f, 0.4f, 0.4f, {0.5f, 0, 0}, {0, 0.5f, 0}},
        // At the head: D along the head, B down the luff.
        {t_TypeCouture::H_CutAwayHead, 0, 1, 0.2f, 0.2f, 0.15f, 0.15f, {0.2f, 8, 0}, {0, 7.8f, 0}},
        // Distances to the edge lines.
        {t_TypeCouture::H_CutAwayClew,
         1,
         1,
         0.5f,
         0.5f,
         0.1f,
         0.1f,
         {3.5f, 0, 0},
         vers(kEcoute, kCorne, 0.5f)},
        {t_TypeCouture::H_CutAwayTack, 1, 1, 0.6f, 0.5f, 0.1f, 0.15f, {0.6f, 0, 0}, {0, 0.5f, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(int(r.type)) + " " + std::to_string(r.definition) + " " +
                     std::to_string(r.cote));
        auto sail = test::f1_sail();
        TestZone zone(*sail);
        auto seam = SeamProbe::on(zone);
        seam->PlacerCutAway(r.type, r.definition, r.cote, 0, r.DC, r.AD, r.BC, r.AB);
        EXPECT_EQ(seam->GetTypeCouture(), r.type);
        EXPECT_THAT(seam->f_pointDeb, NearVec(r.D, 1e-4));
        EXPECT_THAT(seam->f_pointFin, NearVec(r.B, 1e-4));
        EXPECT_EQ(seam->GetCutAwayAD(), r.AD);
        EXPECT_EQ(seam->GetCutAwayDC(), r.DC);
        EXPECT_EQ(seam->GetCutAwayModeDefinition(), r.definition);
        float BC = 0.0f;
        float DC = 0.0f;
        int8_t cote = -1;
        seam->GetPositionPtCutAway(BC, DC, cote);
        EXPECT_NEAR(BC, r.BC, 1e-5);
        EXPECT_NEAR(DC, r.DC, 1e-5);
        EXPECT_EQ(cote, r.cote);
        // As far from both ends: on the chord's perpendicular bisector.
        if (r.definition == 0 && r.BC == r.DC) {
            EXPECT_NEAR(seam->Getcourbe()->get_point_controle_adim(1)[0], 0.5f, 1e-4);
        }
    }
}

TEST(CoutureCutAway, NothingWithoutZoneSailOrInnerPoint) {
    auto sail = test::f1_sail();
    TestZone zone(*sail);
    TestZone sansVoile;
    for (TestZone* z : {&zone, &sansVoile}) {
        auto seam = SeamProbe::on(*z);
        const t_vect3 debut = seam->f_pointDeb;
        if (z == &zone)
            seam->SetParent(nullptr);
        seam->PlacerCutAway(t_TypeCouture::H_CutAwayClew, 0, 1, 0, 0.4f, 0.5f, 0.4f, 0.5f);
        EXPECT_EQ(seam->f_pointDeb, debut);
        EXPECT_EQ(seam->GetCutAwayAD(), 0.0f);
        EXPECT_EQ(seam->GetTypeCouture(), t_TypeCouture::H_Null);
        float BC = 1.0f;
        float DC = 1.0f;
        int8_t cote = 1;
        seam->GetPositionPtCutAway(BC, DC, cote);
        if (z == &zone) {
            EXPECT_EQ(BC, 0.0f);
            EXPECT_EQ(cote, 0);
        }
    }
    // A Bezier curve of its two ends has no inner point.
    auto bezier = SeamProbe::on(zone, t_type_courbe::bezier);
    bezier->SetTypeCouture(t_TypeCouture::H_CutAwayClew);
    float BC = 1.0f;
    float DC = 1.0f;
    int8_t cote = 1;
    bezier->GetPositionPtCutAway(BC, DC, cote);
    EXPECT_EQ(BC, 0.0f);
    EXPECT_EQ(DC, 0.0f);
    EXPECT_EQ(cote, 0);
}

TEST(CoutureCutAway, BlocksPlaceTheCutAwayOrMeasureIt) {
    auto sail = test::f1_sail();
    TestZone zone(*sail);
    auto seam = SeamProbe::on(zone);
    seam->PlacerCutAway(t_TypeCouture::H_CutAwayClew, 0, 1, 0, 0.4f, 0.5f, 0.4f, 0.5f);
    // Blocks from before the four values were stored measure them from where the seam lies; all
    // place the seam by them.
    for (const char* stamp : {"15032012", "16032012"}) {
        SCOPED_TRACE(stamp);
        const t_chaine8 v = test::stamp_of(stamp);
        TMemoryStream s;
        seam->ecrire_sur_stream(s, v, nullptr, nullptr);
        s.SetPosition(0);
        int32_t erreur = -1;
        auto lu = t_couture::loadCouturefromStream(&zone, s, v, false, erreur, false, 0, true, false, "");
        EXPECT_EQ(s.GetPosition(), s.GetSize());
        EXPECT_NEAR(lu->GetCutAwayAD(), 0.5f, 1e-4);
        EXPECT_NEAR(lu->GetCutAwayAB(), 0.5f, 1e-4);
        EXPECT_NEAR(lu->GetCutAwayBC(), 0.4f, 1e-4);
        EXPECT_NEAR(lu->GetCutAwayDC(), 0.4f, 1e-4);
        EXPECT_EQ(lu->GetCutAwayParamPositionnementPtIntermediaire(), 1);
        EXPECT_THAT(lu->GetPDebut(), NearVec(t_vect3{3.5f, 0, 0}, 1e-4));
    }
}

// A cut-away drawn with its ends in other modes than the cut-away's distance modes, stored in a
// block older than the cut-away's values: those are taken from where the ends lie. The seam stays
// where it was drawn, and what is written then reads back the same: a later reading places the
// seam by those values.
TEST(CoutureCutAway, AnOldBlockTakesItsDistancesFromWhereItsEndsLie) {
    struct Row {
        const char* cas;
        t_TypeCouture type;
        uint8_t modeP1;
        uint8_t modeP2;
        float AD;
        float AB;
        float BC; // and DC
    };
    const Row rows[] = {
        {"clew, by ratios", t_TypeCouture::H_CutAwayClew, 0, 0, 0.5f, 0.7f, 0.5f},
        {"tack, by ratios", t_TypeCouture::H_CutAwayTack, 0, 0, 0.6f, 0.5f, 0.5f},
        {"head, by ratios", t_TypeCouture::H_CutAwayHead, 0, 0, 0.2f, 0.3f, 0.25f},
        {"clew, by distances from the other corners", t_TypeCouture::H_CutAwayClew, 1, 2, 0.5f, 0.7f, 0.5f},
    };
    const t_chaine8 vieux = test::stamp_of("15032012");
    const t_chaine8 v = test::stamp_of("03052024");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.cas);
        auto sail = test::f1_sail();
        TestZone zone(*sail);
        auto seam = SeamProbe::on(zone);
        seam->PlacerCutAway(r.type, 0, 1, 0, r.BC, r.AD, r.BC, r.AB);
        t_dispoContraintes d = seam->GetDispoContraintes();
        d.modeP1 = r.modeP1;
        d.modeP2 = r.modeP2;
        seam->SetDispoContraintesSansMAJPosition(d);
        seam->MAJDispoContraintesSelonPositionCourante();
        const t_vect3 D = seam->f_pointDeb;
        const t_vect3 B = seam->f_pointFin;

        TMemoryStream ancien;
        seam->ecrire_sur_stream(ancien, vieux, nullptr, nullptr);
        ancien.SetPosition(0);
        int32_t erreur = -1;
        auto lu =
            t_couture::loadCouturefromStream(&zone, ancien, vieux, false, erreur, false, 0, true, false, "");
        EXPECT_NEAR(lu->GetCutAwayAD(), r.AD, 1e-5);
        EXPECT_NEAR(lu->GetCutAwayAB(), r.AB, 1e-5);
        EXPECT_NEAR(lu->GetCutAwayBC(), r.BC, 1e-5);
        EXPECT_NEAR(lu->GetCutAwayDC(), r.BC, 1e-5);
        EXPECT_THAT(lu->GetPDebut(), NearVec(D, 1e-6));
        EXPECT_THAT(lu->GetPFin(), NearVec(B, 1e-6));

        TMemoryStream ecrit;
        lu->ecrire_sur_stream(ecrit, v, nullptr, nullptr);
        ecrit.SetPosition(0);
        auto relu =
            t_couture::loadCouturefromStream(&zone, ecrit, v, false, erreur, false, 0, true, false, "");
        EXPECT_THAT(relu->GetPDebut(), NearVec(D, 1e-6));
        EXPECT_THAT(relu->GetPFin(), NearVec(B, 1e-6));
        TMemoryStream reecrit;
        relu->ecrire_sur_stream(reecrit, v, nullptr, nullptr);
        EXPECT_EQ(reecrit.Bytes(), ecrit.Bytes());
    }
}

// A C on an end lies on the chord's line, where its distances build no triangle: placed by what it
// measures, the cut-away keeps it there. Rounding once left a hair of height, from which the
// adjustment could not meet the distance of 0 and took C far off the chord.
TEST(CoutureCutAway, ACOnAnEndStaysThereWhenPlacedByItsMeasure) {
    struct Row {
        const char* cas;
        t_TypeCouture type;
        float AD;
        float AB;
        float x; // where C lies along the chord: 0 on D, 1 on B
    };
    const Row rows[] = {
        {"head, C on D", t_TypeCouture::H_CutAwayHead, 0.0f, 2.97461987f, 0.0f},
        {"head, C on B", t_TypeCouture::H_CutAwayHead, 0.0f, 2.97461987f, 1.0f},
        {"tack, C on D", t_TypeCouture::H_CutAwayTack, 0.5f, 0.5f, 0.0f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.cas);
        auto sail = test::f1_sail();
        TestZone zone(*sail);
        auto seam = SeamProbe::on(zone);
        seam->PlacerCutAway(r.type, 0, 1, 0, 0.1f, r.AD, 0.1f, r.AB);
        seam->Getcourbe()->set_point_controle_adim(1, {r.x, 0.0f});
        seam->invaliderCouture();
        float BC = 0.0f;
        float DC = 0.0f;
        int8_t cote = 0;
        seam->GetPositionPtCutAway(BC, DC, cote);
        seam->PlacerCutAway(r.type, 0, cote, 0, DC, r.AD, BC, r.AB);
        EXPECT_EQ(seam->Getcourbe()->get_point_controle_adim(1), (t_vect2{r.x, 0.0f}));
    }
}

// A block read, written, read and written again: both writes, and the seam of the first reading.
struct DeuxLectures {
    std::unique_ptr<t_couture> lu;
    std::vector<uint8_t> premiere;
    std::vector<uint8_t> seconde;
};

DeuxLectures lireDeuxFois(TestZone& p_zone, const std::vector<uint8_t>& p_bloc, const t_chaine8& p_version) {
    DeuxLectures r;
    std::vector<uint8_t> bloc = p_bloc;
    for (int lecture = 0; lecture < 2; ++lecture) {
        TMemoryStream s;
        s.WriteBuffer(bloc.data(), static_cast<int64_t>(bloc.size()));
        s.SetPosition(0);
        int32_t erreur = -1;
        auto lu =
            t_couture::loadCouturefromStream(&p_zone, s, p_version, false, erreur, false, 0, true, false, "");
        TMemoryStream ecrit;
        lu->ecrire_sur_stream(ecrit, p_version, nullptr, nullptr);
        bloc = ecrit.Bytes();
        (lecture == 0 ? r.premiere : r.seconde) = bloc;
        if (lecture == 0)
            r.lu = std::move(lu);
    }
    return r;
}

// A C that meets its distances stays to the bit: set again from them it came back a few units in
// the last place off, and an old block, measured and placed at each reading, wrote another curve
// at every save.
TEST(CoutureCutAway, ACMeetingItsDistancesStaysToTheBit) {
    struct Row {
        const char* cas;
        t_type_courbe courbe;
        int32_t C; // its control point
        int8_t definition;
        float BC; // and DC
    };
    const Row rows[] = {
        {"parabolic, distances to the ends", t_type_courbe::parabolik, kPointControleMilieu, 0, 0.5f},
        {"parabolic, distances to the edge lines", t_type_courbe::parabolik, kPointControleMilieu, 1, 0.3f},
        {"Bezier, distances to the ends", t_type_courbe::bezier, kPointControlePole1, 0, 0.5f},
    };
    const t_chaine8 vieux = test::stamp_of("15032012");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.cas);
        auto sail = test::f1_sail();
        TestZone zone(*sail);
        auto seam = SeamProbe::on(zone, r.courbe);
        seam->PlacerCutAway(t_TypeCouture::H_CutAwayClew, r.definition, 1, 0, r.BC, 0.5f, r.BC, 0.7f);
        t_vect2 C = seam->Getcourbe()->get_point_controle_adim(r.C);
        C[1] += 1e-6f;
        seam->Getcourbe()->set_point_controle_adim(r.C, C);
        seam->invaliderCouture();
        float BC = 0.0f;
        float DC = 0.0f;
        int8_t cote = 0;
        seam->GetPositionPtCutAway(BC, DC, cote);
        seam->PlacerCutAway(t_TypeCouture::H_CutAwayClew, r.definition, cote, 0, DC, 0.5f, BC, 0.7f);
        EXPECT_EQ(seam->Getcourbe()->get_point_controle_adim(r.C), C);

        TMemoryStream ancien;
        seam->ecrire_sur_stream(ancien, vieux, nullptr, nullptr);
        const DeuxLectures l = lireDeuxFois(zone, ancien.Bytes(), vieux);
        EXPECT_EQ(l.premiere, ancien.Bytes());
        EXPECT_EQ(l.seconde, l.premiere);
    }
}

// At this stamp, older than the cut-away's values, the block opens with 19 bytes of batten
// settings, the two modes and the two angle flags; the corners before the ends follow, one Int32
// each, then the two reference directions and the ends' distances, one Single each.
const int64_t kCoinP1Ancien = 23;
const int64_t kDistanceP1Ancien = 39;

// Whether the block holds a T at the position; a test that looks beyond it fails.
template <typename T> bool tientA(const std::vector<uint8_t>& p_octets, int64_t p_position) {
    const bool tient = p_position >= 0 && static_cast<uint64_t>(p_position) + sizeof(T) <= p_octets.size();
    if (!tient)
        ADD_FAILURE() << "no value of " << sizeof(T) << " bytes at " << p_position << " in the block";
    return tient;
}

template <typename T> T lireA(const std::vector<uint8_t>& p_octets, int64_t p_position) {
    T valeur{};
    if (tientA<T>(p_octets, p_position))
        std::memcpy(&valeur, p_octets.data() + p_position, sizeof(T));
    return valeur;
}

template <typename T> void ecrireA(std::vector<uint8_t>& pv_octets, int64_t p_position, T p_valeur) {
    if (tientA<T>(pv_octets, p_position))
        std::memcpy(pv_octets.data() + p_position, &p_valeur, sizeof(T));
}

// An old block whose end, in the cut-away's distance mode, names the corner of another side: read,
// the end first lies there, and the cut-away lays it on its own edge. Written with that corner
// still, the next reading laid the end on the other side before the cut-away moved it back,
// measured C from there and moved it. The end is written from where it lies.
TEST(CoutureCutAway, AnEndNamingAnotherSideIsWrittenWhereTheCutAwayLaysIt) {
    struct Row {
        const char* cas;
        t_TypeCouture type;
        float AD;
        float AB;
        float BC;      // and DC
        int extremite; // the end whose corner the block names wrongly
        int32_t coin;  // as the cut-away writes it
        int32_t autre; // the corner of another side
    };
    const Row rows[] = {
        {"clew, B on the luff", t_TypeCouture::H_CutAwayClew, 0.5f, 0.7f, 0.5f, 1, 1, 3},
        {"head, D on the leech", t_TypeCouture::H_CutAwayHead, 0.2f, 0.3f, 0.25f, 0, 2, 1},
    };
    const t_chaine8 vieux = test::stamp_of("15032012");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.cas);
        auto sail = test::f1_sail();
        TestZone zone(*sail);
        auto seam = SeamProbe::on(zone);
        seam->PlacerCutAway(r.type, 0, 1, 0, r.BC, r.AD, r.BC, r.AB);
        const t_vect3 D = seam->GetPDebut();
        const t_vect3 B = seam->GetPFin();
        TMemoryStream bloc;
        seam->ecrire_sur_stream(bloc, vieux, nullptr, nullptr);
        std::vector<uint8_t> octets = bloc.Bytes();
        const int64_t position = kCoinP1Ancien + 4 * r.extremite;
        ASSERT_EQ(lireA<int32_t>(octets, position), r.coin);
        ecrireA(octets, position, r.autre);

        const DeuxLectures l = lireDeuxFois(zone, octets, vieux);
        EXPECT_THAT(l.lu->GetPDebut(), NearVec(D, 1e-5));
        EXPECT_THAT(l.lu->GetPFin(), NearVec(B, 1e-5));
        EXPECT_EQ(lireA<int32_t>(l.premiere, position), r.coin);
        EXPECT_EQ(l.seconde, l.premiere);
    }
}

// A clew cut-away of no distances lays both ends on the clew, and B, moved apart from D, goes to
// the foot's point before it. An old block takes AB from B's distance: written as measured on the
// foot (3 m from the tack), it was read as 3 m along the leech. B is written with the leech's
// corner and AB, which lay it on D and apart onto the foot again.
TEST(CoutureCutAway, AnEndMovedApartOntoAnotherSideIsWrittenByItsDistance) {
    const t_chaine8 vieux = test::stamp_of("15032012");
    auto sail = test::f1_sail();
    TestZone zone(*sail);
    auto seam = SeamProbe::on(zone);
    seam->PlacerCutAway(t_TypeCouture::H_CutAwayClew, 0, 1, 0, 0.0f, 0.0f, 0.0f, 0.0f);
    ASSERT_THAT(seam->GetPDebut(), NearVec(kEcoute, 1e-6));
    ASSERT_THAT(seam->GetPFin(), NearVec(t_vect3{3, 0, 0}, 1e-6));
    TMemoryStream bloc;
    seam->ecrire_sur_stream(bloc, vieux, nullptr, nullptr);
    EXPECT_EQ(lireA<int32_t>(bloc.Bytes(), kCoinP1Ancien + 4), 1);
    EXPECT_EQ(lireA<float>(bloc.Bytes(), kDistanceP1Ancien + 4), 0.0f);

    const DeuxLectures l = lireDeuxFois(zone, bloc.Bytes(), vieux);
    EXPECT_THAT(l.lu->GetPDebut(), NearVec(kEcoute, 1e-6));
    EXPECT_THAT(l.lu->GetPFin(), NearVec(t_vect3{3, 0, 0}, 1e-6));
    EXPECT_EQ(l.premiere, bloc.Bytes());
    EXPECT_EQ(l.seconde, l.premiere);
}

// An old head cut-away of no distances, as a writer that kept its ends as read wrote it: D on the
// head's corner and B on the aft head point's side at 0, C some 4 m off a chord of 0.3 m. Reading
// laid B 1e-6 along that side, measured C there, and the cut-away laid B on D, moved it apart onto
// the aft head point and placed C for that chord: C came back a few 1e-5 off (Va -13.2999544 for
// -13.3), and so at every save, B being written as read. B is written with the corner of the side
// the cut-away lays it on, from which reading lays it where the cut-away does.
TEST(CoutureCutAway, AnEndMovedApartOntoACornerLeavesCWhereItLies) {
    // Laid by hand at a stamp older than 03032004: the batten length, the modes (D from the end of
    // its side, B from the start of its own), the corners and the distances, the two curves' kinds
    // and values, the seam's kind and its marks.
    std::vector<uint8_t> bloc(104, 0);
    ecrireA(bloc, 0, 0.5f);
    bloc[4] = 2;
    bloc[5] = 1;
    ecrireA<int32_t>(bloc, 8, 3);
    ecrireA<int32_t>(bloc, 12, 2);
    ecrireA(bloc, 44, -13.3f);
    ecrireA(bloc, 48, 0.3f);
    ecrireA(bloc, 56, 0.5f);
    ecrireA<int32_t>(bloc, 60, int32_t(t_TypeCouture::H_CutAwayHead));
    auto sail = test::f1_sail();
    TestZone zone(*sail);
    const DeuxLectures l = lireDeuxFois(zone, bloc, test::stamp_of("01012004"));
    EXPECT_THAT(l.lu->GetPDebut(), NearVec(kDrisse, 1e-6));
    EXPECT_THAT(l.lu->GetPFin(), NearVec(kCorne, 1e-6));
    EXPECT_EQ(lireA<int32_t>(l.premiere, 12), 3);
    EXPECT_EQ(lireA<float>(l.premiere, 28), 0.0f);
    EXPECT_EQ(l.seconde, l.premiere);
}

// A cut-away in a zone no sail lies under lays nothing: its ends stay where their values placed
// them and are written as read, as any seam's. Read with both ends on the tack of a square, end 2
// was moved apart onto the clew and written measured there, as the ends a cut-away lays on another
// side than their corners name are: read back, its ratio of 0 stood 1e-6 up the next side (where,
// in a zone record, an angle constraint took end 1 across the tack).
TEST(CoutureCutAway, OneThatLaysNothingWritesItsEndsAsRead) {
    const t_chaine8 vieux = test::stamp_of("15032012");
    TestZone zone;
    zone.f_contour_zone = test::contour_through({kAmure, kEcoute, {4, 4, 0}, {0, 4, 0}}, {1, 1, 1, 1});
    t_contour_zone& c = *zone.Getcontour();
    SeamProbe seam(&zone, test::ends(test::on_projected(c, 0, 0.25f), 0, test::on_projected(c, 2, 0.5f), 2),
                   0.0f, t_type_courbe::parabolik, kDispoContraintesDefaut, false, false, false, 0);
    seam.SetTypeCouture(t_TypeCouture::H_CutAwayHead);
    TMemoryStream bloc;
    seam.ecrire_sur_stream(bloc, vieux, nullptr, nullptr);
    std::vector<uint8_t> octets = bloc.Bytes();
    // Both ends in mode 0, on the foot's corner at a ratio of 0.
    ASSERT_EQ(lireA<uint16_t>(octets, kCoinP1Ancien - 4), 0);
    ASSERT_EQ(lireA<int32_t>(octets, kCoinP1Ancien), 0);
    ecrireA<int32_t>(octets, kCoinP1Ancien + 4, 0);
    ecrireA(octets, kDistanceP1Ancien, 0.0f);
    ecrireA(octets, kDistanceP1Ancien + 4, 0.0f);

    const DeuxLectures l = lireDeuxFois(zone, octets, vieux);
    EXPECT_THAT(l.lu->GetPFin(), NearVec(kEcoute, 1e-6));
    EXPECT_EQ(lireA<int32_t>(l.premiere, kCoinP1Ancien + 4), 0);
    EXPECT_EQ(lireA<float>(l.premiere, kDistanceP1Ancien + 4), 0.0f);
    EXPECT_EQ(l.seconde, l.premiere);
}

// An old block's end whose distance runs past its side: reading brings it onto the side's end
// corner, and so does the cut-away, whose AD comes from that distance. Laid past the corner on the
// next side, the end was written from that side's corner, and the next reading took what it
// measured there for AD.
TEST(CoutureCutAway, AnOldBlocksDistancePastItsSideStopsAtTheCorner) {
    struct Row {
        const char* cas;
        t_TypeCouture type;
        float distance; // of D, along a foot of 4 m
    };
    const Row rows[] = {
        {"tack, D past the clew", t_TypeCouture::H_CutAwayTack, 6.0f},
        {"clew, D past the tack", t_TypeCouture::H_CutAwayClew, 6.5f},
    };
    const t_chaine8 vieux = test::stamp_of("15032012");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.cas);
        auto sail = test::f1_sail();
        TestZone zone(*sail);
        auto seam = SeamProbe::on(zone);
        seam->PlacerCutAway(r.type, 0, 1, 0, 0.4f, 0.5f, 0.4f, 0.5f);
        const t_vect3 B = seam->GetPFin();
        TMemoryStream bloc;
        seam->ecrire_sur_stream(bloc, vieux, nullptr, nullptr);
        std::vector<uint8_t> octets = bloc.Bytes();
        ASSERT_EQ(lireA<float>(octets, kDistanceP1Ancien), 0.5f);
        ecrireA(octets, kDistanceP1Ancien, r.distance);

        const DeuxLectures l = lireDeuxFois(zone, octets, vieux);
        const t_vect3 coin = r.type == t_TypeCouture::H_CutAwayTack ? kEcoute : kAmure;
        EXPECT_THAT(l.lu->GetPDebut(), NearVec(coin, 1e-5));
        EXPECT_THAT(l.lu->GetPFin(), NearVec(B, 1e-5));
        EXPECT_NEAR(l.lu->GetCutAwayAD(), 4.0f, 1e-5);
        EXPECT_EQ(l.seconde, l.premiere);
    }
}

TEST(CoutureCutAway, RebuildsPlaceItOnTheNewZoneOrMeasureIt) {
    auto sail = std::make_unique<test::SeamSail>(std::make_unique<test::PlaneMould>(0.0f, -1, -1, 10, 16),
                                                 test::f1_triangle());
    TestZone zone(*sail);
    auto seam = SeamProbe::on(zone);
    seam->PlacerCutAway(t_TypeCouture::H_CutAwayClew, 0, 1, 0, 0.4f, 0.5f, 0.4f, 0.5f);
    SeamProbe parCourbe(*seam);
    // By its values on a zone half as large again: 0.5 from its clew (6, 0).
    zone.f_contour_courant = test::contour_through({{0, 0, 0}, {6, 0, 0}, {0.45f, 12, 0}, {0, 12, 0}},
                                                   {4, 2, 1, 2}, sail->Getskeleton());
    seam->reconstruireCoutureSelonContraintes(zone.Getcontour());
    EXPECT_THAT(seam->f_pointDeb, NearVec(t_vect3{5.5f, 0, 0}, 1e-4));
    float BC = 0.0f;
    float DC = 0.0f;
    int8_t cote = 0;
    seam->GetPositionPtCutAway(BC, DC, cote);
    EXPECT_NEAR(BC, 0.4f, 1e-5);
    EXPECT_NEAR(DC, 0.4f, 1e-5);
    // From the curve: the values follow where it now lies.
    ASSERT_TRUE(parCourbe.reconstruireCouture(zone.Getcontour()));
    EXPECT_EQ(parCourbe.GetCutAwayAD(), parCourbe.GetDispoContraintes().longDevToP1);
    EXPECT_EQ(parCourbe.GetCutAwayAB(), parCourbe.GetDispoContraintes().longDevToP2);
    parCourbe.GetPositionPtCutAway(BC, DC, cote);
    EXPECT_EQ(parCourbe.GetCutAwayBC(), BC);
    EXPECT_EQ(parCourbe.GetCutAwayDC(), DC);
    EXPECT_NE(parCourbe.GetCutAwayAD(), 0.5f);
}

} // namespace
} // namespace tv
