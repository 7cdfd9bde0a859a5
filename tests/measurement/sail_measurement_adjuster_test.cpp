/*
 * Checks how a sail is placed on a rig from its measurement sheet: the naming of the new
 * positioning, the move of the sheet's anchors onto the spars, the clean-up on a second run and
 * the search for a target value. The fixture builds a boat with one mainsail; the tests run the
 * adjuster and read the outcome from the boat's lists, the spars' point names and the notifier's
 * messages. Two test doubles log what the search tried and what the edge adjuster was asked. One
 * identifier links a positioning to its spar points, so most checks go by name prefix.
 */
#include "measurement/sail_measurement_adjuster.h"

#include "boat/bateau.h"
#include "boat/positioning/boat_kinds.h"
#include "boat/positioning/tri_cordes.h"
#include "boat/sail/voile_sk.h"
#include "boat/voile_sk_fixtures.h"
#include "curves/polygone_3d.h"
#include "foundation/mat44.h"
#include "foundation/vect_math.h"
#include "measurement/boat_sheet.h"
#include "measurement/gaff_sheet.h"
#include "measurement/gauge_parameters.h"
#include "measurement/mainsail_sheet.h"
#include "measurement/measurement_taking.h"
#include "measurement/rig_from_measurements.h"
#include "measurement/sail_geometry_adjuster.h"
#include "rig/mat.h"
#include "rig/rig_kinds.h"
#include "scene/element_kinds.h"
#include "scene/elt3d_complexe.h"
#include "scene_objects/ancrage.h"
#include "scene_objects/cable.h"
#include "scene_objects/scene_object_kinds.h"
#include "support/recording_notifier.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace tv {
namespace {

// A mainsail sheet of boat measurements whose target variable lengthens the foot from 4 m.
class AdjusterTargetSheet : public t_GvLmvOD {
public:
    bool get_adjustForTargetParameter() const override { return f_withTarget; }
    float GetTargetParameterValue() const override { return f_target; }
    float GetTargetVarToModify() const override { return f_extra; }
    // Setting the variable is what resizes the sheet: the foot becomes 4 + p_value, so 0.5 gives
    // 4.5 m. Calls are logged in order, which lets the tests read the first steps of the search
    // and the value it ended on.
    void SetTargetVarToModify(float p_value) override {
        f_extra = p_value;
        f_B_MAXFOOT = 4 + p_value;
        tried.push_back(p_value);
    }
    int32_t GetTargetType() const override { return f_type; }
    float GetTargetSeuil() const override { return 0.01f; }

