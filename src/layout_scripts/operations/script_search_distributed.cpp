#include "layout_scripts/operations/script_searches.h"

namespace tv {

// Edge division is not laid yet: no division point, so an edge-division block lays no seam.
void FindPtsExtremitesCouturesModeEdgeDivision(t_arbre_zones& /*p_zone*/,
                                               t_reference_decoupe& /*p_reference*/,
                                               T_BlocScriptDecoupe& /*p_BlocScript*/,
                                               const t_polygone_2d& /*p_contour*/,
                                               int32_t /*p_NbCouturesPoseesDansBloc*/, int32_t /*p_cote*/) {}

} // namespace tv
