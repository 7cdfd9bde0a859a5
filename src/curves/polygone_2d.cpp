// Life cycle of the 2D polygon, its cached measures, chord and developed positions.
//
// Sums over the points are accumulated in 32-bit floats, each partial sum rounded, so that
// measures compare equal with values stored or computed elsewhere the same way; the single terms
// are computed in double.
#include "curves/polygone_2d.h"

#include "foundation/tolerances.h"
#include "foundation/vect_math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tv {

// ---------------------------------------------------------------------------------------------
// Life cycle and list overrides
// ---------------------------------------------------------------------------------------------

t_polygone_2d::t_polygone_2d() = default;

t_polygone_2d::t_polygone_2d(const t_polygone_2d& p_source) : t_liste_vect2() {
    // Run here rather than in the base copy constructor, so that the overrides of this class
    // are the ones called.
    transfererFrom(p_source);
    // transfererFrom has just brought the source's measures along; this drops them again, together
    // with the developed-length list, which is why the list is copied once more below. The sort
    // key is not touched by invalider.
    invalider();
    f_critereTri = p_source.f_critereTri;
    if (p_source.f_longueursDevAuxPoints)
        f_longueursDevAuxPoints = std::make_unique<t_liste_reels>(*p_source.f_longueursDevAuxPoints);
}

t_polygone_2d::t_polygone_2d(t_polygone_2d&& p_source) noexcept
    : t_liste_vect2(std::move(p_source)), f_critereTri(p_source.f_critereTri),
      f_longueursDevAuxPoints(std::move(p_source.f_longueursDevAuxPoints)) {
    // The measures belong to the points, which came along; the emptied source keeps none. Only the
    // base was moved from, so the source's own members are still whole here.
    CopyCachedMeasuresFrom(p_source); // NOLINT(bugprone-use-after-move)
    // Must come after the copy above: invalidating first would hand this polygon flags that are
    // all false. Without it the source would go on returning measures of points it no longer
    // holds.
    p_source.invalider();             // NOLINT(bugprone-use-after-move)
}

std::unique_ptr<t_polygone_2d> t_polygone_2d::copie(const t_polygone_2d& p_source) {
    return std::make_unique<t_polygone_2d>(p_source);
}

t_polygone_2d::~t_polygone_2d() = default;

// Only the flags are cleared; the value fields keep their old numbers, so a measure may be read
// only after testing its flag. The list of lengths is released rather than emptied, because
// longueur_dev takes an existing empty list to mean a length of 0, while a null pointer makes it
// measure the segments.
void t_polygone_2d::invalider() {
    t_liste_vect2::invalider();
    f_Barycentre_ok = false;
    f_BaryIntegrale_ok = false;
    f_surface_ok = false;
    f_integrale_ok = false;
    f_centreInterieur_ok = false;
    f_cadre_ok = false;
    f_longueursDevAuxPoints.reset();
}

void t_polygone_2d::transfererFrom(const t_liste_vect2& p_source) {
    if (&p_source == this)
        return;
    // The points go first: list operations call invalider(), which would wipe the measures if they
    // were copied before this call.
    t_liste_vect2::transfererFrom(p_source);
    const auto* poly = dynamic_cast<const t_polygone_2d*>(&p_source);
    // A plain list has no measures or sort key to give, so this polygon keeps its own sort key.
    if (poly == nullptr)
        return;
    CopyCachedMeasuresFrom(*poly);
    f_critereTri = poly->f_critereTri;
    if (poly->f_longueursDevAuxPoints)
        f_longueursDevAuxPoints = std::make_unique<t_liste_reels>(*poly->f_longueursDevAuxPoints);
    else
        f_longueursDevAuxPoints.reset();
}

