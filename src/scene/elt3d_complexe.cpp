/*
 * Groups 3D elements into a tree and applies to a whole subtree what is asked of one element:
 * colours, searches, saving, scaling, mass, copying. The child list owns its elements, apart from
 * borrowed ones, which it records separately and must release instead of destroying. A composite
 * usually handles itself through t_element3D and then passes the call to its children, building
 * the frame on the way down; a failed visibility test generally cuts off the whole branch.
 * t_repere_cplx adds a translation and a rotation, which ReInitFromParams turns into its position.
 * The last functions copy or build plain groups one part at a time, with a callback before each
 * part.
 */
#include "scene/elt3d_complexe.h"

#include "foundation/mat44.h"
#include "foundation/tokenisers.h"
#include "foundation/tolerances.h"
#include "foundation/units.h"
#include "foundation/vect_math.h"
#include "platform/codecs.h"
#include "platform/string_list.h"
#include "scene/pelt.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace tv {

// ---- t_liste_elements_3d ----------------------------------------------------------------------

t_liste_elements_3d::t_liste_elements_3d(const t_liste_elements_3d& p_source) : TOwnedList<t_element3D>() {
    // A deep copy that keeps order and nil slots. The new list starts without any borrowed record,
    // so an element the source had only borrowed is copied here and the copy is owned.
    for (int32_t i = 0; i < p_source.GetCount(); ++i) {
        const t_element3D* element = p_source.get_element(i);
        Add(element ? element->get_copy() : nullptr);
    }
}

t_liste_elements_3d::~t_liste_elements_3d() {
    // This has to run before the base destroys its pointers: the borrowed elements sit in the same
    // unique_ptr slots as the owned ones and would be deleted with them.
    vider();
}

int32_t t_liste_elements_3d::ajouter_emprunte(t_element3D& p_element) {
    // The element goes into an ordinary owning slot, and this record is all that tells it from an
    // owned one. Code that empties a slot must therefore ask est_emprunte first. The lender keeps
    // ownership and must keep the element alive as long as the list holds it.
    f_empruntes.push_back(&p_element);
    return Add(std::unique_ptr<t_element3D>(&p_element));
}

bool t_liste_elements_3d::est_emprunte(const t_element3D* p_element) const {
    return p_element != nullptr &&
           std::find(f_empruntes.begin(), f_empruntes.end(), p_element) != f_empruntes.end();
}

void t_liste_elements_3d::LacherEmprunte(int32_t p_indice) {
    // The caller must have checked that the slot exists and is borrowed. The pointer is released
    // before the slot is erased, since erasing a slot that still holds it would delete the
    // lender's element.
    t_element3D* element = f_items[static_cast<size_t>(p_indice)].release();
    f_items.erase(f_items.begin() + p_indice);
    // Just one record is removed. An element borrowed twice has two, and the slot that remains
    // must still be recognised as borrowed.
    if (const auto found = std::find(f_empruntes.begin(), f_empruntes.end(), element);
        found != f_empruntes.end())
        f_empruntes.erase(found);
}

void t_liste_elements_3d::vider() {
    // Runs backwards because LacherEmprunte erases the slot, which moves the later ones down but
    // leaves the lower indices valid. What is left for Clear to destroy is owned.
    for (int32_t i = GetCount() - 1; i >= 0; --i)
        if (est_emprunte(f_items[static_cast<size_t>(i)].get()))
            LacherEmprunte(i);
    Clear();
}

void t_liste_elements_3d::set_element(int32_t p_indice, std::unique_ptr<t_element3D> p_element) {
    if (p_indice < 0)
        throw EListError::IndexOutOfBounds(p_indice);
    // Any index at or past the end appends, without filling the gap: on a list of 3, index 7 puts
    // the element at place 3.
    if (p_indice >= GetCount()) {
        Add(std::move(p_element));
        return;
    }
    // Assigning over a borrowed slot would delete the lender's element, so it is released and the
    // new one inserted at the same place. For an owned slot the assignment destroys the old
    // element, which is intended, and pointers to it become invalid.
    if (est_emprunte(f_items[static_cast<size_t>(p_indice)].get())) {
        LacherEmprunte(p_indice);
        Insert(p_indice, std::move(p_element));
    } else {
        f_items[static_cast<size_t>(p_indice)] = std::move(p_element);
    }
}

int32_t t_liste_elements_3d::indice(const t_element3D* p_element) const {
    // Compares addresses, not names. A null argument matches the first nil slot, which is why
    // retirer turns null away before it calls this.
    for (int32_t i = 0; i < GetCount(); ++i)
        if (f_items[static_cast<size_t>(i)].get() == p_element)
            return i;
    return -1;
}

std::unique_ptr<t_element3D> t_liste_elements_3d::retirer(const t_element3D* p_element) {
    if (!p_element)
        return nullptr;
    // An element that is not in the list gives -1 here, and retirer_at_indice answers that with
    // null.
    return retirer_at_indice(indice(p_element));
}

std::unique_ptr<t_element3D> t_liste_elements_3d::retirer_at_indice(int32_t p_indice) {
    if (p_indice < 0 || p_indice >= GetCount())
        return nullptr;
    // A borrowed element does leave the list, but the caller gets null because there is no
    // ownership to hand over. Null therefore does not prove that nothing was removed: it also
    // stands for a bad index or a nil slot.
    if (est_emprunte(f_items[static_cast<size_t>(p_indice)].get())) {
        LacherEmprunte(p_indice);
        return nullptr;
    }
    return Extract(p_indice);
}

