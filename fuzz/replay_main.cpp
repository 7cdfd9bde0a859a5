// A plain driver for the fuzz programs, for builds without libFuzzer: each input file (or each file
// of an input folder, in name order) is handed to the program once. It lets the test build run
// every program over its seeds with the build's own sanitizers.
//
//   tv_fuzz_<reader> [-fresh_seeds=1] <folder or file>...
//
// -fresh_seeds=1 empties the first folder first, so that the program's initialisation writes the
// seeds again from our writers. Other options of the libFuzzer form (-name=value) are ignored.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

bool run_file(const fs::path& p_path) {
    std::ifstream in(p_path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", p_path.string().c_str());
        return false;
    }
    std::error_code error;
    const auto size = static_cast<std::streamsize>(fs::file_size(p_path, error));
    std::vector<char> bytes(error ? 0 : static_cast<size_t>(size));
    if (!bytes.empty() && !in.read(bytes.data(), size)) {
        std::fprintf(stderr, "cannot read %s\n", p_path.string().c_str());
        return false;
    }
    // An empty vector's data() may be null; readers are given a valid pointer as libFuzzer does.
    const uint8_t none = 0;
    const auto* data = bytes.empty() ? &none : reinterpret_cast<const uint8_t*>(bytes.data());
    LLVMFuzzerTestOneInput(data, bytes.size());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    bool fresh = false;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-fresh_seeds=1")
            fresh = true;
        else if (!arg.empty() && arg[0] != '-')
            inputs.push_back(arg);
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "usage: %s [-fresh_seeds=1] <folder or file>...\n", argv[0]);
        return 2;
    }
    std::error_code error;
    if (fresh)
        fs::remove_all(inputs.front(), error);

    LLVMFuzzerInitialize(&argc, &argv);

    size_t count = 0;
    for (const std::string& input : inputs) {
        if (fs::is_directory(input, error)) {
            std::vector<fs::path> files;
            for (const auto& entry : fs::directory_iterator(input, error))
                if (entry.is_regular_file(error))
                    files.push_back(entry.path());
            std::sort(files.begin(), files.end());
            for (const fs::path& file : files)
                count += run_file(file) ? 1 : 0;
        } else if (run_file(input)) {
            ++count;
        } else {
            return 1;
        }
    }
    if (count == 0) {
        std::fprintf(stderr, "no input found in %s\n", inputs.front().c_str());
        return 1;
    }
    std::printf("%zu inputs run\n", count);
    return 0;
}
