/*
 * Keeps a sail's corners computed on demand and turns them into a placement in the scene. Queries
 * pass through GetTriangle, which runs the kind's calculer_triangulation when f_calcul_ok is
 * false; that one computation fills the corners, the attachment points and f_valide together. A
 * change goes through invalider3D, which clears the flag and, outside an update, places the
 * element again from its support or from its own parameters. Placement itself reads the corners,
 * so the flag must be cleared before it starts. The rest is the non-owning list of positionings
 * and the helpers that read and write description lines.
 */
#include "boat/positioning/triangulation.h"

#include "boat/positioning/support_triangu.h"
#include "foundation/mat44.h"
#include "foundation/tokenisers.h"
#include "foundation/units.h"
#include "foundation/vect_math.h"
#include "platform/string_list.h"
#include "platform/text_utils.h"
#include "scene/des_appearance.h"

#include <cmath>
#include <numbers>

namespace tv {

namespace {

// Degrees and radians in double precision.
constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

// Where the forestay meets a raked front line it can never reach.
constexpr double kForestayUnreachableRoot = 100000.0;

// False for a NaN as well as for an infinity in any coordinate.
bool is_finite(t_vect3 p_point) {
    return std::isfinite(p_point[0]) && std::isfinite(p_point[1]) && std::isfinite(p_point[2]);
}

} // namespace

// Display names and default parameter names repeat between kinds, so only the code, the keyword
// and the class names tell two rows apart. The codes are neither consecutive nor sorted and cannot
// serve as positions in the table.
const std::array<TriangulationKindInfo, 11> kTriangulationKinds{{
    {39, "GEOCHORD", "t_tri_Cordes", "t_ptri_cordes", "Chord geometry", "NewChordGeometry"},
    {34, "GEOMAIN", "t_tri_gv3", "t_ptri_gV3", "Mainsail geometry", "NewMainsailGeometry"},
    {85, "GEOMAIN4", "t_tri_gv4", "t_ptri_gV4", "Mainsail geometry", "NewMainsailGeometry"},
    {40, "GEOATTACH", "t_tri_ancrages", "t_ptri_ancrages", "Attachment geometry", "NewAnchorageGeometry"},
    {83, "TRIWINDSURF", "t_tri_windsurf", "t_ptri_windsurf", "Windsurf geometry", "NewWindsurfGeometry"},
    {37, "GEOGENOA", "t_tri_genois3", "t_ptri_genois3", "Genoa geometry", "NewGenoaGeometry"},
    {67, "GEOGENOA4", "t_tri_genois4", "t_ptri_genois4", "Genoa geometry", "NewGenoaGeometry"},
    {71, "GEOGENOA5", "t_tri_genois5", "t_ptri_genois5", "Genoa geometry", "NewGenoaGeometry"},
    {84, "GEOGENOA6", "t_tri_genois6", "t_ptri_genois6", "Genoa geometry", "NewGenoaGeometry"},
    {86, "GEOASY2", "t_tri_Asy2", "t_ptri_Asy2", "Asymmetrical geometry", "NewAsyGeometry"},
    {76, "GEOCHORDASY", "t_tri_CordesAsy", "t_ptri_cordesAsy", "AsyChord geometry", "NewAsyChordGeometry"},
}};

// ---- life cycle ---------------------------------------------------------------------------------

t_triangulation::t_triangulation(std::unique_ptr<t_pElt> p_pTri)
    : f_pTri(std::move(p_pTri)), f_repInfosMatPataras(mat44_identity()) {
    f_positionnementGlobal = true;
    f_genre = "Triangulation";
}

// f_calcul_ok is left out of the list, so it starts false and the copy computes its corners at the
// first query. The parameters are cloned rather than shared, so editing one element leaves the
// other alone.
t_triangulation::t_triangulation(const t_triangulation& p_source)
    : t_ElementRig(p_source), f_tri(p_source.f_tri), f_ancragesTri(p_source.f_ancragesTri),
      f_pTri(p_source.f_pTri ? p_source.f_pTri->get_copy() : nullptr), f_angleBo(p_source.f_angleBo),
      f_NomTypeTriangulation(p_source.f_NomTypeTriangulation), f_valide(p_source.f_valide),
      f_polyCintreMat(p_source.f_polyCintreMat), f_basePataras(p_source.f_basePataras),
      f_repInfosMatPataras(p_source.f_repInfosMatPataras) {
    f_positionnementGlobal = true;
}

t_triangulation::~t_triangulation() = default;

void t_triangulation::FinishCreate(std::string_view p_genre, std::string_view p_nomType) {
    f_centre_local = {0, 0, 0};
    f_rayon_Englobant = 0;
    f_genre = std::string(p_genre);
    f_NomTypeTriangulation = std::string(p_nomType);
}

// ---- the corners ----------------------------------------------------------------------------------

t_vect3 t_triangulation::GetCorne() {
    return GetTriangle().corne;
}

t_vect3 t_triangulation::GetDrisse() {
    return GetTriangle().drisse;
}

t_vect3 t_triangulation::GetAmure() {
    return GetTriangle().amure;
}

t_vect3 t_triangulation::GetEcoute() {
    return GetTriangle().ecoute;
}

// The reference is to the member itself, so a later computation changes what the caller sees; copy
// the triangle to keep it.
const t_triangle& t_triangulation::GetTriangle() {
    if (!f_calcul_ok)
        calculer_triangulation();
    return f_tri;
}

t_vect3 t_triangulation::GetAncrageCorne() {
    // Called for its effect only: the attachment points come from the same computation as the
    // corners and would be stale without it.
    GetTriangle();
    return f_ancragesTri.corne;
}

t_vect3 t_triangulation::GetAncrageDrisse() {
    GetTriangle();
    return f_ancragesTri.drisse;
}

t_vect3 t_triangulation::GetAncrageAmure() {
    GetTriangle();
    return f_ancragesTri.amure;
}

t_vect3 t_triangulation::GetAncrageEcoute() {
    GetTriangle();
    return f_ancragesTri.ecoute;
}

bool t_triangulation::GetValide() {
    // Validity is a result of the computation, so it too must be brought up to date before it is
    // read.
    GetTriangle();
    return f_valide;
}

void t_triangulation::SetTri(t_vect3 p_amure, t_vect3 p_drisse, t_vect3 p_ecoute, t_vect3 p_corne) {
    // The values are matched by position: tack, head, clew, aft head. All four have the same type,
    // so a swapped pair would compile unnoticed.
    f_tri = {p_amure, p_drisse, p_ecoute, p_corne};
}

void t_triangulation::SetAncragesTri(t_vect3 p_amure, t_vect3 p_drisse, t_vect3 p_ecoute, t_vect3 p_corne) {
    f_ancragesTri = {p_amure, p_drisse, p_ecoute, p_corne};
}

// Only ever clears f_valide; the computation has to set it to true beforehand, or one bad result
// would leave the positioning invalid for good. The attachment points are not tested.
void t_triangulation::InvaliderSiCoinsNonFinis() {
    if (!is_finite(f_tri.amure) || !is_finite(f_tri.drisse) || !is_finite(f_tri.ecoute) ||
        !is_finite(f_tri.corne))
        f_valide = false;
}

t_SupportTriangu* t_triangulation::SupportReference() {
    const std::string* ref = RefSupport();
    if (ref == nullptr || ref->empty() || f_scene == nullptr)
        return nullptr;
    // The cast gives nil both for a missing element and for one of another class.
    auto* support = dynamic_cast<t_SupportTriangu*>(GetPremierElementDependant());
    if (support != nullptr)
        support->Recalculer3DSiNecessaire();
    return support;
}

// Needs an element in a scene, since f_scene is used untested; a support obtained from
// SupportReference ensures this. The attachment points are read directly, without GetTriangle, so
// they must already be computed.
t_mat44 t_triangulation::PlacementGrandVoileSurSupport(t_SupportTriangu& p_support) {
    t_mat44 repere = mat44_identity();
    f_scene->trouve_chgt_repere_elem(&p_support, mat44_identity(), repere);
    const t_polygone_2d arriere = p_support.GetpolygoneArriereMat();
    int32_t avant = 0;
    // R is the boom point on the aft face. The index returned through avant is not used.
    const t_vect2 R = arriere.PointaAbs(p_support.GetpSupportTriangu().cotes.BAS, avant);
    t_vect2 S{0, 0};
    if (!arriere.FirstCircleCrossing(R, vect3_distance(f_ancragesTri.drisse, f_ancragesTri.amure), S))
        S = arriere.dernier();
    // Runs from the head to the tack, and face below runs from S to R, so both vectors point down
    // the luff and their angles can be subtracted.
    const t_vect2 guindant =
        vect2_sub(vect3_to_vect2(f_ancragesTri.amure), vect3_to_vect2(f_ancragesTri.drisse));
    const t_vect2 face = vect2_sub(R, S);
    // Matrix products do not commute: the move to R must stay ahead of the turn in the product. As
    // an example of the turn, a luff direction of (-1, -1) is at -135 degrees and a face direction
    // of (0, -10) at -90, which gives a turn of +45 degrees.
    repere = mat44_multiply(repere, mat44_translation({R[0], R[1], 0}));
    return mat44_multiply(repere, mat44_axis_angle({0, 0, 1}, std::atan2(face[1], face[0]) -
                                                                  std::atan2(guindant[1], guindant[0])));
}

// Needs f_scene to be set, like the mainsail's placement. The forestay's length is kept and only
// its direction changes, so the work is to find S, the point of the mast it reaches.
bool t_triangulation::PlacementGenoisSurSupport(t_SupportTriangu& p_support, t_vect2 p_ancrage,
                                                t_vect2 p_tete, float p_longueur, t_mat44& pv_placement) {
    const t_cotesSupport c = p_support.GetpSupportTriangu().cotes;
    t_vect2 S{0, 0};
    if (!p_support.GetpolygoneAvantMat().FirstCircleCrossing(p_ancrage, p_longueur, S)) {
        // The point at that length from the forestay's fitting on the raked front line of the mast.
        const double sinQ = std::sin(double(c.quete));
        const double cosQ = std::cos(double(c.quete));
        const double j = c.J;
        // The front line is the set of points (-j - x sinQ, x cosQ), and their squared distance
        // from the origin is j² + 2jx sinQ + x². Setting that equal to the squared length gives
        // this discriminant. With no rake, J 3 and length 5 it is 16, so x is 4 and S is (-3, 4).
        const double discriminant = j * sinQ * j * sinQ - (j * j - double(p_longueur) * p_longueur);
        // A negative discriminant means the forestay is too short to reach the line, such as
        // length 2 for J 3 without rake. The huge x then puts S so far up the line that the
        // forestay is turned almost parallel to it, and no square root of a negative number is
        // taken.
        const double x = discriminant < 0 ? kForestayUnreachableRoot : -j * sinQ + std::sqrt(discriminant);
        S = {static_cast<float>(-j - x * sinQ), static_cast<float>(x * cosQ)};
    }
    // Both vectors end at p_ancrage, so only the direction of S matters here, not its distance.
    const float angle = vect2_angle(vect2_sub(p_ancrage, p_tete), vect2_sub(p_ancrage, S));
    pv_placement = mat44_identity();
    // The result is kept for the caller, but the turn is applied whether or not the frame was
    // found.
    const bool trouve = f_scene->trouve_chgt_repere_elem(&p_support, mat44_identity(), pv_placement);
    pv_placement = mat44_multiply(pv_placement, mat44_axis_angle({0, 0, 1}, angle));
    return trouve;
}

// ---- the kinds' parameter accessors ---------------------------------------------------------------

bool t_triangulation::PlacerSurSupport() {
    return false;
}

float t_triangulation::valeurParam(const std::string& /*p_param*/) {
    return 0;
}

void t_triangulation::modifParam(const std::string& /*p_param*/, float /*p_val*/) {}

void t_triangulation::UpdateAngleBordure(float /*p_AngleBordureDegre*/) {}

// ---- placement ----------------------------------------------------------------------------------------

void t_triangulation::ReInitFromParams(bool p_recurse) {
    t_ElementRig::ReInitFromParams(p_recurse);
    // PlacerSurSupport is tried first even outside a scene, because a kind may set its own flags
    // there; initPosition runs only when it declines and a scene exists.
    if (!PlacerSurSupport() && f_scene != nullptr)
        initPosition();
}

void t_triangulation::invalider3D() {
    t_ElementRig::invalider3D();
    // Cleared before the placement below: initPosition asks for the corners and would otherwise
    // turn the element about the old luff.
    f_calcul_ok = false;
    // During an update the placement is put off, so a series of changes costs one placement, made
    // by EndUpdate.
    if (!GetIsInUpdate())
        ReInitFromParams(false);
}

void t_triangulation::ViderMaillage() {
    // Calls the rig element's version by name. The override in this class would also mark the
    // corners stale and place the element again in the middle of a mesh build.
    t_ElementRig::invalider3D();
}

void t_triangulation::EndUpdate() {
    // The base class closes the update first, because invalider3D skips the placement while
    // GetIsInUpdate is true.
    t_ElementRig::EndUpdate();
    invalider3D();
}

void t_triangulation::initPosition() {
    const t_pElt& p = *f_pTri;
    f_position = mat44_from_angles_translation(p.angles, p.posi, true);
    if (f_scene != nullptr && f_positionnementGlobal) {
        t_mat44 repere = mat44_identity();
        // When no frame is found, the element keeps the position made from its own angles and
        // translation.
        if (f_scene->trouve_chgt_repere_elem(this, f_scene->Getposition(), repere))
            f_position = mat44_multiply(f_position, repere);
    }
    // These getters compute stale corners on the spot, so calculer_triangulation must not itself
    // lead back to a placement. The axis points from head to tack, which fixes the sign of the
    // turn: a tack at the origin and a head at (0, 4.55, 0) give (0, -1, 0).
    t_vect3 u = vect3_sub(GetAmure(), GetDrisse());
    vect3_normalize(u);
    f_position = mat44_multiply(f_position, mat44_axis_angle(u, f_angleBo));
}

// ---- references ---------------------------------------------------------------------------------------

void t_triangulation::GetRefElementDependants(TStringList& pv_noms, bool /*p_recurse*/,
                                              bool p_seulementSiVisible,
                                              TStringList* pv_nomsElementsCorrespondants) {
    const std::string* ref = RefSupport();
    // A kind without a support reference passes an empty name, the same as a kind whose reference
    // is blank.
    ListerReferenceUnique(pv_noms, ref != nullptr ? *ref : std::string(), p_seulementSiVisible,
                          pv_nomsElementsCorrespondants, f_pTri->nom);
}

void t_triangulation::GetRefInterneElementDependants(TStringList& pv_noms, bool /*p_recurse*/,
                                                     bool p_seulementSiVisible) {
    ListerReferenceUnique(pv_noms, "", p_seulementSiVisible, nullptr, "");
}

void t_triangulation::SetNomRefElementDependant(int32_t p_indice, const std::string& p_nouveauNom) {
    // Index 0 is the one reference listed above; other indexes, and kinds without a reference, are
    // ignored.
    if (std::string* ref = RefSupport(); ref != nullptr && p_indice == 0)
        *ref = p_nouveauNom;
}

// ---- block and scaling --------------------------------------------------------------------------------

void t_triangulation::Ecrire_DansStringList(TStringList& p_liste, const std::string& /*p_cheminDestination*/,
                                            const TStringList* /*p_genresNonSauves*/,
                                            bool /*p_sauverSeulementVisibles*/,
                                            bool /*p_inclureMaillagesCaches*/) {
    // The path, genre filter and visibility options have no effect here; the block is written
    // whatever they hold.
    write_positioning_block(p_liste, GetKindCode(), DesBaseLines(), *f_pTri, LigneDescription());
}

void t_triangulation::ScaleMaillageEtParametres(float p_facteur, t_element3D* p_elementFixe) {
    // The base version is named explicitly because a plain ScaleElem call would dispatch to the
    // override below, which calls this method, and never end.
    t_ElementRig::ScaleElem(p_facteur, p_elementFixe);
    ScaleParametres(p_facteur);
}

void t_triangulation::ScaleElem(float p_facteur, t_element3D* p_elementFixe) {
    ScaleMaillageEtParametres(p_facteur, p_elementFixe);
    // The fixed element stays where it is while its lengths change. For the others the offset
    // grows with the rest: a factor of 2 takes (1, 0, 3) to (2, 0, 6).
    if (p_elementFixe != this)
        f_pTri->posi = vect3_scale(f_pTri->posi, p_facteur);
    ReInitFromParams(true);
    // The corners follow the new lengths.
    invalider3D();
}

// ---- t_liste_triangu ----------------------------------------------------------------------------------

void t_liste_triangu::set_element(int32_t p_indice, t_triangulation* p_element) {
    // Appending ignores the index asked for: index 10 on a list of two stores the element at index
    // 2. A negative index reaches at() as a huge number and raises std::out_of_range.
    if (p_indice >= GetCount())
        f_elements.push_back(p_element);
    else
        f_elements.at(static_cast<size_t>(p_indice)) = p_element;
}

void t_liste_triangu::supprimer_element(int32_t p_indice) {
    // Later entries move down by one, so indexes held elsewhere shift; SetElemToNil keeps them in
    // place. An index out of range does nothing.
    if (p_indice >= 0 && p_indice < GetCount())
        f_elements.erase(f_elements.begin() + p_indice);
}

void t_liste_triangu::SetElemToNil(int32_t p_indice) {
    if (p_indice >= 0 && p_indice < GetCount())
        f_elements[static_cast<size_t>(p_indice)] = nullptr;
}

int32_t t_liste_triangu::IndexNomTriangu(const std::string& p_nomTriangu) const {
    const std::string cle = ascii_upper(p_nomTriangu);
    for (size_t i = 0; i < f_elements.size(); ++i)
        if (f_elements[i] != nullptr && ascii_upper(f_elements[i]->Getidentificateur()) == cle)
            return static_cast<int32_t>(i);
    return -1;
}

// ---- description lines ------------------------------------------------------------------------------

float des_next_float(std::string& pv_ligne) {
    return read_line_float(pv_ligne, false, 0.0f);
}

int32_t des_next_int(std::string& pv_ligne, int32_t p_defaut) {
    // The caller's default stands in for a missing value, which lets a kind accept lines that lack
    // a trailing number.
    return read_line_int_opt(pv_ligne, false, p_defaut, false);
}

std::string des_next_name(std::string& pv_ligne) {
    return ascii_upper(trim_text(read_list_text(pv_ligne)));
}

float des_next_degrees(std::string& pv_ligne) {
    // Converted before rounding: the degrees written from an angle read back as that angle.
    return static_cast<float>(read_line_float_unrounded(pv_ligne, false, 0.0) * kRadiansPerDegree);
}

std::string des_number(double p_valeur) {
    return float_to_text(p_valeur);
}

std::string des_degrees(float p_radians) {
    // Divides in double precision by the constant that des_next_degrees multiplies by, so writing
    // and reading undo each other.
    return float_to_text(double(p_radians) / kRadiansPerDegree);
}

std::string des_description_line(const std::vector<std::string>& p_valeurs) {
    std::string ligne = "description=(";
    // The comma goes before each value but the first: three values 1, 2 and 3 give
    // description=(1,2,3), and an empty list gives description=().
    for (size_t i = 0; i < p_valeurs.size(); ++i)
        ligne += (i > 0 ? "," : "") + p_valeurs[i];
    return ligne + ")";
}

t_vect3 head_point_converting_once(t_vect3 p_A, t_vect3 p_B, t_vect3 p_C, float p_longueurCorne,
                                   float& pv_angleCorne, float& pv_twistCorne, int32_t& pv_mode,
                                   int32_t p_conventionLue) {
    // The mode is the guard: converting angles that are already converted would give a different
    // head point, so any value but 0 skips this block.
    if (pv_mode == 0) {
        float angle = 0;
        float twist = 0;
        if (p_conventionLue == 2)
            TriangleAnglesFromMode2(p_A, p_B, p_C, p_longueurCorne, pv_angleCorne, pv_twistCorne, angle,
                                    twist);
        else
            TriangleAnglesFromMode0(p_A, p_B, p_C, p_longueurCorne, pv_angleCorne, pv_twistCorne, angle,
                                    twist);
        // Stored only after the conversion has returned, so one that raises leaves angle, twist
        // and mode as they were. The mode changes along with the angles, as the call below
        // interprets them by it.
        pv_angleCorne = angle;
        pv_twistCorne = twist;
        pv_mode = 1;
    }
    t_vect3 K{0, 0, 0};
    TriangleFramePointFromAngles(p_A, p_B, p_C, p_longueurCorne, pv_angleCorne, pv_twistCorne, pv_mode, K);
    return K;
}

void write_positioning_block(TStringList& p_liste, DesElementKind p_kind,
                             const std::vector<std::string>& p_lignesBase, const t_pElt& p_params,
                             const std::string& p_description) {
    // The bracket opened here is closed by the lone "]" added last, so the lines between belong to
    // the block.
    p_liste.Add("[" + ElementKindToDesKeyword(p_kind));
    for (const std::string& ligne : p_lignesBase)
        p_liste.Add(ligne);
    for (const std::string& ligne : des_appearance_lines(p_params, true))
        p_liste.Add(ligne);
    p_liste.Add(p_description);
    p_liste.Add("]");
}

} // namespace tv
