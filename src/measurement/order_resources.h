// The library resource stream: named binary entries (sail design files, layouts, materials) and
// named text lists (measurement-rule files), written by the library's authoring tool.
//
//   0   9 bytes   stamp (DDMMYYYY and a zero byte), read and not used
//   9   Int64     offset A of the binary-entry table;  17  Int64  offset B of the text-list table
//   A   Int32 n, n short-string names, n Int64 offsets from the end of that array; at each: an
//       Int64 length and the entry's bytes
//   B   Int32 m, then m times a short-string name and a string list (Int64 byte count and text)
#pragma once

#include "foundation/types.h"
#include "platform/stream.h"
#include "platform/string_list.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tv {

struct SailSpecResourceHeader {
    t_chaine8 stamp{};
    int64_t binaryTable = 0;
    int64_t textTable = 0;
};

// Reads the header from the stream's start. Offsets outside the stream raise EReadError.
SailSpecResourceHeader ReadSailSpecResourceHeader(TStream& p_stream);

// The bytes of the first binary entry whose name equals p_name ignoring case, as a new memory
// stream positioned after its last byte; nil when there is none (or the stream is empty). A table
// or entry that runs past the end of the stream raises EReadError before anything is allocated.
std::unique_ptr<TMemoryStream> ReadSailSpecResourceStream(const std::string& p_name, TStream& p_stream);

// Replaces the list's lines by those of the text list of exactly that name (letter case counts)
// and returns true; false, with the list unchanged, when there is none.
bool ReadSailSpecResourceStringList(const std::string& p_name, TStream& p_stream, TStringList& p_list);

} // namespace tv
