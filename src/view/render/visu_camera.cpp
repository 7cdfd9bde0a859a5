/*
 * Computes camera moves and view settings from the values passed in, keeping no state between
 * calls. For an animated move, soft_move_step_count gives the count that soft_move_steps takes,
 * and soft_move_pause_ms the wait after a step. The two text readers write their outputs only once
 * the whole input is accepted. The two view configuration conversions share one table of switches
 * and one negation test, so that each undoes the other.
 */
#include "view/render/visu_camera.h"

#include "platform/number_text.h"
#include "platform/text_utils.h"

#include <array>
#include <cmath>

namespace tv {

int32_t soft_move_step_count(int32_t p_speed, int32_t p_explicitCount) {
    if (p_explicitCount > 0)
        return p_explicitCount;
    // Speed 5 would divide by 0, so the range test has to come first. Speed 8 gives 50 / 3 =
    // 16.67, hence 17 steps.
    if (p_speed >= 7 && p_speed <= 10)
        return static_cast<int32_t>(Round(50.0 / (p_speed - 5)));
    return 50;
}

int64_t soft_move_pause_ms(int32_t p_speed, bool p_countGiven, int64_t p_stepMs) {
    if (p_countGiven || p_speed > 5)
        return 0;
    // Speed 5 waits one step time and each speed below it one more: at speed 2, a 20 ms step is
    // followed by 4 * 20 = 80 ms.
    return (6 - static_cast<int64_t>(p_speed)) * p_stepMs;
}

std::vector<t_viewPoint> soft_move_steps(const t_viewPoint& p_from, const t_viewPoint& p_to,
                                         int32_t p_steps) {
    // A count of 0 or less becomes 1, which skips the loop and returns the goal alone.
    const int32_t n = std::max(p_steps, 1);
    const CamVec e0 = cam_vec(p_from.posOeil), t0 = cam_vec(p_from.posVisee), u0 = cam_vec(p_from.posHaut);
    const CamVec e1 = cam_vec(p_to.posOeil), t1 = cam_vec(p_to.posVisee), u1 = cam_vec(p_to.posHaut);
    const CamVec d0 = t0 - e0, d1 = t1 - e1;
    CamVec axis = cam_cross(d0, d1);
    // The cross product vanishes for equal and opposite directions alike. The part of u0 square to
    // d0 then serves as the axis: equal directions have phi 0 and need no turn, opposite ones make
    // a half turn about it.
    if (cam_length(axis) < 1e-6)
        axis = cam_cross(cam_cross(d0, u0), d0);
    axis = cam_unit(axis);
    const double phi = cam_angle_between(d0, d1);
    const double r0 = cam_length(d0), r1 = cam_length(d1);
    // u0 without its part along d0, so that the up vectors of both ends can be compared square to
    // the line of sight.
    const CamVec up0 = cam_unit(cam_cross(d0, cam_cross(u0, d0)));
    const CamVec up1 = cam_unit(cam_cross(d1, cam_cross(u1, d1)));
    // The twist left once the up vector has turned with the direction, about the goal direction.
    const CamVec carried = cam_turned(up0, axis, phi);
    // Signed, from -pi to pi, so the twist takes the shorter way round.
    const double tau = std::atan2(cam_dot(cam_cross(carried, up1), cam_unit(d1)), cam_dot(carried, up1));

    std::vector<t_viewPoint> steps;
    steps.reserve(static_cast<size_t>(n));
    const CamVec dir0 = cam_unit(d0);
    CamVec up = u0;
    for (int32_t k = 1; k < n; ++k) {
        const double f = static_cast<double>(k) / n;
        // Computed afresh from dir0 at each step, while up accumulates its small turns. With n =
        // 4, step 2 has turned by phi / 2 and is halfway between the two lengths.
        const CamVec direction = cam_turned(dir0, axis, phi * f) * (r0 + (r1 - r0) * f);
        const CamVec target = t0 + (t1 - t0) * f;
        up = cam_turned(cam_turned(up, axis, phi / n), cam_unit(direction), tau / n);
        t_viewPoint vp = p_from;
        vp.posVisee = cam_vect3(target);
        vp.posOeil = cam_vect3(target - direction);
        vp.posHaut = cam_vect3(up);
        vp.largeurChampOrtho = static_cast<float>(p_from.largeurChampOrtho +
                                                  (p_to.largeurChampOrtho - p_from.largeurChampOrtho) * f);
        vp.anglePerspectiveY = static_cast<float>(p_from.anglePerspectiveY +
                                                  (p_to.anglePerspectiveY - p_from.anglePerspectiveY) * f);
        steps.push_back(vp);
    }
    // Pushing the goal itself leaves no rounding from the turns in the final view.
    steps.push_back(p_to);
    return steps;
}

t_viewPoint rotated_about_vertical(const t_viewPoint& p_viewPoint, double p_angle) {
    const CamVec vertical{0, 1, 0};
    const CamVec target = cam_vec(p_viewPoint.posVisee);
    t_viewPoint vp = p_viewPoint;
    // The eye keeps its height and its distance to the target: with the target at the origin, an
    // eye at (0, 0, 10) turned by pi / 2 goes to (10, 0, 0).
    vp.posOeil = cam_vect3(target + cam_turned(cam_vec(p_viewPoint.posOeil) - target, vertical, p_angle));
    vp.posHaut = cam_vect3(cam_turned(cam_vec(p_viewPoint.posHaut), vertical, p_angle));
    return vp;
}

double sleep_mode_factor(int32_t p_speed) {
    switch (p_speed) {
    case 0:
        return 0.1;
    case 1:
        return 0.25;
    case 2:
        return 0.5;
    case 3:
        return 0.6;
    case 4:
        return 0.8;
    case 6:
        return 1.25;
    case 7:
        return 1.5;
    case 8:
        return 2;
    case 9:
        return 3;
    case 10:
        return 5;
    default:
        return 1;
    }
}

bool parse_window_size(std::string_view p_text, int32_t& pv_width, int32_t& pv_height) {
    const std::string_view text = trim_view(p_text);
    const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
    size_t i = 0;
    while (i < text.size() && is_digit(text[i]))
        ++i;
    const std::string_view widthText = text.substr(0, i);
    std::string heightText;
    // Starting at i + 1 skips the separator: "800 x 600" stops at i = 3 and collects 600.
    for (size_t k = i + 1; k < text.size(); ++k)
        if (is_digit(text[k]))
            heightText += text[k];
    int32_t width = 0, height = 0;
    if (!read_plain_integer(widthText, width) || !read_plain_integer(std::string_view(heightText), height))
        return false;
    // A zero side has no ratio.
    if (width <= 0 || height <= 0)
        return false;
    pv_width = width;
    pv_height = height;
    return true;
}

bool read_user_number(std::string_view p_text, double& pv_value) {
    double value = 0;
    if (!read_plain_real(trim_view(p_text), value) || !std::isfinite(value))
        return false;
    pv_value = value;
    return true;
}

namespace {

using VT = VisuSkeletonToggles;

// The switch of each stored flag, in flag order (flag 39 has none). Flags 32 and 34 are the
// second items of radio pairs: the flag is the switch's negation.
constexpr std::array<bool VT::*, 39> kConfigFlagToggles{
    &VT::Trihedron,    &VT::DepthTest,    &VT::Mailles,           &VT::Net,          &VT::Volume,
    &VT::DrawTwice,    &VT::Axis,         &VT::Triangle,          &VT::Skeleton,     &VT::Mould,
    &VT::Mast,         &VT::Socket,       &VT::CamLine,           &VT::Battens,      &VT::Seams,
    &VT::Panels,       &VT::Patches,      &VT::Details,           &VT::Verticals,    &VT::Sections,
    &VT::Curvatures,   &VT::Transparency, &VT::Outline3D,         &VT::AllSails,     &VT::BoatMast,
    &VT::PanelCheck,   &VT::RefPlan,      &VT::Outline,           &VT::AdaptativeDT, &VT::Yarns,
    &VT::RigOrder,     &VT::RefScale,     &VT::DisplayYarnPasses, &VT::LmvCurv,      &VT::Perspective,
    &VT::DrawAllBlack, &VT::WithOutlines, &VT::MiscControls,      &VT::ColorMaterial};
// Position of DisplayYarnPasses in the table above; it has to move with that entry.
constexpr size_t kDisplayYarnsFlag = 32;
constexpr size_t kOrthographicFlag = 34;

// Asked in both directions, so a round trip restores the switch: Perspective on is stored as flag
// 34 false and read back as on.
bool is_negated_flag(size_t p_flag) {
    return p_flag == kDisplayYarnsFlag || p_flag == kOrthographicFlag;
}

} // namespace

t_configVisu view_config_from_toggles(const VisuSkeletonToggles& p_toggles) {
    t_configVisu config;
    for (size_t i = 0; i < kConfigFlagToggles.size(); ++i) {
        const bool on = p_toggles.*kConfigFlagToggles[i];
        config.configFlags[i] = is_negated_flag(i) ? !on : on;
    }
    config.configFlags[39] = false;
    return config;
}

// Overwrites the switches listed in the table and leaves any other member of pv_toggles as it was.
void apply_view_config_flags(const t_configVisu& p_config, VisuSkeletonToggles& pv_toggles) {
    for (size_t i = 0; i < kConfigFlagToggles.size(); ++i) {
        const bool flag = p_config.configFlags[i];
        pv_toggles.*kConfigFlagToggles[i] = is_negated_flag(i) ? !flag : flag;
    }
}

int32_t starting_view_config_index(int32_t p_stored, int32_t p_count) {
    // Tested first, because an empty list would otherwise yield index 0.
    if (p_count <= 0)
        return -1;
    return p_stored >= 0 && p_stored < p_count ? p_stored : 0;
}

} // namespace tv
