// The "ancragesinduits=" groups of tracks and hulls: one group per induced anchorage, its name,
// mode, anchor count, the three points of its path and its travellers.
#pragma once

#include "rig/param_ancrage_induit.h"

#include <string>
#include <string_view>

namespace tv {

// How much of a group a kind writes and reads.
enum class InducedAnchorGroupForm : uint8_t {
    // Name, mode, count, the nine coordinates and the first traveller position (hulls).
    FirstTraveller,
    // Then the count of further traveller positions less one, those positions and every
    // traveller's name (tracks).
    AllTravellers,
};

// The group of one anchorage, "(" values ")" without blanks.
std::string induced_anchor_group(const t_param_ancrage_induit& p_param, InducedAnchorGroupForm p_forme);

// Appends one anchorage per "(" of the line (from the first "(" on). The name is trimmed and
// upper-cased; then the mode and the count (0 when unreadable) and the first two points; each
// further value only while the rest of the group holds one: the intermediate point (else the
// origin), the first traveller position (else 0) and, for tracks, the further positions and the
// names (one per position read, empty when missing).
void read_induced_anchor_groups(std::string_view p_ligne, t_liste_param_ancrage_induit& pv_liste,
                                InducedAnchorGroupForm p_forme);

} // namespace tv
