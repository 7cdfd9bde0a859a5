// Speed of turning the loose pieces of a flat panel drawing into paths, beside the reading of the
// same drawing into its list of pieces; and of the removal of a panel file's repeated points,
// beside the reading of the file that calls it. A flat export of a loft's nest holds hundreds of
// thousands of pieces: the chaining and the removal must cost what the reading costs, not its
// square, and so must pieces whose ends all meet on one point.
#include "side_by_side.h"

#include "flat_panels/dxf_entities.h"
#include "flat_panels/image_base.h"
#include "foundation/tolerances.h"
#include "platform/number_text.h"
#include "platform/stream.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace tv;

enum Layout : int64_t {
    // Panels of a nest, each a closed loop of lines and arcs written piece after piece.
    kInChainOrder,
    // The same pieces in a random order, half of the lines written from their other end.
    kShuffled,
    // Lines that touch nothing.
    kSeparateLines,
    // Lines of no length, all on one point (a block placed many times scaled to nothing), beside
    // one line that gives the drawing its extent.
    kPiledOnOnePoint,
    // Lines from one point out to a circle round it.
    kStar,
};

constexpr int32_t kPiecesPerPanel = 100;
// Every fifth piece of a panel is an arc.
constexpr int32_t kArcEvery = 5;

// The group pairs of one piece.
using Piece = std::vector<std::string>;

Piece line_piece(double x1, double y1, double x2, double y2) {
    return {"0",  "LINE",
            "8",  "0",
            "10", shortest_number_text(x1),
            "20", shortest_number_text(y1),
            "11", shortest_number_text(x2),
            "21", shortest_number_text(y2)};
}

// A panel of kPiecesPerPanel pieces round a circle of radius 1 centred at (cx, cy).
void add_panel(std::vector<Piece>& p_pieces, double cx, double cy) {
    const double step = 2.0 * std::numbers::pi / kPiecesPerPanel;
    for (int32_t k = 0; k < kPiecesPerPanel; ++k) {
        const double a = step * k;
        const double b = step * (k + 1);
        if (k % kArcEvery == 0)
            p_pieces.push_back({"0", "ARC", "8", "0", "10", shortest_number_text(cx), "20",
                                shortest_number_text(cy), "40", "1", "50",
                                shortest_number_text(a * 180.0 / std::numbers::pi), "51",
                                shortest_number_text(b * 180.0 / std::numbers::pi)});
        else
            p_pieces.push_back(
                line_piece(cx + std::cos(a), cy + std::sin(a), cx + std::cos(b), cy + std::sin(b)));
    }
}

// The lines of a DXF drawing of about p_pieces pieces laid out as asked.
std::vector<std::string> drawing(Layout p_layout, int64_t p_pieces) {
    std::vector<Piece> pieces;
    const auto columns = static_cast<int64_t>(std::ceil(std::sqrt(double(p_pieces) / kPiecesPerPanel)));
    if (p_layout == kPiledOnOnePoint) {
        pieces.push_back(line_piece(0, 0, 1, 0));
        for (int64_t i = 1; i < p_pieces; ++i)
            pieces.push_back(line_piece(0.5, 0.5, 0.5, 0.5));
    } else if (p_layout == kStar) {
        for (int64_t i = 0; i < p_pieces; ++i) {
            const double a = 2.0 * std::numbers::pi * double(i) / double(p_pieces);
            pieces.push_back(line_piece(0, 0, std::cos(a), std::sin(a)));
        }
    } else if (p_layout == kSeparateLines) {
        const auto side = static_cast<int64_t>(std::ceil(std::sqrt(double(p_pieces))));
        for (int64_t i = 0; i < p_pieces; ++i) {
            const int64_t column = i % side;
            const int64_t row = i / side;
            const double x = 3.0 * double(column);
            const double y = 3.0 * double(row);
            pieces.push_back(line_piece(x, y, x + 1, y + 1));
        }
    } else {
        for (int64_t p = 0; p * kPiecesPerPanel < p_pieces; ++p) {
            const int64_t column = p % columns;
            const int64_t row = p / columns;
            add_panel(pieces, 3.0 * double(column), 3.0 * double(row));
        }
    }
    if (p_layout == kShuffled) {
        std::mt19937 random(231);
        std::shuffle(pieces.begin(), pieces.end(), random);
        for (size_t i = 0; i < pieces.size(); i += 2)
            if (pieces[i][1] == "LINE") {
                std::swap(pieces[i][5], pieces[i][9]);
                std::swap(pieces[i][7], pieces[i][11]);
            }
    }
    std::vector<std::string> lines{"0", "SECTION", "2", "ENTITIES"};
    for (const Piece& piece : pieces)
        lines.insert(lines.end(), piece.begin(), piece.end());
    lines.insert(lines.end(), {"0", "ENDSEC", "0", "EOF"});
    return lines;
}

