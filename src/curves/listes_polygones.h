// Owning lists of 2D and 3D polygons, and lists of such lists.
//
// Each list owns its elements: removing or replacing an element frees it, and destroying the list
// frees everything in it. The operations that take an element out without freeing it hand it back
// as a std::unique_ptr. The polygons stay where they are while the list grows or shrinks, so a
// pointer from get_element stays valid until that element is itself removed or replaced.
//
// A slot may hold nullptr only where a caller put one there. The frame and leftmost-polygon
// queries of the 2D list and the file writers treat such a slot as an empty polygon; the other
// operations expect real objects.
//
// Every index outside 0..count-1 raises EListError "List index out of bounds (%d)", except that
// set_element with an index at or past the count appends.
#pragma once

#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "foundation/listes.h"
#include "foundation/types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {

class TStringList;

// The operations every polygon list shares.
template <class E> class TPolygonList : public TOwnedList<E> {
public:
    // The element at p_indice, still owned by the list (nullptr for a nil slot).
    E* get_element(int32_t p_indice) const { return this->Items(p_indice); }
    // Any index at or past the count appends; otherwise the element stored there is freed and
    // p_element takes its slot.
    void set_element(int32_t p_indice, std::unique_ptr<E> p_element) {
        if (p_indice >= this->GetCount()) {
            this->Add(std::move(p_element));
            return;
        }
        this->CheckIndex(p_indice);
        this->f_items[static_cast<size_t>(p_indice)] = std::move(p_element);
    }
    // Frees the element at p_indice and removes its slot.
    void supprimer(int32_t p_indice) { this->Delete(p_indice); }
    // Frees and removes every element, from the last.
    void vider() { this->Clear(); }
    // Removes every slot from the last to the first without freeing, and hands the elements
    // back in their list order.
    std::vector<std::unique_ptr<E>> viderSansDetruire() {
        std::vector<std::unique_ptr<E>> taken = std::move(this->f_items);
        this->f_items.clear();
        return taken;
    }
};

// ---------------------------------------------------------------------------------------------
// 2D polygons
// ---------------------------------------------------------------------------------------------

class t_liste_polygone_2d : public TPolygonList<t_polygone_2d> {
public:
    t_liste_polygone_2d() = default;
    // Copies of every polygon, in order (a nil slot stays nil).
    t_liste_polygone_2d(const t_liste_polygone_2d& p_liste);
    static std::unique_ptr<t_liste_polygone_2d> copie(const t_liste_polygone_2d& p_liste);
    ~t_liste_polygone_2d() override = default;

    // Appends and returns the new index.
    int32_t Ajouter(std::unique_ptr<t_polygone_2d> p_poly) { return Add(std::move(p_poly)); }
    // Inserts before p_indice (0..count; count appends).
    void Inserer(int32_t p_indice, std::unique_ptr<t_polygone_2d> p_poly) {
        Insert(p_indice, std::move(p_poly));
    }
    // Frees every element, then appends a copy of every polygon of the source, which is not
    // changed.
    void transfererFrom(const t_liste_polygone_2d& p_source);
    // Makes this list equal to the source while reusing its polygon objects: surplus elements
    // are freed from the last, missing ones are appended new and empty, then element i takes the
    // points of source element i. A nil source slot gives an empty polygon; a nil slot here gets
    // a new polygon.
    virtual void CopyFrom(const t_liste_polygone_2d& p_source);

    // Removes the slot without freeing the polygon and hands it back.
    std::unique_ptr<t_polygone_2d> RetirerElementSansDetruire(int32_t p_indice) { return Extract(p_indice); }
    // Removes the first slot holding p_elem and hands it back; nullptr, and no change, when
    // p_elem is not in the list.
    std::unique_ptr<t_polygone_2d> RetirerElementSansDetruire(const t_polygone_2d* p_elem);

    // Frame of all polygons (each recomputed); all zero when the list holds no polygon.
    t_cadre cadre() const;
    // Index of the polygon whose leftmost point lies strictly left of the running minimum, which
    // starts at p_XPlusAGauche and is returned there; -1 when no polygon beats the value passed.
    int32_t RetournePolyPlusAGauche(float& p_XPlusAGauche) const;
    // x times p_scaleFactor x, y times p_scaleFactor y, for every point of every polygon.
    void Scale(t_vect2 p_scaleFactor);

    // Writers (listes_polygones_writers.cpp). Each builds the whole text and replaces the file
    // at once: a failure raises the file error (EFOpenError or EWriteError) and leaves any
    // existing file as it was. p_precision is clamped to 0..15 decimals.

