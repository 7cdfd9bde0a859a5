// The flat dart plans of a sail: its edges laid flat once the broadseams are in, and how much
// shape the broadseams take out, with the depth of each edge against its chord at stations.
#pragma once

#include "panels/dart_plan_chain.h"
#include "panels/dart_plan_records.h"

#include <cstdint>
#include <vector>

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

// The sail laid flat before broadseaming in p_nbPanneaux virtual panels, across the sail with
// p_planHoriz (its leech, luff and miter) or up it (its head and foot): the panels developed along
// their seams and chained seam against seam, the sides of the chain placed (up +y across the
// sail, along -x up it, mirrored) and measured at p_divisions stations. The miter comes from the
// sail cut up its middle on a plan of its own, each half laid flat beside the chain: on a
// symmetric sail the middle side of its leech half (whose leech side gives both edges with
// p_demiSpiPourChute), else fitted between the middle sides of both halves, halving the offsets
// with p_miterAvecMoyenne, the foot round kept with p_miterAvecRondBordure. Only the outputs of
// the plan asked for are replaced; up the sail the miter is dropped. Nothing more without a sail,
// and no edge, miter or station when a panel of the plan does not develop.
void ComputeDartPlanBeforeBroadseaming(ISailContext* p_voile, bool p_planHoriz, int32_t p_nbPanneaux,
                                       int32_t p_divisions, bool p_miterAvecMoyenne,
                                       bool p_miterAvecRondBordure, bool p_demiSpiPourChute,
                                       t_DartPlansBeforeBroadseaming& pv_resultats);

// The sail's own panels laid flat before broadseaming: its panels plan copied (every seam by hand,
// without overlaps unless p_avecRecouvrements, zone seams other than cross cuts taken out), the
// developed panels of its leaf zones chained from the lowest up, the leech (from the panels'
// point1_bas side) and the luff (point2_bas side) read off the chain, placed up +y and measured
// at p_divisions stations, or at the inner seam ends below 1. With p_avecRecouvrements only the
// copied plan is kept, as f_planDePinceBeforeBroadseamingReelAvecRecou. The sail's own plan is
// left as it is.
void ComputeRealDartPlanBeforeBroadseaming(ISailContext* p_voile, bool p_avecRecouvrements,
                                           int32_t p_divisions,
                                           t_RealDartPlanBeforeBroadseaming& pv_resultats);

// The chaining of that plan, from the panels in the sail's frame (reordered and placed here).
void ChainerPlanReel(std::vector<PanneauPince>& pv_panneaux, int32_t p_divisions,
                     t_RealDartPlanBeforeBroadseaming& pv_resultats);

} // namespace tv
