// Answering the modal dialogs of the code under test: the test arms an action before the call
// that opens a dialog, and the action runs on the dialog as soon as it is shown. Likewise the
// progress dialog of a network exchange can be cancelled as soon as it shows.
#pragma once

#include <QApplication>
#include <QObject>
#include <QProgressDialog>
#include <QPushButton>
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

// Clicks Cancel on the progress dialog of a network exchange as soon as one shows and p_ready,
// when given, holds (the work has come as far as the test needs); gives up after a few seconds.
inline void cancel_exchange_when_shown(std::function<bool()> p_ready = {}) {
    auto* timer = new QTimer;
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, waited, ready = std::move(p_ready)] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QProgressDialog*>(widget);
            if (dialog != nullptr && dialog->objectName() == "NetworkExchangeProgress" &&
                dialog->isVisible() && (!ready || ready())) {
                timer->stop();
                timer->deleteLater();
                if (QPushButton* cancel = dialog->findChild<QPushButton*>())
                    cancel->click();
                return;
            }
        }
        if (++*waited > 500) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no progress dialog appeared";
        }
    });
    timer->start(10);
}

} // namespace tv::test
