// The records of each panel of a mesh to develop that the flattening reads: its name and origin,
// the seam-info record of its two sides and its grain line, as node numbers of the mesh. The
// panels' and sub-patches' seam and grain records are not laid yet: none is appended for them.
#include "panels/panel_driver.h"

#include "foundation/listes.h"
#include "layout_scripts/script_string_sail.h"
#include "platform/string_list.h"
#include "seams/a_developper.h"
#include "seams/couture.h"
#include "seams/development_records.h"
#include "zones/arbre_zones.h"

namespace tv {

namespace {

// The six nodes of a strap strip from its first node n: its start, middle and end on side 1
// (n, n + 2, n + 4) and on side 2 (n + 1, n + 3, n + 5).
constexpr int32_t kStrapStartSide2 = 1;
constexpr int32_t kStrapMiddleSide1 = 2;
constexpr int32_t kStrapMiddleSide2 = 3;
constexpr int32_t kStrapEndSide1 = 4;
constexpr int32_t kStrapEndSide2 = 5;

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
                                      int32_t /*p_iExt0*/, int32_t /*p_iNoeud0*/) {}

void t_arbre_zones::AddPatchGrainInfo(t_3dAdevelopper& /*pv_maillage*/, int32_t /*p_indice*/,
                                      int32_t /*p_iExt0*/, int32_t /*p_iNoeud0*/,
                                      int32_t /*p_indiceSousPatch*/) {}

} // namespace tv
