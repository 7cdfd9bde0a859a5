#include "seams/couture.h"

#include "seam_fixtures.h"

#include "curves/courbe_parabolik.h"
#include "foundation/vect_math.h"
#include "platform/exceptions.h"
#include "platform/stream.h"
#include "rig/records/mech_props.h"
#include "support/byte_builder.h"
#include "support/float_matchers.h"
#include "support/recording_notifier.h"
#include "support/stamps.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tv {
namespace {

using test::NearVec;
using test::stamp_of;
using test::TestZone;

constexpr float kTolCoutureStream = 1e-5f;

// A seam whose whole state the tests fill and compare, read through the stream constructor.
class BlockProbe : public t_couture {
public:
    using t_couture::t_couture;

    static std::unique_ptr<BlockProbe> lire(ISeamZone* p_zone, TStream& p_stream, const t_chaine8& p_version,
                                            int32_t& pv_erreur, const std::string& p_description = {}) {
        return std::unique_ptr<BlockProbe>(new BlockProbe(DepuisStream{}, p_zone, p_stream, p_version, false,
                                                          pv_erreur, false, 0, true, p_description));
    }

    // On F1's zone: end 1 on the foot, p_pied from the tack, end 2 on the leech's first half.
    static std::unique_ptr<BlockProbe> sur(TestZone& p_zone, float p_pied = 1.2f, float p_chute = 0.5f) {
        t_contour_zone& c = *p_zone.Getcontour();
        const int32_t i1 = int32_t(p_pied);
        return std::make_unique<BlockProbe>(&p_zone,
                                            test::ends(test::on_projected(c, i1, p_pied - float(i1)), i1,
                                                       test::on_projected(c, 4, p_chute), 4),
                                            0.0f, t_type_courbe::parabolik, kDispoContraintesDefaut, false,
                                            false, false, 0);
    }

    // On F1's zone, ends in the middles of outline segments p_segment1 and p_segment2.
    static std::unique_ptr<BlockProbe> entre(TestZone& p_zone, int32_t p_segment1, int32_t p_segment2) {
        t_contour_zone& c = *p_zone.Getcontour();
        return std::make_unique<BlockProbe>(&p_zone,
                                            test::ends(test::on_projected(c, p_segment1, 0.5f), p_segment1,
                                                       test::on_projected(c, p_segment2, 0.5f), p_segment2),
                                            0.0f, t_type_courbe::parabolik, kDispoContraintesDefaut, false,
                                            false, false, 0);
    }

    // A value of its own in every field the block stores, for a batten.
    void Remplir() {
        f_LongueurLatte = 1.25f;
        f_ParamLongueurLatte = 2.5f;
        f_TypeParamLongueurLatte = -3;
        f_LatteCalibree = false;
        f_LatteCalibreeFournisseur = "Fournisseur";
        f_LatteCalibreeFournisseurVariable = "varF";
        f_rayonLatte = 0.02f;
        f_LatteSansModifContour = true;
        f_BattenMechProp = std::make_unique<t_BattenMechProp>();
        f_BattenMechProp->f_identificateur = "B1";
        f_OffsetCoinModifContour = {0.1f, -0.2f};
        f_battenFSISettings = std::make_unique<t_battenFSISettings>();
        f_battenFSISettings->f_BattenTrimmingCableStiffness = 7.0f;
        f_battenFSISettings->f_NonSlidingBatten = true;
        f_additionalSeamFSISettings = std::make_unique<t_additionalSeamFSISettings>();
        f_additionalSeamFSISettings->f_AdjustSeamEndFSI = false;
        f_additionalMassSettings = std::make_unique<t_additionalMassSettings>();
        f_additionalMassSettings->f_LinearMassKGpM = 0.3f;
        f_AllowFibreOutsideOutline = false;
        t_dispoContraintes& d = f_dispoContraintes;
        d.modeP1 = 7;
        d.modeP2 = 2;
        d.AngleCstP1 = true;
        d.RefAngleP1 = 3;
        d.RefAngleP2 = 200;
        d.P1_idTypeElemRef = 1;
        d.P1_idElemRef = 300;
        d.P1_idElemRefInterne = 2;
        d.P2_idTypeElemRef = 2;
        d.P2_idElemRef = -7;
        d.P2_idElemRefInterne = 1;
        d.PatchDefP1Angle1 = 0.1f;
        d.PatchDefP2Angle1 = 0.2f;
        d.PatchDefP1Distance = 0.3f;
        d.PatchDefP2Distance = 0.4f;
        d.PatchDefP1Angle2 = 0.5f;
        d.PatchDefP2Angle2 = 0.6f;
        d.SpreaderPatchDefFrontOffsetRelative = 0.25f;
        d.SpreaderPatchDefLowerSideAngle = 0.125f;
        d.VariablePosP1 = "posé";
        d.VariablePosP2 = "p2";
        f_recouvrement = 0.015f;
        f_VariableRecouvrement = "recou";
        f_recouADroite = false;
        f_recou2Cotes = true;
        f_traceRecous = false;
        f_doubleRecou = true;
        f_doubleRecouLongueur = 0.5f;
        f_doubleRecouLongueurUnit = 2;
        f_doubleRecouLargeur = 0.25f;
        f_doubleRecouLargeurUnit = 3;
        f_doubleRecou2 = true;
        f_doubleRecou2Longueur = 0.75f;
        f_doubleRecou2LongueurUnit = 4;
        f_doubleRecou2Largeur = 0.125f;
        f_doubleRecou2LargeurUnit = 5;
        f_courbe_pince = std::make_unique<t_courbe_parabolik>(f_courbe->GetPoint1(), f_courbe->GetPoint2(),
                                                              f_courbe->Getvectdir());
        SetTypeCouture(t_TypeCouture::H_Batten);
        f_modeExportTraceDecoupeCouture = 2;
        f_NbOeilletsRis = -1234;
        f_VariableNbOeilletsRis = "nb";
        f_OffsetOeilletRisVert = 0.01f;
        f_OffsetOeilletExtremitesRisLat = 0.02f;
        f_OffsetOeilletExtremitesRisVert = 0.03f;
        f_OffsetOeilletExtremitesRis2Lat = 0.04f;
        f_OffsetOeilletExtremitesRis2Vert = 0.05f;
        f_VariableOffsetOeilletRisVert = "a";
        f_VariableOffsetOeilletExtremitesRisLat = "b";
        f_VariableOffsetOeilletExtremitesRisVert = "c";
        f_VariableOffsetOeilletExtremitesRis2Lat = "d";
        f_VariableOffsetOeilletExtremitesRis2Vert = "e";
        f_NbPenons = 12;
        f_DistPremierPenon = 0.6f;
        f_espacementPenons = 0.7f;
        f_DistPremierPenonIsRatio = true;
        f_espacementPenonsIsRatio = true;
        f_attachmentIdTypeElemRef = 2;
        f_attachmentIdElemRef = 1000;
        f_VariableNbPenons = "np";
        f_VariableDistPremierPenon = "dp";
        f_VariableEspacementPenons = "ep";
        f_PositionFenetre = 0.1f;
        f_AngleFenetre = 0.2f;
        f_LargeurFenetre = 0.3f;
        f_HauteurFenetre = 0.4f;
        f_projectionMethodDXFLogo = 2;
        f_VariablePosElem = "pe";
        f_VariableWidthElem = "we";
        f_VariableHeightElem = "he";
        f_PrintedTextContentType = 1;
        f_PrintedTextAlign = 2;
        f_PrintedTextPosition = 0.3f;
        f_PrintedTextAngle = 0.4f;
        f_PrintedTextHeight = 0.05f;
        f_PrintedTextCustom = "texte";
        f_PrintedTextCustomVariable = "tv";
        f_CutAwayModeTracage = 0;
        f_CutAwayModeDefinition = 2;
        f_CutAwayAB = 1.0f;
        f_CutAwayBC = 2.0f;
        f_CutAwayAD = 3.0f;
        f_CutAwayDC = 4.0f;
        f_CutAwayParamPositionnementPtIntermediaire = 3;
        f_CutAwayABVariable = "ab";
        f_CutAwayBCVariable = "bc";
        f_CutAwayADVariable = "ad";
        f_CutAwayDCVariable = "dc";
        f_AdaptToSailEdge = 20; // names no edge: the curve keeps its shape
        f_UVOutlineCurveType = 2;
        f_InternalPatchQuantity = 4;
        f_InternalPatchQuantityVariable = "ip";
        f_DeleteIfVarNegativeVariable = "del";
        f_DiametreLatteVariable = "dia";
        f_LongueurLatteVariable = "len";
        f_type_couture_patch_interne = 2;
        f_dispoContraintesTgte1 = {true, 2, 0.3f, 0.4f};
        f_dispoContraintesTgte2 = {true, 1, 0.6f, -0.2f};
        f_WaveParams = std::make_unique<t_WaveParams>();
        f_WaveParams->f_waveMode = 0;
        f_WaveParams->f_wavePeriod = 0.25f;
        f_WaveParams->f_waveAmp = 0.01f;
        f_WaveParams->f_waveStartOffset = 0.1f;
        f_WaveParams->f_waveEndOffset = 0.2f;
        f_PanelTakeUpParams = std::make_unique<t_PanelTakeUpParams>();
        f_PanelTakeUpParams->f_takeUpValueStartPt = 0.01f;
        f_PanelTakeUpParams->f_takeUpDistanceStartPt = 0.5f;
        f_PanelTakeUpParams->f_takeUpValueEndPt = 0.02f;
        f_PanelTakeUpParams->f_takeUpDistanceEndPt = 0.6f;
        f_couleurMaillage = {1, 2, 3};
        f_CurveID = "C-12";
        f_ListeLienPointCourbeExterne = std::make_unique<t_ListeLienPointCourbeExterne>();
        auto link = std::make_unique<t_LienPointCourbeExterne>();
        link->f_CurveIdRef = "ref";
        f_ListeLienPointCourbeExterne->ajouter(std::move(link));
        f_ListeVariablePointControle = std::make_unique<t_ListeVariablePointControle>();
        auto variable = std::make_unique<t_VariablePointControle>();
        variable->f_PointId = 10;
        f_ListeVariablePointControle->ajouter(std::move(variable));
        f_ListeBattenInternalPoints = std::make_unique<t_listeBattenInternalPoint>();
        auto point = std::make_unique<t_BattenInternalPoint>();
        point->f_PointName = "P";
        f_ListeBattenInternalPoints->ajouter(std::move(point));
        f_precision_polygone_specifique = 77;
    }

