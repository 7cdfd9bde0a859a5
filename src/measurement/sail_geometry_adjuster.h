// The sail adjustment run without its window: changes one sail's corners, outline curves or
// control profiles until the values the measurement-rule engine computes on it reach the targets
// of an adjustment list, adjustment by adjustment, pass after pass. The adjustment window sits on
// top of it (its controls, lists and configuration file) and hands it what it shows; the
// sail-measurement adjuster runs the automatic edge adjustments on one of its own, hidden.
//
// No user-interface code here: messages go through the notifier (none in automatic mode), status
// texts through the status callback, and the message queue is pumped only while the window says
// it is visible.
#pragma once

#include "curves/triangle_tools.h"
#include "foundation/types.h"
#include "foundation/units.h"
#include "measurement/mrules_ajustement.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tv {

class TMemoryStream;
class t_bateau;
class t_courbe_cubik;
class t_gaugeParameters;
class t_skeleton;
class t_VoileSk;

// A callback bound to an object, without arguments.
using t_procOfObject = std::function<void()>;

// Camber (depth), position of the maximum camber, front (or bottom) and back (or upper) camber
// shapes of one cubic curve.
struct t_coefCubikAjustable {
    float Va = 0.0f;
    float Po = 0.0f;
    float C1 = 0.0f;
    float C2 = 0.0f;
    friend bool operator==(const t_coefCubikAjustable&, const t_coefCubikAjustable&) = default;
};

// The roach and twist curves of foot, luff, leech and head, and one entry per control profile.
struct t_coefsCubikAjustableVoile {
    t_coefCubikAjustable CoefBordureRond;
    t_coefCubikAjustable CoefBordureDevers;
    t_coefCubikAjustable CoefGuindantRond;
    t_coefCubikAjustable CoefGuindantDevers;
    t_coefCubikAjustable CoefChuteRond;
    t_coefCubikAjustable CoefChuteDevers;
    t_coefCubikAjustable CoefCorneRond;
    t_coefCubikAjustable CoefCorneDevers;
    std::vector<t_coefCubikAjustable> CoefsProfiles;
    friend bool operator==(const t_coefsCubikAjustableVoile&, const t_coefsCubikAjustableVoile&) = default;
};

// ---- names the adjustments use ----
inline constexpr const char* kAdjustPartLuff = "[Luff]";
inline constexpr const char* kAdjustPartLeech = "[Leech]";
inline constexpr const char* kAdjustPartFoot = "[Foot]";
inline constexpr const char* kAdjustPartHead = "[Head]";
inline constexpr const char* kAdjustPointTack = "Tack";
inline constexpr const char* kAdjustPointClew = "Clew";
inline constexpr const char* kAdjustPointHeadFwd = "HeadFwd";
inline constexpr const char* kAdjustPointHeadAft = "HeadAft";
// Both ends of an edge move: the two names joined, the edge's start first.
inline constexpr const char* kAdjustPointsJoin = "&";
// The one support parameter that mode 2 sets.
inline constexpr const char* kAdjustHeadTwistRule = "GeometryHeadTwist";

// ---- constants ----
// In the internal unit of the target rule.
inline constexpr float kAdjustTolerance = 0.001f;
// "Almost found": within this many tolerances.
inline constexpr float kAdjustAlmostFactor = 10.0f;
inline constexpr float kCoefCamberMin = -1.5f;
inline constexpr float kCoefCamberMax = 1.5f;
inline constexpr float kCoefPositionMin = 0.05f;
inline constexpr float kCoefPositionMax = 0.95f;
inline constexpr float kCoefShapeMin = -50.0f;
inline constexpr float kCoefShapeMax = 50.0f;
inline constexpr float kCoefTangentMin = -12.0f;
inline constexpr float kCoefTangentMax = 12.0f;
inline constexpr int32_t kAdjustLoopsMin = 1;
inline constexpr int32_t kAdjustLoopsMax = 100;
inline constexpr int32_t kAdjustLoopsAtStart = 5;
// The loop count of the automatic edge adjustments.
inline constexpr int32_t kAdjustLoopsEdges = 7;