std::vector<std::unique_ptr<t_element3D>> t_liste_elements_3d::vider_sans_detruire() {
    // Takes from the end, so the result is in reverse order: A, B, C comes back as C, B, A.
    // Borrowed elements are let go and do not appear in it, while nil slots come back as null
    // entries.
    std::vector<std::unique_ptr<t_element3D>> removed;
    while (!f_items.empty()) {
        const int32_t last = GetCount() - 1;
        if (est_emprunte(f_items.back().get())) {
            LacherEmprunte(last);
            continue;
        }
        removed.push_back(std::move(f_items.back()));
        f_items.pop_back();
    }
    return removed;
}

// ---- t_elt3d_complexe: life cycle and plain operations ----------------------------------------

t_elt3d_complexe::t_elt3d_complexe() = default;

t_elt3d_complexe::~t_elt3d_complexe() = default;

// Copying f_elements copies the whole subtree, so the new group shares no child with the source.
t_elt3d_complexe::t_elt3d_complexe(const t_elt3d_complexe& p_source)
    : t_element3D(p_source), f_elements(p_source.f_elements), f_locked(p_source.f_locked),
      f_enableSelectIfLocked(p_source.f_enableSelectIfLocked),
      f_DisplayAllChildElems(p_source.f_DisplayAllChildElems),
      f_SaveAlsoHiddenChildElems(p_source.f_SaveAlsoHiddenChildElems) {}

// Same as the copy above but with an empty child list, which copy_part_by_part then fills. A field
// added to the class has to be copied in both constructors, or the two kinds of copy will differ.
t_elt3d_complexe::t_elt3d_complexe(const t_elt3d_complexe& p_source, ChildrenLeftOut)
    : t_element3D(p_source), f_locked(p_source.f_locked),
      f_enableSelectIfLocked(p_source.f_enableSelectIfLocked),
      f_DisplayAllChildElems(p_source.f_DisplayAllChildElems),
      f_SaveAlsoHiddenChildElems(p_source.f_SaveAlsoHiddenChildElems) {}

std::unique_ptr<t_element3D> t_elt3d_complexe::get_copy() const {
    return std::unique_ptr<t_element3D>(new t_elt3d_complexe(*this));
}

namespace {

// The children, skipping nil slots a caller may have left.
template <class F> void for_each_child(const t_liste_elements_3d& p_elements, F&& p_action) {
    // The count is read again at each turn and the walk goes by index, so an action that removed a
    // child from this list would make the walk miss the one after it.
    for (int32_t i = 0; i < p_elements.GetCount(); ++i)
        if (t_element3D* child = p_elements.get_element(i))
            p_action(*child);
}

} // namespace

int32_t t_elt3d_complexe::ajouter_element(std::unique_ptr<t_element3D> p_element) {
    return f_elements.ajouter(std::move(p_element));
}

int32_t t_elt3d_complexe::ajouter_element_emprunte(t_element3D& p_element) {
    return f_elements.ajouter_emprunte(p_element);
}

std::unique_ptr<t_element3D> t_elt3d_complexe::retirer_element(const t_element3D* p_element) {
    return f_elements.retirer(p_element);
}

std::unique_ptr<t_element3D> t_elt3d_complexe::retirer_element_at_indice(int32_t p_indice) {
    return f_elements.retirer_at_indice(p_indice);
}

// Looks among the direct children first, then goes depth first into the composites. The element
// the search starts from has no parent here, hence null for itself, as for an element outside the
// subtree.
t_elt3d_complexe* t_elt3d_complexe::parent_element(const t_element3D* p_element) {
    if (p_element == this)
        return nullptr;
    if (f_elements.indice(p_element) >= 0)
        return this;
    // On a nil slot the dynamic_cast gives null, so no separate test is needed.
    for (int32_t i = 0; i < f_elements.GetCount(); ++i)
        if (auto* composite = dynamic_cast<t_elt3d_complexe*>(f_elements.get_element(i)))
            if (t_elt3d_complexe* found = composite->parent_element(p_element))
                return found;
    return nullptr;
}

std::unique_ptr<t_element3D> t_elt3d_complexe::retirer_element_global(const t_element3D* p_element) {
    t_elt3d_complexe* parent = parent_element(p_element);
    // Removal goes through the list that really holds the element, at whatever depth. For a
    // borrowed element the result is null although it has been removed.
    return parent ? parent->retirer_element(p_element) : nullptr;
}

void t_elt3d_complexe::ResetIdentificateurRecurse() {
    // Clears the names of composites only; meshes and other leaves keep theirs.
    f_identificateur.clear();
    for_each_child(f_elements, [](t_element3D& child) {
        if (auto* composite = dynamic_cast<t_elt3d_complexe*>(&child))
            composite->ResetIdentificateurRecurse();
    });
}

void t_elt3d_complexe::SetProjectionTexture(const t_projectionTexture& p_projection) {
    for_each_child(f_elements, [&](t_element3D& child) {
        // The group stores nothing itself: the projection goes to the meshes at all depths, and
        // children of other kinds are left as they are.
        if (auto* mesh = dynamic_cast<t_3dFilaire*>(&child))
            mesh->SetprojectionTexture(p_projection);
        else if (auto* composite = dynamic_cast<t_elt3d_complexe*>(&child))
            composite->SetProjectionTexture(p_projection);
    });
}

