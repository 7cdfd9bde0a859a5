/*
 * Keeps a boat's rig, sails and positionings in step. The rig is a tree that owns its elements,
 * while the positioning list is a flat set of borrowed pointers into that tree, and a sail names
 * its positioning by an index in that list. Rig text is read into the tree, sometimes through a
 * temporary frame, then the flat list is rebuilt and the sails' indices are moved to follow the
 * same objects. A change to the tree therefore has to be followed by that rebuild before an index
 * is used again. The text last read is kept beside the rig until an edit makes it stale. Searches
 * by reference find the elements that hang on sails, directly or through other elements, so that
 * they can be built again.
 */
#include "boat/bateau.h"

#include "boat/positioning/support_triangu.h"
#include "boat/positioning/tri_cordes.h"
#include "boat/sail/voile_design_io.h"
#include "boat/sail/voile_sk.h"
#include "platform/text_utils.h"
#include "scene/des_reader.h"
#include "scene/elt3d_complexe.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace tv {

namespace {

// Three bytes in UTF-8, so its size() is 3 although it shows as a single character.
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";
// The root carries this name from construction or a reset until InitialiserRig gives it the
// caller's identifier.
constexpr std::string_view kNomRacineRig = "ROOT";

// The positioning kinds, in the order the boat lists them.
constexpr std::array<std::string_view, 12> kGenresTriangu = {
    "GEOGENOA",  "TRISO3",      "GEOMAIN",     "GEOCHORD",  "GEOATTACH", "GEOGENOA4",
    "GEOGENOA5", "GEOCHORDASY", "TRIWINDSURF", "GEOGENOA6", "GEOMAIN4",  "GEOASY2"};

// Depth first, a composite before its children.
template <class Visit> void parcourir(t_element3D& p_element, Visit&& p_visit) {
    // The visitor also receives composites, so a caller interested in leaves has to filter them
    // out itself.
    p_visit(p_element);
    if (auto* composite = dynamic_cast<t_elt3d_complexe*>(&p_element))
        for (const auto& enfant : composite->Getelements())
            parcourir(*enfant, p_visit);
}

// The parts of p_group as a build takes them, in order: plain groups walked through, any other
// element one part.
void parties_de(t_elt3d_complexe& p_group, std::vector<t_element3D*>& pv_parties) {
    // Recursion keeps the tree's order: a plain group holding A and B, followed by C, gives A, B,
    // C. The pointers are borrowed from the tree.
    const t_liste_elements_3d& elements = p_group.Getelements();
    for (int32_t i = 0; i < elements.GetCount(); ++i) {
        t_element3D* element = elements.get_element(i);
        if (element == nullptr)
            continue;
        // A composite that plain_group does not accept stays one part, and its children are not
        // listed apart.
        if (t_elt3d_complexe* groupe = plain_group(*element))
            parties_de(*groupe, pv_parties);
        else
            pv_parties.push_back(element);
    }
}

} // namespace

// The result is ordered by kind first, then by the order of the search within a kind. Adding a
// GEOGENOA therefore shifts the index of a GEOMAIN already there, which is why stored indices have
// to be mapped again after the rig changes. Elements found under a kind but not derived from
// t_triangulation are left out.
std::vector<t_triangulation*> triangulations_sous(t_element3D& p_element) {
    std::vector<t_triangulation*> liste;
    for (std::string_view genre : kGenresTriangu) {
        ElementRefs trouves;
        p_element.trouve_elements_genre(std::string(genre), trouves, false);
        for (t_element3D* element : trouves)
            if (auto* tri = dynamic_cast<t_triangulation*>(element))
                liste.push_back(tri);
    }
    return liste;
}

// Applying it twice changes nothing more: "Rig" gives "Rig…", and "Rig…" comes back as it is.
std::string AddEllipsis(std::string_view p_texte) {
    if (p_texte.ends_with(kEllipsis))
        return std::string(p_texte);
    return std::string(p_texte) + std::string(kEllipsis);
}

// Takes off one ellipsis at most, and returns a text without one unchanged.
std::string RemoveEllipsis(std::string_view p_texte) {
    if (p_texte.ends_with(kEllipsis))
        p_texte.remove_suffix(kEllipsis.size());
    return std::string(p_texte);
}

// ---- t_elt_listeVoiles --------------------------------------------------------------------------

t_elt_listeVoiles::t_elt_listeVoiles() = default;

