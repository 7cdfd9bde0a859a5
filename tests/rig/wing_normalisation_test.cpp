// The normalisation of a wing's drawn outlines: spacing laws, symmetric and free outlines made
// into rings of N + 1 points, and the parts placed on the parts they hang on.
#include "rig/wing_normalisation.h"
#include "rig/wing_sections.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace tv {
namespace {

t_polygone_2d wing_outline(const std::vector<t_vect2>& p_points) {
    t_polygone_2d outline;
    for (const t_vect2& point : p_points)
        outline.Ajouter(point);
    return outline;
}

bool wing_ring_holds(const t_polygone_2d& p_ring, t_vect2 p_point) {
    for (const t_vect2& q : p_ring.Elements())
        if (std::fabs(q[0] - p_point[0]) < 1e-5f && std::fabs(q[1] - p_point[1]) < 1e-5f)
            return true;
    return false;
}

void expect_wing_point(t_vect2 p_actual, t_vect2 p_expected) {
    EXPECT_NEAR(p_actual[0], p_expected[0], 1e-5f);
    EXPECT_NEAR(p_actual[1], p_expected[1], 1e-5f);
}

TEST(WingLaws, SpacingLawsAndTheirAdaptation) {
    t_liste_reels law;
    BuildSpacingLaw(10, law);
    ASSERT_EQ(law.GetCount(), 10);
    double sum = 0;
    for (int32_t i = 0; i < 10; ++i)
        sum += law.GET_valeur(i);
    EXPECT_NEAR(sum, 1.0, 1e-6);
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_NEAR(law.GET_valeur(i) / law.GET_valeur(i + 1), 0.85f, 1e-5f) << i;
    EXPECT_FLOAT_EQ(law.GET_valeur(7), law.GET_valeur(9));
    EXPECT_FLOAT_EQ(law.GET_valeur(6), law.GET_valeur(7) * 0.85f);

    BuildSpacingLaw(36, law);
    EXPECT_FLOAT_EQ(law.GET_valeur(25), law.GET_valeur(35));
    EXPECT_LT(law.GET_valeur(24), law.GET_valeur(25));

    t_liste_Boolean flags;
    flags.ajouter(true);
    t_liste_liste_reels laws;
    BuildPartsSpacingLaws(2, 73, false, laws, flags);
    EXPECT_EQ(laws.get_liste_reels(0)->GetCount(), 35);
    EXPECT_EQ(laws.get_liste_reels(1)->GetCount(), 36);
    // N = 71 is taken as 72.
    BuildPartsSpacingLaws(2, 72, false, laws, flags);
    EXPECT_EQ(laws.get_liste_reels(1)->GetCount(), 36);
    BuildPartsSpacingLaws(2, 73, true, laws, flags);
    EXPECT_EQ(laws.get_liste_reels(1)->GetCount(), 0);

    // A half outline of length 10 against a profile spacing of 12 per half: absolute spacing kept
    // up to 98 percent, the rest squeezed into the last 1.5 percent.
    const t_polygone_2d half = wing_outline({{0, 0}, {10, 0}});
    t_liste_reels adapted;
    AdaptSpacingLawToLength(law, adapted, half, 24);
    ASSERT_EQ(adapted.GetCount(), 36);
    double position = 0;
    int32_t kept = 0;
    for (int32_t i = 0; i < 36; ++i) {
        const double before = position;
        position += 10.0 * adapted.GET_valeur(i);
        if (position < 9.8) {
            EXPECT_NEAR(10.0 * adapted.GET_valeur(i), 12.0 * law.GET_valeur(i), 1e-4) << i;
            ++kept;
        } else {
            EXPECT_GE(position, 10 - 10 * 0.0151 - 1e-4) << i;
            EXPECT_GE(before, 9.8 - 12.0 * law.GET_valeur(i) - 1e-4) << i;
        }
    }
    EXPECT_GT(kept, 20);
    EXPECT_NEAR(position, 10.0, 1e-4);
}

TEST(WingOutlines, SymmetricRingsWhateverTheDirection) {
    const t_polygone_2d ccw = wing_outline({{0, -1}, {10, -1}, {10, 1}, {0, 1}});
    const t_polygone_2d cw = wing_outline({{0, -1}, {0, 1}, {10, 1}, {10, -1}, {0, -1}});
    t_polygone_2d ring1;
    t_polygone_2d ring2;
    ResampleSymmetricSection(ccw, 72, ring1);
    ResampleSymmetricSection(cw, 72, ring2);
    ASSERT_EQ(ring1.GetCount(), 73);
    ASSERT_EQ(ring2.GetCount(), 73);
    for (int32_t i = 0; i < 73; ++i)
        expect_wing_point(ring1.Items(i), ring2.Items(i));
    expect_wing_point(ring1.Items(0), {10, 0});
    expect_wing_point(ring1.Items(36), {0, 0});
    expect_wing_point(ring1.Items(72), {10, 0});
    expect_wing_point(ring1.Items(40), {ring1.Items(32)[0], -ring1.Items(32)[1]});

    // No point near MaxX on the upper side: (MaxX, 0) starts the ring.
    t_polygone_2d ring;
    ResampleSymmetricSection(wing_outline({{0, 1}, {9, 1}, {9.5f, -0.2f}, {10, -0.9f}, {0, -1}}), 72, ring);
    expect_wing_point(ring.Items(0), {10, 0});

    // A sharp corner off the even spacing moves one ring point onto it (y from the mid-line 0.5).
    const t_polygone_2d notch = wing_outline({{10, 0.5f},
                                              {10, 2.5f},
                                              {4.1f, 2.5f},
                                              {4.1f, 3.1f},
                                              {0, 3.1f},
                                              {0, -2.1f},
                                              {4.1f, -2.1f},
                                              {4.1f, -1.5f},
                                              {10, -1.5f},
                                              {10, 0.5f}});
    ResampleSymmetricSection(notch, 72, ring);
    EXPECT_EQ(ring.GetCount(), 73);
    EXPECT_TRUE(wing_ring_holds(ring, {4.1f, 2.0f}));
    EXPECT_TRUE(wing_ring_holds(ring, {4.1f, 2.6f}));
    EXPECT_TRUE(wing_ring_holds(ring, {4.1f, -2.0f}));

    // An odd N is taken as the next even one.
    ResampleSymmetricSection(ccw, 71, ring);
    EXPECT_EQ(ring.GetCount(), 73);
}

TEST(WingOutlines, FreeOutlineEdges) {
    // One sharp vertex at the small-x end: no blunt edge, the ring starts there.
    t_polygone_2d sharp = wing_outline({{10, 0.5f}, {10, -0.5f}, {5, -1}, {0, 0}, {5, 1}});
    t_vect2 E{};
    t_vect2 D{};
    bool edge = true;
    FindSectionEdgeAndChord(sharp, E, D, edge);
    EXPECT_FALSE(edge);
    expect_wing_point(E, {0, 0});
    t_liste_reels law;
    BuildSpacingLaw(36, law);
    t_polygone_2d ring;
    ResampleSection(wing_outline({{10, 0.5f}, {10, -0.5f}, {5, -1}, {0, 0}, {5, 1}}), law, false, 0, false,
                    ring);
    ASSERT_EQ(ring.GetCount(), 73);
    expect_wing_point(ring.Items(0), {0, 0});
    expect_wing_point(ring.Items(72), {0, 0});

    // A square-cut edge: its midpoint inserted, the flag set, the corners beside it kept.
    const t_polygone_2d square = wing_outline({{0, -1}, {10, -1}, {10, 1}, {0, 1}});
    t_polygone_2d copy(square);
    FindSectionEdgeAndChord(copy, E, D, edge);
    EXPECT_TRUE(edge);
    expect_wing_point(E, {0, 0});
    EXPECT_TRUE(wing_ring_holds(copy, {0, 0}));
    BuildSpacingLaw(35, law);
    ResampleSection(square, law, true, 0, false, ring);
    ASSERT_EQ(ring.GetCount(), 73);
    expect_wing_point(ring.Items(0), {0, 0});
    EXPECT_TRUE(ring.Items(1) == (t_vect2{0, 1}) || ring.Items(1) == (t_vect2{0, -1}));
    EXPECT_TRUE(ring.Items(71) == (t_vect2{0, 1}) || ring.Items(71) == (t_vect2{0, -1}));
    EXPECT_NE(ring.Items(1), ring.Items(71));

    // A mast part keeps the corners of its upper side that turn left, and its far end, on the ring.
    const t_polygone_2d mast = wing_outline({{0, -1}, {10, -1}, {10, 1}, {6.3f, 1}, {6.3f, 1.5f}, {0, 1.5f}});
    ResampleSection(mast, law, true, 30, true, ring);
    ASSERT_EQ(ring.GetCount(), 73);
    EXPECT_TRUE(wing_ring_holds(ring, {10, 1}));
    EXPECT_TRUE(wing_ring_holds(ring, {6.3f, 1.5f}));
    EXPECT_TRUE(wing_ring_holds(ring, {10, -1}));

    // Edge flags per part: none for symmetric sections.
    t_WingSectionList sections;
    sections.f_LevelHeights.Ajouter(0);
    auto section = std::make_unique<t_WingSection>();
    section->f_idLevel = 0;
    section->f_idPart = 0;
    section->f_PolySection.transfererFrom(square);
    sections.ajouterSection(std::move(section));
    t_liste_Boolean flags;
    ComputePartsEdgeFlags(sections, false, flags);
    EXPECT_TRUE(flags.GET_valeur(0));
    ComputePartsEdgeFlags(sections, true, flags);
    EXPECT_FALSE(flags.GET_valeur(0));
    EXPECT_FLOAT_EQ(ReferenceSectionLength(sections), 22.0f);
}

TEST(WingOutlines, CornersOfAHalfAndTheirSnapping) {
    const t_polygone_2d half = wing_outline({{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2.1f, 0.2f}, {3, 0.2f}});
    t_liste_vect2 corners;
    ListSectionCorners(half, true, corners);
    // Left turns for the upper half, the sharpest last.
    ASSERT_EQ(corners.GetCount(), 2);
    expect_wing_point(corners.Items(0), {2.1f, 0.2f});
    expect_wing_point(corners.Items(1), {1, 0});
    ListSectionCorners(half, false, corners);
    ASSERT_EQ(corners.GetCount(), 2);
    expect_wing_point(corners.Items(0), {2, 1});
    expect_wing_point(corners.Items(1), {1, 1});
    // Each corner takes its nearest vertex; the sharper one, later, wins a vertex both want.
    t_polygone_2d points = wing_outline({{0, 0}, {1.9f, 1.1f}, {2.2f, 0.9f}});
    SnapCornersToPoints(points, corners);
    expect_wing_point(points.Items(1), {1, 1});
    expect_wing_point(points.Items(2), {2.2f, 0.9f});
}

// Two parts at one level: part 0 turned by 0.5, part 1 hung on its "Hook".
t_WingSectionList placed_parts(int32_t p_hostOfPart1) {
    t_WingSectionList sections;
    sections.f_LevelHeights.Ajouter(0);
    auto mast = std::make_unique<t_WingSection>();
    mast->f_idLevel = 0;
    mast->f_idPart = 0;
    mast->f_RefSection = "Mast";
    mast->f_PolySection.transfererFrom(wing_outline({{0, -1}, {2, -1}, {2, 1}, {0, 1}}));
    mast->f_Offset = {1, 0};
    mast->f_listeConnexions.Ajouter({3, 0});
    mast->f_listeConnexionsNames.Add("Hook");
    mast->f_OrientationAngle = 0.5f;
    mast->f_inclinaison = 0.1f;
    sections.ajouterSection(std::move(mast));
    auto flap = std::make_unique<t_WingSection>();
    flap->f_idLevel = 0;
    flap->f_idPart = 1;
    flap->f_PolySection.transfererFrom(wing_outline({{2, 1}, {6, 1}, {6, 3}, {2, 3}}));
    flap->f_Offset = {2, 2};
    flap->f_listeConnexions.Ajouter({2, 3});
    flap->f_listeConnexionsNames.Add("P");
    flap->f_ConnectedToPart = p_hostOfPart1;
    flap->f_ConnectedToConnexion = "hook";
    flap->f_OrientationAngle = 0.25f;
    flap->f_inclinaison = 0.2f;
    sections.ajouterSection(std::move(flap));
    return sections;
}

TEST(WingPlacing, PartsHungOnTheirConnections) {
    const t_WingSectionList sections = placed_parts(0);
    t_liste_Boolean flags;
    ComputePartsEdgeFlags(sections, true, flags);
    t_liste_liste_reels laws;
    BuildPartsSpacingLaws(sections.FindNbPart(), 73, true, laws, flags);
    t_WingSectionList placed;
    NormaliseSections(sections, placed, 72, 0, laws, flags, true, true, true);
    ASSERT_EQ(placed.GetCount(), 2);
    const t_WingSection& mast = *placed.get_element(0);
    const t_WingSection& flap = *placed.get_element(1);
    EXPECT_EQ(mast.f_PolySection.GetCount(), 73);
    const t_vect2 hook{2 * std::cos(0.5f), 2 * std::sin(0.5f)};
    expect_wing_point(mast.FindConnection("Hook"), hook);
    expect_wing_point(flap.f_ConnectedToConnexionCalculated, hook);
    EXPECT_FLOAT_EQ(flap.f_OrientationAngle, 0.75f);
    expect_wing_point(flap.FindConnection("P"), {hook[0] - std::sin(0.75f), hook[1] + std::cos(0.75f)});
    EXPECT_FLOAT_EQ(flap.f_inclinaison, 0.3f);

    // The local pass: every part at its own origin, part 0 keeping its drawn turn unapplied.
    t_WingSectionList local;
    NormaliseSections(sections, local, 72, 0, laws, flags, true, false, false);
    expect_wing_point(local.get_element(0)->FindConnection("Hook"), {2, 0});
    EXPECT_FLOAT_EQ(local.get_element(0)->f_OrientationAngle, 0.5f);
    expect_wing_point(local.get_element(1)->FindConnection("P"), {0, 1});
    EXPECT_FLOAT_EQ(local.get_element(1)->f_OrientationAngle, 0.0f);

    // Hung on a part placed later: no host, its own turn, at its own origin.
    const t_WingSectionList forward = placed_parts(2);
    NormaliseSections(forward, placed, 72, 0, laws, flags, true, true, true);
    const t_WingSection& alone = *placed.get_element(1);
    expect_wing_point(alone.f_ConnectedToConnexionCalculated, {0, 0});
    EXPECT_FLOAT_EQ(alone.f_OrientationAngle, 0.25f);
    expect_wing_point(alone.FindConnection("P"), {-std::sin(0.25f), std::cos(0.25f)});
}

} // namespace
} // namespace tv
