// The measurement-rule engine of one sail. A rule set is a small construction program: a list of
// actions, each of which takes named points and curves that exist already and adds new named
// points, curves or values. Bound to a sail, the engine first makes the sail's base points and
// edge curves, then runs every action in order; rule values are then read by name.
//
// Rule text (lines): two header lines, the action count, two lines per action (a label, then
// "code{inputs}{outputs}" with names separated by "<", "\<" standing for "<"), a label and the
// rule names, a label and the point names, the default adjustment configuration, a label, the
// alert count and three lines per alert (rule name, minimum, maximum).
#pragma once

#include "curves/polygone_3d.h"
#include "foundation/listes.h"
#include "foundation/types.h"
#include "foundation/units.h"
#include "measurement/mrules_ajustement.h"
#include "measurement/records/gauge_display.h"
#include "platform/string_list.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {

class t_VoileSk;
class t_plan_de_coupe;
class t_surface_tarv;
class ISeamZone;
class ScriptCompiler;

// The sail parameters that adjustment configurations name.
inline constexpr const char* kGaugeCoefNames[] = {
    kMRuleCoefCamber,      kMRuleCoefPosition, kMRuleCoefFront,   kMRuleCoefBack,      kMRuleCoefBottomCamber,
    kMRuleCoefUpperCamber, kMRuleCoefFwdTgt,   kMRuleCoefAftTgt,  kMRuleCoefBottomTgt, kMRuleCoefUpperTgt,
    kMRuleCoefRoach,       kMRuleCoefTwist,    kMRuleCoefProfiles};

enum t_typeActionGauge : uint8_t {
    GEODESIC_BETWEEN_POINT = 0,
    POSITION_POINT_ON_CURVE = 1,
    GEODESIC_BETWEEN_POINT_AND_CURVE = 2,
    PROJECTION_POINT_ON_CURVE = 3,
    SMW = 4,
    FORMULA = 5,
    POSITION_POINT_ON_CURVE_DIST_POINT = 6,
    LONGEST_GEODESIK = 7,
    ANGLE = 8,
    INTERSECTION_CURVE = 9,
    STRAIGHT_LINE = 10,
    EXTEND_CURVE = 11,
};
inline constexpr int32_t kGaugeActionTypeCount = 12;

// Which inputs and outputs of an action are points and which are curves, as 1-based positions.
// The maximum-width action's fixed outputs and the curves a formula names are not listed here.
struct t_gaugeActionRoles {
    std::vector<int32_t> inputPoints;
    std::vector<int32_t> inputCurves;
    std::vector<int32_t> outputPoints;
    std::vector<int32_t> outputCurves;
};
const t_gaugeActionRoles& GaugeActionRoles(t_typeActionGauge p_type);

struct t_actionGauge {
    t_typeActionGauge TypesAction = GEODESIC_BETWEEN_POINT;
    TStringList Liste_input;
    TStringList Liste_output;
};

// Named points; lookups find the first entry of a name.
class t_liste_markagesPoints {
public:
    int32_t GetCount() const { return static_cast<int32_t>(f_items.size()); }
    // Replaces entry i, or appends when i is past the end.
    void SET_valeur(int32_t p_indice, const t_markagePoint& p_point);
    // A copy; the empty record outside the list.
    t_markagePoint GET_valeur(int32_t p_indice) const;
    // Nil outside the list.
    const t_markagePoint* Get(int32_t p_indice) const;
    // The first entry of exactly that name; the empty record and pv_erreur true when none.
    t_markagePoint GetMarkagePoint(const std::string& p_nom, bool& pv_erreur) const;
    int32_t Get_indexPoint(const std::string& p_nom) const;
    void vider() { f_items.clear(); }

private:
    std::vector<t_markagePoint> f_items;
};

