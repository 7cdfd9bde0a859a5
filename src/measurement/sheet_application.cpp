/*
 * Turns filled-in measurement sheets into a rigged boat with fitted sails. ApplySheets drives the
 * work: it builds the rig from the boat sheet, loads a mould from the library as a new sail, puts
 * that sail in the boat, fits it, refits the other sails when the boat measurements call for it,
 * and finally files the sheets in the project. The mast faces made with the rig are shared by both
 * fitting steps, so they must outlive them. Two free functions tie a project's sheets and order
 * forms to a library, one matching values by parameter name and the other copying the library's
 * forms.
 */
#include "measurement/sheet_application.h"

#include "boat/bateau.h"
#include "boat/positioning/tri_cordes.h"
#include "boat/project/viewer_project.h"
#include "boat/sail/voile_sk.h"
#include "curves/polygone_3d.h"
#include "foundation/units.h"
#include "measurement/boat_sheet.h"
#include "measurement/gaff_sheet.h"
#include "measurement/loading_rules.h"
#include "measurement/mainsail_sheet.h"
#include "measurement/measurement_taking.h"
#include "measurement/order_resources.h"
#include "measurement/prise_cotes.h"
#include "measurement/rig_from_measurements.h"
#include "measurement/sail_geometry_adjuster.h"
#include "measurement/sail_order.h"
#include "platform/notifier.h"
#include "platform/stream.h"
#include "platform/text_utils.h"
#include "scene/elt3d_complexe.h"
#include "settings/tarvano_software.h"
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
    // A list of another kind counts as none. Without p_create it stays in the project and the
    // caller gets null.
    if (specs == nullptr && p_create) {
        auto made = std::make_unique<t_ListeSailSpec>(true);
        // The raw pointer is taken before the move because made is empty afterwards.
        specs = made.get();
        p_project.f_sailSpecs = std::move(made);
    }
    return specs;
}

// The sheet's values and visibility flags in the order of p_target's parameters, each taken from
// the parameter of the same name in p_source; a name p_source lacks gives an empty, hidden value.
void map_sheet_values(t_PriseCotesOD& p_sheet, const t_SailSpec& p_source, const t_SailSpec& p_target) {
    // The new lists are built aside because each entry may come from any old position, and writing
    // in place would overwrite values still to be read. With source parameters A, B, C holding 1,
    // 2, 3 and target parameters C, A, D, the result is 3, 1 and an empty text, the last one
    // hidden.
    TStringList values;
    t_liste_Boolean visible;
    for (int32_t i = 0; i < p_target.f_Params.GetCount(); ++i) {
        const int32_t from = p_source.f_Params.IndexOfName(p_target.f_Params.get_element(i)->f_Name);
        // A sheet may hold fewer values than its form has parameters, so the index is checked
        // against the value list as well. The visibility list is checked separately below, since
        // its length can differ.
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
    // Several elements may carry the name, so the search repeats until it meets a frame or finds
    // nothing. It starts over after each removal, because the element lists have changed and an
    // old index would no longer be reliable.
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
    // The reference stays valid after the move into the rig, since only the ownership changes
    // hands and not the object's address.
    t_repere_cplx& frame = *made;
    rig.ajouter_element(std::move(made));
    frame.reassigne_scene(&rig);
    return frame;
}

// The position of the sheet in the project's sheets; -1 for nil or a sheet not there.
int32_t sheet_index(const t_TarvanoViewerProject& p_project, const IMeasurementSheet* p_sheet) {
    // Sheets are compared by address, so a new sheet not yet added to the project gives -1 even if
    // its contents equal those of a sheet that is there.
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
        // LoadLibraryElementIntoSail refuses an empty name, so a rule that does not fit costs one
        // element and the remaining rules still run.
        return {};
    }
}

