// The measurement-sheet base: what every sheet kind (boat, mainsail, genoa, spinnakers,
// asymmetric, gaff sail) shares: its sail order-form values, its stored XML form inside the
// project, and the spreadsheet-variable protocol.
//
// Stored form: an Int64 byte count and a string list (Windows-1252, CR LF) holding an XML document
// whose root's children are "info" elements with the attributes "name" and "data". A sheet keeps
// the bytes it was read from and writes them again while its own writer still gives the text it
// gave when the project finished reading, so a sheet nobody changed is kept byte for byte.
#pragma once

#include "boat/project/measurement_sheet.h"
#include "boat/sail/sail_edges_measurements.h"
#include "curves/polygone_3d.h"
#include "curves/triangle_tools.h"
#include "foundation/listes.h"
#include "platform/string_list.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace pugi {
class xml_node;
}

namespace tv {

class t_SailSpec;
class t_ListeSailSpec;
class t_AppProject;
class t_AppForm;

// A spreadsheet value: an integer, a number or a text. A text marked single-byte goes to the
// spreadsheet through the Windows-1252 code page.
struct SheetVariableValue {
    std::variant<int32_t, double, std::string> value = std::string();
    bool singleByte = false;

    static SheetVariableValue Integer(int32_t p_value) { return {p_value, false}; }
    static SheetVariableValue Number(double p_value) { return {p_value, false}; }
    // A single-byte text (its characters outside the code page become the code page's
    // substitute) or, with p_unicode, the text as it is.
    static SheetVariableValue Text(const std::string& p_text, bool p_unicode = false);
    bool IsText() const { return std::holds_alternative<std::string>(value); }
    const std::string& GetText() const { return std::get<std::string>(value); }
    friend bool operator==(const SheetVariableValue&, const SheetVariableValue&) = default;
};

// The boat's values MAJInfoPositionnementGeometry hands a sail sheet, by the names of its
// parameters; the two faces are the caller's.
struct SheetBoatValues {
    float BASRoof = 0;
    float RoofHeight = 0;
    float MastRakeDegre = 0;
    float I = 0;
    float J = 0;
    float MastWidth = 0;
    float I2 = 0;
    float J2 = 0;
    const t_polygone_3d* poly3dFaceAvantMat = nullptr;
    const t_polygone_3d* poly3dFaceArriereMat = nullptr;
    float I1 = 0;
    float J1 = 0;
    float WaterlineToDeckAtMastPos = 0;
    float WaterlineToDeckAtForestayPos = 0;
    float WaterlineToDeckAtInnerstayPos = 0;
    float WaterlineToDeckAtBowspritPos = 0;
    float WaterlineToDeckAtStern = 0;
    float MastBend = 0;
    float MastBendPos = 0;
    float ChainPlatesDistance = 0;

    // The stay a sail sets on (0 the forestay, 1 the inner stay, 2 the bowsprit): its height on the
    // mast, its distance forward of the mast and the deck's height above the waterline at its foot.
    struct Stay {
        float I;
        float J;
        float WaterlineToDeck;
    };
    Stay StayOf(int32_t p_attachment) const {
        if (p_attachment == 1)
            return {I1, J1, WaterlineToDeckAtInnerstayPos};
        if (p_attachment == 2)
            return {I2, J2, WaterlineToDeckAtBowspritPos};
        return {I, J, WaterlineToDeckAtForestayPos};
    }
};

// The edge targets every kind's getSailEdgesMeasurements starts from.
extern const t_sailEdgesMeasurements DefaultSailEdgesMeasurements;

// Today as the program's date (a whole day count), in local time.
double sheet_today();

// The date of a sheet's text that is no date.
inline constexpr std::string_view kSheetFallbackDate = "31/12/1999";
// An order-form value index above this makes a stored sheet unreadable: no real
// order form comes near it, and a hostile file must not grow the value lists without bound.
inline constexpr int64_t kMaxSailSpecValueIndex = 100000;

class t_PriseCotesOD : public IMeasurementSheet {
public:
    t_PriseCotesOD();
    ~t_PriseCotesOD() override;
    t_PriseCotesOD(const t_PriseCotesOD&) = delete;
    t_PriseCotesOD& operator=(const t_PriseCotesOD&) = delete;

