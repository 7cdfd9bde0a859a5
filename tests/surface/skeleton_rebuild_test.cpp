/*
 * Reads skeletons from blocks and checks what the rebuild derives from them: edge directions,
 * extended edges, induced sections, shape-law splines and the line of maximum depth. A test
 * changes a few fields of a default Block and calls read(), which gives back a skeleton already
 * rebuilt, so expected values can be worked out by hand from the default corners and the section
 * heights. Setters are held to the same results as reading. Heights that are huge or no numbers
 * must still end in a bounded number of sections.
 */
#include "skeleton_block.h"
#include "skeleton_fixtures.h"
#include "support/float_matchers.h"
#include "support/recording_notifier.h"

#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "surface/skeleton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::Block;
using test::NearVec;
using test::Section;

// A block of today with the given control sections (luff height, leech height, inclination, Va).
Block block_with(std::vector<Section> p_sections) {
    // The other fields keep the Block defaults, so a test depends only on the sections and on what
    // it sets afterwards.
    Block b;
    b.sections = std::move(p_sections);
    return b;
}

// The induced sections that copy no control section, by their heights.
std::vector<std::pair<float, float>> intermediates(const t_skeleton& sk) {
    // Copies are recognised by exact equality of both heights, which works because the rebuild
    // copies them bit for bit. Heights that are no numbers equal nothing, so such a copy would be
    // listed as an intermediate.
    std::vector<std::pair<float, float>> out;
    for (int32_t i = 0; i < sk.GetNbSectionsInduite(); ++i) {
        const t_Profil& s = *sk.get_sectionInduite(i);
        bool copie = false;
        for (int32_t k = 0; k < sk.GetNbSectionsDeControle(); ++k)
            copie = copie || (s.GethauteurGu() == sk.get_sectionDeControle(k)->GethauteurGu() &&
                              s.GethauteurCh() == sk.get_sectionDeControle(k)->GethauteurCh());
        if (!copie)
            out.emplace_back(s.GethauteurGu(), s.GethauteurCh());
    }
    return out;
}

// Takes the smallest distance to any segment, not to any vertex. With fewer than two points there
// is no segment and the result is the largest float, so a "less than" check on it fails.
float distance_to_polyline(const t_polygone_3d& poly, t_vect3 p) {
    float best = std::numeric_limits<float>::max();
    for (int32_t i = 0; i + 1 < poly.GetCount(); ++i) {
        const t_vect3 a = poly.Items(i);
        // point3d_sub(b, a) is b minus a, the opposite operand order to vect3_sub, so ab points
        // from a to the next point.
        const t_vect3 ab = point3d_sub(poly.Items(i + 1), a);
        const float ll = vect3_dot(ab, ab);
        // Two equal points in a row make ll 0; the division is skipped and the distance is taken
        // to a.
        const float t = ll > 0 ? std::clamp(vect3_dot(point3d_sub(p, a), ab) / ll, 0.0f, 1.0f) : 0.0f;
        best = std::min(best, vect3_distance(p, vect3_add_scaled(a, ab, t)));
    }
    return best;
}

TEST(SkeletonRebuild, DefaultCornersGiveOutwardRoundsAndUpwardTilts) {
    // The default corners lie in the plane z = 0, where both ways of finding the leech normal must
    // agree.
    for (int32_t mode : {0, 1}) {
        Block b = block_with({{0.5f, 0.5f, 0, 0.1f}});
        b.modeCalculChute = mode;
        auto sk = b.read();
        const t_Contour& c = sk->Getcontour();
        const t_triangle t = test::default_corners();
        struct Edge {
            const t_bicourbe& edge;
            t_vect3 p1, p2, rond;
        };
        // About 12.816, the square root of 4.5 x 4.5 + 12 x 12.
        const float luff = vect3_distance(t.amure, t.drisse);
        // Each expected direction is square to its chord and as long as it. For the luff, (12,
        // 4.5) times the chord (-4.5, 12) is -54 + 54 = 0, and both have length 12.816. The head's
        // chord is only 0.5 long, so its direction is (0, 0.5, 0).
        const Edge edges[] = {
            // Luff forward, leech aft, head up, foot down.
            {c.Getguindant(), t.amure, t.drisse, vect3_scale({12.0f / luff, 4.5f / luff, 0}, luff)},
            {c.Getchute(), t.ecoute, t.corne, {-12, 0, 0}},
            {c.Getcorne(), t.drisse, t.corne, {0, 0.5f, 0}},
            {c.Getbordure(), t.amure, t.ecoute, {0, -5, 0}},
        };
        for (const Edge& e : edges) {
            const float lc = vect3_distance(e.p1, e.p2);
            // The edge and its round are separate curves but must share ends and direction, so
            // both go through the same checks by their common base class.
            for (const t_courbe* law :
                 {static_cast<const t_courbe*>(&e.edge), static_cast<const t_courbe*>(&e.edge.Getrond())}) {
                EXPECT_THAT(law->GetPoint1(), NearVec(e.p1, 1e-5f));
                EXPECT_THAT(law->GetPoint2(), NearVec(e.p2, 1e-5f));
                EXPECT_THAT(law->Getvectdir(), NearVec(e.rond, 1e-4f)) << "mode " << mode;
            }
            // The tilt is square to the sail's plane, towards +z, and has the chord's length like
            // the rounds.
            EXPECT_THAT(e.edge.Getdevers().Getvectdir(), NearVec(t_vect3{0, 0, lc}, 1e-4f));
        }
    }
}

