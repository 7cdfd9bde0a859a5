/*
 * Checks the DXF text written for whole drawings, single entities and simple 2D shapes, then
 * checks that a drawing read from DXF and written out can be read again and written the same. The
 * first tests build objects in memory, have them written into a string list or a file, and compare
 * the lines, with blanks and order as part of the expected result. The round-trip tests parse DXF
 * text from a memory stream, write it, parse that output and write once more, so they lean on the
 * reader as much as on the writer. They also measure the extracted polylines, so a change of shape
 * shows even where the text agrees. The polyline export goes through a writer registered for the
 * whole program, so the test that uses it clears that registration before and after.
 */
#include "curves/dxf2005_export.h"
#include "curves/listes_polygones.h"
#include "flat_panels/records/dxf2005_drawing.h"
#include "flat_panels/records/dxf_writer_2d.h"
#include "platform/exceptions.h"
#include "platform/stream.h"
#include "support/reader_check.h"
#include "support/string_lists.h"
#include "support/temp_dir.h"
#include "support/text_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

// Builds the TABLES section as a drawing without entities writes it, from SECTION to ENDSEC, so a
// caller can append the next section directly. The LAYER table announces its size before its
// records: the 5 in its group 70 has to stay equal to the number of layers in the loop below.
std::vector<std::string> expected_tables() {
    std::vector<std::string> t = {"  0", "SECTION",    "  2", "TABLES", "  0", "TABLE",      "  2", "VPORT",
                                  " 70", "     2",     "  0", "ENDTAB", "  0", "TABLE",      "  2", "LTYPE",
                                  " 70", "     1",     "  0", "LTYPE",  "  2", "CONTINUOUS", " 70", "     0",
                                  "  3", "Solid line", " 72", "    65", " 73", "     0",     " 40", "0.0",
                                  "  0", "ENDTAB",     "  0", "TABLE",  "  2", "LAYER",      " 70", "     5"};
    // Each layer adds ten lines, that is five pairs of group code and value. The order is part of
    // the expected output, and it is not numeric: 19 comes before 8 and 11.
    for (const auto& [name, colour] : std::vector<std::pair<std::string, std::string>>{
             {"0", "    12"}, {"1", "    10"}, {"19", "    70"}, {"8", "    50"}, {"11", "    20"}})
        t.insert(t.end(), {"  0", "LAYER", "  2", name, " 70", "     0", " 62", colour, "  6", "CONTINUOUS"});
    t.insert(t.end(), {"  0", "ENDTAB"});
    // These tables consist of a name, a count and ENDTAB, with no records in between, whatever the
    // count says.
    for (const auto& [table, count] :
         std::vector<std::pair<std::string, std::string>>{{"STYLE", "     1"},
                                                          {"VIEW", "     0"},
                                                          {"UCS", "     0"},
                                                          {"APPID", "     1"},
                                                          {"DIMSTYLE", "     1"}})
        t.insert(t.end(), {"  0", "TABLE", "  2", table, " 70", count, "  0", "ENDTAB"});
    t.insert(t.end(), {"  0", "ENDSEC"});
    return t;
}

// Writes a whole drawing and returns its lines without line ends. The arguments keep the order of
// the drawing's own method: blocks, forced digits, precision.
std::vector<std::string> lines_written(const t_fichierDxf2005& p_dessin, bool p_blocs, bool p_force,
                                       int32_t p_precision) {
    TStringList liste;
    p_dessin.SaveToDXFStringList(liste, p_blocs, p_force, p_precision);
    return test::lines_of(liste);
}

// Writes one entity alone, without header or sections. The entity's method takes the precision
// before the force flag, the reverse of the drawing's method; since bool and int32_t convert to
// each other silently, swapped arguments would still compile.
std::vector<std::string> entity_lines(const t_elementDxf2005& p_e, int32_t p_precision = 6,
                                      bool p_force = true) {
    TStringList liste;
    p_e.SaveToDXFStringList(liste, p_precision, p_force);
    return test::lines_of(liste);
}

// Makes a polyline element that counts as a mesh because it has a face list. The vertices all lie
// at (1, 2, 3), so tests built on it can check counts and corner numbers but not shape. The -1 in
// the fourth place marks a triangle, and faces refer to vertices 0 to 2, so any face needs
// p_vertices to be at least 3.
std::unique_ptr<t_elementDxf2005> writer_mesh(int32_t p_vertices, int32_t p_faces) {
    auto e = std::make_unique<t_elementDxf2005>();
    e->f_fonction = t_fonction2005::F_POLYLINE2005;
    e->f_layer = "M";
    e->f_listePoint = std::make_unique<t_liste_vect3>();
    e->f_listePoint->Edit()->assign(static_cast<size_t>(p_vertices), t_vect3{1, 2, 3});
    e->f_listeFacette = std::make_unique<t_liste_facette>();
    for (int32_t f = 0; f < p_faces; ++f)
        e->f_listeFacette->ajouter({0, 1, 2, -1});
    return e;
}

// Compares whole lines, so counting "LINE" does not count "POLYLINE", and counting "VERTEX" does
// not count "AcDb3dPolylineVertex".
int64_t count_of(const std::vector<std::string>& p_lines, const std::string& p_text) {
    return std::count(p_lines.begin(), p_lines.end(), p_text);
}

