/*
 * Checks that a zone tree written to a stream reads back whole at old and recent stamps, and that
 * damaged records end in an EReadError. Most tests build an Arbre, write it with ecrire, read the
 * bytes into a second Arbre with lire, then compare fields or write again and compare bytes.
 * Writer and reader must be given the same stamp, since it decides which groups a record holds.
 * Bytes that the writer would not produce are laid by hand or patched at a known place. Where a
 * script would rebuild seams, ScopedZoneOperations puts in callbacks that count calls or lay known
 * seams.
 */
#include "zones/arbre_zones.h"

#include "zone_fixtures.h"

#include "support/byte_builder.h"
#include "support/recording_notifier.h"
#include "support/stamps.h"

#include "foundation/version_stream.h"
#include "layout_scripts/script_slides.h"
#include "platform/exceptions.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "seams/couture.h"
#include "seams/couture_geo.h"
#include "seams/liste_coutures.h"
#include "seams/script_string_sail.h"
#include "surface/contour_zone.h"
#include "zones/additional_panels.h"
#include "zones/couture3dl.h"
#include "zones/info_panneau.h"
#include "zones/lien_points_courbes.h"
#include "zones/modif_contour.h"
#include "zones/plan_de_coupe.h"
#include "zones/script_decoupe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tv {
namespace {

using test::stamp_of;

// The stamp for the tests that are not about older records. FeuilleALaMain lays the end of a
// record by hand in the layout of this stamp, so the two have to be changed together.
const t_chaine8 kRecent = stamp_of("03052024");

// A panels plan without a sail whose root zone, named A, is the 4 x 4 square.
struct Arbre {
    // The name matters: reading derives the names of branches and layers from it, and the tests
    // look for A_A, A_B, A-0 and A-1-0.
    Arbre() {
        plan.f_arbre_zones = test::square_zone(&plan);
        racine().SetidentificateurZone("A");
    }
    t_arbre_zones& racine() { return *plan.f_arbre_zones; }
    t_plan_de_coupe plan{nullptr, kPlanKindPanels};
};

// Takes the zone by non-const reference because writing can complete it: a zone without a meshing
// guide gets its default one. p_allManual asks for the seams themselves in place of the script
// blocks that lay them.
std::vector<uint8_t> ecrire(t_arbre_zones& p_zone, const t_chaine8& p_version, bool p_allManual = false) {
    TMemoryStream s;
    p_zone.EcrireZoneToStream(s, p_version, p_allManual, nullptr, nullptr);
    return s.Bytes();
}

// Writing leaves the position at the end, so the stream is rewound; otherwise the first read would
// already find no bytes.
std::unique_ptr<TMemoryStream> flux(const std::vector<uint8_t>& p_octets) {
    auto s = std::make_unique<TMemoryStream>();
    s->WriteBuffer(p_octets.data(), static_cast<int64_t>(p_octets.size()));
    s->SetPosition(0);
    return s;
}

// Reads the whole record into the zone, layers kept; false when bytes are left over.
bool lire(t_arbre_zones& p_zone, const std::vector<uint8_t>& p_octets, const t_chaine8& p_version) {
    // The true after the null keeps the layers, and the false after it lets the string-sail
    // rebuild run. A reader that takes too few bytes shows as a false result, one that asks for
    // too many as an EReadError.
    auto s = flux(p_octets);
    p_zone.LireZoneFromStream(*s, p_version, nullptr, true, false, true);
    return s->GetPosition() == s->GetSize();
}

// Measures a seam's record by writing it to a scratch stream, so that the length table can leave
// out the guide without knowing its size at each stamp.
int64_t octets_couture(t_couture& p_couture, const t_chaine8& p_version) {
    TMemoryStream s;
    p_couture.ecrire_sur_stream(s, p_version, nullptr, nullptr);
    return s.GetSize();
}

// The root cut in two along x = 2. Branch A holds two seams (the second geodesic), an internal
// patch, a shape curve, two contour modifications, a pair of seams and a point-curve link; branch
// B holds a layer with a seam of its own. Every setting of the root differs from a new zone's.
void remplir(t_arbre_zones& p_racine) {
    t_arbre_zones& z = p_racine;
    z.SetAlias_utilisateur("Main body");
    z.f_LeechHemming = 0.02f;
    z.f_LuffHemming = 0.03f;
    z.f_MarkHeadHemming = false;
    z.f_VariableFootHemming = "FootHem";
    z.f_HemmingsMinimumPanelEdgeLength = 0.05f;
    z.f_HemmingsMinimumPanelEdgeLengthUnit = 2;
    z.f_HemmingsSeamAngleThresholdLuff = 0.2f;
    z.f_HemmingsSeamAngleThresholdLeech = 0.3f;
    z.f_LeechCordEA = 1500.0f;
    z.f_FootCordSplitAt = "0.5";
    z.f_HeadEdgeDrawingSize = 0.01f;
    z.f_VariableLuffOutline = "LuffCurve";
    z.f_UVParamsFurlingMode = 2;
    z.f_UVParamsDiametreTubeEnroulement = 0.07f;
    z.f_UVParamsCoeffMargeFixeExtraTopLeech = 0.3f;
    z.f_UVParamsCoeffMargeFoot = 0.6f;
    z.f_VariableUVParamsCoeffMargeFixeFoot = "MF";
    z.f_SlideMinDistanceFromReef = 0.25f;
    z.f_VariableSlideMinDistanceFromFullBatten = "Gap";
    z.f_IsZoneSymmetric = true;
    z.f_SurfaceReferenceType = 1;
    z.f_orientation = 0.7f;
    z.f_RemoveBroadseams = true;
    z.f_SmoothBroadseamsEnd = true;
    z.f_StraightEdgeOnTopSeam = true;
    z.f_InvertNumberPos = true;
    z.f_NumberPosOnSeamLineSide = false;
    z.f_adjustSeamStart = true;
    z.f_SeamAdjustementThreshold = 0.2f;
    z.f_facteur_precision_maillage = 2.0f;
    z.f_SeamToSeamCornerAngleThresholdRad = 0.1f;
    // Comes after the settings and before any contents: from here on the seams, patches and layers
    // go to the two branches. The 0.02 is the overlap, which the tree test reads back from the
    // root's outline.
    z.Couper_Zone(test::seam_between(z, {2, 0, 0}, {2, 4, 0}), 0.02f, true);

    t_arbre_zones& a = *z.Getbranche_a();
    auto couture = test::seam_between(a, {0, 1, 0}, {4, 1, 0});
    couture->SetCurveID("S1");
    a.ajouter_couture(std::move(couture));
    auto geo = std::make_unique<t_couture_Geo>(*test::seam_between(a, {0, 3, 0}, {4, 3.2f, 0}));
    geo->SetCurveID("S2");
    a.ajouter_couture(std::move(geo));
    // Two seams divide branch A into three panels counted from 0, so records 1 and 2 belong to
    // panels that exist only once both seams are in.
    a.Getliste_infosPanneaux().get_InfoPanneau(1)->f_GroupeTissu = "Dacron";
    a.Getliste_infosPanneaux().get_InfoPanneau(2)->f_FlipPanel = true;
    a.ajouter_couture_patchInterne(test::seam_between(a, {0, 2, 0}, {4, 2.5f, 0}));
    a.Getliste_infosPatchesInternes().get_InfoPanneau(0)->f_GroupeTissu = "Patch";
    a.ajouter_courbeStringSail(test::seam_between(a, {0, 0.5f, 0}, {4, 1.5f, 0}));
    a.f_coutures_modifs_contour->Add(std::make_unique<t_modifContour>(&a, 1));
    a.f_coutures_modifs_contour->Add(std::make_unique<t_modifContour>(&a, 2));
    auto lien = std::make_unique<t_LienPointsCourbes>();
    lien->f_CurveIdToMove_NOTUSEDANYMORE = "S1";
    lien->f_PointIdToMove = 2;
    a.f_ListeLienPointsCourbes_NOTUSEDANYMORE->ajouter(std::move(lien));

    // Branch B's seams are those its pair lays between its two guides.
    z.Getbranche_b()->ajouter_couture3DL(test::paired_seams(*z.Getbranche_b(), {0, 4}, 1.8f, 2.2f, 3));
    t_arbre_zones& layer = *z.Getbranche_b()->CreateNewLayer(true);
    layer.ajouter_couture(test::seam_between(layer, {0, 2, 0}, {4, 2, 0}));
}

// ---- the record's length at each stamp ---------------------------------------------------------------

TEST(ZoneStream, LeafRecordHoldsTheGroupsOfItsStamp) {
    // The meshing guide is measured and taken off, so the table holds just the zone's own bytes.
    // The 25 of the oldest row are twelve reserved bytes, two floats, the cut flag and the seam
    // count: 12 + 8 + 1 + 4. A new group in the record changes the rows from its stamp on and must
    // leave the earlier ones as they are.
    struct Cas {
        const char* stamp;
        int64_t octetsPropres;
    };
    for (const Cas& c : std::vector<Cas>{{"01012002", 25},
                                         {"30122002", 33},
                                         {"01012004", 329},
                                         {"22012013", 6250},
                                         {"23012013", 694},
                                         {"03052024", 6444}}) {
        SCOPED_TRACE(c.stamp);
        const t_chaine8 v = stamp_of(c.stamp);
        Arbre a;
        const std::vector<uint8_t> octets = ecrire(a.racine(), v);
        // The oldest records have no meshing guide.
        const int64_t guide = version_is_after("29122002", VersionStamp(v))
                                  ? octets_couture(*a.racine().Getcouture_mailleur(), v)
                                  : 0;
        EXPECT_EQ(static_cast<int64_t>(octets.size()) - guide, c.octetsPropres);
        Arbre relu;
        // The length alone would not show that the reader agrees with the writer; lire also
        // demands that it uses up each byte.
        EXPECT_TRUE(lire(relu.racine(), octets, v));
    }
    // The size of one slide script's record explains the drop in the table from 6250 to 694
    // between two neighbouring stamps: the difference of 5556 is three times 1852.
    TMemoryStream regle;
    T_ScriptSlides().ecrire_sur_stream(regle, stamp_of("22012013"));
    EXPECT_EQ(regle.GetSize(), 1852);
}

// ---- a whole tree -------------------------------------------------------------------------------------

// Seams off the reference plane measure their ends only once the zone projects onto its sail, so
// the tree built here is first read back once; what that tree writes is read and written again.
TEST(ZoneStream, TreeReadsBackAndWritesTheSameBytes) {
    Arbre a;
    remplir(a.racine());
    Arbre a1;
    ASSERT_TRUE(lire(a1.racine(), ecrire(a.racine(), kRecent), kRecent));
    const std::vector<uint8_t> octets = ecrire(a1.racine(), kRecent);
    Arbre relu;
    ASSERT_TRUE(lire(relu.racine(), octets, kRecent));
    // Compares whole records, so a setting that is written but lost on reading shows up even when
    // no expectation below names it.
    EXPECT_EQ(ecrire(relu.racine(), kRecent), octets);

    t_arbre_zones& z = relu.racine();
    EXPECT_EQ(z.GetAlias_utilisateur(), "Main body");
    EXPECT_FLOAT_EQ(z.f_HemmingsSeamAngleThresholdLeech, 0.3f);
    EXPECT_FLOAT_EQ(z.f_UVParamsCoeffMargeFoot, 0.6f);
    EXPECT_FLOAT_EQ(z.Getcontour_zone()->Getrecou_zone(), 0.02f);
    ASSERT_NE(z.Getcouture_fille(), nullptr);
    t_arbre_zones& a2 = *z.Getbranche_a();
    // Nothing in remplir names the branches or the layer: the names come from the parent's, with
    // _A or _B for a branch and a dash and an index for a layer. The layer of branch B is
    // therefore A_B-0.
    EXPECT_EQ(a2.GetidentificateurZone(), "A_A");
    ASSERT_EQ(a2.NbCoutures(), 2);
    EXPECT_EQ(a2.get_couture(0)->GetCurveID(), "S1");
    // The kind of a seam has to survive as well: the first must come back as an ordinary seam and
    // the second as a geodesic one, which their shared base type would not show.
    EXPECT_EQ(dynamic_cast<t_couture_Geo*>(a2.get_couture(0)), nullptr);
    EXPECT_NE(dynamic_cast<t_couture_Geo*>(a2.get_couture(1)), nullptr);
    EXPECT_EQ(test::panel_count(a2), 3);
    EXPECT_EQ(a2.Getliste_infosPanneaux().get_InfoPanneau(1)->f_GroupeTissu, "Dacron");
    EXPECT_TRUE(a2.Getliste_infosPanneaux().get_InfoPanneau(2)->f_FlipPanel);
    EXPECT_EQ(a2.NbPatchesInternes(), 1);
    EXPECT_EQ(a2.Getliste_infosPatchesInternes().get_InfoPanneau(0)->f_GroupeTissu, "Patch");
    EXPECT_EQ(a2.NbCourbeStringSail(), 1);
    EXPECT_EQ(a2.f_coutures_modifs_contour->GetCount(), 2);
    ASSERT_EQ(a2.f_ListeLienPointsCourbes_NOTUSEDANYMORE->GetCount(), 1);
    EXPECT_EQ(a2.f_ListeLienPointsCourbes_NOTUSEDANYMORE->get_element(0)->f_PointIdToMove, 2);
    t_arbre_zones& b2 = *z.Getbranche_b();
    ASSERT_EQ(b2.f_coutures3DL->GetCount(), 1);
    EXPECT_EQ(b2.f_coutures3DL->get_element(0)->GetNbCouturesEntre(), 3);
    // remplir gave this branch a pair but no seam of its own. The four seams are those that the
    // pair, holding a count of 3, lays during the reading.
    EXPECT_EQ(b2.NbCoutures(), 4);
    ASSERT_EQ(b2.GetLayers().GetCount(), 1);
    EXPECT_EQ(b2.GetLayers().get_element(0)->GetidentificateurZone(), "A_B-0");
    EXPECT_EQ(b2.GetLayers().get_element(0)->GetLayerReference(), &b2);
    EXPECT_EQ(b2.GetLayers().get_element(0)->NbCoutures(), 1);
}

// Without a sail under the zone a seam has no polyline, and its ends measure on their corners.
// Written so, ends lying along their sides came back on the corners at the next reading.
TEST(ZoneStream, SeamEndsWithoutAPolylineComeBackWhereTheyLie) {
    Arbre a;
    t_arbre_zones& z = a.racine();
    z.ajouter_couture(test::seam_between(z, {0, 1, 0}, {4, 1.5f, 0}));
    // Guards the premise: with a polyline the ends would be measured another way and the test
    // would no longer cover this case.
    ASSERT_TRUE(z.get_couture(0)->Polygone3dVide());
    Arbre relu;
    ASSERT_TRUE(lire(relu.racine(), ecrire(z, kRecent), kRecent));
    ASSERT_EQ(relu.racine().NbCoutures(), 1);
    // Control points 0 and 2 are the two ends of the seam. The end at height 1.5 lies along its
    // side and not on a corner, so falling back to a corner would move it far beyond the
    // tolerance.
    for (int32_t point : {0, 2}) {
        const t_vect2 lu = relu.racine().get_couture(0)->Getcourbe()->get_point_controle(point);
        const t_vect2 attendu = z.get_couture(0)->Getcourbe()->get_point_controle(point);
        EXPECT_NEAR(lu[0], attendu[0], 1e-5f);
        EXPECT_NEAR(lu[1], attendu[1], 1e-5f);
    }
}

// ---- older stamps -----------------------------------------------------------------------------------

TEST(ZoneStream, OldestLeafHoldsItsSeamsOnly) {
    // At this stamp the record has no meshing guide and no slide scripts, and the two are treated
    // differently. Slide settings already in the zone are reset, so that nothing of its former
    // state mixes with what was read, while the guide it holds is kept.
    const t_chaine8 v = stamp_of("29122002");
    Arbre a;
    a.racine().ajouter_couture(test::seam_between(a.racine(), {0, 1, 0}, {4, 1, 0}));
    const std::vector<uint8_t> octets = ecrire(a.racine(), v);

    Arbre relu;
    t_arbre_zones& z = relu.racine();
    z.SetScriptSlidesActifs(true);
    z.GetScriptSlidesLuff().f_TotalNbSlides = 5;
    // Kept as a pointer so that the check at the end is about the very same object, not about an
    // equal guide made anew.
    const t_couture* guide = z.Getcouture_mailleur();
    ASSERT_TRUE(lire(z, octets, v));
    EXPECT_EQ(z.NbCoutures(), 1);
    EXPECT_FALSE(z.GetScriptSlidesActifs());
    for (const T_ScriptSlides* regle : {&z.GetScriptSlidesHead(), &z.GetScriptSlidesLuff(),
                                        &z.GetScriptSlidesFoot(), &z.GetScriptSlidesLeech()})
        EXPECT_TRUE(regle->IsEmpty());
    EXPECT_EQ(z.Getcouture_mailleur(), guide);
}

// Laid by hand: a cut zone of 09012003 goes straight from its flag to its zone seam.
TEST(ZoneStream, CutZoneOfEarly2003HasNoLeafContentsBeforeItsSeam) {
    const t_chaine8 v = stamp_of("09012003");
    Arbre modele;
    t_arbre_zones& m = modele.racine();
    TMemoryStream couture;
    // The seam and guide blocks come from the model's own objects written at this stamp, which
    // leaves the head, the flag and the counts as the parts laid by hand.
    test::seam_between(m, {2, 0, 0}, {2, 4, 0}, true)->ecrire_sur_stream(couture, v, nullptr, nullptr);
    TMemoryStream guide;
    m.Getcouture_mailleur()->ecrire_sur_stream(guide, v, nullptr, nullptr);
    // The head that cut and leaf zones share. Its last value, the flag, tells the reader what
    // follows: a zone seam and two branches when true, the leaf's own contents when false.
    const auto debut = [](test::ByteBuilder& b, bool p_coupee) -> test::ByteBuilder& {
        return b.bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).single(0.0f).single(0.5f).boolean(p_coupee);
    };
    const std::vector<uint8_t> octetsGuide = guide.Bytes();
    const std::vector<uint8_t> octetsCouture = couture.Bytes();
    const auto feuille = [&](test::ByteBuilder& b) {
        debut(b, false).raw(std::string(octetsGuide.begin(), octetsGuide.end()));
        // Offset angle; no blocks, no seams, no contour modifications.
        b.single(0.0f).i32(0).i32(0).i32(0);
    };
    test::ByteBuilder b;
    // The root's head is followed directly by its zone seam, then by branch A and branch B. A
    // reader expecting a guide or counts before the seam would take the seam's bytes for them.
    debut(b, true).raw(std::string(octetsCouture.begin(), octetsCouture.end()));
    feuille(b);
    feuille(b);

