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

// Not a distance: a luff or backstay evaluation percentage above this asks for the mesh between the
// luff and the backstay.
inline constexpr float kBackstayEvalPercentMin = 1e-4f;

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

// Not a distance, in double: a divisor of the sheets' and forms' constructions (a determinant, a
// difference of heights, a length) smaller than this in magnitude is zero.
inline constexpr double kSheetVanishingDivisor = 1e-12;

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

// ---- Curves, flat panels and layout scripts -----------------------------------------------------

// Below these BezierArcsThroughPoint draws a straight segment: a chord AB no longer than kMinChord
// (a distance), or the point C off the chord by less than kMinRelativeDepth chord lengths or
// kMinDepthRatio times its distance to B along the chord (both not distances but ratios).
inline constexpr float kMinChord = 1e-10f;
inline constexpr float kMinRelativeDepth = 1e-5f;
inline constexpr float kMinDepthRatio = 1e-8f;

// Not a distance: handles closer to parallel than this (the cross product of their unit directions)
// meet at the offset of the one before.
inline constexpr float kParallelHandles = 1e-5f;

// Not a distance: below this fraction of c11 * c22 the normal equations have no unique solution:
// rounding of the float sums leaves a determinant of a few float epsilons where it is 0 in exact
// arithmetic (one inner point, or inner points sharing one parameter).
inline constexpr double kSingularRatio = 1e-6;

// A distance, per coordinate: ends of consecutive paths touch when both coordinates differ by less
// than this.
inline constexpr float kTouchTolerance = 1e-8f;

// Not a distance: a path parameter within this of an integer multiple of an element's share counts
// as on it.
inline constexpr double kParamSnap = 1e-10;

// A distance: an end closer than this to the start needs no closing element.
inline constexpr float kClosingGap = 1e-9f;

// A distance: the smallest frame dimension isFerme measures a gap against.
inline constexpr float kMinFrameSize = 1e-8f;

// Not a distance, a fraction of the chord: chord positions this close to an end solve to the end
// itself.
inline constexpr double kSolveEndMargin = 1e-5;

// A distance, along the chord: a solved chord position is close enough within this.
inline constexpr double kSolveTolerance = 1e-6;

// Not a distance: a shape factor this small gives the tangent point no lever, and the tangent
// factor is reset.
inline constexpr float kShapeFactorMin = 1e-12f;

// Not a distance: a cross product of the two directions (the crossing parameters' denominator) at
// or below this in magnitude makes the segments parallel.
inline constexpr double kSegmentsParallelCross = 1e-12;

// A squared distance: a crossing within this of the first one found (1e-7 units) is that crossing
// again, met through a shared vertex.
inline constexpr float kRepeatedCrossingSq = 1e-14f;

// A squared distance: the two crossings kept out of several must lie farther apart than this.
inline constexpr float kDistinctCrossingsSq = 1e-20f;

// A squared distance: polygon edges not longer than 1e-4 (this squared) run on to the next distinct
// point.
inline constexpr float kShortEdgeSq = 1e-8f;

// Not a distance, an area: a polygon whose signed area is this small in magnitude has no area
// centroid.
inline constexpr float kNoArea = 1e-20f;

// A distance along the chord: two points whose projections on it differ by this little have no
// direction to interpolate along.
inline constexpr double kSameProjection = 1e-12;

// Not a distance, a fraction of the larger frame side: an outline whose ends lie closer than this
// fraction is closed.
inline constexpr float kClosedEndsRelative = 1e-5f;

// Not a distance: a cross product of a segment and the line's direction at or below this in
// magnitude makes them parallel.
inline constexpr double kLineSegmentParallelCross = 1e-15;

// A distance: an end of the line's stretch closer than this to a segment's line lies on it.
inline constexpr float kOnLineDistance = 1e-6f;

// A squared distance: two crossings found from both ends closer than this are the same crossing.
inline constexpr float kSameCrossingSq = 1e-10f;

// Not a distance, a cross product: the side-test tolerance of the crossing searches of
// LimiterAuContour.
inline constexpr float kCrossingTolerance = 1e-10f;