    // ---- virtual operations, in slot order --------------------------------------------------
    // The virtual constructor: a new empty sheet of the same kind.
    virtual std::unique_ptr<t_PriseCotesOD> create() const = 0;
    // "dd/MM/yyyy"; a text that is no date gives 31/12/1999.
    virtual double TextToDate(const std::string& p_text) const;
    virtual bool get_adjustForTargetParameter() const { return false; }
    virtual bool getEstimatedMeasurements() const { return false; }
    virtual float GetTargetParameterValue() const { return 0; }
    virtual float GetTargetVarToModify() const { return 0; }
    virtual void SetTargetVarToModify(float /*Value*/) {}
    virtual int32_t GetTargetType() const { return 0; }
    virtual float GetTargetSeuil() const { return 0.001f; }
    virtual void LoadFromNodeXML(const pugi::xml_node& p_Node) = 0;
    virtual void SaveToNodeXML(pugi::xml_node& p_Node) const = 0;
    virtual std::string StrTypePC() const = 0;
    virtual void SaveToDES(const std::string& p_ident, TStringList& p_stringList) const = 0;
    virtual void SaveInfoComplementaires(TStringList& p_dest) const = 0;
    virtual bool getIsBoatMeasurement() const = 0;
    virtual t_sailEdgesMeasurements getSailEdgesMeasurements() const = 0;
    // The order form of the list (a t_ListeSailSpec behind the seam) whose name equals the
    // sail-type text exactly; nil when there is none.
    void InitWithListeSailSpec(const ISailSpecList* p_ListeSailSpec, bool p_newPC) override;
    // The boat values the kind places its sail by, kept through KeepBoatValues.
    void MAJInfoPositionnementGeometry(float p_BASRoof, float p_RoofHeight, float p_MastRakeDegre, float p_I,
                                       float p_J, float p_MastWidth, float p_I2, float p_J2,
                                       const t_polygone_3d& p_poly3dFaceAvantMat,
                                       const t_polygone_3d& p_poly3dFaceArriereMat, float p_I1, float p_J1,
                                       float p_WaterlineToDeckAtMastPos, float p_WaterlineToDeckAtForestayPos,
                                       float p_WaterlineToDeckAtInnerstayPos,
                                       float p_WaterlineToDeckAtBowspritPos, float p_WaterlineToDeckAtStern,
                                       float p_MastBend, float p_MastBendPos, float p_ChainPlatesDistance);
    virtual void raz() = 0;
    // The shared part; kinds copy their own fields after it when the source is of their kind.
    virtual void TransfererFrom(const t_PriseCotesOD& p_source);
    // A new sheet of the same kind (create, then TransfererFrom); the caller owns it.
    std::unique_ptr<IMeasurementSheet> GetCopie() const override;
    virtual bool IsValid(std::string& p_errors) const = 0;
    virtual void FillListeExcelVarsPriseCotes(TStringList& /*p_stringList*/) const {}
    virtual SheetVariableValue GetExcelVarsPriseCotesValue(int32_t /*p_indexVar*/) const { return {}; }
    virtual void FillWithAppProject(t_AppProject* /*p_AppProject*/, const t_AppForm* /*p_AppForm*/,
                                    const t_AppForm* /*p_AppForm2*/) {}
    virtual void SetAnglesTetiere(float /*p_angleDeg*/, float /*p_twistDeg*/) {}
    virtual void AjouteAuCommentaire(const TStringList& /*p_commentairesAdditionnels*/) {}

    // ---- the seam -----------------------------------------------------------------------------
    // An Int64 byte count and the string list of the XML text. A text that is no readable sheet
    // raises EStoredSheetUnreadable after its bytes; a count past the end raises EReadError.
    void LoadFromStream(TStream& p_stream) override;
    void SaveToStream(TStream& p_stream) const override;
    void KeepStoredForm() override;

