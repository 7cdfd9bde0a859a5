// The anchor point (element keyword "ANCRAGE"): a named point of the scene that other elements
// hang on by name (cables, sail corners), drawn as a small diamond marker at its origin, and a
// node of the structural model.
#pragma once

#include "foundation/types.h"
#include "rig/structural_model.h"
#include "scene/filaire_3d.h"
#include "scene/pelt.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tv {

class t_pAncrage : public t_pElt {
public:
    t_pAncrage() = default;
    t_pAncrage& operator=(const t_pAncrage&) = delete;
    ~t_pAncrage() override = default;

    // copie: the common parameters, then the anchor's own.
    t_pAncrage(const t_pAncrage& p_source);
    std::unique_ptr<t_pElt> get_copy() const override;

    // "description=(, exclusion flag, attachment mode, representation, IQ system)": three
    // integers (0 when missing or unreadable; the flag is set by 1 only), then the text up to the
    // next separator.
    void DES_InitFromLigneDescription(std::string_view p_ligne) override;
    // The common parameters, then "longueur=" (the marker's half-size; 0 when unreadable).
    bool LireParamValueFromLigneFichierDES(t_parametre p_param, std::string_view& pv_ligne,
                                           bool& pv_continuation) override;
    void SetExcludedFromTrimmingPreProcess(bool p_value) override;
    bool GetExcludedFromTrimmingPreProcess() const override;

    // Half-size of the marker (metres), centre to corner.
    float diago = 0;
    // 1: three crossed diamonds; anything else: one diamond in the XZ plane.
    int32_t f_representation = 1;
    bool f_ExcludedFromTrimmingPreProcess = false;
    // 1: a free structural node; anything else: fixed, or hung on the mast frame holding it.
    int32_t f_StructureAttachmentMode = 0;
    // The sail system of the anchor in IQ models.
    std::string f_IQ_System;
};

// The anchor's "description=" line.
std::string ancrage_description_line(const t_pAncrage& p_params);

class t_Ancrage : public t_3dFilaire {
public:
    // Takes the parameters and applies them.
    explicit t_Ancrage(std::unique_ptr<t_pAncrage> p_pAncrage);
    ~t_Ancrage() override;
    t_Ancrage& operator=(const t_Ancrage&) = delete;

    std::string_view GetClassName() const override { return "t_Ancrage"; }
    std::unique_ptr<t_element3D> get_copy() const override;
    t_pElt* GetpElt() const override;
    t_pAncrage& GetpAncrage() const { return *f_pAncrage; }

    // "[ANCRAGE", the base lines, "longueur=", the appearance lines, the description line, "]".
    void Ecrire_DansStringList(TStringList& p_liste, const std::string& p_cheminDestination,
                               const TStringList* p_genresNonSauves, bool p_sauverSeulementVisibles,
                               bool p_inclureMaillagesCaches) override;
    // The marker's size, and posi unless the anchor is the fixed element; the marker is built
    // again at its new size.
    void ScaleElem(float p_facteur, t_element3D* p_elementFixe) override;
    bool GetExcludedFromTrimmingPreProcess() const override;
    // Kept for a later use; nothing of the anchor reads them.
    void setListeObjRigDeforme(t_elt3d_complexe* p_ListeObjRigDeforme,
                               const t_liste_PointsAndQuats* p_FSIPointsAndQuats_DockTuneResult,
                               const t_mat44& p_MatMiseEnPlaceCST, int32_t p_modelTypeRigDeforme) override;
    t_elt3d_complexe* GetListeObjRigDeforme() const { return f_ListeObjRigDeforme; }
    const t_mat44& GetMatMiseEnPlaceCSTRigDeforme() const { return f_MatMiseEnPlaceCSTRigDeforme; }
    t_modelType GetmodelTypeRigDeforme() const { return f_modelTypeRigDeforme; }

    // The marker: three diamonds of 5 nodes (centre first), one per coordinate plane, each with
    // its normal, its outline and four triangles; one diamond in the XZ plane for any other
    // representation.
    void BuildMesh() override;

protected:
    // The anchor's node in the structural model, unless already exported or of the IQ system
    // "Undefined" in an IQ model: a free node (attachment mode 1); else fixed nodes (their
    // rotations blocked in IQ models), or a relative node on the free node of the mast frame
    // holding it. In IQ models an anchor of no sail system named "name:n" gives its node the
    // index n.
    bool RefusesCSTExport(const CSTExportContext& p_export) const override;
    bool ExportCSTObjects(const CSTExportContext& p_export) override;

    // copie: the mesh and base fields, a copy of the parameters and the deformed rig's matrix and
    // model type; no deformed rig list.
    t_Ancrage(const t_Ancrage& p_source);

private:
    std::unique_ptr<t_pAncrage> f_pAncrage;
    t_elt3d_complexe* f_ListeObjRigDeforme = nullptr;
    t_mat44 f_MatMiseEnPlaceCSTRigDeforme;
    t_modelType f_modelTypeRigDeforme = t_modelType::MT_ZIZURODU;
};

// The node index an IQ model gives to an anchor named "name:n": n when all that follows the first
// ":" reads as an integer; -1 otherwise.
int32_t ancrage_iq_node_index(const std::string& p_identificateur);

} // namespace tv
