#include "script_operations/script_searches.h"

#include "surface_zone_fixtures.h"

#include "zones/zone_fixtures.h"

#include "curves/courbe.h"
#include "curves/courbe_bezier.h"
#include "curves/polygone_2d.h"
#include "foundation/intersections.h"
#include "foundation/vect_math.h"
#include "seams/couture.h"
#include "surface/contour_zone.h"
#include "zones/arbre_zones.h"
#include "zones/script_decoupe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace tv {
namespace {

// The rectangle x in [-4, 0], y in [1, 3] of the flat sail, its bottom edge through (-3, 1) and
// (-2, 1); a patch block whose reference is laid by hand.
struct PatchBlockRectangle {
    PatchBlockRectangle(t_vect3 p_centre, const std::vector<t_vect3>& p_reference) {
        for (const t_vect3& point : p_reference)
            reference.GetPolygone().Ajouter(plane(point));
        reference.SetPoint(plane(p_centre));
        bloc.f_typeDecoupe = T_TypeDecoupe::TD_PatchBlocBG;
        bloc.f_nombrePanneauDansZone = 4;
        bloc.f_CoeffProgressionPatchBloc = 0.8f;
        bloc.f_ModePatchBloc = 1;
    }
    t_arbre_zones& zone() { return z.zone(); }
    t_vect2 plane(t_vect3 p_point) { return zone().Getcontour_zone()->Projeter_Point3d_Sur_PlanRef(p_point); }
    std::unique_ptr<t_couture> search() {
        t_correction_decoupe correction;
        return Script_RechercherCouturePatchBloc(zone(), reference, correction, bloc, 0);
    }
    // How far the seam's plane polyline passes from p_point of the sail.
    float distance_to(t_couture& p_seam, t_vect3 p_point) {
        const t_polygone_2d& line = p_seam.Getpolygone2d_projection();
        const t_vect2 target = plane(p_point);
        float best = std::numeric_limits<float>::max();
        for (int32_t i = 0; i + 1 < line.GetCount(); ++i)
            best = std::min(best, std::sqrt(vect2_distance_sq_to_segment(target, line.get_element(i),
                                                                         line.get_element(i + 1))));
        return best;
    }

