/*
 * Checks the binary form of Bezier elements, paths and lists of paths by two routes: records built
 * byte by byte are read and written back to the same bytes, and objects built through setters are
 * written, read and compared field by field. element_bytes is nested in path_bytes, which is
 * repeated behind a count to form a list, so a change of the element layout moves the sizes
 * asserted at the levels above. Damaged counts and precisions must raise a read error and leave
 * the target as it was. A stream that was just written has to be rewound with SetPosition(0)
 * before it is read.
 */
#include "curves/bezier.h"

#include "platform/exceptions.h"
#include "platform/stream.h"
#include "support/byte_builder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <climits>

namespace tv {
namespace {

using test::ByteBuilder;

// Eight characters and a terminator, nine bytes at the head of a path record. Element calls take
// the same argument, but their 125 bytes hold no stamp.
const t_chaine8 kStamp{'0', '1', '0', '2', '2', '0', '2', '0', '\0'};

// Extended forms of the values used below, by hand.
ByteBuilder& ext0(ByteBuilder& b) {
    return b.bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
}
ByteBuilder& ext1(ByteBuilder& b) {
    return b.bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F});
}
ByteBuilder& ext_minus_2_5(ByteBuilder& b) {
    return b.bytes({0, 0, 0, 0, 0, 0, 0, 0xA0, 0x00, 0xC0});
}
// This is the float 0.1f widened, not the decimal 0.1, so the value read back equals 0.1f without
// a tolerance.
ByteBuilder& ext_tenth(ByteBuilder& b) {
    return b.bytes({0, 0, 0, 0, 0, 0xCD, 0xCC, 0xCC, 0xFB, 0x3F});
}

// P0 (1, -2.5), P1 (0.1, 0), P2 (0, 0), P3 (1, 1), precision 50, straight flag stored as 1 (the
// inner points are stored as they are), end values 0, 1, -2.5, 0.1.
ByteBuilder element_bytes(int32_t p_precision = 50) {
    ByteBuilder b;
    ext1(b);
    ext_minus_2_5(b);
    ext_tenth(b);
    ext0(b);
    ext0(b);
    ext0(b);
    ext1(b);
    ext1(b);
    b.i32(p_precision).u8(1);
    ext0(b);
    ext1(b);
    ext_minus_2_5(b);
    ext_tenth(b);
    return b;
}

t_4_points element_points() {
    return {t_vect2{1, -2.5f}, {0.1f, 0}, {0, 0}, {1, 1}};
}

TEST(BezierStream, ElementRecordByHand) {
    const ByteBuilder bytes = element_bytes();
    // Eight coordinates of 10 bytes, 4 for the precision, 1 for the flag and four end values of
    // 10: 80 + 4 + 1 + 40 = 125.
    ASSERT_EQ(bytes.size(), 125u);
    auto stream = bytes.stream();
    t_element_bezier e;
    e.Lire_Stream(*stream, kStamp);
    EXPECT_EQ(stream->GetPosition(), 125);
    // The straight flag is set although P1 and P2 lie off the line from P0 to P3, so a reader that
    // placed the inner points anew would fail here.
    EXPECT_EQ(e.GetP(), element_points());
    EXPECT_EQ(e.Getprecision(), 50);
    EXPECT_TRUE(e.GetSegment());
    EXPECT_EQ(e.GetDensiteP0Av(), 0);
    EXPECT_EQ(e.GetDensiteP0Ap(), 1);
    EXPECT_EQ(e.GetDensiteP3Av(), -2.5f);
    EXPECT_EQ(e.GetDensiteP3Ap(), 0.1f);

    TMemoryStream out;
    e.ecrire_sur_stream(out, kStamp);
    EXPECT_EQ(out.Bytes(), bytes.data());
}

// Layer "A", width 1, colour (1, 2, 3), no selection: the header up to the element count, then
// `records` copies of the element record.
ByteBuilder path_bytes(int32_t count = 1, int32_t records = 1, int32_t p_precision = 50) {
    ByteBuilder b;
    b.stamp("01022020").i32(0).i32(0).u8(0).short_string("A");
    ext1(b);
    b.u8(1).u8(2).u8(3).u8(1).i32(count);
    const ByteBuilder e = element_bytes(p_precision);
    for (int32_t r = 0; r < records; ++r)
        for (uint8_t byte : e.data())
            b.u8(byte);
    return b;
}

