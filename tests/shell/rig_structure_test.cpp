#include "shell/rig_structure_panel.h"

#include "shell_fixtures.h"

#include "boat/bateau.h"
#include "boat/project/viewer_project.h"
#include "scene/element_kinds.h"
#include "scene/elt3d_complexe.h"
#include "scene/pelt.h"
#include "settings/config_record.h"
#include "settings/tarvano_software.h"
#include "shell/start_up.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace tv {
namespace {

constexpr float kRigDegree = static_cast<float>(std::numbers::pi / 180.0);

// Each node as "depth caption picture", in tree order.
std::vector<std::string> RigTreeRows(const QTreeWidget& p_tree) {
    std::vector<std::string> rows;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&p_tree)); *it != nullptr; ++it) {
        int depth = 0;
        for (const QTreeWidgetItem* up = (*it)->parent(); up != nullptr; up = up->parent())
            ++depth;
        rows.push_back(std::to_string(depth) + " " + (*it)->text(0).toStdString() + " " +
                       std::to_string(RigStructurePanel::NodePicture(**it)));
    }
    return rows;
}

// A rig of two anchors, a mast on the deck anchor, a free spar, a cable, a hidden frame, a locked
// frame and a frame on the mast head, each frame holding an anchor. Lengths show in metres.
class RigStructurePanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        register_program_services();
        t_configRecord& config = tarvano_software().GetSettings().f_config;
        savedUnits = config.Units;
        config.Units.Large = TU_M;
        config.Units.DigitsLarge = 3;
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
                                 "ancragesinduits=(TOP,0,0,11)",
                                 "description=(0,0,0,0,0,0,0,0,0,0,0,1,,,DECK,,0,0,0,0,0,0,0,0)",
                                 "]",
                                 "[MAT",
                                 "nom=SPAR",
                                 "sections=(0.03,0.02,0)(0.03,0.02,2)",
                                 "]",
                                 "[CABLE",
                                 "nom=STAY",
                                 "description=(BOW, MAST, , TOP, 0)",
                                 "]",
                                 "{",
                                 "nom=HIDDEN",
                                 "[ANCRAGE",
                                 "nom=INHIDDEN",
                                 "longueur=0.2",
                                 "]",
                                 "}",
                                 "{",
                                 "nom=LOCKED",
                                 "translation=(1,2,3)",
                                 "[ANCRAGE",
                                 "nom=INLOCKED",
                                 "longueur=0.2",
                                 "]",
                                 "}",
                                 "{REPEREMAT",
                                 "nom=MFRAME",
                                 "description=(MAST,TOP,0)",
                                 "[ANCRAGE",
                                 "nom=ONTOP",
                                 "longueur=0.2",
                                 "]",
                                 "}"})
            lines.Add(line);
        boat.InitialiserWithStringList(&lines, "Rig", "", false, false);
        boat.Getrig().trouve_element("HIDDEN", false)->SetaDessiner(false);
        dynamic_cast<t_elt3d_complexe&>(*boat.Getrig().trouve_element("LOCKED", false)).Setlocked(true);
        boat.Getrig().Recalculer3D();
        boat.SetrecalculerAvantDessin(false);
    }
    void TearDown() override { tarvano_software().GetSettings().f_config.Units = savedUnits; }

    void Select(const char* p_element) {
        panel.SelectRigElement(boat.Getrig().trouve_element(p_element, false));
        panel.TreeViewRigClick();
    }

    ElementKindRegistry registry;
    ScopedElementKindRegistry scoped{registry};
    ConfigUnitsGroup savedUnits;
    t_bateau boat;
    int refreshes = 0;
    RigStructurePanel panel{[this] { return &boat; },
                            [this] {
                                ++refreshes;
                                panel.RebuildRigTree();
                            }};
};

TEST_F(RigStructurePanelTest, ListsDrawnCompositesMastsAndAnchorsWithTheirPictures) {
    panel.RebuildRigTree();
    const std::string root = "0 " + boat.Getrig().Getidentificateur() + " 25";
    // The cable is no listed kind; the hidden frame goes with its anchor; the locked frame is
    // listed without its anchor.
    EXPECT_THAT(RigTreeRows(*panel.TreeViewRig),
                ::testing::ElementsAre(root, "1 BOW 13", "1 DECK 13", "1 MAST 14", "1 SPAR 14",
                                       "1 [LOCKED] 8", "1 [MFRAME] 9", "2 ONTOP 13"));
    EXPECT_EQ(panel.FindRigTreeNode(boat.Getrig().trouve_element("INLOCKED", false)), nullptr);
}

struct RigUpdateCase {
    const char* element;
    std::array<const char*, 6> fields; // X, Y, Z, angle X, angle Y, angle Z
    t_vect3 position;
    t_vect3 angles; // degrees
};

