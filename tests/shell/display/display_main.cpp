// The main of the display tests: the normal Qt platform (under xvfb-run), the program's OpenGL
// format, and the strict notifier.
#include "support/strict_notifier.h"
#include "view/gl_surface_format.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Before the application exists, as the program's main does.
    tv::set_default_gl_surface_format();
    QApplication app(argc, argv);
    tv::test::StrictNotifier strict;
    tv::ScopedNotifier use_strict(strict);
    return RUN_ALL_TESTS();
}