    // Every field the block stores; the ends within p_tol.
    void Comparer(const BlockProbe& b, float p_tol) const {
        EXPECT_EQ(f_LongueurLatte, b.f_LongueurLatte);
        EXPECT_EQ(f_ParamLongueurLatte, b.f_ParamLongueurLatte);
        EXPECT_EQ(f_TypeParamLongueurLatte, b.f_TypeParamLongueurLatte);
        EXPECT_EQ(f_LatteCalibree, b.f_LatteCalibree);
        EXPECT_EQ(f_LatteCalibreeFournisseur, b.f_LatteCalibreeFournisseur);
        EXPECT_EQ(f_LatteCalibreeFournisseurVariable, b.f_LatteCalibreeFournisseurVariable);
        EXPECT_EQ(f_rayonLatte, b.f_rayonLatte);
        EXPECT_EQ(f_LatteSansModifContour, b.f_LatteSansModifContour);
        ASSERT_EQ(f_BattenMechProp != nullptr, b.f_BattenMechProp != nullptr);
        if (f_BattenMechProp) {
            EXPECT_EQ(f_BattenMechProp->f_identificateur, b.f_BattenMechProp->f_identificateur);
        }
        EXPECT_EQ(f_OffsetCoinModifContour, b.f_OffsetCoinModifContour);
        ASSERT_EQ(f_battenFSISettings != nullptr, b.f_battenFSISettings != nullptr);
        if (f_battenFSISettings) {
            EXPECT_TRUE(f_battenFSISettings->IsSameAs(*b.f_battenFSISettings));
        }
        ASSERT_EQ(f_additionalSeamFSISettings != nullptr, b.f_additionalSeamFSISettings != nullptr);
        if (f_additionalSeamFSISettings) {
            EXPECT_TRUE(f_additionalSeamFSISettings->IsSameAs(*b.f_additionalSeamFSISettings));
        }
        ASSERT_EQ(f_additionalMassSettings != nullptr, b.f_additionalMassSettings != nullptr);
        if (f_additionalMassSettings) {
            EXPECT_EQ(f_additionalMassSettings->f_LinearMassKGpM,
                      b.f_additionalMassSettings->f_LinearMassKGpM);
        }
        EXPECT_EQ(f_AllowFibreOutsideOutline, b.f_AllowFibreOutsideOutline);

        // What the block stores of the ends is measured where they lie when written; the
        // tests check those values apart.
        const t_dispoContraintes& d = f_dispoContraintes;
        t_dispoContraintes e = b.f_dispoContraintes;
        e.ratioP1 = d.ratioP1;
        e.ratioP2 = d.ratioP2;
        e.longDevToP1 = d.longDevToP1;
        e.longDevToP2 = d.longDevToP2;
        e.AngleP1 = d.AngleP1;
        e.AngleP2 = d.AngleP2;
        EXPECT_EQ(d, e);
        EXPECT_EQ(f_indiceCoinAv1, b.f_indiceCoinAv1);
        EXPECT_EQ(f_indiceCoinAv2, b.f_indiceCoinAv2);
        EXPECT_EQ(f_ip1, b.f_ip1);
        EXPECT_EQ(f_ip2, b.f_ip2);
        EXPECT_THAT(f_pointDeb, NearVec(b.f_pointDeb, p_tol));
        EXPECT_THAT(f_pointFin, NearVec(b.f_pointFin, p_tol));

        EXPECT_EQ(f_recouvrement, b.f_recouvrement);
        EXPECT_EQ(f_VariableRecouvrement, b.f_VariableRecouvrement);
        EXPECT_EQ(f_recouADroite, b.f_recouADroite);
        EXPECT_EQ(f_recou2Cotes, b.f_recou2Cotes);
        EXPECT_EQ(f_traceRecous, b.f_traceRecous);
        EXPECT_EQ(f_doubleRecou, b.f_doubleRecou);
        EXPECT_EQ(f_doubleRecouLongueur, b.f_doubleRecouLongueur);
        EXPECT_EQ(f_doubleRecouLongueurUnit, b.f_doubleRecouLongueurUnit);
        EXPECT_EQ(f_doubleRecouLargeur, b.f_doubleRecouLargeur);
        EXPECT_EQ(f_doubleRecouLargeurUnit, b.f_doubleRecouLargeurUnit);
        EXPECT_EQ(f_doubleRecou2, b.f_doubleRecou2);
        EXPECT_EQ(f_doubleRecou2Longueur, b.f_doubleRecou2Longueur);
        EXPECT_EQ(f_doubleRecou2LongueurUnit, b.f_doubleRecou2LongueurUnit);
        EXPECT_EQ(f_doubleRecou2Largeur, b.f_doubleRecou2Largeur);
        EXPECT_EQ(f_doubleRecou2LargeurUnit, b.f_doubleRecou2LargeurUnit);
        ASSERT_TRUE(b.f_courbe);
        EXPECT_EQ(f_courbe->GetType_courbe(), b.f_courbe->GetType_courbe());
        EXPECT_THAT(f_courbe->GetPoint1(), NearVec(b.f_courbe->GetPoint1(), p_tol));
        EXPECT_THAT(f_courbe->GetPoint2(), NearVec(b.f_courbe->GetPoint2(), p_tol));
        EXPECT_EQ(f_courbe_pince != nullptr, b.f_courbe_pince != nullptr);

        EXPECT_EQ(f_TypeCouture, b.f_TypeCouture);
        EXPECT_EQ(f_UseGeodesikAsReference, b.f_UseGeodesikAsReference);
        EXPECT_EQ(f_modeExportTraceDecoupeCouture, b.f_modeExportTraceDecoupeCouture);
        EXPECT_EQ(f_NbOeilletsRis, b.f_NbOeilletsRis);
        EXPECT_EQ(f_VariableNbOeilletsRis, b.f_VariableNbOeilletsRis);
        EXPECT_EQ(f_OffsetOeilletRisVert, b.f_OffsetOeilletRisVert);
        EXPECT_EQ(f_OffsetOeilletExtremitesRisLat, b.f_OffsetOeilletExtremitesRisLat);
        EXPECT_EQ(f_OffsetOeilletExtremitesRisVert, b.f_OffsetOeilletExtremitesRisVert);
        EXPECT_EQ(f_OffsetOeilletExtremitesRis2Lat, b.f_OffsetOeilletExtremitesRis2Lat);
        EXPECT_EQ(f_OffsetOeilletExtremitesRis2Vert, b.f_OffsetOeilletExtremitesRis2Vert);
        EXPECT_EQ(f_VariableOffsetOeilletRisVert, b.f_VariableOffsetOeilletRisVert);
        EXPECT_EQ(f_VariableOffsetOeilletExtremitesRisLat, b.f_VariableOffsetOeilletExtremitesRisLat);
        EXPECT_EQ(f_VariableOffsetOeilletExtremitesRisVert, b.f_VariableOffsetOeilletExtremitesRisVert);
        EXPECT_EQ(f_VariableOffsetOeilletExtremitesRis2Lat, b.f_VariableOffsetOeilletExtremitesRis2Lat);
        EXPECT_EQ(f_VariableOffsetOeilletExtremitesRis2Vert, b.f_VariableOffsetOeilletExtremitesRis2Vert);
        EXPECT_EQ(f_listeReefEyeletProp != nullptr, b.f_listeReefEyeletProp != nullptr);
        if (f_listeReefEyeletProp && b.f_listeReefEyeletProp) {
            EXPECT_EQ(f_listeReefEyeletProp->GetCount(), b.f_listeReefEyeletProp->GetCount());
        }
        EXPECT_EQ(f_NbPenons, b.f_NbPenons);
        EXPECT_EQ(f_DistPremierPenon, b.f_DistPremierPenon);
        EXPECT_EQ(f_espacementPenons, b.f_espacementPenons);
        EXPECT_EQ(f_DistPremierPenonIsRatio, b.f_DistPremierPenonIsRatio);
        EXPECT_EQ(f_espacementPenonsIsRatio, b.f_espacementPenonsIsRatio);
        EXPECT_EQ(f_attachmentIdTypeElemRef, b.f_attachmentIdTypeElemRef);
        EXPECT_EQ(f_attachmentIdElemRef, b.f_attachmentIdElemRef);
        EXPECT_EQ(f_VariableNbPenons, b.f_VariableNbPenons);
        EXPECT_EQ(f_VariableDistPremierPenon, b.f_VariableDistPremierPenon);
        EXPECT_EQ(f_VariableEspacementPenons, b.f_VariableEspacementPenons);
        EXPECT_EQ(f_PositionFenetre, b.f_PositionFenetre);
        EXPECT_EQ(f_AngleFenetre, b.f_AngleFenetre);
        EXPECT_EQ(f_LargeurFenetre, b.f_LargeurFenetre);
        EXPECT_EQ(f_HauteurFenetre, b.f_HauteurFenetre);
        EXPECT_EQ(f_projectionMethodDXFLogo, b.f_projectionMethodDXFLogo);
        ASSERT_EQ(f_listePolygoneFenetre->GetCount(), b.f_listePolygoneFenetre->GetCount());
        for (int32_t i = 0; i < f_listePolygoneFenetre->GetCount(); ++i)
            EXPECT_EQ(f_listePolygoneFenetre->get_element(i)->Elements(),
                      b.f_listePolygoneFenetre->get_element(i)->Elements());
        EXPECT_EQ(f_VariablePosElem, b.f_VariablePosElem);
        EXPECT_EQ(f_VariableWidthElem, b.f_VariableWidthElem);
        EXPECT_EQ(f_VariableHeightElem, b.f_VariableHeightElem);
        EXPECT_EQ(f_PrintedTextContentType, b.f_PrintedTextContentType);
        EXPECT_EQ(f_PrintedTextAlign, b.f_PrintedTextAlign);
        EXPECT_EQ(f_PrintedTextPosition, b.f_PrintedTextPosition);
        EXPECT_EQ(f_PrintedTextAngle, b.f_PrintedTextAngle);
        EXPECT_EQ(f_PrintedTextHeight, b.f_PrintedTextHeight);
        EXPECT_EQ(f_PrintedTextCustom, b.f_PrintedTextCustom);
        EXPECT_EQ(f_PrintedTextCustomVariable, b.f_PrintedTextCustomVariable);
        EXPECT_EQ(f_CutAwayModeTracage, b.f_CutAwayModeTracage);
        EXPECT_EQ(f_CutAwayModeDefinition, b.f_CutAwayModeDefinition);
        EXPECT_EQ(f_CutAwayAB, b.f_CutAwayAB);
        EXPECT_EQ(f_CutAwayBC, b.f_CutAwayBC);
        EXPECT_EQ(f_CutAwayAD, b.f_CutAwayAD);
        EXPECT_EQ(f_CutAwayDC, b.f_CutAwayDC);
        EXPECT_EQ(f_CutAwayParamPositionnementPtIntermediaire, b.f_CutAwayParamPositionnementPtIntermediaire);
        EXPECT_EQ(f_CutAwayABVariable, b.f_CutAwayABVariable);
        EXPECT_EQ(f_CutAwayBCVariable, b.f_CutAwayBCVariable);
        EXPECT_EQ(f_CutAwayADVariable, b.f_CutAwayADVariable);
        EXPECT_EQ(f_CutAwayDCVariable, b.f_CutAwayDCVariable);
        EXPECT_EQ(f_AdaptToSailEdge, b.f_AdaptToSailEdge);
        EXPECT_EQ(f_UVOutlineCurveType, b.f_UVOutlineCurveType);
        EXPECT_EQ(f_InternalPatchQuantity, b.f_InternalPatchQuantity);
        EXPECT_EQ(f_InternalPatchQuantityVariable, b.f_InternalPatchQuantityVariable);
        EXPECT_EQ(f_DeleteIfVarNegativeVariable, b.f_DeleteIfVarNegativeVariable);
        EXPECT_EQ(f_DiametreLatteVariable, b.f_DiametreLatteVariable);
        EXPECT_EQ(f_destinationExportTraceDecoupeCouture, b.f_destinationExportTraceDecoupeCouture);
        EXPECT_EQ(f_LongueurLatteVariable, b.f_LongueurLatteVariable);
        EXPECT_EQ(f_type_couture_patch_interne, b.f_type_couture_patch_interne);
        EXPECT_EQ(f_dispoContraintesTgte1, b.f_dispoContraintesTgte1);
        EXPECT_EQ(f_dispoContraintesTgte2, b.f_dispoContraintesTgte2);
        ASSERT_EQ(f_WaveParams != nullptr, b.f_WaveParams != nullptr);
        if (f_WaveParams) {
            EXPECT_EQ(f_WaveParams->f_waveMode, b.f_WaveParams->f_waveMode);
            EXPECT_EQ(f_WaveParams->f_wavePeriod, b.f_WaveParams->f_wavePeriod);
            EXPECT_EQ(f_WaveParams->f_waveAmp, b.f_WaveParams->f_waveAmp);
            EXPECT_EQ(f_WaveParams->f_waveStartOffset, b.f_WaveParams->f_waveStartOffset);
            EXPECT_EQ(f_WaveParams->f_waveEndOffset, b.f_WaveParams->f_waveEndOffset);
        }
        ASSERT_EQ(f_PanelTakeUpParams != nullptr, b.f_PanelTakeUpParams != nullptr);
        if (f_PanelTakeUpParams) {
            EXPECT_EQ(f_PanelTakeUpParams->f_takeUpValueStartPt, b.f_PanelTakeUpParams->f_takeUpValueStartPt);
            EXPECT_EQ(f_PanelTakeUpParams->f_takeUpDistanceStartPt,
                      b.f_PanelTakeUpParams->f_takeUpDistanceStartPt);
            EXPECT_EQ(f_PanelTakeUpParams->f_takeUpValueEndPt, b.f_PanelTakeUpParams->f_takeUpValueEndPt);
            EXPECT_EQ(f_PanelTakeUpParams->f_takeUpDistanceEndPt,
                      b.f_PanelTakeUpParams->f_takeUpDistanceEndPt);
        }
        EXPECT_EQ(f_couleurMaillage, b.f_couleurMaillage);
        EXPECT_EQ(f_CurveID, b.f_CurveID);
        ASSERT_EQ(f_ListeLienPointCourbeExterne != nullptr, b.f_ListeLienPointCourbeExterne != nullptr);
        if (f_ListeLienPointCourbeExterne) {
            const auto* first = b.f_ListeLienPointCourbeExterne->get_element(0);
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(first->f_CurveIdRef, "ref");
        }
        ASSERT_EQ(f_ListeVariablePointControle != nullptr, b.f_ListeVariablePointControle != nullptr);
        if (f_ListeVariablePointControle) {
            const auto* first = b.f_ListeVariablePointControle->get_element(0);
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(first->f_PointId, 10);
        }
        ASSERT_EQ(f_ListeBattenInternalPoints != nullptr, b.f_ListeBattenInternalPoints != nullptr);
        if (f_ListeBattenInternalPoints) {
            const auto* first = b.f_ListeBattenInternalPoints->get_element(0);
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(first->f_PointName, "P");
        }
        EXPECT_EQ(f_precision_polygone_specifique, b.f_precision_polygone_specifique);
    }

