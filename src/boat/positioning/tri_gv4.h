// The mainsail positioning from rig measurements (element keyword "GEOMAIN4"): holds the full
// sheet of mainsail measurements a sailmaker takes on a boat (marks, mast section, spreaders,
// stays, mast bend, boom and reefing hardware, luff and foot hardware) and places the mainsail from
// the luff, foot and leech lengths between the bands, the mast width, the rake and the pre-bend.
// It is the kind that hands a fitted sail the estimated bent mast line with the slides offset, the
// backstay base and the frame of that information. It never stands on a support.
//
// Its 2D construction has x forward and y up, the tack at the mast at the origin. The mast runs
// along d, u = (-d.y, d.x) points aft of it; the boom runs along p and q = (-p.y, p.x) points below
// a boom running aft.
#pragma once

#include "boat/positioning/triangulation.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tv {

// The keyword "[GEOMAIN4".
inline constexpr DesElementKind kDesKindTriGv4 = 85;

class t_ptri_gV4 : public t_pElt {
public:
    // The sheet of a 10 m hoist; named "NewMainsailGeometry".
    t_ptri_gV4();
    t_ptri_gV4(const t_ptri_gV4& p_source) = default;
    t_ptri_gV4& operator=(const t_ptri_gV4&) = delete;

    std::unique_ptr<t_pElt> get_copy() const override;
    // The 75 values in the order of the fields: texts upper-cased, Booleans true only for "1",
    // the rake, head angle, head twist and foot angle in degrees, the boom value rounded. Missing:
    // head-angle mode 0, slides mode 1, the two override marks -1, any other number 0, texts empty.
    void DES_InitFromLigneDescription(std::string_view p_ligne) override;
    // Texts with every "," written "_", Booleans "1" or "0", whole numbers as integers.
    std::string GetLigneDescription() const;

