// Agent mode's apply side of the main window: the library's sail order forms mapped onto and attached to
// the project's sheets, and the measurement forms' accepted edits read into their sheets, applied and
// shown.
#include "shell_fixtures.h"

#include "boat/bateau.h"
#include "boat/positioning/tri_cordes.h"
#include "boat/project/viewer_project.h"
#include "boat/sail/voile_sk.h"
#include "geometry_forms/form_geometry.h"
#include "geometry_forms/form_geometry_boat_lmv.h"
#include "geometry_forms/measurement_agent.h"
#include "measurement/boat_sheet.h"
#include "measurement/mainsail_sheet.h"
#include "measurement/measurement_taking.h"
#include "measurement/order_fixtures.h"
#include "measurement/sail_order.h"
#include "measurement/sheet_application_fixtures.h"
#include "platform/stream.h"
#include "scene/elt3d_complexe.h"
#include "settings/tarvano_software.h"
#include "shell/start_up.h"
#include "support/stamps.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tv {
namespace {

// An order form of parameters with these names, each giving the sail variable of the same name.
std::unique_ptr<t_SailSpec> apply_spec(const std::string& p_name, const std::vector<std::string>& p_params) {
    auto spec = t_SailSpec::create();
    spec->f_Name = p_name;
    for (const std::string& name : p_params)
        test::add_param(*spec, name, 1);
    return spec;
}

std::vector<std::string> apply_param_names(const t_SailSpec& p_spec) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < p_spec.f_Params.GetCount(); ++i)
        names.push_back(p_spec.f_Params.get_element(i)->f_Name);
    return names;
}

std::vector<std::string> apply_lines(const TStringList& p_list) {
    std::vector<std::string> lines;
    for (int32_t i = 0; i < p_list.GetCount(); ++i)
        lines.push_back(p_list[i]);
    return lines;
}

std::vector<bool> apply_flags(const t_liste_Boolean& p_list) {
    std::vector<bool> flags;
    for (int32_t i = 0; i < p_list.GetCount(); ++i)
        flags.push_back(p_list.GET_valeur(i));
    return flags;
}

class AgentApplyTest : public test::MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        register_program_services();
        tarvano_software().GetSettings().f_config.Paths.TempFolder = temp.file("tmp");
        window = make_window();
    }
    void TearDown() override {
        window.reset();
        MainWindowTest::TearDown();
    }

    // A project holding a mainsail sheet of these values (all shown) and the order forms given,
    // loaded into the window.
    t_GvLmvOD& load_project(std::vector<std::unique_ptr<t_SailSpec>> p_specs,
                            const std::vector<std::string>& p_values) {
        t_TarvanoViewerProject project;
        project.f_boats.ajouter(std::make_unique<t_bateau>());
        auto specs = std::make_unique<t_ListeSailSpec>(true);
        for (auto& spec : p_specs)
            specs->Add(std::move(spec));
        project.f_sailSpecs = std::move(specs);
        auto sheet = std::make_unique<t_GvLmvOD>();
        for (const std::string& value : p_values)
            sheet->AddSailSpecValue(value);
        for (int32_t i = 0; i < sheet->f_SailSpecParamsVisible.GetCount(); ++i)
            sheet->f_SailSpecParamsVisible.SET_valeur(i, true);
        project.AddMeasurementSheet(std::move(sheet), -1);
        const std::string file = temp.file("agent.xvk");
        project.SaveToFile(file, test::stamp_of("03052024"), false, "03052024");
        EXPECT_EQ(window->LoadProjectFile(file, nullptr, false), kLoadSuccess);
        return *dynamic_cast<t_GvLmvOD*>(window->GetProject()->f_sheets.get_PriseCotesOD(0));
    }

    t_ListeSailSpec& project_specs() {
        return *dynamic_cast<t_ListeSailSpec*>(window->GetProject()->f_sailSpecs.get());
    }

    std::unique_ptr<TFormTarvanoProjectViewer> window;
};

