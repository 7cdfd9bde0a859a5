// The largest leech roach of a mainsail that keeps the leech clear of the backstay: a profile of
// the leech, from the clew to the head's aft corner, is made shallower until the backstay line no
// longer crosses it.
//
// Everything lies in the sail plane: the tack at the origin, the unraked mast along +y, x
// forward; every turn is counter-clockwise.
#pragma once

namespace tv {

class t_BoatGenOD;
class t_GvLmvOD;

struct CamberEstimate {
    // The chord length from the clew to the head's aft corner, in metres.
    float leechLength = 0;
    // The position of the maximum depth along the leech (metres from the clew side of the chord
    // start) and the depth itself, in metres.
    float position = 0;
    float camber = 0;
    // The relative depth the search ended on (0.3 when the backstay is not in the way); never
    // below 0: a backstay that crosses the leech at every depth leaves no roach at all.
    float relativeDepth = 0;
};

// The sheet's own measurements (rig or sail method, with its head, margins and slides offset) and
// the boat's P, mast rake, crane, top-mast length and tack-to-backstay distance.
CamberEstimate EstimateMaxCamber(const t_GvLmvOD& p_sheet, const t_BoatGenOD& p_boat);

} // namespace tv
