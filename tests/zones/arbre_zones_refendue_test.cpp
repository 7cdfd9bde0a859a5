/*
 * Covers split zones: zones drawn as a single flat panel whose outline is taken from a
 * development. The tests cut a square into a tree, flag its leaves as split, and install
 * replacement operations that record what the zone code asks for and return chosen results.
 * Through them they follow the straightening of the seams between split zones, the search for the
 * split zone beside a seam, the building and caching of the virtual outline, and the temporary
 * copy through which a panel is developed. The replacements write to local variables, so those
 * variables have to outlive the scope object that installs them.
 */
#include "zones/arbre_zones.h"

#include "zone_fixtures.h"

#include "curves/bezier.h"
#include "curves/courbe_spolaire.h"
#include "curves/listes_polygones.h"
#include "flat_panels/image_base.h"
#include "flat_panels/image_base_canvas.h"
#include "foundation/vect_math.h"
#include "seams/couture.h"
#include "surface/contour_zone.h"
#include "zones/plan_de_coupe.h"
#include "zones/zone_operations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::ScopedZoneOperations;
using test::seam_between;

// A plan without sail whose root "A" is the 4 x 4 square from the origin.
struct RefendueTree {
    // The root is named here because the identifiers of its branches and layers are built from its
    // own: A gives A_A, A_B and A-0.
    RefendueTree() : plan(nullptr, kPlanKindPanels) {
        plan.f_arbre_zones = test::square_zone(&plan);
        root().SetidentificateurZone("A");
    }
    t_arbre_zones& root() { return *plan.f_arbre_zones; }
    // Cuts the zone from a to b (plane points of the zone's plane) and renames the subtree.
    static void cut(t_arbre_zones& z, t_vect3 a, t_vect3 b) {
        // The cut creates the branches, and the second call names them. The tests tell zones apart
        // by these names, so the order matters.
        z.Couper_Zone(seam_between(z, a, b, true), 0.0f, true);
        z.MAJIdentificateurs();
    }
    t_plan_de_coupe plan;
};

// A sail on the square, clew (4, 0), peak (4, 4), head (0, 4) and tack (0, 0), whose battens plan's
// root zone is the square with a point in the middle of the luff.
class EdgesSail : public test::PlansSail {
public:
    // The battens plan carries the point (0, 2) on the luff. It is index 3 of the outline and is
    // left out of the corner list, so the luff remains one edge with three points.
    EdgesSail() {
        test::lay_flat(*this, 4, 4);
        t_plan_de_coupe& lattes = add_plan(kPlanKindBattens);
        lattes.f_arbre_zones = test::polygon_zone(
            &lattes, {{4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 2, 0}, {0, 0, 0}}, {0, 1, 2, 4});
    }
};

// ---- place in the tree and small queries -------------------------------------------------------

TEST(SplitZoneQueries, ThresholdReferenceAndTopLayerOfATemporaryCopy) {
    // A zone with no plan uses a built-in threshold of 0.0002; once it belongs to a plan, the
    // plan's value applies. A zone under no split ancestor is its own reference.
    auto seule = test::square_zone(nullptr);
    EXPECT_FLOAT_EQ(seule->GetSeuilStraightEdge(), 0.0002f);
    EXPECT_EQ(seule->GetRefZoneRefendue(), seule.get());

    RefendueTree t;
    t.plan.f_seuilStraightEdge = 0.001f;
    EXPECT_FLOAT_EQ(t.root().GetSeuilStraightEdge(), 0.001f);
    t_arbre_zones& layer = *t.root().CreateNewLayer(true);
    RefendueTree::cut(layer, {2, 0, 0}, {2, 4, 0});
    ASSERT_EQ(layer.Getbranche_b()->GetidentificateurZone(), "A-0_B");
    EXPECT_EQ(layer.Getbranche_b()->GetTopLayerReference(), &layer);
    // The second argument decides whether the layers count as part of the subtree: the branch
    // hangs under a layer, so it is found with true and missed with false.
    EXPECT_TRUE(t.root().ArbreIsChild(layer.Getbranche_b(), true));
    EXPECT_FALSE(t.root().ArbreIsChild(layer.Getbranche_b(), false));

    t_arbre_zones& inner = *layer.Getbranche_a();
    // Both the flag and the reference are set, and the query then answers with the layer in place
    // of the zone itself.
    inner.SetParentZoneRefendue(true);
    inner.SetRefParentZoneRefendue(&layer);
    EXPECT_EQ(inner.GetRefZoneRefendue(), &layer);

    // A zone of the plan in no layer: found only through its alias.
    auto copie = test::square_zone(&t.plan);
    EXPECT_EQ(copie->GetTopLayerReference(), nullptr);
    // The alias is the prefix followed by an identifier. The name A-0_B leads to the layer's
    // branch and from there to the layer; a name that matches no zone gives null.
    copie->SetAlias_utilisateur(std::string(kPrefixeCopieZoneRefendue) + "A-0_B");
    EXPECT_EQ(copie->GetTopLayerReference(), &layer);
    copie->SetAlias_utilisateur(std::string(kPrefixeCopieZoneRefendue) + "nowhere");
    EXPECT_EQ(copie->GetTopLayerReference(), nullptr);
}

