// The marks a seam lays into the meshes to develop, so that the flat panels of other plans show
// it: marking lines, slide crosses, assembly notches; and the seam list's marking passes.
#include "foundation/vect_math.h"
#include "platform/text_utils.h"
#include "seams/a_developper.h"
#include "seams/couture.h"
#include "seams/liste_coutures.h"
#include "seams/seam_marking.h"
#include "seams/seam_zone.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace tv {

namespace {

constexpr float kProlongationMarque = -10.0f;
constexpr int32_t kAttributLigne = 0;
constexpr int32_t kAttributSlide = 1;
constexpr int32_t kTipePtMarque = 3;
constexpr int32_t kTipePtDecoupe = 8;
constexpr float kDemiTailleCroix = 0.005f;
// How far the patch seam's line stops short of each end.
constexpr float kRetraitCouturePatch = 0.002f;
// The longest stretch marked at each end when only the ends are marked.
constexpr float kLongueurExtremiteSangle = 0.02f;
constexpr float kLongueurExtremitePassage = 0.02f;
constexpr float kLongueurExtremiteLigne = 0.04f;

constexpr int32_t kPlanPanneaux = 0;
constexpr int32_t kPlanLattes = 1;
constexpr int32_t kPlanPatches = 2;
constexpr int32_t kPlanFibres = 3;
constexpr int32_t kPlanPorteurPatches = 8;

// The unsigned angle between two vectors; 0 when either is null.
float angle_entre(t_vect3 p_a, t_vect3 p_b) {
    const float na = vect3_length(p_a);
    const float nb = vect3_length(p_b);
    if (na <= 0.0f || nb <= 0.0f)
        return 0.0f;
    const float c = std::clamp(vect3_dot(p_a, p_b) / (na * nb), -1.0f, 1.0f);
    return std::acos(c);
}

} // namespace

// One marking line along p_P (forward from its first point, or backward from its last), cut at
// p_Lmax of developed length when that is not negative.
struct t_couture::LigneMarquage {
    const t_polygone_3d* normales = nullptr;
    bool avant = true;
    std::string filtre;
    bool type8 = false;
    float largeur = 0.0f;
    bool ecarts = false;
    float Lmax = -1.0f;
    float prolongation = kProlongationMarque;
    const t_polygone_3d* polygone_av = nullptr;
    const t_polygone_3d* polygone_ap = nullptr;
};

void t_couture::AjouterLigneMarquage(t_liste_3dAdevelopper& p_liste, const t_polygone_3d& p_P,
                                     const LigneMarquage& p_ligne, const std::string& p_layer) {
    const int32_t n = p_P.GetCount();
    if (n == 0)
        return;
    // The line's direction at a point: its next segment, the previous one at its last point.
    const auto direction = [&p_P, n](int32_t i) {
        return i + 1 < n ? vect3_sub(p_P.Items(i), p_P.Items(i + 1))
                         : vect3_sub(p_P.Items(i - 1), p_P.Items(i));
    };
    const auto ecart = [&](const t_polygone_3d* p_voisin, int32_t i) {
        if (!p_ligne.ecarts || p_voisin == nullptr || i >= p_voisin->GetCount() || n < 2)
            return 0.0f;
        const t_vect3 PQ = vect3_sub(p_voisin->Items(i), p_P.Items(i));
        return vect3_length(PQ) * std::sin(std::fabs(angle_entre(direction(i), PQ)));
    };

    auto rangee = std::make_unique<t_liste_Infopoint>();
    float longueur = 0.0f;
    for (int32_t k = 0; k < n; ++k) {
        const int32_t i = p_ligne.avant ? k : n - 1 - k;
        t_vect3 point = p_P.Items(i);
        if (k > 0) {
            if (p_ligne.Lmax >= 0.0f && longueur >= p_ligne.Lmax)
                break;
            const t_vect3 precedent = p_P.Items(p_ligne.avant ? i - 1 : i + 1);
            const float pas = vect3_distance(precedent, point);
            if (p_ligne.Lmax >= 0.0f && longueur + pas > p_ligne.Lmax && pas > 0.0f)
                point =
                    vect3_add_scaled(precedent, vect3_sub(precedent, point), (p_ligne.Lmax - longueur) / pas);
            longueur += pas;
        }
        const t_vect3 normale = p_ligne.normales != nullptr && i < p_ligne.normales->GetCount()
                                    ? p_ligne.normales->Items(i)
                                    : GetNormalePt(i);
        p_liste.Ajouter_Noeud_interne(point, normale, kAttributLigne);
        rangee->Ajouter_element_Infopoint(rangee->GetCount(), p_ligne.type8 ? kTipePtDecoupe : kTipePtMarque,
                                          1, ecart(p_ligne.polygone_av, i), ecart(p_ligne.polygone_ap, i), 0);
    }
    p_liste.Ajouter_Maille_interne(std::move(rangee), p_ligne.prolongation, p_layer, p_ligne.largeur,
                                   f_couleurMaillage, -1, p_ligne.filtre);
}

