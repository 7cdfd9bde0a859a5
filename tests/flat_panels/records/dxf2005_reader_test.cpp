/*
 * Builds DXF texts in memory, or has scripts write DXF files, reads them into a t_fichierDxf2005
 * and checks what the drawing then holds. Most cases run one path: a list of code and value
 * strings becomes CRLF text, goes through a memory stream into the reader, and is checked as model
 * space entities or as the polylines extracted from them. Blocks and their placements show up in
 * that extraction, so tests of INSERT look there. Reader messages are checked through a
 * RecordingNotifier, which is created before the reading it watches. The last test goes the other
 * way, writing a drawing and reading it back.
 */
#include "curves/listes_polygones.h"
#include "flat_panels/records/dxf2005_drawing.h"
#include "platform/codecs.h"
#include "platform/stream.h"
#include "support/float_matchers.h"
#include "support/placed_dxf.h"
#include "support/reader_check.h"
#include "support/recording_notifier.h"
#include "support/source_paths.h"
#include "support/temp_dir.h"
#include "support/text_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::NearVec;

// A DXF pair takes two strings, the group code and then its value. Leaving one out shifts the
// pairs after it, so a code would be read as a value.
std::string dxf_text(const std::vector<std::string>& p_lines) {
    std::string text;
    for (const std::string& l : p_lines)
        text += l + "\r\n";
    return text;
}

// ASSERT_TRUE needs a function returning void, and a failure leaves only this helper: the calling
// test goes on with whatever the drawing holds. The stream is not rewound after writing, so the
// tests count on the reader to take the content from its start.
void read_into(t_fichierDxf2005& p_dessin, const std::string& p_bytes) {
    TMemoryStream stream;
    stream.WriteBuffer(p_bytes.data(), static_cast<int64_t>(p_bytes.size()));
    ASSERT_TRUE(p_dessin.LireDXFFromStream(&stream));
}

// The lines of an ENTITIES section holding p_entities.
std::string entities(const std::vector<std::string>& p_entities) {
    std::vector<std::string> lines = {"  0", "SECTION", "  2", "ENTITIES"};
    lines.insert(lines.end(), p_entities.begin(), p_entities.end());
    lines.insert(lines.end(), {"  0", "ENDSEC", "  0", "EOF"});
    return dxf_text(lines);
}

// The five null arguments are outputs the caller may decline; tests that need layers, colours or
// facets make the call themselves.
t_liste_polygone_3d extract(const t_fichierDxf2005& p_dessin) {
    t_liste_polygone_3d polys;
    p_dessin.ExtraireListePolyLines3DEtListeFacettes(polys, nullptr, nullptr, nullptr, nullptr, nullptr);
    return polys;
}

// LireCouple moves position past two lines per call. The five lines here give (10, "1.5"), then a
// pair whose code is no number, then a last code without a value.
TEST(DxfReader, PairsAndNumbers) {
    const std::vector<std::string> lines = {"  10", "1.5", "x", "2", "8"};
    size_t position = 0;
    int32_t code = 0;
    std::string value;
    ASSERT_TRUE(LireCouple(lines, position, code, value));
    EXPECT_EQ(code, 10);
    EXPECT_EQ(value, "1.5");
    ASSERT_TRUE(LireCouple(lines, position, code, value));
    // A code that is not a number gives -1, but the call still succeeds and consumes "2" as well,
    // which keeps the following pairs in step.
    EXPECT_EQ(code, -1);
    ASSERT_TRUE(LireCouple(lines, position, code, value));
    EXPECT_EQ(code, 8);
    EXPECT_EQ(value, "");
    // The lone "8" advances position by one line, to the size of the list, and not to 6. The next
    // call sees the end and returns false.
    EXPECT_EQ(position, 5u);
    EXPECT_FALSE(LireCouple(lines, position, code, value));

    float f = 0;
    // Leading blanks and exponents are accepted. -1.25 times 10 is -12.5, which a float holds
    // exactly, so the comparison can be exact.
    EXPECT_TRUE(DXFTextToSingle("  -1.25e1", f));
    EXPECT_EQ(f, -12.5f);
    // 1e39 is a valid number but lies beyond the largest float, about 3.4e38, so it is refused
    // rather than turned into infinity. A decimal comma is refused too, not cut down to 1.
    for (const char* bad : {"abc", "1,5", "", "1e39", "nan"})
        EXPECT_FALSE(DXFTextToSingle(bad, f)) << bad;
}

