// The meshing of a zone's panels into one mesh to develop: by the kind of its plan, a split zone
// shown as one piece through an unsplit copy of it, and the webbing straps of a strings plan.
#include "panels/panel_driver.h"

#include "curves/listes_polygones.h"
#include "curves/polygone_3d.h"
#include "curves/splines.h"
#include "foundation/listes.h"
#include "foundation/vect_math.h"
#include "layout_scripts/script_slides.h"
#include "layout_scripts/script_string_sail.h"
#include "layout_scripts/tapes.h"
#include "platform/exceptions.h"
#include "platform/notifier.h"
#include "platform/stream.h"
#include "seams/a_developper.h"
#include "seams/couture.h"
#include "seams/liste_coutures.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"
#include "zones/script_decoupe.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tv {

namespace {

// The stamp the unsplit copy of a split zone is written and read with: past every format date,
// so that every field goes across.
t_chaine8 copy_stamp() {
    t_chaine8 stamp{};
    const std::string_view digits = kSplitZoneCopyStamp;
    std::copy_n(digits.begin(), std::min<size_t>(digits.size(), 8), stamp.begin());
    return stamp;
}

// A seam node of a strap, numbered and put on its side's row.
void add_strap_node(t_3dAdevelopper& pv_maillage, int32_t& pv_iNoeud, t_liste_Infopoint& pv_row,
                    t_vect3 p_node) {
    pv_maillage.Ajouter_Noeud_coutures(p_node);
    pv_row.Ajouter_element_Infopoint(pv_iNoeud, 1, 1, 0.0f, 0.0f, -1);
    ++pv_iNoeud;
}

} // namespace

bool MeshStrapStrip(t_3dAdevelopper& pv_maillage, int32_t& pv_iNoeud, t_couture& p_couture) {
    const t_polygone_3d& polyline = p_couture.Getpolygone3d();
    // A strap without a line on the sail has no chord to lay its strip along.
    if (polyline.GetCount() < 1)
        return false;
    const t_vect3 first = polyline.premier();
    t_vect3 along = vect3_sub(first, polyline.dernier());
    vect3_normalize(along);
    t_vect3 across = vect3_cross(p_couture.GetNormalePt(0), along);
    vect3_normalize(across);
    const float length = polyline.longueur_dev();
    const float halfWidth = p_couture.Getrecouvrement() / 2.0f;

    auto side1 = std::make_unique<t_liste_Infopoint>();
    auto side2 = std::make_unique<t_liste_Infopoint>();
    for (const float station : kStrapStations) {
        const t_vect3 centre = vect3_add_scaled(first, along, station * length);
        add_strap_node(pv_maillage, pv_iNoeud, *side1, vect3_add_scaled(centre, across, halfWidth));
        add_strap_node(pv_maillage, pv_iNoeud, *side2, vect3_add_scaled(centre, across, -halfWidth));
    }
    pv_maillage.Ajouter_Maille_coutures(std::move(side1));
    pv_maillage.Ajouter_Maille_coutures(std::move(side2));
    pv_maillage.ajout_infozones(2);
    t_liste_reels overlaps;
    overlaps.Ajouter(0.0f);
    overlaps.Ajouter(0.0f);
    pv_maillage.ajout_infoRecou(overlaps);
    return true;
}

void FillPanelSeamCouples(t_liste_couple_entiers& pv_couples, int32_t p_nbPanneaux) {
    pv_couples.vider();
    for (int32_t i = 0; i < p_nbPanneaux; ++i) {
        t_couple_entier couple{-1, -1};
        if (p_nbPanneaux > 1) {
            if (i > 0)
                couple[0] = 0;
            if (i < p_nbPanneaux - 1)
                couple[1] = 0;
        }
        pv_couples.ajouter(couple);
    }
}

