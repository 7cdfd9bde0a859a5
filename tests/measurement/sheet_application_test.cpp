// Accepted measurement sheets applied without the forms: library elements loaded into a sail by
// their kind, and edits turned into a rig and a fitted sail (two sheets, three sheets refitting the
// others, a "boat" element that is no frame, a library without mould).
#include "measurement/sheet_application.h"

#include "boat/bateau.h"
#include "boat/positioning/boat_kinds.h"
#include "boat/positioning/tri_cordes.h"
#include "boat/project/viewer_project.h"
#include "boat/sail/voile_sk.h"
#include "boat/voile_sk_fixtures.h"
#include "measurement/boat_sheet.h"
#include "measurement/gauge_parameters.h"
#include "measurement/mainsail_sheet.h"
#include "measurement/measurement_taking.h"
#include "measurement/sail_geometry_adjuster.h"
#include "measurement/sail_order.h"
#include "order_fixtures.h"
#include "platform/stream.h"
#include "rig/rig_kinds.h"
#include "scene/element_kinds.h"
#include "scene/elt3d_complexe.h"
#include "scene_objects/scene_object_kinds.h"
#include "settings/tarvano_software.h"
#include "sheet_application_fixtures.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"
#include "support/text_files.h"
#include "surface/groupe_tissu.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tv {
namespace {

t_groupTissu application_group(const std::string& p_name, uint32_t p_colour) {
    t_groupTissu group;
    group.nom = p_name;
    group.tissu = "Dacron";
    group.couleur = p_colour;
    group.couleurAlpha = 255;
    return group;
}

// A boat sheet of a small sloop.
std::unique_ptr<t_BoatGenOD> application_boat_sheet() {
    auto sheet = std::make_unique<t_BoatGenOD>();
    sheet->f_I = 10.2f;
    sheet->f_J = 3;
    sheet->f_P = 10.3f;
    sheet->f_E = 3.2f;
    sheet->f_BASRoof = 1;
    sheet->f_MastWidth = 0.15f;
    sheet->f_WaterlineToDeckAtMastPos = 1;
    return sheet;
}

class SheetApplicationTest : public test::TempDirTest {
protected:
    SheetApplicationTest()
        : scoped(registry), quiet(notifier), saved(tarvano_software().GetSettings().f_config) {
        register_scene_object_kinds(registry);
        register_rig_kinds(registry);
        register_boat_kinds(registry);
        tarvano_software().GetSettings().f_config.Paths.TempFolder = temp.file("tmp");
        adjuster.SetGaugeParameters(&gauge);
    }
    ~SheetApplicationTest() override { tarvano_software().GetSettings().f_config = saved; }

    // The library's resource stream holding these entries.
    void fill_library_stream(const std::vector<test::SpecResource>& p_entries) {
        const std::vector<uint8_t> bytes = test::resource_stream(p_entries);
        libraryStream.Clear();
        libraryStream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    }

