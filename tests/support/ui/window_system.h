// What the window system brings a window on the user's behalf, as Qt hands it over: the test's
// stand-in for the user's close button or Alt+F4.
#pragma once

#include <QCloseEvent>
#include <QCoreApplication>
#include <QSpontaneKeyEvent>
#include <QWidget>
#include <QWindow>

namespace tv::test {

// The user asks to close the shown window: its QWindow gets the window system's close, which it
// passes on to the widget as the user's (spontaneous) close. Whether the window accepted it.
inline bool ask_close(QWidget& p_window) {
    QCloseEvent close;
    QSpontaneKeyEvent::setSpontaneous(&close);
    QCoreApplication::instance()->notify(p_window.windowHandle(), &close);
    return close.isAccepted();
}

} // namespace tv::test
