// The material group names used in a zone tree: gathered for the sail's group list and renamed
// when the user renames or merges groups.
#include "zones/arbre_zones.h"

#include "curves/listes_polygones.h"
#include "platform/codecs.h"
#include "platform/string_list.h"
#include "platform/text_utils.h"
#include "zones/info_panneau.h"
#include "zones/plan_de_coupe.h"
#include "zones/script_decoupe.h"

namespace tv {

namespace {

// Whether the zone's own panel and internal-patch records carry groups: always in a panels
// plan, in a patches plan only once the zone is divided (more than one panel, or a script).
bool records_carry_groups(const t_arbre_zones& p_zone, int32_t p_typePlan) {
    if (p_typePlan == kPlanKindPanels)
        return true;
    // The script counts even with a single panel, so a patch that is not divided yet but has a
    // script is included.
    return p_typePlan == kPlanKindPatches &&
           (p_zone.f_contoursInternes->GetCount() > 1 || p_zone.GetscriptDecoupe().GetCount() > 0);
}

// Names are stored in upper case, so two spellings that differ only in case make one entry.
void add_group_name(TStringList& p_liste, const std::string& p_nom) {
    const std::string nom = text_to_upper(p_nom);
    if (p_liste.IndexOf(nom) < 0)
        p_liste.Add(nom);
}

// Stops at the shorter of p_count and the list, because the caller may pass a panel count that
// does not match the number of records.
void add_group_names(TStringList& p_liste, const t_listeInfoPanneau& p_infos, int32_t p_count) {
    for (int32_t i = 0; i < p_count && i < p_infos.GetCount(); ++i)
        add_group_name(p_liste, p_infos.get_InfoPanneau(i)->f_GroupeTissu);
}

// The candidate is trimmed and compared without regard to case, so " abc " matches "ABC". p_old is
// not trimmed and must come without surrounding spaces. With p_all set, p_old is not looked at and
// even an empty name matches.
bool group_matches(const std::string& p_nom, const std::string& p_old, bool p_all) {
    return p_all || compare_text_ignore_case(text_to_upper(trim_view(p_nom)), p_old) == 0;
}

// Writes p_new exactly as given; RemplirListeMaterialGroups puts it in upper case when it gathers
// the names.
void rename_groups(t_listeInfoPanneau& p_infos, int32_t p_count, const std::string& p_old,
                   const std::string& p_new, bool p_all) {
    for (int32_t i = 0; i < p_count && i < p_infos.GetCount(); ++i) {
        t_infoPanneau& info = *p_infos.get_InfoPanneau(i);
        if (group_matches(info.f_GroupeTissu, p_old, p_all))
            info.f_GroupeTissu = p_new;
    }
}

} // namespace

// Adds to the caller's list without clearing it. The whole tree shares that one list, so a group
// used in several zones appears once.
void t_arbre_zones::RemplirListeMaterialGroups(TStringList* p_stringList) const {
    if (p_stringList == nullptr)
        return;
    // The plan kind comes from the parent. A zone without one gets -1, which matches no kind, so
    // it adds nothing itself but still visits its layers and branches.
    const int32_t typePlan = f_parent != nullptr ? f_parent->GetType_Plan() : -1;
    if (records_carry_groups(*this, typePlan)) {
        // In a panels plan, a zone that is cut in two leaves its panels to its branches; its
        // internal patches are listed either way.
        if (typePlan != kPlanKindPanels || f_couture_fille == nullptr)
            add_group_names(*p_stringList, *f_liste_infosPanneaux, f_liste_infosPanneaux->GetCount());
        add_group_names(*p_stringList, *f_liste_infosPatchesInternes,
                        f_liste_infosPatchesInternes->GetCount());
    } else if (typePlan == kPlanKindFibres) {
        // Here the number of panels sets the limit, not the number of records.
        add_group_names(*p_stringList, *f_liste_infosPanneaux, GetNbPanneaux());
    }
    for (int32_t i = 0; i < f_layers->GetCount(); ++i)
        f_layers->get_element(i)->RemplirListeMaterialGroups(p_stringList);
    if (f_branche_a)
        f_branche_a->RemplirListeMaterialGroups(p_stringList);
    if (f_branche_b)
        f_branche_b->RemplirListeMaterialGroups(p_stringList);
}

// Renames in the zone's records and script blocks, then down the tree with the same arguments.
// Unlike the gathering above, it also rewrites the panel records of a zone that is cut.
void t_arbre_zones::RemplacerMaterialGroups(const std::string& p_old, const std::string& p_new, bool p_all,
                                            bool p_Panels, bool p_InternalPatches) {
    const int32_t typePlan = GetType_Plan();
    if (records_carry_groups(*this, typePlan)) {
        if (p_Panels)
            rename_groups(*f_liste_infosPanneaux, f_liste_infosPanneaux->GetCount(), p_old, p_new, p_all);
        if (p_InternalPatches)
            rename_groups(*f_liste_infosPatchesInternes, f_liste_infosPatchesInternes->GetCount(), p_old,
                          p_new, p_all);
    }
    // Script blocks follow the panels flag and are renamed in all plan kinds, so a script names
    // the same groups as the panels. Renaming internal patches alone leaves scripts untouched.
    if (p_Panels) {
        for (int32_t i = 0; i < f_scriptDecoupe->GetCount(); ++i) {
            T_BlocScriptDecoupe& bloc = *f_scriptDecoupe->get_element(i);
            if (group_matches(bloc.f_groupeTissuScript, p_old, p_all))
                bloc.f_groupeTissuScript = p_new;
            // The main and secondary groups are tested separately, so a block may have one renamed
            // and the other kept.
            if (group_matches(bloc.f_groupeTissuScriptSecondaire, p_old, p_all))
                bloc.f_groupeTissuScriptSecondaire = p_new;
        }
        if (typePlan == kPlanKindFibres)
            rename_groups(*f_liste_infosPanneaux, GetNbPanneaux(), p_old, p_new, p_all);
    }
    // Layers and branches are visited even when this zone carries no groups itself.
    for (int32_t i = 0; i < f_layers->GetCount(); ++i)
        f_layers->get_element(i)->RemplacerMaterialGroups(p_old, p_new, p_all, p_Panels, p_InternalPatches);
    if (f_branche_a)
        f_branche_a->RemplacerMaterialGroups(p_old, p_new, p_all, p_Panels, p_InternalPatches);
    if (f_branche_b)
        f_branche_b->RemplacerMaterialGroups(p_old, p_new, p_all, p_Panels, p_InternalPatches);
}

} // namespace tv