// The sail's variables from the order form: each parameter with a variable name whose condition holds
// gives its text (a text parameter) or its value read in its unit (skipped when it does not
// read); the sail's own variables that are not among them follow with their values, then the
// sail's computed measurements; the sail takes them all.
void give_spec_variables(t_VoileSk& p_sail, const t_SailSpec& p_spec, const t_PriseCotesOD& p_sheet) {
    const TStringList& entered = p_sheet.SailSpecValues();
    // These four lists are parallel: index i describes one variable in each of them. Entries go in
    // through add so that the lengths stay equal.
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
        // A blank condition counts as fulfilled. Any other is evaluated against the entered
        // values, so a parameter can depend on what was typed for another one.
        if (!trim_text(param.f_Condition).empty() &&
            !EvalSailSpecCondition(param.f_Condition, p_spec.f_Params, &entered))
            continue;
        // A value missing at the end of a short sheet reads as empty text. A text parameter then
        // still yields a variable, with an empty text and the number 0.
        const std::string text = i < entered.GetCount() ? entered[i] : std::string();
        if (param.f_TypeMesure == TM_TEXT) {
            add(param.f_VariableName, 0.0f, text);
            continue;
        }
        int32_t error = 0;
        // On success the variable's text is written from the parsed number rather than copied from
        // the sheet, so the number and its text agree.
        const float value =
            parse_measure_checked(trim_text(text), internal_unit_of_measure(param.f_TypeMesure),
                                  param.f_Unite, param.f_TypeMesure, 0.0f, error);
        if (error == 0)
            add(param.f_VariableName, value, float_to_text(value));
    }
    // Of the lists filled here only the names, values and texts are used. The others are there
    // because the call requires them.
    TStringList own;
    t_liste_reels ownValues;
    TStringList ownTexts;
    t_listeTypeMesure ownTypes;
    t_listeUniteMesure ownUnits;
    t_liste_Boolean ownLarge;
    p_sail.FillVariableListVSK(own, ownValues, ownTexts, ownTypes, ownUnits, ownLarge, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr);
    // The order form wins over the sail: if both have a variable X, with 5 from the form and 7
    // from the sail, X stays 5. As names grows during the loop, a name repeated among the sail's
    // own variables is also added only once.
    for (int32_t i = 0; i < own.GetCount(); ++i)
        if (names.IndexOf(own[i]) < 0)
            add(own[i], ownValues.GET_valeur(i), i < ownTexts.GetCount() ? ownTexts[i] : std::string());
    // The computed measurements extend the same lists, so this must come before UpdateVariables
    // hands the lists to the sail.
    p_sail.AjouterCalculatedVars(names, &values, &texts, &recalc, nullptr);
    p_sail.UpdateVariables(names, values, texts, recalc, nullptr);
}

} // namespace

// Checks a rule's raw number before it is cast to the enumeration. For example, 11 is accepted
// while 6 and -1 give no value, and FitSail then skips the rule.
std::optional<LibraryElementKind> library_element_kind(int32_t p_elementType) {
    switch (p_elementType) {
    case -4:
    case -3:
    case 0:
    case 1:
    case 11:
    case 2:
    case 3:
    case 4:
    case 5:
        return static_cast<LibraryElementKind>(p_elementType);
    default:
        return std::nullopt;
    }
}

// The order of the three passes matters. Sheet values are moved first, while the project's own
// forms still describe the old parameter order; once the forms are overwritten, that order is lost
// and the values could no longer be matched by name. The sheets are initialised last, from the
// updated forms.
void map_sheets_onto_library(t_TarvanoViewerProject& p_project, const t_ListeSailSpec& p_library) {
    t_ListeSailSpec* specs = project_spec_list(p_project, false);
    t_ListePriseCotesOD& sheets = p_project.f_sheets;
    for (int32_t i = 0; i < sheets.GetCount(); ++i) {
        // Sheets of another class hold no order form values to move, so the cast leaves them out
        // of this pass. The last pass still initialises them.
        auto* sheet = dynamic_cast<t_PriseCotesOD*>(sheets.get_PriseCotesOD(i));
        const t_SailSpec* target = sheet ? p_library.FindByName(sheet->typeVoile()) : nullptr;
        // Without the project's own order form the values cannot be matched by name: they stay as they
        // are rather than being emptied.
        const t_SailSpec* source = target && specs ? specs->FindByName(sheet->typeVoile()) : nullptr;
        if (source != nullptr)
            map_sheet_values(*sheet, *source, *target);
    }
    // Only forms that the library also has are replaced. A form unknown to the library stays as it
    // is, and library forms the project lacks are not added.
    if (specs != nullptr)
        for (int32_t i = 0; i < specs->GetCount(); ++i) {
            t_SailSpec* spec = specs->get_element(i);
            if (const t_SailSpec* library = p_library.FindByName(spec->f_Name)) {
                spec->Reset();
                spec->CopyFrom(*library);
            }
        }
    for (int32_t i = 0; i < sheets.GetCount(); ++i)
        sheets.get_PriseCotesOD(i)->InitWithListeSailSpec(specs, false);
}

