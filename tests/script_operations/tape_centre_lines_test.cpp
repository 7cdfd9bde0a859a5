/*
 * Checks the centre lines of tapes and the cutting back of tape ends that converge on one point.
 * The first tests place a tape between two ends, let compute_tape_centre_lines fill its points and
 * normals on a flat or bumped sail, or hand clean_tape_centre_line_ends a line with kinks. The
 * degression tests fan straight tapes out from the origin and run cut_back_converging_tape_ends,
 * so the distance of a moved end from the origin is the length cut off. Points and normals are
 * parallel lists and must stay the same length.
 */
#include "layout_scripts/tapes.h"

#include "surface_zone_fixtures.h"

#include "curves/polygone_3d.h"
#include "foundation/vect_math.h"
#include "seams/script_string_sail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

namespace tv {
namespace {

void expect_centre_point(t_vect3 a, t_vect3 b, float tolerance = 1e-5f) {
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], tolerance) << "component " << i;
}

// The flat sail's mould bent into a bump across x: z = 0.5 sin(pi (x + 8) / 10), highest at
// x = -3, finely meshed.
class BumpMould : public test::OnePatchSurface {
public:
    // The patch maps t to x from -8 to 2 and s to y from -4 to 16, so x + 8 equals 10 t and the
    // height is 0.5 sin(pi t).
    BumpMould()
        : OnePatchSurface([]() -> std::unique_ptr<t_patch> {
              constexpr double pi = std::numbers::pi;
              auto p = std::make_unique<test::AnalyticPatch>(
                  0,
                  [](double s, double t) {
                      const double x = -8 + t * 10;
                      return test::v3(x, -4 + s * 20, 0.5 * std::sin(pi * (x + 8) / 10));
                  },
                  [](double, double t) {
                      // The slope is dz/dx = 0.5 * (pi / 10) * cos(pi t). The normal is (-slope,
                      // 0, 1) divided by its length, so it points up across the whole bump.
                      const double slope = 0.05 * pi * std::cos(pi * t);
                      const double n = std::sqrt(1 + slope * slope);
                      return test::v3(-slope / n, 0, 1 / n);
                  });
              p->genererMaillagePatchSurface(24, 24, {}, {}, {}, {}, false, {}, false, {});
              p->updateTrianglesList();
              return p;
          }) {}
};

// Must stay the same formula as the patch above, since the tests place tape ends and check line
// heights with it.
double bump_height(double x) {
    return 0.5 * std::sin(std::numbers::pi * (x + 8) / 10);
}

struct BumpZone {
    // The sail only gets a pointer to the mould, so mould is declared before z and outlives it.
    BumpZone() : z({{-7, 1, 0}, {1, 1, 0}, {1, 9, 0}, {-7, 9, 0}}) { z.sail.f_moule = &mould; }
    test::ScopedLayoutScriptOperations operations;
    BumpMould mould;
    test::FlatSailZone z;
};

// The tape keeps a pointer to p_script, so the script has to stay alive while the tape is in use.
// The centre line is left empty.
std::unique_ptr<t_tape> tape_between(t_ScriptStringSail& p_script, t_vect3 p_a, t_vect3 p_b, t_vect3 p_na,
                                     t_vect3 p_nb) {
    auto tape = std::make_unique<t_tape>();
    tape->f_SourceScript = &p_script;
    tape->f_Pt1 = p_a;
    tape->f_Pt2 = p_b;
    tape->f_NormalePt1 = p_na;
    tape->f_NormalePt2 = p_nb;
    return tape;
}

TEST(TapeCentreLines, FlatSailGivesTheStraightSegmentWithTheEndNormals) {
    BumpZone bump;
    t_ScriptStringSail script;
    t_liste_tape tapes;
    tapes.ajouter(tape_between(script, {-6, 5, 0}, {0, 5, 0}, {0, 0, 1}, {0, 1, 0}));
    // An old line is replaced.
    tapes.get_tape(0)->GetPolyPointsLigneCentrale().ajouter({9, 9, 9});
    // The second argument marks the sail as flat. The mould is still the bump, yet the line stays
    // the plain segment. The two end normals differ, so a swap or a shared normal would show.
    compute_tape_centre_lines(tapes, true, &bump.z.sail, bump.z.zone());
    const t_tape& tape = *tapes.get_tape(0);
    ASSERT_EQ(tape.GetPolyPointsLigneCentrale().GetCount(), 2);
    ASSERT_EQ(tape.GetPolyNormalesPointsLigneCentrale().GetCount(), 2);
    expect_centre_point(tape.GetPolyPointsLigneCentrale().Items(0), {-6, 5, 0});
    expect_centre_point(tape.GetPolyPointsLigneCentrale().Items(1), {0, 5, 0});
    expect_centre_point(tape.GetPolyNormalesPointsLigneCentrale().Items(0), {0, 0, 1});
    expect_centre_point(tape.GetPolyNormalesPointsLigneCentrale().Items(1), {0, 1, 0});
}

