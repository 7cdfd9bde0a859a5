/*
 * Runs the main window's saving, online opening, publishing, clipboard and toolbar commands
 * against an in-process order service and a recording view. The fixtures build on each other: one
 * adds the service and the user's key, the next a loaded project in agent mode with its
 * presentation window. Modal windows block the command that opens them, so their handlers and the
 * notifier's answers are set up before the command runs. Results are then read from the service's
 * uploads and orders, the notifier's records and the project itself. Settings are global, and the
 * tests set the fields they rely on.
 */
#include "shell_fixtures.h"
#include "support/ui/when_modal.h"

#include "support/closing_relay.h"
#include "support/fake_order_service.h"

#include "boat/bateau.h"
#include "boat/project/viewer_project.h"
#include "boat/sail/voile_sk.h"
#include "foundation/date_text.h"
#include "geometry_forms/form_geometry_boat_lmv.h"
#include "measurement/boat_sheet.h"
#include "measurement/measurement_taking.h"
#include "online/ui/publisher.h"
#include "platform/secrets.h"
#include "settings/program_folders.h"
#include "settings/tarvano_software.h"
#include "shell/presentation_properties.h"
#include "shell/setup_window.h"
#include "support/text_files.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

namespace tv::test {
namespace {

using SaveProjectTest = MainWindowTest;

// Covers a full round trip: the save command writes the file, a second window loads it, and a
// later save shows which folder the chooser is offered.
TEST_F(SaveProjectTest, SavedProjectOpensAgainAndClearsModified) {
    auto window = make_window();
    ASSERT_EQ(window->LoadProjectFile(project_files().other, nullptr, true), 0);
    ConfigPathsGroup& paths = tarvano_software().GetSettings().f_config.Paths;
    paths.LastSavedFile.clear();
    std::string offeredFolder;
    const std::string target = temp.file("saved"); // the extension is added
    // The callback captures locals by reference and stays on the window for the second save, so
    // offeredFolder and target must live until the last save.
    window->f_saveFileChooser = [&](const std::string& p_title, const std::string& p_folder,
                                    const std::string& p_filter) {
        EXPECT_EQ(p_title, "Save project...");
        EXPECT_EQ(p_filter, "Tarvano project (*.XVK) (*.xvk)");
        offeredFolder = p_folder;
        return target;
    };
    window->SetModified(true);
    window->GetCommands().saveProject->trigger();
    EXPECT_FALSE(window->GetModified());
    EXPECT_EQ(offeredFolder, std::filesystem::path(project_files().other).parent_path().string());
    // The stored path is the final one, with the extension added, and not the bare name the
    // chooser returned.
    EXPECT_EQ(paths.LastSavedFile, target + ".xvk");

    auto reopened = make_window();
    ASSERT_EQ(reopened->LoadProjectFile(target + ".xvk", nullptr, true), 0);
    EXPECT_EQ(reopened->GetProject()->f_comment, "Another boat");

    // The next save starts in the folder of the last saved file.
    window->SaveProject();
    EXPECT_EQ(offeredFolder, temp.path());
}

// Both ways of not saving must return false and keep the modified flag, since clearing it would
// let the window treat unsaved work as saved.
TEST_F(SaveProjectTest, CancelOrAFailedWriteKeepsTheProjectModified) {
    auto window = make_window();
    ASSERT_EQ(window->LoadProjectFile(project_files().plain, nullptr, true), 0);
    window->SetModified(true);
    window->f_saveFileChooser = [](const std::string&, const std::string&, const std::string&) {
        return std::string();
    };
    EXPECT_FALSE(window->SaveProject());
    EXPECT_TRUE(window->GetModified());
    // Nothing here creates missing/folder inside the temporary folder, so opening the target for
    // writing fails.
    window->f_saveFileChooser = [this](const std::string&, const std::string&, const std::string&) {
        return temp.file("missing/folder/p.xvk");
    };
    EXPECT_FALSE(window->SaveProject());
    EXPECT_TRUE(window->GetModified());
    // One dialog after two attempts shows that the cancel reported nothing and the failed write
    // reported once.
    ASSERT_EQ(notifier.dialogs.size(), 1u);
    EXPECT_EQ(notifier.dialogs[0].message.rfind("Error saving the project: ", 0), 0u)
        << notifier.dialogs[0].message;
}

TEST_F(SaveProjectTest, SaveAndCloseClosesAfterASave) {
    auto window = make_window();
    ASSERT_EQ(window->LoadProjectFile(project_files().plain, nullptr, true), 0);
    window->show();
    window->SetModified(true);
    // Answers the close question with Save, so close() has to go through the file chooser below
    // before the window may close.
    window->f_closeQuestion = [](const std::string&, const std::string&) {
        CloseDialogAnswer answer;
        answer.answer = kCloseAnswerSave;
        return answer;
    };
    window->f_saveFileChooser = [this](const std::string&, const std::string&, const std::string&) {
        return temp.file("closing.xvk");
    };
    // QWidget::close returns true when the close was accepted, so a failed or cancelled save
    // inside it would show up here.
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(std::filesystem::exists(temp.file("closing.xvk")));
}

TEST_F(SaveProjectTest, ServerUrlCheck) {
    auto window = make_window();
    TFormSetupTarvano setup;
    window->SetSetupWindow(&setup);
    // A reference to the live setting: assignments below change what the window checks, and the
    // value typed in the settings window can be read back through it.
    std::string& url = tarvano_software().GetSettings().f_config.MorvelConnection.ServerURL;
    url = "HTTPS://x";
    EXPECT_TRUE(window->CheckServerUrl());
    EXPECT_TRUE(notifier.dialogs.empty());

    url = "ftp://x";
    notifier.Answer(mrNo);
    EXPECT_FALSE(window->CheckServerUrl());
    ASSERT_EQ(notifier.dialogs.size(), 2u);
    EXPECT_EQ(notifier.dialogs[0].message,
              "Your server URL is not defined in the setup or is not valid.\rDo you want define it now?");
    EXPECT_EQ(notifier.dialogs[1].message, "Error: your server URL is not valid.");

    // Yes: the address is corrected on the settings window's connection page.
    notifier.Answer(mrYes);
    // The handler must be registered before CheckServerUrl, which does not return while the
    // settings window is open. Pressing OK stores the corrected address, and the check then
    // succeeds.
    when_modal([&setup](QWidget*) {
        EXPECT_EQ(setup.GetActivePage(), kSetupPageConnection);
        setup.findChild<QLineEdit*>("EditServerURL")->setText("http://orders.example");
        setup.TBXItemOKClick();
    });
    EXPECT_TRUE(window->CheckServerUrl());
    EXPECT_EQ(url, "http://orders.example");
    // A plain address is told about once per run.
    EXPECT_TRUE(window->CheckServerUrl());
    // Two successful checks of the same plain address have run by now, the one after the
    // correction and the one just above, and together they must leave a single notice.
    EXPECT_EQ(
        std::count(notifier.notices.begin(), notifier.notices.end(),
                   "Your server address does not use https: your key and your files travel unprotected."),
        1);
    window->SetSetupWindow(nullptr);
}

// The order service on loopback, the user's key in a private secret store.
class OpenOnlineTest : public MainWindowTest {
protected:
    // The key is kept as decimal text but the service knows the user by its hexadecimal form:
    // 31550 is 7b3e. Both must agree, or the service would not recognise the user.
    void SetUp() override {
        MainWindowTest::SetUp();
        secrets.f_secrets["MorvelConnection/UserKey"] = "31550"; // 7b3e
        service.AddUser("7b3e", "3", "Ann");
        tarvano_software().GetSettings().f_config.MorvelConnection.ServerURL = service.Base();
    }
    // Opens the order of the reference from the publisher window.
    static void open_order(const char* p_reference) {
        // The handler runs later, when the publisher opens, and captures just the pointer, so the
        // reference text must live until then; the callers pass string literals.
        when_modal([p_reference](QWidget* p_modal) {
            auto* publisher = dynamic_cast<TFormPublisher*>(p_modal);
            // An ASSERT returns from the enclosing function, here the handler alone, so a wrong
            // window ends the handler and the test itself goes on.
            ASSERT_NE(publisher, nullptr);
            QTreeWidget& list = *publisher->GetOrderList();
            for (int i = 0; i < list.topLevelItemCount(); ++i)
                if (list.topLevelItem(i)->text(0) == p_reference)
                    list.setCurrentItem(list.topLevelItem(i));
            QTest::mouseClick(publisher->GetOpenButton(), Qt::LeftButton);
        });
    }