// Each value travels with its flag, so a stale value arrives marked as stale. The sort key and the
// developed lengths are left to the callers, which treat them differently.
void t_polygone_2d::CopyCachedMeasuresFrom(const t_polygone_2d& p_source) {
    f_Barycentre = p_source.f_Barycentre;
    f_Barycentre_ok = p_source.f_Barycentre_ok;
    f_BaryIntegrale = p_source.f_BaryIntegrale;
    f_BaryIntegrale_ok = p_source.f_BaryIntegrale_ok;
    f_surface = p_source.f_surface;
    f_surface_ok = p_source.f_surface_ok;
    f_integrale = p_source.f_integrale;
    f_integrale_ok = p_source.f_integrale_ok;
    f_centreInterieur = p_source.f_centreInterieur;
    f_centreInterieur_ok = p_source.f_centreInterieur_ok;
    f_cadre = p_source.f_cadre;
    f_cadre_ok = p_source.f_cadre_ok;
}

void t_polygone_2d::vider() {
    invalider();
    t_liste_vect2::vider();
}

// ---------------------------------------------------------------------------------------------
// Cached measures
// ---------------------------------------------------------------------------------------------

float t_polygone_2d::Getsurface() const {
    if (!f_surface_ok) {
        const auto& p = Elements();
        float s = 0.0f;
        // Written as i + 1 < size because size() - 1 would wrap around for an empty list. The sum
        // is twice the signed area: (0,0), (2,0), (2,1), (0,1), (0,0) adds 0, 2, 2, 0, and half of
        // 4 gives 2. The sign, which depends on the direction of travel, is dropped only at the
        // end.
        for (size_t i = 0; i + 1 < p.size(); ++i)
            s = float(double(s) + (double(p[i][0]) * p[i + 1][1] - double(p[i + 1][0]) * p[i][1]));
        f_surface = std::fabs(s / 2.0f);
        f_surface_ok = true;
    }
    return f_surface;
}

float t_polygone_2d::Getintegrale() const {
    if (!f_integrale_ok) {
        const auto& p = Elements();
        float s = 0.0f;
        // Terms are signed, so stretches running back towards smaller x, or lying below the axis,
        // subtract from the others; the absolute value is taken on the total only. From (0,1) to
        // (2,1) the single term is 2 * 2 = 4, giving 2.
        for (size_t i = 0; i + 1 < p.size(); ++i)
            s = float(double(s) + (double(p[i + 1][0]) - p[i][0]) * (double(p[i][1]) + p[i + 1][1]));
        f_integrale = std::fabs(s / 2.0f);
        f_integrale_ok = true;
    }
    return f_integrale;
}

namespace {

// Area centroid by a fan of triangles from the origin over consecutive points.
t_vect2 area_centroid(const std::vector<t_vect2>& p) {
    const size_t n = p.size();
    if (n == 0)
        return {0.0f, 0.0f};
    if (n == 1)
        return p[0];
    if (n == 2)
        return vect2_middle(p[0], p[1]);
    t_vect2 G{0.0f, 0.0f};
    float W = 0.0f;
    // Each triangle (origin, p[i], p[i + 1]) has its centroid at two thirds of the way to the
    // middle of its outer edge, and counts by its signed area w. For (0,0), (2,0), (2,1), (0,1),
    // (0,0) the areas are 0, 1, 1, 0, G sums to (2, 1) and W to 2, giving (1, 0.5). A clockwise
    // outline negates both G and W, so the quotient is the same.
    for (size_t i = 0; i + 1 < n; ++i) {
        const float w = float(vect2_cross(p[i], p[i + 1]) / 2.0);
        const t_vect2 c = vect2_scale(vect2_middle(p[i], p[i + 1]), 0.6666667f);
        G = {float(double(G[0]) + double(w) * c[0]), float(double(G[1]) + double(w) * c[1])};
        W = float(double(W) + w);
    }
    // Signed areas can cancel, as in a figure of eight with equal lobes; dividing by such a W
    // would throw the centroid far away.
    if (std::fabs(W) <= kNoArea)
        return p[0];
    return {float(double(G[0]) / W), float(double(G[1]) / W)};
}

} // namespace

