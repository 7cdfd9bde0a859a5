// The catenoid membrane (element keyword "CATENOIDE"): a tent hung from a summit anchor and
// stretched down to a closed contour whose corners are anchors of other elements. Each contour
// side is a profile spline (two quadratic arcs sagging out of the corners' chord); the cloth is a
// fan of meridians about the summit, each a catenary from a ring about the summit out to the
// contour, scaled in height so that it ends on the contour. It is positioned globally and is a
// display object only.
#pragma once

#include "foundation/listes.h"
#include "foundation/types.h"
#include "scene/des_vocabulary.h"
#include "scene/filaire_3d.h"
#include "scene/pelt.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {

// The keyword "[CATENOIDE".
inline constexpr DesElementKind kDesKindCatenoide = 19;

// One side of the contour, from its start corner to the next record's.
struct t_courbeProSpli {
    // Element and anchor names of the side's start corner.
    std::string NomAncra;
    std::string NomAncraInterne;
    // Depth and position of the maximum depth, percent of the chord.
    float va = 0;
    float po = 0;
    // Tilt of the depth direction from the horizontal, about the chord (radians).
    float angle = 0;
    // Fullness of the entry and exit arcs (percent).
    float tav = 0;
    float tar = 0;
    friend bool operator==(const t_courbeProSpli&, const t_courbeProSpli&) = default;
};

// The contour sides in order, held by value.
class t_listeCourbeProSpli {
public:
    t_listeCourbeProSpli() = default;
    // copie: every record copied in order.
    t_listeCourbeProSpli(const t_listeCourbeProSpli& p_source) = default;
    t_listeCourbeProSpli& operator=(const t_listeCourbeProSpli& p_source) = default;

    void copie(const t_listeCourbeProSpli& p_source) { f_elements = p_source.f_elements; }
    void vider() { f_elements.clear(); }
    // An index outside the list changes nothing.
    void supprimerElement(int32_t p_indice);
    // Appends a copy; its index.
    int32_t ajouterElement(const t_courbeProSpli& p_elem);
    // A copy of the record; raises the list index error outside the list.
    t_courbeProSpli get_element(int32_t p_indice) const;
    // Overwrites the record, or appends a copy when the index is past the last one.
    void set_element(int32_t p_indice, const t_courbeProSpli& p_valeur);
    int32_t GetCount() const { return static_cast<int32_t>(f_elements.size()); }

private:
    std::vector<t_courbeProSpli> f_elements;
};

class t_pCatenoide : public t_pElt {
public:
    t_pCatenoide() = default;
    t_pCatenoide& operator=(const t_pCatenoide&) = delete;
    ~t_pCatenoide() override = default;

    // copie: every field, both lists deeply.
    t_pCatenoide(const t_pCatenoide& p_source) = default;
    std::unique_ptr<t_pElt> get_copy() const override;

    // a, angleU (degrees), debV, Rsommet, nLong, NLarg, then the summit's element and anchor names
    // (upper-cased).
    void DES_InitFromLigneDescription(std::string_view p_ligne) override;
    // The common parameters, then "sections=" (angles in degrees) and "Contour=" (records), each
    // appended to its list and going on in the next line after a '/', and "chargement=".
    bool LireParamValueFromLigneFichierDES(t_parametre p_param, std::string_view& pv_ligne,
                                           bool& pv_continuation) override;

    std::string SommetRef;
    std::string SommetRefInterne;
    // A load, read and written, not used by the mesh.
    t_vect3 Chargement{0, 0, 0};
    // Catenary parameter.
    float a = 0;
    // Angle swept by evenly spaced meridians (radians).
    float angleU = 0;
    // Catenary parameter at the summit ring.
    float debV = 0;
    // Summit ring radius.
    float Rsommet = 0;
    // Evenly spaced meridian steps; 0: the meridian angles are LstAnglesCout.
    int32_t nLong = 0;
    // Nodes of each meridian.
    int32_t NLarg = 0;
    t_listeCourbeProSpli LstInputContour;
    // Meridian angles (radians).
    t_liste_reels LstAnglesCout;
    // Result slots.
    float SurfaceDev = 0;
    float SurfaceExpo = 0;
    float ResultChar = 0;
    // Set when the element is made: the radial offset of the catenary and the meridian counts
    // the mesh uses.
    float translav = 0;
    int32_t nPtsU = 0;
    int32_t nPtsV = 0;
};

