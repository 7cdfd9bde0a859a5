/*
 * Shows how far long work has come and lets the user stop it when the work allows that. The
 * constructor builds the widgets once; initialize then sets the range and the caption for a piece
 * of work. The work reports through setPositionTextAndUpdate, which paints and then runs pending
 * events, so a click on Cancel is handled inside that call, in the middle of the work. The button,
 * closing the window and reject all lead to the one stored handler, which is empty for work that
 * cannot be stopped.
 */
#include "shell/work_progress.h"

#include "foundation/ui/input_gate.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tv {

// CustomizeWindowHint switches off the default title bar hints, so only the title is asked for,
// without a close button. The widgets are children of the dialog and are deleted with it.
TFormWorkProgressStatus::TFormWorkProgressStatus(QWidget* p_parent)
    : QDialog(p_parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("FormWorkProgressStatus");
    resize(420, 110);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 0);
    f_info = new QLabel("--", this);
    f_info->setObjectName("LabelInfo");
    QFont larger = f_info->font();
    larger.setPointSizeF(larger.pointSizeF() * 1.4);
    f_info->setFont(larger);
    layout->addWidget(f_info);
    f_bar = new QProgressBar(this);
    f_bar->setObjectName("ProgressBar");
    f_bar->setTextVisible(false);
    f_bar->setRange(0, 100);
    f_bar->setValue(0);
    layout->addWidget(f_bar);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    f_cancel = new QPushButton("Cancel", this);
    f_cancel->setObjectName("ButtonCancel");
    // Buttons in a QDialog are auto-default, so without this the Enter key could press Cancel.
    f_cancel->setAutoDefault(false);
    f_cancel->hide();
    // The handler is looked up at the click, so one set or replaced later needs no new connection.
    // The click itself does not close the dialog.
    connect(f_cancel, &QPushButton::clicked, this, [this] {
        if (f_cancelHandler)
            f_cancelHandler();
    });
    buttons->addWidget(f_cancel);
    layout->addLayout(buttons);
    layout->addStretch(1);
    f_status = new QStatusBar(this);
    f_status->setObjectName("StatusBar");
    f_status->setSizeGripEnabled(false);
    layout->addWidget(f_status);
}

// The range goes first because the bar ignores a value outside its range: going from 0-100 to
// 200-300, a value of 200 set beforehand would be lost.
void TFormWorkProgressStatus::initialize(int p_min, int p_max, const std::string& p_title) {
    f_bar->setRange(p_min, p_max);
    f_bar->setValue(p_min);
    setWindowTitle(QString::fromStdString(p_title));
}

// The bar keeps its maximum at or above the minimum: with 0 to 100, a minimum of 150 makes both
// 150.
void TFormWorkProgressStatus::setMin(int p_value) {
    f_bar->setMinimum(p_value);
}

void TFormWorkProgressStatus::setMax(int p_value) {
    f_bar->setMaximum(p_value);
}

int TFormWorkProgressStatus::min() const {
    return f_bar->minimum();
}

int TFormWorkProgressStatus::max() const {
    return f_bar->maximum();
}

int TFormWorkProgressStatus::position() const {
    return f_bar->value();
}

// Values outside the range are dropped, not clamped: with 0 to 100, 120 leaves the bar where it
// stood.
void TFormWorkProgressStatus::setPosition(int p_value) {
    if (p_value >= f_bar->minimum() && p_value <= f_bar->maximum())
        f_bar->setValue(p_value);
}

void TFormWorkProgressStatus::setTextInfo(const std::string& p_text) {
    f_info->setText(QString::fromStdString(p_text));
}

std::string TFormWorkProgressStatus::textInfo() const {
    return f_info->text().toStdString();
}

// The repaints come before the events, so the new state is on screen even if an event handler
// takes long. The cancel handler can run before this returns, so the work should check for a stop
// after the call.
void TFormWorkProgressStatus::setPositionTextAndUpdate(int p_value, const std::string& p_text) {
    setPosition(p_value);
    f_bar->repaint();
    setTextInfo(p_text);
    repaint();
    // The command that shows it goes on afterwards: a window closed meanwhile waits for its end.
    process_command_events();
}

void TFormWorkProgressStatus::setCancelHandler(std::function<void()> p_cancel) {
    f_cancelHandler = std::move(p_cancel);
    f_cancel->setVisible(static_cast<bool>(f_cancelHandler));
}

// QDialog::closeEvent calls reject while the dialog is visible, so one close can run the handler
// twice; a handler must bear being repeated.
void TFormWorkProgressStatus::closeEvent(QCloseEvent* p_event) {
    // Closing the window of work that can be stopped stops it; other work goes on regardless.
    if (f_cancelHandler)
        f_cancelHandler();
    QDialog::closeEvent(p_event);
}

// The Escape key arrives here without a close event, so the handler has to be called here too.
void TFormWorkProgressStatus::reject() {
    if (f_cancelHandler)
        f_cancelHandler();
    QDialog::reject();
}

// Centres the dialog anew at each show, on the primary screen's free area. For an area of 1920 x
// 1040 at the origin, whose centre is (959, 519), a 420 x 110 dialog goes to (749, 464).
void TFormWorkProgressStatus::showEvent(QShowEvent* p_event) {
    QDialog::showEvent(p_event);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

} // namespace tv
