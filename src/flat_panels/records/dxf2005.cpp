/*
 * Carries out the work of the in-memory DXF drawing: it measures boxes, removes repeated vertices,
 * turns curves into polylines, places block points, finds blocks by name and decodes colour
 * numbers. Circles, arcs and ellipses pass through one shared dispatch that yields either a
 * polyline or a box, so both are worked out from the same numbers. Boxes are gathered upwards: an
 * entity gives its own, and an instance merges those of its block's entities, still in block
 * coordinates. Placing a point is a separate step, through a transform prepared once per instance.
 * The lists of entities, instances and facet lists own their entries and answer a bad index with
 * nil or by doing nothing.
 */
#include "flat_panels/records/dxf2005.h"

#include "curves/arc_polylines.h"
#include "curves/dxf_colours.h"
#include "foundation/vect_math.h"
#include "platform/text_utils.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace tv {

namespace {

// Not distances: a vertex repeats another when each coordinate differs by less than the first and
// the squared distance is below the second.
constexpr float kMemeCoordonnee = 0.00001f;
// The tighter of the two limits: it amounts to a distance of 1e-10, so a gap of 0.000005 on one
// axis passes the first test but, squared to 2.5e-11, fails this one.
constexpr double kMemePointCarre = 1e-20;

// The differences are taken in double so that their tiny squares keep their precision.
bool repete(t_vect3 a, t_vect3 b) {
    double carre = 0.0;
    for (size_t k = 0; k < 3; ++k) {
        const double d = static_cast<double>(a[k]) - static_cast<double>(b[k]);
        // Written as a negated "less than" so that a NaN coordinate counts as different and its
        // vertex is kept.
        if (!(std::fabs(d) < kMemeCoordonnee))
            return false;
        carre += d * d;
    }
    return carre < kMemePointCarre;
}

// The box of a polyline's points; false for none.
bool box_of(const std::vector<t_vect3>& p_points, t_vect3& pv_min, t_vect3& pv_max) {
    // Leaves both corners untouched when there are no points, so the caller's preset values stand.
    if (p_points.empty())
        return false;
    pv_min = p_points.front();
    pv_max = p_points.front();
    for (const t_vect3& p : p_points)
        for (size_t k = 0; k < 3; ++k) {
            pv_min[k] = std::min(pv_min[k], p[k]);
            pv_max[k] = std::max(pv_max[k], p[k]);
        }
    return true;
}

} // namespace

void widen_range(bool& pv_any, t_vect3& pv_min, t_vect3& pv_max, t_vect3 p_min, t_vect3 p_max) {
    // The first box is copied, not merged: the corners may still hold a preset origin, which would
    // otherwise stretch a box of 5..6 to 0..6.
    if (!pv_any) {
        pv_min = p_min;
        pv_max = p_max;
        pv_any = true;
        return;
    }
    for (size_t k = 0; k < 3; ++k) {
        pv_min[k] = std::min(pv_min[k], p_min[k]);
        pv_max[k] = std::max(pv_max[k], p_max[k]);
    }
}

void t_liste_facette::get_element(int32_t p_indice, t_facette& pv_facette) const {
    if (p_indice >= 0 && p_indice < GetCount())
        pv_facette = f_facettes[static_cast<size_t>(p_indice)];
}

// A negative index is ignored. An append goes to the next free place whatever the index: index 10
// in a list of 3 is stored at 3.
void t_liste_facette::set_element(int32_t p_indice, const t_facette& p_facette) {
    if (p_indice >= 0 && p_indice < GetCount())
        f_facettes[static_cast<size_t>(p_indice)] = p_facette;
    else if (p_indice >= GetCount())
        f_facettes.push_back(p_facette);
}

void t_liste_facette::supprimer(int32_t p_indice) {
    if (p_indice >= 0 && p_indice < GetCount())
        f_facettes.erase(f_facettes.begin() + p_indice);
}

