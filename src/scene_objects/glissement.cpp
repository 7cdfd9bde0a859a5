/*
 * Keeps a sliding link's parameters in step between its description line, the lists of names it
 * depends on and the structural model. The track and the point pairs share one numbering, with 0
 * for the track and i + 1 for pair i, and the methods that list names and those that replace them
 * must agree on it. The element list sets the number of pairs; where an anchor is lacking, an
 * empty name stands in. Nothing is meshed, and the export looks up objects already in the
 * structural list, so the track and the points have to be there first.
 */
#include "scene_objects/glissement.h"

#include "foundation/tokenisers.h"
#include "foundation/units.h"
#include "platform/text_utils.h"
#include "rig/structural_elements.h"
#include "rig/structural_model.h"
#include "scene/des_appearance.h"

namespace tv {

namespace {

// Takes the next value off the line and advances it, so the order of calls is the order of the
// fields.
std::string next_name(std::string_view& pv_ligne) {
    return ascii_upper(trim_text(read_list_text(pv_ligne)));
}

// An index outside the list is ignored, so renaming can never lengthen one list and leave its
// partner behind.
void set_entry(TStringList& p_liste, int32_t p_indice, const std::string& p_texte) {
    if (p_indice >= 0 && p_indice < p_liste.GetCount())
        p_liste.SetStrings(p_indice, p_texte);
}

} // namespace

// ---- t_pGlissement ------------------------------------------------------------------------------

t_pGlissement::t_pGlissement() {
    // Both lists get their empty entry together, so they start with equal lengths.
    f_listeRefPt.Add("");
    f_listeRefInternePt.Add("");
}

t_pGlissement::t_pGlissement(const t_pGlissement& p_source)
    : t_pElt(p_source), f_ExcludedFromTrimmingPreProcess(p_source.GetExcludedFromTrimmingPreProcess()),
      f_LinkingCoeff(p_source.f_LinkingCoeff), f_RefTrack(p_source.f_RefTrack),
      f_listeRefPt(p_source.f_listeRefPt), f_listeRefInternePt(p_source.f_listeRefInternePt) {}

std::unique_ptr<t_pElt> t_pGlissement::get_copy() const {
    return std::make_unique<t_pGlissement>(*this);
}

void t_pGlissement::SetExcludedFromTrimmingPreProcess(bool p_value) {
    f_ExcludedFromTrimmingPreProcess = p_value;
}

bool t_pGlissement::GetExcludedFromTrimmingPreProcess() const {
    return f_ExcludedFromTrimmingPreProcess;
}

void t_pGlissement::DES_InitFromLigneDescription(std::string_view p_ligne) {
    // Clearing also removes the empty pair made by the constructor, which would otherwise come
    // before the pairs read.
    f_listeRefPt.Clear();
    f_listeRefInternePt.Clear();
    // With no bracket the line is emptied, so the reads below find no values instead of taking
    // stray text for names.
    if (!skip_to_open_bracket(p_ligne))
        p_ligne = {};
    f_RefTrack = next_name(p_ligne);
    // For "(t1, 2, a, p1, b, p2, 1, 500)" the track is T1, n is 2, the pairs are A with P1 and B
    // with P2, the flag is set and the coefficient is 500. A count of zero or less gives no pairs.
    const int32_t n = read_line_int_opt(p_ligne, false, 0, false);
    // The count never runs past the pairs the line holds.
    for (int32_t i = 0; i < n && des_list_has_values(p_ligne); ++i) {
        f_listeRefPt.Add(next_name(p_ligne));
        f_listeRefInternePt.Add(next_name(p_ligne));
    }
    // Only the value 1 sets the flag; any other number leaves it off.
    f_ExcludedFromTrimmingPreProcess = read_line_int_opt(p_ligne, false, 0, false) == 1;
    f_LinkingCoeff = read_line_float(p_ligne, false, 1000000.0f);
}

// Must write the fields in the order DES_InitFromLigneDescription reads them. The count comes from
// the element names and each is followed by an anchor, empty if lacking: two elements with one
// anchor still give four names, so the flag and coefficient stay in their places.
std::string glissement_description_line(const t_pGlissement& p) {
    std::string ligne =
        "description=(" + escape_list_text(p.f_RefTrack) + ", " + std::to_string(p.f_listeRefPt.GetCount());
    for (int32_t i = 0; i < p.f_listeRefPt.GetCount(); ++i)
        ligne +=
            ", " + escape_list_text(p.f_listeRefPt[i]) + ", " +
            escape_list_text(i < p.f_listeRefInternePt.GetCount() ? p.f_listeRefInternePt[i] : std::string());
    return ligne + ", " + (p.f_ExcludedFromTrimmingPreProcess ? "1" : "0") + "," +
           float_to_text(double(p.f_LinkingCoeff)) + ")";
}

// ---- t_Glissement -------------------------------------------------------------------------------

t_Glissement::t_Glissement(std::unique_ptr<t_pGlissement> p_pGlissement)
    : f_pGlissement(std::move(p_pGlissement)) {
    // The other methods dereference the parameters without a test, so a null argument is replaced
    // by default ones.
    if (!f_pGlissement)
        f_pGlissement = std::make_unique<t_pGlissement>();
    f_positionnementGlobal = true;
    t_Glissement::ReInitFromParams(true);
    // The link has no geometry, hence a centre at the origin and a bounding radius of zero.
    f_centre_local = {0, 0, 0};
    f_rayon_Englobant = 0;
    f_genre = "GLISSEMENT";
}

// Clones the parameters, so renaming a reference in the copy does not touch the source.
t_Glissement::t_Glissement(const t_Glissement& p_source)
    : t_ElementRig(p_source), f_pGlissement(std::make_unique<t_pGlissement>(*p_source.f_pGlissement)) {
    f_positionnementGlobal = true;
}

t_Glissement::~t_Glissement() = default;

std::unique_ptr<t_element3D> t_Glissement::get_copy() const {
    return std::unique_ptr<t_element3D>(new t_Glissement(*this));
}

t_pElt* t_Glissement::GetpElt() const {
    return f_pGlissement.get();
}

bool t_Glissement::GetExcludedFromTrimmingPreProcess() const {
    return f_pGlissement->GetExcludedFromTrimmingPreProcess();
}

void t_Glissement::Ecrire_DansStringList(TStringList& p_liste, const std::string& /*p_cheminDestination*/,
                                         const TStringList* /*p_genresNonSauves*/,
                                         bool /*p_sauverSeulementVisibles*/,
                                         bool /*p_inclureMaillagesCaches*/) {
    p_liste.Add("[GLISSEMENT");
    for (const std::string& ligne : DesBaseLines())
        p_liste.Add(ligne);
    for (const std::string& ligne : des_appearance_lines(*f_pGlissement, false))
        p_liste.Add(ligne);
    p_liste.Add(glissement_description_line(*f_pGlissement));
    p_liste.Add("]");
}

void t_Glissement::GetRefElementDependants(TStringList& pv_noms, bool /*p_recurse*/,
                                           bool p_seulementSiVisible,
                                           TStringList* pv_nomsElementsCorrespondants) {
    // A hidden link returns before adding anything, the track included, so both lists stay as the
    // caller passed them.
    if (p_seulementSiVisible && !f_aDessiner)
        return;
    const t_pGlissement& p = *f_pGlissement;
    pv_noms.Add(p.f_RefTrack);
    for (int32_t i = 0; i < p.f_listeRefPt.GetCount(); ++i)
        pv_noms.Add(p.f_listeRefPt[i]);
    // The bound is inclusive to give one entry for the track and one for each point: two points
    // add three names here, matching the three added above.
    if (pv_nomsElementsCorrespondants != nullptr)
        for (int32_t i = 0; i <= p.f_listeRefPt.GetCount(); ++i)
            pv_nomsElementsCorrespondants->Add(p.nom);
}

void t_Glissement::GetRefInterneElementDependants(TStringList& pv_noms, bool /*p_recurse*/,
                                                  bool p_seulementSiVisible) {
    if (p_seulementSiVisible && !f_aDessiner)
        return;
    const t_pGlissement& p = *f_pGlissement;
    // Holds the track's place, so that entry i here belongs to entry i of GetRefElementDependants.
    pv_noms.Add("");
    for (int32_t i = 0; i < p.f_listeRefPt.GetCount(); ++i)
        pv_noms.Add(i < p.f_listeRefInternePt.GetCount() ? p.f_listeRefInternePt[i] : std::string());
}

// Takes the positions at which GetRefElementDependants adds names: 2 renames the second point's
// element. A negative index reaches set_entry, which ignores it.
void t_Glissement::SetNomRefElementDependant(int32_t p_indice, const std::string& p_nouveauNom) {
    if (p_indice == 0)
        f_pGlissement->f_RefTrack = p_nouveauNom;
    else
        set_entry(f_pGlissement->f_listeRefPt, p_indice - 1, p_nouveauNom);
}

void t_Glissement::SetNomRefInterneElementDependant(int32_t p_indice, const std::string& p_nouveauNom) {
    // Index 0 is the track, which has no anchor, so it is passed over.
    if (p_indice > 0)
        set_entry(f_pGlissement->f_listeRefInternePt, p_indice - 1, p_nouveauNom);
}

// Only marks the mesh as built, since there are no nodes to allocate.
void t_Glissement::BuildMesh() {
    invalider3D();
    f_maillage_Ok = true;
}

bool t_Glissement::RefusesCSTExport(const CSTExportContext& p_export) const {
    // The structural list is not demanded here because ExportCSTObjects tests for it itself.
    return IsCSTExportRefused(*this, p_export, {.needsStructuralList = false});
}

// Every path returns true: a link with no model, list, track name or exported line is left out
// without being reported as a failure.
bool t_Glissement::ExportCSTObjects(const CSTExportContext& p_export) {
    const std::string id = Getidentificateur();
    t_CST_listeObject* liste = GetCSTList(p_export);
    const t_pGlissement& p = *f_pGlissement;
    if (p_export.SuiviModel == nullptr || liste == nullptr || p.f_RefTrack.empty())
        return true;
    // The line found may be of either kind. A contact segment is enough for the link to be
    // exported, but the cast further down then leaves the track field null.
    t_element3D* ligne = liste->RechercheRLSorBLSEGByIdent(p.f_RefTrack, true, true);
    if (ligne == nullptr)
        return true;
    auto gld = std::make_unique<t_CST_GLD>();
    gld->source = id;
    gld->nomCST = id;
    gld->kgli = p.f_LinkingCoeff;
    gld->alreadyInitialised = true;
    // A point whose node is not found is skipped, so the link may hold fewer nodes than there are
    // pairs, or none, and is still added.
    for (int32_t i = 0; i < p.f_listeRefPt.GetCount(); ++i) {
        const std::string point =
            i < p.f_listeRefInternePt.GetCount() ? p.f_listeRefInternePt[i] : std::string();
        if (t_CST_PT* noeud = liste->RecherchePTDPTSByIdent(
                MakeCSTNodeIdent(p.f_listeRefPt[i], point, p_export.SuiviModel->f_modelType), true, true,
                true))
            gld->listePtsGlissants.push_back(noeud);
    }
    // A contact line segment has no place in the link's track field.
    gld->RailRef = dynamic_cast<t_CST_RLS*>(ligne);
    // Ownership passes to the list here, so the link must be completely filled in before this
    // call.
    liste->ajouter_element(std::move(gld));
    return true;
}

} // namespace tv