// Compares the file byte for byte, which also fixes what the list-based tests cannot see: the line
// ends on disk. With no entities the extents come out as zeros in both corners.
TEST(DxfWriter, EmptyDrawingFlatFileLineByLine) {
    test::TempDir dir;
    const t_fichierDxf2005 dessin;
    const std::string path = dir.file("empty.dxf");
    dessin.SaveToDXFFile(path, false, false, 6);
    std::vector<std::string> expected = {
        "  0", "SECTION",   "  2", "HEADER",   "  9", "$ACADVER", "  1", "AC1009",   "  9", "$DWGCODEPAGE",
        "  3", "ANSI_1252", "  9", "$EXTMIN",  " 10", "0.000000", " 20", "0.000000", " 30", "0.000000",
        "  9", "$EXTMAX",   " 10", "0.000000", " 20", "0.000000", " 30", "0.000000", "  0", "ENDSEC"};
    const std::vector<std::string> tables = expected_tables();
    expected.insert(expected.end(), tables.begin(), tables.end());
    // In flat mode ENTITIES follows TABLES at once, with no BLOCKS section between them.
    expected.insert(expected.end(), {"  0", "SECTION", "  2", "ENTITIES", "  0", "ENDSEC", "  0", "EOF"});
    std::string bytes;
    // Each line ends in CR LF, the closing EOF included.
    for (const std::string& l : expected)
        bytes += l + "\r\n";
    EXPECT_EQ(test::read_text(path), bytes);
}

TEST(DxfWriter, EntitiesAndNumberFormat) {
    // A default-constructed element is written as a LINE; later tests rely on this when they set
    // only a layer or a point.
    t_elementDxf2005 ligne;
    // The CR and the LF each become an underscore. Written as they are, they would break the value
    // over several lines, and a reader pairing codes with values would lose its place.
    ligne.f_layer = "a\r\nb";
    ligne.f_color = {255, 0, 0};
    ligne.f_pt1 = {1234.5678f, 0.0001f, -12.5f};
    ligne.f_pt2 = {12345.6f, 0.5f, 0};
    // Without forced digits the number of decimals falls as the magnitude grows. At precision 3,
    // -12.5 keeps three decimals, 1234.5678 keeps one and becomes 1234.6, and 12345.6 keeps none
    // and becomes 12346. Small values are not given more: 0.0001 becomes 0.000.
    EXPECT_EQ(
        entity_lines(ligne, 3, false),
        (std::vector<std::string>{"  0", "LINE", "  8", "a__b", " 62", "1", " 10", "1234.6", " 20", "0.000",
                                  " 30", "-12.500", " 11", "12346", " 21", "0.500", " 31", "0.000"}));

    t_elementDxf2005 texte;
    texte.f_fonction = t_fonction2005::F_TEXT2005;
    texte.f_layer = "T";
    // Covers three cases in one string. The tab becomes a space, the e with acute accent stays
    // because the header's code page ANSI_1252 contains it, and the Greek capital omega, which
    // that page lacks, becomes the escape \U+03A9.
    texte.f_text = "Sail\tone \xc3\xa9\xce\xa9";
    texte.f_textHeight = 12.5f;
    texte.f_textRot = 90;
    EXPECT_EQ(entity_lines(texte, 6, false),
              (std::vector<std::string>{"  0", "TEXT", "  8", "T", " 62", "250", " 10", "0.000000", " 20",
                                        "0.000000", " 30", "0.000000", " 40", "12.500", " 50", "90.000",
                                        "  1", "Sail one \xc3\xa9\\U+03A9"}));

    // A backslash that would read as the start of an escape is written as one.
    texte.f_text = "C:\\U+0041\\x";
    // Only the backslash before "U+" is replaced, by its own escape \U+005C; the one before "x"
    // starts no such escape and stays. The text is the entity's last value, hence back().
    EXPECT_EQ(entity_lines(texte, 6, false).back(), "C:\\U+005CU+0041\\x");

    // A value that fewer decimals round back to a magnitude with more is written as it reads back.
    t_elementDxf2005 point;
    point.f_fonction = t_fonction2005::F_POINT2005;
    point.f_pt1 = {10.0004f, -100.004f, 9.9999f};
    // 10.0004 lies above ten and would get three decimals, giving 10.000; that reads back as
    // exactly 10, which is written with six, so the output is 10.000000. In the same way -100.004
    // rounds to -100, which takes three decimals. Without this step a second write would differ
    // from the first.
    EXPECT_EQ(entity_lines(point, 6, false),
              (std::vector<std::string>{"  0", "POINT", "  8", "0", " 62", "250", " 10", "10.000000", " 20",
                                        "-100.000", " 30", "9.999900"}));
}

