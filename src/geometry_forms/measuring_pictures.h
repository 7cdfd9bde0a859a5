// The pictures beside the sail forms that show where each measurement is taken: outlines drawn in
// code with the marks of the form's edits beside the measured lines.
#pragma once

#include <QPixmap>

namespace tv {

// The mainsail on its mast and boom: max luff (MLu), max foot (MF), max leech (MLe), head and clew
// margins (HM, CM), crane (4), tack to backstay (5), max luff to top mast (6) and the roach (LR1,
// LR2).
QPixmap mainsail_rig_picture();
// The finished mainsail laid on the floor: luff (Lu), leech (Le), foot (Fo) and the roach (LR1,
// LR2).
QPixmap mainsail_floor_picture();
// The boat's foretriangle for the spinnaker: I (1) and J (2), with the pole.
QPixmap spinnaker_boat_picture();
// The standard spinnaker measurements from I and J, as formulas.
QPixmap spinnaker_formulas_picture();

// What a genoa picture shows: the rig seen from the side with the measurement it names.
enum class GenoaTip {
    TackRefIsTack,         // top and tracks measured from the tack attachment
    TackRefIsForestayDeck, // ... from the forestay's deck attachment
    ClewCarPosition,       // the sheet car on its track and the clew margin
    ClewRingPosition,      // the barber block or ring and the distance to the clew
    ClewTackRefDistanceA,  // tack attachment to clew
    ClewTackRefDistanceB,  // forestay deck attachment to clew
    ClewLP,                // the perpendicular from the clew to the luff
    ClewFoot,              // tack to clew along the foot
};
QPixmap genoa_picture(GenoaTip p_tip);
// The asymmetric sail on its rig: head and tack points, max luff chord, the clew block's
// distances to head, tack and boat axis.
QPixmap asymmetric_boat_picture();

// The boat from the side with the theoretical measurements: P and E of the mainsail, I, J and LP
// of the genoa, I1 and J1 of the staysail, I2 and J2 of the asymmetric.
QPixmap boat_dimensions_picture();
// The rig from the side: forestay camber, mast rake, the mainsail tack above the roof (BAS), the
// chain plates with D1, the spreader heights (H) and lengths (L), crane (Cr), tack to backstay
// (TB) and max luff to top mast (ML).
QPixmap rig_measurements_picture();
// The hull from the side: waterline to sheerline at the mast (1), to the forestay attachment (2),
// the innerstay attachment (3), the bowsprit end (4), the sheerline at the stern (5) and the roof
// above the sheerline at the mast (6).
QPixmap hull_measurements_picture();

} // namespace tv
