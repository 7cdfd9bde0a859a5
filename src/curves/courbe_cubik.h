// The cubic profile curve: a profile shaped by a handful of meaningful numbers (depth Va at the
// chord position Po, front and back shape factors C1 and C2, entry and exit tangent factors Tav
// and Tar with their chord position factors PoTav and PoTar), in five evaluation modes:
//   0 a spline through the knot depths (truncated-power cubic)
//   1 a smooth interpolation of seven points (the chord spline kernel)
//   2 a four-piece Bezier path      3 a two-piece Bezier path
//   4 a piecewise cubic through five points with end tangents, kept as a 1000-point polyline
// Any other mode is kept as it is and has depth 0. Modes 0 and 4 add the depth of an optional
// custom profile built from custom points given in chord coordinates.
//
// Control points (chord coordinates, by mode, in courbe_cubik.cpp): 0 start, 1 maximum depth,
// 2 end, 3 front point, 4 back point, 5 entry tangent point, 6 exit tangent point, 7 the active
// position. Global identifiers run along the curve: 0 start, 1 entry tangent, 2 front, 3 maximum
// depth, 4 back, 5 exit tangent, 6 end.
//
// A system that cannot be solved (mode 1, mode 4) gives a defined shape and one notice
// "Spline error" per curve object.
#pragma once

#include "curves/bezier.h"
#include "curves/courbe.h"

#include <memory>

namespace tv {

class t_courbe_cubik : public t_courbe {
public:
    // Va 0, Po 0.5, C1 = C2 = 0.75, Tav = Tar = 1.2, PoTav = PoTar = 1, mode 0, no custom points.
    t_courbe_cubik(t_vect3 p_pt1, t_vect3 p_pt2, t_vect3 p_vecDir);
    // copie: the parameters, mode, custom data and the mode-4 lists; other coefficients are
    // rebuilt on first use.
    t_courbe_cubik(const t_courbe_cubik& p_source);
    ~t_courbe_cubik() override;
    // Reads the parameter block for a curve from p_p1 to p_p2 whose depth direction is the
    // counter-clockwise perpendicular of the chord in the XY plane. A custom point count below
    // -1 or beyond the bytes left raises EReadError.
    static std::unique_ptr<t_courbe_cubik> loadfromStream_pse(TStream& p_stream, t_vect3 p_p1, t_vect3 p_p2,
                                                              const t_chaine8& p_version);

    t_type_courbe GetType_courbe() const override { return f_type_courbe; }

    // ---- parameters: every setter stores and invalidates -----------------------------------
    float GetVa() const { return f_Va; }
    void SetVa(float p_value);
    float GetPo() const { return f_Po; }
    // Also moves the custom points' x so that they keep their place relative to Po: x <= old
    // scales by new / old, x > old keeps its relative place between Po and 1. A divisor of 0
    // (old Po 0 or 1) leaves that point's x as it is, and so does a Po equal to the old one.
    void SetPo(float p_value);
    float GetC1() const { return f_c1; }
    void SetC1(float p_value);
    float GetC2() const { return f_c2; }
    void SetC2(float p_value);
    float GetTav() const { return f_tav; }
    void SetTav(float p_value);
    float GetTar() const { return f_tar; }
    void SetTar(float p_value);
    float GetPoTav() const { return f_PoTav; }
    void SetPoTav(float p_value);
    float GetPoTar() const { return f_PoTar; }
    void SetPoTar(float p_value);
    int32_t GetMode() const { return f_mode; }
    void SetMode(int32_t p_mode);
    int32_t GetTypeCourbeCustomAjouteAdim() const { return f_TypeCourbeCustomAjouteAdim; }
    void SetTypeCourbeCustomAjouteAdim(int32_t p_type);
    // All eight at once (custom points not moved), one invalidation.
    void set_VaPoC1C2TavTarPotavPotar(float p_va, float p_po, float p_c1, float p_c2, float p_tav,
                                      float p_tar, float p_potav, float p_potar);
    // The custom points made again from p_points, which were laid for a Po of p_poDesPoints, moved
    // once to the current Po as SetPo moves them; nothing without custom points or for another
    // count. Po set several times (a patch, then a cut-away) can pass through 0 or 1, where the
    // points before it, scaled by 0, stay squeezed onto the start whatever Po comes next.
    void ReplacerPointsCustom(const t_polygone_2d& p_points, float p_poDesPoints);
    // The custom points, or nullptr.
    const t_polygone_2d* GetPtsControlCourbeCustomAjouteAdim() const {
        return f_PtsControlCourbeCustomAjouteAdim.get();
    }
    // The added profile as last built (modes 0 and 4), or nullptr.
    const t_polygone_2d* GetPolyCustomAjouteAdim() const { return f_polyCustomAjouteAdim.get(); }
    // Drops the added profile and the custom points, keeps a copy of p_points when given.
    void DefineCustomData(const t_polygone_2d* p_PtsControlCourbeCustomAjouteAdim);