    // Off by default, so a test has to switch the target on; one test runs the same sheet both
    // ways.
    bool f_withTarget = false;
    float f_target = 0;
    float f_extra = 0;
    int32_t f_type = 2;
    std::vector<float> tried;
};

// The adjustment run's stand-in: a real engine, given the one rule "LP" (twice the foot unless
// told otherwise) by the set-up; the outline adjustments are recorded and answer as told.
class RecordingEdgeAdjuster : public SailGeometryAdjuster {
public:
    // The gauge is a member and is already built when the constructor body runs, so its address
    // can be handed to the base here.
    RecordingEdgeAdjuster() { SetGaugeParameters(&gauge); }
    // The rule text is put together on each call from the current formula, so a test must change
    // the formula before it runs the adjuster. The sail is passed to the gauge after the rules are
    // loaded, so that the new rule is the one applied to it.
    void SetupSailEdgeGaugeActions(t_VoileSk* p_voileSk, t_gaugeParameters* p_gauge, bool p_LuffGeo,
                                   bool p_HeadGeo, int32_t p_FootMode, int32_t p_LeechMode, int32_t p_width,
                                   bool p_iLt) override {
        setups.push_back({p_LuffGeo, p_HeadGeo, p_FootMode, p_LeechMode, p_width, p_iLt});
        TStringList rules;
        for (const std::string& line :
             {std::string("Measurement rules"), std::string("v1"), std::string("1"), std::string("#Action"),
              "5{" + formula + "}{LP<<LENGTH}", std::string("#Rules"), std::string("LP"),
              std::string("#Points"), std::string(), std::string("#Alerts"), std::string("0")})
            rules.Add(line);
        p_gauge->LoadGaugeFromStringList(rules);
        p_gauge->updateWithVoileSk(p_voileSk);
    }
    // Leaves the sail as it is: the arguments are logged and the preset answer returned. The last
    // logged flag compares addresses, so it is true only when the caller passed this object's own
    // gauge.
    int32_t SimpleGeometryAdjustement(t_VoileSk*, t_gaugeParameters* p_gauge, bool p_LuffGeo, bool p_HeadGeo,
                                      int32_t p_FootMode, int32_t p_LeechMode, float p_luff, float p_leech,
                                      float p_foot, float p_head, float p_headAngle, float p_headTwist,
                                      int32_t, float, bool, bool p_refresh) override {
        simple.push_back({p_LuffGeo, p_HeadGeo, p_FootMode, p_LeechMode, p_luff, p_leech, p_foot, p_head,
                          p_headAngle, p_headTwist, p_refresh, p_gauge == &gauge});
        return result;
    }
    // Logs just the foot choice, the luff and the foot. The size of this log tells a test that the
    // gaff adjustment was called rather than the simple one.
    int32_t GaffSailGeometryAdjustement(t_VoileSk*, t_gaugeParameters*, bool, bool p_FootGeo, bool, bool,
                                        float p_luff, float p_foot, float, float, float, float,
                                        bool) override {
        gaff.push_back({p_FootGeo, p_luff, p_foot});
        return result;
    }

    struct Setup {
        bool luffGeo, headGeo;
        int32_t footMode, leechMode, width;
        bool iLt;
    };
    struct Simple {
        bool luffGeo, headGeo;
        int32_t footMode, leechMode;
        float luff, leech, foot, head, headAngle, headTwist;
        bool refresh, windowGauge;
    };
    struct Gaff {
        bool footGeo;
        float luff, foot;
    };
    // The rule "LP" the set-up gives the engine.
    std::string formula = "[Foot]*2";
    t_gaugeParameters gauge{nullptr};
    std::vector<Setup> setups;
    std::vector<Simple> simple;
    std::vector<Gaff> gaff;
    // Answer given by both outline adjustments: the tests use 1 for success and 0 for a failure
    // that has to be reported.
    int32_t result = 1;
};

// A sloop rig built from its boat sheet, and a mainsail on it with its sheet.
class MeasuredSail : public ::testing::Test {
protected:
    // Element kinds are registered first, then the frame, the sheets and the sail are made,
    // because the rig build near the end takes the frame and both sheets as input. The
    // positionings are looked up from the rig last, once it has been built.
    MeasuredSail() : scoped(registry), quiet(notifier) {
        register_scene_object_kinds(registry);
        register_rig_kinds(registry);
        register_boat_kinds(registry);
        auto made = std::make_unique<t_repere_cplx>();
        made->Setidentificateur("boat");
        // The raw pointer is taken before ownership passes to the rig. After the move "made" is
        // null, while "frame" stays valid for as long as the rig keeps the element.
        frame = made.get();
        boat.Getrig().ajouter_element(std::move(made));
        frame->reassigne_scene(&boat.Getrig());
        boatSheet.f_I = 10;
        boatSheet.f_J = 3.5f;
        boatSheet.f_P = 11;
        boatSheet.f_E = 4;
        boatSheet.f_BASRoof = 1;
        boatSheet.f_MastWidth = 0.15f;
        boatSheet.f_WaterlineToDeckAtMastPos = 0.8f;
        boatSheet.f_RoofToDeckAtMastPos = 0.2f;
        mainsail.f_B_MAXLUFF = 11;
        mainsail.f_B_MAXFOOT = 4;
        mainsail.f_B_HEAD = 0.15f;
        mainsail.f_identificateur = "Main";
        add_sail();
        BuildRigFromBoatMeasurements(boat, *frame, &boatSheet, front, aft, nullptr, &mainsail, nullptr);
        boat.Getrig().invalider3D();
        boat.RetrouverTrianguFromRig();
    }

