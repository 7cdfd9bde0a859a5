// The removal of the points that crowd a closed polygon where it runs on almost straight.
#pragma once

#include "curves/polygone_2d.h"

namespace tv {

// Walks i from the first point while i is not the last: when point i + 1 lies within the squared
// distance p_procheSq of point i (below it), point i + 1 is removed when the polygon turns there
// by less than p_angleMax, else point i when it turns there by less, else i moves on; a point not
// that close makes i move on. The turns are AngleAuPoint's with the ends skipped on the closed
// polygon, as it stands at each step. The neighbours AngleAuPoint walks to are found without
// stepping over the coincident points one at a time, so that a pile of thousands of them costs
// about what a few do.
void remove_close_points_on_straight_runs(t_polygone_2d& p_poly, float p_procheSq, float p_angleMax);

} // namespace tv