    Arbre relu;
    ASSERT_TRUE(lire(relu.racine(), b.data(), v));
    ASSERT_NE(relu.racine().Getbranche_a(), nullptr);
    EXPECT_EQ(relu.racine().Getbranche_a()->NbCoutures(), 0);
    EXPECT_EQ(relu.racine().Getbranche_b()->GetidentificateurZone(), "A_B");
}

// Follows the strip through three layouts. At the first stamp what was written is not found again
// and the zone ends up with fixed values. At the second there is one pair of margins, the leech's,
// and the foot takes it over: 0.21 and 0.23 come back where 0.24 and 0.25 were set. At the third
// each margin has its own value.
TEST(ZoneStream, FurlingStripMarginsOfOlderRecords) {
    Arbre a;
    t_arbre_zones& z = a.racine();
    // Each field gets a number of its own, so a value that lands in the wrong field cannot pass
    // for the right one.
    z.f_UVParamsDiametreTubeEnroulement = 0.26f;
    z.f_UVParamsDeltaDiametrePremierTour = 0.27f;
    z.f_UVParamsDeltaDiametreMoyen = 0.28f;
    z.f_UVParamsCoeffMargeLeech = 0.23f;
    z.f_UVParamsCoeffMargeFixeLeech = 0.21f;
    z.f_UVParamsCoeffMargeFixeFoot = 0.24f;
    z.f_UVParamsCoeffMargeFoot = 0.25f;
    z.f_VariableUVParamsCoeffMargeLeech = "ML";
    z.f_VariableUVParamsCoeffMargeFixeLeech = "FL";
    z.f_VariableUVParamsCoeffMargeFixeFoot = "FF";
    z.f_VariableUVParamsCoeffMargeFoot = "MF";
    struct Cas {
        const char* stamp;
        std::vector<float> valeurs;         // tube, first turn, mean, leech, fixed leech, fixed foot, foot
        std::vector<std::string> variables; // leech, fixed leech, fixed foot, foot
    };
    for (const Cas& c : std::vector<Cas>{
             {"24102014", {0.05f, 0.012f, 0.01f, 0.0f, 0.1f, 0.1f, 0.0f}, {"", "", "", ""}},
             {"01012015", {0.26f, 0.27f, 0.28f, 0.23f, 0.21f, 0.21f, 0.23f}, {"ML", "FL", "FL", "ML"}},
             {"17022015", {0.26f, 0.27f, 0.28f, 0.23f, 0.21f, 0.24f, 0.25f}, {"ML", "FL", "FF", "MF"}}}) {
        SCOPED_TRACE(c.stamp);
        const t_chaine8 v = stamp_of(c.stamp);
        Arbre relu;
        t_arbre_zones& r = relu.racine();
        ASSERT_TRUE(lire(r, ecrire(z, v), v));
        EXPECT_THAT((std::vector<float>{r.f_UVParamsDiametreTubeEnroulement,
                                        r.f_UVParamsDeltaDiametrePremierTour, r.f_UVParamsDeltaDiametreMoyen,
                                        r.f_UVParamsCoeffMargeLeech, r.f_UVParamsCoeffMargeFixeLeech,
                                        r.f_UVParamsCoeffMargeFixeFoot, r.f_UVParamsCoeffMargeFoot}),
                    testing::Pointwise(testing::FloatEq(), c.valeurs));
        EXPECT_EQ((std::vector<std::string>{
                      r.f_VariableUVParamsCoeffMargeLeech, r.f_VariableUVParamsCoeffMargeFixeLeech,
                      r.f_VariableUVParamsCoeffMargeFixeFoot, r.f_VariableUVParamsCoeffMargeFoot}),
                  c.variables);
    }
}

