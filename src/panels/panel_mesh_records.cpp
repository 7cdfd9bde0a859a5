// The records of each panel of a mesh to develop that the flattening reads: its name and origin,
// the seam-info record of its two sides and its grain line, as node numbers of the mesh. The
// panels' and sub-patches' seam and grain records are not laid yet: none is appended for them.
#include "panels/panel_driver.h"

#include "foundation/intersections.h"
#include "foundation/listes.h"
#include "foundation/vect_math.h"
#include "layout_scripts/script_string_sail.h"
#include "platform/number_text.h"
#include "platform/string_list.h"
#include "seams/a_developper.h"
#include "seams/couture.h"
#include "seams/development_records.h"
#include "zones/arbre_zones.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace tv {

namespace {

// The six nodes of a strap strip from its first node n: its start, middle and end on side 1
// (n, n + 2, n + 4) and on side 2 (n + 1, n + 3, n + 5).
constexpr int32_t kStrapStartSide2 = 1;
constexpr int32_t kStrapMiddleSide1 = 2;
constexpr int32_t kStrapMiddleSide2 = 3;
constexpr int32_t kStrapEndSide1 = 4;
constexpr int32_t kStrapEndSide2 = 5;
// An overlap value: a seam of no more than this gathers the nodes near it by its length instead.
constexpr float kRecouvrementNegligeable = 1e-5f;
// The nodes near a seam without overlap lie within this fraction of its length.
constexpr float kFractionLongueurSansRecouvrement = 50.0f;

} // namespace

void AddStrapStripGrainInfo(t_3dAdevelopper& pv_maillage, int32_t p_premierNoeud) {
    for (const int32_t offset : {0, kStrapEndSide1}) {
        pv_maillage.Getinfo_indiceNoeudDroitFil().ajouter(p_premierNoeud + offset);
        pv_maillage.Getinfo_typeNoeudDroitFil().ajouter(kNoeudCouture);
    }
    for (const int32_t offset : {kStrapStartSide2, kStrapEndSide2}) {
        pv_maillage.Getinfo_indiceNoeudDroitFilComplementaire().ajouter(p_premierNoeud + offset);
        pv_maillage.Getinfo_typeNoeudDroitFilComplementaire().ajouter(kNoeudCouture);
    }
    pv_maillage.Getinfo_categorieDroitFil().ajouter(-1);
    pv_maillage.Getinfo_directionDroitFil().ajouter(-1);
    pv_maillage.Getinfo_OffsetAngleDroitFil().Ajouter(0.0f);
    pv_maillage.Getinfo_flipPanel().ajouter(false);
}

void AddStrapStripSeamInfo(t_3dAdevelopper& pv_maillage, int32_t p_premierNoeud) {
    t_info_coutures info;
    info.indiceNoeudDebutCouture1 = p_premierNoeud;
    info.indiceNoeudFinCouture1 = p_premierNoeud + kStrapEndSide1;
    info.indiceNoeudMidCouture1 = p_premierNoeud + kStrapMiddleSide1;
    info.indiceNoeudDebutCouture2 = p_premierNoeud + kStrapStartSide2;
    info.indiceNoeudFinCouture2 = p_premierNoeud + kStrapEndSide2;
    info.indiceNoeudMidCouture2 = p_premierNoeud + kStrapMiddleSide2;
    info.RecouADroiteCouture1 = true;
    info.RecouADroiteCouture2 = true;
    pv_maillage.Getinfo_coutures().set_element(-1, info);
}

