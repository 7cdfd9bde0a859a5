// The positioning support (element keyword "GEOCOMBINATION"): a simplified mast standing on the
// deck behind the forestay tack, built from a handful of boat dimensions. It publishes anchors at
// its foot and head and the 2D outlines of the mast's front and aft faces, on which a positioning
// slides its luff.
//
// Its frame: origin at the forestay tack on the deck, x forward, y up, z to the side.
#pragma once

#include "curves/polygone_2d.h"
#include "rig/element_rig.h"
#include "scene/des_vocabulary.h"
#include "scene/pelt.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tv {

// The keyword "[GEOCOMBINATION".
inline constexpr DesElementKind kDesKindSupportTriangu = 55;
// Sections along the mast and points around each (the last equal to the first).
inline constexpr int32_t kSupportSections = 30;
inline constexpr int32_t kSupportRingPoints = 37;

// The support's dimensions (metres, the rake in radians).
struct t_cotesSupport {
    float quete = 0.017453f;  // mast rake, positive leaning the head aft
    float J = 3.0f;           // forestay tack to the mast's front face at deck
    float BAS = 1.0f;         // boom height along the aft face (the mainsail's tack)
    bool MatPresent = true;   // the mast tube is built and shown
    float diamBasMat = 0.1f;  // fore-and-aft size at the foot
    float diamHautMat = 0.1f; // at the head
    float P = 10.0f;          // hoist above the boom
    float vaCintreMat = 0.005f;
    float poCintreMat = 0.5f; // where the bend is deepest, 0 foot, 1 head
    float PToTopMast = 0.1f;  // top of the hoist to the mast head
};

class t_pSupportTriangu : public t_pElt {
public:
    // Grey, the default dimensions.
    t_pSupportTriangu();
    t_pSupportTriangu(const t_pSupportTriangu& p_source) = default;
    t_pSupportTriangu& operator=(const t_pSupportTriangu&) = delete;

    std::unique_ptr<t_pElt> get_copy() const override;
    // The ten dimensions in the order of the line; the mast is present only for the number 1.
    void DES_InitFromLigneDescription(std::string_view p_ligne) override;
    std::string GetLigneDescription() const;

    t_cotesSupport cotes;
};

class t_SupportTriangu : public t_ElementRig {
public:
    explicit t_SupportTriangu(std::unique_ptr<t_pSupportTriangu> p_pSupportTriangu);
    t_SupportTriangu& operator=(const t_SupportTriangu&) = delete;
    ~t_SupportTriangu() override;

    std::string_view GetClassName() const override { return "t_SupportTriangu"; }
    std::unique_ptr<t_element3D> get_copy() const override;
    t_pElt* GetpElt() const override;
    t_pSupportTriangu& GetpSupportTriangu() const { return *f_pSupportTriangu; }

    // Each read builds the whole mesh and the anchors again, then gives the outline (30 points
    // from foot to head, in the support's frame).
    const t_polygone_2d& GetpolygoneAvantMat();
    const t_polygone_2d& GetpolygoneArriereMat();

    // The foot anchors, the bent and raked mast line with its two outlines, the head anchors and,
    // when the mast is present, its tube of 30 rings and the deck line.
    void BuildMesh() override;
    void Ecrire_DansStringList(TStringList& p_liste, const std::string& p_cheminDestination,
                               const TStringList* p_genresNonSauves, bool p_sauverSeulementVisibles,
                               bool p_inclureMaillagesCaches) override;
    // The lengths (not the rake nor the bend), the position unless the support is the fixed
    // element; the mesh is built again.
    void ScaleElem(float p_facteur, t_element3D* p_elementFixe) override;

protected:
    // copie: the element and a copy of the parameters; the outlines start empty.
    t_SupportTriangu(const t_SupportTriangu& p_source);

private:
    std::unique_ptr<t_pSupportTriangu> f_pSupportTriangu;
    t_polygone_2d f_polygoneAvantMat;
    t_polygone_2d f_polygoneArriereMat;
};

} // namespace tv