TEST(DxfReader, LoneLineInEntitiesTakesTheModelSpace) {
    t_fichierDxf2005 dessin;
    read_into(dessin, entities({"  0", "LINE", "  8", "Edges", " 10", "1", " 20", "2", " 30", "3", " 11", "4",
                                " 21", "5", " 31", "6"}));
    ASSERT_EQ(dessin.ModelSpace()->GetCount(), 1);
    const t_elementDxf2005& e = *dessin.ModelSpace()->get_elementDxf2005(0);
    EXPECT_EQ(e.f_fonction, t_fonction2005::F_LINE2005);
    EXPECT_EQ(e.f_layer, "Edges");
    // Codes 10, 20 and 30 carry the first point, 11, 21 and 31 the second.
    EXPECT_EQ(e.f_pt1, (t_vect3{1, 2, 3}));
    EXPECT_EQ(e.f_pt2, (t_vect3{4, 5, 6}));
    // With neither a colour code nor a layer table in the file, the entity falls back to black and
    // visible.
    EXPECT_EQ(e.f_color, (t_coulRGB{0, 0, 0}));
    EXPECT_TRUE(e.f_visible);
}

TEST(DxfReader, LwPolylineBulges) {
    t_fichierDxf2005 dessin;
    // A bulge (code 42) is the tangent of a quarter of the arc's angle, so 1 means 4 x 45 = 180
    // degrees. From (0, 0) to (2, 0) that is a half circle with centre (1, 0) and radius 1. The
    // second polyline is closed (70 is 1) and has a bulge on both vertices, so its two halves make
    // a full circle.
    read_into(dessin, entities({"  0", "LWPOLYLINE", " 90", "2", " 70", "0", " 10", "0",
                                " 20", "0",          " 42", "1", " 10", "2", " 20", "0",
                                "  0", "LWPOLYLINE", " 70", "1", " 10", "0", " 20", "0",
                                " 42", "1",          " 10", "2", " 20", "0", " 42", "1"}));
    ASSERT_EQ(dessin.ModelSpace()->GetCount(), 2);
    const t_liste_vect3& half = *dessin.ModelSpace()->get_elementDxf2005(0)->f_listePoint;
    // Only two vertices are given; more than ten points show that the arc was divided and not
    // replaced by its chord.
    EXPECT_GT(half.GetCount(), 10);
    EXPECT_THAT(half.premier(), NearVec(t_vect3{0, 0, 0}, 1e-6));
    EXPECT_THAT(half.dernier(), NearVec(t_vect3{2, 0, 0}, 1e-6));
    for (const t_vect3& p : half.Elements())
        EXPECT_NEAR(std::hypot(p[0] - 1, p[1]), 1, 1e-4);
    const t_liste_vect3& full = *dessin.ModelSpace()->get_elementDxf2005(1)->f_listePoint;
    // Two arcs of n points that share their joint have 2n - 1 points. The test asks for at least
    // 2n - 2, which leaves one point of slack.
    EXPECT_GT(full.GetCount(), 2 * half.GetCount() - 3);
    EXPECT_THAT(full.dernier(), NearVec(t_vect3{0, 0, 0}, 1e-6));
    // The radius check alone would also pass if both bulges were drawn on the same side of the
    // chord, so the points must reach both below and above it.
    bool below = false;
    bool above = false;
    for (const t_vect3& p : full.Elements()) {
        EXPECT_NEAR(std::hypot(p[0] - 1, p[1]), 1, 1e-4);
        below = below || p[1] < -0.9f;
        above = above || p[1] > 0.9f;
    }
    EXPECT_TRUE(below && above);
}

TEST(DxfReader, PolyfaceMeshWithHiddenEdgesAndBadCorners) {
    // The notifier has to exist before the reading starts, since the messages are counted at the
    // end.
    test::RecordingNotifier notifier;
    std::vector<std::string> lines = {"  0", "POLYLINE", "  8", "M", " 66", "1",
                                      " 70", "64",       " 71", "4", " 72", "2"};
    // Flag 192 is 128 + 64, a vertex that gives a position of the polyface mesh. The face records
    // below carry 128 alone, with corner numbers in codes 71 to 73.
    for (const auto& p :
         std::vector<std::array<const char*, 2>>{{"0", "0"}, {"1", "0"}, {"1", "1"}, {"0", "1"}})
        lines.insert(lines.end(),
                     {"  0", "VERTEX", "  8", "other", " 70", "192", " 10", p[0], " 20", p[1], " 30", "0"});
    // Corner numbers count from 1, and a minus sign hides the edge that starts there. 1, -2, 3
    // therefore becomes the facet 0, 1, 2, with -1 in the unused fourth place: the sign is dropped
    // and the corner kept.
    lines.insert(lines.end(), {"  0", "VERTEX", " 70", "128", " 71", "1", " 72", "-2", " 73", "3"});
    // Corner 9 does not exist among four vertices. This face is left out and accounts for the
    // single message, while the good face before it stays.
    lines.insert(lines.end(), {"  0", "VERTEX", " 70", "128", " 71", "1", " 72", "3", " 73", "9"});
    lines.insert(lines.end(), {"  0", "SEQEND"});
    t_fichierDxf2005 dessin;
    read_into(dessin, entities(lines));
    ASSERT_EQ(dessin.ModelSpace()->GetCount(), 1);
    const t_elementDxf2005& e = *dessin.ModelSpace()->get_elementDxf2005(0);
    // The layer comes from the POLYLINE record; the "other" on its vertices does not replace it.
    EXPECT_EQ(e.f_layer, "M");
    EXPECT_EQ(e.f_listePoint->GetCount(), 4);
    ASSERT_NE(e.f_listeFacette, nullptr);
    ASSERT_EQ(e.f_listeFacette->GetCount(), 1);
    t_facette f;
    e.f_listeFacette->get_element(0, f);
    EXPECT_EQ(f, (t_facette{0, 1, 2, -1}));
    EXPECT_EQ(notifier.logs.size(), 1u);
}

