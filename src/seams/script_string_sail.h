// The string-sail scripts of a zone: each lays one group of fibre passes or yarn tapes over the
// zone, between four reference points, along shape curves, spread by density functions. The zone
// owns its list of scripts and reads and writes it inside its own record of the design stream.
// Also the fibre mix of a laying head and the fibre catalogue with its display lines.
#pragma once

#include "curves/listes_polygones.h"
#include "foundation/listes.h"
#include "foundation/types.h"
#include "foundation/units.h"
#include "platform/string_list.h"

#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

class TStream;
struct t_VariableTables;

// A full turn, as the single-precision angles of the scripts hold it.
inline constexpr float kTwoPiSingle = static_cast<float>(2.0 * std::numbers::pi);

// Where a pass of a group starts or ends: a corner of the zone outline (RefObjetType 0, the
// corner PointIdOnRefObject) or an end of shape curve RefObjectId (PointIdOnRefObject 0 for its
// first point, any other value for its last).
struct t_RefPointStringSailScript {
    int32_t RefObjetType = -1;
    int32_t RefObjectId = -1;
    int32_t PointIdOnRefObject = -1;

    // A point with any negative member refers to nothing.
    bool IsValid() const { return RefObjetType >= 0 && RefObjectId >= 0 && PointIdOnRefObject >= 0; }
};

// A curve the passes follow: a side of the zone outline from corner RefObjectId (RefObjectType
// 0) or shape curve RefObjectId, prolonged at either end by a length (unit 0) or a fraction of
// its developed length (any other unit).
struct t_RefCurveStringSailScript {
    int32_t RefObjectType = 0;
    int32_t RefObjectId = 0;
    float CurveExtStart = 0.0f;
    float CurveExtEnd = 0.0f;
    int32_t CurveExtStartUnit = 0;
    int32_t CurveExtEndUnit = 0;
};

class t_liste_RefCurveStringSailScript {
public:
    int32_t GetCount() const { return f_items.GetCount(); }
    // Appends a copy.
    void ajouter(const t_RefCurveStringSailScript& p_curve) { f_items.Add(p_curve); }
    // A copy of curve i; EListError outside the list.
    t_RefCurveStringSailScript get_RefCurve(int32_t p_indice) const { return f_items.Items(p_indice); }
    void SupprimerRefCurve(int32_t p_indice) { f_items.Delete(p_indice); }
    void vider() { f_items.Clear(); }

private:
    TValueList<t_RefCurveStringSailScript> f_items;
};

// The fibres a laying head lays side by side: one name and denier per fibre, one space per pair
// of neighbouring fibres.
class t_FibreList {
public:
    t_FibreList() = default;
    t_FibreList(const t_FibreList&) = delete;
    t_FibreList& operator=(const t_FibreList&) = delete;

    void Reset();
    // The mix's parts, each behind its own date; a stored fibre count is checked against the
    // bytes that remain (EReadError).
    void Lire_Stream(TStream& p_stream, const t_chaine8& p_version);
    void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const;

    // The sum of the spaces.
    float GetTotalWidthHead() const;
    // Across the head from its centre line: minus half the width plus the first p_idFibre spaces.
    float GetPosFibreOnHead(int32_t p_idFibre) const;

    const std::string& GetIdentMix() const { return f_identMix; }
    void SetIdentMix(const std::string& p_value) { f_identMix = p_value; }
    const std::string& GetCommentMix() const { return f_commentMix; }
    void SetCommentMix(const std::string& p_value) { f_commentMix = p_value; }
    TStringList& GetlisteFibreName() { return f_listeFibreName; }
    const TStringList& GetlisteFibreName() const { return f_listeFibreName; }
    t_liste_reels& GetlisteFibreDenier() { return f_listeFibreDenier; }
    const t_liste_reels& GetlisteFibreDenier() const { return f_listeFibreDenier; }
    t_liste_reels& GetlisteSpaceBetweenFibre() { return f_listeSpaceBetweenFibre; }
    const t_liste_reels& GetlisteSpaceBetweenFibre() const { return f_listeSpaceBetweenFibre; }

    std::string f_identMix;
    std::string f_commentMix;
    TStringList f_listeFibreName;
    t_liste_reels f_listeFibreDenier;
    t_liste_reels f_listeSpaceBetweenFibre;
};

class t_ScriptStringSail {
public:
    // Every field at its reset value.
    t_ScriptStringSail();
    t_ScriptStringSail(const t_ScriptStringSail&) = delete;
    t_ScriptStringSail& operator=(const t_ScriptStringSail&) = delete;
    ~t_ScriptStringSail();

    // Every field back to its starting value, except the result fields.
    void Reset();

