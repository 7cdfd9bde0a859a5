// Speed of reading a large scene description from its file, as a rig with many elements is read
// when a project opens; beside it a plain split of the same bytes into lines and tokens with every
// number converted, the least a reader of the text must do.
#include "side_by_side.h"

#include "foundation/mat44.h"
#include "foundation/tokenisers.h"
#include "platform/stream.h"
#include "scene/des_reader.h"
#include "scene/element_kinds.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire_3d.h"
#include "scene/pelt.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace tv;

// The parameters of the elements of the bench: the common ones and a length.
class BenchParams : public t_pElt {
public:
    BenchParams() = default;
    std::unique_ptr<t_pElt> get_copy() const override {
        return std::unique_ptr<t_pElt>(new BenchParams(*this));
    }
    bool LireParamValueFromLigneFichierDES(t_parametre p_param, std::string_view& pv_ligne,
                                           bool& pv_continuation) override {
        if (t_pElt::LireParamValueFromLigneFichierDES(p_param, pv_ligne, pv_continuation))
            return true;
        if (p_param != t_parametre::pa_Longueur)
            return false;
        longueur = read_line_float(pv_ligne, true, 0);
        return true;
    }
    float longueur = 0;

private:
    BenchParams(const BenchParams&) = default;
};

// An element that keeps its parameters and takes its place from them.
class BenchElement : public t_3dFilaire {
public:
    explicit BenchElement(std::unique_ptr<t_pElt> p_params) : f_params(std::move(p_params)) {
        Setidentificateur(f_params->nom);
        Setposition(mat44_from_angles_translation(f_params->angles, f_params->posi, true));
    }
    std::unique_ptr<t_element3D> get_copy() const override { return nullptr; }
    t_pElt* GetpElt() const override { return f_params.get(); }

private:
    std::unique_ptr<t_pElt> f_params;
};

// A description of about p_lines lines in Windows-1252: frames of eight anchors and cones, each
// with its name, placement, colour, flags and a list of displaced nodes continued over two lines
// and p_nodeLines more.
std::string description(int64_t p_lines, int p_nodeLines = 0) {
    std::string text;
    char line[160];
    int64_t count = 0;
    for (int64_t frame = 0; count < p_lines; ++frame) {
        const auto f = static_cast<double>(frame);
        auto add = [&](int n) {
            text.append(line, static_cast<size_t>(n));
            text += "\r\n";
            ++count;
        };
        add(std::snprintf(line, sizeof line, "{"));
        add(std::snprintf(line, sizeof line,
                          "nom=Gr\xe9"
                          "ement %lld",
                          static_cast<long long>(frame)));
        add(std::snprintf(line, sizeof line, "translation=(%.6g,%.6g,%.6g)", f * 0.125, -1.5, f * 0.01));
        add(std::snprintf(line, sizeof line, "rotation=(0,%.4g,0)", f * 0.5));
        for (int e = 0; e < 8; ++e) {
            const double x = f * 0.37 + e * 1.13;
            add(std::snprintf(line, sizeof line, "[%s", e % 2 == 0 ? "ANCRAGE" : "CONE"));
            add(std::snprintf(line, sizeof line, "nom=A%lld_%d", static_cast<long long>(frame), e));
            add(std::snprintf(line, sizeof line, "position=(%.7g,%.7g,%.7g)", x, x * 0.5 - 3, 12.25 - x));
            add(std::snprintf(line, sizeof line, "angles=(%.5g,%.5g,%.5g)", e * 11.25, -x, 90.0));
            add(std::snprintf(line, sizeof line, "couleur=(%d,%d,0,255,0.95,0.95,0.95,0.99)", e * 30,
                              255 - e * 30));
            add(std::snprintf(line, sizeof line, "Longueur=%.6g", 0.5 + x * 0.01));
            add(std::snprintf(line, sizeof line, "visible=1"));
            add(std::snprintf(line, sizeof line, "code=INTERSECTIONS"));
            add(std::snprintf(line, sizeof line, "# node %d", e));
            add(std::snprintf(line, sizeof line, "deplaPoints=(%d,0.1,-0.25,%.4g)(%d,0.5,0.75,-1)/", e, x,
                              e + 1));
            for (int q = 0; q < p_nodeLines; ++q)
                add(std::snprintf(line, sizeof line, "(%d,%.5g,2.5,%.5g)/", e + 3 + q, x * q, x - q));
            add(std::snprintf(line, sizeof line, "(%d,1.5,2.5,3.5)", e + 2));
            add(std::snprintf(line, sizeof line, "]"));
        }
        add(std::snprintf(line, sizeof line, "}"));
    }
    return text;
}