// The first stamp gives no stored threshold, so all four become pi / 8. At the next stamp one
// value serves all edges: the luff's 0.1 comes back four times although 0.2, 0.3 and 0.4 were set.
// At the last, each edge has its own. The first two stamps are neighbours, which pins the change
// to its exact place.
TEST(ZoneStream, HemmingThresholdsOfOlderRecords) {
    Arbre a;
    t_arbre_zones& z = a.racine();
    z.f_HemmingsSeamAngleThresholdLuff = 0.1f;
    z.f_HemmingsSeamAngleThresholdLeech = 0.2f;
    z.f_HemmingsSeamAngleThresholdHead = 0.3f;
    z.f_HemmingsSeamAngleThresholdFoot = 0.4f;
    // Pi / 8 in radians, or 22.5 degrees.
    const float pi8 = 0.3926991f;
    struct Cas {
        const char* stamp;
        std::vector<float> seuils; // luff, leech, head, foot
    };
    for (const Cas& c : std::vector<Cas>{{"15022015", {pi8, pi8, pi8, pi8}},
                                         {"16022015", {0.1f, 0.1f, 0.1f, 0.1f}},
                                         {"23122021", {0.1f, 0.2f, 0.3f, 0.4f}}}) {
        SCOPED_TRACE(c.stamp);
        const t_chaine8 v = stamp_of(c.stamp);
        Arbre relu;
        t_arbre_zones& r = relu.racine();
        ASSERT_TRUE(lire(r, ecrire(z, v), v));
        EXPECT_THAT(
            (std::vector<float>{r.f_HemmingsSeamAngleThresholdLuff, r.f_HemmingsSeamAngleThresholdLeech,
                                r.f_HemmingsSeamAngleThresholdHead, r.f_HemmingsSeamAngleThresholdFoot}),
            testing::Pointwise(testing::FloatEq(), c.seuils));
    }
}

// ---- outline variants, layers, reserved bytes ------------------------------------------------------

TEST(ZoneStream, AnOutlineVariantThatChangesRefreshesATopLayersOutline) {
    Arbre a;
    t_arbre_zones& layer = *a.racine().CreateNewLayer(true);
    ASSERT_TRUE(layer.GetuseOutlineWithNegatives());
    // Five corners, with the first repeated at the end to close the outline: six points. That
    // count is the mark by which the test tells whether the outline was replaced.
    const auto contour_a_cinq_points = [&layer] {
        auto poly = std::make_unique<t_polygone_3d>();
        for (t_vect3 p : {t_vect3{0, 0, 0}, t_vect3{4, 0, 0}, t_vect3{4, 4, 0}, t_vect3{2, 5, 0},
                          t_vect3{0, 4, 0}, t_vect3{0, 0, 0}})
            poly->ajouter(p);
        layer.Getcontour_zone()->Setpolygone(std::move(poly));
    };
    const auto points_contour = [&layer] { return layer.Getcontour_zone()->Getpolygone()->GetCount(); };

    // Two records of one layer that differ in the variant alone. The field is written directly and
    // set back to true, so that the first reading meets the value the layer already holds and the
    // second meets the other one.
    const std::vector<uint8_t> memeValeur = ecrire(layer, kRecent);
    layer.f_useOutlineWithNegatives = false;
    const std::vector<uint8_t> autreValeur = ecrire(layer, kRecent);
    layer.f_useOutlineWithNegatives = true;

    contour_a_cinq_points();
    ASSERT_TRUE(lire(layer, memeValeur, kRecent));
    EXPECT_EQ(points_contour(), 6);
    ASSERT_TRUE(lire(layer, autreValeur, kRecent));
    EXPECT_FALSE(layer.GetuseOutlineWithNegatives());
    // The plan's outline without negatives; a plan without sail has none.
    EXPECT_EQ(points_contour(), a.plan.GetPolygoneContourSansNegatifLatte().GetCount());
}

