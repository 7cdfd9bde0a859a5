// Projects and windows for the shell's tests: the sample project written in several forms, and a
// main window on a recording 3D view, with the user's folders and settings kept private.
#pragma once

#include "recording_view.h"

#include "settings/config_record.h"
#include "shell/main_window.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tv::test {

// The sample project written once per test program: plain, protected by "secret", stamped one
// day later than this program reads, cut short, and with another comment.
struct ProjectFiles {
    std::string plain;
    std::string protectedByPassword;
    std::string newer;
    std::string truncated;
    std::string other;
};
const ProjectFiles& project_files();

class MainWindowTest : public TempDirTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A window created and post-created on the recording view; its start timer is stopped.
    std::unique_ptr<TFormTarvanoProjectViewer> make_window(std::vector<std::string> p_parameters = {});
    // The folder the window reads its text files from.
    std::string program_folder() const { return temp.file("bin"); }

    RecordingView view;
    RecordingNotifier notifier;
    // The edition the windows are made in (the agent one, whose commands tests reach), and what
    // fills their order form library at creation.
    bool agent_edition = true;
    std::function<void(t_ListeSailSpec&, TMemoryStream&)> fill_library;

private:
    t_configRecord f_savedSettings;
};

} // namespace tv::test
