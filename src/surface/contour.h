// The sail outline: four edges (leech, head, luff, foot), each a two-law curve, with the luff and
// leech readable beyond their ends, the joined walks luff-then-head and foot-then-leech, the
// outline laid flat, the cached edge polygons and the two displays.
//
// Every edge runs from 0 to 1 in its natural direction: the luff from the tack to the head-forward
// corner, the leech from the clew to the head-aft corner, the foot from the tack to the clew, the
// head from the head-forward to the head-aft corner.
#pragma once

#include "curves/crossings2d.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "surface/bicourbe.h"

#include <cstdint>
#include <memory>

namespace tv {

class t_elt3d_complexe;
class t_skeleton;

// Not distances, heights on an edge (0 at the foot, 1 at the head): edge heights are read on the
// laws from kEdgeHeightMin up to these bounds and extended along the end tangents beyond. The
// luff's bound is 10000000001, not 1.0000000001 as the leech's: above 1 the luff's laws
// extrapolate by their own rules, and stored sail shapes were designed with that luff, so the
// bound is kept as it stands.
inline constexpr double kEdgeHeightMin = -1e-10;
inline constexpr double kLeechHeightMax = 1.0000000001;
inline constexpr double kLuffHeightMax = 10000000001.0;

// The four corners laid flat.
struct t_triangu_DansLePlan {
    t_vect2 amure_DansLePlan{};
    t_vect2 drisse_DansLePlan{};
    t_vect2 ecoute_DansLePlan{};
    t_vect2 corne_DansLePlan{};
};

class t_Contour {
public:
    // Takes the four edges; the caller then points each edge's parent at the new outline.
    t_Contour(t_skeleton* p_parent, std::unique_ptr<t_bicourbe> p_chute,
              std::unique_ptr<t_bicourbe> p_guindant, std::unique_ptr<t_bicourbe> p_bordure,
              std::unique_ptr<t_bicourbe> p_corne);
    t_Contour(const t_Contour&) = delete;
    t_Contour& operator=(const t_Contour&) = delete;
    ~t_Contour();

    t_skeleton* Getparent() const { return f_parent; }
    t_bicourbe& Getchute() const { return *f_chute; }
    t_bicourbe& Getguindant() const { return *f_guindant; }
    t_bicourbe& Getbordure() const { return *f_bordure; }
    t_bicourbe& Getcorne() const { return *f_corne; }
    t_courbeProlongee& Getchute_prolonge() const { return *f_chute_prolonge; }
    t_courbeProlongee& Getguindant_prolonge() const { return *f_guindant_prolonge; }
    t_courbe_jointe& Getguindant_corne_jointe() const { return *f_guindant_corne_jointe; }
    t_courbe_jointe& Getguindant_prolonge_corne_jointe() const { return *f_guindant_prolonge_corne_jointe; }
    t_courbe_jointe& Getbordure_chute_jointe() const { return *f_bordure_chute_jointe; }
    // Optional lower extensions; the writers free the previous one and clear its flag.
    t_bicourbe* Getprolongation_bas_guindant() const { return f_prolongation_bas_guindant.get(); }
    void Setprolongation_bas_guindant(std::unique_ptr<t_bicourbe> p_value);
    t_bicourbe* Getprolongation_bas_chute() const { return f_prolongation_bas_chute.get(); }
    void Setprolongation_bas_chute(std::unique_ptr<t_bicourbe> p_value);

    // ---- edge points -------------------------------------------------------------------------
    // The luff's laws from -1e-10 up to 10000000001, tangent extensions beyond.
    t_vect3 Pt_Guindant_a(float p_hauteur) const;
    // The mirror of the luff for a symmetric sail, else placed from the flat layout; tangent
    // extensions beyond -1e-10 .. 1.0000000001.
    t_vect3 Pt_Chute_a(float p_hauteur) const;
    // Round law plus tilt law, projected on the mould when a section lies below the foot.
    t_vect3 Pt_Bordure_a(float p_t) const;
    // Round law plus tilt law, projected on the mould when a section lies above the head.
    t_vect3 Pt_Corne_a(float p_t) const;
    // The walk luff-then-head from -1e-10 on, the luff below.
    t_vect3 Pt_Guindant_Corne_a(float p_t) const;
    // The walk foot-then-leech from -1e-10 on, the leech below.
    t_vect3 Pt_Bordure_Chute_a(float p_hauteur) const;

    // Drops every cache of the outline and invalidates all its curves (messages -1 and 999 do
    // the same).
    void re_calculer(int32_t p_message, void* p_data);