void t_couture::Ajouter_points_marquage_couture(t_liste_3dAdevelopper& p_liste_maillage,
                                                int32_t p_idCoutureDansZone,
                                                const SeamMarkingOptions& p_options,
                                                const std::string& p_layerIdent,
                                                const t_polygone_3d* p_polygone_av,
                                                const t_polygone_3d* p_polygone_ap, t_coulRGB /*p_couleur*/) {
    const int32_t source = p_options.p_typePlanSource;
    const int32_t dest = p_options.p_typePlanDest;
    bool marquer = true;
    switch (f_destinationExportTraceDecoupeCouture) {
    case 0:
        marquer = p_options.p_exportSettingsPoseMarquage;
        break;
    case 1:
        marquer = dest == kPlanPanneaux;
        break;
    case 2:
        marquer = dest == kPlanPatches;
        break;
    case 3:
        marquer = dest == kPlanPanneaux || dest == kPlanPatches;
        break;
    default:
        break;
    }
    if (!marquer)
        return;
    const auto couche = [&p_layerIdent](const char* p_defaut) {
        return p_layerIdent.empty() ? std::string(p_defaut) : p_layerIdent;
    };

    if (source == kPlanPatches && dest == kPlanPatches) {
        MarquerCouturePatch(p_liste_maillage, p_idCoutureDansZone, p_options);
        return;
    }
    if (source != kPlanLattes && source != kPlanPatches && source != kPlanFibres &&
        source != kPlanPorteurPatches)
        return;

    switch (f_TypeCouture) {
    case t_TypeCouture::H_Sangle: {
        LigneMarquage ligne;
        ligne.avant = false;
        ligne.ecarts = true;
        ligne.Lmax = kLongueurExtremiteSangle;
        ligne.polygone_av = p_polygone_av;
        ligne.polygone_ap = p_polygone_ap;
        AjouterLigneMarquage(p_liste_maillage, Getpolygone3d(), ligne, "Webbing");
        return;
    }
    case t_TypeCouture::H_Slide:
        MarquerSlide(p_liste_maillage, couche("Slide"));
        return;
    case t_TypeCouture::H_FullBatten:
    case t_TypeCouture::H_Batten:
        // No batten stripe is laid by this marking.
        return;
    default:
        break;
    }

    LigneMarquage ligne;
    ligne.prolongation = source == kPlanFibres ? 0.0f : kProlongationMarque;
    ligne.polygone_av = p_polygone_av;
    ligne.polygone_ap = p_polygone_ap;
    const bool passage =
        source == kPlanFibres || ascii_lower(f_ref_fuseau_maillage).find("yarn") != std::string::npos;
    const std::string layer = couche(source == kPlanFibres ? "yarn_manual" : "Stripe");
    if (passage && p_options.p_PlotOnlyFiberPassesStartAndEnd) {
        ligne.ecarts = true;
        ligne.Lmax = kLongueurExtremitePassage;
        AjouterLigneMarquage(p_liste_maillage, Getpolygone3d(), ligne, layer);
        ligne.avant = false;
        AjouterLigneMarquage(p_liste_maillage, Getpolygone3d(), ligne, layer);
    } else if (p_options.p_plotOnlyExtremities) {
        t_polygone_3d P;
        t_polygone_3d N;
        FillPolyLatteOrElemLongueurReelle(P, &N, 0.0f, 0.0f);
        ligne.normales = &N;
        ligne.Lmax = kLongueurExtremiteLigne;
        AjouterLigneMarquage(p_liste_maillage, P, ligne, layer);
        ligne.avant = false;
        AjouterLigneMarquage(p_liste_maillage, P, ligne, layer);
    } else {
        ligne.ecarts = true;
        AjouterLigneMarquage(p_liste_maillage, Getpolygone3d(), ligne, layer);
    }
}

void t_couture::MarquerCouturePatch(t_liste_3dAdevelopper& p_liste, int32_t p_idCoutureDansZone,
                                    const SeamMarkingOptions& p_options) {
    const std::string zone = f_parent != nullptr ? f_parent->GetidentificateurZone() : std::string();
    LigneMarquage ligne;
    std::string layer;
    if (!p_options.p_PatchDetails) {
        const int32_t delimitation = f_parent != nullptr ? f_parent->GetTypeDelimitationPanneau() : 0;
        if (delimitation == 1) {
            // A patch lies between the two seams of each pair; its second seam marks it.
            if (p_idCoutureDansZone % 2 == 0)
                return;
            ligne.filtre = "2:" + zone + ":" + std::to_string((p_idCoutureDansZone - 1) / 2);
        } else if (delimitation == 2) {
            ligne.filtre = "2:" + zone + ":0";
        } else {
            return;
        }
        layer = "SeamAllowance";
    } else {
        if (f_modeExportTraceDecoupeCouture < 0)
            return;
        // Windows on patch panels are drawn by their shape, which comes with the window marks.
        if (f_TypeCouture == t_TypeCouture::H_Fenetre)
            return;
        ligne.filtre = "2:" + zone + ":*";
        ligne.type8 = f_modeExportTraceDecoupeCouture == 1;
        ligne.largeur = ligne.type8 ? f_recouvrement : 0.0f;
        layer = "Stripe";
    }
    t_polygone_3d P;
    t_polygone_3d N;
    FillPolyLatteOrElemLongueurReelle(P, &N, kRetraitCouturePatch, kRetraitCouturePatch);
    ligne.normales = &N;
    AjouterLigneMarquage(p_liste, P, ligne, layer);
}

