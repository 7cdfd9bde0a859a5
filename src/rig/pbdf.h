// The parameters of a spreader (element keyword "BDF"): a symmetric pair of arms hung on an
// anchor of another element, normally a mast. They hold the arms' length, sections, orientation
// and bend, the reference they hang on, the settings the structural model reads (attachment,
// connection axes, stiffness, measured sections) and the cached ring of section points; they read
// and write the block's "description=" line.
//
// Lengths in metres, angles in radians (degrees in the text, except the connection-axis angles),
// areas in m² and second moments in m⁴ (both written times 1e6), ES in N, EIy, EIz and GJ in N·m²,
// linear masses in kg/m.
#pragma once

#include "curves/polygone_2d.h"
#include "foundation/types.h"
#include "rig/section_properties.h"
#include "scene/pelt.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tv {

// A connection-axis value that is not set; any value of magnitude kBdfAxisUnsetMagnitude or more is
// taken as not set.
inline constexpr float kBdfAxisUnset = -10001.0f;
inline constexpr float kBdfAxisUnsetMagnitude = 10000.0f;

class t_pBdf : public t_pElt {
public:
    // Grey arms of 1 m, 8 ring points, one default section.
    t_pBdf();
    t_pBdf& operator=(const t_pBdf&) = delete;
    ~t_pBdf() override;

    // copie: the common parameters, then every field but the dilation coefficients; the section
    // list and the ring deeply, the ring's validity with it.
    t_pBdf(const t_pBdf& p_source);
    std::unique_ptr<t_pElt> get_copy() const override;

    // The 44 items of the "description=" line (bdf_description_line). A missing or unreadable
    // value takes its read default; the section count ends where the line's values end.
    void DES_InitFromLigneDescription(std::string_view p_ligne) override;
    void SetExcludedFromTrimmingPreProcess(bool p_value) override;
    bool GetExcludedFromTrimmingPreProcess() const override;

    // The arm's linear mass averaged over the measured sections by height; a single section's
    // own; 0 without sections or when they all stand at one height.
    float get_MasseLineaireMoyenne() const;
    // Whether a connection-axis value is set.
    static bool IsAxisValueSet(float p_valeur) { return std::abs(p_valeur) < kBdfAxisUnsetMagnitude; }

    // Declared with the spreader and never read, written, copied nor used.
    float CoeffDilaHoriz = 0;
    float CoeffDilaVerti = 0;
    float Longueur = 1;        // one arm, root to tip
    t_vect2 SectionBase{0, 0}; // root: x chord, y thickness (semi-axes of the ellipse)
    t_vect2 SectionSommet{0, 0};
    int32_t Npoints = 8;         // points of a section ring
    float Ecartement = 0;        // half mast width: centre to each arm's root
    t_vect3 DecalageAngulaire{}; // tilt, sweep, twist (radians)
    int32_t ModeCalculDecalageAngulaire = 1;
    // 0 blocked, 1 free up-down, 2 free with no twist, 3 free with no twist on two connection axes.
    int32_t f_BDFStructureRotationMode = 1;
    float f_BDFStructureAttachmentRotationStiffnessCoeff = 0; // below 0.001: the default stiffness
    int32_t f_BDFStructureDeformationMode = 0;
    int32_t f_BDFStructureSubElemNumber = -1; // 0 or less: automatic
    bool f_ExcludedFromTrimmingPreProcess = false;
    float f_FrontAxisPos = kBdfAxisUnset;
    float f_FrontAxisAngle = kBdfAxisUnset;
    float f_FrontAxisIntLength = kBdfAxisUnset;
    float f_FrontAxisExtLength = kBdfAxisUnset;
    float f_AftAxisPos = kBdfAxisUnset;
    float f_AftAxisAngle = kBdfAxisUnset;
    float f_AftAxisIntLength = kBdfAxisUnset;
    float f_AftAxisExtLength = kBdfAxisUnset;
    bool f_UseCompressionCablesForConAxis = true;
    // 0 none, 1 the aft axis, any other positive value the front axis.
    int32_t f_ReleaseDOFOnAxis = 2;
    int32_t f_AxisCalculationMode = 1;
    double f_ES = 5e9;
    double f_EIy = 1e9;
    double f_EIz = 1e9;
    double f_GJ = 1e9;
    float f_kCisy = 0.5f;
    float f_kCisz = 0.5f;
    // Measured sections, Sec_Height the distance from the root.
    t_listeSectionProperties f_sectionsProperties;
    float f_StructureCalculateDragCd0 = 0; // 0: no windage element
    int32_t f_StructureCalculateDragNGauss = 5;
    // The last point found on the reference, in the frame of the spreader's holder.
    t_vect3 f_pt1{0, 0, 0};
    std::string f_RefPt1;
    std::string f_RefInternePt1;
    bool f_UseRefOrientation = false;
    float f_cintreMax = 0;       // bend depth, fraction of the arm length
    float f_posCintreMax = 0.5f; // where the bend is deepest, fraction of the arm length
    // The ring of section points on the unit circle, and whether it is valid.
    t_polygone_2d f_polySection2D;
    bool f_polySection2D_ok = false;
    std::string f_IQ_System;
};

// The "description=" line of the spreader: its 44 items in order, the section groups with areas
// and second moments times 1e6, the thicknesses after the release value.
std::string bdf_description_line(const t_pBdf& p_params);

} // namespace tv
