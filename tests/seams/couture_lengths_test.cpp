/*
 * Checks three things a seam with a batten, slide or stripe works out: its nominal length, its
 * measured length and the polyline of its real stretch. The tests put a straight seam of length 2
 * on a zone, set its kind and parameters, call the method and compare with lengths worked out by
 * hand. The measured length and the polyline start from the nominal length, so that is set first.
 * Sail and zone fields are changed between calls to show how the results follow them.
 */
#include "seams/couture.h"

#include "seam_fixtures.h"

#include "foundation/vect_math.h"
#include "support/float_matchers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace tv {
namespace {

using test::NearVec;
using test::SeamProbe;
using test::TestZone;

constexpr float kTolCoutureLengths = 1e-4f;

// A straight seam of length 2 on F1, from the foot at (1, 0, 0) to the luff at (0, sqrt 3, 0).
std::unique_ptr<SeamProbe> two_metres(TestZone& p_zone, t_TypeCouture p_type) {
    // Segment 8 of the luff runs down from y = 4 to y = 0, so the fraction 1 - sqrt(3)/4, about
    // 0.567, lands at y = sqrt(3). With the foot at x = 1 the length is sqrt(1 + 3) = 2.
    t_contour_zone& c = *p_zone.Getcontour();
    auto seam = std::make_unique<SeamProbe>(
        &p_zone,
        test::ends(test::on_projected(c, 1, 0.0f), 1, test::on_projected(c, 8, 1.0f - std::sqrt(3.0f) / 4),
                   8),
        0.0f, t_type_courbe::parabolik, kDispoContraintesDefaut, false, false, false, 60);
    seam->SetTypeCouture(p_type);
    return seam;
}

// The zone is built on the sail, so the sail has to be declared first: members are destroyed in
// reverse order, which keeps the sail alive as long as its zone.
struct F1 {
    std::unique_ptr<test::SeamSail> sail = test::f1_sail();
    TestZone zone{*sail};
};

// ---------------------------------------------------------------------------------------------
// Nominal length
// ---------------------------------------------------------------------------------------------

TEST(LongueurLatte, NominalLengthByParameterKind) {
    F1 f1;
    // The shortest geodesic the sail answers: 3 long.
    f1.sail->f_geodesique = std::make_unique<t_polygone_3d>();
    f1.sail->f_geodesique->ajouter({4, 0, 0});
    f1.sail->f_geodesique->ajouter({1, 0, 0});
    using T = t_TypeCouture;
    // The code picks the length that the parameter multiplies: none for 0, the foot for 1, the
    // luff for 3, the geodesic for 4, the seam for 2 or an unknown code such as 9. A batten with
    // 0.5 thus gets 0.5, 0.5 * 4 = 2, 0.5 * 8 = 4, 0.5 * 3 = 1.5 or 0.5 * 2 = 1.
    struct Case {
        T type;
        int8_t code;
        float param;
        float length;
    };
    // A length of -1 stands for the whole seam. A batten gets it from a parameter of -1, while 0
    // stays 0; a stripe gets it from 0 already, and a full batten even from 0.5.
    const Case cases[] = {
        // The foot is 4 long, the luff 8, the seam 2.
        {T::H_Batten, 0, 0.5f, 0.5f},
        {T::H_Batten, 1, 0.5f, 2.0f},
        {T::H_Batten, 3, 0.5f, 4.0f},
        {T::H_Batten, 4, 0.5f, 1.5f},
        {T::H_Batten, 2, 0.5f, 1.0f},
        {T::H_Batten, 9, 0.5f, 1.0f},
        {T::H_Batten, 0, -1.0f, -1.0f},
        {T::H_Batten, 0, 0.0f, 0.0f},
        {T::H_FullBatten, 0, 0.5f, -1.0f},
        {T::H_BandeVisu, 0, 0.0f, -1.0f},
        {T::H_BandeVisu, 3, 0.25f, 2.0f},
        // Slides: the foot for code 1, the seam itself for any other code but 0.
        {T::H_Slide, 0, 0.5f, 0.5f},
        {T::H_Slide, 1, 0.5f, 2.0f},
        {T::H_Slide, 3, 0.5f, 1.0f},
        {T::H_Slide, 0, -0.5f, -0.5f},
        // Other kinds keep their length.
        {T::H_Null, 0, 0.5f, 7.0f},
        {T::H_Ris, 0, 0.5f, 7.0f},
    };
    for (const Case& c : cases) {
        auto seam = two_metres(f1.zone, c.type);
        // No case computes 7, so a kind that the update leaves alone is recognised by still having
        // it.
        seam->SetLongueurLatte(7.0f);
        seam->SetParamLongueurLatte(c.param);
        seam->SetTypeParamLongueurLatte(c.code);
        seam->MAJLongueurLatte();
        EXPECT_NEAR(seam->GetLongueurLatte(), c.length, kTolCoutureLengths)
            << int(c.type) << " code " << int(c.code);
    }
    // The geodesic was asked from the clew to the luff.
    EXPECT_THAT(f1.sail->f_geodesiqueDepart, NearVec(t_vect3{4, 0, 0}, 1e-6));
    EXPECT_THAT(f1.sail->f_geodesiqueCible.premier(), NearVec(t_vect3{0, 0, 0}, 1e-6));
    EXPECT_THAT(f1.sail->f_geodesiqueCible.dernier(), NearVec(t_vect3{0, 8, 0}, 1e-6));

    // Without a geodesic the length is 0.
    f1.sail->f_geodesique.reset();
    auto seam = two_metres(f1.zone, T::H_Batten);
    seam->SetParamLongueurLatte(0.5f);
    seam->SetTypeParamLongueurLatte(4);
    seam->MAJLongueurLatte();
    EXPECT_EQ(seam->GetLongueurLatte(), 0.0f);
}

TEST(LongueurLatte, OnlyTheBattensAndDressingPlansAndStripesOnPatches) {
    F1 f1;
    using T = t_TypeCouture;
    struct Case {
        int32_t plan;
        T type;
        bool runs;
    };
    const Case cases[] = {
        {1, T::H_Batten, true},    {7, T::H_Batten, true},     {0, T::H_Batten, false},
        {2, T::H_Batten, false},   {3, T::H_Slide, false},     {2, T::H_BandeVisu, true},
        {7, T::H_BandeVisu, true}, {0, T::H_BandeVisu, false}, {-1, T::H_Batten, false},
    };
    for (const Case& c : cases) {
        f1.zone.f_typePlan = c.plan;
        auto seam = two_metres(f1.zone, c.type);
        seam->SetLongueurLatte(7.0f);
        seam->SetParamLongueurLatte(0.5f);
        // Raised by hand after SetLongueurLatte, because that setter drops the measured length
        // itself. An update that runs must lower the flag, or the getter would go on returning the
        // measure of the old length.
        seam->f_LongueurLatteOrElemMesuree_ok = true;
        seam->MAJLongueurLatte();
        EXPECT_EQ(seam->GetLongueurLatte(), c.runs ? 0.5f : 7.0f) << c.plan << " " << int(c.type);
        EXPECT_EQ(seam->f_LongueurLatteOrElemMesuree_ok, !c.runs) << c.plan << " " << int(c.type);
    }
    // A slide's measured length is kept.
    f1.zone.f_typePlan = 1;
    auto slide = two_metres(f1.zone, T::H_Slide);
    slide->SetParamLongueurLatte(0.5f);
    slide->f_LongueurLatteOrElemMesuree_ok = true;
    slide->MAJLongueurLatte();
    EXPECT_TRUE(slide->f_LongueurLatteOrElemMesuree_ok);
}

TEST(LongueurLatte, CalibratedBattensTakeTheNearestLengthOfTheirSupplier) {
    F1 f1;
    // The two lists are read in parallel, a length and its supplier at the same index. Names match
    // whatever their case and outer blanks, so 1.22 alone belongs to somebody else.
    f1.sail->f_longueurs = {1.0f, 1.22f, 1.25f, 1.5f, 2.0f};
    f1.sail->f_fournisseurs = {"supplier a ", "other", " Supplier A", "supplier a", "SUPPLIER A"};
    auto length = [&](float p_param, const char* p_supplier, t_TypeCouture p_type) {
        auto seam = two_metres(f1.zone, p_type);
        seam->SetParamLongueurLatte(p_param);
        seam->SetLatteCalibreeFournisseur(p_supplier);
        seam->MAJLongueurLatte();
        return seam->GetLongueurLatte();
    };
    // 1.22 is nearest to 1.2 but has the wrong supplier; 1.25 is 0.05 away and 1.0 is 0.2 away. In
    // the next case 1.75 is 0.25 from both 1.5 and 2.0.
    EXPECT_EQ(length(1.2f, "SUPPLIER A", t_TypeCouture::H_Batten), 1.25f);
    // Two as near: the first; no entry of the supplier: unchanged.
    EXPECT_EQ(length(1.75f, "supplier a", t_TypeCouture::H_Batten), 1.5f);
    EXPECT_EQ(length(1.2f, "nobody", t_TypeCouture::H_Batten), 1.2f);
    // Stripes, full battens and battens over the whole seam are not snapped.
    EXPECT_EQ(length(1.2f, "supplier a", t_TypeCouture::H_BandeVisu), 1.2f);
    EXPECT_EQ(length(1.2f, "supplier a", t_TypeCouture::H_FullBatten), -1.0f);
    EXPECT_EQ(length(-1.0f, "supplier a", t_TypeCouture::H_Batten), -1.0f);

    // A catalogue whose lists differ in size is ignored.
    f1.sail->f_fournisseurs.pop_back();
    // The four names left would still lead to 1.25, so getting 1.2 back shows that the whole
    // catalogue is dropped, not just its unmatched entry.
    EXPECT_EQ(length(1.2f, "supplier a", t_TypeCouture::H_Batten), 1.2f);
}

// ---------------------------------------------------------------------------------------------
// Real-length polyline and measured length
// ---------------------------------------------------------------------------------------------

TEST(LongueurLatte, MeasuredLengths) {
    F1 f1;
    using T = t_TypeCouture;
    // The measure is the nominal length limited to the seam: 3.0 on a seam of 2 gives 2.0. A
    // batten or stripe of -1 measures the whole seam, but a slide of -0.7 measures its absolute
    // value, 0.7.
    struct Case {
        T type;
        float length;
        t_vect2 offset;
        float measured;
    };
    // An offset of 0.00002 is not zero, so it counts as a contour modification, yet it is below
    // the tolerance of 0.0001 and leaves the expected lengths as they are.
    const Case cases[] = {
        {T::H_Batten, 1.2f, {0, 0}, 1.2f},
        {T::H_Batten, 3.0f, {0, 0}, 2.0f},
        {T::H_Batten, -1.0f, {0, 0}, 2.0f},
        {T::H_FullBatten, 1.2f, {0, 0}, 2.0f},
        {T::H_BandeVisu, 1.5f, {0, 0}, 1.5f},
        {T::H_BandeVisu, -1.0f, {0, 0}, 2.0f},
        // A contour modification at an end: measured along the real-length polyline.
        {T::H_Batten, 1.2f, {0.00002f, 0}, 1.2f},
        {T::H_FullBatten, 1.2f, {0, -0.00002f}, 2.0f},
        {T::H_Slide, -0.7f, {0.00002f, 0}, 0.7f},
    };
    for (const Case& c : cases) {
        auto seam = two_metres(f1.zone, c.type);
        seam->SetLongueurLatte(c.length);
        seam->SetOffsetCoinModifContour(c.offset);
        EXPECT_NEAR(seam->GetLongueurLatteOrElemMesuree(), c.measured, kTolCoutureLengths)
            << int(c.type) << " " << c.length;
        EXPECT_TRUE(seam->f_LongueurLatteOrElemMesuree_ok);
    }
    // Kept until the length changes.
    auto seam = two_metres(f1.zone, T::H_Batten);
    seam->SetLongueurLatte(1.0f);
    EXPECT_NEAR(seam->GetLongueurLatteOrElemMesuree(), 1.0f, kTolCoutureLengths);
    // A seam of 2 cannot measure 5, so getting 5 back proves that the stored value is returned
    // without a new computation.
    seam->f_LongueurLatteOrElemMesuree = 5.0f;
    EXPECT_EQ(seam->GetLongueurLatteOrElemMesuree(), 5.0f);
    seam->SetLongueurLatte(1.5f);
    EXPECT_NEAR(seam->GetLongueurLatteOrElemMesuree(), 1.5f, kTolCoutureLengths);
}

// Distance of each point of the polyline from the seam's start, along the seam.
std::vector<float> along(const t_polygone_3d& p_poly, t_vect3 p_start) {
    // These are straight-line distances without a sign. They equal positions along the seam
    // because it is straight and the points lie after its start.
    std::vector<float> d;
    for (const t_vect3& P : p_poly.Elements())
        d.push_back(vect3_distance(P, p_start));
    return d;
}

TEST(LongueurLatte, StretchesOfOrdinarySeamsStripesAndCosmeticSeams) {
    F1 f1;
    using T = t_TypeCouture;
    // The start is a share of the seam when firstRatio is set: 0.25 * 2 = 0.5. The two offsets
    // shorten the ordinary seam to 0.3 up to 2 - 0.5 = 1.5, but the stripe ignores them and runs
    // from 0.5 over its length to 1.5. For the cosmetic seam the spacing is the length: 0.2 + 0.5
    // = 0.7.
    struct Case {
        T type;
        float first;
        bool firstRatio;
        float spacing;
        float length;
        float offsetStart;
        float offsetEnd;
        float from;
        float to;
    };
    const Case cases[] = {
        {T::H_Null, 0, false, 0, 0, 0.3f, 0.5f, 0.3f, 1.5f},
        {T::H_Null, 0, false, 0, 0, 0, 0, 0, 2.0f},
        {T::H_BandeVisu, 0.25f, true, 0, 1.0f, 0.3f, 0.3f, 0.5f, 1.5f},
        {T::H_BandeVisu, 0.5f, false, 0, -1.0f, 0, 0, 0.5f, 2.0f},
        {T::H_KosmetikSeam, 0.2f, false, 0.5f, 0, 0, 0, 0.2f, 0.7f},
        // A cosmetic seam without a length runs its whole seam on from its start.
        {T::H_KosmetikSeam, 0.2f, false, 0.0f, 0, 0, 0, 0.2f, 2.0f},
    };
    for (const Case& c : cases) {
        auto seam = two_metres(f1.zone, c.type);
        seam->SetDistPremierPenon(c.first);
        seam->SetDistPremierPenonIsRatio(c.firstRatio);
        seam->SetespacementPenons(c.spacing);
        seam->SetLongueurLatte(c.length);
        t_polygone_3d poly;
        t_polygone_3d normals;
        seam->FillPolyLatteOrElemLongueurReelle(poly, &normals, c.offsetStart, c.offsetEnd);
        const std::vector<float> d = along(poly, seam->Getpolygone3d().premier());
        ASSERT_GE(d.size(), 2u) << int(c.type);
        EXPECT_NEAR(d.front(), c.from, kTolCoutureLengths) << int(c.type);
        EXPECT_NEAR(d.back(), c.to, kTolCoutureLengths) << int(c.type);
        EXPECT_TRUE(std::is_sorted(d.begin(), d.end()));
        ASSERT_EQ(normals.GetCount(), poly.GetCount());
        EXPECT_THAT(normals.Items(0), NearVec(f1.sail->f_moule->CalculNormaleLocaleApprox({1, 1, 0}), 1e-5));
    }
}

TEST(LongueurLatte, BattensCutAtTheOutlineWhenTheyChangeIt) {
    F1 f1;
    t_contour_zone& c = *f1.zone.Getcontour();
    auto seam = two_metres(f1.zone, t_TypeCouture::H_Batten);
    const t_polygone_3d& P = seam->Getpolygone3d();
    const t_vect3 start = P.premier();
    const t_vect3 end = P.dernier();
    // The main outline: a band across the seam between 30 % and 80 % of its length.
    auto outline = [&](float p_from, float p_to) {
        // The subtraction helpers take the first argument from the second, so vect3_sub(start,
        // end) points from start to end and vect2_sub(n, a) is a - n. The corners are a + n, a -
        // n, b - n, b + n and a + n again, a closed rectangle whose sides through a and b cross
        // the seam.
        auto o = std::make_unique<t_polygone_2d>();
        const t_vect2 a =
            c.Projeter_Point3d_Sur_PlanRef(vect3_add_scaled(start, vect3_sub(start, end), p_from));
        const t_vect2 b =
            c.Projeter_Point3d_Sur_PlanRef(vect3_add_scaled(start, vect3_sub(start, end), p_to));
        const t_vect2 u = vect2_sub(a, b);
        const t_vect2 n = vect2_perpendicular(u, true);
        for (t_vect2 corner :
             {vect2_add(a, n), vect2_sub(n, a), vect2_sub(n, b), vect2_add(b, n), vect2_add(a, n)})
            o->Ajouter(corner);
        return o;
    };
    auto cut = [&](float p_length) {
        seam->SetLongueurLatte(p_length);
        t_polygone_3d poly;
        seam->FillPolyLatteOrElemLongueurReelle(poly, nullptr, 0, 0);
        return along(poly, start);
    };

    auto ends_of = [](const std::vector<float>& d) { return std::pair<float, float>{d.front(), d.back()}; };
    auto near = [](float p_from, float p_to) {
        return testing::Pair(testing::FloatNear(p_from, kTolCoutureLengths),
                             testing::FloatNear(p_to, kTolCoutureLengths));
    };

    // No contour change: the whole seam, or the batten's length.
    EXPECT_THAT(ends_of(cut(-1.0f)), near(0.0f, 2.0f));
    EXPECT_EQ(cut(-1.0f).size(), 60u);
    EXPECT_THAT(ends_of(cut(1.2f)), near(0.0f, 1.2f));

    // Two crossings cut both ends; a length counts from the start cut and leaves the end cut.
    seam->SetLatteSansModifContour(true);
    f1.sail->f_contourPrincipal = outline(0.3f, 0.8f);
    // The crossings lie at 0.3 * 2 = 0.6 and 0.8 * 2 = 1.6. A length of 0.5 ends at 1.1; a length
    // of 1.9 would end at 2.5, so it stops at the seam's end, 2.0, and not at the crossing.
    EXPECT_THAT(ends_of(cut(-1.0f)), near(0.6f, 1.6f));
    EXPECT_THAT(ends_of(cut(0.5f)), near(0.6f, 1.1f));
    EXPECT_THAT(ends_of(cut(1.9f)), near(0.6f, 2.0f));
    // One crossing in the first half cuts the start only, one in the second half the end.
    f1.sail->f_contourPrincipal = outline(0.3f, 1.5f);
    EXPECT_THAT(ends_of(cut(-1.0f)), near(0.6f, 2.0f));
    f1.sail->f_contourPrincipal = outline(-0.5f, 0.8f);
    EXPECT_THAT(ends_of(cut(-1.0f)), near(0.0f, 1.6f));
    // A full batten runs between the crossings whatever its length.
    seam->SetTypeCouture(t_TypeCouture::H_FullBatten);
    EXPECT_THAT(ends_of(cut(0.5f)), near(0.0f, 1.6f));
    // No outline from the sail: no cut.
    f1.sail->f_contourPrincipal.reset();
    EXPECT_THAT(ends_of(cut(-1.0f)), near(0.0f, 2.0f));

    auto latte = seam->get_polygone_3d_latte();
    EXPECT_EQ(latte->GetCount(), 60);
}

TEST(LongueurLatte, ASeamWithoutPolylineHasNoElement) {
    TestZone bare;
    // This zone has no sail. Both calls must come back with nothing, an empty polygon and a length
    // of 0, rather than fail.
    auto seam = two_metres(bare, t_TypeCouture::H_Batten);
    t_polygone_3d poly;
    seam->FillPolyLatteOrElemLongueurReelle(poly, nullptr, 0, 0);
    EXPECT_EQ(poly.GetCount(), 0);
    EXPECT_EQ(seam->GetLongueurLatteOrElemMesuree(), 0.0f);
}

} // namespace
} // namespace tv