// Reads one record in three ways: with its layers put on the zone itself, with its layers left
// out, and with its layers put on another zone of the same plan.
TEST(ZoneStream, LayersAreCreatedOnTheZoneOrOnTheOneGiven) {
    Arbre a;
    a.racine().CreateNewLayer(true)->ajouter_couture(test::seam_between(a.racine(), {0, 1, 0}, {4, 1, 0}));
    a.racine().CreateNewLayer(true);
    a.racine().GetLayers().get_element(1)->CreateNewLayer(true);
    const std::vector<uint8_t> octets = ecrire(a.racine(), kRecent);

    Arbre relu;
    ASSERT_TRUE(lire(relu.racine(), octets, kRecent));
    const t_Liste_arbre_zones& layers = relu.racine().GetLayers();
    ASSERT_EQ(layers.GetCount(), 2);
    EXPECT_EQ(layers.get_element(0)->GetidentificateurZone(), "A-0");
    EXPECT_EQ(layers.get_element(0)->NbCoutures(), 1);
    EXPECT_EQ(layers.get_element(1)->GetidentificateurZone(), "A-1");
    EXPECT_EQ(layers.get_element(1)->GetLayerReference(), &relu.racine());
    ASSERT_EQ(layers.get_element(1)->GetLayers().GetCount(), 1);
    EXPECT_EQ(layers.get_element(1)->GetLayers().get_element(0)->GetidentificateurZone(), "A-1-0");

    Arbre sansLayers;
    auto s = flux(octets);
    sansLayers.racine().LireZoneFromStream(*s, kRecent, nullptr, false, false, true);
    // Leaving layers out must still read through their bytes. If the reader stopped before them,
    // whatever follows the zone in a larger stream would be read from the wrong place.
    EXPECT_EQ(s->GetPosition(), s->GetSize());
    EXPECT_EQ(sansLayers.racine().GetLayers().GetCount(), 0);

    Arbre ailleurs;
    auto autre = test::square_zone(&ailleurs.plan);
    autre->SetidentificateurZone("B");
    s = flux(octets);
    ailleurs.racine().LireZoneFromStream(*s, kRecent, autre.get(), true, false, true);
    EXPECT_EQ(ailleurs.racine().GetLayers().GetCount(), 0);
    ASSERT_EQ(autre->GetLayers().GetCount(), 2);
    // The names follow the zone that receives the layers, not the one whose record was read: A-1
    // and A-1-0 turn into B-1 and B-1-0.
    EXPECT_EQ(autre->GetLayers().get_element(1)->GetidentificateurZone(), "B-1");
    EXPECT_EQ(autre->GetLayers().get_element(1)->GetLayers().get_element(0)->GetidentificateurZone(),
              "B-1-0");
}

TEST(ZoneStream, ReservedBytesAreSkipped) {
    Arbre a;
    a.racine().SetAlias_utilisateur("Body");
    std::vector<uint8_t> octets = ecrire(a.racine(), kRecent);
    Arbre relu;
    ASSERT_TRUE(lire(relu.racine(), octets, kRecent));
    // Item 2 follows the alias's 256 bytes.
    std::fill(octets.begin() + 256, octets.begin() + 268, uint8_t{0xFF});
    // Read from the record whose bytes 256 to 267 are now all 0xFF. The two zones must then write
    // equal records, which shows that the filler is neither interpreted nor carried along.
    Arbre reluFF;
    ASSERT_TRUE(lire(reluFF.racine(), octets, kRecent));
    EXPECT_EQ(ecrire(reluFF.racine(), kRecent), ecrire(relu.racine(), kRecent));
}

// ---- seams from the script or as stored -------------------------------------------------------------

TEST(ZoneStream, ScriptedSeamsComeFromTheScriptUnlessWrittenAllManual) {
    std::vector<std::string> identifiants;
    int reconstructions = 0;
    ZoneScriptOperations scripts;
    // Records what the reader hands over and lays no seam. Any seam found in the zone afterwards
    // would therefore have come from the record, not from the script.
    scripts.Script_reconstruire_selon_script = [&](t_arbre_zones&, bool p_recup, const TStringList* p_ids) {
        EXPECT_FALSE(p_recup);
        ++reconstructions;
        // The list of identifiers may be null, so that is tested before its count is asked for.
        for (int i = 0; p_ids != nullptr && i < p_ids->GetCount(); ++i)
            identifiants.push_back((*p_ids)[i]);
    };
    test::ScopedZoneOperations operations({}, scripts);

    Arbre a;
    t_arbre_zones& z = a.racine();
    // Having a script block is what makes the writer store the identifiers of the seams instead of
    // the seams, unless all manual is asked for.
    z.GetscriptDecoupe().Ajouter(std::make_unique<T_BlocScriptDecoupe>());
    for (float y : {1.0f, 3.0f}) {
        auto couture = test::seam_between(z, {0, y, 0}, {4, y, 0});
        couture->SetCurveID(y < 2 ? "Low" : "High");
        z.ajouter_couture(std::move(couture));
    }

    Arbre scripte;
    ASSERT_TRUE(lire(scripte.racine(), ecrire(z, kRecent), kRecent));
    EXPECT_EQ(scripte.racine().GetscriptDecoupe().GetCount(), 1);
    EXPECT_EQ(scripte.racine().NbCoutures(), 0);
    EXPECT_EQ(reconstructions, 1);
    // The script gets the old identifiers in the order of the seam list, Low before High.
    EXPECT_EQ(identifiants, (std::vector<std::string>{"Low", "High"}));

    Arbre manuel;
    // Written all manual, the record has the two seams and no block. The reader then has nothing
    // to rebuild, so the counter stays at the 1 of the first reading.
    ASSERT_TRUE(lire(manuel.racine(), ecrire(z, kRecent, true), kRecent));
    EXPECT_EQ(manuel.racine().GetscriptDecoupe().GetCount(), 0);
    ASSERT_EQ(manuel.racine().NbCoutures(), 2);
    EXPECT_EQ(manuel.racine().get_couture(1)->GetCurveID(), "High");
    EXPECT_EQ(reconstructions, 1);
}

TEST(ZoneStream, StringSailSeamsAreLaidAgainFromTheScripts) {
    int reconstructions = 0;
    ZoneScriptOperations scripts;
    scripts.Reconstruire_StringSail = [&](t_arbre_zones&, bool p_recurse) {
        EXPECT_FALSE(p_recurse);
        ++reconstructions;
    };
    test::ScopedZoneOperations operations({}, scripts);

    Arbre a;
    t_arbre_zones& z = a.racine();
    z.f_ListeScriptStringSail->ajouter(std::make_unique<t_ScriptStringSail>());
    z.ajouter_couture(test::seam_between(z, {0, 1, 0}, {4, 1, 0}));
    for (bool allManual : {false, true}) {
        SCOPED_TRACE(allManual);
        const std::vector<uint8_t> octets = ecrire(z, kRecent, allManual);
        Arbre relu;
        ASSERT_TRUE(lire(relu.racine(), octets, kRecent));
        // The callback lays nothing, so no seam may turn up. Unlike with script blocks, all manual
        // makes no difference here: the string-sail scripts are kept and the seams are left to
        // them.
        EXPECT_EQ(relu.racine().NbCoutures(), 0);
        EXPECT_EQ(relu.racine().f_ListeScriptStringSail->GetCount(), 1);
        Arbre sansCalcul;
        auto s = flux(octets);
        // The second true is the flag that skips the rebuild, so this reading must not raise the
        // counter.
        sansCalcul.racine().LireZoneFromStream(*s, kRecent, nullptr, true, true, true);
    }
    // Four readings but two rebuilds: one for each lire, none for the readings that skip the
    // computation.
    EXPECT_EQ(reconstructions, 2);
}

