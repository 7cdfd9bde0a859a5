// What the waits that let the event loop run with the user's input held back share (a progress
// step, a network exchange waiting for its work): which events are the user's acts, and the hold
// on the windows the user asks to close meanwhile.
#pragma once

class QEvent;
class QObject;

namespace tv {

// The events by which the user acts: a press, a key, a wheel, a touch, a drop, a shortcut, the
// text of an input method. A close is not among them: see UsersCloseHold.
bool is_user_input(const QEvent& p_event);

// A window the user closes while work waits with the event loop running stays open until the wait
// is over: the work may use it, or what it shows. Its close is kept, once, and carried out from
// the event loop once no hold is left (the window's close query asked then). The program's own
// closes go on at once.
class UsersCloseHold {
public:
    UsersCloseHold();
    // The last hold to end has the closes kept carried out from the event loop.
    ~UsersCloseHold();
    UsersCloseHold(const UsersCloseHold&) = delete;
    UsersCloseHold& operator=(const UsersCloseHold&) = delete;

    // For the event filter of a wait's gate, given a close of p_watched that the gate keeps from
    // going on (p_watched is none of its own display's): a close the user asked of a window while
    // a hold lasts is kept and ignored, and the answer is true, so that the filter takes the event.
    static bool Hold(QObject* p_watched, QEvent& p_event);
};

} // namespace tv
