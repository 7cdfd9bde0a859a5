// The automatic edge adjustments: the edge rules set up on the engine, the simple sail's and the
// gaff sail's runs, the starting outlines and what they leave behind.
#include "adjust_sails.h"
#include "boat/positioning/tri_cordes.h"
#include "boat/sail/proprietes_voile.h"
#include "measurement/gauge_parameters.h"
#include "measurement/sail_geometry_adjuster.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

// An action as "type:inputs->outputs", names joined by ",".
std::string edge_action_text(const t_liste_actions& p_actions, int32_t p_i) {
    // The type is written as its number, which is why the expected texts start with 0, 1 or 2.
    // Type 0 with inputs Tack and HeadFwd and output LuffGeo gives "0:Tack,HeadFwd->LuffGeo".
    std::string text = std::to_string(static_cast<int>(p_actions.getType(p_i))) + ":";
    const auto join = [](const std::vector<std::string>& p_names) {
        std::string s;
        for (const std::string& n : p_names)
            s += (s.empty() ? "" : ",") + n;
        return s;
    };
    return text + join(p_actions.getInputTab(p_i)) + "->" + join(p_actions.getOutputTab(p_i));
}

// Copies the rule names in the gauge's own order, so comparing with an expected vector checks the
// order as well as the names.
std::vector<std::string> edge_rule_list(const t_gaugeParameters& p_gauge) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < p_gauge.nomsPolygoneUsedForGauge().GetCount(); ++i)
        names.push_back(p_gauge.nomsPolygoneUsedForGauge()[i]);
    return names;
}

// The sail's stored adjustment lines holding one adjustment per target name.
void store_targets(t_VoileSk& p_sail, const std::vector<std::string>& p_targets) {
    // The lines are produced by the list's own SaveToStringList, so they have the layout the
    // program stores. Apart from the target name, each adjustment keeps its default fields.
    t_MRulesAjustementList list;
    for (const std::string& name : p_targets) {
        auto a = std::make_unique<t_MRulesAjustement>();
        a->f_targetParam = name;
        list.ajouter(std::move(a));
    }
    TStringList& lines = p_sail.GetProprietesVoile().GetdefaultMRulesAjustementList();
    // Emptied first, so no line of an earlier list can stay beside the new ones, whatever the save
    // does with existing content.
    lines.Clear();
    list.SaveToStringList(lines);
}

// Drives the automatic edge adjustments on a sail without a boat and reads the outcome back
// through the gauge. use() has to come first, because value(), head_angles() and corners() work on
// the sail it builds. A run receives target lengths and returns 0 when it fails, 1 when it solves
// and 2 when the sail already meets them; value() then measures the sail again by rule name. Tests
// of a refused or cancelled run compare corners instead of measures.
class EdgeAdjustmentTest : public ::testing::Test {
protected:
    // Assigning the new sail destroys the one before it, so the adjuster, which is handed a plain
    // pointer, must be bound again here. The gauge and the adjuster live on between calls, with
    // whatever settings the test gave them.
    void use(const test::AdjustSailSpec& p_spec) {
        sail = test::adjust_sail(p_spec);
        adjuster.SetGaugeParameters(&gauge);
        adjuster.SetBoatAndSail(nullptr, sail.get());
    }
    // The gauge is updated from the sail before the lookup, so corners moved since the last
    // measure are taken into account. A name the gauge does not know fails the test but does not
    // stop it; the caller then gets whatever v holds, which is 0 if nothing was written.
    float value(const std::string& p_name) {
        gauge.updateWithVoileSk(sail.get());
        float v = 0.0f;
        std::string unit;
        t_TypeMesure type = TM_SANSUNITE;
        EXPECT_TRUE(gauge.RetourneValeurGauge(p_name, v, unit, type)) << p_name;
        return v;
    }
    // The head angle and twist the chord positioning reads on the sail's corners.
    void head_angles(float& pv_angle, float& pv_twist) const {
        // Adapte must come before the two reads, since it is what gives the positioning the sail's
        // corners. Tests pass the results on as targets, so that a run changes the edge lengths
        // while aiming at the head orientation the sail already has.
        t_tri_Cordes chords(std::make_unique<t_ptri_cordes>());
        chords.Adapte(corners());
        pv_angle = chords.GetByIndex(t_tri_Cordes::Angle_corne);
        pv_twist = chords.GetByIndex(t_tri_Cordes::Twist_corne);
    }
    // This is a reference into the current sail: it follows later changes and dies with the next
    // use(). Copy it to compare before and after.
    const t_triangle& corners() const { return sail->Getskeleton()->Gettriangle(); }
    // The adjuster back as the caller had it.
    void expect_left_as_found(int32_t p_loops) {
        // p_loops is the count in force before the run: the test's own SetNbLoops value, or
        // kAdjustLoopsAtStart when it set none. The tests put nothing in the adjustment list
        // themselves, so an entry found here would be one the run left behind.
        EXPECT_FALSE(adjuster.GetmodeAuto());
        EXPECT_EQ(adjuster.GetNbLoops(), p_loops);
        EXPECT_EQ(adjuster.GetMRulesAjustementList().GetCount(), 0);
        EXPECT_EQ(adjuster.GetLayoutsMemoryStream(), nullptr);
    }