// Not a distance: turns (radians) and turn products below this count as no turn when the extension
// compares two turns.
inline constexpr float kTurnNegligible = 1e-7f;

// A distance: the largest first step of the straight extension.
inline constexpr float kStraightStepMax = 1e-6f;

// A distance: a polyline whose developed length is no more than this is too short to be cut back.
inline constexpr float kLengthNegligible = 1e-8f;

// A distance: a model stretch whose chord is no longer than this has no depth to measure.
inline constexpr float kModelChordMin = 1e-5f;

// Not a distance: the probe for the inside moves off a segment by this fraction of the larger
// coordinate of its middle (a few units in the last place), and never by less than geom_tolerance.
inline constexpr float kInsideProbeRelative = 1e-6f;

// A distance: a margin no wider than this has no mitre to add.
inline constexpr float kMitreMarginMin = 1e-6f;

// A squared distance: a segment whose squared length is below this (1e-10 units) is a point, and
// the nearest point on it is its start.
inline constexpr float kPointSegmentSq = 1e-20f;

// Not a distance, an angle in radians: a turn this close to none or to a half turn leaves the
// bisector of the two directions undefined; the side, or the direction itself, stands for it.
inline constexpr float kBisectorTurn = 1e-6f;

// Not a distance: a value this small has no sign, and counts as positive.
inline constexpr float kNoSign = 1e-10f;

// A distance: a section whose chord is this short has no frame; all its measures are 0.
inline constexpr float kNoChord = 1e-15f;

// Not a distance, a depth in chord lengths: a section no deeper than this is flat and has no shape
// factors.
inline constexpr float kFlatDepth = 1e-8f;

// Not a distance, an area: a triangle of the fan no larger than this adds nothing to the mean
// direction.
inline constexpr float kNoTriangleArea = 1e-8f;

// A distance: consecutive points closer than this are one point before a polyline is split again.
inline constexpr float kDuplicatePointDistance = 1e-6f;

// A distance: a polyline whose developed length is this small has no length to weigh its points by.
inline constexpr double kNoWeighingLength = 1e-8;

// Not a distance: a candidate normal's weight within this of the cut-off weight is cut off too.
inline constexpr double kWeightCutSlack = 1e-8;

// Not a distance: an edge whose dot product with the plane's normal is at most this in magnitude
// runs along the plane and crosses it nowhere.
inline constexpr double kAlongPlaneDot = 1e-5;

// Not a distance: a cross product of two points seen from the barycentre whose squared length is at
// most this (two points in line with it) adds nothing to the mean normal.
inline constexpr float kNoAreaCrossSq = 1e-15f;

// A distance: a segment shorter than this is a point, and a position on it is its start.
inline constexpr float kPointSegmentLength = 1e-20f;

// A distance: a step between two developed positions below this is not divided by; the position is
// taken at the step's end.
inline constexpr double kNoStep = 1e-7;

// Not a distance: shape factors and cambers within this of 0 make the angle conversion meaningless.
inline constexpr float kFactorEpsilon = 1e-7f;

// Not a distance, a depth in chord lengths: below this a section counts as flat and its maximum
// depth is placed at mid-chord.
inline constexpr float kFlatCamber = 1e-6f;

// Not a distance, a depth in chord lengths: the tangent iteration stops within a ten-thousandth of
// the depth, and never finer than this.
inline constexpr float kMinDepthTolerance = 1e-7f;

// Squared distances at or below this give the kernel no weight (its value tends to 0 there).
inline constexpr double kKernelMinSq = 1e-10;

// The outline is closed when its ends lie within this fraction of its frame's diagonal.
inline constexpr float kOutlineClosingFraction = 1e-6f;

// A cut whose ends lie closer than this is closed and may become the outline.
inline constexpr float kClosedCutGap = 1e-8f;

// Points this close are one; tangents this nearly parallel have no crossing.
inline constexpr float kCanvasOverlapSamePoint = 1e-8f;
inline constexpr float kCanvasOverlapParallel = 1e-5f;

// Take-ups whose value or distance is within this of 0 are none.
inline constexpr float kTakeUpNone = 1e-6f;

