// Float comparisons with a tolerance for geometry tests.
#pragma once

#include <gmock/gmock.h>

#include <array>
#include <cmath>

namespace tv::test {

MATCHER_P2(NearVec, expected, tol, "") {
    if (arg.size() != expected.size())
        return false;
    for (size_t i = 0; i < arg.size(); ++i) {
        if (!(std::fabs(double(arg[i]) - double(expected[i])) <= tol)) {
            *result_listener << "component " << i << " is " << arg[i] << ", expected " << expected[i];
            return false;
        }
    }
    return true;
}

} // namespace tv::test
