// The program's main window with its real 3D view, opening the sample boat given on the command line.
#include "display_start.h"

#include "foundation/ui/dialogs.h"
#include "platform/folders.h"
#include "settings/tarvano_software.h"
#include "shell/main_window.h"
#include "shell/visu_skeleton_view.h"
#include "support/picture_compare.h"
#include "support/source_paths.h"
#include "support/temp_dir.h"
#include "support/ui/when_modal.h"
#include "view/window3d/form_visu_skeleton.h"

#include <QAction>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>
#include <QtTest/QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

// Starts the main window on a real display twice, once on the sample and once on a path that does
// not exist, and checks what the user would see. Both tests point the start at a temporary folder,
// hand the 3D view to the window before PostCreate, show the window, then run the event loop until
// the awaited result or a deadline. Frames grabbed from the view pass through the helper below to
// be compared with a stored picture. The window must be destroyed before the view it was given,
// and the folder overrides are cleared after both.
RgbaPicture picture_of(const QImage& p_image) {
    // RGBA8888 fixes the byte order in memory as red, green, blue, alpha, whatever format the
    // image came in.
    const QImage rgba = p_image.convertToFormat(QImage::Format_RGBA8888);
    RgbaPicture picture;
    picture.width = rgba.width();
    picture.height = rgba.height();
    picture.pixels.resize(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4);
    // Copying row by row keeps the result independent of the image's own bytes per line: a row of
    // 600 pixels takes exactly 2400 bytes.
    for (int y = 0; y < rgba.height(); ++y)
        std::memcpy(picture.At(0, y), rgba.constScanLine(y), static_cast<size_t>(picture.width) * 4);
    return picture;
}

TEST(MainWindowDisplay, OpensTheSampleGivenOnTheCommandLine) {
    test::TempDir temp;
    test::prepare_display_start(temp, "Software\\TarvanoViewerDisplayTests\\");
    tarvano_software().GetSettings().f_config.View3D.ShowQuickBar = false;
    {
        MainWindowOptions options;
        options.parameters = {TV_SHELL_SAMPLE};
        options.programFolder = temp.path();
        // Reports success without starting anything, so the test launches no outside program.
        options.runProgram = [](const std::string&, const std::vector<std::string>&) { return true; };
        auto window = std::make_unique<TFormTarvanoProjectViewer>(std::move(options));
        auto* visu = new TFormVisuSkeleton();
        // Declared after the window, so the end of the block would destroy it first; hence the
        // explicit window.reset() further down.
        VisuSkeletonView view(*visu);
        window->SetView3DWindow(&view);
        window->PostCreate();
        window->resize(856, 537);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QDeadlineTimer deadline(60000);
        // The project appears while events run, so the loop polls in 50 ms waits; the assertion
        // after it tells a loaded project from an expired deadline.
        while (window->GetProject() == nullptr && !deadline.hasExpired())
            QTest::qWait(50);
        ASSERT_NE(window->GetProject(), nullptr);
        EXPECT_EQ(window->GetSailsButton()->text(), "Main");
        // A few frames, so that the scene built after the load is the one drawn.
        QTest::qWait(500);
        const RgbaPicture picture = picture_of(visu->GetViewer().grabFramebuffer());
        EXPECT_GT(picture.width, 600);
        EXPECT_TRUE(test::matches_reference(
            picture, std::string(TV_SHELL_TEST_DATA) + "/main_window_sample.png", "main_window_sample", 8));
        // The copy command puts the view's frame on the clipboard, taken with the view's bars
        // hidden (the view is taller then), and gives the bars back.
        ASSERT_FALSE(view.IsMeasurementRulesListVisible());
        // Must hold before the copy, or finding the bar visible afterwards would not prove that it
        // was given back.
        ASSERT_TRUE(visu->GetTBXAlignmentPanelQuickBar()->isVisible());
        // The expected frame is made by hand with the prepare and restore pair, then compared with
        // what the command copies.
        view.PrepareScreenshot(false);
        QTest::qWait(100);
        const QImage frame = visu->GetViewer().grabFramebuffer();
        // The framebuffer counts device pixels and the widget logical ones: at a ratio of 2, an
        // 800 x 500 view gives a 1600 x 1000 frame.
        EXPECT_EQ(frame.size(), visu->GetViewer().size() * visu->GetViewer().devicePixelRatio());
        view.RestoreAfterScreenshot();
        QTest::qWait(100);
        window->GetCommands().copyToClipboard->trigger();
        const QImage copied = QGuiApplication::clipboard()->image();
        EXPECT_EQ(copied.size(), frame.size());
        // RGB32 ignores alpha, so only the colours have to match, but those exactly.
        EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32), frame.convertToFormat(QImage::Format_RGB32));
        EXPECT_TRUE(visu->GetTBXAlignmentPanelQuickBar()->isVisible());
        EXPECT_TRUE(visu->GetTBXToolbarOptions()->isVisible());

        // "Mesure 2D": the view turns orthographic with its item checked and stops rotating; two
        // clicks in the view measure between them and the line is drawn.
        std::vector<std::string> messages;
        // Holds a reference to the local list, which therefore has to outlive the window's use of
        // this callback.
        window->f_customMessage = [&](const std::string& p_caption, const std::string&) {
            messages.push_back(p_caption);
        };
        ViewerRenderer& renderer = visu->GetViewer().GetRenderer();
        window->GetCommands().measure2D->trigger();
        EXPECT_EQ(renderer.GetModeProjection(), t_modeProjection::MPOrtho);
        EXPECT_FALSE(renderer.GetRotationAllowed());
        EXPECT_TRUE(visu->f_measuring2D);
        EXPECT_TRUE(visu->FindItem("Orthographic")->isChecked());
        EXPECT_FALSE(visu->FindItem("Perspective")->isChecked());
        EXPECT_TRUE(window->GetViewsPanel()->isVisible());
        QTest::mouseClick(&visu->GetViewer(), Qt::LeftButton, {}, QPoint(200, 150));
        QTest::mouseClick(&visu->GetViewer(), Qt::LeftButton, {}, QPoint(450, 300));
        EXPECT_EQ(window->GetMeasure2DStep(), 2);
        EXPECT_EQ(visu->GetMeasurePoints().GetCount(), 2);
        // Exactly one caption: the first click only sets a point, and the second brings the
        // message.
        EXPECT_THAT(messages, ::testing::ElementsAre("2D Distance"));
        // The same command leaves the mode: perspective and rotation come back and both points are
        // dropped.
        window->GetCommands().measure2D->trigger();
        EXPECT_EQ(renderer.GetModeProjection(), t_modeProjection::MPPerspective);
        EXPECT_TRUE(renderer.GetRotationAllowed());
        EXPECT_TRUE(visu->FindItem("Perspective")->isChecked());
        EXPECT_EQ(visu->GetMeasurePoints().GetCount(), 0);
        // The window lets go of the view it drives before the view goes.
        window.reset();
    }
    // Comes after the block, so the window is torn down while the test's folders still apply.
    clear_folder_overrides();
}

