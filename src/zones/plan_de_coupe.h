// A cutting plan of a sail: one layout layer (panels, battens, patches, fibres or details) that
// owns the zone tree dividing the sail outline for that layout. The plan lays its root zone on
// one of three outlines of the sail, rebuilds the tree when that outline or an option changes,
// keeps the plotting and marking options of its developed panels and caches its display objects.
// The sail owns its plans; further plans are made for temporary work.
#pragma once

#include "foundation/listes.h"
#include "foundation/types.h"
#include "seams/progress_event.h"
#include "zones/zone_marking.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace tv {

class ISailContext;
class TStream;
class t_arbre_zones;
class t_elt3d_complexe;
class t_liste_ImageBase;
class t_liste_InfopanneauxOld;
class t_liste_3dAdevelopper;
class t_polygone_3d;

// The kinds of cutting plans (t_plan_de_coupe::f_type, a zone's Type_Plan).
inline constexpr int32_t kPlanKindPanels = 0;
inline constexpr int32_t kPlanKindBattens = 1;
inline constexpr int32_t kPlanKindPatches = 2;
inline constexpr int32_t kPlanKindFibres = 3;
inline constexpr int32_t kPlanKindDetails = 7;

// The sail outline with the cam line in place of the luff: the mould outline's points 0 ..
// p_ip2, the cam line from its last point to its first, then the mould outline's points p_ip1 + 1
// to its end. Corners: the first point, the mould's second corner when it comes before p_ip2, both
// ends of the cam line and the last point. Indices outside the outline are brought back to it.
void ContourAvecLigneCams(const t_polygone_3d& p_contourMoule, const t_liste_indice& p_indicesCoinsMoule,
                          const t_polygone_3d& p_ligneCams, int32_t p_ip1, int32_t p_ip2,
                          t_polygone_3d& pv_polygone, t_liste_indice& pv_indicesCoins);

// The outline p_contour (corners at p_indicesCoins) with the sleeve margin p_marge laid in: the
// corners walked in order, each stretch placed up to its corner; at the corner nearest the
// margin's last point, the margin from its last point to its first and the corner nearest its
// first point, from which the walk goes on. Without corners or margin, nothing is placed.
void ContourAvecFourreau(const t_polygone_3d& p_contour, const t_liste_indice& p_indicesCoins,
                         const t_polygone_3d& p_marge, t_polygone_3d& pv_polygone,
                         t_liste_indice& pv_indicesCoins);

class t_plan_de_coupe {
public:
    // A plan of kind p_type on the sail p_parent (none for a plan of its own): its root zone "A"
    // on the outline and corners the options choose, and an empty list of old panel records.
    t_plan_de_coupe(ISailContext* p_parent, int32_t p_type);
    t_plan_de_coupe(const t_plan_de_coupe&) = delete;
    t_plan_de_coupe& operator=(const t_plan_de_coupe&) = delete;
    ~t_plan_de_coupe();

    // A plan read from the payload of its block of the sail design file: the outline options
    // present at the stamp, the zone tree and the old panel records. When an outline option read
    // differs from a new plan's, the plan is rebuilt before its tree is read. A damaged block
    // raises EReadError, and nothing of it is kept.
    static std::unique_ptr<t_plan_de_coupe> LoadPlanFromStream(ISailContext* p_parent, int32_t p_type,
                                                               TStream& p_stream, const t_chaine8& p_version,
                                                               bool p_optimisation_NoYarnScriptCalculation);
    // The block in the format of the stamp; p_allManual writes the root zone's script-made seams
    // as laid by hand.
    void EcrirePlanToStream(TStream& p_stream, const t_chaine8& p_version, bool p_allManual) const;

    // Drops every computed thing: the outline variants, the whole tree's geometry, then the
    // display objects and developed panels.
    void invalider();
    // Drops the display objects and developed panels (and the tree's display objects with
    // p_invalider_childs); the geometry stays.
    void invaliderRepresentation3d(bool p_invalider_childs);
    void invaliderCouleurMaillageCheckPanel();
    // Lays the root zone on the outline and corners again, rebuilds the tree, then its split
    // zones, seam limits and symmetric zones.
    void reconstruire();
    // Numbers the plan's zones and panels sail-wide from the two running counters, which move on.
    void Raffraichir_identification_globale(int32_t& pv_indicePanneau, int32_t& pv_indiceZone);

