// The tolerances of the geometry, in one place. Each one says what it compares: a distance (or a
// difference of coordinates), a squared distance, or something that is not a distance (an angle,
// a factor, a product of vectors). A squared tolerance is compared with squared distances only;
// 1e-12 squared is one millionth of a unit apart, not 1e-12.
//
// The shared tolerances come first; then, by subsystem, those of one operation, each named for
// what it decides. The same value for the same purpose has one name; a value that differs from a
// like-named one on purpose says why. A tolerance keeps its type: a float one is compared in float.
#pragma once

namespace tv {

// ---- Distances ----------------------------------------------------------------------------------

// The program-wide geometric tolerance, a distance: two coordinates, or two points compared
// coordinate by coordinate, are equal when they differ by less than this. Never changed at run
// time.
inline constexpr float geom_tolerance = 1e-5f;

// A distance: a polyline whose two ends lie closer than this is closed (the corner searches, the
// spike cleaning, the corners of a zone).
inline constexpr float kClosedEndsDistance = 1e-8f;

// A distance: a segment or a chord no longer than this has no direction. Walks and extrapolations
// step back past it to a segment that has one; no frame (a profile's chord, a dimensionless
// section) is built on it.
inline constexpr float kNoDirectionLength = 1e-8f;

// A distance: a segment or a developed length at or below this is not divided by; a position
// along it is taken at one of its ends, and a length spread over it is all at its start.
inline constexpr float kNegligibleLength = 1e-10f;

// A distance: a profile curve whose chord is shorter than this has no direction, so that its
// stretches and plan moves set its ends only.
inline constexpr float kProfileChordMin = 1e-12f;

// A distance along a spar: two section heights closer than this are one height, with nothing to
// interpolate between them.
inline constexpr float kSameHeightDistance = 1e-6f;

// A distance, per coordinate: two nodes of a facet band whose coordinates all differ by less than
// this coincide when no threshold is given.
inline constexpr float kBandCoincidentDistance = 1e-6f;

// A distance in the plane of a point chain: a point whose foot on a segment of the chain lies
// closer than this is on that segment, and a crossing must lie nearer than the foot by more than
// this to hide the segment from the point.
inline constexpr float kPathFootDistance = 1e-9f;

// A distance, per coordinate: an edge whose ends differ by less than this in every coordinate is
// a point, for the line and circle constructions (compared in double).
inline constexpr double kPointEdgeComponent = 1e-10;

// A distance across a mast section: a centre or an end point this close to the section's centre
// line lies on it.
inline constexpr float kSectionCentreLineDistance = 1e-8f;

// A distance below a mast section's centre line: points of a half outline further below are on
// the other half.
inline constexpr float kHalfSectionCentreLineDistance = 1e-6f;

// A distance: sail corners closer than this give no direction (the tack and the clew of a sail
// whose zones need an in-plane axis).
inline constexpr float kSailCornersMinDistance = 0.01f;

// A distance: a selection frustum whose side (the base rectangle's side length) is not longer
// than this holds nothing.
inline constexpr float kFrustumSideMinLength = 1e-10f;

// ---- Squared distances --------------------------------------------------------------------------

// A squared distance: two points whose squared distance lies below this are one point for the
// walking, offsetting and crossing operations of the polylines (1e-6 units apart).
inline constexpr float kCoincidentDistanceSq = 1e-12f;

// A squared distance: a segment whose squared length is this small (about 3e-8 units) is a point,
// which the searches along a polyline pass over.
inline constexpr float kDegenerateSegmentSq = 1e-15f;

// ---- Not distances ------------------------------------------------------------------------------

// Not a distance: a raw facet normal, the cross product of two sides, is degenerate when each of
// its components lies below this in magnitude.
inline constexpr float kZeroNormalComponent = 1e-6f;

// Not a distance: a mean normal whose components all lie below this in magnitude is null.
inline constexpr float kNullNormalComponent = 1e-8f;

// Not a distance: the squared length of the sum of two unit directions below which they are
// opposite (the path turns straight back) and have no mean direction.
inline constexpr float kOppositeDirectionsSq = 1e-10f;

// Not a distance, an angle in radians: a turn smaller than this in magnitude is none, the path
// runs straight on.
inline constexpr float kNoTurnAngle = 1e-10f;

// Not a distance: a setting that is a factor or a scale counts as changed only when it moves by
// more than this; a smaller move invalidates nothing and is not carried over.
inline constexpr float kSettingChange = 1e-6f;

// Not a distance, an angle in radians (about 2 degrees): a panel's outline corner sharper than
// this is where a seam end moves to when the panel is developed flat.
inline constexpr float kSeamEndCornerAngle = 0.0349f;

// Not a distance: any value whose magnitude lies below this is zero for real_near_zero.
inline constexpr float kNearZeroBound = 1e-30f;

// A squared distance (1e-3 units apart): a relative node of an IQ structural model whose offset
// from its parent lies below this stands on its parent, and elements hang on the parent instead.
inline constexpr float kIQMergedNodeOffsetSq = 1e-6f;

// A distance: a point lies on a segment when its distances to the two ends add up to the
// segment's length within this (the zone-seam ends among the contour modification nodes).
inline constexpr float kOnSegmentSlack = 1e-6f;

// A distance: the step along a polyline over which its tangent at a vertex is measured (the
// angle between a batten and the outline at its contour modification node).
inline constexpr float kTangentMeasureStep = 0.001f;

// Below this |sin| an element runs along the outline: its node is not offset (the offset along
// the outline, d / sin a, would grow without bound).
inline constexpr float kMinSinAlongOutline = 1e-6f;

// A distance: a stretch of outline whose nodes are closer than this has no chord to measure its
// contour modification's depth along; its points stay where they are.
inline constexpr float kMinModifiedStretchChord = 1e-6f;

// ---- Boats and rigs -----------------------------------------------------------------------------

// Attachment points closer than this (squared) coincide.
inline constexpr float kDistanceCarreeMinAncrages = 1e-10f;

// Below this the head length is taken as the smallest head.
inline constexpr float kLongueurCorneNulle = 1e-8f;

// A squared distance (compared in double): a head or halyard point offset from the tack by less
// than this stands right above it.
inline constexpr double kHeadAboveTackOffsetSq = 1e-8;

// A distance: the two ends of a headsail track closer than this are one point, and the clew is
// placed by the track's start.
inline constexpr float kTrackEndsSameLength = 1e-5f;

// Below this pre-bend the bend shape keeps its default factors.
inline constexpr float kPreBendMinGv4 = 1e-8f;

// An angle whose sine is below this gives no shift direction.
inline constexpr float kSinusNul = 1e-7f;

// Below this half mast width both deformable arms hang on one root node.
inline constexpr float kBdfSharedRootWidth = 1e-5f;

// Stiffnesses below this are not usable.
inline constexpr double kBdfNegligibleStiffness = 1e-6;

// Not a distance: a drag coefficient below this adds no windage element to a structural model
// (tubes, mast arms, cables).
inline constexpr float kNegligibleDragCoefficient = 1e-6f;

// "Anc_C" reuses the reference node within this squared distance.
inline constexpr float kBdfSameNodeSq = 1e-10f;

// A distance: an anchor or tube node closer than this to an IQ node is that node.
inline constexpr float kIQSameNodeDistance = 1e-6f;

// Not a distance: a bend shallower than this (a fraction of the arm length) leaves the arm
// straight, as does one deepest near an end (kBendMinEndDistance).
inline constexpr float kBendMinDepth = 1e-5f;

// A distance: section values all below this draw the arms as lines.
inline constexpr float kNullSection = 1e-8f;

// Below this sum of heights (metres) the sections give no average.
inline constexpr float kMinHeightSpan = 1e-6f;

// Not a distance: a mass (kg) below which an attachment polyline gives no centre; ten times
// kNegligibleMass, as the structural models were written with it.
inline constexpr float kAttachmentNegligibleMass = 1e-5f;

// Two section values compare within this relative amount, and section outlines within this
// distance.
inline constexpr float kSameSectionTolerance = 1e-6f;

// Below it a spar has no mass to take a centre from.
inline constexpr double kNegligibleSparMass = 1e-6;

// Ends farther apart than this are an open outline.
inline constexpr float kWingClosedGap = 1e-8f;

// A facet's stored normal parallel to the line within this (the dot product of the normal and the
// direction) gives no hit point.
inline constexpr double kParallelNormalDot = 1e-12;

// A squared distance: a polyline point this close to the eye gives no angle to compare.
inline constexpr double kEyeDistanceSq = 1e-12;

// The tolerance the composites' line search asks of every mesh (its margin is kCplxMarge).
inline constexpr float kCplxEpsilon = 1e-6f;

// Not a distance: a mass (kg, or kg per metre) at or below which there is none: a composite's
// barycentre is left undivided, a cable has no centre of mass, a seam no added mass.
inline constexpr float kNegligibleMass = 1e-6f;

// A distance: a segment no longer than this gets no ring (it has no direction), and a cable no
// longer than this no tube.
inline constexpr float kSegmentMinLength = 1e-6f;

// Not a distance: the length of the cross product of the segment's direction with the x axis below
// which the two are parallel, and the ring starts across the y axis instead.
inline constexpr float kParallelCrossLength = 1e-10f;

// Below this (metres) a dock-tune length change is none.
inline constexpr float kNoLengthChange = 1e-6f;

// M this near A or B (squared distance) leaves the three-point curve a plain two-pole one.
inline constexpr float kThreePointCoincidentSq = 1e-8f;

// An offset across below this leaves the hull on the centre plane.
inline constexpr float kHullMinOffset = 1e-6f;

// Below this a chord, or the part of the intermediate point off it, is none.
inline constexpr float kTrackNoLength = 1e-10f;

// ---- Measurement, views and zones ---------------------------------------------------------------

// A squared distance: a gauge point this close to a vertex of its polyline is that vertex.
inline constexpr float kGaugeVertexSnapSq = 1e-9f;

// A distance, per coordinate: two gauge points whose coordinates all differ by at most this are
// one; compared inclusively (<=), unlike geom_tolerance.
inline constexpr float kGaugeSameCoordinate = 1e-5f;

// Not a distance, an angle in radians: a gauge angle this close to 0 or to pi is flat, with no
// plane of its own.
inline constexpr float kGaugeFlatAngle = 1e-4f;

// A distance: a crossing's span vector no longer than this gives no direction, and the surface
// normal is used instead.
inline constexpr float kGaugeCrossingSpanMin = 1e-5f;

// A squared distance: a slice point this close to the gauge point is on it.
inline constexpr float kGaugeSliceOffsetSq = 1e-5f;

// Not a distance: the length of the cross product of two unit directions below which they are
// parallel and make no gauge frame.
inline constexpr float kParallelUnitCross = 1e-6f;

// A distance: an extension of a gauge line no longer than this is none.
inline constexpr float kGaugeExtendMin = 1e-6f;

// A squared distance: the two ends of a longest-chord search closer than this are one point.
inline constexpr float kGaugeLongestSamePointSq = 1e-6f;

// A squared distance: the least chord the angle search divides its acceptance by.
inline constexpr float kGaugeAngleMinChordSq = 1e-6f;

// A distance: what remains of a gauge extension after the surface runs out is walked on only when
// longer than this.
inline constexpr float kGaugeExtensionRemainderMin = 1e-4f;

// Not a distance: the dot product of unit vectors below which a line runs along a plane and meets
// it nowhere.
inline constexpr float kLinePlaneParallel = 1e-9f;

// A distance on a chart: the grids draw nothing over a visible extent below this (nor above
// kGridExtentMax, beside the grids).
inline constexpr double kGridExtentMin = 1e-10;

// A chord shorter than this maps a section to its origin.
inline constexpr double kFlatChord = 1e-12;

// A title angle smaller than this is no rotation.
inline constexpr double kNoTitleAngle = 1e-6;

// An extent below this is flat.
inline constexpr float kFlatExtent = 1e-8f;

// ReelToPolaire: the squared distance below which a point is the pole, and the |x| below which a
// point lies on the vertical axis.
inline constexpr double kPoleSquaredDistance = 1e-20;
inline constexpr double kVerticalAxisX = 1e-10;

// A bounding frame thinner than this is not scaled along that axis.
inline constexpr float kMinScaledExtent = 1e-8f;

// Sizes at or below this give no display object.
inline constexpr float kMinDisplaySize = 1e-6f;

// A squared distance: a corner this close to a candidate seam end is the same point.
inline constexpr float kDistanceCarreeMemeCandidat = 1e-10f;

// A squared distance: seam control points this close make a seam of no length.
inline constexpr float kDistanceCarreeCoutureNulle = 0.000001f;

} // namespace tv
