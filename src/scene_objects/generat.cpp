/*
 * Reads a swept body's parameters, writes them back as an element block and builds its mesh. The
 * sections line fills two lists in step, a file name and a scale per section. The build finds the
 * project folder, reads the spine's points, then goes through the sections in list order, placing
 * each outline in a frame taken from three successive spine points and joining it to the outline
 * before it. The order in which meshes are allocated matters, since the bands address the last two
 * by position. Distortion comes last, over the finished nodes.
 */
#include "scene_objects/generat.h"

#include "foundation/tokenisers.h"
#include "foundation/units.h"
#include "foundation/vect_math.h"
#include "platform/codecs.h"
#include "platform/text_utils.h"
#include "scene/des_appearance.h"
#include "scene/des_reader.h"
#include "scene_objects/element_block.h"
#include "scene_objects/point_files.h"

#include <vector>

namespace tv {

namespace {

std::string generat_number(float p_valeur) {
    return float_to_text(double(p_valeur));
}

// The point file of that name: in the folder "chemin=", else in the project folder; empty when
// neither holds it.
std::string generat_point_file(const t_pGenerat& p_params, const std::string& p_projet,
                               const std::string& p_nom) {
    return find_element_file_or_in_project(p_params.chemin, p_nom + ".3DP", p_projet);
}

} // namespace

std::unique_ptr<t_pElt> t_pGenerat::get_copy() const {
    return std::make_unique<t_pGenerat>(*this);
}

bool t_pGenerat::LireParamValueFromLigneFichierDES(t_parametre p_param, std::string_view& pv_ligne,
                                                   bool& pv_continuation) {
    // The common parameters get the first look; only a line they do not claim is tested for
    // sections.
    if (t_pElt::LireParamValueFromLigneFichierDES(p_param, pv_ligne, pv_continuation))
        return true;
    if (p_param != t_parametre::pa_sections)
        return false;
    // Taken before the loop, which eats the line as it reads and would leave no ending to test.
    pv_continuation = des_line_continues(pv_ligne);
    // The name's reader takes the group's bracket, so that an empty name stays empty.
    while (skip_to_open_bracket(pv_ligne)) {
        // Each pass adds one entry to both lists, which keeps name i and scale i together: "(ab,
        // 2)(cd, 0.5)" gives AB, CD and 2, 0.5. Entries are appended, so a continued line extends
        // the same lists.
        f_listeRefSections.Add(text_to_upper(trim_text(next_expression_token(pv_ligne))));
        f_listeEchelles.Ajouter(read_line_float(pv_ligne, false, 0.0f));
    }
    return true;
}

t_Generat::t_Generat(std::unique_ptr<t_pGenerat> p_pGenerat) : f_pGenerat(std::move(p_pGenerat)) {
    // From here on the parameters are never null, which the other methods rely on when they
    // dereference them unchecked.
    if (!f_pGenerat)
        f_pGenerat = std::make_unique<t_pGenerat>();
    t_Generat::ReInitFromParams(true);
    f_centre_local = {0, 0, 0};
    f_rayon_Englobant = 0;
}

// The parameters are cloned, so changing the copy's sections or folder leaves the source alone.
t_Generat::t_Generat(const t_Generat& p_source)
    : t_3dFilaire(p_source), f_pGenerat(std::make_unique<t_pGenerat>(*p_source.f_pGenerat)) {}

t_Generat::~t_Generat() = default;

std::unique_ptr<t_element3D> t_Generat::get_copy() const {
    // Uses new directly because the copy constructor is protected and make_unique could not reach
    // it.
    return std::unique_ptr<t_element3D>(new t_Generat(*this));
}

t_pElt* t_Generat::GetpElt() const {
    return f_pGenerat.get();
}

void t_Generat::Ecrire_DansStringList(TStringList& p_liste, const std::string& /*p_cheminDestination*/,
                                      const TStringList* /*p_genresNonSauves*/,
                                      bool /*p_sauverSeulementVisibles*/, bool /*p_inclureMaillagesCaches*/) {
    const t_pGenerat& p = *f_pGenerat;
    std::vector<std::string> apres;
    if (p.f_listeRefSections.GetCount() > 0) {
        std::string ligne = "sections=";
        for (int32_t i = 0; i < p.f_listeRefSections.GetCount(); ++i) {
            // The name list sets the count; a name without a scale is written with 0, the value
            // BuildMesh also uses for it.
            const float echelle = i < p.f_listeEchelles.GetCount() ? p.f_listeEchelles.GET_valeur(i) : 0.0f;
            ligne += "(" + p.f_listeRefSections[i] + ", " + generat_number(echelle) + ")";
        }
        apres.push_back(ligne);
    }
    apres.push_back(des_dossier_line(p.infos_dossier));
    apres.push_back("distorsion=(" + generat_number(p.distorsion[0]) + "," + generat_number(p.distorsion[1]) +
                    "," + generat_number(p.distorsion[2]) + ")");
    write_element_block(p_liste, kDesKindGenerat, DesBaseLines(), p, {FormatDesText("chemin", p.chemin)},
                        apres);
}

void t_Generat::BuildMesh() {
    invalider3D();
    const t_pGenerat& p = *f_pGenerat;
    std::string projet = p.f_dossierProjet;
    // The folder kept with the parameters wins; the scene's own folder is only a fallback, and
    // without a scene the project folder stays empty.
    if (projet.empty() && f_scene != nullptr)
        projet = des_folder_of(f_scene->Getchemin());
    const std::string fichierGeneratrice = generat_point_file(p, projet, name_without_extension(p.nom));
    // Without a spine the element still counts as built, with no nodes or meshes added here.
    if (fichierGeneratrice.empty()) {
        f_maillage_Ok = true;
        return;
    }
    const std::vector<t_vect3> generatrice = read_point_file(fichierGeneratrice, kGeneratMaxPointLines);
    std::vector<int32_t> indices;
    for (const t_vect3& point : generatrice)
        indices.push_back(Allouer_Noeud(point));
    // The spine is allocated ahead of the sections, so it sits just before section 0 in the mesh
    // list.
    Allouer_maille(indices);

    const auto nbPoints = static_cast<int32_t>(generatrice.size());
    bool ok = true;
    // Five spine points carry at most three sections, b = 0 to 2, set at points 1 to 3.
    for (int32_t b = 0; b < p.f_listeRefSections.GetCount(); ++b) {
        // A section needs spine points b, b + 1 and b + 2 for its frame: the ones past them are
        // left out, and no band follows.
        if (b + 2 >= nbPoints)
            break;
        const t_vect3 origine = generatrice[static_cast<size_t>(b + 1)];
        t_vect3 u1 = vect3_sub(origine, generatrice[static_cast<size_t>(b)]);
        t_vect3 u2 = vect3_sub(generatrice[static_cast<size_t>(b + 2)], origine);
        vect3_normalize(u1);
        vect3_normalize(u2);
        // The difference of the two unit directions points to the outside of the turn. For spine
        // points (0,0,0), (1,0,0), (1,1,0) it is (1,-1,0), normalised to about (0.71,-0.71,0),
        // with binormal (0,0,1).
        t_vect3 normale = vect3_sub(u1, u2);
        t_vect3 binormale{0, 0, 1};
        // On a straight stretch both the difference and the cross product vanish and give no
        // direction, so a fixed frame of y and z is used.
        if (vect3_length(normale) < 1e-5f) {
            normale = {0, 1, 0};
        } else {
            vect3_normalize(normale);
            binormale = vect3_cross(u1, u2);
            vect3_normalize(binormale);
        }
        // Keeps neighbouring frames from facing opposite ways in this quadrant: normal
        // (-0.71,-0.71,0) with binormal (0,0,-1) becomes (0.71,0.71,0) with (0,0,1).
        if (normale[0] < 0 && normale[1] < 0) {
            normale[0] = -normale[0];
            normale[1] = -normale[1];
            binormale = vect3_scale(binormale, -1.0f);
        }
        const std::string fichier = generat_point_file(p, projet, p.f_listeRefSections[b]);
        if (fichier.empty()) {
            // Never set back to true: later sections still get their outlines but no bands. With
            // section 2 of four missing, only 0 and 1 are joined.
            ok = false;
            continue;
        }
        const float echelle = b < p.f_listeEchelles.GetCount() ? p.f_listeEchelles.GET_valeur(b) : 0.0f;
        std::vector<int32_t> section;
        for (const t_vect3& point : read_point_file(fichier, kGeneratMaxPointLines)) {
            // A scale of 0 puts the whole outline on the spine point. The outline's third
            // coordinate is not used.
            const t_vect3 local = vect3_scale(point, echelle);
            section.push_back(Allouer_Noeud(vect3_add(
                origine, vect3_add(vect3_scale(binormale, local[0]), vect3_scale(normale, local[1])))));
        }
        Allouer_maille(section);
        // While ok holds, every earlier section was allocated, so the last two meshes are sections
        // b - 1 and b. Section 0 is left out because the mesh before it is the spine.
        if (ok && b > 0) {
            const int32_t derniere = f_Mailles.GetCount() - 1;
            faireFacettes_entreMailles(derniere - 1, derniere, false, false, false, false, -1.0f);
        }
    }
    DistordreNoeuds(p.distorsion);
    f_maillage_Ok = true;
}

} // namespace tv
