/*
 * Checks how a sail's panels get their cloth materials in the viewer window: picking, hiding,
 * saving and mailing the choice, and drawing a material line. Helpers build a boat with two sails
 * and write it to a temporary project file, which the fixture loads into a fresh window before
 * each of its tests. From there the tests go through the window's commands and pick calls, then
 * read the result back from the cut zone of the current sail. The window, the program's global
 * settings and the recording view are shared state, so values such as the refresh count are taken
 * just before the step they measure. The last test needs no window and paints straight into an
 * image.
 */
#include "shell_fixtures.h"

#include "boat/bateau.h"
#include "boat/positioning/tri_cordes.h"
#include "boat/project/materials_mapping.h"
#include "boat/project/viewer_project.h"
#include "boat/sail/voile_sk.h"
#include "boat/voile_sk_fixtures.h"
#include "measurement/mainsail_sheet.h"
#include "measurement/sail_order.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "scene/elt3d_complexe.h"
#include "seams/couture.h"
#include "settings/tarvano_software.h"
#include "shell/materials_panel.h"
#include "shell/start_up.h"
#include "support/fake_mail_program.h"
#include "support/text_files.h"
#include "surface/groupe_tissu.h"
#include "zones/arbre_zones.h"
#include "zones/info_panneau.h"
#include "zones/plan_de_coupe.h"
#include "zones/zone_fixtures.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>

