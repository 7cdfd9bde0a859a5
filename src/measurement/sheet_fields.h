// The stored fields of a sheet kind as a table: each XML key with the member it reads and writes,
// in the order the XML form is written; the XML form read and written through that table; and
// the comment lines every sail sheet appends alike.
#pragma once

#include "curves/polygone_3d.h"
#include "foundation/units.h"
#include "measurement/prise_cotes.h"
#include "platform/exceptions.h"
#include "platform/string_list.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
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
    using Member = std::variant<std::string Sheet::*, float Sheet::*, int32_t Sheet::*, bool Sheet::*>;
    std::string_view key;
    Member member;
    // The number a lenient read gives for a value that does not read.
    double fallback = 0;
    SheetFieldRead read = SheetFieldRead::Lenient;
};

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

} // namespace detail

// Reads the stored value of that key into its member (texts as they are, numbers by the field's
// read rule); false when no field has that key.
template <class Sheet>
bool read_sheet_field(Sheet& p_sheet, const std::vector<SheetField<Sheet>>& p_fields,
                      const std::string& p_key, const std::string& p_data) {
    const auto found = std::find_if(p_fields.begin(), p_fields.end(),
                                    [&](const SheetField<Sheet>& field) { return field.key == p_key; });
    if (found == p_fields.end())
        return false;
    const bool strict = found->read == SheetFieldRead::Strict;
    std::visit(
        [&](auto member) {
            using T = std::remove_reference_t<decltype(p_sheet.*member)>;
            if constexpr (std::is_same_v<T, std::string>)
                p_sheet.*member = p_data;
            else if constexpr (std::is_same_v<T, float>)
                p_sheet.*member = strict ? detail::strict_sheet_float(p_data)
                                         : static_cast<float>(text_to_float(p_data, found->fallback));
            else if constexpr (std::is_same_v<T, bool>)
                p_sheet.*member = text_to_bool(p_data, false);
            else
                p_sheet.*member = strict ? detail::strict_sheet_int(p_data)
                                         : text_to_int(p_data, static_cast<int32_t>(found->fallback));
        },
        found->member);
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
        const std::string data = std::visit(
            [&](auto member) -> std::string {
                using T = std::remove_cvref_t<decltype(p_sheet.*member)>;
                if constexpr (std::is_same_v<T, std::string>)
                    return p_sheet.*member;
                else if constexpr (std::is_same_v<T, float>)
                    return float_to_text(static_cast<double>(p_sheet.*member));
                else if constexpr (std::is_same_v<T, bool>)
                    return p_sheet.*member ? "1" : "0";
                else
                    return std::to_string(p_sheet.*member);
            },
            field.member);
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

template <class Sheet>
void copy_sheet_fields(Sheet& p_target, const Sheet& p_source,
                       const std::vector<SheetField<Sheet>>& p_fields) {
    for (const SheetField<Sheet>& field : p_fields)
        std::visit([&](auto member) { p_target.*member = p_source.*member; }, field.member);
}

// A sheet's own copy of a mast face: none for an empty face or none at all.
inline std::unique_ptr<t_polygone_3d> copy_mast_face(const t_polygone_3d* p_face) {
    return p_face && p_face->GetCount() > 0 ? std::make_unique<t_polygone_3d>(*p_face) : nullptr;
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

// The checks of a measured leech's roach: its depth within half the leech, its position on it.
inline void check_leech_roach(std::string& pv_errors, float p_leech, float p_camber, float p_position) {
    if (p_leech / 2 < std::fabs(p_camber))
        t_PriseCotesOD::AddErrorMessage(pv_errors, "Leech roach camber");
    if (p_leech < p_position)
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

// Each line appended to the comment, after CR LF when the comment is not empty.
inline void append_comment_lines(std::string& pv_comment, const TStringList& p_lines) {
    for (int32_t i = 0; i < p_lines.GetCount(); ++i) {
        if (!pv_comment.empty())
            pv_comment += "\r\n";
        pv_comment += p_lines[i];
    }
}

} // namespace tv