t_vect2 t_polygone_2d::GetBaryCentre() const {
    if (!f_Barycentre_ok) {
        f_Barycentre = area_centroid(Elements());
        f_Barycentre_ok = true;
    }
    return f_Barycentre;
}

t_vect2 t_polygone_2d::GetBaryIntegrale() const {
    if (!f_BaryIntegrale_ok) {
        // The polyline followed by its own shadow on the x axis, walked back.
        std::vector<t_vect2> closed(Elements());
        const auto& p = Elements();
        // The test reads i before decrementing it, so the unsigned index runs from the last point
        // down to 0 without wrapping, and not at all when empty.
        for (size_t i = p.size(); i-- > 0;)
            closed.push_back({p[i][0], 0.0f});
        f_BaryIntegrale = area_centroid(closed);
        f_BaryIntegrale_ok = true;
    }
    return f_BaryIntegrale;
}

t_vect2 t_polygone_2d::GetBaryPoints() const {
    const auto& p = Elements();
    if (p.empty())
        return {0.0f, 0.0f};
    float sx = 0.0f;
    float sy = 0.0f;
    // A closing point that repeats the first one counts twice and pulls the mean towards it:
    // (0,0), (2,0), (2,1), (0,1), (0,0) gives (0.8, 0.4), not (1, 0.5).
    for (const t_vect2& q : p) {
        sx += q[0];
        sy += q[1];
    }
    const float n = float(p.size());
    return {sx / n, sy / n};
}

t_vect2 t_polygone_2d::GetCentreInterieur() const {
    if (!f_centreInterieur_ok) {
        f_centreInterieur = CalculerCentreInterieur();
        f_centreInterieur_ok = true;
    }
    return f_centreInterieur;
}

t_cadre t_polygone_2d::cadre(bool p_recalc) const {
    if (p_recalc || !f_cadre_ok) {
        t_cadre c;
        const auto& p = Elements();
        if (!p.empty()) {
            // Seeded from the first point rather than from the zeros of t_cadre, which would
            // stretch the frame of a distant outline to the origin.
            c.minX = c.MaxX = p[0][0];
            c.minY = c.MaxY = p[0][1];
            for (size_t i = 1; i < p.size(); ++i) {
                c.minX = std::min(c.minX, p[i][0]);
                c.MaxX = std::max(c.MaxX, p[i][0]);
                c.minY = std::min(c.minY, p[i][1]);
                c.MaxY = std::max(c.MaxY, p[i][1]);
            }
            c.largeur = c.MaxX - c.minX;
            c.hauteur = c.MaxY - c.minY;
        }
        f_cadre = c;
        f_cadre_ok = true;
    }
    return f_cadre;
}

// ---------------------------------------------------------------------------------------------
// Developed lengths and chord
// ---------------------------------------------------------------------------------------------

void t_polygone_2d::CalculerLongueursDevAuxPoints() {
    if (f_longueursDevAuxPoints)
        f_longueursDevAuxPoints->vider();
    else
        f_longueursDevAuxPoints = std::make_unique<t_liste_reels>();
    const auto& p = Elements();
    if (p.empty())
        return;
    f_longueursDevAuxPoints->SetCapacity(int32_t(p.size()));
    float L = 0.0f;
    // Entry 0 is the first point's own position, so the list has one entry per point and segment i
    // measures entry i + 1 minus entry i, as PointaRel reads it. Points (0,0), (3,4), (3,10) store
    // 0, 5, 11.
    f_longueursDevAuxPoints->Ajouter(L);
    for (size_t i = 1; i < p.size(); ++i) {
        L += vect2_distance(p[i - 1], p[i]);
        f_longueursDevAuxPoints->Ajouter(L);
    }
}

