/*
 * Works out points on a sail's side view and in space, and writes a rig as lines of element text.
 * The geometry half solves triangles, circle crossings and rotations in double precision,
 * narrowing to float where it calls the circle and polyline routines. The text half appends to a
 * caller's list and keeps no state, so the order of calls makes the structure: add_frame_start
 * opens a brace block, anchors and tubes go inside it, and add_positioning writes the last element
 * and the closing brace.
 */
#include "measurement/sheet_geometry.h"

#include "foundation/circles.h"
#include "foundation/units.h"
#include "rig/mat.h"
#include "rig/pmat.h"
#include "scene/des_vocabulary.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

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

// A zero vector comes back unchanged rather than divided by zero, so a caller can't count on
// length 1.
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

// Rounding can push a square that should be 0 slightly below it; it then gives 0 instead of NaN.
double sqrt_clamped(double p_square) {
    return p_square > 0 ? std::sqrt(p_square) : 0.0;
}

// Heron's area gives the height h over side L, and w is the distance back from H along e, which
// must be a unit vector. With L=5, E=3, D=4: area 6, h=2.4, w=3.2, so the point lies 4 from H and
// 3 from H - 5e. Sides that can't close a triangle give area 0, which leaves the point on the line
// at distance D from H.
Vec2 clew_from_sides(const Vec2& H, const Vec2& e, double L, double E, double D) {
    const double s = (L + E + D) / 2;
    const double aire = sqrt_clamped(s * (s - L) * (s - E) * (s - D));
    const double h = L > 0 ? 2 * aire / L : 0.0;
    const double w = sqrt_clamped(D * D - h * h);
    return H - e * w + ccw(e) * h;
}

bool circles_meet(const Vec2& P, const Vec2& Q, double rP, double rQ, Vec2& pv_left, Vec2& pv_right) {
    const double d = norm(Q - P);
    // Circles too far apart, one inside the other, or sharing a centre are refused; the last test
    // catches equal radii on one centre, which pass the first two.
    if (d > rP + rQ || d < std::fabs(rP - rQ) || d <= 0)
        return false;
    t_vect2 gauche{};
    t_vect2 droite{};
    // Tested again because the radii and centres are now floats; the outputs are written only on
    // success.
    if (vect2_circle_circle_intersection(point(P), point(Q), static_cast<float>(rP), static_cast<float>(rQ),
                                         gauche, droite) == 0)
        return false;
    pv_left = vec(gauche);
    pv_right = vec(droite);
    return true;
}

// The angle is in radians and p_direction may have any length but zero. About z through the
// origin, a quarter turn takes (1,0,0) to (0,1,0).
Vec3 rotate_about_axis(const Vec3& P, const Vec3& C, const Vec3& p_direction, double p_angle) {
    const Vec3 k = unit(p_direction);
    const Vec3 v = P - C;
    const double c = std::cos(p_angle);
    const double s = std::sin(p_angle);
    // Rodrigues: v cos + (k x v) sin + k (k . v)(1 - cos).
    return C + v * c + cross(k, v) * s + k * (dot(k, v) * (1 - c));
}

t_polygone_2d side_polyline(const t_polygone_3d& p_face) {
    t_polygone_2d face;
    for (int32_t i = 0; i < p_face.GetCount(); ++i) {
        const t_vect3 p = p_face.get_element(i);
        face.Ajouter(t_vect2{p[0], p[1]});
    }
    return face;
}

// A face needs two points to have a segment to cross; pv_point stays untouched when false is
// returned.
bool face_crossing(const t_polygone_3d* p_face, const Vec2& p_centre, double p_radius, Vec2& pv_point) {
    if (p_face == nullptr || p_face->GetCount() < 2)
        return false;
    t_vect2 croisement{};
    if (!side_polyline(*p_face).FirstCircleCrossing(point(p_centre), static_cast<float>(p_radius),
                                                    croisement))
        return false;
    pv_point = vec(croisement);
    return true;
}

// Leaves the brace block open; add_positioning closes it.
void add_frame_start(TStringList& p_lines, const std::string& p_name) {
    p_lines.Add("{REPEREMAT");
    p_lines.Add("nom=" + p_name);
    p_lines.Add("translation=(0,0,0)");
    p_lines.Add("rotation=(0,0,0)");
    p_lines.Add("description=(,)");
}

