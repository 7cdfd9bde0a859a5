#include "flat_panels/image_base.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tv {

namespace {

bool is_trace_tipe(int32_t p_tipe) {
    return p_tipe == kTipeTrace || p_tipe == kTipeTraceArc;
}

// An index into the points before the removals (p_removed, in increasing order, each at or after
// the point it merged into) goes down by one for each point removed at or before it: one that
// named a removed point then names the point that point merged into.
void follow_removals(int32_t& p_index, const std::vector<int32_t>& p_removed) {
    p_index -= static_cast<int32_t>(std::upper_bound(p_removed.begin(), p_removed.end(), p_index) -
                                    p_removed.begin());
}

} // namespace

void t_ImageBase::Verifi() {
    const int32_t n = GetCount();
    if (n == 0) {
        // A file without points leaves nothing to normalise.
        f_NpointsContour = 0;
        f_NpointsInterne = 0;
        return;
    }
    auto T = [this](int32_t i) -> int32_t& { return point(i).Tipe; };
    auto M = [this](int32_t i) -> int32_t& { return point(i).Mode; };

    // An outline point ends no element.
    for (int32_t i = 0; i <= n - 2; ++i)
        if (M(i) == kModeElementEnd && T(i) == kTipeOutline)
            M(i) = kModeOrdinary;
    // Mode 4 stays only before an outline arc point: trace arcs get theirs back below, cut arcs
    // keep it lost.
    for (int32_t i = 0; i <= n - 2; ++i)
        if (M(i) == kModeArcStart && T(i + 1) != kTipeOutlineArc)
            M(i) = kModeOrdinary;
    if (M(n - 1) == kModeArcStart)
        M(n - 1) = kModeOrdinary;
    for (int32_t i = 1; i <= n - 1; ++i)
        if (T(i) == kTipeOutlineArc && M(i - 1) != kModeArcStart)
            M(i - 1) = kModeArcStart;
    // An arc point with nothing before it is a single mark; its Mode stays.
    if (T(0) == kTipeOutlineArc)
        T(0) = kTipeMark;
    for (int32_t i = 1; i <= n - 1; ++i)
        if (T(i) == kTipeOutlineArc)
            M(i) = kModeOrdinary;
    for (int32_t i = 1; i <= n - 1; ++i)
        if (T(i) == kTipeTraceArc && M(i - 1) != kModeArcStart)
            M(i - 1) = kModeArcStart;
    for (int32_t i = 1; i <= n - 1; ++i)
        if (T(i) == kTipeTraceArc)
            M(i) = kModeOrdinary;
    // A trace ends where the next point is no trace point.
    for (int32_t i = 0; i <= n - 2; ++i) {
        if (is_trace_tipe(T(i)) && !is_trace_tipe(T(i + 1))) {
            T(i) = kTipeTrace;
            M(i) = kModeElementEnd;
        }
    }
    for (int32_t i = 0; i <= n - 2; ++i) {
        if (M(i) == kModeElementEnd && M(i + 1) == kModeElementEnd) {
            T(i) = kTipeTrace;
            M(i) = kModeOrdinary;
        }
    }
    if (is_trace_tipe(T(n - 1))) {
        T(n - 1) = kTipeTrace;
        M(n - 1) = kModeElementEnd;
    }

    f_NpointsContour = 0;
    f_NpointsInterne = 0;
    for (const std::unique_ptr<t_pointQuorsel>& p : f_items) {
        if (is_counted_outline_tipe(p->Tipe))
            ++f_NpointsContour;
        if (is_counted_internal_tipe(p->Tipe))
            ++f_NpointsInterne;
    }
    invalider();
}

void t_ImageBase::SuppDoublons(t_liste_indice* p_listeIndicesASuivre, float p_seuil) {
    // One pass: each point is compared with the last one kept, and the kept ones move down as they
    // come, where removing one point at a time moved all those after it.
    std::vector<int32_t> removed;
    size_t kept = 0;
    for (size_t r = 1; r < f_items.size(); ++r) {
        t_pointQuorsel& a = *f_items[kept];
        const t_pointQuorsel& b = *f_items[r];
        const bool same =
            std::fabs(b.X - a.X) < p_seuil && std::fabs(b.Y - a.Y) < p_seuil && b.Tipe == a.Tipe;
        if (same) {
            // The element that ended here and the one that started here become one.
            if (a.Mode == kModeElementEnd)
                a.Mode = kModeOrdinary;
            f_items[r].reset();
            removed.push_back(static_cast<int32_t>(r));
        } else if (++kept != r) {
            f_items[kept] = std::move(f_items[r]);
        }
    }
    if (removed.empty())
        return;
    f_items.resize(kept + 1);
    for (int32_t* index :
         {&f_points_coutures.point1_bas, &f_points_coutures.point2_bas, &f_points_coutures.point1_haut,
          &f_points_coutures.point2_haut, &f_points_coutures.pointmid_bas, &f_points_coutures.pointmid_haut,
          &f_indicePosMarquage, &f_indiceDirMarquage, &f_indicePosMarquage2, &f_indiceDirMarquage2,
          &f_idDroitFil1, &f_idDroitFil2, &f_idDroitFil3, &f_idDroitFil4})
        follow_removals(*index, removed);
    if (p_listeIndicesASuivre != nullptr)
        for (int32_t& index : p_listeIndicesASuivre->Elements())
            follow_removals(index, removed);
    invalider();
}

void t_ImageBase::initialiseLaize() {
    Ajoute(kTipeOutline, kModeOrdinary, 0.0f, 1.0f);
    Ajoute(kTipeOutline, kModeOrdinary, 1.0f, -0.5f);
    Ajoute(kTipeOutline, kModeOrdinary, -1.0f, -0.5f);
    InitDessin();
}

} // namespace tv
