/*
 * Turns the answers of a mobile project into measurement sheets that the viewer project comes to
 * own. The boat form is looked up first, because its answers complete those of each sail form. The
 * boat sheet and the recognised sail sheets are then created, handed over and filled, and linked
 * once they all exist. The answers left unused are gathered last, since filling the sheets is what
 * uses them.
 */
#include "shell/mobile_project_sheets.h"

#include "boat/project/mobile_project.h"
#include "boat/project/viewer_project.h"
#include "measurement/boat_sheet.h"
#include "measurement/measurement_taking.h"
#include "measurement/prise_cotes.h"
#include "measurement/sail_order.h"
#include "platform/string_list.h"
#include "platform/text_case.h"
#include "platform/text_utils.h"

namespace tv {

// Codes are compared through this on both sides, so " Boat " matches "boat".
std::string NormaliseText(const std::string& p_text) {
    return trim_text(text_to_lower(p_text));
}

// Values and parameters are matched by position. Without p_reset the texts already there stay
// where no answer is found, and parameters beyond the end of p_values are skipped.
void FillSpecValuesFromAppAnswers(const t_ListeSailSpecParam& p_params, TStringList& p_values, bool p_reset,
                                  const t_AppForm* p_AppForm, const t_AppForm* p_AppForm2,
                                  t_AppProject& p_AppProject) {
    if (p_reset) {
        p_values.Clear();
        for (int32_t i = 0; i < p_params.GetCount(); ++i)
            p_values.Add("");
    }
    for (int32_t i = 0; i < p_params.GetCount() && i < p_values.GetCount(); ++i) {
        const t_SailSpecParam* param = p_params.get_element(i);
        if (param == nullptr || param->f_Name.empty())
            continue;
        // Starts at -1, so the value is replaced only when the search sets the code to 0.
        int32_t code = -1;
        const std::string answer =
            p_AppProject.f_AppReponseList.FindReponseAsText("", param->f_Name, code, p_AppForm, p_AppForm2);
        if (code == 0)
            p_values.SetStrings(i, trim_text(answer));
    }
}

int32_t MobileFormSailType(const std::string& p_formMorvelData) {
    const std::string code = NormaliseText(p_formMorvelData);
    // Gaff sails have no form of their own in the mobile application.
    for (int32_t type : {kSailTypeMainsail, kSailTypeGenoa, kSailTypeAsymmetric, kSailTypeSpinnaker})
        if (code == NormaliseText(std::string(kSailTypes[static_cast<size_t>(type)].shortName)))
            return type;
    return -1;
}

MobileSheetsResult BuildSheetsFromMobileProject(t_TarvanoViewerProject& p_project,
                                                const ISailSpecList* p_specs, t_AppProject& p_AppProject,
                                                const std::string& p_agentName) {
    MobileSheetsResult result;
    const t_AppFormList& forms = p_AppProject.f_AppFormList;
    const t_AppForm* boatForm = nullptr;
    // Stops at the first boat form. Without one boatForm stays null, and the boat sheet is still
    // made.
    for (int32_t i = 0; i < forms.GetCount() && boatForm == nullptr; ++i)
        if (const t_AppForm* form = forms.GetForm(i);
            form != nullptr && NormaliseText(form->f_MorvelData) == "boat")
            boatForm = form;

    // The boat sheet, always.
    std::unique_ptr<t_PriseCotesOD> boatOwned = CreateMeasurementSheet(kSailTypeBoat);
    auto* boat = static_cast<t_BoatGenOD*>(boatOwned.get());
    boat->InitWithListeSailSpec(p_specs, true);
    // The project takes ownership here, so boat is a plain pointer that depends on the project
    // keeping the sheet.
    p_project.AddMeasurementSheet(std::move(boatOwned), -1);
    boat->FillWithAppProject(&p_AppProject, boatForm, nullptr);
    boat->f_AgentName = p_agentName;
    result.boatSheet = boat;

    // The sheet of each form that got one, for the complementary information.
    std::vector<std::pair<const t_AppForm*, t_PriseCotesOD*>> formSheets;
    for (int32_t i = 0; i < forms.GetCount(); ++i) {
        const t_AppForm* form = forms.GetForm(i);
        if (form == nullptr)
            continue;
        // Each boat form points to the one boat sheet, so the unused answers of a second boat form
        // end there too.
        if (NormaliseText(form->f_MorvelData) == "boat") {
            formSheets.emplace_back(form, boat);
            continue;
        }
        const int32_t type = MobileFormSailType(form->f_MorvelData);
        if (type < 0)
            continue;
        std::unique_ptr<t_PriseCotesOD> owned = CreateMeasurementSheet(type);
        t_PriseCotesOD* sheet = owned.get();
        sheet->InitWithListeSailSpec(p_specs, true);
        // Numbered by form, not by sail: a boat form at 0 and a genoa at 1 give "Sail_1".
        sheet->f_identificateur = "Sail_" + std::to_string(i);
        p_project.AddMeasurementSheet(std::move(owned), -1);
        if (sheet->f_SailSpec != nullptr)
            FillSpecValuesFromAppAnswers(sheet->f_SailSpec->f_Params, sheet->f_SailSpecValues, true, form,
                                         boatForm, p_AppProject);
        sheet->FillWithAppProject(&p_AppProject, form, boatForm);
        formSheets.emplace_back(form, sheet);
        result.sailSheets.push_back({type, sheet});
    }

    p_project.LinkBoatSheetToSailSheets(boat, nullptr);
    boat->FillWithAppProject(&p_AppProject, boatForm, nullptr);
    // Set again so that the agent name is in place after the second filling.
    boat->f_AgentName = p_agentName;
    for (const auto& [form, sheet] : formSheets) {
        TStringList unused;
        p_AppProject.f_AppReponseList.FillListReponsesNotUsedInMorvel(unused, form);
        if (unused.GetCount() > 0)
            sheet->AjouteAuCommentaire(unused);
    }
    return result;
}

} // namespace tv