void t_elt3d_complexe::FillListeElemsWithTexture(ElementRefs& pv_liste) {
    if (HasTexture())
        pv_liste.push_back(this);
    for_each_child(f_elements, [&](t_element3D& child) {
        // A nested composite adds itself at the start of its own call, so only the other children
        // are tested here; testing both would list it twice.
        if (auto* composite = dynamic_cast<t_elt3d_complexe*>(&child))
            composite->FillListeElemsWithTexture(pv_liste);
        else if (child.HasTexture())
            pv_liste.push_back(&child);
    });
}

void t_elt3d_complexe::SetZOffset(float p_valeur) {
    for_each_child(f_elements, [&](t_element3D& child) {
        // Reaches direct mesh children only. Unlike SetProjectionTexture, it does not go down into
        // nested composites.
        if (auto* mesh = dynamic_cast<t_3dFilaire*>(&child))
            mesh->SetZOffset(p_valeur);
    });
}

void t_elt3d_complexe::FillListePoints(t_liste_vect3& pv_points, const t_mat44& p_repere,
                                       bool p_seulementVisibles) {
    if (!PassesVisibility(p_seulementVisibles))
        return;
    // The group's frame becomes the outer frame of its children, so each level adds its own
    // placement and the points end up in the coordinates of the first p_repere.
    const t_mat44 frame = GetFrame(p_repere);
    for_each_child(f_elements, [&](t_element3D& child) {
        if (auto* mesh = dynamic_cast<t_3dFilaire*>(&child))
            mesh->FillListePoints(pv_points, frame, p_seulementVisibles);
        else if (auto* composite = dynamic_cast<t_elt3d_complexe*>(&child))
            composite->FillListePoints(pv_points, frame, p_seulementVisibles);
    });
}

// ---- the element protocol ---------------------------------------------------------------------

void t_elt3d_complexe::Setcouleur(t_coulRGB p_couleur) {
    // The group keeps the colour itself through the base, then hands it to its children,
    // overwriting colours they had of their own. The setters that follow work the same way.
    t_element3D::Setcouleur(p_couleur);
    for_each_child(f_elements, [&](t_element3D& child) { child.Setcouleur(p_couleur); });
}

void t_elt3d_complexe::SetcouleurAlpha(uint8_t p_alpha) {
    t_element3D::SetcouleurAlpha(p_alpha);
    for_each_child(f_elements, [&](t_element3D& child) { child.SetcouleurAlpha(p_alpha); });
}

void t_elt3d_complexe::SetcouleurSpec(t_coul4 p_couleur) {
    t_element3D::SetcouleurSpec(p_couleur);
    for_each_child(f_elements, [&](t_element3D& child) { child.SetcouleurSpec(p_couleur); });
}

void t_elt3d_complexe::SetdessinerCouleurs(bool p_value) {
    t_element3D::SetdessinerCouleurs(p_value);
    for_each_child(f_elements, [&](t_element3D& child) { child.SetdessinerCouleurs(p_value); });
}

bool t_elt3d_complexe::trouve_chgt_repere(const std::string& p_nom, const t_mat44& p_repere,
                                          t_mat44& pv_repere) {
    const t_mat44 frame = GetFrame(p_repere);
    if (compare_text_ignore_case(p_nom, f_identificateur) == 0) {
        // The result includes the matching element's own placement, not just that of its parents.
        // Names are compared without letter case, and the first match in depth-first order wins.
        pv_repere = frame;
        return true;
    }
    for (int32_t i = 0; i < f_elements.GetCount(); ++i)
        if (t_element3D* child = f_elements.get_element(i))
            if (child->trouve_chgt_repere(p_nom, frame, pv_repere))
                return true;
    // A failed search overwrites the output with the identity. That is also a possible real frame,
    // so the caller must go by the returned bool and not by the matrix.
    pv_repere = mat44_identity();
    return false;
}

bool t_elt3d_complexe::trouve_chgt_repere_elem(const t_element3D* p_element, const t_mat44& p_repere,
                                               t_mat44& pv_repere) {
    const t_mat44 frame = GetFrame(p_repere);
    // The same walk as trouve_chgt_repere, but by address, so two elements with the same name
    // cannot be confused.
    if (p_element == this) {
        pv_repere = frame;
        return true;
    }
    for (int32_t i = 0; i < f_elements.GetCount(); ++i)
        if (t_element3D* child = f_elements.get_element(i))
            if (child->trouve_chgt_repere_elem(p_element, frame, pv_repere))
                return true;
    pv_repere = mat44_identity();
    return false;
}

void t_elt3d_complexe::trouve_elements_genre(const std::string& p_genre, ElementRefs& pv_liste,
                                             bool p_seulementVisibles) {
    // The genre must match exactly here, letter case included, whereas the filter of the
    // description writer ignores case. The visibility test is repeated below since a group of
    // another genre must still let its children be searched.
    if (f_genre == p_genre && PassesVisibility(p_seulementVisibles))
        pv_liste.push_back(this);
    if (!PassesVisibility(p_seulementVisibles))
        return;
    for_each_child(f_elements, [&](t_element3D& child) {
        child.trouve_elements_genre(p_genre, pv_liste, p_seulementVisibles);
    });
}

void t_elt3d_complexe::trouve_elements_classe(const std::string& p_classe, ElementRefs& pv_liste,
                                              bool p_seulementVisibles) {
    t_element3D::trouve_elements_classe(p_classe, pv_liste, p_seulementVisibles);
    // The base call has dealt with this group; from here on a group that fails the visibility test
    // hides its descendants from the search, even those that are marked visible.
    if (!PassesVisibility(p_seulementVisibles))
        return;
    for_each_child(f_elements, [&](t_element3D& child) {
        child.trouve_elements_classe(p_classe, pv_liste, p_seulementVisibles);
    });
}