    using t_couture::f_AllowFibreOutsideOutline;
    using t_couture::f_courbe_pince;
    using t_couture::f_dispoContraintes;
    using t_couture::f_DistPremierPenon;
    using t_couture::f_DistPremierPenonIsRatio;
    using t_couture::f_doubleRecou;
    using t_couture::f_doubleRecouLargeur;
    using t_couture::f_doubleRecouLargeurUnit;
    using t_couture::f_espacementPenons;
    using t_couture::f_espacementPenonsIsRatio;
    using t_couture::f_indiceCoinAv1;
    using t_couture::f_indiceCoinAv2;
    using t_couture::f_listePolygoneFenetre;
    using t_couture::f_listeReefEyeletProp;
    using t_couture::f_ParamLongueurLatte;
    using t_couture::f_pointDeb;
    using t_couture::f_pointFin;
    using t_couture::f_UseGeodesikAsReference;
    using t_couture::f_WaveParams;
};

std::unique_ptr<TMemoryStream> ecrire_couture_stream(t_couture& p_seam, const t_chaine8& p_version) {
    auto s = std::make_unique<TMemoryStream>();
    p_seam.ecrire_sur_stream(*s, p_version, nullptr, nullptr);
    s->SetPosition(0);
    return s;
}

// Where row 28 (the stored ends) begins in p_octets, a block written from p_seam: it follows the two
// corners and eight further Int32 values, and row 29, the count, follows it. The size when absent.
size_t debut_ligne28(const BlockProbe& p_seam, const std::vector<uint8_t>& p_octets) {
    std::array<uint8_t, 12> debut{};
    std::memcpy(debut.data(), &p_seam.f_pointDeb, debut.size());
    return size_t(std::search(p_octets.begin(), p_octets.end(), debut.begin(), debut.end()) -
                  p_octets.begin());
}

// p_octets read as a seam block of p_zone.
std::unique_ptr<BlockProbe> lire_octets(ISeamZone& p_zone, const std::vector<uint8_t>& p_octets,
                                        const t_chaine8& p_version) {
    TMemoryStream s;
    s.WriteBuffer(p_octets.data(), int64_t(p_octets.size()));
    s.SetPosition(0);
    int32_t erreur = -1;
    return BlockProbe::lire(&p_zone, s, p_version, erreur);
}

// p_ecrit, a block whose row 28 begins at p_ligne28, stores p_seam's ends and p_zone's corner count.
void expect_stored_ends(const std::vector<uint8_t>& p_ecrit, size_t p_ligne28, TestZone& p_zone,
                        BlockProbe& p_seam) {
    int32_t compte = 0;
    std::memcpy(&compte, p_ecrit.data() + p_ligne28 + 24, 4);
    EXPECT_EQ(compte, p_zone.Getcontour()->Getcoins()->GetCount());
    t_vect3 ecrits[2] = {};
    std::memcpy(ecrits, p_ecrit.data() + p_ligne28, sizeof(ecrits));
    EXPECT_THAT(ecrits[0], NearVec(p_seam.GetPDebut(), kTolCoutureStream));
    EXPECT_THAT(ecrits[1], NearVec(p_seam.GetPFin(), kTolCoutureStream));
}

// A block from the leech to the luff of F1's zone, written at a recent stamp: its stored ends (row
// 28) begin at ligne28, its corner count (row 29) 24 bytes further.
struct BlocChuteGuindant {
    std::unique_ptr<test::SeamSail> sail = test::f1_sail();
    TestZone zone{*sail};
    t_chaine8 v = stamp_of("03052024");
    std::unique_ptr<BlockProbe> seam = BlockProbe::entre(zone, 4, 8);
    std::vector<uint8_t> octets = ecrire_couture_stream(*seam, v)->Bytes();
    size_t ligne28 = debut_ligne28(*seam, octets);
    // The block stores p_compte as its corner count.
    void stocker_compte(int32_t p_compte) { std::memcpy(octets.data() + ligne28 + 24, &p_compte, 4); }
};

int64_t taille_courbe(const t_courbe& p_courbe, const t_chaine8& p_version) {
    TMemoryStream s;
    p_courbe.ecrire_sur_stream(s, p_version);
    return s.GetSize();
}

// ---- lengths by stamp ---------------------------------------------------------------------------

TEST(CoutureStream, PlainSeamBlockLengthByStamp) {
    auto sail = test::f1_sail();
    TestZone zone(*sail);
    // The bytes of the block apart from the curves, counted from the row table.
    struct Row {
        const char* stamp;
        int64_t octets;
        bool pince;
    };
    const Row rows[] = {{"01122001", 29, true},    {"31052002", 30, true},    {"16042003", 36, true},
                        {"17042003", 76, true},    {"28122015", 5125, true},  {"29122015", 5149, false},
                        {"12092019", 6243, false}, {"13092019", 5739, false}, {"23012020", 5747, false},
                        {"24012020", 5736, false}, {"06032023", 6807, false}, {"03052024", 7065, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.stamp);
        const t_chaine8 v = stamp_of(r.stamp);
        auto seam = BlockProbe::sur(zone);
        auto s = ecrire_couture_stream(*seam, v);
        const int64_t courbes = taille_courbe(*seam->Getcourbe(), v) * (r.pince ? 2 : 1);
        EXPECT_EQ(s->GetSize() - courbes, r.octets);
        int32_t erreur = -1;
        auto lu = BlockProbe::lire(&zone, *s, v, erreur);
        EXPECT_EQ(s->GetPosition(), s->GetSize());
        EXPECT_EQ(erreur, 0);
        EXPECT_EQ(lu->Getcourbe_pince() != nullptr, r.pince);
    }
}

// ---- round trips ----------------------------------------------------------------------------------

TEST(CoutureStream, EveryStoredFieldComesBack) {
    auto sail = test::f1_sail();
    TestZone zone(*sail);
    zone.f_typePlan = 0; // the batten keeps the length it is given
    const t_chaine8 v = stamp_of("03052024");
    auto seam = BlockProbe::sur(zone, 1.2f, 0.5f);
    seam->Remplir();
    auto s = ecrire_couture_stream(*seam, v);
    int32_t erreur = -1;
    auto lu = BlockProbe::lire(&zone, *s, v, erreur);
    EXPECT_EQ(s->GetPosition(), s->GetSize());
    EXPECT_EQ(erreur, 0);
    seam->Comparer(*lu, kTolCoutureStream);
    // The values stored for the ends were measured where they lie: end 1 1.2 along the foot
    // (mode 7 measures against the foot's chord of 4), end 2 its distance before the aft head
    // point, and the angle at end 1.
    EXPECT_NEAR(lu->GetDispoContraintes().ratioP1, 0.3f, kTolCoutureStream);
    float pos[2] = {};
    float L[2] = {};
    int32_t coins[4] = {};
    seam->get_PositionExtremitesParRapportAuxCoinsEtRetourneIndicesCoins(pos[0], L[0], pos[1], L[1], coins[0],
                                                                         coins[1], coins[2], coins[3]);
    EXPECT_NEAR(lu->GetDispoContraintes().longDevToP2, L[1] - pos[1], kTolCoutureStream);
    float angle1 = 0.0f;
    float angle2 = 0.0f;
    seam->get_AnglesExtremitesParRapportAuSupport(3, 200, angle1, angle2);
    EXPECT_NEAR(lu->GetDispoContraintes().AngleP1, angle1, kTolCoutureStream);

    // A seam measured from a geodesic keeps its flag.
    auto geodesique = BlockProbe::sur(zone);
    geodesique->f_UseGeodesikAsReference = true;
    auto sg = ecrire_couture_stream(*geodesique, v);
    EXPECT_TRUE(BlockProbe::lire(&zone, *sg, v, erreur)->f_UseGeodesikAsReference);

    // Windows and reef eyelets belong to their own kinds.
    for (t_TypeCouture type : {t_TypeCouture::H_Fenetre, t_TypeCouture::H_Ris}) {
        auto autre = BlockProbe::sur(zone);
        autre->SetTypeCouture(type);
        autre->f_listePolygoneFenetre->Ajouter(std::make_unique<t_polygone_2d>());
        autre->f_listePolygoneFenetre->get_element(0)->Ajouter({0.1f, 0.2f});
        autre->f_listePolygoneFenetre->Ajouter(std::make_unique<t_polygone_2d>());
        autre->f_listePolygoneFenetre->get_element(1)->Ajouter({0.3f, 0.4f});
        autre->f_listePolygoneFenetre->get_element(1)->Ajouter({0.5f, 0.6f});
        autre->f_listeReefEyeletProp = std::make_unique<t_listeReefEyeletProp>();
        autre->f_listeReefEyeletProp->ajouter(std::make_unique<t_reefEyeletProp>());
        auto sk = ecrire_couture_stream(*autre, v);
        auto relu = BlockProbe::lire(&zone, *sk, v, erreur);
        autre->Comparer(*relu, kTolCoutureStream);
        EXPECT_EQ(relu->f_listePolygoneFenetre->GetCount(), type == t_TypeCouture::H_Fenetre ? 2 : 0);
        EXPECT_EQ(relu->f_listeReefEyeletProp != nullptr, type == t_TypeCouture::H_Ris);
    }
}

TEST(CoutureStream, HeldRatioGivesWayToWhereTheEndLies) {
    auto sail = test::f1_sail();
    TestZone zone(*sail);
    const t_chaine8 v = stamp_of("03052024");
    auto seam = BlockProbe::sur(zone, 1.2f);
    seam->f_dispoContraintes.ratioP1 = 0.9f;
    auto s = ecrire_couture_stream(*seam, v);
    EXPECT_NEAR(seam->GetDispoContraintes().ratioP1, 0.3f, kTolCoutureStream);
    int32_t erreur = -1;
    auto lu = BlockProbe::lire(&zone, *s, v, erreur);
    EXPECT_NEAR(lu->GetDispoContraintes().ratioP1, 0.3f, kTolCoutureStream);
    EXPECT_THAT(lu->f_pointDeb, NearVec(t_vect3{1.2f, 0, 0}, kTolCoutureStream));
}

// A Bezier seam running up F1's leech with a wave, following the modified leech: the wave rides
// on the depth the edge gives the curve at each reading. Where the edge is not there to follow,
// the curve as read already carries the wave it was saved with, and laying it again at every
// reading gave another curve at every save.
TEST(CoutureStream, ABezierWaveRidesOnlyOnTheDepthTheEdgeJustGave) {
    struct Row {
        const char* cas;
        int8_t bord;
        bool leechModifiee;
    };
    const Row rows[] = {{"a code naming no edge", 32, false},
                        {"the modified leech, which the sail does not have", 4, false},
                        {"the modified leech", 4, true}};
    const t_chaine8 v = stamp_of("03052024");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.cas);
        auto sail = test::f1_sail();
        if (r.leechModifiee) {
            const t_triangle t = test::f1_triangle();
            sail->f_bords[0] = std::make_unique<t_polygone_3d>();
            for (int32_t i = 0; i <= 8; ++i)
                sail->f_bords[0]->ajouter(
                    vect3_add_scaled(t.ecoute, vect3_sub(t.corne, t.ecoute), float(i) / 8));
        }
        TestZone zone(*sail);
        t_contour_zone& c = *zone.Getcontour();
        BlockProbe seam(&zone,
                        test::ends(test::on_projected(c, 4, 0.2f), 4, test::on_projected(c, 5, 0.8f), 5),
                        0.0f, t_type_courbe::bezier, kDispoContraintesDefaut, false, false, false, 0);
        seam.SetAdaptToSailEdge(r.bord);
        seam.f_WaveParams = std::make_unique<t_WaveParams>();
        seam.f_WaveParams->f_waveMode = 0;
        seam.f_WaveParams->f_wavePeriod = 0.25f;
        seam.f_WaveParams->f_waveAmp = 0.01f;

