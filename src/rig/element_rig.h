// The base of every scene element that others can hang on. Such an element publishes named
// attachment points ("induced anchors": a position, a rotation and a name in its own local frame)
// while it builds its mesh; another element refers to one by the pair (element name, anchor name)
// and resolves it with ResolveInducedAnchor.
//
// Elements may hang on each other in a cycle, or in chains longer than the stack allows. A rig
// element therefore marks itself while its mesh is being built: a build asked for during its own
// build returns at once, leaving the lists as they stand, and the resolution treats a target under
// construction, or builds nested deeper than kMaxNestedRigBuilds, as lacking the anchor.
#pragma once

#include "foundation/listes.h"
#include "foundation/types.h"
#include "platform/string_list.h"
#include "scene/filaire_3d.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tv {

class t_elt3d_complexe;
class t_pElt;

// Rig builds nested deeper than this are not started: the hanging element takes its target's origin.
inline constexpr int32_t kMaxNestedRigBuilds = 256;

// One induced anchor as an export writes it: a named point in the export frame.
struct InducedAnchorExportPoint {
    std::string nom;
    t_vect3 point{};
    t_coulRGB couleur;
};

class t_ElementRig : public t_3dFilaire {
public:
    t_ElementRig();
    ~t_ElementRig() override;
    t_ElementRig& operator=(const t_ElementRig&) = delete;

    std::string_view GetClassName() const override { return "t_ElementRig"; }
    bool IsElementRig() const override { return true; }

    // Each kind builds its mesh and publishes its anchors here, after ViderAncragesInduits.
    void BuildMesh() override = 0;

    // The anchor lists, the mesh built first when it is stale. The lists belong to the element and
    // stay valid until its next build (a build replaces their content).
    virtual const t_liste_vect3& GetAncragesInduits();
    virtual const t_liste_mat44& GetRotAncragesInduits();
    virtual const TStringList& GetNomAncragesInduits();
    void SetAncragesInduits(const t_liste_vect3& p_ancrages);

    // Publishes one anchor (element frame) and returns the position stored.
    virtual t_vect3 AjouterAncrageInduit(const std::string& p_nom, t_vect3 p_ancrage,
                                         const t_mat44& p_rotAncrage);
    void ViderAncragesInduits();
    // The index of the first anchor of that name, letter case ignored; -1 when absent. Builds first.
    int32_t IndexOfAncrageInduit(const std::string& p_nom);

    // Appends to the mesh a marker of half-width p_taille at the anchor: three crossed square
    // plates with their outlines. With p_UseSpecificColor the marker takes that colour and items
    // without a colour of their own before it take the element colour.
    void AjouterMaillageAncrage(t_vect3 p_ancrage, float p_taille, t_coul4Byte p_SpecificColor,
                                bool p_UseSpecificColor);

    // Per anchor, in order: its name, its point in p_repere (p_repere x placement; unchanged when
    // the element is positioned globally) and the element colour. Nothing for a hidden element
    // when only visible elements are asked for. Builds first.
    std::vector<InducedAnchorExportPoint> GetInducedAnchorExportPoints(const t_mat44& p_repere,
                                                                       bool p_onlyVisibleElems);
    // The mesh as any mesh adds it, then one point entity per anchor, named after it.
    void CompleterListeElementDXF2005(const t_mat44& p_repere, t_blocDxf2005& p_bloc, bool p_onlyVisibleElems,
                                      bool p_doubleFacettes) override;

    // Update nesting: kinds defer recomputation while it is positive.
    virtual void BeginUpdate();
    // Never goes below 0.
    virtual void EndUpdate();
    bool GetIsInUpdate() const { return f_inUpdate > 0; }

    // True while the element's mesh is being built.
    bool GetEnConstruction() const { return f_enConstruction; }
    // The resolution of a reference tells once per build that it could not follow one.
    bool TakeCycleNotice();

protected:
    // copie: the mesh and base fields, deep copies of the anchors; outside any update.
    t_ElementRig(const t_ElementRig& p_source);
    // The guarded build every build path passes through.
    void RunBuildMesh() override;

    // For a kind hung on the anchor p_ancrage of the element p_reference: posi and pv_pt1 on the
    // anchor, in the frame of the composite holding this element, and angles too with
    // p_orientation. False, and nothing changed, without a reference or when the element is not
    // found; with p_repereRequis also when the scene does not give that element's placement.
    bool PlacerSurAncrageReference(t_pElt& p_params, const std::string& p_reference,
                                   const std::string& p_ancrage, bool p_orientation, t_vect3& pv_pt1,
                                   bool p_repereRequis);
    // The one reference of such a kind (even when empty) and, with a list for them, its name;
    // nothing for a hidden element when only visible ones are asked for.
    void ListerReferenceUnique(TStringList& pv_noms, const std::string& p_reference,
                               bool p_seulementSiVisible, TStringList* pv_nomsCorrespondants,
                               const std::string& p_nom) const;

    int32_t f_inUpdate = 0;
    t_liste_vect3 f_ancragesInduits;
    t_liste_mat44 f_rotAncragesInduits;
    TStringList f_NomAncragesInduits;

private:
    bool f_enConstruction = false;
    bool f_cycleNoticeGiven = false;
};

// What the resolution of a reference met on the way, for kinds whose placement rule needs it.
struct InducedAnchorResolution {
    // The scene gave the referenced element's placement (else the identity was taken).
    bool repereCibleTrouve = false;
    // The composite holding the hanging element in its scene (the scene's root itself for an
    // element at the top); nil when none holds it.
    t_elt3d_complexe* parent = nullptr;
    // The point and frame were brought into that composite's frame.
    bool repereParentApplique = false;
};

// The anchor p_nomAncrage of p_cible, an element p_element refers to: p_cible brought up to date
// (unless it is being built, or builds are nested too deep: one notice per build of p_element),
// its frame in its scene's root and the anchor's point and rotation in that frame (its origin and
// axes when it is not a rig element, lacks the anchor or could not be built).
struct AnchorOnElement {
    // The scene gave p_cible's placement (else the identity was taken).
    bool repereTrouve = false;
    t_mat44 repereElement{};
    t_vect3 point{0, 0, 0};
    t_mat44 rotation{};
};
AnchorOnElement ResolveAnchorOnElement(t_element3D& p_element, t_element3D& p_cible,
                                       const std::string& p_nomAncrage);

// Resolves the reference of p_element to the anchor p_nomAncrage of the element named
// p_nomElement. False, and nothing changed, when no such element is found. Otherwise the point and
// frame of the anchor in scene coordinates (the referenced element's origin and axes when it is not
// a rig element, lacks the anchor, is being built, or builds are nested too deep; the last two
// give one notice per build of p_element). With p_versRepereParent, and p_element not positioned
// globally, both are brought into the frame of the composite that holds p_element when its
// placement is found. pv_resolution, when given, tells what was found.
bool ResolveInducedAnchor(t_element3D& p_element, const std::string& p_nomElement,
                          const std::string& p_nomAncrage, bool p_versRepereParent, t_vect3& pv_point,
                          t_mat44& pv_repere, InducedAnchorResolution* pv_resolution = nullptr);

} // namespace tv