void t_elt3d_complexe::trouve_elements_repere_cplx(ElementRefs& pv_liste, bool p_seulementVisibles) {
    // The cast also accepts classes derived from t_repere_cplx. A plain composite is not listed
    // itself, but its children are still searched.
    if (dynamic_cast<t_repere_cplx*>(this) && PassesVisibility(p_seulementVisibles))
        pv_liste.push_back(this);
    if (!PassesVisibility(p_seulementVisibles))
        return;
    for_each_child(f_elements, [&](t_element3D& child) {
        child.trouve_elements_repere_cplx(pv_liste, p_seulementVisibles);
    });
}

void t_elt3d_complexe::trouve_elements_identContientString(const std::string& p_texte, ElementRefs& pv_liste,
                                                           bool p_seulementVisibles, bool p_plusieursElements,
                                                           bool p_recurseDansVerrouilles) {
    t_element3D::trouve_elements_identContientString(p_texte, pv_liste, p_seulementVisibles,
                                                     p_plusieursElements, p_recurseDansVerrouilles);
    // A search for a single element stops going down as soon as the list holds something, so the
    // list must be empty when such a search starts. A locked group can still be found itself, by
    // the base call, but its content is searched only if p_recurseDansVerrouilles is set.
    if (!PassesVisibility(p_seulementVisibles) || (!p_plusieursElements && !pv_liste.empty()) ||
        (!p_recurseDansVerrouilles && f_locked))
        return;
    for_each_child(f_elements, [&](t_element3D& child) {
        child.trouve_elements_identContientString(p_texte, pv_liste, p_seulementVisibles, p_plusieursElements,
                                                  p_recurseDansVerrouilles);
    });
}

TStringList& t_elt3d_complexe::Liste(TStringList& p_liste, int32_t p_niveau,
                                     const std::string& p_indentation) {
    t_element3D::Liste(p_liste, p_niveau, p_indentation);
    // The level rises by one at each depth, so the listing can show the tree; the list returned is
    // the one passed in.
    for_each_child(f_elements,
                   [&](t_element3D& child) { child.Liste(p_liste, p_niveau + 1, p_indentation); });
    return p_liste;
}

void t_elt3d_complexe::set_vecteur_eclatement(t_vect3 p_value) {
    t_element3D::set_vecteur_eclatement(p_value);
    for_each_child(f_elements, [&](t_element3D& child) { child.set_vecteur_eclatement(p_value); });
}

void t_elt3d_complexe::SetUseTransparency(bool p_value) {
    t_element3D::SetUseTransparency(p_value);
    for_each_child(f_elements, [&](t_element3D& child) { child.SetUseTransparency(p_value); });
}

void t_elt3d_complexe::SetDraw3dOutline(bool p_value) {
    t_element3D::SetDraw3dOutline(p_value);
    for_each_child(f_elements, [&](t_element3D& child) { child.SetDraw3dOutline(p_value); });
}

void t_elt3d_complexe::SetLayerEclatement(uint8_t p_value) {
    t_element3D::SetLayerEclatement(p_value);
    for_each_child(f_elements, [&](t_element3D& child) { child.SetLayerEclatement(p_value); });
}

t_element3D* t_elt3d_complexe::trouve_element(const std::string& p_nom, bool /*p_seulementDansEnfants*/) {
    // The group's own name is tested whatever the second argument says. With duplicate names the
    // group comes before its children, and an earlier child's whole subtree before the next child.
    // The pointer returned is still owned by the tree.
    if (compare_text_ignore_case(p_nom, f_identificateur) == 0)
        return this;
    for (int32_t i = 0; i < f_elements.GetCount(); ++i)
        if (t_element3D* child = f_elements.get_element(i))
            if (t_element3D* found = child->trouve_element(p_nom, false))
                return found;
    return nullptr;
}

bool t_elt3d_complexe::IsElementVisible(const t_element3D* p_element) const {
    if (p_element == this)
        return f_aDessiner;
    // A hidden group hides everything below it: a visible mesh in a hidden group gives false. The
    // answer is also false for an element that is not in this subtree.
    if (!f_aDessiner)
        return false;
    for (int32_t i = 0; i < f_elements.GetCount(); ++i)
        if (const t_element3D* child = f_elements.get_element(i))
            if (child->IsElementVisible(p_element))
                return true;
    return false;
}

void t_elt3d_complexe::UpdateCouleur(t_coulRGB p_couleur, uint8_t p_alpha, t_coul4 p_couleurSpec,
                                     bool p_recurse) {
    t_element3D::UpdateCouleur(p_couleur, p_alpha, p_couleurSpec, p_recurse);
    // Without p_recurse only the group's own colours change, in contrast to Setcouleur, which
    // always goes down.
    if (p_recurse)
        for_each_child(f_elements, [&](t_element3D& child) {
            child.UpdateCouleur(p_couleur, p_alpha, p_couleurSpec, true);
        });
}

// The group writes nothing of its own; what reaches the stream comes from its children, one after
// the other in list order.
void t_elt3d_complexe::Ecrire_DansfichierDes(TStream& p_fichier) {
    for_each_child(f_elements, [&](t_element3D& child) { child.Ecrire_DansfichierDes(p_fichier); });
}