// Traces and cuts are kept this far inside the outline after a positive take-up.
inline constexpr float kTakeUpClipMargin = 1e-5f;

// A distance: directions shorter than this are none.
inline constexpr float kHemMinDirection = 1e-10f;

// A distance: vertices are spread by rank on a stretch end shorter than this.
inline constexpr float kHemMinSpan = 1e-8f;

// A distance: consecutive points of a flat panel's fold, trace or allowance line, of a panel read
// from or written to a cutter file, or of a string sail's pass, closer than this are one.
inline constexpr float kFlatLineDuplicate = 1e-5f;

// A squared distance: the largest width starts here, so one point measures 1e-5.
inline constexpr double kMaxWidthStartSq = 1e-10;

// A distance: an allowance narrower than this is none.
inline constexpr float kNoAllowance = 1e-8f;

// A squared distance: neighbours this close are looked past.
inline constexpr float kAllowanceCoincidentSq = 1e-12f;

// A distance: a point this close to the outline counts as inside it.
inline constexpr float kAllowanceInsideTolerance = 1e-5f;

// A distance: model points closer than this are merged.
inline constexpr float kModelDuplicate = 1e-8f;

// A squared distance: a crossing this close to a vertex of the pass is that vertex.
inline constexpr float kCrossingAtVertexSq = 1e-8f;

// A distance: densities are not interpolated along a segment shorter than this.
inline constexpr float kDensitySegmentMin = 1e-4f;

// Below this a rotation counts as none, and one this close to a half turn as a half turn.
inline constexpr float kToleranceAngle = 1e-8f;

// A distance: blends along an end stretch shorter than this do nothing.
inline constexpr float kBlendMinLength = 1e-8f;

// A squared distance: neighbours this close leave no direction to turn back from.
inline constexpr float kBackTurnMinSq = 1e-12f;

// A squared distance: an inner point this close to a neighbour is spread out.
inline constexpr float kCoincidentSq = 1e-10f;

// Not a distance: a DXF bulge below this in magnitude draws a straight segment.
inline constexpr float kBulgeNul = 1e-8f;

// A distance: a closed DXF polyline whose last point lies farther than this from its first gets a
// closing segment.
inline constexpr float kFermetureDistance = 1e-7f;

// Strokes of one character that start within this squared distance of the previous stroke's end
// continue its polyline.
inline constexpr float kJointCarre = 1e-5f;

// ---- Panels, seams and cutting scripts ----------------------------------------------------------

// Not a distance: evolution ratios this close to 1 share evenly (the widths of panels, the
// divisions of an edge, the angles of a fan).
inline constexpr float kEqualRatioTolerance = 0.0001f;

// A batten set off from the outline corner by less than this starts (or ends) at its own end.
inline constexpr float kDecalageNul = 1e-5f;

// Two points of an arc of a zone outline closer than this (squared) are one.
inline constexpr float kQuasiDoublon3dCarre = 1e-8f;

// Two crossings of a line with an outline no farther apart than this are one.
inline constexpr float kCroisementsDistincts = 1e-5f;

// Two flat points closer than this (squared) are one.
inline constexpr float kQuasiDoublonCarre = 1e-8f;

// The miter's sides lose their points closer than this fraction of their chord...
inline constexpr float kFractionCordeDoublons = 1e-4f;

// A distance: an edge chord no longer than this has no direction.
inline constexpr float kCordeNulle = 1e-10f;

// A ratio: an overlap no larger than this fraction of the edge's chord leaves the edge as it is.
inline constexpr float kDartRecouvrementNegligeable = 1e-4f;

// A distance: the points of an edge set off into its panel farther than this outside it go.
inline constexpr float kSeuilDecoupe = 1e-6f;

// The patch line is prolonged by this at both ends so that a patch seam ending on the outline still
// crosses it.
inline constexpr float kProlongementLignePatch = 1e-5f;

// A sub-patch corner lies on a panel seam when closer than this fraction of the panel's frame
// diagonal.
inline constexpr float kFractionDiagonaleSurCouture = 1e-4f;

// Squared distances below this from the smallest one count as the smallest.
inline constexpr float kEgaliteDistancesCarrees = 1e-10f;

