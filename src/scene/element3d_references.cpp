// How elements that refer to others by name resolve, rename and keep unique those names. These
// operations need the scene tree, so they live beside the composites.
#include "platform/codecs.h"
#include "platform/string_list.h"
#include "scene/element3d.h"
#include "scene/elt3d_complexe.h"
#include "scene/pelt.h"

namespace tv {

namespace {

// Turns the names an element holds into elements, and rewrites those names when the element they
// point to is renamed. Plain and internal references travel as two lists paired by index, so entry
// i of one belongs with entry i of the other, and setters take that same index. Lookups go through
// a null-tolerant search that widens step by step from the parent. Making a name unique runs the
// whole chain: a new name is chosen, the anchor names are derived for both names, then the source
// scene is told to replace the old ones.
t_element3D* find_in(t_element3D* p_root, const std::string& p_nom, bool p_seulementDansEnfants) {
    return p_root ? p_root->trouve_element(p_nom, p_seulementDansEnfants) : nullptr;
}

// The internal reference at an index, when the list has one.
bool internal_at(const TStringList& p_refsInternes, int32_t p_indice, std::string& pv_ref) {
    // The internal list may be shorter than the plain one, in which case pv_ref is left untouched.
    // Only the upper bound is tested, so the index must not be negative.
    if (p_indice >= p_refsInternes.GetCount())
        return false;
    pv_ref = p_refsInternes[p_indice];
    return true;
}

// The changed anchor name of an internal reference listed among the initial ones.
bool changed_anchor(const std::string& p_ref, const TStringList* p_initiaux, const TStringList* p_modifies,
                    std::string& pv_nouveau) {
    if (!p_initiaux || !p_modifies)
        return false;
    // Position links the two lists: with initial {A1, A2} and modified {B1, B2}, the reference A2
    // is found at 1 and becomes B2. A reference not listed, or with no counterpart, keeps its
    // name.
    const int position = p_initiaux->IndexOf(p_ref);
    if (position < 0 || position >= p_modifies->GetCount())
        return false;
    pv_nouveau = (*p_modifies)[position];
    return true;
}

} // namespace

bool t_element3D::IsVisibleRecurse() const {
    if (!f_aDessiner)
        return false;
    // The element's own flag can only hide it; once that is set, the scene has the last word if
    // there is one.
    if (f_scene)
        return f_scene->IsElementVisible(this);
    return true;
}

void t_element3D::GetElementDependants(ElementRefs& pv_elements, TStringList& pv_refs,
                                       TStringList& pv_refsInternes) {
    GetRefElementDependants(pv_refs, false, false, nullptr);
    GetRefInterneElementDependants(pv_refsInternes, false, false);
    // An unresolved name still adds its null entry. Skipping it would shift the later elements
    // away from their references, and MAJElementDependant would rename the wrong index.
    for (int i = 0; i < pv_refs.GetCount(); ++i)
        pv_elements.push_back(FindElementDependant(pv_refs[i]));
}

t_element3D* t_element3D::FindElementDependant(const std::string& p_nom) {
    if (p_nom.empty())
        return nullptr;
    // The first match wins, so an element under the parent hides one of the same name elsewhere in
    // the scene, and the annexes are tried last. The parent step drops out when the scene is not a
    // composite.
    auto* scene = dynamic_cast<t_elt3d_complexe*>(f_scene);
    t_elt3d_complexe* parent = scene ? scene->parent_element(this) : nullptr;
    t_element3D* found = find_in(parent, p_nom, false);
    if (!found)
        found = find_in(f_scene, p_nom, true);
    if (!found)
        found = find_in(f_elementsAnnexes, p_nom, false);
    if (!found && f_scene)
        found = find_in(f_scene->GetelementsAnnexes(), p_nom, false);
    return found;
}

t_element3D* t_element3D::GetPremierElementDependant() {
    ElementRefs elements;
    TStringList refs;
    TStringList internal;
    GetElementDependants(elements, refs, internal);
    for (t_element3D* element : elements)
        if (element)
            return element;
    return nullptr;
}

void t_element3D::MAJElementDependant(const std::string& p_nouveauNom, const t_element3D* p_element,
                                      const TStringList* p_nomsAncragesInitiaux,
                                      const TStringList* p_nomsAncragesModifies) {
    ElementRefs elements;
    TStringList refs;
    TStringList internal;
    GetElementDependants(elements, refs, internal);
    for (size_t i = 0; i < elements.size(); ++i) {
        // Without the null test, a null p_element would match every unresolved reference and
        // rename them all.
        if (!p_element || elements[i] != p_element)
            continue;
        const int32_t index = static_cast<int32_t>(i);
        SetNomRefElementDependant(index, p_nouveauNom);
        std::string ref;
        std::string changed;
        if (internal_at(internal, index, ref) &&
            changed_anchor(ref, p_nomsAncragesInitiaux, p_nomsAncragesModifies, changed))
            SetNomRefInterneElementDependant(index, changed);
    }
}

void t_element3D::RemplacerNomElementDependant(const std::string& p_ancienNom,
                                               const std::string& p_nouveauNom,
                                               const TStringList* p_nomsAncragesInitiaux,
                                               const TStringList* p_nomsAncragesModifies) {
    // Matching is on the stored text, not on resolved elements, so a reference is replaced even
    // when its name currently finds nothing.
    TStringList refs;
    TStringList internal;
    GetRefElementDependants(refs, false, false, nullptr);
    GetRefInterneElementDependants(internal, false, false);
    for (int32_t i = 0; i < refs.GetCount(); ++i) {
        if (compare_text_ignore_case(refs[i], p_ancienNom) != 0)
            continue;
        SetNomRefElementDependant(i, p_nouveauNom);
        std::string ref;
        std::string changed;
        if (internal_at(internal, i, ref) &&
            changed_anchor(ref, p_nomsAncragesInitiaux, p_nomsAncragesModifies, changed))
            SetNomRefInterneElementDependant(i, changed);
    }
}

void t_element3D::RemplacerRefElementDependant(const std::string& p_ancienneRef,
                                               const std::string& p_ancienneRefInterne,
                                               const std::string& p_nouvelleRef,
                                               const std::string& p_nouvelleRefInterne) {
    TStringList refs;
    TStringList internal;
    GetRefElementDependants(refs, false, false, nullptr);
    GetRefInterneElementDependants(internal, false, false);
    for (int32_t i = 0; i < refs.GetCount(); ++i) {
        std::string ref;
        // A missing internal reference counts as empty, so it matches an empty
        // p_ancienneRefInterne.
        if (!internal_at(internal, i, ref))
            ref.clear();
        // Both parts must match before either is written.
        if (compare_text_ignore_case(refs[i], p_ancienneRef) == 0 &&
            compare_text_ignore_case(ref, p_ancienneRefInterne) == 0) {
            SetNomRefElementDependant(i, p_nouvelleRef);
            SetNomRefInterneElementDependant(i, p_nouvelleRefInterne);
        }
    }
}

void t_element3D::CheckNomsEnDouble(t_element3D* p_sceneSource, t_element3D* p_sceneCible) {
    const std::string old_name = Getidentificateur();
    // Unnamed elements (most frames) cannot collide: there is no name to make unique.
    if (old_name.find_first_not_of(' ') == std::string::npos || !find_in(p_sceneCible, old_name, false))
        return;
    // If the target holds "Mat" and the source already holds "Matx", the result is "Matxx". The
    // source is searched too, so that the new name does not clash with a neighbour there.
    std::string new_name = old_name + "x";
    while (find_in(p_sceneCible, new_name, false) || find_in(p_sceneSource, new_name, false))
        new_name += "x";
    TStringList old_anchors;
    TStringList new_anchors;
    // Both lists come from the same call with a different name, since changed_anchor pairs them by
    // position.
    FillNomsAncragesInduitsDependantNomElem(old_name, old_anchors);
    FillNomsAncragesInduitsDependantNomElem(new_name, new_anchors);
    f_identificateur = new_name;
    if (t_pElt* params = GetpElt())
        params->nom = new_name;
    // Only the source is updated: references in the target mean the element that already bears the
    // old name there.
    if (p_sceneSource)
        p_sceneSource->RemplacerNomElementDependant(old_name, new_name, &old_anchors, &new_anchors);
}

} // namespace tv