    // One script record. A count beyond the bytes that remain, or a stream that ends inside the
    // record, raises EReadError; the script is then partly read.
    void Lire_Stream(TStream& p_stream, const t_chaine8& p_version);
    // The record that Lire_Stream reads at the same stamp.
    void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const;

    bool IsTapeScript() const { return f_tapeScriptMode > 0; }
    int32_t GetNbFibreOnHead() const;
    float GetHeadWidth() const;
    // The offset of a fibre across the head from the head's centre line.
    float GetPosFibreOnHead(int32_t p_idFibre) const;
    float GetAverageSpaceBetweenFiberOnHead() const;

    // What keeps the script from being laid, one line per fault joined by CR LF; true when
    // nothing does.
    bool IsValid(std::string& p_errorMsg) const;

    // The pass count and webbing width as linked settings: registered under the owner label with
    // "_PassNumber" and "_WebbingWidth", read back rounded (passes) or as they come (width).
    void FillVariableList(const t_VariableTables& p_tables, const std::string& p_reference) const;
    void UpdateVariables(const TStringList& p_variableList, const t_liste_reels& p_variableValues,
                         const TStringList& p_variableValuesText, const t_liste_Boolean& p_variableNeedRecalc,
                         bool& p_needRecalc, const TStringList* p_listeVarsUnChecked);
    void RenameVariable(const std::string& p_oldName, const std::string& p_newName);

