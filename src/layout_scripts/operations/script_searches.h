// The per-kind seam searches of the cutting-script rebuild that the start-up installs in the
// search table (script_seam_searches.h). Each finds the block's next seam in the zone's reference
// plane and hands it, not yet in the zone, to the rebuild.
#pragma once

#include <cstdint>
#include <memory>

namespace tv {

class t_arbre_zones;
class t_couture;
class t_correction_decoupe;
class t_polygone_2d;
class t_reference_decoupe;
class T_BlocScriptDecoupe;

// Fan direction indices: the seam is laid perpendicular to the fan polygon for these.
inline constexpr int32_t kCrossCutFirstFanIndex = 12;
inline constexpr int32_t kCrossCutLastFanIndex = 16;
// The fan index that follows the zone's first string-sail curve; without one it is the first.
inline constexpr int32_t kCrossCutStringSailFanIndex = 16;

// The next straight seam of a cross-cut block: parallel to the reference chord (or perpendicular
// to the fan polygon for the fan indices) at the target offset plus the correction along the
// direction of advance, turned by the block's angles, between the two crossings of its line with
// the zone's projected outline. Nil when the panel-count mode has one panel or fewer left, or when
// the line misses the remaining part or the outline. In the panel-count mode the offset is the
// grain width of the zone's last panel shared among the panels left (the block width when that
// panel cannot be measured, after a message). The seam is geodesic, or a plain cubic seam when
// the block asks for a straight edge. p_coinsInterneRestant is not read.
std::unique_ptr<t_couture> Script_RechercherCoutureCrossCut(
    t_arbre_zones& p_zone, t_reference_decoupe& p_reference, t_correction_decoupe& p_correction,
    T_BlocScriptDecoupe& p_BlocScript, int32_t p_NbCouturesPoseesDansBloc,
    const t_polygone_2d& p_contourInterneRestant, const t_polygone_2d& p_coinsInterneRestant);

// Installs the searches above in the search table, keeping the other entries.
void register_script_seam_searches();

} // namespace tv
