// Sail order forms: the configurable order form of each sail type (parameters on pages and in
// categories, with conditions, options, pictures and hints), the rules that pick library elements
// from the chosen values, and the spreadsheet export definitions. A library, and every project,
// holds its order forms in a t_ListeSailSpec, read and written as one stream block.
//
// Texts are UTF-8 in memory. On the stream most texts are 256-byte short strings in Windows-1252
// (cut at 255 characters); option comments and option picture names are counted UTF-16.
#pragma once

#include "boat/project/measurement_sheet.h"
#include "foundation/listes.h"
#include "foundation/owned_or_borrowed.h"
#include "foundation/types.h"
#include "foundation/units.h"
#include "platform/contracts.h"
#include "platform/rgba_picture.h"
#include "platform/stream.h"
#include "platform/string_list.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// A list of the order forms' records. An owning list (given at creation) owns its elements and
// frees them; a list that does not own points at elements another list owns and never frees them.
template <class T> class t_SailSpecPointerList {
public:
    explicit t_SailSpecPointerList(bool p_owns = true) : f_owns(p_owns) {}
    t_SailSpecPointerList(const t_SailSpecPointerList&) = delete;
    t_SailSpecPointerList& operator=(const t_SailSpecPointerList&) = delete;
    virtual ~t_SailSpecPointerList() { Clear(); }

    int32_t GetCount() const { return static_cast<int32_t>(f_items.size()); }
    bool GetOwns() const { return f_owns; }
    // Without range check, as the program's lists are read.
    T* get_element(int32_t i) const { return f_items[static_cast<size_t>(i)].Get(); }
    // Appends to an owning list, which takes the element over.
    int32_t Add(std::unique_ptr<T> p_element) {
        TV_EXPECTS(f_owns);
        f_items.emplace_back(std::move(p_element));
        return GetCount() - 1;
    }
    // Appends to a list that does not own, which leaves the element to its owner.
    int32_t Add(T* p_element) {
        TV_EXPECTS(!f_owns);
        f_items.push_back(OwnedOrBorrowed<T>::Borrow(p_element));
        return GetCount() - 1;
    }
    // The position of that object, or -1.
    int32_t IndexOf(const T* p_element) const {
        for (size_t i = 0; i < f_items.size(); ++i)
            if (f_items[i].Get() == p_element)
                return static_cast<int32_t>(i);
        return -1;
    }
    // Exchanges the elements, each with its owner (not the ownership flags).
    void SwapElements(t_SailSpecPointerList& p_other) noexcept { f_items.swap(p_other.f_items); }
    // Empties the list, freeing the elements it owns.
    virtual void Clear() {
        std::vector<OwnedOrBorrowed<T>> items;
        items.swap(f_items);
    }

protected:
    std::vector<OwnedOrBorrowed<T>> f_items;
    bool f_owns;
};

// A picture of an order form: the bitmap, and the file bytes and kind it was read with, which
// are written again unchanged. A picture known only as a bitmap is encoded once (JPEG at quality
// 90, or a BMP file for streams that store no kind).
class t_SailSpecPicture {
public:
    bool Empty() const { return f_bitmap.Empty() && f_bytes.empty(); }
    const RgbaPicture& GetBitmap() const { return f_bitmap; }
    // A new picture: the stored bytes are forgotten.
    void SetBitmap(RgbaPicture p_bitmap);
    void Clear();
    // The stored file bytes and their kind (1 JPEG, else a bitmap file); empty when none.
    const std::vector<uint8_t>& GetBytes() const { return f_bytes; }
    int32_t GetKind() const { return f_kind; }

    // An Int32 kind when p_withKind, an Int64 byte count and the picture file's bytes.
    void ReadFromStream(TStream& p_stream, bool p_withKind);
    void WriteToStream(TStream& p_stream, bool p_withKind) const;

private:
    RgbaPicture f_bitmap;
    std::vector<uint8_t> f_bytes;
    int32_t f_kind = 1;
    // The JPEG file of a bitmap set in memory, made at its first writing.
    mutable std::vector<uint8_t> f_encoded;
};

// A page of the entry form.
class t_sailSpecPage {
public:
    std::string f_Name;
};

// A group of parameters on one page.
class t_sailSpecCategory {
public:
    std::string f_Name;
    // A page of the same order form, or nil.
    t_sailSpecPage* f_Page = nullptr;
    // Kept for the stream; -1 for none.
    int32_t f_PageIndex = -1;
};

