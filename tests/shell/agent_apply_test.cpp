// Agent mode's apply side of the main window: the library's sail specs mapped onto and attached to
// the project's sheets, and library elements loaded into a sail by their type.
#include "shell_fixtures.h"

#include "boat/bateau.h"
#include "boat/project/viewer_project.h"
#include "boat/sail/voile_sk.h"
#include "boat/voile_sk_fixtures.h"
#include "measurement/mainsail_sheet.h"
#include "measurement/order_fixtures.h"
#include "measurement/sail_order.h"
#include "platform/stream.h"
#include "settings/tarvano_software.h"
#include "shell/start_up.h"
#include "support/stamps.h"
#include "support/text_files.h"
#include "surface/groupe_tissu.h"
#include "zones/plan_de_coupe.h"

#include <gtest/gtest.h>

#include <memory>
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

t_groupTissu apply_group(const std::string& p_name, uint32_t p_colour) {
    t_groupTissu group;
    group.nom = p_name;
    group.tissu = "Dacron";
    group.couleur = p_colour;
    group.couleurAlpha = 255;
    return group;
}

std::string apply_design(const t_VoileSk& p_sail) {
    TMemoryStream design;
    p_sail.Ecrire_StreamVoile(design, false, "");
    const std::vector<uint8_t> bytes = design.Bytes();
    return std::string(bytes.begin(), bytes.end());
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

    // The library's resource stream holding these entries.
    void fill_library_stream(const std::vector<test::SpecResource>& p_entries) {
        const std::vector<uint8_t> bytes = test::resource_stream(p_entries);
        TMemoryStream& stream = window->GetLibraryStream();
        stream.Clear();
        stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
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
    // The project's spec became the library's, and the sheet refers to the project's.
    t_SailSpec* mainsail = project_specs().FindByName("Mainsail");
    ASSERT_NE(mainsail, nullptr);
    EXPECT_EQ(apply_param_names(*mainsail), (std::vector<std::string>{"Reef", "Cloth", "Colour"}));
    EXPECT_EQ(sheet.SailSpec(), mainsail);
    // A spec the library does not hold stays the project's.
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
    // The genoa spec, which no sheet took, is reset; the asymmetric one is gone with the copy.
    EXPECT_EQ(copy.get_element(1)->f_Name, "");
    EXPECT_EQ(copy.get_element(1)->f_Params.GetCount(), 0);
    EXPECT_EQ(copy.f_DisplayedMessage, "From the library");
    // The sheet works on the library's spec.
    EXPECT_EQ(sheet.SailSpec(), window->GetLibrary().FindByName("Mainsail"));
}

TEST_F(AgentApplyTest, LibraryElementsLoadIntoTheSailByType) {
    test::write_text(temp.file("battens.txt"), "Supplier\r\n1.5\r\n2.5\r\n");
    tarvano_software().GetSettings().f_config.Paths.BattenLengthsFile = temp.file("battens.txt");
    std::unique_ptr<t_VoileSk> layouts = test::sail_with_plans();
    layouts->GetListeGroupeTissu()->Ajouter(apply_group("Library", 0x00AA00));
    fill_library_stream({{"Mould.lmv", apply_design(*test::sail_with_plans())},
                         {"Layouts.lmv", apply_design(*layouts)},
                         {"Broken.lmv", "not a sail design"}});

    // The mould: a new sail named after the element and the sail, its plans empty.
    std::unique_ptr<t_VoileSk> sail;
    EXPECT_TRUE(window->LoadLibraryElementIntoSail("mould.LMV", "Main", sail, -4));
    ASSERT_NE(sail, nullptr);
    EXPECT_EQ(sail->Getfilename(), "mould.LMV");
    EXPECT_EQ(sail->Getidentificateur(), "Main");
    EXPECT_NE(sail->Getskeleton(), nullptr);
    EXPECT_NE(sail->GetPlanOfKind(kPlanKindPanels), nullptr);
    std::vector<float> lengths;
    std::vector<std::string> suppliers;
    EXPECT_TRUE(sail->GetLongueursLattesCalibrees(lengths, suppliers));
    EXPECT_EQ(lengths.size(), 2u);

    // Nothing for an empty name, a name the stream lacks or an unknown type.
    const t_VoileSk* kept = sail.get();
    for (const auto& [name, type] : std::vector<std::pair<std::string, int32_t>>{
             {"", -4}, {"Missing.lmv", -4}, {"Missing.lmv", 5}, {"Layouts.lmv", 6}}) {
        SCOPED_TRACE(name + " " + std::to_string(type));
        EXPECT_FALSE(window->LoadLibraryElementIntoSail(name, "Main", sail, type));
        EXPECT_EQ(sail.get(), kept);
    }

    // Seams with purge drop the groups no layout uses (the element's too); without purge they stay.
    struct ApplySeamCase {
        int32_t type;
        bool unusedKept;
    };
    for (const ApplySeamCase& c : {ApplySeamCase{11, true}, ApplySeamCase{1, false}}) {
        SCOPED_TRACE(c.type);
        sail->GetListeGroupeTissu()->Ajouter(apply_group("Unused", 0x0000AA));
        sail->GetListeGroupeTissu()->Ajouter(apply_group("Unused too", 0xAA0000));
        EXPECT_TRUE(window->LoadLibraryElementIntoSail("Layouts.lmv", "Main", sail, c.type));
        EXPECT_EQ(sail->GetListeGroupeTissu()->indexGroupe("Unused too") >= 0, c.unusedKept);
        EXPECT_EQ(sail->GetListeGroupeTissu()->indexGroupe("Library") >= 0, c.unusedKept);
    }

    // Materials: the unused groups purged, the element's merged in.
    sail->GetListeGroupeTissu()->Ajouter(apply_group("Unused", 0x0000AA));
    sail->GetListeGroupeTissu()->Ajouter(apply_group("Unused too", 0xAA0000));
    EXPECT_TRUE(window->LoadLibraryElementIntoSail("Layouts.lmv", "Main", sail, 5));
    EXPECT_LT(sail->GetListeGroupeTissu()->indexGroupe("Unused too"), 0);
    EXPECT_GE(sail->GetListeGroupeTissu()->indexGroupe("Library"), 0);

    // A mould that does not read leaves no sail.
    EXPECT_FALSE(window->LoadLibraryElementIntoSail("Broken.lmv", "Main", sail, -4));
    EXPECT_EQ(sail, nullptr);
    // Layouts need a sail.
    EXPECT_FALSE(window->LoadLibraryElementIntoSail("Layouts.lmv", "Main", sail, -3));
}

} // namespace
} // namespace tv
