// The measuring tool's computations, free of any widget: the named points of the current boat
// that the measurement panel offers, their positions in the boat frame, the distance and angle
// texts, and the projection that turns two clicks in an orthographic view into a screen-plane
// distance.
#pragma once

#include "foundation/types.h"
#include "platform/string_list.h"

#include <array>
#include <string>

namespace tv {

class t_bateau;

// The items of a point-element list: the boat's anchor names (rig elements, anchor elements and
// complete sails, sorted); empty without a boat.
TStringList MeasureElementNames(t_bateau* p_boat);

// The named points of the element of that identifier: for a cable, one item per point of its
// point list (element reference + " - " + internal reference) then its induced anchors; for any
// other rig element its induced anchors; for an identifier not in the rig, the induced anchors of
// the sail of that identifier. Empty for other elements and without a boat.
TStringList MeasureSubPointNames(t_bateau* p_boat, const std::string& p_element);

// The position of a named point in the boat frame. A cable's own points come as stored (a cable
// is positioned globally); anchors are moved by their element's frame change from the rig, and a
// name that is not an anchor gives the element's frame origin. A sail's anchors are not moved.
// The zero vector for an empty identifier, no boat, or nothing of that identifier.
t_vect3 GetMeasurePointPosition(t_bateau* p_boat, const std::string& p_element, const std::string& p_point);

// The unsigned angle between u and v in degrees, 0 to 180; 0 when either is the zero vector.
double MeasureAngle3D(const t_vect3& p_u, const t_vect3& p_v);

// The signed angles in degrees (-180 to 180) from P1P2 to P3P4 after projecting on the planes
// normal to the X axis (2D axes Y then Z), the Y axis (Z then X) and the Z axis (X then Y). A
// projected vector shorter than 1e-12 on both axes gives 0.
std::array<double, 3> MeasureProjectedAngles(const t_vect3& p_p1, const t_vect3& p_p2, const t_vect3& p_p3,
                                             const t_vect3& p_p4);

// The point where the line through p_point along p_direction cuts the plane through p_planePoint
// normal to p_direction; p_point itself when the direction is the zero vector.
t_vect3 ProjectOnViewPlane(const t_vect3& p_point, const t_vect3& p_planePoint, const t_vect3& p_direction);

// A length given in metres, in the settings' large length unit with its digits, a blank and the
// unit's short symbol.
std::string FormatMeasureLength(double p_metres);
// An angle in degrees with two decimals followed by "°".
std::string FormatMeasureAngle(double p_degrees);

// The custom message text and the "Mesure 2D" hint after a 2D measurement of p_length (the
// length text with its symbol, as FormatMeasureLength gives it).
std::string Measure2DMessageText(const std::string& p_length);
std::string Measure2DHint(const std::string& p_length);

} // namespace tv