// Takes ownership of the sail and of the native positioning; either may be null, as copie and the
// searches below test for that.
t_elt_listeVoiles::t_elt_listeVoiles(std::unique_ptr<t_VoileSk> p_voileSk,
                                     std::unique_ptr<t_tri_Cordes> p_TriNative, int32_t p_indiceTriBateau,
                                     const std::string& p_nomModele, int32_t p_AttachmentsMode,
                                     int32_t p_AttachmentsFixedPoint, int32_t p_AttachmentsOrientationPoint)
    : VoileSk(std::move(p_voileSk)), TriNative(std::move(p_TriNative)), indiceTriBateau(p_indiceTriBateau),
      NomModele(p_nomModele), AttachmentsMode(p_AttachmentsMode),
      AttachmentsFixedPoint(p_AttachmentsFixedPoint),
      AttachmentsOrientationPoint(p_AttachmentsOrientationPoint) {}

t_elt_listeVoiles::~t_elt_listeVoiles() = default;

// Makes deep copies of the sail and the positioning, so the two entries share neither. The undo
// states are not copied and stay those of this entry. p_source must be another entry, since the
// resets come before the copies.
void t_elt_listeVoiles::copie(const t_elt_listeVoiles& p_source) {
    VoileSk.reset();
    TriNative.reset();
    if (p_source.VoileSk)
        VoileSk = copy_as<t_VoileSk>(*p_source.VoileSk);
    if (p_source.TriNative)
        TriNative = copy_as<t_tri_Cordes>(*p_source.TriNative);
    // Copied as a plain number: it has a meaning only against the positioning list of the boat
    // that holds the entry.
    indiceTriBateau = p_source.indiceTriBateau;
    NomModele = p_source.NomModele;
    AttachmentsMode = p_source.AttachmentsMode;
    AttachmentsFixedPoint = p_source.AttachmentsFixedPoint;
    AttachmentsOrientationPoint = p_source.AttachmentsOrientationPoint;
    f_conserve = p_source.f_conserve;
}

// Drops states from the front until p_reste are left: with 5 states and p_reste 2, the first 3 go.
// A negative p_reste counts as 0 and empties the list, and a list already short enough is
// untouched.
void t_elt_listeVoiles::viderUndoVieux(int32_t p_reste) {
    const size_t reste = static_cast<size_t>(std::max(p_reste, 0));
    if (f_listeEtatsUndo.size() > reste)
        f_listeEtatsUndo.erase(f_listeEtatsUndo.begin(),
                               f_listeEtatsUndo.begin() +
                                   static_cast<std::ptrdiff_t>(f_listeEtatsUndo.size() - reste));
}

// ---- t_liste_voiles -----------------------------------------------------------------------------

int32_t t_liste_voiles::ajouter(std::unique_ptr<t_elt_listeVoiles> p_elt) {
    f_elements.push_back(std::move(p_elt));
    // The index of the entry just added, valid until an earlier entry is removed.
    return GetCount() - 1;
}

// Returns a borrowed pointer, null for an entry without a sail. The index is passed on without a
// range test here.
t_VoileSk* t_liste_voiles::get_voileSk(int32_t p_indice) const {
    return get_element(p_indice)->VoileSk.get();
}

t_tri_Cordes* t_liste_voiles::get_triCordes(int32_t p_indice) const {
    return get_element(p_indice)->TriNative.get();
}

// An index out of range is ignored silently, and p_val is stored without being checked against a
// positioning list.
void t_liste_voiles::set_indiceTriBateau(int32_t p_indice, int32_t p_val) {
    if (p_indice >= 0 && p_indice < GetCount())
        f_elements[Index(p_indice)]->indiceTriBateau = p_val;
}

// A null sail gives -1 even when some entry has no sail, whose null pointer would otherwise
// compare equal.
int32_t t_liste_voiles::getIndiceVoile(const t_VoileSk* p_voilesk) const {
    for (int32_t i = 0; i < GetCount(); ++i)
        if (p_voilesk && f_elements[Index(i)]->VoileSk.get() == p_voilesk)
            return i;
    return -1;
}

// The first exact match wins. The finder below compares with same_text_ascii instead, so the two
// need not agree on a name.
t_VoileSk* t_liste_voiles::RetourneVoileSuivantIdent(const std::string& p_ident) const {
    for (const auto& elt : f_elements)
        if (elt->VoileSk && elt->VoileSk->Getidentificateur() == p_ident)
            return elt->VoileSk.get();
    return nullptr;
}