// Compares each vertex with all later ones and keeps the earliest of equal ones, so the order of
// the remaining points does not change. Faces are renumbered after each single removal, which
// keeps their indices valid for the next comparison.
void t_elementDxf2005::supprimerDoublons() {
    if (f_fonction != t_fonction2005::F_POLYLINE2005 || f_listePoint == nullptr)
        return;
    t_liste_vect3& points = *f_listePoint;
    // The count is read again at each pass because the list shrinks; being signed, the bound is
    // negative for an empty list and the loop does not run.
    for (int32_t i = 0; i <= points.GetCount() - 2; ++i) {
        int32_t j = i + 1;
        while (j < points.GetCount()) {
            if (!repete(points.Items(i), points.Items(j))) {
                ++j;
                continue;
            }
            // After the removal the next vertex sits at j, so j is not advanced on this path.
            points.supprimer_element(j);
            if (f_listeFacette == nullptr)
                continue;
            t_liste_facette& facettes = *f_listeFacette;
            // Runs from the last face to the first so that dropping one does not shift those still
            // to be visited.
            for (int32_t f = facettes.GetCount() - 1; f >= 0; --f) {
                t_facette fa;
                facettes.get_element(f, fa);
                // Corners on the removed vertex move to the one kept, and later ones step down by
                // one; i is below j and never shifts, nor does the -1 of a missing corner. With i
                // = 0 and j = 2, face (1, 2, 3, -1) becomes (1, 0, 2, -1), while (0, 2, 3, -1)
                // becomes (0, 0, 2, -1) and is dropped below.
                for (int32_t* id : {&fa.id1, &fa.id2, &fa.id3, &fa.id4}) {
                    if (*id == j)
                        *id = i;
                    else if (*id > j)
                        --*id;
                }
                // Only triangles are dropped; a face with a fourth corner stays even when two of
                // its corners have merged.
                if (fa.id4 < 0 && (fa.id1 == fa.id2 || fa.id2 == fa.id3 || fa.id1 == fa.id3))
                    facettes.supprimer(f);
                else
                    facettes.set_element(f, fa);
            }
        }
    }
}

namespace {

// A circle's, an arc's or an ellipse's numbers as the routines of its polyline take them, given
// to p_polyline's or p_box's routines alike; none for a circle or an arc of no radius, whose
// points would all be its centre, or another kind.
template <class Maker> std::optional<typename Maker::Result> curve_of(const t_elementDxf2005& e) {
    const bool rond =
        e.f_fonction == t_fonction2005::F_CIRCLE2005 || e.f_fonction == t_fonction2005::F_ARC2005;
    // The comparison is exact, and an ellipse is not held back by it.
    if (rond && e.f_pt1 == e.f_pt2)
        return std::nullopt;
    switch (e.f_fonction) {
    case t_fonction2005::F_CIRCLE2005:
        return Maker::Circle(e.f_pt1, e.f_pt2, e.f_pt4);
    case t_fonction2005::F_ARC2005:
        // A stored sweep wins because the points cannot tell a whole turn, whose ends coincide,
        // from no turn at all; the angle is derived from the points only when none was stored.
        return Maker::Arc(e.f_pt1, e.f_pt2, e.f_pt3, e.f_pt4,
                          e.f_sweep > 0.0f ? double(e.f_sweep)
                                           : Arc3dSweep(e.f_pt1, e.f_pt2, e.f_pt3, e.f_pt4));
    case t_fonction2005::F_ELLIPSE2005:
        return Maker::Ellipse(e.f_pt1, e.f_pt2, e.f_pt4, e.f_param1, e.f_param2, e.f_param3);
    default:
        return std::nullopt;
    }
}

// Both makers must offer the same three names taking the same arguments, since curve_of calls them
// without knowing which one it has.
struct PolylineMaker {
    using Result = std::unique_ptr<t_polygone_3d>;
    static constexpr auto Circle = PolyCircle3d;
    static constexpr auto Arc = PolyArc3dSweep;
    static constexpr auto Ellipse = PolyEllipseArc3d;
};

struct BoxMaker {
    using Result = t_box3;
    static constexpr auto Circle = BoxOfCircle3d;
    static constexpr auto Arc = BoxOfArc3dSweep;
    static constexpr auto Ellipse = BoxOfEllipseArc3d;
};

} // namespace

// The result is moved out because a unique pointer cannot be copied; an empty optional becomes
// nil.
std::unique_ptr<t_polygone_3d> CurvePolyline(const t_elementDxf2005& p_element) {
    std::optional<std::unique_ptr<t_polygone_3d>> courbe = curve_of<PolylineMaker>(p_element);
    return courbe ? std::move(*courbe) : nullptr;
}

