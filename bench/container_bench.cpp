// Reading a block of a sail design container (copy out, decipher, inflate in place) against a bare
// inflate of the same zlib bytes into a buffer of the known size, the least any reader could do.
#include "boat/sail/sail_stream.h"
#include "foundation/version_stream.h"
#include "platform/stream.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cmath>
#include <ctime>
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

double cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The container read and the bare inflate in the same iterations, alternating, so that the load of
// a shared machine weighs on both alike: `read_over_inflate` is the ratio of their processor times.
void BM_BlockReadOverBareInflate(benchmark::State& state) {
    const std::vector<uint8_t> contents = design_like_contents(state.range(0));
    TMemoryStream container;
    {
        t_sailStream writer(container, "", true, nullptr);
        writer.WriteBlockContents(kBlockPanels, [&](TStream& out) {
            out.WriteBuffer(contents.data(), static_cast<int64_t>(contents.size()));
        });
    }
    TMemoryStream packed_stream;
    packed_stream.WriteBuffer(contents.data(), static_cast<int64_t>(contents.size()));
    compress_stream_in_place(packed_stream);
    const std::vector<uint8_t> packed = packed_stream.Bytes();

    t_sailStream reader(container, "", true, nullptr);
    double read = 0, bare = 0;
    for (auto _ : state) {
        const double t0 = cpu_seconds();
        std::unique_ptr<TMemoryStream> block = reader.OpenBlock(kBlockPanels);
        const double t1 = cpu_seconds();
        std::unique_ptr<uint8_t[]> out(new uint8_t[contents.size()]);
        uLongf out_size = static_cast<uLongf>(contents.size());
        uncompress(out.get(), &out_size, packed.data(), static_cast<uLong>(packed.size()));
        const double t2 = cpu_seconds();
        benchmark::DoNotOptimize(block->Memory());
        benchmark::DoNotOptimize(out.get());
        read += t1 - t0;
        bare += t2 - t1;
    }
    const double n = double(state.iterations());
    state.counters["read_ms"] = read / n * 1e3;
    state.counters["inflate_ms"] = bare / n * 1e3;
    state.counters["read_over_inflate"] = read / bare;
    state.counters["compression_ratio"] = double(contents.size()) / double(packed.size());
}
BENCHMARK(BM_BlockReadOverBareInflate)
    ->Arg(64 << 10)
    ->Arg(1 << 20)
    ->Arg(16 << 20)
    ->Unit(benchmark::kMillisecond);

// The inflate in place alone (no container, no cipher) against the bare inflate.
void BM_InflateInPlaceOverBareInflate(benchmark::State& state) {
    const std::vector<uint8_t> contents = design_like_contents(state.range(0));
    TMemoryStream packed_stream;
    packed_stream.WriteBuffer(contents.data(), static_cast<int64_t>(contents.size()));
    compress_stream_in_place(packed_stream);
    const std::vector<uint8_t> packed = packed_stream.Bytes();
    double in_place = 0, bare = 0;
    for (auto _ : state) {
        const double t0 = cpu_seconds();
        TMemoryStream block;
        block.WriteBuffer(packed.data(), static_cast<int64_t>(packed.size()));
        decompress_stream_in_place(block);
        const double t1 = cpu_seconds();
        std::unique_ptr<uint8_t[]> out(new uint8_t[contents.size()]);
        uLongf out_size = static_cast<uLongf>(contents.size());
        uncompress(out.get(), &out_size, packed.data(), static_cast<uLong>(packed.size()));
        const double t2 = cpu_seconds();
        benchmark::DoNotOptimize(block.Memory());
        benchmark::DoNotOptimize(out.get());
        in_place += t1 - t0;
        bare += t2 - t1;
    }
    state.counters["in_place_over_inflate"] = in_place / bare;
}
BENCHMARK(BM_InflateInPlaceOverBareInflate)
    ->Arg(64 << 10)
    ->Arg(1 << 20)
    ->Arg(16 << 20)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tv