    ISailContext* Getparent() const { return f_parent; }
    // Moves the plan to another sail (or none) and rebuilds it there.
    void Setparent(ISailContext* p_value);
    int32_t GetType_Plan() const { return f_type; }
    t_arbre_zones* Getarbre_zones() const { return f_arbre_zones.get(); }
    t_liste_ImageBase* Getliste_panneaux_aplat() const { return f_liste_panneaux_aplat.get(); }
    t_liste_InfopanneauxOld& Getliste_infoPanneauxOld() const { return *f_liste_infoPanneauxOld; }

    // ---- panel display objects of a panels, patches or fibres plan (none for the others), made
    // on first read and kept until the plan is invalidated: the zone tree's panels and internal
    // patches, plain or triangulated on the surface. The internal patches, and in patches and
    // fibres plans the panels too, are drawn as primary elements with their layers apart. A
    // build that fails is logged once and keeps what it made until the next invalidation.
    t_elt3d_complexe* Getmaillage_panneaux();
    t_elt3d_complexe* Getmaillage_patchesInternes();
    t_elt3d_complexe* Getmaillage_panneaux_tri();
    t_elt3d_complexe* Getmaillage_patchesInternes_tri();
    t_elt3d_complexe* GetMaillage_AdditionalPanels();
    // The zone tree's panels coloured by their distance to the mould ("DiffPanel_" elements),
    // made on first read and kept until the plan is invalidated or recoloured.
    t_elt3d_complexe* Getmaillage_check_panel();
    // Reading the plain panel display objects costs nothing: they are made, and whole.
    bool GetPanelDisplayReady() const { return f_liste_panneaux_3d_calculee && !f_liste_panneaux_3d_annulee; }
    // The developed panels, made on first read and kept until the plan is invalidated or an
    // option of theirs changes: the panels plan's panels, the sleeve's fairing panel and its
    // internal patches (flagged as patches); in patches and fibres plans their panels and
    // patches together, flagged as patches and laid beside the sail. The panels carry the marks
    // of the sail's plans unless f_calculPanneauSansElementsInternes. Battens and details plans
    // develop nothing. A development that fails is logged once and keeps what it made.
    t_liste_ImageBase* Getliste_panneaux_developpes();
    // The old-format panel records, once the panel objects and developed panels exist; an empty
    // list is made when there is none.
    t_liste_InfopanneauxOld& liste_infoPanneauxOld();

    // ---- display objects made anew on every read: each replaces (and frees) the one before and
    // stays the plan's until the next read or invalidation; all are drawn as primary elements.
    // Tapes and seams are named "MaillageLattes" in a battens plan and "MaillageCoutures" in the
    // others, and are not selectable; the tapes move apart along the root zone's mean normal
    // when the plan explodes them. Layers are drawn apart in fibres and details plans.
    t_elt3d_complexe& Getmaillage_tapes();
    t_elt3d_complexe& Getmaillage_coutures();
    // The seams' display object made last is whole and still current: the sail shows it again.
    bool GetSeamDisplayReady() const { return f_maillage_coutures && f_maillage_coutures_ok; }
    t_elt3d_complexe& Getmaillage_couturesFilles();
    t_elt3d_complexe& Getmaillage_courbesStringSail();
    t_elt3d_complexe& GetMaillage_lattesAPlat();
    t_elt3d_complexe& Getmaillage_outline();
    t_elt3d_complexe& Getmaillage_normales();

    // Makes the meshes of the list ready to develop: their marks emptied; with
    // p_ajoutElemInternes the marks of the sail's plans laid on them, each kind by its force
    // value (1 on, -1 off, any other value the plan's own option); then the plan's development
    // options copied onto every mesh.
    void ConfigurerListeMaillagePourTracesInternes(
        t_liste_3dAdevelopper& p_liste_maillage, bool p_ajoutElemInternes,
        int32_t p_ForceAjoutElemInternesLattes, int32_t p_ForceAjoutElemInternesFibres,
        int32_t p_ForceAjoutElemInternesDetails, int32_t p_ForceAjoutElemInternesContourPatchs,
        int32_t p_ForceAjoutElemInternesContourPatchsExtremites,
        int32_t p_ForceAjoutElemInternesContourAdditionalPanels,
        int32_t p_ForceAjoutElemInternesFibresPtsReference,
        int32_t p_ForceAjoutElemInternesMarquageAssemblagePatchDoigtsOuBlock,
        int32_t p_ForceAjoutElemInternesMarquagePatchDetails, int32_t p_ForceAjoutElemInternesFlatLuffMarks);

