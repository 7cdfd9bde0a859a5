// Sails for the sail object's tests.
#pragma once

#include "boat/sail/voile_sk.h"
#include "surface/skeleton_fixtures.h"

#include <memory>

namespace tv::test {

// The flat sail of the default corners, its mould built and its sleeve and five plans made empty.
inline std::unique_ptr<t_VoileSk> sail_with_plans() {
    auto sail = std::make_unique<t_VoileSk>();
    sail->Setskeleton(assemble(default_corners(), {}, nullptr, sail.get()));
    sail->invaliderVSk(false, false);
    sail->InitPlans();
    return sail;
}

} // namespace tv::test
