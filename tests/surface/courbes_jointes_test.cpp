#include "support/float_matchers.h"

#include "foundation/vect_math.h"
#include "surface/courbes_jointes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

namespace tv {
namespace {

using test::NearVec;

// A curve given by a function of its parameter, counting its destructions.
class FnCurve : public t_courbe {
public:
    using Shape = std::function<t_vect3(double)>;
    explicit FnCurve(Shape p_shape, int* p_destroyed = nullptr)
        : t_courbe(p_shape(0.0), p_shape(1.0), {0, 0, 1}), f_shape(std::move(p_shape)),
          f_destroyed(p_destroyed) {}
    ~FnCurve() override {
        if (f_destroyed != nullptr)
            ++*f_destroyed;
    }
    t_vect3 Point_a(float t) const override { return f_shape(t); }

private:
    Shape f_shape;
    int* f_destroyed;
};

t_vect3 v3_courbes_jointes(double x, double y, double z) {
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

// x = t on the first part, y = 10 + t on the second: the point tells which part and where.
std::unique_ptr<FnCurve> first_part(int* d = nullptr) {
    return std::make_unique<FnCurve>([](double t) { return v3_courbes_jointes(t, 0, 0); }, d);
}
std::unique_ptr<FnCurve> second_part(int* d = nullptr) {
    return std::make_unique<FnCurve>([](double t) { return v3_courbes_jointes(0, 10 + t, 0); }, d);
}

OwnedOrBorrowed<t_courbe> lent(t_courbe* p_courbe) {
    return OwnedOrBorrowed<t_courbe>::Borrow(p_courbe);
}

TEST(CourbesJointes, PointSwitchesPartsAtTheSeparation) {
    struct Case {
        float separation, t;
        t_vect3 expected;
    };
    const Case cases[] = {
        {0.25f, 0.0f, {0, 0, 0}},
        {0.25f, 0.125f, {0.5f, 0, 0}},
        {0.25f, 0.25f, {0, 10, 0}},
        {0.25f, 0.625f, {0, 10.5f, 0}},
        {0.25f, 1.0f, {0, 11, 0}},
        // Separations a file may give: at or below 0 only the second part, at or above 1 only
        // the first, each read at t.
        {0.0f, 0.5f, {0, 10.5f, 0}},
        {-1.0f, 0.5f, {0, 10.5f, 0}},
        {1.0f, 1.0f, {1, 0, 0}},
        {2.0f, 0.5f, {0.5f, 0, 0}},
    };
    for (const Case& c : cases) {
        T_CourbesJointes j;
        j.RemplirAvec(first_part(), second_part(), c.separation);
        EXPECT_THAT(j.Point_a(c.t), NearVec(c.expected, 1e-6)) << c.separation << " " << c.t;
    }
}

TEST(CourbesJointes, OnePartIsReadAtTAndNoneGivesTheOrigin) {
    T_CourbesJointes empty;
    EXPECT_THAT(empty.Point_a(0.3f), NearVec(t_vect3{0, 0, 0}, 0));
    EXPECT_FLOAT_EQ(empty.GettempsSeparation(), 0.5f);
    EXPECT_TRUE(empty.GetfreeCourbe1OnDestroy());
    T_CourbesJointes a;
    a.RemplirAvec(first_part(), {}, 0.5f);
    EXPECT_THAT(a.Point_a(0.75f), NearVec(v3_courbes_jointes(0.75, 0, 0), 1e-6));
    T_CourbesJointes b;
    b.RemplirAvec({}, second_part(), 0.5f);
    EXPECT_THAT(b.Point_a(0.75f), NearVec(v3_courbes_jointes(0, 10.75, 0), 1e-6));
}

TEST(CourbesJointes, FreesOnlyTheOwnedPartsWhenRefilledAndDestroyed) {
    int owned = 0;
    int borrowed = 0;
    FnCurve kept([](double t) { return v3_courbes_jointes(t, 0, 0); }, &borrowed);
    {
        T_CourbesJointes j;
        j.RemplirAvec(first_part(&owned), lent(&kept), 0.5f);
        EXPECT_TRUE(j.GetfreeCourbe1OnDestroy());
        EXPECT_FALSE(j.GetfreeCourbe2OnDestroy());
        j.RemplirAvec(second_part(&owned), lent(&kept), 0.5f);
        EXPECT_EQ(owned, 1);
        EXPECT_EQ(borrowed, 0);
        // A part it owns, given again (lent), stays alive and owned.
        t_courbe* again = j.Getcourbe1();
        j.RemplirAvec(lent(again), {}, 0.5f);
        EXPECT_EQ(owned, 1);
        EXPECT_TRUE(j.GetfreeCourbe1OnDestroy());
        EXPECT_THAT(j.Point_a(0.5f), NearVec(v3_courbes_jointes(0, 10.5, 0), 1e-6));
    }
    EXPECT_EQ(owned, 2);
    EXPECT_EQ(borrowed, 0);
}

TEST(MaxDistanceFromChord, LargestSampledDistanceFromTheEndsChord) {
    constexpr double pi = std::numbers::pi;
    // A straight line; a half circle of radius 2 over its diameter (deepest at t = 1/2, sampled);
    // a full circle of radius 1 whose ends coincide: measured from that end point, 2 at t = 1/2.
    FnCurve line([](double t) { return v3_courbes_jointes(3 * t, 1 + t, -t); });
    FnCurve half([=](double t) { return v3_courbes_jointes(2 * std::cos(pi * t), 2 * std::sin(pi * t), 0); });
    FnCurve full([=](double t) { return v3_courbes_jointes(std::cos(2 * pi * t), std::sin(2 * pi * t), 0); });
    EXPECT_NEAR(MaxDistanceFromChord(line), 0.0f, 1e-5);
    EXPECT_NEAR(MaxDistanceFromChord(half), 2.0f, 1e-5);
    EXPECT_NEAR(MaxDistanceFromChord(full), 2.0f, 1e-5);
}

} // namespace
} // namespace tv