// Circles and arcs are written in the frame of their normal, as the readers take them back.
TEST(DxfWriter, CirclesArcsEllipsesAndTheirNormals) {
    // Gives a shape centred at (1, 2, 0) with its start and end point both at (3, 2, 0) and its
    // normal along +Z. The radius is not set as a number here: the writer gets 2 from the distance
    // between f_pt1 and f_pt2.
    const auto entite = [](t_fonction2005 p_fonction) {
        t_elementDxf2005 e;
        e.f_fonction = p_fonction;
        e.f_layer = "C";
        e.f_pt1 = {1, 2, 0};
        e.f_pt2 = e.f_pt3 = {3, 2, 0};
        e.f_pt4 = {0, 0, 1};
        return e;
    };
    const t_elementDxf2005 cercle = entite(t_fonction2005::F_CIRCLE2005);
    // With the normal along +Z, no 210, 220 and 230 groups are written.
    EXPECT_EQ(entity_lines(cercle, 1),
              (std::vector<std::string>{"  0", "CIRCLE", "  8", "C", " 62", "250", " 10", "1.0", " 20", "2.0",
                                        " 30", "0.0", " 40", "2.0"}));
    // Under the normal (0, 0, -1) the DXF rule for an entity's own axes turns x round and keeps y.
    // The centre (1, 0) becomes (-1, 0), the start (-1, 0) becomes (1, 0) and the end (1, 2)
    // becomes (-1, 2). Seen from the new centre, the start lies at (2, 0), which is 0 degrees, and
    // the end at (0, 2), which is 90.
    t_elementDxf2005 arc = entite(t_fonction2005::F_ARC2005);
    arc.f_pt1 = {1, 0, 0};
    arc.f_pt2 = {-1, 0, 0};
    arc.f_pt3 = {1, 2, 0};
    arc.f_pt4 = {0, 0, -1};
    EXPECT_EQ(entity_lines(arc, 1),
              (std::vector<std::string>{"  0", "ARC", "  8", "C",    " 62", "250", " 10", "-1.0",
                                        " 20", "0.0", " 30", "0.0",  " 40", "2.0", "210", "0.0",
                                        "220", "0.0", "230", "-1.0", " 50", "0.0", " 51", "90.0"}));
    // Group 11 holds the major axis as a vector from the centre, not as a point: (3, 2, 0) minus
    // (1, 2, 0) is (2, 0, 0). f_param1 is written as the axis ratio in group 40, and f_param3 as
    // the end parameter in group 42.
    t_elementDxf2005 ellipse = entite(t_fonction2005::F_ELLIPSE2005);
    ellipse.f_param1 = 0.5f;
    ellipse.f_param3 = 3;
    EXPECT_EQ(entity_lines(ellipse, 1),
              (std::vector<std::string>{"  0", "ELLIPSE", "  8", "C",   " 62", "250", " 10", "1.0",
                                        " 20", "2.0",     " 30", "0.0", " 11", "2.0", " 21", "0.0",
                                        " 31", "0.0",     " 40", "0.5", " 41", "0.0", " 42", "3.0"}));
}

TEST(DxfWriter, PolylinesAndFaceRecords) {
    auto mesh = writer_mesh(3, 0);
    mesh->f_listeFacette->ajouter({0, 1, 2, -1});
    // The last corner here is vertex 0, a real corner, unlike the -1 above. This face must
    // therefore get a group 74, which a test for zero instead of for a negative index would drop.
    mesh->f_listeFacette->ajouter({0, 1, 2, 0});
    const std::vector<std::string> lines = entity_lines(*mesh, 1);
    // The first 26 lines are the POLYLINE record and the start of the first VERTEX. Groups 71 and
    // 72 carry the numbers of vertices and faces, 3 and 2 here.
    const std::vector<std::string> head(lines.begin(), lines.begin() + 26);
    EXPECT_EQ(head, (std::vector<std::string>{"  0", "POLYLINE", "  8", "M",      "100", "AcDbPolyFaceMesh",
                                              " 62", "250",      " 66", "     1", " 10", "0.0",
                                              " 20", "0.0",      " 30", "0.0",    " 70", " 64",
                                              " 71", "3",        " 72", "2",      "  0", "VERTEX",
                                              "  8", "M"}));
    // The triangle's record: three corners only, numbered from one.
    const std::vector<std::string> triangle(lines.end() - 48, lines.end() - 30);
    EXPECT_EQ(triangle,
              (std::vector<std::string>{"  0", "VERTEX", "  8", "M", "100", "AcDbFaceRecord", " 70", "128",
                                        " 62", "250", " 71", "1", " 72", "2", " 73", "3", " 10", "0"}));
    // Counted from the end: the triangle's record takes 22 lines, the four-cornered one 24 and
    // SEQEND 2, 48 in all. Ten lines from the end is the code of the fourth corner, followed by
    // its value, three zero coordinates with their codes, and SEQEND.
    EXPECT_EQ(lines[lines.size() - 10], " 74");
    EXPECT_EQ(lines.back(), "SEQEND");

    // With points but no face list the same element kind is written as an open 3D polyline, flag 8
    // in group 70, instead of a mesh.
    t_elementDxf2005 plain;
    plain.f_fonction = t_fonction2005::F_POLYLINE2005;
    plain.f_listePoint = std::make_unique<t_liste_vect3>();
    plain.f_listePoint->ajouter({1, 2, 3});
    const std::vector<std::string> p = entity_lines(plain, 1);
    // A layer without a name is written as the default layer "0".
    EXPECT_EQ(p, (std::vector<std::string>{"  0", "POLYLINE", "  8", "0",      "100", "AcDb3dPolyline",
                                           " 62", "250",      " 66", "     1", " 10", "0.0",
                                           " 20", "0.0",      " 30", "0.0",    " 70", "  8",
                                           "  0", "VERTEX",   "  8", "0",      "100", "AcDb3dPolylineVertex",
                                           " 10", "1.0",      " 20", "2.0",    " 30", "3.0",
                                           "  0", "SEQEND"}));
}

