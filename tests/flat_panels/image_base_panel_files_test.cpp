/*
 * Writes panels to cutter and drawing formats, reads them back, and feeds hand-made texts and byte
 * sequences to the readers. The FLI and FOR tests look at the file as 16-bit words and then
 * compare the panel after a round trip; the DXF tests look at entity names, at single lines or at
 * the report of an outside reader. Input that is cut short or contradicts itself must leave the
 * target panel as it was. Fixtures pass through Verifi before they are written, so that round
 * trips are compared with the normalised points.
 */
#include "flat_panels/image_base.h"
#include "flat_panels/image_base_canvas.h"

#include "flat_panels/records/dxf_writer_2d.h"
#include "panel_fixtures.h"
#include "platform/exceptions.h"
#include "platform/number_text.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "support/reader_check.h"
#include "support/recording_notifier.h"
#include "support/source_paths.h"
#include "support/temp_dir.h"
#include "support/text_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace tv {
namespace {

using ::testing::ElementsAre;

// The signed 16-bit words of a file, most significant byte first.
std::vector<int32_t> words_of(const std::string& p_file) {
    // An odd byte at the end is dropped. The cast to int16_t restores the sign, so the bytes FF F8
    // come out as -8; tests that need the unsigned value cast back.
    const std::vector<uint8_t> bytes = read_file_bytes(p_file);
    std::vector<int32_t> out;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        out.push_back(static_cast<int16_t>(static_cast<uint16_t>(bytes[i] << 8 | bytes[i + 1])));
    return out;
}

// Takes ownership, runs Verifi in place and returns the same panel, so a fixture can be built in
// one expression.
std::unique_ptr<t_ImageBase> normalised(std::unique_ptr<t_ImageBase> p_panel) {
    p_panel->Verifi();
    return p_panel;
}

// A call builds a new panel, so a test can compare one it has worked on with a second, untouched
// one.
std::unique_ptr<t_ImageBase> triangle() {
    return normalised(test::outline_panel({{0, 0}, {10, 0}, {0, 5}}, false));
}

// Mode is not compared, so tests that care about it check it themselves. The ASSERT leaves this
// helper alone, not the calling test, but it keeps the loop from indexing past the shorter panel.
// A tolerance of 0 asks for equal coordinates.
void expect_points_near(const t_ImageBase& a, const t_ImageBase& b, float p_tol) {
    ASSERT_EQ(a.GetCount(), b.GetCount());
    for (int32_t i = 0; i < a.GetCount(); ++i) {
        EXPECT_NEAR(a.get_element(i).X, b.get_element(i).X, p_tol) << i;
        EXPECT_NEAR(a.get_element(i).Y, b.get_element(i).Y, p_tol) << i;
        EXPECT_EQ(a.get_element(i).Tipe, b.get_element(i).Tipe) << i;
    }
}

// Two of the tests count what lies in the folder temp, so it has to start empty.
class PanelFiles : public test::TempDirTest {};

TEST(LectraName, WordsOfTheFirstNineCharacters) {
    // Three characters share a word in base 40, with letters counted from A = 1: "PAN" gives 16 x
    // 1600 + 1 x 40 + 14 = 25654 and "ELS" gives 5 x 1600 + 12 x 40 + 19 = 8499.
    EXPECT_THAT(LectraNameWords("C:\\PANELS"), ElementsAre(5840, 25654, 8499));
    EXPECT_THAT(LectraNameWords("AB      "), ElementsAre(1680, 0, 0));
    // Digits give 30 to 39; the value above 32767 wraps: 39 x 1600 + 39 x 40 + 39 = 63999.
    EXPECT_THAT(LectraNameWords("999"), ElementsAre(63999, 0, 0));
}

// In the ring of offsets a corner takes four words, or eight bytes. The first two words are the
// byte distances to the previous and the next corner: corner 0 has 16, forward to corner 2, and 8,
// to corner 1, while corner 2 has -8 and then -16 back to corner 0.
TEST_F(PanelFiles, FliTriangleWordByWord) {
    auto panel = triangle();
    const std::string file = temp.file("AB.FLI");
    panel->EcrireLectraFLI(file);
    const std::vector<int32_t> w = words_of(file);
    ASSERT_EQ(w.size(), 37u + 12u + 11u + 5u);
    // The first word is the length word and the second the length of the header. LireLectra checks
    // both against the file, as the test of length words below shows.
    EXPECT_EQ(w[0], 120);
    EXPECT_EQ(w[1], 96);
    // The name of the file without its folder, twice.
    const std::array<uint16_t, 3> name = LectraNameWords("AB.FLI");
    for (size_t k = 0; k < 3; ++k) {
        // Name words may exceed 32767 and come out of words_of negative, hence the cast before
        // comparing.
        EXPECT_EQ(static_cast<uint16_t>(w[3 + k]), name[k]);
        EXPECT_EQ(static_cast<uint16_t>(w[6 + k]), name[k]);
    }
    EXPECT_EQ(w[28], panel->Getunite());
    EXPECT_EQ(w[35], 3);
    EXPECT_EQ(w[36], 0);
    // The ring of offsets; kind 1 and Mode 1 with their bytes exchanged.
    EXPECT_THAT(std::vector<int32_t>(w.begin() + 37, w.begin() + 49),
                ElementsAre(16, 8, 256, 256, -8, 8, 256, 256, -8, -16, 256, 256));
    // A coordinate is stored as a whole number of steps of Getunite() / 10000. Rounding to such a
    // step is why the read-back below is compared with one step as its tolerance.
    const auto word_of = [&](float v) {
        return static_cast<int32_t>(Round(double(v) / panel->Getunite() * 10000.0));
    };
    EXPECT_THAT(std::vector<int32_t>(w.begin() + 49, w.end()),
                ElementsAre(0, 0, 6, 0, 0, 6, word_of(10), 0, 6, 0, word_of(5), 0, 0, 0, 0, 0));
    // Nothing but the file is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path()),
                            std::filesystem::directory_iterator()),
              1);

    // Read back, each coordinate within a unit step.
    t_ImageBase back;
    // The extension is given in lower case here, in upper case and without its dot in other tests,
    // and LireLectra takes each of these forms.
    back.LireLectra(file, ".fli");
    expect_points_near(back, *panel, static_cast<float>(panel->Getunite()) / 10000.0f);
}

