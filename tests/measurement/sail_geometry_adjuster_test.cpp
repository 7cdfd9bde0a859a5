// The sail adjustment run: the checks before the passes, the scale change, the three kinds of
// change (corners, curve coefficients, head twist), the restore point and the cancel flag.
#include "measurement/sail_geometry_adjuster.h"

#include "adjust_sails.h"
#include "boat/sail/proprietes_voile.h"
#include "measurement/gauge_parameters.h"
#include "support/recording_notifier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

// Runs hand-made adjustments on a sail without a boat and checks the result code, the status texts
// and the shape left behind. use() builds the sail and empties the adjustments, the rules and the
// recorded texts, so a test can start again with another sail. rules() must then name what the
// gauge computes before add() queues a change and GoUpdateSail solves the list, because a target
// without a rule stops the run. value() and corners() read the sail as it stands afterwards.
class SailAdjusterTest : public ::testing::Test {
protected:
    // Automatic mode and the refresh callback are not set here, so a test that changes them has to
    // set them again itself. The status callback is installed on every call, which also replaces
    // one a test put in its place.
    void use(const test::AdjustSailSpec& p_spec) {
        statuses.clear();
        adjuster.GetMRulesAjustementList().vider();
        gauge.viderGauge();
        sail = test::adjust_sail(p_spec);
        adjuster.SetGaugeParameters(&gauge);
        adjuster.SetBoatAndSail(nullptr, sail.get());
        adjuster.SetOnStatus([this](const std::string& p_text) { statuses.push_back(p_text); });
    }
    // The engine computes these rules (edge curves and built-in values need no action).
    void rules(const std::vector<std::string>& p_names) {
        for (const std::string& name : p_names)
            gauge.AddRuleName(name);
        gauge.updateWithVoileSk(sail.get());
    }
    // Mode 1 moves corners: p_p1 is the edge and p_p2 the corner or corners that move. Mode 0
    // changes curve coefficients: p_p1 names the curve or the profiles and p_p2 the coefficient.
    // Mode 2 sets the head twist and is used without either name. Adjustments are queued in the
    // order of the calls.
    void add(int32_t p_mode, const std::string& p_target, float p_value, const std::string& p_p1 = "",
             const std::string& p_p2 = "", bool p_symmetrical = false) {
        auto a = std::make_unique<t_MRulesAjustement>();
        a->f_mode = p_mode;
        a->f_targetParam = p_target;
        a->f_targetValue = p_value;
        a->f_param1 = p_p1;
        a->f_param2 = p_p2;
        a->f_symetricalModification = p_symmetrical;
        adjuster.GetMRulesAjustementList().ajouter(std::move(a));
    }
    // Measures the sail afresh, so a value taken before a run can serve as the base of a target
    // and one taken after it shows the outcome.
    float value(const std::string& p_name) {
        gauge.updateWithVoileSk(sail.get());
        float v = 0.0f;
        std::string unit;
        t_TypeMesure type = TM_SANSUNITE;
        EXPECT_TRUE(gauge.RetourneValeurGauge(p_name, v, unit, type)) << p_name;
        return v;
    }
    const t_triangle& corners() const { return sail->Getskeleton()->Gettriangle(); }
    bool has_status(const std::string& p_text) const {
        for (const std::string& s : statuses)
            if (s == p_text)
                return true;
        return false;
    }

    std::unique_ptr<t_VoileSk> sail;
    t_gaugeParameters gauge{nullptr};
    SailGeometryAdjuster adjuster;
    std::vector<std::string> statuses;
};

