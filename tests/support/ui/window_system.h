// What the window system brings a window on the user's behalf, as Qt hands it over: the test's
// stand-in for the user's close button or Alt+F4.
#pragma once

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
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

// Counts the closes that reach an object past the application's event filters.
class CloseCounter : public QObject {
public:
    explicit CloseCounter(QObject& p_watched) { p_watched.installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* p_event) override {
        if (p_event->type() == QEvent::Close)
            ++count;
        return false;
    }
};

} // namespace tv::test
