// The fields of a sheet kind as a table: each stored field with its XML key, the kind of value it
// holds and the member it reads and writes, in the order the XML form is written; the fields the
// sheet keeps without storing them; its spreadsheet variables. The XML form, the copy between
// sheets and the boat values kept all go through that table; so do the entry forms.
#pragma once

#include "curves/polygone_3d.h"
#include "foundation/date_text.h"
#include "foundation/units.h"
#include "measurement/prise_cotes.h"
#include "measurement/sheet_value_kind.h"
#include "measurement/sheet_variables.h"
#include "platform/exceptions.h"
#include "platform/string_list.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace tv {

// How a stored value that is no number reads: as the field's fallback, or as an error that makes
// the whole sheet unreadable (EConvertError).
enum class SheetFieldRead { Lenient, Strict };

template <class Sheet> struct SheetField {
    using Member =
        std::variant<std::string Sheet::*, float Sheet::*, int32_t Sheet::*, bool Sheet::*, double Sheet::*>;
    std::string_view key;
    SheetValueKind kind;
    Member member;
    // The number a lenient read gives for a value that does not read.
    double fallback = 0;
    SheetFieldRead read = SheetFieldRead::Lenient;
};

// A field the sheet keeps without storing it: a boat value it places its sail by, a point its rig
// lines computed, a choice the order form made. TransfererFrom copies it; a field with a source
// takes that boat value in MAJInfoPositionnementGeometry.
template <class Sheet> struct SheetRunTimeField {
    using Member = std::variant<float Sheet::*, bool Sheet::*, t_vect3 Sheet::*,
                                std::unique_ptr<t_polygone_3d> Sheet::*>;
    using Source =
        std::variant<std::monostate, float SheetBoatValues::*, const t_polygone_3d * SheetBoatValues::*>;
    SheetRunTimeField(Member p_member, Source p_from = Source()) : member(p_member), from(p_from) {}
    Member member;
    Source from;
};

template <class Sheet> struct SheetTable {
    // In the order the XML form is written.
    std::vector<SheetField<Sheet>> stored;
    std::vector<SheetRunTimeField<Sheet>> runTime;
    std::vector<SheetVariable<Sheet>> variables;
};

// The stored field of a member; nullptr for a member the table does not store.
template <class Sheet>
const SheetField<Sheet>* find_sheet_field(const std::vector<SheetField<Sheet>>& p_fields,
                                          const typename SheetField<Sheet>::Member& p_member) {
    const auto found = std::find_if(p_fields.begin(), p_fields.end(),
                                    [&](const SheetField<Sheet>& field) { return field.member == p_member; });
    return found == p_fields.end() ? nullptr : &*found;
}

namespace detail {

inline float strict_sheet_float(const std::string& p_data) {
    int32_t error = 0;
    const double value = text_to_float_checked(p_data, 0, error);
    if (error != 0)
        throw EConvertError("'" + p_data + "' is not a valid floating point value");
    return static_cast<float>(value);
}

inline int32_t strict_sheet_int(const std::string& p_data) {
    int32_t value = 0;
    int32_t error = 0;
    text_to_int_checked(p_data, value, error);
    if (error != 0)
        throw EConvertError("'" + p_data + "' is not a valid integer value");
    return value;
}

template <class Sheet>
void read_stored(const SheetField<Sheet>&, std::string& pv_value, const std::string& p_data) {
    pv_value = p_data;
}

template <class Sheet>
void read_stored(const SheetField<Sheet>& p_field, float& pv_value, const std::string& p_data) {
    pv_value = p_field.read == SheetFieldRead::Strict
                   ? strict_sheet_float(p_data)
                   : static_cast<float>(text_to_float(p_data, p_field.fallback));
}

template <class Sheet>
void read_stored(const SheetField<Sheet>& p_field, int32_t& pv_value, const std::string& p_data) {
    pv_value = p_field.read == SheetFieldRead::Strict
                   ? strict_sheet_int(p_data)
                   : text_to_int(p_data, static_cast<int32_t>(p_field.fallback));
}

template <class Sheet> void read_stored(const SheetField<Sheet>&, bool& pv_value, const std::string& p_data) {
    pv_value = text_to_bool(p_data, false);
}

// A date that is no "dd/MM/yyyy" makes the sheet unreadable, whatever the read rule.
template <class Sheet>
void read_stored(const SheetField<Sheet>&, double& pv_date, const std::string& p_data) {
    pv_date = text_to_date(p_data);
}

inline std::string stored_text(const std::string& p_value) {
    return p_value;
}

inline std::string stored_text(float p_value) {
    return float_to_text(static_cast<double>(p_value));
}

inline std::string stored_text(int32_t p_value) {
    return std::to_string(p_value);
}

inline std::string stored_text(bool p_value) {
    return p_value ? "1" : "0";
}

inline std::string stored_text(double p_date) {
    return date_to_text(p_date);
}

template <class T> void copy_kept(T& pv_target, const T& p_source) {
    pv_target = p_source;
}

} // namespace detail