    // Members are destroyed in reverse order, so the adjuster goes before the gauge and the sail
    // it was given pointers to.
    std::unique_ptr<t_VoileSk> sail;
    t_gaugeParameters gauge{nullptr};
    SailGeometryAdjuster adjuster;
};

// Goes through the option sets on one gauge and compares the complete rule and action lists. The
// gauge is not emptied between rows, so a rule left over from the previous row would break the
// comparison.
TEST_F(EdgeAdjustmentTest, GaugeSetUpForEachChoice) {
    use({test::adjust_head_board_corners()});
    // Foot 0 measures along the edge, 1 straight from clew to tack and 2 the LP; leech 0 is the
    // edge, 1 straight to HeadAft and 2 straight to HeadFwd. Width 1 adds SMG, 2 adds Sail-area
    // and 0 adds nothing.
    struct SetupChoice {
        bool luffGeo, headGeo;
        int32_t foot, leech, width;
        bool insideLuffTape;
        std::vector<std::string> rules;
        std::vector<std::string> actions;
    };
    // Rules come in the order luff, leech, foot, head, width. Bracketed edges and Sail-area need
    // no action, so the first row expects none. SMG needs three: the two that output Luff50 and
    // Leech50 are listed before the one that takes them as inputs. Inside the luff tape the rule
    // names and the forward points take "_iLt", while Clew, HeadAft and [Leech] keep their plain
    // names.
    const SetupChoice choices[] = {
        {false, false, 0, 0, 0, false, {"[Luff]", "[Leech]", "[Foot]", "[Head]"}, {}},
        {true,
         true,
         1,
         1,
         0,
         false,
         {"LuffGeo", "LeechGeoHeadAft", "FootGeo", "HeadGeo"},
         {"0:Tack,HeadFwd->LuffGeo", "0:Clew,HeadAft->LeechGeoHeadAft", "0:Clew,Tack->FootGeo",
          "0:HeadFwd,HeadAft->HeadGeo"}},
        {false,
         false,
         2,
         2,
         2,
         false,
         {"[Luff]", "LeechGeoHeadFwd", "LP", "[Head]", "Sail-area"},
         {"0:Clew,HeadFwd->LeechGeoHeadFwd", "2:[Luff],Clew,0->LP,LPPos,LPSubLuff1,LPSubLuff2"}},
        {true,
         true,
         2,
         2,
         1,
         true,
         {"LuffGeo_iLt", "LeechGeoHeadFwd_iLt", "LP_iLt", "HeadGeo_iLt", "SMG_iLt"},
         {"0:Tack_iLt,HeadFwd_iLt->LuffGeo_iLt", "0:Clew,HeadFwd_iLt->LeechGeoHeadFwd_iLt",
          "2:[Luff_iLt],Clew,0->LP_iLt,LP_iLt_Pos,LP_iLt_SubLuff1,LP_iLt_SubLuff2",
          "0:HeadFwd_iLt,HeadAft->HeadGeo_iLt",
          "1:[Luff_iLt],50.0,1,TU_M,TU_M,0,0->Luff_iLt_50,Luff_iLt_50Before,Luff_iLt_50After",
          "1:[Leech],50.0,1,TU_M,TU_M,0,0->Leech50,Leech50Before,Leech50After",
          "0:Luff_iLt_50,Leech50->SMG_iLt"}},
        {false,
         false,
         0,
         0,
         1,
         false,
         {"[Luff]", "[Leech]", "[Foot]", "[Head]", "SMG"},
         {"1:[Luff],50.0,1,TU_M,TU_M,0,0->Luff50,Luff50Before,Luff50After",
          "1:[Leech],50.0,1,TU_M,TU_M,0,0->Leech50,Leech50Before,Leech50After", "0:Luff50,Leech50->SMG"}},
    };
    for (const SetupChoice& c : choices) {
        // The last rule differs from row to row ([Head], HeadGeo, Sail-area, SMG_iLt, SMG), so it
        // is enough to tell which row failed.
        SCOPED_TRACE(c.rules.back());
        adjuster.SetupSailEdgeGaugeActions(sail.get(), &gauge, c.luffGeo, c.headGeo, c.foot, c.leech, c.width,
                                           c.insideLuffTape);
        EXPECT_EQ(edge_rule_list(gauge), c.rules);
        std::vector<std::string> actions;
        for (int32_t i = 0; i < gauge.Actions().GetCount(); ++i)
            actions.push_back(edge_action_text(gauge.Actions(), i));
        EXPECT_EQ(actions, c.actions);
        // Bound to the sail: every rule measures something.
        for (const std::string& rule : c.rules)
            EXPECT_GT(value(rule), 0.0f) << rule;
    }
    // Without a sail nothing changes.
    adjuster.SetupSailEdgeGaugeActions(nullptr, &gauge, false, false, 0, 0, 0, false);
    // Five is what the last row left: the four edges and SMG. A call that reset the gauge before
    // looking at the sail would leave four or none.
    EXPECT_EQ(edge_rule_list(gauge).size(), 5u);
}

