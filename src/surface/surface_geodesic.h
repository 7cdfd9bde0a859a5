// Geodesics on the sail surface: what the shots, the shooting solver and the slice method share
// with their callers. The operations themselves are members of t_surface_tarv.
#pragma once

#include "foundation/tolerances.h"
#include "foundation/types.h"
#include "surface/surface_slices.h"

#include <cstdint>

namespace tv {

// The two ends of a geodesic, in 3D and in the 2D coordinates of the zone's reference plane.
struct GeodesicEnds {
    t_vect3 dep3{};
    t_vect3 arr3{};
    t_vect2 dep2{};
    t_vect2 arr2{};
};

// How a shot cuts a triangle: nearly parallel edges are skipped, a second crossing at the first
// one's vertex sends the search on to the third edge, and crossings nearer than the geometric
// tolerance are one.
inline constexpr TriangleCutRules kShotCutRules{1e-10, 1e-12, geom_tolerance};

// The method that gave a geodesic (the out code of geodesic_M1 and geodesic_M2).
inline constexpr int32_t kGeodesicPreparingFirstShot = -2;
inline constexpr int32_t kGeodesicFirstShot = -1;
inline constexpr int32_t kGeodesicCorrection = 0;
inline constexpr int32_t kGeodesicFan = 2;
inline constexpr int32_t kGeodesicSweep = 5;
inline constexpr int32_t kGeodesicSlices = 6;
inline constexpr int32_t kGeodesicSymmetricSlice = 7;

// The markers of the diagnostics text: the result is the blend of two shots; the precision was
// missed by less than four times.
inline constexpr const char* kGeodesicAveraged = "Moy";
inline constexpr const char* kGeodesicNearlyPrecise = "*";

} // namespace tv