    MemorySecretStore secrets;
    // Declared after secrets because members are built in order and destroyed in reverse: the
    // store exists before it is put in use and outlives that use.
    ScopedSecretStore useSecrets{secrets};
    FakeOrderService service;
};

TEST_F(OpenOnlineTest, AnOrderFileOpensWithoutBecomingTheLastOpenedFile) {
    FakeOrder order;
    order.CommandeRef = "A-1";
    // The same id as the user added in SetUp, which ties the order to the user whose key is in the
    // secret store.
    order.idUserCommande = "3";
    service.AddOrder(order, "boat.xvk", read_text(project_files().other));
    auto window = make_window();
    std::string& last = tarvano_software().GetSettings().f_config.Paths.LastOpenedFile;
    // A recognisable path that opening an order must leave alone, because the downloaded copy is
    // not a file the user chose.
    last = "/somewhere/else.xvk";
    open_order("A-1");
    window->GetCommands().openOnline->trigger();
    ASSERT_NE(window->GetProject(), nullptr);
    EXPECT_EQ(window->GetProject()->f_comment, "Another boat");
    EXPECT_EQ(last, "/somewhere/else.xvk");
    EXPECT_TRUE(notifier.dialogs.empty());
    // The folder for temporary files in the program cache must give its owner full access and
    // nobody else any: owner_all is compared for equality, so extra group or other bits fail.
    EXPECT_EQ(std::filesystem::status(program_cache_folder(tarvano_software().GetIsTarvanoViewer()) + "/tmp")
                  .permissions(),
              std::filesystem::perms::owner_all);
}

TEST_F(OpenOnlineTest, TheServersMissingFileTextIsToldAndNothingLoads) {
    FakeOrder order;
    order.CommandeRef = "A-1";
    order.idUserCommande = "3";
    service.AddOrder(order, "gone.xvk", "unused");
    // The order is still listed and can be chosen; it is the download of its file that reports the
    // file missing.
    service.downloadMissing = true;
    auto window = make_window();
    // A project is loaded first so that the failed download has something to damage: its comment
    // must be the same afterwards.
    ASSERT_EQ(window->LoadProjectFile(project_files().plain, nullptr, true), 0);
    const std::string comment = window->GetProject()->f_comment;
    open_order("A-1");
    window->TBXItemOpenProjectOnlineClick();
    ASSERT_EQ(notifier.dialogs.size(), 1u);
    EXPECT_EQ(notifier.dialogs[0].message, "Error. The file was not found on the server!");
    EXPECT_EQ(window->GetProject()->f_comment, comment);
}

// A project of the order's boat sheet, published through the presentation window.
class PublishTest : public OpenOnlineTest {
protected:
    // The personal information is filled in because publishing asks about it when it is empty, and
    // that extra dialog would disturb the tests that publish straight away.
    void SetUp() override {
        OpenOnlineTest::SetUp();
        window = make_window();
        ASSERT_EQ(window->LoadProjectFile(project_files().plain, nullptr, true), 0);
        window->SetAgentMode(true);
        presentation = std::make_unique<TFormPresentationProperties>();
        window->SetPresentationWindow(presentation.get());
        ConfigPersonalInformationGroup& person =
            tarvano_software().GetSettings().f_config.PersonalInformation;
        person.AgentName = "Ann";
        person.AgentEmail = "ann@example.org";
    }
    // The order matters: the window lets go of the presentation pointer before that object is
    // destroyed, and the window itself goes before the base fixture cleans up what it uses.
    void TearDown() override {
        window->SetPresentationWindow(nullptr);
        presentation.reset();
        window.reset();
        OpenOnlineTest::TearDown();
    }
    t_BoatGenOD& add_boat_sheet(const std::string& p_reference) {
        auto sheet = std::make_unique<t_BoatGenOD>();
        sheet->f_OrderRef = p_reference;
        sheet->f_OrderState = "quote";
        sheet->f_OrderComment = "two sails";
        sheet->f_RequiredDeliveryDate = 45400.5;
        // The reference is taken before the move. Moving the unique_ptr hands ownership to the
        // project but leaves the object at its address, so the returned reference stays valid as
        // long as the project keeps the sheet.
        t_BoatGenOD& added = *sheet;
        // Index -1 files the sheet under the boat and not under a sail; a sail's sheet is added
        // with that sail's index instead.
        window->GetProject()->AddMeasurementSheet(std::move(sheet), -1);
        return added;
    }
    // The presentation window answered with Ok, or cancelled.
    static void answer_presentation(bool p_ok) {
        // Clicks the real button, so the form's own Ok or Cancel handling runs before the window
        // closes.
        when_modal([p_ok](QWidget* p_modal) {
            auto* form = dynamic_cast<TFormPresentationProperties*>(p_modal);
            ASSERT_NE(form, nullptr);
            (p_ok ? form->GetButtonOk() : form->GetButtonCancel())->click();
        });
    }

