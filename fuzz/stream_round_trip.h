// The round trip of a record read from a stream and written back: the input is read and written,
// the write is read and written again, and the two writes must agree. Input that does not read is
// simply refused; a write of ours that does not read back ends the run.
#pragma once

#include "round_trip.h"

#include "platform/exceptions.h"
#include "platform/stream.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tv::fuzz {

// p_readWrite reads one record from the stream and returns what the writer makes of it.
template <class ReadWrite>
void check_stream_round_trip(const uint8_t* p_data, size_t p_size, const char* p_what,
                             ReadWrite&& p_readWrite) {
    TMemoryStream s;
    s.WriteBuffer(p_data, static_cast<int64_t>(p_size));
    s.SetPosition(0);
    std::vector<uint8_t> first;
    try {
        first = p_readWrite(s);
    } catch (const Exception&) {
        return;
    }
    TMemoryStream again;
    again.WriteBuffer(first.data(), static_cast<int64_t>(first.size()));
    again.SetPosition(0);
    std::vector<uint8_t> second;
    try {
        second = p_readWrite(again);
    } catch (const Exception& e) {
        written_not_read(p_what, e.what());
    }
    same_writes(first, second, p_what);
}

} // namespace tv::fuzz
