// The stored fields of a sheet kind as a table: each XML key with the member it reads and writes,
// in the order the XML form is written; and the comment lines every sail sheet appends alike.
#pragma once

#include "foundation/units.h"
#include "measurement/prise_cotes.h"
#include "platform/string_list.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace tv {

template <class Sheet> struct SheetField {
    using Member = std::variant<std::string Sheet::*, float Sheet::*, int32_t Sheet::*>;
    std::string_view key;
    Member member;
};

// Reads the stored value of that key into its member (texts as they are, numbers 0 when they do
// not read); false when no field has that key.
template <class Sheet>
bool read_sheet_field(Sheet& p_sheet, const std::vector<SheetField<Sheet>>& p_fields,
                      const std::string& p_key, const std::string& p_data) {
    const auto found = std::find_if(p_fields.begin(), p_fields.end(),
                                    [&](const SheetField<Sheet>& field) { return field.key == p_key; });
    if (found == p_fields.end())
        return false;
    std::visit(
        [&](auto member) {
            using T = std::remove_reference_t<decltype(p_sheet.*member)>;
            if constexpr (std::is_same_v<T, std::string>)
                p_sheet.*member = p_data;
            else if constexpr (std::is_same_v<T, float>)
                p_sheet.*member = static_cast<float>(text_to_float(p_data, 0));
            else
                p_sheet.*member = text_to_int(p_data, 0);
        },
        found->member);
    return true;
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
                else
                    return std::to_string(p_sheet.*member);
            },
            field.member);
        t_PriseCotesOD::AddInfoNodeXML(p_Node, std::string(field.key)).append_attribute("data") =
            data.c_str();
    }
}

template <class Sheet>
void copy_sheet_fields(Sheet& p_target, const Sheet& p_source,
                       const std::vector<SheetField<Sheet>>& p_fields) {
    for (const SheetField<Sheet>& field : p_fields)
        std::visit([&](auto member) { p_target.*member = p_source.*member; }, field.member);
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
