// Reading a block of a sail design container (copy out, decipher, inflate in place) against a bare
// inflate of the same zlib bytes into a buffer of the known size, the least any reader could do.
#include "boat/sail/sail_stream.h"
#include "foundation/version_stream.h"
#include "platform/stream.h"

#include "side_by_side.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

// Contents shaped like a design block: records of a short string field (a name and zeros) and a
// smooth curve of 3D float points.
std::vector<uint8_t> design_like_contents(int64_t p_size) {
    TMemoryStream s;
    int record = 0;
    while (s.GetSize() < p_size) {
        write_short_string(s, "Seam " + std::to_string(record));
        for (int i = 0; i < 60; ++i) {
            const float t = static_cast<float>(i) / 59.0f + static_cast<float>(record);
            s.WriteSingle(std::sin(t) * 3.0f);
            s.WriteSingle(t * 0.25f);
            s.WriteSingle(std::cos(t * 0.5f));
        }
        s.WriteInt32(record++);
    }
    return s.Bytes();
}

// The contents, their zlib form, and the bare inflate of it.
struct Contents {
    explicit Contents(int64_t p_size) : plain(design_like_contents(p_size)) {
        TMemoryStream s;
        s.WriteBuffer(plain.data(), static_cast<int64_t>(plain.size()));
        compress_stream_in_place(s);
        packed = s.Bytes();
    }
    void BareInflate() const {
        std::unique_ptr<uint8_t[]> out(new uint8_t[plain.size()]);
        uLongf out_size = static_cast<uLongf>(plain.size());
        uncompress(out.get(), &out_size, packed.data(), static_cast<uLong>(packed.size()));
        benchmark::DoNotOptimize(out.get());
    }

    std::vector<uint8_t> plain;
    std::vector<uint8_t> packed;
};

// `read_over_inflate`: the container's read of a compressed block over the bare inflate.
void BM_BlockReadOverBareInflate(benchmark::State& state) {
    const Contents contents(state.range(0));
    TMemoryStream container;
    {
        t_sailStream writer(container, "", true, nullptr);
        writer.WriteBlockContents(kBlockPanels, [&](TStream& out) {
            out.WriteBuffer(contents.plain.data(), static_cast<int64_t>(contents.plain.size()));
        });
    }
    t_sailStream reader(container, "", true, nullptr);
    bench::run_side_by_side(
        state, "read",
        [&] {
            std::unique_ptr<TMemoryStream> block = reader.OpenBlock(kBlockPanels);
            benchmark::DoNotOptimize(block->Memory());
        },
        "inflate", [&] { contents.BareInflate(); });
    state.counters["compression_ratio"] = double(contents.plain.size()) / double(contents.packed.size());
}
BENCHMARK(BM_BlockReadOverBareInflate)
    ->Arg(64 << 10)
    ->Arg(1 << 20)
    ->Arg(16 << 20)
    ->Unit(benchmark::kMillisecond);

// `in_place_over_inflate`: the inflate in place alone (no container, no cipher) over the bare one.
void BM_InflateInPlaceOverBareInflate(benchmark::State& state) {
    const Contents contents(state.range(0));
    bench::run_side_by_side(
        state, "in_place",
        [&] {
            TMemoryStream block;
            block.WriteBuffer(contents.packed.data(), static_cast<int64_t>(contents.packed.size()));
            decompress_stream_in_place(block);
            benchmark::DoNotOptimize(block.Memory());
        },
        "inflate", [&] { contents.BareInflate(); });
}
BENCHMARK(BM_InflateInPlaceOverBareInflate)
    ->Arg(64 << 10)
    ->Arg(1 << 20)
    ->Arg(16 << 20)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tv
