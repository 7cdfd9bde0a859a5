/*
 * Checks the sleeve's lines, their margins and the flat panel developed from them, on a plain
 * vertical luff and on flat and cambered sails. Constraint records go in through set_constraints,
 * which builds the line, and the line build turns them into triples of height, offset and margin
 * and fills the display pairs. The panel and its mesh are then requested from the same line. A
 * change to the records takes effect after invalider, and the pairs are empty until the line is
 * requested again. The last test works on a bare panel, without a sail.
 */
#include "zones/fourreau.h"

#include "fourreau_fixtures.h"
#include "surface/sail_surface_fixtures.h"

#include "curves/polygone_3d.h"
#include "flat_panels/image_base.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "scene/filaire_3d.h"
#include "seams/a_developper.h"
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

// Sets the line's constraints: records and as many constraint triples, given their values by a
// line build.
void set_constraints(t_cams& p_cams, const std::vector<t_CamContraintes>& p_records) {
    // Both lists are emptied together and refilled in step, so record i and triple i belong to the
    // same constraint.
    p_cams.f_CamAuto.vider();
    p_cams.f_contraintes.vider();
    for (size_t i = 0; i < p_records.size(); ++i) {
        p_cams.f_CamAuto.set_element(static_cast<int32_t>(i), p_records[i]);
        p_cams.f_contraintes.ajouter({0, 0, 0});
    }
    p_cams.invalider();
    // This request does the work: it turns the records into heights, offsets and margins and
    // writes them over the zero triples.
    p_cams.GetPolygone3d();
}

TEST(SleeveLines, ConstraintValuesFollowTheirModesAndTheLuffLength) {
    test::VerticalLuffSail sail;
    t_fourreau fourreau(&sail);
    t_cams& cams = fourreau.Getcams();
    // L = 5: from the head, absolute, fractions; then heights beyond the luff scaled down to it.
    set_constraints(cams, {{2, 1, 0.5f, 0.3f, 0.1f}, {1, 0, 2.0f, 0.1f, 0.0f}, {0, 0, 0.2f, 0.02f, 0.2f}});
    cams.GetPolygone3d();
    // Worked out with L = 5: the first height is 5 - 0.5 = 4.5 with its offset 0.3 taken as it is;
    // the second offset is 0.1 * 5 = 0.5; the third gives 0.2 * 5 = 1 and 0.02 * 5 = 0.1. The
    // margins pass through unchanged.
    EXPECT_THAT(cams.f_contraintes.Items(0), NearVec(t_vect3{4.5f, 0.3f, 0.1f}, 1e-5f));
    EXPECT_THAT(cams.f_contraintes.Items(1), NearVec(t_vect3{2.0f, 0.5f, 0.0f}, 1e-5f));
    EXPECT_THAT(cams.f_contraintes.Items(2), NearVec(t_vect3{1.0f, 0.1f, 0.2f}, 1e-5f));

    set_constraints(cams, {{1, 1, 1, 0.1f, 0}, {1, 1, 2, 0.1f, 0}, {1, 1, 6, 0.1f, 0}});
    cams.GetPolygone3d();
    // The highest record, 6, is beyond the luff of 5, so all three heights are multiplied by 5 /
    // 6. This keeps their order and their proportions, where cutting only the last one down to 5
    // would not.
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
    // The second number is the offset; this small value is enough to put the line in use without
    // setting any flag.
    cams.f_contraintes.set_element(1, {4.0f, 0.00102f, 0.0f});
    EXPECT_TRUE(cams.Getest_utilise());
    cams.Setest_utilise(false);
    EXPECT_FALSE(cams.Getest_utilise());
}

