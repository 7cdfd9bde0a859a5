// The container of a sail design file (.tvk): a version stamp, a compressed-blocks flag and a
// directory of typed blocks (or, in the oldest files, a table of block offsets). The container
// knows where each block is and how it is compressed and enciphered; what a block holds is read
// and written by the block's own class, through a codec handed to ReadBlock and WriteBlock.
#pragma once

#include "boat/sail/lmv_cipher.h"
#include "foundation/types.h"
#include "foundation/version_stream.h"
#include "platform/exceptions.h"
#include "platform/notifier.h"
#include "platform/stream.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

class ISailContext;
class t_fourreau;
class t_listeGroupTissu;
class t_liste_GroupeLaize;
class t_plan_de_coupe;
class t_proprietesVoile;
class t_skeleton;

// Block kinds.
constexpr uint8_t kBlockSkeleton = 0;
constexpr uint8_t kBlockPanels = 1;
constexpr uint8_t kBlockBattens = 2;
constexpr uint8_t kBlockSleeve = 3;
constexpr uint8_t kBlockPatches = 4;
constexpr uint8_t kBlockFibres = 5;
constexpr uint8_t kBlockEnd = 8;
constexpr uint8_t kBlockPanelGroups = 9;
// Asked for by the skeleton writer; stored, listed and looked up as kBlockSkeleton.
constexpr uint8_t kBlockSkeletonAlias = 10;
constexpr uint8_t kBlockMaterialGroups = 11;
constexpr uint8_t kBlockDetails = 12;
constexpr uint8_t kBlockSailProperties = 13;

// The stamp a new container gets, and the newest stamp this program reads.
inline constexpr std::string_view kSailStreamStamp = "03052024";

// One block of the directory: its kind, the offset of its entry header and the length of the
// whole entry, header included. A length read from a file that runs past the data is cut to the
// bytes present, and the entry is marked cut: reading it reports the damage, and nothing later
// adds a length that no stream holds.
struct t_infoBloc {
    uint8_t kind = kBlockEnd;
    int64_t position = -1;
    int64_t length = -1;
    bool cut = false;
    friend bool operator==(const t_infoBloc&, const t_infoBloc&) = default;
};

// The block list; it always ends with the sentinel entry (kind 8, position -1, length -1).
class t_liste_infoBlocs {
public:
    t_liste_infoBlocs();

    int32_t GetCount() const { return static_cast<int32_t>(f_items.size()); }
    // Range-checked (EListError).
    const t_infoBloc& get_element(int32_t p_index) const;
    // The first entry of that kind, else the sentinel's index.
    int32_t IndexOfKind(uint8_t p_kind) const;
    // A copy of the entry of that kind; the sentinel's values when absent.
    t_infoBloc GetBlockInfo(uint8_t p_kind) const;
    // Overwrites the entry of that kind, or inserts it just before the sentinel.
    void SetBlockInfo(uint8_t p_kind, const t_infoBloc& p_entry);
    // Removes every entry but the sentinel.
    void vider();
    // Removes the entries (not the sentinel) whose header starts at or after p_position.
    void RemoveFrom(int64_t p_position);

private:
    std::vector<t_infoBloc> f_items;
};

// How one block class is read and written.
template <class T> struct TSailBlockCodec {
    // Reads the block from a stream that holds exactly its contents, from position 0.
    std::function<std::unique_ptr<T>(TStream& p_stream, ISailContext* p_sail, const t_chaine8& p_stamp,
                                     bool p_noYarnScript)>
        read;
    // Writes the contents of the block.
    std::function<void(const T& p_object, TStream& p_stream, const t_chaine8& p_stamp)> write;
    // What a reader returns when the block is absent or unreadable; null when not given.
    std::function<std::unique_ptr<T>()> empty;
};

// The skeleton block: read with the sail and the stamp, written with the stamp; none when absent.
TSailBlockCodec<t_skeleton> skeleton_block_codec();
// The sleeve block of the sail p_sail: read with the sail and the stamp, written with the stamp; a
// new sleeve of that sail when the block is absent or unreadable.
TSailBlockCodec<t_fourreau> sleeve_block_codec(ISailContext* p_sail);

// The properties block: read and written with the stamp; default properties when the block is
// absent or unreadable.
TSailBlockCodec<t_proprietesVoile> sail_properties_block_codec();

// The plan kind a plan block holds (0 panels for kind 1, 1 battens for 2, 2 patches for 4, 3
// fibres for 5, 7 details for 12); -1 for any other block kind.
int32_t plan_kind_of_block(uint8_t p_kind);
// The plan block of that kind for the sail p_sail: read with the sail, the stamp and the
// no-yarn-script switch, written with the stamp and no seam taken as laid by hand; a new plan of
// that sail when the block is absent or unreadable.
TSailBlockCodec<t_plan_de_coupe> plan_block_codec(ISailContext* p_sail, uint8_t p_kind);

// Raises EWriteError when an entry header of p_headerSize bytes cannot hold p_length: the Int32
// lengths of the 5-byte form stop short of 2 GiB, and a length cut to 32 bits would misplace
// every later block.
void check_entry_length(int32_t p_headerSize, int64_t p_length);

// The message shown when a block of that kind cannot be read.
std::string sail_block_error_message(uint8_t p_kind);
// "Panels", "Battens", "Patches", "Fibers", "Details", or the kind's number.
std::string sail_plan_name(uint8_t p_kind);

