#include "flat_panels/image_base.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace tv {

namespace {

bool is_trace_tipe(int32_t p_tipe) {
    return p_tipe == kTipeTrace || p_tipe == kTipeTraceArc;
}

// Decreases the index when it names the removed point or one after it.
void follow_removal(int32_t& p_index, int32_t p_removed) {
    if (p_index >= p_removed)
        --p_index;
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
    bool removedAny = false;
    for (int32_t i = 0; i < GetCount(); ++i) {
        while (i + 1 < GetCount()) {
            t_pointQuorsel& a = point(i);
            const t_pointQuorsel& b = point(i + 1);
            const bool same =
                std::fabs(b.X - a.X) < p_seuil && std::fabs(b.Y - a.Y) < p_seuil && b.Tipe == a.Tipe;
            if (!same)
                break;
            // The element that ended here and the one that started here become one.
            if (a.Mode == kModeElementEnd)
                a.Mode = kModeOrdinary;
            const int32_t removed = i + 1;
            Delete(removed);
            removedAny = true;
            for (int32_t* index :
                 {&f_points_coutures.point1_bas, &f_points_coutures.point2_bas,
                  &f_points_coutures.point1_haut, &f_points_coutures.point2_haut,
                  &f_points_coutures.pointmid_bas, &f_points_coutures.pointmid_haut, &f_indicePosMarquage,
                  &f_indiceDirMarquage, &f_indicePosMarquage2, &f_indiceDirMarquage2, &f_idDroitFil1,
                  &f_idDroitFil2, &f_idDroitFil3, &f_idDroitFil4})
                follow_removal(*index, removed);
            if (p_listeIndicesASuivre != nullptr)
                for (int32_t& index : p_listeIndicesASuivre->Elements())
                    follow_removal(index, removed);
        }
    }
    if (removedAny)
        invalider();
}

void t_ImageBase::initialiseLaize() {
    Ajoute(kTipeOutline, kModeOrdinary, 0.0f, 1.0f);
    Ajoute(kTipeOutline, kModeOrdinary, 1.0f, -0.5f);
    Ajoute(kTipeOutline, kModeOrdinary, -1.0f, -0.5f);
    InitDessin();
}

} // namespace tv
