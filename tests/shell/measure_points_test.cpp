#include "shell/measure_points.h"

#include "shell/measure_panel.h"
#include "shell_fixtures.h"

#include "boat/bateau.h"
#include "scene/element_kinds.h"
#include "scene/elt3d_complexe.h"
#include "scene_objects/cable.h"
#include "settings/config_record.h"
#include "settings/tarvano_software.h"
#include "shell/start_up.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QWidgetAction>

#include <cmath>
#include <string>
#include <vector>

namespace tv {
namespace {

std::vector<std::string> MeasureListItems(const TStringList& p_list) {
    std::vector<std::string> items;
    for (int i = 0; i < p_list.GetCount(); ++i)
        items.push_back(p_list[i]);
    return items;
}

void ExpectNear3(const t_vect3& p_actual, const t_vect3& p_expected) {
    for (size_t k = 0; k < 3; ++k)
        EXPECT_NEAR(p_actual[k], p_expected[k], 1e-4) << "coordinate " << k;
}

// A rig with an anchor element, a mast standing on a moved deck anchor, a cable from the bow to
// the mast head, and a locked frame holding a second anchor.
class MeasurePointsTest : public ::testing::Test {
protected:
    void SetUp() override {
        register_program_services();
        TStringList lines;
        for (const char* line : {"[ANCRAGE",
                                 "nom=BOW",
                                 "longueur=0.2",
                                 "position=(4,0.2,0)",
                                 "]",
                                 "[ANCRAGE",
                                 "nom=DECK",
                                 "longueur=0.2",
                                 "position=(1,0.5,0)",
                                 "]",
                                 "[MAT",
                                 "nom=MAST",
                                 "sections=(0.06,0.04,0)(0.06,0.04,11)",
                                 "ancragesinduits=(TOP,0,0,11)(MID,0,0,5)",
                                 "description=(0,0,0,0,0,0,0,0,0,0,0,1,,,DECK,,0,0,0,0,0,0,0,0)",
                                 "]",
                                 "[CABLE",
                                 "nom=STAY",
                                 "description=(BOW, MAST, , TOP, 0)",
                                 "]"})
            lines.Add(line);
        boat.InitialiserWithStringList(&lines, "Rig", "", false, false);
        boat.Getrig().Recalculer3D();
    }

    ElementKindRegistry registry;
    ScopedElementKindRegistry scoped{registry};
    t_bateau boat;
};

TEST_F(MeasurePointsTest, ListsTheBoatsElementsAndTheirNamedPoints) {
    EXPECT_THAT(MeasureListItems(MeasureElementNames(&boat)),
                ::testing::IsSupersetOf({"BOW", "MAST", "STAY"}));
    EXPECT_THAT(MeasureListItems(MeasureSubPointNames(&boat, "MAST")),
                ::testing::IsSupersetOf({"TOP", "MID"}));
    // A cable's own points come first, named by element reference and internal reference.
    const std::vector<std::string> stay = MeasureListItems(MeasureSubPointNames(&boat, "STAY"));
    ASSERT_GE(stay.size(), 2u);
    EXPECT_EQ(stay[0], "BOW - ");
    EXPECT_EQ(stay[1], "MAST - TOP");
    // An anchor element has no named points; unknown names and no boat give nothing.
    EXPECT_EQ(MeasureSubPointNames(&boat, "BOW").GetCount(), 0);
    EXPECT_EQ(MeasureSubPointNames(&boat, "NOTHERE").GetCount(), 0);
    EXPECT_EQ(MeasureSubPointNames(nullptr, "MAST").GetCount(), 0);
    EXPECT_EQ(MeasureElementNames(nullptr).GetCount(), 0);
}

TEST_F(MeasurePointsTest, PositionsFollowTheElementFrames) {
    // An anchor element gives its frame origin whatever point is named.
    ExpectNear3(GetMeasurePointPosition(&boat, "BOW", ""), {4, 0.2f, 0});
    ExpectNear3(GetMeasurePointPosition(&boat, "BOW", "TOP"), {4, 0.2f, 0});
    // The mast's anchor is moved by the mast's frame; the cable's stored point reached it the same way.
    const auto* stay = dynamic_cast<t_Cable*>(boat.Getrig().trouve_element("STAY", false));
    ASSERT_NE(stay, nullptr);
    ASSERT_GE(stay->GetpCable().f_listePts.GetCount(), 2);
    const t_vect3 head = GetMeasurePointPosition(&boat, "MAST", "TOP");
    ExpectNear3(head, stay->GetpCable().f_listePts.Items(1));
    EXPECT_GT(std::abs(head[0] - 0.0f) + std::abs(head[1] - 0.0f) + std::abs(head[2] - 11.0f), 0.1f)
        << "the mast's frame was not applied";
    // A cable point comes back as stored, without any frame change.
    ExpectNear3(GetMeasurePointPosition(&boat, "STAY", "MAST - TOP"), stay->GetpCable().f_listePts.Items(1));
    ExpectNear3(GetMeasurePointPosition(&boat, "STAY", "BOW - "), {4, 0.2f, 0});
    // A name that is no anchor gives the element's origin; nothing found gives zero.
    ExpectNear3(GetMeasurePointPosition(&boat, "MAST", "NOPE"), GetMeasurePointPosition(&boat, "DECK", ""));
    ExpectNear3(GetMeasurePointPosition(&boat, "NOTHERE", "TOP"), {0, 0, 0});
    ExpectNear3(GetMeasurePointPosition(&boat, "", "TOP"), {0, 0, 0});
    ExpectNear3(GetMeasurePointPosition(nullptr, "MAST", "TOP"), {0, 0, 0});
}

class MeasurePanelTest : public MeasurePointsTest {
protected:
    void Choose(int p_point, const char* p_element) {
        panel.CbPoint[p_point]->setCurrentIndex(panel.CbPoint[p_point]->findText(p_element));
        panel.CbPointChange(p_point);
    }
    void ChooseNamed(int p_point, const char* p_named) {
        QComboBox& combo = *panel.CBPointInterne[p_point];
        combo.setCurrentIndex(combo.findText(p_named));
        ASSERT_GE(combo.currentIndex(), 0) << p_named;
        panel.CBPointInterneChange(p_point);
    }
    std::vector<std::string> Elements() const {
        std::vector<std::string> texts;
        for (const QComboBox* combo : panel.CbPoint)
            texts.push_back(combo->currentText().toStdString());
        return texts;
    }

