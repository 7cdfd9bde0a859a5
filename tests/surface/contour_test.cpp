/*
 * Checks the outline built around a sail triangle from the round and tilt laws of its four edges.
 * The cases assemble a skeleton from corners and law depths, take its contour, and compare points,
 * polygons or display meshes with values worked out from the corners or the laws. Edge points are
 * asked for by a height that runs from 0 to 1 along an edge and may go beyond either end. The
 * contour is used by reference, so the skeleton has to stay alive as long as it is read.
 */
#include "skeleton_fixtures.h"
#include "support/float_matchers.h"

#include "scene/elt3d_complexe.h"
#include "scene/filaire_3d.h"
#include "surface/contour.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tv {
namespace {

using test::assemble;
using test::default_corners;
using test::LawDepths;
using test::NearVec;

bool finite(t_vect3 p) {
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

// t is not clamped: 0 gives a, 1 gives b up to rounding, and values outside extend the line.
t_vect3 lerp3(t_vect3 a, t_vect3 b, float t) {
    return {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t};
}

// With all depths 0 the edges are their chords, so the expected values follow from the corners
// alone.
TEST(Contour, ZeroDepthLawsGiveTheStraightFlatOutline) {
    const t_triangle t = default_corners();
    auto sk = assemble(t);
    const t_Contour& c = sk->Getcontour();

    const t_polygone_2d& flat = c.Getcontour_DansLePlan();
    // Four edges of 501 points share their joints, 4 × 500 + 1 = 2001, so the corners fall on
    // multiples of 500 and the last point closes the outline on the first.
    ASSERT_EQ(flat.GetCount(), 2001);
    const t_triangu_DansLePlan& corners = c.Gettriangu_DansLePlan();
    EXPECT_FALSE(c.GetOrientationInversee());
    // clew, head aft, head forward, tack, clew
    EXPECT_THAT(flat.Items(0), NearVec(corners.ecoute_DansLePlan, 1e-6));
    EXPECT_THAT(flat.Items(500), NearVec(corners.corne_DansLePlan, 1e-5));
    EXPECT_THAT(flat.Items(1000), NearVec(corners.drisse_DansLePlan, 1e-5));
    EXPECT_THAT(flat.Items(1500), NearVec(corners.amure_DansLePlan, 1e-5));
    EXPECT_THAT(flat.Items(2000), NearVec(corners.ecoute_DansLePlan, 1e-6));
    // The flat corners keep the 3D distances.
    EXPECT_NEAR(vect2_distance(corners.ecoute_DansLePlan, corners.corne_DansLePlan), 12.0, 1e-4);
    EXPECT_NEAR(vect2_distance(corners.amure_DansLePlan, corners.ecoute_DansLePlan), 5.0, 1e-4);
    EXPECT_NEAR(vect2_distance(corners.amure_DansLePlan, corners.drisse_DansLePlan),
                vect3_distance(t.amure, t.drisse), 1e-4);
    EXPECT_NEAR(vect2_distance(corners.corne_DansLePlan, corners.drisse_DansLePlan), 0.5, 1e-4);

    const t_polygone_2d* edges[] = {&c.Getchute_DansLePlan(), &c.Getcorne_DansLePlan(),
                                    &c.Getguindant_DansLePlan(), &c.Getbordure_DansLePlan()};
    for (const t_polygone_2d* e : edges) {
        ASSERT_EQ(e->GetCount(), 501);
        const t_vect2 a = e->Items(0);
        const t_vect2 b = e->Items(500);
        // Every 50th point, 11 per edge, is measured against the line through that edge's own
        // first and last points.
        for (int32_t k = 0; k <= 500; k += 50)
            EXPECT_NEAR(vect2_signed_distance_to_line(e->Items(k), a, b), 0.0, 1e-5) << k;
    }

    // The leech is the straight clew-to-head-aft line.
    for (float h : {0.0f, 0.1f, 0.5f, 0.9f, 1.0f})
        EXPECT_THAT(c.Pt_Chute_a(h), NearVec(lerp3(t.ecoute, t.corne, h), 2e-4)) << h;
}

TEST(Contour, EdgePolygonsDisplaysAndInvalidation) {
    auto sk = assemble(default_corners(), LawDepths{.chute = 0.05f, .bordure = 0.04f});
    t_Contour& c = sk->Getcontour();
    // The curve has n segments, hence n + 1 points, and the fine foot polygon splits each into
    // ten. Point n / 2 stands at height 0.5 only when n is even.
    const int32_t n = c.Getchute().Getrond().GetprecisionCourbe();
    EXPECT_EQ(c.GetPolygone_chute().GetCount(), n + 1);
    EXPECT_EQ(c.GetPolygone_bordureHD().GetCount(), 10 * n + 1);
    EXPECT_THAT(c.GetPolygone_bordure().Items(n / 2), NearVec(c.Pt_Bordure_a(0.5f), 1e-6));

    t_elt3d_complexe& m = c.GetMaillage_contour();
    EXPECT_EQ(m.Getidentificateur(), "MaillageContour");
    ASSERT_EQ(m.Getelements().GetCount(), 4);
    const char* names[] = {"M_Chute", "M_Corne", "M_Guindant", "M_Bordure"};
    for (int32_t i = 0; i < 4; ++i) {
        auto* fil = dynamic_cast<t_3dFilaire*>(m.Getelements().Items(i));
        ASSERT_NE(fil, nullptr);
        EXPECT_EQ(fil->Getidentificateur(), names[i]);
        EXPECT_EQ(fil->Getgenre(), "POINT");
        EXPECT_EQ(fil->Getcouleur(), (t_coulRGB{0, 0, 255}));
        EXPECT_EQ(fil->GetMailles().GetCount(), 1);
    }
    // The head runs from its last point to its first.
    auto* corne = dynamic_cast<t_3dFilaire*>(m.Getelements().Items(1));
    EXPECT_THAT(corne->GetNoeuds().Items(0), NearVec(c.GetPolygone_corne().dernier(), 0));
    auto* bordure = dynamic_cast<t_3dFilaire*>(m.Getelements().Items(3));
    // The count shows that the foot is drawn from the fine polygon, not from the n + 1 points of
    // GetPolygone_bordure.
    EXPECT_EQ(bordure->GetNoeuds().GetCount(), 10 * n + 1);

    t_elt3d_complexe& plat = c.GetMaillage_contour_DansLePlan();
    EXPECT_EQ(plat.Getidentificateur(), "MaillageContourAPlat");
    ASSERT_EQ(plat.Getelements().GetCount(), 1);
    EXPECT_EQ(dynamic_cast<t_3dFilaire*>(plat.Getelements().Items(0))->GetNoeuds().GetCount(), 2001);

    // A new round law shows after re_calculer only.
    const t_vect3 before = c.GetPolygone_chute().Items(n / 2);
    // The polygons are kept from the last calculation, so changing the law alone leaves them as
    // they were. Raising Va from 0.05 to 0.1 on a chord of 12 takes the depth from 0.6 to 1.2,
    // which leaves room above the 0.3 asked for below.
    dynamic_cast<t_courbe_parabolik&>(c.Getchute().Getrond()).SetVa(0.1f);
    EXPECT_THAT(c.GetPolygone_chute().Items(n / 2), NearVec(before, 0));
    c.re_calculer(999, nullptr);
    EXPECT_GT(vect3_distance(c.GetPolygone_chute().Items(n / 2), before), 0.3f);
}

TEST(Contour, LuffHeightsBeyondOneStayOnTheLawsWhileTheLeechIsExtended) {
    auto sk = assemble(default_corners(), LawDepths{.chute = 0.06f, .guindant = 0.08f});
    const t_Contour& c = sk->Getcontour();
    const t_bicourbe& g = c.Getguindant();
    // A luff point is the round law's point plus the tilt direction times the tilt depth at the
    // same height; here both laws are simply evaluated at 5.
    const t_vect3 onLaws =
        vect3_add_scaled(g.Getrond().Point_a(5.0f), g.Getdevers().Getvectdir(), g.Getdevers().Creux_a(5.0f));
    EXPECT_THAT(c.Pt_Guindant_a(5.0f), NearVec(onLaws, 1e-4));

    // The leech at 5 lies on its end tangent, 4 flat leech chords away in the direction of the
    // tangent's share.
    const t_vect3 p1 = c.Pt_Chute_a(1.0f);
    // The chord over the last hundredth of height stands in for the end tangent, so the directions
    // agree only within a tolerance.
    const t_vect3 p99 = c.Pt_Chute_a(0.99f);
    const t_vect3 p5 = c.Pt_Chute_a(5.0f);
    t_vect3 tangent = point3d_sub(p1, p99);
    vect3_normalize(tangent);
    t_vect3 dir = point3d_sub(p5, p1);
    // vect3_normalize scales dir in place and returns its former length. Height 5 is 4 beyond the
    // end, and 4 × 12 = 48 is the lower bound.
    const float dist = vect3_normalize(dir);
    EXPECT_THAT(dir, NearVec(tangent, 1e-4));
    EXPECT_GT(dist, 4.0f * 12.0f);
    // Below the foot the luff runs along its start tangent.
    const t_vect3 below = c.Pt_Guindant_a(-0.5f);
    // Taken from height 0.01 to 0, so it points out of the edge; only the direction is compared,
    // not the distance.
    t_vect3 down = point3d_sub(c.Pt_Guindant_a(0.0f), c.Pt_Guindant_a(0.01f));
    vect3_normalize(down);
    t_vect3 got = point3d_sub(below, c.Pt_Guindant_a(0.0f));
    vect3_normalize(got);
    EXPECT_THAT(got, NearVec(down, 1e-4));
}

TEST(Contour, SymmetricSailMirrorsTheLuff) {
    // A symmetric trapezoid: the plane x = -2.5 is the mirror.
    t_triangle t;
    t.amure = {0, 0, 0};
    t.ecoute = {-5, 0, 0};
    t.drisse = {-1, 12, 0};
    t.corne = {-4, 12, 0};
    // Only the luff gets depths, so a leech that curves like it must take its shape from the
    // mirror.
    auto sk = assemble(t, LawDepths{.guindant = 0.07f, .deversGuindant = 0.03f});
    sk->SetSymetrique(true);
    ASSERT_TRUE(sk->GetSymRefValid());
    const t_Contour& c = sk->Getcontour();
    for (float h : {0.0f, 0.3f, 0.5f, 1.0f, 1.2f}) {
        const t_vect3 g = c.Pt_Guindant_a(h);
        // Mirroring in x = -2.5 turns x into -5 - x and keeps y and z: the tack at 0 goes to the
        // clew at -5, the forward head corner at -1 to the aft one at -4.
        EXPECT_THAT(c.Pt_Chute_a(h), NearVec(t_vect3{-5.0f - g[0], g[1], g[2]}, 1e-4)) << h;
    }
    // Not symmetric: placed from the flat layout, so off the mirror of a rounded luff.
    sk->SetSymetrique(false);
    const t_vect3 g = c.Pt_Guindant_a(0.5f);
    EXPECT_GT(vect3_distance(c.Pt_Chute_a(0.5f), {-5.0f - g[0], g[1], g[2]}), 0.05f);
}

TEST(Contour, CollapsedEdgesGiveFinitePoints) {
    t_triangle luff = default_corners();
    // Equal corners give an edge of length 0, where dividing by the length could produce NaN or
    // infinity.
    luff.drisse = luff.amure;
    t_triangle leech = default_corners();
    leech.corne = leech.ecoute;
    for (const t_triangle& t : {luff, leech}) {
        auto sk = assemble(t, LawDepths{.chute = 0.05f, .guindant = 0.05f});
        const t_Contour& c = sk->Getcontour();
        for (float h : {-0.5f, 0.0f, 0.3f, 0.5f, 1.0f, 1.5f, 20.0f}) {
            EXPECT_TRUE(finite(c.Pt_Chute_a(h))) << h;
            EXPECT_TRUE(finite(c.Pt_Guindant_a(h))) << h;
            EXPECT_TRUE(finite(c.Pt_Bordure_Chute_a(h))) << h;
        }
    }
    // The leech's clew end of a collapsed luff is the clew.
    auto sk = assemble(luff);
    EXPECT_THAT(sk->Getcontour().Pt_Chute_a(0.0f), NearVec(luff.ecoute, 1e-4));
}

TEST(Contour, JoinedWalksAndTheirLowerContinuations) {
    const t_triangle t = default_corners();
    auto sk = assemble(t, LawDepths{.chute = 0.05f});
    const t_Contour& c = sk->Getcontour();
    EXPECT_THAT(c.Pt_Guindant_Corne_a(0.0f), NearVec(t.amure, 1e-5));
    EXPECT_THAT(c.Pt_Guindant_Corne_a(1.0f), NearVec(t.corne, 1e-4));
    EXPECT_THAT(c.Pt_Bordure_Chute_a(0.0f), NearVec(t.amure, 1e-5));
    EXPECT_THAT(c.Pt_Bordure_Chute_a(1.0f), NearVec(t.corne, 1e-4));
    // The foot is 5 long and the leech 12 (and a little for its round): the clew sits near 5 / 17.
    EXPECT_LT(vect3_distance(c.Pt_Bordure_Chute_a(5.0f / 17.0f), t.ecoute), 0.05f);
    EXPECT_THAT(c.Pt_Guindant_Corne_a(-0.2f), NearVec(c.Pt_Guindant_a(-0.2f), 0));
    // Although this walk starts on the foot, below 0 it follows the leech's extension past the
    // clew, so it does not carry on from the tack.
    EXPECT_THAT(c.Pt_Bordure_Chute_a(-0.2f), NearVec(c.Pt_Chute_a(-0.2f), 0));
}

} // namespace
} // namespace tv