TEST(SkeletonRebuild, ProfileModesShiftTheCornersIntoTheirFrames) {
    Block b = block_with({{0.5f, 0.5f, 0, 0.1f}});
    b.surCorne = true;
    b.surBordure = true;
    auto sk = b.read();
    const t_triangle t = test::default_corners();
    // A move of 0.0005 along the diagonal gives 0.0005 / 1.41421 = 0.000354 on each axis.
    const float h = 0.0005f / std::sqrt(2.0f);
    const t_vect3 Cp{t.corne[0] + h, t.corne[1] + h, 0};
    // The foot's unit direction minus the luff's. The tack is the origin, so the forward head
    // corner divided by its length is already the luff's direction. The factors 0.001 vanish in
    // the normalization, and Ap comes out near (-0.000285, -0.000411, 0).
    t_vect3 shift = point3d_sub(vect3_scale({-1, 0, 0}, 0.001f),
                                vect3_scale(vect3_scale(t.drisse, 1.0f / vect3_length(t.drisse)), 0.001f));
    vect3_normalize(shift);
    const t_vect3 Ap = vect3_scale(shift, 0.0005f);
    // The head runs from the forward to the aft corner, so its end point is the shifted one; the
    // foot starts at the tack, so there it is the first point.
    EXPECT_THAT(sk->Getcontour().Getcorne().Getrond().GetPoint2(), NearVec(Cp, 1e-6f));
    EXPECT_THAT(sk->Getcontour().Getbordure().Getrond().GetPoint1(), NearVec(Ap, 1e-6f));
    // The line of maximum depth starts and ends halfway to the shifted corners.
    const t_polygone_3d& ligne = sk->GetpolySplineCreuxMax();
    // 101 points, so index 100 used below is the end at the head.
    ASSERT_EQ(ligne.GetCount(), 101);
    EXPECT_THAT(ligne.Items(0), NearVec(vect3_scale(Ap, 0.5f), 1e-6f));
    EXPECT_THAT(ligne.Items(100), NearVec(t_vect3{t.corne[0] + h / 2, t.corne[1] + h / 2, 0}, 1e-5f));
}

