// TarvanoViewer [project.xvk]: the program's entry point.
#include "foundation/ui/dialogs.h"
#include "platform/notifier.h"
#include "settings/screen_provider.h"
#include "settings/tarvano_software.h"
#include "shell/batch_mode.h"
#include "shell/installation.h"
#include "shell/program_windows.h"
#include "shell/qt_screen_provider.h"
#include "shell/sanitizer_leak_check.h"
#include "shell/start_options.h"
#include "shell/start_up.h"
#include "view/gl_surface_format.h"

#include <QApplication>

#include <clocale>
#include <string>
#include <utility>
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
        // Every window of the run, made in the start-up's order; they go, in the order their owner
        // gives, before the settings are written.
        tv::ProgramWindows windows(std::move(options));
        windows.PostCreate();
        windows.GetMainWindow().show();
        status = QApplication::exec();
        tv::keep_libraries_for_leak_check();
    }
    tv::set_screen_provider(nullptr);
    tv::finalize_tarvano_software();
    return status;
}
