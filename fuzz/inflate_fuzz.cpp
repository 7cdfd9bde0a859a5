// Compressed streams (design blocks, project bodies, compressed settings), inflated in place.
#include "fuzz_support.h"

#include "foundation/version_stream.h"
#include "platform/exceptions.h"
#include "platform/stream.h"

namespace {

tv::fuzz::Bytes compressed(const tv::fuzz::Bytes& p_bytes) {
    tv::TMemoryStream s;
    // An empty vector may have a null data pointer, so nothing is written and the empty stream
    // itself is compressed.
    if (!p_bytes.empty())
        s.WriteBuffer(p_bytes.data(), static_cast<int64_t>(p_bytes.size()));
    tv::compress_stream_in_place(s);
    return s.Bytes();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    tv::fuzz::Bytes pattern;
    // Runs of seven equal bytes counting from 0 to 250, then again from 0 at i = 1757: long,
    // repetitive data that compresses well.
    for (int i = 0; i < 70000; ++i)
        pattern.push_back(static_cast<uint8_t>((i / 7) % 251));
    tv::fuzz::set_up(argc, argv,
                     {compressed({}), compressed(tv::fuzz::bytes_of("a design block of a few words")),
                      compressed(pattern)});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tv::TMemoryStream s;
    s.WriteBuffer(data, static_cast<int64_t>(size));
    // A refused stream is a normal answer. An exception of another type would escape and end the
    // run.
    try {
        tv::decompress_stream_in_place(s);
    } catch (const tv::Exception&) {
    }
    return 0;
}