bool t_elementDxf2005::GetRange(t_vect3& pv_min, t_vect3& pv_max) const {
    // Set first so that each path returning false leaves both corners at the origin.
    pv_min = {0, 0, 0};
    pv_max = {0, 0, 0};
    switch (f_fonction) {
    case t_fonction2005::F_LINE2005:
        return box_of({f_pt1, f_pt2}, pv_min, pv_max);
    case t_fonction2005::F_POINT2005:
        return box_of({f_pt1}, pv_min, pv_max);
    case t_fonction2005::F_CIRCLE2005:
    case t_fonction2005::F_ARC2005:
    case t_fonction2005::F_ELLIPSE2005: {
        // The box of the curve's polyline, worked out without making it: a drawing's extents
        // pass over every curve it places.
        const std::optional<t_box3> box = curve_of<BoxMaker>(*this);
        // A circle of no radius still lies at its centre.
        if (!box)
            return box_of({f_pt1}, pv_min, pv_max);
        pv_min = box->mini;
        pv_max = box->maxi;
        return true;
    }
    case t_fonction2005::F_POLYLINE2005:
        return f_listePoint != nullptr && box_of(f_listePoint->Elements(), pv_min, pv_max);
    case t_fonction2005::F_TEXT2005:
    case t_fonction2005::F_INSTANCEBLOC2005:
        return false;
    }
    return false;
}

t_liste_facette* t_liste_liste_facette::get_element(int32_t p_indice) const {
    if (p_indice < 0 || p_indice >= GetCount())
        return nullptr;
    return f_listes[static_cast<size_t>(p_indice)].get();
}

void t_liste_liste_facette::supprimer(int32_t p_indice) {
    if (p_indice >= 0 && p_indice < GetCount())
        f_listes.erase(f_listes.begin() + p_indice);
}

// Frees the lists one at a time, from the last to the first.
void t_liste_liste_facette::vider() {
    while (!f_listes.empty())
        f_listes.pop_back();
}

// Defined where t_blocDxf2005 is a complete type, which destroying an owned block needs; it is
// only declared at the point where the class is written.
t_instanceBloc::~t_instanceBloc() = default;

bool t_instanceBloc::GetRange(t_vect3& pv_min, t_vect3& pv_max) const {
    pv_min = {0, 0, 0};
    pv_max = {0, 0, 0};
    bool any = false;
    if (f_bloc.Get() == nullptr)
        return false;
    for (int32_t i = 0; i < f_bloc->GetCount(); ++i) {
        t_vect3 a{};
        t_vect3 b{};
        // Entities without a range, such as texts and nested block references, add nothing to the
        // box.
        if (f_bloc->get_elementDxf2005(i)->GetRange(a, b))
            widen_range(any, pv_min, pv_max, a, b);
    }
    return any;
}

t_vect3 t_instanceBloc::InstanceTransformPoint(t_vect3 p_point) const {
    return InstanceTransform()(p_point);
}

// Without a block the base point is the origin. The result is a copy of the instance's values, so
// it must be made again after the instance or its block's base point changes.
t_instanceBloc::Transform t_instanceBloc::InstanceTransform() const {
    constexpr double kDegre = 3.14159265358979323846 / 180.0;
    const float angle = static_cast<float>(f_rotation * kDegre);
    Transform map;
    map.base = f_bloc.Get() != nullptr ? f_bloc->f_BasePoint : t_vect3{0, 0, 0};
    map.echelle = f_echelle;
    map.translation = f_translation;
    map.cosinus = float(std::cos(double(angle)));
    map.sinus = float(std::sin(double(angle)));
    return map;
}

// The order matters: scaling comes before the turn, so it acts along the block's own axes. With
// base (1, 0, 0), scale (2, 1, 1), a turn of 90 degrees and translation (10, 0, 0), point (2, 0,
// 0) goes to (1, 0, 0), (2, 0, 0), (0, 2, 0) and finally about (10, 2, 0).
t_vect3 t_instanceBloc::Transform::operator()(t_vect3 p_point) const {
    t_vect3 q{};
    for (size_t k = 0; k < 3; ++k)
        q[k] = echelle[k] * (p_point[k] - base[k]);
    q = vect3_rotate_axis_by({0, 0, 0}, {0, 0, 1}, q, cosinus, sinus);
    return vect3_add(q, translation);
}

t_elementDxf2005* t_blocDxf2005::get_elementDxf2005(int32_t p_indice) const {
    if (p_indice < 0 || p_indice >= GetCount())
        return nullptr;
    return f_elements[static_cast<size_t>(p_indice)].get();
}

// Takes ownership and returns the new entry's index. The entity must not be nil, since an
// instance's GetRange calls each entry of its block directly.
int32_t t_blocDxf2005::ajouter(std::unique_ptr<t_elementDxf2005> p_element) {
    f_elements.push_back(std::move(p_element));
    return GetCount() - 1;
}