// A sheet's own copy of a mast face: none for an empty face or none at all.
inline std::unique_ptr<t_polygone_3d> copy_mast_face(const t_polygone_3d* p_face) {
    return p_face && p_face->GetCount() > 0 ? std::make_unique<t_polygone_3d>(*p_face) : nullptr;
}

namespace detail {

inline void copy_kept(std::unique_ptr<t_polygone_3d>& pv_target,
                      const std::unique_ptr<t_polygone_3d>& p_source) {
    pv_target = copy_mast_face(p_source.get());
}

} // namespace detail

// Reads the stored value of that key into its member (texts as they are, numbers by the field's
// read rule, dates strictly); false when no field has that key.
template <class Sheet>
bool read_sheet_field(Sheet& p_sheet, const std::vector<SheetField<Sheet>>& p_fields,
                      const std::string& p_key, const std::string& p_data) {
    const auto found = std::find_if(p_fields.begin(), p_fields.end(),
                                    [&](const SheetField<Sheet>& field) { return field.key == p_key; });
    if (found == p_fields.end())
        return false;
    std::visit([&](auto member) { detail::read_stored(*found, p_sheet.*member, p_data); }, found->member);
    return true;
}

// Each "info" child of the node into its field, in document order; a name no field has goes to
// the order-form values.
template <class Sheet>
void load_sheet_xml(Sheet& p_sheet, const std::vector<SheetField<Sheet>>& p_fields,
                    const pugi::xml_node& p_Node) {
    for (const pugi::xml_node& info : p_Node.children()) {
        const std::string name = info.attribute("name").value();
        const std::string data = info.attribute("data").value();
        if (!read_sheet_field(p_sheet, p_fields, name, data))
            p_sheet.LoadSailSpecValue(name, data);
    }
}

// One "info" element per field, in table order.
template <class Sheet>
void write_sheet_fields(const Sheet& p_sheet, const std::vector<SheetField<Sheet>>& p_fields,
                        pugi::xml_node& p_Node) {
    for (const SheetField<Sheet>& field : p_fields) {
        const std::string data =
            std::visit([&](auto member) { return detail::stored_text(p_sheet.*member); }, field.member);
        t_PriseCotesOD::AddInfoNodeXML(p_Node, std::string(field.key)).append_attribute("data") =
            data.c_str();
    }
}

// The node emptied, the fields in table order, then the order-form values.
template <class Sheet>
void save_sheet_xml(const Sheet& p_sheet, const std::vector<SheetField<Sheet>>& p_fields,
                    pugi::xml_node& p_Node) {
    while (p_Node.first_child())
        p_Node.remove_child(p_Node.first_child());
    write_sheet_fields(p_sheet, p_fields, p_Node);
    p_sheet.SaveSailSpecValuesToNodeXML(p_Node);
}

// Every field of the table, stored or kept; a face is copied into a polygon of the target's own.
template <class Sheet>
void copy_sheet_fields(Sheet& p_target, const Sheet& p_source, const SheetTable<Sheet>& p_table) {
    for (const SheetField<Sheet>& field : p_table.stored)
        std::visit([&](auto member) { detail::copy_kept(p_target.*member, p_source.*member); }, field.member);
    for (const SheetRunTimeField<Sheet>& field : p_table.runTime)
        std::visit([&](auto member) { detail::copy_kept(p_target.*member, p_source.*member); }, field.member);
}

// The boat values of the fields that name a source; a face is copied, an empty one leaves none.
template <class Sheet>
void keep_boat_values(Sheet& p_sheet, const std::vector<SheetRunTimeField<Sheet>>& p_fields,
                      const SheetBoatValues& p_boat) {
    for (const SheetRunTimeField<Sheet>& field : p_fields) {
        if (const auto* from = std::get_if<float SheetBoatValues::*>(&field.from))
            p_sheet.*std::get<float Sheet::*>(field.member) = p_boat.**from;
        else if (const auto* face = std::get_if<const t_polygone_3d * SheetBoatValues::*>(&field.from))
            p_sheet.*std::get<std::unique_ptr<t_polygone_3d> Sheet::*>(field.member) =
                copy_mast_face(p_boat.**face);
    }
}