// A contour side: two quadratic arcs in chord coordinates (x along the chord from 0 to 1, y the
// depth), placed in space by its chord ends and depth direction.
class t_proSpline {
public:
    // Stores the arguments and computes the five control points and the end slopes.
    void Init(const std::string& p_Name, float p_lc, float p_va, float p_po, float p_Cav, float p_Car,
              t_vect3 p_p1, t_vect3 p_p2, t_vect3 p_vectDir, int32_t p_color);
    // The spline at parameter t (not the abscissa), in chord coordinates scaled by lc.
    void EquaParam(float t, t_vect2& P) const;
    // The depth (chord units) at abscissa t (fraction of the chord), searched in parameter steps.
    float Ordo(float t) const;
    // P1 + t (P2 - P1) + Ordo(t) vectdir.
    void support(float t, t_vect3& point) const;

    float lc = 0;
    float va = 0;
    float po = 0;
    float Cav = 0;
    float Car = 0;
    float Tav = 0;
    float Tar = 0;
    // Q0 .. Q4 as x0, y0, ..., x4, y4.
    std::array<float, 10> Psup{};
    t_vect3 P1{0, 0, 0};
    t_vect3 P2{0, 0, 0};
    t_vect3 vectdir{0, 0, 0};
    // Red in the low byte, then green, then blue.
    int32_t ProColor = 0;
    std::string Name;
};

// Appends p_n points of the spline, evenly spaced along its chord, as nodes of p_mesh (the
// running counter pv_compteur counts them) and one polyline through them; p_n is clamped to 2 ..
// kMembraneMaxPoints. Returns the polyline's index.
int32_t SampleProSplinePolyline(const t_proSpline& p_spline, int32_t p_n, t_3dFilaire& p_mesh,
                                int32_t& pv_compteur);

class t_Catenoide : public t_3dFilaire {
public:
    // Takes the parameters and applies them; fixes translav, nPtsU and nPtsV and clears the
    // results.
    explicit t_Catenoide(std::unique_ptr<t_pCatenoide> p_pCatenoide);
    ~t_Catenoide() override;
    t_Catenoide& operator=(const t_Catenoide&) = delete;

    std::string_view GetClassName() const override { return "t_Catenoide"; }
    std::unique_ptr<t_element3D> get_copy() const override;
    t_pElt* GetpElt() const override;
    t_pCatenoide& pCatenoide() const { return *f_pCatenoide; }

    // "[CATENOIDE", the base lines, the appearance lines, "description=(", "chargement=(",
    // "sections=(" and "Contour=(" when their lists hold something, "]".
    void Ecrire_DansStringList(TStringList& p_liste, const std::string& p_cheminDestination,
                               const TStringList* p_genresNonSauves, bool p_sauverSeulementVisibles,
                               bool p_inclureMaillagesCaches) override;

    // The summit, then every contour record's start corner.
    void GetRefElementDependants(TStringList& pv_noms, bool p_recurse, bool p_seulementSiVisible,
                                 TStringList* pv_nomsElementsCorrespondants) override;
    void GetRefInterneElementDependants(TStringList& pv_noms, bool p_recurse,
                                        bool p_seulementSiVisible) override;
    // Index 0 the summit, i >= 1 contour record i - 1 when it exists.
    void SetNomRefElementDependant(int32_t p_indice, const std::string& p_nouveauNom) override;
    void SetNomRefInterneElementDependant(int32_t p_indice, const std::string& p_nouveauNom) override;

    // The contour sides as polylines, then the meridians from the summit ring out to the contour,
    // the summit ring and the bands between neighbouring meridians. Nothing without the summit;
    // only the sides made so far when a contour corner cannot be resolved.
    void BuildMesh() override;

protected:
    // copie: the mesh and base fields and a copy of the parameters.
    t_Catenoide(const t_Catenoide& p_source);

private:
    std::unique_ptr<t_pCatenoide> f_pCatenoide;
};

} // namespace tv
