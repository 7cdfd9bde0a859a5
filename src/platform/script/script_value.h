// Values of the embedded script language and their conversions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tv {

// The types a host may declare for globals, parameters and results. Single, Double and Extended
// are the 32-, 64- and 80-bit reals of Pascal; Variant holds whatever was last assigned to it.
enum class ScriptBaseType { Integer, Single, Double, Extended, Boolean, String, Variant };

// "Integer", "LongInt", "Single", "Double", "Real", "Extended", "Boolean", "String", "Variant",
// in any letter case; nothing for any other name.
std::optional<ScriptBaseType> script_base_type_from_name(std::string_view name);
const char* script_base_type_name(ScriptBaseType type);

// One value at run time. Reals are held in extended precision and narrowed when they are stored
// into a Single or Double. An empty value is an unassigned Variant.
class ScriptValue {
public:
    enum class Kind { Empty, Integer, Real, Boolean, String };

    ScriptValue() = default;
    static ScriptValue FromInteger(int32_t value) { return ScriptValue(Data(std::in_place_index<1>, value)); }
    static ScriptValue FromReal(long double value) {
        return ScriptValue(Data(std::in_place_index<2>, value));
    }
    static ScriptValue FromBoolean(bool value) { return ScriptValue(Data(std::in_place_index<3>, value)); }
    static ScriptValue FromString(std::string value) {
        return ScriptValue(Data(std::in_place_index<4>, std::move(value)));
    }

    Kind GetKind() const { return static_cast<Kind>(f_data.index()); }
    bool IsString() const { return f_data.index() == 4; }
    // The text of a String value without conversion; empty for other kinds.
    const std::string& GetString() const;

    // Conversions as a Variant converts: numbers between themselves (reals to integers rounding
    // halves to even), Booleans as 1 and 0, texts parsed with "." as decimal separator, an empty
    // value as 0, False or "". A value that cannot be converted throws EConvertError.
    long double AsReal() const;
    int32_t AsInteger() const;
    bool AsBoolean() const;
    std::string AsText() const;

private:
    using Data = std::variant<std::monostate, int32_t, long double, bool, std::string>;
    explicit ScriptValue(Data data) : f_data(std::move(data)) {}
    Data f_data;
};

const char* script_kind_name(ScriptValue::Kind kind);

// Reals written as the language writes them: up to 15 significant digits, fixed notation for
// magnitudes from 1E-5 to below 1E15, else "1.5E20"; "INF", "-INF" and "NAN" for the rest.
std::string script_real_to_text(long double value);

// A number read from text: optional spaces around it, an optional sign, digits with an optional
// "." fraction and an optional exponent. Integral texts that fit 32 bits give an Integer value,
// others a Real one; nothing when the text is not a number.
std::optional<ScriptValue> script_text_to_number(std::string_view text);

} // namespace tv
