// The steps of the pass smoothing that tests reach alone, and the pass with its densities that
// the traces share. Internal to the flat panels: other callers use pass_smoothing.h.
#pragma once

#include "curves/polygone_2d.h"
#include "foundation/listes.h"
#include "foundation/types.h"

#include <cstdint>

namespace tv::pass_smoothing {

// A pass with its density lists, either of which may be absent. Every insertion and removal goes
// through here, so that a present list keeps one value per point.
class Pass {
public:
    Pass(t_polygone_2d& p_points, t_liste_reels* p_densiteAv, t_liste_reels* p_densiteAp);

    int32_t Count() const { return f_points.GetCount(); }
    t_vect2 Point(int32_t i) const { return f_points.Items(i); }
    void SetPoint(int32_t i, t_vect2 p_point) { f_points.set_element(i, p_point); }
    const t_polygone_2d& Points() const { return f_points; }
    // The densities of a point; 0 for an absent list.
    float Av(int32_t i) const;
    float Ap(int32_t i) const;
    void SetDensities(int32_t i, float p_av, float p_ap);

    // Inserts the point before index i (count appends) with the densities given.
    void Insert(int32_t i, t_vect2 p_point, float p_av, float p_ap);
    // The same with the means of the densities of points j and k.
    void InsertWithMeans(int32_t i, t_vect2 p_point, int32_t j, int32_t k);
    void Remove(int32_t i);
    // Keeps the three points given (in that order) with the densities of points i, j and k.
    void ReplaceByThree(t_vect2 p0, t_vect2 p1, t_vect2 p2, int32_t i, int32_t j, int32_t k);

private:
    t_polygone_2d& f_points;
    t_liste_reels* f_av;
    t_liste_reels* f_ap;
};

// Where the pass is projected on the smoothing curve: points a..b.
struct ProjectedRange {
    int32_t a = 0;
    int32_t b = 0;
};

// Splits every segment longer than p_maxSpacing at its middle, again and again, the midpoint
// taking the means of its ends' densities; the range follows the insertions. A segment whose
// middle is one of its ends (a spacing below the float resolution) is not split, and splitting
// stops at kMaxSubdividedPoints.
inline constexpr int32_t kMaxSubdividedPoints = 100000;
void subdivide(Pass& p_pass, float p_maxSpacing, ProjectedRange& p_range);

// Removes inner points that sit close together on a nearly straight stretch.
void thin(Pass& p_pass);

// Puts the second and the next-to-last points back between their neighbours where the pass
// turns back there.
void fix_end_back_turns(Pass& p_pass);

// Puts every point that makes the pass turn back onto the part already laid.
void fix_back_turns(Pass& p_pass);

// Moves inner points that coincide with a neighbour to the middle of their neighbours.
void spread_coincident(Pass& p_pass);

// Inserts points of the curve Q around vertices that turn by more than p_threshold. With high
// precision the threshold is first raised to p_largestSampleTurn and the insertions are steered
// by the turns they remove.
void refine_angles(Pass& p_pass, const t_polygone_2d& p_curve, float p_threshold, bool p_highPrecision,
                   float p_largestSampleTurn);

} // namespace tv::pass_smoothing
