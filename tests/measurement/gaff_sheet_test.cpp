/*
 * Checks the gaff sail sheet t_GaffGenOD from its lengths and angles to the rig it writes. Most
 * tests start from one boat with a known geometry, change a few fields and compare the four
 * computed corners, the exported spreadsheet values or the validity messages. A sheet describes
 * either a boat (the f_B_ fields) or an existing sail (the f_S_ fields), and f_ISBOATMEASUREMENT
 * selects which set is used. The last test writes the rig as text lines and feeds the gaff's block
 * back through the scene reader.
 */
#include "measurement/gaff_sheet.h"
#include "rig/mat.h"
#include "rig/pmat.h"
#include "rig/rig_kinds.h"
#include "rig_line_fixtures.h"
#include "scene/des_reader.h"
#include "scene/element_kinds.h"
#include "scene_objects/scene_object_kinds.h"
#include "sheet_fixtures.h"
#include "support/string_lists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tv {
namespace {

// Without mast face: rake 0, boom 1 above the roof, roof 0.3, freeboard 1, mast width 0.15.
std::unique_ptr<t_GaffGenOD> gaff_boat() {
    // No clew-to-throat, leech or tack-to-peak length is set, so the boom and gaff angles place
    // the clew and the peak. Tests override an angle by adding one of these lengths.
    auto sheet = std::make_unique<t_GaffGenOD>();
    sheet->f_BASRoof = 1;
    sheet->f_RoofHeight = 0.3f;
    sheet->f_WaterlineToDeckAtMastPos = 1;
    sheet->f_MastWidth = 0.15f;
    sheet->f_B_LuffStraightLength = 6;
    sheet->f_B_FootStraightLength = 5;
    sheet->f_B_BoomAngleVsVertDeg = 90;
    sheet->f_B_HeadStraightLength = 4;
    sheet->f_B_HeadAngleVsVertDeg = 30;
    return sheet;
}

// The corners start at zero, so one that the calculation does not write shows up as the origin and
// not as a random value.
struct GaffCorners {
    t_vect3 tack{};
    t_vect3 throat{};
    t_vect3 peak{};
    t_vect3 clew{};
};

GaffCorners gaff_corners(const t_GaffGenOD& p_sheet) {
    GaffCorners c;
    // The results come back through the reference arguments, with the flag sitting between throat
    // and peak.
    p_sheet.CalculateAncPoints(c.tack, c.throat, true, c.peak, c.clew);
    return c;
}

double gaff_distance(const t_vect3& a, const t_vect3& b) {
    return std::sqrt(static_cast<double>(a[0] - b[0]) * (a[0] - b[0]) +
                     static_cast<double>(a[1] - b[1]) * (a[1] - b[1]) +
                     static_cast<double>(a[2] - b[2]) * (a[2] - b[2]));
}

TEST(GaffSheet, TackThroatAndClew) {
    auto sheet = gaff_boat();
    GaffCorners c = gaff_corners(*sheet);
    // The tack lies one mast width aft of the origin. Its height is freeboard 1 + roof 0.3 + boom
    // 1 = 2.3, and the luff of 6 puts the throat at 8.3.
    EXPECT_NEAR(c.tack[0], -0.15, 1e-6);
    EXPECT_NEAR(c.tack[1], 2.3, 1e-6);
    EXPECT_NEAR(c.throat[0], -0.15, 1e-6);
    EXPECT_NEAR(c.throat[1], 8.3, 1e-5);
    // The boom angle from the vertical: 90 puts the clew straight aft.
    EXPECT_NEAR(c.clew[0], -5.15, 1e-5);
    EXPECT_NEAR(c.clew[1], 2.3, 1e-5);
    // With a clew-to-throat length the circles decide (the smaller x) and the angle is ignored.
    sheet->f_B_ClewThroatStraightLength = 6.5f;
    sheet->f_B_BoomAngleVsVertDeg = 100000;
    c = gaff_corners(*sheet);
    // The clew is where a circle of radius 5 around the tack meets one of radius 6.5 around the
    // throat, so both distances must hold at once.
    EXPECT_NEAR(gaff_distance(c.clew, c.tack), 5, 1e-4);
    EXPECT_NEAR(gaff_distance(c.clew, c.throat), 6.5, 1e-4);
    EXPECT_LT(c.clew[0], c.tack[0]);
    // (36 + 25 - 42.25) / 12 above the tack.
    EXPECT_NEAR(c.clew[1], 2.3 + 18.75 / 12, 1e-4);

    // An existing sail whose circles do not meet: the foot straight aft.
    t_GaffGenOD sail;
    // Turns the sheet into an existing sail, so the corners now come from the f_S_ lengths.
    sail.f_ISBOATMEASUREMENT = 0;
    sail.f_S_LUFF = 6;
    sail.f_S_FOOT = 5;
    // Tack and throat are 6 apart and the foot is 5, so the clew can be at most 11 from the
    // throat. A length of 20 has no solution.
    sail.f_S_CLEWTHROAT = 20;
    sail.f_S_HEAD = 3;
    const GaffCorners s = gaff_corners(sail);
    EXPECT_NEAR(s.clew[0], s.tack[0] - 5, 1e-5);
    EXPECT_NEAR(s.clew[1], s.tack[1], 1e-5);
    // Nor do the leech and head spheres: the gaff along the horizontal.
    sail.f_S_LEECH = 30;
    // Clew and throat are at most 5 + 6 = 11 apart, so a sphere of radius 30 around the one cannot
    // meet a sphere of radius 3 around the other.
    const GaffCorners horizontal = gaff_corners(sail);
    EXPECT_NEAR(horizontal.peak[0], horizontal.throat[0] - 3, 1e-5);
    EXPECT_NEAR(horizontal.peak[1], horizontal.throat[1], 1e-5);
}

TEST(GaffSheet, PeakByTackSphereLeechSphereOrGaffAngle) {
    auto sheet = gaff_boat();
    // Along the gaff at 30 degrees from the vertical, twisted 90 degrees: across the boat.
    sheet->f_B_HeadTwistDeg = 90;
    GaffCorners c = gaff_corners(*sheet);
    // The gaff of 4 rises 4 x cos 30 = 3.46 and reaches out 4 x sin 30 = 2. The twist of 90
    // degrees turns that reach from x to z; without twist it points aft, giving the -2 checked
    // further down.
    EXPECT_NEAR(c.peak[0] - c.throat[0], 0, 1e-5);
    EXPECT_NEAR(c.peak[1] - c.throat[1], 4 * std::cos(std::numbers::pi / 6), 1e-5);
    EXPECT_NEAR(c.peak[2] - c.throat[2], 4 * std::sin(std::numbers::pi / 6), 1e-5);
    sheet->f_B_HeadTwistDeg = 0;
    c = gaff_corners(*sheet);
    EXPECT_NEAR(c.peak[0] - c.throat[0], -2, 1e-5);

    // The leech sphere around the clew, the gaff angle ignored.
    sheet->f_B_LeechStraightLength = 7;
    c = gaff_corners(*sheet);
    EXPECT_NEAR(gaff_distance(c.peak, c.clew), 7, 1e-4);
    EXPECT_NEAR(gaff_distance(c.peak, c.throat), 4, 1e-4);
    // Two spheres meet in a circle of possible points. With no twist the peak is the one in the
    // plane z = 0.
    EXPECT_NEAR(c.peak[2], 0, 1e-6);
    // The tack sphere wins over both.
    sheet->f_B_TackToPeakStraightLength = 9;
    c = gaff_corners(*sheet);
    // The throat is 6 from the tack and the gaff is 4 long, so a diagonal of 9 is within the reach
    // of 10 and the spheres meet.
    EXPECT_NEAR(gaff_distance(c.peak, c.tack), 9, 1e-4);
    EXPECT_NEAR(gaff_distance(c.peak, c.throat), 4, 1e-4);
    EXPECT_LT(c.peak[0], c.throat[0]);

    // Exported: neither the gaff angle nor the clew-to-peak length beside a tack-to-peak length.
    TStringList names;
    sheet->FillListeExcelVarsPriseCotes(names);
    ASSERT_EQ(names.GetCount(), 20);
    // The lambda reads the sheet at the moment of the call, so it follows the change made to the
    // clew-to-throat length below.
    const auto value = [&](const char* p_name) {
        return sheet->GetExcelVarsPriseCotesValue(names.IndexOf(p_name));
    };
    // A measurement that another one overrides is exported as a text, and one in use as a number.
    // The tack-to-peak length thus silences both the gaff angle and the clew-to-peak length.
    EXPECT_TRUE(value("BoatMeasurement_GaffAngle").IsText());
    EXPECT_TRUE(value("BoatMeasurement_ClewToPeak").IsText());
    EXPECT_EQ(value("BoatMeasurement_TackToPeak"), SheetVariableValue::Number(9));
    EXPECT_EQ(value("BoatMeasurement_BoomAngle"), SheetVariableValue::Number(90));
    EXPECT_TRUE(value("BoatMeasurement_ClewToThroat").IsText());
    sheet->f_B_ClewThroatStraightLength = 6;
    // The clew-to-throat length now places the clew, so the boom angle stops being exported as a
    // number. The sail's luff is a text because this sheet measures a boat.
    EXPECT_TRUE(value("BoatMeasurement_BoomAngle").IsText());
    EXPECT_TRUE(value("SailMeasurement_Luff").IsText());
}

TEST(GaffSheet, Validity) {
    t_GaffGenOD sheet;
    std::string errors;
    EXPECT_FALSE(sheet.IsValid(errors));
    // The messages are gathered in one string, separated by semicolons, and name the alternatives
    // where either of two measurements would do.
    EXPECT_EQ(
        errors,
        "Tack to throat; Tack to clew; Clew to throat or boom angle; Throat to peak; Gaff angle or clew "
        "to peak or tack to peak");
    auto boat = gaff_boat();
    // Everything else on this boat is valid, so the twist of 400 degrees must be the only
    // complaint.
    boat->f_B_HeadTwistDeg = 400;
    errors.clear();
    EXPECT_FALSE(boat->IsValid(errors));
    EXPECT_EQ(errors, "Gaff twist");

    t_GaffGenOD sail;
    sail.f_ISBOATMEASUREMENT = 0;
    sail.f_S_LUFF = 6;
    sail.f_S_FOOT = 5;
    sail.f_S_CLEWTHROAT = 7;
    sail.f_S_LEECH = 8;
    // Lengths count to the millimetre: 0.0004 rounds to 0 and is treated as missing, while 0.0005
    // rounds to 0.001 and is accepted.
    sail.f_S_HEAD = 0.0004f;
    errors.clear();
    EXPECT_FALSE(sail.IsValid(errors));
    EXPECT_EQ(errors, "Head");
    sail.f_S_HEAD = 0.0005f;
    errors.clear();
    EXPECT_TRUE(sail.IsValid(errors));

    sail.f_S_HEADTWIST = 0.2f;
    // For an existing sail the edge measurements take over the f_S_ lengths and the head twist,
    // with luff and head marked as geodesic.
    const t_sailEdgesMeasurements e = sail.getSailEdgesMeasurements();
    EXPECT_EQ(e.mode, 1);
    EXPECT_TRUE(e.luffGeo);
    EXPECT_TRUE(e.headGeo);
    EXPECT_EQ(e.clewThroatLength, 7.0f);
    EXPECT_EQ(e.headTwist, 0.2f);
    TStringList summary;
    sail.f_S_LUFF = 6.25f;
    sail.SaveInfoComplementaires(summary);
    // Numbers are printed with up to three decimals and no trailing zeros: 6.25, 5, and 0.001 for
    // the head of 0.0005.
    EXPECT_EQ(
        test::lines_of(summary),
        (std::vector<std::string>{"Comment: ", "Sails measurements - Luff: 6.25",
                                  "Sails measurements - Foot: 5", "Sails measurements - Clew-Throat: 7",
                                  "Sails measurements - Leech: 8", "Sails measurements - Head: 0.001"}));
}

TEST(GaffSheet, StoredFormReadsNumbersStrictly) {
    auto sheet = gaff_boat();
    sheet->f_COMMENT = "Gaff\r\nrig";
    t_GaffGenOD read;
    test::load_sheet(read, test::stored_sheet(*sheet));
    EXPECT_EQ(read.GetXMLText(), sheet->GetXMLText());
    EXPECT_EQ(read.f_B_HeadAngleVsVertDeg, 30.0f);
    // The estimate mode reads leniently, every other number strictly.
    t_GaffGenOD lenient;
    test::load_sheet(lenient, test::stored_text("<TNViewerProject><info name=\"ModeIJPE\" data=\"x\"/>"
                                                "<info name=\"S_LUFF\" data=\"6.5\"/></TNViewerProject>"));
    EXPECT_EQ(lenient.f_ModeIJPE, 0);
    EXPECT_EQ(lenient.f_S_LUFF, 6.5f);
    // A word where a length is expected and a fraction where a whole number is expected both make
    // the load throw.
    for (const char* text :
         {"<TNViewerProject><info name=\"S_LUFF\" data=\"six\"/></TNViewerProject>",
          "<TNViewerProject><info name=\"ISBOATMEASUREMENT\" data=\"1.5\"/></TNViewerProject>"}) {
        t_GaffGenOD strict;
        EXPECT_THROW(test::load_sheet(strict, test::stored_text(text)), EStoredSheetUnreadable) << text;
    }
    // Without a project this sheet keeps its content, unlike the boat sheet, which resets many
    // fields in the same call.
    sheet->FillWithAppProject(nullptr, nullptr, nullptr);
    EXPECT_EQ(sheet->f_ISBOATMEASUREMENT, 1);
    EXPECT_EQ(sheet->f_B_LuffStraightLength, 6.0f);
}

TEST(GaffSheet, RigLinesAndTheGaffReadBack) {
    auto sheet = gaff_boat();
    TStringList lines;
    sheet->SaveToDES("Gaff", lines);
    EXPECT_EQ(test::rig_names(lines),
              (std::vector<std::string>{"nom=REF_Gaff", "nom=MAST_TackAnc", "nom=MAST_GaffAnc",
                                        "nom=BOOM_ClewAnc", "nom=Gaff", "nom=Gaff"}));
    // The description is found by its place, five lines after the block's header, so a line added
    // to that block before it breaks this lookup.
    EXPECT_EQ(
        lines[lines.IndexOf("[GEOATTACH") + 5],
        "description=(MAST_TackAnc, MAST_GaffAnc, BOOM_ClewAnc,4,0,0,0,0,0,0,0, , , ,0, ,0,0,0,0, Gaff, "
        "PeakAnc,0,0,0,0,1)");
    EXPECT_EQ(lines[lines.GetCount() - 2], "}");

    // The gaff as the rig reads it (names upper-cased): its reference, offsets and the peak at
    // its far end.
    const int start = lines.IndexOf("[MAT");
    // The copy loop starts from this index, so the test has to stop here if the block is absent.
    ASSERT_GE(start, 0);
    TStringList tube;
    // Copies one block, from its header to the first closing bracket included, so that the reader
    // sees a scene with a single element.
    for (int i = start; i < lines.GetCount(); ++i) {
        tube.Add(lines[i]);
        if (lines[i] == "]")
            break;
    }
    // The reader creates elements from the kinds registered at that moment. The registry must
    // therefore be filled and made current before the scene is read, and it outlives the scoped
    // object because it is declared first.
    ElementKindRegistry registry;
    register_scene_object_kinds(registry);
    register_rig_kinds(registry);
    ScopedElementKindRegistry scoped(registry);
    t_elt3d_complexe scene;
    ReadDesScene("", &tube, scene, nullptr, nullptr, nullptr, "");
    ASSERT_EQ(scene.Getelements().GetCount(), 1);
    auto* gaff = dynamic_cast<t_Mat*>(scene.Getelements().get_element(0));
    ASSERT_NE(gaff, nullptr);
    // This is a reference into the element held by the scene, valid only while the scene exists.
    const t_pMat& p = gaff->GetpMat();
    EXPECT_EQ(p.f_RefPt1, "MAST_GAFFANC");
    ASSERT_EQ(p.listeNoms.GetCount(), 1);
    EXPECT_EQ(p.listeNoms[0], "PEAKANC");
    ASSERT_EQ(p.f_sectionsTube.GetCount(), 2);
    // The tube's radius is its length over 75: 4 / 75 = 0.0533.
    const float R = 4.0f / 75;
    EXPECT_NEAR(p.f_sectionsTube.Items(0)[0], R, 1e-6);
    // The sections are laid out along the tube's own z axis. The second one sits at 4, the far
    // end, where the peak anchor is too.
    EXPECT_NEAR(p.f_sectionsTube.Items(1)[2], 4, 1e-5);
    EXPECT_NEAR(p.listePoints.Items(0)[2], 4, 1e-5);
    ASSERT_EQ(p.f_OffsetSectionsTube.GetCount(), 2);
    // The far section is shifted by exactly one radius, in the negative x direction.
    EXPECT_NEAR(p.f_OffsetSectionsTube.Items(1)[0], -R, 1e-6);
    // Turned from the vertical towards the gaff: 60 degrees up, aft.
    EXPECT_NEAR(p.angles[2], std::numbers::pi / 3 - std::numbers::pi / 2, 1e-5);
}

} // namespace
} // namespace tv