// ---- straightening of the zone seams -------------------------------------------------------------

// Records the straightening calls by the identifier of the zone whose seam is straightened.
struct StraighteningLog {
    // The hooks keep the address of this log, so it must stay in place while they are installed.
    // They check that the seam handed over is the zone's own separation seam, and answer with the
    // two switches below.
    ZonePanelOperations operations() {
        ZonePanelOperations ops;
        ops.ConvertSeamTypeToSPolaire = [this](t_arbre_zones& z, t_couture*& c) {
            EXPECT_EQ(c, z.Getcouture_fille());
            converted.push_back(z.GetidentificateurZone());
            // The curve really is converted, because the straightening that follows takes a curve
            // of this type.
            c->Setcourbe(t_courbe_spolaire::convertir(*c->Getcourbe()));
        };
        ops.RedresserSPolaire = [this](t_arbre_zones& z, int32_t p_indice, t_courbe_spolaire&, float p_seuil,
                                       bool p_droit, t_couture& c, bool& pv_modifiee, int32_t&,
                                       bool& pv_succes) {
            // Index -1 goes with the separation seam, which is not one of the zone's numbered
            // seams.
            EXPECT_EQ(p_indice, -1);
            EXPECT_EQ(&c, z.Getcouture_fille());
            straightened.push_back(z.GetidentificateurZone());
            thresholds.push_back(p_seuil);
            rightSides.push_back(p_droit);
            pv_modifiee = changes;
            pv_succes = converges;
        };
        return ops;
    }
    std::vector<std::string> converted;
    std::vector<std::string> straightened;
    std::vector<float> thresholds;
    std::vector<bool> rightSides;
    bool changes = false;
    bool converges = true;
};

// The root cut across at y = 2 (from p_a to p_b), each half cut upright into two split zones.
struct SplitTree : RefendueTree {
    // The same upright line serves both halves. Root and halves stay unsplit while the four leaves
    // are split, so three seams lie between split zones: those of A, A_A and A_B.
    SplitTree(t_vect3 p_a = {0, 2, 0}, t_vect3 p_b = {4, 2, 0}) {
        cut(root(), p_a, p_b);
        for (t_arbre_zones* half : {root().Getbranche_a(), root().Getbranche_b()}) {
            cut(*half, {2, 0, 0}, {2, 4, 0});
            half->Getbranche_a()->SetZoneRefendue(true);
            half->Getbranche_b()->SetZoneRefendue(true);
        }
    }
};

TEST(SplitZoneRebuild, NothingIsTouchedWithoutASwitchOrForce) {
    SplitTree t;
    StraighteningLog log;
    ScopedZoneOperations scope(log.operations());
    // Starts at true to show that the call clears the flag even when it does no work.
    bool modifiee = true;
    t.root().RebuildZoneRefendueRecurse(false, -1, modifiee, true, false);
    EXPECT_FALSE(modifiee);
    EXPECT_TRUE(log.converted.empty());
    EXPECT_TRUE(log.straightened.empty());
}

