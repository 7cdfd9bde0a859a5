// The main of the widget test programs: one QApplication for all cases, on the offscreen
// platform unless the environment names another, and the strict notifier installed.
#include "support/strict_notifier.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    tv::test::StrictNotifier strict;
    tv::ScopedNotifier use_strict(strict);
    return RUN_ALL_TESTS();
}
