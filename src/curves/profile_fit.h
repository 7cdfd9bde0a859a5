// Fitting a profile curve to a measured or drawn section: a polyline from the leading point to the
// trailing point becomes the parameters of a cubic profile curve or the poles of a Bezier pole
// curve, and entry and exit angles become tangent factors of the cubic curve.
#pragma once

#include <cstdint>

namespace tv {

class t_courbe;
class t_polygone_2d;

// The tangent factor of the cubic curve that gives the entry (or exit) angle p_angleDeg, in
// degrees, for the depth p_camber at p_draft (for the exit, 1 - draft) with the shape factor
// p_front (for the exit, the back factor):
//   modes 0 and 1: tan(angle) * (p_draft / 2) / p_camber / p_front
//   modes 2 and 4: tan(angle) * (p_draft * p_scale / 2) / p_camber / p_front
//   mode 3:        tan(angle) * p_scale * p_draft / p_camber
// 0 in any other mode, and in every mode when p_front or p_camber is within 1e-7 of 0.
float ProfileAngleToCubikTangent(int32_t p_mode, float p_angleDeg, float p_camber, float p_draft,
                                 float p_front, float p_scale);

// The fit error the scan of the maximum-depth position minimises: the sum of the squared
// differences between the section's depth and the curve's (Lc * Creux_a) at the chord positions
// i / 40, i = 1 .. 39. Below three points the section's depth counts as 0.
float FitErrorProfile(const t_polygone_2d& p_poly, const t_courbe& p_courbe);

// Sets a cubic profile curve or a Bezier pole curve from the section p_poly (not changed); other
// kinds of curve, a section of fewer than two points and a chord shorter than 1e-8 change nothing.
// True when the curve took the section's shape.
//
// Cubic curve: the mode becomes p_mode (the custom profile is dropped unless p_customResidual).
// With p_smooth, a section of 3 to 99 points is first replaced by 200 points of a free natural
// spline through it (in mode 3 the spline only places the maximum depth).
// - Mode 3: the front and the back of the dimensionless section, split at the maximum depth (a
//   sharp turn at the second or next-to-last point dropped first), are each fitted with one
//   Bezier element, whose points become the curve's maximum depth, front and back points and
//   tangent points.
// - Other modes: Va, Po, C1 and C2 are the section's profile values (Po kept when p_keepPo and it
//   lies farther than p_toleranceKeepPo from the section's draft), PoTav and PoTar 1, and the tangent
//   factors (when p_setTav, p_setTar) come from the entry and exit angles. p_clampFactors
//   limits the shape factors to +-19.99, p_clampTangents the tangent factors to +-49.99.
//   p_tangentIter then moves each tangent factor that was set until the curve meets the
//   section's depth at a sixth of the way from the end to the maximum depth (at most 1000 steps).
//   With p_scanPo (and no custom residual) Po is chosen among 0.10, 0.11 .. 0.90 by the least
//   FitErrorProfile, each candidate fitted with the tangent iteration.
// - p_customResidual: the custom profile present is dropped (its kind kept, 0 for a negative one),
//   and what the fitted curve misses of the dimensionless section becomes its custom profile, so
//   that fitting again to the same section gives the same curve.
// Bezier pole curve: its poles become the points of the dimensionless section.
bool FitCourbeToProfilePoly(t_courbe& p_courbe, const t_polygone_2d& p_poly, bool p_tangentIter,
                            bool p_keepPo, float p_toleranceKeepPo, bool p_clampFactors, bool p_clampTangents,
                            bool p_customResidual, bool p_setTav, bool p_setTar, int32_t p_mode,
                            bool p_smooth, bool p_scanPo);

} // namespace tv
