// The marks of the sail's plans on the meshes a cutting plan develops, and the development
// options the plan hands to every mesh.
#include "zones/plan_de_coupe.h"

#include "seams/a_developper.h"
#include "surface/sail_context.h"
#include "zones/arbre_zones.h"
#include "zones/fourreau.h"

#include <utility>

namespace tv {

namespace {

// Passed to OptionsMarquage as the source kind when the marks come from the panels plan's own
// tree. This keeps them apart from the marks of the patches plan, which go out under
// kPlanKindPatches.
constexpr int32_t kSourcePatchesInternes = 8;
// The panels plan's fibre marks come from the string-sail layout's plotting of patch threads.
constexpr int32_t kThreadScriptPanneaux = 1;
// Used when the fibres plan marks its own meshes. The panels plan reads the same fibres tree with
// kThreadScriptPanneaux, so the value follows the plan that receives the marks and not the tree
// they come from.
constexpr int32_t kThreadScriptFibres = 2;

// A force value: 1 on, -1 off, anything else the plan's option.
bool resoudre(int32_t p_force, bool p_option) {
    // With the option true, a force of 0 gives true and -1 gives false; with the option false, 0
    // gives false and 1 gives true. The calls made by Getliste_panneaux_developpes pass 0 for each
    // force, so there the plan's options decide.
    if (p_force == 1)
        return true;
    if (p_force == -1)
        return false;
    return p_option;
}

} // namespace

// Builds a fresh set of options from the plan's fields. The source kind comes from the caller and
// the destination is this plan's own type. The result is returned by value, so
// AjouterMarquesDesPlans can change a field for one tree without touching the plan or the next
// call. Fields outside the seams part are left as the structure initialises them, and callers set
// those they need afterwards.
ZoneMarkingOptions t_plan_de_coupe::OptionsMarquage(int32_t p_typePlanSource) const {
    ZoneMarkingOptions options;
    SeamMarkingOptions& o = options.seams;
    o.p_calculs2d = f_calculs_2D;
    o.p_typePlanSource = p_typePlanSource;
    o.p_typePlanDest = f_type;
    o.p_IntegrateBattenStripe = f_IntegrateBattenStripe;
    o.p_IntegrateReefStripe = f_IntegrateReefStripe;
    o.p_ReefStripePosition = f_ReefStripePosition;
    o.p_DoubleMarksForReefEyelets = f_DoubleMarksForReefEyelets;
    o.p_PlotOnlyExtremitiesOfShapeStripes = f_PlotOnlyExtremitiesOfShapeStripes;
    o.p_PlotOnlyExtremitiesOfBattens = f_PlotOnlyExtremitiesOfBattens;
    o.p_PlotOnlyCornersOfWindows = f_PlotOnlyCornersOfWindows;
    o.p_MarkToCross = f_MarkToCross;
    o.p_UseDifferentMarks = f_UseDifferentMarks;
    o.p_IncludeDetailMark = f_IncludeDetailMark;
    o.p_CoteBattenStripe = f_CoteBattenStripe;
    o.p_CrossSize = f_crossSize;
    o.p_CornersOfWindowsMaxSize = f_CornersOfWindowsMaxSize;
    o.p_PlotOnlyFiberPassesStartAndEnd = f_PlotOnlyFiberPassesStartAndEnd;
    o.p_flipped = f_flippedPanels;
    o.p_PlotBattenPocketMarks = f_PlotBattenPocketMarks;
    o.p_PlotWindows = f_PlotWindows;
    // True for a start; the patches plan replaces it with f_poseTraceSurPatch for the marks of
    // battens and details.
    o.p_exportSettingsPoseMarquage = true;
    return options;
}

// Prepares a list of meshes for development in three steps: empty the internal elements, add the
// marks of the plans if asked, then hand over the smoothing and tracing settings. Each force
// argument is resolved against its own option of the plan.
void t_plan_de_coupe::ConfigurerListeMaillagePourTracesInternes(
    t_liste_3dAdevelopper& p_liste_maillage, bool p_ajoutElemInternes, int32_t p_ForceAjoutElemInternesLattes,
    int32_t p_ForceAjoutElemInternesFibres, int32_t p_ForceAjoutElemInternesDetails,
    int32_t p_ForceAjoutElemInternesContourPatchs, int32_t p_ForceAjoutElemInternesContourPatchsExtremites,
    int32_t p_ForceAjoutElemInternesContourAdditionalPanels,
    int32_t p_ForceAjoutElemInternesFibresPtsReference,
    int32_t p_ForceAjoutElemInternesMarquageAssemblagePatchDoigtsOuBlock,
    int32_t p_ForceAjoutElemInternesMarquagePatchDetails, int32_t p_ForceAjoutElemInternesFlatLuffMarks) {
    // Runs even when p_ajoutElemInternes is false, so a list configured without marks ends up with
    // none left from before. It also keeps a second call on the same list from adding the marks
    // twice.
    p_liste_maillage.ViderElementsInternes();
    if (p_ajoutElemInternes) {
        MarquesPlans marques;
        marques.lattes = resoudre(p_ForceAjoutElemInternesLattes, f_marquageLattes);
        marques.fibres = resoudre(p_ForceAjoutElemInternesFibres, f_marquageFibres);
        marques.details = resoudre(p_ForceAjoutElemInternesDetails, f_marquageDetails);
        marques.contourPatchs = resoudre(p_ForceAjoutElemInternesContourPatchs, f_marquageContourPatchs);
        marques.contourPatchsExtremites =
            resoudre(p_ForceAjoutElemInternesContourPatchsExtremites, f_marquageContourPatchsExtremites);
        marques.contourAdditionalPanels =
            resoudre(p_ForceAjoutElemInternesContourAdditionalPanels, f_marquageContourAdditionalPanels);
        marques.fibresPtsReference =
            resoudre(p_ForceAjoutElemInternesFibresPtsReference, f_marquageFibresPtsReference);
        marques.assemblagePatchDoigtsOuBlock =
            resoudre(p_ForceAjoutElemInternesMarquageAssemblagePatchDoigtsOuBlock,
                     f_MarquageAssemblagePatchDoigtsOuBlock);
        marques.patchDetails = resoudre(p_ForceAjoutElemInternesMarquagePatchDetails, f_MarquagePatchDetails);
        marques.flatLuffMarks = resoudre(p_ForceAjoutElemInternesFlatLuffMarks, f_marquageFlatLuffMarks);
        AjouterMarquesDesPlans(p_liste_maillage, marques);
    }
    // Outside the test on p_ajoutElemInternes, because the meshes need these settings whether or
    // not they carry marks.
    for (int32_t i = 0; i < p_liste_maillage.GetCount(); ++i) {
        t_3dAdevelopper& m = *p_liste_maillage.get_valeur(i);
        m.SetposeRecouvrement(f_poseTraceRecouvrement);
        m.SetposeRecouvrementZone(f_poseTraceRecouvrementZone);
        m.SetMarkToCross(f_MarkToCross);
        m.SetUseDifferentMarks(f_UseDifferentMarks);
        m.SetCrossSize(f_crossSize);
        m.SetlissageYarns(f_lissageYarns);
        m.SetlissageYarnsHautePrecision(f_lissageYarnsHautePrecision);
        m.SetcoeffLissage1(f_coeffLissageYarns1);
        m.SetcoeffLissage2(f_coeffLissageYarns2);
        m.SetminimumYarnLength(f_minimumYarnLength);
        m.SetmaxNodeSpacingOnPasses(f_maxNodeSpacingOnPasses);
        m.SetAllowFiberPathToStopInTheMiddleOfAPanel(f_AllowFiberPathToStopInTheMiddleOfAPanel);
    }
}

// Chooses the marks by the kind of the receiving plan: panels take them from the other plans and
// from their own tree, patches from battens, details and patches, fibres from the fibres plan
// alone. For another kind of plan nothing is added.
void t_plan_de_coupe::AjouterMarquesDesPlans(t_liste_3dAdevelopper& p_liste_maillage,
                                             const MarquesPlans& p_marques) {
    // The other plans are reached through the parent, and so is the tree of this plan's own kind.
    // Without a parent no mark can be added at all.
    if (f_parent == nullptr)
        return;
    // Gives null both when the parent has no plan of that kind and when the plan has no tree. The
    // code below must therefore test a tree before calling it directly, or go through marquer,
    // which does the test.
    const auto arbre = [this](int32_t p_type) -> t_arbre_zones* {
        const t_plan_de_coupe* plan = f_parent->GetPlanOfKind(p_type);
        return plan != nullptr ? plan->Getarbre_zones() : nullptr;
    };
    t_arbre_zones* panneaux = arbre(kPlanKindPanels);
    t_arbre_zones* lattes = arbre(kPlanKindBattens);
    t_arbre_zones* patches = arbre(kPlanKindPatches);
    t_arbre_zones* fibres = arbre(kPlanKindFibres);
    t_arbre_zones* details = arbre(kPlanKindDetails);
    const auto marquer = [&p_liste_maillage](t_arbre_zones* p_arbre, const ZoneMarkingOptions& p_options) {
        if (p_arbre != nullptr)
            p_arbre->Ajouter_points_marquage_zone(p_liste_maillage, p_options);
    };

    if (f_type == kPlanKindPanels) {
        if (p_marques.lattes)
            marquer(lattes, OptionsMarquage(kPlanKindBattens));
        if (p_marques.fibres) {
            ZoneMarkingOptions o = OptionsMarquage(kPlanKindFibres);
            o.p_plotPatchesThreadScript = kThreadScriptPanneaux;
            marquer(fibres, o);
        }
        // A separate pass over the same fibres tree. When fibres is also set, the tree is read
        // twice, first with the ordinary options and then for the reference points alone, so the
        // options are built anew here and not shared with the block above.
        if (p_marques.fibresPtsReference) {
            if (lattes != nullptr)
                lattes->Ajouter_points_marquage_PtsReference_zone(p_liste_maillage, f_calculs_2D,
                                                                  kPlanKindBattens, f_type);
            if (details != nullptr)
                details->Ajouter_points_marquage_PtsReference_zone(p_liste_maillage, f_calculs_2D,
                                                                   kPlanKindDetails, f_type);
            ZoneMarkingOptions o = OptionsMarquage(kPlanKindFibres);
            o.p_plotOnlyPtsReferences = true;
            o.p_plotPatchesThreadScript = kThreadScriptPanneaux;
            marquer(fibres, o);
        }
        // The sail outline and the flat luff marks depend on the details option as well: with
        // details off, flatLuffMarks has no effect. The test on the tree is needed here because
        // two of the calls do not go through marquer.
        if (p_marques.details && details != nullptr) {
            marquer(details, OptionsMarquage(kPlanKindDetails));
            details->Ajouter_trace_contour_voile(p_liste_maillage);
            if (p_marques.flatLuffMarks)
                details->Ajouter_marques_Guindant_Before_Broadseaming(p_liste_maillage);
        }
        // No entry of p_marques governs these marks. They follow the sleeve's own setting, the
        // same test that makes Getliste_panneaux_developpes add the sleeve's panel.
        if (t_fourreau* fourreau = f_parent->Getfourreau();
            fourreau != nullptr && fourreau->GetGeneratePanneauxFourreau())
            fourreau->Getcams().Ajouter_points_marquage(p_liste_maillage, f_calculs_2D, f_IncludeDetailMark);
        // Patch outlines have two sources, the patches plan and the patches inside the panels
        // plan's own tree, hence two calls with different source kinds.
        if (p_marques.contourPatchs) {
            marquer(patches, OptionsMarquage(kPlanKindPatches));
            marquer(panneaux, OptionsMarquage(kSourcePatchesInternes));
        }
        if (p_marques.contourPatchsExtremites) {
            // The same two sources as for the full outlines, limited to the ends of the seams. The
            // test is independent of contourPatchs, so both passes run when both options are set.
            // Either tree may be null, since marquer skips it.
            for (const auto& [plan, source] :
                 {std::pair{patches, kPlanKindPatches}, std::pair{panneaux, kSourcePatchesInternes}}) {
                ZoneMarkingOptions o = OptionsMarquage(source);
                o.p_plotOnlyExtremitiesOfZoneSeams = true;
                marquer(plan, o);
            }
        }
        if (p_marques.contourAdditionalPanels && patches != nullptr)
            patches->Ajouter_points_marquage_additionalPanels(
                p_liste_maillage, f_calculs_2D, kPlanKindPatches, f_type, f_flippedPanels, true);
        // The field is both switch and value: at zero or below no assembly marks are made, above
        // zero it is passed on as it is.
        if (f_SeamAssemblingMarks > 0 && panneaux != nullptr)
            panneaux->Ajouter_points_marquage_crans_montage_coutures(p_liste_maillage, f_SeamAssemblingMarks);
    } else if (f_type == kPlanKindPatches) {
        if (p_marques.lattes) {
            ZoneMarkingOptions o = OptionsMarquage(kPlanKindBattens);
            o.seams.p_exportSettingsPoseMarquage = f_poseTraceSurPatch;
            marquer(lattes, o);
        }
        if (p_marques.details) {
            ZoneMarkingOptions o = OptionsMarquage(kPlanKindDetails);
            o.seams.p_exportSettingsPoseMarquage = f_poseTraceSurPatch;
            marquer(details, o);
        }
        // Not subject to an option: a patches plan takes the marks of the patches tree whenever
        // this point is reached. The patchDetails and assemblagePatchDoigtsOuBlock choices travel
        // inside the options and do not decide whether the call is made.
        ZoneMarkingOptions o = OptionsMarquage(kPlanKindPatches);
        o.p_excludeCouturesFilles = true;
        o.p_marquagePatchDetails = p_marques.patchDetails;
        o.p_marquageAssemblagePatchDoigtsOuBlock = p_marques.assemblagePatchDoigtsOuBlock;
        marquer(patches, o);
    } else if (f_type == kPlanKindFibres) {
        // The fibre panels show the passes and windows only, drawn plainly whatever the options.
        ZoneMarkingOptions o = OptionsMarquage(kPlanKindFibres);
        o.p_plotPatchesThreadScript = kThreadScriptFibres;
        // A reference into o, so the lines below overwrite what OptionsMarquage copied from the
        // plan and must stay after that call. Fields not named here, such as the cross size and
        // the flipped state, still follow the plan. p_marques is not read in this branch, so the
        // force arguments change nothing for a fibres plan.
        SeamMarkingOptions& s = o.seams;
        s.p_PlotWindows = true;
        s.p_PlotBattenPocketMarks = false;
        s.p_CoteBattenStripe = -1;
        s.p_IncludeDetailMark = 0;
        s.p_UseDifferentMarks = false;
        s.p_MarkToCross = false;
        s.p_PlotOnlyCornersOfWindows = false;
        s.p_PlotOnlyExtremitiesOfBattens = false;
        s.p_PlotOnlyExtremitiesOfShapeStripes = false;
        s.p_DoubleMarksForReefEyelets = false;
        s.p_ReefStripePosition = -1;
        s.p_IntegrateReefStripe = false;
        s.p_IntegrateBattenStripe = false;
        marquer(fibres, o);
    }
}

} // namespace tv
