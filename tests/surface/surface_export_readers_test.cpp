// The mesh exports of the surface read back by independent readers: meshio's Tecplot reader for
// the triangle-mesh file, numpy for the point file.
#include "sail_surface_fixtures.h"

#include "support/reader_check.h"
#include "support/source_paths.h"
#include "support/temp_dir.h"

#include "scene/filaire_3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace tv {
namespace {

// The scripts live in a directory beside the surface test data, hence the step up from it.
std::string reader(const std::string& p_name) {
    return std::string(TV_SURFACE_TEST_DATA) + "/../readers/" + p_name;
}

// The nodes and triangles the exports write: the patch meshes drawn with their margins.
// The export set the patches' sampling counts; they keep them.
std::unique_ptr<t_3dFilaire> drawn_patches(t_surface_coons& p_surface) {
    // Call it after an export, not before, or the patches would be drawn with other sampling
    // counts than the file. All patches are added to one mesh in patch order, which is the order
    // the files are compared in.
    auto mesh = std::make_unique<t_3dFilaire>();
    for (int32_t i = 0; i < p_surface.GetNbPatchs(); ++i)
        p_surface.GetPatch(i)->drawSurface3(*mesh, true, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                            nullptr, nullptr);
    return mesh;
}

// Stops at the first word that is not a number, so "3 4" gives {3, 4} and an empty line gives
// nothing. Callers compare the size or the whole list, which exposes a line cut short.
std::vector<double> numbers(const std::string& p_line) {
    std::istringstream in(p_line);
    std::vector<double> v;
    for (double x = 0; in >> x;)
        v.push_back(x);
    return v;
}

TEST(CoonsExportReaders, TriangleFileReadByMeshio) {
    test::TempDir dir;
    auto sail = test::sail_with(test::cambered_spec());
    t_surface_coons& s = sail->surface();
    const std::string path = dir.file("mould.dat");
    s.ExportSurfaceTriangle2(path);
    const std::unique_ptr<t_3dFilaire> owned = drawn_patches(s);
    t_3dFilaire& mesh = *owned;
    // The script reports one line with the node and triangle counts, then one line per node, then
    // one per triangle.
    const test::ReaderReport r = test::run_reader_script(reader("tecplot_mesh.py"), {path});
    ASSERT_TRUE(r.ok) << r.text;
    const std::vector<std::string> lines = test::report_lines(r.text);
    const int32_t n = mesh.GetNoeuds().GetCount();
    const int32_t e = mesh.Getfacettes().GetCount();
    ASSERT_EQ(numbers(lines.at(0)), (std::vector<double>{double(n), double(e)}));
    // Asserted before the loops, which index the report by 1 + i and 1 + n + t.
    ASSERT_EQ(static_cast<int32_t>(lines.size()), 1 + n + e);
    for (int32_t i = 0; i < n; ++i) {
        const std::vector<double> p = numbers(lines[static_cast<size_t>(1 + i)]);
        ASSERT_EQ(p.size(), 3u);
        // The file has six decimals, so rounding alone can move a coordinate by 0.0000005.
        for (int k = 0; k < 3; ++k)
            ASSERT_NEAR(p[static_cast<size_t>(k)], mesh.GetNoeuds().Items(i)[k], 1e-6) << i;
    }
    // Each row holds (normal, node) pairs: the triangle's nodes are at the odd places.
    for (int32_t t = 0; t < e; ++t) {
        const t_liste_entiers& row = *mesh.Getfacettes().Get_liste(t);
        // The reader gives nodes counted from 0, like the mesh, although the file itself counts
        // from 1. No offset is applied here.
        const std::vector<double> ids = numbers(lines[static_cast<size_t>(1 + n + t)]);
        ASSERT_EQ(ids, (std::vector<double>{double(row.get_valeur(1)), double(row.get_valeur(3)),
                                            double(row.get_valeur(5))}))
            << t;
    }
}

TEST(CoonsExportReaders, PointFileReadByNumpy) {
    test::TempDir dir;
    auto sail = test::sail_with(test::cambered_spec());
    t_surface_coons& s = sail->surface();
    const std::string path = dir.file("points.txt");
    s.ExportSurfaceTriangle(path);
    const std::unique_ptr<t_3dFilaire> owned = drawn_patches(s);
    t_3dFilaire& mesh = *owned;
    const test::ReaderReport r = test::run_reader_script(reader("point_file.py"), {path});
    ASSERT_TRUE(r.ok) << r.text;
    const std::vector<std::string> lines = test::report_lines(r.text);
    const int32_t n = mesh.GetNoeuds().GetCount();
    // The first line is the shape of the array: one row per node and three columns.
    ASSERT_EQ(numbers(lines.at(0)), (std::vector<double>{double(n), 3.0}));
    ASSERT_EQ(static_cast<int32_t>(lines.size()), 1 + n);
    for (int32_t i = 0; i < n; ++i) {
        const std::vector<double> p = numbers(lines[static_cast<size_t>(1 + i)]);
        // A thousand times tighter than for the triangle file: the point file has to carry enough
        // digits to give the stored coordinate back.
        for (int k = 0; k < 3; ++k)
            ASSERT_NEAR(p[static_cast<size_t>(k)], mesh.GetNoeuds().Items(i)[k], 1e-9) << i;
    }
}

} // namespace
} // namespace tv
