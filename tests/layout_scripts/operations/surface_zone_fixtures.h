// A sail on a flat mould with one square zone of a panels plan, and the layout-script operations
// installed for one test.
#pragma once

#include "support/flat_sails.h"
#include "support/test_sails.h"
#include "zones/zone_fixtures.h"

#include "curves/polygone_3d.h"
#include "foundation/listes.h"
#include "layout_scripts/operations/script_seam_searches.h"
#include "layout_scripts/operations/zone_surface_operations.h"
#include "surface/sail_context.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"
#include "zones/zone_operations.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tv::test {

// Installs the layout-script operations and puts the tables before back afterwards.
class ScopedLayoutScriptOperations {
public:
    ScopedLayoutScriptOperations()
        : f_scripts(GetZoneScriptOperations()), f_searches(GetScriptSeamSearches()) {
        register_layout_script_operations();
    }
    ScopedLayoutScriptOperations(const ScopedLayoutScriptOperations&) = delete;
    ScopedLayoutScriptOperations& operator=(const ScopedLayoutScriptOperations&) = delete;
    ~ScopedLayoutScriptOperations() {
        SetZoneScriptOperations(std::move(f_scripts));
        SetScriptSeamSearches(std::move(f_searches));
    }

private:
    ZoneScriptOperations f_scripts;
    ScriptSeamSearches f_searches;
};

// Tack at the origin, head straight above, clew aft, in the plane z = 0.
inline t_triangle flat_sail_corners() {
    return rectangle_sail_corners(-5, 10);
}

// The flat sail: the mould z = 0 over x in [-8, 2], y in [-4, 16], and a skeleton on p_corners on
// it. Its zones of the mould kind project on f_moule (nil: no surface); its plans take no
// outline from it.
class FlatSail : public TestSail {
public:
    explicit FlatSail(const t_triangle& p_corners = flat_sail_corners()) : TestSail(&f_plane, p_corners) {
        f_skeleton = assemble(f_triangle, {}, nullptr, this);
    }
    t_surface_tarv* GetSurfaceSuivantType(int32_t p_type) const override {
        return p_type == 1 ? nullptr : f_moule;
    }
    t_surface_tarv* GetsurfaceMoule() const override { return nullptr; }
    std::string GetTempFolder() const override { return f_temporaryFolder; }
    // The edges straight between the corners.
    bool FillPolysChute(t_polygone_3d& pv_poly, bool) const override {
        return edge(f_triangle.ecoute, f_triangle.corne, pv_poly);
    }
    bool FillPolysCorne(t_polygone_3d& pv_poly, bool) const override {
        return edge(f_triangle.corne, f_triangle.drisse, pv_poly);
    }
    bool FillPolysGuindant(t_polygone_3d& pv_poly, bool) const override {
        return edge(f_triangle.amure, f_triangle.drisse, pv_poly);
    }
    bool FillPolysBordure(t_polygone_3d& pv_poly, bool) const override {
        return edge(f_triangle.amure, f_triangle.ecoute, pv_poly);
    }

    PlaneMould f_plane{0.0f};
    std::string f_temporaryFolder;

private:
    static bool edge(t_vect3 p_from, t_vect3 p_to, t_polygone_3d& pv_poly) {
        pv_poly.vider();
        pv_poly.ajouter(p_from);
        pv_poly.ajouter(p_to);
        return true;
    }
};

// A zone of the flat sail with the corners p_corners on the outline through p_points, its own
// corners the outline points p_zoneCorners (every point when empty).
struct FlatSailZone {
    explicit FlatSailZone(const std::vector<t_vect3>& p_points,
                          const t_triangle& p_corners = flat_sail_corners(),
                          std::vector<int32_t> p_zoneCorners = {})
        : sail(p_corners), plan(&sail, kPlanKindPanels) {
        plan.f_arbre_zones = polygon_zone(&plan, p_points, std::move(p_zoneCorners));
    }
    t_arbre_zones& zone() { return *plan.f_arbre_zones; }

    FlatSail sail;
    t_plan_de_coupe plan;
};

} // namespace tv::test
