// A curve that follows a given 3D point list, not necessarily planar (mast bend lines), so that
// code written for curves (points at relative positions, sampled polylines) works on it; and an
// owning list of curves.
//
// The non-planar curve has no control points, no depth, no drawing and no stream form: those
// operations, and the generic symmetries that reach them, raise EAbstractCurveOperation.
#pragma once

#include "curves/courbe.h"
#include "curves/polygone_3d.h"
#include "foundation/listes.h"

#include <memory>

namespace tv {

class t_courbe_polyline3dNonPlane : public t_courbe {
public:
    // An empty point list.
    t_courbe_polyline3dNonPlane(t_vect3 p_pt1, t_vect3 p_pt2, t_vect3 p_vecDir);
    // copie: the placement, CourbeParametree, precisionCourbe, the points and their stored length.
    t_courbe_polyline3dNonPlane(const t_courbe_polyline3dNonPlane& p_source);

    t_type_courbe GetType_courbe() const override { return f_type_courbe; }
    int32_t GetNbPointsControle() const override { return f_listePts3d.GetCount(); }
    const t_polygone_3d& GetListePts3d() const { return f_listePts3d; }
    // Copies the points of p_liste, then invalidates.
    void InitListePts3d(const t_polygone_3d& p_liste);
    // Stores the developed length of the points, then the base invalidation.
    void invalider_courbe() override;

    // The point at relative developed position t along the points (not prolonged past the end);
    // the ends and vectdir play no part.
    t_vect3 Point_a(float t) const override;

    // 10k with 0 < k < count - 1 removes point k; anything else does nothing (false).
    bool suppression_point(int32_t p_indice) override;
    int32_t diviser(float /*p_Temps*/) override { return -1; }
    void recopierValeurs(const t_courbe& p_courbe) override;
    std::unique_ptr<t_courbe> get_copy() const override;

private:
    t_polygone_3d f_listePts3d;
    float f_longueurDevListePts3d = 0.0f;
};

// An ordered list of curves that owns them.
class t_ListeCourbes : public TOwnedList<t_courbe> {
public:
    // Appends; the list takes ownership.
    void ajouter(std::unique_ptr<t_courbe> p_courbe) { Add(std::move(p_courbe)); }
    // The curve at a valid index, still owned by the list.
    t_courbe& get_Courbe(int32_t p_indice) const { return *Items(p_indice); }
    // Frees the curve at the index and removes it.
    void supprimer(int32_t p_indice) { Delete(p_indice); }
    // Frees every curve, from the last.
    void vider();
};

} // namespace tv
