// The boat measurement form: controls to sheet and back with their defaults, the mast rake, the
// warnings and spreader levels, the tab bar over the embedded sail form, OK's checks, the boat
// library (picking and appending), the web search, the rake evaluation and the placement.
#include "geometry_forms/form_geometry_boat_lmv.h"

#include "form_folders.h"
#include "form_units.h"
#include "geometry_forms/form_base_bateau.h"
#include "measurement/boat_sheet.h"
#include "measurement/mainsail_sheet.h"
#include "platform/folders.h"
#include "settings/tarvano_software.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"
#include "support/text_files.h"
#include "support/ui/when_modal.h"
#include "url_recorder.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace tv {
namespace {

// A sail form whose check answers what the test says, with two pages of its own.
class ScriptedSailForm : public TFormGeometry {
public:
    // The window title and the page titles matter to the tab test: the boat form shows the first
    // on its own page control and the others on its top tab bar.
    ScriptedSailForm() {
        setWindowTitle(QStringLiteral("Scripted sail"));
        f_pages = new QTabWidget(this);
        f_pages->addTab(new QWidget, QStringLiteral("Sail page A"));
        f_pages->addTab(new QWidget, QStringLiteral("Sail page B"));
    }
    void FillInterfaceWithGeometry(std::string& /*p_errors*/) override {}
    void FillGeometryWithInterface() override {}
    // Keeps the pointer itself, so a test can tell that the boat form passed its own sheet and not
    // a copy.
    void GetDefaultValuesFromBoatPC(const t_BoatGenOD* p_BoatPC) override { defaultsFrom = p_BoatPC; }
    void InitValuesFromBoatPC(const t_BoatGenOD* /*p_BoatPC*/) override {}
    // Hands back the scripted answer unchanged, which lets the OK test choose each outcome without
    // filling a real sail sheet.
    bool CheckInputValues(std::string& p_errors, std::string& p_PCIdent) override {
        p_errors = errors;
        p_PCIdent = identifier;
        return valid;
    }
    void LaunchActionsModeAuto(int32_t p_param) override { autoParam = p_param; }
    void initSize(int32_t p_height) override { height = p_height; }

    bool valid = true;
    std::string identifier = "Jib";
    std::string errors;
    const t_BoatGenOD* defaultsFrom = nullptr;
    // Starts at a value no test passes, so a call that never came cannot look like one that did.
    int32_t autoParam = -1;
    int32_t height = -1;
    QTabWidget* f_pages = nullptr;
};

// Fixture for the boat form, with folders, messages and units under the test's control. open()
// fills the controls but does not show the window, so tests that only call open() ask isHidden(),
// which reports a widget's own state, where isVisible() would be false for every child.
class BoatFormTest : public test::TempDirTest {
protected:
    // Large and small lengths both start as metres with three decimals, so one text format serves
    // all the length edits until a test sets other units.
    BoatFormTest() : units(TU_M, 3, TU_DEGRE, 1) { units.SetSmall(TU_M, 3); }

    // The form is built here and held by pointer because one test destroys it and builds it again
    // to see what it leaves in the settings.
    void SetUp() override { form = std::make_unique<TFormGeometryBoatLmv>(); }
    // The form's destructor writes its placement to the settings, so it runs here while the whole
    // fixture still exists.
    void TearDown() override { form.reset(); }

    // Shows the sheet in the form.
    void open() {
        form->f_geometry = &sheet;
        std::string errors;
        form->FillInterfaceWithGeometry(errors);
    }
    // The sheet as the form writes it, over a copy of the shown one.
    std::unique_ptr<t_BoatGenOD> stored() {
        // The copy supplies the values the form keeps when a text is unreadable, and the shown
        // sheet itself is left unchanged.
        auto out = std::make_unique<t_BoatGenOD>();
        out->TransfererFrom(sheet);
        form->FillGeometryObjWithInterface(out.get());
        return out;
    }
    // Embeds a scripted sail form and returns it (the boat form owns it).
    ScriptedSailForm* embed() {
        auto* sail = new ScriptedSailForm;
        form->associateFormGeometryVoile(sail);
        return sail;
    }
    // Only the path: the directory is not created here, so a test that writes the library creates
    // docs/Morvel first.
    std::string library() const { return temp.file("docs/Morvel/boat.csv"); }