namespace {

// The filters of the description writer: genres left out (letter case ignored) and hidden
// elements when only visible ones are saved.
bool passes_writer_filters(const t_element3D& p_element, const TStringList* p_genresNonSauves,
                           bool p_sauverSeulementVisibles) {
    if (p_genresNonSauves) {
        for (int i = 0; i < p_genresNonSauves->GetCount(); ++i)
            if (compare_text_ignore_case((*p_genresNonSauves)[i], p_element.Getgenre()) == 0)
                return false;
    }
    // With no list of genres nothing is left out by genre. The flag read here is the element's
    // own, not that of its parents; a hidden parent is stopped earlier, in its own call.
    return !p_sauverSeulementVisibles || p_element.GetaDessiner();
}

} // namespace

void t_elt3d_complexe::Ecrire_DansStringList(TStringList& p_liste, const std::string& p_cheminDestination,
                                             const TStringList* p_genresNonSauves,
                                             bool p_sauverSeulementVisibles, bool p_inclureMaillagesCaches) {
    // Tested before the opening brace, so that an element left out writes nothing, not even an
    // empty block.
    if (!passes_writer_filters(*this, p_genresNonSauves, p_sauverSeulementVisibles))
        return;
    // The order makes the block: opening brace, the group's own lines, its children's nested
    // blocks, closing brace. A derived class can replace a single step, as t_repere_cplx does for
    // the content.
    Ecrire_DebutDansStringList(p_liste, p_inclureMaillagesCaches);
    Ecrire_ContenuDansStringList(p_liste, p_cheminDestination, p_genresNonSauves, p_sauverSeulementVisibles,
                                 p_inclureMaillagesCaches);
    Ecrire_ElementsDansStringList(p_liste, p_cheminDestination, p_genresNonSauves, p_sauverSeulementVisibles,
                                  p_inclureMaillagesCaches);
    Ecrire_FinDansStringList(p_liste, p_inclureMaillagesCaches);
}

void t_elt3d_complexe::Ecrire_DebutDansStringList(TStringList& p_liste, bool /*p_inclureMaillagesCaches*/) {
    p_liste.Add("{");
}

void t_elt3d_complexe::Ecrire_ContenuDansStringList(TStringList& p_liste,
                                                    const std::string& /*p_cheminDestination*/,
                                                    const TStringList* /*p_genresNonSauves*/,
                                                    bool /*p_sauverSeulementVisibles*/,
                                                    bool /*p_inclureMaillagesCaches*/) {
    for (const std::string& line : DesBaseLines())
        p_liste.Add(line);
    // Each of these two lines is written only in one state, so the absence of a line also carries
    // meaning: no "locked" line is an unlocked group, no "DisplayAllChildElems" line is one where
    // it is on.
    if (f_locked)
        p_liste.Add("locked=1");
    if (!f_DisplayAllChildElems)
        p_liste.Add("DisplayAllChildElems=0");
}

void t_elt3d_complexe::Ecrire_ElementsDansStringList(TStringList& p_liste,
                                                     const std::string& p_cheminDestination,
                                                     const TStringList* p_genresNonSauves,
                                                     bool p_sauverSeulementVisibles,
                                                     bool p_inclureMaillagesCaches) {
    const int32_t count = f_elements.GetCount();
    for (int32_t i = 0; i < count; ++i) {
        t_element3D* child = f_elements.get_element(i);
        // A nested group would apply the filters again by itself, but they are needed here too:
        // otherwise a child that writes nothing would still be followed by an empty line. Children
        // flagged as remade on reading are not saved.
        if (!child || child->GetrefaitALaLecture() ||
            !passes_writer_filters(*child, p_genresNonSauves, p_sauverSeulementVisibles))
            continue;
        // A second, separate visibility test, on the child's parameters and not on its drawing
        // flag. A child without parameters is kept.
        if (!f_SaveAlsoHiddenChildElems) {
            const t_pElt* params = child->GetpElt();
            if (params && !params->visible)
                continue;
        }
        child->Ecrire_DansStringList(p_liste, p_cheminDestination, p_genresNonSauves,
                                     p_sauverSeulementVisibles, p_inclureMaillagesCaches);
        // Depends on the place in the list, not on what is written next: with three children of
        // which the last is skipped, the second is still followed by an empty line.
        if (i < count - 1)
            p_liste.Add("");
    }
}

void t_elt3d_complexe::Ecrire_FinDansStringList(TStringList& p_liste, bool /*p_inclureMaillagesCaches*/) {
    p_liste.Add("}");
}

void t_elt3d_complexe::SetMatiere(t_coul4 p_ambiante, t_coul4 p_diffuse, t_coul4 p_speculaire,
                                  t_coul4 p_emission) {
    t_element3D::SetMatiere(p_ambiante, p_diffuse, p_speculaire, p_emission);
    for_each_child(f_elements, [&](t_element3D& child) {
        child.SetMatiere(p_ambiante, p_diffuse, p_speculaire, p_emission);
    });
}

void t_elt3d_complexe::invalider3D() {
    // Children first, then the group itself, the reverse of the setters above. The two
    // recalculation methods keep the same order, and so does build_part_by_part.
    for_each_child(f_elements, [](t_element3D& child) { child.invalider3D(); });
    t_element3D::invalider3D();
}

void t_elt3d_complexe::Recalculer3D() {
    for_each_child(f_elements, [](t_element3D& child) { child.Recalculer3D(); });
    t_element3D::Recalculer3D();
}

