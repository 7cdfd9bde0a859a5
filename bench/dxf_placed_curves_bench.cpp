// Speed of writing flat, and of extracting into polylines, a drawing whose block of curves is
// placed many times, beside the reading of the drawing written flat, which holds each curve where
// it is placed. A deck plan or a nest of panels places its blocks of circles and arcs thousands of
// times: writing and extracting them must cost about what reading them costs, however many points
// their polylines hold.
#include "side_by_side.h"

#include "curves/listes_polygones.h"
#include "flat_panels/records/dxf2005_drawing.h"
#include "platform/stream.h"
#include "platform/string_list.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

using namespace tv;

enum Kind : int64_t { kCircles, kArcs, kEllipses };

// A block of p_curves curves of one kind, each placed by p_placements placements turned by
// different angles.
std::string drawing(Kind p_kind, int64_t p_curves, int64_t p_placements) {
    std::string text = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nP\n10\n0\n20\n0\n";
    for (int64_t i = 0; i < p_curves; ++i) {
        const int64_t row = i / 10;
        const std::string x = std::to_string(double(i % 10) * 3.0);
        const std::string y = std::to_string(double(row) * 3.0);
        switch (p_kind) {
        case kCircles:
            text += "0\nCIRCLE\n8\n0\n10\n" + x + "\n20\n" + y + "\n40\n1.25\n";
            break;
        case kArcs:
            text += "0\nARC\n8\n0\n10\n" + x + "\n20\n" + y + "\n40\n1.25\n50\n10\n51\n355\n";
            break;
        case kEllipses:
            text += "0\nELLIPSE\n8\n0\n10\n" + x + "\n20\n" + y +
                    "\n11\n1.25\n21\n0.5\n40\n0.4\n41\n0\n42\n6.2\n";
            break;
        }
    }
    text += "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    for (int64_t p = 0; p < p_placements; ++p) {
        const int64_t row = p / 10;
        text += "0\nINSERT\n2\nP\n10\n" + std::to_string(double(p % 10) * 40.0) + "\n20\n" +
                std::to_string(double(row) * 40.0) + "\n50\n" + std::to_string(double(p) * 7.0) + "\n";
    }
    text += "0\nENDSEC\n0\nEOF\n";
    return text;
}

void read_into(t_fichierDxf2005& pv_dessin, const std::string& p_text) {
    TMemoryStream stream;
    stream.WriteBuffer(p_text.data(), static_cast<int64_t>(p_text.size()));
    pv_dessin.LireDXFFromStream(&stream);
}

std::string written_flat(const t_fichierDxf2005& p_dessin) {
    TStringList lignes;
    p_dessin.SaveToDXFStringList(lignes, false, true, 6);
    return lignes.SaveToBytes();
}

// The drawing, and its flat form read back.
struct Drawings {
    explicit Drawings(const benchmark::State& state) {
        read_into(placed, drawing(static_cast<Kind>(state.range(0)), 100, state.range(1)));
        flat = written_flat(placed);
    }
    t_fichierDxf2005 placed;
    std::string flat;
};

void reading_flat(const Drawings& p_drawings) {
    t_fichierDxf2005 lu;
    read_into(lu, p_drawings.flat);
    benchmark::DoNotOptimize(lu.ModelSpace()->GetCount());
}

void BM_FlatWriteOfPlacedCurvesAgainstReading(benchmark::State& state) {
    const Drawings drawings(state);
    bench::run_side_by_side(
        state, "flat_write", [&] { benchmark::DoNotOptimize(written_flat(drawings.placed).size()); },
        "reading_flat", [&] { reading_flat(drawings); });
}
BENCHMARK(BM_FlatWriteOfPlacedCurvesAgainstReading)
    ->ArgNames({"kind", "placements"})
    ->Args({kCircles, 100})
    ->Args({kArcs, 100})
    ->Args({kEllipses, 100})
    ->Unit(benchmark::kMillisecond);

void BM_ExtractionOfPlacedCurvesAgainstReading(benchmark::State& state) {
    const Drawings drawings(state);
    bench::run_side_by_side(
        state, "extraction",
        [&] {
            t_liste_polygone_3d polylines;
            drawings.placed.ExtraireListePolyLines3DEtListeFacettes(polylines, nullptr, nullptr, nullptr,
                                                                    nullptr, nullptr);
            benchmark::DoNotOptimize(polylines.GetCount());
        },
        "reading_flat", [&] { reading_flat(drawings); });
}
BENCHMARK(BM_ExtractionOfPlacedCurvesAgainstReading)
    ->ArgNames({"kind", "placements"})
    ->Args({kCircles, 100})
    ->Args({kArcs, 100})
    ->Unit(benchmark::kMillisecond);

} // namespace
