/*
 * Reads and writes a camera's description and works out where its eye and target lie. An eye or
 * target reference is resolved through AnchorPoint, which gives a point in scene coordinates and
 * the frame of the element carrying it; without a resolved eye reference, posi is the eye.
 * UpdatePosFromEyeReference copies a resolved eye into posi, and PlacementFromParams turns posi
 * and the angles into the element's matrix, so the first must run before the second. The four
 * references keep one fixed order, on which the listing, the renaming by index and the target
 * lookup all depend.
 */
#include "scene_objects/camera.h"

#include "foundation/mat44.h"
#include "foundation/tokenisers.h"
#include "foundation/units.h"
#include "foundation/vect_math.h"
#include "platform/string_list.h"
#include "platform/text_utils.h"
#include "scene/des_appearance.h"
#include "scene/elt3d_complexe.h"

#include <array>
#include <numbers>

namespace tv {

namespace {

constexpr double kDegreesPerRadian = 180 / std::numbers::pi;

std::string number(double p_valeur) {
    return float_to_text(p_valeur);
}

std::string point(t_vect3 p) {
    return number(p[0]) + "," + number(p[1]) + "," + number(p[2]);
}

// Takes three numbers off the front of the line and leaves the view on what follows; a missing
// number counts as 0.
t_vect3 read_point(std::string_view& pv_ligne) {
    t_vect3 p{};
    for (float& c : p)
        c = read_line_float(pv_ligne, false, 0.0f);
    return p;
}

std::string next_name(std::string_view& pv_ligne) {
    return ascii_upper(read_list_text(pv_ligne));
}

// The four references in order: eye, target, positioning points 1 and 2.
std::array<std::string*, 4> references(t_pCamera& p) {
    return {&p.f_RefPtOeil, &p.f_RefPtVisee, &p.f_PositionnementPt1RefPt, &p.f_PositionnementPt2RefPt};
}
// Same order as references(), so that one index names an element and the anchor on it.
std::array<std::string*, 4> internal_references(t_pCamera& p) {
    return {&p.f_RefInternePtOeil, &p.f_RefInternePtVisee, &p.f_PositionnementPt1RefInterne,
            &p.f_PositionnementPt2RefInterne};
}

} // namespace

// ---- t_pCamera ----------------------------------------------------------------------------------

std::unique_ptr<t_pElt> t_pCamera::get_copy() const {
    return std::make_unique<t_pCamera>(*this);
}

// Each read consumes its value, so the order of these statements is the file format and must match
// camera_description_line. A line without a bracket is emptied and each field then takes the
// fallback given here, not the initial value of the class. posi is not set here, only f_ptOeil.
void t_pCamera::DES_InitFromLigneDescription(std::string_view p_ligne) {
    if (!skip_to_open_bracket(p_ligne))
        p_ligne = {};
    f_ptOeil = read_point(p_ligne);
    f_RefPtOeil = next_name(p_ligne);
    f_RefInternePtOeil = next_name(p_ligne);
    f_ptViseeOuDir = read_point(p_ligne);
    f_RefPtVisee = next_name(p_ligne);
    f_RefInternePtVisee = next_name(p_ligne);
    f_vectHaut = read_point(p_ligne);
    // The file holds degrees and the field radians: 50 is stored as about 0.8727.
    f_angleVision = static_cast<float>(double(read_line_float(p_ligne, false, 0.0f)) / kDegreesPerRadian);
    f_DirectionInsteadOfTarget = read_line_bool(p_ligne, false, false);
    f_largeurChampOrtho = read_line_float(p_ligne, false, 10.0f);
    f_AutoUpdateFrom3DViewpointParams = read_line_bool(p_ligne, false, false);
    f_PositionnementPt1RefPt = next_name(p_ligne);
    f_PositionnementPt1RefInterne = next_name(p_ligne);
    f_PositionnementPt2RefPt = next_name(p_ligne);
    f_PositionnementPt2RefInterne = next_name(p_ligne);
}

// Writes the 21 values in the order DES_InitFromLigneDescription reads them, with the view angle
// turned back into degrees. Names are escaped because commas separate the values.
std::string camera_description_line(const t_pCamera& p) {
    return "description=(" + point(p.f_ptOeil) + "," + escape_list_text(p.f_RefPtOeil) + "," +
           escape_list_text(p.f_RefInternePtOeil) + "," + point(p.f_ptViseeOuDir) + "," +
           escape_list_text(p.f_RefPtVisee) + "," + escape_list_text(p.f_RefInternePtVisee) + "," +
           point(p.f_vectHaut) + "," + number(double(p.f_angleVision) * kDegreesPerRadian) + "," +
           (p.f_DirectionInsteadOfTarget ? "1" : "0") + "," + number(p.f_largeurChampOrtho) + "," +
           (p.f_AutoUpdateFrom3DViewpointParams ? "1" : "0") + "," +
           escape_list_text(p.f_PositionnementPt1RefPt) + "," +
           escape_list_text(p.f_PositionnementPt1RefInterne) + "," +
           escape_list_text(p.f_PositionnementPt2RefPt) + "," +
           escape_list_text(p.f_PositionnementPt2RefInterne) + ")";
}

// ---- t_Camera -----------------------------------------------------------------------------------

t_Camera::t_Camera(std::unique_ptr<t_pCamera> p_pCamera) : f_pCamera(std::move(p_pCamera)) {
    // The other methods dereference f_pCamera without a test, so a null argument is replaced by
    // default parameters.
    if (!f_pCamera)
        f_pCamera = std::make_unique<t_pCamera>();
    t_Camera::ReInitFromParams(true);
    f_centre_local = {0, 0, 0};
    f_rayon_Englobant = 0;
    f_genre = "CAMERA";
}

// The parameters are duplicated, so that moving or renaming references on the copy leaves the
// source as it was.
t_Camera::t_Camera(const t_Camera& p_source)
    : t_ElementRig(p_source), f_pCamera(std::make_unique<t_pCamera>(*p_source.f_pCamera)) {}

t_Camera::~t_Camera() = default;

std::unique_ptr<t_element3D> t_Camera::get_copy() const {
    // The copy constructor is protected and out of reach of std::make_unique, hence the plain new.
    return std::unique_ptr<t_element3D>(new t_Camera(*this));
}

t_pElt* t_Camera::GetpElt() const {
    return f_pCamera.get();
}

// Both outputs are written only on success, so a caller's starting values survive a failure.
bool t_Camera::AnchorPoint(t_element3D* p_element, const std::string& p_ancrage, t_vect3& pv_point,
                           t_mat44& pv_repere) {
    if (p_element == nullptr)
        return false;
    const AnchorOnElement ancre = ResolveAnchorOnElement(*this, *p_element, p_ancrage);
    if (!ancre.repereTrouve)
        return false;
    // The anchor is given in the element's own frame; the element's matrix takes it to scene
    // coordinates.
    pv_point = mat44_transform_point(ancre.repereElement, ancre.point);
    pv_repere = ancre.repereElement;
    return true;
}

bool t_Camera::GetPosEtRefOeil(const std::string& p_ref, const std::string& p_refInterne, t_mat44& pv_repOeil,
                               t_vect3& pv_pos) {
    pv_pos = {0, 0, 0};
    pv_repOeil = mat44_identity();
    if (!p_ref.empty()) {
        auto* scene = dynamic_cast<t_elt3d_complexe*>(f_scene);
        t_elt3d_complexe* parent = scene != nullptr ? scene->parent_element(this) : nullptr;
        t_element3D* element = parent != nullptr ? parent->trouve_element(p_ref, false) : nullptr;
        // The scene is searched only when the camera's own composite has no such element, so of
        // two elements with the same name the one beside the camera wins.
        if (element == nullptr && scene != nullptr)
            element = scene->trouve_element(p_ref, true);
        if (AnchorPoint(element, p_refInterne, pv_pos, pv_repOeil))
            return true;
    }
    pv_pos = f_pCamera->posi;
    pv_repOeil = mat44_identity();
    return false;
}

t_vect3 t_Camera::GetPosOeil(t_mat44& pv_repOeil) {
    const t_pCamera& p = *f_pCamera;
    t_vect3 oeil{0, 0, 0};
    // The eye's own reference only: another reference never stands in for it.
    if (!p.f_RefPtOeil.empty() &&
        AnchorPoint(FindElementDependant(p.f_RefPtOeil), p.f_RefInternePtOeil, oeil, pv_repOeil))
        return oeil;
    // The frame is set on this path too, so that callers can invert it whether or not the
    // reference resolved.
    pv_repOeil = mat44_identity();
    return p.posi;
}

t_vect3 t_Camera::GetPosVisee(bool& pv_RefFound) {
    const t_pCamera& p = *f_pCamera;
    t_vect3 cible = p.f_ptViseeOuDir;
    pv_RefFound = false;
    if (!p.f_RefPtVisee.empty()) {
        ElementRefs elements;
        TStringList refs;
        TStringList internes;
        GetElementDependants(elements, refs, internes);
        // Once a target reference is named, the stored point no longer counts, even if the lookup
        // below fails.
        cible = {0, 0, 0};
        t_mat44 repere = mat44_identity();
        t_vect3 point{0, 0, 0};
        // Index 1 is the target's place in references(); the size is tested because the list may
        // come back shorter.
        if (elements.size() > 1 && AnchorPoint(elements[1], p.f_RefInternePtVisee, point, repere)) {
            cible = point;
            pv_RefFound = true;
        }
    }
    if (p.f_DirectionInsteadOfTarget && !pv_RefFound) {
        t_mat44 E = mat44_identity();
        const t_vect3 oeil = GetPosOeil(E);
        // Going into the eye's frame, adding the direction there and coming back turns the
        // direction with the frame while the frame's translation cancels out. With an identity
        // frame, an eye at (1, 2, 3) and a direction (0, 0, -1) give the target (1, 2, 2).
        const t_vect3 local = mat44_transform_point(mat44_inverse(E), oeil);
        cible = mat44_transform_point(E, vect3_add(local, cible));
    }
    return cible;
}

t_vect3 t_Camera::GetVectHaut() {
    const t_pCamera& p = *f_pCamera;
    if (!p.f_DirectionInsteadOfTarget)
        return p.f_vectHaut;
    t_mat44 E = mat44_identity();
    const t_vect3 oeil = GetPosOeil(E);
    const t_vect3 local = mat44_transform_point(mat44_inverse(E), oeil);
    return vect3_sub(oeil, mat44_transform_point(E, vect3_add(local, p.f_vectHaut)));
}

bool t_Camera::UpdatePosFromEyeReference() {
    t_pCamera& p = *f_pCamera;
    if (p.f_RefPtOeil.empty())
        return false;
    t_vect3 point{0, 0, 0};
    t_mat44 repere = mat44_identity();
    // The tests all come before the first store, so a failure leaves the previous eye and posi in
    // place.
    if (!AnchorPoint(FindElementDependant(p.f_RefPtOeil), p.f_RefInternePtOeil, point, repere))
        return false;
    auto* scene = dynamic_cast<t_elt3d_complexe*>(f_scene);
    t_elt3d_complexe* parent = scene != nullptr ? scene->parent_element(this) : nullptr;
    t_mat44 G = mat44_identity();
    if (parent == nullptr || !scene->trouve_chgt_repere_elem(parent, mat44_identity(), G))
        return false;
    // G takes the composite's coordinates to the scene's, so its inverse is needed: with a
    // composite shifted by (10, 0, 0), an anchor at (12, 1, 0) in the scene is stored as (2, 1,
    // 0).
    const t_vect3 local = mat44_transform_point(mat44_inverse(G), point);
    p.f_ptOeil = local;
    p.posi = local;
    return true;
}

// Must be called again after a change to posi or the angles, since f_position is a matrix computed
// from them and does not follow by itself.
void t_Camera::PlacementFromParams() {
    f_position = mat44_from_angles_translation(f_pCamera->angles, f_pCamera->posi, true);
}

// The placement comes last because it reads the posi that the eye reference may just have
// replaced.
void t_Camera::ReInitFromParams(bool p_recurse) {
    t_ElementRig::ReInitFromParams(p_recurse);
    if (f_scene != nullptr)
        UpdatePosFromEyeReference();
    PlacementFromParams();
}

void t_Camera::ScaleElem(float p_facteur, t_element3D* p_elementFixe) {
    t_ElementRig::ScaleElem(p_facteur, p_elementFixe);
    // The fixed element keeps its position but is still reinitialised. When the eye reference
    // resolves, ReInitFromParams overwrites the scaled posi with the anchor's point.
    if (p_elementFixe != this)
        f_pCamera->posi = vect3_scale(f_pCamera->posi, p_facteur);
    ReInitFromParams(true);
}

// The visibility and genre filters are ignored here, so a hidden camera is written like a visible
// one.
void t_Camera::Ecrire_DansStringList(TStringList& p_liste, const std::string& /*p_cheminDestination*/,
                                     const TStringList* /*p_genresNonSauves*/,
                                     bool /*p_sauverSeulementVisibles*/, bool /*p_inclureMaillagesCaches*/) {
    p_liste.Add("[CAMERA");
    for (const std::string& ligne : DesBaseLines())
        p_liste.Add(ligne);
    for (const std::string& ligne : des_appearance_lines(*f_pCamera, false))
        p_liste.Add(ligne);
    p_liste.Add(camera_description_line(*f_pCamera));
    p_liste.Add("]");
}

void t_Camera::GetRefElementDependants(TStringList& pv_noms, bool /*p_recurse*/, bool p_seulementSiVisible,
                                       TStringList* pv_nomsElementsCorrespondants) {
    if (p_seulementSiVisible && !f_aDessiner)
        return;
    // Empty names are listed too, so that a name's position in the list is the index
    // SetNomRefElementDependant expects. The camera's own name is added once per reference to keep
    // the second list parallel.
    for (const std::string* ref : references(*f_pCamera)) {
        pv_noms.Add(*ref);
        if (pv_nomsElementsCorrespondants != nullptr)
            pv_nomsElementsCorrespondants->Add(f_pCamera->nom);
    }
}

void t_Camera::GetRefInterneElementDependants(TStringList& pv_noms, bool /*p_recurse*/,
                                              bool p_seulementSiVisible) {
    if (p_seulementSiVisible && !f_aDessiner)
        return;
    // Empty anchors keep their place, so that each entry lines up with the element name at the
    // same index.
    for (const std::string* ref : internal_references(*f_pCamera))
        pv_noms.Add(*ref);
}

// Changes the stored name only; the eye and placement follow at the next ReInitFromParams or
// BuildMesh.
void t_Camera::SetNomRefElementDependant(int32_t p_indice, const std::string& p_nouveauNom) {
    if (p_indice >= 0 && p_indice < 4)
        *references(*f_pCamera)[static_cast<size_t>(p_indice)] = p_nouveauNom;
}

void t_Camera::SetNomRefInterneElementDependant(int32_t p_indice, const std::string& p_nouveauNom) {
    if (p_indice >= 0 && p_indice < 4)
        *internal_references(*f_pCamera)[static_cast<size_t>(p_indice)] = p_nouveauNom;
}

void t_Camera::BuildMesh() {
    invalider3D();
    // The matrix is recomputed only when the reference has given a new posi; otherwise the
    // existing placement stands.
    if (UpdatePosFromEyeReference())
        PlacementFromParams();
    ViderAncragesInduits();
    Allouer_PointInt({0, 0, 0});
    f_maillage_Ok = true;
}

} // namespace tv
