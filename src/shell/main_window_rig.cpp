// The rig structure panel of the main window: showing and placing it with its resize bar, the
// tree rebuilt with the views, the element update and the bar's drag.
#include "shell/main_window.h"

#include "shell/associated_panel.h"
#include "shell/rig_structure_panel.h"
#include "shell/view3d_window.h"
#include "view/windows/form_sail_chart.h"

#include <QAction>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <initializer_list>

namespace tv {

// Creates the panel and its resize bar once, both hidden and as children of the content panel,
// which deletes them. They get their place when ShowRigStructurePanel shows them. The lambdas
// capture this window, so it must exist for as long as they can be called.
void TFormTarvanoProjectViewer::CreateRigStructurePanel() {
    // The panel refreshes the views after it moved an element, which the project stores.
    f_rigStructurePanel = new RigStructurePanel([this] { return GetCurrentBoat(); },
                                                [this] {
                                                    f_modified = true;
                                                    RefreshViews();
                                                },
                                                f_contentPanel);
    f_rigStructurePanel->hide();
    f_panelStructureResize = new RigStructureSplitter(f_contentPanel);
    f_panelStructureResize->hide();
    connect(f_rigStructurePanel->SpeedButtonClosePanelStructure, &QToolButton::clicked, this,
            [this] { SpeedButtonClosePanelStructureClick(); });
    // The bar merely reports the mouse; the three handlers at the end of the file hold the state
    // of the drag and do the sizing.
    f_panelStructureResize->f_onMouseDown = [this] { PanelStructureResizeMouseDown(); };
    f_panelStructureResize->f_onMouseMove = [this](int p_x) { PanelStructureResizeMouseMove(p_x); };
    f_panelStructureResize->f_onMouseUp = [this](int p_x) { PanelStructureResizeMouseUp(p_x); };
}

void TFormTarvanoProjectViewer::TBXItemRigStructureClick() {
    // isHidden tells whether the panel itself was hidden, whatever the state of its parents, so
    // the command reliably switches between the two states.
    ShowRigStructurePanel(f_rigStructurePanel->isHidden());
}

void TFormTarvanoProjectViewer::SpeedButtonClosePanelStructureClick() {
    ShowRigStructurePanel(false);
}

void TFormTarvanoProjectViewer::PlaceRigStructurePanel() {
    // The panel stands left of the view-direction panel and of the 3D view's pan/rotate bar when
    // either shows, else along the content's right edge, one pixel away.
    int right = f_contentPanel->width();
    for (const char* name : {"TBXAlignmentPanelViews", "TBXAlignmentPanelPanRotate"}) {
        const auto* panel = f_contentPanel->findChild<QWidget*>(QString::fromLatin1(name));
        if (panel != nullptr && panel->isVisibleTo(f_contentPanel))
            right = std::min(right, panel->mapTo(f_contentPanel, QPoint(0, 0)).x());
    }
    // With a content of 1000 x 700, an options bar of 30 and a panel 250 wide, top is 32, the
    // height 700 - 1 - 32 = 667 and the left edge 1000 - 1 - 250 = 749. With a view panel at 900
    // the left edge becomes 649. A content that is too low gives height 0, not a negative one.
    const int top = (f_view != nullptr ? f_view->GetOptionsBarHeight() : 0) + 2;
    const int width = f_rigStructurePanel->width();
    const int height = std::max(f_contentPanel->height() - 1 - top, 0);
    f_rigStructurePanel->setGeometry(right - 1 - width, top, width, height);
    f_panelStructureResize->setGeometry(f_rigStructurePanel->x() - f_panelStructureResize->width(), top,
                                        f_panelStructureResize->width(), height);
}

void TFormTarvanoProjectViewer::ShowRigStructurePanel(bool p_show) {
    if (!p_show) {
        f_rigStructurePanel->hide();
        f_panelStructureResize->hide();
        f_commands.rigStructure->setChecked(false);
        return;
    }
    // The sail chart and the associated panel give way to the rig structure; either may not exist,
    // hence the null test.
    for (QWidget* window :
         {static_cast<QWidget*>(f_sailChartWindow), static_cast<QWidget*>(f_associatedPanel)})
        if (window != nullptr)
            window->hide();
    PlaceRigStructurePanel();
    f_rigStructurePanel->show();
    f_rigStructurePanel->raise();
    f_panelStructureResize->SetDrawn(true);
    f_panelStructureResize->show();
    f_panelStructureResize->raise();
    f_commands.rigStructure->setChecked(true);
    // Must follow show(), since RebuildRigTree returns at once while the panel is hidden.
    RebuildRigTree();
    f_rigStructurePanel->TreeViewRig->setFocus();
}

void TFormTarvanoProjectViewer::RebuildRigTree() {
    if (f_rigStructurePanel == nullptr || f_rigStructurePanel->isHidden() || GetCurrentBoat() == nullptr)
        return;
    // The former value is put back instead of false, so a rebuild called while refreshing is
    // already suspended does not end that suspension.
    const bool suspended = f_refreshSuspended;
    f_refreshSuspended = true;
    f_rigStructurePanel->RebuildRigTree();
    f_refreshSuspended = suspended;
}

void TFormTarvanoProjectViewer::TBXItemUpdateElemClick() {
    f_rigStructurePanel->TBXItemUpdateElemClick();
}

// Notes the width and the distance to the right edge at the start, from which the sizes during the
// drag are worked out, so that rounding or limits do not add up from move to move.
void TFormTarvanoProjectViewer::PanelStructureResizeMouseDown() {
    f_structureDragging = true;
    f_structureDragWidth = f_rigStructurePanel->width();
    f_structureDragRightMargin =
        f_contentPanel->width() - f_rigStructurePanel->x() - f_rigStructurePanel->width();
    f_panelStructureResize->SetDrawn(false);
}

// Keeps the right edge in place and moves the left one. With a content of 1000, a margin of 1 and
// a new width of 300, the left edge goes to 699 and the right edge stays at 999.
void TFormTarvanoProjectViewer::SizeRigStructurePanel(int p_x) {
    const int width = rig_structure_drag_width(f_structureDragWidth, p_x);
    f_rigStructurePanel->setGeometry(f_contentPanel->width() - width - f_structureDragRightMargin,
                                     f_rigStructurePanel->y(), width, f_rigStructurePanel->height());
}

// The panel follows the mouse, while the bar is not moved until the button is released.
void TFormTarvanoProjectViewer::PanelStructureResizeMouseMove(int p_x) {
    if (f_structureDragging)
        SizeRigStructurePanel(p_x);
}

void TFormTarvanoProjectViewer::PanelStructureResizeMouseUp(int p_x) {
    // A release without a press noted before has no starting width to work from and is ignored.
    if (!f_structureDragging)
        return;
    SizeRigStructurePanel(p_x);
    f_panelStructureResize->move(f_rigStructurePanel->x() - f_panelStructureResize->width(),
                                 f_rigStructurePanel->y());
    f_panelStructureResize->SetDrawn(true);
    f_structureDragging = false;
}

} // namespace tv
