// Records of the design stream whose fields are plain values laid out one after the other, each
// group of fields present from a date on. One table of rows per record drives its reader, its writer,
// its copy and its byte count, so that a row is read exactly when it is written and none can be
// forgotten by one of them.
//
//   static const std::vector<StreamRow<T>> rows = {
//       row_always({stream_field<&T::f_a>()}),
//       row_after("22092009", {stream_field<&T::f_b>(), stream_field<&T::f_c, Int32LowByte>()}),
//   };
#pragma once

#include "foundation/types.h"
#include "foundation/version_stream.h"
#include "platform/stream.h"
#include "platform/string_list.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tv {

// ---- how one value is laid out -----------------------------------------------------------------

// The plain layout of each value type: Int32, Single, one byte, a short string, the three colour
// bytes R, G, B, two Singles, and a string list as an Int32 count and that many short strings.
struct PlainLayout {
    static void Read(TStream& s, int32_t& v) { v = s.ReadInt32(); }
    static void Write(TStream& s, int32_t v) { s.WriteInt32(v); }
    static int64_t Bytes(const int32_t*) { return 4; }

    static void Read(TStream& s, float& v) { v = s.ReadSingle(); }
    static void Write(TStream& s, float v) { s.WriteSingle(v); }
    static int64_t Bytes(const float*) { return 4; }

    static void Read(TStream& s, bool& v) { v = s.ReadBoolean(); }
    static void Write(TStream& s, bool v) { s.WriteBoolean(v); }
    static int64_t Bytes(const bool*) { return 1; }

    static void Read(TStream& s, std::string& v) { v = read_short_string(s); }
    static void Write(TStream& s, const std::string& v) { write_short_string(s, v); }
    static int64_t Bytes(const std::string*) { return kShortStringBytes; }

    static void Read(TStream& s, t_coulRGB& v);
    static void Write(TStream& s, const t_coulRGB& v);
    static int64_t Bytes(const t_coulRGB*) { return 3; }

    static void Read(TStream& s, t_vect2& v);
    static void Write(TStream& s, const t_vect2& v);
    static int64_t Bytes(const t_vect2*) { return 8; }

    // The count is checked against the bytes that remain before a line is added.
    static void Read(TStream& s, TStringList& v);
    static void Write(TStream& s, const TStringList& v);
    // The least the list takes: its count.
    static int64_t Bytes(const TStringList*) { return 4; }
};

// An enumeration of one byte stored as an Int32: the reader keeps the low byte, so that values
// this program does not know survive a round trip.
struct Int32LowByte {
    template <class E> static void Read(TStream& s, E& v) {
        v = static_cast<E>(static_cast<uint32_t>(s.ReadInt32()) & 0xFFu);
    }
    template <class E> static void Write(TStream& s, E v) { s.WriteInt32(static_cast<uint8_t>(v)); }
    template <class E> static int64_t Bytes(const E*) { return 4; }
};

// ---- fields and rows ---------------------------------------------------------------------------

template <class T> struct StreamField {
    void (*read)(TStream&, T&);
    void (*write)(TStream&, const T&);
    void (*copy)(T&, const T&);
    int64_t bytes;
    // A field whose layout follows the stamp (a record of its own, a value stored in two forms
    // over time) is read and written by these in place of read and write; it has no copy and
    // counts no bytes.
    void (*read_at)(TStream&, T&, const VersionStamp&) = nullptr;
    void (*write_at)(TStream&, const T&, const VersionStamp&) = nullptr;
};

namespace detail {
template <class M> struct member_pointer;
template <class C, class V> struct member_pointer<V C::*> {
    using Class = C;
    using Value = V;
};
} // namespace detail

// The field M (a pointer to a data member) laid out by Layout.
template <auto M, class Layout = PlainLayout>
StreamField<typename detail::member_pointer<decltype(M)>::Class> stream_field() {
    using T = typename detail::member_pointer<decltype(M)>::Class;
    using V = typename detail::member_pointer<decltype(M)>::Value;
    return {[](TStream& s, T& t) { Layout::Read(s, t.*M); },
            [](TStream& s, const T& t) { Layout::Write(s, t.*M); },
            [](T& target, const T& source) { target.*M = source.*M; },
            Layout::Bytes(static_cast<const V*>(nullptr))};
}

// A field read and written by functions of its own, which see the stamp.
template <class T>
StreamField<T> stamped_field(void (*p_read)(TStream&, T&, const VersionStamp&),
                             void (*p_write)(TStream&, const T&, const VersionStamp&)) {
    return {nullptr, nullptr, nullptr, 0, p_read, p_write};
}

template <class T> struct StreamRow {
    // Present when the stamp is strictly later than this date; always present without one.
    std::optional<VersionDate> gate;
    std::vector<StreamField<T>> fields;
    // What an absent row leaves, where the record's starting value is not that.
    void (*when_absent)(T&) = nullptr;
    // Runs after the row, present or not.
    void (*after_row)(T&, const VersionStamp&) = nullptr;

    bool IsPresent(const VersionStamp& p_stamp) const { return !gate || p_stamp.IsAfter(*gate); }
};

template <class T> StreamRow<T> row_always(std::initializer_list<StreamField<T>> p_fields) {
    return StreamRow<T>{std::nullopt, p_fields};
}

template <class T>
StreamRow<T> row_after(VersionDate p_gate, std::initializer_list<StreamField<T>> p_fields) {
    return StreamRow<T>{p_gate, p_fields};
}

// ---- what a table does -------------------------------------------------------------------------

template <class T>
void read_rows(TStream& p_stream, T& p_record, const std::vector<StreamRow<T>>& p_rows,
               const VersionStamp& p_stamp) {
    for (const StreamRow<T>& row : p_rows) {
        if (row.IsPresent(p_stamp)) {
            for (const StreamField<T>& f : row.fields) {
                if (f.read_at)
                    f.read_at(p_stream, p_record, p_stamp);
                else
                    f.read(p_stream, p_record);
            }
        } else if (row.when_absent) {
            row.when_absent(p_record);
        }
        if (row.after_row)
            row.after_row(p_record, p_stamp);
    }
}

template <class T>
void write_rows(TStream& p_stream, const T& p_record, const std::vector<StreamRow<T>>& p_rows,
                const VersionStamp& p_stamp) {
    for (const StreamRow<T>& row : p_rows)
        if (row.IsPresent(p_stamp)) {
            for (const StreamField<T>& f : row.fields) {
                if (f.write_at)
                    f.write_at(p_stream, p_record, p_stamp);
                else
                    f.write(p_stream, p_record);
            }
        }
}

// Copies every stored field (a stamped field is the record's own business).
template <class T> void copy_rows(T& p_target, const T& p_source, const std::vector<StreamRow<T>>& p_rows) {
    for (const StreamRow<T>& row : p_rows)
        for (const StreamField<T>& f : row.fields)
            if (f.copy)
                f.copy(p_target, p_source);
}

// The bytes a record takes at the stamp (a string list counted as its count alone); without a
// stamp, the bytes of the rows every stamp holds. What a reader checks a count of records against.
template <class T>
int64_t record_bytes(const std::vector<StreamRow<T>>& p_rows, const std::optional<VersionStamp>& p_stamp) {
    int64_t total = 0;
    for (const StreamRow<T>& row : p_rows)
        if (p_stamp ? row.IsPresent(*p_stamp) : !row.gate)
            for (const StreamField<T>& f : row.fields)
                total += f.bytes;
    return total;
}

} // namespace tv
