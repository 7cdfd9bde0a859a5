// The linked lists in which a constrained triangulation is handed to the triangulator program and
// read back: point nodes in point lists (outlines, open polylines, free points, holes), a list of
// those lists, and triangles that refer to the point nodes.
//
// Callers walk the lists through the links (LireTete, LireSuivant), so the lists keep them: every
// node is owned by its list and stays at its address until the list is emptied. Points are appended
// at the end of a point list; triangles are inserted at the head of theirs, so a triangle list runs
// from the last inserted to the first. The links are the lists' own: DefSuivant is there for the
// lists, and a caller that relinks nodes changes what the walks see, not who owns the nodes.
#pragma once

#include "foundation/types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tv {

class t_polygone_2d;

// Draws one straight line between two device points, the pen in copy mode and of the given
// colour. The triangulation code has no drawing surface of its own; without a canvas nothing is
// drawn.
using LineCanvas = std::function<void(int32_t x1, int32_t y1, int32_t x2, int32_t y2, t_coulRGB colour)>;

// Gives the mesh-size refinement coefficient at a plane point: the triangles there are to be
// coefficient times smaller across (their area coefficient² times smaller). Sender and method are
// passed on as the caller gave them; the coefficient comes in as 1.
using t_getCoefAtPoint2DEvent =
    std::function<void(const void* Sender, const t_vect2& position, int32_t method, float& coefficient)>;

class TNoeudPoint {
public:
    TNoeudPoint(t_vect2 p_point, int32_t p_indice, int32_t p_indiceExport, int32_t p_idPolySource);
    TNoeudPoint(const TNoeudPoint&) = delete;
    TNoeudPoint& operator=(const TNoeudPoint&) = delete;

    TNoeudPoint* LireSuivant() const { return NSuivant; }
    t_vect2* NLirePtrPoint() const { return PPoint.get(); }
    void DefSuivant(TNoeudPoint* p_suivant) { NSuivant = p_suivant; }

    std::unique_ptr<t_vect2> PPoint; // the node's own copy of its point
    TNoeudPoint* NSuivant = nullptr; // not owned
    // The number under which the point is written to the triangulator; -1 for a point the
    // triangulator added.
    int32_t indice = -1;
    // The vertex number the triangulator gave the point; -1 until read back.
    int32_t indiceExport = -1;
    // The boundary marker: the number of the point list + 2, 0 for free points, or as read back.
    int32_t idPolySource = 0;
    void* data1 = nullptr; // the caller's, copied along with the node
};

class TListePoint {
public:
    // 0 closed polygon, 1 open polyline, 2 free internal points, 3 closed hole.
    explicit TListePoint(int32_t p_typeListe);
    TListePoint(const TListePoint&) = delete;
    TListePoint& operator=(const TListePoint&) = delete;
    ~TListePoint();

    // A list of the same type with copies of every node (point, numbers, marker, data1).
    static std::unique_ptr<TListePoint> copie(const TListePoint& p_source);

    // Appends a node and returns it.
    TNoeudPoint* Insere(t_vect2 p_point, int32_t p_indice, int32_t p_indiceExport, int32_t p_idPolySource);
    TNoeudPoint* LireTete() const { return f_TeteListe; }
    int32_t RetourneNBPoints() const;
    // Frees every node.
    void SupprimeListe();
    // Empties the polygon and fills it with the nodes' points in order.
    void FillPoly(t_polygone_2d& p_poly) const;
    // Sets every node's indice to -1.
    void ResetIndices();
    // The first node whose indice (indiceExport) is p_indice, or nullptr.
    TNoeudPoint* RechercheNoeudParIndice(int32_t p_indice) const;
    TNoeudPoint* RechercheNoeudParIndiceExp(int32_t p_indiceExport) const;

    int32_t typeListe = 0;

private:
    std::vector<std::unique_ptr<TNoeudPoint>> f_noeuds;
    TNoeudPoint* f_TeteListe = nullptr;
    TNoeudPoint* f_queue = nullptr;
};

// The point lists of one triangulation, in the order they were added; owns them.
class TListeListePoint {
public:
    TListeListePoint() = default;
    TListeListePoint(const TListeListePoint&) = delete;
    TListeListePoint& operator=(const TListeListePoint&) = delete;
    ~TListeListePoint();

    int32_t GetCount() const { return static_cast<int32_t>(f_listes.size()); }
    // An index outside the list raises EListError.
    TListePoint* GetElement(int32_t p_index) const;
    // Takes the list and returns its index.
    int32_t ajouter(std::unique_ptr<TListePoint> p_liste);
    // The number of nodes of all lists.
    int32_t RetourneNBPoints() const;
    void vider();
    // Replaces the lists by deep copies of the source's.
    void TransfererFrom(const TListeListePoint& p_source);
    void ResetIndices();
    // The first hit in list order, or nullptr.
    TNoeudPoint* RechercheNoeudParIndice(int32_t p_indice) const;
    TNoeudPoint* RechercheNoeudParIndiceExp(int32_t p_indiceExport) const;

private:
    std::vector<std::unique_ptr<TListePoint>> f_listes;
};

class TNoeudTriang {
public:
    TNoeudTriang(TNoeudPoint* p_P1, TNoeudPoint* p_P2, TNoeudPoint* p_P3);
    TNoeudTriang(const TNoeudTriang&) = delete;
    TNoeudTriang& operator=(const TNoeudTriang&) = delete;

    TNoeudTriang* LireSuivant() const { return NSuivant; }
    TNoeudPoint* LireTriP1() const { return TriP1; }
    TNoeudPoint* LireTriP2() const { return TriP2; }
    TNoeudPoint* LireTriP3() const { return TriP3; }
    void DefSuivant(TNoeudTriang* p_suivant) { NSuivant = p_suivant; }

    // Draws the three edges; a point (x, y) lands on (trunc(scale x + offset x), trunc(scale y +
    // offset y)).
    void Afficher(t_coulRGB p_couleur, const LineCanvas& p_canvas, float p_offsetY, float p_offsetX,
                  float p_scale) const;

    TNoeudPoint* TriP1 = nullptr; // the corners, not owned
    TNoeudPoint* TriP2 = nullptr;
    TNoeudPoint* TriP3 = nullptr;
    TNoeudTriang* NSuivant = nullptr; // not owned
};

class TListeTriang {
public:
    TListeTriang() = default;
    TListeTriang(const TListeTriang&) = delete;
    TListeTriang& operator=(const TListeTriang&) = delete;
    ~TListeTriang();

    // Inserts a triangle at the head and returns it.
    TNoeudTriang* Inserer(TNoeudPoint* p_P1, TNoeudPoint* p_P2, TNoeudPoint* p_P3);
    TNoeudTriang* LireTete() const { return f_TeteListe; }
    int32_t RetourneNBTriangles() const;
    // Frees every triangle node (not the points they refer to).
    void SupprimeListe();
    // Draws every triangle (TNoeudTriang::Afficher).
    void Afficher(t_coulRGB p_couleur, const LineCanvas& p_canvas, float p_offsetY, float p_offsetX,
                  float p_scale) const;

private:
    std::vector<std::unique_ptr<TNoeudTriang>> f_noeuds;
    TNoeudTriang* f_TeteListe = nullptr;
};

} // namespace tv
