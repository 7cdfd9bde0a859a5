/*
 * Checks the 2D crossing routines: an endless line against a polyline, two polylines against each
 * other, and a point projected on a polyline. Results come back in a record with up to two points,
 * their segment indices, a count and a success flag, or in parallel lists when every crossing is
 * wanted. Many records start out filled with odd values, which shows whether a routine wrote a
 * field or left it alone. Two faster searches are compared with a plain walk over the segments, on
 * shapes chosen for repeated points, vertices on the line and coordinates where float rounding
 * shows.
 */
#include "curves/crossings2d.h"

#include "support/float_matchers.h"
#include "support/polygons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <random>
#include <vector>

namespace tv {
namespace {

using test::poly;

using test::NearVec;

// Closed by repeating the first point, which gives four segments: 0 bottom, 1 right, 2 top, 3
// left. The indices expected in the tests below rest on this order.
t_polygone_2d carre_unite() {
    return poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
}

// A result record the routines under test must overwrite or leave alone.
t_res_idpoly temoin() {
    // These values differ from one another and from what the tests expect of a real result, so an
    // untouched field stands out.
    t_res_idpoly r;
    r.point = {t_vect2{9, 9}, t_vect2{8, 8}};
    r.indice = {77, 66};
    r.nombre = 55;
    r.inter_Ok = true;
    r.position = 44;
    return r;
}

// Slot 0 is the crossing met first when travelling along the direction. Going towards -x, the side
// x = 1 (segment 1) comes before x = -1 (segment 3), and turning the direction round swaps the
// slots.
TEST(LineCrossings, TwoExtremeCrossingsOrderedAlongTheDirection) {
    const t_polygone_2d carre = poly({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}});
    struct Case {
        t_vect2 dir;
        t_vect2 premier, second;
        int32_t idPremier, idSecond;
    };
    for (const Case& c : {Case{{-1, 0}, {1, 0}, {-1, 0}, 1, 3}, Case{{1, 0}, {-1, 0}, {1, 0}, 3, 1}}) {
        t_res_idpoly r = temoin();
        IntersectLineWithPolyline(carre, {0, 0}, c.dir, r);
        EXPECT_TRUE(r.inter_Ok);
        EXPECT_EQ(r.nombre, 2);
        EXPECT_THAT(r.point[0], NearVec(c.premier, 1e-6));
        EXPECT_THAT(r.point[1], NearVec(c.second, 1e-6));
        EXPECT_EQ(r.indice[0], c.idPremier);
        EXPECT_EQ(r.indice[1], c.idSecond);
    }

    // More than two crossings: the outermost along the line.
    const t_polygone_2d zigzag = poly({{0, -1}, {1, 1}, {2, -1}, {3, 1}});
    // The zigzag meets y = 0 at 0.5, 1.5 and 2.5. The middle one is dropped, and as the direction
    // is -x, 2.5 comes first.
    t_res_idpoly r = temoin();
    IntersectLineWithPolygon2d(zigzag, {0, 0}, {-1, 0}, r);
    EXPECT_TRUE(r.inter_Ok);
    EXPECT_THAT(r.point[0], NearVec(t_vect2{2.5f, 0}, 1e-6));
    EXPECT_THAT(r.point[1], NearVec(t_vect2{0.5f, 0}, 1e-6));