    // Each call makes a new sail with a native positioning of its own. The constructor adds the
    // one at index 0, so a test that calls this again gets a second sail at index 1.
    int32_t add_sail() {
        auto params = std::make_unique<t_ptri_cordes>();
        params->f_Gu = 11;
        params->f_Ch = 11.5f;
        params->f_Bo = 4;
        return boat.AjouterVoile(std::make_unique<t_elt_listeVoiles>(
            test::sail_with_plans(), std::make_unique<t_tri_Cordes>(std::move(params)), -1, "", 0, 0, 1));
    }
    t_elt_listeVoiles& entry(int32_t p_index = 0) { return *boat.Getliste_voiles().get_element(p_index); }
    // The name must exist in the rig, since the pointer found is dereferenced unchecked; an
    // element of another type makes the reference cast throw std::bad_cast. The boom is a t_Mat as
    // well, so it is read the same way as the mast.
    t_Mat& spar(const char* p_name) {
        return dynamic_cast<t_Mat&>(*boat.Getrig().trouve_element(p_name, false));
    }
    // Returns copies in list order: the result is a snapshot that a later run does not change, and
    // back() is the point at the end of the spar's list.
    std::vector<std::string> spar_points(const char* p_name) {
        std::vector<std::string> names;
        const TStringList& list = spar(p_name).GetpMat().listeNoms;
        for (int i = 0; i < list.GetCount(); ++i)
            names.push_back(list[i]);
        return names;
    }
    // Empty slots are skipped, so a position in this result can differ from the index in the
    // boat's own list.
    std::vector<std::string> positionings() {
        std::vector<std::string> names;
        for (int32_t i = 0; i < boat.Getliste_triangu().GetCount(); ++i)
            if (t_triangulation* tri = boat.Getliste_triangu().get_element(i))
                names.push_back(tri->Getidentificateur());
        return names;
    }
    // A negative index means the sail has no positioning on the boat; it gives an empty string
    // instead of a read outside the list.
    std::string positioning_of(int32_t p_sail) {
        const int32_t k = boat.Getliste_voiles().get_indiceTriBateau(p_sail);
        return k >= 0 ? boat.Getliste_triangu().get_element(k)->Getidentificateur() : std::string();
    }
    // A search from the end that may start no later than position 0 can match only there, which
    // makes this a "starts with" test. Case counts: "GEO_" does not match "Geo_".
    static std::vector<std::string> with_prefix(const std::vector<std::string>& p_names,
                                                const std::string& p_prefix) {
        std::vector<std::string> found;
        for (const std::string& name : p_names)
            if (name.rfind(p_prefix, 0) == 0)
                found.push_back(name);
        return found;
    }
    // Taken from the corners of the sail's own skeleton, so it shows what a run did to the sail
    // and not what the sheet asked for.
    float foot_of(int32_t p_sail) {
        const t_triangle t = boat.Getliste_voiles().get_voileSk(p_sail)->Getskeleton()->Gettriangle();
        return vect3_distance(t.amure, t.ecoute);
    }

