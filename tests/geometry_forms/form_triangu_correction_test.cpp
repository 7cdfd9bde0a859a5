// The sail adjustment window over the flat test sail with four edge rules: list editing, the
// lists the controls offer, the named configurations and their file, folding, the warning label
// and a run with its restore.
#include "geometry_forms/form_triangu_correction.h"

#include "boat/sail/proprietes_voile.h"
#include "measurement/adjust_sails.h"
#include "measurement/gauge_parameters.h"
#include "settings/tarvano_software.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"
#include "support/text_files.h"
#include "support/ui/when_modal.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

// The texts are compared in the order shown, so these checks cover the sorting as well as the
// content.
std::vector<std::string> adjust_window_items(const QComboBox* p_combo) {
    std::vector<std::string> items;
    for (int i = 0; i < p_combo->count(); ++i)
        items.push_back(p_combo->itemText(i).toStdString());
    return items;
}

std::vector<std::string> adjust_window_rows(const QListWidget* p_list) {
    std::vector<std::string> rows;
    for (int i = 0; i < p_list->count(); ++i)
        rows.push_back(p_list->item(i)->text().toStdString());
    return rows;
}

// Answers the next input dialog with the text, or cancels it.
void adjust_window_answer(const QString& p_text) {
    // Has to be set up before the action that opens the dialog, because that call doesn't return
    // until the dialog is closed. The text is captured by value, as the function has ended by the
    // time it is used.
    test::when_modal([p_text](QWidget* p_dialog) {
        auto* edit = p_dialog->findChild<QLineEdit*>();
        // A failed assertion in here leaves just this lambda, so the test goes on behind it and
        // the dialog hasn't been accepted.
        ASSERT_NE(edit, nullptr);
        edit->setText(p_text);
        static_cast<QDialog*>(p_dialog)->accept();
    });
}

// The window takes its configuration file's folder and its placement from the global settings.
// SetUp() points them to a temporary folder and TearDown() puts the former values back, so the
// tests don't influence each other or a real installation.
class AdjustWindowTest : public test::TempDirTest {
protected:
    void SetUp() override {
        t_configRecord& config = tarvano_software().GetSettings().f_config;
        savedMRulesPath = config.Paths.MRulesPath;
        savedPlacement = config.confWindows.confFormTrianguCorrectionFromMRU;
        config.Paths.MRulesPath = temp.path();
        // With a height of -1 the window opens at its own default position, which the first test
        // expects at 170 and 53.
        config.confWindows.confFormTrianguCorrectionFromMRU.height = -1;
        sail = test::adjust_sail({test::adjust_head_board_corners()});
        test::write_text(temp.file("rules.txt"), "rules");
        gauge.SetGaugeFileName(temp.file("rules.txt"));
        // The order of the names is the order the window offers them in. They are added before the
        // gauge is updated with the sail, so that the update covers them.
        for (const char* edge : {"[Luff]", "[Leech]", "[Foot]", "[Head]"})
            gauge.AddRuleName(edge);
        gauge.updateWithVoileSk(sail.get());
    }
    void TearDown() override {
        t_configRecord& config = tarvano_software().GetSettings().f_config;
        config.Paths.MRulesPath = savedMRulesPath;
        config.confWindows.confFormTrianguCorrectionFromMRU = savedPlacement;
    }
    // The gauge and the sail are handed over before MAJ() fills the controls from them. Both stay
    // the fixture's property, and the window, a local of the test, is gone before they are.
    std::unique_ptr<TFormTrianguCorrectionFromMRU> open_window() {
        auto w = std::make_unique<TFormTrianguCorrectionFromMRU>();
        w->SetGaugeParameters(&gauge);
        w->SetvoileSk(sail.get());
        w->Setinvalide(true);
        w->MAJ();
        return w;
    }
    // The gauge answers through its reference arguments. The unit and the type are needed for the
    // call but not for the comparison, and the value stays 0 if nothing is written.
    float current(const std::string& p_rule) {
        float v = 0.0f;
        std::string unit;
        t_TypeMesure type = TM_SANSUNITE;
        gauge.RetourneValeurGauge(p_rule, v, unit, type);
        return v;
    }
    // Puts a mode-1 adjustment of the rule in the controls.
    static void choose(TFormTrianguCorrectionFromMRU& p_w, const char* p_rule, const QString& p_value) {
        p_w.ComboBoxMRUCurve->setCurrentText(QString::fromUtf8(p_rule));
        p_w.EditNewMRUValue->setText(p_value);
        // The mode comes before the outline curve, because the curve's list is disabled in the
        // other mode. The moving points are filled in for the chosen curve, so their first entry
        // can be selected last of all.
        p_w.RadioButtonResizeOutlineCurve->setChecked(true);
        p_w.ComboBoxOutlineCurveName->setCurrentText(QString::fromUtf8(p_rule));
        p_w.ComboBoxMovingPoint->setCurrentIndex(0);
    }

