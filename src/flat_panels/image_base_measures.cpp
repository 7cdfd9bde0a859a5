/*
 * Measures a shape from its points: centres, frame, widths, grain direction and the unit used for
 * writing coordinates. The two centres use only outline points, up to the index found by
 * DerPtContour, while the frame and the widths run over internal points as well. Widths and
 * directions tied to the grain start from the point at f_idDroitFil1 or a given index, which must
 * be valid. Area and developed length are answered from stored values guarded by flags.
 */
#include "flat_panels/image_base.h"

#include "foundation/scalar.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tv {

namespace {

// The extremes of a frame before any point widens it: an empty shape keeps them.
constexpr float kFrameStart = 1e10f;
// A distance: radial widths pass over pairs with a point this close to the grain origin, whose
// direction from it means nothing.
constexpr float kRadialMinRadius = 0.001f;
// The FLI unit: coordinates are written as value / unit x 10000 in signed 16-bit words, so the
// unit must exceed the largest coordinate or extent divided by this.
constexpr double kFliUnitSpan = 3.276;

} // namespace

// Stops at the first outline point followed by one of another kind: four outline points and two
// internal ones give 3. Without such a change it returns the last index, whatever that point's
// kind, and 0 for an empty shape, so callers check the count and the kind themselves.
int32_t t_ImageBase::DerPtContour() const {
    const int32_t n = GetCount();
    for (int32_t i = 0; i < n; ++i) {
        if (i == n - 1)
            return i;
        if (is_outline_tipe(point(i).Tipe) && !is_outline_tipe(point(i + 1).Tipe))
            return i;
    }
    return 0;
}

// Plain mean of the vertices, so closely spaced points pull it towards them. It is also the
// fallback of Barycentre.
t_vect2 t_ImageBase::Getcentre() const {
    if (GetCount() == 0)
        return {0.0f, 0.0f};
    double sx = 0.0;
    double sy = 0.0;
    int32_t n = 0;
    const int32_t last = DerPtContour();
    for (int32_t i = 0; i <= last; ++i) {
        const t_pointQuorsel& p = point(i);
        if (!is_outline_tipe(p.Tipe))
            continue;
        sx += p.X;
        sy += p.Y;
        ++n;
    }
    if (n == 0)
        return {0.0f, 0.0f};
    return {static_cast<float>(sx / n), static_cast<float>(sy / n)};
}

// Splits the outline into triangles fanning out from point 0 and averages their centres, weighted
// by signed area. The sign lets triangles outside a concave outline cancel out.
t_vect2 t_ImageBase::Barycentre() const {
    if (GetCount() < 3)
        return Getcentre();
    const t_vect2 p0 = get_pointXY(0);
    double sx = 0.0;
    double sy = 0.0;
    double total = 0.0;
    // Only triangles between outline points: the pair of the last outline point and the first
    // internal point is no part of the outline's area.
    const int32_t last = DerPtContour();
    for (int32_t s = 1; s <= last - 1; ++s) {
        if (!is_outline_tipe(point(s).Tipe))
            continue;
        const t_vect2 ps = get_pointXY(s);
        const t_vect2 pn = get_pointXY(s + 1);
        const double ax = double(ps[0]) - p0[0];
        const double ay = double(ps[1]) - p0[1];
        const double bx = double(pn[0]) - p0[0];
        const double by = double(pn[1]) - p0[1];
        // Twice the triangle's area; the factor drops out in the final division. A square of side
        // 2 from the origin gives two weights of 4, and sums of 8 over a total of 8 put the centre
        // at (1, 1).
        const double w = ax * by - ay * bx;
        sx += w * ((double(p0[0]) + ps[0] + pn[0]) / 3.0);
        sy += w * ((double(p0[1]) + ps[1] + pn[1]) / 3.0);
        total += w;
    }
    // Points on one line, or lobes that cancel exactly, have no area to divide by.
    if (total == 0.0)
        return Getcentre();
    return {static_cast<float>(sx / total), static_cast<float>(sy / total)};
}

// With no points the minimums stay above the maximums, so the sizes derived from them are
// negative.
void t_ImageBase::InitCadre(float& MinX, float& MaxX, float& MinY, float& MaxY) const {
    MinX = kFrameStart;
    MinY = kFrameStart;
    MaxX = -kFrameStart;
    MaxY = -kFrameStart;
    for (const std::unique_ptr<t_pointQuorsel>& p : f_items) {
        MinX = std::min(MinX, p->X);
        MaxX = std::max(MaxX, p->X);
        MinY = std::min(MinY, p->Y);
        MaxY = std::max(MaxY, p->Y);
    }
}

t_cadre t_ImageBase::Getcadre() const {
    t_cadre c;
    // The qualified name binds to this class's own version, even where a derived class has
    // another.
    t_ImageBase::InitCadre(c.minX, c.MaxX, c.minY, c.MaxY);
    c.largeur = c.MaxX - c.minX;
    c.hauteur = c.MaxY - c.minY;
    return c;
}