TEST_F(PanelFiles, FliCurvesReadBackBehindTheirStart) {
    // A trace arc: start (Mode 4), curve point, end (Mode 5) after the outline.
    auto panel = normalised(test::panel_of({{kTipeOutline, kModeOrdinary, 0, 0},
                                            {kTipeOutline, kModeOrdinary, 10, 0},
                                            {kTipeOutline, kModeOrdinary, 10, 10},
                                            {kTipeTrace, kModeArcStart, 2, 2},
                                            {kTipeTraceArc, kModeOrdinary, 3, 3},
                                            {kTipeTrace, kModeElementEnd, 4, 2}}));
    const std::string file = temp.file("ARC.FLI");
    panel->EcrireLectraFLI(file);
    t_ImageBase back;
    back.LireLectra(file, ".FLI");
    expect_points_near(back, *panel, static_cast<float>(panel->Getunite()) / 10000.0f);
    // expect_points_near has compared the kinds of the points but not their modes, and the arc
    // needs its start and end modes to be recognised as one curve.
    EXPECT_EQ(back.get_element(3).Mode, kModeArcStart);
    EXPECT_EQ(back.get_element(5).Mode, kModeElementEnd);
}

TEST_F(PanelFiles, FliBeyondItsLayoutRaisesAndWritesNothing) {
    std::vector<t_vect2> corners;
    // The angle stays below a full turn, 200 / 32 = 6.25, so the 201 corners are distinct points.
    for (int32_t i = 0; i < 201; ++i)
        corners.push_back({std::cos(float(i) / 32.0f), std::sin(float(i) / 32.0f) * float(i)});
    auto panel = normalised(test::outline_panel(corners, false));
    const std::string file = temp.file("BIG.FLI");
    // The writer has to refuse before it leaves anything behind: neither the file itself nor a
    // temporary one may remain in the folder.
    EXPECT_THROW(panel->EcrireLectraFLI(file), EWriteError);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(std::filesystem::is_empty(temp.path()));
}

// The writer centres the triangle, so its corner (0, 0) becomes (-5, -2.5). A corner word is the
// coordinate divided by the unit of its axis, times 10000: -5 / 3 gives -16667 and -2.5 / 2 gives
// -12500. The length word, 220, counts the bytes that follow it in a file of 111 words, or 222
// bytes.
TEST_F(PanelFiles, ForTriangleAndItsReading) {
    auto panel = triangle();
    const std::string file = temp.file("AB.FOR");
    panel->EcrireLectraFOR(file);
    const std::vector<int32_t> w = words_of(file);
    ASSERT_EQ(w.size(), 111u);
    EXPECT_EQ(w[0], 220);
    EXPECT_EQ(w[1], 140);
    EXPECT_THAT(std::vector<int32_t>(w.begin() + 2, w.begin() + 8), ElementsAre(1680, 0, 0, 1680, 0, 0));
    // hx = 5: 5 / 6.5536 has the integer part 0, 50000 - 65536 is the low word.
    EXPECT_EQ(w[32], 0);
    // The two words are the high and low halves of 5 x 10000 = 50000. The low half is above 32767
    // and therefore reads as -15536.
    EXPECT_EQ(w[33], 50000 - 65536);
    EXPECT_EQ(w[28], ~0);
    EXPECT_THAT(std::vector<int32_t>(w.begin() + 71, w.begin() + 75), ElementsAre(48, 0, 1, 0));
    // ux = round(5 / 3.27) + 1 = 3, uy = round(2.5 / 3.27) + 1 = 2; the first corner is (-5, -2.5).
    EXPECT_THAT(std::vector<int32_t>(w.begin() + 75, w.begin() + 80),
                ElementsAre(-16667, -12500, 0x2121, -32768, -32768));
    EXPECT_THAT(std::vector<int32_t>(w.begin() + 90, w.begin() + 95), ElementsAre(0, 0, 4369, 0, 0));
    EXPECT_THAT(std::vector<int32_t>(w.begin() + 95, w.begin() + 109),
                ElementsAre(28, -48, 1, 3, 0, 142, 0, 0, 0, 0, 3, 1, 2, 1));
    EXPECT_THAT(std::vector<int32_t>(w.begin() + 109, w.end()), ElementsAre(0, -28));

    // Read back centred, each coordinate within a unit step; the panel itself stayed.
    EXPECT_EQ(panel->get_element(1).X, 10.0f);
    t_ImageBase back;
    back.LireLectra(file, ".FOR");
    ASSERT_EQ(back.GetCount(), 3);
    EXPECT_NEAR(back.get_element(1).X, 5.0f, 3e-4);
    EXPECT_NEAR(back.get_element(2).Y, 2.5f, 2e-4);
}

