/*
 * Exercises the viewer's main window from outside: tests build it with the fixture's make_window,
 * load sample projects, trigger commands and menus, then compare the window's state with what the
 * fixture recorded, notifier for dialogs, messages and notices, view for calls to the 3D view.
 * Settings are reached through tarvano_software() and outlive a window, so a test sets them before
 * the step that reads them. Answers to questions are given to notifier, or through the window's f_
 * callbacks, before the action that asks. The tests about closing run real event loops and depend
 * on when timers and put-off events are handled.
 */
#include "shell_fixtures.h"

#include "boat/bateau.h"
#include "boat/project/project_loader.h"
#include "boat/project/viewer_project.h"
#include "boat/sail/lmv_cipher.h"
#include "boat/sail/voile_sk.h"
#include "foundation/ui/dialogs.h"
#include "foundation/ui/network_exchange.h"
#include "foundation/version_stream.h"
#include "platform/notifier.h"
#include "platform/stream.h"
#include "sample_project/sample_project.h"
#include "scene/elt3d_complexe.h"
#include "settings/tarvano_software.h"
#include "shell/measure_panel.h"
#include "shell/rig_structure_panel.h"
#include "shell/start_file.h"
#include "shell/start_up.h"
#include "support/text_files.h"
#include "support/ui/when_modal.h"
#include "support/ui/window_system.h"
#include "surface/skeleton.h"

#include <QAction>
#include <QColor>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <QWidgetAction>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace tv::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Raw content of ftl.dat, line end included: a bare "\r\n" when no file is named for the next
// start, otherwise the path followed by "\r\n".
std::string ftl(const TempDir& p_temp) {
    return read_text(p_temp.file("data/TarvanoViewer/ftl.dat"));
}

// Identifiers in the order of the boat's list, which the tests compare as a sequence. Without a
// current boat the result is empty, the same as for a boat whose last sail was closed.
std::vector<std::string> sail_names(const TFormTarvanoProjectViewer& p_window) {
    std::vector<std::string> names;
    if (t_bateau* boat = p_window.GetCurrentBoat())
        for (int32_t i = 0; i < boat->Getliste_voiles().GetCount(); ++i)
            names.push_back(boat->Getliste_voiles().get_voileSk(i)->Getidentificateur());
    return names;
}

TEST_F(MainWindowTest, CreationStartValuesAndTextFiles) {
    // Both text files must be on disk before make_window, as the window takes its values from them
    // while it is made. The lines are read by position: address, page name, genoa tack reference,
    // folder suffix, version date, and a flag where 1 gives true.
    write_text(temp.file("bin/TarvanoViewerSettings.txt"),
               "https://updates.example/\r\nNews.php\r\n3\r\nB\r\n20250102\r\n1\r\n");
    write_text(temp.file("bin/MorvelHints.txt"), "#Boat_P\r\nBoat length\r\n");
    // With -1 the setting counts as not yet chosen, so the 3 of the text file's third line fills
    // it.
    tarvano_software().GetSettings().f_config.MorvelDefaultValues.GenoaTackRef = -1;
    auto window = make_window();
    EXPECT_EQ(window->GetBatchState(), -1);
    EXPECT_EQ(window->GetProject(), nullptr);
    EXPECT_EQ(window->GetAspectRatio(), -1.0f);
    EXPECT_EQ(window->windowTitle(), "Tarvano-Viewer");
    EXPECT_EQ(window->GetUpdateSetupAddress(), "https://updates.example/");
    EXPECT_EQ(window->GetOnlinePageName(), "News.php");
    EXPECT_EQ(tarvano_software().GetSettings().f_config.MorvelDefaultValues.GenoaTackRef, 3);
    EXPECT_EQ(window->GetLibraryFolderSuffix(), "B");
    EXPECT_EQ(window->GetVersionDate(), "20250102");
    EXPECT_TRUE(window->GetForAsianCountries());
    EXPECT_EQ(window->GetDisplayDate(), "06 / May / 2024");
    EXPECT_EQ(window->GetHintKeys().GetCount(), 1);
    EXPECT_EQ(window->GetLogo()->toolTip().toStdString(),
              "Tarvano\nTarvano viewer\nVersion: 06 / May / 2024\nFile version: 03052024");
    EXPECT_EQ(window->GetSailsButton()->text(), "No sail");
    EXPECT_FALSE(window->GetSailsButton()->isEnabled());
    EXPECT_TRUE(view.docked);
    EXPECT_EQ(tarvano_software().GetCurrentBoat(), nullptr);
    // Agent-mode commands hidden in this edition; the association written.
    const MainWindowCommands& commands = window->GetCommands();
    for (QAction* command : {commands.newSail, commands.save, commands.editCurrentSail, commands.saveForRavn,
                             commands.openMobileProject, commands.projects, commands.newVersion})
        EXPECT_FALSE(command->isVisible()) << command->objectName().toStdString();
    EXPECT_TRUE(window->GetCommands().openProject->isVisible());
    for (QToolBar* bar : window->GetToolbars())
        EXPECT_FALSE(bar->isMovable() || bar->isFloatable());
    EXPECT_FALSE(read_text(temp.file("data/applications/xvk_TarvanoViewer.desktop")).empty());

    // A setting already set keeps its value.
    window.reset();
    // The settings survive the window, so the next window finds this 5 while the text file on disk
    // still says 3.
    tarvano_software().GetSettings().f_config.MorvelDefaultValues.GenoaTackRef = 5;
    window = make_window();
    EXPECT_EQ(tarvano_software().GetSettings().f_config.MorvelDefaultValues.GenoaTackRef, 5);
}

TEST_F(MainWindowTest, PlacementStoredAndRestored) {
    // A reference into the shared settings: it sees what a window stores there without being
    // fetched again.
    t_configWindow& record = tarvano_software().GetSettings().f_config.confWindows.confFormMainTarv2004;
    // With a stored width of -1 the window comes up at (0, 0).
    record.width = -1;
    auto window = make_window();
    EXPECT_EQ(window->pos(), QPoint(0, 0));
    window->resize(700, 500);
    window->move(30, 40);
    // The record is read after the window is destroyed, by which time the size must have reached
    // it. The second window then has nothing but the record to take 700 by 500 from.
    window.reset();
    EXPECT_EQ(record.width, 700);
    EXPECT_EQ(record.height, 500);
    window = make_window();
    EXPECT_EQ(window->size(), QSize(700, 500));
}

TEST_F(MainWindowTest, LoaderResults) {
    const ProjectFiles& files = project_files();
    // One load tried over a project that is already open: the file, the code LoadProjectFile must
    // return, the text of the error dialog, whether the window holds another project object
    // afterwards, and the exact content of ftl.dat.
    struct Case {
        std::string file;
        int result;
        std::string message; // empty: none
        bool replaced;
        std::string startFile;
    };
    // The file carries 04052024 against the viewer's 03052024, so it comes from a newer program
    // and is refused with -1 rather than reported as invalid.
    const std::string tooOld =
        "Your version of Tarvano-Viewer is too old to read this file... (File:04052024; "
        "TNViewer:03052024).\r\nPlease, update your version of Tarvano-Viewer and reload your file.";
    // The file is named, on a line after the message, then what became of it in the user's words
    // and the reader's reason.
    const std::string reason = load_project_file(files.truncated).GetFailure();
    // An empty reason would let the expected text end right after "Technical reason: ", and the
    // comparison would then accept a loader that explains nothing.
    ASSERT_FALSE(reason.empty());
    const std::string invalid = "Invalid file. Please contact your designer and send this file to "
                                "support@tarvano.example.\r\nFile: \"" +
                                files.truncated +
                                "\"\r\nThe file is cut short: it ends before the project it holds does, as a "
                                "copy or a download that did not finish leaves it.\r\nTechnical reason: " +
                                reason;
    // Four outcomes: a file that replaces the project, one from a newer version, one cut short and
    // one that does not exist. The last two both return 1, but the missing file brings no error
    // dialog.
    for (const Case& c :
         {Case{files.other, 0, "", true, "\r\n"}, Case{files.newer, -1, tooOld, false, files.newer + "\r\n"},
          Case{files.truncated, 1, invalid, false, "\r\n"},
          Case{temp.file("missing.xvk"), 1, "", false, "\r\n"}}) {
        // A load that fails before it asks may leave its mrNo unused; an answer left over must not
        // reach the next case.
        notifier.answers.clear();
        auto window = make_window();
        ASSERT_EQ(window->LoadProjectFile(files.plain, nullptr, true), 0);
        // Kept to compare addresses further down. It must not be dereferenced after the second
        // load, which may have freed the project.
        t_TarvanoViewerProject* before = window->GetProject();
        // Loading the plain project may have recorded dialogs too; from here on, what is recorded
        // belongs to the case's file.
        notifier.dialogs.clear();
        notifier.Answer(mrNo); // "Replace"
        EXPECT_EQ(window->LoadProjectFile(c.file, nullptr, true), c.result) << c.file;
        std::vector<std::string> errors;
        for (const RecordedDialog& dialog : notifier.dialogs)
            if (dialog.kind == mtError)
                errors.push_back(dialog.message);
        if (c.message.empty())
            EXPECT_TRUE(errors.empty()) << c.file;
        else
            EXPECT_THAT(errors, ElementsAre(c.message)) << c.file;
        EXPECT_EQ(window->GetProject() != before, c.replaced) << c.file;
        // The window shows a project either way: the new one, or the one it had.
        EXPECT_EQ(window->GetCurrentSail()->Getidentificateur(), "Main") << c.file;
        EXPECT_EQ(window->GetSailsButton()->text(), "Main");
        EXPECT_EQ(window->GetCommentLabel()->toolTip().toStdString(),
                  c.replaced ? "Another boat" : "Sample boat: a mainsail and a genoa");
        EXPECT_EQ(view.boat, window->GetCurrentBoat());
        // The file refused as too new is named in ftl.dat, which a start without parameters opens,
        // so an updated viewer picks it up. The other three cases leave a bare line end.
        EXPECT_EQ(ftl(temp), c.startFile) << c.file;
        // The missing file, which returns 1 without a message, is the one case that leaves the
        // path at files.plain. The truncated file also returns 1 but has a message, and it is
        // remembered like the two others.
        EXPECT_EQ(tarvano_software().GetSettings().f_config.Paths.LastOpenedFile,
                  c.result == 1 && c.message.empty() ? files.plain : c.file);
    }
}