TEST(DxfWriter, LargeMeshesBecomeOne3DFacePerFace) {
    // Fixes the limit on the number of faces from both sides: with 32765 faces the mesh stays one
    // POLYLINE, and one face more turns the whole mesh, not just the excess, into separate 3DFACE
    // entities.
    const std::vector<std::string> one = entity_lines(*writer_mesh(32765, 32765));
    EXPECT_EQ(count_of(one, "POLYLINE"), 1);
    EXPECT_EQ(count_of(one, "3DFACE"), 0);
    const std::vector<std::string> faces = entity_lines(*writer_mesh(32765, 32766));
    EXPECT_EQ(count_of(faces, "POLYLINE"), 0);
    EXPECT_EQ(count_of(faces, "3DFACE"), 32766);
    // A triangle repeats its first corner as the fourth.
    const std::vector<std::string> first(faces.begin(), faces.begin() + 32);
    EXPECT_EQ(first, (std::vector<std::string>{
                         "  0", "3DFACE",   "  8", "M",        "100", "AcDbFace", " 62", "250",
                         " 10", "1.000000", " 20", "2.000000", " 30", "3.000000", " 11", "1.000000",
                         " 21", "2.000000", " 31", "3.000000", " 12", "1.000000", " 22", "2.000000",
                         " 32", "3.000000", " 13", "1.000000", " 23", "2.000000", " 33", "3.000000"}));
}

TEST(DxfWriter, BlockModeEscapesNamesAndWritesPlacements) {
    t_fichierDxf2005 dessin;
    // The constructor's flag is true for entries of f_listeBloc, which define blocks, and false
    // for entries of f_listeInstanceBloc, which place them.
    auto instance = std::make_unique<t_instanceBloc>(true);
    instance->f_bloc = std::make_unique<t_blocDxf2005>();
    instance->f_bloc->f_identificateur = " A:B C ";
    instance->f_bloc->f_layer = "x/y";
    // The raw pointer is taken before the instance is moved into the drawing, as the local
    // unique_ptr is empty afterwards.
    t_blocDxf2005* bloc = instance->f_bloc.Get();
    dessin.f_listeBloc.Ajouter(std::move(instance));
    auto placement = std::make_unique<t_instanceBloc>(false);
    // The placement borrows the block that the definition owns, so the definition has to outlive
    // it; here both belong to the same drawing.
    placement->f_bloc = OwnedOrBorrowed<t_blocDxf2005>::Borrow(bloc);
    placement->f_translation = {1, 2, 3};
    placement->f_rotation = 45;
    dessin.f_listeInstanceBloc.Ajouter(std::move(placement));
    dessin.f_listeInstanceBloc.Ajouter(std::make_unique<t_instanceBloc>(false)); // never found

    const std::vector<std::string> lines = lines_written(dessin, true, false, 6);
    const auto at = std::find(lines.begin(), lines.end(), "A_B_C");
    ASSERT_NE(at, lines.end());
    // Spaces at the ends of the name are dropped, while the colon and the inner space become
    // underscores, so " A:B C " gives A_B_C. The name appears twice, in groups 2 and 3.
    // Coordinates have ten decimals although the drawing is written at precision 6.
    EXPECT_EQ(
        std::vector<std::string>(at - 4, at + 12),
        (std::vector<std::string>{"BLOCK", "  8", "x_y", "  2", "A_B_C", " 70", "0", " 10", "0.0000000000",
                                  " 20", "0.0000000000", " 30", "0.0000000000", "  3", "A_B_C", "  0"}));
    // A placement is written on its own layer, which decides whether it shows, not on its block's.
    const auto insert = std::find(lines.begin(), lines.end(), "INSERT");
    ASSERT_NE(insert, lines.end());
    // Comparing up to the end of the output also shows that the placement without a block leaves
    // no INSERT of its own. No scale groups appear for a placement whose scale was left as
    // constructed.
    EXPECT_EQ(std::vector<std::string>(insert, lines.end()),
              (std::vector<std::string>{"INSERT", "  2", "A_B_C", "  8", "0", " 10", "1.0000000000", " 20",
                                        "2.0000000000", " 30", "3.0000000000", " 50", "45.0000000000", "  0",
                                        "ENDSEC", "  0", "EOF"}));
    // A block definition repeats its name in groups 2 and 3, so two matches mean one model space
    // block.
    EXPECT_EQ(count_of(lines, "$MODEL_SPACE"), 2);
    EXPECT_EQ(count_of(lines, "DEFAULT_BLOC"), 0);
}

// Names CAD programs refuse take a legal form; names distinct in the drawing stay distinct.
TEST(DxfWriter, LayerAndBlockNamesAreLegalAndDistinct) {
    t_fichierDxf2005 dessin;
    // Names that are already legal keep their form, even when they come later: A_B stays, and A:B,
    // which comes before it, yields with A_B_2. Names are compared without regard to case, so a/b
    // clashes with both and becomes a_b_3. The omega becomes an underscore while the accented e is
    // kept.
    for (const char* layer : {"A:B", "A_B", "a/b", "Voile \xce\xa9", "Voile \xc3\xa9"}) {
        auto ligne = std::make_unique<t_elementDxf2005>();
        ligne->f_layer = layer;
        dessin.ModelSpace()->ajouter(std::move(ligne));
    }
    // Neither P:1 nor P 1 is legal as given, so the first takes P_1 and the second gets the
    // suffix.
    for (const char* nom : {"P:1", "P 1", "$MODEL_SPACE"}) {
        auto instance = std::make_unique<t_instanceBloc>(true);
        instance->f_bloc = std::make_unique<t_blocDxf2005>();
        instance->f_bloc->f_identificateur = nom;
        dessin.f_listeBloc.Ajouter(std::move(instance));
    }
    const std::vector<std::string> lines = lines_written(dessin, true, false, 6);
    std::vector<std::string> layers;
    std::vector<std::string> blocks;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        // The order of the two tests matters: the first output line is "  0", so at i = 0 the left
        // side is false and lines[i - 1] is not evaluated.
        if (lines[i] == "  8" && lines[i - 1] == "LINE")
            layers.push_back(lines[i + 1]);
        // Matches a BLOCK record whose layer comes directly before its name. The paper space block
        // has a group 67 ahead of its layer, which puts its name two lines further on, so it is
        // not collected and is absent from the expected list.
        if (i >= 3 && lines[i] == "  2" && lines[i - 3] == "BLOCK")
            blocks.push_back(lines[i + 1]);
    }
    EXPECT_EQ(layers, (std::vector<std::string>{"A_B_2", "A_B", "a_b_3", "Voile _", "Voile \xc3\xa9"}));
    // The model space is the file's entities, and a block named as a space block is that block.
    EXPECT_EQ(blocks, (std::vector<std::string>{"$MODEL_SPACE", "P_1", "P_1_2"}));
}

