// The rig built from a boat measurement sheet: a parametric hull, the mast with its spreaders,
// jumper strut, crane and boom, the standing rigging as cables, the chain plates and stay bases on
// the hull, and small marker tubes where the measurements I, I1, I2, P and E end. Everything is
// made as scene elements inside the boat's frame named "boat", each referring to the others by
// element name and anchor name, so that the rig's rebuild places them.
//
// Boat coordinates: x forward, y up, z to starboard; the origin on the waterline, in the centre
// plane, level with the mast's front face.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace tv {

class t_bateau;
class t_BoatGenOD;
class t_repere_cplx;
class t_PriseCotesOD;
class t_GvLmvOD;
class t_GaffGenOD;
class t_polygone_3d;

// The suffix of a side: 0 "Stbd", 1 "Port", 2 "Fwd", anything else empty.
std::string SideSuffix(int32_t p_side);

// Hands the boat sheet's measurements (deck, roof and waterline heights, rake, I, J, I1, J1, I2,
// J2, mast width, the evaluated mast bend and the chain plates' distance) and the mast's faces (boat
// coordinates) to a sail sheet, which keeps what its rig description needs.
void GiveBoatMeasurementsToSheet(const t_BoatGenOD& p_boatSheet, t_PriseCotesOD& p_sailSheet,
                                 const t_polygone_3d& p_frontFace, const t_polygone_3d& p_aftFace);

// Replaces the children of p_boatFrame by the rig the boat sheet describes and hands the mast's
// front and aft faces (boat coordinates; the aft face 1.0 longer at its top) to the sail sheets
// given (genoa, mainsail, gaff) and to the caller. The old children are freed whatever happens;
// the sail attachment points ("geo_" points) of the old mast that a positioning of the boat owns,
// and those of the old boom, pass to the new spars. Nothing is built, and both faces stay nil,
// when the sheet is no boat sheet or P is not above 0.001. The caller rebuilds the rig afterwards
// and marks the boat for recalculation.
void BuildRigFromBoatMeasurements(t_bateau& p_boat, t_repere_cplx& p_boatFrame, t_PriseCotesOD* p_boatSheet,
                                  std::unique_ptr<t_polygone_3d>& pv_frontFace,
                                  std::unique_ptr<t_polygone_3d>& pv_aftFace, t_GaffGenOD* p_gaffSheet,
                                  t_GvLmvOD* p_mainsailSheet, t_PriseCotesOD* p_genoaSheet);

} // namespace tv