    // ---- evaluation ------------------------------------------------------------------------
    float Creux_a(float t) const override;
    // The parametrised point in modes 2 to 4 of a parametrised curve, else P(t, Creux_a(t)).
    t_vect3 Point_a(float t) const override;

    // ---- control points --------------------------------------------------------------------
    int32_t GetNbPointsControle() const override { return 7; }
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
    int32_t GetNbPtsControlGlobal() const override { return 7; }
    // Start, end, maximum depth, front point, back point, entry tangent, exit tangent.
    void FillListIdPointDeControleGlobalDansOrdreAjustement(t_liste_indice& p_listeIdPt) const override;

    // ---- editing ---------------------------------------------------------------------------
    bool suppression_point(int32_t /*p_indice*/) override { return false; }
    int32_t diviser(float /*p_Temps*/) override { return -1; }
    // Keeps the absolute depth as the parabolic curve does; the custom points stay.
    void etirer(t_vect3 p_point1, t_vect3 p_point2) override;
    // Swaps the ends, Va := -Va, Po := 1 - Po (clamped), and the front and back parameters;
    // vectdir and the custom points stay.
    void inverser() override;
    void recopierValeurs(const t_courbe& p_courbe) override;
    void SymAxis() override;
    void SymPerpAxis() override;
    void SetSymmetrical() override;
    std::unique_ptr<t_courbe> get_copy() const override;

    // The points 1 and 3 to 6 at their mode-0 positions, whatever the mode.
    void glDessinerPoints_vuePlan(CurvePointSink& p_sink, const t_mat44& p_MatMiseEnPlace,
                                  int32_t p_indice_dessin, t_dessin p_dessin,
                                  int32_t p_pt_select) const override;
    void glDessinerPoints_vuePlan_adim(CurvePointSink& p_sink, int32_t p_indice_dessin, t_dessin p_dessin,
                                       int32_t p_pt_select) const override;

    void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const override;
    // Va, Po, C1, C2, Tav, Tar.
    void ecrire_sur_disque(TStream& p_fichier) const override;

private:
    // Moves the custom points' x from where a Po of p_ancienPo put them to the current Po.
    void RemapperPointsCustom(t_polygone_2d& pv_points, float p_ancienPo) const;
    // Chord coordinates of a control point; false for a point the mode does not define.
    bool PointAdim(int32_t p_indice, t_vect2& pv_point) const;
    std::vector<DrawnPoint> Mode0Points() const;

    // Evaluation (courbe_cubik_modes.cpp).
    void Calculer() const;
    void CalculerMode2Et3() const;
    void CalculerMode4() const;
    void ConstruireProfilAjoute() const;
    // The added profile and the index its depth is read through, replaced together.
    void RemplacerProfilAjoute(std::unique_ptr<t_polygone_2d> p_profil) const;
    float ProfilAjoute(float t) const;

    mutable t_vect5 f_Xsup{0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    mutable t_vect7 f_cdf{};
    float f_Va = 0.0f;
    // Mode 0 clamps it in place on evaluation.
    mutable float f_Po = 0.5f;
    float f_c1 = 0.75f;
    float f_c2 = 0.75f;
    float f_tav = 1.2f;
    float f_tar = 1.2f;
    mutable std::unique_ptr<t_liste_reels> f_ListeCoefs;
    mutable std::unique_ptr<t_liste_vect2> f_listePoles;
    mutable std::unique_ptr<t_bezier> f_bezier;
    int32_t f_mode = 0;
    float f_PoTav = 1.0f;
    float f_PoTar = 1.0f;
    mutable std::unique_ptr<t_polygone_2d> f_polyCustomAjouteAdim;
    mutable std::unique_ptr<const t_positions_corde> f_positionsProfilAjoute;
    std::unique_ptr<t_polygone_2d> f_PtsControlCourbeCustomAjouteAdim;
    int32_t f_TypeCourbeCustomAjouteAdim = 0;
    mutable std::unique_ptr<t_liste_vect2> f_CoefsCubikMorceauXY;
    mutable std::unique_ptr<t_liste_reels> f_PosT;
    mutable std::unique_ptr<t_polygone_2d> f_polyHD;
    mutable float f_polyHD_LDev = 0.0f;
};

// The piecewise cubic through p_points (m points, m - 1 pieces in the global parameter
// t = developed length / total) with the end derivatives 3 p_tgteDebut / |P1 - P0| and
// 3 p_tgteFin / |P(m-1) - P(m-2)|. p_coefs element 4p + k holds a_k of piece p for x and y
// (grown as needed, existing elements overwritten); p_posT receives the m parameters. When the
// system cannot be solved each piece is the straight segment between its points (a piece of
// zero parameter length stays at its point) and the result is false.
bool CalculerCoefsCubiquesParMorceaux(const t_liste_vect2& p_points, t_vect2 p_tgteDebut, t_vect2 p_tgteFin,
                                      t_liste_vect2& p_coefs, t_liste_reels& p_posT);

} // namespace tv