    // ---- cached polygons -------------------------------------------------------------------
    // n + 1 edge points at k / n, n the round law's precision; the HD foot with 10 n intervals.
    const t_polygone_3d& GetPolygone_chute() const;
    const t_polygone_3d& GetPolygone_guindant() const;
    const t_polygone_3d& GetPolygone_bordure() const;
    const t_polygone_3d& GetPolygone_corne() const;
    const t_polygone_3d& GetPolygone_bordureHD() const;

    // ---- flat layout -----------------------------------------------------------------------
    // The flat edges in outline order (clew, head aft, head forward, tack, clew), 501 points each,
    // and the closed outline of 2001 points.
    const t_polygone_2d& Getchute_DansLePlan() const;
    const t_polygone_2d& Getcorne_DansLePlan() const;
    const t_polygone_2d& Getguindant_DansLePlan() const;
    const t_polygone_2d& Getbordure_DansLePlan() const;
    const t_polygone_2d& Getcontour_DansLePlan() const;
    const t_triangu_DansLePlan& Gettriangu_DansLePlan() const;
    // Set when the tack lies on the other side of the clew than usual: the flat perpendiculars
    // turn the other way.
    bool GetOrientationInversee() const;

    // ---- displays --------------------------------------------------------------------------
    t_elt3d_complexe& GetMaillage_contour() const;
    t_elt3d_complexe& GetMaillage_contour_DansLePlan() const;

private:
    const t_polygone_3d& EdgePolygon(std::unique_ptr<t_polygone_3d>& pv_poly, bool& pv_ok,
                                     const t_bicourbe& p_edge, t_vect3 (t_Contour::*p_point)(float) const,
                                     int32_t p_factor) const;
    void CalculerDansLePlan() const;
    // Foot and head points before and after the mould projection.
    t_vect3 PointBordureOuCorne(const t_bicourbe& p_edge, bool p_bordure, float p_t) const;
    t_vect3 LeechFromFlatLayout(float p_hauteur) const;
    // The directions across the flat leech and the flat luff along which leech points are found.
    static t_vect2 AcrossFlatLeech(const t_triangu_DansLePlan& p_flat);
    static t_vect2 AcrossFlatLuff(const t_triangu_DansLePlan& p_flat);

    t_skeleton* f_parent = nullptr;
    std::unique_ptr<t_bicourbe> f_chute;
    std::unique_ptr<t_bicourbe> f_guindant;
    std::unique_ptr<t_bicourbe> f_bordure;
    std::unique_ptr<t_bicourbe> f_corne;
    std::unique_ptr<t_courbeProlongee> f_chute_prolonge;
    std::unique_ptr<t_courbeProlongee> f_guindant_prolonge;
    std::unique_ptr<t_courbe_jointe> f_guindant_corne_jointe;
    std::unique_ptr<t_courbe_jointe> f_guindant_prolonge_corne_jointe;
    std::unique_ptr<t_courbe_jointe> f_bordure_chute_jointe;
    std::unique_ptr<t_bicourbe> f_prolongation_bas_guindant;
    bool f_prolongation_bas_guindant_Ok = false;
    std::unique_ptr<t_bicourbe> f_prolongation_bas_chute;
    bool f_prolongation_bas_chute_Ok = false;
    mutable std::unique_ptr<t_polygone_3d> f_Polygone_chute;
    mutable bool f_Polygone_chute_Ok = false;
    mutable std::unique_ptr<t_polygone_3d> f_Polygone_guindant;
    mutable bool f_Polygone_guindant_Ok = false;
    mutable std::unique_ptr<t_polygone_3d> f_Polygone_bordure;
    mutable bool f_Polygone_bordure_Ok = false;
    mutable std::unique_ptr<t_polygone_3d> f_Polygone_corne;
    mutable bool f_Polygone_corne_Ok = false;
    mutable std::unique_ptr<t_polygone_3d> f_Polygone_bordureHD;
    mutable bool f_Polygone_bordureHD_Ok = false;
    mutable t_polygone_2d f_chute_DansLePlan;
    mutable t_polygone_2d f_corne_DansLePlan;
    mutable t_polygone_2d f_guindant_DansLePlan;
    mutable t_polygone_2d f_bordure_DansLePlan;
    mutable t_polygone_2d f_contour_DansLePlan;
    mutable bool f_contour_DansLePlan_ok = false;
    mutable t_triangu_DansLePlan f_triangu_DansLePlan;
    mutable bool f_orientationInversee = false;
    // Every leech point crosses the flat leech and luff with lines of one direction each.
    mutable LineCrossingsIndex f_chute_crossings;
    mutable LineCrossingsIndex f_guindant_crossings;
    mutable std::unique_ptr<t_elt3d_complexe> f_maillage_contour_DansLePlan;
    mutable bool f_maillage_contour_DansLePlan_ok = false;
    mutable std::unique_ptr<t_elt3d_complexe> f_maillage_contour;
    mutable bool f_maillage_contour_ok = false;
};

} // namespace tv