// Named curves and value-only rules. A copy read from the list shares the entry's polyline and
// associated-point list; replacing an entry lets go of both.
class t_liste_markagesCourbes {
public:
    int32_t GetCount() const { return static_cast<int32_t>(f_items.size()); }
    void SET_valeur(int32_t p_indice, const t_markageCourbe& p_courbe);
    t_markageCourbe GET_valeur(int32_t p_indice) const;
    const t_markageCourbe* Get(int32_t p_indice) const;
    // The first entry of that name in any letter case.
    t_markageCourbe GetMarkageCourbe(const std::string& p_nom, bool& pv_erreur) const;
    // The first entry of exactly that name; -1 when none.
    int32_t Get_indexCourbe(const std::string& p_nom) const;
    // The whole curve the named one is a piece of (itself when it is whole); empty when unknown.
    std::string getNomCourbeParent(const std::string& p_nom) const;
    // The names of the curves that hold the point among their associated points, each once.
    std::unique_ptr<TStringList> getListNomCourbeAssociesAuPoint(const std::string& p_point) const;
    void vider() { f_items.clear(); }

private:
    std::vector<t_markageCourbe> f_items;
};

class t_liste_actions {
public:
    t_liste_actions() = default;
    // The copy constructor: a copy of every action.
    t_liste_actions(const t_liste_actions& p_source) = default;
    t_liste_actions& operator=(const t_liste_actions&) = delete;

    int32_t GetCount() const { return static_cast<int32_t>(f_items.size()); }
    void AddAction(t_typeActionGauge p_type, const std::vector<std::string>& p_inputs,
                   const std::vector<std::string>& p_outputs);
    void ReplaceAction(int32_t p_indice, t_typeActionGauge p_type, const std::vector<std::string>& p_inputs,
                       const std::vector<std::string>& p_outputs);
    t_actionGauge GetActionCopy(int32_t p_indice) const;
    const t_actionGauge& Get(int32_t p_indice) const { return f_items.at(static_cast<size_t>(p_indice)); }
    std::vector<std::string> getInputTab(int32_t p_indice) const;
    std::vector<std::string> getOutputTab(int32_t p_indice) const;
    t_typeActionGauge getType(int32_t p_indice) const;
    void supprimer_action(int32_t p_indice);
    void vider();

private:
    std::vector<t_actionGauge> f_items;
};

// What a rule gives: its value and how to show it.
struct t_gaugeValue {
    float value = 0.0f;
    std::string valueText;
    std::string comment;
    std::string warning;
    std::string unit;
    t_TypeMesure typeMesure = TM_LONGUEUR;
};

// The warning of a formula that did not compile, load or run to its end.
inline constexpr const char* kGaugeFormulaErrorWarning = "Error, the formula could not be evaluated.";

class t_gaugeParameters : public IGaugeDisplay {
public:
    // Binds to the sail at once; nil gives an unbound engine.
    explicit t_gaugeParameters(t_VoileSk* p_voileSk);
    // A reduced engine: bound like the above, then holding the given actions, which the next
    // binding evaluates.
    t_gaugeParameters(t_VoileSk* p_voileSk, std::unique_ptr<t_liste_actions> p_actions);
    ~t_gaugeParameters() override;
    t_gaugeParameters(const t_gaugeParameters&) = delete;
    t_gaugeParameters& operator=(const t_gaugeParameters&) = delete;

    // Reads a rule text: replaces the actions, rule names and alerts, appends to the point names
    // and the default configuration. Computes nothing; never raises (a bad target-value line ends
    // the reading there, keeping what was read, with one log line).
    void LoadGaugeFromStringList(const TStringList& p_lines);
    void viderGauge();
    void viderActionsList();

    // Appends an action, which the next binding evaluates.
    void AddAction(t_typeActionGauge p_type, const std::vector<std::string>& p_inputs,
                   const std::vector<std::string>& p_outputs) {
        f_actions->AddAction(p_type, p_inputs, p_outputs);
    }
    // Appends a name to the rules the engine computes.
    void AddRuleName(const std::string& p_nom) { f_nomsPolygoneUsedForGauge.Add(p_nom); }

    // Binds to the sail and evaluates every action.
    void updateWithVoileSk(t_VoileSk* p_voileSk) override;
    // Runs the action list again on the current binding.
    void loadActionList();

