/*
 * Checks how string-sail scripts become passes on a rectangular zone. Most tests add scripts to a
 * StringSailZone, lay them with PoserCoutures_StringSail or Reconstruire_StringSail, and read the
 * result back by seam index. A display run leaves its passes in the zone as seams and writes
 * counts back into the script, while a production run hands them out through lists or marks meshes
 * and leaves the zone's own seams as they were. The last two tests skip the zone and call the
 * searches that build a single pass between support curves.
 */
#include "script_operations/string_sail_passes.h"

#include "string_sail_fixtures.h"

#include "support/recording_notifier.h"

#include "curves/courbe_polyline3d.h"
#include "curves/courbe_spolaire.h"
#include "curves/listes_polygones.h"
#include "foundation/listes.h"
#include "layout_scripts/tapes.h"
#include "script_operations/script_messages.h"
#include "script_operations/string_sail_support.h"
#include "seams/a_developper.h"
#include "seams/seam_dispositions.h"
#include "zones/info_panneau.h"
#include "zones/zone_operations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace tv {
namespace {

// Every fibre script of the zone laid for display, construction lines included.
void lay_for_display(t_arbre_zones& p_zone, int32_t p_plotPatchesThreadScript = 0) {
    // The first true asks for display, and the true after the six null output lists lets
    // construction lines through. With that second flag false, a script marked as a construction
    // line lays nothing.
    PoserCoutures_StringSail(p_zone, true, nullptr, false, 0, 0, false, false, false, false, false, 0.0f,
                             nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, true, false,
                             p_plotPatchesThreadScript, false);
}

// Keeps the laying order, so a test can check which pass comes first as well as where the passes
// lie.
std::vector<float> seam_xs(test::StringSailZone& p_z) {
    std::vector<float> xs;
    for (int32_t i = 0; i < p_z.zone().NbCoutures(); ++i)
        xs.push_back(p_z.seam_x(i));
    return xs;
}

TEST(StringSailPasses, DisplayCountFollowsTheSailRatioAndMaximum) {
    // The ratio is a percentage of the 20 real passes: 50 gives 10, and 12.5 gives 2.5, which ends
    // as 2. A ratio of 0 still leaves one pass. A maximum of -1 sets no limit, while 5 cuts the 20
    // passes of the full ratio down to 5.
    const struct {
        float ratio;
        int32_t maximum;
        int32_t expected;
    } cases[] = {{50.0f, -1, 10}, {0.0f, -1, 1}, {100.0f, 5, 5}, {12.5f, -1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ratio << " " << c.maximum);
        test::StringSailZone z;
        z.sail.ratio = c.ratio;
        z.sail.maxPasses = c.maximum;
        t_ScriptStringSail& script = z.add_script(20);
        Reconstruire_StringSail(z.zone(), false);
        EXPECT_EQ(script.f_NbPassesRepresentation, c.expected);
        // The real count must survive a display run, since the display count is derived from it.
        EXPECT_EQ(script.f_NbPassesReel, 20);
        ASSERT_EQ(z.zone().NbCoutures(), c.expected);
        const std::vector<float> xs = seam_xs(z);
        for (size_t i = 0; i < xs.size(); ++i) {
            // The passes share the 3 units between the shape curves with one on each curve, so 10
            // passes lie 3 / 9 apart. A single pass lies on the first curve, and the test on the
            // count avoids dividing by zero.
            const float step = c.expected > 1 ? 3.0f / static_cast<float>(c.expected - 1) : 0.0f;
            EXPECT_NEAR(xs[i], -3.5f + step * static_cast<float>(i), 1e-3f) << i;
        }
        const t_couture& first = *z.zone().get_couture(0);
        // The name joins the zone's identifier Z3 and the script's index in the zone's list.
        EXPECT_EQ(first.Getref_fuseau_maillage(), "Yarn_Z3_layout0");
        EXPECT_EQ(first.GetScriptSource(), &script);
        EXPECT_TRUE(first.GetCreeFromScript());
    }
}

TEST(StringSailPasses, ProductionHandsOutEveryPassAndLeavesTheZoneSeams) {
    test::StringSailZone z;
    // Two scripts that are not laid: one without shape curve, one of tapes.
    z.add_script().f_liste_RefCurveStringSailScript.vider();
    z.add_script().f_tapeScriptMode = 1;
    // Third in the list, so its layer is layout2: the two scripts that are not laid still take up
    // indices 0 and 1. The reference stays valid because the list owns scripts through pointers.
    t_ScriptStringSail& script = z.add_script(20);
    // A seam of the zone itself, which has to be the only one left after the production run.
    z.zone().ajouter_couture(test::seam_between(z.zone(), {-4, 5, 0}, {0, 5, 0}, true));

    t_liste_polygone_3d paths;
    t_liste_polygone_3d normals;
    TStringList layers;
    std::vector<t_ScriptStringSail*> scripts;
    t_liste_indice sections;
    t_liste_indice passes;
    // The false after the zone selects production. The six lists are filled in parallel: entry i
    // of each belongs to pass i.
    PoserCoutures_StringSail(z.zone(), false, nullptr, false, 0, 0, false, false, false, false, false, 0.005f,
                             &paths, &normals, &layers, &scripts, &sections, &passes, false, false, 0, false);
    ASSERT_EQ(paths.GetCount(), 20);
    ASSERT_EQ(normals.GetCount(), 20);
    ASSERT_EQ(layers.GetCount(), 20);
    ASSERT_EQ(scripts.size(), 20u);
    ASSERT_EQ(sections.GetCount(), 20);
    ASSERT_EQ(passes.GetCount(), 20);
    for (int32_t i = 0; i < 20; ++i) {
        EXPECT_EQ(layers[i], "Yarn_Z3_layout2");
        EXPECT_EQ(scripts[static_cast<size_t>(i)], &script);
        EXPECT_EQ(sections.get_valeur(i), 0);
        EXPECT_EQ(passes.get_valeur(i), 0);
        ASSERT_GT(paths.get_element(i)->GetCount(), 1);
        // One normal for each point of the path, so the two lists can be walked with the same
        // index.
        EXPECT_EQ(normals.get_element(i)->GetCount(), paths.get_element(i)->GetCount());
        // Twenty passes leave 19 gaps over 3 units, so pass 1 starts at -3.5 + 3 / 19, about
        // -3.342.
        EXPECT_NEAR(paths.get_element(i)->premier()[0], -3.5f + 3.0f * static_cast<float>(i) / 19.0f, 1e-3f);
    }
    EXPECT_EQ(z.zone().NbCoutures(), 1);
    // Production does not work out the display count from the sail's ratio: at the fixture's ratio
    // of 100, a display run of 20 passes would write 20 here.
    EXPECT_EQ(script.f_NbPassesRepresentation, 10);
}

TEST(StringSailPasses, ProductionMarksTheMeshesWithTheLayerOfEachPass) {
    test::StringSailZone z;
    z.add_script(4);
    // The list is given the address of a local mesh, which is declared first so that it outlives
    // the list.
    t_3dAdevelopper mesh;
    t_liste_3dAdevelopper meshes;
    meshes.ajouter(&mesh);
    // No output lists are passed here; the result is read from the layer names written into the
    // mesh.
    PoserCoutures_StringSail(z.zone(), false, &meshes, false, kPlanKindFibres, kPlanKindFibres, false, false,
                             false, false, false, 0.005f, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, false, false, 0, false);
    const int32_t rows = mesh.Getmailles_internes().GetCount();
    // At least one row per pass. The check also keeps the loop below from succeeding on an empty
    // mesh.
    ASSERT_GE(rows, 4);
    for (int32_t r = 0; r < rows; ++r)
        EXPECT_EQ(mesh.GetIdent_Mailles_internes()[r], "Yarn_Z3_layout0") << r;
    // The production seams went with the layout.
    EXPECT_EQ(z.zone().NbCoutures(), 0);
}

// Ten passes are laid in each case, and the options change the grid they are picked from. With odd
// or even passes the grid has 20 places 3 / 19 apart: mode 1 takes places 1, 3 up to 19 and mode 2
// takes 0, 2 up to 18. Dropping an end pass makes a grid of 11 places 0.3 apart, so without the
// first the passes run from -3.2 to -0.5, and without the last from -3.5 to -0.8.
TEST(StringSailPasses, OddEvenAndDroppedEndPassesKeepTheCount) {
    const struct {
        int32_t oddEven;
        bool first, last;
        std::vector<float> expected; // the first two and the last pass's x
    } cases[] = {
        {1, true, true, {-3.5f + 3.0f / 19.0f, -3.5f + 9.0f / 19.0f, -3.5f + 57.0f / 19.0f}},
        {2, true, true, {-3.5f, -3.5f + 6.0f / 19.0f, -3.5f + 54.0f / 19.0f}},
        {0, false, true, {-3.2f, -2.9f, -0.5f}},
        {0, true, false, {-3.5f, -3.2f, -0.8f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.oddEven << c.first << c.last);
        test::StringSailZone z;
        t_ScriptStringSail& script = z.add_script(10);
        script.f_ModeOddEven = c.oddEven;
        script.f_IncludePathAtBeginningOfGroup = c.first;
        script.f_IncludePathAtEndOfGroup = c.last;
        lay_for_display(z.zone());
        const std::vector<float> xs = seam_xs(z);
        ASSERT_EQ(xs.size(), 10u);
        EXPECT_NEAR(xs[0], c.expected[0], 1e-3f);
        EXPECT_NEAR(xs[1], c.expected[1], 1e-3f);
        EXPECT_NEAR(xs[9], c.expected[2], 1e-3f);
    }
}

TEST(StringSailPasses, PassesOnTheOutlineLieAQuarterOfTheirSpacingInside) {
    test::StringSailZone z;
    z.add_script(10, true);
    lay_for_display(z.zone());
    const std::vector<float> xs = seam_xs(z);
    ASSERT_EQ(xs.size(), 10u);
    // Ten passes over the width of 4 leave 9 gaps of about 0.444. Only the passes that would lie
    // on the outline move, by about 0.111: the first goes to -3.889 and the last to -0.111, while
    // the second keeps its place at -3.556.
    const float spacing = 4.0f / 9.0f;
    EXPECT_NEAR(xs[0], -4.0f + spacing / 4.0f, 1e-3f);
    EXPECT_NEAR(xs[1], -4.0f + spacing, 1e-3f);
    EXPECT_NEAR(xs[9], -spacing / 4.0f, 1e-3f);
}

TEST(StringSailPasses, ScriptSelectionAndTheTapeList) {
    // The plot value chooses scripts by f_PlotOnPatches: -1 lays none, 1 takes those off the
    // patches, and 2 takes those on them, as 7 does here. The last case has a construction line,
    // which is left out because the call does not ask for such lines.
    const struct {
        int32_t plot;
        bool onPatches, construction;
        bool laid;
    } cases[] = {
        {-1, false, false, false}, {1, false, false, true}, {1, true, false, false}, {2, true, false, true},
        {2, false, false, false},  {7, true, false, true},  {0, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.plot << c.onPatches << c.construction);
        test::StringSailZone z;
        t_ScriptStringSail& script = z.add_script(4);
        script.f_PlotOnPatches = c.onPatches;
        script.f_IsConstructionLine = c.construction;
        z.zone().GetListe_tape().ajouter(std::make_unique<t_tape>());
        PoserCoutures_StringSail(z.zone(), true, nullptr, false, 0, 0, false, false, false, false, false,
                                 0.0f, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false, false,
                                 c.plot, false);
        EXPECT_EQ(z.zone().NbCoutures(), c.laid ? 4 : 0);
        // The tape put in beforehand is cleared in every case, also when no pass is laid.
        EXPECT_EQ(z.zone().GetListe_tape().GetCount(), 0);
    }
}

TEST(StringSailRebuild, SeamsGiveWayToPassesOnlyWhereScriptsAre) {
    test::StringSailZone z;
    z.zone().ajouter_couture(test::seam_between(z.zone(), {-4, 5, 0}, {0, 5, 0}, true));
    z.zone().GetListe_tape().ajouter(std::make_unique<t_tape>());
    Reconstruire_StringSail(z.zone(), false);
    // Without a script there is nothing to replace the seam, so it stays, while the tapes are
    // cleared all the same.
    EXPECT_EQ(z.zone().NbCoutures(), 1);
    EXPECT_EQ(z.zone().GetListe_tape().GetCount(), 0);

    // A layer on the zone with its own shape curves and script is rebuilt with the recursion.
    t_arbre_zones& layer = *z.zone().CreateNewLayer(true);
    for (float x : {-3.5f, -0.5f})
        layer.ajouter_courbeStringSail(test::seam_between(layer, {x, 0, 0}, {x, 10, 0}, true));
    auto layerScript = std::make_unique<t_ScriptStringSail>();
    layerScript->f_StartPointA = test::string_sail_ref(1, 0, 0);
    layerScript->f_StartPointB = test::string_sail_ref(1, 0, 1);
    layerScript->f_EndPointA = test::string_sail_ref(1, 1, 0);
    layerScript->f_EndPointB = test::string_sail_ref(1, 1, 1);
    // One reference curve is enough for the script to be laid; its start and end points already
    // name both shape curves.
    layerScript->f_liste_RefCurveStringSailScript.ajouter(test::string_sail_curve(1, 0));
    layerScript->f_NbPassesReel = 3;
    layer.f_ListeScriptStringSail->ajouter(std::move(layerScript));

    z.add_script(6);
    Reconstruire_StringSail(z.zone(), false);
    // Six and not seven: the passes take the place of the seam added at the start.
    EXPECT_EQ(z.zone().NbCoutures(), 6);
    // Without the recursion flag the layer's script is left alone.
    EXPECT_EQ(layer.NbCoutures(), 0);
    Reconstruire_StringSail(z.zone(), true);
    // Rebuilding again replaces the earlier passes, so the count stays at 6 and does not grow to
    // 12.
    EXPECT_EQ(z.zone().NbCoutures(), 6);
    EXPECT_EQ(layer.NbCoutures(), 3);
}

TEST(StringSailRebuild, TheZoneSlotsLayThePasses) {
    test::StringSailZone z;
    z.add_script(4);
    // Has to come before the calls below, which reach the string-sail functions through the
    // registered operations and not by a direct call.
    register_string_sail_operations();
    z.zone().Reconstruire_StringSail(false);
    EXPECT_EQ(z.zone().NbCoutures(), 4);

    t_liste_polygone_3d paths;
    StringSailPathOutputs outputs;
    // The other outputs stay unset, so a caller may ask for the paths alone.
    outputs.paths = &paths;
    GetZoneScriptOperations().PoserCoutures_StringSail(z.zone(), false, outputs);
    EXPECT_EQ(paths.GetCount(), 4);
    // These are the four display seams from the rebuild; handing out the paths neither removes nor
    // adds any.
    EXPECT_EQ(z.zone().NbCoutures(), 4);
}

TEST(StringSailPasses, ScrimPassesAreSpacedByTheHeadAndCountedBack) {
    test::StringSailZone z;
    // The 3 passes asked for do not bind a scrim in this mode. The head covers 5 fibres 0.1 apart,
    // so passes lie 0.5 apart and their number follows from the zone, then goes back into both
    // counts of the script.
    t_ScriptStringSail& script = z.add_script(3);
    script.f_Scrim = true;
    script.f_Head_NbFibers = 5;
    script.f_Head_SpaceBetweenFibers = 0.1f;
    lay_for_display(z.zone());
    const std::vector<float> xs = seam_xs(z);
    ASSERT_GE(xs.size(), 4u);
    EXPECT_EQ(script.f_NbPassesReel, static_cast<int32_t>(xs.size()));
    EXPECT_EQ(script.f_NbPassesRepresentation, script.f_NbPassesReel);
    std::vector<float> sorted = xs;
    // The distance between neighbours is what matters here, so the check does not depend on the
    // order in which the scrim was laid.
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 1; i < sorted.size(); ++i)
        EXPECT_NEAR(sorted[i] - sorted[i - 1], 0.5f, 1e-2f) << i;

    // In the counted mode the scrim lays no more than the display count.
    test::StringSailZone capped;
    t_ScriptStringSail& counted = capped.add_script(3);
    counted.f_Scrim = true;
    counted.f_ScrimMode = 1;
    counted.f_Head_NbFibers = 5;
    counted.f_Head_SpaceBetweenFibers = 0.1f;
    lay_for_display(capped.zone());
    // The same head laid at least 4 passes above, so 3 shows that the limit took effect.
    EXPECT_EQ(capped.zone().NbCoutures(), 3);
    EXPECT_EQ(counted.f_NbPassesReel, 3);
}

// The middle of a seam's two ends, in space.
t_vect3 seam_middle(test::StringSailZone& p_z, int32_t p_index) {
    const t_polygone_2d& poly = p_z.zone().get_couture(p_index)->Getpolygone2d_projection();
    // For a pass that is a full diameter, this is the centre of the fan whatever its angle, so the
    // tests need not know the angles.
    return p_z.space(vect2_middle(poly.premier(), poly.dernier()));
}

TEST(StringSailPasses, JellyfishHangsOnNamedPoints) {
    test::StringSailZone z;
    t_ScriptStringSail& script = z.add_script(4);
    script.f_JellyFish = true;
    script.f_JellyfishAttachToType = 0;
    script.f_JellyfishDiameter = 2.0f;
    z.sail.namedPoints = std::make_unique<t_liste_vect3>();
    z.sail.names = std::make_unique<TStringList>();
    z.sail.namedPoints->ajouter({-2, 5, 0});
    // Names and points are matched by index, and the name carries the zone's identifier Z3. The
    // second pair, at y = 6, has a slightly different name and must not move the centre away from
    // y = 5.
    z.sail.names->Add("#RefPt#Z3_RosetteScriptRef_0");
    z.sail.namedPoints->ajouter({-2, 6, 0});
    z.sail.names->Add("#RefPt#Z3_Rosette2ScriptRef_0");
    lay_for_display(z.zone());
    // A full fan of 4 diameters through the named centre.
    ASSERT_EQ(z.zone().NbCoutures(), 4);
    EXPECT_EQ(script.f_NbPassesReel, 4);
    EXPECT_EQ(script.f_NbPassesRepresentation, 4);
    for (int32_t i = 0; i < 4; ++i) {
        const t_vect3 middle = seam_middle(z, i);
        EXPECT_NEAR(middle[0], -2.0f, 1e-2f) << i;
        EXPECT_NEAR(middle[1], 5.0f, 1e-2f) << i;
    }
}

TEST(StringSailPasses, JellyfishHangsOnTheCountedBatten) {
    test::StringSailZone z;
    // A local plan that the sail only points to. It is destroyed before the sail, hence the reset
    // of battensPlan at the end of the test.
    t_plan_de_coupe battens(&z.sail, kPlanKindBattens);
    battens.f_arbre_zones = test::polygon_zone(&battens, {{-4, 0, 0}, {0, 0, 0}, {0, 10, 0}, {-4, 10, 0}});
    for (float y : {2.0f, 6.0f}) {
        auto batten = test::seam_between(*battens.f_arbre_zones, {-4, y, 0}, {0, y, 0}, true);
        batten->SetTypeCouture(t_TypeCouture::H_Batten);
        battens.f_arbre_zones->ajouter_couture(std::move(batten));
    }
    z.sail.battensPlan = &battens;
    t_ScriptStringSail& script = z.add_script(4);
    script.f_JellyFish = true;
    script.f_JellyfishAttachToType = 0;
    // Counts battens from 0, so 1 is the one at y = 6. The attachment type is the same as in the
    // test with named points, but here the sail has none and the centre comes from the batten.
    script.f_JellyfishAttachToIndex = 1;
    script.f_JellyfishAttachToPos = 0.5f;
    script.f_JellyfishDiameter = 1.0f;
    lay_for_display(z.zone());
    const std::unique_ptr<t_polygone_3d> batten =
        battens.f_arbre_zones->get_couture(1)->get_polygone_3d_latte();
    ASSERT_TRUE(batten && batten->GetCount() > 1);
    // The length of the batten is written back into the script.
    EXPECT_NEAR(script.f_JellyfishLongueurLatteRef, batten->longueur_dev(), 1e-5f);
    // The expected centre is taken from the batten's own line, halfway along its length, so the
    // test holds even if that line is not exactly the seam drawn above.
    const t_vect3 centre = batten->PointaRel(0.5f, batten->longueur_dev(), true);
    ASSERT_EQ(z.zone().NbCoutures(), 4);
    for (int32_t i = 0; i < 4; ++i) {
        const t_vect3 middle = seam_middle(z, i);
        EXPECT_NEAR(middle[0], centre[0], 1e-2f) << i;
        EXPECT_NEAR(middle[1], centre[1], 1e-2f) << i;
    }
    z.sail.battensPlan = nullptr;
}

TEST(StringSailPasses, WebbingsFollowTheMainPlanSeams) {
    test::StringSailZone z;
    t_plan_de_coupe main(&z.sail, kPlanKindPanels);
    main.f_arbre_zones = test::polygon_zone(&main, {{-4, 0, 0}, {0, 0, 0}, {0, 10, 0}, {-4, 10, 0}});
    main.f_arbre_zones->SetidentificateurZone("M");
    for (float y : {3.0f, 7.0f})
        main.f_arbre_zones->ajouter_couture(
            test::seam_between(*main.f_arbre_zones, {-4, y, 0}, {0, y, 0}, true));
    z.sail.mainPlan = &main;
    t_ScriptStringSail& script = z.add_script(5);
    script.f_IsScriptSangles = true;
    script.f_SanglesSurCoutures = true;
    script.f_LargeurSangle = 0.05f;
    script.f_SanglesGroupeTissu = "WEB";
    script.f_QteExportSangle = 3;
    lay_for_display(z.zone());
    // One webbing for each seam of the main plan, at y = 3 and 7; the 5 passes of the script play
    // no part.
    ASSERT_EQ(z.zone().NbCoutures(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        t_couture& seam = *z.zone().get_couture(i);
        EXPECT_EQ(seam.GetTypeCouture(), t_TypeCouture::H_Sangle);
        // The webbing's width is carried by the seam's overlap.
        EXPECT_EQ(seam.Getrecouvrement(), 0.05f);
        EXPECT_NEAR(z.space(seam.Getpolygone2d_projection().premier())[1], i == 0 ? 3.0f : 7.0f, 1e-2f);
        // Panel information i goes with webbing i and takes its fabric group and export quantity
        // from the script.
        const t_infoPanneau& info = *z.zone().Getliste_infosPanneaux().get_InfoPanneau(i);
        EXPECT_TRUE(info.f_GroupeTissuFromScript);
        EXPECT_EQ(info.f_GroupeTissu, "WEB");
        EXPECT_EQ(info.f_QtyPanel, 3);
    }
    // Both start on the same side.
    EXPECT_NEAR(z.space(z.zone().get_couture(0)->Getpolygone2d_projection().premier())[0],
                z.space(z.zone().get_couture(1)->Getpolygone2d_projection().premier())[0], 1e-2f);
    // The main plan is a local that goes before the sail does, so the pointer is cleared first.
    z.sail.mainPlan = nullptr;
}

TEST(StringSailPasses, SeveralDensityCurvesGiveThePassItsPlacesAndReportKinks) {
    test::RecordingNotifier notifier;
    t_ListeCourbes curves;
    test::add_straight_support(curves, 0.0f, 1.0f);
    // Builds one inner list for each density curve; entry i of a list is the place of pass i on
    // that curve, from 0 on the first support to 1 on the second.
    const auto positions = [](std::vector<std::vector<float>> p_lists, t_liste_liste_reels& pv_lists) {
        for (const auto& list : p_lists) {
            auto l = std::make_unique<t_liste_reels>();
            for (float v : list)
                l->Ajouter(v);
            pv_lists.ajouter(std::move(l));
        }
    };
    t_liste_liste_reels smooth;
    // Pass 1 is at 0.2 on the density curve at the start and at 0.6 on the one at the end. In
    // between its place is interpolated, so the middle point, k = 2, lies at 0.4. With supports at
    // x = 0 and 1, the place is also the x coordinate.
    positions({{0.0f, 0.2f}, {0.0f, 0.6f}}, smooth);
    t_liste_reels smoothAt;
    smoothAt.Ajouter(0.0f);
    smoothAt.Ajouter(1.0f);
    // Both start as true so that the checks below show the search clearing them.
    bool start = true;
    bool end = true;
    std::unique_ptr<t_polygone_2d> pass =
        RechercherCoutureMultiDensityCurvesMode_StringSail(curves, 1, smooth, smoothAt, start, end);
    ASSERT_EQ(pass->GetCount(), 5);
    for (int32_t k = 0; k < 5; ++k)
        EXPECT_NEAR(pass->Items(k)[0], 0.2f + 0.4f * static_cast<float>(k) / 4.0f, 1e-4f) << k;
    EXPECT_FALSE(start);
    EXPECT_FALSE(end);
    EXPECT_TRUE(notifier.notices.empty());

    // The curves' places run out to 1 and back to 0.5: past 0.5 the pass's place is ambiguous.
    t_liste_liste_reels kinked;
    // The values belong to positions 0, 1 and 0.5 in that order, which is what makes the curves
    // double back.
    positions({{0.2f}, {0.8f}, {0.4f}}, kinked);
    t_liste_reels kinkedAt;
    for (float at : {0.0f, 1.0f, 0.5f})
        kinkedAt.Ajouter(at);
    pass = RechercherCoutureMultiDensityCurvesMode_StringSail(curves, 0, kinked, kinkedAt, start, end);
    ASSERT_EQ(pass->GetCount(), 5);
    ASSERT_EQ(notifier.notices.size(), 1u);
    const std::string& message = notifier.notices[0];
    const std::string head = std::string(kMsgDensityNotSmooth2) + "\r\nPts: ";
    // A result of 0 from rfind with start 0 means that the message begins with the expected
    // heading.
    ASSERT_EQ(message.rfind(head, 0), 0u) << message;
    EXPECT_NE(message.find("Limit2"), std::string::npos) << message;
    EXPECT_NE(message.find("Pt3"), std::string::npos) << message;
    EXPECT_EQ(message.find("Limit1"), std::string::npos) << message;
    // A reported place takes relative position 1: the second curve.
    EXPECT_NEAR(pass->dernier()[0], 1.0f, 1e-5f);
}

TEST(StringSailPasses, PassBetweenTwoSupportCurvesAndItsExtensionFlags) {
    t_ListeCourbes curves;
    test::add_straight_support(curves, 0.0f, 1.0f);
    bool start = false;
    bool end = false;
    // A place of 0.25 between supports at x = 0 and 1 gives x = 0.25 all along. The pass has one
    // point for each of the five control points, at y = 0, 1, 2, 3 and 4.
    std::unique_ptr<t_polygone_2d> pass = RechercherCouture_StringSail(curves, 0, 0.25f, start, end);
    ASSERT_EQ(pass->GetCount(), 5);
    for (int32_t k = 0; k < 5; ++k) {
        EXPECT_NEAR(pass->Items(k)[0], 0.25f, 1e-5f);
        EXPECT_NEAR(pass->Items(k)[1], static_cast<float>(k), 1e-4f);
    }
    EXPECT_FALSE(start);
    EXPECT_FALSE(end);
    // Curves farther apart than they are long ask for both ends to be extended.
    t_ListeCourbes wide;
    for (float x : {0.0f, 10.0f})
        wide.ajouter(
            std::make_unique<t_courbe_spolaire>(t_vect3{x, 0, 0}, t_vect3{x, 4, 0}, t_vect3{-4, 0, 0}));
    // The supports are 10 apart but only 4 long, so both flags turn from false to true. These
    // curves were not divided and have just their two ends, hence a pass of 2 points.
    pass = RechercherCouture_StringSail(wide, 0, 0.5f, start, end);
    EXPECT_EQ(pass->GetCount(), 2);
    EXPECT_TRUE(start);
    EXPECT_TRUE(end);
}

} // namespace
} // namespace tv