#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace tv {
namespace {

using ::testing::ElementsAre;

// Holds the same eight characters as the text given last to SaveToFile, with the closing zero
// written out because the array is filled character by character.
constexpr t_chaine8 kMaterialsStamp{'0', '3', '0', '5', '2', '0', '2', '4', '\0'};

// The colour keeps red in its lowest byte: 0x0000FF is red and 0xFF0000 is blue, the reverse of
// the usual web order.
t_groupTissu material_group(const std::string& p_name, uint32_t p_colour) {
    t_groupTissu group;
    group.nom = p_name;
    group.tissu = "Dacron";
    group.couleur = p_colour;
    group.couleurAlpha = 255;
    group.couleurSpec = 242;
    return group;
}

// A flat sail of three panels (two seams across its cutting plan) and one internal patch seam whose
// sub-patches are cut from the panels, with the material groups A (red), B (green) and C (blue).
std::unique_ptr<t_VoileSk> material_sail(const std::string& p_name) {
    auto sail = test::sail_with_plans();
    sail->Setidentificateur(p_name);
    t_arbre_zones& cut = *sail->GetPlanDeCoupe()->Getarbre_zones();
    // The two seams run straight across at heights 4 and 8, so the plan falls into three panels:
    // below 4, between 4 and 8, and above 8.
    cut.ajouter_couture(test::seam_between(cut, {-6, 4, 0}, {1, 4, 0}));
    cut.ajouter_couture(test::seam_between(cut, {-6, 8, 0}, {1, 8, 0}));
    auto patch = test::seam_between(cut, {1, 2, 0}, {-6, 2, 0});
    // The type is set while patch still owns the seam; after the std::move below, the pointer is
    // null.
    patch->SetType_Couture_Patch_Interne(1);
    cut.ajouter_couture_patchInterne(std::move(patch));
    sail->invaliderVSk(true, false);
    // The groups are appended behind the default group the list starts with, so a group's index in
    // this list is not its line number in the panel.
    sail->GetListeGroupeTissu()->Ajouter(material_group("A", 0x0000FF));
    sail->GetListeGroupeTissu()->Ajouter(material_group("B", 0x00FF00));
    sail->GetListeGroupeTissu()->Ajouter(material_group("C", 0xFF0000));
    return sail;
}

// The project of the sail "Main" offering A and C, and a hidden sail "Jib" offering all.
std::string write_materials_project(const std::string& p_file, uint8_t p_materialSelection) {
    t_TarvanoViewerProject project;
    project.f_boats.ajouter(std::make_unique<t_bateau>());
    t_bateau& boat = *project.f_boats.get_bateau(0);
    for (const char* name : {"Main", "Jib"}) {
        std::unique_ptr<t_VoileSk> sail = material_sail(name);
        // Just "Main" is drawn. The tests rely on this difference to see whether draw flags
        // survive loading and materials mode.
        sail->SetaDessiner(std::string(name) == "Main");
        auto params = std::make_unique<t_ptri_cordes>();
        params->nom = "Native";
        auto native = std::make_unique<t_tri_Cordes>(std::move(params));
        native->reassigne_scene(&boat.Getrig());
        native->Adapte(test::default_corners());
        native->initPosition();
        // The boat's list takes over both the sail and its positioning; the two local pointers are
        // empty afterwards, so everything to be set on them comes before.
        boat.AjouterVoile(
            std::make_unique<t_elt_listeVoiles>(std::move(sail), std::move(native), -1, "", 0, 0, 0));
    }
    // With 1 the loaded project enables the materials command and material editing; with 0 both
    // are off.
    project.f_materialSelection = p_materialSelection;
    TStringList offered;
    offered.Add("A");
    offered.Add("C");
    // Lists go by sail position: this single entry belongs to "Main", and "Jib", having none, is
    // not restricted.
    project.f_sailMaterialLists.push_back(offered);
    // This address comes back in the message shown after saving and as the recipient of the mail.
    project.f_designerEmail = "designer@example.test";
    project.SaveToFile(p_file, kMaterialsStamp, false, "03052024");
    return p_file;
}

// Gives each test a window with "Main" as the current sail and materials mode off. A fatal
// assertion in SetUp keeps the test body from running, so the tests use the window and the sail
// without checking them again.
class MaterialsTest : public test::MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        register_program_services();
        // The temporary folder is set before the window is made, because making a window clears
        // old run folders from it.
        tarvano_software().GetSettings().f_config.Paths.TempFolder = temp.file("tmp");
        std::filesystem::create_directories(temp.file("tmp"));
        // Switched off here so that the first test can show that entering materials mode switches
        // it on.
        tarvano_software().GetSettings().f_config.View3D.Selection3DActive = false;
        window = make_window();
        ASSERT_EQ(
            window->LoadProjectFile(write_materials_project(temp.file("materials.xvk"), 1), nullptr, false),
            kLoadSuccess);
        ASSERT_NE(window->GetCurrentSail(), nullptr);
        ASSERT_EQ(window->GetCurrentSail()->Getidentificateur(), "Main");
    }

    // The sail is looked up at each call, so after a change of current sail this, and the name
    // helpers built on it, speak of the new one.
    t_arbre_zones& CutZone() { return *window->GetCurrentSail()->GetPlanDeCoupe()->Getarbre_zones(); }
    // Panels count from zero: the third panel of the cut zone is the zone's identifier followed by
    // "_2".
    std::string PanelName(int32_t p_index) {
        return CutZone().GetidentificateurZoneGlobal() + "_" + std::to_string(p_index);
    }
    // Sub-patch p_subPatch of the one internal patch.
    std::string PatchName(int32_t p_subPatch = 0) {
        // The middle 0 is the patch and the last number its sub-patch, so the second piece is "P",
        // the zone's identifier and "_0_1".
        return "P" + CutZone().GetidentificateurZoneGlobal() + "_0_" + std::to_string(p_subPatch);
    }
    std::string GroupOf(const std::string& p_name) {
        int32_t index = -1;
        t_infoPanneau* info = CutZone().RechercheInfoPanneauOuPatchInterne(p_name, index);
        return info != nullptr ? info->f_GroupeTissu : "<none>";
    }
    QListWidget& List() { return *window->GetMaterialsPanel()->GetListBoxMaterial(); }
    // Triggering a disabled action does nothing, hence the check first. The command is a toggle: a
    // second trigger leaves the mode. A failed assertion here ends just this helper, not the
    // calling test.
    void EnterMaterialsMode() {
        QAction* command = window->GetCommands().materials;
        ASSERT_TRUE(command->isEnabled());
        command->trigger();
        ASSERT_TRUE(window->GetMaterialsMode());
    }

    // An order form for the sheets a test adds; it outlives the window that points at it.
    t_SailSpec orderForm;
    // Members are destroyed in reverse order, so the window must stay declared after orderForm;
    // swapped, the sheet would briefly point at a destroyed form.
    std::unique_ptr<TFormTarvanoProjectViewer> window;
};