bool IsNegativeBroadseam(const t_Spline* p_spline) {
    // A dart spline without poles has no chord: its camber means nothing.
    if (p_spline == nullptr || p_spline->nbPoles() < 2)
        return false;
    float front = 0.0f;
    float draft = 0.0f;
    float camber = 0.0f;
    float back = 0.0f;
    float entry = 0.0f;
    float exit = 0.0f;
    float camber50 = 0.0f;
    p_spline->SortirValeur(front, draft, camber, back, entry, exit, camber50, -1);
    return camber < 0.0f || std::isnan(camber);
}

void t_arbre_zones::WriteZoneFieldsToMesh(t_3dAdevelopper& pv_maillage) {
    pv_maillage.SetZoneRefendue(f_ZoneRefendue || f_ParentZoneRefendue);
    pv_maillage.SetRefZoneRefendue(GetRefZoneRefendue());
    pv_maillage.SetRemoveBroadseams(f_RemoveBroadseams);
    pv_maillage.SetRemoveNegativeBroadseams(f_RemoveNegativeBroadseams);
    pv_maillage.SetSmoothBroadseamsStart(f_SmoothBroadseamsStart);
    pv_maillage.SetSmoothBroadseamsEnd(f_SmoothBroadseamsEnd);
}

bool t_arbre_zones::MeshSplitZoneCopy(t_3dAdevelopper& pv_maillage, int32_t& pv_iNoeud, int32_t& pv_iExt,
                                      int32_t& pv_NumPano, bool p_calculs2d) {
    const t_chaine8 stamp = copy_stamp();
    TMemoryStream stream;
    const std::string alias = f_alias_utilisateur;
    f_alias_utilisateur = kSplitZoneCopyAliasPrefix + f_identificateurZone;
    try {
        EcrireZoneToStream(stream, stamp, false, nullptr, nullptr);
    } catch (const Exception&) {
        f_alias_utilisateur = alias;
        return false;
    }
    f_alias_utilisateur = alias;

    OwnedOrBorrowed<t_arbre_zones> copy = CreateNewLayer(false);
    t_arbre_zones& zone = *copy;
    zone.SetidentificateurZone(f_identificateurZone);
    try {
        stream.SetPosition(0);
        zone.LireZoneFromStream(stream, stamp, nullptr, false, false, true);
    } catch (const Exception&) {
        return false;
    }
    for (int32_t i = zone.NbCoutures() - 1; i >= 0; --i)
        zone.retirer_couture(i, true);
    zone.GetscriptDecoupe().Vider();
    zone.f_TypeDelimitationPanneauPourPose = 0;
    zone.f_OptionDelimitationPanneauPourPose = 0;
    for (int32_t i = zone.NbCoutures3DL() - 1; i >= 0; --i)
        zone.retirer_couture3DL(i);
    if (zone.f_ListeScriptStringSail)
        zone.f_ListeScriptStringSail->vider();
    zone.GetListe_tape().vider();
    zone.SetScriptSlidesActifs(false);
    zone.GetScriptSlidesHead().Vider();
    zone.GetScriptSlidesLuff().Vider();
    zone.GetScriptSlidesFoot().Vider();
    zone.GetScriptSlidesLeech().Vider();
    zone.Coller_Zones();
    zone.SetZoneRefendueChecked(false);
    zone.SetZoneRefendue(false);
    zone.SetStraightEdgeOnLeftPanelOfZoneSeams(false);
    zone.SetStraightEdgeOnRightPanelOfZoneSeams(false);
    zone.SetStraightEdgeOnTopSeam(false);
    zone.SetStraightEdgeOnBottomSeam(false);

    zone.invaliderZone(t_type_invalidation::INVALIDE_ALL, nullptr, t_propagation_invalidation::PI_ALL);
    zone.reconstruireZone(t_type_invalidation::INVALIDE_ALL, true, t_mode_reconstruction::MR_CURRENTLAYER,
                          nullptr, true, false);
    // The copy tells its own failure.
    zone.calculer_panneaux(pv_maillage, pv_iNoeud, pv_iExt, pv_NumPano, p_calculs2d, true);
    return true;
}