TEST_F(AgentApplyTest, LoadedSheetsTakeTheLibraryOrderByParameterName) {
    window->GetLibrary().Add(apply_spec("Mainsail", {"Reef", "Cloth", "Colour"}));
    std::vector<std::unique_ptr<t_SailSpec>> specs;
    specs.push_back(apply_spec("Mainsail", {"Cloth", "Reef", "Retired"}));
    specs.push_back(apply_spec("Genoa", {"Overlap"}));
    t_GvLmvOD& sheet = load_project(std::move(specs), {"Dacron", "two", "kept nowhere"});

    EXPECT_EQ(apply_lines(sheet.SailSpecValues()), (std::vector<std::string>{"two", "Dacron", ""}));
    // The project's order form became the library's, and the sheet refers to the project's.
    t_SailSpec* mainsail = project_specs().FindByName("Mainsail");
    ASSERT_NE(mainsail, nullptr);
    EXPECT_EQ(apply_param_names(*mainsail), (std::vector<std::string>{"Reef", "Cloth", "Colour"}));
    EXPECT_EQ(sheet.SailSpec(), mainsail);
    // An order form the library does not hold stays the project's.
    EXPECT_EQ(apply_param_names(*project_specs().FindByName("Genoa")), std::vector<std::string>{"Overlap"});

    // The visibility flags (which the project file does not keep) move with their values.
    for (int32_t i = 0; i < 3; ++i)
        sheet.f_SailSpecParamsVisible.SET_valeur(i, i != 1);
    t_SailSpec& library = *window->GetLibrary().FindByName("Mainsail");
    library.f_Params.Clear();
    for (const char* name : {"Colour", "Reef", "New"})
        test::add_param(library, name, 1);
    window->MapSheetsOntoLibrary();
    EXPECT_EQ(apply_lines(sheet.SailSpecValues()), (std::vector<std::string>{"", "two", ""}));
    EXPECT_EQ(apply_flags(sheet.SailSpecParamsVisible()), (std::vector<bool>{true, true, false}));
}

TEST_F(AgentApplyTest, SheetValuesStayWhenTheProjectHasNoSpecOfTheirType) {
    window->GetLibrary().Add(apply_spec("Mainsail", {"Reef", "Cloth"}));
    t_GvLmvOD& sheet = load_project({}, {"Dacron", "two"});
    EXPECT_EQ(apply_lines(sheet.SailSpecValues()), (std::vector<std::string>{"Dacron", "two"}));
}

TEST_F(AgentApplyTest, AttachingCopiesTheLibraryAndResetsSpecsNoSheetUses) {
    window->GetLibrary().Add(apply_spec("Mainsail", {"Reef"}));
    window->GetLibrary().Add(apply_spec("Genoa", {"Overlap"}));
    window->GetLibrary().f_DisplayedMessage = "From the library";
    std::vector<std::unique_ptr<t_SailSpec>> specs;
    specs.push_back(apply_spec("Asy", {"Luff"}));
    t_GvLmvOD& sheet = load_project(std::move(specs), {"one"});

    window->AttachLibraryToProject();
    t_ListeSailSpec& copy = project_specs();
    ASSERT_EQ(copy.GetCount(), 2);
    EXPECT_EQ(copy.get_element(0)->f_Name, "Mainsail");
    EXPECT_EQ(apply_param_names(*copy.get_element(0)), std::vector<std::string>{"Reef"});
    // The genoa order form, which no sheet took, is reset; the asymmetric one is gone with the copy.
    EXPECT_EQ(copy.get_element(1)->f_Name, "");
    EXPECT_EQ(copy.get_element(1)->f_Params.GetCount(), 0);
    EXPECT_EQ(copy.f_DisplayedMessage, "From the library");
    // The sheet works on the library's order form.
    EXPECT_EQ(sheet.SailSpec(), window->GetLibrary().FindByName("Mainsail"));
}

// The forms of one edit as the measurement forms hand them over: the boat form with the sail form
// embedded, each showing its sheet.
struct ApplyForms {
    std::unique_ptr<TFormGeometryBoatLmv> boat = std::make_unique<TFormGeometryBoatLmv>();
    TFormGeometry* sail = nullptr;

    ApplyForms(int32_t p_sailType, t_PriseCotesOD& p_sailSheet, t_BoatGenOD& p_boatSheet,
               const t_ListeSailSpec& p_library) {
        sail = CreateMeasurementForm(p_sailType, boat.get());
        boat->associateFormGeometryVoile(sail);
        std::string errors;
        p_sailSheet.InitWithListeSailSpec(&p_library, false);
        sail->f_geometry = &p_sailSheet;
        sail->f_listeSailSpec = &p_library;
        sail->FillInterfaceWithGeometry(errors);
        p_boatSheet.InitWithListeSailSpec(&p_library, false);
        boat->f_geometry = &p_boatSheet;
        boat->f_listeSailSpec = &p_library;
        boat->FillInterfaceWithGeometry(errors);
        boat->SaveGeometryInitiale();
    }
};

class SheetValidatedTest : public AgentApplyTest {
protected:
    void SetUp() override {
        AgentApplyTest::SetUp();
        ConfigUnitsGroup& units = tarvano_software().GetSettings().f_config.Units;
        units.Large = TU_M;
        units.Small = TU_MM;
        units.Angle = TU_DEGRE;
        const std::vector<uint8_t> bytes = test::mainsail_library_stream();
        window->GetLibraryStream().WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    }

    void fill_library(bool p_withMould) {
        window->GetLibrary().Add(test::mainsail_library_spec(p_withMould));
    }