TEST_F(PanelFiles, ForWritesACentredCopyWithInternalBlocks) {
    auto panel = normalised(test::panel_of({{kTipeOutline, kModeOrdinary, 2, 1},
                                            {kTipeOutline, kModeOrdinary, 6, 1},
                                            {kTipeOutline, kModeOrdinary, 6, 3},
                                            {kTipeMark, kModeOrdinary, 3, 2},
                                            {kTipeTrace, kModeOrdinary, 3, 1.5f},
                                            {kTipeTrace, kModeElementEnd, 5, 1.5f},
                                            {kTipeCut, kModeOrdinary, 4, 2.5f},
                                            {kTipeCut, kModeElementEnd, 5, 2.5f}}));
    // This copy is taken before writing; comparing with it at tolerance 0 shows that the centring
    // is not done on the panel itself.
    const std::unique_ptr<t_ImageBase> before = t_ImageBase::copie(*panel, false);
    const std::string file = temp.file("PANEL.FOR");
    panel->EcrireLectraFOR(file);
    expect_points_near(*panel, *before, 0.0f);
    t_ImageBase back;
    back.LireLectra(file, "for");
    // Outline, the mark block, then one block per element: the points centred on (4, 2).
    ASSERT_EQ(back.GetCount(), 8);
    // The rows give Tipe, Mode, X and Y. The outline spans 2 to 6 by 1 to 3, so the mark at (3, 2)
    // comes back as (-1, 0). The modes that end the trace and the cut are checked after the loop.
    const std::vector<std::array<float, 4>> expected = {{1, 1, -2, -1},  {1, 1, 2, -1},     {1, 1, 2, 1},
                                                        {4, 1, -1, 0},   {3, 1, -1, -0.5f}, {3, 5, 1, -0.5f},
                                                        {8, 1, 0, 0.5f}, {8, 5, 1, 0.5f}};
    for (int32_t i = 0; i < 8; ++i) {
        const t_pointQuorsel p = back.get_element(i);
        const std::array<float, 4>& e = expected[static_cast<size_t>(i)];
        EXPECT_EQ(p.Tipe, int32_t(e[0])) << i;
        EXPECT_NEAR(p.X, e[2], 2e-4) << i;
        EXPECT_NEAR(p.Y, e[3], 2e-4) << i;
    }
    EXPECT_EQ(back.get_element(5).Mode, kModeElementEnd);
    EXPECT_EQ(back.get_element(7).Mode, kModeElementEnd);
}

TEST_F(PanelFiles, FileCutInTheMiddleRaisesAndChangesNothing) {
    auto panel = triangle();
    for (const char* ext : {".FOR", ".FLI"}) {
        SCOPED_TRACE(ext);
        const std::string file = temp.file(std::string("CUT") + ext);
        if (std::string(ext) == ".FOR")
            panel->EcrireLectraFOR(file);
        else
            panel->EcrireLectraFLI(file);
        // The triangle's FOR file shrinks from 222 to 111 bytes and its FLI file from 130 to 65.
        // The length word at the front survives and now promises more than the file holds.
        std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
        auto target = triangle();
        EXPECT_THROW(target->LireLectra(file, ext), EReadError);
        // The target held a triangle before the failed read and must still equal a new one
        // exactly, so no partly read point may have reached it.
        expect_points_near(*target, *triangle(), 0.0f);
    }
    t_ImageBase empty;
    // A missing file raises a different exception from a damaged one, and callers can tell the two
    // apart by type.
    EXPECT_THROW(empty.LireLectra(temp.file("none.FOR"), ".FOR"), EFOpenError);
    EXPECT_EQ(empty.GetCount(), 0);
}

