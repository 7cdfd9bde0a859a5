// Units of measure, their conversions and display text, and the locale-free number text that
// every file writer and reader of the program goes through.
//
// Every quantity is held in one internal unit per kind of measure (metre, radian, metre per
// second, kilogram) and converted to the user's display unit only for showing and parsing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/types.h"

namespace tv {

// Stored as one byte in files and settings: the numeric values are part of the formats.
enum t_Unite : uint8_t {
    TU_MM = 0,
    TU_M = 1,
    TU_INCH = 2,
    TU_FOOT = 3,
    TU_YARD = 4,
    TU_NOUNIT = 5,
    TU_RADIAN = 6,
    TU_DEGRE = 7,
    TU_FOOT_IMPERIAL = 8, // feet, inches and sixteenths of an inch
    TU_INCH_IMPERIAL = 9, // inches and sixteenths of an inch
    TU_PERCENT = 10,
    TU_KNOT = 11,
    TU_KMH = 12,
    TU_MS = 13,
    TU_CM = 14,
    TU_MASS_GR = 15,
    TU_MASS_KG = 16,
    TU_MASS_OZ = 17,
    TU_MASS_LBS = 18,
};

// Kinds of measure; each has the internal unit its values are held in.
enum t_TypeMesure : uint8_t {
    TM_SANSUNITE = 0,
    TM_LONGUEUR = 1,
    TM_SURFACE = 2, // held in square metres
    TM_ANGLE = 3,
    TM_SPEED = 4,
    TM_TEXT = 5,
    TM_UNDEFINED = 6,
    TM_MASS = 7,
};

// ---- names as written in files -------------------------------------------------------------

// "TU_MM" ... "TU_CM"; empty for TU_NOUNIT and the mass units, which are never stored by name.
std::string unit_to_name(t_Unite unit);
// Exact, case-sensitive match of a name unit_to_name produces; false leaves `unit` as it was.
bool unit_from_name(std::string_view name, t_Unite& unit);

// "NOUNIT", "LENGTH", "AREA", "ANGLE", "SPEED", "TEXT", "UNDEFINED", "MASS".
std::string measure_type_to_name(t_TypeMesure kind);
// Trimmed and upper-cased before matching; an unknown name gives TM_UNDEFINED.
t_TypeMesure measure_type_from_name(std::string_view name);

t_Unite internal_unit_of_measure(t_TypeMesure kind);

// "Large"/"Small" for a measure with a unit, "%"/"" for one without.
std::string size_flag_to_text(bool has_unit, bool flag);
// True for "large" or "%" in any case, blanks around ignored.
bool size_flag_from_text(std::string_view text);

// ---- conversions ---------------------------------------------------------------------------

// `value` given in `internal_unit`, returned in `display_unit`.
double convert_unit(t_Unite internal_unit, t_Unite display_unit, t_TypeMesure kind, double value);
// `value` given in `display_unit`, returned in `internal_unit`.
double convert_unit_inverse(t_Unite internal_unit, t_Unite display_unit, t_TypeMesure kind, double value);

// Areas asked for in mm or cm are shown in square metres, which need 3 decimals.
int32_t decimals_for_unit(t_Unite display_unit, int32_t decimals, t_TypeMesure kind);

// ---- display text --------------------------------------------------------------------------

// UTF-8 text ("°", "²").
std::string unit_symbol(t_Unite unit, t_TypeMesure kind, bool short_form, bool imperial_mark);

// Fixed notation with `decimals` decimals (capped by the magnitude unless `keep_decimals`), or
// scientific notation with up to `scientific_decimals` decimals when |value| exceeds a positive
// upper limit or is below a positive lower limit. Always "." as decimal separator.
std::string format_number(int32_t decimals, bool keep_decimals, int32_t scientific_decimals, double value,
                          float upper_limit, float lower_limit, bool significant, bool strip_zeros);

// Fixed notation with `decimals` decimals (clamped to 0..60), right-aligned in a field of `width`
// characters; a longer text is never cut. Text files with column layouts (DXF group values,
// fixed-width tables) write their reals through this. A value that is not finite is written as
// stored_number makes it (0, or the largest float of its sign).
std::string format_fixed_width(double value, int32_t decimals, int32_t width);
// The number only, without unit symbol. Imperial lengths are written as feet'inches.sixteenths"
// or inches.sixteenths": the digits after the separator count sixteenths of an inch.
std::string format_measure(t_Unite internal_unit, t_Unite display_unit, t_TypeMesure kind, double value,
                           int32_t decimals, bool significant);

// x suffix sep y suffix; each coordinate through format_number without lower limit.
std::string format_vect2(const t_vect2& v, int32_t decimals, bool keep_decimals, float upper_limit,
                         int32_t scientific_decimals, std::string_view separator, std::string_view suffix);
std::string format_vect3(const t_vect3& v, int32_t decimals, bool keep_decimals, float upper_limit,
                         int32_t scientific_decimals, std::string_view separator, std::string_view suffix);

// ---- parsing a measure ---------------------------------------------------------------------

// Reads `text` in the display unit and returns it in the internal unit. On failure returns
// `default_value` and sets `error` to a non-zero position; 0 on success.
float parse_measure_checked(std::string_view text, t_Unite internal_unit, t_Unite display_unit,
                            t_TypeMesure kind, float default_value, int32_t& error);
float parse_measure(std::string_view text, t_Unite internal_unit, t_Unite display_unit, t_TypeMesure kind,
                    float default_value);

// ---- locale-free text of plain numbers -----------------------------------------------------

// 15 significant digits, fixed notation for 1e-4 <= |v| < 1e15, else "1.5E20" / "1E-5". The
// text is what a file holds: a value that is not finite is written as stored_number makes it
// (0, or the largest float of its sign).
void float_to_text_checked(double value, std::string& text, int32_t& error);
std::string float_to_text(double value);

// "." as decimal separator, no grouping, blanks around allowed. An empty text, a text holding
// "nan" or "inf" in any case, or anything else that is not a number gives the default and
// error -1.
double text_to_float_checked(std::string_view text, double default_value, int32_t& error);
double text_to_float(std::string_view text, double default_value);

// Zeros go after a minus sign: (-5, 4) gives "-005".
std::string int_to_padded_text(int32_t value, int32_t width);

// Decimal with optional sign, or hexadecimal after "$" or "0x"; leading blanks skipped.
// On failure `value` is left as it was and `error` is non-zero.
void text_to_int_checked(std::string_view text, int32_t& value, int32_t& error);
int32_t text_to_int(std::string_view text, int32_t default_value);

std::string bool_to_text(bool value);
// The trimmed text "1" is true, any other non-empty text false, an empty one the default.
bool text_to_bool(std::string_view text, bool default_value);

// ---- lists of units and kinds --------------------------------------------------------------

namespace detail {
// Ordered list of one-byte enumeration values.
template <class T> class EnumValueList {
public:
    EnumValueList() = default;
    virtual ~EnumValueList() = default;

    int32_t GetCount() const { return static_cast<int32_t>(f_items.size()); }

    // Index of the new element.
    int32_t ajouter(T value) {
        f_items.push_back(value);
        return GetCount() - 1;
    }
    // Raises the list index error outside 0..count-1.
    T get_element(int32_t index) const;
    // An index at or past the end appends the value, whatever the index.
    void set_element(int32_t index, T value);
    // Raises the list index error outside 0..count-1.
    void supprimer(int32_t index);
    void vider() { f_items.clear(); }

private:
    std::vector<T> f_items;
};
} // namespace detail

class t_listeTypeMesure : public detail::EnumValueList<t_TypeMesure> {};
class t_listeUniteMesure : public detail::EnumValueList<t_Unite> {};

} // namespace tv
