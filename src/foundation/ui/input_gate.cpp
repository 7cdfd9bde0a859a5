#include "foundation/ui/input_gate.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <new>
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

QWidget* window_stayed_above(const QWidget& p_display) {
    const QWindow* handle = p_display.windowHandle();
    const QWindow* parent = handle != nullptr ? handle->transientParent() : nullptr;
    if (parent == nullptr)
        return nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->windowHandle() == parent)
            return widget;
    return nullptr;
}

namespace {

// A press of a button, a pen or a finger, inside a window or on its frame.
bool is_press(const QEvent& p_event) {
    switch (p_event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        return true;
    default:
        return false;
    }
}

// A window the user works in: a main window or a form, no splash, tooltip, menu or tool window.
bool is_working_window(const QWidget& p_widget) {
    const Qt::WindowType type = p_widget.windowType();
    return p_widget.isWindow() && (type == Qt::Window || type == Qt::Dialog);
}

} // namespace

void keep_display_in_front(QWidget* p_display, const QObject* p_watched, const QEvent& p_event) {
    switch (p_event.type()) {
    case QEvent::WindowActivate: {
        // A dialog or a tool window of the program that comes up meanwhile keeps its focus; the
        // form the work runs in does not.
        const auto* window = qobject_cast<const QWidget*>(p_watched);
        if (window == nullptr || !window->isWindow())
            return;
        const bool workedFor = p_display != nullptr && window == window_stayed_above(*p_display);
        if (window->windowType() != Qt::Window && !workedFor)
            return;
        break;
    }
    default:
        if (!is_press(p_event))
            return;
        break;
    }
    if (p_display == nullptr || !p_display->isVisible())
        return;
    // A modal dialog opened meanwhile (a message of the work) keeps the front; the modal form
    // the work runs in does not.
    if (const QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal != p_display &&
                                                                  modal != window_stayed_above(*p_display) &&
                                                                  modal != p_display->parentWidget())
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
    // Inside a modal form the work is the form's: a window beneath it would take no input.
    if (QWidget* modal = QApplication::activeModalWidget();
        modal != nullptr && modal != p_display && modal->isVisible())
        return modal;
    QWidget* active = QApplication::activeWindow();
    if (active != nullptr && active != p_display && is_working_window(*active))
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

// Where the command that held a close was called from: the modal form open then (none for a
// window without one) and the level of the event loop that called it.
struct CommandPlace {
    QPointer<QWidget> modal;
    bool inModal = false;
    int loopLevel = 0;
};

CommandPlace current_place() {
    CommandPlace place;
    place.modal = QApplication::activeModalWidget();
    place.inModal = place.modal != nullptr;
    place.loopLevel = QThread::currentThread()->loopLevel();
    return place;
}

struct AskedClose {
    QPointer<QWidget> window;
    CommandPlace place;
};

// The holds of the user-interface thread, which alone has windows.
struct CloseHolds {
    int holds = 0;
    // Where the outermost hold began.
    CommandPlace place;
    // The windows the user asked to close meanwhile, each once, in the order asked.
    std::vector<AskedClose> asked;
    // A look at them is on its way.
    bool looking = false;
};

CloseHolds& close_holds() {
    static CloseHolds s_holds;
    return s_holds;
}

void look_at_closes_later(int p_milliseconds);

enum class CloseReady { Now, Later, Dropped };

// Whether the command that held the close has returned to the event loop it was called from,
// no window opened since still open: a message of its own, a loop it runs, events it pumps keep
// it waiting. A form closed some other way meanwhile takes its request along.
CloseReady ready(const AskedClose& p_asked) {
    QWidget* window = p_asked.window.data();
    if (window == nullptr || !window->isVisible())
        return CloseReady::Dropped;
    const CommandPlace& place = p_asked.place;
    const QWidget* form = place.modal.data();
    if (place.inModal && (form == nullptr || !form->isVisible()))
        return CloseReady::Dropped;
    if (QApplication::activeModalWidget() != form || QThread::currentThread()->loopLevel() > place.loopLevel)
        return CloseReady::Later;
    return CloseReady::Now;
}

void close_windows_asked() {
    CloseHolds& holds = close_holds();
    holds.looking = false;
    // A hold begun since keeps them until its own end, which looks again.
    if (holds.holds > 0 || holds.asked.empty())
        return;
    std::vector<QPointer<QWidget>> closing;
    std::vector<AskedClose> waiting;
    for (AskedClose& asked : std::exchange(holds.asked, {})) {
        switch (ready(asked)) {
        case CloseReady::Now:
            closing.push_back(asked.window);
            break;
        case CloseReady::Later:
            waiting.push_back(std::move(asked));
            break;
        case CloseReady::Dropped:
            break;
        }
    }
    holds.asked = std::move(waiting);
    if (!holds.asked.empty())
        look_at_closes_later(kCloseLookAgainMs);
    // A window gone from the screen meanwhile has been closed as asked: its close query is not
    // asked again.
    for (const QPointer<QWidget>& asked : closing)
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

// Holds back the user's closes while a command pumps its own events.
class PumpCloseGate : public QObject {
public:
    PumpCloseGate() { QCoreApplication::instance()->installEventFilter(this); }
    ~PumpCloseGate() override { QCoreApplication::instance()->removeEventFilter(this); }
    PumpCloseGate(const PumpCloseGate&) = delete;
    PumpCloseGate& operator=(const PumpCloseGate&) = delete;

protected:
    bool eventFilter(QObject* p_watched, QEvent* p_event) override {
        return p_event->type() == QEvent::Close && UsersCloseHold::Hold(p_watched, *p_event);
    }
};

} // namespace

UsersCloseHold::UsersCloseHold() {
    CloseHolds& holds = close_holds();
    if (holds.holds++ == 0)
        holds.place = current_place();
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
    if (std::none_of(holds.asked.begin(), holds.asked.end(),
                     [window](const AskedClose& p_asked) { return p_asked.window == window; }))
        holds.asked.push_back({window, holds.place});
    p_event.ignore();
    return true;
}

void process_command_events(QEventLoop::ProcessEventsFlags p_flags, int p_maxMilliseconds) {
    // The user-interface thread alone has windows to hold.
    if (QCoreApplication::instance() == nullptr ||
        QThread::currentThread() != QCoreApplication::instance()->thread()) {
        QCoreApplication::processEvents(p_flags);
        return;
    }
    const UsersCloseHold hold;
    const PumpCloseGate gate;
    if (p_maxMilliseconds > 0)
        QCoreApplication::processEvents(p_flags, p_maxMilliseconds);
    else
        QCoreApplication::processEvents(p_flags);
}

namespace {

// The top-level widget of an object that events come to: a widget's window, or the widget whose
// native window it is.
QWidget* top_level_of(const QObject* p_object) {
    if (const auto* widget = qobject_cast<const QWidget*>(p_object))
        return widget->window();
    if (const auto* window = qobject_cast<const QWindow*>(p_object))
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->windowHandle() == window)
                return widget;
    return nullptr;
}

// The mouse buttons of a press or release, none for other events.
Qt::MouseButtons buttons_of(const QEvent& p_event) {
    switch (p_event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonRelease:
        return static_cast<const QMouseEvent&>(p_event).button();
    default:
        return Qt::NoButton;
    }
}

bool is_release(const QEvent& p_event) {
    return p_event.type() == QEvent::MouseButtonRelease ||
           p_event.type() == QEvent::NonClientAreaMouseButtonRelease;
}

bool is_mouse_move(const QEvent& p_event) {
    return p_event.type() == QEvent::MouseMove || p_event.type() == QEvent::NonClientAreaMouseMove;
}

// After an animation: takes the rest of the clicks that ended it, up to the release of their
// buttons, so that the click does not act once the animation is over (a pick, a button's command).
class ClickRestTaker : public QObject {
public:
    explicit ClickRestTaker(Qt::MouseButtons p_buttons)
        : QObject(QCoreApplication::instance()), f_buttons(p_buttons) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~ClickRestTaker() override { QCoreApplication::instance()->removeEventFilter(this); }
    ClickRestTaker(const ClickRestTaker&) = delete;
    ClickRestTaker& operator=(const ClickRestTaker&) = delete;

protected:
    bool eventFilter(QObject*, QEvent* p_event) override {
        if (f_buttons == Qt::NoButton)
            return false;
        if (is_press(*p_event)) {
            // Its release went elsewhere: the user clicks anew.
            Done();
            return false;
        }
        if (is_mouse_move(*p_event))
            return true;
        if (!is_release(*p_event))
            return false;
        f_buttons &= ~buttons_of(*p_event);
        if (f_buttons == Qt::NoButton)
            Done();
        return true;
    }

private:
    void Done() {
        f_buttons = Qt::NoButton;
        deleteLater();
    }

    Qt::MouseButtons f_buttons;
};

} // namespace

