// The measurement elements of the 3D view: polylines, points and the cone of a distance, their
// materials and sizes, and their place in the scene build.
#include "view/render/visu_measurements.h"

#include "curves/polygone_3d.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire_3d.h"
#include "settings/tarvano_software.h"
#include "view/render/visu_skeleton_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace tv {
namespace {

// Checks how measured points become 3D elements, at three levels: the axis chosen for the cone,
// the group of elements added to a bare t_elt3d_complexe, and the place of that group in a scene
// built by VisuSkeletonScene. The tests build point lists, pass them to add_measurement_elements
// or to the scene, and read the result back by index. They therefore depend on the order inside a
// group: the two line elements, the two point elements, then the cone when there is one. A group
// has five elements with a cone and four without, and the scene test locates groups by that
// length.
t_polygone_3d measure_list(std::initializer_list<t_vect3> p_points) {
    t_polygone_3d list;
    for (const t_vect3& p : p_points)
        list.ajouter(p);
    return list;
}

// The cast fails for an element of another class as well as for an absent one, and the index is
// printed with the failure. The reference refers to an element held by p_target, so p_target has
// to outlive it.
t_3dFilaire& filaire_at(t_elt3d_complexe& p_target, int32_t p_index) {
    auto* element = dynamic_cast<t_3dFilaire*>(p_target.Getelements().get_element(p_index));
    EXPECT_NE(element, nullptr) << p_index;
    return *element;
}

double measure_distance(t_vect3 a, t_vect3 b) {
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

// The expected axis is the one along which the vector has its smallest component in absolute
// value, and a tie goes to the earlier of x, y, z. {2, 0.5, 1} gives y, {1, 1, 1} gives x, and {0,
// 0, -1} gives x because the size counts and not the sign.
TEST(MeasurementElements, ConeAxisIsTheUnitAxisFarthestFromTheLine) {
    struct ConeAxisCase {
        t_vect3 v;
        t_vect3 axis;
    };
    for (const ConeAxisCase& c : {ConeAxisCase{{0, 2, 0}, {1, 0, 0}}, ConeAxisCase{{3, 0, 0}, {0, 1, 0}},
                                  ConeAxisCase{{0, 0, -1}, {1, 0, 0}}, ConeAxisCase{{1, 1, 1}, {1, 0, 0}},
                                  ConeAxisCase{{1, 2, 0}, {0, 0, 1}}, ConeAxisCase{{2, 0.5f, 1}, {0, 1, 0}}})
        EXPECT_EQ(measurement_cone_axis(c.v), c.axis) << c.v[0] << " " << c.v[1] << " " << c.v[2];
}

TEST(MeasurementElements, TwoPointsOfADistanceGiveLinesPointsAndACone) {
    struct MeasureCase {
        t_vect3 last;
    };
    // Along a world axis and along a diagonal: both give a regular cone.
    for (const MeasureCase& c : {MeasureCase{{1, 5, 2}}, MeasureCase{{4, 4, 5}}, MeasureCase{{-2, 1, 2}}}) {
        SCOPED_TRACE(std::to_string(c.last[0]) + " " + std::to_string(c.last[1]));
        const t_vect3 first{1, 2, 2};
        const t_polygone_3d points = measure_list({first, c.last});
        const t_polygone_3d sub = measure_list({{0, 0, 0}, {0, 1, 0}, {0, 1, 1}});
        t_elt3d_complexe target;
        // The size of -1 is negative, so the last argument, 5, is used as the point size.
        add_measurement_elements(target, points, sub, kMeasureKindDistance, -1, 5);
        // Stops the test here on a wrong count, since everything below reads elements by index.
        ASSERT_EQ(target.Getelements().GetCount(), 5);

        t_3dFilaire& lines = filaire_at(target, 0);
        EXPECT_EQ(lines.GetMailles().GetCount(), 2);
        // The two lists stay separate polylines: the 2 measured points, then the 3 points of sub.
        EXPECT_EQ(lines.GetMailles().GET_count(0), 2);
        EXPECT_EQ(lines.GetMailles().GET_count(1), 3);
        EXPECT_FLOAT_EQ(lines.GetLineWidth(), 3.0f);
        EXPECT_EQ(lines.Getcouleur(), (t_coulRGB{0, 125, 0}));
        EXPECT_EQ(lines.GetCouleurAmbiante(), (t_coul4{0, 0.5f, 0, 1}));
        EXPECT_EQ(lines.GetCouleurSpeculaire(), (t_coul4{0.95f, 0.95f, 0.95f, 0.95f}));
        EXPECT_FALSE(lines.GetestSelectionnable());
        t_3dFilaire& blackLines = filaire_at(target, 1);
        EXPECT_EQ(blackLines.Getcouleur(), (t_coulRGB{0, 0, 0}));
        EXPECT_FLOAT_EQ(blackLines.GetLineWidth(), 0.75f);
        t_3dFilaire& red = filaire_at(target, 2);
        EXPECT_EQ(red.Getcouleur(), (t_coulRGB{255, 0, 0}));
        // The points of both lists are marked: 2 + 3 = 5.
        EXPECT_EQ(red.GetPointsInt().GetCount(), 5);
        EXPECT_FLOAT_EQ(red.GetPointSize(), 5.0f);
        EXPECT_FLOAT_EQ(filaire_at(target, 3).GetPointSize(), 2.5f);

        t_3dFilaire& cone = filaire_at(target, 4);
        EXPECT_FLOAT_EQ(cone.GetLineWidth(), 2.0f);
        // Node 0 is the tip, on the first measured point, and the other 16 are the rim, which
        // gives one facet per rim step.
        ASSERT_EQ(cone.GetNoeuds().GetCount(), 17);
        EXPECT_EQ(cone.GetMailles().GetCount(), 16);
        EXPECT_EQ(cone.Getfacettes().GetCount(), 16);
        EXPECT_EQ(cone.GetNoeuds().get_element(0), first);
        // The cone scales with the measured length. For the last point {1, 5, 2}, L is 3, so the
        // rim lies 0.5 along the line and 0.25 away from it.
        const double L = measure_distance(first, c.last);
        const t_vect3 u{static_cast<float>((c.last[0] - first[0]) / L),
                        static_cast<float>((c.last[1] - first[1]) / L),
                        static_cast<float>((c.last[2] - first[2]) / L)};
        for (int32_t k = 1; k <= 16; ++k) {
            const t_vect3 p = cone.GetNoeuds().get_element(k);
            const t_vect3 d{p[0] - first[0], p[1] - first[1], p[2] - first[2]};
            const double along = d[0] * u[0] + d[1] * u[1] + d[2] * u[2];
            // Pythagoras gives the distance from the axis. Rounding can take the difference just
            // below zero for a node on the axis, and the square root would then be NaN.
            const double out =
                std::sqrt(std::max(0.0, d[0] * d[0] + d[1] * d[1] + d[2] * d[2] - along * along));
            EXPECT_NEAR(along, L / 6, 1e-5) << k;
            EXPECT_NEAR(out, L / 12, 1e-5) << k;
        }
        // Neighbouring rim nodes a sixteenth of a turn apart.
        EXPECT_NEAR(measure_distance(cone.GetNoeuds().get_element(1), cone.GetNoeuds().get_element(2)),
                    2 * (L / 12) * std::sin(M_PI / 16), 1e-5);
    }
}

TEST(MeasurementElements, OtherKindsArePlainGreenWithoutCone) {
    const t_polygone_3d points = measure_list({{0, 0, 0}, {1, 0, 0}});
    const t_polygone_3d none;
    struct PointSizeCase {
        float measurePointSize;
        float expected;
    };
    // Only a negative size falls back to the last argument: -1 gives 4, while 0 is kept as a real
    // size.
    for (const PointSizeCase& c : {PointSizeCase{-1, 4}, PointSizeCase{3, 3}, PointSizeCase{0, 0}}) {
        t_elt3d_complexe target;
        add_measurement_elements(target, points, none, 0, c.measurePointSize, 4);
        // Two points are not enough for a cone when the kind is not a distance.
        ASSERT_EQ(target.Getelements().GetCount(), 4);
        t_3dFilaire& lines = filaire_at(target, 0);
        EXPECT_EQ(lines.Getcouleur(), (t_coulRGB{0, 255, 0}));
        EXPECT_EQ(lines.GetCouleurSpeculaire(), (t_coul4{0, 1, 0, 1}));
        EXPECT_FLOAT_EQ(filaire_at(target, 2).GetPointSize(), c.expected);
        EXPECT_FLOAT_EQ(filaire_at(target, 3).GetPointSize(), c.expected / 2);
    }
    // A distance needs exactly two points for its cone.
    t_elt3d_complexe three;
    add_measurement_elements(three, measure_list({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}), none,
                             kMeasureKindDistance, -1, 4);
    EXPECT_EQ(three.Getelements().GetCount(), 4);
}

class MeasureSceneHost : public VisuSkeletonHost {
public:
    int32_t GetViewWidth() const override { return 400; }
    int32_t GetViewHeight() const override { return 300; }
};

TEST(MeasurementElements, DepthTestPutsThemFirstAndLast) {
    ViewerRenderer viewer;
    MeasureSceneHost host;
    VisuSkeletonScene scene(viewer, host);
    // The reference plane puts something other than a measurement in the scene, so that first and
    // last can be told apart.
    scene.GetToggles().RefPlan = true;
    scene.GetMeasurePoints().ajouter({0, 0, 0});
    scene.GetMeasurePoints().ajouter({0, 1, 0});
    scene.SetMeasureKind(kMeasureKindDistance);
    // Matches only the dark green line element that opens a group, so a true result at an index
    // means that a group starts there. The scene is read again at each call, which keeps the
    // lambda usable after a rebuild.
    const auto is_measure = [&](int32_t p_index) {
        auto* element = dynamic_cast<t_3dFilaire*>(viewer.GetScene().Getelements().get_element(p_index));
        return element != nullptr && element->Getcouleur() == t_coulRGB{0, 125, 0} &&
               !element->GetestSelectionnable();
    };
    scene.GetToggles().DepthTest = true;
    scene.RebuildScene();
    const int32_t count = viewer.GetScene().Getelements().GetCount();
    // Two groups of five and at least one element between them.
    ASSERT_GE(count, 11);
    EXPECT_TRUE(is_measure(0));
    EXPECT_FALSE(is_measure(5));
    EXPECT_TRUE(is_measure(count - 5));

    scene.GetToggles().DepthTest = false;
    scene.RebuildScene();
    EXPECT_FALSE(is_measure(0));
    EXPECT_TRUE(is_measure(viewer.GetScene().Getelements().GetCount() - 5));
    // Without the depth test the leading group of five is gone and the rest of the scene keeps its
    // size.
    EXPECT_EQ(viewer.GetScene().Getelements().GetCount(), count - 5);
}

} // namespace
} // namespace tv