// Corners and outline points within this (per coordinate) are the same point.
inline constexpr float kMemePoint = 1e-5f;

// Squared: row nodes closer than this give no direction; extremity points closer are merged.
inline constexpr float kNoeudsConfondusSq = 1e-12f;
inline constexpr float kPointsExtremiteConfondusSq = 1e-6f;

// A distance, squared: a seam end this close to the grain reference point of a patch block is that
// point.
inline constexpr float kGrainReferenceSamePointSq = 1e-7f;

// A squared distance: a contour point this close to a sail corner is that corner.
inline constexpr float kCoinVoileDistanceSq = 1e-10f;

// Hems and drawing widths at or below this are none.
inline constexpr float kLargeurMinOurlet = 1e-6f;

// Squared distance within which a mesh node lies on a stretch of the contour.
inline constexpr float kDistanceCarreNoeudSurArc = 1e-6f;

// Shorter than this, a direction is none.
inline constexpr float kMeshDirectionNulle = 1e-6f;

// An overlap value: a seam of no more than this gathers the nodes near it by its length instead.
inline constexpr float kMeshRecouvrementNegligeable = 1e-5f;

// The misfit below which the seam is taken as adjusted (radians).
inline constexpr float kToleranceAngleCouture = 1e-5f;

// The two hits of the turned seam must be at least this far apart (squared distance).
inline constexpr float kDistanceCarreeMinCroisements = 1e-6f;

// An edge end this close to the outline counts as on it.
inline constexpr float kBordContour = 1e-6f;

// A squared distance: the outward direction at an edge end starts at a point at least this far.
inline constexpr float kDirectionExtremiteSq = 1e-10f;

// Below this a segment's extent gives no parameter along it.
inline constexpr float kEtendueSegmentNulle = 1e-12f;

// Points of the joined edge this close on every coordinate are one point.
inline constexpr float kPointsConfondus3d = 1e-10f;

// Finger seams follow the reference edge only for a thickness above this.
inline constexpr float kFingerEdgeMinThickness = 1e-4f;

// Rotations and adjustments within this of 0 are none.
inline constexpr float kRotationNone = 1e-6f;

// A corner list whose ends lie farther apart than this is closed.
inline constexpr float kRotationClosedCorners = 1e-8f;

// Below this a width or an offset counts as none.
inline constexpr float kValeurNulle = 1e-6f;

// A track shorter than this (squared) is a single point.
inline constexpr float kCustomDegenerateTrackSq = 1e-10f;

// A track with no more than this left is exhausted.
inline constexpr float kCustomExhausted = 1e-6f;

// A corner this close to an outline vertex is that vertex.
inline constexpr float kDistributedSameVertex = 1e-5f;

// Below this distance from the convergence point to the reference's far end there is no finger.
inline constexpr float kFingerMinReach = 1e-10f;

// A trial panel narrower than this cannot rescale the target.
inline constexpr float kTrialMinMeasure = 1e-8f;

// Centre offsets up to this are none; script offsets below this are none.
inline constexpr float kRadialMinCentreOffset = 1e-5f;
inline constexpr float kRadialMinScriptOffset = 1e-8f;

// Support ends sit on a corner within this.
inline constexpr float kCornerMatchDistance = 1e-6f;

// Consecutive cut points closer than this are merged before resampling.
inline constexpr float kCutMergeDistance = 1e-6f;

// Margins above this move a support.
inline constexpr float kDensityMarginMin = 1e-5f;

// Neighbours of the cut's tangent lie farther than this.
inline constexpr float kCutTangentNeighbour = 1e-6f;

// Two lines whose directions' cross product is below this do not cross.
inline constexpr float kDensityParallelLines = 1e-12f;

// Ends cut back to the outline within this.
inline constexpr float kOutlineCutTolerance = 1e-5f;

// The flat-sail test: corners and tilt laws within this of the plane, sections within the other.
inline constexpr float kFlatCornerTolerance = 1e-6f;
inline constexpr float kFlatSectionDepthTolerance = 1.1e-4f;