void attach_library_to_project(t_TarvanoViewerProject& p_project, const t_ListeSailSpec& p_library) {
    t_ListeSailSpec& specs = *project_spec_list(p_project, true);
    specs.CopyFrom(p_library);
    // Each sheet is initialised twice. The first time, from the project's copy, shows which of the
    // copied forms it uses, and that pointer is noted; the second time leaves it initialised from
    // p_library itself. Noting the form after the second call would give pointers into the
    // library, which match nothing in specs.
    std::set<const t_SailSpec*> noted;
    t_ListePriseCotesOD& sheets = p_project.f_sheets;
    for (int32_t i = 0; i < sheets.GetCount(); ++i) {
        IMeasurementSheet* sheet = sheets.get_PriseCotesOD(i);
        sheet->InitWithListeSailSpec(&specs, false);
        if (const auto* known = dynamic_cast<const t_PriseCotesOD*>(sheet); known && known->SailSpec())
            noted.insert(known->SailSpec());
        sheet->InitWithListeSailSpec(&p_library, false);
    }
    // Unused forms are reset but keep their place in the list. With three forms and sheets using
    // only the second, the first and third are reset; a project without sheets has them all reset.
    for (int32_t i = 0; i < specs.GetCount(); ++i)
        if (noted.count(specs.get_element(i)) == 0)
            specs.get_element(i)->Reset();
}

// The mast's front and aft faces that the rig hands to the sail sheets.
struct SheetApplication::MastFaces {
    // BuildRig fills both pointers, with an empty polygon if need be, so the fitting steps
    // dereference them without a test.
    std::unique_ptr<t_polygone_3d> front;
    std::unique_ptr<t_polygone_3d> aft;
};

SheetApplication::SheetApplication(const t_ListeSailSpec& p_library, TStream& p_libraryStream,
                                   SailGeometryAdjuster& p_adjuster)
    : f_library(p_library), f_libraryStream(p_libraryStream), f_adjuster(p_adjuster) {}

