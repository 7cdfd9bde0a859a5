/*
 * Checks the search that turns the fibre paths listed on a sail into seams, one seam per call. A
 * block names the scripts to follow and carries a cursor, f_idLastShapeCurve, from one call to the
 * next. Calls therefore have to be made in order on the same block, with count 0 first to restart
 * the cursor.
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

// Reference and correction are new on each call, so the cursor in the block is what links
// successive calls. The zone's projected outline serves as both outline arguments.
std::unique_ptr<t_couture> shape_curve_search(t_arbre_zones& p_zone, T_BlocScriptDecoupe& p_bloc,
                                              int32_t p_count) {
    t_reference_decoupe reference;
    t_correction_decoupe correction;
    const t_polygone_2d& outline = p_zone.Getcontour_zone()->Getpolygone_projete();
    return Script_RechercherCoutureShapeCurve(p_zone, reference, correction, p_bloc, p_count, outline,
                                              outline);
}

TEST(ScriptSearchShapeCurve, ListedPathsCrossingTheOutlineGiveOneSeamEachThenNone) {
    // Three listed paths across the zone at y = 1.5, 2 and 2.5 with, between them, a path of a
    // script the block does not follow and one that only grazes a corner (crossings 3 mm apart).
    test::FibrePathZones z({{{{-5, 1.5f, 0}, {1, 1.5f, 0}}, "S1"},
                            {{{-5, 1.8f, 0}, {1, 1.8f, 0}}, "S2"},
                            {{{-0.002f, 0.998f, 0}, {0.0f, 1.0f, 0}}, "S1"},
                            {{{-5, 2.0f, 0}, {1, 2.0f, 0}}, "S1"},
                            {{{-5, 2.5f, 0}, {1, 2.5f, 0}}, "S1"}});
    T_BlocScriptDecoupe bloc;
    bloc.f_typeDecoupe = T_TypeDecoupe::TD_ShapeCurveScript;
    bloc.f_typeSeparationZone = 0;
    bloc.f_listeScriptStringSailsUsed.Add("S1");
    bloc.f_idLastShapeCurve = 7; // restarted on the block's first seam
    const float heights[] = {1.5f, 2.0f, 2.5f};
    // The cursor ends one past the path just used: paths 0, 3 and 4 give 1, 4 and 5. Paths 1 and 2
    // are passed over within the second call.
    const int32_t nextIndex[] = {1, 4, 5};
    for (int32_t k = 0; k < 3; ++k) {
        std::unique_ptr<t_couture> seam = shape_curve_search(z.zone(), bloc, k);
        ASSERT_NE(seam, nullptr) << k;
        EXPECT_NEAR(seam->GetPDebut()[1], heights[k], 1e-4f);
        EXPECT_NEAR(seam->GetPFin()[1], heights[k], 1e-4f);
        // Paths run from x = -5 to 1, so a length of 4 shows the cut at the outline; fabs accepts
        // either direction.
        EXPECT_NEAR(std::fabs(seam->GetPDebut()[0] - seam->GetPFin()[0]), 4.0f, 1e-3f);
        EXPECT_EQ(bloc.f_idLastShapeCurve, nextIndex[k]);
    }
    EXPECT_EQ(shape_curve_search(z.zone(), bloc, 3), nullptr);
    EXPECT_EQ(bloc.f_idLastShapeCurve, -1);
    // Once exhausted the block stays so until its first seam comes again.
    EXPECT_EQ(shape_curve_search(z.zone(), bloc, 4), nullptr);
}

TEST(ScriptSearchShapeCurve, OtherModesAndSailsWithoutFibresLayNothing) {
    test::FibrePathZones z({{{{-5, 1.5f, 0}, {1, 1.5f, 0}}, "S1"}});
    T_BlocScriptDecoupe bloc;
    bloc.f_listeScriptStringSailsUsed.Add("S1");
    bloc.f_typeSeparationZone = 1;
    bloc.f_idLastShapeCurve = 2;
    EXPECT_EQ(shape_curve_search(z.zone(), bloc, 0), nullptr);
    // A block in another separation mode keeps its cursor, even on count 0.
    EXPECT_EQ(bloc.f_idLastShapeCurve, 2);
    bloc.f_typeSeparationZone = 0;
    z.sail.fibres = nullptr;
    EXPECT_EQ(shape_curve_search(z.zone(), bloc, 0), nullptr);
    // Missing fibres end the search just as an exhausted list does, with the cursor at -1.
    EXPECT_EQ(bloc.f_idLastShapeCurve, -1);
}

} // namespace
} // namespace tv