// Checks how the option choices are worked out again from the target names stored with a sail. The
// modes are listed as straight luff, straight head, foot, leech, inside the luff tape, with the
// same foot and leech numbers as in the gauge setup.
TEST_F(EdgeAdjustmentTest, PreviousModesFromStoredTargets) {
    struct PreviousCase {
        std::vector<std::string> targets;
        bool symmetric;
        SailEdgeModes modes;
    };
    // A choice with no matching target falls back to foot 1, leech 2 and false for the rest, as
    // the empty row shows. When both kinds of head are stored, [Head] and HeadGeo_iLt, the
    // straight one wins, unlike the luff. On a symmetric sail the leech follows the luff and its
    // own target is ignored: LuffGeo with [Leech] gives leech 1, and [Luff] with LeechGeoHeadFwd
    // gives leech 0.
    const PreviousCase cases[] = {
        {{}, false, {false, false, 1, 2, false}},
        {{"LuffGeo", "HeadGeo", "LeechGeoHeadAft", "FootGeo"}, false, {true, true, 1, 1, false}},
        {{"[Luff_iLt]", "[Head_iLt]", "LeechGeoHeadFwd_iLt", "LP_iLt"}, false, {false, false, 2, 2, true}},
        // The first test that matches decides: the luff along the edge outside the luff tape.
        {{"LuffGeo_iLt", "[Luff]", "[Leech]", "[Foot_iLt]"}, false, {false, false, 0, 0, true}},
        {{"[Head]", "HeadGeo_iLt", "LP"}, false, {false, true, 2, 2, true}},
        {{"LuffGeo", "[Leech]"}, true, {true, false, 1, 1, false}},
        {{"[Luff]", "LeechGeoHeadFwd"}, true, {false, false, 1, 0, false}},
    };
    for (const PreviousCase& c : cases) {
        SCOPED_TRACE(c.targets.empty() ? std::string("none") : c.targets.front());
        // A fresh sail for each row, because symmetry is set when the sail is built.
        use({test::adjust_head_board_corners(), c.symmetric});
        store_targets(*sail, c.targets);
        EXPECT_EQ(previous_simple_edge_modes(sail.get()), c.modes);
    }
    // No sail gives the same modes as a sail with nothing stored.
    EXPECT_EQ(previous_simple_edge_modes(nullptr), (SailEdgeModes{false, false, 1, 2, false}));
}