TEST_F(MainWindowTest, AProjectWhoseBodyInflatesPastTheBoundShowsWhyInItsBox) {
    // Made by hand: the program's own writer refuses such a body.
    TMemoryStream file;
    // Nine bytes: the eight digits of the version and the zero that ends the literal.
    file.WriteBuffer("03052024", 9);
    {
        TMemoryStream body;
        // The bound in the expected message is 268435456 bytes, so this body inflates to
        // 268435457, one byte too many.
        body.SetSize(kMaxInflatedSize + 1);
        // The second argument is the largest int64_t, a size this body cannot exceed, so it is the
        // reader that has to refuse the body and not this call.
        compress_stream_in_place(body, std::numeric_limits<int64_t>::max());
        // SetSize and the compression may leave the position anywhere, so the body is rewound
        // before it is copied behind the version.
        body.SetPosition(0);
        file.CopyFrom(body, body.GetSize());
    }
    // The layers go on in this order: version, compressed body, then the cipher over the stream
    // from its start. The reader takes them off in reverse, and the expected message comes from
    // the inflating step, so the deciphering has to succeed first.
    file.SetPosition(0);
    const LmvCipherKeys keys = viewer_project_cipher_keys();
    T_LmvCipher(keys.xor_key).EncodeStream(keys.key, file);
    const std::string name = temp.file("over.xvk");
    write_file_atomically(name, file.Memory(), static_cast<size_t>(file.GetSize()));

    auto window = make_window();
    notifier.dialogs.clear();
    EXPECT_EQ(window->LoadProjectFile(name, nullptr, true), kLoadInvalid);
    // One dialog in all: a failed load must not report the same failure twice. The size is
    // asserted because the next lines index the list.
    ASSERT_EQ(notifier.dialogs.size(), 1u);
    EXPECT_EQ(notifier.dialogs[0].kind, mtError);
    EXPECT_THAT(
        notifier.dialogs[0].message,
        testing::EndsWith(
            "\r\nFile: \"" + name +
            "\"\r\nThe file is damaged: what it holds cannot be read as a project.\r\nTechnical reason: The "
            "project file's body does not inflate: Decompressed data exceeds the size limit of 268435456 "
            "bytes"));
}

TEST_F(MainWindowTest, LoadedProjectShownWithItsSailsFitted) {
    auto window = make_window();
    ASSERT_EQ(window->LoadProjectFile(project_files().plain, nullptr, true), 0);
    EXPECT_THAT(sail_names(*window), ElementsAre("Main", "Genoa"));
    t_bateau& boat = *window->GetCurrentBoat();
    // The fit shows in this equality: each sail's skeleton has the triangle of the positioning
    // that get_indiceTriBateau gives for the sail's place in the list.
    for (int32_t i = 0; i < 2; ++i)
        EXPECT_EQ(boat.Getliste_voiles().get_voileSk(i)->Getskeleton()->Gettriangle(),
                  boat.Getliste_triangu()
                      .get_element(boat.Getliste_voiles().get_indiceTriBateau(i))
                      ->GetTriangle());
    // The last three bytes of the rig's identifier are the UTF-8 form of the ellipsis character.
    // An identifier shorter than three bytes would make substr throw, as the subtraction wraps
    // round.
    EXPECT_EQ(boat.Getrig().Getidentificateur().substr(boat.Getrig().Getidentificateur().size() - 3),
              "\xE2\x80\xA6");
    // The current sail is known in three places, the view, the window and tarvano_software(), and
    // a load has to bring them all to the same object.
    EXPECT_EQ(view.sail, window->GetCurrentSail());
    EXPECT_EQ(tarvano_software().GetCurrentSail(), window->GetCurrentSail());
    EXPECT_EQ(tarvano_software().GetCurrentBoat(), &boat);
    EXPECT_EQ(window->GetCurrentFileName(), project_files().plain);
    EXPECT_TRUE(window->GetCommands().measure3D->isVisible());
    EXPECT_FALSE(view.rulesShown);
    EXPECT_THAT(view.calls, testing::Contains("remove background"));
    // A project loaded alone counts as one sub-project, and the "Projects" command stays hidden;
    // adding a second project makes it visible.
    EXPECT_EQ(window->GetSubProjects().size(), 1u);
    EXPECT_FALSE(window->GetCommands().projects->isVisible());
}

TEST_F(MainWindowTest, PasswordCancelledWrongAndRight) {
    auto window = make_window();
    const std::string file = project_files().protectedByPassword;
    std::vector<std::string> answers;
    bool ok = true;
    // Each call types the answer at the front of the list and removes it; an empty list types an
    // empty string. The result tells OK from Cancel. Both variables are captured by reference, so
    // the test can change them between loads without setting the prompt again.
    window->f_passwordPrompt = [&](std::string& pv_typed) {
        pv_typed = answers.empty() ? std::string() : answers.front();
        if (!answers.empty())
            answers.erase(answers.begin());
        return ok;
    };

    // A cancelled prompt returns 2 and shows the same message as a wrong password, but it costs
    // nothing: no block is left and the interval stays at 5.
    ok = false;
    EXPECT_EQ(window->LoadProjectFile(file, nullptr, true), 2);
    EXPECT_FALSE(window->GetLoadingBlocked());
    EXPECT_EQ(window->GetWrongPasswordInterval(), 5);
    ASSERT_FALSE(notifier.dialogs.empty());
    EXPECT_EQ(notifier.dialogs.back().message, "Invalid password. Please contact your designer.");
    EXPECT_EQ(window->GetProject(), nullptr);

    // While the block lasts, the loader waits and nothing else loads.
    ok = true;
    // Start values for what the timer records. Should it not fire, -100 would pass the check for a
    // non-zero result, so it is blockedDuringWait that proves the timer ran.
    int duringBlock = -100;
    bool blockedDuringWait = false;
    answers = {"wrong"};
    // Queued with no delay, so it runs once the load below handles events, which it does while it
    // waits out the block. It tries both ways in, a direct load and a drop, and the project must
    // still be null after them.
    QTimer::singleShot(0, window.get(), [&] {
        blockedDuringWait = window->GetLoadingBlocked();
        duringBlock = window->LoadProjectFile(project_files().plain, nullptr, true);
        window->DropFiles({project_files().plain});
    });
    // The call returns after the wait, hence the block is already lifted when the checks run; what
    // held during it is known from the timer's variables.
    EXPECT_EQ(window->LoadProjectFile(file, nullptr, true), 2);
    EXPECT_TRUE(blockedDuringWait);
    EXPECT_NE(duringBlock, 0);
    EXPECT_EQ(window->GetProject(), nullptr);
    EXPECT_FALSE(window->GetLoadingBlocked());
    // Each wrong password doubles the interval: 5 becomes 10 here and 20 after the next one. The
    // right password puts it back to 5.
    EXPECT_EQ(window->GetWrongPasswordInterval(), 10);

    // Differs from the right password by its capital letter alone, so the comparison has to
    // respect case.
    answers = {"Secret"};
    EXPECT_EQ(window->LoadProjectFile(file, nullptr, true), 2);
    EXPECT_EQ(window->GetWrongPasswordInterval(), 20);

    answers = {"secret"};
    EXPECT_EQ(window->LoadProjectFile(file, nullptr, true), 0);
    EXPECT_EQ(window->GetWrongPasswordInterval(), 5);
    EXPECT_THAT(sail_names(*window), ElementsAre("Main", "Genoa"));
}

