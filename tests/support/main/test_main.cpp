// The main of the test programs: every case runs with the strict notifier installed, so a message
// to the user that a test does not expect fails it.
#include "support/strict_notifier.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    tv::test::StrictNotifier strict;
    tv::ScopedNotifier use_strict(strict);
    return RUN_ALL_TESTS();
}
