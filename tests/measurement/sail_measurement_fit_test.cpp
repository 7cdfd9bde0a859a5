// A mainsail fitted to its sail-measurement sheet by the measurement-taking agent, with the sail
// adjustment run doing the outline: the sheet's edges reached, the positioning rebuilt from the
// adjusted sail.
#include "adjust_sails.h"
#include "boat/bateau.h"
#include "boat/positioning/boat_kinds.h"
#include "boat/positioning/tri_cordes.h"
#include "measurement/boat_sheet.h"
#include "measurement/gauge_parameters.h"
#include "measurement/mainsail_sheet.h"
#include "measurement/measurement_taking.h"
#include "measurement/rig_from_measurements.h"
#include "measurement/sail_geometry_adjuster.h"
#include "rig/rig_kinds.h"
#include "scene/element_kinds.h"
#include "scene/elt3d_complexe.h"
#include "scene_objects/scene_object_kinds.h"
#include "support/recording_notifier.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tv {
namespace {

TEST(SailMeasurementFit, MainsailSheetEdgesReachedThroughTheAdjustmentRun) {
    ElementKindRegistry registry;
    // Declared before the boat, so the registry is still in scope when the boat and its rig are
    // destroyed at the end of the test.
    ScopedElementKindRegistry scoped(registry);
    register_scene_object_kinds(registry);
    register_rig_kinds(registry);
    register_boat_kinds(registry);
    test::RecordingNotifier notifier;

    // A sloop rig from its boat sheet.
    t_bateau boat;
    auto made = std::make_unique<t_repere_cplx>();
    made->Setidentificateur("boat");
    // Taken before the move below, which hands the element to the rig and leaves "made" null.
    t_repere_cplx* frame = made.get();
    boat.Getrig().ajouter_element(std::move(made));
    frame->reassigne_scene(&boat.Getrig());
    t_BoatGenOD boatSheet;
    boatSheet.f_I = 12;
    boatSheet.f_J = 4;
    boatSheet.f_P = 13;
    boatSheet.f_E = 5;
    boatSheet.f_BASRoof = 1;
    boatSheet.f_MastWidth = 0.15f;
    boatSheet.f_WaterlineToDeckAtMastPos = 0.8f;
    boatSheet.f_RoofToDeckAtMastPos = 0.2f;
    t_GvLmvOD mainsail;
    mainsail.f_B_MAXLUFF = 13;
    mainsail.f_B_MAXFOOT = 5;
    mainsail.f_B_HEAD = 0.5f;
    mainsail.f_identificateur = "Main";

    // The mainsail, its native positioning on its own corners.
    std::unique_ptr<t_VoileSk> sail = test::adjust_sail({test::adjust_head_board_corners()});
    auto native = std::make_unique<t_tri_Cordes>(std::make_unique<t_ptri_cordes>());
    // Has to come before the sail is moved into its list entry, because the corners are read
    // through the same pointer.
    native->Adapte(sail->Getskeleton()->Gettriangle());
    boat.AjouterVoile(
        std::make_unique<t_elt_listeVoiles>(std::move(sail), std::move(native), -1, "", 0, 0, 1));
    std::unique_ptr<t_polygone_3d> front;
    std::unique_ptr<t_polygone_3d> aft;
    BuildRigFromBoatMeasurements(boat, *frame, &boatSheet, front, aft, nullptr, &mainsail, nullptr);
    boat.Getrig().invalider3D();
    boat.RetrouverTrianguFromRig();
    t_elt_listeVoiles& entry = *boat.Getliste_voiles().get_element(0);

    // Its sail measurements: luff and head along the edges, straight foot, leech to the head.
    mainsail.f_ISBOATMEASUREMENT = 0;
    // These edges differ on purpose from the boat measurements above: 12.5 against 13 for the
    // luff, 4.8 against 5 for the foot and 0.45 against 0.5 for the head. A sail sized from the
    // boat values would not land on them.
    mainsail.f_S_LUFF = 12.5f;
    mainsail.f_S_LEECH = 12.2f;
    mainsail.f_S_FOOT = 4.8f;
    mainsail.f_S_HEAD = 0.45f;
    // The adjuster keeps a pointer to this gauge, so the gauge is declared first and outlives it.
    t_gaugeParameters gauge(nullptr);
    SailGeometryAdjuster adjuster;
    adjuster.SetGaugeParameters(&gauge);
    AdjustSailToMeasurements(boat, entry, mainsail, false, &adjuster);
    EXPECT_TRUE(notifier.messages.empty());

    t_VoileSk& fitted = *entry.VoileSk;
    const t_sailEdgesMeasurements edges = mainsail.getSailEdgesMeasurements();
    // Sets the rules up again on the fitted sail, with the edge choices taken from the sheet, so
    // the values read below are measured on the final outline and by the sheet's own definitions.
    adjuster.SetupSailEdgeGaugeActions(&fitted, &gauge, edges.luffGeo, edges.headGeo, edges.footMode,
                                       edges.leechMode, 0, false);
    // A rule that cannot be evaluated fails here with its name in the message, and the 0 then
    // returned is far from the larger edges expected. The unit and the type are outputs that this
    // test does not use.
    const auto measured = [&](const std::string& p_rule) {
        float value = 0.0f;
        std::string unit;
        t_TypeMesure type = TM_SANSUNITE;
        EXPECT_TRUE(gauge.RetourneValeurGauge(p_rule, value, unit, type)) << p_rule;
        return value;
    };
    EXPECT_NEAR(measured("[Luff]"), 12.5f, kAdjustTolerance);
    EXPECT_NEAR(measured("LeechGeoHeadFwd"), 12.2f, kAdjustTolerance);
    EXPECT_NEAR(measured("FootGeo"), 4.8f, kAdjustTolerance);
    EXPECT_NEAR(measured("[Head]"), 0.45f, kAdjustTolerance);

    // The sail sits on a positioning rebuilt from its adjusted corners.
    const int32_t k = boat.Getliste_voiles().get_indiceTriBateau(0);
    // A negative index means no positioning on the boat, so the test stops before the list is read
    // with it.
    ASSERT_GE(k, 0);
    EXPECT_EQ(boat.Getliste_triangu().get_element(k)->Getidentificateur().rfind("Geo_", 0), 0u);
    const t_triangle& corners = fitted.Getskeleton()->Gettriangle();
    // The native positioning was first fitted to the corners of the unadjusted sail. Its chords
    // must now equal the distances between the new corners, which fails if it was not refreshed
    // after the outline changed.
    EXPECT_NEAR(entry.TriNative->GetByIndex(t_tri_Cordes::CordeBo),
                test::adjust_distance(corners.amure, corners.ecoute), 1e-4f);
    EXPECT_NEAR(entry.TriNative->GetByIndex(t_tri_Cordes::CordeCh),
                test::adjust_distance(corners.drisse, corners.ecoute), 1e-4f);
}

} // namespace
} // namespace tv