// A start on a file that cannot be opened says so in a message window and keeps the window.
TEST(MainWindowDisplay, AFileTheCommandLineNamesThatCannotBeOpenedIsSaid) {
    test::TempDir temp;
    test::prepare_display_start(temp, "Software\\TarvanoViewerDisplayTests\\");
    QtNotifier messages;
    ScopedNotifier useMessages(messages);
    // Nothing creates the "gone" folder in the temporary directory, so the path cannot be opened.
    const std::string missing = temp.file("gone/boat.xvk");
    {
        MainWindowOptions options;
        options.parameters = {missing};
        options.programFolder = temp.path();
        options.runProgram = [](const std::string&, const std::vector<std::string>&) { return true; };
        auto window = std::make_unique<TFormTarvanoProjectViewer>(std::move(options));
        window->f_internetConnected = [] { return false; };
        auto* visu = new TFormVisuSkeleton();
        VisuSkeletonView view(*visu);
        window->SetView3DWindow(&view);
        QStringList said;
        // Set up before PostCreate, because a modal message runs its own event loop: the handler
        // must already be waiting to read the labels and close it.
        test::when_modal([&](QWidget* p_dialog) {
            for (const QLabel* label : p_dialog->findChildren<QLabel*>())
                said << label->text();
            p_dialog->close();
        });
        window->PostCreate();
        window->resize(856, 537);
        window->show();
        QDeadlineTimer deadline(20000);
        // Ends as soon as the handler has stored a label, even one with empty text, since the list
        // is what is tested.
        while (said.isEmpty() && !deadline.hasExpired())
            QTest::qWait(50);
        const QString expected = QString::fromStdString("The file \"" + missing +
                                                        "\" could not be opened: there is no such file.");
        // The list's contains compares whole strings, so one label must hold the full sentence,
        // path included; on failure all the labels read are printed.
        EXPECT_TRUE(said.contains(expected)) << said.join(" | ").toStdString();
        QTest::qWait(100);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->GetProject(), nullptr);
        window.reset();
    }
    clear_folder_overrides();
}

} // namespace
} // namespace tv
