// The contact line-to-polyline element: its parameters and block, its references, and the contact
// it adds to an IQ structural model.
#include "scene_objects/iq_contact.h"

#include "foundation/tokenisers.h"
#include "foundation/units.h"
#include "platform/string_list.h"
#include "platform/text_utils.h"
#include "rig/structural_elements.h"
#include "rig/structural_model.h"
#include "scene/des_appearance.h"

#include <charconv>

namespace tv {

namespace {

// Reads the next list text and brings it to one form, without outer blanks and in upper case, so
// that blanks or case in the file do not matter to references read here.
std::string contact_name(std::string_view& pv_ligne) {
    return ascii_upper(trim_text(read_list_text(pv_ligne)));
}

// The batten number; a text that is not a whole integer names no batten.
int32_t batten_number(const std::string& p_texte) {
    // "12" gives 12, while "12a", an empty text and a number too large for int32_t give -1. A text
    // such as "-3" is a whole integer and gives -3, so callers must test for a negative result and
    // not just for -1.
    const std::string texte = trim_text(p_texte);
    int32_t valeur = -1;
    const char* fin = texte.data() + texte.size();
    const auto [ptr, ec] = std::from_chars(texte.data(), fin, valeur);
    return ec == std::errc() && ptr == fin && !texte.empty() ? valeur : -1;
}

} // namespace

// ---- parameters -----------------------------------------------------------------------------------------

t_pElemIQContactLineToPolyline::t_pElemIQContactLineToPolyline(const t_pElemIQContactLineToPolyline& p_source)
    : t_pElt(p_source), f_ExcludedFromTrimmingPreProcess(p_source.GetExcludedFromTrimmingPreProcess()),
      f_ContactLineID(p_source.f_ContactLineID), f_PolyLine_ParentType(p_source.f_PolyLine_ParentType),
      f_Polyline_ParentID(p_source.f_Polyline_ParentID), f_Polyline_ElemType(p_source.f_Polyline_ElemType),
      f_Polyline_ElemID(p_source.f_Polyline_ElemID), f_RefRig2PtsCable(p_source.f_RefRig2PtsCable),
      f_RefRigTrackOrCableInContact(p_source.f_RefRigTrackOrCableInContact), f_Radius(p_source.f_Radius),
      f_BulkModulus(p_source.f_BulkModulus) {}

std::unique_ptr<t_pElt> t_pElemIQContactLineToPolyline::get_copy() const {
    return std::make_unique<t_pElemIQContactLineToPolyline>(*this);
}

void t_pElemIQContactLineToPolyline::SetExcludedFromTrimmingPreProcess(bool p_value) {
    f_ExcludedFromTrimmingPreProcess = p_value;
}

bool t_pElemIQContactLineToPolyline::GetExcludedFromTrimmingPreProcess() const {
    return f_ExcludedFromTrimmingPreProcess;
}

// The ten values are read by position, in the order iq_contact_description_line writes them; a
// value added or moved in one must be added or moved in the other. Without an opening bracket the
// line is emptied, so nothing outside a group is taken for a value.
void t_pElemIQContactLineToPolyline::DES_InitFromLigneDescription(std::string_view p_ligne) {
    if (!skip_to_open_bracket(p_ligne))
        p_ligne = {};
    // Only 1 sets the flag; another number, 2 for instance, leaves it false.
    f_ExcludedFromTrimmingPreProcess = read_line_int_opt(p_ligne, true, 0, false) == 1;
    f_ContactLineID = read_line_int_opt(p_ligne, true, 0, false);
    f_PolyLine_ParentType = read_line_int_opt(p_ligne, true, 0, false);
    f_Polyline_ParentID = contact_name(p_ligne);
    f_Polyline_ElemType = read_line_int_opt(p_ligne, true, 0, false);
    f_Polyline_ElemID = contact_name(p_ligne);
    f_RefRig2PtsCable = contact_name(p_ligne);
    f_RefRigTrackOrCableInContact = contact_name(p_ligne);
    f_Radius = read_line_float(p_ligne, false, 0.0f);
    f_BulkModulus = read_line_float(p_ligne, false, 1000000.0f);
}

// The names go through escape_list_text because the reader takes them back as list texts, between
// values parted by commas.
std::string iq_contact_description_line(const t_pElemIQContactLineToPolyline& p) {
    return "description=(" + std::string(p.f_ExcludedFromTrimmingPreProcess ? "1" : "0") + ", " +
           std::to_string(p.f_ContactLineID) + ", " + std::to_string(p.f_PolyLine_ParentType) + ", " +
           escape_list_text(p.f_Polyline_ParentID) + ", " + std::to_string(p.f_Polyline_ElemType) + ", " +
           escape_list_text(p.f_Polyline_ElemID) + ", " + escape_list_text(p.f_RefRig2PtsCable) + ", " +
           escape_list_text(p.f_RefRigTrackOrCableInContact) + ", " + float_to_text(double(p.f_Radius)) +
           ", " + float_to_text(double(p.f_BulkModulus)) + ")";
}

// ---- the element --------------------------------------------------------------------------------------

t_ElemIQContactLineToPolyline::t_ElemIQContactLineToPolyline(
    std::unique_ptr<t_pElemIQContactLineToPolyline> p_params)
    : f_pElemIQContactLineToPolyline(std::move(p_params)) {
    // The other methods dereference the parameters without a test, so a null argument is replaced
    // by a default set here.
    if (!f_pElemIQContactLineToPolyline)
        f_pElemIQContactLineToPolyline = std::make_unique<t_pElemIQContactLineToPolyline>();
    f_positionnementGlobal = true;
    // Naming the class binds the call at compile time, without virtual dispatch, which in a
    // constructor would not reach a derived class anyway.
    t_ElemIQContactLineToPolyline::ReInitFromParams(true);
    // The element has no geometry of its own, so its local centre is the origin and its enclosing
    // radius 0.
    f_centre_local = {0, 0, 0};
    f_rayon_Englobant = 0;
    f_genre = "ELEMIQCONTACTLINETOPOLYLINE";
}

// The parameters are duplicated, not shared: changing a reference or the radius in the copy leaves
// the source as it was.
t_ElemIQContactLineToPolyline::t_ElemIQContactLineToPolyline(const t_ElemIQContactLineToPolyline& p_source)
    : t_ElementRig(p_source), f_pElemIQContactLineToPolyline(std::make_unique<t_pElemIQContactLineToPolyline>(
                                  *p_source.f_pElemIQContactLineToPolyline)) {
    f_positionnementGlobal = true;
}

t_ElemIQContactLineToPolyline::~t_ElemIQContactLineToPolyline() = default;

std::unique_ptr<t_element3D> t_ElemIQContactLineToPolyline::get_copy() const {
    return std::unique_ptr<t_element3D>(new t_ElemIQContactLineToPolyline(*this));
}

// The element keeps ownership; the pointer must not be deleted and is valid no longer than the
// element.
t_pElt* t_ElemIQContactLineToPolyline::GetpElt() const {
    return f_pElemIQContactLineToPolyline.get();
}

bool t_ElemIQContactLineToPolyline::GetExcludedFromTrimmingPreProcess() const {
    return f_pElemIQContactLineToPolyline->GetExcludedFromTrimmingPreProcess();
}

// The block is opened, filled with the base lines, the appearance lines and the description, then
// closed by a lone bracket. It is added whatever the visibility and genre arguments say.
void t_ElemIQContactLineToPolyline::Ecrire_DansStringList(TStringList& p_liste,
                                                          const std::string& /*p_cheminDestination*/,
                                                          const TStringList* /*p_genresNonSauves*/,
                                                          bool /*p_sauverSeulementVisibles*/,
                                                          bool /*p_inclureMaillagesCaches*/) {
    p_liste.Add("[ELEMIQCONTACTLINETOPOLYLINE");
    for (const std::string& ligne : DesBaseLines())
        p_liste.Add(ligne);
    for (const std::string& ligne : des_appearance_lines(*f_pElemIQContactLineToPolyline, false))
        p_liste.Add(ligne);
    p_liste.Add(iq_contact_description_line(*f_pElemIQContactLineToPolyline));
    p_liste.Add("]");
}

// Reports two references in a fixed order, the parent of the polyline at index 0 and its element
// at index 1. SetNomRefElementDependant uses the same indices, so the order must not change in one
// alone. When only visible elements are wanted and this one is not drawn, nothing is added.
void t_ElemIQContactLineToPolyline::GetRefElementDependants(TStringList& pv_noms, bool /*p_recurse*/,
                                                            bool p_seulementSiVisible,
                                                            TStringList* pv_nomsElementsCorrespondants) {
    if (p_seulementSiVisible && !f_aDessiner)
        return;
    const t_pElemIQContactLineToPolyline& p = *f_pElemIQContactLineToPolyline;
    pv_noms.Add(p.f_Polyline_ParentID);
    // "-1" stands for no element and is passed on as an empty name. The entry is still added, so
    // that index 1 keeps its meaning.
    pv_noms.Add(p.f_Polyline_ElemID == "-1" ? std::string() : p.f_Polyline_ElemID);
    if (pv_nomsElementsCorrespondants != nullptr) {
        // The element's own name is added once per reference, which keeps this list parallel to
        // pv_noms.
        pv_nomsElementsCorrespondants->Add(p.nom);
        pv_nomsElementsCorrespondants->Add(p.nom);
    }
}

// Neither reference has an inner part, so two empty names are added, matching the two entries of
// GetRefElementDependants. The visibility test is the same there, so both methods add equally many
// entries for the same argument.
void t_ElemIQContactLineToPolyline::GetRefInterneElementDependants(TStringList& pv_noms, bool /*p_recurse*/,
                                                                   bool p_seulementSiVisible) {
    if (p_seulementSiVisible && !f_aDessiner)
        return;
    pv_noms.Add("");
    pv_noms.Add("");
}

// An index other than 0 is taken as the second reference. The name is stored as given, without the
// trimming and upper-casing done when a description is read.
void t_ElemIQContactLineToPolyline::SetNomRefElementDependant(int32_t p_indice,
                                                              const std::string& p_nouveauNom) {
    if (p_indice == 0)
        f_pElemIQContactLineToPolyline->f_Polyline_ParentID = p_nouveauNom;
    else
        f_pElemIQContactLineToPolyline->f_Polyline_ElemID = p_nouveauNom;
}

// The inner names are reported as empty, so there is no field to store a new one in.
void t_ElemIQContactLineToPolyline::SetNomRefInterneElementDependant(int32_t /*p_indice*/,
                                                                     const std::string& /*p_nouveauNom*/) {}

// There is nothing to draw: the old 3D data and the induced anchors are dropped and the mesh is
// declared built. The flag is set last so that it holds whatever the two calls before it do.
void t_ElemIQContactLineToPolyline::BuildMesh() {
    invalider3D();
    ViderAncragesInduits();
    f_maillage_Ok = true;
}

bool t_ElemIQContactLineToPolyline::RefusesCSTExport(const CSTExportContext& p_export) const {
    // The structural list is not demanded at this stage; ExportCSTObjects tests for it itself and
    // returns false without one.
    return IsCSTExportRefused(*this, p_export, {.needsStructuralList = false});
}

// Adds one contact to the structural list, and a segment too when the contact line is a plain
// two-point cable. The cables and tracks are searched by name in the list as it stands, so those
// referred to must have been exported before this element.
bool t_ElemIQContactLineToPolyline::ExportCSTObjects(const CSTExportContext& p_export) {
    const std::string id = Getidentificateur();
    t_CST_listeObject* liste = GetCSTList(p_export);
    if (p_export.SuiviModel == nullptr || liste == nullptr)
        return false;
    const t_SuiviModelFile& suivi = *p_export.SuiviModel;
    const t_pElemIQContactLineToPolyline& p = *f_pElemIQContactLineToPolyline;

    t_CST_SFT* cable = liste->RechercheSFTByIdent(p.f_RefRig2PtsCable, true, true);
    ElementRefs lignes;
    liste->RechercheRLSByIdent(p.f_RefRigTrackOrCableInContact, true, lignes, true);
    // The track counts only when the name matches exactly one element and that element is a
    // t_CST_RLS. No match, several matches or another type leave it null, and the name is then
    // tried as a cable.
    t_CST_RLS* rail = lignes.size() == 1 ? dynamic_cast<t_CST_RLS*>(lignes.front()) : nullptr;
    t_CST_SFT* cableEnContact =
        rail == nullptr ? liste->RechercheSFTByIdent(p.f_RefRigTrackOrCableInContact, true, true) : nullptr;

    auto contact = std::make_unique<t_CST_IQContactLineToPolyline>();
    contact->source = id;
    contact->nomCST = id;
    contact->idContactLine = p.f_ContactLineID;
    const int32_t latte = batten_number(p.f_Polyline_ElemID);
    const int32_t voile = suivi.f_SailsInfos.GetIndiceVoileFromStringIdent(p.f_Polyline_ParentID);
    // Null nodes are dropped, so the polyline holds only nodes that exist.
    const auto ajouter = [&](t_element3D* p_noeud) {
        if (p_noeud != nullptr)
            contact->listePTSPTDPolyline.push_back(p_noeud);
    };
    // The parent is tried as a sail first, then the track, then the cable. Once the parent names a
    // sail the other two are not considered, even if the batten is not found and the polyline
    // stays empty.
    if (voile >= 0) {
        // The batten table may have fewer entries than there are sails: for sail index 2 in a
        // table of 2 the pointer is null and no batten is looked up.
        const std::vector<ElementRefs>* lattes =
            static_cast<size_t>(voile) < suivi.f_listePTSPTD_Battens_ParVoile.size()
                ? &suivi.f_listePTSPTD_Battens_ParVoile[static_cast<size_t>(voile)]
                : nullptr;
        // The batten number is a zero-based index, so "3" picks the fourth batten. SailRef is set
        // only here, once both the sail and the batten are known.
        if (lattes != nullptr && latte >= 0 && static_cast<size_t>(latte) < lattes->size()) {
            contact->SailRef = p.f_Polyline_ParentID;
            for (t_element3D* noeud : (*lattes)[static_cast<size_t>(latte)])
                ajouter(noeud);
        }
    } else if (rail != nullptr) {
        // A track with its own nodes gives them as the polyline; one without is referred to as a
        // whole through RLSPolyline.
        if (!rail->listePTDPTSRLS.empty())
            for (t_element3D* noeud : rail->listePTDPTSRLS)
                ajouter(noeud);
        else
            contact->RLSPolyline = rail;
    } else if (cableEnContact != nullptr) {
        // First end, intermediate points, second end: this order makes the polyline follow the
        // cable, and 2 intermediate points give 4 nodes.
        ajouter(cableEnContact->lienP1);
        for (t_element3D* noeud : cableEnContact->PtsIntermediaires)
            ajouter(noeud);
        ajouter(cableEnContact->lienP2);
    }

    // Only a cable without intermediate points can be described by a single segment between its
    // two ends. If the cable is missing or has such points, the contact keeps the line number set
    // above and gets no segment, and the radius and bulk modulus are not passed on.
    if (cable != nullptr && cable->PtsIntermediaires.empty()) {
        auto segment = std::make_unique<t_CST_IQContactSegment>();
        segment->source = id;
        segment->nomCST = id;
        segment->listePTSPTDSegment = {cable->lienP1, cable->lienP2};
        segment->Radius = p.f_Radius;
        segment->BulkModulus = p.f_BulkModulus;
        // Replaces the f_ContactLineID stored earlier, as the contact line is now given by the
        // segment.
        contact->idContactLine = -1;
        // The raw pointer must be taken before the move empties the unique_ptr; the segment stays
        // at the same address once the list owns it.
        contact->ContactSegment = segment.get();
        liste->ajouter_element(std::move(segment));
    }
    // The contact is added even when no polyline or segment was found, so true means that it is in
    // the list, not that its references were resolved.
    liste->ajouter_element(std::move(contact));
    return true;
}

} // namespace tv