    // The value of a rule: the given record, else a built-in quantity or the first curve of the
    // name (any letter case). False, value 0 and no unit for an unknown name.
    bool RetourneValeurGauge(const t_markageCourbe* p_courbe, const std::string& p_nom,
                             t_gaugeValue& pv_valeur);
    bool RetourneValeurGauge(const std::string& p_nom, float& pv_valeur, std::string& pv_unite,
                             t_TypeMesure& pv_typeMesure);
    // The position of the given record, else of the first point of that exact name; the zero
    // vector and pv_erreur true when there is none.
    t_vect3 RetournePoint(const t_markagePoint* p_point, const std::string& p_nom, bool& pv_erreur) const;
    // Appends "Value out of range [...]" to the warning when the value lies outside the rule's
    // alert bounds.
    void CheckIfMRuleInBounds(const std::string& p_nom, t_TypeMesure p_typeMesure, float p_valeur,
                              std::string& pv_warning);
    // The same, as the views ask for them: the full value of a named rule, the position of a named
    // point (false when unknown) and the bounds warning of a value.
    bool RetourneValeurGauge(const std::string& p_nom, t_valeurGauge& pv_valeur) override;
    bool RetournePoint(const std::string& p_nom, t_vect3& pv_point) override;
    void CheckIfMRuleInBounds(const std::string& p_nom, t_TypeMesure p_typeMesure, std::string& pv_warning,
                              double p_value) override;
    const TStringList& GetnomsPointsUsedForGauge() const override { return f_nomsPointsUsedForGauge; }

    // Selects the named rules for display, with the construction they depend on when asked.
    void makeDisplayMarkeFromSelectedList(const TStringList& p_noms, bool p_avecSousActions);
    void setListIndexJaugeSelectedForView(const t_liste_indice& p_indices, bool p_avecSousActions) override;
    // Copies of the actions the rule needs, in list order.
    std::unique_ptr<t_liste_actions> GetActionsListeCopyForAMRU(const std::string& p_nom);

    // ---- geometric actions ----
    // Each appends its result records, whatever happens, then records itself in the action list.
    void calculGeodesicCurveBetweenPoints(const std::string& p_nomPointDep, const std::string& p_nomPointArr,
                                          const std::string& p_nomNouvelleCourbe);
    void calculStraightLineBetweenPoints(const std::string& p_nomPointDep, const std::string& p_nomPointArr,
                                         const std::string& p_nomNouvelleCourbe);
    void positionnerPointSurCourbe(const std::string& p_nomCourbeRef, const std::string& p_valueStr,
                                   const std::string& p_modeStr, const std::string& p_uniteRefStr,
                                   const std::string& p_uniteDestStr,
                                   const std::string& p_adjustPointPosition,
                                   const std::string& p_findCornerPointAngleThresholdDeg,
                                   const std::string& p_nomNouveauPoint,
                                   const std::string& p_nomNouvelleCourbeSub1,
                                   const std::string& p_nomNouvelleCourbeSub2);
    void positionnerPointSurCourbeDistantAutrePoint(const std::string& p_nomCourbeRef,
                                                    const std::string& p_valueStr,
                                                    const std::string& p_nomPointRef,
                                                    const std::string& p_uniteRefStr,
                                                    const std::string& p_uniteDestStr,
                                                    const std::string& p_nomNouveauPoint);
    void positionnerMinimumGeoSurCourbe(const std::string& p_nomCourbeRef, const std::string& p_nomPointDep,
                                        const std::string& p_HighAccuracy,
                                        const std::string& p_nomNouvelleCourbe,
                                        const std::string& p_nomNouveauPointArrivee,
                                        const std::string& p_nomNouvelleCourbeSub1,
                                        const std::string& p_nomNouvelleCourbeSub2);
    void projeterPointSurCourbe(const std::string& p_nomCourbeToJoin, const std::string& p_nomPointRef,
                                const std::string& p_nomCourbeRef, const std::string& p_nomNouveauPoint,
                                const std::string& p_nomNouvelleCourbe,
                                const std::string& p_nomNouvelleCourbeSub1,
                                const std::string& p_nomNouvelleCourbeSub2);
    void extendCurve(const std::string& p_nomCourbeRef, const std::string& p_valueStr,
                     const std::string& p_modeStr, const std::string& p_extremiteStr,
                     const std::string& p_uniteRefStr, const std::string& p_uniteDestStr,
                     const std::string& p_nomNouvelleCourbe, const std::string& p_NomNouveauPointExt);
    void getSMW(const std::string& p_nomCourbeSMW, const std::string& p_nomPointLuff,
                const std::string& p_nomNouvelleCourbeSub1Luff,
                const std::string& p_nomNouvelleCourbeSub2Luff, const std::string& p_nomPointLeech,
                const std::string& p_nomNouvelleCourbeSub1Leech,
                const std::string& p_nomNouvelleCourbeSub2Leech);
    void calculLongestGeodesic(const std::string& p_nomCourbeStart, const std::string& p_nomCourbeDest,
                               const std::string& p_nomNouvelleGeo, const std::string& p_NomPointFrom,
                               const std::string& p_NomPointDest);
    void calculAngle(const std::string& p_nomU1, const std::string& p_nomU2, const std::string& p_nomV1,
                     const std::string& p_nomV2, const std::string& p_developped,
                     const std::string& p_nomAngle);
    void findIntersection(const std::string& p_nomCourbe1, const std::string& p_nomCourbe2,
                          const std::string& p_nomPointIntersection);

