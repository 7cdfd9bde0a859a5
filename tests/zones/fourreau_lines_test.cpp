#include "zones/fourreau.h"

#include "fourreau_fixtures.h"
#include "surface/sail_surface_fixtures.h"

#include "curves/polygone_3d.h"
#include "flat_panels/image_base.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "scene/filaire_3d.h"
#include "support/float_matchers.h"
#include "surface/contour.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace tv {
namespace {

using test::NearVec;

// Sets the line's constraints: records and as many constraint triples.
void set_constraints(t_cams& p_cams, const std::vector<t_CamContraintes>& p_records) {
    p_cams.f_CamAuto.vider();
    p_cams.f_contraintes.vider();
    for (size_t i = 0; i < p_records.size(); ++i) {
        p_cams.f_CamAuto.set_element(static_cast<int32_t>(i), p_records[i]);
        p_cams.f_contraintes.ajouter({0, 0, 0});
    }
    p_cams.invalider();
}

TEST(SleeveLines, ConstraintValuesFollowTheirModesAndTheLuffLength) {
    test::VerticalLuffSail sail;
    t_fourreau fourreau(&sail);
    t_cams& cams = fourreau.Getcams();
    // L = 5: from the head, absolute, fractions; then heights beyond the luff scaled down to it.
    set_constraints(cams, {{2, 1, 0.5f, 0.3f, 0.1f}, {1, 0, 2.0f, 0.1f, 0.0f}, {0, 0, 0.2f, 0.02f, 0.2f}});
    cams.GetPolygone3d();
    EXPECT_THAT(cams.f_contraintes.Items(0), NearVec(t_vect3{4.5f, 0.3f, 0.1f}, 1e-5f));
    EXPECT_THAT(cams.f_contraintes.Items(1), NearVec(t_vect3{2.0f, 0.5f, 0.0f}, 1e-5f));
    EXPECT_THAT(cams.f_contraintes.Items(2), NearVec(t_vect3{1.0f, 0.1f, 0.2f}, 1e-5f));

    set_constraints(cams, {{1, 1, 1, 0.1f, 0}, {1, 1, 2, 0.1f, 0}, {1, 1, 6, 0.1f, 0}});
    cams.GetPolygone3d();
    EXPECT_NEAR(cams.f_contraintes.Items(0)[0], 5.0f / 6.0f, 1e-5f);
    EXPECT_NEAR(cams.f_contraintes.Items(1)[0], 10.0f / 6.0f, 1e-5f);
    EXPECT_NEAR(cams.f_contraintes.Items(2)[0], 5.0f, 1e-5f);
    // No mould surface: an empty line.
    EXPECT_EQ(cams.GetPolygone3d().GetCount(), 0);
}

TEST(SleeveLines, InUseOnceAnOffsetPassesTheNewLinesOne) {
    test::VerticalLuffSail sail;
    t_fourreau fourreau(&sail);
    t_cams& cams = fourreau.Getcams();
    EXPECT_FALSE(cams.Getest_utilise());
    EXPECT_EQ(cams.Getpanneau(), nullptr);
    cams.f_contraintes.set_element(1, {4.0f, 0.00102f, 0.0f});
    EXPECT_TRUE(cams.Getest_utilise());
    cams.Setest_utilise(false);
    EXPECT_FALSE(cams.Getest_utilise());
}

// A sail on the default corners (tack at the origin, luff up to (-4.5, 12, 0)), flat or cambered,
// whose line has three constraints 0.8, 1.2 and 0.3 off the luff with margins of 0.3.
class SleeveOnSail : public testing::Test {
protected:
    void build(bool p_cambered) {
        test::SkeletonSpec spec;
        if (p_cambered) {
            spec.depths.bordure = 0.05f;
            spec.sections = {{0.25f, 0.25f, 0.12f}, {0.5f, 0.5f, 0.1f}, {0.75f, 0.75f, 0.08f}};
        } else {
            spec.sections = {{0.5f, 0.5f, 0.0f}};
        }
        sail.Prendre(test::skeleton_from(spec, &sail));
        fourreau = std::make_unique<t_fourreau>(&sail);
        set_constraints(
            fourreau->Getcams(),
            {{0, 0, 0.1f, 0.8f / L(), 0.3f}, {0, 0, 0.5f, 1.2f / L(), 0.3f}, {0, 0, 0.9f, 0.3f / L(), 0.3f}});
    }
    float L() const { return sail.sk().Getcontour().Getguindant().Getrond().GetLc(); }
    t_vect3 luff(float h) const { return sail.sk().Getcontour().Pt_Guindant_a(h); }

