// The four-corner membrane (element keyword "SURF4P"): a tensioned cloth stretched between two top
// corners H1, H2 and two bottom corners B1, B2 taken from anchors of other elements. Its four edges
// and a generator running from the top edge to the bottom edge are parabolic curves with their own
// depth, position of maximum depth and tilt; the cloth is a stack of parabolic sections from the
// bottom edge to the top edge, each passing through the generator. It is positioned globally (its
// nodes are in scene coordinates) and is a display object only.
//
// The reference resolution and the curve sampling here are shared with the catenoid membrane.
#pragma once

#include "foundation/types.h"
#include "scene/des_vocabulary.h"
#include "scene/filaire_3d.h"
#include "scene/pelt.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace tv {

class t_courbe;

// The keyword "[SURF4P".
inline constexpr DesElementKind kDesKindSurf4P = 17;

// Every sampled polyline of the membranes has at most this many nodes.
inline constexpr int32_t kMembraneMaxPoints = 501;

// One curve of the membrane.
struct t_courbeSxP {
    // Depth as a fraction of the chord length.
    float va = 0;
    // Position of the maximum depth as a fraction of the chord.
    float po = 0.5f;
    // Tilt of the depth direction (radians): 0 across the corners' plane, pi/2 in that plane
    // towards the inside.
    float angle = 0;
    friend bool operator==(const t_courbeSxP&, const t_courbeSxP&) = default;
};

class t_pSurf4P : public t_pElt {
public:
    t_pSurf4P() = default;
    t_pSurf4P& operator=(const t_pSurf4P&) = delete;
    ~t_pSurf4P() override = default;

    // copie: the common parameters and every own field.
    t_pSurf4P(const t_pSurf4P& p_source) = default;
    std::unique_ptr<t_pElt> get_copy() const override;

    // Five triples (depth and position in percent, tilt in degrees) for the top, bottom, the two
    // sides and the generator, the generator's two positions in percent, then the section and
    // point counts. A point count of 1 or less reads 11.
    void DES_InitFromLigneDescription(std::string_view p_ligne) override;
    // The common parameters, then "installation=" with the eight names as written.
    bool LireParamValueFromLigneFichierDES(t_parametre p_param, std::string_view& pv_ligne,
                                           bool& pv_continuation) override;

    // Number of intermediate sections.
    int32_t nb_cout = 8;
    // Points of every sampled curve (clamped to kMembraneMaxPoints when the mesh is built).
    int32_t nb_point = 11;
    t_courbeSxP Ha;
    t_courbeSxP Ba;
    t_courbeSxP C1;
    t_courbeSxP C2;
    t_courbeSxP Ge;
    // Curve parameters at which the generator leaves the top edge and reaches the bottom edge.
    float PoGeHa = 0.5f;
    float PoGeBa = 0.5f;
    std::string NomH1;
    std::string NomH2;
    std::string NomB1;
    std::string NomB2;
    std::string NomH1Interne;
    std::string NomH2Interne;
    std::string NomB1Interne;
    std::string NomB2Interne;

    // The corners' element names, then their anchor names, each in the order H1, H2, B1, B2.
    std::array<std::string*, 4> Noms() { return {&NomH1, &NomH2, &NomB1, &NomB2}; }
    std::array<std::string*, 4> NomsInternes() {
        return {&NomH1Interne, &NomH2Interne, &NomB1Interne, &NomB2Interne};
    }
};

class t_Surf4P : public t_3dFilaire {
public:
    // Takes the parameters and applies them; no corner and no curve until built.
    explicit t_Surf4P(std::unique_ptr<t_pSurf4P> p_pSurf4P);
    ~t_Surf4P() override;
    t_Surf4P& operator=(const t_Surf4P&) = delete;

    std::string_view GetClassName() const override { return "t_Surf4P"; }
    std::unique_ptr<t_element3D> get_copy() const override;
    t_pElt* GetpElt() const override;
    t_pSurf4P& pSurf4P() const { return *f_pSurf4P; }