    // Declared before the form, as are the notifier and the units, so all three outlive it.
    test::FormFolders folders{temp};
    test::RecordingNotifier notifier;
    test::FormUnits units;
    t_BoatGenOD sheet;
    std::unique_ptr<TFormGeometryBoatLmv> form;
};

TEST_F(BoatFormTest, ControlsGoIntoTheirFieldsAndBack) {
    // Pointers to members let one loop drive any edit and the sheet field behind it; shownAgain is
    // the text after the stored value has been loaded back.
    struct BoatRoundTripCase {
        TLabeledEdit* TFormGeometryBoatLmv::*edit;
        const char* text;
        float t_BoatGenOD::*field;
        float expected;
        const char* shownAgain;
    };
    // A value for the unreadable P text to fall back on: "not a number" must give 11 again and not
    // 0.
    sheet.f_P = 11;
    // Set to 0 so that the 1 expected further down can only come from the form writing it.
    sheet.f_ISBOATMEASUREMENT = 0;
    open();
    // The fields differ in what a missing value becomes. P keeps its old value, the roof front
    // position and D1 take kBoatValueNotGiven, and the mast thickness takes 0. A stored value may
    // also show as blank: -100 for the forestay, or a thickness of 0.00005. The bend position is a
    // fraction shown as a percentage, so 45 is stored as 0.45.
    const BoatRoundTripCase cases[] = {
        {&TFormGeometryBoatLmv::LabeledEditI, "12.5", &t_BoatGenOD::f_I, 12.5f, "12.500"},
        {&TFormGeometryBoatLmv::LabeledEditP, "not a number", &t_BoatGenOD::f_P, 11.0f, "11.000"},
        {&TFormGeometryBoatLmv::LabeledEditRoofFrontPos, "", &t_BoatGenOD::f_RoofFrontToMastFront,
         kBoatValueNotGiven, ""},
        {&TFormGeometryBoatLmv::LabeledEditChainPlatesDistanceD1, "abc",
         &t_BoatGenOD::f_ChainPlatesDistanceD1, kBoatValueNotGiven, ""},
        {&TFormGeometryBoatLmv::LabeledEditMesPtPosOnMast, "2.5", &t_BoatGenOD::f_BSContactMesPtPosOnMast,
         2.5f, "2.500"},
        {&TFormGeometryBoatLmv::LabeledEditHullForestayToBow, "-100", &t_BoatGenOD::f_HullForestayToBow,
         -100.0f, ""},
        {&TFormGeometryBoatLmv::LabeledEditHullForestayToBow, "x", &t_BoatGenOD::f_HullForestayToBow, -100.0f,
         ""},
        {&TFormGeometryBoatLmv::LabeledEditMastThickness, "0.00005", &t_BoatGenOD::f_MastThickness, 0.00005f,
         ""},
        {&TFormGeometryBoatLmv::LabeledEditMastThickness, "", &t_BoatGenOD::f_MastThickness, 0.0f, ""},
        {&TFormGeometryBoatLmv::LabeledEditHullLOA, "9.99", &t_BoatGenOD::f_HullLengthOverAll, 9.99f,
         "9.990"},
        {&TFormGeometryBoatLmv::EditMastMaxBendPositionLoadedMast, "45",
         &t_BoatGenOD::f_mast_CintreMaxPosLoadedMast, 0.45f, "45.0"},
        {&TFormGeometryBoatLmv::LabeledEditMaxLuffToTopMast, "0.3", &t_BoatGenOD::f_MainMaxLuffToTopMast,
         0.3f, "0.300"},
    };
    // The sheet carries over from case to case. That is why the second forestay row, with its
    // unreadable text, starts from the -100 stored by the first.
    for (const BoatRoundTripCase& c : cases) {
        SCOPED_TRACE(c.text);
        (form.get()->*c.edit)->setText(QString::fromUtf8(c.text));
        sheet.TransfererFrom(*stored());
        EXPECT_FLOAT_EQ(sheet.*c.field, c.expected);
        // Loading the sheet again replaces the typed text, so the next check sees the form's own
        // formatting: 12.5 comes back as 12.500.
        open();
        EXPECT_EQ((form.get()->*c.edit)->text(), QString::fromUtf8(c.shownAgain));
    }

    // Texts, lists, check boxes, the date and the whole-number fields.
    form->LabeledEditCustomerName->setText(QString::fromUtf8("Ann \xc3\x89"));
    // Line breaks are stored as carriage return plus line feed and turned back into a single line
    // feed for display; both directions are checked.
    form->MemoComment->setPlainText(QStringLiteral("one\ntwo"));
    form->ComboBoxRigType->setEditText(QStringLiteral("Fractional rig 7/8"));
    form->CheckBoxRunner->setChecked(true);
    // A spreader count that is not a number is stored as -1, which keeps it apart from a count of
    // 0.
    form->ComboBoxSpreaderNb2->setEditText(QStringLiteral("x"));
    // The list index is one more than the stored type: index 2 stores 1, and index 0 stores -1 for
    // no choice.
    form->ComboBoxHullType->setCurrentIndex(2);
    form->DateTimePickerDeliveryDate->setDate(QDate(2026, 3, 1));
    auto out = stored();
    EXPECT_EQ(out->f_customerName, "Ann \xc3\x89");
    EXPECT_EQ(out->f_COMMENT, "one\r\ntwo");
    EXPECT_EQ(out->f_greement, "Fractional rig 7/8");
    // Check boxes are stored as the texts "1" and "0", not as numbers.
    EXPECT_EQ(out->f_bastaques, "1");
    EXPECT_EQ(out->f_guignol, "0");
    EXPECT_EQ(out->f_mast_NbBdf, -1);
    EXPECT_EQ(out->f_HullType, 1);
    EXPECT_EQ(out->f_ISBOATMEASUREMENT, 1);
    // The date is stored as a count of days from 30 December 1899, so 1 March 2026 becomes 46082.
    EXPECT_DOUBLE_EQ(out->f_RequiredDeliveryDate,
                     static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(2026, 3, 1))));
    form->ComboBoxHullType->setCurrentIndex(0);
    EXPECT_EQ(stored()->f_HullType, -1);
    // This sheet was taken before the hull list went back to index 0, so its type is still 1 and
    // must bring back "Classic".
    sheet.TransfererFrom(*out);
    open();
    EXPECT_EQ(form->MemoComment->toPlainText(), "one\ntwo");
    EXPECT_EQ(form->ComboBoxHullType->currentText(), "Classic");
    EXPECT_EQ(form->DateTimePickerDeliveryDate->date(), QDate(2026, 3, 1));
    EXPECT_TRUE(form->CheckBoxRunner->isChecked());

    // Nothing happens to a nil sheet.
    form->FillGeometryObjWithInterface(nullptr);
}