    std::unique_ptr<TFormTarvanoProjectViewer> window;
    std::unique_ptr<TFormPresentationProperties> presentation;
};

// Publishes once and loads the uploaded bytes as a project, to compare what was stamped with the
// view, the user's key and the personal information.
TEST_F(PublishTest, TheStampedProjectIsUploadedUnderTheOrderReference) {
    add_boat_sheet("A-1");
    // Given a chart on purpose, so that the null chart in the published copy proves it was taken
    // out and was not merely absent.
    window->GetProject()->f_sailChart = std::make_unique<t_SailChart>();
    // Flag 3 is switched on in the view alone; finding it in the published project shows that the
    // stamp copies the view's switches.
    view.viewConfig.configFlags[3] = true;
    view.viewPoint.posOeil = {1, 2, 3};
    view.viewPoint.largeurChampOrtho = 7;
    window->SetModified(true);
    answer_presentation(true);
    window->GetCommands().publish->trigger();
    EXPECT_FALSE(window->GetModified());

    const std::map<std::string, std::string> uploads = service.Uploads();
    ASSERT_EQ(uploads.count("A-1.xvka"), 1u);
    const std::string& bytes = uploads.at("A-1.xvka");
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    // Writing leaves the position at the end of the stream, so it is rewound or the load would
    // find no data.
    stream.SetPosition(0);
    t_TarvanoViewerProject published;
    std::string version;
    ASSERT_EQ(published.LoadFromStream(stream, false, false, "01012000", "", version), 0);
    EXPECT_EQ(published.f_companionMarker, 0);
    // The owner is written as the key's hexadecimal text, 7b3e for the stored 31550.
    EXPECT_EQ(published.f_reservedText1, "7b3e");
    EXPECT_EQ(published.f_reservedValue, 0);
    EXPECT_EQ(published.f_showMeasurementRules, 1);
    EXPECT_EQ(published.f_showMeasurementTools, 1);
    EXPECT_EQ(published.f_allowRigEdition, 0);
    EXPECT_EQ(published.f_propertiesSet, 1);
    EXPECT_EQ(published.f_sailChart, nullptr);
    EXPECT_TRUE(published.GetDisplayFlag(3));
    EXPECT_FALSE(published.GetDisplayFlag(4));
    EXPECT_TRUE(published.GetDisplayFlag(100));
    EXPECT_EQ(published.f_viewPointStored, 1);
    EXPECT_EQ(published.f_viewPoint, view.viewPoint);
    // The author is the prefix "Viewer: " followed by the agent's name from the settings.
    EXPECT_EQ(published.f_author, "Viewer: Ann");
    EXPECT_EQ(published.f_designerEmail, "ann@example.org");

    const std::vector<FakeOrder> orders = service.Orders();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].CommandeRef, "A-1");
    EXPECT_EQ(orders[0].EtatCommande, "quote");
    int32_t error = 0;
    // The expected text comes from the same conversion and the same value as the sheet's delivery
    // date, so the check does not fix the text format itself.
    EXPECT_EQ(orders[0].dateLivraison, datetime_to_iso_text(error, true, false, 45400.5));
}

