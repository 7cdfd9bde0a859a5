/*
 * Keeps the sail's list of cloth groups consistent with the group names its layouts use, and
 * describes its panels for listing. The names are collected afresh from the plans, the sleeve and
 * the additional panels; reading the list adds groups for names it lacks, and purging removes
 * groups whose names were not collected. Merging works on the list alone and reports the renames
 * it had to make. The panel descriptions are rebuilt on each request by joining the developed
 * panels of three plans with the records held in the zone trees, then appending the additional
 * panels.
 */
#include "boat/sail/voile_sk.h"

#include "curves/bezier.h"
#include "flat_panels/image_base.h"
#include "flat_panels/image_base_canvas.h"
#include "seams/mizaplat.h"
#include "surface/groupe_tissu.h"
#include "zones/additional_panels.h"
#include "zones/arbre_zones.h"
#include "zones/description_panneau.h"
#include "zones/fourreau.h"
#include "zones/info_panneau.h"
#include "zones/plan_de_coupe.h"
#include "zones/script_decoupe.h"

#include <memory>
#include <string>
#include <utility>

namespace tv {

namespace {

// What a group made for a name the layouts use but the list lacks looks like.
constexpr char kTissuDefaut[] = "Default";
// Packs 89, 89 and 127 into the three low bytes, which gives 0x7F5959. The top byte stays zero
// because the alpha is a separate field.
constexpr uint32_t kCouleurGroupeDefaut = 89u | (89u << 8) | (127u << 16);
constexpr uint8_t kAlphaGroupeDefaut = 255;
// Group names are stored as short strings.
constexpr size_t kNomGroupeMax = 255;

// The first p_max characters of a UTF-8 text.
std::string couper_caracteres(const std::string& p_texte, size_t p_max) {
    // Counts only bytes that start a character; continuation bytes (10xxxxxx) are passed over. The
    // cut therefore falls just before a starting byte and never splits a character: "aéb" takes 4
    // bytes, and with p_max 2 the loop stops at byte 3 and returns "aé".
    size_t caracteres = 0;
    for (size_t i = 0; i < p_texte.size(); ++i) {
        if ((static_cast<unsigned char>(p_texte[i]) & 0xC0) == 0x80)
            continue;
        if (caracteres == p_max)
            return p_texte.substr(0, i);
        ++caracteres;
    }
    return p_texte;
}

} // namespace

// Collects the names afresh on each call, so the result follows the layouts as they are now. A
// source left out here would have its groups treated as unused by PurgerListeGroupTissu.
TStringList t_VoileSk::NomsGroupesTissuUtilises() const {
    TStringList noms;
    if (f_PlanDeCoupe)
        f_PlanDeCoupe->Getarbre_zones()->RemplirListeMaterialGroups(&noms);
    if (f_PlanDePatches)
        f_PlanDePatches->Getarbre_zones()->RemplirListeMaterialGroups(&noms);
    // A sleeve counts only while it generates panels; otherwise groups that it alone names can be
    // purged.
    if (f_fourreau && f_fourreau->GetGeneratePanneauxFourreau())
        f_fourreau->RemplirListeMaterialGroups(&noms);
    if (f_PlanFibres)
        f_PlanFibres->Getarbre_zones()->RemplirListeMaterialGroups(&noms);
    if (f_PlanDePatches)
        if (const t_additionalPanelList* panneaux =
                f_PlanDePatches->Getarbre_zones()->GetAdditionalPanelList())
            panneaux->RemplirListeMaterialGroups(&noms);
    return noms;
}

// Although const, this can lengthen the list: the constness covers the pointer held by the sail,
// not the list it points to. Each name is looked up in the list as it grows, so a name collected
// twice does not get a second group.
const t_listeGroupTissu* t_VoileSk::GetListeGroupeTissu() const {
    const TStringList noms = NomsGroupesTissuUtilises();
    for (int i = 0; i < noms.GetCount(); ++i) {
        if (f_listeGroupeTissu->indexGroupe(noms[i]) >= 0)
            continue;
        t_groupTissu groupe;
        groupe.nom = noms[i];
        groupe.tissu = kTissuDefaut;
        groupe.couleur = kCouleurGroupeDefaut;
        groupe.couleurAlpha = kAlphaGroupeDefaut;
        groupe.couleurSpec = kGroupTissuSpecDefaut;
        f_listeGroupeTissu->Ajouter(groupe);
    }
    return f_listeGroupeTissu.get();
}

// std::as_const selects the const overload, which completes the list; a plain call would come back
// to this method without end.
t_listeGroupTissu* t_VoileSk::GetListeGroupeTissu() {
    std::as_const(*this).GetListeGroupeTissu();
    return f_listeGroupeTissu.get();
}

// A null argument becomes an empty list, because the other methods dereference f_listeGroupeTissu
// without testing it. The previous list is destroyed here, so pointers obtained from
// GetListeGroupeTissu before this call must not be kept.
void t_VoileSk::SetListeGroupeTissu(std::unique_ptr<t_listeGroupTissu> p_value) {
    f_listeGroupeTissu = p_value ? std::move(p_value) : std::make_unique<t_listeGroupTissu>();
    OublierBlocsGardes({kBlockMaterialGroups});
}

// A negative index purges every unused group, keeping at least one if there was one. Otherwise
// only the group at that index is concerned, and false means just one thing: a layout still uses
// it.
bool t_VoileSk::PurgerListeGroupTissu(int32_t p_idTissuToDelete) {
    const TStringList utilises = NomsGroupesTissuUtilises();
    auto utilise = [&](int32_t p_indice) {
        return utilises.IndexOf(f_listeGroupeTissu->get_GroupTissu(p_indice).nom) >= 0;
    };
    if (p_idTissuToDelete < 0) {
        // Group 0 is left for the end so that one group can survive. After a removal the next
        // group slides into position i, so i advances only past a group that is kept. With A, B,
        // C, D and only C used, B goes, C is passed, D goes, and A goes last because C remains;
        // with none used, A stays.
        int32_t i = 1;
        while (i < f_listeGroupeTissu->GetCount()) {
            if (utilise(i))
                ++i;
            else
                f_listeGroupeTissu->supprimer(i);
        }
        // The first group stays when it is the only one.
        if (f_listeGroupeTissu->GetCount() > 1 && !utilise(0))
            f_listeGroupeTissu->supprimer(0);
        return true;
    }
    // An index past the end has nothing to remove and counts as success.
    if (p_idTissuToDelete >= f_listeGroupeTissu->GetCount())
        return true;
    if (utilise(p_idTissuToDelete))
        return false;
    f_listeGroupeTissu->supprimer(p_idTissuToDelete);
    return true;
}

// An unknown name is added, an identical group is skipped, and a same-named group with other
// content either replaces the existing one or comes in under a new name. p_oldNames and p_newNames
// grow in pairs, so the same position in both gives one rename for the caller to apply.
void t_VoileSk::MergeListeGroupTissu(const t_listeGroupTissu& p_listeGroupeTissu, TStringList& p_oldNames,
                                     TStringList& p_newNames, bool p_overWriteExistingMaterials) {
    for (int32_t k = 0; k < p_listeGroupeTissu.GetCount(); ++k) {
        // Works on a copy, so renaming below leaves the source list untouched.
        t_groupTissu groupe = p_listeGroupeTissu.get_GroupTissu(k);
        const int32_t i = f_listeGroupeTissu->indexGroupe(groupe.nom);
        if (i < 0) {
            f_listeGroupeTissu->Ajouter(groupe);
        } else if (!f_listeGroupeTissu->IsEqual(i, groupe)) {
            if (p_overWriteExistingMaterials) {
                f_listeGroupeTissu->set_GroupTissu(i, groupe);
            } else {
                const std::string nouveau =
                    couper_caracteres(f_listeGroupeTissu->TrouveNomGroupUnique(groupe.nom), kNomGroupeMax);
                // The old name has to be recorded before groupe.nom is overwritten.
                p_oldNames.Add(groupe.nom);
                p_newNames.Add(nouveau);
                groupe.nom = nouveau;
                f_listeGroupeTissu->Ajouter(groupe);
            }
        }
    }
}

} // namespace tv

