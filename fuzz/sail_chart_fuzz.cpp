// Sail charts: the binary form stored in projects (first byte even) and the XML chart file (odd).
#include "fuzz_support.h"

#include "boat/project/sail_chart.h"
#include "platform/exceptions.h"
#include "platform/stream.h"

namespace {

// Feeds arbitrary bytes to the two chart loaders, starting from one small sample chart saved in
// both forms. Each seed gets a leading byte whose parity sends it back to the loader matching its
// writer.
std::unique_ptr<tv::t_SailChart> sample_chart() {
    auto chart = std::make_unique<tv::t_SailChart>();
    auto zone = std::make_unique<tv::t_ZoneSailChart>();
    // The last point repeats the first, closing the contour: four points for three corners.
    for (const tv::t_vect2& p :
         {tv::t_vect2{40, 5}, tv::t_vect2{80, 5}, tv::t_vect2{80, 15}, tv::t_vect2{40, 5}}) {
        zone->f_PtsControleContour.Ajouter(p);
        // One type is added per point, keeping the two lists the same length.
        zone->f_TypePtsControleContour.ajouter(0);
    }
    zone->f_nomZone = "Code 0";
    zone->f_OffsetText = {1.5f, -2.0f};
    chart->ajouter(std::move(zone));
    chart->f_selectedZone = 0;
    return chart;
}

tv::fuzz::Bytes binary(const char* p_date) {
    tv::TMemoryStream s;
    // Zero is even, so this seed takes the stream branch.
    const uint8_t form = 0;
    s.WriteBuffer(&form, 1);
    sample_chart()->EcrireChartSurStream(s, tv::fuzz::stamp_of(p_date));
    return s.Bytes();
}

tv::fuzz::Bytes xml() {
    // An empty scratch file supplies the path that the writer then fills.
    const std::string file = tv::fuzz::scratch_file({});
    sample_chart()->SaveToXMLFile(file);
    return tv::fuzz::with_first_byte(1, tv::read_file_bytes(file));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    tv::fuzz::set_up(argc, argv, {binary("27102023"), binary("16102017"), xml()});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    tv::t_SailChart chart;
    // A tv::Exception counts as a refused input; anything else thrown escapes and ends the run.
    try {
        if (data[0] % 2 == 0) {
            tv::TMemoryStream s;
            s.WriteBuffer(data + 1, static_cast<int64_t>(size - 1));
            // Writing leaves the position at the end, so without this the loader would find
            // nothing to read.
            s.SetPosition(0);
            tv::t_chaine8 stamp{};
            chart.LoadChartFromStream(s, stamp);
        } else {
            chart.LoadFromXMLFile(tv::fuzz::scratch_file(tv::fuzz::Bytes(data + 1, data + size)));
        }
    } catch (const tv::Exception&) {
    }
    return 0;
}