    // "[SURF4P", the base lines, the appearance lines, "description=(" with the 19 values,
    // "installation=(" with the eight names, "]".
    void Ecrire_DansStringList(TStringList& p_liste, const std::string& p_cheminDestination,
                               const TStringList* p_genresNonSauves, bool p_sauverSeulementVisibles,
                               bool p_inclureMaillagesCaches) override;

    // The four corners' element names (H1, H2, B1, B2) and, with a list for them, the membrane's
    // name once each; nothing for a hidden membrane when only visible ones are asked for.
    void GetRefElementDependants(TStringList& pv_noms, bool p_recurse, bool p_seulementSiVisible,
                                 TStringList* pv_nomsElementsCorrespondants) override;
    void GetRefInterneElementDependants(TStringList& pv_noms, bool p_recurse,
                                        bool p_seulementSiVisible) override;
    // Indices 0 to 3 name H1, H2, B1, B2; any other changes nothing.
    void SetNomRefElementDependant(int32_t p_indice, const std::string& p_nouveauNom) override;
    void SetNomRefInterneElementDependant(int32_t p_indice, const std::string& p_nouveauNom) override;

    // Corners, edge curves, then the generator, the sides and the bottom as lines and the cloth
    // from the bottom through the sections to the top as triangles. No mesh when a corner is
    // unnamed or cannot be resolved.
    void BuildMesh() override;

    // The corners of the last build, in scene coordinates.
    t_vect3 H1{0, 0, 0};
    t_vect3 H2{0, 0, 0};
    t_vect3 B1{0, 0, 0};
    t_vect3 B2{0, 0, 0};
    // The curves of the last build; nil until built.
    const t_courbe* Haut() const { return f_Haut.get(); }
    const t_courbe* Base() const { return f_Base.get(); }
    const t_courbe* Cote1() const { return f_Cote1.get(); }
    const t_courbe* Cote2() const { return f_Cote2.get(); }
    const t_courbe* Generatrice() const { return f_Generatrice.get(); }

protected:
    // copie: the mesh and base fields and a copy of the parameters; no curves.
    t_Surf4P(const t_Surf4P& p_source);

private:
    std::unique_ptr<t_pSurf4P> f_pSurf4P;
    std::unique_ptr<t_courbe> f_Haut;
    std::unique_ptr<t_courbe> f_Base;
    std::unique_ptr<t_courbe> f_Cote1;
    std::unique_ptr<t_courbe> f_Cote2;
    std::unique_ptr<t_courbe> f_Generatrice;
};

// The scene point of the anchor p_nomAncrage of p_element (nil: none), in the frame that the
// scene root p_racine gives that element. False when the element is missing, or when it does not
// publish a non-blank anchor name (only rig elements publish anchors); a blank anchor name gives
// the element's origin. Without a frame for the element the point stays (0, 0, 0). The element
// is brought up to date first, unless it is being built (elements referring to each other).
bool ResolveReferencePoint(t_element3D* p_racine, t_element3D* p_element, const std::string& p_nomAncrage,
                           t_vect3& pv_point);

// Appends p_n points of the curve, evenly spaced in its parameter, as nodes of p_mesh (the running
// counter pv_compteur counts them) and one polyline through them. p_n is clamped to 2 ..
// kMembraneMaxPoints. Returns the polyline's index.
int32_t SampleCurvePolyline(const t_courbe& p_courbe, int32_t p_n, t_3dFilaire& p_mesh, int32_t& pv_compteur);

// Marks an element as being built for the time the guard lives: a reference resolution met while
// it is on the stack does not start its build again.
class MembraneBuildGuard {
public:
    // Whether p_element is being built on this thread: asked to build again through its own
    // references (a corner on the complex that holds it), it leaves the build to the one running.
    static bool EnCours(const t_element3D* p_element);
    explicit MembraneBuildGuard(const t_element3D* p_element);
    ~MembraneBuildGuard();
    MembraneBuildGuard(const MembraneBuildGuard&) = delete;
    MembraneBuildGuard& operator=(const MembraneBuildGuard&) = delete;
};

} // namespace tv