TEST_F(MaterialsTest, OfferedMaterialsArePickedForAPanelAndItsInternalPatch) {
    ASSERT_EQ(CutZone().Getliste_infosPanneaux().GetCount(), 3);
    ASSERT_GE(CutZone().Getliste_infosPatchesInternes().GetCount(), 1);
    // The panel under the first patch piece: picking it must recolour the patch too, which another
    // panel would not show.
    const int32_t support = CutZone().get_indicesPanneauxSupport(0, 0);
    ASSERT_GE(support, 0);
    EXPECT_TRUE(window->IsElementSelectable("anything"));

    EnterMaterialsMode();
    // isVisibleTo asks whether the panel would show if the window did, so the answer does not
    // depend on the window being on screen.
    EXPECT_TRUE(window->GetMaterialsPanel()->isVisibleTo(window.get()));
    // Below the view's measurement-rule list and the boat number panel.
    const QLabel& boatNumber = *window->GetBoatNumberPanel();
    EXPECT_EQ(window->GetMaterialsPanel()->y(),
              view.rulesListBottom + (boatNumber.isVisibleTo(window.get()) ? boatNumber.height() + 4 : 0));
    EXPECT_TRUE(tarvano_software().GetSettings().f_config.View3D.Selection3DActive);
    // B is in the sail but not in the project's list, so two of the named groups remain.
    ASSERT_EQ(List().count(), 2);
    EXPECT_EQ(List().item(0)->text(), "A");
    EXPECT_EQ(List().item(1)->text(), "C");
    // Each line keeps the index of its group in the sail's list (which starts with a default group).
    const t_listeGroupTissu& groups = *window->GetCurrentSail()->GetListeGroupeTissu();
    ASSERT_EQ(window->GetMaterialIndexes().size(), 2u);
    EXPECT_EQ(groups.get_GroupTissu(window->GetMaterialIndexes()[0]).nom, "A");
    EXPECT_EQ(groups.get_GroupTissu(window->GetMaterialIndexes()[1]).nom, "C");
    EXPECT_EQ(List().height(), 2 * window->GetMaterialsPanel()->GetLineHeight() + 5);
    EXPECT_TRUE(window->IsElementSelectable(PanelName(support)));
    EXPECT_TRUE(window->IsElementSelectable(PatchName()));
    EXPECT_FALSE(window->IsElementSelectable("Mast"));

    List().setCurrentRow(1);
    const int refreshes = view.refreshes;
    // Neither entering the mode nor selecting a line counts as a change to the project; the pick
    // below does.
    EXPECT_FALSE(window->GetModified());
    // The pick enters through the program-wide object rather than the window's own method, so this
    // also proves that the two are connected.
    tarvano_software().OnElementPicked(PanelName(support), "", "", true, 0, 0, *window->GetCurrentSail());
    // The project stores each panel's material: closing now asks.
    EXPECT_TRUE(window->GetModified());
    EXPECT_EQ(GroupOf(PanelName(support)), "C");
    EXPECT_EQ(GroupOf(PatchName()), "C");
    EXPECT_GT(view.refreshes, refreshes);
    // The line stays selected through the refresh.
    EXPECT_EQ(List().currentRow(), 1);

    // A window selection: every panel named, the patch following its panel once.
    List().setCurrentRow(0);
    // The earlier pick left the support panel and its patch on C, so finding A everywhere below
    // can come only from this selection.
    TStringList idents;
    for (int32_t i = 0; i < 3; ++i)
        idents.Add(PanelName(i));
    window->OnElementsPicked(idents, false);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(GroupOf(PanelName(i)), "A") << i;
    for (int32_t k = 0; k < CutZone().Getliste_infosPatchesInternes().GetCount(); ++k)
        EXPECT_EQ(GroupOf(PatchName(k)), "A") << k;
}

TEST_F(MaterialsTest, AnOrderFormThatHidesMaterialsEmptiesTheList) {
    // The sheet holds a plain pointer to the form and does not own it, which lets the test change
    // the form after the project has taken the sheet.
    auto sheet = std::make_unique<t_GvLmvOD>();
    sheet->f_SailSpec = &orderForm;
    window->GetProject()->AddMeasurementSheet(std::move(sheet), 0);
    orderForm.f_ShowMaterials = false;
    EnterMaterialsMode();
    EXPECT_EQ(List().count(), 0);
    // The height is the line count times the line height plus 5, so no lines leave 5.
    EXPECT_EQ(List().height(), 5);
    orderForm.f_ShowMaterials = true;
    // The list does not watch the form: the changed flag takes effect when the views are
    // refreshed.
    window->RefreshViews();
    EXPECT_EQ(List().count(), 2);
}

TEST_F(MaterialsTest, PickingWithoutASelectedLineChangesNothingButRedraws) {
    EnterMaterialsMode();
    ASSERT_EQ(List().currentRow(), -1);
    const std::string before = GroupOf(PanelName(0));
    const int refreshes = view.refreshes;
    window->OnElementPicked(PanelName(0), true);
    EXPECT_EQ(GroupOf(PanelName(0)), before);
    EXPECT_GT(view.refreshes, refreshes);

    // Outside materials mode picking does nothing at all.
    window->GetCommands().materials->trigger();
    List().setCurrentRow(0);
    window->OnElementPicked(PanelName(0), true);
    EXPECT_EQ(GroupOf(PanelName(0)), before);
}

