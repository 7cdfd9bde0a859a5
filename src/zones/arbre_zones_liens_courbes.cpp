// Shape curves of a zone adjusted to their formula variables and to the points of other curves
// they are linked to.
#include "zones/arbre_zones.h"

namespace tv {

// Formula variables set the control points where they are read; nothing is left to move here.
void t_arbre_zones::AjusterShapeCurvesControlPointsWithVariables(bool /*p_reconstruireSelonContrainte*/,
                                                                 t_contour_zone* /*p_contour_zone*/) {}

// The point links are not followed yet: the curves keep their points.
void t_arbre_zones::AjusterShapeCurvesAvecLienCourbes(bool /*p_reconstruireSelonContrainte*/,
                                                      t_contour_zone* /*p_contour_zone*/,
                                                      bool /*p_SeulementCoutureFille*/) {}

} // namespace tv
