// The measurement-taking routines with forms: the form of each sail type, and editing a sail's
// sheets through the boat form: the identifier, the reserved identifiers, the new sheets and who
// owns them, the automatic, modal and modeless cases, the errors of filling and the library dialog.
#include "geometry_forms/measurement_agent.h"

#include "boat/bateau.h"
#include "boat/positioning/tri_cordes.h"
#include "boat/project/viewer_project.h"
#include "boat/sail/voile_sk.h"
#include "form_folders.h"
#include "form_units.h"
#include "geometry_forms/form_base_bateau.h"
#include "geometry_forms/form_geometry_boat_lmv.h"
#include "measurement/boat_sheet.h"
#include "measurement/genoa_sheet.h"
#include "measurement/mainsail_sheet.h"
#include "measurement/measurement_taking.h"
#include "measurement/sail_order.h"
#include "measurement/spinnaker_sheets.h"
#include "settings/tarvano_software.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"
#include "support/ui/when_modal.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

// Drives EditMeasurementSheets through edit(), which passes the fixture's fields as arguments, so
// a test prepares a case by changing fields before the call. The callback logs each applied edit
// in applied, and tests compare that log with the return value, the form's state and the project's
// sheets. Modal cases register their reaction with when_modal before calling edit(), because the
// call does not return until the dialog is closed.
class MeasurementAgentTest : public test::TempDirTest {
protected:
    // The units are set in the initialiser list and the form is built in the body, so the form is
    // created with metres and degrees already in place.
    MeasurementAgentTest() : units(TU_M, 3, TU_DEGRE, 1) {
        units.SetSmall(TU_M, 3);
        FillSailTypeLists(&shortNames, &captions, nullptr);
        boatForm = std::make_unique<TFormGeometryBoatLmv>();
    }

    // Boat 0 of the project with sails of these identifiers.
    void add_boat(std::initializer_list<const char*> p_sails) {
        // Sails go to boat 0 however many boats exist, so a test that calls this repeatedly has to
        // empty f_boats in between, as the naming test does.
        project.f_boats.ajouter(std::make_unique<t_bateau>());
        for (const char* ident : p_sails) {
            auto sail = std::make_unique<t_VoileSk>();
            sail->Setidentificateur(ident);
            project.f_boats.get_bateau(0)->AjouterVoile(
                std::make_unique<t_elt_listeVoiles>(std::move(sail), nullptr, -1, "", 0, 0, 0));
        }
    }
    // Returns what the edit returns, which in these tests is true only when the callback ran.
    // library, fileToLoad and projectRef are handed over as the fields themselves, so what the
    // edit leaves in library and fileToLoad can be checked afterwards.
    bool edit(int32_t p_type, t_PriseCotesOD* p_sheet, t_BoatGenOD* p_boat, int32_t p_autoMode, bool p_modal,
              bool p_showErrors = false) {
        return EditMeasurementSheets(p_type, p_sheet, p_boat, library, &hintValues, &hintFields, fileToLoad,
                                     temp.file("models"), nullptr, nullptr, nullptr, nullptr, p_showErrors, 0,
                                     p_autoMode, p_modal, tarvano_software(), callback, nullptr, specs,
                                     &captions, &shortNames, *boatForm, projectRef);
    }

