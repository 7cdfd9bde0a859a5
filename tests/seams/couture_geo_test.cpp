/*
 * Checks seams that follow a geodesic of the surface, and plain seams placed relative to one. A
 * seam asks its zone for the geodesic when its polyline is first needed, then joins, thins or
 * clips the answer while keeping one triangle entry per point. The test zone records these
 * requests and can return a prepared polyline instead, which lets the later processing be tested
 * apart from the geodesic calculation. Flat and cylindrical sails supply shapes whose geodesics
 * are known exactly. Since results are cached, cases work on fresh copies of a model seam or
 * invalidate it before asking again.
 */
#include "seams/couture_geo.h"

#include "seam_fixtures.h"

#include "curves/courbe_parabolik.h"
#include "foundation/vect_math.h"
#include "platform/stream.h"
#include "support/float_matchers.h"
#include "support/stamps.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace tv {
namespace {

using test::NearVec;
using test::TestZone;

constexpr float kTolCoutureGeo = 1e-5f;

// A geodesic seam whose inner state the tests see.
class GeoProbe : public t_couture_Geo {
public:
    using t_couture::f_GeodesikReference;
    using t_couture::f_polygone3d_Ok;
    using t_couture::f_refTrianglesSurface;
    using t_couture_Geo::t_couture_Geo;
};

// A plain seam whose inner state the tests see.
class PlainProbe : public t_couture {
public:
    using t_couture::t_couture;
    // A plain copy of any seam.
    explicit PlainProbe(const t_couture& p_couture) : t_couture(p_couture) {}
    using t_couture::f_GeodesikReference;
};

// Each end is given as a contour side and a fraction along it, such as side 1 at 0.8 for (1.8, 0)
// on the flat sail. The seam receives the zone's address, so the zone must outlive it.
std::unique_ptr<GeoProbe> geodesique(TestZone& p_zone, int32_t p_s1, float p_t1, int32_t p_s2, float p_t2,
                                     bool p_hautePrecision = false) {
    t_contour_zone& c = *p_zone.Getcontour();
    return std::make_unique<GeoProbe>(
        &p_zone, test::ends(test::on_projected(c, p_s1, p_t1), p_s1, test::on_projected(c, p_s2, p_t2), p_s2),
        0.01f, kDispoContraintesDefaut, false, p_hautePrecision, false, 60);
}

std::vector<t_vect3> points(const t_polygone_3d& p_poly) {
    return p_poly.Elements();
}

// ---- on the surface ---------------------------------------------------------------------------------

TEST(CoutureGeo, OnTheFlatSailTheGeodesicIsTheChordAndTheZoneIsAskedAsSpecified) {
    auto sail = test::f1_sail();
    TestZone zone(*sail);
    // Marks the zone as a root zone, where inner points are left as the geodesic gives them. A
    // branch zone may move or drop points that fall outside it.
    zone.f_racine = true;
    auto seam = geodesique(zone, 1, 0.25f, 4, 0.5f);
    const t_polygone_3d& poly = seam->Getpolygone3d();
    ASSERT_GE(poly.GetCount(), 2);
    EXPECT_EQ(seam->GetRefTrianglesSurface().size(), size_t(poly.GetCount()));
    const t_vect3 A = seam->GetPDebut();
    const t_vect3 B = seam->GetPFin();
    EXPECT_THAT(poly.premier(), NearVec(A, kTolCoutureGeo));
    EXPECT_THAT(poly.dernier(), NearVec(B, kTolCoutureGeo));
    // Checks distance to the chord rather than exact positions, so the number and spacing of the
    // inner points stay free.
    for (const t_vect3& P : poly.Elements())
        EXPECT_NEAR(vect3_distance_to_line(P, A, B), 0.0f, kTolCoutureGeo);
    // A single request, although the polyline, the triangles and both end points have all been
    // read: the result is kept after the first calculation.
    ASSERT_EQ(zone.f_geodesiques.size(), 1u);
    const TestZone::Geodesique& g = zone.f_geodesiques[0];
    EXPECT_EQ(g.precision, 0.0002f);
    EXPECT_EQ(g.iterations, 100);
    EXPECT_TRUE(g.normalesLocales);
    EXPECT_EQ(g.debug, -1);
    EXPECT_FALSE(g.hautePrecisionExtremites);
    EXPECT_FALSE(g.moyenne);

    // High precision asks more of the zone, and changing it invalidates the seam.
    seam->SetCoutureHautePrecision(true);
    // The flag must drop as soon as the setting changes. Otherwise the next read would return the
    // coarser polyline and no second request would reach the zone.
    EXPECT_FALSE(seam->f_polygone3d_Ok);
    seam->Getpolygone3d();
    ASSERT_EQ(zone.f_geodesiques.size(), 2u);
    EXPECT_EQ(zone.f_geodesiques[1].precision, 0.00001f);
    EXPECT_TRUE(zone.f_geodesiques[1].hautePrecisionExtremites);
}

// The polyline unrolled from the cylinder F2: round the axis and along it.
std::vector<t_vect2> deroule(const t_polygone_3d& p_poly) {
    // Radius times angle is arc length, so distances on the cylinder are preserved in the plane
    // and a geodesic becomes a straight line. For example, a point at x = 0 with positive z maps
    // to the radius times pi / 2. The angle jumps where x is negative and z changes sign, so a
    // line crossing there would not unroll continuously.
    std::vector<t_vect2> r;
    for (const t_vect3& P : p_poly.Elements())
        r.push_back({float(test::kRayonF2 * std::atan2(P[2], P[0])), P[1]});
    return r;
}

// Gives the largest distance from the line through the first and last points. An empty list gives
// 0, because the ends are read only inside the loop.
float ecart_droite(const std::vector<t_vect2>& p_points) {
    float ecart = 0.0f;
    for (const t_vect2& P : p_points)
        ecart =
            std::fmax(ecart, std::fabs(vect2_signed_distance_to_line(P, p_points.front(), p_points.back())));
    return ecart;
}

TEST(CoutureGeo, OnTheCylinderTheGeodesicUnrollsStraightAndThePlainSeamDoesNot) {
    auto sail = test::f2_sail();
    test::CylinderZone zone(*sail);
    zone.f_racine = true;
    // Across the cylinder, from the bottom edge to the top edge.
    auto geo = geodesique(zone, 0, 0.5f, 8, 0.5f);
    const t_polygone_3d& poly = geo->Getpolygone3d();
    // Two points alone would always unroll straight, so at least one inner point is needed for the
    // check to mean anything.
    ASSERT_GE(poly.GetCount(), 3);
    EXPECT_LT(ecart_droite(deroule(poly)), 1.5e-3f);
    // Copying through the base class drops the geodesic behaviour but keeps the same ends, so both
    // seams join the same two points. The two limits, 1.5e-3 and 4e-3, leave a clear gap between
    // the results.
    PlainProbe plain(*geo);
    EXPECT_GT(ecart_droite(deroule(plain.Getpolygone3d())), 4e-3f);
}

// ---- what the seam makes of the zone's geodesic -----------------------------------------------------

TEST(CoutureGeo, TheGeodesicIsJoinedToTheEndsItFallsShortOf) {
    auto sail = test::f1_sail();
    TestZone zone(*sail);
    zone.f_racine = true;
    auto modele = geodesique(zone, 1, 0.0f, 1, 0.8f, true); // along the foot, (1, 0) to (1.8, 0)
    const t_vect3 A = modele->GetPDebut();
    const t_vect3 B = modele->GetPFin();
    // The rows below are written for an end at exactly x = 1.8, so the test stops here if the
    // fixture places it elsewhere.
    ASSERT_THAT(B, NearVec(t_vect3{1.8f, 0, 0}, kTolCoutureGeo));
    struct Row {
        const char* cas;
        std::vector<t_vect3> donnee;
        int32_t points;
    };
    const Row rows[] = {
        {"reaches the end", {A, {1.2f, 0, 0}, {1.5f, 0, 0}, B}, 4},
        {"within 1e-10 of it", {A, {1.2f, 0, 0}, {1.5f, 0, 0}, vect3_add(B, {4e-6f, 0, 0})}, 4},
        {"short of it", {A, {1.2f, 0, 0}, {1.5f, 0, 0}}, 4},
        {"past it", {A, {1.2f, 0, 0}, {1.5f, 0, 0}, {2.0f, 0, 0}}, 4},
        {"short of it, turning away", {A, {1.2f, 0, 0}, {1.5f, 0.2f, 0}}, 3},
        {"short of both", {{1.2f, 0, 0}, {1.5f, 0, 0}}, 4},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.cas);
        zone.f_geodesiqueDonnee = std::make_unique<t_polygone_3d>();
        for (const t_vect3& P : r.donnee)
            zone.f_geodesiqueDonnee->ajouter(P);
        // Each row works on a new copy of a model whose polyline was never calculated, so the copy
        // must ask the zone and receives this row's points.
        GeoProbe seam(*modele);
        const t_polygone_3d& poly = seam.Getpolygone3d();
        EXPECT_EQ(poly.GetCount(), r.points);
        EXPECT_EQ(seam.f_refTrianglesSurface.size(), size_t(poly.GetCount()));
        // The refinement puts the ends on the seam's ends on the surface; a joined end has its
        // triangle.
        EXPECT_THAT(poly.premier(), NearVec(A, kTolCoutureGeo));
        EXPECT_THAT(poly.dernier(), NearVec(B, kTolCoutureGeo));
        EXPECT_NE(seam.f_refTrianglesSurface.back(), nullptr);
        // The method number and the text accompany a polyline supplied through the test zone; the
        // seam must pass both on.
        EXPECT_EQ(seam.GetmethodUsedForGeodCalculation(), 9);
        EXPECT_EQ(seam.GetinfoGeodCalc(), "given");
    }
}