// The fields of the table kept without being stored, as a new sheet has them: numbers 0, no mast
// face; flags and computed points are left as they are.
template <class Sheet>
void reset_kept_values(Sheet& p_sheet, const std::vector<SheetRunTimeField<Sheet>>& p_fields) {
    for (const SheetRunTimeField<Sheet>& field : p_fields) {
        if (const auto* number = std::get_if<float Sheet::*>(&field.member))
            p_sheet.** number = 0;
        else if (const auto* face = std::get_if<std::unique_ptr<t_polygone_3d> Sheet::*>(&field.member))
            (p_sheet.**face).reset();
    }
}

// The fields every sail sheet stores first, in this order: its two flags (read by p_flags), its
// comment, estimate mode and identifier; then the kind's own.
template <class Sheet>
std::vector<SheetField<Sheet>> sail_sheet_fields(std::initializer_list<SheetField<Sheet>> p_own,
                                                 SheetFieldRead p_flags = SheetFieldRead::Lenient) {
    using enum SheetValueKind;
    std::vector<SheetField<Sheet>> fields = {
        {"ISBOATMEASUREMENT", Integer, &Sheet::f_ISBOATMEASUREMENT, 0, p_flags},
        {"ISMEASUREDSAIL", Integer, &Sheet::f_ISMEASUREDSAIL, 0, p_flags},
        {"COMMENT", Text, &Sheet::f_COMMENT},
        {"ModeIJPE", Integer, &Sheet::f_ModeIJPE},
        {"identificateur", Text, static_cast<std::string Sheet::*>(&Sheet::f_identificateur)},
    };
    fields.insert(fields.end(), p_own);
    return fields;
}

// The spreadsheet variables every sail sheet gives first: its comment, identifier (as it is, not
// through the single-byte code page) and three integers; then the kind's own.
template <class Sheet>
std::vector<SheetVariable<Sheet>> sail_sheet_variables(std::initializer_list<SheetVariable<Sheet>> p_own) {
    std::vector<SheetVariable<Sheet>> variables = {
        {"Comment", &Sheet::f_COMMENT},
        {"MeasurementID", static_cast<std::string Sheet::*>(&Sheet::f_identificateur), nullptr, nullptr,
         true},
        {"IsBoatMeasurement", &Sheet::f_ISBOATMEASUREMENT},
        {"IsSailMeasurement", &Sheet::f_ISMEASUREDSAIL},
        {"ModeIJPE", &Sheet::f_ModeIJPE},
    };
    variables.insert(variables.end(), p_own);
    return variables;
}

// The boat values a sail set on the mast's back face keeps (the mainsail and the gaff sail): the
// boom height, roof, rake, mast width, freeboards at the mast and the stern, the bend and a copy of
// the back face; then the kind's own kept fields.
template <class Sheet>
std::vector<SheetRunTimeField<Sheet>>
back_face_values(std::initializer_list<SheetRunTimeField<Sheet>> p_own) {
    using B = SheetBoatValues;
    std::vector<SheetRunTimeField<Sheet>> fields = {
        {&Sheet::f_BASRoof, &B::BASRoof},
        {&Sheet::f_RoofHeight, &B::RoofHeight},
        {&Sheet::f_MastRakeDegre, &B::MastRakeDegre},
        {&Sheet::f_MastWidth, &B::MastWidth},
        {&Sheet::f_poly3dFaceArriereMat, &B::poly3dFaceArriereMat},
        {&Sheet::f_WaterlineToDeckAtMastPos, &B::WaterlineToDeckAtMastPos},
        {&Sheet::f_WaterlineToDeckAtStern, &B::WaterlineToDeckAtStern},
        {&Sheet::f_MastBend, &B::MastBend},
        {&Sheet::f_MastBendPos, &B::MastBendPos},
    };
    fields.insert(fields.end(), p_own);
    return fields;
}

// The boat values a sail set forward of the mast keeps (the spinnakers and the genoa): the rake, the
// freeboard and roof at the mast and a copy of the front face; then the kind's own kept fields.
template <class Sheet>
std::vector<SheetRunTimeField<Sheet>>
front_face_values(std::initializer_list<SheetRunTimeField<Sheet>> p_own) {
    using B = SheetBoatValues;
    std::vector<SheetRunTimeField<Sheet>> fields = {
        {&Sheet::f_MastRakeDegre, &B::MastRakeDegre},
        {&Sheet::f_poly3dFaceAvantMat, &B::poly3dFaceAvantMat},
        {&Sheet::f_WaterlineToDeckAtMastPos, &B::WaterlineToDeckAtMastPos},
        {&Sheet::f_RoofHeight, &B::RoofHeight},
    };
    fields.insert(fields.end(), p_own);
    return fields;
}