    std::string savedMRulesPath;
    t_configWindow savedPlacement;
    std::unique_ptr<t_VoileSk> sail;
    t_gaugeParameters gauge{nullptr};
};

TEST_F(AdjustWindowTest, StartsAtItsDefaultsWithOnlyTheDefaultConfiguration) {
    auto w = open_window();
    EXPECT_EQ(w->windowTitle(), "Sail geometry and outline adjustment");
    EXPECT_EQ(w->pos(), QPoint(170, 53));
    EXPECT_EQ(adjust_window_items(w->TBXComboBoxItemConfig), (std::vector<std::string>{"Default"}));
    EXPECT_EQ(w->JvSpinEditLoops->value(), 5);
    EXPECT_EQ(w->JvSpinEditLoops->minimum(), 1);
    EXPECT_EQ(w->JvSpinEditLoops->maximum(), 100);
    EXPECT_FALSE(w->BitBtnRestore->isEnabled());
    EXPECT_FALSE(w->BitBtnCancel->isEnabled());
    // Right after opening there has been no run, so there is nothing to cancel or to restore.
    EXPECT_FALSE(w->RadioButtonChangeSupportParam->isEnabled());
    EXPECT_TRUE(w->GetReduced());
    EXPECT_EQ(adjust_window_items(w->ComboBoxMRUCurve),
              (std::vector<std::string>{"[Luff]", "[Leech]", "[Foot]", "[Head]"}));
}

TEST_F(AdjustWindowTest, ListsFollowTheChosenCurveAndOutlinePart) {
    auto w = open_window();
    // Nine entries: a roach and a twist for each of the four edges, then the profiles. The names
    // in brackets are those of the gauge's rules.
    EXPECT_EQ(adjust_window_items(w->ComboBoxSkeletonCurveName),
              (std::vector<std::string>{"[Luff] Roach", "[Leech] Roach", "[Foot] Roach", "[Head] Roach",
                                        "[Luff] Twist", "[Leech] Twist", "[Foot] Twist", "[Head] Twist",
                                        "Profiles"}));
    w->RadioButtonAdjustCurveCoef->setChecked(true);
    // The six coefficients are named after the chosen curve: bottom and upper for the luff's
    // roach, front and back for the foot's twist. The list is therefore refilled with each choice.
    w->ComboBoxSkeletonCurveName->setCurrentText("[Luff] Roach");
    EXPECT_EQ(adjust_window_items(w->ComboBoxSkeletonCurveCoef),
              (std::vector<std::string>{"Camber", "Position", "Bottom camber", "Upper camber", "Bottom tgt",
                                        "Upper tgt"}));
    w->ComboBoxSkeletonCurveName->setCurrentText("[Foot] Twist");
    EXPECT_EQ(adjust_window_items(w->ComboBoxSkeletonCurveCoef),
              (std::vector<std::string>{"Camber", "Position", "Front", "Back", "Fwd tgt", "Aft tgt"}));
    EXPECT_FALSE(w->ComboBoxOutlineCurveName->isEnabled());

    w->RadioButtonResizeOutlineCurve->setChecked(true);
    EXPECT_FALSE(w->ComboBoxSkeletonCurveName->isEnabled());
    // Leaving the mode also clears its selection, so a curve that no longer applies can't remain
    // chosen in a disabled control.
    EXPECT_EQ(w->ComboBoxSkeletonCurveName->currentIndex(), -1);
    w->ComboBoxOutlineCurveName->setCurrentText("[Luff]");
    // The luff offers its two ends and both of them together.
    EXPECT_EQ(adjust_window_items(w->ComboBoxMovingPoint),
              (std::vector<std::string>{"Tack", "HeadFwd", "Tack&HeadFwd"}));

    // A mode-0 symmetrical adjustment says so at the end of its row.
    w->RadioButtonAdjustCurveCoef->setChecked(true);
    w->ComboBoxMRUCurve->setCurrentText("[Leech]");
    w->ComboBoxSkeletonCurveName->setCurrentText("[Luff] Roach");
    w->ComboBoxSkeletonCurveCoef->setCurrentText("Camber");
    w->CheckBoxSymetricalModification->setChecked(true);
    w->TBXItemAddMRulesAjustement->trigger();
    // Stops here if the row is missing, because item(0) would then be null on the next line.
    ASSERT_EQ(w->ListBoxMRulesAjustement->count(), 1);
    EXPECT_TRUE(w->ListBoxMRulesAjustement->item(0)->text().endsWith(" [Symetrical mod.]"));
}

