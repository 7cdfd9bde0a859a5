#include "script_operations/script_searches.h"

#include "script_operations/script_reference.h"

#include "surface_zone_fixtures.h"

#include "zones/zone_fixtures.h"

#include "curves/polygone_2d.h"
#include "foundation/vect_math.h"
#include "seams/couture.h"
#include "surface/contour_zone.h"
#include "zones/arbre_zones.h"
#include "zones/info_panneau.h"
#include "zones/script_decoupe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

namespace tv {
namespace {

// The 4 x 2 rectangle x in [-4, 0], y in [1, 3]; the fingers converge at (-3.5, 2) and run
// towards (0, 2), advancing up.
struct FingerRectangle {
    explicit FingerRectangle(T_TypeDecoupe p_kind) {
        reference.GetPolygone().Ajouter(plane({-3.5f, 2, 0}));
        reference.GetPolygone().Ajouter(plane({0, 2, 0}));
        reference.SetPoint(plane({-3.5f, 2, 0}));
        reference.SetDirection(vect2_sub(plane({-3.5f, 2, 0}), plane({-3.5f, 3, 0})));
        bloc.f_typeDecoupe = p_kind;
        bloc.f_typeSeparationZone = 0;
        bloc.f_largeurPanneau = 0.4f;
        bloc.f_PatchDoigtsRatio = 0.5f;
        bloc.f_recouvrement = 0.0f; // the seams' apex is L itself
    }
    t_arbre_zones& zone() { return z.zone(); }
    t_vect2 plane(t_vect3 p_point) { return zone().Getcontour_zone()->Projeter_Point3d_Sur_PlanRef(p_point); }
    void search() {
        t_correction_decoupe correction;
        Script_RechercherCouturesDoigts(zone(), reference, correction, bloc, zone().NbCoutures(), seam1,
                                        seam2, width);
    }