float t_polygone_2d::longueur_dev() const {
    if (f_longueursDevAuxPoints) {
        const int32_t n = f_longueursDevAuxPoints->GetCount();
        return n > 0 ? f_longueursDevAuxPoints->GET_valeur(n - 1) : 0.0f;
    }
    // Adds the same distances in the same order and precision as CalculerLongueursDevAuxPoints, so
    // storing the lengths does not change the result.
    const auto& p = Elements();
    float L = 0.0f;
    for (size_t i = 0; i + 1 < p.size(); ++i)
        L += vect2_distance(p[i], p[i + 1]);
    return L;
}

float t_polygone_2d::longueur_dev_entre(int32_t p_idStart, int32_t p_idEnd) const {
    CheckIndex(p_idStart);
    CheckIndex(p_idEnd);
    // Equal indices mean no walk, not a full turn.
    if (p_idStart == p_idEnd)
        return 0.0f;
    const int32_t n = GetCount();
    const auto& p = Elements();
    float L = 0.0f;
    int32_t i = p_idStart;
    // Ends only because both indices were checked: an end outside 0..n-1 would never be met. With
    // n = 5, going from 3 to 1 adds segments 3-4, 4-0 and 0-1; the step 4-0 adds nothing when the
    // last point repeats the first, and the chord otherwise.
    while (i != p_idEnd) {
        const int32_t j = i == n - 1 ? 0 : i + 1;
        L += vect2_distance(p[size_t(i)], p[size_t(j)]);
        i = j;
    }
    return L;
}

float t_polygone_2d::longueur_corde() const {
    if (GetCount() == 0)
        return 0.0f;
    return vect2_distance(premier(), dernier());
}

t_vect2 t_polygone_2d::VectCorde() const {
    if (GetCount() < 2)
        return {1.0f, 0.0f};
    // vect2_sub gives the vector from its first argument to its second. Swapping them would
    // reverse the chord, and with it the sign of Creux_a.
    return vect2_sub(premier(), dernier());
}

t_vect2 t_polygone_2d::VectCordeNorme() const {
    t_vect2 v = VectCorde();
    vect2_normalize(v);
    return v;
}

// ---------------------------------------------------------------------------------------------
// Points at a developed or chord position
// ---------------------------------------------------------------------------------------------

namespace {

// t is deliberately not clamped here: callers pass values below 0 or above 1 to extrapolate beyond
// A or B.
t_vect2 point_on_segment(t_vect2 A, t_vect2 B, double t) {
    return {float(A[0] + t * (double(B[0]) - A[0])), float(A[1] + t * (double(B[1]) - A[1]))};
}

} // namespace

t_vect2 t_polygone_2d::PointaRel(float p_pourcent, float p_longueurDevPoly, int32_t& p_indicePointAvt,
                                 bool p_prolongeFin) const {
    const auto& p = Elements();
    const int32_t n = GetCount();
    if (n < 2) {
        p_indicePointAvt = n - 1;
        return n == 1 ? p[0] : t_vect2{0.0f, 0.0f};
    }
    p_indicePointAvt = -1;
    const float T = p_longueurDevPoly * p_pourcent;
    const t_liste_reels* L = f_longueursDevAuxPoints.get();
    float S = 0.0f;
    for (int32_t i = 0; i + 1 < n; ++i) {
        const t_vect2 A = p[size_t(i)];
        const t_vect2 B = p[size_t(i + 1)];
        // Stored lengths only save the square roots; the walk still visits the segments one by
        // one. S is the length walked up to A.
        const float c = L != nullptr ? L->GET_valeur(i + 1) - L->GET_valeur(i) : vect2_distance(A, B);
        // A target falling exactly on a vertex belongs to the segment that ends there, so the
        // index returned is the one before that vertex. On (0,0), (3,0), (3,4) with length 7, the
        // fraction 0.5 gives T = 3.5: the first segment ends at 3, then t = 0.5 / 4 and the result
        // is (3, 0.5) with index 1.
        if (T <= S + c) {
            const double t = c > kNegligibleLength ? (double(T) - S) / c : 1.0;
            p_indicePointAvt = i;
            return point_on_segment(A, B, t);
        }
        if (i == n - 2) {
            p_indicePointAvt = n - 1;
            t_vect2 result = B;
            if (p_prolongeFin) {
                // Continue along the last segment that has a direction.
                int32_t j = n - 2;
                while (j > 0 && vect2_distance(p[size_t(j)], p[size_t(j + 1)]) <= kNoDirectionLength)
                    --j;
                t_vect2 u = vect2_sub(p[size_t(j)], p[size_t(j + 1)]);
                // vect2_normalize returns the length before scaling, so B stays the answer when no
                // segment has a direction. The overshoot is measured from the length passed in:
                // 7.7 asked for on a length of 7 goes 0.7 past B.
                if (vect2_normalize(u) > kNoDirectionLength)
                    result = vect2_add_scaled(B, u, T - p_longueurDevPoly);
            }
            return result;
        }
        S += c;
    }
    return p[size_t(n - 1)];
}

