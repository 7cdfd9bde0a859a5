// Flat sails for the sail adjustment: outline laws and control profiles are cubic curves (or one
// law of another kind where a test needs it), laid on given corners in the plane z = 0.
#pragma once

#include "boat/sail/voile_sk.h"
#include "curves/courbe_cubik.h"
#include "curves/courbe_parabolik.h"
#include "surface/profil.h"
#include "surface/skeleton.h"

#include <cmath>
#include <memory>

namespace tv::test {

struct AdjustSailSpec {
    t_triangle corners;
    bool symmetric = false;
    float luffTapeOffset = 0.0f;
    // Depth of the two control profiles (at a third and two thirds of the height).
    float profileCamber = 0.0f;
    // The leech's roach law a parabolic curve instead of a cubic one.
    bool parabolicLeechRoach = false;
};

// Tack (0, 0, 0), clew (-5, 0, 0), head forward (-4.5, 12, 0), head aft (-5, 12, 0).
inline t_triangle adjust_head_board_corners() {
    t_triangle t;
    t.amure = {0, 0, 0};
    t.ecoute = {-5, 0, 0};
    t.drisse = {-4.5f, 12, 0};
    t.corne = {-5, 12, 0};
    return t;
}

// A symmetric trapezoid: foot 6, head 1, luff and leech of equal length.
inline t_triangle adjust_symmetric_corners() {
    t_triangle t;
    t.amure = {0, 0, 0};
    t.ecoute = {-6, 0, 0};
    t.drisse = {-2.5f, 8, 0};
    t.corne = {-3.5f, 8, 0};
    return t;
}

// Four corners of a gaff sail: a short luff, a long gaff.
inline t_triangle adjust_gaff_corners() {
    t_triangle t;
    t.amure = {0, 0, 0};
    t.ecoute = {-6, 0, 0};
    t.drisse = {-0.5f, 5, 0};
    t.corne = {-5.5f, 9, 0};
    return t;
}

inline std::unique_ptr<t_courbe> adjust_law(t_vect3 p1, t_vect3 p2, bool p_parabolic = false) {
    // The direction is set again when the skeleton places its laws.
    const t_vect3 dir{0, 0, 1};
    if (p_parabolic)
        return std::make_unique<t_courbe_parabolik>(p1, p2, dir);
    return std::make_unique<t_courbe_cubik>(p1, p2, dir);
}

inline std::unique_ptr<t_VoileSk> adjust_sail(const AdjustSailSpec& p_spec) {
    const t_triangle& t = p_spec.corners;
    t_skeleton::LoisContour lois;
    lois[t_skeleton::kChuteRond] = adjust_law(t.ecoute, t.corne, p_spec.parabolicLeechRoach);
    lois[t_skeleton::kChuteDevers] = adjust_law(t.ecoute, t.corne);
    lois[t_skeleton::kCorneRond] = adjust_law(t.drisse, t.corne);
    lois[t_skeleton::kCorneDevers] = adjust_law(t.drisse, t.corne);
    lois[t_skeleton::kGuindantRond] = adjust_law(t.amure, t.drisse);
    lois[t_skeleton::kGuindantDevers] = adjust_law(t.amure, t.drisse);
    lois[t_skeleton::kBordureRond] = adjust_law(t.amure, t.ecoute);
    lois[t_skeleton::kBordureDevers] = adjust_law(t.amure, t.ecoute);
    auto sections = std::make_unique<t_Sections>();
    for (float h : {1.0f / 3.0f, 2.0f / 3.0f}) {
        auto p = std::make_unique<t_Profil>(t_vect3{0, 0, 0}, t_vect3{1, 0, 0}, t_vect3{0, 0, 1});
        p->SethauteurGu(h);
        p->SethauteurCh(h);
        p->SetVa(p_spec.profileCamber);
        sections->InsererProfil(sections->GetCount(), std::move(p));
    }
    auto sail = std::make_unique<t_VoileSk>();
    sail->Setskeleton(t_skeleton::Assembler(sail.get(), t, std::move(lois), std::move(sections)));
    sail->Getskeleton()->SetSymetrique(p_spec.symmetric);
    sail->Getskeleton()->SetLuffTapeOffset(p_spec.luffTapeOffset);
    sail->invaliderVSk(false, false);
    sail->InitPlans();
    return sail;
}

inline float adjust_distance(t_vect3 a, t_vect3 b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

} // namespace tv::test