TEST(TapeCentreLines, CamberedSailFollowsTheSurfaceFromTheEndsOnTheMould) {
    BumpZone bump;
    t_ScriptStringSail script;
    // An end on the mould lies on the bump; an end off it beyond the mould's sides (x -8 and 2).
    const t_vect3 onStart{-6, 5, static_cast<float>(bump_height(-6))};
    const t_vect3 onEnd{0, 5, static_cast<float>(bump_height(0))};
    const t_vect3 offStart{-9, 5, 0};
    const t_vect3 offEnd{3, 5, 0};
    const struct {
        bool startOnMould, endOnMould;
    } mouldCases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const auto& c : mouldCases) {
        SCOPED_TRACE(testing::Message() << c.startOnMould << c.endOnMould);
        const t_vect3 a = c.startOnMould ? onStart : offStart;
        const t_vect3 b = c.endOnMould ? onEnd : offEnd;
        t_liste_tape tapes;
        tapes.ajouter(tape_between(script, a, b, {0, 0, 1}, {0, 0, 1}));
        // These flags say which ends lie on the mould and must match the points chosen above,
        // because they decide from which end the surface is followed.
        tapes.get_tape(0)->f_Pt1IniOnMould = c.startOnMould;
        tapes.get_tape(0)->f_Pt2IniOnMould = c.endOnMould;
        compute_tape_centre_lines(tapes, false, &bump.z.sail, bump.z.zone());
        const t_polygone_3d& line = tapes.get_tape(0)->GetPolyPointsLigneCentrale();
        const t_polygone_3d& normals = tapes.get_tape(0)->GetPolyNormalesPointsLigneCentrale();
        ASSERT_EQ(normals.GetCount(), line.GetCount());
        expect_centre_point(line.premier(), a);
        expect_centre_point(line.dernier(), b);
        // With no end on the mould there is nothing to start a slice from, so the line stays the
        // segment between the two ends, even though it passes over the bump.
        if (!c.startOnMould && !c.endOnMould) {
            EXPECT_EQ(line.GetCount(), 2);
            continue;
        }
        ASSERT_GT(line.GetCount(), 4);
        // Over the bump in the plane y = 5, in order from a to b; a slice from the end on the
        // mould runs to the mould's side, then to the end off it.
        for (int32_t i = 1; i < line.GetCount() - 1; ++i) {
            // The ends are left out because one off the mould does not lie on the bump. The height
            // gets a looser tolerance, as the line follows flat facets and not the exact sine.
            const t_vect3 p = line.Items(i);
            EXPECT_NEAR(p[1], 5.0f, 1e-3f);
            EXPECT_NEAR(p[2], bump_height(p[0]), 0.01);
            EXPECT_GT(p[0], line.Items(i - 1)[0]);
            // The mesh's facet normals, up or down, lean with the slope.
            EXPECT_NEAR(std::fabs(normals.Items(i)[2]), 1.0f, 0.1f);
        }
        if (!c.startOnMould) {
            // Next to an end off the mould comes the point where the slice leaves the mould: x =
            // -8 at the start, x = 2 at the end.
            EXPECT_NEAR(line.Items(1)[0], -8.0f, 1e-3f);
        }
        if (!c.endOnMould) {
            EXPECT_NEAR(line.Items(line.GetCount() - 2)[0], 2.0f, 1e-3f);
        }
    }
}

