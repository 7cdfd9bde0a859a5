// Byte streams: the abstract stream, a memory stream and a file stream, with little-endian
// readers and writers of the fixed-width values that every binary format of the program uses.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {

namespace detail {
// The bytes of a memory stream, left unwritten as they are gained: the stream writes or zeroes
// them itself, so that a large write does not first pay for a fill it overwrites at once. Large
// blocks are mapped pages of their own and grow by remapping them, never by copying: realloc
// alone does that only while the C library serves the block by mapping, and it stops once freed
// blocks of that size have raised its mapping threshold, after which every growth of a block
// inflated in place copied it whole. Freed mapped blocks go back to a small pool for the next
// large block, pages and all, as the C library keeps its freed heap blocks.
// Frees a block of the C library's heap, or gives a mapped one back to the pool.
struct StreamBytesFree {
    size_t mapped = 0;
    void operator()(uint8_t* p) const;
};

class StreamBytes {
public:
    uint8_t* data() { return f_data.get(); }
    const uint8_t* data() const { return f_data.get(); }
    size_t size() const { return f_size; }
    // Bytes past the old size hold nothing defined until written.
    void resize(size_t p_size);
    void release();
    void assign(const uint8_t* p_bytes, size_t p_count);
    void swap(StreamBytes& p_other) noexcept;

private:
    std::unique_ptr<uint8_t, StreamBytesFree> f_data;
    size_t f_size = 0;
    size_t f_capacity = 0;
};
} // namespace detail

enum TSeekOrigin : int { soBeginning = 0, soCurrent = 1, soEnd = 2 };

class TStream {
public:
    virtual ~TStream() = default;
    TStream() = default;
    TStream(const TStream&) = delete;
    TStream& operator=(const TStream&) = delete;

    // Moves up to count bytes and returns how many moved; 0 at the end of the data, -1 when the
    // stream cannot be read (a failure must not pass for the end of the data).
    virtual int64_t Read(void* buffer, int64_t count) = 0;
    virtual int64_t Write(const void* buffer, int64_t count) = 0;
    // Returns the new position, or -1 when the stream cannot go there.
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
    virtual int64_t GetSize();
    virtual void SetSize(int64_t new_size) = 0;

    int64_t GetPosition() { return Seek(0, soCurrent); }
    void SetPosition(int64_t position) { Seek(position, soBeginning); }
    // Bytes between the position and the end; what a reader checks a count from a file against.
    int64_t Remaining();

    // Raise EReadError / EWriteError when fewer bytes move than asked.
    void ReadBuffer(void* buffer, int64_t count);
    void WriteBuffer(const void* buffer, int64_t count);

    // Copies count bytes from the source's position; a count of 0 or less copies the whole
    // source from its start. Returns the number of bytes copied.
    int64_t CopyFrom(TStream& source, int64_t count);

    int8_t ReadInt8();
    int16_t ReadInt16();
    int32_t ReadInt32();
    int64_t ReadInt64();
    uint8_t ReadUInt8();
    uint16_t ReadUInt16();
    uint32_t ReadUInt32();
    uint64_t ReadUInt64();
    float ReadSingle();
    double ReadDouble();
    // One byte; any value but 0 reads as true.
    bool ReadBoolean();
    // A 10-byte x87 extended float, rounded once to the nearest float (extended_to_float).
    float ReadExtended();
    // Reads exactly count bytes (checked against what remains before allocating).
    std::vector<uint8_t> ReadBytes(int64_t count);

    // Counts read from a file decide what a reader allocates, so every count is checked against
    // the bytes that remain before anything is allocated.
    // Raises EReadError when count items of bytes_per_item bytes each (at least 1) cannot
    // remain in the stream; a count of 0 or less passes, its meaning being the format's.
    void CheckCount(int64_t count, int64_t bytes_per_item);
    // Reads a signed 32-bit count of items that follow and checks it with CheckCount; a negative
    // count raises EReadError too. Formats that give a negative count a meaning of its own read
    // it with ReadInt32 and check it with CheckCount.
    int32_t ReadCount(int64_t bytes_per_item);
    // Reads a value from a file that sizes memory or a loop without counting bytes that follow (a
    // sample count, a precision, a factor that multiplies into a count, a length), which
    // CheckCount cannot judge: it must lie within [p_min, p_max], bounds that each format names
    // as constants from what it needs. Beyond them, and for a float that is not a number,
    // EReadError at the value's position. T is int32_t (read as Int32) or float (as Single).
    template <class T> T ReadBounded(T p_min, T p_max);

