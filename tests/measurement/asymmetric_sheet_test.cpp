/*
 * Checks the asymmetric sail sheet from its fields to what it gives out: stored XML, target
 * parameter, spreadsheet values, mobile import and the rig lines of SaveToDES. The flag
 * f_ISBOATMEASUREMENT splits the behaviour, since a sheet holding boat measurements and one
 * holding sail measurements fill different outputs. For a boat, the tack is placed first, then the
 * head and the clew from measured distances. The geometry tests read the anchors back from the
 * written text and mostly compare distances, so they hold whatever way the points were solved.
 */
#include "measurement/asymmetric_sheet.h"
#include "platform/text_case.h"
#include "rig_line_fixtures.h"
#include "sheet_fixtures.h"
#include "support/string_lists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>

namespace tv {
namespace {

// Leaves out z, the offset to the side, so it measures in the centre plane of the boat. Distances
// to the clew must be reduced by its side offset before they are compared with this.
double asy_distance(const std::vector<double>& a, const std::vector<double>& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]));
}

// A boat sheet: mast deck 1, roof 0.3, the tack 6 forward of the mast at freeboard 1.1, J 4.
std::unique_ptr<t_AsyLmvOD> asy_boat() {
    // The three distances 14, 8 and 12 form a possible triangle between tack, head and clew. Tests
    // that change one of them must check that the others can still be met.
    auto sheet = std::make_unique<t_AsyLmvOD>();
    sheet->f_WaterlineToDeckAtMastPos = 1;
    sheet->f_RoofHeight = 0.3f;
    sheet->f_WaterlineToDeckAtTackAttachment = 1.1f;
    sheet->f_WaterlineToDeckAtForestayPos = 1.2f;
    sheet->f_J = 4;
    sheet->f_J2 = 6;
    sheet->f_I2 = 13;
    sheet->f_MastWidth = 0.16f;
    sheet->f_distamuredrisse = 14;
    sheet->f_distpoulieamure = 8;
    sheet->f_distpouliedrisse = 12;
    sheet->f_distpoulieBoatCenterLine = 1.5f;
    return sheet;
}

TEST(AsymmetricSheet, NewSheetBoatValuesAndStoredForm) {
    t_AsyLmvOD sheet;
    EXPECT_EQ(sheet.typeVoile(), "Asy");
    EXPECT_EQ(sheet.StrTypePC(), "Asy/Gen");
    EXPECT_EQ(sheet.f_MargeEcoute, 3.8f);
    EXPECT_EQ(sheet.f_directionEcoute, 0.3f);
    // Angles are kept in radians: pi / 6 is 30 degrees, the value written out by SaveToDES.
    EXPECT_FLOAT_EQ(sheet.f_angleEcouteRad, static_cast<float>(std::numbers::pi / 6));
    EXPECT_FLOAT_EQ(sheet.f_S_SheetingAngleRad, static_cast<float>(20 * std::numbers::pi / 180));
    EXPECT_EQ(sheet.f_TetiereLongueur, 0.03f);
    EXPECT_EQ(sheet.f_AsyAttachments, 2);
    EXPECT_EQ(sheet.f_AsyAttachmentsHead, 2);
    EXPECT_EQ(sheet.f_ISMEASUREDSAIL, 1);

    // The inner forestay of a boat without J1 takes J and the forestay's freeboard.
    sheet.f_AsyAttachments = 1;
    sheet.f_AsyAttachmentsHead = 1;
    t_polygone_3d face;
    face.ajouter(t_vect3{0, 1, 0});
    sheet.MAJInfoPositionnementGeometry(1, 0.3f, 2, 12, 3.5f, 0.2f, 14, 5.5f, face, t_polygone_3d(), 0, 0,
                                        1.1f, 1.2f, 1.3f, 1.4f, 0.9f, 0, 0, 1.6f);
    EXPECT_EQ(sheet.f_J2, 3.5f);
    EXPECT_EQ(sheet.f_WaterlineToDeckAtTackAttachment, 1.2f);
    EXPECT_EQ(sheet.f_I2, 12.0f);
    EXPECT_EQ(sheet.f_MastWidth, 0.2f);
    ASSERT_NE(sheet.f_poly3dFaceAvantMat, nullptr);
    sheet.f_AsyAttachments = 2;
    sheet.f_AsyAttachmentsHead = 2;
    // The face of the mast is empty this time, so the polygon stored by the first call has to be
    // dropped rather than kept.
    sheet.MAJInfoPositionnementGeometry(1, 0.3f, 2, 12, 3.5f, 0.2f, 14, 5.5f, t_polygone_3d(),
                                        t_polygone_3d(), 0, 0, 1.1f, 1.2f, 1.3f, 1.4f, 0.9f, 0, 0, 1.6f);
    EXPECT_EQ(sheet.f_J2, 5.5f);
    EXPECT_EQ(sheet.f_I2, 14.0f);
    EXPECT_EQ(sheet.f_WaterlineToDeckAtTackAttachment, 1.4f);
    EXPECT_EQ(sheet.f_poly3dFaceAvantMat, nullptr);

    auto stored = asy_boat();
    stored->f_angleEcouteRad = 0.7f;
    stored->f_COMMENT = "Code\r\nzero";
    const std::string xml = stored->GetXMLText();
    EXPECT_LT(xml.find("\"SAILATTACHMENTS\""), xml.find("\"SAILATTACHMENTSHEAD\""));
    // 0.7 has no exact float; the nearest one prints as 0.699999988079071 with fifteen digits,
    // enough to read the same float back.
    EXPECT_NE(xml.find("\"B_CLEWANGLE\" data=\"0.699999988079071\""), std::string::npos);
    t_AsyLmvOD read;
    test::load_sheet(read, test::stored_sheet(*stored));
    // Comparing the whole text covers every stored field at once, including the line break in the
    // comment.
    EXPECT_EQ(read.GetXMLText(), xml);
    t_AsyLmvOD old;
    // A number that cannot be read does not have the same result for both fields: the head length
    // stays at its initial 0.03, while the clew margin drops from 3.8 to 0.
    test::load_sheet(old, test::stored_text("<TNViewerProject><info name=\"B_HEADLENGTH\" data=\"?\"/>"
                                            "<info name=\"B_CLEWMARGIN\" data=\"?\"/></TNViewerProject>"));
    EXPECT_EQ(old.f_TetiereLongueur, 0.03f);
    EXPECT_EQ(old.f_MargeEcoute, 0.0f);
    auto copy = stored->GetCopie();
    EXPECT_EQ(dynamic_cast<const t_AsyLmvOD&>(*copy).GetXMLText(), xml);
    EXPECT_EQ(dynamic_cast<const t_AsyLmvOD&>(*copy).f_J2, 6.0f);
}