TEST_F(BoatFormTest, OrderStateAndBendPanelShowWithTheirValues) {
    // A new sheet has an empty order state, which hides the state list and shows the reference
    // mark. A state and a reference together turn this round.
    open();
    EXPECT_TRUE(form->ComboBoxOrderState->isHidden());
    EXPECT_FALSE(form->LabelOrderRefMark->isHidden());
    EXPECT_EQ(stored()->f_OrderState, "");
    sheet.f_OrderState = "in design";
    sheet.f_OrderRef = "R-12";
    sheet.f_mast_MastBend = "Measured";
    open();
    EXPECT_FALSE(form->ComboBoxOrderState->isHidden());
    EXPECT_TRUE(form->LabelOrderRefMark->isHidden());
    EXPECT_FALSE(form->PanelMastBend->isHidden());
    // The panel reacts to the edited text at once; the sheet is not loaded again in between.
    form->ComboBoxMastBend->setEditText(QStringLiteral("Bent"));
    EXPECT_TRUE(form->PanelMastBend->isHidden());
}

TEST_F(BoatFormTest, MastRakeIsShownAsALengthAndKeptAsAnAngle) {
    // The angle in radians is the length divided by the reference: 0.25 / 10 = 0.025, or 1.4324
    // degrees. The tolerance is tight enough to tell this plain ratio from an arcsine or an
    // arctangent.
    sheet.f_P = 10;
    open();
    form->LabeledEditMastRake->setText(QStringLiteral("0.25"));
    sheet.TransfererFrom(*stored());
    EXPECT_NEAR(sheet.f_MastRakeDegre, 1.4324f, 1e-4);
    open();
    EXPECT_EQ(form->LabeledEditMastRake->text(), "0.250");

    // The mainsail reference sheet's max luff is the reference length when there is one.
    t_GvLmvOD mainsail;
    mainsail.f_B_MAXLUFF = 12;
    sheet.f_PriseCoteGvRef = &mainsail;
    open();
    // The stored angle has not changed, only the reference: 0.025 × 12 = 0.3. P is still 10 but no
    // longer counts.
    EXPECT_EQ(form->LabeledEditMastRake->text(), "0.300");
    form->LabeledEditMastRake->setText(QStringLiteral("0.25"));
    EXPECT_NEAR(stored()->f_MastRakeDegre, 0.25 / 12 * 180 / 3.14159265, 1e-4);

    // Without a reference no angle can be told.
    sheet.f_PriseCoteGvRef = nullptr;
    sheet.f_P = 0;
    open();
    form->LabeledEditMastRake->setText(QStringLiteral("0.25"));
    // The sheet still holds 1.4324 degrees from the first step, so this 0 shows that the old angle
    // is overwritten and not kept.
    EXPECT_FLOAT_EQ(stored()->f_MastRakeDegre, 0);
}

