/*
 * Finds, reads, replaces and appends typed blocks in one stream, whose date stamp decides the
 * layout: the header size, whether a compression flag follows the stamp, and whether an offset
 * table stands in for the directory. A read goes through GetBlocks, which fills the block list,
 * then OpenBlock, which copies the contents out and unpacks them for a codec's reader. A write
 * builds and packs the contents in memory, removes the old block of that kind and puts the new one
 * at the directory's end. The list, stamp, header size and directory end mirror the stream, so
 * they must change together with it.
 */
#include "boat/sail/sail_stream.h"

#include "boat/sail/proprietes_voile.h"
#include "surface/skeleton.h"
#include "zones/fourreau.h"
#include "zones/plan_de_coupe.h"

#include <algorithm>
#include <limits>

namespace tv {

namespace {

// Bytes are moved in chunks of this size when a block is cut out of the stream.
constexpr int64_t kCopyChunk = 1048576;

// True when the stamp is a later date than the reference, both written as day, month, year:
// 03052024 is after 23012013 although its digits are lower. An equal date gives false, so a form
// change applies to stamps later than its reference.
bool stamp_after(std::string_view p_reference, const t_chaine8& p_stamp) {
    return date_text_is_after(p_reference, std::string_view(p_stamp.data(), p_stamp.size()));
}

// The design blocks' cipher with its keys.
void encipher(TStream& p_stream, const LmvCipherKeys& keys, bool p_encode) {
    const T_LmvCipher cipher(keys.xor_key);
    // OpenBlock has just copied into the stream and left it at its end, so it is taken back to the
    // start first.
    p_stream.Seek(0, soBeginning);
    if (p_encode)
        cipher.EncodeStream(keys.key, p_stream);
    else
        cipher.DecodeStream(keys.key, p_stream);
}

} // namespace

void check_entry_length(int32_t p_headerSize, int64_t p_length) {
    // The length includes the header: in the 5-byte form, contents of 2147483642 bytes make an
    // entry of 2147483647, the largest that passes. The -1 of the end entry passes too. The 9-byte
    // form stores an Int64 and needs no check.
    if (p_headerSize == 5 &&
        (p_length < std::numeric_limits<int32_t>::min() || p_length > std::numeric_limits<int32_t>::max()))
        throw EWriteError("The block is too long for a sail design file of this version (2 GiB at most).");
}

// ---- block list -------------------------------------------------------------------------------

t_liste_infoBlocs::t_liste_infoBlocs() {
    // The sentinel goes in at once, because the lookups below count on a list that is not empty.
    f_items.push_back(t_infoBloc{});
}

const t_infoBloc& t_liste_infoBlocs::get_element(int32_t p_index) const {
    if (p_index < 0 || p_index >= GetCount())
        throw EListError::IndexOutOfBounds(p_index);
    return f_items[static_cast<size_t>(p_index)];
}

int32_t t_liste_infoBlocs::IndexOfKind(uint8_t p_kind) const {
    // Stops short of the sentinel, so asking for kBlockEnd also falls through to the sentinel's
    // index.
    for (int32_t i = 0; i + 1 < GetCount(); ++i)
        if (f_items[static_cast<size_t>(i)].kind == p_kind)
            return i;
    return GetCount() - 1;
}

t_infoBloc t_liste_infoBlocs::GetBlockInfo(uint8_t p_kind) const {
    return f_items[static_cast<size_t>(IndexOfKind(p_kind))];
}

void t_liste_infoBlocs::SetBlockInfo(uint8_t p_kind, const t_infoBloc& p_entry) {
    const int32_t index = IndexOfKind(p_kind);
    // The sentinel's index means the kind is not listed. With kinds 0 and 1 listed, the sentinel
    // is at 2; setting kind 3 puts it at 2 and moves the sentinel to 3.
    if (index == GetCount() - 1)
        f_items.insert(f_items.end() - 1, p_entry);
    else
        f_items[static_cast<size_t>(index)] = p_entry;
}

void t_liste_infoBlocs::vider() {
    f_items.clear();
    // Without the sentinel, IndexOfKind would return -1 and GetBlockInfo would index outside the
    // vector.
    f_items.push_back(t_infoBloc{});
}

void t_liste_infoBlocs::RemoveFrom(int64_t p_position) {
    std::erase_if(f_items,
                  [&](const t_infoBloc& e) { return e.kind != kBlockEnd && e.position >= p_position; });
}

// ---- block codecs ---------------------------------------------------------------------------

TSailBlockCodec<t_skeleton> skeleton_block_codec() {
    // No empty function is set, so ReadBlock gives null for an absent or unreadable skeleton and
    // callers must test for it.
    TSailBlockCodec<t_skeleton> codec;
    codec.read = [](TStream& p_stream, ISailContext* p_sail, const t_chaine8& p_stamp, bool) {
        return t_skeleton::loadfromStream(p_sail, p_stream, p_stamp);
    };
    codec.write = [](const t_skeleton& p_skeleton, TStream& p_stream, const t_chaine8& p_stamp) {
        p_skeleton.ecrire_sur_stream(p_stream, p_stamp);
    };
    return codec;
}

TSailBlockCodec<t_fourreau> sleeve_block_codec(ISailContext* p_sail) {
    TSailBlockCodec<t_fourreau> codec;
    codec.read = [](TStream& p_stream, ISailContext* p_context, const t_chaine8& p_stamp, bool) {
        return t_fourreau::LoadFromStream(p_context, p_stream, p_stamp);
    };
    codec.write = [](const t_fourreau& p_fourreau, TStream& p_stream, const t_chaine8& p_stamp) {
        p_fourreau.ecrire_sur_stream(p_stream, p_stamp);
    };
    // Keeps the raw sail pointer, so the sail must outlive the codec. The reader above uses the
    // sail that ReadBlock passes in instead.
    codec.empty = [p_sail] { return std::make_unique<t_fourreau>(p_sail); };
    return codec;
}

TSailBlockCodec<t_proprietesVoile> sail_properties_block_codec() {
    TSailBlockCodec<t_proprietesVoile> codec;
    codec.read = [](TStream& p_stream, ISailContext*, const t_chaine8& p_stamp, bool) {
        return t_proprietesVoile::LoadPropFromStream(p_stream, p_stamp);
    };
    codec.write = [](const t_proprietesVoile& p_proprietes, TStream& p_stream, const t_chaine8& p_stamp) {
        p_proprietes.ecrire_sur_stream(p_stream, p_stamp);
    };
    codec.empty = [] { return std::make_unique<t_proprietesVoile>(); };
    return codec;
}

int32_t plan_kind_of_block(uint8_t p_kind) {
    switch (p_kind) {
    case kBlockPanels:
        return kPlanKindPanels;
    case kBlockBattens:
        return kPlanKindBattens;
    case kBlockPatches:
        return kPlanKindPatches;
    case kBlockFibres:
        return kPlanKindFibres;
    case kBlockDetails:
        return kPlanKindDetails;
    default:
        return -1;
    }
}

TSailBlockCodec<t_plan_de_coupe> plan_block_codec(ISailContext* p_sail, uint8_t p_kind) {
    // Block kinds and plan kinds are numbered differently (block 4 holds plan kind 2), so the
    // number is converted once and kept by both the reader and the empty plan.
    const int32_t kind = plan_kind_of_block(p_kind);
    TSailBlockCodec<t_plan_de_coupe> codec;
    codec.read = [kind](TStream& p_stream, ISailContext* p_context, const t_chaine8& p_stamp,
                        bool p_noYarnScript) {
        return t_plan_de_coupe::LoadPlanFromStream(p_context, kind, p_stream, p_stamp, p_noYarnScript);
    };
    codec.write = [](const t_plan_de_coupe& p_plan, TStream& p_stream, const t_chaine8& p_stamp) {
        p_plan.EcrirePlanToStream(p_stream, p_stamp, false);
    };
    codec.empty = [p_sail, kind] { return std::make_unique<t_plan_de_coupe>(p_sail, kind); };
    return codec;
}

// ---- messages -------------------------------------------------------------------------------

std::string sail_plan_name(uint8_t p_kind) {
    switch (p_kind) {
    case kBlockPanels:
        return "Panels";
    case kBlockBattens:
        return "Battens";
    case kBlockPatches:
        return "Patches";
    case kBlockFibres:
        return "Fibers";
    case kBlockDetails:
        return "Details";
    default:
        // The uint8_t is promoted to int here, so kind 7 gives the digit 7 and not a control
        // character.
        return std::to_string(p_kind);
    }
}

std::string sail_block_error_message(uint8_t p_kind) {
    std::string section;
    switch (p_kind) {
    case kBlockSkeleton:
    case kBlockSkeletonAlias:
        section = "S";
        break;
    case kBlockSleeve:
        section = "F";
        break;
    case kBlockPanelGroups:
        section = "GL";
        break;
    case kBlockMaterialGroups:
        section = "TG";
        break;
    case kBlockSailProperties:
        return "Corrupted file: Error reading file properties section! Some design information may be "
               "missing.";
    default:
        // Fibres give P-Fibers; a kind without a name gives its number, such as P-7.
        section = "P-" + sail_plan_name(p_kind);
    }
    return "Corrupted file: Error reading file section (" + section +
           ")! Some design information may be missing.";
}

// ---- the container --------------------------------------------------------------------------

t_sailStream::t_sailStream(TStream& p_stream, std::string_view p_version, bool p_compressedAndCrypted,
                           ISailContext* p_sail, const ConfigFileCiphersGroup* p_ciphers)
    : f_stream(p_stream), f_sail(p_sail),
      f_cipherKeys(p_ciphers != nullptr ? sail_design_cipher_keys(*p_ciphers) : sail_design_cipher_keys()),
      f_compressOnWrite(p_compressedAndCrypted) {
    std::copy(kSailStreamStamp.begin(), kSailStreamStamp.end(), f_stamp.begin());
    // A shorter version keeps the tail of the default: 0101 over 03052024 gives 01012024. The
    // limit of 8 leaves the closing zero byte in place.
    std::copy_n(p_version.begin(), std::min<size_t>(p_version.size(), 8), f_stamp.begin());
    // An empty stream has no stamp to read, and GetBlocks would raise on it. Marking the directory
    // as known lets a new file start from the empty list.
    f_directoryKnown = f_stream.GetSize() == 0;
}

t_sailStream::~t_sailStream() = default;

void t_sailStream::ReadStamp() {
    f_stream.Seek(0, soBeginning);
    // The stamp may follow an Int32 length or stand alone. Plain digits cannot be mistaken for a
    // length of 6 or 9, since their character codes make a far larger number.
    const int32_t form = f_stream.ReadInt32();
    t_chaine8 stamp{};
    if (form == 6) {
        char old[6];
        f_stream.ReadBuffer(old, 6);
        // The six-digit stamp has a two-digit year, taken as 19xx: 150799 becomes 15071999.
        stamp = {old[0], old[1], old[2], old[3], '1', '9', old[4], old[5], '\0'};
    } else {
        if (form != 9)
            f_stream.Seek(0, soBeginning);
        f_stream.ReadBuffer(stamp.data(), static_cast<int64_t>(stamp.size()));
    }
    // Every gate compares the stamp as a date: one that is not digits makes the file unreadable.
    try {
        // The result is dropped; the call is made for the exception, before f_stamp takes the new
        // value.
        stamp_after("01011900", stamp);
    } catch (const EConvertError&) {
        throw EReadError();
    }
    f_stamp = stamp;
}

void t_sailStream::GetBlocks() {
    if (f_directoryKnown)
        return;
    f_blocks.vider();
    ReadStamp();
    // The flag byte exists only in files later than this date. Reading it moves the stream, so the
    // start of the directory is taken afterwards.
    f_compressedBlocks = stamp_after("23012013", f_stamp) ? f_stream.ReadUInt8() != 0 : false;
    f_headerSize = stamp_after("07072002", f_stamp) ? 9 : 5;
    const int64_t start = f_stream.GetPosition();
    f_offsetTable = !stamp_after("31042001", f_stamp);
    if (f_offsetTable)
        ReadOffsetTable(start);
    else
        ReadDirectory(start);
    // Set before the message, because GetVersionText calls GetBlocks again and must return at
    // once.
    f_directoryKnown = true;
    if (stamp_after(kSailStreamStamp, f_stamp) && !f_tooNewReported) {
        // RemoveBlock has the directory read again; this keeps the message from being shown a
        // second time.
        f_tooNewReported = true;
        ShowMessage("This version of the program is too old to read this file. [Program:" +
                    std::string(kSailStreamStamp) + " / File:" + GetVersionText() + "]");
    }
}

void t_sailStream::ReadDirectory(int64_t p_start) {
    const int64_t size = f_stream.GetSize();
    int64_t position = p_start;
    // Every entry moves forward by at least a header, so the walk ends.
    for (;;) {
        // Kept up to date on each pass, so that whichever way the walk stops, the next new block
        // goes where it stopped.
        f_directoryEnd = position;
        if (position < 0 || position > size - f_headerSize)
            return;
        f_stream.Seek(position, soBeginning);
        uint8_t kind = f_stream.ReadUInt8();
        const int64_t length = f_headerSize == 9 ? f_stream.ReadInt64() : f_stream.ReadInt32();
        // A length below the header size would not carry the walk past its own header. This covers
        // the end entry's -1 and the 0 that WriteBlockContents puts in a header until the contents
        // are in place.
        if (kind == kBlockEnd || length < f_headerSize)
            return;
        if (kind == kBlockSkeletonAlias)
            kind = kBlockSkeleton;
        // A block running past the data stays listed, cut to the bytes present (reading it
        // reports the damage), and ends the directory; a new block is written over it.
        if (length > size - position) {
            f_blocks.SetBlockInfo(kind, t_infoBloc{kind, position, size - position, true});
            return;
        }
        // When a kind occurs twice, the later entry replaces the earlier one in the list.
        f_blocks.SetBlockInfo(kind, t_infoBloc{kind, position, length});
        position += length;
    }
}

void t_sailStream::ReadOffsetTable(int64_t p_start) {
    f_stream.Seek(p_start, soBeginning);
    int64_t offsets[10] = {};
    // A table cut short leaves the remaining offsets at 0, which below means no block.
    for (int64_t& offset : offsets)
        if (f_stream.Remaining() >= 4)
            offset = f_stream.ReadInt32();
    const int64_t size = f_stream.GetSize();
    f_directoryEnd = size;
    const int64_t skeleton = offsets[0], panels = offsets[1], battens = offsets[2], sleeve = offsets[3],
                  patches = offsets[4], fibres = offsets[7];
    struct Extent {
        uint8_t kind;
        int64_t offset;
        int64_t extent;
    };
    // Each extent runs to the next block in file order, where the sleeve comes last. The
    // skeleton's is an absolute difference, so it stays listed with no panels after it: offsets
    // 300 and 0 give 300.
    const Extent extents[] = {
        {kBlockSkeleton, skeleton, panels > skeleton ? panels - skeleton : skeleton - panels},
        {kBlockPanels, panels, battens - panels},
        {kBlockBattens, battens, patches - battens},
        {kBlockPatches, patches, fibres - patches},
        {kBlockFibres, fibres, sleeve - fibres},
        {kBlockSleeve, sleeve, size - sleeve},
    };
    // This form has no entry headers, so one is imagined before each block to suit OpenBlock,
    // which skips it. Panels at 400 and battens at 900 give position 395 and length 505 with the
    // 5-byte header, and reading starts at 400.
    for (const Extent& e : extents)
        if (e.offset != 0 && e.extent > 0)
            f_blocks.SetBlockInfo(e.kind,
                                  t_infoBloc{e.kind, e.offset - f_headerSize, e.extent + f_headerSize});
}

std::string t_sailStream::GetVersionText() {
    GetBlocks();
    std::string text;
    for (char c : f_stamp)
        if (c != '\0')
            text += c;
    return text;
}

std::unique_ptr<t_skeleton> t_sailStream::ReadSkeleton() {
    return ReadBlock(kBlockSkeleton, skeleton_block_codec());
}

void t_sailStream::WriteSkeleton(const t_skeleton* p_skeleton) {
    WriteBlock(kBlockSkeletonAlias, p_skeleton, skeleton_block_codec());
}

std::unique_ptr<t_proprietesVoile> t_sailStream::ReadSailProperties() {
    return ReadBlock(kBlockSailProperties, sail_properties_block_codec());
}

void t_sailStream::WriteSailProperties(const t_proprietesVoile* p_proprietes) {
    WriteBlock(kBlockSailProperties, p_proprietes, sail_properties_block_codec());
}

bool t_sailStream::IsPresent(uint8_t p_kind) {
    GetBlocks();
    if (p_kind == kBlockSkeletonAlias)
        p_kind = kBlockSkeleton;
    // An absent kind yields the sentinel, whose length of -1 gives false.
    return f_blocks.GetBlockInfo(p_kind).length > 0;
}

std::unique_ptr<TMemoryStream> t_sailStream::OpenBlock(uint8_t p_kind) {
    GetBlocks();
    if (p_kind == kBlockSkeletonAlias)
        p_kind = kBlockSkeleton;
    const t_infoBloc entry = f_blocks.GetBlockInfo(p_kind);
    auto contents = std::make_unique<TMemoryStream>();
    if (entry.length <= 0)
        return contents;
    const int64_t start = entry.position + f_headerSize;
    const int64_t size = f_stream.GetSize();
    // The oldest form gives no length: a block's reader sees everything to the end of the data.
    const int64_t count = f_offsetTable ? size - start : entry.length - f_headerSize;
    // Checked against the present size, as the stream may have shrunk since the directory was
    // read. Comparing with size - start avoids a sum that could overflow.
    if (entry.cut || start < 0 || start > size || count > size - start)
        throw EReadError::At(start);
    f_stream.Seek(start, soBeginning);
    if (count > 0)
        contents->CopyFrom(f_stream, count);
    // Undoes the writer's steps in reverse order: it compresses, then enciphers.
    if (f_compressedBlocks) {
        encipher(*contents, f_cipherKeys, false);
        decompress_stream_in_place(*contents);
    }
    contents->Seek(0, soBeginning);
    return contents;
}

void t_sailStream::WriteHeader(bool p_compress) {
    f_stream.Seek(0, soBeginning);
    f_stream.WriteBuffer(f_stamp.data(), static_cast<int64_t>(f_stamp.size()));
    if (stamp_after("23012013", f_stamp))
        f_stream.WriteUInt8(p_compress ? 1 : 0);
    f_compressedBlocks = p_compress;
    // Must be set before WriteLength, which picks the Int32 or Int64 form from it.
    f_headerSize = stamp_after("07072002", f_stamp) ? 9 : 5;
    // Points at the end entry, not past it, so the first block is written over that entry.
    f_directoryEnd = f_stream.GetPosition();
    f_stream.WriteUInt8(kBlockEnd);
    WriteLength(-1);
    f_blocks.vider();
    f_offsetTable = false;
    f_directoryKnown = true;
}

void t_sailStream::WriteLength(int64_t p_length) {
    check_entry_length(f_headerSize, p_length);
    if (f_headerSize == 9)
        f_stream.WriteInt64(p_length);
    else
        f_stream.WriteInt32(static_cast<int32_t>(p_length));
}

void t_sailStream::RemoveBlock(const t_infoBloc& p_entry) {
    const int64_t size = f_stream.GetSize();
    const int64_t to = p_entry.position;
    // Listed entries lie within the data; the stream may have shrunk since.
    const int64_t from = p_entry.length > size - to ? size : to + p_entry.length;
    std::vector<uint8_t> buffer;
    // Moves the tail down from its front, so a chunk is read before anything is written over it.
    // Removing 50 bytes at 100 from a stream of 400 moves bytes 150 to 399 down to 100 and leaves
    // 350.
    for (int64_t done = 0; from + done < size;) {
        const int64_t count = std::min(kCopyChunk, size - from - done);
        buffer.resize(static_cast<size_t>(count));
        f_stream.Seek(from + done, soBeginning);
        f_stream.ReadBuffer(buffer.data(), count);
        f_stream.Seek(to + done, soBeginning);
        f_stream.WriteBuffer(buffer.data(), count);
        done += count;
    }
    f_stream.SetSize(size - (from - to));
    // The blocks after the gap have moved, so their listed positions and the directory's end are
    // read anew.
    f_directoryKnown = false;
    GetBlocks();
}

void t_sailStream::WriteBlockContents(uint8_t p_kind, const std::function<void(TStream&)>& p_writer) {
    const uint8_t kind = p_kind == kBlockSkeletonAlias ? kBlockSkeleton : p_kind;
    const bool new_stream = f_stream.GetSize() == 0;
    // An existing file's own stamp decides its form.
    if (!new_stream)
        GetBlocks();
    if (!stamp_after("31042001", f_stamp))
        throw EWriteError("Sail design files of this version (" + GetVersionText() + ") cannot be written.");
    // An existing file keeps one form for all its blocks.
    const bool compress =
        new_stream ? f_compressOnWrite && stamp_after("23012013", f_stamp) : f_compressedBlocks;

    // The contents are made before the stream changes: a writer that fails leaves the stream,
    // and the block it was to replace, as they were.
    TMemoryStream contents;
    // The writer from WriteBlock passes f_stamp to the codec. For an existing file GetBlocks has
    // already loaded the file's own stamp, so the contents match the form of their neighbours.
    p_writer(contents);
    if (compress) {
        // A block the reader would refuse to inflate is not written.
        try {
            compress_stream_in_place(contents);
        } catch (const EZCompressionError& e) {
            throw EWriteError("The sail design block " + std::to_string(kind) +
                              " cannot be written: " + e.Message());
        }
        encipher(contents, f_cipherKeys, true);
    }
    // Worked out here because f_headerSize still has its default in a new stream until WriteHeader
    // runs, and the length must be checked before anything is written.
    const int32_t headerSize = stamp_after("07072002", f_stamp) ? 9 : 5;
    check_entry_length(headerSize, headerSize + contents.GetSize());

    if (new_stream) {
        WriteHeader(compress);
    } else {
        // A copy, not a reference: RemoveBlock rebuilds the list while still using the entry.
        const t_infoBloc existing = f_blocks.GetBlockInfo(kind);
        if (existing.length > 0)
            RemoveBlock(existing);
    }
    // Drops a cut block still listed at the directory's end, since the new block overwrites it.
    // Whole blocks start before that point and stay.
    f_blocks.RemoveFrom(f_directoryEnd);
    const int64_t position = f_directoryEnd;
    f_stream.Seek(position, soBeginning);
    f_stream.WriteUInt8(kind);
    // A placeholder, put right once the contents are in. If the copy fails, the 0 makes a later
    // walk end here and not take a partial block for a whole one.
    WriteLength(0);
    contents.Seek(0, soBeginning);
    if (contents.GetSize() > 0)
        f_stream.CopyFrom(contents, contents.GetSize());
    const int64_t end = f_stream.GetPosition();
    // With a 9-byte header at 100 and 200 bytes of contents, the end is 309 and the length 209;
    // the end entry then takes 309 to 317 and the stream is cut at 318.
    const int64_t length = end - position;
    f_stream.Seek(position, soBeginning);
    f_stream.WriteUInt8(kind);
    WriteLength(length);
    f_stream.Seek(end, soBeginning);
    f_stream.WriteUInt8(kBlockEnd);
    WriteLength(-1);
    // Cuts off what may remain beyond the end entry, such as the rest of a cut block.
    f_stream.SetSize(f_stream.GetPosition());
    f_directoryEnd = end;
    f_blocks.SetBlockInfo(kind, t_infoBloc{kind, position, length});
}

} // namespace tv