    // The geodesic on the bound sail's mould between two points (30 iterations at most), when it
    // is accepted within the squared tolerance (|A - B|^2 / 10000 when negative); nil otherwise.
    std::unique_ptr<t_polygone_3d> GeodesiqueAcceptee(t_vect3 p_depart, t_vect3 p_arrivee, float p_precision,
                                                      float p_toleranceCarre = -1.0f) const;
    // The same, solved the other way and reversed when the first way is not accepted.
    std::unique_ptr<t_polygone_3d> GeodesiqueDansLesDeuxSens(t_vect3 p_depart, t_vect3 p_arrivee,
                                                             float p_precision,
                                                             float p_toleranceCarre = -1.0f) const;
    // Whether the vertical through the point misses the mould.
    bool PointHorsVoile(t_vect3 p_point) const;
    // Whether the geodesic seems to leave the sail at a quarter, half or three quarters of it.
    bool GeodesiqueHorsVoile(const t_polygone_3d& p_geodesique) const;

    // ---- formulas ----
    // Evaluates one formula, appends its value-only record and records the action.
    void AjouterFormule(const std::string& p_nomFormule, const std::string& p_formule,
                        const std::string& p_outputUnit, t_TypeMesure p_outputTypeMesure,
                        const std::string& p_sMin, const std::string& p_sMax);
    // The formula with every bracketed rule reference replaced by the rule's value.
    std::string SubstituteRuleValues(const std::string& p_texte);
    // The host functions of formulas: the condition runs as a program of its own.
    float IfCond(const std::string& p_cond, float p_valIfTrue, float p_valIfFalse);
    std::string IfCondString(const std::string& p_cond, const std::string& p_valIfTrue,
                             const std::string& p_valIfFalse);

    // ---- published properties ----
    const TStringList& nomsPolygoneUsedForGauge() const { return f_nomsPolygoneUsedForGauge; }
    const TStringList& nomsPointsUsedForGauge() const { return f_nomsPointsUsedForGauge; }
    const t_liste_markagesPoints& MarkagePoints() const { return f_markagesPoints; }
    const t_liste_markagesCourbes& MarkageCourbes() const { return f_markagesCourbes; }
    const t_liste_actions& Actions() const { return *f_actions; }
    const std::string& GaugeFileName() const { return f_filePathGauge; }
    void SetGaugeFileName(const std::string& p_value) { f_filePathGauge = p_value; }
    t_plan_de_coupe* planDeCoupeTempRef() const { return f_planDeCoupeTempRef.get(); }
    const t_liste_indice& indicesPointsSelectionnes() const { return f_indicesPointsSelectionnes; }
    const t_liste_indice& indicesCourbesSelectionnes() const { return f_indicesCourbesSelectionnes; }
    const t_liste_indice& indicesActionsSelectionnes() const { return f_indicesActionsSelectionnes; }
    t_MRulesAjustementList& defaultMRulesAjustementList() { return f_defaultMRulesAjustementList; }
    const TStringList& alertsMeasurements() const { return f_alertsMeasurements; }
    const TStringList& alertsMin() const { return f_alertsMin; }
    const TStringList& alertsMax() const { return f_alertsMax; }
    t_VoileSk* VoileSk() const { return f_voileSk; }
    const std::string& GetCurrentVariableName() const { return FCurrentVariableName; }
    const std::string& GetCurrentVariableNameCond() const { return FCurrentVariableNameCond; }

