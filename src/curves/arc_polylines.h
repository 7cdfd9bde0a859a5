// Circular arcs, full circles, elliptic arcs and single segments turned into polylines with one
// point per degree of turn, as DXF entities and bulged polyline vertices need them.
//
// One degree is taken as kArcDegree (0.017453 rad, slightly less than pi / 180). The piece count
// of an arc of angle a is the nearest integer to a / kArcDegree, halves to even; 1 or less, or a
// non-finite angle, gives 4 pieces, and counts are capped at kArcMaxPieces (a hundred turns), so
// that the numbers of a damaged file cannot exhaust memory.
//
// Every Poly routine returns a new polyline that the caller owns; each BoxOf routine the box of
// the points the Poly routine of the same curve makes of the same numbers, exactly, without
// making the polyline (a drawing's extents over many curves).
#pragma once

#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "foundation/types.h"

#include <cstdint>
#include <memory>

namespace tv {

inline constexpr double kArcDegree = 0.017453;
inline constexpr int32_t kArcMaxPieces = 36000;
// A whole turn in single precision (6.2831855, just above 2 pi), as arc records hold their sweep.
inline constexpr float kWholeTurn = 6.2831855f;

// Pieces of an arc of the given angle in radians (see above).
int32_t arc_piece_count(double p_angle);

// The counter-clockwise sweep of an arc in radians, brought into (0, 2 pi]: an arc whose end
// comes back to its start (a sweep of 0 or of whole turns) goes round once. A sweep within the
// single precision of its angles (p_magnitude, their size in radians) of a whole turn is a whole
// turn; a sweep that is no number stays as it is.
double SweepWithinTurn(double p_sweep, double p_magnitude);
// The sweep in radians of a DXF ARC from its start to its end angle in degrees, counter-clockwise.
double ArcSweepDegrees(double p_debut, double p_fin);
// The sweep of a DXF ELLIPSE from its start to its end parameter (radians), counter-clockwise
// through 2 pi when the end is below the start.
double EllipseSweep(double p_debut, double p_fin);

// The corners of a box: the least and the greatest of each coordinate.
struct t_box3 {
    t_vect3 mini{};
    t_vect3 maxi{};
};

// The arc from p_debut to p_fin about p_centre, counter-clockwise seen from the tip of
// p_normale: p_debut, its rotations by k * step, then p_fin exactly (pieces + 1 points).
// Ends in one direction from the centre give no turn at all (4 pieces on one point): a whole turn
// needs PolyArc3dSweep.
std::unique_ptr<t_polygone_3d> PolyArc3d(t_vect3 p_centre, t_vect3 p_debut, t_vect3 p_fin, t_vect3 p_normale);
// The sweep PolyArc3d gives that arc, in [0, 2 pi).
double Arc3dSweep(t_vect3 p_centre, t_vect3 p_debut, t_vect3 p_fin, t_vect3 p_normale);
// The same arc turning by p_sweep radians from p_debut, p_fin closing it exactly: the sweep of
// an arc whose ends coincide (a whole turn) is known from its angles only.
std::unique_ptr<t_polygone_3d> PolyArc3dSweep(t_vect3 p_centre, t_vect3 p_debut, t_vect3 p_fin,
                                              t_vect3 p_normale, double p_sweep);
t_box3 BoxOfArc3dSweep(t_vect3 p_centre, t_vect3 p_debut, t_vect3 p_fin, t_vect3 p_normale, double p_sweep);
// The arc between two points given by a DXF bulge (tangent of a quarter of the included angle;
// positive counter-clockwise about p_normale, negative clockwise); always runs from p_debut to
// p_fin. A bulge of 0 is a straight segment and gives the two points.
std::unique_ptr<t_polygone_3d> PolyArc3dFromBulge(t_vect3 p_debut, t_vect3 p_fin, t_vect3 p_normale,
                                                  float p_bulge);
// The full circle about p_centre through p_debut normal to p_normale: 361 points, the last one
// p_debut again.
std::unique_ptr<t_polygone_3d> PolyCircle3d(t_vect3 p_centre, t_vect3 p_debut, t_vect3 p_normale);
t_box3 BoxOfCircle3d(t_vect3 p_centre, t_vect3 p_debut, t_vect3 p_normale);
// The full circle about p_centre through p_debut, counter-clockwise: 361 points, closed.
std::unique_ptr<t_polygone_2d> PolyCircle2d(t_vect2 p_centre, t_vect2 p_debut);
// An elliptic arc as a DXF ELLIPSE gives it: centre, end point of the major axis (an absolute
// point), normal, ratio of minor to major axis, start and end parameters in radians. It runs
// counter-clockwise from the start to the end parameter, through 2 pi when the end is below the
// start (EllipseSweep); a tiny sweep gives 4 pieces.
std::unique_ptr<t_polygone_3d> PolyEllipseArc3d(t_vect3 p_centre, t_vect3 p_finGrandAxe, t_vect3 p_normale,
                                                float p_rapport, float p_paramDebut, float p_paramFin);
t_box3 BoxOfEllipseArc3d(t_vect3 p_centre, t_vect3 p_finGrandAxe, t_vect3 p_normale, float p_rapport,
                         float p_paramDebut, float p_paramFin);
// The two points p_A, p_B.
std::unique_ptr<t_polygone_3d> PolySegment3d(t_vect3 p_A, t_vect3 p_B);

} // namespace tv