// The first target is the luff's present length, so the run succeeds with no loop. The second run
// keeps that met target and adds one whose rule was never named: the single missing value makes
// the whole run return 0.
TEST_F(SailAdjusterTest, TargetAlreadyMetAndTargetNotComputed) {
    use({test::adjust_head_board_corners()});
    rules({"[Luff]"});
    add(1, "[Luff]", value("[Luff]"), kAdjustPartLuff, kAdjustPointTack);
    adjuster.GoUpdateSail(true);
    EXPECT_EQ(adjuster.GetresAjustement(), 1);
    EXPECT_EQ(adjuster.GetStatusText(), "Solution found [0 loop(s)]");
    // The list is kept with the sail and a restore becomes possible.
    EXPECT_GT(sail->GetProprietesVoile().GetdefaultMRulesAjustementList().GetCount(), 0);
    EXPECT_TRUE(adjuster.GetRestoreEnabled());

    // A target the rules do not compute: the warning, nothing solved; none in automatic mode.
    add(1, "LuffGeo", 10.0f, kAdjustPartLuff, kAdjustPointTack);
    for (bool automatic : {false, true}) {
        // A new notifier for each pass, so the warning of the first cannot show up in the
        // automatic one.
        test::RecordingNotifier notifier;
        adjuster.SetmodeAuto(automatic);
        adjuster.GoUpdateSail(true);
        EXPECT_EQ(adjuster.GetresAjustement(), 0);
        const std::vector<std::string> expected =
            automatic ? std::vector<std::string>{} : std::vector<std::string>{kAdjustWarningRulesMissing};
        EXPECT_EQ(notifier.messages, expected);
    }
}

// Both targets are 1.25 times the present lengths, so one scale factor meets them together and no
// pass is needed. The user is told before and after the scaling, except in automatic mode.
TEST_F(SailAdjusterTest, FarTargetsScaleTheSailFirst) {
    for (bool automatic : {false, true}) {
        SCOPED_TRACE(automatic);
        use({test::adjust_head_board_corners()});
        rules({"[Luff]", "[Foot]"});
        const t_triangle before = corners();
        add(1, "[Luff]", value("[Luff]") * 1.25f, kAdjustPartLuff, kAdjustPointTack);
        add(1, "[Foot]", value("[Foot]") * 1.25f, kAdjustPartFoot, kAdjustPointClew);
        // Set in both passes, since use() leaves the mode as it was.
        adjuster.SetmodeAuto(automatic);
        test::RecordingNotifier notifier;
        int32_t refreshed = 0;
        adjuster.SetOnRefreshInterface([&] { ++refreshed; });
        adjuster.GoUpdateSail(true);
        EXPECT_EQ(adjuster.GetresAjustement(), 1);
        // Scaled about the tack, the targets are met without a pass changing anything.
        EXPECT_EQ(adjuster.GetStatusText(), "Solution found [0 loop(s)]");
        const t_triangle& after = corners();
        // Foot and head are compared by corner distance, which shows that the outline itself grew
        // by 1.25, including the head that no target mentions.
        EXPECT_NEAR(test::adjust_distance(after.amure, after.ecoute),
                    1.25f * test::adjust_distance(before.amure, before.ecoute), 1e-4f);
        EXPECT_NEAR(test::adjust_distance(after.drisse, after.corne),
                    1.25f * test::adjust_distance(before.drisse, before.corne), 1e-4f);
        // The tack is the centre of the scaling and lies at the origin, so it can be compared
        // exactly.
        EXPECT_EQ(after.amure, (t_vect3{0, 0, 0}));
        EXPECT_EQ(refreshed, 1);
        const std::vector<std::string> expected =
            automatic ? std::vector<std::string>{}
                      : std::vector<std::string>{kAdjustScaleBefore, kAdjustScaleAfter};
        EXPECT_EQ(notifier.messages, expected);
    }
}