TEST(DxfReader, CircleAndArcInTheirObjectFrame) {
    t_fichierDxf2005 dessin;
    read_into(dessin, entities({"  0", "CIRCLE", " 10", "1", " 20", "0",  " 30", "0",   " 40", "2",
                                "210", "0",      "220", "0", "230", "-1", "  0", "ARC", " 10", "0",
                                " 20", "0",      " 30", "0", " 40", "1",  " 50", "0",   " 51", "90"}));
    ASSERT_EQ(dessin.ModelSpace()->GetCount(), 2);
    const t_elementDxf2005& c = *dessin.ModelSpace()->get_elementDxf2005(0);
    // With the extrusion (0, 0, -1), DXF's arbitrary axis rule gives an object frame whose x axis
    // is (-1, 0, 0). The centre (1, 0, 0) becomes (-1, 0, 0), and the point at angle 0, which is
    // (3, 0, 0) in the object frame, becomes (-3, 0, 0).
    EXPECT_THAT(c.f_pt1, NearVec(t_vect3{-1, 0, 0}, 1e-6));
    EXPECT_THAT(c.f_pt2, NearVec(t_vect3{-3, 0, 0}, 1e-6));
    // For a circle, f_pt4 keeps the extrusion direction, which is not a point to transform.
    EXPECT_EQ(c.f_pt4, (t_vect3{0, 0, -1}));
    const t_elementDxf2005& a = *dessin.ModelSpace()->get_elementDxf2005(1);
    EXPECT_EQ(a.f_fonction, t_fonction2005::F_ARC2005);
    // For an arc, f_pt2 and f_pt3 are its ends: angles 0 and 90 on the unit circle about the
    // origin.
    EXPECT_THAT(a.f_pt2, NearVec(t_vect3{1, 0, 0}, 1e-6));
    EXPECT_THAT(a.f_pt3, NearVec(t_vect3{0, 1, 0}, 1e-6));
    const t_liste_polygone_3d polys = extract(dessin);
    ASSERT_EQ(polys.GetCount(), 2);
    // 361 points bound 360 segments, one for each degree of the full turn.
    EXPECT_EQ(polys.get_element(0)->GetCount(), 361);
}

TEST(DxfReader, InsertResolvesOnlyAfterItsBlockUnlessInsideABlock) {
    const std::string block =
        dxf_text({"  0", "SECTION", "  2", "BLOCKS", "  0", "BLOCK",  "  2", "B",     " 10", "0",
                  " 20", "0",       " 30", "0",      "  0", "LINE",   " 10", "0",     " 20", "0",
                  " 11", "1",       " 21", "0",      "  0", "ENDBLK", "  0", "ENDSEC"});
    // The reference says "b" while the block is named "B": block names are matched without regard
    // to case.
    const std::string insert = entities({"  0", "INSERT", "  2", "b", " 10", "5", " 20", "0", " 30", "0"});
    t_fichierDxf2005 before;
    read_into(before, insert + block);
    // The unresolved reference is still kept as an instance; extraction passes over it and yields
    // nothing.
    EXPECT_EQ(before.f_listeInstanceBloc.GetCount(), 1);
    EXPECT_EQ(extract(before).GetCount(), 0);

    t_fichierDxf2005 after;
    read_into(after, block + insert);
    const t_liste_polygone_3d polys = extract(after);
    ASSERT_EQ(polys.GetCount(), 1);
    // The block's line ends at (1, 0, 0) and the insertion point is (5, 0, 0), so the placed end
    // is at x = 6.
    EXPECT_THAT(polys.get_element(0)->Items(1), NearVec(t_vect3{6, 0, 0}, 1e-6));

    // Inside a block, a reference to a block defined later resolves at the end.
    const std::string nested =
        dxf_text({"  0", "SECTION", "  2", "BLOCKS", "  0", "BLOCK", "  2", "OUTER", "  0", "INSERT", "  2",
                  "B", " 41", "2", "  0", "ENDBLK", "  0", "ENDSEC"}) +
        block + entities({"  0", "INSERT", "  2", "OUTER"});
    t_fichierDxf2005 imbrique;
    read_into(imbrique, nested);
    const t_liste_polygone_3d inner = extract(imbrique);
    ASSERT_EQ(inner.GetCount(), 1);
    // OUTER places B with an x scale of 2, so the line's end at x = 1 moves to 2. Neither INSERT
    // gives an insertion point, and both are placed at the origin.
    EXPECT_THAT(inner.get_element(0)->Items(1), NearVec(t_vect3{2, 0, 0}, 1e-6));
}

