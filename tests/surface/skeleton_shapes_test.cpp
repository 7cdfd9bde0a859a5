/*
 * Checks the building blocks a sail skeleton rests on: the natural spline, the adapters that join,
 * extend or combine borrowed or copied curves, the stored profile and the ordered list of
 * sections. Expected values are mostly worked by hand from short straight chords, so a failure
 * points at one rule. The profile tests write a record, rewind the stream and load it under a date
 * stamp, because the stamp alone tells the reader which header fields to expect. Several tests
 * reuse one object through successive fills or setters, so the order of their statements matters.
 */
#include "skeleton_fixtures.h"
#include "support/byte_builder.h"
#include "support/float_matchers.h"

#include "curves/courbe_cubik.h"
#include "platform/stream.h"
#include "surface/bicourbe.h"
#include "surface/natural_spline3d.h"
#include "surface/profil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace tv {
namespace {

using test::law;
using test::NearVec;
using test::stamp_of;

t_liste_vect3 points(std::initializer_list<t_vect3> p_pts) {
    t_liste_vect3 l;
    for (const t_vect3& p : p_pts)
        l.ajouter(p);
    return l;
}

// ---- natural spline ------------------------------------------------------------------------

TEST(NaturalSpline3d, FreeEndsThroughThreePoints) {
    // A new spline reports not ok until its first fill, even though its end condition is already
    // chosen.
    T_NaturalSpline3d s(BoundaryNaturalSplineType::BT_FREE);
    EXPECT_FALSE(s.EstOk());
    s.RemplirAvec(points({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}));
    ASSERT_TRUE(s.EstOk());
    // Both chords are sqrt(2) long, so the middle knot falls at 0.5 whether knots are spaced
    // evenly or by chord length.
    EXPECT_FLOAT_EQ(s.GetTime().GET_valeur(1), 0.5f);
    EXPECT_THAT(s.Point_a(0.5f), NearVec(t_vect3{1, 1, 0}, 1e-6));
    EXPECT_THAT(s.Point_a(0.0f), NearVec(t_vect3{0, 0, 0}, 1e-6));
    EXPECT_THAT(s.Point_a(1.0f), NearVec(t_vect3{2, 0, 0}, 1e-6));
    // The curve stops at its ends.
    EXPECT_THAT(s.Point_a(1.5f), NearVec(t_vect3{2, 0, 0}, 1e-6));
    EXPECT_THAT(s.Point_a(-0.5f), NearVec(t_vect3{0, 0, 0}, 1e-6));
    // A free end has no second derivative, so the quadratic coefficient is exactly zero at the
    // first and last knot. Index 2 is the last knot of two segments: the C list holds one entry
    // more than there are segments.
    EXPECT_THAT(s.GetC().Items(0), NearVec(t_vect3{0, 0, 0}, 0));
    EXPECT_THAT(s.GetC().Items(2), NearVec(t_vect3{0, 0, 0}, 0));
    // Symmetric data, symmetric curve.
    const t_vect3 a = s.Point_a(0.25f);
    const t_vect3 b = s.Point_a(0.75f);
    // The data mirror about x = 1, so parameters 0.25 and 0.75 must give x values adding up to 2
    // and equal y values.
    EXPECT_NEAR(a[0] + b[0], 2.0f, 1e-5);
    EXPECT_NEAR(a[1], b[1], 1e-5);
}

TEST(NaturalSpline3d, ClampedEndDerivativesAreTheEndChords) {
    T_NaturalSpline3d s(BoundaryNaturalSplineType::BT_CLAMPED);
    const t_liste_vect3 pts = points({{0, 0, 0}, {1, 2, 0}, {3, 3, 1}, {4, 1, 2}});
    s.RemplirAvec(pts);
    const int32_t n = s.GetSegments();
    ASSERT_EQ(n, 3);
    // Coefficients are local to their segment, so the end of the curve is reached with the width
    // of the last knot interval, not with the global parameter.
    const float dt = s.GetTime().GET_valeur(n) - s.GetTime().GET_valeur(n - 1);
    for (size_t k = 0; k < 3; ++k) {
        // At the start of a segment the local parameter is 0 and the derivative is just B. It must
        // equal the raw difference of the first two points, (1, 2, 0), with no division by the
        // knot interval.
        EXPECT_NEAR(s.GetB().Items(0)[k], pts.Items(1)[k] - pts.Items(0)[k], 1e-4) << k;
        // Derivative of a + b*dt + c*dt^2 + d*dt^3 taken at the end of the last segment. The
        // expected chord is (4, 1, 2) - (3, 3, 1) = (1, -2, 1), again not divided by dt.
        const float endDerivative = s.GetB().Items(n - 1)[k] + 2 * s.GetC().Items(n - 1)[k] * dt +
                                    3 * s.GetD().Items(n - 1)[k] * dt * dt;
        EXPECT_NEAR(endDerivative, pts.Items(n)[k] - pts.Items(n - 1)[k], 1e-4) << k;
    }
    // The loop includes n, so the curve must pass through both end points as well as the inner
    // ones.
    for (int32_t i = 0; i <= n; ++i)
        EXPECT_THAT(s.Point_a(s.GetTime().GET_valeur(i)), NearVec(pts.Items(i), 1e-5)) << i;
}

TEST(NaturalSpline3d, FewPoints) {
    T_NaturalSpline3d s(BoundaryNaturalSplineType::BT_FREE);
    // The line is 1 + 2t in x: t = 1.5 gives 4 and t = -1 gives -1. With three points the same
    // parameters would be held at the ends.
    s.RemplirAvec(points({{1, 1, 1}, {3, 1, 1}}));
    // Two points: a straight line, extended beyond its ends.
    EXPECT_THAT(s.Point_a(1.5f), NearVec(t_vect3{4, 1, 1}, 1e-6));
    EXPECT_THAT(s.Point_a(-1.0f), NearVec(t_vect3{-1, 1, 1}, 1e-6));
    // Refilling the same object replaces its data. A single point is returned unchanged for a
    // parameter outside the range, which shrinks to 0..0.
    s.RemplirAvec(points({{2, 3, 4}}));
    EXPECT_THAT(s.Point_a(0.7f), NearVec(t_vect3{2, 3, 4}, 0));
    EXPECT_FLOAT_EQ(s.GetTMin(), 0.0f);
    EXPECT_FLOAT_EQ(s.GetTMax(), 0.0f);
    // An empty list still counts as a successful fill, so EstOk does not mean there are points;
    // evaluation then gives the origin.
    s.RemplirAvec(t_liste_vect3());
    EXPECT_TRUE(s.EstOk());
    EXPECT_THAT(s.Point_a(0.3f), NearVec(t_vect3{0, 0, 0}, 0));
    EXPECT_FLOAT_EQ(s.GetTMax(), 0.0f);
}

TEST(NaturalSpline3d, ClosedEndsAreRefusedAndMissingSlotsRaise) {
    // The refusal comes from the constructor, before there are points to fit.
    EXPECT_THROW(T_NaturalSpline3d{BoundaryNaturalSplineType::BT_CLOSED}, std::logic_error);
    T_NaturalSpline3d s(BoundaryNaturalSplineType::BT_FREE);
    EXPECT_THROW((void)s.Creux_a(0.5f), EAbstractCurveOperation);
    EXPECT_THROW((void)s.get_copy(), EAbstractCurveOperation);
}

// ---- curve adapters ------------------------------------------------------------------------

TEST(CourbeJointe, TheRatioOfLengthsSwitchesToTheSecondCurveAtItsStart) {
    // The curves have lengths 1 and 3 and do not touch: the first ends at x = 1, the second starts
    // at x = 5. The adapter gets raw pointers while these locals keep ownership, so they must
    // outlive it.
    auto c1 = law({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    auto c2 = law({5, 0, 0}, {8, 0, 0}, {0, 1, 0});
    t_courbe_jointe j(nullptr, c1.get(), c2.get());
    // r = 1 / (1 + 3)
    EXPECT_THAT(j.Point_a(0.25f), NearVec(t_vect3{5, 0, 0}, 1e-5));
    // 0.125 is half of the first curve's share of 0.25, so it maps to that curve's own parameter
    // 0.5.
    EXPECT_THAT(j.Point_a(0.125f), NearVec(t_vect3{0.5f, 0, 0}, 1e-5));
    EXPECT_THAT(j.Point_a(1.0f), NearVec(t_vect3{8, 0, 0}, 1e-5));
    // Two curves without length: the ratio is not a number and the first curve answers.
    auto p1 = law({1, 1, 1}, {1, 1, 1}, {0, 1, 0});
    // 0 / (0 + 0) is NaN, and it carries through to the coordinates instead of raising an error.
    t_courbe_jointe nul(nullptr, p1.get(), p1.get());
    EXPECT_TRUE(std::isnan(nul.Point_a(0.5f)[0]));
}

TEST(CourbeProlongee, FactorsExtendBothEnds) {
    auto support = law({0, 0, 0}, {2, 0, 0}, {0, 1, 0});
    t_courbeProlongee p(nullptr, support.get());
    EXPECT_THAT(p.Point_a(0.0f), NearVec(t_vect3{0, 0, 0}, 1e-6));
    // Factors are fractions of the support's length, here 2. The start moves back by 0.5 * 2 = 1
    // to x = -1 and the end moves on by 0.25 * 2 = 0.5 to x = 2.5, while the parameter still runs
    // from 0 to 1.
    p.SetFacteurProlongationDebut(0.5f);
    p.SetFacteurProlongationFin(0.25f);
    EXPECT_THAT(p.Point_a(0.0f), NearVec(t_vect3{-1, 0, 0}, 1e-5));
    EXPECT_THAT(p.Point_a(1.0f), NearVec(t_vect3{2.5f, 0, 0}, 1e-5));
}

TEST(Bicourbe, FreeCurveAddsTheTiltDepthAndKeepsCopiesOfItsLaws) {
    auto rond = law({0, 0, 0}, {4, 0, 0}, {0, 1, 0}, 0.1f);
    auto devers = law({0, 0, 0}, {4, 0, 0}, {0, 0, 1}, 0.2f);
    t_bicourbe b(nullptr, t_type_bicourbe::BICOURBE_DEFAUT, *rond, *devers);
    // Worked out while both laws are alive, because they are destroyed further down and the
    // bicourbe must still give this point from its own copies.
    const t_vect3 expected =
        vect3_add_scaled(rond->Point_a(0.5f), devers->Getvectdir(), devers->Creux_a(0.5f));
    EXPECT_THAT(b.Point_a(0.5f), NearVec(expected, 1e-6));
    EXPECT_NE(&b.Getrond(), rond.get());
    rond.reset();
    devers.reset();
    EXPECT_THAT(b.Point_a(0.5f), NearVec(expected, 1e-6));

    auto copy = b.get_copy();
    EXPECT_THAT(copy->Point_a(0.5f), NearVec(expected, 1e-6));
    // The writer hands the previous law back and invalidates nothing.
    auto previous = b.Setrond(law({0, 0, 0}, {4, 0, 0}, {0, 1, 0}));
    ASSERT_NE(previous, nullptr);
    EXPECT_FLOAT_EQ(previous->GetLc(), 4.0f);
    EXPECT_THROW((void)b.Creux_a(0.5f), EAbstractCurveOperation);
    // An outline edge asks its outline, which it must have.
    t_bicourbe orphan(nullptr, t_type_bicourbe::BICOURBE_CHUTE, b.Getrond(), b.Getdevers());
    EXPECT_THROW((void)orphan.Point_a(0.5f), std::logic_error);
}

// ---- profiles --------------------------------------------------------------------------------

// A section record for the stamp: the header fields the stamp carries, then the cubic record
// written by the cubic curve itself.
std::unique_ptr<TMemoryStream> profile_record(std::string_view p_stamp, bool p_ch, bool p_incl, bool p_type) {
    // The order of these writes is the record layout. The flags are not derived from the stamp, so
    // the caller must pass those that the reader expects for it, or later fields are read from the
    // wrong bytes.
    test::ByteBuilder b;
    b.single(0.25f);
    if (p_ch)
        b.single(0.3f);
    if (p_incl)
        b.single(0.05f);
    if (p_type)
        b.u8(1);
    auto s = b.stream();
    // The cubic record has to follow the header, so writing starts at the end; the position goes
    // back to 0 afterwards for the reader.
    s->Seek(0, soEnd);
    t_courbe_cubik cubic({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    cubic.set_VaPoC1C2TavTarPotavPotar(0.12f, 0.4f, 0.7f, 0.8f, 1.1f, 1.3f, 1, 1);
    cubic.ecrire_sur_stream(*s, stamp_of(p_stamp));
    s->SetPosition(0);
    return s;
}

TEST(Profil, RecordFieldsFollowTheStamp) {
    struct Case {
        const char* stamp;
        bool ch, incl, type;
        float hauteurCh, inclinaison;
    };
    // The first row bears the very day named below and still expects no type byte, so the reader
    // must look for it only in later stamps. Where the second height is absent, hauteurCh falls
    // back to the first, 0.25; an absent inclination reads as 0.
    const Case cases[] = {
        // The type byte came in on 2 May 1998.
        {"02051998", false, false, false, 0.25f, 0.0f},
        {"19012003", false, false, true, 0.25f, 0.0f},
        {"24012011", true, false, true, 0.3f, 0.0f},
        {"03052024", true, true, true, 0.3f, 0.05f},
    };
    for (const Case& c : cases) {
        auto s = profile_record(c.stamp, c.ch, c.incl, c.type);
        auto p = t_Profil::loadfromStream_pse(*s, {0, 0, 0}, {0, 0, 0}, stamp_of(c.stamp));
        // Ending exactly at the size shows that the reader took each field present and nothing
        // more.
        EXPECT_EQ(s->GetPosition(), s->GetSize()) << c.stamp;
        EXPECT_FLOAT_EQ(p->GethauteurGu(), 0.25f) << c.stamp;
        EXPECT_FLOAT_EQ(p->GethauteurCh(), c.hauteurCh) << c.stamp;
        EXPECT_FLOAT_EQ(p->Getinclinaison(), c.inclinaison) << c.stamp;
        EXPECT_FLOAT_EQ(p->GetVa(), 0.12f) << c.stamp;
        EXPECT_FLOAT_EQ(p->GetposVa(), 0.0f);
    }
}

TEST(Profil, WriterRoundTripsAndCopiesKeepTheHeights) {
    t_Profil p({0, 0, 0}, {0, 0, 0}, {0, 0, 0});
    p.SethauteurGu(0.4f);
    p.SethauteurCh(0.45f);
    p.Setinclinaison(-0.1f);
    p.SetC1(0.6f);
    TMemoryStream s;
    // Under this stamp the reader expects all the optional header fields, so hauteurCh and the
    // inclination can be compared after the trip.
    p.ecrire_profil_sur_stream(s, stamp_of("03052024"));
    s.SetPosition(0);
    auto back = t_Profil::loadfromStream_pse(s, {0, 0, 0}, {0, 0, 0}, stamp_of("03052024"));
    EXPECT_EQ(s.GetPosition(), s.GetSize());
    EXPECT_FLOAT_EQ(back->GethauteurCh(), 0.45f);
    EXPECT_FLOAT_EQ(back->Getinclinaison(), -0.1f);
    EXPECT_FLOAT_EQ(back->GetC1(), 0.6f);
    auto copy = back->get_copy();
    // The copy comes back through a base type; the cast shows it is still a full profile. The raw
    // pointer is only a view, since copy keeps ownership.
    auto* profil = dynamic_cast<t_Profil*>(copy.get());
    ASSERT_NE(profil, nullptr);
    EXPECT_FLOAT_EQ(profil->GethauteurGu(), 0.4f);
}

TEST(Profil, PlanViewsSampleTheChordAndShiftEndsByTheirHeight) {
    t_Profil p({0, 0, 1}, {2, 0, -1}, {0, 1, 0});
    // Four intervals give five sampled points, so index 4 is the far end.
    p.SetprecisionCourbe(4);
    const t_polygone_2d& plain = p.GetPolygone_vuePlanNonEclate();
    ASSERT_EQ(plain.GetCount(), 5);
    EXPECT_THAT(plain.Items(0), NearVec(t_vect2{0, 0}, 1e-6));
    EXPECT_THAT(plain.Items(4), NearVec(t_vect2{2, 0}, 1e-6));
    // Each end moves along unit(c.y, -c.x) = (0, -1) by its own z.
    const t_liste_vect2& exploded = p.GetPolygone_vuePlan();
    ASSERT_EQ(exploded.GetCount(), 5);
    // The chord in plan is (2, 0), giving the shift direction (0, -1). The start has z = 1 and
    // moves to y = -1; the end has z = -1 and moves to y = 1.
    EXPECT_THAT(exploded.Items(0), NearVec(t_vect2{0, -1}, 1e-6));
    EXPECT_THAT(exploded.Items(4), NearVec(t_vect2{2, 1}, 1e-6));
    // A changed profile gets new views.
    p.SetVa(0.1f);
    EXPECT_GT(std::fabs(p.GetPolygone_vuePlanNonEclate().Items(2)[1]), 0.01f);
}

TEST(Sections, RemovalOutsideTheListDoesNothingAndSortingUsesTheLuffHeight) {
    t_Sections sections;
    sections.InsererProfil(0, test::profile_at(0.8f, 0.8f));
    sections.InsererProfil(1, test::profile_at(0.2f, 0.2f));
    // Inserting at 1 pushes 0.2 back, leaving 0.8, 0.5, 0.2: the sort has to reverse the list.
    sections.InsererProfil(1, test::profile_at(0.5f, 0.5f));
    // One step outside either end of the three sections, where removal is silently ignored;
    // get_Section raises EListError instead.
    sections.Supprimer(-1);
    sections.Supprimer(3);
    ASSERT_EQ(sections.GetCount(), 3);
    sections.TrierParHauteurGu();
    EXPECT_FLOAT_EQ(sections.get_Section(0)->GethauteurGu(), 0.2f);
    EXPECT_FLOAT_EQ(sections.get_Section(2)->GethauteurGu(), 0.8f);
    sections.Supprimer(1);
    EXPECT_FLOAT_EQ(sections.get_Section(1)->GethauteurGu(), 0.8f);
    EXPECT_THROW((void)sections.get_Section(2), EListError);
    // A height that is not a number sorts as one at the foot: before the sections above it...
    sections.InsererProfil(2, test::profile_at(std::nanf(""), 0.0f));
    sections.TrierParHauteurGu();
    EXPECT_TRUE(std::isnan(sections.get_Section(0)->GethauteurGu()));
    EXPECT_FLOAT_EQ(sections.get_Section(2)->GethauteurGu(), 0.8f);
    // ... and after one below the foot.
    sections.InsererProfil(3, test::profile_at(-0.1f, -0.1f));
    sections.TrierParHauteurGu();
    EXPECT_FLOAT_EQ(sections.get_Section(0)->GethauteurGu(), -0.1f);
    EXPECT_TRUE(std::isnan(sections.get_Section(1)->GethauteurGu()));
}

} // namespace
} // namespace tv
