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
#include "support/recording_notifier.h"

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
#include <utility>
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

    std::array<QLineEdit*, 6> Fields() const {
        return {panel.EditPosX,   panel.EditPosY,   panel.EditPosZ,
                panel.EditAngleX, panel.EditAngleY, panel.EditAngleZ};
    }
    void Select(const char* p_element) {
        panel.SelectRigElement(boat.Getrig().trouve_element(p_element, false));
        panel.TreeViewRigClick();
    }

    test::RecordingNotifier notifier;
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
    std::array<const char*, 6> fields; // X, Y, Z, angle X, angle Y, angle Z; none: left as shown
    t_vect3 position;
    t_vect3 angles; // degrees
};

TEST_F(RigStructurePanelTest, UpdateAppliesTheFieldsAndKeepsTheSelection) {
    const std::vector<RigUpdateCase> cases = {
        // An anchor, through its parameters.
        {"BOW", {"4.5", nullptr, "-1", nullptr, "30", "-12.5"}, {4.5f, 0.2f, -1}, {7, 30, -12.5f}},
        // A mast, inside an update of the rig element.
        {"SPAR", {"1", "1.5", "-2", nullptr, "90", nullptr}, {1, 1.5f, -2}, {7, 90, 7}},
        // A frame, through its own placement.
        {"LOCKED", {"-1", nullptr, "3.25", "45", nullptr, "0"}, {-1, 2, 3.25f}, {45, 7, 0}},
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
        for (size_t i = 0; i < Fields().size(); ++i)
            if (c.fields[i] != nullptr)
                Fields()[i]->setText(c.fields[i]);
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
        EXPECT_TRUE(notifier.messages.empty());
    }
}

// Fields that do not read, among others that do, on each kind of element the panel places: the
// first of them is said, the element stays where it was, with all its values, and stays selected.
TEST_F(RigStructurePanelTest, UpdateKeepsWhatDoesNotReadAndKeepsTheSelection) {
    struct Case {
        const char* element;
        std::array<const char*, 6> fields;
        const char* said;
    };
    const std::vector<Case> cases = {
        {"BOW", {"abc", "2.5", "", "xyz", "30", "-12.5"}, "The position X \"abc\" was not read"},
        {"SPAR", {"1", "1.5", "-2", "", "90", "x"}, "The angle X \"\" was not read"},
        {"LOCKED", {"-1", "", "z3", "45", "?", "1e9999"}, "The position Y \"\" was not read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        t_element3D& element = *boat.Getrig().trouve_element(c.element, false);
        auto* frame = dynamic_cast<t_repere_cplx*>(&element);
        const auto placement = [&] {
            return frame != nullptr ? std::pair(frame->GetTranslation(), frame->GetRotation())
                                    : std::pair(element.GetpElt()->posi, element.GetpElt()->angles);
        };
        const auto before = placement();
        panel.RebuildRigTree();
        Select(c.element);
        for (size_t i = 0; i < Fields().size(); ++i)
            Fields()[i]->setText(c.fields[i]);
        notifier.messages.clear();
        panel.TBXItemUpdateElemClick();
        ASSERT_EQ(notifier.messages.size(), 1u);
        EXPECT_THAT(notifier.messages[0], ::testing::StartsWith(c.said));
        EXPECT_EQ(placement(), before);
        EXPECT_EQ(refreshes, 0);
        EXPECT_FALSE(boat.GetrecalculerAvantDessin());
        ASSERT_NE(panel.TreeViewRig->currentItem(), nullptr);
        EXPECT_EQ(panel.GetSelectedElement(), &element);
    }
}

// Any field that does not read is said, with what to type, and nothing moves: not even the
// fields that did read.
TEST_F(RigStructurePanelTest, AFieldThatDoesNotReadIsSaidAndNothingChanges) {
    struct Case {
        size_t field;
        const char* text;
        std::string said;
    };
    const std::vector<Case> cases = {
        {0, "abc",
         "The position X \"abc\" was not read: type a length in m, such as 4.000. Nothing was changed."},
        {1, "s", "The position Y \"s\" was not read: type a length in m, such as 0.200."},
        {2, "", "The position Z \"\" was not read"},
        {3, "12 deg", "The angle X \"12 deg\" was not read: type an angle in degrees, such as 7.000."},
        {4, "1e9999", "The angle Y \"1e9999\" was not read"},
        {5, "s",
         "The angle Z \"s\" was not read: type an angle in degrees, such as 7.000. Nothing was changed."},
    };
    t_pElt& bow = *boat.Getrig().trouve_element("BOW", false)->GetpElt();
    bow.angles = {7 * kRigDegree, 7 * kRigDegree, 7 * kRigDegree};
    const t_vect3 position = bow.posi;
    const t_vect3 angles = bow.angles;
    panel.RebuildRigTree();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        Select("BOW");
        for (QLineEdit* field : Fields())
            field->setText("9");
        Fields()[c.field]->setText(c.text);
        notifier.messages.clear();
        panel.TBXItemUpdateElemClick();
        ASSERT_EQ(notifier.messages.size(), 1u);
        EXPECT_THAT(notifier.messages[0], ::testing::StartsWith(c.said));
        EXPECT_EQ(bow.posi, position);
        EXPECT_EQ(bow.angles, angles);
        EXPECT_EQ(refreshes, 0);
        EXPECT_FALSE(boat.GetrecalculerAvantDessin());
        // The field is ready to be typed again.
        EXPECT_EQ(Fields()[c.field]->selectedText(), c.text);
    }
}

