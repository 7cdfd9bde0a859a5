/*
 * Exercises the boat measurement sheet t_BoatGenOD and the list that holds such sheets. Sheets are
 * filled by hand, from stored XML through the sheet fixtures, or from a mobile project, and the
 * tests then read back fields, XML text, spreadsheet values or computed estimates. The stored-form
 * tests lean on two helpers that build XML, one with a distinct value for each info element and
 * one with only the infos a test names. The list tests cover both owned and borrowed sheets, where
 * the order in which the lists are destroyed matters.
 */
#include "foundation/date_text.h"
#include "foundation/units.h"
#include "measurement/boat_sheet.h"
#include "platform/exceptions.h"
#include "sheet_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <vector>

namespace tv {
namespace {

// The XML of a boat sheet whose every stored value is distinct: integers count, the date is
// fixed, every other value is its position plus 0.4 (texts hold the same digits).
std::string distinct_boat_xml() {
    // Names whose value is written without decimals. The rest, apart from the date, get a decimal
    // text such as 1.39999997615814.
    const std::set<std::string> integers = {"MASTNBBDF", "HullType", "ISBOATMEASUREMENT", "ModeIJPE"};
    // The names and their order come from a new sheet's own XML, so a field added to the sheet is
    // covered without touching this helper. The value of a field depends on its position, so
    // adding one in the middle shifts the numbers expected further down.
    t_BoatGenOD sheet;
    pugi::xml_document document;
    document.load_string(sheet.GetXMLText().c_str());
    int i = 0;
    for (pugi::xml_node info : document.document_element().children()) {
        const std::string name = info.attribute("name").value();
        // The sum is made in float and only then widened, so position 1 gives 1.39999997615814 and
        // not 1.4. That is the form a float field takes when the sheet writes itself out again,
        // which the comparison of whole texts needs.
        std::string data = float_to_text(static_cast<double>(static_cast<float>(i) + 0.4f));
        if (integers.count(name))
            data = std::to_string(i);
        else if (name == "RequiredDeliveryDate")
            data = "05/06/2024";
        // Assigning to an absent attribute does nothing in pugixml, so this relies on the
        // generated XML already carrying data on the info element.
        info.attribute("data") = data.c_str();
        ++i;
    }
    // The round trip compares this text as a whole with GetXMLText, so the tab indent and the
    // declaration count as much as the values.
    std::ostringstream text;
    document.save(text, "\t");
    return text.str();
}

// Builds a sheet that stores just the given infos; fields not named keep what the load leaves in
// them. The texts are pasted in without escaping, so they must hold no quote, ampersand or angle
// bracket.
std::string xml_of(const std::vector<std::pair<const char*, const char*>>& p_infos) {
    std::string text = "<?xml version=\"1.0\"?>\n<Boat>\n";
    for (const auto& [name, data] : p_infos)
        text += std::string("  <info name=\"") + name + "\" data=\"" + data + "\" />\n";
    return text + "</Boat>\n";
}

TEST(BoatSheet, NewSheetValues) {
    const t_BoatGenOD sheet;
    EXPECT_EQ(sheet.typeVoile(), "Boat");
    EXPECT_EQ(sheet.StrTypePC(), "Boat");
    // In a new sheet -1 stands for a choice not yet made, while the boat measurement flag starts
    // at 1.
    EXPECT_EQ(sheet.f_HullType, -1);
    EXPECT_EQ(sheet.f_ModeIJPE, -1);
    EXPECT_EQ(sheet.f_ISBOATMEASUREMENT, 1);
    EXPECT_TRUE(sheet.IsBoatMeasurement());
    // These distances start at -1000000 and not at 0. The number is exact in float, so a plain
    // equality test is enough; the forestay distance below has its own start value, -100.
    for (float v :
         {sheet.f_ChainPlatesDistanceD1, sheet.f_ChainPlatesPosVsBackMastD1, sheet.f_BSContactMesPtPosOnMast,
          sheet.f_RoofFrontToMastFront, sheet.f_RoofBackToMastBack, sheet.f_RoofMaxWidth})
        EXPECT_EQ(v, -1000000.0f);
    EXPECT_EQ(sheet.f_HullForestayToBow, -100.0f);
    EXPECT_EQ(sheet.f_RequiredDeliveryDate, sheet_today());
    EXPECT_EQ(sheet.f_PriseCoteGvRef, nullptr);
    std::string errors;
    EXPECT_TRUE(sheet.IsValid(errors));
    EXPECT_TRUE(errors.empty());
}

TEST(BoatSheet, EveryFieldRoundTripsAndCopies) {
    const std::string xml = distinct_boat_xml();
    t_BoatGenOD sheet;
    // Load and write back must reproduce the text exactly. Because the values differ from field to
    // field, two fields swapped in reading or writing change the result, as does one that is read
    // but not written.
    test::load_sheet(sheet, test::stored_text(xml));
    EXPECT_EQ(sheet.GetXMLText(), xml);
    // This info stands at position 0, so it is stored as 0. A new sheet holds 1 here, which shows
    // that the value really came from the XML.
    EXPECT_EQ(sheet.f_ISBOATMEASUREMENT, 0);
    EXPECT_EQ(sheet.f_COMMENT, "1.39999997615814");
    // The number tells the position: 6.4 belongs to the info at index 6, and 86.4 below to the one
    // at index 86.
    EXPECT_EQ(sheet.f_mast_CintreMaxUnloadedMast, 6.4f);
    EXPECT_EQ(date_to_text(sheet.f_RequiredDeliveryDate), "05/06/2024");
    EXPECT_EQ(sheet.f_HullCataSeagullStrikerHeight, 86.4f);

    // Written by the program and read again: every value identical, 0.4 included.
    t_BoatGenOD fresh;
    fresh.f_I = 0.4f;
    // An XML parser turns a raw line break inside an attribute into a space, so the break survives
    // only if it is written as character references.
    fresh.f_COMMENT = "Line one\r\nLine two";
    t_BoatGenOD back;
    test::load_sheet(back, test::stored_sheet(fresh));
    EXPECT_EQ(back.f_I, 0.4f);
    EXPECT_EQ(back.f_COMMENT, "Line one\r\nLine two");
    EXPECT_EQ(back.GetXMLText(), fresh.GetXMLText());

    // The copy is returned as an owning pointer to the base type. Casting to a reference makes a
    // copy of the wrong type throw instead of giving a null pointer.
    std::unique_ptr<IMeasurementSheet> copy = sheet.GetCopie();
    auto& copied = dynamic_cast<t_BoatGenOD&>(*copy);
    EXPECT_EQ(copied.GetXMLText(), xml);
    EXPECT_TRUE(copied.isIdentique(sheet));
    // The customer's name, the delivery date and the mast step do not count when two sheets are
    // compared. A measured length does, even when it differs by only a millimetre.
    copied.f_customerName = "Someone else";
    copied.f_RequiredDeliveryDate += 3;
    copied.f_mast_MastStep = "Keel";
    EXPECT_TRUE(copied.isIdentique(sheet));
    copied.f_I += 0.001f;
    EXPECT_FALSE(copied.isIdentique(sheet));
}

TEST(BoatSheet, OlderKeysAndBadDates) {
    t_BoatGenOD old;
    // BAS is an older key that fills f_BASRoof. With no chain plate distance stored, it is worked
    // out from one spreader of length 1 swept by 10 degrees: 2 x cos 10 = 1.9696 across. The
    // position is sin 10 = 0.1736 minus half the mast width of 0.2, so 0.0736.
    test::load_sheet(old, test::stored_text(xml_of({{"BAS", "1.5"},
                                                    {"MASTNBBDF", "1"},
                                                    {"Spreader1Length", "1"},
                                                    {"MASTWIDTH", "0.2"},
                                                    {"MASTBDFANGLE", "10"}})));
    EXPECT_EQ(old.f_BASRoof, 1.5f);
    const double angle = 10 * std::numbers::pi / 180;
    EXPECT_NEAR(old.f_ChainPlatesDistance, 2 * std::cos(angle), 1e-6);
    EXPECT_NEAR(old.f_ChainPlatesPosVsBackMast, std::sin(angle) - 0.1, 1e-6);

    t_BoatGenOD given;
    // A stored chain plate distance wins: the angle is then not converted, and the position stays
    // 0 as well.
    test::load_sheet(given, test::stored_text(xml_of({{"CHAINPLATESDISTANCE", "0.8"},
                                                      {"MASTNBBDF", "1"},
                                                      {"Spreader1Length", "1"},
                                                      {"MASTBDFANGLE", "10"}})));
    EXPECT_EQ(given.f_ChainPlatesDistance, 0.8f);
    EXPECT_EQ(given.f_ChainPlatesPosVsBackMast, 0.0f);

    // An unknown name is skipped and a number that cannot be read becomes 0, both without an
    // exception. A date in another form than 05/06/2024 makes the whole load fail.
    t_BoatGenOD unknownAndBad;
    test::load_sheet(unknownAndBad, test::stored_text(xml_of({{"Whatever", "1"}, {"I", "twelve"}})));
    EXPECT_EQ(unknownAndBad.f_I, 0.0f);
    t_BoatGenOD badDate;
    EXPECT_THROW(
        test::load_sheet(badDate, test::stored_text(xml_of({{"RequiredDeliveryDate", "2024-06-05"}}))),
        EStoredSheetUnreadable);
}

TEST(BoatSheet, SpreadsheetVariables) {
    t_BoatGenOD sheet;
    TStringList names;
    sheet.FillListeExcelVarsPriseCotes(names);
    // The names and the values share one numbering, 0 to 79, so the assertion also guards the
    // lookups by index below.
    ASSERT_EQ(names.GetCount(), 80);
    EXPECT_EQ(sheet.GetExcelVarsPriseCotesNb(), 80);
    EXPECT_EQ(names[0], "CustomerName");
    EXPECT_EQ(names[14], "RequiredDeliveryDate");
    EXPECT_EQ(names[79], "BoatNumber");
    sheet.f_BoatNumber = "FRA \xE2\x80\xA2 42";
    // The literal is cut in two because a hex escape takes in as many hex digits as follow it, and
    // the letter d is one: unsplit, it would be read as part of the escape.
    sheet.f_customerCity = "\xC5\x81\xC3\xB3"
                           "d\xC5\xBA";
    sheet.f_mast_NbBdf = 3;
    sheet.f_I = 0.4f;
    sheet.f_RequiredDeliveryDate = text_to_date("05/06/2024");
    EXPECT_EQ(sheet.GetExcelVarsPriseCotesValue(79), SheetVariableValue::Text("FRA \xE2\x80\xA2 42", true));
    EXPECT_TRUE(sheet.GetExcelVarsPriseCotesValue(4).singleByte);
    EXPECT_EQ(sheet.GetExcelVarsPriseCotesValue(14), SheetVariableValue::Text("05/06/2024"));
    EXPECT_EQ(sheet.GetExcelVarsPriseCotesValue(26), SheetVariableValue::Integer(3));
    // The float 0.4 widened to double is 0.4000000059604645, so the expected value goes through
    // the same cast instead of using the double 0.4.
    EXPECT_EQ(sheet.GetExcelVarsPriseCotesValue(34), SheetVariableValue::Number(static_cast<double>(0.4f)));
    // A choice that was never made is exported as the integer -1 and not as an empty value.
    EXPECT_EQ(sheet.GetExcelVarsPriseCotesValue(67), SheetVariableValue::Integer(-1));
    EXPECT_EQ(sheet.GetExcelVarsPriseCotesValue(74), SheetVariableValue::Integer(-1));
    // Just past either end of 0 to 79 the answer is a default value, not an exception.
    EXPECT_EQ(sheet.GetExcelVarsPriseCotesValue(80), SheetVariableValue{});
    EXPECT_EQ(sheet.GetExcelVarsPriseCotesValue(-1), SheetVariableValue{});
    // GetExcelVarsValue numbers the same variables four places later, so 83 there is 79 here.
    EXPECT_EQ(sheet.GetExcelVarsValue(4 + 79), sheet.GetExcelVarsPriseCotesValue(79));
}

TEST(BoatSheet, EstimatesFromIJPE) {
    struct RigCase {
        const char* rig;
        float I, P;
        float bas;
    };
    for (const RigCase& c : {RigCase{"Fractional 7/8", 14, 12, 4}, RigCase{"Masthead", 14, 12, 2},
                             RigCase{"7/8", 10, 12, 0}, RigCase{"0.01", 14, 12, 2}}) {
        SCOPED_TRACE(c.rig);
        t_BoatGenOD sheet;
        sheet.f_greement = c.rig;
        sheet.f_I = c.I;
        sheet.f_P = c.P;
        sheet.InitValuesFromIJPE();
        EXPECT_FLOAT_EQ(sheet.f_BASRoof, c.bas);
        EXPECT_EQ(sheet.f_mast_TypeBdf, "Swept");
        EXPECT_EQ(sheet.f_bastaques, "0");
        EXPECT_FLOAT_EQ(sheet.f_MastWidth, 0.18f);
        EXPECT_FLOAT_EQ(sheet.f_MastThickness, 0.12f);
        // The estimate leaves the chain plate distance and the forestay position at their values
        // for a new sheet.
        EXPECT_EQ(sheet.f_ChainPlatesDistance, 0.0f);
        EXPECT_EQ(sheet.f_HullForestayToBow, -100.0f);
    }
}

TEST(BoatSheet, SpreaderEstimate) {
    t_BoatGenOD sheet;
    sheet.f_mast_NbBdf = 3;
    sheet.f_I = 12;
    sheet.f_ChainPlatesDistance = 1;
    sheet.f_Spreader2height = 5;
    sheet.f_Spreader5height = 7;
    sheet.EvaluateSpreaderHeightAndLength(false);
    EXPECT_FLOAT_EQ(sheet.f_Spreader1height, 3);
    EXPECT_FLOAT_EQ(sheet.f_Spreader2height, 5);
    EXPECT_FLOAT_EQ(sheet.f_Spreader3height, 9);
    EXPECT_EQ(sheet.f_Spreader5height, 0);
    // With true the entered height is replaced too, so the second goes from 5 to 6. The lengths
    // shrink from the lowest spreader upwards, and the unused fourth stays 0.
    sheet.EvaluateSpreaderHeightAndLength(true);
    EXPECT_FLOAT_EQ(sheet.f_Spreader2height, 6);
    EXPECT_NEAR(sheet.f_Spreader1Length, 0.47975, 1e-6);
    EXPECT_NEAR(sheet.f_Spreader2Length, 0.41325, 1e-6);
    EXPECT_NEAR(sheet.f_Spreader3Length, 0.2755, 1e-6);
    EXPECT_EQ(sheet.f_Spreader4Length, 0);
    // Equal spacing for seven would put the third at 3 x 12 / 8 = 4.5. The 9 that remains shows
    // that this count does not change the heights.
    sheet.f_mast_NbBdf = 7;
    sheet.EvaluateSpreaderHeightAndLength(true);
    EXPECT_FLOAT_EQ(sheet.f_Spreader3height, 9);
}

TEST(BoatSheet, MastBend) {
    t_BoatGenOD sheet;
    sheet.f_mast_MastBend = "Measured";
    // A luff this short is not used as a divisor, where 0.2 / 0.05 would give a bend of 4. The
    // bend is 0 and its position the middle, 0.5.
    sheet.f_P = 0.05f;
    sheet.f_mast_CintreMaxUnloadedMast = 0.1f;
    sheet.f_mast_CintreMaxLoadedMast = 0.3f;
    EXPECT_EQ(sheet.EvaluatedMastBend(), 0);
    EXPECT_EQ(sheet.EvaluatedMastBendPos(), 0.5f);
    sheet.f_P = 9;
    sheet.f_BASRoof = 0.5f;
    sheet.f_MainMaxLuffToTopMast = 0.5f;
    sheet.f_mast_CintreMaxPosUnloadedMast = 0.4f;
    sheet.f_mast_CintreMaxPosLoadedMast = 0.6f;
    // The bend is the loaded minus the unloaded value over the mast length: (0.3 - 0.1) / (9 + 0.5
    // + 0.5) = 0.02. The position 0.5 lies midway between 0.4 and 0.6.
    EXPECT_FLOAT_EQ(sheet.EvaluatedMastBend(), 0.02f);
    EXPECT_FLOAT_EQ(sheet.EvaluatedMastBendPos(), 0.5f);
    // The measured values are still on the sheet but count only for Measured. This text gives 0
    // for both, Straight a fixed pair.
    sheet.f_mast_MastBend = "medium";
    EXPECT_EQ(sheet.EvaluatedMastBend(), 0);
    EXPECT_EQ(sheet.EvaluatedMastBendPos(), 0);
    sheet.f_mast_MastBend = "Straight";
    EXPECT_EQ(sheet.EvaluatedMastBend(), 0.002f);
    EXPECT_EQ(sheet.EvaluatedMastBendPos(), 0.55f);
}

TEST(BoatSheet, LibraryListSortsAndIgnoresIndicesOutside) {
    t_ListePriseCoteBoatGenOD list;
    // Each pair is a type and a boat name. The second and third pairs differ only in case, and the
    // one added first is expected first after sorting.
    const char* keys[][2] = {{"j", "Boat"}, {"B", "z"}, {"b", "Z"}, {"A", "x"}};
    for (const auto& key : keys) {
        auto sheet = std::make_unique<t_BoatGenOD>();
        sheet->f_type = key[0];
        sheet->f_nomBateau = key[1];
        list.Ajouter(std::move(sheet));
    }
    list.Trier();
    EXPECT_EQ(list.get_PriseCoteBoatGenOD(0)->f_type, "A");
    EXPECT_EQ(list.get_PriseCoteBoatGenOD(1)->f_type, "B");
    EXPECT_EQ(list.get_PriseCoteBoatGenOD(2)->f_type, "b");
    EXPECT_EQ(list.get_PriseCoteBoatGenOD(3)->f_type, "j");
    EXPECT_EQ(list.get_PriseCoteBoatGenOD(-1), nullptr);
    EXPECT_EQ(list.get_PriseCoteBoatGenOD(4), nullptr);
    // With four sheets the last index is 3, so removing index 4 must change nothing.
    list.Supprimer(4);
    EXPECT_EQ(list.GetCount(), 4);
    list.Supprimer(0);
    EXPECT_EQ(list.GetCount(), 3);
    std::vector<t_BoatGenOD*> kept;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        kept.push_back(list.get_PriseCoteBoatGenOD(i));
    // Emptying the list this way passes ownership to the caller. The sheets are the same objects
    // in the same order, not copies.
    std::vector<std::unique_ptr<t_BoatGenOD>> handedBack = list.viderSansDetruire();
    EXPECT_EQ(list.GetCount(), 0);
    ASSERT_EQ(handedBack.size(), kept.size());
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(handedBack[i].get(), kept[i]);
        // The list can be filled again after being emptied; it then owns these sheets once more.
        list.Ajouter(std::move(handedBack[i]));
    }
}

TEST(BoatSheet, SearchListBorrowsTheLibrarysSheets) {
    t_ListePriseCoteBoatGenOD library;
    for (const char* type : {"b", "a"}) {
        auto sheet = std::make_unique<t_BoatGenOD>();
        sheet->f_type = type;
        library.Ajouter(std::move(sheet));
    }
    {
        // The inner scope destroys this list before the library is checked. Borrowed sheets belong
        // to the library, which therefore has to live longer.
        t_ListePriseCoteBoatGenOD found;
        for (int32_t i = 0; i < library.GetCount(); ++i)
            found.AddBorrowed(library.get_PriseCoteBoatGenOD(i));
        // Sorting rearranges only the borrowing list: a comes first here while it stays at index 1
        // in the library.
        found.Trier();
        EXPECT_EQ(found.get_PriseCoteBoatGenOD(0), library.get_PriseCoteBoatGenOD(1));
        // Removing a borrowed sheet drops the entry and not the sheet. One entry is left, yet
        // nothing is handed back, because this list owns none of its sheets.
        found.Supprimer(0);
        EXPECT_TRUE(found.viderSansDetruire().empty());
    }
    // The search's list freed nothing of the library's.
    ASSERT_EQ(library.GetCount(), 2);
    EXPECT_EQ(library.get_PriseCoteBoatGenOD(0)->f_type, "b");
    EXPECT_EQ(library.get_PriseCoteBoatGenOD(1)->f_type, "a");
}

TEST(BoatSheet, MobileProjectImport) {
    // Each entry is a group, a name with its unit, and a text. Millimetres arrive in metres (14000
    // becomes 14), TRUE becomes "1", and the spreader count 2.6 is rounded to 3.
    auto project = test::mobile_project({{"Boat", "Boat_I|mm", "14000"},
                                         {"Boat", "Boat_P|mm", "12000"},
                                         {"Mainsail", "Mainsail_MastBendLoaded|mm", "120"},
                                         {"Boat", "Boat_MastRakeEvaluationDist|mm", "300"},
                                         {"Boat", "Boat_Runner", "TRUE"},
                                         {"Boat", "Boat_Comments", "Old sails"},
                                         {"Boat", "Boat_MastSpreaderNb", "2.6"}});
    t_BoatGenOD sheet;
    // These are set beforehand to show what an import does to old content: the boat number, the
    // customer and the spreader height are wiped, while the roof width is kept.
    sheet.f_BoatNumber = "FRA 1";
    sheet.f_customerName = "Customer";
    sheet.f_RoofMaxWidth = 1.5f;
    sheet.f_Spreader1height = 4;
    sheet.FillWithAppProject(project.get(), nullptr, nullptr);
    EXPECT_EQ(sheet.f_I, 14.0f);
    EXPECT_EQ(sheet.f_P, 12.0f);
    EXPECT_FLOAT_EQ(sheet.f_mast_CintreMaxLoadedMast, 0.12f);
    // No entry asks for this: receiving a loaded mast bend is enough to switch the kind of bend to
    // Measured.
    EXPECT_EQ(sheet.f_mast_MastBend, "Measured");
    // The rake is the distance over P taken as an angle in radians: 0.3 / 12 = 0.025, about 1.43
    // degrees, with no arctangent.
    EXPECT_FLOAT_EQ(sheet.f_MastRakeDegre, static_cast<float>(0.3 / 12 / std::numbers::pi * 180));
    EXPECT_EQ(sheet.f_bastaques, "1");
    EXPECT_EQ(sheet.f_guignol, "0");
    EXPECT_EQ(sheet.f_COMMENT, "Old sails");
    EXPECT_EQ(sheet.f_nomBateau, "Nausicaa");
    EXPECT_EQ(sheet.f_mast_NbBdf, 3);
    EXPECT_EQ(sheet.f_RoofMaxWidth, 1.5f);
    EXPECT_TRUE(sheet.f_BoatNumber.empty());
    EXPECT_TRUE(sheet.f_customerName.empty());
    EXPECT_EQ(sheet.f_Spreader1height, 0);
    EXPECT_EQ(sheet.f_HullType, 0);

    // A distance that is no number leaves the rake as it was.
    auto typo = test::mobile_project(
        {{"Boat", "Boat_P|mm", "12000"}, {"Boat", "Boat_MastRakeEvaluationDist|mm", "x"}});
    t_BoatGenOD kept;
    // P is valid in this project, so only the unreadable distance can keep the rake from being
    // computed.
    kept.f_MastRakeDegre = 2.5f;
    kept.FillWithAppProject(typo.get(), nullptr, nullptr);
    EXPECT_EQ(kept.f_MastRakeDegre, 2.5f);

    t_BoatGenOD none;
    none.f_I = 10;
    none.f_RoofMaxWidth = 1.5f;
    none.f_ChainPlatesDistanceD1 = 0.7f;
    none.f_mast_MastBend = "Bent";
    // Without a project the sheet is still reset, and further than by a real one: the roof width
    // goes back to -1000000, where the import above kept 1.5. The chain plate distance D1 is left
    // alone.
    none.FillWithAppProject(nullptr, nullptr, nullptr);
    EXPECT_EQ(none.f_I, 0);
    EXPECT_EQ(none.f_RoofMaxWidth, -1000000.0f);
    EXPECT_EQ(none.f_ChainPlatesDistanceD1, 0.7f);
    EXPECT_EQ(none.f_HullForestayToBow, -100.0f);
    EXPECT_TRUE(none.f_mast_MastBend.empty());
    EXPECT_EQ(none.f_ModeIJPE, -1);
}

TEST(BoatSheet, CommentsAndInformation) {
    t_BoatGenOD sheet;
    TStringList lines;
    lines.Add("first");
    lines.Add("second");
    sheet.AjouteAuCommentaire(lines);
    // Lines are joined by CR LF with none after the last one.
    EXPECT_EQ(sheet.f_COMMENT, "first\r\nsecond");
    TStringList info;
    info.Add("old");
    // The list passed in is replaced, not extended: the old line is gone from the result.
    sheet.SaveInfoComplementaires(info);
    EXPECT_EQ(info.GetText(), "Commentaire : first\r\nsecond\r\n");
}

} // namespace
} // namespace tv
