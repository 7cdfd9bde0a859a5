#include "measurement/sheet_geometry.h"

#include "foundation/units.h"
#include "scene/des_vocabulary.h"

#include <cmath>

namespace tv::sheet_geometry {

namespace {

// The element kind of a sail's attachment-based positioning.
constexpr DesElementKind kSheetPositioningKind = 40;

std::string sheet_position_text(const t_vect3& p) {
    return "(" + float_to_text(p[0]) + "," + float_to_text(p[1]) + "," + float_to_text(p[2]) + ")";
}

} // namespace

double norm(const Vec2& v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

double norm(const Vec3& v) {
    return std::sqrt(dot(v, v));
}

Vec2 unit(const Vec2& v) {
    const double n = norm(v);
    return n > 0 ? v * (1.0 / n) : v;
}

Vec3 unit(const Vec3& v) {
    const double n = norm(v);
    return n > 0 ? v * (1.0 / n) : v;
}

double dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double sqrt_clamped(double p_square) {
    return p_square > 0 ? std::sqrt(p_square) : 0.0;
}

Vec2 clew_from_sides(const Vec2& H, const Vec2& e, double L, double E, double D) {
    const double s = (L + E + D) / 2;
    const double aire = sqrt_clamped(s * (s - L) * (s - E) * (s - D));
    const double h = L > 0 ? 2 * aire / L : 0.0;
    const double w = sqrt_clamped(D * D - h * h);
    return H - e * w + ccw(e) * h;
}

Vec3 rotate_about_axis(const Vec3& P, const Vec3& C, const Vec3& p_direction, double p_angle) {
    const Vec3 k = unit(p_direction);
    const Vec3 v = P - C;
    const double c = std::cos(p_angle);
    const double s = std::sin(p_angle);
    // Rodrigues: v cos + (k x v) sin + k (k . v)(1 - cos).
    return C + v * c + cross(k, v) * s + k * (dot(k, v) * (1 - c));
}

void add_frame_start(TStringList& p_lines, const std::string& p_name) {
    p_lines.Add("{REPEREMAT");
    p_lines.Add("nom=" + p_name);
    p_lines.Add("translation=(0,0,0)");
    p_lines.Add("rotation=(0,0,0)");
    p_lines.Add("description=(,)");
}

void add_anchor(TStringList& p_lines, const std::string& p_name, const t_vect3& p_position) {
    p_lines.Add("[ANCRAGE");
    p_lines.Add("nom=" + p_name);
    p_lines.Add("longueur=(0.04)");
    p_lines.Add("couleur=(255,0,0)");
    p_lines.Add("position=" + sheet_position_text(p_position));
    p_lines.Add("angles=(0,0,0)");
    p_lines.Add("]");
    p_lines.Add("");
}

void add_positioning_start(TStringList& p_lines, const std::string& p_name) {
    p_lines.Add("[" + ElementKindToDesKeyword(kSheetPositioningKind));
    p_lines.Add("nom=" + p_name);
    p_lines.Add("couleur=(0,0,0)");
    p_lines.Add("position=(0,0,0)");
    p_lines.Add("angles=(0,0,0)");
}

} // namespace tv::sheet_geometry