    // Identifiers and the agent name are copied as strings because new sheets may be freed once
    // the callback returns. The edited pointer is kept only to compare identity.
    struct AppliedEdit {
        std::string identifier;
        std::string sheetIdentifier;
        t_PriseCotesOD* edited;
        bool newSail;
        bool newBoat;
        std::string agentName;
    };
    test::FormFolders folders{temp};
    test::RecordingNotifier notifier;
    test::FormUnits units;
    TStringList shortNames;
    TStringList captions;
    TStringList hintValues;
    TStringList hintFields;
    std::unique_ptr<TFormBaseBateau> library;
    // Starts non-empty so that finding it empty after an edit proves the edit cleared it.
    std::string fileToLoad = "stale";
    const t_ListeSailSpec* specs = nullptr;
    t_TarvanoViewerProject project;
    t_TarvanoViewerProject* projectRef = &project;
    std::vector<AppliedEdit> applied;
    // The callback moves the new sheets into the project.
    bool takeSheets = false;
    // Only captures this, so it can be initialised before boatForm exists; the form is looked up
    // when the callback runs.
    SheetAppliedCallback callback =
        [this](TFormGeometryBoatLmv& p_boatForm, TFormGeometry& p_sailForm, const std::string& p_ident,
               t_PriseCotesOD* p_edited, t_TarvanoViewerProject*& p_project,
               std::unique_ptr<t_PriseCotesOD>& p_newSail, std::unique_ptr<t_BoatGenOD>& p_newBoat) {
            EXPECT_EQ(&p_boatForm, boatForm.get());
            EXPECT_EQ(&p_sailForm, boatForm->f_formGeometryVoile);
            EXPECT_EQ(p_project, projectRef);
            // Recorded before the moves below, which would leave p_newSail and p_newBoat null and
            // make the edit look as if it had no new sheets. Without a new sail sheet p_edited is
            // dereferenced, so one of the two must be present.
            applied.push_back({p_ident, p_newSail ? p_newSail->f_identificateur : p_edited->f_identificateur,
                               p_edited, p_newSail != nullptr, p_newBoat != nullptr,
                               p_newBoat ? p_newBoat->f_AgentName : ""});
            if (takeSheets) {
                // The boat sheet is added before the sail sheet; the ownership test relies on
                // finding them at indexes 0 and 1.
                if (p_newBoat)
                    p_project->AddMeasurementSheet(std::move(p_newBoat), -1);
                if (p_newSail)
                    p_project->AddMeasurementSheet(std::move(p_newSail), -1);
            }
        };
    // Declared last and therefore destroyed first, while the library dialog, project and lists it
    // was given still exist.
    std::unique_ptr<TFormGeometryBoatLmv> boatForm;
};

TEST_F(MeasurementAgentTest, EachSailTypeHasItsForm) {
    QWidget owner;
    for (int32_t type = 0; type <= kSailTypeBoat; ++type) {
        SCOPED_TRACE(type);
        const t_SailTypeInfo& info = kSailTypes[static_cast<size_t>(type)];
        TFormGeometry* form = CreateMeasurementForm(type, &owner);
        // Stops the test on null, since the following checks dereference the form.
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->parent(), &owner);
        // Qt reports the class name with its namespace, while the table holds the bare name. A
        // form class lacking Q_OBJECT would report its base class here and fail.
        EXPECT_EQ(std::string(form->metaObject()->className()), "tv::" + std::string(info.formClass));
        EXPECT_EQ(form->windowTitle().toStdString(), info.formCaption);
    }
    // The values just outside the accepted range, one on each side, give no form.
    EXPECT_EQ(CreateMeasurementForm(-1, &owner), nullptr);
    EXPECT_EQ(CreateMeasurementForm(6, &owner), nullptr);
}

