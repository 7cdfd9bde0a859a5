// The spreadsheet variables of a sheet kind as a table: each name with the member it gives and
// the condition under which it has a value (an empty text otherwise).
#pragma once

#include "foundation/date_text.h"
#include "measurement/prise_cotes.h"
#include "platform/string_list.h"

#include <cstdint>
#include <numbers>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace tv {

template <class Sheet> struct SheetVariable {
    using Member =
        std::variant<std::string Sheet::*, float Sheet::*, int32_t Sheet::*, bool Sheet::*, double Sheet::*>;
    std::string_view name;
    Member member;
    // Whether the sheet gives the value; none: always.
    bool (*given)(const Sheet&) = nullptr;
    // What a number is given as (degrees of an angle kept in radians, a ratio of a percentage);
    // none: as it is.
    double (*convert)(double) = nullptr;
    // A text given as it is rather than through the single-byte code page.
    bool unicode = false;
};

inline double sheet_degrees(double p_radians) {
    return p_radians * 180.0 / std::numbers::pi;
}

template <class Sheet>
void fill_sheet_variable_names(const std::vector<SheetVariable<Sheet>>& p_variables, TStringList& p_names) {
    for (const SheetVariable<Sheet>& variable : p_variables)
        p_names.Add(std::string(variable.name));
}

// Texts as texts, numbers as numbers, integers and flags as integers, dates as "dd/MM/yyyy" texts;
// an empty text for an index outside the table or a value the sheet does not give.
template <class Sheet>
SheetVariableValue sheet_variable_value(const Sheet& p_sheet,
                                        const std::vector<SheetVariable<Sheet>>& p_variables,
                                        int32_t p_index) {
    if (p_index < 0 || p_index >= static_cast<int32_t>(p_variables.size()))
        return {};
    const SheetVariable<Sheet>& variable = p_variables[static_cast<size_t>(p_index)];
    if (variable.given && !variable.given(p_sheet))
        return {};
    return std::visit(
        [&](auto member) -> SheetVariableValue {
            using T = std::remove_cvref_t<decltype(p_sheet.*member)>;
            if constexpr (std::is_same_v<T, std::string>)
                return SheetVariableValue::Text(p_sheet.*member, variable.unicode);
            else if constexpr (std::is_same_v<T, float>)
                return SheetVariableValue::Number(variable.convert ? variable.convert(p_sheet.*member)
                                                                   : static_cast<double>(p_sheet.*member));
            else if constexpr (std::is_same_v<T, bool>)
                return SheetVariableValue::Integer(p_sheet.*member ? 1 : 0);
            else if constexpr (std::is_same_v<T, double>)
                return SheetVariableValue::Text(date_to_text(p_sheet.*member));
            else
                return SheetVariableValue::Integer(p_sheet.*member);
        },
        variable.member);
}

} // namespace tv