// High precision keeps all 42 points, even the doubled one. A fibre plan removes just the double,
// leaving 41. Otherwise the straight foot is thinned to a few points.
TEST(CoutureGeo, ThinningByPrecisionAndPlan) {
    auto sail = test::f1_sail();
    TestZone zone(*sail);
    zone.f_racine = true;
    auto modele = geodesique(zone, 0, 0.0f, 3, 1.0f); // the whole foot
    // 41 points along the foot, one of them doubled 1e-6 further on.
    zone.f_geodesiqueDonnee = std::make_unique<t_polygone_3d>();
    for (int k = 0; k <= 40; ++k) {
        zone.f_geodesiqueDonnee->ajouter({0.1f * float(k), 0, 0});
        // The step of 1e-6 is small but still representable near 2 in single precision, so the two
        // points are truly distinct.
        if (k == 20)
            zone.f_geodesiqueDonnee->ajouter({2.000001f, 0, 0});
    }
    struct Row {
        bool hautePrecision;
        int32_t typePlan;
        int32_t points; // -1: a thinned line
    };
    const Row rows[] = {{true, 1, 42}, {false, kTypePlanFibres, 41}, {false, 1, -1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typePlan);
        zone.f_typePlan = r.typePlan;
        GeoProbe seam(*modele);
        seam.SetCoutureHautePrecision(r.hautePrecision);
        const int32_t n = seam.Getpolygone3d().GetCount();
        if (r.points >= 0)
            EXPECT_EQ(n, r.points);
        else
            EXPECT_LE(n, 9);
        EXPECT_EQ(seam.f_refTrianglesSurface.size(), size_t(n));
    }
}

