// A Bezier path: its elements, the control-point ids, editing, transforms and cached measures.
#include "curves/bezier.h"

#include "foundation/numeric.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace tv {

namespace {

// Samples of temps_correspondant along the whole path, less one.
constexpr int32_t kNearestSamples = 25000;

// i = the integer part of x, a value within kParamSnap of an integer counting as that integer.
// Beyond any element index the answer only has to name an end: a parameter past the end gives
// the largest index, one before the start or NaN (a leech of no chord measures its points so)
// gives -1, where casting the value itself would be undefined.
int32_t snapped_floor(double x) {
    constexpr double kBeyondAnyIndex = 1e9;
    // Written as a negation so that NaN, for which every comparison is false, takes this exit too.
    if (!(x > -kBeyondAnyIndex))
        return -1;
    if (x >= kBeyondAnyIndex)
        return std::numeric_limits<int32_t>::max();
    // A product such as m * p can land a hair under 2 where 2 is meant. The snap then gives 2,
    // where floor alone would give 1 and pick the element before.
    const double nearest = static_cast<double>(Round(x));
    if (std::fabs(x - nearest) < kParamSnap)
        return static_cast<int32_t>(nearest);
    return static_cast<int32_t>(std::floor(x));
}

// Copies of p_bezier's elements in path order; reversed, the last element comes first and every
// copy runs backwards, so that the copies still join end to start. All are made before any is
// added, so a path may take in copies of itself.
std::vector<std::unique_ptr<t_element_bezier>> element_copies(const t_bezier& p_bezier, bool p_reversed) {
    const int32_t n = p_bezier.GetCount();
    std::vector<std::unique_ptr<t_element_bezier>> copies;
    copies.reserve(static_cast<size_t>(n));
    for (int32_t j = 0; j < n; ++j) {
        // Reversing needs both steps: taking the elements from the last to the first, and turning
        // each copy round with inverser.
        copies.push_back(t_element_bezier::copie(*p_bezier.get_element(p_reversed ? n - 1 - j : j)));
        if (p_reversed)
            copies.back()->inverser();
    }
    return copies;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Life cycle and elements
// ---------------------------------------------------------------------------------------------

t_bezier::t_bezier() = default;

// Starts from an empty path, so transferer adds a fresh copy of every source element.
t_bezier::t_bezier(const t_bezier& p_source, bool p_copieSelection) {
    transferer(p_source, false, p_copieSelection);
}

std::unique_ptr<t_bezier> t_bezier::copie(const t_bezier& p_source, bool p_copieSelection) {
    return std::make_unique<t_bezier>(p_source, p_copieSelection);
}

t_bezier::~t_bezier() = default;

// Makes this path like the source while keeping the element objects it already has. Surplus
// elements are deleted from the end, those in common are overwritten in place, and missing ones
// are added as copies. With p_transfertOnlyProperties the elements stay and only closure, layer,
// width and colour are taken, plus the selection if asked.
void t_bezier::transferer(const t_bezier& p_source, bool p_transfertOnlyProperties, bool p_copieSelection) {
    if (&p_source == this)
        return;
    if (!p_transfertOnlyProperties) {
        const int32_t n = p_source.GetCount();
        while (GetCount() > n)
            Delete(GetCount() - 1);
        for (int32_t i = 0; i < n; ++i) {
            if (i < GetCount())
                Items(i)->transferer(*p_source.Items(i));
            else
                Add(t_element_bezier::copie(*p_source.Items(i)));
        }
    }
    f_ferme = p_source.f_ferme;
    f_BezierLayerIdent = p_source.f_BezierLayerIdent;
    f_width = p_source.f_width;
    f_couleur = p_source.f_couleur;
    if (p_copieSelection)
        f_ind_pt_select.transfererFrom(p_source.f_ind_pt_select);
    invalider_courbe();
}

// Clamps like the list's own get_element and gives null only for an empty path. The path keeps
// ownership. Editing the element directly marks only its own caches stale, so the path also needs
// invalider_courbe.
t_element_bezier* t_bezier::get_element(int32_t p_indice) const {
    if (GetCount() == 0)
        return nullptr;
    if (p_indice >= GetCount())
        p_indice = GetCount() - 1;
    if (p_indice < 0)
        p_indice = 0;
    return Items(p_indice);
}

// The element that was in place goes back to the caller, who then owns it. An index outside the
// path appends instead and returns null. The ends aren't adjusted to the neighbours.
std::unique_ptr<t_element_bezier> t_bezier::set_element(int32_t i,
                                                        std::unique_ptr<t_element_bezier> p_element) {
    std::unique_ptr<t_element_bezier> replaced;
    if (i >= GetCount() || i < 0) {
        Add(std::move(p_element));
    } else {
        replaced = std::move(f_items[static_cast<size_t>(i)]);
        f_items[static_cast<size_t>(i)] = std::move(p_element);
    }
    invalider_courbe();
    return replaced;
}

// Inserts an element shrunk to a single point at the joint, so the path keeps its shape until the
// caller moves something. Its own ends are overwritten, except when it becomes the first element
// of an empty path. p_element must not be null.
void t_bezier::insere(int32_t p_indice, std::unique_ptr<t_element_bezier> p_element) {
    // Taken before the move: the object stays at the same address when its owner changes, so the
    // reference still works after Add or Insert.
    t_element_bezier& e = *p_element;
    if (p_indice >= GetCount() || p_indice < 0) {
        Add(std::move(p_element));
        if (p_indice != 0 && GetCount() > 1) {
            const t_vect2 end = Items(GetCount() - 2)->get_point_controle(3);
            e.set_point_controle(0, end);
            e.set_point_controle(3, end);
        }
    } else {
        Insert(p_indice, std::move(p_element));
        // The former element p_indice now stands one place further, and its start is the joint.
        const t_vect2 start = Items(p_indice + 1)->get_point_controle(0);
        e.set_point_controle(3, start);
        e.set_point_controle(0, start);
    }
    // Brings the inner points onto the line between the ends, which here means onto the joint
    // itself when the ends coincide.
    e.redresse();
    invalider_courbe();
}

// Unlike insere, the element keeps its points, so the caller must see to it that it ends where the
// path begins.
void t_bezier::insere_au_debut(std::unique_ptr<t_element_bezier> p_element) {
    Insert(0, std::move(p_element));
    invalider_courbe();
}

void t_bezier::ajoute(std::unique_ptr<t_element_bezier> p_element) {
    Add(std::move(p_element));
    invalider_courbe();
}

// Length, area and both path polygons depend on the elements, so every change of shape or order
// has to come through here. The elements keep their own caches, and an untouched one isn't sampled
// again.
void t_bezier::invalider_courbe() {
    f_Ldev_ok = false;
    f_surface_ok = false;
    f_Polygone_ok = false;
    f_polygone_precis_ok = false;
}

// ---------------------------------------------------------------------------------------------
// Control-point ids
// ---------------------------------------------------------------------------------------------

t_vect2 t_bezier::get_point_controle(int32_t p_indice) const {
    const int32_t m = GetCount();
    if (m == 0 || p_indice < 0)
        return {0.0f, 0.0f};
    const t_element_bezier& first = *Items(0);
    const t_element_bezier& last = *Items(m - 1);
    // Ids below 10 name the two ends of the path: 0 and 5 the start, 1 and 8 the end, 3 and 4 the
    // handles next to them. In each pair the two ids read the same point; they differ only when
    // set, where 0 and 1 carry the handle along.
    if (p_indice < 10) {
        switch (p_indice) {
        case 0:
        case 5:
            return first.get_point_controle(0);
        case 1:
        case 8:
            return last.get_point_controle(3);
        case 3:
            return first.get_point_controle(1);
        case 4:
            return last.get_point_controle(2);
        default:
            return {0.0f, 0.0f};
        }
    }
    // From 10 up, the tens give the node between elements n - 1 and n, and the last digit gives
    // the part. In a path of 4, 20 is the start of element 2, 21 the handle before it, and 22 the
    // handle after it. Digits 5 to 7 read the same points as 0 to 2.
    const int32_t n = p_indice / 10;
    const int32_t k = p_indice % 10;
    // At n = m the node is the end of the path, and its handle on the far side is the first
    // element's, as on a closed path. Larger n read the same way, though set_point_controle
    // changes nothing for them.
    if (n >= m) {
        switch (k) {
        case 0:
        case 5:
            return last.get_point_controle(3);
        case 1:
        case 6:
            return last.get_point_controle(2);
        case 2:
        case 7:
            return first.get_point_controle(1);
        default:
            return {0.0f, 0.0f};
        }
    }
    switch (k) {
    case 0:
    case 5:
        return Items(n)->get_point_controle(0);
    case 1:
    case 6:
        return Items(n - 1)->get_point_controle(2);
    case 2:
    case 7:
        return Items(n)->get_point_controle(1);
    default:
        return {0.0f, 0.0f};
    }
}

// Takes the same ids as get_point_controle. Setting 0 or 1 moves the end together with its handle,
// while 3, 4, 5 and 8 move one point alone. Unknown ids change nothing.
void t_bezier::set_point_controle(int32_t p_indice, t_vect2 p_position) {
    const int32_t m = GetCount();
    if (m > 0 && p_indice >= 0) {
        t_element_bezier& first = *Items(0);
        t_element_bezier& last = *Items(m - 1);
        if (p_indice < 10) {
            switch (p_indice) {
            case 0: {
                // The shift must be measured before the end is overwritten, and the handle's new
                // place computed from the old one.
                const t_vect2 d = point2d_difference(p_position, first.get_point_controle(0));
                const t_vect2 handle = vect2_add(first.get_point_controle(1), d);
                first.set_point_controle(0, p_position);
                first.set_point_controle(1, handle);
                break;
            }
            case 1: {
                const t_vect2 d = point2d_difference(p_position, last.get_point_controle(3));
                const t_vect2 handle = vect2_add(last.get_point_controle(2), d);
                last.set_point_controle(3, p_position);
                last.set_point_controle(2, handle);
                break;
            }
            case 3:
                first.set_point_controle(1, p_position);
                break;
            case 4:
                last.set_point_controle(2, p_position);
                break;
            case 5:
                first.set_point_controle(0, p_position);
                break;
            case 8:
                last.set_point_controle(3, p_position);
                break;
            default:
                break;
            }
        } else {
            const int32_t n = p_indice / 10;
            const int32_t k = p_indice % 10;
            if (n == m) {
                // The end node, also the closing node of a closed path.
                constexpr int32_t kEndIds[10] = {1, 4, 3, -1, -1, 8, 4, 3, -1, -1};
                // Hands over to the matching id below 10, so the call nests only once, and that
                // inner call marks the caches stale.
                if (kEndIds[k] >= 0)
                    set_point_controle(kEndIds[k], p_position);
                return;
            }
            if (n < m)
                set_node(n, k, p_position);
        }
    }
    invalider_courbe();
}

// Moves the node between elements n - 1 and n or one of its handles. The caller guarantees 1 <= n
// < m. Digits 0 to 2 carry linked points along; 5 to 7 move the named point alone, the node
// counting as one point although both elements store it.
void t_bezier::set_node(int32_t n, int32_t k, t_vect2 p_position) {
    t_element_bezier& E = *Items(n - 1);
    t_element_bezier& F = *Items(n);
    switch (k) {
    case 0: {
        // One shift for the node and both handles keeps the tangents. All new positions are worked
        // out before the first write.
        const t_vect2 d = point2d_difference(p_position, E.get_point_controle(3));
        const t_vect2 before = vect2_add(E.get_point_controle(2), d);
        const t_vect2 after = vect2_add(F.get_point_controle(1), d);
        E.set_point_controle(2, before);
        F.set_point_controle(1, after);
        E.set_point_controle(3, p_position);
        F.set_point_controle(0, p_position);
        break;
    }
    case 1:
    case 2: {
        // The other handle turns and stretches with the moved one, so that the angle between the
        // two handles and the ratio of their lengths stay as they were.
        const t_vect2 hb = point2d_difference(E.get_point_controle(2), E.get_point_controle(3));
        const t_vect2 ha = point2d_difference(F.get_point_controle(1), F.get_point_controle(0));
        // The handle being dragged is the one before the node for k = 1 and the one after it for k
        // = 2. Both are handled as vectors from the node, so the rest of the case is the same for
        // either side.
        const t_vect2 moved_old = k == 1 ? hb : ha;
        const t_vect2 other_old = k == 1 ? ha : hb;
        const t_vect2 node = k == 1 ? F.get_point_controle(0) : E.get_point_controle(3);
        const t_vect2 moved = point2d_difference(p_position, node);
        // If the dragged handle goes from length 2 to 3 and the other was 4 long, the other is
        // scaled by 4 / 2 on the new vector and becomes 6 long.
        const float moved_len = vect2_length(moved_old);
        t_vect2 other = other_old;
        // A handle of no length has no direction to keep: the other handle then stays.
        if (moved_len > 0.0f)
            other = vect2_scale(vect2_rotate(moved, vect2_angle(moved_old, other_old)),
                                vect2_length(other_old) / moved_len);
        if (k == 1) {
            E.set_point_controle(2, vect2_add(E.get_point_controle(3), moved));
            F.set_point_controle(1, vect2_add(F.get_point_controle(0), other));
        } else {
            E.set_point_controle(2, vect2_add(E.get_point_controle(3), other));
            F.set_point_controle(1, vect2_add(F.get_point_controle(0), moved));
        }
        break;
    }
    // Both elements store the joint, so both copies are written or the path would come apart.
    case 5:
        E.set_point_controle(3, p_position);
        F.set_point_controle(0, p_position);
        break;
    case 6:
        E.set_point_controle(2, p_position);
        break;
    case 7:
        F.set_point_controle(1, p_position);
        break;
    default:
        break;
    }
}

// Looks only at the start of each element, so the answer is 0, 10, 20 and so on, never the end id
// 1. On a tie the first one wins, and an empty path gives 0.
int32_t t_bezier::indicePointLePlusProche(t_vect2 p_point) const {
    int32_t best_id = 0;
    float best = 1e15f;
    for (int32_t i = 0; i < GetCount(); ++i) {
        const float d = vect2_distance_sq(Items(i)->get_point_controle(0), p_point);
        if (d < best) {
            best = d;
            best_id = 10 * i;
        }
    }
    return best_id;
}

// Answers with a node id whatever digit comes in: 35 gives 20. On an open path the start wraps to
// the end id 1. On a closed path the start and the end are one node, so both lead to the last
// inner node, 30 for 4 elements.
int32_t t_bezier::IndicePtPrecedent(int32_t p_indice, bool p_bezierFerme) const {
    if (p_indice == 0 && !p_bezierFerme)
        return 1;
    if (p_indice == 1 || p_indice == 0)
        return 10 * (GetCount() - 1);
    return (p_indice / 10) * 10 - 10;
}

// With 4 elements, 25 gives 30 and 30 gives 1, the end. From there an open path wraps to 0, while
// a closed one goes on to 10, since its end already stands on the start.
int32_t t_bezier::IndicePtSuivant(int32_t p_indice, bool p_bezierFerme) const {
    if (p_indice == 1)
        return p_bezierFerme ? 10 : 0;
    if ((p_indice / 10) + 1 < GetCount())
        return (p_indice / 10) * 10 + 10;
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Transforms
// ---------------------------------------------------------------------------------------------

void t_bezier::transform_points(const std::function<t_vect2(t_vect2)>& p_transform) {
    const int32_t m = GetCount();
    if (m == 0)
        return;
    // The "alone" ids reach every point exactly once.
    const auto move = [&](int32_t id) { set_point_controle(id, p_transform(get_point_controle(id))); };
    // Ids 0 to 2 would drag linked handles along, and those would then be transformed a second
    // time. For a path of two elements the calls are 5, 8, 3, 4, 15, 16 and 17, where 15 writes
    // both copies of the joint. Inner points of straight elements ignore the call and follow their
    // ends.
    move(5);
    move(8);
    move(3);
    move(4);
    for (int32_t n = 1; n < m; ++n) {
        move(10 * n + 5);
        move(10 * n + 6);
        move(10 * n + 7);
    }
    invalider_courbe();
}

// The offsets are subtracted: X = 2 takes a point from x = 5 to x = 3.
void t_bezier::Translation(float X, float Y) {
    transform_points([X, Y](t_vect2 p) { return t_vect2{p[0] - X, p[1] - Y}; });
}

void t_bezier::Pivote(float p_Angle) {
    transform_points([p_Angle](t_vect2 p) { return vect2_rotate(p, p_Angle); });
}

// Mirrors across the horizontal line y = p_y: with p_y = 10, a point at 12 goes to 8.
void t_bezier::SymetrieAxeX(float p_y) {
    transform_points([p_y](t_vect2 p) { return t_vect2{p[0], 2.0f * p_y - p[1]}; });
}

void t_bezier::SymetrieAxeY(float p_x) {
    transform_points([p_x](t_vect2 p) { return t_vect2{2.0f * p_x - p[0], p[1]}; });
}

// Scales about the origin along one axis; any letter other than X means the y axis. The width is
// multiplied too, whichever axis is chosen, but an empty path is left entirely unchanged.
void t_bezier::ChangeEchelle(char p_Axe, float p_Coeff) {
    if (GetCount() == 0)
        return;
    const size_t c = p_Axe == 'X' ? 0 : 1;
    transform_points([c, p_Coeff](t_vect2 p) {
        p[c] *= p_Coeff;
        return p;
    });
    f_width *= p_Coeff;
}

void t_bezier::ChangeEchelleXY(float p_Coeff) {
    if (GetCount() == 0)
        return;
    transform_points([p_Coeff](t_vect2 p) { return t_vect2{p[0] * p_Coeff, p[1] * p_Coeff}; });
    f_width *= p_Coeff;
}

// Goes through polar coordinates about p1, adding the angle in double. A point lying on p1 has
// radius 0 and stays there.
t_vect2 rotate_polar_about(t_vect2 p1, t_vect2 p, float p_angle) {
    const t_vect2 v = point2d_difference(p, p1);
    const float r = vect2_length(v);
    const double a = double(vect2_angle(t_vect2{1.0f, 0.0f}, v)) + p_angle;
    return t_vect2{p1[0] + static_cast<float>(r * std::cos(a)), p1[1] + static_cast<float>(r * std::sin(a))};
}

// The negated direction of p1 to p2: rotate_polar_about adds it to that same direction and gets 0,
// so p2 ends level with p1 on its +x side.
float rotation_horiz_angle(t_vect2 p1, t_vect2 p2) {
    return -vect2_angle(t_vect2{1.0f, 0.0f}, point2d_difference(p2, p1));
}

// The turn from the direction of p2 to that of p3, both seen from p1. Distances from p1 don't
// change, so p2 lands on the ray to p3 and not necessarily on p3.
float rotation_3pts_angle(t_vect2 p1, t_vect2 p2, t_vect2 p3) {
    return vect2_angle(point2d_difference(p2, p1), point2d_difference(p3, p1));
}

// A single angle serves every control point, so the path turns as a rigid shape.
void t_bezier::rotate_about(t_vect2 p1, float p_angle) {
    transform_points([p1, p_angle](t_vect2 p) { return rotate_polar_about(p1, p, p_angle); });
}

void t_bezier::RotationHoriz(t_vect2 p1, t_vect2 p2) {
    rotate_about(p1, rotation_horiz_angle(p1, p2));
}

void t_bezier::Rotation3pts(t_vect2 p1, t_vect2 p2, t_vect2 p3) {
    rotate_about(p1, rotation_3pts_angle(p1, p2, p3));
}

// ---------------------------------------------------------------------------------------------
// Path parameter
// ---------------------------------------------------------------------------------------------

t_vect2 t_bezier::coordonnees(float p_param) const {
    const int32_t m = GetCount();
    if (m == 0)
        return {0.0f, 0.0f};
    // Near 0 and 1 the parameter is replaced by the exact end, so rounding in m * p_param can't
    // shift the path's ends.
    if (std::fabs(double(p_param)) < kParamSnap)
        return Items(0)->coordonnees(0.0f);
    if (std::fabs(double(p_param) - 1.0) < kParamSnap)
        return Items(m - 1)->coordonnees(1.0f);
    // Each element gets an equal share of the parameter, whatever its length. With 4 elements, 0.3
    // gives x = 1.2: element 1 at 0.2.
    const double x = double(m) * p_param;
    // Outside 0..1 the end elements extrapolate.
    int32_t i = snapped_floor(x);
    if (i < 0)
        i = 0;
    if (i > m - 1)
        i = m - 1;
    // The index is clamped but the remainder isn't: 1.1 on 4 elements gives x = 4.4, so element 3
    // is evaluated at 1.4.
    return Items(i)->coordonnees(static_cast<float>(x - i));
}

// A brute-force search: the path is evaluated at 25001 even parameters and the nearest sample
// wins, the first one on a tie. The answer is therefore a multiple of 1/25000 with no refinement,
// and each call costs the full scan. No sample closer than 1e10 leaves the result at 0.
float t_bezier::temps_correspondant(t_vect2 p_point) const {
    if (GetCount() == 0)
        return 0.0f;
    float best = 1e10f;
    float result = 0.0f;
    for (int32_t k = 0; k <= kNearestSamples; ++k) {
        const float p = static_cast<float>(k) / static_cast<float>(kNearestSamples);
        const float d = vect2_distance(coordonnees(p), p_point);
        if (d < best) {
            best = d;
            result = p;
        }
    }
    return result;
}

// Splits a path parameter into an element index, returned, and the parameter inside that element.
// An empty path gives -1, which callers must test before indexing. Unlike coordonnees, a parameter
// outside 0..1 is held within the path.
int32_t t_bezier::IndiceEtTempsElementCorrespondant(float p_param, float& p_tcorresp) const {
    const int32_t m = GetCount();
    if (m == 0) {
        p_tcorresp = 0.0f;
        return -1;
    }
    const double x = double(p_param) / (1.0 / m);
    const int32_t i = snapped_floor(x);
    if (i < 0) {
        p_tcorresp = 0.0f;
        return 0;
    }
    if (i < m) {
        // When snapped_floor has rounded up, this difference can be a hair below 0. For 0.625 on 4
        // elements the index is 2 and the local parameter 0.5.
        p_tcorresp = static_cast<float>(double(p_param) * m - i);
        return i;
    }
    // At the very end the split stays just inside the last element.
    p_tcorresp = 0.999f;
    return m - 1;
}

// ---------------------------------------------------------------------------------------------
// Splitting, removing and joining
// ---------------------------------------------------------------------------------------------

int32_t t_bezier::diviser(float p_param) {
    float t = 0.0f;
    const int32_t i = IndiceEtTempsElementCorrespondant(p_param, t);
    if (i < 0)
        return 0;
    // Stays valid through insere, because the elements are held by pointer and only the pointers
    // shift.
    t_element_bezier& e = *Items(i);
    const bool straight = e.GetSegment();
    insere(i + 1, std::make_unique<t_element_bezier>());
    t_element_bezier& f = *Items(i + 1);
    // A copy, because e.SetP overwrites the points that both halves are built from.
    const t_4_points P = e.GetP();
    const auto lerp = [t](t_vect2 a, t_vect2 b) {
        return t_vect2{(1.0f - t) * a[0] + t * b[0], (1.0f - t) * a[1] + t * b[1]};
    };
    // De Casteljau's construction: the points on the way to S are the handles of the two halves.
    // For x = 0, 0, 8, 8 and t = 0.5, Q is 0, 4, 8, R is 2, 6 and S is 4, giving halves 0, 0, 2, 4
    // and 4, 6, 8, 8.
    const t_vect2 Q0 = lerp(P[0], P[1]), Q1 = lerp(P[1], P[2]), Q2 = lerp(P[2], P[3]);
    const t_vect2 R0 = lerp(Q0, Q1), R1 = lerp(Q1, Q2);
    const t_vect2 S = lerp(R0, R1);
    e.SetP({P[0], Q0, R0, S});
    f.SetP({S, R1, Q2, P[3]});
    // SetP doesn't apply the straight rule, so SetSegment marks the new half as straight and
    // spaces the inner points of both evenly again.
    if (straight) {
        e.SetSegment(true);
        f.SetSegment(true);
    }
    invalider_courbe();
    return 10 * (i + 1);
}

// Removing an end drops its whole element; removing an inner node replaces two elements by one. A
// path of one element is never reduced further. Handle ids and ids past the last inner node are
// ignored.
void t_bezier::supprimer_point(int32_t p_indice) {
    const int32_t m = GetCount();
    if (m < 2 || p_indice < 0)
        return;
    if (p_indice == 0) {
        Delete(0);
    } else if (p_indice == 1) {
        Delete(m - 1);
    } else if (p_indice >= 10) {
        const int32_t n = p_indice / 10;
        const int32_t k = p_indice % 10;
        if ((k != 0 && k != 5) || n >= m)
            return;
        // The two elements at the node merge, keeping their outer handles.
        t_element_bezier& e = *Items(n - 1);
        const t_4_points& next = Items(n)->GetP();
        // Worked on as a copy and given back through SetP, before Delete destroys the element that
        // next refers to.
        t_4_points P = e.GetP();
        P[2] = next[2];
        P[3] = next[3];
        e.SetP(P);
        Delete(n);
    } else {
        return;
    }
    invalider_courbe();
}

// Removes straight elements that are tiny against the whole path by deleting a node at one of
// their ends. At least one element remains.
void t_bezier::SupprimerDoublons() {
    // A path 1000 long gives s = 0.01, squared because IsPoint compares squared lengths. The limit
    // is fixed before the first removal. At length 0 it is 0, and the strict comparison then
    // removes nothing.
    const float s = GetLdev() / 100000.0f;
    const float s2 = s * s;
    int32_t i = 0;
    while (GetCount() > 1 && i < GetCount() - 1) {
        // The index stays put after a removal, so the merged element is tested again with its new
        // end.
        if (Items(i)->IsPoint(s2))
            supprimer_point(10 * (i + 1));
        else
            ++i;
    }
    // The last element has no successor to merge into, so the node before it goes instead.
    if (GetCount() > 1 && Items(GetCount() - 1)->IsPoint(s2))
        supprimer_point(10 * (GetCount() - 1));
}

// Rotates the order so that element p_idElem comes first; the points aren't touched. On a closed
// path this only moves the starting node, while on an open one the old end and start become
// neighbours without meeting. Selected ids aren't renumbered.
void t_bezier::StartBezierWithElem(int32_t p_idElem) {
    const int32_t m = GetCount();
    if (m == 0 || p_idElem <= 0)
        return;
    // Turning m times gives the path back: only the remainder moves anything.
    for (int32_t r = p_idElem % m; r > 0; --r)
        Add(Extract(0));
    invalider_courbe();
}

// Judges by geometry alone, without looking at f_ferme: the ends must lie closer than a thousandth
// of the larger side of the frame. For a path 200 wide and 50 high that is 0.2.
bool t_bezier::isFerme() const {
    const t_cadre frame = GetPolygone().cadre(true);
    float L = std::max(frame.largeur, frame.hauteur);
    // Without a floor, a path of no size would give a limit of 0, which the strict comparison can
    // never meet.
    if (L < kMinFrameSize)
        L = kMinFrameSize;
    return vect2_distance(get_point_controle(1), get_point_controle(0)) < L / 1000.0f;
}

// Adds a straight element from the end back to the start when the gap is large enough, and sets
// the flag in either case. An empty path reads both ends as the origin, so it gets the flag and no
// element.
void t_bezier::fermer() {
    const t_vect2 start = get_point_controle(0);
    const t_vect2 end = get_point_controle(1);
    if (vect2_distance(start, end) > kClosingGap) {
        auto e = std::make_unique<t_element_bezier>();
        // Set before the points, so that placing the ends also places the inner points.
        e->SetSegment(true);
        e->set_point_controle(0, end);
        e->set_point_controle(3, start);
        Add(std::move(e));
        invalider_courbe();
    }
    f_ferme = true;
}

// Copies the elements only: the ends aren't moved to meet, and the layer, width and colour of
// p_bezier aren't taken. The caller chooses the direction that makes the joint.
void t_bezier::AjouteBezier(const t_bezier& p_bezier, bool p_SensInverse) {
    auto copies = element_copies(p_bezier, p_SensInverse);
    for (auto& e : copies)
        Add(std::move(e));
    invalider_courbe();
}

void t_bezier::InsereBezierAuDebut(const t_bezier& p_bezier, bool p_SensInverse) {
    // The path's elements move behind the copies once, not once per copy.
    std::vector<std::unique_ptr<t_element_bezier>> elements = element_copies(p_bezier, p_SensInverse);
    // Must come after the copies are made: if p_bezier is this same path, extracting first would
    // leave nothing to copy.
    std::vector<std::unique_ptr<t_element_bezier>> former = ExtractAll();
    elements.reserve(elements.size() + former.size());
    for (std::unique_ptr<t_element_bezier>& e : former)
        elements.push_back(std::move(e));
    ReplaceAll(std::move(elements));
    invalider_courbe();
}

// Replaces the elements by one straight element per side, so n points give n - 1 elements.
void t_bezier::initialise_from_poly(const t_polygone_2d& p_source) {
    Clear();
    const int32_t n = p_source.GetCount();
    const auto straight = [this](t_vect2 a, t_vect2 b) {
        auto e = std::make_unique<t_element_bezier>();
        e->set_point_controle(0, a);
        e->set_point_controle(3, b);
        e->SetSegment(true);
        Add(std::move(e));
    };
    // A single point still gives one element, with both ends on that point, so the position isn't
    // lost. An empty polygon leaves the path empty.
    if (n == 1)
        straight(p_source.get_element(0), p_source.get_element(0));
    for (int32_t i = 0; i + 1 < n; ++i)
        straight(p_source.get_element(i), p_source.get_element(i + 1));
    invalider_courbe();
}

// Appends to p_polyDest without emptying it first: one point per joint plus the end, so m elements
// add m + 1 points. Handles aren't included.
void t_bezier::FillPolyWithControlPoints(t_polygone_2d& p_polyDest) const {
    if (GetCount() == 0)
        return;
    for (int32_t i = 0; i < GetCount(); ++i)
        p_polyDest.Ajouter(Items(i)->get_point_controle(0));
    p_polyDest.Ajouter(get_point_controle(1));
}

// Signed offset of the path from the chord joining its ends, as a fraction of the chord's length.
// The sign tells the side. Without a chord, on a closed path for instance, there is nothing to
// measure against and the answer is 0.
float t_bezier::Creux_at(float p_t) const {
    const t_polygone_2d& poly = GetPolygone_precis();
    if (poly.GetCount() < 2)
        return 0.0f;
    const t_vect2 first = poly.premier();
    const t_vect2 c = point2d_difference(poly.dernier(), first);
    const float L = vect2_length(c);
    if (L == 0.0f)
        return 0.0f;
    const t_vect2 Q = poly.PointaPos(p_t, true);
    const t_vect2 n = vect2_perpendicular(c, true);
    // Dividing by L twice avoids L * L, which could overflow or vanish in a float at extreme
    // sizes.
    return (vect2_dot(point2d_difference(Q, first), n) / L) / L;
}

// ---------------------------------------------------------------------------------------------
// Polygons and measures
// ---------------------------------------------------------------------------------------------

void t_bezier::build_polygon(t_polygone_2d& p_poly, bool p_precis) const {
    // Chains the polygons of the elements. Two curved elements of precision 10 give 11 + 10 = 21
    // points.
    p_poly.vider();
    for (int32_t i = 0; i < GetCount(); ++i) {
        const t_polygone_2d& part = p_precis ? Items(i)->GetPolygone_precis() : Items(i)->GetPolygone();
        // Joints are not repeated: every element after the first starts where one ended.
        for (int32_t k = (i == 0 ? 0 : 1); k < part.GetCount(); ++k)
            p_poly.Ajouter(part.get_element(k));
    }
}

// Rebuilt only after invalider_courbe, into the same object, so a reference kept by a caller sees
// the new points. The precise polygon works the same way; the difference is that here a straight
// element adds just its ends.
const t_polygone_2d& t_bezier::GetPolygone() const {
    if (!f_Polygone)
        f_Polygone = std::make_unique<t_polygone_2d>();
    if (!f_Polygone_ok) {
        build_polygon(*f_Polygone, false);
        f_Polygone_ok = true;
    }
    return *f_Polygone;
}

const t_polygone_2d& t_bezier::GetPolygone_precis() const {
    if (!f_polygone_precis)
        f_polygone_precis = std::make_unique<t_polygone_2d>();
    if (!f_polygone_precis_ok) {
        build_polygon(*f_polygone_precis, true);
        f_polygone_precis_ok = true;
    }
    return *f_polygone_precis;
}

// Length of the polygon, not of the true curve: chords cut the bends, so curved paths measure
// slightly short, and less so with a higher precision.
float t_bezier::GetLdev() const {
    if (!f_Ldev_ok) {
        // Summed in double: over a hundred thousand pieces a float sum drifts by a thousandth.
        const t_polygone_2d& poly = GetPolygone();
        double sum = 0.0;
        for (int32_t i = 0; i + 1 < poly.GetCount(); ++i)
            sum += vect2_distance(poly.get_element(i), poly.get_element(i + 1));
        f_Ldev = static_cast<float>(sum);
        f_Ldev_ok = true;
    }
    return f_Ldev;
}

float t_bezier::Getsurface() const {
    if (!f_surface_ok) {
        const t_polygone_2d& poly = GetPolygone();
        double sum = 0.0;
        for (int32_t i = 0; i + 1 < poly.GetCount(); ++i) {
            const t_vect2 a = poly.get_element(i);
            const t_vect2 b = poly.get_element(i + 1);
            // Cross product of consecutive points, whose sum is twice the signed area; the sign is
            // dropped at the end, so direction doesn't matter. A closed unit square from the
            // origin sums to 0 + 1 + 1 + 0 = 2 and gives 1.
            sum += double(a[0]) * b[1] - double(a[1]) * b[0];
        }
        f_surface = static_cast<float>(std::fabs(sum) / 2.0);
        f_surface_ok = true;
    }
    return f_surface;
}

// Average of the polygon's points, not the centroid of the area: parts sampled more densely pull
// it towards them.
t_vect2 t_bezier::Getcentre() const {
    const t_polygone_2d& poly = GetPolygone();
    const int32_t n = poly.GetCount();
    if (n < 2)
        return {0.0f, 0.0f};
    double sx = 0.0;
    double sy = 0.0;
    // The last point is left out because on a closed path it repeats the first, which would then
    // count twice.
    for (int32_t i = 0; i < n - 1; ++i) {
        sx += poly.get_element(i)[0];
        sy += poly.get_element(i)[1];
    }
    return {static_cast<float>(sx / (n - 1)), static_cast<float>(sy / (n - 1))};
}

} // namespace tv
