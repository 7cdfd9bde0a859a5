/*
 * Holds the behaviour common to the measurement sheets: XML storage, order-form values, validity
 * and spreadsheet variables, with virtual methods supplying what is specific to a kind. Loading
 * keeps the raw bytes and then fills the fields from the XML. KeepStoredForm must run once the
 * sheet is completely set up, since it records the text that SaveToStream later compares with to
 * choose between the raw bytes and freshly written ones. Order-form values and their visibility
 * flags sit in two parallel lists, indexed like the parameters of the attached form.
 */
#include "measurement/prise_cotes.h"

#include "foundation/date_text.h"
#include "foundation/units.h"
#include "foundation/version_stream.h"
#include "measurement/sail_order.h"
#include "platform/codecs.h"
#include "platform/exceptions.h"
#include "platform/text_utils.h"

#include <pugixml.hpp>

#include <chrono>
#include <cmath>
#include <ctime>
#include <sstream>

namespace tv {

namespace {

constexpr std::string_view kSpecValuePrefix = "SailSpecValue_";
constexpr double kUnixEpochDay = 25569.0; // 01/01/1970 as a day count of the program's dates
constexpr double kSecondsPerDay = 86400.0;

// The program's date-time of now, in local time.
double local_now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Adding the zone offset to the UTC seconds makes the day change at local midnight. For 43200
    // seconds and an offset of 3600, 54000 / 86400 gives 25569.625, which is 15:00 on 01/01/1970.
    return kUnixEpochDay + static_cast<double>(now + local.tm_gmtoff) / kSecondsPerDay;
}

// The lines of a text, without their line ends; no empty line for a final line end.
TStringList text_lines(const std::string& p_text) {
    TStringList lines;
    size_t start = 0;
    while (start < p_text.size()) {
        size_t end = p_text.find('\n', start);
        if (end == std::string::npos)
            end = p_text.size();
        size_t stop = end;
        // The stop > start test keeps an empty line from looking at a character before its own
        // start. "a\r\nb\n" gives "a" and "b": after the last line end, start equals the size and
        // the loop ends.
        if (stop > start && p_text[stop - 1] == '\r')
            --stop;
        lines.Add(p_text.substr(start, stop - start));
        start = end + 1;
    }
    return lines;
}

} // namespace

double sheet_today() {
    return std::floor(local_now());
}

SheetVariableValue SheetVariableValue::Text(const std::string& p_text, bool p_unicode) {
    if (p_unicode)
        return {p_text, false};
    // Encoding and decoding again applies the code page's substitutions at once, so GetText and
    // operator== already see the text that the spreadsheet can hold.
    return {decode_text(encode_text(p_text, TextEncoding::Ansi), TextEncoding::Ansi), true};
}

// The lambda runs during static initialization, so initializers of globals in other source files
// must not rely on these values being set yet.
const t_sailEdgesMeasurements DefaultSailEdgesMeasurements = [] {
    t_sailEdgesMeasurements m;
    m.initialized = false;
    m.mode = 1;
    m.luffGeo = true;
    m.headGeo = false;
    m.footMode = 0;
    m.leechMode = 0;
    m.luffLength = 10.0f;
    m.leechLength = 10.3f;
    m.footLength = 4.0f;
    m.clewThroatLength = 10.3f;
    m.headLength = 0.05f;
    m.headAngle = 0.0f;
    m.headTwist = 18.0f;
    m.leechRoachCamberDefined = false;
    m.leechRoachCamber = 0.0f;
    m.leechRoachCamberPosition = 0.0f;
    m.SymetricalSail = false;
    m.WidthAdjustementMode = 0;
    m.WidthTarget = 0.0f;
    m.Mesures_iLt = false;
    return m;
}();

t_PriseCotesOD::t_PriseCotesOD() = default;
t_PriseCotesOD::~t_PriseCotesOD() = default;

double t_PriseCotesOD::TextToDate(const std::string& p_text) const {
    try {
        return text_to_date(p_text);
    } catch (const EConvertError&) {
        // This second conversion is outside the try block, so kSheetFallbackDate must itself stay
        // a text that converts.
        return text_to_date(kSheetFallbackDate);
    }
}

void t_PriseCotesOD::InitWithListeSailSpec(const ISailSpecList* p_ListeSailSpec, bool /*p_newPC*/) {
    const auto* liste = dynamic_cast<const t_ListeSailSpec*>(p_ListeSailSpec);
    // A null list or one of another type clears the form. Saved names then carry no label and
    // SailSpecValuesValid accepts everything. The pointer is never deleted here, so the form must
    // outlive its use by the sheet.
    f_SailSpec = liste ? liste->FindByName(f_typeVoile) : nullptr;
}