namespace {

// A node of the mesh: its number and its kind (seam or extremity node).
struct NoeudTrouve {
    int32_t indice = 0;
    int32_t type = 0;
};

// The seam nodes from p_iNoeud0 and extremity nodes from p_iExt0 near the polyline p_poly: closer
// than twice its overlap to one of its segments, or than a fiftieth of its length without one.
struct NoeudsProches {
    NoeudsProches(const t_3dAdevelopper& p_maillage, int32_t p_iNoeud0, int32_t p_iExt0,
                  const t_liste_vect3& p_poly, float p_recouvrement) {
        float tolerance = 2.0f * p_recouvrement;
        if (!(p_recouvrement > kRecouvrementNegligeable)) {
            float longueur = 0.0f;
            for (int32_t k = 0; k + 1 < p_poly.GetCount(); ++k)
                longueur += vect3_distance(p_poly.Items(k), p_poly.Items(k + 1));
            tolerance = longueur / kFractionLongueurSansRecouvrement;
        }
        const float carre = tolerance * tolerance;
        const auto proche = [&](t_vect3 p) {
            for (int32_t k = 0; k + 1 < p_poly.GetCount(); ++k)
                if (vect3_distance_sq_to_segment(p, p_poly.Items(k), p_poly.Items(k + 1)) < carre)
                    return true;
            return p_poly.GetCount() == 1 && vect3_distance_sq(p, p_poly.Items(0)) < carre;
        };
        const t_liste_vect3& coutures = p_maillage.GetNoeuds_coutures();
        for (int32_t k = std::max(p_iNoeud0, 0); k < coutures.GetCount(); ++k)
            if (proche(coutures.Items(k)))
                f_coutures.push_back({k, coutures.Items(k)});
        const t_liste_vect3& extremites = p_maillage.Getnoeuds_extremites();
        for (int32_t k = std::max(p_iExt0, 0); k < extremites.GetCount(); ++k)
            if (proche(extremites.Items(k)))
                f_extremites.push_back({k, extremites.Items(k)});
    }

    // The seam node nearest p_point (the first among equals), an extremity node only when strictly
    // nearer; nothing when there is no node near the polyline.
    bool PlusProche(t_vect3 p_point, NoeudTrouve& pv_noeud) const {
        float meilleur = std::numeric_limits<float>::max();
        bool trouve = false;
        for (const auto& [indice, position] : f_coutures) {
            const float d = vect3_distance_sq(p_point, position);
            if (!trouve || d < meilleur) {
                meilleur = d;
                pv_noeud = {indice, kNoeudCouture};
                trouve = true;
            }
        }
        for (const auto& [indice, position] : f_extremites) {
            const float d = vect3_distance_sq(p_point, position);
            if (!trouve || d < meilleur) {
                meilleur = d;
                pv_noeud = {indice, kNoeudExtremite};
                trouve = true;
            }
        }
        return trouve;
    }

private:
    std::vector<std::pair<int32_t, t_vect3>> f_coutures;
    std::vector<std::pair<int32_t, t_vect3>> f_extremites;
};

} // namespace

void AddSingleSeamInfo(t_3dAdevelopper& pv_maillage, int32_t p_iNoeud0, int32_t p_iExt0,
                       const t_liste_vect3& p_poly, float p_recouvrement) {
    t_info_coutures info;
    if (p_poly.GetCount() > 0) {
        const NoeudsProches noeuds(pv_maillage, p_iNoeud0, p_iExt0, p_poly, p_recouvrement);
        const int32_t milieu = static_cast<int32_t>(Round(static_cast<double>(p_poly.GetCount()) / 2.0));
        const struct {
            t_vect3 point;
            int32_t* indice;
            int32_t* type;
        } bouts[] = {
            {p_poly.Items(0), &info.indiceNoeudDebutCouture1, &info.TypeNoeudDebutCouture1},
            {p_poly.Items(p_poly.GetCount() - 1), &info.indiceNoeudFinCouture1, &info.TypeNoeudFinCouture1},
            {p_poly.Items(std::min(milieu, p_poly.GetCount() - 1)), &info.indiceNoeudMidCouture1,
             &info.TypeNoeudMidCouture1},
        };
        for (const auto& bout : bouts) {
            NoeudTrouve noeud;
            if (noeuds.PlusProche(bout.point, noeud)) {
                *bout.indice = noeud.indice;
                *bout.type = noeud.type;
            }
        }
    }
    info.Couture1IsCouture = true;
    info.RecouCouture1 = p_recouvrement;
    info.RecouADroiteCouture1 = true;
    info.RecouADroiteCouture2 = true;
    info.indiceNoeudDebutCouture2 = info.indiceNoeudDebutCouture1;
    info.TypeNoeudDebutCouture2 = info.TypeNoeudDebutCouture1;
    info.indiceNoeudFinCouture2 = info.indiceNoeudFinCouture1;
    info.TypeNoeudFinCouture2 = info.TypeNoeudFinCouture1;
    info.indiceNoeudMidCouture2 = info.indiceNoeudMidCouture1;
    info.TypeNoeudMidCouture2 = info.TypeNoeudMidCouture1;
    pv_maillage.Getinfo_coutures().set_element(-1, info);
}

