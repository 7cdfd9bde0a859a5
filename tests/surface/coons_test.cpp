/*
 * Checks single Coons patches and the surfaces assembled from them against shapes with known
 * points: straight borders, flat rectangles and cylinders. The curve makers return raw pointers, a
 * definition takes ownership of them, and a surface pointed at that definition turns each cell
 * between two profiles and two verticals into a patch. Patches refer to the definition's curves
 * rather than holding their own, so the definition has to be filled before the build and has to
 * outlive the surface. Patches are numbered row by row from the foot, and expected values are
 * worked out from that numbering.
 */
#include "curves/courbe.h"
#include "foundation/vect_math.h"
#include "surface/definition_surface.h"
#include "surface/patch_coons.h"
#include "surface/surface_coons.h"

#include "support/recording_notifier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <set>
#include <stdexcept>
#include <vector>

namespace tv {
namespace {

constexpr double kPi = std::numbers::pi;

// The casts are required: a braced return from double to float is a narrowing conversion and would
// not compile.
t_vect3 v3(double x, double y, double z) {
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

// A curve whose points are given exactly by a function of the parameter.
class ExactCurve : public t_courbe {
public:
    using Shape = std::function<t_vect3(double)>;
    // The base class is initialised before f_shape, so p_shape is still intact when the end points
    // are taken from it and is moved from only afterwards.
    explicit ExactCurve(Shape p_shape)
        : t_courbe(p_shape(0.0), p_shape(1.0), {0, 0, 1}), f_shape(std::move(p_shape)) {}
    t_vect3 Point_a(float t) const override { return f_shape(t); }

private:
    Shape f_shape;
};

using Reparam = std::function<double(double)>;
// With this one, the parameter equals the share of the length already covered.
const Reparam kEven = [](double u) { return u; };

// The segment from A to B, reached at f(u) of its length.
ExactCurve* segment(t_vect3 A, t_vect3 B, Reparam f = kEven) {
    // The caller must take ownership of the result. The lambda captures by value because the curve
    // lives on after A, B and f have gone.
    return new ExactCurve([=](double u) {
        const double k = f(u);
        return v3(A[0] + k * (B[0] - A[0]), A[1] + k * (B[1] - A[1]), A[2] + k * (B[2] - A[2]));
    });
}

// The arc of radius r around the y axis at height y, from angle a0 to a1 (x = r cos, z = r sin).
ExactCurve* arc(double r, double y, double a0, double a1) {
    // The angle grows linearly with u, so equal parameter steps are equal steps in arc length.
    return new ExactCurve([=](double u) {
        const double a = a0 + u * (a1 - a0);
        return v3(r * std::cos(a), y, r * std::sin(a));
    });
}

// A definition that owns its curves.
struct Definition {
    // Insertion order gives the curves their indices, so profiles go in from the foot up and
    // verticals from the luff to the leech.
    t_definition_surface_coons def;
    // Wraps the raw pointer at once, so a given curve may be handed over a single time.
    void horiz(ExactCurve* c) { def.Ajouter_element_horiz(std::unique_ptr<ExactCurve>(c)); }
    void vert(ExactCurve* c) { def.Ajouter_element_vert(std::unique_ptr<ExactCurve>(c)); }
};

// The flat rectangle [0, w] x [0, h] in z = 0: nH profiles at even heights, nV straight
// verticals at even abscissae, the verticals parametrised by f.
void rectangle(Definition& d, int nH, int nV, double w, double h, Reparam f = kEven) {
    // Dividing by nH - 1 puts the first and last profile exactly on the edges and needs at least
    // two of them. With nH = 3 and h = 2 the heights are 0, 1 and 2.
    for (int j = 0; j < nH; ++j)
        d.horiz(segment(v3(0, h * j / (nH - 1), 0), v3(w, h * j / (nH - 1), 0)));
    for (int i = 0; i < nV; ++i)
        d.vert(segment(v3(w * i / (nV - 1), 0, 0), v3(w * i / (nV - 1), h, 0), f));
}

// Equal arcs stacked in y with straight verticals: a piece of the cylinder of radius r.
void cylinder(Definition& d, int nH, int nV, double r, double h, double a0, double a1) {
    // Profiles and verticals have to meet: vertical i stands at the angle that each arc reaches at
    // parameter i / (nV - 1).
    for (int j = 0; j < nH; ++j)
        d.horiz(arc(r, h * j / (nH - 1), a0, a1));
    for (int i = 0; i < nV; ++i) {
        const double a = a0 + (a1 - a0) * i / (nV - 1);
        d.vert(segment(v3(r * std::cos(a), 0, r * std::sin(a)), v3(r * std::cos(a), h, r * std::sin(a))));
    }
}

// The tolerance applies to each component on its own, not to the distance between the points.
void expect_near(t_vect3 a, t_vect3 b, float tol, const std::string& what = "") {
    for (size_t k = 0; k < 3; ++k)
        EXPECT_NEAR(a[k], b[k], tol) << what << " component " << k;
}

bool finite_coons(t_vect3 p) {
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

// A patch over a straight vertical border 0..1 on the left parametrised by f.
struct WeightedPatch {
    // Both curves are declared before the patch, which keeps plain pointers to them, so the patch
    // is destroyed first.
    std::unique_ptr<ExactCurve> left;
    std::unique_ptr<ExactCurve> other;
    t_patch_coons patch;
    // The same horizontal segment serves as the other three borders, because S reads nothing but
    // the left border's values. sDebut and sFin bound the stretch of the left curve that the patch
    // uses.
    WeightedPatch(int32_t mode, Reparam f, float sDebut = 0.0f, float sFin = 1.0f)
        : left(segment(v3(0, 0, 0), v3(0, 1, 0), std::move(f))), other(segment(v3(0, 0, 0), v3(1, 0, 0))),
          patch(0, mode) {
        patch.setCourbes(left.get(), other.get(), other.get(), other.get());
        patch.setBorne(0, 1, 0, 1, sDebut, sFin, 0, 1);
    }
    float S(double x) const {
        // Feeds the patch's own left start, scale and coefficients back in, giving the curve
        // parameter for a position x between 0 and 1 along the patch.
        return patch.CalcSModif(x, patch.f_sDebutGauche, patch.f_coefSGauche, patch.f_puissanceSGauche,
                                patch.f_puissanceSGauche2, 0.0f);
    }
};

TEST(PatchCoons, WeightingCoefficientsFollowTheArcLengthOfTheBorder) {
    // Here r is the share of the border's length covered at u = 0.5: 0.8 * 0.25 + 0.2 * 0.5 = 0.3.
    const Reparam parabola = [](double u) { return 0.8 * u * u + 0.2 * u; }; // r = 0.3
    const Reparam square = [](double u) { return u * u; };                   // r = 0.25
    const Reparam early = [](double u) { return std::min(2 * u, 1.0); };     // r = 1
    const Reparam late = [](double u) { return std::max(0.0, 2 * u - 1); };  // r = 0
    struct Case {
        const char* name;
        int32_t mode;
        Reparam f;
        // In mode 1, A u^2 + B u passes through r at u = 0.5 and 1 at u = 1, so A = 2 - 4r and B =
        // 1 - A; r = 0.3 gives 0.8 and 0.2. Mode 2 has half that A. The power form has u = x^A
        // with r^A = 0.5, so r = 0.25 gives A = 0.5; at r = 0 or 1 no such exponent exists and A
        // is 1.
        float A, B;
        // For r = 0.3 in mode 1, x = 0.5 means solving 0.8 u^2 + 0.2 u = 0.5, which gives u =
        // 0.6754. Mode -1 still has its coefficients computed, but x comes back unchanged.
        double x, u; // CalcSModif(x) = u
    };
    const Case cases[] = {
        {"even, mode 1", 1, kEven, 0.0f, 1.0f, 0.3, 0.3},
        {"r = 0.3, mode 1", 1, parabola, 0.8f, 0.2f, 0.5, (std::sqrt(0.640625) - 0.125)},
        {"r = 0.3, mode 2", 2, parabola, 0.4f, 0.6f, 0.0, 0.0},
        {"r = 0.25, power", 0, square, 0.5f, 0.0f, 0.25, 0.5},
        {"r = 0.25, mode 3", 3, square, 0.5f, 0.0f, 0.25, 0.5},
        {"r = 1, power", 0, early, 1.0f, 0.0f, 0.4, 0.4},
        {"r = 0, power", 0, late, 1.0f, 0.0f, 0.4, 0.4},
        {"no weighting", -1, square, 0.5f, 0.0f, 0.25, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WeightedPatch w(c.mode, c.f);
        EXPECT_NEAR(w.patch.f_puissanceSGauche, c.A, 1e-5f);
        EXPECT_NEAR(w.patch.f_puissanceSGauche2, c.B, 1e-5f);
        // The x values lie away from 0 and 1 wherever the weighting shows, since both ends stay
        // fixed whatever the coefficients are.
        EXPECT_NEAR(w.S(c.x), c.u, 1e-5);
    }
    // In mode 1 a border parametrised by the parabola itself is walked evenly in length.
    WeightedPatch w(1, parabola);
    // S is the inverse of the parabola here, so applying one after the other must return x.
    for (double x : {0.0, 0.1, 0.37, 0.5, 0.9, 1.0})
        EXPECT_NEAR(parabola(w.S(x)), x, 1e-5) << x;
    // The weighted parameter is scaled into the border's own range.
    WeightedPatch ranged(-1, kEven, 0.2f, 0.6f);
    // Half of the way from 0.2 to 0.6 is 0.2 + 0.5 * 0.4 = 0.4.
    EXPECT_NEAR(ranged.S(0.5), 0.4f, 1e-6f);
    // A border with no range keeps the defaults.
    WeightedPatch flat(1, parabola, 0.5f, 0.5f);
    // An empty range has no length to take a share of. A = 0 and B = 1 turn the parabola into the
    // identity.
    EXPECT_EQ(flat.patch.f_puissanceSGauche, 0.0f);
    EXPECT_EQ(flat.patch.f_puissanceSGauche2, 1.0f);
}

TEST(PatchCoons, ArcLengthMidpointAHairPastTheMiddleStaysLinear) {
    // r a few float steps above 0.5: A is tiny and the inverse parabola must not fall apart.
    WeightedPatch w(1, [](double u) { return u + 4e-7 * u * (1 - u); });
    // At u = 0.5 the curve is at 0.5 + 1e-7, so A = 2 - 4r is about -4e-7 and B = 1 - A lies just
    // above 1. The plain quadratic root would divide a difference of nearly equal numbers by 2A,
    // and rounding would swamp the result.
    EXPECT_LT(w.patch.f_puissanceSGauche, 0.0f);
    EXPECT_GT(w.patch.f_puissanceSGauche2, 1.0f);
    for (int k = 0; k <= 20; ++k)
        EXPECT_NEAR(w.S(k / 20.0), k / 20.0, 1e-5) << k;
}

TEST(PatchCoons, CopySharesTheCurvesAndKeepsTheCoefficients) {
    // r = 0.25 in mode 1 gives A = 1 and B = 0, the reverse of the defaults, so a copy that lost
    // its coefficients would show.
    WeightedPatch w(1, [](double u) { return u * u; });
    auto copy = w.patch.copie();
    auto* c = dynamic_cast<t_patch_coons*>(copy.get());
    ASSERT_NE(c, nullptr);
    // Equal addresses mean that the curves are not cloned, so their owner must outlive the copy as
    // well as the original.
    EXPECT_EQ(c->f_courbe_gauche, w.left.get());
    EXPECT_EQ(c->f_courbe_haut, w.other.get());
    EXPECT_EQ(c->f_puissanceSGauche, w.patch.f_puissanceSGauche);
    EXPECT_EQ(c->x01, w.patch.x01);
    EXPECT_EQ(c->f_modePonderation, 1);
    // A patch that was never given curves must report it by an exception when a point is asked
    // for.
    t_patch_coons bare(3, 1);
    EXPECT_THROW((void)bare.Surface(0.5L, 0.5L), std::logic_error);
}

// A built surface over a definition.
struct Built {
    // Declared before the surface so that it is destroyed after it. The surface keeps the address
    // of d.def, so a Built is filled in place rather than copied.
    Definition d;
    t_surface_coons surface;
    Built() { surface.SetDefinition_surface(&d.def); }
    // The index is not checked here, which is why tests assert the patch count before they use it.
    t_patch_coons& patch(int32_t i) { return *surface.GetPatchCoons(i); }
};

TEST(SurfaceCoons, NewSurfaceValues) {
    t_surface_coons s;
    EXPECT_EQ(s.f_n, 50);
    EXPECT_EQ(s.f_ns, 10);
    EXPECT_EQ(s.f_nt, 10);
    EXPECT_EQ(s.f_currentIdPatch, -1);
    // The patch list exists from construction, although empty, so the count can be asked before
    // any build.
    ASSERT_NE(s.f_patch_liste, nullptr);
    EXPECT_EQ(s.GetNbPatchs(), 0);
    EXPECT_FALSE(s.f_surface_is_OK);
    EXPECT_EQ(s.f_repartitionHorizontale, nullptr);
    EXPECT_FALSE(s.f_repartitionIsOk);
}

TEST(SurfaceCoons, FlatRectangleGridIsTheBilinearMapRowByRow) {
    Built b;
    // Three profiles and four verticals leave 2 rows of 3 cells, each 1 x 1.
    rectangle(b.d, 3, 4, 3.0, 2.0);
    b.surface.BuildSurface();
    // An assertion that stops the test, since the lines below index patches up to 5.
    ASSERT_EQ(b.surface.GetNbPatchs(), 6);
    EXPECT_EQ(b.surface.f_nbPatchHorizontaux, 3);
    EXPECT_EQ(b.surface.f_nbPatchVerticaux, 2);
    EXPECT_TRUE(b.surface.f_surface_is_OK);
    EXPECT_TRUE(b.surface.f_surface_basic_for_display_is_OK);
    expect_near(b.surface.f_AmMoule, v3(0, 0, 0), 1e-6f);
    expect_near(b.surface.f_CoMoule, v3(3, 2, 0), 1e-6f);

    // Patch 4 is row 1, column 1 (4 = 1 * 3 + 1), so it lies between profiles 1 and 2 and between
    // verticals 1 and 2.
    t_patch_coons& p4 = b.patch(4);
    EXPECT_EQ(p4.f_courbe_bas, b.d.def.get_valeurHoriz(1));
    EXPECT_EQ(p4.f_courbe_haut, b.d.def.get_valeurHoriz(2));
    EXPECT_EQ(p4.f_courbe_gauche, b.d.def.get_valeurVert(1));
    EXPECT_EQ(p4.f_courbe_droite, b.d.def.get_valeurVert(2));
    // The bounds are parameters on the whole curves: column 1 of 3 runs from 1/3 to 2/3 of a
    // profile, and row 1 of 2 covers the upper half of a vertical.
    EXPECT_FLOAT_EQ(p4.f_tDebutBas, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(p4.f_tFinHaut, 2.0f / 3.0f);
    EXPECT_NEAR(p4.f_sDebutGauche, 0.5f, 1e-6f);
    EXPECT_NEAR(p4.f_sFinDroite, 1.0f, 1e-6f);
    // A vertical parametrised by u^2 reaches half its height at u = sqrt(1/2).
    const std::unique_ptr<ExactCurve> uneven(
        segment(v3(0, 0, 0), v3(0, 2, 0), [](double u) { return u * u; }));
    // The given point is 0.3 off the curve and its nearest point is at height 1, so 2 u^2 = 1.
    EXPECT_NEAR(t_surface_coons::parametreLePlusProche(*uneven, v3(0.3, 1, 0)), std::sqrt(0.5), 1e-4);

    for (int32_t k = 0; k < 6; ++k) {
        t_patch_coons& p = b.patch(k);
        EXPECT_EQ(p.f_id, k);
        // For k = 4 this gives x0 = 1 and y0 = (4 - 1) / 3 = 1.
        const double x0 = k % 3, y0 = (k - k % 3) / 3.0;
        // Cells are one unit wide and high, so s adds directly to the height and t to the
        // abscissa.
        for (double s : {0.0, 0.3, 1.0})
            for (double t : {0.0, 0.6, 1.0})
                expect_near(p.Surface(s, t), v3(x0 + t, y0 + s, 0), 1e-5f, "patch " + std::to_string(k));
        expect_near(p.Surface(0, 0), p.x00, 1e-6f);
        expect_near(p.Surface(1, 1), p.x11, 1e-6f);
        for (const t_vect3& v : p.f_vertex)
            EXPECT_NEAR(v[2], 0.0f, 1e-6f);
        EXPECT_FALSE(p.f_triangles.empty());
    }
    // A point in profile parameter: t = 0.5 of the whole profile lies in the middle column.
    expect_near(b.patch(1).surfaceSansChangement_t_de_Repere(0.5L, 0.5L), v3(1.5, 0.5, 0), 1e-5f);
    // Patch 5 is row 1, column 2. The parameters are local to the patch, so its middle is at 2 +
    // 0.5 and 1 + 0.5.
    expect_near(b.surface.Coord3D(5, 0.5f, 0.5f), v3(2.5, 1.5, 0), 1e-5f);
}

TEST(SurfaceCoons, PatchOutlines) {
    Built b;
    rectangle(b.d, 2, 2, 1.0, 1.0);
    b.surface.BuildSurface();
    t_patch_coons& p = b.patch(0);
    const t_polygone_3d& coins = p.GetCoinsContour();
    ASSERT_EQ(coins.GetCount(), 9);
    // Starts at the lower left corner and goes up the left side, along the top, down the right and
    // back along the foot. Four corners, four side midpoints and the repeated start make 9 points.
    const t_vect3 expected[9] = {v3(0, 0, 0),  v3(0, .5, 0), v3(0, 1, 0),  v3(.5, 1, 0), v3(1, 1, 0),
                                 v3(1, .5, 0), v3(1, 0, 0),  v3(.5, 0, 0), v3(0, 0, 0)};
    for (int32_t i = 0; i < 9; ++i)
        expect_near(coins.Items(i), expected[i], 1e-6f, "corner outline point " + std::to_string(i));
    // All four margins: a 17 x 17 grid whose boundary has 2 x (17 + 17) - 3 points, closed.
    const t_polygone_3d& contour = p.GetContour();
    // Each side has 15 own points plus one margin at either end. The boundary has 4 * 16 = 64
    // distinct points, and repeating the first one to close it makes 65.
    ASSERT_EQ(contour.GetCount(), 2 * (17 + 17) - 3);
    // GetPoint takes row, then column. This outline follows the foot first and then the right
    // side, the opposite way round to the corner outline above.
    EXPECT_EQ(contour.Items(0), p.GetPoint(0, 0));
    EXPECT_EQ(contour.Items(16), p.GetPoint(0, 16));
    EXPECT_EQ(contour.Items(32), p.GetPoint(16, 16));
    EXPECT_EQ(contour.Items(contour.GetCount() - 1), p.GetPoint(0, 0));
}

TEST(SurfaceCoons, CylinderPointsAndNormals) {
    Built b;
    // From -60 to 60 degrees: half the radial normals point to negative z.
    cylinder(b.d, 3, 4, 2.0, 3.0, -kPi / 3, kPi / 3);
    b.surface.BuildSurface();
    ASSERT_EQ(b.surface.GetNbPatchs(), 6);
    for (int32_t k = 0; k < 6; ++k) {
        const t_patch_coons& p = b.patch(k);
        // A margin at the foot or on the left shifts the patch's own 15 x 15 points by one row or
        // column. Margin points are left out, because a margin extends beyond the surface and may
        // leave the cylinder.
        const int32_t a = p.f_infoRecouvrementBas.appliquer_recouvrement ? 1 : 0;
        const int32_t c0 = p.f_infoRecouvrementGauche.appliquer_recouvrement ? 1 : 0;
        for (int32_t i = 0; i < 15; ++i)
            for (int32_t j = 0; j < 15; ++j) {
                const t_vect3 P = p.GetPoint(i + a, j + c0);
                EXPECT_NEAR(std::hypot(P[0], P[2]), 2.0, 1e-5) << "patch " << k << " point " << i << "," << j;
            }
        for (double s : {0.0, 0.4, 0.9})
            for (double t : {0.1, 0.5, 1.0}) {
                const t_vect3 n = p.calculNormale(s, t);
                const t_vect3 P = p.Surface(s, t);
                // Normals are turned towards positive z, so at negative angles they point to the
                // axis instead of away from it.
                EXPECT_GE(n[2], 0.0f);
                // The absolute value accepts either direction. With radius 2, the quotient reaches
                // 1 only if a unit normal is parallel to the radius.
                EXPECT_NEAR(std::fabs(n[0] * P[0] + n[2] * P[2]) / 2.0, 1.0, 1e-3) << "normal not radial";
                EXPECT_NEAR(n[1], 0.0f, 1e-3f);
            }
    }
    // Every link across patch borders joins triangles that share their edge.
    for (int32_t k = 0; k < 6; ++k)
        for (const t_triangleSurface& t : b.patch(k).f_triangles)
            for (size_t e = 0; e < 3; ++e)
                if (const t_triangleSurface* n = t.neighbours[e]; n != nullptr && n->idPatch != t.idPatch) {
                    // Neighbour e lies across the edge from vertex e to vertex e + 1, and linked
                    // triangles use the same number e for their shared edge. Sets of point values
                    // are compared because the two may run along the edge in opposite directions
                    // and each patch has its own vertices.
                    const std::set<t_vect3> mine{*t.vertex[e], *t.vertex[(e + 1) % 3]};
                    const std::set<t_vect3> theirs{*n->vertex[e], *n->vertex[(e + 1) % 3]};
                    EXPECT_EQ(mine, theirs);
                }
}

TEST(SurfaceCoons, EdgeMarginsFromValuesFactorsAndPennant) {
    struct Case {
        const char* name;
        double headWidth;
        // A factor of -1 leaves the margin as computed. Otherwise the factor times the edge length
        // is used if it is the larger: 0.1 * 4 = 0.4 replaces a foot margin of 0.2, but 0.01 * 4 =
        // 0.04 does not.
        float pennant, footFactor, headFactor, luffFactor, tetiere;
        // The foot margin is 5 % of the foot, 0.05 * 4 = 0.2. The head margin is 0.05 limited by
        // the chord, so a chord of 0.005 gives 0.005 and no chord gives the floor of 0.0001. A
        // pennant is added on top, 0.05 + 0.002, and a head value of its own replaces the result.
        float foot, head, luffFixed;
        bool sameTgte, sameDir;
    };
    // Foot 4 long, luff 3 long, head chord as given; the fixed luff value is 0.01.
    const Case cases[] = {
        {"head chord 0.2", 0.2, 0, -1, -1, -1, 0, 0.2f, 0.05f, 0.01f, false, false},
        {"short head", 0.005, 0, -1, -1, -1, 0, 0.2f, 0.005f, 0.01f, true, false},
        {"pennant", 0.2, 0.002f, -1, -1, -1, 0, 0.2f, 0.052f, 0.01f, true, true},
        {"no head at all", 0.0, 0, -1, -1, -1, 0, 0.2f, 0.0001f, 0.01f, true, false},
        {"head value wins", 0.2, 0, -1, -1, -1, 0.3f, 0.2f, 0.3f, 0.01f, false, false},
        {"factors", 0.2, 0, 0.1f, 0.5f, 0.02f, 0, 0.4f, 0.1f, 0.06f, false, false},
        {"factors below the own margins", 0.2, 0, 0.01f, 0.1f, 1e-7f, 0, 0.2f, 0.05f, 0.01f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new surface for each case, so that no factor or pennant carries over from the one
        // before.
        Built b;
        b.d.horiz(segment(v3(0, 0, 0), v3(4, 0, 0)));
        b.d.horiz(segment(v3(0, 3, 0), v3(c.headWidth, 3, 0)));
        b.d.vert(segment(v3(0, 0, 0), v3(0, 3, 0)));
        // With a head width of 0 the head profile shrinks to a point where both verticals meet.
        b.d.vert(segment(v3(4, 0, 0), v3(c.headWidth, 3, 0)));
        b.d.def.f_ValeurRecouvrementGuindantFixe = 0.01f;
        b.d.def.f_ValeurRecouvrementTetiere = c.tetiere;
        b.d.def.f_ValeurRecouvrementChute = 0.07f;
        b.surface.SetHeadPennantLength(c.pennant);
        b.surface.SetRecouvrementMaillageBordure(c.footFactor);
        b.surface.SetRecouvrementMaillageTetiere(c.headFactor);
        b.surface.SetRecouvrementMaillageGuindant(c.luffFactor);
        // The margins are worked out from the definition and the settings alone; no patches have
        // been built at this point.
        const MargesBordsCoons m = b.surface.MargesBords(b.d.def);
        EXPECT_NEAR(m.foot, c.foot, 1e-6f);
        EXPECT_NEAR(m.head, c.head, 1e-6f);
        EXPECT_NEAR(m.luffFixed, c.luffFixed, 1e-6f);
        EXPECT_NEAR(m.leech, 0.07f, 1e-7f);
        EXPECT_EQ(m.useSameTgte, c.sameTgte);
        EXPECT_EQ(m.useSameDir, c.sameDir);
        // The luff tangent has unit length although the luff is 3 long, whereas the head chord
        // keeps its real length.
        expect_near(m.luffTangent, v3(0, 1, 0), 1e-6f);
        expect_near(m.headChord, v3(c.headWidth, 0, 0), 1e-6f);
    }
}

// The distance from grid point (r, c) to (r2, c2).
float gap(const t_patch& p, int32_t r, int32_t c, int32_t r2, int32_t c2) {
    return vect3_distance(p.GetPoint(r, c), p.GetPoint(r2, c2));
}

TEST(SurfaceCoons, MeshMarginsOnTheCylinderAndStitching) {
    Built b;
    // Four profiles and three verticals give 3 rows of 2 patches, so there is one row without foot
    // or head margin.
    cylinder(b.d, 4, 3, 2.0, 3.0, 0.2, 1.4);
    // The fixed part is added in full at each height, while the variable part is scaled along the
    // luff.
    b.d.def.f_ValeurRecouvrementGuindantFixe = 0.02f;
    b.d.def.f_ValeurRecouvrementGuindantVariable = 0.1f;
    b.d.def.f_ValeurRecouvrementChute = 0.04f;
    b.surface.BuildSurface();
    const int32_t perRow = 2, rows = 3;
    ASSERT_EQ(b.surface.GetNbPatchs(), perRow * rows);
    // The chord of an arc is 2 r sin(angle / 2). The arc spans 1.2 radians, so this is 4 sin 0.6,
    // about 2.26, and the foot margin is 5 % of it, about 0.113.
    const float chord = 2.0f * 2.0f * std::sin(0.6f);
    for (int32_t j = 0; j < rows; ++j)
        for (int32_t i = 0; i < perRow; ++i) {
            SCOPED_TRACE("patch " + std::to_string(j * perRow + i));
            const t_patch_coons& p = b.patch(j * perRow + i);
            // Margins belong to the outer edges of the whole surface; edges between two patches
            // get none.
            EXPECT_EQ(p.f_infoRecouvrementBas.appliquer_recouvrement, j == 0);
            EXPECT_EQ(p.f_infoRecouvrementHaut.appliquer_recouvrement, j == rows - 1);
            EXPECT_EQ(p.f_infoRecouvrementGauche.appliquer_recouvrement, i == 0);
            EXPECT_EQ(p.f_infoRecouvrementDroite.appliquer_recouvrement, i == perRow - 1);
            const int32_t a = j == 0 ? 1 : 0, c0 = i == 0 ? 1 : 0;
            // The grid size depends on which margins the patch has, so the last row and column are
            // read from the patch.
            const int32_t top = p.f_tailleMaillageForS - 1, right = p.f_tailleMaillageForT - 1;
            if (j == 0) {
                EXPECT_NEAR(p.f_infoRecouvrementBas.valeur_recouvrement, 0.05f * chord, 1e-5f);
                // Leaves out the first and last own columns, next to the corners and the stitched
                // borders.
                for (int32_t c = c0 + 1; c < c0 + 14; ++c)
                    EXPECT_NEAR(gap(p, 0, c, 1, c), 0.05f * chord, 1e-5f) << "foot column " << c;
            }
            if (j == rows - 1) {
                EXPECT_NEAR(p.f_infoRecouvrementHaut.valeur_recouvrement, 0.05f, 1e-6f);
                for (int32_t c = c0 + 1; c < c0 + 14; ++c)
                    EXPECT_NEAR(gap(p, top, c, top - 1, c), 0.05f, 1e-5f) << "head column " << c;
            }
            // Rows of a patch: luff parameters j/3 to (j + 1)/3, middle m, w = |0.5 - m| / 0.5.
            const float w = std::fabs(0.5f - (static_cast<float>(j) + 0.5f) / 3.0f) / 0.5f;
            // The bottom row has m = 1/6 and w = 2/3, so side = 0.25 + 0.75 / 3 = 0.5; the top row
            // is the same by symmetry. The middle row has w = 0 and side = 1. The luff margin is
            // therefore 0.07, 0.12 and 0.07.
            const float side = 0.25f + 0.75f * (1 - w);
            // Stays clear of the end rows, whose margin points are moved when neighbouring patches
            // are stitched.
            for (int32_t r = a + 2; r < a + 12; ++r) {
                if (i == 0) {
                    EXPECT_NEAR(gap(p, r, 0, r, 1), side * 0.1f + 0.02f, 1e-4f) << "luff row " << r;
                }
                if (i == perRow - 1) {
                    // The leech has no fixed part: 0.02 in the outer rows and 0.04 in the middle
                    // one.
                    EXPECT_NEAR(gap(p, r, right, r, right - 1), side * 0.04f, 1e-4f) << "leech row " << r;
                }
            }
        }
    // Stitched margin columns: the same point in both rows; at the leech the mean of the points
    // one row inside each patch.
    for (int32_t j = 1; j < rows; ++j) {
        const t_patch_coons& lowL = b.patch((j - 1) * perRow);
        const t_patch_coons& upL = b.patch(j * perRow);
        // Exact equality on purpose: any difference, however small, would open a crack between the
        // two rows.
        EXPECT_EQ(lowL.GetPoint(lowL.f_tailleMaillageForS - 1, 0), upL.GetPoint(0, 0));
        const t_patch_coons& lowR = b.patch((j - 1) * perRow + perRow - 1);
        const t_patch_coons& upR = b.patch(j * perRow + perRow - 1);
        const int32_t cl = lowR.f_tailleMaillageForT - 1, cu = upR.f_tailleMaillageForT - 1;
        EXPECT_EQ(lowR.GetPoint(lowR.f_tailleMaillageForS - 1, cl), upR.GetPoint(0, cu));
        expect_near(upR.GetPoint(0, cu),
                    vect3_middle(lowR.GetPoint(lowR.f_tailleMaillageForS - 2, cl), upR.GetPoint(1, cu)),
                    1e-6f);
    }
    // Along the head margin row the second patch starts where the first ends.
    const t_patch_coons& h0 = b.patch((rows - 1) * perRow);
    // This patch has no left margin, so its column 0 is the border it shares with the first patch.
    const t_patch_coons& h1 = b.patch((rows - 1) * perRow + 1);
    EXPECT_EQ(h1.GetPoint(h1.f_tailleMaillageForS - 1, 0),
              h0.GetPoint(h0.f_tailleMaillageForS - 1, h0.f_tailleMaillageForT - 1));
}

TEST(SurfaceCoons, VerticalsAndHorizontalsOnTheFlatRectangle) {
    Built b;
    rectangle(b.d, 3, 4, 3.0, 2.0);
    // Passed by reference: the column search starts from this value and leaves the column it found
    // in it.
    int32_t col = 0;
    t_liste_vect3 normals;
    auto v = b.surface.calculerUneVerticale(150, 0.5f, col, &normals);
    // BuildSurface was not called, so the request itself had the surface built.
    EXPECT_TRUE(b.surface.f_surface_is_OK);
    ASSERT_EQ(v->GetCount(), 151);
    ASSERT_EQ(normals.GetCount(), 151);
    // The parameter 0.5 lies between 1/3 and 2/3, the range of the middle column.
    EXPECT_EQ(col, 1);
    // Height 1 appears once, as point 75 and the start of the second row, so the border between
    // the rows is not doubled.
    for (int32_t k = 0; k < 151; ++k) {
        // 75 points per row, then the head point.
        const double y = k < 75 ? k * 2.0 / 150 : (k < 150 ? 1.0 + (k - 75) * 2.0 / 150 : 2.0);
        expect_near(v->Items(k), v3(1.5, y, 0), 1e-4f, "point " + std::to_string(k));
        EXPECT_NEAR(std::fabs(normals.Items(k)[2]), 1.0f, 1e-4f);
    }
    // The search goes on from the column it stopped at.
    auto later = b.surface.calculerUneVerticale(10, 0.9f, col, nullptr);
    // The parameter 0.9 is past 2/3, so the search moved on from column 1 to the last one.
    EXPECT_EQ(col, 2);
    expect_near(later->Items(0), v3(2.7, 0, 0), 1e-5f);

    int32_t row = 0;
    auto h = b.surface.calculerUneHorizontale(30, 0.75f, row);
    // What comes back is the index of the row's first patch, 1 * 3, and not the row number.
    EXPECT_EQ(row, 3);
    ASSERT_EQ(h->GetCount(), 31);
    for (int32_t k = 0; k < 31; ++k)
        expect_near(h->Items(k), v3(k * 0.1, 1.5, 0), 1e-4f, "point " + std::to_string(k));
}

TEST(SurfaceCoons, SurfaceLinesWithArgumentsOutsideTheirRangeEndWithFinitePoints) {
    Built b;
    rectangle(b.d, 3, 4, 3.0, 2.0);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float t;
        int32_t count;
        float x;
    };
    // Parameters beyond an end stop at that edge, at x = 3 or x = 0, and NaN ends at the leech. A
    // negative count must still give at least one point.
    for (const Case& c :
         {Case{1.5f, 20, 3.0f}, Case{-0.2f, 20, 0.0f}, Case{nan, 20, 3.0f}, Case{0.5f, -3, 1.5f}}) {
        int32_t col = 0;
        t_liste_vect3 normals;
        auto v = b.surface.calculerUneVerticale(c.count, c.t, col, &normals);
        ASSERT_GE(v->GetCount(), 1) << c.t << " " << c.count;
        // Whatever the parameter, the column returned has to be a usable index among the three.
        EXPECT_GE(col, 0);
        EXPECT_LT(col, 3);
        for (int32_t k = 0; k < v->GetCount(); ++k) {
            EXPECT_TRUE(finite_coons(v->Items(k))) << c.t << " " << c.count;
            EXPECT_TRUE(finite_coons(normals.Items(k))) << c.t << " " << c.count;
            EXPECT_NEAR(v->Items(k)[0], c.x, 1e-5f);
        }
    }
    for (float s : {1.5f, -0.2f, nan}) {
        int32_t row = 0;
        auto h = b.surface.calculerUneHorizontale(-3, s, row);
        ASSERT_GE(h->GetCount(), 1);
        for (int32_t k = 0; k < h->GetCount(); ++k)
            EXPECT_TRUE(finite_coons(h->Items(k))) << s;
    }
    // A start search index past the grid still finds a column.
    int32_t far = 99;
    auto v = b.surface.calculerUneVerticale(10, 0.2f, far, nullptr);
    // The start index is brought back to the last column, and the search does not return to column
    // 0, where 0.2 lies. A caller passing a smaller parameter than before must therefore reset the
    // index.
    EXPECT_EQ(far, 2);
    EXPECT_TRUE(finite_coons(v->Items(0)));
}

TEST(SurfaceCoons, LuffPointsAndDistancesAlongAHorizontal) {
    Built b;
    rectangle(b.d, 3, 4, 3.0, 2.0);
    float s = 0;
    int32_t id = 0;
    expect_near(b.surface.Surf_Pt_Guindant_a(0.75f, s, id), v3(0, 1.5, 0), 1e-6f);
    // The id is that of the first patch in the row holding the point, while s remains the
    // parameter on the whole luff.
    EXPECT_EQ(id, 3);
    EXPECT_EQ(s, 0.75f);
    // Outside the luff, the point, the parameter and the id are all set to -1 as a sign that
    // nothing was found.
    EXPECT_EQ(b.surface.Surf_Pt_Guindant_a(1.2f, s, id), v3(-1, -1, -1));
    EXPECT_EQ(s, -1.0f);
    EXPECT_EQ(id, -1);
    const t_bicubicSurfPoint start = b.surface.Surf_Pt_Guindant_a(0.25f);
    EXPECT_EQ(start.indice, 0);
    EXPECT_EQ(start.t, 0.0f);
    EXPECT_EQ(start.s, 0.25f);

    expect_near(b.surface.pointADistanceSurHorizontale(start, 1.7f), v3(1.7, 0.5, 0), 1e-3f);
    // Perpendicular to the vertical luff, towards a leech at the same height: the length itself.
    const t_bicubicSurfPoint perp = b.surface.point_aCondition_perpGu(start, 2.2f);
    expect_near(perp.coord, v3(2.2, 0.5, 0), 1e-3f);
    EXPECT_EQ(perp.indice, 2);
    // The t of the result is local to its patch: x = 2.2 is 0.2 into patch 2, which starts at x =
    // 2.
    EXPECT_NEAR(perp.t, 0.2f, 1e-3f);
    // Beyond the row: the search stops on the row's last patch, at a finite point near the leech.
    const t_vect3 beyond = b.surface.pointADistanceSurHorizontale(start, 10.0f);
    EXPECT_TRUE(finite_coons(beyond));
    EXPECT_NEAR(beyond[0], 3.0f, 1e-3f);
    EXPECT_NEAR(beyond[1], 0.5f, 1e-5f);
    t_bicubicSurfPoint nowhere = start;
    // Patches run from 0 to 5, so 6 is the first index past the end.
    nowhere.indice = 6;
    EXPECT_EQ(b.surface.pointADistanceSurHorizontale(nowhere, 1.0f), v3(-1, -1, -1));
    EXPECT_EQ(b.surface.point_aCondition_perpGu(nowhere, 1.0f).indice, -1);
}

TEST(SurfaceCoons, PointGridsAlongVerticalsAndHorizontals) {
    Built b;
    rectangle(b.d, 3, 4, 3.0, 2.0);
    test::RecordingNotifier notifier;
    // Both counts are passed by reference, and the call changes the one that counts points along a
    // line to the number really produced.
    int32_t nbCol = 4, nbRow = 20;
    t_liste_vect3 points;
    t_liste_polygone_3d lines;
    b.surface.FillListPointSurfaceUsingVerticals(nbCol, nbRow, &points, &lines, false);
    // Twenty steps are spread as 10 over each of the two rows, and the closing head point makes
    // 21.
    EXPECT_EQ(nbRow, 21);
    ASSERT_EQ(lines.GetCount(), 4);
    EXPECT_EQ(points.GetCount(), 4 * 21);
    expect_near(lines.Items(3)->Items(0), v3(3, 0, 0), 1e-5f);
    expect_near(points.Items(21 + 20), v3(1, 2, 0), 1e-5f);

    nbCol = 30;
    nbRow = 3;
    t_liste_polygone_3d rowsOut;
    // A null point list is accepted when only the lines are wanted.
    b.surface.FillListPointSurfaceUsingHorizontals(nbCol, nbRow, nullptr, &rowsOut, true);
    EXPECT_EQ(nbCol, 31);
    ASSERT_EQ(rowsOut.GetCount(), 3);
    EXPECT_NEAR(rowsOut.Items(1)->Items(0)[1], 1.0f, 1e-5f);
    EXPECT_NEAR(rowsOut.Items(2)->Items(30)[1], 2.0f, 1e-5f);
    // Neither call may raise a notice, whichever value its last argument has.
    EXPECT_TRUE(notifier.notices.empty());
}

TEST(SurfaceCoons, TransferredPatchesOutliveTheirSource) {
    // Declared outside the block below, because the transferred patches go on using its curves
    // after the source is gone.
    Definition d;
    cylinder(d, 3, 3, 2.0, 3.0, 0.2, 1.4);
    t_surface_coons copy;
    {
        t_surface_coons source;
        source.SetDefinition_surface(&d.def);
        source.BuildSurface();
        // Sets one distribution and leaves the other null, so that the transfer is checked for
        // both.
        source.f_repartitionVerticale = std::make_unique<t_liste_reels>();
        source.f_repartitionVerticale->Add(0.5f);
        source.f_repartitionIsOk = true;
        source.f_n = 7;
        // Set beforehand so that the check below can tell a cleared flag from one that was never
        // set.
        copy.f_contour3D_is_Ok = true;
        copy.transfererFrom(source);
    }
    ASSERT_EQ(copy.GetNbPatchs(), 4);
    EXPECT_EQ(copy.f_nbPatchHorizontaux, 2);
    EXPECT_EQ(copy.f_n, 7);
    EXPECT_TRUE(copy.f_repartitionIsOk);
    ASSERT_NE(copy.f_repartitionVerticale, nullptr);
    EXPECT_EQ(copy.f_repartitionVerticale->Items(0), 0.5f);
    EXPECT_EQ(copy.f_repartitionHorizontale, nullptr);
    EXPECT_FALSE(copy.f_contour3D_is_Ok);
    // The source was marked as built, but that mark is not carried over with its patches.
    EXPECT_FALSE(copy.f_surface_is_OK);
    // Every vertex and neighbour of the copies lies in the copies, links across patches included.
    std::set<const t_triangleSurface*> own;
    // Collects the addresses of the copy's own triangles. A link to anything else would point into
    // the destroyed source.
    for (int32_t k = 0; k < 4; ++k)
        for (const t_triangleSurface& t : copy.GetPatch(k)->f_triangles)
            own.insert(&t);
    int32_t across = 0;
    for (const t_triangleSurface* t : own)
        for (const t_triangleSurface* n : t->neighbours)
            if (n != nullptr) {
                EXPECT_TRUE(own.count(n));
                across += n->idPatch != t->idPatch ? 1 : 0;
            }
    // Without at least one link between patches, the loop above would prove nothing about them.
    EXPECT_GT(across, 0);
    const t_vect3 P = copy.GetPatch(3)->Surface(0.5L, 0.5L);
    EXPECT_NEAR(std::hypot(P[0], P[2]), 2.0, 1e-5);
    // A line query on the copy meets the cylinder (within the mesh's chord sag).
    t_vect3 hit{};
    ptr_triangleSurface tri = nullptr;
    // The angle 0.8 is the middle of 0.2 to 1.4 and 1.5 is half the height, so the line strikes
    // the corner shared by all four patches.
    ASSERT_TRUE(copy.intersectionDroite(v3(2 * std::cos(0.8), 1.5, 0), v3(0, 0, 1), hit, tri, false));
    EXPECT_NEAR(hit[2], 2 * std::sin(0.8), 1e-3);
    EXPECT_TRUE(copy.HoldsTriangle(tri));
}

TEST(SurfaceCoons, DefinitionsTooSmallForPatches) {
    Built one;
    one.d.horiz(segment(v3(0, 0, 0), v3(1, 0, 0)));
    one.d.vert(segment(v3(0, 0, 0), v3(0, 1, 0)));
    one.d.vert(segment(v3(1, 0, 0), v3(1, 1, 0)));
    one.surface.BuildSurface();
    // A single profile bounds no row, so there are no cells, yet the build still counts as done
    // and the corner points are filled in.
    EXPECT_EQ(one.surface.GetNbPatchs(), 0);
    EXPECT_TRUE(one.surface.f_surface_is_OK);
    expect_near(one.surface.f_EcMoule, v3(1, 0, 0), 0.0f);

    Built none;
    none.surface.BuildSurface();
    EXPECT_EQ(none.surface.GetNbPatchs(), 0);
    EXPECT_TRUE(none.surface.f_surface_is_OK);
    float s = 0;
    int32_t id = 0;
    EXPECT_EQ(none.surface.Surf_Pt_Guindant_a(0.5f, s, id), v3(-1, -1, -1));
    EXPECT_EQ(id, -1);
    int32_t col = 0;
    // The result is an empty list and not a null pointer, so callers can ask for its count
    // directly.
    EXPECT_EQ(none.surface.calculerUneVerticale(10, 0.5f, col, nullptr)->GetCount(), 0);
    EXPECT_EQ(none.surface.calculerUneHorizontale(10, 0.5f, col)->GetCount(), 0);
    EXPECT_EQ(none.surface.point_aCondition_perpGu({{0, 0, 0}, 0.5f, 0, 0}, 1.0f).coord, v3(-1, -1, -1));
    t_vect3 hit{};
    ptr_triangleSurface tri = nullptr;
    EXPECT_FALSE(none.surface.intersectionDroite(v3(0, 0, 0), v3(0, 0, 1), hit, tri, false));
    // A miss overwrites both outputs, so a caller cannot mistake an earlier hit for a new one.
    EXPECT_EQ(hit, v3(-1, -1, -1));
    EXPECT_EQ(tri, nullptr);
    int32_t nbCol = 3, nbRow = 5;
    t_liste_vect3 points;
    none.surface.FillListPointSurfaceUsingVerticals(nbCol, nbRow, &points, nullptr, false);
    EXPECT_EQ(points.GetCount(), 0);
    // The count of points per line is set to 0 as well, matching the empty list.
    EXPECT_EQ(nbRow, 0);
}

TEST(SurfaceCoons, SlotsItDoesNotProvide) {
    Built b;
    rectangle(b.d, 2, 2, 1.0, 1.0);
    // This one answers with an empty list, whereas the calls below throw.
    EXPECT_EQ(b.surface.intersectionContourPlan(v3(1, 0, 0), v3(0, 1, 0), v3(0, 0, 0))->GetCount(), 0);
    t_bicubicSurfPoint p;
    float z = 0;
    t_surface_coons other;
    EXPECT_THROW(b.surface.copie(other), std::logic_error);
    // Passing a surface point instead of a hit and a triangle selects another overload from the
    // one that works above.
    EXPECT_THROW(b.surface.intersectionDroite(v3(0, 0, 1), v3(0, 0, 1), p), std::logic_error);
    EXPECT_THROW(b.surface.cote_z(0.5f, 0.5f, z), std::logic_error);
}

} // namespace
} // namespace tv