    test::FlatSailZone z{{{-4, 1, 0}, {-3, 1, 0}, {-2, 1, 0}, {0, 1, 0}, {0, 3, 0}, {-4, 3, 0}}};
    t_reference_decoupe reference;
    T_BlocScriptDecoupe bloc;
};

void expect_point(t_vect3 p_actual, t_vect3 p_expected, float p_tolerance) {
    EXPECT_NEAR(p_actual[0], p_expected[0], p_tolerance);
    EXPECT_NEAR(p_actual[1], p_expected[1], p_tolerance);
}

TEST(ScriptSearchPatchBlock, LayersShrinkTowardsTheCentreByTheProgression) {
    // A corner of the reference around the lower left corner: 1.5 up, then 2 across and down.
    const struct {
        const char* name;
        int32_t geometric;
        float progression;
        std::vector<float> scales; // of the layers n = 0, 1, 2
        float tolerance;
    } cases[] = {
        {"geometric", 1, 0.8f, {0.8f, 0.64f, 0.512f}, 2e-4f},
        {"linear", 0, 0.8f, {0.8f, 0.8f * 2 / 3, 0.4f}, 2e-4f},
        {"a progression of 1 stays just under it",
         1,
         1.0f,
         {0.99999f, 0.99999f * 0.99999f, 0.99999f * 0.99999f * 0.99999f},
         1e-5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PatchBlockRectangle p({-4, 1, 0}, {{-4, 2.5f, 0}, {-2, 2.5f, 0}, {-2, 1, 0}});
        p.bloc.f_ModePatchBloc = c.geometric;
        p.bloc.f_CoeffProgressionPatchBloc = c.progression;
        for (float s : c.scales) {
            std::unique_ptr<t_couture> seam = p.search();
            ASSERT_NE(seam, nullptr);
            // The shrunk end points lie on the left and bottom edges, the inner corner between.
            expect_point(seam->GetPDebut(), {-4, 1 + 1.5f * s, 0}, c.tolerance);
            expect_point(seam->GetPFin(), {-4 + 2 * s, 1, 0}, c.tolerance);
            EXPECT_LT(p.distance_to(*seam, {-4 + 2 * s, 1 + 1.5f * s, 0}), 1e-3f);
            EXPECT_EQ(seam->Getcourbe()->GetType_courbe(), t_type_courbe::bezier);
            EXPECT_TRUE(seam->Getcourbe()->GetIsPolyline());
            EXPECT_TRUE(seam->Getcourbe()->GetCourbeParametree());
            EXPECT_FLOAT_EQ(seam->Getrecouvrement(), 0.0f);
            p.zone().ajouter_couture(std::move(seam));
        }
        const t_vect2 centre = p.plane({-4, 1, 0});
        EXPECT_NEAR(vect2_distance(p.bloc.f_PtConvergenceScript, centre), 0.0f, 1e-5f);
    }
}

TEST(ScriptSearchPatchBlock, AReferenceTurningSharplyGivesAPolylineElseASpline) {
    const struct {
        float turn;
        t_type_courbe kind;
        bool polyline;
    } cases[] = {{0.4f, t_type_courbe::bezier, true}, {0.3f, t_type_courbe::spolaire, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.turn);
        const t_vect3 inner{-3, 2.5f, 0};
        const t_vect3 last{inner[0] + 1.5f * std::cos(c.turn), inner[1] - 1.5f * std::sin(c.turn), 0};
        PatchBlockRectangle p({-4, 1, 0}, {{-4, 2.5f, 0}, inner, last});
        p.bloc.f_CoeffProgressionPatchBloc = 0.9f;
        std::unique_ptr<t_couture> seam = p.search();
        ASSERT_NE(seam, nullptr);
        EXPECT_EQ(seam->Getcourbe()->GetType_courbe(), c.kind);
        EXPECT_EQ(seam->Getcourbe()->GetIsPolyline(), c.polyline);
        // The inner point keeps its place in the chord frame: the chord now runs from the
        // shrunk start to where the end tangent meets the right edge.
        const t_vect3 first{-4, 2.5f, 0};
        const t_vect3 chord = vect3_sub(first, last);
        const t_vect3 toInner = vect3_sub(first, inner);
        const float length2 = vect3_dot(chord, chord);
        const float along = vect3_dot(toInner, chord) / length2;
        const float across = (chord[0] * toInner[1] - chord[1] * toInner[0]) / length2;
        const t_vect3 e0 = seam->GetPDebut();
        const t_vect3 e = vect3_sub(e0, seam->GetPFin());
        const t_vect3 expected{e0[0] + along * e[0] - across * e[1], e0[1] + along * e[1] + across * e[0], 0};
        EXPECT_LT(p.distance_to(*seam, expected), 2e-3f);
    }
}

TEST(ScriptSearchPatchBlock, NoSeamBelowTwoPanels) {
    PatchBlockRectangle p({-4, 1, 0}, {{-4, 2.5f, 0}, {-2, 2.5f, 0}, {-2, 1, 0}});
    p.bloc.f_nombrePanneauDansZone = 1;
    EXPECT_EQ(p.search(), nullptr);
}

TEST(ScriptSearchPatchBlock, ASeamCrossingTheThicknessOffsetFollowsIt) {
    // A straight reference from inside the sail (on the reef) to the right edge, around the lower
    // right corner; the thickness lifts the bottom edge's reef portion to y = 1.8.
    PatchBlockRectangle p({0, 1, 0}, {{-2.4f, 1.4f, 0}, {0, 2.5f, 0}});
    p.bloc.f_CoeffProgressionPatchBloc = 1.0f;
    p.bloc.f_PatchDoigtsOuBlockThicknessOffset = 0.8f;
    std::unique_ptr<t_couture> seam = p.search();
    ASSERT_NE(seam, nullptr);
    // Without the thickness the seam runs from the bottom edge, where the reference's line meets
    // it, to (0, 2.5); it crosses the lifted portion at X.
    const float bottom = -2.4f - 2.4f * 0.4f / 1.1f;
    const t_vect3 X{bottom + (0 - bottom) * 0.8f / 1.5f, 1.8f, 0};
    expect_point(seam->GetPDebut(), {0, 1.8f, 0}, 1e-3f);
    expect_point(seam->GetPFin(), {0, 2.5f, 0}, 1e-3f);
    EXPECT_EQ(seam->Getcourbe()->GetType_courbe(), t_type_courbe::bezier);
    EXPECT_TRUE(seam->Getcourbe()->GetIsPolyline());
    const auto* curve = dynamic_cast<const t_courbe_bezier*>(seam->Getcourbe());
    ASSERT_NE(curve, nullptr);
    const t_vect2 node = curve->get_le_pole(1).P[1];
    EXPECT_NEAR(vect2_distance(curve->Adim_to_plan(node[0], node[1]), p.plane(X)), 0.0f, 2e-3f);
    EXPECT_GT(p.distance_to(*seam, {bottom, 1, 0}), 0.5f);

    // A thickness whose portion the seam does not cross leaves it as it is.
    p.bloc.f_PatchDoigtsOuBlockThicknessOffset = 1.9f;
    seam = p.search();
    ASSERT_NE(seam, nullptr);
    expect_point(seam->GetPDebut(), {bottom, 1, 0}, 1e-3f);
    EXPECT_EQ(seam->Getcourbe()->GetType_courbe(), t_type_courbe::spolaire);
}

} // namespace
} // namespace tv