namespace tv {

namespace {

// The zone text of the patch plan's additional panels.
constexpr char kZoneAdditionalPanels[] = "Additional panels";

} // namespace

// The cut plan is searched before the patch plan, so it wins when both know the name. The index
// the search requires is not passed on.
t_infoPanneau* t_VoileSk::FindPanelInfo(const std::string& p_name) {
    for (t_plan_de_coupe* plan : {f_PlanDeCoupe.get(), f_PlanDePatches.get()}) {
        if (plan == nullptr || plan->Getarbre_zones() == nullptr)
            continue;
        int32_t index = -1;
        if (t_infoPanneau* info = plan->Getarbre_zones()->RechercheInfoPanneauOuPatchInterne(p_name, index))
            return info;
    }
    return nullptr;
}

// Rebuilds the whole list on every call and destroys the previous one, so a reference returned
// earlier is no longer valid. The order is cut plan, patch plan, fibre plan, then additional
// panels.
t_ListeDescriptionsPanneaux& t_VoileSk::GetListeDescriptionsPanneaux() {
    f_listeDescriptionsPanneaux = std::make_unique<t_ListeDescriptionsPanneaux>();
    t_ListeDescriptionsPanneaux& descriptions = *f_listeDescriptionsPanneaux;
    auto ajouter = [&descriptions](std::unique_ptr<t_descriptionPanneau> p_description) {
        descriptions.set_descriptionPanneau(descriptions.GetCount(), std::move(p_description));
    };
    // The panel's record: in the cut plan, the patch plan, the sleeve when it makes panels, the
    // fibre plan.
    auto rechercherInfo = [this](const std::string& p_nom) -> const t_infoPanneau* {
        int32_t indice = -1;
        for (t_plan_de_coupe* plan : {f_PlanDeCoupe.get(), f_PlanDePatches.get()})
            if (plan != nullptr && plan->Getarbre_zones() != nullptr)
                if (const t_infoPanneau* info =
                        plan->Getarbre_zones()->RechercheInfoPanneauOuPatchInterne(p_nom, indice))
                    return info;
        if (f_fourreau && f_fourreau->GetGeneratePanneauxFourreau())
            if (const t_infoPanneau* info = f_fourreau->RechercheInfoPanneauOuPatchInterne(p_nom))
                return info;
        if (f_PlanFibres && f_PlanFibres->Getarbre_zones() != nullptr)
            return f_PlanFibres->Getarbre_zones()->RechercheInfoPanneauOuPatchInterne(p_nom, indice);
        return nullptr;
    };

    for (t_plan_de_coupe* plan : {f_PlanDeCoupe.get(), f_PlanDePatches.get(), f_PlanFibres.get()}) {
        if (plan == nullptr)
            continue;
        // The flag is raised for this one fetch only. It must come down before the null test
        // below, or the early continue would leave it set on the plan.
        plan->f_calculPanneauSansElementsInternes = true;
        const t_liste_ImageBase* panneaux = plan->Getliste_panneaux_developpes();
        plan->f_calculPanneauSansElementsInternes = false;
        if (panneaux == nullptr)
            continue;
        // The canvas copies supply the outlines and are matched to the panels by position. They
        // last until the end of this plan's turn.
        const std::unique_ptr<t_ListeImageBaseCanvas> copies = ImageListToCanvasList(*panneaux);
        for (int32_t i = 0; i < panneaux->GetCount(); ++i) {
            const t_ImageBase* panneau = panneaux->get_element(i);
            auto d = std::make_unique<t_descriptionPanneau>();
            d->nomPanneau = panneau->Getidentificateur();
            // A panel without a record is still listed, with its name, area, size and outline; the
            // remaining fields keep their initial values.
            if (const t_infoPanneau* info = rechercherInfo(d->nomPanneau)) {
                // The user's alias for the zone takes precedence, and the global identifier serves
                // when the alias is empty.
                if (t_arbre_zones* zone = info->f_zoneSource)
                    d->infoZonePanneau = !zone->GetAlias_utilisateur().empty()
                                             ? zone->GetAlias_utilisateur()
                                             : zone->GetidentificateurZoneGlobal();
                d->groupTissu = info->f_GroupeTissu;
                d->flip = info->f_FlipPanel;
                d->rotation = info->f_RotatePanel;
                d->quantite = info->f_QtyPanel;
                if (const T_BlocScriptDecoupe* script = info->f_scriptSource) {
                    d->postProcessInfo_RecutParamsRecouvrement = script->f_RecutParamsRecouvrement;
                    d->postProcessInfo_RecutParamsLargeurPanneau = script->f_RecutParamsLargeurPanneau;
                    d->postProcessInfo_RecutParamsRef = script->f_RecutParamsRef;
                }
            }
            d->Surface = panneau->GetSurface();
            const t_cadre cadre = panneau->Getcadre();
            d->Hauteur = cadre.hauteur;
            d->Largeur = cadre.largeur;
            const t_ImageBase_canvas* copie =
                copies && i < copies->GetCount() ? copies->get_element(i) : nullptr;
            if (copie != nullptr && copie->Getcontour() != nullptr)
                d->DefinirGeometrie(copie->Getcontour()->GetPolygone());
            ajouter(std::move(d));
        }
    }

    // Additional panels hang from the patch plan's zone tree, so the plan, the tree and the list
    // are each tested before use.
    const t_arbre_zones* arbrePatches = f_PlanDePatches ? f_PlanDePatches->Getarbre_zones() : nullptr;
    if (const t_additionalPanelList* additionnels =
            arbrePatches != nullptr ? arbrePatches->GetAdditionalPanelList() : nullptr) {
        for (int32_t i = 0; i < additionnels->GetCount(); ++i) {
            const t_additionalPanel* panneau = additionnels->get_element(i);
            auto d = std::make_unique<t_descriptionPanneau>();
            d->nomPanneau = panneau->f_ident;
            d->infoZonePanneau = kZoneAdditionalPanels;
            d->groupTissu = panneau->f_materialID;
            d->quantite = panneau->f_Qty;
            d->Hauteur = panneau->f_sizeY;
            d->Largeur = panneau->f_sizeX;
            // Height and width come from the panel's stored sizes, so a panel without a contour
            // still has them; only the area and outline depend on the polygon.
            if (panneau->f_polyContour) {
                d->Surface = panneau->f_polyContour->Getsurface();
                d->DefinirGeometrie(*panneau->f_polyContour);
            }
            ajouter(std::move(d));
        }
    }
    return descriptions;
}

} // namespace tv