void add_anchor(TStringList& p_lines, const std::string& p_name, const t_vect3& p_position) {
    add_anchor(p_lines, p_name, p_position, "0.04", "255,0,0");
}

void add_anchor(TStringList& p_lines, const std::string& p_name, const t_vect3& p_position,
                const std::string& p_size, const std::string& p_colour, bool p_visible) {
    p_lines.Add("[ANCRAGE");
    p_lines.Add("nom=" + p_name);
    p_lines.Add("longueur=(" + p_size + ")");
    p_lines.Add("couleur=(" + p_colour + ")");
    p_lines.Add("position=" + sheet_position_text(p_position));
    p_lines.Add("angles=(0,0,0)");
    // The line is written only for a hidden anchor.
    if (!p_visible)
        p_lines.Add("visible=0");
    p_lines.Add("]");
    p_lines.Add("");
}

void add_tube(TStringList& p_lines, const SheetTube& p_tube) {
    const Vec3 d = p_tube.end - p_tube.start;
    const double longueur = norm(d);
    auto tube = std::make_unique<t_pMat>();
    tube->nom = p_tube.name;
    tube->teinte = {50, 50, 50};
    tube->f_RefPt1 = p_tube.reference;
    tube->posi = point3(p_tube.start);
    // The spar runs along its own vertical: these angles turn it from the start towards the end.
    const Vec3 axe = longueur > 0 ? d * (1.0 / longueur) : Vec3{1, 0, 0};
    // The clamp keeps asin from returning NaN when rounding takes the component past 1. An upright
    // tube has e = 90 degrees and gets angles 0; one along x gets -90 degrees as its third angle.
    const double e = std::asin(std::clamp(axe.y, -1.0, 1.0));
    const double c = std::atan2(-axe.z, axe.x);
    tube->angles = {0.0f, static_cast<float>(c), static_cast<float>(e - std::numbers::pi / 2)};
    // Without a radius the section follows the length: a tube 15 long gets 0.2.
    const auto section = static_cast<float>(p_tube.radius > 0 ? p_tube.radius : longueur / 75.0);
    tube->f_sectionsTube.ajouter(t_vect3{section, section, 0.0f});
    tube->f_sectionsTube.ajouter(t_vect3{section, section, static_cast<float>(longueur)});
    if (p_tube.withOffsets) {
        // One offset for each of the two sections, both the same.
        tube->f_OffsetSectionsTube.Ajouter(point(p_tube.offset));
        tube->f_OffsetSectionsTube.Ajouter(point(p_tube.offset));
    }
    if (!p_tube.endPointName.empty()) {
        // The four lists run in parallel, so each takes one entry for the named end point.
        tube->listePoints.ajouter(t_vect3{0.0f, 0.0f, static_cast<float>(longueur)});
        tube->listeNoms.Add(p_tube.endPointName);
        tube->listeCouleurs.ajouter(t_coul4Byte{50, 50, 50, 255});
        tube->listeCouleursDefault.ajouter(true);
    }
    if (p_tube.square)
        tube->setSquareSections();
    t_Mat mat(std::move(tube));
    mat.Ecrire_DansStringList(p_lines, "", nullptr, false, false);
}

// The element stays open for its description; the caller must add the closing bracket.
void add_positioning_start(TStringList& p_lines, const std::string& p_name) {
    p_lines.Add("[" + ElementKindToDesKeyword(kSheetPositioningKind));
    p_lines.Add("nom=" + p_name);
    p_lines.Add("couleur=(0,0,0)");
    p_lines.Add("position=(0,0,0)");
    p_lines.Add("angles=(0,0,0)");
}

// Closes both the element and the frame, so it must come after the frame's anchors and tubes.
void add_positioning(TStringList& p_lines, const std::string& p_name, const std::string& p_description) {
    add_positioning_start(p_lines, p_name);
    p_lines.Add(p_description);
    p_lines.Add("]");
    p_lines.Add("}");
    p_lines.Add("");
}

} // namespace tv::sheet_geometry