    void SetUp() override {
        MeasurePointsTest::SetUp();
        panel.SetViewProvider([this]() -> View3DWindow* { return &view; });
    }

    t_bateau* shown = &boat;
    MeasurePanel panel{[this] { return shown; }};
    test::RecordingView view;
};

TEST_F(MeasurePanelTest, TheFirstChoiceFillsTheEmptyPointsAndPointThreeFollowsPointOne) {
    panel.RefreshMeasurePointLists(true);
    Choose(0, "MAST");
    EXPECT_THAT(Elements(), ::testing::ElementsAre("MAST", "MAST", "MAST", "MAST"));
    EXPECT_GE(panel.CBPointInterne[3]->findText("TOP"), 0);
    // Point 3 held point 1's former element: it follows.
    Choose(0, "STAY");
    EXPECT_THAT(Elements(), ::testing::ElementsAre("STAY", "MAST", "STAY", "MAST"));
    EXPECT_GE(panel.CBPointInterne[2]->findText("MAST - TOP"), 0);
    // Now it holds something else: it stays.
    Choose(2, "BOW");
    Choose(0, "MAST");
    EXPECT_THAT(Elements(), ::testing::ElementsAre("MAST", "MAST", "BOW", "MAST"));
}

TEST_F(MeasurePanelTest, DistanceWithTwoPointsAngleOnlyWithFour) {
    panel.RefreshMeasurePointLists(true);
    Choose(0, "BOW");
    Choose(1, "DECK");
    panel.CbPoint[2]->setCurrentIndex(-1);
    panel.UpdateMeasurePanel();
    EXPECT_FALSE(panel.DistP1P2->text().isEmpty());
    EXPECT_TRUE(panel.Xp[2]->text().isEmpty());
    for (const QLabel* label : {panel.LabelAngle, panel.aX, panel.aY, panel.aZ})
        EXPECT_TRUE(label->text().isEmpty());
    Choose(2, "BOW");
    panel.CbPoint[3]->setCurrentIndex(panel.CbPoint[3]->findText("MAST"));
    panel.CbPointChange(3);
    // The mast's named point is not chosen yet: no angle to its origin.
    EXPECT_TRUE(panel.LabelAngle->text().isEmpty());
    ChooseNamed(3, "TOP");
    EXPECT_THAT(panel.LabelAngle->text().toStdString(), ::testing::EndsWith("°"));
}

TEST_F(MeasurePanelTest, APointIsMeasuredOnceItsNamedPointIsChosen) {
    panel.RefreshMeasurePointLists(true);
    // The mast fills the four points, none of them with its named point: nothing is measured, and
    // its origin is shown nowhere, on the panel or in the view.
    Choose(0, "MAST");
    for (const QLabel* label : {panel.Xp[0], panel.Yp[0], panel.Zp[0], panel.Xp[1], panel.DistP1P2, panel.dX})
        EXPECT_TRUE(label->text().isEmpty()) << label->objectName().toStdString();
    EXPECT_TRUE(view.measurePoints[0].empty());
    ChooseNamed(0, "TOP");
    EXPECT_FALSE(panel.Xp[0]->text().isEmpty());
    EXPECT_TRUE(panel.Xp[1]->text().isEmpty());
    EXPECT_TRUE(panel.DistP1P2->text().isEmpty());
    EXPECT_EQ(view.measurePoints[0].size(), 1u);
    // Both chosen: the mast's two anchors, 6 m apart.
    ChooseNamed(1, "MID");
    EXPECT_EQ(panel.DistP1P2->text().toStdString(), FormatMeasureLength(6));
    EXPECT_EQ(view.measurePoints[0].size(), 2u);

    // An angle waits for its four points alike.
    panel.SetMeasureMode(kMeasureAngle);
    ChooseNamed(2, "MID");
    EXPECT_TRUE(panel.LabelAngle->text().isEmpty());
    EXPECT_EQ(view.measurePoints[1].size(), 1u);
    ChooseNamed(3, "TOP");
    EXPECT_EQ(panel.LabelAngle->text().toStdString(), FormatMeasureAngle(180));
    EXPECT_EQ(view.measurePoints[1].size(), 2u);
}

// An element without named points, copied into the empty points by the first choice, is not
// chosen there: one choice shows its point and no distance, until the second point is chosen,
// though it be the same element.
TEST_F(MeasurePanelTest, AnElementWithoutNamedPointsCopiedIntoAPointIsNotChosenThere) {
    panel.RefreshMeasurePointLists(true);
    Choose(0, "BOW");
    ASSERT_EQ(panel.CbPoint[1]->currentText(), "BOW");
    ASSERT_EQ(panel.CBPointInterne[1]->count(), 0);
    EXPECT_FALSE(panel.Xp[0]->text().isEmpty());
    for (const QLabel* label : {panel.Xp[1], panel.DistP1P2, panel.dX})
        EXPECT_TRUE(label->text().isEmpty()) << label->objectName().toStdString();
    EXPECT_EQ(view.measurePoints[0].size(), 1u);
    Choose(1, "BOW");
    EXPECT_EQ(panel.DistP1P2->text().toStdString(), FormatMeasureLength(0));
    EXPECT_EQ(view.measurePoints[0].size(), 2u);
}

// At its least width every text keeps its room: the links, the chosen elements and the results.
TEST_F(MeasurePanelTest, NoTextIsCut) {
    panel.RefreshMeasurePointLists(true);
    Choose(0, "MAST");
    Choose(1, "BOW");
    for (const int kind : {kMeasureDistance, kMeasureAngle}) {
        panel.SetMeasureMode(kind);
        panel.UpdateMeasurePanel();
        panel.resize(panel.minimumSizeHint().width(), panel.height());
        panel.show();
        QApplication::processEvents();
        for (const QPushButton* link : {panel.TBXLinkDistance, panel.TBXLinkAngle})
            EXPECT_GE(link->width(), link->fontMetrics().horizontalAdvance(link->text())) << kind;
        for (const QLabel* label : {panel.DistP1P2, panel.dX, panel.dY, panel.dZ, panel.LabelAngle, panel.aX,
                                    panel.aY, panel.aZ, panel.Xp[0], panel.Yp[0], panel.Zp[0]})
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()))
                << kind << " " << label->text().toStdString();
        for (const QComboBox* combo : {panel.CbPoint[0], panel.CbPoint[1]})
            EXPECT_GE(combo->width(), combo->minimumSizeHint().width()) << kind;
    }
}