TEST_F(AdjustWindowTest, AddModifyAndTheListCommands) {
    auto w = open_window();
    // A reference to the window's own list, so it shows the effect of each command below without
    // being fetched again.
    t_MRulesAjustementList& list = w->GetMRulesAjustementList();
    choose(*w, "[Luff]", "12");
    w->BitBtnSaveAsNewAdjustement->click();
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(w->ListBoxMRulesAjustement->currentRow(), 0);

    // An invalid value discards a new adjustment and leaves no row selected.
    choose(*w, "[Foot]", "abc");
    w->TBXItemAddMRulesAjustement->trigger();
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(w->ListBoxMRulesAjustement->currentRow(), -1);

    choose(*w, "[Foot]", "5");
    w->TBXItemAddMRulesAjustement->trigger();
    choose(*w, "[Head]", "0.5");
    w->TBXItemAddMRulesAjustement->trigger();
    ASSERT_EQ(list.GetCount(), 3);
    // Values are typed in the display unit of the rule.
    const float five = list.get_element(1)->f_targetValue;
    EXPECT_GT(five, 0.0f);

    // "Modify" with a bad value writes the valid fields and keeps the former value.
    w->ListBoxMRulesAjustement->setCurrentRow(1);
    choose(*w, "[Leech]", "x");
    w->TBXItemModifyMRulesAjustement->trigger();
    EXPECT_EQ(list.get_element(1)->f_targetParam, "[Leech]");
    EXPECT_FLOAT_EQ(list.get_element(1)->f_targetValue, five);
    // Enter in the value edit acts as "Modify".
    w->ListBoxMRulesAjustement->setCurrentRow(1);
    w->EditNewMRUValue->setText("7");
    QTest::keyClick(w->EditNewMRUValue, Qt::Key_Return);
    // The ratio is free of the unit: 7 typed where 5 was gives 1.4.
    EXPECT_NEAR(list.get_element(1)->f_targetValue / five, 1.4f, 1e-5f);
    EXPECT_EQ(list.GetCount(), 3);

    // Triggers an entry by its caption. A caption that doesn't exist triggers nothing, so a
    // renamed entry shows up in the check that follows.
    const auto menu = [&](const char* p_text) {
        for (QAction* a : w->TBXPopupMenuAdjustments->actions())
            if (a->text() == p_text)
                a->trigger();
    };
    // Moving the first row up and the last one down must change nothing, so the rows are compared
    // with this copy after both.
    const std::vector<std::string> rows = adjust_window_rows(w->ListBoxMRulesAjustement);
    w->ListBoxMRulesAjustement->setCurrentRow(0);
    menu("Move up");
    w->ListBoxMRulesAjustement->setCurrentRow(2);
    menu("Move down");
    EXPECT_EQ(adjust_window_rows(w->ListBoxMRulesAjustement), rows);
    w->ListBoxMRulesAjustement->setCurrentRow(2);
    menu("Move up");
    // The rows were Luff, Leech, Head, and moving the last one up gives Luff, Head, Leech. That is
    // why Leech is looked for at index 2 below.
    EXPECT_EQ(list.get_element(1)->f_targetParam, "[Head]");
    // The move leaves no row selected, so a command that works on one row needs a new selection
    // first.
    EXPECT_EQ(w->ListBoxMRulesAjustement->currentRow(), -1);

    // Works on the whole list: no row is selected here, yet the first and the last target both
    // change.
    menu("Set target values to current values");
    EXPECT_FLOAT_EQ(list.get_element(0)->f_targetValue, current("[Luff]"));
    EXPECT_FLOAT_EQ(list.get_element(2)->f_targetValue, current("[Leech]"));

    w->ListBoxMRulesAjustement->setCurrentRow(0);
    menu("Delete");
    EXPECT_EQ(list.GetCount(), 2);
    menu("Clear");
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(w->ListBoxMRulesAjustement->count(), 0);
}