        int32_t erreur = -1;
        auto lu = BlockProbe::lire(&zone, *ecrire_couture_stream(seam, v), v, erreur);
        // Rebuilt through the wave's points, eight half-waves of 19 after the start, or as written.
        EXPECT_EQ(lu->Getcourbe()->GetNbPointsControle(), r.leechModifiee ? 153 : 2);
        const std::unique_ptr<TMemoryStream> ecrit = ecrire_couture_stream(*lu, v);
        auto relu = BlockProbe::lire(&zone, *ecrit, v, erreur);
        EXPECT_EQ(erreur, 0);
        EXPECT_EQ(ecrire_couture_stream(*relu, v)->Bytes(), ecrit->Bytes());
    }
}

// ---- fix-ups of older blocks -----------------------------------------------------------------------

TEST(CoutureStream, FixUpsOfOlderStamps) {
    auto sail = test::f1_sail();
    TestZone zone(*sail);
    auto relire = [&](BlockProbe& p_seam, const char* p_stamp) {
        const t_chaine8 v = stamp_of(p_stamp);
        auto s = ecrire_couture_stream(p_seam, v);
        int32_t erreur = -1;
        auto lu = BlockProbe::lire(&zone, *s, v, erreur);
        EXPECT_EQ(s->GetPosition(), s->GetSize()) << p_stamp;
        return lu;
    };

    // The first double overlap of blocks up to 26012016 is 0.75 wide in unit 1.
    auto recou = BlockProbe::sur(zone);
    recou->f_doubleRecou = true;
    recou->f_doubleRecouLargeur = 0.3f;
    recou->f_doubleRecouLargeurUnit = 0;
    auto a = relire(*recou, "26012016");
    EXPECT_EQ(a->f_doubleRecouLargeur, 0.75f);
    EXPECT_EQ(a->f_doubleRecouLargeurUnit, 1);
    a = relire(*recou, "27012016");
    EXPECT_EQ(a->f_doubleRecouLargeur, 0.3f);
    EXPECT_EQ(a->f_doubleRecouLargeurUnit, 0);

    // Cosmetic seams up to 01092015 place telltales by ratio from 0, one apart; shape stripes up
    // to 13022020 start at 0.
    auto cosmetique = BlockProbe::sur(zone);
    cosmetique->SetTypeCouture(t_TypeCouture::H_KosmetikSeam);
    cosmetique->f_DistPremierPenon = 0.4f;
    cosmetique->f_espacementPenons = 0.2f;
    a = relire(*cosmetique, "01092015");
    EXPECT_TRUE(a->f_DistPremierPenonIsRatio);
    EXPECT_TRUE(a->f_espacementPenonsIsRatio);
    EXPECT_EQ(a->f_DistPremierPenon, 0.0f);
    EXPECT_EQ(a->f_espacementPenons, 1.0f);
    a = relire(*cosmetique, "02092015");
    EXPECT_EQ(a->f_DistPremierPenon, 0.4f);
    auto bande = BlockProbe::sur(zone);
    bande->SetTypeCouture(t_TypeCouture::H_BandeVisu);
    bande->f_DistPremierPenon = 0.4f;
    EXPECT_EQ(relire(*bande, "13022020")->f_DistPremierPenon, 0.0f);
    EXPECT_EQ(relire(*bande, "14022020")->f_DistPremierPenon, 0.4f);

    // Old battens plans: a negative length parameter is a full batten, any other kindless seam a
    // batten.
    zone.f_typePlan = 1;
    auto latte = BlockProbe::sur(zone);
    latte->f_ParamLongueurLatte = -1.0f;
    EXPECT_EQ(relire(*latte, "15062006")->GetTypeCouture(), t_TypeCouture::H_FullBatten);
    latte->f_ParamLongueurLatte = 0.5f;
    EXPECT_EQ(relire(*latte, "15062006")->GetTypeCouture(), t_TypeCouture::H_Batten);
    EXPECT_EQ(relire(*latte, "16062006")->GetTypeCouture(), t_TypeCouture::H_Null);
    zone.f_typePlan = 0;

    // The older batten FSI form is kept only when it says something.
    auto fsi = BlockProbe::sur(zone);
    fsi->SetTypeCouture(t_TypeCouture::H_Batten);
    EXPECT_EQ(relire(*fsi, "20012020")->GetBattenFSISettings(), nullptr);
    fsi->SetBattenFSISettings(std::make_unique<t_battenFSISettings>());
    fsi->GetBattenFSISettings()->f_ExtendBattenForStayAttachment = 0.5f;
    a = relire(*fsi, "20012020");
    ASSERT_NE(a->GetBattenFSISettings(), nullptr);
    EXPECT_EQ(a->GetBattenFSISettings()->f_ExtendBattenForStayAttachment, 0.5f);

    // Up to 28122015 every block holds a dart curve.
    auto pince = BlockProbe::sur(zone);
    EXPECT_NE(relire(*pince, "28122015")->Getcourbe_pince(), nullptr);
    EXPECT_EQ(relire(*pince, "29122015")->Getcourbe_pince(), nullptr);
}