TEST(DxfWriter, EscapeDXFNameReplacesReservedCharacters) {
    // Each reserved character is replaced one for one, by a space when the flag is false and by an
    // underscore when it is true; with true, ordinary spaces turn into underscores as well.
    EXPECT_EQ(EscapeDXFName("a<b>c/d\\e\"f:g;h?i*j|k=l'm n", false), "a b c d e f g h i j k l m n");
    EXPECT_EQ(EscapeDXFName("a<b c", true), "a_b_c");
}

TEST(DxfWriter, SpaceBlocksWithoutZ) {
    TStringList liste;
    // False leaves out group 30, so the base points have only x and y. The groups after each
    // ENDBLK belong to that record, not to the next block.
    WriteDXFSpaceBlocks(liste, false);
    EXPECT_EQ(test::lines_of(liste),
              (std::vector<std::string>{"  0", "BLOCK",        "  8", "0",      "  2", "$MODEL_SPACE",
                                        " 70", "     0",       " 10", "0.0",    " 20", "0.0",
                                        "  3", "$MODEL_SPACE", "  1", "",       "  0", "ENDBLK",
                                        "  5", "20",           "  8", "0",      "  0", "BLOCK",
                                        " 67", "     1",       "  8", "0",      "  2", "$PAPER_SPACE",
                                        " 70", "     0",       " 10", "0.0",    " 20", "0.0",
                                        "  3", "$PAPER_SPACE", "  1", "",       "  0", "ENDBLK",
                                        "  5", "1C",           " 67", "     1", "  8", "0"}));
}

TEST(DxfWriter, PolylineExportWritesOnceRegistered) {
    test::TempDir dir;
    t_liste_polygone_3d polys;
    auto poly = std::make_unique<t_polygone_3d>();
    poly->ajouter({0, 0, 0});
    poly->ajouter({1, 2, 3});
    polys.ajouter(std::move(poly));
    const std::string path = dir.file("polys.dxf");
    // An empty writer clears the registration, so the export has nothing to call and must throw
    // without leaving a file. The registration is shared by the whole program, so this first step
    // makes the outcome independent of tests that ran earlier.
    SetDxf2005PolylineWriter({});
    EXPECT_THROW(polys.SaveToDXFFile(path, true, 4, nullptr), Exception);
    EXPECT_FALSE(std::filesystem::exists(path));
    register_dxf2005_writer();
    polys.SaveToDXFFile(path, true, 4, nullptr);
    // Cleared again so that later tests do not find a writer they did not register.
    SetDxf2005PolylineWriter({});
    const std::string text = test::read_text(path);
    EXPECT_NE(text.find("POLYLINE\r\n  8\r\n0\r\n"), std::string::npos);
    EXPECT_NE(text.find(" 10\r\n1.0000\r\n 20\r\n2.0000\r\n 30\r\n3.0000\r\n"), std::string::npos);
}

TEST(SimpleDxfWriter, EmptyFileHasFortySixLines) {
    test::TempDir dir;
    const std::string path = dir.file("empty.dxf");
    { TDXFwriter writer(path, 0, -1.5, 100, 50); }
    const std::string text = test::read_text(path);
    // The inner scope above destroys the writer, which completes the file without a call to Close.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 46);
    EXPECT_TRUE(
        text.starts_with("  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1009\r\n  9\r\n"
                         "$DWGCODEPAGE\r\n  3\r\nANSI_1252\r\n  9\r\n$EXTMIN\r\n 10\r\n  0.000000\r\n"));
    // Numbers are padded to ten characters with six decimals, so -1.5 has one leading blank and 0
    // has two.
    EXPECT_NE(text.find(" 20\r\n -1.500000\r\n"), std::string::npos);
    EXPECT_TRUE(text.ends_with("ENTITIES\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n"));
    // The output is the folder's only entry, so no working file stays behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(SimpleDxfWriter, PointsPolygonsAndWideNumbers) {
    test::TempDir dir;
    const std::string path = dir.file("shapes.dxf");
    TDXFwriter writer(path, 0, 0, 1, 1);
    // The width of ten is a minimum: -123.456789 needs eleven characters and is written in full.
    writer.Point(-123.4567891, 1.5);
    // A polyline of fewer than two vertices is no polyline: nothing is written.
    writer.Polygon(t_liste_vect2());
    // The value 7 occurs nowhere else in the shapes, so searching the text for it later shows
    // whether this single vertex was written.
    t_liste_vect2 seul;
    seul.Ajouter({7, 7});
    writer.Polygon(seul, false);
    t_liste_vect2 carre;
    carre.Ajouter({0, 0});
    carre.Ajouter({-12.345678f, 1});
    // Polygon closes the outline by default, flag 1 in group 70; passing false gives flag 0 with
    // the same vertices.
    writer.Polygon(carre);
    writer.Polygon(carre, false);
    EXPECT_FALSE(std::filesystem::exists(path)); // complete or absent
    writer.Close();
    const std::string text = test::read_text(path);
    EXPECT_NE(text.find("POINT\r\n  8\r\n0\r\n 10\r\n-123.456789\r\n 20\r\n  1.500000\r\n"),
              std::string::npos);
    EXPECT_EQ(text.find("  7.000000"), std::string::npos);
    const std::string vertices = "  0\r\nVERTEX\r\n  8\r\n0\r\n 10\r\n  0.000000\r\n 20\r\n  0.000000\r\n"
                                 "  0\r\nVERTEX\r\n  8\r\n0\r\n 10\r\n-12.345678\r\n 20\r\n  1.000000\r\n"
                                 "  0\r\nSEQEND\r\n  8\r\n0\r\n";
    const std::string head =
        "  0\r\nPOLYLINE\r\n  8\r\n0\r\n 66\r\n   1\r\n 10\r\n0.0\r\n 20\r\n0.0\r\n 70\r\n";
    // Searching for both polylines as one string also checks their order and that nothing stands
    // between them.
    EXPECT_NE(text.find(head + "   1\r\n" + vertices + head + "   0\r\n" + vertices), std::string::npos);
}

