// The built-in hull of a traditional dhow: seven transverse sections of 27 points, drawn for a
// length of 18 (the transom at -18, the stem at 0), a greatest half-breadth of 2.1 at -9, a depth
// of 1.5 and a transom half-breadth of 0.986 at deck level. Each outline starts near the centre
// line on the deck, runs out to the sheer (point 4), down to the keel (point 13) and back up the
// other side; point 26 - k mirrors point k.
#include "scene_objects/coque_adv.h"

#include <array>

namespace tv {

namespace {

// The dimensions the table is drawn for.
constexpr float kDhowTableLength = 18.0f;
constexpr float kDhowTableHalfBreadth = 2.1f;
constexpr float kDhowTableDepth = 1.5f;
constexpr float kDhowTableTransomHalfBreadth = 0.986f;
// Points 0 to 13 of each section; the others mirror them.
constexpr int32_t kDhowHalfPoints = 14;

struct DhowSectionRow {
    float position;
    std::array<t_vect2, kDhowHalfPoints> points;
};

constexpr std::array<DhowSectionRow, 7> kDhowSections{{
    {-18.0f,
     {{{0.149624f, -0.0031178f},
       {0.3076872f, -0.0031178f},
       {0.5138566f, -0.0031178f},
       {0.7406429f, -0.006554f},
       {0.986f, -0.0072136f},
       {0.9737794f, -0.1734686f},
       {0.8787765f, -0.333786f},
       {0.6923103f, -0.4343457f},
       {0.4984634f, -0.5008075f},
       {0.3323089f, -0.5728078f},
       {0.1883084f, -0.6725004f},
       {0.1066457f, -0.8083891f},
       {0.0516027f, -0.9676205f},
       {0.0f, -1.2719392f}}}},
    {-13.5f,
     {{{0.7273703f, 0.0f},
       {1.3084903f, -0.0022701f},
       {1.5990503f, -0.0034051f},
       {1.7443302f, -0.0039726f},
       {1.8896102f, -0.0045401f},
       {1.7737883f, -0.2766293f},
       {1.5936212f, -0.5266572f},
       {1.4005849f, -0.7031474f},
       {1.2804736f, -0.7619775f},
       {1.1603622f, -0.8208076f},
       {0.7889666f, -0.935794f},
       {0.4725778f, -1.0570947f},
       {0.1619939f, -1.1811271f},
       {0.0f, -1.4088862f}}}},
    {-9.0f,
     {{{0.9192042f, 0.0f},
       {1.5096022f, 0.0f},
       {1.8048012f, 0.0f},
       {1.9524007f, 0.0f},
       {2.1000001f, 0.0f},
       {2.0547769f, -0.3623455f},
       {1.9661611f, -0.5838847f},
       {1.8166221f, -0.7888086f},
       {1.6839428f, -0.8835f},
       {1.5512633f, -0.9781914f},
       {1.1416888f, -1.1361702f},
       {0.7013963f, -1.2327127f},
       {0.2303857f, -1.3292552f},
       {0.0f, -1.5f}}}},
    {-4.5f,
     {{{0.674375f, 0.0f},
       {1.093246f, -0.0059469f},
       {1.3026814f, -0.0089204f},
       {1.4073992f, -0.0104071f},
       {1.512117f, -0.0118939f},
       {1.4843133f, -0.3955764f},
       {1.3403127f, -0.6614235f},
       {1.0578501f, -0.8663473f},
       {0.9110804f, -0.9272707f},
       {0.7643105f, -0.9881939f},
       {0.4984634f, -1.0934252f},
       {0.2935396f, -1.1931177f},
       {0.0720003f, -1.3648107f},
       {0.0f, -1.4629012f}}}},
    {-2.25f,
     {{{0.4236332f, 0.0f},
       {0.6461481f, -0.0022701f},
       {0.7574055f, -0.0034051f},
       {0.8130342f, -0.0039726f},
       {0.868663f, -0.0045401f},
       {0.8307723f, -0.2515758f},
       {0.6590794f, -0.506346f},
       {0.3766168f, -0.7112699f},
       {0.2796934f, -0.7832701f},
       {0.1827699f, -0.8552704f},
       {0.0941542f, -0.9937324f},
       {0.0443079f, -1.137733f},
       {0.0221539f, -1.2983489f},
       {0.0f, -1.4670029f}}}},
    {0.001f,
     {{{0.0f, 0.0f},
       {0.0259657f, 0.0005855f},
       {0.0389486f, 0.0008782f},
       {0.04544f, 0.0010246f},
       {0.0519314f, 0.001171f},
       {0.0469935f, -0.1850608f},
       {0.0443079f, -0.3789609f},
       {0.0420555f, -0.5490592f},
       {0.0405285f, -0.6481485f},
       {0.0390015f, -0.7472379f},
       {0.0307028f, -0.9117101f},
       {0.0168016f, -1.0979865f},
       {0.0112411f, -1.2620209f},
       {0.0f, -1.4705392f}}}},
    {0.0f,
     {{{0.0f, 0.0f},
       {0.0f, 0.0005855f},
       {0.0f, 0.0008782f},
       {0.0f, 0.0010246f},
       {0.0f, 0.001171f},
       {0.0f, -0.1850608f},
       {0.0f, -0.3789609f},
       {0.0f, -0.5490592f},
       {0.0f, -0.6481485f},
       {0.0f, -0.7472379f},
       {0.0f, -0.9117101f},
       {0.0f, -1.0979865f},
       {0.0f, -1.2620209f},
       {0.0f, -1.4705392f}}}},
}};

// Smooth and neutral flags of point k (0 to 13) of section s; its mirror takes the same.
bool dhow_point_smooth(size_t p_section, int32_t p_point) {
    switch (p_section) {
    case 0: // the transom
        return p_point == 1 || p_point == 2 || p_point == 3 || p_point == 8;
    case 5:
    case 6: // the stem
        return false;
    default:
        return true;
    }
}

bool dhow_point_neutral(size_t p_section, int32_t p_point) {
    switch (p_section) {
    case 0:
        return dhow_point_smooth(p_section, p_point);
    case 2: // the widest section
        return (p_point >= 5 && p_point <= 7) || (p_point >= 10 && p_point <= 12);
    default:
        return false;
    }
}

} // namespace

void t_pCoqueAdv::CreerCoqueDhowParDefaut(float p_length, float p_width, float p_height,
                                          float p_transomWidth) {
    for (size_t s = 0; s < kDhowSections.size(); ++s) {
        const DhowSectionRow& row = kDhowSections[s];
        auto section = std::make_unique<t_sectionCoque>();
        section->f_posLongitudinale = row.position;
        for (int32_t i = 0; i < 2 * kDhowHalfPoints - 1; ++i) {
            const int32_t k = i < kDhowHalfPoints ? i : 2 * (kDhowHalfPoints - 1) - i;
            t_vect2 point = row.points[static_cast<size_t>(k)];
            // 0 - x keeps the points on the centre line at +0.
            if (i != k)
                point[0] = 0.0f - point[0];
            section->AjouterPoint(point, dhow_point_smooth(s, k), dhow_point_neutral(s, k));
        }
        f_listeSectionsCoque.set_section(f_listeSectionsCoque.GetCount(), std::move(section));
    }
    for (const auto& section : f_listeSectionsCoque) {
        section->ScaleX(p_length / kDhowTableLength);
        section->ScaleY(p_height / kDhowTableDepth);
        section->ScaleZ(p_width / (2 * kDhowTableHalfBreadth));
    }
    if (p_width > 0)
        f_listeSectionsCoque.get_section(0)->ScaleZ(
            (p_transomWidth / 2) / (p_width * kDhowTableTransomHalfBreadth / (2 * kDhowTableHalfBreadth)));
    teinte = {150, 150, 150};
}

} // namespace tv
