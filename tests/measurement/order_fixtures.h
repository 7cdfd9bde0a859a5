// Order form lists built in code for the measurement tests.
#pragma once

#include "measurement/sail_order.h"
#include "platform/stream.h"
#include "support/byte_builder.h"
#include "support/stamps.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tv::test {

// Fills 4 by 2 pixels of four bytes, 32 bytes in all, with the same value, alpha included.
// Distinct values therefore tell pictures apart while their size stays the same.
inline RgbaPicture spec_picture(uint8_t p_grey) {
    RgbaPicture picture;
    picture.width = 4;
    picture.height = 2;
    picture.pixels.assign(4 * 2 * 4, p_grey);
    return picture;
}

// The form takes ownership of the parameter. The returned pointer lets the caller go on filling it
// in and stays usable only while the form keeps the parameter.
inline t_SailSpecParam* add_param(t_SailSpec& p_spec, const std::string& p_name, int32_t p_kind) {
    auto param = t_SailSpecParam::create();
    param->f_Name = p_name;
    param->f_Kind = p_kind;
    // Has to be read before the move, which leaves the unique_ptr empty.
    t_SailSpecParam* raw = param.get();
    p_spec.f_Params.Add(std::move(param));
    return raw;
}

inline void add_export(t_SailSpec& p_spec, const std::string& p_name, std::string_view p_template) {
    auto definition = std::make_unique<t_SailSpecExcelExport>();
    definition->f_Name = p_name;
    definition->f_TemplateFileName = p_name + ".xlsx";
    // The length comes from the view, so a template may contain zero bytes.
    definition->f_Template.WriteBuffer(p_template.data(), static_cast<int64_t>(p_template.size()));
    definition->f_VariableNames.Add("Cloth");
    definition->f_VariableNames.Add("BoatName");
    definition->f_Cells.Add("A1");
    // The second variable is given an empty cell on purpose, keeping both lists at two entries.
    definition->f_Cells.Add("");
    definition->f_BoatExportName = "Boat";
    p_spec.f_ExcelExports.Add(std::move(definition));
}

// Two order forms: a mainsail one with pages, categories, a parameter of each kind, options
// with conditions, comments and pictures, a rule of two key parameters and two export
// definitions; a genoa one with one parameter and no definition. The list carries a shared
// option list, logo, background, workbook, message and the five settings.
inline void fill_spec_list(t_ListeSailSpec& p_list) {
    p_list.f_LibraryVersion = "LIB-2024.1";
    auto colours = std::make_unique<t_SailSpecListeOptions>();
    colours->f_Name = "Colours";
    colours->f_Values.Add("Red");
    colours->f_Values.Add("Blue");
    p_list.f_OptionLists.Add(std::move(colours));

    auto main = t_SailSpec::create();
    main->f_Name = "Mainsail";
    main->f_Flag = true;
    main->f_ShowMaterials = true;
    for (const char* name : {"General", "Cloth"}) {
        auto page = std::make_unique<t_sailSpecPage>();
        page->f_Name = name;
        main->f_Pages.Add(std::move(page));
    }
    for (int32_t i = 0; i < 3; ++i) {
        auto category = std::make_unique<t_sailSpecCategory>();
        category->f_Name = std::string("Category ") + static_cast<char>('A' + i);
        // The first two categories point to the General and Cloth pages, which the form already
        // owns at this point; the third has no page, which covers the null case.
        category->f_Page = i < 2 ? main->f_Pages.get_element(i) : nullptr;
        main->f_Categories.Add(std::move(category));
    }
    t_SailSpecParam* cloth = add_param(*main, "Cloth", 0);
    cloth->f_Label = "Sail cloth";
    cloth->f_Required = true;
    cloth->AddOption("Dacron", "", "dacron.jpg", "Woven\r\npolyester");
    cloth->AddOption("Laminate", "[Reef] = 'two'", "laminate.jpg", "Light");
    // Spells the name of the shared option list created above in angle brackets, in place of a
    // literal option.
    cloth->AddOption("<Colours>", "", "", "");
    // The slots are indexed directly, so the options have to be added first. The third option is
    // left without a picture.
    cloth->f_OptionPictures[0].SetBitmap(spec_picture(30));
    cloth->f_OptionPictures[1].SetBitmap(spec_picture(60));
    cloth->f_VariableName = "CLOTH";
    cloth->f_TypeMesure = TM_LONGUEUR;
    cloth->f_Unite = TU_MM;
    cloth->f_Category = main->f_Categories.get_element(1);
    cloth->f_Condition = "[Reef] <> ''";
    cloth->f_Hint = "The cloth of the sail";
    cloth->f_PictureName = "cloth.jpg";
    cloth->f_Picture.SetBitmap(spec_picture(90));
    t_SailSpecParam* reef = add_param(*main, "Reef", 0);
    for (const char* option : {"one", "two", "three"})
        reef->AddOption(option, "", "", "");
    reef->f_Category = main->f_Categories.get_element(0);
    t_SailSpecParam* notes = add_param(*main, "Notes", 2);
    notes->f_Label = "Remarks";
    add_param(*main, "Number", 1);
    auto rule = std::make_unique<t_SailElemLoadingRule>();
    rule->f_ElementType = -4;
    rule->f_Text = "mould";
    // The keys are the form's own parameters, not copies, and their order, Reef then Cloth, is the
    // reverse of their order in the form.
    rule->f_KeyParams.Add(reef);
    rule->f_KeyParams.Add(cloth);
    // Nine names match three Reef options times three Cloth options. Indexes 0, 4 and 8 get an
    // empty name, the others mould1, mould2, mould3, mould5 and so on.
    for (int32_t i = 0; i < 9; ++i)
        rule->f_ElementNames.Add(i % 4 == 0 ? std::string() : "mould" + std::to_string(i));
    main->f_LoadingRules.Add(std::move(rule));
    // Called once the rule and the parameters it refers to are all in the form.
    main->RebindLoadingRules();
    add_export(*main, "Default", "PK\x03\x04template");
    add_export(*main, "Order", "second");
    p_list.Add(std::move(main));

    auto genoa = t_SailSpec::create();
    genoa->f_Name = "Genoa";
    add_param(*genoa, "Overlap", 1);
    p_list.Add(std::move(genoa));

    p_list.f_LogoFileName = "logo.jpg";
    p_list.f_Logo.SetBitmap(spec_picture(200));
    p_list.f_LogoUserChoice = false;
    p_list.f_BackgroundFileName = "sea.jpg";
    p_list.f_Background.SetBitmap(spec_picture(120));
    p_list.f_ExcelFileName = "process.xlsm";
    p_list.f_ExcelFile.WriteBuffer("workbook", 8);
    p_list.f_DisplayedMessage = "Prices change on 1 May";
    p_list.f_GenoaTackRefMode = 102;
    p_list.f_MainsailMeasurementMethod = 2;
    p_list.f_GenoaAttachmentsSource = 0;
    p_list.f_GenoaBarberPosMode = 1;
    p_list.f_GenoaBarberRingMethod = 3;
}

