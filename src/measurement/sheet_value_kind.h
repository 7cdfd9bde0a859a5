// The kinds of value a sheet stores, which its field table gives each field.
#pragma once

#include <cstdint>

namespace tv {

// What a stored value is, which the entry forms show it by.
enum class SheetValueKind : uint8_t {
    Text,
    // A count or a choice among numbered options.
    Integer,
    Flag,
    // A day count, stored as "dd/MM/yyyy".
    Date,
    // Metres, shown in the large length unit.
    LargeLength,
    // Metres of a mast section or bend, shown in the small length unit.
    SmallLength,
    // Square metres, shown in the large length unit's area.
    Area,
    // Degrees, shown in the angle unit.
    Angle,
    // Radians, shown in the angle unit.
    AngleRadians,
    // A fraction, shown as a percentage.
    Ratio,
    // A number shown as it is, whatever the units.
    Number,
};

} // namespace tv
