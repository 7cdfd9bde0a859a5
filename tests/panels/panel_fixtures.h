// Fixtures of the panel tests: a flat sail with a material group, sub-patches of internal
// patches laid by hand in a zone's caches, and a square zone with a point in the middle of each
// side.
#pragma once

#include "script_operations/surface_zone_fixtures.h"

#include "curves/listes_polygones.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "foundation/listes.h"
#include "surface/contour_zone.h"
#include "surface/groupe_tissu.h"
#include "zones/arbre_zones.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tv::test {

// The flat sail with one material group, "Dacron".
class GroupedFlatSail : public FlatSail {
public:
    GroupedFlatSail() {
        t_groupTissu group;
        group.nom = "Dacron";
        group.couleur = 0x00302010;
        group.couleurAlpha = 100;
        group.couleurSpec = 50;
        f_groups.Ajouter(group);
    }
    const t_listeGroupTissu* GetListeGroupeTissu() const override { return &f_groups; }

private:
    t_listeGroupTissu f_groups;
};

// Lays sub-patch 0 of internal patch p_c of the zone by hand: the rectangle of the zone's 3D
// plane z = 0 between the corners p_low and p_high, its bottom and top sides as its seams, on no
// support panel. The zone takes it as laid and does not lay the patch again.
inline void lay_sub_patch(t_arbre_zones& p_zone, int32_t p_c, t_vect2 p_low, t_vect2 p_high) {
    auto C3 = std::make_unique<t_polygone_3d>();
    for (const t_vect3 p : std::vector<t_vect3>{{p_low[0], p_low[1], 0},
                                                {p_high[0], p_low[1], 0},
                                                {p_high[0], p_high[1], 0},
                                                {p_low[0], p_high[1], 0},
                                                {p_low[0], p_low[1], 0}})
        C3->ajouter(p);
    std::unique_ptr<t_polygone_2d> C2 = p_zone.Getcontour_zone()->Projeter_Poly3d_Sur_PlanRef(*C3);
    p_zone.f_coinsPatchesInternes->set_poly(p_c, 0, std::make_unique<t_polygone_2d>(*C2));
    p_zone.f_coinsPatchesInternes3D->set_poly(p_c, 0, std::make_unique<t_polygone_3d>(*C3));
    p_zone.f_contoursPatchesInternes->set_poly(p_c, 0, std::move(C2));
    p_zone.f_contoursPatchesInternes3D->set_poly(p_c, 0, std::move(C3));
    auto positions = std::make_unique<t_liste_entiers>();
    for (const int32_t k : {0, 1, 2, 3})
        positions->ajouter(k);
    p_zone.f_indicesPositionsCoutureSurPatchInterne->Set_valeur(p_c, 0, std::move(positions));
    p_zone.f_indicesPanneauxSupport->get_liste(p_c)->SET_valeur(0, -1);
    p_zone.f_contoursEtCoinsPatchesInternes_ok->Set_boolean(p_c, 0, true);
}

// The 4 x 4 square from the origin with a point in the middle of each side, counter-clockwise:
// outline points 0, 2, 4, 6 are its corners, 8 closes it. In plane coordinates (less (2, 2)):
// 0 (-2, -2), 1 (0, -2), 2 (2, -2), 3 (2, 0), 4 (2, 2), 5 (0, 2), 6 (-2, 2), 7 (-2, 0).
inline std::unique_ptr<t_arbre_zones> square8(t_plan_de_coupe* p_plan) {
    return polygon_zone(
        p_plan, {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {4, 2, 0}, {4, 4, 0}, {2, 4, 0}, {0, 4, 0}, {0, 2, 0}},
        {0, 2, 4, 6});
}

} // namespace tv::test
