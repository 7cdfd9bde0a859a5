// A development job: one mesh to develop unrolled strip by strip into flat shapes, one shape per
// strip (the part of a panel between two consecutive seam rows), and the flat position of points
// inside a strip.
#pragma once

#include "curves/listes_polygones.h"
#include "flat_panels/image_base.h"
#include "foundation/types.h"
#include "seams/a_developper.h"

#include <cstdint>
#include <memory>

namespace tv {

class t_liste_vect2;
class t_polygone_2d;
class t_polygone_3d;

// The flat position of Q in the frame (O, U, V) of the plane through O with unit normal N:
// Q projected on the plane, then its coordinates along U and V.
t_vect2 ProjeterDansRepere(t_vect3 p_Q, t_vect3 p_O, t_vect3 p_N, t_vect3 p_V, t_vect3 p_U);
// The local frame of a surface normal: N' = unit(n), V' = unit(N' x X), U' = V' x N'. A normal
// along X gives null V' and U'.
void RepereDepuisNormale(t_vect3 p_n, t_vect3& pv_N, t_vect3& pv_U, t_vect3& pv_V);

class t_mizaplat {
public:
    // The job owns the mesh from here on.
    explicit t_mizaplat(std::unique_ptr<t_3dAdevelopper> p_maillage);
    t_mizaplat(const t_mizaplat&) = delete;
    t_mizaplat& operator=(const t_mizaplat&) = delete;
    ~t_mizaplat();

    // The shape itself, still owned by the job; nullptr outside the shapes.
    t_ImageBase* get_element(int32_t p_indice) const { return f_Laizes.get_element(p_indice); }
    t_ImageBase* GetLaize(int32_t p_indice) const { return get_element(p_indice); }
    int32_t GetNb_laizes() const { return f_Laizes.GetCount(); }
    // The development polylines of a strip, flat and in 3D; EListError outside them.
    t_polygone_2d* Get_PolyDev(int32_t p_indice) const {
        return f_ListPolyDeveloppement.get_element(p_indice);
    }
    t_polygone_3d* Get_PolyDev3D(int32_t p_indice) const {
        return f_ListPolyDeveloppement3D.get_element(p_indice);
    }
    bool GetCreePolyDev() const { return f_creePolyDev; }
    void SetCreePolyDev(bool p_value) { f_creePolyDev = p_value; }
    t_3dAdevelopper& Getmaillage() const { return *f_maillage; }

    // The flat position of the 3D point p_point lying in the strip between seam rows p_iMaille
    // and p_iMaille + 1, whose nodes lie flat at p_pinceHaut and p_pinceBas. The point is
    // looked at along p_refNorm in the frame (p_orig, p_refU, p_refV), where it lies at
    // p_Pproj; p_tailleMoyennePanneau sets the tolerances. The point is laid off from the
    // triangle of the strip holding it, or from the nearest one: from the whole triangle with
    // p_CheckSensDevTriangle, else from its edge across the strip on the side p_sensDevTriangle
    // (true: left). p_seamToSeamPlus keeps to triangles whose points all lie along seams.
    t_vect2 trouve_coord_point_interne(t_vect3 p_point, t_vect2 p_Pproj, int32_t p_iMaille,
                                       const t_liste_vect2& p_pinceHaut, const t_liste_vect2& p_pinceBas,
                                       t_vect3 p_orig, t_vect3 p_refNorm, t_vect3 p_refU, t_vect3 p_refV,
                                       float p_tailleMoyennePanneau, bool p_CheckSensDevTriangle,
                                       bool p_sensDevTriangle, bool p_seamToSeamPlus) const;

private:
    std::unique_ptr<t_3dAdevelopper> f_maillage;
    t_liste_ImageBase f_Laizes;
    t_liste_polygone_2d f_ListPolyDeveloppement;
    t_liste_polygone_3d f_ListPolyDeveloppement3D;
    bool f_creePolyDev = false;
};

} // namespace tv
