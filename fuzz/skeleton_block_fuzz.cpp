// The skeleton's design block, read with one of the stamps its rows depend on (the first byte
// picks it) and rebuilt as the reader does.
#include "fuzz_support.h"
#include "round_trip.h"

#include "platform/exceptions.h"
#include "platform/stream.h"
#include "support/test_sails.h"
#include "surface/profil.h"
#include "surface/skeleton.h"

#include <array>

namespace {

// Only the first read uses the stamp picked by the first byte; both writes and the second read use
// the first stamp of this table. Older layouts are thus tested on reading, while the agreement of
// the two writes is tested at a single layout. Input that is refused returns quietly, but a write
// that cannot be read back is reported.
constexpr std::array<std::string_view, 5> kStamps = {"03052024", "24012011", "01012003", "15062015",
                                                     "01012000"};

tv::fuzz::Bytes block(size_t p_stamp, int p_sections) {
    auto sections = std::make_unique<tv::t_Sections>();
    for (int i = 0; i < p_sections; ++i) {
        // Spreads the sections evenly strictly between 0 and 1: three of them lie at 0.25, 0.5 and
        // 0.75. With none, the loop does not run.
        const float height = static_cast<float>(i + 1) / static_cast<float>(p_sections + 1);
        auto section =
            std::make_unique<tv::t_Profil>(tv::t_vect3{0, 0, 0}, tv::t_vect3{1, 0, 0}, tv::t_vect3{0, 1, 0});
        section->SethauteurGu(height);
        section->SethauteurCh(height);
        sections->Add(std::move(section));
    }
    std::unique_ptr<tv::t_skeleton> skeleton =
        tv::test::assemble(tv::t_skeleton::CoinsParDefaut(), {}, std::move(sections));
    tv::TMemoryStream s;
    // The index itself is the first byte; being below 5, it comes through the modulo in
    // LLVMFuzzerTestOneInput unchanged.
    const uint8_t pick = static_cast<uint8_t>(p_stamp);
    s.WriteBuffer(&pick, 1);
    skeleton->ecrire_sur_stream(s, tv::fuzz::stamp_of(kStamps[p_stamp]));
    return s.Bytes();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The third seed has no section at all. The fifth stamp has no seed and is reached by changing
    // the first byte.
    tv::fuzz::set_up(argc, argv, {block(0, 3), block(1, 1), block(2, 0), block(3, 2)});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    tv::TMemoryStream s;
    s.WriteBuffer(data + 1, static_cast<int64_t>(size - 1));
    s.SetPosition(0);
    std::unique_ptr<tv::t_skeleton> sk;
    try {
        sk =
            tv::t_skeleton::loadfromStream(nullptr, s, tv::fuzz::stamp_of(kStamps[data[0] % kStamps.size()]));
    } catch (const tv::Exception&) {
        return 0;
    }
    const auto newest = tv::fuzz::stamp_of(kStamps[0]);
    auto write = [&](const tv::t_skeleton& p_sk) {
        tv::TMemoryStream w;
        p_sk.ecrire_sur_stream(w, newest);
        return w.Bytes();
    };
    const tv::fuzz::Bytes first = write(*sk);
    tv::TMemoryStream r;
    r.WriteBuffer(first.data(), static_cast<int64_t>(first.size()));
    r.SetPosition(0);
    std::unique_ptr<tv::t_skeleton> again;
    try {
        again = tv::t_skeleton::loadfromStream(nullptr, r, newest);
    } catch (const tv::Exception& e) {
        tv::fuzz::written_not_read("skeleton", e.what());
    }
    tv::fuzz::same_writes(first, write(*again), "skeleton");
    return 0;
}