    test::FlatSailZone z{{{-4, 1, 0}, {0, 1, 0}, {0, 3, 0}, {-4, 3, 0}}};
    t_reference_decoupe reference;
    T_BlocScriptDecoupe bloc;
    std::unique_ptr<t_couture> seam1;
    std::unique_ptr<t_couture> seam2;
    float width = 0.0f;
};

// How far p_point lies to the left of the seam's line, in the sail.
float finger_side(t_couture& p_seam, t_vect3 p_point) {
    const t_vect3 s = p_seam.GetPDebut();
    const t_vect3 e = p_seam.GetPFin();
    const t_vect2 dir{e[0] - s[0], e[1] - s[1]};
    return vect2_cross(dir, {p_point[0] - s[0], p_point[1] - s[1]}) / vect2_length(dir);
}

TEST(ScriptSearchFingers, TheFirstFingerIsOneSeamThenPairsTouchTheHalfWidthCircle) {
    FingerRectangle f(T_TypeDecoupe::TD_PatchDoigtsBG);
    f.search();
    EXPECT_EQ(f.seam1, nullptr);
    ASSERT_NE(f.seam2, nullptr);
    EXPECT_FLOAT_EQ(f.width, 0.4f);
    EXPECT_NEAR(vect2_distance(f.bloc.f_PtConvergenceScript, f.plane({-3.5f, 2, 0})), 0.0f, 1e-5f);
    // From 0.1 above P towards the far crossing of the line 0.4 above P.
    EXPECT_NEAR(finger_side(*f.seam2, {-3.5f, 2.1f, 0}), 0.0f, 2e-3f);
    EXPECT_NEAR(finger_side(*f.seam2, {0, 2.4f, 0}), 0.0f, 2e-3f);
    f.zone().ajouter_couture(std::move(f.seam2));

    // The next pair: seam 1 from half way to the tangent point Q (0.2 from P) to L, seam 2 its
    // mirror image about P; they pass P on either side.
    f.search();
    ASSERT_NE(f.seam1, nullptr);
    ASSERT_NE(f.seam2, nullptr);
    EXPECT_NEAR(finger_side(*f.seam1, {0, 2, 0}), 0.0f, 2e-3f);
    const float side1 = finger_side(*f.seam1, {-3.5f, 2, 0});
    const float side2 = finger_side(*f.seam2, {-3.5f, 2, 0});
    EXPECT_NEAR(std::fabs(side1), 0.1f * std::cos(std::asin(0.2f / 3.5f)), 2e-3f);
    EXPECT_NEAR(std::fabs(side2), std::fabs(side1), 2e-3f);
    EXPECT_LT(side1 * side2, 0.0f);
}

TEST(ScriptSearchFingers, SwappingKindsRunTheirSeamsTheOtherWay) {
    FingerRectangle left(T_TypeDecoupe::TD_PatchDoigtsBG);
    FingerRectangle right(T_TypeDecoupe::TD_PatchDoigtsBD);
    left.search();
    right.search();
    ASSERT_NE(left.seam2, nullptr);
    ASSERT_NE(right.seam2, nullptr);
    EXPECT_NEAR(vect3_distance(left.seam2->GetPDebut(), right.seam2->GetPFin()), 0.0f, 1e-4f);
    EXPECT_NEAR(vect3_distance(left.seam2->GetPFin(), right.seam2->GetPDebut()), 0.0f, 1e-4f);
}

TEST(ScriptSearchFingers, AHalfWidthReachingTheFarEndGivesNoSeam) {
    FingerRectangle f(T_TypeDecoupe::TD_PatchDoigtsBG);
    f.search();
    f.zone().ajouter_couture(std::move(f.seam2));
    f.bloc.f_largeurPanneau = 7.0f; // half of it is the distance from P to L
    f.search();
    EXPECT_EQ(f.seam1, nullptr);
    EXPECT_EQ(f.seam2, nullptr);
}

TEST(ScriptSearchFingers, TheCountSearchLaysTheBlockAndKeepsTheWidthFound) {
    test::ScopedLayoutScriptOperations operations;
    FingerRectangle f(T_TypeDecoupe::TD_PatchDoigtsBG);
    f.bloc.f_typeSeparationZone = 2;
    f.bloc.f_nombrePanneauDansZone = 3;
    f.bloc.f_positionDroitFil = t_positionDroitFil::PDF_FIN;
    f.bloc.f_directionDroitFil = 1;
    f.bloc.f_offsetAngleDroitFil = 0.25f;
    // The block's own reference: from the lower left corner up the left side, advancing right
    // across the 4 m wide zone.
    t_reference_decoupe reference;
    Script_RechercherReference(f.zone(), reference, f.bloc);
    int32_t count = 0;
    (void)Script_PoserCouturesDoigtsReparties(f.zone(), reference, f.bloc, count);
    EXPECT_EQ(f.bloc.f_typeSeparationZone, 2);
    EXPECT_EQ(f.bloc.f_positionDroitFil, t_positionDroitFil::PDF_FIN);
    EXPECT_EQ(f.zone().GetNbPanneaux(), 3);
    EXPECT_EQ(count, f.zone().NbCoutures());
    // The zone's 4 m shared by 3 give 4/3, whose pass makes 4 panels: widened by (2A - N)/A = 5/4,
    // the next pass makes 3 with a last panel close to the width.
    EXPECT_NEAR(f.bloc.f_largeurPanneau, 4.0f / 3.0f * 5.0f / 4.0f, 1e-3f);
    const t_listeInfoPanneau& infos = f.zone().Getliste_infosPanneaux();
    for (int32_t i = 0; i < infos.GetCount(); ++i) {
        EXPECT_EQ(infos.get_InfoPanneau(i)->f_positionDroitFil, t_positionDroitFil::PDF_FIN) << i;
        EXPECT_EQ(infos.get_InfoPanneau(i)->f_directionDroitFil, 1) << i;
        EXPECT_FLOAT_EQ(infos.get_InfoPanneau(i)->f_offsetAngleDroitFil, 0.25f) << i;
    }
}

} // namespace
} // namespace tv
