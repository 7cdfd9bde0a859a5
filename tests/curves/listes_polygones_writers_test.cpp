/*
 * Checks the text that polygon lists write as DXF and Tecplot files, and the colour numbers used
 * in DXF. Each writer test saves into a temporary folder, reads the file back as CR LF lines and
 * compares them with lines put together from shared section constants. SaveToDXFFile is different:
 * it passes the polylines to a writer installed through SetDxf2005PolylineWriter, a setting that
 * outlasts a single call, so the test installs a recording function and clears it at the end.
 */
#include "curves/dxf2005_export.h"
#include "curves/dxf_colours.h"
#include "curves/listes_polygones.h"

#include "platform/exceptions.h"
#include "platform/string_list.h"
#include "support/float_matchers.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace tv {
namespace {

using Lines = std::vector<std::string>;

// Binary mode keeps the line ends as they are on disk, which read_lines depends on. A file that
// can't be opened gives an empty string, and so no lines.
std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The file's lines; every line must end in CR LF.
Lines read_lines(const std::string& path) {
    const std::string bytes = read_bytes(path);
    Lines lines;
    // For "ab\r\nc\r\n" the first end is 2 and the next start 4, then the end is 5 and the start
    // 7, the size, which ends the loop.
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t end = bytes.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "line without CR LF at byte " << start;
        // Without this break, adding 2 to npos would wrap round to 1 and the loop would go back
        // over bytes it had already read.
        if (end == std::string::npos)
            break;
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

Lines concat(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// An empty list gives a polygon without points, which the 3D tests use on purpose.
std::unique_ptr<t_polygone_3d> poly3_listes_polygones_writers(std::initializer_list<t_vect3> pts) {
    auto p = std::make_unique<t_polygone_3d>();
    for (const t_vect3& q : pts)
        p->ajouter(q);
    return p;
}

// DXF comes in pairs of lines, a group code followed by its value, so an entry added or dropped
// here has to keep the pairs whole.
const Lines kHeader = {"  0", "SECTION", "  2", "HEADER", "  0", "ENDSEC"};
const Lines kEntities = {"  0", "SECTION", "  2", "ENTITIES"};
const Lines kEnd = {"  0", "ENDSEC", "  0", "EOF"};

using PolygonListWriters = test::TempDirTest;

TEST_F(PolygonListWriters, Dxf2dOfAnEmptyListAndOfOnePolygon) {
    t_liste_polygone_2d list;
    const std::string file = temp.file("a.dxf");
    list.EcrireDansFichierDXF(file, 3, nullptr);
    EXPECT_EQ(read_lines(file), concat({kHeader, kEntities, kEnd}));

    auto poly = std::make_unique<t_polygone_2d>();
    poly->Ajouter({1.5f, -2.0f});
    list.Ajouter(std::move(poly));
    TStringList suffixes;
    suffixes.Add("_é");
    // Writing to the same path replaces the earlier file. The suffix is joined to the layer of the
    // polyline, not to that of its vertex, and its accented letter is written as the single byte
    // E9.
    list.EcrireDansFichierDXF(file, 3, &suffixes);
    // Coordinates are padded to ten places with the three decimals asked for. Even a single point
    // is written as a POLYLINE here, whereas the 3D writer makes it a POINT.
    const Lines polyline = {"  0", "POLYLINE",   "  8", "test0_\xE9", " 66", "     1",
                            " 10", "0.0",        " 20", "0.0",        " 30", "0.0",
                            " 70", "     0",     "  0", "VERTEX",     "  8", "test",
                            " 10", "     1.500", " 20", "    -2.000", " 30", " 0.00000000000000E+0000",
                            "  0", "SEQEND"};
    EXPECT_EQ(read_lines(file), concat({kHeader, kEntities, polyline, kEnd}));
}

TEST_F(PolygonListWriters, Dxf3dPointsEmptyPolylinesColoursAndLayers) {
    t_liste_polygone_3d list;
    list.ajouter(poly3_listes_polygones_writers({{1, 2, 3}}));
    list.ajouter(poly3_listes_polygones_writers({}));
    list.ajouter(poly3_listes_polygones_writers({{0, 0, 0}, {1, 0, 0.25f}}));
    list.ajouter(poly3_listes_polygones_writers({}));
    list.ajouter(poly3_listes_polygones_writers({}));
    // Three colours for five polygons, so the last two are written without a colour group.
    t_liste_CoulRGB colours;
    colours.ajouter({255, 255, 255});
    colours.ajouter({0, 0, 0});
    colours.ajouter({200, 100, 50});
    // The one name given goes to polygon 0; the others fall back to "L" and their index, L1 to L4.
    TStringList layers;
    layers.Add("first");
    const std::string file = temp.file("b.dxf");
    list.EcrireDansFichierDXF(file, false, "L", true, &layers, 2, &colours);
    const Lines entities = {
        "  0", "POINT", "  8", "first", " 62", "255", " 10", "      1.00", " 20", "      2.00", " 30",
        "      3.00",
        // an empty polyline keeps its frame
        "  0", "POLYLINE", "  8", "L1", " 62", "250", "100", "AcDb3dPolyline", " 66", "     1", " 10", "0.0",
        " 20", "0.0", " 30", "0.0", " 70", "     8", "  0", "SEQEND", "  0", "POLYLINE", "  8", "L2", " 62",
        "23", "100", "AcDb3dPolyline", " 66", "     1", " 10", "0.0", " 20", "0.0", " 30", "0.0", " 70",
        "     8", "  0", "VERTEX", "  8", "L2", " 62", "23", "100", "AcDb3dPolylineVertex", " 10",
        "      0.00", " 20", "      0.00", " 30", "      0.00", " 70", "    32", "  0", "VERTEX", "  8", "L2",
        " 62", "23", "100", "AcDb3dPolylineVertex", " 10", "      1.00", " 20", "      0.00", " 30",
        "      0.25", " 70", "    32", "  0", "SEQEND",
        // no colour group past the colours given
        "  0", "POLYLINE", "  8", "L3", "100", "AcDb3dPolyline", " 66", "     1", " 10", "0.0", " 20", "0.0",
        " 30", "0.0", " 70", "     8", "  0", "SEQEND", "  0", "POLYLINE", "  8", "L4", "100",
        "AcDb3dPolyline", " 66", "     1", " 10", "0.0", " 20", "0.0", " 30", "0.0", " 70", "     8", "  0",
        "SEQEND"};
    EXPECT_EQ(read_lines(file), concat({kHeader, kEntities, entities, kEnd}));
}

// The fourth argument is false here, so the layer is plain "sail" with no index added.
TEST_F(PolygonListWriters, Dxf3dInABlockWritesTheEntitiesOnceAndInsertsTheBlock) {
    t_liste_polygone_3d list;
    list.ajouter(poly3_listes_polygones_writers({{1, 2, 3}}));
    const std::string file = temp.file("c.dxf");
    list.EcrireDansFichierDXF(file, true, "sail", false, nullptr, 1, nullptr);
    const Lines point = {"  0",        "POINT", "  8",        "sail", " 10",
                         "       1.0", " 20",   "       2.0", " 30",  "       3.0"};
    // The block takes its name from the layer name behind "polys_", and INSERT has to repeat it
    // exactly to refer to the block.
    const Lines block = {"  0", "SECTION", "  2", "BLOCKS", "  0", "BLOCK", "  2", "polys_sail",
                         " 10", "0",       " 20", "0",      " 30", "0",     " 70", "0"};
    const Lines block_end = {"  0", "ENDBLK", "  0", "ENDSEC"};
    // The entities section holds just this reference; the point itself stands inside the block.
    const Lines insert = {"  0", "INSERT", "  2", "polys_sail", " 10", "0", " 20", "0", " 30", "0"};
    EXPECT_EQ(read_lines(file), concat({kHeader, block, point, block_end, kEntities, insert, kEnd}));
}

TEST_F(PolygonListWriters, TecplotWithAndWithoutParameters) {
    t_liste_polygone_2d list;
    auto triangle = std::make_unique<t_polygone_2d>();
    triangle->Ajouter({0, 0});
    triangle->Ajouter({1, 0});
    triangle->Ajouter({0, 1});
    list.Ajouter(std::move(triangle));
    auto short_one = std::make_unique<t_polygone_2d>();
    short_one->Ajouter({2, 2});
    list.Ajouter(std::move(short_one));

    const std::string file = temp.file("t.dat");
    // The first number is the count of decimals: 1 gives "0.0", and the 0 used further down gives
    // "0". The polygons are flat, so z is written as zero.
    list.EcrireListeTrianglesDansFichierTecplot(file, 1, nullptr, nullptr);
    // Each polygon becomes a zone with three vertices. The second has a single point, which is
    // repeated until there are three.
    const Lines plain = {"TITLE = \"Multi-poly export\"",
                         "VARIABLES = \"X\", \"Y\", \"Z\"",
                         "ZONE T=\"poly0\", F=FEPOINT, N=3, E=1, ET=TRIANGLE",
                         "0.0 0.0 0.0",
                         "1.0 0.0 0.0",
                         "0.0 1.0 0.0",
                         "   3   2   1",
                         "ZONE T=\"poly1\", F=FEPOINT, N=3, E=1, ET=TRIANGLE",
                         "2.0 2.0 0.0",
                         "2.0 2.0 0.0",
                         "2.0 2.0 0.0",
                         "   3   2   1"};
    EXPECT_EQ(read_lines(file), plain);

    t_liste_vect7 params;
    params.ajouter({1, 2, 3, 4, 5, 6, 7});
    TStringList names;
    // One name for seven parameters: the first column is called "Strain", the rest get numbered
    // names from Param2 to Param7.
    names.Add("Strain");
    list.EcrireListeTrianglesDansFichierTecplot(file, 0, &params, &names);
    const Lines lines = read_lines(file);
    // Parameters lengthen the vertex lines but add no lines, so the positions match the plain
    // export.
    ASSERT_EQ(lines.size(), plain.size());
    EXPECT_EQ(lines[1], "VARIABLES = \"X\", \"Y\", \"Z\", \"Strain\", \"Param2\", \"Param3\", \"Param4\", "
                        "\"Param5\", \"Param6\", \"Param7\"");
    EXPECT_EQ(lines[4], "1 0 0 1 2 3 4 5 6 7");
    // the second triangle has no parameters of its own: the last ones read are repeated
    EXPECT_EQ(lines[8], "2 2 0 1 2 3 4 5 6 7");
}

TEST_F(PolygonListWriters, AFailedWriteRaisesAndLeavesNoFile) {
    t_liste_polygone_2d list;
    // The parent folders do not exist, and the writer is expected to raise, not to create them.
    const std::string file = temp.file("missing/folder/a.dxf");
    EXPECT_THROW(list.EcrireDansFichierDXF(file, 3, nullptr), EStreamError);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(PolygonListWriters, SaveToDxfFileGoesThroughTheInstalledWriter) {
    t_liste_polygone_3d list;
    list.ajouter(poly3_listes_polygones_writers({{1, 2, 3}, {4, 5, 6}}));
    list.ajouter(poly3_listes_polygones_writers({{7, 8, 9}}));
    const std::string file = temp.file("d.dxf");

    // With an empty function installed, saving has to raise before it touches the path, so no file
    // may appear.
    SetDxf2005PolylineWriter({});
    try {
        list.SaveToDXFFile(file, true, 3, nullptr);
        FAIL() << "expected an error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "DXF 2005 writer not available");
    }
    EXPECT_FALSE(std::filesystem::exists(file));

    // Holds what the installed function receives. The points are kept as pointers, to show that
    // the list passes its own polylines and not copies.
    struct Call {
        std::string file;
        std::vector<std::string> layers;
        std::vector<const t_liste_vect3*> points;
        int32_t precision = 0;
    } call;
    SetDxf2005PolylineWriter(
        [&](const std::string& name, const std::vector<Dxf2005Polyline>& polylines, int32_t precision) {
            call.file = name;
            call.precision = precision;
            for (const Dxf2005Polyline& p : polylines) {
                call.layers.push_back(p.layer);
                call.points.push_back(p.points);
            }
        });
    TStringList layers;
    layers.Add("hull");
    // The 30 decimals asked for arrive as 15, the upper limit. With one name for two polylines,
    // the second gets its index, "1", as its layer.
    list.SaveToDXFFile(file, true, 30, &layers);
    EXPECT_EQ(call.file, file);
    EXPECT_EQ(call.precision, 15);
    EXPECT_EQ(call.layers, (std::vector<std::string>{"hull", "1"}));
    EXPECT_EQ(call.points[0], list.get_element(0));
    call.layers.clear();
    // With the flag false and no names, both polylines go to layer "0".
    list.SaveToDXFFile(file, false, 3, nullptr);
    EXPECT_EQ(call.layers, (std::vector<std::string>{"0", "0"}));
    EXPECT_EQ(list.get_element(1)->GetCount(), 1); // the polylines stay with the list
    // The installed function refers to the local variable call, so it must not stay in place after
    // this test returns.
    SetDxf2005PolylineWriter({});
}

TEST(DxfColours, NearestPaletteNumberNeverSeven) {
    struct Case {
        t_coulRGB colour;
        int32_t index;
    };
    const Case cases[] = {{{255, 255, 255}, 255}, {{0, 0, 0}, 250},     {{128, 128, 128}, 8},
                          {{192, 192, 192}, 9},   {{200, 100, 50}, 23}, {{255, 0, 0}, 1}};
    // The components are cast to int because a stream would print 8-bit values as characters.
    for (const Case& c : cases)
        EXPECT_EQ(RGBToDXFColorIndex(false, c.colour), c.index) << int(c.colour.R) << "," << int(c.colour.G);
    // With the flag true the colour is ignored and the result is 256.
    EXPECT_EQ(RGBToDXFColorIndex(true, {1, 2, 3}), 256);
    // Steps of 5 run from 0 to 255 inclusive, so both pure black and pure white are among the
    // greys tried.
    for (int v = 0; v < 256; v += 5)
        EXPECT_NE(RGBToDXFColorIndex(false, {uint8_t(v), uint8_t(v), uint8_t(v)}), 7);

    struct PaletteCase {
        int32_t index;
        t_vect3 rgb;
    };
    const PaletteCase palette[] = {{11, {1, 0.5f, 0.5f}},
                                   {23, {0.65f, 0.4063f, 0.325f}},
                                   {240, {1, 0, 0.25f}},
                                   {249, {0.15f, 0.075f, 0.0938f}},
                                   {252, {0.4f, 0.4f, 0.4f}}};
    // Here the components run from 0 to 1, not from 0 to 255 as in the colours above.
    for (const PaletteCase& c : palette) {
        t_vect3 rgb{};
        DXFPaletteColour(c.index, rgb[0], rgb[1], rgb[2]);
        EXPECT_THAT(rgb, test::NearVec(c.rgb, 1e-7)) << c.index;
    }
}

} // namespace
} // namespace tv