    // A line touching a single vertex, or a polyline too short, is no usable crossing.
    const t_polygone_2d toit = poly({{0, 0}, {1, 1}, {2, 0}});
    // The line y = 1 meets the peak (1, 1), which both segments share, yet it counts once. The
    // flag needs two crossings, so it stays false.
    r = temoin();
    IntersectLineWithPolyline(toit, {0, 1}, {1, 0}, r);
    EXPECT_FALSE(r.inter_Ok);
    EXPECT_EQ(r.nombre, 1);
    r = temoin();
    IntersectLineWithPolyline(poly({{0, 0}}), {0, 0}, {1, 0}, r);
    EXPECT_FALSE(r.inter_Ok);
    EXPECT_EQ(r.nombre, 0);
}

// The index answers exactly what the walk over the whole polyline answers: the same crossings kept,
// the same tie rules at vertices, the same bits.
TEST(LineCrossings, IndexOfOneDirectionAnswersAsTheWholeWalk) {
    // A flat leech: 501 points rising along the chord with a round across it.
    t_polygone_2d leech;
    // The x part moves by at most 0.3 * 0.25 = 0.075 while y climbs from 0 to 12, so a level line
    // meets this shape once at most.
    for (int i = 0; i <= 500; ++i) {
        const float s = float(i) / 500;
        leech.Ajouter({-5 + 0.3f * s * (1 - s), 12 * s});
    }
    // Runs that turn back, points repeated, a stretch along the lines and vertices on them.
    t_polygone_2d spiral;
    // The angle reaches 0.05 * 399 = 19.95, a little over three turns, so a line near the centre
    // cuts many separate runs.
    for (int i = 0; i < 400; ++i) {
        const double a = 0.05 * i;
        spiral.Ajouter({float(a * std::cos(a)), float(a * std::sin(a))});
    }
    // Points bunched towards one end and stretches of one position: the runs' buckets are uneven.
    t_polygone_2d bunched;
    // The cube packs the points near y = 0: the first thirty lie below 0.008 of a height of 8.
    // Every fiftieth point is followed by another at the same height, which makes a level stretch.
    for (int i = 0; i <= 300; ++i) {
        const float s = float(i) / 300;
        bunched.Ajouter({-2 + 0.1f * s, 8 * s * s * s});
        if (i % 50 == 0)
            bunched.Ajouter({-1.5f, 8 * s * s * s});
    }
    const t_polygone_2d zigzag = poly({{0, -1}, {1, 1}, {1, 1}, {2, -1}, {2, 0}, {3, 0}, {3, 1}, {4, -1}});
    struct Case {
        const char* quoi;
        t_polygone_2d polyline;
        t_vect2 dir;
    };
    const Case cases[] = {
        {"leech", leech, {-12, 0}},
        {"leech, slanted lines", leech, {3, -1}},
        {"spiral", spiral, {1, 0.25f}},
        {"bunched", bunched, {1, 0}},
        {"bunched, falling", bunched, {-1, 0}},
        {"zigzag", zigzag, {1, 0}},
        {"zigzag, upright lines", zigzag, {0, 1}},
        {"square", carre_unite(), {1, 0}},
        // Far out the side tests round: through (0.75, 0) the second point
        // tests as on the line, though it lies a quarter beyond it.
        {"far out", poly({{16777216, 16777205}, {16777216, 16777215}, {16777200, 16777230}}), {1, 1}},
        {"one point", poly({{0, 0}}), {1, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quoi);
        // Built once for one polyline and one direction, then asked for many lines.
        const LineCrossingsIndex index(c.polyline, c.dir);
        // Lines through every vertex, between vertices, and beyond the polyline on both sides.
        std::vector<t_vect2> through;
        // Lines through the vertices themselves bring out the tie rules, where two neighbouring
        // segments share the crossing. The shifted copies are mostly ordinary crossings.
        for (const t_vect2& p : c.polyline) {
            through.push_back(p);
            through.push_back({p[0] + 0.37f, p[1] - 0.21f});
        }
        for (float k = -20; k <= 20; k += 0.73f)
            through.push_back({k, -k / 3});
        // This is the line meant for the far-out case. A float just below 2^24 holds whole numbers
        // only, so 16777216 - 0.75 comes out as 16777215, equal to the second point's y, and the
        // point seems to lie on the slanted line.
        through.push_back({0.75f, 0});
        for (const t_vect2& q : through) {
            // Both records start with the same values, so a field that one search writes and the
            // other leaves alone shows up as a difference. The points are compared exactly,
            // without a tolerance.
            t_res_idpoly walked = temoin();
            t_res_idpoly indexed = temoin();
            IntersectLineWithPolyline(c.polyline, q, c.dir, walked);
            index.Intersect(q, c.dir, indexed);
            ASSERT_EQ(indexed.nombre, walked.nombre) << q[0] << " " << q[1];
            EXPECT_EQ(indexed.inter_Ok, walked.inter_Ok);
            EXPECT_EQ(indexed.point, walked.point);
            EXPECT_EQ(indexed.indice, walked.indice);
            EXPECT_EQ(indexed.position, walked.position);
        }
        // Another direction walks the whole polyline.
        t_res_idpoly walked = temoin();
        // For the far-out case (1, 1) is the index's own direction, so there the indexed search is
        // asked once more; for the others the direction differs from the one it was built with.
        t_res_idpoly indexed = temoin();
        IntersectLineWithPolyline(c.polyline, {0.5f, 0.5f}, {1, 1}, walked);
        index.Intersect({0.5f, 0.5f}, {1, 1}, indexed);
        EXPECT_EQ(indexed.nombre, walked.nombre);
        EXPECT_EQ(indexed.point, walked.point);
    }
}

// Puts the crossing nearer to a reference point first. At equal distance slot 1 wins: (2, 5) is as
// far from (0, 0) as from (4, 0), and the answer is (4, 0). The segment indices are 1 and 2, so
// the far one is 3 minus the near one.
TEST(LineCrossings, NearestFirstAndSwap) {
    t_res_idpoly r;
    r.point = {t_vect2{0, 0}, t_vect2{4, 0}};
    r.indice = {1, 2};
    r.nombre = 2;
    r.inter_Ok = true;
    struct Case {
        const char* quoi;
        t_vect2 ref;
        t_vect2 proche;
        int32_t idProche;
    };
    for (const Case& c : {Case{"near slot 0", {1, 0}, {0, 0}, 1}, Case{"near slot 1", {3, 0}, {4, 0}, 2},
                          Case{"tie goes to slot 1", {2, 5}, {4, 0}, 2}}) {
        t_vect2 proche{}, loin{};
        int32_t idProche = -1, idLoin = -1;
        bool ok = false;
        ResIdPolyNearestFirst(c.ref, r, proche, loin, idProche, idLoin, ok);
        EXPECT_EQ(proche, c.proche) << c.quoi;
        EXPECT_EQ(idProche, c.idProche) << c.quoi;
        EXPECT_EQ(idLoin, 3 - c.idProche) << c.quoi;
        EXPECT_TRUE(ok) << c.quoi;
    }

    // With one crossing, both outputs come from slot 0 even though (9, 9) is nearer to the stale
    // point in slot 1. The last output repeats the record's flag, so it turns false.
    t_res_idpoly un = r;
    un.nombre = 1;
    un.inter_Ok = false;
    t_vect2 proche{}, loin{};
    int32_t idProche = -1, idLoin = -1;
    bool ok = true;
    ResIdPolyNearestFirst({9, 9}, un, proche, loin, idProche, idLoin, ok);
    EXPECT_EQ(proche, (t_vect2{0, 0}));
    EXPECT_EQ(loin, (t_vect2{0, 0}));
    EXPECT_EQ(idLoin, 1);
    EXPECT_FALSE(ok);

    // With no crossing the outputs are left as they were, so a caller has to look at the count
    // before using them.
    t_res_idpoly aucun = r;
    aucun.nombre = 0;
    proche = loin = {7, 7};
    idProche = idLoin = 5;
    ResIdPolyNearestFirst({0, 0}, aucun, proche, loin, idProche, idLoin, ok);
    EXPECT_EQ(proche, (t_vect2{7, 7}));
    EXPECT_EQ(idLoin, 5);

    t_res_idpoly s = r;
    ResIdPolySwap(s);
    EXPECT_EQ(s.point[0], r.point[1]);
    EXPECT_EQ(s.indice[0], 2);
    EXPECT_EQ(s.indice[1], 1);
    // A swap needs two crossings: with a count of 1 the record stays as it is, and index 2 remains
    // in slot 0.
    s.nombre = 1;
    ResIdPolySwap(s);
    EXPECT_EQ(s.indice[0], 2);
}

TEST(PolylineCrossings, BothPolylinesGetTheirOwnIndices) {
    // The middle vertex lies inside the square, so the right side is crossed by segment 1 of this
    // line and the left side by segment 0. Both records list the crossings in the same order,
    // which follows the square's segments 1 and 3.
    const t_polygone_2d horizontale = poly({{-1, 0.5f}, {0.5f, 0.5f}, {2, 0.5f}});
    t_res_idpoly a = temoin(), b = temoin();
    IntersectPolylinesBoth(carre_unite(), horizontale, a, b);
    EXPECT_EQ(a.nombre, 2);
    EXPECT_TRUE(a.inter_Ok && b.inter_Ok);
    EXPECT_FLOAT_EQ(a.position, -1);
    EXPECT_FLOAT_EQ(b.position, -1);
    // Square segments 1 and 3, crossed by horizontal segments 1 and 0.
    EXPECT_THAT(a.point[0], NearVec(t_vect2{1, 0.5f}, 1e-6));
    EXPECT_THAT(a.point[1], NearVec(t_vect2{0, 0.5f}, 1e-6));
    EXPECT_EQ(a.indice[0], 1);
    EXPECT_EQ(a.indice[1], 3);
    EXPECT_EQ(b.point, a.point);
    EXPECT_EQ(b.indice[0], 1);
    EXPECT_EQ(b.indice[1], 0);
    EXPECT_EQ(IntersectPolylines(carre_unite(), horizontale).indice, a.indice);

    // Three crossings: the two farthest apart.
    const t_polygone_2d zigzag = poly({{0, -1}, {1, 1}, {2, -1}, {4, 1}});
    // The crossings lie at x = 0.5, 1.5 and 3. The pair 0.5 and 3 is farthest apart and is kept,
    // and the count says 2, not 3.
    t_res_idpoly z = temoin(), zb = temoin();
    IntersectPolylinesBoth(zigzag, poly({{-5, 0}, {5, 0}}), z, zb);
    EXPECT_EQ(z.nombre, 2);
    EXPECT_THAT(z.point[0], NearVec(t_vect2{0.5f, 0}, 1e-6));
    EXPECT_THAT(z.point[1], NearVec(t_vect2{3, 0}, 1e-6));
    EXPECT_EQ(z.indice[0], 0);
    EXPECT_EQ(z.indice[1], 2);

    // One crossing.
    t_res_idpoly u = temoin(), ub = temoin();
    // A single crossing is stored in slot 0 but the flag stays false, as these records count as
    // good with two crossings.
    IntersectPolylinesBoth(carre_unite(), poly({{0.5f, 0.5f}, {0.5f, 3}}), u, ub);
    EXPECT_EQ(u.nombre, 1);
    EXPECT_FALSE(u.inter_Ok);
    EXPECT_THAT(u.point[0], NearVec(t_vect2{0.5f, 1}, 1e-6));
    EXPECT_EQ(u.indice[0], 2);
    EXPECT_EQ(ub.indice[0], 0);

    // Disjoint frames, or a first polyline of two points: no crossing and B left alone.
    for (const t_polygone_2d& A : {carre_unite(), poly({{0, 0}, {1, 1}})}) {
        t_res_idpoly ra = temoin(), rb = temoin();
        // The two-point polyline is paired with a line that really crosses it at (0.5, 0.5), so
        // the empty answer comes from its length and not from its place. B still holds 55 and 77
        // afterwards, so callers must not read it after such a call.
        IntersectPolylinesBoth(A, A.GetCount() > 2 ? poly({{3, 3}, {4, 4}}) : horizontale, ra, rb);
        EXPECT_EQ(ra.nombre, 0);
        EXPECT_FALSE(ra.inter_Ok);
        EXPECT_FLOAT_EQ(ra.position, -1);
        EXPECT_EQ(rb.nombre, 55);
        EXPECT_EQ(rb.indice[0], 77);
    }
    // Overlapping frames without a crossing: B says no crossing too.
    t_res_idpoly ra = temoin(), rb = temoin();
    // The diagonal lies wholly inside the square, so the frames overlap and the search does run.
    // Both records are then reset, unlike the early exits above.
    IntersectPolylinesBoth(carre_unite(), poly({{0.25f, 0.25f}, {0.75f, 0.75f}}), ra, rb);
    EXPECT_EQ(ra.nombre, 0);
    EXPECT_EQ(rb.nombre, 0);
    EXPECT_FALSE(rb.inter_Ok);
    EXPECT_FLOAT_EQ(rb.position, -1);
}

TEST(PolylineCrossings, FirstCrossingAlongAPolylinePrefersOrdinarySegments) {
    // The first two points of each polyline are closer than 1e-5: the first segment is joined.
    struct Case {
        const char* quoi;
        std::vector<t_vect2> ligne;
        t_vect2 point;
        int32_t segment;
    };
    // In the first two cases the opening points are 0.000005 and 0.000004 apart, under the 1e-5
    // limit. In the plain case they are 0.2 apart, so no segment is set aside.
    const Case cases[] = {
        // The joined segment crosses the left edge, and so does the ordinary one after it.
        {"ordinary segment wins", {{-0.5f, 0.5f}, {-0.499995f, 0.5f}, {0.5f, 0.5f}, {0.5f, 2}}, {0, 0.5f}, 1},
        // Only the joined segment crosses: it is used.
        {"joined segment as fallback", {{-0.000003f, 0.5f}, {0.000001f, 0.5f}, {0.5f, 0.5f}}, {0, 0.5f}, 0},
        {"plain crossing", {{0.5f, 0.5f}, {0.5f, 0.7f}, {0.5f, 2}}, {0.5f, 1}, 1},
    };
    for (const Case& c : cases) {
        t_polygone_2d ligne;
        for (const t_vect2& P : c.ligne)
            ligne.Ajouter(P);
        t_res_idpoly r = temoin();
        // Here one crossing is a full success: the count is 1 and the flag is true, unlike in
        // IntersectPolylinesBoth. Slot 0 of the indices names the polygon's segment and slot 1 the
        // polyline's.
        FirstCrossingAlongPolyline(carre_unite(), ligne, r);
        EXPECT_TRUE(r.inter_Ok) << c.quoi;
        EXPECT_EQ(r.nombre, 1) << c.quoi;
        EXPECT_THAT(r.point[0], NearVec(c.point, 1e-5)) << c.quoi;
        EXPECT_EQ(r.indice[1], c.segment) << c.quoi;
    }

    // The left edge is the last one, (0, 1) -> (0, 0), visited first: the crossing lies halfway.
    t_res_idpoly r = temoin();
    // The left edge runs down from y = 1, so a crossing at y = 0.25 lies 1 - 0.25 = 0.75 of the
    // way along it, and that is the position stored.
    FirstCrossingAlongPolyline(carre_unite(), poly({{-1, 0.25f}, {0.5f, 0.25f}}), r);
    EXPECT_EQ(r.indice[0], 3);
    EXPECT_NEAR(r.position, 0.75, 1e-6);

    r = temoin();
    FirstCrossingAlongPolyline(carre_unite(), poly({{2, 2}, {3, 3}}), r);
    EXPECT_FALSE(r.inter_Ok);
    EXPECT_EQ(r.nombre, 0);
    EXPECT_FLOAT_EQ(r.position, -1);
}

// The three lists run in parallel: entry k gives the polygon segment, the polyline segment and the
// point of one crossing. Two crossings on one polyline segment follow its travel, so reversing the
// line turns 3, 1 into 1, 3.
TEST(PolylineCrossings, EveryCrossingInOrderAlongThePolyline) {
    struct Case {
        const char* quoi;
        std::vector<t_vect2> ligne;
        std::vector<int32_t> idsPolygone, idsPolyline;
        std::vector<t_vect2> points;
    };
    const Case cases[] = {
        {"both on one segment", {{-1, 0.5f}, {2, 0.5f}}, {3, 1}, {0, 0}, {{0, 0.5f}, {1, 0.5f}}},
        {"backwards on one segment", {{2, 0.5f}, {-1, 0.5f}}, {1, 3}, {0, 0}, {{1, 0.5f}, {0, 0.5f}}},
        {"one per segment", {{-1, 0.5f}, {0.5f, 0.5f}, {0.5f, 2}}, {3, 2}, {0, 1}, {{0, 0.5f}, {0.5f, 1}}},
        {"none", {{2, 2}, {3, 3}}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        t_polygone_2d ligne;
        for (const t_vect2& P : c.ligne)
            ligne.Ajouter(P);
        t_liste_indice idsPolygone, idsPolyline;
        t_liste_vect2 points;
        // Old entries must be gone after the call, or the counts below would be one too high.
        idsPolygone.ajouter(99);
        points.Ajouter({9, 9});
        PolylineCrossingsWithPolygon(carre_unite(), ligne, idsPolygone, idsPolyline, points);
        ASSERT_EQ(points.GetCount(), int32_t(c.points.size())) << c.quoi;
        for (size_t k = 0; k < c.points.size(); ++k) {
            EXPECT_EQ(idsPolygone.get_valeur(int32_t(k)), c.idsPolygone[k]) << c.quoi;
            EXPECT_EQ(idsPolyline.get_valeur(int32_t(k)), c.idsPolyline[k]) << c.quoi;
            EXPECT_THAT(points.get_element(int32_t(k)), NearVec(c.points[k], 1e-6)) << c.quoi;
        }
    }

    // Lists that do not exist yet are created.
    std::unique_ptr<t_liste_indice> idsPolygone, idsPolyline;
    std::unique_ptr<t_liste_vect2> points;
    PolylineCrossingsWithPolygon(carre_unite(), poly({{-1, 0.5f}, {2, 0.5f}}), idsPolygone, idsPolyline,
                                 points);
    ASSERT_TRUE(idsPolygone && idsPolyline && points);
    EXPECT_EQ(points->GetCount(), 2);

    int32_t idSeg = -1;
    t_vect2 X{};
    bool trouve = false;
    // The segment goes down from the middle of the square and leaves through the bottom side,
    // segment 0.
    SegmentCrossingWithPolyline(carre_unite(), {0.5f, 0.5f}, {0.5f, -1}, idSeg, X, trouve);
    EXPECT_TRUE(trouve);
    EXPECT_EQ(idSeg, 0);
    EXPECT_THAT(X, NearVec(t_vect2{0.5f, 0}, 1e-6));
}

// The crossings of a polyline with a long polygon are those of each segment searched over every
// polygon segment in order, also where a crossing is accepted only at its ends: polylines from the
// polygon's vertices, ending on its edges, tiny or long, far from the origin or near it.
TEST(PolylineCrossings, SameAsEverySegmentSearchedInOrder) {
    // The plain reference: it takes the polyline segments one by one and asks for the next
    // crossing until none is left. Restarting at j + 1 steps past the polygon segment just found,
    // so the loop moves on and comes to an end.
    auto every = [](const t_polygone_2d& p_polygon, const t_polygone_2d& p_polyline, t_liste_indice& pv_ids,
                    t_liste_indice& pv_idsLine, t_liste_vect2& pv_points) {
        const auto& pl = p_polyline.Elements();
        for (size_t i = 0; i + 1 < pl.size(); ++i) {
            int32_t depart = 0;
            for (;;) {
                bool trouve = false;
                t_vect2 X{};
                int32_t j = -1;
                SegmentCrossingWithPolylineFrom(p_polygon, pl[i], pl[i + 1], 0.0f, depart, trouve, X, j);
                if (!trouve)
                    break;
                pv_ids.ajouter(j);
                pv_idsLine.ajouter(int32_t(i));
                pv_points.Ajouter(X);
                depart = j + 1;
            }
        }
    };
    // A fixed seed gives the same shapes on each run with a given standard library, so a failure
    // can be repeated from the scale, offset and q printed with it.
    std::mt19937 rng(211);
    std::uniform_real_distribution<double> u01(0, 1);
    int32_t crossings = 0;
    // Six combinations, with 60 polylines of 20 points each. At offset 1000 neighbouring floats
    // are about 0.00006 apart, so the outline of scale 0.0001 falls onto a handful of distinct
    // values and many of its segments have no length.
    for (const double scale : {1e-4, 1.0, 30.0}) {
        for (const double offset : {0.0, 1000.0}) {
            // A wavy outline of 300 points, with repeated points and a spike of zero width.
            std::vector<t_vect2> outline;
            for (int32_t k = 0; k <= 300; ++k) {
                const double a = 2 * std::numbers::pi * k / 300;
                // The radius swings between 0.8 and 1.2 times the scale in seven waves, so a
                // straight line can enter and leave the outline several times.
                const double r = scale * (1 + 0.2 * std::sin(7 * a));
                outline.push_back({float(offset + r * std::cos(a)), float(offset + r * std::sin(a))});
                if (k % 37 == 0)
                    outline.push_back(outline.back());
                if (k == 150) {
                    // Goes out to twice the scale and straight back: once the tip is added, size()
                    // - 2 is the point before it. That point is at angle pi on the left, so the
                    // spike runs right through the outline and overlaps itself.
                    outline.push_back({float(offset + 2 * scale), float(offset)});
                    outline.push_back(outline[outline.size() - 2]);
                }
            }
            t_polygone_2d polygon;
            for (const t_vect2 v : outline)
                polygon.Ajouter(v);
            for (int32_t q = 0; q < 60; ++q) {
                std::vector<t_vect2> line;
                for (int32_t k = 0; k < 20; ++k) {
                    // Multiplying by size() - 1 keeps the index within the vector even if a draw
                    // came out as 1.
                    const t_vect2 a = outline[size_t(u01(rng) * double(outline.size() - 1))];
                    const t_vect2 b = outline[size_t(u01(rng) * double(outline.size() - 1))];
                    const double t = u01(rng);
                    // The kinds take turns along the line, five points of each, and q shifts which
                    // kind comes first.
                    switch ((q + k) % 4) {
                    case 0:
                        line.push_back(a);
                        break; // a vertex
                    case 1:    // on an edge
                        // The two vertices are drawn independently, so this point lies on the
                        // straight line between any two of them, which need not be neighbours on
                        // the outline.
                        line.push_back({float(a[0] + t * (b[0] - a[0])), float(a[1] + t * (b[1] - a[1]))});
                        break;
                    case 2: // just beside a vertex
                        // The shift is at most 0.00000005 of the scale. At offset 1000 it is lost
                        // in rounding and the point falls back on the vertex, while at offset 0 it
                        // may move x by a step.
                        line.push_back({float(a[0] + scale * 1e-7 * (t - 0.5)), a[1]});
                        break;
                    default:
                        line.push_back({float(offset + 3 * scale * (u01(rng) - 0.5)),
                                        float(offset + 3 * scale * (u01(rng) - 0.5))});
                    }
                }
                t_polygone_2d polyline;
                for (const t_vect2 v : line)
                    polyline.Ajouter(v);
                t_liste_indice ids, idsLine, expectedIds, expectedIdsLine;
                t_liste_vect2 points, expectedPoints;
                PolylineCrossingsWithPolygon(polygon, polyline, ids, idsLine, points);
                every(polygon, polyline, expectedIds, expectedIdsLine, expectedPoints);
                // The search's order within a segment is by distance; the reference keeps index order.
                ASSERT_EQ(points.GetCount(), expectedPoints.GetCount()) << scale << " " << offset << " " << q;
                // Each crossing must have an exact twin in the reference, with the same two
                // segments and the same point bits. The counts have just been found equal, so one
                // count bounds both loops.
                for (int32_t k = 0; k < points.GetCount(); ++k) {
                    bool same = false;
                    for (int32_t m = 0; m < points.GetCount() && !same; ++m)
                        same = expectedIds.get_valeur(m) == ids.get_valeur(k) &&
                               expectedIdsLine.get_valeur(m) == idsLine.get_valeur(k) &&
                               expectedPoints.get_element(m) == points.get_element(k);
                    EXPECT_TRUE(same) << scale << " " << offset << " " << q << " crossing " << k;
                }
                crossings += points.GetCount();
            }
        }
    }
    // Two searches that both found nothing would agree as well. This total proves that the
    // comparison had real crossings to work on.
    EXPECT_GT(crossings, 3000);
}

TEST(PointsOnPolylines, ProjectionAndSegmentFrame) {
    const t_polygone_2d l = poly({{0, 0}, {2, 0}, {2, 2}});
    struct Case {
        const char* quoi;
        t_vect2 P;
        t_vect2 projete;
        int32_t idSeg;
    };
    // From (3, -1) both segments have (2, 0) as their nearest point, and the lower index is kept.
    // From (20000, 0) the polyline is 19998 or more away, so no segment qualifies: the point
    // itself comes back with index -1.
    const Case cases[] = {
        {"onto the first segment", {1, -1}, {1, 0}, 0},
        {"onto the second segment", {3, 1}, {2, 1}, 1},
        {"the shared vertex goes to the first segment", {3, -1}, {2, 0}, 0},
        {"farther than 10000", {20000, 0}, {20000, 0}, -1},
    };
    for (const Case& c : cases) {
        int32_t idSeg = 42;
        t_vect2 projete{};
        ProjectPointOnPolylineIdx(c.P, l, idSeg, projete);
        EXPECT_THAT(projete, NearVec(c.projete, 1e-6)) << c.quoi;
        EXPECT_EQ(idSeg, c.idSeg) << c.quoi;
        EXPECT_THAT(ProjectPointOnPolyline(c.P, l), NearVec(c.projete, 1e-6)) << c.quoi;
    }
    int32_t idSeg = 42;
    t_vect2 projete{};
    // A single point makes no segment, so the answer is the same as for a point too far away: the
    // point itself and index -1.
    ProjectPointOnPolylineIdx({1, 1}, poly({{0, 0}}), idSeg, projete);
    EXPECT_EQ(idSeg, -1);
    EXPECT_EQ(projete, (t_vect2{1, 1}));

    float v = 0, u = 0;
    // u is the share of the way along the segment and v the distance to its left, both divided by
    // the segment's length. For (2, 2) over (1, 1) to (3, 1) each is 1 / 2. Note that v comes
    // before u among the outputs.
    SegmentFrameCoordsAdim({1, 1}, {3, 1}, {2, 2}, v, u);
    EXPECT_FLOAT_EQ(u, 0.5f);
    EXPECT_FLOAT_EQ(v, 0.5f);
    // The segment points up, so x = 1 lies on its right and v is -1 / 2. u is 4 / 2 = 2, past the
    // end, and is not clamped.
    SegmentFrameCoordsAdim({0, 0}, {0, 2}, {1, 4}, v, u);
    EXPECT_FLOAT_EQ(u, 2);
    EXPECT_FLOAT_EQ(v, -0.5f);
}

} // namespace
} // namespace tv
