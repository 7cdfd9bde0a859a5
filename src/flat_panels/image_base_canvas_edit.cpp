// Edits of a Bezier panel's paths: the selection kind, deleting selected nodes, restarting closed
// paths and splitting cuts and traces at a selected node, and keeping traces and cuts inside the
// outline.
#include "flat_panels/image_base_canvas.h"

#include "curves/crossings2d.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "platform/number_text.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace tv {

namespace {

constexpr int32_t kIdStart = 0;
constexpr int32_t kIdEnd = 1;
constexpr int32_t kIdStartAlone = 5;
constexpr int32_t kIdEndAlone = 8;

int32_t node_number(int32_t p_id) {
    return p_id / 10;
}

// 10n or 10n+5: a node with its handles or alone (the start too, as 0 and 5).
bool is_node_id(int32_t p_id) {
    const int32_t k = p_id % 10;
    return p_id >= 0 && (k == 0 || k == 5);
}

bool is_start_id(int32_t p_id) {
    return p_id == kIdStart || p_id == kIdStartAlone;
}

bool is_end_id(int32_t p_id) {
    return p_id == kIdEnd || p_id == kIdEndAlone;
}

// Deletes the selected points of the path in selection order, following the later selected
// ids. True when the path lost an end and is left with one element (a cut or trace then goes).
bool delete_selected_points(t_bezier& p_path) {
    std::vector<int32_t> ids(p_path.Getind_pt_select().begin(), p_path.Getind_pt_select().end());
    for (size_t i = 0; i < ids.size(); ++i) {
        const int32_t id = ids[i];
        p_path.supprimer_point(is_start_id(id) ? kIdStart : is_end_id(id) ? kIdEnd : id);
        if ((is_start_id(id) || is_end_id(id)) && p_path.GetCount() <= 1)
            return true;
        for (size_t j = i + 1; j < ids.size(); ++j) {
            int32_t& later = ids[j];
            if (!is_node_id(later) || later < 10)
                continue;
            if (is_start_id(id))
                later -= 10;
            else if (is_end_id(id) && node_number(later) == p_path.GetCount())
                later = kIdEnd;
            else if (id >= 10 && is_node_id(id) && node_number(later) > node_number(id))
                later -= 10;
        }
    }
    return false;
}

// Frees the marked paths in the order they were marked.
void remove_marked(t_liste_bezier& p_list, std::vector<int32_t> p_marked) {
    for (size_t k = 0; k < p_marked.size(); ++k) {
        const int32_t removed = p_marked[k];
        p_list.supprimer_element(removed);
        for (size_t j = k + 1; j < p_marked.size(); ++j)
            if (p_marked[j] > removed)
                --p_marked[j];
    }
}

// The marked paths of the list: those that lost an end and kept one element.
std::vector<int32_t> delete_selected_in(t_liste_bezier* p_list) {
    std::vector<int32_t> marked;
    if (p_list != nullptr)
        for (int32_t i = 0; i < p_list->GetCount(); ++i)
            if (delete_selected_points(*p_list->get_element(i)))
                marked.push_back(i);
    return marked;
}

// The one selected id of the path, or -1 without exactly one.
int32_t single_selection(const t_bezier& p_path) {
    const t_liste_indice& s = p_path.Getind_pt_select();
    return s.GetCount() == 1 ? s.get_valeur(0) : -1;
}

// The node number of an inner node id of the path, or 0 when the id names none.
int32_t inner_node(const t_bezier& p_path, int32_t p_id) {
    if (!is_node_id(p_id))
        return 0;
    const int32_t n = node_number(p_id);
    return n >= 1 && n <= p_path.GetCount() - 1 ? n : 0;
}

bool on_yarn_layer(const t_bezier& p_path) {
    std::string layer = p_path.GetBezierLayerIdent();
    std::transform(layer.begin(), layer.end(), layer.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return layer.find("yarn") != std::string::npos;
}

// The point an element is tested at: the middle of a straight element, else its polygon point
// half way along.
bool element_inside(const t_element_bezier& p_element, const t_polygone_2d& p_limit) {
    const t_polygone_2d& poly = p_element.GetPolygone();
    const int32_t count = poly.GetCount();
    if (count == 0)
        return false;
    if (count == 2) {
        const t_vect2 a = poly.get_element(0);
        const t_vect2 b = poly.get_element(1);
        return p_limit.est_interieur({(a[0] + b[0]) / 2.0f, (a[1] + b[1]) / 2.0f});
    }
    const auto middle = static_cast<int32_t>(Round(static_cast<double>(count) / 2.0));
    return p_limit.est_interieur(poly.get_element(std::min(middle, count - 1)));
}

// The parts of the path inside the limit, each a new path with the path's properties.
void clip_path(const t_bezier& p_path, const t_polygone_2d& p_limit, t_liste_bezier& p_out) {
    std::unique_ptr<t_bezier> work = t_bezier::copie(p_path, false);
    t_liste_indice idsPolygon;
    t_liste_indice idsPath;
    t_liste_vect2 crossings;
    PolylineCrossingsWithPolygon(p_limit, work->GetPolygone(), idsPolygon, idsPath, crossings);
    for (int32_t i = 0; i < crossings.GetCount(); ++i) {
        // A crossing through a vertex of the limit is reported by both of its segments: dividing
        // there twice would leave a zero-length element on the limit.
        const t_vect2 p = crossings.get_element(i);
        if (i > 0 && vect2_distance_sq(p, crossings.get_element(i - 1)) < kCoincidentDistanceSq)
            continue;
        work->diviser(work->temps_correspondant(p));
    }
    t_bezier* part = nullptr;
    for (int32_t i = 0; i < work->GetCount(); ++i) {
        const t_element_bezier& e = *work->get_element(i);
        if (!element_inside(e, p_limit)) {
            part = nullptr;
            continue;
        }
        if (part == nullptr) {
            auto fresh = std::make_unique<t_bezier>();
            fresh->transferer(p_path, true, false);
            part = p_out.get_element(p_out.ajouter_element(std::move(fresh)));
        }
        part->ajoute(t_element_bezier::copie(e));
    }
}

void clip_list(std::unique_ptr<t_liste_bezier>& p_list, const t_polygone_2d& p_limit,
               bool p_ExcludeYarnLayers) {
    if (!p_list)
        return;
    auto clipped = std::make_unique<t_liste_bezier>();
    for (int32_t i = 0; i < p_list->GetCount(); ++i) {
        const t_bezier& path = *p_list->get_element(i);
        if (p_ExcludeYarnLayers && on_yarn_layer(path))
            clipped->ajouter_element(t_bezier::copie(path, false));
        else
            clip_path(path, p_limit, *clipped);
    }
    p_list = std::move(clipped);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Selection
// ---------------------------------------------------------------------------------------------

void t_ImageBase_canvas::recompute_selection_kind() {
    const bool C = f_contour && f_contour->Getind_pt_select().GetCount() > 0;
    // The index of the one path of the list with a selection; -1 for none or several.
    const auto single = [](const t_liste_bezier* p_list) {
        int32_t found = -1;
        int32_t count = 0;
        if (p_list != nullptr)
            for (int32_t i = 0; i < p_list->GetCount(); ++i)
                if (p_list->get_element(i)->Getind_pt_select().GetCount() > 0) {
                    found = i;
                    ++count;
                }
        return count == 1 ? found : -1;
    };
    const int32_t k = single(f_decoupes_internes.get());
    const int32_t t = single(f_traces_internes.get());
    const bool K = k >= 0;
    const bool T = t >= 0;
    f_num_interne_select = -1;
    if (C)
        f_type_select = K || T ? 0 : 1;
    else if (K && T)
        f_type_select = 0;
    else if (K) {
        f_type_select = 2;
        f_num_interne_select = k;
    } else if (T) {
        f_type_select = 3;
        f_num_interne_select = t;
    } else
        f_type_select = -1;
}

int32_t t_ImageBase_canvas::Gettype_select() {
    recompute_selection_kind();
    return f_type_select;
}

int32_t t_ImageBase_canvas::Getnum_interne_select() {
    recompute_selection_kind();
    return f_num_interne_select;
}

void t_ImageBase_canvas::Supprimer_Pt_Select() {
    if (f_contour)
        delete_selected_points(*f_contour);
    const std::vector<int32_t> cuts = delete_selected_in(f_decoupes_internes.get());
    const std::vector<int32_t> traces = delete_selected_in(f_traces_internes.get());
    if (f_decoupes_internes)
        remove_marked(*f_decoupes_internes, cuts);
    if (f_traces_internes)
        remove_marked(*f_traces_internes, traces);
    vider_pt_select();
}

void t_ImageBase_canvas::UtiliserPtSelectedCommePtDeDepartDeCourbe() {
    for_each_path([](t_bezier& b) {
        const int32_t id = single_selection(b);
        if (id < 0 || !b.isFerme())
            return;
        b.fermer();
        if (const int32_t n = inner_node(b, id); n > 0)
            b.StartBezierWithElem(n);
    });
    vider_pt_select();
}

void t_ImageBase_canvas::UtiliserPtSelectedPourCouperCourbe() {
    for (t_liste_bezier* list : {f_decoupes_internes.get(), f_traces_internes.get()}) {
        if (list == nullptr)
            continue;
        const int32_t count = list->GetCount();
        for (int32_t i = 0; i < count; ++i) {
            t_bezier& path = *list->get_element(i);
            const int32_t m = inner_node(path, single_selection(path));
            if (m == 0)
                continue;
            std::unique_ptr<t_bezier> tail = t_bezier::copie(path, false);
            for (int32_t k = 0; k < m; ++k)
                tail->supprimer_point(kIdStart);
            for (int32_t k = path.GetCount() - m; k > 0; --k)
                path.supprimer_point(kIdEnd);
            list->ajouter_element(std::move(tail));
        }
    }
    vider_pt_select();
}

// ---------------------------------------------------------------------------------------------
// Clipping
// ---------------------------------------------------------------------------------------------

void t_ImageBase_canvas::LimiterTracesEtDecoupesAuContourFin(float p_marge, bool p_ExcludeYarnLayers) {
    if (!f_contour || f_contour->GetCount() == 0)
        return;
    const std::unique_ptr<t_polygone_2d> limit =
        f_contour->GetPolygone().get_polygone_marge(p_marge, true, true);
    if (!limit || limit->GetCount() < 3)
        return;
    clip_list(f_traces_internes, *limit, p_ExcludeYarnLayers);
    clip_list(f_decoupes_internes, *limit, p_ExcludeYarnLayers);
}

} // namespace tv