// Entries after p_indice move down by one, so indices held elsewhere for them have to be adjusted.
void t_liste_voiles::supprimer_element(int32_t p_indice) {
    if (p_indice >= 0 && p_indice < GetCount())
        f_elements.erase(f_elements.begin() + p_indice);
}

// Entries are destroyed one at a time, from last to first.
void t_liste_voiles::vider() {
    while (!f_elements.empty())
        f_elements.pop_back();
}

// Hands the entries and their ownership to the caller in list order, and leaves this list empty
// and usable.
std::vector<std::unique_ptr<t_elt_listeVoiles>> t_liste_voiles::extraire_tout() {
    std::vector<std::unique_ptr<t_elt_listeVoiles>> entrees = std::move(f_elements);
    f_elements.clear();
    return entrees;
}

// ---- t_Chercheur_voileSk ------------------------------------------------------------------------

t_element3D* t_Chercheur_voileSk::trouve_element(const std::string& p_nom, bool /*p_seulementDansEnfants*/) {
    // The boat's destructor detaches the list before it destroys the sails; lookups made after
    // that find nothing instead of reaching into a dying list.
    if (!f_liste_voiles)
        return nullptr;
    for (int32_t i = 0; i < f_liste_voiles->GetCount(); ++i) {
        t_VoileSk* voile = f_liste_voiles->get_voileSk(i);
        if (voile && same_text_ascii(voile->Getidentificateur(), p_nom))
            return voile;
    }
    return nullptr;
}

// ---- t_bateau -----------------------------------------------------------------------------------

t_bateau::t_bateau()
    : f_rig(std::make_unique<t_elt3d_complexe>()),
      f_chercheurVoileSk(std::make_unique<t_Chercheur_voileSk>()) {
    // The finder borrows the sail list and the rig borrows the finder, so references in the rig
    // can resolve to sails. Both pointers are to members of this boat, which ties them to its
    // address and lifetime.
    f_rig->Setidentificateur(std::string(kNomRacineRig));
    f_chercheurVoileSk->Setliste_voiles(&f_liste_voiles);
    f_rig->reassigne_elementsAnnexes(f_chercheurVoileSk.get());
}

t_bateau::~t_bateau() {
    // The rig's elements may still look sails up through the finder while they go.
    f_chercheurVoileSk->Setliste_voiles(nullptr);
    // The sails go first, then the lists that merely borrow rig elements, and last the rig that
    // owns those elements, so no list is left pointing at destroyed ones.
    f_liste_voiles.vider();
    f_liste_triangu.vider_sans_detruire();
    f_listePtrRig.clear();
    f_rig.reset();
}

int32_t t_bateau::AjouterVoile(std::unique_ptr<t_elt_listeVoiles> p_elt) {
    // The back pointer is set before the move, because p_elt is empty afterwards.
    if (p_elt->VoileSk)
        p_elt->VoileSk->SetPointerBateau(this);
    return f_liste_voiles.ajouter(std::move(p_elt));
}

void t_bateau::ViderVoiles() {
    f_liste_voiles.vider();
}

// Empties the rig but leaves the sails. Their positioning indices are kept as numbers, so they
// will count in the list of whichever rig is read next.
void t_bateau::ResetBateau() {
    while (f_rig->Getelements().GetCount() > 0)
        f_rig->retirer_element_at_indice(f_rig->Getelements().GetCount() - 1);
    f_listeNomAncrages.Clear();
    f_listeSupportTriangu.Clear();
    // The elements were owned by the rig and went with it above; here their pointers are merely
    // forgotten.
    f_liste_triangu.vider_sans_detruire();
    f_listePtrRig.clear();
    f_rig->invalider3D();
    f_rig->Setidentificateur(std::string(kNomRacineRig));
    OublierLignesRigLues();
    f_elementsRigSautes = 0;
}

// The two texts and their flag are meaningful together, so they are dropped together whenever the
// rig no longer matches what was read.
void t_bateau::OublierLignesRigLues() {
    f_lignesRigLuesValides = false;
    f_lignesRigLues.Clear();
    f_lignesRigApresLecture.Clear();
}

