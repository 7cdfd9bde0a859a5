// Seam blocks read on the zone of the flat sail F1 at the stamp the first byte picks, as a plain
// seam or (high bit) a geodesic one: each end is placed again on the zone's outline by its
// disposition. What reads is written, read again and written again: the two writes agree.
//
// Below 200 inputs a second: each read places both ends on the outline and builds the seam's
// polyline on the sail (a geodesic for the geodesic kind). A five-minute run here (libFuzzer,
// sanitizers, three other programs beside it on a loaded machine) reached 37 a second.
#include "fuzz_support.h"
#include "round_trip.h"

#include "platform/exceptions.h"
#include "platform/stream.h"
#include "seams/couture_geo.h"
#include "seams/seam_fixtures.h"

#include <array>
#include <cstring>

namespace {

constexpr std::array<std::string_view, 6> kSeamStamps = {"03052024", "20092022", "01012018",
                                                         "01012004", "31052002", "01122001"};
constexpr uint8_t kGeodesic = 0x80;

struct F1Zone {
    std::unique_ptr<tv::test::SeamSail> sail = tv::test::f1_sail();
    tv::test::TestZone zone{*sail};
};

F1Zone& f1() {
    static F1Zone instance;
    return instance;
}

// The test zone logs every call asked of it, for the tests to check; kept for the whole run, the
// logs grew by every input and ran the program out of memory after some 400 000 inputs.
void forget_calls() {
    tv::test::TestZone& zone = f1().zone;
    zone.f_appels.clear();
    zone.f_tirs.clear();
    zone.f_geodesiques.clear();
}

std::unique_ptr<tv::t_couture> seam_read(tv::TStream& p_stream, const tv::t_chaine8& p_stamp,
                                         bool p_geodesic) {
    int32_t error = 0;
    if (p_geodesic)
        return tv::t_couture_Geo::loadCouturefromStream(&f1().zone, p_stream, p_stamp, false, error, false, 0,
                                                        true, true, "");
    return tv::t_couture::loadCouturefromStream(&f1().zone, p_stream, p_stamp, false, error, false, 0, true,
                                                true, "");
}

tv::fuzz::Bytes seam_written(tv::t_couture& p_seam, const tv::t_chaine8& p_stamp) {
    tv::TMemoryStream s;
    p_seam.ecrire_sur_stream(s, p_stamp, nullptr, nullptr);
    return s.Bytes();
}

// End 1 on the foot, end 2 on the leech.
tv::fuzz::Bytes seed(size_t p_stamp, bool p_geodesic) {
    tv::t_contour_zone& c = *f1().zone.Getcontour();
    tv::t_couture seam(
        &f1().zone,
        tv::test::ends(tv::test::on_projected(c, 1, 0.2f), 1, tv::test::on_projected(c, 4, 0.5f), 4), 0.0f,
        tv::t_type_courbe::parabolik, tv::kDispoContraintesDefaut, false, false, false, 0);
    tv::fuzz::Bytes bytes{static_cast<uint8_t>(p_stamp | (p_geodesic ? kGeodesic : 0))};
    const tv::fuzz::Bytes block = seam_written(seam, tv::fuzz::stamp_of(kSeamStamps[p_stamp]));
    bytes.insert(bytes.end(), block.begin(), block.end());
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    std::vector<tv::fuzz::Bytes> seeds;
    for (size_t k = 0; k < kSeamStamps.size(); ++k)
        seeds.push_back(seed(k, k % 2 == 1));
    // Kept as a regression input: in the oldest layout the first end's mode byte comes first,
    // then the corner before each end; a corner of 0x7fffffff once overflowed on reading.
    tv::fuzz::Bytes oldest = seed(kSeamStamps.size() - 1, false);
    const int32_t corner = 0x7FFFFFFF;
    std::memcpy(oldest.data() + 2, &corner, 4);
    seeds.push_back(oldest);
    tv::fuzz::set_up(argc, argv, seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    forget_calls();
    const bool geodesic = (data[0] & kGeodesic) != 0;
    const tv::t_chaine8 stamp = tv::fuzz::stamp_of(kSeamStamps[(data[0] & ~kGeodesic) % kSeamStamps.size()]);
    tv::TMemoryStream s;
    s.WriteBuffer(data + 1, static_cast<int64_t>(size - 1));
    s.SetPosition(0);
    std::unique_ptr<tv::t_couture> seam;
    try {
        seam = seam_read(s, stamp, geodesic);
    } catch (const tv::Exception&) {
        return 0;
    }
    const tv::fuzz::Bytes first = seam_written(*seam, stamp);
    tv::TMemoryStream again;
    again.WriteBuffer(first.data(), static_cast<int64_t>(first.size()));
    again.SetPosition(0);
    std::unique_ptr<tv::t_couture> reread;
    try {
        reread = seam_read(again, stamp, geodesic);
    } catch (const tv::Exception& e) {
        tv::fuzz::written_not_read("seam block", e.what());
    }
    tv::fuzz::same_writes(first, seam_written(*reread, stamp), "seam block");
    return 0;
}
