/*
 * Moves a sail between its design bytes and the object by way of in-memory streams. The four
 * functions hold no state of their own: each forwards to one sail method and fixes its flags, and
 * the load and the write turn a program Exception into a false result.
 */
#include "boat/sail/voile_design_io.h"

#include "boat/sail/voile_sk.h"
#include "platform/exceptions.h"
#include "platform/stream.h"
#include "zones/plan_de_coupe.h"

#include <string>

namespace tv {

bool charger_design_voile(t_VoileSk& p_voile, const std::vector<uint8_t>& p_design) {
    TMemoryStream stream;
    stream.WriteBytes(p_design);
    try {
        return p_voile.Charger_Voile(stream, t_OptionChargementVoile::Toutes(), true, true, true, true,
                                     false);
    } catch (const Exception&) {
        // Not a design this program reads: the entry keeps the bytes.
        return false;
    }
}

bool ecrire_design_voile(const t_VoileSk& p_voile, TStream& p_stream, std::string_view p_version) {
    // Written whole into memory first, so that a failure leaves the stream untouched.
    TMemoryStream design;
    try {
        p_voile.Ecrire_StreamVoile(design, false, std::string(p_version));
    } catch (const Exception&) {
        return false;
    }
    // Writing left the position at the end, so the copy has to start again from the beginning.
    design.Seek(0, soBeginning);
    if (design.GetSize() > 0)
        p_stream.CopyFrom(design, design.GetSize());
    return true;
}

void placer_maillage_voile(t_VoileSk& p_voile, const t_mat44& p_position) {
    p_voile.SetPositionMaillage_3D_sansLeCalculer(p_position);
}

void recharger_plans_voile(t_VoileSk& p_voile, TMemoryStream& p_design) {
    // The snapshot is read directly, not through a second copy.
    p_voile.Charger_plans(p_design, false, true, true);
}

void recharger_plan_lattes_voile(t_VoileSk& p_voile, TMemoryStream& p_design) {
    // The two null lists turn off the report of variables, and the layout is not rebuilt after the
    // invalidation.
    p_voile.Charger_SLplans(p_design, kPlanKindBattens, true, false, true, true, false, false, nullptr,
                            nullptr);
}

} // namespace tv
