/*
 * Checks how mast section outlines are turned into rings with the same number of points, so that
 * points of equal index match from one section to the next. The helpers build outlines and a
 * parameter set, rings_of runs DiscretiserSections on it, and most tests repeat this for methods 0
 * to 6. The last tests call the building blocks directly: the half outline, the pairing of corners
 * by their angles, the shifting of a corner's index and the graded spacing. The parameter set is
 * both input and output, since the build may reorder the outlines in it.
 */
#include "rig/mast_sections.h"

#include "foundation/vect_math.h"
#include "rig/pmat.h"
#include "support/recording_notifier.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace tv {
namespace {

constexpr double kPi = std::numbers::pi;

// Repeats the first point at the end, so n points give n + 1. The list must not be empty.
t_polygone_2d closed(std::vector<t_vect2> points) {
    t_polygone_2d p;
    for (const t_vect2& q : points)
        p.Ajouter(q);
    p.Ajouter(points.front());
    return p;
}

// a and b are half sides. The points (a, 0) and (-a, 0) lie on the centre line, where the outline
// is cut into halves, so a cut there needs no new point. With the closing point there are seven.
t_polygone_2d rectangle(float a, float b) {
    return closed({{a, 0}, {a, b}, {-a, b}, {-a, 0}, {-a, -b}, {a, -b}});
}

// A rectangle with a sail-track bump at its back, on the centre line.
t_polygone_2d bumped(float a, float b) {
    // For a = 0.1 and b = 0.05 the bump leaves the back edge at y = 0.015 and reaches x = -0.12
    // between y = 0.01 and -0.01.
    return closed({{a, 0},
                   {a, b},
                   {-a, b},
                   {-a, 0.3f * b},
                   {-a - 0.4f * b, 0.2f * b},
                   {-a - 0.4f * b, -0.2f * b},
                   {-a, -0.3f * b},
                   {-a, -b},
                   {a, -b}});
}

t_polygone_2d circle(float r, int n) {
    std::vector<t_vect2> pts;
    for (int k = 0; k < n; ++k)
        pts.push_back({float(r * std::cos(2 * kPi * k / n)), float(r * std::sin(2 * kPi * k / n))});
    return closed(pts);
}

// An open outline turning one and three quarter times: its centre line crosses it four times.
t_polygone_2d spiral(float r, int perTurn) {
    // Runs from -10 to 620 degrees, so the centre line is crossed at 0, 180, 360 and 540 degrees
    // and neither end lies on it.
    t_polygone_2d p;
    for (double deg = -10; deg <= 620; deg += 360.0 / perTurn)
        p.Ajouter({float(r * std::cos(deg * kPi / 180)), float(r * std::sin(deg * kPi / 180))});
    return p;
}

// Without an outline the section is an ellipse with half axes a and b. resample set to false asks
// for the given points to be kept as far as the count allows.
struct Section {
    float a, b;
    std::optional<t_polygone_2d> outline;
    bool resample = true;
};

// Fills lists that run in parallel, one entry per section in each, with the sections 1 m apart in
// height.
t_pMat mast(int method, const std::vector<Section>& sections) {
    t_pMat p;
    p.f_SectionDiscretizationMethod = method;
    float z = 0;
    for (const Section& s : sections) {
        p.f_sectionsTube.ajouter({s.a, s.b, z});
        z += 1;
        // A section without an outline still gets an empty polygon, so that the index stays the
        // same in all the lists.
        p.f_listePolySections.Ajouter(
            std::make_unique<t_polygone_2d>(s.outline ? *s.outline : t_polygone_2d()));
        p.f_listeRediscretiseSections.ajouter(s.resample);
        p.f_OffsetSectionsTube.Ajouter({0, 0});
    }
    return p;
}

// Takes the parameters by non-const reference because the build can turn an outline round in them.
t_liste_polygone_2d rings_of(t_pMat& p, int32_t N) {
    t_liste_polygone_2d rings;
    DiscretiserSections(p, N, rings);
    return rings;
}

// The index of the ring point at p_point; -1 when none.
int32_t index_of(const t_polygone_2d& p_ring, t_vect2 p_point) {
    // Returns the first match, so the start point of a closed ring gives 0 and not the last index.
    for (int32_t k = 0; k < p_ring.GetCount(); ++k)
        if (vect2_within_tol(p_ring.Items(k), p_point, 1e-6f))
            return k;
    return -1;
}

// N counts the closing point: a ring of 37 points has 36 segments and 36 distinct places. The
// sections of one fixture differ in shape or size, yet all must come out with the same count.
TEST(MastRings, EveryRingHasNPointsAndCloses) {
    const float a = 0.1f, b = 0.05f;
    struct Fixture {
        const char* name;
        std::vector<Section> sections;
        std::vector<int32_t> counts;
    };
    const std::vector<Fixture> fixtures = {
        {"ellipses", {{a, b, {}}, {0.08f, 0.03f, {}}}, {5, 37}},
        {"polygonal circles", {{a, b, circle(0.08f, 40)}, {a, b, circle(0.06f, 24)}}, {5, 37}},
        {"rectangles", {{a, b, rectangle(a, b)}, {a, b, rectangle(0.08f, 0.04f)}}, {37}},
        {"bump and ellipse", {{a, b, rectangle(a, b)}, {a, b, bumped(a, b)}, {a, b, {}}}, {37}},
    };
    for (const Fixture& f : fixtures) {
        for (int32_t N : f.counts) {
            for (int method = 0; method <= 6; ++method) {
                t_pMat p = mast(method, f.sections);
                const t_liste_polygone_2d rings = rings_of(p, N);
                ASSERT_EQ(rings.GetCount(), static_cast<int32_t>(f.sections.size()));
                for (int32_t i = 0; i < rings.GetCount(); ++i) {
                    const t_polygone_2d& ring = *rings.get_element(i);
                    EXPECT_EQ(ring.GetCount(), N) << f.name << " method " << method << " section " << i;
                    EXPECT_TRUE(ring.IsFerme(1e-5f)) << f.name << " method " << method << " section " << i;
                }
            }
        }
    }
}

TEST(MastRings, EllipsesStartAndEndOnPlusX) {
    // Seven points make six steps of 60 degrees, so index 3 is at 180 degrees, on the -x side.
    t_pMat p = mast(0, {{0.1f, 0.05f, {}}, {0.06f, 0.06f, {}}});
    p.f_OffsetSectionsTube.set_element(1, {0.5f, 0.25f});
    const t_liste_polygone_2d rings = rings_of(p, 7);
    const t_polygone_2d& first = *rings.get_element(0);
    EXPECT_EQ(first.Items(0), (t_vect2{0.1f, 0}));
    EXPECT_NEAR(first.Items(3)[0], -0.1f, 1e-6f);
    EXPECT_NEAR(first.dernier()[0], 0.1f, 1e-6f);
    EXPECT_NEAR(first.dernier()[1], 0.0f, 1e-6f);
    // The offset is added to the ring: 0.5 + 0.06 = 0.56, at a height of 0.25.
    EXPECT_EQ(rings.get_element(1)->Items(0), (t_vect2{0.56f, 0.25f}));
    // Fewer than three points make no ring.
    EXPECT_EQ(rings_of(p, 1).get_element(0)->GetCount(), 3);
}

TEST(MastRings, EqualRectanglesGiveIdenticalRings) {
    for (int method = 0; method <= 6; ++method) {
        // The second one clockwise: it is turned round in the parameters first.
        t_polygone_2d clockwise = rectangle(0.1f, 0.05f);
        // Reversing keeps the same points and the same start, as the outline is closed; only the
        // direction changes.
        clockwise.inverser();
        t_pMat p = mast(method, {{0.1f, 0.05f, rectangle(0.1f, 0.05f)}, {0.1f, 0.05f, clockwise}});
        const t_liste_polygone_2d rings = rings_of(p, 37);
        // An exact comparison, without tolerance: equal outlines have to go through the same
        // arithmetic whatever their direction was.
        EXPECT_EQ(rings.get_element(0)->Elements(), rings.get_element(1)->Elements()) << method;
        // The reversal is made in the parameters themselves and not only in the ring, so the
        // caller finds its outline changed.
        EXPECT_TRUE(p.f_listePolySections.get_element(1)->SensRotationIsTrigo());
    }
}

// An outline whose lowest points repeat reads no orientation at its lowest vertex: it keeps its
// order at every build, where it was turned round each time (and saved so), whatever way it runs.
TEST(MastRings, AnOutlineOfRepeatedLowestPointsKeepsItsOrderAtEveryBuild) {
    t_polygone_2d repete;
    for (const t_vect2 point :
         {t_vect2{0, 2}, t_vect2{0.4f, 0}, t_vect2{0.1f, 0.08f}, t_vect2{0, 0}, t_vect2{0, 0}, t_vect2{0, 0}})
        repete.Ajouter(point);
    // The rectangle beside it is a regular outline, so the repeated points have to get through a
    // build of several sections.
    t_pMat p = mast(0, {{0.1f, 0.05f, repete}, {0.1f, 0.05f, rectangle(0.1f, 0.05f)}});
    rings_of(p, 9);
    // The copy is taken after the first build, so the check is that a second build changes nothing
    // more.
    const std::vector<t_vect2> apres = p.f_listePolySections.get_element(0)->Elements();
    rings_of(p, 9);
    EXPECT_EQ(p.f_listePolySections.get_element(0)->Elements(), apres);
}

TEST(MastRings, TrackBumpIsMatchedAcrossSections) {
    const float a = 0.1f, b = 0.05f;
    for (int method = 0; method <= 6; ++method) {
        t_pMat p = mast(method, {{a, b, rectangle(a, b)}, {a, b, bumped(a, b)}, {a, b, rectangle(a, b)}});
        test::RecordingNotifier notes;
        // Declared after the recorder, so it is destroyed first and the recorder outlives its use.
        ScopedNotifier scope(notes);
        const t_liste_polygone_2d rings = rings_of(p, 37);
        EXPECT_TRUE(notes.notices.empty()) << method;
        // The bump's corner, and the place its neighbours give it on their back edge.
        const int32_t k = index_of(*rings.get_element(1), {-a - 0.4f * b, 0.2f * b});
        ASSERT_GE(k, 0) << method;
        for (int32_t i : {0, 2}) {
            const t_vect2 there = rings.get_element(i)->Items(k);
            EXPECT_NEAR(there[0], -a, 1e-6f) << method;
            EXPECT_GE(there[1], 0.0f) << method;
            EXPECT_LT(there[1], b) << method;
        }
        // The corners the three share lie at the same ring index: equal counts per span.
        for (const t_vect2 corner : {t_vect2{a, b}, t_vect2{-a, b}, t_vect2{-a, -b}}) {
            // Equal indices at shared corners mean that each span between two corners has the same
            // number of points in all three sections.
            const int32_t at = index_of(*rings.get_element(0), corner);
            ASSERT_GE(at, 0) << method;
            EXPECT_EQ(index_of(*rings.get_element(1), corner), at) << method;
            EXPECT_EQ(index_of(*rings.get_element(2), corner), at) << method;
        }
    }
}

TEST(MastRings, SymmetricMethodsMirrorAndTheOthersDoNot) {
    // Flat on top, pointed below.
    const t_polygone_2d keel = closed({{0.1f, 0}, {0.1f, 0.05f}, {-0.1f, 0.05f}, {-0.1f, 0}, {0, -0.08f}});
    // Methods 0 to 5 build one half and mirror it, so the point at the bottom is lost and the flat
    // top appears on both sides. Method 6 takes the outline whole and keeps it.
    for (int method = 0; method <= 6; ++method) {
        t_pMat p = mast(method, {{0.1f, 0.05f, keel}});
        const t_polygone_2d ring = *rings_of(p, 37).get_element(0);
        ASSERT_EQ(ring.GetCount(), 37);
        const bool keelKept = index_of(ring, {0, -0.08f}) >= 0;
        EXPECT_EQ(keelKept, method == 6) << method;
        if (method == 6)
            continue;
        // Point 0 lies on the mirror line. Point k pairs with 36 - k, so their heights add up to
        // twice that of the line; point 18 pairs with itself and must lie on the line too.
        const float centreY = ring.Items(0)[1];
        for (int32_t k = 0; k < 37; ++k) {
            EXPECT_NEAR(ring.Items(k)[0], ring.Items(36 - k)[0], 1e-6f) << method;
            EXPECT_NEAR(ring.Items(k)[1] + ring.Items(36 - k)[1], 2 * centreY, 1e-6f) << method;
        }
    }
}

TEST(MastRings, GradedMethodsStartAtTheBack) {
    // These two methods start at x = -0.1 where the ellipses start at +x, so index 18, half of the
    // 36 segments, falls on the front at x = 0.1.
    for (int method : {4, 5}) {
        t_pMat p = mast(method, {{0.1f, 0.05f, rectangle(0.1f, 0.05f)}});
        const t_polygone_2d ring = *rings_of(p, 37).get_element(0);
        EXPECT_NEAR(ring.Items(0)[0], -0.1f, 1e-6f) << method;
        EXPECT_NEAR(ring.Items(0)[1], 0.0f, 1e-6f) << method;
        EXPECT_NEAR(ring.Items(18)[0], 0.1f, 1e-6f) << method;
    }
}

TEST(MastRings, OutlineWindingTwiceCastsRaysForAll) {
    const float a = 0.1f, b = 0.05f;
    // The outline goes round the four corners twice before it closes, so a ray from the centre
    // meets it more than once.
    const t_polygone_2d twice =
        closed({{a, 0}, {a, b}, {-a, b}, {-a, -b}, {a, -b}, {a, b}, {-a, b}, {-a, -b}, {a, -b}});
    t_pMat p = mast(0, {{a, b, twice}, {a, b, rectangle(a, b)}});
    const t_liste_polygone_2d rings = rings_of(p, 37);
    EXPECT_EQ(rings.get_element(0)->GetCount(), 37);
    // The checks are made on the plain rectangle: one outline that winds twice switches the whole
    // mast to rays, including sections that would not need it.
    const t_polygone_2d& ring = *rings.get_element(1);
    ASSERT_EQ(ring.GetCount(), 37);
    // The points on the centre line stay where their rays put them.
    EXPECT_EQ(ring.Items(0), (t_vect2{a, 0}));
    EXPECT_NEAR(ring.Items(18)[0], -a, 1e-6f);
    EXPECT_NEAR(ring.Items(18)[1], 0.0f, 1e-6f);
    // Each corner takes the place of one ray point; every other point lies on its ray.
    std::vector<int32_t> snapped;
    // Rays are 10 degrees apart and the corner (0.1, 0.05) lies at about 26.6 degrees, between two
    // of them, so a ray point has to give way for the corner to survive.
    for (const t_vect2 corner : {t_vect2{a, b}, t_vect2{-a, b}, t_vect2{-a, -b}, t_vect2{a, -b}}) {
        const int32_t k = index_of(ring, corner);
        ASSERT_GE(k, 0);
        // Indices below 18 belong to the upper half, so a corner must land on its own side.
        EXPECT_EQ(k<18, corner[1]> 0);
        snapped.push_back(k);
    }
    // Points 0 and 36 are the same place, checked above, so the loop leaves them out.
    for (int32_t k = 1; k < 36; ++k) {
        if (std::find(snapped.begin(), snapped.end(), k) != snapped.end())
            continue;
        const double angle = std::atan2(ring.Items(k)[1], ring.Items(k)[0]);
        const double expected = 2 * kPi * k / 36;
        // atan2 gives angles up to half a turn either way while the expected ones run to a full
        // turn. For k = 27 that is -90 against 270 degrees, and the remainder brings the
        // difference to zero.
        EXPECT_NEAR(std::remainder(angle - expected, 2 * kPi), 0.0, 1e-5) << k;
    }
}

TEST(MastRings, UnresampledOutlineKeepsItsMidHeightPoints) {
    const float r = 0.08f;
    t_pMat p = mast(0, {{r, r, circle(r, 100), false}, {0.1f, 0.05f, rectangle(0.1f, 0.05f), false}});
    // Moves the rectangle by 0.5 in x, so its side points are expected at 0.6 and 0.4.
    p.f_OffsetSectionsTube.set_element(1, {0.5f, 0});
    const t_liste_polygone_2d rings = rings_of(p, 37);
    // Thinned from 101 points: the two side points stay, and the ring starts at the right one.
    const t_polygone_2d& thinned = *rings.get_element(0);
    EXPECT_EQ(thinned.GetCount(), 37);
    EXPECT_EQ(thinned.Items(0), (t_vect2{r, 0}));
    EXPECT_GE(index_of(thinned, {-r, 0}), 0);
    // Completed from 7 points by middles of the longest segments.
    const t_polygone_2d& completed = *rings.get_element(1);
    EXPECT_EQ(completed.GetCount(), 37);
    EXPECT_EQ(completed.Items(0), (t_vect2{0.6f, 0}));
    EXPECT_GE(index_of(completed, {0.4f, 0}), 0);
    // Completing adds points without moving the given ones, so the corner is still there.
    EXPECT_GE(index_of(completed, {0.4f, 0.05f}), 0);
}

TEST(MastRings, ProblemsAreToldOnceAndTheRingsBuilt) {
    {
        // Two outlines crossed four times by their centre lines: used whole, told once.
        t_pMat p = mast(0, {{0.1f, 0.05f, spiral(0.08f, 36)},
                            {0.1f, 0.05f, rectangle(0.1f, 0.05f)},
                            {0.1f, 0.05f, spiral(0.07f, 36)}});
        test::RecordingNotifier notes;
        ScopedNotifier scope(notes);
        const t_liste_polygone_2d rings = rings_of(p, 37);
        EXPECT_EQ(notes.notices, (std::vector<std::string>{"Problem with mast section data."}));
        const t_polygone_2d& whole = *rings.get_element(0);
        ASSERT_EQ(whole.GetCount(), 37);
        // A mirrored ring would keep its first 19 points on or above the centre line. A point well
        // below it shows that the outline was used whole.
        bool below = false;
        for (int32_t k = 0; k < 19; ++k)
            below = below || whole.Items(k)[1] < -0.01f;
        EXPECT_TRUE(below);
    }
    {
        // A coarse diamond has no room for the corners of the rectangles beside it.
        const t_polygone_2d diamond = closed({{0.1f, 0}, {0, 0.05f}, {-0.1f, 0}, {0, -0.05f}});
        t_pMat p =
            mast(6, {{0.1f, 0.05f, diamond}, {0.1f, 0.05f, rectangle(0.1f, 0.05f)}, {0.1f, 0.05f, diamond}});
        test::RecordingNotifier notes;
        ScopedNotifier scope(notes);
        const t_liste_polygone_2d rings = rings_of(p, 37);
        // Both diamonds lack room, but again there is one notice, and the build goes on to give
        // all three rings.
        EXPECT_EQ(notes.notices, (std::vector<std::string>{"Section optimization problem!"}));
        EXPECT_EQ(rings.GetCount(), 3);
    }
}

TEST(MastRings, DegenerateOutlinesStillGiveRings) {
    // One point, two points and four equal points: outlines with no area, and lengths that can be
    // zero, where a division by length or a search for a direction could go wrong.
    t_polygone_2d one, two, same;
    one.Ajouter({0.1f, 0});
    two.Ajouter({0.1f, 0});
    two.Ajouter({-0.1f, 0.02f});
    for (int k = 0; k < 4; ++k)
        same.Ajouter({0.05f, 0.05f});
    for (int method = 0; method <= 6; ++method) {
        for (bool resample : {true, false}) {
            t_pMat p = mast(method, {{0.1f, 0.05f, one, resample},
                                     {0.1f, 0.05f, two, resample},
                                     {0.1f, 0.05f, same, resample},
                                     {0.1f, 0.05f, rectangle(0.1f, 0.05f), resample}});
            // Keeps the notices of these builds out of the way. They are not checked, since only
            // the absence of exceptions and the rings matter here.
            test::RecordingNotifier notes;
            ScopedNotifier scope(notes);
            t_liste_polygone_2d rings;
            ASSERT_NO_THROW(DiscretiserSections(p, 9, rings)) << method;
            ASSERT_EQ(rings.GetCount(), 4);
            // At least 9 points and not exactly 9, unlike for regular outlines: a degenerate one
            // may come out longer.
            for (int32_t i = 0; i < 4; ++i)
                EXPECT_GE(rings.get_element(i)->GetCount(), 9) << method << " " << resample << " " << i;
        }
    }
}

TEST(MastRings, HalfSection) {
    t_polygone_2d outline = rectangle(0.1f, 0.05f);
    // Works in place: the outline is replaced by its upper half, running from the front point to
    // the back one.
    ASSERT_TRUE(ExtraireDemiSectionSymetrique(outline, {0, 0}));
    EXPECT_EQ(outline.Items(0), (t_vect2{0.1f, 0}));
    EXPECT_EQ(outline.dernier(), (t_vect2{-0.1f, 0}));
    EXPECT_GE(outline.GetCount(), 45);
    for (const t_vect2& q : outline.Elements())
        EXPECT_GE(q[1], 0.0f);
    // Front edge up, top, back edge down: 0.05 + 0.2 + 0.05 = 0.3. Adding points along the edges
    // must not change the length.
    EXPECT_NEAR(outline.longueur_dev(), 0.3f, 1e-6f);

    t_polygone_2d crossedFourTimes = spiral(0.08f, 36);
    const std::vector<t_vect2> before = crossedFourTimes.Elements();
    // With four crossings there is no single upper half. The function reports false and must leave
    // the outline as it was, so that the caller can still use it whole.
    EXPECT_FALSE(ExtraireDemiSectionSymetrique(crossedFourTimes, {0, 0}));
    EXPECT_EQ(crossedFourTimes.Elements(), before);
}

TEST(MastRings, SignaturePairs) {
    t_liste_vect2 A, B;
    // A signature is a pair of angles, and the cost of a pair is the sum of the two differences,
    // each taken the short way round. A1 with B0 costs 0.3 + 0.3 = 0.6, and A0 with B1 costs 0.02
    // across the half turn.
    A.Ajouter({float(kPi) - 0.01f, 0});
    A.Ajouter({0, 0});
    B.Ajouter({0.3f, 0.3f});
    B.Ajouter({-float(kPi) + 0.01f, 0});
    B.Ajouter({2.0f, 0});
    t_liste_indice all2, all3;
    all2.ajouter(0);
    all2.ajouter(1);
    all3.ajouter(0);
    all3.ajouter(1);
    all3.ajouter(2);
    std::vector<SignaturePair> pairs;
    ListerAppariementsSignatures(all2, all3, A, pairs, B);
    // Angles either side of a half turn are close; the costs of pi / 2 and more are no pairs.
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[0].indiceA, 0);
    EXPECT_EQ(pairs[0].indiceB, 1);
    EXPECT_NEAR(pairs[0].cout, 0.02, 1e-6);
    EXPECT_EQ(pairs[1].indiceA, 1);
    EXPECT_EQ(pairs[1].indiceB, 0);
    EXPECT_NEAR(pairs[1].cout, 0.6, 1e-6);
    // Its cost is pi - 0.01 - 2.0, about 1.13, which is still below pi / 2.
    EXPECT_EQ(pairs[2].indiceA, 0);
    EXPECT_EQ(pairs[2].indiceB, 2);
}