void t_elt3d_complexe::Recalculer3DSiNecessaire() {
    for_each_child(f_elements, [](t_element3D& child) { child.Recalculer3DSiNecessaire(); });
    t_element3D::Recalculer3DSiNecessaire();
}

void t_elt3d_complexe::reassigne_scene(t_element3D* p_scene) {
    t_element3D::reassigne_scene(p_scene);
    for_each_child(f_elements, [&](t_element3D& child) { child.reassigne_scene(p_scene); });
}

void t_elt3d_complexe::reassigne_elementsAnnexes(t_element3D* p_elementsAnnexes) {
    t_element3D::reassigne_elementsAnnexes(p_elementsAnnexes);
    for_each_child(f_elements,
                   [&](t_element3D& child) { child.reassigne_elementsAnnexes(p_elementsAnnexes); });
}

void t_elt3d_complexe::ScaleElem(float p_facteur, t_element3D* p_elementFixe) {
    // The same factor goes to the group and to its children; p_elementFixe is passed down
    // unchanged.
    t_element3D::ScaleElem(p_facteur, p_elementFixe);
    for_each_child(f_elements, [&](t_element3D& child) { child.ScaleElem(p_facteur, p_elementFixe); });
}

void t_elt3d_complexe::ScaleElemVect3(t_vect3 p_facteurs, bool p_scalePointsInternes, bool p_scalePosition,
                                      bool& pv_resultat) {
    // Starts from the value the caller put in, so it should be set to true before the call; a
    // group without children gives it back unchanged.
    bool all = pv_resultat;
    for_each_child(f_elements, [&](t_element3D& child) {
        bool result = true;
        child.ScaleElemVect3(p_facteurs, p_scalePointsInternes, p_scalePosition, result);
        // Every child is scaled first and its answer merged afterwards, so one refusal makes the
        // total false without stopping the others. Each gets a fresh true, since a nested group
        // starts from the value it receives.
        all = all && result;
    });
    pv_resultat = all;
}

void t_elt3d_complexe::FusionnerDans3DFilaire(const t_mat44& p_repere, t_3dFilaire& p_destination,
                                              bool p_seulementVisibles) {
    // Either test leaves out the whole branch, the same condition as for the 2005 DXF export.
    if (!PassesVisibility(p_seulementVisibles) || !f_ensemble_a_dessiner.Contains(DrawPart::DMAILLAGE))
        return;
    const t_mat44 frame = GetFrame(p_repere);
    for_each_child(f_elements, [&](t_element3D& child) {
        child.FusionnerDans3DFilaire(frame, p_destination, p_seulementVisibles);
    });
}

void t_elt3d_complexe::FillListePoly(t_liste_polygone_3d& pv_polys, t_liste_Color* pv_couleurs,
                                     const t_mat44& p_repere, bool p_seulementVisibles) {
    if (!PassesVisibility(p_seulementVisibles))
        return;
    const t_mat44 frame = GetFrame(p_repere);
    for_each_child(f_elements, [&](t_element3D& child) {
        // Only meshes and composites are asked for polygons; other kinds of child are passed over.
        if (dynamic_cast<t_3dFilaire*>(&child) || dynamic_cast<t_elt3d_complexe*>(&child))
            child.FillListePoly(pv_polys, pv_couleurs, frame, p_seulementVisibles);
    });
}

void t_elt3d_complexe::MAJElementDependant(const std::string& p_nouveauNom, const t_element3D* p_element,
                                           const TStringList* p_nomsAncragesInitiaux,
                                           const TStringList* p_nomsAncragesModifies) {
    t_element3D::MAJElementDependant(p_nouveauNom, p_element, p_nomsAncragesInitiaux, p_nomsAncragesModifies);
    // A locked group updates its own dependence, but its content is left alone. The two
    // replacement methods that follow have no such test and go through locks.
    if (f_locked)
        return;
    for_each_child(f_elements, [&](t_element3D& child) {
        child.MAJElementDependant(p_nouveauNom, p_element, p_nomsAncragesInitiaux, p_nomsAncragesModifies);
    });
}

void t_elt3d_complexe::RemplacerNomElementDependant(const std::string& p_ancienNom,
                                                    const std::string& p_nouveauNom,
                                                    const TStringList* p_nomsAncragesInitiaux,
                                                    const TStringList* p_nomsAncragesModifies) {
    t_element3D::RemplacerNomElementDependant(p_ancienNom, p_nouveauNom, p_nomsAncragesInitiaux,
                                              p_nomsAncragesModifies);
    for_each_child(f_elements, [&](t_element3D& child) {
        child.RemplacerNomElementDependant(p_ancienNom, p_nouveauNom, p_nomsAncragesInitiaux,
                                           p_nomsAncragesModifies);
    });
}

void t_elt3d_complexe::RemplacerRefElementDependant(const std::string& p_ancienneRef,
                                                    const std::string& p_ancienneRefInterne,
                                                    const std::string& p_nouvelleRef,
                                                    const std::string& p_nouvelleRefInterne) {
    t_element3D::RemplacerRefElementDependant(p_ancienneRef, p_ancienneRefInterne, p_nouvelleRef,
                                              p_nouvelleRefInterne);
    for_each_child(f_elements, [&](t_element3D& child) {
        child.RemplacerRefElementDependant(p_ancienneRef, p_ancienneRefInterne, p_nouvelleRef,
                                           p_nouvelleRefInterne);
    });
}

