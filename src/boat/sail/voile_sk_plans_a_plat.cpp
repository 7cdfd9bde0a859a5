#include "boat/sail/voile_sk.h"
#include "panels/dart_plans.h"

#include <memory>

namespace tv {

namespace {

// The side each edge's rounds are described from: the luff and the head of the plans after
// broadseaming run one way, the leech and the foot the other.
constexpr int32_t kCotePositif = 1;
constexpr int32_t kCoteNegatif = -1;

// A new description of the rounds of p_creux along p_bord (nil: an edge without length).
std::unique_ptr<t_liste_vect2> Decrire(const t_liste_polygone_2d& p_creux, const t_polygone_2d* p_bord,
                                       int32_t p_cote) {
    auto description = std::make_unique<t_liste_vect2>();
    const t_polygone_2d vide;
    DecrireRonds(p_creux, p_bord != nullptr ? *p_bord : vide, p_cote, *description);
    return description;
}

} // namespace

void t_VoileSk::CalculerPlansAPlatApres() {
    ComputeDartPlanAfterBroadseaming(this, f_DartPlanSettings, f_DartPlanAfterBroadseaming);
    const t_DartPlanAfterBroadseaming& a = f_DartPlanAfterBroadseaming;
    f_DescriptionRondGuindantAfterBroadseaming =
        Decrire(a.f_listePolyCreuxGuindantAfter, a.f_GuindantAfterBroadseaming.get(), kCotePositif);
    f_DescriptionRondChuteAfterBroadseaming =
        Decrire(a.f_listePolyCreuxChuteAfter, a.f_ChuteAfterBroadseaming.get(), kCoteNegatif);
    f_DescriptionRondBordureAfterBroadseaming =
        Decrire(a.f_listePolyCreuxBordureAfter, a.f_BordureAfterBroadseaming.get(), kCoteNegatif);
    f_DescriptionRondTetiereAfterBroadseaming =
        Decrire(a.f_listePolyCreuxTetiereAfter, a.f_TetiereAfterBroadseaming.get(), kCotePositif);
}

// Panels across the sail give the leech, the luff and the miter with the sail's miter settings;
// panels up the sail give the head and the foot, whose miter is dropped, so its settings are fixed.
void t_VoileSk::CalculerPlansAPlatAvant() {
    const t_DartPlanSettings& s = f_DartPlanSettings;
    ComputeDartPlanBeforeBroadseaming(this, true, s.f_BeforeBroadseamingPanelsNumber, s.f_edgesDivisionCount,
                                      s.f_calculeMiterAvecMoyenne, s.f_calculeMiterAvecRondBordure,
                                      s.f_utiliseDemiSpiPourCalculChute, f_DartPlansBeforeBroadseaming);
    ComputeDartPlanBeforeBroadseaming(this, false, s.f_BeforeBroadseamingPanelsNumber, s.f_edgesDivisionCount,
                                      true, false, false, f_DartPlansBeforeBroadseaming);
    const t_DartPlansBeforeBroadseaming& b = f_DartPlansBeforeBroadseaming;
    f_DescriptionRondGuindantBeforeBroadseaming =
        Decrire(b.f_listePolyCreuxGuindantBefore, b.f_guindantBeforeBroadSeaming.get(), kCotePositif);
    f_DescriptionRondChuteBeforeBroadseaming =
        Decrire(b.f_listePolyCreuxChuteBefore, b.f_chuteBeforeBroadseaming.get(), kCoteNegatif);
    f_DescriptionRondBordureBeforeBroadseaming =
        Decrire(b.f_listePolyCreuxBordureBefore, b.f_BordureBeforeBroadSeaming.get(), kCotePositif);
    f_DescriptionRondTetiereBeforeBroadseaming =
        Decrire(b.f_listePolyCreuxTetiereBefore, b.f_TetiereBeforeBroadSeaming.get(), kCoteNegatif);
    f_DescriptionMiterBeforeBroadseaming =
        Decrire(b.f_listePolyCreuxMiterBefore, b.f_miterBeforeBroadseaming.get(), kCoteNegatif);
}

void t_VoileSk::CalculerPlansAPlatReels() {
    ComputeRealDartPlanBeforeBroadseaming(this, false,
                                          f_DartPlanSettings.f_edgesDivisionCountForBeforeBroadseamingReel,
                                          f_RealDartPlanBeforeBroadseaming);
    const t_RealDartPlanBeforeBroadseaming& r = f_RealDartPlanBeforeBroadseaming;
    f_DescriptionRondGuindantBeforeBroadseamingReel =
        Decrire(r.f_listePolyCreuxGuindantBeforeReel, r.f_guindantBeforeBroadSeamingReel.get(), kCotePositif);
    f_DescriptionRondChuteBeforeBroadseamingReel =
        Decrire(r.f_listePolyCreuxChuteBeforeReel, r.f_chuteBeforeBroadseamingReel.get(), kCoteNegatif);
}

// Only the dart plan is kept from the real plan with seam overlaps: it has no rounds to describe,
// and the real plan without overlaps keeps its own edges.
void t_VoileSk::CalculerPlanAPlatReelAvecRecou() {
    ComputeRealDartPlanBeforeBroadseaming(this, true,
                                          f_DartPlanSettings.f_edgesDivisionCountForBeforeBroadseamingReel,
                                          f_RealDartPlanBeforeBroadseaming);
}

void t_VoileSk::AssurerPlansAPlat() {
    if (f_plans_a_plat_ok)
        return;
    CalculerPlansAPlatApres();
    CalculerPlansAPlatAvant();
    f_plans_a_plat_ok = true;
}

void t_VoileSk::AssurerPlansAPlatReels() {
    if (f_plans_a_plat_reel_ok)
        return;
    CalculerPlansAPlatReels();
    f_plans_a_plat_reel_ok = true;
}

void t_VoileSk::AssurerPlanAPlatReelAvecRecou() {
    if (f_plans_a_plat_reelAvecRecou_ok)
        return;
    CalculerPlanAPlatReelAvecRecou();
    f_plans_a_plat_reelAvecRecou_ok = true;
}

} // namespace tv
