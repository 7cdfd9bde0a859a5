// Agent mode's side of the main window that applies: the library's sail order forms attached to the
// project and its sheets, the library's elements loaded into a sail, and the measurement forms'
// accepted edits turned into a rig and a fitted sail.
#include "boat/bateau.h"
#include "boat/positioning/tri_cordes.h"
#include "boat/project/viewer_project.h"
#include "boat/sail/voile_sk.h"
#include "foundation/units.h"
#include "geometry_forms/form_geometry.h"
#include "geometry_forms/form_geometry_boat_lmv.h"
#include "measurement/boat_sheet.h"
#include "measurement/gaff_sheet.h"
#include "measurement/loading_rules.h"
#include "measurement/mainsail_sheet.h"
#include "measurement/measurement_taking.h"
#include "measurement/order_resources.h"
#include "measurement/prise_cotes.h"
#include "measurement/rig_from_measurements.h"
#include "measurement/sail_order.h"
#include "platform/exceptions.h"
#include "platform/notifier.h"
#include "platform/stream.h"
#include "platform/text_utils.h"
#include "scene/elt3d_complexe.h"
#include "settings/tarvano_software.h"
#include "shell/main_window.h"
#include "shell/view3d_window.h"
#include "surface/skeleton.h"
#include "zones/plan_de_coupe.h"

#include <memory>
#include <set>
#include <string>

