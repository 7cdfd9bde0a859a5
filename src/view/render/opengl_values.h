// Small values of the 3D view: a point kept in polar and Cartesian form, one OpenGL light, dense
// float vectors and matrices, and the two conversions between window pixels and scene points.
// They draw into the caller's current context through gl_api().
#pragma once

#include "foundation/types.h"

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <memory>

namespace tv {

// A point or vector kept in two forms: azimuth ro and elevation theta (radians inside) with the
// distance r, and x, y, z. Each form is brought up to date from the other on first read after the
// other changed. Indices: 0 ro, 1 theta, 2 r, 3 x, 4 y, 5 z.
class t_position3d {
public:
    t_position3d() = default;
    t_position3d(float p_x, float p_y, float p_z) { Setxyz({p_x, p_y, p_z}); }
    virtual ~t_position3d() = default;

    // Angles are in degrees when anglesEnDegres is on.
    float Get(int32_t p_indice) const;
    void Set(int32_t p_indice, float p_valeur);

    float Getro() const { return Get(0); }
    void Setro(float p_valeur) { Set(0, p_valeur); }
    float Gettheta() const { return Get(1); }
    void Settheta(float p_valeur) { Set(1, p_valeur); }
    float Getr() const { return Get(2); }
    void Setr(float p_valeur) { Set(2, p_valeur); }
    float Getx() const { return Get(3); }
    void Setx(float p_valeur) { Set(3, p_valeur); }
    float Gety() const { return Get(4); }
    void Sety(float p_valeur) { Set(4, p_valeur); }
    float Getz() const { return Get(5); }
    void Setz(float p_valeur) { Set(5, p_valeur); }
    t_vect3 Getxyz() const;
    void Setxyz(t_vect3 p_valeur);
    bool GetanglesEnDegres() const { return f_anglesEnDegres; }
    void SetanglesEnDegres(bool p_valeur) { f_anglesEnDegres = p_valeur; }

private:
    void CalculePolaire() const;
    void CalculeCartesienne() const;

    mutable float f_ro = 0;
    mutable float f_theta = 0;
    mutable float f_r = 0;
    mutable float f_x = 0;
    mutable float f_y = 0;
    mutable float f_z = 0;
    mutable bool f_polaireCalculee = false;
    mutable bool f_cartesienneCalculee = true;
    bool f_anglesEnDegres = true;
};

using t_GLFloat3 = std::array<GLfloat, 3>;
using t_GLFloat4 = std::array<GLfloat, 4>;

// One OpenGL light (GL_LIGHT0 + i). Every setter stores the value and sends it to OpenGL at once,
// so it must only be called with a context current; init sends everything.
class t_lumiere {
public:
    t_lumiere(GLenum p_nom, bool p_disableLightOnDestroy);
    t_lumiere(const t_lumiere&) = delete;
    t_lumiere& operator=(const t_lumiere&) = delete;
    // Switches the OpenGL light off when asked to at creation (a context must then be current).
    ~t_lumiere();

    GLenum GetNom() const { return f_nom; }
    bool Getenabled() const { return f_enabled; }
    void Setenabled(bool p_valeur);
    bool GetDisableLightOnDestroy() const { return f_disableLightOnDestroy; }
    void SetDisableLightOnDestroy(bool p_valeur) { f_disableLightOnDestroy = p_valeur; }
    // p_indice: 0 ambient, 1 diffuse, 2 specular.
    t_GLFloat4 GetCouleur(int32_t p_indice) const { return f_valeur.at(static_cast<size_t>(p_indice)); }
    void SetCouleur(int32_t p_indice, t_GLFloat4 p_valeur);
    t_GLFloat4 Getambient() const { return GetCouleur(0); }
    void Setambient(t_GLFloat4 p_valeur) { SetCouleur(0, p_valeur); }
    t_GLFloat4 Getdiffuse() const { return GetCouleur(1); }
    void Setdiffuse(t_GLFloat4 p_valeur) { SetCouleur(1, p_valeur); }
    t_GLFloat4 Getspecular() const { return GetCouleur(2); }
    void Setspecular(t_GLFloat4 p_valeur) { SetCouleur(2, p_valeur); }
    bool Getdirectionnelle() const { return f_directionnelle; }
    void Setdirectionnelle(bool p_valeur);
    t_position3d& Getposition() { return f_position; }
    t_position3d& Getdirection() { return f_direction; }
    // p_indice: 0 constant, 1 linear, 2 quadratic.
    float GetAttenuation(int32_t p_indice) const { return f_attenuation.at(static_cast<size_t>(p_indice)); }
    void SetAttenuation(int32_t p_indice, float p_valeur);
    float Getspot_cutoff() const { return f_spot_cutoff; }
    void Setspot_cutoff(float p_valeur);
    float Getspot_exponent() const { return f_spot_exponent; }
    void Setspot_exponent(float p_valeur);

    // Sends every parameter; OpenGL transforms the position by the model-view matrix of this call.
    void init();
    // The light's marker: a white point at the position, and for a light that is not directional
    // a line along the direction.
    void glDessiner();

private:
    void MajPosition();

    bool f_enabled = false;
    bool f_disableLightOnDestroy;
    GLenum f_nom;
    std::array<t_GLFloat4, 3> f_valeur{{{0.3f, 0.3f, 0.3f, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}}};
    bool f_directionnelle = false;
    t_position3d f_position{0, 0, 1};
    t_position3d f_direction{0, 0, -1};
    t_GLFloat3 f_attenuation{1, 0, 0};
    float f_spot_cutoff = 180;
    float f_spot_exponent = 0;
};

// A dense vector of floats without bounds checks (callers index within taille).
class t_vecteur_reel {
public:
    explicit t_vecteur_reel(int32_t p_taille);
    int32_t Gettaille() const { return f_taille; }
    void set_element(int32_t p_indice, float p_valeur) {
        f_elements[static_cast<size_t>(p_indice)] = p_valeur;
    }
    float get_element(int32_t p_indice) const { return f_elements[static_cast<size_t>(p_indice)]; }

private:
    std::unique_ptr<float[]> f_elements;
    int32_t f_taille;
};

// A dense row-major matrix of floats. An element whose flat index (ligne x largeur + colonne)
// falls outside the block reads 0 and is not written.
class t_matrice_reel {
public:
    t_matrice_reel(int32_t p_largeur, int32_t p_hauteur);
    int32_t Getlargeur() const { return f_largeur; }
    int32_t Gethauteur() const { return f_hauteur; }
    int32_t Gettaille() const { return f_taille; }
    void set_element(int32_t p_ligne, int32_t p_colonne, float p_valeur);
    float get_element(int32_t p_ligne, int32_t p_colonne) const;
    // M x v: row i is the sum over j of M[i][j] v[j] (v holds at least largeur elements).
    std::unique_ptr<t_vecteur_reel> produit(const t_vecteur_reel& p_vecteur) const;

private:
    bool Dedans(int32_t p_ligne, int32_t p_colonne, size_t& pv_indice) const;

    std::unique_ptr<float[]> f_elements;
    int32_t f_largeur;
    int32_t f_hauteur;
    int32_t f_taille;
};

// The scene point under the window pixel (x right, y down from the top-left corner) on the near
// clipping plane, through the current matrices and viewport. False when they are singular.
bool window_point_to_scene(double p_x, double p_y, double& pv_x, double& pv_y, double& pv_z);
// The window pixel (top-left origin) of a scene point through the current matrices and viewport.
bool scene_to_window_point(double p_x, double p_y, double p_z, double& pv_x, double& pv_y);

} // namespace tv
