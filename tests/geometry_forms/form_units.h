// The units of the measurement forms for a test: the large length unit and the angle unit with
// their digits (and the small length unit when asked), put back as they were afterwards.
#pragma once

#include "settings/config_record.h"
#include "settings/tarvano_software.h"

namespace tv::test {

class FormUnits {
public:
    FormUnits(t_Unite p_large, int32_t p_digitsLarge, t_Unite p_angle, int32_t p_digitsAngle)
        : f_saved(units()) {
        units().Large = p_large;
        units().DigitsLarge = p_digitsLarge;
        units().Angle = p_angle;
        units().DigitsAngle = p_digitsAngle;
    }
    ~FormUnits() { units() = f_saved; }
    // The small length unit with its digits too.
    void SetSmall(t_Unite p_small, int32_t p_digitsSmall) {
        units().Small = p_small;
        units().DigitsSmall = p_digitsSmall;
    }
    FormUnits(const FormUnits&) = delete;
    FormUnits& operator=(const FormUnits&) = delete;

private:
    static ConfigUnitsGroup& units() { return tarvano_software().GetSettings().f_config.Units; }
    ConfigUnitsGroup f_saved;
};

} // namespace tv::test