    // ---- accessors named after the fields ----
    bool GetActive() const { return f_Active; }
    void SetActive(bool p_value) { f_Active = p_value; }
    t_RefPointStringSailScript GetStartPointA() const { return f_StartPointA; }
    void SetStartPointA(t_RefPointStringSailScript p_value) { f_StartPointA = p_value; }
    t_RefPointStringSailScript GetStartPointB() const { return f_StartPointB; }
    void SetStartPointB(t_RefPointStringSailScript p_value) { f_StartPointB = p_value; }
    t_RefPointStringSailScript GetEndPointA() const { return f_EndPointA; }
    void SetEndPointA(t_RefPointStringSailScript p_value) { f_EndPointA = p_value; }
    t_RefPointStringSailScript GetEndPointB() const { return f_EndPointB; }
    void SetEndPointB(t_RefPointStringSailScript p_value) { f_EndPointB = p_value; }
    t_liste_RefCurveStringSailScript& Getliste_RefCurveStringSailScript() {
        return f_liste_RefCurveStringSailScript;
    }
    const t_liste_RefCurveStringSailScript& Getliste_RefCurveStringSailScript() const {
        return f_liste_RefCurveStringSailScript;
    }
    t_liste_vect2& GetdensityCurve() { return f_densityCurve; }
    const t_liste_vect2& GetdensityCurve() const { return f_densityCurve; }
    t_liste_polygone_2d& GetdensityCurves() { return f_densityCurves; }
    const t_liste_polygone_2d& GetdensityCurves() const { return f_densityCurves; }
    t_liste_reels& GetdensityCurvesPos() { return f_densityCurvesPos; }
    const t_liste_reels& GetdensityCurvesPos() const { return f_densityCurvesPos; }
    bool GetMultiDensityCurvesMode() const { return f_MultiDensityCurvesMode; }
    void SetMultiDensityCurvesMode(bool p_value) { f_MultiDensityCurvesMode = p_value; }
    int32_t GetNbPassesReel() const { return f_NbPassesReel; }
    void SetNbPassesReel(int32_t p_value) { f_NbPassesReel = p_value; }
    const std::string& GetVariableNbPassesReel() const { return f_VariableNbPassesReel; }
    void SetVariableNbPassesReel(const std::string& p_value) { f_VariableNbPassesReel = p_value; }
    int32_t GetNbPassesRepresentation() const { return f_NbPassesRepresentation; }
    void SetNbPassesRepresentation(int32_t p_value) { f_NbPassesRepresentation = p_value; }
    uint32_t GetFiberColor() const { return f_FiberColor; }
    void SetFiberColor(uint32_t p_value) { f_FiberColor = p_value; }
    const std::string& GetFiberName() const { return f_FiberName; }
    void SetFiberName(const std::string& p_value) { f_FiberName = p_value; }
    float GetFiberDenier() const { return f_FiberDenier; }
    void SetFiberDenier(float p_value) { f_FiberDenier = p_value; }
    int32_t GetFiberId() const { return f_FiberId; }
    void SetFiberId(int32_t p_value) { f_FiberId = p_value; }
    float GetEquivalentModulusLong() const { return f_EquivalentModulusLong; }
    void SetEquivalentModulusLong(float p_value) { f_EquivalentModulusLong = p_value; }
    float GetEquivalentModulusLongTapeFibre1() const { return f_EquivalentModulusLongTapeFibre1; }
    void SetEquivalentModulusLongTapeFibre1(float p_value) { f_EquivalentModulusLongTapeFibre1 = p_value; }
    float GetEquivalentModulusLongTapeFibre2() const { return f_EquivalentModulusLongTapeFibre2; }
    void SetEquivalentModulusLongTapeFibre2(float p_value) { f_EquivalentModulusLongTapeFibre2 = p_value; }
    const std::string& GetNatureTapeFibre1() const { return f_NatureTapeFibre1; }
    void SetNatureTapeFibre1(const std::string& p_value) { f_NatureTapeFibre1 = p_value; }
    const std::string& GetNatureTapeFibre2() const { return f_NatureTapeFibre2; }
    void SetNatureTapeFibre2(const std::string& p_value) { f_NatureTapeFibre2 = p_value; }
    float GetResinWeightRatio() const { return f_ResinWeightRatio; }
    void SetResinWeightRatio(float p_value) { f_ResinWeightRatio = p_value; }
    float GetMinimumWidth() const { return f_MinimumWidth; }
    void SetMinimumWidth(float p_value) { f_MinimumWidth = p_value; }
    bool GetAllowFibreOutsideOutline() const { return f_AllowFibreOutsideOutline; }
    void SetAllowFibreOutsideOutline(bool p_value) { f_AllowFibreOutsideOutline = p_value; }
    const std::string& GetIdentificateur() const { return f_Identificateur; }
    void SetIdentificateur(const std::string& p_value) { f_Identificateur = p_value; }
    int32_t GetHead_NbFibers() const { return f_Head_NbFibers; }
    void SetHead_NbFibers(int32_t p_value) { f_Head_NbFibers = p_value; }
    bool GetHead_FixedSpaceBetweenFibers() const { return f_Head_FixedSpaceBetweenFibers; }
    void SetHead_FixedSpaceBetweenFibers(bool p_value) { f_Head_FixedSpaceBetweenFibers = p_value; }
    float GetHead_SpaceBetweenFibers() const { return f_Head_SpaceBetweenFibers; }
    void SetHead_SpaceBetweenFibers(float p_value) { f_Head_SpaceBetweenFibers = p_value; }
    bool GetIncludePathAtBeginningOfGroup() const { return f_IncludePathAtBeginningOfGroup; }
    void SetIncludePathAtBeginningOfGroup(bool p_value) { f_IncludePathAtBeginningOfGroup = p_value; }
    bool GetIncludePathAtEndOfGroup() const { return f_IncludePathAtEndOfGroup; }
    void SetIncludePathAtEndOfGroup(bool p_value) { f_IncludePathAtEndOfGroup = p_value; }
    bool GetGeodesikFibrePasses() const { return f_GeodesikFibrePasses; }
    void SetGeodesikFibrePasses(bool p_value) { f_GeodesikFibrePasses = p_value; }
    bool GetIsConstructionLine() const { return f_IsConstructionLine; }
    void SetIsConstructionLine(bool p_value) { f_IsConstructionLine = p_value; }
    bool GetPlotOnPatches() const { return f_PlotOnPatches; }
    void SetPlotOnPatches(bool p_value) { f_PlotOnPatches = p_value; }
    bool GetScrim() const { return f_Scrim; }
    void SetScrim(bool p_value) { f_Scrim = p_value; }
    int32_t GetScrimMode() const { return f_ScrimMode; }
    void SetScrimMode(int32_t p_value) { f_ScrimMode = p_value; }
    bool GetUseShapeCurvesLimitedToZoneOutline() const { return f_UseShapeCurvesLimitedToZoneOutline; }
    void SetUseShapeCurvesLimitedToZoneOutline(bool p_value) {
        f_UseShapeCurvesLimitedToZoneOutline = p_value;
    }
    bool GetOffsetPathOnSailOutline() const { return f_OffsetPathOnSailOutline; }
    void SetOffsetPathOnSailOutline(bool p_value) { f_OffsetPathOnSailOutline = p_value; }
    bool GetIsScriptSangles() const { return f_IsScriptSangles; }
    void SetIsScriptSangles(bool p_value) { f_IsScriptSangles = p_value; }
    const std::string& GetSanglesGroupeTissu() const { return f_SanglesGroupeTissu; }
    void SetSanglesGroupeTissu(const std::string& p_value) { f_SanglesGroupeTissu = p_value; }
    bool GetSanglesSurCoutures() const { return f_SanglesSurCoutures; }
    void SetSanglesSurCoutures(bool p_value) { f_SanglesSurCoutures = p_value; }
    float GetLargeurSangle() const { return f_LargeurSangle; }
    void SetLargeurSangle(float p_value) { f_LargeurSangle = p_value; }
    const std::string& GetVariableLargeurSangle() const { return f_VariableLargeurSangle; }
    void SetVariableLargeurSangle(const std::string& p_value) { f_VariableLargeurSangle = p_value; }
    int32_t GetQteExportSangle() const { return f_QteExportSangle; }
    void SetQteExportSangle(int32_t p_value) { f_QteExportSangle = p_value; }
    int32_t GetModeOddEven() const { return f_ModeOddEven; }
    void SetModeOddEven(int32_t p_value) { f_ModeOddEven = p_value; }
    t_FibreList& GetFibreList() { return f_FibreList; }
    const t_FibreList& GetFibreList() const { return f_FibreList; }
    bool GetJellyFish() const { return f_JellyFish; }
    void SetJellyFish(bool p_value) { f_JellyFish = p_value; }
    int32_t GetJellyfishAttachToType() const { return f_JellyfishAttachToType; }
    void SetJellyfishAttachToType(int32_t p_value) { f_JellyfishAttachToType = p_value; }
    int32_t GetJellyfishAttachToIndex() const { return f_JellyfishAttachToIndex; }
    void SetJellyfishAttachToIndex(int32_t p_value) { f_JellyfishAttachToIndex = p_value; }
    float GetJellyfishAttachToPos() const { return f_JellyfishAttachToPos; }
    void SetJellyfishAttachToPos(float p_value) { f_JellyfishAttachToPos = p_value; }
    float GetJellyfishDiameter() const { return f_JellyfishDiameter; }
    void SetJellyfishDiameter(float p_value) { f_JellyfishDiameter = p_value; }
    float GetJellyfishDiameter2() const { return f_JellyfishDiameter2; }
    void SetJellyfishDiameter2(float p_value) { f_JellyfishDiameter2 = p_value; }
    float GetJellyfishLongueurLatteRef() const { return f_JellyfishLongueurLatteRef; }
    void SetJellyfishLongueurLatteRef(float p_value) { f_JellyfishLongueurLatteRef = p_value; }
    float GetJellyfishAngleIni() const { return f_JellyfishAngleIni; }
    void SetJellyfishAngleIni(float p_value) { f_JellyfishAngleIni = p_value; }
    float GetJellyfishAngleFin() const { return f_JellyfishAngleFin; }
    void SetJellyfishAngleFin(float p_value) { f_JellyfishAngleFin = p_value; }
    bool GetJellyfishAutoAlignOnSailOutline() const { return f_JellyfishAutoAlignOnSailOutline; }
    void SetJellyfishAutoAlignOnSailOutline(bool p_value) { f_JellyfishAutoAlignOnSailOutline = p_value; }
    int32_t GettapeScriptMode() const { return f_tapeScriptMode; }
    void SettapeScriptMode(int32_t p_value) { f_tapeScriptMode = p_value; }
    float GettapeWidth() const { return f_tapeWidth; }
    void SettapeWidth(float p_value) { f_tapeWidth = p_value; }
    float GettapeEndAngle() const { return f_tapeEndAngle; }
    void SettapeEndAngle(float p_value) { f_tapeEndAngle = p_value; }
    float GettapeEndSeuilFlecheDouglasPeucker() const { return f_tapeEndSeuilFlecheDouglasPeucker; }
    void SettapeEndSeuilFlecheDouglasPeucker(float p_value) { f_tapeEndSeuilFlecheDouglasPeucker = p_value; }
    float GettapeMinLength() const { return f_tapeMinLength; }
    void SettapeMinLength(float p_value) { f_tapeMinLength = p_value; }
    float GettapeOverlap() const { return f_tapeOverlap; }
    void SettapeOverlap(float p_value) { f_tapeOverlap = p_value; }
    float GettapeOffset() const { return f_tapeOffset; }
    void SettapeOffset(float p_value) { f_tapeOffset = p_value; }
    t_liste_liste_reels& GettapeDensities() { return f_tapeDensities; }
    const t_liste_liste_reels& GettapeDensities() const { return f_tapeDensities; }
    t_liste_reels& GettapeDensitiesPos() { return f_tapeDensitiesPos; }
    const t_liste_reels& GettapeDensitiesPos() const { return f_tapeDensitiesPos; }
    t_liste_indice& GettapeDensitiesMode() { return f_tapeDensitiesMode; }
    const t_liste_indice& GettapeDensitiesMode() const { return f_tapeDensitiesMode; }
    float GettapeScarfOverlap() const { return f_tapeScarfOverlap; }
    void SettapeScarfOverlap(float p_value) { f_tapeScarfOverlap = p_value; }
    float GettapeScarfOffset() const { return f_tapeScarfOffset; }
    void SettapeScarfOffset(float p_value) { f_tapeScarfOffset = p_value; }
    int32_t GettapeScarfMode() const { return f_tapeScarfMode; }
    void SettapeScarfMode(int32_t p_value) { f_tapeScarfMode = p_value; }
    int32_t GettapeLayerIndex() const { return f_tapeLayerIndex; }
    void SettapeLayerIndex(int32_t p_value) { f_tapeLayerIndex = p_value; }
    const std::string& GettapeLayerID() const { return f_tapeLayerID; }
    void SettapeLayerID(const std::string& p_value) { f_tapeLayerID = p_value; }
    float GettapeConnexionThreshold() const { return f_tapeConnexionThreshold; }
    void SettapeConnexionThreshold(float p_value) { f_tapeConnexionThreshold = p_value; }
    int32_t GettapeNbPathMax() const { return f_tapeNbPathMax; }
    void SettapeNbPathMax(int32_t p_value) { f_tapeNbPathMax = p_value; }
    bool GettapeOptimiseCnx() const { return f_tapeOptimiseCnx; }
    void SettapeOptimiseCnx(bool p_value) { f_tapeOptimiseCnx = p_value; }
    int32_t GettapeKeepPasses() const { return f_tapeKeepPasses; }
    void SettapeKeepPasses(int32_t p_value) { f_tapeKeepPasses = p_value; }
    bool GettapeAdjustToZoneOutline() const { return f_tapeAdjustToZoneOutline; }
    void SettapeAdjustToZoneOutline(bool p_value) { f_tapeAdjustToZoneOutline = p_value; }
    t_vect4 GettapeZoneOutlineMargins() const { return f_tapeZoneOutlineMargins; }
    void SettapeZoneOutlineMargins(t_vect4 p_value) { f_tapeZoneOutlineMargins = p_value; }
    float GettapeGlobalOutlineMargin() const { return f_tapeGlobalOutlineMargin; }
    void SettapeGlobalOutlineMargin(float p_value) { f_tapeGlobalOutlineMargin = p_value; }
    float GettapeRosettePositionSurCourbe() const { return f_tapeRosettePositionSurCourbe; }
    void SettapeRosettePositionSurCourbe(float p_value) { f_tapeRosettePositionSurCourbe = p_value; }
    int32_t GettapeRosettePositionSurCourbeMode() const { return f_tapeRosettePositionSurCourbeMode; }
    void SettapeRosettePositionSurCourbeMode(int32_t p_value) {
        f_tapeRosettePositionSurCourbeMode = p_value;
    }
    float GettapeRosetteAngleIni() const { return f_tapeRosetteAngleIni; }
    void SettapeRosetteAngleIni(float p_value) { f_tapeRosetteAngleIni = p_value; }
    float GettapeRosetteAngleFin() const { return f_tapeRosetteAngleFin; }
    void SettapeRosetteAngleFin(float p_value) { f_tapeRosetteAngleFin = p_value; }
    float GettapeRosetteRadius() const { return f_tapeRosetteRadius; }
    void SettapeRosetteRadius(float p_value) { f_tapeRosetteRadius = p_value; }
    float GettapeRosetteExcentricity() const { return f_tapeRosetteExcentricity; }
    void SettapeRosetteExcentricity(float p_value) { f_tapeRosetteExcentricity = p_value; }
    float GettapeRosetteOffset() const { return f_tapeRosetteOffset; }
    void SettapeRosetteOffset(float p_value) { f_tapeRosetteOffset = p_value; }
    bool GettapeRosetteAutoAlignOnSailOutline() const { return f_tapeRosetteAutoAlignOnSailOutline; }
    void SettapeRosetteAutoAlignOnSailOutline(bool p_value) { f_tapeRosetteAutoAlignOnSailOutline = p_value; }
    bool GettapeRosetteAutoAdjustDensity() const { return f_tapeRosetteAutoAdjustDensity; }
    void SettapeRosetteAutoAdjustDensity(bool p_value) { f_tapeRosetteAutoAdjustDensity = p_value; }
    float GettapeRosetteRayonFctLongueurLatte() const { return f_tapeRosetteRayonFctLongueurLatte; }
    void SettapeRosetteRayonFctLongueurLatte(float p_value) { f_tapeRosetteRayonFctLongueurLatte = p_value; }
    float GettapeRosetteLongueurLatteRef() const { return f_tapeRosetteLongueurLatteRef; }
    void SettapeRosetteLongueurLatteRef(float p_value) { f_tapeRosetteLongueurLatteRef = p_value; }
    int32_t GettapeAttachToType() const { return f_tapeAttachToType; }
    void SettapeAttachToType(int32_t p_value) { f_tapeAttachToType = p_value; }
    int32_t GettapeAttachToIndex() const { return f_tapeAttachToIndex; }
    void SettapeAttachToIndex(int32_t p_value) { f_tapeAttachToIndex = p_value; }
    float GettapeAttachToPos() const { return f_tapeAttachToPos; }
    void SettapeAttachToPos(float p_value) { f_tapeAttachToPos = p_value; }
    float GettapeAttachToPos2() const { return f_tapeAttachToPos2; }
    void SettapeAttachToPos2(float p_value) { f_tapeAttachToPos2 = p_value; }
    float GettapeDegressionRadius() const { return f_tapeDegressionRadius; }
    void SettapeDegressionRadius(float p_value) { f_tapeDegressionRadius = p_value; }
    float GettapeDegressionFactor() const { return f_tapeDegressionFactor; }
    void SettapeDegressionFactor(float p_value) { f_tapeDegressionFactor = p_value; }
    float GettapeDegressionRandomNess() const { return f_tapeDegressionRandomNess; }
    void SettapeDegressionRandomNess(float p_value) { f_tapeDegressionRandomNess = p_value; }
    bool GettapeLightSkin() const { return f_tapeLightSkin; }
    void SettapeLightSkin(bool p_value) { f_tapeLightSkin = p_value; }
    float GettapeLightSkinFactor1() const { return f_tapeLightSkinFactor1; }
    void SettapeLightSkinFactor1(float p_value) { f_tapeLightSkinFactor1 = p_value; }
    float GettapeLightSkinFactor2() const { return f_tapeLightSkinFactor2; }
    void SettapeLightSkinFactor2(float p_value) { f_tapeLightSkinFactor2 = p_value; }
    const std::string& GettapeDebug() const { return f_tapeDebug; }
    void SettapeDebug(const std::string& p_value) { f_tapeDebug = p_value; }
    const std::string& GetOutput_FibreIdent() const { return f_Output_FibreIdent; }
    void SetOutput_FibreIdent(const std::string& p_value) { f_Output_FibreIdent = p_value; }
    int32_t GetOutput_FibreNumberPerPass() const { return f_Output_FibreNumberPerPass; }
    void SetOutput_FibreNumberPerPass(int32_t p_value) { f_Output_FibreNumberPerPass = p_value; }
    float GetOutput_FibreAverageDenier() const { return f_Output_FibreAverageDenier; }
    void SetOutput_FibreAverageDenier(float p_value) { f_Output_FibreAverageDenier = p_value; }
    float GetOutput_TotalPassLength() const { return f_Output_TotalPassLength; }
    void SetOutput_TotalPassLength(float p_value) { f_Output_TotalPassLength = p_value; }
    float GetOutput_TotalFibreLength() const { return f_Output_TotalFibreLength; }
    void SetOutput_TotalFibreLength(float p_value) { f_Output_TotalFibreLength = p_value; }
    int32_t GetOutputTapeQtyCote0Percent() const { return f_OutputTapeQtyCote0Percent; }
    void SetOutputTapeQtyCote0Percent(int32_t p_value) { f_OutputTapeQtyCote0Percent = p_value; }
    int32_t GetOutputTapeQtyCote100Percent() const { return f_OutputTapeQtyCote100Percent; }
    void SetOutputTapeQtyCote100Percent(int32_t p_value) { f_OutputTapeQtyCote100Percent = p_value; }
    t_vect3 GetOutputTapePtConvergenceCote0Percent() const { return f_OutputTapePtConvergenceCote0Percent; }
    void SetOutputTapePtConvergenceCote0Percent(t_vect3 p_value) {
        f_OutputTapePtConvergenceCote0Percent = p_value;
    }
    t_vect3 GetOutputTapePtConvergenceCote100Percent() const {
        return f_OutputTapePtConvergenceCote100Percent;
    }
    void SetOutputTapePtConvergenceCote100Percent(t_vect3 p_value) {
        f_OutputTapePtConvergenceCote100Percent = p_value;
    }
    bool GetscriptVisible3D() const { return f_scriptVisible3D; }
    void SetscriptVisible3D(bool p_value) { f_scriptVisible3D = p_value; }
    t_vect10 GettapeMechProperties() const { return f_tapeMechProperties; }
    void SettapeMechProperties(t_vect10 p_value) { f_tapeMechProperties = p_value; }