TEST_F(MainWindowTest, DroppedFilesByExtensionInOrder) {
    auto window = make_window();
    // This file exists, so it is its extension that gets it refused. It is dropped first, yet its
    // notice comes after the one for plan.dxf, because refusals are gathered until the whole drop
    // is done.
    write_text(temp.file("x.ppt"), "slides");
    window->DropFiles(
        {temp.file("x.ppt"), project_files().plain, temp.file("plan.dxf"), temp.file("order.xsc")});
    EXPECT_EQ(window->GetCurrentFileName(), project_files().plain);
    // The order file is not there: its import ends at once. What was not taken is said once, at the
    // end, with why.
    EXPECT_THAT(
        notifier.notices,
        ElementsAre("The file " + temp.file("plan.dxf") +
                        " could not be read as a DXF drawing: the file does not exist.",
                    testing::StartsWith("A dropped file was not taken:\r\n\"x.ppt\": the viewer opens ")));
    // From another window, as a message.
    notifier.Answer(mrNo);
    // LParam carries the address of this vector as a number, so the vector must live, unchanged in
    // place, until ForwardMessage has returned.
    std::vector<std::string> dropped{project_files().other};
    TMessage message;
    message.Msg = kMessageDropFiles;
    message.LParam = reinterpret_cast<intptr_t>(&dropped);
    tarvano_software().ForwardMessage(message);
    EXPECT_EQ(window->GetCurrentFileName(), project_files().other);
}

TEST_F(MainWindowTest, DroppedRuleFileFillsTheGaugeEngine) {
    auto window = make_window();
    // The engine is a member of the window that tarvano_software() points to, so both ways of
    // reaching it must give the same address.
    ASSERT_EQ(tarvano_software().GetCurrentGaugeParameters(), &window->GetGaugeParameters());
    const std::string rules = temp.file("rules.mru");
    // One entry follows #A and one follows #R, which gives the two counts of 1 below. The same
    // text is loaded twice, so entries kept from the first load would show as a count of 2.
    write_text(rules, "Rules\r\nv1\r\n1\r\n#A\r\n5{2*3}{Six}\r\n#R\r\nSix\r\n#P\r\n\r\n");
    window->DropFiles({rules});
    t_gaugeParameters& gauge = window->GetGaugeParameters();
    EXPECT_EQ(gauge.GaugeFileName(), rules);
    EXPECT_EQ(gauge.Actions().GetCount(), 1);
    EXPECT_EQ(gauge.nomsPolygoneUsedForGauge().GetCount(), 1);
    // The view's rule list shows them, switched on.
    EXPECT_EQ(view.rulesListRefreshes, 1);
    EXPECT_TRUE(view.rulesShown);
    // Loading again empties the engine first.
    window->DropFiles({rules});
    EXPECT_EQ(gauge.nomsPolygoneUsedForGauge().GetCount(), 1);
    EXPECT_EQ(view.rulesListRefreshes, 2);
}

// The open dialog lists each kind of file by its name alone, the name showing the patterns once.
TEST_F(MainWindowTest, TheOpenDialogShowsItsFilterNamesOnce) {
    auto window = make_window();
    QStringList shown;
    // Set up before the trigger because the dialog runs its own event loop inside it: trigger does
    // not return until the dialog is closed. The callback reads the file types and closes the
    // dialog, without which the test would hang.
    when_modal([&shown](QWidget* p_dialog) {
        // The combo box is found by the object name it has in Qt's own file dialog. If there is
        // none, the list stays empty and the comparison below fails instead of crashing.
        if (auto* types = p_dialog->findChild<QComboBox*>("fileTypeCombo"))
            for (int i = 0; i < types->count(); ++i)
                shown << types->itemText(i);
        p_dialog->close();
    });
    window->GetCommands().openProject->trigger();
    EXPECT_EQ(shown, QStringList({"Tarvano project (*.XVK)", "Material file (*.XVM)"}));
    // Closing the dialog counts as cancelling, so nothing is loaded.
    EXPECT_EQ(window->GetProject(), nullptr);
}

TEST_F(MainWindowTest, StartFileAndCommandLine) {
    // A second parameter "batch" skips the association; the first is still opened.
    auto quiet = make_window({project_files().other, "batch"});
    EXPECT_EQ(quiet->GetBatchState(), 1);
    // The handler of the loading timer is called directly, so the start file is opened here and
    // the test need not wait for the timer.
    quiet->TimerFileLoadingTimer();
    EXPECT_EQ(quiet->GetCurrentFileName(), project_files().other);
    // The first window of this test was made with "batch", and no window before it could have
    // written the entry, so empty text shows that the association was skipped.
    EXPECT_TRUE(read_text(temp.file("data/applications/xvk_TarvanoViewer.desktop")).empty());
    quiet.reset();

    // A file the start cannot open is said, with the reason, and the window stays empty.
    write_text(temp.file("notes.txt"), "notes\r\n");
    // A folder that bears a project's extension: it must be refused for what it is, which a check
    // of the name alone would miss.
    std::filesystem::create_directories(temp.file("folder.xvk"));
    const struct {
        std::string file;
        const char* why;
    } refused[] = {
        {temp.file("missing.xvk"), "there is no such file"},
        {temp.file("folder.xvk"), "it is a folder"},
        {temp.file("notes.txt"), "it is no project (.xvk, .xvka) and no order (.xsc, .xml, .xelv)"}};
    for (const auto& r : refused) {
        // Emptied in each round so that the single dialog counted below belongs to this round's
        // file. The window is made anew too, and destroyed at the end of the round.
        notifier.dialogs.clear();
        auto unknown = make_window({r.file});
        unknown->TimerFileLoadingTimer();
        EXPECT_EQ(unknown->GetProject(), nullptr);
        ASSERT_EQ(notifier.dialogs.size(), 1u) << r.file;
        EXPECT_EQ(notifier.dialogs[0].message,
                  "The file \"" + r.file + "\" could not be opened: " + r.why + ".");
        EXPECT_EQ(notifier.dialogs[0].kind, mtError);
    }
    // A project that does not read: the message that asks the user to send it names it.
    notifier.dialogs.clear();
    auto invalid = make_window({project_files().truncated});
    invalid->TimerFileLoadingTimer();
    ASSERT_EQ(notifier.dialogs.size(), 1u);
    EXPECT_THAT(notifier.dialogs[0].message,
                testing::StartsWith("Invalid file. Please contact your designer and send this file to "));
    EXPECT_THAT(notifier.dialogs[0].message,
                HasSubstr(".\r\nFile: \"" + project_files().truncated + "\"\r\nThe file is cut short: "));
    invalid.reset();
    notifier.dialogs.clear();

    // Without parameters, the file "ftl.dat" names.
    WriteFileToLoadAtStart(project_files().plain);
    // No parameters this time, so the name just written to ftl.dat decides what is opened.
    auto window = make_window();
    window->TimerFileLoadingTimer();
    EXPECT_EQ(window->GetCurrentFileName(), project_files().plain);
}