// A forced pass visits the root's seam first and then those of the halves. Each one is converted
// and then straightened with the plan's threshold, and one reported change is enough to set the
// flag.
TEST(SplitZoneRebuild, ForcedSeamsBetweenSplitZonesAreStraightenedAndReportChanges) {
    SplitTree t;
    t.plan.f_seuilStraightEdge = 0.003f;
    StraighteningLog log;
    log.changes = true;
    ScopedZoneOperations scope(log.operations());
    bool modifiee = false;
    t.root().RebuildZoneRefendueRecurse(true, 1, modifiee, true, false);
    EXPECT_TRUE(modifiee);
    EXPECT_EQ(log.converted, (std::vector<std::string>{"A", "A_A", "A_B"}));
    EXPECT_EQ(log.straightened, log.converted);
    EXPECT_EQ(log.thresholds, (std::vector<float>{0.003f, 0.003f, 0.003f}));
    EXPECT_EQ(log.rightSides, (std::vector<bool>{true, true, true}));

    // Unchanged curves leave the flag as the root cleared it; the root's switch gives the side.
    log = {};
    // The log was emptied in place, so the hooks still point at it, and the emptying also put its
    // changes switch back to false.
    ScopedZoneOperations again(log.operations());
    t.root().SetStraightEdgeOnLeftPanelOfZoneSeams(true);
    // Without force, a switch set on the root alone is enough to start the pass, and it decides
    // the side for the seams of the halves as well.
    t.root().RebuildZoneRefendueRecurse(false, -1, modifiee, true, false);
    EXPECT_FALSE(modifiee);
    EXPECT_EQ(log.rightSides, (std::vector<bool>{false, false, false}));

    bool redresseOk = true;
    log.converges = false;
    // A straightening that does not converge has to show in the result, which starts at true here
    // and comes back false.
    t.root().RebuildZoneRefendue(true, 0, redresseOk, modifiee);
    EXPECT_FALSE(redresseOk);
    // A leaf separates nothing: nothing to do counts as done.
    t.root().Getbranche_a()->Getbranche_a()->RebuildZoneRefendue(true, 0, redresseOk, modifiee);
    // The flag was false after the previous call, so true here means that the leaf's call wrote
    // it.
    EXPECT_TRUE(redresseOk);
}

TEST(SplitZoneRebuild, TopAndBottomSidesOrderTheBranchesByTheSeamAndTheOutline) {
    // Asking for the other side, or laying the root's seam the other way, swaps both the branch
    // visited first and the side kept straight. In the four rows the right side goes with B first
    // and the left side with A first.
    struct Case {
        bool leftToRight; // the root's zone seam runs towards +x
        int32_t side;
        bool aFirst;
        bool rightSide; // the side kept straight on the root's seam
    };
    // The square's outline turns counter-clockwise.
    const std::vector<Case> cases{
        {true, 2, false, true},
        {false, 2, true, false},
        {true, 3, true, false},
        {false, 3, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "left to right " << c.leftToRight << ", side " << c.side);
        // Both arms are temporaries, so the tree is built directly in t and is not moved; its
        // zones point back to the plan inside it.
        SplitTree t = c.leftToRight ? SplitTree({0, 2, 0}, {4, 2, 0}) : SplitTree({4, 2, 0}, {0, 2, 0});
        // Makes sure that the seam runs the way the row says before the result is judged.
        ASSERT_EQ(t.root().Getcouture_fille()->Getpolygone2d_projection().VectCorde()[0] > 0.0f,
                  c.leftToRight);
        // The expected sides hold for an outline turning this way; a clockwise one would not match
        // the table.
        ASSERT_TRUE(t.root().Getcontour()->Getpolygone_projete().SensRotationIsTrigo());
        StraighteningLog log;
        ScopedZoneOperations scope(log.operations());
        bool modifiee = false;
        t.root().RebuildZoneRefendueRecurse(true, c.side, modifiee, true, false);
        // Entry 0 is the root's seam, so entry 1 names the branch visited first.
        ASSERT_EQ(log.straightened.size(), 3u);
        EXPECT_EQ(log.straightened[1], c.aFirst ? "A_A" : "A_B");
        EXPECT_EQ(log.rightSides[0], c.rightSide);
    }
}

