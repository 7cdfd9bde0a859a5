// The parabolic profile curve: two parabolic arcs joined at the point of maximum depth Va, found
// at the chord position Po.
//
// Control points: 0 start, 1 maximum depth (Po, Va), 2 end, 7 the active position
// (temps_actif, Creux_a(temps_actif)); global identifiers 0, 1, 2 (7 has none).
//
// Parameter block (the container writes the kind tag 0 first): Va and Po as 32-bit floats, then
// CourbeParametree as one byte when the stamp is later than 02092009.
#pragma once

#include "curves/courbe.h"

#include <memory>

namespace tv {

class t_courbe_parabolik : public t_courbe {
public:
    // A flat curve: Va 0, Po 0.5.
    t_courbe_parabolik(t_vect3 p_pt1, t_vect3 p_pt2, t_vect3 p_vecDir);
    // copie
    t_courbe_parabolik(const t_courbe_parabolik& p_source);
    // Reads the block for a curve from p_p1 to p_p2 whose depth direction is the
    // counter-clockwise perpendicular of the chord in the XY plane.
    static std::unique_ptr<t_courbe_parabolik> loadfromStream_pse(TStream& p_stream, t_vect3 p_p1,
                                                                  t_vect3 p_p2, const t_chaine8& p_version);

    t_type_courbe GetType_courbe() const override { return f_type_courbe; }
    float GetVa() const { return f_Va; }
    float GetPo() const { return f_Po; }
    // Each setter stores the value and invalidates.
    void SetVa(float p_va);
    void SetPo(float p_po);
    // Both, then one invalidation.
    void set_vapo(float p_va, float p_po);

    int32_t GetNbPointsControle() const override { return 3; }
    float Creux_a(float t) const override;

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
    int32_t GetNbPtsControlGlobal() const override { return 3; }
    // Ends first, then the maximum-depth point: 0, 2, 1.
    void FillListIdPointDeControleGlobalDansOrdreAjustement(t_liste_indice& p_listeIdPt) const override;

    // A fixed set of points: nothing is deleted (false) or added (-1).
    bool suppression_point(int32_t /*p_indice*/) override { return false; }
    int32_t diviser(float /*p_Temps*/) override { return -1; }
    // Keeps the absolute depth: Va / k and vectdir * k for a chord k times as long; the ends keep
    // the curve's orientation in the plane. A chord (old or new) shorter than 1e-12 only sets
    // the ends and the perpendicular depth direction.
    void etirer(t_vect3 p_point1, t_vect3 p_point2) override;
    // Swaps the ends, Va := -Va, Po := 1 - Po (clamped); vectdir stays.
    void inverser() override;
    void recopierValeurs(const t_courbe& p_courbe) override;
    void SymAxis() override;
    void SymPerpAxis() override;
    void SetSymmetrical() override;
    std::unique_ptr<t_courbe> get_copy() const override;

    void glDessinerPoints_vuePlan(CurvePointSink& p_sink, const t_mat44& p_MatMiseEnPlace,
                                  int32_t p_indice_dessin, t_dessin p_dessin,
                                  int32_t p_pt_select) const override;
    void glDessinerPoints_vuePlan_adim(CurvePointSink& p_sink, int32_t p_indice_dessin, t_dessin p_dessin,
                                       int32_t p_pt_select) const override;

    void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const override;
    // Va then Po.
    void ecrire_sur_disque(TStream& p_fichier) const override;

private:
    // Po clamped to 0..1 (not a number gives 0) through its setter.
    void ClampPo();

    float f_Va = 0.0f;
    float f_Po = 0.5f;
};

} // namespace tv
