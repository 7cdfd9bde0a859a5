// Whole sail design files loaded as the program opens them: the container, then every block
// through the sail's loader (skeleton, sleeve, the five plans with their zone trees, the group
// lists and the properties), the surfaces rebuilt. What loads is written, loaded into a new sail
// and written again: the two writes agree.
//
// Loading rebuilds the sail's mould and places every seam of every plan, so an input costs far
// more than one block read alone; the seeds are small sails with a small mould for that reason.
// Two fresh runs, each on a core of its own of an otherwise quiet machine (libFuzzer, sanitizers),
// went 58 and 53 inputs a second over thirty minutes, and one beside thirteen other fuzz programs
// 45: the rate follows what the corpus grows, sails holding UV leech seams (a clew-to-luff geodesic
// each) and seams that miss the surface (each sample searched for) being the slow ones. A run is
// the sail itself: the mould built for the first plan about a fifth, the geodesics a sixth, ASan's
// allocator a seventh. With the 66-patch mould of the sail tests the first minutes gave 15.
#include "fuzz_support.h"
#include "round_trip.h"

#include "boat/sail/voile_sk.h"
#include "boat/voile_sk_fixtures.h"
#include "platform/exceptions.h"
#include "platform/stream.h"
#include "seams/couture.h"
#include "surface/groupe_tissu.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"
#include "zones/zone_fixtures.h"

namespace {

tv::fuzz::Bytes design_of(const tv::t_VoileSk& p_sail, bool p_compressed, const std::string& p_version) {
    tv::TMemoryStream s;
    p_sail.Ecrire_StreamVoile(s, p_compressed, p_version);
    return s.Bytes();
}

// The sail of the sail tests with no induced sections between its foot and head: a mould of 6
// patches where that sail has 66, so that reading reaches the bytes instead of meshing the mould.
// Induced sections are one flag away.
std::unique_ptr<tv::t_VoileSk> light_sail() {
    auto sail = tv::test::sail_with_plans();
    sail->Getskeleton()->SetAjouteProfilesInduits(false);
    sail->invaliderVSk(true, false);
    return sail;
}

std::unique_ptr<tv::t_VoileSk> seamed_sail() {
    auto sail = light_sail();
    tv::t_arbre_zones& coupe = *sail->GetPlanDeCoupe()->Getarbre_zones();
    coupe.ajouter_couture(tv::test::seam_between(coupe, {-6, 4, 0}, {1, 4, 0}));
    tv::t_arbre_zones& lattes = *sail->GetPlanDeLattes()->Getarbre_zones();
    auto batten = tv::test::seam_between(lattes, {-6, 6, 0}, {1, 6, 0});
    batten->SetTypeCouture(tv::t_TypeCouture::H_Batten);
    lattes.ajouter_couture(std::move(batten));
    sail->invaliderVSk(true, false);
    tv::t_groupTissu group;
    group.nom = "A";
    group.tissu = "Dacron";
    sail->GetListeGroupeTissu()->Ajouter(group);
    return sail;
}

// Loads with every part, the sleeve active and the fibre plan allowed; false when refused.
bool load(tv::t_VoileSk& p_sail, const uint8_t* p_data, size_t p_size) {
    tv::TMemoryStream s;
    s.WriteBuffer(p_data, static_cast<int64_t>(p_size));
    s.SetPosition(0);
    return p_sail.Charger_Voile(s, tv::t_OptionChargementVoile::Toutes(), false, true, true, true, false);
}

} // namespace

// Each input builds and frees meshes, seam samples and geodesics by the tens of megabytes. Behind
// ASan's default 256 MB quarantine of freed memory every input ran on memory no cache held: 123
// inputs replayed in 6.8 s with it and 3.8 s with 16 MB. A block freed stays poisoned until
// 16 MB more has been freed, which still outlasts the reading of a seam or a zone.
// ASan also handed the free pages of its heap back to the system every few seconds, and each input
// then faulted them in again: 300 inputs replayed on one core took 17 s of processor time with it
// and 14.5 s without, for some 20 MB more held.
// Nor does ASan record where each block was allocated and freed: walking and storing those stacks
// for the hundreds of thousands of blocks of a sail took some 7 % of a run (280 inputs replayed on
// one core: 6.8 s with them, 6.3 s without). A report then lacks the allocation and free stacks of
// the block it names, not the fault; replaying the input with ASAN_OPTIONS=malloc_context_size=30
// gives them back. None of these settings changes what ASan detects.
extern "C" const char* __asan_default_options() { // NOLINT(bugprone-reserved-identifier)
    return "quarantine_size_mb=16:allocator_release_to_os_interval_ms=-1:malloc_context_size=0";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // libFuzzer's entropic schedule counts, for each feature a run touches, whether it is one of the
    // rare ones, by a linear search of a list that holds every feature seen by at most this many
    // inputs (255 by default). A sail load touches some 40 000 features, thousands of them rare in a
    // young corpus: the search took a quarter of a run, and nearly half while a corpus is loaded. At
    // 32 the schedule still favours the inputs that reach rare code; two fresh eight-minute runs on
    // one core ran 7 703 inputs at 255 and 8 983 at 32.
    tv::fuzz::default_option(argc, argv, "-entropic_feature_frequency_threshold=32");
    const auto plain = light_sail();
    const auto seamed = seamed_sail();
    tv::fuzz::set_up(argc, argv,
                     {design_of(*plain, false, ""), design_of(*seamed, false, ""),
                      design_of(*seamed, true, ""), design_of(*seamed, false, "01012010")});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tv::fuzz::Bytes first;
    try {
        tv::t_VoileSk sail;
        if (!load(sail, data, size))
            return 0;
        first = design_of(sail, false, "");
    } catch (const tv::Exception&) {
        return 0;
    }
    tv::t_VoileSk again;
    try {
        if (!load(again, first.data(), first.size()))
            tv::fuzz::written_not_read("sail load", "refused");
    } catch (const tv::Exception& e) {
        tv::fuzz::written_not_read("sail load", e.what());
    }
    tv::fuzz::same_writes(first, design_of(again, false, ""), "sail load");
    return 0;
}