TEST_F(PublishTest, NothingIsPublishedWithoutAReferenceOrWhenTheWindowIsCancelled) {
    // Without a reference the current sail's measurement forms open, where it is entered.
    t_VoileSk* current = window->GetCurrentSail();
    ASSERT_NE(current, nullptr);
    std::unique_ptr<t_PriseCotesOD> owned = CreateMeasurementSheet(0);
    // Keeps the address before ownership moves to the project, to check later that the form showed
    // this very sheet and not a copy or a new one.
    t_PriseCotesOD* sheet = owned.get();
    window->GetProject()->AddMeasurementSheet(
        std::move(owned), window->GetCurrentBoat()->Getliste_voiles().getIndiceVoile(current));
    window->SetModified(true);
    t_PriseCotesOD* shown = nullptr;
    // The form is cancelled, so no reference is entered and the publication must stop with the
    // message checked below.
    when_modal([&shown](QWidget* p_modal) {
        auto* form = dynamic_cast<TFormGeometryBoatLmv*>(p_modal);
        ASSERT_NE(form, nullptr);
        shown = form->f_formGeometryVoile->f_geometry;
        form->SetModalResult(mrCancel);
    });
    window->PublishProject();
    EXPECT_EQ(notifier.messages, std::vector<std::string>{"An order ref is required."});
    EXPECT_EQ(shown, sheet);

    // Without personal information the user is offered the settings first.
    add_boat_sheet("A-2");
    tarvano_software().GetSettings().f_config.PersonalInformation = {};
    // Declining the settings does not end the publication: the presentation window still opens,
    // and cancelling it is what stops the upload.
    notifier.Answer(mrNo);
    answer_presentation(false);
    window->PublishProject();
    ASSERT_EQ(notifier.dialogs.size(), 1u);
    EXPECT_EQ(notifier.dialogs[0].message,
              "Your personal information is not defined in the setup.\rDo you want define it now?");
    // With an empty agent name nothing follows the prefix, which shows that the author field was
    // filled from the cleared settings.
    EXPECT_EQ(presentation->GetEditAuthor()->text(), "Viewer: ");
    EXPECT_TRUE(service.Uploads().empty());
    EXPECT_TRUE(window->GetModified());
}

