// The 3D view window's pictures for web presentations: one screenshot, a turn of the boat or a
// tour of stored viewpoints, written as JPEG files; and the screenshot options window.
#include "view/window3d/form_visu_skeleton.h"

#include "foundation/files.h"
#include "platform/jpeg_codec.h"
#include "platform/notifier.h"
#include "platform/stream.h"
#include "settings/tarvano_software.h"
#include "view/window3d/form_3d_screenshot_options.h"
#include "view/windows/form_web_presentation.h"

#include <QApplication>
#include <QBoxLayout>
#include <QElapsedTimer>
#include <QLayout>
#include <QStatusBar>
#include <QThread>
#include <QToolBar>

#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <numbers>
#include <stdexcept>

namespace tv {

namespace {

// The smallest turn step taken: a step that never completes the turn must not run forever.
constexpr double kMinRotationStepDegree = 0.1;
// The wait runs twice before the first frame, so the window gets at least half a second to reach
// its new size.
constexpr int kSettleWaitMs = 250;

// Waits while letting the event loop run, so that the window is drawn at its new size.
void screenshot_settle_wait(int p_ms) {
    // Events are handled once before the clock is looked at, so even a wait of zero draws what is
    // pending. The 10 ms sleep keeps the loop from spinning.
    QElapsedTimer clock;
    clock.start();
    QCoreApplication::processEvents();
    while (clock.elapsed() < p_ms) {
        QThread::msleep(10);
        QCoreApplication::processEvents();
    }
}

// The name of frame p_frame: p_filename with the extension p_ext, numbered in the "images" folder
// beside it in every mode but the single picture.
std::string screenshot_frame_name(const std::string& p_filename, const std::string& p_ext,
                                  int32_t p_screenShotMode, int32_t p_frame) {
    // With p_filename "out/boat.html", p_ext "jpg" and frame 0, mode 0 gives "out/boat.jpg"; the
    // other modes give a file named "boat_001.jpg". Numbers start at 1 and have at least three
    // digits, so frame 999 becomes "_1000".
    std::string name = std::filesystem::path(p_filename).replace_extension().string();
    if (p_screenShotMode != 0) {
        char number[16];
        std::snprintf(number, sizeof number, "_%.3d", p_frame + 1);
        name += number;
    }
    name += "." + p_ext;
    if (p_screenShotMode != 0)
        name = insert_subfolder_in_path(name, "images", false);
    return name;
}

} // namespace

// The window is made on the first call and reused after. Qt::Window makes it a window of its own
// although this view is passed to it as parent.
TForm3DScreenshotOptions& TFormVisuSkeleton::GetForm3DScreenshotOptions() {
    if (f_form3DScreenshotOptions == nullptr) {
        f_form3DScreenshotOptions = new TForm3DScreenshotOptions(this, this);
        f_form3DScreenshotOptions->setWindowFlag(Qt::Window, true);
    }
    return *f_form3DScreenshotOptions;
}

TFormWebPresentation& TFormVisuSkeleton::GetFormWebPresentation() {
    if (f_formWebPresentation == nullptr) {
        f_formWebPresentation = new TFormWebPresentation(this);
        f_formWebPresentation->f_form3DScreenshotOptions = &GetForm3DScreenshotOptions();
        // The callback captures this view, so it may only be called while the view lives. It hands
        // its arguments to SaveScreenShots in the same order, and the pv_ references carry the
        // results back to the web presentation window.
        f_formWebPresentation->f_SaveScreenShots =
            [this](const std::string& p_filename, const std::string& p_ext, int32_t p_jpegQuality,
                   int32_t p_screenShotMode, int32_t p_nbFramesPerViewPointSwitch,
                   double p_rotationStepDegree, uint8_t p_backgroundR, uint8_t p_backgroundG,
                   uint8_t p_backgroundB, int32_t p_imageWidth, int32_t p_imageHeight,
                   bool& pv_singleScreenShot, int32_t& pv_height, int32_t& pv_width, int32_t& pv_nbFrames) {
                SaveScreenShots(p_filename, p_ext, p_jpegQuality, p_screenShotMode,
                                p_nbFramesPerViewPointSwitch, p_rotationStepDegree, p_backgroundR,
                                p_backgroundG, p_backgroundB, p_imageWidth, p_imageHeight,
                                pv_singleScreenShot, pv_height, pv_width, pv_nbFrames);
            };
    }
    return *f_formWebPresentation;
}

// A frame that cannot be saved ends in a message and a normal return, so the caller's series goes
// on with the next frame.
void TFormVisuSkeleton::SaveScreenShotFrame(const std::string& p_filename, const std::string& p_ext,
                                            int32_t p_jpegQuality, int32_t p_screenShotMode,
                                            int32_t p_frame) {
    const std::string name = screenshot_frame_name(p_filename, p_ext, p_screenShotMode, p_frame);
    try {
        const std::filesystem::path folder = std::filesystem::path(name).parent_path();
        // A bare file name has an empty parent path, and there is no folder to make then.
        if (!folder.empty())
            std::filesystem::create_directories(folder);
        // The frame is drawn before it is read back.
        f_viewer->repaint();
        RgbaPicture bitmap;
        f_viewer->RenderToBMP(bitmap);
        const std::vector<uint8_t> jpeg = encode_jpeg(bitmap, p_jpegQuality);
        // An empty result is turned into an exception so that it ends in the same message as a
        // failed write.
        if (jpeg.empty())
            throw std::runtime_error("the picture could not be encoded");
        // The data is JPEG whatever p_ext says, so "boat_001.png" is written as "boat_001.jpg".
        write_file_atomically(std::filesystem::path(name).replace_extension(".jpg").string(), jpeg.data(),
                              jpeg.size());
    } catch (const std::exception&) {
        ShowMessage("Error saving file: " + name);
    }
}

// Mode 1 turns the boat by p_rotationStepDegree per frame, mode 2 tours the stored viewpoints, and
// anything else takes one picture. The window is taken out of its surroundings and resized first,
// and a guard object puts it back on every way out after that. Events are processed throughout, so
// other handlers of the application can run between frames.
void TFormVisuSkeleton::SaveScreenShots(const std::string& p_filename, const std::string& p_ext,
                                        int32_t p_jpegQuality, int32_t p_screenShotMode,
                                        int32_t p_nbFramesPerViewPointSwitch, double p_rotationStepDegree,
                                        uint8_t p_backgroundR, uint8_t p_backgroundG, uint8_t p_backgroundB,
                                        int32_t p_imageWidth, int32_t p_imageHeight,
                                        bool& pv_singleScreenShot, int32_t& pv_height, int32_t& pv_width,
                                        int32_t& pv_nbFrames) {
    // The results are cleared before the checks, so a refused call reports no frames and a size of
    // zero.
    pv_singleScreenShot = false;
    pv_height = 0;
    pv_width = 0;
    pv_nbFrames = 0;
    // The negated comparison also refuses NaN, which a plain "less than" would let through. A
    // negative step is accepted and turns the other way.
    if (p_screenShotMode == 1 && !(std::fabs(p_rotationStepDegree) >= kMinRotationStepDegree)) {
        ShowMessage("The rotation step must be at least 0.1°.");
        return;
    }
    // The viewpoints are copied before any event is processed, so a change in the options window
    // during the tour does not alter the list being walked.
    const std::vector<t_visuViewPoint> viewPoints =
        p_screenShotMode == 2 ? GetForm3DScreenshotOptions().GetListeViewPoints().ToVector()
                              : std::vector<t_visuViewPoint>{};

    // 1. The window alone at the picture's size, without its bars and panels.
    ScopedBusy busy;
    QWidget* const parent = parentWidget();
    QLayout* const parentLayout = f_docked && parent != nullptr ? parent->layout() : nullptr;
    // The position in the parent's layout is what allows the view to return to the same place
    // among its neighbours; -1 means that no layout holds it.
    const int layoutIndex = parentLayout != nullptr ? parentLayout->indexOf(this) : -1;
    const QRect formerGeometry = geometry();
    const bool ownWindow = !f_docked;
    const Qt::WindowFlags flags = windowFlags();
    struct PanelState {
        QWidget* panel;
        bool visible;
    };
    std::vector<PanelState> panels;
    // isHidden() tells whether the panel itself was hidden, while isVisible() would also be false
    // because of a hidden parent and the panel would then stay hidden afterwards.
    for (QWidget* panel : {f_panelMRules, static_cast<QWidget*>(f_quickBar),
                           static_cast<QWidget*>(f_toolbarOptions), f_panelLogo})
        if (panel != nullptr)
            panels.push_back({panel, !panel->isHidden()});

    // 4. Put back, whatever happened in between.
    struct Restore {
        std::function<void()> work;
        ~Restore() {
            try {
                work();
            } catch (const std::exception& e) {
                Log(std::string("3D view: restoring after the screenshots failed: ") + e.what());
            }
        }
    } restore{[&] {
        // The guard is armed before the first change to the window, so an exception from any later
        // step still restores it. It is declared after the variables it captures by reference and
        // is therefore destroyed before them. Its destructor catches standard exceptions, since
        // one leaving a destructor would end the program.
        if (ownWindow && windowFlags() != flags) {
            // Qt hides a window when its flags change, hence the show() after it.
            setWindowFlags(flags);
            show();
        }
        if (ownWindow)
            resize(formerGeometry.size());
        for (const PanelState& state : panels)
            state.panel->setVisible(state.visible);
        // The background comes from the current settings, not from a colour saved before the
        // pictures.
        f_viewer->GetRenderer().SetCouleurFond(
            colour_from_setting(tarvano_software().GetSettings().f_config.View3D.BackGroundColor));
        // A box layout takes the view back at its old index; other layouts have no such insertion,
        // so the view is added with addWidget. A docked view that was in no layout gets its old
        // geometry instead.
        if (layoutIndex >= 0) {
            if (auto* box = qobject_cast<QBoxLayout*>(parentLayout))
                box->insertWidget(layoutIndex, this);
            else
                parentLayout->addWidget(this);
            parentLayout->activate();
        } else if (f_docked) {
            setGeometry(formerGeometry);
        }
        update();
        Refresh();
        QCoreApplication::processEvents();
    }};

    // While the view is in the layout, the layout decides its size and would override the
    // picture's size. Removing it there leaves it a child of the same parent.
    if (parentLayout != nullptr && layoutIndex >= 0)
        parentLayout->removeWidget(this);
    for (const PanelState& state : panels)
        state.panel->hide();
    if (ownWindow) {
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
        show();
    }
    raise();
    SetClientSizeForView(p_imageWidth, p_imageHeight);

    // 2. The flat background, and the window drawn at its new size.
    f_viewer->GetRenderer().SetCouleurFond({static_cast<float>(p_backgroundR / 255.0),
                                            static_cast<float>(p_backgroundG / 255.0),
                                            static_cast<float>(p_backgroundB / 255.0)});
    update();
    QCoreApplication::processEvents();
    Refresh();
    screenshot_settle_wait(kSettleWaitMs);
    Refresh();
    screenshot_settle_wait(kSettleWaitMs);
    // The size reported is the one the viewer really has after the waits, which can differ from
    // the size asked for.
    pv_width = f_viewer->GetPixelWidth();
    pv_height = f_viewer->GetPixelHeight();

    // 3. The frames.
    int32_t frame = 0;
    // The number advances even when saving failed with a message, so pv_nbFrames counts the frames
    // taken, not the files written.
    const auto capture = [&] {
        SaveScreenShotFrame(p_filename, p_ext, p_jpegQuality, p_screenShotMode, frame);
        ++frame;
    };
    if (p_screenShotMode == 1) {
        double turned = 0;
        // The frame is taken before the turn, so the first shows the starting view. A step of 90
        // gives frames at 0, 90, 180 and 270 degrees and ends where it began; a step of 100 gives
        // 0, 100, 200 and 300 and leaves the view 40 degrees past its start.
        while (std::fabs(turned) < 360) {
            capture();
            turned += p_rotationStepDegree;
            // The step is in degrees, the rotation in radians: 90 becomes about 1.571.
            RotateViewAboutVertical(p_rotationStepDegree * std::numbers::pi / 180.0);
            Refresh();
            QCoreApplication::processEvents();
        }
    } else if (p_screenShotMode == 2 && viewPoints.size() >= 2) {
        f_viewer->SetViewPoint(viewPoints[0].viewPoint);
        Refresh();
        Refresh();
        QCoreApplication::processEvents();
        capture();
        // SoftMoveTo is handed capture to take the frames of each move. SetViewPoint then puts the
        // view exactly on the viewpoint, so the next move starts from there. Three viewpoints give
        // the moves 0 to 1, 1 to 2 and, after the loop, 2 back to 0.
        for (size_t i = 1; i < viewPoints.size(); ++i) {
            SoftMoveTo(viewPoints[i].viewPoint, p_nbFramesPerViewPointSwitch, capture);
            f_viewer->SetViewPoint(viewPoints[i].viewPoint);
        }
        SoftMoveTo(viewPoints[0].viewPoint, p_nbFramesPerViewPointSwitch, capture);
        f_viewer->SetViewPoint(viewPoints[0].viewPoint);
    } else {
        // A tour with fewer than two viewpoints also lands here, as there is nothing to move
        // between; the flag tells the caller that one picture was taken.
        pv_singleScreenShot = true;
        capture();
    }
    pv_nbFrames = frame;
}

} // namespace tv
