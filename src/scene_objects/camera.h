// The camera (element keyword "CAMERA"): a stored point of view that travels with the rig. Its
// eye and its target are fixed points or anchors of other elements; in direction mode the target
// is a direction from the eye in the eye's frame. The 3D view asks it for its eye, target and up
// vector. The element itself draws one point at its origin.
#pragma once

#include "rig/element_rig.h"
#include "scene/des_vocabulary.h"
#include "scene/pelt.h"

#include <memory>
#include <numbers>
#include <string>

namespace tv {

inline constexpr DesElementKind kDesKindCamera = 56;

class t_pCamera : public t_pElt {
public:
    t_pCamera() = default;
    t_pCamera& operator=(const t_pCamera&) = delete;
    ~t_pCamera() override = default;

    t_pCamera(const t_pCamera& p_source) = default;
    std::unique_ptr<t_pElt> get_copy() const override;

    // The 21 values of the description: eye, its reference pair, target or direction, its pair, up
    // vector, view angle (degrees), direction flag, orthographic field width (10 when missing),
    // auto-update flag, the two positioning pairs; reference names upper-cased.
    void DES_InitFromLigneDescription(std::string_view p_ligne) override;

    // Eye point in the frame of the camera's parent composite, and its reference.
    t_vect3 f_ptOeil{0, 0, 0};
    std::string f_RefPtOeil;
    std::string f_RefInternePtOeil;
    // Target point, or the view direction in the eye's frame in direction mode, and its reference.
    t_vect3 f_ptViseeOuDir{0, 0, 0};
    std::string f_RefPtVisee;
    std::string f_RefInternePtVisee;
    // Up vector (in the eye's frame in direction mode).
    t_vect3 f_vectHaut{0, 1, 0};
    // View angle (radians).
    float f_angleVision = static_cast<float>(50 * std::numbers::pi / 180);
    bool f_DirectionInsteadOfTarget = false;
    // Width of the field in orthographic projection.
    float f_largeurChampOrtho = 10.0f;
    // The 3D view writes its viewpoint back into the camera.
    bool f_AutoUpdateFrom3DViewpointParams = false;
    // Two further references, kept, written and listed as dependants.
    std::string f_PositionnementPt1RefPt;
    std::string f_PositionnementPt1RefInterne;
    std::string f_PositionnementPt2RefPt;
    std::string f_PositionnementPt2RefInterne;
};

// The camera's "description=" line.
std::string camera_description_line(const t_pCamera& p_params);

class t_Camera : public t_ElementRig {
public:
    // Takes the parameters and applies them; the genre is "CAMERA".
    explicit t_Camera(std::unique_ptr<t_pCamera> p_pCamera);
    ~t_Camera() override;
    t_Camera& operator=(const t_Camera&) = delete;

    std::string_view GetClassName() const override { return "t_Camera"; }
    std::unique_ptr<t_element3D> get_copy() const override;
    t_pElt* GetpElt() const override;
    t_pCamera& GetpCamera() const { return *f_pCamera; }

    // The eye given by an element name and an anchor name: the element looked up in the composite
    // holding the camera, then in the scene; when found with its frame F, F applied to its anchor
    // (its origin without that anchor), F in pv_repOeil and true. Otherwise the camera's posi,
    // the identity and false.
    bool GetPosEtRefOeil(const std::string& p_ref, const std::string& p_refInterne, t_mat44& pv_repOeil,
                         t_vect3& pv_pos);
    // The eye in scene coordinates and its frame: on the eye reference when it resolves, else
    // posi and the identity.
    t_vect3 GetPosOeil(t_mat44& pv_repOeil);
    // The target in scene coordinates: on the target reference ((0, 0, 0) when it does not
    // resolve), else the stored point; in direction mode without a resolved target, the eye plus
    // the direction in the eye's frame. pv_RefFound tells whether the reference resolved.
    t_vect3 GetPosVisee(bool& pv_RefFound);
    // The up vector, turned into the eye's frame in direction mode.
    t_vect3 GetVectHaut();
    // The eye reference's point brought into the frame of the composite holding the camera,
    // stored as the eye and as posi; false, and nothing stored, without a reference, when it does
    // not resolve or without such a composite.
    bool UpdatePosFromEyeReference();

    // "[CAMERA", the base lines, the appearance lines (no mirror code), the description, "]".
    void Ecrire_DansStringList(TStringList& p_liste, const std::string& p_cheminDestination,
                               const TStringList* p_genresNonSauves, bool p_sauverSeulementVisibles,
                               bool p_inclureMaillagesCaches) override;
    // The base, then (in a scene) the eye follows its reference, then the placement.
    void ReInitFromParams(bool p_recurse) override;
    // posi only (not the eye, target, up vector or field); then ReInitFromParams.
    void ScaleElem(float p_facteur, t_element3D* p_elementFixe) override;
    // Eye, target and the two positioning references, in that order.
    void GetRefElementDependants(TStringList& pv_noms, bool p_recurse, bool p_seulementSiVisible,
                                 TStringList* pv_nomsElementsCorrespondants) override;
    void GetRefInterneElementDependants(TStringList& pv_noms, bool p_recurse,
                                        bool p_seulementSiVisible) override;
    // Indices 0 to 3 in that order; other indices change nothing.
    void SetNomRefElementDependant(int32_t p_indice, const std::string& p_nouveauNom) override;
    void SetNomRefInterneElementDependant(int32_t p_indice, const std::string& p_nouveauNom) override;
    // One point at the origin, the placement following the eye reference first.
    void BuildMesh() override;

protected:
    t_Camera(const t_Camera& p_source);

private:
    // The point of the anchor p_ancrage of p_element in scene coordinates, and its frame; false
    // when the scene does not give the element's frame.
    bool AnchorPoint(t_element3D* p_element, const std::string& p_ancrage, t_vect3& pv_point,
                     t_mat44& pv_repere);
    void PlacementFromParams();

    std::unique_ptr<t_pCamera> f_pCamera;
};

} // namespace tv