// Blocks up to 03032004 keep no length parameter: reading takes it from the length. A shape
// stripe whose parameter 0 gives it no length (-1) must not come back with a negative parameter,
// which an old battens plan reads as a full batten.
TEST(CoutureStream, OldStripeWithoutLengthStaysAStripe) {
    auto sail = test::f1_sail();
    TestZone zone(*sail); // a battens plan
    const t_chaine8 v = stamp_of("01012004");
    auto lire = [&](TMemoryStream& p_stream) {
        int32_t erreur = -1;
        auto lu = BlockProbe::lire(&zone, p_stream, v, erreur);
        EXPECT_EQ(p_stream.GetPosition(), p_stream.GetSize());
        return lu;
    };
    for (const float parametre : {0.0f, -0.0f}) {
        SCOPED_TRACE(std::signbit(parametre) ? "-0" : "+0");
        auto bande = BlockProbe::sur(zone);
        bande->SetTypeCouture(t_TypeCouture::H_BandeVisu);
        bande->SetLongueurLatte(parametre);
        auto lu = lire(*ecrire_couture_stream(*bande, v));
        ASSERT_EQ(lu->GetTypeCouture(), t_TypeCouture::H_BandeVisu);
        EXPECT_EQ(lu->GetLongueurLatte(), -1.0f);
        auto ecrit = ecrire_couture_stream(*lu, v);
        auto relu = lire(*ecrit);
        EXPECT_EQ(relu->GetTypeCouture(), t_TypeCouture::H_BandeVisu);
        EXPECT_EQ(std::bit_cast<uint32_t>(relu->GetParamLongueurLatte()), std::bit_cast<uint32_t>(parametre));
        EXPECT_EQ(ecrire_couture_stream(*relu, v)->Bytes(), ecrit->Bytes());
    }
}

// ---- rows by hand ----------------------------------------------------------------------------------