void t_couture::MarquerSlide(t_liste_3dAdevelopper& p_liste, const std::string& p_layer) {
    t_polygone_3d P;
    t_polygone_3d N;
    FillPolyLatteOrElemLongueurReelle(P, &N, 0.0f, 0.0f);
    const t_polygone_3d& ligne = Getpolygone3d();
    if (P.GetCount() == 0 || ligne.GetCount() < 2)
        return;
    // The slide's place may lie beyond either end.
    int32_t indice = 0;
    const t_vect3 X = P.PointaDev(f_LongueurLatte, indice, false, false);
    t_vect3 axe = ligne.TrouveTgteAtIndice(0, 0.0001f);
    if (vect3_dot(axe, vect3_sub(ligne.premier(), ligne.dernier())) < 0.0f)
        axe = vect3_scale(axe, -1.0f);
    vect3_normalize(axe);
    t_vect3 perp = vect3_cross(axe, {0, 0, 1});
    vect3_normalize(perp);
    const t_vect3 normale =
        N.GetCount() > 0 ? N.Items(std::clamp(indice, 0, N.GetCount() - 1)) : GetNormalePt(0);
    if (f_LongueurLatte >= 0.005f)
        p_liste.Ajouter_Croix(X, normale, kDemiTailleCroix, axe, perp, p_layer, kAttributSlide);
    else if (f_LongueurLatte >= 0.001f)
        p_liste.Ajouter_DemiCroix(X, normale, kDemiTailleCroix, axe, perp, p_layer, kAttributSlide);
    else if (f_LongueurLatte >= 0.0f)
        p_liste.Ajouter_DemiCroix(vect3_add_scaled(X, axe, 0.001f), normale, kDemiTailleCroix, axe, perp,
                                  p_layer, kAttributSlide);
    else
        p_liste.Ajouter_Noeud_interne(X, normale, kAttributSlide);
}

void t_couture::Ajouter_points_marquage_crans_montage_couture(t_liste_3dAdevelopper& p_liste_maillage,
                                                              int32_t p_SeamAssemblingMarks) {
    if (p_SeamAssemblingMarks <= 0)
        return;
    const float w = f_recouvrement;
    t_polygone_3d P;
    t_polygone_3d N;
    FillPolyLatteOrElemLongueurReelle(P, &N, 0.0f, 0.0f);
    const int32_t n = P.GetCount();
    if (n < 2)
        return;
    const float L = P.longueur_dev();
    const float cote = f_recouADroite ? 1.0f : -1.0f;
    for (int32_t k = 1; k <= p_SeamAssemblingMarks; ++k) {
        const float distance = static_cast<float>(k) / static_cast<float>(p_SeamAssemblingMarks + 1) * L;
        const t_vect3 X = P.PointaDev(distance, true, true);
        int32_t i = 0;
        for (int32_t j = 1; j < n; ++j)
            if (vect3_distance_sq(P.Items(j), X) < vect3_distance_sq(P.Items(i), X))
                i = j;
        const t_vect3 Ni = i < N.GetCount() ? N.Items(i) : GetNormalePt(i);
        t_vect3 S = vect3_cross(P.calculTangente(i), Ni);
        vect3_normalize(S);
        t_polygone_3d cran;
        cran.ajouter(vect3_add_scaled(X, S, cote * w / 4.0f));
        cran.ajouter(vect3_add_scaled(X, S, cote * 3.0f * w / 4.0f));
        t_polygone_3d normales;
        normales.ajouter(Ni);
        normales.ajouter(Ni);
        LigneMarquage ligne;
        ligne.normales = &normales;
        AjouterLigneMarquage(p_liste_maillage, cran, ligne, "SeamAssemblingMark");
    }
}

void t_liste_coutures::Ajouter_points_marquage_listecouture(t_liste_3dAdevelopper& pv_liste_maillage,
                                                            const SeamMarkingOptions& p_options) {
    SeamMarkingOptions options = p_options;
    options.p_plotOnlyExtremities = false;
    for (int32_t i = 0; i < GetCount(); ++i)
        Items(i)->Ajouter_points_marquage_couture(pv_liste_maillage, i, options, std::string(), nullptr,
                                                  nullptr, kCouleurCoutureDefaut);
}

void t_liste_coutures::Ajouter_points_marquage_crans_montage_coutures(
    t_liste_3dAdevelopper& pv_liste_maillage, int32_t p_SeamAssemblingMarks) {
    for (int32_t i = 0; i < GetCount(); ++i)
        Items(i)->Ajouter_points_marquage_crans_montage_couture(pv_liste_maillage, p_SeamAssemblingMarks);
}

} // namespace tv