TEST(CoutureGeo, ABranchZoneBringsInnerPointsBackInsideOrDropsThem) {
    auto sail = test::f1_sail();
    TestZone zone(*sail);
    // From (1, 0) on the foot to (0, 2) on the luff.
    auto modele = geodesique(zone, 1, 0.0f, 8, 0.5f, true);
    ASSERT_THAT(modele->GetPFin(), NearVec(t_vect3{0, 2, 0}, kTolCoutureGeo));
    struct Row {
        t_vect3 dehors;
        bool racine;
        std::vector<t_vect3> attendu;
    };
    const t_vect3 A{1, 0, 0};
    // Lies inside the sail but off the straight line to the luff, so the clipping direction from
    // (1, 0) to this point, (-0.6, 0.8), differs from that of the whole seam.
    const t_vect3 M{0.4f, 0.8f, 0};
    const t_vect3 B{0, 2, 0};
    // For the outside point (0.6, -0.2), following (-0.6, 0.8) reaches the foot after 0.25, at x =
    // 0.6 - 0.15 = 0.45. Going across along (0.8, 0.6) takes 0.333 and ends at x = 0.867, so the
    // first crossing wins. From (1, -30), neither direction meets the zone and the point is
    // dropped.
    const Row rows[] = {
        // The root zone keeps it.
        {{0.6f, -0.2f, 0}, true, {A, {0.6f, -0.2f, 0}, M, B}},
        // Along the line from (1, 0) to the next point it meets the foot nearer than across it.
        {{0.6f, -0.2f, 0}, false, {A, {0.45f, 0, 0}, M, B}},
        // Across the line it misses the zone.
        {{1, -30, 0}, false, {A, M, B}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.racine);
        zone.f_racine = r.racine;
        zone.f_geodesiqueDonnee = std::make_unique<t_polygone_3d>();
        for (const t_vect3& P : {A, r.dehors, M, B})
            zone.f_geodesiqueDonnee->ajouter(P);
        GeoProbe seam(*modele);
        const t_polygone_3d& poly = seam.Getpolygone3d();
        ASSERT_EQ(poly.GetCount(), int32_t(r.attendu.size()));
        for (int32_t i = 0; i < poly.GetCount(); ++i)
            EXPECT_THAT(poly.Items(i), NearVec(r.attendu[size_t(i)], 1e-4)) << i;
        // Dropping a point must drop its triangle as well, or later entries would belong to the
        // wrong points.
        EXPECT_EQ(seam.f_refTrianglesSurface.size(), r.attendu.size());
    }
}