TEST(CoutureStream, ElementReferencesKeepTheirLowBits) {
    auto sail = test::f1_sail();
    TestZone zone(*sail);
    const t_chaine8 v = stamp_of("29122015");
    auto seam = BlockProbe::sur(zone);
    auto s = ecrire_couture_stream(*seam, v);
    // Row 27 starts after 40 bytes at this stamp: rows 1 to 4, 7, 8, 9, 21 to 26.
    std::vector<uint8_t> octets(size_t(s->GetSize()));
    s->ReadBuffer(octets.data(), s->GetSize());
    const int32_t mots[6] = {0x12345602,          int32_t(0xABCD0102), 0x7F7F7F03,
                             int32_t(0xFFFFFF83), 0x00FF8001,          0x44332201};
    std::memcpy(octets.data() + 40, mots, sizeof(mots));
    TMemoryStream patch;
    patch.WriteBuffer(octets.data(), int64_t(octets.size()));
    patch.SetPosition(0);
    int32_t erreur = -1;
    auto lu = BlockProbe::lire(&zone, patch, v, erreur);
    const t_dispoContraintes& d = lu->GetDispoContraintes();
    EXPECT_EQ(d.P1_idTypeElemRef, 2);
    EXPECT_EQ(d.P1_idElemRef, 0x0102);
    EXPECT_EQ(d.P1_idElemRefInterne, 3);
    EXPECT_EQ(d.P2_idTypeElemRef, int8_t(-125));
    EXPECT_EQ(d.P2_idElemRef, int16_t(-32767));
    EXPECT_EQ(d.P2_idElemRefInterne, 1);
    EXPECT_EQ(patch.GetPosition(), patch.GetSize());
}

TEST(CoutureStream, WindowRowsInBothForms) {
    auto sail = test::f1_sail();
    TestZone zone(*sail);
    zone.f_typePlan = 0; // blocks this old in a battens plan hold battens
    for (const char* stamp : {"28022005", "27022005"}) {
        SCOPED_TRACE(stamp);
        const t_chaine8 v = stamp_of(stamp);
        auto seam = BlockProbe::sur(zone);
        seam->SetTypeCouture(t_TypeCouture::H_Fenetre);
        const int64_t vide = ecrire_couture_stream(*seam, v)->GetSize();
        auto poly = std::make_unique<t_polygone_2d>();
        poly->Ajouter({0, 0});
        poly->Ajouter({1, 0});
        poly->Ajouter({0, 1});
        seam->f_listePolygoneFenetre->Ajouter(std::move(poly));
        auto s = ecrire_couture_stream(*seam, v);
        // 32 bytes in the multi-polygon form, 28 in the older one, each 4 when empty.
        EXPECT_EQ(s->GetSize() - vide, std::string(stamp) == "28022005" ? 28 : 24);
        int32_t erreur = -1;
        auto lu = BlockProbe::lire(&zone, *s, v, erreur);
        ASSERT_EQ(lu->f_listePolygoneFenetre->GetCount(), 1);
        EXPECT_EQ(lu->f_listePolygoneFenetre->get_element(0)->GetCount(), 3);
        EXPECT_EQ(s->GetPosition(), s->GetSize());
    }
}

// ---- ends on a changed zone -------------------------------------------------------------------------

TEST(CoutureStream, DistanceBeyondItsSideStopsAtTheCornerAndIsReported) {
    auto sail = test::f1_sail();
    TestZone zone(*sail);
    const t_chaine8 v = stamp_of("03052024");
    auto seam = BlockProbe::sur(zone, 3.0f);
    seam->SetDispoContrainteP1(1);
    auto s = ecrire_couture_stream(*seam, v);
    // The same zone at half the size: the foot is 2 long, the end 3 from the tack.
    TestZone petite;
    petite.f_contour_zone =
        test::contour_through({{0, 0, 0}, {2, 0, 0}, {0.15f, 4, 0}, {0, 4, 0}}, {4, 2, 1, 2});
    int32_t erreur = -1;
    auto lu = BlockProbe::lire(&petite, *s, v, erreur);
    EXPECT_EQ(erreur, 1);
    EXPECT_THAT(lu->f_pointDeb, NearVec(t_vect3{2, 0, 0}, kTolCoutureStream));
    s->SetPosition(0);
    lu = BlockProbe::lire(&zone, *s, v, erreur);
    EXPECT_EQ(erreur, 0);
}

TEST(CoutureStream, CornerPastTheListMovesBackWithOneWarning) {
    auto sail = test::f1_sail();
    TestZone zone(*sail);
    // Rows 28 and 29 are not in blocks of this stamp.
    const t_chaine8 v = stamp_of("20092022");
    // End 2 on the luff, behind corner 3.
    auto seam = BlockProbe::entre(zone, 1, 8);
    seam->SetCurveID("C7");
    auto s = ecrire_couture_stream(*seam, v);
    // The zone now has three corners.
    TestZone triangle;
    triangle.f_contour_zone = test::contour_through({{0, 0, 0}, {4, 0, 0}, {0, 8, 0}}, {4, 2, 2});
    triangle.f_identificateur = "Z1";
    test::RecordingNotifier notifier;
    int32_t erreur = -1;
    auto lu = BlockProbe::lire(&triangle, *s, v, erreur, "seam 3");
    EXPECT_EQ(lu->f_indiceCoinAv2, 2);
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_EQ(
        notifier.messages[0],
        "Warning! Possible problem with seam/curve end position due to zone corner count change.\r\n\r\n"
        "[Zone: Z1]\r\n[CurveID: C7]\r\n[seam 3]");
}

// Laid by hand in the oldest layout: the first end's mode byte, then the corner before each end.
TEST(CoutureStream, CornerIndicesAreCheckedAsTheyAreRead) {
    auto sail = test::f1_sail();
    TestZone zone(*sail);
    const int32_t Nk = zone.Getcontour()->Getindices_coins()->GetCount();
    ASSERT_GE(Nk, 3);
    const t_chaine8 v = stamp_of("01122001");
    const std::vector<uint8_t> ecrit = ecrire_couture_stream(*BlockProbe::sur(zone), v)->Bytes();
    const auto bloc = [&](int32_t p_coin1, int32_t p_coin2) {
        std::vector<uint8_t> octets = ecrit;
        std::memcpy(octets.data() + 1, &p_coin1, 4);
        std::memcpy(octets.data() + 5, &p_coin2, 4);
        auto m = std::make_unique<TMemoryStream>();
        m->WriteBuffer(octets.data(), int64_t(octets.size()));
        m->SetPosition(0);
        return m;
    };
    constexpr int32_t kMax = 0x7FFFFFFF;
    constexpr int32_t kMin = -0x7FFFFFFF - 1;
    const struct {
        int32_t coin1, coin2;
        int32_t attendu1, attendu2;
        size_t messages;
    } cornerCases[] = {
        // Past the list: moved back to the last side, with the warning.
        {kMax, 1, Nk - 2, 1, 1},
        {0, kMax, 0, Nk - 2, 1},
        {Nk - 1, Nk, Nk - 2, Nk - 2, 1},
        // A seam without a zone stores -1.
        {-1, 1, -1, 1, 0},
    };
    for (const auto& c : cornerCases) {
        SCOPED_TRACE(testing::Message() << c.coin1 << " " << c.coin2);
        test::RecordingNotifier notifier;
        int32_t erreur = -1;
        auto lu = BlockProbe::lire(&zone, *bloc(c.coin1, c.coin2), v, erreur);
        EXPECT_EQ(lu->f_indiceCoinAv1, c.attendu1);
        EXPECT_EQ(lu->f_indiceCoinAv2, c.attendu2);
        EXPECT_EQ(notifier.messages.size(), c.messages);
    }
    // Below -1 an index means nothing.
    for (const auto& [coin1, coin2] : {std::pair{-2, 1}, std::pair{kMin, 1}, std::pair{0, -2}}) {
        int32_t erreur = -1;
        EXPECT_THROW(BlockProbe::lire(&zone, *bloc(coin1, coin2), v, erreur), EReadError)
            << coin1 << " " << coin2;
    }
    // A zone without an outline has no side for any index.
    TestZone sansContour(*sail, nullptr);
    int32_t erreur = -1;
    auto lu = BlockProbe::lire(&sansContour, *bloc(kMax, kMax), v, erreur);
    EXPECT_EQ(lu->f_indiceCoinAv1, -1);
    EXPECT_EQ(lu->f_indiceCoinAv2, -1);
}