TEST_F(PublishTest, ARefusedOverwriteLeavesTheProjectModified) {
    add_boat_sheet("A-3");
    // The service refuses to replace the file, so the publication must stop before an order is
    // registered and the project must still count as unsaved.
    service.overwriteForbidden = true;
    window->SetModified(true);
    answer_presentation(true);
    window->PublishProject();
    EXPECT_TRUE(window->GetModified());
    EXPECT_TRUE(service.Orders().empty());
}

TEST_F(PublishTest, ACancelledUploadLeavesTheProjectAsItWas) {
    add_boat_sheet("A-4");
    t_TarvanoViewerProject& project = *window->GetProject();
    project.f_sailChart = std::make_unique<t_SailChart>();
    // Raw addresses are kept so that the checks below compare identity: after a cancel the project
    // must hold the same chart and specification objects, not equal copies.
    const t_SailChart* chart = project.f_sailChart.get();
    const ISailSpecList* specs = project.f_sailSpecs.get();
    const std::string author = project.f_author;
    const std::string owner = project.f_reservedText1;
    const auto switches = project.f_displaySwitches;
    const uint8_t viewPointStored = project.f_viewPointStored;
    // Inverting the project's own value guarantees that the stamp changes this switch; if both
    // agreed, a missing restore would go unnoticed.
    view.viewConfig.configFlags[3] = !project.GetDisplayFlag(3);
    window->SetModified(true);
    // Ten minutes, far longer than the test needs, so the upload is still under way when the
    // cancel arrives.
    service.uploadDelayMs = 600000;
    // Two windows appear in turn, the presentation and then the exchange. Both handlers have to be
    // in place first, since PublishProject returns after both are closed.
    answer_presentation(true);
    test::cancel_exchange_when_shown();
    window->PublishProject();

    EXPECT_TRUE(window->GetModified());
    EXPECT_TRUE(service.Orders().empty());
    // A cancel is the user's own choice, so no message follows, unlike the failures in the next
    // test.
    EXPECT_TRUE(notifier.messages.empty());
    EXPECT_EQ(project.f_sailChart.get(), chart);
    EXPECT_EQ(project.f_sailSpecs.get(), specs);
    EXPECT_EQ(project.f_author, author);
    EXPECT_EQ(project.f_reservedText1, owner);
    EXPECT_EQ(project.f_displaySwitches, switches);
    EXPECT_EQ(project.f_viewPointStored, viewPointStored);
}