TEST_F(MaterialsTest, LeavingTheModeGivesTheSailsTheirDrawFlagsBack) {
    // The flags start as true for "Main" and false for "Jib", are swapped while "Jib" is current
    // in the mode, and must return to true and false on leaving.
    t_bateau& boat = *window->GetCurrentBoat();
    t_VoileSk* main = boat.Getliste_voiles().get_voileSk(0);
    t_VoileSk* jib = boat.Getliste_voiles().get_voileSk(1);
    ASSERT_TRUE(main->GetaDessiner());
    ASSERT_FALSE(jib->GetaDessiner());

    EnterMaterialsMode();
    window->SetCurrentSail(jib, true);
    // Only the current sail is drawn in materials mode.
    EXPECT_FALSE(main->GetaDessiner());
    EXPECT_TRUE(jib->GetaDessiner());

    window->GetCommands().materials->trigger();
    EXPECT_FALSE(window->GetMaterialsMode());
    EXPECT_FALSE(window->GetMaterialsPanel()->isVisibleTo(window.get()));
    EXPECT_TRUE(main->GetaDessiner());
    EXPECT_FALSE(jib->GetaDessiner());
}

TEST_F(MaterialsTest, ALoadedProjectKeepsItsHiddenSailsAndItsMaterialSwitch) {
    // Loading leaves materials mode without ever having entered it.
    EXPECT_FALSE(window->GetCurrentBoat()->Getliste_voiles().get_voileSk(1)->GetaDessiner());
    EXPECT_TRUE(window->GetMaterialEditing());

    // The second project is loaded into the same window, so the switch left on by the first must
    // be replaced, not kept.
    ASSERT_EQ(window->LoadProjectFile(write_materials_project(temp.file("closed.xvk"), 0), nullptr, false),
              kLoadSuccess);
    EXPECT_FALSE(window->GetCommands().materials->isEnabled());
    EXPECT_FALSE(window->GetMaterialEditing());
    EXPECT_FALSE(window->GetMaterialsMode());
}

TEST_F(MaterialsTest, TheChoiceIsSavedAsAMappingFileAndReadBack) {
    EnterMaterialsMode();
    List().setCurrentRow(1);
    window->OnElementPicked(PanelName(2), false);

    std::vector<std::string> titles;
    // Stands in for the file dialog. A save gets a path without extension, and a load gets an
    // empty text, which counts as cancelling.
    window->f_materialFileChooser = [&](bool p_save, const std::string& p_title, const std::string&,
                                        const std::string&) {
        titles.push_back(p_title);
        return p_save ? temp.file("choice") : std::string();
    };
    window->TBXLinkSaveMaterialSelectionClick();
    // The chooser answered "choice"; the extension is added by the save itself.
    const std::string saved = temp.file("choice.xvm");
    ASSERT_TRUE(std::filesystem::exists(saved));
    EXPECT_EQ(tarvano_software().GetSettings().f_config.Paths.LastOpenedFile, saved);
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_EQ(notifier.messages[0],
              "Please send this file to your designer (designer@example.test):\r\n" + saved);

    t_MaterialsMappingList mappings;
    TFileStream file(saved, fmOpenRead);
    mappings.LoadFromStream(file);
    // The hidden "Jib" is written as well: the file covers the sails of the boat, not just the
    // drawn or current one.
    ASSERT_EQ(mappings.GetCount(), 2);
    const t_MaterialMapping& main = *mappings.get_MaterialMapping(0);
    EXPECT_EQ(main.f_nomVoile, "Main");
    EXPECT_EQ(mappings.get_MaterialMapping(1)->f_nomVoile, "Jib");
    std::map<std::string, std::string> pairs;
    for (int32_t i = 0; i < main.GetNbMapping(); ++i) {
        std::string panel;
        std::string material;
        main.getMappingInfo(i, panel, material);
        pairs[panel] = material;
    }
    // Checked first because operator[] on a map adds an empty entry for a missing name.
    ASSERT_EQ(pairs.count(PanelName(2)), 1u);
    EXPECT_EQ(pairs[PanelName(2)], "C");
    for (const auto& [panel, material] : pairs)
        EXPECT_EQ(material, GroupOf(panel)) << panel;

    // A cancelled load changes nothing.
    window->TBXLinkLoadMaterialSelectionClick();
    EXPECT_THAT(titles, ElementsAre("Save material map", "Load material file..."));
    // Nor does a file that does not read, which the file dialogs do not start from.
    test::write_text(temp.file("cut.xvm"), "cut");
    window->DropFiles({temp.file("cut.xvm")});
    EXPECT_EQ(tarvano_software().GetSettings().f_config.Paths.LastOpenedFile, saved);
}