// ---- the split zone next to a zone seam ------------------------------------------------------

TEST(SplitZoneAdjacency, SeamEndsAndTheNearerBranch) {
    // One half of the root, cut upright in the middle; only its part B is split.
    SplitTree t;
    // The half is searched for the split zone that lies against the root's seam, going down
    // towards the nearer of its two parts.
    t_arbre_zones& root = t.root();
    t_arbre_zones& half = *root.Getbranche_a();
    half.Getbranche_a()->SetZoneRefendue(false);
    t_couture& separation = *half.Getcouture_fille();
    const t_polygone_3d& upright = separation.Getpolygone3d();
    // The test later takes a point from inside this seam, so two points would not do.
    ASSERT_GE(upright.GetCount(), 3);

    // The hook copies this list each time it is called, so adding points here changes what the
    // next search sees without installing the hook again.
    t_liste_vect3 ends;
    ZonePanelOperations ops;
    ops.FillListeExtremitesCoutures = [&ends](t_arbre_zones&, t_liste_vect3& pv_liste, bool, bool, bool) {
        for (const t_vect3& p : ends)
            pv_liste.ajouter(p);
    };
    ScopedZoneOperations scope(std::move(ops));

    // The middle of the root's seam is equally far from both parts: the search goes on in B.
    t_couture& zoneSeam = *root.Getcouture_fille();
    EXPECT_EQ(half.FindZoneRefendueAdjacente(zoneSeam), half.Getbranche_b());
    // Seam ends that fall on the two ends of the upright do not disturb the search. One that falls
    // in its middle does, and the search then gives no zone.
    ends.ajouter(upright.premier());
    ends.ajouter(upright.dernier());
    EXPECT_EQ(half.FindZoneRefendueAdjacente(zoneSeam), half.Getbranche_b());
    ends.ajouter(upright.Items(upright.GetCount() / 2));
    EXPECT_EQ(half.FindZoneRefendueAdjacente(zoneSeam), nullptr);

    ends.vider();
    // With the flags swapped the tie still leads to B, which is now not split. The search does not
    // turn back to A, so the answer is null.
    half.Getbranche_a()->SetZoneRefendue(true);
    half.Getbranche_b()->SetZoneRefendue(false);
    EXPECT_EQ(half.FindZoneRefendueAdjacente(zoneSeam), nullptr);

    // One split side is enough to make the seam a separation. The leaf has no seam of its own and
    // answers no.
    EXPECT_TRUE(half.IsCoutureFilleFlatZoneSeparation(false, false));
    EXPECT_FALSE(half.Getbranche_a()->IsCoutureFilleFlatZoneSeparation(false, false));
}

// ---- the outline of a split zone ---------------------------------------------------------------

// The zone's outline (0, 0) (2, 0) (4, 0) (4, 3) (0, 3) with its corners at 0, 2, 3 and 4, and the
// panel a development gives for it: laid flat, turned by -kAngle and shifted so that turning it by
// kAngle and moving it by -kOrigine puts it back on the outline.
constexpr float kAngle = 0.3f;
// Taken off again when the panel is put back on the outline, after the turn by kAngle.
const t_vect2 kOrigine{1.5f, -2.0f};
const std::vector<t_vect3> kContour{{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}};

// The exact inverse of the placement: add the origin, then turn by -kAngle. Turning back and then
// subtracting the origin restores p, and the two steps cannot be swapped.
t_vect2 dans_le_panneau(t_vect2 p) {
    return vect2_rotate(vect2_add(p, kOrigine), -kAngle);
}