// ---- status texts ----
inline constexpr const char* kAdjustWarningRulesMissing =
    "Warning! Some of the target measurements are not calculated by the loaded measurement rules.";
inline constexpr const char* kAdjustScaleBefore =
    "The target measurements are too different from the current measurements.\r\nTarvano will do a "
    "pre-processing geometry scale change.";
inline constexpr const char* kAdjustScaleAfter =
    "The scale of the sail has changed. Please check all your measurements.";
inline constexpr const char* kAdjustNoSolution = "No solution found!";

// The corners and cubic coefficients of a sail's skeleton as the adjustment saves and restores
// them; a curve that is not cubic reads as zeros and is never written.
t_coefsCubikAjustableVoile read_sail_cubic_coefficients(const t_skeleton& p_skeleton);
// Puts the coefficients back; none when the profile count differs from the skeleton's.
void write_sail_cubic_coefficients(t_skeleton& p_skeleton, const t_coefsCubikAjustableVoile& p_coefs);

// The edge measures of an automatic adjustment of a sail with a head board.
struct SailEdgeModes {
    bool luffGeo = false;
    bool headGeo = false;
    int32_t footMode = 1;
    int32_t leechMode = 2;
    bool Mesures_iLt = false;
    friend bool operator==(const SailEdgeModes&, const SailEdgeModes&) = default;
};
// The modes of the previous automatic adjustment, read from the target rule names of the sail's
// stored adjustment lines; the defaults without a sail.
SailEdgeModes previous_simple_edge_modes(const t_VoileSk* p_voileSk);

class SailGeometryAdjuster {
public:
    // Invalid (must refresh), interactive, 5 loops, an empty working list.
    SailGeometryAdjuster();
    // The automatic edge adjustments are virtual so that a test of their callers can stand in
    // for the run.
    virtual ~SailGeometryAdjuster();
    SailGeometryAdjuster(const SailGeometryAdjuster&) = delete;
    SailGeometryAdjuster& operator=(const SailGeometryAdjuster&) = delete;

    // ---- what it works on (not owned) ----
    // The engine that supplies the measurement rules.
    t_gaugeParameters* GetGaugeParameters() { return f_GaugeParameters; }
    void SetGaugeParameters(t_gaugeParameters* p_value);
    t_bateau* GetBateau() const { return f_Bateau; }
    void SetBateau(t_bateau* p_value);
    t_VoileSk* GetvoileSk() const { return f_voileSk; }
    void SetvoileSk(t_VoileSk* p_value);
    // Both at once; the adjuster must refresh.
    void SetBoatAndSail(t_bateau* p_bateau, t_VoileSk* p_voileSk);