    // Minimal DXF: one POLYLINE per polygon on the layer "test<i>" followed by line i of
    // p_listePolyIdentSuffix when there is one; z is always 0.
    void EcrireDansFichierDXF(const std::string& p_nomFichier, int32_t p_precision,
                              const TStringList* p_listePolyIdentSuffix) const;
    // Tecplot finite-element file of triangles: the first three points of each polygon, with the
    // seven values of element q of p_listeParam per node when p_listeParam is given (names from
    // p_listeParamNames, else Param1 .. Param7).
    void EcrireListeTrianglesDansFichierTecplot(const std::string& p_nomFichier, int32_t p_precision,
                                                const t_liste_vect7* p_listeParam,
                                                const TStringList* p_listeParamNames) const;
};

class t_liste_liste_polygone_2d : public TPolygonList<t_liste_polygone_2d> {
public:
    t_liste_liste_polygone_2d() = default;
    // Deep copy of every sub-list.
    t_liste_liste_polygone_2d(const t_liste_liste_polygone_2d& p_liste);
    static std::unique_ptr<t_liste_liste_polygone_2d> copie(const t_liste_liste_polygone_2d& p_liste);
    ~t_liste_liste_polygone_2d() override = default;

    int32_t ajouter(std::unique_ptr<t_liste_polygone_2d> p_liste) { return Add(std::move(p_liste)); }
    // Polygon j of list i, still owned by that list.
    t_polygone_2d* get_poly(int32_t i, int32_t j) const { return get_element(i)->get_element(j); }
    // set_element(j, p_valeur) on list i: frees the polygon it replaces, or appends.
    void set_poly(int32_t i, int32_t j, std::unique_ptr<t_polygone_2d> p_valeur) {
        get_element(i)->set_element(j, std::move(p_valeur));
    }
};

// ---------------------------------------------------------------------------------------------
// 3D polylines
// ---------------------------------------------------------------------------------------------

class t_liste_polygone_3d : public TPolygonList<t_polygone_3d> {
public:
    t_liste_polygone_3d() = default;
    // Copies of every polyline, in order.
    t_liste_polygone_3d(const t_liste_polygone_3d& p_source);
    static std::unique_ptr<t_liste_polygone_3d> copie(const t_liste_polygone_3d& p_source);
    ~t_liste_polygone_3d() override = default;

    int32_t ajouter(std::unique_ptr<t_polygone_3d> p_poly) { return Add(std::move(p_poly)); }
    // Frees every element, then appends a copy of every polyline of the source.
    void transfererFrom(const t_liste_polygone_3d& p_source);

    // Box of all points: (1e10, 1e10, 1e10) and (-1e10, -1e10, -1e10) when there is none.
    void GetCadre(t_vect3& pv_min, t_vect3& pv_max) const;
    // Mean of all points of all polylines; the origin when there is none.
    t_vect3 GetBaryPoints() const;

    // Writers (listes_polygones_writers.cpp), replacing the file at once as the 2D writers do.

    // DXF of POLYLINE (or POINT for a single point) entities, optionally inside the block
    // "polys_<p_layerName>" inserted once. Layer i is line i of p_listeLayers when there is one,
    // else p_layerName followed by i with p_addLayerIndex. Polyline i gets the colour group
    // " 62" when p_listeColors has an element i.
    void EcrireDansFichierDXF(const std::string& p_nomFichier, bool p_useBlock,
                              const std::string& p_layerName, bool p_addLayerIndex,
                              const TStringList* p_listeLayers, int32_t p_precision,
                              const t_liste_CoulRGB* p_listeColors) const;
    // Full DXF 2005 file through the writer installed with SetDxf2005PolylineWriter
    // (dxf2005_export.h). Layer i is line i of p_listeLayers when there is one, else i in decimal
    // with p_useIdPolyForIdLayer, else "0". The polylines stay with this list. Raises Exception
    // "DXF 2005 writer not available", writing nothing, when no writer is installed.
    void SaveToDXFFile(const std::string& p_filename, bool p_useIdPolyForIdLayer, int32_t p_precision,
                       const TStringList* p_listeLayers) const;
};

class t_liste_liste_polygone_3d : public TPolygonList<t_liste_polygone_3d> {
public:
    int32_t ajouter(std::unique_ptr<t_liste_polygone_3d> p_liste) { return Add(std::move(p_liste)); }
    t_polygone_3d* get_poly(int32_t i, int32_t j) const { return get_element(i)->get_element(j); }
    void set_poly(int32_t i, int32_t j, std::unique_ptr<t_polygone_3d> p_valeur) {
        get_element(i)->set_element(j, std::move(p_valeur));
    }
};

} // namespace tv
