// The part shared by the spars hung on one anchor of one other element: the reference named in
// their parameters (f_RefPt1, the element, and f_RefInternePt1, its anchor) and the deformed rig
// whose anchors their later builds follow.
#pragma once

#include "foundation/types.h"
#include "platform/string_list.h"
#include "rig/element_rig.h"
#include "rig/structural_export_routines.h"

#include <cstdint>
#include <string>

namespace tv {

class t_elt3d_complexe;

// TParams is the kind's parameter class, the one GetpElt gives.
template <class TParams> class t_ElementRigSurReference : public t_ElementRig {
public:
    // The reference (even when empty) and, with a list for them, the element's name; nothing for a
    // hidden element when only visible ones are asked for.
    void GetRefElementDependants(TStringList& pv_noms, bool /*p_recurse*/, bool p_seulementSiVisible,
                                 TStringList* pv_nomsElementsCorrespondants) override {
        const TParams& p = Params();
        ListerReferenceUnique(pv_noms, p.f_RefPt1, p_seulementSiVisible, pv_nomsElementsCorrespondants,
                              p.nom);
    }
    void GetRefInterneElementDependants(TStringList& pv_noms, bool /*p_recurse*/,
                                        bool p_seulementSiVisible) override {
        ListerReferenceUnique(pv_noms, Params().f_RefInternePt1, p_seulementSiVisible, nullptr, "");
    }
    // Index 0 only.
    void SetNomRefElementDependant(int32_t p_indice, const std::string& p_nouveauNom) override {
        if (p_indice == 0)
            Params().f_RefPt1 = p_nouveauNom;
    }
    void SetNomRefInterneElementDependant(int32_t p_indice, const std::string& p_nouveauNom) override {
        if (p_indice == 0)
            Params().f_RefInternePt1 = p_nouveauNom;
    }

    // Keeps the deformed rig (not owned) for the anchors of later builds.
    void setListeObjRigDeforme(t_elt3d_complexe* p_ListeObjRigDeforme,
                               const t_liste_PointsAndQuats* p_FSIPointsAndQuats_DockTuneResult,
                               const t_mat44& p_MatMiseEnPlaceCST, int32_t p_modelTypeRigDeforme) override {
        t_ElementRig::setListeObjRigDeforme(p_ListeObjRigDeforme, p_FSIPointsAndQuats_DockTuneResult,
                                            p_MatMiseEnPlaceCST, p_modelTypeRigDeforme);
        f_rigDeforme.Set(p_ListeObjRigDeforme, p_FSIPointsAndQuats_DockTuneResult, p_MatMiseEnPlaceCST,
                         p_modelTypeRigDeforme);
    }

protected:
    t_ElementRigSurReference() = default;
    // copie: the deformed rig's matrix and model type but not its lists.
    t_ElementRigSurReference(const t_ElementRigSurReference& p_source)
        : t_ElementRig(p_source), f_rigDeforme(p_source.f_rigDeforme.CopyWithoutLists()) {}

    t_DeformedRigLink f_rigDeforme;

private:
    TParams& Params() const { return static_cast<TParams&>(*GetpElt()); }
};

} // namespace tv
