// The Bezier pole curve: a chain of cubic Bezier segments through poles, each pole a node with a
// handle before and a handle after, all in chord coordinates. Segment i joins pole i to pole
// i + 1 through the handle after of pole i and the handle before of pole i + 1.
//
// Control points (pole k of N): 0 start, 1 active position, 2 end, 3 start handle, 4 end handle;
// 10k + 0/1/2 node, handle before, handle after moved dependently (the handles keep their angle
// and length ratio), + 5/6/7 the same alone, + 8/9 the handles dependently without the length
// ratio (plan moves only). In polyline mode every handle stays on the straight line between
// neighbouring nodes.
//
// Moves mark the segment coefficients stale but leave the sampled polylines as they are until
// the caller invalidates the curve; removing, splitting, reversing and the setters invalidate.
//
// A coefficient that is not a number gives one notice "Bezier curve error" per curve object;
// evaluation goes on with it.
//
// Parameter block (the container writes the kind tag 2 first): the pole count and the poles,
// then IsPolyline after 14042003, CourbeParametree after 02092009, optionCourbe after 12012016.
#pragma once

#include "curves/courbe.h"
#include "curves/courbe_pole.h"

#include <array>
#include <memory>

namespace tv {

// Four rows of (x, y): the cubic, quadratic, linear and constant coefficients.
using t_mat42 = std::array<t_vect2, 4>;

// The cached coefficients of one segment in its local parameter u in [0, 1].
struct t_Element {
    t_mat42 MP{};
    bool MP_calcule = false;
};
using P_Element = t_Element*;

inline constexpr const char* kBezierErrorText = "Bezier curve error";

class t_courbe_bezier : public t_courbe {
public:
    // Two poles on the chord with their handles at 0.3 and 0.7.
    t_courbe_bezier(t_vect3 p_pt1, t_vect3 p_pt2, t_vect3 p_vecDir);
    // copie: placement, poles, segment records (computed coefficients included), IsPolyline,
    // optionCourbe, CourbeParametree and precisionCourbe.
    t_courbe_bezier(const t_courbe_bezier& p_source);
    // Reads the block for a curve from p_p1 to p_p2 whose depth direction is the
    // counter-clockwise perpendicular of the chord in the XY plane.
    static std::unique_ptr<t_courbe_bezier> loadfromStream_pse(TStream& p_stream, t_vect3 p_p1, t_vect3 p_p2,
                                                               const t_chaine8& p_version);

    t_type_courbe GetType_courbe() const override { return f_type_courbe; }
    const t_liste_poles& GetListePoles() const { return f_listepoles; }
    const TOwnedList<t_Element>& GetListeCourbes() const { return f_ListeCourbes; }
    // A copy of pole p_index.
    t_pole get_le_pole(int32_t p_index) const { return f_listepoles.pole(p_index); }
    bool GetIsPolyline() const override { return f_IsPolyLine; }
    void SetIsPolyline(bool p_value) override;
    uint8_t GetoptionCourbe() const override { return f_optionCourbe; }
    void SetoptionCourbe(uint8_t p_option) override;
    int32_t GetNbPointsControle() const override { return f_listepoles.GetCount(); }
    int32_t GetNbPtsControlGlobal() const override;

    // Appends a pole set by the caller / inserts a pole at (0, 0) at p_rang; both return it.
    ptr_pole Creer_pole();
    ptr_pole Insert_pole(int32_t p_rang);
    // Inserts a segment record marked not computed.
    P_Element Insert_courbe(int32_t p_rang);
    // Removes pole p_indice and segment record p_indice, then invalidates.
    void Supprimer_pole(int32_t p_indice);
    // The curve Supprimer_pole(1) leaves when called until two poles remain, or p_garder inner
    // ones with them, made in one pass: a curve read with tens of thousands of poles took seconds
    // to lose them one by one, each removal moving and straightening all the others.
    void SupprimerPolesInterieurs(int32_t p_garder = 0);
    // Frees every pole and segment record / appends copies of p_courbe's, then its
    // CourbeParametree.
    void vider();
    void remplir(const t_courbe_bezier& p_courbe);
    void recopierValeurs(const t_courbe& p_courbe) override;
    // No check is made: always true.
    bool TestValiditePoles() const { return true; }
    // Replaces the inner poles by the inner points of p_poly, in the frame of its first and last
    // points, with straight handles.
    void InitFromPolyAdim(const t_polygone_2d& p_poly);