// ---- copies and the stream ----------------------------------------------------------------------------

TEST(CoutureGeo, CopiesKeepTheGeodesicFieldsOnlyFromAGeodesicSeam) {
    auto sail = test::f1_sail();
    TestZone zone(*sail);
    zone.f_geodesiqueDonnee = std::make_unique<t_polygone_3d>();
    auto geo = geodesique(zone, 1, 0.25f, 4, 0.5f, true);
    // The calculation must run before the copy, since it fills the method number and text checked
    // below.
    geo->Getpolygone3d();
    const std::unique_ptr<t_couture> copie = geo->get_copie();
    // The copy is returned as a base pointer, so the cast proves that its real type is still the
    // geodesic one.
    const auto* copieGeo = dynamic_cast<const t_couture_Geo*>(copie.get());
    ASSERT_NE(copieGeo, nullptr);
    EXPECT_TRUE(copieGeo->GetCoutureHautePrecision());
    EXPECT_EQ(copieGeo->GetmethodUsedForGeodCalculation(), 9);
    EXPECT_EQ(copieGeo->GetinfoGeodCalc(), "given");

    // The geodesic fields are lost in the plain copy, so a geodesic seam built from it falls back
    // to its defaults: no high precision, method 0 and an empty text.
    const PlainProbe plain(*geo);
    const t_couture_Geo depuisPlain(plain);
    EXPECT_FALSE(depuisPlain.GetCoutureHautePrecision());
    EXPECT_EQ(depuisPlain.GetmethodUsedForGeodCalculation(), 0);
    EXPECT_EQ(depuisPlain.GetinfoGeodCalc(), "");
}

TEST(CoutureGeo, AGeodesicSeamIsStoredAsAPlainSeam) {
    auto sail = test::f1_sail();
    TestZone zone(*sail);
    zone.f_racine = true;
    auto geo = geodesique(zone, 1, 0.25f, 4, 0.5f, true);
    PlainProbe plain(*geo);
    const t_chaine8 v = test::stamp_of("03052024");
    TMemoryStream sGeo;
    TMemoryStream sPlain;
    geo->ecrire_sur_stream(sGeo, v, nullptr, nullptr);
    plain.ecrire_sur_stream(sPlain, v, nullptr, nullptr);
    // Equal bytes mean that nothing specific to the geodesic seam is written, so its high
    // precision setting cannot survive a round trip.
    EXPECT_EQ(sGeo.Bytes(), sPlain.Bytes());
    // Writing leaves the position at the end, so the stream is rewound before reading.
    sGeo.SetPosition(0);
    // Starts at a value other than success, so the check proves that the load sets it.
    int32_t erreur = -1;
    auto lu = t_couture_Geo::loadCouturefromStream(&zone, sGeo, v, false, erreur, false, 0, true, false, "");
    EXPECT_EQ(erreur, 0);
    // Ending exactly at the stream's size shows that reading consumes everything that was written.
    EXPECT_EQ(sGeo.GetPosition(), sGeo.GetSize());
    EXPECT_FALSE(lu->GetCoutureHautePrecision());
    EXPECT_THAT(lu->Getcourbe()->GetPoint1(), NearVec(geo->Getcourbe()->GetPoint1(), kTolCoutureGeo));
    EXPECT_THAT(lu->Getcourbe()->GetPoint2(), NearVec(geo->Getcourbe()->GetPoint2(), kTolCoutureGeo));
}