TEST_F(BoatFormTest, BasWarningAndSpreaderLevels) {
    open();
    // A negative value turns the warning on and an unreadable one leaves it on; 0 is accepted and
    // clears it.
    form->LabeledEditBASRoof->setText(QStringLiteral("-0.5"));
    EXPECT_FALSE(form->LabelBASWarning->isHidden());
    form->LabeledEditBASRoof->setText(QStringLiteral("abc"));
    EXPECT_FALSE(form->LabelBASWarning->isHidden());
    form->LabeledEditBASRoof->setText(QStringLiteral("0"));
    EXPECT_TRUE(form->LabelBASWarning->isHidden());

    form->ComboBoxSpreaderNb2->setEditText(QStringLiteral("3"));
    EXPECT_FALSE(form->PanelLevels->isHidden());
    EXPECT_FALSE(form->PanelSpreaderType->isHidden());
    // The shown panels are packed from x = 50 with one pixel between them. With panels 80 wide
    // they would stand at 50, 131 and 212.
    int left = 50;
    for (int level = 0; level < 6; ++level) {
        SCOPED_TRACE(level);
        EXPECT_EQ(form->PanelLevel[level]->isHidden(), level >= 3);
        if (level < 3) {
            EXPECT_EQ(form->PanelLevel[level]->x(), left);
            left += form->PanelLevel[level]->width() + 1;
        }
    }
    // An unreadable count acts as no spreaders: the surrounding panels go, and each level panel is
    // hidden as well, not merely covered by its parent.
    form->ComboBoxSpreaderNb2->setEditText(QStringLiteral("x"));
    EXPECT_TRUE(form->PanelLevels->isHidden());
    EXPECT_TRUE(form->PanelSpreaderType->isHidden());
    for (QWidget* level : form->PanelLevel)
        EXPECT_TRUE(level->isHidden());
}

TEST_F(BoatFormTest, SpreaderCountEstimatesTheUnsetLevels) {
    // I, the chain plate distance and the first height are given, while the other heights and
    // lengths are left for the estimate.
    sheet.f_I = 12;
    sheet.f_ChainPlatesDistance = 1.2f;
    sheet.f_Spreader1height = 4.5f;
    open();
    form->ComboBoxSpreaderNb2->setEditText(QStringLiteral("2"));
    // The edits are indexed from 0, so the first spreader's height is at index 0. It was given, so
    // the estimate must leave it alone; the other two checks only require that something was
    // filled in.
    EXPECT_EQ(form->LabeledEditLevelHeight[0]->text(), "4.500");
    EXPECT_NE(form->LabeledEditLevelHeight[1]->text(), "0.000");
    EXPECT_NE(form->LabeledEditLevelLength[0]->text(), "0.000");
}

TEST_F(BoatFormTest, EstimateFillsTheSheetFromIJPE) {
    open();
    form->LabeledEditI->setText(QStringLiteral("12"));
    form->LabeledEditJ->setText(QStringLiteral("4"));
    form->LabeledEditP->setText(QStringLiteral("11"));
    form->LabeledEditE->setText(QStringLiteral("4"));
    // A separate sheet runs the same estimate from the same four values, so the test compares the
    // form with the sheet's formula and holds no copy of its results.
    t_BoatGenOD expected;
    expected.f_I = 12;
    expected.f_J = 4;
    expected.f_P = 11;
    expected.f_E = 4;
    expected.InitValuesFromIJPE();
    // The four values exist only as typed text at this point, so the button has to read the
    // controls and not the shown sheet.
    form->ButtonEstimateMeasurements->click();
    EXPECT_EQ(form->LabeledEditWaterlineToDeckAtMastPos->text(),
              large_length_text(expected.f_WaterlineToDeckAtMastPos));
    EXPECT_EQ(form->LabeledEditBASRoof->text(), large_length_text(expected.f_BASRoof));
    EXPECT_EQ(form->ComboBoxSpreaderNb2->currentText(), QString::number(expected.f_mast_NbBdf));
}

TEST_F(BoatFormTest, UnitCaptionsFollowTheSettings) {
    // These units take over from the fixture's metres after SetUp has built the form, so the
    // captions are read only after the form is shown.
    test::FormUnits feet(TU_FOOT, 2, TU_DEGRE, 1);
    feet.SetSmall(TU_MM, 0);
    form->show();
    const QString ft = QString::fromStdString(unit_symbol(TU_FOOT, TM_LONGUEUR, true, false));
    const QString mm = QString::fromStdString(unit_symbol(TU_MM, TM_LONGUEUR, true, false));
    EXPECT_EQ(form->LabeledEditI->EditLabel->text(), "I (" + ft + ")");
    EXPECT_EQ(form->LabeledEditRoofHeight->EditLabel->text(),
              "...to sheerline at mast position (" + ft + ")");
    EXPECT_EQ(form->LabeledEditMastRake->EditLabel->text(), "Mast rake (" + mm + ")");
    EXPECT_EQ(form->LabeledEditMastWidth->EditLabel->text(), "Mast section (" + mm + ") (front to back)");
    EXPECT_EQ(form->LabelLevelHeight->text(), "Height (" + ft + ")");
}