    ElementKindRegistry registry;
    ScopedElementKindRegistry scoped;
    test::RecordingNotifier notifier;
    ScopedNotifier quiet;
    t_configRecord saved;
    t_ListeSailSpec library{true};
    TMemoryStream libraryStream;
    t_gaugeParameters gauge{nullptr};
    SailGeometryAdjuster adjuster;
    SheetApplication sheets{library, libraryStream, adjuster};
};

TEST_F(SheetApplicationTest, LibraryElementsLoadIntoTheSailByKind) {
    // The kinds are the loading rules' element types; other types have none.
    for (int32_t type : {-4, -3, 0, 1, 11, 2, 3, 4, 5})
        EXPECT_EQ(static_cast<int32_t>(library_element_kind(type).value()), type);
    for (int32_t type : {-5, -1, 6, 10})
        EXPECT_FALSE(library_element_kind(type).has_value()) << type;

    test::write_text(temp.file("battens.txt"), "Supplier\r\n1.5\r\n2.5\r\n");
    tarvano_software().GetSettings().f_config.Paths.BattenLengthsFile = temp.file("battens.txt");
    std::unique_ptr<t_VoileSk> layouts = test::sail_with_plans();
    layouts->GetListeGroupeTissu()->Ajouter(application_group("Library", 0x00AA00));
    fill_library_stream({{"Mould.lmv", test::sail_design(*test::sail_with_plans())},
                         {"Layouts.lmv", test::sail_design(*layouts)},
                         {"Broken.lmv", "not a sail design"}});

    // The mould: a new sail named after the element and the sail, its plans empty.
    std::unique_ptr<t_VoileSk> sail;
    EXPECT_TRUE(sheets.LoadLibraryElementIntoSail("mould.LMV", "Main", sail, LibraryElementKind::Mould));
    ASSERT_NE(sail, nullptr);
    EXPECT_EQ(sail->Getfilename(), "mould.LMV");
    EXPECT_EQ(sail->Getidentificateur(), "Main");
    EXPECT_NE(sail->Getskeleton(), nullptr);
    EXPECT_NE(sail->GetPlanOfKind(kPlanKindPanels), nullptr);
    std::vector<float> lengths;
    std::vector<std::string> suppliers;
    EXPECT_TRUE(sail->GetLongueursLattesCalibrees(lengths, suppliers));
    EXPECT_EQ(lengths.size(), 2u);

    // Nothing for an empty name or a name the stream lacks.
    const t_VoileSk* kept = sail.get();
    for (const auto& [name, kind] : std::vector<std::pair<std::string, LibraryElementKind>>{
             {"", LibraryElementKind::Mould},
             {"Missing.lmv", LibraryElementKind::Mould},
             {"Missing.lmv", LibraryElementKind::Materials}}) {
        SCOPED_TRACE(name + " " + std::to_string(static_cast<int32_t>(kind)));
        EXPECT_FALSE(sheets.LoadLibraryElementIntoSail(name, "Main", sail, kind));
        EXPECT_EQ(sail.get(), kept);
    }

    // Seams with purge drop the groups no layout uses (the element's too); without purge they stay.
    struct SeamCase {
        LibraryElementKind kind;
        bool unusedKept;
    };
    for (const SeamCase& c :
         {SeamCase{LibraryElementKind::Seams, true}, SeamCase{LibraryElementKind::SeamsPurged, false}}) {
        SCOPED_TRACE(static_cast<int32_t>(c.kind));
        sail->GetListeGroupeTissu()->Ajouter(application_group("Unused", 0x0000AA));
        sail->GetListeGroupeTissu()->Ajouter(application_group("Unused too", 0xAA0000));
        EXPECT_TRUE(sheets.LoadLibraryElementIntoSail("Layouts.lmv", "Main", sail, c.kind));
        EXPECT_EQ(sail->GetListeGroupeTissu()->indexGroupe("Unused too") >= 0, c.unusedKept);
        EXPECT_EQ(sail->GetListeGroupeTissu()->indexGroupe("Library") >= 0, c.unusedKept);
    }

    // Materials: the unused groups purged, the element's merged in.
    sail->GetListeGroupeTissu()->Ajouter(application_group("Unused", 0x0000AA));
    sail->GetListeGroupeTissu()->Ajouter(application_group("Unused too", 0xAA0000));
    EXPECT_TRUE(
        sheets.LoadLibraryElementIntoSail("Layouts.lmv", "Main", sail, LibraryElementKind::Materials));
    EXPECT_LT(sail->GetListeGroupeTissu()->indexGroupe("Unused too"), 0);
    EXPECT_GE(sail->GetListeGroupeTissu()->indexGroupe("Library"), 0);

    // A mould that does not read leaves no sail.
    EXPECT_FALSE(sheets.LoadLibraryElementIntoSail("Broken.lmv", "Main", sail, LibraryElementKind::Mould));
    EXPECT_EQ(sail, nullptr);
    // Layouts need a sail.
    EXPECT_FALSE(
        sheets.LoadLibraryElementIntoSail("Layouts.lmv", "Main", sail, LibraryElementKind::AllLayouts));
}

class AppliedSheetsTest : public SheetApplicationTest {
protected:
    AppliedSheetsTest() {
        const std::vector<uint8_t> bytes = test::mainsail_library_stream();
        libraryStream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    }