// ---- seams placed along their geodesic ---------------------------------------------------------------

TEST(CoutureGeodesiqueReference, OnTheFlatSailThePlacementIsThePlainOne) {
    auto sail = test::f1_sail();
    TestZone zone(*sail);
    zone.f_racine = true;
    t_contour_zone& c = *zone.Getcontour();
    PlainProbe plain(&zone, test::ends(test::on_projected(c, 1, 0.25f), 1, test::on_projected(c, 4, 0.5f), 4),
                     0.0f, t_type_courbe::parabolik, kDispoContraintesDefaut, false, false, false, 60);
    // The curve is changed before the copy is made, so both seams share the same shape and differ
    // only in their reference. The cast to a reference throws std::bad_cast if the curve has
    // another type.
    dynamic_cast<t_courbe_parabolik&>(*plain.Getcourbe()).SetVa(0.1f);
    PlainProbe reference(plain);
    reference.SetUseGeodesikAsReference(true);
    const std::vector<t_vect3> attendu = points(plain.Getpolygone3d());
    const std::vector<t_vect3> obtenu = points(reference.Getpolygone3d());
    ASSERT_EQ(obtenu.size(), attendu.size());
    // On a flat surface the geodesic is the chord itself, so placing the seam relative to it must
    // give the same points, one by one.
    for (size_t i = 0; i < attendu.size(); ++i)
        EXPECT_THAT(obtenu[i], NearVec(attendu[i], kTolCoutureGeo)) << i;

    // A new reference geodesic at each refresh, freed with the seam.
    ASSERT_NE(reference.f_GeodesikReference, nullptr);
    EXPECT_NE(dynamic_cast<t_couture_Geo*>(reference.f_GeodesikReference.get()), nullptr);
    // Taken after the first calculation, so the difference counts only the request caused by the
    // refresh. Without the invalidation, the cached polyline would be returned.
    const size_t demandes = zone.f_geodesiques.size();
    reference.invaliderCouture();
    reference.Getpolygone3d();
    EXPECT_EQ(zone.f_geodesiques.size(), demandes + 1);
}

TEST(CoutureGeodesiqueReference, OnTheCylinderAFlatSeamFollowsTheGeodesic) {
    auto sail = test::f2_sail();
    test::CylinderZone zone(*sail);
    zone.f_racine = true;
    t_contour_zone& c = *zone.Getcontour();
    PlainProbe seam(&zone, test::ends(test::on_projected(c, 1, 0.5f), 1, test::on_projected(c, 9, 0.5f), 9),
                    0.0f, t_type_courbe::parabolik, kDispoContraintesDefaut, false, false, false, 60);
    seam.SetUseGeodesikAsReference(true);
    const t_polygone_3d& poly = seam.Getpolygone3d();
    // A dense polyline is required, so the checks below cover the whole length and not just the
    // fixed ends.
    ASSERT_GE(poly.GetCount(), 50);
    // Read after the seam's polyline, whose calculation creates this reference.
    const t_polygone_3d& G = seam.f_GeodesikReference->Getpolygone3d();
    for (const t_vect3& P : poly.Elements())
        EXPECT_LT(G.calculerDistanceMinPtPoly(P, false), 2e-3f);
    // A second check that does not depend on the reference: even if that geodesic were wrong, the
    // seam must still unroll straight.
    EXPECT_LT(ecart_droite(deroule(poly)), 2e-3f);
}

} // namespace
} // namespace tv