// A sail on the default corners (tack at the origin, luff up to (-4.5, 12, 0)), flat or cambered,
// whose line has three constraints 0.8, 1.2 and 0.3 off the luff with margins of 0.3.
class SleeveOnSail : public testing::Test {
protected:
    // The order matters: the sail needs its skeleton before the sleeve is made on it, and before
    // L() can turn the offsets into fractions.
    void build(bool p_cambered) {
        test::SkeletonSpec spec;
        if (p_cambered) {
            spec.depths.bordure = 0.05f;
            spec.sections = {{0.25f, 0.25f, 0.12f}, {0.5f, 0.5f, 0.1f}, {0.75f, 0.75f, 0.08f}};
        } else {
            // A single section with a zero last value keeps the whole mould in the plane z = 0,
            // which the flat tests rely on.
            spec.sections = {{0.5f, 0.5f, 0.0f}};
        }
        sail.Prendre(test::skeleton_from(spec, &sail));
        fourreau = std::make_unique<t_fourreau>(&sail);
        set_constraints(
            fourreau->Getcams(),
            {{0, 0, 0.1f, 0.8f / L(), 0.3f}, {0, 0, 0.5f, 1.2f / L(), 0.3f}, {0, 0, 0.9f, 0.3f / L(), 0.3f}});
    }
    // Dividing an offset by this length gives the stored fraction: 1.2 / L() becomes 1.2 again in
    // the line build. Valid once build has given the sail its skeleton.
    float L() const { return sail.sk().Getcontour().Getguindant().Getrond().GetLc(); }
    t_vect3 luff(float h) const { return sail.sk().Getcontour().Pt_Guindant_a(h); }

    // Declared before fourreau, which keeps working on this sail, so that the sleeve is destroyed
    // first.
    test::SailWithSurface sail;
    std::unique_ptr<t_fourreau> fourreau;
};

// Smallest distance from p to the segments, not just to the points. With fewer than two points
// there is no segment and the result stays at 1e10, so a distance check on an empty outline fails.
float distance_to_polyline(const t_polygone_3d& p_poly, t_vect3 p) {
    float best = 1e10f;
    for (int32_t i = 0; i + 1 < p_poly.GetCount(); ++i) {
        const t_vect3 a = p_poly.Items(i);
        // vect3_sub(a, b) gives the vector from a to b, that is b minus a; the signs in the tests
        // below depend on it.
        const t_vect3 d = vect3_sub(a, p_poly.Items(i + 1));
        const float l2 = vect3_length_sq(d);
        // A repeated point makes a segment of length zero; t = 0 then measures to that point
        // instead of dividing by zero.
        float t = l2 > 0 ? vect3_dot(vect3_sub(a, p), d) / l2 : 0.0f;
        // Clamped so that the nearest point stays on the segment and not on its extension.
        t = std::fmax(0.0f, std::fmin(1.0f, t));
        best = std::fmin(best, vect3_distance(vect3_add_scaled(a, d, t), p));
    }
    return best;
}

