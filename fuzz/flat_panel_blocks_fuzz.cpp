// The flat panel blocks of the sail design: a flat panel, a Bezier panel, the nesting previews and
// the production details. The first byte picks the block (low bits) and the stamp (high bits);
// what reads is written, read into a new object and written again, and the two writes agree.
#include "fuzz_support.h"
#include "stream_round_trip.h"

#include "flat_panels/image_base.h"
#include "flat_panels/image_base_canvas.h"
#include "flat_panels/nesting_preview.h"
#include "flat_panels/production_details.h"
#include "platform/exceptions.h"
#include "platform/stream.h"

#include <array>
#include <functional>

namespace {

using tv::t_chaine8;
using tv::TStream;
using tv::fuzz::Bytes;

// The position in this table is stored in the first byte of each input, so reordering or inserting
// stamps changes what saved inputs mean. The dates run from newest to oldest.
constexpr std::array<std::string_view, 8> kPanelStamps = {"03052024", "20092022", "01012018", "01012013",
                                                          "01012008", "01012005", "01012003", "01122001"};

// Serves both panel kinds, as a Bezier panel is passed here through its base. The result is the
// bare block, without the byte that picks kind and stamp.
Bytes panel_block(const tv::t_ImageBase& p_panel, const t_chaine8& p_stamp) {
    tv::TMemoryStream s;
    p_panel.ecrireLaizeTostream(s, p_stamp);
    return s.Bytes();
}

// The four corners of a 10 by 10 square, in order around it; the first corner is not repeated at
// the end.
std::unique_ptr<tv::t_ImageBase> square_panel() {
    auto panel = std::make_unique<tv::t_ImageBase>();
    for (const auto& [x, y] : std::array<std::array<float, 2>, 4>{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}})
        panel->Ajoute(tv::kTipeOutline, tv::kModeOrdinary, x, y);
    panel->Setidentificateur("P1");
    panel->Setmatiere("Dacron");
    return panel;
}

// Derives the Bezier seed from the flat one, so both panel kinds start from the same outline. The
// temporary square panel is gone once the copy statement ends.
std::unique_ptr<tv::t_ImageBase_canvas> square_canvas() {
    auto canvas = tv::t_ImageBase_canvas::copie(*square_panel(), false);
    canvas->LireFromTypePoint(false, false);
    return canvas;
}

// One kind of block under test. read_write reads a block from the stream and returns what it
// writes back, with the same stamp both ways; sample makes the block of a seed. Neither handles
// the leading selector byte.
struct BlockKind {
    const char* name;
    std::function<Bytes(TStream&, const t_chaine8&)> read_write;
    std::function<Bytes(const t_chaine8&)> sample;
};

// The position in the table is the kind number held in the low three bits of an input's first
// byte. New kinds belong at the end, so that saved inputs keep their meaning, and there is room
// for kKindSlots of them. The table is built once, on the first call.
const std::vector<BlockKind>& kinds() {
    static const std::vector<BlockKind> table = {
        {"flat panel",
         [](TStream& s, const t_chaine8& v) {
             // A new object for each call, so that the second read of a round trip cannot lean on
             // state left by the first.
             tv::t_ImageBase panel;
             panel.LireLaizeFromStream(s, v);
             return panel_block(panel, v);
         },
         [](const t_chaine8& v) { return panel_block(*square_panel(), v); }},
        {"Bezier panel",
         [](TStream& s, const t_chaine8& v) {
             tv::t_ImageBase_canvas panel;
             panel.LireLaizeFromStream(s, v);
             return panel_block(panel, v);
         },
         [](const t_chaine8& v) { return panel_block(*square_canvas(), v); }},
        {"nesting previews",
         [](TStream& s, const t_chaine8& v) {
             auto list = tv::t_NestingPreviewList::LoadFromStream(s, v);
             tv::TMemoryStream out;
             list->ecrire_sur_stream(out, v);
             return out.Bytes();
         },
         [](const t_chaine8& v) {
             tv::t_NestingPreviewList list;
             // One preview holding two default panels, so that the seed goes through both the
             // outer and the inner list.
             auto preview = std::make_unique<tv::t_PanelInfoListForNP>();
             preview->ajouter(std::make_unique<tv::t_PanelInfoForNP>());
             preview->ajouter(std::make_unique<tv::t_PanelInfoForNP>());
             list.ajouter(std::move(preview));
             tv::TMemoryStream out;
             list.ecrire_sur_stream(out, v);
             return out.Bytes();
         }},
        {"production details",
         [](TStream& s, const t_chaine8& v) {
             auto list = tv::t_ListeElemSailProductionDetails::LSPD_LoadFromStream(s, v);
             tv::TMemoryStream out;
             list->LSPD_ecrire_sur_stream(out, v, true);
             return out.Bytes();
         },
         [](const t_chaine8& v) {
             tv::t_ListeElemSailProductionDetails list;
             list.Setident("Details");
             auto entry = std::make_unique<tv::t_ElemSailProductionDetails>();
             entry->SetTitle("Luff tape");
             entry->SetID("LT");
             list.ajouter(std::move(entry));
             auto combo = std::make_unique<tv::t_comboElems>();
             combo->SetComboElemsName("Tapes");
             // The combination names the entry above by its ID, "LT", so the seed holds a
             // reference that matches.
             combo->GetElemIDs().Add("LT");
             list.GetListeComboElems().ajouter(std::move(combo));
             tv::TMemoryStream out;
             list.LSPD_ecrire_sur_stream(out, v, true);
             return out.Bytes();
         }},
    };
    return table;
}

// Larger than the number of kinds on purpose: a fifth kind can be added without moving the stamp's
// bits in the first byte.
constexpr size_t kKindSlots = 8;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The largest selector a seed could need is 7 + 8 * 7 = 63, which fits in the single byte. A
    // longer stamp table that no longer fits stops the build here.
    static_assert(kKindSlots * kPanelStamps.size() <= 256);
    std::vector<Bytes> seeds;
    for (size_t k = 0; k < kinds().size(); ++k)
        for (size_t v : {size_t(0), size_t(3), size_t(6)}) {
            // The inverse of the decoding in LLVMFuzzerTestOneInput. Kind 2 with stamp 3 gives 2 +
            // 8 * 3 = 26, the nesting previews under "01012013". The braces make a vector of one
            // byte with that value, not a vector of that length.
            Bytes seed{static_cast<uint8_t>(k + kKindSlots * v)};
            const Bytes block = kinds()[k].sample(tv::fuzz::stamp_of(kPanelStamps[v]));
            seed.insert(seed.end(), block.begin(), block.end());
            seeds.push_back(seed);
        }
    tv::fuzz::set_up(argc, argv, seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The size is tested first because data[0] does not exist for an empty input. Low bits from 4
    // to 7 pick no kind and are skipped.
    if (size == 0 || data[0] % kKindSlots >= kinds().size())
        return 0;
    const BlockKind& kind = kinds()[data[0] % kKindSlots];
    // Selectors past the last stamp wrap round instead of being dropped: 90 gives kind 90 % 8 = 2
    // and stamp (90 / 8) % 8 = 3, the same pair as 26.
    const t_chaine8 stamp = tv::fuzz::stamp_of(kPanelStamps[(data[0] / kKindSlots) % kPanelStamps.size()]);
    // The selector byte is left out, so the reader sees only the block. The same stamp serves each
    // read and write, which keeps the two writes comparable.
    tv::fuzz::check_stream_round_trip(data + 1, size - 1, kind.name,
                                      [&](tv::TMemoryStream& p_s) { return kind.read_write(p_s, stamp); });
    return 0;
}
