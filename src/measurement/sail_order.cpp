/*
 * Manages the contents of sail order forms: resetting them, looking records up by name or type,
 * and copying whole forms or lists. Copies go through a memory stream, so a copy shares no object
 * with its source and carries what the stream format stores. Records refer to one another by plain
 * pointers (rules to parameters, parameters to categories, categories to pages), which dictates
 * the order in which a form is emptied.
 */
#include "measurement/sail_order.h"

#include "measurement/loading_rules.h"
#include "platform/codecs.h"

#include <algorithm>

namespace tv {

// ---- parameters ---------------------------------------------------------------------------------

void t_SailSpecParam::Reset() {
    f_Name.clear();
    f_Label.clear();
    f_Kind = 0;
    f_Required = false;
    ClearOptions();
    f_VariableName.clear();
    f_TypeMesure = TM_SANSUNITE;
    f_Unite = TU_NOUNIT;
    // Only the pointer is dropped; the category belongs to the order form's own list.
    f_Category = nullptr;
    f_CategoryIndex = -1;
    f_Condition.clear();
    f_Hint.clear();
    f_PictureName.clear();
    f_Picture.Clear();
}

void t_SailSpecParam::ClearOptions() {
    f_OptionValues.Clear();
    f_OptionConditions.Clear();
    f_OptionComments.Clear();
    f_OptionPictureNames.Clear();
    f_OptionPictures.clear();
}

int32_t t_SailSpecParam::AddOption(const std::string& p_value, const std::string& p_condition,
                                   const std::string& p_pictureName, const std::string& p_comment) {
    // The four text lists and the pictures are parallel: index i describes one option in all five.
    // Adding to or deleting from one of them alone would pair values with the wrong conditions or
    // pictures.
    const int32_t index = f_OptionValues.Add(p_value);
    f_OptionConditions.Add(p_condition);
    f_OptionComments.Add(p_comment);
    f_OptionPictureNames.Add(p_pictureName);
    f_OptionPictures.emplace_back();
    return index;
}

// ---- lists --------------------------------------------------------------------------------------

int32_t t_ListeSailSpecParam::IndexOfName(const std::string& p_name) const {
    for (int32_t i = 0; i < GetCount(); ++i)
        if (get_element(i)->f_Name == p_name)
            return i;
    return -1;
}

t_SailSpecParam* t_ListeSailSpecParam::FindByName(const std::string& p_name) const {
    const int32_t i = IndexOfName(p_name);
    return i >= 0 ? get_element(i) : nullptr;
}

t_SailSpecListeOptions* t_ListeSailSpecListeOptions::FindByName(const std::string& p_name) const {
    for (const OwnedOrBorrowed<t_SailSpecListeOptions>& options : f_items)
        if (options->f_Name == p_name)
            return options.Get();
    return nullptr;
}

t_SailElemLoadingRule* t_ListeSailElemLoadingRule::FindByElementType(int32_t p_type) const {
    for (const OwnedOrBorrowed<t_SailElemLoadingRule>& rule : f_items)
        if (rule->f_ElementType == p_type)
            return rule.Get();
    return nullptr;
}

t_SailSpecExcelExport* t_ListeSailSpecExcelExport::FindByName(const std::string& p_name) const {
    // Names differing only in case count as equal here, unlike in the other lookups by name; the
    // first match wins.
    for (const OwnedOrBorrowed<t_SailSpecExcelExport>& definition : f_items)
        if (compare_text_ignore_case(definition->f_Name, p_name) == 0)
            return definition.Get();
    return nullptr;
}

// ---- pictures -----------------------------------------------------------------------------------

void t_SailSpecPicture::SetBitmap(RgbaPicture p_bitmap) {
    f_bitmap = std::move(p_bitmap);
    // The stored file bytes and the cached JPEG belong to the old bitmap. If kept, the next write
    // could put out the old picture.
    f_bytes.clear();
    f_encoded.clear();
    f_kind = 1;
}

void t_SailSpecPicture::Clear() {
    SetBitmap(RgbaPicture{});
}

// ---- order forms -----------------------------------------------------------------------------

void t_SailSpec::Reset() {
    f_Name.clear();
    f_Flag = false;
    f_ShowMaterials = false;
    // The rules refer to parameters, the parameters to categories, the categories to pages.
    f_LoadingRules.Clear();
    f_Params.Clear();
    f_Categories.Clear();
    f_Pages.Clear();
    f_ExcelExports.Clear();
}

void t_SailSpec::RebindLoadingRules() {
    // Needed after the parameters or options change, since each rule's keys derive from them.
    for (int32_t i = 0; i < f_LoadingRules.GetCount(); ++i)
        RebuildLoadingRuleKeys(*f_LoadingRules.get_element(i));
}

void t_SailSpec::CopyFrom(const t_SailSpec& p_source) {
    // Loading replaces the content with new objects, so pointers into the old parameters,
    // categories or pages end with any copy; copying a form onto itself leaves them intact.
    if (&p_source == this)
        return;
    SailSpecWriteOptions options;
    // Writing and loading must use the same stamp, as the loader reads the content under the stamp
    // it is given.
    std::copy(kSailSpecCopyStamp.begin(), kSailSpecCopyStamp.end(), options.stamp.begin());
    TMemoryStream copie;
    p_source.SaveToStream(copie, options);
    copie.SetPosition(0);
    LoadFromStream(copie, options.stamp);
}

// ---- the list -----------------------------------------------------------------------------------

t_ListeSailSpec::t_ListeSailSpec(bool p_owns)
    : t_SailSpecPointerList<t_SailSpec>(p_owns), f_OwnsSpecs(p_owns) {}

t_ListeSailSpec::~t_ListeSailSpec() {
    t_ListeSailSpec::Clear();
}

void t_ListeSailSpec::Clear() {
    // Qualified so that the base version runs; a plain Clear() would call this override again
    // without end.
    t_SailSpecPointerList<t_SailSpec>::Clear();
    f_LibraryVersion.clear();
    f_OptionLists.Clear();
    f_LogoFileName.clear();
    f_BackgroundFileName.clear();
    f_Logo.Clear();
    f_Background.Clear();
    // A newly built list starts with both flags true, so a cleared list is not identical to a new
    // one.
    f_LogoUserChoice = false;
    f_BackgroundUserChoice = false;
    f_ExcelFileName.clear();
    f_ExcelFile.Clear();
    f_DisplayedMessage.clear();
    f_GenoaAttachmentsSource = -1;
    f_GenoaTackRefMode = -1;
    f_GenoaBarberPosMode = 0;
    f_GenoaBarberRingMethod = 0;
    f_MainsailMeasurementMethod = -1;
}

t_SailSpec* t_ListeSailSpec::FindByName(const std::string& p_name) const {
    for (const OwnedOrBorrowed<t_SailSpec>& spec : f_items)
        if (spec->f_Name == p_name)
            return spec.Get();
    return nullptr;
}

void t_ListeSailSpec::CopyFrom(const t_ListeSailSpec& p_source) {
    if (&p_source == this)
        return;
    t_chaine8 stamp{};
    std::copy(kSailSpecCopyStamp.begin(), kSailSpecCopyStamp.end(), stamp.begin());
    TMemoryStream copie;
    // No folder is given and the loaded pictures and files are kept, so the copy does not depend
    // on files on disk.
    p_source.SaveToStream(copie, stamp, 0, std::string(), true);
    copie.SetPosition(0);
    LoadFromStream(copie);
}

// Examples: 98 gives mode 98, free to change; 99 gives -1, fixed; 102 gives 2, fixed; -1 stays -1,
// free to change.
TackRefModeSetting DecodeTackRefModeSetting(int32_t p_setting) {
    if (p_setting > 98)
        return {p_setting - 100, false};
    return {p_setting, true};
}

} // namespace tv