TEST(DxfReader, LayerTableColoursAndReadingTwice) {
    const std::string text =
        dxf_text({"  0", "SECTION", "  2", "TABLES", "  0", "TABLE",  "  2", "LAYER", "  0", "LAYER",
                  "  2", " Off ",   " 62", "-5",     "  0", "LAYER",  "  2", "Same",  "  0", "LAYER",
                  "  2", "Bad",     " 62", "x",      "  0", "ENDTAB", "  0", "ENDSEC"}) +
        entities({"  0", "LINE", "  8", "off",  "  0", "LINE",  "  8", "off",
                  " 62", "3",    "  0", "TEXT", "  1", "hello", "  0", "SPLINE",
                  "  8", "off",  " 10", "1",    "  0", "POINT", " 10", "abc"});
    test::RecordingNotifier notifier;
    t_fichierDxf2005 dessin;
    read_into(dessin, text);
    // The layer "Bad" is dropped because its colour is not a number, which leaves "Off" and
    // "Same".
    ASSERT_EQ(dessin.f_liste_Layers.GetCount(), 2);
    // Blanks around a name in the layer table are trimmed, so " Off " can match the entities,
    // which also write it in lower case.
    EXPECT_EQ(dessin.f_liste_Layers[0], "Off");
    EXPECT_EQ(dessin.f_listeColor.get_valeur(1), -5); // carried from the record before
    ASSERT_EQ(dessin.ModelSpace()->GetCount(), 3);    // the spline and the damaged point are gone
    const t_elementDxf2005& hidden = *dessin.ModelSpace()->get_elementDxf2005(0);
    // Without a colour of its own the line takes that of its layer. -5 is colour 5, blue, and the
    // minus sign marks the layer as off, hence the hidden entity.
    EXPECT_EQ(hidden.f_color, (t_coulRGB{0, 0, 255}));
    EXPECT_FALSE(hidden.f_visible);
    const t_elementDxf2005& green = *dessin.ModelSpace()->get_elementDxf2005(1);
    // The entity's own colour 3, green, wins over the layer's, and the entity is visible although
    // its layer is off.
    EXPECT_EQ(green.f_color, (t_coulRGB{0, 255, 0}));
    EXPECT_TRUE(green.f_visible);
    // A text without a layer keeps the one of the entity read before it.
    EXPECT_EQ(dessin.ModelSpace()->get_elementDxf2005(2)->f_layer, "off");
    EXPECT_EQ(dessin.ModelSpace()->get_elementDxf2005(2)->f_text, "hello");
    ASSERT_EQ(notifier.logs.size(), 3u);
    EXPECT_THAT(notifier.logs[0], testing::HasSubstr("line 23"));
    EXPECT_THAT(notifier.logs[1], testing::HasSubstr("\"abc\""));
    // The damaged point is told with the kinds not read, and why.
    EXPECT_EQ(notifier.logs[2], "DXF: not read: 1 POINT (values that are not numbers), 1 SPLINE");
    // The SPLINE stands before the POINT in the file but after it here, so the summary does not
    // follow the order of reading.
    EXPECT_EQ(dessin.f_skipped.Text(), "1 POINT (values that are not numbers), 1 SPLINE");

    // Reading again into the same drawing appends: three entities become six. Layers already known
    // by name are not added a second time.
    read_into(dessin, text);
    EXPECT_EQ(dessin.ModelSpace()->GetCount(), 6);
    EXPECT_EQ(dessin.f_liste_Layers.GetCount(), 2);
}

