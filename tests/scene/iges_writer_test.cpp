/*
 * Checks the IGES text that WriteIgesFile produces, record by record. The records_of helper writes
 * the curves into a memory stream, cuts the text at CR LF and checks the width of each record,
 * while record and parameter build the expected lines with the same column layout. The tests then
 * compare the start, global, directory, parameter and terminate sections, whose sequence numbers
 * and pointers must agree with one another. Number formatting is tested apart, through
 * iges_number_text.
 */
#include "scene/iges_writer.h"

#include "platform/stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace tv {
namespace {

// Points keep the order given. The caller gets ownership, which the tests pass on to the list of
// curves.
std::unique_ptr<t_liste_vect3> polyline(std::initializer_list<t_vect3> p_points) {
    auto l = std::make_unique<t_liste_vect3>();
    for (const t_vect3& P : p_points)
        l->ajouter(P);
    return l;
}

// The records of the file, each checked to end with CR LF.
std::vector<std::string> records_of(const t_liste_courbes_iges& p_curves, const std::string& p_name) {
    TMemoryStream stream;
    WriteIgesFile(stream, p_curves, p_name);
    const std::string text(reinterpret_cast<const char*>(stream.Memory()),
                           static_cast<size_t>(stream.GetSize()));
    std::vector<std::string> records;
    size_t start = 0;
    // The loop stops once start reaches the end of the text, so the final CR LF does not yield an
    // empty record.
    while (start < text.size()) {
        const size_t end = text.find("\r\n", start);
        EXPECT_NE(end, std::string::npos);
        // EXPECT_NE does not end the function. Without this break, npos + 2 would wrap round to 1
        // and the loop would start over without end.
        if (end == std::string::npos)
            break;
        records.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    for (const std::string& r : records)
        EXPECT_EQ(r.size(), 80u) << r;
    return records;
}

// Lays out 80 columns: data padded to 72, the section letter, then the sequence number
// right-aligned in 7. The data must not exceed 72 characters, or the unsigned subtraction wraps
// and the string constructor throws.
std::string record(const std::string& p_data, char p_section, int p_sequence) {
    std::string r = p_data + std::string(72 - p_data.size(), ' ') + p_section;
    const std::string seq = std::to_string(p_sequence);
    return r + std::string(7 - seq.size(), ' ') + seq;
}

// The data fills 65 columns and the directory pointer the next 7, so record receives exactly 72
// characters and adds no padding. Data longer than 65 characters is not allowed.
std::string parameter(const std::string& p_data, int p_pointer, int p_sequence) {
    const std::string ptr = std::to_string(p_pointer);
    return record(p_data + std::string(65 - p_data.size(), ' ') + std::string(7 - ptr.size(), ' ') + ptr, 'P',
                  p_sequence);
}

TEST(IgesWriter, NoCurveGivesStartGlobalAndTerminateOnly) {
    const std::vector<std::string> r = records_of({}, "SAIL");
    // One start record, 22 global ones and the terminate record; r[n] is therefore global record n
    // for n from 1 to 22.
    ASSERT_EQ(r.size(), 1u + 22u + 1u);
    EXPECT_EQ(r[0], record("Lmv - Corvane Module - 2002", 'S', 1));
    EXPECT_EQ(r[1], record(",", 'G', 1));
    EXPECT_EQ(r[2], record(",", 'G', 2));
    EXPECT_EQ(r[3], record("9HZORAVOVOR,", 'G', 3));
    // The name's count includes the backslash.
    EXPECT_EQ(r[4], record("5H\\SAIL,", 'G', 4));
    EXPECT_EQ(r[5], record("4HKVDQ,", 'G', 5));
    EXPECT_EQ(r[13], record("1.0,", 'G', 13));
    EXPECT_EQ(r[15], record("5HMETER,", 'G', 15));
    EXPECT_EQ(r[18], record("13H020120.000000,", 'G', 18));
    EXPECT_EQ(r[20], record("1.0E5,", 'G', 20));
    EXPECT_EQ(r[22], record("1H ;", 'G', 22));
    // The terminate record repeats the number of records in each section, with zeros for the two
    // empty ones.
    EXPECT_EQ(r[23], record("S      1G     22D      0P      0", 'T', 1));
}

TEST(IgesWriter, TwoPointCurve) {
    t_liste_courbes_iges curves;
    curves.push_back(polyline({{1.5f, -0.25f, 0.0f}, {2.0f, 1.0f, 3.0f}}));
    const std::vector<std::string> r = records_of(curves, "X");
    // A polyline of n points takes 3n + 5 parameter records: a header, n + 2 knots, n weights, n
    // points, the range and the normal. For n = 2 that is 11.
    ASSERT_EQ(r.size(), 1u + 22u + 2u + 11u + 1u);
    EXPECT_EQ(r[23],
              record("     126       1       0       0       0       0       0       000000000", 'D', 1));
    EXPECT_EQ(r[24],
              record("     126       0       0      11       0                               0", 'D', 2));
    const std::vector<std::string> p{"126,1,1,0,0,0,0,",
                                     "0.0000000,",
                                     "0.0000000,",
                                     "1.0000000,",
                                     "1.0000000,",
                                     "1.0000000,",
                                     "1.0000000,",
                                     "1.5000000,-0.2500000,0.0000000,",
                                     "2.0000000,1.0000000,3.0000000,",
                                     "0.0,1.0,",
                                     "0.0,0.0,1.0;"};
    // The pointer 1 names the curve's first directory record, whereas the sequence number counts
    // on through the section.
    for (size_t i = 0; i < p.size(); ++i)
        EXPECT_EQ(r[25 + i], parameter(p[i], 1, static_cast<int>(i) + 1));
    EXPECT_EQ(r.back(), record("S      1G     22D      2P     11", 'T', 1));
}

TEST(IgesWriter, PointersRunOverTheCurvesWrittenAndShortPolylinesAreLeftOut) {
    t_liste_courbes_iges curves;
    curves.push_back(polyline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}));
    curves.push_back(polyline({{5, 5, 5}}));
    curves.push_back(polyline({{0, 1, 0}, {1, 1, 0}}));
    const std::vector<std::string> r = records_of(curves, "TWO");
    // The one-point curve takes no records. The others have 3 and 2 points, hence 14 + 11 = 25
    // parameter records and two directory records each.
    ASSERT_EQ(r.size(), 1u + 22u + 4u + 25u + 1u);
    EXPECT_EQ(r[23].substr(8, 8), "       1");
    EXPECT_EQ(r[24].substr(24, 8), "      14");
    // The second written curve starts after the 14 parameter records of the first, at 15.
    EXPECT_EQ(r[25].substr(8, 8), "      15");
    EXPECT_EQ(r[26].substr(24, 8), "      11");
    // The three knots of the first curve: 0, 0, 0.5, 1, 1; the second's records point to its
    // directory entry 3.
    EXPECT_EQ(r[27 + 3], parameter("0.5000000,", 1, 4));
    EXPECT_EQ(r[27 + 14], parameter("126,1,1,0,0,0,0,", 3, 15));
    EXPECT_EQ(r.back(), record("S      1G     22D      4P     25", 'T', 1));
}

TEST(IgesWriter, NumbersKeepSevenSignificantDigits) {
    struct Case {
        double value;
        const char* text;
    };
    // Values are rounded to seven significant digits and then shown with seven decimals, so
    // 123.456789 becomes 123.4568000. Large values switch to an exponent, and -1e-9 rounds to zero
    // without keeping its minus sign.
    for (const Case c :
         {Case{1.5, "1.5000000"}, Case{-0.25, "-0.2500000"}, Case{123.456789, "123.4568000"},
          Case{static_cast<double>(1.0f / 3.0f), "0.3333333"}, Case{0.0, "0.0000000"},
          Case{-1e-9, "0.0000000"}, Case{12345678.0, "1.234568E+07"}, Case{-2.5e9, "-2.500000E+09"}})
        EXPECT_EQ(iges_number_text(c.value), c.text) << c.value;
}

} // namespace
} // namespace tv