TEST(AsymmetricSheet, TargetProtocolValidityAndEdges) {
    struct AsyTargetCase {
        int32_t mode;
        int32_t type;
        float value;
        float seuil;
    };
    // The surface and the foot length are both filled in for each case, so the value returned
    // shows which one the mode selects: 80 for mode 0, 6.5 for mode 1, neither for mode 2.
    for (const AsyTargetCase& c : {AsyTargetCase{0, 0, 80, 0.01f}, AsyTargetCase{1, 1, 6.5f, 0.001f},
                                   AsyTargetCase{2, 0, 0, 0.001f}}) {
        t_AsyLmvOD sheet;
        sheet.f_ClewDefinitionMode = c.mode;
        sheet.f_ClewDefinitionSurface = 80;
        sheet.f_ClewDefinitionFootLength = 6.5f;
        EXPECT_TRUE(sheet.AdjustForTargetParameter());
        EXPECT_EQ(sheet.TargetType(), c.type);
        EXPECT_EQ(sheet.TargetParameterValue(), c.value);
        EXPECT_EQ(sheet.TargetSeuil(), c.seuil);
    }
    t_AsyLmvOD sheet;
    // The variable that the target search moves is the clew margin itself, so setting one changes
    // the other.
    sheet.SetTargetVarToModify(2.5f);
    EXPECT_EQ(sheet.TargetVarToModify(), 2.5f);
    EXPECT_EQ(sheet.f_MargeEcoute, 2.5f);
    std::string errors;
    EXPECT_TRUE(sheet.IsValid(errors));
    // A sheet of boat measurements has no edge lengths of its own and returns the shared defaults;
    // once the flag is 0, the f_S_ fields are used.
    EXPECT_EQ(sheet.getSailEdgesMeasurements(), DefaultSailEdgesMeasurements);
    sheet.f_ISBOATMEASUREMENT = 0;
    sheet.f_S_LUFF = 14;
    sheet.f_S_LEECH = 13;
    sheet.f_S_FOOT = 7;
    const t_sailEdgesMeasurements e = sheet.getSailEdgesMeasurements();
    EXPECT_EQ(e.mode, 0);
    EXPECT_EQ(e.footLength, 7.0f);
    EXPECT_EQ(e.headLength, 0.01f);
    EXPECT_EQ(e.headTwist, 18.0f);
    TStringList summary;
    sheet.f_identificateur = "A";
    sheet.SaveInfoComplementaires(summary);
    EXPECT_EQ(test::lines_of(summary),
              (std::vector<std::string>{"Commentaire : ", "ISBOATMEASUREMENT : 0", "ISMEASUREDSAIL : 1",
                                        "ModeIJPE : 0", "MeasurementID : A"}));
}