// Inner centre-line points this close (squared) to a neighbour are dropped.
inline constexpr float kCentreLineCloseSq = 1e-6f;

// A squared distance: a tangent line whose hit lies this close to its end meets no side there.
inline constexpr float kTangenteHitConfonduSq = 1e-10f;

// Attachment points closer than this (squared) are one point.
inline constexpr float kDistCarreePointsConfondus = 1e-6f;

// Below this the reference direction of a ray fan is parallel to the normal.
inline constexpr float kFanDirectionNulle = 1e-8f;

// A squared distance: a geodesic end this close to the seam's end reaches it.
inline constexpr float kExtremiteAtteinteSq = 1e-10f;

// A distance: contour-modification offsets up to this are none.
inline constexpr float kOffsetModifContourNul = 1e-5f;

// A length: a cosmetic seam length up to this runs the whole seam.
inline constexpr float kLongueurCosmetiqueNulle = 1e-6f;

// A length: a projection segment up to this gives no ratio for a cut.
inline constexpr float kSegmentCoupeMin = 1e-6f;

// A distance along the outline: shorter ones are taken as this, so that an end never sits exactly
// on its corner.
inline constexpr float kDistanceMinSurContour = 1e-6f;

// A distance along the outline: a point this far from the start corner has left it.
inline constexpr float kDistanceHorsCoin = 1e-12f;

// A squared distance: an end this close to an outline point sits on it.
inline constexpr float kPointConfonduSq = 1e-10f;

// A squared distance: an end this close to a corner sits on it.
inline constexpr float kCoinConfonduSq = 1e-9f;

// A squared distance: ends closer than this are one point.
inline constexpr float kExtremitesConfonduesSq = 1e-10f;

// A factor, in chord lengths: no control point of a seam's curve lies farther than this from its
// chord, and a stored curve that has one is a damaged record. Read on ends that coincide, a curve
// lies on them whatever its shape, which shows only once the tree places the ends apart: a dart's
// depth of 1.5e14 chords came out 6e14 m off and was written so. Within this, a curve on the chord
// of any seam of a sail (under 100 m) stays within a sail's extent. What places a curve's inner
// points keeps within it too, or the seam it wrote would not read back.
inline constexpr float kEcartCourbeMaxEnCordes = 1e3f;

// Diameter increments this small count as none: one turn.
inline constexpr float kUVIncrementNul = 1e-6f;

// Edges this close to parallel (the sine of their angle) cannot carry a corner shift.
inline constexpr float kUVSinusMin = 1e-6f;

// Below this the first two nodes of a strip coincide: the first cross edge gets this length.
inline constexpr float kStripLargeurNulle = 1e-6f;
inline constexpr float kLargeurMinimale = 1e-5f;

// Points of the outline closer than this are merged.
inline constexpr float kSeuilDoublons = 1e-4f;

// A recorded flat position this close (squared) to an adjusted outline point follows it.
inline constexpr float kSuiviAjustementSq = 1e-10f;

// Tape cleaning: points merged on the outline, and the band made that much narrower.
inline constexpr float kSeuilDoublonsTape = 1e-4f;
inline constexpr float kRetraitLargeurTape = 1e-4f;

// Relative to the panel size: a point this close to a node is on it.
inline constexpr float kToleranceNoeudRelative = 1e-6f;

// Squared edge length below which a flat triangle has no usable edge.
inline constexpr float kLongueurAreteNulleSq = 1e-20f;

// ---- Foundation routines and surfaces -----------------------------------------------------------

// A distance along x: a segment whose ends differ by less than this in x is vertical.
inline constexpr double kSlopeEps = 1e-8;

// A squared distance, in double: ends of two parallel segments closer than this touch.
inline constexpr double kPairEps = 1e-20;

// Not a distance: a parameter along AB this far outside [0, 1] still lies within the segment.
inline constexpr double kSegmentParamSlack = 1e-5;

// Not distances: a diagonal entry (a float) or a pivot (in double) this small in magnitude stops
// the direct inversion; the general one takes over.
inline constexpr float kDirectDiagonalMin = 1e-9f;
inline constexpr double kDirectPivotMin = 1e-11;

