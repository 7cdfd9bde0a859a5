// One cubic Bezier element: control points, evaluation, sampled polygons and its stream record.
#include "curves/bezier.h"

#include "foundation/vect_math.h"
#include "platform/stream.h"

#include <algorithm>
#include <climits>
#include <limits>
#include <utility>

namespace tv {

t_element_bezier::t_element_bezier() = default;

// The cached matrix and polygons are left out, so a copy builds its own when first asked. A field
// added to the stored state must be added here, in transferer and in the two stream methods, or
// copies and saved elements will lose it.
t_element_bezier::t_element_bezier(const t_element_bezier& p_source)
    : f_P(p_source.f_P), f_precision(p_source.f_precision), f_segment(p_source.f_segment),
      f_DensiteP0Av(p_source.f_DensiteP0Av), f_DensiteP0Ap(p_source.f_DensiteP0Ap),
      f_DensiteP3Av(p_source.f_DensiteP3Av), f_DensiteP3Ap(p_source.f_DensiteP3Ap) {}

std::unique_ptr<t_element_bezier> t_element_bezier::copie(const t_element_bezier& p_source) {
    return std::make_unique<t_element_bezier>(p_source);
}

t_element_bezier::~t_element_bezier() = default;

// Marks the matrix and both polygons stale without freeing them. A method that changes f_P,
// f_precision or f_segment has to end with this call, or evaluation goes on using the former
// shape.
void t_element_bezier::invalider() {
    f_element_calcule_ok = false;
    f_Polygone_ok = false;
    f_Polygone_precis_ok = false;
}

// An index outside 0..3 gives the origin, which the caller can't tell from a real point lying
// there.
t_vect2 t_element_bezier::get_point_controle(int32_t p_indice) const {
    if (p_indice < 0 || p_indice > 3)
        return {0.0f, 0.0f};
    return f_P[static_cast<size_t>(p_indice)];
}

void t_element_bezier::set_point_controle(int32_t p_indice, t_vect2 p_position) {
    if (p_indice < 0 || p_indice > 3)
        return;
    if (f_segment) {
        // A straight element is defined by its ends alone; its inner points follow them.
        if (p_indice == 1 || p_indice == 2)
            return;
        f_P[static_cast<size_t>(p_indice)] = p_position;
        // With both inner points on the middle, the element traces the straight line between its
        // ends, but the parameter no longer advances evenly along it as it does after redresse.
        const t_vect2 mid = vect2_middle(f_P[0], f_P[3]);
        f_P[1] = mid;
        f_P[2] = mid;
    } else {
        f_P[static_cast<size_t>(p_indice)] = p_position;
    }
    invalider();
}

// Stores the four points as given, even on a straight element, so the rule of set_point_controle
// is bypassed. A caller that needs the inner points back in line calls SetSegment(true)
// afterwards, as t_bezier::diviser does.
void t_element_bezier::SetP(const t_4_points& p_points) {
    f_P = p_points;
    invalider();
}

void t_element_bezier::transferer(const t_element_bezier& p_source) {
    f_P = p_source.f_P;
    f_segment = p_source.f_segment;
    f_precision = p_source.f_precision;
    f_DensiteP0Av = p_source.f_DensiteP0Av;
    f_DensiteP0Ap = p_source.f_DensiteP0Ap;
    f_DensiteP3Av = p_source.f_DensiteP3Av;
    f_DensiteP3Ap = p_source.f_DensiteP3Ap;
    invalider();
}

// Inner points at one third and two thirds make position linear in the parameter: ends at 0 and 9
// give 3 and 6, and t = 0.5 falls on 4.5.
void t_element_bezier::redresse() {
    const t_vect2 p0 = f_P[0];
    const t_vect2 p3 = f_P[3];
    for (size_t c = 0; c < 2; ++c) {
        f_P[1][c] = p0[c] + (p3[c] - p0[c]) / 3.0f;
        f_P[2][c] = p0[c] + 2.0f * (p3[c] - p0[c]) / 3.0f;
    }
    invalider();
}

// Both values straighten the element. Passing false frees the inner points for later edits but
// doesn't bring back an earlier curve.
void t_element_bezier::SetSegment(bool Value) {
    f_segment = Value;
    redresse();
}

// Runs the same curve from the other end: the point at t is now found at 1 - t. The densities
// change ends along with the points.
void t_element_bezier::inverser() {
    std::swap(f_P[0], f_P[3]);
    std::swap(f_P[1], f_P[2]);
    std::swap(f_DensiteP0Av, f_DensiteP3Av);
    std::swap(f_DensiteP0Ap, f_DensiteP3Ap);
    invalider();
}

// Only the upper side is limited. Zero yields a one-point polygon and a negative value an empty
// one.
void t_element_bezier::Setprecision(int32_t p_precision) {
    // Never more than the reader takes back: an element must read again as it was saved.
    f_precision = std::min(p_precision, kMaxBezierElementPrecision);
    invalider();
}

// Power-basis coefficients, the row for t cubed first, computed in double and kept until
// invalider. Points at x = 0, 1, 2, 3 give 0, 0, 3, 0, that is x = 3t.
const t_matrice_bezier& t_element_bezier::matrice() const {
    if (!f_element_calcule_ok) {
        for (size_t c = 0; c < 2; ++c) {
            const double p0 = f_P[0][c], p1 = f_P[1][c], p2 = f_P[2][c], p3 = f_P[3][c];
            f_matrice_bezier[0][c] = static_cast<float>(-p0 + 3.0 * p1 - 3.0 * p2 + p3);
            f_matrice_bezier[1][c] = static_cast<float>(3.0 * p0 - 6.0 * p1 + 3.0 * p2);
            f_matrice_bezier[2][c] = static_cast<float>(-3.0 * p0 + 3.0 * p1);
            f_matrice_bezier[3][c] = static_cast<float>(p0);
        }
        f_element_calcule_ok = true;
    }
    return f_matrice_bezier;
}

// Horner evaluation of the cached rows. The parameter isn't clamped, so values outside 0..1 extend
// the curve beyond its ends.
t_vect2 t_element_bezier::coordonnees(float p_param) const {
    const t_matrice_bezier& m = matrice();
    const double t = p_param;
    t_vect2 out{};
    for (size_t c = 0; c < 2; ++c)
        out[c] = static_cast<float>(((m[0][c] * t + m[1][c]) * t + m[2][c]) * t + m[3][c]);
    return out;
}

void t_element_bezier::sample_into(t_polygone_2d& p_poly) const {
    p_poly.vider();
    if (f_precision < 0)
        return;
    // Precision n gives n + 1 points. At INT32_MAX that sum would overflow, so the reservation is
    // skipped, and the loop counts in 64 bits for the same reason.
    if (f_precision < INT32_MAX)
        p_poly.SetCapacity(f_precision + 1);
    // Precision 0 would divide 0 by 0: it gives the single point at the start.
    for (int64_t k = 0; k <= f_precision; ++k)
        p_poly.Ajouter(
            coordonnees(f_precision == 0 ? 0.0f : static_cast<float>(k) / static_cast<float>(f_precision)));
}

// Sampled at full precision even when straight, so point k always stands at parameter k /
// f_precision. The method is const but fills the cache, so threads sharing an element need a lock.
// The returned polygon is refilled in place after a change.
const t_polygone_2d& t_element_bezier::GetPolygone_precis() const {
    if (!f_Polygone_precis)
        f_Polygone_precis = std::make_unique<t_polygone_2d>();
    if (!f_Polygone_precis_ok) {
        sample_into(*f_Polygone_precis);
        f_Polygone_precis_ok = true;
    }
    return *f_Polygone_precis;
}

const t_polygone_2d& t_element_bezier::GetPolygone() const {
    if (!f_Polygone)
        f_Polygone = std::make_unique<t_polygone_2d>();
    if (!f_Polygone_ok) {
        // Two points describe a straight element exactly, so sampling would only add collinear
        // points.
        if (f_segment) {
            f_Polygone->vider();
            f_Polygone->Ajouter(f_P[0]);
            f_Polygone->Ajouter(f_P[3]);
        } else {
            sample_into(*f_Polygone);
        }
        f_Polygone_ok = true;
    }
    return *f_Polygone;
}

float t_element_bezier::temps_correspondant_precis(t_vect2 p_point) const {
    if (f_precision <= 0)
        return 0.0f;
    // The sampled polygon is needed here: the two-point one of a straight element has no link
    // between index and parameter.
    const t_polygone_2d& poly = GetPolygone_precis();
    const int32_t j = poly.trouveIndiceDepSegmentPlusProche(p_point);
    if (j < 0)
        return 0.0f;
    const float ta = static_cast<float>(j) / static_cast<float>(f_precision);
    const float tb = static_cast<float>(j + 1) / static_cast<float>(f_precision);
    const t_vect2 A = poly.get_element(j);
    const t_vect2 u = vect2_sub(A, poly.get_element(j + 1));
    const float len = vect2_length(u);
    if (len == 0.0f)
        return ta;
    // Projects the point on the segment and interpolates between ta and tb. With precision 10, j =
    // 3, A = (0,0), the next point (4,0) and p_point (1,0), the fraction is 4 / 4 / 4 = 0.25 and
    // the result 0.325. Dividing twice avoids forming len * len.
    return ta + (tb - ta) * ((vect2_dot(vect2_sub(A, p_point), u) / len) / len);
}

// The threshold is a squared length. A curved element never counts, since it can loop back to its
// own start.
bool t_element_bezier::IsPoint(float p_seuilCarre) const {
    return f_segment && vect2_distance_sq(f_P[0], f_P[3]) < p_seuilCarre;
}

// Field order is the format: Lire_Stream reads in the same order, and kBezierElementRecordSize
// must follow any change.
void t_element_bezier::ecrire_sur_stream(TStream& p_stream, const t_chaine8&) const {
    for (const t_vect2& p : f_P) {
        p_stream.WriteExtended(p[0]);
        p_stream.WriteExtended(p[1]);
    }
    p_stream.WriteInt32(f_precision);
    p_stream.WriteBoolean(f_segment);
    p_stream.WriteExtended(f_DensiteP0Av);
    p_stream.WriteExtended(f_DensiteP0Ap);
    p_stream.WriteExtended(f_DensiteP3Av);
    p_stream.WriteExtended(f_DensiteP3Ap);
}

void t_element_bezier::Lire_Stream(TStream& p_stream, const t_chaine8&) {
    // Everything is read into locals first, so a read that throws leaves the element as it was.
    t_4_points points{};
    for (t_vect2& p : points) {
        p[0] = p_stream.ReadExtended();
        p[1] = p_stream.ReadExtended();
    }
    // A negative precision stays as read: it only empties the polygons.
    const int32_t precision =
        p_stream.ReadBounded(std::numeric_limits<int32_t>::min(), kMaxBezierElementPrecision);
    const bool segment = p_stream.ReadBoolean();
    std::array<float, 4> densities{};
    for (float& d : densities)
        d = p_stream.ReadExtended();
    f_P = points;
    f_precision = precision;
    f_segment = segment;
    f_DensiteP0Av = densities[0];
    f_DensiteP0Ap = densities[1];
    f_DensiteP3Av = densities[2];
    f_DensiteP3Ap = densities[3];
    invalider();
}

} // namespace tv
