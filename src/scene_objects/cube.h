// Two fixed-shape objects of a scene: the box (element keyword "CUBE"), given by its three edge
// lengths and optionally marking its centre, and the flat square grid (keyword "CARRE") in the
// element's XZ plane. The box also makes the small coloured markers of the displays.
#pragma once

#include "foundation/types.h"
#include "scene/des_vocabulary.h"
#include "scene/filaire_3d.h"
#include "scene/pelt.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tv {

inline constexpr DesElementKind kDesKindCube = 6;

class t_pCube : public t_pElt {
public:
    t_pCube() = default;
    t_pCube& operator=(const t_pCube&) = delete;
    ~t_pCube() override = default;

    // copie: the common parameters, then the edges and the centre flag.
    t_pCube(const t_pCube& p_source) = default;
    std::unique_ptr<t_pElt> get_copy() const override;

    // The common parameters, then "aretes=(a1,a2,a3)" (0 for a number that does not read).
    bool LireParamValueFromLigneFichierDES(t_parametre p_param, std::string_view& pv_ligne,
                                           bool& pv_continuation) override;

    // Edge lengths (metres) along the element's X, Y and Z axes.
    float arete1 = 1;
    float arete2 = 1;
    float arete3 = 1;
    // The centre of the box is also marked as an isolated point.
    bool dessinerCentre = false;
};

class t_CUBE : public t_3dFilaire {
public:
    // Takes the parameters and applies them.
    explicit t_CUBE(std::unique_ptr<t_pCube> p_pCube);
    ~t_CUBE() override;
    t_CUBE& operator=(const t_CUBE&) = delete;

    std::string_view GetClassName() const override { return "t_CUBE"; }
    std::unique_ptr<t_element3D> get_copy() const override;
    t_pElt* GetpElt() const override;
    t_pCube& GetpCube() const { return *f_pCube; }

    // "[CUBE", the base lines, the appearance lines, "aretes=(a1,a2,a3)", "]".
    void Ecrire_DansStringList(TStringList& p_liste, const std::string& p_cheminDestination,
                               const TStringList* p_genresNonSauves, bool p_sauverSeulementVisibles,
                               bool p_inclureMaillagesCaches) override;
    // One developable zone: the band between the bottom and top loops.
    t_infosZones GetInfosZones() const override;
    // Eight corners from the origin to (a1, a2, a3), the two loops and four vertical edges, one
    // normal per face and two triangles per face; the centre point when asked.
    void BuildMesh() override;

protected:
    // copie: the mesh and base fields, and a copy of the parameters.
    t_CUBE(const t_CUBE& p_source);

private:
    std::unique_ptr<t_pCube> f_pCube;
};

// The cube marker that CreateCubeMarker (scene/cube_marker.h) makes once the scene objects are
// registered: a box of edge p_arete centred on p_centre, of genre p_genre and named p_nom (the
// genre when the name is empty), coloured p_couleur through and through (no specular light); with
// p_dessinerCentre the centre is marked.
std::unique_ptr<t_CUBE> make_cube_marker(t_vect3 p_centre, const std::string& p_genre, bool p_dessinerCentre,
                                         float p_arete, t_coulRGB p_couleur, const std::string& p_nom);

class t_pCarre : public t_pElt {
public:
    t_pCarre() = default;
    t_pCarre& operator=(const t_pCarre&) = delete;
    ~t_pCarre() override = default;

    // copie: the common parameters, then the width, the cell count and the grid flag.
    t_pCarre(const t_pCarre& p_source) = default;
    std::unique_ptr<t_pElt> get_copy() const override;

    // The common parameters, then "longueur=" (the width).
    bool LireParamValueFromLigneFichierDES(t_parametre p_param, std::string_view& pv_ligne,
                                           bool& pv_continuation) override;

    // Side of the square (metres), written under "longueur".
    float largeur = 0;
    // Cells per side and grid lines only: set by the creator, never written.
    int32_t nbCases = 1;
    bool GrilleSeule = false;
};

class t_Carre : public t_3dFilaire {
public:
    // Takes the parameters and applies them.
    explicit t_Carre(std::unique_ptr<t_pCarre> p_pCarre);
    ~t_Carre() override;
    t_Carre& operator=(const t_Carre&) = delete;

    std::string_view GetClassName() const override { return "t_Carre"; }
    std::unique_ptr<t_element3D> get_copy() const override;
    t_pElt* GetpElt() const override;
    t_pCarre& GetpCarre() const { return *f_pCarre; }

    // "[CARRE", the base lines, "longueur=", the appearance lines, "]".
    void Ecrire_DansStringList(TStringList& p_liste, const std::string& p_cheminDestination,
                               const TStringList* p_genresNonSauves, bool p_sauverSeulementVisibles,
                               bool p_inclureMaillagesCaches) override;
    // A grid of (n + 1) x (n + 1) nodes centred on the origin in the XZ plane, its lines of
    // constant x and then of constant z, one upward normal and, unless only the grid is asked
    // for, two triangles per cell. A cell count of 0 is taken as 1; a negative one gives no grid.
    void BuildMesh() override;

protected:
    t_Carre(const t_Carre& p_source);

private:
    std::unique_ptr<t_pCarre> f_pCarre;
};

} // namespace tv
