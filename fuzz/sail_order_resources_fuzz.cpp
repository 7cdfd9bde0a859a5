// The library resource stream: an entry and a text list looked up by name.
#include "fuzz_support.h"

#include "foundation/version_stream.h"
#include "measurement/order_resources.h"
#include "platform/exceptions.h"
#include "platform/stream.h"

namespace {

// Two entries and one text list, laid out as the authoring tool does.
tv::fuzz::Bytes seed() {
    tv::TMemoryStream s;
    const tv::t_chaine8 stamp = tv::fuzz::stamp_of("01022024");
    s.WriteBuffer(stamp.data(), 9);
    const int64_t a = 25;
    const int64_t b = a + 4 + 2 * 256 + 2 * 8 + (8 + 5) + (8 + 3);
    s.WriteInt64(a);
    s.WriteInt64(b);
    s.WriteInt32(2);
    tv::write_short_string(s, "mould.lmv");
    tv::write_short_string(s, "cut.lmv");
    s.WriteInt64(0);
    s.WriteInt64(13);
    s.WriteInt64(5);
    s.WriteBuffer("first", 5);
    s.WriteInt64(3);
    s.WriteBuffer("cut", 3);
    s.WriteInt32(1);
    tv::write_short_string(s, "rules.txt");
    s.WriteInt64(5);
    s.WriteBuffer("L=1\r\n", 5);
    return s.Bytes();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    tv::fuzz::set_up(argc, argv, {seed()});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tv::TMemoryStream s;
    s.WriteBuffer(data, static_cast<int64_t>(size));
    try {
        tv::ReadSailSpecResourceStream("mould.lmv", s);
    } catch (const tv::Exception&) {
    }
    try {
        tv::TStringList lines;
        tv::ReadSailSpecResourceStringList("rules.txt", s, lines);
    } catch (const tv::Exception&) {
    }
    return 0;
}
