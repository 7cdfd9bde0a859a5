// The camera arithmetic of the 3D view window that needs no scene: the steps of an animated move
// between two viewpoints and its pacing, the turn about the vertical, the sleep-mode pace, the
// window-size text of the user, and the display switches as a stored view configuration.
#pragma once

#include "foundation/types.h"
#include "settings/config_record.h"
#include "view/render/visu_skeleton_scene.h"

#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tv {

// Camera vectors in doubles, so that fifty small turns add up without drift, and the few
// operations the camera commands need.
struct CamVec {
    double x = 0, y = 0, z = 0;
};

inline CamVec cam_vec(t_vect3 p) {
    return {p[0], p[1], p[2]};
}
inline t_vect3 cam_vect3(CamVec v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}
inline CamVec operator+(CamVec a, CamVec b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline CamVec operator-(CamVec a, CamVec b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline CamVec operator-(CamVec a) {
    return {-a.x, -a.y, -a.z};
}
inline CamVec operator*(CamVec a, double k) {
    return {a.x * k, a.y * k, a.z * k};
}
inline double cam_dot(CamVec a, CamVec b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline CamVec cam_cross(CamVec a, CamVec b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double cam_length(CamVec a) {
    return std::sqrt(cam_dot(a, a));
}
inline CamVec cam_unit(CamVec a) {
    const double n = cam_length(a);
    return n > 0 ? a * (1 / n) : a;
}
// p turned by p_angle about the unit axis p_axis (right-handed).
inline CamVec cam_turned(CamVec p, CamVec p_axis, double p_angle) {
    const double c = std::cos(p_angle), s = std::sin(p_angle);
    return p * c + cam_cross(p_axis, p) * s + p_axis * (cam_dot(p_axis, p) * (1 - c));
}
// The angle between two vectors, 0 to pi.
inline double cam_angle_between(CamVec a, CamVec b) {
    return std::atan2(cam_length(cam_cross(a, b)), cam_dot(a, b));
}

// The steps of an animated move: p_explicitCount when above 0; else 50, divided by 2, 3, 4, 5
// (rounded, halves to even) for the speeds 7, 8, 9, 10.
int32_t soft_move_step_count(int32_t p_speed, int32_t p_explicitCount);
// The pause after one step of p_stepMs milliseconds: (6 - speed) times the step for speeds up to
// 5 when the settings chose the count, else none.
int64_t soft_move_pause_ms(int32_t p_speed, bool p_countGiven, int64_t p_stepMs);

// The p_steps viewpoints (at least one) of an animated move from p_from to p_to: the view direction
// turns about the axis of both directions (of the current up vector when they are parallel) while
// its length, the target, the width and the angle move linearly, and the up vector turns with it
// and twists to its goal. The last step is p_to exactly; the others keep p_from's projection.
std::vector<t_viewPoint> soft_move_steps(const t_viewPoint& p_from, const t_viewPoint& p_to, int32_t p_steps);

// The viewpoint turned by p_angle radians about the vertical: the eye about the vertical through
// the target, the up vector about the vertical through the origin.
t_viewPoint rotated_about_vertical(const t_viewPoint& p_viewPoint, double p_angle);

// The sleep-mode pace by the speed setting: 0 gives 0.1 ... 10 gives 5, any other value 1.
double sleep_mode_factor(int32_t p_speed);
// The turn of one sleep-mode step at pace 1 (radians).
inline constexpr double kSleepModeStepAngle = 0.015707963267948966;

// The user's window size: trimmed, the leading digits are the width and every digit after the
// first other character, in order, the height. False, nothing read, unless both read as integers
// above 0.
bool parse_window_size(std::string_view p_text, int32_t& pv_width, int32_t& pv_height);

// The number of a text typed by the user, read the same in every locale; false for anything
// else, an infinity or not-a-number.
bool read_user_number(std::string_view p_text, double& pv_value);

// The 40 flags of a stored view configuration from the display switches (name empty, flag 39
// false), and the switches from a configuration's flags 0 to 38 ("Display yarn passes" the
// negation of flag 32, the projection from flag 34).
t_configVisu view_config_from_toggles(const VisuSkeletonToggles& p_toggles);
void apply_view_config_flags(const t_configVisu& p_config, VisuSkeletonToggles& pv_toggles);
// Which of the p_count stored configurations the 3D view applies when it is made: the one the
// settings name (p_stored), the first when that one is out of range, none (-1) without any.
int32_t starting_view_config_index(int32_t p_stored, int32_t p_count);

} // namespace tv