TEST_F(MainWindowTest, AddedProjectIsASubProject) {
    auto window = make_window();
    ASSERT_EQ(window->LoadProjectFile(project_files().plain, nullptr, true), 0);
    t_TarvanoViewerProject* project = window->GetProject();
    notifier.Answer(mrYes); // "Add project"
    ASSERT_EQ(window->LoadProjectFile(project_files().other, nullptr, true), 0);
    ASSERT_FALSE(notifier.dialogs.empty());
    EXPECT_EQ(notifier.dialogs.front().message, "Add project to current one or replace the current one?");
    // Adding keeps the project object and extends its boat: the address is unchanged, and the
    // added sails follow the two that were there.
    EXPECT_EQ(window->GetProject(), project);
    EXPECT_THAT(sail_names(*window), ElementsAre("Main", "Genoa", "Main", "Genoa"));
    EXPECT_EQ(window->GetSubProjects().size(), 2u);
    // Sub-projects count from 0, and the one just added becomes current. The button shows the
    // identifier of its frame, ending in an ellipsis.
    EXPECT_EQ(window->GetCurrentSubProject(), 1);
    EXPECT_TRUE(window->GetCommands().projects->isVisible());
    EXPECT_EQ(window->GetProjectsButton()->text(), "other\xE2\x80\xA6");

    window->BuildProjectsMenu();
    // The copied list stays usable after the trigger below: choosing a sub-project moves the check
    // mark between these same actions instead of building new ones.
    const QList<QAction*> items = window->GetProjectsMenu()->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), "plain\xE2\x80\xA6");
    EXPECT_TRUE(items[1]->isChecked());
    items[0]->trigger();
    EXPECT_EQ(window->GetCurrentSubProject(), 0);
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_FALSE(items[1]->isChecked());
    EXPECT_EQ(window->GetProjectsButton()->text(), "plain\xE2\x80\xA6");

    // The combination shown is in no file: closing asks, and the added file is the Open dialog's start.
    EXPECT_EQ(tarvano_software().GetSettings().f_config.Paths.LastOpenedFile, project_files().other);
    EXPECT_TRUE(window->GetModified());
    int asked = 0;
    // The answer is Cancel, so close() must return false and the window must survive. The counter
    // shows that one close asks one time.
    window->f_closeQuestion = [&](const std::string&, const std::string&) {
        ++asked;
        return CloseDialogAnswer{kCloseAnswerCancel};
    };
    window->show();
    EXPECT_FALSE(window->close());
    EXPECT_EQ(asked, 1);
}

TEST_F(MainWindowTest, SailsMenu) {
    auto window = make_window();
    ASSERT_EQ(window->LoadProjectFile(project_files().plain, nullptr, true), 0);
    window->BuildSailsMenu();
    const QList<QAction*> items = window->GetSailsMenu()->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[1]->text(), "Genoa");
    EXPECT_TRUE(items[0]->isChecked());
    // Set to the opposite of the expected value, so that the false below has to come from choosing
    // the sail.
    view.keptCamera = true;
    items[1]->trigger();
    EXPECT_EQ(window->GetCurrentSail()->Getidentificateur(), "Genoa");
    EXPECT_FALSE(view.keptCamera);
    EXPECT_EQ(window->GetSailsButton()->text(), "Genoa");

    // A sail's entry is a QWidgetAction whose widget is a tool button with a menu of its own. This
    // gives that menu's actions and their captions, the hidden ones marked. Hidden actions keep
    // their places, so the indexes used below hold: 0 Save, 1 Duplicate, 2 Visible, 3 Close, 4
    // Edit.
    auto sub_items = [&](int p_sail) {
        auto* button =
            qobject_cast<QToolButton*>(qobject_cast<QWidgetAction*>(items[p_sail])->defaultWidget());
        std::vector<std::string> captions;
        for (QAction* action : button->menu()->actions())
            captions.push_back(action->text().toStdString() + (action->isVisible() ? "" : " (hidden)"));
        return std::make_pair(button->menu()->actions(), captions);
    };
    auto [genoa, captions] = sub_items(1);
    EXPECT_THAT(captions,
                ElementsAre("Save (hidden)", "Duplicate (hidden)", "Visible", "Close", "Edit (hidden)"));
    EXPECT_TRUE(genoa[2]->isChecked());
    // Choosing a sail changes nothing the project stores; hiding, showing and closing one do.
    EXPECT_FALSE(window->GetModified());
    genoa[2]->trigger(); // "Visible": hidden, and no sail current
    EXPECT_TRUE(window->GetModified());
    EXPECT_FALSE(window->GetCurrentBoat()->Getliste_voiles().get_voileSk(1)->GetaDessiner());
    // Hiding the current sail leaves none current, although Main is still shown: the window does
    // not move on to another sail by itself. The camera is kept, unlike when a sail is chosen.
    EXPECT_EQ(window->GetCurrentSail(), nullptr);
    EXPECT_TRUE(view.keptCamera);
    EXPECT_EQ(window->GetSailsButton()->text(), "Select sail");
    genoa[2]->trigger(); // shown again, and current
    EXPECT_EQ(window->GetCurrentSail()->Getidentificateur(), "Genoa");

    auto main = sub_items(0).first;
    // Hiding the Genoa has already set the flag; it is cleared so that the true below must come
    // from the close.
    window->SetModified(false);
    main[3]->trigger(); // "Close"
    EXPECT_TRUE(window->GetModified());
    EXPECT_THAT(sail_names(*window), ElementsAre("Genoa"));
    EXPECT_EQ(window->GetCurrentSail(), nullptr);
    EXPECT_EQ(window->GetSailsButton()->text(), "Select sail");

    // A sail's command closes the open menu: the last sail closed leaves no menu open over the
    // disabled button.
    window->show();
    QMenu* menu = window->GetSailsMenu();
    menu->popup(window->mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(menu->isVisible());
    // The entry left is the Genoa's, now at place 0. It is fetched from the menu again, because
    // the list copied at the start of the test still holds the entry of the closed sail.
    ASSERT_EQ(menu->actions().size(), 1);
    auto* last =
        qobject_cast<QToolButton*>(qobject_cast<QWidgetAction*>(menu->actions()[0])->defaultWidget());
    last->menu()->actions()[3]->trigger();
    EXPECT_FALSE(menu->isVisible());
    EXPECT_TRUE(sail_names(*window).empty());
    EXPECT_FALSE(window->GetSailsButton()->isEnabled());
}

TEST_F(MainWindowTest, CloseQuestionForAModifiedProject) {
    auto window = make_window();
    window->show();
    std::vector<int> answers;
    int asked = 0;
    // Checks the wording at each question and hands out the answers in order: the first question
    // takes answers[0]. at() throws if the window asks more often than the test has answers for.
    window->f_closeQuestion = [&](const std::string& p_caption, const std::string& p_message) {
        ++asked;
        EXPECT_EQ(p_caption, "File not saved");
        EXPECT_EQ(p_message, "The project is not saved. Do you want to close it without saving?");
        CloseDialogAnswer answer;
        answer.answer = answers.at(static_cast<size_t>(asked - 1));
        return answer;
    };
    // Nothing is modified and the answer list is still empty, so a question asked here would make
    // at(0) throw as well as raise the count.
    EXPECT_TRUE(window->close());
    EXPECT_EQ(asked, 0);
    window->show();
    window->SetModified(true);
    // One answer for each of the three closes below. Save fails because the chooser gives no name,
    // Cancel stays by itself, and the third closes the window with its changes lost.
    answers = {kCloseAnswerSave, kCloseAnswerCancel, kCloseAnswerWithoutSaving};
    // A cancelled save leaves the project modified: the window stays.
    window->f_saveFileChooser = [](const std::string&, const std::string&, const std::string&) {
        // An empty name tells the window that the user cancelled the choice.
        return std::string();
    };
    EXPECT_FALSE(window->close());
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->close());
    EXPECT_EQ(asked, 3);
}

