// A sail on a flat mould with one square zone of a panels plan, and the layout-script operations
// installed for one test.
#pragma once

#include "support/flat_sails.h"
#include "support/test_sails.h"
#include "zones/zone_fixtures.h"

#include "curves/polygone_3d.h"
#include "foundation/listes.h"
#include "script_operations/script_seam_searches.h"
#include "script_operations/zone_surface_operations.h"
#include "seams/script_string_sail.h"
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

// The flat sail with a plan of fibres.
class FibrePlanSail : public FlatSail {
public:
    t_plan_de_coupe* GetPlanOfKind(int32_t p_kind) const override {
        return p_kind == kPlanKindFibres ? fibres : nullptr;
    }
    t_plan_de_coupe* fibres = nullptr;
};

// The 4 x 2 rectangle x in [-4, 0], y in [1, 3] in the panels plan and in the fibres plan, whose
// fibre layout lays the given paths, each with the script named ("S1" or "S2").
struct FibrePathZones {
    explicit FibrePathZones(std::vector<std::pair<std::vector<t_vect3>, std::string>> p_paths)
        : paths(std::move(p_paths)) {
        const std::vector<t_vect3> rectangle{{-4, 1, 0}, {0, 1, 0}, {0, 3, 0}, {-4, 3, 0}};
        panels.f_arbre_zones = polygon_zone(&panels, rectangle);
        fibres.f_arbre_zones = polygon_zone(&fibres, rectangle);
        sail.fibres = &fibres;
        for (const std::string name : {"S1", "S2"}) {
            auto script = std::make_unique<t_ScriptStringSail>();
            script->SetIdentificateur(name);
            fibres.f_arbre_zones->f_ListeScriptStringSail->ajouter(std::move(script));
        }
    }
    t_arbre_zones& zone() { return *panels.f_arbre_zones; }
    t_ScriptStringSail* script(const std::string& p_name) {
        return fibres.f_arbre_zones->f_ListeScriptStringSail->get_ScriptStringSail(p_name == "S1" ? 0 : 1);
    }

    FibrePlanSail sail;
    t_plan_de_coupe panels{&sail, kPlanKindPanels};
    t_plan_de_coupe fibres{&sail, kPlanKindFibres};
    std::vector<std::pair<std::vector<t_vect3>, std::string>> paths;
    ScopedZoneOperations operations{ZonePanelOperations{}, [this] {
                                        ZoneScriptOperations ops;
                                        ops.PoserCoutures_StringSail =
                                            [this](t_arbre_zones&, bool, const StringSailPathOutputs& out) {
                                                for (const auto& [points, name] : paths) {
                                                    auto path = std::make_unique<t_polygone_3d>();
                                                    for (const t_vect3 p : points)
                                                        path->ajouter(p);
                                                    out.paths->ajouter(std::move(path));
                                                    out.normals->ajouter(std::make_unique<t_polygone_3d>());
                                                    out.layerIds->Add(name);
                                                    out.scripts->push_back(script(name));
                                                }
                                            };
                                        return ops;
                                    }()};
};

} // namespace tv::test
