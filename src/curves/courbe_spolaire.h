// The polar spline profile curve: the curve passes through its poles (only the node of each pole
// shapes it; the two handles are carried along and stored). As a depth function it is the
// smoothing radial interpolation of the nodes; as a parametrised curve it is a natural cubic
// spline through them (option 0), or a clamped piecewise cubic whose second and second-to-last
// poles only give the end tangents (option 1).
//
// Control points: 0 start, 1 active position, 2 end, 10k node of pole k. Global identifier g is
// pole g.
//
// Parameter block (the container writes the kind tag 3 first): the pole count and the poles
// when the stamp is later than 020598, CourbeParametree after 02092009, optionCourbe after
// 23052017. An older block has no poles: the curve is the default one between the supplied ends.
#pragma once

#include "curves/courbe.h"
#include "curves/courbe_pole.h"
#include "curves/splines.h"

#include <memory>

namespace tv {

class t_courbe_spolaire : public t_courbe {
public:
    // Two poles on the chord, (0, 0) and (1, 0); Rho 0, option 0.
    t_courbe_spolaire(t_vect3 p_pt1, t_vect3 p_pt2, t_vect3 p_vecDir);
    // copie: the placement, the poles, the coefficients, Rho, optionCourbe, CourbeParametree and
    // precisionCourbe; the spline data are rebuilt on use.
    t_courbe_spolaire(const t_courbe_spolaire& p_source);
    // A polar spline approximating p_courbe: a parabolic or cubic curve gives one inner pole at
    // (Po, Va); a Bezier curve its inner nodes (or its deepest point when it has none); a polar
    // spline a copy; any other kind the default curve between its ends.
    static std::unique_ptr<t_courbe_spolaire> convertir(const t_courbe& p_courbe);
    // Reads the block for a curve from p_p1 to p_p2 whose depth direction is the
    // counter-clockwise perpendicular of the chord in the XY plane.
    static std::unique_ptr<t_courbe_spolaire> loadfromStream_pse(TStream& p_stream, t_vect3 p_p1,
                                                                 t_vect3 p_p2, const t_chaine8& p_version);

    t_type_courbe GetType_courbe() const override { return f_type_courbe; }
    const t_liste_poles& GetListePoles() const { return f_listepoles; }
    const t_liste_reels& GetListeCoefs() const { return f_ListeCoefs; }
    float GetRho() const { return f_Rho; }
    void SetRho(float p_rho);
    uint8_t GetoptionCourbe() const override { return f_optionCourbe; }
    void SetoptionCourbe(uint8_t p_option) override;
    int32_t GetNbPointsControle() const override { return f_listepoles.GetCount(); }
    int32_t GetNbPtsControlGlobal() const override { return f_listepoles.GetCount(); }

    // Appends a pole set by the caller / inserts a pole at (0, 0) at p_rang; both return it.
    ptr_pole Creer_pole();
    ptr_pole Insert_pole(int32_t p_rang);
    // Removes the pole, then invalidates.
    void Supprimer_pole(int32_t p_indice);
    // Every pole but the ends and the last p_garder inner ones removed in one pass, as
    // Supprimer_pole(1) until those remain.
    void SupprimerPolesInterieurs(int32_t p_garder = 0);
    // p_indice > 0: a new pole at p_indice whose three points are the plan position p_point
    // taken to chord coordinates; otherwise nothing.
    void InsererPoint(t_vect2 p_point, int32_t p_indice) override;
    // Frees every pole and coefficient / appends copies of p_courbe's, with its CourbeParametree
    // and optionCourbe (Rho is not copied).
    void vider();
    void remplir(const t_courbe_spolaire& p_courbe);
    void recopierValeurs(const t_courbe& p_courbe) override;

    // The curve point in chord coordinates.
    t_vect2 Point_a_adim(float p_t) const;
    float Creux_a(float t) const override;
    t_vect3 Point_a(float t) const override;
    // The radial interpolant at t / the parametrised point at t (coefficients must be current).
    float SPolaire_Admin(float p_t) const;
    t_vect2 SPolaire_Admin2(float p_t) const;
    // Recomputes the coefficients of the current mode.
    void Calc_Coeff_SPolaire() const;
    // The clamped piecewise cubic through p_poles with the given end tangents (option 1).
    void Calc_Coeff_SplineClamped(const t_polygone_2d& p_poles, t_vect2 p_vecTgteDebut,
                                  t_vect2 p_vecTgteFin) const;

    // Plan moves of pole k's node (the dependent forms are the independent ones): an end pole
    // moves the end point; an inner one its node.
    void Posi_Indep(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_x, float p_y);
    void Posi_Dep(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_x, float p_y, bool p_keepRatioTgtes);
    // Chord-coordinate moves: inner poles only.
    void Posi_Indep_adim(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_x, float p_y);
    void Posi_Dep_adim(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_x, float p_y);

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
    // 0, N - 1, then 1 .. N - 2.
    void FillListIdPointDeControleGlobalDansOrdreAjustement(t_liste_indice& p_listeIdPt) const override;

    // 10k with 0 < k < N - 1 removes pole k; anything else does nothing (false).
    bool suppression_point(int32_t p_indice) override;
    // A pole on the curve at p_Temps, before the first pole beyond it; returns its identifier.
    int32_t diviser(float p_Temps) override;
    void etirer(t_vect3 p_point1, t_vect3 p_point2) override;
    // Swaps the ends and mirrors the inner poles about the middle of the chord.
    void inverser() override;
    // Keeps the first and last inner poles at least p_facteur of the way between the end and
    // the next pole (curves with more than three poles).
    void AjusterPointsTropProchesLimites(float p_facteur);
    std::unique_ptr<t_courbe> get_copy() const override;

    void glDessinerPoints_vuePlan(CurvePointSink& p_sink, const t_mat44& p_MatMiseEnPlace,
                                  int32_t p_indice_dessin, t_dessin p_dessin,
                                  int32_t p_pt_select) const override;
    void glDessinerPoints_vuePlan_adim(CurvePointSink& p_sink, int32_t p_indice_dessin, t_dessin p_dessin,
                                       int32_t p_pt_select) const override;

    void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const override;
    // N and the poles.
    void ecrire_sur_disque(TStream& p_fichier) const override;

private:
    void EnsureCoefficients() const;
    std::vector<DrawnPoint> InnerPoints() const;
    // Moves pole (10 p_idPole) so that it keeps at least p_facteur of the way from p_idEnd to
    // p_idNext.
    void KeepAwayFromEnd(int32_t p_idEnd, int32_t p_idPole, int32_t p_idNext, float p_facteur);

    t_liste_poles f_listepoles;
    mutable t_liste_reels f_ListeCoefs;
    float f_Rho = 0.0f;
    mutable std::unique_ptr<T_NaturalSpline2d> f_NaturalSpline;
    uint8_t f_optionCourbe = 0;
    mutable std::unique_ptr<t_liste_vect2> f_CoefsCNSXY;
    mutable std::unique_ptr<t_liste_reels> f_PosT;
};

} // namespace tv
