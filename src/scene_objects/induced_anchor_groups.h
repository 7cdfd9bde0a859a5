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

// The most anchors an element spreads along the paths of all its anchorages. Slides on a luff
// track stand some half a metre apart, so the tallest luff carries about a hundred, and a thousand
// leave room for every car and fitting a track or hull holds. Each spread anchor is a marker mesh
// and a node: a count of a million took half a minute and gigabytes to build.
inline constexpr int32_t kMaxSpreadAnchors = 1000;

// The group of one anchorage, "(" values ")" without blanks.
std::string induced_anchor_group(const t_param_ancrage_induit& p_param, InducedAnchorGroupForm p_forme);

// Appends one anchorage per "(" of the line (from the first "(" on). The name is trimmed and
// upper-cased; then the mode and the count (0 when unreadable) and the first two points; each
// further value only while the rest of the group holds one: the intermediate point (else the
// origin), the first traveller position (else 0) and, for tracks, the further positions and the
// names (one per position read, empty when missing). The counts of the anchorages spread along a
// path (modes other than 0), those already in the list included, are held to kMaxSpreadAnchors:
// a count past what is left is cut to it, and the element, named by its kind and name, says so.
void read_induced_anchor_groups(std::string_view p_ligne, t_liste_param_ancrage_induit& pv_liste,
                                InducedAnchorGroupForm p_forme, const std::string& p_genre,
                                const std::string& p_nomElement);

} // namespace tv