// A record holding a seam and string-sail scripts both (our writer stores no seam then): the seam
// is not the zone's, with the rebuild skipped or laying nothing, so a second save keeps the bytes.
TEST(ZoneStream, SeamsStoredBesideStringSailScriptsAreDropped) {
    ZoneScriptOperations scripts;
    scripts.Reconstruire_StringSail = [](t_arbre_zones&, bool) {};
    test::ScopedZoneOperations operations({}, scripts);

    Arbre a;
    t_arbre_zones& z = a.racine();
    z.ajouter_couture(test::seam_between(z, {0, 1, 0}, {4, 1, 0}));
    ASSERT_EQ(z.GetNbPanneaux(), 2);
    const std::vector<uint8_t> avecCouture = ecrire(z, kRecent);
    // The record's tail from the string-sail scripts on: scripts, no patch seam, no patch record
    // count, the panel and patch records, no layer.
    const auto tail = [&](const t_liste_ScriptStringSail& p_scripts) {
        // Lays the values in the order in which the reader takes them, with the counts that are
        // zero for this zone written out by hand. A group added to the end of the record has to be
        // added here too.
        TMemoryStream s;
        p_scripts.ecrire_sur_stream(s, kRecent);
        s.WriteInt32(0);
        s.WriteInt32(0);
        z.f_liste_infosPanneaux->EcrireSurStream(s, kRecent);
        z.f_liste_infosPatchesInternes->EcrireSurStream(s, kRecent);
        s.WriteInt32(0);
        return s.Bytes();
    };
    // The tail as it should stand in the record already written. Its length gives the place where
    // the tail starts, and the comparison below confirms that place byte for byte before anything
    // is joined there.
    const std::vector<uint8_t> sansScript = tail(*z.f_ListeScriptStringSail);
    t_liste_ScriptStringSail unScript;
    unScript.ajouter(std::make_unique<t_ScriptStringSail>());
    const std::vector<uint8_t> avecScript = tail(unScript);
    ASSERT_GT(avecCouture.size(), sansScript.size());
    const size_t debut = avecCouture.size() - sansScript.size();
    ASSERT_TRUE(std::equal(sansScript.begin(), sansScript.end(),
                           avecCouture.begin() + static_cast<ptrdiff_t>(debut)));
    // Joins the part that holds the seam to a tail that holds one script, which gives the mix that
    // the writer itself does not produce.
    std::vector<uint8_t> octets(avecCouture.begin(), avecCouture.begin() + static_cast<ptrdiff_t>(debut));
    octets.insert(octets.end(), avecScript.begin(), avecScript.end());

    for (bool sansCalcul : {false, true}) {
        SCOPED_TRACE(sansCalcul);
        Arbre relu;
        auto s = flux(octets);
        relu.racine().LireZoneFromStream(*s, kRecent, nullptr, true, sansCalcul, true);
        ASSERT_EQ(s->GetPosition(), s->GetSize());
        EXPECT_EQ(relu.racine().NbCoutures(), 0);
        // The panel list has to shrink along with the seams: the record was written with two
        // panels, and without its seam the zone is one panel again.
        EXPECT_EQ(relu.racine().GetNbPanneaux(), 1);
        const std::vector<uint8_t> premiere = ecrire(relu.racine(), kRecent);
        Arbre encore;
        ASSERT_TRUE(lire(encore.racine(), premiere, kRecent));
        EXPECT_EQ(ecrire(encore.racine(), kRecent), premiere);
    }
}

// A zone with paired seams holds the seams its pairs lay, as after a rebuild, as soon as it is read:
// what the record stored in their place (nothing, or a seam of its own) once stayed until the
// next rebuild, so the passes run once the tree is read met other seams than after a save.
TEST(ZoneStream, PairedSeamsAreLaidOnReading) {
    // The reference: the same pair, with its seams laid by a full rebuild instead of by a reading.
    // The zones read below are compared with it seam by seam.
    Arbre rebatie;
    t_arbre_zones& r = rebatie.racine();
    r.ajouter_couture3DL(test::paired_seams(r, {0, 4}, 1.8f, 2.2f, 3));
    r.reconstruireZone(t_type_invalidation::INVALIDE_ALL, false, t_mode_reconstruction::MR_ALL, nullptr, true,
                       false);
    ASSERT_EQ(r.NbCoutures(), 4);

    for (bool seamStored : {false, true}) {
        SCOPED_TRACE(seamStored);
        Arbre a;
        t_arbre_zones& z = a.racine();
        z.ajouter_couture3DL(test::paired_seams(z, {0, 4}, 1.8f, 2.2f, 3));
        // In the second pass the zone also has a seam at height 1 that no pair laid. After reading
        // there must be four seams and not five, so the stored one gives way to those of the pair.
        if (seamStored)
            z.ajouter_couture(test::seam_between(z, {0, 1, 0}, {4, 1, 0}));
        ASSERT_EQ(z.NbCoutures(), seamStored ? 1 : 0);
        Arbre relu;
        ASSERT_TRUE(lire(relu.racine(), ecrire(z, kRecent), kRecent));
        t_arbre_zones& l = relu.racine();
        ASSERT_EQ(l.NbCoutures(), r.NbCoutures());
        // Four seams across the square make five panels, so the panel records were brought into
        // line with the seams that were laid.
        EXPECT_EQ(test::panel_count(l), 5);
        for (int32_t i = 0; i < l.NbCoutures(); ++i)
            for (int32_t point : {0, 2}) {
                const t_vect2 lu = l.get_couture(i)->Getcourbe()->get_point_controle(point);
                const t_vect2 attendu = r.get_couture(i)->Getcourbe()->get_point_controle(point);
                EXPECT_NEAR(lu[0], attendu[0], 1e-5f);
                EXPECT_NEAR(lu[1], attendu[1], 1e-5f);
            }
        const std::vector<uint8_t> premiere = ecrire(l, kRecent);
        Arbre encore;
        ASSERT_TRUE(lire(encore.racine(), premiere, kRecent));
        EXPECT_EQ(ecrire(encore.racine(), kRecent), premiere);
    }
}

// Reading lays the pairs on the outline right after their record, which moves ends on a slanted
// side by a few units in the last place. The ends are then measured where they were laid, so that
// the pairs write the values they were read with and the tree writes the same bytes again.
TEST(ZoneStream, PairedSeamsLaidOnReadingWriteTheirEndsAsRead) {
    Arbre a;
    t_arbre_zones& r = a.racine();
    // The cut runs aslant, from height 0.3 to 3.7, and gives branch A the slanted side on which
    // laying a seam shifts its ends slightly.
    r.Couper_Zone(test::seam_between(r, {0, 0.3f, 0}, {4, 3.7f, 0}), 0.0f, true);
    t_arbre_zones& z = *r.Getbranche_a();
    // The pair is made from a record, two guide seams followed by a count, so that it starts in
    // the state of a pair that was read. Heights such as 1/3 and 1.1 have no exact float value,
    // which leaves room for a change in the last digits.
    TMemoryStream paire;
    test::seam_between(z, {0, 1.0f / 3, 0}, {4, 2.0f / 3, 0})
        ->ecrire_sur_stream(paire, kRecent, nullptr, nullptr);
    test::seam_between(z, {0, 1.1f, 0}, {4, 3.3f, 0})->ecrire_sur_stream(paire, kRecent, nullptr, nullptr);
    paire.WriteInt32(2);
    paire.SetPosition(0);
    z.ajouter_couture3DL(t_couture3DL::loadfromStream(&z, paire, kRecent, false));
    // Writes the pairs alone, so that a difference is pinned on them before the whole tree is
    // compared.
    const auto paires_ecrites = [](t_arbre_zones& p_zone) {
        TMemoryStream s;
        p_zone.f_coutures3DL->ecrire_sur_stream(s, kRecent);
        return s.Bytes();
    };
    const std::vector<uint8_t> lues = paires_ecrites(z);

    Arbre relu;
    ASSERT_TRUE(lire(relu.racine(), ecrire(r, kRecent), kRecent));
    EXPECT_EQ(paires_ecrites(*relu.racine().Getbranche_a()), lues);
    const std::vector<uint8_t> premiere = ecrire(relu.racine(), kRecent);
    Arbre encore;
    ASSERT_TRUE(lire(encore.racine(), premiere, kRecent));
    EXPECT_EQ(ecrire(encore.racine(), kRecent), premiere);
}

// ---- the stored panel records ------------------------------------------------------------------------