TEST_F(MeasurementAgentTest, NewSailIsNamedAfterItsTypeUntilNoSailHasTheName) {
    struct AgentNameCase {
        const char* name;
        bool project;
        bool boat;
        // An initializer_list only refers to its array. That array lives as long as cases because
        // the entries are initialised in place; copying entries into something longer-lived would
        // leave the list dangling.
        std::initializer_list<const char*> sails;
        const char* identifier;
    };
    // The first case tries Genoa, then Genoa1, and settles on Genoa2. In the second, the sail
    // "genoa" does not block "Genoa", so the comparison is case-sensitive.
    const AgentNameCase cases[] = {
        {"Genoa and Genoa1 taken", true, true, {"Genoa", "Genoa1", "Main"}, "Genoa2"},
        {"the short name free", true, true, {"Mainsail", "genoa"}, "Genoa"},
        {"a project without boat", true, false, {}, "Genoa"},
        {"no project", false, false, {}, "Genoa"},
    };
    for (const AgentNameCase& c : cases) {
        SCOPED_TRACE(c.name);
        project.f_boats.vider();
        if (c.boat)
            add_boat(c.sails);
        projectRef = c.project ? &project : nullptr;
        applied.clear();
        EXPECT_TRUE(edit(kSailTypeGenoa, nullptr, nullptr, 1, false));
        ASSERT_EQ(applied.size(), 1u);
        EXPECT_EQ(applied[0].identifier, c.identifier);
        // The name must reach the new sheet itself, not just the callback's argument.
        EXPECT_EQ(applied[0].sheetIdentifier, c.identifier);
        EXPECT_TRUE(applied[0].newSail);
        EXPECT_EQ(boatForm->f_formGeometryVoile->f_identificateurGeo, c.identifier);
    }
}

TEST_F(MeasurementAgentTest, EditedSheetTakesItsSailsNameAndReservesTheOthers) {
    add_boat({"Main A", "Genoa X"});
    auto boatSheet = std::make_unique<t_BoatGenOD>();
    auto mainsail = std::make_unique<t_GvLmvOD>();
    auto genoa = std::make_unique<t_GeLmvOD>();
    boatSheet->f_identificateur = "Boat";
    mainsail->f_identificateur = "M1";
    genoa->f_identificateur = "G1";
    // Raw pointers are taken before the moves; the project owns the sheets afterwards and these
    // serve for the edit and the comparisons.
    t_BoatGenOD* boat = boatSheet.get();
    t_GeLmvOD* edited = genoa.get();
    project.AddMeasurementSheet(std::move(boatSheet), -1);
    // The second argument ties a sheet to a sail by index: 0 is "Main A" and 1 is "Genoa X". That
    // is why editing G1 below yields the identifier "Genoa X".
    project.AddMeasurementSheet(std::move(mainsail), 0);
    project.AddMeasurementSheet(std::move(genoa), 1);

    EXPECT_TRUE(edit(kSailTypeGenoa, edited, boat, 1, false));
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].identifier, "Genoa X");
    EXPECT_EQ(applied[0].edited, edited);
    EXPECT_FALSE(applied[0].newSail);
    EXPECT_FALSE(applied[0].newBoat);
    // Only the other sail sheet's identifier is reserved. The edited sheet's own G1 is left out,
    // as are the boat sheet's "Boat" and the sail names.
    EXPECT_EQ(boatForm->f_stringListIdentReserves.GetText(), "M1\r\n");
    EXPECT_EQ(boatForm->f_geometry, boat);
    EXPECT_EQ(boatForm->f_formGeometryVoile->f_geometry, edited);
    EXPECT_FALSE(boatForm->f_NewPC);
    // Editing existing sheets adds none: still the boat, the mainsail and the genoa.
    EXPECT_EQ(project.f_sheets.GetCount(), 3);
}

