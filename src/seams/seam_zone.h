// What a seam sees of the zone that holds it. The zone tree sits beside the seams in the sail
// library and implements this interface; tests give seams a zone of their own over a real
// contour. Services join as the seams need them; one the zone does not give yet answers the
// failure of its operation.
#pragma once

namespace tv {

class t_contour_zone;

class ISeamZone {
public:
    virtual ~ISeamZone() = default;

    // The zone's current outline: its own one, or the virtual outline of a split zone. Nil when
    // the zone has none. The outline belongs to the zone.
    virtual t_contour_zone* Getcontour() = 0;
    // The zone's own outline field, whatever the zone's split state; nil when none.
    virtual t_contour_zone* Getcontour_zone() = 0;
};

} // namespace tv