void t_arbre_zones::calculer_panneaux(t_3dAdevelopper& pv_maillage, int32_t& pv_iNoeud, int32_t& pv_iExt,
                                      int32_t& pv_NumPano, bool p_calculs2d,
                                      bool p_forceCreationPanneauPourAffichageMaillageZoneRefenduePatch) {
    pv_maillage.Getliste_pinces_negatives().vider();
    Getcontour();
    bool success = true;
    if (f_ZoneRefendue && f_ShowMaillageZoneRefendue) {
        // The copy reports its own progress.
        success = MeshSplitZoneCopy(pv_maillage, pv_iNoeud, pv_iExt, pv_NumPano, p_calculs2d);
    } else {
        const int32_t kind = GetType_Plan();
        if (kind == kPlanKindFibres)
            success = MeshStringsPlan(pv_maillage, pv_iNoeud);
        else if (kind == kPlanKindPatches)
            MeshPatchesPlan(pv_maillage, p_forceCreationPanneauPourAffichageMaillageZoneRefenduePatch);
        else if (!f_couture_fille)
            MeshPanelsPlan(pv_maillage);
        end_progress();
    }
    if (!success)
        ShowMessage(kPanelCalcErrorMessage + f_identificateurZone + " / " + GetidentificateurZoneGlobal());
}

void t_arbre_zones::MeshPanelsPlan(t_3dAdevelopper& pv_maillage) {
    const int32_t nbPanneaux = f_contoursInternes->GetCount();
    if (f_SmoothBroadseamsStart || f_SmoothBroadseamsEnd)
        FillPanelSeamCouples(pv_maillage.Getliste_type_couture_par_panneaux(), nbPanneaux);
    if (f_RemoveNegativeBroadseams) {
        t_liste_indice& negatives = pv_maillage.Getliste_pinces_negatives();
        negatives.vider();
        for (int32_t p = 0; p < NbCoutures(); ++p)
            if (IsNegativeBroadseam(get_SplinePince(p)))
                negatives.ajouter(p);
    }
    WriteZoneFieldsToMesh(pv_maillage);
}

void t_arbre_zones::MeshPatchesPlan(t_3dAdevelopper& pv_maillage, bool p_force) {
    const bool panels = f_contoursInternes->GetCount() > 1 ||
                        (GetTypeDelimitationPanneau() < 3 && GetscriptDecoupe().GetCount() >= 1) || p_force;
    if (!panels)
        return;
    for (int32_t i = 0; i < f_contoursInternes->GetCount(); ++i)
        WriteZoneFieldsToMesh(pv_maillage);
}

bool t_arbre_zones::MeshStringsPlan(t_3dAdevelopper& pv_maillage, int32_t& pv_iNoeud) {
    const bool scripts = f_ListeScriptStringSail && f_ListeScriptStringSail->GetCount() > 0;
    if (!scripts && NbCoutures() == 0)
        return true;
    std::vector<t_couture*> straps;
    for (int32_t i = 0; i < NbCoutures(); ++i)
        if (get_couture(i)->GetTypeCouture() == t_TypeCouture::H_Sangle)
            straps.push_back(get_couture(i));
    bool success = true;
    for (size_t k = 0; k < straps.size(); ++k) {
        if (success)
            success = MeshStrapStrip(pv_maillage, pv_iNoeud, *straps[k]);
        WriteZoneFieldsToMesh(pv_maillage);
        report_progress(f_identificateurZone, static_cast<int>((k + 1) * 100 / straps.size()));
    }
    return success;
}

void t_arbre_zones::calculer_patchInterne(t_3dAdevelopper& /*pv_maillage*/, int32_t& /*pv_inoeud*/,
                                          int32_t& /*pv_iExt*/, int32_t& /*pv_NumPano*/,
                                          bool /*p_calculs2d*/) {
    // The sub-patches give no rows: the mesh stays as it is.
}

} // namespace tv
