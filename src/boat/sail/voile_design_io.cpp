#include "boat/sail/voile_design_io.h"

#include "boat/sail/voile_sk.h"
#include "platform/stream.h"
#include "scene/elt3d_complexe.h"

namespace tv {

// The sail does not read or write its design file yet: no design loads (the entry keeps its
// bytes), none is written, and with no snapshot of the design no layout is read again.

bool charger_design_voile(t_VoileSk& /*p_voile*/, const std::vector<uint8_t>& /*p_design*/) {
    return false;
}

bool ecrire_design_voile(const t_VoileSk& /*p_voile*/, TStream& /*p_stream*/,
                         std::string_view /*p_version*/) {
    return false;
}

void placer_maillage_voile(t_VoileSk& p_voile, const t_mat44& p_position) {
    p_voile.GetMaillage3DConteneur().Setposition(p_position);
}

void recharger_plans_voile(t_VoileSk& /*p_voile*/, TMemoryStream& /*p_design*/) {}

void recharger_plan_lattes_voile(t_VoileSk& /*p_voile*/, TMemoryStream& /*p_design*/) {}

} // namespace tv
