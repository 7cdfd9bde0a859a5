#include "foundation/ui/input_gate.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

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

namespace {

// The holds of the user-interface thread, which alone has windows.
struct CloseHolds {
    int holds = 0;
    // The windows the user asked to close meanwhile, each once, in the order asked.
    std::vector<QPointer<QWidget>> asked;
};

CloseHolds& close_holds() {
    static CloseHolds s_holds;
    return s_holds;
}

void close_windows_asked() {
    CloseHolds& holds = close_holds();
    // A hold begun since keeps them until its own end.
    if (holds.holds > 0)
        return;
    // A window gone from the screen meanwhile has been closed as asked: its close query is not
    // asked again.
    for (const QPointer<QWidget>& asked : std::exchange(holds.asked, {}))
        if (QWidget* window = asked.data(); window != nullptr && window->isVisible())
            window->close();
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
    if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, &close_windows_asked, Qt::QueuedConnection);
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
