/*
 * Checks that a plane polygon is turned into a triangle mesh lying on the surface of a sail zone,
 * and that a failure is reported by an exception. The fixture makes an external triangulator
 * program reachable through a folder override and points the sail's temporary folder at a
 * directory of its own. Both tests finish by counting the files in that directory, since the
 * exchange with the program must leave nothing behind, whether it succeeds or raises.
 */
#include "script_operations/zone_surface_operations.h"

#include "support/source_paths.h"
#include "support/temp_dir.h"
#include "surface_zone_fixtures.h"

#include "curves/polygone_2d.h"
#include "foundation/listes.h"
#include "platform/exceptions.h"
#include "platform/folders.h"
#include "scene/filaire_3d.h"
#include "surface/contour_zone.h"
#include "surface/delaunay_ext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

// The flat sail's zone with the triangulator program beside the "executable" and the sail's
// temporary folder inside the test's own.
class TriangulatePolygon : public ::testing::Test {
protected:
    // The link has to exist and the override has to be set before a test triangulates, because the
    // program is looked up beside the overridden executable folder.
    void SetUp() override {
        std::filesystem::create_directories(temp.file("bin"));
        std::filesystem::create_directories(temp.file("work"));
        std::filesystem::create_symlink(TV_TRIANGULATOR_PROGRAM,
                                        temp.file("bin") + "/" + kTriangulatorProgram);
        FolderOverrides overrides;
        overrides.executable = temp.file("bin");
        set_folder_overrides(overrides);
        zone.sail.f_temporaryFolder = temp.file("work");
    }
    // The override outlives the fixture object, so it is cleared to keep it from reaching later
    // tests.
    void TearDown() override { clear_folder_overrides(); }

    // The plane polygon through the 3D points of the plane z = 0, closed.
    t_polygone_2d polygon(const std::vector<t_vect3>& p_points) {
        t_polygone_2d p;
        for (const t_vect3& q : p_points)
            p.Ajouter(zone.zone().Getcontour_zone()->Projeter_Point3d_Sur_PlanRef(q));
        // Repeats the first point to close the outline: six corners give seven points.
        p.Ajouter(p.premier());
        return p;
    }
    // Counts recursively, so files left in a subfolder are found too; empty folders do not count.
    int32_t files_left() const {
        int32_t n = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(temp.file("work")))
            n += entry.is_regular_file() ? 1 : 0;
        return n;
    }

    test::TempDir temp;
    test::FlatSailZone zone{{{-6, 1, 0}, {1, 1, 0}, {1, 12, 0}, {-6, 12, 0}}};
};

TEST_F(TriangulatePolygon, LShapeIsMeshedOnTheSurface) {
    const std::vector<t_vect3> corners{{-5, 2, 0}, {-1, 2, 0}, {-1, 4, 0},
                                       {-3, 4, 0}, {-3, 8, 0}, {-5, 8, 0}};
    const std::unique_ptr<t_3dFilaire> wire = TriangulatePolygonOnSurface(zone.zone(), polygon(corners));
    ASSERT_TRUE(wire);
    const t_liste_vect3& nodes = wire->GetNoeuds();
    ASSERT_GE(nodes.GetCount(), static_cast<int32_t>(corners.size()));
    // The outline's points come first, in order, on the surface.
    for (size_t i = 0; i < corners.size(); ++i)
        for (size_t k = 0; k < 3; ++k)
            EXPECT_NEAR(nodes.Items(static_cast<int32_t>(i))[k], corners[i][k], 1e-4f) << i;
    for (int32_t i = 0; i < nodes.GetCount(); ++i)
        EXPECT_NEAR(nodes.Items(i)[2], 0.0f, 1e-5f);
    // The facets cover the L: 8 + 8. A facet row alternates normal and node indices.
    const t_Mat_entiers& facets = wire->Getfacettes();
    double area = 0;
    for (int32_t f = 0; f < facets.GetCount(); ++f) {
        const t_vect3 a = nodes.Items(facets.GET_valeur(f, 1));
        const t_vect3 b = nodes.Items(facets.GET_valeur(f, 3));
        const t_vect3 c = nodes.Items(facets.GET_valeur(f, 5));
        // Half the cross product in x and y, enough because the nodes lie in z = 0. The absolute
        // value makes the sum independent of the facets' winding.
        area += 0.5 * std::fabs(double(b[0] - a[0]) * (c[1] - a[1]) - double(b[1] - a[1]) * (c[0] - a[0]));
    }
    // A polygon of six corners needs at least 6 - 2 = 4 triangles.
    EXPECT_GE(facets.GetCount(), 4);
    EXPECT_NEAR(area, 16.0, 1e-3);
    EXPECT_EQ(files_left(), 0);
}

TEST_F(TriangulatePolygon, PolygonOffTheSurfaceRaises) {
    // Without a surface under the zone no node lands on one.
    zone.sail.f_moule = nullptr;
    // Building the polygon still works here, as it projects onto the contour's reference plane and
    // not onto the surface.
    const t_polygone_2d beyond = polygon({{-5, 2, 0}, {-1, 2, 0}, {-1, 4, 0}, {-5, 4, 0}});
    try {
        TriangulatePolygonOnSurface(zone.zone(), beyond);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Error: Projection out of surface.");
    }
    // The exception path has to remove its temporary files as well.
    EXPECT_EQ(files_left(), 0);
}

} // namespace
} // namespace tv