    // A new mainsail with a new boat sheet of the boat form's sample values, applied.
    void apply_new_mainsail() {
        std::unique_ptr<t_PriseCotesOD> sailSheet = test::mainsail_order_sheet("Main");
        newBoat = std::make_unique<t_BoatGenOD>();
        ApplyForms forms(kSailTypeMainsail, *sailSheet, *newBoat, window->GetLibrary());
        forms.boat->FillSampleValues();
        newSail = std::move(sailSheet);
        t_TarvanoViewerProject* project = window->GetProject();
        window->OnSheetValidated(*forms.boat, *forms.sail, "Main", nullptr, project, newSail, newBoat);
        EXPECT_EQ(project, window->GetProject());
    }

    t_bateau& boat() {
        t_TarvanoViewerProject* project = window->GetProject();
        t_bateau* boat = project != nullptr ? project->GetBoat0() : nullptr;
        if (boat == nullptr)
            throw std::logic_error("the window holds no boat");
        return *boat;
    }

    std::unique_ptr<t_PriseCotesOD> newSail;
    std::unique_ptr<t_BoatGenOD> newBoat;
};

TEST_F(SheetValidatedTest, NewMainsailIsBuiltOnTheRigFromTheBoatSheet) {
    fill_library(true);
    apply_new_mainsail();
    notifier.messages.clear();

    // The rig in the frame "boat", the project holding both sheets, the sail paired with its own.
    ASSERT_NE(window->GetProject(), nullptr);
    t_element3D* frame = boat().Getrig().trouve_element("boat", false);
    ASSERT_NE(dynamic_cast<t_repere_cplx*>(frame), nullptr);
    EXPECT_NE(frame->trouve_element("Mast", false), nullptr);
    EXPECT_EQ(newSail, nullptr);
    EXPECT_EQ(newBoat, nullptr);
    t_TarvanoViewerProject& project = *window->GetProject();
    ASSERT_EQ(project.f_sheets.GetCount(), 2);
    EXPECT_EQ(project.GetSailIndexOfSheet(0), 0);
    EXPECT_EQ(project.GetSailIndexOfSheet(1), -1);
    EXPECT_NE(project.GetBoatSheet(), nullptr);
    // The new project was attached to the library, and the sheet works on the library's order form.
    EXPECT_NE(dynamic_cast<t_ListeSailSpec*>(project.f_sailSpecs.get()), nullptr);
    const auto* sailSheet = dynamic_cast<t_PriseCotesOD*>(project.f_sheets.get_PriseCotesOD(0));
    ASSERT_NE(sailSheet, nullptr);
    EXPECT_EQ(sailSheet->SailSpec(), window->GetLibrary().FindByName("Mainsail"));

    // The sail: named from the sheet, built from the mould, on a native positioning "Native".
    ASSERT_EQ(boat().Getliste_voiles().GetCount(), 1);
    t_elt_listeVoiles* placed = boat().Getliste_voiles().get_element(0);
    ASSERT_NE(placed, nullptr);
    t_elt_listeVoiles& entry = *placed;
    ASSERT_NE(entry.VoileSk, nullptr);
    EXPECT_EQ(entry.VoileSk->Getidentificateur(), "Main");
    EXPECT_EQ(entry.VoileSk->Getfilename(), "Mould.lmv");
    ASSERT_NE(entry.TriNative, nullptr);
    EXPECT_EQ(entry.TriNative->GetpTriCordes().nom, "Native");
    EXPECT_EQ(window->GetCurrentSail(), entry.VoileSk.get());

    // Its variables: the reef read in millimetres (the racing reef's condition does not hold).
    EXPECT_NEAR(entry.VoileSk->GetPlanOfKind(kPlanKindPanels)->Getarbre_zones()->GetLeechHemming(), 1.5f,
                1e-5f);
}

TEST_F(SheetValidatedTest, EditedBoatFormIsWrittenIntoItsSheetAndTheNewSailShown) {
    fill_library(true);
    apply_new_mainsail();
    t_TarvanoViewerProject& project = *window->GetProject();
    auto* sheet = dynamic_cast<t_PriseCotesOD*>(project.f_sheets.get_PriseCotesOD(0));
    auto* boatSheet = dynamic_cast<t_BoatGenOD*>(project.GetBoatSheet());
    const t_VoileSk* before = boat().Getliste_voiles().get_voileSk(0);
    notifier.messages.clear();

    // The boat's I changed in the form; the project holds only the boat sheet and this sail's.
    ApplyForms forms(kSailTypeMainsail, *sheet, *boatSheet, window->GetLibrary());
    forms.boat->LabeledEditI->setText("11.5");
    t_TarvanoViewerProject* projectRef = &project;
    window->OnSheetValidated(*forms.boat, *forms.sail, "Main", sheet, projectRef, newSail, newBoat);

    EXPECT_TRUE(notifier.messages.empty());
    EXPECT_NEAR(boatSheet->f_I, 11.5f, 1e-5f);
    ASSERT_EQ(boat().Getliste_voiles().GetCount(), 1);
    EXPECT_NE(boat().Getliste_voiles().get_voileSk(0), before);
    EXPECT_EQ(window->GetCurrentSail(), boat().Getliste_voiles().get_voileSk(0));
}

} // namespace
} // namespace tv