TEST(DxfReader, Utf16FileWithItsMarkReadsTheSame) {
    const std::string text =
        entities({"  0", "TEXT", "  8", "Voile", " 10", "1", "  1", "Grand-voile \xc3\xa9t\xc3\xa9"});
    const std::string utf16 = bom_bytes(TextEncoding::UTF16LE) + utf8_to_utf16le(text);
    t_fichierDxf2005 dessin;
    read_into(dessin, utf16);
    ASSERT_EQ(dessin.ModelSpace()->GetCount(), 1);
    // Whatever the encoding of the file, texts are held as UTF-8, here with e acute as the two
    // bytes C3 A9.
    EXPECT_EQ(dessin.ModelSpace()->get_elementDxf2005(0)->f_text, "Grand-voile \xc3\xa9t\xc3\xa9");
}

// The header's version and code page decide how texts are decoded; the layer keeps its blanks.
TEST(DxfReader, TextsDecodeByVersionAndCodePage) {
    // An empty version or code page leaves that variable out of the header altogether. The lambda
    // returns a value, so it can only use EXPECT checks; ASSERT would not compile in it.
    const auto text_read = [](const std::string& p_version, const std::string& p_codePage,
                              const std::string& p_text) {
        std::vector<std::string> header = {"  0", "SECTION", "  2", "HEADER"};
        if (!p_version.empty())
            header.insert(header.end(), {"  9", "$ACADVER", "  1", p_version});
        if (!p_codePage.empty())
            header.insert(header.end(), {"  9", "$DWGCODEPAGE", "  3", p_codePage});
        header.insert(header.end(), {"  0", "ENDSEC"});
        t_fichierDxf2005 dessin;
        read_into(dessin, dxf_text(header) + entities({"  0", "TEXT", "  8", p_text, "  1", p_text}));
        EXPECT_EQ(dessin.ModelSpace()->get_elementDxf2005(0)->f_layer,
                  dessin.ModelSpace()->get_elementDxf2005(0)->f_text);
        return dessin.ModelSpace()->get_elementDxf2005(0)->f_text;
    };
    // From AC1021 on, DXF text is UTF-8, so the code page named beside AC1024 must not be applied.
    // The older versions below are decoded with their code page: byte E9 in 1252 is e acute, C4 E0
    // in 1251 are two Cyrillic letters.
    EXPECT_EQ(text_read("AC1024", "ANSI_1252", "Voile \xc3\xa9t\xc3\xa9"), "Voile \xc3\xa9t\xc3\xa9");
    EXPECT_EQ(text_read("AC1015", "ANSI_1252", "Voile \xe9t\xe9"), "Voile \xc3\xa9t\xc3\xa9");
    EXPECT_EQ(text_read("AC1009", "ANSI_1251", "\xc4\xe0"), "\xd0\x94\xd0\xb0");
    // The escape \U+03A9 becomes omega, CE A9 in UTF-8. The B after it is written \x42 because a
    // plain B would be taken as another digit of the hexadecimal escape before it.
    EXPECT_EQ(text_read("AC1015", "ANSI_1252", "A\\U+03A9B"), "A\xce\xa9\x42");
    EXPECT_EQ(text_read("", "", "Voile \xc3\xa9"), "Voile \xc3\xa9");
    // Without a header, bytes that form valid UTF-8 are kept, as in the case above. A lone E9 at
    // the end does not, and is read as a single-byte e acute.
    EXPECT_EQ(text_read("", "", "Voile \xe9"), "Voile \xc3\xa9");
    EXPECT_EQ(DxfCodePageConverterName("DOS866"), "ibm-866");
    EXPECT_EQ(DxfCodePageConverterName("ansi_1252"), "");
}

// What is no text DXF is refused before the drawing changes.
TEST(DxfReader, FilesThatAreNoTextDxfAreRefused) {
    test::RecordingNotifier notifier;
    // The first two cases contain zero bytes, so their lengths are given explicitly; built from
    // the plain literal, the strings would stop at the first zero.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + "rest", "binary DXF"},
        {std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "not a text file"},
        {"random words\nand more\n", "group code"},
        {"  0\nLINE\n 10\n1\n", "no SECTION"},
        {"", "empty"}};
    for (const auto& [bytes, why] : cases) {
        t_fichierDxf2005 dessin;
        // The drawing starts with one entity and one layer, so a refusal that had already cleared
        // or added something would change the counts checked below.
        dessin.ModelSpace()->ajouter(std::make_unique<t_elementDxf2005>());
        dessin.f_liste_Layers.Add("kept");
        TMemoryStream stream;
        stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
        EXPECT_FALSE(dessin.LireDXFFromStream(&stream)) << why;
        EXPECT_THAT(dessin.f_readRefusal, testing::HasSubstr(why));
        EXPECT_EQ(dessin.ModelSpace()->GetCount(), 1);
        EXPECT_EQ(dessin.f_liste_Layers.GetCount(), 1);
    }
}

