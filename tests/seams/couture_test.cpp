/*
 * Checks the seam object itself: how it is built on a zone, how its ends and corner indices are
 * found, and what copying, reversing, invalidating and cleaning up by kind do to its state. A
 * probe seam gives access to the inner fields, which the tests often preset by hand so that a
 * reset or a swap becomes visible. Two rules run through the tests: cached results carry a flag
 * that must fall when their inputs change, and a copy owns its settings but starts without caches.
 * Geometry on the sail surface plays no part here, so bare zones without a sail are enough.
 */
#include "seams/couture.h"

#include "seam_fixtures.h"

#include "curves/courbe_bezier.h"
#include "curves/courbe_cubik.h"
#include "curves/courbe_parabolik.h"
#include "curves/courbe_spolaire.h"
#include "rig/records/mech_props.h"
#include "support/float_matchers.h"
#include "support/recording_notifier.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace tv {
namespace {

using test::NearVec;
using test::SeamProbe;
using test::TestZone;

// For points that are recomputed through the outline or the curve. Values that are merely stored,
// copied or swapped are compared exactly.
constexpr float kTolCouture = 1e-5f;

// ---------------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------------

TEST(CoutureCreate, CurveKindGivesItsClassAndEveryOtherKindAParabola) {
    TestZone zone;
    // The class is held by reference because std::type_info cannot be copied.
    struct Case {
        t_type_courbe type;
        const std::type_info& classe;
    };
    const Case cases[] = {
        {t_type_courbe::parabolik, typeid(t_courbe_parabolik)},
        {t_type_courbe::cubik, typeid(t_courbe_cubik)},
        {t_type_courbe::bezier, typeid(t_courbe_bezier)},
        {t_type_courbe::spolaire, typeid(t_courbe_spolaire)},
        {t_type_courbe::geodesique, typeid(t_courbe_parabolik)},
        {t_type_courbe::polyline, typeid(t_courbe_parabolik)},
        {t_type_courbe::clampedSpline, typeid(t_courbe_parabolik)},
    };
    for (const Case& c : cases) {
        auto seam = SeamProbe::on(zone, c.type);
        // typeid applied to a reference of polymorphic type gives the class of the object behind
        // it, so the factory's choice is seen and not the base class.
        const t_courbe& curve = *seam->Getcourbe();
        EXPECT_EQ(typeid(curve), c.classe) << static_cast<int>(c.type);
    }
}

TEST(CoutureCreate, CurveRunsBetweenTheEndsWithTheChordTurnedLeft) {
    TestZone zone;
    // The chord goes from (1, 2) to (4, 5), that is (3, 3); turned left by a quarter it becomes
    // (-3, 3). Its length is the square root of 9 + 9. The numbers 0 and 4 are the outline
    // segments the ends belong to.
    const t_res_idpoly r = test::ends({1, 2}, 0, {4, 5}, 4);
    t_couture seam(&zone, r, 0.02f, t_type_courbe::cubik, kDispoContraintesDefaut, false, false, false, 60);
    const t_courbe& c = *seam.Getcourbe();
    EXPECT_EQ(c.GetPoint1(), (t_vect3{1, 2, 0}));
    EXPECT_EQ(c.GetPoint2(), (t_vect3{4, 5, 0}));
    EXPECT_EQ(c.Getvectdir(), (t_vect3{-3, 3, 0}));
    EXPECT_FLOAT_EQ(seam.Getcorde(), std::sqrt(18.0f));
    EXPECT_EQ(seam.Getip1(), 0);
    EXPECT_EQ(seam.Getip2(), 4);
    EXPECT_FLOAT_EQ(seam.Getrecouvrement(), 0.02f);

    // A zero chord gives no direction.
    t_couture point(&zone, test::ends({1, 1}, 0, {1, 1}, 0), 0, t_type_courbe::parabolik,
                    kDispoContraintesDefaut, false, false, false, 60);
    // With both ends at (1, 1) the direction must come out as exact zeros, not as the result of
    // dividing by a zero length.
    EXPECT_EQ(point.Getcourbe()->Getvectdir(), (t_vect3{0, 0, 0}));
}

TEST(CoutureCreate, DefaultsOfTheSettings) {
    TestZone zone;
    auto seam = SeamProbe::on(zone);
    // These starting values matter beyond construction: a copied seam is expected to return to the
    // same validity flag, signature and dart values whatever its source held.
    EXPECT_FALSE(seam->f_valide);
    EXPECT_EQ(seam->f_signature_Pano, -1);
    EXPECT_EQ(seam->Getvaleur_pince(), 0.0f);
    EXPECT_EQ(seam->f_position_pince, 0.5f);
    EXPECT_TRUE(seam->GetrecouADroite());
    EXPECT_TRUE(seam->GettraceRecous());
    EXPECT_EQ(seam->GetdoubleRecouLongueurUnit(), 1);
    EXPECT_EQ(seam->GetdoubleRecou2LongueurUnit(), 1);
    EXPECT_TRUE(seam->GetDroitFilAvant());
    EXPECT_TRUE(seam->GetDroitFilApres());
    EXPECT_FALSE(seam->GetdispoContraintesTgte1().Active);
    // A length of -1 stands for "not set"; the same mark is used below for references, indices and
    // modes without a choice.
    EXPECT_EQ(seam->GetLongueurLatte(), -1.0f);
    EXPECT_EQ(seam->GetParamLongueurLatte(), -1.0f);
    EXPECT_EQ(seam->GetRayonLatte(), 0.0125f);
    EXPECT_TRUE(seam->GetLatteCalibree());
    EXPECT_EQ(seam->GetTypeCouture(), t_TypeCouture::H_Null);
    EXPECT_EQ(seam->GetOffsetOeilletExtremitesRisLat(), 0.001f);
    EXPECT_EQ(seam->GetOffsetOeilletExtremitesRis2Lat(), 0.001f);
    EXPECT_EQ(seam->GetattachmentIdTypeElemRef(), -1);
    EXPECT_EQ(seam->GetattachmentIdElemRef(), -1);
    EXPECT_EQ(seam->GetPrintedTextHeight(), 0.01f);
    EXPECT_EQ(seam->GetcouleurMaillage(), (t_coulRGB{100, 100, 100}));
    EXPECT_EQ(seam->GetCutAwayModeTracage(), 1);
    EXPECT_EQ(seam->GetCutAwayParamPositionnementPtIntermediaire(), -1);
    EXPECT_EQ(seam->GetAdaptToSailEdge(), -1);
    EXPECT_EQ(seam->GetUVOutlineCurveType(), -1);
    EXPECT_EQ(seam->GetInternalPatchQuantity(), 1);
    EXPECT_EQ(seam->GetDeleteIfVarNegative(), 1.0f);
    EXPECT_TRUE(seam->GetUseMouldMarginForSurfaceProjection());
    EXPECT_TRUE(seam->GetAllowFibreOutsideOutline());
    // A seam with this default gets a polyline of 60 samples, being above the floor of 50.
    EXPECT_EQ(seam->Getprecision_polygone_specifique(), 60);
    // The list of window outlines exists from the start and is merely empty, whereas the optional
    // settings below are null until someone sets them, so callers must test those.
    EXPECT_EQ(seam->GetListePolygoneFenetre().GetCount(), 0);
    EXPECT_EQ(seam->GetWaveParams(), nullptr);
    EXPECT_EQ(seam->GetAdditionalMassSettings(), nullptr);
    EXPECT_EQ(seam->GetDispoContraintes(), kDispoContraintesDefaut);
    // Nothing is placed on the sail before it is asked for.
    EXPECT_EQ(seam->f_polygone3d, nullptr);
    // Both cache flags start low, so the first read does the placing.
    EXPECT_FALSE(seam->f_polygone3d_Ok);
    EXPECT_FALSE(seam->f_polygone2d_projection_ok);
}

TEST(CoutureCreate, StoredEndsLieOnTheOutlineAtTheirRatioAlongTheSegment) {
    TestZone zone;
    t_contour_zone& c = *zone.Getcontour();
    auto seam = SeamProbe::on(zone);
    // The probe's ends sit on segment 1 at a quarter of its length and on segment 4 at half. Tests
    // below rely on these places.
    EXPECT_THAT(seam->f_pointDeb, NearVec(test::on_outline(c, 1, 0.25f), kTolCouture));
    EXPECT_THAT(seam->f_pointFin, NearVec(test::on_outline(c, 4, 0.5f), kTolCouture));
    // Corners before the ends: the foot starts at corner 0, the leech at corner 1.
    EXPECT_EQ(seam->f_indiceCoinAv1, 0);
    EXPECT_EQ(seam->f_indiceCoinAv2, 1);

    // A point behind the segment's start stays behind it on the outline.
    const t_vect2 behind = test::on_projected(c, 2, -0.5f);
    // The ratio along the segment is measured from its start and carries its sign, so -0.5 is
    // neither clamped to 0 nor moved to the preceding segment. The end still refers to segment 4,
    // where ratio 1 is its far end.
    seam->Setip1(2);
    EXPECT_TRUE(seam->CalculerPointsDebFin(behind, test::on_projected(c, 4, 1.0f)));
    EXPECT_THAT(seam->f_pointDeb, NearVec(test::on_outline(c, 2, -0.5f), kTolCouture));
    EXPECT_THAT(seam->f_pointFin, NearVec(test::on_outline(c, 4, 1.0f), kTolCouture));
}

TEST(CoutureCreate, AnEndOffTheOutlineKeepsItsStoredPoint) {
    TestZone zone;
    t_contour_zone& c = *zone.Getcontour();
    auto seam = SeamProbe::on(zone);
    const t_vect3 before = seam->f_pointFin;
    // One index before the outline and two past its end. An index that names no segment makes the
    // call return false, but only for the end it concerns.
    for (int32_t outside : {-1, 10, 99}) {
        seam->Setip2(outside);
        EXPECT_FALSE(
            seam->CalculerPointsDebFin(test::on_projected(c, 0, 0.5f), test::on_projected(c, 5, 0.5f)));
        // The start is still updated. The given point is half way along segment 0, but ip1 is 1,
        // so it is measured from the start of segment 1 and falls half a segment behind it: ratio
        // -0.5.
        EXPECT_THAT(seam->f_pointDeb, NearVec(test::on_outline(c, 1, -0.5f), kTolCouture)) << outside;
        EXPECT_EQ(seam->f_pointFin, before) << outside;
    }
    // Without a zone nothing moves.
    seam->SetParent(nullptr);
    // The index is made valid again, so that the missing zone is the only reason left for the
    // refusal.
    seam->Setip2(4);
    EXPECT_FALSE(seam->CalculerPointsDebFin({0, 0}, {1, 1}));
    EXPECT_EQ(seam->f_pointFin, before);
}

TEST(CoutureCreate, CornerSnapshotIsTakenUnlessAScriptLaidTheSeam) {
    TestZone zone;
    auto seam = SeamProbe::on(zone);
    // The snapshot keeps the zone's projected corners as they were when the seam was laid. It is
    // the seam's own object, equal in content to the zone's list.
    ASSERT_NE(seam->f_polyCoinsZonePrevPourReconstructionSelonContraintes, nullptr);
    const t_polygone_2d& coins = zone.Getcontour()->Getcoins_projete();
    EXPECT_EQ(seam->f_polyCoinsZonePrevPourReconstructionSelonContraintes->Elements(), coins.Elements());

    // The third argument marks the seam as laid by a script. Such a seam holds no snapshot, so
    // code that uses the corners must allow for null.
    auto scripted = SeamProbe::on(zone, t_type_courbe::parabolik, true);
    EXPECT_EQ(scripted->f_polyCoinsZonePrevPourReconstructionSelonContraintes, nullptr);
}

// ---------------------------------------------------------------------------------------------
// The zone's outline and its corners
// ---------------------------------------------------------------------------------------------

TEST(CoutureZone, NonFlatZoneSeamsLiveOnTheZonesOwnOutline) {
    TestZone zone;
    auto seam = SeamProbe::on(zone);
    EXPECT_EQ(seam->Get_ContourParent(), zone.f_contour_zone.get());
    // Giving the zone a current outline changes the answer for a seam that already exists: the
    // outline is looked up on each call and not remembered from construction.
    zone.f_contour_courant = test::contour_through({{0, 0, 0}, {5, 0, 0}, {0, 9, 0}}, {1, 1, 1});
    EXPECT_EQ(seam->Get_ContourParent(), zone.f_contour_courant.get());
    t_couture own(&zone, test::ends({0, 0}, 0, {1, 1}, 1), 0, t_type_courbe::parabolik,
                  kDispoContraintesDefaut, false, true, false, 60);
    // The flag passed just after the script flag ties the seam to the zone's own outline, even
    // while a current outline is present.
    EXPECT_EQ(own.Get_ContourParent(), zone.f_contour_zone.get());
}

TEST(CoutureZone, CornersAroundEachEnd) {
    TestZone zone;
    auto seam = SeamProbe::on(zone);
    int32_t avP1 = 0, avP2 = 0, apP2 = 0, apP1 = 0;
    // Mind the order of the outputs: before P1, before P2, after P2, after P1. They run round the
    // seam and not in pairs, and since all are plain integers a swapped argument would compile
    // unnoticed.
    seam->get_indiceCoinAvantEtApres(avP1, avP2, apP2, apP1);
    // The start on segment 1 lies between corners 0 and 1, the finish on segment 4 between corners
    // 1 and 2.
    EXPECT_EQ(avP1, 0);
    EXPECT_EQ(apP1, 1);
    EXPECT_EQ(avP2, 1);
    EXPECT_EQ(apP2, 2);
    // An end on the luff lies between the head and the tack.
    seam->Setip2(8);
    // Recomputes the stored corner indices from the current ip1 and ip2. Segment 8 comes after the
    // last corner, number 3, so the corner following it is number 0 again.
    seam->AssignerIndicesCoinsAvP1P2();
    EXPECT_EQ(seam->f_indiceCoinAv2, 3);
}

TEST(CoutureZone, WithoutZoneTheCornersAreUnknownAndTheUserIsTold) {
    // Created before the failing call, so that the message is caught here instead of being shown.
    test::RecordingNotifier notifier;
    TestZone zone;
    auto seam = SeamProbe::on(zone);
    seam->SetParent(nullptr);
    // Starting from 5 proves that all four outputs are written with -1 and not just left alone.
    int32_t avP1 = 5, avP2 = 5, apP2 = 5, apP1 = 5;
    seam->get_indiceCoinAvantEtApres(avP1, avP2, apP2, apP1);
    EXPECT_EQ((std::vector<int32_t>{avP1, avP2, apP2, apP1}), (std::vector<int32_t>{-1, -1, -1, -1}));
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_EQ(notifier.messages[0],
              "Error : Seam corner index assignation\r\nPlease report this error to the support service");

    // The stored indices follow the same rule and become -1. Code that uses them to index the
    // corners has to check for it first.
    seam->AssignerIndicesCoinsAvP1P2();
    EXPECT_EQ(seam->f_indiceCoinAv1, -1);
    EXPECT_EQ(seam->f_indiceCoinAv2, -1);
}

// ---------------------------------------------------------------------------------------------
// Copy
// ---------------------------------------------------------------------------------------------

// Every owned object present, the caches filled and the reset fields set.
void fill(SeamProbe& p_seam, ISeamZone& p_zone) {
    // Many fields are written directly, because some public setters invalidate the seam and would
    // undo the state being prepared.
    p_seam.f_additionalMassSettings = std::make_unique<t_additionalMassSettings>();
    p_seam.f_additionalMassSettings->f_LinearMassKGpM = 0.2f;
    p_seam.SetBattenMechProp(std::make_unique<t_BattenMechProp>());
    p_seam.f_battenFSISettings = std::make_unique<t_battenFSISettings>();
    p_seam.f_battenFSISettings->f_NonSlidingBatten = true;
    p_seam.SetAdditionalSeamFSISettings(std::make_unique<t_additionalSeamFSISettings>());
    p_seam.f_WaveParams = std::make_unique<t_WaveParams>();
    p_seam.f_WaveParams->f_waveMode = 0;
    p_seam.f_PanelTakeUpParams = std::make_unique<t_PanelTakeUpParams>();
    p_seam.f_listeReefEyeletProp = std::make_unique<t_listeReefEyeletProp>();
    p_seam.f_listeReefEyeletProp->ajouter(std::make_unique<t_reefEyeletProp>());
    p_seam.f_ListeLienPointCourbeExterne = std::make_unique<t_ListeLienPointCourbeExterne>();
    p_seam.f_ListeVariablePointControle = std::make_unique<t_ListeVariablePointControle>();
    p_seam.f_ListeBattenInternalPoints = std::make_unique<t_listeBattenInternalPoint>();
    p_seam.f_ListeBattenInternalPoints->ajouter(std::make_unique<t_BattenInternalPoint>());
    p_seam.f_polygoneFenetre->Ajouter({1, 2});
    p_seam.GetListePolygoneFenetre().Ajouter(std::make_unique<t_polygone_2d>());
    // The dart curve is a separate object made from the main one; the seam takes ownership of it.
    p_seam.Setcourbe_pince(p_seam.Getcourbe()->get_copy());
    // The reference is itself a probe seam on the same zone, which lets the copy test check that
    // its class survives. It needs a name of its own to be recognised after copying.
    p_seam.f_GeodesikReference = SeamProbe::on(p_zone);
    p_seam.f_GeodesikReference->SetCurveID("reference");
    // The caches are filled after the setters above have run, so none of those can clear them.
    // Their content is arbitrary: one point and one null triangle are enough to tell full from
    // empty.
    p_seam.f_polygone3d = std::make_unique<t_polygone_3d>();
    p_seam.f_polygone3d->ajouter({1, 1, 1});
    p_seam.f_polygone3d_Ok = true;
    p_seam.f_refTrianglesSurface.push_back(nullptr);
    p_seam.f_polygone2d_projection = std::make_unique<t_polygone_2d>();
    p_seam.f_polygone2d_projection_ok = true;
    p_seam.f_maillage_3d_ok = true;
    p_seam.f_LongueurLatteOrElemMesuree = 1.5f;
    p_seam.f_LongueurLatteOrElemMesuree_ok = true;
    // From here on each value differs from its default, for example 7 against -1 and 0.7 against
    // 0.5, so a copy that failed to reset one would be noticed.
    p_seam.f_valide = true;
    p_seam.f_signature_Pano = 7;
    p_seam.f_valeur_pince = 0.3f;
    p_seam.f_position_pince = 0.7f;
    p_seam.f_PointDebAncreSurContourEtendu = true;
    p_seam.f_PointFinAncreSurContourEtendu = true;
}

TEST(CoutureCopie, SettingsComeAlongAndEveryOwnedObjectIsCopiedDeeply) {
    TestZone zone;
    auto source = SeamProbe::on(zone, t_type_courbe::bezier);
    fill(*source, zone);
    source->SetTypeCouture(t_TypeCouture::H_Fenetre);
    source->SetCurveID("W1");
    source->SetLongueurLatte(1.25f);
    source->SetVariableEspacementPenons("spacing");
    int marker = 0;
    // The script source is a plain pointer the seam does not own; the address of a local variable
    // is enough to follow it.
    source->SetScriptSource(&marker);

    // The copy comes back as a base class pointer. The cast succeeds only if copying keeps the
    // class of the source, and copy_base remains the owner while copy merely looks at the object.
    auto copy_base = source->get_copie();
    auto* copy = dynamic_cast<SeamProbe*>(copy_base.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTypeCouture(), t_TypeCouture::H_Fenetre);
    EXPECT_EQ(copy->GetCurveID(), "W1");
    EXPECT_EQ(copy->GetLongueurLatte(), 1.25f);
    EXPECT_EQ(copy->GetVariableEspacementPenons(), "spacing");
    // The zone and the script source are shared between source and copy; both must outlive them.
    // What the seam owns is duplicated, as checked below.
    EXPECT_EQ(copy->GetParent(), &zone);
    EXPECT_EQ(copy->GetScriptSource(), &marker);
    EXPECT_EQ(copy->GetDispoContraintes(), source->GetDispoContraintes());
    EXPECT_EQ(copy->f_indiceCoinAv2, source->f_indiceCoinAv2);

    // Two seams sharing one curve would move together when either has its ends changed, so the
    // copy needs its own, of the same class.
    EXPECT_NE(copy->Getcourbe(), source->Getcourbe());
    EXPECT_EQ(typeid(*copy->Getcourbe()), typeid(t_courbe_bezier));
    EXPECT_NE(copy->Getcourbe_pince(), nullptr);
    EXPECT_NE(copy->Getcourbe_pince(), source->Getcourbe_pince());
    EXPECT_EQ(copy->f_polygoneFenetre->Elements(), source->f_polygoneFenetre->Elements());
    EXPECT_EQ(copy->GetListePolygoneFenetre().GetCount(), 1);
    EXPECT_NE(&copy->GetListePolygoneFenetre(), &source->GetListePolygoneFenetre());
    ASSERT_NE(copy->f_polyCoinsZonePrevPourReconstructionSelonContraintes, nullptr);
    EXPECT_NE(copy->f_polyCoinsZonePrevPourReconstructionSelonContraintes,
              source->f_polyCoinsZonePrevPourReconstructionSelonContraintes);

    // True when the copy holds an object and it is not the source's. Comparing addresses alone
    // would accept a copy that lost the object.
    auto deep = [](const auto& a, const auto& b) { return a != nullptr && a.get() != b.get(); };
    EXPECT_TRUE(deep(copy->f_additionalMassSettings, source->f_additionalMassSettings));
    EXPECT_EQ(copy->f_additionalMassSettings->f_LinearMassKGpM, 0.2f);
    EXPECT_NE(copy->GetBattenMechProp(), nullptr);
    EXPECT_NE(copy->GetBattenMechProp(), source->GetBattenMechProp());
    EXPECT_TRUE(deep(copy->f_battenFSISettings, source->f_battenFSISettings));
    EXPECT_TRUE(copy->f_battenFSISettings->f_NonSlidingBatten);
    EXPECT_NE(copy->GetAdditionalSeamFSISettings(), source->GetAdditionalSeamFSISettings());
    EXPECT_TRUE(deep(copy->f_WaveParams, source->f_WaveParams));
    EXPECT_EQ(copy->f_WaveParams->f_waveMode, 0);
    EXPECT_TRUE(deep(copy->f_PanelTakeUpParams, source->f_PanelTakeUpParams));
    EXPECT_TRUE(deep(copy->f_listeReefEyeletProp, source->f_listeReefEyeletProp));
    EXPECT_EQ(copy->f_listeReefEyeletProp->GetCount(), 1);
    EXPECT_TRUE(deep(copy->f_ListeLienPointCourbeExterne, source->f_ListeLienPointCourbeExterne));
    EXPECT_TRUE(deep(copy->f_ListeVariablePointControle, source->f_ListeVariablePointControle));
    EXPECT_TRUE(deep(copy->f_ListeBattenInternalPoints, source->f_ListeBattenInternalPoints));
    EXPECT_EQ(copy->f_ListeBattenInternalPoints->GetCount(), 1);

    // The geodesic reference is a copy of its own, of the reference's class.
    ASSERT_TRUE(deep(copy->f_GeodesikReference, source->f_GeodesikReference));
    // The reference must be copied through its real class. Copying it as a plain seam would cut
    // off whatever the derived class adds.
    EXPECT_EQ(typeid(*copy->f_GeodesikReference), typeid(SeamProbe));
    EXPECT_EQ(copy->f_GeodesikReference->GetCurveID(), "reference");
}

TEST(CoutureCopie, ACopyStartsWithoutCachesDartOrMeasuredLength) {
    TestZone zone;
    auto source = SeamProbe::on(zone);
    fill(*source, zone);
    // Uses the copy constructor directly; the resets belong to it and not to get_copie alone.
    SeamProbe copy(*source);
    EXPECT_FALSE(copy.f_valide);
    EXPECT_EQ(copy.f_signature_Pano, -1);
    // The dart's size and position go back to their defaults although the dart curve itself is
    // copied, as the previous test shows.
    EXPECT_EQ(copy.Getvaleur_pince(), 0.0f);
    EXPECT_EQ(copy.f_position_pince, 0.5f);
    EXPECT_EQ(copy.f_polygone3d, nullptr);
    EXPECT_FALSE(copy.f_polygone3d_Ok);
    EXPECT_TRUE(copy.f_refTrianglesSurface.empty());
    EXPECT_EQ(copy.f_polygone2d_projection, nullptr);
    EXPECT_FALSE(copy.f_polygone2d_projection_ok);
    EXPECT_FALSE(copy.f_maillage_3d_ok);
    // Only the measured length is forgotten. The length set by the user is a setting and travels
    // with the copy.
    EXPECT_FALSE(copy.f_LongueurLatteOrElemMesuree_ok);
    // The marks for ends anchored on the extended outline are dropped as well, so code that needs
    // them must set them again on the copy.
    EXPECT_FALSE(copy.f_PointDebAncreSurContourEtendu);
    EXPECT_FALSE(copy.f_PointFinAncreSurContourEtendu);
}

TEST(CoutureCopie, StoredEndsAreRecomputedFromTheCopiedCurve) {
    TestZone zone;
    t_contour_zone& c = *zone.Getcontour();
    auto source = SeamProbe::on(zone);
    // Points that fit neither end of the curve. If the copy simply took them over, they would show
    // up in the checks below.
    source->f_pointDeb = {9, 9, 9};
    source->f_pointFin = {8, 8, 8};
    SeamProbe copy(*source);
    EXPECT_THAT(copy.f_pointDeb, NearVec(test::on_outline(c, 1, 0.25f), kTolCouture));
    EXPECT_THAT(copy.f_pointFin, NearVec(test::on_outline(c, 4, 0.5f), kTolCouture));

    // Ends off the outline keep the copied points.
    source->Setip1(-1);
    // With ip1 at -1 the start cannot be placed on the outline, so the recomputation leaves the
    // point that was copied first. Copying the stored ends before recomputing them is what makes
    // this work.
    SeamProbe off(*source);
    EXPECT_EQ(off.f_pointDeb, (t_vect3{9, 9, 9}));
}

// ---------------------------------------------------------------------------------------------
// Ends, reversal and invalidation
// ---------------------------------------------------------------------------------------------

TEST(CoutureEnds, SetP1P2MovesTheCurveAndTheDartAndInvalidates) {
    TestZone zone;
    auto seam = SeamProbe::on(zone);
    // The dart curve starts with ends of its own, unlike those of the seam, so that the move to
    // the common ends can be seen.
    seam->Setcourbe_pince(
        std::make_unique<t_courbe_parabolik>(t_vect3{}, t_vect3{1, 0, 0}, t_vect3{0, 1, 0}));
    const t_vect3 deb = seam->f_pointDeb;
    seam->f_polygone3d_Ok = true;
    seam->f_LongueurLatteOrElemMesuree_ok = true;
    // The new chord is (2, 1), which turned left gives the direction (-1, 2) expected on both
    // curves.
    seam->set_p1_p2({1, 1}, {3, 2}, 2, 5);
    EXPECT_EQ(seam->Getip1(), 2);
    EXPECT_EQ(seam->Getip2(), 5);
    for (const t_courbe* c : {seam->Getcourbe(), seam->Getcourbe_pince()}) {
        EXPECT_EQ(c->GetPoint1(), (t_vect3{1, 1, 0}));
        EXPECT_EQ(c->GetPoint2(), (t_vect3{3, 2, 0}));
        EXPECT_EQ(c->Getvectdir(), (t_vect3{-1, 2, 0}));
    }
    // Both flags were raised by hand above; the polyline and the measured length depend on the
    // ends and must fall with them.
    EXPECT_FALSE(seam->f_polygone3d_Ok);
    EXPECT_FALSE(seam->f_LongueurLatteOrElemMesuree_ok);
    // The stored ends and the corners are left for the caller.
    EXPECT_EQ(seam->f_pointDeb, deb);
    // After moving the ends, a caller that needs the stored points or corners has to call
    // CalculerPointsDebFin and AssignerIndicesCoinsAvP1P2 itself.
    EXPECT_EQ(seam->f_indiceCoinAv1, 0);
}

// Distinct values at both ends of everything reversal touches or must not touch.
void fill_ends(SeamProbe& p_seam) {
    // Where both ends are set, their values differ; where only one is set, the other keeps its
    // default. Either way a field that was not exchanged is told from one that was.
    t_dispoContraintes& d = p_seam.f_dispoContraintes;
    d.ContraintesActives = true;
    d.modeP1 = 1;
    d.modeP2 = 2;
    d.AngleCstP1 = true;
    d.ratioP1 = 0.1f;
    d.ratioP2 = 0.2f;
    d.longDevToP1 = 1.1f;
    d.longDevToP2 = 1.2f;
    d.AngleP1 = 0.3f;
    d.AngleP2 = -0.3f;
    d.RefAngleP1 = 3;
    d.RefAngleP2 = 4;
    d.PatchDefP1Angle1 = 0.4f;
    d.PatchDefP1Distance = 0.5f;
    d.PatchDefP2Angle2 = 0.6f;
    d.SpreaderPatchDefSpreaderID = 2;
    d.SpreaderPatchDefFrontOffsetRelative = 0.25f;
    d.SpreaderPatchDefLowerSideAngle = 0.75f;
    d.VariablePosP1 = "v1";
    d.VariablePosP2 = "v2";
    d.P1_idTypeElemRef = 1;
    d.P2_idElemRef = 3;
    d.P1_idElemRefInterne = 2;
    // The tangent constraints are numbered 1 and 2 like the ends, but reversal is expected to
    // leave them in place, so they too get unequal values.
    p_seam.SetdispoContraintesTgte1({true, 1, 0.5f, 2.0f});
    p_seam.SetdispoContraintesTgte2({false, 2, 0.25f, 3.0f});
    p_seam.SetDroitFilAvant(false);
    p_seam.SetrecouADroite(false);
    p_seam.f_PointDebAncreSurContourEtendu = true;
}

TEST(CoutureEnds, InverserSwapsTheEndDataAndLeavesTheRest) {
    TestZone zone;
    auto seam = SeamProbe::on(zone);
    fill_ends(*seam);
    // A copy serves as the record of the old state. Since copying recomputes the stored ends and
    // drops the anchoring marks, those two are not compared with it: the points are saved
    // separately below and the mark is checked against a literal.
    const SeamProbe before(*seam);
    const t_vect3 deb = seam->f_pointDeb;
    const t_vect3 fin = seam->f_pointFin;

    seam->inverser();
    const t_dispoContraintes& d = seam->GetDispoContraintes();
    const t_dispoContraintes& b = before.GetDispoContraintes();
    EXPECT_EQ(seam->Getip1(), before.Getip2());
    EXPECT_EQ(seam->f_indiceCoinAv1, before.f_indiceCoinAv2);
    // The flag before the seam was set to false and the one after it kept its default of true, so
    // the reversal exchanges them.
    EXPECT_TRUE(seam->GetDroitFilAvant());
    EXPECT_FALSE(seam->GetDroitFilApres());
    EXPECT_EQ(seam->f_pointDeb, fin);
    EXPECT_EQ(seam->f_pointFin, deb);
    EXPECT_EQ(d.modeP1, b.modeP2);
    EXPECT_EQ(d.AngleCstP2, b.AngleCstP1);
    EXPECT_EQ(d.ratioP1, b.ratioP2);
    EXPECT_EQ(d.longDevToP2, b.longDevToP1);
    EXPECT_EQ(d.AngleP1, b.AngleP2);
    EXPECT_EQ(d.RefAngleP2, b.RefAngleP1);
    // Here the P number changes and the angle number stays: P1Angle1 goes to P2Angle1, and
    // P2Angle2 goes to P1Angle2. Exchanging Angle1 with Angle2 as well would be a different
    // result.
    EXPECT_EQ(d.PatchDefP2Angle1, b.PatchDefP1Angle1);
    EXPECT_EQ(d.PatchDefP2Distance, b.PatchDefP1Distance);
    EXPECT_EQ(d.PatchDefP1Angle2, b.PatchDefP2Angle2);
    EXPECT_EQ(d.VariablePosP1, "v2");
    EXPECT_EQ(d.P2_idTypeElemRef, b.P1_idTypeElemRef);
    EXPECT_EQ(d.P1_idElemRef, b.P2_idElemRef);
    EXPECT_EQ(d.P2_idElemRefInterne, b.P1_idElemRefInterne);
    // Not exchanged.
    EXPECT_TRUE(d.ContraintesActives);
    EXPECT_EQ(d.SpreaderPatchDefSpreaderID, 2);
    EXPECT_EQ(d.SpreaderPatchDefFrontOffsetRelative, 0.25f);
    EXPECT_EQ(d.SpreaderPatchDefLowerSideAngle, 0.75f);
    // These stay with their number, not with the end, so after a reversal number 1 no longer goes
    // with the same physical end of the seam.
    EXPECT_EQ(seam->GetdispoContraintesTgte1(), before.GetdispoContraintesTgte1());
    EXPECT_EQ(seam->GetdispoContraintesTgte2(), before.GetdispoContraintesTgte2());
    // The anchoring mark remains on the start although the start is now the other end, and the
    // overlap keeps its side flag.
    EXPECT_TRUE(seam->f_PointDebAncreSurContourEtendu);
    EXPECT_FALSE(seam->GetrecouADroite());
    // The curve runs the other way.
    EXPECT_EQ(seam->Getcourbe()->GetPoint1(), before.Getcourbe()->GetPoint2());

    // Reversing twice must give back the starting state. The settings, indices and stored points
    // are only exchanged and so match exactly; the curve's point is compared within a tolerance.
    seam->inverser();
    EXPECT_EQ(seam->GetDispoContraintes(), before.GetDispoContraintes());
    EXPECT_EQ(seam->Getip1(), before.Getip1());
    EXPECT_EQ(seam->Getip2(), before.Getip2());
    EXPECT_EQ(seam->f_indiceCoinAv1, before.f_indiceCoinAv1);
    EXPECT_EQ(seam->f_indiceCoinAv2, before.f_indiceCoinAv2);
    EXPECT_FALSE(seam->GetDroitFilAvant());
    EXPECT_TRUE(seam->GetDroitFilApres());
    EXPECT_EQ(seam->f_pointDeb, deb);
    EXPECT_EQ(seam->f_pointFin, fin);
    EXPECT_THAT(seam->Getcourbe()->GetPoint1(), NearVec(before.Getcourbe()->GetPoint1(), kTolCouture));
}

TEST(CoutureInvalidation, InvalidationFreesThePolylinesAndKeepsTheMesh) {
    TestZone zone;
    auto seam = SeamProbe::on(zone);
    fill(*seam, zone);
    // Full invalidation: the polylines are freed, the triangle list is emptied and the flags of
    // everything derived from the curve are lowered.
    seam->invaliderCouture();
    EXPECT_FALSE(seam->f_valide);
    EXPECT_EQ(seam->f_polygone3d, nullptr);
    EXPECT_TRUE(seam->f_refTrianglesSurface.empty());
    EXPECT_FALSE(seam->f_polygone3d_Ok);
    EXPECT_EQ(seam->f_polygone2d_projection, nullptr);
    EXPECT_FALSE(seam->f_polygone2d_projection_ok);
    EXPECT_FALSE(seam->f_maillage_3d_ok);
    EXPECT_FALSE(seam->f_LongueurLatteOrElemMesuree_ok);

    // The flags are raised again by hand to test the lighter call. It lowers only the mesh flag,
    // so a change of appearance does not cost a new placement of the samples.
    seam->f_polygone3d_Ok = true;
    seam->f_maillage_3d_ok = true;
    seam->invaliderRepresentation3dCouture();
    EXPECT_FALSE(seam->f_maillage_3d_ok);
    EXPECT_TRUE(seam->f_polygone3d_Ok);
}

// ---------------------------------------------------------------------------------------------
// Properties with effects
// ---------------------------------------------------------------------------------------------

TEST(CoutureProperties, WritersWithEffects) {
    TestZone zone;
    auto seam = SeamProbe::on(zone);

    // Stored and invalidated.
    const std::vector<std::function<void()>> invalidating = {
        [&] { seam->SetLongueurLatte(1.5f); }, [&] { seam->SetmodeProjectionSurMaillagePanneau(true); }};
    // Each writer runs with both flags raised again, so that one writer's invalidation cannot hide
    // that another does none.
    for (const auto& write : invalidating) {
        seam->f_polygone3d_Ok = true;
        seam->f_LongueurLatteOrElemMesuree_ok = true;
        write();
        EXPECT_FALSE(seam->f_polygone3d_Ok);
        EXPECT_FALSE(seam->f_LongueurLatteOrElemMesuree_ok);
    }
    EXPECT_EQ(seam->GetLongueurLatte(), 1.5f);
    EXPECT_TRUE(seam->GetmodeProjectionSurMaillagePanneau());

    // Plain writers store and do nothing else.
    seam->f_polygone3d_Ok = true;
    // None of these three may touch the cached polyline, or each edit would cause the samples to
    // be placed again.
    seam->Setrecouvrement(0.03f);
    seam->SetUseGeodesikAsReference(true);
    seam->SetType_Couture_Patch_Interne(2);
    EXPECT_TRUE(seam->f_polygone3d_Ok);
    EXPECT_EQ(seam->Getrecouvrement(), 0.03f);

    seam->SetAncragePossibleSurContourEtendu(true);
    EXPECT_TRUE(seam->GetAncragePossibleSurContourEtendu());
    // The setter drives a second field, in both directions: allowing the extended outline also
    // puts the seam in the projection plane, and withdrawing it takes the seam out again.
    EXPECT_TRUE(seam->f_CoutureDansPlanProjection);
    seam->SetAncragePossibleSurContourEtendu(false);
    EXPECT_FALSE(seam->f_CoutureDansPlanProjection);

    // Each writer changes one member inside the constraint records. The values differ, so a write
    // to the wrong end would be seen, and the last one must raise only the second tangent
    // constraint.
    seam->SetDispoContrainteP1(4);
    seam->SetDispoContrainteP2(22);
    seam->SetDispoContrainteAglCstP2(true);
    seam->SetDispoContrainteRefAngleP1(9);
    seam->SetDispoContraintesTgte2Active(true);
    EXPECT_EQ(seam->GetDispoContraintes().modeP1, 4);
    EXPECT_EQ(seam->GetDispoContraintes().modeP2, 22);
    EXPECT_TRUE(seam->GetDispoContraintes().AngleCstP2);
    EXPECT_EQ(seam->GetDispoContraintes().RefAngleP1, 9);
    EXPECT_TRUE(seam->GetdispoContraintesTgte2().Active);
    EXPECT_FALSE(seam->GetdispoContraintesTgte1().Active);

    // Puts both ends back to mode 0, here from 4 and 22.
    seam->ToutHomothetic(&zone);
    EXPECT_EQ(seam->GetDispoContraintes().modeP1, 0);
    EXPECT_EQ(seam->GetDispoContraintes().modeP2, 0);
}

TEST(CoutureProperties, KindColours) {
    TestZone zone;
    struct Case {
        t_TypeCouture type;
        t_coulRGB colour;
    };
    // Batten kinds, slides and cut-aways have a colour of their own; the other kinds listed get
    // white. A seam whose kind was never set has the grey 100, 100, 100 instead.
    const Case cases[] = {
        {t_TypeCouture::H_FullBatten, {89, 64, 64}},  {t_TypeCouture::H_Batten, {89, 64, 64}},
        {t_TypeCouture::H_Slide, {26, 26, 26}},       {t_TypeCouture::H_CutAwayClew, {255, 0, 26}},
        {t_TypeCouture::H_CutAwayTack, {255, 0, 26}}, {t_TypeCouture::H_CutAwayHead, {255, 0, 26}},
        {t_TypeCouture::H_Ris, {255, 255, 255}},      {t_TypeCouture::H_Fenetre, {255, 255, 255}},
        {t_TypeCouture::H_Sangle, {255, 255, 255}},
    };
    for (const Case& c : cases) {
        // A new seam for each row, because the colour given depends on the kind the seam had
        // before.
        auto seam = SeamProbe::on(zone);
        seam->SetTypeCouture(c.type);
        EXPECT_EQ(seam->GetTypeCouture(), c.type);
        EXPECT_EQ(seam->GetcouleurMaillage(), c.colour) << static_cast<int>(c.type);
    }

    // The same kind again and a change between the batten kinds keep the colour.
    auto seam = SeamProbe::on(zone);
    seam->SetcouleurMaillage({1, 2, 3});
    // H_Null is the kind a new seam already has, so nothing changes and the user's colour
    // survives.
    seam->SetTypeCouture(t_TypeCouture::H_Null);
    EXPECT_EQ(seam->GetcouleurMaillage(), (t_coulRGB{1, 2, 3}));
    seam->SetTypeCouture(t_TypeCouture::H_Batten);
    // The change to a batten has just set the batten colour, so the user's colour must be written
    // again before trying the next change.
    seam->SetcouleurMaillage({1, 2, 3});
    seam->SetTypeCouture(t_TypeCouture::H_FullBatten);
    EXPECT_EQ(seam->GetcouleurMaillage(), (t_coulRGB{1, 2, 3}));
    // Leaving the batten kinds is a real change and replaces the user's colour with that of the
    // new kind.
    seam->SetTypeCouture(t_TypeCouture::H_Slide);
    EXPECT_EQ(seam->GetcouleurMaillage(), (t_coulRGB{26, 26, 26}));
}

// ---------------------------------------------------------------------------------------------
// Settings kept by kind
// ---------------------------------------------------------------------------------------------

TEST(CoutureNettoyage, EachKindKeepsItsOwnSettings) {
    TestZone zone;
    using T = t_TypeCouture;
    // Each flag tells whether that group of settings is still there after the cleanup; exportMode
    // is the value expected then.
    struct Case {
        T type;
        bool batten;
        bool reef;
        bool window;
        bool mass;
        int8_t exportMode;
    };
    // Only battens keep the batten settings, only H_Ris the eyelets and only H_Fenetre the
    // outlines. Additional mass stays for H_Null and the two batten kinds. The export mode starts
    // at 5 in each row and only H_KosmetikSeam forces it to 1.
    const Case cases[] = {
        {T::H_Null, false, false, false, true, 5},          {T::H_Ris, false, true, false, false, 5},
        {T::H_Fenetre, false, false, true, false, 5},       {T::H_FullBatten, true, false, false, true, 5},
        {T::H_Batten, true, false, false, true, 5},         {T::H_Slide, false, false, false, false, 5},
        {T::H_KosmetikSeam, false, false, false, false, 1}, {T::H_Penon, false, false, false, false, 5},
    };
    for (const Case& c : cases) {
        auto seam = SeamProbe::on(zone);
        // Gives each seam every group of settings at once, so whatever is missing afterwards was
        // removed by the cleanup.
        fill(*seam, zone);
        seam->SetmodeExportTraceDecoupeCouture(5);
        // The kind has to be set before the cleanup, which reads it to decide what goes. Setting
        // the kind is a separate step, so a user can change it and change it back without loss as
        // long as no cleanup runs between.
        seam->SetTypeCouture(c.type);
        seam->NettoyerProprietesCoutureSelonType();
        const int kind = static_cast<int>(c.type);
        EXPECT_EQ(seam->GetBattenFSISettings() != nullptr, c.batten) << kind;
        EXPECT_EQ(seam->GetBattenMechProp() != nullptr, c.batten) << kind;
        EXPECT_EQ(seam->GetListeBattenInternalPoints() != nullptr, c.batten) << kind;
        EXPECT_EQ(seam->GetListeReefEyeletProp() != nullptr, c.reef) << kind;
        // Window outlines are emptied, never freed.
        EXPECT_EQ(seam->f_polygoneFenetre->GetCount(), c.window ? 1 : 0) << kind;
        EXPECT_EQ(seam->GetListePolygoneFenetre().GetCount(), c.window ? 1 : 0) << kind;
        // The settings prepared by fill hold a linear mass of 0.2, so they are not empty; where
        // they disappear it is because of the kind.
        EXPECT_EQ(seam->GetAdditionalMassSettings() != nullptr, c.mass) << kind;
        EXPECT_EQ(seam->GetmodeExportTraceDecoupeCouture(), c.exportMode) << kind;
        // What no kind cleans up stays.
        EXPECT_NE(seam->GetWaveParams(), nullptr) << kind;
        EXPECT_NE(seam->GetAdditionalSeamFSISettings(), nullptr) << kind;
    }
}

TEST(CoutureNettoyage, EmptyMassSettingsAreFreed) {
    TestZone zone;
    auto seam = SeamProbe::on(zone);
    // Calling it without any settings is allowed and leaves the pointer null.
    seam->RemoveAdditionalMassSettingsIfEmpty();
    EXPECT_EQ(seam->GetAdditionalMassSettings(), nullptr);

    seam->SetAdditionalMassSettings(std::make_unique<t_additionalMassSettings>());
    // A variable name alone counts as content, even with the masses at their defaults: the name
    // would be lost if the object were freed.
    seam->GetAdditionalMassSettings()->f_VariableEndExtMass = "mass";
    seam->RemoveAdditionalMassSettingsIfEmpty();
    ASSERT_NE(seam->GetAdditionalMassSettings(), nullptr);
    // With the name cleared the object is back to its defaults and the next call frees it. A
    // pointer taken from the getter earlier is then no longer valid, so it is read again each
    // time.
    seam->GetAdditionalMassSettings()->f_VariableEndExtMass.clear();
    seam->RemoveAdditionalMassSettingsIfEmpty();
    EXPECT_EQ(seam->GetAdditionalMassSettings(), nullptr);
}

} // namespace
} // namespace tv
