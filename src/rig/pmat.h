// The parameters of a mast, boom or any other tube-like spar (element keyword "MAT"): the tube's
// sections along its length, the bend, the named points it publishes as anchors, its connection
// points, the element it stands on, and the settings its structural model reads. They are read
// from and written back to the element's description block.
//
// Tube coordinates: x fore-and-aft, y athwartships, z along the tube from its start; lengths in
// metres, bend depth and position as fractions (percent in the text), moduli in GPa, densities in
// kg/m3.
#pragma once

#include "curves/listes_polygones.h"
#include "curves/polygone_3d.h"
#include "foundation/listes.h"
#include "foundation/types.h"
#include "platform/string_list.h"
#include "rig/section_properties.h"
#include "scene/filaire_3d.h"
#include "scene/pelt.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {

class t_pMat : public t_pElt {
public:
    t_pMat();
    t_pMat& operator=(const t_pMat&) = delete;
    ~t_pMat() override;

    // copie: every field deeply; the exclusion flag through the source's getter.
    t_pMat(const t_pMat& p_source);
    std::unique_ptr<t_pElt> get_copy() const override;

    // The positional "description=" list. Later fields missing from a short list take the
    // list's own defaults, which differ from the constructor's for a few of them.
    void DES_InitFromLigneDescription(std::string_view p_ligne) override;
    // The common keys first, then the mast's own (not "longueur", which the mast leaves alone).
    bool LireParamValueFromLigneFichierDES(t_parametre p_param, std::string_view& pv_ligne,
                                           bool& pv_continuation) override;
    void SetExcludedFromTrimmingPreProcess(bool p_value) override;
    bool GetExcludedFromTrimmingPreProcess() const override;

    // Section property i takes the height of section i; missing records are appended with the
    // defaults of a record not given; extra records stay.
    void SynchroniserSectionsProperties();
    // Every section becomes the rectangle of its half chord and half width, kept as it is (not
    // resampled), without inner outlines.
    void setSquareSections();

    // Per section, in increasing z: x half chord, y half width, z position along the tube.
    t_liste_vect3 f_sectionsTube;
    // Per section, its custom outline in section coordinates; empty: the ellipse of the section.
    t_liste_polygone_2d f_listePolySections;
    // Per section, the name of its profile; kept and written back only.
    TStringList f_listeRefSections;
    // Per section, its inner outlines; kept and written back only.
    t_liste_liste_polygone_2d f_listePolySectionsInternes;
    // Per section, whether the custom outline is resampled when the rings are built.
    t_liste_Boolean f_listeRediscretiseSections;
    // Per section, an offset added to its outline.
    t_liste_vect2 f_OffsetSectionsTube;
    float f_vaCintre = 0.0f;
    float f_poCintre = 0.5f;
    // 1: the bend follows f_polylineCintre3d; any other value the parabolic bend.
    int32_t f_typeCourbeCintre = 0;
    t_polygone_3d f_polylineCintre3d;
    // Half-size of the anchor markers.
    float diago = 0.01f;
    // The named points, their names, marker colours and whether a marker takes the element's
    // colour (a missing entry counts as true); the four lists are appended together.
    t_liste_vect3 listePoints;
    TStringList listeNoms;
    t_liste_coul4Byte listeCouleurs;
    t_liste_Boolean listeCouleursDefault;
    bool f_SpecificLowerConnection = false;
    bool f_SpecificUpperConnection = false;
    t_vect3 f_LowerConnection{0, 0, 0};
    t_vect3 f_UpperConnection{0, 0, 0};
    std::string f_SpecificLowerConnectionRef;
    std::string f_SpecificUpperConnectionRef;
    int32_t f_StructureTranslationMode = 0;
    int32_t f_StructureRotationMode = 0;
    float f_StructureAttachmentTranslationStiffnessCoeff = 0.0f;
    float f_StructureAttachmentRotationStiffnessCoeff = 0.0f;
    int32_t f_StructureDeformationMode = 0;
    int32_t f_StructureTrackMode = 0;
    int32_t f_StructureTrackCustomGenID = -1;
    int32_t f_StructureIntegratedMastJackSystem = 0;
    float f_StructureMastJackSystemLoadingN = 0.0f;
    float f_StructureYoungCoeff = 1.0f;
    bool f_ExcludedFromTrimmingPreProcess = false;
    // The point found on the reference element; computed, not written.
    t_vect3 f_pt1{0, 0, 0};
    std::string f_RefPt1;
    std::string f_RefInternePt1;
    bool f_UseRefOrientation = false;
    t_listeSectionProperties f_sectionsProperties;
    int32_t f_typeInfoSectionProperties = 0;
    float f_StructureYoungModulusGPa = 70.0f;
    float f_StructureShearModulusGPa = 25.5f;
    float f_StructurePoissonRatio = 0.34f;
    float f_StructureMassDensity = 2700.0f;
    bool f_StructureShowInitialMesh = false;
    int32_t f_StructureSubElemsNumber = 50;
    int32_t f_StructureEFBeamModel = -1;
    int32_t f_StructureAeroMode = -1;
    float f_StructureFluidMeshWidthFactor = 1.0f;
    bool f_StructureMergeVOI = false;
    float f_StructureFluidMeshYoungModulus = 2.0f;
    float f_StructureCalculateDragCd0 = 0.0f;
    int32_t f_StructureCalculateDragNGauss = 5;
    float f_StructureSailLinkMeshStretchCoef = 1.5f;
    int32_t f_StructurePlanarMeshForAeroLoadHorizontalDefinition = 2;
    // The ring of a section has twice this, less one, points.
    int32_t f_StructureNbPtsToDescribeHalfSection = 19;
    // How custom outlines are resampled into rings, 0 to 6.
    int32_t f_SectionDiscretizationMethod = 0;
    bool f_StructureUseConstantSectionBeamElements = false;
    bool f_StructureForceBeamDivisionAtUserDefinedSections = false;
    float f_StructureFluidMeshChordRatio = 1.0f;
    int32_t f_StructureFluidMeshAftFaceWakeMode = 0;
    std::string f_Structure_MaterialRef;
    std::string f_Structure_Material_Description;
    float f_Structure_Material_E = 0.0f;
    float f_Structure_Material_G = 0.0f;
    float f_Structure_Material_nu = 0.0f;
    float f_Structure_Material_Density = 0.0f;
    bool f_ShowNeutralAxis = false;
    bool f_ShowSkin = true;
    std::string f_IQ_System;
    std::string f_IQ_BeamReleaseStart;
    std::string f_IQ_BeamReleaseEnd;

private:
    // Reading state of the per-section lists: the section the next group of a continued line
    // addresses.
    int32_t f_groupeSuivant = 0;
};

// The "description=(...)" line of the parameters.
std::string mat_description_line(const t_pMat& p_params);

// Appends the element's whole description block to p_liste: "[MAT", the element's base lines
// (name and visibility), the appearance lines, the mast's own lines and "]".
void write_mat_block(const t_pMat& p_params, const std::vector<std::string>& p_baseLines,
                     TStringList& p_liste);

} // namespace tv