TEST(TapeCentreLines, KinkNextToAnEndIsRemoved) {
    t_ScriptStringSail script;
    t_tape tape;
    tape.f_Pt1 = {0, 0, 0};
    tape.f_Pt2 = {1, 0, 0};
    // Within a fiftieth of the length of the start, sharply off the line; the far one is kept.
    for (const t_vect3 p : {t_vect3{0, 0, 0}, t_vect3{0.01f, 0.01f, 0}, t_vect3{0.5f, 0, 0},
                            t_vect3{0.97f, 0.015f, 0}, t_vect3{0.995f, 0.001f, 0}, t_vect3{1, 0, 0}}) {
        tape.GetPolyPointsLigneCentrale().ajouter(p);
        // Each normal carries its point's x as z, so the check on index 2 shows that a removed
        // point took its own normal along.
        tape.GetPolyNormalesPointsLigneCentrale().ajouter({0, 0, p[0]});
    }
    // The length is 1, so the limit is 0.02. The second point is about 0.014 from the start and
    // the fifth about 0.005 from the end, and both go. The point at 0.97 is over 0.03 from the end
    // and stays.
    clean_tape_centre_line_ends(tape);
    const t_polygone_3d& line = tape.GetPolyPointsLigneCentrale();
    ASSERT_EQ(line.GetCount(), 4);
    expect_centre_point(line.Items(1), {0.5f, 0, 0});
    expect_centre_point(line.Items(2), {0.97f, 0.015f, 0});
    expect_centre_point(tape.GetPolyNormalesPointsLigneCentrale().Items(2), {0, 0, 0.97f});
}

// Tapes of the script fanning out from the origin, each a straight line of length 1.
struct TapeFan {
    // With p_fromStart false the tapes run inwards, so it is their second end that meets at the
    // origin. The centre line is given its two ends here because these tests do not compute it.
    explicit TapeFan(int32_t p_count, bool p_fromStart = true) {
        script.f_tapeWidth = 0.1f;
        script.f_tapeDegressionRadius = 0.1f;
        script.f_tapeDegressionFactor = 0.5f;
        for (int32_t i = 0; i < p_count; ++i) {
            const float angle = 0.3f * static_cast<float>(i);
            const t_vect3 far{std::cos(angle), std::sin(angle), 0};
            auto tape = p_fromStart ? tape_between(script, {0, 0, 0}, far, {0, 0, 1}, {0, 0, 1})
                                    : tape_between(script, far, {0, 0, 0}, {0, 0, 1}, {0, 0, 1});
            tape->GetPolyPointsLigneCentrale().ajouter(tape->f_Pt1);
            tape->GetPolyPointsLigneCentrale().ajouter(tape->f_Pt2);
            tapes.ajouter(std::move(tape));
        }
    }
    // How far each tape's end on the side moved, in list order.
    std::vector<float> cut_backs(bool p_fromStart = true) const {
        // Every end on the tested side began at the origin, so its distance from there is the cut.
        // Pass the same side as to the constructor, or the result is the far ends.
        std::vector<float> out;
        for (int32_t i = 0; i < tapes.GetCount(); ++i)
            out.push_back(vect3_length(p_fromStart ? tapes.get_tape(i)->f_Pt1 : tapes.get_tape(i)->f_Pt2));
        return out;
    }
    // Declared before the tapes that point to it. Likewise tapes comes before group, which gathers
    // tapes held by that list.
    t_ScriptStringSail script;
    t_liste_tape tapes;
    t_liste_tape group{t_liste_tape::Ownership::Gathers};
};

void expect_cut_backs(const std::vector<float>& p_got, const std::vector<float>& p_expected) {
    ASSERT_EQ(p_got.size(), p_expected.size());
    for (size_t i = 0; i < p_got.size(); ++i)
        EXPECT_NEAR(p_got[i], p_expected[i], 1e-5f) << "tape " << i;
}

TEST(TapeDegression, EvenFactorSpreadsTheCutBacksInPickOrder) {
    TapeFan fan(5);
    cut_back_converging_tape_ends(fan.script, fan.tapes, true, fan.group, {0, 0, 0});
    // Four equal steps of 0.1 / 4 = 0.025 are handed out in the order tape 0, 4, 1, 2, 3: the
    // first tape keeps its end, the last gets the smallest cut, and the middle ones follow.
    expect_cut_backs(fan.cut_backs(), {0, 0.05f, 0.075f, 0.1f, 0.025f});
    EXPECT_EQ(fan.group.GetCount(), 5);
    // Gathering again adds nobody twice.
    cut_back_converging_tape_ends(fan.script, fan.tapes, true, fan.group, {0, 0, 0});
    EXPECT_EQ(fan.group.GetCount(), 5);

    TapeFan ends(5, false);
    cut_back_converging_tape_ends(ends.script, ends.tapes, false, ends.group, {0, 0, 0});
    expect_cut_backs(ends.cut_backs(false), {0, 0.05f, 0.075f, 0.1f, 0.025f});
}