    // The three outlines of the sail the root zone can lie on, with their corner indices, each
    // pair built on first read: without the batten negatives, with them, and with the mast
    // sleeve. They stay the plan's until the next invalidation.
    const t_polygone_3d& GetPolygoneContourSansNegatifLatte();
    const t_liste_indice& GetIndicesCoinsContourSansNegatifLatte();
    const t_polygone_3d& GetPolygoneContourAvecNegatifLatte();
    const t_liste_indice& GetIndicesCoinsContourAvecNegatifLatte();
    const t_polygone_3d& GetPolygoneContourAvecFourreauSansNegatifLatte();
    const t_liste_indice& GetIndicesCoinsContourAvecFourreauSansNegatifLatte();

    // ---- options that change the outline: stored even when equal, then the plan is rebuilt ----
    bool GetuseOutlineWithNegatives() const { return f_useOutlineWithNegatives; }
    void SetuseOutlineWithNegatives(bool p_value) {
        StockerOptionContour(f_useOutlineWithNegatives, p_value);
    }
    bool GetuseOutlineWithMastSleeve() const { return f_useOutlineWithMastSleeve; }
    void SetuseOutlineWithMastSleeve(bool p_value) {
        StockerOptionContour(f_useOutlineWithMastSleeve, p_value);
    }
    // Drawing on top changes nothing of the outline, yet the whole plan is rebuilt.
    bool GetDisplayOnTop() const { return f_DisplayOnTop; }
    void SetDisplayOnTop(bool p_value) { StockerOptionContour(f_DisplayOnTop, p_value); }
    // Rebuilds only for a change above kSettingChange.
    float GetSeuilStraightEdge() const { return f_seuilStraightEdge; }
    void SetSeuilStraightEdge(float p_value);

