// The records of the sail design's blocks that hold no geometry of the sail: the cutting script,
// the string-sail scripts, the sleeve, the material groups, the panel group names, a slide rule,
// the yarn density tools and the batten's mechanical properties (material, section, batten). The
// first byte picks the record (low bits) and the stamp (high bits); what reads is written, read
// again and written again, and the two writes agree.
#include "fuzz_support.h"
#include "stream_round_trip.h"

#include "layout_scripts/script_slides.h"
#include "layout_scripts/tool_dpi_counter.h"
#include "platform/exceptions.h"
#include "platform/stream.h"
#include "rig/records/mech_props.h"
#include "seams/script_string_sail.h"
#include "surface/groupe_tissu.h"
#include "zones/fourreau.h"
#include "zones/groupe_laize.h"
#include "zones/script_decoupe.h"

#include <array>
#include <functional>

namespace {

using tv::t_chaine8;
using tv::TStream;
using tv::fuzz::Bytes;

// Each input selects one entry of a table of record kinds and one of the stamps below, and the
// rest of its bytes goes to that entry's read_write, which loads a record and returns what its
// writer makes of it. The round trip helper calls read_write on the input, then on its own first
// write, with the same stamp both times. The sample functions serve only the seeds, which are
// built once at start-up. The order of the stamps and of the table is part of the input format,
// because the first byte holds an index into both.
constexpr std::array<std::string_view, 8> kRecordStamps = {"03052024", "20092022", "01012018", "01012013",
                                                           "01012008", "01012005", "01012003", "01122001"};

// The write is passed in as a callable because the records do not share one signature: the cutting
// script takes an extra flag and the yarn density tools use another method name. The callable runs
// before this returns, so the lambdas may capture the stamp by reference.
template <class T, class W> Bytes written_by(const T& p_record, W p_write) {
    tv::TMemoryStream s;
    p_write(p_record, s);
    return s.Bytes();
}

// One row of the table. Both functions take the stamp, so a sample written at a stamp can be read
// back at that same stamp; the name only labels a failed round trip.
struct RecordKind {
    const char* name;
    // Reads a record and gives what the writer makes of it; tv::Exception when refused.
    std::function<Bytes(TStream&, const t_chaine8&)> read_write;
    // A record made in code, written at the stamp.
    std::function<Bytes(const t_chaine8&)> sample;
};

// Built on the first call and kept for the whole run, so references to its rows stay valid. Add a
// new kind at the end: a row put in earlier shifts the ones after it, and stored inputs would then
// pick another record. There is room for 16 rows.
const std::vector<RecordKind>& kinds() {
    static const std::vector<RecordKind> table = {
        {"cutting script",
         [](TStream& s, const t_chaine8& v) {
             auto script = tv::T_ScriptDecoupe::LoadFromStream(s, v);
             return written_by(*script, [&](const auto& r, TStream& o) { r.ecrire_sur_stream(o, v, false); });
         },
         [](const t_chaine8& v) {
             tv::T_ScriptDecoupe script;
             // Two blocks, so that the seed goes through the list with more than one element.
             script.Ajouter(std::make_unique<tv::T_BlocScriptDecoupe>());
             script.Ajouter(std::make_unique<tv::T_BlocScriptDecoupe>());
             return written_by(script, [&](const auto& r, TStream& o) { r.ecrire_sur_stream(o, v, false); });
         }},
        {"string-sail scripts",
         [](TStream& s, const t_chaine8& v) {
             tv::t_liste_ScriptStringSail list;
             list.Lire_Stream(s, v);
             return written_by(list, [&](const auto& r, TStream& o) { r.ecrire_sur_stream(o, v); });
         },
         [](const t_chaine8& v) {
             tv::t_liste_ScriptStringSail list;
             list.ajouter(std::make_unique<tv::t_ScriptStringSail>());
             return written_by(list, [&](const auto& r, TStream& o) { r.ecrire_sur_stream(o, v); });
         }},
        {"sleeve",
         [](TStream& s, const t_chaine8& v) {
             auto sleeve = tv::t_fourreau::LoadFromStream(nullptr, s, v);
             return written_by(*sleeve, [&](const auto& r, TStream& o) { r.ecrire_sur_stream(o, v); });
         },
         [](const t_chaine8& v) {
             const tv::t_fourreau sleeve(nullptr);
             return written_by(sleeve, [&](const auto& r, TStream& o) { r.ecrire_sur_stream(o, v); });
         }},
        {"material groups",
         [](TStream& s, const t_chaine8& v) {
             auto groups = tv::t_listeGroupTissu::LoadFromStream(s, v);
             return written_by(*groups, [&](const auto& r, TStream& o) { r.ecrire_sur_stream(o, v); });
         },
         [](const t_chaine8& v) {
             tv::t_listeGroupTissu groups;
             // The first group takes the default constants for its last two values and the second
             // gives its own, 10 and 20, so the seed holds both cases.
             groups.Ajouter({"Body", "Dacron 9", "White", 0x00FFFFFF, tv::kGroupTissuAlphaDefaut,
                             tv::kGroupTissuSpecDefaut});
             groups.Ajouter({"Patch", "Kevlar", "Yellow", 0x0000FFFF, 10, 20});
             return written_by(groups, [&](const auto& r, TStream& o) { r.ecrire_sur_stream(o, v); });
         }},
        {"panel group names",
         [](TStream& s, const t_chaine8& v) {
             auto groups = tv::t_liste_GroupeLaize::LoadFromStream(s, v);
             return written_by(*groups, [&](const auto& r, TStream& o) { r.ecrire_sur_stream(o, v); });
         },
         [](const t_chaine8& v) {
             tv::t_liste_GroupeLaize groups;
             groups.set_element(0, {"Upper"});
             // The two escaped bytes are the UTF-8 form of an accented e, which puts a name
             // outside ASCII through the writer and the reader.
             groups.set_element(1, {"Lower \xC3\xA9"});
             return written_by(groups, [&](const auto& r, TStream& o) { r.ecrire_sur_stream(o, v); });
         }},
        {"slide rule",
         [](TStream& s, const t_chaine8& v) {
             auto rule = tv::T_ScriptSlides::LoadFromStream(s, v);
             return written_by(*rule, [&](const auto& r, TStream& o) { r.ecrire_sur_stream(o, v); });
         },
         [](const t_chaine8& v) {
             tv::T_ScriptSlides rule;
             rule.Vider();
             return written_by(rule, [&](const auto& r, TStream& o) { r.ecrire_sur_stream(o, v); });
         }},
        {"yarn density tools",
         [](TStream& s, const t_chaine8& v) {
             tv::t_listeTools tools;
             tools.LoadFromStream(s, v);
             return written_by(tools, [&](const auto& r, TStream& o) { r.EcrireSurStream(o, v); });
         },
         [](const t_chaine8& v) {
             tv::t_listeTools tools;
             // One tool for each value of the constructor's flag, so both variants are in the
             // seed.
             tools.Ajouter(std::make_unique<tv::t_toolDPICounter>(false));
             tools.Ajouter(std::make_unique<tv::t_toolDPICounter>(true));
             return written_by(tools, [&](const auto& r, TStream& o) { r.EcrireSurStream(o, v); });
         }},
        {"batten material",
         [](TStream& s, const t_chaine8& v) {
             auto record = tv::t_MaterialMechProp::LoadFromStream(s, v);
             return written_by(*record, [&](const auto& r, TStream& o) { r.ecrire_sur_stream(o, v); });
         },
         [](const t_chaine8& v) {
             tv::t_MaterialMechProp record;
             record.f_identificateur = "Carbon";
             record.f_YoungModulusLongitudinal = 1.5e11f;
             record.f_Density = 1600.0f;
             return written_by(record, [&](const auto& r, TStream& o) { r.ecrire_sur_stream(o, v); });
         }},
        {"batten section",
         [](TStream& s, const t_chaine8& v) {
             auto record = tv::t_SectionMechProp::LoadFromStream(s, v);
             return written_by(*record, [&](const auto& r, TStream& o) { r.ecrire_sur_stream(o, v); });
         },
         [](const t_chaine8& v) {
             tv::t_SectionMechProp record;
             record.f_shape = 2;
             record.f_width = 0.03f;
             record.f_EA = 2e6f;
             return written_by(record, [&](const auto& r, TStream& o) { r.ecrire_sur_stream(o, v); });
         }},
        {"batten",
         [](TStream& s, const t_chaine8& v) {
             auto record = tv::t_BattenMechProp::LoadFromStream(s, v);
             return written_by(*record, [&](const auto& r, TStream& o) { r.ecrire_sur_stream(o, v); });
         },
         [](const t_chaine8& v) {
             tv::t_BattenMechProp record;
             record.f_identificateur = "B1";
             record.f_description = "Full batten";
             return written_by(record, [&](const auto& r, TStream& o) { r.ecrire_sur_stream(o, v); });
         }},
    };
    return table;
}

// The kind takes the low four bits of the first byte and the stamp the high four. Changing this
// number gives every stored input another meaning.
constexpr size_t kKindSlots = 16;

// The inverse of the decoding in LLVMFuzzerTestOneInput: kind 9 at stamp 6 gives 9 + 16 * 6 = 105,
// and 105 % 16 is 9 while 105 / 16 is 6. A kind of 16 or more would spill into the stamp.
uint8_t pick(size_t p_kind, size_t p_stamp) {
    return static_cast<uint8_t>(p_kind + kKindSlots * p_stamp);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // With 8 stamps the product is 128, so the cast to a byte in pick loses nothing; 17 stamps
    // would need 272 and stop the build here.
    static_assert(kKindSlots * kRecordStamps.size() <= 256);
    std::vector<Bytes> seeds;
    // Ten kinds at three stamps make 30 seeds. The other five stamps have no seed and are reached
    // when the fuzzer changes the first byte.
    for (size_t k = 0; k < kinds().size(); ++k)
        for (size_t v : {size_t(0), size_t(3), size_t(6)}) {
            Bytes seed{pick(k, v)};
            // The sample must be written at the stamp named by the byte in front of it, or the
            // seed would be read with the wrong layout.
            const Bytes record = kinds()[k].sample(tv::fuzz::stamp_of(kRecordStamps[v]));
            seed.insert(seed.end(), record.begin(), record.end());
            seeds.push_back(seed);
        }
    tv::fuzz::set_up(argc, argv, seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The size is tested first because the first byte is read right after. Slots 10 to 15 have no
    // kind and are dropped, not wrapped: 0x3C gives slot 12 and returns.
    if (size == 0 || data[0] % kKindSlots >= kinds().size())
        return 0;
    const RecordKind& kind = kinds()[data[0] % kKindSlots];
    // The high bits run from 0 to 15 over 8 stamps, so they wrap: 0x95 is 149, which gives kind 5,
    // the slide rule, and 149 / 16 = 9, hence stamp 1.
    const t_chaine8 stamp = tv::fuzz::stamp_of(kRecordStamps[(data[0] / kKindSlots) % kRecordStamps.size()]);
    tv::fuzz::check_stream_round_trip(data + 1, size - 1, kind.name,
                                      [&](tv::TMemoryStream& p_s) { return kind.read_write(p_s, stamp); });
    return 0;
}
