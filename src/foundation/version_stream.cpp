#include "foundation/version_stream.h"

#include <algorithm>
#include <array>
#include <vector>

#include <zlib.h>

#include "platform/codecs.h"
#include "platform/number_text.h"
#include "platform/stream.h"
#include "platform/string_list.h"

namespace tv {

namespace {

// Characters `first`..`first + count - 1` (1-based); positions past the end give nothing.
std::string_view chars(std::string_view text, size_t first, size_t count) {
    if (first > text.size())
        return {};
    return text.substr(first - 1, count);
}

std::string to_yyyymmdd(std::string_view date) {
    std::string out;
    if (date.size() <= 6) {
        out = "19";
        out += chars(date, 5, 2);
    } else {
        out = std::string(chars(date, 5, 4));
    }
    out += chars(date, 3, 2);
    out += chars(date, 1, 2);
    return out;
}

int64_t date_number(std::string_view date) {
    const std::string text = to_yyyymmdd(date);
    // Plain decimal digits only: a stamp is never hexadecimal.
    IntegerText parsed;
    if (read_integer_text(text, IntegerLimits::Of<int64_t>(), parsed) != 0 || parsed.hexadecimal)
        throw EConvertError::InvalidInteger(text);
    return parsed.As<int64_t>();
}

constexpr int64_t kReadBlock = 32 * 1024;
constexpr int64_t kWriteBlock = 1024 * 1024;

// Replaces the content of the stream by `bytes`, keeping the stream object itself.
void replace_content(TStream& stream, const std::vector<uint8_t>& bytes) {
    stream.SetPosition(0);
    stream.SetSize(0);
    const int64_t total = static_cast<int64_t>(bytes.size());
    for (int64_t done = 0; done < total;) {
        const int64_t n = std::min(kWriteBlock, total - done);
        stream.WriteBuffer(bytes.data() + done, n);
        done += n;
    }
}

std::string zlib_message(int code, const z_stream& z) {
    if (z.msg != nullptr)
        return z.msg;
    return zError(code);
}

} // namespace

bool date_text_is_after(std::string_view reference, std::string_view tested) {
    const int64_t ref = date_number(reference);
    const int64_t test = date_number(tested);
    return test > ref;
}

bool version_is_after(std::string_view reference, const t_chaine8& stamp) {
    return date_text_is_after(reference, std::string_view(stamp.data(), stamp.size()));
}

VersionStamp::VersionStamp(const t_chaine8& stamp) : f_stamp(stamp) {
    try {
        f_number = date_number(std::string_view(stamp.data(), stamp.size()));
        f_valid = true;
    } catch (const EConvertError&) {
        // Kept for the first gate: a stream whose stamp no gate reads is still readable.
        f_valid = false;
    }
}

bool VersionStamp::IsAfter(VersionDate reference) const {
    if (!f_valid)
        date_number(std::string_view(f_stamp.data(), f_stamp.size())); // raises the conversion error
    return f_number > reference.GetNumber();
}

void write_short_string(TStream& stream, std::string_view text) {
    std::string bytes = utf8_to_cp1252(text);
    if (bytes.size() > 255)
        bytes.resize(255);
    std::array<uint8_t, kShortStringBytes> record{};
    record[0] = static_cast<uint8_t>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), record.begin() + 1);
    stream.WriteBuffer(record.data(), static_cast<int64_t>(record.size()));
}

std::string read_short_string(TStream& stream) {
    std::array<uint8_t, kShortStringBytes> record{};
    stream.ReadBuffer(record.data(), static_cast<int64_t>(record.size()));
    const size_t length = record[0];
    return cp1252_to_utf8(std::string_view(reinterpret_cast<const char*>(record.data()) + 1, length));
}

