// Flat sails on a rectangle in the plane z = 0 for the zone, panel and seam tests: their corners
// and outline, the plane mould under them, the plans they hold and zones laid by hand on them.
//
// A plan takes its root outline from the sail when it is made: the plans made before the sail is
// laid take none, and the tests lay their root zones by hand.
#pragma once

#include "support/test_sails.h"

#include "curves/polygone_3d.h"
#include "foundation/listes.h"
#include "surface/skeleton.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace tv::test {

// A zone whose outline runs through p_points and back to the first; p_corners are the outline
// indices of its corners (all points when empty).
inline std::unique_ptr<t_arbre_zones> polygon_zone(t_plan_de_coupe* p_plan,
                                                   const std::vector<t_vect3>& p_points,
                                                   std::vector<int32_t> p_corners = {}) {
    if (p_corners.empty())
        for (int32_t i = 0; i < static_cast<int32_t>(p_points.size()); ++i)
            p_corners.push_back(i);
    auto polygone = std::make_unique<t_polygone_3d>();
    for (const t_vect3& p : p_points)
        polygone->ajouter(p);
    polygone->ajouter(p_points.front());
    auto coins = std::make_unique<t_polygone_3d>();
    auto indices = std::make_unique<t_liste_indice>();
    for (int32_t k : p_corners) {
        coins->ajouter(p_points[static_cast<size_t>(k)]);
        indices->ajouter(k);
    }
    coins->ajouter(p_points[static_cast<size_t>(p_corners.front())]);
    indices->ajouter(static_cast<int32_t>(p_points.size()));
    return std::make_unique<t_arbre_zones>(std::move(coins), std::move(indices), std::move(polygone), p_plan,
                                           nullptr, nullptr);
}

// The rectangle from the tack (0, 0) to the peak (p_width, p_height): the luff is x = 0, the
// leech x = p_width (aft of the luff when the width is negative), the foot y = 0.
inline t_triangle rectangle_sail_corners(float p_width, float p_height) {
    t_triangle t;
    t.amure = {0, 0, 0};
    t.ecoute = {p_width, 0, 0};
    t.drisse = {0, p_height, 0};
    t.corne = {p_width, p_height, 0};
    return t;
}

// The rectangle's outline up to p_top as a sail's root zone runs: from the clew up the leech,
// along the head and down the luff to the tack.
inline std::vector<t_vect3> rectangle_outline(float p_width, float p_top) {
    return {{p_width, 0, 0}, {p_width, p_top, 0}, {0, p_top, 0}, {0, 0, 0}};
}

// The plane mould z = p_z a unit beyond the 4 x 8 sail on every side: x in [-1, 5], y in [-1, 9].
class FlatSailMould : public PlaneMould {
public:
    explicit FlatSailMould(float p_z = 0.0f) : PlaneMould(p_z, -1, -1, 6, 10) {}
};

// Lays p_sail on the rectangle from the tack (0, 0) to the peak (p_width, p_height) over p_mould
// (none when nil) and assembles its skeleton there.
inline void lay_flat(TestSail& p_sail, float p_width, float p_height, t_surface_tarv* p_mould = nullptr) {
    p_sail.f_triangle = rectangle_sail_corners(p_width, p_height);
    p_sail.f_moule = p_mould;
    p_sail.f_skeleton = assemble(p_sail.f_triangle, {}, nullptr, &p_sail);
}

// A flat sail of type Sail on the p_width x p_height rectangle with one plan of kind p_kind, made
// before the sail is laid; the sail does not hand the plan out. On the mould when p_onMould.
template <class Sail> struct RectangleSailOf {
    RectangleSailOf(float p_width, float p_height, int32_t p_kind = kPlanKindPanels, bool p_onMould = false)
        : plan(&sail, p_kind) {
        lay_flat(sail, p_width, p_height, p_onMould ? &mould : nullptr);
    }
    ~RectangleSailOf() {
        plan.f_arbre_zones.reset();
        sail.f_skeleton.reset();
    }
    RectangleSailOf(const RectangleSailOf&) = delete;
    RectangleSailOf& operator=(const RectangleSailOf&) = delete;

    // The plan's root zone on the rectangle up to p_top, its outline numbered from the clew
    // towards the peak, or the other way round.
    t_arbre_zones& root(float p_top, bool p_reversed = false) {
        const float w = sail.f_triangle.ecoute[0];
        const std::vector<t_vect3> clewTackHeadPeak{{w, 0, 0}, {0, 0, 0}, {0, p_top, 0}, {w, p_top, 0}};
        plan.f_arbre_zones = polygon_zone(&plan, p_reversed ? clewTackHeadPeak : rectangle_outline(w, p_top));
        return *plan.f_arbre_zones;
    }

    FlatSailMould mould;
    Sail sail;
    t_plan_de_coupe plan;
};

using RectangleSail = RectangleSailOf<TestSail>;

// A sail that hands out the plans it holds, one of a kind, each made on the sail as it stands
// when added.
class PlansSail : public TestSail {
public:
    using TestSail::TestSail;
    ~PlansSail() override { release(); }

    t_plan_de_coupe& add_plan(int32_t p_kind) {
        auto& plan = f_plans[p_kind];
        plan = std::make_unique<t_plan_de_coupe>(this, p_kind);
        return *plan;
    }
    // Takes the plan away: the sail has none of that kind any more.
    void remove_plan(int32_t p_kind) { f_plans[p_kind].reset(); }
    t_plan_de_coupe& plan(int32_t p_kind) { return *f_plans.at(p_kind); }
    t_plan_de_coupe* GetPlanOfKind(int32_t p_kind) const override {
        const auto it = f_plans.find(p_kind);
        return it != f_plans.end() ? it->second.get() : nullptr;
    }

protected:
    // Lets the plans go, by kind, then the skeleton, while the sail can still answer them: a sail
    // with members the plans may ask for calls it from its own destructor.
    void release() {
        for (auto& entry : f_plans)
            entry.second.reset();
        f_skeleton.reset();
    }

private:
    std::map<int32_t, std::unique_ptr<t_plan_de_coupe>> f_plans;
};

} // namespace tv::test