// Update without an edit, or with the values the element has, changes nothing: the fields' rounding
// does not move the element either.
TEST_F(RigStructurePanelTest, UpdateWithoutAChangeChangesNothing) {
    t_pElt& bow = *boat.Getrig().trouve_element("BOW", false)->GetpElt();
    bow.posi = {4, 0.123456f, 0};
    bow.angles = {0.3f, 0, 0};
    const t_vect3 position = bow.posi;
    const t_vect3 angles = bow.angles;
    panel.RebuildRigTree();
    Select("BOW");
    EXPECT_EQ(panel.EditPosY->text(), "0.123");
    panel.TBXItemUpdateElemClick();
    panel.EditPosX->setText("4");
    panel.TBXItemUpdateElemClick();
    EXPECT_EQ(bow.posi, position);
    EXPECT_EQ(bow.angles, angles);
    EXPECT_EQ(refreshes, 0);
    EXPECT_FALSE(boat.GetrecalculerAvantDessin());
    EXPECT_TRUE(notifier.messages.empty());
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

// "abc" typed in Position X is said, and the project is marked only by a change: neither it nor an
// Update without an edit asks at close.
TEST_F(RigStructureWindowTest, AValueThatDoesNotReadIsSaidAndMarksNothing) {
    t_configRecord& config = tarvano_software().GetSettings().f_config;
    config.Units.Large = TU_M;
    config.Units.DigitsLarge = 3;
    auto window = make_window();
    ASSERT_EQ(window->LoadProjectFile(test::project_files().plain, nullptr, false), kLoadSuccess);
    RigStructurePanel& panel = *window->GetRigStructurePanel();
    window->TBXItemRigStructureClick();
    t_element3D* element = nullptr;
    for (QTreeWidgetItemIterator it(panel.TreeViewRig); *it != nullptr && element == nullptr; ++it) {
        panel.TreeViewRig->setCurrentItem(*it);
        panel.TreeViewRigClick();
        if (!panel.TBXItemUpdateElem->isHidden())
            element = panel.GetSelectedElement();
    }
    ASSERT_NE(element, nullptr);
    const QString shown = panel.EditPosX->text();
    const int refreshes = view.refreshes;
    panel.EditPosX->setText("abc");
    panel.EditPosX->setFocus();
    QTest::keyClick(panel.EditPosX, Qt::Key_Return);
    EXPECT_THAT(notifier.messages,
                ::testing::ElementsAre("The position X \"abc\" was not read: type a length in m, such as " +
                                       shown.toStdString() + ". Nothing was changed."));
    panel.TreeViewRigClick();
    EXPECT_EQ(panel.EditPosX->text(), shown);
    panel.TBXItemUpdateElem->click();
    EXPECT_EQ(view.refreshes, refreshes);
    EXPECT_FALSE(window->GetModified());
}

} // namespace
} // namespace tv
