/*
 * Checks the behaviour that measurement sheets share, through t_TestKindSheet, a small kind made
 * for the tests. Sail order values enter a sheet by name, one after another, or from stored XML,
 * and land in one indexed list, with a second list of equal length telling which parameters are
 * shown. Binding an order form supplies the labels and required marks that validation and the XML
 * names use. The last test follows a sheet through loading, KeepStoredForm and saving: it gives
 * back its stored bytes until a field changes.
 */
#include "foundation/date_text.h"
#include "measurement/prise_cotes.h"
#include "measurement/sail_order.h"
#include "order_fixtures.h"
#include "platform/exceptions.h"
#include "sheet_fixtures.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

using test::t_TestKindSheet;

TEST(SheetBase, ErrorMessagesAreJoinedByOneSeparator) {
    std::string errors;
    t_PriseCotesOD::AddErrorMessage(errors, "Luff");
    t_PriseCotesOD::AddErrorMessage(errors, "Foot");
    EXPECT_EQ(errors, "Luff; Foot");
}

struct SpecValueName {
    const char* name;
    int32_t values; // -1: the sheet becomes unreadable
};

// The number between the two underscores is the zero-based place of the value, and the list grows
// to reach it: place 3 gives four entries. A name with another prefix, no number or no second
// underscore is passed over without error, while a fractional or negative number, or one above
// 100000, raises EConvertError.
TEST(SheetBase, OrderFormValuesByName) {
    const SpecValueName cases[] = {
        {"SailSpecValue_3_Cloth", 4},
        {"SailSpecValue_0_", 1},
        {"SailSpecValue__x", 0},
        {"SailSpecValue_3", 0},
        {"Other_3_x", 0},
        {"SailSpecValue_1.5_x", -1},
        {"SailSpecValue_100001_x", -1},
        {"SailSpecValue_100000_x", 100001},
        {"SailSpecValue_-1_x", -1},
    };
    for (const SpecValueName& c : cases) {
        SCOPED_TRACE(c.name);
        t_TestKindSheet sheet;
        if (c.values < 0) {
            EXPECT_THROW(sheet.LoadSailSpecValue(c.name, "v"), EConvertError);
            continue;
        }
        sheet.LoadSailSpecValue(c.name, "v");
        ASSERT_EQ(sheet.SailSpecValues().GetCount(), c.values);
        EXPECT_EQ(sheet.SailSpecParamsVisible().GetCount(), c.values);
        if (c.values > 0) {
            EXPECT_EQ(sheet.SailSpecValues()[c.values - 1], "v");
            // Places skipped on the way are filled with empty text, so after place 3 the first
            // entry is blank; at place 0 the first entry is the value itself.
            EXPECT_EQ(sheet.SailSpecValues()[0], c.values == 1 ? "v" : "");
            // A value starts with its parameter hidden, which later lets a blank required value
            // pass validation.
            EXPECT_FALSE(sheet.SailSpecParamsVisible().GET_valeur(c.values - 1));
        }
    }
}

TEST(SheetBase, OrderFormBindingValidationAndVariables) {
    t_ListeSailSpec list(true);
    test::fill_spec_list(list);
    t_TestKindSheet sheet;
    sheet.InitWithListeSailSpec(&list, false);
    ASSERT_EQ(sheet.SailSpec(), list.FindByName("Mainsail"));
    for (const char* value : {"", "two", "", "12", "extra", "more"})
        sheet.AddSailSpecValue(value);

    // A required value left blank passes while its parameter is hidden.
    std::string errors;
    EXPECT_TRUE(sheet.IsValid(errors));
    sheet.f_SailSpecParamsVisible.SET_valeur(0, true);
    EXPECT_FALSE(sheet.IsValid(errors));
    EXPECT_EQ(errors, "Sail cloth");

    // Values beyond the parameters are named with nothing after their index.
    const std::string xml = sheet.GetXMLText();
    EXPECT_NE(xml.find("name=\"SailSpecValue_0_Sail cloth\""), std::string::npos);
    EXPECT_NE(xml.find("name=\"SailSpecValue_2_Remarks\""), std::string::npos);
    EXPECT_NE(xml.find("name=\"SailSpecValue_5_\" data=\"more\""), std::string::npos);

    EXPECT_EQ(sheet.GetExcelVarsPriseCotesNb(), 0);
    // Places 0 to 3 hold general values such as the date and the user's email. This kind adds no
    // measurement variables, so the order values start at 4: place 5 gives "two", and 10 is the
    // first place after the six values.
    EXPECT_EQ(sheet.GetExcelVarsValue(4), SheetVariableValue::Text(""));
    EXPECT_EQ(sheet.GetExcelVarsValue(5).GetText(), "two");
    EXPECT_TRUE(sheet.GetExcelVarsValue(5).singleByte);
    EXPECT_EQ(sheet.GetExcelVarsValue(10), SheetVariableValue{});
    EXPECT_EQ(sheet.GetExcelVarsValue(0).GetText(), date_to_text(sheet_today()));
    // The accented letter takes two bytes in UTF-8, so the four bytes compared below cover m, that
    // letter and t.
    sheet.f_GeneralVar_UserEmail = "m\xC3\xA9t\xC5\x93";
    // Single-byte texts: what the code page has stays, the rest becomes its substitute.
    EXPECT_EQ(sheet.GetExcelVarsValue(3).GetText().substr(0, 4), "m\xC3\xA9t");

    // The order form is found by its exact name.
    t_ListeSailSpec lower(true);
    lower.Add(t_SailSpec::create());
    lower.get_element(0)->f_Name = "mainsail";
    // A failed lookup has to clear the earlier binding; otherwise the sheet would go on using a
    // form of the first list.
    sheet.InitWithListeSailSpec(&lower, true);
    EXPECT_EQ(sheet.SailSpec(), nullptr);
}