TEST_F(SleeveOnSail, TheLineLiesOnTheFlatSailSquareToTheLuffAndEndsOnTheOutline) {
    build(false);
    t_cams& cams = fourreau->Getcams();
    const t_polygone_3d& ligne = cams.GetPolygone3d();
    // Without this an empty line would pass the loop below unnoticed.
    ASSERT_GT(ligne.GetCount(), 10);
    for (const t_vect3& p : ligne.Elements())
        EXPECT_NEAR(p[2], 0.0f, 1e-3f);

    // Two points for each constraint: 2 * i on the luff and 2 * i + 1 on the line.
    ASSERT_EQ(cams.f_visu_contraintes.GetCount(), 6);
    for (int32_t i = 0; i < 3; ++i) {
        const t_vect3 c = cams.f_contraintes.Items(i);
        const t_vect3 P = cams.f_visu_contraintes.Items(2 * i);
        const t_vect3 V = cams.f_visu_contraintes.Items(2 * i + 1);
        EXPECT_THAT(P, NearVec(luff(c[0] / L()), 1e-5f));
        EXPECT_NEAR(vect3_distance(P, V), c[1], 2e-3f) << i;
        const t_vect3 T = vect3_sub(luff(0.0f), luff(1.0f));
        // The component along the luff of the step from P to V; zero means that the offset is
        // measured square to the luff.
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
    // The lower end comes out near the tack at y = 0 and the upper one near the head at y = 12.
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
    // Signed distance from the luff, positive on the line's side. It holds because the luff starts
    // at the origin: for p = (-1, 0, 0) and T = (-4.5, 12, 0) the cross product's z is 12, and 12
    // / 12.82 gives about 0.94.
    const auto cote = [&](t_vect3 p) {
        const t_vect3 n = vect3_cross(T, p);
        return n[2] / vect3_length(T);
    };
    for (float f : {0.1f, 0.5f, 0.9f}) {
        // Fractions of the 150 points: 0.1, 0.5 and 0.9 pick points 15, 75 and 134.
        const t_vect3 m = marge.Items(static_cast<int32_t>(std::lround(f * 149)));
        EXPECT_NEAR(cote(m), -0.3f, 2e-2f) << f;
    }
    for (const t_vect3& p : surMoule.Elements())
        EXPECT_NEAR(p[2], 0.0f, 1e-3f);
    EXPECT_NEAR(cote(surMoule.Items(75)), -0.3f, 2e-2f);
    // Opposite sign to the margin: halfway up, the line is well into the sail.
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
    // The line's own points plus the six points of the three constraint pairs; the four polylines
    // are the line and one for each pair.
    EXPECT_EQ(display.GetNoeuds().GetCount(), count + 6);
    EXPECT_EQ(display.GetMailles().GetCount(), 4);

    // Invalidation empties the pairs; the next request rebuilds the line and refills them.
    cams.invalider();
    EXPECT_EQ(cams.f_visu_contraintes.GetCount(), 0);
    EXPECT_EQ(cams.GetPolygone3d().GetCount(), count);
    EXPECT_EQ(cams.f_visu_contraintes.GetCount(), 6);
}

// ---- the developed sleeve panel -------------------------------------------------------------------

double shoelace(const std::vector<t_vect2>& p_points) {
    // Twice the signed area, summed in double; the absolute value makes the direction of travel
    // irrelevant. The modulo joins the last point to the first, so the outline need not repeat its
    // first point, and one that does only adds a zero term. A unit square sums to 2 and gives 1.
    double a = 0.0;
    for (size_t i = 0; i < p_points.size(); ++i) {
        const t_vect2 p = p_points[i];
        const t_vect2 q = p_points[(i + 1) % p_points.size()];
        a += double(p[0]) * q[1] - double(q[0]) * p[1];
    }
    return std::fabs(a) / 2.0;
}

TEST_F(SleeveOnSail, TheFlatSailsPanelKeepsTheAreaBetweenTheLineAndTheLuffOrTheMargin) {
    build(false);
    t_cams& carenage = fourreau->Getcarenage();
    struct Case {
        float marge;
        float ecartAttendu; // of the panel's second edge from the luff
    };
    for (const Case& c : {Case{0.0f, 0.0f}, Case{0.3f, 0.3f}}) {
        SCOPED_TRACE(c.marge);
        set_constraints(carenage, {{0, 0, 0.1f, 0.8f / L(), c.marge},
                                   {0, 0, 0.5f, 1.2f / L(), c.marge},
                                   {0, 0, 0.9f, 0.3f / L(), c.marge}});
        const t_ImageBase* panel = carenage.Getpanneau();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->Getidentificateur(), "Socket");

        // The mesh: the line's points, then as many points along the luff or the margin.
        const t_polygone_3d& ligne = carenage.GetPolygone3d();
        const int32_t n = ligne.GetCount();
        t_3dFilaire* mesh = fourreau->GetMaillage_fourreau();
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->Getidentificateur(), "MaillageFourreau");
        // The mesh may hold more nodes than the two edges, so the test reads only the first 2 * n.
        ASSERT_GE(mesh->GetNoeuds().GetCount(), 2 * n);
        std::vector<t_vect2> strip;
        for (int32_t i = 0; i < n; ++i) {
            EXPECT_THAT(mesh->GetNoeuds().Items(i), NearVec(ligne.Items(i), 1e-6f));
            strip.push_back({ligne.Items(i)[0], ligne.Items(i)[1]});
        }
        const t_vect3 T = vect3_sub(luff(0.0f), luff(1.0f));
        // The second edge is stored in the same direction as the line, so it is taken backwards
        // here; otherwise the strip would cross itself and its area would be wrong.
        for (int32_t i = 2 * n - 1; i >= n; --i) {
            const t_vect3 p = mesh->GetNoeuds().Items(i);
            // Off the luff by the margin, beyond it (the line lies on the other side).
            EXPECT_NEAR(-vect3_cross(T, p)[2] / vect3_length(T), c.ecartAttendu, 2e-2f) << i;
            strip.push_back({p[0], p[1]});
        }
        // Along the whole luff; a margin runs between the lowest and the highest constraint.
        const auto le_long = [&](t_vect3 p) {
            // Distance from the tack measured along the luff, whatever the distance of p from it.
            return vect3_dot(vect3_sub(luff(0.0f), p), T) / vect3_length(T);
        };
        const float bas = c.marge == 0.0f ? 0.0f : 0.1f * L();
        const float haut = c.marge == 0.0f ? L() : 0.9f * L();
        EXPECT_NEAR(le_long(mesh->GetNoeuds().Items(n)), bas, 1e-3f);
        EXPECT_NEAR(le_long(mesh->GetNoeuds().Items(2 * n - 1)), haut, 1e-3f);

        std::vector<t_vect2> flat;
        for (int32_t i = 0; i < panel->GetCount(); ++i) {
            const t_vect2 p = panel->get_pointXY(i);
            ASSERT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]));
            flat.push_back(p);
        }
        // A flat strip can be laid out without stretching, so the panel must keep its area, here
        // to within one percent.
        const double expected = shoelace(strip);
        EXPECT_NEAR(shoelace(flat), expected, 0.01 * expected);
        // Kept until invalidated.
        EXPECT_EQ(carenage.Getpanneau(), panel);
    }
}