t_vect2 t_polygone_2d::PointaRel(float p_pourcent, float p_longueurDevPoly, bool p_prolongeFin) const {
    int32_t indice = -1;
    return PointaRel(p_pourcent, p_longueurDevPoly, indice, p_prolongeFin);
}

t_vect2 t_polygone_2d::PointaAbs(float p_pos, int32_t& p_indicePointAvt) const {
    const auto& p = Elements();
    const int32_t n = GetCount();
    if (n < 2) {
        p_indicePointAvt = n - 1;
        return n == 1 ? p[0] : t_vect2{0.0f, 0.0f};
    }
    p_indicePointAvt = -1;
    float S = 0.0f;
    for (int32_t i = 0; i + 1 < n; ++i) {
        const t_vect2 A = p[size_t(i)];
        const t_vect2 B = p[size_t(i + 1)];
        const float c = vect2_distance(A, B);
        // Same boundary rule as PointaRel, but the distances are measured afresh and stored
        // lengths are not consulted. On (0,0), (3,0), (3,4), position 5 passes the first segment
        // and gives (3, 2) with index 1.
        if (p_pos > S + c) {
            if (i == n - 2) {
                p_indicePointAvt = n - 1;
                return B;
            }
            S += c;
            continue;
        }
        const double t = c > kNegligibleLength ? (double(p_pos) - S) / c : 1.0;
        p_indicePointAvt = i;
        return point_on_segment(A, B, t);
    }
    return p[size_t(n - 1)];
}

namespace {

// PointaPos's last step, between the points i - 1 and i whose chord projections are xPrev and xi.
t_vect2 point_entre_projections(const std::vector<t_vect2>& p, int32_t i, double X, double xPrev, double xi) {
    const double dx = xi - xPrev;
    // Two points with the same projection give no direction to interpolate along: the later one.
    if (std::fabs(dx) <= kSameProjection)
        return p[size_t(i)];
    return point_on_segment(p[size_t(i - 1)], p[size_t(i)], (X - xPrev) / dx);
}

} // namespace

t_vect2 t_polygone_2d::PointaPos(float p_pos, bool p_posRelative) const {
    const auto& p = Elements();
    const int32_t n = GetCount();
    if (n == 0)
        return {0.0f, 0.0f};
    if (n == 1)
        return p[0];
    t_vect2 u = vect2_sub(p[0], p[size_t(n - 1)]);
    const float L = vect2_normalize(u);
    const double X = p_posRelative ? double(p_pos) * L : double(p_pos);
    double xPrev = 0.0;
    double xi = 0.0;
    int32_t i = 1;
    for (;; ++i) {
        xi = vect2_dot(u, vect2_sub(p[0], p[size_t(i)]));
        // The first point past X wins, even if the polyline later folds back over the same chord
        // position. The comparison is strict, so a point exactly at X starts the interpolation
        // instead of ending it. For (0,0), (2,1), (4,0) at relative position 0.25, X is 1, the
        // first projection 2 is past it, and the result is (1, 0.5).
        if (xi > X || i == n - 1)
            break;
        xPrev = xi;
    }
    return point_entre_projections(p, i, X, xPrev, xi);
}