TEST(MastRings, MovingADuplicatedCorner) {
    struct Case {
        std::vector<int32_t> list;
        int32_t position;
        bool up;
        bool moved;
        std::vector<int32_t> result;
    };
    // Moving the 5 at position 2 down gives 4. If 4 is taken, that corner is pushed on to 3, as in
    // the second case. The first and last entries are fixed: when the push would reach one of
    // them, as for {0, 1, 2, 2, 6} downwards, the move is refused.
    for (const Case& c : {Case{{0, 3, 5, 5, 9}, 2, false, true, {0, 3, 4, 5, 9}},
                          Case{{0, 4, 5, 5, 9}, 2, false, true, {0, 3, 4, 5, 9}},
                          Case{{0, 1, 2, 2, 6}, 2, false, false, {0, 1, 2, 2, 6}},
                          Case{{0, 1, 2, 2, 6}, 3, true, true, {0, 1, 2, 3, 6}},
                          Case{{0, 2, 2, 3, 6}, 2, true, true, {0, 2, 3, 4, 6}},
                          Case{{0, 1, 1, 2}, 1, false, false, {0, 1, 1, 2}},
                          Case{{0, 1, 1, 2}, 2, true, false, {0, 1, 1, 2}}}) {
        t_liste_indice list;
        for (int32_t v : c.list)
            list.ajouter(v);
        EXPECT_EQ(DecalerIndiceCoin(list, c.position, c.up), c.moved) << c.position;
        // Checked for refused moves too: the list must then be unchanged, with no corner left half
        // way.
        EXPECT_EQ(list.Elements(), c.result) << c.position;
    }
}

