/*
 * Prepares a fuzz program before its first input and lends it a scratch file during the runs. At
 * start-up the notifier is silenced and an empty corpus folder is filled; a default option may
 * also be added, which replaces the caller's argument array. What must last for the whole run, the
 * notifier and the new arguments, is kept in static storage. The scratch file has one path per
 * process, shared by the function that writes it and the one that removes it.
 */
#include "fuzz_support.h"

#include "platform/notifier.h"

#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace tv::fuzz {

namespace {

class SilentNotifier : public Notifier {
public:
    void ShowMessage(const std::string&) override {}
    TModalResult MessageDlg(const std::string&, TMsgDlgType, const TMsgDlgButtons&,
                            TMsgDlgBtn default_button) override {
        // Answers at once with the default button, so code that asks a question goes on without a
        // user.
        return modal_result_of(default_button);
    }
    bool Progress(const std::string&, int) override { return true; }
    void ProgressEnd() override {}
    void Notice(const std::string&) override {}
    void Log(const std::string&) override {}
};

void write_file(const std::filesystem::path& p_path, const Bytes& p_bytes) {
    std::ofstream out(p_path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(p_bytes.data()), static_cast<std::streamsize>(p_bytes.size()));
}

} // namespace

void set_up_with_regressions(int* p_argc, char*** p_argv, const std::vector<Bytes>& p_seeds,
                             const char* p_regressions) {
    // Static because set_notifier is given its address, and the notifier is used long after this
    // function returns.
    static SilentNotifier silent;
    set_notifier(&silent);
    namespace fs = std::filesystem;
    // Starts after the program name and skips options; the first other argument decides, and later
    // folders are not touched.
    for (int i = 1; i < *p_argc; ++i) {
        const std::string arg = (*p_argv)[i];
        if (arg.empty() || arg[0] == '-')
            continue;
        std::error_code error;
        // A folder with something in it is left as it is, and so is a plain file, as when a single
        // input is replayed.
        if (fs::exists(arg, error) && !(fs::is_directory(arg, error) && fs::is_empty(arg, error)))
            return;
        fs::create_directories(arg, error);
        for (size_t k = 0; k < p_seeds.size(); ++k)
            write_file(fs::path(arg) / ("seed-" + std::to_string(k)), p_seeds[k]);
        // An empty path means no regressions. The "regression-" prefix below keeps these copies
        // from overwriting the seeds.
        if (p_regressions[0] != '\0' && fs::is_directory(p_regressions, error))
            for (const auto& entry : fs::directory_iterator(p_regressions, error))
                if (entry.is_regular_file(error))
                    fs::copy_file(entry.path(),
                                  fs::path(arg) / ("regression-" + entry.path().filename().string()),
                                  fs::copy_options::overwrite_existing, error);
        return;
    }
}

void default_option(int* p_argc, char*** p_argv, std::string_view p_option) {
    // "-name=" when the option has a value, else the whole flag: an empty name would match any
    // argument and the default would never be added.
    const size_t equals = p_option.find('=');
    // For "-max_len=8192" the name is "-max_len=", so "-max_len=100" counts as given but
    // "-max_len_control=1" does not.
    const std::string_view name =
        equals == std::string_view::npos ? p_option : p_option.substr(0, equals + 1);
    for (int i = 1; i < *p_argc; ++i)
        if (std::string_view((*p_argv)[i]).substr(0, name.size()) == name)
            return;
    // libFuzzer reads the command line after initialisation, from these pointers, for the whole run.
    static std::deque<std::string> added;
    static std::vector<char*> arguments;
    // Copied before the static vector is replaced: on a second call *p_argv points into that very
    // vector.
    std::vector<char*> next(*p_argv, *p_argv + *p_argc);
    // A deque that grows at its end leaves its earlier strings in place, so pointers taken by
    // previous calls stay valid.
    next.push_back(added.emplace_back(p_option).data());
    // Keeps the null that ends an argument array; it is not counted in *p_argc.
    next.push_back(nullptr);
    arguments = std::move(next);
    *p_argv = arguments.data();
    *p_argc += 1;
}

Bytes bytes_of(std::string_view p_text) {
    return Bytes(p_text.begin(), p_text.end());
}

t_chaine8 stamp_of(std::string_view p_date) {
    t_chaine8 stamp{};
    // Stops one short of the array's end, so the last character stays zero; a longer date is cut
    // and a shorter one is padded with zeros.
    for (size_t i = 0; i < p_date.size() && i + 1 < stamp.size(); ++i)
        stamp[i] = p_date[i];
    return stamp;
}

namespace {

const std::string& scratch_path() {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("tv_fuzz_" + std::to_string(::getpid()))).string();
    return path;
}

} // namespace

// Each call overwrites the same file, so the content of an earlier call is lost.
std::string scratch_file(const Bytes& p_bytes) {
    write_file(scratch_path(), p_bytes);
    return scratch_path();
}

void remove_scratch_file() {
    // ScratchFileRemoved calls this from its destructor, where an exception from the removal would
    // end the program.
    std::error_code ignored;
    std::filesystem::remove(scratch_path(), ignored);
}

} // namespace tv::fuzz
