#include "boat/sail/voile_sk.h"

#include "zones/additional_panels.h"
#include "zones/arbre_zones.h"
#include "zones/fourreau.h"
#include "zones/groupe_tissu.h"
#include "zones/plan_de_coupe.h"

#include <utility>

namespace tv {

namespace {

// What a group made for a name the layouts use but the list lacks looks like.
constexpr char kTissuDefaut[] = "Default";
constexpr uint32_t kCouleurGroupeDefaut = 89u | (89u << 8) | (127u << 16);
constexpr uint8_t kAlphaGroupeDefaut = 255;
// Group names are stored as short strings.
constexpr size_t kNomGroupeMax = 255;

// The first p_max characters of a UTF-8 text.
std::string couper_caracteres(const std::string& p_texte, size_t p_max) {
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

TStringList t_VoileSk::NomsGroupesTissuUtilises() const {
    TStringList noms;
    if (f_PlanDeCoupe)
        f_PlanDeCoupe->Getarbre_zones()->RemplirListeMaterialGroups(&noms);
    if (f_PlanDePatches)
        f_PlanDePatches->Getarbre_zones()->RemplirListeMaterialGroups(&noms);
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

t_listeGroupTissu* t_VoileSk::GetListeGroupeTissu() {
    std::as_const(*this).GetListeGroupeTissu();
    return f_listeGroupeTissu.get();
}

void t_VoileSk::SetListeGroupeTissu(std::unique_ptr<t_listeGroupTissu> p_value) {
    f_listeGroupeTissu = p_value ? std::move(p_value) : std::make_unique<t_listeGroupTissu>();
    OublierBlocsGardes({kBlockMaterialGroups});
}

bool t_VoileSk::PurgerListeGroupTissu(int32_t p_idTissuToDelete) {
    const TStringList utilises = NomsGroupesTissuUtilises();
    auto utilise = [&](int32_t p_indice) {
        return utilises.IndexOf(f_listeGroupeTissu->get_GroupTissu(p_indice).nom) >= 0;
    };
    if (p_idTissuToDelete < 0) {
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
    if (p_idTissuToDelete >= f_listeGroupeTissu->GetCount())
        return true;
    if (utilise(p_idTissuToDelete))
        return false;
    f_listeGroupeTissu->supprimer(p_idTissuToDelete);
    return true;
}

void t_VoileSk::MergeListeGroupTissu(const t_listeGroupTissu& p_listeGroupeTissu, TStringList& p_oldNames,
                                     TStringList& p_newNames, bool p_overWriteExistingMaterials) {
    for (int32_t k = 0; k < p_listeGroupeTissu.GetCount(); ++k) {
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
                p_oldNames.Add(groupe.nom);
                p_newNames.Add(nouveau);
                groupe.nom = nouveau;
                f_listeGroupeTissu->Ajouter(groupe);
            }
        }
    }
}

} // namespace tv
