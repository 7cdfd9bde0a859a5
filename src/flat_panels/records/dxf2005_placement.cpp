/*
 * Builds the affine map of one block placement and applies it to drawing entities. Of turns a
 * placement record into a 3x3 matrix and an offset, Then chains the maps of nested placements, and
 * Place returns a new entity whose geometry has gone through Point and Linear. Round shapes first
 * become a Conic, a centre with two half-diameters, because an affine map carries those vectors
 * directly and the image can then be read back as a circle, an arc or an ellipse. Entity results
 * are rounded to float when they are stored.
 */
#include "flat_panels/records/dxf2005_placement.h"

#include <cmath>
#include <numbers>

namespace tv {

namespace {

using Vector = std::array<double, 3>;

constexpr double kTurn = 2 * std::numbers::pi;

Vector vector_of(t_vect3 p) {
    return {p[0], p[1], p[2]};
}

t_vect3 vect3_of(const Vector& v) {
    return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
}

Vector operator+(const Vector& a, const Vector& b) {
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

Vector operator-(const Vector& a, const Vector& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

Vector operator*(double s, const Vector& v) {
    return {s * v[0], s * v[1], s * v[2]};
}

double dot(const Vector& a, const Vector& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

Vector cross(const Vector& a, const Vector& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double length(const Vector& v) {
    return std::sqrt(dot(v, v));
}

// The unit vector of v; p_fallback for a vector of no length.
Vector unit(const Vector& v, const Vector& p_fallback) {
    // A NaN length fails l > 0 and an infinite one fails isfinite, so both take the fallback, as a
    // zero length does.
    const double l = length(v);
    return l > 0 && std::isfinite(l) ? (1 / l) * v : p_fallback;
}

// An angle brought into [0, 2 pi).
double within_turn(double p_angle) {
    // fmod keeps the sign of its argument, hence the added turn: -pi/2 stays -pi/2 after fmod and
    // becomes 3 pi/2.
    const double a = std::fmod(p_angle, kTurn);
    return a < 0 ? a + kTurn : a;
}

// A circle, an arc or an ellipse as the points c + cos t a + sin t b for t from t0 to t1, going
// counter-clockwise about a x b.
struct Conic {
    Vector centre{};
    Vector a{};
    Vector b{};
    double t0 = 0;
    double t1 = kTurn;
};

// Takes the plane from f_pt4, with +Z for a normal of no length. As that normal is a unit vector
// perpendicular to a, its cross product with a has the length of a; for an ellipse f_param1 then
// scales it to the minor half-axis.
Conic conic_of(const t_elementDxf2005& p_element) {
    Conic conic;
    conic.centre = vector_of(p_element.f_pt1);
    const Vector normale = unit(vector_of(p_element.f_pt4), {0, 0, 1});
    if (p_element.f_fonction == t_fonction2005::F_ELLIPSE2005) {
        conic.a = vector_of(p_element.f_pt2) - conic.centre;
        conic.b = double(p_element.f_param1) * cross(normale, conic.a);
        conic.t0 = p_element.f_param2;
        conic.t1 = p_element.f_param3;
        return conic;
    }
    // Circles and arcs start at their second point.
    const Vector rayon = vector_of(p_element.f_pt2) - conic.centre;
    conic.a = rayon;
    conic.b = cross(normale, rayon);
    if (p_element.f_fonction == t_fonction2005::F_ARC2005) {
        const Vector fin = vector_of(p_element.f_pt3) - conic.centre;
        // A positive f_sweep is the end parameter itself. Otherwise the end point gives it: with
        // start (1,0,0), end (0,1,0) and normal +Z, b is (0,1,0) and atan2(1, 0) is pi/2.
        // within_turn stays below a full turn, so a whole turn has to come from f_sweep.
        conic.t1 = p_element.f_sweep > 0 ? double(p_element.f_sweep)
                                         : within_turn(std::atan2(dot(fin, conic.b), dot(fin, conic.a)));
    }
    return conic;
}

} // namespace

DxfPlacement3d DxfPlacement3d::Of(const t_instanceBloc& p_instance) {
    // Base point to the origin, scale, turn about Z, insertion point: the placement's own frame.
    const Vector base =
        p_instance.f_bloc.Get() != nullptr ? vector_of(p_instance.f_bloc->f_BasePoint) : Vector{};
    const double angle = double(p_instance.f_rotation) * std::numbers::pi / 180;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const Vector echelle = vector_of(p_instance.f_echelle);
    DxfPlacement3d propre;
    propre.f_linear = {
        {{c * echelle[0], -s * echelle[1], 0}, {s * echelle[0], c * echelle[1], 0}, {0, 0, echelle[2]}}};
    // Needs f_linear filled in first. Subtracting the mapped base point makes it land on the
    // insertion point: base (1,0,0), scale 2, rotation 90 and translation (10,5,0) give
    // Linear(base) = (0,2,0) and offset (10,3,0), so the base maps to (10,5,0).
    propre.f_offset = vector_of(p_instance.f_translation) - propre.Linear(base);
    if (!p_instance.f_instanceExtrusionDirDefined)
        return propre;
    // That frame lies in the plane of the extrusion, whose axes the arbitrary axis rule gives.
    const t_vect3 n = vect3_of(unit(vector_of(p_instance.f_instanceExtrusionDir), {0, 0, 1}));
    t_vect3 ax{};
    t_vect3 ay{};
    ArbitraryAxisFrame(n, ax, ay);
    DxfPlacement3d plan;
    // The columns are ax, ay and n, so the placement's X, Y and Z go to these axes. Then turns the
    // offset as well, because the insertion point is given in the same frame.
    for (size_t r = 0; r < 3; ++r)
        plan.f_linear[r] = {ax[r], ay[r], n[r]};
    return propre.Then(plan);
}

// Substituting q = L p + o into the outer map gives (Lo L) p + (Lo o + oo). The order matters:
// swapping the two maps gives another placement as soon as one turns and the other shifts.
DxfPlacement3d DxfPlacement3d::Then(const DxfPlacement3d& p_outer) const {
    DxfPlacement3d both;
    for (size_t r = 0; r < 3; ++r)
        for (size_t c = 0; c < 3; ++c)
            both.f_linear[r][c] = p_outer.f_linear[r][0] * f_linear[0][c] +
                                  p_outer.f_linear[r][1] * f_linear[1][c] +
                                  p_outer.f_linear[r][2] * f_linear[2][c];
    both.f_offset = p_outer.Linear(f_offset) + p_outer.f_offset;
    return both;
}

// Leaves the offset out, as directions and half-diameters must not be shifted; Point adds it.
DxfPlacement3d::Vector DxfPlacement3d::Linear(const Vector& p_vector) const {
    return {dot(f_linear[0], p_vector), dot(f_linear[1], p_vector), dot(f_linear[2], p_vector)};
}

t_vect3 DxfPlacement3d::Point(t_vect3 p_point) const {
    return vect3_of(Linear(vector_of(p_point)) + f_offset);
}

std::unique_ptr<t_elementDxf2005> DxfPlacement3d::Place(const t_elementDxf2005& p_element) const {
    if (p_element.f_fonction == t_fonction2005::F_INSTANCEBLOC2005)
        return nullptr;
    // The raw read values (f_lu, f_luCentre, f_luValeurs) are not carried over, since they
    // describe the source in its own frame.
    auto placed = std::make_unique<t_elementDxf2005>();
    placed->f_identificateur = p_element.f_identificateur;
    placed->f_tag = p_element.f_tag;
    placed->f_layer = p_element.f_layer;
    placed->f_fonction = p_element.f_fonction;
    placed->f_color = p_element.f_color;
    placed->f_visible = p_element.f_visible;
    switch (p_element.f_fonction) {
    case t_fonction2005::F_LINE2005:
    case t_fonction2005::F_POINT2005:
        placed->f_pt1 = Point(p_element.f_pt1);
        placed->f_pt2 = Point(p_element.f_pt2);
        break;
    case t_fonction2005::F_TEXT2005: {
        placed->f_pt1 = Point(p_element.f_pt1);
        placed->f_text = p_element.f_text;
        const double angle = double(p_element.f_textRot) * std::numbers::pi / 180;
        // The base line and the upward direction are mapped separately. With scale (2,3,1) and
        // rotation 0, the up vector becomes (0,3,0), so the height triples while the rotation
        // stays 0.
        const Vector sens = Linear({std::cos(angle), std::sin(angle), 0});
        const Vector haut = Linear({-std::sin(angle), std::cos(angle), 0});
        placed->f_textHeight = static_cast<float>(p_element.f_textHeight * length(haut));
        // A base line that maps to no length in X and Y has no angle in the drawing plane, so the
        // text keeps its rotation.
        placed->f_textRot = sens[0] == 0 && sens[1] == 0
                                ? p_element.f_textRot
                                : static_cast<float>(std::atan2(sens[1], sens[0]) * 180 / std::numbers::pi);
        break;
    }
    case t_fonction2005::F_POLYLINE2005:
        if (p_element.f_listePoint != nullptr) {
            placed->f_listePoint = std::make_unique<t_liste_vect3>();
            auto points = placed->f_listePoint->Edit();
            points->reserve(p_element.f_listePoint->Elements().size());
            for (const t_vect3& p : p_element.f_listePoint->Elements())
                points->push_back(Point(p));
        }
        // Facets hold indexes into the point list, whose order and count are kept, so they are
        // copied unchanged.
        if (p_element.f_listeFacette != nullptr)
            placed->f_listeFacette = std::make_unique<t_liste_facette>(*p_element.f_listeFacette);
        break;
    case t_fonction2005::F_CIRCLE2005:
    case t_fonction2005::F_ARC2005:
    case t_fonction2005::F_ELLIPSE2005: {
        const Conic source = conic_of(p_element);
        const Vector centre = Linear(source.centre) + f_offset;
        const Vector a = Linear(source.a);
        const Vector b = Linear(source.b);
        // The image turns counter-clockwise about a x b, which a mirror turns over.
        const Vector normale = unit(cross(a, b), unit(Linear(vector_of(p_element.f_pt4)), {0, 0, 1}));
        const double aa = dot(a, a);
        const double bb = dot(b, b);
        const double ab = dot(a, b);
        constexpr double kRound = 1e-6;
        // Round means half-diameters of equal length at right angles, within a tolerance relative
        // to their size. Scaling a unit circle by (2,1) gives aa = 4 and bb = 1, and the
        // difference 3 is far above 5e-6.
        const bool rond = std::fabs(aa - bb) <= kRound * (aa + bb) && std::fabs(ab) <= kRound * (aa + bb);
        placed->f_pt4 = vect3_of(normale);
        placed->f_pt1 = vect3_of(centre);
        if (rond && p_element.f_fonction != t_fonction2005::F_ELLIPSE2005) {
            placed->f_pt2 = vect3_of(centre + a);
            placed->f_pt3 =
                p_element.f_fonction == t_fonction2005::F_ARC2005 ? Point(p_element.f_pt3) : placed->f_pt2;
            // Turning the same way round its image's normal, it keeps its angle.
            placed->f_sweep = p_element.f_sweep;
            // Compared as floats because f_sweep is one. A whole turn must end exactly on its
            // start, not on a separately rounded point.
            if (placed->f_sweep >= static_cast<float>(kTurn))
                placed->f_pt3 = placed->f_pt2;
            break;
        }
        // The image of a circle is an ellipse whose major axis is the longest of the conjugate
        // diameters a cos t + b sin t: the one at t = atan2(2 a.b, a.a - b.b) / 2.
        placed->f_fonction = t_fonction2005::F_ELLIPSE2005;
        const double tp = std::atan2(2 * ab, aa - bb) / 2;
        const Vector majeur = std::cos(tp) * a + std::sin(tp) * b;
        // With t = u + tp the curve reads cos u majeur + sin u mineur, which is why tp is
        // subtracted from the end parameters below. For a = (1,0), b = (0,2), tp is pi/2, majeur
        // (0,2), mineur (-1,0) and the ratio 0.5; the arc 0 to pi/2 becomes 3 pi/2 to 0.
        const Vector mineur = std::cos(tp) * b - std::sin(tp) * a;
        const double longueur = length(majeur);
        placed->f_pt2 = placed->f_pt3 = vect3_of(centre + majeur);
        placed->f_param1 = static_cast<float>(longueur > 0 ? length(mineur) / longueur : 0);
        // A whole turn is written out as 0 to 2 pi: within_turn would bring both of its ends to
        // the same parameter and leave an empty arc.
        if (std::fabs(source.t1 - source.t0) >= kTurn * (1 - kRound)) {
            placed->f_param2 = 0;
            placed->f_param3 = static_cast<float>(kTurn);
        } else {
            placed->f_param2 = static_cast<float>(within_turn(source.t0 - tp));
            placed->f_param3 = static_cast<float>(within_turn(source.t1 - tp));
        }
        break;
    }
    case t_fonction2005::F_INSTANCEBLOC2005:
        break;
    }
    return placed;
}

} // namespace tv