// The edge targets of a sail's own measurements: mode 0, luff and head not geometric, no
// clew-throat length, head angle 0; the rest as the default record.
inline t_sailEdgesMeasurements measured_sail_edges(float p_luff, float p_leech, float p_foot,
                                                   int32_t p_footMode, int32_t p_leechMode, float p_head,
                                                   float p_headTwist) {
    t_sailEdgesMeasurements m = DefaultSailEdgesMeasurements;
    m.mode = 0;
    m.luffGeo = false;
    m.headGeo = false;
    m.footMode = p_footMode;
    m.leechMode = p_leechMode;
    m.luffLength = p_luff;
    m.leechLength = p_leech;
    m.footLength = p_foot;
    m.clewThroatLength = 0;
    m.headLength = p_head;
    m.headAngle = 0;
    m.headTwist = p_headTwist;
    return m;
}

// The leech roach of the edge targets; a position at or below 0.001 leaves it undefined, as the
// spreadsheet variables treat it.
inline void set_leech_roach(t_sailEdgesMeasurements& pv_edges, float p_camber, float p_position) {
    pv_edges.leechRoachCamberDefined = p_position > 0.001f;
    pv_edges.leechRoachCamber = p_camber;
    pv_edges.leechRoachCamberPosition = p_position;
}

// The last checks of a measured sail with a leech roach: its head, then the roach's depth within
// half the leech and its position on it.
template <class Sheet> void check_head_and_roach(std::string& pv_errors, const Sheet& p_sheet) {
    if (p_sheet.f_S_HEAD < 0.0005f)
        t_PriseCotesOD::AddErrorMessage(pv_errors, "Head");
    if (p_sheet.f_S_LEECH / 2 < std::fabs(p_sheet.f_BS_LEECHROACHCAMBER))
        t_PriseCotesOD::AddErrorMessage(pv_errors, "Leech roach camber");
    if (p_sheet.f_S_LEECH < p_sheet.f_BS_LEECHROACHCAMBERPOS)
        t_PriseCotesOD::AddErrorMessage(pv_errors, "Leech roach camber pos.");
}

// A number of a sheet's readable summary: 3 decimals.
inline std::string sheet_summary_number(float p_value) {
    return format_number(3, true, 0, static_cast<double>(p_value), 0.0f, 0.0f, false, false);
}

// The first lines of a sail sheet's readable summary: its comment, estimate mode and identifier.
inline void add_summary_head(TStringList& p_dest, const std::string& p_comment, int32_t p_modeIJPE,
                             const std::string& p_identificateur) {
    p_dest.Clear();
    p_dest.Add("Comment: " + p_comment);
    p_dest.Add("ModeIJPE: " + std::to_string(p_modeIJPE));
    p_dest.Add("identificateur: " + p_identificateur);
}

// A line of a readable summary per value: the prefix, its name, ": " and the number.
struct SummaryValue {
    const char* name;
    float value;
};
inline void add_summary_values(TStringList& p_dest, const std::string& p_prefix,
                               std::initializer_list<SummaryValue> p_values) {
    for (const SummaryValue& value : p_values)
        p_dest.Add(p_prefix + value.name + ": " + sheet_summary_number(value.value));
}

// The summary lines of a sail sheet's three integers and identifier.
template <class Sheet> void add_flag_summary(TStringList& p_dest, const Sheet& p_sheet) {
    p_dest.Add("ISBOATMEASUREMENT : " + std::to_string(p_sheet.f_ISBOATMEASUREMENT));
    p_dest.Add("ISMEASUREDSAIL : " + std::to_string(p_sheet.f_ISMEASUREDSAIL));
    p_dest.Add("ModeIJPE : " + std::to_string(p_sheet.f_ModeIJPE));
    p_dest.Add("MeasurementID : " + p_sheet.f_identificateur);
}

// Each line appended to the comment, after CR LF when the comment is not empty.
inline void append_comment_lines(std::string& pv_comment, const TStringList& p_lines) {
    for (int32_t i = 0; i < p_lines.GetCount(); ++i) {
        if (!pv_comment.empty())
            pv_comment += "\r\n";
        pv_comment += p_lines[i];
    }
}

} // namespace tv
