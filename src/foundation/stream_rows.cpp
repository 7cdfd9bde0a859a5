/*
 * Reads and writes the plain layouts that take several stream calls: colours, 2D vectors and
 * string lists. Each pair must keep the same order and widths, which also have to match the Bytes
 * values in PlainLayout.
 */
#include "foundation/stream_rows.h"

#include <utility>

namespace tv {

void PlainLayout::Read(TStream& s, t_coulRGB& v) {
    v.R = s.ReadUInt8();
    v.G = s.ReadUInt8();
    v.B = s.ReadUInt8();
}

void PlainLayout::Write(TStream& s, const t_coulRGB& v) {
    s.WriteUInt8(v.R);
    s.WriteUInt8(v.G);
    s.WriteUInt8(v.B);
}

void PlainLayout::Read(TStream& s, t_vect2& v) {
    v[0] = s.ReadSingle();
    v[1] = s.ReadSingle();
}

void PlainLayout::Write(TStream& s, const t_vect2& v) {
    s.WriteSingle(v[0]);
    s.WriteSingle(v[1]);
}

void PlainLayout::Read(TStream& s, TStringList& v) {
    const int32_t n = s.ReadCount(kShortStringBytes);
    // Filled apart and moved at the end, so a read that throws midway leaves v unchanged.
    TStringList list;
    for (int32_t i = 0; i < n; ++i)
        list.Add(read_short_string(s));
    v = std::move(list);
}

void PlainLayout::Write(TStream& s, const TStringList& v) {
    s.WriteInt32(v.GetCount());
    for (int i = 0; i < v.GetCount(); ++i)
        write_short_string(s, v[i]);
}

} // namespace tv
