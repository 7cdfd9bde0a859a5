/*
 * Checks the dart polyline that CalculerPolyPince computes between two seam edges, and the spline
 * get_SplinePince gives for seam numbers its zone lacks. The polyline test feeds in edges and
 * panel outlines built by two small helpers, then compares sampled points with a sine of known
 * height. The spline test asks a real zone with one seam.
 */
#include "panels/dart_splines.h"

#include "curves/polygone_2d.h"
#include "curves/splines.h"
#include "zones/arbre_zones.h"
#include "zones/zone_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace tv {
namespace {

// The edge y = f(x) for x from 0 to 2, 21 points.
t_polygone_2d edge(const std::function<float(float)>& f) {
    t_polygone_2d e;
    for (int32_t k = 0; k <= 20; ++k) {
        const float x = 0.1f * static_cast<float>(k);
        e.Ajouter({x, f(x)});
    }
    return e;
}

// A closed rectangle, its first point repeated at the end. It runs from x = -1 to 3 and so
// overhangs the edges, which span 0 to 2, by 1 at both ends.
t_polygone_2d box(float y0, float y1) {
    t_polygone_2d b;
    for (const t_vect2 p :
         {t_vect2{-1, y0}, t_vect2{3, y0}, t_vect2{3, y1}, t_vect2{-1, y1}, t_vect2{-1, y0}})
        b.Ajouter(p);
    return b;
}

TEST(DartPolyline, GapBetweenTheEdgesAlongTheSeam) {
    const t_polygone_2d straight = edge([](float) { return 0.0f; });
    const t_polygone_2d bulge = edge([](float x) { return 0.1f * std::sin(3.14159265f * x / 2.0f); });
    const t_polygone_2d below = box(-1, 0);
    const t_polygone_2d above = box(0, 1);
    const t_vect2 up{0, 1};
    const struct {
        const char* name;
        const t_polygone_2d& b;
        float overlap;
        float middle; // the dart halfway along
    } cases[] = {
        {"identical edges", straight, 0.0f, 0.0f},
        {"identical edges set off into their panels", straight, 0.2f, 0.0f},
        {"edge B bulging towards B's panel", bulge, 0.0f, -0.1f},
        {"an overlap too small to set off", bulge, 2e-4f, -0.1f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t_polygone_2d dart;
        CalculerPolyPince(dart, up, straight, above, below, c.b, c.overlap);
        ASSERT_EQ(dart.GetCount(), kDartSamples);
        EXPECT_EQ(dart.premier(), (t_vect2{0, 0}));
        EXPECT_NEAR(dart.dernier()[0], 2.0f, 1e-5f);
        EXPECT_EQ(dart.dernier()[1], 0.0f);
        // Sample 9 of 19 intervals lies just short of the middle.
        const float x = dart.Items(9)[0];
        EXPECT_NEAR(x, 18.0f / 19.0f, 1e-5f);
        // At x = 0.947 the sine is 0.9966, so the bulge cases expect about -0.0997. The sample
        // falls between two edge points, whose chord strays from the sine by at most about 0.0003,
        // within the tolerance.
        EXPECT_NEAR(dart.Items(9)[1], c.middle * std::sin(3.14159265f * x / 2.0f), 1e-3f);
    }
    // Edges that cannot be laid against each other give no dart.
    t_polygone_2d single;
    single.Ajouter({1, 1});
    // Has three points, but its ends coincide, so no direction runs from start to end.
    t_polygone_2d closed;
    closed.Ajouter({0, 0});
    closed.Ajouter({1, 1});
    closed.Ajouter({0, 0});
    for (const t_polygone_2d* b : {&single, &closed}) {
        t_polygone_2d dart;
        CalculerPolyPince(dart, up, straight, above, below, *b, 0.0f);
        ASSERT_EQ(dart.GetCount(), 1);
        EXPECT_EQ(dart.premier(), (t_vect2{0, 0}));
    }
}

TEST(DartSplines, ASeamTheZoneDoesNotHoldHasAnEmptyDart) {
    auto zone = test::square_zone(nullptr);
    zone->ajouter_couture(test::seam_across(*zone, 0.0f));
    // The only seam is number 0. The answer for other numbers is an object without poles, not
    // null.
    for (const int32_t seam : {-1, 1, 7}) {
        const t_Spline* dart = zone->get_SplinePince(seam);
        ASSERT_NE(dart, nullptr) << seam;
        EXPECT_LE(dart->nbPoles(), 0) << seam;
    }
}

} // namespace
} // namespace tv
