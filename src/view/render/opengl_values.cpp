/*
 * Keeps points in two lazily synchronised forms, mirrors the parameters of one OpenGL light,
 * multiplies small float matrices and converts between window pixels and scene points. A light
 * holds its position and direction as such points; a change made through Getposition or
 * Getdirection reaches OpenGL only when MajPosition next runs, from init or from a real change in
 * Setdirectionnelle. The conversions read matrices and viewport from the current context at each
 * call, so the scene's transforms must be loaded at that moment.
 */
#include "view/render/opengl_values.h"

#include "scene/gl_api.h"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kRadiansPerDegree = 0.017453292519943295;

} // namespace

// ---- t_position3d ------------------------------------------------------------------------

void t_position3d::CalculePolaire() const {
    // At least one of the two flags is true at any time, so when this form is stale the Cartesian
    // one is valid to compute from.
    if (f_polaireCalculee)
        return;
    // Doubles keep the squares of large floats from overflowing. The point (0, 0, -1) gives ro 0,
    // theta -pi/2 and r 1; the origin gives 0 for all three.
    const double x = f_x, y = f_y, z = f_z;
    f_ro = static_cast<float>(std::atan2(y, x));
    f_theta = static_cast<float>(std::atan2(z, std::sqrt(x * x + y * y)));
    f_r = static_cast<float>(std::sqrt(x * x + y * y + z * z));
    f_polaireCalculee = true;
}

void t_position3d::CalculeCartesienne() const {
    if (f_cartesienneCalculee)
        return;
    const double r = f_r, ro = f_ro, theta = f_theta;
    // With r = 2, ro = 90 degrees and theta = 0 the point is (0, 2, 0) up to rounding. With r = 0
    // it is the origin whatever the angles, and a later Cartesian write then loses them.
    f_x = static_cast<float>(r * std::cos(theta) * std::cos(ro));
    f_y = static_cast<float>(r * std::cos(theta) * std::sin(ro));
    f_z = static_cast<float>(r * std::sin(theta));
    f_cartesienneCalculee = true;
}

float t_position3d::Get(int32_t p_indice) const {
    if (p_indice <= 2) {
        CalculePolaire();
        const float angle = p_indice == 0 ? f_ro : f_theta;
        // The distance leaves unconverted; the degree setting concerns the two angles alone.
        if (p_indice == 2)
            return f_r;
        return f_anglesEnDegres ? static_cast<float>(angle * kDegreesPerRadian) : angle;
    }
    CalculeCartesienne();
    return p_indice == 3 ? f_x : p_indice == 4 ? f_y : f_z;
}

void t_position3d::Set(int32_t p_indice, float p_valeur) {
    if (p_indice <= 2) {
        // The two polar values that are not being set must be current before the Cartesian form is
        // marked stale, or they would be lost. From (0, 0, 1), setting r to 3 keeps theta at 90
        // degrees and leads to z = 3.
        CalculePolaire();
        const float angle = f_anglesEnDegres ? static_cast<float>(p_valeur * kRadiansPerDegree) : p_valeur;
        if (p_indice == 0)
            f_ro = angle;
        else if (p_indice == 1)
            f_theta = angle;
        else
            f_r = p_valeur;
        f_cartesienneCalculee = false;
        return;
    }
    CalculeCartesienne();
    (p_indice == 3 ? f_x : p_indice == 4 ? f_y : f_z) = p_valeur;
    f_polaireCalculee = false;
}

t_vect3 t_position3d::Getxyz() const {
    CalculeCartesienne();
    return {f_x, f_y, f_z};
}

void t_position3d::Setxyz(t_vect3 p_valeur) {
    // All three values are overwritten next, but this call also leaves the Cartesian flag true.
    // Without it, a stale flag would let the next read replace the new point with one computed
    // from the old polar form.
    CalculeCartesienne();
    f_x = p_valeur[0];
    f_y = p_valeur[1];
    f_z = p_valeur[2];
    f_polaireCalculee = false;
}

// ---- t_lumiere ---------------------------------------------------------------------------

t_lumiere::t_lumiere(GLenum p_nom, bool p_disableLightOnDestroy)
    : f_disableLightOnDestroy(p_disableLightOnDestroy), f_nom(p_nom) {}

t_lumiere::~t_lumiere() {
    if (f_disableLightOnDestroy)
        gl_api().Disable(f_nom);
}

