// The spreader element's life cycle, placement, scaling, description block and the
// anchors of a deformed rig.
#include "rig/bdf.h"

#include "foundation/mat44.h"
#include "foundation/vect_math.h"
#include "platform/string_list.h"
#include "rig/structural_export_routines.h"
#include "scene/des_appearance.h"

namespace tv {

t_Bdf::t_Bdf(std::unique_ptr<t_pBdf> p_pBdf) : f_pBdf(std::move(p_pBdf)) {
    // A null argument gives default parameters, so the other methods can dereference f_pBdf
    // without a check.
    if (!f_pBdf)
        f_pBdf = std::make_unique<t_pBdf>();
    // The qualified name spells out that a constructor runs this class's own version, not an
    // override in a derived class.
    t_Bdf::ReInitFromParams(true);
    f_centre_local = {0, 0, 0};
    f_rayon_Englobant = 0;
    f_genre = "BDF";
}

// The parameters are duplicated, so changing the copy leaves the source untouched.
t_Bdf::t_Bdf(const t_Bdf& p_source)
    : t_ElementRigSurReference(p_source), f_pBdf(std::make_unique<t_pBdf>(*p_source.f_pBdf)),
      f_NbSecGlob(p_source.f_NbSecGlob), f_NptsPerSec(p_source.f_NptsPerSec) {}

t_Bdf::~t_Bdf() = default;

std::unique_ptr<t_element3D> t_Bdf::get_copy() const {
    // The copy constructor is protected, so std::make_unique could not call it.
    return std::unique_ptr<t_element3D>(new t_Bdf(*this));
}

t_pElt* t_Bdf::GetpElt() const {
    return f_pBdf.get();
}

bool t_Bdf::GetExcludedFromTrimmingPreProcess() const {
    return f_pBdf->GetExcludedFromTrimmingPreProcess();
}

t_infosZones t_Bdf::GetInfosZones() const {
    return {2, 2};
}

void t_Bdf::Ecrire_DansStringList(TStringList& p_liste, const std::string& /*p_cheminDestination*/,
                                  const TStringList* /*p_genresNonSauves*/,
                                  bool /*p_sauverSeulementVisibles*/, bool /*p_inclureMaillagesCaches*/) {
    p_liste.Add("[" + ElementKindToDesKeyword(kDesKindBdf));
    for (const std::string& ligne : DesBaseLines())
        p_liste.Add(ligne);
    for (const std::string& ligne : des_appearance_lines(*f_pBdf, false))
        p_liste.Add(ligne);
    p_liste.Add(bdf_description_line(*f_pBdf));
    p_liste.Add("]");
}

// ---- life cycle and placement ---------------------------------------------------------------------

void t_Bdf::ReInitFromParams(bool p_recurse) {
    t_ElementRig::ReInitFromParams(p_recurse);
    // Placement comes before the matrix below, because it can change the angles and posi that the
    // matrix is built from.
    if (f_scene != nullptr)
        PlacerSurReference();
    f_position = mat44_from_angles_translation(f_pBdf->angles, f_pBdf->posi, true);
}

void t_Bdf::invalider3D() {
    t_ElementRig::invalider3D();
    // Drops the section ring cached in the parameters too; otherwise a rebuild after a change of
    // section would reuse the old points.
    f_pBdf->f_polySection2D_ok = false;
}

bool t_Bdf::PlacerSurReference() {
    t_pBdf& p = *f_pBdf;
    // A referenced element whose placement the scene does not give leaves the spreader in place.
    return PlacerSurAncrageReference(p, p.f_RefPt1, p.f_RefInternePt1, p.f_UseRefOrientation, p.f_pt1, true);
}

void t_Bdf::ScaleElem(float p_facteur, t_element3D* p_elementFixe) {
    t_ElementRig::ScaleElem(p_facteur, p_elementFixe);
    t_pBdf& p = *f_pBdf;
    p.Longueur *= p_facteur;
    p.SectionBase = vect2_scale(p.SectionBase, p_facteur);
    p.SectionSommet = vect2_scale(p.SectionSommet, p_facteur);
    p.Ecartement *= p_facteur;
    p.f_pt1 = vect3_scale(p.f_pt1, p_facteur);
    p.f_sectionsProperties.ScaleLengths(p_facteur);
    // The fixed element keeps its position while the rest of the model is scaled, though its own
    // dimensions still change.
    if (p_elementFixe != this)
        p.posi = vect3_scale(p.posi, p_facteur);
    // An unset axis value is a marker, not a length, so multiplying it could make it look like a
    // set one.
    for (float* valeur : {&p.f_FrontAxisPos, &p.f_FrontAxisIntLength, &p.f_FrontAxisExtLength,
                          &p.f_AftAxisPos, &p.f_AftAxisIntLength, &p.f_AftAxisExtLength})
        if (t_pBdf::IsAxisValueSet(*valeur))
            *valeur *= p_facteur;
    // Runs after all the scaling, so that placement uses the scaled f_pt1; the mesh of the old
    // size is then discarded.
    ReInitFromParams(true);
    invalider3D();
}

// ---- deformed rig -----------------------------------------------------------------------------------

t_vect3 t_Bdf::AjouterAncrageInduit(const std::string& p_nom, t_vect3 p_ancrage,
                                    const t_mat44& p_rotAncrage) {
    // Starts from the anchor as given; FindAnchor receives both variables to overwrite, and
    // whatever they hold afterwards is what gets published.
    t_vect3 position = p_ancrage;
    t_mat44 rotation = p_rotAncrage;
    f_rigDeforme.FindAnchor(p_nom, p_rotAncrage, f_scene, "t_Bdf", f_positionnementGlobal, *this, position,
                            rotation);
    return t_ElementRig::AjouterAncrageInduit(p_nom, position, rotation);
}

} // namespace tv