void t_elt3d_complexe::GetRefElementDependants(TStringList& pv_noms, bool p_recurse,
                                               bool p_seulementSiVisible,
                                               TStringList* pv_nomsElementsCorrespondants) {
    // The group has no reference of its own to report, so without p_recurse nothing is added to
    // the list.
    if (!p_recurse || !PassesVisibility(p_seulementSiVisible))
        return;
    for_each_child(f_elements, [&](t_element3D& child) {
        child.GetRefElementDependants(pv_noms, p_recurse, p_seulementSiVisible,
                                      pv_nomsElementsCorrespondants);
    });
}

void t_elt3d_complexe::GetRefInterneElementDependants(TStringList& pv_noms, bool p_recurse,
                                                      bool p_seulementSiVisible) {
    if (!p_recurse || !PassesVisibility(p_seulementSiVisible))
        return;
    for_each_child(f_elements, [&](t_element3D& child) {
        child.GetRefInterneElementDependants(pv_noms, p_recurse, p_seulementSiVisible);
    });
}

void t_elt3d_complexe::CheckNomsEnDouble(t_element3D* p_sceneSource, t_element3D* p_sceneCible) {
    t_element3D::CheckNomsEnDouble(p_sceneSource, p_sceneCible);
    for_each_child(f_elements,
                   [&](t_element3D& child) { child.CheckNomsEnDouble(p_sceneSource, p_sceneCible); });
}

void t_elt3d_complexe::LisserNormalesFacettes(float p_seuilAngle) {
    for_each_child(f_elements, [&](t_element3D& child) { child.LisserNormalesFacettes(p_seuilAngle); });
}

void t_elt3d_complexe::CalculeMasseEtBarycentre(const t_mat44& p_repere, int32_t p_modeInclusion,
                                                t_elt3d_complexe* p_racine, float& pv_masse,
                                                t_vect3& pv_barycentre) {
    // The base sets the results first. For a hidden group they stay as the base left them;
    // otherwise the children's totals replace them below.
    t_element3D::CalculeMasseEtBarycentre(p_repere, p_modeInclusion, p_racine, pv_masse, pv_barycentre);
    if (!f_aDessiner)
        return;
    const t_mat44 frame = GetFrame(p_repere);
    double total = 0;
    double sum[3] = {0, 0, 0};
    for_each_child(f_elements, [&](t_element3D& child) {
        float mass = 0;
        t_vect3 centre{0, 0, 0};
        // The children get this group's frame, and their centres are then averaged as they come
        // back, with no further transform here.
        child.CalculeMasseEtBarycentre(frame, p_modeInclusion, p_racine, mass, centre);
        total += mass;
        for (size_t k = 0; k < 3; ++k)
            sum[k] += static_cast<double>(mass) * static_cast<double>(centre[k]);
    });
    pv_masse = static_cast<float>(total);
    // The centre is the mean weighted by mass: 2 at x = 0 and 6 at x = 4 give 24 / 8 = 3. When the
    // total is negligible the divisor is 1, which avoids a division by zero; with no mass at all
    // the centre is (0, 0, 0).
    const double divisor = total > static_cast<double>(kNegligibleMass) ? total : 1.0;
    for (size_t k = 0; k < 3; ++k)
        pv_barycentre[k] = static_cast<float>(sum[k] / divisor);
}

// ---- t_repere_cplx ----------------------------------------------------------------------------

std::unique_ptr<t_element3D> t_repere_cplx::get_copy() const {
    // Without this override the inherited version would build a plain t_elt3d_complexe and lose
    // the translation and the rotation.
    return std::unique_ptr<t_element3D>(new t_repere_cplx(*this));
}

bool t_repere_cplx::LireParamValueFromLigneFichierDES(t_parametre p_param, std::string_view& pv_ligne,
                                                      bool& /*pv_continuation*/) {
    // Reads one parameter and returns true if it belongs to this class, false to tell the caller
    // it was not used. Translation and rotation are only stored here; f_position follows when
    // ReInitFromParams runs, so that must come after the reading.
    switch (p_param) {
    case t_parametre::pa_translation:
        f_translation = read_des_vect3(pv_ligne);
        return true;
    case t_parametre::pa_rotation:
        f_rotation = read_des_angles(pv_ligne);
        return true;
    case t_parametre::pa_nom:
        // As written, so that a frame's name reads back as it was saved (and the Projects menu
        // names a sub-project as before); the scene's look-ups by name ignore letter case, so that
        // names stored upper-cased still match.
        f_identificateur = read_des_text(pv_ligne, false);
        return true;
    case t_parametre::pa_visible:
        // Only the exact text "1" makes the frame visible; any other value, an empty one included,
        // hides it.
        f_aDessiner = read_line_rest(pv_ligne, false) == "1";
        return true;
    default:
        return false;
    }
}

void t_repere_cplx::Ecrire_ContenuDansStringList(TStringList& p_liste, const std::string& p_cheminDestination,
                                                 const TStringList* p_genresNonSauves,
                                                 bool p_sauverSeulementVisibles,
                                                 bool p_inclureMaillagesCaches) {
    t_elt3d_complexe::Ecrire_ContenuDansStringList(p_liste, p_cheminDestination, p_genresNonSauves,
                                                   p_sauverSeulementVisibles, p_inclureMaillagesCaches);
    // Added after the group's own lines and before the children. These are the two values
    // LireParamValueFromLigneFichierDES reads back; the matrix is not saved, as it can be rebuilt
    // from them.
    p_liste.Add("translation=(" + float_to_text(static_cast<double>(f_translation[0])) + "," +
                float_to_text(static_cast<double>(f_translation[1])) + "," +
                float_to_text(static_cast<double>(f_translation[2])) + ")");
    p_liste.Add(FormatDesRotation(f_rotation));
}