    // ---- fields, in their order; Reset gives the starting values ----
    bool f_Active = true; // not stored
    t_RefPointStringSailScript f_StartPointA;
    t_RefPointStringSailScript f_StartPointB;
    t_RefPointStringSailScript f_EndPointA;
    t_RefPointStringSailScript f_EndPointB;
    t_liste_RefCurveStringSailScript f_liste_RefCurveStringSailScript;
    // Points (rank of a pass in the group from 0 to 1, relative density there).
    t_liste_vect2 f_densityCurve;
    t_liste_polygone_2d f_densityCurves;
    // The position of each of f_densityCurves along the passes, 0 at side A, 1 at side B.
    t_liste_reels f_densityCurvesPos;
    bool f_MultiDensityCurvesMode = false;
    int32_t f_NbPassesReel = 20;
    std::string f_VariableNbPassesReel;
    int32_t f_NbPassesRepresentation = 10;
    uint32_t f_FiberColor = 0; // red in the low byte
    std::string f_FiberName;
    float f_FiberDenier = 0.0f;
    int32_t f_FiberId = -1;
    float f_EquivalentModulusLong = 0.0f;
    float f_EquivalentModulusLongTapeFibre1 = 0.0f;
    float f_EquivalentModulusLongTapeFibre2 = 0.0f;
    std::string f_NatureTapeFibre1 = "N/A";
    std::string f_NatureTapeFibre2 = "N/A";
    float f_ResinWeightRatio = 0.0f;
    float f_MinimumWidth = -1.0f;
    bool f_AllowFibreOutsideOutline = false;
    std::string f_Identificateur;
    int32_t f_Head_NbFibers = 1; // 0: the fibres of the mix
    bool f_Head_FixedSpaceBetweenFibers = true;
    float f_Head_SpaceBetweenFibers = 0.01f;
    bool f_IncludePathAtBeginningOfGroup = true;
    bool f_IncludePathAtEndOfGroup = true;
    bool f_GeodesikFibrePasses = false;
    bool f_IsConstructionLine = false;
    bool f_PlotOnPatches = false;
    bool f_Scrim = false;
    int32_t f_ScrimMode = 0;
    bool f_UseShapeCurvesLimitedToZoneOutline = false;
    bool f_OffsetPathOnSailOutline = true;
    bool f_IsScriptSangles = false;
    std::string f_SanglesGroupeTissu;
    bool f_SanglesSurCoutures = false;
    float f_LargeurSangle = 0.02f;
    std::string f_VariableLargeurSangle;
    int32_t f_QteExportSangle = 2;
    int32_t f_ModeOddEven = 0;
    t_FibreList f_FibreList;
    bool f_JellyFish = false;
    int32_t f_JellyfishAttachToType = -1;
    int32_t f_JellyfishAttachToIndex = -1;
    float f_JellyfishAttachToPos = 0.0f;
    float f_JellyfishDiameter = 0.0f;
    float f_JellyfishDiameter2 = -1.0f;
    float f_JellyfishLongueurLatteRef = 0.0f;
    float f_JellyfishAngleIni = 0.0f;
    float f_JellyfishAngleFin = kTwoPiSingle;
    bool f_JellyfishAutoAlignOnSailOutline = false;
    int32_t f_tapeScriptMode = -1; // above 0: the script lays tapes
    float f_tapeWidth = 0.1f;
    float f_tapeEndAngle = 0.09f;
    float f_tapeEndSeuilFlecheDouglasPeucker = -1.0f;
    float f_tapeMinLength = 0.1f;
    float f_tapeOverlap = 0.0f;
    float f_tapeOffset = 0.0f;
    t_liste_liste_reels f_tapeDensities;
    t_liste_reels f_tapeDensitiesPos;
    t_liste_indice f_tapeDensitiesMode;
    float f_tapeScarfOverlap = 0.0f;
    float f_tapeScarfOffset = 0.0f;
    int32_t f_tapeScarfMode = 0;
    int32_t f_tapeLayerIndex = 0;
    std::string f_tapeLayerID;
    float f_tapeConnexionThreshold = 0.1f;
    int32_t f_tapeNbPathMax = -1;
    bool f_tapeOptimiseCnx = true;
    int32_t f_tapeKeepPasses = 0;
    bool f_tapeAdjustToZoneOutline = true;
    t_vect4 f_tapeZoneOutlineMargins{};
    float f_tapeGlobalOutlineMargin = 0.0f;
    float f_tapeRosettePositionSurCourbe = 0.5f;
    int32_t f_tapeRosettePositionSurCourbeMode = 1;
    float f_tapeRosetteAngleIni = 0.0f;
    float f_tapeRosetteAngleFin = kTwoPiSingle;
    float f_tapeRosetteRadius = 0.1f;
    float f_tapeRosetteExcentricity = 0.0f;
    float f_tapeRosetteOffset = 0.0f;
    bool f_tapeRosetteAutoAlignOnSailOutline = false;
    bool f_tapeRosetteAutoAdjustDensity = false;
    float f_tapeRosetteRayonFctLongueurLatte = 0.0f;
    float f_tapeRosetteLongueurLatteRef = 0.0f;
    int32_t f_tapeAttachToType = -1;
    int32_t f_tapeAttachToIndex = -1;
    float f_tapeAttachToPos = 0.0f;
    float f_tapeAttachToPos2 = 1.0f;
    float f_tapeDegressionRadius = 0.0f;
    float f_tapeDegressionFactor = 0.0f;
    float f_tapeDegressionRandomNess = 0.0f;
    bool f_tapeLightSkin = false;
    float f_tapeLightSkinFactor1 = 0.39f;
    float f_tapeLightSkinFactor2 = 0.39f;
    std::string f_tapeDebug; // not stored
    // Results of a layout; not stored, and left alone by Reset.
    std::string f_Output_FibreIdent;
    int32_t f_Output_FibreNumberPerPass = 0;
    float f_Output_FibreAverageDenier = 0.0f;
    float f_Output_TotalPassLength = 0.0f;
    float f_Output_TotalFibreLength = 0.0f;
    int32_t f_OutputTapeQtyCote0Percent = 0;
    int32_t f_OutputTapeQtyCote100Percent = 0;
    t_vect3 f_OutputTapePtConvergenceCote0Percent{};
    t_vect3 f_OutputTapePtConvergenceCote100Percent{};
    bool f_scriptVisible3D = true;   // not stored
    t_vect10 f_tapeMechProperties{}; // not stored
};