namespace tv {
namespace {

constexpr const char* kBoatFrameName = "boat";

// The project's sail order form list; with p_create one is made (replacing a list of another kind) when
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

// The frame "boat" of the boat's rig, which the rig built from measurements goes into: an element
// of that name that is no frame is removed and freed, and a missing frame is added to the root.
t_repere_cplx& boat_frame(t_bateau& p_boat) {
    t_elt3d_complexe& rig = p_boat.Getrig();
    for (;;) {
        t_element3D* found = nullptr;
        for (int32_t i = 0; i < rig.Getelements().GetCount() && found == nullptr; ++i)
            if (t_element3D* child = rig.Getelements().get_element(i))
                found = child->trouve_element(kBoatFrameName, false);
        if (found == nullptr)
            break;
        if (auto* frame = dynamic_cast<t_repere_cplx*>(found))
            return *frame;
        p_boat.RemoveElementFromRigAndReturnParent(found);
    }
    auto made = std::make_unique<t_repere_cplx>();
    made->Setidentificateur(kBoatFrameName);
    t_repere_cplx& frame = *made;
    rig.ajouter_element(std::move(made));
    frame.reassigne_scene(&rig);
    return frame;
}

// The position of the sheet in the project's sheets; -1 for nil or a sheet not there.
int32_t sheet_index(const t_TarvanoViewerProject& p_project, const IMeasurementSheet* p_sheet) {
    for (int32_t i = 0; p_sheet != nullptr && i < p_project.f_sheets.GetCount(); ++i)
        if (p_project.f_sheets.get_PriseCotesOD(i) == p_sheet)
            return i;
    return -1;
}

// The element the rule loads for the sheet's values; none when the values do not fit the rule.
std::string library_element_name(const t_SailElemLoadingRule& p_rule, const t_SailSpec& p_spec,
                                 const t_PriseCotesOD& p_sheet) {
    try {
        return GetElementName(p_rule, p_spec.f_Params, p_sheet.SailSpecValues());
    } catch (const std::exception& error) {
        Log(std::string("No library element for the sheet's values: ") + error.what());
        return {};
    }
}

// The sail's variables from the order form: each parameter with a variable name whose condition holds
// gives its text (a text parameter) or its value read in its unit (skipped when it does not
// read); the sail's own variables that are not among them follow with their values, then the
// sail's computed measurements; the sail takes them all.
void give_spec_variables(t_VoileSk& p_sail, const t_SailSpec& p_spec, const t_PriseCotesOD& p_sheet) {
    const TStringList& entered = p_sheet.SailSpecValues();
    TStringList names;
    t_liste_reels values;
    TStringList texts;
    t_liste_Boolean recalc;
    const auto add = [&](const std::string& p_name, float p_value, const std::string& p_text) {
        names.Add(p_name);
        values.Ajouter(p_value);
        texts.Add(p_text);
        recalc.ajouter(false);
    };
    for (int32_t i = 0; i < p_spec.f_Params.GetCount(); ++i) {
        const t_SailSpecParam& param = *p_spec.f_Params.get_element(i);
        if (param.f_VariableName.empty())
            continue;
        if (!trim_text(param.f_Condition).empty() &&
            !EvalSailSpecCondition(param.f_Condition, p_spec.f_Params, &entered))
            continue;
        const std::string text = i < entered.GetCount() ? entered[i] : std::string();
        if (param.f_TypeMesure == TM_TEXT) {
            add(param.f_VariableName, 0.0f, text);
            continue;
        }
        int32_t error = 0;
        const float value =
            parse_measure_checked(trim_text(text), internal_unit_of_measure(param.f_TypeMesure),
                                  param.f_Unite, param.f_TypeMesure, 0.0f, error);
        if (error == 0)
            add(param.f_VariableName, value, float_to_text(value));
    }
    TStringList own;
    t_liste_reels ownValues;
    TStringList ownTexts;
    t_listeTypeMesure ownTypes;
    t_listeUniteMesure ownUnits;
    t_liste_Boolean ownLarge;
    p_sail.FillVariableListVSK(own, ownValues, ownTexts, ownTypes, ownUnits, ownLarge, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr);
    for (int32_t i = 0; i < own.GetCount(); ++i)
        if (names.IndexOf(own[i]) < 0)
            add(own[i], ownValues.GET_valeur(i), i < ownTexts.GetCount() ? ownTexts[i] : std::string());
    p_sail.AjouterCalculatedVars(names, &values, &texts, &recalc, nullptr);
    p_sail.UpdateVariables(names, values, texts, recalc, nullptr);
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
        // Without the project's own order form the values cannot be matched by name: they stay as they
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

void TFormTarvanoProjectViewer::OnSheetValidated(TFormGeometryBoatLmv& p_boatForm, TFormGeometry& p_sailForm,
                                                 const std::string& p_sailIdent,
                                                 t_PriseCotesOD* p_editedSheet,
                                                 t_TarvanoViewerProject*& p_project,
                                                 std::unique_ptr<t_PriseCotesOD>& p_newSailSheet,
                                                 std::unique_ptr<t_BoatGenOD>& p_newBoatSheet) {
    t_PriseCotesOD* sailSheet = p_newSailSheet ? p_newSailSheet.get() : p_editedSheet;
    t_BoatGenOD* boatSheet = p_newBoatSheet ? p_newBoatSheet.get() : p_boatForm.GetBoatLmvGeometry();
    if (sailSheet == nullptr || boatSheet == nullptr)
        return;

    // 1.
    SetCurrentSail(nullptr, true);
    p_sailForm.FillGeometryWithInterface();

    // 2.
    bool readjustOthers = p_newBoatSheet != nullptr;
    if (!readjustOthers) {
        t_BoatGenOD entered;
        p_boatForm.FillGeometryObjWithInterface(&entered);
        const int32_t sheetCount = f_project ? f_project->f_sheets.GetCount() : 0;
        if (!entered.isIdentique(*p_boatForm.f_geometryIni) && (sheetCount >= 3 || p_newSailSheet)) {
            ShowMessage(
                "You have modified the general boat measurements.\r\nAll the sails will be recalculated.");
            readjustOthers = true;
        }
    }
    p_boatForm.FillGeometryObjWithInterface(boatSheet);

    // 3.
    if (!f_project) {
        f_project = std::make_unique<t_TarvanoViewerProject>();
        AttachLibraryToProject();
    }
    p_project = f_project.get();
    f_project->LinkBoatSheetToSailSheets(boatSheet, sailSheet);

    // 4.
    if (f_project->f_boats.GetCount() == 0)
        f_project->f_boats.ajouter(std::make_unique<t_bateau>());
    t_bateau* boat0 = f_project->GetBoat0();
    if (boat0 == nullptr)
        return;
    t_bateau& boat = *boat0;

    // 5 and 6.
    t_repere_cplx& frame = boat_frame(boat);
    const auto first_of = [&](IMeasurementSheet* p_first, IMeasurementSheet::Kind p_kind) {
        return p_first != nullptr ? p_first : sailSheet->GetKind() == p_kind ? sailSheet : nullptr;
    };
    std::unique_ptr<t_polygone_3d> frontFace;
    std::unique_ptr<t_polygone_3d> aftFace;
    BuildRigFromBoatMeasurements(
        boat, frame, boatSheet, frontFace, aftFace,
        dynamic_cast<t_GaffGenOD*>(first_of(f_project->GetGaffSheet(), IMeasurementSheet::Kind::Gaff)),
        dynamic_cast<t_GvLmvOD*>(first_of(f_project->GetMainsailSheet(), IMeasurementSheet::Kind::Mainsail)),
        dynamic_cast<t_PriseCotesOD*>(first_of(f_project->GetGenoaSheet(), IMeasurementSheet::Kind::Genoa)));
    if (!frontFace)
        frontFace = std::make_unique<t_polygone_3d>();
    if (!aftFace)
        aftFace = std::make_unique<t_polygone_3d>();
    t_elt3d_complexe& rig = boat.Getrig();
    rig.invalider3D();
    boat.SetrecalculerAvantDessin(true);
    rig.reassigne_scene(&rig);
    rig.Recalculer3D();
    boat.RetrouverTrianguFromRig();

    // 7.
    const t_SailSpec* spec = sailSheet->SailSpec();
    const t_SailElemLoadingRule* mouldRule = spec ? spec->f_LoadingRules.FindByElementType(-4) : nullptr;
    std::unique_ptr<t_VoileSk> built;
    if (mouldRule == nullptr)
        ShowMessage("Invalid library. Missing mould data. Please contact support.");
    else
        LoadLibraryElementIntoSail(library_element_name(*mouldRule, *spec, *sailSheet), p_sailIdent, built,
                                   -4);
    t_VoileSk* sail = built.get();
    if (sail != nullptr)
        sail->SetTempFolder(tarvano_software().GetSettings().f_config.Paths.TempFolder);

    // 8. Without a sail nothing is replaced or appended: the edited sheet keeps its sail.
    int32_t sailIndex = -1;
    const int32_t editedIndex = sheet_index(*f_project, p_editedSheet);
    t_liste_voiles& sails = boat.Getliste_voiles();
    if (sail != nullptr) {
        const int32_t pairedSail = f_project->GetSailIndexOfSheet(editedIndex);
        if (p_editedSheet != nullptr && pairedSail >= 0 && pairedSail < sails.GetCount()) {
            sailIndex = pairedSail;
            t_elt_listeVoiles& entry = *sails.get_element(sailIndex);
            // Nothing may keep the sail about to be freed.
            f_sailAdjuster.SetBoatAndSail(&boat, nullptr);
            sail->SetPointerBateau(&boat);
            entry.VoileSk = std::move(built);
            if (entry.TriNative) {
                entry.TriNative->Adapte(sail->Getskeleton()->Gettriangle());
                entry.TriNative->ReInitFromParams(true);
            }
            entry.NomModele = sail->Getfilename();
        } else {
            auto params = std::make_unique<t_ptri_cordes>();
            params->nom = "Native";
            params->f_Symmetrique = sail->Getskeleton()->GetSymetrique();
            auto native = std::make_unique<t_tri_Cordes>(std::move(params));
            native->reassigne_scene(&rig);
            native->Adapte(sail->Getskeleton()->Gettriangle());
            native->initPosition();
            sailIndex = boat.AjouterVoile(std::make_unique<t_elt_listeVoiles>(
                std::move(built), std::move(native), -1, sail->Getfilename(), 0, 0, 0));
            boat.AjusterVoileSurTriangu(sailIndex, true, false, true, true);
        }
    }

    // 9.
    if (sail != nullptr) {
        t_elt_listeVoiles& entry = *sails.get_element(sailIndex);
        if (!sailSheet->f_identificateur.empty())
            sail->Setidentificateur(sailSheet->f_identificateur);
        GiveBoatMeasurementsToSheet(*boatSheet, *sailSheet, *frontFace, *aftFace);
        AdjustSailToMeasurements(boat, entry, *sailSheet, true, &f_sailAdjuster);
        sail = entry.VoileSk.get();
        bool layoutsLoaded = false;
        for (int32_t i = 0; i < spec->f_LoadingRules.GetCount(); ++i) {
            const t_SailElemLoadingRule& rule = *spec->f_LoadingRules.get_element(i);
            if (rule.f_ElementType == -4)
                continue;
            const int32_t type = rule.f_ElementType == 1 ? 11 : rule.f_ElementType;
            if (LoadLibraryElementIntoSail(library_element_name(rule, *spec, *sailSheet),
                                           sail->Getidentificateur(), entry.VoileSk, type))
                layoutsLoaded = true;
        }
        if (layoutsLoaded)
            sail->invaliderVSk(true, false);
        give_spec_variables(*sail, *spec, *sailSheet);
        if (f_view != nullptr)
            f_view->SetCurrentBoat(&boat);
        SetCurrentSail(sail, false);
    }

    // 10.
    if (readjustOthers)
        ReadjustOtherSails(sail, *boatSheet, *frontFace, *aftFace);

    // 11.
    if (sail != nullptr) {
        if (p_newSailSheet)
            f_project->AddMeasurementSheet(std::move(p_newSailSheet), sailIndex);
        else
            f_project->SetSailIndexOfSheet(editedIndex, sailIndex);
        if (p_newBoatSheet)
            f_project->AddMeasurementSheet(std::move(p_newBoatSheet), -1);
    } else if (p_newSailSheet) {
        p_newSailSheet.reset();
        // The boat sheet no longer refers to the sheet just freed.
        f_project->LinkBoatSheetToSailSheets(boatSheet, nullptr);
    }

    // 12. The mast faces go with this scope.
    ShowLibraryMessage();
    RefreshMeasurePointLists(true);
    ShowBoatNumber();
}

void TFormTarvanoProjectViewer::ReadjustOtherSails(t_VoileSk* p_newSail, const t_BoatGenOD& p_boatSheet,
                                                   const t_polygone_3d& p_frontFace,
                                                   const t_polygone_3d& p_aftFace) {
    t_bateau* boat = GetCurrentBoat();
    if (boat == nullptr)
        return;
    bool adjusted = false;
    t_liste_voiles& sails = boat->Getliste_voiles();
    for (int32_t i = 0; i < sails.GetCount(); ++i) {
        t_elt_listeVoiles& entry = *sails.get_element(i);
        if (!entry.VoileSk || entry.VoileSk.get() == p_newSail)
            continue;
        auto* sheet = dynamic_cast<t_PriseCotesOD*>(
            f_project->f_sheets.get_PriseCotesOD(f_project->IndexOfSheetForSail(i)));
        if (sheet == nullptr)
            continue;
        GiveBoatMeasurementsToSheet(p_boatSheet, *sheet, p_frontFace, p_aftFace);
        AdjustSailToMeasurements(*boat, entry, *sheet, true, &f_sailAdjuster);
        adjusted = true;
    }
    if (adjusted)
        SetCurrentSail(p_newSail, false);
}

} // namespace tv
