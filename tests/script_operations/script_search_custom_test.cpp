#include "script_operations/script_searches.h"

#include "surface_zone_fixtures.h"

#include "zones/zone_fixtures.h"

#include "curves/polygone_2d.h"
#include "foundation/vect_math.h"
#include "seams/couture.h"
#include "surface/contour_zone.h"
#include "zones/arbre_zones.h"
#include "zones/script_decoupe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

namespace tv {
namespace {

// The 4 x 2 rectangle x in [-4, 0], y in [1, 3] of the flat sail, advancing up from its bottom.
struct CustomRectangle {
    CustomRectangle() {
        reference.GetPolygone().Ajouter(plane({-4, 1, 0}));
        reference.GetPolygone().Ajouter(plane({0, 1, 0}));
        reference.SetPoint(plane({-4, 1, 0}));
        reference.SetDirection(vect2_sub(plane({-4, 1, 0}), plane({-4, 2, 0})));
        bloc.f_typeDecoupe = T_TypeDecoupe::TD_Custom;
        bloc.f_typeSeparationZone = 0;
        bloc.f_largeurPanneau = 0.5f;
    }
    t_arbre_zones& zone() { return z.zone(); }
    t_vect2 plane(t_vect3 p_point) { return zone().Getcontour_zone()->Projeter_Point3d_Sur_PlanRef(p_point); }
    // The index of the zone's projected corner at p_point.
    int32_t corner(t_vect3 p_point) {
        const t_polygone_2d& corners = zone().Getcontour_zone()->Getcoins_projete();
        for (int32_t i = 0; i + 1 < corners.GetCount(); ++i)
            if (vect2_distance(corners.get_element(i), plane(p_point)) < 1e-4f)
                return i;
        ADD_FAILURE() << "no corner there";
        return 0;
    }
    void tracks(t_vect3 p_s1, t_vect3 p_e1, t_vect3 p_s2, t_vect3 p_e2) {
        bloc.f_indiceCoinDepart1 = corner(p_s1);
        bloc.f_indiceCoinFin1 = corner(p_e1);
        bloc.f_indiceCoinDepart2 = corner(p_s2);
        bloc.f_indiceCoinFin2 = corner(p_e2);
    }
    std::unique_ptr<t_couture> search(bool p_last = false) {
        t_correction_decoupe correction;
        const t_polygone_2d& rest = zone().Getcontour_zone()->Getpolygone_projete();
        outOfRange = true;
        return Script_RechercherCoutureCustom(zone(), reference, correction, bloc, 0, rest, rest, p_last,
                                              false, outOfRange);
    }

    test::FlatSailZone z{{{-4, 1, 0}, {0, 1, 0}, {0, 3, 0}, {-4, 3, 0}}};
    t_reference_decoupe reference;
    T_BlocScriptDecoupe bloc;
    bool outOfRange = false;
};

// A seam with one end at p_a and the other at p_b, in either order.
void expect_custom_ends(t_couture& p_seam, t_vect3 p_a, t_vect3 p_b) {
    t_vect3 s = p_seam.GetPDebut();
    t_vect3 e = p_seam.GetPFin();
    if (vect3_distance(s, p_a) > vect3_distance(e, p_a))
        std::swap(s, e);
    EXPECT_NEAR(vect3_distance(s, p_a), 0.0f, 2e-3f);
    EXPECT_NEAR(vect3_distance(e, p_b), 0.0f, 2e-3f);
}

TEST(ScriptSearchCustom, OffsetsMoveTheTrackEndsAlongTheCornerDirections) {
    // Both sides as tracks (length 2): a start offset of 0.1 moves the starts 0.2 back along the
    // 45-degree corner directions, so the first seam 0.5 above them lies at 1 - 0.1414 + 0.5.
    CustomRectangle r;
    r.tracks({-4, 1, 0}, {-4, 3, 0}, {0, 1, 0}, {0, 3, 0});
    r.bloc.f_decallageDepart1 = 0.1f;
    r.bloc.f_decallageDepart2 = 0.1f;
    const float drop = 0.2f * std::sqrt(0.5f);
    std::unique_ptr<t_couture> seam = r.search();
    ASSERT_NE(seam, nullptr);
    expect_custom_ends(*seam, {-4, 1.5f - drop, 0}, {0, 1.5f - drop, 0});
    // The last seam joins the moved track ends whatever the width: an end offset of -0.1 pulls
    // both ends 0.2 back into the zone.
    r.bloc.f_decallageFin1 = -0.1f;
    r.bloc.f_decallageFin2 = -0.1f;
    r.bloc.f_largeurPanneau = 0.01f;
    seam = r.search(true);
    ASSERT_NE(seam, nullptr);
    expect_custom_ends(*seam, {-4, 3.0f - drop, 0}, {0, 3.0f - drop, 0});
}

TEST(ScriptSearchCustom, ATrackOnOneCornerGathersTheSeamsThere) {
    CustomRectangle r;
    r.tracks({-4, 1, 0}, {-4, 3, 0}, {0, 3, 0}, {0, 3, 0});
    std::unique_ptr<t_couture> seam = r.search();
    ASSERT_NE(seam, nullptr);
    expect_custom_ends(*seam, {-4, 1.5f, 0}, {0, 3, 0});
    // An end corner past the corner list is brought into it instead of being read beyond it.
    r.bloc.f_indiceCoinFin1 = 9;
    r.bloc.f_indiceCoinFin2 = 9;
    r.bloc.f_indiceCoinDepart2 = r.bloc.f_indiceCoinDepart1 == 0 ? 1 : 0;
    (void)r.search();
}

TEST(ScriptSearchCustom, TracksGivingNoEndsFailOutOfRange) {
    // Both tracks on one point each: no end can move.
    CustomRectangle r;
    r.tracks({-4, 1, 0}, {-4, 1, 0}, {0, 3, 0}, {0, 3, 0});
    EXPECT_EQ(r.search(), nullptr);
    EXPECT_TRUE(r.outOfRange);
    // Mode 2 with no panel left lays nothing.
    r.tracks({-4, 1, 0}, {-4, 3, 0}, {0, 1, 0}, {0, 3, 0});
    r.bloc.f_typeSeparationZone = 2;
    r.bloc.f_nombrePanneauDansZone = 0;
    EXPECT_EQ(r.search(), nullptr);
    EXPECT_FALSE(r.outOfRange);
}

} // namespace
} // namespace tv