void t_PriseCotesOD::MAJInfoPositionnementGeometry(
    float p_BASRoof, float p_RoofHeight, float p_MastRakeDegre, float p_I, float p_J, float p_MastWidth,
    float p_I2, float p_J2, const t_polygone_3d& p_poly3dFaceAvantMat,
    const t_polygone_3d& p_poly3dFaceArriereMat, float p_I1, float p_J1, float p_WaterlineToDeckAtMastPos,
    float p_WaterlineToDeckAtForestayPos, float p_WaterlineToDeckAtInnerstayPos,
    float p_WaterlineToDeckAtBowspritPos, float p_WaterlineToDeckAtStern, float p_MastBend,
    float p_MastBendPos, float p_ChainPlatesDistance) {
    // The values are matched to SheetBoatValues by position alone. Nearly all are floats, so a
    // swapped pair would still compile: keep this list, the struct's fields and their order in
    // step. The two faces go by address, so an override of KeepBoatValues that stores the struct
    // depends on the caller's polygons staying alive.
    KeepBoatValues({p_BASRoof,
                    p_RoofHeight,
                    p_MastRakeDegre,
                    p_I,
                    p_J,
                    p_MastWidth,
                    p_I2,
                    p_J2,
                    &p_poly3dFaceAvantMat,
                    &p_poly3dFaceArriereMat,
                    p_I1,
                    p_J1,
                    p_WaterlineToDeckAtMastPos,
                    p_WaterlineToDeckAtForestayPos,
                    p_WaterlineToDeckAtInnerstayPos,
                    p_WaterlineToDeckAtBowspritPos,
                    p_WaterlineToDeckAtStern,
                    p_MastBend,
                    p_MastBendPos,
                    p_ChainPlatesDistance});
}

// f_typeVoile is left out because each kind's constructor sets it and the source may be of another
// kind. The order form is shared by pointer, not duplicated.
void t_PriseCotesOD::TransfererFrom(const t_PriseCotesOD& p_source) {
    if (&p_source == this)
        return;
    f_IsCotesAgent = p_source.f_IsCotesAgent;
    f_idBateau = p_source.f_idBateau;
    f_idVoile = p_source.f_idVoile;
    f_SailSpec = p_source.f_SailSpec;
    f_SailSpecValues = p_source.f_SailSpecValues;
    f_SailSpecParamsVisible.transfererFrom(p_source.f_SailSpecParamsVisible);
    f_identificateur = p_source.f_identificateur;
    f_GeneralVar_UserName = p_source.f_GeneralVar_UserName;
    f_GeneralVar_UserEmail = p_source.f_GeneralVar_UserEmail;
    f_UseTriangleVoileForCalculation = p_source.f_UseTriangleVoileForCalculation;
    f_TriangleVoile = p_source.f_TriangleVoile;
    // A copy keeps the stored form: it is written only while the copy writes the same text.
    f_storedBytes = p_source.f_storedBytes;
    f_storedForm = p_source.f_storedForm;
}

std::unique_ptr<IMeasurementSheet> t_PriseCotesOD::GetCopie() const {
    std::unique_ptr<t_PriseCotesOD> copie = create();
    copie->TransfererFrom(*this);
    return copie;
}

// ---- the stored form ------------------------------------------------------------------------------

std::string t_PriseCotesOD::GetXMLText() const {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("TNViewerProject");
    SaveToNodeXML(root);
    std::ostringstream text;
    document.save(text, "\t", pugi::format_default, pugi::encoding_utf8);
    return text.str();
}