// Getcadre already covers the internal points, so both frames are the same.
t_cadre t_ImageBase::GetcadreAvecElemsInternes() const {
    return Getcadre();
}

// Computed on first use, then reused until f_surface_ok is cleared, which any change to the points
// requires.
float t_ImageBase::GetSurface() const {
    if (!f_surface_ok) {
        f_Surface = CalcSurface();
        f_surface_ok = true;
    }
    return f_Surface;
}

// Computes nothing itself: unless the flag is already set, it stores and returns 0.
float t_ImageBase::GetLdev() const {
    if (!f_Ldev_ok) {
        f_Ldev = 0.0f;
        f_Ldev_ok = true;
    }
    return f_Ldev;
}

// Unit direction from p_i1 towards p_i2, turned by the grain offset angle.
t_vect2 t_ImageBase::GetVecDroitFil_WithIndices(int32_t p_i1, int32_t p_i2) const {
    t_vect2 d = vect2_sub(get_pointXY(p_i1), get_pointXY(p_i2));
    vect2_normalize(d);
    return vect2_rotate(d, f_OffsetAngleDroitFil);
}

float t_ImageBase::LargeurDroitFil_WithIndices(int32_t p_i1, int32_t p_i2) const {
    const t_vect2 o = get_pointXY(p_i1);
    const t_vect2 d = GetVecDroitFil_WithIndices(p_i1, p_i2);
    // Both extremes start at 0, the grain line itself, so the line counts in the width: points 3
    // and 5 away on the same side give 5, not 2.
    double highest = 0.0;
    double lowest = 0.0;
    for (int32_t k = 0; k < GetCount(); ++k) {
        if (k == p_i1 || k == p_i2)
            continue;
        const t_pointQuorsel& p = point(k);
        // As d has unit length, this cross product is the signed distance from the grain line.
        const double c = (double(p.X) - o[0]) * d[1] - (double(p.Y) - o[1]) * d[0];
        highest = std::max(highest, c);
        lowest = std::min(lowest, c);
    }
    return static_cast<float>(std::fabs(highest - lowest));
}

float t_ImageBase::LargeurDroitFil() const {
    return LargeurDroitFil_WithIndices(f_idDroitFil1, f_idDroitFil2);
}

float t_ImageBase::MaxLargeur() const {
    // This start value is also the least result, returned for shapes with fewer than two points.
    double largest = kMaxWidthStartSq;
    const int32_t n = GetCount();
    for (int32_t i = 0; i < n; ++i) {
        const t_pointQuorsel& a = point(i);
        for (int32_t j = i + 1; j < n; ++j) {
            const t_pointQuorsel& b = point(j);
            const double dx = double(b.X) - a.X;
            const double dy = double(b.Y) - a.Y;
            largest = std::max(largest, dx * dx + dy * dy);
        }
    }
    return static_cast<float>(std::sqrt(largest));
}

// Adds up the width each pair of consecutive points spans as seen from the grain origin: the sine
// of the angle times the mean radius. Two radii of 10 at 0.1 radian add about 1. Turns in opposite
// directions cancel, and the sign of the total is dropped.
float t_ImageBase::LargeurPourRadial() const {
    if (GetCount() < 2)
        return 0.0f;
    const t_vect2 o = get_pointXY(f_idDroitFil1);
    double sum = 0.0;
    for (int32_t k = 0; k + 1 < GetCount(); ++k) {
        const t_vect2 u = vect2_sub(o, get_pointXY(k));
        const t_vect2 v = vect2_sub(o, get_pointXY(k + 1));
        const float lu = vect2_length(u);
        const float lv = vect2_length(v);
        if (lu > kRadialMinRadius && lv > kRadialMinRadius)
            sum += std::sin(double(vect2_angle(u, v))) * (double(lu) + lv) / 2.0;
    }
    return static_cast<float>(std::fabs(sum));
}

void t_ImageBase::Calcul_Unite() {
    float minX = 0.0f;
    float maxX = 0.0f;
    float minY = 0.0f;
    float maxY = 0.0f;
    InitCadre(minX, maxX, minY, maxY);
    const double m = std::max(
        {std::fabs(double(minX)), std::fabs(double(maxX)), std::fabs(double(minY)), std::fabs(double(maxY))});
    // The extent can exceed every coordinate: from -300 to 300 it is 600.
    const double e = std::max(std::fabs(double(maxX) - minX), std::fabs(double(maxY) - minY));
    const double g = std::max(e, m) / kFliUnitSpan;
    // An empty shape spans its starting frame, far beyond any unit; the largest one serves.
    const int64_t unit = trunc_snapped(g) + 1;
    f_unite = static_cast<int32_t>(std::min<int64_t>(unit, std::numeric_limits<int32_t>::max()));
}

t_vect2 t_ImageBase::RepereLaizeToRepereVoile(t_vect2 p_point) const {
    // Rotation comes first, about the origin; swapping the steps would turn the offset as well.
    return vect2_add(vect2_rotate(p_point, f_angle_RepVoile), f_origine_RepVoile);
}

} // namespace tv