class t_sailStream {
public:
    // p_version, when not empty, replaces the first characters of the new stamp (at most 8).
    // The stream and the sail stay owned by the caller and must outlive this object. The blocks'
    // cipher keys are taken once, from p_ciphers or, without it, from the program's settings.
    t_sailStream(TStream& p_stream, std::string_view p_version, bool p_compressedAndCrypted,
                 ISailContext* p_sail, const ConfigFileCiphersGroup* p_ciphers = nullptr);
    ~t_sailStream();
    t_sailStream(const t_sailStream&) = delete;
    t_sailStream& operator=(const t_sailStream&) = delete;

    // Reads the stamp, the flag and the directory once. A stamp that is not a date raises
    // EReadError; so does a stream too short for its stamp.
    void GetBlocks();
    // The stamp's characters up to its first zero byte (reads the directory first).
    std::string GetVersionText();
    const t_chaine8& GetStamp() const { return f_stamp; }
    bool GetCompressedBlocks() const { return f_compressedBlocks; }
    int32_t GetHeaderSize() const { return f_headerSize; }
    const t_liste_infoBlocs& GetBlockList() const { return f_blocks; }
    bool GetNoYarnScript() const { return f_noYarnScript; }
    void SetNoYarnScript(bool p_value) { f_noYarnScript = p_value; }

    // A new object read from the block of that kind; the codec's empty result when the block is
    // absent, and also, after its message has been shown, when it cannot be read.
    template <class T> std::unique_ptr<T> ReadBlock(uint8_t p_kind, const TSailBlockCodec<T>& p_codec) {
        GetBlocks();
        if (!IsPresent(p_kind))
            return empty_of(p_codec);
        try {
            std::unique_ptr<TMemoryStream> contents = OpenBlock(p_kind);
            return p_codec.read(*contents, f_sail, f_stamp, f_noYarnScript);
        } catch (const Exception&) {
            ShowMessage(sail_block_error_message(p_kind));
            return empty_of(p_codec);
        }
    }

    // Writes an object as the block of that kind, replacing a block of the same kind; nothing
    // when p_object is null.
    template <class T> void WriteBlock(uint8_t p_kind, const T* p_object, const TSailBlockCodec<T>& p_codec) {
        if (p_object == nullptr)
            return;
        WriteBlockContents(p_kind, [&](TStream& p_out) { p_codec.write(*p_object, p_out, f_stamp); });
    }

    // A new skeleton from the skeleton block; none when the block is absent or unreadable.
    std::unique_ptr<t_skeleton> ReadSkeleton();
    // Writes the skeleton block (asked for as kind 10, stored as 0); nothing when given none.
    void WriteSkeleton(const t_skeleton* p_skeleton);
    // New properties from the properties block; default properties when the block is absent or,
    // after its message, unreadable.
    std::unique_ptr<t_proprietesVoile> ReadSailProperties();
    // Writes the properties block; nothing when given none.
    void WriteSailProperties(const t_proprietesVoile* p_proprietes);

    // A new sleeve of the sail; an empty one when the block is absent or unreadable.
    std::unique_ptr<t_fourreau> ReadSleeve();
    void WriteSleeve(const t_fourreau* p_fourreau);
    // A new plan of the sail from the plan block p_kind (1, 2, 4, 5 or 12), read anew on every
    // call; an empty plan of the kind's type when absent or unreadable; none for another kind.
    std::unique_ptr<t_plan_de_coupe> ReadPlan(uint8_t p_kind);
    // Writes the plan as the block p_kind; nothing for another kind or no plan.
    void WritePlan(uint8_t p_kind, const t_plan_de_coupe* p_plan);
    // The group lists; empty lists when absent or unreadable.
    std::unique_ptr<t_liste_GroupeLaize> ReadPanelGroups();
    void WritePanelGroups(const t_liste_GroupeLaize* p_liste);
    std::unique_ptr<t_listeGroupTissu> ReadMaterialGroups();
    void WriteMaterialGroups(const t_listeGroupTissu* p_liste);

    // True when the directory lists a block of that kind with a positive length.
    bool IsPresent(uint8_t p_kind);
    // The contents of a block, deciphered and inflated, at position 0. Raises EReadError when
    // the block runs past the data, and the inflater's error when it does not inflate.
    std::unique_ptr<TMemoryStream> OpenBlock(uint8_t p_kind);
    // Writes a block whose contents p_writer puts into the stream it is given. Raises EWriteError
    // for a stamp not later than 31042001 (a form with a fixed offset table); in an existing file
    // that is the file's stamp. Raises EWriteError, leaving the stream as it was, for a block
    // whose length its entry header cannot hold (2 GiB and more in the Int32 form up to 07072002).
    void WriteBlockContents(uint8_t p_kind, const std::function<void(TStream&)>& p_writer);

private:
    template <class T> static std::unique_ptr<T> empty_of(const TSailBlockCodec<T>& p_codec) {
        return p_codec.empty ? p_codec.empty() : nullptr;
    }

    void ReadStamp();
    void ReadDirectory(int64_t p_start);
    void ReadOffsetTable(int64_t p_start);
    void WriteHeader(bool p_compress);
    void RemoveBlock(const t_infoBloc& p_entry);
    void WriteLength(int64_t p_length);

    TStream& f_stream;
    ISailContext* f_sail;
    LmvCipherKeys f_cipherKeys;
    t_chaine8 f_stamp{};
    bool f_compressOnWrite;
    bool f_compressedBlocks = false;
    t_liste_infoBlocs f_blocks;
    bool f_directoryKnown = false;
    bool f_offsetTable = false;
    bool f_tooNewReported = false;
    int32_t f_headerSize = 9;
    // Where the directory's end entry starts: the place of the next new block.
    int64_t f_directoryEnd = 0;
    bool f_noYarnScript = false;
};

} // namespace tv