void BM_DxfChainingAgainstReading(benchmark::State& state) {
    const std::vector<std::string> lines = drawing(static_cast<Layout>(state.range(0)), state.range(1));
    const std::unique_ptr<t_liste_dxf> list = ReadAsciiDxfEntitiesFromLines(lines);
    state.counters["pieces"] = list->GetCount();
    bench::run_side_by_side(
        state, "chaining",
        [&] {
            std::unique_ptr<t_bezier> contour;
            std::unique_ptr<t_liste_bezier> cuts;
            std::unique_ptr<t_liste_bezier> traces;
            t_liste_ecriture marks;
            list->extraire(contour, cuts, traces, 1, &marks, kDxfOutlineFromLeftmost);
            benchmark::DoNotOptimize(traces->GetCount());
        },
        "reading",
        [&] {
            const std::unique_ptr<t_liste_dxf> read = ReadAsciiDxfEntitiesFromLines(lines);
            benchmark::DoNotOptimize(read->GetCount());
        });
}
BENCHMARK(BM_DxfChainingAgainstReading)
    ->ArgNames({"layout", "pieces"})
    ->Args({kShuffled, 100000})
    ->Args({kShuffled, 10000})
    ->Args({kShuffled, 500000})
    ->Args({kInChainOrder, 10000})
    ->Args({kInChainOrder, 100000})
    ->Args({kInChainOrder, 1000000})
    ->Args({kSeparateLines, 10000})
    ->Args({kSeparateLines, 20000})
    ->Args({kSeparateLines, 40000})
    ->Args({kSeparateLines, 99000})
    // As many as a panel drawing's records may be: every end in a cell of its own.
    ->Args({kSeparateLines, 200000})
    ->Args({kPiledOnOnePoint, 25000})
    ->Args({kPiledOnOnePoint, 50000})
    ->Args({kPiledOnOnePoint, 99000})
    ->Args({kStar, 25000})
    ->Args({kStar, 50000})
    ->Args({kStar, 99000})
    ->Unit(benchmark::kMillisecond);

// A 3DP panel file of p_points points, every tenth one written twice.
std::string points_file(int64_t p_points) {
    std::string text;
    for (int64_t i = 0; i < p_points; ++i) {
        const double a = 2.0 * std::numbers::pi * double(i) / double(p_points);
        const std::string line = shortest_number_text(10.0 * std::cos(a)) + " " +
                                 shortest_number_text(10.0 * std::sin(a)) + " 0\r\n";
        text += line;
        if (i % 10 == 0)
            text += line;
    }
    return text;
}

// The removal runs on a fresh copy of the doubled points in every iteration; the copy is made
// outside the timed part, so the pair is timed by hand as run_side_by_side times its two.
void BM_DuplicateRemovalAgainstReading(benchmark::State& state) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("tv_bench_points_" + std::to_string(::getpid()) + ".3dp");
    const std::string text = points_file(state.range(0));
    write_file_atomically(file.string(), text.data(), text.size());
    t_ImageBase doubled;
    {
        t_ImageBase read;
        read.LireFic3DP(file.string());
        for (int32_t i = 0; i < read.GetCount(); ++i) {
            const t_vect2 p = read.get_pointXY(i);
            doubled.Ajoute(kTipeOutline, kModeOrdinary, p[0], p[1]);
            if (i % 10 == 0)
                doubled.Ajoute(kTipeOutline, kModeOrdinary, p[0], p[1]);
        }
    }
    double removal = 0;
    double reading = 0;
    for (auto _ : state) {
        const std::unique_ptr<t_ImageBase> panel = t_ImageBase::copie(doubled, false);
        const double t0 = bench::cpu_seconds();
        panel->SuppDoublons(nullptr, kFlatLineDuplicate);
        const double t1 = bench::cpu_seconds();
        t_ImageBase again;
        again.LireFic3DP(file.string());
        const double t2 = bench::cpu_seconds();
        benchmark::DoNotOptimize(panel->GetCount() + again.GetCount());
        removal += t1 - t0;
        reading += t2 - t1;
    }
    const double n = double(state.iterations());
    state.counters["removal_ms"] = removal / n * 1e3;
    state.counters["reading_ms"] = reading / n * 1e3;
    state.counters["removal_over_reading"] = removal / reading;
    std::filesystem::remove(file);
}
BENCHMARK(BM_DuplicateRemovalAgainstReading)->ArgName("points")->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
