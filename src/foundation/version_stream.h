// Pieces shared by every binary persistent format: the version-date gate, the three string field
// forms, and compression of a whole stream in place.
//
// A stream carries a 9-byte version stamp (eight ASCII digits DDMMYYYY and a zero byte). A field
// group introduced by a format change of date D is written and read only when
// version_is_after(D, stamp) holds, so current writers always write it and older files skip it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/types.h"
#include "platform/exceptions.h"

namespace tv {

class TStream;
class TStringList;

// ---- version gate --------------------------------------------------------------------------

// True when `tested` is a strictly later date than `reference`. Texts of up to 6 characters are
// DDMMYY of the 1900s, longer ones DDMMYYYY with anything after the eighth character ignored.
// Raises EConvertError when a date does not reduce to digits.
bool date_text_is_after(std::string_view reference, std::string_view tested);

// date_text_is_after(reference, the nine stamp bytes, the zero byte included).
bool version_is_after(std::string_view reference, const t_chaine8& stamp);

// True when `text` is exactly eight ASCII digits, the form of every reference date of a gate.
constexpr bool is_version_date_text(std::string_view text) {
    if (text.size() != 8)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// The reference date of a gate, DDMMYYYY, written as a literal: VersionDate("15062015"). A
// literal that is not eight digits does not compile, so a mistyped gate cannot reach a file.
class VersionDate {
public:
    consteval VersionDate(const char (&text)[9]) : f_number(to_number(text)) {}

    // The date as the number YYYYMMDD.
    constexpr int64_t GetNumber() const { return f_number; }

private:
    static consteval int64_t to_number(const char (&text)[9]) {
        if (!is_version_date_text(std::string_view(text, 8)) || text[8] != '\0')
            throw "a version date is eight digits DDMMYYYY";
        auto digits = [&](int first, int count) {
            int64_t value = 0;
            for (int i = first; i < first + count; ++i)
                value = value * 10 + (text[i] - '0');
            return value;
        };
        return digits(4, 4) * 10000 + digits(2, 2) * 100 + digits(0, 2);
    }

    int64_t f_number;
};

// The stamp of a stream, turned into its date number once, where a reader or writer takes it,
// rather than at every gate. A stamp that does not reduce to digits raises EConvertError at the
// first gate it meets, as the text form does.
class VersionStamp {
public:
    explicit VersionStamp(const t_chaine8& stamp);

    const t_chaine8& GetStamp() const { return f_stamp; }
    // True when this stamp is strictly later than the reference date.
    bool IsAfter(VersionDate reference) const;

private:
    t_chaine8 f_stamp;
    int64_t f_number = 0;
    bool f_valid = false;
};

// The gate with a checked literal and a converted stamp: version_is_after("15062015", stamp).
inline bool version_is_after(VersionDate reference, const VersionStamp& stamp) {
    return stamp.IsAfter(reference);
}

// ---- string fields -------------------------------------------------------------------------

// The bytes every short string takes in a stream, whatever its length.
inline constexpr int64_t kShortStringBytes = 256;

// 256 bytes: a length byte, the text in Windows-1252 cut to 255 characters, zero bytes after it.
void write_short_string(TStream& stream, std::string_view text);
// Reads the whole 256 bytes and returns the text they hold (EReadError when they are not there).
std::string read_short_string(TStream& stream);

// A 32-bit count of UTF-16 code units, then the UTF-16LE text without terminator.
void write_string_to_stream(TStream& stream, std::string_view text);
// A stream that ends before the count gives the empty text; text that would run past the end
// raises EReadError with the stream's position left after the count.
std::string read_string_from_stream(TStream& stream);
// The same field where the count must be there: a missing or negative count, or text that runs
// past the end, raises EReadError.
std::string read_counted_string(TStream& stream);

// A 64-bit byte count, then the list's text with CR LF after every line, in the list's own
// encoding (a list loaded from Unicode text writes its byte-order mark first).
void write_strings_to_stream(const TStringList& list, TStream& stream);
// A count of 0 or less leaves the list unchanged; a count larger than the rest of the stream
// raises EReadError and leaves the list unchanged.
void read_strings_from_stream(TStringList& list, TStream& stream);

// ---- compression in place ------------------------------------------------------------------

class EZCompressionError : public Exception {
public:
    using Exception::Exception;
};

class EZDecompressionError : public Exception {
public:
    using Exception::Exception;
};

// The data ends before the stream it holds does: cut short.
class EZDecompressionCutShort : public EZDecompressionError {
public:
    using EZDecompressionError::EZDecompressionError;
};

// A damaged or hostile file must not exhaust memory. The largest thing inflated is a design
// block: curves, zone trees, seams, scripts, panel shapes and JPEG pictures, tens of megabytes in
// the largest sails; settings files are far smaller. A reader of larger data passes its own bound.
// The bound is on the inflated size alone, checked as the data inflates: the bodies this program
// writes inflate a hundredfold and more when a plan repeats one seam many times, and a bound on
// the ratio would refuse what the writer made.
constexpr int64_t kMaxInflatedSize = int64_t{256} << 20;

// Replaces the whole content (from position 0) by its zlib-format compression at level 6; the
// stream object stays the same, its size becomes the compressed size, its position the end.
// A content larger than `max_size`, which the reader of the same bound would refuse to inflate,
// raises EZCompressionError with its size and the bound, and so does a failure of the
// compression; either keeps the content. A stream that cannot be read raises EReadError and keeps
// its content.
void compress_stream_in_place(TStream& stream, int64_t max_size = kMaxInflatedSize);

// Replaces the whole content by the result of inflating it as zlib-format data, position at the
// end; the result goes straight into the stream, held nowhere else. Data that is not a complete
// zlib stream, or that would inflate beyond `max_size` bytes, raises EZDecompressionError and
// leaves the content as it was; a stream that cannot be read raises EReadError.
void decompress_stream_in_place(TStream& stream, int64_t max_size = kMaxInflatedSize);
// Replaces the whole content of `target` by the result of inflating the `size` bytes at `packed`,
// under the same bound, position at the end: for data already in memory, which is not copied.
// Data that does not inflate raises EZDecompressionError and leaves the content of `target`
// undefined.
void decompress_bytes_into(const uint8_t* packed, int64_t size, TStream& target,
                           int64_t max_size = kMaxInflatedSize);

} // namespace tv
