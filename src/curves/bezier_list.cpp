// Stream records of the Bezier paths and the list of paths.
#include "curves/bezier.h"

#include "foundation/tolerances.h"
#include "foundation/version_stream.h"
#include "platform/exceptions.h"
#include "platform/stream.h"

#include <cmath>
#include <utility>
#include <vector>

namespace tv {

namespace {

// Bytes of a path record before its element records, besides the selected ids.
constexpr int64_t kPathHeaderSize = 9 + 4 + 4 + 1 + kShortStringBytes + 10 + 3 + 1 + 4;

// Each axis is compared on its own, so the points may be up to the tolerance apart in x and in y
// at once.
bool touching(t_vect2 a, t_vect2 b) {
    return std::fabs(a[0] - b[0]) < kTouchTolerance && std::fabs(a[1] - b[1]) < kTouchTolerance;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Path record
// ---------------------------------------------------------------------------------------------

struct t_bezier::Record {
    t_liste_indice selection;
    int32_t precision = 0;
    bool ferme = false;
    std::string layer;
    float width = 0.0f;
    t_coulRGB couleur{};
    bool updateTangents = true;
    std::vector<std::unique_ptr<t_element_bezier>> elements;
};

// The order written here is the one read_record expects. kPathHeaderSize adds up the same fields,
// so a field added to the record has to go into all three places.
void t_bezier::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const {
    p_stream.WriteBuffer(p_version.data(), static_cast<int64_t>(p_version.size()));
    p_stream.WriteInt32(f_ind_pt_select.GetCount());
    for (int32_t i = 0; i < f_ind_pt_select.GetCount(); ++i)
        p_stream.WriteInt32(f_ind_pt_select.get_valeur(i));
    p_stream.WriteInt32(f_precision);
    p_stream.WriteBoolean(f_ferme);
    write_short_string(p_stream, f_BezierLayerIdent);
    p_stream.WriteExtended(f_width);
    p_stream.WriteUInt8(f_couleur.R);
    p_stream.WriteUInt8(f_couleur.G);
    p_stream.WriteUInt8(f_couleur.B);
    p_stream.WriteBoolean(f_updateTangents);
    p_stream.WriteInt32(GetCount());
    for (int32_t i = 0; i < GetCount(); ++i)
        Items(i)->ecrire_sur_stream(p_stream, p_version);
}

// Builds the record away from any path, so a read that throws part-way leaves the existing paths
// untouched. The version handed to the elements is the one stored in the record, not one given by
// the caller.
t_bezier::Record t_bezier::read_record(TStream& p_stream) {
    Record r;
    t_chaine8 version{};
    p_stream.ReadBuffer(version.data(), static_cast<int64_t>(version.size()));
    // Four is the number of bytes one stored id takes.
    const int32_t k = p_stream.ReadCount(4);
    r.selection.SetCapacity(k);
    for (int32_t i = 0; i < k; ++i)
        r.selection.ajouter(p_stream.ReadInt32());
    r.precision = p_stream.ReadInt32();
    r.ferme = p_stream.ReadBoolean();
    r.layer = read_short_string(p_stream);
    r.width = p_stream.ReadExtended();
    r.couleur.R = p_stream.ReadUInt8();
    r.couleur.G = p_stream.ReadUInt8();
    r.couleur.B = p_stream.ReadUInt8();
    r.updateTangents = p_stream.ReadBoolean();
    const int32_t m = p_stream.ReadCount(kBezierElementRecordSize);
    r.elements.reserve(static_cast<size_t>(m));
    for (int32_t i = 0; i < m; ++i) {
        auto e = std::make_unique<t_element_bezier>();
        e->Lire_Stream(p_stream, version);
        r.elements.push_back(std::move(e));
    }
    return r;
}

// Empties the record into the path: the elements change owner and replace the former ones. The
// caches are marked stale last, once the new elements are in place.
void t_bezier::take_record(Record&& p_record) {
    f_ind_pt_select.transfererFrom(p_record.selection);
    f_precision = p_record.precision;
    f_ferme = p_record.ferme;
    f_BezierLayerIdent = std::move(p_record.layer);
    f_width = p_record.width;
    f_couleur = p_record.couleur;
    f_updateTangents = p_record.updateTangents;
    Clear();
    for (auto& e : p_record.elements)
        Add(std::move(e));
    invalider_courbe();
}

// The whole record is read before take_record touches the path, so the old contents survive a read
// that throws.
void t_bezier::Lire_Stream(TStream& p_stream, const t_chaine8&) {
    take_record(read_record(p_stream));
}

// ---------------------------------------------------------------------------------------------
// List of paths
// ---------------------------------------------------------------------------------------------

t_liste_bezier::t_liste_bezier(const t_liste_bezier& p_source, bool p_copieSelection) {
    // Each path is copied with its elements, so the two lists share nothing that an edit could
    // change.
    for (int32_t i = 0; i < p_source.GetCount(); ++i)
        Add(t_bezier::copie(*p_source.Items(i), p_copieSelection));
}

std::unique_ptr<t_liste_bezier> t_liste_bezier::copie(const t_liste_bezier& p_source, bool p_copieSelection) {
    return std::make_unique<t_liste_bezier>(p_source, p_copieSelection);
}

// Indices are clamped to the list: with 4 paths, 9 gives the last and -3 the first. Only an empty
// list gives null, so a non-null answer doesn't prove that the index was valid.
t_bezier* t_liste_bezier::get_element(int32_t p_indice) const {
    if (GetCount() == 0)
        return nullptr;
    if (p_indice >= GetCount())
        p_indice = GetCount() - 1;
    if (p_indice < 0)
        p_indice = 0;
    return Items(p_indice);
}

int32_t t_liste_bezier::ajouter_element(std::unique_ptr<t_bezier> p_elem) {
    return Add(std::move(p_elem));
}

void t_liste_bezier::supprimer_element(int32_t p_indice) {
    Delete(p_indice);
}

void t_liste_bezier::vider() {
    Clear();
}

// Cleans inside each path; two identical paths in the list both stay.
void t_liste_bezier::SupprimerDoublons() {
    for (int32_t i = 0; i < GetCount(); ++i)
        Items(i)->SupprimerDoublons();
}

// Joins each path with the next one in the list when an end of one touches an end of the other.
// The first path keeps its direction, layer, width and colour; the second gives only its elements.
// Paths that touch but aren't neighbours in the list stay apart.
void t_liste_bezier::FusionnerElementsJointifsConsecutifs() {
    int32_t i = 0;
    while (i < GetCount() - 1) {
        t_bezier& A = *Items(i);
        const t_bezier& B = *Items(i + 1);
        // Ids 0 and 1 are the start and the end of a path. A path whose ends touch has no free end
        // to join, and this also stops a path that became closed through an earlier merge.
        const auto closed = [](const t_bezier& p) {
            return touching(p.get_point_controle(0), p.get_point_controle(1));
        };
        if (A.GetCount() == 0 || B.GetCount() == 0 || closed(A) || closed(B)) {
            ++i;
            continue;
        }
        const t_vect2 a0 = A.get_point_controle(0), a1 = A.get_point_controle(1);
        const t_vect2 b0 = B.get_point_controle(0), b1 = B.get_point_controle(1);
        // Four pairings, tried in this order. End to start appends B as it is, and end to end
        // appends it reversed. Start to start puts B in front reversed, and start to end puts it
        // in front as it is. The elements are copied, so B can be deleted afterwards; the
        // reference B is dead from then on.
        if (touching(a1, b0))
            A.AjouteBezier(B, false);
        else if (touching(a1, b1))
            A.AjouteBezier(B, true);
        else if (touching(a0, b0))
            A.InsereBezierAuDebut(B, true);
        else if (touching(a0, b1))
            A.InsereBezierAuDebut(B, false);
        else {
            ++i;
            continue;
        }
        // The same path is then tried against its new neighbour.
        Delete(i + 1);
    }
}

void t_liste_bezier::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const {
    p_stream.WriteInt32(GetCount());
    for (int32_t i = 0; i < GetCount(); ++i)
        Items(i)->ecrire_sur_stream(p_stream, p_version);
}

// All paths are read aside before the list is cleared, so a read that throws leaves the list
// whole.
void t_liste_bezier::Lire_Stream(TStream& p_stream, const t_chaine8&) {
    // A path with no selected ids and no elements still takes kPathHeaderSize bytes, so this is
    // the least a stored path can occupy.
    const int32_t n = p_stream.ReadCount(kPathHeaderSize);
    std::vector<std::unique_ptr<t_bezier>> paths;
    paths.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        auto path = std::make_unique<t_bezier>();
        path->take_record(t_bezier::read_record(p_stream));
        paths.push_back(std::move(path));
    }
    Clear();
    for (auto& path : paths)
        Add(std::move(path));
}

} // namespace tv