TEST(DxfReader, FilesMissingOrRead) {
    test::TempDir dir;
    t_fichierDxf2005 dessin;
    // A missing file and a null stream are reported by returning false, not by an exception.
    EXPECT_FALSE(dessin.LireDXFFromFile(dir.file("missing.dxf")));
    EXPECT_FALSE(dessin.LireDXFFromStream(nullptr));
    // The POINT gives x alone. Absent coordinates do not cost the entity its place, unlike a
    // coordinate that is present but not a number.
    test::write_text(dir.file("one.dxf"), entities({"  0", "POINT", " 10", "1"}));
    EXPECT_TRUE(dessin.LireDXFFromFile(dir.file("one.dxf")));
    EXPECT_EQ(dessin.ModelSpace()->GetCount(), 1);
}

TEST(DxfReader, TruncatedAndDamagedFilesEndTheReading) {
    test::RecordingNotifier notifier;
    const std::string full =
        entities({"  0", "POLYLINE", " 70", "1", "  0", "VERTEX", " 10", "1",          "  0", "VERTEX",
                  " 10", "2",        " 20", "1", "  0", "SEQEND", "  0", "LWPOLYLINE", " 10", "1"});
    // Steps of three make the cuts fall at different places in a line: 9 bytes end inside
    // "SECTION", and 18 end between the CR and the LF of the third line.
    for (size_t cut = 0; cut <= full.size(); cut += 3) {
        t_fichierDxf2005 dessin;
        TMemoryStream stream;
        stream.WriteBuffer(full.data(), static_cast<int64_t>(cut));
        // The shortest cuts hold no SECTION yet and are refused; the others read what they hold.
        const bool lu = dessin.LireDXFFromStream(&stream);
        // The refusal text is empty exactly when the reading succeeds, so callers may test either.
        EXPECT_EQ(lu, dessin.f_readRefusal.empty());
        // Nothing is compared here: extraction just has to get through a half-read drawing, such
        // as a polyline with no SEQEND.
        extract(dessin);
    }
}

// Drawings another program wrote in four versions: what the drawing holds is read where CAD
// programs show it (a block where its INSERTs place it, an unplaced block nowhere), texts and layer
// names as written; what it does not hold is reported.
TEST(DxfReader, DrawingsOfAnotherProgramInEveryVersion) {
    test::TempDir dir;
    const test::ReaderReport made =
        test::run_reader_script(std::string(TV_DXF_TEST_READERS) + "/make_drawings.py", {dir.path()});
    // A script that cannot run for want of its tools skips the test; one that runs and fails makes
    // it fail.
    if (made.missing)
        GTEST_SKIP() << "the drawings are made with ezdxf: " << made.text;
    ASSERT_TRUE(made.ok) << made.text;
    const std::vector<std::string> files = test::report_lines(made.text);
    ASSERT_EQ(files.size(), 5u);
    for (size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(files[k]);
        test::RecordingNotifier notifier;
        t_fichierDxf2005 dessin;
        ASSERT_TRUE(dessin.LireDXFFromFile(files[k]));
        // The first file differs in what it reports as not read, one SOLID, yet the checks on its
        // polylines, layers and text are the same as for the next three.
        const std::string skipped = k == 0 ? "1 SOLID" : "1 MTEXT, 1 SPLINE";
        EXPECT_EQ(dessin.f_skipped.Text(), skipped);
        EXPECT_THAT(notifier.logs, testing::Contains("DXF: not read: " + skipped));
        t_liste_polygone_3d polys;
        TStringList layers;
        dessin.ExtraireListePolyLines3DEtListeFacettes(polys, &layers, nullptr, nullptr, nullptr, nullptr);
        // The two placements of the block (a line and a circle each), then the model's line and
        // closed polyline.
        ASSERT_EQ(polys.GetCount(), 6);
        EXPECT_THAT(polys.get_element(0)->premier(), NearVec(t_vect3{10, 0, 0}, 1e-5));
        EXPECT_THAT(polys.get_element(0)->dernier(), NearVec(t_vect3{12, 0, 0}, 1e-5));
        // Against the first placement, the block's line has gone from length 2 along x to length 4
        // along y, so both the rotation and the scale of the INSERT must have been applied.
        EXPECT_THAT(polys.get_element(2)->premier(), NearVec(t_vect3{20, 0, 0}, 1e-5));
        EXPECT_THAT(polys.get_element(2)->dernier(), NearVec(t_vect3{20, 4, 0}, 1e-5));
        for (const t_vect3& p : polys.get_element(3)->Elements())
            EXPECT_NEAR(std::hypot(p[0] - 18, p[1] - 2), 1.0, 1e-4);
        // The layer list runs parallel to the polylines: index 4 is the model's own line, after
        // two polylines for each placement.
        EXPECT_EQ(layers[4], "Calque \xc3\xa9");
        // The half circle of the bulge runs from (4, -8) to (0, -8) through (2, -6).
        const t_polygone_3d& square = *polys.get_element(5);
        EXPECT_GT(square.GetCount(), 6);
        // Points strictly inside the square from (0, -8) to (4, -4) can only come from the bulge,
        // since the straight sides lie on its border. The margin of 1e-4 keeps rounding from
        // letting border points in. Those left must be 2 away from the arc's centre (2, -8).
        for (const t_vect3& p : square.Elements())
            if (p[0] > 1e-4f && p[0] < 4 - 1e-4f && p[1] > -8 + 1e-4f && p[1] < -4 - 1e-4f) {
                EXPECT_NEAR(std::hypot(p[0] - 2, p[1] + 8), 2.0, 1e-4);
            }
        const t_elementDxf2005* texte = nullptr;
        for (int32_t i = 0; i < dessin.ModelSpace()->GetCount(); ++i)
            if (dessin.ModelSpace()->get_elementDxf2005(i)->f_fonction == t_fonction2005::F_TEXT2005)
                texte = dessin.ModelSpace()->get_elementDxf2005(i);
        ASSERT_NE(texte, nullptr);
        EXPECT_EQ(texte->f_text, "Voile \xc3\xa9");
        EXPECT_EQ(texte->f_layer, "Calque \xc3\xa9");
    }
    // The fifth file is a separate drawing with a single entity, whose Cyrillic layer name must
    // come out as UTF-8.
    t_fichierDxf2005 cyrillique;
    ASSERT_TRUE(cyrillique.LireDXFFromFile(files[4]));
    ASSERT_EQ(cyrillique.ModelSpace()->GetCount(), 1);
    EXPECT_EQ(cyrillique.ModelSpace()->get_elementDxf2005(0)->f_layer,
              "\xd0\x9a\xd0\xb8\xd1\x80\xd0\xb8\xd0\xbb\xd0\xbb\xd0\xb8\xd1\x86\xd0\xb0");
}

