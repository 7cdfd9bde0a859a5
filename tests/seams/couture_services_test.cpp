#include "seams/couture.h"

#include "seam_fixtures.h"

#include "curves/courbe_cubik.h"
#include "foundation/vect_math.h"
#include "platform/number_text.h"
#include "seams/liste_coutures.h"
#include "support/float_matchers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

namespace tv {
namespace {

using test::NearVec;
using test::SeamProbe;
using test::TestZone;

constexpr float kTolCoutureServices = 1e-5f;

TEST(CoutureMasses, LinearMassCreatesAndFreesTheSettings) {
    TestZone zone;
    auto seam = SeamProbe::on(zone);
    seam->SetLinearMass(0.0f);
    EXPECT_EQ(seam->GetAdditionalMassSettings(), nullptr);
    seam->SetLinearMass(0.5f);
    ASSERT_NE(seam->GetAdditionalMassSettings(), nullptr);
    EXPECT_EQ(seam->GetAdditionalMassSettings()->f_LinearMassKGpM, 0.5f);
    seam->SetLinearMass(0.0f);
    EXPECT_EQ(seam->GetAdditionalMassSettings(), nullptr);

    // Settings that hold something else stay, with the mass cleared.
    seam->SetLinearMass(0.5f);
    seam->GetAdditionalMassSettings()->f_StartExtMassKG = 1.0f;
    seam->SetLinearMass(0.0f);
    ASSERT_NE(seam->GetAdditionalMassSettings(), nullptr);
    EXPECT_EQ(seam->GetAdditionalMassSettings()->f_LinearMassKGpM, 0.0f);
}

TEST(CoutureNormales, TriangleNormalThenSurfaceNormalThenUp) {
    auto sail = test::f1_sail();
    TestZone zone(*sail);
    auto seam = SeamProbe::on(zone);
    const int32_t n = seam->Getpolygone3d().GetCount();
    const t_vect3 mould = sail->f_moule->CalculNormaleLocaleApprox({2, 2, 0});
    EXPECT_THAT(seam->GetNormalePt(0), NearVec(mould, kTolCoutureServices));
    // A point without triangle takes the surface's normal there.
    seam->f_refTrianglesSurface[2] = nullptr;
    seam->f_refTrianglesSurface.resize(5);
    EXPECT_THAT(seam->GetNormalePt(2), NearVec(mould, kTolCoutureServices));
    EXPECT_THAT(seam->GetNormalePt(n - 1), NearVec(mould, kTolCoutureServices));
    for (int32_t off : {-1, n, n + 10})
        EXPECT_EQ(seam->GetNormalePt(off), (t_vect3{0, 0, 1})) << off;

    auto normals = seam->GetCopyPolyNormales();
    ASSERT_EQ(normals->GetCount(), n);
    EXPECT_THAT(normals->Items(n / 2), NearVec(mould, kTolCoutureServices));
}

// ---------------------------------------------------------------------------------------------
// Edge adaptation
// ---------------------------------------------------------------------------------------------

// The leech of F1 bowed out by p_bow, from the clew to the aft head point.
std::unique_ptr<t_polygone_3d> bowed_leech(float p_bow) {
    const t_triangle t = test::f1_triangle();
    const t_vect3 A = t.ecoute;
    const t_vect3 B = t.corne;
    t_vect3 out = vect3_cross(vect3_sub(A, B), {0, 0, -1});
    vect3_normalize(out);
    auto leech = std::make_unique<t_polygone_3d>();
    for (int32_t i = 0; i <= 40; ++i) {
        const float s = float(i) / 40.0f;
        leech->ajouter(
            vect3_add_scaled(vect3_add_scaled(A, vect3_sub(A, B), s), out, p_bow * 4 * s * (1 - s)));
    }
    return leech;
}

// A cubic seam running up the leech, its ends on the outline near the clew and the aft head point.
std::unique_ptr<SeamProbe> leech_seam(TestZone& p_zone) {
    t_contour_zone& c = *p_zone.Getcontour();
    return std::make_unique<SeamProbe>(
        &p_zone, test::ends(test::on_projected(c, 4, 0.2f), 4, test::on_projected(c, 5, 0.8f), 5), 0.0f,
        t_type_courbe::cubik, kDispoContraintesDefaut, false, false, false, 60);
}

float max_depth(const t_courbe& p_curve) {
    float m = 0.0f;
    for (int32_t i = 1; i < 20; ++i)
        m = std::max(m, std::fabs(p_curve.Creux_a(float(i) / 20.0f)));
    return m;
}

TEST(CoutureBordVoile, TheCurveFollowsTheEdgeWhicheverWayItIsDrawn) {
    auto sail = test::f1_sail();
    TestZone zone(*sail);
    sail->f_bords[0] = bowed_leech(0.3f);
    auto forward = leech_seam(zone);
    forward->SetAdaptToSailEdge(4);
    forward->f_polygone3d_Ok = true;
    EXPECT_TRUE(forward->AdapterAuBordVoile());
    EXPECT_FALSE(forward->f_polygone3d_Ok);
    EXPECT_TRUE(sail->f_bordPlanDeLattes);
    EXPECT_GT(max_depth(*forward->Getcourbe()), 0.01f);

    sail->f_bords[0]->inverser();
    auto backward = leech_seam(zone);
    backward->SetAdaptToSailEdge(4);
    backward->AdapterAuBordVoile();
    for (int32_t i = 0; i <= 10; ++i) {
        const float t = float(i) / 10.0f;
        EXPECT_THAT(backward->Getcourbe()->Point_a(t), NearVec(forward->Getcourbe()->Point_a(t), 1e-4)) << t;
    }
    // The ends stay where they were.
    const t_vect3 end = leech_seam(zone)->Getcourbe()->GetPoint2();
    EXPECT_THAT(forward->Getcourbe()->GetPoint2(), NearVec(end, kTolCoutureServices));
}

TEST(CoutureBordVoile, OnlyTheCodesOfAnEdgeWithAnEdgeToFollowChangeTheCurve) {
    auto sail = test::f1_sail();
    TestZone zone(*sail);
    sail->f_bords[0] = bowed_leech(0.3f);
    for (int8_t code : {int8_t{-1}, int8_t{5}, int8_t{8}}) {
        auto seam = leech_seam(zone);
        seam->SetAdaptToSailEdge(code);
        EXPECT_FALSE(seam->AdapterAuBordVoile()) << int(code);
        EXPECT_EQ(max_depth(*seam->Getcourbe()), 0.0f) << int(code);
    }
    // The skeleton's own leech is straight on F1.
    auto seam = leech_seam(zone);
    seam->SetAdaptToSailEdge(0);
    EXPECT_TRUE(seam->AdapterAuBordVoile());
    EXPECT_LT(max_depth(*seam->Getcourbe()), 1e-4f);
}

// ---------------------------------------------------------------------------------------------
// Thinning
// ---------------------------------------------------------------------------------------------

// A polyline along x with a point every p_step, raised by p_height(i) in z, each point with a
// triangle of its own whose number is the point's index.
struct Thin {
    std::vector<t_triangleSurface> triangles;
    void fill(SeamProbe& p_seam, int32_t p_count, float p_step,
              const std::function<float(int32_t)>& p_height) {
        triangles.assign(static_cast<size_t>(p_count), t_triangleSurface{});
        p_seam.f_polygone3d = std::make_unique<t_polygone_3d>();
        p_seam.f_refTrianglesSurface.clear();
        for (int32_t i = 0; i < p_count; ++i) {
            p_seam.f_polygone3d->ajouter({p_step * float(i), 0, p_height(i)});
            triangles[static_cast<size_t>(i)].numero = i;
            p_seam.f_refTrianglesSurface.push_back(&triangles[static_cast<size_t>(i)]);
        }
    }
    // The index each kept point came from, checked against its triangle.
    static std::vector<int32_t> kept(const SeamProbe& p_seam, float p_step) {
        std::vector<int32_t> ids;
        EXPECT_EQ(p_seam.f_refTrianglesSurface.size(), static_cast<size_t>(p_seam.f_polygone3d->GetCount()));
        for (int32_t k = 0; k < p_seam.f_polygone3d->GetCount(); ++k) {
            const auto i =
                static_cast<int32_t>(Round(double(p_seam.f_polygone3d->Items(k)[0]) / double(p_step)));
            EXPECT_EQ(p_seam.f_refTrianglesSurface[static_cast<size_t>(k)]->numero, i);
            ids.push_back(i);
        }
        return ids;
    }
};

TEST(CoutureSimplification, KeepsTheShapeWithFewPoints) {
    TestZone zone;
    auto seam = SeamProbe::on(zone);
    Thin thin;
    const float angle = std::numbers::pi_v<float> / 36;

    // Eight points wider apart than the tolerance all stay.
    thin.fill(*seam, 8, 0.01f, [](int32_t) { return 0.0f; });
    seam->SimplifierPolygone3d(angle, -1, 0.0008f);
    EXPECT_EQ(Thin::kept(*seam, 0.01f), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7}));