// Writes the children of the root, not the root itself, so its name and path do not appear in the
// lines.
TStringList t_bateau::LignesRig(const std::string& p_destPath, bool p_includeHiddenMeshes) const {
    TStringList lignes;
    for (const auto& enfant : f_rig->Getelements())
        enfant->Ecrire_DansStringList(lignes, p_destPath, nullptr, false, p_includeHiddenMeshes);
    return lignes;
}

namespace {

// Whether the frame holds nothing but plain frames, two at least: the sub-projects of a
// combination of projects, as such a combination is saved.
bool ne_tient_que_des_reperes(const t_elt3d_complexe& p_repere) {
    const t_liste_elements_3d& enfants = p_repere.Getelements();
    if (enfants.GetCount() < 2)
        return false;
    // The comparison is on the exact type: an element of a class derived from t_repere_cplx makes
    // the answer false.
    for (int32_t i = 0; i < enfants.GetCount(); ++i)
        if (enfants.Items(i) == nullptr || typeid(*enfants.Items(i)) != typeid(t_repere_cplx))
            return false;
    return true;
}

} // namespace

// Returns the positionings brought by this reading, not those the rig already had. The flat list
// and the sails' indices are not rebuilt here; InitialiserRig does that afterwards.
std::vector<t_triangulation*> t_bateau::LireLignesRig(const TStringList& p_stringList,
                                                      const std::string& p_filename,
                                                      bool p_AjouterAuBateauExistant,
                                                      bool p_AjouterDansNouveauRepere) {
    // Adding to an empty rig is treated as a fresh reading, reset included.
    const bool ajout = p_AjouterAuBateauExistant && f_rig->Getelements().GetCount() > 0;
    if (!ajout)
        ResetBateau();
    int32_t sautes = 0;
    std::vector<t_triangulation*> lues;
    if (ajout || p_AjouterDansNouveauRepere) {
        auto repere = std::make_unique<t_repere_cplx>();
        // A file named "Rig.des" gives the frame the name "Rig…".
        repere->Setidentificateur(AddEllipsis(std::filesystem::path(p_filename).stem().string()));
        TStringList noms;
        TStringList ancrages;
        ReadDesScene("", &p_stringList, *repere, nullptr, &noms, &ancrages, p_filename, &sautes);
        // While the elements are still apart, the frame acts as their scene and their names are
        // checked against those of the rig; the rig becomes their scene after that.
        repere->reassigne_scene(repere.get());
        repere->CheckNomsEnDouble(repere.get(), f_rig.get());
        repere->reassigne_scene(f_rig.get());
        // Collected before the elements move under the root. The pointers stay good, as ownership
        // moves and the objects do not.
        lues = triangulations_sous(*repere);
        const int32_t nombre = repere->Getelements().GetCount();
        // A rig changed by the reading (added to the one shown, named, or put in a frame of its
        // own) is an edit: the lines read no longer describe it.
        bool change = ajout;
        std::vector<std::unique_ptr<t_element3D>> ajoutes;
        // A single element goes straight under the root and the temporary frame is dropped; if it
        // has no name, it takes the frame's.
        if (nombre == 1) {
            ajoutes.push_back(repere->retirer_element_at_indice(0));
            if (ajoutes.back()->Getidentificateur().empty()) {
                ajoutes.back()->Setidentificateur(repere->Getidentificateur());
                change = true;
            }
        } else if (ne_tient_que_des_reperes(*repere)) {
            // Each sub-project keeps a frame of its own under the root, where it is moved,
            // coloured and hidden on its own, as the project was saved; the new frame, which does
            // not move, would add nothing to their places.
            while (repere->Getelements().GetCount() > 0)
                ajoutes.push_back(repere->retirer_element_at_indice(0));
        } else {
            // Reached with several elements that are not all plain frames, and also with none, in
            // which case an empty frame is added.
            ajoutes.push_back(std::move(repere));
            change = true;
        }
        for (std::unique_ptr<t_element3D>& ajoute : ajoutes)
            f_rig->ajouter_element(std::move(ajoute));
        if (change) {
            OublierLignesRigLues();
            // Added to the earlier count, as the rig may now hold elements from several readings.
            // After a reset that count is 0.
            f_elementsRigSautes += sautes;
        } else {
            GarderLignesRigLues(p_stringList, sautes);
        }
    } else {
        // Without a temporary frame, elements are read directly under the root and the anchor
        // names go into the boat's own list.
        ReadDesScene("", &p_stringList, *f_rig, nullptr, nullptr, &f_listeNomAncrages, p_filename, &sautes);
        GarderLignesRigLues(p_stringList, sautes);
        lues = triangulations_sous(*f_rig);
    }
    return lues;
}