TEST_F(BoatFormTest, TabBarListsTheBoatPagesThenTheSailPages) {
    struct BoatTabCase {
        bool boatNew;
        bool sailNew;
        int tab;
    };
    // With both measurements new the form opens on the first boat page; with a known boat and a
    // new sail it opens on tab 4, the first sail page.
    for (const BoatTabCase& c : {BoatTabCase{true, true, 0}, BoatTabCase{false, true, 4}}) {
        SCOPED_TRACE(c.tab);
        ScriptedSailForm* sail = embed();
        // The flags are set before FormShow(), which builds the tabs and picks the starting one.
        form->f_NewPC = c.boatNew;
        sail->f_NewPC = c.sailNew;
        form->f_NewPriseCotesMode = c.sailNew;
        open();
        form->FormShow();
        // Four boat pages and the two sail pages share the top bar. The page control below has one
        // page for the whole sail form, at index 4, named after that form's window title.
        ASSERT_EQ(form->TabControlTop->count(), 6);
        EXPECT_EQ(form->TabControlTop->tabText(4), "Sail page A");
        EXPECT_EQ(form->TabControlTop->tabText(5), "Sail page B");
        EXPECT_EQ(form->PageControlBoatAndSail->tabText(4), "Scripted sail");
        // The sail form's own tab bar is hidden because the top bar already lists its pages.
        EXPECT_TRUE(sail->f_pages->tabBar()->isHidden());
        EXPECT_EQ(form->TabControlTop->currentIndex(), c.tab);
        EXPECT_EQ(form->PageControlBoatAndSail->currentIndex(), c.tab);
        // OK steps through the tabs to the last sail page.
        while (form->TabControlTop->currentIndex() < 5) {
            // Until the last tab the action only moves on by one, so it runs five times from tab 0
            // and once from tab 4.
            EXPECT_EQ(form->ActionOK->text(), "   Next   ");
            form->ActionOK->trigger();
        }
        EXPECT_EQ(form->ActionOK->text(), "   &OK   ");
        // Tab 5 maps to page 4 of the page control and to page 1 inside the sail form: the index
        // there is the tab less the four boat pages.
        EXPECT_EQ(form->PageControlBoatAndSail->currentIndex(), 4);
        EXPECT_EQ(sail->f_pages->currentIndex(), 1);
        // Showing the sail page hands the boat sheet to the sail form.
        EXPECT_EQ(sail->defaultsFrom, &sheet);
    }
    // Embedding another form frees the previous one.
    QPointer<TFormGeometry> previous = form->f_formGeometryVoile;
    embed();
    // A QPointer turns null when its object is destroyed, so this shows that the old form is
    // already gone when embed() returns.
    EXPECT_TRUE(previous.isNull());
    // Automatic mode keeps the first sail page only.
    form->LaunchActionsModeAuto(7);
    EXPECT_EQ(static_cast<ScriptedSailForm*>(form->f_formGeometryVoile)->autoParam, 7);
    // The tab bar is rebuilt here, leaving the four boat pages and one sail page.
    form->FormShow();
    EXPECT_EQ(form->TabControlTop->count(), 5);
}

TEST_F(BoatFormTest, OkChecksTheSailFormAndTheIdentifier) {
    struct BoatOkCase {
        bool valid;
        const char* identifier;
        const char* errors;
        const char* message;
    };
    // The rows follow the order of the checks: the sail form's verdict first, then an identifier
    // already taken, then an empty one, and last a row that passes. The sail form's error text is
    // added after the arrow.
    const BoatOkCase cases[] = {
        {false, "Jib", "P; E", "Some values are missing or invalid.\r\n  --> P; E"},
        {true, "genoa", "", "The measurement ID is already used. Please choose another one."},
        {true, "", "", "The measurement ID is invalid. Please choose another one."},
        {true, "Jib", "", nullptr},
    };
    // Reserved with a capital and tried in lower case, so the comparison has to ignore case.
    form->f_stringListIdentReserves.Add("Genoa");
    for (const BoatOkCase& c : cases) {
        SCOPED_TRACE(c.identifier);
        ScriptedSailForm* sail = embed();
        sail->valid = c.valid;
        sail->identifier = c.identifier;
        sail->errors = c.errors;
        // The notifier collects messages and the form keeps its modal result, so both are cleared
        // to stop one case from answering for the next.
        notifier.messages.clear();
        form->SetModalResult(mrNone);
        form->ActionOKExecute();
        if (c.message) {
            ASSERT_EQ(notifier.messages.size(), 1u);
            EXPECT_EQ(notifier.messages[0], c.message);
            EXPECT_EQ(form->GetModalResult(), mrNone);
        } else {
            EXPECT_TRUE(notifier.messages.empty());
            EXPECT_EQ(form->GetModalResult(), mrOk);
        }
    }
    // Without a sail form there is no identifier.
    form->associateFormGeometryVoile(nullptr);
    notifier.messages.clear();
    // The modal result is still mrOk from the last case, so only the message is checked here.
    form->ActionOKExecute();
    EXPECT_EQ(notifier.messages,
              std::vector<std::string>{"The measurement ID is invalid. Please choose another one."});
}