TEST(AsymmetricSheet, SpreadsheetVariablesAndMobileImport) {
    t_AsyLmvOD sheet;
    TStringList names;
    // The position of a name in this list is the index that GetExcelVarsPriseCotesValue expects,
    // so the two must keep the same order.
    sheet.FillListeExcelVarsPriseCotes(names);
    ASSERT_EQ(names.GetCount(), 30);
    sheet.f_angleEcouteRad = static_cast<float>(std::numbers::pi / 4);
    // The sheet holds radians but the spreadsheet gets degrees: pi / 4 becomes 45. std::get throws
    // if the value is a text.
    EXPECT_NEAR(
        std::get<double>(
            sheet.GetExcelVarsPriseCotesValue(names.IndexOf("BoatMeasurement_ClewLateralAngle")).value),
        45, 1e-5);
    // On a boat sheet the sail's values come out as texts. Of the two clew definitions, the one in
    // force, here the sail area, gives a number and the other a text.
    EXPECT_TRUE(sheet.GetExcelVarsPriseCotesValue(names.IndexOf("SailMeasurement_Luff")).IsText());
    EXPECT_TRUE(sheet.GetExcelVarsPriseCotesValue(names.IndexOf("BoatMeasurement_ClewDefinitionFootLength"))
                    .IsText());
    EXPECT_FALSE(
        sheet.GetExcelVarsPriseCotesValue(names.IndexOf("BoatMeasurement_ClewDefinitionSailArea")).IsText());

    // A sail's sheet gives no boat value: sixteen empty texts, the four sail values.
    sheet.f_ISBOATMEASUREMENT = 0;
    int empty = 0;
    for (int i = 0; i < names.GetCount(); ++i) {
        const SheetVariableValue value = sheet.GetExcelVarsPriseCotesValue(i);
        // These two are texts in either form of the sheet, so they are left out of the count of
        // emptied values.
        const bool texte = names[i] == "Comment" || names[i] == "MeasurementID";
        if (value.IsText() && !texte)
            ++empty;
        if (names[i].rfind("SailMeasurement_", 0) == 0) {
            EXPECT_FALSE(value.IsText()) << names[i];
        }
    }
    EXPECT_EQ(empty, 16);
    EXPECT_NEAR(std::get<double>(
                    sheet.GetExcelVarsPriseCotesValue(names.IndexOf("SailMeasurement_SheetingAngle")).value),
                20, 1e-4);

    // The lengths arrive as texts in millimetres and are stored in metres: 14500 becomes 14.5 and
    // 1200 becomes 1.2.
    auto project = test::mobile_project({{"Asy", "Asy_TackAttachToHeadAttach|mm", "14500"},
                                         {"Asy", "Asy_ClewAttachToCenterLine|mm", "1200"},
                                         {"Asy", "Asy_Comments", "Code 0"}});
    t_AsyLmvOD imported;
    // These values are set beforehand to tell three outcomes apart: the flag is overwritten, the
    // tack distance missing from the project is kept, and the sail's luff is cleared.
    imported.f_ISBOATMEASUREMENT = 0;
    imported.f_distpoulieamure = 7;
    imported.f_S_LUFF = 5;
    imported.FillWithAppProject(project.get(), nullptr, nullptr);
    EXPECT_EQ(imported.f_ISBOATMEASUREMENT, 1);
    EXPECT_EQ(imported.f_ISMEASUREDSAIL, 0);
    EXPECT_NEAR(imported.f_distamuredrisse, 14.5f, 1e-5f);
    EXPECT_NEAR(imported.f_distpoulieBoatCenterLine, 1.2f, 1e-5f);
    EXPECT_EQ(imported.f_distpoulieamure, 7.0f);
    EXPECT_EQ(imported.f_COMMENT, "Code 0");
    // The import also clears values that a new sheet starts with: the margin was 3.8, the
    // attachment code 2 and the sheeting angle 20 degrees.
    EXPECT_EQ(imported.f_MargeEcoute, 0.0f);
    EXPECT_EQ(imported.f_AsyAttachments, 0);
    EXPECT_EQ(imported.f_S_LUFF, 0.0f);
    EXPECT_EQ(imported.f_S_SheetingAngleRad, 0.0f);
}

