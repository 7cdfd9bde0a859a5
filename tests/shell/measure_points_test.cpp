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
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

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
    std::vector<std::string> Elements() const {
        std::vector<std::string> texts;
        for (const QComboBox* combo : panel.CbPoint)
            texts.push_back(combo->currentText().toStdString());
        return texts;
    }

    t_bateau* shown = &boat;
    MeasurePanel panel{[this] { return shown; }};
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
    EXPECT_THAT(panel.LabelAngle->text().toStdString(), ::testing::EndsWith("°"));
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

class MeasureWindowTest : public test::MainWindowTest {};

TEST_F(MeasureWindowTest, LoadingFillsThePointListsAndMesure3DShowsThePanel) {
    auto window = make_window();
    ASSERT_EQ(window->LoadProjectFile(test::project_files().plain, nullptr, false), kLoadSuccess);
    MeasurePanel& panel = *window->GetMeasurePanel();
    ASSERT_GT(panel.CbPoint[0]->count(), 0);
    EXPECT_EQ(panel.CbPoint[3]->count(), panel.CbPoint[0]->count());
    QAction* measure = window->GetCommand("TBXItemMesure3D");
    ASSERT_NE(measure, nullptr);
    measure->setChecked(true);
    window->TBXItemMesure3DClick();
    EXPECT_FALSE(panel.isHidden());
    EXPECT_EQ(panel.y(), window->GetContentPanel()->height() - panel.height() - 8);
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
