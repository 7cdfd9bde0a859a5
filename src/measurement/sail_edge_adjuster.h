// What the sail-measurement adjuster needs of the sail adjustment window: its measurement-rule
// engine, the boat and sail it works on, the edge measurement rules it sets up on an engine, and
// its automatic edge adjustments of a simple sail (head board) or a gaff sail. The window lies
// above this library and implements the seam.
#pragma once

#include <cstdint>

namespace tv {

class t_bateau;
class t_gaugeParameters;
class t_VoileSk;

class ISailEdgeAdjuster {
public:
    virtual ~ISailEdgeAdjuster() = default;

    // The window's engine, which supplies the measurement rules.
    virtual t_gaugeParameters* GetGaugeParameters() = 0;
    // The boat and the sail the window works on.
    virtual void SetBoatAndSail(t_bateau* p_bateau, t_VoileSk* p_voileSk) = 0;
    // Empties the engine and gives it the edge measurement rules chosen, bound to the sail;
    // nothing without a sail. Foot mode 0 along the edge, 1 straight, 2 LP; leech mode 0 along
    // the edge, 1 straight to head aft, 2 straight to head forward; width mode 0 none, 1 width at
    // half height, 2 sail area.
    virtual void SetupSailEdgeGaugeActions(t_VoileSk* p_voileSk, t_gaugeParameters* p_gaugeParameters,
                                           bool p_LuffGeo, bool p_HeadGeo, int32_t p_FootMode,
                                           int32_t p_LeechMode, int32_t p_widthAdjustementMode,
                                           bool p_Mesures_iLt) = 0;
    // Adjusts a sail with a head board to the edge targets (internal units: metres, radians);
    // 0 when it fails.
    virtual int32_t SimpleGeometryAdjustement(t_VoileSk* p_VoileSk, t_gaugeParameters* p_GaugeParameters,
                                              bool p_LuffGeo, bool p_HeadGeo, int32_t p_FootMode,
                                              int32_t p_LeechMode, float p_luff, float p_leech, float p_foot,
                                              float p_head, float p_headAngle, float p_headTwist,
                                              int32_t p_widthAdjustementMode, float p_widthTarget,
                                              bool p_Mesures_iLt, bool p_refreshInterface) = 0;
    // Adjusts a gaff sail to its edge targets; the four flags choose straight measures; 0 when it
    // fails.
    virtual int32_t GaffSailGeometryAdjustement(t_VoileSk* p_VoileSk, t_gaugeParameters* p_GaugeParameters,
                                                bool p_LuffGeo, bool p_FootGeo, bool p_HeadGeo,
                                                bool p_LeechGeo, float p_luff, float p_foot,
                                                float p_clewThroat, float p_head, float p_leech,
                                                float p_headTwist, bool p_refreshInterface) = 0;
};

} // namespace tv