TEST_F(MeasurePanelTest, RefreshingEmptiesPointsNoLongerInTheBoat) {
    panel.RefreshMeasurePointLists(true);
    Choose(0, "MAST");
    t_bateau other;
    shown = &other;
    panel.RefreshMeasurePointLists(true);
    EXPECT_THAT(Elements(), ::testing::Each(""));
    EXPECT_TRUE(panel.DistP1P2->text().isEmpty());
    EXPECT_EQ(panel.CBPointInterne[0]->count(), 0);
}

TEST_F(MeasurePanelTest, AnElementTakenFromTheBoatTakesItsPointsFromThePanelAndTheView) {
    panel.RefreshMeasurePointLists(true);
    Choose(0, "BOW");
    Choose(1, "MAST");
    ChooseNamed(1, "TOP");
    ASSERT_FALSE(panel.DistP1P2->text().isEmpty());
    ASSERT_EQ(view.measurePoints[0].size(), 2u);
    // The mast goes (as a sail closed or a frame removed does), the lists refilled as after any
    // change of the boat: its point goes with its coordinates, the distance and its line.
    std::unique_ptr<t_element3D> mast =
        boat.Getrig().retirer_element_global(boat.Getrig().trouve_element("MAST", false));
    ASSERT_NE(mast, nullptr);
    const int refreshes = view.refreshes;
    panel.RefreshMeasurePointLists(false);
    EXPECT_THAT(Elements(), ::testing::ElementsAre("BOW", "", "BOW", "BOW"));
    EXPECT_EQ(panel.CBPointInterne[1]->count(), 0);
    EXPECT_TRUE(panel.Xp[1]->text().isEmpty());
    EXPECT_TRUE(panel.DistP1P2->text().isEmpty());
    EXPECT_FALSE(panel.Xp[0]->text().isEmpty());
    EXPECT_EQ(view.measurePoints[0].size(), 1u);
    EXPECT_EQ(view.refreshes, refreshes + 1);
}