TEST(MastRings, GradedLaw) {
    t_liste_reels law;
    // The shares grow by a factor of 1 / 0.85 up to index 7, stay level to the end and are scaled
    // to a sum of 1. Before scaling they run from 0.85 to the power 7, about 0.32, up to 1 and add
    // up to about 6.85, so the first share is about 0.047 and the last about 0.146.
    LoiRepartitionProgressive(10, law);
    ASSERT_EQ(law.GetCount(), 10);
    double sum = 0;
    for (float v : law.Elements())
        sum += v;
    EXPECT_NEAR(sum, 1.0, 1e-6);
    for (int32_t k = 0; k < 6; ++k)
        EXPECT_NEAR(law.GET_valeur(k) / law.GET_valeur(k + 1), 0.85, 1e-6) << k;
    EXPECT_NEAR(law.GET_valeur(6) / law.GET_valeur(7), 0.85, 1e-6);
    EXPECT_EQ(law.GET_valeur(7), law.GET_valeur(8));
    EXPECT_EQ(law.GET_valeur(8), law.GET_valeur(9));
    // The list still holds the ten shares from above, so this also checks that old content is
    // replaced and not added to. A single share is the whole, and a count of zero leaves the list
    // empty.
    LoiRepartitionProgressive(1, law);
    EXPECT_EQ(law.Elements(), std::vector<float>{1.0f});
    LoiRepartitionProgressive(0, law);
    EXPECT_EQ(law.GetCount(), 0);
}

} // namespace
} // namespace tv