    // ---- options of the developed panels: a change marks them out of date --------------------
    bool GetPoseTraceRecouvrement() const { return f_poseTraceRecouvrement; }
    void SetPoseTraceRecouvrement(bool p_value) { StockerOptionAplat(f_poseTraceRecouvrement, p_value); }
    bool GetPoseTraceRecouvrementZone() const { return f_poseTraceRecouvrementZone; }
    void SetPoseTraceRecouvrementZone(bool p_value) {
        StockerOptionAplat(f_poseTraceRecouvrementZone, p_value);
    }
    int32_t GetSeamAssemblingMarks() const { return f_SeamAssemblingMarks; }
    void SetSeamAssemblingMarks(int32_t p_value) { StockerOptionAplat(f_SeamAssemblingMarks, p_value); }
    bool GetPoseTraceSurPatch() const { return f_poseTraceSurPatch; }
    void SetPoseTraceSurPatch(bool p_value) { StockerOptionAplat(f_poseTraceSurPatch, p_value); }
    bool GetIntegrateBattenStripe() const { return f_IntegrateBattenStripe; }
    void SetIntegrateBattenStripe(bool p_value) { StockerOptionAplat(f_IntegrateBattenStripe, p_value); }
    bool GetIntegrateReefStripe() const { return f_IntegrateReefStripe; }
    void SetIntegrateReefStripe(bool p_value) { StockerOptionAplat(f_IntegrateReefStripe, p_value); }
    int32_t GetReefStripePosition() const { return f_ReefStripePosition; }
    void SetReefStripePosition(int32_t p_value) { StockerOptionAplat(f_ReefStripePosition, p_value); }
    bool GetDoubleMarksForReefEyelets() const { return f_DoubleMarksForReefEyelets; }
    void SetDoubleMarksForReefEyelets(bool p_value) {
        StockerOptionAplat(f_DoubleMarksForReefEyelets, p_value);
    }
    bool GetPlotOnlyExtremitiesOfShapeStripes() const { return f_PlotOnlyExtremitiesOfShapeStripes; }
    void SetPlotOnlyExtremitiesOfShapeStripes(bool p_value) {
        StockerOptionAplat(f_PlotOnlyExtremitiesOfShapeStripes, p_value);
    }
    bool GetPlotOnlyExtremitiesOfBattens() const { return f_PlotOnlyExtremitiesOfBattens; }
    void SetPlotOnlyExtremitiesOfBattens(bool p_value) {
        StockerOptionAplat(f_PlotOnlyExtremitiesOfBattens, p_value);
    }
    bool GetPlotBattenPocketMarks() const { return f_PlotBattenPocketMarks; }
    void SetPlotBattenPocketMarks(bool p_value) { StockerOptionAplat(f_PlotBattenPocketMarks, p_value); }
    bool GetPlotOnlyCornersOfWindows() const { return f_PlotOnlyCornersOfWindows; }
    void SetPlotOnlyCornersOfWindows(bool p_value) {
        StockerOptionAplat(f_PlotOnlyCornersOfWindows, p_value);
    }
    bool GetPlotWindows() const { return f_PlotWindows; }
    void SetPlotWindows(bool p_value) { StockerOptionAplat(f_PlotWindows, p_value); }
    bool GetMarkToCross() const { return f_MarkToCross; }
    void SetMarkToCross(bool p_value) { StockerOptionAplat(f_MarkToCross, p_value); }
    bool GetUseDifferentMarks() const { return f_UseDifferentMarks; }
    void SetUseDifferentMarks(bool p_value) { StockerOptionAplat(f_UseDifferentMarks, p_value); }
    uint8_t GetIncludeDetailMark() const { return f_IncludeDetailMark; }
    void SetIncludeDetailMark(uint8_t p_value) { StockerOptionAplat(f_IncludeDetailMark, p_value); }
    int32_t GetCoteBattenStripe() const { return f_CoteBattenStripe; }
    void SetCoteBattenStripe(int32_t p_value) { StockerOptionAplat(f_CoteBattenStripe, p_value); }
    float GetCrossSize() const { return f_crossSize; }
    void SetCrossSize(float p_value) { StockerOptionAplat(f_crossSize, p_value); }
    float GetCornersOfWindowsMaxSize() const { return f_CornersOfWindowsMaxSize; }
    void SetCornersOfWindowsMaxSize(float p_value) { StockerOptionAplat(f_CornersOfWindowsMaxSize, p_value); }
    bool GetFlippedPanels() const { return f_flippedPanels; }
    void SetFlippedPanels(bool p_value) { StockerOptionAplat(f_flippedPanels, p_value); }
    bool GetlissageYarns() const { return f_lissageYarns; }
    void SetlissageYarns(bool p_value) { StockerOptionAplat(f_lissageYarns, p_value); }
    bool GetlissageYarnsHautePrecision() const { return f_lissageYarnsHautePrecision; }
    void SetlissageYarnsHautePrecision(bool p_value) {
        StockerOptionAplat(f_lissageYarnsHautePrecision, p_value);
    }
    float GetcoeffLissageYarns1() const { return f_coeffLissageYarns1; }
    void SetcoeffLissageYarns1(float p_value) { StockerOptionAplat(f_coeffLissageYarns1, p_value); }
    float GetcoeffLissageYarns2() const { return f_coeffLissageYarns2; }
    void SetcoeffLissageYarns2(float p_value) { StockerOptionAplat(f_coeffLissageYarns2, p_value); }
    float GetminimumYarnLength() const { return f_minimumYarnLength; }
    void SetminimumYarnLength(float p_value) { StockerOptionAplat(f_minimumYarnLength, p_value); }
    float GetmaxNodeSpacingOnPasses() const { return f_maxNodeSpacingOnPasses; }
    void SetmaxNodeSpacingOnPasses(float p_value) { StockerOptionAplat(f_maxNodeSpacingOnPasses, p_value); }
    bool GetAllowFiberPathToStopInTheMiddleOfAPanel() const {
        return f_AllowFiberPathToStopInTheMiddleOfAPanel;
    }
    void SetAllowFiberPathToStopInTheMiddleOfAPanel(bool p_value) {
        StockerOptionAplat(f_AllowFiberPathToStopInTheMiddleOfAPanel, p_value);
    }
    float GetYarnsExtFoot() const { return f_YarnsExtFoot; }
    void SetYarnsExtFoot(float p_value) { StockerOptionAplat(f_YarnsExtFoot, p_value); }
    float GetYarnsExtLeech() const { return f_YarnsExtLeech; }
    void SetYarnsExtLeech(float p_value) { StockerOptionAplat(f_YarnsExtLeech, p_value); }
    float GetYarnsExtHead() const { return f_YarnsExtHead; }
    void SetYarnsExtHead(float p_value) { StockerOptionAplat(f_YarnsExtHead, p_value); }
    float GetYarnsExtLuff() const { return f_YarnsExtLuff; }
    void SetYarnsExtLuff(float p_value) { StockerOptionAplat(f_YarnsExtLuff, p_value); }
    float GetYarnsExtSeams() const { return f_YarnsExtSeams; }
    void SetYarnsExtSeams(float p_value) { StockerOptionAplat(f_YarnsExtSeams, p_value); }
    bool GetPlotOnlyFiberPassesStartAndEnd() const { return f_PlotOnlyFiberPassesStartAndEnd; }
    void SetPlotOnlyFiberPassesStartAndEnd(bool p_value) {
        StockerOptionAplat(f_PlotOnlyFiberPassesStartAndEnd, p_value);
    }
    bool GetmarquageLattes() const { return f_marquageLattes; }
    void SetmarquageLattes(bool p_value) { StockerOptionAplat(f_marquageLattes, p_value); }
    bool GetmarquageFibres() const { return f_marquageFibres; }
    void SetmarquageFibres(bool p_value) { StockerOptionAplat(f_marquageFibres, p_value); }
    bool GetmarquageFibresPtsReference() const { return f_marquageFibresPtsReference; }
    void SetmarquageFibresPtsReference(bool p_value) {
        StockerOptionAplat(f_marquageFibresPtsReference, p_value);
    }
    bool GetmarquageDetails() const { return f_marquageDetails; }
    void SetmarquageDetails(bool p_value) { StockerOptionAplat(f_marquageDetails, p_value); }
    bool GetmarquageContourPatchs() const { return f_marquageContourPatchs; }
    void SetmarquageContourPatchs(bool p_value) { StockerOptionAplat(f_marquageContourPatchs, p_value); }
    bool GetmarquageContourPatchsExtremites() const { return f_marquageContourPatchsExtremites; }
    void SetmarquageContourPatchsExtremites(bool p_value) {
        StockerOptionAplat(f_marquageContourPatchsExtremites, p_value);
    }
    bool GetmarquageContourAdditionalPanels() const { return f_marquageContourAdditionalPanels; }
    void SetmarquageContourAdditionalPanels(bool p_value) {
        StockerOptionAplat(f_marquageContourAdditionalPanels, p_value);
    }
    bool GetmarquageFlatLuffMarks() const { return f_marquageFlatLuffMarks; }
    void SetmarquageFlatLuffMarks(bool p_value) { StockerOptionAplat(f_marquageFlatLuffMarks, p_value); }
    bool GetmarquageAssemblagePatchDoigtsOuBlock() const { return f_MarquageAssemblagePatchDoigtsOuBlock; }
    void SetmarquageAssemblagePatchDoigtsOuBlock(bool p_value) {
        StockerOptionAplat(f_MarquageAssemblagePatchDoigtsOuBlock, p_value);
    }
    bool GetmarquagePatchDetails() const { return f_MarquagePatchDetails; }
    void SetmarquagePatchDetails(bool p_value) { StockerOptionAplat(f_MarquagePatchDetails, p_value); }

