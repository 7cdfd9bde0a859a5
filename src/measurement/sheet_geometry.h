// Geometry and rig lines shared by the sail sheets that place their sail in the rig: small
// double-precision vectors, the clew of a triangle given by its three sides, and the lines of the
// frame, anchors and positioning element they write.
#pragma once

#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "foundation/types.h"
#include "platform/string_list.h"

#include <string>

namespace tv::sheet_geometry {

struct Vec2 {
    double x = 0;
    double y = 0;
    Vec2 operator+(const Vec2& b) const { return {x + b.x, y + b.y}; }
    Vec2 operator-(const Vec2& b) const { return {x - b.x, y - b.y}; }
    Vec2 operator*(double k) const { return {x * k, y * k}; }
};

struct Vec3 {
    double x = 0;
    double y = 0;
    double z = 0;
    Vec3 operator+(const Vec3& b) const { return {x + b.x, y + b.y, z + b.z}; }
    Vec3 operator-(const Vec3& b) const { return {x - b.x, y - b.y, z - b.z}; }
    Vec3 operator*(double k) const { return {x * k, y * k, z * k}; }
};

inline Vec2 vec(const t_vect2& p) {
    return {p[0], p[1]};
}
inline t_vect2 point(const Vec2& p) {
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}
inline t_vect3 point3(const Vec2& p) {
    return {static_cast<float>(p.x), static_cast<float>(p.y), 0.0f};
}
inline t_vect3 point3(const Vec3& p) {
    return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
}
// Turned a quarter turn counter-clockwise.
inline Vec2 ccw(const Vec2& v) {
    return {-v.y, v.x};
}
double norm(const Vec2& v);
double norm(const Vec3& v);
// The zero vector stays zero.
Vec2 unit(const Vec2& v);
Vec3 unit(const Vec3& v);
double dot(const Vec3& a, const Vec3& b);
Vec3 cross(const Vec3& a, const Vec3& b);
// The square root of a square that rounding or impossible lengths made negative is 0: no
// computed point is ever "nan".
double sqrt_clamped(double p_square);

// The clew of the triangle of luff L (from the tack to the head H, unit direction e), foot E (from
// the tack) and leech D (from the head): at height h = 2A/L off the luff (Heron's area A) on the
// counter-clockwise side of e, w = sqrt(D^2 - h^2) below the head. Lengths that form no triangle
// put it on the luff line.
Vec2 clew_from_sides(const Vec2& H, const Vec2& e, double L, double E, double D);

// The two points where the circles (P, rP) and (Q, rQ) meet, the first left of P->Q; false when
// they do not (too far apart, or one inside the other).
bool circles_meet(const Vec2& P, const Vec2& Q, double rP, double rQ, Vec2& pv_left, Vec2& pv_right);

// P turned about the axis through C along the direction by the angle (radians, right-hand rule).
Vec3 rotate_about_axis(const Vec3& P, const Vec3& C, const Vec3& p_direction, double p_angle);

// A mast face (its x, y) as a polyline of the side plane.
t_polygone_2d side_polyline(const t_polygone_3d& p_face);
// The first crossing of the face's polyline with the circle; false without face (or with fewer
// than two points) or crossing, pv_point then left alone.
bool face_crossing(const t_polygone_3d* p_face, const Vec2& p_centre, double p_radius, Vec2& pv_point);

// "{REPEREMAT", "nom=" + name, and its null translation, rotation and description.
void add_frame_start(TStringList& p_lines, const std::string& p_name);
// An anchor block at the position, then an empty line: size 0.04, red, visible.
void add_anchor(TStringList& p_lines, const std::string& p_name, const t_vect3& p_position);
// The same with its size text, colour text ("r,g,b") and, hidden, the line "visible=0".
void add_anchor(TStringList& p_lines, const std::string& p_name, const t_vect3& p_position,
                const std::string& p_size, const std::string& p_colour, bool p_visible = true);

// A spar from start to end written as a mast element: grey, placed at the start, its axis (the
// local vertical) turned onto end - start, a section at each end.
struct SheetTube {
    std::string name;
    Vec3 start;
    Vec3 end;
    // The sections' half sizes; 0 takes the length / 75.
    double radius = 0;
    // Rectangular sections instead of ellipses.
    bool square = false;
    // Both sections' offset, when given.
    bool withOffsets = false;
    Vec2 offset;
    // The element its foot is referred to, and a named point at its far end.
    std::string reference;
    std::string endPointName;
};
void add_tube(TStringList& p_lines, const SheetTube& p_tube);
// The head of the sail's positioning element (up to its description line).
void add_positioning_start(TStringList& p_lines, const std::string& p_name);
// The sail's positioning element with its description line ("description=(...)"), then the end
// of the frame.
void add_positioning(TStringList& p_lines, const std::string& p_name, const std::string& p_description);

} // namespace tv::sheet_geometry