// Not a distance: a value this close to an integer is that integer, whatever side rounding left it
// on.
inline constexpr double kIntegerSnap = 1e-10;

// A distance, per coordinate: a vector whose components are both smaller than this has no angle.
inline constexpr double kZeroVectorComponent = 1e-12;

// Not a distance, a dot product of two sides: X lies behind E only when the product is negative by
// more than this.
inline constexpr double kBehindDot = 1e-6;

// An angle in degrees, not a distance: a smaller minimum angle asks for none ("q0"); the switch
// writes the angle with two decimals only from this one upwards.
inline constexpr float kLeastStatedMinimumAngle = 1e-6f;

// A distance in the plane, and the distance of an attribute from a whole number: a vertex read back
// is an input node when it lies this close to it and carries its number.
inline constexpr double kNodeMatchDistance = 1e-6;

// A squared distance: below this the first row of a patch has collapsed to a point (1e-3 apart).
inline constexpr float kDegenerateRowDistanceSq = 1e-6f;

// A distance: a head tangent of a grid point shorter than this is taken as missing.
inline constexpr float kMissingTangentLength = 1e-8f;

// Not a distance: below this squared length of the cross product, an edge runs parallel to the line
// and has no nearest point of its own.
inline constexpr float kParallelCrossSq = 1e-10f;

// Not a distance, a height on the edge: the lowest height of the first control section, to which
// the skeleton's rebuild raises it, so that it never lies on the foot corner.
inline constexpr float kFirstSectionMinHeight = 1e-6f;

// A squared distance: a corner this near the origin (1e-3 units) is unset.
inline constexpr float kUnsetCornerSq = 1e-6f;

// A squared distance: a point this near a vertex or an edge of a margin triangle (1e-5 units) is on
// it.
inline constexpr float kOnMarginTriangleSq = 1e-10f;

// Distances off the section's plane, scaled by the chord (the plane's normal is not normalised):
// the first induced section may meet the line of maximum depth at a sample already nearer than
// kFirstSectionCrossing; a sample nearer than kCrossingAtStart or kCrossingAtEnd is the crossing
// itself.
inline constexpr float kFirstSectionCrossing = 1e-5f;
inline constexpr float kCrossingAtStart = 1e-6f;
inline constexpr float kCrossingAtEnd = 1e-10f;

// Not a distance: a divisor this small in magnitude vanishes.
inline constexpr float kVanishingDivisor = 1e-10f;

// Not a distance, a law abscissa: the first sample of a law spline serves targets this far below
// its abscissa.
inline constexpr float kLawStartSlack = 1e-6f;

// Not a distance: margin factors and pennant lengths not above this are unset and leave the edge's
// own margin in force.
inline constexpr float kFactorThreshold = 1e-6f;

// Not a distance: an area sum not above this (squared units) is not divided by.
inline constexpr double kMinAreaSum = 1e-10;

// Not a distance: the range of the colour scale below which it counts as empty.
inline constexpr float kMinColourRange = 1e-6f;

// A distance: ends nearer than this give no geodesic.
inline constexpr float kGeodesicEndsMin = 1e-15f;

// A distance: the floor of the half and the quarter of the chord.
inline constexpr float kGeodesicChordFloor = 1e-15f;

// Not a distance: below this in every component, the normalised normal belongs to a triangle
// without area.
inline constexpr float kDegenerateNormalComponent = 1e-3f;

// A distance: a section chord not longer than this gives no direction across it.
inline constexpr float kSectionChordMin = 1e-5f;

// Not a distance: an edge whose dot product with the cutting plane's normal is not above this in
// magnitude runs along the plane.
inline constexpr double kWalkParallelBound = 1e-8;

// A squared distance (over the squared normal): an edge along the plane lies in it when its start
// is this near.
inline constexpr double kWalkInPlaneDistanceSq = 1e-10;

// Not a distance: a crossing this near either end of its edge (as a fraction of the edge) is that
// vertex.
inline constexpr double kWalkVertexParameter = 1e-8;

// A distance: the shortest edge that sizes the step budget is at least this long.
inline constexpr float kWalkMinEdge = 1e-6f;

} // namespace tv