TEST_F(MainWindowTest, AModifiedProjectClosedDuringProgressIsAskedAboutOnceTheProgressEnds) {
    // QtNotifier takes the place of the fixture's recorder, because the close has to arrive while
    // a progress report handles events. It is declared before its ScopedNotifier, which is
    // therefore destroyed first and does not outlive the notifier it refers to.
    QtNotifier progress;
    ScopedNotifier useProgress(progress);
    auto window = make_window();
    window->show();
    window->SetModified(true);
    // The progress levels open at each question.
    std::vector<int> asked;
    window->f_closeQuestion = [&](const std::string&, const std::string&) {
        asked.push_back(progress_depth());
        CloseDialogAnswer answer;
        answer.answer = kCloseAnswerWithoutSaving;
        return answer;
    };
    {
        // Keeps a progress level open until the end of this block, so progress_depth() is back to
        // 0 when the question comes.
        const ScopedProgress work;
        // Due at once, but it waits for events to be handled, so the request to close falls into
        // the middle of the work. The reports must still return true: the request does not cancel
        // them.
        QTimer::singleShot(0, [&] { test::ask_close(*window); });
        EXPECT_TRUE(report_progress("Building", 50));
        EXPECT_TRUE(report_progress("Building", 100));
        EXPECT_TRUE(window->isVisible());
    }
    // The close put off during the progress comes back through the event loop, so the loop has to
    // run before the result can be checked.
    QCoreApplication::processEvents();
    // A single entry of 0: asked one time, with no progress level open.
    EXPECT_EQ(asked, std::vector<int>{0});
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindowTest, AModifiedProjectClosedDuringAnExchangeIsAskedAboutOnceTheExchangeHasReturned) {
    auto window = make_window();
    window->show();
    window->SetModified(true);
    NetworkExchange exchange(window.get());
    // Whether the exchange was running at each question.
    std::vector<bool> asked;
    window->f_closeQuestion = [&](const std::string&, const std::string&) {
        asked.push_back(exchange.IsRunning());
        CloseDialogAnswer answer;
        answer.answer = kCloseAnswerWithoutSaving;
        return answer;
    };
    // Atomic because two threads use it. The work given to Run waits in a loop until the timer has
    // fired; on this thread that loop would keep the timer from firing at all.
    std::atomic<bool> closeAsked{false};
    QTimer::singleShot(0, [&] {
        test::ask_close(*window);
        closeAsked = true;
    });
    // Work that waits for the close, as a publication taking its time would.
    EXPECT_EQ(exchange.Run([&](const ExchangeContext& p_context) {
        while (!closeAsked && !p_context.Cancelled())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // 42 says that the work ran to its end, 0 that it was cancelled. The expected 42 thus
        // shows that asking to close does not break off the exchange.
        return p_context.Cancelled() ? 0 : 42;
    }),
              42);
    EXPECT_TRUE(window->isVisible());
    // Before events are handled, the window is still open and nothing has been asked; the question
    // belongs to the pass through the event loop that follows.
    EXPECT_TRUE(asked.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(asked, std::vector<bool>{false});
    EXPECT_FALSE(window->isVisible());
}

// A command run from the program's event loop, as a button's: an exchange during which the user
// closes the window, then the command's own message ("Download complete!"). The close waits for the
// message and the command: the window stays while the message is open, and the modified project
// is asked about once, after the command.
TEST_F(MainWindowTest, AWindowClosedDuringARunWaitsForTheCommandsMessage) {
    QtNotifier messages;
    ScopedNotifier useMessages(messages);
    auto window = make_window();
    window->show();
    window->SetModified(true);
    NetworkExchange exchange(window.get());
    bool commandReturned = false;
    // Whether the command had returned at each question.
    std::vector<bool> asked;
    window->f_closeQuestion = [&](const std::string&, const std::string&) {
        asked.push_back(commandReturned);
        CloseDialogAnswer answer;
        answer.answer = kCloseAnswerWithoutSaving;
        return answer;
    };
    bool openWithTheMessage = false;
    std::atomic<bool> closeAsked{false};
    QEventLoop program;
    // The outer timer is the command, started from the loop that program.exec() runs below. The
    // inner one is queued from within it, so it fires while exchange.Run waits for its work and
    // asks for the close at that moment.
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] {
            test::ask_close(*window);
            closeAsked = true;
        });
        const int answer = exchange.Run([&](const ExchangeContext& p_context) {
            while (!closeAsked && !p_context.Cancelled())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return p_context.Cancelled() ? 0 : 42;
        });
        EXPECT_EQ(answer, 42);
        // Registered before ShowMessage, which does not return until the message is closed; this
        // callback is what closes it.
        test::when_modal([&](QWidget* p_message) {
            // The message's own event loop runs a while, as while the user reads it.
            QTest::qWait(300);
            // Taken while the message is still open, as the value after ShowMessage would not tell
            // whether the window had stayed or the question had come up over the message.
            openWithTheMessage = window->isVisible() && asked.empty();
            p_message->close();
        });
        ShowMessage("Download complete!");
        // Set as the command's last step, so a question that records true was asked after the
        // command had done its work.
        commandReturned = true;
    });
    // If the window did not close, the loop would still end after ten seconds and the checks below
    // would fail, rather than the test hanging.
    QDeadlineTimer deadline(10000);
    QTimer watch;
    // Looks every 20 ms whether the window has gone. Polling is used because the close happens at
    // a moment the test does not control, after the command has returned to the loop.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!window->isVisible() || deadline.hasExpired())
            program.quit();
    });
    watch.start(20);
    program.exec();
    EXPECT_TRUE(openWithTheMessage);
    EXPECT_EQ(asked, std::vector<bool>{true});
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindowTest, ReplacingAModifiedProjectAsksFirst) {
    auto window = make_window();
    ASSERT_EQ(window->LoadProjectFile(project_files().plain, nullptr, true), 0);
    t_TarvanoViewerProject* project = window->GetProject();
    window->SetModified(true);
    int asked = 0;
    // Replies with a default CloseDialogAnswer, which counts as Cancel: the old project stays in
    // place, still modified.
    window->f_closeQuestion = [&](const std::string&, const std::string&) {
        ++asked;
        return CloseDialogAnswer{};
    };
    notifier.Answer(mrNo); // "Replace", then "&Cancel"
    window->LoadProjectFile(project_files().other, nullptr, true);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(window->GetProject(), project);
    EXPECT_TRUE(window->GetModified());
}

// The sub-item of the frame's submenu with that caption's start.
QAction* project_sub_item(TFormTarvanoProjectViewer& p_window, int p_project, const QString& p_caption) {
    // The submenu is found by its object name, which ends in the frame's index, such as
    // TBXSubmenuProject0 for the first. Captions can carry values, as in "Set position (Z=3 m)",
    // so callers pass the fixed start. A missing submenu and a missing caption both give nullptr.
    auto* items =
        p_window.GetProjectsMenu()->findChild<QMenu*>(QString("TBXSubmenuProject%1").arg(p_project));
    if (items == nullptr)
        return nullptr;
    for (QAction* item : items->actions())
        if (item->text().startsWith(p_caption))
            return item;
    return nullptr;
}