// Builds a path in the panel's own frame from points given on the outline. The number written on
// the first element is what tells the inner traces apart when the outline is built.
std::unique_ptr<t_bezier> chemin(std::vector<t_vect2> p_points, float p_densite = 0.0f) {
    t_polygone_2d poly;
    for (t_vect2 p : p_points)
        poly.Ajouter(dans_le_panneau(p));
    auto bezier = std::make_unique<t_bezier>();
    bezier->initialise_from_poly(poly);
    bezier->get_element(0)->SetDensiteP0Av(p_densite);
    return bezier;
}

std::unique_ptr<t_ImageBase> panneau_developpe(bool p_inverse) {
    std::vector<t_vect2> contour;
    for (const t_vect3& p : kContour)
        contour.push_back({p[0], p[1]});
    // The outline is closed before it may be reversed, so both directions start and end on the
    // same corner.
    contour.push_back(contour.front());
    if (p_inverse)
        std::reverse(contour.begin(), contour.end());
    auto toile = std::make_unique<t_ImageBase_canvas>();
    toile->Setcontour(chemin(contour));
    auto traces = std::make_unique<t_liste_bezier>();
    // s is 4 / 200 = 0.02. The first trace therefore lies 0.06 above the top edge, at y = 3.06,
    // and the third 0.006 below the bottom edge.
    const float s = 4.0f / 200.0f;
    // The second trace is 0.1 long and centred on the outline point (2, 0). The angle is 10
    // degrees in radians, so its ends stand about 0.0087 either side of the edge.
    const float c10 = 0.05f * std::cos(0.1745329f);
    const float s10 = 0.05f * std::sin(0.1745329f);
    traces->ajouter_element(chemin({{1, 3 + 3 * s}, {3, 3 + 3 * s}}, 10.0f));
    traces->ajouter_element(chemin({{2 - c10, -s10}, {2 + c10, s10}}, 11.0f));
    traces->ajouter_element(chemin({{1, -0.3f * s}, {3, -0.3f * s}}, 12.4f));
    traces->ajouter_element(chemin({{0, 1}, {0, 2}}, 13.0f));
    traces->ajouter_element(chemin({{1, 1}, {3, 1}}, 9.0f));
    traces->ajouter_element(chemin({{1, 2}, {3, 2}}, 14.0f));
    toile->Settraces_internes(std::move(traces));
    // The angle and the origin travel with the panel; from them the outline code undoes the turn
    // and the shift made by dans_le_panneau.
    toile->Setangle_RepVoile(kAngle);
    toile->Setorigine_RepVoile(kOrigine);
    return toile;
}

// A failed assertion leaves this helper alone, and the calling test goes on. Z must be exactly 0,
// while x and y may be off by the rounding of the turn there and back.
void expect_points(const t_polygone_3d* p_poly, const std::vector<t_vect2>& p_attendus) {
    ASSERT_NE(p_poly, nullptr);
    ASSERT_EQ(p_poly->GetCount(), static_cast<int32_t>(p_attendus.size()));
    for (int32_t i = 0; i < p_poly->GetCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(p_poly->Items(i)[0], p_attendus[static_cast<size_t>(i)][0], 1e-5f);
        EXPECT_NEAR(p_poly->Items(i)[1], p_attendus[static_cast<size_t>(i)][1], 1e-5f);
        EXPECT_EQ(p_poly->Items(i)[2], 0.0f);
    }
}