TEST_F(BoatFormTest, ModalShowEndsWithOkCancelOrClose) {
    embed();
    open();
    form->SetEditMode(true);
    EXPECT_TRUE(form->ActionOK->isVisible());
    EXPECT_TRUE(form->ButtonClose->isHidden());
    // exec() blocks until the window closes, so the action that ends it is registered beforehand
    // and runs once the modal window is up.
    test::when_modal([this](QWidget*) { form->ActionOK->trigger(); });
    EXPECT_EQ(form->exec(), mrOk);
    EXPECT_FALSE(form->isVisible());
    test::when_modal([this](QWidget*) { form->ActionCancel->trigger(); });
    EXPECT_EQ(form->exec(), mrCancel);
    // Closing the window directly counts as cancelling.
    test::when_modal([](QWidget* p_window) { p_window->close(); });
    EXPECT_EQ(form->exec(), mrCancel);
    // Outside edit mode the close button takes the place of the whole button panel.
    form->SetEditMode(false);
    EXPECT_FALSE(form->ButtonClose->isHidden());
    EXPECT_TRUE(form->PanelButtons->isHidden());
}

TEST_F(BoatFormTest, LibraryBoatFillsTheDimensionsAndMayOpenItsProject) {
    std::filesystem::create_directories(temp.file("docs/Morvel"));
    // The first row holds the column names, the second the units, and boats start on the third.
    // The blank cells are LP, I1, J1, I2 and J2; the last column names the model project.
    test::write_text(library(), "Boat type;Version;Rig;Rules;Comment;I;J;P;E;LP;I1;J1;I2;J2;Morvel file\r\n"
                                ";;;;;m;m;m;m;m;m;m;m;m;\r\n"
                                "First 40;V1;Masthead rig;IRC;Fast;14.5;4.3;13.2;4.6;;;;;;first40.xvka\r\n");
    const std::string folder = temp.file("models");
    std::filesystem::create_directories(folder);
    form->f_XVKALibraryFolder = folder;
    open();
    // A partial name in lower case: it is offered as the search text and must still find "First
    // 40".
    form->LabeledEditBoatType->setText(QStringLiteral("first"));
    // The library has no column for this value, so picking a boat must leave it as typed.
    form->LabeledEditBASRoof->setText(QStringLiteral("1.200"));
    form->show();
    QString searched;
    // Plays the user inside the library dialog. The search has to come first because it fills the
    // list from which the first row is taken.
    auto pick_first_boat = [&searched](QWidget* p_dialog) {
        auto* dialog = qobject_cast<TFormBaseBateau*>(p_dialog);
        ASSERT_NE(dialog, nullptr);
        searched = dialog->JvComboBoxNomBateau->currentText();
        dialog->SearchBoats();
        dialog->JvListViewBateau->setCurrentItem(dialog->JvListViewBateau->topLevelItem(0));
        dialog->SelectBoat();
    };

    // Yes for a model project that is not there.
    notifier.Answer(mrYes);
    test::when_modal(pick_first_boat);
    form->LoadFromBoatLibraryClick();
    EXPECT_EQ(searched, "first");
    EXPECT_EQ(form->LabeledEditI->text(), "14.500");
    EXPECT_EQ(form->LabeledEditE->text(), "4.600");
    EXPECT_EQ(form->LabeledEditBASRoof->text(), "1.200");
    EXPECT_EQ(form->LabeledEditBoatType->text(), "First 40");
    EXPECT_EQ(form->ComboBoxRigType->currentText(), "Masthead rig");
    EXPECT_EQ(form->ComboBoxJauge->currentText(), "IRC");
    const std::string model = join_path(folder, "first40.xvka");
    ASSERT_EQ(notifier.dialogs.size(), 1u);
    EXPECT_EQ(notifier.dialogs[0].message,
              "Load the associated data from the library?\r\n(Warning, this will reset "
              "all the data of this project!)");
    // Only the project fails to load: the dimensions are already in place, the form stays open and
    // no file is passed on.
    EXPECT_EQ(notifier.messages, std::vector<std::string>{"Error! file not found: " + model});
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->f_XVKAFileToLoad, "");

    // An existing one is handed to the caller and the form closes.
    test::write_text(model, "project");
    // The same steps again with the file now present, so the different outcome comes from the file
    // alone.
    notifier.Answer(mrYes);
    test::when_modal(pick_first_boat);
    form->LoadFromBoatLibraryClick();
    EXPECT_EQ(form->f_XVKAFileToLoad, model);
    EXPECT_FALSE(form->isVisible());
    // The library dialog can still be fetched from the form after the form has closed.
    EXPECT_NE(form->TakeCreatedFormBaseBateau(), nullptr);
}

