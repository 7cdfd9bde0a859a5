/*
 * Covers the path from a zone with seams to its panel meshes and then to the 3D elements that
 * display them. calculer_panneaux appends nodes, rows and records to a mesh while advancing
 * counters owned by the caller; the zone keeps its meshes and display elements between calls until
 * they are invalidated. What is produced depends on the plan kind, on whether the zone is cut into
 * branches, and on its layers. The display tests need an external triangulator program, which a
 * helper places where the program lookup finds it, and a recording notifier captures logs,
 * messages and progress.
 */
#include "panels/panel_driver.h"

#include "panel_fixtures.h"
#include "support/recording_notifier.h"
#include "support/source_paths.h"
#include "support/stamps.h"
#include "support/temp_dir.h"

#include "curves/polygone_3d.h"
#include "curves/splines.h"
#include "foundation/listes.h"
#include "foundation/vect_math.h"
#include "platform/folders.h"
#include "platform/process.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire_3d.h"
#include "seams/a_developper.h"
#include "seams/couture.h"
#include "seams/development_records.h"
#include "surface/contour_zone.h"
#include "surface/delaunay_ext.h"
#include "surface/groupe_tissu.h"
#include "zones/arbre_zones.h"
#include "zones/info_panneau.h"
#include "zones/plan_de_coupe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tv {
namespace {

using test::seam_across;
using test::square_zone;

// A panel has one entry for each of its two sides: -1 where no seam bounds it, 0 where one does.
// Three panels give (-1, 0), (0, 0), (0, -1), so -1 appears only at the outer ends, and a single
// panel has it on both sides.
TEST(PanelSeamCouples, OneCouplePerPanel) {
    const struct {
        int32_t panels;
        std::vector<t_couple_entier> couples;
    } cases[] = {
        {0, {}},
        {1, {{-1, -1}}},
        {2, {{-1, 0}, {0, -1}}},
        {3, {{-1, 0}, {0, 0}, {0, -1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.panels);
        t_liste_couple_entiers couples;
        // A leftover entry is put in first, so the exact count below proves that the list is
        // emptied before it is filled, even for zero panels.
        couples.ajouter({7, 7});
        FillPanelSeamCouples(couples, c.panels);
        ASSERT_EQ(couples.GetCount(), static_cast<int32_t>(c.couples.size()));
        for (int32_t i = 0; i < couples.GetCount(); ++i)
            EXPECT_EQ(couples.get_valeur(i), c.couples[static_cast<size_t>(i)]) << i;
    }
}

TEST(NegativeBroadseam, OnlyASplineWithAChordCounts) {
    // Neither a missing dart nor one without points has a chord to measure against, and both must
    // answer false rather than fail.
    EXPECT_FALSE(IsNegativeBroadseam(nullptr));
    T_Spolaire empty;
    EXPECT_FALSE(IsNegativeBroadseam(&empty));
    // A dart bulging to the right of its chord (negative depth) counts, to the left not.
    for (const float depth : {-0.1f, 0.1f}) {
        T_Spolaire dart;
        t_liste_vect2 points;
        points.Ajouter({0.0f, 0.0f});
        points.Ajouter({0.5f, depth});
        points.Ajouter({1.0f, 0.0f});
        // The chord runs from (0, 0) to (1, 0), so its right side is negative y. The two passes
        // differ only in the sign of the middle point's depth.
        dart.RemplirAvec(points);
        EXPECT_EQ(IsNegativeBroadseam(&dart), depth < 0.0f) << depth;
    }
}

// A strings-plan zone of the flat sail (x in [-4, -1], y in [1, 9]) with straps across it at the
// heights p_heights, each as wide as given.
struct StrapZone {
    // The seams run from x = -5 to 0, past the zone's sides at -4 and -1, so each one crosses the
    // full width. Seams are added in the order given, and the tests address them by that index.
    explicit StrapZone(const std::vector<std::pair<float, float>>& p_straps)
        : zone(test::polygon_zone(&plan, {{-4, 1, 0}, {-1, 1, 0}, {-1, 9, 0}, {-4, 9, 0}})) {
        zone->SetidentificateurZone("S1");
        for (const auto& [height, width] : p_straps) {
            std::unique_ptr<t_couture> strap = test::seam_between(*zone, {-5, height, 0}, {0, height, 0});
            strap->SetTypeCouture(t_TypeCouture::H_Sangle);
            strap->Setrecouvrement(width);
            zone->ajouter_couture(std::move(strap));
        }
    }
    // The order of these three members matters: the plan takes the sail's address and the zone is
    // built with the plan's. Destruction runs the other way, so the zone goes first while the plan
    // and the sail still exist.
    test::FlatSail sail;
    t_plan_de_coupe plan{&sail, kPlanKindFibres};
    std::unique_ptr<t_arbre_zones> zone;
};

TEST(MeshStrapStrip, SixNodesAlongTheChord) {
    for (const float width : {0.2f, 0.0f}) {
        SCOPED_TRACE(width);
        StrapZone z({{3.0f, width}});
        t_couture& strap = *z.zone->get_couture(0);
        t_3dAdevelopper mesh;
        // Starting at 4 separates the node numbers from the positions in the mesh's own list: the
        // six nodes sit at indices 0 to 5 but are numbered 4 to 9, and the counter ends at 10.
        int32_t iNoeud = 4;
        ASSERT_TRUE(MeshStrapStrip(mesh, iNoeud, strap));
        EXPECT_EQ(iNoeud, 10);
        const t_polygone_3d& line = strap.Getpolygone3d();
        const t_vect3 first = line.premier();
        t_vect3 along = vect3_sub(first, line.dernier());
        const float length = line.longueur_dev();
        vect3_normalize(along);
        const t_liste_vect3& nodes = mesh.GetNoeuds_coutures();
        ASSERT_EQ(nodes.GetCount(), 6);
        // Each of the three stations, at the start, middle and end of the length, has a pair of
        // nodes at 2 * station and 2 * station + 1. The pair is one width apart, centred on the
        // chord and square to it. With width 0 the two nodes coincide.
        for (int32_t station = 0; station < 3; ++station) {
            const t_vect3 side1 = nodes.Items(2 * station);
            const t_vect3 side2 = nodes.Items(2 * station + 1);
            EXPECT_NEAR(vect3_distance(side1, side2), width, 1e-5f) << station;
            const t_vect3 middle = vect3_scale(vect3_add(side1, side2), 0.5f);
            const t_vect3 expected = vect3_add_scaled(first, along, 0.5f * float(station) * length);
            EXPECT_NEAR(vect3_distance(middle, expected), 0.0f, 1e-5f) << station;
            EXPECT_NEAR(vect3_dot(vect3_sub(side1, side2), along), 0.0f, 1e-5f) << station;
        }
        // Side 1 takes the even nodes, numbered on from the counter, side 2 the odd ones.
        ASSERT_EQ(mesh.GetMailles_coutures().GetCount(), 2);
        for (int32_t side = 0; side < 2; ++side) {
            const t_liste_Infopoint& row = *mesh.GetMailles_coutures().GetMaille(side);
            ASSERT_EQ(row.GetCount(), 3);
            // Each row holds the numbers of one side: 4, 6, 8 for side 0 and 5, 7, 9 for side 1.
            for (int32_t k = 0; k < 3; ++k)
                EXPECT_EQ(row.get_element(k), (t_infoPoint{4 + 2 * k + side, 1, 1, 0, 0, -1}));
        }
        ASSERT_EQ(mesh.Getinfo_zones().GetCount(), 1);
        EXPECT_EQ(mesh.Getinfo_zones().Items(0), 2);
    }
}

TEST(PanelDriver, StrapsOfAStringsPlanFollowOneAnother) {
    StrapZone z({{3.0f, 0.2f}, {5.0f, 0.1f}, {7.0f, 0.3f}});
    // The middle seam loses its strap type but stays in the list, so the second strap is seam 2.
    // This tells numbering by strap from numbering by seam.
    z.zone->get_couture(1)->SetTypeCouture(t_TypeCouture::H_Null);
    z.zone->SetRemoveBroadseams(true);
    test::RecordingNotifier notifier;
    t_3dAdevelopper mesh;
    int32_t iNoeud = 0;
    int32_t iExt = 0;
    // The panel counter starts at a value other than zero, so the check that it is still 3
    // afterwards shows that straps leave it alone, as they do the external counter.
    int32_t numPano = 3;
    z.zone->calculer_panneaux(mesh, iNoeud, iExt, numPano, false, false);
    // Two straps of six nodes; the plain seam between them is no strap.
    EXPECT_EQ(iNoeud, 12);
    EXPECT_EQ(mesh.GetNoeuds_coutures().GetCount(), 12);
    // Each strap adds two rows, so row 2 is the first side of the second strap, and its first node
    // follows the six of the strap before.
    EXPECT_EQ(mesh.GetMailles_coutures().GetMaille(2)->get_element(0).numero, 6);
    // The pair of nodes 6 and 7 is 0.3 apart, the width of the strap at height 7. A value of 0.1
    // would mean that the plain seam had been meshed.
    EXPECT_NEAR(vect3_distance(mesh.GetNoeuds_coutures().Items(6), mesh.GetNoeuds_coutures().Items(7)), 0.3f,
                1e-5f);
    EXPECT_EQ(iExt, 0);
    EXPECT_EQ(numPano, 3);
    // Each strap's seam-info and grain records name its own six nodes: the second strap's are
    // nodes 6 to 11.
    ASSERT_EQ(mesh.Getinfo_coutures().GetCount(), 2);
    // Side 1 is recorded by its start, middle and end nodes, 6, 8, 10, and side 2 by 7, 9, 11,
    // following the even and odd numbering of the strip.
    const t_info_coutures second = mesh.Getinfo_coutures().get_element(1);
    EXPECT_EQ(std::vector<int32_t>({second.indiceNoeudDebutCouture1, second.indiceNoeudMidCouture1,
                                    second.indiceNoeudFinCouture1, second.indiceNoeudDebutCouture2,
                                    second.indiceNoeudMidCouture2, second.indiceNoeudFinCouture2}),
              std::vector<int32_t>({6, 8, 10, 7, 9, 11}));
    EXPECT_TRUE(second.RecouADroiteCouture1 && second.RecouADroiteCouture2);
    EXPECT_FALSE(second.Couture1IsCouture || second.Couture2IsCouture);
    // There are two grain entries per strap, so the second strap has indices 2 and 3. They name
    // the first and last nodes of side 1, 6 and 10; the complementary list names their partners on
    // side 2, 7 and 11.
    ASSERT_EQ(mesh.Getinfo_indiceNoeudDroitFil().GetCount(), 4);
    EXPECT_EQ(mesh.Getinfo_indiceNoeudDroitFil().Items(2), 6);
    EXPECT_EQ(mesh.Getinfo_indiceNoeudDroitFil().Items(3), 10);
    EXPECT_EQ(mesh.Getinfo_indiceNoeudDroitFilComplementaire().Items(2), 7);
    EXPECT_EQ(mesh.Getinfo_indiceNoeudDroitFilComplementaire().Items(3), 11);
    EXPECT_EQ(mesh.Getinfo_typeNoeudDroitFil().Items(3), kNoeudCouture);
    EXPECT_EQ(mesh.Getinfo_categorieDroitFil().Items(1), -1);
    EXPECT_EQ(mesh.Getinfo_directionDroitFil().Items(1), -1);
    EXPECT_FALSE(mesh.Getinfo_flipPanel().GET_valeur(1));
    ASSERT_EQ(mesh.Getinfo_Panneaux().GetCount(), 2);
    // The suffix counts straps from zero: the second strap is "_1" although its seam has index 2.
    EXPECT_EQ(mesh.Getinfo_Panneaux()[1], z.zone->GetidentificateurZoneGlobal() + "_1");
    EXPECT_TRUE(mesh.GetRemoveBroadseams());
    EXPECT_TRUE(notifier.messages.empty());
    ASSERT_FALSE(notifier.progress_reports.empty());
    EXPECT_EQ(notifier.progress_reports.back().percent, 100);
}

TEST(PanelDriver, ZoneCutByAZoneSeamInAPanelsPlanMeshesNothing) {
    t_plan_de_coupe plan(nullptr, kPlanKindPanels);
    std::unique_ptr<t_arbre_zones> zone = square_zone(&plan);
    // This seam is added before the cut, and the cut is made at another height, so the zone has
    // both a seam of its own and branches when it is asked to mesh.
    zone->ajouter_couture(seam_across(*zone, 1.0f));
    zone->SetSmoothBroadseamsStart(true);
    zone->Couper_Zone(seam_across(*zone, 0.0f), 0.0f, true);
    test::RecordingNotifier notifier;
    t_3dAdevelopper mesh;
    int32_t iNoeud = 0;
    int32_t iExt = 0;
    int32_t numPano = 0;
    // Once cut, a zone leaves the meshing to its leaves: it adds no rows and no seam couples, and
    // does so without a message to the user.
    zone->calculer_panneaux(mesh, iNoeud, iExt, numPano, false, false);
    EXPECT_EQ(mesh.GetMailles_coutures().GetCount(), 0);
    EXPECT_EQ(mesh.Getliste_type_couture_par_panneaux().GetCount(), 0);
    EXPECT_TRUE(notifier.messages.empty());

    // Its leaf meshes its panels' seam couples.
    t_arbre_zones& leaf = *zone->Getbranche_a();
    leaf.SetSmoothBroadseamsStart(true);
    // The same mesh and counters are passed on to the leaf. Since the parent added nothing, the
    // couples counted below are the leaf's alone, one for each of its inner contours.
    leaf.calculer_panneaux(mesh, iNoeud, iExt, numPano, false, false);
    EXPECT_EQ(mesh.Getliste_type_couture_par_panneaux().GetCount(), leaf.f_contoursInternes->GetCount());
    // The option is set on the leaf itself and is carried over to the mesh by the call.
    EXPECT_TRUE(mesh.GetSmoothBroadseamsStart());
}

TEST(PanelDriver, PanelsPlanListsNegativeDartsAndSeamCouples) {
    t_plan_de_coupe plan(nullptr, kPlanKindPanels);
    std::unique_ptr<t_arbre_zones> zone = square_zone(&plan);
    zone->ajouter_couture(seam_across(*zone, -1.0f));
    zone->ajouter_couture(seam_across(*zone, 1.0f));
    zone->SetRemoveNegativeBroadseams(true);
    zone->SetSmoothBroadseamsEnd(true);
    // Seam 0's dart bends the wrong way, seam 1's does not.
    for (const float depth : {-0.1f, 0.1f}) {
        auto dart = std::make_unique<T_Spolaire>();
        t_liste_vect2 points;
        points.Ajouter({0.0f, 0.0f});
        points.Ajouter({0.5f, depth});
        points.Ajouter({1.0f, 0.0f});
        dart->RemplirAvec(points);
        // The dart with negative depth goes to seam 0 and the other to seam 1; the list takes
        // ownership of both.
        zone->f_listeSplinePince->set_element(depth < 0.0f ? 0 : 1, std::move(dart));
    }
    // The darts count as computed.
    zone->f_pince_ok->SET_valeur(0, true);
    zone->f_pince_ok->SET_valeur(1, true);
    t_3dAdevelopper mesh;
    // A stale index is placed in the list so that the single entry expected below shows the old
    // content replaced, not added to.
    mesh.Getliste_pinces_negatives().ajouter(5);
    int32_t iNoeud = 0;
    int32_t iExt = 0;
    int32_t numPano = 0;
    zone->calculer_panneaux(mesh, iNoeud, iExt, numPano, false, false);
    ASSERT_EQ(mesh.Getliste_pinces_negatives().GetCount(), 1);
    EXPECT_EQ(mesh.Getliste_pinces_negatives().Items(0), 0);
    // Two seams make three panels, and the middle one is bounded by a seam on both sides, hence
    // the couple (0, 0).
    ASSERT_EQ(mesh.Getliste_type_couture_par_panneaux().GetCount(), 3);
    EXPECT_EQ(mesh.Getliste_type_couture_par_panneaux().get_valeur(1), (t_couple_entier{0, 0}));
    EXPECT_TRUE(mesh.GetRemoveNegativeBroadseams());
    EXPECT_TRUE(mesh.GetSmoothBroadseamsEnd());
}

TEST(PanelDriver, SplitZoneShownAsOnePieceMeshesAnUnsplitCopy) {
    t_plan_de_coupe plan(nullptr, kPlanKindPanels);
    std::unique_ptr<t_arbre_zones> zone = square_zone(&plan);
    zone->SetidentificateurZone("R1");
    zone->SetAlias_utilisateur("mine");
    zone->ajouter_couture(seam_across(*zone, 0.0f));
    zone->SetSmoothBroadseamsStart(true);
    zone->SetZoneRefendue(true);
    zone->SetShowMaillageZoneRefendue(true);
    // Serialises the zone to bytes, so one comparison covers the state the stream holds. The bytes
    // are copied into a vector because the stream's memory ends with the lambda.
    const auto block = [&zone]() {
        TMemoryStream stream;
        zone->EcrireZoneToStream(stream, test::stamp_of("01015000"), false, nullptr, nullptr);
        return std::vector<uint8_t>(stream.Memory(), stream.Memory() + stream.GetSize());
    };
    // Taken after the last setter, so nothing but the meshing call lies between the two snapshots.
    const std::vector<uint8_t> before = block();
    test::RecordingNotifier notifier;
    t_3dAdevelopper mesh;
    int32_t iNoeud = 0;
    int32_t iExt = 0;
    int32_t numPano = 0;
    // With both split flags set, the seam must be absent from what is meshed. The work is done on
    // a copy, since removing the seam here would change the zone the user edits.
    zone->calculer_panneaux(mesh, iNoeud, iExt, numPano, false, false);
    EXPECT_EQ(block(), before);
    // The copy has no seam: one panel, bounded by none, meshed.
    ASSERT_EQ(mesh.Getliste_type_couture_par_panneaux().GetCount(), 1);
    EXPECT_EQ(mesh.Getliste_type_couture_par_panneaux().get_valeur(0), (t_couple_entier{-1, -1}));
    // With the seam still in place there would be two panels, and so two couples, instead of the
    // one found above.
    EXPECT_EQ(mesh.GetMailles_coutures().GetCount(), 2);
    // The zone itself is as it was.
    EXPECT_EQ(zone->NbCoutures(), 1);
    EXPECT_EQ(zone->GetAlias_utilisateur(), "mine");
    EXPECT_EQ(zone->GetLayers().GetCount(), 0);
    EXPECT_TRUE(notifier.messages.empty());
}

TEST(ZonePanelMeshes, ListsFollowTheSubtreeAndMeshesAreKept) {
    t_plan_de_coupe plan(nullptr, kPlanKindPanels);
    std::unique_ptr<t_arbre_zones> zone = square_zone(&plan);
    zone->GetLayers().ajouter(test::unit_square(&plan));
    // An uncut zone lists its own mesh first and then one for its single layer, which makes two.
    t_liste_3dAdevelopper& leafList = zone->liste_3dAdevelopperCoutures();
    ASSERT_EQ(leafList.GetCount(), 2);
    t_3dAdevelopper* own = leafList.get_valeur(0);
    // Asking again returns the same object: the mesh is kept, so pointers from an earlier call can
    // be compared.
    EXPECT_EQ(zone->liste_3dAdevelopperCoutures().get_valeur(0), own);
    // The list of inner patches leaves layers out, so it has only the zone's own mesh, the same
    // object that the single accessor returns.
    EXPECT_EQ(zone->liste_3dAdevelopperPatchesInternes().GetCount(), 1);
    EXPECT_EQ(&zone->M3dAdevelopperPatchesInternes(),
              zone->liste_3dAdevelopperPatchesInternes().get_valeur(0));

    zone->Couper_Zone(seam_across(*zone, 0.0f), 0.0f, true);
    // This zone's, branch A's and branch B's, then the layer's; patches without layers.
    t_liste_3dAdevelopper& cutList = zone->liste_3dAdevelopperCoutures();
    ASSERT_EQ(cutList.GetCount(), 4);
    EXPECT_EQ(cutList.get_valeur(3),
              zone->GetLayers().get_element(0)->liste_3dAdevelopperCoutures().get_valeur(0));
    EXPECT_EQ(zone->liste_3dAdevelopperPatchesInternes().GetCount(), 3);
    // A branch invalidated meshes again, and the list holds the new mesh.
    t_3dAdevelopper* before = zone->liste_3dAdevelopperCoutures().get_valeur(1);
    // Only branch A is invalidated, with local propagation. The parent's list is then asked for
    // again, as it has to pick up the branch's current mesh.
    zone->Getbranche_a()->invaliderZone(t_type_invalidation::INVALIDE_COUTURES, nullptr,
                                        t_propagation_invalidation::PI_LOCAL);
    t_3dAdevelopper* after = zone->liste_3dAdevelopperCoutures().get_valeur(1);
    // The parent's entry must be the very object the branch returns, not a copy or an outdated
    // pointer.
    EXPECT_EQ(after, zone->Getbranche_a()->liste_3dAdevelopperCoutures().get_valeur(0));
    (void)before;
}

TEST(ZonePanelElements, Names) {
    t_plan_de_coupe plan(nullptr, kPlanKindPanels);
    std::unique_ptr<t_arbre_zones> zone = square_zone(&plan);
    zone->SetidentificateurZone("Z7");
    t_elt3d_complexe& panels = zone->elt3d_complexe_panneaux_finaux();
    EXPECT_EQ(panels.Getidentificateur(), "Panel_Z7");
    // The second call must give the same element, which shows that it is built once and kept.
    EXPECT_EQ(&zone->elt3d_complexe_panneaux_finaux(), &panels);
    // The triangulated variants carry the same names as the plain ones, so an identifier alone
    // does not tell the two apart.
    EXPECT_EQ(zone->elt3d_complexe_panneaux_finaux_tri().Getidentificateur(), "Panel_Z7");
    EXPECT_EQ(zone->elt3d_complexe_patchesInternes_finaux().Getidentificateur(), "Patch_Z7");
    EXPECT_EQ(zone->elt3d_complexe_patchesInternes_finaux_tri().Getidentificateur(), "Patch_Z7");
    EXPECT_EQ(zone->elt3d_complexe_AdditionalPanels_finaux().Getidentificateur(), "AdditionalPanels_Z7");
    EXPECT_EQ(zone->elt3d_complexe_coutures(), nullptr);
}

// The triangulator program beside the "executable", for the panels laid on the surface.
class TriangulatorBeside {
public:
    // Links the built program into a temporary "bin" folder and makes that folder the
    // executable's, so that the lookup beside the executable finds it. The override is global to
    // the process, so this object must be alive while panels are triangulated.
    TriangulatorBeside() {
        std::filesystem::create_directories(f_temp.file("bin"));
        std::filesystem::create_symlink(TV_TRIANGULATOR_PROGRAM,
                                        f_temp.file("bin") + "/" + kTriangulatorProgram);
        FolderOverrides overrides;
        overrides.executable = f_temp.file("bin");
        set_folder_overrides(overrides);
    }
    // Copying is ruled out because the destructor clears the global override: the end of a copy
    // would take the folder away from the object still in use.
    TriangulatorBeside(const TriangulatorBeside&) = delete;
    TriangulatorBeside& operator=(const TriangulatorBeside&) = delete;
    // The body runs before the members are destroyed, so the override is gone before the temporary
    // folder it points to.
    ~TriangulatorBeside() { clear_folder_overrides(); }

private:
    test::TempDir f_temp;
};

// Maps a colour byte from 0 to 255 onto the range 0 to 1: 255 gives 1 and 204 gives 0.8.
float unit(int p_value) {
    return static_cast<float>(p_value) / 255.0f;
}

TEST(ZonePanelElements, TriangulatedPanelsByPlanKindInTheirGroupColours) {
    const struct {
        int32_t kind;
        int32_t panels;
        float depth;
    } cases[] = {{kPlanKindPanels, 2, 0.0f},
                 {kPlanKindBattens, 2, 0.0f},
                 {kPlanKindPatches, 2, -30.0f},
                 {kPlanKindFibres, 0, 0.0f}};
    const test::ScopedLayoutScriptOperations operations;
    const TriangulatorBeside triangulator;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Each case gets its own sail, plan and zone, because the elements a zone has built are
        // kept. They are declared in the order they depend on each other, so the zone is destroyed
        // first.
        test::GroupedFlatSail sail;
        t_plan_de_coupe plan(&sail, c.kind);
        std::unique_ptr<t_arbre_zones> zone =
            test::polygon_zone(&plan, {{-4, 1, 0}, {-1, 1, 0}, {-1, 9, 0}, {-4, 9, 0}});
        zone->ajouter_couture(test::seam_between(*zone, {-5, 5, 0}, {0, 5, 0}));
        t_contour_zone& contour = *zone->Getcontour_zone();
        // The panel contours the panel code would lay: the halves below and above the seam.
        while (zone->f_contoursInternes->GetCount() < 2) {
            zone->f_contoursInternes->Ajouter(std::make_unique<t_polygone_2d>());
            zone->f_contoursEtCoinsInternes_ok->ajouter(false);
        }
        for (int32_t half = 0; half < 2; ++half) {
            auto panel = std::make_unique<t_polygone_2d>();
            const float y0 = half == 0 ? 1.0f : 5.0f;
            // The halves cover y = 1 to 5 and 5 to 9. The first corner is repeated to close the
            // outline, and each corner is projected because panel contours are kept in the zone's
            // reference plane, not in space.
            for (const t_vect3 corner : std::vector<t_vect3>{
                     {-4, y0, 0}, {-1, y0, 0}, {-1, y0 + 4, 0}, {-4, y0 + 4, 0}, {-4, y0, 0}})
                panel->Ajouter(contour.Projeter_Point3d_Sur_PlanRef(corner));
            zone->f_contoursInternes->set_element(half, std::move(panel));
        }
        // Only the first panel is put in a fabric group, and only if the zone has a panel record
        // to hold it. The second keeps no group, so one zone shows both the group colour and the
        // default one.
        if (zone->Getliste_infosPanneaux().GetCount() > 0)
            zone->Getliste_infosPanneaux().get_InfoPanneau(0)->f_GroupeTissu = "dacron";

        t_elt3d_complexe& element = zone->elt3d_complexe_panneaux_finaux_tri();
        ASSERT_EQ(element.Getelements().GetCount(), c.panels);
        for (int32_t k = 0; k < c.panels; ++k) {
            // The cast checks the concrete type, as the facets are read through it and the
            // collection hands out the base type.
            auto* panel = dynamic_cast<t_3dFilaire*>(element.Getelements().get_element(k));
            ASSERT_NE(panel, nullptr);
            EXPECT_GT(panel->Getfacettes().GetCount(), 0) << k;
            EXPECT_EQ(panel->GetZOffset(), c.depth) << k;
        }
        // A strings plan yields no element here, so the colour checks, which index elements 0 and
        // 1, must not be reached.
        if (c.panels == 0)
            continue;
        const t_element3D& grouped = *element.Getelements().get_element(0);
        // The first panel takes its group's colour. The ambient colour repeats those components
        // scaled to 0 to 1 and adds an alpha of its own, 100/255.
        EXPECT_EQ(grouped.Getcouleur(), (t_coulRGB{0x10, 0x20, 0x30}));
        EXPECT_EQ(grouped.GetCouleurAmbiante(), (t_coul4{unit(0x10), unit(0x20), unit(0x30), unit(100)}));
        EXPECT_EQ(grouped.GetCouleurSpeculaire(), (t_coul4{unit(50), unit(50), unit(50), 0.99f}));
        const t_element3D& unknown = *element.Getelements().get_element(1);
        EXPECT_EQ(unknown.Getcouleur(), (t_coulRGB{89, 89, 127}));
        EXPECT_EQ(unknown.GetCouleurDiffuse(), (t_coul4{unit(89), unit(89), unit(127), unit(204)}));
        EXPECT_EQ(unknown.GetCouleurSpeculaire(), (t_coul4{unit(242), unit(242), unit(242), 0.99f}));
    }
}

TEST(ZonePanelElements, StrapPanelsLieAboveAndPanelsOffTheSurfaceAreLeftOut) {
    StrapZone z({{3.0f, 0.2f}, {7.0f, 0.3f}});
    // Straps are drawn at an offset of -20, apart from the depths of 0 and -30 seen for the other
    // plan kinds, and in the same default colour as a panel without a group.
    t_elt3d_complexe& straps = z.zone->elt3d_complexe_panneaux_finaux();
    ASSERT_EQ(straps.Getelements().GetCount(), 2);
    for (int32_t k = 0; k < 2; ++k) {
        const auto* strap = dynamic_cast<const t_3dFilaire*>(straps.Getelements().get_element(k));
        ASSERT_NE(strap, nullptr);
        EXPECT_EQ(strap->GetZOffset(), -20.0f);
        EXPECT_EQ(strap->Getcouleur(), (t_coulRGB{89, 89, 127}));
    }

    // Panels that do not land on a surface give no element and a line in the log each; nothing
    // is raised.
    const test::ScopedLayoutScriptOperations operations;
    const TriangulatorBeside triangulator;
    test::FlatSailZone flat({{-4, 1, 0}, {-1, 1, 0}, {-1, 9, 0}, {-4, 9, 0}});
    t_arbre_zones& zone = flat.zone();
    zone.ajouter_couture(test::seam_between(zone, {-5, 5, 0}, {0, 5, 0}));
    t_contour_zone& contour = *zone.Getcontour_zone();
    for (int32_t half = 0; half < 2; ++half) {
        auto panel = std::make_unique<t_polygone_2d>();
        const float y0 = half == 0 ? 1.0f : 5.0f;
        for (const t_vect3 corner :
             std::vector<t_vect3>{{-4, y0, 0}, {-1, y0, 0}, {-1, y0 + 4, 0}, {-4, y0 + 4, 0}, {-4, y0, 0}})
            panel->Ajouter(contour.Projeter_Point3d_Sur_PlanRef(corner));
        zone.f_contoursInternes->set_element(half, std::move(panel));
    }
    // Removed only after the contours have been projected, so that it is the building of the
    // elements which meets a sail without a surface.
    flat.sail.f_moule = nullptr;
    // Created just before the call, so the two log lines counted are those of the two panels and
    // not of the setup.
    test::RecordingNotifier notifier;
    EXPECT_EQ(zone.elt3d_complexe_panneaux_finaux_tri().Getelements().GetCount(), 0);
    EXPECT_EQ(notifier.logs.size(), 2u);
}

// The flat sail's zone cut into p_panels strips across, each strip's outline with points along
// its long sides, as the panel code would lay them.
void cut_into_strips(test::FlatSailZone& p_flat, int32_t p_panels) {
    t_arbre_zones& zone = p_flat.zone();
    // The zone is 8 high, from y = 1 to 9. The count must be at least 1; with 8 panels each strip
    // is 1 high.
    const float height = 8.0f / static_cast<float>(p_panels);
    // One seam fewer than panels: 8 panels take 7 seams, at y = 2 to 8. The seams run past both
    // sides of the zone so that they cross it completely.
    for (int32_t i = 1; i < p_panels; ++i) {
        const float y = 1.0f + height * static_cast<float>(i);
        zone.ajouter_couture(test::seam_between(zone, {-5, y, 0}, {0, y, 0}));
    }
    t_contour_zone& contour = *zone.Getcontour_zone();
    for (int32_t i = 0; i < p_panels; ++i) {
        const float y0 = 1.0f + height * static_cast<float>(i);
        auto panel = std::make_unique<t_polygone_2d>();
        // Seven points go along the lower side from x = -4 to -1 in steps of 0.5. The upper side
        // is walked backwards so that the outline goes round without crossing itself, and the
        // first point closes it: 14 distinct points, 15 in the list.
        for (int32_t k = 0; k <= 6; ++k)
            panel->Ajouter(contour.Projeter_Point3d_Sur_PlanRef({-4.0f + 0.5f * float(k), y0, 0}));
        for (int32_t k = 6; k >= 0; --k)
            panel->Ajouter(contour.Projeter_Point3d_Sur_PlanRef({-4.0f + 0.5f * float(k), y0 + height, 0}));
        panel->Ajouter(panel->premier());
        // The list is grown until index i exists, then the entry is replaced, so this works
        // whether or not adding the seams has already made entries.
        while (zone.f_contoursInternes->GetCount() <= i)
            zone.f_contoursInternes->Ajouter(std::make_unique<t_polygone_2d>());
        zone.f_contoursInternes->set_element(i, std::move(panel));
    }
}

// The panels meshed by one triangulator for them all are those meshed one start a panel, node
// for node and facet for facet; the program is gone once the element is built, and a cancel
// ends the build after the panel in hand.
TEST(ZonePanelElements, TriangulatedPanelsShareOneStartAndComeOutAsOneByOne) {
    const test::ScopedLayoutScriptOperations operations;
    const TriangulatorBeside triangulator;
    test::FlatSailZone flat({{-4, 1, 0}, {-1, 1, 0}, {-1, 9, 0}, {-4, 9, 0}});
    constexpr int32_t kPanels = 8;
    cut_into_strips(flat, kPanels);
    t_arbre_zones& zone = flat.zone();

    // The reference meshes are made first, each by a call of its own, from the same contours the
    // shared build uses afterwards.
    std::vector<std::unique_ptr<t_3dFilaire>> alone;
    for (int32_t i = 0; i < kPanels; ++i)
        alone.push_back(zone.TriangulatePolygonOnSurface(zone.get_contour_interne(i)));
    t_elt3d_complexe& element = zone.elt3d_complexe_panneaux_finaux_tri();
    EXPECT_TRUE(started_processes().empty());
    ASSERT_EQ(element.Getelements().GetCount(), kPanels);
    for (int32_t i = 0; i < kPanels; ++i) {
        SCOPED_TRACE(i);
        auto* shared = dynamic_cast<t_3dFilaire*>(element.Getelements().get_element(i));
        ASSERT_NE(shared, nullptr);
        ASSERT_TRUE(alone[size_t(i)]);
        t_3dFilaire& one = *alone[size_t(i)];
        ASSERT_EQ(shared->GetNoeuds().GetCount(), one.GetNoeuds().GetCount());
        // The outline has 14 distinct points, so a higher count shows that nodes were added inside
        // the panel, and the comparison covers more than the given boundary.
        EXPECT_GT(one.GetNoeuds().GetCount(), 14);
        // Nodes are compared for exact equality, without a tolerance: sharing one process must not
        // change the result at all.
        for (int32_t n = 0; n < one.GetNoeuds().GetCount(); ++n)
            EXPECT_EQ(shared->GetNoeuds().Items(n), one.GetNoeuds().Items(n)) << n;
        const t_Mat_entiers& facets = shared->Getfacettes();
        ASSERT_EQ(facets.GetCount(), one.Getfacettes().GetCount());
        // Without this check, two meshes with no facets would pass the loop below.
        ASSERT_GT(facets.GetCount(), 0);
        for (int32_t f = 0; f < facets.GetCount(); ++f)
            for (int32_t c = 0; c < facets.GET_count(f); ++c)
                EXPECT_EQ(facets.GET_valeur(f, c), one.Getfacettes().GET_valeur(f, c)) << f;
    }

    test::RecordingNotifier notifier;
    notifier.cancel_at_percent = 50;
    // The element built above is kept, so it has to be invalidated; otherwise the next call could
    // return it without any work to cancel.
    zone.invaliderRepresentation3d();
    const t_elt3d_complexe& cancelled = zone.elt3d_complexe_panneaux_finaux_tri();
    EXPECT_TRUE(progress_cancelled());
    // The cancel comes at 50 percent, with four of the eight panels done, and the one in hand is
    // still finished: 8 / 2 + 1 = 5.
    EXPECT_EQ(cancelled.Getelements().GetCount(), kPanels / 2 + 1);
    EXPECT_TRUE(started_processes().empty());
    EXPECT_TRUE(notifier.messages.empty());
}

TEST(ZonePanelElements, GatheringFollowsTheSubtree) {
    t_plan_de_coupe plan(nullptr, kPlanKindPanels);
    std::unique_ptr<t_arbre_zones> zone = square_zone(&plan);
    zone->GetLayers().ajouter(test::unit_square(&plan));
    // A leaf: a copy of its own element and one gathered element per layer.
    std::unique_ptr<t_elt3d_complexe> leaf = zone->elt3d_complexe_panneaux();
    ASSERT_EQ(leaf->Getelements().GetCount(), 2);
    // The gathered collection belongs to the caller, so it holds a copy. A pointer to the zone's
    // own element would give that element two owners.
    EXPECT_NE(leaf->Getelements().get_element(0), &zone->elt3d_complexe_panneaux_finaux());
    EXPECT_EQ(leaf->Getelements().get_element(0)->Getidentificateur(), "Panel_");

    zone->Couper_Zone(seam_across(*zone, 0.0f), 0.0f, true);
    // The cut adds one gathered element per branch: two become four. The patches and additional
    // panels come to three, since they leave the layer out.
    EXPECT_EQ(zone->elt3d_complexe_panneaux()->Getelements().GetCount(), 4);
    EXPECT_EQ(zone->elt3d_complexe_panneaux_tri()->Getelements().GetCount(), 4);
    EXPECT_EQ(zone->elt3d_complexe_patchesInternes()->Getelements().GetCount(), 3);
    EXPECT_EQ(zone->elt3d_complexe_AdditionalPanels()->Getelements().GetCount(), 3);
    // The sorted patches gather only empty elements.
    std::unique_ptr<t_elt3d_complexe> sorted = zone->elt3d_complexe_patchesInternes_tri();
    for (int32_t i = 0; i < sorted->Getelements().GetCount(); ++i) {
        const auto* child = dynamic_cast<const t_elt3d_complexe*>(sorted->Getelements().get_element(i));
        ASSERT_NE(child, nullptr);
        for (int32_t k = 0; k < child->Getelements().GetCount(); ++k) {
            // Two levels have to be opened: each child is itself a collection, and only the
            // elements inside it are expected to be empty.
            const auto* inner = dynamic_cast<const t_elt3d_complexe*>(child->Getelements().get_element(k));
            ASSERT_NE(inner, nullptr);
            EXPECT_EQ(inner->Getelements().GetCount(), 0);
        }
    }

    // A split zone shown as one piece shows its own panels, not its branches.
    zone->SetZoneRefendue(true);
    zone->SetShowMaillageZoneRefendue(true);
    // Back to two although the branches still exist: the zone's own panels and its layer's.
    EXPECT_EQ(zone->elt3d_complexe_panneaux()->Getelements().GetCount(), 2);
}

} // namespace
} // namespace tv