    // ---- hooks and what the window reads or sets ----
    // Called after the sail was detached from its boat positioning.
    void SetOnAdapteInterfaceSailSelected(t_procOfObject p_value) {
        f_OnAdapteInterfaceSailSelected = std::move(p_value);
    }
    // Called after an adjustment or a restore changed the sail.
    void SetOnRefreshInterface(t_procOfObject p_value) { f_OnRefreshInterface = std::move(p_value); }
    // Receives every status text (progress of a search, the outcome of a run); "" clears.
    void SetOnStatus(std::function<void(const std::string&)> p_value) { f_OnStatus = std::move(p_value); }
    const std::string& GetStatusText() const { return f_statusText; }
    // The window's own part of a refresh (its warning label and lists), run by MAJ.
    void SetOnRefreshLists(t_procOfObject p_value) { f_OnRefreshLists = std::move(p_value); }
    // The window's list rows rebuilt from the working list.
    void SetOnListChanged(t_procOfObject p_value) { f_OnListChanged = std::move(p_value); }
    bool Getinvalide() const { return f_invalide; }
    void Setinvalide(bool p_value) { f_invalide = p_value; }
    // The cancel request of the running search, read after each evaluation.
    bool GetSortieBoucle() const { return f_sortieBoucle; }
    void SetSortieBoucle(bool p_value) { f_sortieBoucle = p_value; }
    // No message boxes; the refresh runs even without a rule file.
    bool GetmodeAuto() const { return f_modeAuto; }
    void SetmodeAuto(bool p_value) { f_modeAuto = p_value; }
    // While the window is visible every evaluation pumps the message queue.
    bool GetVisible() const { return f_visible; }
    void SetVisible(bool p_value) { f_visible = p_value; }
    // The configuration selector shows the default entry: a refresh reloads the working list
    // from the sail.
    bool GetDefaultConfigurationSelected() const { return f_defaultConfigurationSelected; }
    void SetDefaultConfigurationSelected(bool p_value) { f_defaultConfigurationSelected = p_value; }
    // Passes of a run, 1 to 100.
    int32_t GetNbLoops() const { return f_nbLoops; }
    void SetNbLoops(int32_t p_value);
    t_MRulesAjustementList& GetMRulesAjustementList() { return f_MRulesAjustementList; }
    // The sail stream of an automatic run; nil otherwise.
    TMemoryStream* GetLayoutsMemoryStream() const { return f_LayoutsMemoryStream.get(); }
    // 0 failed, 1 solved, 2 solved within ten times the tolerance.
    int32_t GetresAjustement() const { return f_resAjustement; }
    // The restore point of the last successful run, and whether a restore is possible.
    const t_triangle& GetpreviousTriangle() const { return f_previousTriangle; }
    const t_coefsCubikAjustableVoile& GetpreviousCoefAjustableCubikVoile() const {
        return f_previousCoefAjustableCubikVoile;
    }
    bool GetRestoreEnabled() const { return f_restoreEnabled; }

    // ---- operations ----
    // One adjustment run of the working list on the current sail; sets the result.
    void GoUpdateSail(bool p_refreshInterface);
    // Solves one adjustment: 0 failed, 1 found, 2 almost found; the evaluations it made.
    int32_t SolveAjustement(int32_t p_idLoop, int32_t p_indice, float p_tolerance, bool p_symetrique,
                            int32_t& pv_nbEvaluations);
    // Refreshes when invalid: binds the engine to the sail and, with the default configuration
    // selected, reloads the working list from the sail's default adjustment lines.
    void MAJ();
    // Detaches the sail from its boat positioning before a geometry modification.
    void PrepareSailIfAlreadyAssociatedToAGeometry();
    // Puts back the corners and coefficients saved by the last successful run.
    void RestorePreviousParameters();