    test::SailWithSurface sail;
    std::unique_ptr<t_fourreau> fourreau;
};

float distance_to_polyline(const t_polygone_3d& p_poly, t_vect3 p) {
    float best = 1e10f;
    for (int32_t i = 0; i + 1 < p_poly.GetCount(); ++i) {
        const t_vect3 a = p_poly.Items(i);
        const t_vect3 d = vect3_sub(a, p_poly.Items(i + 1));
        const float l2 = vect3_length_sq(d);
        float t = l2 > 0 ? vect3_dot(vect3_sub(a, p), d) / l2 : 0.0f;
        t = std::fmax(0.0f, std::fmin(1.0f, t));
        best = std::fmin(best, vect3_distance(vect3_add_scaled(a, d, t), p));
    }
    return best;
}

TEST_F(SleeveOnSail, TheLineLiesOnTheFlatSailSquareToTheLuffAndEndsOnTheOutline) {
    build(false);
    t_cams& cams = fourreau->Getcams();
    const t_polygone_3d& ligne = cams.GetPolygone3d();
    ASSERT_GT(ligne.GetCount(), 10);
    for (const t_vect3& p : ligne.Elements())
        EXPECT_NEAR(p[2], 0.0f, 1e-3f);

    ASSERT_EQ(cams.f_visu_contraintes.GetCount(), 6);
    for (int32_t i = 0; i < 3; ++i) {
        const t_vect3 c = cams.f_contraintes.Items(i);
        const t_vect3 P = cams.f_visu_contraintes.Items(2 * i);
        const t_vect3 V = cams.f_visu_contraintes.Items(2 * i + 1);
        EXPECT_THAT(P, NearVec(luff(c[0] / L()), 1e-5f));
        EXPECT_NEAR(vect3_distance(P, V), c[1], 2e-3f) << i;
        const t_vect3 T = vect3_sub(luff(0.0f), luff(1.0f));
        EXPECT_NEAR(vect3_dot(vect3_sub(P, V), T) / vect3_length(T), 0.0f, 2e-3f) << i;
        // Into the sail, whose clew lies towards -x.
        EXPECT_LT(V[0], P[0]);
    }

    const t_polygone_3d& O = *sail.surface().GetContour3D();
    EXPECT_LT(distance_to_polyline(O, ligne.premier()), 1e-3f);
    EXPECT_LT(distance_to_polyline(O, ligne.dernier()), 1e-3f);
    // The outline points nearest the ends, within a step of the outline.
    EXPECT_LT(vect3_distance(O.Items(cams.Getip1()), ligne.premier()), 0.3f);
    EXPECT_LT(vect3_distance(O.Items(cams.Getip2()), ligne.dernier()), 0.3f);
    EXPECT_LT(ligne.premier()[1], 0.2f);
    EXPECT_GT(ligne.dernier()[1], 11.5f);
}

TEST_F(SleeveOnSail, TheMarginsLieBeyondTheLuffAwayFromTheLine) {
    build(false);
    t_cams& cams = fourreau->Getcams();
    const t_polygone_3d& marge = cams.GetPolygone3dMargeFourreau();
    ASSERT_EQ(marge.GetCount(), 150);
    const t_polygone_3d& surMoule = cams.GetPolygone3dMargeFourreauSurMoule();
    ASSERT_GT(surMoule.GetCount(), 100);
    // The luff runs from the origin to (-4.5, 12): the line lies on its left (towards -x), the
    // margin on its right, 0.3 from it, in space and on the flat mould.
    const t_vect3 T = vect3_sub(luff(0.0f), luff(1.0f));
    const auto cote = [&](t_vect3 p) {
        const t_vect3 n = vect3_cross(T, p);
        return n[2] / vect3_length(T);
    };
    for (float f : {0.1f, 0.5f, 0.9f}) {
        const t_vect3 m = marge.Items(static_cast<int32_t>(std::lround(f * 149)));
        EXPECT_NEAR(cote(m), -0.3f, 2e-2f) << f;
    }
    for (const t_vect3& p : surMoule.Elements())
        EXPECT_NEAR(p[2], 0.0f, 1e-3f);
    EXPECT_NEAR(cote(surMoule.Items(75)), -0.3f, 2e-2f);
    EXPECT_GT(cote(cams.GetPolygone3d().Items(cams.GetPolygone3d().GetCount() / 2)), 0.5f);

    // Margins 0: the margin line runs along the luff.
    set_constraints(cams, {{0, 0, 0.1f, 0.05f, 0}, {0, 0, 0.9f, 0.05f, 0}});
    for (const t_vect3& p : cams.GetPolygone3dMargeFourreau().Elements())
        EXPECT_NEAR(cote(p), 0.0f, 1e-3f);
}

TEST_F(SleeveOnSail, TheCamberedSailGivesAFiniteLineAndItsDisplay) {
    build(true);
    t_cams& cams = fourreau->Getcams();
    const t_polygone_3d& ligne = cams.GetPolygone3d();
    const int32_t count = ligne.GetCount();
    ASSERT_GT(count, 10);
    for (const t_vect3& p : ligne.Elements())
        EXPECT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]));
    for (const t_vect3& p : cams.GetPolygone3dMargeFourreauSurMoule().Elements())
        EXPECT_TRUE(std::isfinite(p[0]) && std::isfinite(p[2]));

    t_3dFilaire& display = fourreau->GetMaillage_ligneCams();
    EXPECT_EQ(display.Getidentificateur(), "MaillageLigneCams");
    EXPECT_EQ(display.GetNoeuds().GetCount(), count + 6);
    EXPECT_EQ(display.GetMailles().GetCount(), 4);

    // Invalidation empties the pairs; the next request rebuilds the line and refills them.
    cams.invalider();
    EXPECT_EQ(cams.f_visu_contraintes.GetCount(), 0);
    EXPECT_EQ(cams.GetPolygone3d().GetCount(), count);
    EXPECT_EQ(cams.f_visu_contraintes.GetCount(), 6);
    // In use, but no panel can be made yet.
    EXPECT_TRUE(cams.Getest_utilise());
    EXPECT_EQ(cams.Getpanneau(), nullptr);
    EXPECT_EQ(fourreau->GetMaillage_fourreau(), nullptr);
}

