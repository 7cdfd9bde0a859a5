/*
 * Looks up one named item in the library resource stream: a binary entry copied into a new memory
 * stream, or a text list copied into the caller's list. Both lookups start again from the header,
 * follow its offset to their own table and scan names from there. No state is kept between calls,
 * and the caller's stream position is moved and not restored. Bad offsets or lengths raise
 * EReadError, while an absent name is an ordinary result.
 */
#include "measurement/order_resources.h"

#include "foundation/version_stream.h"
#include "platform/codecs.h"
#include "platform/exceptions.h"

#include <algorithm>
#include <vector>

namespace tv {

namespace {

constexpr int64_t kHeaderBytes = 9 + 8 + 8;
constexpr int64_t kCopyBlock = int64_t{1} << 20;

// Positions an offset of the stream: it must lie inside it.
void seek_inside(TStream& p_stream, int64_t p_offset, const char* p_what) {
    if (p_offset < 0 || p_offset > p_stream.GetSize())
        throw EReadError(std::string("The library resource stream's ") + p_what +
                         " lies outside the stream.");
    p_stream.SetPosition(p_offset);
}

} // namespace

SailSpecResourceHeader ReadSailSpecResourceHeader(TStream& p_stream) {
    p_stream.SetPosition(0);
    if (p_stream.GetSize() < kHeaderBytes)
        throw EReadError("The library resource stream is too short for its header.");
    SailSpecResourceHeader header;
    p_stream.ReadBuffer(header.stamp.data(), 9);
    header.binaryTable = p_stream.ReadInt64();
    header.textTable = p_stream.ReadInt64();
    for (int64_t offset : {header.binaryTable, header.textTable})
        if (offset < 0 || offset > p_stream.GetSize())
            throw EReadError("The library resource stream's tables lie outside the stream.");
    return header;
}

std::unique_ptr<TMemoryStream> ReadSailSpecResourceStream(const std::string& p_name, TStream& p_stream) {
    if (p_stream.GetSize() == 0)
        return nullptr;
    const SailSpecResourceHeader header = ReadSailSpecResourceHeader(p_stream);
    seek_inside(p_stream, header.binaryTable, "entry table");
    const int32_t count = p_stream.ReadCount(kShortStringBytes + 8);
    int32_t found = -1;
    // The offsets follow the last name, so the scan cannot stop at a match: read_short_string
    // stands first in the condition to consume every name. Testing found < 0 keeps the first
    // duplicate; with names A, b, B, a search for "B" gives 1.
    for (int32_t i = 0; i < count; ++i)
        if (compare_text_ignore_case(read_short_string(p_stream), p_name) == 0 && found < 0)
            found = i;
    std::vector<int64_t> offsets;
    offsets.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        offsets.push_back(p_stream.ReadInt64());
    if (found < 0)
        return nullptr;
    const int64_t origin = p_stream.GetPosition();
    const int64_t offset = offsets[static_cast<size_t>(found)];
    // Subtracting origin from the size avoids an overflow that origin + offset could give with a
    // huge stored offset. With size 1000 and origin 300, the largest offset accepted is 700.
    if (offset < 0 || offset > p_stream.GetSize() - origin)
        throw EReadError("An entry of the library resource stream lies outside the stream.");
    p_stream.SetPosition(origin + offset);
    const int64_t length = p_stream.ReadInt64();
    if (length < 0)
        throw EReadError("An entry of the library resource stream has a negative length.");
    p_stream.CheckCount(length, 1);
    auto entry = std::make_unique<TMemoryStream>();
    std::vector<uint8_t> block;
    // A length of 2.5 MiB takes three passes: 1, 1 and 0.5 MiB. A zero length skips the loop and
    // returns an empty stream, which differs from the null of an absent name.
    for (int64_t left = length; left > 0;) {
        const int64_t part = std::min(left, kCopyBlock);
        block.assign(static_cast<size_t>(part), 0);
        p_stream.ReadBuffer(block.data(), part);
        entry->WriteBuffer(block.data(), part);
        left -= part;
    }
    return entry;
}

bool ReadSailSpecResourceStringList(const std::string& p_name, TStream& p_stream, TStringList& p_list) {
    if (p_stream.GetSize() == 0)
        return false;
    const SailSpecResourceHeader header = ReadSailSpecResourceHeader(p_stream);
    seek_inside(p_stream, header.textTable, "text-list table");
    const int32_t count = p_stream.ReadCount(kShortStringBytes + 8);
    for (int32_t i = 0; i < count; ++i) {
        const std::string name = read_short_string(p_stream);
        TStringList lines;
        // The list is read even when the name differs, because the next name starts right after
        // it.
        read_strings_from_stream(lines, p_stream);
        if (name == p_name) {
            p_list.Clear();
            for (int32_t l = 0; l < lines.GetCount(); ++l)
                p_list.Add(lines[l]);
            return true;
        }
    }
    return false;
}

} // namespace tv