    // A straight line keeps its ends and the seven points between them (halves to even).
    thin.fill(*seam, 200, 0.01f, [](int32_t) { return 0.0f; });
    seam->SimplifierPolygone3d(angle, -1, 0.0008f);
    EXPECT_EQ(Thin::kept(*seam, 0.01f), (std::vector<int32_t>{0, 25, 50, 75, 100, 124, 149, 174, 199}));

    // A hump of 2 mm around point 100 survives: its top stays, with points added around it.
    thin.fill(*seam, 200, 0.01f,
              [](int32_t i) { return std::max(0.0f, 0.002f * (1.0f - std::fabs(float(i - 100)) / 20.0f)); });
    seam->SimplifierPolygone3d(angle, -1, 0.0008f);
    const std::vector<int32_t> ids = Thin::kept(*seam, 0.01f);
    EXPECT_GT(ids.size(), 9u);
    EXPECT_NE(std::find(ids.begin(), ids.end(), 100), ids.end());
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));

    // A maximum gap fills the straight line in.
    thin.fill(*seam, 200, 0.01f, [](int32_t) { return 0.0f; });
    seam->SimplifierPolygone3d(angle, 0.1f, 0.0008f);
    const std::vector<t_vect3>& points = seam->f_polygone3d->Elements();
    for (size_t k = 0; k + 1 < points.size(); ++k)
        EXPECT_LE(vect3_distance(points[k], points[k + 1]), 0.1f + kTolCoutureServices) << k;
    Thin::kept(*seam, 0.01f);

    // Without a polyline nothing happens.
    seam->f_polygone3d.reset();
    seam->SimplifierPolygone3d(angle, -1, 0.0008f);
    EXPECT_EQ(seam->f_polygone3d, nullptr);
}