    void invalider_courbe() override;
    float Creux_a(float t) const override;
    t_vect3 Point_a(float t) const override;

    // Plan moves of point p_ind_Nd (0 handle before, 1 node, 2 handle after) of pole p_ind_Pole.
    void Posi_Indep(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_x, float p_y);
    void Depl_Indep(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_vx, float p_vy);
    void Posi_Dep(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_x, float p_y, bool p_keepRatioTgtes);
    void Depl_Dep(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_vx, float p_vy, bool p_keepRatioTgtes);
    // The same in chord coordinates (end nodes never move).
    void Posi_Indep_adim(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_x, float p_y);
    void Depl_Indep_adim(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_vx, float p_vy);
    void Posi_Dep_adim(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_x, float p_y);
    void Depl_Dep_adim(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_vx, float p_vy);

    void set_point_controle(int32_t p_indice, t_vect2 p_position) override;
    t_vect2 get_point_controle_valide(int32_t p_indice, bool& pv_valide) const override;
    void set_point_controle_adim(int32_t p_indice, t_vect2 p_position) override;
    t_vect2 get_point_controle_adim(int32_t p_indice) const override;
    bool IsIdPointControleValide(int32_t p_idPoint) const override;
    void ConvertIdPointDeControle_idGlobal_To_idCourbe(int32_t p_idPtGlobal, int32_t& p_idPtCourbe,
                                                       bool p_forDeplIndep) const override;
    void ConvertIdPointDeControle_idCourbe_To_idGlobal(int32_t p_idPtCourbe,
                                                       int32_t& p_idPtGlobal) const override;
    void FillListIdPointDeControleGlobalFromIdPoleCourbe(int32_t p_idPoleCourbe,
                                                         t_liste_indice& p_listeIdGlobal) const override;
    void FillListIdPointDeControleGlobalDansOrdreAjustement(t_liste_indice& p_listeIdPt) const override;

    // 10k with 0 < k < N - 1 removes pole k; anything else does nothing (false).
    bool suppression_point(int32_t p_indice) override;
    // Splits the segment holding chord position p_Temps there; returns the new node's identifier.
    int32_t diviser(float p_Temps) override;
    void etirer(t_vect3 p_point1, t_vect3 p_point2) override;
    void inverser() override;
    void SetSymmetrical() override;
    void SymAxis() override;
    void SymPerpAxis() override;
    std::unique_ptr<t_courbe> get_copy() const override;

    void glDessinerPoints_vuePlan(CurvePointSink& p_sink, const t_mat44& p_MatMiseEnPlace,
                                  int32_t p_indice_dessin, t_dessin p_dessin,
                                  int32_t p_pt_select) const override;
    void glDessinerPoints_vuePlan_adim(CurvePointSink& p_sink, int32_t p_indice_dessin, t_dessin p_dessin,
                                       int32_t p_pt_select) const override;

    void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const override;
    // N and the poles, without the flags.
    void ecrire_sur_disque(TStream& p_fichier) const override;

private:
    // Segment and local value of t (clamped by the caller): parametrised, the segment of equal
    // parameter share and u in it; otherwise the last segment whose node x range holds t, and t.
    void ChercherSegment(float t, bool p_parametree, int32_t& pv_segment, double& pv_local) const;
    // The coefficients of segment i, computed on first use.
    const t_mat42& Coefficients(int32_t i) const;
    void MarkStale(int32_t p_pole);
    // The handles next to pole k on the straight lines to its neighbours.
    void Redresser(int32_t k);
    bool IsEndNode(int32_t p_pole, int32_t p_nd) const;
    bool ValidPoint(int32_t p_pole, int32_t p_nd) const;
    t_vect2 PolePoint(int32_t p_pole, int32_t p_nd) const;
    void SetPolePoint(int32_t p_pole, int32_t p_nd, t_vect2 p_value);
    void Draw(CurvePointSink& p_sink, const t_mat44* p_MatMiseEnPlace, int32_t p_indice_dessin,
              t_dessin p_dessin, int32_t p_pt_select) const;

    t_liste_poles f_listepoles;
    mutable TOwnedList<t_Element> f_ListeCourbes;
    bool f_IsPolyLine = false;
    uint8_t f_optionCourbe = 0;
};

} // namespace tv
