// How the boat hands a sail its design file and takes it back: the sail of a project entry is
// loaded whole from the entry's design bytes, written back as a design file, placed without
// rebuilding its meshes, and has its layouts read again from a snapshot of its own design.
#pragma once

#include "foundation/types.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace tv {

class TMemoryStream;
class TStream;
class t_VoileSk;

// Loads every part of the sail from a design file in memory (through a copy of it, sleeve
// active, fibre plan allowed, texture identifiers reset, yarn scripts computed). False when the
// design cannot be loaded.
bool charger_design_voile(t_VoileSk& p_voile, const std::vector<uint8_t>& p_design);
// Writes the sail as a design file without block compression, stamped p_version (empty: the
// program's stamp). False, with nothing written, when the sail cannot be written.
bool ecrire_design_voile(const t_VoileSk& p_voile, TStream& p_stream, std::string_view p_version);
// The placement of the sail's 3D representation, without building its meshes.
void placer_maillage_voile(t_VoileSk& p_voile, const t_mat44& p_position);
// Every layout of the sail read again from its design file and recomputed on its present shape.
void recharger_plans_voile(t_VoileSk& p_voile, TMemoryStream& p_design);
// Only the batten layout, replacing the sail's.
void recharger_plan_lattes_voile(t_VoileSk& p_voile, TMemoryStream& p_design);

} // namespace tv