TEST_F(MaterialsTest, EmailSendsTheMappingToTheDesignerAndKeepsItUntilTheEnd) {
    // Put in place before the click, so that it is the program the click starts.
    test::FakeMailProgram program(temp.path(), 0);
    window->TBXItemEmailMaterialClick();
    // In the run's private folder, inside the temporary folder of the settings.
    const std::string folder = window->GetRunFolder();
    EXPECT_EQ(std::filesystem::path(folder).parent_path(), std::filesystem::path(temp.file("tmp")));
    // Masking with perms::all leaves out no permission bit, so equality means the owner has full
    // access while group and others have none.
    EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    const std::string sent = folder + "/mmf.xvm";
    EXPECT_THAT(program.Arguments(),
                ElementsAre("--subject", "Tarvano viewer material mapping", "--body", "XVK file:\r",
                            temp.file("materials.xvk") + "\r", "\r", "Add your comments...", "--attach", sent,
                            "designer@example.test"));
    // The mail program may read it after xdg-email has returned: it stays while the program runs.
    EXPECT_TRUE(std::filesystem::is_regular_file(sent));
    EXPECT_TRUE(notifier.messages.empty());
    // Destroying the window stands for the end of the program, and the folder goes with it.
    window.reset();
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST_F(MaterialsTest, RunFoldersOfEndedRunsOfThisMachineGoAtTheNextStart) {
    // SetUp has already made a window; it goes first so that the one made below acts as the next
    // start.
    window.reset();
    char host[256] = {};
    // One byte less than the buffer is offered, so the last one stays zero and the name is
    // terminated even if gethostname cuts it short.
    ASSERT_EQ(::gethostname(host, sizeof(host) - 1), 0);
    const std::string ours = temp.file("tmp/tv-run-" + std::string(host) + "-");
    // A run of this machine that ended without its clean-up (no process has this number), and one
    // running now.
    const std::string ended = ours + "2147483647";
    // Process 1 exists for as long as the system runs.
    const std::string running = ours + "1";
    // The cache folder is shared with another machine, whose runs this one cannot see; a folder
    // whose name does not say which machine made it may be another machine's too.
    const std::string otherMachine = temp.file("tmp/tv-run-" + std::string(host) + "x-2147483647");
    const std::string noMachine = temp.file("tmp/tv-run-2147483647");
    for (const std::string& folder : {ended, running, otherMachine, noMachine}) {
        std::filesystem::create_directories(folder);
        test::write_text(folder + "/mmf.xvm", "x");
    }
    window = make_window();
    EXPECT_FALSE(std::filesystem::exists(ended));
    for (const std::string& folder : {running, otherMachine, noMachine})
        EXPECT_EQ(test::read_text(folder + "/mmf.xvm"), "x") << folder;
    // This run's own folder is made when first used.
    const std::string own = ours + std::to_string(::getpid());
    // Must come before GetRunFolder is called, since that call is a use of the folder.
    EXPECT_FALSE(std::filesystem::exists(own));
    EXPECT_EQ(window->GetRunFolder(), own);
}

TEST(MaterialList, ALineShowsTheGroupColourInABlackSquare) {
    QImage picture(120, 20, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // pixels are read.
        QPainter painter(&picture);
        ListBoxMaterialDrawItem(painter, QRect(10, 2, 100, 17), QBrush(QColor(0, 0, 128)), Qt::white,
                                0x0000FF, "Kevlar");
    }
    // Offsets are added to the line's corner at (10, 2). 0x0000FF has its red in the low byte, so
    // the inside of the square reads as (255, 0, 0).
    EXPECT_EQ(picture.pixelColor(10 + 5, 2 + 5), QColor(255, 0, 0));
    // Black at offsets 1 and 12, with the brush colour at 0 and 13 below, fixes the square's outer
    // width at 12 pixels.
    EXPECT_EQ(picture.pixelColor(10 + 1, 2 + 5), QColor(0, 0, 0));
    EXPECT_EQ(picture.pixelColor(10 + 12, 2 + 5), QColor(0, 0, 0));
    // The square ends one pixel above the line's bottom; the line's brush is around it.
    EXPECT_EQ(picture.pixelColor(10 + 5, 2 + 16), QColor(0, 0, 128));
    EXPECT_EQ(picture.pixelColor(10 + 0, 2 + 5), QColor(0, 0, 128));
    EXPECT_EQ(picture.pixelColor(10 + 13, 2 + 5), QColor(0, 0, 128));
}

} // namespace
} // namespace tv
