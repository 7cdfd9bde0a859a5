/*
 * Builds typed little-endian input and output on the Read, Write and Seek that the memory and file
 * streams supply. Typed values pass through ReadBuffer and WriteBuffer, which turn a short move
 * into an exception, so a caller does not get half a value. The memory stream keeps its bytes in a
 * growable buffer: small blocks live on the heap, large ones are mapped pages recycled through one
 * mutex-guarded pool shared by the process. Whole files are read through a file stream and written
 * through a temporary file and a rename, and the memory stream loads and saves files with those
 * same two functions.
 */
#include "platform/stream.h"

#include "platform/exceptions.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>
#include <utility>

namespace tv {

namespace {

// Floats travel as the bits of 32-bit and 64-bit integers, so their sizes must match exactly.
static_assert(sizeof(float) == 4 && sizeof(double) == 8, "binary formats need IEEE single and double");

// U must be unsigned. The value is put together by shifts, so the byte order of the machine does
// not matter: the bytes 34 12 (hex) give 0x34 | 0x12 << 8 = 0x1234.
template <typename U> U read_le(TStream& s) {
    uint8_t b[sizeof(U)];
    s.ReadBuffer(b, sizeof(U));
    U v = 0;
    for (size_t i = 0; i < sizeof(U); ++i)
        v = static_cast<U>(v | static_cast<U>(b[i]) << (8 * i)); // shifts promote to int
    return v;
}

// The inverse of read_le: 0x1234 goes out as 34 12, in one WriteBuffer call.
template <typename U> void write_le(TStream& s, U v) {
    uint8_t b[sizeof(U)];
    for (size_t i = 0; i < sizeof(U); ++i)
        b[i] = static_cast<uint8_t>(v >> (8 * i));
    s.WriteBuffer(b, sizeof(U));
}

// The text is copied into a string at once, because strerror may reuse its buffer on a later call.
std::string os_error_text(int err) {
    return std::strerror(err);
}

// Writes all bytes, resuming after interrupted or partial writes; false on a real failure.
bool write_all(int fd, const uint8_t* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// "a.bin" gives ".", "/a.bin" gives "/" and "/x/a.bin" gives "/x".
std::string folder_of(const std::string& file_name) {
    auto slash = file_name.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return file_name.substr(0, slash);
}

} // namespace

// ---- TStream ----

int64_t TStream::GetSize() {
    // Measured by seeking to the end, so the old position must be read first and put back
    // afterwards.
    int64_t pos = Seek(0, soCurrent);
    int64_t size = Seek(0, soEnd);
    Seek(pos, soBeginning);
    return size;
}

int64_t TStream::Remaining() {
    int64_t pos = GetPosition();
    int64_t size = GetSize();
    // A failed seek or a position past the end counts as nothing left, which makes CheckCount
    // refuse any positive count.
    return pos < 0 || size < pos ? 0 : size - pos;
}

void TStream::ReadBuffer(void* buffer, int64_t count) {
    if (count <= 0)
        return;
    const int64_t got = Read(buffer, count);
    // Read has already advanced by what it got, so that is taken off to name where the read began.
    // Asking for 4 bytes at 98 of a 100-byte memory stream gets 2 and reports 98. A result of -1
    // moved nothing and counts as 0.
    if (got != count)
        throw EReadError::At(GetPosition() - std::max<int64_t>(got, 0));
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
    if (count <= 0)
        return;
    if (Write(buffer, count) != count)
        throw EWriteError();
}

int64_t TStream::CopyFrom(TStream& source, int64_t count) {
    if (count <= 0) {
        source.SetPosition(0);
        count = source.GetSize();
    }
    constexpr int64_t block = 64 * 1024;
    // The buffer is no larger than the copy needs; 200 KiB goes through it as three blocks of 64
    // KiB and one of 8. If the source ends early, ReadBuffer raises and the blocks already written
    // stay in the destination.
    std::vector<uint8_t> buffer(static_cast<size_t>(std::min(count, block)));
    int64_t left = count;
    while (left > 0) {
        int64_t n = std::min(left, block);
        source.ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.data(), n);
        left -= n;
    }
    return count;
}

int8_t TStream::ReadInt8() {
    // The signed readers take the bits as unsigned and convert at the end, so the byte FF becomes
    // -1.
    return static_cast<int8_t>(read_le<uint8_t>(*this));
}
int16_t TStream::ReadInt16() {
    return static_cast<int16_t>(read_le<uint16_t>(*this));
}
int32_t TStream::ReadInt32() {
    return static_cast<int32_t>(read_le<uint32_t>(*this));
}
int64_t TStream::ReadInt64() {
    return static_cast<int64_t>(read_le<uint64_t>(*this));
}
uint8_t TStream::ReadUInt8() {
    return read_le<uint8_t>(*this);
}
uint16_t TStream::ReadUInt16() {
    return read_le<uint16_t>(*this);
}
uint32_t TStream::ReadUInt32() {
    return read_le<uint32_t>(*this);
}
uint64_t TStream::ReadUInt64() {
    return read_le<uint64_t>(*this);
}
float TStream::ReadSingle() {
    return std::bit_cast<float>(read_le<uint32_t>(*this));
}
double TStream::ReadDouble() {
    return std::bit_cast<double>(read_le<uint64_t>(*this));
}
bool TStream::ReadBoolean() {
    return read_le<uint8_t>(*this) != 0;
}

std::vector<uint8_t> TStream::ReadBytes(int64_t count) {
    if (count <= 0)
        return {};
    // Must come before the vector is made, or a damaged count could ask for a huge allocation.
    CheckCount(count, 1);
    std::vector<uint8_t> bytes(static_cast<size_t>(count));
    ReadBuffer(bytes.data(), count);
    return bytes;
}

void TStream::CheckCount(int64_t count, int64_t bytes_per_item) {
    if (count <= 0)
        return;
    // Divided rather than multiplied, so that no count can overflow the product.
    const int64_t per_item = std::max<int64_t>(bytes_per_item, 1);
    // The division rounds down, so a partial item does not count: with 10 bytes left and 4 per
    // item, 2 passes and 3 raises.
    if (count > Remaining() / per_item)
        throw EReadError::At(GetPosition());
}

int32_t TStream::ReadCount(int64_t bytes_per_item) {
    const int32_t count = ReadInt32();
    if (count < 0)
        throw EReadError::At(GetPosition());
    CheckCount(count, bytes_per_item);
    return count;
}

template <class T> T TStream::ReadBounded(T p_min, T p_max) {
    static_assert(std::is_same_v<T, int32_t> || std::is_same_v<T, float>);
    // Taken before the read, so that the error points at the value and not at what follows it.
    const int64_t position = GetPosition();
    T value{};
    if constexpr (std::is_same_v<T, int32_t>)
        value = ReadInt32();
    else
        value = ReadSingle();
    // Written so that a NaN fails it.
    if (!(value >= p_min && value <= p_max))
        throw EReadError::At(position);
    return value;
}

// The template body is in this source file, so other files can link only to the types instantiated
// here.
template int32_t TStream::ReadBounded<int32_t>(int32_t, int32_t);
template float TStream::ReadBounded<float>(float, float);

void TStream::WriteInt8(int8_t value) {
    write_le<uint8_t>(*this, static_cast<uint8_t>(value));
}
void TStream::WriteInt16(int16_t value) {
    write_le<uint16_t>(*this, static_cast<uint16_t>(value));
}
void TStream::WriteInt32(int32_t value) {
    write_le<uint32_t>(*this, static_cast<uint32_t>(value));
}
void TStream::WriteInt64(int64_t value) {
    write_le<uint64_t>(*this, static_cast<uint64_t>(value));
}
void TStream::WriteUInt8(uint8_t value) {
    write_le<uint8_t>(*this, value);
}
void TStream::WriteUInt16(uint16_t value) {
    write_le<uint16_t>(*this, value);
}
void TStream::WriteUInt32(uint32_t value) {
    write_le<uint32_t>(*this, value);
}
void TStream::WriteUInt64(uint64_t value) {
    write_le<uint64_t>(*this, value);
}
void TStream::WriteSingle(float value) {
    write_le<uint32_t>(*this, std::bit_cast<uint32_t>(value));
}
void TStream::WriteDouble(double value) {
    write_le<uint64_t>(*this, std::bit_cast<uint64_t>(value));
}
void TStream::WriteBoolean(bool value) {
    write_le<uint8_t>(*this, value ? 1 : 0);
}

void TStream::WriteBytes(const std::vector<uint8_t>& bytes) {
    WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

// ---- TMemoryStream ----

namespace detail {

namespace {
// Blocks from this size on are mapped pages of their own.
constexpr size_t kMappedBlock = size_t{1} << 20;

// With 4096-byte pages, 1048577 becomes 257 pages, or 1052672 bytes; an exact multiple stays as it
// is.
size_t page_rounded(size_t p_size) {
    static const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    return (p_size + page - 1) / page * page;
}

// Mapped blocks freed by streams, kept with their pages for the next large block. A fresh mapping
// costs a page fault and a zeroed page for every page the stream then writes, several times the
// inflate that fills a block, while the C library hands a freed heap block back with its pages in
// place: without this, reading 1 MiB blocks cost three times a bare inflate into a heap buffer.
// The pool keeps as much as the C library's own mapping threshold can keep on the heap.
class MappedBlockPool {
public:
    // A block of at least p_size bytes (a multiple of the page size); p_size becomes its size.
    void* Take(size_t& p_size) {
        void* kept = nullptr;
        size_t kept_size = 0;
        {
            // The lock covers only the choice. Emptying the slot makes this caller the block's
            // sole owner, so the slow mapping calls below can run without the lock.
            const std::lock_guard<std::mutex> lock(f_mutex);
            // The smallest kept block that holds the size, or else the largest, grown below.
            Kept* chosen = nullptr;
            for (Kept& k : f_kept)
                if (k.data != nullptr && (chosen == nullptr || suits_better(k.size, chosen->size, p_size)))
                    chosen = &k;
            if (chosen != nullptr) {
                kept = chosen->data;
                kept_size = chosen->size;
                *chosen = Kept{};
            }
        }
        if (kept == nullptr) {
            // Fresh pages read as zero but a recycled block still holds old bytes, so callers must
            // not count on zeros.
            void* fresh = ::mmap(nullptr, p_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (fresh == MAP_FAILED)
                throw std::bad_alloc();
            return fresh;
        }
        if (kept_size >= p_size) {
            // The caller gets the whole block and must record this size: a request for 2 MiB met
            // by a kept block of 8 MiB comes back as 8 MiB.
            p_size = kept_size;
            return kept;
        }
        void* grown = Grow(kept, kept_size, p_size);
        // The block has already left the pool, so nobody else would unmap it once growing fails.
        if (grown == nullptr) {
            ::munmap(kept, kept_size);
            throw std::bad_alloc();
        }
        return grown;
    }

    // Grows a mapped block by remapping its pages, never by copying them; null when it cannot,
    // the block left as it was.
    static void* Grow(void* p_block, size_t p_size, size_t p_new_size) {
        // The kernel may move the block to another address, after which the old pointer is
        // invalid.
        void* grown = ::mremap(p_block, p_size, p_new_size, MREMAP_MAYMOVE);
        return grown == MAP_FAILED ? nullptr : grown;
    }

    // Keeps the block in place of a smaller one, or unmaps it. A block larger than the pool keeps
    // is kept by its head: a stream writes from its start, so the pages already in place are
    // there, and the tail is often a guess never written.
    void Give(void* p_block, size_t p_size) {
        // Without MREMAP_MAYMOVE the block shrinks in place, so p_block stays valid. If that
        // fails, the size stays above the limit and the whole block is unmapped below.
        if (p_size > kLargestKept && ::mremap(p_block, p_size, kLargestKept, 0) != MAP_FAILED)
            p_size = kLargestKept;
        if (p_size <= kLargestKept) {
            const std::lock_guard<std::mutex> lock(f_mutex);
            // Empty slots have size 0 and so are filled first. With 4 and 8 MiB kept, a block of 6
            // replaces the 4, while a block of 3 is not kept.
            Kept* smallest = &f_kept[0];
            for (Kept& k : f_kept)
                if (k.size < smallest->size)
                    smallest = &k;
            if (smallest->size < p_size) {
                // After the swap these hold the displaced block, or null from an empty slot, and
                // it is unmapped once the lock is released.
                std::swap(p_block, smallest->data);
                std::swap(p_size, smallest->size);
            }
        }
        if (p_block != nullptr)
            ::munmap(p_block, p_size);
    }

private:
    // When 4 MiB are needed, 8 beats 2 because it fits, 5 beats 8 because it wastes less, and 3
    // beats 2 because it has less to grow.
    static bool suits_better(size_t p_size, size_t p_than, size_t p_needed) {
        if (p_size >= p_needed)
            return p_than < p_needed || p_size < p_than;
        return p_than < p_needed && p_size > p_than;
    }

    static constexpr size_t kBlocks = 2;
    // With two slots, the pool holds at most 64 MiB.
    static constexpr size_t kLargestKept = size_t{32} << 20;
    struct Kept {
        void* data = nullptr;
        size_t size = 0;
    };
    std::mutex f_mutex;
    std::array<Kept, kBlocks> f_kept{};
};

// Never destroyed: streams may be freed by the destructors of other static objects.
MappedBlockPool& mapped_blocks() {
    static MappedBlockPool* const pool = new MappedBlockPool();
    return *pool;
}
} // namespace

void StreamBytesFree::operator()(uint8_t* p) const {
    // The deleter's size doubles as the mark of a mapped block; 0 means the block came from
    // realloc and must go to free.
    if (mapped != 0)
        mapped_blocks().Give(p, mapped);
    else
        std::free(p);
}

// Shrinking changes only the size and keeps the block, so bytes cut off earlier are still there
// when the buffer grows again.
void StreamBytes::resize(size_t p_size) {
    if (p_size > f_capacity) {
        // Growing by at least half keeps repeated small writes from reallocating each time: at
        // capacity 1000, a request for 1001 gives 1500.
        size_t capacity = std::max(p_size, f_capacity + f_capacity / 2);
        uint8_t* old = f_data.get();
        void* grown = nullptr;
        if (capacity < kMappedBlock) {
            // A mapped block cannot get here, since its capacity is already at least kMappedBlock.
            // On failure realloc leaves the old block alone and f_data still owns it; on success
            // the old pointer is dead, so it is released and not freed again.
            grown = std::realloc(old, capacity);
            if (grown == nullptr)
                throw std::bad_alloc();
            (void)f_data.release();
        } else {
            // Mapped sizes are kept in whole pages, as the pool expects.
            capacity = page_rounded(capacity);
            const size_t mapped = f_data.get_deleter().mapped;
            if (mapped != 0) {
                grown = MappedBlockPool::Grow(old, mapped, capacity);
                if (grown == nullptr)
                    throw std::bad_alloc();
                (void)f_data.release();
            } else {
                // Take may raise capacity to the size of a recycled block, so the deleter and
                // f_capacity are set from it only afterwards.
                grown = mapped_blocks().Take(capacity);
                // A heap block is below the mapping size: the copy is small.
                if (f_size > 0)
                    std::memcpy(grown, old, f_size);
                // The old heap block must go while the deleter still says 0; with the new size set
                // first, it would be handed to the pool as mapped pages.
                f_data.reset();
            }
            f_data.get_deleter().mapped = capacity;
        }
        f_data.reset(static_cast<uint8_t*>(grown));
        f_capacity = capacity;
    }
    f_size = p_size;
}

void StreamBytes::release() {
    // The deleter needs the mapped size to give the block back, so that size is cleared only after
    // this.
    f_data.reset();
    f_data.get_deleter().mapped = 0;
    f_size = 0;
    f_capacity = 0;
}

void StreamBytes::assign(const uint8_t* p_bytes, size_t p_count) {
    // This may move or free the current block, so p_bytes must not point into this buffer.
    resize(p_count);
    if (p_count > 0)
        std::memcpy(f_data.get(), p_bytes, p_count);
}

void StreamBytes::swap(StreamBytes& p_other) noexcept {
    // Swapping the pointers swaps their deleters too, so the mapped size stays with its block.
    std::swap(f_data, p_other.f_data);
    std::swap(f_size, p_other.f_size);
    std::swap(f_capacity, p_other.f_capacity);
}

} // namespace detail

int64_t TMemoryStream::Read(void* buffer, int64_t count) {
    int64_t size = GetSize();
    if (count <= 0 || f_position < 0 || f_position >= size)
        return 0;
    int64_t n = std::min(count, size - f_position);
    std::memcpy(buffer, f_data.data() + f_position, static_cast<size_t>(n));
    f_position += n;
    return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
    int64_t end;
    // An end beyond the 64-bit range moves nothing, which WriteBuffer then reports as EWriteError.
    if (count <= 0 || f_position < 0 || __builtin_add_overflow(f_position, count, &end))
        return 0;
    const int64_t size = GetSize();
    if (end > size) {
        // Resizing leaves the new bytes undefined, hence the fill below. With size 10 and position
        // 15, writing 5 bytes makes the size 20, zeroes bytes 10 to 14 and copies into 15 to 19.
        f_data.resize(static_cast<size_t>(end));
        // A write that starts past the end leaves zeros in the gap.
        if (f_position > size)
            std::memset(f_data.data() + size, 0, static_cast<size_t>(f_position - size));
    }
    std::memcpy(f_data.data() + f_position, buffer, static_cast<size_t>(count));
    f_position = end;
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
    int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? f_position : GetSize();
    int64_t target;
    // A refused seek leaves the position as it was; a target past the end is accepted.
    if (__builtin_add_overflow(base, offset, &target) || target < 0)
        return -1;
    f_position = target;
    return f_position;
}

void TMemoryStream::SetSize(int64_t new_size) {
    if (new_size < 0)
        throw EWriteError();
    const size_t old_size = f_data.size();
    f_data.resize(static_cast<size_t>(new_size));
    // Needed even when the block does not grow, because bytes from before an earlier cut may still
    // be in it.
    if (f_data.size() > old_size)
        std::memset(f_data.data() + old_size, 0, f_data.size() - old_size);
    if (f_position > new_size)
        f_position = new_size;
}

void TMemoryStream::SetSizeUnfilled(int64_t new_size) {
    if (new_size < 0)
        throw EWriteError();
    f_data.resize(static_cast<size_t>(new_size));
    if (f_position > new_size)
        f_position = new_size;
}

void TMemoryStream::Clear() {
    // Gives the memory back, unlike SetSize(0), which keeps the block for later writes.
    f_data.release();
    f_position = 0;
}

void TMemoryStream::LoadFromStream(TStream& source) {
    source.SetPosition(0);
    int64_t size = source.GetSize();
    // Read into a buffer of its own, so the present content survives if the source raises. After
    // the swap, the old bytes are freed with this local.
    detail::StreamBytes bytes;
    bytes.resize(static_cast<size_t>(std::max<int64_t>(size, 0)));
    source.ReadBuffer(bytes.data(), size);
    f_data.swap(bytes);
    f_position = 0;
}

void TMemoryStream::SaveToStream(TStream& destination) {
    destination.WriteBuffer(f_data.data(), GetSize());
}

void TMemoryStream::LoadFromFile(const std::string& file_name) {
    // The file is read in full before the content is touched, so a failed open or read changes
    // nothing.
    const std::vector<uint8_t> bytes = read_file_bytes(file_name);
    f_data.assign(bytes.data(), bytes.size());
    f_position = 0;
}

void TMemoryStream::SaveToFile(const std::string& file_name) {
    write_file_atomically(file_name, f_data.data(), f_data.size());
}

// ---- TFileStream ----

TFileStream::TFileStream(const std::string& file_name, uint16_t mode) : f_fileName(file_name) {
    // The high byte marks creation and the low two bits choose the access. The share bits are
    // masked out: 0x0042 opens for reading and writing.
    bool create = (mode & 0xFF00) == fmCreate;
    // Keeps the descriptor from leaking into programs that this process starts.
    int flags = O_CLOEXEC;
    if (create) {
        flags |= O_RDWR | O_CREAT | O_TRUNC;
    } else {
        switch (mode & 0x0003) {
        case fmOpenWrite:
            flags |= O_WRONLY;
            break;
        case fmOpenReadWrite:
            flags |= O_RDWR;
            break;
        default:
            flags |= O_RDONLY;
            break;
        }
    }
    auto open_error = [&](int err) {
        return create ? EFOpenError::CannotCreate(file_name, os_error_text(err))
                      : EFOpenError::CannotOpen(file_name, os_error_text(err));
    };
    do {
        f_fd = ::open(file_name.c_str(), flags, 0666);
    } while (f_fd < 0 && errno == EINTR);
    if (f_fd < 0)
        throw open_error(errno);
    struct stat st {};
    // Opening a folder for reading succeeds, so it has to be refused here. The descriptor is
    // closed by hand because a constructor that throws does not run its destructor.
    if (::fstat(f_fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(f_fd);
        f_fd = -1;
        throw open_error(EISDIR);
    }
}

TFileStream::~TFileStream() {
    if (f_fd >= 0)
        ::close(f_fd);
}

int64_t TFileStream::Read(void* buffer, int64_t count) {
    if (count <= 0)
        return 0;
    auto* p = static_cast<uint8_t*>(buffer);
    int64_t done = 0;
    // One read call may return less than asked before the end, so the loop goes on until the count
    // is met, the data ends or a failure comes.
    while (done < count) {
        ssize_t r = ::read(f_fd, p + done, static_cast<size_t>(count - done));
        if (r < 0) {
            if (errno == EINTR)
                continue;
            // What moved before the failure is returned; the next read reports the failure.
            return done > 0 ? done : -1;
        }
        if (r == 0)
            break;
        done += r;
    }
    return done;
}

int64_t TFileStream::Write(const void* buffer, int64_t count) {
    if (count <= 0)
        return 0;
    auto* p = static_cast<const uint8_t*>(buffer);
    int64_t done = 0;
    while (done < count) {
        ssize_t w = ::write(f_fd, p + done, static_cast<size_t>(count - done));
        if (w < 0) {
            if (errno == EINTR)
                continue;
            // A failure shows only as a short count, which WriteBuffer turns into EWriteError.
            break;
        }
        if (w == 0)
            break;
        done += w;
    }
    return done;
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
    int whence = origin == soBeginning ? SEEK_SET : origin == soCurrent ? SEEK_CUR : SEEK_END;
    off_t r = ::lseek(f_fd, static_cast<off_t>(offset), whence);
    return r < 0 ? -1 : static_cast<int64_t>(r);
}

int64_t TFileStream::GetSize() {
    struct stat st {};
    // Asking the descriptor leaves the position alone; the seeking version is only the fallback.
    if (::fstat(f_fd, &st) != 0)
        return TStream::GetSize();
    return static_cast<int64_t>(st.st_size);
}

void TFileStream::SetSize(int64_t new_size) {
    int64_t pos = GetPosition();
    if (new_size < 0 || ::ftruncate(f_fd, static_cast<off_t>(new_size)) != 0)
        throw EWriteError();
    // ftruncate does not move the position, so it is brought back to the new end here, as in the
    // memory stream.
    if (pos > new_size)
        Seek(new_size, soBeginning);
}

// ---- whole files ----

std::vector<uint8_t> read_file_bytes(const std::string& file_name) {
    TFileStream file(file_name, fmOpenRead);
    std::vector<uint8_t> bytes;
    // The size is only a hint: a file may change while it is read, and some files report 0.
    int64_t hint = file.GetSize();
    // Reserving only saves reallocations; the loop below stops at the end of the data, whatever
    // the hint said.
    if (hint > 0)
        bytes.reserve(static_cast<size_t>(hint));
    uint8_t block[64 * 1024];
    for (;;) {
        int64_t n = file.Read(block, sizeof block);
        // The bytes gathered so far give the offset at which reading failed.
        if (n < 0)
            throw EReadError::At(static_cast<int64_t>(bytes.size()));
        if (n == 0)
            break;
        bytes.insert(bytes.end(), block, block + n);
    }
    return bytes;
}

void write_file_atomically(const std::string& file_name, const void* data, size_t size) {
    // Shared by all threads, so two saves at once get different temporary names; the process id in
    // the name separates processes.
    static std::atomic<unsigned> counter{0};
    struct stat target {};
    bool target_exists = ::stat(file_name.c_str(), &target) == 0;
    if (target_exists && S_ISDIR(target.st_mode))
        throw EFOpenError::CannotCreate(file_name, os_error_text(EISDIR));

    std::string temp_name;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // The temporary file sits beside the target because rename works only within one file
        // system.
        temp_name = file_name + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
        // O_EXCL refuses a name already in use, so another file is not overwritten; the next
        // attempt takes the next number.
        fd = ::open(temp_name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST && errno != EINTR)
            break;
    }
    if (fd < 0)
        throw EFOpenError::CannotCreate(file_name, os_error_text(errno));

    // The mode given to open is narrowed by the umask, so the target's permission bits are set
    // explicitly.
    if (target_exists)
        ::fchmod(fd, target.st_mode & 07777);
    bool ok = write_all(fd, static_cast<const uint8_t*>(data), size);
    // Saved at once, since the close below may change errno.
    int err = ok ? 0 : errno;
    // The data must reach the disk before the rename, or a power cut could leave the target's name
    // on an incomplete file.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        err = errno;
    }
    // Closes in either case, but its error counts only if nothing failed before, so the first
    // cause is the one reported.
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    // The last step that can fail: until it succeeds the target still has its old content, so
    // cleaning up means removing only the temporary file.
    if (ok && ::rename(temp_name.c_str(), file_name.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp_name.c_str());
        throw EWriteError::CannotWrite(file_name, os_error_text(err));
    }
    // The rename itself only lasts a power cut once the folder entry is on disk.
    int dir = ::open(folder_of(file_name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // By now the new content is in place under its name, so a folder that cannot be opened raises
    // nothing.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

} // namespace tv
