// Hull sections: where a new section belongs, the symmetry test, scaling, the interpolation of a
// new section along the hull, and the built-in dhow sections.
#include "scene_objects/coque_adv.h"
#include "scene_objects/hull_sections.h"
#include "support/recording_notifier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>

namespace tv {
namespace {

// Builds a section at the given position whose points all carry the same smooth flag, with the
// last flag of AjouterPoint left false. Passing false for p_lisse makes every point a knuckle.
std::unique_ptr<t_sectionCoque> section_at(float p_pos, std::initializer_list<t_vect2> p_points,
                                           bool p_lisse = true) {
    auto s = std::make_unique<t_sectionCoque>();
    s->f_posLongitudinale = p_pos;
    for (const t_vect2& p : p_points)
        s->AjouterPoint(p, p_lisse, false);
    return s;
}

// Setting at an index equal to the count appends, so the sections keep the order given, sorted or
// not. One point each is enough where only positions matter.
void add_sections(t_listeSectionsCoque& p_liste, std::initializer_list<float> p_positions) {
    for (float pos : p_positions)
        p_liste.set_section(p_liste.GetCount(), section_at(pos, {{1, 0}}));
}

// The result is the index at which the new section would be inserted, which is that of the second
// section of the bracketing pair.
TEST(HullSections, InsertionIndexTakesTheLastBracketingPair) {
    // In 0, 5, 10 the position 5 is bracketed by both pairs, and the last one wins, giving 2. A
    // position outside, such as 12, gives 0. Descending lists work alike: 7 lies between 10 and 5,
    // giving 1. A single section forms no pair, so even its own position gives 0.
    const struct {
        std::initializer_list<float> positions;
        float pos;
        int32_t indice;
    } insertionCases[] = {
        {{0, 5, 10}, 2.5f, 1}, {{0, 5, 10}, 5, 2}, {{0, 5, 10}, 12, 0},
        {{10, 5, 0}, 7, 1},    {{10, 5, 0}, 0, 2}, {{3}, 3, 0},
    };
    for (const auto& c : insertionCases) {
        SCOPED_TRACE(c.pos);
        t_listeSectionsCoque liste;
        add_sections(liste, c.positions);
        EXPECT_EQ(liste.GetIndiceNouvelleSectionAtPos(c.pos), c.indice);
    }
}

TEST(HullSections, ListEditing) {
    t_listeSectionsCoque liste;
    add_sections(liste, {0, 5});
    // From 0, 5 the list becomes 0, 7 by replacement, then 0, 7, 9 because an index past the end
    // appends, and finally -1, 0, 7, 9 by insertion in front.
    liste.set_section(1, section_at(7, {}));
    liste.set_section(9, section_at(9, {}));
    liste.inserer_section(section_at(-1, {}), 0);
    ASSERT_EQ(liste.GetCount(), 4);
    const float attendues[] = {-1, 0, 7, 9};
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(liste.get_section(i)->f_posLongitudinale, attendues[i]);
    // The copy must not follow the original: removing a section from one leaves the other with
    // four.
    const t_listeSectionsCoque copie(liste);
    liste.supprimer_section(0);
    EXPECT_EQ(copie.GetCount(), 4);
    EXPECT_EQ(liste.GetCount(), 3);
}

// Points are paired from both ends. A pair needs opposite x and equal flags, and the middle point
// must lie on the centreline within the tolerance: 0.01 exceeds 0.001 and fails.
TEST(HullSections, Symmetry) {
    const struct {
        t_vect2 middle;
        bool lisseAuBout;
        bool symetrique;
    } symmetryCases[] = {
        {{0, -1}, true, true},
        {{0.01f, -1}, true, false},
        {{0, -1}, false, false}, // the flags of a pair differ
    };
    for (const auto& c : symmetryCases) {
        t_sectionCoque s;
        s.AjouterPoint({1, 0}, c.lisseAuBout, false);
        s.AjouterPoint(c.middle, true, false);
        s.AjouterPoint({-1, 0}, true, false);
        EXPECT_EQ(s.IsSymetrique(0.001f), c.symetrique);
    }
    // A section without points and a list without sections count as symmetric.
    EXPECT_TRUE(t_sectionCoque().IsSymetrique(0.001f));
    EXPECT_TRUE(t_listeSectionsCoque().IsSymetrique(0.001f));
}

TEST(HullSections, Scaling) {
    t_listeSectionsCoque liste;
    liste.set_section(0, section_at(3, {{1, 2}}));
    // The uniform scale reaches the position as well as the points: 3 becomes 6 and (1,2) becomes
    // (2,4).
    liste.Scale(2);
    EXPECT_FLOAT_EQ(liste.get_section(0)->f_posLongitudinale, 6);
    EXPECT_EQ(liste.get_section(0)->f_listePoints.Items(0), (t_vect2{2, 4}));
    // The third factor acts on a point's first coordinate, the breadth: 2 becomes 4, while the
    // height and the position keep their values.
    liste.ScaleVect3({1, 1, 2});
    EXPECT_FLOAT_EQ(liste.get_section(0)->f_posLongitudinale, 6);
    EXPECT_EQ(liste.get_section(0)->f_listePoints.Items(0), (t_vect2{4, 4}));
}

// Sections 1 and 2 have knuckles, so the line between them is straight and position 15 falls
// halfway from (1,2) to (3,6), at (2,4). The last point (10,10) lies off that straight line, so a
// curve bent towards it would show up here.
TEST(HullSections, KnucklesCutTheLineToTheStraightSegment) {
    t_listeSectionsCoque liste;
    liste.set_section(0, section_at(0, {{0, 0}}));
    liste.set_section(1, section_at(10, {{1, 2}}, false));
    liste.set_section(2, section_at(20, {{3, 6}}, false));
    liste.set_section(3, section_at(30, {{10, 10}}));
    // An impossible starting value, so that the check below proves the call sets the index.
    int32_t indice = -1;
    const std::unique_ptr<t_sectionCoque> s = liste.GetNouvelleSectionAtPos(indice, 15);
    EXPECT_EQ(indice, 2);
    EXPECT_FLOAT_EQ(s->f_posLongitudinale, 15);
    EXPECT_NEAR(s->f_listePoints.Items(0)[0], 2, 1e-5);
    EXPECT_NEAR(s->f_listePoints.Items(0)[1], 4, 1e-5);
    EXPECT_TRUE(s->f_listePointEstLisse.GET_valeur(0)); // section 0's flags

    // Without any section to work from, the result is a section with no points, and the index is
    // set to 0.
    t_listeSectionsCoque vide;
    EXPECT_EQ(vide.GetNouvelleSectionAtPos(indice, 1)->f_listePoints.GetCount(), 0);
    EXPECT_EQ(indice, 0);
}

// A point's line is cut as the polyline of 101 samples of its splines, which leaves the curve by
// a few tenths of a millimetre between samples on a hull 18 long.
constexpr double kSampledLineTolerance = 5e-4;

// Gives each test the built-in dhow at the dimensions its table is drawn for, so no scaling alters
// the numbers. The accessor returns a reference into params, so changes made to params show
// through it.
class DhowSections : public ::testing::Test {
protected:
    t_pCoqueAdv params;
    void SetUp() override { params.CreerCoqueDhowParDefaut(18, 4.2f, 1.5f, 1.972f); }
    const t_listeSectionsCoque& sections() const { return params.f_listeSectionsCoque; }
};

TEST_F(DhowSections, InterpolationAtADrawnSectionGivesThatSection) {
    test::RecordingNotifier notifier;
    // These sections, at -13.5, -9 and -4.5, have neighbours on both sides, so the interpolation
    // runs inside the hull and raises no notice.
    for (int32_t k : {1, 2, 3}) {
        const t_sectionCoque& drawn = *sections().get_section(k);
        int32_t indice = 0;
        const auto s = sections().GetNouvelleSectionAtPos(indice, drawn.f_posLongitudinale);
        ASSERT_EQ(s->f_listePoints.GetCount(), 27);
        for (int32_t i = 0; i < 27; ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(s->f_listePoints.Items(i)[0], drawn.f_listePoints.Items(i)[0], kSampledLineTolerance);
            EXPECT_NEAR(s->f_listePoints.Items(i)[1], drawn.f_listePoints.Items(i)[1], kSampledLineTolerance);
        }
    }
    EXPECT_TRUE(notifier.notices.empty());
}

// The first section lies at -18, so nothing brackets -20. The points of section 0 are then
// returned unchanged, hence the exact comparison, and the call raises one notice in all, not one
// for each of the 27 points.
TEST_F(DhowSections, BeforeTheFirstSectionEveryPointKeepsSectionZero) {
    test::RecordingNotifier notifier;
    int32_t indice = -1;
    const auto s = sections().GetNouvelleSectionAtPos(indice, -20);
    EXPECT_EQ(indice, 0);
    const t_sectionCoque& premier = *sections().get_section(0);
    for (int32_t i = 0; i < 27; ++i)
        EXPECT_EQ(s->f_listePoints.Items(i), premier.f_listePoints.Items(i));
    EXPECT_EQ(notifier.notices, std::vector<std::string>{"erreur"});
}

TEST_F(DhowSections, ShorterSectionsReadNothingOutOfRange) {
    // The third section loses its last ten points: their lines pass it by.
    t_sectionCoque& courte = *params.f_listeSectionsCoque.get_section(2);
    // A point has an entry in each of three parallel lists, so they must be shortened together; 17
    // points remain.
    for (int32_t k = 0; k < 10; ++k) {
        courte.f_listePoints.supprimer_element(courte.f_listePoints.GetCount() - 1);
        courte.f_listePointEstLisse.supprime(courte.f_listePointEstLisse.GetCount() - 1);
        courte.f_listePointEstNeutre.supprime(courte.f_listePointEstNeutre.GetCount() - 1);
    }
    test::RecordingNotifier notifier;
    int32_t indice = 0;
    // -10 lies between the sections at -13.5 and -9, so the shortened section is a direct
    // neighbour. The result still has 27 points, and the last ten must come from the other
    // sections.
    const auto s = sections().GetNouvelleSectionAtPos(indice, -10);
    ASSERT_EQ(s->f_listePoints.GetCount(), 27);
    for (int32_t i = 0; i < 27; ++i) {
        EXPECT_TRUE(std::isfinite(s->f_listePoints.Items(i)[0]));
        EXPECT_TRUE(std::isfinite(s->f_listePoints.Items(i)[1]));
    }
}

TEST_F(DhowSections, TableAtItsOwnDimensions) {
    ASSERT_EQ(sections().GetCount(), 7);
    // The sixth position, 0.001, lies slightly beyond the seventh, so the list is not strictly
    // sorted at that end.
    const float positions[] = {-18, -13.5f, -9, -4.5f, -2.25f, 0.001f, 0};
    for (int32_t k = 0; k < 7; ++k) {
        const t_sectionCoque& s = *sections().get_section(k);
        EXPECT_FLOAT_EQ(s.f_posLongitudinale, positions[k]);
        ASSERT_EQ(s.f_listePoints.GetCount(), 27);
        EXPECT_EQ(s.f_listePointEstLisse.GetCount(), 27);
        EXPECT_EQ(s.f_listePointEstNeutre.GetCount(), 27);
        // With zero tolerance the two halves must mirror each other exactly. Point 13 is the
        // middle of the 27 and sits on the centreline.
        EXPECT_TRUE(s.IsSymetrique(0));
        EXPECT_FLOAT_EQ(s.f_listePoints.Items(13)[0], 0);
    }
    const t_sectionCoque& tableau = *sections().get_section(0);
    // Point i mirrors point 26 - i, so 4 pairs with 22. The value 0.986 is half of the transom
    // breadth 1.972 passed in.
    EXPECT_NEAR(tableau.f_listePoints.Items(4)[0], 0.986f, 1e-6);
    EXPECT_NEAR(tableau.f_listePoints.Items(22)[0], -0.986f, 1e-6);
    EXPECT_FLOAT_EQ(sections().get_section(2)->f_listePoints.Items(13)[1], -1.5f);
    // Flags: the transom's points 1, 2, 3 and 8 (and mirrors), the widest section's neutral points.
    EXPECT_TRUE(tableau.f_listePointEstLisse.GET_valeur(8));
    EXPECT_TRUE(tableau.f_listePointEstNeutre.GET_valeur(24));
    EXPECT_FALSE(tableau.f_listePointEstLisse.GET_valeur(4));
    EXPECT_TRUE(sections().get_section(2)->f_listePointEstNeutre.GET_valeur(15));
    EXPECT_FALSE(sections().get_section(2)->f_listePointEstNeutre.GET_valeur(9));
    EXPECT_FALSE(sections().get_section(6)->f_listePointEstLisse.GET_valeur(3));
    EXPECT_EQ(params.teinte, (t_coulRGB{150, 150, 150}));
}

TEST(DhowHull, ScaledToTheRigsDimensions) {
    t_pCoqueAdv params;
    // Each dimension scales on its own: -18 x 18.288 / 18 = -18.288 and -9 becomes -9.144. The
    // half-breadths become 4.2 / 2 = 2.1 at the widest section and 1.97 / 2 = 0.985 at the
    // transom.
    params.CreerCoqueDhowParDefaut(18.288f, 4.2f, 1.5f, 1.97f);
    const t_listeSectionsCoque& s = params.f_listeSectionsCoque;
    EXPECT_FLOAT_EQ(s.get_section(0)->f_posLongitudinale, -18.288f);
    EXPECT_FLOAT_EQ(s.get_section(2)->f_posLongitudinale, -9.144f);
    EXPECT_NEAR(s.get_section(2)->f_listePoints.Items(4)[0], 2.1f, 1e-6);
    EXPECT_NEAR(s.get_section(0)->f_listePoints.Items(4)[0], 0.985f, 1e-6);

    // With no breadth the transom factor would divide by zero. NaN equals nothing, so the exact
    // comparison with 0 also shows that none got into the points.
    t_pCoqueAdv plat;
    plat.CreerCoqueDhowParDefaut(18, 0, 1.5f, 1.97f);
    for (const auto& section : plat.f_listeSectionsCoque)
        for (const t_vect2& p : section->f_listePoints.Elements())
            EXPECT_EQ(p[0], 0);
}

// The built-in sections are appended and the whole list is then scaled, with the transom
// correction going to whichever section is first.
TEST(DhowHull, SectionsAlreadyThereAreScaledAndComeFirst) {
    t_pCoqueAdv params;
    params.f_listeSectionsCoque.set_section(0, section_at(2, {{1, -1}}));
    // Length, breadth and depth are each twice the table's (36 / 18, 8.4 / 4.2, 3 / 1.5), while
    // the transom breadth stays at 1.972.
    params.CreerCoqueDhowParDefaut(36, 8.4f, 3, 1.972f);
    const t_listeSectionsCoque& s = params.f_listeSectionsCoque;
    ASSERT_EQ(s.GetCount(), 8);
    EXPECT_FLOAT_EQ(s.get_section(0)->f_posLongitudinale, 4);
    EXPECT_FLOAT_EQ(s.get_section(1)->f_posLongitudinale, -36);
    // The old section: breadth doubled, then the transom factor (1.972 / 2) / (8.4 x 0.986 / 4.2).
    const float transom = (1.972f / 2) / (8.4f * 0.986f / 4.2f);
    EXPECT_NEAR(s.get_section(0)->f_listePoints.Items(0)[0], 2 * transom, 1e-6);
    EXPECT_FLOAT_EQ(s.get_section(0)->f_listePoints.Items(0)[1], -2);
    // The drawn transom now has no correction of its own: its deck half-breadth is only doubled.
    EXPECT_NEAR(s.get_section(1)->f_listePoints.Items(4)[0], 2 * 0.986f, 1e-6);
}

} // namespace
} // namespace tv
