/*
 * Checks the division of a zone's side edges into seam end points, the radial and distributed
 * searches that lay seams between the sides, and the helpers that copy and lengthen contour arcs.
 * Small flat outlines keep the expected points easy to work out by hand. A chord on the outline
 * tells the division which edges are the sides. The block carries both the settings and the lists
 * of points, so successive calls on one block depend on each other. The arc helpers run on bare
 * polygons without a zone, and the last test goes through the full script rebuild.
 */
#include "script_operations/script_searches.h"

#include "surface_zone_fixtures.h"

#include "zones/zone_fixtures.h"

#include "curves/polygone_2d.h"
#include "foundation/vect_math.h"
#include "script_operations/script_rebuild.h"
#include "seams/couture.h"
#include "seams/couture_geo.h"
#include "surface/contour_zone.h"
#include "zones/arbre_zones.h"
#include "zones/script_decoupe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

namespace tv {
namespace {

t_vect2 distributed_plane(t_arbre_zones& p_zone, t_vect3 p_point) {
    return p_zone.Getcontour_zone()->Projeter_Point3d_Sur_PlanRef(p_point);
}

// The chord along the bottom from p_from to p_to.
void distributed_reference(t_arbre_zones& p_zone, t_reference_decoupe& pv_reference, t_vect3 p_from,
                           t_vect3 p_to) {
    (void)p_zone.Getcontour_zone()->Getpolygone_projete();
    pv_reference.GetPolygone().vider();
    pv_reference.GetPolygone().Ajouter(distributed_plane(p_zone, p_from));
    pv_reference.GetPolygone().Ajouter(distributed_plane(p_zone, p_to));
    pv_reference.SetPoint(distributed_plane(p_zone, p_from));
    // Given directly in plane coordinates, whereas the chord and the point are projected from the
    // sail.
    pv_reference.SetDirection({0.0f, 1.0f});
}

// Mode 3 divides an edge into p_parts parts, each p_ratio times as long as the one before, so a
// ratio of 1 makes them equal. Tests that need another mode or type overwrite the fields
// afterwards.
std::unique_ptr<T_BlocScriptDecoupe> distributed_block(int32_t p_parts, float p_ratio) {
    auto bloc = std::make_unique<T_BlocScriptDecoupe>();
    bloc->f_typeDecoupe = T_TypeDecoupe::TD_RepartiB;
    bloc->f_typeSeparationZone = 3;
    bloc->f_nombreDivisionEdge = p_parts;
    bloc->f_panelWidthEvolution = p_ratio;
    return bloc;
}

void distributed_expect_points(t_arbre_zones& p_zone, const t_liste_vect2& p_list,
                               const std::vector<t_vect3>& p_expected) {
    // The count is asserted first because the loop indexes p_expected by the list's own count. A
    // failed assertion leaves only this helper, and the calling test goes on.
    ASSERT_EQ(p_list.GetCount(), static_cast<int32_t>(p_expected.size()));
    for (int32_t i = 0; i < p_list.GetCount(); ++i) {
        const t_vect2 want = distributed_plane(p_zone, p_expected[static_cast<size_t>(i)]);
        EXPECT_NEAR(p_list.get_element(i)[0], want[0], 2e-3f) << i;
        EXPECT_NEAR(p_list.get_element(i)[1], want[1], 2e-3f) << i;
    }
}

TEST(ScriptEdgeDivision, DividesTheSideEdgesOnTheSail) {
    // The bottom has a middle vertex, so that the chord gives the contour's sense.
    test::FlatSailZone z({{-4, 1, 0}, {-2, 1, 0}, {0, 1, 0}, {0, 3, 0}, {-4, 3, 0}});
    t_arbre_zones& zone = z.zone();
    t_reference_decoupe reference;
    distributed_reference(zone, reference, {-4, 1, 0}, {0, 1, 0});
    const t_polygone_2d& rest = zone.Getcontour_zone()->Getpolygone_projete();
    // Four equal parts of an edge of length 2 are 0.5 long, which gives the inner points 1.5, 2
    // and 2.5. The two flags add the edge's own ends at 1 and 3, hence five points with them and
    // three without.
    auto bloc = distributed_block(4, 1.0f);
    bloc->f_AddCoutStart = true;
    bloc->f_AddCoutEnd = true;
    FindPtsExtremitesCouturesModeEdgeDivision(zone, reference, *bloc, rest, 0, 2);
    // Side 2 runs up the right edge from the chord's second point, side 1 up the left edge.
    distributed_expect_points(zone, bloc->f_liste_Ext_Cout_radiales_div_edge2,
                              {{0, 1, 0}, {0, 1.5f, 0}, {0, 2, 0}, {0, 2.5f, 0}, {0, 3, 0}});
    bloc->f_AddCoutStart = false;
    bloc->f_AddCoutEnd = false;
    FindPtsExtremitesCouturesModeEdgeDivision(zone, reference, *bloc, rest, 0, 1);
    distributed_expect_points(zone, bloc->f_liste_Ext_Cout_radiales_div_edge1,
                              {{-4, 1.5f, 0}, {-4, 2, 0}, {-4, 2.5f, 0}});
    // Once the block has laid a seam, or for another side, nothing more.
    FindPtsExtremitesCouturesModeEdgeDivision(zone, reference, *bloc, rest, 1, 1);
    FindPtsExtremitesCouturesModeEdgeDivision(zone, reference, *bloc, rest, 0, 3);
    // Points appended by the last two calls would raise these counts. They still stand at three
    // for side 1 and at five for side 2, whose list was filled while both flags were set.
    EXPECT_EQ(bloc->f_liste_Ext_Cout_radiales_div_edge1.GetCount(), 3);
    EXPECT_EQ(bloc->f_liste_Ext_Cout_radiales_div_edge2.GetCount(), 5);
    // No part: nothing.
    auto none = distributed_block(0, 1.0f);
    FindPtsExtremitesCouturesModeEdgeDivision(zone, reference, *none, rest, 0, 2);
    EXPECT_EQ(none->f_liste_Ext_Cout_radiales_div_edge2.GetCount(), 0);
}

// With a ratio of 2 the three parts measure 1, 2 and 4 shares, 7 in all, so one share of this edge
// is 1. From y = 1 the divisions fall at 1 + 1 = 2 and 2 + 2 = 4. The edge's ends at 1 and 8 are
// absent because neither flag is set.
TEST(ScriptEdgeDivision, PartsGrowByTheRatio) {
    // A right edge of 7: parts 1, 2 and 4 from its start.
    test::FlatSailZone z({{-4, 1, 0}, {-2, 1, 0}, {0, 1, 0}, {0, 8, 0}, {-4, 8, 0}});
    t_reference_decoupe reference;
    distributed_reference(z.zone(), reference, {-4, 1, 0}, {0, 1, 0});
    auto bloc = distributed_block(3, 2.0f);
    FindPtsExtremitesCouturesModeEdgeDivision(z.zone(), reference, *bloc,
                                              z.zone().Getcontour_zone()->Getpolygone_projete(), 0, 2);
    distributed_expect_points(z.zone(), bloc->f_liste_Ext_Cout_radiales_div_edge2, {{0, 2, 0}, {0, 4, 0}});
}

TEST(ScriptEdgeDivision, AnOutlineWithoutSharpVerticesHasNoEdge) {
    // A 24-gon: every vertex turns by 15 degrees.
    std::vector<t_vect3> round;
    for (int32_t i = 0; i < 24; ++i) {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / 24.0f;
        // The vertices lie on a circle of radius 1.5 around (-2, 4), so no vertex stands out as
        // the end of an edge.
        round.push_back({-2.0f + 1.5f * std::cos(a), 4.0f + 1.5f * std::sin(a), 0.0f});
    }
    test::FlatSailZone z(round);
    t_reference_decoupe reference;
    distributed_reference(z.zone(), reference, round[0], round[1]);
    auto bloc = distributed_block(4, 1.0f);
    // With this flag a found edge would give at least its start point, so an empty list shows that
    // no edge was found at all.
    bloc->f_AddCoutStart = true;
    FindPtsExtremitesCouturesModeEdgeDivision(z.zone(), reference, *bloc,
                                              z.zone().Getcontour_zone()->Getpolygone_projete(), 0, 2);
    EXPECT_EQ(bloc->f_liste_Ext_Cout_radiales_div_edge2.GetCount(), 0);
}

TEST(ScriptEdgeDivision, RadialSeamsAimAtTheDivisionPointsOfSide2) {
    test::FlatSailZone z({{-4, 1, 0}, {-2, 1, 0}, {0, 1, 0}, {0, 3, 0}, {-4, 3, 0}});
    t_arbre_zones& zone = z.zone();
    t_reference_decoupe reference;
    distributed_reference(zone, reference, {-4, 1, 0}, {0, 1, 0});
    // One block serves all four searches, in order. The division adds points only while no seam
    // has been laid, so the searches for later seams rely on the points kept in the block since
    // the first.
    auto bloc = distributed_block(4, 1.0f);
    bloc->f_typeDecoupe = T_TypeDecoupe::TD_RadialBG;
    const t_polygone_2d& rest = zone.Getcontour_zone()->Getpolygone_projete();
    t_correction_decoupe correction;
    // From the lower left corner to 1.5, 2 and 2.5 up the right edge, then no point is left.
    for (int32_t laid = 0; laid < 4; ++laid) {
        SCOPED_TRACE(laid);
        std::unique_ptr<t_couture> seam =
            Script_RechercherCoutureRadiale(zone, reference, correction, *bloc, laid, rest, rest);
        // Four parts leave three inner points, numbered 0 to 2, so the fourth search has nothing
        // to aim at and returns null.
        if (laid == 3) {
            EXPECT_EQ(seam, nullptr);
            break;
        }
        ASSERT_NE(seam, nullptr);
        const t_vect3 s = seam->GetPDebut();
        const t_vect3 e = seam->GetPFin();
        // The seam may run either way, so its ends are told apart by x before they are compared.
        const t_vect3 right = s[0] > e[0] ? s : e;
        const t_vect3 left = s[0] > e[0] ? e : s;
        EXPECT_NEAR(right[0], 0.0f, 2e-3f);
        EXPECT_NEAR(right[1], 1.5f + 0.5f * static_cast<float>(laid), 2e-3f);
        EXPECT_NEAR(left[0], -4.0f, 2e-3f);
        EXPECT_NEAR(left[1], 1.0f, 2e-3f);
    }
    // Neither list holds a point any more after the search that came back without a seam.
    EXPECT_EQ(bloc->f_liste_Ext_Cout_radiales_div_edge1.GetCount(), 0);
    EXPECT_EQ(bloc->f_liste_Ext_Cout_radiales_div_edge2.GetCount(), 0);
}

// The trapezoid with a left edge of 2 and a right edge of 1 over the bottom (-4, 1)-(0, 1).
test::FlatSailZone distributed_trapezoid() {
    return test::FlatSailZone({{-4, 1, 0}, {0, 1, 0}, {0, 2, 0}, {-4, 3, 0}});
}

// The seam's ends in the sail, its left end first.
void distributed_ends(t_couture& p_seam, t_vect2& pv_left, t_vect2& pv_right) {
    const t_vect3 s = p_seam.GetPDebut();
    const t_vect3 e = p_seam.GetPFin();
    // Comparing x works for seams that cross from side to side. For an upright seam the test is
    // false, and its start is taken as the right end.
    const bool forward = s[0] < e[0];
    pv_left = forward ? t_vect2{s[0], s[1]} : t_vect2{e[0], e[1]};
    pv_right = forward ? t_vect2{e[0], e[1]} : t_vect2{s[0], s[1]};
}

TEST(ScriptSearchDistributed, EndsDivideBothSidesInTheSameProportion) {
    struct DistributedLineCase {
        const char* name;
        float width;
        bool seam;
        t_vect2 left;
        t_vect2 right;
    };
    const std::vector<DistributedLineCase> cases = {
        // 0.5 up the longer left edge, so a quarter of the way up the right one.
        {"a quarter of the way", 0.5f, true, {-4, 1.5f}, {0, 1.25f}},
        {"three quarters of the way", 1.5f, true, {-4, 2.5f}, {0, 1.75f}},
        {"a line above the zone crosses no side", 5.0f, false, {}, {}},
    };
    for (const DistributedLineCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::FlatSailZone z = distributed_trapezoid();
        t_arbre_zones& zone = z.zone();
        t_reference_decoupe reference;
        distributed_reference(zone, reference, {-4, 1, 0}, {0, 1, 0});
        auto bloc = distributed_block(0, 1.0f);
        // Mode 0 goes by the block width, so the 0 parts given to the block above do not matter.
        bloc->f_typeSeparationZone = 0;
        bloc->f_largeurPanneau = c.width;
        bloc->f_OneStraightEdge = 1;
        const t_polygone_2d& rest = zone.Getcontour_zone()->Getpolygone_projete();
        t_correction_decoupe correction;
        std::unique_ptr<t_couture> seam =
            Script_RechercherCoutureRepartie(zone, reference, correction, *bloc, 0, rest, rest);
        if (!c.seam) {
            EXPECT_EQ(seam, nullptr);
            continue;
        }
        ASSERT_NE(seam, nullptr);
        // Geodesic whatever the straight-edge setting.
        EXPECT_NE(dynamic_cast<t_couture_Geo*>(seam.get()), nullptr);
        t_vect2 left{};
        t_vect2 right{};
        distributed_ends(*seam, left, right);
        EXPECT_NEAR(left[0], c.left[0], 2e-3f);
        EXPECT_NEAR(left[1], c.left[1], 2e-3f);
        EXPECT_NEAR(right[0], c.right[0], 2e-3f);
        EXPECT_NEAR(right[1], c.right[1], 2e-3f);
    }
}

t_polygone_2d distributed_polygon(const std::vector<t_vect2>& p_points) {
    t_polygone_2d poly;
    for (const t_vect2 p : p_points)
        poly.Ajouter(p);
    return poly;
}

// These polygons never pass through a sail or its projection, so the tolerance can be much tighter
// than the 2e-3 used for seam ends.
void distributed_expect_polygon(const t_polygone_2d& p_poly, const std::vector<t_vect2>& p_expected) {
    ASSERT_EQ(p_poly.GetCount(), static_cast<int32_t>(p_expected.size()));
    for (int32_t i = 0; i < p_poly.GetCount(); ++i) {
        EXPECT_NEAR(p_poly.get_element(i)[0], p_expected[static_cast<size_t>(i)][0], 1e-5f) << i;
        EXPECT_NEAR(p_poly.get_element(i)[1], p_expected[static_cast<size_t>(i)][1], 1e-5f) << i;
    }
}

TEST(ScriptSearchDistributed, ContourArcs) {
    // A closed pentagon whose points are numbered by their x.
    const t_polygone_2d pentagon = distributed_polygon({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {0, 0}});
    struct DistributedArcCase {
        const char* name;
        // i1 and i3 are the ends of the arc, i2 and i4 the indices to avoid. In the first case the
        // arc from 1 to 3 is free of 4 and is copied directly. In the second, 2 lies between 1 and
        // 3, so the copy starts at 3 and goes by 4 and 0 to 1; it passes 4 although that is an
        // avoided index too. In the third, 5 becomes 0, and the arc from 0 to 2 is blocked by 1.
        int32_t i1, i2, i3, i4;
        std::vector<t_vect2> arc;
    };
    const std::vector<DistributedArcCase> cases = {
        {"avoided indices outside", 1, 4, 3, 4, {{1, 0}, {2, 0}, {3, 0}}},
        {"an avoided index inside: the other way round", 1, 2, 3, 4, {{3, 0}, {4, 0}, {0, 0}, {1, 0}}},
        {"the closing index counts as 0", 5, 1, 2, 1, {{2, 0}, {3, 0}, {4, 0}, {0, 0}}},
    };
    for (const DistributedArcCase& c : cases) {
        SCOPED_TRACE(c.name);
        t_polygone_2d arc;
        // The closing point repeats point 0, yet an arc passing there must contain it once: 3, 4,
        // 0, 1 and not 3, 4, 0, 0, 1.
        CopyContourArc(arc, pentagon, c.i1, c.i2, c.i3, c.i4);
        distributed_expect_polygon(arc, c.arc);
    }
}

TEST(ScriptSearchDistributed, ArcEndsProlonged) {
    struct DistributedExtendCase {
        const char* name;
        std::vector<t_vect2> points;
        std::vector<t_vect2> extended;
    };
    const std::vector<DistributedExtendCase> cases = {
        {"two points", {{0, 0}, {1, 0}}, {{-1, 0}, {0, 0}, {1, 0}, {2, 0}}},
        {"three points: along the chord",
         {{0, 0}, {1, 0}, {1, 1}},
         {{-1, -1}, {0, 0}, {1, 0}, {1, 1}, {2, 2}}},
        {"five points: from the fourth",
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}},
         {{-3, -1}, {0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {6, 2}}},
        {"one point stays", {{1, 1}}, {{1, 1}}},
    };
    for (const DistributedExtendCase& c : cases) {
        SCOPED_TRACE(c.name);
        t_polygone_2d poly = distributed_polygon(c.points);
        // The polygon is changed in place and gains one point at each end. In these cases the step
        // is the vector from the first point to the last: for the five points it is (3, 1), so the
        // new ends are (0, 0) - (3, 1) = (-3, -1) and (3, 1) + (3, 1) = (6, 2). A single point
        // gives no direction and is left alone.
        ExtendArcEnds(poly);
        distributed_expect_polygon(poly, c.extended);
    }
}

TEST(ScriptSearchDistributed, TheRebuildFansSeamsBetweenTheSideEdges) {
    const test::ScopedLayoutScriptOperations operations;
    test::FlatSailZone z = distributed_trapezoid();
    auto bloc = distributed_block(4, 1.0f);
    bloc->f_recouvrement = 0.0f;
    z.zone().GetscriptDecoupe().Ajouter(std::move(bloc));
    Script_reconstruire_selon_script(z.zone(), false, nullptr);
    // Four parts have three divisions between them, and the ends of the edges get no seam.
    ASSERT_EQ(z.zone().NbCoutures(), 3);
    // The block advances from the luff: it divides the foot and the head (from (-4, 3) to (0, 2))
    // in quarters, so each seam is upright.
    std::vector<float> feet;
    for (int32_t i = 0; i < 3; ++i) {
        const t_vect3 s = z.zone().get_couture(i)->GetPDebut();
        const t_vect3 e = z.zone().get_couture(i)->GetPFin();
        const t_vect3 foot = s[1] < e[1] ? s : e;
        const t_vect3 head = s[1] < e[1] ? e : s;
        EXPECT_NEAR(foot[1], 1.0f, 2e-3f) << i;
        // Foot and head both span the same 4 in x, so equal fractions of each fall at the same x
        // although the head is slanted and longer.
        EXPECT_NEAR(head[0], foot[0], 2e-3f) << i;
        // The head drops from 3 to 2 over a width of 4, so at x = -3 it is at 3 - 1 / 4 = 2.75.
        EXPECT_NEAR(head[1], 3.0f - (head[0] + 4.0f) / 4.0f, 2e-3f) << i;
        feet.push_back(foot[0]);
    }
    // Sorting makes the check independent of the order in which the rebuild stored the seams. The
    // quarters of the foot from -4 to 0 are then -3, -2 and -1.
    std::sort(feet.begin(), feet.end());
    EXPECT_NEAR(feet[0], -3.0f, 2e-3f);
    EXPECT_NEAR(feet[1], -2.0f, 2e-3f);
    EXPECT_NEAR(feet[2], -1.0f, 2e-3f);
}

} // namespace
} // namespace tv
