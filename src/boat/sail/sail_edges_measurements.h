// The last edge measurements the measurement-rule adjustment applied to a sail, kept with the
// sail so that the adjustment windows open on them again.
#pragma once

#include <cstdint>

namespace tv {

struct t_sailEdgesMeasurements {
    bool initialized = false;
    int32_t mode = 0;
    bool luffGeo = false;
    bool headGeo = false;
    int32_t footMode = 0;
    int32_t leechMode = 0;
    // Metres; below 0: not measured.
    float luffLength = -1.0f;
    float leechLength = -1.0f;
    float footLength = -1.0f;
    float clewThroatLength = -1.0f;
    float headLength = -1.0f;
    float headAngle = 0.0f;
    float headTwist = 0.0f;
    bool leechRoachCamberDefined = false;
    float leechRoachCamber = 0.0f;
    float leechRoachCamberPosition = 0.5f;
    bool SymetricalSail = false;
    int32_t WidthAdjustementMode = 0;
    float WidthTarget = 0.0f;
    bool Mesures_iLt = false;
    friend bool operator==(const t_sailEdgesMeasurements&, const t_sailEdgesMeasurements&) = default;
};

} // namespace tv