TEST(SkeletonRebuild, IntermediatesFillEachGapByTenths) {
    struct Case {
        const char* name;
        std::vector<Section> sections;
        bool ajoute;
        std::vector<std::pair<float, float>> expected;
    };
    // A gap of n tenths gets n intermediates, which cut it into n + 1 equal steps, on luff and
    // leech separately. From (0.2, 0.2) to (0.5, 0.45) that is three, with steps 0.3 / 4 = 0.075
    // and 0.25 / 4 = 0.0625, so the first is (0.275, 0.2625). The foot at 0 and the head at 1
    // bound the first and last gaps.
    const Case cases[] = {
        {"one gap of 0.3 and 0.25 between two sections",
         {{0.2f, 0.2f, 0, 0.1f}, {0.5f, 0.45f, 0, 0.1f}},
         true,
         {{0.2f / 3, 0.2f / 3},
          {0.4f / 3, 0.4f / 3},
          {0.275f, 0.2625f},
          {0.35f, 0.325f},
          {0.425f, 0.3875f},
          {0.5f + 0.5f / 6, 0.45f + 0.55f / 6},
          {0.5f + 1.0f / 6, 0.45f + 1.1f / 6},
          {0.5f + 1.5f / 6, 0.45f + 1.65f / 6},
          {0.5f + 2.0f / 6, 0.45f + 2.2f / 6},
          {0.5f + 2.5f / 6, 0.45f + 2.75f / 6}}},
        {"gaps of exactly 0.1, then eight tenths to the head",
         {{0.1f, 0.1f, 0, 0.1f}, {0.2f, 0.2f, 0, 0.1f}},
         true,
         {{0.05f, 0.05f},
          {0.15f, 0.15f},
          {0.2f + 0.8f / 9, 0.2f + 0.8f / 9},
          {0.2f + 1.6f / 9, 0.2f + 1.6f / 9},
          {0.2f + 2.4f / 9, 0.2f + 2.4f / 9},
          {0.2f + 3.2f / 9, 0.2f + 3.2f / 9},
          {0.2f + 4.0f / 9, 0.2f + 4.0f / 9},
          {0.2f + 4.8f / 9, 0.2f + 4.8f / 9},
          {0.2f + 5.6f / 9, 0.2f + 5.6f / 9},
          {0.2f + 6.4f / 9, 0.2f + 6.4f / 9}}},
        {"without induced profiles", {{0.2f, 0.2f, 0, 0.1f}, {0.5f, 0.45f, 0, 0.1f}}, false, {}},
    };
    for (const Case& c : cases) {
        Block b = block_with(c.sections);
        b.ajoute = c.ajoute;
        auto sk = b.read();
        const auto got = intermediates(*sk);
        // The sizes must agree before the loop, which indexes both lists with i.
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].first, c.expected[i].first, 1e-6f) << c.name << " " << i;
            EXPECT_NEAR(got[i].second, c.expected[i].second, 1e-6f) << c.name << " " << i;
        }
        // The copies of the control sections count as induced too. Without induced profiles they
        // are all that remains.
        EXPECT_EQ(sk->GetNbSectionsInduite(), static_cast<int32_t>(c.expected.size() + c.sections.size()))
            << c.name;
    }
}

TEST(SkeletonRebuild, ControlCopiesKeepTheirShapeAndLendTheirPositions) {
    Block b = block_with({{0.25f, 0.2f, 0.1f, 0.08f, 0.35f}, {0.6f, 0.55f, -0.05f, 0.12f, 0.45f}});
    auto sk = b.read();
    int32_t copies = 0;
    for (int32_t i = 0; i < sk->GetNbSectionsInduite(); ++i) {
        const t_Profil& s = *sk->get_sectionInduite(i);
        for (int32_t k = 0; k < sk->GetNbSectionsDeControle(); ++k) {
            const t_Profil& ctrl = *sk->get_sectionDeControle(k);
            // The luff height alone tells the two sections apart here; the leech height is then
            // checked like the other copied values.
            if (s.GethauteurGu() != ctrl.GethauteurGu())
                continue;
            ++copies;
            // Compared exactly, since a copy must take these values over and not fetch them back
            // from the laws, which would round them.
            EXPECT_EQ(s.GetVa(), ctrl.GetVa());
            EXPECT_EQ(s.GetPo(), ctrl.GetPo());
            EXPECT_EQ(s.GetC1(), ctrl.GetC1());
            EXPECT_EQ(s.GetC2(), ctrl.GetC2());
            EXPECT_EQ(s.GetTav(), ctrl.GetTav());
            EXPECT_EQ(s.GetTar(), ctrl.GetTar());
            EXPECT_EQ(s.GetPoTav(), ctrl.GetPoTav());
            EXPECT_EQ(s.GetPoTar(), ctrl.GetPoTar());
            EXPECT_EQ(s.Getinclinaison(), ctrl.Getinclinaison());
            EXPECT_EQ(s.GethauteurCh(), ctrl.GethauteurCh());
            EXPECT_EQ(s.GetPoint1(), ctrl.GetPoint1());
            EXPECT_EQ(s.GetPoint2(), ctrl.GetPoint2());
            EXPECT_EQ(s.Getvectdir(), ctrl.Getvectdir());
            // Here the values go the other way: the position found for the induced copy is written
            // back to the control section.
            EXPECT_EQ(ctrl.GetposVa(), s.GetposVa());
            EXPECT_EQ(ctrl.GetposC1(), s.GetposC1());
            EXPECT_EQ(ctrl.GetposC2(), s.GetposC2());
            // The section's frame lies square to its chord, of the chord's length.
            const t_vect3 corde = point3d_sub(ctrl.GetPoint2(), ctrl.GetPoint1());
            EXPECT_NEAR(vect3_dot(corde, ctrl.Getvectdir()), 0.0f, 1e-4f);
            EXPECT_NEAR(vect3_length(ctrl.Getvectdir()), vect3_length(corde), 1e-4f);
            // The line of maximum depth passes through the section's deepest point.
            EXPECT_LT(distance_to_polyline(sk->GetpolySplineCreuxMax(), ctrl.Point_a_pos(ctrl.GetPo())),
                      1e-3f);
        }
    }
    // Without this count the checks above would pass unseen if no section matched, for they run
    // only on a match.
    EXPECT_EQ(copies, 2);
    // Positions rise with the height, from the foot to the head.
    float previous = -1;
    // Starting from -1 lets the first position be 0, and each later one must be strictly greater
    // than the one before it.
    for (int32_t i = 0; i < sk->GetNbSectionsInduite(); ++i) {
        const float pos = sk->get_sectionInduite(i)->GetposVa();
        EXPECT_GT(pos, previous);
        EXPECT_LT(pos, 1.0f);
        previous = pos;
    }
}