// A length word that leaves out part of the header, or that names more than the file holds, is
// refused with its reason before any word is read past it; the panel keeps its points.
TEST_F(PanelFiles, LengthWordsOutsideTheFileAreRefused) {
    // A case is a file of the given number of zero words in which the listed positions are then
    // set. The reason is the part of the message that tells which check refused it.
    struct Case {
        const char* name;
        const char* ext;
        size_t words;
        std::vector<std::pair<size_t, uint16_t>> set;
        const char* reason;
    };
    // The lengths count bytes. Forty words are 80 bytes, so a length of 200 runs past the file; in
    // the 60-word file a length of 80 fits, but the header's 100 does not fit inside it.
    const std::vector<Case> cases = {
        {"zero words", ".FLI", 37, {}, "smaller than its header"},
        {"one word", ".FLI", 40, {{0, 2}}, "smaller than its header"},
        {"length past the file", ".FLI", 40, {{0, 200}, {1, 72}}, "larger than the file"},
        {"header shorter than fixed", ".FLI", 40, {{0, 78}, {1, 10}}, "smaller than the fixed header"},
        {"header past the length", ".FLI", 60, {{0, 80}, {1, 100}}, "runs past its length word"},
        {"zero words", ".FOR", 71, {}, "smaller than its header"},
        {"length past the file", ".FOR", 80, {{0, 2000}}, "larger than the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + c.ext);
        std::vector<uint16_t> words(c.words, 0);
        for (const auto& [at, value] : c.set)
            words[at] = value;
        std::string bytes;
        for (const uint16_t w : words) {
            // The high byte goes first, the order in which words_of also reads.
            bytes.push_back(static_cast<char>(w >> 8));
            bytes.push_back(static_cast<char>(w & 0xFF));
        }
        const std::string file = temp.file(std::string("HOSTILE") + c.ext);
        write_file_atomically(file, bytes.data(), bytes.size());
        t_ImageBase_canvas target;
        target.Ajoute(kTipeOutline, kModeOrdinary, 1, 2);
        // The message is checked as well as the type, so the exception is caught by hand, and
        // ADD_FAILURE reports a read that went through without one.
        try {
            target.LireLectra(file, c.ext);
            ADD_FAILURE() << "read";
        } catch (const EReadError& e) {
            EXPECT_THAT(e.what(), ::testing::StartsWith("Not a panel file: "));
            EXPECT_THAT(e.what(), ::testing::HasSubstr(c.reason));
        }
        ASSERT_EQ(target.GetCount(), 1);
        EXPECT_EQ(target.get_element(0).X, 1.0f);
    }
}

// ---- DXF ------------------------------------------------------------------------------------

// The entities of a DXF text: the value after every "  0" code line of the ENTITIES section.
std::vector<std::string> entity_names(const std::string& p_file) {
    TStringList lines;
    lines.LoadFromFile(p_file);
    std::vector<std::string> out;
    bool inside = false;
    // The loop steps over pairs of code line and value line, so a value that looks like a code is
    // not taken for one. A lone last line is left out. VERTEX and SEQEND have their own code 0
    // lines and appear in the list beside the entities they belong to.
    for (int32_t i = 0; i + 1 < lines.GetCount(); i += 2) {
        if (lines[i] == "  2" && lines[i + 1] == "ENTITIES")
            inside = true;
        else if (inside && lines[i] == "  0") {
            if (lines[i + 1] == "ENDSEC")
                break;
            out.push_back(lines[i + 1]);
        }
    }
    return out;
}

// Cuts are not written, and an outline without points is no polyline.
TEST_F(PanelFiles, DxfOfCutsOnlyIsEmpty) {
    auto panel =
        normalised(test::panel_of({{kTipeCut, kModeOrdinary, 0, 0}, {kTipeCut, kModeElementEnd, 1, 1}}));
    const std::string file = temp.file("cuts.dxf");
    panel->EcrireDXF_(file);
    EXPECT_THAT(entity_names(file), ElementsAre());
}

TEST_F(PanelFiles, DxfTraceArcsPointsAndOutline) {
    // Three aligned trace points: two straight half-arcs, each a POINT at its end, and one open
    // polyline through the three.
    auto aligned = normalised(test::panel_of({{kTipeOutline, kModeOrdinary, 0, 0},
                                              {kTipeOutline, kModeOrdinary, 9, 0},
                                              {kTipeOutline, kModeOrdinary, 9, 9},
                                              {kTipeTrace, kModeArcStart, 1, 1},
                                              {kTipeTraceArc, kModeOrdinary, 2, 1},
                                              {kTipeTrace, kModeElementEnd, 3, 1},
                                              {kTipeMark, kModeOrdinary, 5, 5}}));
    const std::string file = temp.file("aligned.dxf");
    aligned->EcrireDXF_(file);
    const std::vector<std::string> names = entity_names(file);
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[0], "POINT"); // the mark
    EXPECT_EQ(names[1], "POINT");
    EXPECT_EQ(names[2], "POINT");
    // Three vertices belong to the trace and three to the outline.
    EXPECT_EQ(std::count(names.begin(), names.end(), "VERTEX"), 3 + 3);
    // The value 0 of group 70 says that the polyline is open. The searched text runs on to a first
    // vertex at X = 1, which no corner of the outline has, so it can match the trace alone.
    const std::string text = test::read_text(file);
    EXPECT_NE(text.find(" 70\r\n   0\r\n  0\r\nVERTEX\r\n  8\r\n0\r\n 10\r\n  1.000000\r\n"),
              std::string::npos);

    // Two trace curves in a row: one polyline of two triples, the joint's tail not again.
    auto curves = normalised(test::panel_of({{kTipeOutline, kModeOrdinary, 0, 0},
                                             {kTipeOutline, kModeOrdinary, 9, 0},
                                             {kTipeOutline, kModeOrdinary, 9, 9},
                                             {kTipeTrace, kModeArcStart, 1, 1},
                                             {kTipeTraceArc, kModeOrdinary, 2, 2},
                                             {kTipeTrace, kModeArcStart, 3, 1},
                                             {kTipeTraceArc, kModeOrdinary, 4, 0},
                                             {kTipeTrace, kModeElementEnd, 5, 1}}));
    const std::string file2 = temp.file("curves.dxf");
    curves->EcrireDXF_(file2);
    const std::vector<std::string> n2 = entity_names(file2);
    ASSERT_FALSE(n2.empty());
    EXPECT_EQ(n2[0], "POLYLINE");
    // 2 triples x 6 points and the chain's end, then the outline; the lone trace points at the
    // two starts make no polyline.
    const auto first_seqend = std::find(n2.begin(), n2.end(), "SEQEND");
    EXPECT_EQ(std::count(n2.begin(), first_seqend, "VERTEX"), 13);
    EXPECT_EQ(std::count(n2.begin(), n2.end(), "POLYLINE"), 2);
}

