#include "zones/arbre_zones.h"

#include "zones/zone_fixtures.h"

#include "curves/courbe_spolaire.h"
#include "curves/crossings2d.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "curves/splines.h"
#include "flat_panels/image_base.h"
#include "foundation/vect_math.h"
#include "seams/couture.h"
#include "seams/couture_geo.h"
#include "seams/seam_dispositions.h"
#include "surface/contour_zone.h"
#include "zones/zone_operations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace tv {
namespace {

using test::ScopedZoneOperations;
using test::seam_between;

constexpr float kPi = 3.14159265f;

// ---- seam ends on a zone seam ----------------------------------------------------------------

// The 4 x 4 square cut upright at x = 2; the left branch holds a seam from the left edge to the
// middle of the zone seam, the right one a seam across its lower right corner.
struct CutSquare {
    CutSquare() {
        z = test::square_zone(nullptr);
        z->Couper_Zone(seam_between(*z, {2, 0, 0}, {2, 4, 0}, true), 0.0f, true);
        const auto gauche = [](t_arbre_zones& b) {
            return b.Getcontour_zone()->GetBarycentre_coins()[0] < 2.0f;
        };
        left = gauche(*z->Getbranche_a()) ? z->Getbranche_a() : z->Getbranche_b();
        right = left == z->Getbranche_a() ? z->Getbranche_b() : z->Getbranche_a();
        left->ajouter_couture(seam_between(*left, {0, 2, 0}, {2, 2, 0}, true));
        right->ajouter_couture(seam_between(*right, {3, 0, 0}, {4, 1, 0}, true));
    }
    bool leftIsA() const { return left == z->Getbranche_a(); }
    std::unique_ptr<t_arbre_zones> z;
    t_arbre_zones* left = nullptr;
    t_arbre_zones* right = nullptr;
};

TEST(SeamEnds, GatheredByFlagsAndFoundOnTheZoneSeam) {
    CutSquare t;
    const struct {
        bool childSeams, recurse, ownSeams;
        int32_t count;
    } cases[] = {
        {true, false, true, 2}, // the zone seam only: the zone holds no seam of its own
        {false, true, true, 4}, // the branches' seams
        {true, true, true, 6},  // both
        {true, true, false, 2}, // the zone seam, the branches having none
        {false, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.childSeams << c.recurse << c.ownSeams);
        t_liste_vect3 ends;
        t.z->FillListeExtremitesCoutures(ends, c.childSeams, c.recurse, c.ownSeams);
        EXPECT_EQ(ends.GetCount(), c.count);
    }
    // Appends to what the list holds.
    t_liste_vect3 ends;
    ends.ajouter({9, 9, 9});
    t.left->FillListeExtremitesCoutures(ends, false, false, true);
    EXPECT_EQ(ends.GetCount(), 3);

    // Only the left branch's seam ends in the middle of the zone seam; the zone seam's own ends
    // and the right seam's end away from the middle do not count.
    EXPECT_TRUE(t.z->ExtremiteSurCoutureFille(t.leftIsA(), !t.leftIsA()));
    EXPECT_TRUE(t.z->ExtremiteSurCoutureFille(true, true));
    EXPECT_FALSE(t.z->ExtremiteSurCoutureFille(!t.leftIsA(), t.leftIsA()));
    EXPECT_FALSE(t.left->ExtremiteSurCoutureFille(true, true));
}

// ---- conversion to a polar spline ------------------------------------------------------------

TEST(SeamConversion, APlainSeamKeepsItsPlaceAGeodesicOneIsReplaced) {
    auto z = test::square_zone(nullptr);
    z->ajouter_couture(seam_between(*z, {0, 1, 0}, {4, 1, 0}, true));
    t_couture* plain = z->get_couture(0);
    t_couture* seam = plain;
    z->ConvertSeamTypeToSPolaire(seam);
    EXPECT_EQ(seam, plain);
    ASSERT_EQ(seam->Getcourbe()->GetType_courbe(), t_type_courbe::spolaire);
    EXPECT_FALSE(seam->Getcourbe()->GetCourbeParametree());

    t_res_idpoly ends;
    IntersectLineWithPolyline(z->Getcontour_zone()->Getpolygone_projete(), {0.0f, 1.0f}, {1.0f, 0.0f}, ends);
    z->ajouter_couture(std::make_unique<t_couture_Geo>(z.get(), ends, 0.02f, kDispoContraintesDefaut, false,
                                                       false, false, 0));
    seam = z->get_couture(1);
    z->ConvertSeamTypeToSPolaire(seam);
    ASSERT_NE(seam, nullptr);
    EXPECT_EQ(seam, z->get_couture(1));
    EXPECT_EQ(dynamic_cast<t_couture_Geo*>(seam), nullptr);
    EXPECT_EQ(seam->Getcourbe()->GetType_courbe(), t_type_courbe::spolaire);
    EXPECT_FLOAT_EQ(seam->Getrecouvrement(), 0.02f);
}

// ---- straightening ---------------------------------------------------------------------------

// A flat zone whose panel below seam 0 develops as the seam's own projection bent by p_bend
// across its chord, as a curved sail would bend it. The developed panel is the seam, then two
// points below it.
struct FlatStraightening {
    explicit FlatStraightening(std::function<float(float)> p_bend) : bend(std::move(p_bend)) {
        z = test::square_zone(nullptr);
        z->ajouter_couture(seam_between(*z, {0, 2, 0}, {4, 2, 0}, true));
        seam = z->get_couture(0);
        seam->Getcourbe()->set_point_controle(1, {0.0f, 0.6f});
        seam->invaliderCouture();
        z->ConvertSeamTypeToSPolaire(seam);
        ZonePanelOperations ops;
        ops.PanneauDeveloppe = [this](t_arbre_zones&, const t_demandePanneauDeveloppe& d) {
            ++developments;
            EXPECT_EQ(d.p_indicePanneau, 0);
            const t_polygone_2d& s = seam->Getpolygone2d_projection();
            auto p = std::make_unique<t_ImageBase>();
            const t_vect2 a = s.premier();
            const t_vect2 b = s.dernier();
            for (int32_t k = 0; k < s.GetCount(); ++k) {
                const float u = (s.Items(k)[0] - a[0]) / (b[0] - a[0]);
                p->Ajoute(0, 0, s.Items(k)[0], s.Items(k)[1] + bend(u));
            }
            p->Ajoute(0, 0, b[0], b[1] - 1.0f);
            p->Ajoute(0, 0, a[0], a[1] - 1.0f);
            t_indice_points_coutures c;
            c.point1_haut = 0;
            c.pointmid_haut = s.GetCount() / 2;
            c.point2_haut = s.GetCount() - 1;
            p->Setpoints_coutures(c);
            return p;
        };
        scope = std::make_unique<ScopedZoneOperations>(std::move(ops));
    }
    t_courbe_spolaire& curve() {
        auto* c = dynamic_cast<t_courbe_spolaire*>(seam->Getcourbe());
        if (c == nullptr)
            throw std::logic_error("the seam has no polar spline curve");
        return *c;
    }
    // The largest distance of the inner control points from the chord, relative to it.
    float largest_depth() {
        float d = 0.0f;
        for (int32_t k = 1; k + 1 < curve().GetNbPointsControle(); ++k)
            d = std::max(d, std::fabs(curve().get_point_controle_adim(10 * k)[1]));
        return d;
    }
    void straighten(float p_threshold) {
        z->RedresserSPolaire(0, curve(), p_threshold, true, *seam, modified, iterations, success);
    }
    std::function<float(float)> bend;
    std::unique_ptr<t_arbre_zones> z;
    t_couture* seam = nullptr;
    std::unique_ptr<ScopedZoneOperations> scope;
    int32_t developments = 0;
    bool modified = false;
    int32_t iterations = -1;
    bool success = false;
};

TEST(SeamStraightening, ACurvedSeamOnAFlatPanelBecomesStraightThenStaysAsItIs) {
    FlatStraightening t([](float) { return 0.0f; });
    ASSERT_GT(t.largest_depth(), 0.1f);
    t.straighten(0.001f);
    EXPECT_TRUE(t.modified);
    EXPECT_TRUE(t.success);
    EXPECT_GE(t.iterations, 1);
    EXPECT_EQ(t.curve().GetNbPointsControle(), 40);
    EXPECT_LT(t.largest_depth() * 4.0f, 0.001f / 1.5f);

    // Already straight with its 40 points: measured once, left alone.
    const int32_t before = t.developments;
    t.straighten(0.001f);
    EXPECT_FALSE(t.modified);
    EXPECT_TRUE(t.success);
    EXPECT_EQ(t.iterations, 0);
    EXPECT_EQ(t.developments, before + 1);
}

TEST(SeamStraightening, TheSeamBendsAgainstWhatTheDevelopmentAdds) {
    // The development bows the edge by 4 cm: the seam must bow the other way to cancel it.
    FlatStraightening t([](float u) { return 0.04f * std::sin(kPi * u); });
    t.straighten(0.002f);
    EXPECT_TRUE(t.success);
    // Measured, corrected, measured again at least.
    EXPECT_GE(t.iterations, 2);
    EXPECT_LE(t.iterations, 351);
    const t_polygone_2d& s = t.seam->Getpolygone2d_projection();
    float deepest = 0.0f;
    for (int32_t k = 0; k < s.GetCount(); ++k)
        deepest = std::min(deepest, s.Items(k)[1]);
    EXPECT_NEAR(deepest, -0.04f, 0.002f);
    for (int32_t k = 1; k + 1 < t.curve().GetNbPointsControle(); ++k)
        EXPECT_LE(std::fabs(t.curve().get_point_controle_adim(10 * k)[1]), 0.5f);
}

// Operations that develop no panel: a seam then has no edge to measure.
ZonePanelOperations without_developed_panel() {
    ZonePanelOperations ops;
    ops.PanneauDeveloppe = [](t_arbre_zones&, const t_demandePanneauDeveloppe&) {
        return std::unique_ptr<t_ImageBase>();
    };
    return ops;
}

TEST(SeamStraightening, WithoutAnEdgeToMeasureTheBestPositionsStayAndTheRunFails) {
    FlatStraightening t([](float) { return 0.0f; });
    ScopedZoneOperations none(without_developed_panel());
    t.straighten(0.001f);
    EXPECT_FALSE(t.success);
    EXPECT_EQ(t.iterations, 1);

    // A zone seam with no split zone beside it has no edge either.
    CutSquare cut;
    t_couture* zoneSeam = cut.z->Getcouture_fille();
    cut.z->ConvertSeamTypeToSPolaire(zoneSeam);
    T_Spolaire spline;
    t_polygone_2d poles;
    EXPECT_FALSE(cut.z->CalcSplinePincePourRedressementCouture(-1, spline, false, true, poles));
    EXPECT_EQ(poles.GetCount(), 0);
}

TEST(SeamStraightening, ACurveItMadeStaysAsItCameWithoutAnEdgeToMeasure) {
    // Laid again on its seam, the curve came out in other last bits at each reading.
    FlatStraightening t([](float) { return 0.0f; });
    t.straighten(0.001f);
    ASSERT_EQ(t.curve().GetNbPointsControle(), 40);
    std::vector<t_vect2> before;
    for (int32_t k = 0; k < 40; ++k)
        before.push_back(t.curve().get_point_controle_adim(10 * k));

    ScopedZoneOperations none(without_developed_panel());
    t.straighten(0.001f);
    EXPECT_FALSE(t.success);
    EXPECT_FALSE(t.modified);
    EXPECT_EQ(t.iterations, 0);
    for (int32_t k = 0; k < 40; ++k) {
        const t_vect2 p = t.curve().get_point_controle_adim(10 * k);
        EXPECT_EQ(p[0], before[static_cast<size_t>(k)][0]) << k;
        EXPECT_EQ(p[1], before[static_cast<size_t>(k)][1]) << k;
    }
}

// A zone that projects the seam's polyline away from its curve's ends (here a unit square centred
// elsewhere; in a tree not yet settled, a mirrored branch's frame) gives nothing to measure: laid on
// that polyline, the points came out a chord off the seam.
TEST(SeamStraightening, ASeamItsZoneProjectsAwayFromItsCurveStaysAsItCame) {
    FlatStraightening t([](float) { return 0.0f; });
    const int32_t points = t.curve().GetNbPointsControle();
    const t_vect2 milieu = t.curve().get_point_controle_adim(10);
    auto ailleurs = test::unit_square(nullptr);
    ailleurs->RedresserSPolaire(0, t.curve(), 0.001f, true, *t.seam, t.modified, t.iterations, t.success);
    EXPECT_FALSE(t.modified);
    EXPECT_FALSE(t.success);
    EXPECT_EQ(t.iterations, 0);
    EXPECT_EQ(t.curve().GetNbPointsControle(), points);
    EXPECT_EQ(t.curve().get_point_controle_adim(10), milieu);
    EXPECT_EQ(t.developments, 0);
}

// ---- the dart of a zone seam -------------------------------------------------------------------

// The panel beside the zone seam of a cut square: the seam's projection (bowed by p_bend across
// its chord) as its lower edge, closed by two points p_side away.
std::unique_ptr<t_ImageBase> panel_on_zone_seam(t_couture& p_seam, float p_side,
                                                const std::function<float(float)>& p_bend) {
    const t_polygone_2d& s = p_seam.Getpolygone2d_projection();
    auto p = std::make_unique<t_ImageBase>();
    const float L = s.longueur_dev();
    float walked = 0.0f;
    for (int32_t k = 0; k < s.GetCount(); ++k) {
        if (k > 0)
            walked += vect2_distance(s.Items(k - 1), s.Items(k));
        p->Ajoute(0, 0, s.Items(k)[0] + p_bend(walked / L), s.Items(k)[1]);
    }
    p->Ajoute(0, 0, s.dernier()[0] + p_side, s.dernier()[1]);
    p->Ajoute(0, 0, s.premier()[0] + p_side, s.premier()[1]);
    t_indice_points_coutures c;
    c.point1_bas = 0;
    c.pointmid_bas = s.GetCount() / 2;
    c.point2_bas = s.GetCount() - 1;
    p->Setpoints_coutures(c);
    return p;
}

TEST(ChildSeamDart, ExactFromThePanelsOnEitherSide) {
    auto z = test::square_zone(nullptr);
    z->Couper_Zone(seam_between(*z, {2, 0, 0}, {2, 4, 0}, true), 0.0f, true);
    t_couture& seam = *z->Getcouture_fille();
    std::vector<t_arbre_zones*> developed;
    ZonePanelOperations ops;
    ops.PanneauDeveloppe = [&](t_arbre_zones& branch, const t_demandePanneauDeveloppe& d) {
        developed.push_back(&branch);
        EXPECT_EQ(d.p_coutureRef, &seam);
        EXPECT_EQ(d.p_indicePanneau, 0);
        // The left panel's edge bows 5 cm into it, the right one's stays straight.
        const bool left = branch.Getcontour_zone()->GetBarycentre_coins()[0] < 2.0f;
        return panel_on_zone_seam(seam, left ? -1.0f : 1.0f,
                                  [left](float u) { return left ? -0.05f * std::sin(kPi * u) : 0.0f; });
    };
    ScopedZoneOperations scope(std::move(ops));
    const t_Spline& dart = z->GetSplinePinceCoutureFille();
    EXPECT_FALSE(z->GetSplinePinceCoutureFilleIsApprox());
    ASSERT_EQ(developed.size(), 2u);
    EXPECT_NE(developed[0], developed[1]);
    ASSERT_EQ(dart.nbPoles(), 20);
    // The 5 cm gap halfway along the seam, nothing at its ends.
    EXPECT_EQ(dart.ListePoints(0), (t_vect2{0, 0}));
    EXPECT_EQ(dart.ListePoints(19)[1], 0.0f);
    EXPECT_NEAR(dart.ListePoints(19)[0], 4.0f, 1e-3f);
    EXPECT_NEAR(std::fabs(dart.ListePoints(9)[1]), 0.05f * std::sin(kPi * 9.0f / 19.0f), 2e-3f);
}

TEST(ChildSeamDart, ApproximateWhenASeamEndsOnIt) {
    CutSquare t;
    const t_Spline& dart = t.z->GetSplinePinceCoutureFille();
    EXPECT_TRUE(t.z->GetSplinePinceCoutureFilleIsApprox());
    // A flat zone gives flat strips: no dart along the whole seam.
    ASSERT_EQ(dart.nbPoles(), 11);
    EXPECT_NEAR(dart.ListePoints(10)[0], 4.0f, 1e-3f);
    for (int32_t k = 0; k < 11; ++k)
        EXPECT_NEAR(dart.ListePoints(k)[1], 0.0f, 1e-4f) << k;

    auto uncut = test::square_zone(nullptr);
    EXPECT_LE(uncut->GetSplinePinceCoutureFille().nbPoles(), 0);
    EXPECT_TRUE(uncut->GetSplinePinceCoutureFilleIsApprox());
}

} // namespace
} // namespace tv