// One way for a publication to fail: arrange switches it on after the loop has reset the service
// and the address, and name labels the trace of a failed check.
struct PublishFailureCase {
    const char* name;
    std::function<void()> arrange;
};

// Whatever ends a publication short of its success, the project saves as it did before; a
// publication that succeeds keeps what it stamped.
TEST_F(PublishTest, AFailedPublicationLeavesTheProjectAsItWas) {
    add_boat_sheet("A-5");
    t_TarvanoViewerProject& project = *window->GetProject();
    project.f_sailChart = std::make_unique<t_SailChart>();
    // The view's switches differ from the project's, as the stamp would write them.
    view.viewConfig.configFlags[3] = !project.GetDisplayFlag(3);
    // Gives the view its own eye position, so that the final check can tell that a successful
    // stamp stored the view's point.
    view.viewPoint.posOeil = {1, 2, 3};
    // A sail's material groups are completed when they are first read, as drawing the sail does in
    // the program; the recording view draws nothing, so they are read here.
    const t_liste_voiles& sails = window->GetCurrentBoat()->Getliste_voiles();
    for (int32_t i = 0; i < sails.GetCount(); ++i)
        std::as_const(*sails.get_voileSk(i)).GetListeGroupeTissu();
    std::string& url = tarvano_software().GetSettings().f_config.MorvelConnection.ServerURL;
    // Passes requests on to the service and drops the connection on the upload path. It is built
    // before the cases because the last one captures it by reference, and it must outlive the
    // loop.
    const ClosingRelay relay(service.Server(), "/uploadFormTN.php");
    const auto saved = [this](const std::string& p_name) {
        const std::string target = temp.file(p_name + ".xvk");
        // The path is captured by value because this callback stays on the window after the helper
        // has returned and its local target is gone.
        window->f_saveFileChooser = [target](const std::string&, const std::string&, const std::string&) {
            return target;
        };
        // A successful save also clears the modified flag, which is why the loop sets the flag
        // again after taking the file for comparison.
        EXPECT_TRUE(window->SaveProject());
        return read_text(target);
    };
    const PublishFailureCase cases[] = {
        {"the upload answers 500", [this] { service.uploadFails = true; }},
        {"the service answers a fault", [this] { service.faultOperation = "addCommande"; }},
        {"the connection closes in the upload", [&] { url = relay.Url(); }},
    };
    int run = 0;
    for (const PublishFailureCase& item : cases) {
        SCOPED_TRACE(item.name);
        // The previous case leaves its failure switched on, so the switches and the address are
        // reset before arrange; resetting afterwards would undo the new case.
        service.uploadFails = false;
        service.faultOperation.clear();
        url = service.Base();
        item.arrange();
        // Taken before publishing, so any stamp left behind shows up as a difference from the file
        // saved afterwards.
        const std::string before = saved("before" + std::to_string(run));
        ASSERT_FALSE(before.empty());
        window->SetModified(true);
        // Messages gather across runs; clearing them makes the count below belong to this case
        // alone.
        notifier.messages.clear();
        answer_presentation(true);
        window->PublishProject();
        // Told, not published, still to be saved, and saved as before.
        EXPECT_EQ(notifier.messages.size(), 1u);
        EXPECT_TRUE(service.Orders().empty());
        EXPECT_TRUE(window->GetModified());
        EXPECT_NE(project.f_sailChart, nullptr);
        // Compared whole: a difference would print the files' bytes.
        EXPECT_TRUE(saved("after" + std::to_string(run)) == before) << "the project saves otherwise";
        // Numbers the file names, so the first case compares before0 with after0 and the next uses
        // before1 and after1.
        ++run;
    }
    // A single closed connection confirms that the last case really failed in the upload through
    // the relay and that the first two went straight to the service.
    EXPECT_EQ(relay.Closed(), 1);

    // The same project now publishes with the failures off, showing that earlier attempts did not
    // block it and that a success keeps the stamp: the chart is gone and the owner is set.
    service.uploadFails = false;
    service.faultOperation.clear();
    url = service.Base();
    answer_presentation(true);
    window->PublishProject();
    ASSERT_EQ(service.Orders().size(), 1u);
    EXPECT_FALSE(window->GetModified());
    EXPECT_EQ(project.f_sailChart, nullptr);
    EXPECT_EQ(project.f_reservedText1, "7b3e");
    EXPECT_EQ(project.f_viewPoint, view.viewPoint);
}

