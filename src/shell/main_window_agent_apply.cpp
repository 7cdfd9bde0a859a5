// Agent mode's side of the main window that applies: the library's sail specs attached to the
// project and its sheets, and the library's elements loaded into a sail.
#include "boat/project/viewer_project.h"
#include "boat/sail/voile_sk.h"
#include "measurement/order_resources.h"
#include "measurement/prise_cotes.h"
#include "measurement/sail_order.h"
#include "platform/exceptions.h"
#include "platform/notifier.h"
#include "platform/stream.h"
#include "settings/tarvano_software.h"
#include "shell/main_window.h"
#include "zones/plan_de_coupe.h"

#include <memory>
#include <set>
#include <string>

namespace tv {
namespace {

// The project's sail spec list; with p_create one is made (replacing a list of another kind) when
// the project has none.
t_ListeSailSpec* project_spec_list(t_TarvanoViewerProject& p_project, bool p_create) {
    auto* specs = dynamic_cast<t_ListeSailSpec*>(p_project.f_sailSpecs.get());
    if (specs == nullptr && p_create) {
        auto made = std::make_unique<t_ListeSailSpec>(true);
        specs = made.get();
        p_project.f_sailSpecs = std::move(made);
    }
    return specs;
}

// The sheet's values and visibility flags in the order of p_target's parameters, each taken from
// the parameter of the same name in p_source; a name p_source lacks gives an empty, hidden value.
void map_sheet_values(t_PriseCotesOD& p_sheet, const t_SailSpec& p_source, const t_SailSpec& p_target) {
    TStringList values;
    t_liste_Boolean visible;
    for (int32_t i = 0; i < p_target.f_Params.GetCount(); ++i) {
        const int32_t from = p_source.f_Params.IndexOfName(p_target.f_Params.get_element(i)->f_Name);
        const bool known = from >= 0 && from < p_sheet.f_SailSpecValues.GetCount();
        values.Add(known ? p_sheet.f_SailSpecValues[from] : std::string());
        visible.ajouter(known && from < p_sheet.f_SailSpecParamsVisible.GetCount() &&
                        p_sheet.f_SailSpecParamsVisible.GET_valeur(from));
    }
    p_sheet.f_SailSpecValues = values;
    p_sheet.f_SailSpecParamsVisible.transfererFrom(visible);
}

} // namespace

void TFormTarvanoProjectViewer::MapSheetsOntoLibrary() {
    if (!f_project)
        return;
    t_ListeSailSpec* specs = project_spec_list(*f_project, false);
    t_ListePriseCotesOD& sheets = f_project->f_sheets;
    for (int32_t i = 0; i < sheets.GetCount(); ++i) {
        auto* sheet = dynamic_cast<t_PriseCotesOD*>(sheets.get_PriseCotesOD(i));
        const t_SailSpec* target = sheet ? f_library.FindByName(sheet->typeVoile()) : nullptr;
        // Without the project's own spec the values cannot be matched by name: they stay as they
        // are rather than being emptied.
        const t_SailSpec* source = target && specs ? specs->FindByName(sheet->typeVoile()) : nullptr;
        if (source != nullptr)
            map_sheet_values(*sheet, *source, *target);
    }
    if (specs != nullptr)
        for (int32_t i = 0; i < specs->GetCount(); ++i) {
            t_SailSpec* spec = specs->get_element(i);
            if (const t_SailSpec* library = f_library.FindByName(spec->f_Name)) {
                spec->Reset();
                spec->CopyFrom(*library);
            }
        }
    for (int32_t i = 0; i < sheets.GetCount(); ++i)
        sheets.get_PriseCotesOD(i)->InitWithListeSailSpec(specs, false);
}

void TFormTarvanoProjectViewer::AttachLibraryToProject() {
    if (!f_project)
        return;
    t_ListeSailSpec& specs = *project_spec_list(*f_project, true);
    specs.CopyFrom(f_library);
    std::set<const t_SailSpec*> noted;
    t_ListePriseCotesOD& sheets = f_project->f_sheets;
    for (int32_t i = 0; i < sheets.GetCount(); ++i) {
        IMeasurementSheet* sheet = sheets.get_PriseCotesOD(i);
        sheet->InitWithListeSailSpec(&specs, false);
        if (const auto* known = dynamic_cast<const t_PriseCotesOD*>(sheet); known && known->SailSpec())
            noted.insert(known->SailSpec());
        sheet->InitWithListeSailSpec(&f_library, false);
    }
    for (int32_t i = 0; i < specs.GetCount(); ++i)
        if (noted.count(specs.get_element(i)) == 0)
            specs.get_element(i)->Reset();
}

bool TFormTarvanoProjectViewer::LoadLibraryElementIntoSail(const std::string& p_elementName,
                                                           const std::string& p_sailName,
                                                           std::unique_ptr<t_VoileSk>& pv_sail,
                                                           int32_t p_elementType) {
    if (p_elementName.empty() || (p_elementType != -4 && !pv_sail))
        return false;
    try {
        std::unique_ptr<TMemoryStream> element = ReadSailSpecResourceStream(p_elementName, f_libraryStream);
        if (!element)
            return false;
        element->SetPosition(0);
        t_VoileSk* sail = pv_sail.get();
        // A layout merged into the sail's, the design file's fibre plan allowed, nothing rebuilt.
        const auto layout = [&](int32_t p_planKind, bool p_purge) {
            sail->Charger_SLplans(*element, p_planKind, false, false, true, p_purge, false, false, nullptr,
                                  nullptr);
        };
        switch (p_elementType) {
        case -4: {
            auto mould = std::make_unique<t_VoileSk>();
            mould->Setfilename(p_elementName);
            mould->Setidentificateur(p_sailName);
            mould->InitialiseLongueurLattesCalibrees(
                tarvano_software().GetSettings().f_config.Paths.BattenLengthsFile);
            if (mould->Charger_Voile(*element, {OCV_Surface, OCV_SailProperties}, false, true, true, true,
                                     false)) {
                mould->InitPlans();
                pv_sail = std::move(mould);
            } else {
                pv_sail.reset();
            }
            return pv_sail != nullptr;
        }
        case -3:
            sail->Charger_plans(*element, false, true, true);
            return true;
        case 0:
            layout(kPlanKindBattens, false);
            return true;
        case 1:
            layout(kPlanKindPanels, true);
            return true;
        case 11:
            layout(kPlanKindPanels, false);
            return true;
        case 2:
            layout(kPlanKindPatches, false);
            return true;
        case 3:
            layout(kPlanKindFibres, false);
            return true;
        case 4:
            layout(kPlanKindDetails, false);
            return true;
        case 5:
            sail->PurgerListeGroupTissu(-1);
            sail->Charger_materials(*element, false, true);
            return true;
        default:
            return false;
        }
    } catch (const std::exception& error) {
        // A damaged library must not take the project down with it.
        ShowMessage("The library element \"" + p_elementName + "\" cannot be read: " + error.what());
        if (p_elementType == -4)
            pv_sail.reset();
        return false;
    }
}

} // namespace tv
