// A process locale whose decimal separator is a comma, so that tests of number text fail when a
// reader or writer depends on the locale instead of always using ".".
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tv::test {

// Switches the C locale of the process to a comma-decimal one while it lives, then back. When no
// such locale is installed it compiles one from the system's locale sources into a private
// folder, once per process. IsActive() is false when neither works.
class CommaDecimalLocale {
public:
    CommaDecimalLocale();
    ~CommaDecimalLocale();
    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

    bool IsActive() const { return f_active; }

private:
    std::string f_previous;
    std::optional<std::string> f_previousLocPath;
    bool f_active = false;
};

// Base of suites whose number text must not depend on the locale: each test runs under a
// comma-decimal locale and is skipped when none can be set.
class CommaLocaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!f_locale.IsActive())
            GTEST_SKIP() << "no comma-decimal locale can be set here";
    }

private:
    CommaDecimalLocale f_locale;
};

} // namespace tv::test