TEST_F(MeasurePanelTest, MeasureKinds) {
    panel.SetMeasureMode(kMeasureAngle);
    EXPECT_EQ(panel.height(), 120);
    EXPECT_EQ(panel.LabelP[0]->text(), "U1");
    EXPECT_EQ(panel.LabelP[3]->text(), "V2");
    EXPECT_TRUE(panel.TBXLinkAngle->font().bold());
    panel.RefreshMeasurePointLists(true);
    Choose(0, "MAST");
    panel.SetMeasureMode(kMeasureReset);
    EXPECT_EQ(panel.height(), 65);
    EXPECT_EQ(panel.LabelP[0]->text(), "Between");
    EXPECT_EQ(panel.LabelP[1]->text(), "... and");
    EXPECT_TRUE(panel.TBXLinkDistance->font().bold());
    EXPECT_THAT(Elements(), ::testing::Each(""));
}

TEST_F(MeasurePanelTest, ChosenPointsShowInTheViewUntilTheTimerClearsThem) {
    panel.RefreshMeasurePointLists(true);
    Choose(0, "BOW");
    // Point 2 took point 1's element, which is no choice: point 1 alone is shown, and the timer
    // runs.
    ASSERT_EQ(view.measurePoints[0].size(), 1u);
    ExpectNear3(view.measurePoints[0][0], {4, 0.2f, 0});
    EXPECT_TRUE(view.measurePoints[1].empty());
    EXPECT_TRUE(panel.TimerDisplayMesure.isActive());
    EXPECT_EQ(panel.TimerDisplayMesure.interval(), 5000);
    const int before = view.refreshes;
    panel.TimerDisplayMesureTimer();
    EXPECT_FALSE(panel.TimerDisplayMesure.isActive());
    EXPECT_TRUE(view.measurePoints[0].empty());
    EXPECT_EQ(view.refreshes, before + 1);

    // An angle shows its second line in the second list.
    panel.SetMeasureMode(kMeasureAngle);
    Choose(1, "BOW");
    Choose(2, "DECK");
    Choose(3, "BOW");
    panel.ImageCheckMesureClick();
    EXPECT_EQ(view.measurePoints[0].size(), 2u);
    ASSERT_EQ(view.measurePoints[1].size(), 2u);
    ExpectNear3(view.measurePoints[1][0], {1, 0.5f, 0});

    // Without points 1 and 2 the view is only cleared.
    panel.TimerDisplayMesure.stop();
    panel.SetMeasureMode(kMeasureReset);
    const int cleared = view.refreshes;
    panel.ImageCheckMesureClick();
    EXPECT_TRUE(view.measurePoints[0].empty());
    EXPECT_TRUE(view.measurePoints[1].empty());
    EXPECT_EQ(view.refreshes, cleared);
    EXPECT_FALSE(panel.TimerDisplayMesure.isActive());
}