void t_lumiere::Setenabled(bool p_valeur) {
    f_enabled = p_valeur;
    if (p_valeur)
        gl_api().Enable(f_nom);
    else
        gl_api().Disable(f_nom);
}

void t_lumiere::SetCouleur(int32_t p_indice, t_GLFloat4 p_valeur) {
    static constexpr std::array<GLenum, 3> kNoms{GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR};
    const auto i = static_cast<size_t>(p_indice);
    // An index outside 0 to 2 makes at() throw std::out_of_range before anything is stored or
    // sent; a negative one becomes huge in the cast and ends the same way.
    f_valeur.at(i) = p_valeur;
    gl_api().Lightfv(f_nom, kNoms.at(i), p_valeur.data());
}

void t_lumiere::SetAttenuation(int32_t p_indice, float p_valeur) {
    static constexpr std::array<GLenum, 3> kNoms{GL_CONSTANT_ATTENUATION, GL_LINEAR_ATTENUATION,
                                                 GL_QUADRATIC_ATTENUATION};
    const auto i = static_cast<size_t>(p_indice);
    f_attenuation.at(i) = p_valeur;
    // OpenGL divides a positional light by constant + linear x d + quadratic x d²: factors 1, 0,
    // 0.25 at distance 2 halve it, while the initial 1, 0, 0 means no fading.
    gl_api().Lightf(f_nom, kNoms.at(i), p_valeur);
}

void t_lumiere::Setspot_cutoff(float p_valeur) {
    f_spot_cutoff = p_valeur;
    // OpenGL accepts 0 to 90 degrees, half the cone's opening, or 180 for light in every
    // direction, the initial value here.
    gl_api().Lightf(f_nom, GL_SPOT_CUTOFF, p_valeur);
}

void t_lumiere::Setspot_exponent(float p_valeur) {
    f_spot_exponent = p_valeur;
    gl_api().Lightf(f_nom, GL_SPOT_EXPONENT, p_valeur);
}

void t_lumiere::Setdirectionnelle(bool p_valeur) {
    if (p_valeur == f_directionnelle)
        return;
    f_directionnelle = p_valeur;
    MajPosition();
}

void t_lumiere::MajPosition() {
    // The fourth component selects the kind of light: 0 makes OpenGL read the vector as a
    // direction towards a light at infinity, 1 as a point. A directional light therefore ignores
    // f_position and needs no spot direction.
    if (f_directionnelle) {
        const t_vect3 d = f_direction.Getxyz();
        const GLfloat position[4]{d[0], d[1], d[2], 0};
        gl_api().Lightfv(f_nom, GL_POSITION, position);
        return;
    }
    const t_vect3 p = f_position.Getxyz();
    const GLfloat position[4]{p[0], p[1], p[2], 1};
    gl_api().Lightfv(f_nom, GL_POSITION, position);
    const t_vect3 d = f_direction.Getxyz();
    // GL_SPOT_DIRECTION reads three values; the fourth is padding.
    const GLfloat direction[4]{d[0], d[1], d[2], 0};
    gl_api().Lightfv(f_nom, GL_SPOT_DIRECTION, direction);
}

void t_lumiere::init() {
    // Passing the stored values back through the setters sends them without changing them.
    // MajPosition is called directly below because Setdirectionnelle returns early on an unchanged
    // value.
    for (int32_t i = 0; i < 3; ++i)
        SetCouleur(i, f_valeur[static_cast<size_t>(i)]);
    Setspot_cutoff(f_spot_cutoff);
    Setspot_exponent(f_spot_exponent);
    for (int32_t i = 0; i < 3; ++i)
        SetAttenuation(i, f_attenuation[static_cast<size_t>(i)]);
    Setenabled(f_enabled);
    MajPosition();
}

void t_lumiere::glDessiner() {
    GlApi& gl = gl_api();
    // The white colour and the point size of 5 stay in force for whatever is drawn next.
    gl.Color4f(1, 1, 1, 1);
    gl.PointSize(5);
    const t_vect3 p = f_position.Getxyz();
    gl.Begin(GL_POINTS);
    gl.Vertex3f(p[0], p[1], p[2]);
    gl.End();
    if (f_directionnelle)
        return;
    const t_vect3 d = f_direction.Getxyz();
    gl.Begin(GL_LINES);
    gl.Vertex3f(p[0], p[1], p[2]);
    gl.Vertex3f(p[0] + d[0], p[1] + d[1], p[2] + d[2]);
    gl.End();
}