TEST_F(SaveProjectTest, CopyToClipboardAsksForTheRuleListWhenItShows) {
    auto window = make_window();
    QAction* copy = window->GetCommands().copyToClipboard;
    ASSERT_TRUE(copy->isEnabled());
    // Other commands leave it as it is: one copy per click.
    window->TBXItemMesure3DClick();
    copy->trigger();
    EXPECT_TRUE(notifier.dialogs.empty());
    // The whole sequence is compared, so a second screenshot from one click, or a missing repaint
    // after the picture is taken, would fail here.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"screenshot without rules", "repaint", "repaint", "frame",
                                                    "after screenshot", "repaint"}));
    const QImage copied = QGuiApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), QSize(800, 480));
    // The recording view's picture is blue without the rule list and green with it, so one pixel
    // tells which screenshot reached the clipboard.
    EXPECT_EQ(copied.pixelColor(0, 0), QColor(Qt::blue));

    // The record is emptied so that front() below is the first call of the second click.
    view.calls.clear();
    view.rulesListVisible = true;
    // Yes keeps the list in the picture. The earlier click asked nothing because the list was
    // hidden.
    notifier.Answer(mrYes);
    copy->trigger();
    ASSERT_EQ(notifier.dialogs.size(), 1u);
    EXPECT_EQ(notifier.dialogs[0].message, "Take a screenshot with the measurement list visible?");
    EXPECT_EQ(view.calls.front(), "screenshot with rules");
    EXPECT_EQ(QGuiApplication::clipboard()->image().pixelColor(0, 0), QColor(Qt::green));

    // The web presentation is the view's window; "Save for Ravn" stays hidden.
    view.calls.clear();
    window->SetAgentMode(true);
    window->GetCommands().exportWebPresentation->trigger();
    EXPECT_EQ(view.calls, std::vector<std::string>{"web presentation"});
    EXPECT_FALSE(window->GetCommands().saveForRavn->isVisible());
}

