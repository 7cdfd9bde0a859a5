// The curves' own records: a Bezier element, a Bezier path, a list of paths, the lettering marks
// of a panel, and a seam's curve by its kind tag (parabolic, cubic, Bezier, polar spline). The
// first byte picks the record (low bits) and the stamp (high bits); what reads is written, read
// again and written again, and the two writes agree.
#include "fuzz_support.h"
#include "stream_round_trip.h"

#include "curves/bezier.h"
#include "curves/courbe.h"
#include "curves/courbe_cubik.h"
#include "curves/courbe_parabolik.h"
#include "curves/lettering.h"
#include "platform/exceptions.h"
#include "platform/stream.h"

#include <array>
#include <functional>

namespace {

using tv::t_chaine8;
using tv::TStream;
using tv::fuzz::Bytes;

// The order is part of the input format: the first byte holds an index into this table, and the
// seeds are made with entries 0, 4 and 7. Reordering or inserting entries changes what saved
// inputs mean.
constexpr std::array<std::string_view, 8> kCurveStamps = {"03052024", "20092022", "01012018", "01012013",
                                                          "01012008", "01012005", "01012003", "01122001"};

template <class T> Bytes curve_written(const T& p_record, const t_chaine8& p_stamp) {
    tv::TMemoryStream s;
    p_record.ecrire_sur_stream(s, p_stamp);
    return s.Bytes();
}

// Control points one apart in x, with y alternating 0 and 1: element(3) holds (3,0), (4,1), (5,0),
// (6,1).
std::unique_ptr<tv::t_element_bezier> element(float p_x) {
    auto e = std::make_unique<tv::t_element_bezier>();
    for (int32_t i = 0; i < 4; ++i)
        e->set_point_controle(i, {p_x + static_cast<float>(i), static_cast<float>(i % 2)});
    return e;
}

std::unique_ptr<tv::t_bezier> path() {
    auto p = std::make_unique<tv::t_bezier>();
    p->ajoute(element(0));
    p->ajoute(element(3));
    return p;
}

// A curve read by its tag, the tag in the first Int32.
Bytes tagged_read_write(TStream& p_stream, const t_chaine8& p_stamp) {
    // CourbeFromStream takes the tag as an argument, so it is consumed here and written back ahead
    // of the curve; otherwise the second read would take the curve's first bytes for a tag.
    const int32_t tag = p_stream.ReadInt32();
    // The end points are fixed, so both reads of a round trip build the curve between the same two
    // points, those of the seed curves.
    auto curve = tv::CourbeFromStream(tag, p_stream, {0, 0, 0}, {4, 1, 0}, p_stamp);
    // A null curve becomes a read error before anything is dereferenced.
    if (!curve)
        throw tv::EReadError("no curve of that kind");
    tv::TMemoryStream s;
    s.WriteInt32(tag);
    curve->ecrire_sur_stream(s, p_stamp);
    return s.Bytes();
}

// Same layout as tagged_read_write expects. The tag must match the curve's class; nothing here
// checks it.
Bytes tagged(int32_t p_tag, const tv::t_courbe& p_curve, const t_chaine8& p_stamp) {
    tv::TMemoryStream s;
    s.WriteInt32(p_tag);
    p_curve.ecrire_sur_stream(s, p_stamp);
    return s.Bytes();
}

// read_write takes one record from the stream and returns it written again; samples gives valid
// records at a stamp, from which the seeds are made.
struct CurveKind {
    const char* name;
    std::function<Bytes(TStream&, const t_chaine8&)> read_write;
    std::function<std::vector<Bytes>(const t_chaine8&)> samples;
};

template <class T> Bytes read_then_written(TStream& p_stream, const t_chaine8& p_stamp) {
    T record;
    record.Lire_Stream(p_stream, p_stamp);
    return curve_written(record, p_stamp);
}

// A kind's position is its number in the first byte, so new kinds belong at the end.
const std::vector<CurveKind>& kinds() {
    static const std::vector<CurveKind> table = {
        {"Bezier element", read_then_written<tv::t_element_bezier>,
         [](const t_chaine8& v) { return std::vector<Bytes>{curve_written(*element(1), v)}; }},
        {"Bezier path", read_then_written<tv::t_bezier>,
         [](const t_chaine8& v) { return std::vector<Bytes>{curve_written(*path(), v)}; }},
        {"Bezier paths", read_then_written<tv::t_liste_bezier>,
         [](const t_chaine8& v) {
             tv::t_liste_bezier paths;
             paths.ajouter_element(path());
             paths.ajouter_element(path());
             return std::vector<Bytes>{curve_written(paths, v)};
         }},
        {"lettering", read_then_written<tv::t_liste_ecriture>,
         [](const t_chaine8& v) {
             tv::t_liste_ecriture marks;
             marks.AjouterEcriture("N12", {1.0f, 0.5f}, 0.25f, 0.1f, 1.0f, true);
             // The two escaped bytes are one UTF-8 letter, so a seed carries text beyond ASCII.
             marks.AjouterEcriture("SAIL \xC3\xA9", {-2.0f, 3.0f}, 0.0f, 0.3f, 0.8f, false);
             return std::vector<Bytes>{curve_written(marks, v)};
         }},
        {"seam curve", tagged_read_write,
         [](const t_chaine8& v) {
             // Only tags 0 and 1 are seeded; other tags have to come from mutation.
             return std::vector<Bytes>{tagged(0, tv::t_courbe_parabolik({0, 0, 0}, {4, 1, 0}, {0, 1, 0}), v),
                                       tagged(1, tv::t_courbe_cubik({0, 0, 0}, {4, 1, 0}, {0, 1, 0}), v)};
         }},
    };
    return table;
}

// Wider than the table, so that adding a kind leaves the stamp's part of the byte where it is.
constexpr size_t kKindSlots = 8;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static_assert(kKindSlots * kCurveStamps.size() <= 256);
    std::vector<Bytes> seeds;
    for (size_t k = 0; k < kinds().size(); ++k)
        for (size_t v : {size_t(0), size_t(4), size_t(7)})
            for (const Bytes& record : kinds()[k].samples(tv::fuzz::stamp_of(kCurveStamps[v]))) {
                // The inverse of the decoding below: kind 3 at stamp 4 gives 35, and 35 % 8 = 3,
                // 35 / 8 = 4.
                Bytes seed{static_cast<uint8_t>(k + kKindSlots * v)};
                seed.insert(seed.end(), record.begin(), record.end());
                seeds.push_back(seed);
            }
    tv::fuzz::set_up(argc, argv, seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The size is tested before data[0] is read; slots without a kind are dropped.
    if (size == 0 || data[0] % kKindSlots >= kinds().size())
        return 0;
    const CurveKind& kind = kinds()[data[0] % kKindSlots];
    // The quotient reaches 31, so it wraps: byte 100 is kind 4 with 100 / 8 = 12, stamp 4.
    const t_chaine8 stamp = tv::fuzz::stamp_of(kCurveStamps[(data[0] / kKindSlots) % kCurveStamps.size()]);
    tv::fuzz::check_stream_round_trip(data + 1, size - 1, kind.name,
                                      [&](tv::TMemoryStream& p_s) { return kind.read_write(p_s, stamp); });
    return 0;
}