// Blocks placed inside one another, turned, scaled, mirrored by their extrusion and in arrays of
// rows and columns, beside arcs, circles and a bulged polyline mirrored by their own extrusion:
// the drawing's polylines run along every line, arc and circle where ezdxf's own expansion
// places it, and nowhere else.
TEST(DxfReader, PlacedWhereAnotherProgramPlacesThem) {
    test::TempDir dir;
    test::PlacedDxfDrawing expected;
    const test::ReaderReport made = test::make_placed_drawing(TV_DXF_TEST_READERS, dir.path(), expected);
    if (made.missing)
        GTEST_SKIP() << "the drawing is made with ezdxf: " << made.text;
    ASSERT_TRUE(made.ok) << made.text;
    t_fichierDxf2005 dessin;
    ASSERT_TRUE(dessin.LireDXFFromFile(expected.file));
    // An entity passed over would leave its shape without points, so the reading must first be
    // complete for the comparison below to mean anything.
    EXPECT_TRUE(dessin.f_skipped.Empty()) << dessin.f_skipped.Text();
    std::vector<t_vect2> points;
    const t_liste_polygone_3d polys = extract(dessin);
    for (int32_t i = 0; i < polys.GetCount(); ++i)
        for (const t_vect3& p : polys.get_element(i)->Elements()) {
            // The mirroring extrusions turn shapes over but leave them in the plane z = 0, which
            // is why the comparison can be made on x and y alone.
            EXPECT_NEAR(p[2], 0, 1e-4);
            points.push_back({p[0], p[1]});
        }
    test::expect_points_on_placed(points, expected, 1e-3f);
}