TEST_F(BoatFormTest, AddingToTheLibraryWritesMetresOnOneLine) {
    // No library file and no seed beside the program: nothing is written.
    form->AddToBoatLibraryClick();
    EXPECT_EQ(notifier.messages,
              std::vector<std::string>{"Boat library file not found in the program folder."});
    EXPECT_FALSE(std::filesystem::exists(library()));

    std::filesystem::create_directories(temp.file("docs/Morvel"));
    // The header has only three columns, yet the appended row has all fourteen values: the row's
    // layout is fixed and does not follow the header.
    test::write_text(library(), "Boat type;Version;I\r\n;;m\r\n");
    // Entries are now in feet, while the library row is in metres: 10 ft becomes 3.048 and 5 ft
    // becomes 1.524.
    test::FormUnits feet(TU_FOOT, 2, TU_DEGRE, 1);
    open();
    // A semicolon separates the columns, so one inside a name would shift the rest of the row; it
    // is written as a comma.
    form->LabeledEditBoatType->setText(QStringLiteral("Boat; X"));
    form->LabeledEditBoatName->setText(QStringLiteral("V2"));
    form->ComboBoxRigType->setEditText(QStringLiteral("Sloop"));
    // An empty rule leaves an empty cell, which keeps the comment and the numbers in their
    // columns.
    form->ComboBoxJauge->setEditText(QString());
    // Each boat takes one line of the file, so the line break in the comment becomes a space.
    form->MemoComment->setPlainText(QStringLiteral("line one\nline two"));
    form->LabeledEditI->setText(QStringLiteral("10"));
    form->LabeledEditJ->setText(QStringLiteral("5"));
    notifier.messages.clear();
    form->AddToBoatLibraryClick();
    EXPECT_EQ(notifier.messages,
              std::vector<std::string>{"The current boat measurements have been added to the library!"});
    EXPECT_EQ(
        test::read_text(library()),
        "Boat type;Version;I\r\n;;m\r\nBoat, X;V2;Sloop;;line one line two;3.048;1.524;0;0;0;0;0;0;0\r\n");
}

TEST_F(BoatFormTest, SearchAddressIsPercentEncoded) {
    // A space becomes a plus, the slash %2F, and each é the two bytes of its UTF-8 form, %C3%A9.
    EXPECT_EQ(boat_search_url("J/24 \xc3\xa9t\xc3\xa9"),
              "https://www.google.com/search?q=SailBoatData+J%2F24+%C3%A9t%C3%A9");
    // This punctuation passes through as it is except for the ampersand, which would otherwise
    // begin another query parameter.
    EXPECT_EQ(boat_search_url("a-b_c.d~(e)*!'&"),
              "https://www.google.com/search?q=SailBoatData+a-b_c.d~(e)*!'%26");
    // Created before the click so that it can collect the address the button opens.
    test::UrlRecorder web(QStringLiteral("https"));
    form->LabeledEditBoatType->setText(QString::fromUtf8("J/24 \xc3\xa9t\xc3\xa9"));
    form->ButtonSearchOnInternet->click();
    ASSERT_EQ(web.urls.size(), 1);
    // Compared in encoded form, because a QUrl may decode some escapes when turned into plain
    // display text.
    EXPECT_EQ(web.urls[0].toEncoded().toStdString(),
              "https://www.google.com/search?q=SailBoatData+J%2F24+%C3%A9t%C3%A9");
}

