// The parameters of a cable (element keyword "CABLE"): the elements it runs through, each point
// optionally on a named anchor of its element; the anchors it publishes along its length; its
// drawn diameter; and the mechanical data of the structural cable it becomes.
#pragma once

#include "curves/polygone_3d.h"
#include "foundation/listes.h"
#include "platform/string_list.h"
#include "scene/filaire_3d.h"
#include "scene/pelt.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tv {

// The target length of a cable that has none.
inline constexpr float kCableNoTargetLength = -1000000.0f;

class t_pCable : public t_pElt {
public:
    // Grey; two empty references (start and end).
    t_pCable();
    t_pCable& operator=(const t_pCable&) = delete;
    ~t_pCable() override;

    // copie: the common parameters, deep copies of the lists, then every other field.
    t_pCable(const t_pCable& p_source);
    std::unique_ptr<t_pElt> get_copy() const override;

    // Two references and a link (type 1) or a welded link (type 3).
    bool CableIsLink() const;
    // Two references and a weld (type 2) or a welded link (type 3).
    bool CableIsWeld() const;

    // The references (start, end, their anchors, the intermediate pairs), the flags and the
    // mechanical data; see cable_description_line. Missing or unreadable values read as 0, except
    // the sub-element count (at least 1), the target length (kCableNoTargetLength) and the
    // Gauss points (5). The intermediate count ends where the line's values end.
    void DES_InitFromLigneDescription(std::string_view p_ligne) override;
    // The common parameters, then "ancragesinduits=" (groups appended, the line may go on in the
    // next) and "tailleancragesinduits=".
    bool LireParamValueFromLigneFichierDES(t_parametre p_param, std::string_view& pv_ligne,
                                           bool& pv_continuation) override;
    void SetExcludedFromTrimmingPreProcess(bool p_value) override;
    bool GetExcludedFromTrimmingPreProcess() const override;

    // The cable's points in scene coordinates, one per reference; rebuilt by every build of the
    // element and never written.
    t_polygone_3d f_listePts;
    // The referenced elements (start, intermediates, end) and, in step, the anchor of each (empty:
    // the element's origin).
    TStringList f_listeRefPt;
    TStringList f_listeRefInternePt;
    // Half-size of the markers of the cable's own anchors (metres).
    float f_internalPointSize = 0.01f;
    // The cable's own anchors: x the developed distance along the cable (y and z are kept, scaled
    // and written, and place nothing), the name, whether x is measured from the last point, the
    // marker's own colour and whether the marker takes the cable's colour instead. The two colour
    // lists may be shorter: a missing entry means the cable's colour.
    t_liste_vect3 listePoints;
    TStringList listeNoms;
    t_liste_Boolean listeRefPointsInverse;
    t_liste_coul4Byte listeCouleurs;
    t_liste_Boolean listeCouleursDefault;
    float f_diametreSection = 0.005f; // metres
    bool f_ExcludedFromTrimmingPreProcess = false;
    // Sub-elements of each structural segment in IQ models; at least 1.
    int32_t f_SubElementNumber = 1;
    bool f_GenerateTrackOnCable = false;
    float f_StructureSectionArea = 78.54f;      // mm²
    float f_StructureTorsionalConstant = 9.82f; // 1e-10 m⁴
    float f_StructureYoungModulusGpa = 207.0f;
    float f_StructureShearModulusGpa = 70.0f;
    float f_StructurePoissonRatio = 0.3f;
    float f_StructureMassDensity = 7910.0f;             // kg/m³
    float f_StructureCableStiffnessN = 2.5e7f;          // EA, N
    float f_StructureCableRotationStiffnessNm = 2.5e7f; // of a welded link
    float f_StructureCableMinBreakingLoadN = 0.0f;
    float f_StructureMasseLineaire = 0.1f; // kg/m
    // 0 plain cable, 1 link, 2 weld, 3 welded link.
    int32_t f_StructureCableType = 0;
    int32_t f_StructureSolverMode = 0;
    // Drag coefficient; 0: no windage element.
    float f_StructureCalculateDragCd0 = 0.0f;
    int32_t f_StructureCalculateDragNGauss = 5;
    // Dock tune: 1 by initial load, anything else by length change.
    int32_t f_StructureTrimmingMode = 0;
    float f_StructureTrimmingInitialStressN = 0.0f;
    float f_StructureTrimmingInitialDeltaL = 0.0f; // metres
    // The cable product, shown in reports.
    std::string f_StructureCableReference;
    std::string f_IQ_System;
    float f_IQ_TargetLength = kCableNoTargetLength; // metres
};

// "ancragesinduits=" and one group per own anchor: "(name,x,y,z,reversed" and, for an anchor
// with a colour of its own, ",0,R,G,B,A", then ")".
std::string cable_anchors_line(const t_pCable& p_params);
// "description=(start, end, start anchor, end anchor, n" and the n intermediate pairs, each
// after ", "; ", " and the exclusion flag, the sub-element count and the track flag; then, each
// after ",", the section area (m²), the torsional constant (m⁴), the moduli, Poisson's ratio,
// the density, the diameter, the stiffness, the linear mass, the dock tune mode, load and length
// change, the reference ("," and ";" written "_"), the type, the IQ system, the target length,
// the solver mode, the drag coefficient and Gauss points, the breaking load and the rotation
// stiffness; ")".
std::string cable_description_line(const t_pCable& p_params);

} // namespace tv