    void fill_library(bool p_withMould) { library.Add(test::mainsail_library_spec(p_withMould)); }

    // A new mainsail applied with the project's boat sheet, or a new boat sheet when the project
    // has none; the boat unchanged.
    SheetApplicationResult apply_new_mainsail(const std::string& p_identifier) {
        newSail = test::mainsail_order_sheet(p_identifier);
        newSail->InitWithListeSailSpec(&library, false);
        t_BoatGenOD* boatSheet = project ? dynamic_cast<t_BoatGenOD*>(project->GetBoatSheet()) : nullptr;
        if (boatSheet == nullptr) {
            newBoat = application_boat_sheet();
            boatSheet = newBoat.get();
        }
        boatSheet->InitWithListeSailSpec(&library, false);
        return sheets.ApplySheets(project, p_identifier, nullptr, newSail, newBoat, *boatSheet, false);
    }

    // What the helpers hand out must be there: a missing one fails the test that asks for it.
    template <typename T> static T& present(T* p_object, const char* p_what) {
        if (p_object == nullptr)
            throw std::logic_error(std::string("the project holds no ") + p_what);
        return *p_object;
    }
    t_bateau& boat() { return present(present(project.get(), "project").GetBoat0(), "boat"); }
    t_BoatGenOD& boat_sheet() {
        return present(dynamic_cast<t_BoatGenOD*>(present(project.get(), "project").GetBoatSheet()),
                       "boat sheet");
    }
    t_PriseCotesOD& sheet(int32_t p_index) {
        return present(dynamic_cast<t_PriseCotesOD*>(
                           present(project.get(), "project").f_sheets.get_PriseCotesOD(p_index)),
                       "sheet");
    }

