#include "foundation/version_stream.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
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
constexpr int kCompressionLevel = 6;
// zlib counts its input in 32-bit units: longer data is handed over in pieces.
constexpr int64_t kMaxZlibInput = int64_t{1} << 30;
constexpr size_t kZlibChunk = 64 * 1024;
constexpr int64_t kExpectedInflateRatio = 4;

std::string zlib_message(int code, const z_stream& z) {
    if (z.msg != nullptr)
        return z.msg;
    return zError(code);
}

struct InflateKind {
    using Error = EZDecompressionError;
    static int Init(z_stream& z) { return inflateInit(&z); }
    static void End(z_stream& z) { inflateEnd(&z); }
};

struct DeflateKind {
    using Error = EZCompressionError;
    static int Init(z_stream& z) { return deflateInit(&z, kCompressionLevel); }
    static void End(z_stream& z) { deflateEnd(&z); }
};

// The state of one inflate or deflate, ended however the work leaves its scope: a stream that
// throws halfway through a read or a write must not leak zlib's buffers. zlib keeps a pointer
// back to the z_stream, so the owner neither copies nor moves.
template <class Kind> class ZlibState {
public:
    ZlibState() {
        const int rc = Kind::Init(f_z);
        if (rc != Z_OK)
            throw typename Kind::Error(zlib_message(rc, f_z));
    }
    ~ZlibState() { Kind::End(f_z); }
    ZlibState(const ZlibState&) = delete;
    ZlibState& operator=(const ZlibState&) = delete;

    z_stream& Get() { return f_z; }

private:
    z_stream f_z{};
};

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

// The whole content of a stream from its start, read in blocks; EReadError when a read fails.
std::vector<uint8_t> read_whole_content(TStream& stream) {
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max<int64_t>(stream.GetSize(), 0)));
    stream.SetPosition(0);
    size_t done = 0;
    while (done < bytes.size()) {
        const int64_t want = std::min<int64_t>(kReadBlock, static_cast<int64_t>(bytes.size() - done));
        const int64_t got = stream.Read(bytes.data() + done, want);
        if (got <= 0)
            throw EReadError();
        done += static_cast<size_t>(got);
    }
    return bytes;
}

// Where inflated bytes go, from the stream's start. A memory stream is filled in its own memory,
// grown as the data comes; any other stream is written chunk by chunk. Either way the result is
// held nowhere else, and never beyond `limit` bytes.
class InflateTarget {
public:
    InflateTarget(TStream& p_stream, int64_t p_limit, int64_t p_guess)
        : f_stream(p_stream), f_memory(dynamic_cast<TMemoryStream*>(&p_stream)), f_limit(p_limit),
          f_guess(std::clamp<int64_t>(p_guess, kMinGuess, p_limit + 1)) {
        if (f_memory == nullptr)
            f_chunk.resize(kZlibChunk);
    }

    // Room for the next output.
    uint8_t* Room(uInt& p_size) {
        if (f_memory == nullptr) {
            p_size = static_cast<uInt>(f_chunk.size());
            return f_chunk.data();
        }
        if (f_written == f_memory->GetSize()) {
            // One byte past the limit is room enough to see the data go beyond it.
            const int64_t grown = f_written == 0 ? f_guess : f_written * 2;
            f_memory->SetSizeUnfilled(std::min(grown, f_limit + 1));
        }
        p_size = static_cast<uInt>(std::min<int64_t>(f_memory->GetSize() - f_written, UINT32_MAX));
        return f_memory->Memory() + f_written;
    }

    void Commit(int64_t p_produced) {
        if (p_produced > f_limit - f_written)
            throw EZDecompressionError("Decompressed data exceeds the size limit of " +
                                       std::to_string(f_limit) + " bytes");
        if (f_memory == nullptr)
            f_stream.WriteBuffer(f_chunk.data(), p_produced);
        f_written += p_produced;
    }

    void Finish() {
        if (f_memory != nullptr) {
            f_memory->SetSize(f_written);
            f_memory->SetPosition(f_written);
        }
    }

private:
    static constexpr int64_t kMinGuess = 64 * 1024;