TEST(CoutureSimplification, ClosePointsGoWithTheirTriangles) {
    TestZone zone;
    auto seam = SeamProbe::on(zone);
    Thin thin;
    // Points 0.004 apart: with a 0.01 minimum every other one and more go.
    thin.fill(*seam, 11, 0.004f, [](int32_t) { return 0.0f; });
    seam->RetirerPointsTropProches(0.01f);
    EXPECT_EQ(Thin::kept(*seam, 0.004f), (std::vector<int32_t>{0, 3, 6, 9}));
}

// ---------------------------------------------------------------------------------------------
// The seam list
// ---------------------------------------------------------------------------------------------

// A seam that counts its rebuilds.
class CountingSeam : public SeamProbe {
public:
    using SeamProbe::SeamProbe;
    explicit CountingSeam(const SeamProbe& p_source) : SeamProbe(p_source) {}
    bool reconstruireCouture(t_contour_zone* p_contour) override {
        ++parPosition;
        contour = p_contour;
        return true;
    }
    void reconstruireCoutureSelonContraintes(t_contour_zone* p_contour) override {
        ++selonContraintes;
        contour = p_contour;
    }
    int parPosition = 0;
    int selonContraintes = 0;
    t_contour_zone* contour = nullptr;
};

TEST(ListeCouturesServices, RebuildsEverySeamThroughItsOwnRebuild) {
    TestZone zone;
    t_liste_coutures list;
    std::vector<CountingSeam*> seams;
    for (int k = 0; k < 3; ++k) {
        auto s = std::make_unique<CountingSeam>(*SeamProbe::on(zone));
        seams.push_back(s.get());
        list.ajouter(std::move(s));
    }
    t_contour_zone* contour = zone.Getcontour();
    list.reconstruireListeCoutures(contour);
    list.reconstruireListeCouturesSelonContraintes(contour);
    list.reconstruireListeCouturesSelonContraintes(contour);
    for (CountingSeam* s : seams) {
        EXPECT_EQ(s->parPosition, 1);
        EXPECT_EQ(s->selonContraintes, 2);
        EXPECT_EQ(s->contour, contour);
    }
}

TEST(ListeCouturesServices, SortFromBottomToTop) {
    auto sail = test::f1_sail();
    TestZone zone(*sail);
    t_contour_zone& c = *zone.Getcontour();
    t_liste_coutures list;
    // Seams across the sail from the luff to the leech at three heights, out of order.
    auto across = [&](float p_t, const char* p_id) {
        auto s = std::make_unique<t_couture>(
            &zone, test::ends(test::on_projected(c, 8, p_t), 8, test::on_projected(c, 4, 1.0f - p_t), 4),
            0.0f, t_type_courbe::parabolik, kDispoContraintesDefaut, false, false, false, 60);
        s->SetCurveID(p_id);
        return s;
    };
    list.ajouter(across(0.5f, "middle"));
    list.ajouter(across(0.9f, "low"));
    list.ajouter(across(0.1f, "high"));
    list.trierParHauteurMilieuCoutureDansVoileBottomToTop();
    // Heights in the zone's plane: its V axis runs up the sail.
    const t_vect3 V = c.GetPlanRef_V();
    const char* expected[] = {"low", "middle", "high"};
    if (V[1] < 0.0f)
        std::swap(expected[0], expected[2]);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(list.get_element(i)->GetCurveID(), expected[i]) << i;

    // Seams without a polyline count as height 0.
    TestZone bare;
    t_liste_coutures empties;
    empties.ajouter(SeamProbe::on(bare));
    empties.trierParHauteurMilieuCoutureDansVoileBottomToTop();
    EXPECT_EQ(empties.GetCount(), 1);
}

} // namespace
} // namespace tv