TEST(SkeletonRebuild, IntermediatesTakeTheirShapeFromTheLaws) {
    for (bool reelles : {true, false}) {
        Block b = block_with({{0.3f, 0.3f, 0, 0.1f}, {0.6f, 0.6f, 0, 0.1f}});
        b.interpolation = reelles;
        auto sk = b.read();
        // The laws run from 0 at the foot through 0.1 at both sections to 0 at the head: between
        // the sections the depth stays near 0.1, below and above it falls towards the corners.
        for (int32_t i = 0; i < sk->GetNbSectionsInduite(); ++i) {
            const t_Profil& s = *sk->get_sectionInduite(i);
            const float h = s.GethauteurGu();
            EXPECT_GT(s.GetVa(), 0.0f) << h;
            // The limits are strict, so the copies at exactly 0.3 and 0.6 go to the other branch,
            // where the margin of 1e-6 lets their depth of 0.1 through.
            if (h > 0.3f && h < 0.6f)
                EXPECT_NEAR(s.GetVa(), 0.1f, 0.02f) << h;
            else
                EXPECT_LT(s.GetVa(), 0.1f + 1e-6f) << h;
            EXPECT_GT(s.GetPo(), 0.0f);
            EXPECT_LT(s.GetPo(), 1.0f);
        }
    }
}

TEST(SkeletonRebuild, FirstSectionRaisedAboveTheFootCorner) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Zero, a hair above or below it and no number at all end up at the same lowest height. A
    // section clearly below the foot, such as -0.1 in the next test, is not raised.
    for (float h : {0.0f, 1e-7f, -1e-7f, nan}) {
        auto sk = block_with({{h, h, 0, 0.1f}, {0.5f, 0.5f, 0, 0.1f}}).read();
        // Luff and leech heights are both h here, so both are raised. The comparison is exact
        // because the rebuild sets a constant.
        EXPECT_EQ(sk->get_sectionDeControle(0)->GethauteurGu(), 1e-6f) << h;
        EXPECT_EQ(sk->get_sectionDeControle(0)->GethauteurCh(), 1e-6f) << h;
    }
}

TEST(SkeletonRebuild, SectionBelowTheFootDropsTheBottomPointsUnlessOnTheFoot) {
    for (bool surBordure : {false, true}) {
        // At -0.1 the section hangs a tenth of the edge below the foot, which is the 0.1 expected
        // below as the extension at the start of luff and leech.
        Block b = block_with({{-0.1f, -0.1f, 0, 0.1f}, {0.5f, 0.5f, 0, 0.1f}});
        b.surBordure = surBordure;
        auto sk = b.read();
        ASSERT_TRUE(sk->GetProfileBasEnDessousBordure());
        // The extended edges reach down to the section.
        EXPECT_FLOAT_EQ(sk->Getcontour().Getguindant_prolonge().GetFacteurProlongationDebut(), 0.1f);
        EXPECT_FLOAT_EQ(sk->Getcontour().Getchute_prolonge().GetFacteurProlongationDebut(), 0.1f);
        // Two control sections and the top point, plus the bottom point in the foot mode.
        const int32_t poles = surBordure ? 4 : 3;
        // The laws must all have the same number of points, so leaving out the bottom point has to
        // be done for each of them.
        for (const T_Spolaire* s :
             {&sk->GetsplineVa(), &sk->GetsplineC1(), &sk->GetsplineC2(), &sk->GetsplineTav(),
              &sk->GetsplineTar(), &sk->GetsplinePotav(), &sk->GetsplinePotar()})
            EXPECT_EQ(s->nbPoles(), poles) << surBordure;
        const t_vect3 debut = sk->GetpolySplineCreuxMax().Items(0);
        // With the profile on the foot the line still starts by the tack. The corner is shifted by
        // only 0.0005 in this mode, well within the 1e-3 allowed.
        if (surBordure) {
            EXPECT_THAT(sk->GetsplineVa().ListePoints(0), NearVec(t_vect2{0, 0}, 1e-6f));
            EXPECT_LT(vect3_length(debut), 1e-3f);
        } else {
            // Without a bottom point the lowest section is the start, so the line begins at that
            // section's deepest point.
            const t_Profil& premiere = *sk->get_sectionDeControle(0);
            EXPECT_THAT(debut, NearVec(premiere.Point_a_pos(premiere.GetPo()), 1e-4f));
        }
    }
}

