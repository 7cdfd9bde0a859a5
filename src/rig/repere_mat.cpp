/*
 * Reads and writes the description line of a frame, keeps the frame on an anchor of another
 * element and adds its nodes and links to the structural model. Placement goes through
 * ReInitFromParams: the base class sets rotation and translation, PlacerSurAncrageRef replaces
 * them if the anchor resolves, and f_position is rebuilt from the result. invalider3D and
 * Recalculer3D run it first, so the frame catches up with a reference that has moved. The export
 * looks the reference up among the nodes already in the model, so its result depends on the order
 * in which elements are exported.
 */
#include "rig/repere_mat.h"

#include "foundation/mat44.h"
#include "foundation/tokenisers.h"
#include "foundation/units.h"
#include "foundation/vect_math.h"
#include "platform/string_list.h"
#include "platform/text_utils.h"
#include "rig/element_rig.h"
#include "rig/structural_attachment.h"
#include "rig/structural_elements.h"
#include "rig/structural_model.h"

#include <string_view>

namespace tv {

namespace {

// One value of a description list: what stands before the next separator, trimmed.
std::string next_value(std::string& pv_ligne) {
    // Takes the value off the front of the line, so successive calls must follow the order of the
    // fields.
    return trim_text(read_line_token(pv_ligne, false, false, false));
}

} // namespace

// ---- t_pRepere_Mat ----------------------------------------------------------------------------

std::unique_ptr<t_pElt> t_pRepere_Mat::get_copy() const {
    return std::make_unique<t_pRepere_Mat>(*this);
}

void t_pRepere_Mat::DES_InitFromLigneDescription(std::string_view p_ligne) {
    std::string ligne(p_ligne);
    // Without a bracket every field gets its fallback instead of keeping its old value. The axis
    // then becomes (0,0,0), not the (1,0,0) of a new parameter object.
    if (!skip_to_open_bracket(ligne))
        ligne.clear();
    f_RefPt1 = ascii_upper(trim_text(read_list_text(ligne)));
    f_RefInternePt1 = ascii_upper(trim_text(read_list_text(ligne)));
    f_UseRefOrientation = text_to_bool(next_value(ligne), false);
    f_StructureRotationMode = text_to_int(next_value(ligne), 0);
    for (size_t i = 0; i < 3; ++i)
        f_StructureAxis[i] = static_cast<float>(text_to_float(next_value(ligne), 0.0));
}

// Writes seven values in the order DES_InitFromLigneDescription reads them: two names, flag, mode,
// three axis components. Only the names are escaped, and they are read back with read_list_text
// instead of next_value.
std::string repere_mat_description_line(const t_pRepere_Mat& p_params) {
    std::string ligne = "description=(" + escape_list_text(p_params.f_RefPt1) + "," +
                        escape_list_text(p_params.f_RefInternePt1) + "," +
                        bool_to_text(p_params.f_UseRefOrientation) + "," +
                        std::to_string(p_params.f_StructureRotationMode);
    for (size_t i = 0; i < 3; ++i)
        ligne += "," + float_to_text(static_cast<double>(p_params.f_StructureAxis[i]));
    return ligne + ")";
}

// ---- t_repere_mat: life cycle -------------------------------------------------------------------

t_repere_mat::t_repere_mat(std::unique_ptr<t_pRepere_Mat> p_pRepere_Mat)
    : f_pRepere_Mat(std::move(p_pRepere_Mat)) {
    // Guarantees that the parameters exist; the other methods use the pointer without testing it.
    if (!f_pRepere_Mat)
        f_pRepere_Mat = std::make_unique<t_pRepere_Mat>();
    t_repere_mat::ReInitFromParams(true);
    f_centre_local = {0, 0, 0};
    f_rayon_Englobant = 0;
    f_genre = "REPEREMAT";
}

// The copy owns its parameters, so giving it another reference leaves the source as it was.
t_repere_mat::t_repere_mat(const t_repere_mat& p_source)
    : t_repere_cplx(p_source), f_pRepere_Mat(std::make_unique<t_pRepere_Mat>(*p_source.f_pRepere_Mat)) {}

t_repere_mat::~t_repere_mat() = default;

std::unique_ptr<t_element3D> t_repere_mat::get_copy() const {
    // Uses new because the copy constructor is protected and out of reach for std::make_unique.
    return std::unique_ptr<t_element3D>(new t_repere_mat(*this));
}

t_pElt* t_repere_mat::GetpElt() const {
    return f_pRepere_Mat.get();
}

// ---- placement ----------------------------------------------------------------------------------

void t_repere_mat::ReInitFromParams(bool p_recurse) {
    // The base class must run first, since it sets the rotation and translation that the anchor
    // then replaces. If the placement is refused, the base class result stands.
    t_repere_cplx::ReInitFromParams(p_recurse);
    if (!f_pRepere_Mat->f_RefPt1.empty() && f_scene != nullptr && PlacerSurAncrageRef())
        f_position = mat44_from_angles_translation(f_rotation, f_translation, true);
}

void t_repere_mat::invalider3D() {
    ReInitFromParams(false);
    t_repere_cplx::invalider3D();
}

void t_repere_mat::Recalculer3D() {
    ReInitFromParams(false);
    t_repere_cplx::Recalculer3D();
}

// Changes only f_translation and f_rotation. A direct caller must rebuild f_position itself, as
// ReInitFromParams does after a true result.
bool t_repere_mat::PlacerSurAncrageRef() {
    const t_pRepere_Mat& params = *f_pRepere_Mat;
    if (params.f_RefPt1.empty())
        return false;
    t_vect3 point{0, 0, 0};
    t_mat44 repere = mat44_identity();
    InducedAnchorResolution resolution;
    if (!ResolveInducedAnchor(*this, params.f_RefPt1, params.f_RefInternePt1, true, point, repere,
                              &resolution))
        return false;
    // A frame held by the scene's root is placed by its own translation only.
    if (resolution.parent == nullptr || resolution.parent == f_scene)
        return false;
    // A frame with global coordinates takes the scene's; any other needs its holder's placement.
    if (!f_positionnementGlobal && !resolution.repereParentApplique)
        return false;
    // The frame is first written here, after the last refusal, which is why false means nothing
    // changed. Without the orientation flag the rotation stays as it was.
    f_translation = point;
    if (params.f_UseRefOrientation)
        f_rotation = mat44_to_angles(repere, true);
    return true;
}

void t_repere_mat::ScaleElem(float p_facteur, t_element3D* p_elementFixe) {
    t_repere_cplx::ScaleElem(p_facteur, p_elementFixe);
    f_pRepere_Mat->f_pt1 = vect3_scale(f_pRepere_Mat->f_pt1, p_facteur);
}

// ---- references ---------------------------------------------------------------------------------

void t_repere_mat::GetRefElementDependants(TStringList& pv_noms, bool p_recurse, bool p_seulementSiVisible,
                                           TStringList* pv_nomsElementsCorrespondants) {
    if (p_seulementSiVisible && !f_aDessiner)
        return;
    // Added before the children's names and even when empty, so the frame's own entry comes first,
    // in line with index 0 in SetNomRefElementDependant. The second list gets one entry for it
    // too, which keeps name and owner paired.
    pv_noms.Add(f_pRepere_Mat->f_RefPt1);
    if (pv_nomsElementsCorrespondants != nullptr)
        pv_nomsElementsCorrespondants->Add(f_pRepere_Mat->nom);
    t_repere_cplx::GetRefElementDependants(pv_noms, p_recurse, p_seulementSiVisible,
                                           pv_nomsElementsCorrespondants);
}

void t_repere_mat::GetRefInterneElementDependants(TStringList& pv_noms, bool p_recurse,
                                                  bool p_seulementSiVisible) {
    if (p_seulementSiVisible && !f_aDessiner)
        return;
    pv_noms.Add(f_pRepere_Mat->f_RefInternePt1);
    t_repere_cplx::GetRefInterneElementDependants(pv_noms, p_recurse, p_seulementSiVisible);
}

void t_repere_mat::SetNomRefElementDependant(int32_t p_indice, const std::string& p_nouveauNom) {
    // The name is stored as given, without the trimming and upper-casing of the description
    // reader. The frame does not move until its placement is next computed.
    if (p_indice == 0)
        f_pRepere_Mat->f_RefPt1 = p_nouveauNom;
}

void t_repere_mat::SetNomRefInterneElementDependant(int32_t p_indice, const std::string& p_nouveauNom) {
    if (p_indice == 0)
        f_pRepere_Mat->f_RefInternePt1 = p_nouveauNom;
}

// ---- description ----------------------------------------------------------------------------------

void t_repere_mat::Ecrire_DebutDansStringList(TStringList& p_liste, bool /*p_inclureMaillagesCaches*/) {
    p_liste.Add("{REPEREMAT");
}

void t_repere_mat::Ecrire_ContenuDansStringList(TStringList& p_liste, const std::string& p_cheminDestination,
                                                const TStringList* p_genresNonSauves,
                                                bool p_sauverSeulementVisibles,
                                                bool p_inclureMaillagesCaches) {
    t_repere_cplx::Ecrire_ContenuDansStringList(p_liste, p_cheminDestination, p_genresNonSauves,
                                                p_sauverSeulementVisibles, p_inclureMaillagesCaches);
    p_liste.Add(repere_mat_description_line(*f_pRepere_Mat));
}

// ---- structural model -------------------------------------------------------------------------------

void t_repere_mat::CompleterListeElementCSTFileLocal(
    const t_mat44& p_repere, const t_mat44& /*p_repereRoot*/, t_SuiviModelFile* p_SuiviModel,
    t_elt3d_complexe* p_CurrentListeObj, bool /*p_forTrimmingPreProcess*/,
    const ElementRefs* /*p_listeElemsToExclude*/, bool /*p_forceExport*/, bool /*p_recurse*/,
    TStringList* p_listeElemsAlreadyExported, t_elt3d_complexe* /*p_root*/,
    t_element3D* /*p_singleElemToExport*/, t_elt3d_complexe* /*p_ListeObjResultDockTune*/, bool /*p_ForIQ*/) {
    // The cast gives null both for a null list and for one of another type, so the test below
    // covers the two cases.
    auto* liste = dynamic_cast<t_CST_listeObject*>(p_CurrentListeObj);
    if (liste == nullptr || p_SuiviModel == nullptr || !f_aDessiner)
        return;
    const std::string id = Getidentificateur();
    if (p_listeElemsAlreadyExported != nullptr) {
        // The name is recorded before the mode is tested, so a frame in reference mode is marked
        // as done too. An empty name is not recorded, or a second unnamed frame would be taken for
        // the first and skipped.
        if (p_listeElemsAlreadyExported->IndexOf(id) >= 0)
            return;
        if (!id.empty())
            p_listeElemsAlreadyExported->Add(id);
    }
    const t_pRepere_Mat& params = *f_pRepere_Mat;
    // In reference mode the children find the reference's node themselves.
    if (params.f_StructureRotationMode <= 0)
        return;

    const t_SuiviModelFile& suivi = *p_SuiviModel;
    const t_modelType type = suivi.f_modelType;
    // Takes the frame's own coordinates to those of the model; its image of (0,0,0) is the frame's
    // origin there.
    const t_mat44 g = mat44_multiply(suivi.f_MatMiseEnPlaceCST, GetFrame(p_repere));
    const auto nom = [&](std::string_view p_point) {
        return MakeCSTNodeIdent(id, std::string(p_point), type);
    };

    // An empty identifier skips the search. A reference whose node is not in the model yet counts
    // as missing, and the frame then makes its own fixed nodes.
    const std::string identRef = MakeCSTNodeIdent(params.f_RefPt1, params.f_RefInternePt1, type);
    t_CST_PT* reference = identRef.empty()
                              ? nullptr
                              : suivi.GetListeObjRoot().RecherchePTDPTSByIdent(identRef, true, true, true);
    t_CST_PTS* rotationRef = nullptr;
    // The rotation node hangs on a different member in each class: lienPr for t_CST_PTD,
    // lienPAssoc for t_CST_PTS.
    if (reference != nullptr) {
        if (const auto* ptd = dynamic_cast<const t_CST_PTD*>(reference))
            rotationRef = ptd->lienPr;
        else if (const auto* pts = dynamic_cast<const t_CST_PTS*>(reference))
            rotationRef = pts->lienPAssoc;
        // Not linked to the reference node: it belongs to this frame only.
        if (rotationRef == nullptr)
            rotationRef = &append_cst_pts(*liste, id, nom("RefRot"), t_NaturePTS::NPTS_Rot, 0, {0, 0, 0}, -1);
    } else {
        t_CST_PTS& refPt = append_cst_pts(*liste, id, nom("RefPt"), t_NaturePTS::NPTS_Pos, 0,
                                          mat44_transform_point(g, {0, 0, 0}), -1);
        rotationRef = &append_cst_pts(*liste, id, nom("RefRot"), t_NaturePTS::NPTS_Rot, 0, {0, 0, 0}, -1);
        // The links keep plain pointers to nodes while more are appended, so the list must not
        // move its elements in memory.
        refPt.lienPAssoc = rotationRef;
        reference = &refPt;
    }

    // Starts exactly on the reference node, so the two ends of the spring coincide. The 1 where
    // the fixed nodes have 0 makes this node free.
    t_CST_PTS& movePt = append_cst_pts(*liste, id, nom("MovePt"), t_NaturePTS::NPTS_Pos, 1,
                                       GetCSTPointAbsolutePos(reference), -1);
    t_CST_PTS& moveRot = append_cst_pts(*liste, id, nom("MoveRot"), t_NaturePTS::NPTS_Rot, 1, {0, 0, 0}, -1);
    movePt.lienPAssoc = &moveRot;

    auto ressort = std::make_unique<t_CST_LSN>();
    ressort->source = id;
    ressort->nomCST = nom("LinkPos");
    ressort->lienP1 = reference;
    ressort->lienP2 = &movePt;
    ressort->raideurLiaison = GetCSTMaxSpringStiffness(suivi);
    liste->ajouter_element(std::move(ressort));

    t_vect3 axe = params.f_StructureAxis;
    vect3_normalize(axe);
    // Subtracting two transformed points cancels the translation, and the order reverses the axis:
    // with g a shift of (5,0,0), axis (1,0,0) gives (5,0,0) - (6,0,0) = (-1,0,0). The second
    // normalization removes any scale in g.
    axe = vect3_sub(mat44_transform_point(g, {0, 0, 0}), mat44_transform_point(g, axe));
    vect3_normalize(axe);
    auto verrou = std::make_unique<t_CST_LSQ>();
    verrou->source = id;
    verrou->nomCST = nom("LinkRot");
    verrou->lienPR1 = rotationRef;
    verrou->lienPR2 = &moveRot;
    verrou->typeBlocage = params.f_StructureRotationMode;
    // Grows with the boat: 30 feet gives 1e6, 60 feet 2e6.
    verrou->Kpenalisation = suivi.f_BoatLengthFeet * 1e6f / 30.0f;
    verrou->VecteurLiaison = axe;
    liste->ajouter_element(std::move(verrou));
}

} // namespace tv