TEST(SplitZoneOutline, TheAccessorBuildsTheVirtualOutlineOnceUntilInvalidated) {
    // The corner list skips index 1, so (2, 0) is a point of the bottom edge and not a corner.
    auto z = test::polygon_zone(nullptr, kContour, {0, 2, 3, 4});
    EXPECT_EQ(z->Getcontour(), z->Getcontour_zone());
    EXPECT_EQ(z->Getcontour(), z->Getcontour_zone());

    z->SetZoneRefendue(true);
    // Without a development: a flat copy of the zone's own outline.
    t_contour_zone* copie = z->Getcontour();
    ASSERT_NE(copie, z->Getcontour_zone());
    EXPECT_TRUE(copie->Getis_contour_FlatZone());
    // Four corners and the closing one, which repeats the first.
    EXPECT_EQ(copie->Getcoins()->GetCount(), 5);
    EXPECT_EQ(z->Getcontour(), copie);

    int32_t developpements = 0;
    bool degenere = false;
    ZonePanelOperations ops;
    ops.PanneauDeveloppe = [&](t_arbre_zones& p_copie,
                               const t_demandePanneauDeveloppe&) -> std::unique_ptr<t_ImageBase> {
        ++developpements;
        // The development reads the zone's outline back through the copy.
        t_arbre_zones& zone = *p_copie.GetLayerReference();
        // Asking for the outline during a development has to give the zone's own one. Starting
        // another development here would make the two call each other without end.
        EXPECT_EQ(zone.Getcontour(), zone.Getcontour_zone());
        if (!degenere)
            return panneau_developpe(false);
        auto toile = std::make_unique<t_ImageBase_canvas>();
        // A path that goes out and comes back on itself encloses nothing, so no outline can be
        // made from it.
        toile->Setcontour(chemin({{0, 0}, {1, 0}, {0, 0}}));
        return toile;
    };
    ScopedZoneOperations scope(std::move(ops));
    // The flat copy built earlier is still cached; without this call the new hook would not be
    // reached.
    z->invaliderZone(t_type_invalidation::INVALIDE_ALL, nullptr, t_propagation_invalidation::PI_LOCAL);
    t_contour_zone* virtuel = z->Getcontour();
    EXPECT_EQ(z->Getcontour(), virtuel);
    // Two reads and one development: the second read returns the stored outline.
    EXPECT_EQ(developpements, 1);
    EXPECT_TRUE(virtuel->Getis_contour_FlatZone());

    degenere = true;
    z->invaliderZone(t_type_invalidation::INVALIDE_ALL, nullptr, t_propagation_invalidation::PI_LOCAL);
    EXPECT_EQ(z->Getcontour()->Getcoins()->GetCount(), 5);
    EXPECT_EQ(developpements, 2);
    // The unusable panel leads back to the zone's own outline, whose second corner is (4, 0).
    EXPECT_FLOAT_EQ(z->Getcontour()->Getcoins()->Items(1)[0], 4.0f);
}

TEST(SplitZoneOutline, CornersFallOnThePanelsCornersEitherWayRound) {
    // The panel may run round in either direction. The corners must come out in the zone's order
    // both times, so the same expectations serve for the two passes.
    for (bool inverse : {false, true}) {
        SCOPED_TRACE(inverse);
        auto z = test::polygon_zone(nullptr, kContour, {0, 2, 3, 4});
        std::unique_ptr<t_ImageBase> panneau = panneau_developpe(inverse);
        std::unique_ptr<t_contour_zone> contour = z->ConstruireContourZoneRefendue(panneau.get());
        ASSERT_NE(contour, nullptr);
        EXPECT_TRUE(contour->Getis_contour_FlatZone());
        expect_points(contour->Getcoins(), {{0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 0}});
        const t_polygone_3d& poly = *contour->Getpolygone();
        const t_liste_indice& indices = *contour->Getindices_coins();
        // One index per corner and one for the closing point, which is the last of the polygon.
        // The polygon can hold more points than corners, so the corners are reached through these
        // indexes.
        ASSERT_EQ(indices.GetCount(), 5);
        EXPECT_EQ(indices.get_valeur(0), 0);
        EXPECT_EQ(indices.get_valeur(4), poly.GetCount() - 1);
        for (int32_t k = 0; k < 4; ++k) {
            const t_vect3 coin = poly.Items(indices.get_valeur(k));
            EXPECT_NEAR(coin[0], contour->Getcoins()->Items(k)[0], 1e-6f);
            EXPECT_NEAR(coin[1], contour->Getcoins()->Items(k)[1], 1e-6f);
        }
        EXPECT_EQ(poly.Items(0)[2], 0.0f);

        // 10 and 11 stay where they are (3 s off the outline, across it at 10 degrees), 12.4
        // snaps onto the bottom edge, 13 lies on the outline already; 9 and 14 mark nothing.
        const float s = 4.0f / 200.0f;
        const float c10 = 0.05f * std::cos(0.1745329f);
        const float s10 = 0.05f * std::sin(0.1745329f);
        expect_points(z->f_polyChuteVirtuelleZoneRefendue.get(), {{1, 3 + 3 * s}, {3, 3 + 3 * s}});
        expect_points(z->f_polyCorneVirtuelleZoneRefendue.get(), {{2 - c10, -s10}, {2 + c10, s10}});
        expect_points(z->f_polyGuindantVirtuelleZoneRefendue.get(), {{1, 0}, {3, 0}});
        expect_points(z->f_polyBordureVirtuelleZoneRefendue.get(), {{0, 1}, {0, 2}});
    }
}