// A named option list shared by all order forms of a list.
class t_SailSpecListeOptions {
public:
    std::string f_Name;
    TStringList f_Values;
};

// One parameter of an order form.
class t_SailSpecParam {
public:
    t_SailSpecParam() { Reset(); }
    static std::unique_ptr<t_SailSpecParam> create() { return std::make_unique<t_SailSpecParam>(); }

    // The new-parameter state: empty texts, a list choice, not required, no option, no unit, no
    // category and an empty picture.
    void Reset();
    // Empties the four option lists and frees the option pictures.
    void ClearOptions();
    // Appends one line to each option list and one empty picture; returns the option's index.
    int32_t AddOption(const std::string& p_value, const std::string& p_condition,
                      const std::string& p_pictureName, const std::string& p_comment);
    int32_t GetOptionCount() const { return f_OptionValues.GetCount(); }

    std::string f_Name;
    std::string f_Label;
    // 0 a choice among the options, 1 a one-line text, 2 a multi-line text.
    int32_t f_Kind = 0;
    bool f_Required = false;
    TStringList f_OptionValues;
    TStringList f_OptionConditions;
    TStringList f_OptionComments;
    TStringList f_OptionPictureNames;
    std::vector<t_SailSpecPicture> f_OptionPictures;
    std::string f_VariableName;
    t_TypeMesure f_TypeMesure = TM_SANSUNITE;
    t_Unite f_Unite = TU_NOUNIT;
    t_sailSpecCategory* f_Category = nullptr;
    int32_t f_CategoryIndex = -1;
    std::string f_Condition;
    std::string f_Hint;
    std::string f_PictureName;
    t_SailSpecPicture f_Picture;
};

class t_ListeSailSpecParam : public t_SailSpecPointerList<t_SailSpecParam> {
public:
    using t_SailSpecPointerList::t_SailSpecPointerList;
    static std::unique_ptr<t_ListeSailSpecParam> create(bool p_owns) {
        return std::make_unique<t_ListeSailSpecParam>(p_owns);
    }
    // The first parameter whose name equals the text exactly; -1 / nil when none.
    int32_t IndexOfName(const std::string& p_name) const;
    t_SailSpecParam* FindByName(const std::string& p_name) const;
};

class t_ListeSailSpecListeOptions : public t_SailSpecPointerList<t_SailSpecListeOptions> {
public:
    using t_SailSpecPointerList::t_SailSpecPointerList;
    // Exact name.
    t_SailSpecListeOptions* FindByName(const std::string& p_name) const;
};

class t_ListeSailSpecCategory : public t_SailSpecPointerList<t_sailSpecCategory> {
public:
    using t_SailSpecPointerList::t_SailSpecPointerList;
};

class t_ListeSailSpecPage : public t_SailSpecPointerList<t_sailSpecPage> {
public:
    using t_SailSpecPointerList::t_SailSpecPointerList;
};

// Which library element to load for which parameter values.
class t_SailElemLoadingRule {
public:
    // -4 the mould, -3 the cutting plans, other codes single layouts or materials.
    int32_t f_ElementType = -3;
    // The parameters whose values select the element, in key order (not owned).
    t_ListeSailSpecParam f_KeyParams{false};
    // Their indices in the order form's parameters, kept for the stream.
    t_liste_indice f_KeyParamIndexes;
    // One element name per combination of key values, in enumeration order; empty: none.
    TStringList f_ElementNames;
    // The key of each combination, parallel to the names; rebuilt, never stored.
    TStringList f_Keys;
    std::string f_Text;
};

class t_ListeSailElemLoadingRule : public t_SailSpecPointerList<t_SailElemLoadingRule> {
public:
    using t_SailSpecPointerList::t_SailSpecPointerList;
    t_SailElemLoadingRule* FindByElementType(int32_t p_type) const;
};

// One spreadsheet export definition.
class t_SailSpecExcelExport {
public:
    std::string f_Name;
    std::string f_TemplateFileName;
    TMemoryStream f_Template;
    TStringList f_VariableNames;
    TStringList f_Cells;
    std::string f_BoatExportName;
};

class t_ListeSailSpecExcelExport : public t_SailSpecPointerList<t_SailSpecExcelExport> {
public:
    using t_SailSpecPointerList::t_SailSpecPointerList;
    // Ignoring case.
    t_SailSpecExcelExport* FindByName(const std::string& p_name) const;
};

