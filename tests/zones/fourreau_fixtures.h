// A sail with a straight vertical luff of length 5 (tack at the origin, head at (0, 5, 0)) for
// the sleeve tests.
#pragma once

#include "support/test_sails.h"

#include <memory>

namespace tv::test {

inline t_triangle vertical_luff_corners() {
    t_triangle t;
    t.amure = {0, 0, 0};
    t.drisse = {0, 5, 0};
    t.corne = {-0.3f, 5, 0};
    t.ecoute = {-3, 0, 0};
    return t;
}

class VerticalLuffSail : public TestSail {
public:
    VerticalLuffSail() : TestSail(nullptr, vertical_luff_corners()) {
        f_skeleton = assemble(f_triangle, {}, nullptr, this);
    }
};

} // namespace tv::test