TEST(BezierStream, PathRecordByHand) {
    const ByteBuilder bytes = path_bytes();
    // A header of 292 bytes plus one element of 125. The name takes 256 bytes whatever its length.
    ASSERT_EQ(bytes.size(), 417u);
    auto stream = bytes.stream();
    t_bezier b;
    b.Lire_Stream(*stream, kStamp);
    EXPECT_EQ(stream->GetPosition(), 417);
    EXPECT_EQ(b.GetBezierLayerIdent(), "A");
    EXPECT_EQ(b.GetWidth(), 1);
    EXPECT_EQ(b.GetCouleur(), (t_coulRGB{1, 2, 3}));
    EXPECT_TRUE(b.GetupdateTangents());
    EXPECT_FALSE(b.Getferme());
    ASSERT_EQ(b.GetCount(), 1);
    EXPECT_EQ(b.get_element(0)->GetP(), element_points());

    TMemoryStream out;
    b.ecrire_sur_stream(out, kStamp);
    EXPECT_EQ(out.Bytes(), bytes.data());
}

std::unique_ptr<t_bezier> sample_path() {
    auto path = std::make_unique<t_bezier>();
    t_bezier& b = *path;
    auto e = std::make_unique<t_element_bezier>();
    // Bit pattern 1 is the smallest positive float and 3.4e38 is close to the largest; both must
    // survive the trip through 10 bytes unchanged.
    e->SetP({t_vect2{0.1f, 1e-30f}, {3.4e38f, -7}, {std::bit_cast<float>(1u), 2}, {5, 6}});
    e->Setprecision(12);
    e->SetDensiteP0Av(0.3f);
    e->SetDensiteP3Ap(-1e-7f);
    b.ajoute(std::move(e));
    b.ajoute(std::make_unique<t_element_bezier>());
    b.get_element(1)->SetSegment(true);
    b.Getind_pt_select().ajouter(10);
    b.Getind_pt_select().ajouter(-3);
    b.Setprecision(-4);
    b.Setferme(true);
    b.SetBezierLayerIdent("Ourlet é");
    b.SetWidth(0.7f);
    b.SetCouleur({200, 0, 255});
    b.SetupdateTangents(false);
    return path;
}

// Floats are compared exactly, since widening and narrowing back loses nothing. The asserts on the
// counts protect the index loops, but a failed one leaves just this helper and the calling test
// runs on.
void expect_same_path(const t_bezier& a, const t_bezier& b) {
    ASSERT_EQ(a.GetCount(), b.GetCount());
    for (int32_t i = 0; i < a.GetCount(); ++i) {
        const t_element_bezier& x = *a.get_element(i);
        const t_element_bezier& y = *b.get_element(i);
        EXPECT_EQ(x.GetP(), y.GetP());
        EXPECT_EQ(x.Getprecision(), y.Getprecision());
        EXPECT_EQ(x.GetSegment(), y.GetSegment());
        EXPECT_EQ(x.GetDensiteP0Av(), y.GetDensiteP0Av());
        EXPECT_EQ(x.GetDensiteP3Ap(), y.GetDensiteP3Ap());
    }
    ASSERT_EQ(a.Getind_pt_select().GetCount(), b.Getind_pt_select().GetCount());
    for (int32_t i = 0; i < a.Getind_pt_select().GetCount(); ++i)
        EXPECT_EQ(a.Getind_pt_select().get_valeur(i), b.Getind_pt_select().get_valeur(i));
    EXPECT_EQ(a.Getprecision(), b.Getprecision());
    EXPECT_EQ(a.Getferme(), b.Getferme());
    EXPECT_EQ(a.GetBezierLayerIdent(), b.GetBezierLayerIdent());
    EXPECT_EQ(a.GetWidth(), b.GetWidth());
    EXPECT_EQ(a.GetCouleur(), b.GetCouleur());
    EXPECT_EQ(a.GetupdateTangents(), b.GetupdateTangents());
}

TEST(BezierStream, RoundTripsOfEveryField) {
    const auto source = sample_path();
    t_liste_bezier list;
    list.ajouter_element(sample_path());
    list.ajouter_element(std::make_unique<t_bezier>());
    TMemoryStream stream;
    list.ecrire_sur_stream(stream, kStamp);
    // The writer's stamp heads the path record.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream.Memory()) + 4, 8), "01022020");
    stream.SetPosition(0);

    t_liste_bezier back;
    back.ajouter_element(std::make_unique<t_bezier>()); // replaced
    back.Lire_Stream(stream, kStamp);
    // Nothing left over shows that reader and writer agree on the length of both paths, the empty
    // one included.
    EXPECT_EQ(stream.Remaining(), 0);
    ASSERT_EQ(back.GetCount(), 2);
    expect_same_path(*back.get_element(0), *source);
    EXPECT_EQ(back.get_element(1)->GetCount(), 0);
}

