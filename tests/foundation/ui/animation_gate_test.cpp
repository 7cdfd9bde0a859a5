// The gate of a window's own animation: the user's input to the windows that were there is held
// back, a press or Escape asks the end, and a window opened meanwhile keeps its input.
#include "foundation/ui/input_gate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace tv {
namespace {

// Counts the keys and presses that reach it.
class InputCounter : public QWidget {
public:
    int keys = 0;
    int presses = 0;
    int releases = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++keys; }
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void mouseReleaseEvent(QMouseEvent*) override { ++releases; }
};

TEST(AnimationGate, HoldsTheInputOfTheWindowsThereAndEndsOnAPressOrEscape) {
    InputCounter window;
    window.resize(200, 100);
    window.show();
    QApplication::processEvents();
    for (const bool byEscape : {true, false}) {
        AnimationGate gate;
        // A window opened meanwhile, as a message or a progress dialog is, takes its clicks.
        QPushButton opened(QStringLiteral("Cancel"));
        int clicked = 0;
        QObject::connect(&opened, &QPushButton::clicked, [&] { ++clicked; });
        opened.show();
        QTest::mouseClick(&opened, Qt::LeftButton);
        QTest::keyClick(&window, Qt::Key_A);
        gate.Pause(0);
        EXPECT_EQ(clicked, 1);
        EXPECT_FALSE(gate.EndAsked());
        // The end asked during a pause ends it.
        QTimer::singleShot(0, [&] {
            if (byEscape)
                QTest::keyClick(&window, Qt::Key_Escape);
            else
                QTest::mousePress(&window, Qt::LeftButton);
        });
        gate.Pause(60000);
        EXPECT_TRUE(gate.EndAsked()) << byEscape;
        EXPECT_EQ(window.keys, 0);
        EXPECT_EQ(window.presses, 0);
    }
    // The release of the press that ended it is taken after the gate too; the next click is the
    // user's.
    QTest::mouseRelease(&window, Qt::LeftButton);
    EXPECT_EQ(window.releases, 0);
    QTest::mouseClick(&window, Qt::LeftButton);
    EXPECT_EQ(window.presses, 1);
    EXPECT_EQ(window.releases, 1);
}

} // namespace
} // namespace tv