void t_PriseCotesOD::LoadFromStream(TStream& p_stream) {
    const int64_t count = p_stream.ReadInt64();
    if (count < 0)
        throw EReadError("A measurement sheet of a negative size cannot be read.");
    // The whole sheet is consumed before any parsing, so a failure further down leaves the stream
    // at the end of this sheet and the caller can go on with what follows.
    const std::vector<uint8_t> bytes = p_stream.ReadBytes(count);
    TMemoryStream stored;
    // Putting the count back in front gives read_strings_from_stream the layout it expects, and
    // gives SaveToStream the exact bytes to repeat. Even a sheet with a count of 0 keeps these 8
    // bytes, though its empty text then fails as XML.
    stored.WriteInt64(count);
    if (count > 0)
        stored.WriteBuffer(bytes.data(), count);
    f_storedBytes = stored.Bytes();
    // Clearing the text of an earlier load prevents a false match: GetXMLText is never empty, so
    // the kept bytes are not written until KeepStoredForm has run.
    f_storedForm.clear();
    stored.SetPosition(0);
    TStringList lines;
    read_strings_from_stream(lines, stored);
    const std::string text = lines.GetText();
    pugi::xml_document document;
    // Attribute values keep their line breaks (a comment's CR LF), as the writer escaped them.
    const pugi::xml_parse_result parsed = document.load_buffer(
        text.data(), text.size(), pugi::parse_default & ~pugi::parse_wconv_attribute, pugi::encoding_utf8);
    if (!parsed || !document.document_element())
        throw EStoredSheetUnreadable("The stored " + GetClassName() + " is not well-formed XML (" +
                                     parsed.description() + ").");
    // Only conversion errors are translated, such as a bad index from LoadSailSpecValue. Fields
    // filled before the failure keep their new values.
    try {
        LoadFromNodeXML(document.document_element());
    } catch (const EConvertError& e) {
        throw EStoredSheetUnreadable("The stored " + GetClassName() + " does not read: " + e.Message());
    }
}

void t_PriseCotesOD::SaveToStream(TStream& p_stream) const {
    const std::string text = GetXMLText();
    // The comparison is by content, not by a changed flag: an edit that is later undone gives the
    // same text again, and the original bytes are written.
    if (!f_storedBytes.empty() && text == f_storedForm) {
        p_stream.WriteBuffer(f_storedBytes.data(), static_cast<int64_t>(f_storedBytes.size()));
        return;
    }
    write_strings_to_stream(text_lines(text), p_stream);
}

// Call this after InitWithListeSailSpec, because the form's labels are part of the written names.
// Attaching a form later could turn "SailSpecValue_0_" into "SailSpecValue_0_Cloth", and an
// untouched sheet would be rewritten. A sheet that was not loaded has no bytes and records
// nothing.
void t_PriseCotesOD::KeepStoredForm() {
    if (!f_storedBytes.empty())
        f_storedForm = GetXMLText();
}

// ---- order-form values -------------------------------------------------------------------------

void t_PriseCotesOD::AddErrorMessage(std::string& p_errors, const std::string& p_errorMsg) {
    if (!p_errors.empty())
        p_errors += "; ";
    p_errors += p_errorMsg;
}

void t_PriseCotesOD::AddSailSpecValue(const std::string& p_value) {
    f_SailSpecValues.Add(p_value);
    f_SailSpecParamsVisible.ajouter(false);
}

void t_PriseCotesOD::LoadSailSpecValue(const std::string& p_nomAttribut,
                                       const std::string& p_valeurAttribut) {
    if (p_nomAttribut.compare(0, kSpecValuePrefix.size(), kSpecValuePrefix) != 0)
        return;
    const std::string rest = p_nomAttribut.substr(kSpecValuePrefix.size());
    // Only the first underscore counts, so labels may contain others. "SailSpecValue_2_Top_Cloth"
    // gives index 2, and both lists grow to at least three items. The label itself is ignored: the
    // index alone ties a value to its parameter.
    const size_t underscore = rest.find('_');
    if (underscore == std::string::npos || underscore == 0)
        return;
    const std::string indexText = rest.substr(0, underscore);
    int32_t index = -1;
    int32_t error = 0;
    text_to_int_checked(indexText, index, error);
    if (error != 0 || index < 0 || index > kMaxSailSpecValueIndex)
        throw EConvertError("'" + indexText + "' is not a valid index of an order-form value");
    while (f_SailSpecValues.GetCount() <= index)
        AddSailSpecValue(std::string());
    // The lists are public and may differ in length, so the flags are extended on their own before
    // SET_valeur uses the index.
    while (f_SailSpecParamsVisible.GetCount() <= index)
        f_SailSpecParamsVisible.ajouter(false);
    f_SailSpecValues.SetStrings(index, p_valeurAttribut);
    f_SailSpecParamsVisible.SET_valeur(index, false);
}

