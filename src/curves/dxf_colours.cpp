// The DXF colour palette: nine fixed colours, 240 colours built from 24 hues at five brightness
// levels in full and pale forms, and six greys.
#include "curves/dxf_colours.h"

#include <array>

namespace tv {

namespace {

struct PaletteColour {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
};

// Component in eighths (0..8) times the brightness in hundredths, rounded to four decimals with
// halves going up. Done in integers so that the halves are exact.
float palette_component(int32_t eighths, int32_t brightness_percent) {
    const int32_t times_80000 = eighths * brightness_percent * 100;
    return static_cast<float>((times_80000 + 4) / 8) / 10000.0f; // NOLINT(bugprone-integer-division)
}

std::array<PaletteColour, 256> build_palette() {
    std::array<PaletteColour, 256> palette{};
    const std::array<PaletteColour, 10> fixed = {{{0, 0, 0},
                                                  {1, 0, 0},
                                                  {1, 1, 0},
                                                  {0, 1, 0},
                                                  {0, 1, 1},
                                                  {0, 0, 1},
                                                  {1, 0, 1},
                                                  {1, 1, 1},
                                                  {0.5f, 0.5f, 0.5f},
                                                  {0.753f, 0.753f, 0.753f}}};
    for (size_t i = 1; i < fixed.size(); ++i)
        palette[i] = fixed[i];
    const std::array<int32_t, 5> brightness = {100, 65, 50, 30, 15};
    for (int32_t i = 10; i <= 249; ++i) {
        const int32_t hue = (i - 10) / 10;
        const int32_t level = (i - 10) % 10;
        const int32_t sextant = hue / 4;
        const int32_t f = (hue % 4) * 2; // the fraction in eighths
        std::array<int32_t, 3> c{};      // components in eighths
        switch (sextant) {
        case 0:
            c = {8, f, 0};
            break;
        case 1:
            c = {8 - f, 8, 0};
            break;
        case 2:
            c = {0, 8, f};
            break;
        case 3:
            c = {0, 8 - f, 8};
            break;
        case 4:
            c = {f, 0, 8};
            break;
        default:
            c = {8, 0, 8 - f};
            break;
        }
        if (level % 2 == 1)
            for (int32_t& component : c)
                component = 4 + component / 2;
        const int32_t v = brightness[static_cast<size_t>(level / 2)];
        palette[static_cast<size_t>(i)] = {palette_component(c[0], v), palette_component(c[1], v),
                                           palette_component(c[2], v)};
    }
    const std::array<float, 6> greys = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    for (size_t k = 0; k < greys.size(); ++k)
        palette[250 + k] = {greys[k], greys[k], greys[k]};
    return palette;
}

const std::array<PaletteColour, 256>& palette() {
    static const std::array<PaletteColour, 256> table = build_palette();
    return table;
}

} // namespace

void DXFPaletteColour(int32_t p_index, float& pv_r, float& pv_g, float& pv_b) {
    PaletteColour colour;
    if (p_index >= 1 && p_index <= 255)
        colour = palette()[static_cast<size_t>(p_index)];
    pv_r = colour.r;
    pv_g = colour.g;
    pv_b = colour.b;
}

namespace {

int32_t nearest_palette_index(t_coulRGB p_color) {
    const float r = static_cast<float>(p_color.R) / 255.0f;
    const float g = static_cast<float>(p_color.G) / 255.0f;
    const float b = static_cast<float>(p_color.B) / 255.0f;
    float best = 300000.0f;
    int32_t result = 1;
    for (int32_t i = 1; i <= 255; ++i) {
        if (i == 7)
            continue;
        const PaletteColour& p = palette()[static_cast<size_t>(i)];
        const float dr = p.r - r;
        const float dg = p.g - g;
        const float db = p.b - b;
        const float d = dr * dr + dg * dg + db * db;
        if (d < best) {
            best = d;
            result = i;
        }
    }
    return result;
}

} // namespace

int32_t RGBToDXFColorIndex(bool p_byLayer, t_coulRGB p_color) {
    if (p_byLayer)
        return 256;
    // A drawing's entities mostly share a few colours, and the nearest entry is a walk over the
    // whole palette: the last colours asked for are kept, each in the slot its bytes pick.
    struct Known {
        uint32_t key = 0xFFFFFFFF;
        int32_t index = 0;
    };
    static thread_local std::array<Known, 64> known;
    const uint32_t key = uint32_t(p_color.R) | uint32_t(p_color.G) << 8 | uint32_t(p_color.B) << 16;
    Known& slot = known[(key ^ key >> 6 ^ key >> 12 ^ key >> 18) & 63];
    if (slot.key == key)
        return slot.index;
    slot = {key, nearest_palette_index(p_color)};
    return slot.index;
}

} // namespace tv
