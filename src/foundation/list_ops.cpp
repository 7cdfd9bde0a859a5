#include "foundation/list_ops.h"

#include "foundation/numeric.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "platform/contracts.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace tv {

namespace {

// "Less" orders for the sorts that keep a strict weak ordering even with NaN coordinates (NaN
// goes last), since a comparison that is false both ways for NaN would let the sort run off
// the ends of the array.
bool less_nan_last(float a, float b) {
    return a < b || (!std::isnan(a) && std::isnan(b));
}
bool greater_nan_last(float a, float b) {
    return a > b || (!std::isnan(a) && std::isnan(b));
}

// Walks indices hi..0 and keeps the one whose distance is smallest, the lowest index on a tie.
template <class Dist> int32_t nearest_descending(int32_t hi, Dist dist) {
    if (hi < 0)
        return -1;
    int32_t best = hi;
    float bestDist = dist(hi);
    for (int32_t i = hi - 1; i >= 0; --i) {
        const float d = dist(i);
        if (d <= bestDist) {
            best = i;
            bestDist = d;
        }
    }
    return best;
}

// Highest candidate index of a nearest-point search: the last point is left out unless the
// caller asks for it, but a single point is always a candidate.
int32_t last_candidate(int32_t count, bool compareLast) {
    if (count <= 0)
        return -1;
    if (count == 1 || compareLast)
        return count - 1;
    return count - 2;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Float lists
// ---------------------------------------------------------------------------------------------

float Get_Valeur_interpo_lineaire(const t_liste_reels& p_liste, float p_ratio) {
    const int32_t n = p_liste.GetCount();
    if (n == 0)
        return 0.0f;
    if (n == 1)
        return p_liste.GET_valeur(0);
    const float pos = static_cast<float>(double(n - 1) * double(p_ratio));
    const double fl = std::floor(double(pos));
    int32_t i;
    if (!(fl >= 0.0))
        i = 0; // also a NaN ratio, which then yields NaN below
    else if (fl > double(n - 2))
        i = n - 2;
    else
        i = static_cast<int32_t>(fl);
    const double v0 = p_liste.GET_valeur(i);
    const double v1 = p_liste.GET_valeur(i + 1);
    return static_cast<float>(v0 + (v1 - v0) * (double(pos) - double(i)));
}

int32_t Get_IndiceMax(const t_liste_reels& p_liste, float& p_max) {
    p_max = 0.0f;
    if (p_liste.GetCount() == 0)
        return -1;
    int32_t best = 0;
    p_max = p_liste.GET_valeur(0);
    for (int32_t i = 1; i < p_liste.GetCount(); ++i) {
        const float v = p_liste.GET_valeur(i);
        if (v > p_max) {
            p_max = v;
            best = i;
        }
    }
    return best;
}

int32_t Get_IndiceMin(const t_liste_reels& p_liste, float& p_min) {
    p_min = 0.0f;
    if (p_liste.GetCount() == 0)
        return -1;
    int32_t best = 0;
    p_min = p_liste.GET_valeur(0);
    for (int32_t i = 1; i < p_liste.GetCount(); ++i) {
        const float v = p_liste.GET_valeur(i);
        if (v < p_min) {
            p_min = v;
            best = i;
        }
    }
    return best;
}

float Get_Min(const t_liste_reels& p_liste) {
    float m = 0.0f;
    Get_IndiceMin(p_liste, m);
    return m;
}

float Get_Moyenne(const t_liste_reels& p_liste) {
    const int32_t n = p_liste.GetCount();
    if (n == 0)
        return std::numeric_limits<float>::quiet_NaN();
    float sum = 0.0f;
    for (float v : p_liste)
        sum += v;
    return static_cast<float>(double(sum) / double(n));
}

int32_t TrouveIndexValeurPlusProche(const t_liste_reels& p_liste, float p_val, float p_seuil) {
    int32_t best = -1;
    float bestDist = 0.0f;
    for (int32_t i = 0; i < p_liste.GetCount(); ++i) {
        const float d = std::fabs(p_liste.GET_valeur(i) - p_val);
        if (d < p_seuil && (best < 0 || d < bestDist)) {
            best = i;
            bestDist = d;
        }
    }
    return best;
}

int32_t TrouveIndexValeurSuperieurPourListeTriee(const t_liste_reels& p_liste, float p_valSeuil) {
    for (int32_t i = 0; i < p_liste.GetCount(); ++i)
        if (p_liste.GET_valeur(i) > p_valSeuil)
            return i;
    return -1;
}

// ---------------------------------------------------------------------------------------------
// 2D point lists
// ---------------------------------------------------------------------------------------------

namespace {

template <class F> void transform_each(t_liste_vect2& p_liste, F f) {
    for (int32_t i = 0; i < p_liste.GetCount(); ++i)
        p_liste.set_element(i, f(p_liste.get_element(i)));
}

} // namespace

void Scale(t_liste_vect2& p_liste, t_vect2 p_scaleFactor) {
    transform_each(p_liste, [&](t_vect2 p) {
        return t_vect2{p[0] * p_scaleFactor[0], p[1] * p_scaleFactor[1]};
    });
}

void Translate(t_liste_vect2& p_liste, t_vect2 p_vector) {
    transform_each(p_liste, [&](t_vect2 p) { return vect2_add(p, p_vector); });
}

void Rotate(t_liste_vect2& p_liste, t_vect2 p_center, float p_angleRad) {
    transform_each(p_liste, [&](t_vect2 p) { return vect2_rotate_about(p_center, p, p_angleRad); });
}

void Rotate90(t_liste_vect2& p_liste, bool p_sensTrigo) {
    transform_each(p_liste, [&](t_vect2 p) {
        return p_sensTrigo ? t_vect2{-p[1], p[0]} : t_vect2{p[1], -p[0]};
    });
}

void SymetrieAxeX(t_liste_vect2& p_liste, float p_hauteurY) {
    transform_each(p_liste, [&](t_vect2 p) { return t_vect2{p[0], p_hauteurY - (p[1] - p_hauteurY)}; });
}

void SymetrieAxeY(t_liste_vect2& p_liste, float p_hauteurX) {
    transform_each(p_liste, [&](t_vect2 p) { return t_vect2{p_hauteurX - (p[0] - p_hauteurX), p[1]}; });
}

bool IsBijectifVsCorde(const t_liste_vect2& p_liste) {
    const int32_t n = p_liste.GetCount();
    if (n < 3)
        return true;
    const t_vect2 corde = vect2_sub(p_liste.premier(), p_liste.dernier());
    for (int32_t i = 0; i + 1 < n; ++i) {
        const t_vect2 seg = vect2_sub(p_liste.get_element(i), p_liste.get_element(i + 1));
        if (!(vect2_dot(seg, corde) > 0.0f))
            return false;
    }
    return true;
}

bool IsSimilar(const t_liste_vect2& p_liste, const t_liste_vect2& p_listeCompare, float p_seuil) {
    if (p_liste.GetCount() != p_listeCompare.GetCount())
        return false;
    for (int32_t i = 0; i < p_liste.GetCount(); ++i) {
        const t_vect2 a = p_liste.get_element(i);
        const t_vect2 b = p_listeCompare.get_element(i);
        if (!(std::fabs(a[0] - b[0]) < p_seuil) || !(std::fabs(a[1] - b[1]) < p_seuil))
            return false;
    }
    return true;
}

int32_t Rechercher_indice_point_le_plus_proche(const t_liste_vect2& p_liste, t_vect2 p_point,
                                               bool p_compareDernierPoint) {
    return nearest_descending(last_candidate(p_liste.GetCount(), p_compareDernierPoint),
                              [&](int32_t i) { return vect2_distance_sq(p_liste.get_element(i), p_point); });
}

int32_t Rechercher_indice_coordX_la_plus_proche(const t_liste_vect2& p_liste, float p_cible) {
    return nearest_descending(p_liste.GetCount() - 1,
                              [&](int32_t i) { return std::fabs(p_liste.get_element(i)[0] - p_cible); });
}

t_vect2 CoordPointLePlusProcheProjete(const t_liste_vect2& p_liste, t_vect2 p_point) {
    const int32_t n = p_liste.GetCount();
    if (n == 0)
        return t_vect2{0.0f, 0.0f};
    const int32_t k = Rechercher_indice_point_le_plus_proche(p_liste, p_point, true);
    t_vect2 best = p_liste.get_element(k);
    float bestDist = vect2_distance_sq(best, p_point);

    auto consider = [&](t_vect2 A, t_vect2 B) {
        const t_vect2 D = vect2_sub(A, B);
        if (vect2_length_sq(D) <= kDegenerateSegmentSq)
            return;
        const t_vect2 F = vect2_project_on_line(p_point, A, D);
        // Strictly between A and B: the vectors from F to the two ends point opposite ways.
        if (!(vect2_dot(vect2_sub(F, A), vect2_sub(F, B)) < 0.0f))
            return;
        const float d = vect2_distance_sq(F, p_point);
        if (d < bestDist) {
            best = F;
            bestDist = d;
        }
    };
    if (k < n - 1)
        consider(p_liste.get_element(k), p_liste.get_element(k + 1));
    if (k > 0)
        consider(p_liste.get_element(k - 1), p_liste.get_element(k));
    return best;
}

// Sorts the points by one coordinate; the editor drops a polygon's measures that the new order
// changes (area, centroids, developed lengths).
template <class List> void sort_points_by(List& p_liste, size_t p_coord, bool p_ordreCroissant) {
    auto edit = p_liste.Edit();
    if (p_ordreCroissant)
        std::sort(edit->begin(), edit->end(),
                  [p_coord](const auto& a, const auto& b) { return less_nan_last(a[p_coord], b[p_coord]); });
    else
        std::sort(edit->begin(), edit->end(), [p_coord](const auto& a, const auto& b) {
            return greater_nan_last(a[p_coord], b[p_coord]);
        });
}

void trier(t_liste_vect2& p_liste, int32_t /*p_indice*/, bool p_ordreCroissant) {
    sort_points_by(p_liste, 0, p_ordreCroissant);
}

void trierY(t_liste_vect2& p_liste, int32_t /*p_indice*/, bool p_ordreCroissant) {
    sort_points_by(p_liste, 1, p_ordreCroissant);
}

namespace {

// The selection that orders points along their line: from each position on, the first point of
// smallest key. A key that is not a number never wins against another, as no comparison with it
// holds. A tournament tree over the positions answers "the first smallest from here on" in
// logarithmic time, so the whole selection costs n log n and makes the very moves the plain
// selection makes, equal keys included.
class FirstSmallestFrom {
public:
    explicit FirstSmallestFrom(const std::vector<float>& p_keys) : f_keys(p_keys) {
        while (f_leaves < f_keys.size())
            f_leaves *= 2;
        f_tree.assign(2 * f_leaves, kNone);
        for (size_t p = 0; p < f_keys.size(); ++p)
            f_tree[f_leaves + p] = p;
        for (size_t k = f_leaves - 1; k > 0; --k)
            f_tree[k] = Better(f_tree[2 * k], f_tree[2 * k + 1]);
    }

    // The key at a position changed.
    void Update(size_t p_position) {
        size_t k = f_leaves + p_position;
        for (k /= 2; k > 0; k /= 2)
            f_tree[k] = Better(f_tree[2 * k], f_tree[2 * k + 1]);
    }

    // The first position of the smallest key from p_from to the end.
    size_t From(size_t p_from) const {
        size_t left = kNone;
        size_t right = kNone;
        for (size_t l = f_leaves + p_from, r = f_leaves + f_keys.size(); l < r; l /= 2, r /= 2) {
            if (l & 1)
                left = Better(left, f_tree[l++]);
            if (r & 1)
                right = Better(f_tree[--r], right);
        }
        return Better(left, right);
    }

private:
    static constexpr size_t kNone = std::numeric_limits<size_t>::max();

    // Of two positions, the first one unless the second has a strictly smaller key.
    size_t Better(size_t p_first, size_t p_second) const {
        if (p_second == kNone)
            return p_first;
        if (p_first == kNone)
            return p_second;
        const float a = f_keys[p_first];
        const float b = f_keys[p_second];
        const bool second_smaller = !std::isnan(b) && (std::isnan(a) || b < a);
        return second_smaller ? p_second : p_first;
    }

    const std::vector<float>& f_keys;
    size_t f_leaves = 1;
    std::vector<size_t> f_tree;
};

} // namespace

void trierPointsAlignes(t_liste_vect2& p_liste, t_liste_indice& p_indices) {
    const int32_t n = p_liste.GetCount();
    if (n < 2)
        return;
    TV_EXPECTS(p_indices.GetCount() >= n);
    const t_vect2 P0 = p_liste.get_element(0);
    const t_vect2 D = vect2_sub(P0, p_liste.get_element(1));
    const size_t count = static_cast<size_t>(n);
    // Keys and original places follow the points as they are swapped.
    std::vector<float> keys(count);
    std::vector<int32_t> from(count);
    for (size_t p = 0; p < count; ++p) {
        keys[p] = vect2_dot(D, vect2_sub(P0, p_liste.get_element(static_cast<int32_t>(p))));
        from[p] = static_cast<int32_t>(p);
    }
    FirstSmallestFrom smallest(keys);
    for (size_t i = 0; i + 1 < count; ++i) {
        // A key that is not a number at i is never replaced.
        const size_t m = std::isnan(keys[i]) ? i : smallest.From(i);
        if (m == i)
            continue;
        std::swap(keys[i], keys[m]);
        std::swap(from[i], from[m]);
        smallest.Update(i);
        smallest.Update(m);
    }
    const std::vector<t_vect2> points = p_liste.Elements();
    std::vector<int32_t> indices(count);
    for (size_t p = 0; p < count; ++p)
        indices[p] = p_indices.get_valeur(static_cast<int32_t>(p));
    {
        auto edit = p_liste.Edit();
        for (size_t p = 0; p < count; ++p)
            (*edit)[p] = points[static_cast<size_t>(from[p])];
    }
    for (size_t p = 0; p < count; ++p)
        p_indices.SET_valeur(static_cast<int32_t>(p), indices[static_cast<size_t>(from[p])]);
}

// ---------------------------------------------------------------------------------------------
// 3D point lists
// ---------------------------------------------------------------------------------------------

void Scale(t_liste_vect3& p_liste, float p_scale) {
    auto edit = p_liste.Edit();
    for (t_vect3& p : *edit)
        p = {p[0] * p_scale, p[1] * p_scale, p[2] * p_scale};
}

void Scale(t_liste_vect3& p_liste, t_vect3 p_scale) {
    auto edit = p_liste.Edit();
    for (t_vect3& p : *edit)
        p = vect3_multiply_components(p, p_scale);
}

void TransformZtoY(t_liste_vect3& p_liste) {
    auto edit = p_liste.Edit();
    for (t_vect3& p : *edit)
        p = {-p[0], p[2], p[1]};
}

void Rotate180AroundY(t_liste_vect3& p_liste) {
    auto edit = p_liste.Edit();
    for (t_vect3& p : *edit)
        p = {-p[0], p[1], -p[2]};
}

void trier(t_liste_vect3& p_liste, bool p_ordreCroissant) {
    sort_points_by(p_liste, 0, p_ordreCroissant);
}

bool GetRange(const t_liste_vect3& p_liste, t_vect3& p_min, t_vect3& p_max) {
    p_min = {0.0f, 0.0f, 0.0f};
    p_max = {0.0f, 0.0f, 0.0f};
    if (p_liste.GetCount() == 0)
        return false;
    p_min = p_liste.get_element(0);
    p_max = p_min;
    for (const t_vect3& p : p_liste)
        for (int c = 0; c < 3; ++c) {
            if (p[c] < p_min[c])
                p_min[c] = p[c];
            if (p[c] > p_max[c])
                p_max[c] = p[c];
        }
    return true;
}

int32_t Rechercher_indice_point_le_plus_proche(const t_liste_vect3& p_liste, t_vect3 p_point,
                                               bool p_compareDernierPoint) {
    return nearest_descending(last_candidate(p_liste.GetCount(), p_compareDernierPoint),
                              [&](int32_t i) { return vect3_distance_sq(p_liste.get_element(i), p_point); });
}

int32_t Rechercher_indice_point_le_plus_proche_Coord(const t_liste_vect3& p_liste, int32_t p_indexCood,
                                                     float p_valCoord) {
    if (p_indexCood < 0 || p_indexCood > 2)
        return -1;
    return nearest_descending(p_liste.GetCount() - 1, [&](int32_t i) {
        return std::fabs(p_liste.get_element(i)[size_t(p_indexCood)] - p_valCoord);
    });
}

void sousEchantilloner(t_liste_vect3& p_liste, int32_t p_nbPointsSouhaites) {
    const int32_t n = p_liste.GetCount();
    const int32_t w = p_nbPointsSouhaites;
    // A wanted count below 1 would make the step infinite or negative and the walk endless.
    if (w < 1 || n - 2 < w)
        return;

    std::vector<int32_t> indices;
    const float step = static_cast<float>(double(n - 2) / double(w));
    float s = 0.0f;
    int64_t k = 0;
    while (k <= n - 1) {
        indices.push_back(static_cast<int32_t>(k));
        s += step;
        k = Round(s);
    }
    indices.back() = n - 1;

    const std::vector<t_vect3> copy = p_liste.Elements();
    p_liste.vider();
    for (int32_t idx : indices)
        p_liste.ajouter(copy[size_t(idx)]);

    // The points that go are the ones the thinning has always removed, which it counted from the
    // far end; taking the mirror position keeps that choice with the list in its own order.
    auto edit = p_liste.Edit();
    while (static_cast<int32_t>(edit->size()) > w) {
        const int32_t c = static_cast<int32_t>(edit->size());
        const int32_t fromEnd = static_cast<int32_t>(Round(double(c) / 2.0));
        edit->erase(edit->begin() + (c - 1 - fromEnd));
    }
}

// ---------------------------------------------------------------------------------------------
// 4-component lists
// ---------------------------------------------------------------------------------------------

void trier_Indice0(t_liste_vect4& p_liste) {
    p_liste.Sort([](const t_vect4& a, const t_vect4& b) { return less_nan_last(a[0], b[0]); });
}

} // namespace tv
