// The tolerances of the geometry, in one place. Each one says what it compares: a distance (or a
// difference of coordinates), or a squared distance. A squared tolerance is compared with
// squared distances only; 1e-12 squared is one millionth of a unit apart, not 1e-12.
#pragma once

namespace tv {

// The program-wide geometric tolerance, a distance: two coordinates, or two points compared
// coordinate by coordinate, are equal when they differ by less than this. Never changed at run
// time.
inline constexpr float geom_tolerance = 1e-5f;

// A squared distance: two points whose squared distance lies below this are one point for the
// walking, offsetting and crossing operations of the polylines (1e-6 units apart).
inline constexpr float kCoincidentDistanceSq = 1e-12f;

// A distance along a spar: two section heights closer than this are one height, with nothing to
// interpolate between them.
inline constexpr float kSameHeightDistance = 1e-6f;

// A distance, per coordinate: two nodes of a facet band whose coordinates all differ by less than
// this coincide when no threshold is given.
inline constexpr float kBandCoincidentDistance = 1e-6f;

// Not a distance: a raw facet normal, the cross product of two sides, is degenerate when each of
// its components lies below this in magnitude.
inline constexpr float kZeroNormalComponent = 1e-6f;

// A distance in the plane of a point chain: a point whose foot on a segment of the chain lies
// closer than this is on that segment, and a crossing must lie nearer than the foot by more than
// this to hide the segment from the point.
inline constexpr float kPathFootDistance = 1e-9f;

// A distance: sail corners closer than this give no direction (the tack and the clew of a sail
// whose zones need an in-plane axis).
inline constexpr float kSailCornersMinDistance = 0.01f;

// Not a distance: a mean normal whose components all lie below this in magnitude is null.
inline constexpr float kNullNormalComponent = 1e-8f;

// A distance: a corner polyline whose ends are closer than this is closed.
inline constexpr float kCornersClosedDistance = 1e-8f;

// A length: a seam segment shorter than this gives no ratio along it.
inline constexpr float kSeamSegmentMinLength = 1e-10f;

// A distance across a mast section: a centre or an end point this close to the section's centre
// line lies on it.
inline constexpr float kSectionCentreLineDistance = 1e-8f;

// A distance below a mast section's centre line: points of a half outline further below are on
// the other half.
inline constexpr float kHalfSectionCentreLineDistance = 1e-6f;

} // namespace tv