class AnimationGate::Filter : public QObject {
public:
    Filter() {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible())
                f_windows.emplace_back(widget);
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~Filter() override {
        QCoreApplication::instance()->removeEventFilter(this);
        if (f_takenButtons == Qt::NoButton)
            return;
        try {
            new ClickRestTaker(f_takenButtons);
        } catch (const std::bad_alloc&) {
            // Without memory for it the click's release goes where it would have gone.
        }
    }
    Filter(const Filter&) = delete;
    Filter& operator=(const Filter&) = delete;

    bool f_endAsked = false;
    QEventLoop* f_pause = nullptr;

protected:
    bool eventFilter(QObject* p_watched, QEvent* p_event) override {
        const bool close = p_event->type() == QEvent::Close;
        // A window opened meanwhile is the user's to close, as to use.
        if ((!close && !is_user_input(*p_event)) || !WasThere(p_watched))
            return false;
        if (close)
            return UsersCloseHold::Hold(p_watched, *p_event);
        const bool escape = p_event->type() == QEvent::KeyPress &&
                            static_cast<const QKeyEvent*>(p_event)->key() == Qt::Key_Escape;
        if (is_press(*p_event) || escape) {
            f_takenButtons |= buttons_of(*p_event);
            f_endAsked = true;
            if (f_pause != nullptr)
                f_pause->quit();
        } else if (is_release(*p_event)) {
            f_takenButtons &= ~buttons_of(*p_event);
        }
        return true;
    }

private:
    bool WasThere(const QObject* p_watched) const {
        const QWidget* window = top_level_of(p_watched);
        if (window == nullptr)
            return true;
        return std::any_of(f_windows.begin(), f_windows.end(),
                           [window](const QPointer<QWidget>& p_window) { return p_window == window; });
    }

    std::vector<QPointer<QWidget>> f_windows;
    Qt::MouseButtons f_takenButtons = Qt::NoButton;
};

AnimationGate::AnimationGate() : f_filter(std::make_unique<Filter>()) {}

AnimationGate::~AnimationGate() = default;

bool AnimationGate::EndAsked() const {
    return f_filter->f_endAsked;
}

void AnimationGate::Pause(int64_t p_milliseconds) {
    if (p_milliseconds <= 0) {
        QCoreApplication::processEvents();
        return;
    }
    if (f_filter->f_endAsked)
        return;
    QEventLoop pause;
    f_filter->f_pause = &pause;
    QTimer::singleShot(static_cast<int>(std::min<int64_t>(p_milliseconds, 60000)), &pause, &QEventLoop::quit);
    pause.exec();
    f_filter->f_pause = nullptr;
}

} // namespace tv
