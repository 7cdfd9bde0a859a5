// Zones on hand-made outlines in the plane z = 0, seams straight across them, and the operation
// tables set for one test.
//
// Without a skeleton the reference plane's axes are x and y and its origin is the centre of the
// corner polyline, so the plane coordinates of a rectangle zone are its coordinates less its
// centre.
#pragma once

#include "curves/crossings2d.h"
#include "curves/listes_polygones.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "curves/splines.h"
#include "foundation/listes.h"
#include "seams/couture.h"
#include "seams/seam_dispositions.h"
#include "surface/contour_zone.h"
#include "zones/arbre_zones.h"
#include "zones/info_panneau.h"
#include "zones/zone_operations.h"

#include <cstdint>
#include <memory>
#include <utility>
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

// The 4 x 4 square from the origin, counter-clockwise: plane coordinates -2..2 both ways. Outline
// segment 1 is the right edge, segment 3 the left one.
inline std::unique_ptr<t_arbre_zones> square_zone(t_plan_de_coupe* p_plan) {
    return polygon_zone(p_plan, {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}});
}

// A seam of kind p_kind across the zone along the plane line y = p_y, from the right edge to the
// left one; the zone does not hold it yet.
inline std::unique_ptr<t_couture> seam_across(t_arbre_zones& p_zone, float p_y,
                                              t_TypeCouture p_kind = t_TypeCouture::H_Null) {
    t_res_idpoly crossings;
    IntersectLineWithPolyline(p_zone.Getcontour_zone()->Getpolygone_projete(), {0.0f, p_y}, {-1.0f, 0.0f},
                              crossings);
    auto seam = std::make_unique<t_couture>(&p_zone, crossings, 0.0f, t_type_courbe::parabolik,
                                            kDispoContraintesDefaut, false, true, false, 0);
    seam->SetTypeCouture(p_kind);
    return seam;
}

// The counts of the twelve per-panel lists and of the panel records, which must stay equal.
inline std::vector<int32_t> panel_list_counts(const t_arbre_zones& z) {
    return {z.f_contoursInternes->GetCount(),
            z.f_contoursInternesSansRecou->GetCount(),
            z.f_coinsInternes->GetCount(),
            z.f_coinsInternesAvecRecou->GetCount(),
            z.f_contoursInternes3D->GetCount(),
            z.f_contoursInternes3DSansRecou->GetCount(),
            z.f_coinsInternes3D->GetCount(),
            z.f_coinsInternes3DAvecRecou->GetCount(),
            z.f_indicesPositionsCoutureSurContourInterne->GetCount(),
            z.f_indicesPositionsCoutureSurContourInterneSansRecou->GetCount(),
            z.f_indicesPositionCoutureVirtuelleSurContourInterne->GetCount(),
            z.f_contoursEtCoinsInternes_ok->GetCount(),
            z.Getliste_infosPanneaux().GetCount()};
}

inline int32_t panel_count(const t_arbre_zones& z) {
    const std::vector<int32_t> counts = panel_list_counts(z);
    for (int32_t c : counts)
        if (c != counts.front())
            return -1;
    return counts.front();
}

// The counts of the three dart curve lists and of the dart flags; -1 when they differ.
inline int32_t dart_count(const t_arbre_zones& z) {
    const int32_t n = z.f_pince_ok->GetCount();
    if (z.f_listeSplinePinceAvant->GetCount() != n || z.f_listeSplinePinceApres->GetCount() != n ||
        z.f_listeSplinePince->GetCount() != n)
        return -1;
    return n;
}

// Installs operation tables for the life of the object and puts back the ones before.
class ScopedZoneOperations {
public:
    explicit ScopedZoneOperations(ZonePanelOperations p_panels, ZoneScriptOperations p_scripts = {})
        : f_panels(GetZonePanelOperations()), f_scripts(GetZoneScriptOperations()) {
        SetZonePanelOperations(std::move(p_panels));
        SetZoneScriptOperations(std::move(p_scripts));
    }
    ScopedZoneOperations(const ScopedZoneOperations&) = delete;
    ScopedZoneOperations& operator=(const ScopedZoneOperations&) = delete;
    ~ScopedZoneOperations() {
        SetZonePanelOperations(std::move(f_panels));
        SetZoneScriptOperations(std::move(f_scripts));
    }

private:
    ZonePanelOperations f_panels;
    ZoneScriptOperations f_scripts;
};

} // namespace tv::test