    float f_P = 10.0f;                            // between the P bands
    float f_E = 3.8f;                             // from the mast to the E band
    float f_Luff2Block = 10.1f;                   // luff, tack to head at full hoist
    float f_LeechMax = 10.7f;                     // maximum leech
    float f_Foot2Block = 3.85f;                   // foot, tack to clew at full outhaul
    float f_BackMastToBackstay = 4.3f;            // back of the mast along the boom line to the backstay base
    float f_BackMastToBackstayAtMaxHoist = 0.15f; // back of the mast head to the backstay
    std::string f_RigType;
    float f_MastWidth = 0.15f; // fore-and-aft mast section
    std::string f_MastConstruction;
    std::string f_SpreadersType;
    int32_t f_SpreadersNumber = 1;
    bool f_JumperSpreaders = false;
    float f_RunnerHeight = 0;
    float f_CheckStayHeight = 0;
    bool f_BabyStay = false;
    int32_t f_BackstayAdjuster = 0;
    float f_MastBend_PreBend75 = 0; // mast pre-bend at 75, 50 and 25 percent of the luff
    float f_MastBend_PreBend50 = 0;
    float f_MastBend_PreBend25 = 0;
    float f_MastBend_WorkingBend75 = 0;
    float f_MastBend_WorkingBend50 = 0;
    float f_MastBend_WorkingBend25 = 0;
    float f_MastBend_Max = 0;
    float f_MastRakeRd = 0;
    std::string f_Boom_ClewSlugType;
    bool f_Boom_ClewCar = false;
    int32_t f_Boom_NumberOfReefLines = 0;
    bool f_Boom_ReefBlocksOnBoom = false;
    bool f_Boom_SingleLineReefing = false;
    std::string f_Boom_LuffReefAttachment;
    float f_TackPinAft = 0; // tack pin aft of the mast
    float f_ReefHookAft = 0;
    int32_t f_Reef1 = 0;
    int32_t f_Reef2 = 0;
    int32_t f_Reef3 = 0;
    float f_FootGrooveAft = 0;
    float f_TackPinUp = 0; // tack pin above the tack
    float f_ReefHookUp = 0;
    float f_BottomOfMastGate = 0;
    float f_TopOfMastGate = 0;
    float f_HeightOfAdditionalFeeder = 0;
    float f_HeightOfSlideStop = 0;
    float f_ClewPinUp = 0; // clew pin above the boom line
    float f_BackOfMastToTrackStart = 0;
    float f_HalyardShacklePinDiameter = 0;
    float f_HalyardShackleThroatWidth = 0;
    float f_ReefBlockAftReef1 = 0;
    float f_ReefBlockAftReef2 = 0;
    float f_ReefBlockAftReef3 = 0;
    std::string f_LuffHardwareType;
    float f_LuffHardwareWidth = 0;
    float f_LuffHardwareThroat = 0;
    float f_LuffHardwareRopeDiameter = 0;
    std::string f_FootHardwareType;
    float f_FootHardwareWidth = 0;
    float f_FootHardwareThroat = 0;
    float f_FootHardwareRopeDiameter = 0;
    float f_marge_Ecoute = 0.1f; // clew margin
    float f_marge_Drisse = 0.1f; // head margin
    int32_t f_NbLattes = 0;
    float f_longueur_corne = 0.15f; // Hl: head length
    float f_angle_corne = 0;        // Ha: head angle
    float f_twist_corne = 0;        // Ht: head twist
    float f_bome90deg = 0;          // a whole number
    float f_incidence = 0;          // foot angle: the boom's swing about the luff
    // 0: the head angle and twist are given in the other convention and converted once.
    int32_t f_ModeCalculCorne = 1;
    float f_LuffBackStayEval_LuffPercent = 0;
    float f_LuffBackStayEval_BackstayPercent = 0;
    float f_Dist_PtoTopMast = 0; // top of the luff to the mast head
    float f_SlidesOffset = 0;
    float f_TackVertOffset = 0;
    int32_t f_SlidesOffsetMode = 0;
    float f_overrideP = -1; // a second P mark, drawn when above 0
    float f_overrideE = -1; // a second E mark, drawn when above 0
};

class t_tri_gv4 : public t_triangulation {
public:
    explicit t_tri_gv4(std::unique_ptr<t_ptri_gV4> p_ptri);
    t_tri_gv4& operator=(const t_tri_gv4&) = delete;
    ~t_tri_gv4() override;

    std::string_view GetClassName() const override { return "t_tri_gv4"; }
    std::unique_ptr<t_element3D> get_copy() const override;
    t_ptri_gV4& GetpTriGv4() const;

    // The values by their property index, one pair per value type; an index that the pair does
    // not know reads 0 (or empty) and stores nothing. Each setter makes the corners stale.
    float GetSingleParam(int32_t p_indice) const;
    void SetSingleParam(int32_t p_indice, float p_valeur);
    int32_t GetIntegerParam(int32_t p_indice) const;
    void SetIntegerParam(int32_t p_indice, int32_t p_valeur);
    bool GetBooleanParam(int32_t p_indice) const;
    void SetBooleanParam(int32_t p_indice, bool p_valeur);
    std::string GetTextParam(int32_t p_indice) const;
    void SetTextParam(int32_t p_indice, const std::string& p_valeur);

    // Computed first: the distance between the luff and backstay check points, the tack and the
    // head before the slides offset.
    float GetDistLuffBackStay();
    t_vect3 GetAmureAvSlidesOffset();
    t_vect3 GetDrisseAvSlidesOffset();

    // The rig points, computed first.
    t_vect2 GetbasePatarasMat();
    t_vect2 GetPMark_BottomAft();
    t_vect2 GetPMark_TopAft();
    t_vect2 GetPMark_TopFwd();
    t_vect2 GetoverridePMark_TopAft();
    t_vect3 GetextBomeTop3D();
    t_vect3 GetextBomeBottom3D();
    t_vect3 GetStartBomeBottom3d();
    const t_polygone_2d& GetpolyEstimatedMastAft();
    const t_polygone_2d& GetpolyEstimatedMastFwd();
    const t_polygone_3d& GetpolyEstimatedMastAft3DWithSlideOffset();

