/*
 * Checks the path from a skeleton to a sail surface in stages: the net of curves built from the
 * skeleton, the outline with its corner indices, the area, the rebuild of a sail, and whole sails
 * read from a byte block. The net tests compare curves by address where the definition borrows
 * them from the contour or the sections, and by their points where it makes splines of its own.
 * The later tests go through a sail that owns both skeleton and surface. Outline and corner
 * indices are cached together, so a changed factor shows only after the surface is invalidated.
 */
#include "sail_surface_fixtures.h"
#include "skeleton_block.h"

#include "support/float_matchers.h"
#include "support/svg_debug.h"

#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "platform/stream.h"
#include "surface/bicourbe.h"
#include "surface/courbes_jointes.h"
#include "surface/natural_spline3d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace tv {
namespace {

using test::NearVec;
using test::SailWithSurface;
using test::SectionSpec;
using test::SkeletonSpec;

// Distance allowed between points that should coincide, in the sail's own length unit.
constexpr float kTol = 1e-4f;

// Four named corners: ecoute is the clew, corne the aft end of the head, drisse its forward end
// and amure the tack.
const t_triangle kCoins = test::default_corners();

// Area of the default corners' quadrilateral (clew, head aft, head forward, tack), by the
// shoelace formula.
double flat_area() {
    const t_vect3 q[4] = {kCoins.ecoute, kCoins.corne, kCoins.drisse, kCoins.amure};
    double sum = 0;
    for (int i = 0; i < 4; ++i) {
        const t_vect3 a = q[i];
        // The modulo joins the tack back to the clew, closing the polygon. Only x and y enter the
        // sum, which is enough for a sail in the plane z = 0, and the absolute value makes the
        // direction of travel irrelevant.
        const t_vect3 b = q[(i + 1) % 4];
        sum += double(a[0]) * b[1] - double(b[0]) * a[1];
    }
    return std::fabs(sum) / 2;
}

// The flat default sail whose only sections are its control sections (none).
const SkeletonSpec kSansIntermediaires = [] {
    SkeletonSpec spec;
    spec.ajoute = false;
    return spec;
}();

// The sail is made first because the skeleton is given its address as parent. It is held by
// pointer, so that this address stays the same when the sail is returned.
std::unique_ptr<SailWithSurface> sail_from(const SkeletonSpec& p_spec) {
    auto sail = std::make_unique<SailWithSurface>();
    sail->Prendre(test::skeleton_from(p_spec, sail.get()));
    return sail;
}

// The definition alone (no surface needed).
struct Net {
    explicit Net(const SkeletonSpec& p_spec)
        : sk(test::skeleton_from(p_spec, nullptr)), def(BuildCoonsDefinitionFromSkeleton(*sk)) {}
    // The order of these two members matters. The definition is built from the skeleton, so the
    // skeleton comes first. It is also destroyed last, after the definition that borrows its
    // curves.
    std::unique_ptr<t_skeleton> sk;
    std::unique_ptr<t_definition_surface_coons> def;
    // Tells whether the definition itself owns the curve at this place or only borrows it from the
    // skeleton.
    bool owned_h(int32_t i) const { return def->f_horiz_courbe_patch_list.at(size_t(i)).IsOwned(); }
    bool owned_v(int32_t i) const { return def->f_vert_courbe_patch_list.at(size_t(i)).IsOwned(); }
};

// Three sections at a quarter, half and three quarters of the height. The third value gives them
// their camber; the flat sections used further down leave it out.
const std::vector<SectionSpec> kTroisSections = {
    {0.25f, 0.25f, 0.1f}, {0.5f, 0.5f, 0.1f}, {0.75f, 0.75f, 0.1f}};

// The natural spline runs through its points at uniform parameters.
void expect_spline_through(const t_courbe* p_courbe, const std::vector<t_vect3>& p_points) {
    // A curve of another type fails here. The ASSERT leaves only this helper, so the calling test
    // goes on with its next check.
    const auto* spline = dynamic_cast<const T_NaturalSpline3d*>(p_courbe);
    ASSERT_NE(spline, nullptr);
    ASSERT_EQ(spline->GetA().GetCount(), static_cast<int32_t>(p_points.size()));
    for (size_t k = 0; k < p_points.size(); ++k) {
        // Three points are expected at 0, 0.5 and 1. At least two points are needed, as one would
        // divide by zero.
        const float t = static_cast<float>(k) / static_cast<float>(p_points.size() - 1);
        EXPECT_THAT(spline->Point_a(t), NearVec(p_points[k], kTol)) << "point " << k;
    }
}

// Position of vertical i along an edge: the seven verticals, 0 to 6, leave six equal intervals, so
// vertical 3 is at 0.5.
float u_of(int32_t i) {
    return static_cast<float>(i) / 6.0f;
}

// ---- the definition ----------------------------------------------------------------------------

TEST(CoonsDefinition, OrdinaryNetBorrowsTheEdgesAndSplinesThroughEverySection) {
    for (const bool sections : {false, true}) {
        SkeletonSpec spec;
        // Four different values, in the order leech, luff, foot, head, so that two factors
        // exchanged on the way would be noticed.
        spec.facteurs = {0.5f, 1.5f, 2, 3};
        spec.luffTape = 0.03f;
        if (sections)
            spec.sections = kTroisSections;
        else
            spec.ajoute = false;
        Net n(spec);
        const t_definition_surface_coons& d = *n.def;
        const t_Contour& c = n.sk->Getcontour();
        const int32_t ns = n.sk->GetNbSectionsInduite();
        if (!sections) {
            ASSERT_EQ(ns, 0); // foot and head only, each interior vertical through two points
        }
        ASSERT_EQ(d.nbProfile_horizontaux(), ns + 2);
        // Compared by address: the edge of the contour itself must be in the net, not a copy of
        // it.
        EXPECT_EQ(d.get_valeurHoriz(0), &c.Getbordure());
        EXPECT_EQ(d.get_valeurHoriz(ns + 1), &c.Getcorne());
        for (int32_t i = 0; i < ns + 2; ++i) {
            EXPECT_FALSE(n.owned_h(i));
            if (i > 0 && i <= ns) {
                // The foot takes place 0, so section i - 1 stands at place i.
                EXPECT_EQ(d.get_valeurHoriz(i), n.sk->get_sectionInduite(i - 1));
            }
        }
        ASSERT_EQ(d.nbProfile_verticaux(), 7);
        EXPECT_EQ(d.get_valeurVert(0), &c.Getguindant());
        EXPECT_EQ(d.get_valeurVert(6), &c.Getchute());
        EXPECT_FALSE(n.owned_v(0));
        EXPECT_FALSE(n.owned_v(6));
        for (int32_t i = 1; i <= 5; ++i) {
            EXPECT_TRUE(n.owned_v(i));
            // The points climb from the foot through each section to the head. Without sections
            // two points remain and the spline is a straight line.
            std::vector<t_vect3> points{c.Pt_Bordure_a(u_of(i))};
            for (int32_t j = 0; j < ns; ++j)
                points.push_back(n.sk->get_sectionInduite(j)->Point_a(u_of(i)));
            points.push_back(c.Pt_Corne_a(u_of(i)));
            expect_spline_through(d.get_valeurVert(i), points);
        }
        EXPECT_EQ(d.f_precisionContour3d, 150);
        EXPECT_FALSE(d.f_Mode_Profil_Sur_Bordure);
        EXPECT_FALSE(d.f_Mode_Profil_Sur_Corne);
        EXPECT_FLOAT_EQ(d.f_FacteurPrecisionPolyChute, 0.5f);
        EXPECT_FLOAT_EQ(d.f_FacteurPrecisionPolyGuindant, 1.5f);
        EXPECT_FLOAT_EQ(d.f_FacteurPrecisionPolyBordure, 2.0f);
        EXPECT_FLOAT_EQ(d.f_FacteurPrecisionPolyCorne, 3.0f);
        // Straight luff and leech; the head is 0.5 long.
        EXPECT_NEAR(d.f_ValeurRecouvrementGuindantVariable, 0.05f, 1e-5);
        EXPECT_FLOAT_EQ(d.f_ValeurRecouvrementGuindantFixe, 0.03f);
        EXPECT_NEAR(d.f_ValeurRecouvrementChute, 0.05f, 1e-5);
        EXPECT_NEAR(d.f_ValeurRecouvrementTetiere, 0.25f, 1e-6);
    }
}

// A section below the foot replaces the foot as the first horizontal, and one above the head
// replaces the head as the last. Luff and leech then have to be the extended ones, since the plain
// edges would end short of those sections.
TEST(CoonsDefinition, SectionsBeyondFootOrHeadTakeThatEdgesPlaceAndExtendLuffAndLeech) {
    struct Case {
        const char* name;
        std::vector<SectionSpec> sections;
        bool dessous, dessus;
    };
    const Case cases[] = {
        {"below foot", {{-0.05f, -0.05f}, {0.5f, 0.5f}}, true, false},
        {"above head", {{0.5f, 0.5f}, {1.05f, 1.05f}}, false, true},
        {"both", {{-0.05f, -0.05f}, {0.5f, 0.5f}, {1.05f, 1.05f}}, true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SkeletonSpec spec;
        spec.sections = k.sections;
        Net n(spec);
        const t_definition_surface_coons& d = *n.def;
        const t_Contour& c = n.sk->Getcontour();
        // Confirms that the skeleton itself sees the section as lying beyond the edge, before
        // judging the net built from it.
        ASSERT_EQ(n.sk->GetProfileBasEnDessousBordure(), k.dessous);
        ASSERT_EQ(n.sk->GetProfileHautAuDessusCorne(), k.dessus);
        const int32_t ns = n.sk->GetNbSectionsInduite();
        // Each end that a section has taken over adds no horizontal of its own: with both ends
        // taken the net has just the sections.
        ASSERT_EQ(d.nbProfile_horizontaux(), ns + (k.dessous ? 0 : 1) + (k.dessus ? 0 : 1));
        EXPECT_EQ(d.get_valeurHoriz(0),
                  k.dessous ? static_cast<t_courbe*>(n.sk->get_sectionInduite(0)) : &c.Getbordure());
        EXPECT_EQ(d.get_valeurHoriz(d.nbProfile_horizontaux() - 1),
                  k.dessus ? static_cast<t_courbe*>(n.sk->get_sectionInduite(ns - 1)) : &c.Getcorne());
        EXPECT_EQ(d.get_valeurVert(0), &c.Getguindant_prolonge());
        EXPECT_EQ(d.get_valeurVert(6), &c.Getchute_prolonge());
        for (int32_t i = 1; i <= 5; ++i) {
            std::vector<t_vect3> points;
            // The foot is left out when a section lies below it, because that section already is
            // the first row of the net.
            if (!k.dessous)
                points.push_back(c.Pt_Bordure_a(u_of(i)));
            for (int32_t j = 0; j < ns; ++j)
                points.push_back(n.sk->get_sectionInduite(j)->Point_a(u_of(i)));
            if (!k.dessus)
                points.push_back(c.Pt_Corne_a(u_of(i)));
            expect_spline_through(d.get_valeurVert(i), points);
        }
    }
}

// In this mode the bottom of the net is a short edge from A to B at the start of the foot. The
// foot itself becomes the lower part of the aft vertical, followed by the leech. Every vertical
// past the luff is therefore split in two, at the section whose end lies nearest the clew.
TEST(CoonsDefinition, FootProfileJoinsVerticalsAtTheSectionNearestTheClew) {
    SkeletonSpec spec;
    spec.surBordure = true;
    spec.sections = kTroisSections;
    Net n(spec);
    const t_definition_surface_coons& d = *n.def;
    const t_Contour& c = n.sk->Getcontour();
    const t_vect3 A = c.Getguindant().GetPoint1();
    const t_vect3 B = c.Getbordure().GetPoint1();
    // The two ends must be apart, or there would be no chord to build the bottom edge on.
    ASSERT_GT(vect3_distance(A, B), 0.0004f);
    EXPECT_TRUE(d.f_Mode_Profil_Sur_Bordure);

    // The nearest section end to the clew, by squared distance.
    const int32_t ns = n.sk->GetNbSectionsInduite();
    int32_t k = 0;
    // The strict comparison keeps the lowest section when two are equally near, the rule the next
    // test checks. Squared distances give the same order without the root.
    for (int32_t j = 1; j < ns; ++j)
        if (vect3_distance_sq(n.sk->get_sectionInduite(j)->Point_a(1), kCoins.ecoute) <
            vect3_distance_sq(n.sk->get_sectionInduite(k)->Point_a(1), kCoins.ecoute))
            k = j;
    // The height of that section on the luff is the parameter at which all the joined curves
    // change from their lower to their upper part.
    const float g = n.sk->get_sectionInduite(k)->GethauteurGu();

    // The bottom edge: a short owned spline from the tack through the deepest point of the lowest
    // section, scaled to the chord and halved.
    ASSERT_EQ(d.nbProfile_horizontaux(), ns + 2);
    EXPECT_TRUE(n.owned_h(0));
    // The first value is used as the place along the chord and the second as the depth. With (0.4,
    // 0.1) the middle point lies 40 percent of the way from A to B and is pushed out by 0.05 of D.
    const t_vect2 creux = n.sk->get_sectionInduite(0)->Creux_max(100);
    const t_vect3 D = n.sk->calculerVectDirCourbe_Orthogonal_DeversGuindant(0, A, B, vect3_distance(A, B), 0);
    const t_vect3 M = vect3_add_scaled(vect3_add_scaled(A, point3d_sub(B, A), creux[0]), D, creux[1] / 2);
    expect_spline_through(d.get_valeurHoriz(0), {A, M, B});
    EXPECT_EQ(d.get_valeurHoriz(ns + 1), &c.Getcorne());

    ASSERT_EQ(d.nbProfile_verticaux(), 7);
    EXPECT_EQ(d.get_valeurVert(0), &c.Getguindant());
    for (int32_t i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(n.owned_v(i));
        const auto* j = dynamic_cast<const T_CourbesJointes*>(d.get_valeurVert(i));
        ASSERT_NE(j, nullptr);
        EXPECT_FLOAT_EQ(j->GettempsSeparation(), g);
        // The two halves were made for this vertical alone, so the joined curve must free both.
        EXPECT_TRUE(j->GetfreeCourbe1OnDestroy());
        EXPECT_TRUE(j->GetfreeCourbe2OnDestroy());
        const float u = u_of(i);
        // Section k closes the lower spline and opens the upper one, which makes the two meet.
        // With k = 1 and three sections, the lower runs through the edge and sections 0 and 1, the
        // upper through sections 1 and 2 and the head.
        std::vector<t_vect3> bas{vect3_add_scaled(A, point3d_sub(B, A), u)};
        for (int32_t s = 0; s <= k; ++s)
            bas.push_back(n.sk->get_sectionInduite(s)->Point_a(u));
        std::vector<t_vect3> haut;
        for (int32_t s = k; s < ns; ++s)
            haut.push_back(n.sk->get_sectionInduite(s)->Point_a(u));
        haut.push_back(c.Pt_Corne_a(u));
        expect_spline_through(j->Getcourbe1(), bas);
        expect_spline_through(j->Getcourbe2(), haut);
    }
    const auto* chute = dynamic_cast<const T_CourbesJointes*>(d.get_valeurVert(6));
    ASSERT_NE(chute, nullptr);
    // The joined leech is owned by the net, but its two parts are the contour's own edges. It must
    // not free them, or the contour would be left with dangling curves.
    EXPECT_TRUE(n.owned_v(6));
    EXPECT_EQ(chute->Getcourbe1(), &c.Getbordure());
    EXPECT_EQ(chute->Getcourbe2(), &c.Getchute());
    EXPECT_FALSE(chute->GetfreeCourbe1OnDestroy());
    EXPECT_FALSE(chute->GetfreeCourbe2OnDestroy());
    EXPECT_FLOAT_EQ(chute->GettempsSeparation(), g);
    // The leech overlap measures both the leech and the foot.
    EXPECT_NEAR(d.f_ValeurRecouvrementChute,
                1.5f * std::max(MaxDistanceFromChord(c.Getchute()), MaxDistanceFromChord(c.Getbordure())) +
                    0.05f,
                1e-6);
}

TEST(CoonsDefinition, FootProfileSplitSectionTiesGoToTheLowerAndNoSectionGivesPlainSplines) {
    SkeletonSpec spec;
    spec.surBordure = true;
    spec.ajoute = false;
    spec.sections = {{0.3f, 0.3f}, {0.6f, 0.6f}};
    auto sk = test::skeleton_from(spec, nullptr);
    const int32_t ns = sk->GetNbSectionsInduite();
    // The tie needs a lowest and a highest section that are not the same one.
    ASSERT_GE(ns, 2);
    // Every section end far from the clew but the lowest and the highest, both exactly 0.5 away.
    const t_vect3 E = kCoins.ecoute;
    // Moves only the aft end of a section; its start and its direction stay as they were.
    auto fin_a = [&](int32_t i, t_vect3 P) {
        t_Profil& p = *sk->get_sectionInduite(i);
        p.set_p1p2vectDir(p.GetPoint1(), P, p.Getvectdir());
    };
    for (int32_t i = 1; i + 1 < ns; ++i)
        fin_a(i, {E[0], E[1] + 5.0f, E[2]});
    // One end is 0.5 away along x and the other 0.5 along y, so both squared distances are 0.25
    // and the tie is exact. All sections between were put 5 away.
    fin_a(0, {E[0] + 0.5f, E[1], E[2]});
    fin_a(ns - 1, {E[0], E[1] + 0.5f, E[2]});
    // Builds the whole net again at each call, because the sections are changed between calls. It
    // returns a number rather than the curve, which dies with the net. -1 means that the middle
    // vertical was not joined at all.
    auto separation = [&] {
        auto d = BuildCoonsDefinitionFromSkeleton(*sk);
        const auto* j = dynamic_cast<const T_CourbesJointes*>(d->get_valeurVert(3));
        return j != nullptr ? j->GettempsSeparation() : -1.0f;
    };
    EXPECT_FLOAT_EQ(separation(), sk->get_sectionInduite(0)->GethauteurGu());
    // The highest strictly nearer.
    fin_a(ns - 1, {E[0], E[1] + 0.4f, E[2]});
    // Now 0.16 against 0.25: the highest section wins, and the split moves up to its height.
    EXPECT_FLOAT_EQ(separation(), sk->get_sectionInduite(ns - 1)->GethauteurGu());

    SkeletonSpec none;
    none.surBordure = true;
    none.ajoute = false;
    Net n(none);
    // With no section there is no place to split at, so each interior vertical is one spline from
    // the short edge to the head.
    ASSERT_EQ(n.sk->GetNbSectionsInduite(), 0);
    const t_Contour& c = n.sk->Getcontour();
    const t_vect3 A = c.Getguindant().GetPoint1();
    const t_vect3 B = c.Getbordure().GetPoint1();
    // Without sections the bottom edge runs through the plain midpoint.
    expect_spline_through(n.def->get_valeurHoriz(0), {A, vect3_middle(A, B), B});
    ASSERT_EQ(n.def->nbProfile_verticaux(), 7);
    for (int32_t i = 1; i <= 5; ++i)
        expect_spline_through(n.def->get_valeurVert(i),
                              {vect3_add_scaled(A, point3d_sub(B, A), u_of(i)), c.Pt_Corne_a(u_of(i))});
    // Here the contour's own joined foot and leech serve as the aft vertical. It is borrowed,
    // unlike the curve made when a section gives the split.
    EXPECT_EQ(n.def->get_valeurVert(6), &c.Getbordure_chute_jointe());
    EXPECT_FALSE(n.owned_v(6));
}

// The counterpart at the top: the net ends on a short edge at the aft end of the head, and the
// luff joined with the head makes the forward vertical. The interior verticals are not split;
// their last point lies on the short edge instead of the head.
TEST(CoonsDefinition, HeadProfileEndsTheNetOnAShortSplineAtTheAftHeadCorner) {
    SkeletonSpec spec;
    spec.surCorne = true;
    spec.sections = kTroisSections;
    // Gives the luff a curve, so that the larger of the two chord distances is not simply zero.
    spec.depths.guindant = 0.05f;
    Net n(spec);
    const t_definition_surface_coons& d = *n.def;
    const t_Contour& c = n.sk->Getcontour();
    const int32_t ns = n.sk->GetNbSectionsInduite();
    const t_vect3 A = c.Getcorne().GetPoint2();
    const t_vect3 B = c.Getchute().GetPoint2();
    ASSERT_EQ(d.nbProfile_horizontaux(), ns + 2);
    EXPECT_EQ(d.get_valeurHoriz(0), &c.Getbordure());
    EXPECT_TRUE(n.owned_h(ns + 1));
    const t_vect2 creux = n.sk->get_sectionInduite(ns - 1)->Creux_max(100);
    // The foot test passes 0 as the first argument, for the lower end; here it is 1, for the upper
    // end.
    const t_vect3 D = n.sk->calculerVectDirCourbe_Orthogonal_DeversGuindant(1, A, B, vect3_distance(A, B), 0);
    expect_spline_through(
        d.get_valeurHoriz(ns + 1),
        {A, vect3_add_scaled(vect3_add_scaled(A, point3d_sub(B, A), creux[0]), D, creux[1] / 2), B});
    EXPECT_EQ(d.get_valeurVert(0), &c.Getguindant_corne_jointe());
    for (int32_t i = 1; i <= 5; ++i) {
        std::vector<t_vect3> points{c.Pt_Bordure_a(u_of(i))};
        for (int32_t j = 0; j < ns; ++j)
            points.push_back(n.sk->get_sectionInduite(j)->Point_a(u_of(i)));
        points.push_back(vect3_add_scaled(A, point3d_sub(B, A), u_of(i)));
        expect_spline_through(d.get_valeurVert(i), points);
    }
    EXPECT_EQ(d.get_valeurVert(6), &c.Getchute());
    // The luff overlap takes the larger of luff and head; no head overlap.
    EXPECT_NEAR(d.f_ValeurRecouvrementGuindantVariable,
                1.5f * std::max(MaxDistanceFromChord(c.Getguindant()), MaxDistanceFromChord(c.Getcorne())) +
                    0.05f,
                1e-6);
    // Straight edges would give 0.05, so this shows that a curve really entered the overlap.
    EXPECT_GT(d.f_ValeurRecouvrementGuindantVariable, 0.1f);
    EXPECT_EQ(d.f_ValeurRecouvrementTetiere, 0.0f);
}

TEST(CoonsDefinition, CurvedLuffWidensTheLuffOverlap) {
    SkeletonSpec spec;
    spec.depths.guindant = 0.05f;
    Net n(spec);
    const float d = MaxDistanceFromChord(n.sk->Getcontour().Getguindant());
    // The curve has to be deep enough to stand out from the constant part. At a distance of 0.2
    // the overlap would be 1.5 * 0.2 + 0.05 = 0.35.
    EXPECT_GT(d, 0.1f);
    EXPECT_NEAR(n.def->f_ValeurRecouvrementGuindantVariable, 1.5f * d + 0.05f, 1e-6);
}

// ---- the outline ---------------------------------------------------------------------------

// The corners of an outline, by index.
std::vector<t_vect3> corners_of(t_surface_coons& s) {
    // An index outside the outline yields the point (-99, -99, -99), which matches no corner. A
    // wrong index therefore shows as a failed comparison and not as a read past the end.
    std::vector<t_vect3> out;
    const t_polygone_3d& c = *s.GetContour3D();
    const t_liste_indice& k = *s.Getindices_coins();
    for (int32_t i = 0; i < k.GetCount(); ++i)
        out.push_back(k.Items(i) >= 0 && k.Items(i) < c.GetCount() ? c.Items(k.Items(i))
                                                                   : t_vect3{-99, -99, -99});
    return out;
}

TEST(CoonsOutline, PointCountsAndCornerIndicesFollowTheEdgeFactors) {
    // p = 149 intervals times each factor, halves to the even integer (74.5 -> 74, 223.5 -> 224);
    // corners: clew 0, peak after the leech, head after the head, tack after the luff, clew last.
    struct Case {
        std::array<float, 4> facteurs; // leech, luff, foot, head
        std::vector<int32_t> coins;
    };
    // In the last case the leech takes 149 intervals, the head 298, the luff 224 and the foot 74.
    // The running sum gives 149, 447, 671 and 745.
    const Case cases[] = {
        {{1, 1, 1, 1}, {0, 149, 298, 447, 596}},
        {{0.5f, 1, 1, 1}, {0, 74, 223, 372, 521}},
        {{1, 1.5f, 0.5f, 2}, {0, 149, 447, 671, 745}},
    };
    for (const Case& k : cases) {
        SkeletonSpec spec;
        spec.facteurs = k.facteurs;
        spec.ajoute = false;
        auto sail = sail_from(spec);
        t_surface_coons& s = sail->surface();
        test::SvgOnFailure front("front"), side("side");
        test::draw_on_failure(s, front, side);
        const t_polygone_3d& c = *s.GetContour3D();
        // The last corner index is also the last point, so the outline has one point more than
        // intervals.
        EXPECT_EQ(c.GetCount(), k.coins.back() + 1);
        EXPECT_EQ(s.Getindices_coins()->Elements(), k.coins);
        const std::vector<t_vect3> at = corners_of(s);
        ASSERT_EQ(at.size(), 5u);
        EXPECT_THAT(at[0], NearVec(kCoins.ecoute, kTol));
        EXPECT_THAT(at[1], NearVec(kCoins.corne, kTol));
        EXPECT_THAT(at[2], NearVec(kCoins.drisse, kTol));
        EXPECT_THAT(at[3], NearVec(kCoins.amure, kTol));
        EXPECT_THAT(at[4], NearVec(kCoins.ecoute, kTol));
    }
}

TEST(CoonsOutline, EveryModeClosesOnTheCornersItDefines) {
    const t_vect3 E = kCoins.ecoute, C = kCoins.corne, D = kCoins.drisse, A = kCoins.amure;
    struct Case {
        const char* name;
        bool surBordure, surCorne;
        std::vector<SectionSpec> sections;
        // The corners expected in outline order. With a foot profile the outline starts and closes
        // at the tack instead of the clew, so every corner moves on by one place.
        std::vector<t_vect3> coins;
    };
    const std::vector<SectionSpec> plats = {{0.25f, 0.25f}, {0.5f, 0.5f}, {0.75f, 0.75f}};
    const Case cases[] = {
        {"ordinary", false, false, plats, {E, C, D, A, E}},
        {"cambered", false, false, kTroisSections, {E, C, D, A, E}},
        {"below foot", false, false, {{-0.05f, -0.05f}, {0.5f, 0.5f}}, {E, C, D, A, E}},
        {"above head", false, false, {{0.5f, 0.5f}, {1.05f, 1.05f}}, {E, C, D, A, E}},
        {"below and above", false, false, {{-0.05f, -0.05f}, {0.5f, 0.5f}, {1.05f, 1.05f}}, {E, C, D, A, E}},
        {"foot profile", true, false, kTroisSections, {A, E, C, D, A}},
        {"head profile", false, true, kTroisSections, {E, C, D, A, E}},
        {"foot and head profiles", true, true, kTroisSections, {A, E, C, D, A}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SkeletonSpec spec;
        spec.surBordure = k.surBordure;
        spec.surCorne = k.surCorne;
        spec.sections = k.sections;
        spec.ajoute = false;
        auto sail = sail_from(spec);
        t_surface_coons& s = sail->surface();
        test::SvgOnFailure front(std::string(k.name) + ".front"), side(std::string(k.name) + ".side");
        test::draw_on_failure(s, front, side);
        const t_polygone_3d& c = *s.GetContour3D();
        ASSERT_GT(c.GetCount(), 500);
        // The outline is closed by repeating its first point; it is not left for the caller to
        // join up.
        EXPECT_THAT(c.Items(c.GetCount() - 1), NearVec(c.Items(0), kTol));
        // All factors are 1 here, so the four stretches have 149 intervals in every mode,
        // whichever corner comes first.
        EXPECT_EQ(s.Getindices_coins()->Elements(), (std::vector<int32_t>{0, 149, 298, 447, 596}));
        const std::vector<t_vect3> at = corners_of(s);
        ASSERT_EQ(at.size(), k.coins.size());
        for (size_t i = 0; i < at.size(); ++i)
            EXPECT_THAT(at[i], NearVec(k.coins[i], kTol)) << "corner " << i;
        // One sum covers the three coordinates, since a component that is infinite or not a number
        // leaves the sum so too.
        for (int32_t i = 0; i < c.GetCount(); ++i)
            ASSERT_TRUE(std::isfinite(c.Items(i)[0] + c.Items(i)[1] + c.Items(i)[2])) << i;
    }
}

TEST(CoonsOutline, InvalidationRebuildsOutlineAndCornersTogether) {
    auto sail = sail_from(kSansIntermediaires);
    t_surface_coons& s = sail->surface();
    // Four edges of 149 intervals and the closing point make 597.
    ASSERT_EQ(s.GetContour3D()->GetCount(), 597);
    sail->definition().f_FacteurPrecisionPolyChute = 0.5f;
    // Still the outline built before: nothing was invalidated.
    EXPECT_EQ(s.GetContour3D()->GetCount(), 597);
    // After this, asking for the corners alone must rebuild the outline as well: 74 + 3 * 149 + 1
    // = 522 points. The second round asks in the opposite order, so either getter has to bring
    // both up to date.
    s.toutInvalider();
    EXPECT_EQ(s.Getindices_coins()->Elements(), (std::vector<int32_t>{0, 74, 223, 372, 521}));
    EXPECT_EQ(s.GetContour3D()->GetCount(), 522);
    s.toutInvalider();
    sail->definition().f_FacteurPrecisionPolyChute = 1.0f;
    EXPECT_EQ(s.GetContour3D()->GetCount(), 597);
    EXPECT_EQ(s.Getindices_coins()->Items(1), 149);
}

TEST(CoonsOutline, FactorsThatAreNotNumbersOrTooLargeCountAsOneInterval) {
    auto sail = sail_from(kSansIntermediaires);
    t_surface_coons& s = sail->surface();
    sail->definition().f_FacteurPrecisionPolyChute = 0.0f;
    s.toutInvalider();
    // The reference count, taken with a factor of 0, which leaves the leech a single interval.
    const int32_t one = s.GetContour3D()->GetCount();
    for (const float f :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e30f}) {
        // None of these can be converted to an int with a defined result in C++, so they have to
        // be caught before the conversion. They must end in the same outline as the factor 0.
        sail->definition().f_FacteurPrecisionPolyChute = f;
        s.toutInvalider();
        EXPECT_EQ(s.GetContour3D()->GetCount(), one) << f;
    }
}

// Each edge is added without its end point, which the next edge supplies. The three edges give 3 *
// 149 points, running from the tack to the clew, up the leech and forward along the head.
TEST(CoonsOutline, OutlineWithoutLuffIsFootLeechAndHeadBackwards) {
    auto sail = sail_from(kSansIntermediaires);
    t_surface_coons& s = sail->surface();
    t_polygone_3d poly;
    // A point already in the polygon has to survive: the outline is appended behind it, which
    // shifts the indices below by one.
    poly.ajouter({7, 7, 7});
    s.remplir_Poly3D_avec_contour_sans_guindant(poly);
    ASSERT_EQ(poly.GetCount(), 1 + 3 * 149);
    EXPECT_THAT(poly.Items(1), NearVec(kCoins.amure, kTol));
    EXPECT_THAT(poly.Items(1 + 149), NearVec(kCoins.ecoute, kTol));
    EXPECT_THAT(poly.Items(1 + 298), NearVec(kCoins.corne, kTol));
    // The head stops one interval short of the forward head corner.
    const t_vect3 last = poly.Items(poly.GetCount() - 1);
    // The head is 0.5 long in 149 intervals, so the missing last step measures about 0.0034.
    EXPECT_NEAR(vect3_distance(last, kCoins.drisse), 0.5f / 149, 1e-4);
}

TEST(CoonsOutline, CurveSamplingOrderEndsAndProjection) {
    auto sail = sail_from(kSansIntermediaires);
    t_surface_coons& s = sail->surface();
    // A line 1 above the flat sail, from (-1, 1, 1) to (-3, 5, 1).
    const t_vect3 P{-1, 1, 1}, Q{-3, 5, 1};
    auto line = test::law(P, Q, {0, 0, 1});
    struct Case {
        bool direct, first, last;
        int32_t count;
        t_vect3 start, end;
    };
    // With four intervals the samples are a quarter apart. P1 and Q3 are the ones next to the
    // ends, where the curve starts or stops when an end is left out.
    const t_vect3 P1 = vect3_add_scaled(P, point3d_sub(Q, P), 0.25f);
    const t_vect3 Q3 = vect3_add_scaled(P, point3d_sub(Q, P), 0.75f);
    // Four intervals make five points, less one for each end left out. In the backward cases first
    // and last refer to the direction of travel, so the last case runs from Q3 to P1.
    const Case cases[] = {
        {true, true, true, 5, P, Q},   {false, true, true, 5, Q, P},     {true, false, true, 4, P1, Q},
        {true, true, false, 4, P, Q3}, {false, false, false, 3, Q3, P1},
    };
    for (const Case& k : cases) {
        t_polygone_3d poly;
        s.ajouterPointsCourbe(poly, *line, k.direct, 4, false, k.first, k.last);
        ASSERT_EQ(poly.GetCount(), k.count);
        EXPECT_THAT(poly.Items(0), NearVec(k.start, 1e-5));
        EXPECT_THAT(poly.Items(k.count - 1), NearVec(k.end, 1e-5));
    }
    // Projected along z onto the sail's plane.
    t_polygone_3d projected;
    // The middle of the line, (-2, 3, 1), drops straight down to z = 0.
    s.ajouterPointsCourbe(projected, *line, true, 4, true, true, true);
    ASSERT_EQ(projected.GetCount(), 5);
    EXPECT_THAT(projected.Items(2), NearVec(t_vect3{-2, 3, 0}, kTol));
    // An outline edge (a two-law curve) is projected along its tilt law's direction instead.
    const t_vect3 oblique = vect3_unit({1, 0, 1});
    // The same middle point now slides along (1, 0, 1): going down by 1 also takes 1 from x, which
    // gives (-3, 3, 0).
    t_bicourbe edge(nullptr, t_type_bicourbe::BICOURBE_DEFAUT, *line, *test::law(P, Q, oblique));
    t_polygone_3d tilted;
    s.ajouterPointsCourbe(tilted, edge, true, 4, true, true, true);
    ASSERT_EQ(tilted.GetCount(), 5);
    EXPECT_THAT(tilted.Items(2), NearVec(t_vect3{-3, 3, 0}, kTol));
    // No interval counts as one.
    t_polygone_3d one;
    s.ajouterPointsCourbe(one, *line, true, 0, false, true, true);
    // One interval has two ends, both asked for here.
    EXPECT_EQ(one.GetCount(), 2);
    // A surface without patches projects nothing: every sample is left out.
    t_surface_coons empty;
    t_polygone_3d none;
    empty.ajouterPointsCourbe(none, *line, true, 4, true, true, true);
    EXPECT_EQ(none.GetCount(), 0);
}

// ---- area ------------------------------------------------------------------------------------

// The area between foot and head counts whole triangles, by their centres: the error is up to
// half a mesh row along the edge. The lowest section lies 0.02 below the foot so that the foot
// crosses the middle of the first row of triangles.
const std::vector<SectionSpec> kSousLaBordure = {{-0.02f, -0.02f}, {0.5f, 0.5f}};

TEST(SailSurfaceArea, SectionsBeyondFootOrHeadCountOnlyTheSailBetweenThem) {
    struct Case {
        const char* name;
        std::vector<SectionSpec> sections;
        // The flat sail has no triangle cut by an edge and is held to 0.1 percent. The others may
        // be off by part of a triangle row and get 2 percent.
        double tolerance;
    };
    const Case cases[] = {
        {"flat", {}, 0.001},
        {"below foot", kSousLaBordure, 0.02},
        {"above head", {{0.5f, 0.5f}, {1.05f, 1.05f}}, 0.02},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SkeletonSpec spec;
        spec.sections = k.sections;
        auto sail = sail_from(spec);
        t_surface_coons& s = sail->surface();
        test::SvgOnFailure front(std::string(k.name) + ".front"), side(std::string(k.name) + ".side");
        test::draw_on_failure(s, front, side);
        const double area = s.superficie(false);
        EXPECT_NEAR(area, flat_area(), k.tolerance * flat_area());
        // The patches alone, without the limit set by foot and head: the surface's own area must
        // be this sum less whatever lies beyond the edges.
        double patches = 0;
        for (int32_t i = 0; i < s.GetNbPatchs(); ++i)
            patches += s.GetPatch(i)->superficie(false);
        if (k.sections.empty()) {
            // With no section beyond an edge nothing is cut away, so the two areas agree.
            EXPECT_NEAR(patches, area, 1e-3);
        } else {
            EXPECT_GT(patches, area + 0.5 * 0.05 * 5); // the band beyond the edge is left out
        }
    }
}

// ---- the sail's rebuild ------------------------------------------------------------------------

TEST(SailRebuild, KeepsDisplaySettingsAndTakesTheSkeletonsMarginsWhenTheyDiffer) {
    // Every setting gets a value of its own before the rebuild, so that one lost or exchanged on
    // the way can be told from a kept one.
    auto sail = sail_from(kSansIntermediaires);
    t_surface_coons& old = sail->surface();
    old.Set_ScaleAffichageCourburesGauss(2);
    old.Set_OffsetAffichageCourburesGauss(0.5f);
    old.Set_MinAffichageCourburesGauss(-1);
    old.Set_MaxAffichageCourburesGauss(3);
    old.Set_AffichageCourburesGaussSmoothed(false);
    old.Set_AmplituteAffichageCourburesPrincipales(4);
    old.Set_ModeCouleurAffichageCourburesGauss(2);
    old.SetModePonderation(2);
    old.SetSurfaceMode(3);
    t_liste_reels repartition;
    old.SetProprietesVerticales(&repartition, 2.5f, true);
    // These margins are set on the skeleton and not on the surface; only the rebuild can carry
    // them over.
    sail->sk().SetHeadPennantLength(0.2f);
    sail->sk().SetRecouvrementMaillageBordure(0.07f);
    sail->sk().SetRecouvrementMaillageTetiere(-1.0000005f); // within 1e-6 of the surface's -1
    sail->sk().SetRecouvrementMaillageGuindant(0.04f);
    sail->Reconstruire();

    // Fetched anew, so that nothing below depends on the surface object held before the rebuild.
    t_surface_coons& s = sail->surface();
    EXPECT_FLOAT_EQ(s.Get_ScaleAffichageCourburesGauss(), 2);
    EXPECT_FLOAT_EQ(s.Get_OffsetAffichageCourburesGauss(), 0.5f);
    EXPECT_FLOAT_EQ(s.Get_MinAffichageCourburesGauss(), -1);
    EXPECT_FLOAT_EQ(s.Get_MaxAffichageCourburesGauss(), 3);
    EXPECT_FALSE(s.Get_AffichageCourburesGaussSmoothed());
    EXPECT_FLOAT_EQ(s.GetamplituteAffichageCourburesPrincipales(), 4);
    EXPECT_EQ(s.Get_ModeCouleurAffichageCourburesGauss(), 2);
    EXPECT_EQ(s.GetModePonderation(), 2);
    EXPECT_EQ(s.GetSurfaceMode(), 3);
    t_liste_reels* r = nullptr;
    float ampl = 0;
    bool volume = false;
    s.GetProprietesVerticales(r, ampl, volume);
    // The same address comes back: the surface keeps a pointer to the caller's list and no copy,
    // so the list has to live as long as it is in use there.
    EXPECT_EQ(r, &repartition);
    EXPECT_FLOAT_EQ(ampl, 2.5f);
    EXPECT_TRUE(volume);
    EXPECT_FLOAT_EQ(s.GetHeadPennantLength(), 0.2f);
    EXPECT_FLOAT_EQ(s.GetRecouvrementMaillageBordure(), 0.07f);
    EXPECT_FLOAT_EQ(s.GetRecouvrementMaillageTetiere(), -1.0f);
    EXPECT_FLOAT_EQ(s.GetRecouvrementMaillageGuindant(), 0.04f);
    // The new definition belongs to the sail and the surface is to be built.
    EXPECT_EQ(s.GetDefinition_surface(), &sail->definition());
    EXPECT_EQ(sail->definition().f_parent, sail.get());
    EXPECT_EQ(s.Getparent(), sail.get());
    // The rebuild only prepares: both flags stay down until something asks for the surface.
    EXPECT_FALSE(s.f_surface_is_OK);
    EXPECT_FALSE(s.f_surface_basic_for_display_is_OK);
}

// ---- end to end --------------------------------------------------------------------------------

// Every point lies on the surface: a vertical line through it meets the surface there.
void expect_on_surface(t_surface_coons& s, const t_polygone_3d& p_points, float p_tol) {
    for (int32_t i = 0; i < p_points.GetCount(); ++i) {
        // Starts as true, so a call that never reports a hit fails the check below.
        bool out = true;
        bool onMould = false;
        const t_vect3 P = p_points.Items(i);
        const t_vect3 X = s.Point_SurfaceLePlusProche(P, {0, 0, 1}, out, onMould, 1.0f, true);
        ASSERT_FALSE(out) << i;
        // A hit alone is not enough, as the vertical line could meet the surface far from the
        // point. The first point too far away ends the loop and is named by its index.
        ASSERT_LT(vect3_distance(P, X), p_tol) << "point " << i;
    }
}

// A sail that reads its skeleton from the block's bytes and builds its surface on it.
std::unique_ptr<SailWithSurface> sail_from_block(const test::Block& p_block) {
    auto sail = std::make_unique<SailWithSurface>();
    auto bytes = p_block.bytes().stream();
    sail->Prendre(t_skeleton::loadfromStream(sail.get(), *bytes, test::stamp_of(p_block.date)));
    // The reader must use up the block exactly: bytes left over would mean that its layout and the
    // block's differ.
    EXPECT_EQ(bytes->GetPosition(), bytes->GetSize());
    return sail;
}

TEST(SailEndToEnd, FlatDefaultSailFromItsBlockBytes) {
    // An empty initialiser takes the block's defaults, which describe the same flat sail as the
    // default corners.
    auto sail = sail_from_block({});
    t_surface_coons& s = sail->surface();
    test::draw_sail(s, "SailEndToEnd.FlatDefault");

    const t_polygone_3d& c = *s.GetContour3D();
    ASSERT_EQ(c.GetCount(), 597);
    EXPECT_THAT(c.Items(0), NearVec(kCoins.ecoute, kTol));
    EXPECT_THAT(c.Items(596), NearVec(kCoins.ecoute, kTol));
    const std::vector<t_vect3> at = corners_of(s);
    const t_vect3 expected[] = {kCoins.ecoute, kCoins.corne, kCoins.drisse, kCoins.amure, kCoins.ecoute};
    ASSERT_EQ(at.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_THAT(at[i], NearVec(expected[i], kTol)) << i;
    EXPECT_NEAR(s.superficie(false), flat_area(), 0.001 * flat_area());
    // Ties outline and mesh together: each of the 597 points must be found again on the surface.
    expect_on_surface(s, c, kTol);
}

TEST(SailEndToEnd, CamberedSailMeshHasNoHoleAndHoldsItsCorners) {
    test::Block block;
    // In the block a section has four values, and the camber is the last of them.
    block.sections = {{0.25f, 0.25f, 0, 0.1f}, {0.5f, 0.5f, 0, 0.1f}, {0.75f, 0.75f, 0, 0.1f}};
    auto sail = sail_from_block(block);
    t_surface_coons& s = sail->surface();
    test::draw_sail(s, "SailEndToEnd.Cambered");
    const std::vector<t_vect3> at = corners_of(s);
    const t_vect3 expected[] = {kCoins.ecoute, kCoins.corne, kCoins.drisse, kCoins.amure, kCoins.ecoute};
    ASSERT_EQ(at.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_THAT(at[i], NearVec(expected[i], kTol)) << i;
    // Looks for the highest vertex over all patches. A flat sail would leave this at 0, so the
    // bound below shows that the camber reached the mesh.
    float zMax = 0;
    for (int32_t i = 0; i < s.GetNbPatchs(); ++i)
        for (const t_vect3& v : s.GetPatch(i)->f_vertex) {
            ASSERT_TRUE(std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2])) << "patch " << i;
            zMax = std::max(zMax, v[2]);
        }
    EXPECT_GT(zMax, 0.2f); // the sections' camber is in the surface
    // Lines from above, across the sail inside its outline, meet the mesh itself.
    for (float h : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f})
        for (float f : {0.1f, 0.5f, 0.9f}) {
            const t_vect3 L = sail->sk().Getcontour().Pt_Guindant_a(h);
            const t_vect3 R = sail->sk().Getcontour().Pt_Chute_a(h);
            // The starting point is taken on the chord from luff to leech and lifted by 10 along
            // z, well above the sail, so that a ray going down has to cross it. Five heights and
            // three places across give 15 rays.
            const t_vect3 P = vect3_add_scaled(vect3_add_scaled(L, point3d_sub(R, L), f), {0, 0, 1}, 10);
            t_vect3 X{};
            ptr_triangleSurface tri = nullptr;
            bool onMould = false;
            // Each ray starts its search afresh, so that its result does not hang on the triangle
            // met by the one before.
            s.resetCurrentTriangle();
            EXPECT_TRUE(s.GetIntersectionLaPlusProche(P, {0, 0, -1}, X, tri, onMould, 1.0f, false, true));
            // A hit is not enough: it must be on the mould, or a hole there could be hidden by a
            // hit elsewhere.
            EXPECT_TRUE(onMould) << h << " " << f;
        }
    // Twenty times looser than for the flat sail, since flat triangles only approach a cambered
    // surface.
    expect_on_surface(s, *s.GetContour3D(), 2e-3f);
}

TEST(SailEndToEnd, FlatSailWithASectionBelowTheFoot) {
    test::Block block;
    block.sections = {{-0.02f, -0.02f, 0, 0}, {0.5f, 0.5f, 0, 0}};
    auto sail = sail_from_block(block);
    t_surface_coons& s = sail->surface();
    test::draw_sail(s, "SailEndToEnd.BelowFoot");
    // Two percent, because the foot cuts through a row of triangles that are counted whole or not
    // at all.
    EXPECT_NEAR(s.superficie(false), flat_area(), 0.02 * flat_area());
    // The outline's foot (tack to clew) lies on the surface.
    const t_polygone_3d& c = *s.GetContour3D();
    const t_liste_indice& k = *s.Getindices_coins();
    t_polygone_3d foot;
    // Both ends are included: from 447, the tack, to 596, the closing clew, there are 150 points.
    for (int32_t i = k.Items(3); i <= k.Items(4); ++i)
        foot.ajouter(c.Items(i));
    EXPECT_EQ(foot.GetCount(), 150);
    expect_on_surface(s, foot, kTol);
    // Confirms that the stretch taken really begins at the tack, and so that the corner indices
    // mark the right edge.
    EXPECT_THAT(foot.Items(0), NearVec(kCoins.amure, kTol));
}

} // namespace
} // namespace tv
