// The stream form of the order-form list: a 9-byte stamp, then groups each present when the
// stamp is later than the date the group was introduced; the same stamp gates every nested part.
#include "measurement/sail_order.h"

#include "foundation/files.h"
#include "foundation/picture_blob.h"
#include "foundation/text_helpers.h"
#include "foundation/version_stream.h"
#include "platform/bmp_codec.h"
#include "platform/codecs.h"
#include "platform/exceptions.h"
#include "platform/jpeg_codec.h"
#include "platform/notifier.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

namespace tv {

namespace {

constexpr int64_t kStampBytes = 9;
constexpr int kSpecJpegQuality = 90;
// The least each stored item takes, for checking counts against the bytes left.
constexpr int64_t kMinOptionListBytes = kShortStringBytes + 4;
// Only the name is counted, though a stored form holds more: a lower bound is enough, while a
// value too high would refuse counts that are right.
constexpr int64_t kMinSpecBytes = kShortStringBytes;
constexpr int64_t kMinPictureEntryBytes = kShortStringBytes + 8;
// Counts the oldest layout: one text, the kind, the required byte, the option count, the variable
// name, the measure type, the unit and the category index. Fields that depend on the stamp must
// stay out of this sum, or older streams would be refused.
constexpr int64_t kMinParamBytes = kShortStringBytes + 4 + 1 + 4 + kShortStringBytes + 4 + 4 + 4;
constexpr int64_t kMinRuleBytes = 4 + 4 + 4;
constexpr int64_t kMinExportBytes = kShortStringBytes + 8 + 8 + 8;
// read_param turns a code above these limits into no unit, so an enumerator placed after them
// needs the limit moved as well.
constexpr int32_t kMaxTypeMesure = TM_MASS;
constexpr int32_t kMaxUnite = TU_MASS_LBS;

// True when the stamp is later than the date. Reader and writer must ask with the same date at the
// same place: the stream has no marks between fields, so one gate that differs shifts everything
// read after it.
bool apres(const VersionStamp& p_stamp, VersionDate p_date) {
    return version_is_after(p_date, p_stamp);
}

// A text longer than 8 characters is cut, and a shorter one leaves zeros behind it.
t_chaine8 stamp_from_text(std::string_view p_text) {
    t_chaine8 stamp{};
    std::copy_n(p_text.begin(), std::min(p_text.size(), size_t{8}), stamp.begin());
    return stamp;
}

// ---- files read again when pictures and files are not taken from memory -----------------------

// The file a stored name stands for, made absolute against the folder. A name leading outside
// the folder (an absolute name, or one through "..") counts as missing.
std::string confined_path(const std::string& p_name, const std::string& p_folder, bool& pv_refused) {
    // The name must not be empty, since its first character is read below; both callers test for
    // that. The path is returned even for a refused name, so that the message can show it.
    pv_refused = false;
    // A colon anywhere in the name counts as absolute, which covers drive forms such as C:x.
    const bool absolute =
        p_name.front() == '/' || p_name.front() == '\\' || p_name.find(':') != std::string::npos;
    bool parent = false;
    size_t start = 0;
    // Walks the segments between slashes of either kind. In "a/../b" they start at 0, 2 and 5; the
    // next start, 7, is past the length 6 and ends the loop. A whole segment is compared, so "..a"
    // is not taken for a parent step.
    while (start <= p_name.size()) {
        const size_t end = std::min(p_name.find_first_of("/\\", start), p_name.size());
        if (p_name.compare(start, end - start, "..") == 0)
            parent = true;
        start = end + 1;
    }
    // Without a folder there is nothing to hold a name against, so every name is refused.
    pv_refused = absolute || parent || p_folder.empty();
    return make_absolute_path(p_name, p_folder);
}

void report_missing(const std::string& p_path) {
    ShowMessage("File not found: \r\n" + wrap_long_path(p_path));
}

// The bytes of a named file, or none (with the message) when it is missing or refused.
std::vector<uint8_t> read_named_file(const std::string& p_name, const std::string& p_folder) {
    if (p_name.empty())
        return {};
    bool refused = false;
    const std::string path = confined_path(p_name, p_folder, refused);
    // With an error_code the test does not throw: a path that cannot be examined gives false and
    // is reported like a missing file.
    std::error_code error;
    if (refused || !std::filesystem::is_regular_file(path, error)) {
        report_missing(path);
        return {};
    }
    // The file can still fail to read after the test above. The cause goes to the log, the user
    // sees the usual message and the caller gets no bytes.
    try {
        return read_file_bytes(path);
    } catch (const Exception& e) {
        Log(e.Message());
        report_missing(path);
        return {};
    }
}

// A blob is written on every path, because the reader expects one after each name. An empty name
// leads to the last call silently and a refused one leads there after the message; any other name
// is passed on as a path.
void write_named_picture(TStream& p_stream, const std::string& p_name, const std::string& p_folder,
                         bool p_withKind) {
    bool refused = false;
    if (!p_name.empty()) {
        const std::string path = confined_path(p_name, p_folder, refused);
        if (!refused) {
            WritePictureBlob(p_stream, RgbaPicture{}, path, std::string(), false, p_withKind, true);
            return;
        }
        report_missing(path);
    }
    WritePictureBlob(p_stream, RgbaPicture{}, std::string(), std::string(), true, p_withKind, true);
}

// With keepLoaded the picture in memory is written; otherwise p_picture is not used and the
// picture comes from the named file. The kind is gated on the same date as in the two readers that
// call ReadFromStream.
void write_picture(TStream& p_stream, const t_SailSpecPicture& p_picture, const std::string& p_name,
                   const VersionStamp& p_stamp, const SailSpecWriteOptions& p_options) {
    const bool withKind = apres(p_stamp, VersionDate("23102013"));
    if (p_options.keepLoaded)
        p_picture.WriteToStream(p_stream, withKind);
    else
        write_named_picture(p_stream, p_name, p_options.folder, withKind);
}

// ---- attached bytes -----------------------------------------------------------------------------

void write_bytes(TStream& p_stream, const uint8_t* p_data, int64_t p_count) {
    // The length goes out even when it is zero, to keep the reader in step; the pointer may then
    // be null, as it is not used.
    p_stream.WriteInt64(p_count);
    if (p_count > 0)
        p_stream.WriteBuffer(p_data, p_count);
}

// Writes the layout that read_attached expects. Without keepLoaded a missing or refused file gives
// a length of zero, and the save goes on.
void write_attached(TStream& p_stream, const TMemoryStream& p_bytes, const std::string& p_fileName,
                    const SailSpecWriteOptions& p_options) {
    const std::vector<uint8_t> bytes =
        p_options.keepLoaded ? p_bytes.Bytes() : read_named_file(p_fileName, p_options.folder);
    write_bytes(p_stream, bytes.data(), static_cast<int64_t>(bytes.size()));
}

// A 64-bit length and that many bytes; a negative length, or one past the end, is a read error.
void read_attached(TStream& p_stream, TMemoryStream& pv_bytes) {
    const int64_t count = p_stream.ReadInt64();
    // Tested before the target is cleared, so a negative length leaves the target as it was.
    if (count < 0)
        throw EReadError("A file stored with the sail order forms has a negative length.");
    pv_bytes.Clear();
    if (count > 0) {
        const std::vector<uint8_t> bytes = p_stream.ReadBytes(count);
        pv_bytes.WriteBuffer(bytes.data(), count);
    }
    // Writing moved the position to the end; the next reader must start at the first byte.
    pv_bytes.SetPosition(0);
}

// The bytes are copied out before the target is cleared, so passing the same stream twice does not
// lose them.
void copy_memory_stream(TMemoryStream& pv_target, const TMemoryStream& p_source) {
    const std::vector<uint8_t> bytes = p_source.Bytes();
    pv_target.Clear();
    if (!bytes.empty())
        pv_target.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    pv_target.SetPosition(0);
}

void write_bool(TStream& p_stream, bool p_value) {
    p_stream.WriteUInt8(p_value ? 1 : 0);
}

// ---- the picture table of an order form -------------------------------------------------------

struct PictureEntry {
    std::string name;
    // Points into the order form the table was built from, so a table must not outlive that form
    // or a change to its parameters.
    const t_SailSpecPicture* picture = nullptr;
};

// Gathers the pictures of the parameters and their options by name, so that one used in several
// places is stored once. read_spec hands them back by name through find_picture.
std::vector<PictureEntry> picture_table(const t_SailSpec& p_spec) {
    std::vector<PictureEntry> table;
    for (int32_t i = 0; i < p_spec.f_Params.GetCount(); ++i) {
        const t_SailSpecParam& param = *p_spec.f_Params.get_element(i);
        table.push_back({param.f_PictureName, &param.f_Picture});
        for (int32_t o = 0; o < param.GetOptionCount(); ++o)
            table.push_back({param.f_OptionPictureNames[o], &param.f_OptionPictures[static_cast<size_t>(o)]});
    }
    // Sorting brings equal names together for the pass below, and a stable sort keeps the one
    // gathered first in front: "b", "a", "b" becomes "a", "b", "b", of which "a" and the first "b"
    // are kept.
    std::stable_sort(table.begin(), table.end(), [](const PictureEntry& a, const PictureEntry& b) {
        return compare_text_ignore_case(a.name, b.name) < 0;
    });
    std::vector<PictureEntry> kept;
    // Only neighbours are compared, which relies on the sort above. Entries with an empty name
    // also come down to one.
    for (size_t i = 0; i < table.size(); ++i)
        if (i == 0 || table[i].name != table[i - 1].name)
            kept.push_back(table[i]);
    return kept;
}

// The picture of the first entry whose name equals the text ignoring case, or an empty one.
t_SailSpecPicture find_picture(const std::vector<std::pair<std::string, t_SailSpecPicture>>& p_table,
                               const std::string& p_name) {
    // A name the table lacks is not an error. The result is returned by value, so each parameter
    // or option gets a picture object of its own.
    for (const auto& [name, picture] : p_table)
        if (compare_text_ignore_case(name, p_name) == 0)
            return picture;
    return t_SailSpecPicture{};
}

// ---- parameters ---------------------------------------------------------------------------------

void write_param(TStream& p_stream, const t_SailSpecParam& p_param, int32_t p_categoryIndex,
                 const VersionStamp& S) {
    // Older stamps hold a single text here: the label is written, and read_param takes it as the
    // name.
    if (apres(S, VersionDate("17082011")))
        write_short_string(p_stream, p_param.f_Name);
    write_short_string(p_stream, p_param.f_Label);
    p_stream.WriteInt32(p_param.f_Kind);
    write_bool(p_stream, p_param.f_Required);
    p_stream.WriteInt32(p_param.GetOptionCount());
    // The option lists run in parallel: index o in the values, conditions, comments and picture
    // names belongs to one option, so each list needs an entry for every option.
    for (int32_t o = 0; o < p_param.GetOptionCount(); ++o) {
        write_short_string(p_stream, p_param.f_OptionValues[o]);
        if (apres(S, VersionDate("27102019")))
            write_short_string(p_stream, p_param.f_OptionConditions[o]);
        if (apres(S, VersionDate("05042023"))) {
            write_string_to_stream(p_stream, p_param.f_OptionComments[o]);
            write_string_to_stream(p_stream, p_param.f_OptionPictureNames[o]);
        }
    }
    write_short_string(p_stream, p_param.f_VariableName);
    p_stream.WriteInt32(p_param.f_TypeMesure);
    p_stream.WriteInt32(p_param.f_Unite);
    p_stream.WriteInt32(p_categoryIndex);
    if (apres(S, VersionDate("15082011"))) {
        write_short_string(p_stream, p_param.f_Condition);
        write_short_string(p_stream, p_param.f_Hint);
        write_short_string(p_stream, p_param.f_PictureName);
    }
}

void read_param(TStream& p_stream, t_SailSpecParam& pv_param, const VersionStamp& S) {
    pv_param.f_Name = read_short_string(p_stream);
    if (apres(S, VersionDate("17082011")))
        pv_param.f_Label = read_short_string(p_stream);
    // An empty name gives way to the label: "" and "Luff" become the name "Luff" with an empty
    // label. With an older stamp the single text has already gone into the name.
    if (pv_param.f_Name.empty()) {
        pv_param.f_Name = pv_param.f_Label;
        pv_param.f_Label.clear();
    }
    pv_param.f_Kind = p_stream.ReadInt32();
    pv_param.f_Required = p_stream.ReadBoolean();
    const int32_t options = p_stream.ReadCount(kShortStringBytes);
    for (int32_t o = 0; o < options; ++o) {
        const std::string value = read_short_string(p_stream);
        std::string condition, comment, pictureName;
        if (apres(S, VersionDate("27102019")))
            condition = read_short_string(p_stream);
        if (apres(S, VersionDate("05042023"))) {
            comment = read_counted_string(p_stream);
            pictureName = read_counted_string(p_stream);
        }
        // The stream holds the comment before the picture name, while AddOption takes them the
        // other way round. Fields the stamp does not carry are passed as empty strings.
        pv_param.AddOption(value, condition, pictureName, comment);
    }
    pv_param.f_VariableName = read_short_string(p_stream);
    // Codes this program does not know stand for no unit.
    const int32_t typeMesure = p_stream.ReadInt32();
    pv_param.f_TypeMesure = typeMesure >= 0 && typeMesure <= kMaxTypeMesure
                                ? static_cast<t_TypeMesure>(typeMesure)
                                : TM_SANSUNITE;
    const int32_t unite = p_stream.ReadInt32();
    pv_param.f_Unite = unite >= 0 && unite <= kMaxUnite ? static_cast<t_Unite>(unite) : TU_NOUNIT;
    // Only the index is known here; read_spec turns it into a pointer after the whole form has
    // been read.
    pv_param.f_CategoryIndex = p_stream.ReadInt32();
    if (apres(S, VersionDate("15082011"))) {
        pv_param.f_Condition = read_short_string(p_stream);
        pv_param.f_Hint = read_short_string(p_stream);
        pv_param.f_PictureName = read_short_string(p_stream);
    }
}

// ---- export definitions -------------------------------------------------------------------------

void write_export(TStream& p_stream, const t_SailSpecExcelExport& p_export, const VersionStamp& S,
                  const SailSpecWriteOptions& p_options) {
    // This date brings in both the definition's name and the boat export name. write_spec puts a
    // count before the definitions from the same date on, so the two tests must change together.
    const bool named = apres(S, VersionDate("08012012"));
    if (named)
        write_short_string(p_stream, p_export.f_Name);
    write_short_string(p_stream, p_export.f_TemplateFileName);
    if (named)
        write_short_string(p_stream, p_export.f_BoatExportName);
    write_attached(p_stream, p_export.f_Template, p_export.f_TemplateFileName, p_options);
    write_strings_to_stream(p_export.f_VariableNames, p_stream);
    write_strings_to_stream(p_export.f_Cells, p_stream);
}

// Reads the fields in the order write_export puts them. A definition stored without a name gets
// the one that default_export gives.
std::unique_ptr<t_SailSpecExcelExport> read_export(TStream& p_stream, const VersionStamp& S) {
    auto definition = std::make_unique<t_SailSpecExcelExport>();
    const bool named = apres(S, VersionDate("08012012"));
    definition->f_Name = named ? read_short_string(p_stream) : std::string("Default");
    definition->f_TemplateFileName = read_short_string(p_stream);
    if (named)
        definition->f_BoatExportName = read_short_string(p_stream);
    read_attached(p_stream, definition->f_Template);
    read_strings_from_stream(definition->f_VariableNames, p_stream);
    read_strings_from_stream(definition->f_Cells, p_stream);
    return definition;
}

// Stands in where a form has no export definition: when the stream is too old to hold one, and
// when a form with an empty list is written. A form saved with no definition therefore comes back
// with one, if the stamp covers exports at all.
std::unique_ptr<t_SailSpecExcelExport> default_export() {
    auto definition = std::make_unique<t_SailSpecExcelExport>();
    definition->f_Name = "Default";
    return definition;
}

// ---- a whole order form ----------------------------------------------------------------------

std::unique_ptr<t_SailSpec> read_spec(TStream& p_stream, const VersionStamp& S) {
    // Works in two passes: the stored fields are read in the order write_spec puts them, then
    // indices and picture names are turned into pointers and pictures. The unique_ptr frees a
    // half-read form when a read throws.
    auto spec = std::make_unique<t_SailSpec>();
    spec->f_Name = read_short_string(p_stream);
    if (apres(S, VersionDate("22082011"))) {
        spec->f_Flag = p_stream.ReadBoolean();
        spec->f_ShowMaterials = p_stream.ReadBoolean();
    }
    const bool pictures = apres(S, VersionDate("15082011"));
    const bool withKind = apres(S, VersionDate("23102013"));
    // Holds the pictures until the parameters that name them have been read, as the table is
    // stored ahead of them. For stamps without pictures it stays empty, and every lookup gives an
    // empty picture.
    std::vector<std::pair<std::string, t_SailSpecPicture>> table;
    if (pictures) {
        const int32_t count = p_stream.ReadCount(kMinPictureEntryBytes);
        for (int32_t i = 0; i < count; ++i) {
            std::string name = read_short_string(p_stream);
            t_SailSpecPicture picture;
            picture.ReadFromStream(p_stream, withKind);
            table.emplace_back(std::move(name), std::move(picture));
        }
        const int32_t pages = p_stream.ReadCount(kShortStringBytes);
        for (int32_t i = 0; i < pages; ++i) {
            auto page = std::make_unique<t_sailSpecPage>();
            page->f_Name = read_short_string(p_stream);
            spec->f_Pages.Add(std::move(page));
        }
    }
    const int32_t categories = p_stream.ReadCount(kShortStringBytes);
    for (int32_t i = 0; i < categories; ++i) {
        auto category = std::make_unique<t_sailSpecCategory>();
        category->f_Name = read_short_string(p_stream);
        if (pictures)
            category->f_PageIndex = p_stream.ReadInt32();
        spec->f_Categories.Add(std::move(category));
    }
    const int32_t params = p_stream.ReadCount(kMinParamBytes);
    for (int32_t i = 0; i < params; ++i) {
        auto param = std::make_unique<t_SailSpecParam>();
        read_param(p_stream, *param, S);
        spec->f_Params.Add(std::move(param));
    }
    const int32_t rules = p_stream.ReadCount(kMinRuleBytes);
    for (int32_t i = 0; i < rules; ++i) {
        auto rule = std::make_unique<t_SailElemLoadingRule>();
        rule->f_ElementType = p_stream.ReadInt32();
        if (apres(S, VersionDate("27012014")))
            rule->f_Text = read_short_string(p_stream);
        // An index takes four bytes, which bounds the count. The indices are resolved in the last
        // loop of this function.
        const int32_t keys = p_stream.ReadCount(4);
        for (int32_t k = 0; k < keys; ++k)
            rule->f_KeyParamIndexes.ajouter(p_stream.ReadInt32());
        const int32_t names = p_stream.ReadCount(kShortStringBytes);
        for (int32_t n = 0; n < names; ++n)
            rule->f_ElementNames.Add(read_short_string(p_stream));
        spec->f_LoadingRules.Add(std::move(rule));
    }
    // There are three layouts by stamp: a counted list, one definition without a count, or
    // nothing, in which case a default definition is added.
    if (apres(S, VersionDate("06092011"))) {
        if (apres(S, VersionDate("08012012"))) {
            const int32_t count = p_stream.ReadCount(kMinExportBytes);
            for (int32_t i = 0; i < count; ++i)
                spec->f_ExcelExports.Add(read_export(p_stream, S));
        } else {
            spec->f_ExcelExports.Add(read_export(p_stream, S));
        }
    } else {
        spec->f_ExcelExports.Add(default_export());
    }

    // References are stored as indices: resolve them into this order form.
    for (int32_t i = 0; i < spec->f_Categories.GetCount(); ++i) {
        t_sailSpecCategory& category = *spec->f_Categories.get_element(i);
        // Such a stream holds no pages, so -1 makes the range test below give a null page.
        if (!pictures)
            category.f_PageIndex = -1;
        // An index outside the page list means no page and is not an error; categories of
        // parameters are treated the same way below.
        const int32_t page = category.f_PageIndex;
        category.f_Page =
            page >= 0 && page < spec->f_Pages.GetCount() ? spec->f_Pages.get_element(page) : nullptr;
    }
    for (int32_t i = 0; i < spec->f_Params.GetCount(); ++i) {
        t_SailSpecParam& param = *spec->f_Params.get_element(i);
        const int32_t category = param.f_CategoryIndex;
        param.f_Category = category >= 0 && category < spec->f_Categories.GetCount()
                               ? spec->f_Categories.get_element(category)
                               : nullptr;
        param.f_Picture = find_picture(table, param.f_PictureName);
        // Pictures are stored by option position, so f_OptionPictures must already have an entry
        // for each option that read_param added.
        for (int32_t o = 0; o < param.GetOptionCount(); ++o)
            param.f_OptionPictures[static_cast<size_t>(o)] =
                find_picture(table, param.f_OptionPictureNames[o]);
    }
    for (int32_t i = 0; i < spec->f_LoadingRules.GetCount(); ++i) {
        t_SailElemLoadingRule& rule = *spec->f_LoadingRules.get_element(i);
        for (int32_t k = 0; k < rule.f_KeyParamIndexes.GetCount(); ++k) {
            const int32_t index = rule.f_KeyParamIndexes.get_valeur(k);
            // Unlike a page or category index, a key index outside the list throws, and the form
            // is not loaded. The pointers refer to elements of f_Params, which must be complete by
            // now.
            if (index < 0 || index >= spec->f_Params.GetCount())
                throw EListError::IndexOutOfBounds(index);
            rule.f_KeyParams.Add(spec->f_Params.get_element(index));
        }
    }
    spec->RebindLoadingRules();
    return spec;
}

// The counterpart of read_spec, with the same field order and the same gates. Pages, categories
// and key parameters go out as positions in this form's own lists, so the pointers must refer to
// objects held there; a key position out of range makes read_spec throw.
void write_spec(TStream& p_stream, const t_SailSpec& p_spec, const VersionStamp& S,
                const SailSpecWriteOptions& p_options) {
    write_short_string(p_stream, p_spec.f_Name);
    if (apres(S, VersionDate("22082011"))) {
        write_bool(p_stream, p_spec.f_Flag);
        write_bool(p_stream, p_spec.f_ShowMaterials);
    }
    const bool pictures = apres(S, VersionDate("15082011"));
    if (pictures) {
        // The table goes before the parameters, which then store picture names only.
        const std::vector<PictureEntry> table = picture_table(p_spec);
        p_stream.WriteInt32(static_cast<int32_t>(table.size()));
        for (const PictureEntry& entry : table) {
            write_short_string(p_stream, entry.name);
            write_picture(p_stream, *entry.picture, entry.name, S, p_options);
        }
        p_stream.WriteInt32(p_spec.f_Pages.GetCount());
        for (int32_t i = 0; i < p_spec.f_Pages.GetCount(); ++i)
            write_short_string(p_stream, p_spec.f_Pages.get_element(i)->f_Name);
    }
    p_stream.WriteInt32(p_spec.f_Categories.GetCount());
    for (int32_t i = 0; i < p_spec.f_Categories.GetCount(); ++i) {
        const t_sailSpecCategory& category = *p_spec.f_Categories.get_element(i);
        write_short_string(p_stream, category.f_Name);
        if (pictures)
            p_stream.WriteInt32(p_spec.f_Pages.IndexOf(category.f_Page));
    }
    p_stream.WriteInt32(p_spec.f_Params.GetCount());
    for (int32_t i = 0; i < p_spec.f_Params.GetCount(); ++i) {
        const t_SailSpecParam& param = *p_spec.f_Params.get_element(i);
        write_param(p_stream, param, p_spec.f_Categories.IndexOf(param.f_Category), S);
    }
    p_stream.WriteInt32(p_spec.f_LoadingRules.GetCount());
    for (int32_t i = 0; i < p_spec.f_LoadingRules.GetCount(); ++i) {
        const t_SailElemLoadingRule& rule = *p_spec.f_LoadingRules.get_element(i);
        p_stream.WriteInt32(rule.f_ElementType);
        if (apres(S, VersionDate("27012014")))
            write_short_string(p_stream, rule.f_Text);
        // Positions are taken from the pointers in f_KeyParams and not from f_KeyParamIndexes, so
        // they match the parameters' order at the time of saving.
        p_stream.WriteInt32(rule.f_KeyParams.GetCount());
        for (int32_t k = 0; k < rule.f_KeyParams.GetCount(); ++k)
            p_stream.WriteInt32(p_spec.f_Params.IndexOf(rule.f_KeyParams.get_element(k)));
        p_stream.WriteInt32(rule.f_ElementNames.GetCount());
        for (int32_t n = 0; n < rule.f_ElementNames.GetCount(); ++n)
            write_short_string(p_stream, rule.f_ElementNames[n]);
    }
    if (apres(S, VersionDate("06092011"))) {
        // Null when the form has definitions of its own; otherwise it owns the single default that
        // the lambda below returns.
        const std::unique_ptr<t_SailSpecExcelExport> fallback =
            p_spec.f_ExcelExports.GetCount() == 0 ? default_export() : nullptr;
        const int32_t count = fallback ? 1 : p_spec.f_ExcelExports.GetCount();
        auto definition = [&](int32_t i) -> const t_SailSpecExcelExport& {
            return fallback ? *fallback : *p_spec.f_ExcelExports.get_element(i);
        };
        if (apres(S, VersionDate("08012012"))) {
            p_stream.WriteInt32(count);
            for (int32_t i = 0; i < count; ++i)
                write_export(p_stream, definition(i), S, p_options);
        } else {
            // This layout has no count and room for one definition: the first is written and
            // further ones are left out of the stream.
            write_export(p_stream, definition(0), S, p_options);
        }
    }
}

} // namespace

// ---- pictures -----------------------------------------------------------------------------------

void t_SailSpecPicture::ReadFromStream(TStream& p_stream, bool p_withKind) {
    // A stream without the kind field holds bitmap files, hence the fixed kind.
    const int32_t kind = p_withKind ? p_stream.ReadInt32() : kPictureBlobBmp;
    const int64_t count = p_stream.ReadInt64();
    if (count < 0)
        throw EReadError("A picture of the sail order forms has a negative length.");
    // Everything is read into locals and the members are set at the end, so a read error leaves
    // the picture as it was. Bytes that do not decode are not a read error.
    RgbaPicture bitmap;
    std::vector<uint8_t> bytes = p_stream.ReadBytes(count);
    if (!bytes.empty()) {
        std::string reason;
        if (!decode_picture_file(bytes.data(), bytes.size(), bitmap, reason))
            Log("A picture of the sail order forms does not decode (" + reason + "); its bytes are kept.");
    }
    f_bitmap = std::move(bitmap);
    f_bytes = std::move(bytes);
    // This cached JPEG was made from the bitmap just replaced and must not outlive it.
    f_encoded.clear();
    f_kind = kind;
}

void t_SailSpecPicture::WriteToStream(TStream& p_stream, bool p_withKind) const {
    if (p_withKind) {
        // Stored bytes are preferred to encoding again, so loading and saving a picture does not
        // cost quality. An empty picture takes this path too and gives its kind and a length of
        // zero.
        if (!f_bytes.empty() || f_bitmap.Empty()) {
            p_stream.WriteInt32(f_kind);
            write_bytes(p_stream, f_bytes.data(), static_cast<int64_t>(f_bytes.size()));
            return;
        }
        // Encoded on the first save and reused by later ones, even though the method is const.
        // Code that changes f_bitmap must clear f_encoded, or the old picture is written.
        if (f_encoded.empty())
            f_encoded = encode_jpeg(f_bitmap, kSpecJpegQuality);
        p_stream.WriteInt32(kPictureBlobJpeg);
        write_bytes(p_stream, f_encoded.data(), static_cast<int64_t>(f_encoded.size()));
        return;
    }
    // Streams without a kind hold bitmap files only.
    if (!f_bytes.empty() && f_kind != kPictureBlobJpeg) {
        write_bytes(p_stream, f_bytes.data(), static_cast<int64_t>(f_bytes.size()));
        return;
    }
    // Reached by JPEG bytes and by a bitmap without bytes: both go out as a BMP made from the
    // decoded pixels, or as a length of zero when there are none.
    const std::vector<uint8_t> bmp = f_bitmap.Empty() ? std::vector<uint8_t>{} : encode_bmp(f_bitmap);
    write_bytes(p_stream, bmp.data(), static_cast<int64_t>(bmp.size()));
}

// ---- order forms -----------------------------------------------------------------------------

void t_SailSpec::SaveToStream(TStream& p_stream, const SailSpecWriteOptions& p_options) const {
    // The stamp itself is not written here. The caller has to keep it and pass the same one to
    // LoadFromStream, which cannot tell the layout from the bytes.
    write_spec(p_stream, *this, VersionStamp(p_options.stamp), p_options);
}

void t_SailSpec::LoadFromStream(TStream& p_stream, const t_chaine8& p_stamp) {
    // The whole form is read before a member changes, so a read error leaves this form untouched.
    std::unique_ptr<t_SailSpec> lu = read_spec(p_stream, VersionStamp(p_stamp));
    // The old content goes with the read object.
    std::swap(f_Name, lu->f_Name);
    std::swap(f_Flag, lu->f_Flag);
    std::swap(f_ShowMaterials, lu->f_ShowMaterials);
    // Rules point to parameters, parameters to categories and categories to pages, so these lists
    // must change hands together; swapping only some would leave pointers into the content freed
    // on return.
    f_LoadingRules.SwapElements(lu->f_LoadingRules);
    f_Params.SwapElements(lu->f_Params);
    f_Categories.SwapElements(lu->f_Categories);
    f_Pages.SwapElements(lu->f_Pages);
    f_ExcelExports.SwapElements(lu->f_ExcelExports);
}

// ---- the list -----------------------------------------------------------------------------------

void t_ListeSailSpec::SaveToStream(TStream& p_stream, const t_chaine8& p_stamp, int32_t p_value,
                                   const std::string& p_folder, bool p_keepLoaded) const {
    const VersionStamp S(p_stamp);
    const SailSpecWriteOptions options{p_stamp, p_folder, p_keepLoaded};
    // The stamp goes first and without a gate, since it decides which of the fields below are
    // present.
    p_stream.WriteBuffer(p_stamp.data(), kStampBytes);
    // An older stamp has no place for the value, and LoadFromStream then returns 0.
    if (apres(S, VersionDate("03012012")))
        p_stream.WriteInt32(p_value);
    if (apres(S, VersionDate("31082011")))
        write_short_string(p_stream, f_LibraryVersion);
    if (apres(S, VersionDate("26102011"))) {
        p_stream.WriteInt32(f_OptionLists.GetCount());
        for (int32_t i = 0; i < f_OptionLists.GetCount(); ++i) {
            const t_SailSpecListeOptions& options_list = *f_OptionLists.get_element(i);
            write_short_string(p_stream, options_list.f_Name);
            p_stream.WriteInt32(options_list.f_Values.GetCount());
            for (int32_t v = 0; v < options_list.f_Values.GetCount(); ++v)
                write_short_string(p_stream, options_list.f_Values[v]);
        }
    }
    p_stream.WriteInt32(GetCount());
    for (int32_t i = 0; i < GetCount(); ++i)
        write_spec(p_stream, *get_element(i), S, options);
    // All groups below depend on this one, and LoadFromStream nests them inside the same test. A
    // group written ahead of this return has to be read outside that test.
    if (!apres(S, VersionDate("04012012")))
        return;
    write_short_string(p_stream, f_LogoFileName);
    write_picture(p_stream, f_Logo, f_LogoFileName, S, options);
    write_bool(p_stream, f_LogoUserChoice);
    write_short_string(p_stream, f_BackgroundFileName);
    write_picture(p_stream, f_Background, f_BackgroundFileName, S, options);
    write_bool(p_stream, f_BackgroundUserChoice);
    if (apres(S, VersionDate("23112012"))) {
        write_short_string(p_stream, f_ExcelFileName);
        write_attached(p_stream, f_ExcelFile, f_ExcelFileName, options);
    }
    if (apres(S, VersionDate("09122012")))
        write_short_string(p_stream, f_DisplayedMessage);
    // Each of these settings has a date of its own. A new one belongs at the end, with a later
    // date and a matching read in LoadFromStream; placed earlier under an existing date, it would
    // shift the fields of streams already saved.
    if (apres(S, VersionDate("29122016")))
        p_stream.WriteInt32(f_GenoaTackRefMode);
    if (apres(S, VersionDate("01022017")))
        p_stream.WriteInt32(f_MainsailMeasurementMethod);
    if (apres(S, VersionDate("02112022")))
        p_stream.WriteInt32(f_GenoaAttachmentsSource);
    if (apres(S, VersionDate("19062023")))
        p_stream.WriteInt32(f_GenoaBarberPosMode);
    if (apres(S, VersionDate("24042024")))
        p_stream.WriteInt32(f_GenoaBarberRingMethod);
}

void t_ListeSailSpec::SaveToStream(TStream& p_stream, const t_chaine8& p_stamp,
                                   int32_t p_reservedValue) const {
    // With keepLoaded true the bytes in memory are written and no file is read again, so the
    // folder can be empty.
    SaveToStream(p_stream, p_stamp, p_reservedValue, std::string(), true);
}

int32_t t_ListeSailSpec::LoadFromStream(TStream& p_stream) {
    // Read into a list of its own, which takes the place of this one's content only when the
    // whole block was read.
    t_ListeSailSpec lu(true);
    lu.Clear();
    t_chaine8 stamp = stamp_from_text("01082011");
    int32_t value = 0;
    if (p_stream.Remaining() < kStampBytes) {
        // Too short for a stamp: an empty list of the oldest form.
        p_stream.Seek(0, soEnd);
        lu.f_LibraryVersion = "20110901";
        lu.f_LogoUserChoice = true;
        lu.f_BackgroundUserChoice = true;
    } else {
        p_stream.ReadBuffer(stamp.data(), kStampBytes);
        const VersionStamp S(stamp);
        if (apres(S, VersionDate("03012012")))
            value = p_stream.ReadInt32();
        lu.f_LibraryVersion = apres(S, VersionDate("31082011")) ? read_short_string(p_stream) : "20110901";
        if (apres(S, VersionDate("26102011"))) {
            const int32_t lists = p_stream.ReadCount(kMinOptionListBytes);
            for (int32_t i = 0; i < lists; ++i) {
                auto options = std::make_unique<t_SailSpecListeOptions>();
                options->f_Name = read_short_string(p_stream);
                const int32_t values = p_stream.ReadCount(kShortStringBytes);
                for (int32_t v = 0; v < values; ++v)
                    options->f_Values.Add(read_short_string(p_stream));
                lu.f_OptionLists.Add(std::move(options));
            }
        }
        const int32_t specs = p_stream.ReadCount(kMinSpecBytes);
        for (int32_t i = 0; i < specs; ++i)
            lu.Add(read_spec(p_stream, S));
        // Set ahead of the gate, so that streams without the logo and background group get true
        // for both; the group overwrites them when it is present.
        lu.f_LogoUserChoice = true;
        lu.f_BackgroundUserChoice = true;
        if (apres(S, VersionDate("04012012"))) {
            const bool withKind = apres(S, VersionDate("23102013"));
            lu.f_LogoFileName = read_short_string(p_stream);
            lu.f_Logo.ReadFromStream(p_stream, withKind);
            lu.f_LogoUserChoice = p_stream.ReadBoolean();
            lu.f_BackgroundFileName = read_short_string(p_stream);
            lu.f_Background.ReadFromStream(p_stream, withKind);
            lu.f_BackgroundUserChoice = p_stream.ReadBoolean();
            if (apres(S, VersionDate("23112012"))) {
                lu.f_ExcelFileName = read_short_string(p_stream);
                read_attached(p_stream, lu.f_ExcelFile);
            }
            if (apres(S, VersionDate("09122012")))
                lu.f_DisplayedMessage = read_short_string(p_stream);
            // A setting the stamp does not carry keeps the value lu started with, and that value
            // replaces this list's own one below. Nothing of the old setting remains after a load.
            if (apres(S, VersionDate("29122016")))
                lu.f_GenoaTackRefMode = p_stream.ReadInt32();
            if (apres(S, VersionDate("01022017")))
                lu.f_MainsailMeasurementMethod = p_stream.ReadInt32();
            if (apres(S, VersionDate("02112022")))
                lu.f_GenoaAttachmentsSource = p_stream.ReadInt32();
            if (apres(S, VersionDate("19062023")))
                lu.f_GenoaBarberPosMode = p_stream.ReadInt32();
            if (apres(S, VersionDate("24042024")))
                lu.f_GenoaBarberRingMethod = p_stream.ReadInt32();
        }
    }

    // Take the content over; the old one goes with the read list, freed only when this list
    // owned it. A list that reads owns what it read.
    SwapElements(lu);
    // The order matters: lu holds the old elements after the swap and must get the old flag before
    // f_owns is overwritten, or the knowledge of who frees them is lost.
    lu.f_owns = f_owns;
    f_owns = true;
    f_OwnsSpecs = true;
    std::swap(f_LibraryVersion, lu.f_LibraryVersion);
    f_OptionLists.SwapElements(lu.f_OptionLists);
    std::swap(f_LogoFileName, lu.f_LogoFileName);
    std::swap(f_BackgroundFileName, lu.f_BackgroundFileName);
    std::swap(f_Logo, lu.f_Logo);
    std::swap(f_Background, lu.f_Background);
    f_LogoUserChoice = lu.f_LogoUserChoice;
    f_BackgroundUserChoice = lu.f_BackgroundUserChoice;
    std::swap(f_ExcelFileName, lu.f_ExcelFileName);
    // The bytes are copied here, not swapped like the strings, and the stream is left at position
    // 0.
    copy_memory_stream(f_ExcelFile, lu.f_ExcelFile);
    std::swap(f_DisplayedMessage, lu.f_DisplayedMessage);
    f_GenoaAttachmentsSource = lu.f_GenoaAttachmentsSource;
    f_GenoaTackRefMode = lu.f_GenoaTackRefMode;
    f_GenoaBarberPosMode = lu.f_GenoaBarberPosMode;
    f_GenoaBarberRingMethod = lu.f_GenoaBarberRingMethod;
    f_MainsailMeasurementMethod = lu.f_MainsailMeasurementMethod;
    // The number given to SaveToStream as p_value, or 0 when the stamp is too old or the stream
    // too short to carry it.
    return value;
}

} // namespace tv
