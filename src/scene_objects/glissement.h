// The sliding link (element keyword "GLISSEMENT"): points of other elements that slide along a
// track. It has no geometry; in the structural model it joins the nodes of those points to the
// line the track exported.
#pragma once

#include "platform/string_list.h"
#include "rig/element_rig.h"
#include "scene/des_vocabulary.h"
#include "scene/pelt.h"

#include <memory>
#include <string>

namespace tv {

inline constexpr DesElementKind kDesKindGlissement = 80;

class t_pGlissement : public t_pElt {
public:
    // One empty point reference.
    t_pGlissement();
    t_pGlissement& operator=(const t_pGlissement&) = delete;
    ~t_pGlissement() override = default;

    // copie: the common parameters, then the link's own with copies of its references.
    t_pGlissement(const t_pGlissement& p_source);
    std::unique_ptr<t_pElt> get_copy() const override;

    // "description=(track, n, element, point, ..., exclusion flag, coefficient)": the names trimmed
    // and upper-cased, the references replacing those held (no more pairs than the line holds).
    void DES_InitFromLigneDescription(std::string_view p_ligne) override;
    void SetExcludedFromTrimmingPreProcess(bool p_value) override;
    bool GetExcludedFromTrimmingPreProcess() const override;

    bool f_ExcludedFromTrimmingPreProcess = false;
    // Sliding stiffness of the link in the structural model.
    float f_LinkingCoeff = 1000000.0f;
    // The track's name.
    std::string f_RefTrack;
    // The sliding points: element names and, entry by entry, their anchor names.
    TStringList f_listeRefPt;
    TStringList f_listeRefInternePt;
};

// The link's "description=" line.
std::string glissement_description_line(const t_pGlissement& p_params);

class t_Glissement : public t_ElementRig {
public:
    // Takes the parameters and applies them; positioned globally, the genre is "GLISSEMENT".
    explicit t_Glissement(std::unique_ptr<t_pGlissement> p_pGlissement);
    ~t_Glissement() override;
    t_Glissement& operator=(const t_Glissement&) = delete;

    std::string_view GetClassName() const override { return "t_Glissement"; }
    std::unique_ptr<t_element3D> get_copy() const override;
    t_pElt* GetpElt() const override;
    t_pGlissement& GetpGlissement() const { return *f_pGlissement; }

    // "[GLISSEMENT", the base lines, the appearance lines (no mirror code), the description, "]".
    void Ecrire_DansStringList(TStringList& p_liste, const std::string& p_cheminDestination,
                               const TStringList* p_genresNonSauves, bool p_sauverSeulementVisibles,
                               bool p_inclureMaillagesCaches) override;
    bool GetExcludedFromTrimmingPreProcess() const override;
    // The track, then each point's element (with the link's name in the corresponding list);
    // nothing for a hidden link when only visible ones are asked for.
    void GetRefElementDependants(TStringList& pv_noms, bool p_recurse, bool p_seulementSiVisible,
                                 TStringList* pv_nomsElementsCorrespondants) override;
    // An empty name for the track, then each point's anchor.
    void GetRefInterneElementDependants(TStringList& pv_noms, bool p_recurse,
                                        bool p_seulementSiVisible) override;
    // Index 0 is the track; index i > 0 point i - 1. Other indices change nothing.
    void SetNomRefElementDependant(int32_t p_indice, const std::string& p_nouveauNom) override;
    void SetNomRefInterneElementDependant(int32_t p_indice, const std::string& p_nouveauNom) override;
    // Nothing to build.
    void BuildMesh() override;

protected:
    // A sliding link from the nodes of the points found to the line exported for the track (its
    // name compared ignoring case); nothing when the track has no line in the model.
    bool RefusesCSTExport(const CSTExportContext& p_export) const override;
    bool ExportCSTObjects(const CSTExportContext& p_export) override;

    t_Glissement(const t_Glissement& p_source);

private:
    std::unique_ptr<t_pGlissement> f_pGlissement;
};

} // namespace tv
