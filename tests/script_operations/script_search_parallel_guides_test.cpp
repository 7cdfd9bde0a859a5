/*
 * Checks that a parallel seam search takes its direction from sail fibres instead of the reference
 * chord. A zone is built with three fibre paths, a fixed-width block that lists one script is
 * searched once, and the test then reads both the guide list left on the zone and the returned
 * seam's ends.
 */
#include "script_operations/script_searches.h"

#include "surface_zone_fixtures.h"

#include "zones/zone_fixtures.h"

#include "curves/listes_polygones.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "foundation/vect_math.h"
#include "platform/string_list.h"
#include "seams/couture.h"
#include "seams/script_string_sail.h"
#include "surface/contour_zone.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"
#include "zones/script_decoupe.h"
#include "zones/zone_operations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tv {
namespace {

TEST(ScriptSearchParallelGuides, TheSeamFollowsTheListedFibresCrossingTheZone) {
    const float tilt = 0.2f;
    const t_vect3 along{std::cos(tilt), std::sin(tilt), 0.0f};
    // Ahead of the line from the chord's middle, a fibre at 0.2 rad through (-2, 2.9). Behind it,
    // a fibre that clips the lower right corner (its crossings 0.003 apart) and a fibre of a
    // script the block does not follow: neither guides.
    test::FibrePathZones z(
        {{{vect3_add_scaled({-2, 2.9f, 0}, along, -3.0f), vect3_add_scaled({-2, 2.9f, 0}, along, 3.0f)},
          "S1"},
         {{{-0.012f, 0.99f, 0}, {0.01f, 1.012f, 0}}, "S1"},
         {{{-5, 1.2f, 0}, {1, 1.2f, 0}}, "S2"}});
    t_arbre_zones& zone = z.zone();
    t_reference_decoupe reference;
    reference.GetPolygone().Ajouter(zone.Getcontour_zone()->Projeter_Point3d_Sur_PlanRef({-4, 1, 0}));
    reference.GetPolygone().Ajouter(zone.Getcontour_zone()->Projeter_Point3d_Sur_PlanRef({0, 1, 0}));
    reference.SetPoint(reference.GetPolygone().premier());
    // Advancing up makes the fibre through (-2, 2.9) the one ahead of the seam and the fibre at y
    // = 1.2 the one behind.
    reference.SetDirection({0.0f, 1.0f});
    T_BlocScriptDecoupe bloc;
    bloc.f_typeDecoupe = T_TypeDecoupe::TD_HorizontalBH;
    bloc.f_typeSeparationZone = 0;
    bloc.f_largeurPanneau = 0.5f;
    // Listing S1 alone keeps the S2 fibre out, although it spans the whole chord.
    bloc.f_listeScriptStringSailsUsed.Add("S1");
    t_correction_decoupe correction;
    const t_polygone_2d& rest = zone.Getcontour_zone()->Getpolygone_projete();
    bool straightOk = false;
    std::unique_ptr<t_couture> seam =
        Script_RechercherCoutureParallele(zone, reference, correction, bloc, 0, rest, rest, straightOk);
    ASSERT_NE(seam, nullptr);
    ASSERT_NE(zone.f_listepolyProjetePourRechercheCoutureParallele, nullptr);
    // One guide remains of the three fibres; a count of 2 or 3 would mean the corner clip or the
    // S2 fibre got in.
    EXPECT_EQ(zone.f_listepolyProjetePourRechercheCoutureParallele->GetCount(), 1);
    // Through (-2, 1.5) along the fibre ahead.
    const t_vect3 s = seam->GetPDebut();
    const t_vect3 e = seam->GetPFin();
    // The slope is unchanged when the seam's ends are swapped, so atan of the ratio accepts either
    // running direction.
    EXPECT_NEAR(std::atan((e[1] - s[1]) / (e[0] - s[0])), tilt, 1e-3f);
    // The direction has unit length, so the cross product is the distance from the seam's start to
    // the expected line; 1.5 is the bottom at 1 plus the 0.5 width.
    EXPECT_NEAR(vect2_cross({s[0] + 2.0f, s[1] - 1.5f}, {std::cos(tilt), std::sin(tilt)}), 0.0f, 1e-3f);
}

} // namespace
} // namespace tv
