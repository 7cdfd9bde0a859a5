// What the waits that let the event loop run with the user's input held back share (a progress
// step, a network exchange waiting for its work): which events are the user's acts, and the hold
// on the windows the user asks to close meanwhile.
#pragma once

#include <QEventLoop>

#include <cstdint>
#include <memory>

class QEvent;
class QObject;
class QWidget;

namespace tv {

// The events by which the user acts: a press, a key, a wheel, a touch, a drop, a shortcut, the
// text of an input method. A close is not among them: see UsersCloseHold.
bool is_user_input(const QEvent& p_event);

// A wait's display (its progress dialog) kept in sight while the wait holds the user's input: when
// the gate takes a press meant for another window, which the window manager has brought to the
// front and given the focus, or the manager makes another plain window of the program active (a
// click on its title bar, a switch between windows) or the form the display stays above, the
// display is raised and made active again, as the platform does for a modal dialog; not over a
// modal dialog open meanwhile. Once the event
// in hand has been handled, after the manager's own moves. p_event comes to p_watched, none of the
// display's.
void keep_display_in_front(QWidget* p_display, const QObject* p_watched, const QEvent& p_event);

// The window a wait's display is about: the modal form open (the work runs inside it), else the
// active window, else the first plain window shown. The display is kept above it (its transient
// parent) without being its child, so that no window's end takes it away; above a modal form it
// takes the user's input as the form's own dialogs do.
QWidget* window_worked_for(const QWidget* p_display);
void stay_above(QWidget& p_display, QWidget* p_window);
// The window a display stays above (see stay_above), when it is still there.
QWidget* window_stayed_above(const QWidget& p_display);

// A window the user closes while work waits with the event loop running stays open until the wait
// is over: the work may use it, or what it shows. Its close is kept, once, and carried out from
// the event loop once no hold is left and the command that waited has returned to the event loop
// it was called from, with no window opened since still open: the modal form it ran in (its own
// close then carried out inside the form's loop), or no modal dialog and the outermost loop (the
// window's close query asked then, once, and never over the command's next message). A form closed
// some other way meanwhile takes its request along. The program's own closes go on at once.
// Looked at again every 50 ms while a close is kept, never otherwise.
class UsersCloseHold {
public:
    UsersCloseHold();
    // The last hold to end has the closes kept carried out from the outermost event loop.
    ~UsersCloseHold();
    UsersCloseHold(const UsersCloseHold&) = delete;
    UsersCloseHold& operator=(const UsersCloseHold&) = delete;

    // For the event filter of a wait's gate, given a close of p_watched that the gate keeps from
    // going on (p_watched is none of its own display's): a close the user asked of a window while
    // a hold lasts is kept and ignored, and the answer is true, so that the filter takes the event.
    static bool Hold(QObject* p_watched, QEvent& p_event);
};

// For a command that runs the pending events itself and goes on (its own progress window, a
// pause): the events run as QCoreApplication::processEvents runs them, with the user's closes
// held as in a wait, until the command has returned. p_maxMilliseconds above 0 runs them for that
// long at most.
void process_command_events(QEventLoop::ProcessEventsFlags p_flags = QEventLoop::AllEvents,
                            int p_maxMilliseconds = 0);

// For a command that animates a window itself, drawing each step and pausing between them (a soft
// move of the 3D view's camera): between the steps the events run with the user's input held back
// from every window that was there when the animation began, so that no command starts meanwhile,
// but a press of a mouse button or of Escape asks the animation to end. That press is taken, with
// the release that follows it, even once the animation is over: it ends the move and does nothing
// else. A window opened meanwhile (a message, a progress dialog) takes its input and its close as
// usual. The user's closes of the others are held as in a wait, and carried out once the command
// has returned.
class AnimationGate {
public:
    AnimationGate();
    ~AnimationGate();
    AnimationGate(const AnimationGate&) = delete;
    AnimationGate& operator=(const AnimationGate&) = delete;

    // Runs the events once for 0 or less, else for p_milliseconds, waiting for them, unless or
    // until the end is asked.
    void Pause(int64_t p_milliseconds);
    // The user asked the animation to end.
    bool EndAsked() const;

private:
    class Filter;
    UsersCloseHold f_hold;
    std::unique_ptr<Filter> f_filter;
};

} // namespace tv
