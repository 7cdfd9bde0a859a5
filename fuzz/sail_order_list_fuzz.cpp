// The sail order form block of projects: read, written at the project's stamp, read and
// written again; the two writes must agree.
#include "fuzz_support.h"
#include "stream_round_trip.h"

#include "measurement/order_fixtures.h"
#include "measurement/sail_order.h"

namespace {

tv::fuzz::Bytes seed(const char* p_stamp) {
    tv::t_ListeSailSpec list(true);
    tv::test::fill_spec_list(list);
    return tv::test::spec_list_bytes(list, p_stamp, 7);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    tv::fuzz::set_up(argc, argv, {seed("25042024"), seed("05042023"), seed("20082011")});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tv::fuzz::check_stream_round_trip(data, size, "sail order form list", [](tv::TStream& p_stream) {
        tv::t_ListeSailSpec list(true);
        const int32_t value = list.LoadFromStream(p_stream);
        return tv::test::spec_list_bytes(list, "25042024", value);
    });
    return 0;
}
