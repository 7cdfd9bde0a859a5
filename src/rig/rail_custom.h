// The custom track (element keyword "[RAILCUSTOM"): a sail track laid along one or more tubes,
// tube after tube, following one generatrix of their section rings or their centre line,
// optionally offset across the section and cut to a length. In the scene it is a polyline in
// scene coordinates; in the structural model it is a track line on the tubes' beams.
#pragma once

#include "curves/polygone_3d.h"
#include "foundation/listes.h"
#include "platform/string_list.h"
#include "rig/element_rig.h"
#include "scene/des_vocabulary.h"
#include "scene/pelt.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tv {

// The keyword "[RAILCUSTOM".
inline constexpr DesElementKind kDesKindRailCustom = 78;
// Offsets across the section up to this are none.
inline constexpr float kRailCustomNoOffset = 1e-6f;
// The step of the reference line's tangents.
inline constexpr float kRailCustomTangentStep = 0.001f;

class t_pRailCustom : public t_pElt {
public:
    // Colour (50, 50, 50).
    t_pRailCustom();
    t_pRailCustom& operator=(const t_pRailCustom&) = delete;
    ~t_pRailCustom() override = default;
    // copie: the common parameters, the exclusion flag, the coefficient, both lists, the rest.
    t_pRailCustom(const t_pRailCustom& p_source);
    std::unique_ptr<t_pElt> get_copy() const override;

    // "description=(0, idSection, n, name1, forward1, ..., excluded, coefficient, start offset,
    // length, offset y, offset z)": names upper-cased; an unreadable section or count 0, an
    // unreadable coefficient 1000000, start offset and length -1, offsets 0.
    void DES_InitFromLigneDescription(std::string_view p_ligne) override;
    void SetExcludedFromTrimmingPreProcess(bool p_value) override;
    bool GetExcludedFromTrimmingPreProcess() const override;

    bool f_ExcludedFromTrimmingPreProcess = false;
    // Read, copied and written; nothing computes with it.
    float f_LinkingCoeff = 1000000.0f;
    TStringList listeNomsTubes;
    // Per tube: the track runs along the tube's own direction.
    t_liste_Boolean listeOrientationsTubes;
    // 1 .. the ring's point count - 1: that ring point; -1: the centre line.
    int32_t idSection = -1;
    float f_CustomStartOffset = -1.0f;
    float f_CustomLength = -1.0f;
    float f_SectionOffsetY = 0.0f;
    float f_SectionOffsetZ = 0.0f;
};

// The track's "description=" line.
std::string rail_custom_description_line(const t_pRailCustom& p_params);

class t_RailCustom : public t_ElementRig {
public:
    // Takes the parameters; positioned globally, line width 3.
    explicit t_RailCustom(std::unique_ptr<t_pRailCustom> p_pRailCustom);
    ~t_RailCustom() override;
    t_RailCustom& operator=(const t_RailCustom&) = delete;

    std::string_view GetClassName() const override { return "t_RailCustom"; }
    std::unique_ptr<t_element3D> get_copy() const override;
    t_pElt* GetpElt() const override;
    t_pRailCustom& GetpRailCustom() const { return *f_pRailCustom; }
    const t_polygone_3d& GetListePointsRail() const { return *f_pListePointsRail; }

    // "[RAILCUSTOM", the base lines, the appearance lines, the description line, "]".
    void Ecrire_DansStringList(TStringList& p_liste, const std::string& p_cheminDestination,
                               const TStringList* p_genresNonSauves, bool p_sauverSeulementVisibles,
                               bool p_inclureMaillagesCaches) override;
    // The framework's re-initialisation, then the placement from angles and posi.
    void ReInitFromParams(bool p_recurse) override;
    void invalider3D() override;
    void Recalculer3D() override;
    bool GetExcludedFromTrimmingPreProcess() const override;

    // The tubes, in track order (with, when asked, the track's name for each); nothing for a
    // hidden track when only visible ones are asked for.
    void GetRefElementDependants(TStringList& pv_noms, bool p_recurse, bool p_seulementSiVisible,
                                 TStringList* pv_nomsElementsCorrespondants) override;
    // One empty anchor name per tube.
    void GetRefInterneElementDependants(TStringList& pv_noms, bool p_recurse,
                                        bool p_seulementSiVisible) override;
    void SetNomRefElementDependant(int32_t p_indice, const std::string& p_nouveauNom) override;

    // The polyline along the tubes of the scene, scene coordinates: their centre lines or the
    // generatrix of their mesh rings, reversed tubes put in front reversed, offset across the
    // sections and cut to the range. Nothing without a scene or for a generatrix of 0 or below
    // other than -1.
    void BuildMesh() override;

protected:
    // A track line on the tubes: in MT_EF on the first tube's physical beam; in the other models
    // (not MT_NASTRAN) on the tubes' beams and generatrix points, both cut to the range.
    bool RefusesCSTExport(const CSTExportContext& p_export) const override;
    bool ExportCSTObjects(const CSTExportContext& p_export) override;

    // copie: the rig element with its anchors, copies of the parameters and of the point list.
    t_RailCustom(const t_RailCustom& p_source);

private:
    std::unique_ptr<t_pRailCustom> f_pRailCustom;
    // Kept, copied and freed with the track; nothing fills it.
    std::unique_ptr<t_polygone_3d> f_pListePointsRail;
};

// The end of the range along the track: -1 for none, else the length kept plus a start offset
// above 0.
float RailCustomRangeEnd(const t_pRailCustom& p_params);

} // namespace tv
