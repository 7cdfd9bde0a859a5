/*
 * Builds what the shell's tests share: one sample project saved in five forms, and main windows
 * that work on private folders and a recording view. SetUp redirects the program's folders and
 * keeps a copy of the global settings, TearDown puts both back, and windows are made in between.
 * The project files are written on first use and then shared, so tests must not change them.
 */
#include "shell_fixtures.h"

#include "boat/project/viewer_project.h"
#include "platform/folders.h"
#include "platform/stream.h"
#include "sample_project/sample_project.h"
#include "settings/tarvano_software.h"
#include "shell/start_up.h"
#include "support/text_files.h"

#include <filesystem>

namespace tv::test {

namespace {

constexpr t_chaine8 kStamp{'0', '3', '0', '5', '2', '0', '2', '4', '\0'};
constexpr t_chaine8 kNewerStamp{'0', '4', '0', '5', '2', '0', '2', '4', '\0'};

ProjectFiles write_project_files() {
    register_program_services();
    // Static, so that the folder lives on after this function and the paths kept in the result
    // stay usable by later tests.
    static TempDir folder;
    ProjectFiles files;
    std::unique_ptr<t_TarvanoViewerProject> project = make_sample_project();
    files.plain = folder.file("plain.xvk");
    project->SaveToFile(files.plain, kStamp, false, "03052024");
    files.newer = folder.file("newer.xvk");
    project->SaveToFile(files.newer, kNewerStamp, false, "03052024");
    const std::string bytes = read_text(files.plain);
    files.truncated = folder.file("truncated.xvk");
    // Half the bytes of a good file, so it begins well and breaks off in the middle.
    write_text(files.truncated, bytes.substr(0, bytes.size() / 2));
    project->f_passwordProtected = 1;
    project->f_password = "secret";
    files.protectedByPassword = folder.file("protected.xvk");
    project->SaveToFile(files.protectedByPassword, kStamp, false, "03052024");
    // The same project object is saved again below, so the password has to go first; otherwise the
    // last file would be protected too.
    project->f_passwordProtected = 0;
    project->f_password.clear();
    project->f_comment = "Another boat";
    files.other = folder.file("other.xvk");
    project->SaveToFile(files.other, kStamp, false, "03052024");
    return files;
}

} // namespace

const ProjectFiles& project_files() {
    static const ProjectFiles files = write_project_files();
    return files;
}

void MainWindowTest::SetUp() {
    FolderOverrides overrides;
    overrides.documents = temp.file("docs");
    overrides.executable = temp.file("bin");
    overrides.data_home = temp.file("data");
    overrides.config_home = temp.file("config");
    overrides.cache_home = temp.file("cache");
    set_folder_overrides(overrides);
    std::filesystem::create_directories(temp.file("bin"));
    f_savedSettings = tarvano_software().GetSettings().f_config;
}

void MainWindowTest::TearDown() {
    tarvano_software().GetSettings().f_config = f_savedSettings;
    clear_folder_overrides();
}

std::unique_ptr<TFormTarvanoProjectViewer>
MainWindowTest::make_window(std::vector<std::string> p_parameters) {
    MainWindowOptions options;
    options.parameters = std::move(p_parameters);
    options.programFolder = program_folder();
    options.executable = "/opt/tarvano/TarvanoViewer";
    // Reports success without starting anything, so commands that launch a program can be tested.
    options.runProgram = [](const std::string&, const std::vector<std::string>&) { return true; };
    options.agentEdition = agent_edition;
    options.fillLibrary = fill_library;
    auto window = std::make_unique<TFormTarvanoProjectViewer>(std::move(options));
    window->SetView3DWindow(&view);
    window->SetWrongPasswordBaseInterval(5);
    window->PostCreate();
    window->GetTimerFileLoading().stop();
    return window;
}

} // namespace tv::test