// What a stream writer of the order forms is asked for.
struct SailSpecWriteOptions {
    t_chaine8 stamp{};
    // The folder file names are made absolute against when files are read again.
    std::string folder;
    // True: pictures and files as they are in memory; false: read again from their files.
    bool keepLoaded = true;
};

// One order form.
class t_SailSpec {
public:
    t_SailSpec() { Reset(); }
    static std::unique_ptr<t_SailSpec> create() { return std::make_unique<t_SailSpec>(); }

    // Name empty, both flags false, the five lists emptied.
    void Reset();
    // A stream round trip of the source at "25042024", pictures and files as in memory.
    void CopyFrom(const t_SailSpec& p_source);
    // Rebuilds the keys and element names of every loading rule.
    void RebindLoadingRules();

    void SaveToStream(TStream& p_stream, const SailSpecWriteOptions& p_options) const;
    // Replaces the content by what the stream holds, read under that stamp.
    void LoadFromStream(TStream& p_stream, const t_chaine8& p_stamp);

    std::string f_Name;
    bool f_Flag = false;
    bool f_ShowMaterials = false;
    t_ListeSailSpecParam f_Params{true};
    t_ListeSailElemLoadingRule f_LoadingRules{true};
    t_ListeSailSpecCategory f_Categories{true};
    t_ListeSailSpecPage f_Pages{true};
    t_ListeSailSpecExcelExport f_ExcelExports{true};
};

// The order forms of a library or a project, with the library's shared data and settings.
class t_ListeSailSpec : public ISailSpecList, public t_SailSpecPointerList<t_SailSpec> {
public:
    explicit t_ListeSailSpec(bool p_owns = true);
    ~t_ListeSailSpec() override;
    static std::unique_ptr<t_ListeSailSpec> create(bool p_owns) {
        return std::make_unique<t_ListeSailSpec>(p_owns);
    }

    // Frees the order forms (when owning) and empties everything: both user-choice flags
    // false, the settings at their new-list values.
    void Clear() override;
    // The first order form of exactly that name, or nil.
    t_SailSpec* FindByName(const std::string& p_name) const;

    void SaveToStream(TStream& p_stream, const t_chaine8& p_stamp, int32_t p_value,
                      const std::string& p_folder, bool p_keepLoaded) const;
    // The form of a project: no folder, pictures and files as in memory.
    void SaveToStream(TStream& p_stream, const t_chaine8& p_stamp, int32_t p_reservedValue) const override;
    // Replaces the content by the block; returns the 32-bit value stored with it (0 before it).
    int32_t LoadFromStream(TStream& p_stream) override;
    // A stream round trip of the source at "25042024" (all content replaced).
    void CopyFrom(const t_ListeSailSpec& p_source);

    bool f_OwnsSpecs = true;
    std::string f_LibraryVersion;
    t_ListeSailSpecListeOptions f_OptionLists{true};
    std::string f_LogoFileName;
    std::string f_BackgroundFileName;
    t_SailSpecPicture f_Logo;
    t_SailSpecPicture f_Background;
    bool f_LogoUserChoice = true;
    bool f_BackgroundUserChoice = true;
    std::string f_ExcelFileName;
    TMemoryStream f_ExcelFile;
    std::string f_DisplayedMessage;
    int32_t f_GenoaAttachmentsSource = -1;
    int32_t f_GenoaTackRefMode = -1;
    int32_t f_GenoaBarberPosMode = 0;
    int32_t f_GenoaBarberRingMethod = 0;
    int32_t f_MainsailMeasurementMethod = -1;
};

// The stamp copies are made at.
inline constexpr std::string_view kSailSpecCopyStamp = "25042024";

// True when the condition holds for the values: the parameter tags "[name]" replaced (ignoring
// case) by the quoted values, everything lower-cased and run as a boolean expression of the
// script language. Values are used only when there is one line per parameter; otherwise each tag
// stands for an empty text. A condition that does not compile (an empty one too) is false.
bool EvalSailSpecCondition(const std::string& p_condition, const t_ListeSailSpecParam& p_params,
                           const TStringList* p_values);

struct TackRefModeSetting {
    int32_t mode = -1;
    bool userMayChoose = true;
};
// Above 98: mode = setting - 100, fixed for the user; otherwise the mode itself, free to change.
TackRefModeSetting DecodeTackRefModeSetting(int32_t p_setting);

} // namespace tv