class MeasureWindowTest : public test::MainWindowTest {};

struct StandardViewButtonCase {
    const char* button;
    int direction;
};

TEST_F(MeasureWindowTest, StandardViewButtons) {
    auto window = make_window();
    for (const StandardViewButtonCase& c :
         {StandardViewButtonCase{"ImageViewSide", 0}, StandardViewButtonCase{"ImageViewLeech", 2},
          StandardViewButtonCase{"ImageViewLuff", 3}, StandardViewButtonCase{"ImageViewBottom", 4},
          StandardViewButtonCase{"ImageViewTop", 5}}) {
        auto* button = window->GetViewsPanel()->findChild<QToolButton*>(c.button);
        ASSERT_NE(button, nullptr) << c.button;
        view.standardViews.clear();
        button->click();
        EXPECT_THAT(view.standardViews, ::testing::ElementsAre(c.direction)) << c.button;
    }
}

TEST_F(MeasureWindowTest, Mesure2DMeasuresBetweenTwoClicksOnTheScreenPlane) {
    t_configRecord& config = tarvano_software().GetSettings().f_config;
    config.Units.Large = TU_FOOT;
    config.Units.DigitsLarge = 2;
    auto window = make_window();
    ASSERT_EQ(window->LoadProjectFile(test::project_files().plain, nullptr, false), kLoadSuccess);
    std::vector<std::string> messages;
    window->f_customMessage = [&](const std::string& p_caption, const std::string& p_markup) {
        messages.push_back(p_caption + "|" + p_markup);
    };
    QAction* measure2D = window->GetCommands().measure2D;
    QAction* measure3D = window->GetCommands().measure3D;
    ASSERT_TRUE(measure2D->isEnabled());
    ASSERT_TRUE(measure3D->isEnabled());
    measure3D->trigger();
    ASSERT_FALSE(window->GetMeasurePanel()->isHidden());
    ASSERT_TRUE(view.mouseUp && view.mouseMove) << "the window gives the view its mouse hooks";

    measure2D->trigger();
    EXPECT_EQ(view.projection, t_modeProjection::MPOrtho);
    EXPECT_TRUE(view.measuring2D);
    EXPECT_FALSE(measure3D->isChecked());
    EXPECT_TRUE(window->GetMeasurePanel()->isHidden());
    QWidget* views = window->GetViewsPanel();
    EXPECT_FALSE(views->isHidden());
    EXPECT_EQ(views->x() + views->width(), window->GetContentPanel()->width());
    EXPECT_EQ(views->y(), view.panRotateBottom + 2);

    // Viewing along -Z: the first point is brought to the depth of the cursor.
    const t_vect3 d{0, 0, -1};
    view.mouseUp(Qt::RightButton, {{1, 1, 5}, d});
    EXPECT_EQ(window->GetMeasure2DStep(), 0);
    view.mouseUp(Qt::LeftButton, {{1, 1, 5}, d});
    EXPECT_EQ(window->GetMeasure2DStep(), 1);
    EXPECT_EQ(view.measurePoints[0].size(), 1u);
    view.mouseMove(false, {{1, 3, -2}, d});
    ASSERT_EQ(view.measurePoints[0].size(), 2u);
    ExpectNear3(view.measurePoints[0][0], {1, 1, -2});
    ExpectNear3(view.measurePoints[0][1], {1, 3, -2});
    // A drag does not move the line.
    view.mouseMove(true, {{9, 9, 9}, d});
    ExpectNear3(view.measurePoints[0][1], {1, 3, -2});

    view.mouseUp(Qt::LeftButton, {{4.048f, 1, 0}, d});
    EXPECT_EQ(window->GetMeasure2DStep(), 2);
    ASSERT_EQ(view.measurePoints[0].size(), 2u);
    ExpectNear3(view.measurePoints[0][0], {1, 1, 0});
    // 3.048 m are ten feet.
    const std::string length = FormatMeasureLength(3.048);
    EXPECT_THAT(length, ::testing::StartsWith("10"));
    EXPECT_THAT(messages, ::testing::ElementsAre("2D Distance|" + Measure2DMessageText(length)));
    EXPECT_EQ(measure2D->toolTip().toStdString(), Measure2DHint(length));

    // The third click begins a new measurement at its own point.
    view.mouseUp(Qt::LeftButton, {{7, 7, 7}, d});
    EXPECT_EQ(window->GetMeasure2DStep(), 1);
    ASSERT_EQ(view.measurePoints[0].size(), 1u);
    ExpectNear3(view.measurePoints[0][0], {7, 7, 7});

    // A perspective view measures nothing.
    view.projection = t_modeProjection::MPPerspective;
    view.mouseUp(Qt::LeftButton, {{0, 0, 0}, d});
    EXPECT_EQ(window->GetMeasure2DStep(), 1);
    view.projection = t_modeProjection::MPOrtho;

    // "Mesure 3D" ends 2D measuring: the projection is given back and the points go.
    measure3D->trigger();
    EXPECT_FALSE(measure2D->isChecked());
    EXPECT_EQ(view.projection, t_modeProjection::MPPerspective);
    EXPECT_FALSE(view.measuring2D);
    EXPECT_TRUE(views->isHidden());
    EXPECT_TRUE(view.measurePoints[0].empty());
    EXPECT_EQ(window->GetMeasure2DStep(), 0);
    EXPECT_FALSE(window->GetMeasurePanel()->isHidden());
}

