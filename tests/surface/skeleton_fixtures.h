// The default corners, sections made in code and a plane with a margin; the laws, the plane mould
// and the test sail are shared in support/test_sails.h.
#pragma once

#include "support/analytic_patches.h"
#include "support/test_sails.h"

#include "curves/courbe_parabolik.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "surface/sail_context.h"
#include "surface/skeleton.h"

#include "support/stamps.h"

#include <functional>
#include <memory>
#include <string_view>

namespace tv::test {

// Clew (-5, 0, 0), Head-Aft (-5, 12, 0), Head-Fwd (-4.5, 12, 0), Tack (0, 0, 0).
inline t_triangle default_corners() {
    t_triangle t;
    t.ecoute = {-5, 0, 0};
    t.corne = {-5, 12, 0};
    t.drisse = {-4.5f, 12, 0};
    t.amure = {0, 0, 0};
    return t;
}

inline std::unique_ptr<t_Profil> profile_at(float p_hauteurGu, float p_hauteurCh) {
    auto p = std::make_unique<t_Profil>(t_vect3{0, 0, 0}, t_vect3{1, 0, 0}, t_vect3{0, 1, 0});
    p->SethauteurGu(p_hauteurGu);
    p->SethauteurCh(p_hauteurCh);
    return p;
}

// The plane z = 0 over [0, 3] x [0, 2] meshed 3 x 4, with a margin of 0.5 below y = 0.
class MarginPlane : public OnePatchSurface {
public:
    MarginPlane()
        : OnePatchSurface([]() -> std::unique_ptr<t_patch> {
              auto p = plane_patch(0, 0, 0, 3, 2);
              p->genererMaillagePatchSurface(3, 4, {true, 0.5f}, {}, {}, {}, false, {}, false, {});
              p->updateTrianglesList();
              return p;
          }) {}
};

} // namespace tv::test