TEST(BezierStream, BadCountsAreRefusedAndNothingIsReplaced) {
    // Element count larger than the stream, negative element count, negative selection count,
    // element precisions that would sample gigabytes.
    ByteBuilder too_many = path_bytes(2, 1);
    ByteBuilder negative_elements = path_bytes(-1, 0);
    ByteBuilder negative_selection;
    negative_selection.stamp("01022020").i32(-2);
    ByteBuilder huge_selection;
    huge_selection.stamp("01022020").i32(0x7FFFFFFF);
    ByteBuilder huge_precision = path_bytes(1, 1, 200000000);
    ByteBuilder largest_precision = path_bytes(1, 1, INT32_MAX);
    // One past the bound pins the limit exactly; the accepted side is checked in the next test.
    ByteBuilder precision_past_bound = path_bytes(1, 1, kMaxBezierElementPrecision + 1);

    for (const ByteBuilder* bytes : {&too_many, &negative_elements, &negative_selection, &huge_selection,
                                     &huge_precision, &largest_precision, &precision_past_bound}) {
        // The target differs from the bad records in its name, width, colour and flags, so a
        // reader that stored header fields before it had checked the rest would be caught below.
        auto b = sample_path();
        auto stream = bytes->stream();
        try {
            b->Lire_Stream(*stream, kStamp);
            ADD_FAILURE() << "no error";
        } catch (const EReadError& err) {
            EXPECT_STREQ(err.what(), "Stream read error");
        }
        expect_same_path(*b, *sample_path());
    }

    // A list whose second path is cut short keeps its old content.
    t_liste_bezier list;
    list.ajouter_element(std::make_unique<t_bezier>());
    ByteBuilder cut;
    cut.i32(2);
    const ByteBuilder one_path = path_bytes();
    for (int copy = 0; copy < 2; ++copy)
        for (uint8_t byte : one_path.data())
            cut.u8(byte);
    std::vector<uint8_t> data = cut.data();
    // 4 + 2 * 417 bytes less one: the first path parses in full and the second fails on its last
    // byte, the latest point at which half-read content could reach the list.
    data.resize(data.size() - 1);
    TMemoryStream stream;
    stream.WriteBytes(data);
    stream.SetPosition(0);
    EXPECT_THROW(list.Lire_Stream(stream, kStamp), EReadError);
    EXPECT_EQ(list.GetCount(), 1);
    ByteBuilder huge_list;
    huge_list.i32(1000000);
    EXPECT_THROW(list.Lire_Stream(*huge_list.stream(), kStamp), EReadError);
}

TEST(BezierStream, PrecisionsUpToTheBoundAndNegativeOnesAreKept) {
    // A precision n gives n + 1 sample points: 0 gives 1, and -4 gives max(-3, 0) = 0. INT32_MIN +
    // 1 still fits in 32 bits, so the expected value does not overflow.
    for (int32_t precision : {kMaxBezierElementPrecision, 0, -4, INT32_MIN}) {
        auto stream = element_bytes(precision).stream();
        t_element_bezier e;
        e.Lire_Stream(*stream, kStamp);
        EXPECT_EQ(e.Getprecision(), precision);
        EXPECT_EQ(e.GetPolygone_precis().GetCount(), std::max(precision + 1, 0)) << precision;
    }
}

TEST(BezierStream, ThePrecisionSetterKeepsWhatTheReaderTakesBack) {
    // Where the reader throws above the bound, the setter lowers the value to it. Without that, an
    // element could be written that its own reader refuses.
    for (int32_t asked : {kMaxBezierElementPrecision, kMaxBezierElementPrecision + 1, INT32_MAX}) {
        t_element_bezier e;
        e.Setprecision(asked);
        EXPECT_EQ(e.Getprecision(), kMaxBezierElementPrecision) << asked;
        TMemoryStream stream;
        e.ecrire_sur_stream(stream, kStamp);
        stream.SetPosition(0);
        t_element_bezier back;
        back.Lire_Stream(stream, kStamp);
        EXPECT_EQ(back.Getprecision(), kMaxBezierElementPrecision) << asked;
    }
}

TEST(BezierStream, LongLayerNamesAreCut) {
    t_bezier b;
    b.SetBezierLayerIdent(std::string(300, 'x'));
    TMemoryStream stream;
    b.ecrire_sur_stream(stream, kStamp);
    // Stamp 9, selection count 4, path precision 4, closed flag 1, name 256 (a length byte and 255
    // characters), width 10, colour and updateTangents 4, element count 4: 292 bytes. A name
    // written at its full 300 characters would shift the fields after it.
    EXPECT_EQ(stream.GetSize(), 9 + 4 + 4 + 1 + 256 + 10 + 4 + 4);
    stream.SetPosition(0);
    t_bezier back;
    back.Lire_Stream(stream, kStamp);
    EXPECT_EQ(back.GetBezierLayerIdent(), std::string(255, 'x'));
}

} // namespace
} // namespace tv