TEST_F(MainWindowTest, ProjectsMenuSubItemsChangeTheirFrame) {
    auto window = make_window();
    ASSERT_EQ(window->LoadProjectFile(project_files().plain, nullptr, true), 0);
    notifier.Answer(mrYes); // "Add project"
    ASSERT_EQ(window->LoadProjectFile(project_files().other, nullptr, true), 0);
    t_bateau& boat = *window->GetCurrentBoat();
    // A third frame that holds no positioning, hence no sail.
    auto empty = std::make_unique<t_repere_cplx>();
    empty->Setidentificateur("Empty");
    boat.Getrig().ajouter_element(std::move(empty));
    // Collected after the third frame was added to the rig, so the places are 0 for the plain
    // project, 1 for the added one and 2 for "Empty". The same numbers serve project_sub_item.
    const std::vector<t_repere_cplx*> frames = window->CollectSubProjects();
    ASSERT_EQ(frames.size(), 3u);
    t_repere_cplx& first = *frames[0];
    // Three different non-zero values, so that the move below shows what becomes of each
    // coordinate.
    first.SetTranslation(t_vect3{1, 2, 3});
    // Set before the menu is built, because the captions show the unit. In metres the typed 5
    // arrives as 5, so no conversion comes into the expected values.
    tarvano_software().GetSettings().f_config.Units.Large = TU_M;

    QColor answer(10, 20, 30);
    std::vector<QColor> starts;
    // Notes the colour the chooser opens with and replies with answer as it stands at that moment,
    // so the test can change the reply between two commands.
    window->f_colorChooser = [&](const QColor& p_start, QColor& pv_chosen) {
        starts.push_back(p_start);
        pv_chosen = answer;
        return true;
    };
    std::vector<std::string> prompts;
    std::string typed = "5";
    // Keeps caption and question as one text, joined by a bar, and types whatever typed holds at
    // the call. The third argument is not looked at.
    window->f_textPrompt = [&](const std::string& p_caption, const std::string& p_prompt,
                               const std::string&) {
        prompts.push_back(p_caption + "|" + p_prompt);
        return typed;
    };
    window->BuildProjectsMenu();
    // Each change of a sub-project is stored by the project: closing without saving asks.
    const auto marks_modified = [&](const char* p_caption) {
        // Cleared first, so that the flag seen after the trigger comes from this command.
        window->SetModified(false);
        project_sub_item(*window, 0, p_caption)->trigger();
        EXPECT_TRUE(window->GetModified()) << p_caption;
    };

    // Set position, in the large unit: (1, 2, 3) given 5 becomes (0, 0, 5).
    QAction* position = project_sub_item(*window, 0, "Set position (Z=");
    ASSERT_NE(position, nullptr);
    // The number of decimals is left open: Z=3 m, Z=3.0 m and Z=3.00 m all match.
    EXPECT_THAT(position->text().toStdString(), testing::MatchesRegex("Set position \\(Z=3[.0]* m\\)"));
    EXPECT_EQ(position->toolTip(), "Translate project (Sideways)");
    window->SetModified(false);
    position->trigger();
    EXPECT_EQ(first.GetTranslation(), (t_vect3{0, 0, 5}));
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0], "Translate project|Enter the translation (m)");
    EXPECT_TRUE(window->GetModified());
    // Text that is no length moves nothing and says so.
    typed = "five";
    window->SetModified(false);
    position->trigger();
    EXPECT_FALSE(window->GetModified());
    EXPECT_EQ(first.GetTranslation(), (t_vect3{0, 0, 5}));
    ASSERT_FALSE(notifier.messages.empty());
    EXPECT_THAT(notifier.messages.back(),
                testing::StartsWith("The translation \"five\" was not read: type a length in m, such as 5"));
    // The same place again, as a cancelled prompt gives it, moves nothing and marks nothing.
    typed = "5";
    // The flag was cleared before the text that could not be read, and it must still be false
    // after this move to the place the frame already has.
    position->trigger();
    EXPECT_FALSE(window->GetModified());

    // Visible toggles the frame's draw flag.
    QAction* visible = project_sub_item(*window, 0, "Visible");
    ASSERT_NE(visible, nullptr);
    EXPECT_TRUE(visible->isChecked());
    marks_modified("Visible");
    EXPECT_FALSE(first.GetaDessiner());
    visible->trigger();
    EXPECT_TRUE(first.GetaDessiner());

    // Rig color starts at the frame's colour and gives alpha 255 and the fixed specular colour.
    first.UpdateCouleur(t_coulRGB{1, 2, 3}, 100, t_coul4{0, 0, 0, 0}, true);
    marks_modified("Rig color");
    ASSERT_EQ(starts.size(), 1u);
    // QColor(1, 2, 3) is opaque, and QColor compares alpha too, so the frame's alpha of 100 must
    // not reach the chooser.
    EXPECT_EQ(starts[0], QColor(1, 2, 3));
    EXPECT_EQ(first.Getcouleur(), (t_coulRGB{10, 20, 30}));
    EXPECT_EQ(first.GetcouleurAlpha(), 255);
    EXPECT_EQ(first.GetcouleurSpec(), (t_coul4{0.99f, 0.95f, 0.95f, 0.95f}));

    // Sails color, from black, colours the first project's sails and only them.
    const std::vector<t_VoileSk*> own = window->SailsInFrame(first);
    // The boat holds four sails by now; SailsInFrame must give the two that came with this frame's
    // project.
    ASSERT_EQ(own.size(), 2u);
    QAction* sailsColor = project_sub_item(*window, 0, "Sails color");
    ASSERT_NE(sailsColor, nullptr);
    EXPECT_TRUE(sailsColor->isVisible());
    answer = QColor(200, 100, 50);
    marks_modified("Sails color");
    EXPECT_EQ(starts.back(), QColor(0, 0, 0));
    for (int32_t i = 0; i < boat.Getliste_voiles().GetCount(); ++i) {
        t_VoileSk* sail = boat.Getliste_voiles().get_voileSk(i);
        const bool inFirst = std::find(own.begin(), own.end(), sail) != own.end();
        // Checks both directions in one comparison: the two sails of the first project must have
        // the new colour, and the two of the added project must not.
        EXPECT_EQ(sail->Getskeleton()->Getcouleur_Squelette() == (t_coulRGB{200, 100, 50}), inFirst) << i;
    }
    // A frame without sails has no "Sails color".
    EXPECT_FALSE(project_sub_item(*window, 2, "Sails color")->isVisible());
}

// A combination saved with a sub-project moved and hidden opens again with both sub-projects in
// the "Projects" menu: the hidden one, which the rig tree leaves out, is shown again from there
// with its sails, and can still be moved.
TEST_F(MainWindowTest, AHiddenSubProjectSavedAndOpenedAgainIsListedAndShownAgain) {
    tarvano_software().GetSettings().f_config.Units.Large = TU_M;
    auto window = make_window();
    ASSERT_EQ(window->LoadProjectFile(project_files().plain, nullptr, true), kLoadSuccess);
    notifier.Answer(mrYes); // "Add project"
    ASSERT_EQ(window->LoadProjectFile(project_files().other, nullptr, true), kLoadSuccess);
    std::string typed = "5";
    window->f_textPrompt = [&](const std::string&, const std::string&, const std::string&) { return typed; };
    window->BuildProjectsMenu();
    // Index 1 is the added project. It is moved and hidden, two properties of the frame that the
    // saved file has to bring back.
    project_sub_item(*window, 1, "Set position (Z=")->trigger();
    project_sub_item(*window, 1, "Visible")->trigger();
    const std::string saved = temp.file("combined.xvk");
    // Answers the save dialog, so SaveProject writes the combination to a new file and both source
    // projects stay as they were.
    window->f_saveFileChooser = [&](const std::string&, const std::string&, const std::string&) {
        return saved;
    };
    ASSERT_TRUE(window->SaveProject());

    notifier.Answer(mrNo); // "Replace"
    ASSERT_EQ(window->LoadProjectFile(saved, nullptr, true), kLoadSuccess);
    EXPECT_TRUE(window->GetCommands().projects->isVisible());
    const std::vector<t_repere_cplx*> frames = window->CollectSubProjects();
    // The hidden frame is collected as well, and the window's own list of sub-projects has one
    // entry for each frame. Code that uses the one as an index into the other relies on this.
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(window->GetSubProjects().size(), 2u);
    EXPECT_EQ(window->GetCurrentSubProject(), 0);
    t_repere_cplx& hidden = *frames[1];
    EXPECT_FALSE(hidden.GetaDessiner());
    EXPECT_EQ(hidden.GetTranslation(), (t_vect3{0, 0, 5}));
    EXPECT_EQ(window->SailsInFrame(hidden).size(), 2u);
    window->ShowRigStructurePanel(true);
    const RigStructurePanel& panel = *window->GetRigStructurePanel();
    // No node for the hidden frame in the rig tree, so the "Projects" menu has to offer the way to
    // show it again.
    EXPECT_EQ(panel.FindRigTreeNode(&hidden), nullptr);

    // Submenus of the previous build may still wait for their deferred deletion, and they bear the
    // same object names. project_sub_item searches by name and could return an old one, so the
    // pending deletions are carried out before the first search.
    window->BuildProjectsMenu();
    // The submenus of the project opened before go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(window->GetProjectsMenu()->actions().size(), 2);
    QAction* visible = project_sub_item(*window, 1, "Visible");
    ASSERT_NE(visible, nullptr);
    EXPECT_FALSE(visible->isChecked());
    visible->trigger();
    EXPECT_TRUE(hidden.GetaDessiner());
    EXPECT_NE(panel.FindRigTreeNode(&hidden), nullptr);
    EXPECT_TRUE(window->GetModified());
    typed = "7";
    project_sub_item(*window, 1, "Set position (Z=")->trigger();
    EXPECT_EQ(hidden.GetTranslation(), (t_vect3{0, 0, 7}));
    // Showing and moving the frame must not cost it its sails: the same two are still found in it.
    EXPECT_EQ(window->SailsInFrame(hidden).size(), 2u);

    // A project added to the combination reopened is the one the caption names: the sub-projects'
    // entries follow the frames, one for each.
    notifier.Answer(mrYes); // "Add project"
    ASSERT_EQ(window->LoadProjectFile(project_files().plain, nullptr, true), kLoadSuccess);
    // The frames are collected again, because the earlier list does not hold the one just added.
    const std::vector<t_repere_cplx*> three = window->CollectSubProjects();
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(window->GetSubProjects().size(), 3u);
    EXPECT_EQ(window->GetCurrentSubProject(), 2);
    EXPECT_EQ(window->GetProjectsButton()->text().toStdString(), three[2]->Getidentificateur());
}

TEST_F(MainWindowTest, ShadowsShowTheProjectsSunPosition) {
    auto window = make_window();
    ASSERT_EQ(window->LoadProjectFile(project_files().plain, nullptr, true), 0);
    t_TarvanoViewerProject& project = *window->GetProject();
    // Set on the project after it was loaded, so the command has to read the values when it is
    // triggered. Had the window copied them during the load, the view would get the older ones.
    project.f_obsLatitude = "47.5";
    project.f_obsLongitude = "-3.1";
    project.f_obsUTCOffset = "Europe/Paris";
    project.f_obsDateTime = "45000.5";
    view.calls.clear();
    window->GetCommands().shadows->trigger();
    EXPECT_THAT(view.calls, ElementsAre("sun 47.5|-3.1|Europe/Paris|45000.5"));
}

