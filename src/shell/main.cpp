// TarvanoViewer [project.xvk]: the program's entry point.
#include "foundation/ui/dialogs.h"
#include "geometry_forms/form_triangu_correction.h"
#include "platform/notifier.h"
#include "settings/screen_provider.h"
#include "settings/tarvano_software.h"
#include "shell/associated_panel.h"
#include "shell/batch_mode.h"
#include "shell/installation.h"
#include "shell/main_window.h"
#include "shell/online_page.h"
#include "shell/presentation_properties.h"
#include "shell/qt_screen_provider.h"
#include "shell/setup_window.h"
#include "shell/splash.h"
#include "shell/start_options.h"
#include "shell/start_up.h"
#include "shell/visu_skeleton_view.h"
#include "view/gl_surface_format.h"
#include "view/window3d/form_visu_skeleton.h"
#include "view/window3d/form_visu_skeleton_windows.h"

#include <QApplication>
#include <QPointer>

#include <clocale>
#include <memory>
#include <string>
#include <vector>

namespace {

#ifdef TV_AGENT_EDITION
constexpr bool kAgentEdition = true;
#else
constexpr bool kAgentEdition = false;
#endif

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> parameters(argv + (argc > 0 ? 1 : 0), argv + argc);
    // Batch mode needs no display and shows no window.
    if (tv::batch_state_from_parameters(parameters) == 0)
        return tv::run_batch_mode(argc, argv, parameters);

    // The 3D view needs a compatibility profile, chosen before the application exists.
    tv::set_default_gl_surface_format();
    QApplication application(argc, argv);
    // Qt took the user's locale; numbers are read and written with "." whatever it is.
    std::setlocale(LC_NUMERIC, "C");

    tv::register_program_services();
    tv::t_TarvanoSoftware& software = tv::tarvano_software();
    software.SetIsTarvanoViewer(true);
    tv::QtNotifier notifier;
    tv::ScopedNotifier useNotifier(notifier);
    tv::QtScreenProvider screens;
    tv::set_screen_provider(&screens);
    software.LoadSettings(tv::kRegistryRoot);
    QApplication::setApplicationDisplayName(tv::kProgramTitle);

    int status = 0;
    {
        tv::MainWindowOptions options;
        options.parameters = parameters;
        options.agentEdition = kAgentEdition;
        auto mainWindow = std::make_unique<tv::TFormTarvanoProjectViewer>(std::move(options));
        auto* visuSkeleton = new tv::TFormVisuSkeleton();
        tv::VisuSkeletonView view(*visuSkeleton);
        mainWindow->SetView3DWindow(&view);
        // The main window may later take the panel inside; whichever goes first frees it.
        QPointer<tv::TFormTNViewerAssociatedInformationPanel> associatedPanel =
            new tv::TFormTNViewerAssociatedInformationPanel();
        mainWindow->SetAssociatedInformationPanel(associatedPanel);
        auto setupWindow = std::make_unique<tv::TFormSetupTarvano>(mainWindow.get());
        mainWindow->SetSetupWindow(setupWindow.get());
        auto aboutBox = std::make_unique<tv::TFormTNViewerAPropos>(mainWindow.get());
        mainWindow->SetAboutBox(aboutBox.get());
        auto onlineWindow = std::make_unique<tv::TFormTarvanoViewerOnline>(*mainWindow);
        mainWindow->SetOnlineWindow(onlineWindow.get());
        // Kept for the whole run on the main window's engine; no command of the viewer shows it.
        auto adjustmentWindow = std::make_unique<tv::TFormTrianguCorrectionFromMRU>();
        auto presentation = std::make_unique<tv::TFormPresentationProperties>(mainWindow.get());
        mainWindow->SetPresentationWindow(presentation.get());
        mainWindow->SetSailChartWindow(tv::GetFormSailChart());
        mainWindow->PostCreate();
        adjustmentWindow->SetGaugeParameters(&mainWindow->GetGaugeParameters());
        mainWindow->show();
        status = QApplication::exec();
        mainWindow->SetAssociatedInformationPanel(nullptr);
        delete associatedPanel.data();
        mainWindow->SetPresentationWindow(nullptr);
        presentation.reset();
        mainWindow->SetOnlineWindow(nullptr);
        onlineWindow.reset();
        // Writes its configurations file and placement before the settings are written.
        adjustmentWindow.reset();
        mainWindow->SetAboutBox(nullptr);
        aboutBox.reset();
        mainWindow->SetSetupWindow(nullptr);
        setupWindow.reset();
        mainWindow->SetSailChartWindow(nullptr);
        // The secondary windows store their placement before the settings are written.
        tv::destroy_secondary_windows();
        // The 3D view window was docked into the main window and goes with it.
        mainWindow.reset();
    }
    tv::set_screen_provider(nullptr);
    tv::finalize_tarvano_software();
    return status;
}