void write_string_to_stream(TStream& stream, std::string_view text) {
    const std::string bytes = utf8_to_utf16le(text);
    const int64_t units = static_cast<int64_t>(bytes.size() / 2);
    if (units > INT32_MAX)
        throw EWriteError();
    stream.WriteInt32(static_cast<int32_t>(units));
    if (units > 0)
        stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

std::string read_string_from_stream(TStream& stream) {
    std::array<uint8_t, 4> raw{};
    if (stream.Read(raw.data(), 4) < 4)
        return {};
    const int32_t count =
        static_cast<int32_t>(static_cast<uint32_t>(raw[0]) | static_cast<uint32_t>(raw[1]) << 8 |
                             static_cast<uint32_t>(raw[2]) << 16 | static_cast<uint32_t>(raw[3]) << 24);
    if (count <= 0)
        return {};
    stream.CheckCount(count, 2);
    const int64_t size = int64_t{count} * 2;
    std::string bytes(static_cast<size_t>(size), '\0');
    stream.ReadBuffer(bytes.data(), size);
    return utf16le_to_utf8(bytes);
}

void write_strings_to_stream(const TStringList& list, TStream& stream) {
    const std::string bytes = list.SaveToBytes();
    const int64_t count = static_cast<int64_t>(bytes.size());
    stream.WriteInt64(count);
    if (count > 0)
        stream.WriteBuffer(bytes.data(), count);
}

void read_strings_from_stream(TStringList& list, TStream& stream) {
    const int64_t count = stream.ReadInt64();
    if (count <= 0)
        return;
    stream.CheckCount(count, 1);
    std::string bytes(static_cast<size_t>(count), '\0');
    stream.ReadBuffer(bytes.data(), count);
    list.LoadFromBytes(bytes);
}

void compress_stream_in_place(TStream& stream) {
    z_stream z{};
    int rc = deflateInit(&z, 6);
    if (rc != Z_OK)
        throw EZCompressionError(zlib_message(rc, z));

    std::vector<uint8_t> out;
    std::vector<uint8_t> in(static_cast<size_t>(kReadBlock));
    std::array<uint8_t, 64 * 1024> chunk{};
    stream.SetPosition(0);
    int flush = Z_NO_FLUSH;
    do {
        const int64_t got = stream.Read(in.data(), kReadBlock);
        if (got < 0) {
            // Going on would replace the content with the compression of a part of it.
            deflateEnd(&z);
            throw EReadError();
        }
        // A short read is not the end for every stream; only a read that moves nothing is.
        flush = got == 0 ? Z_FINISH : Z_NO_FLUSH;
        z.next_in = in.data();
        z.avail_in = static_cast<uInt>(got);
        do {
            z.next_out = chunk.data();
            z.avail_out = static_cast<uInt>(chunk.size());
            rc = deflate(&z, flush);
            if (rc == Z_STREAM_ERROR) {
                deflateEnd(&z);
                throw EZCompressionError(zlib_message(rc, z));
            }
            out.insert(out.end(), chunk.data(), chunk.data() + (chunk.size() - z.avail_out));
        } while (z.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&z);

    replace_content(stream, out);
}

void decompress_stream_in_place(TStream& stream, int64_t max_size) {
    z_stream z{};
    int rc = inflateInit(&z);
    if (rc != Z_OK)
        throw EZDecompressionError(zlib_message(rc, z));

    std::vector<uint8_t> out;
    std::vector<uint8_t> in(static_cast<size_t>(kReadBlock));
    std::array<uint8_t, 64 * 1024> chunk{};
    stream.SetPosition(0);
    rc = Z_OK;
    while (rc != Z_STREAM_END) {
        const int64_t got = stream.Read(in.data(), kReadBlock);
        if (got <= 0) {
            inflateEnd(&z);
            throw EZDecompressionError(zError(Z_BUF_ERROR));
        }
        z.next_in = in.data();
        z.avail_in = static_cast<uInt>(got);
        do {
            z.next_out = chunk.data();
            z.avail_out = static_cast<uInt>(chunk.size());
            rc = inflate(&z, Z_NO_FLUSH);
            if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR || rc == Z_STREAM_ERROR) {
                const std::string message = zlib_message(rc == Z_NEED_DICT ? Z_DATA_ERROR : rc, z);
                inflateEnd(&z);
                throw EZDecompressionError(message);
            }
            const size_t produced = chunk.size() - z.avail_out;
            if (static_cast<int64_t>(out.size() + produced) > max_size) {
                inflateEnd(&z);
                throw EZDecompressionError("Decompressed data exceeds the size limit");
            }
            out.insert(out.end(), chunk.data(), chunk.data() + produced);
        } while (rc != Z_STREAM_END && (z.avail_out == 0 || z.avail_in > 0));
    }
    inflateEnd(&z);

    replace_content(stream, out);
}

} // namespace tv