TEST_F(BoatFormTest, MastRakeEvaluatedFromAnAngle) {
    // P is the divisor of the rake angle, so 0 is refused with a message before a dialog opens.
    form->LabeledEditP->setText(QStringLiteral("0"));
    form->ButtonMastRakeEvaluate->click();
    EXPECT_EQ(notifier.messages, std::vector<std::string>{"Error: invalid P value: 0"});

    form->LabeledEditP->setText(QStringLiteral("10"));
    form->LabeledEditMastRake->setText(QStringLiteral("0.25"));
    QString offered;
    // The offered text is saved before it is replaced, so the test sees both conversions: 0.25 /
    // 10 rad is offered as 1.432 degrees, and 2 degrees come back as 10 × 2 × π / 180 = 0.349.
    test::when_modal([&offered](QWidget* p_dialog) {
        EXPECT_EQ(p_dialog->windowTitle(), "Mast rake evaluation");
        auto* entry = p_dialog->findChild<QLineEdit*>();
        ASSERT_NE(entry, nullptr);
        offered = entry->text();
        entry->setText(QStringLiteral("2"));
        qobject_cast<QDialog*>(p_dialog)->accept();
    });
    form->ButtonMastRakeEvaluate->click();
    EXPECT_EQ(offered, "1.432");
    EXPECT_EQ(form->LabeledEditMastRake->text(), "0.349");
}

TEST_F(BoatFormTest, SampleValuesOnShiftControlClick) {
    open();
    // The samples are put in as literal text, hence 10.2 and not 10.200. They include a count of
    // two spreaders, so level index 1 shows and index 2 does not.
    QTest::mouseClick(form->LabeledEditP, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(form->LabeledEditI->text(), "10.2");
    EXPECT_EQ(form->LabeledEditMastRake->text(), "250.0");
    EXPECT_EQ(form->LabeledEditLevelHeight[1]->text(), "6.9");
    EXPECT_EQ(form->ComboBoxHullType->currentText(), "Modern");
    EXPECT_FALSE(form->PanelLevel[1]->isHidden());
    EXPECT_TRUE(form->PanelLevel[2]->isHidden());
    QTest::mouseClick(form->LabeledEditJ, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
    form->LabeledEditI->setText(QStringLiteral("1"));
    // Shift alone must not trigger the samples, so the typed 1 survives.
    QTest::mouseClick(form->LabeledEditI, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(form->LabeledEditI->text(), "1");
}

TEST_F(BoatFormTest, HintKeysGoToTheirControls) {
    TStringList fields;
    TStringList values;
    // The keys cover a plain edit, the comment box and a list, so the lookup has to handle several
    // kinds of control.
    for (const char* key : {"#Boat_P", "#Boat_Comment", "#Boat_SpreaderNb", "#Boat_HullForestayToBow"}) {
        fields.Add(key);
        values.Add(std::string("hint ") + key);
    }
    form->set_Hints(&fields, &values);
    EXPECT_EQ(form->LabeledEditP->toolTip(), "hint #Boat_P");
    EXPECT_EQ(form->MemoComment->toolTip(), "hint #Boat_Comment");
    EXPECT_EQ(form->ComboBoxSpreaderNb2->toolTip(), "hint #Boat_SpreaderNb");
    EXPECT_EQ(form->LabeledEditHullForestayToBow->toolTip(), "hint #Boat_HullForestayToBow");
}

TEST_F(BoatFormTest, PlacementIsKeptInTheSettings) {
    // A reference to the live settings, so the form's writes show up in it; the copy beside it is
    // for putting them back.
    t_configWindow& record = tarvano_software().GetSettings().f_config.confWindows.confFormMorvelForm;
    const t_configWindow saved = record;
    // Stands for a placement never saved, for which the form falls back to (50, 50) and reports a
    // first show.
    record = {false, -1, -1, -1, -1, 0};
    // The new form is built before the assignment destroys the old one, whose destructor then
    // writes its own placement. The values set above therefore last only through this
    // construction.
    form = std::make_unique<TFormGeometryBoatLmv>();
    EXPECT_EQ(form->pos(), QPoint(50, 50));
    EXPECT_TRUE(form->f_firstShow);
    form->setGeometry(120, 80, form->width(), 500);
    // Destroying the form is what saves the placement, so the record is read only afterwards.
    form.reset();
    EXPECT_EQ(record.height, 500);
    EXPECT_EQ(record.left, 120);
    EXPECT_EQ(record.top, 80);
    form = std::make_unique<TFormGeometryBoatLmv>();
    EXPECT_FALSE(form->f_firstShow);
    EXPECT_EQ(form->height(), 500);
    EXPECT_EQ(form->pos(), QPoint(120, 80));
    // Destroyed before the settings are restored; left to TearDown, it would write its placement
    // over them.
    form.reset();
    record = saved;
}

} // namespace
} // namespace tv
