#include "foundation/ui/input_gate.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>
#include <vector>

namespace tv {

bool is_user_input(const QEvent& p_event) {
    switch (p_event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::Gesture:
    case QEvent::GestureOverride:
    case QEvent::NativeGesture:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

void keep_display_in_front(QWidget* p_display, const QObject* p_watched, const QEvent& p_event) {
    switch (p_event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        break;
    case QEvent::WindowActivate: {
        // A dialog or a tool window of the program that comes up meanwhile keeps its focus.
        const auto* window = qobject_cast<const QWidget*>(p_watched);
        if (window == nullptr || !window->isWindow() || window->windowType() != Qt::Window)
            return;
        break;
    }
    default:
        return;
    }
    if (p_display == nullptr || !p_display->isVisible() || QApplication::activeModalWidget() != nullptr)
        return;
    // Dropped with the display, its receiver.
    QTimer::singleShot(0, p_display, [p_display] {
        if (!p_display->isVisible())
            return;
        p_display->raise();
        p_display->activateWindow();
    });
}

QWidget* window_worked_for(const QWidget* p_display) {
    QWidget* active = QApplication::activeWindow();
    if (active != nullptr && active != p_display && active->windowType() == Qt::Window)
        return active;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget != p_display && widget->isVisible() && widget->windowType() == Qt::Window)
            return widget;
    return nullptr;
}

void stay_above(QWidget& p_display, QWidget* p_window) {
    if (p_window == nullptr || p_window->windowHandle() == nullptr)
        return;
    p_display.winId();
    if (QWindow* handle = p_display.windowHandle())
        handle->setTransientParent(p_window->windowHandle());
}

namespace {

// How often a kept close looks again whether the command that waited has returned.
constexpr int kCloseLookAgainMs = 50;

// The holds of the user-interface thread, which alone has windows.
struct CloseHolds {
    int holds = 0;
    // The windows the user asked to close meanwhile, each once, in the order asked.
    std::vector<QPointer<QWidget>> asked;
    // A look at them is on its way.
    bool looking = false;
};

CloseHolds& close_holds() {
    static CloseHolds s_holds;
    return s_holds;
}

void look_at_closes_later(int p_milliseconds);

void close_windows_asked() {
    CloseHolds& holds = close_holds();
    holds.looking = false;
    // A hold begun since keeps them until its own end, which looks again.
    if (holds.holds > 0 || holds.asked.empty())
        return;
    // The command that waited is still running: it shows a message of its own (a dialog's event
    // loop inside the command's). The close, and the question about a modified project, come once
    // it has returned to the outermost loop.
    if (QApplication::activeModalWidget() != nullptr || QThread::currentThread()->loopLevel() > 1) {
        look_at_closes_later(kCloseLookAgainMs);
        return;
    }
    // A window gone from the screen meanwhile has been closed as asked: its close query is not
    // asked again.
    for (const QPointer<QWidget>& asked : std::exchange(holds.asked, {}))
        if (QWidget* window = asked.data(); window != nullptr && window->isVisible())
            window->close();
}

void look_at_closes_later(int p_milliseconds) {
    CloseHolds& holds = close_holds();
    QCoreApplication* application = QCoreApplication::instance();
    if (holds.looking || application == nullptr)
        return;
    holds.looking = true;
    QTimer::singleShot(p_milliseconds, application, &close_windows_asked);
}

} // namespace

UsersCloseHold::UsersCloseHold() {
    ++close_holds().holds;
}

UsersCloseHold::~UsersCloseHold() {
    CloseHolds& holds = close_holds();
    if (--holds.holds > 0 || holds.asked.empty())
        return;
    // From the event loop, once the work that held them has returned to it.
    look_at_closes_later(0);
}

bool UsersCloseHold::Hold(QObject* p_watched, QEvent& p_event) {
    // Every close of a window, the program's own as well, reaches its QWindow as the window
    // system's event; the widget is then told which it is, spontaneous when the user asked.
    auto* window = qobject_cast<QWidget*>(p_watched);
    CloseHolds& holds = close_holds();
    if (p_event.type() != QEvent::Close || window == nullptr || !p_event.spontaneous() || holds.holds == 0)
        return false;
    if (std::find(holds.asked.begin(), holds.asked.end(), window) == holds.asked.end())
        holds.asked.emplace_back(window);
    p_event.ignore();
    return true;
}

} // namespace tv