TEST_F(SleeveOnSail, TheCamberedSailsPanelDevelopsAndItsEdgeCanBeStraightened) {
    build(true);
    t_cams& carenage = fourreau->Getcarenage();
    set_constraints(
        carenage,
        {{0, 0, 0.1f, 0.8f / L(), 0.3f}, {0, 0, 0.5f, 1.2f / L(), 0.3f}, {0, 0, 0.9f, 0.3f / L(), 0.3f}});
    const t_ImageBase* panel = carenage.Getpanneau();
    ASSERT_NE(panel, nullptr);
    ASSERT_GT(panel->GetCount(), 4);
    for (int32_t i = 0; i < panel->GetCount(); ++i) {
        const t_vect2 p = panel->get_pointXY(i);
        EXPECT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1])) << i;
    }
    // Without material groups the mesh takes the default group colour.
    const t_coul4 ambient = fourreau->GetMaillage_fourreau()->GetCouleurAmbiante();
    EXPECT_THAT(ambient, testing::Pointwise(testing::FloatNear(1e-6f),
                                            t_coul4{89.0f / 255.0f, 89.0f / 255.0f, 127.0f / 255.0f, 0.8f}));

    // Straightened: the edge from the last point to n div 2 + 1 lies on one line through point 0.
    carenage.SetRafBattu(true);
    const t_ImageBase* straight = carenage.Getpanneau();
    ASSERT_NE(straight, nullptr);
    const int32_t n = straight->GetCount();
    const t_vect2 a = straight->get_pointXY(0);
    // With n = 8 this would be point 5, and the loop would check points 7 and 6 against the line
    // from point 0 to it.
    const t_vect2 b = straight->get_pointXY(n / 2 + 1);
    const float len = std::hypot(b[0] - a[0], b[1] - a[1]);
    for (int32_t p = n - 1; p > n / 2 + 1; --p) {
        const t_vect2 q = straight->get_pointXY(p);
        // The cross product divided by the chord's length is the distance of q from the line.
        EXPECT_NEAR(((q[0] - a[0]) * (b[1] - a[1]) - (q[1] - a[1]) * (b[0] - a[0])) / len, 0.0f, 1e-3f) << p;
    }

    carenage.Setest_utilise(false);
    // A line out of use has neither panel nor mesh, so a caller must be ready for null from both.
    EXPECT_EQ(carenage.Getpanneau(), nullptr);
    EXPECT_EQ(fourreau->GetMaillage_fourreau(), nullptr);
}