// ---- t_vecteur_reel, t_matrice_reel -------------------------------------------------------

t_vecteur_reel::t_vecteur_reel(int32_t p_taille)
    : f_elements(std::make_unique<float[]>(static_cast<size_t>(std::max(p_taille, 0)))), f_taille(p_taille) {}

t_matrice_reel::t_matrice_reel(int32_t p_largeur, int32_t p_hauteur)
    : f_largeur(p_largeur), f_hauteur(p_hauteur), f_taille(p_largeur * p_hauteur) {
    // Allocated in the body because f_elements is declared before f_taille and would be
    // initialised ahead of it. make_unique sets the elements to 0.
    f_elements = std::make_unique<float[]>(static_cast<size_t>(std::max(f_taille, 0)));
}

bool t_matrice_reel::Dedans(int32_t p_ligne, int32_t p_colonne, size_t& pv_indice) const {
    // Computed in 64 bits so a large row number cannot overflow. Only the flat index counts: in a
    // matrix 3 wide and 2 high, row 0 column 4 is index 4, the element at row 1 column 1.
    const int64_t indice = int64_t{p_ligne} * f_largeur + p_colonne;
    // A negative index is outside the block as surely as one past its end.
    if (indice < 0 || indice >= f_taille)
        return false;
    pv_indice = static_cast<size_t>(indice);
    return true;
}

void t_matrice_reel::set_element(int32_t p_ligne, int32_t p_colonne, float p_valeur) {
    size_t i = 0;
    if (Dedans(p_ligne, p_colonne, i))
        f_elements[i] = p_valeur;
}

float t_matrice_reel::get_element(int32_t p_ligne, int32_t p_colonne) const {
    size_t i = 0;
    return Dedans(p_ligne, p_colonne, i) ? f_elements[i] : 0.0f;
}

std::unique_ptr<t_vecteur_reel> t_matrice_reel::produit(const t_vecteur_reel& p_vecteur) const {
    auto resultat = std::make_unique<t_vecteur_reel>(f_hauteur);
    for (int32_t i = 0; i < f_hauteur; ++i) {
        // Summed in double and rounded to float once per row: the row (1, 2) times the vector (3,
        // 4) gives 11.
        double somme = 0;
        for (int32_t j = 0; j < f_largeur; ++j)
            somme += double{get_element(i, j)} * p_vecteur.get_element(j);
        resultat->set_element(i, static_cast<float>(somme));
    }
    return resultat;
}

// ---- conversions ---------------------------------------------------------------------------

namespace {

// The matrices are column-major, as OpenGL returns them; the viewport holds x, y, width and
// height.
struct Matrices {
    GLdouble model[16]{};
    GLdouble projection[16]{};
    GLint viewport[4]{};
};

Matrices current_matrices() {
    Matrices m;
    gl_api().GetDoublev(GL_MODELVIEW_MATRIX, m.model);
    gl_api().GetDoublev(GL_PROJECTION_MATRIX, m.projection);
    gl_api().GetIntegerv(GL_VIEWPORT, m.viewport);
    return m;
}

} // namespace

bool window_point_to_scene(double p_x, double p_y, double& pv_x, double& pv_y, double& pv_z) {
    const Matrices m = current_matrices();
    // OpenGL counts y from the bottom: with a viewport 600 high, y = 100 becomes 500. This assumes
    // a viewport starting at 0, 0, as the control sets it. Depth 0 is the near plane.
    const GLdouble fenetre[3]{p_x, m.viewport[3] - p_y, 0};
    GLdouble objet[3]{};
    // On failure the output arguments keep the caller's values.
    if (!gl_api().UnProject(fenetre, m.model, m.projection, m.viewport, objet))
        return false;
    pv_x = objet[0];
    pv_y = objet[1];
    pv_z = objet[2];
    return true;
}

bool scene_to_window_point(double p_x, double p_y, double p_z, double& pv_x, double& pv_y) {
    const Matrices m = current_matrices();
    const GLdouble objet[3]{p_x, p_y, p_z};
    GLdouble fenetre[3]{};
    if (!gl_api().Project(objet, m.model, m.projection, m.viewport, fenetre))
        return false;
    pv_x = fenetre[0];
    // Flips y back to a top-left origin. The depth in fenetre[2] is dropped, so the caller cannot
    // tell whether the point is hidden or beyond the clipping planes.
    pv_y = m.viewport[3] - fenetre[1];
    return true;
}

} // namespace tv