    std::unique_ptr<t_TarvanoViewerProject> project;
    std::unique_ptr<t_PriseCotesOD> newSail;
    std::unique_ptr<t_BoatGenOD> newBoat;
};

TEST_F(AppliedSheetsTest, NewMainsailIsBuiltOnTheRigFromTheBoatSheet) {
    fill_library(true);
    const SheetApplicationResult applied = apply_new_mainsail("Main");
    EXPECT_TRUE(notifier.messages.empty());

    // A new project attached to the library, the rig in the frame "boat", both sheets kept.
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(sheet(0).SailSpec(), library.FindByName("Mainsail"));
    t_element3D* frame = boat().Getrig().trouve_element("boat", false);
    ASSERT_NE(dynamic_cast<t_repere_cplx*>(frame), nullptr);
    EXPECT_NE(frame->trouve_element("Mast", false), nullptr);
    EXPECT_EQ(newSail, nullptr);
    EXPECT_EQ(newBoat, nullptr);
    ASSERT_EQ(project->f_sheets.GetCount(), 2);
    EXPECT_EQ(project->GetSailIndexOfSheet(0), 0);
    EXPECT_EQ(project->GetSailIndexOfSheet(1), -1);

    // The sail from the mould on a native positioning "Native", with the reef read in millimetres.
    ASSERT_EQ(boat().Getliste_voiles().GetCount(), 1);
    t_elt_listeVoiles& entry = *boat().Getliste_voiles().get_element(0);
    EXPECT_EQ(applied.sail, entry.VoileSk.get());
    EXPECT_FALSE(applied.othersRefitted);
    EXPECT_EQ(entry.VoileSk->Getfilename(), "Mould.lmv");
    EXPECT_EQ(entry.TriNative->GetpTriCordes().nom, "Native");
    EXPECT_NEAR(entry.VoileSk->GetPlanOfKind(kPlanKindPanels)->Getarbre_zones()->GetLeechHemming(), 1.5f,
                1e-5f);
}

TEST_F(AppliedSheetsTest, EditedSailIsReplacedInPlaceWithoutMessageWhenOnlyTwoSheets) {
    fill_library(true);
    apply_new_mainsail("Main");
    t_tri_Cordes* native = boat().Getliste_voiles().get_element(0)->TriNative.get();
    notifier.messages.clear();

    // The boat's I changed; the project holds only the boat sheet and this sail's.
    boat_sheet().f_I = 11.5f;
    const SheetApplicationResult applied =
        sheets.ApplySheets(project, "Main", &sheet(0), newSail, newBoat, boat_sheet(), true);

    EXPECT_TRUE(notifier.messages.empty());
    EXPECT_FALSE(applied.othersRefitted);
    ASSERT_EQ(boat().Getliste_voiles().GetCount(), 1);
    EXPECT_EQ(applied.sail, boat().Getliste_voiles().get_voileSk(0));
    EXPECT_EQ(boat().Getliste_voiles().get_element(0)->TriNative.get(), native);
    EXPECT_EQ(project->f_sheets.GetCount(), 2);
    EXPECT_EQ(project->GetSailIndexOfSheet(0), 0);
}

TEST_F(AppliedSheetsTest, ChangedBoatWithThreeSheetsIsToldAndRefitsTheOtherSails) {
    fill_library(true);
    apply_new_mainsail("Main");
    apply_new_mainsail("Second");
    ASSERT_EQ(project->f_sheets.GetCount(), 3);
    auto& first = dynamic_cast<t_GvLmvOD&>(sheet(0));
    auto& other = dynamic_cast<t_GvLmvOD&>(sheet(2));
    notifier.messages.clear();

    // The first sail edited with a new roof height: the rig hands it to the first mainsail sheet
    // only, the refit of the other sails to the second one.
    boat_sheet().f_BASRoof = 1.4f;
    const SheetApplicationResult applied =
        sheets.ApplySheets(project, "Main", &first, newSail, newBoat, boat_sheet(), true);
    EXPECT_EQ(notifier.messages,
              std::vector<std::string>{"You have modified the general boat measurements.\r\n"
                                       "All the sails will be recalculated."});
    EXPECT_NEAR(other.f_BASRoof, 1.4f, 1e-5f);
    EXPECT_EQ(boat().Getliste_voiles().GetCount(), 2);
    EXPECT_TRUE(applied.othersRefitted);
    EXPECT_EQ(applied.sail, boat().Getliste_voiles().get_voileSk(0));
}

TEST_F(AppliedSheetsTest, BoatElementThatIsNoFrameIsReplaced) {
    fill_library(true);
    apply_new_mainsail("Main");
    // A group that is no frame under the name "boat".
    t_elt3d_complexe& rig = boat().Getrig();
    boat().RemoveElementFromRigAndReturnParent(rig.trouve_element("boat", false));
    auto group = std::make_unique<t_elt3d_complexe>();
    group->Setidentificateur("boat");
    rig.ajouter_element(std::move(group));

    apply_new_mainsail("Second");

    t_element3D* frame = rig.trouve_element("boat", false);
    ASSERT_NE(dynamic_cast<t_repere_cplx*>(frame), nullptr);
    EXPECT_NE(frame->trouve_element("Mast", false), nullptr);
    EXPECT_EQ(boat().Getliste_voiles().GetCount(), 2);
}

TEST_F(AppliedSheetsTest, LibraryWithoutMouldGivesItsMessageAndDropsTheNewSheet) {
    fill_library(false);
    const SheetApplicationResult applied = apply_new_mainsail("Main");
    EXPECT_EQ(notifier.messages,
              std::vector<std::string>{"Invalid library. Missing mould data. Please contact support."});
    EXPECT_EQ(applied.sail, nullptr);
    EXPECT_EQ(newSail, nullptr);
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->f_sheets.GetCount(), 0);
    EXPECT_EQ(boat().Getliste_voiles().GetCount(), 0);
}

} // namespace
} // namespace tv