void t_blocDxf2005::supprimer(int32_t p_indice) {
    if (p_indice >= 0 && p_indice < GetCount())
        f_elements.erase(f_elements.begin() + p_indice);
}

void t_blocDxf2005::vider() {
    while (!f_elements.empty())
        f_elements.pop_back();
}

t_instanceBloc* t_listeInstanceBloc::get_instanceBloc(int32_t p_indice) const {
    if (p_indice < 0 || p_indice >= GetCount())
        return nullptr;
    return f_instances[static_cast<size_t>(p_indice)].get();
}

int32_t t_listeInstanceBloc::Ajouter(std::unique_ptr<t_instanceBloc> p_instance) {
    f_instances.push_back(std::move(p_instance));
    return GetCount() - 1;
}

void t_listeInstanceBloc::supprimer(int32_t p_indice) {
    if (p_indice >= 0 && p_indice < GetCount())
        f_instances.erase(f_instances.begin() + p_indice);
}

void t_listeInstanceBloc::vider() {
    while (!f_instances.empty())
        f_instances.pop_back();
}

// The name compared is that of the block, not the instance's own f_identificateur; instances
// without a block are passed over.
t_instanceBloc* t_listeInstanceBloc::FindInstanceBloc(const std::string& p_nom) const {
    const std::string_view nom = trim_view(p_nom);
    for (const std::unique_ptr<t_instanceBloc>& instance : f_instances)
        if (instance->f_bloc.Get() != nullptr &&
            same_text_ascii(trim_view(instance->f_bloc->f_identificateur), nom))
            return instance.get();
    return nullptr;
}

t_blocDxf2005* t_listeInstanceBloc::FindBloc(const std::string& p_nom) const {
    const t_instanceBloc* instance = FindInstanceBloc(p_nom);
    return instance != nullptr ? instance->f_bloc.Get() : nullptr;
}

// The normal must be of unit length, as its components are compared with a fixed threshold. For
// (0, 0, 1) the axes come out as (1, 0, 0) and (0, 1, 0).
void ArbitraryAxisFrame(t_vect3 p_normale, t_vect3& pv_axeX, t_vect3& pv_axeY) {
    constexpr float kSeuil = 1.0f / 64.0f;
    // Close to the Z axis, a cross product with Z would be almost zero and give no reliable
    // direction, so Y is used instead.
    if (std::fabs(p_normale[0]) < kSeuil && std::fabs(p_normale[1]) < kSeuil)
        pv_axeX = vect3_cross({0, 1, 0}, p_normale);
    else
        pv_axeX = vect3_cross({0, 0, 1}, p_normale);
    vect3_normalize(pv_axeX);
    pv_axeY = vect3_cross(p_normale, pv_axeX);
    vect3_normalize(pv_axeY);
}

// The sign carries only the visibility: -1 gives the same red as 1, with pv_visible false.
void DXFColorIndexToRGB(int32_t p_index, t_coulRGB& pv_color, bool& pv_byLayer, bool& pv_visible) {
    static constexpr t_coulRGB kPremieres[9] = {{255, 0, 0},     {255, 255, 0},   {0, 255, 0},
                                                {0, 255, 255},   {0, 0, 255},     {255, 0, 255},
                                                {255, 255, 255}, {128, 128, 128}, {192, 192, 192}};
    pv_visible = p_index >= 0;
    pv_byLayer = false;
    // The absolute value of INT32_MIN does not fit in an int32_t, so it is decoded as 0, black and
    // not visible.
    const int32_t n = p_index == INT32_MIN ? 0 : std::abs(p_index);
    pv_color = {0, 0, 0};
    if (n >= 1 && n <= 9) {
        pv_color = kPremieres[n - 1];
    } else if (n >= 250 && n <= 255) {
        // Six even steps from black to white: 250 gives 0, 252 gives 102 and 255 gives 255.
        const auto gris = static_cast<uint8_t>((n - 250) * 51);
        pv_color = {gris, gris, gris};
    } else if (n >= 10 && n <= 249) {
        float r = 0;
        float g = 0;
        float b = 0;
        DXFPaletteColour(n, r, g, b);
        auto octet = [](float c) {
            // Clamping before scaling keeps the result within a byte; 0.5 becomes 127.5 and rounds
            // to 128.
            return static_cast<uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
        };
        pv_color = {octet(r), octet(g), octet(b)};
    } else if (n == 256) {
        pv_byLayer = true;
    }
}

} // namespace tv