// A panel with a curved leech, an open trace and a mark, as a CAD program reads its drawing: no
// audit error, the leech drawn along its curve, the trace open, the mark a point.
TEST_F(PanelFiles, DxfAsACadProgramReadsIt) {
    // The leech from the clew (4, 0) to the head (0.5, 10) with a roach of 0.25 at its middle: five
    // points equally spaced on that circle.
    const double cx = 4.0;
    const double cy = 0.0;
    const double hx = 0.5;
    const double hy = 10.0;
    const double chord = std::hypot(hx - cx, hy - cy);
    const double roach = 0.25;
    // The radius of a circle from its chord and the height of the arc over it: the squared chord
    // is 3.5 x 3.5 + 10 x 10 = 112.25, so R = (28.0625 + 0.0625) / 0.5 = 56.25.
    const double R = (chord * chord / 4 + roach * roach) / (2 * roach);
    // The unit normal of the chord points to the right, away from the corner at the origin. The
    // centre lies R - roach on the other side of the chord's middle, which makes the arc bulge
    // outward by the roach.
    const double nx = (hy - cy) / chord;
    const double ny = -(hx - cx) / chord;
    const double ox = (cx + hx) / 2 - (R - roach) * nx;
    const double oy = (cy + hy) / 2 - (R - roach) * ny;
    // The centre is far to the left of both ends, so both angles lie in the right half plane and
    // stepping from a0 to a1 crosses no jump of atan2.
    const double a0 = std::atan2(cy - oy, cx - ox);
    const double a1 = std::atan2(hy - oy, hx - ox);
    std::vector<test::TypedPoint> points = {{kTipeOutline, kModeOrdinary, 0, 0}};
    for (int k = 0; k <= 4; ++k) {
        const double a = a0 + (a1 - a0) * k / 4;
        // The clew and the head are plain outline points and the three between them arc points,
        // which gives two consecutive arcs that share the middle point.
        points.push_back({k == 0 || k == 4 ? kTipeOutline : kTipeOutlineArc, kModeOrdinary,
                          static_cast<float>(ox + R * std::cos(a)),
                          static_cast<float>(oy + R * std::sin(a))});
    }
    points.insert(points.end(), {{kTipeTrace, kModeOrdinary, 1, 1},
                                 {kTipeTrace, kModeOrdinary, 2, 3},
                                 {kTipeTrace, kModeElementEnd, 1.5f, 5},
                                 {kTipeMark, kModeOrdinary, 2, 2}});
    auto panel = std::make_unique<t_ImageBase>();
    for (const test::TypedPoint& p : points)
        panel->Ajoute(p.tipe, p.mode, p.x, p.y);
    panel->Verifi();
    const std::string file = temp.file("leech.dxf");
    panel->EcrireDXF_(file);

    const test::ReaderReport audit =
        test::run_reader_script(std::string(TV_DXF_TEST_READERS) + "/dxf_audit.py", {file});
    // A machine without the reader skips the test. The skip returns from the test here, so the
    // report is not looked at.
    if (audit.missing)
        GTEST_SKIP() << "the drawing is audited with ezdxf: " << audit.text;
    ASSERT_TRUE(audit.ok) << audit.text;
    const std::vector<std::string> lines = test::report_lines(audit.text);
    // One line for the errors and one for each of the three entities: the mark, the trace and the
    // outline. The lines below are indexed, hence the ASSERT.
    ASSERT_EQ(lines.size(), 4u) << audit.text;
    EXPECT_EQ(lines[0], "errors 0");
    EXPECT_EQ(lines[1], "POINT\t0\t0\t2.0,2.0");
    EXPECT_EQ(lines[2], "POLYLINE\t0\t0\t1.0,1.0;2.0,3.0;1.5,5.0");
    std::vector<std::string> outline;
    std::istringstream fields(lines[3]);
    for (std::string field; std::getline(fields, field, '\t');)
        outline.push_back(field);
    ASSERT_EQ(outline.size(), 4u);
    EXPECT_EQ(outline[0], "POLYLINE");
    // The third field is 1 for the closed outline, where the open trace above has 0.
    EXPECT_EQ(outline[2], "1");
    int32_t onLeech = 0;
    std::istringstream vertices(outline[3]);
    for (std::string vertex; std::getline(vertices, vertex, ';');) {
        const size_t comma = vertex.find(',');
        const double x = std::stod(vertex.substr(0, comma));
        const double y = std::stod(vertex.substr(comma + 1));
        // The corner at the origin is the one outline point that is not on the leech.
        if (x == 0 && y == 0)
            continue;
        // A straight line between the ends would miss the circle by up to 0.25, so a tolerance of
        // 0.001 tells a drawn curve from its chord.
        EXPECT_NEAR(std::hypot(x - ox, y - oy), R, 0.001) << vertex;
        // The count must reach 13, as for the two trace curves in the test before: two triples of
        // six points and the end of the chain.
        ++onLeech;
    }
    // The clew, the head and the points of the two pairs of arcs between them.
    EXPECT_EQ(onLeech, 2 + 2 * 2 * 3 - 1);
}

TEST_F(PanelFiles, IsoIsNotAvailable) {
    // The notifier has to exist before the calls whose reports it records. The two calls report
    // the same text, one as a message and one as a notice, and neither creates the file.
    test::RecordingNotifier notifier;
    const std::string file = temp.file("panel.iso");
    triangle()->EcrireISO(file);
    t_ImageBase_canvas canvas;
    canvas.EcrireISO(file);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_THAT(notifier.messages, ElementsAre("Fonction non disponible"));
    EXPECT_THAT(notifier.notices, ElementsAre("Fonction non disponible"));
}

// Returns the path it was given, so that writing the file can stand directly in the argument of a
// reading call.
std::string write_lines(const std::string& p_file, const std::vector<std::string>& p_lines) {
    TStringList lines;
    for (const std::string& l : p_lines)
        lines.Add(l);
    lines.SaveToFile(p_file);
    return p_file;
}