TEST(SheetBase, BaseBehaviours) {
    t_TestKindSheet sheet;
    // A date that does not exist falls back to 31/12/1999 instead of raising an error.
    EXPECT_EQ(date_to_text(sheet.TextToDate("31/02/2020")), "31/12/1999");
    EXPECT_EQ(date_to_text(sheet.TextToDate("05/06/2024")), "05/06/2024");
    EXPECT_FALSE(sheet.AdjustForTargetParameter());
    EXPECT_FLOAT_EQ(sheet.TargetSeuil(), 0.001f);
    EXPECT_EQ(sheet.TargetType(), 0);
    EXPECT_EQ(sheet.TriangleVoile(), t_triangle{});
    EXPECT_EQ(DefaultSailEdgesMeasurements.mode, 1);
    EXPECT_FLOAT_EQ(DefaultSailEdgesMeasurements.leechLength, 10.3f);
    EXPECT_FLOAT_EQ(DefaultSailEdgesMeasurements.headTwist, 18.0f);

    sheet.f_X = 0.4f;
    sheet.f_idBateau = 3;
    sheet.f_identificateur = "GV2";
    sheet.f_TriangleVoile.drisse = {1, 2, 3};
    sheet.AddSailSpecValue("a");
    std::unique_ptr<IMeasurementSheet> copy = sheet.GetCopie();
    // A cast by reference throws on a mismatch, so this also proves that the copy is of the
    // sheet's own class.
    auto& copied = dynamic_cast<t_TestKindSheet&>(*copy);
    EXPECT_EQ(copied.f_idBateau, 3);
    EXPECT_EQ(copied.f_identificateur, "GV2");
    EXPECT_EQ(copied.f_TriangleVoile, sheet.f_TriangleVoile);
    EXPECT_EQ(copied.SailSpecValues().GetCount(), 1);
}

TEST(SheetBase, StoredSheetsKeepTheirBytesUntilChanged) {
    // Another prolog, two-space indentation and an element this kind does not know.
    const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<Sheet>\r\n  <info name=\"X\" "
                             "data=\"2.5\"/>\r\n  <info name=\"Colour\" data=\"red\"/>\r\n  <info "
                             "name=\"SailSpecValue_1_Reef\" data=\"two\"/>\r\n</Sheet>\r\n";
    const std::vector<uint8_t> stored = test::stored_text(text);
    t_TestKindSheet sheet;
    test::load_sheet(sheet, stored);
    EXPECT_FLOAT_EQ(sheet.f_X, 2.5f);
    // The one value sits at place 1, so place 0 is filled with a blank and the text opens with an
    // empty line.
    EXPECT_EQ(sheet.SailSpecValues().GetText(), "\r\ntwo\r\n");
    sheet.KeepStoredForm();
    EXPECT_EQ(test::stored_sheet(sheet), stored);
    std::unique_ptr<IMeasurementSheet> copy = sheet.GetCopie();
    EXPECT_EQ(test::stored_sheet(*copy), stored);

    // Changed: written whole in the program's own form, which reads back.
    sheet.f_X = 0.4f;
    // The field was assigned directly, with no call telling the sheet, so the save itself must
    // notice that the stored bytes no longer match.
    const std::vector<uint8_t> fresh = test::stored_sheet(sheet);
    EXPECT_NE(fresh, stored);
    t_TestKindSheet again;
    test::load_sheet(again, fresh);
    EXPECT_EQ(again.f_X, 0.4f);
    EXPECT_EQ(again.GetXMLText(), sheet.GetXMLText());
    EXPECT_EQ(again.GetXMLText().substr(0, 21), "<?xml version=\"1.0\"?>");

    for (const char* broken : {"<Sheet><info name=\"X\" data=\"1\"></Sheet>", "",
                               "<Sheet><info name=\"SailSpecValue_x1_y\" data=\"1\"/></Sheet>"}) {
        SCOPED_TRACE(broken);
        // Markup that does not close, empty text and an index that is no number end in the same
        // error. A stream that runs out, as below, gives EReadError instead.
        t_TestKindSheet unreadable;
        EXPECT_THROW(test::load_sheet(unreadable, test::stored_text(broken)), EStoredSheetUnreadable);
    }
    t_TestKindSheet pastTheEnd;
    std::vector<uint8_t> cut = stored;
    cut.resize(cut.size() - 3);
    EXPECT_THROW(test::load_sheet(pastTheEnd, cut), EReadError);
}

} // namespace
} // namespace tv