// The string-sail scripts of a zone, in order. A zone's list owns its scripts; a gathering list
// (scripts collected over a zone tree, or named by the passes a layout made) only points at
// scripts that lists of zones own, and never frees them.
class t_liste_ScriptStringSail {
public:
    enum class Ownership { Owns, Gathers };

    explicit t_liste_ScriptStringSail(Ownership p_ownership = Ownership::Owns) : f_ownership(p_ownership) {}
    t_liste_ScriptStringSail(const t_liste_ScriptStringSail&) = delete;
    t_liste_ScriptStringSail& operator=(const t_liste_ScriptStringSail&) = delete;
    ~t_liste_ScriptStringSail();

    bool GetOwnsScripts() const { return f_ownership == Ownership::Owns; }
    int32_t GetCount() const { return static_cast<int32_t>(f_scripts.size()); }
    // Script i, still the list's; EListError outside the list.
    t_ScriptStringSail* get_ScriptStringSail(int32_t p_indice) const;

    // Appends to an owning list, which takes the script.
    void ajouter(std::unique_ptr<t_ScriptStringSail> p_script);
    // Appends to a gathering list, which leaves the script to its owner.
    void ajouter(t_ScriptStringSail* p_script);
    // Removes script i, freeing it when the list owns it; EListError outside the list.
    void SupprimerScript(int32_t p_indice);
    // Removes every script, last first, freeing them when the list owns them.
    void vider();
    // Removes every script, last first, without freeing any: an owning list hands them over.
    std::vector<std::unique_ptr<t_ScriptStringSail>> viderSansDetruire();