// Sends a sail to four edge lengths measured along the edges, then asks for the same lengths
// again. The first run must solve and return 1, the second must return 2 and leave the corners
// exactly as they were.
TEST_F(EdgeAdjustmentTest, SimpleSailReachesItsEdges) {
    use({test::adjust_head_board_corners()});
    adjuster.SetNbLoops(3);
    float angle = 0.0f;
    float twist = 0.0f;
    head_angles(angle, twist);
    const int32_t result =
        adjuster.SimpleGeometryAdjustement(sail.get(), &gauge, false, false, 0, 0, 13.0f, 12.5f, 5.5f, 0.6f,
                                           angle, twist, 0, 0.0f, false, false);
    EXPECT_EQ(result, 1);
    expect_left_as_found(3);
    // Sets the edge rules up again before measuring, so the checks do not depend on the rules the
    // run left in the gauge.
    adjuster.SetupSailEdgeGaugeActions(sail.get(), &gauge, false, false, 0, 0, 0, false);
    EXPECT_NEAR(value("[Luff]"), 13.0f, kAdjustTolerance);
    EXPECT_NEAR(value("[Leech]"), 12.5f, kAdjustTolerance);
    EXPECT_NEAR(value("[Foot]"), 5.5f, kAdjustTolerance);
    EXPECT_NEAR(value("[Head]"), 0.6f, kAdjustTolerance);
    // The sail keeps the requested values, not the measured ones. That is why the comparison can
    // be exact here, while the measures above are checked within a tolerance. This run has no clew
    // to throat length, so that field is expected to be 0.
    t_sailEdgesMeasurements expected;
    expected.initialized = true;
    expected.luffLength = 13.0f;
    expected.leechLength = 12.5f;
    expected.footLength = 5.5f;
    expected.clewThroatLength = 0.0f;
    expected.headLength = 0.6f;
    expected.headAngle = angle;
    expected.headTwist = twist;
    expected.leechRoachCamberPosition = 0.0f;
    EXPECT_EQ(sail->GetLastSailEdgesMeasurements(), expected);

    // The same targets again: already there, the sail is not touched.
    const t_triangle after = corners();
    // The first run changed the sail, so the flag is cleared to make it show what the second run
    // does.
    sail->SetVoileModified(false);
    EXPECT_EQ(adjuster.SimpleGeometryAdjustement(sail.get(), &gauge, false, false, 0, 0, 13.0f, 12.5f, 5.5f,
                                                 0.6f, angle, twist, 0, 0.0f, false, false),
              2);
    EXPECT_EQ(corners(), after);
    EXPECT_FALSE(sail->GetVoileModified());
    expect_left_as_found(3);
}

