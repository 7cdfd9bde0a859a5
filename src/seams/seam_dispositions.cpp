/*
 * Converts between a seam end's place on its side of the zone and the mode, ratio or developed
 * distance that describe it. Two switch tables classify the mode code, one by reference length and
 * one by the corner measured from. The calculations below draw on them, so a new code has to be
 * considered in both. No state is kept: callers pass in the lengths and offsets.
 */
#include "seams/seam_dispositions.h"

namespace tv {

ModeReferenceLength reference_length_of_mode(uint8_t p_mode) {
    switch (p_mode) {
    case 5:
    case 8:
        return ModeReferenceLength::CordeChuteFwd;
    case 6:
    case 9:
        return ModeReferenceLength::CordeGuindant;
    case 7:
    case 10:
        return ModeReferenceLength::CordeBordure;
    case 11:
    case 12:
        return ModeReferenceLength::CordeTetiere;
    case 13:
    case 16:
        return ModeReferenceLength::ChuteDev;
    case 14:
    case 17:
        return ModeReferenceLength::GuindantDev;
    case 15:
    case 18:
        return ModeReferenceLength::BordureDev;
    case 19:
    case 20:
        return ModeReferenceLength::TetiereDev;
    case 23:
    case 24:
        return ModeReferenceLength::CordeChuteAft;
    default:
        return ModeReferenceLength::Cote;
    }
}

bool mode_measured_from_end(uint8_t p_mode) {
    switch (p_mode) {
    case 2:
    case 8:
    case 9:
    case 10:
    case 12:
    case 16:
    case 17:
    case 18:
    case 20:
    case 22:
    case 24:
        return true;
    default:
        return false;
    }
}

float seam_end_distance(uint8_t p_mode, float p_longueurCote, float p_posFromDeb, float p_posFromFin,
                        float p_ratio, float p_longDevTo, float p_longueurRef) {
    // Without this test, codes above 24 would take the default of both tables and be placed as a
    // ratio of the side from its start.
    if (p_mode > kModeDernierValide)
        return 0.0f;
    float distance;
    if (p_mode == 1 || p_mode == 2)
        distance = p_longDevTo;
    else if (reference_length_of_mode(p_mode) == ModeReferenceLength::Cote)
        distance = p_longueurCote * p_ratio;
    else
        distance = p_ratio * p_longueurRef;
    // In mode 8 with a side of 4, end offset 0.5, ratio 0.1 and reference length 10, the distance
    // is 1 and the end lands at 4 - 0.5 - 1 = 2.5.
    return mode_measured_from_end(p_mode) ? p_longueurCote - p_posFromFin - distance
                                          : p_posFromDeb + distance;
}

float seam_end_measured_distance(uint8_t p_mode, float p_longueurCote, float p_position, float p_posFromDeb,
                                 float p_posFromFin) {
    return mode_measured_from_end(p_mode) ? p_longueurCote - p_position - p_posFromFin
                                          : p_position - p_posFromDeb;
}

bool seam_end_ratio(uint8_t p_mode, float p_longueurCote, float p_position, float p_posFromDeb,
                    float p_posFromFin, float p_longueurRef, float& pv_ratio) {
    const bool cote = reference_length_of_mode(p_mode) == ModeReferenceLength::Cote;
    const float longueur = cote ? p_longueurCote : p_longueurRef;
    // The negated >= also refuses a NaN length, which a plain < would let through.
    if (!(longueur >= kLongueurRefMin))
        return false;
    // Modes 1 and 2 keep their ratio of the side measured from the start, as modes 0 to 4 do.
    const uint8_t mode = (p_mode == 1 || p_mode == 2) ? uint8_t{0} : p_mode;
    // With the mode 8 figures used above, position 2.5 gives (4 - 2.5 - 0.5) / 10 = 0.1 again.
    pv_ratio =
        seam_end_measured_distance(mode, p_longueurCote, p_position, p_posFromDeb, p_posFromFin) / longueur;
    return true;
}

} // namespace tv