struct OpenSaveButtonsCase {
    bool agent;
    bool online;
    const char* openCaption;
    const char* saveCaption;
};

TEST_F(SaveProjectTest, OpenAndSaveButtonsFollowAgentModeAndTheDefaultMode) {
    // The online captions need both agent mode and the online default; either one alone keeps the
    // local captions.
    const OpenSaveButtonsCase cases[] = {
        {false, false, "Open...", "Save..."},
        {false, true, "Open...", "Save..."},
        {true, false, "Open...", "Save..."},
        {true, true, "Open online...", "Publish..."},
    };
    auto window = make_window();
    window->show();
    for (const OpenSaveButtonsCase& item : cases) {
        SCOPED_TRACE(std::to_string(item.agent) + std::to_string(item.online));
        // Set before SetAgentMode, after which the captions are read, so that both halves of the
        // case are in place by then.
        tarvano_software().GetSettings().f_config.MorvelConnection.DefaultModeIsOnline = item.online;
        window->SetAgentMode(item.agent);
        QAction* open = window->GetCommands().open;
        // The cast gives null when the toolbar has no tool button for this action, and the
        // assertion then stops the test before the pointer is used.
        auto* openButton = qobject_cast<QToolButton*>(window->GetToolbars()[0]->widgetForAction(open));
        ASSERT_NE(openButton, nullptr);
        EXPECT_EQ(open->text().toStdString(), item.openCaption);
        EXPECT_EQ(openButton->menu() != nullptr, item.agent);
        EXPECT_EQ(window->GetCommands().openOnline->isVisible(), item.agent);
        EXPECT_TRUE(window->GetCommands().openSeparator->isVisible());
        auto* saveButton = window->findChild<QToolButton*>("TBXSubmenuSaveButton");
        ASSERT_NE(saveButton, nullptr);
        EXPECT_EQ(saveButton->text().toStdString(), item.saveCaption);
        EXPECT_EQ(window->GetCommands().save->isVisible(), item.agent);
        ASSERT_NE(saveButton->menu(), nullptr);
        // A menu's actions() includes hidden ones, so the count stays at three even where the save
        // action is not visible.
        EXPECT_EQ(saveButton->menu()->actions().size(), 3);
    }
    // The button runs the command its caption names: the server check of "Open online...".
    tarvano_software().GetSettings().f_config.MorvelConnection.ServerURL.clear();
    // The loop ended with agent mode and the online default both on, so Open runs the online
    // command. The address was just cleared, so the question comes first, and declining it leads
    // to the error read from back().
    notifier.Answer(mrNo);
    window->GetCommands().open->trigger();
    ASSERT_FALSE(notifier.dialogs.empty());
    EXPECT_EQ(notifier.dialogs.back().message, "Error: your server URL is not valid.");
}

// The stored text is read as a decimal number and written in hexadecimal, padded to four digits:
// 10 becomes 000a. A missing or unreadable key counts as -1, whose 64-bit pattern is sixteen f
// digits.
TEST(UserKeyText, HexadecimalOfAtLeastFourDigits) {
    MemorySecretStore secrets;
    ScopedSecretStore useSecrets(secrets);
    EXPECT_EQ(TFormTarvanoProjectViewer::UserKeyText(), "ffffffffffffffff"); // none kept: -1
    secrets.f_secrets["MorvelConnection/UserKey"] = "10";
    EXPECT_EQ(TFormTarvanoProjectViewer::UserKeyText(), "000a");
    // The trailing space makes the whole text invalid; it is not read as 12, which would give
    // 000c.
    secrets.f_secrets["MorvelConnection/UserKey"] = "12 ";
    EXPECT_EQ(TFormTarvanoProjectViewer::UserKeyText(), "ffffffffffffffff");
}

} // namespace
} // namespace tv::test