// For each way of moving a corner, asks for a small change of one edge and expects it to be solved
// in the first loop.
TEST_F(SailAdjusterTest, CornersReachEdgeTargets) {
    struct MoveCase {
        const char* edge;
        std::string moving;
        float change;
    };
    // Two moving corners are passed as one text, their names joined by kAdjustPointsJoin.
    const std::string both = std::string(kAdjustPointTack) + kAdjustPointsJoin + kAdjustPointClew;
    const MoveCase cases[] = {
        {kAdjustPartLuff, kAdjustPointTack, 0.7f},     // edge length
        {kAdjustPartLeech, kAdjustPointClew, -0.6f},   // rotation about the tack
        {kAdjustPartHead, kAdjustPointHeadAft, 0.4f},  // edge length
        {kAdjustPartFoot, both, 0.5f},                 // both ends turning
        {kAdjustPartLuff, kAdjustPointHeadFwd, -0.3f}, // rotation about the head aft
        {kAdjustPartLeech, kAdjustPointHeadAft, 0.3f}, // about the head forward's own normal
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(std::string(c.edge) + " " + c.moving);
        // Starts from the same outline for each row, so the changes do not add up.
        use({test::adjust_head_board_corners()});
        rules({c.edge});
        // The target is relative to the sail as built: the leech row with -0.6 asks for an edge
        // 0.6 shorter than the one just measured.
        const float target = value(c.edge) + c.change;
        add(1, c.edge, target, c.edge, c.moving);
        adjuster.GoUpdateSail(false);
        EXPECT_EQ(adjuster.GetresAjustement(), 1);
        EXPECT_NEAR(value(c.edge), target, kAdjustTolerance);
        EXPECT_TRUE(has_status("Loop 1: Intermediate solution found!"));
    }
}

// The adjustments name the tack for the luff and the head aft for the head, and no leech target is
// given. The leech must still end as long as the luff, which shows that the other side was rebuilt
// with each change.
TEST_F(SailAdjusterTest, SymmetricSailIsRebuiltSymmetric) {
    use({test::adjust_symmetric_corners(), true});
    rules({"[Luff]", "[Head]"});
    const float luff = value("[Luff]") + 0.8f;
    const float head = value("[Head]") - 0.2f;
    add(1, "[Luff]", luff, kAdjustPartLuff, kAdjustPointTack);
    add(1, "[Head]", head, kAdjustPartHead, kAdjustPointHeadAft);
    adjuster.GoUpdateSail(false);
    EXPECT_EQ(adjuster.GetresAjustement(), 1);
    const t_triangle& t = corners();
    EXPECT_NEAR(test::adjust_distance(t.amure, t.drisse), luff, kAdjustTolerance);
    EXPECT_NEAR(test::adjust_distance(t.drisse, t.corne), head, kAdjustTolerance);
    EXPECT_NEAR(test::adjust_distance(t.ecoute, t.corne), test::adjust_distance(t.amure, t.drisse), 1e-4f);
}

// The first change can be met and the second cannot, so the run fails after the sail has already
// moved. Everything must then go back, including the luff change that had succeeded.
TEST_F(SailAdjusterTest, AFailedAdjustmentPutsCornersAndCoefficientsBack) {
    // The luff changes first, then the luff roach searches its whole range for an area it cannot
    // give.
    use({test::adjust_head_board_corners()});
    rules({"[Luff]", "Sail-area"});
    const t_triangle before = corners();
    // Read into a copy before the run, to be compared with the coefficients after the failure.
    const t_coefsCubikAjustableVoile coefs = read_sail_cubic_coefficients(*sail->Getskeleton());
    add(1, "[Luff]", value("[Luff]") + 0.5f, kAdjustPartLuff, kAdjustPointTack);
    // 100 more than the present area is far beyond what the roach can give, so the search has to
    // run out of range.
    add(0, "Sail-area", value("Sail-area") + 100.0f, std::string(kAdjustPartLuff) + " " + kMRuleCoefRoach,
        kMRuleCoefCamber);
    adjuster.GoUpdateSail(false);
    EXPECT_EQ(adjuster.GetresAjustement(), 0);
    EXPECT_EQ(adjuster.GetStatusText(), kAdjustNoSolution);
    bool failedLoop = false;
    // The text starts with the loop number, so only its ending is compared.
    for (const std::string& s : statuses)
        failedLoop = failedLoop || s.ends_with(": Failed. No solution found!");
    EXPECT_TRUE(failedLoop);
    // Exact equality: the old corners must be put back, not approached again.
    EXPECT_EQ(corners(), before);
    EXPECT_EQ(read_sail_cubic_coefficients(*sail->Getskeleton()), coefs);
    // After a failure the sail is already as it was, so no restore is offered.
    EXPECT_FALSE(adjuster.GetRestoreEnabled());

    // A luff roach whose leech law is not cubic moves nothing and fails at once.
    use({test::adjust_head_board_corners(), false, 0.0f, 0.0f, true});
    rules({"Sail-area"});
    add(0, "Sail-area", value("Sail-area") + 2.0f, std::string(kAdjustPartLuff) + " " + kMRuleCoefRoach,
        kMRuleCoefCamber);
    adjuster.GoUpdateSail(false);
    EXPECT_EQ(adjuster.GetresAjustement(), 0);
    EXPECT_EQ(corners(), test::adjust_head_board_corners());
}

