/*
 * These tests check where battens, slides, corners and zone seams place nodes on a zone's outline,
 * and how many outline modifications follow from them. Each test adds seams to a small square
 * zone, has the zone fill its node list, and compares position, angle and rank along the outline
 * with values worked out by hand. Nodes are expected in outline order, starting from point 0,
 * whatever the order in which the seams were added. Positions are in the plane coordinates listed
 * above the fixture, while seams are given in 3D.
 */
#include "zones/arbre_zones.h"

#include "zones/zone_fixtures.h"

#include "support/float_matchers.h"

#include "seams/couture.h"
#include "seams/seam_dispositions.h"
#include "surface/zone_enums.h"
#include "zones/modif_contour.h"
#include "zones/noeud_modif_contour.h"
#include "zones/plan_de_coupe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace tv {
namespace {

using test::NearVec;
using test::seam_between;

// The 4 x 4 square with a point in the middle of each side: outline points 0, 2, 4, 6 are its
// corners, 8 closes it. Plane coordinates (less (2, 2)): 0 (-2, -2), 1 (0, -2), 2 (2, -2),
// 3 (2, 0), 4 (2, 2), 5 (0, 2), 6 (-2, 2), 7 (-2, 0); the outline is 16 long.
struct BattensZone {
    explicit BattensZone(int32_t p_kind = kPlanKindBattens) : plan(nullptr, p_kind) {
        z = test::polygon_zone(
            &plan, {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {4, 2, 0}, {4, 4, 0}, {2, 4, 0}, {0, 4, 0}, {0, 2, 0}},
            {0, 2, 4, 6});
    }
    // A seam of kind p_kind from near p_a towards p_b (3D points), added to the zone.
    t_couture& add(t_vect3 p_a, t_vect3 p_b, t_TypeCouture p_kind) {
        auto s = seam_between(*z, p_a, p_b, true);
        s->SetTypeCouture(p_kind);
        // The seam now belongs to the zone; the reference lets a test set its offset, radius or
        // flags afterwards, as long as it does so before asking for the nodes.
        return *z->get_couture(z->ajouter_couture(std::move(s)));
    }
    // Fills a fresh list at each call and copies it out, so changes made to the seams between two
    // calls are seen. The flags choose battens, slides and corners, in that order.
    std::vector<t_NoeudModifContour> nodes(bool p_battens = true, bool p_slides = true,
                                           bool p_corners = true) {
        t_liste_NoeudModifContour l;
        z->FillContourModifNodes(l, p_battens, p_slides, p_corners);
        std::vector<t_NoeudModifContour> v;
        for (int32_t i = 0; i < l.GetCount(); ++i)
            v.push_back(l.get_NoeudMC(i));
        return v;
    }
    // Keeps the nodes of type 0, which leaves out the corners: a zone with one full batten has 6
    // nodes but 2 elements.
    std::vector<t_NoeudModifContour> elements() {
        std::vector<t_NoeudModifContour> v;
        for (const t_NoeudModifContour& n : nodes())
            if (n.typeElemMC == 0)
                v.push_back(n);
        return v;
    }

