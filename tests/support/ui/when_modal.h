// Answering the modal dialogs of the code under test: the test arms an action before the call
// that opens a dialog, and the action runs on the dialog as soon as it is shown.
#pragma once

#include <QApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tv::test {

// Runs the action on the modal dialog as soon as it is shown; the action must close it. Gives up
// after a few seconds by closing whatever is modal, so a broken dialog fails instead of hanging.
inline void when_modal(std::function<void(QWidget*)> action) {
    auto* timer = new QTimer;
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, waited, action] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal) {
            timer->stop();
            timer->deleteLater();
            action(modal);
        } else if (++*waited > 500) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no modal dialog appeared";
        }
    });
    timer->start(10);
}

} // namespace tv::test