// Has to run once the elements are under f_rig, because the second text is what the rig itself
// writes at that moment. Keeping both the lines read and the lines written back gives a reference
// for the rig as read.
void t_bateau::GarderLignesRigLues(const TStringList& p_lignes, int32_t p_sautes) {
    f_lignesRigLues = p_lignes;
    f_lignesRigApresLecture = LignesRig("", false);
    f_lignesRigLuesValides = true;
    f_elementsRigSautes = p_sautes;
}

void t_bateau::InitialiserWithStringList(const TStringList* p_stringList, const std::string& p_identificateur,
                                         const std::string& p_filename, bool p_AjouterAuBateauExistant,
                                         bool p_AjouterDansNouveauRepere) {
    InitialiserRig(p_stringList, p_identificateur, p_filename, p_AjouterAuBateauExistant,
                   p_AjouterDansNouveauRepere);
}

// With null or empty lines the rig is left alone and the result is empty, yet the positioning list
// is still rebuilt and a recalculation asked for.
std::vector<t_triangulation*> t_bateau::InitialiserRig(const TStringList* p_stringList,
                                                       const std::string& p_identificateur,
                                                       const std::string& p_filename,
                                                       bool p_AjouterAuBateauExistant,
                                                       bool p_AjouterDansNouveauRepere) {
    std::vector<t_triangulation*> lues;
    if (p_stringList && p_stringList->GetCount() > 0) {
        lues =
            LireLignesRig(*p_stringList, p_filename, p_AjouterAuBateauExistant, p_AjouterDansNouveauRepere);
        f_rig->Setchemin(p_filename);
        f_rig->invalider3D();
        // Set after the reading, since a reset inside it puts the root name back. Adding to an
        // existing rig also replaces the root's path and name.
        f_rig->Setidentificateur(p_identificateur);
    }
    RetrouverTrianguFromRig();
    f_recalculerAvantDessin = true;
    return lues;
}

// Compares addresses and returns -1 when the positioning is not listed.
int32_t t_bateau::IndiceTriangu(const t_triangulation* p_tri) const {
    for (int32_t k = 0; k < f_liste_triangu.GetCount(); ++k)
        if (f_liste_triangu.get_element(k) == p_tri)
            return k;
    return -1;
}

// Rebuilds the flat list while keeping sails on the same objects. With a list of GEOGENOA, GEOMAIN
// and a sail at index 1, adding a second GEOGENOA gives GEOGENOA, GEOGENOA, GEOMAIN, and the sail
// moves to index 2.
void t_bateau::RetrouverTrianguFromRig() {
    std::vector<t_triangulation*> pointes(static_cast<size_t>(f_liste_voiles.GetCount()), nullptr);
    for (int32_t i = 0; i < f_liste_voiles.GetCount(); ++i) {
        const int32_t k = f_liste_voiles.get_indiceTriBateau(i);
        // An index outside the old list, -1 included, leaves a null here, and the sail's number is
        // then not changed below.
        if (k >= 0 && k < f_liste_triangu.GetCount())
            pointes[static_cast<size_t>(i)] = f_liste_triangu.get_element(k);
    }
    f_liste_triangu.vider_sans_detruire();
    for (t_triangulation* tri : triangulations_sous(*f_rig))
        f_liste_triangu.set_element(f_liste_triangu.GetCount(), tri);
    f_listePtrRig.clear();
    f_rig->trouve_elements_genre("RIG", f_listePtrRig, false);
    for (int32_t i = 0; i < f_liste_voiles.GetCount(); ++i) {
        t_triangulation* tri = pointes[static_cast<size_t>(i)];
        if (!tri)
            continue;
        // A positioning no longer in the rig gives -1, which marks the sail as standing on its
        // own.
        f_liste_voiles.set_indiceTriBateau(i, IndiceTriangu(tri));
    }
}