    // ---- display-only options: stored, nothing invalidated -----------------------------------
    float GetdistMouldPanelMax() const { return f_distMouldPanelMax; }
    void SetdistMouldPanelMax(float p_value) { f_distMouldPanelMax = p_value; }
    bool GetEclatementTapes() const { return f_EclatementTapes; }
    void SetEclatementTapes(bool p_value) { f_EclatementTapes = p_value; }
    float GetFactEclatementTapes() const { return f_FactEclatementTapes; }
    void SetFactEclatementTapes(float p_value) { f_FactEclatementTapes = p_value; }

    // The sail that owns the plan; not owned.
    ISailContext* f_parent = nullptr;
    // The root zone, owned; its owner is this plan.
    std::unique_ptr<t_arbre_zones> f_arbre_zones;
    int32_t f_type = 0;
    bool f_calculs_2D = false;
    bool f_renumerotation_ok = false;
    bool f_liste_panneaux_3d_calculee = false;
    bool f_liste_panneaux_3d_tri_calculee = false;
    // Built by a step the user cancelled: built again in the next step, never inside that one,
    // whose scene holds them.
    bool f_liste_panneaux_3d_annulee = false;
    bool f_liste_panneaux_3d_tri_annulee = false;
    std::unique_ptr<t_liste_ImageBase> f_liste_panneaux_aplat;
    bool f_liste_panneaux_aplat_ok = false;
    std::unique_ptr<t_liste_InfopanneauxOld> f_liste_infoPanneauxOld;
    // Display objects, owned, with their flags.
    std::unique_ptr<t_elt3d_complexe> f_maillage_panneaux;
    std::unique_ptr<t_elt3d_complexe> f_maillage_panneaux_tri;
    std::unique_ptr<t_elt3d_complexe> f_maillage_patchesInternes;
    std::unique_ptr<t_elt3d_complexe> f_maillage_patchesInternes_tri;
    std::unique_ptr<t_elt3d_complexe> f_maillage_normales;
    std::unique_ptr<t_elt3d_complexe> f_maillage_coutures;
    bool f_maillage_coutures_ok = false;
    std::unique_ptr<t_elt3d_complexe> f_maillage_tapes;
    bool f_maillage_tapes_ok = false;
    std::unique_ptr<t_elt3d_complexe> f_maillage_couturesFilles;
    bool f_maillage_couturesFilles_ok = false;
    std::unique_ptr<t_elt3d_complexe> f_maillage_outline;
    std::unique_ptr<t_elt3d_complexe> f_maillage_courbesStringSail;
    bool f_maillage_courbesStringSail_ok = false;
    std::unique_ptr<t_elt3d_complexe> f_maillage_lattesAPlat;
    bool f_maillage_lattesAPlat_ok = false;
    std::unique_ptr<t_elt3d_complexe> f_maillage_check_panel;
    bool f_maillage_check_panel_calcule = false;
    std::unique_ptr<t_elt3d_complexe> f_maillage_AdditionalPanels;
    bool f_maillage_AdditionalPanels_calcule = false;
    // Top of the colour scale of the panel-to-mould distances.
    float f_distMouldPanelMax = -1.0f;
    float f_FactEclatementTapes = 0.0f;
    bool f_EclatementTapes = false;
    bool f_poseTraceRecouvrement = true;
    bool f_poseTraceRecouvrementZone = true;
    bool f_MarkToCross = false;
    bool f_UseDifferentMarks = true;
    bool f_poseTraceSurPatch = false;
    bool f_DoubleMarksForReefEyelets = false;
    bool f_IntegrateBattenStripe = true;
    bool f_IntegrateReefStripe = false;
    // 0: no seam assembling notches.
    int32_t f_SeamAssemblingMarks = 0;
    uint8_t f_IncludeDetailMark = 0;
    int32_t f_CoteBattenStripe = 0;
    bool f_flippedPanels = false;
    float f_crossSize = 0.005f;
    float f_CornersOfWindowsMaxSize = 0.02f;
    bool f_lissageYarns = false;
    bool f_lissageYarnsHautePrecision = false;
    float f_coeffLissageYarns1 = 0.0f;
    float f_coeffLissageYarns2 = 0.0f;
    // Negative: no limit.
    float f_minimumYarnLength = -1.0f;
    float f_maxNodeSpacingOnPasses = -1.0f;
    bool f_AllowFiberPathToStopInTheMiddleOfAPanel = false;
    float f_YarnsExtFoot = 0.0f;
    float f_YarnsExtLeech = 0.0f;
    float f_YarnsExtHead = 0.0f;
    float f_YarnsExtLuff = 0.0f;
    float f_YarnsExtSeams = 0.0f;
    bool f_marquageLattes = true;
    bool f_marquageFibres = true;
    bool f_marquageDetails = true;
    bool f_marquageContourPatchs = false;
    bool f_marquageContourPatchsExtremites = false;
    bool f_marquageContourAdditionalPanels = false;
    bool f_marquageFibresPtsReference = true;
    bool f_MarquageAssemblagePatchDoigtsOuBlock = false;
    bool f_MarquagePatchDetails = false;
    bool f_marquageFlatLuffMarks = false;
    bool f_calculPanneauSansElementsInternes = false;
    // The root outline includes the batten negatives, the mast sleeve.
    bool f_useOutlineWithNegatives = true;
    bool f_useOutlineWithMastSleeve = false;
    bool f_DisplayOnTop = true;
    float f_seuilStraightEdge = 0.0002f;
    t_ProgressEvent f_ProgressEvent;
    // The outline variants and their corner indices, built in pairs on first read.
    std::unique_ptr<t_liste_indice> f_IndicesCoinsContourAvecNegatifLatte;
    std::unique_ptr<t_liste_indice> f_IndicesCoinsContourSansNegatifLatte;
    std::unique_ptr<t_liste_indice> f_IndicesCoinsContourAvecFourreauSansNegatifLatte;
    std::unique_ptr<t_polygone_3d> f_PolygoneContourAvecNegatifLatte;
    std::unique_ptr<t_polygone_3d> f_PolygoneContourSansNegatifLatte;
    std::unique_ptr<t_polygone_3d> f_PolygoneContourAvecFourreauSansNegatifLatte;
    bool f_PlotOnlyFiberPassesStartAndEnd = false;
    int32_t f_ReefStripePosition = 0;
    bool f_PlotOnlyExtremitiesOfShapeStripes = false;
    bool f_PlotOnlyExtremitiesOfBattens = false;
    bool f_PlotBattenPocketMarks = false;
    bool f_PlotOnlyCornersOfWindows = false;
    bool f_PlotWindows = true;
    // Developer counters; nothing reads them.
    int32_t f_debugIndex1 = 0;
    int32_t f_debugIndex2 = 0;
    int32_t f_debugIndex3 = 0;
    int32_t f_debugIndex4 = 0;
    int32_t f_debugIndex5 = 0;

private:
    // The outline the options choose, its corner indices and the five corners of the root zone,
    // as new copies.
    struct ContourRacine {
        std::unique_ptr<t_polygone_3d> coins;
        std::unique_ptr<t_polygone_3d> polygone;
        std::unique_ptr<t_liste_indice> indices;
    };
    ContourRacine CalculerContourRacine();
    // The marks of each kind the panels of this plan receive, once the force values are read.
    struct MarquesPlans {
        bool lattes = false;
        bool fibres = false;
        bool details = false;
        bool contourPatchs = false;
        bool contourPatchsExtremites = false;
        bool contourAdditionalPanels = false;
        bool fibresPtsReference = false;
        bool assemblagePatchDoigtsOuBlock = false;
        bool patchDetails = false;
        bool flatLuffMarks = false;
    };
    void AjouterMarquesDesPlans(t_liste_3dAdevelopper& p_liste_maillage, const MarquesPlans& p_marques);
    // The plan's plotting options for marks of plan kind p_typePlanSource on this plan's panels.
    ZoneMarkingOptions OptionsMarquage(int32_t p_typePlanSource) const;
    // The panel and internal-patch display objects, plain or triangulated (p_tri).
    void ConstruireObjetsPanneaux(bool p_tri);
    std::unique_ptr<t_polygone_3d> CoinsDuSquelette() const;
    void CalculerContourSansNegatif();
    void CalculerContourAvecNegatif();
    void CalculerContourAvecFourreau();
    void LibererContours();
    void LibererObjetsAffichage();
    // A new display object in p_slot (the old one freed) named p_identificateur, drawn as a
    // primary element, with layer explosion p_eclatement.
    t_elt3d_complexe& NouvelObjetAffichage(std::unique_ptr<t_elt3d_complexe>& p_slot,
                                           const std::string& p_identificateur, bool p_eclatement);

    template <class T> void StockerOptionContour(T& pv_champ, T p_valeur) {
        pv_champ = p_valeur;
        invalider();
        reconstruire();
    }
    template <class T> void StockerOptionAplat(T& pv_champ, T p_valeur) {
        bool change = pv_champ != p_valeur;
        if constexpr (std::is_floating_point_v<T>)
            change = change || std::isnan(pv_champ) || std::isnan(p_valeur);
        if (!change)
            return;
        pv_champ = p_valeur;
        f_liste_panneaux_aplat_ok = false;
    }
};

} // namespace tv