TEST_F(RigStructurePanelTest, UpdateKeepsWhatDoesNotReadAndKeepsTheSelection) {
    const std::vector<RigUpdateCase> cases = {
        // An anchor, through its parameters.
        {"BOW", {"abc", "2.5", "", "xyz", "30", "-12.5"}, {4, 2.5f, 0}, {7, 30, -12.5f}},
        // A mast, inside an update of the rig element.
        {"SPAR", {"1", "1.5", "-2", "", "90", "x"}, {1, 1.5f, -2}, {7, 90, 7}},
        // A frame, through its own placement.
        {"LOCKED", {"-1", "", "z3", "45", "?", "1e9999"}, {-1, 2, 3}, {45, 7, 7}},
    };
    for (const RigUpdateCase& c : cases) {
        SCOPED_TRACE(c.element);
        t_element3D& element = *boat.Getrig().trouve_element(c.element, false);
        auto* frame = dynamic_cast<t_repere_cplx*>(&element);
        if (frame != nullptr)
            frame->SetRotation({7 * kRigDegree, 7 * kRigDegree, 7 * kRigDegree});
        else
            element.GetpElt()->angles = {7 * kRigDegree, 7 * kRigDegree, 7 * kRigDegree};
        panel.RebuildRigTree();
        Select(c.element);
        ASSERT_FALSE(panel.TBXItemUpdateElem->isHidden());
        EXPECT_EQ(panel.LabelUnit->text(), "(m)");
        EXPECT_EQ(panel.EditAngleY->text(), "7.000");
        const std::array<QLineEdit*, 6> fields = {panel.EditPosX,   panel.EditPosY,   panel.EditPosZ,
                                                  panel.EditAngleX, panel.EditAngleY, panel.EditAngleZ};
        for (size_t i = 0; i < fields.size(); ++i)
            fields[i]->setText(c.fields[i]);
        const int before = refreshes;
        panel.TBXItemUpdateElemClick();
        const t_vect3 position = frame != nullptr ? frame->GetTranslation() : element.GetpElt()->posi;
        const t_vect3 angles = frame != nullptr ? frame->GetRotation() : element.GetpElt()->angles;
        for (size_t k = 0; k < 3; ++k) {
            EXPECT_NEAR(position[k], c.position[k], 1e-5) << "coordinate " << k;
            EXPECT_NEAR(angles[k], c.angles[k] * kRigDegree, 1e-6) << "angle " << k;
        }
        // The rig waits for its recomputation and the views were refreshed; the element is still
        // the one selected.
        EXPECT_TRUE(boat.GetrecalculerAvantDessin());
        EXPECT_EQ(refreshes, before + 1);
        ASSERT_NE(panel.TreeViewRig->currentItem(), nullptr);
        EXPECT_EQ(panel.GetSelectedElement(), &element);
    }
}

TEST_F(RigStructurePanelTest, ANodeWithoutPlacementClearsTheFieldsAndAStaleNodeIsNotApplied) {
    panel.RebuildRigTree();
    Select("BOW");
    ASSERT_FALSE(panel.EditPosX->text().isEmpty());
    // The rig root has no placement of its own.
    panel.TreeViewRig->setCurrentItem(panel.TreeViewRig->topLevelItem(0));
    panel.TreeViewRigClick();
    EXPECT_TRUE(panel.EditPosX->text().isEmpty());
    EXPECT_TRUE(panel.LabelUnit->text().isEmpty());
    EXPECT_TRUE(panel.TBXItemUpdateElem->isHidden());
    // The selected element leaves the rig before the tree is made again: nothing is applied.
    Select("BOW");
    std::unique_ptr<t_element3D> removed =
        boat.Getrig().retirer_element_global(boat.Getrig().trouve_element("BOW", false));
    panel.EditPosX->setText("9");
    panel.TBXItemUpdateElemClick();
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(panel.GetSelectedElement(), nullptr);
}

TEST(RigStructureSplitter, ThePanelNeverGetsNarrowerThan379) {
    EXPECT_EQ(rig_structure_drag_width(400, -50), 450);
    EXPECT_EQ(rig_structure_drag_width(400, 10), 390);
    EXPECT_EQ(rig_structure_drag_width(400, 100), 379);
    EXPECT_EQ(rig_structure_drag_width(379, 1), 379);
}

class RigStructureWindowTest : public test::MainWindowTest {};

