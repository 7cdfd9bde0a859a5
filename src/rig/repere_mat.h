// The mast frame (element keyword "{REPEREMAT"): a coordinate frame of the scene whose origin
// follows an induced anchor of another element, a mast most often, optionally with that anchor's
// orientation, carrying its children (spreaders, fittings, other tubes) with it. In the structural
// model it is what its children hang on: in reference mode they hang on the reference's node
// directly; in rotation mode the frame adds a free node tied to the reference by a spring and a
// rotation lock, and they hang on that node.
#pragma once

#include "foundation/types.h"
#include "scene/elt3d_complexe.h"
#include "scene/pelt.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tv {

class t_pRepere_Mat : public t_pElt {
public:
    t_pRepere_Mat() = default;
    t_pRepere_Mat& operator=(const t_pRepere_Mat&) = delete;
    ~t_pRepere_Mat() override = default;

    // copie: the common parameters, then the frame's own.
    t_pRepere_Mat(const t_pRepere_Mat& p_source) = default;
    std::unique_ptr<t_pElt> get_copy() const override;

    // "description=(reference, anchor, orientation flag, rotation mode, axis x, y, z)": the two
    // names upper-cased and trimmed; a missing flag is false, an unreadable mode 0 and a missing or
    // unreadable axis component 0.
    void DES_InitFromLigneDescription(std::string_view p_ligne) override;

    // A point kept, copied and scaled with the frame; nothing reads it.
    t_vect3 f_pt1{0, 0, 0};
    // The reference element and its anchor.
    std::string f_RefPt1;
    std::string f_RefInternePt1;
    // The frame also takes the anchor's orientation.
    bool f_UseRefOrientation = false;
    // 0 or below: reference mode; above 0: rotation mode, and the blocking type of the rotation lock.
    int32_t f_StructureRotationMode = 0;
    // The axis of the rotation lock, in the frame's coordinates.
    t_vect3 f_StructureAxis{1, 0, 0};
};

// The frame's "description=" line.
std::string repere_mat_description_line(const t_pRepere_Mat& p_params);

class t_repere_mat : public t_repere_cplx {
public:
    // Takes the parameters and applies them; the frame is not yet in a scene, so it is not placed.
    explicit t_repere_mat(std::unique_ptr<t_pRepere_Mat> p_pRepere_Mat);
    ~t_repere_mat() override;

    std::string_view GetClassName() const override { return "t_repere_mat"; }
    std::unique_ptr<t_element3D> get_copy() const override;
    t_pElt* GetpElt() const override;
    t_pRepere_Mat& GetpRepere_Mat() const { return *f_pRepere_Mat; }

    // The frame's rotation and translation, then, when it has a reference and a scene and can be
    // placed on the reference's anchor, its placement from the new rotation and translation.
    void ReInitFromParams(bool p_recurse) override;
    // Both place the frame again first.
    void invalider3D() override;
    void Recalculer3D() override;
    // Then the kept point too.
    void ScaleElem(float p_facteur, t_element3D* p_elementFixe) override;

    // The reference (even when empty), then, with p_recurse, the children's; nothing for a hidden
    // frame when only visible ones are asked for.
    void GetRefElementDependants(TStringList& pv_noms, bool p_recurse, bool p_seulementSiVisible,
                                 TStringList* pv_nomsElementsCorrespondants) override;
    void GetRefInterneElementDependants(TStringList& pv_noms, bool p_recurse,
                                        bool p_seulementSiVisible) override;
    // Index 0 only.
    void SetNomRefElementDependant(int32_t p_indice, const std::string& p_nouveauNom) override;
    void SetNomRefInterneElementDependant(int32_t p_indice, const std::string& p_nouveauNom) override;

    // "{REPEREMAT"; the content lines of a frame, then the description line.
    void Ecrire_DebutDansStringList(TStringList& p_liste, bool p_inclureMaillagesCaches) override;
    void Ecrire_ContenuDansStringList(TStringList& p_liste, const std::string& p_cheminDestination,
                                      const TStringList* p_genresNonSauves, bool p_sauverSeulementVisibles,
                                      bool p_inclureMaillagesCaches) override;

    // The frame's own structural objects, once per model and only for a visible frame: nothing
    // more than its name in reference mode; in rotation mode the reference node (or fixed nodes
    // where the reference has none), a free node at the same place with its rotation node, a
    // spring between the two positions and a rotation lock about the frame's axis.
    void CompleterListeElementCSTFileLocal(const t_mat44& p_repere, const t_mat44& p_repereRoot,
                                           t_SuiviModelFile* p_SuiviModel,
                                           t_elt3d_complexe* p_CurrentListeObj, bool p_forTrimmingPreProcess,
                                           const ElementRefs* p_listeElemsToExclude, bool p_forceExport,
                                           bool p_recurse, TStringList* p_listeElemsAlreadyExported,
                                           t_elt3d_complexe* p_root, t_element3D* p_singleElemToExport,
                                           t_elt3d_complexe* p_ListeObjResultDockTune, bool p_ForIQ) override;

    // Moves the frame's translation onto the reference's anchor in the frame of the composite
    // holding it and, with the orientation flag, its rotation onto the anchor's axes. False, and
    // nothing changed, without a reference, when the reference element is not found, and when
    // the frame is held directly by the scene's root or its holder's placement is unknown. An
    // anchor the reference does not publish gives the reference's origin and axes.
    bool PlacerSurAncrageRef();

protected:
    // copie: the frame and its children, and a copy of the parameters.
    t_repere_mat(const t_repere_mat& p_source);

private:
    std::unique_ptr<t_pRepere_Mat> f_pRepere_Mat;
};

} // namespace tv