TEST_F(MeasurementAgentTest, AutomaticModesApplyWithoutOrAfterTheDialog) {
    add_boat({});
    // Passing an existing boat sheet leaves only the sail sheet to be created. The boat stays
    // owned by the test.
    t_BoatGenOD boat;
    // Mode 1: no window, the callback once.
    EXPECT_TRUE(edit(kSailTypeMainsail, nullptr, &boat, 1, false));
    EXPECT_EQ(applied.size(), 1u);
    EXPECT_FALSE(boatForm->isVisible());
    EXPECT_TRUE(boatForm->f_modeAuto);

    // Mode 2: the modal dialog on the sail page, applied on OK only.
    int tabs = 0;
    int tab = -1;
    // The tab values are captured while the dialog is open and checked after the edit returns.
    test::when_modal([&](QWidget*) {
        tabs = boatForm->TabControlTop->count();
        tab = boatForm->TabControlTop->currentIndex();
        boatForm->ActionCancel->trigger();
    });
    EXPECT_FALSE(edit(kSailTypeMainsail, nullptr, &boat, 2, false));
    EXPECT_EQ(applied.size(), 1u);
    EXPECT_EQ(tabs, 5);
    // Tab indexes start at zero, so 4 is the last of the five pages.
    EXPECT_EQ(tab, 4);
    test::when_modal([this](QWidget*) { boatForm->SetModalResult(mrOk); });
    EXPECT_TRUE(edit(kSailTypeMainsail, nullptr, &boat, 2, false));
    EXPECT_EQ(applied.size(), 2u);

    // Another mode accepts nothing; without a callback nothing is applied.
    EXPECT_FALSE(edit(kSailTypeMainsail, nullptr, &boat, 3, false));
    // Mode 1 succeeded at the top of this test with the same arguments, so the false result comes
    // from the missing callback alone.
    callback = nullptr;
    EXPECT_FALSE(edit(kSailTypeMainsail, nullptr, &boat, 1, false));
    EXPECT_EQ(applied.size(), 2u);
}

TEST_F(MeasurementAgentTest, NewSheetsGoToTheProjectOnlyThroughTheCallback) {
    // This is a global setting that FormUnits does not restore, so the test clears it at the end.
    tarvano_software().GetSettings().f_config.PersonalInformation.AgentName = "Agent A";
    // A cancelled modal edit: nothing applied, the new sheets freed and forgotten by the forms.
    test::when_modal([this](QWidget*) { boatForm->ActionCancel->trigger(); });
    EXPECT_FALSE(edit(kSailTypeGenoa, nullptr, nullptr, 0, true));
    EXPECT_TRUE(applied.empty());
    EXPECT_EQ(project.f_sheets.GetCount(), 0);
    // The forms must hold null here, because the sheets they pointed to no longer exist.
    EXPECT_EQ(boatForm->f_geometry, nullptr);
    EXPECT_EQ(boatForm->f_formGeometryVoile->f_geometry, nullptr);
    EXPECT_EQ(fileToLoad, "");

    // OK with a callback that leaves them: freed all the same.
    test::when_modal([this](QWidget*) { boatForm->SetModalResult(mrOk); });
    EXPECT_TRUE(edit(kSailTypeGenoa, nullptr, nullptr, 0, true));
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_TRUE(applied[0].newBoat);
    EXPECT_EQ(applied[0].agentName, "Agent A");
    EXPECT_EQ(boatForm->f_geometry, nullptr);

    // A callback that takes them: the project holds them and the forms show them.
    takeSheets = true;
    test::when_modal([this](QWidget*) { boatForm->SetModalResult(mrOk); });
    EXPECT_TRUE(edit(kSailTypeGenoa, nullptr, nullptr, 0, true));
    ASSERT_EQ(project.f_sheets.GetCount(), 2);
    // The forms point at the very objects the project now owns, so moving the sheets did not
    // replace them.
    EXPECT_EQ(boatForm->f_geometry, project.f_sheets.get_PriseCotesOD(0));
    EXPECT_EQ(boatForm->f_formGeometryVoile->f_geometry, project.f_sheets.get_PriseCotesOD(1));
    EXPECT_EQ(FindBoatSheet(&project), boatForm->f_geometry);
    tarvano_software().GetSettings().f_config.PersonalInformation.AgentName.clear();
}

TEST_F(MeasurementAgentTest, ModelessEditShowsTheFormAndKeepsItsNewSheets) {
    // False although the form is open: a modeless edit returns at once, before anything has been
    // applied.
    EXPECT_FALSE(edit(kSailTypeSpinnaker, nullptr, nullptr, 0, false));
    EXPECT_TRUE(applied.empty());
    EXPECT_TRUE(boatForm->isVisible());
    EXPECT_FALSE(boatForm->ButtonClose->isHidden());
    ASSERT_NE(boatForm->GetBoatLmvGeometry(), nullptr);
    // The form still reads its sheets; the next edit lets them go.
    boatForm->GetBoatGeometryDataFromInterfaceAndInitSailGeometryInterface();
    // A second edit while the form is still showing replaces the sheets kept from the first, here
    // with a different sail type.
    EXPECT_FALSE(edit(kSailTypeMainsail, nullptr, nullptr, 0, false));
    boatForm->close();
}

