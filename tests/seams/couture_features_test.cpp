/*
 * Checks what is derived around a seam: points placed on a batten, reef eyelets, telltales moved
 * onto their attachment, rays traced over the surface, and the two lines offset either side of a
 * given line. Small builders turn literal coordinates into polylines and matching normals, while a
 * shared fixture joins a sail, a zone and a seam running straight across it. The tests set inputs,
 * make a call that fills an output argument, then compare it with positions worked out by hand on
 * flat geometry. Where properties could leak from one case into the next, each case builds its own
 * fixture.
 */
#include "seams/couture.h"

#include "seam_fixtures.h"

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
using test::v3;

t_polygone_3d polyligne(const std::vector<t_vect3>& p_points) {
    t_polygone_3d p;
    for (const t_vect3& q : p_points)
        p.ajouter(q);
    return p;
}

// One normal (0, 0, 1) per point of p_poly.
t_polygone_3d normales(const t_polygone_3d& p_poly) {
    // The lines given to this helper lie in the plane z = 0, so one constant normal fits every
    // point. The count must match the polyline's, as the two are passed side by side.
    t_polygone_3d n;
    for (int32_t i = 0; i < p_poly.GetCount(); ++i)
        n.ajouter({0, 0, 1});
    return n;
}

// The reference chooses the end from which the position is measured. With a batten from x = 0 to x
// = 2 and a position of 0.2, reference 1 gives 2 - 0.2 = 1.8 and reference 0 gives 0.2. Reference
// -1 also measures from the start, but ignores the offset and reports the point as lying on the
// batten.
TEST(CoutureFeatures, BattenInternalPointsSitAlongTheBattenThenTakeTheirOffset) {
    const t_polygone_3d latte = polyligne({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    struct Row {
        int32_t reference;
        t_vect3 attendu;
        bool surLatte;
    };
    // Across the batten is +y (normal x tangent), along the normal +z.
    const Row rows[] = {
        {1, {1.8f, 0.05f, 0.02f}, false},
        {0, {0.2f, 0.05f, 0.02f}, false},
        {-1, {0.2f, 0, 0}, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.reference);
        t_BattenInternalPoint p;
        p.f_positionRef = r.reference;
        p.f_position = 0.2f;
        p.f_offset = {0.05f, 0.02f};
        t_vect3 position{};
        // Starts as the opposite of the expected value, so a call that leaves the flag unwritten
        // fails.
        bool surLatte = !r.surLatte;
        BattenInternalPointPosition(latte, normales(latte), p, position, surLatte);
        EXPECT_THAT(position, NearVec(r.attendu, 1e-5));
        EXPECT_EQ(surLatte, r.surLatte);
    }
}

// F1 with a straight reef line across it at y = 2, from the luff to the leech (x = 3.075).
constexpr float kFinRis = 3.075f;

// Member order matters: the zone is built from the sail and the seam receives the zone's address.
// Destruction runs in reverse, so the seam goes first and the sail last.
struct ReefFixture {
    std::unique_ptr<test::SeamSail> voile = test::f1_sail();
    TestZone zone{*voile};
    std::unique_ptr<SeamProbe> couture;

    ReefFixture() {
        t_contour_zone& c = *zone.Getcontour();
        // Side 8 at its middle is (0, 2) on the luff and side 4 at its middle is on the leech, so
        // the seam runs towards +x. The tests rely on that direction when they measure from the
        // start or the finish.
        couture = std::make_unique<SeamProbe>(
            &zone, test::ends(test::on_projected(c, 8, 0.5f), 8, test::on_projected(c, 4, 0.5f), 4), 0.01f,
            t_type_courbe::parabolik, kDispoContraintesDefaut, false, false, false, 60);
        // Different values for the two ends, so a test can tell which offset was applied to which
        // end.
        couture->SetOffsetOeilletExtremitesRisLat(0.1f);
        couture->SetOffsetOeilletExtremitesRis2Lat(0.2f);
    }
    // The list is created on the first call only. A fixture that never calls this keeps the seam's
    // own list state, so eyelets come from the count and offsets instead. Eyelets are appended in
    // call order, which is the order the results are checked in.
    void eyelet(float p_position, bool p_relative, bool p_depuisDebut, float p_offset) {
        if (!couture->f_listeReefEyeletProp)
            couture->f_listeReefEyeletProp = std::make_unique<t_listeReefEyeletProp>();
        auto e = std::make_unique<t_reefEyeletProp>();
        e->f_position = p_position;
        e->f_positionValueIsRelative = p_relative;
        e->f_positionRefIsStart = p_depuisDebut;
        e->f_offset = p_offset;
        couture->f_listeReefEyeletProp->ajouter(std::move(e));
    }
};

// Without an eyelet list, the end eyelets are set in by their own offsets: x = 0.1 at the start
// and 3.075 - 0.2 = 2.875 at the finish. The inner ones divide the full line, not the span between
// the end eyelets, giving x = 1.025 and 2.05.
TEST(CoutureFeatures, ReefEyeletsComeFirstLastThenInner) {
    ReefFixture f;
    f.couture->SetNbOeilletsRis(4);
    f.couture->SetOffsetOeilletRisVert(0.1f);
    t_liste_vect3 oeillets;
    f.couture->FillReefEyeletsList(oeillets);
    ASSERT_EQ(oeillets.GetCount(), 4);
    EXPECT_THAT(oeillets.Items(0), NearVec(v3(0.1, 2, 0), 1e-4));
    EXPECT_THAT(oeillets.Items(1), NearVec(v3(kFinRis - 0.2, 2, 0), 1e-4));
    // The inner ones at a third and two thirds, moved across the line by their offset.
    for (int32_t k = 2; k < 4; ++k) {
        EXPECT_NEAR(oeillets.Items(k)[0], kFinRis * float(k - 1) / 3.0f, 1e-4);
        // The absolute value accepts either side of the line, since only the size of the offset is
        // fixed here.
        EXPECT_NEAR(std::fabs(oeillets.Items(k)[1] - 2.0f), 0.1f, 1e-5);
    }
    // Both inner eyelets lie on the same side of the line.
    EXPECT_NEAR(oeillets.Items(2)[1], oeillets.Items(3)[1], 1e-5);
}

// Four eyelets are requested but three are listed, so the last slot is padding. The first lands at
// 3.075 / 2 = 1.5375 and the second at 3.075 - 1 = 2.075. The end offsets set by the fixture do
// not shift these positions.
TEST(CoutureFeatures, AnEyeletListGivesItsEyeletsThenPadsWithTheFirstPoint) {
    ReefFixture f;
    f.couture->SetNbOeilletsRis(4);
    f.eyelet(0.5f, true, true, 0.0f);   // halfway from the start
    f.eyelet(1.0f, false, false, 0.0f); // 1 m from the finish
    f.eyelet(0.5f, true, true, 20.0f);  // pushed off the sail: on the first point
    t_liste_vect3 oeillets;
    f.couture->FillReefEyeletsList(oeillets);
    ASSERT_EQ(oeillets.GetCount(), 4);
    EXPECT_THAT(oeillets.Items(0), NearVec(v3(kFinRis / 2, 2, 0), 1e-4));
    EXPECT_THAT(oeillets.Items(1), NearVec(v3(kFinRis - 1, 2, 0), 1e-4));
    EXPECT_THAT(oeillets.Items(2), NearVec(v3(0, 2, 0), 1e-5));
    EXPECT_THAT(oeillets.Items(3), NearVec(v3(0, 2, 0), 1e-5));
}

// The type selects the kind of reference point, 3 for a slide and 2 for a reef, and the element
// number matches the first number in the point's name.
TEST(CoutureFeatures, TelltalesMoveOntoTheirElement) {
    {
        SCOPED_TRACE("slide");
        ReefFixture f;
        f.voile->AddPointRef("#RefPt#Slide_0_0", {0.2f, 5, 0});
        f.couture->SetattachmentIdTypeElemRef(3);
        f.couture->SetattachmentIdElemRef(0);
        // Two telltales are given, but just the first moves to the slide; the second must stay
        // where it was.
        t_polygone_3d penons = polyligne({{1, 1, 0}, {2, 1, 0}});
        f.couture->PlacerPenonsSurAttache(penons);
        ASSERT_EQ(penons.GetCount(), 2);
        EXPECT_THAT(penons.Items(0), NearVec(v3(0.2, 5, 0), 1e-6));
        EXPECT_THAT(penons.Items(1), NearVec(v3(2, 1, 0), 1e-6));
    }
    {
        SCOPED_TRACE("reef");
        ReefFixture f;
        f.voile->AddPointRef("#RefPt#Reef_1_0", {0, 4, 0});
        f.voile->AddPointRef("#RefPt#Reef_1_1", {3, 4, 0});
        f.couture->SetattachmentIdTypeElemRef(2);
        f.couture->SetattachmentIdElemRef(1);
        // Three telltales are configured while the list holds one: placement moves existing points
        // and does not add any. The first goes 0.5 along the reef from (0, 4) towards (3, 4),
        // hence (0.5, 4).
        f.couture->SetNbPenons(3);
        f.couture->SetDistPremierPenon(0.5f);
        f.couture->SetespacementPenons(1.0f);
        t_polygone_3d penons = polyligne({{1, 1, 0}});
        f.couture->PlacerPenonsSurAttache(penons);
        ASSERT_EQ(penons.GetCount(), 1);
        EXPECT_THAT(penons.Items(0), NearVec(v3(0.5, 4, 0), 0.01));
    }
    {
        SCOPED_TRACE("element missing");
        ReefFixture f;
        f.couture->SetattachmentIdTypeElemRef(3);
        f.couture->SetattachmentIdElemRef(4);
        t_polygone_3d penons = polyligne({{1, 1, 0}});
        f.couture->PlacerPenonsSurAttache(penons);
        // Tolerance 0: when no point matches slide 4, the telltale must be left exactly as it was.
        EXPECT_THAT(penons.Items(0), NearVec(v3(1, 1, 0), 0));
    }
}

TEST(CoutureFeatures, RaysFanOutEvenlyFromACentreOnTheSurface) {
    ReefFixture f;
    t_liste_polygone_3d rayons;
    f.couture->TracerRayonsGeodesiques({2, 3, 0}, rayons, true, 8, 0.5f);
    ASSERT_EQ(rayons.GetCount(), 8);
    std::vector<t_vect3> directions;
    for (int32_t k = 0; k < 8; ++k) {
        const t_polygone_3d& r = *rayons.Items(k);
        EXPECT_THAT(r.premier(), NearVec(v3(2, 3, 0), 1e-5));
        // The developed length and the end-to-end distance both equal 0.5, which together show
        // that the ray is straight on this flat sail.
        EXPECT_NEAR(r.longueur_dev(), 0.5f, 1e-4);
        EXPECT_NEAR(vect3_distance(r.premier(), r.dernier()), 0.5f, 1e-4);
        // The sign of the difference does not matter, because the same order is used for all rays
        // and only the angles between them are compared.
        directions.push_back(vect3_sub(r.premier(), r.dernier()));
    }
    // The modulo pairs the last ray with the first, so the closing gap is checked too: 8 gaps of
    // 45 degrees make a full turn.
    for (int32_t k = 0; k < 8; ++k)
        EXPECT_NEAR(vect3_angle(directions[size_t(k)], directions[size_t((k + 1) % 8)]), std::numbers::pi / 4,
                    1e-4);
    ASSERT_EQ(f.zone.f_tirs.size(), 8u);
    EXPECT_NEAR(f.zone.f_tirs[0].length, 0.5f, 1e-6);

    // A zone without sail: the centre is off the surface.
    TestZone sansVoile;
    t_liste_polygone_3d aucun;
    SeamProbe::on(sansVoile)->TracerRayonsGeodesiques({2, 3, 0}, aucun, true, 8, 0.5f);
    EXPECT_EQ(aucun.GetCount(), 0);
}

TEST(CoutureFeatures, OffsetLinesBorderTheLine) {
    ReefFixture f;
    const t_polygone_3d contour = *f.zone.Getcontour()->Getpolygone();
    const t_polygone_3d ligne = polyligne({{0.5f, 2, 0}, {1, 2, 0}, {1.5f, 2, 0}, {2, 2, 0}, {2.5f, 2, 0}});
    // Both outputs are reused by the blocks below, so the point counts also prove that each call
    // replaces the former contents instead of appending to them.
    t_polygone_3d A;
    t_polygone_3d B;
    {
        SCOPED_TRACE("no width");
        f.couture->CalculerPolyDecales(ligne, normales(ligne), contour, A, B, 0.0f);
        ASSERT_EQ(A.GetCount(), 5);
        ASSERT_EQ(B.GetCount(), 5);
        for (int32_t i = 0; i < 5; ++i) {
            EXPECT_THAT(A.Items(i), NearVec(ligne.Items(i), 0));
            EXPECT_THAT(B.Items(i), NearVec(ligne.Items(i), 0));
        }
    }
    {
        // The ends lie 0.5 from the luff, farther than half the width: nothing slides.
        SCOPED_TRACE("ends far from the outline");
        // The width is the total between the two lines, so each lies 0.2 from the middle: y = 1.8
        // and y = 2.2, which add up to 4 whichever side A takes.
        f.couture->CalculerPolyDecales(ligne, normales(ligne), contour, A, B, 0.4f);
        ASSERT_EQ(A.GetCount(), 5);
        for (int32_t i = 0; i < 5; ++i) {
            EXPECT_NEAR(std::fabs(A.Items(i)[1] - 2.0f), 0.2f, 1e-6);
            EXPECT_NEAR(A.Items(i)[1] + B.Items(i)[1], 4.0f, 1e-6);
            EXPECT_NEAR(A.Items(i)[0], ligne.Items(i)[0], 1e-6);
            EXPECT_NEAR(B.Items(i)[0], ligne.Items(i)[0], 1e-6);
        }
    }
    {
        // A slanting line that starts by the luff: its offset ends slide along it until their
        // join lies along the luff.
        SCOPED_TRACE("end by the outline");
        const t_polygone_3d biais = polyligne({{0.05f, 2, 0}, {1.05f, 2.5f, 0}, {2.05f, 3, 0}});
        f.couture->CalculerPolyDecales(biais, normales(biais), contour, A, B, 0.4f);
        EXPECT_NEAR(A.Items(0)[0], 0.05f, 1e-5);
        EXPECT_NEAR(B.Items(0)[0], 0.05f, 1e-5);
        EXPECT_NEAR(std::fabs(A.Items(0)[1] - B.Items(0)[1]), 0.4f * std::hypot(1.0f, 0.5f), 1e-4);
        // The far end keeps its square offsets.
        EXPECT_NEAR(vect3_distance(A.Items(2), B.Items(2)), 0.4f, 1e-5);
    }
    {
        // The line turns back at both ends; the offset lines lose the turning points.
        SCOPED_TRACE("folds");
        // Going from 1.5 back to 1.3, and from 3.5 back to 3.3, makes a fold at each end. Dropping
        // 1.5 and 3.5 leaves 6 of the 8 points, with x rising throughout and both end points kept.
        const t_polygone_3d replis = polyligne({{1, 2, 0},
                                                {1.5f, 2, 0},
                                                {1.3f, 2, 0},
                                                {2, 2, 0},
                                                {2.5f, 2, 0},
                                                {3, 2, 0},
                                                {3.5f, 2, 0},
                                                {3.3f, 2, 0}});
        f.couture->CalculerPolyDecales(replis, normales(replis), contour, A, B, 0.2f);
        const float attendus[] = {1, 1.3f, 2, 2.5f, 3, 3.3f};
        ASSERT_EQ(A.GetCount(), 6);
        ASSERT_EQ(B.GetCount(), 6);
        for (int32_t i = 0; i < 6; ++i) {
            EXPECT_NEAR(A.Items(i)[0], attendus[i], 1e-5);
            EXPECT_NEAR(B.Items(i)[0], attendus[i], 1e-5);
        }
    }
}

} // namespace
} // namespace tv
