// The program's private temporary folder for one run: "tv-run-<host name>-<process id>" in the
// temporary folder of the settings, else in "TarvanoViewer/Temp" of the user's cache folder, made for
// this user alone (mode 0700) when first asked for. What it holds stays while the program runs, for
// the programs it hands files to and that read them later (the mail program reads an attachment
// after xdg-email has returned), and goes with the folder when the object goes. The folders that
// earlier runs on this machine left, whose process is gone, are removed when the object is made, so
// that a run that ended without its clean-up leaves nothing past the next start. The folders of
// other machines sharing the cache folder, and those whose name names no machine, are left alone:
// this machine cannot tell whether their process still runs.
#pragma once

#include <string>

namespace tv {

class RunFolder {
public:
    RunFolder();
    ~RunFolder();
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    // The folder, made on the first call; empty when it cannot be made.
    std::string Path();

private:
    std::string f_path;
};

// Where the run folders are made: the settings' temporary folder, else "TarvanoViewer/Temp" of the
// user's cache folder. Nothing is made here.
std::string run_folders_parent();

} // namespace tv
