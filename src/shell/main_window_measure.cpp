// The main window's measuring tools beside the measurement panel: 2D measuring in the orthographic
// view with two clicks, and the panel of standard views shown while it is on.
#include "shell/custom_message.h"
#include "shell/main_window.h"
#include "shell/measure_panel.h"
#include "shell/measure_points.h"
#include "shell/view3d_window.h"

#include <QAction>
#include <QHBoxLayout>
#include <QToolButton>

#include <cmath>
#include <string>
#include <vector>

namespace tv {

namespace {

// Measures a distance with two clicks in the orthographic view and builds the panel of standard
// views shown meanwhile. f_measure2DStep holds the state: 0 waits for the first point, 1 has it
// and lets the line follow the cursor, 2 is a finished measurement. The points are kept in list 0
// of the view, and the first is moved by ProjectOnViewPlane before the length is taken. Switching
// the tool on saves the projection mode, and switching it off restores it.
double MeasureSegmentLength(const t_vect3& p_a, const t_vect3& p_b) {
    double sum = 0.0;
    for (size_t k = 0; k < 3; ++k) {
        // The conversion comes before the subtraction, so the difference is computed in double.
        // Points (0, 0, 0) and (3, 4, 0) give the root of 9 + 16, which is 5.
        const double d = static_cast<double>(p_b[k]) - p_a[k];
        sum += d * d;
    }
    return std::sqrt(sum);
}

} // namespace

void TFormTarvanoProjectViewer::BuildMeasureTools() {
    // The panel gets a function instead of the pointer, so it sees the value f_view has when it
    // asks. f_view may still be null here.
    f_measurePanel->SetViewProvider([this] { return f_view; });

    f_viewsPanel = new QWidget(f_contentPanel);
    f_viewsPanel->setObjectName("TBXAlignmentPanelViews");
    f_viewsPanel->setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(f_viewsPanel);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    struct ViewButton {
        const char* name;
        const char* caption;
        const char* hint;
        void (TFormTarvanoProjectViewer::*handler)();
    };
    // The captions of the view's own standard-view items.
    for (const ViewButton& b : {
             ViewButton{"ImageViewSide", "Side", "Side view", &TFormTarvanoProjectViewer::ImageViewSideClick},
             ViewButton{"ImageViewTop", "Top", "Top", &TFormTarvanoProjectViewer::ImageViewTopClick},
             ViewButton{"ImageViewBottom", "Bottom", "Bottom",
                        &TFormTarvanoProjectViewer::ImageViewBottomClick},
             ViewButton{"ImageViewLuff", "Luff", "Luff", &TFormTarvanoProjectViewer::ImageViewLuffClick},
             ViewButton{"ImageViewLeech", "Leech", "Leech", &TFormTarvanoProjectViewer::ImageViewLeechClick},
         }) {
        auto* button = new QToolButton(f_viewsPanel);
        button->setObjectName(b.name);
        button->setText(b.caption);
        button->setToolTip(b.hint);
        // The handler is copied into the lambda, because the table entry b is gone once the loop
        // ends.
        connect(button, &QToolButton::clicked, this, [this, handler = b.handler] { (this->*handler)(); });
        layout->addWidget(button);
    }
    f_viewsPanel->adjustSize();
    f_viewsPanel->hide();

    // Kept as a replaceable function; Measure2DMouseUp calls it only if it is set.
    f_customMessage = [this](const std::string& p_caption, const std::string& p_markup) {
        ShowCustomMessage(p_caption, p_markup, 0, 0, this);
    };
}

void TFormTarvanoProjectViewer::PlaceViewsPanel() {
    const int below = f_view != nullptr ? f_view->GetPanRotateBarBottom() : 0;
    // The panel is a child of the content panel, so the height below the view's bar is mapped from
    // the view host into that parent's coordinates.
    const QPoint top = f_viewHost->mapTo(f_contentPanel, QPoint(0, below + 2));
    f_viewsPanel->move(f_contentPanel->width() - f_viewsPanel->width(), top.y());
}

void TFormTarvanoProjectViewer::TBXItemMesure2DClick() {
    const bool on = f_commands.measure2D->isChecked();
    PlaceViewsPanel();
    f_viewsPanel->setVisible(on);
    if (on)
        f_viewsPanel->raise();
    if (f_view != nullptr) {
        f_view->SetMeasuring2D(on);
        if (on) {
            // Read before the switch to orthographic, because switching the tool off returns to
            // this mode.
            f_savedProjection = f_view->GetProjectionMode();
            f_view->SetProjectionMode(t_modeProjection::MPOrtho);
        } else {
            f_view->SetProjectionMode(f_savedProjection);
        }
        f_view->ClearMeasurePoints();
    }
    f_measure2DStep = 0;
    if (f_view != nullptr)
        f_view->RefreshViews();
    // The two tools are not on together. The 3D mark is cleared first, and its handler is called
    // directly because setChecked does not emit triggered.
    if (on && f_commands.measure3D->isChecked()) {
        f_commands.measure3D->setChecked(false);
        TBXItemMesure3DClick();
    }
}

void TFormTarvanoProjectViewer::Measure2DMouseUp(Qt::MouseButton p_button, const t_vect3& p_q,
                                                 const t_vect3& p_d) {
    QAction* measure2D = f_commands.measure2D;
    if (f_view == nullptr || !measure2D->isChecked() ||
        f_view->GetProjectionMode() != t_modeProjection::MPOrtho || p_button != Qt::LeftButton)
        return;
    // A click after a finished measurement begins the next one.
    if (f_measure2DStep > 1) {
        f_view->ClearMeasurePoints();
        f_measure2DStep = 0;
    }
    const std::vector<t_vect3> placed = f_view->GetMeasurePoints(0);
    // The first point may have gone meanwhile (the panel's display timer clears the points): the
    // click then places a first point again.
    if (f_measure2DStep == 0 || placed.empty()) {
        f_view->ClearMeasurePoints();
        f_view->AddMeasurePoint(0, p_q);
        f_measure2DStep = 1;
        f_view->RefreshViews();
    } else {
        const t_vect3 first = ProjectOnViewPlane(placed.front(), p_q, p_d);
        // The list is replaced as a whole, because the mouse move has already put a provisional
        // end point in it.
        f_view->ClearMeasurePoints();
        f_view->AddMeasurePoint(0, first);
        f_view->AddMeasurePoint(0, p_q);
        f_measure2DStep = 2;
        f_view->RefreshViews();
        const std::string length = FormatMeasureLength(MeasureSegmentLength(first, p_q));
        if (f_customMessage)
            f_customMessage("2D Distance", Measure2DMessageText(length));
        const QString hint = QString::fromStdString(Measure2DHint(length));
        // The hint keeps the last length on the command after the message is closed.
        measure2D->setToolTip(hint);
        measure2D->setStatusTip(hint);
    }
    if (QWidget* focus = focusWidget())
        focus->clearFocus();
}

// Acts only between the two clicks, at step 1 and with no button held, so a drag does not move the
// line.
void TFormTarvanoProjectViewer::Measure2DMouseMove(bool p_buttonHeld, const t_vect3& p_q,
                                                   const t_vect3& p_d) {
    if (f_view == nullptr || !f_commands.measure2D->isChecked() ||
        f_view->GetProjectionMode() != t_modeProjection::MPOrtho || p_buttonHeld || f_measure2DStep != 1)
        return;
    const std::vector<t_vect3> placed = f_view->GetMeasurePoints(0);
    if (placed.empty())
        return;
    // The line follows the cursor.
    const t_vect3 first = ProjectOnViewPlane(placed.front(), p_q, p_d);
    // Replacing both points keeps the first one at the front of the list, where the next move and
    // the second click look for it.
    f_view->ClearMeasurePoints();
    f_view->AddMeasurePoint(0, first);
    f_view->AddMeasurePoint(0, p_q);
    f_view->RefreshViews();
}

// The numbers are the view's own direction codes. The buttons of the panel use 0, 2, 3, 4 and 5.
void TFormTarvanoProjectViewer::ShowStandardView(int p_direction) {
    if (f_view != nullptr)
        f_view->SetStandardView(p_direction);
}

void TFormTarvanoProjectViewer::ImageViewSideClick() {
    ShowStandardView(0);
}

void TFormTarvanoProjectViewer::ImageViewLeechClick() {
    ShowStandardView(2);
}

void TFormTarvanoProjectViewer::ImageViewLuffClick() {
    ShowStandardView(3);
}

void TFormTarvanoProjectViewer::ImageViewBottomClick() {
    ShowStandardView(4);
}

void TFormTarvanoProjectViewer::ImageViewTopClick() {
    ShowStandardView(5);
}

} // namespace tv
