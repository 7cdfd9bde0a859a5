// The leak check that sanitizer builds of the program run at exit. Blocks that the system's
// libraries keep for the life of the process (the session bus client's lists, the GL driver's
// state) are not ours to free and are left out of its report; the program's own leaks are
// reported as ever and end the run with a failure. Nothing of it is in other builds.
#pragma once

namespace tv {

// Keeps every library loaded now in memory until the process ends (in a sanitizer build; nothing
// otherwise). A library unloaded before the check at exit (the GL driver goes with the last
// window) could no longer be named in the report, and what it kept could not be told from a leak
// of ours. Called once the windows' work is over, before they go.
void keep_libraries_for_leak_check();

} // namespace tv
