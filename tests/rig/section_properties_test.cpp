/*
 * Checks the list of cross-section records and the interpolation between two of them. A small
 * helper fills height, area and ES and leaves the other fields at their defaults, so a test sets
 * by hand just the extra fields it looks at. The list tests cover lookup by height, editing by
 * index and copying. The interpolation tests begin with two records that differ in height alone,
 * go on to two different sections, and end with arguments that would put a zero in a denominator.
 */
#include "rig/section_properties.h"

#include "platform/exceptions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tv {
namespace {

t_sectionProperties record(float height, float area, double es = 0.0) {
    t_sectionProperties r;
    r.Sec_Height = height;
    r.Sec_Area = area;
    r.Sec_ES = es;
    return r;
}

TEST(SectionProperties, DefaultRecord) {
    // An empty list has no lowest record, so the lookup hands back a default one. That makes it a
    // way to read the defaults.
    const t_sectionProperties d = t_listeSectionProperties().FindPropHMin();
    EXPECT_EQ(d.Sec_Area, 0.0f);
    EXPECT_EQ(d.Sec_kCisy, 0.5f);
    EXPECT_EQ(d.Sec_kCisz, 0.5f);
    EXPECT_EQ(d.Sec_BarySection, (t_vect2{1e10f, 1e10f}));
    EXPECT_EQ(d.Sec_Thickness, -1.0f);
}

TEST(SectionProperties, LookupsByHeight) {
    t_listeSectionProperties list;
    // Not sorted, and two records share height 5: the first added wins.
    list.ajouter(record(10, 3));
    list.ajouter(record(5, 2));
    list.ajouter(record(0, 1));
    list.ajouter(record(5, 99));

    struct Case {
        float h, lower, upper;
    };
    // The lower record is the highest one at or below h, the upper one the lowest strictly above
    // it: h = 5 gives heights 5 and 10, so areas 2 and 3. Past either end both outputs are the end
    // record, as for 12 and -1.
    for (const Case& k : {Case{5, 2, 3}, Case{12, 3, 3}, Case{-1, 1, 1}, Case{2, 1, 2}, Case{10, 3, 3}}) {
        t_sectionProperties a, b;
        ASSERT_TRUE(list.FindPropAvEtAp(k.h, a, b));
        EXPECT_EQ(a.Sec_Area, k.lower) << k.h;
        EXPECT_EQ(b.Sec_Area, k.upper) << k.h;
    }
    EXPECT_EQ(list.FindPropHMin().Sec_Area, 1.0f);

    t_listeSectionProperties ties;
    ties.ajouter(record(5, 7));
    ties.ajouter(record(5, 8));
    EXPECT_EQ(ties.FindPropHMin().Sec_Area, 7.0f);

    t_sectionProperties untouched = record(42, 42), untouched2 = record(43, 43);
    // An empty list returns false and leaves both outputs as they were, so a caller must test the
    // result before reading them.
    EXPECT_FALSE(t_listeSectionProperties().FindPropAvEtAp(1, untouched, untouched2));
    EXPECT_EQ(untouched.Sec_Area, 42.0f);
    EXPECT_EQ(untouched2.Sec_Area, 43.0f);
}

TEST(SectionProperties, ListOperations) {
    t_listeSectionProperties list;
    list.ajouter(record(0, 1, -3e7));
    list.ajouter(record(1, 2, 2e7));
    // The maximum is taken on absolute values: -3e7 outweighs 2e7 and comes back positive.
    EXPECT_EQ(list.GetESMax(), 3e7f);
    EXPECT_EQ(t_listeSectionProperties().GetESMax(), 0.0f);

    list.set_element(1, record(1, 5));
    // An index past the end appends instead of leaving a gap: with two records, index 7 becomes
    // index 2.
    list.set_element(7, record(2, 6));
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.get_element(1).Sec_Area, 5.0f);
    EXPECT_EQ(list.get_element(2).Sec_Area, 6.0f);
    EXPECT_THROW(list.get_element(3), EListError);
    EXPECT_THROW(list.get_element(-1), EListError);