float t_polygone_2d::Creux_a(float p_posRelative) const {
    if (GetCount() < 2)
        return 0.0f;
    const t_vect2 Q = PointaPos(p_posRelative, true);
    const t_vect2 u = VectCordeNorme();
    // Projecting onto the chord's left normal removes the part along the chord, leaving the signed
    // depth.
    return vect2_dot(vect2_sub(premier(), Q), vect2_perpendicular(u, true));
}

t_positions_corde::t_positions_corde(const t_polygone_2d& p_poly) : f_points(p_poly.Elements()) {
    const auto n = f_points.size();
    // Below two points the projection arrays stay empty; both queries return before reading them.
    if (n < 2)
        return;
    t_vect2 u = vect2_sub(f_points[0], f_points[n - 1]);
    f_longueurCorde = vect2_normalize(u);
    f_normale = vect2_perpendicular(p_poly.VectCordeNorme(), true);
    f_x.assign(n, 0.0);
    // Slot 0 stays at minus infinity because the walk being reproduced starts at point 1; the
    // first point is no candidate.
    f_xMax.assign(n, -std::numeric_limits<double>::infinity());
    for (size_t i = 1; i < n; ++i) {
        f_x[i] = vect2_dot(u, vect2_sub(f_points[0], f_points[i]));
        f_xMax[i] = f_xMax[i - 1];
        // A comparison with a value that is not a number is false, so such a projection leaves the
        // maximum alone, just as it never stops the walk in t_polygone_2d::PointaPos.
        if (f_x[i] > f_xMax[i])
            f_xMax[i] = f_x[i];
    }
}

t_vect2 t_positions_corde::PointaPos(float p_pos, bool p_posRelative) const {
    const auto n = static_cast<int32_t>(f_points.size());
    if (n == 0)
        return {0.0f, 0.0f};
    if (n == 1)
        return f_points[0];
    const double X = p_posRelative ? double(p_pos) * f_longueurCorde : double(p_pos);
    // The first point past X is the first whose running largest projection is past it; the walk
    // stops at the last point in any case.
    const auto first = f_xMax.begin() + 1;
    // The last point is left out of the search, so finding nothing yields n - 1. The running
    // maximum never decreases, which the binary search requires; the raw projections may.
    const auto last = f_xMax.begin() + (n - 1);
    const auto i = static_cast<int32_t>(
        std::partition_point(first, last, [X](double p_max) { return !(p_max > X); }) - f_xMax.begin());
    // Interpolation uses the true projections, not the maxima. With projections 0, 2, 1, 3, 4 and
    // X = 2.5, the maxima 2, 2, 3 select i = 3, and t = (2.5 - 1) / (3 - 1) = 0.75 between points
    // 2 and 3.
    return point_entre_projections(f_points, i, X, i == 1 ? 0.0 : f_x[size_t(i - 1)], f_x[size_t(i)]);
}

float t_positions_corde::Creux_a(float p_posRelative) const {
    if (f_points.size() < 2)
        return 0.0f;
    return vect2_dot(vect2_sub(f_points[0], PointaPos(p_posRelative, true)), f_normale);
}

// ---------------------------------------------------------------------------------------------
// Closing
// ---------------------------------------------------------------------------------------------

void t_polygone_2d::fermer() {
    // On a polygon that is already closed this adds a further copy, hence a segment of zero
    // length.
    if (GetCount() >= 2)
        Ajouter(premier());
}

bool t_polygone_2d::IsFerme(float p_seuil) const {
    if (GetCount() < 2)
        return true;
    // Squares are compared to avoid a root. With a threshold of 0 even ends that repeat exactly do
    // not count as closed.
    return vect2_distance_sq(premier(), dernier()) < p_seuil * p_seuil;
}

} // namespace tv
