// The block kinds a sail reads from and writes to its design file, each with the class that reads
// and writes it. The sail's loaders and writer go through one such table; a kind the table has no
// reader for is kept by the sail as its plain bytes.
#pragma once

#include "boat/sail/sail_stream.h"

#include <cstdint>
#include <map>
#include <memory>

namespace tv {

class t_listeGroupTissu;
class t_liste_GroupeLaize;

// The panel groups block: an empty list when absent or unreadable.
TSailBlockCodec<t_liste_GroupeLaize> panel_groups_block_codec();
// The material groups block: an empty list when absent or unreadable.
TSailBlockCodec<t_listeGroupTissu> material_groups_block_codec();

// One codec per block kind a sail holds: skeleton (0), sleeve (3), the plans (1, 2, 4, 5, 12),
// panel groups (9), material groups (11), properties (13). A codec without reader, or a plan
// kind missing from the map, has no class to read it yet.
struct SailBlockCodecs {
    TSailBlockCodec<t_skeleton> skeleton;
    TSailBlockCodec<t_fourreau> sleeve;
    std::map<uint8_t, TSailBlockCodec<t_plan_de_coupe>> plans;
    TSailBlockCodec<t_liste_GroupeLaize> panelGroups;
    TSailBlockCodec<t_listeGroupTissu> materialGroups;
    TSailBlockCodec<t_proprietesVoile> properties;
};

// The program's table. Its codecs give no empty objects: what stands in for an absent block is
// the sail's to make, for itself.
std::shared_ptr<const SailBlockCodecs> sail_block_codecs();

} // namespace tv