TEST(ZoneStream, StoredPanelRecordsMergeIntoTheZones) {
    // Each value differs from what a new record holds, so a field that the merge skipped can be
    // told from one that it took.
    const auto remplir_info = [](t_infoPanneau& p_info, const std::string& p_groupe) {
        p_info.f_GroupeTissu = p_groupe;
        p_info.f_positionDroitFil = t_positionDroitFil::PDF_FIN;
        p_info.f_directionDroitFil = 3;
        p_info.f_offsetAngleDroitFil = 0.5f;
        p_info.f_FlipPanel = true;
        p_info.f_RotatePanel = 1.5f;
        p_info.f_ThreadPatch = true;
        p_info.f_QtyPanel = 4;
    };
    // Leaves out the group, which follows a rule of its own and is checked separately in each
    // block.
    const auto tout_pris = [](const t_infoPanneau& p_info) {
        return p_info.f_positionDroitFil == t_positionDroitFil::PDF_FIN && p_info.f_directionDroitFil == 3 &&
               p_info.f_offsetAngleDroitFil == 0.5f && p_info.f_FlipPanel && p_info.f_RotatePanel == 1.5f &&
               p_info.f_ThreadPatch && p_info.f_QtyPanel == 4;
    };
    // The values of a record that was not filled: direction 0, no flip, quantity 1. If the merge
    // had taken the stored ones they would read 3, true and 4.
    const auto rien_pris = [](const t_infoPanneau& p_info) {
        return p_info.f_directionDroitFil == 0 && !p_info.f_FlipPanel && p_info.f_QtyPanel == 1;
    };

    // As many stored records as panels, and no script: every value is taken.
    {
        Arbre a;
        a.racine().ajouter_couture(test::seam_between(a.racine(), {0, 1, 0}, {4, 1, 0}));
        remplir_info(*a.racine().Getliste_infosPanneaux().get_InfoPanneau(1), "Mylar");
        Arbre relu;
        ASSERT_TRUE(lire(relu.racine(), ecrire(a.racine(), kRecent), kRecent));
        const t_infoPanneau& info = *relu.racine().Getliste_infosPanneaux().get_InfoPanneau(1);
        EXPECT_EQ(info.f_GroupeTissu, "Mylar");
        EXPECT_FALSE(info.f_GroupeTissuFromScript);
        EXPECT_TRUE(tout_pris(info));
    }
    // One stored record more than panels: only the groups.
    {
        Arbre a;
        remplir_info(*a.racine().Getliste_infosPanneaux().get_InfoPanneau(0), "Mylar");
        // A zone without seams is one panel, record 0. The record added at index 1 makes two
        // stored records against one panel, and with the numbers out of step only the group is
        // taken over.
        a.racine().Getliste_infosPanneaux().set_InfoPanneau(1, std::make_unique<t_infoPanneau>());
        Arbre relu;
        ASSERT_TRUE(lire(relu.racine(), ecrire(a.racine(), kRecent), kRecent));
        ASSERT_EQ(relu.racine().Getliste_infosPanneaux().GetCount(), 1);
        const t_infoPanneau& info = *relu.racine().Getliste_infosPanneaux().get_InfoPanneau(0);
        EXPECT_EQ(info.f_GroupeTissu, "Mylar");
        EXPECT_TRUE(rien_pris(info));
    }
    // With script blocks: only the groups, marked as the script's when the script gave the same.
    {
        ZoneScriptOperations scripts;
        // Plays the script: it lays one seam and names the two panels' groups Mylar and Script,
        // while the record holds Mylar and Dacron. Panel 0 agrees and is marked as the script's;
        // on panel 1 the stored Dacron replaces the script's group and is not marked.
        scripts.Script_reconstruire_selon_script = [](t_arbre_zones& p_zone, bool, const TStringList*) {
            p_zone.ajouter_couture(test::seam_between(p_zone, {0, 1, 0}, {4, 1, 0}));
            p_zone.Getliste_infosPanneaux().get_InfoPanneau(0)->f_GroupeTissu = "Mylar";
            p_zone.Getliste_infosPanneaux().get_InfoPanneau(1)->f_GroupeTissu = "Script";
        };
        test::ScopedZoneOperations operations({}, scripts);
        Arbre a;
        t_arbre_zones& z = a.racine();
        z.GetscriptDecoupe().Ajouter(std::make_unique<T_BlocScriptDecoupe>());
        z.ajouter_couture(test::seam_between(z, {0, 1, 0}, {4, 1, 0}));
        remplir_info(*z.Getliste_infosPanneaux().get_InfoPanneau(0), "Mylar");
        remplir_info(*z.Getliste_infosPanneaux().get_InfoPanneau(1), "Dacron");
        Arbre relu;
        ASSERT_TRUE(lire(relu.racine(), ecrire(z, kRecent), kRecent));
        const t_listeInfoPanneau& infos = relu.racine().Getliste_infosPanneaux();
        ASSERT_EQ(infos.GetCount(), 2);
        EXPECT_TRUE(infos.get_InfoPanneau(0)->f_GroupeTissuFromScript);
        EXPECT_FALSE(infos.get_InfoPanneau(1)->f_GroupeTissuFromScript);
        EXPECT_EQ(infos.get_InfoPanneau(1)->f_GroupeTissu, "Dacron");
        EXPECT_TRUE(rien_pris(*infos.get_InfoPanneau(0)));
    }
    // Two records for the first patch seam, one for the second: the second record is inserted
    // after the first and each takes its stored values.
    {
        Arbre a;
        t_arbre_zones& z = a.racine();
        z.ajouter_couture_patchInterne(test::seam_between(z, {0, 1, 0}, {4, 1, 0}));
        z.ajouter_couture_patchInterne(test::seam_between(z, {0, 3, 0}, {4, 3, 0}));
        // The numbers of records per seam have to add up to the length of the record list. With 2
        // for the first seam and 1 for the second that is three, so the next lines insert one more
        // record at index 1, right behind the first seam's own.
        z.f_liste_nbInfosPatch_par_CoutPatchInterne->SET_valeur(0, 2);
        t_listeInfoPanneau& patches = z.Getliste_infosPatchesInternes();
        patches.inserer(1, std::make_unique<t_infoPanneau>());
        for (int32_t k = 0; k < 3; ++k) {
            patches.get_InfoPanneau(k)->f_GroupeTissu = "P" + std::to_string(k);
            // Gives quantities 2, 3 and 4. None is the 1 of a new record, and no two are equal, so
            // both a lost record and a wrong order would show.
            patches.get_InfoPanneau(k)->f_QtyPanel = k + 2;
        }
        Arbre relu;
        ASSERT_TRUE(lire(relu.racine(), ecrire(z, kRecent), kRecent));
        const t_listeInfoPanneau& lus = relu.racine().Getliste_infosPatchesInternes();
        ASSERT_EQ(lus.GetCount(), 3);
        for (int32_t k = 0; k < 3; ++k) {
            EXPECT_EQ(lus.get_InfoPanneau(k)->f_GroupeTissu, "P" + std::to_string(k));
            EXPECT_EQ(lus.get_InfoPanneau(k)->f_QtyPanel, k + 2);
        }
        EXPECT_EQ(relu.racine().f_liste_nbInfosPatch_par_CoutPatchInterne->get_valeur(0), 2);
        EXPECT_EQ(relu.racine().f_liste_nbInfosPatch_par_CoutPatchInterne->get_valeur(1), 1);
    }
}

// ---- messages ----------------------------------------------------------------------------------------

TEST(ZoneStream, AZoneSeamBroughtOntoItsSideIsReportedOnce) {
    Arbre a;
    t_arbre_zones& z = a.racine();
    z.SetAlias_utilisateur("Main");
    auto couture = test::seam_between(z, {3, 0, 0}, {3, 4, 0}, true);
    // Puts a constraint on the seam's first end, which lies 3 from the corner of a side 4 long.
    // That distance is what no longer fits on the narrower zone below.
    couture->SetDispoContrainteP1(1);
    z.Couper_Zone(std::move(couture), 0.0f, true);
    const std::vector<uint8_t> octets = ecrire(z, kRecent);

    // The same plan on a zone half as wide: the seam's end 3 from its corner is past its side.
    t_plan_de_coupe plan(nullptr, kPlanKindPanels);
    plan.f_arbre_zones = test::polygon_zone(&plan, {{0, 0, 0}, {2, 0, 0}, {2, 4, 0}, {0, 4, 0}});
    plan.f_arbre_zones->SetidentificateurZone("A");
    // Set up after the writing and just before the reading, so the messages it collects are those
    // of the reading.
    test::RecordingNotifier notifier;
    ASSERT_TRUE(lire(*plan.f_arbre_zones, octets, kRecent));
    // The report does not stop the reading: the seam is brought onto its side and the zone is
    // still cut in two.
    EXPECT_NE(plan.f_arbre_zones->Getbranche_a(), nullptr);
    EXPECT_EQ(notifier.messages,
              std::vector<std::string>{
                  "The constraints used in your layout are may be incompatible with the size of "
                  "the sail.\r\nPlease check the seams or zone-seams constraints (edit pos)."
                  "\r\n(See zone seam in zone \"Main\" [A])"});
}