TEST_F(PanelFiles, PlainDxfReading) {
    t_ImageBase lineAndCircle;
    // The line from (1, 2) to (3, 4) gives two outline points, and the circle of radius 1 about
    // the origin gives ten trace points, 12 in all.
    lineAndCircle.LireFicDXF(
        write_lines(temp.file("a.dxf"),
                    {"  0", "LINE", " 62",    "11",  " 10", "1",   " 20", "2",   " 11", "3",   " 21",
                     "4",   "  0",  "CIRCLE", " 10", "0",   " 20", "0",   " 40", "1",   "  0", "EOF"}),
        false, 0, false);
    ASSERT_EQ(lineAndCircle.GetCount(), 12);
    EXPECT_EQ(lineAndCircle.get_element(0).Tipe, kTipeOutline);
    EXPECT_EQ(lineAndCircle.get_element(1).X, 3.0f);
    for (int32_t i = 2; i < 12; ++i) {
        const t_pointQuorsel p = lineAndCircle.get_element(i);
        EXPECT_TRUE(p.Tipe == kTipeTrace || p.Tipe == kTipeTraceArc) << i;
        EXPECT_NEAR(std::hypot(p.X, p.Y), 1.0f, 1e-4) << i;
    }

    // A file of the simple writer reads back as the outline it holds.
    const std::string file = temp.file("w.dxf");
    {
        // The writer lives in a scope of its own and is closed and destroyed before the file is
        // read back.
        TDXFwriter writer(file, 0, 0, 4, 3);
        t_liste_vect2 square;
        for (const t_vect2& p : {t_vect2{0, 0}, t_vect2{4, 0}, t_vect2{4, 3}, t_vect2{0, 3}})
            square.Ajouter(p);
        writer.Polygon(square);
        writer.Close();
    }
    t_ImageBase back;
    back.LireFicDXF(file, false, 0, false);
    ASSERT_EQ(back.GetCount(), 4);
    EXPECT_EQ(back.get_element(2).X, 4.0f);
    EXPECT_EQ(back.get_element(2).Y, 3.0f);
    EXPECT_EQ(back.GetNpointsContour(), 4);

    // An outline drawn as one closed LWPOLYLINE, read by its group pairs: a value "LINE" in it is
    // no entity.
    t_ImageBase light;
    light.LireFicDXF(write_lines(temp.file("light.dxf"),
                                 {"  0", "SECTION", "  2", "ENTITIES", "  0", "LWPOLYLINE", "  8", "LINE",
                                  " 70", "1",       " 10", "0",        " 20", "0",          " 10", "4",
                                  " 20", "0",       " 10", "4",        " 20", "3",          " 10", "0",
                                  " 20", "3",       "  0", "ENDSEC",   "  0", "EOF"}),
                     false, 0, false);
    // The closed flag adds no fifth point: the outline holds the four vertices as they are listed.
    ASSERT_EQ(light.GetCount(), 4);
    EXPECT_EQ(light.GetNpointsContour(), 4);
    EXPECT_EQ(light.get_element(2).X, 4.0f);

    // A flags word far beyond 16 bits is no flags word: counted as a bad value, the polyline open.
    {
        // Declared before the reading so that it catches the log line about the bad value.
        test::RecordingNotifier flagsLog;
        t_ImageBase huge;
        huge.LireFicDXF(
            write_lines(temp.file("flags.dxf"), {"  0", "LWPOLYLINE", " 70", "1.4e35", " 10", "0", " 20", "0",
                                                 " 10", "4", " 20", "0", "  0", "EOF"}),
            false, 0, false);
        EXPECT_EQ(huge.GetCount(), 2);
        EXPECT_THAT(flagsLog.logs,
                    ::testing::Contains(::testing::HasSubstr("1 value(s) that are not numbers")));
    }

    // A file that is no text DXF is refused with a log line, and adds nothing.
    test::RecordingNotifier notifier;
    const std::string picture = temp.file("picture.dxf");
    // The length is given because the literal contains zero bytes, and a string made from the
    // pointer alone would stop at the first of them, after eight bytes.
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    write_file_atomically(picture, png.data(), png.size());
    t_ImageBase none;
    none.LireFicDXF(picture, false, 0, false);
    EXPECT_EQ(none.GetCount(), 0);
    EXPECT_THAT(notifier.logs, ElementsAre(::testing::HasSubstr("is not read: it is not a text file")));
}

// The blank line is skipped, and the third column does not matter, as the "x" in it costs no
// point. Four of the five lines give outline points.
TEST_F(PanelFiles, ThreeDpPointsAndBezierPanels) {
    const std::string file = write_lines(temp.file("p.3dp"), {"0 0 1", "4 0 1", "", "4 3.5 x", "0 3 0"});
    t_ImageBase plain;
    plain.LireFic3DP(file);
    ASSERT_EQ(plain.GetCount(), 4);
    EXPECT_EQ(plain.get_element(2).Y, 3.5f);
    EXPECT_EQ(plain.get_element(3).Tipe, kTipeOutline);

    // The canvas class puts the same points into its contour and leaves its own point list empty.
    // The Lectra reading below fills the contour in the same way.
    t_ImageBase_canvas canvas;
    canvas.LireFic3DP(file);
    ASSERT_NE(canvas.Getcontour(), nullptr);
    EXPECT_EQ(canvas.Getcontour()->GetCount(), 4);
    EXPECT_EQ(canvas.GetCount(), 0);

    const std::string fli = temp.file("T.FLI");
    triangle()->EcrireLectraFLI(fli);
    t_ImageBase_canvas lectra;
    lectra.LireLectra(fli, ".FLI");
    ASSERT_NE(lectra.Getcontour(), nullptr);
    EXPECT_EQ(lectra.Getcontour()->GetCount(), 3);
}

// ---- Vostrel and NTV texts ------------------------------------------------------------------

std::vector<std::array<int32_t, 2>> tipes_modes(const t_ImageBase& p_panel, int32_t p_from, int32_t p_to) {
    std::vector<std::array<int32_t, 2>> out;
    for (int32_t i = p_from; i < p_to; ++i)
        out.push_back({p_panel.get_element(i).Tipe, p_panel.get_element(i).Mode});
    return out;
}

