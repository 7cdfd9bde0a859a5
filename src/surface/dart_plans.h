// The flat dart plans of a sail: its edges laid flat once the broadseams are in, and how much
// shape the broadseams take out, with the depth of each edge against its chord at stations.
#pragma once

#include "surface/dart_plan_records.h"

namespace tv {

class ISailContext;

// Shown once per computation when points of a strip miss the sail's surface.
inline constexpr const char* kPointHorsSurfaceMessage = "Error: point outside of the surface";

// The sail's four edges laid flat after broadseaming: a strip of the surface along each edge
// (as wide as the settings' fraction of the edge, on a dart plan of the battens kind) developed
// flat, the edge read off it, placed (leech and luff up +y from the origin, foot and head along
// +x, the luff and the head mirrored) and measured against its chord at the settings' stations.
// The previous results are dropped first; nothing more without a sail or skeleton. An edge whose
// strip has no boundary seam or does not develop into one panel stays unset.
void ComputeDartPlanAfterBroadseaming(ISailContext* p_voile, const t_DartPlanSettings& p_reglages,
                                      t_DartPlanAfterBroadseaming& pv_resultats);

} // namespace tv
