/*
 * Checks the text that the DXF, DAT, IGES and PLY writers produce for small meshes built in place.
 * Most exports go to a memory stream whose content is compared with expected lines joined by CRLF;
 * the PLY writer takes a path, so its file is read back from a temporary folder. The tests also
 * settle what placement, the export switch, empty polylines and a stream that already holds data
 * do to the output.
 */
#include "support/temp_dir.h"
#include "support/text_files.h"

#include "foundation/mat44.h"
#include "foundation/units.h"
#include "platform/stream.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire_3d.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

// The length is given explicitly because the stream's buffer need not end with a zero. The whole
// content is taken, wherever the stream's position is.
std::string text_of(TMemoryStream& p_stream) {
    return std::string(reinterpret_cast<const char*>(p_stream.Memory()),
                       static_cast<size_t>(p_stream.GetSize()));
}

// The last line gets its line end too, so an output that lacks the final CRLF does not match.
std::string crlf(const std::vector<std::string>& p_lines) {
    std::string t;
    for (const std::string& l : p_lines)
        t += l + "\r\n";
    return t;
}

// Nodes are not shared between polylines: a point that occurs twice gets two nodes. An empty inner
// list still makes a polyline, one without nodes.
std::unique_ptr<t_3dFilaire> mesh_of(const std::vector<std::vector<t_vect3>>& p_polylines) {
    auto fil = std::make_unique<t_3dFilaire>();
    for (const auto& poly : p_polylines) {
        std::vector<int32_t> cell;
        for (const t_vect3& P : poly)
            cell.push_back(fil->Allouer_Noeud(P));
        fil->Allouer_maille(cell);
    }
    return fil;
}

// The z limits are passed as text because the two callers expect different spellings:
// "-100.000000" from a composite and a bare "0" from a mesh alone. The other limits are fixed and
// do not follow the geometry.
std::vector<std::string> dxf_header(const std::string& p_zMin, const std::string& p_zMax) {
    // A DXF file alternates a group code and its value, one per line. The codes 10, 20 and 30
    // carry x, y and z.
    return {"  0", "SECTION",     "  2", "HEADER", "  9", "$EXTMIN", " 10", "-100.000000",
            " 20", "-100.000000", " 30", p_zMin,   "  9", "$EXTMAX", " 10", "100.000000",
            " 20", "100.000000",  " 30", p_zMax,   "  9", "$LIMMIN", " 10", "-100.000000",
            " 20", "-100.000000", " 30", p_zMin,   "  9", "$LIMMAX", " 10", "100.000000",
            " 20", "100.000000",  " 30", p_zMax,   "  0", "ENDSEC",  "  0", "SECTION",
            "  2", "ENTITIES"};
}

// The coordinates must come in already padded, since nothing is formatted here: 1.5 is written as
// "  1.500000", ten characters with six decimals.
std::vector<std::string> vertex(const std::string& x, const std::string& y, const std::string& z) {
    return {"  0", "VERTEX", "  8", "0", " 10", x, " 20", y, " 30", z, " 70", "32"};
}

void append(std::vector<std::string>& pv, const std::vector<std::string>& p_more) {
    pv.insert(pv.end(), p_more.begin(), p_more.end());
}