TEST_F(MeasureWindowTest, ASailClosedTakesItsMeasuresWithIt) {
    auto window = make_window();
    ASSERT_EQ(window->LoadProjectFile(test::project_files().plain, nullptr, false), kLoadSuccess);
    MeasurePanel& panel = *window->GetMeasurePanel();
    const auto choose = [&](int p_point, const char* p_element, const char* p_named) {
        panel.CbPoint[p_point]->setCurrentIndex(panel.CbPoint[p_point]->findText(p_element));
        panel.CbPointChange(p_point);
        panel.CBPointInterne[p_point]->setCurrentIndex(panel.CBPointInterne[p_point]->findText(p_named));
        panel.CBPointInterneChange(p_point);
    };
    choose(0, "Genoa", "HeadFwd");
    choose(1, "Main", "HeadFwd");
    ASSERT_FALSE(panel.DistP1P2->text().isEmpty());
    ASSERT_EQ(view.measurePoints[0].size(), 2u);

    // Sails > Genoa > Close.
    window->BuildSailsMenu();
    auto* genoa = qobject_cast<QToolButton*>(
        qobject_cast<QWidgetAction*>(window->GetSailsMenu()->actions().at(1))->defaultWidget());
    ASSERT_NE(genoa, nullptr);
    genoa->menu()->actions().at(3)->trigger();
    EXPECT_EQ(panel.CbPoint[0]->currentText(), "");
    EXPECT_EQ(panel.CBPointInterne[0]->count(), 0);
    for (const QLabel* label : {panel.Xp[0], panel.DistP1P2, panel.dX, panel.dY, panel.dZ})
        EXPECT_TRUE(label->text().isEmpty()) << label->objectName().toStdString();
    EXPECT_EQ(panel.CbPoint[1]->currentText(), "Main");
    EXPECT_EQ(view.measurePoints[0].size(), 1u);
}

TEST_F(MeasureWindowTest, LoadingFillsThePointListsAndMesure3DShowsThePanel) {
    auto window = make_window();
    ASSERT_EQ(window->LoadProjectFile(test::project_files().plain, nullptr, false), kLoadSuccess);
    MeasurePanel& panel = *window->GetMeasurePanel();
    ASSERT_GT(panel.CbPoint[0]->count(), 0);
    EXPECT_EQ(panel.CbPoint[3]->count(), panel.CbPoint[0]->count());
    QAction* measure = window->GetCommands().measure3D;
    ASSERT_NE(measure, nullptr);
    measure->setChecked(true);
    window->TBXItemMesure3DClick();
    EXPECT_FALSE(panel.isHidden());
    EXPECT_EQ(panel.y(), window->GetContentPanel()->height() - panel.height() - 8);
    // A narrow window does not squeeze it.
    window->resize(500, window->height());
    QApplication::processEvents();
    EXPECT_GE(panel.width(), panel.minimumSizeHint().width());
    measure->setChecked(false);
    window->TBXItemMesure3DClick();
    EXPECT_TRUE(panel.isHidden());
}

