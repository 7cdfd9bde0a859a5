/*
 * Supplies the default behaviour of a scene element as a leaf: it answers searches for itself
 * alone, and its geometry, scaling and reference hooks do nothing or return empty results. It also
 * implements the table of named streams that elements share. State flows from the parameter
 * object, when GetpElt gives one, through ReInitFromParams into the base fields, then through
 * UpdateMatiere into the four material colours. The colour setters and UpdateCouleur stop at the
 * base fields here, so the material keeps its old colours until UpdateMatiere runs. Frame look-ups
 * by name and by identity both rely on GetFrame.
 */
#include "scene/element3d.h"

#include "foundation/mat44.h"
#include "platform/codecs.h"
#include "platform/exceptions.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "platform/text_utils.h"
#include "scene/des_vocabulary.h"
#include "scene/elt3d_complexe.h"
#include "scene/pelt.h"
#include "scene/report_html.h"

namespace tv {

// The braces zero all sixteen cells, so only the diagonal remains to be set. The result is
// symmetric and does not depend on which index is the row.
t_mat44 mat44_identity() {
    t_mat44 m{};
    for (size_t i = 0; i < 4; ++i)
        m[i][i] = 1.0f;
    return m;
}

// ---- ResourceSet ------------------------------------------------------------------------------

ResourceSet::~ResourceSet() = default;

// Both vectors grow by one entry, so a single index serves name and stream: the third resource
// added returns 2. Duplicate names and a null stream are accepted here; GetStream throws for the
// null one later.
int32_t ResourceSet::Add(const std::string& p_name, std::unique_ptr<TStream> p_stream) {
    f_names.push_back(p_name);
    f_streams.push_back(std::move(p_stream));
    return GetCount() - 1;
}

const std::string& ResourceSet::GetName(int32_t p_index) const {
    if (p_index < 0 || p_index >= GetCount())
        throw EListError::IndexOutOfBounds(p_index);
    return f_names[static_cast<size_t>(p_index)];
}

// The scan runs from the front, so a later resource with the same name can be reached by its index
// only. Test for -1 before passing the result on, because GetName and GetStream throw on it.
int32_t ResourceSet::IndexOfName(std::string_view p_name) const {
    for (size_t i = 0; i < f_names.size(); ++i)
        if (compare_text_ignore_case(f_names[i], p_name) == 0)
            return static_cast<int32_t>(i);
    return -1;
}

TStream& ResourceSet::GetStream(int32_t p_index) const {
    // The bounds come first because the last test reads the slot; a negative index cast to size_t
    // would land far outside the vector. An entry without a stream is reported like a bad index.
    if (p_index < 0 || p_index >= GetCount() || !f_streams[static_cast<size_t>(p_index)])
        throw EListError::IndexOutOfBounds(p_index);
    TStream& stream = *f_streams[static_cast<size_t>(p_index)];
    // Every holder of the set gets the same stream object, so this rewind also moves the position
    // under a reader still using an earlier reference. Finish one reading before asking for the
    // stream again.
    stream.SetPosition(0);
    return stream;
}

// ---- t_element3D: life cycle ------------------------------------------------------------------

t_element3D::t_element3D() : f_position(mat44_identity()) {}

// Delegating to the default constructor first means that a field TransfererFrom does not list,
// such as f_exportCSTEnCours, starts at its default in the copy.
t_element3D::t_element3D(const t_element3D& p_source) : t_element3D() {
    TransfererFrom(p_source);
}

t_element3D::~t_element3D() = default;

// Fields are listed by hand, so a new base field must be added here or copies will silently lose
// it. The scene and annex pointers are copied as they stand: the copy points to the source's scene
// until it is reassigned, and it carries the same f_numero.
void t_element3D::TransfererFrom(const t_element3D& p_source) {
    f_scene = p_source.f_scene;
    f_elementsAnnexes = p_source.f_elementsAnnexes;
    f_position = p_source.f_position;
    f_numero = p_source.f_numero;
    f_identificateur = p_source.f_identificateur;
    f_code = p_source.f_code;
    f_genre = p_source.f_genre;
    f_couleur = p_source.f_couleur;
    f_couleurAlpha = p_source.f_couleurAlpha;
    f_couleurSpec = p_source.f_couleurSpec;
    f_useLighting = p_source.f_useLighting;
    f_couleurAmbiante = p_source.f_couleurAmbiante;
    f_couleurDiffuse = p_source.f_couleurDiffuse;
    f_couleurSpeculaire = p_source.f_couleurSpeculaire;
    f_couleurEmission = p_source.f_couleurEmission;
    f_centre_local = p_source.f_centre_local;
    f_rayon_Englobant = p_source.f_rayon_Englobant;
    f_dessinerCouleurs = p_source.f_dessinerCouleurs;
    f_aDessiner = p_source.f_aDessiner;
    f_ensemble_a_dessiner = p_source.f_ensemble_a_dessiner;
    f_vecteur_eclatement = p_source.f_vecteur_eclatement;
    f_exportable = p_source.f_exportable;
    f_refaitALaLecture = p_source.f_refaitALaLecture;
    f_useTransparency = p_source.f_useTransparency;
    f_draw3DOutline = p_source.f_draw3DOutline;
    f_estSelectionnable = p_source.f_estSelectionnable;
    f_dessinGroupe = p_source.f_dessinGroupe;
    f_dessinGroupeIsElemSecondaire = p_source.f_dessinGroupeIsElemSecondaire;
    f_layerEclatement = p_source.f_layerEclatement;
    f_positionnementGlobal = p_source.f_positionnementGlobal;
    f_chemin = p_source.f_chemin;
    f_listeRessources = p_source.f_listeRessources;
}

t_mat44 t_element3D::GetFrame(const t_mat44& p_repere) const {
    // A global element ignores its own f_position as well as the caller's frame, so Setposition
    // does not change what is returned here.
    if (f_positionnementGlobal)
        return mat44_identity();
    return mat44_multiply(p_repere, f_position);
}

void t_element3D::UpdateMatiere(bool p_recurse) {
    // Dividing by 255 maps the byte range onto 0 to 1 with both ends exact: the default red (255,
    // 0, 0) with alpha 255 becomes (1, 0, 0, 1), and an alpha of 51 becomes 0.2.
    const t_coul4 colour{static_cast<float>(f_couleur.R) / 255.0f, static_cast<float>(f_couleur.G) / 255.0f,
                         static_cast<float>(f_couleur.B) / 255.0f,
                         static_cast<float>(f_couleurAlpha) / 255.0f};
    const t_coul4 emission{0, 0, 0, 0};
    if (p_recurse)
        SetMatiere(colour, colour, f_couleurSpec, emission);
    else
        SetMatiereNonRecurse(colour, colour, f_couleurSpec, emission);
}

std::vector<std::string> t_element3D::DesBaseLines() {
    const t_pElt* params = GetpElt();
    const std::string name = params ? params->nom : Getidentificateur();
    std::vector<std::string> lines;
    // Trimming only decides whether the line is written; the name itself goes to FormatDesText
    // with its spaces kept.
    if (!trim_text(name).empty())
        lines.push_back(FormatDesText("nom", name));
    // Visibility comes from the element's own flag even when there is a parameter object, whose
    // visible field is not consulted.
    lines.push_back(f_aDessiner ? "visible=1" : "visible=0");
    return lines;
}

// ---- the element protocol ---------------------------------------------------------------------

void t_element3D::Setcouleur(t_coulRGB p_couleur) {
    f_couleur = p_couleur;
}

void t_element3D::SetcouleurAlpha(uint8_t p_alpha) {
    f_couleurAlpha = p_alpha;
}

void t_element3D::SetcouleurSpec(t_coul4 p_couleur) {
    f_couleurSpec = p_couleur;
}

void t_element3D::SetdessinerCouleurs(bool p_value) {
    f_dessinerCouleurs = p_value;
}

bool t_element3D::trouve_chgt_repere(const std::string& p_nom, const t_mat44& p_repere, t_mat44& pv_repere) {
    // The stored name is compared, not the virtual Getidentificateur, so a name derived by an
    // override plays no part in this match.
    if (compare_text_ignore_case(p_nom, f_identificateur) == 0) {
        pv_repere = GetFrame(p_repere);
        return true;
    }
    // The output is overwritten on failure too. Callers must test the return value, not the
    // matrix, since a global element that is found also gives the identity.
    pv_repere = mat44_identity();
    return false;
}

void t_element3D::trouve_elements_genre(const std::string& p_genre, ElementRefs& pv_liste,
                                        bool p_seulementVisibles) {
    // Only this element's own flag is tested, not that of a composite above it. The list is
    // appended to and never emptied, so one list can gather results over several calls.
    if (compare_text_ignore_case(f_genre, p_genre) == 0 && PassesVisibility(p_seulementVisibles))
        pv_liste.push_back(this);
}

void t_element3D::trouve_elements_classe(const std::string& p_classe, ElementRefs& pv_liste,
                                         bool p_seulementVisibles) {
    // GetClassName is virtual, so a kind that overrides it is found under its own name, not under
    // that of its base class.
    if (compare_text_ignore_case(GetClassName(), p_classe) == 0 && PassesVisibility(p_seulementVisibles))
        pv_liste.push_back(this);
}

void t_element3D::trouve_elements_repere_cplx(ElementRefs& /*pv_liste*/, bool /*p_seulementVisibles*/) {}

void t_element3D::trouve_elements_identContientString(const std::string& p_texte, ElementRefs& pv_liste,
                                                      bool p_seulementVisibles, bool /*p_plusieursElements*/,
                                                      bool /*p_recurseDansVerrouilles*/) {
    // An empty p_texte occurs in any name, so it selects every element that passes the visibility
    // rule.
    if (Getidentificateur().find(p_texte) != std::string::npos && PassesVisibility(p_seulementVisibles))
        pv_liste.push_back(this);
}

TStringList& t_element3D::Liste(TStringList& p_liste, int32_t p_niveau, const std::string& p_indentation) {
    std::string line;
    // Level 2 with an indentation of two spaces puts four spaces before the name; a zero or
    // negative level adds none.
    for (int32_t i = 0; i < p_niveau; ++i)
        line += p_indentation;
    line += Getidentificateur();
    p_liste.Add(line);
    return p_liste;
}

void t_element3D::set_vecteur_eclatement(t_vect3 p_value) {
    f_vecteur_eclatement = p_value;
}

void t_element3D::SetUseTransparency(bool p_value) {
    f_useTransparency = p_value;
}

void t_element3D::SetDraw3dOutline(bool p_value) {
    f_draw3DOutline = p_value;
}

void t_element3D::SetLayerEclatement(uint8_t p_value) {
    f_layerEclatement = p_value;
}

void t_element3D::SetuseLighting(bool p_value) {
    f_useLighting = p_value;
}

std::string t_element3D::Getidentificateur() const {
    return f_identificateur;
}

t_pElt* t_element3D::GetpElt() const {
    return nullptr;
}

t_element3D* t_element3D::trouve_element(const std::string& p_nom, bool /*p_seulementDansEnfants*/) {
    return compare_text_ignore_case(p_nom, f_identificateur) == 0 ? this : nullptr;
}

bool t_element3D::IsElementVisible(const t_element3D* p_element) const {
    return p_element == this && f_aDessiner;
}

void t_element3D::UpdateCouleur(t_coulRGB p_couleur, uint8_t p_alpha, t_coul4 p_couleurSpec,
                                bool /*p_recurse*/) {
    f_couleur = p_couleur;
    f_couleurAlpha = p_alpha;
    f_couleurSpec = p_couleurSpec;
    // Keeping the parameter object in step stops a later ReInitFromParams from bringing back the
    // old colour and alpha. Its coulSpec is left alone.
    if (t_pElt* params = GetpElt()) {
        params->teinte = p_couleur;
        params->alpha = p_alpha;
    }
}

void t_element3D::Ecrire_DansfichierDes(TStream& p_fichier) {
    // The file and list writers both take their lines from DesBaseLines, so a change there reaches
    // both outputs.
    for (const std::string& line : DesBaseLines())
        write_des_line(p_fichier, line);
}

void t_element3D::Ecrire_DansStringList(TStringList& p_liste, const std::string& /*p_cheminDestination*/,
                                        const TStringList* /*p_genresNonSauves*/,
                                        bool /*p_sauverSeulementVisibles*/,
                                        bool /*p_inclureMaillagesCaches*/) {
    for (const std::string& line : DesBaseLines())
        p_liste.Add(line);
}

void t_element3D::SetMatiere(t_coul4 p_ambiante, t_coul4 p_diffuse, t_coul4 p_speculaire,
                             t_coul4 p_emission) {
    f_couleurAmbiante = p_ambiante;
    f_couleurDiffuse = p_diffuse;
    f_couleurSpeculaire = p_speculaire;
    f_couleurEmission = p_emission;
}

void t_element3D::SetMatiereNonRecurse(t_coul4 p_ambiante, t_coul4 p_diffuse, t_coul4 p_speculaire,
                                       t_coul4 p_emission) {
    // The assignments are repeated rather than delegated to SetMatiere: that call is virtual and
    // would reach an override that passes the material on to children.
    f_couleurAmbiante = p_ambiante;
    f_couleurDiffuse = p_diffuse;
    f_couleurSpeculaire = p_speculaire;
    f_couleurEmission = p_emission;
}

bool t_element3D::trouve_chgt_repere_elem(const t_element3D* p_element, const t_mat44& p_repere,
                                          t_mat44& pv_repere) {
    // Comparing addresses works even when names are empty or duplicated, but a copy of the element
    // does not match.
    if (p_element == this) {
        pv_repere = GetFrame(p_repere);
        return true;
    }
    pv_repere = mat44_identity();
    return false;
}

void t_element3D::ReInitFromParams(bool p_recurse) {
    if (const t_pElt* params = GetpElt()) {
        f_identificateur = params->nom;
        UpdateCouleur(params->teinte, params->alpha, params->coulSpec, false);
        // The first flag set wins: with both intersections and Symetrique set, the code is
        // INTERSECTIONS. With none set, f_code keeps its previous value.
        if (params->intersections)
            f_code = "INTERSECTIONS";
        else if (params->Developpement)
            f_code = "DEVELOPPEMENT";
        else if (params->Ecrire3DP)
            f_code = "ECRIRE3DP";
        else if (params->Symetrique)
            f_code = "SYMETRIQUE";
        // Any placement given through Setposition is replaced here. The final flag is the same as
        // in GetRotationLocale, so change the two together or the angles read back may not match
        // those applied.
        f_position = mat44_from_angles_translation(params->angles, params->posi, true);
        f_aDessiner = params->visible;
    }
    // This comes last because it derives the material from the colours just stored. It also runs
    // without a parameter object, refreshing the material from the current fields.
    UpdateMatiere(p_recurse);
}

void t_element3D::invalider3D() {}

void t_element3D::Recalculer3D() {}

void t_element3D::Recalculer3DSiNecessaire() {}

void t_element3D::reassigne_scene(t_element3D* p_scene) {
    f_scene = p_scene;
}

void t_element3D::reassigne_elementsAnnexes(t_element3D* p_elementsAnnexes) {
    f_elementsAnnexes = p_elementsAnnexes;
}

void t_element3D::ScaleElem(float /*p_facteur*/, t_element3D* /*p_elementFixe*/) {}

void t_element3D::ScaleElemVect3(t_vect3 /*p_facteurs*/, bool /*p_scalePointsInternes*/,
                                 bool /*p_scalePosition*/, bool& pv_resultat) {
    pv_resultat = false;
}

void t_element3D::FusionnerDans3DFilaire(const t_mat44& /*p_repere*/, t_3dFilaire& /*p_destination*/,
                                         bool /*p_seulementVisibles*/) {}

void t_element3D::FillListePoly(t_liste_polygone_3d& /*pv_polys*/, t_liste_Color* /*pv_couleurs*/,
                                const t_mat44& /*p_repere*/, bool /*p_seulementVisibles*/) {}

void t_element3D::FillNomsAncragesInduitsDependantNomElem(const std::string& /*p_nomElement*/,
                                                          TStringList& /*pv_nomsAncrages*/) {}

void t_element3D::FillListDependantChildElems(ElementRefs& /*p_elements*/,
                                              const std::string& /*p_nouveauNomParent*/,
                                              TStringList& /*p_nouveauxNoms*/) {}

bool t_element3D::GetExcludedFromTrimmingPreProcess() const {
    return false;
}

// The lists are left as they were, not emptied, so names a caller has already gathered from other
// elements survive.
void t_element3D::GetRefElementDependants(TStringList& /*pv_noms*/, bool /*p_recurse*/,
                                          bool /*p_seulementSiVisible*/,
                                          TStringList* /*pv_nomsElementsCorrespondants*/) {}

void t_element3D::GetRefInterneElementDependants(TStringList& /*pv_noms*/, bool /*p_recurse*/,
                                                 bool /*p_seulementSiVisible*/) {}

// The base reports no references, so there is no valid index and any value is ignored.
void t_element3D::SetNomRefElementDependant(int32_t /*p_indice*/, const std::string& /*p_nouveauNom*/) {}

void t_element3D::SetNomRefInterneElementDependant(int32_t /*p_indice*/,
                                                   const std::string& /*p_nouveauNom*/) {}

t_infosZones t_element3D::GetInfosZones() const {
    return {};
}

// This answer and the nil from GetStreamTexture go together; a kind that overrides one should keep
// the other consistent.
bool t_element3D::HasTexture() const {
    return false;
}

TStream* t_element3D::GetStreamTexture() {
    return nullptr;
}

t_vect3 t_element3D::GetRotationLocale(t_vect3 /*p_positionLocale*/) const {
    return mat44_to_angles(f_position, true);
}

void t_element3D::ExportToReport(TStringList& p_rapport, bool /*p_ajouterEntete*/) {
    report_html_add_text(p_rapport, Getidentificateur(), "b", true);
}

void t_element3D::LisserNormalesFacettes(float /*p_seuilAngle*/) {}

std::unique_ptr<t_elt3d_complexe> t_element3D::Create_CST_listeObject(const std::string& /*p_nomCST*/) {
    return nullptr;
}

void t_element3D::CalculeMasseEtBarycentre(const t_mat44& /*p_repere*/, int32_t /*p_modeInclusion*/,
                                           t_elt3d_complexe* /*p_racine*/, float& pv_masse,
                                           t_vect3& pv_barycentre) {
    // Both outputs are set, so the caller need not initialise them. A zero mass adds nothing to a
    // weighted sum, but a caller dividing by the total must allow for zero.
    pv_masse = 0;
    pv_barycentre = {0, 0, 0};
}

} // namespace tv