// The description written once into a temporary file, and the kinds the reader creates.
class BenchScene {
public:
    explicit BenchScene(int64_t p_lines, int p_nodeLines = 0) : f_scope(f_registry) {
        ElementKindEntry entry;
        entry.create_params = [] { return std::make_unique<BenchParams>(); };
        entry.create_element = [](std::unique_ptr<t_pElt> p) {
            return std::make_unique<BenchElement>(std::move(p));
        };
        entry.cone_length = [](const t_pElt& p) { return dynamic_cast<const BenchParams&>(p).longueur; };
        f_registry.Register(1, entry);
        f_registry.Register(5, entry);
        std::string pattern = (std::filesystem::temp_directory_path() / "tv_des_bench_XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        f_folder = pattern;
        f_text = description(p_lines, p_nodeLines);
        std::ofstream(file(), std::ios::binary)
            .write(f_text.data(), static_cast<std::streamsize>(f_text.size()));
    }
    ~BenchScene() {
        std::error_code error;
        std::filesystem::remove_all(f_folder, error);
    }
    BenchScene(const BenchScene&) = delete;
    BenchScene& operator=(const BenchScene&) = delete;

    std::string file() const { return f_folder + "/rig.des"; }
    std::string project() const { return f_folder + "/project.xvk"; }
    size_t size() const { return f_text.size(); }

private:
    ElementKindRegistry f_registry;
    ScopedElementKindRegistry f_scope;
    std::string f_folder;
    std::string f_text;
};

// The file's bytes split into lines and tokens at blanks and punctuation, every token that starts
// like a number converted.
void Tokenise(const std::string& p_file) {
    static const std::array<bool, 256> separator = [] {
        std::array<bool, 256> table{};
        for (const char c : std::string_view(" =()[]{},;/#\t"))
            table[static_cast<uint8_t>(c)] = true;
        return table;
    }();
    const std::vector<uint8_t> file = read_file_bytes(p_file);
    const char* p = reinterpret_cast<const char*>(file.data());
    const char* const end = p + file.size();
    double sum = 0;
    int64_t lines = 0;
    while (p < end) {
        const char* const line_end = std::find_if(p, end, [](char c) { return c == '\r' || c == '\n'; });
        ++lines;
        while (p < line_end) {
            while (p < line_end && separator[static_cast<uint8_t>(*p)])
                ++p;
            const char* const token = p;
            while (p < line_end && !separator[static_cast<uint8_t>(*p)])
                ++p;
            if (token < p && ((*token >= '0' && *token <= '9') || *token == '-' || *token == '.')) {
                double v = 0;
                std::from_chars(token, p, v);
                sum += v;
            }
        }
        p = line_end + 1;
        if (p < end && line_end[0] == '\r' && p[0] == '\n')
            ++p;
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(lines);
}

// The description's lines for a file of about p_bytes.
int64_t lines_for_bytes(int64_t p_bytes, int p_nodeLines) {
    constexpr int64_t kSample = 10'000;
    return p_bytes * kSample / static_cast<int64_t>(description(kSample, p_nodeLines).size());
}

// The reader and the tokeniser over the same file of the size the outside measure read (13 MB),
// alternating in the same iterations after one warm-up round of each; the scene read is freed
// outside the timed parts. The ratio depends on what the description holds: the argument adds
// node lines to every element. The reader's time follows the lines more than the elements, the
// tokeniser's the numbers, so a description heavy in node lists reads nearer the tokeniser
// (2.3 to 2.5 times with 16 more lines an element, against 3.1 to 3.6 without, on this machine).
void BM_DesReaderBesideTokenise(benchmark::State& state) {
    const int nodeLines = static_cast<int>(state.range(0));
    BenchScene scene(lines_for_bytes(13'000'000, nodeLines), nodeLines);
    auto read = [&] {
        auto target = std::make_unique<t_elt3d_complexe>();
        ReadDesScene(scene.file(), nullptr, *target, nullptr, nullptr, nullptr, scene.project());
        benchmark::DoNotOptimize(target->Getelements().GetCount());
        return target;
    };
    read();
    Tokenise(scene.file());
    double reading = 0;
    double tokenising = 0;
    for (auto _ : state) {
        const double t0 = bench::cpu_seconds();
        auto target = read();
        const double t1 = bench::cpu_seconds();
        Tokenise(scene.file());
        const double t2 = bench::cpu_seconds();
        reading += t1 - t0;
        tokenising += t2 - t1;
        state.PauseTiming();
        target.reset();
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["read_ms"] = reading / n * 1e3;
    state.counters["tokenise_ms"] = tokenising / n * 1e3;
    state.counters["read_over_tokenise"] = reading / tokenising;
    state.counters["MB"] = double(scene.size()) / 1e6;
}

BENCHMARK(BM_DesReaderBesideTokenise)->Arg(0)->Arg(16)->Unit(benchmark::kMillisecond);

} // namespace