    // The order of these members matters. They are built from top to bottom, so the registry and
    // the notifier exist before the scoped objects that refer to them, and destroyed from bottom
    // to top, so the boat goes while both are still in place.
    ElementKindRegistry registry;
    ScopedElementKindRegistry scoped;
    test::RecordingNotifier notifier;
    ScopedNotifier quiet;
    t_bateau boat;
    t_repere_cplx* frame = nullptr;
    t_BoatGenOD boatSheet;
    AdjusterTargetSheet mainsail;
    std::unique_ptr<t_polygone_3d> front;
    std::unique_ptr<t_polygone_3d> aft;
};

TEST_F(MeasuredSail, IdentifiersAreSeededAndUniqueInTheRig) {
    const std::regex shape("Geo_Genoa_[0-9]{4}");
    // Each temporary adjuster starts its random source afresh from seed 7, so two calls on an
    // unchanged rig must draw the same number.
    const std::string first = t_CotesVoilesAjusteur(7).NewGeometryIdentifier("Genoa", boat.Getrig());
    EXPECT_TRUE(std::regex_match(first, shape)) << first;
    EXPECT_EQ(t_CotesVoilesAjusteur(7).NewGeometryIdentifier("Genoa", boat.Getrig()), first);
    // Once an element's name holds the text drawn, the same source draws again.
    auto taken = std::make_unique<t_repere_cplx>();
    // Dropping the first four characters turns "Geo_Genoa_1234" into "Genoa_1234", and the element
    // becomes "REF_Genoa_1234x". The other prefix and the trailing x show that a draw is refused
    // when its text appears anywhere in a name, not just when whole names are equal.
    taken->Setidentificateur("REF_" + first.substr(4) + "x");
    boat.Getrig().ajouter_element(std::move(taken));
    const std::string second = t_CotesVoilesAjusteur(7).NewGeometryIdentifier("Genoa", boat.Getrig());
    EXPECT_TRUE(std::regex_match(second, shape)) << second;
    EXPECT_NE(second, first);
}

TEST_F(MeasuredSail, SheetAnchorsBecomeSparPointsWithReferencesRedirected) {
    // An anchor on the mast, one in lower case on the boom, one elsewhere, and a cable using them.
    auto geometry = std::make_unique<t_repere_cplx>();
    geometry->Setidentificateur("REF_Test");
    const t_vect3 onMast{-0.15f, 6, 0};
    for (const auto& [name, where] : {std::pair<std::string, t_vect3>{"MAST_Up", onMast},
                                      std::pair<std::string, t_vect3>{"boom_End", {-3, 2, 0}},
                                      std::pair<std::string, t_vect3>{"Free", {1, 1, 0}}}) {
        auto p = std::make_unique<t_pAncrage>();
        p->nom = name;
        p->posi = where;
        geometry->ajouter_element(std::make_unique<t_Ancrage>(std::move(p)));
    }
    auto cable = std::make_unique<t_pCable>();
    cable->nom = "Line";
    // The two lists run in parallel: an element name and the name of a point inside that element.
    // A free anchor has no inner point, so its second entry is empty; both lists must grow
    // together.
    cable->f_listeRefPt.Clear();
    cable->f_listeRefInternePt.Clear();
    for (const char* ref : {"MAST_Up", "Free"}) {
        cable->f_listeRefPt.Add(ref);
        cable->f_listeRefInternePt.Add("");
    }
    // The geometry takes ownership on the next line and the rig takes the geometry after that. The
    // cable object itself does not move, so this pointer can still read its references after the
    // anchors are replaced.
    auto* line = new t_Cable(std::move(cable));
    geometry->ajouter_element(std::unique_ptr<t_element3D>(line));
    t_elt3d_complexe& rig = boat.Getrig();
    // Bound before the geometry is moved into the rig; afterwards the unique_ptr is null and can
    // no longer be used to reach it.
    t_element3D& placed = *geometry;
    rig.ajouter_element(std::move(geometry));
    placed.reassigne_scene(&rig);

    t_CotesVoilesAjusteur adjuster(1);
    // The part of an anchor's name before the underscore picks the spar, whatever its case, and
    // the rest is kept behind the identifier: "MAST_Up" becomes "Geo_X_0001_Up" on the mast and
    // "boom_End" becomes "Geo_X_0001_End" on the boom. "Free" names no spar and stays an element
    // of the rig.
    adjuster.MoveSheetAnchorsToSpars(placed, &placed, rig, "Geo_X_0001");
    EXPECT_EQ(rig.trouve_element("MAST_Up", false), nullptr);
    EXPECT_NE(rig.trouve_element("Free", false), nullptr);
    EXPECT_EQ(spar_points("Mast").back(), "Geo_X_0001_Up");
    EXPECT_EQ(line->GetpCable().f_listeRefPt[0], "Mast");
    EXPECT_EQ(line->GetpCable().f_listeRefInternePt[0], "Geo_X_0001_Up");
    EXPECT_EQ(rig.trouve_element("boom_End", false), nullptr);
    EXPECT_EQ(spar_points("Boom").back(), "Geo_X_0001_End");

    // The mast point publishes, through the bend, where the anchor stood.
    t_Mat& mast = spar("Mast");
    const int32_t k = mast.IndexOfAncrageInduit("Geo_X_0001_Up");
    // Stops the test on a negative index, which the next line would otherwise use to read the
    // list.
    ASSERT_GE(k, 0);
    const t_vect3 published = mat44_transform_point(mast.Getposition(), mast.GetAncragesInduits().Items(k));
    EXPECT_NEAR(vect3_distance(published, onMast), 0, 1e-3);

    // The identifier is given in another case on purpose: the removal has to find "Geo_X_0001_Up"
    // all the same.
    adjuster.RemoveSheetPointsFromSpars("GEO_x_0001", rig);
    EXPECT_TRUE(with_prefix(spar_points("Mast"), "Geo_X").empty());
}

TEST_F(MeasuredSail, PlacedWithoutTargetAndAdjustedAgain) {
    // A mast point of no sheet's, named with the separator alone: never taken for a sheet's.
    spar("Mast").GetpMat().listePoints.ajouter({0, 0, 3});
    spar("Mast").GetpMat().listeNoms.Add("_Keep");
    t_CotesVoilesAjusteur adjuster(3);
    adjuster.AjusteCotesVoiles(boat, entry(), false, nullptr, mainsail);
    const std::string first = positioning_of(0);
    EXPECT_TRUE(std::regex_match(first, std::regex("Geo_Mainsail_[0-9]{4}"))) << first;
    EXPECT_EQ(with_prefix(spar_points("Mast"), first + "_"),
              (std::vector<std::string>{first + "_TackAnc", first + "_HeadAnc"}));
    EXPECT_EQ(with_prefix(spar_points("Mast"), "_Keep").size(), 1u);
    EXPECT_EQ(boat.Getrig().trouve_element("MAST_TackAnc", false), nullptr);
    EXPECT_TRUE(notifier.messages.empty());

    // The second run must replace the first: a new identifier, one sheet positioning left, and the
    // first run's mast points gone. Without that clean-up, points would pile up on the mast with
    // each adjustment.
    adjuster.AjusteCotesVoiles(boat, entry(), false, nullptr, mainsail);
    const std::string second = positioning_of(0);
    EXPECT_NE(second, first);
    EXPECT_EQ(with_prefix(positionings(), "Geo_"), std::vector<std::string>{second});
    EXPECT_TRUE(with_prefix(spar_points("Mast"), first).empty());
    EXPECT_EQ(with_prefix(spar_points("Mast"), second + "_").size(), 2u);
    EXPECT_EQ(with_prefix(spar_points("Mast"), "_Keep").size(), 1u);
}

TEST_F(MeasuredSail, APositioningSharedWithAnotherSailStays) {
    add_sail();
    t_CotesVoilesAjusteur adjuster(5);
    adjuster.AjusteCotesVoiles(boat, entry(0), false, nullptr, mainsail);
    const std::string shared = positioning_of(0);
    // Both sails now point at the same entry of the positioning list, so the next run on sail 0
    // may not delete it. Sail 1 still depends on that entry and on its two mast points.
    boat.Getliste_voiles().set_indiceTriBateau(1, boat.Getliste_voiles().get_indiceTriBateau(0));
    adjuster.AjusteCotesVoiles(boat, entry(0), false, nullptr, mainsail);
    EXPECT_NE(positioning_of(0), shared);
    EXPECT_EQ(positioning_of(1), shared);
    EXPECT_EQ(with_prefix(positionings(), "Geo_").size(), 2u);
    EXPECT_EQ(with_prefix(spar_points("Mast"), shared + "_").size(), 2u);
}

TEST_F(MeasuredSail, TargetSearchFromZeroStepsByHalfAMetre) {
    mainsail.f_withTarget = true;
    mainsail.f_type = 2;
    RecordingEdgeAdjuster window;
    t_CotesVoilesAjusteur adjuster(9);
    // The foot at the start value (x = 0) without target; then a target half a metre longer.
    mainsail.f_withTarget = false;
    adjuster.AjusteCotesVoiles(boat, entry(), false, &window, mainsail);
    const float startFoot = foot_of(0);
    mainsail.f_withTarget = true;
    // The rule is twice the foot, so a foot half a metre longer raises the target by 1: from a
    // start of 4 m, for example, the value goes from 8 to 9.
    mainsail.f_target = 2 * (startFoot + 0.5f);
    adjuster.AjusteCotesVoiles(boat, entry(), false, &window, mainsail);
    ASSERT_GE(mainsail.tried.size(), 2u);
    EXPECT_EQ(mainsail.tried[0], 0.0f);
    // The log is not cleared between the two runs, so these entries count from the run without
    // target. The absolute value leaves open which way the first step goes.
    EXPECT_FLOAT_EQ(std::abs(mainsail.tried[1]), 0.5f);
    EXPECT_TRUE(notifier.messages.empty());
    // The margin of 0.02 is on the rule's value, which is twice the foot, so it allows the foot
    // itself 0.01 m.
    EXPECT_NEAR(2 * foot_of(0), mainsail.f_target, 0.02);
    // The window's engine was set up for the LP rule: foot mode 2, every other choice off.
    ASSERT_FALSE(window.setups.empty());
    EXPECT_EQ(window.setups.back().footMode, 2);
    EXPECT_FALSE(window.setups.back().luffGeo || window.setups.back().headGeo || window.setups.back().iLt);
    EXPECT_EQ(window.setups.back().leechMode, 0);
    EXPECT_EQ(window.setups.back().width, 0);
    // The search tries several values, yet only one sheet positioning may remain at the end.
    EXPECT_EQ(with_prefix(positionings(), "Geo_").size(), 1u);
}

TEST_F(MeasuredSail, TargetNeverReachedShowsTheMessageAndKeepsTheStart) {
    // The rule peaks at a 5 m foot, below the target: the search stops where it turns.
    mainsail.f_withTarget = true;
    mainsail.f_type = 2;
    // Assigned directly and not through the setter, so the foot is still 4 and nothing is logged
    // yet. The 4.5 expected below can therefore come only from a call of the setter during the
    // run.
    mainsail.f_extra = 0.5f;
    mainsail.f_target = 10;
    RecordingEdgeAdjuster window;
    // Equal to minus the square of (foot - 5): a foot of 4.5 gives -0.25, 5 gives 0 and 5.5 gives
    // -0.25 again. No foot gives more than 0, so a target of 10 is out of reach.
    window.formula = "([Foot]-5)*(5-[Foot])";
    t_CotesVoilesAjusteur adjuster(11);
    adjuster.AjusteCotesVoiles(boat, entry(), false, &window, mainsail);
    EXPECT_EQ(
        notifier.messages,
        std::vector<std::string>{
            "Error! the software is unable to obtain the desired sail measurement for the sail \"Main\"."});
    EXPECT_GT(mainsail.tried.size(), 2u);
    // After giving up, the search sets the start value once more, so the sheet and the sail are
    // left as the user had them. Both 0.5 and 4.5 are exact in a float, so plain equality works.
    EXPECT_EQ(mainsail.tried.back(), 0.5f);
    EXPECT_EQ(mainsail.f_B_MAXFOOT, 4.5f);
    const std::string ident = positioning_of(0);
    EXPECT_EQ(with_prefix(positionings(), "Geo_"), std::vector<std::string>{ident});
    EXPECT_EQ(with_prefix(spar_points("Mast"), ident + "_").size(), 2u);
}

TEST_F(MeasuredSail, SailMeasurementsGoToTheWindowAndItsFailureIsShown) {
    // Zero switches the sheet from boat measurements to the sail's own edges, which are passed on
    // to the edge adjuster.
    mainsail.f_ISBOATMEASUREMENT = 0;
    mainsail.f_S_LUFF = 10.5f;
    mainsail.f_S_LEECH = 11;
    mainsail.f_S_FOOT = 3.8f;
    mainsail.f_S_HEAD = 0.2f;
    RecordingEdgeAdjuster window;
    window.result = 0;
    t_CotesVoilesAjusteur adjuster(13);
    // Read before the run, so the check compares with the values the sail came in with, whatever
    // the run does to the native positioning.
    const float nativeAngle = entry().TriNative->GetByIndex(5);
    const float nativeTwist = entry().TriNative->GetByIndex(6);
    adjuster.AjusteCotesVoiles(boat, entry(), false, &window, mainsail);
    // One call exactly: a failed adjustment is reported and not tried again. The assertion also
    // protects the index on the next line.
    ASSERT_EQ(window.simple.size(), 1u);
    const RecordingEdgeAdjuster::Simple& s = window.simple[0];
    EXPECT_EQ(s.luff, 10.5f);
    EXPECT_EQ(s.leech, 11.0f);
    EXPECT_EQ(s.foot, 3.8f);
    EXPECT_EQ(s.head, 0.2f);
    EXPECT_TRUE(s.refresh && s.windowGauge);
    // The head angle and twist are the native positioning's, not the sheet's.
    EXPECT_EQ(s.headAngle, nativeAngle);
    EXPECT_EQ(s.headTwist, nativeTwist);
    EXPECT_EQ(window.GetvoileSk(), entry().VoileSk.get());
    EXPECT_EQ(notifier.messages.size(), 1u);
    EXPECT_TRUE(mainsail.f_UseTriangleVoileForCalculation);

    // A gaff sheet's edges go to the gaff adjustment.
    t_GaffGenOD gaffSheet;
    gaffSheet.f_ISBOATMEASUREMENT = 0;
    gaffSheet.f_S_LUFF = 6;
    gaffSheet.f_S_FOOT = 4;
    window.result = 1;
    adjuster.AjusteCotesVoiles(boat, entry(), false, &window, gaffSheet);
    ASSERT_EQ(window.gaff.size(), 1u);
    EXPECT_EQ(window.gaff[0].luff, 6.0f);
    EXPECT_EQ(window.gaff[0].foot, 4.0f);
    // The count covers the whole test: still 1 after the gaff run, so the successful adjustment
    // added no message.
    EXPECT_EQ(notifier.messages.size(), 1u);
}

TEST_F(MeasuredSail, EndToEndFromTheBoatSheetToTheFittedSail) {
    // No adjuster object and no seed are given here, so the identifier can be checked only by its
    // shape, not against a repeated draw.
    AdjustSailToMeasurements(boat, entry(), mainsail, false, nullptr);
    const std::string ident = positioning_of(0);
    EXPECT_TRUE(std::regex_match(ident, std::regex("Geo_Mainsail_[0-9]{4}"))) << ident;
    EXPECT_EQ(with_prefix(positionings(), "Geo_Mainsail_"), std::vector<std::string>{ident});
    t_vect3 tack{}, head{}, clew{}, b1{}, b2{}, b3{};
    mainsail.CalculateAncPoints(tack, head, clew, b1, b2, b3, true);
    t_VoileSk& sail = *entry().VoileSk;
    // The skeleton's corner is in the sail's own coordinates and must go through the sail's
    // placement before it can be compared with the tack the sheet computes.
    const t_vect3 sailTack = mat44_transform_point(sail.GetPositionMaillage3dSansReCalcul(),
                                                   sail.Getskeleton()->Gettriangle().amure);
    EXPECT_NEAR(vect3_distance(sailTack, tack), 0, 0.001);
    EXPECT_TRUE(notifier.messages.empty());
}

} // namespace
} // namespace tv