// ---- the single panel of a split zone ----------------------------------------------------------

TEST(SplitZonePanel, DevelopedThroughAFlaggedCopyWithTheOutlineEdges) {
    // The sail's edges come from its battens plan: the square with the luff's middle point.
    EdgesSail sail;
    // Declared after the sail, since the plan is given that sail as its parent and has to be
    // destroyed before it.
    RefendueTree t;
    t_arbre_zones& z = t.root();
    // Corners with overlap moved along the edges, off the edges' own points.
    auto avecRecou = std::make_unique<t_polygone_3d>();
    for (t_vect3 p :
         {t_vect3{0.5f, 0, 0}, t_vect3{4, 1, 0}, t_vect3{2, 4, 0}, t_vect3{0, 3, 0}, t_vect3{0.5f, 0, 0}})
        avecRecou->ajouter(p);
    z.Getcontour_zone()->SetcoinsAvecRecou(std::move(avecRecou));
    // The settings are switched on in the zone so that finding them off in the copy shows that the
    // copy was reset and did not simply start that way.
    z.SetZoneRefendue(true);
    z.SetZoneRefendueChecked(true);
    z.SetStraightEdgeOnTopSeam(true);

    // The defaults are the opposite of what is expected, so a hook that was not called would fail
    // the checks.
    struct Seen {
        std::string alias, identifier;
        bool split = true, checked = true, switches = true, inLayers = true;
        t_arbre_zones* topLayer = nullptr;
        int32_t panel = -1;
        float angle = 0.0f;
        std::vector<int32_t> counts, normalCounts, identifiers, starts;
        t_vect3 inserted{};
    } seen;
    ZonePanelOperations ops;
    ops.PanneauDeveloppe = [&](t_arbre_zones& copie,
                               const t_demandePanneauDeveloppe& p_demande) -> std::unique_ptr<t_ImageBase> {
        // The zone's outline is built through a development too: the last call is the one kept.
        seen = Seen{};
        seen.alias = copie.GetAlias_utilisateur();
        seen.identifier = copie.GetidentificateurZone();
        seen.split = copie.GetZoneRefendue();
        seen.checked = copie.GetZoneRefendueChecked();
        seen.switches = copie.GetStraightEdgeOnTopSeam();
        // The copy refers to the zone as its layer reference, yet it must not appear in the zone's
        // own list of layers.
        seen.inLayers = z.GetLayers().GetCount() != 0;
        seen.topLayer = copie.GetTopLayerReference();
        seen.panel = p_demande.p_indicePanneau;
        seen.angle = p_demande.p_seuilAngleRechercheExtCoutures;
        // The list of edges is optional, so the reads below are guarded against null.
        const t_liste_polygone_3d* edges = p_demande.p_listePoly;
        for (int32_t i = 0; edges != nullptr && i < edges->GetCount(); ++i) {
            seen.counts.push_back(edges->get_element(i)->GetCount());
            seen.normalCounts.push_back(p_demande.p_listePolyNormales->get_element(i)->GetCount());
            seen.identifiers.push_back(static_cast<int32_t>(p_demande.p_listeTypePoly->GET_valeur(i)));
            seen.starts.push_back(static_cast<int32_t>(p_demande.p_listeIndicePremierPtPoly->GET_valeur(i)));
        }
        if (edges != nullptr)
            seen.inserted = edges->get_element(3)->Items(1);
        auto panneau = std::make_unique<t_ImageBase>();
        panneau->Setidentificateur("developed");
        return panneau;
    };
    ScopedZoneOperations scope(std::move(ops));
    t.plan.Setparent(&sail);

    // The returned panel is the one the hook made, recognised by its identifier.
    std::unique_ptr<t_ImageBase> panneau = z.CalculerPanneauZoneRefendue(false, false, nullptr, true);
    ASSERT_NE(panneau, nullptr);
    EXPECT_EQ(panneau->Getidentificateur(), "developed");
    EXPECT_EQ(seen.alias, "_tempCopyForZoneRefendue_A");
    EXPECT_EQ(seen.identifier, "A");
    EXPECT_FALSE(seen.split);
    EXPECT_FALSE(seen.checked);
    EXPECT_FALSE(seen.switches);
    EXPECT_FALSE(seen.inLayers);
    EXPECT_EQ(seen.topLayer, &z);
    EXPECT_EQ(seen.panel, 0);
    EXPECT_FLOAT_EQ(seen.angle, 0.0349f);
    // Leech (4, 1), head (2, 4), foot (0.5, 0) inserted; the luff's corner (0, 3) too.
    EXPECT_EQ(seen.counts, (std::vector<int32_t>{3, 3, 4, 3}));
    EXPECT_EQ(seen.normalCounts, seen.counts);
    EXPECT_EQ(seen.identifiers, (std::vector<int32_t>{10, 11, 12, 13}));
    // Each start is the sum of the counts before it: 3, then 3 + 3 = 6, then 6 + 4 = 10. The luff
    // has four points because (0, 3) joins the (0, 2) it already had.
    EXPECT_EQ(seen.starts, (std::vector<int32_t>{0, 3, 6, 10}));
    // Edge 3 is the foot: the corner moved to (0.5, 0) falls between its two ends and becomes item
    // 1.
    EXPECT_FLOAT_EQ(seen.inserted[0], 0.5f);
    // The zone is left as it was found, with no layer remaining from the copy.
    EXPECT_EQ(z.GetLayers().GetCount(), 0);
}