// Changes the camber of the luff roach until the SMG width has grown by 0.3, with the symmetrical
// flag set so that the leech must follow.
TEST_F(SailAdjusterTest, RoachCamberReachesAWidth) {
    use({test::adjust_head_board_corners()});
    // SMG is built by actions from points on luff and leech, so naming the rule alone would not be
    // enough; width choice 1 sets both up.
    adjuster.SetupSailEdgeGaugeActions(sail.get(), &gauge, false, false, 0, 0, 1, false);
    const float width = value("SMG");
    add(0, "SMG", width + 0.3f, std::string(kAdjustPartLuff) + " " + kMRuleCoefRoach, kMRuleCoefCamber, true);
    adjuster.GoUpdateSail(false);
    EXPECT_GE(adjuster.GetresAjustement(), 1);
    // The tolerance is widened by kAdjustAlmostFactor, in line with the result above, which may be
    // more than 1.
    EXPECT_NEAR(value("SMG"), width + 0.3f, kAdjustAlmostFactor * kAdjustTolerance);
    const t_Contour& c = sail->Getskeleton()->Getcontour();
    // The cast gives null when the roach is not a cubic curve, and the assertions below stop the
    // test before the pointers are used.
    const auto* luff = dynamic_cast<const t_courbe_cubik*>(&c.Getguindant().Getrond());
    const auto* leech = dynamic_cast<const t_courbe_cubik*>(&c.Getchute().Getrond());
    ASSERT_NE(luff, nullptr);
    ASSERT_NE(leech, nullptr);
    // Rules out that the equality below holds merely because neither roach has any camber.
    EXPECT_NE(luff->GetVa(), 0.0f);
    // The symmetrical modification moved the leech's roach by as much.
    EXPECT_FLOAT_EQ(leech->GetVa(), luff->GetVa());
}

// Neither run has to succeed here, so the result code is not checked. What matters is the state of
// the control sections afterwards: positions kept at exactly 0.5 in the first part, finite cambers
// in the second.
TEST_F(SailAdjusterTest, ProfilesOfASymmetricSailAndProfilesWithoutCamber) {
    use({test::adjust_symmetric_corners(), true, 0.0f, 0.1f});
    rules({"Sail-area"});
    const float area = value("Sail-area");
    add(0, "Sail-area", area + 1.0f, kMRuleCoefProfiles, kMRuleCoefPosition);
    adjuster.GoUpdateSail(false);
    // The position of a symmetric sail's profiles stays in the middle.
    for (int32_t i = 0; i < sail->Getskeleton()->GetNbSectionsDeControle(); ++i)
        EXPECT_EQ(sail->Getskeleton()->get_sectionDeControle(i)->GetPo(), 0.5f);

    // Profiles without camber: the factor's range stays finite and nothing becomes a NaN.
    use({test::adjust_head_board_corners()});
    rules({"Sail-area"});
    add(0, "Sail-area", value("Sail-area") + 1.0f, kMRuleCoefProfiles, kMRuleCoefCamber);
    adjuster.GoUpdateSail(false);
    for (int32_t i = 0; i < sail->Getskeleton()->GetNbSectionsDeControle(); ++i)
        EXPECT_TRUE(std::isfinite(sail->Getskeleton()->get_sectionDeControle(i)->GetVa()));
    // The area is computed from the whole shape, so a NaN that reached it from elsewhere would
    // show here.
    EXPECT_TRUE(std::isfinite(value("Sail-area")));
}