TEST(AsymmetricSheet, BoatGeometryMeetsTheMeasuredDistances) {
    auto sheet = asy_boat();
    sheet->f_headRefToMastBase = 13.5f;
    sheet->f_tackRefToMastBase = 6.1f;
    sheet->f_TackRefOffset = 0.3f;
    sheet->f_HeadRefOffset = 0.001f;
    sheet->f_MargeAmure = 0.05f;
    sheet->f_MargeDrisse = 0.1f;
    TStringList lines;
    sheet->SaveToDES("Asy", lines);
    // The base of the mast lies at x = 0 and at the height of deck plus roof, 1 + 0.3 = 1.3.
    const std::vector<double> M{0, 1.3, 0};
    const std::vector<double> T = test::rig_anchor(lines, "AsyTackAnc");
    const std::vector<double> H = test::rig_anchor(lines, "MAST_Hound");
    const std::vector<double> B = test::rig_anchor(lines, "AsyClewAnc");
    EXPECT_NEAR(T[1], 1.1, 1e-6);
    EXPECT_NEAR(asy_distance(T, M), 6.1, 1e-4);
    EXPECT_NEAR(asy_distance(H, M), 13.5, 1e-4);
    EXPECT_NEAR(asy_distance(H, T), 14, 1e-4);
    // The measured 8 runs through space to a clew 1.5 off the centre line. In the centre plane
    // that leaves the root of 64 - 2.25, about 7.86; the 12 to the head becomes about 11.91 in the
    // same way.
    EXPECT_NEAR(asy_distance(B, T), std::sqrt(64 - 2.25), 1e-4);
    EXPECT_NEAR(asy_distance(B, H), std::sqrt(144 - 2.25), 1e-4);
    EXPECT_NEAR(B[2], 1.5, 1e-6);
    EXPECT_NEAR(asy_distance(test::rig_anchor(lines, "MAST_HoundEstimated"), H), 0, 1e-4);
    // A tack forward of J: the bowsprit, its radius at least 0.01; the tack offset's tube; no
    // head offset tube for 0.001, yet the head margin counts from L - 0.001.
    EXPECT_GE(lines.IndexOf("nom=BowSprit"), 0);
    EXPECT_GE(lines.IndexOf("nom=TackRefOffset"), 0);
    EXPECT_EQ(lines.IndexOf("nom=HeadRefOffset"), -1);
    const std::vector<double> d = test::rig_numbers(test::rig_line(lines, "description=(AsyTackAnc"));
    ASSERT_EQ(d.size(), 8u);
    // The offset and the margin add up at both ends: 0.35 at the tack, 0.101 at the head. The clew
    // margin is the initial 3.8 and the last number is the clew angle in degrees.
    EXPECT_NEAR(d[3], 0.3 + 0.05, 1e-6);
    EXPECT_NEAR(d[4], 0.001 + 0.1, 1e-5);
    EXPECT_NEAR(d[5], 3.8, 1e-6);
    EXPECT_NEAR(d[7], 30, 1e-5);
    EXPECT_EQ(lines[lines.GetCount() - 2], "}");

    // The tack at J: no bowsprit.
    sheet->f_tackRefToMastBase = 0;
    sheet->f_J2 = 4;
    TStringList atJ;
    sheet->SaveToDES("Asy", atJ);
    EXPECT_EQ(atJ.IndexOf("nom=BowSprit"), -1);
}