TEST(Dxf3dWriter, CompositeWithOneThreeNodePolyline) {
    t_elt3d_complexe scene;
    auto fil = mesh_of({{{1.5f, 0, 0}, {0, -100, 2.25f}, {-0.5f, 1, 12345.5f}}});
    // Neither visibility nor the export switch plays a part.
    fil->Setexportable(false);
    scene.ajouter_element(std::move(fil));
    TMemoryStream stream;
    scene.EcrireDXF3D(stream, true, mat44_identity());
    std::vector<std::string> expected = dxf_header("-100.000000", "100.000000");
    // The zero point here is a fixed part of the polyline's opening record. The real coordinates
    // follow in the vertices.
    append(expected, {"  0", "POLYLINE", "  8", "0", " 66", "     1", " 10", "0.0", " 20", "0.0", " 30",
                      "0.0", " 70", "     8"});
    append(expected, vertex("  1.500000", "  0.000000", "  0.000000"));
    append(expected, vertex("  0.000000", "-100.000000", "  2.250000"));
    // The width of ten is a minimum: 12345.500000 takes twelve characters and is written in full,
    // without padding.
    append(expected, vertex(" -0.500000", "  1.000000", "12345.500000"));
    append(expected, {"  0", "SEQEND", "  0", "ENDSEC", "  0", "EOF"});
    EXPECT_EQ(text_of(stream), crlf(expected));

    // A mesh alone writes 0 for the header's z values; an empty polyline writes nothing.
    auto alone = mesh_of({{{1, 2, 3}}, {}});
    TMemoryStream s2;
    alone->EcrireDXF3D(s2, true, mat44_identity());
    // The polyline with a single node is still written with its one vertex, unlike the empty one
    // beside it.
    std::vector<std::string> expected2 = dxf_header("0", "0");
    append(expected2, {"  0", "POLYLINE", "  8", "0", " 66", "     1", " 10", "0.0", " 20", "0.0", " 30",
                       "0.0", " 70", "     8"});
    append(expected2, vertex("  1.000000", "  2.000000", "  3.000000"));
    append(expected2, {"  0", "SEQEND", "  0", "ENDSEC", "  0", "EOF"});
    EXPECT_EQ(text_of(s2), crlf(expected2));
}

TEST(Dat3dWriter, OneLineObjectPerSegmentAndNothingWhenNotExportable) {
    // Three points make two segments. The single point of the second polyline makes none.
    auto fil = mesh_of({{{0, 0, 0}, {1, 0, 0}, {1, 2, 0}}, {{5, 5, 5}}});
    TMemoryStream stream;
    fil->EcrireDAT3D(stream, true, mat44_identity());
    auto line = [](const std::vector<std::string>& p_values) {
        std::vector<std::string> l{"Object", "LINE", "Layer", "0"};
        const char* names[6] = {"X1", "Y1", "Z1", "X2", "Y2", "Z2"};
        for (size_t i = 0; i < 6; ++i) {
            l.push_back(names[i]);
            l.push_back(p_values[i]);
        }
        return l;
    };
    std::vector<std::string> expected{"NewElem", "NewGroup"};
    append(expected,
           line({"  0.000000", "  0.000000", "  0.000000", "  1.000000", "  0.000000", "  0.000000"}));
    append(expected,
           line({"  1.000000", "  0.000000", "  0.000000", "  1.000000", "  2.000000", "  0.000000"}));
    // The second polyline opens its group even though it has no segment to put in it.
    expected.push_back("NewGroup");
    EXPECT_EQ(text_of(stream), crlf(expected));

    t_elt3d_complexe scene;
    // The same mesh wrote lines a moment ago, so the empty result is due to the switch. Not even
    // the opening NewElem may appear. The DXF writer, by contrast, ignores this switch.
    fil->Setexportable(false);
    scene.ajouter_element(std::move(fil));
    TMemoryStream empty;
    scene.EcrireDAT3D(empty, true, mat44_identity());
    EXPECT_EQ(empty.GetSize(), 0);
}

TEST(ElementWriters, MeshInAPlacedFrameIsWrittenWhereTheSceneShowsIt) {
    t_elt3d_complexe scene;
    auto frame = std::make_unique<t_elt3d_complexe>();
    // The frame turns about three axes and shifts along x, so a writer that dropped a rotation or
    // mixed up the order would land elsewhere.
    const t_mat44 placement = mat44_from_angles_translation({0.3f, 0.2f, 1.5707963f}, {10, 0, 0}, true);
    frame->Setposition(placement);
    auto fil = mesh_of({{{1, 0, 0}, {1, 1, 0}}});
    fil->Setposition(mat44_translation({0, 0, 2}));
    // The mesh's own shift is applied first and the frame's placement after it. The order matters:
    // swapped, the shift by 2 would run along the scene's z instead of the turned one.
    const t_mat44 full = mat44_multiply(placement, mat44_translation({0, 0, 2}));
    frame->ajouter_element(std::move(fil));
    scene.ajouter_element(std::move(frame));
    const t_vect3 P = mat44_transform_point(full, {1, 0, 0});

    TMemoryStream dxf;
    scene.EcrireDXF3D(dxf, true, mat44_identity());
    const std::string text = text_of(dxf);
    // The expected numbers go through the formatting function with the same six decimals and width
    // of ten as the vertices.
    const std::string first = " 10\r\n" + format_fixed_width(P[0], 6, 10) + "\r\n 20\r\n" +
                              format_fixed_width(P[1], 6, 10) + "\r\n 30\r\n" +
                              format_fixed_width(P[2], 6, 10);
    // The search is tied to VERTEX because the polyline's opening record has the codes 10, 20 and
    // 30 as well, with zeros.
    EXPECT_NE(text.find("VERTEX\r\n  8\r\n0\r\n" + first), std::string::npos) << text;

    t_liste_courbes_iges curves;
    TMemoryStream iges;
    scene.EcrireIGS3D(iges, true, curves, "SCENE", mat44_identity());
    // The caller's list has to be empty again once the export is done.
    EXPECT_TRUE(curves.empty());
    const std::string igs = text_of(iges);
    // The three coordinates must stand next to each other, unbroken. The comma after the last one
    // fits the second end of the line that follows.
    EXPECT_NE(
        igs.find(iges_number_text(P[0]) + "," + iges_number_text(P[1]) + "," + iges_number_text(P[2]) + ","),
        std::string::npos);
}