TEST_F(SleeveOnSail, TheLineIsMarkedOnEveryMeshToDevelop) {
    build(false);
    t_cams& carenage = fourreau->Getcarenage();
    set_constraints(carenage, {{0, 0, 0.1f, 0.8f / L(), 0}, {0, 0, 0.9f, 0.3f / L(), 0}});
    const t_polygone_3d& ligne = carenage.GetPolygone3d();
    const int32_t n = ligne.GetCount();
    t_3dAdevelopper a;
    t_3dAdevelopper b;
    t_liste_3dAdevelopper liste;
    // The list is given pointers to local objects, which are declared before it and so outlive it.
    liste.ajouter(&a);
    liste.ajouter(&b);
    // One call marks every entry of the list, so a and b must end up with the same contents.
    carenage.Ajouter_points_marquage(liste, true, 1);
    for (const t_3dAdevelopper* m : {&a, &b}) {
        // The line's points with the mould's normal, then the two points of the start mark.
        ASSERT_EQ(m->Getnoeuds_internes_count(), n + 2);
        for (int32_t i = 0; i < n; ++i) {
            EXPECT_THAT(m->Getnoeuds_internes().Items(i), NearVec(ligne.Items(i), 0.0f));
            // The mould lies in z = 0, so the normal is along z; its sign is left open.
            EXPECT_NEAR(std::fabs(m->Getnormales_noeuds_internes().Items(i)[2]), 1.0f, 1e-4f);
        }
        ASSERT_EQ(m->Getmailles_internes().GetCount(), 2);
        EXPECT_EQ(m->GetIdent_Mailles_internes()[0], "SocketLine");
        EXPECT_EQ(m->GetIdent_Mailles_internes()[1], "Mark_Sk");
        const t_liste_Infopoint& trace = *m->Getmailles_internes().GetMaille(0);
        ASSERT_EQ(trace.GetCount(), n);
        // The trace ends at node n - 1, the line's last point; the two mark nodes come after it
        // and belong to the second polyline.
        EXPECT_EQ(trace.Items(n - 1), (t_infoPoint{n - 1, 3, 1, 0, 0, -1}));
        EXPECT_EQ(m->Getprolonge_mailles_internes().Items(0), -10.0f);
        EXPECT_EQ(m->Getcouleur_mailles_internes().Items(0), (t_coulRGB{100, 100, 100}));
        EXPECT_EQ(m->GetidSection_mailles_internes().Items(0), -1);
    }
}

// ---- the straightened edge of the developed panel -------------------------------------------------

TEST(SleevePanel, TheEdgeFromTheLastPointIsLaidStraightAndTheFacingPointsFollow) {
    // With 8 points, the edge to straighten runs 0, 7, 6, 5, and points 1 to 4 face it.
    const std::vector<t_vect2> initial = {{0, 0},     {1, -1},   {2, -1.2f},   {3, -1},
                                          {4, -0.5f}, {4, 0.5f}, {2.5f, 0.8f}, {1, 0.6f}};
    t_ImageBase panel;
    for (const t_vect2& p : initial)
        panel.Ajoute(kTipeOutline, kModeOrdinary, p[0], p[1]);
    // Changes the panel in place, so the expected positions are computed from the untouched copy
    // in initial.
    t_cams::RedresserBordBattu(panel);

    const auto dist = [](t_vect2 a, t_vect2 b) { return std::hypot(a[0] - b[0], a[1] - b[1]); };
    EXPECT_THAT(panel.get_pointXY(0), NearVec(initial[0], 0.0f));
    // Points 7, 6, 5 on the line from point 0 towards the initial point 5, at the initial steps.
    const float u = std::atan2(initial[5][1], initial[5][0]);
    float along = 0.0f;
    t_vect2 before = initial[0];
    for (int32_t p : {7, 6, 5}) {
        // Adds up the lengths of the bent edge: 1.166, then 2.679, then 4.209. Point 5 therefore
        // moves out from 4.031 to 4.209 from point 0, because the edge keeps its length and not
        // its chord.
        along += dist(initial[static_cast<size_t>(p)], before);
        before = initial[static_cast<size_t>(p)];
        EXPECT_THAT(panel.get_pointXY(p), NearVec(t_vect2{along * std::cos(u), along * std::sin(u)}, 1e-5f))
            << p;
    }
    // Each facing point keeps its distances to the ends of the segment it faces.
    const std::vector<std::array<int32_t, 3>> faces = {{1, 0, 7}, {2, 7, 6}, {3, 6, 5}, {4, 6, 5}};
    // Each entry is a facing point and the two ends of its segment. There are four facing points
    // and three segments, so points 3 and 4 share the segment from 6 to 5.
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
    // Three points leave nothing to straighten, and the middle one must stay where it is.
    t_cams::RedresserBordBattu(small);
    EXPECT_THAT(small.get_pointXY(1), NearVec(t_vect2{1, 1}, 0.0f));
}

} // namespace
} // namespace tv