TEST(SimpleDxfWriter, MissingFolderRaisesAtCreation) {
    test::TempDir dir;
    const std::string path = dir.file("missing/out.dxf");
    // The error comes from the constructor, before any shape is added, and the check below shows
    // that the absent folder is not created either.
    EXPECT_THROW(TDXFwriter(path, 0, 0, 1, 1), EFOpenError);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 0);
}

} // namespace
} // namespace tv

namespace tv {
namespace {

// Parses DXF text into the given drawing, which the caller owns, and returns the same reference.
// The stream is not moved back after the write, so this relies on LireDXFFromStream to start from
// the beginning. The check is EXPECT_TRUE because the fatal ASSERT forms of GoogleTest cannot be
// used in a function that returns a value.
t_fichierDxf2005& read_text(t_fichierDxf2005& p_dessin, const std::string& p_text) {
    TMemoryStream stream;
    stream.WriteBuffer(p_text.data(), static_cast<int64_t>(p_text.size()));
    EXPECT_TRUE(p_dessin.LireDXFFromStream(&stream));
    return p_dessin;
}

// Joins lines with a bare LF, unlike the CR LF of written files.
std::string text_of(const std::vector<std::string>& p_lines) {
    std::string text;
    for (const std::string& line : p_lines)
        text += line + "\n";
    return text;
}

// The box of what the drop takes of a drawing, and how many points it takes.
std::array<double, 4> dropped_box(const t_fichierDxf2005& p_dessin, int64_t& pv_points) {
    t_liste_polygone_3d polylines;
    p_dessin.ExtraireListePolyLines3DEtListeFacettesSepare(polylines, nullptr, nullptr, nullptr);
    // The box starts inside out so that the first point replaces all four limits; with no points
    // it stays that way. Its order is min x, min y, max x, max y.
    std::array<double, 4> box{1e30, 1e30, -1e30, -1e30};
    pv_points = 0;
    for (int32_t i = 0; i < polylines.GetCount(); ++i)
        for (const t_vect3& p : polylines.get_element(i)->Elements()) {
            box = {std::min(box[0], double(p[0])), std::min(box[1], double(p[1])),
                   std::max(box[2], double(p[0])), std::max(box[3], double(p[1]))};
            ++pv_points;
        }
    return box;
}

} // namespace

// A drawing read by the drop, written and read again is the same drawing, and a second write
// equals the first: with its blocks, no space block or model space comes back as a block of its
// own; flat, a placed ellipse through parameter 0 stays that arc, circles keep their radius and
// whole turns stay whole. The extents are ezdxf's of the same drawing, texts left out.
TEST(DxfRoundTrip, OwnDrawingReadsBackAsWritten) {
    // Some numbers are split across adjacent string literals, which the language joins again: "2."
    // and "99849" form the radius 2.99849. The ellipse runs from parameter 3.875 to 8.691, past a
    // full turn at about 6.283, so it crosses parameter 0.
    const std::string source =
        "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB\n10\n0\n20\n0\n0\nCIRCLE\n10\n1.25\n20\n0.5\n40\n2."
        "99849\n0\nARC\n10\n"
        "1.25\n20\n0.5\n40\n0.7\n50\n10\n51\n300\n0\nELLIPSE\n10\n1\n20\n2\n11\n2\n21\n0.5\n40\n0.5\n41\n3."
        "875\n42\n"
        "8.691\n0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n28.99849\n20\n1.5\n11\n3."
        "25\n21\n-7.125\n0\n"
        "CIRCLE\n10\n28.99849\n20\n3.5\n40\n2.5\n0\nARC\n10\n128.99849\n20\n3.5\n40\n2."
        "5\n50\n0\n51\n360\n0\nTEXT\n10\n"
        "1\n20\n2\n40\n0.25\n50\n33\n1\nHi\n0\nINSERT\n2\nB\n10\n10\n20\n5\n50\n30\n0\nINSERT\n2\nB\n10\n-"
        "10\n20\n5\n"
        "41\n2\n42\n1\n0\nENDSEC\n0\nEOF\n";
    // The limits can be traced by hand. Min x comes from the block's circle in the second
    // placement, stretched by 2 along x: -10 + 2 * (1.25 - 2.99849) = -13.49698. Min y is the
    // line's end, and max x is the whole-turn arc, 128.99849 + 2.5. Max y is the circle turned by
    // 30 degrees: 5 + 1.25 * 0.5 + 0.5 * 0.8660 + 2.99849 = 9.0565.
    const std::array<double, 4> ezdxf{-13.49698, -7.125, 131.49849, 9.056503};
    t_fichierDxf2005 lu;
    read_text(lu, source);
    int64_t sourcePoints = 0;
    const std::array<double, 4> sourceBox = dropped_box(lu, sourcePoints);
    for (size_t k = 0; k < 4; ++k)
        EXPECT_NEAR(sourceBox[k], ezdxf[k], 1e-3) << k;
    for (const bool blocks : {true, false}) {
        const std::vector<std::string> first = lines_written(lu, blocks, true, 6);
        t_fichierDxf2005 again;
        read_text(again, text_of(first));
        EXPECT_EQ(lines_written(again, blocks, true, 6), first) << blocks;
        int64_t points = 0;
        const std::array<double, 4> box = dropped_box(again, points);
        for (size_t k = 0; k < 4; ++k)
            EXPECT_NEAR(box[k], ezdxf[k], 1e-3) << blocks << " " << k;
        // An equal number of points shows that curves are divided as before, which the box alone
        // would not reveal.
        EXPECT_EQ(points, sourcePoints) << blocks;
        if (blocks) {
            // The model space, the two space blocks and B.
            EXPECT_EQ(again.f_listeBloc.GetCount(), 4);
            // "_2" is the suffix the writer adds when two names clash, so finding it would mean
            // that a block had come back twice.
            for (const std::string& line : first)
                EXPECT_EQ(line.find("_2"), std::string::npos) << line;
        }
    }
    // Numbers are written as read, not as their points hold them: a radius, a whole turn.
    const std::vector<std::string> withBlocks = lines_written(lu, true, true, 6);
    EXPECT_NE(std::find(withBlocks.begin(), withBlocks.end(), "2.998490"), withBlocks.end());
    const std::vector<std::string> flat = lines_written(lu, false, true, 6);
    // A whole turn starts and ends at the same point, so an end angle worked out from the points
    // could not be told from 0.
    EXPECT_NE(std::find(flat.begin(), flat.end(), "360.000000"), flat.end());
}

} // namespace tv