TEST(ZoneStream, InternalPatchesOfTheOldKindAreWarnedAbout) {
    Arbre a;
    t_arbre_zones& z = a.racine();
    for (float y : {1.0f, 3.0f}) {
        auto patch = test::seam_between(z, {0, y, 0}, {4, y, 0});
        // Two of the three patches are of kind 1; the third keeps the kind it was made with and
        // must not be reported.
        patch->SetType_Couture_Patch_Interne(1);
        z.ajouter_couture_patchInterne(std::move(patch));
    }
    z.ajouter_couture_patchInterne(test::seam_between(z, {0, 2, 0}, {4, 2, 0}));
    for (const auto& [stamp, avertissements] :
         std::vector<std::pair<const char*, size_t>>{{"25062003", 2}, {"27062003", 0}}) {
        SCOPED_TRACE(stamp);
        const t_chaine8 v = stamp_of(stamp);
        // The same three patches are written at both stamps. Read at the older one, each patch of
        // kind 1 gives its own message, two in all; at the newer one there is none.
        const std::vector<uint8_t> octets = ecrire(z, v);
        Arbre relu;
        test::RecordingNotifier notifier;
        ASSERT_TRUE(lire(relu.racine(), octets, v));
        EXPECT_EQ(relu.racine().NbPatchesInternes(), 3);
        EXPECT_EQ(notifier.messages.size(), avertissements);
        for (const std::string& message : notifier.messages)
            EXPECT_EQ(message,
                      "This sail holds an internal patch of an old kind that is no longer supported. It "
                      "must not be used.");
    }
}

// ---- writing a zone without a meshing guide ----------------------------------------------------------

TEST(ZoneStream, AZoneWithoutGuideGetsItsDefaultOneOrIsRefused) {
    Arbre a;
    a.racine().Setcouture_mailleur(nullptr);
    const std::vector<uint8_t> octets = ecrire(a.racine(), kRecent);
    // The zone that was written now has a guide itself, so the writer completed the zone and not
    // just the record.
    EXPECT_NE(a.racine().Getcouture_mailleur(), nullptr);
    Arbre relu;
    EXPECT_TRUE(lire(relu.racine(), octets, kRecent));

    // No straight line crosses an outline of one point.
    t_plan_de_coupe plan(nullptr, kPlanKindPanels);
    // Three equal points make an outline without any extent. The assertion below confirms that
    // such a zone starts without a guide, and the writer cannot make one for it either.
    auto point = test::polygon_zone(&plan, {{1, 1, 0}, {1, 1, 0}, {1, 1, 0}});
    point->SetidentificateurZone("Z7");
    ASSERT_EQ(point->Getcouture_mailleur(), nullptr);
    TMemoryStream s;
    // A try block instead of EXPECT_THROW, because the message is examined too: it has to name the
    // zone. Getting past the write without an exception is recorded as a failure.
    try {
        point->EcrireZoneToStream(s, kRecent, false, nullptr, nullptr);
        ADD_FAILURE() << "written without a guide";
    } catch (const EWriteError& e) {
        EXPECT_THAT(e.Message(), testing::HasSubstr("Z7"));
    }
}

// A memory stream that keeps where each read began.
class BornesLues : public TStream {
public:
    // Fills the inner stream and rewinds it directly, so the set starts out empty and holds
    // nothing but the positions of the reader's own calls.
    explicit BornesLues(const std::vector<uint8_t>& p_octets) {
        f_flux.WriteBuffer(p_octets.data(), static_cast<int64_t>(p_octets.size()));
        f_flux.SetPosition(0);
    }
    int64_t Read(void* buffer, int64_t count) override {
        // Noted before the read, which moves the position on. The set keeps the positions in order
        // and counts one that is read twice once.
        debuts.insert(f_flux.GetPosition());
        return f_flux.Read(buffer, count);
    }
    int64_t Write(const void* buffer, int64_t count) override { return f_flux.Write(buffer, count); }
    int64_t Seek(int64_t offset, TSeekOrigin origin) override { return f_flux.Seek(offset, origin); }
    int64_t GetSize() override { return f_flux.GetSize(); }
    void SetSize(int64_t new_size) override { f_flux.SetSize(new_size); }
    std::set<int64_t> debuts;

private:
    TMemoryStream f_flux;
};

// ---- damaged records --------------------------------------------------------------------------------

// A leaf record of 03052024 laid by hand after its meshing guide, so that each count can be set.
struct FeuilleALaMain {
    // The starting values give a sound leaf with nothing in it; a test damages one of them and
    // leaves the others alone.
    int32_t methode = 2;
    std::vector<int32_t> compteIdentifiants{0};
    std::vector<int32_t> compteModifs{0};
    std::vector<int32_t> valeursL18;
    int32_t compteL18 = 0;
    int32_t compteLayers = 0;

    std::vector<uint8_t> octets() const {
        // The record of a new leaf up to its guide, as the writer gives it.
        Arbre a;
        std::vector<uint8_t> tete = ecrire(a.racine(), kRecent);
        TMemoryStream infos;
        a.racine().Getliste_infosPanneaux().EcrireSurStream(infos, kRecent);
        const std::vector<uint8_t> octetsInfos = infos.Bytes();
        // The length of what a new leaf holds after its guide: the angle, the method, another
        // integer and four floats (28 bytes), nine counts (36), the panel records, and two more
        // counts (8). It must list the same values as the builder below: if the two differ, the
        // head is cut in the wrong place.
        const size_t queue = 4 + 4 + 4 + 8 + 8 + 9 * 4 + octetsInfos.size() + 4 + 4;
        tete.resize(tete.size() - queue);

        test::ByteBuilder b;
        b.raw(std::string(tete.begin(), tete.end()));
        b.single(0.0f).i32(methode).i32(0).single(0).single(0).single(0).single(0);
        for (int32_t c : compteIdentifiants)
            b.i32(c);
        // No blocks, no seams.
        b.i32(0).i32(0);
        for (int32_t c : compteModifs)
            b.i32(c);
        // No pairs, no string-sail curves or scripts, no internal patches.
        b.i32(0).i32(0).i32(0).i32(0);
        b.i32(compteL18);
        for (int32_t v : valeursL18)
            b.i32(v);
        // The panel records are those of a new zone, taken as the writer gives them, since no test
        // damages them.
        b.raw(std::string(octetsInfos.begin(), octetsInfos.end())).i32(0);
        b.i32(compteLayers);
        return b.data();
    }
};

TEST(ZoneStream, DamagedCountsAndKindsAreReadErrors) {
    Arbre sain;
    // Reads the undamaged leaf first. If the hand-laid layout were wrong, each damaged case below
    // would throw for that reason and seem to pass.
    ASSERT_TRUE(lire(sain.racine(), FeuilleALaMain{}.octets(), kRecent));

    constexpr int32_t kEnorme = 2147483647;
    std::vector<std::pair<const char*, FeuilleALaMain>> cas;
    // Tries a count below zero and the largest one a 32-bit integer holds. Both have to be refused
    // as read errors instead of being used as a size or a loop bound.
    for (int32_t compte : {-1, kEnorme}) {
        FeuilleALaMain f;
        f.compteIdentifiants = {compte};
        cas.emplace_back("curve identifiers", f);
        // Starts again from a sound leaf, so that each case has exactly one damaged value. Without
        // this the first bad count would hide the later ones.
        f = {};
        f.compteModifs = {compte};
        cas.emplace_back("contour modifications", f);
        f = {};
        f.compteL18 = compte;
        cas.emplace_back("records per patch", f);
        f = {};
        f.compteLayers = compte;
        cas.emplace_back("layers", f);
    }
    FeuilleALaMain f;
    f.methode = 5;
    cas.emplace_back("meshing method", f);
    for (const auto& [nom, feuille] : cas) {
        SCOPED_TRACE(nom);
        Arbre a;
        EXPECT_THROW(lire(a.racine(), feuille.octets(), kRecent), EReadError);
    }
}

// The factor multiplies into the stations each panel is meshed at: -107481088 once made reading
// lay millions of them.
TEST(ZoneStream, MeshPrecisionFactorIsBoundedWhereItIsRead) {
    Arbre a;
    // An unusual value, chosen to be found again in the bytes. The two searches below check that
    // it occurs, and occurs once, so the four bytes that avec overwrites are the factor's.
    constexpr float kMarque = 1.2345678f;
    a.racine().Setfacteur_precision_maillage(kMarque);
    const std::vector<uint8_t> ecrit = ecrire(a.racine(), kRecent);
    const std::vector<uint8_t> marque = test::ByteBuilder().single(kMarque).data();
    const auto ou = std::search(ecrit.begin(), ecrit.end(), marque.begin(), marque.end());
    ASSERT_NE(ou, ecrit.end());
    ASSERT_EQ(std::search(ou + 1, ecrit.end(), marque.begin(), marque.end()), ecrit.end());
    const auto avec = [&](float p_facteur) {
        std::vector<uint8_t> octets = ecrit;
        const std::vector<uint8_t> valeur = test::ByteBuilder().single(p_facteur).data();
        std::copy(valeur.begin(), valeur.end(), octets.begin() + (ou - ecrit.begin()));
        return octets;
    };
    // The limits themselves are accepted, with either sign, and so is 0; they must come back
    // unchanged and not be clipped.
    for (float facteur : {kMaxMeshPrecisionFactor, -kMaxMeshPrecisionFactor, 0.0f}) {
        Arbre relu;
        EXPECT_TRUE(lire(relu.racine(), avec(facteur), kRecent)) << facteur;
        EXPECT_EQ(relu.racine().Getfacteur_precision_maillage(), facteur);
    }
    // std::nextafter gives the smallest float above the limit, so the bound is tested to the last
    // digit. Not-a-number fails every comparison, so a check that merely asks whether the factor
    // is too large would let it through.
    for (float facteur : {-107481088.0f, std::nextafter(kMaxMeshPrecisionFactor, 1e9f),
                          std::numeric_limits<float>::quiet_NaN()}) {
        Arbre relu;
        EXPECT_THROW(lire(relu.racine(), avec(facteur), kRecent), EReadError) << facteur;
    }
}