TEST_F(AdjustWindowTest, ConfigurationsAreSavedAddedChosenAndDeleted) {
    auto w = open_window();
    choose(*w, "[Luff]", "12");
    w->TBXItemAddMRulesAjustement->trigger();
    w->JvSpinEditLoops->setValue(9);
    // The answer is prepared before the action, which waits in its dialog until it is given.
    adjust_window_answer("NewConfig");
    w->TBXItemSave->trigger(); // on "Default": acts as "Add"
    EXPECT_EQ(adjust_window_items(w->TBXComboBoxItemConfig),
              (std::vector<std::string>{"Default", "NewConfig"}));
    EXPECT_EQ(w->TBXComboBoxItemConfig->currentIndex(), 1);
    // By now the sail's own properties hold the adjustments too, apart from the named
    // configuration.
    EXPECT_GT(sail->GetProprietesVoile().GetdefaultMRulesAjustementList().GetCount(), 0);

    // A new name keeps the old configuration; the same name with blanks overwrites it, trimmed.
    adjust_window_answer("Other");
    w->TBXItemSave->trigger();
    EXPECT_EQ(adjust_window_items(w->TBXComboBoxItemConfig),
              (std::vector<std::string>{"Default", "NewConfig", "Other"}));
    // An empty list and three loops make the second "Other" different from the first, so an
    // overwrite can be told from a save that did nothing.
    w->GetMRulesAjustementList().vider();
    w->JvSpinEditLoops->setValue(3);
    adjust_window_answer("  Other  ");
    w->TBXItemSave->trigger();
    EXPECT_EQ(adjust_window_items(w->TBXComboBoxItemConfig),
              (std::vector<std::string>{"Default", "NewConfig", "Other"}));
    EXPECT_EQ(w->TBXComboBoxItemConfig->currentIndex(), 2);
    // The drop-down list starts with "Default", which isn't in the configuration list, so its
    // entry 2 is element 1 here.
    EXPECT_EQ(w->GetconfigAjustementList().get_element(1)->GetCount(), 0);

    // Choosing a configuration loads its list and loop count.
    w->TBXComboBoxItemConfig->setCurrentIndex(1);
    EXPECT_EQ(w->GetMRulesAjustementList().GetCount(), 1);
    // "NewConfig" still has the 9 loops and the one adjustment it was saved with; overwriting
    // "Other" didn't touch it.
    EXPECT_EQ(w->JvSpinEditLoops->value(), 9);
    EXPECT_EQ(w->ListBoxMRulesAjustement->currentRow(), 0);

    w->TBXItemDelete->trigger();
    EXPECT_EQ(adjust_window_items(w->TBXComboBoxItemConfig), (std::vector<std::string>{"Default", "Other"}));
    // After a deletion the window goes back to "Default".
    EXPECT_EQ(w->TBXComboBoxItemConfig->currentIndex(), 0);

    // The file is written at destruction and read, sorted, by the next window.
    w.reset();
    EXPECT_TRUE(std::filesystem::exists(temp.file("MRulesAdjustments.mra")));
    auto again = open_window();
    EXPECT_EQ(adjust_window_items(again->TBXComboBoxItemConfig),
              (std::vector<std::string>{"Default", "Other"}));
    // "NewConfig" is deleted, which makes "Other" the first element. Its 3 loops are those of the
    // overwrite, so they went through the file.
    EXPECT_EQ(again->GetconfigAjustementList().get_element(0)->f_NbLoops, 3);
}