// Saves with an empty folder and a final argument of true, so no files need to exist on disk, and
// returns the bytes for comparison or reloading.
inline std::vector<uint8_t> spec_list_bytes(const t_ListeSailSpec& p_list, std::string_view p_stamp,
                                            int32_t p_value = 0) {
    TMemoryStream out;
    p_list.SaveToStream(out, stamp_of(p_stamp), p_value, std::string(), true);
    return out.Bytes();
}

// Copies the bytes into a new stream and rewinds it, since writing leaves the position at the end.
// An empty vector skips the write and gives an empty stream.
inline std::unique_ptr<TMemoryStream> bytes_stream(const std::vector<uint8_t>& p_bytes) {
    auto stream = std::make_unique<TMemoryStream>();
    if (!p_bytes.empty())
        stream->WriteBuffer(p_bytes.data(), static_cast<int64_t>(p_bytes.size()));
    stream->SetPosition(0);
    return stream;
}

// A library resource entry or text list: its name and its bytes.
using SpecResource = std::pair<std::string, std::string>;

// A resource stream as the authoring tool lays it out: header, entry table, entry data, text lists.
inline std::vector<uint8_t> resource_stream(const std::vector<SpecResource>& p_entries,
                                            const std::vector<SpecResource>& p_lists = {}) {
    ByteBuilder data;
    std::vector<int64_t> offsets;
    for (const auto& [name, bytes] : p_entries) {
        // Offsets count from the start of the entry data and point at the 8-byte length, not at
        // the content. For entries of 5 and 6 bytes they are 0 and 13.
        offsets.push_back(static_cast<int64_t>(data.size()));
        data.i64(static_cast<int64_t>(bytes.size())).raw(bytes);
    }
    ByteBuilder table;
    table.i32(static_cast<int32_t>(p_entries.size()));
    for (const auto& entry : p_entries)
        table.short_string(entry.first);
    // A second loop, because the names come first as one block and the offsets follow as another.
    for (int64_t offset : offsets)
        table.i64(offset);
    ByteBuilder lists;
    // Text lists have no offset table: each is a name, a length and its text, so a reader must
    // step over one to reach the next.
    lists.i32(static_cast<int32_t>(p_lists.size()));
    for (const auto& [name, text] : p_lists)
        lists.short_string(name).i64(static_cast<int64_t>(text.size())).raw(text);
    // The header is 25 bytes: nine for the stamp and eight for each of the two positions. The
    // second position is where the text lists begin; with one entry of 4 bytes the table takes 268
    // and the data 12, which gives 305.
    const int64_t a = 25;
    const int64_t b = a + static_cast<int64_t>(table.size() + data.size());
    ByteBuilder all;
    all.stamp("01022024").i64(a).i64(b).raw(table.str()).raw(data.str()).raw(lists.str());
    return all.data();
}

} // namespace tv::test
