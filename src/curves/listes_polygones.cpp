// Owning lists of 2D and 3D polygons: copying, transfer, frames, barycentre and scaling.
#include "curves/listes_polygones.h"

#include "curves/clipping2d.h"
#include "foundation/list_ops.h"

#include <type_traits>

namespace tv {

namespace {

// Appends a copy of every element of the source (nil stays nil), capacity reserved first.
template <class L> void append_copies(L& p_dest, const L& p_source) {
    p_dest.SetCapacity(p_dest.GetCount() + p_source.GetCount());
    // The bound is read again on each pass, so source and destination must be different lists:
    // appending a list to itself would grow the count as fast as i and never end.
    for (int32_t i = 0; i < p_source.GetCount(); ++i) {
        const auto* element = p_source.get_element(i);
        using E = std::remove_const_t<std::remove_pointer_t<decltype(element)>>;
        // The copy constructor of E does the copying. When E is itself a polygon list, that
        // constructor comes back to append_copies, so the sub-lists are copied polygon by polygon.
        p_dest.Add(element != nullptr ? std::make_unique<E>(*element) : nullptr);
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// 2D polygons
// ---------------------------------------------------------------------------------------------

t_liste_polygone_2d::t_liste_polygone_2d(const t_liste_polygone_2d& p_liste) : TPolygonList() {
    append_copies(*this, p_liste);
}

std::unique_ptr<t_liste_polygone_2d> t_liste_polygone_2d::copie(const t_liste_polygone_2d& p_liste) {
    return std::make_unique<t_liste_polygone_2d>(p_liste);
}

void t_liste_polygone_2d::transfererFrom(const t_liste_polygone_2d& p_source) {
    // Without this test, vider would empty the source before anything was copied from it.
    if (&p_source == this)
        return;
    // Pointers taken earlier with get_element dangle from here on; CopyFrom keeps the polygon
    // objects that both counts cover.
    vider();
    append_copies(*this, p_source);
}

void t_liste_polygone_2d::CopyFrom(const t_liste_polygone_2d& p_source) {
    if (&p_source == this)
        return;
    // With 5 elements here and 3 in the source, indices 4 and 3 are deleted and polygons 0 to 2
    // stay at their addresses.
    while (GetCount() > p_source.GetCount())
        Delete(GetCount() - 1);
    while (GetCount() < p_source.GetCount())
        Add(std::make_unique<t_polygone_2d>());
    // Both counts are equal now, so i is valid in both lists and set_element replaces a slot
    // instead of appending.
    for (int32_t i = 0; i < GetCount(); ++i) {
        // Filling a nil slot first lets both branches below dereference the element.
        if (get_element(i) == nullptr)
            set_element(i, std::make_unique<t_polygone_2d>());
        const t_polygone_2d* source = p_source.get_element(i);
        if (source != nullptr)
            get_element(i)->transfererFrom(*source);
        else
            get_element(i)->vider();
    }
}

std::unique_ptr<t_polygone_2d> t_liste_polygone_2d::RetirerElementSansDetruire(const t_polygone_2d* p_elem) {
    // Compares addresses, not points. A nullptr argument matches the first nil slot, which is then
    // removed although the result is nullptr, as when nothing is found.
    for (int32_t i = 0; i < GetCount(); ++i)
        if (get_element(i) == p_elem)
            return Extract(i);
    return nullptr;
}

t_cadre t_liste_polygone_2d::cadre() const {
    t_cadre result;
    bool first = true;
    for (int32_t i = 0; i < GetCount(); ++i) {
        const t_polygone_2d* poly = get_element(i);
        if (poly == nullptr)
            continue;
        const t_cadre frame = poly->cadre(true);
        // The first frame replaces the zero frame instead of being united with it; otherwise a
        // lone polygon spanning x 5 to 8 would be reported as 0 to 8.
        if (first)
            result = frame;
        else
            CadreUnion(result, frame);
        first = false;
    }
    return result;
}

int32_t t_liste_polygone_2d::RetournePolyPlusAGauche(float& p_XPlusAGauche) const {
    int32_t found = -1;
    for (int32_t i = 0; i < GetCount(); ++i) {
        const t_polygone_2d* poly = get_element(i);
        if (poly == nullptr)
            continue;
        const int32_t leftmost = poly->trouveIndicePointPlusAGauche();
        // A negative index means the polygon has no leftmost point to read.
        if (leftmost < 0)
            continue;
        const float x = poly->get_element(leftmost)[0];
        // The strict test keeps the earlier polygon on a tie: starting from 10 with leftmost x of
        // 4, 2 and 2, the result is index 1 and p_XPlusAGauche becomes 2.
        if (x < p_XPlusAGauche) {
            p_XPlusAGauche = x;
            found = i;
        }
    }
    return found;
}

void t_liste_polygone_2d::Scale(t_vect2 p_scaleFactor) {
    for (int32_t i = 0; i < GetCount(); ++i)
        if (get_element(i) != nullptr)
            tv::Scale(*get_element(i), p_scaleFactor);
}

t_liste_liste_polygone_2d::t_liste_liste_polygone_2d(const t_liste_liste_polygone_2d& p_liste)
    : TPolygonList() {
    append_copies(*this, p_liste);
}

std::unique_ptr<t_liste_liste_polygone_2d>
t_liste_liste_polygone_2d::copie(const t_liste_liste_polygone_2d& p_liste) {
    return std::make_unique<t_liste_liste_polygone_2d>(p_liste);
}

// ---------------------------------------------------------------------------------------------
// 3D polylines
// ---------------------------------------------------------------------------------------------

t_liste_polygone_3d::t_liste_polygone_3d(const t_liste_polygone_3d& p_source) : TPolygonList() {
    append_copies(*this, p_source);
}

std::unique_ptr<t_liste_polygone_3d> t_liste_polygone_3d::copie(const t_liste_polygone_3d& p_source) {
    return std::make_unique<t_liste_polygone_3d>(p_source);
}

void t_liste_polygone_3d::transfererFrom(const t_liste_polygone_3d& p_source) {
    if (&p_source == this)
        return;
    vider();
    append_copies(*this, p_source);
}

void t_liste_polygone_3d::GetCadre(t_vect3& pv_min, t_vect3& pv_max) const {
    // The box starts inverted so that the first point can set both corners; the false passed below
    // keeps each polyline extending the same box.
    pv_min = {1e10f, 1e10f, 1e10f};
    pv_max = {-1e10f, -1e10f, -1e10f};
    for (int32_t i = 0; i < GetCount(); ++i)
        if (get_element(i) != nullptr)
            get_element(i)->GetCadre(pv_min, pv_max, false);
}

t_vect3 t_liste_polygone_3d::GetBaryPoints() const {
    double sum[3] = {0.0, 0.0, 0.0};
    int64_t total = 0;
    for (int32_t i = 0; i < GetCount(); ++i) {
        const t_polygone_3d* poly = get_element(i);
        if (poly == nullptr || poly->GetCount() == 0)
            continue;
        const t_vect3 mean = poly->GetBaryPoints();
        // Each mean is weighted by its point count. One point at x = 0 and three points with mean
        // x = 4 give (0 * 1 + 4 * 3) / 4 = 3, not the 2 that averaging the means would give.
        for (int c = 0; c < 3; ++c)
            sum[c] += static_cast<double>(mean[static_cast<size_t>(c)]) * poly->GetCount();
        total += poly->GetCount();
    }
    // Guards the division below when the list is empty or holds only nil or empty polylines.
    if (total == 0)
        return {0.0f, 0.0f, 0.0f};
    const auto n = static_cast<double>(total);
    return {static_cast<float>(sum[0] / n), static_cast<float>(sum[1] / n), static_cast<float>(sum[2] / n)};
}

} // namespace tv
