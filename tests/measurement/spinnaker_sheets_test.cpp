#include "measurement/spinnaker_sheets.h"
#include "platform/text_case.h"
#include "rig_line_fixtures.h"
#include "sheet_fixtures.h"
#include "support/string_lists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tv {
namespace {

// A sheet without mast face: rake 0, deck and roof 0, the pole fitting at the deck.
std::unique_ptr<t_SpiLmvOD> spinnaker_sheet() {
    auto sheet = std::make_unique<t_SpiLmvOD>();
    sheet->f_SpiLmv_SL = 9.5f;
    sheet->f_SpiLmv_SF = 5.4f;
    sheet->f_SpiLmv_SMG = 5;
    return sheet;
}

TEST(SpinnakerSheet, NewSheetAndStoredForm) {
    t_SpiLmvOD sheet;
    EXPECT_FALSE(sheet.getIsBoatMeasurement());
    EXPECT_EQ(sheet.typeVoile(), "Spi");
    EXPECT_EQ(sheet.StrTypePC(), "Spi/Gen");
    EXPECT_EQ(sheet.f_SpiLmv_TackMargin, 0.05f);
    EXPECT_EQ(sheet.f_SpiLmv_HeadMargin, 0.15f);
    EXPECT_EQ(sheet.f_SpiLmv_PoleAngle, 40.0f);
    // The reset leaves the three integers alone.
    sheet.f_ISBOATMEASUREMENT = 1;
    sheet.f_SpiLmv_SL = 3;
    sheet.raz();
    EXPECT_EQ(sheet.f_ISBOATMEASUREMENT, 1);
    EXPECT_EQ(sheet.f_SpiLmv_SL, 0.0f);

    auto stored = spinnaker_sheet();
    stored->f_SpiLmv_PoleAngle = 35;
    stored->f_identificateur = "Spi 1";
    t_SpiLmvOD read;
    test::load_sheet(read, test::stored_sheet(*stored));
    EXPECT_EQ(read.GetXMLText(), stored->GetXMLText());
    EXPECT_EQ(read.f_SpiLmv_PoleAngle, 35.0f);
    EXPECT_EQ(read.f_identificateur, "Spi 1");

    // Without "B_POLEANGLE" the pole stands at 60 degrees.
    t_SpiLmvOD old;
    test::load_sheet(old,
                     test::stored_text("<TNViewerProject><info name=\"SL\" data=\"9\"/></TNViewerProject>"));
    EXPECT_EQ(old.f_SpiLmv_PoleAngle, 60.0f);
    EXPECT_EQ(old.f_SpiLmv_SL, 9.0f);
}

TEST(SpinnakerSheet, ValidityEdgesAndVariables) {
    t_SpiLmvOD sheet;
    std::string errors;
    EXPECT_FALSE(sheet.IsValid(errors));
    EXPECT_EQ(errors, "SL; SF; SMG");
    sheet.f_SpiLmv_SizeParameter = 1;
    errors.clear();
    sheet.IsValid(errors);
    EXPECT_EQ(errors, "SL; SF; Surface");

    sheet.f_SpiLmv_SL = 10;
    sheet.f_SpiLmv_SF = 6;
    sheet.f_SpiLmv_Surface = 80;
    t_sailEdgesMeasurements e = sheet.getSailEdgesMeasurements();
    EXPECT_EQ(e.luffLength, 10.0f);
    EXPECT_EQ(e.leechLength, 10.0f);
    EXPECT_EQ(e.footLength, 6.0f);
    EXPECT_TRUE(e.SymetricalSail);
    EXPECT_EQ(e.WidthAdjustementMode, 2);
    EXPECT_EQ(e.WidthTarget, 80.0f);

    TStringList names;
    sheet.FillListeExcelVarsPriseCotes(names);
    ASSERT_EQ(names.GetCount(), 16);
    EXPECT_FALSE(sheet.GetExcelVarsPriseCotesValue(15).IsText());
    EXPECT_TRUE(sheet.GetExcelVarsPriseCotesValue(14).IsText());
    sheet.f_SpiLmv_SizeParameter = 0;
    EXPECT_TRUE(sheet.GetExcelVarsPriseCotesValue(15).IsText());

    TStringList summary;
    sheet.f_identificateur = "S";
    sheet.SaveInfoComplementaires(summary);
    EXPECT_EQ(test::lines_of(summary),
              (std::vector<std::string>{"ISBOATMEASUREMENT : 0", "ISMEASUREDSAIL : 0", "ModeIJPE : 0",
                                        "MeasurementID : S"}));
}

TEST(SpinnakerSheet, RigLinesWithoutTriangle) {
    auto sheet = spinnaker_sheet();
    sheet->f_SpiLmv_PoleAngle = 30;
    TStringList lines;
    sheet->SaveToDES("Spi", lines);
    EXPECT_EQ(lines[0], "{REPEREMAT");
    EXPECT_EQ(lines[1], "nom=REF_Spi");
    // Without pole length and J the pole is SF / 1.8 = 3; without I the halyard rises
    // sqrt((SL / 0.95)^2 - 3^2) = sqrt(91) above the deck.
    EXPECT_EQ(test::rig_line(lines, "nom=", 1), "nom=MAST_PoleAnc");
    EXPECT_EQ(test::rig_line(lines, "position=", 0), "position=(0,0,0)");
    const std::vector<double> hound = test::rig_numbers(test::rig_line(lines, "position=", 1));
    EXPECT_NEAR(hound[1], std::sqrt(91.0), 1e-5);
    EXPECT_EQ(hound[0], 0);
    // The pole's angles (0, gamma, -pi/2); the element lines hold degrees, the second negated.
    const int pole = lines.IndexOf("nom=Pole");
    ASSERT_GT(pole, 0);
    EXPECT_EQ(lines[pole - 1], "[MAT");
    const std::vector<double> angles = test::rig_numbers(test::rig_line(lines, "angles=", 2));
    EXPECT_NEAR(angles[0], 0, 1e-4);
    EXPECT_NEAR(angles[1], -30, 1e-4);
    EXPECT_NEAR(angles[2], -90, 1e-4);
    // The clew mirrors the tack (3 cos 30, 0, -3 sin 30) across the centre plane.
    const int clew = lines.IndexOf("nom=Clew");
    ASSERT_GT(clew, pole);
    const std::vector<double> k = test::rig_numbers(lines[clew + 3]);
    EXPECT_NEAR(k[0], 3 * std::cos(std::numbers::pi / 6), 1e-5);
    EXPECT_NEAR(k[2], 1.5, 1e-5);
    EXPECT_EQ(
        test::rig_line(lines, "description=(Pole"),
        "description=(Pole, MAST_Hound, Clew,0.01,0,0,0.0500000007450581,0.150000005960464,0,0,0,Anc_1, , "
        ",0.0, ,-50,90)");
    EXPECT_EQ(lines[lines.GetCount() - 2], "}");
    EXPECT_EQ(text_to_lower(lines.GetText()).find("nan"), std::string::npos);

    // With a pole angle of 0 the pole's angles are (0, 0, -pi/2).
    sheet->f_SpiLmv_PoleAngle = 0;
    TStringList straight;
    sheet->SaveToDES("Spi", straight);
    const std::vector<double> zero = test::rig_numbers(test::rig_line(straight, "angles=", 2));
    EXPECT_NEAR(zero[1], 0, 1e-4);
    EXPECT_NEAR(zero[2], -90, 1e-4);
}

TEST(SpinnakerSheet, HeadMarginAngleFromTheSailTriangle) {
    // Pole 5 sideways (angle 90) at the deck, hound I = 10 above it; sail triangle with luff 8 and
    // foot 3. hs = 0.15 sin 50 = 0.114907, the margin beyond it sqrt(0.15^2 - hs^2) = 0.096418,
    // L' = sqrt(64 - hs^2) + 0.05 + 0.096418 = 8.145593. The tack is the apex over P->Q with
    // sides 5 and L': 2.932466 up and 4.049771 to port. With the head-margin circle around
    // W = Q + 0.096418 unit(T - Q): its point in the plane z = 0 and its point farthest across
    // the boat in the plane x = 0 make 118.7385 degrees at W.
    auto sheet = spinnaker_sheet();
    sheet->f_SpiLmv_I = 10;
    sheet->f_SpiLmv_PoleLength = 5;
    sheet->f_SpiLmv_PoleAngle = 90;
    sheet->f_UseTriangleVoileForCalculation = true;
    sheet->f_TriangleVoile.amure = {0, 0, 0};
    sheet->f_TriangleVoile.drisse = {0, 8, 0};
    sheet->f_TriangleVoile.ecoute = {3, 0, 0};
    TStringList lines;
    sheet->SaveToDES("Spi", lines);
    const std::string text = test::rig_line(lines, "description=(Pole");
    const double beta = std::stod(text.substr(text.rfind(',') + 1));
    EXPECT_NEAR(beta, 118.7385, 1e-3);
    const int clew = lines.IndexOf("nom=Clew");
    const std::vector<double> k = test::rig_numbers(lines[clew + 3]);
    EXPECT_NEAR(k[1], 2.932466, 1e-4);
    // The tack lies to port (z < 0): the clew is the foot's length to starboard of it.
    EXPECT_NEAR(k[2], -4.049771 + 3, 1e-4);
}

TEST(SpinnakerGenericSheet, ReadsNothingAndWritesBackItsBytes) {
    const std::vector<uint8_t> bytes = test::stored_text(
        "<TNViewerProject><info name=\"S_LUFF\" data=\"9\"/><info name=\"X\" data=\"1\"/></TNViewerProject>");
    t_SpiGenOD sheet;
    test::load_sheet(sheet, bytes);
    EXPECT_EQ(sheet.f_S_LUFF, 0.0f);
    EXPECT_EQ(sheet.f_Spigen_distamuredrisse, 0.0f);
    EXPECT_EQ(sheet.StrTypePC(), "Spi/Gen");
    EXPECT_EQ(sheet.typeVoile(), "");
    std::string errors;
    EXPECT_TRUE(sheet.IsValid(errors));
    sheet.KeepStoredForm();
    EXPECT_EQ(test::stored_sheet(sheet), bytes);
    // One never read writes an empty document.
    t_SpiGenOD fresh;
    EXPECT_NE(fresh.GetXMLText().find("TNViewerProject"), std::string::npos);
    EXPECT_EQ(fresh.GetXMLText().find("info"), std::string::npos);
}

TEST(SpinnakerGenericSheet, RigLinesOfA345Triangle) {
    t_SpiGenOD sheet;
    sheet.f_Spigen_distamuredrisse = 4;
    sheet.f_Spigen_distpoulieamure = 3;
    sheet.f_Spigen_distpouliedrisse = 5;
    sheet.f_Spigen_TetiereLongueur = 0.25f;
    TStringList lines;
    sheet.SaveToDES("ignored", lines);
    // Right angle at the tack: the head straight above it, the clew at the block.
    EXPECT_EQ(test::lines_of(lines),
              (std::vector<std::string>{"{REPEREMAT",
                                        "nom=REF_Spigen",
                                        "translation=(0,0,0)",
                                        "rotation=(0,0,0)",
                                        "description=(,)",
                                        "{REPEREMAT",
                                        "nom=REF_Spigen_elements",
                                        "translation=(0,0,0)",
                                        "rotation=(0,0,0)",
                                        "description=(,)",
                                        "[ANCRAGE",
                                        "nom=Tack",
                                        "longueur=(0.04)",
                                        "couleur=(255,0,0)",
                                        "position=(0,0,0)",
                                        "angles=(0,0,0)",
                                        "]",
                                        "",
                                        "[ANCRAGE",
                                        "nom=Head",
                                        "longueur=(0.04)",
                                        "couleur=(255,0,0)",
                                        "position=(0,4,0)",
                                        "angles=(0,0,0)",
                                        "]",
                                        "",
                                        "[ANCRAGE",
                                        "nom=Clew",
                                        "longueur=(0.04)",
                                        "couleur=(255,0,0)",
                                        "position=(-3,0,0)",
                                        "angles=(0,0,0)",
                                        "]",
                                        "",
                                        "}",
                                        "",
                                        "}",
                                        "",
                                        "[GEOATTACH",
                                        "nom=TRIANCRAGES_SpiGEN",
                                        "couleur=(0,0,0)",
                                        "position=(0,0,0)",
                                        "angles=(0,0,0)",
                                        "description=(Tack, Head, Clew, 0.25,0,0,0,0,0,0.5,30, , , )",
                                        "]"}));

    sheet.f_ISBOATMEASUREMENT = 0;
    sheet.f_S_LUFF = 9;
    EXPECT_EQ(sheet.getSailEdgesMeasurements().luffLength, 9.0f);
    EXPECT_EQ(sheet.getSailEdgesMeasurements().headTwist, 18.0f);
    sheet.f_ISBOATMEASUREMENT = 1;
    EXPECT_EQ(sheet.getSailEdgesMeasurements(), DefaultSailEdgesMeasurements);
}

} // namespace
} // namespace tv
