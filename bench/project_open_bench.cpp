// Opening a project of three sails (the project read, every sail loaded from its design file and
// fitted onto its positioning with its layouts) against the least any reader of the same bytes
// could do: decipher, inflate, walk the sections and each sail's block directory, opening its
// blocks, building nothing.
#include "boat/bateau.h"
#include "boat/positioning/boat_kinds.h"
#include "boat/positioning/tri_cordes.h"
#include "boat/project/viewer_project.h"
#include "boat/sail/lmv_cipher.h"
#include "boat/sail/sail_stream.h"
#include "boat/sail/voile_sk.h"
#include "boat/voile_sk_fixtures.h"
#include "foundation/version_stream.h"
#include "scene/element_kinds.h"

#include "side_by_side.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

const t_chaine8 kStamp{'0', '3', '0', '5', '2', '0', '2', '4', '\0'};

// The project file: a support and three chord positionings, a test sail on each.
std::vector<uint8_t> three_sail_project() {
    t_TarvanoViewerProject project;
    project.f_boats.ajouter(std::make_unique<t_bateau>());
    t_bateau& boat = *project.f_boats.get_bateau(0);
    TStringList rig;
    for (const char* line : {"[GEOCOMBINATION", "nom=SUP", "]", "[GEOCHORD", "nom=A",
                             "description=(10,9.5,3.4,0.01,0,0,0,SUP,MAINSAIL,0,0,0,0,0,1)", "]", "[GEOCHORD",
                             "nom=B", "description=(9,8.5,4,0.01,0,0,0,SUP,GENOA,0,0,0,0,0,1)", "]",
                             "[GEOCHORD", "nom=C", "description=(8,7.5,3,0.01,0,0,0,,,0,0,0,0,0,1)", "]"})
        rig.Add(line);
    boat.InitialiserWithStringList(&rig, "Rig", "", false, false);
    for (int32_t i = 0; i < 3; ++i) {
        auto sail = test::sail_with_plans();
        sail->Setidentificateur("Sail " + std::to_string(i));
        boat.AjouterVoile(std::make_unique<t_elt_listeVoiles>(
            std::move(sail), std::make_unique<t_tri_Cordes>(nullptr), i, "", 0, 0, 0));
        // As the program saves a project: the sail fitted onto its positioning.
        boat.AjusterVoileSurTriangu(i, true, true, true, false);
    }
    TMemoryStream out;
    project.SaveToStream(out, kStamp, true, "03052024", "");
    return out.Bytes();
}

void skip(TStream& p_stream, int64_t p_bytes) {
    p_stream.Seek(p_bytes, soCurrent);
}

void skip_counted(TStream& p_stream) {
    skip(p_stream, p_stream.ReadInt64());
}

// Every block of a design file opened.
void walk_design(TStream& p_stream, int64_t p_size) {
    TMemoryStream design;
    design.CopyFrom(p_stream, p_size);
    design.SetPosition(0);
    t_sailStream reader(design, "", false, nullptr);
    reader.GetBlocks();
    for (int32_t i = 0; i + 1 < reader.GetBlockList().GetCount(); ++i)
        benchmark::DoNotOptimize(reader.OpenBlock(reader.GetBlockList().get_element(i).kind)->Memory());
}

// The sections of the newest form, passed over.
void walk_project(const std::vector<uint8_t>& p_file) {
    TMemoryStream file;
    file.WriteBuffer(p_file.data(), static_cast<int64_t>(p_file.size()));
    file.SetPosition(0);
    const LmvCipherKeys keys = viewer_project_cipher_keys();
    T_LmvCipher(keys.xor_key).DecodeStream(keys.key, file);
    file.SetPosition(9);
    TMemoryStream s;
    s.CopyFrom(file, file.Remaining());
    decompress_stream_in_place(s);
    s.SetPosition(0);
    for (int32_t n = s.ReadInt32(); n > 0; --n) {
        skip(s, kShortStringBytes);
        const int64_t size = s.ReadInt64();
        skip(s, size > 0 ? size : 0);
    }
    skip(s, kShortStringBytes + 1 + 3 * kShortStringBytes + 4 + 1 + 4 + 1 + 1);
    for (int32_t n = s.ReadInt32(); n > 0; --n)
        skip_counted(s);
    skip(s, kShortStringBytes + 1 + kShortStringBytes);
    for (int picture = 0; picture < 2; ++picture)
        if (s.ReadUInt8() != 0)
            skip_counted(s);
    skip(s, 4 + 1 + 4 + 1 + 1 + 1);
    for (int32_t n = s.ReadInt32(); n > 0; --n) {
        skip(s, kShortStringBytes);
        skip_counted(s);
    }
    skip(s, 1 + 4 * kShortStringBytes + 101 + 1 + 45 + 1 + 1);
    skip_counted(s);
    for (int32_t boats = s.ReadInt32(); boats > 0; --boats) {
        for (int32_t sails = s.ReadInt32(); sails > 0; --sails) {
            skip(s, 2 * kShortStringBytes);
            walk_design(s, s.ReadInt64());
            skip(s, 12 + 1 + kShortStringBytes);
            skip_counted(s);
            skip(s, 4 + kShortStringBytes);
        }
        skip_counted(s);
    }
    benchmark::DoNotOptimize(s.GetPosition());
}

// `open_over_walk`: reading the project and fitting every sail of boat 0, over the bare walk.
void BM_ProjectOpenOverWalk(benchmark::State& state) {
    ElementKindRegistry registry;
    register_boat_kinds(registry);
    ScopedElementKindRegistry scoped(registry);
    const std::vector<uint8_t> file = three_sail_project();
    bench::run_side_by_side(
        state, "open",
        [&] {
            TMemoryStream in;
            in.WriteBuffer(file.data(), static_cast<int64_t>(file.size()));
            in.SetPosition(0);
            t_TarvanoViewerProject project;
            std::string version;
            project.LoadFromStream(in, false, false, "01012000", "", version);
            t_bateau& boat = *project.f_boats.get_bateau(0);
            for (int32_t i = 0; i < boat.Getliste_voiles().GetCount(); ++i)
                boat.AjusterVoileSurTriangu(i, true, true, true, false);
        },
        "walk", [&] { walk_project(file); });
    state.counters["file_kB"] = double(file.size()) / 1024.0;
}
BENCHMARK(BM_ProjectOpenOverWalk)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace tv