    // ---- automatic edge adjustment ----
    // Empties the engine and gives it the edge measurement rules chosen, bound to the sail;
    // nothing without a sail. Foot mode 0 along the edge, 1 straight, 2 LP; leech mode 0 along
    // the edge, 1 straight to head aft, 2 straight to head forward; width mode 0 none, 1 width at
    // half height, 2 sail area.
    virtual void SetupSailEdgeGaugeActions(t_VoileSk* p_voileSk, t_gaugeParameters* p_gaugeParameters,
                                           bool p_LuffGeo, bool p_HeadGeo, int32_t p_FootMode,
                                           int32_t p_LeechMode, int32_t p_widthAdjustementMode,
                                           bool p_Mesures_iLt);
    // Adjusts a sail with a head board to the edge targets (internal units: metres, radians);
    // 0 when it fails.
    virtual int32_t SimpleGeometryAdjustement(t_VoileSk* p_VoileSk, t_gaugeParameters* p_GaugeParameters,
                                              bool p_LuffGeo, bool p_HeadGeo, int32_t p_FootMode,
                                              int32_t p_LeechMode, float p_luff, float p_leech, float p_foot,
                                              float p_head, float p_headAngle, float p_headTwist,
                                              int32_t p_widthAdjustementMode, float p_widthTarget,
                                              bool p_Mesures_iLt, bool p_refreshInterface);
    // Adjusts a gaff sail to its edge targets; the four flags choose straight measures; 0 when it
    // fails.
    virtual int32_t GaffSailGeometryAdjustement(t_VoileSk* p_VoileSk, t_gaugeParameters* p_GaugeParameters,
                                                bool p_LuffGeo, bool p_FootGeo, bool p_HeadGeo,
                                                bool p_LeechGeo, float p_luff, float p_foot,
                                                float p_clewThroat, float p_head, float p_leech,
                                                float p_headTwist, bool p_refreshInterface);

private:
    // The rule's value on a reduced engine bound to the sail as it stands; false when the rule
    // gives none.
    bool ValeurCourante(const std::string& p_nom, float& pv_valeur, t_TypeMesure& pv_type);
    void Statut(const std::string& p_texte);
    void Pomper();
    // The corners set on the sail, which is invalidated.
    void PoserCoins(const t_triangle& p_coins);
    // "Loop n: name = value unit".
    std::string TexteValeur(int32_t p_idLoop, const std::string& p_nom, float p_valeur,
                            t_TypeMesure p_type) const;
    // Mode 0, a coefficient of the outline curves or of the profiles; its steps and their
    // working state are RechercheCoefficient's (sail_geometry_adjuster.cpp).
    struct RechercheCoefficient;
    int32_t ResoudreCoefficient(const t_MRulesAjustement& p_ajustement, float p_tolerance, bool p_symetrique,
                                int32_t& pv_nbEvaluations);
    int32_t ResoudreGeometrie(const t_MRulesAjustement& p_ajustement, float p_tolerance, bool p_symetrique,
                              int32_t& pv_nbEvaluations);
    int32_t ResoudreSupport(const t_MRulesAjustement& p_ajustement);
    // The working list emptied and the window told.
    void ViderListe();
    // The end of both edge adjustments: the adjuster as the caller found it.
    void FinirAjustementBords(int32_t p_nbLoops);

    t_gaugeParameters* f_GaugeParameters = nullptr;
    t_bateau* f_Bateau = nullptr;
    t_VoileSk* f_voileSk = nullptr;
    t_procOfObject f_OnAdapteInterfaceSailSelected;
    t_procOfObject f_OnRefreshInterface;
    t_procOfObject f_OnRefreshLists;
    t_procOfObject f_OnListChanged;
    std::function<void(const std::string&)> f_OnStatus;
    std::string f_statusText;
    t_triangle f_previousTriangle;
    t_coefsCubikAjustableVoile f_previousCoefAjustableCubikVoile;
    bool f_restoreEnabled = false;
    bool f_invalide = true;
    bool f_sortieBoucle = false;
    bool f_visible = false;
    bool f_defaultConfigurationSelected = true;
    t_MRulesAjustementList f_MRulesAjustementList;
    // The state of the geometry search of mode 1.
    const t_MRulesAjustement* f_MRulesAjustementPourDicho = nullptr;
    float f_angleTriangu1IniPourDicho = 0.0f;
    float f_angleTriangu2IniPourDicho = 0.0f;
    t_vect3 f_normaleTriangu1IniPourDicho{};
    t_vect3 f_normaleTriangu2IniPourDicho{};
    t_vect3 f_normaleAmureDrisseEcoutePourDicho{};
    t_vect3 f_UAmureDrisseEcoutePourDicho{};
    t_vect3 f_VAmureDrisseEcoutePourDicho{};
    float f_longueurIniPourDicho = 0.0f;
    // 0 rotation, 1 symmetric outline, 2 edge length.
    int32_t f_typeDicho = 0;
    int32_t f_idLoopPourDicho = 0;
    bool f_modeAuto = false;
    int32_t f_nbLoops = kAdjustLoopsAtStart;
    std::unique_ptr<TMemoryStream> f_LayoutsMemoryStream;
    int32_t f_resAjustement = 0;
};

} // namespace tv
