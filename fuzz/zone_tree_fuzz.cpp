// Zone records of a panels plan, read into the 4 x 4 square zone at the stamp the first byte picks.
// Reading cuts each zone along its zone seam, places the seams on the outlines and lays the
// scripts' seams; the panels are meshed only when asked for, not by reading. What reads is written,
// read into a new square and written again: the two writes agree.
//
// Far below 200 inputs a second: each input is read twice, and every read cuts the zones and
// places and polylines every seam on them. A five-minute run here (libFuzzer, sanitizers, three
// other programs beside it on a loaded machine) reached 8 a second.
#include "fuzz_support.h"
#include "round_trip.h"

#include "platform/exceptions.h"
#include "platform/stream.h"
#include "zones/zone_fixtures.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr std::array<std::string_view, 5> kZoneStamps = {"03052024", "20092022", "01012018", "01012004",
                                                         "01122001"};

struct SquarePlan {
    SquarePlan() { plan.f_arbre_zones = tv::test::square_zone(&plan); }
    tv::t_arbre_zones& root() { return *plan.f_arbre_zones; }
    tv::t_plan_de_coupe plan{nullptr, tv::kPlanKindPanels};
};

tv::fuzz::Bytes zone_written(tv::t_arbre_zones& p_zone, const tv::t_chaine8& p_stamp) {
    tv::TMemoryStream s;
    p_zone.EcrireZoneToStream(s, p_stamp, false, nullptr, nullptr);
    return s.Bytes();
}

tv::fuzz::Bytes with_pick(size_t p_stamp, const tv::fuzz::Bytes& p_record) {
    return tv::fuzz::with_first_byte(static_cast<uint8_t>(p_stamp), p_record);
}

// The square cut along x = 2, a seam across branch A and a layer on branch B.
tv::fuzz::Bytes cut_tree(size_t p_stamp) {
    SquarePlan p;
    tv::t_arbre_zones& z = p.root();
    z.Couper_Zone(tv::test::seam_between(z, {2, 0, 0}, {2, 4, 0}), 0.02f, true);
    tv::t_arbre_zones& a = *z.Getbranche_a();
    a.ajouter_couture(tv::test::seam_between(a, {0, 1, 0}, {4, 1, 0}));
    z.Getbranche_b()->CreateNewLayer(true);
    return with_pick(p_stamp, zone_written(z, tv::fuzz::stamp_of(kZoneStamps[p_stamp])));
}

tv::fuzz::Bytes leaf(size_t p_stamp) {
    SquarePlan p;
    return with_pick(p_stamp, zone_written(p.root(), tv::fuzz::stamp_of(kZoneStamps[p_stamp])));
}

// Kept as a regression input: a mesh precision factor of -107481088 once made reading lay
// millions of stations.
tv::fuzz::Bytes huge_mesh_factor() {
    SquarePlan p;
    constexpr float kMark = 1.2345678f;
    constexpr float kHuge = -107481088.0f;
    p.root().Setfacteur_precision_maillage(kMark);
    tv::fuzz::Bytes record = zone_written(p.root(), tv::fuzz::stamp_of(kZoneStamps[0]));
    std::array<uint8_t, 4> mark{};
    std::memcpy(mark.data(), &kMark, 4);
    const auto at = std::search(record.begin(), record.end(), mark.begin(), mark.end());
    if (at != record.end())
        std::memcpy(&*at, &kHuge, 4);
    return with_pick(0, record);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    std::vector<tv::fuzz::Bytes> seeds;
    for (size_t k = 0; k < kZoneStamps.size(); ++k) {
        seeds.push_back(leaf(k));
        seeds.push_back(cut_tree(k));
    }
    seeds.push_back(huge_mesh_factor());
    tv::fuzz::set_up(argc, argv, seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const tv::t_chaine8 stamp = tv::fuzz::stamp_of(kZoneStamps[data[0] % kZoneStamps.size()]);
    tv::TMemoryStream s;
    s.WriteBuffer(data + 1, static_cast<int64_t>(size - 1));
    s.SetPosition(0);
    SquarePlan read;
    tv::fuzz::Bytes first;
    try {
        read.root().LireZoneFromStream(s, stamp, nullptr, true, false, true);
        first = zone_written(read.root(), stamp);
    } catch (const tv::Exception&) {
        // Refused on reading, or a tree the writer refuses (a zone without a meshing guide).
        return 0;
    }
    tv::TMemoryStream again;
    again.WriteBuffer(first.data(), static_cast<int64_t>(first.size()));
    again.SetPosition(0);
    SquarePlan reread;
    try {
        reread.root().LireZoneFromStream(again, stamp, nullptr, true, false, true);
    } catch (const tv::Exception& e) {
        tv::fuzz::written_not_read("zone tree", e.what());
    }
    tv::fuzz::same_writes(first, zone_written(reread.root(), stamp), "zone tree");
    return 0;
}
