/*
 * Holds a seam as a curve between two points of its parent zone's outline, and creates, copies,
 * reverses and invalidates it. Each end is a 2D point plus the index of the outline segment that
 * carries it (f_ip1, f_ip2), and the stored 3D ends and the neighbouring corners are derived from
 * those indices and the contour Get_ContourParent picks. The constructor needs parent and indices
 * in place before it derives anything. Changes to the ends, the direction, the batten length or
 * the projection mode finish in invaliderCouture, which drops the polylines and marks curves, mesh
 * and measured length as stale. Changing the kind only sets the kind and the mesh colour; clearing
 * properties that no longer fit is a separate call.
 */
#include "seams/couture.h"

#include "curves/courbe_bezier.h"
#include "curves/courbe_cubik.h"
#include "curves/courbe_parabolik.h"
#include "curves/courbe_spolaire.h"
#include "foundation/vect_math.h"
#include "platform/notifier.h"
#include "rig/records/mech_props.h"
#include "scene/element3d.h"
#include "seams/seam_zone.h"
#include "surface/contour_zone.h"

#include <utility>

namespace tv {

namespace {

// The chord of the ends turned a quarter turn counter-clockwise: the curve's depth direction.
t_vect3 DirectionCourbe(t_vect2 p_p1, t_vect2 p_p2) {
    // The result keeps the chord's length instead of being normalised: ends (0,0) and (4,0) give
    // (0,4,0). Coincident ends give a zero vector.
    const t_vect2 d = vect2_sub(p_p1, p_p2);
    return {-d[1], d[0], 0.0f};
}

// Builds the curve flat, at z = 0, from its two ends and the direction DirectionCourbe derives
// from them. The ends' order matters: swapping them turns the depth direction to the other side.
std::unique_ptr<t_courbe> NouvelleCourbe(t_type_courbe p_type, t_vect2 p_p1, t_vect2 p_p2) {
    const t_vect3 pt1{p_p1[0], p_p1[1], 0.0f};
    const t_vect3 pt2{p_p2[0], p_p2[1], 0.0f};
    const t_vect3 dir = DirectionCourbe(p_p1, p_p2);
    switch (p_type) {
    case t_type_courbe::cubik:
        return std::make_unique<t_courbe_cubik>(pt1, pt2, dir);
    case t_type_courbe::bezier:
        return std::make_unique<t_courbe_bezier>(pt1, pt2, dir);
    case t_type_courbe::spolaire:
        return std::make_unique<t_courbe_spolaire>(pt1, pt2, dir);
    default:
        // Catches the parabolic type and any value without a case above, so the caller gets a
        // curve whatever the type and never null.
        return std::make_unique<t_courbe_parabolik>(pt1, pt2, dir);
    }
}

// Lets the copy constructor treat optional settings alike: a null source stays null, anything else
// goes through the type's own static copie.
template <class T> std::unique_ptr<T> CopieSiPresent(const std::unique_ptr<T>& p_source) {
    return p_source ? T::copie(*p_source) : nullptr;
}

// Where p_point lies on the 3D outline: at its ratio along the projected segment p_indice (the
// polygon wraps), negative behind the segment's start. False when the segment is not on the
// outline.
bool PointSurContour3d(const t_polygone_2d& p_projete, const t_polygone_3d& p_polygone, int32_t p_indice,
                       t_vect2 p_point, t_vect3& pv_point3d) {
    // The ratio is measured on the 2D projection and then applied to the 3D segment with the same
    // index, so both polygons must match vertex for vertex. On a false return pv_point3d keeps the
    // value the caller gave it.
    const int32_t n = p_projete.GetCount();
    // Also rejects an empty polygon, since no index is below n = 0; the modulo that follows
    // therefore never divides by zero.
    if (p_indice < 0 || p_indice >= n || n != p_polygone.GetCount())
        return false;
    // The last segment closes the outline: with n = 4, index 3 runs from vertex 3 back to vertex
    // 0.
    const int32_t suivant = (p_indice + 1) % n;
    const t_vect2 A = p_projete.Items(p_indice);
    const t_vect2 B = p_projete.Items(suivant);
    const t_vect3 A3 = p_polygone.Items(p_indice);
    const t_vect3 B3 = p_polygone.Items(suivant);
    const t_vect2 AB = vect2_sub(A, B);
    const float L = vect2_length(AB);
    if (L > 0.0f) {
        const t_vect2 AP = vect2_sub(A, p_point);
        // A ratio of lengths has no sign, so the dot product supplies it. With A = (0,0) and B =
        // (4,0), the point (1,0) gives t = 0.25 and (-1,0) gives -0.25. This is a distance from A,
        // not a projection onto AB, so it is exact only for points on the segment's line. t is not
        // clamped: (6,0) gives 1.5, beyond B3.
        float t = vect2_length(AP) / L;
        if (vect2_dot(AP, AB) < 0.0f)
            t = -t;
        pv_point3d = vect3_add_scaled(A3, vect3_sub(A3, B3), t);
    } else {
        // A segment whose projection has no length gives no ratio to divide by, so its 3D start
        // stands for the point, and the call still succeeds.
        pv_point3d = A3;
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Life cycle
// ---------------------------------------------------------------------------------------------

t_couture::t_couture(ISeamZone* p_parent, const t_res_idpoly& p_res_idpoly, float p_recou,
                     t_type_courbe p_type_courbe, const t_dispoContraintes& p_dispoContraintes,
                     bool p_creeFromScript, bool p_ContourNonFlatZone, bool p_ancragePossibleSurContourEtendu,
                     int32_t p_precision_polygone_specifique)
    : f_CreeFromScript(p_creeFromScript), f_ContourNonFlatZone(p_ContourNonFlatZone), f_parent(p_parent),
      f_ip1(p_res_idpoly.indice[0]), f_ip2(p_res_idpoly.indice[1]), f_recouvrement(p_recou),
      f_dispoContraintes(p_dispoContraintes), f_polygoneFenetre(std::make_unique<t_polygone_2d>()),
      f_listePolygoneFenetre(std::make_unique<t_liste_polygone_2d>()),
      f_precision_polygone_specifique(p_precision_polygone_specifique),
      f_AncragePossibleSurContourEtendu(p_ancragePossibleSurContourEtendu),
      f_CoutureDansPlanProjection(p_ancragePossibleSurContourEtendu) {
    // The members set above are needed from here on: the steps below read f_parent,
    // f_ContourNonFlatZone, f_ip1 and f_ip2 to reach the contour.
    const t_vect2 p1 = p_res_idpoly.point[0];
    const t_vect2 p2 = p_res_idpoly.point[1];
    f_courbe = NouvelleCourbe(p_type_courbe, p1, p2);
    // The result is not checked: without a usable contour the seam is still created, and an end
    // that could not be placed keeps its initial value.
    CalculerPointsDebFin(p1, p2);
    AssignerIndicesCoinsAvP1P2();
    MemoriserCoinsZonePrec();
}

// Fields are copied by name, so a field added to the class stays at its default in copies until it
// is listed here. The parent pointer is shared, not cloned. The window polygon and polygon list
// are dereferenced without a test, so the source must hold both. The polylines, the 3D mesh and
// their validity flags are not carried over: a copy starts without them.
t_couture::t_couture(const t_couture& p_couture)
    : f_CreeFromScript(p_couture.f_CreeFromScript), f_ScriptSource(p_couture.f_ScriptSource),
      f_ContourNonFlatZone(p_couture.f_ContourNonFlatZone), f_parent(p_couture.f_parent),
      f_ip1(p_couture.f_ip1), f_ip2(p_couture.f_ip2), f_indiceCoinAv1(p_couture.f_indiceCoinAv1),
      f_indiceCoinAv2(p_couture.f_indiceCoinAv2), f_recouvrement(p_couture.f_recouvrement),
      f_recouADroite(p_couture.f_recouADroite), f_recou2Cotes(p_couture.f_recou2Cotes),
      f_traceRecous(p_couture.f_traceRecous), f_doubleRecou(p_couture.f_doubleRecou),
      f_doubleRecouLongueur(p_couture.f_doubleRecouLongueur),
      f_doubleRecouLongueurUnit(p_couture.f_doubleRecouLongueurUnit),
      f_doubleRecouLargeur(p_couture.f_doubleRecouLargeur),
      f_doubleRecouLargeurUnit(p_couture.f_doubleRecouLargeurUnit), f_doubleRecou2(p_couture.f_doubleRecou2),
      f_doubleRecou2Longueur(p_couture.f_doubleRecou2Longueur),
      f_doubleRecou2LongueurUnit(p_couture.f_doubleRecou2LongueurUnit),
      f_doubleRecou2Largeur(p_couture.f_doubleRecou2Largeur),
      f_doubleRecou2LargeurUnit(p_couture.f_doubleRecou2LargeurUnit),
      f_DroitFilAvant(p_couture.f_DroitFilAvant), f_DroitFilApres(p_couture.f_DroitFilApres),
      f_dispoContraintes(p_couture.f_dispoContraintes),
      f_dispoContraintesTgte1(p_couture.f_dispoContraintesTgte1),
      f_dispoContraintesTgte2(p_couture.f_dispoContraintesTgte2),
      f_AllowFibreOutsideOutline(p_couture.f_AllowFibreOutsideOutline),
      f_LongueurLatte(p_couture.f_LongueurLatte), f_rayonLatte(p_couture.f_rayonLatte),
      f_LatteSansModifContour(p_couture.f_LatteSansModifContour),
      f_ParamLongueurLatte(p_couture.f_ParamLongueurLatte),
      f_TypeParamLongueurLatte(p_couture.f_TypeParamLongueurLatte),
      f_LatteCalibree(p_couture.f_LatteCalibree),
      f_LatteCalibreeFournisseur(p_couture.f_LatteCalibreeFournisseur),
      f_coteTracageLatte(p_couture.f_coteTracageLatte),
      f_OffsetCoinModifContour(p_couture.f_OffsetCoinModifContour), f_TypeCouture(p_couture.f_TypeCouture),
      f_modeExportTraceDecoupeCouture(p_couture.f_modeExportTraceDecoupeCouture),
      f_destinationExportTraceDecoupeCouture(p_couture.f_destinationExportTraceDecoupeCouture),
      f_NbOeilletsRis(p_couture.f_NbOeilletsRis), f_OffsetOeilletRisVert(p_couture.f_OffsetOeilletRisVert),
      f_OffsetOeilletExtremitesRisLat(p_couture.f_OffsetOeilletExtremitesRisLat),
      f_OffsetOeilletExtremitesRisVert(p_couture.f_OffsetOeilletExtremitesRisVert),
      f_OffsetOeilletExtremitesRis2Lat(p_couture.f_OffsetOeilletExtremitesRis2Lat),
      f_OffsetOeilletExtremitesRis2Vert(p_couture.f_OffsetOeilletExtremitesRis2Vert),
      f_NbPenons(p_couture.f_NbPenons), f_DistPremierPenon(p_couture.f_DistPremierPenon),
      f_espacementPenons(p_couture.f_espacementPenons),
      f_DistPremierPenonIsRatio(p_couture.f_DistPremierPenonIsRatio),
      f_espacementPenonsIsRatio(p_couture.f_espacementPenonsIsRatio),
      f_attachmentIdTypeElemRef(p_couture.f_attachmentIdTypeElemRef),
      f_attachmentIdElemRef(p_couture.f_attachmentIdElemRef), f_PositionFenetre(p_couture.f_PositionFenetre),
      f_AngleFenetre(p_couture.f_AngleFenetre), f_LargeurFenetre(p_couture.f_LargeurFenetre),
      f_HauteurFenetre(p_couture.f_HauteurFenetre),
      f_polygoneFenetre(std::make_unique<t_polygone_2d>(*p_couture.f_polygoneFenetre)),
      f_listePolygoneFenetre(t_liste_polygone_2d::copie(*p_couture.f_listePolygoneFenetre)),
      f_projectionMethodDXFLogo(p_couture.f_projectionMethodDXFLogo),
      f_PrintedTextContentType(p_couture.f_PrintedTextContentType),
      f_PrintedTextAlign(p_couture.f_PrintedTextAlign),
      f_PrintedTextPosition(p_couture.f_PrintedTextPosition),
      f_PrintedTextAngle(p_couture.f_PrintedTextAngle), f_PrintedTextHeight(p_couture.f_PrintedTextHeight),
      f_PrintedTextCustom(p_couture.f_PrintedTextCustom), f_refendu(p_couture.f_refendu),
      f_type_couture_patch_interne(p_couture.f_type_couture_patch_interne), f_pointDeb(p_couture.f_pointDeb),
      f_pointFin(p_couture.f_pointFin), f_extremitesLues(p_couture.f_extremitesLues),
      f_precision_polygone_specifique(p_couture.f_precision_polygone_specifique),
      f_couleurMaillage(p_couture.f_couleurMaillage), f_CurveID(p_couture.f_CurveID),
      f_ref_fuseau_maillage(p_couture.f_ref_fuseau_maillage),
      f_CutAwayModeTracage(p_couture.f_CutAwayModeTracage),
      f_CutAwayModeDefinition(p_couture.f_CutAwayModeDefinition), f_CutAwayAB(p_couture.f_CutAwayAB),
      f_CutAwayBC(p_couture.f_CutAwayBC), f_CutAwayAD(p_couture.f_CutAwayAD),
      f_CutAwayDC(p_couture.f_CutAwayDC),
      f_CutAwayParamPositionnementPtIntermediaire(p_couture.f_CutAwayParamPositionnementPtIntermediaire),
      f_AdaptToSailEdge(p_couture.f_AdaptToSailEdge), f_UVOutlineCurveType(p_couture.f_UVOutlineCurveType),
      f_NeedCheckAngleExtremiteYarnPassGeo(p_couture.f_NeedCheckAngleExtremiteYarnPassGeo),
      f_AncragePossibleSurContourEtendu(p_couture.f_AncragePossibleSurContourEtendu),
      f_CoutureDansPlanProjection(p_couture.f_CoutureDansPlanProjection),
      f_InternalPatchQuantity(p_couture.f_InternalPatchQuantity),
      f_DeleteIfVarNegative(p_couture.f_DeleteIfVarNegative),
      f_modeProjectionSurMaillagePanneau(p_couture.f_modeProjectionSurMaillagePanneau),
      f_UseGeodesikAsReference(p_couture.f_UseGeodesikAsReference),
      f_UseRefPlanOriginReplacementPointForSurfaceProjection(
          p_couture.f_UseRefPlanOriginReplacementPointForSurfaceProjection),
      f_UseMouldMarginForSurfaceProjection(p_couture.f_UseMouldMarginForSurfaceProjection),
      f_VariableNbOeilletsRis(p_couture.f_VariableNbOeilletsRis),
      f_PrintedTextCustomVariable(p_couture.f_PrintedTextCustomVariable),
      f_LatteCalibreeFournisseurVariable(p_couture.f_LatteCalibreeFournisseurVariable),
      f_CutAwayABVariable(p_couture.f_CutAwayABVariable), f_CutAwayBCVariable(p_couture.f_CutAwayBCVariable),
      f_CutAwayADVariable(p_couture.f_CutAwayADVariable), f_CutAwayDCVariable(p_couture.f_CutAwayDCVariable),
      f_VariableRecouvrement(p_couture.f_VariableRecouvrement),
      f_InternalPatchQuantityVariable(p_couture.f_InternalPatchQuantityVariable),
      f_DeleteIfVarNegativeVariable(p_couture.f_DeleteIfVarNegativeVariable),
      f_DiametreLatteVariable(p_couture.f_DiametreLatteVariable),
      f_LongueurLatteVariable(p_couture.f_LongueurLatteVariable),
      f_VariableOffsetOeilletRisVert(p_couture.f_VariableOffsetOeilletRisVert),
      f_VariableOffsetOeilletExtremitesRisLat(p_couture.f_VariableOffsetOeilletExtremitesRisLat),
      f_VariableOffsetOeilletExtremitesRisVert(p_couture.f_VariableOffsetOeilletExtremitesRisVert),
      f_VariableOffsetOeilletExtremitesRis2Lat(p_couture.f_VariableOffsetOeilletExtremitesRis2Lat),
      f_VariableOffsetOeilletExtremitesRis2Vert(p_couture.f_VariableOffsetOeilletExtremitesRis2Vert),
      f_VariablePosElem(p_couture.f_VariablePosElem), f_VariableWidthElem(p_couture.f_VariableWidthElem),
      f_VariableHeightElem(p_couture.f_VariableHeightElem), f_VariableNbPenons(p_couture.f_VariableNbPenons),
      f_VariableDistPremierPenon(p_couture.f_VariableDistPremierPenon),
      f_VariableEspacementPenons(p_couture.f_VariableEspacementPenons) {
    // A copy made while its tree is read is measured with the tree's seams once the tree settles.
    f_extremitesLuesAMesurer = p_couture.f_extremitesLuesAMesurer;
    f_extremitesLuesARemesurer = p_couture.f_extremitesLuesARemesurer;
    // Owned objects: deep copies of what the source has.
    if (p_couture.f_courbe)
        f_courbe = p_couture.f_courbe->get_copy();
    if (p_couture.f_courbe_pince)
        f_courbe_pince = p_couture.f_courbe_pince->get_copy();
    f_polyCoinsZonePrevPourReconstructionSelonContraintes =
        CopieSiPresent(p_couture.f_polyCoinsZonePrevPourReconstructionSelonContraintes);
    f_coinsLusSurUnPoint = p_couture.f_coinsLusSurUnPoint;
    f_additionalMassSettings = CopieSiPresent(p_couture.f_additionalMassSettings);
    f_BattenMechProp = CopieSiPresent(p_couture.f_BattenMechProp);
    f_battenFSISettings = CopieSiPresent(p_couture.f_battenFSISettings);
    f_additionalSeamFSISettings = CopieSiPresent(p_couture.f_additionalSeamFSISettings);
    f_WaveParams = CopieSiPresent(p_couture.f_WaveParams);
    f_PanelTakeUpParams = CopieSiPresent(p_couture.f_PanelTakeUpParams);
    f_listeReefEyeletProp = CopieSiPresent(p_couture.f_listeReefEyeletProp);
    f_ListeLienPointCourbeExterne = CopieSiPresent(p_couture.f_ListeLienPointCourbeExterne);
    f_ListeVariablePointControle = CopieSiPresent(p_couture.f_ListeVariablePointControle);
    f_ListeBattenInternalPoints = CopieSiPresent(p_couture.f_ListeBattenInternalPoints);
    if (p_couture.f_GeodesikReference)
        f_GeodesikReference = p_couture.f_GeodesikReference->get_copie();
    // The stored ends follow the copied curve on the outline.
    if (f_courbe) {
        // The ends come from the curve, which holds its own points, while f_ip1 and f_ip2 were
        // copied above. If the parent has no contour, or an index is off the outline, the values
        // copied from the source for that end remain.
        const t_vect3 p1 = f_courbe->GetPoint1();
        const t_vect3 p2 = f_courbe->GetPoint2();
        CalculerPointsDebFin({p1[0], p1[1]}, {p2[0], p2[1]});
    }
}

// Releases what the seam owns. f_parent is left alone, because the seam only refers to its zone.
t_couture::~t_couture() {
    f_courbe.reset();
    f_courbe_pince.reset();
    LibererPolylignes();
    f_maillage_3d.reset();
    f_polygoneFenetre.reset();
    f_listePolygoneFenetre.reset();
    f_polyCoinsZonePrevPourReconstructionSelonContraintes.reset();
    f_BattenMechProp.reset();
    f_battenFSISettings.reset();
    f_additionalSeamFSISettings.reset();
    f_additionalMassSettings.reset();
    f_WaveParams.reset();
    f_PanelTakeUpParams.reset();
    f_ListeLienPointCourbeExterne.reset();
    f_ListeVariablePointControle.reset();
    f_ListeBattenInternalPoints.reset();
    f_listeReefEyeletProp.reset();
    f_GeodesikReference.reset();
}

// Goes through the copy constructor, so the copy belongs to the same parent zone and has no
// polylines or mesh yet.
std::unique_ptr<t_couture> t_couture::get_copie() const {
    return std::make_unique<t_couture>(*this);
}

// ---------------------------------------------------------------------------------------------
// Invalidation and rebuilding
// ---------------------------------------------------------------------------------------------

void t_couture::LibererPolylignes() {
    // Each polygon goes together with its flag, so a flag cannot stay true over a null pointer.
    // The triangle references are cleared with the 3D polygon they accompany.
    f_polygone3d.reset();
    f_refTrianglesSurface.clear();
    f_polygone3d_Ok = false;
    f_polygone2d_projection.reset();
    f_polygone2d_projection_ok = false;
}

void t_couture::invaliderCouture() {
    // Marks derived data as stale without recomputing it. The ends, indices, constraints and
    // settings are untouched, so the seam can be rebuilt from them.
    f_valide = false;
    LibererPolylignes();
    if (f_courbe)
        f_courbe->invalider_courbe();
    if (f_courbe_pince)
        f_courbe_pince->invalider_courbe();
    // The mesh object stays until it is rebuilt.
    f_maillage_3d_ok = false;
    // The measured length was taken on the former shape, so it must not be reused after a change.
    f_LongueurLatteOrElemMesuree_ok = false;
}

void t_couture::ToutHomothetic(ISeamZone* /*p_zone*/) {
    // Puts both ends in constraint mode 0. The angles, ratios and references stored beside the
    // modes are kept, the zone argument is unused, and the seam is not invalidated here.
    f_dispoContraintes.modeP1 = 0;
    f_dispoContraintes.modeP2 = 0;
}

// ---------------------------------------------------------------------------------------------
// Ends
// ---------------------------------------------------------------------------------------------

void t_couture::set_p1_p2(t_vect2 p_p1, t_vect2 p_p2, int32_t p_ip1, int32_t p_ip2) {
    // Moves the curve to new ends and new outline segments. The stored 3D ends and the corner
    // indices are not refreshed here: CalculerPointsDebFin and AssignerIndicesCoinsAvP1P2 derive
    // them from the indices set on these lines.
    f_ip1 = p_ip1;
    f_ip2 = p_ip2;
    const t_vect3 pt1{p_p1[0], p_p1[1], 0.0f};
    const t_vect3 pt2{p_p2[0], p_p2[1], 0.0f};
    const t_vect3 dir = DirectionCourbe(p_p1, p_p2);
    if (f_courbe)
        f_courbe->set_p1p2vectDir(pt1, pt2, dir);
    // Must come after the main curve has moved, because the second curve takes its ends and
    // direction from it; done earlier, it would receive the former ones.
    if (f_courbe_pince && f_courbe)
        f_courbe_pince->set_p1p2vectDir(f_courbe->GetPoint1(), f_courbe->GetPoint2(), f_courbe->Getvectdir());
    // Comes last so that both curves are invalidated with their new ends already in place.
    invaliderCouture();
}

void t_couture::inverser() {
    // Reverses the seam's direction by exchanging data held per end: a seam going from segment 2
    // to segment 5 then goes from 5 to 2. The indices, corners, constraints and curve must turn
    // together, or an end would be read with the other end's constraint.
    std::swap(f_ip1, f_ip2);
    std::swap(f_indiceCoinAv1, f_indiceCoinAv2);
    std::swap(f_DroitFilAvant, f_DroitFilApres);
    t_dispoContraintes& d = f_dispoContraintes;
    std::swap(d.modeP1, d.modeP2);
    std::swap(d.AngleCstP1, d.AngleCstP2);
    std::swap(d.ratioP1, d.ratioP2);
    std::swap(d.longDevToP1, d.longDevToP2);
    std::swap(d.AngleP1, d.AngleP2);
    std::swap(d.RefAngleP1, d.RefAngleP2);
    std::swap(d.PatchDefP1Angle1, d.PatchDefP2Angle1);
    std::swap(d.PatchDefP1Distance, d.PatchDefP2Distance);
    std::swap(d.PatchDefP1Angle2, d.PatchDefP2Angle2);
    std::swap(d.VariablePosP1, d.VariablePosP2);
    std::swap(d.P1_idTypeElemRef, d.P2_idTypeElemRef);
    std::swap(d.P1_idElemRef, d.P2_idElemRef);
    std::swap(d.P1_idElemRefInterne, d.P2_idElemRefInterne);
    // The 3D ends do not move on the outline, they only trade roles, so a swap is enough and no
    // contour is needed.
    std::swap(f_pointDeb, f_pointFin);
    if (f_courbe)
        f_courbe->inverser();
    invaliderCouture();
}

bool t_couture::CalculerPointsDebFin(t_vect2 p_p1, t_vect2 p_p2) {
    // Places both ends on the parent's 3D outline using f_ip1 and f_ip2, which must already belong
    // to the points passed in. Without a contour or its polygon it returns false and leaves the
    // stored ends as they were.
    t_contour_zone* contour = Get_ContourParent();
    if (contour == nullptr || contour->Getpolygone() == nullptr)
        return false;
    const t_polygone_2d& projete = contour->Getpolygone_projete();
    const t_polygone_3d& polygone = *contour->Getpolygone();
    // Each end is computed in its own statement, so a failure on the first does not keep the
    // second from being updated. One end may thus be new while the result is false.
    const bool debOk = PointSurContour3d(projete, polygone, f_ip1, p_p1, f_pointDeb);
    const bool finOk = PointSurContour3d(projete, polygone, f_ip2, p_p2, f_pointFin);
    return debOk && finOk;
}

void t_couture::MemoriserCoinsZonePrec() {
    // The former snapshot goes first, so a seam created from a script, or one without a contour,
    // ends up with none rather than an outdated one.
    f_polyCoinsZonePrevPourReconstructionSelonContraintes.reset();
    if (f_CreeFromScript)
        return;
    if (t_contour_zone* contour = Get_ContourParent())
        f_polyCoinsZonePrevPourReconstructionSelonContraintes =
            std::make_unique<t_polygone_2d>(contour->Getcoins_projete());
}

t_contour_zone* t_couture::Get_ContourParent() const {
    if (f_parent == nullptr)
        return nullptr;
    // f_ContourNonFlatZone decides which of the zone's two contours the segment indices refer to,
    // so it must match the contour that f_ip1 and f_ip2 were computed on. The pointer belongs to
    // the zone, and callers here test it for null.
    return f_ContourNonFlatZone ? f_parent->Getcontour_zone() : f_parent->Getcontour();
}

void t_couture::get_indiceCoinAvantEtApres(int32_t& pv_coinAvantP1, int32_t& pv_coinAvantP2,
                                           int32_t& pv_coinApresP2, int32_t& pv_coinApresP1) const {
    const t_contour_zone* contour = Get_ContourParent();
    // Without a contour the four outputs are set to -1, so callers never read leftover values, and
    // the user is told.
    if (contour == nullptr) {
        pv_coinAvantP1 = -1;
        pv_coinAvantP2 = -1;
        pv_coinApresP2 = -1;
        pv_coinApresP1 = -1;
        ShowMessage(kMsgErreurIndicesCoinsCouture);
        return;
    }
    // The parameter order follows the outline rather than the ends: before P1, before P2, after
    // P2, after P1. Each call fills the before and after corners of one end.
    contour->get_indiceCoinAvantEtApres(f_ip1, pv_coinAvantP1, pv_coinApresP1);
    contour->get_indiceCoinAvantEtApres(f_ip2, pv_coinAvantP2, pv_coinApresP2);
}

void t_couture::AssignerIndicesCoinsAvP1P2() {
    // Only the corners before each end are stored; those after are received to satisfy the call
    // and dropped. With no contour both stored indices become -1.
    int32_t apresP1 = -1;
    int32_t apresP2 = -1;
    get_indiceCoinAvantEtApres(f_indiceCoinAv1, f_indiceCoinAv2, apresP2, apresP1);
}

// ---------------------------------------------------------------------------------------------
// Settings by kind and properties with effects
// ---------------------------------------------------------------------------------------------

void t_couture::NettoyerProprietesCoutureSelonType() {
    // Drops the settings that have no meaning for the current kind, so f_TypeCouture must be set
    // before the call. What is dropped is lost: returning to the former kind does not restore it.
    if (!kTypesLatte.Contains(f_TypeCouture)) {
        f_battenFSISettings.reset();
        f_BattenMechProp.reset();
        f_ListeBattenInternalPoints.reset();
    }
    if (f_TypeCouture != t_TypeCouture::H_Ris)
        f_listeReefEyeletProp.reset();
    if (f_TypeCouture != t_TypeCouture::H_Fenetre) {
        // The window polygons are emptied, not released, because the copy constructor dereferences
        // both pointers.
        f_polygoneFenetre->vider();
        f_listePolygoneFenetre->vider();
    }
    // Additional mass is kept for the batten kinds and also for H_Null, unlike the batten settings
    // above, which H_Null keeps only if kTypesLatte contains it.
    if (f_TypeCouture != t_TypeCouture::H_Null && !kTypesLatte.Contains(f_TypeCouture))
        f_additionalMassSettings.reset();
    // This kind has its export mode imposed, whatever was chosen before.
    if (f_TypeCouture == t_TypeCouture::H_KosmetikSeam)
        f_modeExportTraceDecoupeCouture = 1;
}

void t_couture::RemoveAdditionalMassSettingsIfEmpty() {
    // Turns an empty settings object into null, so that having no additional mass is represented
    // by the absence of the object.
    if (f_additionalMassSettings && f_additionalMassSettings->isEmpty())
        f_additionalMassSettings.reset();
}

float t_couture::Getcorde() const {
    // A seam without a curve has a chord of zero, so a caller dividing by the result must test it
    // first.
    return f_courbe ? f_courbe->GetLc() : 0.0f;
}

void t_couture::SetBattenMechProp(std::unique_ptr<t_BattenMechProp> p_value) {
    // Takes ownership and destroys the former properties; passing null removes them. Unlike the
    // batten length below, this does not invalidate the seam.
    f_BattenMechProp = std::move(p_value);
}

void t_couture::SetLongueurLatte(float p_value) {
    // Invalidates even when the value is unchanged, so setting it repeatedly costs a rebuild each
    // time.
    f_LongueurLatte = p_value;
    invaliderCouture();
}

void t_couture::SetmodeProjectionSurMaillagePanneau(bool p_value) {
    f_modeProjectionSurMaillagePanneau = p_value;
    invaliderCouture();
}

void t_couture::SetTypeCouture(t_TypeCouture p_value) {
    // The mesh colour is reset only on a real change of kind. Setting the same kind again, or
    // going from one kind of kTypesLatte to another, keeps the present colour, including one set
    // by other means. Going from H_Fenetre to H_CutAwayTack, for example, gives kCouleurCutAway.
    if (p_value != f_TypeCouture && !(kTypesLatte.Contains(p_value) && kTypesLatte.Contains(f_TypeCouture))) {
        switch (p_value) {
        case t_TypeCouture::H_FullBatten:
        case t_TypeCouture::H_Batten:
            f_couleurMaillage = kCouleurLatte;
            break;
        case t_TypeCouture::H_Slide:
            f_couleurMaillage = kCouleurSlide;
            break;
        case t_TypeCouture::H_CutAwayClew:
        case t_TypeCouture::H_CutAwayTack:
        case t_TypeCouture::H_CutAwayHead:
            f_couleurMaillage = kCouleurCutAway;
            break;
        default:
            f_couleurMaillage = kCouleurAutreTypeCouture;
            break;
        }
    }
    // Stored last because the test above compares the new kind with the former one. Neither the
    // cleaning by kind nor the invalidation is triggered here.
    f_TypeCouture = p_value;
}

} // namespace tv