TEST_F(EdgeAdjustmentTest, SimpleSailReachesStraightEdges) {
    // The measures of a mainsail sheet: straight foot, leech to the head forward.
    use({test::adjust_head_board_corners()});
    float angle = 0.0f;
    float twist = 0.0f;
    head_angles(angle, twist);
    // Both 1 and 2 count as success here; the measures below show whether the lengths were
    // reached.
    EXPECT_GE(adjuster.SimpleGeometryAdjustement(sail.get(), &gauge, true, true, 1, 2, 12.6f, 12.3f, 4.6f,
                                                 0.45f, angle, twist, 0, 0.0f, false, false),
              1);
    // These must be the same choices as in the run, otherwise the straight rule names read below
    // would not be in the gauge.
    adjuster.SetupSailEdgeGaugeActions(sail.get(), &gauge, true, true, 1, 2, 0, false);
    EXPECT_NEAR(value("LuffGeo"), 12.6f, kAdjustTolerance);
    EXPECT_NEAR(value("LeechGeoHeadFwd"), 12.3f, kAdjustTolerance);
    EXPECT_NEAR(value("FootGeo"), 4.6f, kAdjustTolerance);
    EXPECT_NEAR(value("HeadGeo"), 0.45f, kAdjustTolerance);
}

// Luff and leech are both given as 8.5, yet the leech target must not become an adjustment of its
// own. The stored list shows which adjustments the run made, and the corners show that the leech
// still comes out right.
TEST_F(EdgeAdjustmentTest, SymmetricSailGetsNoLeechAdjustment) {
    use({test::adjust_symmetric_corners(), true});
    const int32_t result = adjuster.SimpleGeometryAdjustement(
        sail.get(), &gauge, false, false, 0, 0, 8.5f, 8.5f, 6.2f, 1.1f, 0.0f, 0.0f, 0, 0.0f, false, false);
    EXPECT_GE(result, 1);
    t_MRulesAjustementList stored;
    int32_t position = 0;
    // Reads back the lines the run stored with the sail, starting from the first one.
    stored.LoadFromStringList(sail->GetProprietesVoile().GetdefaultMRulesAjustementList(), position);
    std::vector<std::string> targets;
    for (int32_t i = 0; i < stored.GetCount(); ++i)
        targets.push_back(stored.get_element(i)->f_targetParam);
    // The order counts too: head, then luff, then foot.
    EXPECT_EQ(targets, (std::vector<std::string>{"[Head]", "[Luff]", "[Foot]"}));
    const t_triangle& t = corners();
    EXPECT_NEAR(test::adjust_distance(t.amure, t.drisse), 8.5f, kAdjustTolerance);
    // No adjustment aims at the leech, so its 8.5 comes from the symmetry with the luff.
    EXPECT_NEAR(test::adjust_distance(t.ecoute, t.corne), 8.5f, 1e-3f);
}

// The outline a simple adjustment starts from: a run cancelled at once fails and puts back the
// corners it started on.
TEST_F(EdgeAdjustmentTest, StartingOutlines) {
    // The first status text raises the cancel flag, so the run returns 0 before it has solved
    // anything. The corners left are then the outline built from the lengths, not the ones use()
    // gave the sail, and that outline is what the callers measure. The lambda returns a copy,
    // which stays valid when the next call replaces the sail.
    const auto starting = [&](const test::AdjustSailSpec& p_spec, int32_t p_foot, int32_t p_leech,
                              float p_luff, float p_leechLength, float p_footLength, float p_head,
                              bool p_insideLuffTape) {
        use(p_spec);
        adjuster.SetOnStatus([&](const std::string&) { adjuster.SetSortieBoucle(true); });
        EXPECT_EQ(adjuster.SimpleGeometryAdjustement(sail.get(), &gauge, false, false, p_foot, p_leech,
                                                     p_luff, p_leechLength, p_footLength, p_head, -0.1f, 0.0f,
                                                     0, 0.0f, p_insideLuffTape, false),
                  0);
        // Without this, a later run on the same adjuster would be cancelled as well.
        adjuster.SetOnStatus({});
        return corners();
    };
    // Inside the luff tape, an offset larger than the head leaves a head of 0.001.
    test::AdjustSailSpec taped{test::adjust_head_board_corners()};
    taped.luffTapeOffset = 0.6f;
    // The offset of 0.6 is taken off both lengths: the foot of 5.0 becomes 4.4, and the head of
    // 0.5 would become -0.1, so it is held at 0.001.
    t_triangle t = starting(taped, 0, 1, 12.0f, 12.0f, 5.0f, 0.5f, true);
    EXPECT_NEAR(test::adjust_distance(t.drisse, t.corne), 0.001f, 1e-5f);
    EXPECT_NEAR(test::adjust_distance(t.amure, t.ecoute), 4.4f, 1e-4f);

    // An LP longer than the leech estimate: the foot is the LP itself.
    t = starting({test::adjust_head_board_corners()}, 2, 1, 12.0f, 6.0f, 7.0f, 0.5f, false);
    // The LP of 7.0 exceeds the leech length of 6.0, so the foot takes 7.0 unchanged, and the luff
    // keeps its 12.0.
    EXPECT_NEAR(test::adjust_distance(t.amure, t.ecoute), 7.0f, 1e-4f);
    EXPECT_NEAR(test::adjust_distance(t.amure, t.drisse), 12.0f, 1e-4f);
}

