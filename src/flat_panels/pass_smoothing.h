// Clean-up of the yarn passes and tapes of string sails before they become panel traces. The
// passes come from a mesh: they carry kinks, back-turns and nearly coincident points, and every
// point carries a yarn density before and after it.
//
// The three operations work in place on the caller's pass and its density lists. Either list may
// be absent; a present list holds one value per point, and keeps one value per point through
// every insertion and removal.
#pragma once

#include "curves/polygone_2d.h"
#include "foundation/listes.h"

namespace tv {

// Straightens a tape's pass into three collinear points through a cleaned vertex near the
// middle of its chord: points outside the contour (when two or more lie inside), sharp points
// above pi/6, zigzags and short segments are removed first. Passes of fewer than three points
// stay.
void CorrectionSpecialeYarnTapes(t_polygone_2d& P, t_liste_reels* Dv, t_liste_reels* Dp,
                                 const t_polygone_2d& C);

// Moves the pass onto a smoothing spline of the given stiffness (the spline's RhoSpline) and
// refines it where it still turns sharply; p_maxSpacing above 0 also bounds the spacing of its
// points. Passes of fewer than five points, passes that are not single-valued over their chord
// and a stiffness of 0 or less (the spline through the repeated ends has no solution then) are
// left as they are.
void LisserPasse(t_polygone_2d& P, t_liste_reels* Dv, t_liste_reels* Dp, float p_raideur,
                 bool p_hautePrecision, float p_maxSpacing);

// Removes points crowded near both ends: closer to the end than p_facteur times the developed
// length, or than p_maxSpacing when that is smaller and above 0. Never below three points; passes
// of fewer than five points stay.
void EspacerNoeudsExtremites(t_polygone_2d& P, t_liste_reels* Dv, t_liste_reels* Dp, float p_maxSpacing,
                             float p_facteur);

} // namespace tv