// An element begins on the point where the one before it ended, so the 4 + 5 + 2 points of the
// outline become 9 once the repeated joints are dropped.
const char* const kVostrelText =
    "VOSTREL PANEL\r\n"
    "REF (X=100, Y=200) 90\r\n"
    "OUTLINE SECTION ELEMENTS N=3\r\n"
    "0 A M=4 (X=0,Y=0) (X=100,Y=10) (X=200,Y=0) (X=200,Y=100)\r\n"
    "0 A M=5 (X=200,Y=100) (X=150,Y=120) (X=100,Y=125) (X=50,Y=120) (X=0,Y=100)\r\n"
    "1 A M=2 (X=0,Y=100) (X=0,Y=0)\r\n"
    "INTERNAL SECTION ELEMENTS N=1\r\n"
    "1 A B M=3 (X=10,Y=10) (X=20,Y=10) (X=30,Y=20)\r\n"
    "MARK SECTION OF MARKS N=1\r\n"
    "M (X=50,Y=50)\r\n"
    "OUTLINE ONLY SECTION POINTS N=3 (X=0,Y=0) (X=100,Y=0) (X=100,Y=50)\r\n";

TEST(VostrelReading, KindsOfPointsUnitsAndTurn) {
    // Kept before the normalisation: the plain reading, without its duplicate removal and check.
    t_lignes_texte lines(kVostrelText);
    t_ImageBase panel;
    float angle = 0;
    float refX = 0;
    float refY = 0;
    panel.LireLaizeVostrel(lines, 0, angle, refX, refY);
    EXPECT_EQ(angle, 90.0f);
    // The reference point is scaled like the others, 100 x 0.025399, but is not turned with them.
    EXPECT_FLOAT_EQ(refX, 2.5399f);
    EXPECT_FLOAT_EQ(refY, 5.0798f);
    // Outline 4 + 5 + 2 points with the joints merged, trace 3, mark 1.
    ASSERT_GE(panel.GetCount(), 10);
    // Turned clockwise by 90 degrees: (x, y) -> (y, -x); the first corner stays at the origin,
    // (100, 10) inches comes to (0.25399, -2.5399).
    EXPECT_NEAR(panel.get_element(1).X, 0.25399f, 1e-5);
    EXPECT_NEAR(panel.get_element(1).Y, -2.5399f, 1e-5);

    t_lignes_texte again(kVostrelText);
    t_ImageBase outline;
    // With -1 the reader takes the three points of the OUTLINE ONLY section and does not turn
    // them: (100, 50) keeps Y = 50 x 0.025399 = 1.26995.
    outline.LireLaizeVostrel(again, -1, angle, refX, refY);
    ASSERT_EQ(outline.GetCount(), 3);
    EXPECT_FLOAT_EQ(outline.get_element(2).Y, 1.26995f);
    EXPECT_EQ(outline.get_element(2).Tipe, kTipeOutline);
}

TEST(VostrelReading, TipesAndModesOfTheElements) {
    // Read through a subclass that keeps the points as read, before the normalisation.
    struct RawPanel : t_ImageBase {
        // LireLaizeVostrel ends in the virtual Verifi, so an empty override leaves the points as
        // they were read, with fixed indices to test.
        void Verifi() override {}
    };
    t_lignes_texte lines(kVostrelText);
    RawPanel panel;
    float angle = 0;
    float refX = 0;
    float refY = 0;
    panel.LireLaizeVostrel(lines, 0, angle, refX, refY);
    using TM = std::array<int32_t, 2>;
    EXPECT_THAT(tipes_modes(panel, 0, 4), ElementsAre(TM{1, 4}, TM{5, 1}, TM{1, 1}, TM{1, 1}));
    // The next element starts on the same point: the duplicate goes.
    EXPECT_THAT(tipes_modes(panel, 4, 8), ElementsAre(TM{5, 1}, TM{5, 1}, TM{5, 1}, TM{1, 1}));
    // Point 8 is what is left of the straight element after its first point fell away as a joint.
    // The three trace points follow, the last with the end mode, and then the mark.
    EXPECT_THAT(tipes_modes(panel, 8, 13), ElementsAre(TM{1, 1}, TM{3, 1}, TM{3, 1}, TM{3, 5}, TM{4, 1}));
}

TEST(VostrelReading, EndingEarlyRaisesAndChangesNothing) {
    const std::string text(kVostrelText);
    // The text ends after complete outline and internal sections. The points read up to there must
    // still not reach the panel.
    t_lignes_texte lines(text.substr(0, text.find("MARK")));
    auto panel = triangle();
    float angle = 0;
    float refX = 0;
    float refY = 0;
    EXPECT_THROW(panel->LireLaizeVostrel(lines, 0, angle, refX, refY), EReadError);
    EXPECT_EQ(panel->GetCount(), 3);
    // A point count of 400 million with a single point behind it has to end in the same exception
    // as a text that stops early.
    t_lignes_texte tooMany("A\nREF (X=0, Y=0) 0\nOUTLINE SECTION ELEMENTS N=1\n0 A M=400000000 (X=0,Y=0)\n");
    EXPECT_THROW(panel->LireLaizeVostrel(tooMany, 0, angle, refX, refY), EReadError);
    EXPECT_EQ(panel->GetCount(), 3);
}

// The outline's point list runs on over a second line, and a record stands behind the closing "0",
// where reading has to have stopped.
const char* const kNtvText = "1 X PANEL12 (10, 20, 90)\n"
                             "\n"
                             "5 N=3 (0, 0) (40, 0)\n"
                             "(40, 20)\n"
                             "R1 P 1 C\n"
                             "N 2 (40, 20) (0, 0)\n"
                             "R2 P 0 C\n"
                             "N 2 (1, 1) (2, 2)\n"
                             "R3 P 0 T\n"
                             "N 3 (9, 9) (8, 8) (3, 3)\n"
                             "R4 C 0 T\n"
                             "(20, 10, 1)\n"
                             "R5 C 0 T\n"
                             "(20, 10, 0.1)\n"
                             "R6 + 0 T\n"
                             "T LABEL A (10, 10, 2)\n"
                             "R7 T 0 T\n"
                             "A B MARK TEXT (20, 10, 3, 0, 45, 0)\n"
                             "R8 A 0 T\n"
                             "skipped\n"
                             "0\n"
                             "R9 L 0 T\n"
                             "(2, 2) (5, 5)\n";

