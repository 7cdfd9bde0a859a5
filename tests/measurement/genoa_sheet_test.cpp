/*
 * Checks the genoa sheet t_GeLmvOD: its defaults, stored text, settings and validity, and above
 * all the rig lines that SaveToDES derives from the measured lengths. For the geometry, genoa_boat
 * supplies a consistent set of lengths, SaveToDES writes a TStringList, and genoa_anchor and
 * genoa_forestay read points back from it, so that the written positions can be compared with the
 * lengths put in. Fields must be set before SaveToDES is called, since the lines follow the sheet
 * as it stands then. Each test builds its own sheets and shares nothing with the others. The last
 * test passes the lines through the scene reader.
 */
#include "boat/positioning/boat_kinds.h"
#include "boat/positioning/tri_ancrages.h"
#include "foundation/vect_math.h"
#include "measurement/genoa_sheet.h"
#include "measurement/sail_order.h"
#include "platform/text_case.h"
#include "rig/rig_kinds.h"
#include "rig_line_fixtures.h"
#include "scene/des_reader.h"
#include "scene/element_kinds.h"
#include "scene/elt3d_complexe.h"
#include "scene_objects/scene_object_kinds.h"
#include "sheet_fixtures.h"
#include "support/string_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace tv {
namespace {

// The position of the named anchor.
t_vect3 genoa_anchor(const TStringList& p_lines, const std::string& p_name) {
    // A missing anchor is reported by its name here. The check does not end the test, so
    // rig_anchor still runs afterwards and has to cope with the missing name itself.
    EXPECT_GE(p_lines.IndexOf("nom=" + p_name), 0) << p_name;
    const std::vector<double> p = test::rig_anchor(p_lines, p_name);
    return {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
}

float dist(const t_vect3& a, const t_vect3& b) {
    return vect3_length(vect3_sub(a, b));
}

// The difference is made a unit vector first, so p_distance is a length in the anchors' own units
// and not a fraction of the segment. The side to which the point moves rests on the argument order
// in vect3_sub, so the start point must stay the first argument.
t_vect3 along(const t_vect3& p_from, const t_vect3& p_to, float p_distance) {
    return vect3_add_scaled(p_from, vect3_unit(vect3_sub(p_from, p_to)), p_distance);
}

// A boat with its forestay from I and J, a longitudinal clew track, rake 0.
std::unique_ptr<t_GeLmvOD> genoa_boat() {
    // Fields not set here keep the values of a new sheet: clew mode 0, no chain plates distance,
    // no barber. The tests below rely on this and set only what they examine.
    auto sheet = std::make_unique<t_GeLmvOD>();
    sheet->f_WaterlineToDeckAtMastPos = 1.0f;
    sheet->f_RoofHeight = 0.3f;
    sheet->f_WaterlineToDeckAtTackAttachment = 1.2f;
    sheet->f_I = 12;
    sheet->f_J = 4;
    // Counted along the forestay from its foot, the tack is at 0.5, the top at 0.5 + 11 = 11.5 and
    // the estimated hound at 11.5 + 0.3 = 11.8. The expected texts and distances below come from
    // these three sums.
    sheet->f_B_TopToTackPtLuffMax = 11;
    sheet->f_B_TackPtToForestayDeckInter = 0.5f;
    sheet->f_B_HOUNDTOPDISTANCE = 0.3f;
    sheet->f_B_TACKROLLERFWD = 4.5f;
    sheet->f_B_TOPROLLERFWD = 10.5f;
    sheet->f_B_TACKROLLERAFT = 5.5f;
    sheet->f_B_TOPROLLERAFT = 11.0f;
    sheet->f_B_CENTERLINEROLLERFWD = 0.8f;
    sheet->f_B_CENTERLINEROLLERAFT = 1.0f;
    sheet->f_B_TACKMARGIN = 0.1f;
    sheet->f_B_HEADMARGIN = 0.2f;
    sheet->f_B_ClewDefClewMargin = 0.3f;
    // Ends up as the last number of the clew track's line in clew mode 0, where it places the
    // traveller. In the solved clew modes it is the value that varies.
    sheet->f_B_ClewDefDistanceRollerToRollerFwd = 0.4f;
    return sheet;
}

// The forestay's foot, tack and top as the lines give them.
struct GenoaForestay {
    t_vect3 F;
    t_vect3 hound;
    t_vect3 A;
    t_vect3 top;
};

// Only F and the hound are read from the lines. A and the top are laid off on that line with the
// sheet's own lengths, so a wrong forestay shows up as a wrong distance from A or the top to the
// other written points.
GenoaForestay genoa_forestay(const TStringList& p_lines, const t_GeLmvOD& p_sheet) {
    GenoaForestay f;
    f.F = genoa_anchor(p_lines, "ForestayAnc");
    f.hound = genoa_anchor(p_lines, "MAST_Hound");
    f.A = along(f.F, f.hound, p_sheet.f_B_TackPtToForestayDeckInter);
    f.top = along(f.F, f.hound, p_sheet.f_B_TackPtToForestayDeckInter + p_sheet.f_B_TopToTackPtLuffMax);
    return f;
}

// Covers three ways a sheet gets its values: a new object, reading stored text, and copying.
// Several defaults are not zero, so a field left out of the set-up would show.
TEST(GenoaSheet, NewSheetAndStoredForm) {
    t_GeLmvOD sheet;
    EXPECT_EQ(sheet.typeVoile(), "Genoa");
    EXPECT_EQ(sheet.StrTypePC(), "Ge lmv");
    EXPECT_EQ(sheet.GetKind(), IMeasurementSheet::Kind::Genoa);
    EXPECT_TRUE(sheet.getIsBoatMeasurement());
    EXPECT_EQ(sheet.f_B_TOPMASTSTEPROOF, -1.0f);
    EXPECT_EQ(sheet.f_B_ClewDefSheetDir, 0.4f);
    EXPECT_EQ(sheet.f_B_ClewDefSheetDirLatDeg, 15.0f);
    EXPECT_EQ(sheet.f_B_ClewDefFoot, -1.0f);
    EXPECT_EQ(sheet.f_S_FOOTANGLE, 15.0f);
    EXPECT_EQ(sheet.f_B_HEAD, 0.01f);
    EXPECT_EQ(sheet.f_B_BarberCarPos, -999.0f);
    EXPECT_TRUE(sheet.f_B_TACKREFMODE_letUserChoose);

    auto stored = genoa_boat();
    // These fields are moved off their defaults so that the round trip fails if one of them is not
    // stored. The comment holds a line break, which the stored text has to preserve.
    stored->f_B_BarberAndInHauler = true;
    stored->f_B_WinchPosV = 0.25f;
    stored->f_COMMENT = "Two\r\nlines";
    stored->f_GenoaAttachments = 2;
    const std::string xml = stored->GetXMLText();
    // The order of the keys belongs to the stored form, and comparing the places where two names
    // are found pins it.
    EXPECT_LT(xml.find("\"B_DistanceMaxHoistToTackReference\""),
              xml.find("\"B_DistanceTackToForestayDeckInt\""));
    // The quotes are part of the searched text because SAILATTACHMENTS is also the end of the
    // longer key; without them the first search could stop inside the second name.
    EXPECT_LT(xml.find("\"SAILATTACHMENTS\""), xml.find("\"USEBOATMEASUREMENTSFORSAILATTACHMENTS\""));
    t_GeLmvOD read;
    test::load_sheet(read, test::stored_sheet(*stored));
    // Comparing the whole text covers every stored field at once. The single checks after it show
    // that the fields themselves were set, not just the text reproduced.
    EXPECT_EQ(read.GetXMLText(), xml);
    EXPECT_TRUE(read.f_B_BarberAndInHauler);
    EXPECT_EQ(read.f_B_WinchPosV, 0.25f);
    EXPECT_EQ(read.f_GenoaAttachments, 2);

    // Missing keys keep the new sheet's values; values that do not read take the keys' defaults.
    t_GeLmvOD old;
    test::load_sheet(old, test::stored_text("<TNViewerProject><info name=\"B_TOPROLLERFWD\" data=\"9\"/>"
                                            "<info name=\"B_WinchPosL\" data=\"x\"/>"
                                            "<info name=\"B_ClewDefFoot\" data=\"\"/></TNViewerProject>"));
    // Only the 9 reads as a number. f_B_TOPMASTSTEPROOF, f_B_ClewDefSheetDirLatDeg and
    // f_B_BarberBlockPosL have no key and stay at -1, 15 and -999, while the data "x" and the
    // empty data fall back to -999 and -1 and not to 0.
    EXPECT_EQ(old.f_B_TOPROLLERFWD, 9.0f);
    EXPECT_EQ(old.f_B_TOPMASTSTEPROOF, -1.0f);
    EXPECT_EQ(old.f_B_ClewDefSheetDirLatDeg, 15.0f);
    EXPECT_EQ(old.f_B_BarberBlockPosL, -999.0f);
    EXPECT_EQ(old.f_B_WinchPosL, -999.0f);
    EXPECT_EQ(old.f_B_ClewDefFoot, -1.0f);

    // A copy takes every field and its own front face.
    stored->f_poly3dFaceAvantMat = std::make_unique<t_polygone_3d>();
    stored->f_poly3dFaceAvantMat->ajouter(t_vect3{0, 1, 0});
    // Changed after xml was taken, yet the copy's text must still equal xml. The twist is
    // therefore not in the stored form, and a copy made by way of the text would lose it.
    stored->f_TetiereTwist = 7;
    auto copy = stored->GetCopie();
    // The cast to a reference throws if GetCopie returns another type, which fails the test at
    // once.
    const auto& copied = dynamic_cast<const t_GeLmvOD&>(*copy);
    EXPECT_EQ(copied.GetXMLText(), xml);
    EXPECT_EQ(copied.f_TetiereTwist, 7.0f);
    EXPECT_EQ(copied.f_J, 4.0f);
    ASSERT_NE(copied.f_poly3dFaceAvantMat, nullptr);
    // Each sheet owns its face through a unique_ptr, so equal pointers would mean two owners and a
    // double delete.
    EXPECT_NE(copied.f_poly3dFaceAvantMat.get(), stored->f_poly3dFaceAvantMat.get());
}

// The foot target comes from the first value that is given: the foot, then the overlap, then the
// LP. f_S_LPSAIL is 6.2 in all three cases, so the first and third cases also show that the LP
// yields to the other two.
TEST(GenoaSheet, SailEdgeTargets) {
    struct GenoaEdgeCase {
        float foot;
        float overlap;
        float expected;
        int32_t footMode;
    };
    // A value of -1 stands for a length that is not given. An overlap of 130 is a percentage of
    // f_J: 130 * 4 / 100 = 5.2, returned with foot mode 1 like a measured foot. Only the LP gives
    // foot mode 2.
    for (const GenoaEdgeCase& c : {GenoaEdgeCase{4.5f, -1, 4.5f, 1}, GenoaEdgeCase{-1, -1, 6.2f, 2},
                                   GenoaEdgeCase{-1, 130, 130 * 4.0f / 100, 1}}) {
        t_GeLmvOD sheet;
        sheet.f_ISBOATMEASUREMENT = 0;
        sheet.f_J = 4;
        sheet.f_S_LUFF = 11;
        sheet.f_S_LEECH = 10;
        sheet.f_S_LPSAIL = 6.2f;
        sheet.f_S_FOOT = c.foot;
        sheet.f_S_OVERLAP = c.overlap;
        const t_sailEdgesMeasurements e = sheet.getSailEdgesMeasurements();
        EXPECT_FLOAT_EQ(e.footLength, c.expected) << c.foot << " " << c.overlap;
        EXPECT_EQ(e.footMode, c.footMode);
        EXPECT_EQ(e.mode, 0);
        EXPECT_EQ(e.luffLength, 11.0f);
        EXPECT_EQ(e.headLength, 0.01f);
    }
    // A boat measurement has no sail edges to aim at, so the shared default targets come back
    // unchanged.
    t_GeLmvOD boat;
    EXPECT_EQ(boat.getSailEdgesMeasurements(), DefaultSailEdgesMeasurements);
}

// The target type equals the clew mode, and the mode also selects the field that holds the target:
// f_B_ClewDefLP for 2, f_B_ClewDefFoot for 3. In mode 0 there is nothing to solve, and the value
// is 0 although both fields are filled.
TEST(GenoaSheet, TargetProtocolFollowsTheClewMode) {
    t_GeLmvOD sheet;
    sheet.f_B_ClewDefLP = 6;
    sheet.f_B_ClewDefFoot = 5;
    sheet.f_B_ClewDefDistanceRollerToRollerFwd = 0.2f;
    EXPECT_FALSE(sheet.AdjustForTargetParameter());
    EXPECT_EQ(sheet.TargetType(), 0);
    EXPECT_EQ(sheet.TargetParameterValue(), 0.0f);
    sheet.f_B_ClewDefMode = 2;
    EXPECT_TRUE(sheet.AdjustForTargetParameter());
    EXPECT_EQ(sheet.TargetType(), 2);
    EXPECT_EQ(sheet.TargetParameterValue(), 6.0f);
    sheet.f_B_ClewDefMode = 3;
    EXPECT_EQ(sheet.TargetType(), 3);
    EXPECT_EQ(sheet.TargetParameterValue(), 5.0f);
    EXPECT_EQ(sheet.TargetSeuil(), 0.001f);
    EXPECT_EQ(sheet.TargetVarToModify(), 0.2f);
    // Getter and setter work on the same field, the traveller's distance on the track, so a search
    // can move the clew by way of these calls alone.
    sheet.SetTargetVarToModify(0.7f);
    EXPECT_EQ(sheet.f_B_ClewDefDistanceRollerToRollerFwd, 0.7f);
}

// f_GenoaAttachments picks which of the three sets of I, J and deck height the boat's values
// supply. With the same arguments, 0 gives J 4 and height 1.2, 1 gives I 10 and height 1.3, and 2
// gives I 14, J 5.5 and height 1.4.
TEST(GenoaSheet, BoatValuesAndListSettings) {
    t_GeLmvOD sheet;
    sheet.f_GenoaAttachments = 2;
    t_polygone_3d face;
    face.ajouter(t_vect3{0, 1, 0});
    face.ajouter(t_vect3{-0.1f, 14, 0});
    // The call takes a long row of plain numbers, where a swap compiles without complaint. The
    // nonzero ones all differ, so a field that received its neighbour's value is noticed.
    sheet.MAJInfoPositionnementGeometry(1, 0.3f, 2, 12, 4, 0.2f, 14, 5.5f, face, t_polygone_3d(), 10, 3, 1.1f,
                                        1.2f, 1.3f, 1.4f, 0.9f, 0, 0, 1.6f);
    EXPECT_EQ(sheet.f_I, 14.0f);
    EXPECT_EQ(sheet.f_J, 5.5f);
    EXPECT_EQ(sheet.f_WaterlineToDeckAtTackAttachment, 1.4f);
    EXPECT_EQ(sheet.f_ChainPlatesDistance, 1.6f);
    EXPECT_EQ(sheet.f_MastRakeDegre, 2.0f);
    ASSERT_NE(sheet.f_poly3dFaceAvantMat, nullptr);
    // The choice is made inside the call, so the field has to change first and the boat's values
    // have to be passed again.
    sheet.f_GenoaAttachments = 1;
    sheet.MAJInfoPositionnementGeometry(1, 0.3f, 2, 12, 4, 0.2f, 14, 5.5f, face, t_polygone_3d(), 10, 3, 1.1f,
                                        1.2f, 1.3f, 1.4f, 0.9f, 0, 0, 1.6f);
    EXPECT_EQ(sheet.f_I, 10.0f);
    EXPECT_EQ(sheet.f_WaterlineToDeckAtTackAttachment, 1.3f);
    sheet.f_GenoaAttachments = 0;
    sheet.MAJInfoPositionnementGeometry(1, 0.3f, 2, 12, 4, 0.2f, 14, 5.5f, face, t_polygone_3d(), 10, 3, 1.1f,
                                        1.2f, 1.3f, 1.4f, 0.9f, 0, 0, 1.6f);
    EXPECT_EQ(sheet.f_J, 4.0f);
    EXPECT_EQ(sheet.f_WaterlineToDeckAtTackAttachment, 1.2f);

    struct GenoaSettingCase {
        int32_t setting;
        int32_t mode;
        bool free;
    };
    // A setting of 101 gives mode 1 and takes the choice away from the user, 1 gives the same mode
    // but leaves the choice open, and -1 gives mode 0 with the choice open.
    for (const GenoaSettingCase& c :
         {GenoaSettingCase{101, 1, false}, GenoaSettingCase{1, 1, true}, GenoaSettingCase{-1, 0, true}}) {
        t_ListeSailSpec list(true);
        list.f_GenoaTackRefMode = c.setting;
        // Zero in these two list settings switches the matching sheet flags on, as the checks
        // below show. The ring method, by contrast, is passed on as it is.
        list.f_GenoaAttachmentsSource = 0;
        list.f_GenoaBarberPosMode = 0;
        list.f_GenoaBarberRingMethod = 1;
        t_GeLmvOD fresh;
        fresh.InitWithListeSailSpec(&list, true);
        EXPECT_EQ(fresh.f_B_TACKREFMODE, c.mode) << c.setting;
        EXPECT_EQ(fresh.f_B_TACKREFMODE_letUserChoose, c.free) << c.setting;
        EXPECT_TRUE(fresh.f_UseBoatMeasurementsForSailAttachmentsPosition);
        EXPECT_TRUE(fresh.f_B_BarberBlockInHaulerAndWinchPosS_fromCenterline);
        EXPECT_EQ(fresh.f_B_BarberRingMeasurementMethod, 1);
        // A sheet read from a project keeps its own values.
        t_GeLmvOD read;
        read.InitWithListeSailSpec(&list, false);
        EXPECT_EQ(read.f_B_TACKREFMODE, 0);
        EXPECT_FALSE(read.f_UseBoatMeasurementsForSailAttachmentsPosition);
    }
}

TEST(GenoaSheet, ForestayFromIAndJ) {
    auto sheet = genoa_boat();
    TStringList lines;
    sheet->SaveToDES("Genoa", lines);
    // The frame's name is the argument of SaveToDES with REF_ before it.
    EXPECT_EQ(lines[1], "nom=REF_Genoa");

    const GenoaForestay f = genoa_forestay(lines, *sheet);
    // The foot stands f_J forward of the mast line at the deck height of the tack attachment, 1.2.
    // The hound's height is the deck at the mast plus f_I, 1 + 12 = 13.
    EXPECT_NEAR(f.F[0], 4, 1e-5);
    EXPECT_NEAR(f.F[1], 1.2, 1e-5);
    // The hound on the mast line, I above the deck at the mast.
    EXPECT_NEAR(f.hound[0], 0, 1e-5);
    EXPECT_NEAR(f.hound[1], 13, 1e-4);
    // The numbers 1 and 10 of the searched prefix come first, so the track's front end is at 2 to
    // 4, its aft end at 5 to 7 and the traveller at 11. The size is asserted because the indexing
    // below depends on it.
    const std::vector<double> rail = test::rig_numbers(test::rig_line(lines, "ancragesinduits=(,1,10,"));
    ASSERT_EQ(rail.size(), 12u);
    const t_vect3 RF{static_cast<float>(rail[2]), static_cast<float>(rail[3]), static_cast<float>(rail[4])};
    const t_vect3 RR{static_cast<float>(rail[5]), static_cast<float>(rail[6]), static_cast<float>(rail[7])};
    // Three lengths fix each end of the track: its distance from the tack, its distance from the
    // top and its distance from the centreline, which is z.
    EXPECT_NEAR(dist(RF, f.A), 4.5, 1e-4);
    EXPECT_NEAR(dist(RF, f.top), 10.5, 1e-4);
    EXPECT_NEAR(RF[2], 0.8, 1e-6);
    EXPECT_NEAR(dist(RR, f.A), 5.5, 1e-4);
    EXPECT_NEAR(dist(RR, f.top), 11.0, 1e-4);
    // Clew mode 0: the traveller at the car position.
    EXPECT_NEAR(rail[11], 0.4, 1e-6);
    // The tack margin is counted from the foot, 0.5 + 0.1 = 0.6, and followed by the head margin
    // 0.2 and the clew margin 0.3. The long decimals are float values written with 15 digits, so
    // 0.01f appears as 0.00999999977648258; writing them as floats or rounding them would change
    // the text.
    EXPECT_EQ(
        test::rig_line(lines, "description=(ForestayAnc, Forestay,"),
        "description=(ForestayAnc, Forestay, GenoaClewTrack,0.00999999977648258,0,0,0.600000023841858,"
        "0.200000002980232,0.300000011920929,0.400000005960464,15, ,GenoaTopRef,GenoaClewTrack_Traveler)");
    EXPECT_EQ(test::rig_line(lines, "ancragesinduits=(GenoaHound"),
              "ancragesinduits=(GenoaHound-Estimated,11.800000,0,0,0)(GenoaTopRef,11.500000,0,0,0)");
    // The size of the anchors: round(11 x 0.2) / 100.
    EXPECT_EQ(lines[lines.IndexOf("nom=ForestayAnc") + 1], "longueur=(0.020)");
    EXPECT_EQ(lines[lines.GetCount() - 2], "}");
    // genoa_boat gives no f_B_TACKTOMASTFWD, so there is no measured tack to mark.
    // CheckPointsAndImpossibleDistances covers the sheet that has one.
    EXPECT_EQ(lines.IndexOf("nom=MeasuredTackRefForCheck"), -1);
}

TEST(GenoaSheet, ForestayFromTheChainPlates) {
    auto sheet = genoa_boat();
    // With a chain plates distance, the lengths to the plates and to the mast place the forestay.
    // Half the distance, 0.8, is the plate's z.
    sheet->f_ChainPlatesDistance = 1.6f;
    sheet->f_B_TOPCHAINPLATES = 11.2f;
    sheet->f_B_TACKCHAINPLATES = 4.8f;
    sheet->f_B_TACKTOMASTFWD = 4.2f;
    for (int32_t mode : {0, 1}) {
        sheet->f_B_TACKREFMODE = mode;
        TStringList lines;
        sheet->SaveToDES("Genoa", lines);
        const GenoaForestay f = genoa_forestay(lines, *sheet);
        const t_vect3 plate = genoa_anchor(lines, "MesuredChainPlatesForCheck");
        // Mode 1 counts the measured tack lengths from the forestay's foot, mode 0 from the tack
        // itself, 0.5 further up. Using the wrong point would shift the distances checked below.
        // Their mast point lies at 1.3, the deck at the mast plus the roof, 1 + 0.3.
        const t_vect3 reference = mode == 1 ? f.F : f.A;
        EXPECT_NEAR(plate[2], 0.8, 1e-6);
        EXPECT_NEAR(dist(f.top, plate), 11.2, 5e-4) << mode;
        EXPECT_NEAR(dist(reference, plate), 4.8, 5e-4) << mode;
        // The whole forestay is now the sum of its parts, 11.8, where f_I and f_J would have put
        // the hound 13 high on the mast line.
        EXPECT_NEAR(dist(f.F, f.hound), 0.5 + 11 + 0.3, 5e-4);
        // The mast front at roof level at x = 0, the tack reference's measured distance from it.
        EXPECT_NEAR(dist(reference, t_vect3{0, 1.3f, 0}), 4.2, 5e-4) << mode;
        EXPECT_NEAR(f.F[1], 1.2, 1e-5);
        // The length from tack to mast has already gone into placing the forestay, so no separate
        // check anchor is written although the length is given.
        EXPECT_EQ(lines.IndexOf("nom=MeasuredTackRefForCheck"), -1);
    }
}

// The clew is not in the lines, so it is rebuilt from the written traveller, margins and angles
// and then measured. This tests what a reader of the lines would obtain and not an inner result of
// the solving.
TEST(GenoaSheet, SolvedClewMeetsItsTarget) {
    struct GenoaClewCase {
        int32_t mode;
        float target;
    };
    for (const GenoaClewCase& c : {GenoaClewCase{1, 5.2f}, GenoaClewCase{2, 4.4f}, GenoaClewCase{3, 5.6f}}) {
        auto sheet = genoa_boat();
        sheet->f_B_ClewDefMode = c.mode;
        // Starting from 0, the traveller reaches the target only if SaveToDES really solves for
        // its position.
        sheet->f_B_ClewDefDistanceRollerToRollerFwd = 0;
        // The next line chooses the field to be assigned: the LP for mode 2, the foot for modes 1
        // and 3.
        sheet->f_B_ClewDefClewHeight = 0.5f;
        (c.mode == 2 ? sheet->f_B_ClewDefLP : sheet->f_B_ClewDefFoot) = c.target;
        TStringList lines;
        sheet->SaveToDES("Genoa", lines);
        const GenoaForestay f = genoa_forestay(lines, *sheet);
        const std::vector<double> rail = test::rig_numbers(test::rig_line(lines, "ancragesinduits=(,1,10,"));
        const t_vect3 RF{static_cast<float>(rail[2]), static_cast<float>(rail[3]),
                         static_cast<float>(rail[4])};
        const t_vect3 RR{static_cast<float>(rail[5]), static_cast<float>(rail[6]),
                         static_cast<float>(rail[7])};
        // The last number of the track is a length from the front end towards the aft end, so it
        // is laid off from RF.
        const t_vect3 traveller = along(RF, RR, static_cast<float>(rail[11]));
        // The description's tack margin counts from the forestay's foot, its head is the top.
        const std::vector<double> d =
            test::rig_numbers(test::rig_line(lines, "description=(ForestayAnc, Forestay,"));
        // From index 3 on, the numbers are the tack, head and clew margins, the sheet direction
        // and the side angle. They are read by position, hence the fatal check on the size.
        ASSERT_EQ(d.size(), 8u);
        t_ptri_ancrages p;
        p.f_marge_Amure = static_cast<float>(d[3]);
        p.f_marge_Drisse = static_cast<float>(d[4]);
        p.f_marge_Ecoute = static_cast<float>(d[5]);
        p.f_dirEcoute = static_cast<float>(d[6]);
        // The lines hold the angle in degrees and the positioning functions take radians: 15
        // becomes about 0.262.
        p.f_twistEcoute = static_cast<float>(d[7] * std::numbers::pi / 180);
        const t_coinsGuindant coins = ComputeLuffCornersFromAttachments(f.F, f.top, traveller, p, f.F);
        const t_vect3 clew = ComputeClewFromAttachment(traveller, coins.amure, coins.drisse, p.f_twistEcoute,
                                                       p.f_marge_Ecoute, p.f_dirEcoute, coins.guindant);
        if (c.mode == 2) {
            // The LP is the clew's shortest distance from the forestay. Taking away the part of w
            // that lies along o leaves the perpendicular part, whose length is compared; the sign
            // of o has no effect.
            const t_vect3 o = vect3_unit(vect3_sub(f.F, f.hound));
            const t_vect3 w = vect3_sub(clew, f.A);
            EXPECT_NEAR(vect3_length(vect3_sub(w, vect3_scale(o, vect3_dot(w, o)))), c.target, 1e-3);
        } else {
            EXPECT_NEAR(dist(clew, f.A), c.target, 1e-3) << c.mode;
        }
        // The clew stands at the clew height above the track.
        const t_vect3 u = vect3_unit(vect3_sub(RF, RR));
        const t_vect3 w = vect3_sub(clew, traveller);
        EXPECT_NEAR(vect3_length(vect3_sub(w, vect3_scale(u, vect3_dot(w, u)))), 0.5, 1e-3) << c.mode;
    }
}

TEST(GenoaSheet, BarberRingOnALongitudinalTrack) {
    auto sheet = genoa_boat();
    sheet->f_B_BarberAndInHauler = true;
    sheet->f_B_BarberRingMeasurementMethod = 1;
    sheet->f_B_ClewAttachmentType = 1;
    // Replaces the 0.4 of genoa_boat as the car's place on the track, which the last number of the
    // track's line confirms below.
    sheet->f_B_BarberCarPos = 0.5f;
    TStringList lines;
    sheet->SaveToDES("Genoa", lines);
    // The order matters as well as the names: the anchors and the track stand before the barber,
    // inhauler, sheet end and sail whose descriptions refer to them.
    EXPECT_EQ(test::rig_names(lines),
              (std::vector<std::string>{"nom=REF_Genoa", "nom=ForestayAnc", "nom=MAST_Hound", "nom=Forestay",
                                        "nom=GenoaBarberRing", "nom=GenoaInhaulerAnc", "nom=GenoaSheetWinch",
                                        "nom=GenoaClewTrack", "nom=GenoaBarber", "nom=GenoaInhauler",
                                        "nom=GenoaSheetEnd", "nom=Genoa"}));
    // Counting lines from the name also fixes the place of each entry within its block.
    EXPECT_EQ(lines[lines.IndexOf("nom=GenoaBarberRing") + 2], "couleur=(146,0,255)");
    EXPECT_EQ(lines[lines.IndexOf("nom=GenoaBarber") + 4], "tailleancragesinduits=0.02");
    EXPECT_EQ(lines[lines.IndexOf("nom=GenoaBarber") + 5],
              "description=(GenoaBarberRing, GenoaClewTrack, , GenoaClewTrack_Traveler)");
    EXPECT_EQ(lines[lines.IndexOf("nom=GenoaSheetEnd") + 5],
              "description=(GenoaBarberRing, GenoaSheetWinch, , )");
    // The ring hangs the default length (tack to front track / 10) from the car, turned by pi/4
    // about z.
    const std::vector<double> rail = test::rig_numbers(test::rig_line(lines, "ancragesinduits=(,1,10,"));
    const t_vect3 RF{static_cast<float>(rail[2]), static_cast<float>(rail[3]), static_cast<float>(rail[4])};
    const t_vect3 RR{static_cast<float>(rail[5]), static_cast<float>(rail[6]), static_cast<float>(rail[7])};
    EXPECT_NEAR(rail[11], 0.5, 1e-6);
    const t_vect3 car = along(RF, RR, 0.5f);
    const t_vect3 ring = genoa_anchor(lines, "GenoaBarberRing");
    // The default length is 4.5 / 10 = 0.45, and a turn of 45 degrees splits it into 0.318 aft and
    // 0.318 up, with z unchanged.
    EXPECT_NEAR(ring[0] - car[0], -0.45 * std::sin(std::numbers::pi / 4), 1e-5);
    EXPECT_NEAR(ring[1] - car[1], 0.45 * std::cos(std::numbers::pi / 4), 1e-5);
    EXPECT_NEAR(ring[2], car[2], 1e-6);
    // The sail is now attached to the ring, so the ring replaces the track and the last place,
    // which held the traveller, is empty. The margins and angles are the same as without a barber.
    EXPECT_EQ(test::rig_line(lines, "description=(ForestayAnc, Forestay,"),
              "description=(ForestayAnc, Forestay, GenoaBarberRing,0.00999999977648258,0,0,0.600000023841858,"
              "0.200000002980232,0.300000011920929,0.400000005960464,15, ,GenoaTopRef,)");
}

TEST(GenoaSheet, CurvedTrackAndFixedClewPoint) {
    auto sheet = genoa_boat();
    sheet->f_B_ClewAttachmentType = 2;
    TStringList curved;
    sheet->SaveToDES("Genoa", curved);
    const std::string line = test::rig_line(curved, "ancragesinduits=(,3,20, ");
    // After the 3 and 20 of the prefix come three points and the traveller, 2 + 9 + 1 = 12
    // numbers. The first two points mirror each other across the centreline at z 0.8 and -0.8, and
    // the third lies on it.
    const std::vector<double> arc = test::rig_numbers(line);
    ASSERT_EQ(arc.size(), 12u);
    EXPECT_EQ(arc[4], 0.800000011920929);
    EXPECT_EQ(arc[5], arc[2]);
    EXPECT_EQ(arc[7], -arc[4]);
    EXPECT_EQ(arc[10], 0);
    EXPECT_EQ(line.substr(line.size() - 24), ", 0, 0.400000005960464 )");

    // The same sheet is saved again with a fixed clew point: the track disappears and the sail's
    // description names GenoaClewAnc instead.
    sheet->f_B_ClewAttachmentType = 3;
    TStringList fixed;
    sheet->SaveToDES("Genoa", fixed);
    EXPECT_EQ(fixed.IndexOf("[RAIL"), -1);
    EXPECT_EQ(fixed[fixed.IndexOf("nom=GenoaClewAnc") + 2], "couleur=(50,50,50)");
    EXPECT_NE(test::rig_line(fixed, "description=(ForestayAnc, Forestay, GenoaClewAnc,"), "");
    // SaveToDES leaves the two track ends in the sheet. For a fixed point they coincide, so code
    // that takes a direction from them has to allow for a zero length.
    EXPECT_EQ(sheet->f_AncRailAv, sheet->f_AncRailArr);
}

TEST(GenoaSheet, CheckPointsAndImpossibleDistances) {
    auto sheet = genoa_boat();
    // No chain plates distance is set, so these lengths produce extra anchors for comparison. Each
    // must keep the measured distances: the tack reference 4.1 from the mast front at roof level,
    // the mast step 11.8 from the top and 4.1 from the tack.
    sheet->f_B_TACKTOMASTFWD = 4.1f;
    sheet->f_B_TOPMASTSTEPROOF = 11.8f;
    sheet->f_B_TOPCHAINPLATES = 11.2f;
    sheet->f_B_TACKCHAINPLATES = 4.8f;
    TStringList lines;
    sheet->SaveToDES("Genoa", lines);
    const GenoaForestay f = genoa_forestay(lines, *sheet);
    const t_vect3 tackRef = genoa_anchor(lines, "MeasuredTackRefForCheck");
    EXPECT_NEAR(dist(tackRef, t_vect3{0, 1.3f, 0}), 4.1, 1e-4);
    const t_vect3 step = genoa_anchor(lines, "MeasuredMastStepFwdForCheck");
    EXPECT_NEAR(dist(step, f.top), 11.8, 1e-3);
    EXPECT_NEAR(dist(step, f.A), 4.1, 1e-3);
    EXPECT_NEAR(dist(genoa_anchor(lines, "MesuredChainPlatesForCheck"), f.top), 11.2, 1e-3);

    // Lengths that form no triangle and circles that do not meet still give plain numbers.
    auto broken = genoa_boat();
    // Sides of 2 and 40 cannot close over a luff of 11, a track end 60 off the centreline cannot
    // be 50 from the tack, and no place on the track brings the clew 500 away. Each of these would
    // put a negative number under a square root or a cosine beyond 1.
    broken->f_ChainPlatesDistance = 30;
    broken->f_B_TOPCHAINPLATES = 2;
    broken->f_B_TACKCHAINPLATES = 40;
    broken->f_B_TACKROLLERFWD = 50;
    broken->f_B_CENTERLINEROLLERFWD = 60;
    broken->f_B_TACKTOMASTFWD = 0.1f;
    broken->f_B_TOPMASTSTEPROOF = 0.1f;
    broken->f_B_BarberAndInHauler = true;
    broken->f_B_ClewDefMode = 3;
    broken->f_B_ClewDefFoot = 500;
    // Both tack references are run, and the second also takes the sail's attachments from the boat
    // measurements, so that two different paths meet the impossible lengths.
    for (int32_t reference : {0, 1}) {
        broken->f_B_TACKREFMODE = reference;
        broken->f_UseBoatMeasurementsForSailAttachmentsPosition = reference == 1;
        TStringList out;
        broken->SaveToDES("Genoa", out);
        // Only the lines that carry computed numbers are parsed; rfind with position 0 tests
        // whether a line starts with the given text.
        for (int i = 0; i < out.GetCount(); ++i) {
            if (out[i].rfind("position=", 0) != 0 && out[i].rfind("ancragesinduits=", 0) != 0 &&
                out[i].rfind("description=", 0) != 0)
                continue;
            // A comparison with NaN is false, so this one check catches NaN, infinity and values
            // that have grown out of all proportion.
            for (double v : test::rig_numbers(out[i])) {
                EXPECT_LT(std::fabs(v), 1e6) << out[i];
            }
        }
        EXPECT_EQ(text_to_lower(out.GetText()).find("nan"), std::string::npos);
    }
}

TEST(GenoaSheet, SailMeasurementLines) {
    t_GeLmvOD sheet;
    sheet.f_ISBOATMEASUREMENT = 0;
    sheet.f_WaterlineToDeckAtMastPos = 1;
    sheet.f_WaterlineToDeckAtTackAttachment = 1.2f;
    sheet.f_S_LUFF = 3;
    sheet.f_S_TACKSET = 0.25f;
    sheet.f_S_FOOTANGLE = 45;
    for (const auto& [I, J] : {std::pair{0.001f, 4.0f}, std::pair{12.0f, 0.001f}}) {
        sheet.f_I = I;
        sheet.f_J = J;
        TStringList nothing;
        sheet.SaveToDES("Genoa", nothing);
        EXPECT_EQ(nothing.GetCount(), 0);
    }
    sheet.f_I = 12;
    sheet.f_J = 4;
    TStringList lines;
    sheet.SaveToDES("Genoa", lines);
    const t_vect3 hound = genoa_anchor(lines, "MAST_Hound");
    EXPECT_NEAR(hound[1], 13, 1e-5);
    const int clew = lines.IndexOf("nom=GenoaClewAnc");
    // The clew anchor is hidden but still written, since the sail's description refers to it by
    // name.
    EXPECT_EQ(lines[clew + 5], "visible=0");
    EXPECT_NEAR(genoa_anchor(lines, "GenoaClewAnc")[2], 4, 1e-5);
    // The size rule of the boat case applied to a luff of 3: 3 x 0.2 = 0.6, rounded to 1, divided
    // by 100.
    EXPECT_EQ(lines[lines.IndexOf("nom=GenoaTackAnc") + 1], "longueur=(0.010)");
    EXPECT_EQ(lines[lines.IndexOf("nom=GenoaForestay") + 4], "tailleancragesinduits=0.01");
    // The tack set of 0.25 takes the tack margin's place and the other margins are 0. The closing
    // 15 is the new sheet's side angle; the foot angle of 45 does not appear here.
    EXPECT_EQ(
        test::rig_line(lines, "description=(GenoaTackAnc, MAST_Hound, GenoaClewAnc"),
        "description=(GenoaTackAnc, MAST_Hound, GenoaClewAnc,0.00999999977648258,0,0,0.25,0,0,0,15, , , )");
}

TEST(GenoaSheet, Validity) {
    struct GenoaValidityCase {
        int32_t boat;
        int32_t clewMode;
        float value;
        const char* errors;
    };
    // One value is put into the foot, LP and overlap fields, and the clew mode decides which of
    // them counts and under what name it is reported. In mode 0 none does. The limit lies between
    // 0.005, refused, and 0.01, accepted. For a sail, the overlap alone satisfies the foot
    // condition.
    for (const GenoaValidityCase& c : {
             GenoaValidityCase{1, 0, 0, "Max hoist to tack"},
             GenoaValidityCase{1, 1, 0.005f, "Max hoist to tack; Tack ref to clew"},
             GenoaValidityCase{1, 2, 0.005f, "Max hoist to tack; LP"},
             GenoaValidityCase{1, 3, 0.005f, "Max hoist to tack; Foot"},
             GenoaValidityCase{1, 3, 0.01f, "Max hoist to tack"},
             GenoaValidityCase{0, 0, 0, "Luff; Leech; Foot/LP/Overlap"},
             GenoaValidityCase{0, 0, 0.1f, "Luff; Leech"},
         }) {
        t_GeLmvOD sheet;
        sheet.f_ISBOATMEASUREMENT = c.boat;
        sheet.f_B_ClewDefMode = c.clewMode;
        sheet.f_B_ClewDefFoot = c.value;
        sheet.f_B_ClewDefLP = c.value;
        sheet.f_S_OVERLAP = c.value;
        std::string errors;
        EXPECT_FALSE(sheet.IsValid(errors));
        EXPECT_EQ(errors, c.errors);
    }
    t_GeLmvOD sail;
    sail.f_ISBOATMEASUREMENT = 0;
    sail.f_S_LUFF = 11;
    sail.f_S_LEECH = 10;
    sail.f_S_LPSAIL = 6;
    // The three main lengths are good here, so only the finer checks report: a head of 0.0004, and
    // a camber of 6 and a position of 11 on a leech of 10.
    sail.f_S_HEAD = 0.0004f;
    sail.f_BS_LEECHROACHCAMBER = 6;
    sail.f_BS_LEECHROACHCAMBERPOS = 11;
    std::string errors;
    EXPECT_FALSE(sail.IsValid(errors));
    EXPECT_EQ(errors, "Head; Leech roach camber; Leech roach camber pos.");
    auto boat = genoa_boat();
    // Emptied by hand so that the check for an empty text does not depend on IsValid doing it.
    errors.clear();
    EXPECT_TRUE(boat->IsValid(errors));
    EXPECT_EQ(errors, "");
}

TEST(GenoaSheet, SpreadsheetVariables) {
    t_GeLmvOD sheet;
    TStringList names;
    sheet.FillListeExcelVarsPriseCotes(names);
    // The values are fetched by their index in this list, so names and values must keep the same
    // order. The tests look up the index by name and stay valid if the order changes in both
    // places.
    ASSERT_EQ(names.GetCount(), 54);
    std::map<std::string, int> index;
    for (int i = 0; i < names.GetCount(); ++i)
        index[names[i]] = i;
    // The sheet is captured by reference, so each call sees the fields as they are at that moment.
    // A misspelt name makes at() throw instead of returning some other variable.
    const auto value = [&](const char* p_name) {
        return sheet.GetExcelVarsPriseCotesValue(index.at(p_name));
    };
    sheet.f_B_ClewDefMode = 2;
    sheet.f_B_ClewDefLP = 6;
    sheet.f_B_BarberAndInHauler = true;
    sheet.f_identificateur = "Ge 1";
    EXPECT_EQ(value("MeasurementID"), SheetVariableValue::Text("Ge 1", true));
    EXPECT_EQ(value("BoatMeasurement_ClewDefinition_LP"), SheetVariableValue::Number(6));
    EXPECT_EQ(value("BoatMeasurement_BarberAndInHauler"), SheetVariableValue::Integer(1));
    // A zero that applies is still a number, while a variable that does not apply comes back as
    // text: in clew mode 2 the LP is a number and the foot is not.
    EXPECT_EQ(value("BoatMeasurement_ClewDefinition_ClewHeight"), SheetVariableValue::Number(0));
    EXPECT_TRUE(value("BoatMeasurement_ClewDefinition_Foot").IsText());
    EXPECT_TRUE(value("BoatMeasurement_ClewDefinition_ClewMargin").IsText());
    EXPECT_TRUE(value("SailMeasurement_Luff").IsText());
    EXPECT_TRUE(value("Measurement_LeechRoachCamber").IsText());
    EXPECT_EQ(value("SailAttachments"), SheetVariableValue::Integer(0));

    sheet.f_ISBOATMEASUREMENT = 0;
    sheet.f_S_FOOT = -1;
    sheet.f_S_LPSAIL = 6.5f;
    sheet.f_S_OVERLAP = 150;
    sheet.f_BS_LEECHROACHCAMBERPOS = 5;
    EXPECT_TRUE(value("BoatMeasurement_ClewDefinition_Mode").IsText());
    EXPECT_TRUE(value("SailMeasurement_Foot").IsText());
    EXPECT_EQ(value("SailMeasurement_LP"), SheetVariableValue::Number(6.5));
    // The overlap is kept as a percentage and passed on as a fraction, 150 as 1.5. The -1 for a
    // missing overlap must not become -0.01 and is given as text.
    EXPECT_EQ(value("SailMeasurement_OVERLAP"), SheetVariableValue::Number(1.5));
    EXPECT_EQ(value("Measurement_LeechRoachCamberPos"), SheetVariableValue::Number(5));
    sheet.f_S_OVERLAP = -1;
    EXPECT_TRUE(value("SailMeasurement_OVERLAP").IsText());
    // The valid indices are 0 to 53, so 54 is the first one outside, and it yields text.
    EXPECT_TRUE(sheet.GetExcelVarsPriseCotesValue(54).IsText());

    TStringList summary;
    sheet.f_ISMEASUREDSAIL = 1;
    sheet.SaveInfoComplementaires(summary);
    ASSERT_EQ(summary.GetCount(), 15);
    EXPECT_EQ(summary[6], "Sails measurements - Lp: 6.500");
    EXPECT_EQ(summary[9], "Measurement rules - Luff: 0.000");
}

TEST(GenoaSheet, MobileProjectImport) {
    auto project = test::mobile_project({{"Genoa", "Genoa_MaxHoistToTack|mm", "11200"},
                                         {"Genoa", "Genoa_TackToFrontTrack|mm", "4500"},
                                         {"Genoa", "Genoa_DistRollerToClew|mm", "350"},
                                         {"Genoa", "Genoa_Comments", "Roller furler"}});
    t_GeLmvOD sheet;
    // All these fields are set away from what the import leaves behind, to show that it resets the
    // whole sheet and not just the values the project contains.
    sheet.f_ISBOATMEASUREMENT = 0;
    sheet.f_S_LUFF = 3;
    sheet.f_B_BarberAndInHauler = true;
    sheet.f_B_WinchPosL = 2;
    sheet.f_B_ClewDefMode = 2;
    sheet.f_S_FOOTANGLE = 20;
    sheet.FillWithAppProject(project.get(), nullptr, nullptr);
    EXPECT_EQ(sheet.f_ISBOATMEASUREMENT, 1);
    // The app's lengths are in millimetres and the sheet's are a thousandth of that, 11200
    // becoming 11.2. The tolerance allows for the float conversion.
    EXPECT_NEAR(sheet.f_B_TopToTackPtLuffMax, 11.2f, 1e-5f);
    EXPECT_NEAR(sheet.f_B_TACKROLLERFWD, 4.5f, 1e-5f);
    EXPECT_NEAR(sheet.f_B_ClewDefClewMargin, 0.35f, 1e-5f);
    EXPECT_EQ(sheet.f_COMMENT, "Roller furler");
    // An imported sheet is not the same as a new one: the head is 0.03 instead of 0.01, and the
    // foot angle is 0 instead of 15.
    EXPECT_EQ(sheet.f_B_HEAD, 0.03f);
    EXPECT_FALSE(sheet.f_B_BarberAndInHauler);
    EXPECT_EQ(sheet.f_B_ClewDefMode, 0);
    EXPECT_EQ(sheet.f_B_WinchPosL, -999.0f);
    EXPECT_EQ(sheet.f_B_TOPMASTSTEPROOF, -1.0f);
    EXPECT_EQ(sheet.f_S_LUFF, 0.0f);
    EXPECT_EQ(sheet.f_S_FOOTANGLE, 0.0f);
    // Without a project nothing changes.
    t_GeLmvOD untouched;
    // Set to 0 because an import would turn it into 1, which makes an unwanted change visible.
    untouched.f_ISBOATMEASUREMENT = 0;
    untouched.FillWithAppProject(nullptr, nullptr, nullptr);
    EXPECT_EQ(untouched.f_ISBOATMEASUREMENT, 0);
}

TEST(GenoaSheet, LinesReadBackAsARigFrame) {
    auto sheet = genoa_boat();
    sheet->f_B_BarberAndInHauler = true;
    TStringList lines;
    sheet->SaveToDES("Genoa", lines);
    // The kinds are registered and the registry is put in scope before the reader runs, and both
    // live until the end of the test, while the scene is in use.
    ElementKindRegistry registry;
    register_scene_object_kinds(registry);
    register_rig_kinds(registry);
    register_boat_kinds(registry);
    ScopedElementKindRegistry scoped(registry);
    t_elt3d_complexe scene;
    ReadDesScene("", &lines, scene, nullptr, nullptr, nullptr, "");
    ASSERT_GE(scene.Getelements().GetCount(), 1);
    // The frame is the scene's first element and remains the scene's property. The rig parts are
    // looked for inside it, not in the scene itself.
    auto* frame = dynamic_cast<t_elt3d_complexe*>(scene.Getelements().get_element(0));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Getidentificateur(), "REF_Genoa");
    std::vector<std::string> names;
    for (int32_t i = 0; i < frame->Getelements().GetCount(); ++i)
        names.push_back(frame->Getelements().get_element(i)->Getidentificateur());
    // Only presence is checked, so further elements and a different order are allowed. A failure
    // prints all the names that were found.
    for (const char* name : {"ForestayAnc", "MAST_Hound", "Forestay", "GenoaBarberRing", "GenoaInhaulerAnc",
                             "GenoaSheetWinch", "GenoaBarber", "GenoaInhauler", "GenoaSheetEnd"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end())
            << name << " in " << testing::PrintToString(names);
}

} // namespace
} // namespace tv