namespace tv {
namespace {

TEST(Contour, FootWithAParametrisedTiltLandsOnTheMould) {
    const t_triangle t = test::default_corners();
    // Declared before the sail and the skeleton, because the sail keeps a plain pointer to the
    // mould and the skeleton is handed one to the sail.
    test::PlaneMould mould(1.0f);
    test::TestSail sail(&mould);
    auto sections = std::make_unique<t_Sections>();
    sections->InsererProfil(0, test::profile_at(-0.1f, 0.0f));
    sections->InsererProfil(1, test::profile_at(0.5f, 0.5f));
    auto sk = test::assemble(t, test::LawDepths{.bordure = 0.05f}, std::move(sections), &sail);
    t_bicourbe& foot = sk->Getcontour().Getbordure();
    // Set after assembly; the foot point asked for below reflects it without a call to
    // re_calculer.
    foot.Getdevers().SetCourbeParametree(true);
    ASSERT_TRUE(sk->GetProfileBasEnDessousBordure());
    // The tilt point is on the chord, so the round law's point at that chord position, moved
    // along the tilt direction (0, 0, 1) onto the plane z = 1.
    const t_vect3 before = foot.Getrond().Point_a_pos(0.5f);
    EXPECT_THAT(sk->Getcontour().Pt_Bordure_a(0.5f), NearVec(t_vect3{before[0], before[1], 1.0f}, 1e-4));
    // The head has no section above it: not projected.
    EXPECT_NEAR(sk->Getcontour().Pt_Corne_a(0.5f)[2], 0.0f, 1e-6);
    // Without a mould the foot stays where its laws put it.
    test::TestSail bare;
    auto sections2 = std::make_unique<t_Sections>();
    sections2->InsererProfil(0, test::profile_at(-0.1f, 0.0f));
    auto sk2 = test::assemble(t, test::LawDepths{.bordure = 0.05f}, std::move(sections2), &bare);
    sk2->Getcontour().Getbordure().Getdevers().SetCourbeParametree(true);
    // This sail returns a null mould, so the flag and the low section alone leave z at 0.
    EXPECT_NEAR(sk2->Getcontour().Pt_Bordure_a(0.5f)[2], 0.0f, 1e-6);
}

} // namespace
} // namespace tv