    void ReInitFromParams(bool p_recurse) override;
    // Heron on the luff, foot and leech; no triangle leaves every corner at the origin and the
    // positioning invalid, without a message. Every call, computed or not, ends by handing the
    // bent mast line, the backstay base and the current placement to the base's mast information.
    void calculer_triangulation() override;
    // Never on a support: local placement, false.
    bool PlacerSurSupport() override;
    // The head twist, from degrees.
    void UpdateAngleTetiere(float p_AngleTetiereDegre) override;
    // The foot angle, from degrees; also kept as the element's foot angle.
    void UpdateAngleBordure(float p_AngleBordureDegre) override;
    void GetInfosTetieres(float& pv_longueurCorne, float& pv_angleCorne, float& pv_twistCorne) override;
    // No references.
    void GetRefElementDependants(TStringList& pv_noms, bool p_recurse, bool p_seulementSiVisible,
                                 TStringList* pv_nomsElementsCorrespondants) override;
    void SetNomRefElementDependant(int32_t p_indice, const std::string& p_nouveauNom) override;

    // Corners, marks, boom and rig points and both bend lines in the element's frame: the sail
    // and rig in the element colour, the override marks in its contrast colour, the P and E bands
    // saturated; the six anchors when the positioning is valid.
    void BuildMesh() override;

protected:
    // copie: the three bend lines too, local placement.
    t_tri_gv4(const t_tri_gv4& p_source);
    DesElementKind GetKindCode() const override { return kDesKindTriGv4; }
    std::string LigneDescription() const override;
    void ScaleParametres(float p_facteur) override;

private:
    void CalculerCoins();

    t_vect2 f_basePotence{0, 0};
    t_vect2 f_extPotence{0, 0};
    // The backstay base in the kind's plane; the base class keeps its own 3D one.
    t_vect2 f_basePataras{0, 0};
    t_vect2 f_LuffPt{0, 0};
    t_vect2 f_BackPt{0, 0};
    t_vect2 f_PMark_BottomAft{0, 0};
    t_vect2 f_PMark_BottomFwd{0, 0};
    t_vect2 f_PMark_TopAft{0, 0};
    t_vect2 f_PMark_TopFwd{0, 0};
    t_vect2 f_overridePMark_TopAft{0, 0};
    t_vect2 f_overridePMark_TopFwd{0, 0};
    t_vect2 f_MastHead_Fwd{0, 0};
    t_vect2 f_TackPin{0, 0};
    t_vect2 f_ReefHook{0, 0};
    t_vect3 f_extBomeTop3D{0, 0, 0};
    t_vect3 f_extBomeBottom3D{0, 0, 0};
    t_vect3 f_EMarkTop3D{0, 0, 0};
    t_vect3 f_EMarkBottom3D{0, 0, 0};
    t_vect3 f_overrideEMarkTop3D{0, 0, 0};
    t_vect3 f_overrideEMarkBottom3D{0, 0, 0};
    t_vect3 f_StartBomeBottom3d{0, 0, 0};
    t_vect3 f_AncrageAmure{0, 0, 0};
    t_vect3 f_DrisseAvOffset{0, 0, 0};
    t_vect3 f_AmureAvantSlideOffset{0, 0, 0};
    t_vect3 f_PosChariotEcouteSurBome{0, 0, 0}; // sheet car on the boom
    t_polygone_2d f_polyEstimatedMastAft;
    t_polygone_2d f_polyEstimatedMastFwd;
    t_polygone_3d f_polyEstimatedMastAft3DWithSlideOffset;
};

} // namespace tv