    TStream& f_stream;
    TMemoryStream* f_memory;
    int64_t f_limit;
    int64_t f_guess;
    int64_t f_written = 0;
    std::vector<uint8_t> f_chunk;
};

// Inflates the zlib-format data of `size` bytes at `packed` into the target.
void inflate_into(const uint8_t* packed, int64_t size, InflateTarget& target) {
    ZlibState<InflateKind> state;
    z_stream& z = state.Get();
    const uint8_t* next = packed;
    int64_t left = size;
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        if (z.avail_in == 0 && left > 0) {
            const int64_t n = std::min(left, kMaxZlibInput);
            z.next_in = const_cast<Bytef*>(next);
            z.avail_in = static_cast<uInt>(n);
            next += n;
            left -= n;
        }
        uInt room = 0;
        z.next_out = target.Room(room);
        z.avail_out = room;
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR || rc == Z_STREAM_ERROR)
            throw EZDecompressionError(zlib_message(rc == Z_NEED_DICT ? Z_DATA_ERROR : rc, z));
        const int64_t produced = static_cast<int64_t>(room - z.avail_out);
        // Z_BUF_ERROR, or nothing more to read while the stream is not complete: cut short.
        if (rc == Z_BUF_ERROR || (rc != Z_STREAM_END && produced == 0 && z.avail_in == 0 && left == 0))
            throw EZDecompressionCutShort(zError(Z_BUF_ERROR));
        target.Commit(produced);
    }
    target.Finish();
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

std::string read_counted_string(TStream& stream) {
    const int32_t count = stream.ReadCount(2);
    std::string bytes(static_cast<size_t>(count) * 2, '\0');
    stream.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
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

void compress_stream_in_place(TStream& stream, int64_t max_size) {
    const int64_t size = stream.GetSize();
    if (size > max_size)
        throw EZCompressionError("The data to compress holds " + std::to_string(size) +
                                 " bytes, more than the " + std::to_string(max_size) +
                                 " bytes it may inflate to when it is read");
    ZlibState<DeflateKind> state;
    z_stream& z = state.Get();
    std::vector<uint8_t> out;
    std::vector<uint8_t> in(static_cast<size_t>(kReadBlock));
    std::vector<uint8_t> chunk(kZlibChunk);
    stream.SetPosition(0);
    int flush = Z_NO_FLUSH;
    do {
        const int64_t got = stream.Read(in.data(), kReadBlock);
        // Going on would replace the content with the compression of a part of it.
        if (got < 0)
            throw EReadError();
        // A short read is not the end for every stream; only a read that moves nothing is.
        flush = got == 0 ? Z_FINISH : Z_NO_FLUSH;
        z.next_in = in.data();
        z.avail_in = static_cast<uInt>(got);
        do {
            z.next_out = chunk.data();
            z.avail_out = static_cast<uInt>(chunk.size());
            const int rc = deflate(&z, flush);
            if (rc == Z_STREAM_ERROR)
                throw EZCompressionError(zlib_message(rc, z));
            out.insert(out.end(), chunk.data(), chunk.data() + (chunk.size() - z.avail_out));
        } while (z.avail_out == 0);
    } while (flush != Z_FINISH);
    replace_content(stream, out);
}

void decompress_stream_in_place(TStream& stream, int64_t max_size) {
    // The compressed bytes come out of the stream first; the stream is then filled straight from
    // the inflater and gets them back when they do not inflate.
    const std::vector<uint8_t> packed = read_whole_content(stream);
    stream.SetPosition(0);
    stream.SetSize(0);
    try {
        // Design data inflates to a few times its compressed size; the target grows beyond a guess.
        InflateTarget target(stream, max_size, static_cast<int64_t>(packed.size()) * kExpectedInflateRatio);
        inflate_into(packed.data(), static_cast<int64_t>(packed.size()), target);
    } catch (...) {
        replace_content(stream, packed);
        throw;
    }
}

void decompress_bytes_into(const uint8_t* packed, int64_t size, TStream& target, int64_t max_size) {
    target.SetPosition(0);
    target.SetSize(0);
    InflateTarget into(target, max_size, size * kExpectedInflateRatio);
    inflate_into(packed, size, into);
}

} // namespace tv