TEST(ZoneStream, RecordsPerPatchStayWithinTheStoredRecords) {
    Arbre a;
    t_arbre_zones& z = a.racine();
    z.ajouter_couture_patchInterne(test::seam_between(z, {0, 1, 0}, {4, 1, 0}));
    z.ajouter_couture_patchInterne(test::seam_between(z, {0, 3, 0}, {4, 3, 0}));
    // The two seams bring one record each and this adds a third. The two lines below then claim
    // 1000000000 for each seam, far more than there are to share out.
    z.Getliste_infosPatchesInternes().inserer(1, std::make_unique<t_infoPanneau>());
    z.f_liste_nbInfosPatch_par_CoutPatchInterne->SET_valeur(0, 1000000000);
    z.f_liste_nbInfosPatch_par_CoutPatchInterne->SET_valeur(1, 1000000000);
    Arbre relu;
    ASSERT_TRUE(lire(relu.racine(), ecrire(z, kRecent), kRecent));
    // Three stored records: the first seam may take two, which leaves one for the second.
    EXPECT_EQ(relu.racine().f_liste_nbInfosPatch_par_CoutPatchInterne->get_valeur(0), 2);
    EXPECT_EQ(relu.racine().f_liste_nbInfosPatch_par_CoutPatchInterne->get_valeur(1), 1);
    EXPECT_EQ(relu.racine().Getliste_infosPatchesInternes().GetCount(), 3);
}

// Builds a chain in which each zone has the next as its single layer. With p_niveaux levels there
// are p_niveaux + 1 zones, so kMaxZoneTreeDepth - 1 gives the deepest chain that is accepted and
// kMaxZoneTreeDepth the first that is refused.
TEST(ZoneStream, NestingIsBounded) {
    // A leaf of 01012004 ends with its layer count.
    const t_chaine8 v = stamp_of("01012004");
    Arbre a;
    std::vector<uint8_t> feuille = ecrire(a.racine(), v);
    // Takes off the final four-byte layer count, so that imbriques can put its own there: 1 when
    // another zone follows as a layer, 0 for the last.
    feuille.resize(feuille.size() - 4);
    const auto imbriques = [&](int32_t p_niveaux) {
        test::ByteBuilder b;
        for (int32_t i = 0; i < p_niveaux; ++i)
            b.raw(std::string(feuille.begin(), feuille.end())).i32(1);
        b.raw(std::string(feuille.begin(), feuille.end())).i32(0);
        return b.data();
    };
    Arbre profond;
    EXPECT_TRUE(lire(profond.racine(), imbriques(kMaxZoneTreeDepth - 1), v));
    for (int32_t niveaux : {kMaxZoneTreeDepth, 300}) {
        Arbre trop;
        EXPECT_THROW(lire(trop.racine(), imbriques(niveaux), v), EReadError);
    }
}

// Laid by hand at 01122001: a cut zone whose zone seam names a corner that is not on the outline.
TEST(ZoneStream, AZoneSeamOffTheOutlineIsAReadError) {
    const t_chaine8 v = stamp_of("01122001");
    Arbre modele;
    TMemoryStream couture;
    test::seam_between(modele.racine(), {2, 0, 0}, {2, 4, 0}, true)
        ->ecrire_sur_stream(couture, v, nullptr, nullptr);
    std::vector<uint8_t> octetsCouture = couture.Bytes();
    // The block starts with the first end's mode byte, then the corner before it.
    const std::vector<uint8_t> coin = test::ByteBuilder().i32(-50).data();
    // Overwrites the four bytes after the mode byte with -50, a corner number that no outline has.
    std::copy(coin.begin(), coin.end(), octetsCouture.begin() + 1);
    const auto debut = [](test::ByteBuilder& b, bool p_coupee) -> test::ByteBuilder& {
        return b.bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).single(0.0f).single(0.5f).boolean(p_coupee);
    };
    test::ByteBuilder b;
    debut(b, true).raw(std::string(octetsCouture.begin(), octetsCouture.end()));
    // Both branches follow as complete, empty leaves. The record is thus long enough, and the
    // error comes from the corner number and not from a stream that ends too soon.
    debut(b, false).i32(0);
    debut(b, false).i32(0);
    Arbre a;
    EXPECT_THROW(lire(a.racine(), b.data(), v), EReadError);
    // The refused seam must not stay behind in the zone: after the error the root is still uncut.
    EXPECT_EQ(a.racine().Getcouture_fille(), nullptr);
}

TEST(ZoneStream, ARecordCutShortIsAReadError) {
    const t_chaine8 v = stamp_of("01012004");
    Arbre a;
    // The tree has a cut, a seam in one branch and a layer in the other, so that the cuts also
    // fall inside nested records.
    a.racine().Couper_Zone(test::seam_between(a.racine(), {2, 0, 0}, {2, 4, 0}, true), 0.0f, true);
    t_arbre_zones& brancheA = *a.racine().Getbranche_a();
    brancheA.ajouter_couture(test::seam_between(brancheA, {0, 1, 0}, {4, 1, 0}, true));
    a.racine().Getbranche_b()->CreateNewLayer(true);
    const std::vector<uint8_t> octets = ecrire(a.racine(), v);
    // Cut just before each value that the reader reads.
    BornesLues bornes(octets);
    Arbre complet;
    complet.racine().LireZoneFromStream(bornes, v, nullptr, true, false, true);
    // Makes sure that the complete reading yielded a good number of positions; with an empty set
    // the loop would check nothing and still pass.
    ASSERT_GT(bornes.debuts.size(), 200u);
    // The shortest prefix is the empty record and the longest lacks just the last value read. Each
    // one has to end in an EReadError, never in a zone that is quietly half filled.
    for (int64_t taille : bornes.debuts) {
        Arbre relu;
        EXPECT_THROW(lire(relu.racine(), std::vector<uint8_t>(octets.begin(), octets.begin() + taille), v),
                     EReadError)
            << "cut at " << taille;
    }
}

TEST(ZoneStream, AdditionalPanelsTravelWithTheZone) {
    Arbre a;
    auto panneau = t_additionalPanel::create();
    panneau->f_ident = "logo";
    panneau->f_sizeX = 0.4f;
    a.racine().f_AdditionalPanelList = std::make_unique<t_additionalPanelList>();
    a.racine().f_AdditionalPanelList->ajouter(std::move(panneau));
    const std::vector<uint8_t> octets = ecrire(a.racine(), kRecent);
    Arbre relu;
    ASSERT_TRUE(lire(relu.racine(), octets, kRecent));
    // Stops the test before the pointer is used: the list is optional, and a zone read without
    // additional panels gives null here.
    ASSERT_NE(relu.racine().GetAdditionalPanelList(), nullptr);
    ASSERT_EQ(relu.racine().GetAdditionalPanelList()->GetCount(), 1);
    EXPECT_EQ(relu.racine().GetAdditionalPanelList()->get_element(0)->f_ident, "logo");
    // A tree read once writes the same bytes again.
    const std::vector<uint8_t> relus = ecrire(relu.racine(), kRecent);
    Arbre deuxieme;
    ASSERT_TRUE(lire(deuxieme.racine(), relus, kRecent));
    EXPECT_EQ(ecrire(deuxieme.racine(), kRecent), relus);

    // An empty list is written as none and read back as none.
    Arbre vide;
    vide.racine().f_AdditionalPanelList = std::make_unique<t_additionalPanelList>();
    Arbre reluVide;
    ASSERT_TRUE(lire(reluVide.racine(), ecrire(vide.racine(), kRecent), kRecent));
    // What comes back is a null pointer and not a list of length 0, so code that uses the list has
    // to test the pointer first.
    EXPECT_EQ(reluVide.racine().GetAdditionalPanelList(), nullptr);
}

} // namespace
} // namespace tv