// Removes an element and releases the sails that sat on it or on something inside it. The root
// itself is not removed. Returns the parent found before the removal, or null for a null element.
t_elt3d_complexe* t_bateau::RemoveElementFromRigAndReturnParent(t_element3D* p_element) {
    int32_t k = -1;
    t_elt3d_complexe* parent = nullptr;
    if (p_element) {
        // The index and the parent are looked up first, while the element is still in the tree and
        // the list.
        if (auto* tri = dynamic_cast<t_triangulation*>(p_element))
            k = IndiceTriangu(tri);
        parent = f_rig->parent_element(p_element);
        if (p_element != f_rig.get() && parent) {
            parent->retirer_element(p_element);
            OublierLignesRigLues();
        }
        if (k >= 0)
            f_liste_triangu.SetElemToNil(k);
    }
    // This has to come before the rebuild. The entry at k is now null, so the rebuild would leave
    // a sail at number k, and it would end up on whichever positioning takes that place.
    RemoveAssociationsVoileTriangu(k);
    // Sails on positionings that went with a removed composite sit on their own again, as a
    // sail whose positioning is removed by itself does.
    std::vector<int32_t> avant;
    for (int32_t i = 0; i < f_liste_voiles.GetCount(); ++i)
        avant.push_back(f_liste_voiles.get_indiceTriBateau(i));
    RetrouverTrianguFromRig();
    // An index that was valid and became -1 shows that its positioning went with a composite.
    // Sails already released above were recorded as -1 and are not readjusted twice.
    for (int32_t i = 0; i < f_liste_voiles.GetCount(); ++i)
        if (avant[static_cast<size_t>(i)] >= 0 && f_liste_voiles.get_indiceTriBateau(i) == -1)
            Rajuster(i);
    CheckAssociationsVoilesTriangu();
    return parent;
}

void t_bateau::RemoveAssociationsVoileTriangu(int32_t p_indexTriangu) {
    // Without this test, -1 would match the sails that stand on their own and readjust them all.
    if (p_indexTriangu == -1)
        return;
    for (int32_t i = 0; i < f_liste_voiles.GetCount(); ++i)
        if (f_liste_voiles.get_indiceTriBateau(i) == p_indexTriangu) {
            f_liste_voiles.set_indiceTriBateau(i, -1);
            Rajuster(i);
        }
}

// Catches numbers past the end, such as one left from a longer list: with 3 positionings, 2 is
// kept and 3 becomes -1.
void t_bateau::CheckAssociationsVoilesTriangu() {
    for (int32_t i = 0; i < f_liste_voiles.GetCount(); ++i)
        if (f_liste_voiles.get_indiceTriBateau(i) >= f_liste_triangu.GetCount()) {
            f_liste_voiles.set_indiceTriBateau(i, -1);
            Rajuster(i);
        }
}

// Rebuilt on each call from the rig's anchors and the names of complete sails, then sorted as a
// whole. The reference is to a member that the next call, a reset or a reading changes, so a
// caller wanting to keep the names must copy them.
const TStringList& t_bateau::GetListeNomAncrages() {
    f_listeNomAncrages.Clear();
    CollectAnchorNames(*f_rig, f_listeNomAncrages, "", true, nullptr, nullptr);
    for (int32_t i = 0; i < f_liste_voiles.GetCount(); ++i)
        if (f_liste_voiles.get_element(i)->EstComplet())
            f_listeNomAncrages.Add(f_liste_voiles.get_voileSk(i)->Getidentificateur());
    f_listeNomAncrages.Sort();
    return f_listeNomAncrages;
}

// The names follow the depth-first order of the rig and are not sorted. The reference is to a
// member refilled on the next call.
const TStringList& t_bateau::GetListeSupportTriangu() {
    f_listeSupportTriangu.Clear();
    parcourir(*f_rig, [this](t_element3D& p_element) {
        if (dynamic_cast<t_SupportTriangu*>(&p_element))
            f_listeSupportTriangu.Add(p_element.Getidentificateur());
    });
    return f_listeSupportTriangu;
}