TEST_F(AdjustWindowTest, UnreadableFileIsReportedOnceAndKeptAtExit) {
    // The number of configurations is "x", which can't be read as a number, so loading fails
    // there.
    const std::string original = "#Version\r\n1\r\n#ConfigNb\r\nx\r\n#Configs\r\n";
    test::write_text(temp.file("MRulesAdjustments.mra"), original);
    // Created before the window, because the message comes while the window opens.
    test::RecordingNotifier notifier;
    auto w = open_window();
    EXPECT_EQ(notifier.messages.size(), 1u);
    EXPECT_EQ(adjust_window_items(w->TBXComboBoxItemConfig), (std::vector<std::string>{"Default"}));
    w.reset();
    // Closing normally writes the file. After a failed load the window knows just "Default", and
    // writing that would destroy configurations that might still be recovered by hand.
    EXPECT_EQ(test::read_text(temp.file("MRulesAdjustments.mra")), original);
}

TEST_F(AdjustWindowTest, FoldingAndTheWarningLabel) {
    test::RecordingNotifier notifier;
    auto w = open_window();
    const int folded = w->height();
    w->SetReduced(false);
    // The window grows by 18 less than the height of the group: a group of 118 pixels would make
    // it 100 higher. Folding again must give exactly the former height, or it would drift with
    // each use.
    EXPECT_EQ(w->height() - folded, w->GroupBoxParams->height() - 18);
    // Asks whether the button would be seen if the window were shown, which it isn't in this test.
    EXPECT_TRUE(w->SpeedButtonReduce->isVisibleTo(w.get()));
    w->SetReduced(true);
    EXPECT_EQ(w->height(), folded);

    // Without a boat the sail counts as held by a positioning: the label blinks.
    EXPECT_TRUE(w->f_blinkTimer->isActive());
    QTest::mouseClick(w->JvBehaviorLabelWarning, Qt::LeftButton);
    // A click on the blinking label gives the full warning, and gives it once.
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_EQ(notifier.messages[0], kAdjustAssociationWarning);
}

TEST_F(AdjustWindowTest, AdjustCancelAndRestore) {
    auto w = open_window();
    choose(*w, "[Luff]", "");
    // Fills the empty edit with the current length in the display unit, which gives a starting
    // value that fits the test sail.
    w->BitBtnAssignCurrentMRUValue->click();
    const double shown = w->EditNewMRUValue->text().toDouble();
    ASSERT_GT(shown, 0.0);
    // A target 5 % above the present value, written with one decimal: 12.0 would become 12.6. The
    // change is small enough for the run to find a solution.
    w->EditNewMRUValue->setText(QString::number(shown * 1.05, 'f', 1));
    w->BitBtnGo->click();
    // Nothing was added by hand: starting the run takes the adjustment from the controls into the
    // empty list.
    EXPECT_EQ(w->GetMRulesAjustementList().GetCount(), 1);
    // The run is finished when click() returns, so its result can be read at once. Just the start
    // is compared, as the rest of the message depends on the run.
    EXPECT_TRUE(w->StatusBar1->currentMessage().startsWith("Solution found ["))
        << w->StatusBar1->currentMessage().toStdString();
    EXPECT_TRUE(w->BitBtnRestore->isEnabled());
    EXPECT_TRUE(w->BitBtnGo->isEnabled());
    // Cancelling is possible during a run only, so the button is disabled again while "Go" and
    // "Restore" are enabled.
    EXPECT_FALSE(w->BitBtnCancel->isEnabled());

    w->BitBtnRestore->click();
    // A restore uses up the stored state and clears the message, so it can't be repeated until
    // another run.
    EXPECT_FALSE(w->BitBtnRestore->isEnabled());
    EXPECT_TRUE(w->StatusBar1->currentMessage().isEmpty());

    // Escape reaches the window even from one of its controls.
    w->SetSortieBoucle(false);
    QTest::keyClick(w->ListBoxMRulesAjustement, Qt::Key_Escape);
    EXPECT_TRUE(w->GetSortieBoucle());
}

} // namespace
} // namespace tv
