/*
 * Packs and unpacks 32-bit colours, converts them to and from float components, and turns values
 * into ramp colours. Packing goes through make_rgba, and the two unpacking functions mirror its
 * byte order, so a change to one needs the same change in the others. Ramps are tables of
 * segments: value_to_ramp_colour picks a segment, scales the place within it to 0..255, and
 * channel turns that into a byte for red, green and blue.
 */
#include "foundation/colours.h"

#include "foundation/numeric.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace tv {

t_coulRGB make_coulRGB(uint8_t r, uint8_t g, uint8_t b) {
    return t_coulRGB{r, g, b};
}

t_coul4 make_coul4(float r, float g, float b, float a) {
    return t_coul4{r, g, b, a};
}

uint32_t make_rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    // Each byte is widened before its shift; a plain uint8_t would become a signed int, where 255
    // << 24 does not fit. Bytes 1, 2, 3, 4 give 0x04030201.
    return uint32_t{r} | (uint32_t{g} << 8) | (uint32_t{b} << 16) | (uint32_t{a} << 24);
}

t_coulRGB color_to_coulRGB(uint32_t color) {
    return t_coulRGB{static_cast<uint8_t>(color & 0xFF), static_cast<uint8_t>((color >> 8) & 0xFF),
                     static_cast<uint8_t>((color >> 16) & 0xFF)};
}

uint32_t coulRGB_to_color(const t_coulRGB& colour) {
    return make_rgba(colour.R, colour.G, colour.B, 0);
}

namespace {

uint8_t unit_to_byte(float c) {
    // NaN compares false everywhere and lands on 0 like a negative value.
    double scaled = static_cast<double>(c) * 255.0;
    if (!(scaled > 0.0))
        return 0;
    // Cut off before the cast, so that large values and infinity never reach it.
    if (scaled >= 255.0)
        return 255;
    return static_cast<uint8_t>(Round(scaled));
}

} // namespace

uint32_t coul4_to_rgba(const t_coul4& colour) {
    return make_rgba(unit_to_byte(colour[0]), unit_to_byte(colour[1]), unit_to_byte(colour[2]),
                     unit_to_byte(colour[3]));
}

t_coul4 rgba_to_coul4(uint32_t rgba) {
    t_coul4 out{};
    for (int i = 0; i < 4; ++i)
        out[static_cast<size_t>(i)] = static_cast<float>(((rgba >> (8 * i)) & 0xFF) / 255.0);
    return out;
}

bool rgba_equal(uint32_t a, uint32_t b) {
    return a == b;
}

namespace {

// A ramp segment's colour as v runs 0..255: each channel is a constant, v, or 255 - v.
enum Ch : int8_t { Zero, Full, Up, Down };
using Segment = std::array<Ch, 3>;

uint8_t channel(Ch ch, int v) {
    switch (ch) {
    case Zero:
        return 0;
    case Full:
        return 255;
    case Up:
        return static_cast<uint8_t>(v);
    case Down:
        return static_cast<uint8_t>(255 - v);
    }
    return 0;
}

// Neighbouring segments meet in the same colour: {Zero, Up, Full} ends at v = 255 as 0, 255, 255,
// which is where {Zero, Full, Down} starts at v = 0.
constexpr Segment kPalette0[] = {{Zero, Up, Full}, {Zero, Full, Down}, {Up, Full, Zero}, {Full, Down, Zero}};
constexpr Segment kPalette1[] = {{Zero, Down, Up}, {Up, Zero, Down}};
constexpr Segment kPalette2[] = {{Full, Up, Zero},   {Down, Full, Zero}, {Zero, Full, Up},
                                 {Zero, Down, Full}, {Up, Zero, Full},   {Full, Zero, Down}};
constexpr Segment kPalette3[] = {
    {Full, Up, Zero}, {Down, Full, Zero}, {Zero, Full, Up}, {Zero, Down, Full}, {Up, Zero, Full}};
constexpr Segment kPalette4[] = {{Zero, Zero, Up},   {Zero, Up, Down}, {Up, Full, Zero},
                                 {Full, Down, Zero}, {Full, Zero, Up}, {Full, Up, Full}};

} // namespace

t_coulRGB value_to_ramp_colour(int32_t palette, bool invert, int32_t steps, float value) {
    // Segment bounds keep the precision the ramps were defined with: some are 32-bit floats,
    // the sixths and fifths of palettes 2 and 3 are exact fractions.
    const long double sixth_f = static_cast<long double>(1.0f / 6.0f);
    // A ramp of k segments fills k - 1 bounds; the slots left at 0 are not read.
    std::array<long double, 5> bounds{};
    std::span<const Segment> segments;
    switch (palette) {
    case 0:
        bounds = {0.25L, 0.5L, 0.75L};
        segments = kPalette0;
        break;
    case 1:
        bounds = {0.5L};
        segments = kPalette1;
        break;
    case 2:
        bounds = {1.0L / 6, 1.0L / 3, 0.5L, 2.0L / 3, 5.0L / 6};
        segments = kPalette2;
        break;
    case 3:
        bounds = {0.2L, 0.4L, 0.6L, 0.8L};
        segments = kPalette3;
        break;
    case 4:
        bounds = {sixth_f, 2 * sixth_f, 3 * sixth_f, 4 * sixth_f, 5 * sixth_f};
        segments = kPalette4;
        break;
    default:
        return t_coulRGB{};
    }

    long double x = value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;
    if (invert)
        x = 1 - x;
    // Snaps x to the nearest multiple of 1 / steps, after any inversion: with 4 steps, 0.3 becomes
    // round(1.2) / 4 = 0.25.
    if (steps > 0)
        x = static_cast<long double>(Round(static_cast<double>(steps * x))) / steps;

    const size_t k = segments.size();
    size_t s = 0;
    // A value on a bound belongs to the segment above it, and 1 stays in the last one.
    while (s + 1 < k && x >= bounds[s])
        ++s;
    const long double start = s == 0 ? 0.0L : bounds[s - 1];
    const long double f = x - start;
    // Segments are about 1 / k wide, so f * k runs from 0 to 1. Palette 0 at 0.3: f is 0.05, v is
    // 0.05 * 4 * 255 = 51, and the second segment gives 0, 255, 204.
    const int v = static_cast<int>(std::clamp<int64_t>(Round(static_cast<double>(f * k * 255)), 0, 255));
    const Segment& seg = segments[s];
    return t_coulRGB{channel(seg[0], v), channel(seg[1], v), channel(seg[2], v)};
}

} // namespace tv