// Blocks that store the zone's corner count: an index past the corners the zone then had names no
// corner and refuses the block, saying so; one within them is moved back onto the list as before.
TEST(CoutureStream, ACornerPastThoseTheBlockWasWrittenWithIsARefusal) {
    auto sail = test::f1_sail();
    TestZone zone(*sail);
    const t_chaine8 v = stamp_of("03052024");
    auto seam = BlockProbe::sur(zone);
    const std::vector<uint8_t> ecrit = ecrire_couture_stream(*seam, v)->Bytes();
    // Row 28 (the stored ends) follows the two corners and eight further Int32 values.
    std::array<uint8_t, 12> debut{};
    std::memcpy(debut.data(), &seam->f_pointDeb, debut.size());
    const auto ligne28 = std::search(ecrit.begin(), ecrit.end(), debut.begin(), debut.end());
    ASSERT_NE(ligne28, ecrit.end());
    const size_t coins = size_t(ligne28 - ecrit.begin()) - 40;
    int32_t stockes = 0;
    std::memcpy(&stockes, ecrit.data() + coins + 64, 4);
    ASSERT_EQ(stockes, zone.Getcontour()->Getcoins()->GetCount());
    const auto lire = [&](int32_t p_coin2, int32_t& pv_erreur) {
        std::vector<uint8_t> octets = ecrit;
        std::memcpy(octets.data() + coins + 4, &p_coin2, 4);
        TMemoryStream m;
        m.WriteBuffer(octets.data(), int64_t(octets.size()));
        m.SetPosition(0);
        return BlockProbe::lire(&zone, m, v, pv_erreur);
    };
    for (const int32_t coin : {stockes, 512}) {
        int32_t erreur = -1;
        try {
            lire(coin, erreur);
            ADD_FAILURE() << coin << " was read";
        } catch (const EReadError& e) {
            EXPECT_EQ(std::string(e.what()), "A seam end names corner " + std::to_string(coin) +
                                                 " of a zone written with " + std::to_string(stockes) +
                                                 " corners");
        }
    }
    test::RecordingNotifier notifier;
    int32_t erreur = -1;
    EXPECT_EQ(lire(stockes - 1, erreur)->f_indiceCoinAv2,
              zone.Getcontour()->Getindices_coins()->GetCount() - 2);
}

// A branch that its zone seam cuts off along a side is first laid as one point, and as a whole zone
// once the tree settles. A block that stores its outline's corner count, read on that point, keeps
// its corners as read, with no warning and no snapshot of the point's corners: placed from them on
// the settled outline, the seam lies where it was written. Brought onto the point's corner list,
// both corners became 0. The stored ends and count named an outline reading did not meet (here a
// count of 7, which the corners fit): the settled outline's are written with the corners as read.
TEST(CoutureStream, CornersReadOnAnOutlineOfOnePointWaitForTheSettledOutline) {
    BlocChuteGuindant bloc;
    auto& [sail, zone, v, seam, octets, ligne28] = bloc;
    ASSERT_LT(ligne28, octets.size());
    bloc.stocker_compte(7);
    zone.f_contour_courant = test::contour_through({{2, 3, 0}}, {1});
    test::RecordingNotifier notifier;
    auto lu = lire_octets(zone, octets, v);
    EXPECT_EQ(lu->f_indiceCoinAv1, 1);
    EXPECT_EQ(lu->f_indiceCoinAv2, 3);
    EXPECT_TRUE(notifier.messages.empty());
    zone.f_contour_courant.reset();
    lu->reconstruireCoutureSelonContraintes(nullptr);
    EXPECT_THAT(lu->GetPDebut(), NearVec(seam->GetPDebut(), kTolCoutureStream));
    EXPECT_THAT(lu->GetPFin(), NearVec(seam->GetPFin(), kTolCoutureStream));

    lu->RemesurerExtremitesLues();
    const std::vector<uint8_t> ecrit = ecrire_couture_stream(*lu, v)->Bytes();
    int32_t coins[2] = {};
    std::memcpy(coins, ecrit.data() + ligne28 - 40, sizeof(coins));
    EXPECT_EQ(coins[0], 1);
    EXPECT_EQ(coins[1], 3);
    expect_stored_ends(ecrit, ligne28, zone, *seam);

    // A corner that fits the count stored but not the settled outline comes back onto its corner
    // list, as reading brings it, and is written measured there: the next reading refuses a corner
    // past the count that goes with it.
    const int32_t six = 6;
    std::memcpy(octets.data() + ligne28 - 36, &six, 4);
    zone.f_contour_courant = test::contour_through({{2, 3, 0}}, {1});
    auto lu6 = lire_octets(zone, octets, v);
    EXPECT_EQ(lu6->f_indiceCoinAv2, 6);
    zone.f_contour_courant.reset();
    lu6->reconstruireCoutureSelonContraintes(nullptr);
    EXPECT_EQ(lu6->f_indiceCoinAv2, 3);
    EXPECT_THAT(lu6->GetPFin(), NearVec(seam->GetPFin(), kTolCoutureStream));
    lu6->RemesurerExtremitesLues();
    const std::vector<uint8_t> ecrit6 = ecrire_couture_stream(*lu6, v)->Bytes();
    std::memcpy(coins, ecrit6.data() + ligne28 - 40, sizeof(coins));
    EXPECT_EQ(coins[1], 3);
}

// Read on an outline of one point that settles to the corner count stored with the block, the
// stored ends are written as read: end 2, written on the clew, is placed from its values just off
// it, and written from there, the stored end moved at the first save and reopen.
TEST(CoutureStream, StoredEndsReadOnAnOutlineOfOnePointAreWrittenAsReadOnTheSameCount) {
    auto sail = test::f1_sail();
    TestZone zone(*sail);
    const t_chaine8 v = stamp_of("03052024");
    t_contour_zone& c = *zone.Getcontour();
    BlockProbe seam(&zone, test::ends(test::on_projected(c, 1, 0.5f), 1, test::on_projected(c, 4, 0.0f), 4),
                    0.0f, t_type_courbe::parabolik, kDispoContraintesDefaut, false, false, false, 0);
    const std::vector<uint8_t> octets = ecrire_couture_stream(seam, v)->Bytes();

    zone.f_contour_courant = test::contour_through({{2, 3, 0}}, {1});
    auto lu = lire_octets(zone, octets, v);
    zone.f_contour_courant.reset();
    lu->reconstruireCoutureSelonContraintes(nullptr);
    EXPECT_THAT(lu->GetPFin(), NearVec(seam.GetPFin(), kTolCoutureStream));
    lu->RemesurerExtremitesLues();
    EXPECT_EQ(ecrire_couture_stream(*lu, v)->Bytes(), octets);
}

// A block that stores a count of none, read on its outline, goes with that outline's count and the
// ends where they lie, its corners and values as read. Written with no count again, the next reading,
// meeting the branch first as one point, brought corner 3 onto that point's list (0), and the seam
// was laid from the settled outline's first side.
TEST(CoutureStream, ACountOfNoneReadOnTheOutlineIsWrittenWithTheOutlinesCount) {
    BlocChuteGuindant bloc;
    auto& [sail, zone, v, seam, octets, ligne28] = bloc;
    ASSERT_LT(ligne28, octets.size());
    const std::array<uint8_t, 28> aucun{};
    std::copy(aucun.begin(), aucun.end(), octets.begin() + std::ptrdiff_t(ligne28));
    auto lu = lire_octets(zone, octets, v);
    lu->RemesurerExtremitesLues();
    const std::vector<uint8_t> ecrit = ecrire_couture_stream(*lu, v)->Bytes();
    expect_stored_ends(ecrit, ligne28, zone, *seam);

    zone.f_contour_courant = test::contour_through({{2, 3, 0}}, {1});
    auto surUnPoint = lire_octets(zone, ecrit, v);
    zone.f_contour_courant.reset();
    surUnPoint->reconstruireCoutureSelonContraintes(nullptr);
    EXPECT_EQ(surUnPoint->f_indiceCoinAv1, seam->f_indiceCoinAv1);
    EXPECT_EQ(surUnPoint->f_indiceCoinAv2, seam->f_indiceCoinAv2);
    EXPECT_THAT(surUnPoint->GetPDebut(), NearVec(seam->GetPDebut(), kTolCoutureStream));
    EXPECT_THAT(surUnPoint->GetPFin(), NearVec(seam->GetPFin(), kTolCoutureStream));
    surUnPoint->RemesurerExtremitesLues();
    EXPECT_EQ(ecrire_couture_stream(*surUnPoint, v)->Bytes(), ecrit);
}

// A block whose stored corner count is not the outline's and whose stored ends' line crosses the
// outline nowhere was placed from its corners and values as read, and is written so, its stored
// ends and count with them; nor does it turn to the stored ends' direction, which names another
// outline. A strip cut off along a side is first read on its sister's outline: measured on the
// strip, an end on a corner that lies on two of its sides was written with another corner at the
// next save than at the first, and a guide turned there was measured back off its corner.
TEST(CoutureStream, ACountThatChangedWithoutTheStoredLineIsWrittenAsRead) {
    BlocChuteGuindant bloc;
    auto& [sail, zone, v, seam, octets, ligne28] = bloc;
    ASSERT_LT(ligne28, octets.size());
    bloc.stocker_compte(7);
    // Against the seam's direction.
    const t_vect3 loin[2] = {{100, 100, 0}, {101, 100, 0}};
    std::memcpy(octets.data() + ligne28, loin, sizeof(loin));
    auto lu = lire_octets(zone, octets, v);
    EXPECT_THAT(lu->GetPDebut(), NearVec(seam->GetPDebut(), kTolCoutureStream));
    EXPECT_THAT(lu->GetPFin(), NearVec(seam->GetPFin(), kTolCoutureStream));
    lu->RemesurerExtremitesLues();
    EXPECT_EQ(ecrire_couture_stream(*lu, v)->Bytes(), octets);
}

