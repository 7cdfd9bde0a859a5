/*
 * Builds two scene objects, a box and a flat square grid, each an element that owns its parameter
 * object. The constructors make sure that object exists, because copying, writing and meshing
 * dereference it without a test. Sizes are read from scene text under the same keywords the
 * writers use. BuildMesh then turns them into nodes, polylines, normals and triangles that refer
 * to one another by index, so the order of allocation matters. Coloured markers are ordinary
 * boxes, which a free function sizes, places and names.
 */
#include "scene_objects/cube.h"

#include "foundation/tokenisers.h"
#include "foundation/units.h"
#include "foundation/vect_math.h"
#include "platform/string_list.h"
#include "scene_objects/element_block.h"

#include <array>

namespace tv {

// ---- t_pCube ------------------------------------------------------------------------------------

std::unique_ptr<t_pElt> t_pCube::get_copy() const {
    return std::make_unique<t_pCube>(*this);
}

bool t_pCube::LireParamValueFromLigneFichierDES(t_parametre p_param, std::string_view& pv_ligne,
                                                bool& pv_continuation) {
    if (t_pElt::LireParamValueFromLigneFichierDES(p_param, pv_ligne, pv_continuation))
        return true;
    if (p_param != t_parametre::pa_aretes)
        return false;
    // Without an opening bracket the rest of the line is dropped, so all three edges take the
    // default 0 instead of picking up stray numbers. The parameter still counts as handled.
    if (!skip_to_open_bracket(pv_ligne))
        pv_ligne = {};
    arete1 = read_line_float(pv_ligne, false, 0.0f);
    arete2 = read_line_float(pv_ligne, false, 0.0f);
    arete3 = read_line_float(pv_ligne, false, 0.0f);
    return true;
}

// ---- t_CUBE -------------------------------------------------------------------------------------

t_CUBE::t_CUBE(std::unique_ptr<t_pCube> p_pCube) : f_pCube(std::move(p_pCube)) {
    // A null argument is replaced by default parameters, a box of edge 1.
    if (!f_pCube)
        f_pCube = std::make_unique<t_pCube>();
    t_CUBE::ReInitFromParams(true);
}

// The parameters are duplicated, not shared, so changing the copy's edges leaves the source as it
// was.
t_CUBE::t_CUBE(const t_CUBE& p_source)
    : t_3dFilaire(p_source), f_pCube(std::make_unique<t_pCube>(*p_source.f_pCube)) {}

t_CUBE::~t_CUBE() = default;

std::unique_ptr<t_element3D> t_CUBE::get_copy() const {
    // Plain new is needed because the copy constructor is protected and std::make_unique could not
    // reach it.
    return std::unique_ptr<t_element3D>(new t_CUBE(*this));
}

// The element keeps ownership; the pointer is good only as long as the element lives.
t_pElt* t_CUBE::GetpElt() const {
    return f_pCube.get();
}

void t_CUBE::Ecrire_DansStringList(TStringList& p_liste, const std::string& /*p_cheminDestination*/,
                                   const TStringList* /*p_genresNonSauves*/,
                                   bool /*p_sauverSeulementVisibles*/, bool /*p_inclureMaillagesCaches*/) {
    const t_pCube& p = *f_pCube;
    // The bracketed form is the one the reader looks for, with the edges in the same order.
    write_element_block(p_liste, kDesKindCube, DesBaseLines(), p, {},
                        {"aretes=(" + float_to_text(double(p.arete1)) + "," +
                         float_to_text(double(p.arete2)) + "," + float_to_text(double(p.arete3)) + ")"});
}

t_infosZones t_CUBE::GetInfosZones() const {
    return {2};
}

void t_CUBE::BuildMesh() {
    // Comes first because the polylines and facets below use fixed indices, which hold only if
    // node and normal numbering starts again from 0.
    invalider3D();
    const float a1 = f_pCube->arete1;
    const float a2 = f_pCube->arete2;
    const float a3 = f_pCube->arete3;
    // Nodes 0 to 3 go round the face z = 0, and nodes 4 to 7 repeat the same corners at z = a3, so
    // node k + 4 faces node k. The loops, the four joining edges and the facet table all depend on
    // this order.
    for (const t_vect3& noeud : std::array<t_vect3, 8>{{{0, 0, 0},
                                                        {0, a2, 0},
                                                        {a1, a2, 0},
                                                        {a1, 0, 0},
                                                        {0, 0, a3},
                                                        {0, a2, a3},
                                                        {a1, a2, a3},
                                                        {a1, 0, a3}}})
        Allouer_Noeud(noeud);
    Allouer_maille(std::array<int32_t, 5>{0, 1, 2, 3, 0});
    Allouer_maille(std::array<int32_t, 5>{4, 5, 6, 7, 4});
    for (int32_t k = 0; k < 4; ++k)
        Allouer_maille(std::array<int32_t, 2>{k, k + 4});
    // The order fixes the indices used in the facet table: 0 is -x, 1 is +y, 2 is +x, 3 is -y, 4
    // is -z and 5 is +z.
    for (const t_vect3& normale :
         std::array<t_vect3, 6>{{{-1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, -1, 0}, {0, 0, -1}, {0, 0, 1}}})
        Allouer_Normale(normale);
    // Normal index, then the three nodes.
    constexpr std::array<std::array<int32_t, 4>, 12> kFacettes{{{0, 0, 4, 1},
                                                                {0, 1, 4, 5},
                                                                {1, 1, 5, 2},
                                                                {1, 2, 5, 6},
                                                                {2, 2, 6, 3},
                                                                {2, 3, 6, 7},
                                                                {3, 3, 7, 0},
                                                                {3, 0, 7, 4},
                                                                {4, 1, 2, 3},
                                                                {4, 3, 0, 1},
                                                                {5, 4, 5, 6},
                                                                {5, 6, 7, 4}}};
    // A facet takes a normal index before each node index, so the row {1, 1, 5, 2} becomes {1, 1,
    // 1, 5, 1, 2}. One normal for all three corners keeps the face flat.
    for (const std::array<int32_t, 4>& f : kFacettes)
        Allouer_facette(std::array<int32_t, 6>{f[0], f[1], f[0], f[2], f[0], f[3]});
    if (f_pCube->dessinerCentre)
        Allouer_PointInt({a1 / 2, a2 / 2, a3 / 2});
    f_maillage_Ok = true;
}

std::unique_ptr<t_CUBE> make_cube_marker(t_vect3 p_centre, const std::string& p_genre, bool p_dessinerCentre,
                                         float p_arete, t_coulRGB p_couleur, const std::string& p_nom) {
    auto params = std::make_unique<t_pCube>();
    params->nom = p_nom.empty() ? p_genre : p_nom;
    const float demi = p_arete / 2;
    // The box grows from its origin corner, so that corner is set half an edge back from the
    // centre on each axis: edge 0.2 and centre (1, 2, 3) give (0.9, 1.9, 2.9).
    params->posi = vect3_sub(t_vect3{demi, demi, demi}, p_centre);
    params->arete1 = p_arete;
    params->arete2 = p_arete;
    params->arete3 = p_arete;
    params->dessinerCentre = p_dessinerCentre;
    // Copied out first, since params is null once it has been moved into the element.
    const std::string nom = params->nom;
    auto cube = std::make_unique<t_CUBE>(std::move(params));
    cube->Setgenre(p_genre);
    cube->Setidentificateur(nom);
    cube->Setcouleur(p_couleur);
    const t_coul4 couleur{static_cast<float>(p_couleur.R) / 255.0f, static_cast<float>(p_couleur.G) / 255.0f,
                          static_cast<float>(p_couleur.B) / 255.0f, 1.0f};
    cube->SetMatiere(couleur, couleur, t_coul4{0, 0, 0, 1}, t_coul4{0, 0, 0, 0});
    return cube;
}

// ---- t_pCarre -----------------------------------------------------------------------------------

std::unique_ptr<t_pElt> t_pCarre::get_copy() const {
    return std::make_unique<t_pCarre>(*this);
}

bool t_pCarre::LireParamValueFromLigneFichierDES(t_parametre p_param, std::string_view& pv_ligne,
                                                 bool& pv_continuation) {
    if (t_pElt::LireParamValueFromLigneFichierDES(p_param, pv_ligne, pv_continuation))
        return true;
    if (p_param != t_parametre::pa_Longueur)
        return false;
    // A single number sets the whole square, as both sides of the grid use largeur.
    largeur = read_line_float(pv_ligne, true, 0.0f);
    return true;
}

// ---- t_Carre ------------------------------------------------------------------------------------

t_Carre::t_Carre(std::unique_ptr<t_pCarre> p_pCarre) : f_pCarre(std::move(p_pCarre)) {
    // BuildMesh and the writer need parameters, so a null argument gets the defaults: width 0 and
    // one cell.
    if (!f_pCarre)
        f_pCarre = std::make_unique<t_pCarre>();
    t_Carre::ReInitFromParams(true);
}

t_Carre::t_Carre(const t_Carre& p_source)
    : t_3dFilaire(p_source), f_pCarre(std::make_unique<t_pCarre>(*p_source.f_pCarre)) {}

t_Carre::~t_Carre() = default;

std::unique_ptr<t_element3D> t_Carre::get_copy() const {
    return std::unique_ptr<t_element3D>(new t_Carre(*this));
}

t_pElt* t_Carre::GetpElt() const {
    return f_pCarre.get();
}

void t_Carre::Ecrire_DansStringList(TStringList& p_liste, const std::string& /*p_cheminDestination*/,
                                    const TStringList* /*p_genresNonSauves*/,
                                    bool /*p_sauverSeulementVisibles*/, bool /*p_inclureMaillagesCaches*/) {
    write_element_block(p_liste, kDesKindCarre, DesBaseLines(), *f_pCarre,
                        {"longueur=" + float_to_text(double(f_pCarre->largeur))}, {});
}

void t_Carre::BuildMesh() {
    invalider3D();
    const float w = f_pCarre->largeur;
    // A zero count would divide by zero; a negative one keeps the empty grid it always gave.
    const int32_t n = f_pCarre->nbCases == 0 ? 1 : f_pCarre->nbCases;
    const int32_t m = n + 1;
    // Keeps a negative count away from the vector below, whose size would wrap to a huge value
    // when cast from a negative m.
    if (n >= 0) {
        const float pas = w / static_cast<float>(n);
        // Node b * m + d lies at column b along x and row d along z. With w = 4 and n = 2 the step
        // is 2 and m is 3, so node 5 is b = 1, d = 2, at (0, 0, 2).
        for (int32_t b = 0; b <= n; ++b)
            for (int32_t d = 0; d <= n; ++d)
                Allouer_Noeud(
                    {-w / 2 + static_cast<float>(b) * pas, 0, -w / 2 + static_cast<float>(d) * pas});
        std::vector<int32_t> ligne(static_cast<size_t>(m));
        for (int32_t b = 0; b <= n; ++b) {
            for (int32_t d = 0; d <= n; ++d)
                ligne[static_cast<size_t>(d)] = b * m + d;
            Allouer_maille(ligne);
        }
        // The same nodes are walked the other way, m apart, so the two sets of lines share them.
        for (int32_t d = 0; d <= n; ++d) {
            for (int32_t b = 0; b <= n; ++b)
                ligne[static_cast<size_t>(b)] = b * m + d;
            Allouer_maille(ligne);
        }
    }
    Allouer_Normale({0, 1, 0});
    if (!f_pCarre->GrilleSeule)
        for (int32_t b = 0; b < n; ++b)
            for (int32_t d = 0; d < n; ++d) {
                const int32_t i = b * m + d;
                // Both triangles share the diagonal from i + 1 to i + m. With n = 2, the cell at i
                // = 4 gives nodes 4, 5, 7 and 5, 8, 7, each paired with normal 0.
                Allouer_facette(std::array<int32_t, 6>{0, i, 0, i + 1, 0, i + m});
                Allouer_facette(std::array<int32_t, 6>{0, i + 1, 0, i + m + 1, 0, i + m});
            }
    f_maillage_Ok = true;
}

} // namespace tv
