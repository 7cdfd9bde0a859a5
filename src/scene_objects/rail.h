// The track (element keyword "RAIL"): a rig element without a body of its own that publishes
// anchors along one or more paths (a point, a segment, a parabola or an arc through three points):
// evenly spread anchors, and one per traveller at its distance along the path. Other elements
// hang on them by the pair (track, anchor). The track joins the structural model as a chain of
// beams along its first path, its travellers sliding on it.
#pragma once

#include "curves/polygone_3d.h"
#include "rig/element_rig.h"
#include "rig/param_ancrage_induit.h"
#include "scene/des_vocabulary.h"
#include "scene/pelt.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tv {

inline constexpr DesElementKind kDesKindRail = 51;

class t_pRail : public t_pElt {
public:
    t_pRail() = default;
    t_pRail& operator=(const t_pRail&) = delete;
    ~t_pRail() override = default;

    // copie: the common parameters, then the track's own with a deep copy of its definitions.
    t_pRail(const t_pRail& p_source);
    std::unique_ptr<t_pElt> get_copy() const override;

    // "description=(E,P,S,R)": the exclusion flag (set by 1 only), the position linking
    // coefficient (1000000 when missing), the IQ system and the rotation linking coefficient (-1).
    void DES_InitFromLigneDescription(std::string_view p_ligne) override;
    // The common parameters, then "longueur=" and "tailleancragesinduits=" (the marker size) and
    // "ancragesinduits=" (definitions appended, a line ending in '/' going on in the next).
    bool LireParamValueFromLigneFichierDES(t_parametre p_param, std::string_view& pv_ligne,
                                           bool& pv_continuation) override;
    void SetExcludedFromTrimmingPreProcess(bool p_value) override;
    bool GetExcludedFromTrimmingPreProcess() const override;

    bool f_ExcludedFromTrimmingPreProcess = false;
    // Stiffness of the travellers' sliding links in the structural model.
    float f_PositionLinkingCoeff = 1000000.0f;
    // Penalty of the travellers' rotation links; not above 0: automatic.
    float f_RotationLinkingCoeff = -1.0f;
    // Half-width of the anchor markers (metres).
    float diago = 0.01f;
    t_liste_param_ancrage_induit listeParamsAncragesInduits;
    // The sail system of the structural model the track belongs to.
    std::string f_IQ_System;
};

// Empties the polyline and fills it with the path of the definition: its first point (mode 0),
// the segment (mode 1), the arc from the first to the second point through the intermediate one,
// one point per degree (mode 3), else the parabola from the first to the second point through the
// intermediate one (the segment when that lies on the chord or the chord has no length).
void BuildInducedAnchorTrack(t_polygone_3d& pv_chemin, const t_param_ancrage_induit& p_param);

class t_Rail : public t_ElementRig {
public:
    // Takes the parameters and applies them; the genre is "RAIL".
    explicit t_Rail(std::unique_ptr<t_pRail> p_pRail);
    ~t_Rail() override;
    t_Rail& operator=(const t_Rail&) = delete;

    std::string_view GetClassName() const override { return "t_Rail"; }
    std::unique_ptr<t_element3D> get_copy() const override;
    t_pElt* GetpElt() const override;
    t_pRail& GetpRail() const { return *f_pRail; }

    // Empties pv_points and appends p_nb points spread evenly along the path by developed length,
    // the last clamped at its end; below 2 points every one is at its start.
    static void DistributePointsOnTrack(t_polygone_3d& pv_points, const t_polygone_3d& p_chemin,
                                        int32_t p_nb);

    // "[RAIL", the base lines, the appearance lines (no mirror code), "longueur=", and with
    // definitions "ancragesinduits=" and the description line, "]".
    void Ecrire_DansStringList(TStringList& p_liste, const std::string& p_cheminDestination,
                               const TStringList* p_genresNonSauves, bool p_sauverSeulementVisibles,
                               bool p_inclureMaillagesCaches) override;
    // The markers, the first traveller position of every definition, its points and, unless the
    // track is the fixed element, its position; the track is built again.
    void ScaleElem(float p_facteur, t_element3D* p_elementFixe) override;
    // The names BuildMesh publishes, with p_nomElement in place of the track's name.
    void FillNomsAncragesInduitsDependantNomElem(const std::string& p_nomElement,
                                                 TStringList& pv_nomsAncrages) override;
    bool GetExcludedFromTrimmingPreProcess() const override;
    // "ID", "Position linking coefficient", "Rotation linking coefficient" ("Auto" when not above
    // 0), after the header row when asked.
    void ExportToReport(TStringList& p_rapport, bool p_ajouterEntete) override;
    // Per definition: mode 0 one anchor at its first point, named as stored; other modes the
    // spread anchors (name + k), the path as nodes and segments, and the travellers (name +
    // "_Traveler" + traveller name) at their distances, beyond the end extended along the path.
    void BuildMesh() override;

protected:
    // The track's first path as a chain of beams on its attachment, its travellers that other
    // elements refer to sliding on it (rail_export.cpp).
    bool RefusesCSTExport(const CSTExportContext& p_export) const override;
    bool ExportCSTObjects(const CSTExportContext& p_export) override;

    t_Rail(const t_Rail& p_source);

private:
    // The anchors of a definition of mode 1 to 3, named after p_nom.
    void AddTrackAnchors(const t_param_ancrage_induit& p_param, const std::string& p_nom);
    // The prefix of a definition's anchor names: its name, else p_nomElement.
    static std::string PrefixeAncrages(const t_param_ancrage_induit& p_param,
                                       const std::string& p_nomElement);

    std::unique_ptr<t_pRail> f_pRail;
};

} // namespace tv
