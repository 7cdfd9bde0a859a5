// Pole lists of the pole curves and their stream layout.
#include "curves/courbe_pole.h"

#include "curves/courbe.h"
#include "foundation/vect_math.h"
#include "platform/exceptions.h"
#include "platform/stream.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace tv {

namespace {

// Keeps the ordered pole list that pole curves share, converts between the identifiers that name
// its nodes, and moves the list to and from a stream. The first and last poles stand for the chord
// ends, so trimming and mirroring touch only the poles between them. ReadPoles and WritePoles must
// keep the same field order. A stored pole takes 24 bytes, being three points of two 4-byte
// singles.
constexpr int64_t kPoleBytes = 24;

} // namespace

ptr_pole t_liste_poles::ajouter(const t_pole& p_pole) {
    // Add yields the index of the new pole. The list owns that pole, so the returned pointer must
    // not be deleted by the caller.
    return Items(Add(std::make_unique<t_pole>(p_pole)));
}

ptr_pole t_liste_poles::inserer(int32_t p_rang, const t_pole& p_pole) {
    Insert(p_rang, std::make_unique<t_pole>(p_pole));
    return Items(p_rang);
}

t_liste_vect2 t_liste_poles::nodes() const {
    t_liste_vect2 result;
    for (int32_t i = 0; i < GetCount(); ++i)
        result.Ajouter(node(i));
    return result;
}

void t_liste_poles::DivideDepths(float p_k) {
    for (int32_t i = 0; i < GetCount(); ++i)
        for (t_vect2& point : pole(i).P)
            point[1] /= p_k;
}

void t_liste_poles::copier(const t_liste_poles& p_source) {
    Clear();
    for (int32_t i = 0; i < p_source.GetCount(); ++i)
        ajouter(p_source.pole(i));
}

void t_liste_poles::GarderExtremites(int32_t p_derniersInterieurs) {
    // With 6 poles and 1 to keep, 6 - 2 - 1 = 3 poles go, numbers 1 to 3, and the old poles 0, 4
    // and 5 remain. A negative argument counts as 0.
    const int32_t retires = GetCount() - 2 - std::max(p_derniersInterieurs, 0);
    if (retires <= 0)
        return;
    std::vector<std::unique_ptr<t_pole>> poles = ExtractAll();
    poles.erase(poles.begin() + 1, poles.begin() + 1 + retires);
    ReplaceAll(std::move(poles));
}

int32_t PoleOfNodeId(int32_t p_idCourbe, int32_t p_count) {
    // Identifiers 1 and 2 are not multiples of ten and give -1, so callers handle them first. With
    // 5 poles, 30 gives pole 3 and 50 gives -1.
    if (p_idCourbe < 0 || p_idCourbe % 10 != 0)
        return -1;
    const int32_t k = p_idCourbe / 10;
    return k < p_count ? k : -1;
}

int32_t InnerPoleOfNodeId(int32_t p_idCourbe, int32_t p_count) {
    const int32_t k = PoleOfNodeId(p_idCourbe, p_count);
    return k > 0 && k < p_count - 1 ? k : -1;
}

void t_liste_poles::MirrorInnerPoles(bool p_swapHandles) {
    t_liste_poles copy;
    // The loop overwrites poles that later turns read as sources: with 5 poles, pole 1 is written
    // at j = 1 and read at j = 3. The copy keeps the old values.
    copy.copier(*this);
    const int32_t n = GetCount();
    for (int32_t j = 1; j < n - 1; ++j) {
        const t_pole& source = copy.pole(n - 1 - j);
        for (size_t m = 0; m < 3; ++m) {
            const t_vect2 p = source.P[p_swapHandles ? 2 - m : m];
            pole(j).P[m] = {std::clamp(1.0f - p[0], 0.0f, 1.0f), -p[1]};
        }
    }
}

bool PoleCurveEndPoint(const t_courbe& p_curve, int32_t p_idCourbe, t_vect2& pv_point) {
    switch (p_idCourbe) {
    case 0:
        pv_point = vect3_to_vect2(p_curve.GetPoint1());
        return true;
    case 1:
        pv_point = vect3_to_vect2(p_curve.Point_a(p_curve.Gettemps_actif()));
        return true;
    case 2:
        pv_point = vect3_to_vect2(p_curve.GetPoint2());
        return true;
    default:
        return false;
    }
}

int32_t NodeIdCourbeOfGlobal(int32_t p_idGlobal, int32_t p_count) {
    // With 4 nodes, global 0, 1, 2, 3 become 0, 10, 20, 2.
    const int32_t last = p_count - 1;
    if (p_idGlobal > last)
        return -1;
    if (p_idGlobal == 0)
        return 0;
    if (p_idGlobal == last)
        return 2;
    return 10 * p_idGlobal;
}

int32_t NodeIdGlobalOfCourbe(int32_t p_idCourbe, int32_t p_count) {
    if (p_idCourbe == 0)
        return 0;
    if (p_idCourbe == 2)
        return p_count - 1;
    return PoleOfNodeId(p_idCourbe, p_count);
}

void AppendNodesInAdjustOrder(int32_t p_count, t_liste_indice& p_list) {
    p_list.ajouter(0);
    p_list.ajouter(p_count - 1);
    for (int32_t k = 1; k < p_count - 1; ++k)
        p_list.ajouter(k);
}

void ReadPoles(TStream& p_stream, t_liste_poles& p_poles) {
    const int32_t n = p_stream.ReadCount(kPoleBytes);
    if (n < 2)
        throw EReadError();
    // The list is cleared only once the count is accepted, so a refused count leaves the old poles
    // in place.
    p_poles.Clear();
    for (int32_t i = 0; i < n; ++i) {
        t_pole pole;
        for (t_vect2& point : pole.P) {
            point[0] = p_stream.ReadSingle();
            point[1] = p_stream.ReadSingle();
        }
        p_poles.ajouter(pole);
    }
}

void WritePoles(TStream& p_stream, const t_liste_poles& p_poles) {
    p_stream.WriteInt32(p_poles.GetCount());
    for (int32_t i = 0; i < p_poles.GetCount(); ++i)
        for (const t_vect2& point : p_poles.pole(i).P) {
            p_stream.WriteSingle(point[0]);
            p_stream.WriteSingle(point[1]);
        }
}

} // namespace tv