void t_arbre_zones::AddPanelIdentInfo(t_3dAdevelopper& pv_maillage, int32_t p_indice,
                                      int32_t p_indiceSousPatch, bool p_patchInterne) {
    pv_maillage.Getinfo_Panneaux().Add(GetNomPanneau(p_indice, p_indiceSousPatch, p_patchInterne, false));
    pv_maillage.Getinfo_Panneaux_Type_Plan().ajouter(GetType_Plan());
    pv_maillage.Getinfo_Panneaux_TypeDelimitationPanneau().ajouter(GetTypeDelimitationPanneau());
    pv_maillage.Getinfo_Panneaux_IdentZone().Add(f_identificateurZone);
    pv_maillage.Getinfo_PanneauxComp().Add(f_alias_utilisateur);

    // The one panel of a string sail's yarns plotted on patches is told apart by its zone.
    bool straps = false;
    for (int32_t i = 0; i < NbCoutures(); ++i)
        straps = straps || get_couture(i)->GetTypeCouture() == t_TypeCouture::H_Sangle;
    bool plotOnPatches = false;
    const int32_t scripts = f_ListeScriptStringSail ? f_ListeScriptStringSail->GetCount() : 0;
    for (int32_t i = 0; i < scripts; ++i)
        plotOnPatches = plotOnPatches || f_ListeScriptStringSail->get_ScriptStringSail(i)->f_PlotOnPatches;
    const bool yarnPatch = !straps && scripts > 0 && f_contoursInternes->GetCount() == 1 && plotOnPatches;
    pv_maillage.Getinfo_yarnPatches().Add(yarnPatch ? f_identificateurZone : std::string());
}

void t_arbre_zones::FillPanelSeamInfos(t_3dAdevelopper& /*pv_maillage*/, int32_t /*p_indice*/,
                                       int32_t /*p_iNoeud0*/, int32_t /*p_iExt0*/,
                                       const t_polygone_3d* /*p_polyBas*/,
                                       const t_polygone_3d* /*p_polyHaut*/) {}

void t_arbre_zones::FillPatchSeamInfos(t_3dAdevelopper& /*pv_maillage*/, int32_t /*p_indiceCouture*/,
                                       int32_t /*p_indiceSousPatch*/, int32_t /*p_iNoeud0*/,
                                       int32_t /*p_iExt0*/) {}

void t_arbre_zones::AddPanelGrainInfo(t_3dAdevelopper& /*pv_maillage*/, int32_t /*p_indice*/,
                                      const t_reference_decoupe* /*p_reference*/, int32_t /*p_iExt0*/,
                                      int32_t /*p_iNoeud0*/) {}

void t_arbre_zones::AddPatchGrainInfo(t_3dAdevelopper& /*pv_maillage*/, int32_t /*p_indice*/,
                                      int32_t /*p_iExt0*/, int32_t /*p_iNoeud0*/,
                                      int32_t /*p_indiceSousPatch*/) {}

} // namespace tv
