// The zone's edge, hemming and furling-strip settings that go beyond a plain store: the
// comparison that decides whether a float setting changed, the furling strip copied between
// plans, the search for curves shaped by the strip, the high-precision switch of the geodesic
// seams and the emptiness test.
#include "zones/arbre_zones.h"

#include "seams/couture_geo.h"
#include "seams/liste_coutures.h"
#include "seams/script_string_sail.h"
#include "zones/script_decoupe.h"

#include <cmath>

namespace tv {

// The comparison is exact, without tolerance: the smallest difference is stored and invalidates
// the zone, while an equal value leaves everything built so far valid.
void t_arbre_zones::StockerReglageZoneReel(float& pv_champ, float p_valeur) {
    // Not-a-number equals nothing, itself included: on either side it counts as a change.
    if (!std::isnan(pv_champ) && !std::isnan(p_valeur) && pv_champ == p_valeur)
        return;
    pv_champ = p_valeur;
    invaliderZone(t_type_invalidation::INVALIDE_ALL, nullptr, t_propagation_invalidation::PI_ALL);
}

// Copies member by member and invalidates nothing, unlike StockerReglageZoneReel, so a caller that
// needs the zone rebuilt must ask for it. A strip setting added to the class needs its own line
// here, or the two plans will differ.
void t_arbre_zones::CopyUVParamsFrom(const t_arbre_zones& p_source) {
    f_UVParamsFurlingMode = p_source.f_UVParamsFurlingMode;
    f_UVParamsDiametreTubeEnroulement = p_source.f_UVParamsDiametreTubeEnroulement;
    f_UVParamsDeltaDiametrePremierTour = p_source.f_UVParamsDeltaDiametrePremierTour;
    f_UVParamsDeltaDiametreMoyen = p_source.f_UVParamsDeltaDiametreMoyen;
    f_UVParamsCoeffMargeFixeLeech = p_source.f_UVParamsCoeffMargeFixeLeech;
    f_UVParamsCoeffMargeFixeExtraTopLeech = p_source.f_UVParamsCoeffMargeFixeExtraTopLeech;
    f_UVParamsCoeffMargeLeech = p_source.f_UVParamsCoeffMargeLeech;
    f_UVParamsCoeffMargeFixeFoot = p_source.f_UVParamsCoeffMargeFixeFoot;
    f_UVParamsCoeffMargeFoot = p_source.f_UVParamsCoeffMargeFoot;
    f_VariableUVParamsDiametreTubeEnroulement = p_source.f_VariableUVParamsDiametreTubeEnroulement;
    f_VariableUVParamsDeltaDiametrePremierTour = p_source.f_VariableUVParamsDeltaDiametrePremierTour;
    f_VariableUVParamsDeltaDiametreMoyen = p_source.f_VariableUVParamsDeltaDiametreMoyen;
    f_VariableUVParamsCoeffMargeFixeLeech = p_source.f_VariableUVParamsCoeffMargeFixeLeech;
    f_VariableUVParamsCoeffMargeFixeExtraTopLeech = p_source.f_VariableUVParamsCoeffMargeFixeExtraTopLeech;
    f_VariableUVParamsCoeffMargeLeech = p_source.f_VariableUVParamsCoeffMargeLeech;
    f_VariableUVParamsCoeffMargeFixeFoot = p_source.f_VariableUVParamsCoeffMargeFixeFoot;
    f_VariableUVParamsCoeffMargeFoot = p_source.f_VariableUVParamsCoeffMargeFoot;
}

// Looks at the zone's own cut, then its seams, its layers and its branches, and stops at the first
// curve that follows the strip. Type 0 already counts as following it.
bool t_arbre_zones::isCurveUsingUVParamsFound() const {
    // A negative UV outline curve type means the curve does not follow the strip.
    const auto suit_la_bande = [](const t_couture& p_couture) {
        return p_couture.GetUVOutlineCurveType() >= 0;
    };
    if (f_couture_fille && suit_la_bande(*f_couture_fille))
        return true;
    for (int32_t i = 0; i < NbCoutures(); ++i)
        if (suit_la_bande(*get_couture(i)))
            return true;
    for (int32_t j = 0; j < f_layers->GetCount(); ++j)
        if (f_layers->get_element(j)->isCurveUsingUVParamsFound())
            return true;
    // Branches are searched only while the zone has a cut seam, and a branch not yet built is
    // passed over.
    if (f_couture_fille) {
        if (f_branche_a && f_branche_a->isCurveUsingUVParamsFound())
            return true;
        if (f_branche_b && f_branche_b->isCurveUsingUVParamsFound())
            return true;
    }
    return false;
}

// Applies the switch to this zone and to everything below it. There is no test against the old
// value, so setting the same one again still invalidates each zone reached.
void t_arbre_zones::SetCouturesHautePrecision(bool p_value) {
    f_couturesHautePrecision = p_value;
    if (f_couture_fille) {
        // Only geodesic seams have this switch; for another kind the cast gives null and the seam
        // is left alone.
        if (auto* geo = dynamic_cast<t_couture_Geo*>(f_couture_fille.get()))
            geo->SetCoutureHautePrecision(p_value);
        if (f_branche_a)
            f_branche_a->SetCouturesHautePrecision(p_value);
        if (f_branche_b)
            f_branche_b->SetCouturesHautePrecision(p_value);
    }
    for (int32_t i = 0; i < NbCoutures(); ++i)
        if (auto* geo = dynamic_cast<t_couture_Geo*>(get_couture(i)))
            geo->SetCoutureHautePrecision(p_value);
    for (int32_t j = 0; j < f_layers->GetCount(); ++j)
        f_layers->get_element(j)->SetCouturesHautePrecision(p_value);
    // Comes after the whole descent, when the seams and the zones below already hold the new
    // value.
    invaliderZone(t_type_invalidation::INVALIDE_ALL, nullptr, t_propagation_invalidation::PI_ALL);
}

// Branches are not tested, because a remaining cut seam is enough to make the zone non-empty.
// Settings do not count either: a zone with only furling values set is still empty.
bool t_arbre_zones::GetIsEmpty() const {
    return f_layers->GetCount() == 0 && f_scriptDecoupe->GetCount() == 0 && !f_couture_fille &&
           f_ListeScriptStringSail->GetCount() == 0 && NbCoutures() == 0 && NbCourbeStringSail() == 0 &&
           NbPatchesInternes() == 0;
}

} // namespace tv