namespace tv {
namespace {

// The value of the first group p_code after the header variable p_variable.
std::string header_value(const std::vector<std::string>& p_lines, const std::string& p_variable,
                         const std::string& p_code) {
    // If the variable is absent, the second search starts at the end and finds nothing, and the
    // result is an empty string. The second search does not stop at the next variable, so p_code
    // should be a group that p_variable really has.
    auto it = std::find(p_lines.begin(), p_lines.end(), p_variable);
    it = std::find(it, p_lines.end(), p_code);
    return it != p_lines.end() && it + 1 != p_lines.end() ? *(it + 1) : std::string();
}

// What a drawing read writes, read and written again: the same lines.
void expect_written_twice_alike(const std::string& p_source, bool p_blocks, bool p_force) {
    t_fichierDxf2005 lu;
    read_text(lu, p_source);
    // The two writes are compared with each other, not with the source, because the first write
    // may round: 22.4946704971 becomes 22.495.
    const std::vector<std::string> first = lines_written(lu, p_blocks, p_force, 6);
    t_fichierDxf2005 again;
    read_text(again, text_of(first));
    EXPECT_EQ(lines_written(again, p_blocks, p_force, 6), first);
}

} // namespace

// The header's extents are those of the entities as written: a circle whose centre is written
// rounded is bounded where the rounded circle lies, and the drawing read back writes them again.
TEST(DxfRoundTrip, ExtentsAreThoseOfTheEntitiesWritten) {
    t_fichierDxf2005 lu;
    read_text(lu, "0\nCIRCLE\n10\n22.4946704971\n20\n4.94837067312\n40\n12.5\n0\nEOF\n");
    const std::vector<std::string> first = lines_written(lu, false, false, 6);
    EXPECT_NE(std::find(first.begin(), first.end(), "22.495"), first.end());
    // Taken from the written centre, 22.495 - 12.5 gives 9.995, which single precision shows as
    // 9.994999. The centre as read would give 9.994670, and the drawing read back could not
    // reproduce that.
    EXPECT_EQ(header_value(first, "$EXTMIN", " 10"), "9.994999");
    EXPECT_EQ(header_value(first, "$EXTMAX", " 10"), "34.995");
    t_fichierDxf2005 again;
    read_text(again, text_of(first));
    EXPECT_EQ(lines_written(again, false, false, 6), first);
}

// Every kind of entity, flat and with its blocks, with forced digits or not: a drawing read and
// written reads back into one that writes the same lines.
TEST(DxfRoundTrip, EachEntityKindWritesTheSameTwice) {
    // Most values have more digits than are written, so the first write rounds them and the second
    // must not change them again. A bulge is the tangent of a quarter of the arc's angle:
    // 0.414213562 makes a quarter circle, and -1 a clockwise half circle. The second placement of
    // the block has unequal scales, under which a circle becomes an ellipse.
    const std::vector<std::pair<const char*, std::string>> drawings = {
        {"line",
         "0\nLINE\n10\n1.23456789\n20\n-45.6789123\n30\n0.000123456\n11\n123.456789\n21\n9.87654321\n"},
        {"point", "0\nPOINT\n10\n-1234.56789\n20\n0.987654321\n30\n10.00049\n"},
        {"text beside a line",
         "0\nTEXT\n10\n99.123456\n20\n-0.5\n40\n1.23456\n50\n33.3333\n1\nSail\n0\nLINE\n11\n3.3333333\n"},
        {"light polyline with bulges", "0\nLWPOLYLINE\n70\n1\n10\n0.123456789\n20\n0\n42\n0.414213562\n10\n"
                                       "10.9876543\n20\n0.33333333\n42\n-1\n10\n10.5\n20\n7.7777777\n"},
        {"polyline with a bulge", "0\nPOLYLINE\n70\n1\n0\nVERTEX\n10\n1.11111\n20\n2.22222\n42\n0.7\n0\n"
                                  "VERTEX\n10\n13.3333\n20\n-4.44444\n0\nSEQEND\n"},
        {"mesh",
         "0\n3DFACE\n10\n0.1111111\n20\n0\n30\n0\n11\n11.111111\n21\n0\n31\n0.5555555\n12\n11.111111\n"
         "22\n123.45678\n32\n0\n13\n0\n23\n123.45678\n33\n0.3333333\n"},
        {"circle", "0\nCIRCLE\n10\n22.4946704971\n20\n4.94837067312\n40\n12.5\n"},
        {"arc under a normal",
         "0\nARC\n10\n3.33333\n20\n-7.1234567\n30\n0.5\n40\n2.7182818\n50\n12.345678\n51\n"
         "271.23456\n210\n0\n220\n0.6\n230\n-0.8\n"},
        {"ellipse",
         "0\nELLIPSE\n10\n5.5555555\n20\n-5.1234567\n11\n20.123456\n21\n3.3333333\n40\n0.4321\n41\n"
         "0.3\n42\n5.9\n"},
        {"block placed twice",
         "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB\n10\n0\n20\n0\n0\nCIRCLE\n10\n1.2345678\n20\n0.5555555\n40\n"
         "2.9876543\n0\nARC\n10\n1.25\n20\n0.5\n40\n0.7777777\n50\n10.5\n51\n300.25\n0\nLINE\n10\n0.3333333\n"
         "11\n7.1234567\n21\n-2.3456789\n0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n2\nB\n10\n"
         "10.123456\n20\n5.6789012\n50\n33.333333\n0\nINSERT\n2\nB\n10\n-10.987654\n20\n5.1111111\n41\n2."
         "5\n42\n"
         "1.5\n50\n-17.77\n0\nENDSEC\n"},
    };
    for (const auto& [name, entities] : drawings) {
        // Drawings with sections of their own only get the closing EOF; bare entities are first
        // wrapped in an ENTITIES section.
        const std::string source =
            std::string(entities).starts_with("0\nSECTION")
                ? std::string(entities) + "0\nEOF\n"
                : "0\nSECTION\n2\nENTITIES\n" + std::string(entities) + "0\nENDSEC\n0\nEOF\n";
        for (const bool blocks : {false, true})
            for (const bool force : {false, true}) {
                // The comparison fails inside a shared helper, so without this trace the report
                // would not say which drawing and flags were in use.
                SCOPED_TRACE(std::string(name) + (blocks ? ", with its blocks" : ", flat") +
                             (force ? ", forced digits" : ""));
                expect_written_twice_alike(source, blocks, force);
            }
    }
}

// What holds a number that is none is not written as "NAN", which a reader drops with its record:
// a line's vertex is left out, any other entity is not written. A bulge over a chord past single
// precision makes such vertices.
TEST(DxfRoundTrip, NumbersThatAreNoneAreNotWritten) {
    // The bulge belongs to the second vertex and spans the segment to the third. That vertex's y
    // still fits a float, but its square exceeds the largest one, about 3.4e38.
    const std::string bulge = "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n70\n1\n10\n0\n20\n0\n10\n10\n20\n"
                              "044444444444444444444444444\n42\n0.5\n10\n10\n20\n10\n0\nENDSEC\n0\nEOF\n";
    for (const bool blocks : {false, true})
        for (const bool force : {false, true}) {
            SCOPED_TRACE(std::to_string(blocks) + std::to_string(force));
            expect_written_twice_alike(bulge, blocks, force);
        }

    const float nan = std::numeric_limits<float>::quiet_NaN();
    t_fichierDxf2005 dessin;
    auto line = std::make_unique<t_elementDxf2005>();
    line->f_pt1 = {1, nan, 0};
    dessin.ModelSpace()->ajouter(std::move(line));
    auto polyline = std::make_unique<t_elementDxf2005>();
    polyline->f_fonction = t_fonction2005::F_POLYLINE2005;
    polyline->f_listePoint = std::make_unique<t_liste_vect3>();
    // The bad point stands in the middle, so the two vertices expected below show that the points
    // after it are still written.
    for (const t_vect3& p : {t_vect3{0, 0, 0}, t_vect3{nan, 1, 0}, t_vect3{2, 3, 0}})
        polyline->f_listePoint->ajouter(p);
    dessin.ModelSpace()->ajouter(std::move(polyline));
    for (const bool blocks : {false, true}) {
        const std::vector<std::string> lines = lines_written(dessin, blocks, false, 6);
        EXPECT_EQ(count_of(lines, "LINE"), 0) << blocks;
        EXPECT_EQ(count_of(lines, "VERTEX"), 2) << blocks;
        for (const std::string& l : lines)
            EXPECT_TRUE(l.find("NAN") == std::string::npos && l.find("INF") == std::string::npos) << l;
        // The greatest y comes from the polyline's last point, (2, 3, 0), so the bad values do not
        // reach the header either.
        EXPECT_EQ(header_value(lines, "$EXTMAX", " 20"), "3.000000");
    }
}

} // namespace tv
