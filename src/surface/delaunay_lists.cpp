/*
 * Builds and walks the singly linked lists that hold the input points and the resulting triangles
 * of a triangulation. Each list keeps two views of its nodes: a vector of owning pointers that
 * decides their lifetime, and raw links from a head pointer that the counts, searches, copies and
 * drawing follow. Triangles hold bare pointers to point nodes, so the point lists must outlive any
 * triangle list that is still read or drawn. Drawing goes through a caller's line function, after
 * each corner is scaled, shifted and cut to whole device coordinates.
 */
#include "surface/delaunay_lists.h"

#include "curves/polygone_2d.h"
#include "platform/exceptions.h"

#include <cmath>
#include <limits>

namespace tv {

namespace {

// Delphi's trunc on a device coordinate; what lies beyond the integer range (or is not a number)
// is held at the range's ends, where a canvas clips it anyway.
int32_t device_coordinate(double value) {
    // Tested first because every comparison with a NaN is false: it would pass both range checks
    // and reach the cast, which is undefined for it.
    if (std::isnan(value))
        return 0;
    // Both int32_t limits are exact as doubles, so the two comparisons leave only values the cast
    // can represent.
    if (value <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (value >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    // Drops the fraction on either side of zero: 2.7 gives 2 and -2.7 gives -2.
    return static_cast<int32_t>(value); // towards zero
}

} // namespace

// ---- point nodes and point lists -----------------------------------------------------------------

TNoeudPoint::TNoeudPoint(t_vect2 p_point, int32_t p_indice, int32_t p_indiceExport, int32_t p_idPolySource)
    : PPoint(std::make_unique<t_vect2>(p_point)), indice(p_indice), indiceExport(p_indiceExport),
      idPolySource(p_idPolySource) {}

TListePoint::TListePoint(int32_t p_typeListe) : typeListe(p_typeListe) {}

TListePoint::~TListePoint() = default;

std::unique_ptr<TListePoint> TListePoint::copie(const TListePoint& p_source) {
    auto copy = std::make_unique<TListePoint>(p_source.typeListe);
    // Follows the links rather than the vector, so the copy has the order a caller sees.
    for (const TNoeudPoint* node = p_source.LireTete(); node != nullptr; node = node->LireSuivant()) {
        TNoeudPoint* added =
            copy->Insere(*node->NLirePtrPoint(), node->indice, node->indiceExport, node->idPolySource);
        // Only the pointer is copied; both nodes then refer to the same caller data.
        added->data1 = node->data1;
    }
    return copy;
}

TNoeudPoint* TListePoint::Insere(t_vect2 p_point, int32_t p_indice, int32_t p_indiceExport,
                                 int32_t p_idPolySource) {
    // Growth of the vector moves the owning pointers, not the nodes, so links and pointers handed
    // out earlier stay valid.
    f_noeuds.push_back(std::make_unique<TNoeudPoint>(p_point, p_indice, p_indiceExport, p_idPolySource));
    TNoeudPoint* node = f_noeuds.back().get();
    // A null tail means an empty list, whose first node becomes both head and tail.
    if (f_queue != nullptr)
        f_queue->DefSuivant(node);
    else
        f_TeteListe = node;
    f_queue = node;
    return node;
}

// Walks the whole list on each call, so the cost grows with its length.
int32_t TListePoint::RetourneNBPoints() const {
    int32_t count = 0;
    for (const TNoeudPoint* node = f_TeteListe; node != nullptr; node = node->LireSuivant())
        ++count;
    return count;
}

void TListePoint::SupprimeListe() {
    // Head and tail are cleared along with the nodes; a stale tail would make the next Insere
    // write into a freed node.
    f_TeteListe = nullptr;
    f_queue = nullptr;
    f_noeuds.clear();
}

void TListePoint::FillPoly(t_polygone_2d& p_poly) const {
    p_poly.vider();
    auto editor = p_poly.Edit();
    for (const TNoeudPoint* node = f_TeteListe; node != nullptr; node = node->LireSuivant())
        editor->push_back(*node->NLirePtrPoint());
}

void TListePoint::ResetIndices() {
    for (TNoeudPoint* node = f_TeteListe; node != nullptr; node = node->LireSuivant())
        node->indice = -1;
}

// A linear search. After ResetIndices every node holds -1, so searching for -1 then returns the
// head.
TNoeudPoint* TListePoint::RechercheNoeudParIndice(int32_t p_indice) const {
    for (TNoeudPoint* node = f_TeteListe; node != nullptr; node = node->LireSuivant())
        if (node->indice == p_indice)
            return node;
    return nullptr;
}

TNoeudPoint* TListePoint::RechercheNoeudParIndiceExp(int32_t p_indiceExport) const {
    for (TNoeudPoint* node = f_TeteListe; node != nullptr; node = node->LireSuivant())
        if (node->indiceExport == p_indiceExport)
            return node;
    return nullptr;
}

// ---- the list of point lists ---------------------------------------------------------------------

TListeListePoint::~TListeListePoint() = default;

TListePoint* TListeListePoint::GetElement(int32_t p_index) const {
    // The negative test must come before the conversion to size_t, which would turn -1 into a huge
    // index.
    if (p_index < 0 || p_index >= GetCount())
        throw EListError::IndexOutOfBounds(p_index);
    return f_listes[static_cast<size_t>(p_index)].get();
}

// The pointer must not be null: the counts, searches and copies dereference every entry untested.
int32_t TListeListePoint::ajouter(std::unique_ptr<TListePoint> p_liste) {
    f_listes.push_back(std::move(p_liste));
    return GetCount() - 1;
}

int32_t TListeListePoint::RetourneNBPoints() const {
    int32_t count = 0;
    for (const auto& liste : f_listes)
        count += liste->RetourneNBPoints();
    return count;
}

void TListeListePoint::vider() {
    f_listes.clear();
}

void TListeListePoint::TransfererFrom(const TListeListePoint& p_source) {
    // Without this test, a transfer onto itself would empty the source before it is copied.
    if (&p_source == this)
        return;
    // Frees the old nodes, so triangles that refer to them must not be used afterwards.
    vider();
    for (const auto& liste : p_source.f_listes)
        f_listes.push_back(TListePoint::copie(*liste));
}

void TListeListePoint::ResetIndices() {
    for (const auto& liste : f_listes)
        liste->ResetIndices();
}

TNoeudPoint* TListeListePoint::RechercheNoeudParIndice(int32_t p_indice) const {
    for (const auto& liste : f_listes)
        if (TNoeudPoint* node = liste->RechercheNoeudParIndice(p_indice))
            return node;
    return nullptr;
}

TNoeudPoint* TListeListePoint::RechercheNoeudParIndiceExp(int32_t p_indiceExport) const {
    for (const auto& liste : f_listes)
        if (TNoeudPoint* node = liste->RechercheNoeudParIndiceExp(p_indiceExport))
            return node;
    return nullptr;
}

// ---- triangles ---------------------------------------------------------------------------------------

TNoeudTriang::TNoeudTriang(TNoeudPoint* p_P1, TNoeudPoint* p_P2, TNoeudPoint* p_P3)
    : TriP1(p_P1), TriP2(p_P2), TriP3(p_P3) {}

// The Y offset comes before the X offset in the parameters; both are floats, so a swapped call
// still compiles.
void TNoeudTriang::Afficher(t_coulRGB p_couleur, const LineCanvas& p_canvas, float p_offsetY, float p_offsetX,
                            float p_scale) const {
    // Calling an empty std::function would throw.
    if (!p_canvas)
        return;
    const TNoeudPoint* corners[3] = {TriP1, TriP2, TriP3};
    int32_t x[3];
    int32_t y[3];
    for (int i = 0; i < 3; ++i) {
        // All corners are converted before any line is drawn, so a missing corner leaves no
        // partial triangle.
        if (corners[i] == nullptr)
            return;
        const t_vect2& p = *corners[i]->NLirePtrPoint();
        // Worked in double, then truncated: scale 2, x 1.75 and offset 10.25 give 13.75, drawn at
        // 13.
        x[i] = device_coordinate(double(p_scale) * double(p[0]) + double(p_offsetX));
        y[i] = device_coordinate(double(p_scale) * double(p[1]) + double(p_offsetY));
    }
    for (int i = 0; i < 3; ++i) {
        // Wraps round to close the outline: edges 0-1, 1-2 and 2-0.
        const int next = (i + 1) % 3;
        p_canvas(x[i], y[i], x[next], y[next], p_couleur);
    }
}

TListeTriang::~TListeTriang() = default;

TNoeudTriang* TListeTriang::Inserer(TNoeudPoint* p_P1, TNoeudPoint* p_P2, TNoeudPoint* p_P3) {
    f_noeuds.push_back(std::make_unique<TNoeudTriang>(p_P1, p_P2, p_P3));
    TNoeudTriang* node = f_noeuds.back().get();
    // The new node must take the old head as its successor before the head is replaced, or the
    // earlier triangles would drop out of the walk.
    node->DefSuivant(f_TeteListe);
    f_TeteListe = node;
    return node;
}

int32_t TListeTriang::RetourneNBTriangles() const {
    int32_t count = 0;
    for (const TNoeudTriang* node = f_TeteListe; node != nullptr; node = node->LireSuivant())
        ++count;
    return count;
}

void TListeTriang::SupprimeListe() {
    f_TeteListe = nullptr;
    f_noeuds.clear();
}

void TListeTriang::Afficher(t_coulRGB p_couleur, const LineCanvas& p_canvas, float p_offsetY, float p_offsetX,
                            float p_scale) const {
    if (!p_canvas)
        return;
    for (const TNoeudTriang* node = f_TeteListe; node != nullptr; node = node->LireSuivant())
        node->Afficher(p_couleur, p_canvas, p_offsetY, p_offsetX, p_scale);
}

} // namespace tv