TEST(ElementWriters, AnExportReplacesALongerFileInItsStream) {
    t_elt3d_complexe big;
    big.ajouter_element(mesh_of({{{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {3, 3, 3}}, {{5, 5, 5}, {6, 6, 6}}}));
    t_elt3d_complexe small;
    small.ajouter_element(mesh_of({{{0, 0, 0}, {1, 0, 0}}}));
    using Export = void (*)(t_elt3d_complexe&, TStream&);
    // The lambdas capture nothing, so they convert to plain function pointers and fit in one
    // array.
    const Export exports[] = {
        [](t_elt3d_complexe& e, TStream& s) { e.EcrireDXF3D(s, true, mat44_identity()); },
        [](t_elt3d_complexe& e, TStream& s) { e.EcrireDAT3D(s, true, mat44_identity()); },
        [](t_elt3d_complexe& e, TStream& s) {
            t_liste_courbes_iges curves;
            e.EcrireIGS3D(s, true, curves, "SCENE", mat44_identity());
        },
    };
    for (size_t i = 0; i < std::size(exports); ++i) {
        // The small scene written to a new stream is the reference for the reused one.
        TMemoryStream fresh;
        exports[i](small, fresh);
        TMemoryStream reused;
        exports[i](big, reused);
        // Guards the test itself: if the first export were not longer, nothing of it could be left
        // over and the comparison below would prove nothing.
        ASSERT_GT(reused.GetSize(), fresh.GetSize()) << i;
        // The stream now holds the longer text with its position wherever the first export left
        // it. The writer has to start again from the beginning and drop the old tail.
        exports[i](small, reused);
        EXPECT_EQ(text_of(reused), text_of(fresh)) << i;
    }
}

TEST(PlyWriter, HeaderVerticesAndFacesAtTheOddPlacesOfTheRows) {
    test::TempDir dir;
    t_3dFilaire fil;
    fil.Allouer_Noeud({0, 0, 0});
    fil.Allouer_Noeud({1.5f, 0, 0});
    fil.Allouer_Noeud({0, 0.00001f, -2});
    // The sevens at the even places are decoys: a writer that read those entries as nodes would
    // give 7 7 7 and not the face line "3 0 1 2".
    const int32_t row[6] = {7, 0, 7, 1, 7, 2};
    fil.Allouer_facette(row);
    const std::string path = dir.file("mesh.ply");
    fil.SaveFacettesToPlyFile(path);
    const std::string text = test::read_text(path);
    // The vertex lines are built with format_vect3, so this comparison fixes the arguments the
    // writer uses and not the digits that function yields. The edge element is announced with a
    // count of 0.
    EXPECT_EQ(text,
              crlf({"ply", "format ascii 1.0", "comment generated by Tarvano", "element vertex 3",
                    "property float x", "property float y", "property float z", "element face 1",
                    "property list uchar int vertex_indices", "element edge 0", "property int vertex1",
                    "property int vertex2", "end_header", format_vect3({0, 0, 0}, 8, true, 0.0f, 4, " ", ""),
                    format_vect3({1.5f, 0, 0}, 8, true, 0.0f, 4, " ", ""),
                    format_vect3({0, 0.00001f, -2}, 8, true, 0.0f, 4, " ", ""), "3 0 1 2"}));
}

} // namespace
} // namespace tv
