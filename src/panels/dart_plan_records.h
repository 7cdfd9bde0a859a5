// The flat dart plans of a sail: the settings of their computations and what each computation
// gives. The sail owns these records as they are; the computations fill them.
#pragma once

#include "curves/listes_polygones.h"
#include "curves/polygone_2d.h"
#include "zones/plan_de_coupe.h"

#include <cstdint>
#include <memory>

namespace tv {

// The settings of the three computations, with the values a new sail starts from.
struct t_DartPlanSettings {
    // Virtual panels of the plans before broadseaming.
    int32_t f_BeforeBroadseamingPanelsNumber = 8;
    // The number of depth stations along an edge, plus one.
    int32_t f_edgesDivisionCount = 8;
    // The same for the real plan before broadseaming (below 1: a station at each inner seam end).
    int32_t f_edgesDivisionCountForBeforeBroadseamingReel = -1;
    // Strip widths after broadseaming, as fractions of the edge parameter: luff, leech, foot, head.
    float f_scaleGu = 0.1f;
    float f_scaleCh = 0.1f;
    float f_scaleBo = 0.1f;
    float f_scaleTe = 0.1f;
    bool f_modePliBandeParallele = true;
    // Above 0, caps every strip width at this fraction of its construction seam.
    float f_limiteLargeurPanneauRatioCorde = -1.0f;
    bool f_utiliseDemiSpiPourCalculChute = false;
    bool f_calculeMiterAvecRondBordure = false;
    bool f_calculeMiterAvecMoyenne = true;
};

// The edges laid flat after broadseaming, with their depth lists and the dart plan they came from.
struct t_DartPlanAfterBroadseaming {
    std::unique_ptr<t_plan_de_coupe> f_planDePinceAfterBroadseaming;
    std::unique_ptr<t_polygone_2d> f_ChuteAfterBroadseaming;
    std::unique_ptr<t_polygone_2d> f_GuindantAfterBroadseaming;
    std::unique_ptr<t_polygone_2d> f_BordureAfterBroadseaming;
    std::unique_ptr<t_polygone_2d> f_TetiereAfterBroadseaming;
    t_liste_polygone_2d f_listePolyCreuxChuteAfter;
    t_liste_polygone_2d f_listePolyCreuxGuindantAfter;
    t_liste_polygone_2d f_listePolyCreuxBordureAfter;
    t_liste_polygone_2d f_listePolyCreuxTetiereAfter;
};

// The theoretical plans before broadseaming: the horizontal one gives the leech, the luff and the
// miter, the vertical one the head and the foot.
struct t_DartPlansBeforeBroadseaming {
    std::unique_ptr<t_plan_de_coupe> f_planDePinceHorizBeforeBroadseaming;
    std::unique_ptr<t_plan_de_coupe> f_planDePinceVertBeforeBroadseaming;
    std::unique_ptr<t_polygone_2d> f_chuteBeforeBroadseaming;
    std::unique_ptr<t_polygone_2d> f_guindantBeforeBroadSeaming;
    std::unique_ptr<t_polygone_2d> f_miterBeforeBroadseaming;
    std::unique_ptr<t_polygone_2d> f_BordureBeforeBroadSeaming;
    std::unique_ptr<t_polygone_2d> f_TetiereBeforeBroadSeaming;
    t_liste_polygone_2d f_listePolyCreuxChuteBefore;
    t_liste_polygone_2d f_listePolyCreuxGuindantBefore;
    t_liste_polygone_2d f_listePolyCreuxMiterBefore;
    t_liste_polygone_2d f_listePolyCreuxBordureBefore;
    t_liste_polygone_2d f_listePolyCreuxTetiereBefore;
    t_liste_polygone_2d f_liste_polyResultBeforeHoriz;
    t_liste_polygone_2d f_liste_polyResultBeforeVert;
    t_liste_polygone_2d f_liste_couturesDevBeforeHoriz;
    t_liste_polygone_2d f_liste_couturesDevBeforeVert;
};

// The real plan before broadseaming, laid out from the sail's own panels; with seam overlaps only
// its dart plan is kept.
struct t_RealDartPlanBeforeBroadseaming {
    std::unique_ptr<t_plan_de_coupe> f_planDePinceBeforeBroadseamingReel;
    std::unique_ptr<t_plan_de_coupe> f_planDePinceBeforeBroadseamingReelAvecRecou;
    std::unique_ptr<t_polygone_2d> f_chuteBeforeBroadseamingReel;
    std::unique_ptr<t_polygone_2d> f_guindantBeforeBroadSeamingReel;
    t_liste_polygone_2d f_liste_polyResultBeforeHorizReel;
    t_liste_polygone_2d f_listePolyCreuxGuindantBeforeReel;
    t_liste_polygone_2d f_listePolyCreuxChuteBeforeReel;
};

} // namespace tv