TEST(SkeletonRebuild, SectionAboveTheHeadEndsTheLines) {
    // The two heights differ on purpose: 1.2 asks for 0.2 more luff and 1.3 for 0.3 more leech,
    // which shows that each edge is extended by its own amount.
    auto sk = block_with({{0.5f, 0.5f, 0, 0.1f}, {1.2f, 1.3f, 0, 0.1f}}).read();
    ASSERT_TRUE(sk->GetProfileHautAuDessusCorne());
    EXPECT_NEAR(sk->Getcontour().Getguindant_prolonge().GetFacteurProlongationFin(), 0.2f, 1e-6f);
    EXPECT_NEAR(sk->Getcontour().Getchute_prolonge().GetFacteurProlongationFin(), 0.3f, 1e-6f);
    // No top point: the bottom point and the two sections; the last section ends every line.
    EXPECT_EQ(sk->GetsplineVa().nbPoles(), 3);
    const t_Profil& haute = *sk->get_sectionDeControle(1);
    EXPECT_THAT(sk->GetpolySplineCreuxMax().Items(100), NearVec(haute.Point_a_pos(haute.GetPo()), 1e-4f));
    const t_Profil& derniere = *sk->get_sectionInduite(sk->GetNbSectionsInduite() - 1);
    // Nothing is added after a section above the head, so the last induced section is its copy.
    // Its position is then 1, whereas sections below the head stay under 1.
    EXPECT_EQ(derniere.GethauteurGu(), 1.2f);
    EXPECT_FLOAT_EQ(derniere.GetposVa(), 1.0f);
    EXPECT_FLOAT_EQ(haute.GetposC2(), 1.0f);
}

TEST(SkeletonRebuild, RescalingStopsAfterTwentyTimes) {
    test::RecordingNotifier notifier; // the stuck depth law reports spline errors
    // Two sections at the same height with different depths: no scaling of the abscissae makes
    // the depth law advance along its chord.
    auto stuck = block_with({{0.5f, 0.5f, 0, 0.05f}, {0.5f, 0.5f, 0, 0.15f}}).read();
    // Follows the rebuild's own steps: a scale of 10 multiplied by 1.1 twenty times, about 67.3.
    // Looping in float also gathers the same kind of rounding as the code under test.
    float K = 10.0f;
    for (int i = 0; i < 20; ++i)
        K *= 1.1f;
    EXPECT_FLOAT_EQ(stuck->GetsplineVa().SplinePoint_a(1.0f)[0], K);
    // A law that advances from the start needs no rescaling and keeps the first scale of 10.
    auto plain = block_with({{0.5f, 0.5f, 0, 0.1f}}).read();
    EXPECT_FLOAT_EQ(plain->GetsplineVa().SplinePoint_a(1.0f)[0], 10.0f);
}

