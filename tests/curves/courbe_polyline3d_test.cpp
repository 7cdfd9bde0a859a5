/*
 * Exercises the 3D polyline curve and the list that owns curves of mixed kinds. The elbow() helper
 * gives a curve constructor ends that disagree with its point list, so the positions read back
 * show which of the two the curve walks. The tests build their own curves and lists and share no
 * state.
 */
#include "curves/courbe_parabolik.h"
#include "curves/courbe_polyline3d.h"

#include "support/float_matchers.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

using test::NearVec;

constexpr float kTolPolyline3d = 1e-5f;

// Follows (0, 0, 0), (1, 0, 0), (1, 1, 0): developed length 2.
t_courbe_polyline3dNonPlane elbow() {
    // The end (5, 5, 5) lies off the path on purpose: a curve that followed its constructor ends
    // would miss the positions expected below.
    t_courbe_polyline3dNonPlane c({0, 0, 0}, {5, 5, 5}, {0, 0, 1});
    t_polygone_3d pts;
    pts.ajouter(t_vect3{0, 0, 0});
    pts.ajouter(t_vect3{1, 0, 0});
    pts.ajouter(t_vect3{1, 1, 0});
    c.InitListePts3d(pts);
    return c;
}

TEST(CourbePolyline3d, PointsFollowTheListNotTheEnds) {
    const auto c = elbow();
    EXPECT_EQ(c.GetType_courbe(), t_type_courbe::polyline3dNonPlane);
    // The parameter is a fraction of the developed length: 0.5 * 2 = 1 is the corner, and 0.75 * 2
    // = 1.5 is halfway up the second segment.
    EXPECT_THAT(c.Point_a(0.5f), NearVec(t_vect3{1, 0, 0}, kTolPolyline3d));
    EXPECT_THAT(c.Point_a(0.75f), NearVec(t_vect3{1, 0.5f, 0}, kTolPolyline3d));
    // Not prolonged past the end.
    EXPECT_THAT(c.Point_a(1.5f), NearVec(t_vect3{1, 1, 0}, kTolPolyline3d));
    const t_polygone_3d& sampled = c.GetPolygone3d();
    ASSERT_EQ(sampled.GetCount(), c.GetprecisionCourbe() + 1);
    EXPECT_THAT(sampled.Items(c.GetprecisionCourbe() / 2), NearVec(t_vect3{1, 0, 0}, kTolPolyline3d));
    EXPECT_EQ(c.GetNbPointsControle(), 3);
    EXPECT_EQ(c.get_copy()->Point_a(0.25f)[0], 0.5f);
}

TEST(CourbePolyline3d, OnlyInnerPointsAreRemoved) {
    auto c = elbow();
    // Ids are ten times the point index: 0 and 20 are the ends, 5 matches no point, and 10 is the
    // corner.
    EXPECT_FALSE(c.suppression_point(0));
    EXPECT_FALSE(c.suppression_point(20));
    EXPECT_FALSE(c.suppression_point(5));
    EXPECT_EQ(c.GetNbPointsControle(), 3);
    EXPECT_TRUE(c.suppression_point(10));
    EXPECT_EQ(c.GetNbPointsControle(), 2);
    // The stored length follows: the straight line (0,0,0)-(1,1,0) is now walked.
    EXPECT_THAT(c.Point_a(0.5f), NearVec(t_vect3{0.5f, 0.5f, 0}, kTolPolyline3d));
    EXPECT_EQ(c.diviser(0.5f), -1);
}

TEST(CourbePolyline3d, RecopierValeursTakesPointsFromItsOwnKindOnly) {
    t_courbe_polyline3dNonPlane c({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    c.recopierValeurs(elbow());
    EXPECT_THAT(c.Point_a(0.5f), NearVec(t_vect3{1, 0, 0}, kTolPolyline3d));
    t_courbe_parabolik other({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    other.SetCourbeParametree(true);
    // A source of another kind hands over its parametrised flag but leaves the three points in
    // place.
    c.recopierValeurs(other);
    EXPECT_TRUE(c.GetCourbeParametree());
    EXPECT_EQ(c.GetNbPointsControle(), 3);
}

TEST(CourbePolyline3d, OperationsThisKindLacksRaise) {
    auto c = elbow();
    EXPECT_THROW(c.Creux_a(0.5f), EAbstractCurveOperation);
    EXPECT_THROW(c.get_point_controle_adim(10), EAbstractCurveOperation);
    EXPECT_THROW(c.etirer({0, 0, 0}, {1, 0, 0}), EAbstractCurveOperation);
    EXPECT_THROW(c.inverser(), EAbstractCurveOperation);
    EXPECT_THROW(c.SymAxis(), EAbstractCurveOperation);
    EXPECT_THROW(c.SymPerpAxis(), EAbstractCurveOperation);
    int32_t id = 0;
    EXPECT_THROW(c.ConvertIdPointDeControle_idCourbe_To_idGlobal(0, id), EAbstractCurveOperation);
}

TEST(ListeCourbes, OwnsAddsRemovesAndEmpties) {
    t_ListeCourbes list;
    list.ajouter(std::make_unique<t_courbe_parabolik>(t_vect3{0, 0, 0}, t_vect3{1, 0, 0}, t_vect3{0, 1, 0}));
    list.ajouter(elbow().get_copy());
    list.ajouter(std::make_unique<t_courbe_parabolik>(t_vect3{0, 0, 0}, t_vect3{2, 0, 0}, t_vect3{0, 2, 0}));
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.get_Courbe(1).GetType_courbe(), t_type_courbe::polyline3dNonPlane);
    // Later entries move down by one, so the curve ending at x = 2 goes from index 2 to index 1.
    list.supprimer(1);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.get_Courbe(1).GetPoint2()[0], 2.0f);
    EXPECT_ANY_THROW(list.get_Courbe(2));
    list.vider();
    EXPECT_EQ(list.GetCount(), 0);
}

} // namespace
} // namespace tv
