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

// ---- string fields -------------------------------------------------------------------------

// 256 bytes: a length byte, the text in Windows-1252 cut to 255 characters, zero bytes after it.
void write_short_string(TStream& stream, std::string_view text);
// Reads the whole 256 bytes and returns the text they hold (EReadError when they are not there).
std::string read_short_string(TStream& stream);

// A 32-bit count of UTF-16 code units, then the UTF-16LE text without terminator.
void write_string_to_stream(TStream& stream, std::string_view text);
// A stream that ends before the count gives the empty text; text that would run past the end
// raises EReadError with the stream's position left after the count.
std::string read_string_from_stream(TStream& stream);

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

// A damaged or hostile file must not exhaust memory: no stream inflates beyond this.
constexpr int64_t kMaxInflatedSize = int64_t{1} << 30;

// Replaces the whole content (from position 0) by its zlib-format compression at level 6; the
// stream object stays the same, its size becomes the compressed size, its position the end.
// A stream that cannot be read raises EReadError and keeps its content.
void compress_stream_in_place(TStream& stream);

// Replaces the whole content by the result of inflating it as zlib-format data, position at the
// end. Data that is not a complete zlib stream, or that would inflate beyond `max_size` bytes,
// raises EZDecompressionError and leaves the content as it was.
void decompress_stream_in_place(TStream& stream, int64_t max_size = kMaxInflatedSize);

} // namespace tv