TEST(SplitZonePanel, LeafPanelsAreListedThroughBranchesAThenB) {
    RefendueTree t;
    t_arbre_zones& root = t.root();
    // After these two cuts the leaves are A_A_A, A_A_B and A_B; the zones that were cut give no
    // panel themselves.
    RefendueTree::cut(root, {0, 2, 0}, {4, 2, 0});
    RefendueTree::cut(*root.Getbranche_a(), {2, 0, 0}, {2, 4, 0});
    // A second panel in A_B, and a layer on the root that is not visited.
    root.Getbranche_b()->ajouter_couture(seam_between(*root.Getbranche_b(), {1, 0, 0}, {1, 4, 0}));
    (void)root.CreateNewLayer(true);
    ZonePanelOperations ops;
    ops.PanneauDeveloppe = [](t_arbre_zones& z,
                              const t_demandePanneauDeveloppe& p_demande) -> std::unique_ptr<t_ImageBase> {
        const int32_t p_panel = p_demande.p_indicePanneau;
        EXPECT_FLOAT_EQ(p_demande.p_seuilAngleRechercheExtCoutures, 0.0349f);
        auto panneau = std::make_unique<t_ImageBase>();
        // The zone's identifier and the panel number go into the name, so the final list shows
        // both the order of the visit and the panels asked for.
        panneau->Setidentificateur(z.GetidentificateurZone() + "/" + std::to_string(p_panel));
        return panneau;
    };
    ScopedZoneOperations scope(std::move(ops));
    t_liste_ImageBase liste;
    root.FillListePanneauxRecurse(liste);
    std::vector<std::string> ids;
    for (int32_t i = 0; i < liste.GetCount(); ++i)
        ids.push_back(liste.get_element(i)->Getidentificateur());
    // Branch A is followed to its leaves before B, and A_B gives two panels, numbered from 0,
    // because of its extra seam.
    EXPECT_EQ(ids, (std::vector<std::string>{"A_A_A/0", "A_A_B/0", "A_B/0", "A_B/1"}));
}

} // namespace
} // namespace tv