// Mode 2 has no corner or coefficient to search with. It sets the twist when the target is the
// head twist rule, and does nothing for another target.
TEST_F(SailAdjusterTest, HeadTwistIsSetDirectly) {
    use({test::adjust_head_board_corners()});
    rules({kAdjustHeadTwistRule, "[Luff]"});
    add(2, kAdjustHeadTwistRule, 0.2f);
    adjuster.GoUpdateSail(false);
    EXPECT_EQ(adjuster.GetresAjustement(), 1);
    EXPECT_NEAR(value(kAdjustHeadTwistRule), 0.2f, kAdjustTolerance);

    // Another target: found at once, nothing moves.
    const t_triangle before = corners();
    // The list is emptied so that the new adjustment is at index 0, the one SolveAjustement is
    // asked for.
    adjuster.GetMRulesAjustementList().vider();
    add(2, "[Luff]", 3.0f);
    // Starts at -1 so that the 0 expected below proves the call wrote it.
    int32_t evaluations = -1;
    // Returns 1 although the luff is nowhere near 3.0, so in mode 2 this result does not mean that
    // the target is met.
    EXPECT_EQ(adjuster.SolveAjustement(0, 0, kAdjustTolerance, false, evaluations), 1);
    EXPECT_EQ(evaluations, 0);
    EXPECT_EQ(corners(), before);
}

// A solved run keeps the corners it started from, and RestorePreviousParameters puts them back.
// The restore can be used once: afterwards it is disabled and the status text is empty.
TEST_F(SailAdjusterTest, RestorePutsThePreviousShapeBack) {
    use({test::adjust_head_board_corners()});
    rules({"[Luff]"});
    const t_triangle before = corners();
    add(1, "[Luff]", value("[Luff]") + 0.5f, kAdjustPartLuff, kAdjustPointTack);
    adjuster.GoUpdateSail(false);
    ASSERT_EQ(adjuster.GetresAjustement(), 1);
    EXPECT_EQ(adjuster.GetpreviousTriangle(), before);
    // Makes sure the run moved something; otherwise the restore below would prove nothing.
    EXPECT_NE(corners(), before);
    int32_t refreshed = 0;
    // Installed after the run, so the count covers the restore alone.
    adjuster.SetOnRefreshInterface([&] { ++refreshed; });
    adjuster.RestorePreviousParameters();
    EXPECT_EQ(corners(), before);
    EXPECT_EQ(refreshed, 1);
    EXPECT_FALSE(adjuster.GetRestoreEnabled());
    EXPECT_EQ(adjuster.GetStatusText(), "");
}

// A cancelled search counts as a failure: the result is 0 and the corners are those from before
// the run.
TEST_F(SailAdjusterTest, CancelStopsTheSearch) {
    use({test::adjust_head_board_corners()});
    rules({"[Leech]"});
    const t_triangle before = corners();
    add(1, "[Leech]", value("[Leech]") + 0.6f, kAdjustPartLeech, kAdjustPointClew);
    int32_t seen = 0;
    // Takes the place of the recorder from use(). The flag is raised from inside the run, at the
    // first status text and again at each later one, and the texts are counted to show how soon
    // the search ends.
    adjuster.SetOnStatus([&](const std::string&) {
        ++seen;
        adjuster.SetSortieBoucle(true);
    });
    adjuster.GoUpdateSail(false);
    EXPECT_EQ(adjuster.GetresAjustement(), 0);
    EXPECT_EQ(corners(), before);
    // The start value, the first search steps and the outcome: far fewer than a search.
    EXPECT_LT(seen, 8);
}

} // namespace
} // namespace tv