// A mould creates a new sail in pv_sail, while the other kinds add to the sail already there and
// therefore need one. An empty name or an element the library lacks returns false with pv_sail
// untouched; a mould that fails to load empties it.
bool SheetApplication::LoadLibraryElementIntoSail(const std::string& p_elementName,
                                                  const std::string& p_sailName,
                                                  std::unique_ptr<t_VoileSk>& pv_sail,
                                                  LibraryElementKind p_kind) {
    if (p_elementName.empty() || (p_kind != LibraryElementKind::Mould && !pv_sail))
        return false;
    try {
        std::unique_ptr<TMemoryStream> element = ReadSailSpecResourceStream(p_elementName, f_libraryStream);
        if (!element)
            return false;
        // The loaders read from the current position, so the stream is rewound first.
        element->SetPosition(0);
        // This may be null for a mould. The cases that use it are covered by the check at the top,
        // which demands a sail for them.
        t_VoileSk* sail = pv_sail.get();
        // A layout merged into the sail's, the design file's fibre plan allowed, nothing rebuilt.
        const auto layout = [&](int32_t p_planKind, bool p_purge) {
            sail->Charger_SLplans(*element, p_planKind, false, false, true, p_purge, false, false, nullptr,
                                  nullptr);
        };
        switch (p_kind) {
        case LibraryElementKind::Mould: {
            // The mould is loaded into a separate object and reaches pv_sail only once its surface
            // and properties were read, so a half-loaded sail is not handed over.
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
        case LibraryElementKind::AllLayouts:
            sail->Charger_plans(*element, false, true, true);
            return true;
        case LibraryElementKind::Battens:
            layout(kPlanKindBattens, false);
            return true;
        case LibraryElementKind::SeamsPurged:
            layout(kPlanKindPanels, true);
            return true;
        case LibraryElementKind::Seams:
            layout(kPlanKindPanels, false);
            return true;
        case LibraryElementKind::Patches:
            layout(kPlanKindPatches, false);
            return true;
        case LibraryElementKind::Threads:
            layout(kPlanKindFibres, false);
            return true;
        case LibraryElementKind::Details:
            layout(kPlanKindDetails, false);
            return true;
        case LibraryElementKind::Materials:
            // Purging comes before loading. The other way round, the materials just read would be
            // subject to the purge.
            sail->PurgerListeGroupTissu(-1);
            sail->Charger_materials(*element, false, true);
            return true;
        }
        return false;
    } catch (const std::exception& error) {
        // A damaged library must not take the project down with it.
        ShowMessage("The library element \"" + p_elementName + "\" cannot be read: " + error.what());
        // A caller tells a failed mould by the empty pointer. For the other kinds the sail is
        // kept, along with whatever was merged before the exception.
        if (p_kind == LibraryElementKind::Mould)
            pv_sail.reset();
        return false;
    }
}

bool SheetApplication::OthersToReadjust(const t_TarvanoViewerProject* p_project, bool p_newSailSheet,
                                        bool p_newBoatSheet, bool p_boatChanged) const {
    if (p_newBoatSheet)
        return true;
    // Editing a sail's sheet in a project of two sheets returns false, as no further sail sheet is
    // expected beside it and the boat's. With three sheets, or with a new sail sheet, a changed
    // boat gives the message and true. A new boat sheet has already returned true without the
    // message.
    const int32_t sheetCount = p_project ? p_project->f_sheets.GetCount() : 0;
    if (!p_boatChanged || (sheetCount < 3 && !p_newSailSheet))
        return false;
    ShowMessage("You have modified the general boat measurements.\r\nAll the sails will be recalculated.");
    return true;
}

SheetApplication::MastFaces SheetApplication::BuildRig(t_TarvanoViewerProject& p_project, t_bateau& p_boat,
                                                       t_BoatGenOD& p_boatSheet,
                                                       t_PriseCotesOD& p_sailSheet) const {
    t_repere_cplx& frame = boat_frame(p_boat);
    // The project's own sheet comes first, with the sheet being applied as fallback. The fallback
    // matters for a new sheet, which KeepSheets adds only at the end: the first mainsail sheet of
    // a project would otherwise not reach the rig. If neither fits, null is passed on.
    const auto first_of = [&](IMeasurementSheet* p_first, IMeasurementSheet::Kind p_kind) {
        return p_first != nullptr ? p_first : p_sailSheet.GetKind() == p_kind ? &p_sailSheet : nullptr;
    };
    MastFaces faces;
    BuildRigFromBoatMeasurements(
        p_boat, frame, &p_boatSheet, faces.front, faces.aft,
        dynamic_cast<t_GaffGenOD*>(first_of(p_project.GetGaffSheet(), IMeasurementSheet::Kind::Gaff)),
        dynamic_cast<t_GvLmvOD*>(first_of(p_project.GetMainsailSheet(), IMeasurementSheet::Kind::Mainsail)),
        dynamic_cast<t_PriseCotesOD*>(first_of(p_project.GetGenoaSheet(), IMeasurementSheet::Kind::Genoa)));
    if (!faces.front)
        faces.front = std::make_unique<t_polygone_3d>();
    if (!faces.aft)
        faces.aft = std::make_unique<t_polygone_3d>();
    t_elt3d_complexe& rig = p_boat.Getrig();
    // The rig has just been changed, so its old 3D state is invalidated and the recalculation done
    // before the boat looks up its triangulations in it.
    rig.invalider3D();
    p_boat.SetrecalculerAvantDessin(true);
    rig.reassigne_scene(&rig);
    rig.Recalculer3D();
    p_boat.RetrouverTrianguFromRig();
    return faces;
}

// Returns null when the sheet has no order form, the form has no mould rule, the values do not fit
// the rule or the element fails to load. ApplySheets takes null as the sign to leave the boat's
// list of sails alone.
std::unique_ptr<t_VoileSk> SheetApplication::BuildSail(const t_PriseCotesOD& p_sailSheet,
                                                       const std::string& p_sailIdent) {
    const t_SailSpec* spec = p_sailSheet.SailSpec();
    const t_SailElemLoadingRule* mouldRule =
        spec ? spec->f_LoadingRules.FindByElementType(static_cast<int32_t>(LibraryElementKind::Mould))
             : nullptr;
    std::unique_ptr<t_VoileSk> built;
    if (mouldRule == nullptr)
        ShowMessage("Invalid library. Missing mould data. Please contact support.");
    else
        LoadLibraryElementIntoSail(library_element_name(*mouldRule, *spec, p_sailSheet), p_sailIdent, built,
                                   LibraryElementKind::Mould);
    if (built)
        built->SetTempFolder(tarvano_software().GetSettings().f_config.Paths.TempFolder);
    return built;
}

// Returns the sail's index in the boat's list. An edited sheet already paired with a sail has that
// sail replaced at the same index, so other pairings stay right; in the remaining cases the sail
// is appended.
int32_t SheetApplication::PlaceSail(t_TarvanoViewerProject& p_project, t_bateau& p_boat,
                                    std::unique_ptr<t_VoileSk> p_sail, const t_PriseCotesOD* p_editedSheet) {
    // Both paths move p_sail away, so later steps use this reference to the object, which lives on
    // in the list entry.
    t_VoileSk& sail = *p_sail;
    t_liste_voiles& sails = p_boat.Getliste_voiles();
    const int32_t pairedSail = p_project.GetSailIndexOfSheet(sheet_index(p_project, p_editedSheet));
    if (p_editedSheet != nullptr && pairedSail >= 0 && pairedSail < sails.GetCount()) {
        t_elt_listeVoiles& entry = *sails.get_element(pairedSail);
        // Nothing may keep the sail about to be freed.
        f_adjuster.SetBoatAndSail(&p_boat, nullptr);
        sail.SetPointerBateau(&p_boat);
        entry.VoileSk = std::move(p_sail);
        // The entry keeps its placement and that placement's parameters. Only the triangle is
        // adapted to the new skeleton before the position is worked out again.
        if (entry.TriNative) {
            entry.TriNative->Adapte(sail.Getskeleton()->Gettriangle());
            entry.TriNative->ReInitFromParams(true);
        }
        entry.NomModele = sail.Getfilename();
        return pairedSail;
    }
    auto params = std::make_unique<t_ptri_cordes>();
    params->nom = "Native";
    params->f_Symmetrique = sail.Getskeleton()->GetSymetrique();
    auto native = std::make_unique<t_tri_Cordes>(std::move(params));
    // The placement needs its scene and the skeleton's triangle before initPosition can compute
    // from them.
    native->reassigne_scene(&p_boat.Getrig());
    native->Adapte(sail.Getskeleton()->Gettriangle());
    native->initPosition();
    const int32_t index = p_boat.AjouterVoile(std::make_unique<t_elt_listeVoiles>(
        std::move(p_sail), std::move(native), -1, sail.Getfilename(), 0, 0, 0));
    // The fitting takes an index, so it has to wait until the sail is in the boat's list.
    p_boat.AjusterVoileSurTriangu(index, true, false, true, true);
    return index;
}

void SheetApplication::FitSail(t_bateau& p_boat, int32_t p_sailIndex, const t_BoatGenOD& p_boatSheet,
                               t_PriseCotesOD& p_sailSheet, const MastFaces& p_faces) {
    t_elt_listeVoiles& entry = *p_boat.Getliste_voiles().get_element(p_sailIndex);
    // An empty identifier on the sheet leaves the one given when the mould was loaded.
    if (!p_sailSheet.f_identificateur.empty())
        entry.VoileSk->Setidentificateur(p_sailSheet.f_identificateur);
    // The sheet must receive the boat measurements and mast faces before the adjustment that
    // follows, which works from the sheet.
    GiveBoatMeasurementsToSheet(p_boatSheet, p_sailSheet, *p_faces.front, *p_faces.aft);
    AdjustSailToMeasurements(p_boat, entry, p_sailSheet, true, &f_adjuster);
    t_VoileSk* sail = entry.VoileSk.get();
    // The form exists here because BuildSail yields a sail only for a sheet that has one.
    const t_SailSpec& spec = *p_sailSheet.SailSpec();
    bool layoutsLoaded = false;
    for (int32_t i = 0; i < spec.f_LoadingRules.GetCount(); ++i) {
        const t_SailElemLoadingRule& rule = *spec.f_LoadingRules.get_element(i);
        // Mould rules must be skipped: loading one would replace the fitted sail and leave the
        // pointer sail referring to a freed object. The other kinds keep the same sail object.
        const std::optional<LibraryElementKind> kind = library_element_kind(rule.f_ElementType);
        if (!kind || *kind == LibraryElementKind::Mould)
            continue;
        // Seams join the sail without purging the material groups it already has.
        const LibraryElementKind loaded =
            *kind == LibraryElementKind::SeamsPurged ? LibraryElementKind::Seams : *kind;
        // A rule that fails does not stop the loop, so the sail gets the layouts that could be
        // loaded.
        if (LoadLibraryElementIntoSail(library_element_name(rule, spec, p_sailSheet),
                                       sail->Getidentificateur(), entry.VoileSk, loaded))
            layoutsLoaded = true;
    }
    // One invalidation after the loop covers all the elements loaded, and none is needed if
    // nothing was.
    if (layoutsLoaded)
        sail->invaliderVSk(true, false);
    // This comes last because it reads the sail's own variables and computed measurements, which
    // should reflect the fitted shape and loaded layouts.
    give_spec_variables(*sail, spec, p_sailSheet);
}

// With a sail, new sheets move into the project and their pointers become empty, while an edited
// sheet is paired with the sail's index. Without one, a new sail sheet is freed and a new boat
// sheet stays with the caller.
void SheetApplication::KeepSheets(t_TarvanoViewerProject& p_project, int32_t p_sailIndex,
                                  t_PriseCotesOD* p_editedSheet,
                                  std::unique_ptr<t_PriseCotesOD>& pv_newSailSheet,
                                  std::unique_ptr<t_BoatGenOD>& pv_newBoatSheet, t_BoatGenOD& p_boatSheet) {
    if (p_sailIndex >= 0) {
        if (pv_newSailSheet)
            p_project.AddMeasurementSheet(std::move(pv_newSailSheet), p_sailIndex);
        else
            p_project.SetSailIndexOfSheet(sheet_index(p_project, p_editedSheet), p_sailIndex);
        // The boat sheet belongs to no single sail, hence the index -1.
        if (pv_newBoatSheet)
            p_project.AddMeasurementSheet(std::move(pv_newBoatSheet), -1);
    } else if (pv_newSailSheet) {
        pv_newSailSheet.reset();
        // The boat sheet no longer refers to the sheet just freed.
        p_project.LinkBoatSheetToSailSheets(&p_boatSheet, nullptr);
    }
}

SheetApplicationResult SheetApplication::ApplySheets(std::unique_ptr<t_TarvanoViewerProject>& pv_project,
                                                     const std::string& p_sailIdent,
                                                     t_PriseCotesOD* p_editedSheet,
                                                     std::unique_ptr<t_PriseCotesOD>& pv_newSailSheet,
                                                     std::unique_ptr<t_BoatGenOD>& pv_newBoatSheet,
                                                     t_BoatGenOD& p_boatSheet, bool p_boatChanged) {
    SheetApplicationResult result;
    // A new sail sheet takes precedence over the edited one. With neither there is nothing to
    // apply, and the project is left untouched.
    t_PriseCotesOD* sailSheet = pv_newSailSheet ? pv_newSailSheet.get() : p_editedSheet;
    if (sailSheet == nullptr)
        return result;
    // Decided before the project is created or gains sheets, so the sheet count is that of the
    // state before this call.
    const bool readjustOthers = OthersToReadjust(pv_project.get(), pv_newSailSheet != nullptr,
                                                 pv_newBoatSheet != nullptr, p_boatChanged);

    // Only a project made here takes the library's order forms; an existing one keeps its own.
    if (!pv_project) {
        pv_project = std::make_unique<t_TarvanoViewerProject>();
        attach_library_to_project(*pv_project, f_library);
    }
    t_TarvanoViewerProject& project = *pv_project;
    project.LinkBoatSheetToSailSheets(&p_boatSheet, sailSheet);
    if (project.f_boats.GetCount() == 0)
        project.f_boats.ajouter(std::make_unique<t_bateau>());
    t_bateau* boat0 = project.GetBoat0();
    if (boat0 == nullptr)
        return result;
    t_bateau& boat = *boat0;

    // The mast faces live until the other sails were refitted.
    const MastFaces faces = BuildRig(project, boat, p_boatSheet, *sailSheet);
    // Without a sail nothing is replaced or appended: the edited sheet keeps its sail.
    int32_t sailIndex = -1;
    if (std::unique_ptr<t_VoileSk> built = BuildSail(*sailSheet, p_sailIdent)) {
        sailIndex = PlaceSail(project, boat, std::move(built), p_editedSheet);
        FitSail(boat, sailIndex, p_boatSheet, *sailSheet, faces);
        // The sail is fetched from the list because built gave up its ownership. The boat owns it,
        // and the result merely points to it.
        result.sail = boat.Getliste_voiles().get_voileSk(sailIndex);
    }
    // This runs even when no sail was built. result.sail is then null and excludes nothing, so the
    // edited sheet's existing sail is refitted with the others.
    if (readjustOthers)
        result.othersRefitted =
            ReadjustOtherSails(project, result.sail, p_boatSheet, *faces.front, *faces.aft);
    // Must stay the last step, since it can free the new sheet that sailSheet points to.
    KeepSheets(project, sailIndex, p_editedSheet, pv_newSailSheet, pv_newBoatSheet, p_boatSheet);
    return result;
}

// Refits existing sails to the new boat measurements without reloading layouts or resending order
// form variables as FitSail does. Returns true if at least one sail was refitted.
bool SheetApplication::ReadjustOtherSails(t_TarvanoViewerProject& p_project, const t_VoileSk* p_newSail,
                                          const t_BoatGenOD& p_boatSheet, const t_polygone_3d& p_frontFace,
                                          const t_polygone_3d& p_aftFace) {
    t_bateau* boat = p_project.GetBoat0();
    if (boat == nullptr)
        return false;
    bool adjusted = false;
    t_liste_voiles& sails = boat->Getliste_voiles();
    for (int32_t i = 0; i < sails.GetCount(); ++i) {
        t_elt_listeVoiles& entry = *sails.get_element(i);
        if (!entry.VoileSk || entry.VoileSk.get() == p_newSail)
            continue;
        // The sheet is found through the sail's index. A sail whose sheet is absent or of another
        // class keeps its shape.
        auto* sheet = dynamic_cast<t_PriseCotesOD*>(
            p_project.f_sheets.get_PriseCotesOD(p_project.IndexOfSheetForSail(i)));
        if (sheet == nullptr)
            continue;
        GiveBoatMeasurementsToSheet(p_boatSheet, *sheet, p_frontFace, p_aftFace);
        AdjustSailToMeasurements(*boat, entry, *sheet, true, &f_adjuster);
        adjusted = true;
    }
    return adjusted;
}

} // namespace tv