TEST(SkeletonRebuild, SettersRebuildAsReadingDoes) {
    struct Case {
        const char* name;
        void (*set)(t_skeleton&);
        void (*block)(Block&);
    };
    // Each row makes one change twice: on a skeleton already read, through its setter, and on the
    // block before it is read. A new setter that affects the rebuild needs both functions in its
    // row.
    const Case cases[] = {
        {"induced profiles", [](t_skeleton& s) { s.SetAjouteProfilesInduits(false); },
         [](Block& b) { b.ajoute = false; }},
        {"profile on head", [](t_skeleton& s) { s.SetMode_Profil_Sur_Corne(true); },
         [](Block& b) { b.surCorne = true; }},
        {"profile on foot", [](t_skeleton& s) { s.SetMode_Profil_Sur_Bordure(true); },
         [](Block& b) { b.surBordure = true; }},
        {"real values", [](t_skeleton& s) { s.SetInterpolationSectionsInduitesSurValeursReelles(false); },
         [](Block& b) { b.interpolation = false; }},
        {"leech normal", [](t_skeleton& s) { s.SetmodeCalculChute(1); },
         [](Block& b) { b.modeCalculChute = 1; }},
    };
    for (const Case& c : cases) {
        Block b = block_with({{0.3f, 0.25f, 0.1f, 0.1f}, {0.7f, 0.65f, 0, 0.12f}});
        // Lifts the aft head corner out of the plane. On a flat sail both leech normal modes give
        // the same result, so the last row could not tell whether its setter had rebuilt anything.
        b.corners.corne[2] = 0.4f;
        // This skeleton must be read before c.block changes b; otherwise it would already hold the
        // new value and the setter would have nothing to do.
        auto set = b.read();
        c.set(*set);
        c.block(b);
        auto read = b.read();
        ASSERT_EQ(set->GetNbSectionsInduite(), read->GetNbSectionsInduite()) << c.name;
        for (int32_t i = 0; i < read->GetNbSectionsInduite(); ++i) {
            const t_Profil& x = *set->get_sectionInduite(i);
            const t_Profil& y = *read->get_sectionInduite(i);
            // Exact equality is meant: the setter must run the same computation from the same
            // stored values, leaving nothing over from the earlier build.
            EXPECT_EQ(x.GetPoint1(), y.GetPoint1()) << c.name << i;
            EXPECT_EQ(x.GetPoint2(), y.GetPoint2()) << c.name << i;
            EXPECT_EQ(x.GetVa(), y.GetVa()) << c.name << i;
            EXPECT_EQ(x.GetPo(), y.GetPo()) << c.name << i;
            EXPECT_EQ(x.GetC1(), y.GetC1()) << c.name << i;
            EXPECT_EQ(x.GetPoTar(), y.GetPoTar()) << c.name << i;
            EXPECT_EQ(x.GetposC2(), y.GetposC2()) << c.name << i;
        }
    }
}

TEST(SkeletonRebuild, HostileHeightsEndThePass) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    test::RecordingNotifier notifier; // hostile heights report spline errors
    // The luff gap of 1e9 would ask for ten thousand million tenths, so only the limit ends the
    // loop. The leech height is ordinary, which shows that one bad edge is enough.
    auto huge = block_with({{1e9f, 0.5f, 0, 0.1f}}).read();
    // At most 1000 intermediates in all, and the copy.
    EXPECT_LE(huge->GetNbSectionsInduite(), 1001);
    // Sixty-four sections a hundred heights apart, a block of under 4 KB, once asked for a
    // thousand intermediates in every gap and kept the reader busy for a minute.
    std::vector<Section> farApart;
    for (int i = 0; i < 64; ++i) {
        // Neighbours are 100 apart, which is 1000 tenths, so a single gap already uses up the
        // whole allowance.
        const float h = 0.25f + 100.0f * static_cast<float>(i);
        farApart.push_back({h, h, 0, 0.1f});
    }
    auto spread = block_with(farApart).read();
    EXPECT_EQ(spread->GetNbSectionsDeControle(), 64);
    // The limit of 1000 is shared by all the gaps, while the 64 control copies come on top of it.
    EXPECT_LE(spread->GetNbSectionsInduite(), 1000 + 64);
    // Heights that are no numbers in the last section, on one edge only, and in a section's
    // inclination and depth. They make comparisons false, so the pass must not rely on a
    // comparison coming true to stop.
    for (const std::vector<Section>& sections : std::vector<std::vector<Section>>{
             {{0.3f, 0.3f, 0, 0.1f}, {nan, nan, 0, 0.1f}},
             {{0.3f, nan, 0, 0.1f}, {0.5f, 0.5f, nan, nan}},
         }) {
        auto sk = block_with(sections).read();
        EXPECT_LE(sk->GetNbSectionsInduite(), 20);
        // The line of maximum depth keeps its 101 points even when the splines behind it fail, so
        // code that reads point 100 still finds one.
        EXPECT_EQ(sk->GetpolySplineCreuxMax().GetCount(), 101);
    }
}

} // namespace
} // namespace tv