// ---- the straightened edge of the developed panel -------------------------------------------------

TEST(SleevePanel, TheEdgeFromTheLastPointIsLaidStraightAndTheFacingPointsFollow) {
    const std::vector<t_vect2> initial = {{0, 0},     {1, -1},   {2, -1.2f},   {3, -1},
                                          {4, -0.5f}, {4, 0.5f}, {2.5f, 0.8f}, {1, 0.6f}};
    t_ImageBase panel;
    for (const t_vect2& p : initial)
        panel.Ajoute(kTipeOutline, kModeOrdinary, p[0], p[1]);
    t_cams::RedresserBordBattu(panel);

    const auto dist = [](t_vect2 a, t_vect2 b) { return std::hypot(a[0] - b[0], a[1] - b[1]); };
    EXPECT_THAT(panel.get_pointXY(0), NearVec(initial[0], 0.0f));
    // Points 7, 6, 5 on the line from point 0 towards the initial point 5, at the initial steps.
    const float u = std::atan2(initial[5][1], initial[5][0]);
    float along = 0.0f;
    t_vect2 before = initial[0];
    for (int32_t p : {7, 6, 5}) {
        along += dist(initial[static_cast<size_t>(p)], before);
        before = initial[static_cast<size_t>(p)];
        EXPECT_THAT(panel.get_pointXY(p), NearVec(t_vect2{along * std::cos(u), along * std::sin(u)}, 1e-5f))
            << p;
    }
    // Each facing point keeps its distances to the ends of the segment it faces.
    const std::vector<std::array<int32_t, 3>> faces = {{1, 0, 7}, {2, 7, 6}, {3, 6, 5}, {4, 6, 5}};
    for (const auto& f : faces) {
        const size_t q = static_cast<size_t>(f[0]);
        for (int32_t end : {f[1], f[2]})
            EXPECT_NEAR(dist(panel.get_pointXY(f[0]), panel.get_pointXY(end)),
                        dist(initial[q], initial[static_cast<size_t>(end)]), 1e-5f)
                << f[0] << " to " << end;
    }

    t_ImageBase small;
    small.Ajoute(kTipeOutline, kModeOrdinary, 0, 0);
    small.Ajoute(kTipeOutline, kModeOrdinary, 1, 1);
    small.Ajoute(kTipeOutline, kModeOrdinary, 2, 0);
    t_cams::RedresserBordBattu(small);
    EXPECT_THAT(small.get_pointXY(1), NearVec(t_vect2{1, 1}, 0.0f));
}

} // namespace
} // namespace tv