void t_repere_cplx::ReInitFromParams(bool p_recurse) {
    t_elt3d_complexe::ReInitFromParams(p_recurse);
    // f_translation and f_rotation are the source and f_position is derived from them, so a direct
    // change to either needs this call before it shows in the placement.
    f_position = mat44_from_angles_translation(f_rotation, f_translation, true);
}

void t_repere_cplx::ScaleElem(float p_facteur, t_element3D* p_elementFixe) {
    t_elt3d_complexe::ScaleElem(p_facteur, p_elementFixe);
    // The children have been scaled by the base call, so the offset must grow by the same factor
    // to keep the proportions. The rotation does not depend on size and stays as it is.
    f_translation = vect3_scale(f_translation, p_facteur);
}

// ---- plain groups, part by part --------------------------------------------------------------

t_elt3d_complexe* plain_group(t_element3D& p_element) {
    // std::as_const selects the const overload, without which this function would call itself for
    // ever. Casting const away is allowed because the element came in as non-const.
    return const_cast<t_elt3d_complexe*>(plain_group(std::as_const(p_element)));
}

const t_elt3d_complexe* plain_group(const t_element3D& p_element) {
    // The exact class name is compared because a cast alone would also accept derived composites.
    // Those count as one indivisible part, to be copied and built by their own methods.
    const std::string_view kind = p_element.GetClassName();
    if (kind != "t_elt3d_complexe" && kind != "t_repere_cplx")
        return nullptr;
    return dynamic_cast<const t_elt3d_complexe*>(&p_element);
}

int32_t plain_group_part_count(const t_elt3d_complexe& p_group) {
    int32_t count = 0;
    const t_liste_elements_3d& parts = p_group.Getelements();
    for (int32_t i = 0; i < parts.GetCount(); ++i)
        if (const t_element3D* part = parts.get_element(i)) {
            const t_elt3d_complexe* group = plain_group(*part);
            // Nested plain groups count through their parts, not for themselves: a mesh, a nil
            // slot and a frame holding two meshes give 1 + 0 + 2 = 3. For a plain group this is
            // also the number of callbacks that a full copy or build makes.
            count += group != nullptr ? plain_group_part_count(*group) : 1;
        }
    return count;
}

std::unique_ptr<t_elt3d_complexe> copy_part_by_part(const t_elt3d_complexe& p_group,
                                                    const std::function<void()>& p_beforePart) {
    std::unique_ptr<t_elt3d_complexe> copy;
    // The frame class is tested first because plain_group accepts it too, and the second branch
    // would make a plain group of it, without its translation and rotation. The exact name makes
    // the static_cast valid.
    if (p_group.GetClassName() == "t_repere_cplx")
        copy.reset(new t_repere_cplx(static_cast<const t_repere_cplx&>(p_group),
                                     t_elt3d_complexe::ChildrenLeftOut{}));
    else if (plain_group(p_group) != nullptr)
        copy.reset(new t_elt3d_complexe(p_group, t_elt3d_complexe::ChildrenLeftOut{}));
    // A composite that is not plain is copied whole by its own get_copy, as a single part with a
    // single callback.
    if (copy == nullptr) {
        p_beforePart();
        return copy_as<t_elt3d_complexe>(p_group);
    }
    // As the list's own copy: every child in order, nil slots kept, borrowed ones copied and owned.
    const t_liste_elements_3d& parts = p_group.Getelements();
    for (int32_t i = 0; i < parts.GetCount(); ++i) {
        const t_element3D* part = parts.get_element(i);
        if (part == nullptr) {
            copy->f_elements.ajouter(nullptr);
        } else if (const t_elt3d_complexe* group = plain_group(*part)) {
            // No callback for the nested group itself: its own parts announce themselves inside
            // the recursive call.
            copy->f_elements.ajouter(copy_part_by_part(*group, p_beforePart));
        } else {
            p_beforePart();
            copy->f_elements.ajouter(part->get_copy());
        }
    }
    return copy;
}

bool build_part_by_part(t_elt3d_complexe& p_group, const std::function<bool()>& p_beforePart) {
    // A composite that is not plain is built in one piece, and its Recalculer3D takes care of its
    // children.
    if (plain_group(p_group) == nullptr) {
        if (!p_beforePart())
            return false;
        p_group.Recalculer3D();
        return true;
    }
    const t_liste_elements_3d& parts = p_group.Getelements();
    for (int32_t i = 0; i < parts.GetCount(); ++i) {
        t_element3D* part = parts.get_element(i);
        if (part == nullptr)
            continue;
        if (t_elt3d_complexe* group = plain_group(*part)) {
            // A refusal at any depth ends the whole build at once. Parts already built stay built,
            // the rest are untouched, and the groups on the way up do not get their own
            // recalculation.
            if (!build_part_by_part(*group, p_beforePart))
                return false;
        } else {
            if (!p_beforePart())
                return false;
            part->Recalculer3D();
        }
    }
    // The qualified call runs the group's own step alone. A plain p_group.Recalculer3D() would go
    // through the children again and build each part a second time.
    p_group.t_element3D::Recalculer3D();
    return true;
}

} // namespace tv
