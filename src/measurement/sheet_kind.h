// What every sheet kind does alike, once, through its field table (Sheet::Table()): the new sheet
// of its kind, the XML form, the copy from a sheet of its kind, the boat values it keeps, its
// spreadsheet variables, the comment lines appended and its two flags.
#pragma once

#include "measurement/prise_cotes.h"
#include "measurement/sheet_fields.h"
#include "measurement/sheet_variables.h"
#include "platform/string_list.h"

#include <cstdint>
#include <memory>

namespace tv {

template <class Sheet> class SheetKind : public t_PriseCotesOD {
public:
    std::unique_ptr<t_PriseCotesOD> create() const override { return std::make_unique<Sheet>(); }

    void LoadFromNodeXML(const pugi::xml_node& p_Node) override {
        load_sheet_xml(self(), Sheet::Table().stored, p_Node);
    }
    void SaveToNodeXML(pugi::xml_node& p_Node) const override {
        save_sheet_xml(self(), Sheet::Table().stored, p_Node);
    }
    // The shared part, then, from a sheet of the same kind, every field of the table.
    void TransfererFrom(const t_PriseCotesOD& p_source) override {
        t_PriseCotesOD::TransfererFrom(p_source);
        const auto* source = dynamic_cast<const Sheet*>(&p_source);
        if (source && source != this)
            copy_sheet_fields(self(), *source, Sheet::Table());
    }
    bool getIsBoatMeasurement() const override { return self().f_ISBOATMEASUREMENT == 1; }
    bool getEstimatedMeasurements() const override { return self().f_ModeIJPE == 1; }
    void FillListeExcelVarsPriseCotes(TStringList& p_stringList) const override {
        fill_sheet_variable_names(Sheet::Table().variables, p_stringList);
    }
    SheetVariableValue GetExcelVarsPriseCotesValue(int32_t p_indexVar) const override {
        return sheet_variable_value(self(), Sheet::Table().variables, p_indexVar);
    }
    void AjouteAuCommentaire(const TStringList& p_commentairesAdditionnels) override {
        t_PriseCotesOD::AjouteAuCommentaire(p_commentairesAdditionnels);
        append_comment_lines(self().f_COMMENT, p_commentairesAdditionnels);
    }

protected:
    void KeepBoatValues(const SheetBoatValues& p_boat) override {
        keep_boat_values(self(), Sheet::Table().runTime, p_boat);
    }
    // The boat values and other kept numbers as a new sheet has them (0, no mast face).
    void ResetKeptValues() { reset_kept_values(self(), Sheet::Table().runTime); }
    // What a new sail sheet has: the kept values reset, no comment or identifier, boat
    // measurements, measured rather than estimated, with p_ruleGirths as the rule flag.
    void ResetSailSheet(int32_t p_ruleGirths) {
        ResetKeptValues();
        self().f_COMMENT.clear();
        self().f_identificateur.clear();
        self().f_ISBOATMEASUREMENT = 1;
        self().f_ISMEASUREDSAIL = p_ruleGirths;
        self().f_ModeIJPE = 0;
    }
    // A sail sheet filled from a mobile measurement project holds boat measurements, without rule
    // girths, measured rather than estimated.
    void SetMeasuredOnBoat() {
        self().f_ISBOATMEASUREMENT = 1;
        self().f_ISMEASUREDSAIL = 0;
        self().f_ModeIJPE = 0;
    }

private:
    Sheet& self() { return static_cast<Sheet&>(*this); }
    const Sheet& self() const { return static_cast<const Sheet&>(*this); }
};

} // namespace tv
