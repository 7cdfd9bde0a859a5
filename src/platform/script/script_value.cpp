/*
 * Converts script values between integer, real, Boolean and text, and maps type names to types and
 * back. Each conversion branches on the kind held. Text is first turned into a number by
 * script_text_to_number, which yields an Integer or a Real, so the result converts without parsing
 * again. Whatever has no meaning in the target type leaves as an EConvertError through
 * throw_conversion.
 */
#include "platform/script/script_value.h"

#include "platform/exceptions.h"
#include "platform/number_text.h"
#include "platform/text_utils.h"

#include <cmath>
#include <limits>

namespace tv {

namespace {

// Being noreturn matters: callers end a switch case with this call, and control must not run on
// into the next case.
[[noreturn]] void throw_conversion(ScriptValue::Kind from, const char* to) {
    throw EConvertError::VariantType(script_kind_name(from), to);
}

// Rounds to the nearest integer, halves to even, and checks the range before converting.
std::optional<int32_t> round_to_int32(long double value) {
    // Infinities and NaN have no integer value, so they are refused before rounding.
    if (!std::isfinite(value))
        return std::nullopt;
    // Rounding into 64 bits lets the check below see the rounded value: 2147483647.4 becomes
    // 2147483647 and fits, while 2147483647.5 becomes 2147483648 and is refused.
    const int64_t r = Round(value);
    if (r < std::numeric_limits<int32_t>::min() || r > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(r);
}

} // namespace

// Several names share a type, so the way back through script_base_type_name may give another name:
// "LongInt" returns as "Integer" and "Real" as "Double".
std::optional<ScriptBaseType> script_base_type_from_name(std::string_view name) {
    static constexpr struct {
        const char* name;
        ScriptBaseType type;
    } kNames[] = {
        {"Integer", ScriptBaseType::Integer}, {"LongInt", ScriptBaseType::Integer},
        {"Single", ScriptBaseType::Single},   {"Double", ScriptBaseType::Double},
        {"Real", ScriptBaseType::Double},     {"Extended", ScriptBaseType::Extended},
        {"Boolean", ScriptBaseType::Boolean}, {"String", ScriptBaseType::String},
        {"Variant", ScriptBaseType::Variant},
    };
    for (const auto& entry : kNames)
        if (same_text_ascii(name, entry.name))
            return entry.type;
    return std::nullopt;
}

const char* script_base_type_name(ScriptBaseType type) {
    switch (type) {
    case ScriptBaseType::Integer:
        return "Integer";
    case ScriptBaseType::Single:
        return "Single";
    case ScriptBaseType::Double:
        return "Double";
    case ScriptBaseType::Extended:
        return "Extended";
    case ScriptBaseType::Boolean:
        return "Boolean";
    case ScriptBaseType::String:
        return "String";
    case ScriptBaseType::Variant:
        return "Variant";
    }
    return "Variant";
}

const char* script_kind_name(ScriptValue::Kind kind) {
    switch (kind) {
    case ScriptValue::Kind::Empty:
        return "Empty";
    case ScriptValue::Kind::Integer:
        return "Integer";
    case ScriptValue::Kind::Real:
        // Real values are called "Double" in messages, the same word AsReal uses for its target.
        return "Double";
    case ScriptValue::Kind::Boolean:
        return "Boolean";
    case ScriptValue::Kind::String:
        return "String";
    }
    return "Empty";
}

const std::string& ScriptValue::GetString() const {
    // A reference is returned, so the other kinds need an empty string that outlives the call. For
    // a String the reference points into this value and lasts only as long as its text does.
    static const std::string empty;
    if (const auto* s = std::get_if<std::string>(&f_data))
        return *s;
    return empty;
}

long double ScriptValue::AsReal() const {
    // The kind is the index of the variant's alternative, which is why each case can fetch its
    // type directly. The order of Kind must therefore match that of Data.
    switch (GetKind()) {
    case Kind::Empty:
        return 0;
    case Kind::Integer:
        return std::get<int32_t>(f_data);
    case Kind::Real:
        return std::get<long double>(f_data);
    case Kind::Boolean:
        return std::get<bool>(f_data) ? 1 : 0;
    case Kind::String:
        if (auto number = script_text_to_number(std::get<std::string>(f_data)))
            return number->AsReal();
        throw_conversion(Kind::String, "Double");
    }
    return 0;
}

// Reals round, so 2.5 gives 2 and 3.5 gives 4. A real outside the 32-bit range throws instead of
// wrapping.
int32_t ScriptValue::AsInteger() const {
    switch (GetKind()) {
    case Kind::Empty:
        return 0;
    case Kind::Integer:
        return std::get<int32_t>(f_data);
    case Kind::Real:
        if (auto r = round_to_int32(std::get<long double>(f_data)))
            return *r;
        throw_conversion(Kind::Real, "Integer");
    case Kind::Boolean:
        return std::get<bool>(f_data) ? 1 : 0;
    case Kind::String:
        if (auto number = script_text_to_number(std::get<std::string>(f_data))) {
            // "7" is already an Integer. "2.5" arrives as a Real and rounds to 2; "3000000000" is
            // a Real that does not fit, so it drops to the error below, which names String as the
            // source.
            if (number->GetKind() == Kind::Integer)
                return std::get<int32_t>(number->f_data);
            if (auto r = round_to_int32(std::get<long double>(number->f_data)))
                return *r;
        }
        throw_conversion(Kind::String, "Integer");
    }
    return 0;
}

bool ScriptValue::AsBoolean() const {
    switch (GetKind()) {
    case Kind::Empty:
        return false;
    case Kind::Integer:
        return std::get<int32_t>(f_data) != 0;
    case Kind::Real:
        return std::get<long double>(f_data) != 0;
    case Kind::Boolean:
        return std::get<bool>(f_data);
    case Kind::String: {
        const std::string& s = std::get<std::string>(f_data);
        // The two words are tried before numbers, in any letter case. After them "0.0" is false
        // and "2" is true, while "yes" throws.
        if (same_text_ascii(s, "true"))
            return true;
        if (same_text_ascii(s, "false"))
            return false;
        if (auto number = script_text_to_number(s))
            return number->AsBoolean();
        throw_conversion(Kind::String, "Boolean");
    }
    }
    return false;
}

// Every kind has a text, so no conversion error is raised here. Booleans give the words that
// AsBoolean reads back.
std::string ScriptValue::AsText() const {
    switch (GetKind()) {
    case Kind::Empty:
        return {};
    case Kind::Integer:
        return std::to_string(std::get<int32_t>(f_data));
    case Kind::Real:
        return script_real_to_text(std::get<long double>(f_data));
    case Kind::Boolean:
        return std::get<bool>(f_data) ? "True" : "False";
    case Kind::String:
        return std::get<std::string>(f_data);
    }
    return {};
}

std::string script_real_to_text(long double value) {
    // The -5 matches the 1E-5 from which reals are written in fixed notation.
    return general_number_text(value, -5);
}

std::optional<ScriptValue> script_text_to_number(std::string_view text) {
    text = trim_view(text, is_white_space);
    long double real = 0;
    // Parsing as a decimal comes first and decides whether the text is a number at all; its result
    // also serves when the integer branch does not apply.
    if (read_decimal_text(text, real, DecimalUnderflow::IsError) != 0)
        return std::nullopt;
    // Integral text that fits 32 bits is an Integer; larger integral text is a Real.
    IntegerText integer;
    // The spelling counts, not just the value: "42" gives an Integer, but "42.0" and "1e2" stay
    // Real.
    if (text.find_first_of(".eE") == std::string_view::npos &&
        read_integer_text(text, IntegerLimits::Of<int32_t>(), integer) == 0)
        return ScriptValue::FromInteger(integer.As<int32_t>());
    return ScriptValue::FromReal(real);
}

} // namespace tv
