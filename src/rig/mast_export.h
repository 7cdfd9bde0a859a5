// The first half of a tube's structural export: the stations along the straight tube where the
// model will have its nodes, and at each of them the point of the neutral axis, the frame of the
// bent tube, the section outline and properties and the points of the tube's faces.
#pragma once

#include "foundation/types.h"
#include "rig/mast_node_chain.h"

#include <cstdint>
#include <vector>

namespace tv {

class t_pMat;

// Two stations closer than this (or than a hundredth of the tube) are merged.
inline constexpr float kTubeMinStationGap = 0.01f;
// Forced stations at least this far apart both stay, however close.
inline constexpr float kTubeSameStationHeight = 1e-6f;

// A station: its height along the straight tube and whether it must stay a node.
struct t_TubeStation {
    float h = 0.0f;
    bool forced = false;
};

struct t_TubeStationPlan {
    std::vector<t_TubeStation> stations; // ascending
    float zMin = 0.0f;
    float zMax = 0.0f;
    // The height the node chain grows from: the lower connection's, else the first section's.
    float hLowerStart = 0.0f;
};

// The stations of a tube: its sections, the named points strictly between its ends, the specific
// connections and the jack point; sorted, close ones merged (the forced ones kept), then long
// gaps split so that no gap exceeds the tube's length over f_StructureSubElemsNumber (taken as 1
// below 1). A specific connection that names an internal point takes that point's coordinates.
t_TubeStationPlan PlanTubeStations(t_pMat& p_params);

// The stations with everything the model is built from, in model coordinates.
struct t_TubeStationSet {
    std::vector<t_TubeStationFrame> stations;
    int32_t lowerStart = 0; // the station nearest the lower start height
    int32_t w = 0;          // points of a section outline, the closing one included
    int32_t front = 0;
    int32_t aft = 0;
    int32_t custom = -1; // -1 and beyond the outline: none
};

} // namespace tv
