#include "platform/script/script_value.h"

#include "platform/exceptions.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace tv {

namespace {

char upper_ascii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upper_ascii(a[i]) != upper_ascii(b[i]))
            return false;
    return true;
}

[[noreturn]] void throw_conversion(ScriptValue::Kind from, const char* to) {
    throw EConvertError(format_message("Could not convert variant of type (%s) into type (%s)",
                                       {script_kind_name(from), to}));
}

// Rounds to the nearest integer, halves to even (the default rounding mode), and checks the range
// before converting: out-of-range float to integer conversion is undefined in C++.
std::optional<int32_t> round_to_int32(long double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    const long double r = std::nearbyint(value);
    if (r < static_cast<long double>(std::numeric_limits<int32_t>::min()) ||
        r > static_cast<long double>(std::numeric_limits<int32_t>::max()))
        return std::nullopt;
    return static_cast<int32_t>(r);
}

} // namespace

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
        if (equals_ignoring_case(name, entry.name))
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
        return "Double";
    case ScriptValue::Kind::Boolean:
        return "Boolean";
    case ScriptValue::Kind::String:
        return "String";
    }
    return "Empty";
}

const std::string& ScriptValue::GetString() const {
    static const std::string empty;
    if (const auto* s = std::get_if<std::string>(&f_data))
        return *s;
    return empty;
}

long double ScriptValue::AsReal() const {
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
        if (equals_ignoring_case(s, "true"))
            return true;
        if (equals_ignoring_case(s, "false"))
            return false;
        if (auto number = script_text_to_number(s))
            return number->AsBoolean();
        throw_conversion(Kind::String, "Boolean");
    }
    }
    return false;
}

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
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (value == 0)
        return "0";

    // Scientific form with 15 significant digits gives the rounded digits and the exponent.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::scientific, 14);
    std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));
    const bool negative = sci.front() == '-';
    if (negative)
        sci.remove_prefix(1);
    const size_t epos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, epos))
        if (c != '.')
            digits.push_back(c);
    int exponent = 0;
    std::string_view exp_text = sci.substr(epos + 1);
    if (!exp_text.empty() && exp_text.front() == '+')
        exp_text.remove_prefix(1);
    std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exponent);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out = negative ? "-" : "";
    if (exponent >= -5 && exponent < 15) {
        if (exponent >= 0) {
            const size_t int_len = static_cast<size_t>(exponent) + 1;
            if (digits.size() <= int_len) {
                out += digits;
                out.append(int_len - digits.size(), '0');
            } else {
                out += digits.substr(0, int_len);
                out += '.';
                out += digits.substr(int_len);
            }
        } else {
            out += "0.";
            out.append(static_cast<size_t>(-exponent - 1), '0');
            out += digits;
        }
    } else {
        out += digits.front();
        if (digits.size() > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'E';
        out += std::to_string(exponent);
    }
    return out;
}

std::optional<ScriptValue> script_text_to_number(std::string_view text) {
    auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && is_space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_space(text.back()))
        text.remove_suffix(1);

    // Validate the shape ourselves: from_chars would also take "inf", "nan" and hexadecimal forms.
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const size_t body = i;
    size_t int_digits = 0, frac_digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        ++i;
        ++int_digits;
    }
    bool integral = true;
    if (i < text.size() && text[i] == '.') {
        integral = false;
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            ++i;
            ++frac_digits;
        }
    }
    if (int_digits + frac_digits == 0)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        integral = false;
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        size_t exp_digits = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            ++i;
            ++exp_digits;
        }
        if (exp_digits == 0)
            return std::nullopt;
    }
    if (i != text.size())
        return std::nullopt;

    const std::string_view digits = text.substr(body);
    if (integral) {
        int64_t v = 0;
        const auto res = std::from_chars(digits.data(), digits.data() + digits.size(), v);
        if (res.ec == std::errc()) {
            if (negative)
                v = -v;
            if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
                return ScriptValue::FromInteger(static_cast<int32_t>(v));
        }
    }
    // from_chars does not take a leading "." or a trailing one before the exponent; give it a
    // normalised copy.
    std::string normal;
    normal.reserve(digits.size() + 2);
    if (int_digits == 0)
        normal.push_back('0');
    for (size_t k = 0; k < digits.size(); ++k) {
        normal.push_back(digits[k]);
        if (digits[k] == '.' && (k + 1 == digits.size() || digits[k + 1] < '0' || digits[k + 1] > '9'))
            normal.push_back('0');
    }
    long double v = 0;
    const auto res = std::from_chars(normal.data(), normal.data() + normal.size(), v);
    if (res.ec != std::errc() || res.ptr != normal.data() + normal.size())
        return std::nullopt;
    return ScriptValue::FromReal(negative ? -v : v);
}

} // namespace tv