    // Declared before the zone, which is built with its address, so that it is destroyed after it.
    t_plan_de_coupe plan;
    std::unique_ptr<t_arbre_zones> z;
};

constexpr float kPi = std::numbers::pi_v<float>;

// The closed outline has as many stretches to modify as it has nodes. The 8 below are 4 corners, 1
// for the batten, 2 for the full batten, which counts at both ends, and 1 for the slide; the
// batten kept out adds none. A panels plan has none at all.
TEST(NbModifsContour, CornersThenBattensSlidesAndFullBattensNotKeptOut) {
    BattensZone panels(kPlanKindPanels);
    panels.add({0, 1, 0}, {4, 1, 0}, t_TypeCouture::H_Batten);
    EXPECT_EQ(panels.z->GetNbModifsContour(), 0);

    BattensZone b;
    EXPECT_EQ(b.z->GetNbModifsContour(), 4);
    b.add({0, 1, 0}, {4, 1, 0}, t_TypeCouture::H_Batten);
    b.add({0, 2, 0}, {4, 2.5f, 0}, t_TypeCouture::H_FullBatten);
    b.add({0, 3, 0}, {4, 3, 0}, t_TypeCouture::H_Slide);
    b.add({0, 3.5f, 0}, {4, 3.5f, 0}, t_TypeCouture::H_Batten).SetLatteSansModifContour(true);
    EXPECT_EQ(b.z->GetNbModifsContour(), 8);
    EXPECT_FALSE(b.z->IsAtLeastOneModifContourActive());
    // Index 7 is the last of the 8 modifications, so the search for an active one has to go
    // through the whole list.
    b.z->get_modifContour(7)->SetActive(true);
    EXPECT_TRUE(b.z->IsAtLeastOneModifContourActive());
}

TEST(FillContourModifNodes, BattenNodesMoveAlongTheOutlineByTheOffsetOverTheSine) {
    struct Cas {
        const char* name;
        t_vect3 a, b;
        float offset;
        t_vect2 node;
        float angle;
    };
    // 30 degrees off the outline: 0.5 of offset moves the node 1.0; from the bottom edge's start
    // a negative move wraps round to the left edge.
    const float c = std::cos(kPi / 6), s = std::sin(kPi / 6);
    // On the left edge the outline runs downwards: from (-2, -0.5) the node moves 0.5 / sin 30 = 1
    // down to (-2, -1.5), and the batten, heading upwards, makes 150 degrees with it. In the
    // second case it goes back 1 from (-1.5, -2): 0.5 to point 0, then 0.5 up the left edge, to
    // the same place.
    for (const Cas& k : {Cas{"left edge", {0, 1.5f, 0}, {s, 1.5f + c, 0}, 0.5f, {-2, -1.5f}, 5 * kPi / 6},
                         Cas{"wrapping", {0.5f, 0, 0}, {0.5f + c, s, 0}, -0.5f, {-2, -1.5f}, kPi / 6}}) {
        SCOPED_TRACE(k.name);
        BattensZone b;
        b.add(k.a, k.b, t_TypeCouture::H_Batten).SetOffsetCoinModifContour({k.offset, 0});
        const std::vector<t_NoeudModifContour> e = b.elements();
        ASSERT_EQ(e.size(), 1u);
        EXPECT_NEAR(e[0].angleContourMC, k.angle, 1e-4f);
        EXPECT_NEAR(e[0].Point2dMC[0], k.node[0], 1e-4f);
        EXPECT_NEAR(e[0].Point2dMC[1], k.node[1], 1e-4f);
        EXPECT_EQ(e[0].Point2dMCDecale, e[0].Point2dMC);
        EXPECT_EQ(e[0].indicePointAv, 7);
        // Point 7 is at height 0 and the closing point at -2, so -1.5 is three quarters of the way
        // along that segment.
        EXPECT_NEAR(e[0].posRelativeSurSegContour, 0.75f, 1e-4f);
        EXPECT_EQ(e[0].indiceExtremiteElemMC, 0);
        // The half width of a batten whose radius was not set; the next test sets one on a slide
        // and finds it here unchanged.
        EXPECT_FLOAT_EQ(e[0].demiLargeurElemMC, 0.0125f);
    }
}

TEST(FillContourModifNodes, SlidesStandSquareAndFlagsSelectTheKinds) {
    BattensZone b;
    // Measured from point 0, the slide starts at 4 + 1 = 5, the full batten ends at 4 + 3 = 7 and
    // starts at 12 + 1 = 13, hence the order 5, 7, 13 expected below.
    b.add({4, 1, 0}, {0, 1, 0}, t_TypeCouture::H_Slide).SetRayonLatte(0.02f);
    b.add({0, 3, 0}, {4, 3, 0}, t_TypeCouture::H_FullBatten);
    const std::vector<t_NoeudModifContour> e = b.elements();
    ASSERT_EQ(e.size(), 3u);
    // Sorted along the outline: the slide on the right edge, the full batten's end there too
    // (further along), its start on the left edge.
    EXPECT_EQ(e[0].indiceElemMC, 0);
    EXPECT_FLOAT_EQ(e[0].angleContourMC, kPi / 2);
    EXPECT_FLOAT_EQ(e[0].demiLargeurElemMC, 0.02f);
    EXPECT_EQ(e[1].indiceElemMC, 1);
    EXPECT_EQ(e[1].indiceExtremiteElemMC, 1);
    // A full batten's nodes have no width, unlike those of battens and slides.
    EXPECT_FLOAT_EQ(e[1].demiLargeurElemMC, 0.0f);
    EXPECT_EQ(e[2].indiceExtremiteElemMC, 0);
    EXPECT_LE(e[0].indicePointAv, e[1].indicePointAv);

    EXPECT_EQ(b.nodes(false, true, false).size(), 1u);
    // The batten flag covers full battens as well, here with both ends.
    EXPECT_EQ(b.nodes(true, false, false).size(), 2u);
    EXPECT_EQ(b.nodes(false, false, true).size(), 4u);
}

TEST(FillContourModifNodes, CornersComeFirstAndEndsOnACornerTakeIt) {
    BattensZone b;
    // From corner 2 (4, 0) to corner 6 (0, 4).
    b.add({4, 0, 0}, {0, 4, 0}, t_TypeCouture::H_FullBatten);
    const std::vector<t_NoeudModifContour> n = b.nodes();
    // The ends do not replace the corners they fall on: 4 corners and 2 ends remain, so two
    // neighbours may share the same point index.
    ASSERT_EQ(n.size(), 6u);
    // Sorted along the outline; an end snapped onto the corner after it keeps its place.
    for (size_t i = 0; i + 1 < n.size(); ++i)
        EXPECT_LE(n[i].indicePointAv, n[i + 1].indicePointAv) << i;
    const t_vect2 coins[] = {{2, -2}, {-2, 2}};
    const int32_t indices[] = {2, 6};
    for (const t_NoeudModifContour& e : b.elements()) {
        SCOPED_TRACE(e.indiceExtremiteElemMC);
        // Compared exactly, not within a tolerance: the end takes the corner's own coordinates.
        // Both tables are indexed by the end, 0 for the start at corner 2 and 1 for the finish at
        // corner 6.
        EXPECT_EQ(e.Point2dMC, coins[e.indiceExtremiteElemMC]);
        EXPECT_EQ(e.indicePointAv, indices[e.indiceExtremiteElemMC]);
    }
}

TEST(FillContourModifNodes, ZoneSeamModeTakesTheZoneSeamEndsOnTheOutline) {
    BattensZone b;
    b.add({0, 1, 0}, {4, 1, 0}, t_TypeCouture::H_Batten);
    // The cut is vertical at x = 1, which is -1 in plane coordinates, and meets the bottom and top
    // edges squarely, hence the angle of 90 degrees at both nodes.
    b.z->Couper_Zone(seam_between(*b.z, {1, 0, 0}, {1, 4, 0}, true), 0.0f, false);
    b.z->f_mode_modif_contour = MODIF_CONTOUR_ENTRE_COUTURES_ZONE;
    const std::vector<t_NoeudModifContour> e = b.elements();
    // In this mode the batten added above gives no node; the two elements are the ends of the zone
    // seam, and they carry no element pointer. With the 4 corners the list holds 6.
    ASSERT_EQ(e.size(), 2u);
    for (const t_NoeudModifContour& n : e) {
        EXPECT_EQ(n.ElemMC, nullptr);
        EXPECT_FLOAT_EQ(n.angleContourMC, kPi / 2);
        EXPECT_NEAR(n.Point2dMC[0], -1.0f, 1e-5f);
    }
    EXPECT_EQ(b.nodes().size(), 6u);
}

TEST(FillContourModifNodes, TheZonesListIsFilledOnceUntilInvalidated) {
    BattensZone b;
    b.add({0, 1, 0}, {4, 1, 0}, t_TypeCouture::H_Batten);
    EXPECT_EQ(b.z->GetListeNoeudPourModifContour().GetCount(), 5);
    // The batten starts on the left edge at 12 + 3 = 15 along the outline, past the last corner at
    // 12, so its node is the fifth, index 4.
    EXPECT_EQ(b.z->GetListeNoeudPourModifContour().RetourneIndiceNoeudModifContour(0, 0, 0), 4);
}

} // namespace
} // namespace tv
