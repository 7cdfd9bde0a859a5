/*
 * Checks that lists of sail order forms survive being written to a byte stream and read back, and
 * that the model's defaults and lookups hold. Most stream tests fill a list from the shared
 * fixture, write it under a date stamp, load the bytes into a second list and compare fields or a
 * second writing. The stamp decides which groups the block carries, so writer and reader must
 * agree on it. Other tests build blocks by hand to reach failures the writer would not produce.
 * The model tests at the end need no stream and cover new and cleared states, name lookups and the
 * tack reference setting.
 */
#include "measurement/loading_rules.h"
#include "measurement/sail_order.h"
#include "order_fixtures.h"
#include "platform/exceptions.h"
#include "support/byte_builder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace tv {
namespace {

using test::bytes_stream;
using test::spec_list_bytes;

// Loads into a fresh list and hands over its ownership. An exception from the load passes through
// to the test, and pv_value is then left untouched; pass null when the returned value does not
// matter.
std::unique_ptr<t_ListeSailSpec> read_list(const std::vector<uint8_t>& p_bytes, int32_t* pv_value = nullptr) {
    auto list = std::make_unique<t_ListeSailSpec>(true);
    auto in = bytes_stream(p_bytes);
    const int32_t value = list->LoadFromStream(*in);
    if (pv_value)
        *pv_value = value;
    return list;
}

// Comparing bytes alone would miss a field that the writer drops, since both writings would lack
// it in the same way. The field checks that follow cover that, so a new field in the format needs
// its own check here and a value in the fixture that differs from its default.
TEST(SailSpecStream, RoundTripKeepsEverythingAndWritesTheSameBytes) {
    t_ListeSailSpec list(true);
    test::fill_spec_list(list);
    const std::vector<uint8_t> written = spec_list_bytes(list, "25042024", 77);

    t_ListeSailSpec back(true);
    auto in = bytes_stream(written);
    EXPECT_EQ(back.LoadFromStream(*in), 77);
    // The load must stop exactly at the end of the block: a reader that takes too little would
    // otherwise go unnoticed.
    EXPECT_EQ(in->Remaining(), 0);
    EXPECT_EQ(spec_list_bytes(back, "25042024", 77), written);

    EXPECT_EQ(back.f_LibraryVersion, "LIB-2024.1");
    ASSERT_EQ(back.f_OptionLists.GetCount(), 1);
    EXPECT_EQ(back.f_OptionLists.get_element(0)->f_Values.GetText(), "Red\r\nBlue\r\n");
    ASSERT_EQ(back.GetCount(), 2);
    const t_SailSpec& main = *back.FindByName("Mainsail");
    EXPECT_TRUE(main.f_Flag);
    EXPECT_TRUE(main.f_ShowMaterials);
    ASSERT_EQ(main.f_Pages.GetCount(), 2);
    // Links between objects are compared by address: the category must point at a page of the
    // loaded form itself. A category without a page has a null pointer and index -1.
    EXPECT_EQ(main.f_Categories.get_element(1)->f_Page, main.f_Pages.get_element(1));
    EXPECT_EQ(main.f_Categories.get_element(2)->f_Page, nullptr);
    EXPECT_EQ(main.f_Categories.get_element(2)->f_PageIndex, -1);
    const t_SailSpecParam& cloth = *main.f_Params.FindByName("Cloth");
    EXPECT_EQ(cloth.f_Label, "Sail cloth");
    EXPECT_TRUE(cloth.f_Required);
    EXPECT_EQ(cloth.f_OptionValues.GetText(), "Dacron\r\nLaminate\r\n<Colours>\r\n");
    EXPECT_EQ(cloth.f_OptionConditions[1], "[Reef] = 'two'");
    EXPECT_EQ(cloth.f_OptionComments[0], "Woven\r\npolyester");
    EXPECT_EQ(cloth.f_OptionPictureNames[1], "laminate.jpg");
    // The option lists run in parallel, so an option without a picture still holds an empty slot.
    // Here options 0 to 2 give three slots, and the last one is empty.
    EXPECT_EQ(cloth.f_OptionPictures.size(), 3u);
    EXPECT_FALSE(cloth.f_OptionPictures[1].GetBitmap().Empty());
    EXPECT_TRUE(cloth.f_OptionPictures[2].GetBitmap().Empty());
    EXPECT_EQ(cloth.f_Picture.GetBitmap().width, 4);
    EXPECT_EQ(cloth.f_VariableName, "CLOTH");
    EXPECT_EQ(cloth.f_TypeMesure, TM_LONGUEUR);
    EXPECT_EQ(cloth.f_Unite, TU_MM);
    EXPECT_EQ(cloth.f_Category, main.f_Categories.get_element(1));
    EXPECT_EQ(cloth.f_Condition, "[Reef] <> ''");
    EXPECT_EQ(cloth.f_Hint, "The cloth of the sail");
    EXPECT_EQ(main.f_Params.FindByName("Notes")->f_Kind, 2);
    const t_SailElemLoadingRule& rule = *main.f_LoadingRules.FindByElementType(-4);
    EXPECT_EQ(rule.f_Text, "mould");
    ASSERT_EQ(rule.f_KeyParams.GetCount(), 2);
    // Key parameters are pointers into the form's own parameter list, so the loaded rule must
    // refer to the loaded "Reef" and not to the one in the source list.
    EXPECT_EQ(rule.f_KeyParams.get_element(0), main.f_Params.FindByName("Reef"));
    EXPECT_EQ(rule.f_Keys[1], "[one][Laminate]");
    EXPECT_EQ(rule.f_ElementNames[1], "mould1");
    ASSERT_EQ(main.f_ExcelExports.GetCount(), 2);
    const t_SailSpecExcelExport& order = *main.f_ExcelExports.FindByName("ORDER");
    EXPECT_EQ(order.f_Template.Bytes(), (std::vector<uint8_t>{'s', 'e', 'c', 'o', 'n', 'd'}));
    EXPECT_EQ(order.f_Cells.GetCount(), 2);
    EXPECT_EQ(order.f_BoatExportName, "Boat");
    EXPECT_EQ(back.f_LogoFileName, "logo.jpg");
    EXPECT_FALSE(back.f_Logo.GetBitmap().Empty());
    EXPECT_FALSE(back.f_LogoUserChoice);
    EXPECT_TRUE(back.f_BackgroundUserChoice);
    EXPECT_EQ(back.f_ExcelFile.GetSize(), 8);
    EXPECT_EQ(back.f_DisplayedMessage, "Prices change on 1 May");
    // The raw setting is stored as it is; splitting 102 into a mode and a fixed choice is left to
    // DecodeTackRefModeSetting.
    EXPECT_EQ(back.f_GenoaTackRefMode, 102);
    EXPECT_EQ(back.f_MainsailMeasurementMethod, 2);
    EXPECT_EQ(back.f_GenoaAttachmentsSource, 0);
    EXPECT_EQ(back.f_GenoaBarberPosMode, 1);
    EXPECT_EQ(back.f_GenoaBarberRingMethod, 3);
}

// What an older stamp keeps of the fixture.
struct StampLoss {
    const char* stamp;
    // True means kept. It stands for the option picture names as well as the comments, which come
    // and go together in these cases.
    bool optionComments;
    bool optionConditions;
    // Also stands for the pages, the categories' page indexes and the parameter hints, which share
    // the fate of the parameter picture.
    bool pictures;
    // Expected number of Excel exports on the first form: 2 when the whole list is carried, 1 when
    // only "Default" is left.
    int32_t exports;
    int32_t barberRing;
};

TEST(SailSpecStream, OlderStampsLoseTheGroupsTheyDidNotHave) {
    t_ListeSailSpec list(true);
    test::fill_spec_list(list);
    // The stamps read as day, month, year and run from newest to oldest, each keeping no more than
    // the one before. For example 05042023 has lost the option comments but still has the
    // conditions, while 27102019 has lost both.
    const StampLoss cases[] = {
        {"05042023", false, true, true, 2, 0},   {"27102019", false, false, true, 2, 0},
        {"07012012", false, false, true, 1, 0},  {"05092011", false, false, true, 1, 0},
        {"14082011", false, false, false, 1, 0},
    };
    for (const StampLoss& c : cases) {
        SCOPED_TRACE(c.stamp);
        const std::vector<uint8_t> written = spec_list_bytes(list, c.stamp);
        const auto backPtr = read_list(written);
        const t_ListeSailSpec& back = *backPtr;
        ASSERT_EQ(back.GetCount(), 2);
        const t_SailSpec& main = *back.get_element(0);
        const t_SailSpecParam& cloth = *main.f_Params.get_element(0);
        EXPECT_EQ(cloth.f_OptionComments[0].empty(), !c.optionComments);
        EXPECT_EQ(cloth.f_OptionPictureNames[0].empty(), !c.optionComments);
        EXPECT_EQ(cloth.f_OptionConditions[1].empty(), !c.optionConditions);
        EXPECT_EQ(main.f_Pages.GetCount(), c.pictures ? 2 : 0);
        EXPECT_EQ(cloth.f_Picture.GetBitmap().Empty(), !c.pictures);
        EXPECT_EQ(cloth.f_Hint.empty(), !c.pictures);
        // Without pages the index must fall back to -1, or it would point into an empty page list.
        EXPECT_EQ(main.f_Categories.get_element(1)->f_PageIndex, c.pictures ? 1 : -1);
        ASSERT_EQ(main.f_ExcelExports.GetCount(), c.exports);
        EXPECT_EQ(main.f_ExcelExports.get_element(0)->f_Name, "Default");
        EXPECT_EQ(back.f_GenoaBarberRingMethod, c.barberRing);
        EXPECT_EQ(back.get_element(1)->f_ExcelExports.GetCount(), 1);
        // Once the groups are lost, the same stamp writes what it read.
        const std::vector<uint8_t> again = spec_list_bytes(back, c.stamp);
        // The temporary list lives until the end of the whole expression, so dereferencing it
        // inside the call is valid.
        EXPECT_EQ(spec_list_bytes(*read_list(again), c.stamp), again);
    }
}

TEST(SailSpecStream, AbsentGroupsTakeTheirOldValues) {
    t_ListeSailSpec list(true);
    test::fill_spec_list(list);
    // The fixture holds values unlike the expected ones, such as 102 for the tack reference mode
    // and false for the logo choice. The -1 and true seen below therefore come from the loader's
    // defaults and not from the block.
    const auto old_ptr = read_list(spec_list_bytes(list, "02012012"));
    const t_ListeSailSpec& old = *old_ptr;
    EXPECT_EQ(old.f_LibraryVersion, "LIB-2024.1");
    EXPECT_TRUE(old.f_LogoUserChoice);
    EXPECT_TRUE(old.f_BackgroundUserChoice);
    EXPECT_TRUE(old.f_LogoFileName.empty());
    EXPECT_TRUE(old.f_ExcelFile.Bytes().empty());
    EXPECT_EQ(old.f_GenoaTackRefMode, -1);
    EXPECT_EQ(old.f_MainsailMeasurementMethod, -1);
    EXPECT_EQ(old.f_GenoaAttachmentsSource, -1);
    EXPECT_EQ(old.f_GenoaBarberPosMode, 0);

    // An earlier stamp still, where even the library version is absent and a fixed "20110901"
    // takes its place.
    const auto older_ptr = read_list(spec_list_bytes(list, "20082011"));
    const t_ListeSailSpec& older = *older_ptr;
    EXPECT_EQ(older.f_LibraryVersion, "20110901");
    EXPECT_EQ(older.f_OptionLists.GetCount(), 0);
    EXPECT_FALSE(older.get_element(0)->f_Flag);
    EXPECT_FALSE(older.get_element(0)->f_ShowMaterials);

    // Under 9 bytes: an empty list of the oldest form.
    int32_t value = -5;
    // Three bytes cannot hold the 9-byte stamp, yet this is accepted rather than thrown. The start
    // value of -5 shows that the 0 really comes from the load.
    const auto tiny_ptr = read_list({'1', '2', '3'}, &value);
    const t_ListeSailSpec& tiny = *tiny_ptr;
    EXPECT_EQ(value, 0);
    EXPECT_EQ(tiny.GetCount(), 0);
    EXPECT_EQ(tiny.f_LibraryVersion, "20110901");
    EXPECT_TRUE(tiny.f_LogoUserChoice);
}

// The label moves into the empty name and is itself left empty, so the text is not held twice.
TEST(SailSpecStream, ParametersWithoutNameTakeTheirLabel) {
    t_ListeSailSpec list(true);
    auto spec = t_SailSpec::create();
    test::add_param(*spec, "", 1)->f_Label = "Luff length";
    list.Add(std::move(spec));
    const auto backPtr = read_list(spec_list_bytes(list, "25042024"));
    const t_ListeSailSpec& back = *backPtr;
    const t_SailSpecParam& param = *back.get_element(0)->f_Params.get_element(0);
    EXPECT_EQ(param.f_Name, "Luff length");
    EXPECT_EQ(param.f_Label, "");
}

// The 32-bit count of picture-table entries of the first order form, right after its name
// and two flags, in a list of no option lists.
int32_t picture_entries(const std::vector<uint8_t>& p_bytes) {
    // The stamp takes 9 bytes, each 32-bit number 4 and each short string a fixed 256 whatever its
    // text, so the count starts at byte 535. Any change to the fields ahead of it must be followed
    // here.
    const size_t at = 9 + 4 + 256 + 4 + 4 + 256 + 2;
    int32_t count = 0;
    // Copying avoids a misaligned read at this odd offset. The block must hold at least 539 bytes,
    // as nothing here checks its length.
    std::memcpy(&count, p_bytes.data() + at, 4);
    return count;
}

TEST(SailSpecStream, PictureTableHoldsEachNameOnce) {
    t_ListeSailSpec list(true);
    auto spec = t_SailSpec::create();
    t_SailSpecParam* a = test::add_param(*spec, "A", 0);
    t_SailSpecParam* b = test::add_param(*spec, "B", 0);
    t_SailSpecParam* c = test::add_param(*spec, "C", 0);
    // Three pictures under two spellings of one name: A and B match exactly, C differs only in
    // case. The different values passed to spec_picture make it possible to tell which picture a
    // parameter ends up with.
    a->f_PictureName = "shared.jpg";
    a->f_Picture.SetBitmap(test::spec_picture(10));
    b->f_PictureName = "shared.jpg";
    b->f_Picture.SetBitmap(test::spec_picture(20));
    c->f_PictureName = "SHARED.jpg";
    c->f_Picture.SetBitmap(test::spec_picture(250));
    list.Add(std::move(spec));

    const std::vector<uint8_t> written = spec_list_bytes(list, "25042024");
    // "SHARED.jpg" and "shared.jpg" ignoring case sort as equals in their order: C's comes last.
    EXPECT_EQ(picture_entries(written), 2);
    const auto backPtr = read_list(written);
    const t_ListeSailSpec& back = *backPtr;
    const t_ListeSailSpecParam& params = back.get_element(0)->f_Params;
    // Every name finds the first entry equal ignoring case: A's picture.
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(params.get_element(i)->f_Picture.GetBytes(), params.get_element(0)->f_Picture.GetBytes());
    // All three pictures are equal by now, so one pixel is enough to rule out C's, which was made
    // with 250.
    EXPECT_NE(params.get_element(0)->f_Picture.GetBitmap().pixels.at(0), 250);
}

// A failed load must leave the target as it was, so the loader may not alter the list before the
// whole block has been read.
TEST(SailSpecStream, HostileBlocksFailWithoutChangingTheList) {
    t_ListeSailSpec list(true);
    test::fill_spec_list(list);
    const std::vector<uint8_t> good = spec_list_bytes(list, "25042024");
    // Starts a block with no option lists and the given number of order forms, so each case only
    // adds the bytes that matter to it. The builder is returned by value, which keeps the cases
    // independent.
    const auto header = [](int32_t p_specs) {
        test::ByteBuilder b;
        b.stamp("25042024").i32(0).short_string("v").i32(0).i32(p_specs);
        return b;
    };
    std::vector<std::vector<uint8_t>> hostile;
    // Neither a huge nor a negative count has data behind it; both must end in a read error.
    hostile.push_back(header(std::numeric_limits<int32_t>::max()).data());
    hostile.push_back(header(-1).data());
    // An order form whose picture table claims 2^31-1 entries.
    hostile.push_back(
        header(1).short_string("S").u8(0).u8(0).i32(std::numeric_limits<int32_t>::max()).data());
    // A picture whose length runs past the end.
    hostile.push_back(
        header(1).short_string("S").u8(0).u8(0).i32(1).short_string("p").i32(1).i64(1000).data());
    // A block cut inside a short string.
    hostile.push_back(std::vector<uint8_t>(good.begin(), good.begin() + 9 + 4 + 100));
    // A rule whose key parameter is not a parameter.
    {
        test::ByteBuilder b = header(1);
        b.short_string("S").u8(0).u8(0).i32(0).i32(0).i32(0).i32(0);
        // One rule of type -4 with one key parameter, index 3. The form has no parameters, so the
        // index is out of range although the bytes themselves are complete.
        b.i32(1).i32(-4).short_string("").i32(1).i32(3).i32(0).i32(0);
        hostile.push_back(b.data());
    }
    for (size_t i = 0; i < hostile.size(); ++i) {
        SCOPED_TRACE(i);
        t_ListeSailSpec target(true);
        test::fill_spec_list(target);
        auto in = bytes_stream(hostile[i]);
        // The expected exception is chosen by position: the bad parameter index gives a list
        // error, everything before it a read error. New cases must go ahead of that last one.
        if (i + 1 == hostile.size())
            EXPECT_THROW(target.LoadFromStream(*in), EListError);
        else
            EXPECT_THROW(target.LoadFromStream(*in), EReadError);
        // The target started from the same fixture as the good block, so writing it again must
        // give those bytes if nothing was touched.
        EXPECT_EQ(spec_list_bytes(target, "25042024"), good);
    }
}

// Three key parameters of 101 options each make 101 x 101 x 101 = 1,030,301 combinations. Writing
// such a rule works; the refusal comes when it is loaded.
TEST(SailSpecStream, TooManyCombinationsAreARefusedRule) {
    t_ListeSailSpec list(true);
    auto spec = t_SailSpec::create();
    auto rule = std::make_unique<t_SailElemLoadingRule>();
    for (int32_t p = 0; p < 3; ++p) {
        t_SailSpecParam* param = test::add_param(*spec, "P" + std::to_string(p), 0);
        for (int32_t o = 0; o < 101; ++o)
            param->AddOption(std::to_string(o), "", "", "");
        // The rule only refers to the parameter, which the form owns, so both must end up in the
        // same form.
        rule->f_KeyParams.Add(param);
    }
    spec->f_LoadingRules.Add(std::move(rule));
    list.Add(std::move(spec));
    const std::vector<uint8_t> written = spec_list_bytes(list, "25042024");
    t_ListeSailSpec target(true);
    auto in = bytes_stream(written);
    EXPECT_THROW(target.LoadFromStream(*in), EReadError);
}

TEST(SailSpecStream, CopiesAreRoundTrips) {
    t_ListeSailSpec list(true);
    test::fill_spec_list(list);
    t_ListeSailSpec copy(true);
    // A value that must vanish: if the copy merged instead of replacing, the bytes compared below
    // would differ.
    copy.f_DisplayedMessage = "replaced";
    copy.CopyFrom(list);
    EXPECT_EQ(spec_list_bytes(copy, "25042024"), spec_list_bytes(list, "25042024"));

    t_SailSpec spec;
    spec.f_Name = "old";
    spec.CopyFrom(*list.get_element(0));
    EXPECT_EQ(spec.f_Name, "Mainsail");
    EXPECT_EQ(spec.f_Params.GetCount(), 4);
    // The copied rule must point at the copy's own parameter. A pointer taken over unchanged would
    // still lead into the source list and dangle once that list is gone.
    EXPECT_EQ(spec.f_LoadingRules.get_element(0)->f_KeyParams.get_element(1), spec.f_Params.get_element(0));
}

TEST(SailSpecModel, NewResetAndClearStates) {
    t_ListeSailSpec list(true);
    EXPECT_TRUE(list.f_LogoUserChoice);
    EXPECT_TRUE(list.f_BackgroundUserChoice);
    EXPECT_EQ(list.f_GenoaAttachmentsSource, -1);
    EXPECT_EQ(list.f_GenoaTackRefMode, -1);
    EXPECT_EQ(list.f_GenoaBarberPosMode, 0);
    EXPECT_EQ(list.f_GenoaBarberRingMethod, 0);
    EXPECT_EQ(list.f_MainsailMeasurementMethod, -1);
    test::fill_spec_list(list);
    // Clearing is not the same as starting anew: both user choice flags are true in a new list but
    // false after Clear, while the tack reference mode returns to -1 in both.
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_FALSE(list.f_LogoUserChoice);
    EXPECT_FALSE(list.f_BackgroundUserChoice);
    EXPECT_TRUE(list.f_Logo.Empty());
    EXPECT_EQ(list.f_GenoaTackRefMode, -1);
    EXPECT_EQ(list.f_GenoaBarberRingMethod, 0);
    EXPECT_EQ(list.f_ExcelFile.GetSize(), 0);

    t_SailSpecParam param;
    EXPECT_EQ(param.f_TypeMesure, TM_SANSUNITE);
    EXPECT_EQ(param.f_Unite, TU_NOUNIT);
    EXPECT_EQ(param.f_CategoryIndex, -1);
    // AddOption returns the index of the new option and extends every parallel list, so the
    // picture slots grow to two even though no bitmap is given.
    EXPECT_EQ(param.AddOption("a", "c", "p", "x"), 0);
    EXPECT_EQ(param.AddOption("b", "", "", ""), 1);
    EXPECT_EQ(param.f_OptionPictures.size(), 2u);
    param.ClearOptions();
    EXPECT_EQ(param.f_OptionComments.GetCount(), 0);
    EXPECT_TRUE(param.f_OptionPictures.empty());
    EXPECT_EQ(t_sailSpecCategory{}.f_PageIndex, -1);
    EXPECT_EQ(t_SailElemLoadingRule{}.f_ElementType, -3);
}

TEST(SailSpecModel, NameLookups) {
    t_ListeSailSpec list(true);
    test::fill_spec_list(list);
    EXPECT_EQ(list.FindByName("Mainsail"), list.get_element(0));
    // Forms, parameters and option lists are found by exact case, whereas Excel exports ignore it,
    // as "dEfAuLt" shows below. A failed lookup gives null, or -1 for an index.
    EXPECT_EQ(list.FindByName("mainsail"), nullptr);
    const t_SailSpec& main = *list.get_element(0);
    EXPECT_EQ(main.f_Params.IndexOfName("Reef"), 1);
    EXPECT_EQ(main.f_Params.IndexOfName("reef"), -1);
    EXPECT_EQ(main.f_Params.FindByName("reef"), nullptr);
    EXPECT_EQ(list.f_OptionLists.FindByName("colours"), nullptr);
    EXPECT_NE(list.f_OptionLists.FindByName("Colours"), nullptr);
    EXPECT_EQ(main.f_ExcelExports.FindByName("dEfAuLt"), main.f_ExcelExports.get_element(0));
    EXPECT_EQ(main.f_LoadingRules.FindByElementType(-3), nullptr);
}

// A setting of 102 means mode 2 with no choice left to the user, the mode being what exceeds 100.
// Lower values such as 98 are the mode itself and leave the choice open, and -1 passes through
// unchanged.
TEST(SailSpecModel, TackReferenceModeSetting) {
    const TackRefModeSetting fixed = DecodeTackRefModeSetting(102);
    EXPECT_EQ(fixed.mode, 2);
    EXPECT_FALSE(fixed.userMayChoose);
    const TackRefModeSetting free = DecodeTackRefModeSetting(98);
    EXPECT_EQ(free.mode, 98);
    EXPECT_TRUE(free.userMayChoose);
    EXPECT_EQ(DecodeTackRefModeSetting(-1).mode, -1);
}

} // namespace
} // namespace tv
