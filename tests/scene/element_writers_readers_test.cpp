// Files of the element writers read back by independent readers: ezdxf for DXF 3D, meshio and
// assimp for PLY, gmsh (OpenCASCADE) for IGES.
#include "support/reader_check.h"
#include "support/source_paths.h"
#include "support/temp_dir.h"

#include "foundation/mat44.h"
#include "platform/stream.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire_3d.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tv {
namespace {

// The scripts lie in a folder beside the test data. TV_SCENE_TEST_DATA has to be defined as text
// by the build.
std::string reader(const std::string& p_name) {
    return std::string(TV_SCENE_TEST_DATA) + "/../readers/" + p_name;
}

// Reading stops at the end or at the first thing that is not a number, so a malformed line gives a
// short list. The callers notice it through at() or a check of the size.
std::vector<double> numbers(const std::string& p_line) {
    std::istringstream in(p_line);
    std::vector<double> v;
    for (double x = 0; in >> x;)
        v.push_back(x);
    return v;
}

// Two meshes in a placed frame: a polyline of three points and one of two, and two triangles.
struct Scene {
    Scene() {
        auto frame = std::make_unique<t_elt3d_complexe>();
        frame->Setposition(mat44_translation({1, 2, 3}));
        auto fil = std::make_unique<t_3dFilaire>();
        // Node 4 belongs to the second polyline but to no triangle, which matters for the PLY
        // reader.
        const std::vector<t_vect3> points{{0, 0, 0}, {1, 0, 0}, {1, 1, 0.5f}, {0, 1, 0}, {2, 2, 2}};
        for (const t_vect3& P : points)
            fil->Allouer_Noeud(P);
        const int32_t first[3] = {0, 1, 2};
        const int32_t second[2] = {3, 4};
        fil->Allouer_maille(first);
        fil->Allouer_maille(second);
        // The nodes stand at the odd places of a row, so the two triangles are 0, 1, 2 and 0, 2,
        // 3.
        const int32_t t1[6] = {0, 0, 0, 1, 0, 2};
        const int32_t t2[6] = {0, 0, 0, 2, 0, 3};
        fil->Allouer_facette(t1);
        fil->Allouer_facette(t2);
        // The pointer is taken before the mesh is handed over. Moving the owner does not move the
        // mesh, so it remains valid as long as root lives.
        mesh = fil.get();
        frame->ajouter_element(std::move(fil));
        root.ajouter_element(std::move(frame));
    }
    // Repeats the frame's translation and must be changed along with it. Node 4 at {2, 2, 2} comes
    // out at {3, 4, 5}.
    t_vect3 placed(int32_t i) {
        return mat44_transform_point(mat44_translation({1, 2, 3}), mesh->GetNoeuds().Items(i));
    }
    t_elt3d_complexe root;
    t_3dFilaire* mesh = nullptr;
};

void expect_point(const std::vector<double>& p_values, size_t p_at, t_vect3 p_expected) {
    for (size_t k = 0; k < 3; ++k)
        EXPECT_NEAR(p_values.at(p_at + k), p_expected[k], 1e-6) << k;
}

TEST(ElementWriterReaders, DxfReadByEzdxf) {
    test::TempDir dir;
    Scene scene;
    const std::string path = dir.file("scene.dxf");
    {
        // The stream lives just in this block, so it is destroyed before the script opens the
        // file.
        TFileStream stream(path, fmCreate);
        scene.root.EcrireDXF3D(stream, true, mat44_identity());
    }
    const test::ReaderReport r = test::run_reader_script(reader("dxf3d.py"), {path});
    ASSERT_TRUE(r.ok) << r.text;
    const std::vector<std::string> lines = test::report_lines(r.text);
    ASSERT_EQ(lines.size(), 1u + 1u + 3u + 1u + 2u);
    EXPECT_EQ(lines[0], "2");
    EXPECT_EQ(lines[1], "3");
    for (int32_t i = 0; i < 3; ++i)
        expect_point(numbers(lines[static_cast<size_t>(2 + i)]), 0, scene.placed(i));
    EXPECT_EQ(lines[5], "2");
    expect_point(numbers(lines[7]), 0, scene.placed(4));
}

TEST(ElementWriterReaders, PlyReadByMeshioAndAssimp) {
    test::TempDir dir;
    Scene scene;
    const std::string path = dir.file("mesh.ply");
    // The mesh is written by itself here and not through the scene. The report is checked for
    // counts, not coordinates.
    scene.mesh->SaveFacettesToPlyFile(path);
    const test::ReaderReport r = test::run_reader_script(reader("ply.py"), {path});
    ASSERT_TRUE(r.ok) << r.text;
    const std::vector<std::string> lines = test::report_lines(r.text);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "5 2");
    // assimp drops the node no face uses.
    EXPECT_EQ(numbers(lines[1]).at(1), 2.0);
}

TEST(ElementWriterReaders, IgesReadByGmsh) {
    test::TempDir dir;
    Scene scene;
    const std::string path = dir.file("scene.igs");
    t_liste_courbes_iges curves;
    {
        TFileStream stream(path, fmCreate);
        scene.root.EcrireIGS3D(stream, true, curves, "SCENE", mat44_identity());
    }
    const test::ReaderReport r = test::run_reader_script(reader("iges.py"), {path});
    ASSERT_TRUE(r.ok) << r.text;
    const std::vector<std::string> lines = test::report_lines(r.text);
    // One curve per segment of the two polylines, read in millimetres, sorted by their first end.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "3");
    // The placed first ends are {1, 2, 3} for node 0, {1, 3, 3} for node 3 and {2, 2, 3} for node
    // 1, so the second polyline's segment sorts between the two of the first.
    const std::vector<std::pair<int32_t, int32_t>> segments{{0, 1}, {3, 4}, {1, 2}};
    for (size_t k = 0; k < segments.size(); ++k) {
        SCOPED_TRACE(k);
        const std::vector<double> ends = numbers(lines[k + 1]);
        ASSERT_EQ(ends.size(), 6u);
        for (size_t c = 0; c < 3; ++c) {
            // A line holds the first end in its first three numbers and the second end in the last
            // three. Node 0 at {1, 2, 3} is expected as 1000, 2000, 3000.
            EXPECT_NEAR(ends[c], 1000.0 * scene.placed(segments[k].first)[c], 1e-3);
            EXPECT_NEAR(ends[3 + c], 1000.0 * scene.placed(segments[k].second)[c], 1e-3);
        }
    }
}

} // namespace
} // namespace tv