TEST_F(MainWindowTest, ResetSettingsOnlyAfterYes) {
    auto window = make_window();
    // The same reference is read after the reset, so it shows that the reset changes the shared
    // record in place.
    t_configRecord& config = tarvano_software().GetSettings().f_config;
    // A unit other than the default, so that a reset becomes visible as a changed value and a
    // refused one as an unchanged value.
    config.Units.Large = TU_FOOT;
    view.calls.clear();
    notifier.Answer(mrNo);
    window->GetCommands().resetSettings->trigger();
    ASSERT_EQ(notifier.dialogs.size(), 1u);
    EXPECT_EQ(notifier.dialogs[0].message, "Reset all software settings?");
    EXPECT_EQ(config.Units.Large, TU_FOOT);
    EXPECT_TRUE(view.calls.empty());
    // Counted from here, because making the window may already have applied the view's settings.
    // The difference of 1 belongs to the reset alone.
    const int applied = view.viewSettingsApplied;
    notifier.Answer(mrYes);
    window->GetCommands().resetSettings->trigger();
    EXPECT_NE(config.Units.Large, TU_FOOT);
    ASSERT_FALSE(view.calls.empty());
    EXPECT_EQ(view.calls[0], "reload configurations");
    // The view takes the defaults at once, not at the next start.
    EXPECT_EQ(view.viewSettingsApplied, applied + 1);
}

TEST_F(MainWindowTest, ProjectDetails) {
    auto window = make_window();
    ASSERT_EQ(window->LoadProjectFile(project_files().plain, nullptr, true), 0);
    window->ShowProjectDetails();
    ASSERT_EQ(notifier.messages.size(), 1u);
    // In "1/2" the first number is the geometry's place, counted from 1, and the second is how
    // many there are. Each sail names the geometry it is fitted to, and the list below repeats
    // them with the same numbers.
    EXPECT_EQ(notifier.messages[0], "Project details:\r\n\r\nSails:\r\n"
                                    " - Main  (Associated to geometry 1/2 : MAIN)\r\n"
                                    " - Genoa  (Associated to geometry 2/2 : GENOA)\r\n"
                                    "\r\nGeometries:\r\n - 1/2 MAIN\r\n - 2/2 GENOA\r\n");
}

// Lets the event loop run until the view has taken p_steps more sleep-mode steps (false after 5 s).
bool sleep_steps_taken(RecordingView& p_view, int p_steps, int p_milliseconds = 5000) {
    // Counts on from the steps already taken, so a call waits for new ones. Callers that expect no
    // step use p_milliseconds as the time to watch: with 400, a result of false means that none
    // came within 400 ms.
    const int target = p_view.sleepSteps + p_steps;
    QElapsedTimer clock;
    clock.start();
    while (p_view.sleepSteps < target && clock.elapsed() < p_milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return p_view.sleepSteps >= target;
}

TEST_F(MainWindowTest, SleepModeTurnsTheViewUntilStopped) {
    // Selection is switched off while the view turns. What comes back afterwards depends on this
    // setting: true in this half of the test, false in the second.
    tarvano_software().GetSettings().f_config.View3D.Selection3DActive = true;
    auto window = make_window();
    QAction* command = window->GetCommands().sleepMode;
    ASSERT_TRUE(command->isEnabled());
    command->trigger();
    EXPECT_TRUE(sleep_steps_taken(view, 3));
    EXPECT_FALSE(view.continuousSelection);

    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_TRUE(view.continuousSelection);
    // The count at the moment of stopping. Events are then let through again, and a timer still
    // running would raise the count above it.
    const int stoppedAt = view.sleepSteps;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    EXPECT_EQ(view.sleepSteps, stoppedAt);

    // "s" starts it again, "S" stops it; with the setting off, selection stays off after it.
    tarvano_software().GetSettings().f_config.View3D.Selection3DActive = false;
    // The key without a modifier types "s", with Shift it types "S"; the window reacts to both.
    QTest::keyClick(window.get(), Qt::Key_S, Qt::NoModifier);
    EXPECT_TRUE(sleep_steps_taken(view, 1));
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ShiftModifier);
    EXPECT_FALSE(view.continuousSelection);
    const int toggledOffAt = view.sleepSteps;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    EXPECT_EQ(view.sleepSteps, toggledOffAt);
}

TEST_F(MainWindowTest, DesignersStoredConfigurationApplied) {
    register_program_services();
    // Saves a sample project whose stored switches 3, 38 and 39 are on. Switch 100 carries
    // p_published, and p_apply goes into f_applyStoredConfiguration. The view gets the
    // configuration when both are set: (true, 1) applies it, while (true, 0) and (false, 1) leave
    // the view alone.
    auto write_with = [this](const char* p_name, bool p_published, uint8_t p_apply) {
        std::unique_ptr<t_TarvanoViewerProject> project = make_sample_project();
        project->SetDisplayFlag(100, p_published);
        project->SetDisplayFlag(3, true);
        project->SetDisplayFlag(38, true);
        project->SetDisplayFlag(39, true);
        project->f_applyStoredConfiguration = p_apply;
        const std::string file = temp.file(p_name);
        // The version is given two times, as an array of eight digits with a closing zero and as
        // text; both say 03052024, which this viewer accepts.
        project->SaveToFile(file, t_chaine8{'0', '3', '0', '5', '2', '0', '2', '4', '\0'}, false, "03052024");
        return file;
    };
    auto window = make_window();
    ASSERT_EQ(window->LoadProjectFile(write_with("designer.xvk", true, 1), nullptr, true), 0);
    ASSERT_EQ(view.appliedConfigs.size(), 1u);
    const t_configVisu& applied = view.appliedConfigs[0];
    EXPECT_EQ(applied.nom, "Designer");
    EXPECT_TRUE(applied.configFlags[3]);
    EXPECT_TRUE(applied.configFlags[38]);
    // The helper does not touch switch 4, so it shows that switches are taken over one by one and
    // not all turned on.
    EXPECT_FALSE(applied.configFlags[4]);
    // Only switches 0 to 38 are the configuration's.
    EXPECT_FALSE(applied.configFlags[39]);

    ASSERT_EQ(window->LoadProjectFile(write_with("not_applied.xvk", true, 0), nullptr, true), 0);
    ASSERT_EQ(window->LoadProjectFile(write_with("not_published.xvk", false, 1), nullptr, true), 0);
    // Still the one configuration from the first load: neither of the two later files added
    // another.
    EXPECT_EQ(view.appliedConfigs.size(), 1u);
}

// Every command of the toolbars is on screen, or behind its toolbar's extension button, which drops
// the rest down when clicked.
std::vector<std::string> unreachable_commands(TFormTarvanoProjectViewer& p_window) {
    std::vector<std::string> unreachable;
    const QRect inside = p_window.rect();
    for (QToolBar* bar : p_window.GetToolbars()) {
        // The name Qt gives to the button that a toolbar shows when its controls do not fit. It is
        // null when the toolbar has no such button.
        auto* extension = bar->findChild<QToolButton*>("qt_toolbar_ext_button");
        // The main window animates the drop-down.
        if (extension != nullptr && extension->isVisible()) {
            // Drops the rest down, then waits, as positions measured during the animation would
            // not be the final ones.
            extension->click();
            QTest::qWait(400);
        }
        for (QAction* action : bar->actions()) {
            QWidget* control = bar->widgetForAction(action);
            // The spacer and the margin beside the logo are no commands.
            if (!action->isVisible() || action->isSeparator() || control == nullptr ||
                action->objectName() == "TBXSpacerLogo" || action->objectName().isEmpty())
                continue;
            // Mapped to the window's coordinates for the comparison with inside. The toolbar's own
            // check uses geometry(), which is relative to the toolbar already, so no mapping is
            // needed there.
            const QRect where(control->mapTo(&p_window, QPoint(0, 0)), control->size());
            // Shown, and not cut off by its toolbar nor by the window.
            if (!control->isVisible() || !bar->rect().contains(control->geometry()) ||
                !inside.contains(where))
                unreachable.push_back(action->objectName().toStdString());
        }
        // Folded again before the next toolbar is measured, so that it does not lie over it, and
        // so that the caller finds each toolbar at its usual height.
        if (extension != nullptr && extension->isChecked()) {
            extension->click();
            QTest::qWait(400);
        }
    }
    return unreachable;
}