TEST(TapeDegression, StrideTakesTheValuesInItsPickOrder) {
    TapeFan fan(7);
    fan.script.f_tapeDegressionRadius = 0.6f;
    fan.script.f_tapeDegressionRandomNess = 2.5f; // rounds to 2
    cut_back_converging_tape_ends(fan.script, fan.tapes, true, fan.group, {0, 0, 0});
    // The step is 0.6 / 6 = 0.1. After tapes 0 and 6, a stride of 2 takes 1, 3, 5 and then 2, 4,
    // so tape 2 gets the fifth step, 0.5.
    expect_cut_backs(fan.cut_backs(), {0, 0.2f, 0.5f, 0.3f, 0.6f, 0.4f, 0.1f});
}

TEST(TapeDegression, FactorShapesTheSeries) {
    TapeFan high(4);
    high.script.f_tapeDegressionFactor = 1.0f;
    cut_back_converging_tape_ends(high.script, high.tapes, true, high.group, {0, 0, 0});
    // At factor 1 the series is at its full value from the first step, so every tape but the first
    // is cut by the whole radius.
    expect_cut_backs(high.cut_backs(), {0, 0.1f, 0.1f, 0.1f});

    // F = 0.75: a = pi/4, each term half the one before: 1/2, 1/4, 1/8 of a sum 7/8.
    TapeFan fast(4);
    fast.script.f_tapeDegressionFactor = 0.75f;
    cut_back_converging_tape_ends(fast.script, fast.tapes, true, fast.group, {0, 0, 0});
    // The running sums 1/2, 3/4 and 7/8 divided by 7/8 give 4/7, 6/7 and 1. The pick order 0, 3,
    // 1, 2 hands them to tapes 3, 1 and 2.
    expect_cut_backs(fast.cut_backs(), {0, 0.1f * 6 / 7, 0.1f, 0.1f * 4 / 7});

    // Far below: many tapes and a steep series stay finite.
    TapeFan slow(200);
    slow.script.f_tapeDegressionFactor = 0.002f;
    cut_back_converging_tape_ends(slow.script, slow.tapes, true, slow.group, {0, 0, 0});
    for (const float l : slow.cut_backs())
        EXPECT_TRUE(std::isfinite(l) && l >= 0 && l <= 0.1f + 1e-6f);
}

TEST(TapeDegression, FewOrFarTapesAreNotCut) {
    TapeFan two(2);
    cut_back_converging_tape_ends(two.script, two.tapes, true, two.group, {0, 0, 0});
    // Two tapes are still gathered, but neither is cut. With the factor at 0.001 below, not even
    // the group is filled.
    EXPECT_EQ(two.group.GetCount(), 2);
    expect_cut_backs(two.cut_backs(), {0, 0});

    TapeFan off(5);
    off.script.f_tapeDegressionFactor = 0.001f;
    cut_back_converging_tape_ends(off.script, off.tapes, true, off.group, {0, 0, 0});
    EXPECT_EQ(off.group.GetCount(), 0);

    // Ends beyond the tape width, and tapes of another script, are left alone.
    TapeFan far(5);
    t_ScriptStringSail other;
    far.tapes.get_tape(0)->f_SourceScript = &other;
    // The meeting point is 0.2 from the tape starts, beyond the width of 0.1. The next call uses
    // the origin, where the four tapes of this script are gathered and tape 0 is passed over.
    cut_back_converging_tape_ends(far.script, far.tapes, true, far.group, {0.2f, 0, 0});
    EXPECT_EQ(far.group.GetCount(), 0);
    cut_back_converging_tape_ends(far.script, far.tapes, true, far.group, {0, 0, 0});
    EXPECT_EQ(far.group.GetCount(), 4);
    EXPECT_EQ(far.group.IndexOf(far.tapes.get_tape(0)), -1);
}

} // namespace
} // namespace tv