TEST(AsymmetricSheet, HeadFallbacksAndImpossibleDistances) {
    // The head on the mast line at I2 above the deck when the mast-base circles do not meet.
    auto sheet = asy_boat();
    // The tack is about 6 from the mast base and the luff is 14, so the head can be at most about
    // 20 away. At 30 the circles miss each other and the head goes to 1 + 13 = 14.
    sheet->f_headRefToMastBase = 30;
    TStringList lines;
    sheet->SaveToDES("Asy", lines);
    const std::vector<double> H = test::rig_anchor(lines, "MAST_Hound");
    EXPECT_NEAR(H[0], 0, 1e-6);
    EXPECT_NEAR(H[1], 14, 1e-5);

    // Nothing meets: the first estimate stands, the luff's length from the tack.
    auto short_luff = asy_boat();
    // Setting f_I2 to 0 takes away the fallback on the mast line as well, and the side offset of 0
    // keeps the whole triangle in the centre plane.
    short_luff->f_I2 = 0;
    short_luff->f_headRefToMastBase = 30;
    short_luff->f_distamuredrisse = 5;
    short_luff->f_distpoulieamure = 4;
    short_luff->f_distpouliedrisse = 3;
    short_luff->f_distpoulieBoatCenterLine = 0;
    TStringList first;
    short_luff->SaveToDES("Asy", first);
    const std::vector<double> T = test::rig_anchor(first, "AsyTackAnc");
    const std::vector<double> E = test::rig_anchor(first, "MAST_Hound");
    // The 3-4-5 triangle: h = 2 x 6 / 4 = 3 above the tack, 4 aft of it.
    EXPECT_NEAR(E[0], T[0] - 4, 1e-5);
    EXPECT_NEAR(E[1], T[1] + 3, 1e-5);

    // The distances contradict one another: 1, 30 and 2 close no triangle, the side offset of 40
    // exceeds both clew distances, so 900 - 1600 is negative under a root, and the head offset of
    // 3 is longer than the luff.
    auto broken = asy_boat();
    broken->f_tackRefToMastBase = 0.5f;
    broken->f_distamuredrisse = 1;
    broken->f_distpoulieamure = 30;
    broken->f_distpouliedrisse = 2;
    broken->f_distpoulieBoatCenterLine = 40;
    broken->f_HeadRefOffset = 3;
    TStringList out;
    broken->SaveToDES("Asy", out);
    // Searching the lower case text catches a NaN wherever it was printed, whatever its spelling
    // in capitals.
    EXPECT_EQ(text_to_lower(out.GetText()).find("nan"), std::string::npos);
    for (int i = 0; i < out.GetCount(); ++i) {
        // rfind with position 0 tests the start of the line, so just the positions and the sail's
        // description are read as numbers. The bound of 1e6 also rejects infinities and results of
        // a division by almost nothing.
        if (out[i].rfind("position=", 0) != 0 && out[i].rfind("description=(Asy", 0) != 0)
            continue;
        for (double v : test::rig_numbers(out[i])) {
            EXPECT_LT(std::fabs(v), 1e6) << out[i];
        }
    }
}

TEST(AsymmetricSheet, SailMeasurementLines) {
    t_AsyLmvOD sheet;
    sheet.f_ISBOATMEASUREMENT = 0;
    sheet.f_WaterlineToDeckAtMastPos = 1;
    sheet.f_WaterlineToDeckAtTackAttachment = 1.1f;
    sheet.f_J = 4;
    sheet.f_J2 = 6;
    TStringList nothing;
    // Without f_I2 the head has no height, and the sheet then writes nothing at all instead of a
    // partial rig.
    sheet.SaveToDES("Asy", nothing);
    EXPECT_EQ(nothing.GetCount(), 0);
    sheet.f_I2 = 14;
    sheet.f_S_SheetingAngleRad = static_cast<float>(std::numbers::pi / 4);
    TStringList lines;
    sheet.SaveToDES("Asy", lines);
    EXPECT_EQ(test::rig_names(lines),
              (std::vector<std::string>{"nom=REF_Asy", "nom=AsyTackAnc", "nom=MAST_Head", "nom=AsyClewAnc",
                                        "nom=BowSprit", "nom=Asy"}));
    // The head stands f_I2 above the deck at the mast: 1 + 14 = 15.
    EXPECT_NEAR(test::rig_anchor(lines, "MAST_Head")[1], 15, 1e-5);
    // The sheeting angle is 45 degrees, whose tangent is 1, so the clew is as far to the side as
    // the tack is forward of the mast, 6.
    EXPECT_NEAR(test::rig_anchor(lines, "AsyClewAnc")[2], 6, 1e-5);
    EXPECT_EQ(test::rig_line(lines, "description=(AsyTackAnc"),
              "description=(AsyTackAnc, MAST_Head, AsyClewAnc, 0.01,0,0,0,0,0,0,20, , , )");
    // The bowsprit from the forestay's deck point, its radius the 0.01 floor.
    const int tube = lines.IndexOf("nom=BowSprit");
    // The line before the name opens the block, which shows that the bowsprit is written as a MAT
    // element.
    EXPECT_EQ(lines[tube - 1], "[MAT");
}

} // namespace
} // namespace tv