TEST(NtvReading, RecordsHeaderAndMarks) {
    t_lignes_texte lines(kNtvText);
    t_ImageBase panel;
    // Starts with the opposite of the expected value, so the check fails if the call does not set
    // it; the test of an empty panel does the same with false.
    bool empty = true;
    panel.lire_Laizes_ntv(lines, 0, false, empty, 0);
    EXPECT_FALSE(empty);
    EXPECT_EQ(panel.Getidentificateur(), "PANEL12");
    // Coordinates are in inches and the angle in degrees: 10 x 0.0254 = 0.254, and 90 degrees
    // become 1.5707964.
    EXPECT_NEAR(panel.Getorigine_RepVoile()[0], 0.254f, 1e-6);
    EXPECT_NEAR(panel.Getangle_RepVoile(), 1.5707964f, 1e-6);
    // Outline 3 + 1 (its first point joins the outline's end), cut 2, trace 3 reversed, circles of
    // 81 and 21 points, the mark; the records after "0" are not read.
    ASSERT_EQ(panel.GetCount(), 3 + 1 + 2 + 3 + 81 + 21 + 1);
    const float in = 0.0254f;
    EXPECT_EQ(panel.get_element(3).Tipe, kTipeOutline);
    EXPECT_NEAR(panel.get_element(3).X, 0.0f, 1e-6);
    EXPECT_EQ(panel.get_element(4).Tipe, kTipeCut);
    EXPECT_EQ(panel.get_element(5).Mode, kModeElementEnd);
    // The trace's first point (9, 9) is farther from the cut's end (2, 2) than its last: reversed.
    EXPECT_EQ(panel.get_element(6).Tipe, kTipeTrace);
    EXPECT_NEAR(panel.get_element(6).X, 3 * in, 1e-6);
    EXPECT_EQ(panel.get_element(8).Mode, kModeElementEnd);
    // The first circle fills points 9 to 89 and the second 90 to 110, so these are their last
    // points. The smaller radius gets 21 points instead of 81.
    EXPECT_EQ(panel.get_element(9 + 80).Mode, kModeElementEnd);
    EXPECT_EQ(panel.get_element(9 + 81 + 20).Mode, kModeElementEnd);
    EXPECT_EQ(panel.get_element(panel.GetCount() - 1).Tipe, kTipeMark);
    ASSERT_EQ(panel.Getliste_ecriture().GetCount(), 2);
    const t_ecriture label = panel.Getliste_ecriture().get_ecriture(0);
    EXPECT_EQ(label.E_texte, "LABEL A");
    // The label stands 0.2 inches beyond the X of its mark at 10.
    EXPECT_NEAR(label.E_position[0], 10.2f * in, 1e-6);
    EXPECT_NEAR(label.E_hauteur, 2 * in, 1e-6);
    EXPECT_TRUE(label.E_centreSurPosition);
    const t_ecriture text = panel.Getliste_ecriture().get_ecriture(1);
    // The words in front of the text itself, here "A B", are no part of what is shown.
    EXPECT_EQ(text.E_texte, "MARK TEXT");
    EXPECT_NEAR(text.E_angleRad, 0.7853982f, 1e-6);
    EXPECT_NEAR(text.E_hauteur, 3 * in, 1e-6);
    EXPECT_EQ(panel.Getmarquage().texte, "MARK TEXT");
    // One record feeds both places: the writing holds its angle in radians, 0.7853982, while the
    // marking keeps the 45 degrees of the file.
    EXPECT_EQ(panel.Getmarquage().textrot, 45.0f);
}

// A leading 0 in the first line says that the panel is empty. Its name is still read, but the
// record behind it adds no point.
TEST(NtvReading, EmptyPanelAndVectorMarks) {
    t_lignes_texte emptyLines("0 X EMPTY (1, 2, 0)\nR1 L 0 T\n(2, 2) (5, 5)\n");
    t_ImageBase panel;
    bool empty = false;
    panel.lire_Laizes_ntv(emptyLines, 0, false, empty, 0);
    EXPECT_TRUE(empty);
    EXPECT_EQ(panel.GetCount(), 0);
    EXPECT_EQ(panel.Getidentificateur(), "EMPTY");

    t_lignes_texte emptyAgain("0 X EMPTY (1, 2, 0)\n");
    t_ImageBase_canvas canvas;
    canvas.lire_Laizes_ntv(emptyAgain, 0, false, empty, 0);
    ASSERT_NE(canvas.Getcontour(), nullptr);
    // Even an empty panel gives the canvas a contour, here of two points, so it is not null.
    EXPECT_EQ(canvas.Getcontour()->GetCount(), 2);

    // A "+" record with vectorising: a cross of traces and the label drawn as strokes.
    t_lignes_texte cross(
        "1 X P (0, 0, 0)\n5 N=3 (0, 0) (400, 0) (400, 200)\nR6 + 0 T\nT L (100, 100, 20)\n0\n");
    t_ImageBase_canvas vectorised;
    // The third argument is true here. With false, as in the test of the records above, labels are
    // kept as writings; now the list of writings stays empty and the label turns into traces.
    vectorised.lire_Laizes_ntv(cross, 0, true, empty, 0);
    EXPECT_EQ(vectorised.Getliste_ecriture().GetCount(), 0);
    ASSERT_NE(vectorised.Gettraces_internes(), nullptr);
    // The two strokes of the cross and the one path of the L.
    EXPECT_EQ(vectorised.Gettraces_internes()->GetCount(), 3);
}

} // namespace
} // namespace tv