    // ---- non-virtual operations ---------------------------------------------------------------
    // Appends the message, after "; " when the text is not empty.
    static void AddErrorMessage(std::string& p_errors, const std::string& p_errorMsg);
    // "SailSpecValue_" + index + "_" + anything: value index := the data (the lists grown with
    // empty values and false flags). Other names are ignored. An index that is no whole number
    // or is above kMaxSailSpecValueIndex raises EConvertError.
    void LoadSailSpecValue(const std::string& p_nomAttribut, const std::string& p_valeurAttribut);
    void SaveSailSpecValuesToNodeXML(pugi::xml_node& p_Node) const;
    bool SailSpecValuesValid(std::string& p_errors) const;
    static int32_t GetExcelVarsGeneralNb() { return 4; }
    SheetVariableValue GetExcelVarsGeneralValue(int32_t p_indexVar) const;
    int32_t GetExcelVarsPriseCotesNb() const;
    // The general variables, the kind's own, then the order-form values.
    SheetVariableValue GetExcelVarsValue(int32_t p_indexVar) const;
    static pugi::xml_node AddInfoNodeXML(pugi::xml_node& p_Node, const std::string& p_name);

    // The stored form's XML text, as the sheet writes it now.
    std::string GetXMLText() const;

    // ---- properties ---------------------------------------------------------------------------
    bool IsCotesAgent() const { return f_IsCotesAgent; }
    int32_t idBateau() const { return f_idBateau; }
    const t_SailSpec* SailSpec() const { return f_SailSpec; }
    const TStringList& SailSpecValues() const { return f_SailSpecValues; }
    const t_liste_Boolean& SailSpecParamsVisible() const { return f_SailSpecParamsVisible; }
    const std::string& typeVoile() const { return f_typeVoile; }
    bool UseTriangleVoileForCalculation() const { return f_UseTriangleVoileForCalculation; }
    const t_triangle& TriangleVoile() const { return f_TriangleVoile; }
    const std::string& identificateur() const { return f_identificateur; }
    const std::string& GeneralVar_UserName() const { return f_GeneralVar_UserName; }
    const std::string& GeneralVar_UserEmail() const { return f_GeneralVar_UserEmail; }
    bool AdjustForTargetParameter() const { return get_adjustForTargetParameter(); }
    float TargetParameterValue() const { return GetTargetParameterValue(); }
    float TargetVarToModify() const { return GetTargetVarToModify(); }
    int32_t TargetType() const { return GetTargetType(); }
    float TargetSeuil() const { return GetTargetSeuil(); }
    bool IsBoatMeasurement() const { return getIsBoatMeasurement(); }
    t_sailEdgesMeasurements SailEdgesMeasurements() const { return getSailEdgesMeasurements(); }
    bool EstimatedMeasurements() const { return getEstimatedMeasurements(); }
    // Appends one value and its (false) visibility flag.
    void AddSailSpecValue(const std::string& p_value);

    // Fields, in declaration order (f_idVoile and f_identificateur are the seam's).
    bool f_IsCotesAgent = false;
    int32_t f_idBateau = 0;
    const t_SailSpec* f_SailSpec = nullptr;
    TStringList f_SailSpecValues;
    t_liste_Boolean f_SailSpecParamsVisible;
    std::string f_GeneralVar_UserName;
    std::string f_GeneralVar_UserEmail;
    bool f_UseTriangleVoileForCalculation = false;
    t_triangle f_TriangleVoile;

protected:
    // What MAJInfoPositionnementGeometry hands over: nothing is kept unless the kind says so.
    virtual void KeepBoatValues(const SheetBoatValues& /*p_boat*/) {}
    // The end of every kind's IsValid: when the kind's own checks passed (p_ownErrors empty) the
    // order-form values are checked too; what failed is appended to p_errors as one message.
    // True only when everything passed.
    bool ConcludeValidity(std::string p_ownErrors, std::string& p_errors) const;

    // Set by each kind's constructor.
    std::string f_typeVoile;

private:
    // The bytes read (count and list) and the text the writer gave when the reading ended.
    std::vector<uint8_t> f_storedBytes;
    std::string f_storedForm;
};

// The project's sheets: t_ListePriseCotesOD of the seam.
} // namespace tv
