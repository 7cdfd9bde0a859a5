// The string-sail path caches of a zone and the counts of its strap and tape scripts. Laying the
// paths is costly: each zone keeps those of its own scripts, and the paths gathered over its
// subtree as pointers into the zones' own caches.
#include "zones/arbre_zones.h"

#include "curves/listes_polygones.h"
#include "platform/string_list.h"
#include "seams/script_string_sail.h"
#include "zones/plan_de_coupe.h"
#include "zones/zone_operations.h"

#include <memory>
#include <vector>

namespace tv {

namespace {

// Clears the gathered flag of p_zone and of everything under it. Called while zones are being
// destroyed too: a branch or layer slot already emptied is passed over.
void invalider_recursifs(t_arbre_zones& p_zone) {
    // Only the flag drops here. The gathered lists keep their old pointers until
    // ValiderCheminsStringSailsRecursifs refills them, so read them through the getters, which
    // check the flag first.
    p_zone.f_RecurseRealStringSailsPathsValid = false;
    if (p_zone.f_couture_fille)
        for (t_arbre_zones* branche : {p_zone.f_branche_a.get(), p_zone.f_branche_b.get()})
            if (branche != nullptr)
                invalider_recursifs(*branche);
    // The layers list itself can already be gone during destruction, not just single entries in
    // it.
    if (!p_zone.f_layers)
        return;
    for (int32_t i = 0; i < p_zone.f_layers->GetCount(); ++i)
        if (t_arbre_zones* layer = p_zone.f_layers->get_element(i))
            invalider_recursifs(*layer);
}

// Empties the list in place when it exists, so the object keeps its address, and otherwise creates
// it. Either way the member is non-null afterwards, which lets the gathering code dereference it
// without a test.
template <class T> T& vide_ou_cree(std::unique_ptr<T>& pv_liste) {
    if (pv_liste)
        pv_liste->Clear();
    else
        pv_liste = std::make_unique<T>();
    return *pv_liste;
}

// Overload for vectors of pointers, chosen as the more specialised template. Clearing drops the
// pointers without deleting what they point at, because these vectors don't own their elements.
template <class T> std::vector<T*>& vide_ou_cree(std::unique_ptr<std::vector<T*>>& pv_liste) {
    if (pv_liste)
        pv_liste->clear();
    else
        pv_liste = std::make_unique<std::vector<T*>>();
    return *pv_liste;
}

} // namespace

// Goes up to the root of the plan's tree and clears downwards from there, since the gathered lists
// of ancestors also hold this zone's paths. The zone's own flag is cleared first because it may
// have no plan, or a plan without a tree, and then nothing else is reached.
void t_arbre_zones::InvaliderCheminsStringSailsDuPlan() {
    f_RecurseRealStringSailsPathsValid = false;
    if (f_parent == nullptr || f_parent->Getarbre_zones() == nullptr)
        return;
    invalider_recursifs(*f_parent->Getarbre_zones());
}

// Lays the paths of this zone's own scripts, leaving out branches and layers. The two mode
// arguments count only when the cache is rebuilt: while the flag is set, the stored paths serve
// whatever modes are asked for.
void t_arbre_zones::ValiderCheminsStringSailsPropres(bool p_modeRepresentation, bool p_pourMiseAPlat2D) {
    if (f_RealStringSailsPathsValid)
        return;
    // The gathered lists may point at the paths about to be freed.
    InvaliderCheminsStringSailsDuPlan();
    StringSailPathOutputs sorties;
    sorties.paths = &vide_ou_cree(f_RealStringSailsPaths);
    sorties.normals = &vide_ou_cree(f_RealStringSailsPathsNormales);
    vide_ou_cree(f_RealStringSailsPathsProjeteZoneMere);
    sorties.layerIds = &vide_ou_cree(f_RealStringSailsId);
    sorties.scripts = &vide_ou_cree(f_RealStringSailsRefScript);
    sorties.sections = &vide_ou_cree(f_RealStringSailIdSection);
    sorties.passes = &vide_ou_cree(f_RealStringSailIdPass);
    // A zone without scripts ends up with empty lists and still counts as valid, so it isn't tried
    // again at each call.
    if (f_ListeScriptStringSail->GetCount() > 0) {
        // Either operation may be unset and is then skipped. Both receive the same outputs, seams
        // before tapes.
        const ZoneScriptOperations& operations = GetZoneScriptOperations();
        if (operations.PoserCoutures_StringSail)
            operations.PoserCoutures_StringSail(*this, p_modeRepresentation, sorties);
        if (operations.PoserTapes_StringSail)
            operations.PoserTapes_StringSail(*this, p_modeRepresentation, p_pourMiseAPlat2D, sorties);
    }
    // Set last, so that an exception while laying leaves the cache invalid and the next call
    // starts again from emptied lists.
    f_RealStringSailsPathsValid = true;
}

// Appends to the destinations without clearing them, in the order own paths, branch a, branch b,
// then layers. A null destination is skipped. The polygons stay owned by the zone caches: the
// pointers handed out die when the owning zone lays its paths again.
void t_arbre_zones::Recuperer_poly3d_strings(std::vector<t_polygone_3d*>* p_listePoly3dExport,
                                             std::vector<t_polygone_3d*>* p_listePoly3dNormalesExport,
                                             TStringList* p_listeLayerIdent,
                                             std::vector<t_ScriptStringSail*>* p_listeRefScript,
                                             t_liste_indice* p_listeIdSection, t_liste_indice* p_listeIdPass,
                                             bool p_modeRepresentation, bool p_pourMiseAPlat2D) {
    ValiderCheminsStringSailsPropres(p_modeRepresentation, p_pourMiseAPlat2D);
    const auto ajouter_polys = [](const t_liste_polygone_3d& p_source, std::vector<t_polygone_3d*>* pv_dest) {
        if (pv_dest == nullptr)
            return;
        for (int32_t i = 0; i < p_source.GetCount(); ++i)
            pv_dest->push_back(p_source.Items(i));
    };
    ajouter_polys(*f_RealStringSailsPaths, p_listePoly3dExport);
    ajouter_polys(*f_RealStringSailsPathsNormales, p_listePoly3dNormalesExport);
    if (p_listeLayerIdent != nullptr)
        for (int i = 0; i < f_RealStringSailsId->GetCount(); ++i)
            p_listeLayerIdent->Add(f_RealStringSailsId->GetStrings(i));
    if (p_listeRefScript != nullptr)
        p_listeRefScript->insert(p_listeRefScript->end(), f_RealStringSailsRefScript->begin(),
                                 f_RealStringSailsRefScript->end());
    // Section and pass numbers follow the same rule, so one loop serves both pairs.
    for (const auto& [source, dest] : {std::pair{f_RealStringSailIdSection.get(), p_listeIdSection},
                                       {f_RealStringSailIdPass.get(), p_listeIdPass}})
        if (dest != nullptr)
            for (int32_t i = 0; i < source->GetCount(); ++i)
                dest->ajouter(source->get_valeur(i));

    const auto recuperer = [&](t_arbre_zones& p_zone) {
        p_zone.Recuperer_poly3d_strings(p_listePoly3dExport, p_listePoly3dNormalesExport, p_listeLayerIdent,
                                        p_listeRefScript, p_listeIdSection, p_listeIdPass,
                                        p_modeRepresentation, p_pourMiseAPlat2D);
    };
    // A daughter seam implies that both branches exist here, unlike in the invalidation, which
    // must cope with a tree being torn down.
    if (f_couture_fille) {
        recuperer(*f_branche_a);
        recuperer(*f_branche_b);
    }
    for (int32_t i = 0; i < f_layers->GetCount(); ++i)
        recuperer(*f_layers->get_element(i));
}

void t_arbre_zones::ValiderCheminsStringSailsRecursifs() {
    if (f_RecurseRealStringSailsPathsValid)
        return;
    // The lists are emptied first because the gathering only appends; without this, each rebuild
    // would repeat the earlier entries.
    auto& chemins = vide_ou_cree(f_RecurseRealStringSailsPaths);
    auto& normales = vide_ou_cree(f_RecurseRealStringSailsPathsNormales);
    vide_ou_cree(f_RecurseRealStringSailsPathsProjeteZoneMere);
    auto& identifiants = vide_ou_cree(f_RecurseRealStringSailsId);
    auto& scripts = vide_ou_cree(f_RecurseRealStringSailsRefScript);
    // The gathered lists are built with both modes off, and section and pass numbers are not kept
    // for the subtree.
    Recuperer_poly3d_strings(&chemins, &normales, &identifiants, &scripts, nullptr, nullptr, false, false);
    // Must come after the gathering: any zone that lays its own paths on the way clears this flag
    // across the plan, this zone included.
    f_RecurseRealStringSailsPathsValid = true;
}

// The reference stays bound to the member list, but a later rebuild replaces its contents, so
// don't keep it or its pointers across a change to the scripts.
const std::vector<t_polygone_3d*>& t_arbre_zones::GetRecurseRealStringSailsPaths() {
    ValiderCheminsStringSailsRecursifs();
    return *f_RecurseRealStringSailsPaths;
}

const std::vector<t_polygone_3d*>& t_arbre_zones::GetRecurseRealStringSailsPathsNormales() {
    ValiderCheminsStringSailsRecursifs();
    return *f_RecurseRealStringSailsPathsNormales;
}

const TStringList& t_arbre_zones::GetRecurseRealStringSailsId() {
    ValiderCheminsStringSailsRecursifs();
    return *f_RecurseRealStringSailsId;
}

const std::vector<t_ScriptStringSail*>& t_arbre_zones::GetRecurseRealStringSailsRefScript() {
    ValiderCheminsStringSailsRecursifs();
    return *f_RecurseRealStringSailsRefScript;
}

// Counts from the scripts themselves, without laying any path. With three strap scripts of which
// one is on seams, the zone adds 3, or 1 when p_onlySanglesSurCoutures is set. Without p_recurse,
// branches and layers are left out.
int32_t t_arbre_zones::ReturnSanglesScriptCount(bool p_onlySanglesSurCoutures, bool p_recurse) {
    int32_t nombre = 0;
    for (int32_t i = 0; i < f_ListeScriptStringSail->GetCount(); ++i) {
        const t_ScriptStringSail& script = *f_ListeScriptStringSail->get_ScriptStringSail(i);
        if (script.f_IsScriptSangles && (!p_onlySanglesSurCoutures || script.f_SanglesSurCoutures))
            ++nombre;
    }
    if (!p_recurse)
        return nombre;
    if (f_couture_fille)
        nombre += f_branche_a->ReturnSanglesScriptCount(p_onlySanglesSurCoutures, true) +
                  f_branche_b->ReturnSanglesScriptCount(p_onlySanglesSurCoutures, true);
    for (int32_t i = 0; i < f_layers->GetCount(); ++i)
        nombre += f_layers->get_element(i)->ReturnSanglesScriptCount(p_onlySanglesSurCoutures, true);
    return nombre;
}

// Unlike the strap count, this one covers the whole subtree at every call.
int32_t t_arbre_zones::ReturnTapesStringSailsScriptCount(bool p_onlyWithScarf) {
    int32_t nombre = 0;
    for (int32_t i = 0; i < f_ListeScriptStringSail->GetCount(); ++i) {
        const t_ScriptStringSail& script = *f_ListeScriptStringSail->get_ScriptStringSail(i);
        // A negative overlap means no scarf, while zero still counts as one: overlaps of -1, 0 and
        // 5 give 2 with p_onlyWithScarf and 3 without.
        if (script.IsTapeScript() && (!p_onlyWithScarf || script.f_tapeScarfOverlap >= 0.0f))
            ++nombre;
    }
    if (f_couture_fille)
        nombre += f_branche_a->ReturnTapesStringSailsScriptCount(p_onlyWithScarf) +
                  f_branche_b->ReturnTapesStringSailsScriptCount(p_onlyWithScarf);
    for (int32_t i = 0; i < f_layers->GetCount(); ++i)
        nombre += f_layers->get_element(i)->ReturnTapesStringSailsScriptCount(p_onlyWithScarf);
    return nombre;
}

} // namespace tv
