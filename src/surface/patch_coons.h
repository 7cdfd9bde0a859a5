// One patch of a Coons surface: the bilinearly blended surface spanned by two vertical curves
// (left and right, parameter s) and two horizontal profiles (lower and upper, parameter t), each
// border over its own parameter range. The vertical borders can be re-parametrised so that s
// follows their arc length more evenly (the weighting mode).
#pragma once

#include "surface/patch.h"

#include <cstdint>
#include <memory>

namespace tv {

class t_courbe;

class t_patch_coons : public t_patch {
public:
    // A patch without curves: setCourbes and setBorne complete it.
    t_patch_coons(int32_t p_id, int32_t p_modePonderation);
    // The copy shares the source's curves, which belong to the surface definition.
    t_patch_coons(const t_patch_coons& p_source) = default;
    t_patch_coons& operator=(const t_patch_coons&) = delete;
    ~t_patch_coons() override = default;

    std::unique_ptr<t_patch> copie() const override;

    // Both setters recompute the coefficients.
    void setCourbes(t_courbe* p_courbe_gauche, t_courbe* p_courbe_droite, t_courbe* p_courbe_bas,
                    t_courbe* p_courbe_haut);
    void setBorne(float p_tDebutBas, float p_tFinBas, float p_tDebutHaut, float p_tFinHaut,
                  float p_sDebutGauche, float p_sFinGauche, float p_sDebutDroite, float p_sFinDroite);
    // Both at once, the coefficients computed once (with p_voisinGauche as calculerCoefficients
    // takes it).
    void setCourbesEtBorne(t_courbe* p_courbe_gauche, t_courbe* p_courbe_droite, t_courbe* p_courbe_bas,
                           t_courbe* p_courbe_haut, float p_tDebutBas, float p_tFinBas, float p_tDebutHaut,
                           float p_tFinHaut, float p_sDebutGauche, float p_sFinGauche, float p_sDebutDroite,
                           float p_sFinDroite, const t_patch_coons* p_voisinGauche);
    // Range widths, weighting coefficients and corner points; both outlines become invalid. When
    // the patch to the left (p_voisinGauche, nil for none) has this patch's left border as its
    // right border, the same curve over the same range, its weighting and corners of that border
    // are taken over, not sampled again.
    void calculerCoefficients(const t_patch_coons* p_voisinGauche = nullptr);

    // Curve parameter of a vertical border for the patch parameter p_s (p_coefPondC is unused).
    float CalcSModif(double p_s, float p_debut, float p_coef, float p_coefPondA, float p_coefPondB,
                     float p_coefPondC) const;
    // p_t x p_coef + p_debut.
    static float CalcTModif(double p_t, float p_debut, float p_coef);

    // The Coons point: the blending weights use s and t as given, only the curves see the
    // weighted parameters.
    t_vect3 Surface(long double s, long double t) const override;
    // Each border once per grid row (left and right) or column (bottom and top).
    void SurfaceGrid(int32_t p_nbS, int32_t p_nbT, int32_t p_row, int32_t p_col) override;
    // The Coons point for a t given in the horizontal profiles' own parameter.
    t_vect3 surfaceSansChangement_t_de_Repere(long double s, long double t) const;
    // Unit normal from two parameter steps of 0.01, turned so that z is not negative.
    t_vect3 calculNormale(long double p_s, long double p_t) const override;
    // The corners with the edge midpoints between them, closed.
    void calculerCoinsContour() override;
    // The closed boundary of the mesh grid, margins included.
    void calculerContour() override;

    t_courbe* f_courbe_gauche = nullptr;
    t_courbe* f_courbe_droite = nullptr;
    t_courbe* f_courbe_bas = nullptr;
    t_courbe* f_courbe_haut = nullptr;
    t_vect3 x00{};
    t_vect3 x01{};
    t_vect3 x10{};
    t_vect3 x11{};
    float f_tDebutBas = 0.0f;
    float f_tFinBas = 0.0f;
    float f_tDebutHaut = 0.0f;
    float f_tFinHaut = 0.0f;
    float f_coefTHaut = 0.0f;
    float f_coefTBas = 0.0f;
    float f_sDebutGauche = 0.0f;
    float f_sFinGauche = 0.0f;
    float f_sDebutDroite = 0.0f;
    float f_sFinDroite = 0.0f;
    float f_coefSDroite = 0.0f;
    float f_coefSGauche = 0.0f;
    float f_puissanceSGauche = 0.0f;
    float f_puissanceSDroite = 0.0f;
    float f_puissanceSGauche2 = 0.0f;
    float f_puissanceSDroite2 = 0.0f;

private:
    // The curves and the parameter ranges, the coefficients left as they are.
    void AffecterCourbes(t_courbe* p_courbe_gauche, t_courbe* p_courbe_droite, t_courbe* p_courbe_bas,
                         t_courbe* p_courbe_haut);
    void AffecterBornes(float p_tDebutBas, float p_tFinBas, float p_tDebutHaut, float p_tFinHaut,
                        float p_sDebutGauche, float p_sFinGauche, float p_sDebutDroite, float p_sFinDroite);
    // The weighting coefficients A and B of one vertical border.
    void Ponderation(const t_courbe* p_courbe, float p_debut, float p_coef, float& pv_A, float& pv_B) const;
    // The four curves; a patch evaluated before setCourbes is a programming error.
    void CheckCourbes() const;
    // The Coons blend at patch parameter s, w across (between the vertical borders, whose curve
    // parameters CalcSModif gives), the bottom and top borders taken at tB and tH.
    t_vect3 Blend(double s, double w, double tB, double tH) const;
    // The left and right borders at patch parameter s.
    void VerticalBorders(double s, t_vect3& pv_gauche, t_vect3& pv_droite) const;
    // The blend of the four border points at s, w across.
    t_vect3 BlendBorders(double s, double w, t_vect3 p_gauche, t_vect3 p_droite, t_vect3 p_bas,
                         t_vect3 p_haut) const;
};

} // namespace tv
