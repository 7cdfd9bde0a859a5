// The mast element's life cycle, scaling, description block and the anchors of a
// deformed rig.
#include "rig/mat.h"

#include "curves/courbe_parabolik.h"
#include "foundation/mat44.h"
#include "foundation/vect_math.h"
#include "platform/string_list.h"
#include "rig/mast_sections.h"
#include "rig/structural_export_routines.h"
#include "scene/elt3d_complexe.h"

namespace tv {

namespace {

// Each point is read, scaled and written back through set_element. An empty list is left as it is.
void scale_points(t_liste_vect3& p_points, float p_facteur) {
    for (int32_t i = 0; i < p_points.GetCount(); ++i)
        p_points.set_element(i, vect3_scale(p_points.Items(i), p_facteur));
}

void scale_points(t_liste_vect2& p_points, float p_facteur) {
    for (int32_t i = 0; i < p_points.GetCount(); ++i)
        p_points.set_element(i, vect2_scale(p_points.Items(i), p_facteur));
}

} // namespace

t_Mat::t_Mat(std::unique_ptr<t_pMat> p_pMat) : f_pMat(std::move(p_pMat)) {
    // A null argument is replaced by default parameters, so the methods below can use f_pMat
    // without testing it.
    if (!f_pMat)
        f_pMat = std::make_unique<t_pMat>();
    // Done before the element is derived from its parameters, so that the section properties
    // already agree with the sections.
    f_pMat->SynchroniserSectionsProperties();
    t_Mat::ReInitFromParams(true);
    f_centre_local = {0, 0, 0};
    f_rayon_Englobant = 0;
    f_genre = "MAT";
}

// The parameters and the bend curve are duplicated, so changing one mast leaves the other alone; a
// missing curve stays missing. The cached face and reference lines are left out of this list, and
// the getters build a line that is not there.
t_Mat::t_Mat(const t_Mat& p_source)
    : t_ElementRigSurReference(p_source), f_pMat(std::make_unique<t_pMat>(*p_source.f_pMat)),
      f_cintre(p_source.f_cintre ? p_source.f_cintre->get_copy() : nullptr),
      f_PLowerCon(p_source.f_PLowerCon), f_PUpperCon(p_source.f_PUpperCon),
      f_Orientation(p_source.f_Orientation),
      f_listePolysGeneratrices3DPourIQ(p_source.f_listePolysGeneratrices3DPourIQ),
      f_NbSecGlob(p_source.f_NbSecGlob), f_NptsPerSec(p_source.f_NptsPerSec) {}

t_Mat::~t_Mat() = default;

std::unique_ptr<t_element3D> t_Mat::get_copy() const {
    return std::unique_ptr<t_element3D>(new t_Mat(*this));
}

t_pElt* t_Mat::GetpElt() const {
    // The parameters still belong to the mast; the caller must not delete them.
    return f_pMat.get();
}

void t_Mat::Ecrire_DansStringList(TStringList& p_liste, const std::string& /*p_cheminDestination*/,
                                  const TStringList* /*p_genresNonSauves*/,
                                  bool /*p_sauverSeulementVisibles*/, bool /*p_inclureMaillagesCaches*/) {
    write_mat_block(*f_pMat, DesBaseLines(), p_liste);
}

// ---- life cycle ---------------------------------------------------------------------------------

void t_Mat::ReInitFromParams(bool p_recurse) {
    t_ElementRig::ReInitFromParams(p_recurse);
    // Placing on the reference anchor needs a scene. It comes before the matrix is made because a
    // position or angle changed afterwards would not reach f_position.
    if (f_scene != nullptr)
        PlacerSurAncrageRef();
    f_position = mat44_from_angles_translation(f_pMat->angles, f_pMat->posi, true);
    ConstruireCintre();
}

void t_Mat::invalider3D() {
    t_ElementRig::invalider3D();
    // The getters rebuild only a line that is null, so without these resets they would keep
    // returning the old shape.
    f_poly3dFaceAvant.reset();
    f_poly3dFaceArriere.reset();
    f_poly3dRefLine.reset();
    ReInitFromParams(true);
}

void t_Mat::Recalculer3D() {
    t_ElementRig::Recalculer3D();
    ReInitFromParams(true);
}

void t_Mat::ScaleElem(float p_facteur, t_element3D* p_elementFixe) {
    t_ElementRig::ScaleElem(p_facteur, p_elementFixe);
    // The parameters are scaled before the reinitialisation, which derives the position matrix and
    // the bend from them. In the other order the mast would keep its old placement.
    ScaleParametres(p_facteur, p_elementFixe);
    ReInitFromParams(true);
}

void t_Mat::ScaleParametres(float p_facteur, const t_element3D* p_elementFixe) {
    t_pMat& p = *f_pMat;
    scale_points(p.f_sectionsTube, p_facteur);
    scale_points(p.f_OffsetSectionsTube, p_facteur);
    p.diago *= p_facteur;
    scale_points(p.listePoints, p_facteur);
    p.f_LowerConnection = vect3_scale(p.f_LowerConnection, p_facteur);
    p.f_UpperConnection = vect3_scale(p.f_UpperConnection, p_facteur);
    p.f_pt1 = vect3_scale(p.f_pt1, p_facteur);
    for (int32_t i = 0; i < p.f_listePolySections.GetCount(); ++i)
        if (t_polygone_2d* outline = p.f_listePolySections.get_element(i))
            scale_points(*outline, p_facteur);
    for (int32_t i = 0; i < p.f_listePolySectionsInternes.GetCount(); ++i)
        if (t_liste_polygone_2d* inner = p.f_listePolySectionsInternes.get_element(i))
            inner->Scale({p_facteur, p_facteur});
    scale_points(p.f_polylineCintre3d, p_facteur);
    p.f_sectionsProperties.ScaleLengths(p_facteur);
    // The fixed element keeps its place and grows where it stands. Otherwise the position scales
    // about the origin: (2, 0, 10) with a factor of 0.5 becomes (1, 0, 5). Angles are not touched
    // by scaling.
    if (p_elementFixe != this)
        p.posi = vect3_scale(p.posi, p_facteur);
}

bool t_Mat::GetExcludedFromTrimmingPreProcess() const {
    return f_pMat->GetExcludedFromTrimmingPreProcess();
}

// ---- deformed rig -----------------------------------------------------------------------------------

t_vect3 t_Mat::AjouterAncrageInduit(const std::string& p_nom, t_vect3 p_ancrage,
                                    const t_mat44& p_rotAncrage) {
    // Both start as the given anchor, so if the deformed rig leaves them unchanged the anchor is
    // added as it was.
    t_vect3 position = p_ancrage;
    t_mat44 rotation = p_rotAncrage;
    const bool deforme = f_rigDeforme.FindAnchor(p_nom, p_rotAncrage, f_scene, "t_Mat",
                                                 f_positionnementGlobal, *this, position, rotation);
    // One flag per call, in the order in which the anchors are added.
    f_ancresDeformees.push_back(deforme);
    return t_ElementRig::AjouterAncrageInduit(p_nom, position, rotation);
}

// ---- mesh access ----------------------------------------------------------------------------------------

void t_Mat::DiscretiserSections(int32_t p_N, t_liste_polygone_2d& pv_anneaux) {
    // The namespace is needed: inside the class the plain name finds this method, which hides the
    // free function.
    tv::DiscretiserSections(*f_pMat, p_N, pv_anneaux);
}

namespace {

const t_polygone_3d& line_or_empty(const std::unique_ptr<t_polygone_3d>& p_ligne) {
    // A build refused by the rig's guard (a cycle) leaves no line: an empty one stands in.
    static const t_polygone_3d kVide;
    // Static, because the getters return a reference that must outlive the call. The same empty
    // line serves every mast.
    return p_ligne ? *p_ligne : kVide;
}

} // namespace

// The line is built on the first request and then kept. The reference is valid until invalider3D
// drops the line, so callers should ask again after that.
const t_polygone_3d& t_Mat::Getpoly3dFaceAvant() {
    if (!f_poly3dFaceAvant)
        RunBuildMesh();
    return line_or_empty(f_poly3dFaceAvant);
}

const t_polygone_3d& t_Mat::Getpoly3dFaceArriere() {
    if (!f_poly3dFaceArriere)
        RunBuildMesh();
    return line_or_empty(f_poly3dFaceArriere);
}

const t_polygone_3d& t_Mat::Getpoly3dRefLine() {
    if (!f_poly3dRefLine)
        RunBuildMesh();
    return line_or_empty(f_poly3dRefLine);
}

} // namespace tv