// An array placement with more cells than a drawing may add is not read, and reported with why;
// the arrays before it are.
TEST(DxfReader, ArraysPastTheirBoundAreReported) {
    test::RecordingNotifier notifier;
    t_fichierDxf2005 dessin;
    // Q holds P in an array of 1000 by 1000, a million cells, ten times the bound. The model
    // places P in two columns 5 apart, so the point at x = 1 appears at 1 and at 6, and the
    // placement of Q adds nothing.
    read_into(dessin,
              dxf_text({"0",  "SECTION", "2",  "BLOCKS",  "0",  "BLOCK",    "2",  "P",      "0", "POINT",
                        "10", "1",       "0",  "BLOCK",   "2",  "Q",        "0",  "INSERT", "2", "P",
                        "70", "1000",    "71", "1000",    "44", "1",        "45", "1",      "0", "ENDBLK",
                        "0",  "ENDSEC",  "0",  "SECTION", "2",  "ENTITIES", "0",  "INSERT", "2", "P",
                        "70", "2",       "44", "5",       "0",  "INSERT",   "2",  "Q",      "0", "ENDSEC",
                        "0",  "EOF"}));
    EXPECT_EQ(dessin.f_skipped.Text(), "1 MINSERT (past the 100 000 cells the arrays of a drawing may add)");
    const t_liste_polygone_3d polys = extract(dessin);
    ASSERT_EQ(polys.GetCount(), 2);
    EXPECT_EQ(polys.get_element(0)->premier(), (t_vect3{1, 0, 0}));
    EXPECT_EQ(polys.get_element(1)->premier(), (t_vect3{6, 0, 0}));
}

// Written, read back and extracted: the same points; and read by an independent reader.
TEST(DxfRoundTrip, WrittenDrawingsReadBack) {
    test::TempDir dir;
    t_fichierDxf2005 dessin;
    auto mesh = std::make_unique<t_elementDxf2005>();
    mesh->f_fonction = t_fonction2005::F_POLYLINE2005;
    mesh->f_layer = "Mesh";
    mesh->f_color = {255, 0, 0};
    mesh->f_listePoint = std::make_unique<t_liste_vect3>();
    // These coordinates are exact in binary and short in decimal, so the points read back can be
    // compared with equality.
    for (const t_vect3& p : {t_vect3{0, 0, 0}, t_vect3{1, 0, 0.5f}, t_vect3{0, 1, -0.25f}})
        mesh->f_listePoint->ajouter(p);
    mesh->f_listeFacette = std::make_unique<t_liste_facette>();
    mesh->f_listeFacette->ajouter({0, 1, 2, -1});
    dessin.ModelSpace()->ajouter(std::move(mesh));
    // f_fonction is left at its default, which is written as a LINE, as the script's report below
    // shows.
    auto line = std::make_unique<t_elementDxf2005>();
    line->f_layer = "Lines";
    line->f_pt1 = {1, 2, 3};
    line->f_pt2 = {-4, 5.5f, 6};
    dessin.ModelSpace()->ajouter(std::move(line));

    // The same drawing is saved in both modes and must read back alike, which also shows that the
    // first save left it usable.
    for (const bool blocks : {false, true}) {
        const std::string path = dir.file(blocks ? "blocks.dxf" : "flat.dxf");
        dessin.SaveToDXFFile(path, blocks, true, 6);
        t_fichierDxf2005 lu;
        ASSERT_TRUE(lu.LireDXFFromFile(path));
        t_liste_polygone_3d polys;
        TStringList layers;
        t_liste_CoulRGB colours;
        t_liste_facette facets;
        lu.ExtraireListePolyLines3DEtListeFacettes(polys, &layers, &colours, &facets, nullptr, nullptr);
        // The block mode writes the model space's entities as the file's entities.
        ASSERT_EQ(polys.GetCount(), 2) << path;
        {
            // The mesh was moved into the model space and the local pointer is now null, so the
            // original points are reached through the drawing.
            EXPECT_EQ(polys.get_element(0)->Elements(),
                      dessin.ModelSpace()->get_elementDxf2005(0)->f_listePoint->Elements());
            EXPECT_EQ(polys.get_element(1)->Items(1), (t_vect3{-4, 5.5f, 6}));
            EXPECT_EQ(layers[0], "Mesh");
            EXPECT_EQ(colours.GET_valeur(0), (t_coulRGB{255, 0, 0}));
            ASSERT_EQ(facets.GetCount(), 1);
        }
        if (blocks) {
            // The reading drawing's own model space comes first, then the two space blocks read;
            // the entities are the model's again.
            ASSERT_EQ(lu.f_listeBloc.GetCount(), 3);
            EXPECT_EQ(lu.ModelSpace()->GetCount(), 2);
        }
        // Unlike the tests that have drawings made for them, this one has no skip: if the script
        // cannot run, the test fails.
        const test::ReaderReport r =
            test::run_reader_script(std::string(TV_DXF_TEST_READERS) + "/dxf_entities.py", {path});
        ASSERT_TRUE(r.ok) << r.text;
        // The mesh was added first, yet LINE is listed first, so this line shows which kinds the
        // model space holds and not their order in the file.
        EXPECT_EQ(r.text, "*Model_Space: LINE POLYLINE\n") << path;
    }
}

} // namespace
} // namespace tv