void t_PriseCotesOD::SaveSailSpecValuesToNodeXML(pugi::xml_node& p_Node) const {
    for (int32_t i = 0; i < f_SailSpecValues.GetCount(); ++i) {
        const std::string label = f_SailSpec && i < f_SailSpec->f_Params.GetCount()
                                      ? f_SailSpec->f_Params.get_element(i)->f_Label
                                      : std::string();
        // The underscore is written even when the label is empty, since LoadSailSpecValue ignores
        // a name without it and the value would be lost on reading.
        pugi::xml_node info =
            AddInfoNodeXML(p_Node, std::string(kSpecValuePrefix) + std::to_string(i) + "_" + label);
        info.append_attribute("data") = f_SailSpecValues[i].c_str();
    }
}

bool t_PriseCotesOD::ConcludeValidity(std::string p_ownErrors, std::string& p_errors) const {
    bool valid = p_ownErrors.empty();
    // p_ownErrors is a private copy that also collects the labels of the failed parameters. With
    // "A" already in p_errors and "Cloth" and "Colour" missing, the result is "A; Cloth; Colour".
    if (valid)
        valid = SailSpecValuesValid(p_ownErrors);
    if (!p_ownErrors.empty())
        AddErrorMessage(p_errors, p_ownErrors);
    return valid;
}

bool t_PriseCotesOD::SailSpecValuesValid(std::string& p_errors) const {
    bool valid = true;
    if (!f_SailSpec)
        return valid;
    for (int32_t i = 0; i < f_SailSpec->f_Params.GetCount(); ++i) {
        const t_SailSpecParam& param = *f_SailSpec->f_Params.get_element(i);
        // A form may have more parameters than the sheet has values or flags. A missing value
        // counts as empty and a missing flag as not visible, so a parameter without a flag cannot
        // fail.
        const std::string value = i < f_SailSpecValues.GetCount() ? f_SailSpecValues[i] : std::string();
        const bool visible = i < f_SailSpecParamsVisible.GetCount() && f_SailSpecParamsVisible.GET_valeur(i);
        if (param.f_Required && visible && trim_text(value).empty()) {
            AddErrorMessage(p_errors, param.f_Label.empty() ? param.f_Name : param.f_Label);
            valid = false;
        }
    }
    return valid;
}

// ---- spreadsheet variables ------------------------------------------------------------------------

SheetVariableValue t_PriseCotesOD::GetExcelVarsGeneralValue(int32_t p_indexVar) const {
    // The cases must agree with GetExcelVarsGeneralNb, which returns 4: GetExcelVarsValue takes
    // any index from that count on as one of the kind's own variables.
    switch (p_indexVar) {
    case 0:
        return SheetVariableValue::Text(date_to_text(sheet_today()));
    case 1:
        return SheetVariableValue::Text(time_to_text(false, local_now() - sheet_today()));
    case 2:
        return SheetVariableValue::Text(f_GeneralVar_UserName);
    case 3:
        return SheetVariableValue::Text(f_GeneralVar_UserEmail);
    default:
        return {};
    }
}

int32_t t_PriseCotesOD::GetExcelVarsPriseCotesNb() const {
    TStringList names;
    // The count comes from the names themselves, so a kind must list exactly the variables its
    // GetExcelVarsPriseCotesValue answers, in the same order. A surplus name would shift every
    // order-form value after it.
    FillListeExcelVarsPriseCotes(names);
    return names.GetCount();
}

SheetVariableValue t_PriseCotesOD::GetExcelVarsValue(int32_t p_indexVar) const {
    if (p_indexVar < 0)
        return {};
    if (p_indexVar < GetExcelVarsGeneralNb())
        return GetExcelVarsGeneralValue(p_indexVar);
    const int32_t own = GetExcelVarsPriseCotesNb();
    const int32_t i = p_indexVar - GetExcelVarsGeneralNb();
    if (i < own)
        return GetExcelVarsPriseCotesValue(i);
    // With 4 general and 10 own variables, index 15 gives i = 11 and j = 1, the second order-form
    // value. An index past the last value gives an empty text.
    const int32_t j = i - own;
    return j < f_SailSpecValues.GetCount() ? SheetVariableValue::Text(f_SailSpecValues[j])
                                           : SheetVariableValue{};
}

pugi::xml_node t_PriseCotesOD::AddInfoNodeXML(pugi::xml_node& p_Node, const std::string& p_name) {
    // The returned node is a handle into the caller's document, to which the caller adds "data".
    // pugixml copies the name, so a temporary string may be passed.
    pugi::xml_node info = p_Node.append_child("info");
    info.append_attribute("name") = p_name.c_str();
    return info;
}

} // namespace tv