    const t_listeSectionProperties copy(list);
    list.supprimer(0);
    ASSERT_EQ(copy.GetCount(), 3);
    EXPECT_EQ(copy.get_element(0).Sec_Area, 1.0f);
    list.vider();
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(SectionProperties, InterpolationHalfwayOfEqualRecords) {
    t_sectionProperties a = record(0, 2, 1e6);
    a.Sec_I1 = 3;
    a.Sec_I2 = 4;
    a.Sec_I12 = 9;
    a.Sec_J = 5;
    a.Sec_EIy = 100;
    a.Sec_EIz = 200;
    a.Sec_GJ = 300;
    a.Sec_ML = 1.5f;
    a.Sec_BarySection = {0.1f, 0.2f};
    a.Sec_Thickness = 0.002f;
    t_sectionProperties b = a;
    b.Sec_Height = 10;
    const t_vect2 dim{0.2f, 0.1f};
    // The dimensions go in as B's, A's, then those at height h. They are equal here, so the
    // scaling ratios are 1.
    const t_sectionProperties r = InterpolateSectionProperties(false, a, b, 5, 0, 10, dim, dim, dim);
    EXPECT_EQ(r.Sec_Height, 5.0f);
    EXPECT_FLOAT_EQ(r.Sec_Area, 2.0f);
    EXPECT_FLOAT_EQ(r.Sec_I1, 3.0f);
    EXPECT_FLOAT_EQ(r.Sec_J, 5.0f);
    // The 9 set in both records is not carried over: the result has 0.
    EXPECT_EQ(r.Sec_I12, 0.0f);
    EXPECT_DOUBLE_EQ(r.Sec_ES, 1e6);
    EXPECT_NEAR(r.Sec_EIy, 100.0, 1e-9);
    EXPECT_NEAR(r.Sec_GJ, 300.0, 1e-9);
    EXPECT_FLOAT_EQ(r.Sec_Thickness, 0.002f);
    EXPECT_FLOAT_EQ(r.Sec_BarySection[1], 0.2f);
}

TEST(SectionProperties, InterpolationScalesAndInterpolates) {
    t_sectionProperties a = record(0, 4, 1e6);
    a.Sec_EIy = 1000;
    a.Sec_EIz = 0.001; // not given: A's value is kept
    a.Sec_ML = 1;
    t_sectionProperties b = record(10, 2, 3e6);
    b.Sec_EIy = 2000;
    b.Sec_EIz = 500;
    b.Sec_ML = 3;
    b.Sec_Thickness = 0.003f; // A's is not given: -1
    const t_vect2 dimA{0.2f, 0.2f}, dimB{0.1f, 0.1f}, dimH{0.15f, 0.15f};
    const t_sectionProperties r = InterpolateSectionProperties(false, a, b, 2.5f, 0, 10, dimB, dimA, dimH);
    const double rA = 0.15 / 0.2, rB = 0.15 / 0.1;
    // The area is the plain mean of the two scaled areas, whatever the height: (4 * 0.5625 + 2 *
    // 2.25) / 2 = 3.375. ES and ML are weighted by height instead, with t = 2.5 / 10 = 0.25.
    EXPECT_NEAR(r.Sec_Area, (4 * rA * rA + 2 * rB * rB) / 2, 1e-5);
    EXPECT_DOUBLE_EQ(r.Sec_ES, 1.5e6);
    const auto iy = [](double w, double d) { return d * d * d * w / 12; };
    // What is interpolated is the inertia of the bounding rectangle divided by the stiffness, and
    // the result divides the inertia at h by it. With these numbers EIy is about 417.5, below both
    // 1000 and 2000.
    const double cA = iy(0.2, 0.2) / 1000, cB = iy(0.1, 0.1) / 2000;
    EXPECT_NEAR(r.Sec_EIy, iy(0.15, 0.15) / (cA + 0.25 * (cB - cA)), 1e-3);
    EXPECT_EQ(r.Sec_EIz, 0.001);
    EXPECT_FLOAT_EQ(r.Sec_ML, 1.5f);
    EXPECT_EQ(r.Sec_Thickness, -1.0f);

    // Outside the two records, or with the constant-section flag: one of them, at height h.
    EXPECT_EQ(InterpolateSectionProperties(true, a, b, 5, 0, 10, dimB, dimA, dimH).Sec_Area, 4.0f);
    // The bounds count as outside: at h = 10 the area is B's own 2, not scaled by the 2.25 that
    // dimH would give.
    const t_sectionProperties above = InterpolateSectionProperties(false, a, b, 10, 0, 10, dimB, dimA, dimH);
    EXPECT_EQ(above.Sec_Area, 2.0f);
    EXPECT_EQ(above.Sec_Height, 10.0f);
    EXPECT_EQ(InterpolateSectionProperties(false, a, b, 0, 0, 10, dimB, dimA, dimH).Sec_Area, 4.0f);
}

TEST(SectionProperties, DegenerateArgumentsStayFinite) {
    t_sectionProperties a = record(0, 4, 1e6);
    a.Sec_EIy = a.Sec_EIz = a.Sec_GJ = 1000;
    t_sectionProperties b = record(10, 2, 3e6);
    b.Sec_EIy = b.Sec_EIz = b.Sec_GJ = 2000;
    const t_vect2 zero{0, 0}, dim{0.1f, 0.1f};
    const auto finite = [](const t_sectionProperties& r) {
        return std::isfinite(r.Sec_Area) && std::isfinite(r.Sec_I1) && std::isfinite(r.Sec_I2) &&
               std::isfinite(r.Sec_J) && std::isfinite(r.Sec_ES) && std::isfinite(r.Sec_EIy) &&
               std::isfinite(r.Sec_EIz) && std::isfinite(r.Sec_GJ) && std::isfinite(r.Sec_ML);
    };
    // Equal argument heights: t is 0, so the stiffness is A's.
    const t_sectionProperties same = InterpolateSectionProperties(false, a, b, 5, 3, 3, dim, dim, dim);
    EXPECT_TRUE(finite(same));
    EXPECT_DOUBLE_EQ(same.Sec_ES, 1e6);
    // Zero dimensions: ratios of 1 and A's stiffnesses.
    const t_sectionProperties flat = InterpolateSectionProperties(false, a, b, 5, 0, 10, zero, zero, zero);
    EXPECT_TRUE(finite(flat));
    // With both ratios at 1 the area is the mean of 4 and 2.
    EXPECT_FLOAT_EQ(flat.Sec_Area, 3.0f);
    EXPECT_EQ(flat.Sec_EIy, 1000.0);
    // Here A's dimensions alone are zero, so a guard on B's or on those at h would not be enough.
    EXPECT_TRUE(finite(InterpolateSectionProperties(false, a, b, 5, 0, 10, dim, zero, dim)));
}

} // namespace
} // namespace tv