    // ---- what the views read ----
    const t_markageCourbe* GetmarkageCourbe(int32_t p_indice) const override {
        return f_markagesCourbes.Get(p_indice);
    }
    const t_markagePoint* GetmarkagePoint(int32_t p_indice) const override {
        return f_markagesPoints.Get(p_indice);
    }
    const t_liste_indice& GetindicesCourbesSelectionnes() const override {
        return f_indicesCourbesSelectionnes;
    }
    const t_liste_indice& GetindicesPointsSelectionnes() const override {
        return f_indicesPointsSelectionnes;
    }
    const TStringList& GetnomsPolygoneUsedForGauge() const override { return f_nomsPolygoneUsedForGauge; }
    t_plan_de_coupe* GetplanDeCoupeTempRef() const override { return f_planDeCoupeTempRef.get(); }
    std::string GetfilePathGauge() const override { return f_filePathGauge; }

private:
    void EvaluerAction(const t_actionGauge& p_action);
    // Result records.
    void AjouterPoint(const std::string& p_nom, t_vect3 p_position, bool p_dessiner, int32_t p_couleur);
    // A curve from p_depart to p_arrivee, both listed as its associated points; nil polyline
    // allowed.
    t_markageCourbe NouvelleCourbe(const std::string& p_nom, std::unique_ptr<t_polygone_3d> p_poly,
                                   const std::string& p_depart, const std::string& p_arrivee, bool p_dessiner,
                                   bool p_nommer, int32_t p_couleur, bool p_surMoule) const;
    void AjouterCourbe(t_markageCourbe p_courbe);
    // The two pieces of a parent curve split at a point lying after vertex p_indice (-1: before
    // the first), each a piece of the parent; without a parent polyline they have none.
    void AjouterMorceaux(const t_markageCourbe& p_parent, const std::string& p_nomParent, t_vect3 p_point,
                         const std::string& p_nomPoint, int32_t p_indice, const std::string& p_nomSub1,
                         const std::string& p_nomSub2, int32_t p_couleur, const std::string& p_warning);
    // A length given by its text: a number in the reference unit converted to the wanted unit, or
    // the value of the rule of that name. False for units that are no unit identifiers or a text
    // that is neither.
    bool LongueurDuTexte(const std::string& p_texte, const std::string& p_uniteRef,
                         const std::string& p_uniteDest, float& pv_valeur);
    // A number, else the value of the rule of that name; false when it is neither.
    bool NombreOuRegle(const std::string& p_texte, float& pv_valeur);
    ISeamZone* ArbreReference() const;
    t_surface_tarv* SurfaceMoule() const;
    void CreerPointsEtCourbesDeBase();
    // The built-in quantity of that name (bracketed or not, any case); false when it is none.
    bool ValeurPredefinie(const std::string& p_nom, float& pv_valeur, t_TypeMesure& pv_type) const;
    float AireMoule() const;
    float AireVoile() const;
    void AnglesTetiere(float& pv_angle, float& pv_twist) const;
    bool DeclareSystemUnit(ScriptCompiler& p_compiler, const std::string& p_unit, bool p_formule);

    t_VoileSk* f_voileSk = nullptr;
    std::unique_ptr<t_plan_de_coupe> f_planDeCoupeTempRef;
    std::string f_filePathGauge;
    std::string FCurrentVariableName;
    std::string FCurrentVariableNameCond;
    t_MRulesAjustementList f_defaultMRulesAjustementList;
    std::unique_ptr<t_liste_actions> f_actions;
    // Working state of the distance search of the point-at-distance action.
    t_vect3 f_DichoCalculeDistancePointCourbe_PtOrigine{};
    const t_polygone_3d* f_DichoCalculeDistancePointCourbe_CourbeRef = nullptr;
    t_vect3 f_DichoCalculeDistancePointCourbe_BaryCourbeRef{};
    t_liste_markagesPoints f_markagesPoints;
    t_liste_markagesCourbes f_markagesCourbes;
    t_liste_indice f_indicesPointsSelectionnes;
    t_liste_indice f_indicesCourbesSelectionnes;
    t_liste_indice f_indicesActionsSelectionnes;
    TStringList f_nomsPolygoneUsedForGauge;
    TStringList f_nomsPointsUsedForGauge;
    TStringList f_alertsMeasurements;
    TStringList f_alertsMin;
    TStringList f_alertsMax;
};

// Splits one group of a rule text into names at every "<" not preceded by "\" (a "<" at the start
// always separates) and turns "\<" into "<". An empty group gives no name and a separator at the
// end adds none; other empty names stay.
std::vector<std::string> SplitGaugeNames(const std::string& p_groupe);

} // namespace tv