TEST_F(MainWindowTest, EveryToolbarCommandIsWithinReachAtTheSizesTheProgramSets) {
    auto window = make_window();
    ASSERT_EQ(window->LoadProjectFile(project_files().plain, nullptr, true), 0);
    window->show();
    // The widest toolbars: every command a project may show, and the longest sail caption.
    const MainWindowCommands& c = window->GetCommands();
    for (QAction* command : {c.shadows, c.sailChart, c.associatedPicture, c.associatedText, c.rigStructure})
        command->setVisible(true);
    window->SetCurrentSail(nullptr, true);
    ASSERT_EQ(window->GetSailsButton()->text(), "Select sail");
    // The designed size, and the width the 3D view's "4/3" ratio gives it.
    for (const int width : {856, 643}) {
        window->resize(width, 537);
        // Resizing lays the toolbars out through events, so these are handled before anything is
        // measured.
        QCoreApplication::processEvents();
        // If the window's minimum size were larger than the wanted one, it would stay wider and
        // the checks would pass for the wrong size.
        ASSERT_EQ(window->size(), QSize(width, 537));
        EXPECT_THAT(unreachable_commands(*window), testing::IsEmpty()) << width;
        // The top bar keeps its one row.
        for (QToolBar* bar : window->GetToolbars())
            EXPECT_EQ(bar->height(), 26) << width << " " << bar->objectName().toStdString();
    }
}

TEST_F(MainWindowTest, TheSleepKeysAreTextInTheControlsThatTakeText) {
    auto window = make_window();
    ASSERT_EQ(window->LoadProjectFile(project_files().plain, nullptr, true), 0);
    window->show();
    window->ShowRigStructurePanel(true);
    RigStructurePanel& panel = *window->GetRigStructurePanel();
    // "s" and "S" typed in the rig tree, in a position field and in a point list of "Mesure 3D"
    // search or type: the view does not start turning.
    window->GetCommands().measure3D->trigger();
    QWidget* list = window->GetMeasurePanel()->CbPoint[0];
    // A hidden list would not take the focus, and the keys sent to it would prove nothing.
    ASSERT_TRUE(list->isVisible());
    // The element type is written out because a plain braced list cannot be deduced from pointers
    // of different types.
    for (QWidget* control : std::initializer_list<QWidget*>{panel.TreeViewRig, panel.EditPosX, list}) {
        control->setFocus();
        QTest::keyClick(control, Qt::Key_S);
        QTest::keyClick(control, Qt::Key_S, Qt::ShiftModifier);
        EXPECT_FALSE(sleep_steps_taken(view, 1, 400)) << control->objectName().toStdString();
    }
    // Elsewhere "s" starts it, once, and Escape stops it.
    window->GetCommands().measure3D->trigger();
    window->ShowRigStructurePanel(false);
    // A control that still had the focus could take the key as text, and the window would not get
    // it.
    if (QWidget* focus = window->focusWidget())
        focus->clearFocus();
    QTest::keyClick(window.get(), Qt::Key_S);
    EXPECT_TRUE(sleep_steps_taken(view, 1));
    // Ends the turning before the window is destroyed.
    QTest::keyClick(window.get(), Qt::Key_Escape);
}

TEST_F(MainWindowTest, TheSunWindowKeepsWhatWasAppliedUntilAnotherProjectIsLoaded) {
    auto window = make_window();
    ASSERT_EQ(window->LoadProjectFile(project_files().plain, nullptr, true), 0);
    // Changed after the load and before the sun window is first shown, so the 43.5 below must come
    // from the project at that moment.
    window->GetProject()->f_obsLatitude = "43.5";
    view.calls.clear();
    // Made and given the project's place; shown again, it keeps the place the user applied.
    window->GetCommands().shadows->trigger();
    window->GetCommands().shadows->trigger();
    // Two triggers, two calls: the first carries the project's latitude, the second ends in "
    // (kept)", the recorder's mark for a place that was not given again.
    EXPECT_THAT(view.calls, ElementsAre(testing::StartsWith("sun 43.5|"), testing::EndsWith(" (kept)")));
    // Another project brings its own place.
    notifier.Answer(mrNo); // "Replace"
    ASSERT_EQ(window->LoadProjectFile(project_files().other, nullptr, true), 0);
    // Emptied so that the one call below belongs to the new project; without the mark it shows
    // that the place was given afresh.
    view.calls.clear();
    window->GetCommands().shadows->trigger();
    ASSERT_EQ(view.calls.size(), 1u);
    EXPECT_THAT(view.calls[0], testing::Not(testing::EndsWith(" (kept)")));
}

TEST_F(MainWindowTest, DroppedPicturesOfEveryKindTheViewReadsBecomeTheBackground) {
    auto window = make_window();
    view.calls.clear();
    // The pictures are not created on disk, as the recording view just notes their names. "b.GIF"
    // is in capitals so that the extension has to be matched without regard to case, and the calls
    // must come in the order of the drop.
    std::vector<std::string> pictures;
    for (const char* name : {"a.png", "b.GIF", "c.bmp", "d.jpg", "e.jpeg"})
        pictures.push_back(temp.file(name));
    window->DropFiles(pictures);
    std::vector<std::string> expected;
    for (const std::string& picture : pictures)
        expected.push_back("background file " + picture);
    EXPECT_EQ(view.calls, expected);
    EXPECT_TRUE(notifier.notices.empty());
    // A library that sets the background takes none, and says so; an unknown kind is named too.
    window->GetLibrary().f_BackgroundUserChoice = false;
    view.calls.clear();
    window->DropFiles({temp.file("a.png"), temp.file("notes.txt")});
    EXPECT_TRUE(view.calls.empty());
    // Two refusals share one notice, with a line for each file and its own reason. The wording is
    // plural here; a single refused file is announced as "A dropped file was not taken".
    ASSERT_EQ(notifier.notices.size(), 1u);
    EXPECT_THAT(notifier.notices[0],
                testing::StartsWith("Some dropped files were not taken:\r\n\"a.png\": the "
                                    "library sets the background of the 3D view.\r\n"
                                    "\"notes.txt\": the viewer opens "));
}

TEST_F(MainWindowTest, FileDialogsStartAmongTheUsersProjects) {
    auto window = make_window();
    std::vector<std::string> folders;
    // Notes the folder the dialog would start in and cancels by giving no name, so that nothing is
    // opened or saved. The save chooser below takes the same function.
    window->f_openFileChooser = [&](const std::string&, const std::string& p_folder, const std::string&) {
        folders.push_back(p_folder);
        return std::string();
    };
    window->f_saveFileChooser = window->f_openFileChooser;
    t_configRecord& config = tarvano_software().GetSettings().f_config;
    // Does not exist yet; the last check of the test shows that it was made along the way.
    config.Paths.ProjectsPath = temp.file("documents/TarvanoViewer/Projects");
    std::filesystem::create_directories(temp.file("boats"));
    std::filesystem::create_directories(temp.file("bin/samples"));
    // After a reset, after the shipped sample (beside the program) and after a file of the user's.
    for (const std::string& last : {std::string(), temp.file("bin/samples/sample_boat.xvk"),
                                    temp.file("bin/TarvanoViewer.xvk"), temp.file("boats/a.xvk")}) {
        config.Paths.LastOpenedFile = last;
        config.Paths.LastSavedFile.clear();
        window->TBXItemOpenProjectClick();
        ASSERT_EQ(window->LoadProjectFile(project_files().plain, nullptr, false), 0);
        // The load just before may have changed the path, so it is set again for the save dialog.
        // The empty case takes a file beside the program instead, which must lead to the projects
        // folder as well.
        config.Paths.LastOpenedFile = last.empty() ? temp.file("bin/TarvanoViewer.xvk") : last;
        window->SaveProject();
    }
    const std::string projects = config.Paths.ProjectsPath;
    // Four rounds with an open and a save dialog each give eight folders. The first three rounds,
    // with no last file or one beside the program, give the projects folder six times; the fourth
    // gives the user's own folder two times, in its resolved form, hence weakly_canonical.
    EXPECT_THAT(folders, ElementsAre(projects, projects, projects, projects, projects, projects,
                                     std::filesystem::weakly_canonical(temp.file("boats")).string(),
                                     std::filesystem::weakly_canonical(temp.file("boats")).string()));
    EXPECT_TRUE(std::filesystem::is_directory(projects));
}

TEST_F(MainWindowTest, APickOutsideMaterialsModeSaysWhatWasPicked) {
    auto window = make_window();
    ASSERT_EQ(window->LoadProjectFile(project_files().plain, nullptr, true), 0);
    window->show();
    t_element3D& positioning = *window->GetCurrentBoat()->Getliste_triangu().get_element(0);
    // Makes sure that element 0 is the one the pick below names, as the tip is built for it.
    ASSERT_EQ(positioning.Getidentificateur(), "MAIN");
    tarvano_software().OnElementPicked("MAIN", "", "Head", true, 100, 200, positioning);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text().toStdString(), "MAIN (sail positioning), anchor Head");
    // A tool tip belongs to the application and not to this window, so it is hidden here lest it
    // stay visible for a later test.
    QToolTip::hideText();
}

} // namespace
} // namespace tv::test