// A corner patch end on a seam along the side its patch turns round (F1's foot, from the tack to
// near the foot's middle): the patch's line runs along the outline, and where it leaves it is
// rounding's alone. The rebuild after reading measured the definitions again where the end lay,
// and those built the end on the tack at the next reading, the curve's inner point moving to its
// other end: while the seam lies as read, its definitions are written as read.
TEST(CoutureStream, ACornerPatchEndAlongItsSideKeepsItsDefinitions) {
    auto sail = test::f1_sail();
    TestZone zone(*sail);
    const t_chaine8 v = stamp_of("03052024");
    t_contour_zone& c = *zone.Getcontour();
    for (const float angle2 : {0.0f, 2.87e-41f, 1e-30f, 1e-7f, 1e-3f, -1e-7f}) {
        SCOPED_TRACE(angle2);
        BlockProbe seam(&zone,
                        test::ends(test::on_projected(c, 0, 0.0f), 0, test::on_projected(c, 1, 0.5f), 1),
                        0.0f, t_type_courbe::parabolik, kDispoContraintesDefaut, false, false, false, 0);
        t_dispoContraintes& d = seam.f_dispoContraintes;
        d.ratioP1 = 0.0f;
        d.modeP2 = kModePatchCoin;
        d.PatchDefP2Angle2 = angle2;
        // Read, rebuilt and measured once the record is whole, as a zone reads its seams; written.
        const auto relire = [&](const std::vector<uint8_t>& p_octets) {
            auto lu = lire_octets(zone, p_octets, v);
            lu->reconstruireCouture(&c);
            lu->RemesurerExtremitesLues();
            return lu;
        };
        auto lu = relire(ecrire_couture_stream(seam, v)->Bytes());
        const std::vector<uint8_t> premiere = ecrire_couture_stream(*lu, v)->Bytes();
        EXPECT_EQ(lu->GetDispoContraintes().PatchDefP2Distance, 0.0f);
        EXPECT_EQ(lu->GetDispoContraintes().PatchDefP2Angle2, angle2);
        auto relu = relire(premiere);
        EXPECT_EQ(relu->Getcourbe()->get_point_controle(2), lu->Getcourbe()->get_point_controle(2));
        EXPECT_EQ(ecrire_couture_stream(*relu, v)->Bytes(), premiere);

        // A curve given another inner point is no longer as read: measured there, the patch gets
        // the distance of that point.
        relu->Getcourbe()->set_point_controle(1, test::on_projected(c, 1, 0.0f));
        relu->MAJDispoContraintesSelonPositionCourante();
        ecrire_couture_stream(*relu, v);
        EXPECT_GT(relu->GetDispoContraintes().PatchDefP2Distance, 0.1f);
    }

    // A block older than the definitions places the end by its ratio and holds none to keep: saved
    // at the newest stamp, the definitions are those measured where the end lies, and the patch
    // builds it there again.
    auto seam = BlockProbe::sur(zone);
    seam->f_dispoContraintes.modeP2 = kModePatchCoin;
    auto ancien =
        lire_octets(zone, ecrire_couture_stream(*seam, stamp_of("01012004"))->Bytes(), stamp_of("01012004"));
    ancien->reconstruireCouture(&c);
    ancien->RemesurerExtremitesLues();
    auto relu = lire_octets(zone, ecrire_couture_stream(*ancien, v)->Bytes(), v);
    EXPECT_THAT(relu->Getcourbe()->get_point_controle(2),
                NearVec(ancien->Getcourbe()->get_point_controle(2), kTolCoutureStream));
}

// ---- bad blocks ------------------------------------------------------------------------------------

TEST(CoutureStream, HostileBlocksRaiseTheReadError) {
    auto sail = test::f1_sail();
    TestZone zone(*sail);
    int32_t erreur = -1;
    // The oldest layout by hand: mode, corners, two ratios, overlap, then a curve kind 7.
    const t_chaine8 ancien = stamp_of("01122001");
    auto bloc = test::ByteBuilder()
                    .u8(0)
                    .i32(0)
                    .i32(1)
                    .single(0.5f)
                    .single(0.5f)
                    .single(0.01f)
                    .i32(7)
                    .i32(0)
                    .stream();
    EXPECT_THROW(BlockProbe::lire(&zone, *bloc, ancien, erreur), EReadError);
    bloc = test::ByteBuilder()
               .u8(0)
               .i32(0)
               .i32(1)
               .single(0.5f)
               .single(0.5f)
               .single(0.01f)
               .i32(0)
               .i32(-2)
               .stream();
    EXPECT_THROW(BlockProbe::lire(&zone, *bloc, ancien, erreur), EReadError);

    // The window count of a block of 28022005 sits 8 bytes before its end.
    const t_chaine8 fenetre = stamp_of("28022005");
    auto seam = BlockProbe::sur(zone);
    auto s = ecrire_couture_stream(*seam, fenetre);
    std::vector<uint8_t> octets(size_t(s->GetSize()));
    s->ReadBuffer(octets.data(), s->GetSize());
    for (int32_t compte : {-1, 0x7FFFFFFF, 3}) {
        SCOPED_TRACE(compte);
        std::memcpy(octets.data() + octets.size() - 8, &compte, 4);
        TMemoryStream m;
        m.WriteBuffer(octets.data(), int64_t(octets.size()));
        m.SetPosition(0);
        EXPECT_THROW(BlockProbe::lire(&zone, m, fenetre, erreur), EReadError);
    }

    // A curve point far off any sail, or no number: computed on, it overflowed, and the curve came
    // out different at every save.
    for (float loin : {-3.1e36f, 2e5f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(loin);
        auto courbe = BlockProbe::sur(zone);
        courbe->Getcourbe()->set_point_controle(1, {loin, 1});
        auto flux = ecrire_couture_stream(*courbe, fenetre);
        EXPECT_THROW(BlockProbe::lire(&zone, *flux, fenetre, erreur), EReadError);
    }

    // A depth far off the chord, though within reach of the sail on this chord: read on ends that
    // coincide, such a curve lay on them and came out kilometres off once its ends were placed.
    for (float cordes : {2e3f, -1.5e14f}) {
        SCOPED_TRACE(cordes);
        auto creuse = BlockProbe::sur(zone);
        ASSERT_EQ(creuse->Getcourbe()->GetType_courbe(), t_type_courbe::parabolik);
        ASSERT_LT(creuse->Getcourbe()->GetLc() * 2e3f, 1e5f);
        creuse->Getcourbe()->set_point_controle_adim(1, {0.5f, cordes});
        auto flux = ecrire_couture_stream(*creuse, fenetre);
        EXPECT_THROW(BlockProbe::lire(&zone, *flux, fenetre, erreur), EReadError);
    }

    // The same of a Bezier curve's handle, which is none of the points the curve lists first.
    for (float loin : {2e5f, -3.1e36f}) {
        SCOPED_TRACE(loin);
        t_contour_zone& c = *zone.Getcontour();
        BlockProbe bezier(&zone,
                          test::ends(test::on_projected(c, 1, 0.2f), 1, test::on_projected(c, 4, 0.5f), 4),
                          0.0f, t_type_courbe::bezier, kDispoContraintesDefaut, false, false, false, 0);
        bezier.Getcourbe()->set_point_controle(4, {loin, 1});
        auto flux = ecrire_couture_stream(bezier, fenetre);
        EXPECT_THROW(BlockProbe::lire(&zone, *flux, fenetre, erreur), EReadError);
    }

    // A full block cut anywhere.
    zone.f_typePlan = 0;
    const t_chaine8 v = stamp_of("03052024");
    auto plein = BlockProbe::sur(zone);
    plein->Remplir();
    auto complet = ecrire_couture_stream(*plein, v);
    std::vector<uint8_t> tout(size_t(complet->GetSize()));
    complet->ReadBuffer(tout.data(), complet->GetSize());
    for (size_t n = 0; n < tout.size(); ++n) {
        TMemoryStream m;
        m.WriteBuffer(tout.data(), int64_t(n));
        m.SetPosition(0);
        EXPECT_THROW(BlockProbe::lire(&zone, m, v, erreur), EReadError) << n;
    }
}

TEST(CoutureStream, TooOldReadsNothing) {
    auto sail = test::f1_sail();
    TestZone zone(*sail);
    test::RecordingNotifier notifier;
    auto s = test::ByteBuilder().i32(5).stream();
    int32_t erreur = -1;
    auto lu = BlockProbe::lire(&zone, *s, stamp_of("30112001"), erreur);
    EXPECT_EQ(s->GetPosition(), 0);
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_EQ(notifier.messages[0], "Too old!");
    ASSERT_NE(lu->Getcourbe(), nullptr);
    EXPECT_EQ(lu->Getcorde(), 0.0f);
    EXPECT_EQ(erreur, 0);
    TMemoryStream vide;
    lu->ecrire_sur_stream(vide, stamp_of("30112001"), nullptr, nullptr);
    EXPECT_EQ(vide.GetSize(), 0);
}

} // namespace
} // namespace tv