TEST_F(MeasurementAgentTest, NegativeTypeShowsNothing) {
    // Fields and hints are paired by position. The hint reaches its edit box even though a
    // negative type opens no form.
    hintFields.Add("#Boat_P");
    hintValues.Add("P of the mainsail");
    EXPECT_FALSE(edit(-1, nullptr, nullptr, 0, true));
    EXPECT_EQ(fileToLoad, "");
    EXPECT_FALSE(boatForm->isVisible());
    EXPECT_EQ(boatForm->f_formGeometryVoile, nullptr);
    EXPECT_EQ(boatForm->LabeledEditP->toolTip(), "P of the mainsail");
    // Mode 1 would normally call the callback without a window, so the empty log shows that an
    // unknown type is refused before that.
    EXPECT_FALSE(edit(6, nullptr, nullptr, 1, false));
    EXPECT_TRUE(applied.empty());
}

TEST_F(MeasurementAgentTest, FillErrorsAreShownWhenAsked) {
    t_ListeSailSpec list;
    auto spec = t_SailSpec::create();
    spec->f_Name = "Spi";
    auto param = t_SailSpecParam::create();
    param->f_Name = "Cloth";
    param->f_Kind = 0;
    param->f_Required = true;
    param->AddOption("Nylon", "", "", "");
    param->AddOption("Polyester", "", "", "");
    spec->f_Params.Add(std::move(param));
    list.Add(std::move(spec));
    // The fixture keeps a plain pointer, so list has to stay alive through both edits.
    specs = &list;
    t_SpiLmvOD sheet;
    sheet.AddSailSpecValue("Silk");
    t_BoatGenOD boat;
    // "Silk" is neither Nylon nor Polyester, so filling fails for Cloth. The edit is still applied
    // in both calls; p_showErrors only decides whether the message appears.
    EXPECT_TRUE(edit(kSailTypeSpinnaker, &sheet, &boat, 1, false, false));
    EXPECT_TRUE(notifier.messages.empty());
    EXPECT_TRUE(edit(kSailTypeSpinnaker, &sheet, &boat, 1, false, true));
    EXPECT_EQ(notifier.messages, std::vector<std::string>{"Value not found for param [Cloth]: Silk"});
}

TEST_F(MeasurementAgentTest, LibraryDialogMadeDuringTheEditComesBack) {
    test::when_modal([this](QWidget*) {
        // Registered from inside the boat dialog, before the click, because the click opens a
        // second modal dialog that blocks until it is rejected.
        test::when_modal([](QWidget* p_library) { qobject_cast<QDialog*>(p_library)->reject(); });
        boatForm->LoadFromBoatLibraryClick();
        boatForm->ActionCancel->trigger();
    });
    EXPECT_FALSE(edit(kSailTypeGenoa, nullptr, nullptr, 0, true));
    // The dialog is handed back even though the boat form was cancelled.
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(boatForm->f_formBaseBateau, library.get());
    // Null because ownership has already passed to library; the form keeps only a plain pointer to
    // it.
    EXPECT_EQ(boatForm->TakeCreatedFormBaseBateau(), nullptr);
    // The caller's dialog is lent to the next edit.
    test::when_modal([this](QWidget*) { boatForm->ActionCancel->trigger(); });
    edit(kSailTypeGenoa, nullptr, nullptr, 0, true);
    EXPECT_EQ(boatForm->f_formBaseBateau, library.get());
    EXPECT_EQ(boatForm->f_XVKALibraryFolder, temp.file("models"));
}

} // namespace
} // namespace tv