    void WriteInt8(int8_t value);
    void WriteInt16(int16_t value);
    void WriteInt32(int32_t value);
    void WriteInt64(int64_t value);
    void WriteUInt8(uint8_t value);
    void WriteUInt16(uint16_t value);
    void WriteUInt32(uint32_t value);
    void WriteUInt64(uint64_t value);
    void WriteSingle(float value);
    void WriteDouble(double value);
    // Writes 1 for true and 0 for false.
    void WriteBoolean(bool value);
    // The value widened exactly to a 10-byte x87 extended float (float_to_extended).
    void WriteExtended(float value);
    void WriteBytes(const std::vector<uint8_t>& bytes);
};

// A stream held in memory. Positions beyond the end are allowed: writing there fills the gap
// with zero bytes, reading there moves nothing.
class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t GetSize() override { return static_cast<int64_t>(f_data.size()); }
    // Grows with zero bytes or cuts; a position left beyond the new end moves to the end.
    void SetSize(int64_t new_size) override;
    // The same, except that the bytes gained hold nothing defined until they are written: for a
    // writer that fills them at once through Memory() (the inflater), and which a zero fill would
    // only slow down.
    void SetSizeUnfilled(int64_t new_size);

    void Clear();
    // Direct access to the bytes, valid until the next change of size.
    uint8_t* Memory() { return f_data.data(); }
    const uint8_t* Memory() const { return f_data.data(); }
    std::vector<uint8_t> Bytes() const { return {f_data.data(), f_data.data() + f_data.size()}; }

    // Replaces the content with the whole of the source (from its start); position 0 afterwards.
    void LoadFromStream(TStream& source);
    // Writes the whole content to the destination at its position.
    void SaveToStream(TStream& destination);
    void LoadFromFile(const std::string& file_name);
    // Writes through a temporary file renamed over the target, so the old file survives a failure.
    void SaveToFile(const std::string& file_name);

private:
    detail::StreamBytes f_data;
    int64_t f_position = 0;
};

// Open modes of TFileStream. The share flags are accepted for callers that pass them and
// have no effect: files are not locked against other processes here.
constexpr uint16_t fmCreate = 0xFF00;
constexpr uint16_t fmOpenRead = 0x0000;
constexpr uint16_t fmOpenWrite = 0x0001;
constexpr uint16_t fmOpenReadWrite = 0x0002;
constexpr uint16_t fmShareExclusive = 0x0010;
constexpr uint16_t fmShareDenyWrite = 0x0020;
constexpr uint16_t fmShareDenyRead = 0x0030;
constexpr uint16_t fmShareDenyNone = 0x0040;

// A stream over an open file. fmCreate creates or empties the file and opens it for reading and
// writing; the open modes require the file to exist. Failures raise EFOpenError naming the file.
class TFileStream : public TStream {
public:
    TFileStream(const std::string& file_name, uint16_t mode);
    ~TFileStream() override;

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t GetSize() override;
    void SetSize(int64_t new_size) override;

    const std::string& GetFileName() const { return f_fileName; }

private:
    std::string f_fileName;
    int f_fd = -1;
};

// 10-byte x87 extended floats, as some binary records store their 32-bit values: 64-bit
// significand with an explicit integer bit, then 15-bit exponent (bias 16383) and sign, little-endian.
// Built from the bits, never through long double, so files read the same on every machine.
using t_extended_bytes = std::array<uint8_t, 10>;
// Exact: every float, subnormals, infinities and NaN included, has an extended form.
t_extended_bytes float_to_extended(float value);
// Rounds once, from the 64-bit significand straight to 24 bits, halves to even. Beyond the float
// range: +-infinity; below it: a subnormal or +-0. Exponent 0x7FFF: infinity when the fraction is
// zero, else NaN; an unnormal (integer bit clear, exponent not 0) reads as NaN.
float extended_to_float(const t_extended_bytes& bytes);

// Reads a whole file; raises EFOpenError when it cannot be opened and EReadError when it cannot be read.
std::vector<uint8_t> read_file_bytes(const std::string& file_name);

// Writes a whole file through a temporary file in the same folder renamed over the target: readers
// see the old content or the new one, never a part. An existing target keeps its permissions.
// Raises EFOpenError when the temporary file cannot be created and EWriteError when writing fails.
void write_file_atomically(const std::string& file_name, const void* data, size_t size);

} // namespace tv