// Works in two stages: the rig is searched for elements that refer to a complete sail, and they
// are reinitialised once the searching is over.
void t_bateau::AjusterElementsDependantVoiles() {
    ElementRefs collectes;
    for (int32_t i = 0; i < f_liste_voiles.GetCount(); ++i) {
        if (!f_liste_voiles.get_element(i)->EstComplet())
            continue;
        t_VoileSk* voile = f_liste_voiles.get_voileSk(i);
        parcourir(*f_rig, [&](t_element3D& p_element) {
            // Composites are passed over, but their children are still visited. An element already
            // collected for an earlier sail is skipped, so one that depends on two sails is
            // reinitialised once.
            if (dynamic_cast<t_elt3d_complexe*>(&p_element) ||
                std::ranges::find(collectes, &p_element) != collectes.end())
                return;
            ElementRefs dependants;
            TStringList refs;
            TStringList refsInternes;
            p_element.GetElementDependants(dependants, refs, refsInternes);
            bool depend = std::ranges::find(dependants, voile) != dependants.end();
            // A reference may be listed by name instead of as a resolved element, so the names are
            // compared too. The internal references are not consulted.
            for (int32_t r = 0; r < refs.GetCount() && !depend; ++r)
                depend = same_text_ascii(refs[r], voile->Getidentificateur());
            if (depend)
                collectes.push_back(&p_element);
        });
    }
    for (t_element3D* element : collectes)
        element->ReInitFromParams(true);
    if (!collectes.empty()) {
        f_rig->invalider3D();
        f_recalculerAvantDessin = true;
    }
}

// Rebuilds the parts of the rig that hang on a sail, directly or through other parts, and returns
// how many were rebuilt. A root that is not a plain group counts as one part.
int32_t t_bateau::RecalculerElementsSurVoiles() {
    std::vector<t_element3D*> parties;
    if (plain_group(*f_rig) != nullptr)
        parties_de(*f_rig, parties);
    else
        parties.push_back(f_rig.get());
    // What each part's elements refer to, resolved as their builds resolve it.
    std::unordered_map<const t_element3D*, size_t> partieDe;
    std::vector<ElementRefs> cibles(parties.size());
    for (size_t k = 0; k < parties.size(); ++k)
        parcourir(*parties[k], [&](t_element3D& p_element) {
            // Elements inside a part map to that part's index, so a reference to a nested element
            // counts as a reference to the whole part.
            partieDe[&p_element] = k;
            TStringList refs;
            TStringList refsInternes;
            p_element.GetElementDependants(cibles[k], refs, refsInternes);
        });
    std::vector<bool> surVoile(parties.size(), false);
    // Repeats until a pass marks nothing new. If part 0 hangs on part 1, part 1 on part 2 and part
    // 2 on a sail, the passes mark 2, then 1, then 0, and a fourth ends the loop. Marks are never
    // taken back, so parts that refer to each other cannot make it run forever.
    for (bool etendu = true; etendu;) {
        etendu = false;
        for (size_t k = 0; k < parties.size(); ++k) {
            if (surVoile[k])
                continue;
            for (const t_element3D* cible : cibles[k]) {
                // A target that is neither a sail nor inside a listed part has no entry here and
                // marks nothing.
                const auto partie = partieDe.find(cible);
                if (dynamic_cast<const t_VoileSk*>(cible) != nullptr ||
                    (partie != partieDe.end() && surVoile[partie->second])) {
                    surVoile[k] = true;
                    etendu = true;
                    break;
                }
            }
        }
    }
    // All invalidated first: a part built asks the parts it hangs on for a build when they need one.
    for (size_t k = 0; k < parties.size(); ++k)
        if (surVoile[k])
            parties[k]->invalider3D();
    int32_t construites = 0;
    for (size_t k = 0; k < parties.size(); ++k)
        if (surVoile[k]) {
            parties[k]->Recalculer3D();
            ++construites;
        }
    return construites;
}

// ---- t_liste_bateaux ----------------------------------------------------------------------------

int32_t t_liste_bateaux::ajouter(std::unique_ptr<t_bateau> p_bateau) {
    f_elements.push_back(std::move(p_bateau));
    return GetCount() - 1;
}

// An index out of range appends instead: on a list of 2 boats, index 5 puts the boat at index 2.
// Replacing a boat destroys the one that was there.
void t_liste_bateaux::set_bateau(int32_t p_indice, std::unique_ptr<t_bateau> p_bateau) {
    if (p_indice >= 0 && p_indice < GetCount())
        f_elements[static_cast<size_t>(p_indice)] = std::move(p_bateau);
    else
        ajouter(std::move(p_bateau));
}

// Boats after p_indice move down by one; an index out of range does nothing.
void t_liste_bateaux::supprimer(int32_t p_indice) {
    if (p_indice >= 0 && p_indice < GetCount())
        f_elements.erase(f_elements.begin() + p_indice);
}

// Boats are destroyed one by one from the last, each with its own sails and rig.
void t_liste_bateaux::vider() {
    while (!f_elements.empty())
        f_elements.pop_back();
}

} // namespace tv