    // Nothing at a stamp of 16052004 or earlier, where the list is left as it is. Otherwise the
    // list is emptied and filled from a count and the records; a damaged record raises EReadError
    // and leaves the list empty.
    void Lire_Stream(TStream& p_stream, const t_chaine8& p_version);
    // Nothing at a stamp of 16052004 or earlier; else the count and every record.
    void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const;

private:
    struct Entry {
        t_ScriptStringSail* script;
        std::unique_ptr<t_ScriptStringSail> owned; // null in a gathering list
    };
    Ownership f_ownership;
    std::vector<Entry> f_scripts;
};

// One fibre product of a catalogue.
class t_itemCatalogueFibre {
public:
    // The name, followed by density, two moduli and tenacity with one decimal and their units
    // when any of them is above 0.001.
    std::string RetourneLigneCombo() const;

    std::string f_FibreName;
    float f_Density = 0.0f;  // g/cm3
    float f_Modulus1 = 0.0f; // g/den
    float f_Modulus2 = 0.0f; // GPa
    float f_Tenacity = 0.0f; // gF/den
    float f_Elongation_at_break = 0.0f;
    float f_UVResist = 0.0f;
    float f_Flex_loss = 0.0f;
    // The available pairs (denier, resin ratio).
    t_liste_vect2 f_ListDenierAndResinRatioAvailable;
};

class t_CatalogueFibre : public TOwnedList<t_itemCatalogueFibre> {
public:
    // Item i; null outside the catalogue.
    t_itemCatalogueFibre* get_element(int32_t p_indice) const;
    // Frees item i; nothing outside the catalogue.
    void supprimer(int32_t p_indice);
    void vider() { Clear(); }
    // The display line of every item, in order, in the catalogue's own display list.
    TStringList& GetListeFibreAffichage();

private:
    TStringList f_listeFibreAffichage;
};

// The layer number written after the first "|" of a tape layer identifier; -1 without "|" or
// when what follows is not a decimal integer.
int32_t GetTapeLayerNumber(std::string_view p_text);

} // namespace tv