// The lengths are passed as luff, foot, clew to throat, head and leech, followed by the head
// twist, and are checked below in that order. The clew to throat length is the diagonal that fixes
// the shape of the four corners.
TEST_F(EdgeAdjustmentTest, GaffSailReachesItsSixTargets) {
    use({test::adjust_gaff_corners()});
    adjuster.SetNbLoops(4);
    const int32_t result = adjuster.GaffSailGeometryAdjustement(
        sail.get(), &gauge, false, false, false, false, 5.2f, 6.2f, 7.6f, 6.5f, 9.2f, 0.05f, false);
    EXPECT_GE(result, 1);
    expect_left_as_found(4);
    EXPECT_NEAR(value("[Luff]"), 5.2f, kAdjustTolerance);
    EXPECT_NEAR(value("[Foot]"), 6.2f, kAdjustTolerance);
    EXPECT_NEAR(value("ClewThroatGeo"), 7.6f, kAdjustTolerance);
    EXPECT_NEAR(value("[Head]"), 6.5f, kAdjustTolerance);
    EXPECT_NEAR(value("[Leech]"), 9.2f, kAdjustTolerance);
    EXPECT_NEAR(value(kAdjustHeadTwistRule), 0.05f, kAdjustTolerance);
    // Mode 1 distinguishes the measures stored by this run. The diagonal is compared exactly
    // because the target itself is stored, as for the simple sail.
    EXPECT_EQ(sail->GetLastSailEdgesMeasurements().mode, 1);
    EXPECT_EQ(sail->GetLastSailEdgesMeasurements().clewThroatLength, 7.6f);
}

// Lengths that cannot form a sail must be refused with 0, with the corners untouched and the
// adjuster's settings back in place.
TEST_F(EdgeAdjustmentTest, ImpossibleGaffLengthsLeaveTheCorners) {
    struct GaffLengths {
        float luff, foot, clewThroat, head, leech;
    };
    // In the first row luff and foot add up to 11, less than the 12 between clew and throat, so
    // the lower triangle cannot close. In the second row that triangle closes, but diagonal and
    // leech reach 7.4 + 1 = 8.4 at most, far short of a head of 20.
    const GaffLengths impossible[] = {
        {5.0f, 6.0f, 12.0f, 6.4f, 9.0f}, // foot + luff shorter than clew to throat
        {5.0f, 6.0f, 7.4f, 20.0f, 1.0f}, // no angle at the clew closes the head
    };
    for (const GaffLengths& g : impossible) {
        use({test::adjust_gaff_corners()});
        const t_triangle before = corners();
        EXPECT_EQ(adjuster.GaffSailGeometryAdjustement(sail.get(), &gauge, false, false, false, false, g.luff,
                                                       g.foot, g.clewThroat, g.head, g.leech, 0.0f, false),
                  0);
        EXPECT_EQ(corners(), before);
        // This test never sets a loop count, so the starting one is expected.
        expect_left_as_found(kAdjustLoopsAtStart);
    }
}

} // namespace
} // namespace tv
