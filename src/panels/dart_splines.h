// The dart (broadseam) of a seam: the gap between the developed edges of the panels on either
// side of it, along the seam.
#pragma once

#include "curves/polygone_2d.h"
#include "foundation/types.h"

namespace tv {

class t_ImageBase;

// Samples of a dart polyline, its two ends included.
inline constexpr int32_t kDartSamples = 20;

// Fills pv_poly (emptied first) with the dart between edge p_A of one panel and edge p_B of the
// other, p_direction pointing from A's panel to B's: x the distance along the edge from its start,
// y the gap there, negative where B lies on A's side. Edges of a real overlap p_recouvrement are
// first set off by half of it into their own panels (p_contourA, p_contourB) and cut to them.
// Edges of fewer than two points, or a B of no chord, give the single point (0, 0).
void CalculerPolyPince(t_polygone_2d& pv_poly, t_vect2 p_direction, const t_polygone_2d& p_A,
                       const t_polygone_2d& p_contourB, const t_polygone_2d& p_contourA,
                       const t_polygone_2d& p_B, float p_recouvrement);

// A developed panel brought into the frame of one of its seam edges (the edge's start at the
// origin, its end on the positive x axis): the edge from its start to its end through its middle,
// the panel's outline and its barycentre.
struct BordNormalise {
    t_polygone_2d bord;
    t_polygone_2d contour;
    t_vect2 barycentre{0.0f, 0.0f};
};

// The panel in the frame of its lower seam edge (p_bas) or its upper one; all empty without a
// panel or when the panel does not place that edge.
BordNormalise normaliser_sur_bord(const t_ImageBase* p_panneau, bool p_bas);

// The y where the vertical line at p_x meets the polyline once; 0 otherwise.
float hauteur_a(const t_polygone_2d& p_poly, float p_x);

// Moves the polyline so that it starts at the origin and ends on the positive x axis.
void normaliser(t_polygone_2d& pv_poly);

} // namespace tv