TEST(MeasureAngles, UnsignedAngleBetweenTwoLines) {
    EXPECT_NEAR(MeasureAngle3D({1, 0, 0}, {0, 1, 0}), 90.0, 1e-9);
    EXPECT_NEAR(MeasureAngle3D({1, 0, 0}, {-1, 0, 0}), 180.0, 1e-9);
    EXPECT_NEAR(MeasureAngle3D({1, 1, 0}, {2, 2, 0}), 0.0, 1e-9);
    EXPECT_NEAR(MeasureAngle3D({0, 0, 1}, {0, 1, 1}), 45.0, 1e-5);
    EXPECT_EQ(MeasureAngle3D({0, 0, 0}, {0, 1, 0}), 0.0);
}

struct ProjectedAngleCase {
    t_vect3 u;
    t_vect3 v;
    std::array<double, 3> expected; // normal to X, to Y, to Z
};

TEST(MeasureAngles, SignedProjectedAngles) {
    const std::vector<ProjectedAngleCase> cases = {
        // Along X then along Y: seen down Z a left turn, down X nothing of U remains.
        {{1, 0, 0}, {0, 1, 0}, {0.0, 0.0, 90.0}},
        // The opposite turn is negative.
        {{0, 1, 0}, {1, 0, 0}, {0.0, 0.0, -90.0}},
        // Y then Z about X, Z then X about Y.
        {{0, 1, 0}, {0, 0, 1}, {90.0, 0.0, 0.0}},
        {{0, 0, 1}, {1, 0, 0}, {0.0, 90.0, 0.0}},
        // Opposite directions give 180.
        {{1, 1, 1}, {-1, -1, -1}, {180.0, 180.0, 180.0}},
        // A component far below 1e-12 counts as nothing.
        {{1e-14f, 0, 1}, {0, 1e-14f, 1}, {0.0, 0.0, 0.0}},
    };
    for (const ProjectedAngleCase& c : cases) {
        const std::array<double, 3> got =
            MeasureProjectedAngles({0, 0, 0}, c.u, {5, 5, 5}, {5 + c.v[0], 5 + c.v[1], 5 + c.v[2]});
        for (size_t k = 0; k < 3; ++k)
            EXPECT_NEAR(std::abs(got[k]), std::abs(c.expected[k]), 1e-4) << "axis " << k;
        for (size_t k = 0; k < 3; ++k) {
            if (std::abs(c.expected[k]) < 179.0) {
                EXPECT_NEAR(got[k], c.expected[k], 1e-4) << "axis " << k;
            }
        }
    }
}

TEST(MeasureAngles, AnglesAreWrittenWithTwoDecimals) {
    EXPECT_EQ(FormatMeasureAngle(90.0), "90.00°");
    EXPECT_EQ(FormatMeasureAngle(-12.345), "-12.35°");
}

TEST(Measure2D, ProjectsTheFirstPointOntoThePlaneOfTheSecond) {
    // Viewing along -Z: the first point's depth is brought to the second's.
    ExpectNear3(ProjectOnViewPlane({1, 2, 7}, {4, 6, -3}, {0, 0, -1}), {1, 2, -3});
    // A slanted view direction moves the point along that direction.
    ExpectNear3(ProjectOnViewPlane({0, 0, 0}, {1, 1, 0}, {1, 1, 0}), {1, 1, 0});
    ExpectNear3(ProjectOnViewPlane({1, 2, 3}, {9, 9, 9}, {0, 0, 0}), {1, 2, 3});
}

TEST(Measure2D, MessageAndHintCarryTheLengthInTheLargeUnit) {
    t_configRecord& config = tarvano_software().GetSettings().f_config;
    const ConfigUnitsGroup saved = config.Units;
    config.Units.Large = TU_FOOT;
    config.Units.DigitsLarge = 2;
    const std::string feet = FormatMeasureLength(3.048);
    config.Units = saved;
    EXPECT_THAT(feet, ::testing::StartsWith("10"));
    EXPECT_THAT(feet, ::testing::Not(::testing::HasSubstr("3.048")));
    EXPECT_EQ(Measure2DHint(feet), "Measure 2D distances\r\nLast measured distance: " + feet);
    EXPECT_EQ(
        Measure2DMessageText("1.50 m"),
        "<br><center><b>2D Distance:   1.50 m<br></b></center><br><i>Warning! This is a projected distance."
        "<br>Please select the correct view point/projection axis before any measurement!</i>");
}

} // namespace
} // namespace tv