TEST_F(RigStructureWindowTest, ThePanelShowsAtTheRightAndEnterAppliesTheFields) {
    t_configRecord& config = tarvano_software().GetSettings().f_config;
    config.Units.Large = TU_M;
    config.Units.DigitsLarge = 3;
    auto window = make_window();
    ASSERT_EQ(window->LoadProjectFile(test::project_files().plain, nullptr, false), kLoadSuccess);
    window->resize(900, 600);
    QWidget& content = *window->GetContentPanel();
    RigStructurePanel& panel = *window->GetRigStructurePanel();
    QWidget& bar = *window->GetPanelStructureResize();
    QAction* command = window->GetCommands().rigStructure;
    ASSERT_NE(command, nullptr);
    // The sample lets its rig be moved: the command is offered.
    EXPECT_TRUE(command->isVisible());
    EXPECT_TRUE(command->isEnabled());

    window->TBXItemRigStructureClick();
    ASSERT_FALSE(panel.isHidden());
    EXPECT_TRUE(command->isChecked());
    EXPECT_EQ(panel.geometry().right(), content.width() - 2);
    EXPECT_EQ(panel.geometry().bottom(), content.height() - 2);
    EXPECT_EQ(bar.geometry().right() + 1, panel.x());
    EXPECT_EQ(bar.y(), panel.y());
    EXPECT_EQ(bar.height(), panel.height());
    EXPECT_EQ(window->focusWidget(), panel.TreeViewRig);
    ASSERT_GT(panel.TreeViewRig->topLevelItemCount(), 0);

    // The first element that has a placement gets a new height through Enter.
    QTreeWidgetItem* chosen = nullptr;
    for (QTreeWidgetItemIterator it(panel.TreeViewRig); *it != nullptr && chosen == nullptr; ++it) {
        panel.TreeViewRig->setCurrentItem(*it);
        panel.TreeViewRigClick();
        if (!panel.TBXItemUpdateElem->isHidden())
            chosen = *it;
    }
    ASSERT_NE(chosen, nullptr);
    t_element3D* element = panel.GetSelectedElement();
    ASSERT_NE(element, nullptr);
    const float y = panel.EditPosY->text().toFloat() + 0.25f;
    panel.EditPosY->setText(QString::number(y, 'f', 3));
    const int refreshes = view.refreshes;
    QTest::keyClick(panel.TreeViewRig, Qt::Key_Return);
    EXPECT_EQ(view.refreshes, refreshes + 1) << "Enter applies once";
    EXPECT_EQ(panel.GetSelectedElement(), element);
    // Shown again from the element, the field holds the new height.
    panel.EditPosY->clear();
    panel.TreeViewRigClick();
    EXPECT_NEAR(panel.EditPosY->text().toFloat(), y, 1e-3);
    // Enter in a position field applies it as well.
    panel.EditPosY->setText(QString::number(y + 0.25f, 'f', 3));
    panel.EditPosY->setFocus();
    QTest::keyClick(panel.EditPosY, Qt::Key_Return);
    EXPECT_EQ(view.refreshes, refreshes + 2);
    panel.TreeViewRigClick();
    EXPECT_NEAR(panel.EditPosY->text().toFloat(), y + 0.25f, 1e-3);
    // The project stores where its elements are: closing it now asks.
    EXPECT_TRUE(window->GetModified());
    int asked = 0;
    window->f_closeQuestion = [&](const std::string&, const std::string&) {
        ++asked;
        CloseDialogAnswer answer;
        answer.answer = kCloseAnswerCancel;
        return answer;
    };
    window->show();
    EXPECT_FALSE(window->close());
    EXPECT_EQ(asked, 1);
    window->SetModified(false);

    // The resize bar: dragged left the panel widens, dragged far right it stops at 379, and its
    // right margin stays.
    const int width = panel.width();
    const int margin = content.width() - panel.geometry().right() - 1;
    window->PanelStructureResizeMouseDown();
    window->PanelStructureResizeMouseMove(-40);
    EXPECT_EQ(panel.width(), width + 40);
    window->PanelStructureResizeMouseMove(2000);
    EXPECT_EQ(panel.width(), 379);
    window->PanelStructureResizeMouseUp(-60);
    EXPECT_EQ(panel.width(), width + 60);
    EXPECT_EQ(content.width() - panel.geometry().right() - 1, margin);
    EXPECT_EQ(bar.geometry().right() + 1, panel.x());
    window->PanelStructureResizeMouseMove(500);
    EXPECT_EQ(panel.width(), width + 60) << "no drag after the release";

    // An information window takes the place; the close button and the command hide the panel.
    window->ShowInfoPanel(2);
    EXPECT_TRUE(panel.isHidden());
    EXPECT_FALSE(command->isChecked());
    window->ShowRigStructurePanel(true);
    panel.SpeedButtonClosePanelStructure->click();
    EXPECT_TRUE(panel.isHidden());
    EXPECT_TRUE(bar.isHidden());
    window->TBXItemRigStructureClick();
    window->TBXItemRigStructureClick();
    EXPECT_TRUE(panel.isHidden());
    // A project that does not let its rig be moved closes the panel with the command.
    window->TBXItemRigStructureClick();
    ASSERT_FALSE(panel.isHidden());
    window->GetProject()->f_allowRigEdition = 0;
    window->RegisterLoadedProject(false, test::project_files().plain);
    EXPECT_TRUE(panel.isHidden());
    EXPECT_FALSE(command->isVisible());
}

} // namespace
} // namespace tv
