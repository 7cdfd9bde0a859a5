// Material mapping files (.xvm): the whole file deciphered, then each sail's panel to material
// pairs. What reads is written, read into a new list and written again: the two writes agree.
#include "fuzz_support.h"
#include "round_trip.h"

#include "boat/project/materials_mapping.h"
#include "platform/exceptions.h"
#include "platform/stream.h"

namespace {

tv::fuzz::Bytes mapping_saved(const tv::t_MaterialsMappingList& p_list) {
    tv::TMemoryStream out;
    p_list.SaveToStream(out);
    return out.Bytes();
}

// Returns false when the reader refuses the bytes. The list may then be partly filled, so callers
// must not use it.
bool mapping_loaded(tv::t_MaterialsMappingList& p_list, const uint8_t* p_data, size_t p_size) {
    tv::TMemoryStream in;
    in.WriteBuffer(p_data, static_cast<int64_t>(p_size));
    // Reading has to start at the first byte, not where the write left the position.
    in.SetPosition(0);
    try {
        p_list.LoadFromStream(in);
    } catch (const tv::Exception&) {
        return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    tv::t_MaterialsMappingList none;
    tv::t_MaterialsMappingList two;
    // The second name ends in a two-byte UTF-8 letter, so the seed also carries text outside
    // ASCII.
    for (const char* sail : {"Main", "Genoa \xC3\xA9"}) {
        auto mapping = std::make_unique<tv::t_MaterialMapping>();
        mapping->f_nomVoile = sail;
        mapping->ajouterMapping("P1", "Dacron 9");
        mapping->ajouterMapping("P2", "Kevlar");
        two.ajouter(std::move(mapping));
    }
    tv::fuzz::set_up(argc, argv, {mapping_saved(none), mapping_saved(two)});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tv::t_MaterialsMappingList list;
    // Arbitrary input may well be refused, and that is no fault.
    if (!mapping_loaded(list, data, size))
        return 0;
    const tv::fuzz::Bytes first = mapping_saved(list);
    tv::t_MaterialsMappingList again;
    // These bytes come from the program's own writer, so here a refusal is reported as a fault.
    if (!mapping_loaded(again, first.data(), first.size()))
        tv::fuzz::written_not_read("material mapping", "refused");
    // The two writes are compared with each other and not with the input, which may differ from
    // the form the writer gives.
    tv::fuzz::same_writes(first, mapping_saved(again), "material mapping");
    return 0;
}
