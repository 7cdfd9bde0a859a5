/*
 * Registers a file extension with the desktop for one user by generating an icon, a MIME package
 * and a desktop entry as text and storing them under a given data home. Each text goes through the
 * same compare-then-write step, so a repeated call with unchanged inputs writes nothing. Whether
 * the package or the entry was written then decides which cache program runs, through a runner the
 * caller supplies. The last function starts a program, waits for it and reduces the outcome to
 * true or false, the shape such a runner has.
 */
#include "shell/file_association.h"

#include "foundation/text_helpers.h"
#include "platform/folders.h"
#include "platform/process.h"
#include "platform/stream.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

namespace tv {

namespace {

// The program's icon: a sail on a mast.
constexpr std::string_view kIcon =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">\n"
    "  <rect width=\"64\" height=\"64\" rx=\"10\" fill=\"#1f4e79\"/>\n"
    "  <path d=\"M30 8 L30 50 L10 50 Z\" fill=\"#f4f4f4\"/>\n"
    "  <path d=\"M34 14 L34 50 L54 50 Z\" fill=\"#c9def0\"/>\n"
    "  <rect x=\"30.5\" y=\"6\" width=\"3\" height=\"46\" fill=\"#d0d0d0\"/>\n"
    "  <path d=\"M8 52 L56 52 L50 58 L14 58 Z\" fill=\"#d9a441\"/>\n"
    "</svg>\n";

// A value of the Exec key: inside double quotes, the characters the desktop entry format reserves
// are escaped with a backslash, and "%" is doubled so that it is no field code.
std::string quoted_exec_argument(const std::string& p_text) {
    // Two passes, in this order, since the second must also double the backslashes the first adds.
    // The path /opt/a$b%c becomes "/opt/a\$b%%c" and then "/opt/a\\$b%%c"; a backslash in the path
    // ends up as four.
    std::string quoted = "\"";
    for (char c : p_text) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    quoted += '"';
    // The entry's own escape level turns each backslash into two.
    std::string escaped;
    for (char c : quoted) {
        if (c == '\\')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// A missing file, one that is not regular, or a failed size query counts as different, so the
// caller writes it. Comparing sizes first spares reading a file that cannot match.
bool same_content(const std::string& p_file, std::string_view p_content) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(p_file, error) ||
        std::filesystem::file_size(p_file, error) != p_content.size() || error)
        return false;
    try {
        const std::vector<uint8_t> stored = read_file_bytes(p_file);
        // The four-iterator form also compares lengths, in case the file changed after the size
        // check. The cast matters where char is signed: byte 233 would otherwise be compared with
        // -23.
        return std::equal(stored.begin(), stored.end(), p_content.begin(), p_content.end(),
                          [](uint8_t a, char b) { return a == static_cast<uint8_t>(b); });
    } catch (const std::exception&) {
        // Unreadable: written again.
        return false;
    }
}

// Writes the file when its content differs; true when it was written.
bool write_when_different(const std::string& p_file, std::string_view p_content) {
    if (same_content(p_file, p_content))
        return false;
    // On a fresh account the folders may not exist yet. A failure here throws, unlike a failed
    // read in same_content.
    std::filesystem::create_directories(std::filesystem::path(p_file).parent_path());
    write_file_atomically(p_file, p_content.data(), p_content.size());
    return true;
}

} // namespace

std::string association_mime_type(const std::string& p_extension) {
    // For example, "xvm" gives "application/x-tarvano-xvm".
    return "application/x-tarvano-" + (p_extension == "xvk" ? std::string("project") : p_extension);
}

// A write that throws leaves the earlier files in place and the caller without a result. A failing
// cache program only adds its name to the result.
FileAssociationResult register_file_association(const std::string& p_extension, int p_iconIndex,
                                                const std::string& p_dataHome,
                                                const std::string& p_executable, const ProgramRunner& p_run) {
    FileAssociationResult result;
    const std::string type = association_mime_type(p_extension);
    const std::string applications = join_path(p_dataHome, "applications");
    const std::string mime = join_path(p_dataHome, "mime");
    const std::string iconFile = join_path(p_dataHome, "icons/hicolor/scalable/apps/tarvano-viewer.svg");

    // Only the sign of the index counts; every value from 0 up writes the same picture.
    if (p_iconIndex >= 0 && write_when_different(iconFile, kIcon))
        result.written.push_back(iconFile);

    const std::string package =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"" +
        html_escape(type) +
        "\">\n"
        "    <comment>Tarvano project</comment>\n"
        "    <glob pattern=\"*." +
        html_escape(p_extension) +
        "\"/>\n"
        "  </mime-type>\n"
        "</mime-info>\n";
    const std::string packageFile = join_path(mime, "packages/" + p_extension + "_TarvanoViewer.xml");
    const bool packageWritten = write_when_different(packageFile, package);
    if (packageWritten)
        result.written.push_back(packageFile);

    // The entry holds the executable's path, so a program that has moved gets its entry rewritten
    // on the next call.
    std::string entry = "[Desktop Entry]\n"
                        "Type=Application\n"
                        "Name=Tarvano-Viewer\n"
                        "Comment=Opens sail design projects\n"
                        "Exec=" +
                        quoted_exec_argument(p_executable) + " %f\n";
    // Set even when the icon file was already up to date and not written now.
    if (p_iconIndex >= 0)
        entry += "Icon=" + iconFile + "\n";
    entry += "MimeType=" + type + ";\nTerminal=false\nNoDisplay=true\n";
    const std::string entryFile = join_path(applications, p_extension + "_TarvanoViewer.desktop");
    const bool entryWritten = write_when_different(entryFile, entry);
    if (entryWritten)
        result.written.push_back(entryFile);

    // The caches are built from the files on disk, so both programs run after all the writes. This
    // one takes the mime folder itself and finds the "packages" folder inside it.
    if (packageWritten && !p_run("update-mime-database", {mime}))
        result.failedPrograms.emplace_back("update-mime-database");
    if (entryWritten && !p_run("update-desktop-database", {applications}))
        result.failedPrograms.emplace_back("update-desktop-database");
    return result;
}

// Blocks the caller until the program ends or the time is up. Only a normal exit with code 0 gives
// true.
bool run_program_and_wait(const std::string& p_program, const std::vector<std::string>& p_arguments) {
    const SpawnResult started = spawn_process(p_program, p_arguments);
    if (started.pid < 0)
        return false;
    const WaitResult waited = wait_for_process(started.pid, std::chrono::seconds(30));
    if (waited.status == WaitStatus::TimedOut) {
        // A program that overruns is stopped rather than left running after the caller has been
        // told it failed.
        stop_started_process(started.pid);
        return false;
    }
    return waited.status == WaitStatus::Exited && waited.exit_code == 0;
}

} // namespace tv
