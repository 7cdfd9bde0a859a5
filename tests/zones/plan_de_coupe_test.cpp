/*
 * Exercises a cutting plan on a small sail: which outline variant its root zone takes, which
 * setters rebuild or invalidate, what each kind of invalidation frees, and how the plan block
 * changes with the date stamp. PlanSail supplies the mould and, when asked, a battens plan and a
 * sleeve, which the tests add before building the plan so that the variants differ. Helpers copy
 * outlines, corners and indices into vectors for comparison. Some tests write the plan's fields
 * directly, bypassing the setters, and then call reconstruire or the writer. The stream tests go
 * through a fresh memory stream for each write and read.
 */
#include "zones/plan_de_coupe.h"

#include "zone_fixtures.h"

#include "support/stamps.h"
#include "surface/sail_surface_fixtures.h"

#include "curves/polygone_3d.h"
#include "flat_panels/image_base.h"
#include "platform/exceptions.h"
#include "platform/stream.h"
#include "scene/elt3d_complexe.h"
#include "seams/info_panneaux_old.h"
#include "surface/contour_zone.h"
#include "surface/surface_tarv.h"
#include "zones/arbre_zones.h"
#include "zones/fourreau.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::stamp_of;

// Stamps are written day, month, year. This one is the last row of the option-byte table below, so
// a block written with it carries seven option bytes.
const t_chaine8 kRecent = stamp_of("03052024");

std::vector<t_vect3> points_of(const t_polygone_3d& p) {
    return {p.begin(), p.end()};
}

std::vector<int32_t> indices_of(const t_liste_indice& l) {
    return {l.begin(), l.end()};
}

// Follows the root zone to its contour with no check on the way, so the plan must have a root that
// holds an outline, though that outline may be empty. The result is a copy: it keeps the old
// points when the outline is later replaced or rebuilt.
std::vector<t_vect3> root_outline(const t_plan_de_coupe& p_plan) {
    return points_of(*p_plan.Getarbre_zones()->Getcontour_zone()->Getpolygone());
}

// On a sail the corner polygon is closed, its first corner coming again at the end, which is why
// the expected lists below hold five points for four corners.
std::vector<t_vect3> root_corners(const t_plan_de_coupe& p_plan) {
    return points_of(*p_plan.Getarbre_zones()->Getcontour_zone()->Getcoins());
}

t_polygone_3d polyline(const std::vector<t_vect3>& p_points) {
    t_polygone_3d p;
    for (t_vect3 v : p_points)
        p.ajouter(v);
    return p;
}

t_liste_indice index_list(const std::vector<int32_t>& p_indices) {
    t_liste_indice l;
    for (int32_t k : p_indices)
        l.ajouter(k);
    return l;
}

// A sail on the default corners with its Coons mould; it may hold a battens plan, whose root
// outline lies off the mould contour, and a sleeve.
class PlanSail : public test::SailWithSurface {
public:
    // The flag goes into the skeleton's specification and decides where the corner polygon starts:
    // the corner test expects ecoute first with false and amure first with true.
    explicit PlanSail(bool p_profilSurBordure = false) {
        test::SkeletonSpec spec;
        spec.surBordure = p_profilSurBordure;
        Prendre(test::skeleton_from(spec, this));
    }
    ~PlanSail() override {
        // Frees the battens plan before the sleeve. Member destruction alone would go the other
        // way round, because fourreau is declared last. Both objects were built with a pointer to
        // this sail, so they have to go while it still exists.
        battens.reset();
        fourreau.reset();
    }
    // Gives null for a kind other than battens, and for battens too until add_battens_plan has
    // run. The plans that the tests build as local variables cannot be reached through it.
    t_plan_de_coupe* GetPlanOfKind(int32_t p_kind) const override {
        return p_kind == kPlanKindBattens ? battens.get() : nullptr;
    }
    t_fourreau* Getfourreau() const override { return fourreau.get(); }

    void add_battens_plan() {
        battens = std::make_unique<t_plan_de_coupe>(this, kPlanKindBattens);
        auto moved = std::make_unique<t_polygone_3d>();
        // Shifts the outline by 0.1 along x. Without the shift the battens root would lie on the
        // mould contour, and the variants with and without negatives could not be told apart.
        for (t_vect3 p : root_outline(*battens))
            moved->ajouter({p[0] + 0.1f, p[1], p[2]});
        // The shifted copy is complete before it replaces the outline it was made from.
        battens->Getarbre_zones()->Getcontour_zone()->Setpolygone(std::move(moved));
    }
    // A sleeve whose fairing is in use, its margin on the mould running up the luff.
    void add_sleeve() {
        fourreau = std::make_unique<t_fourreau>(this);
        t_cams& carenage = fourreau->Getcarenage();
        carenage.f_contraintes.set_element(1, {4.0f, 0.05f, 0.0f});
        // The margin is given in order up the luff, y going from 0.5 to 11.5. The sleeve variant
        // lays it in the opposite order, so this direction matters to the test that searches for
        // it reversed.
        carenage.f_Polygone3dMargeFourreauSurMoule = std::make_unique<t_polygone_3d>(
            polyline({{-0.3f, 0.5f, 0.0f}, {-2.2f, 6.0f, 0.0f}, {-4.4f, 11.5f, 0.0f}}));
        carenage.f_Polygone3dMargeFourreauSurMoule_ok = true;
    }
    // The sleeve's cam line in use, two points set off the luff.
    void use_cam_line() {
        // Needs add_sleeve first, since the cam line belongs to the sleeve and fourreau is null
        // before that.
        t_cams& cams = fourreau->Getcams();
        cams.f_contraintes.set_element(1, {4.0f, 0.05f, 0.0f});
        // The first point is the lower end and the last the upper one. The corner test relies on
        // this when it expects dernier in place of drisse and premier in place of amure.
        cams.f_polygone3d =
            std::make_unique<t_polygone_3d>(polyline({{0.1f, 0.2f, 0.0f}, {-4.3f, 11.8f, 0.0f}}));
        cams.f_Polygone3d_ok = true;
    }

    std::unique_ptr<t_plan_de_coupe> battens;
    std::unique_ptr<t_fourreau> fourreau;
};

std::vector<uint8_t> write_plan(const t_plan_de_coupe& p_plan, const t_chaine8& p_version) {
    TMemoryStream s;
    // The final argument is false here and in read_plan, so the two sides agree on it; the trees
    // measured in the option-byte test pass the same value.
    p_plan.EcrirePlanToStream(s, p_version, false);
    return s.Bytes();
}

std::unique_ptr<t_plan_de_coupe> read_plan(ISailContext* p_sail, int32_t p_kind,
                                           const std::vector<uint8_t>& p_bytes, const t_chaine8& p_version) {
    TMemoryStream s;
    s.WriteBuffer(p_bytes.data(), static_cast<int64_t>(p_bytes.size()));
    // Writing leaves the position at the end, so the stream must be rewound or the load would find
    // nothing to read.
    s.SetPosition(0);
    auto plan = t_plan_de_coupe::LoadPlanFromStream(p_sail, p_kind, s, p_version, false);
    // A block has to be consumed to its last byte: a reader that stops early or late would
    // misplace whatever is stored after it. EXPECT is used because ASSERT cannot return from a
    // function that has a result.
    EXPECT_EQ(s.GetPosition(), s.GetSize());
    return plan;
}

// ---- a new plan ----------------------------------------------------------------------------------

TEST(PlanDeCoupe, NewPlanHasItsDefaultsAndARootOnTheMouldContour) {
    PlanSail sail;
    t_plan_de_coupe plan(&sail, kPlanKindPanels);
    EXPECT_TRUE(plan.GetuseOutlineWithNegatives());
    EXPECT_FALSE(plan.GetuseOutlineWithMastSleeve());
    EXPECT_TRUE(plan.GetDisplayOnTop());
    EXPECT_FLOAT_EQ(plan.GetSeuilStraightEdge(), 0.0002f);
    EXPECT_FLOAT_EQ(plan.GetCrossSize(), 0.005f);
    EXPECT_FLOAT_EQ(plan.GetdistMouldPanelMax(), -1.0f);
    EXPECT_EQ(plan.f_debugIndex5, 0);
    EXPECT_EQ(plan.f_maillage_panneaux, nullptr);
    EXPECT_EQ(plan.Getliste_panneaux_aplat(), nullptr);
    EXPECT_EQ(plan.Getliste_infoPanneauxOld().GetCount(), 0);

    t_arbre_zones& root = *plan.Getarbre_zones();
    // A plan builds its root zone on construction. The root has the plan itself as parent, takes
    // the sail's skeleton and copies both the contour and the corner indices of the mould.
    EXPECT_EQ(root.GetidentificateurZone(), "A");
    EXPECT_EQ(root.Getparent(), &plan);
    EXPECT_TRUE(root.EstZoneRacineDuPlan());
    EXPECT_EQ(root.Getcontour_zone()->GetskeletonParent(), sail.f_skeleton.get());
    EXPECT_EQ(root_outline(plan), points_of(*sail.surface().GetContour3D()));
    EXPECT_EQ(indices_of(*root.Getcontour_zone()->Getindices_coins()),
              indices_of(*sail.surface().Getindices_coins()));
}

TEST(PlanDeCoupe, WithoutSailOrBattensPlanTheVariantsAreEmptyOrTheMouldContour) {
    // With a null sail the getters still return empty lists instead of failing, and the root zone
    // exists but has neither outline nor corners.
    t_plan_de_coupe alone(nullptr, kPlanKindPanels);
    EXPECT_EQ(alone.GetPolygoneContourAvecNegatifLatte().GetCount(), 0);
    EXPECT_EQ(alone.GetIndicesCoinsContourAvecFourreauSansNegatifLatte().GetCount(), 0);
    EXPECT_TRUE(root_corners(alone).empty());
    EXPECT_TRUE(root_outline(alone).empty());

    PlanSail sail;
    // The sleeve has its margin set, yet without a battens plan even the sleeve variant is the
    // plain mould contour.
    sail.add_sleeve();
    t_plan_de_coupe plan(&sail, kPlanKindPanels);
    const std::vector<t_vect3> mould = points_of(*sail.surface().GetContour3D());
    EXPECT_EQ(points_of(plan.GetPolygoneContourSansNegatifLatte()), mould);
    EXPECT_EQ(points_of(plan.GetPolygoneContourAvecNegatifLatte()), mould);
    EXPECT_EQ(points_of(plan.GetPolygoneContourAvecFourreauSansNegatifLatte()), mould);
}

TEST(PlanDeCoupe, CornerPolygonsFollowTheSkeletonAndTheCamLine) {
    const t_triangle t = test::default_corners();
    {
        PlanSail sail;
        t_plan_de_coupe plan(&sail, kPlanKindPanels);
        // The parentheses around the vector are needed: the preprocessor would otherwise split the
        // macro's arguments at the commas inside the braces.
        EXPECT_EQ(root_corners(plan), (std::vector<t_vect3>{t.ecoute, t.corne, t.drisse, t.amure, t.ecoute}));
    }
    {
        PlanSail sail(true);
        const t_triangle& k = sail.sk().Gettriangle();
        t_plan_de_coupe plan(&sail, kPlanKindPanels);
        EXPECT_EQ(root_corners(plan), (std::vector<t_vect3>{k.amure, k.ecoute, k.corne, k.drisse, k.amure}));
    }
    {
        PlanSail sail;
        sail.add_sleeve();
        sail.use_cam_line();
        t_plan_de_coupe plan(&sail, kPlanKindPanels);
        const t_polygone_3d& cams = *sail.fourreau->Getcams().f_polygone3d;
        // The cam line runs up the luff while the corners go corne, drisse, amure, so its last
        // point stands for drisse and its first for amure. The other two corners stay those of the
        // triangle.
        EXPECT_EQ(root_corners(plan),
                  (std::vector<t_vect3>{t.ecoute, t.corne, cams.dernier(), cams.premier(), t.ecoute}));
    }
}

TEST(PlanDeCoupe, TheOptionsChooseTheVariant) {
    enum Variant { kSans, kAvec, kFourreau };
    const struct {
        int32_t kind;
        // The sleeve option wins over the negatives option whatever the plan kind. Without the
        // sleeve, a battens plan takes the variant without negatives even when negatives are asked
        // for, whereas panels and patches plans follow the option.
        bool negatives, sleeve;
        Variant expected;
    } cases[] = {
        {kPlanKindPanels, true, false, kAvec},     {kPlanKindPanels, false, false, kSans},
        {kPlanKindPatches, true, false, kAvec},    {kPlanKindBattens, true, false, kSans},
        {kPlanKindBattens, false, false, kSans},   {kPlanKindPanels, true, true, kFourreau},
        {kPlanKindPanels, false, true, kFourreau}, {kPlanKindBattens, true, true, kFourreau},
    };
    PlanSail sail;
    sail.add_battens_plan();
    sail.add_sleeve();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.negatives << " " << c.sleeve);
        t_plan_de_coupe plan(&sail, c.kind);
        // Both fields are written before a single reconstruire, so the outline is made once from
        // the final pair of options.
        plan.f_useOutlineWithNegatives = c.negatives;
        plan.f_useOutlineWithMastSleeve = c.sleeve;
        plan.reconstruire();
        const t_polygone_3d& sans = plan.GetPolygoneContourSansNegatifLatte();
        const t_polygone_3d& avec = plan.GetPolygoneContourAvecNegatifLatte();
        const t_polygone_3d& fourreau = plan.GetPolygoneContourAvecFourreauSansNegatifLatte();
        // If two variants were equal, the comparison below would pass whichever one the plan had
        // chosen, so their difference is established first.
        ASSERT_NE(points_of(sans), points_of(avec));
        ASSERT_NE(points_of(sans), points_of(fourreau));
        const t_polygone_3d& expected = c.expected == kSans ? sans : c.expected == kAvec ? avec : fourreau;
        EXPECT_EQ(root_outline(plan), points_of(expected));
        if (c.expected == kFourreau) {
            std::vector<t_vect3> corners;
            // The variant stores its corners as positions in its own polygon. Looking them up
            // there gives the points that the root's corner polygon must hold, in the same order.
            for (int32_t k : plan.GetIndicesCoinsContourAvecFourreauSansNegatifLatte())
                corners.push_back(fourreau.Items(k));
            EXPECT_EQ(root_corners(plan), corners);
        }
    }
}

TEST(PlanDeCoupe, TheSleeveVariantLaysTheMarginBetweenTheLuffCorners) {
    PlanSail sail;
    sail.add_battens_plan();
    sail.add_sleeve();
    t_plan_de_coupe plan(&sail, kPlanKindPanels);
    const std::vector<t_vect3> outline = points_of(plan.GetPolygoneContourAvecFourreauSansNegatifLatte());
    const std::vector<t_vect3> margin =
        points_of(*sail.fourreau->Getcarenage().f_Polygone3dMargeFourreauSurMoule);
    const std::vector<t_vect3> reversed(margin.rbegin(), margin.rend());
    // std::search returns the end iterator when it finds no match, so this requires the whole
    // reversed margin as one unbroken run inside the outline.
    EXPECT_NE(std::search(outline.begin(), outline.end(), reversed.begin(), reversed.end()), outline.end());
}

// ---- the outlines made from plain inputs -----------------------------------------------------------

TEST(ContourAvecLigneCams, ReplacesTheLuffByTheCamLine) {
    std::vector<t_vect3> mould;
    for (int32_t i = 0; i < 9; ++i)
        mould.push_back({static_cast<float>(i), 0, 0});
    const t_polygone_3d cams = polyline({{10, 1, 0}, {11, 1, 0}, {12, 1, 0}});
    t_polygone_3d out;
    t_liste_indice corners;
    // The arguments 6 and 4 are mould indices. The mould is kept up to point 4, the cam line is
    // laid backwards in place of points 5 and 6, and the mould resumes at point 7: 9 - 2 + 3 = 10
    // points.
    ContourAvecLigneCams(polyline(mould), index_list({0, 2, 4, 6, 8}), cams, 6, 4, out, corners);
    EXPECT_EQ(points_of(out), (std::vector<t_vect3>{mould[0],
                                                    mould[1],
                                                    mould[2],
                                                    mould[3],
                                                    mould[4],
                                                    {12, 1, 0},
                                                    {11, 1, 0},
                                                    {10, 1, 0},
                                                    mould[7],
                                                    mould[8]}));
    // Corners 4 and 6 move to the cam line's ends, at positions 5 and 7. Corner 8 shifts by the
    // one point gained and becomes 9.
    EXPECT_EQ(indices_of(corners), (std::vector<int32_t>{0, 2, 5, 7, 9}));
    // The mould's second corner beyond the cam line's upper end is not a corner any more.
    ContourAvecLigneCams(polyline(mould), index_list({0, 5, 6, 8}), cams, 6, 4, out, corners);
    // The 5 here is the position of the cam line's upper end, not the mould corner 5 that was
    // passed in and dropped. The four entries also show that the list from the first call was
    // cleared.
    EXPECT_EQ(indices_of(corners), (std::vector<int32_t>{0, 5, 7, 9}));
}

TEST(ContourAvecFourreau, WalksTheCornersAndLaysTheMarginBackwards) {
    // A 2 x 2 square with a point between each pair of corners; the margin runs down from near
    // corner 2 to near corner 1.
    const t_polygone_3d square = polyline(
        {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}, {0, 2, 0}, {0, 1, 0}, {0, 0, 0}});
    const t_polygone_3d margin = polyline({{1.8f, 1.8f, 0}, {1.8f, 1.0f, 0}, {1.8f, 0.2f, 0}});
    t_polygone_3d out;
    t_liste_indice corners;
    // Corners 2 and 4 of the index list bound the luff. The mould point between them, (2, 1),
    // gives way to the three margin points, so 9 points become 11.
    ContourAvecFourreau(square, index_list({0, 2, 4, 6, 8}), margin, out, corners);
    EXPECT_EQ(points_of(out), (std::vector<t_vect3>{{0, 0, 0},
                                                    {1, 0, 0},
                                                    {2, 0, 0},
                                                    {1.8f, 0.2f, 0},
                                                    {1.8f, 1.0f, 0},
                                                    {1.8f, 1.8f, 0},
                                                    {2, 2, 0},
                                                    {1, 2, 0},
                                                    {0, 2, 0},
                                                    {0, 1, 0},
                                                    {0, 0, 0}}));
    // Both margin ends become corners, at 3 and 5, beside the square's own corners at 2 and 6.
    // Five corners thus become seven, and the later ones shift by two.
    EXPECT_EQ(indices_of(corners), (std::vector<int32_t>{0, 2, 3, 5, 6, 8, 10}));

    // An empty margin empties both outputs, even though they still hold the result of the previous
    // call.
    ContourAvecFourreau(square, index_list({0, 2, 4, 6, 8}), t_polygone_3d(), out, corners);
    EXPECT_EQ(out.GetCount(), 0);
    EXPECT_EQ(corners.GetCount(), 0);
}

// ---- setters ------------------------------------------------------------------------------------

// Moves the root off its outline, so that a rebuild shows as the outline coming back.
void spoil_root(t_plan_de_coupe& p_plan) {
    // The emptied outline stays until something rebuilds the root, so an empty result after a
    // setter proves that no rebuild took place.
    p_plan.Getarbre_zones()->Getcontour_zone()->Setpolygone(std::make_unique<t_polygone_3d>());
}

TEST(PlanDeCoupe, SettersFollowTheirRules) {
    PlanSail sail;
    t_plan_de_coupe plan(&sail, kPlanKindPanels);
    const std::vector<t_vect3> outline = root_outline(plan);

    // Developed-panel options: a change only, NaN always counting as one.
    plan.f_liste_panneaux_aplat_ok = true;
    plan.SetCrossSize(plan.GetCrossSize());
    plan.SetPlotWindows(plan.GetPlotWindows());
    EXPECT_TRUE(plan.f_liste_panneaux_aplat_ok);
    plan.SetCrossSize(0.01f);
    EXPECT_FALSE(plan.f_liste_panneaux_aplat_ok);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN compares unequal to itself, so storing it twice counts as a change both times. The flag
    // is raised again in between to show that the second call alone clears it.
    plan.SetYarnsExtFoot(nan);
    plan.f_liste_panneaux_aplat_ok = true;
    plan.SetYarnsExtFoot(nan);
    EXPECT_FALSE(plan.f_liste_panneaux_aplat_ok);

    // Display-only options invalidate nothing.
    plan.f_liste_panneaux_aplat_ok = true;
    spoil_root(plan);
    plan.SetdistMouldPanelMax(0.02f);
    plan.SetFactEclatementTapes(2.0f);
    EXPECT_TRUE(plan.f_liste_panneaux_aplat_ok);
    EXPECT_TRUE(root_outline(plan).empty());

    // Outline options rebuild even when the value stays.
    plan.SetuseOutlineWithNegatives(plan.GetuseOutlineWithNegatives());
    EXPECT_EQ(root_outline(plan), outline);
    EXPECT_FALSE(plan.f_liste_panneaux_aplat_ok);
    spoil_root(plan);
    plan.SetDisplayOnTop(true);
    EXPECT_EQ(root_outline(plan), outline);

    // The straight-edge threshold rebuilds only beyond its tolerance.
    spoil_root(plan);
    // A step of 1e-7 is within the tolerance: there is no rebuild, and the new value is not stored
    // either. The later step of 1e-5 passes, giving 0.00021.
    plan.SetSeuilStraightEdge(plan.GetSeuilStraightEdge() + 1e-7f);
    EXPECT_TRUE(root_outline(plan).empty());
    EXPECT_FLOAT_EQ(plan.GetSeuilStraightEdge(), 0.0002f);
    plan.SetSeuilStraightEdge(0.0002f + 1e-5f);
    EXPECT_EQ(root_outline(plan), outline);
    EXPECT_FLOAT_EQ(plan.GetSeuilStraightEdge(), 0.00021f);
}

TEST(PlanDeCoupe, ParentMovesTheTreeToTheOtherSail) {
    PlanSail first;
    PlanSail second(true);
    t_plan_de_coupe plan(&first, kPlanKindPanels);
    plan.Getarbre_zones()->CreateNewLayer(true);
    // Changing the sail must reach the zones as well as the plan: each zone visited has to point
    // at the second skeleton, and the root outline is taken again from the second mould.
    plan.Setparent(&second);
    EXPECT_EQ(plan.Getparent(), &second);
    parcourir_arbre(*plan.Getarbre_zones(), [&](t_arbre_zones& z) {
        EXPECT_EQ(z.Getcontour_zone()->GetskeletonParent(), second.f_skeleton.get());
        EXPECT_EQ(z.Getparent(), &plan);
    });
    EXPECT_EQ(root_outline(plan), points_of(*second.surface().GetContour3D()));
    // The second sail was built with the flag set, so its corners start at amure, where the first
    // sail's start at ecoute.
    EXPECT_EQ(root_corners(plan).front(), second.sk().Gettriangle().amure);
}

// ---- invalidation ----------------------------------------------------------------------------------

TEST(PlanDeCoupe, FullInvalidationFreesTheVariantsDisplayModeKeepsThem) {
    PlanSail sail;
    t_plan_de_coupe plan(&sail, kPlanKindPanels);
    // Calling the three getters makes the variants, which the plan then keeps in its fields. The
    // display side is filled with empty objects and raised flags, enough to show what is dropped.
    // It has to run again before each case, since the case before has emptied part of it.
    const auto fill = [&plan] {
        plan.GetPolygoneContourSansNegatifLatte();
        plan.GetPolygoneContourAvecNegatifLatte();
        plan.GetPolygoneContourAvecFourreauSansNegatifLatte();
        plan.f_liste_panneaux_aplat = std::make_unique<t_liste_ImageBase>();
        plan.f_liste_panneaux_aplat_ok = true;
        plan.f_liste_panneaux_3d_calculee = true;
        plan.f_renumerotation_ok = true;
        plan.f_maillage_outline = std::make_unique<t_elt3d_complexe>();
        plan.f_maillage_coutures = std::make_unique<t_elt3d_complexe>();
        plan.f_maillage_coutures_ok = true;
        plan.f_maillage_check_panel = std::make_unique<t_elt3d_complexe>();
        plan.f_maillage_check_panel_calcule = true;
    };
    const auto variants_kept = [&plan] {
        return plan.f_PolygoneContourSansNegatifLatte && plan.f_IndicesCoinsContourSansNegatifLatte &&
               plan.f_PolygoneContourAvecNegatifLatte && plan.f_IndicesCoinsContourAvecNegatifLatte &&
               plan.f_PolygoneContourAvecFourreauSansNegatifLatte &&
               plan.f_IndicesCoinsContourAvecFourreauSansNegatifLatte;
    };
    const auto display_dropped = [&plan] {
        return !plan.f_liste_panneaux_aplat && !plan.f_liste_panneaux_aplat_ok &&
               !plan.f_liste_panneaux_3d_calculee && !plan.f_renumerotation_ok && !plan.f_maillage_outline &&
               !plan.f_maillage_coutures && !plan.f_maillage_coutures_ok && !plan.f_maillage_check_panel &&
               !plan.f_maillage_check_panel_calcule;
    };

    fill();
    // Drops the panel check object but leaves the other display objects, here the outline one, in
    // place.
    plan.invaliderCouleurMaillageCheckPanel();
    EXPECT_EQ(plan.f_maillage_check_panel, nullptr);
    EXPECT_NE(plan.f_maillage_outline, nullptr);

    fill();
    // With true the six variant fields survive while the display side goes, so a later display
    // does not have to make the outlines again.
    plan.invaliderRepresentation3d(true);
    EXPECT_TRUE(variants_kept());
    EXPECT_TRUE(display_dropped());

    fill();
    plan.invalider();
    // The alternatives are joined by "or", so a single polygon or index list left behind is enough
    // to fail.
    EXPECT_FALSE(plan.f_PolygoneContourSansNegatifLatte || plan.f_IndicesCoinsContourSansNegatifLatte ||
                 plan.f_PolygoneContourAvecNegatifLatte || plan.f_IndicesCoinsContourAvecNegatifLatte ||
                 plan.f_PolygoneContourAvecFourreauSansNegatifLatte ||
                 plan.f_IndicesCoinsContourAvecFourreauSansNegatifLatte);
    EXPECT_TRUE(display_dropped());
}

TEST(PlanDeCoupe, NumberingVisitsTheSleeveForAPanelsPlanOnly) {
    PlanSail sail;
    sail.add_sleeve();
    for (int32_t kind : {kPlanKindPanels, kPlanKindBattens}) {
        t_plan_de_coupe plan(&sail, kind);
        // Counters that start at 4 and 2 show that the call advances the numbers it is given
        // rather than starting afresh. A panels plan ends at 6 and 4, a battens plan at 5 and 3.
        int32_t panel = 4;
        int32_t zone = 2;
        plan.Raffraichir_identification_globale(panel, zone);
        // The root leaf makes one panel under a number; the sleeve one more in a panels plan.
        const int32_t moved = kind == kPlanKindPanels ? 2 : 1;
        EXPECT_EQ(panel, 4 + moved);
        EXPECT_EQ(zone, 2 + moved);
    }
}

// ---- the plan block ----------------------------------------------------------------------------

TEST(PlanBlock, OptionBytesBeforeTheTreeByStamp) {
    const struct {
        const char* stamp;
        int64_t bytes;
    } cases[] = {{"09042007", 0}, {"10042007", 1}, {"20092013", 2}, {"29062015", 6},
                 {"26112020", 6}, {"27112020", 7}, {"03052024", 7}};
    PlanSail sail;
    t_plan_de_coupe plan(&sail, kPlanKindPanels);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stamp);
        const t_chaine8 stamp = stamp_of(c.stamp);
        TMemoryStream tree;
        // The tree is written alone under the same stamp to measure it, since its own length may
        // change with the stamp.
        plan.Getarbre_zones()->EcrireZoneToStream(tree, stamp, false, nullptr, nullptr);
        // An empty list of old panel records is just its 32-bit count. What remains after taking
        // off the tree and these four bytes is the option bytes.
        const int64_t emptyOldList = 4;
        EXPECT_EQ(static_cast<int64_t>(write_plan(plan, stamp).size()) - tree.GetSize() - emptyOldList,
                  c.bytes);
    }
}

TEST(PlanBlock, OldStampsKeepTheDefaultsAndAStoredOptionRebuildsBeforeTheTree) {
    PlanSail sail;
    sail.add_battens_plan();
    t_plan_de_coupe plan(&sail, kPlanKindPanels);
    // Both values differ from the defaults, so a read that gives the defaults back shows that the
    // old stamp stored neither.
    plan.f_DisplayOnTop = false;
    plan.f_seuilStraightEdge = 0.001f;

    const t_chaine8 old = stamp_of("09042007");
    auto read = read_plan(&sail, kPlanKindPanels, write_plan(plan, old), old);
    EXPECT_TRUE(read->GetDisplayOnTop());
    EXPECT_TRUE(read->GetuseOutlineWithNegatives());
    EXPECT_FALSE(read->GetuseOutlineWithMastSleeve());
    EXPECT_FLOAT_EQ(read->GetSeuilStraightEdge(), 0.0002f);

    const t_chaine8 stamp = stamp_of("10042007");
    std::vector<uint8_t> bytes = write_plan(plan, stamp);
    // At this stamp the block starts with the negatives option. The check makes sure of that
    // before the byte is overwritten below.
    ASSERT_EQ(bytes[0], 1);
    read = read_plan(&sail, kPlanKindPanels, bytes, stamp);
    EXPECT_EQ(root_outline(*read), points_of(read->GetPolygoneContourAvecNegatifLatte()));
    // Clearing that one byte must change the outline of the plan that is read, not just the
    // option. The battens plan on the sail keeps the two variants apart.
    bytes[0] = 0;
    read = read_plan(&sail, kPlanKindPanels, bytes, stamp);
    EXPECT_FALSE(read->GetuseOutlineWithNegatives());
    EXPECT_EQ(root_outline(*read), points_of(read->GetPolygoneContourSansNegatifLatte()));
}

TEST(PlanBlock, RoundTrips) {
    PlanSail sail;
    sail.add_battens_plan();
    t_plan_de_coupe plan(&sail, kPlanKindPanels);
    plan.f_DisplayOnTop = false;
    plan.f_useOutlineWithNegatives = false;
    plan.f_seuilStraightEdge = 0.0005f;
    plan.reconstruire();
    plan.Getliste_infoPanneauxOld().Ajouter_element(3, 7, "Grand-voile é");
    plan.Getliste_infoPanneauxOld().Ajouter_element(-1, 0, "");

    const std::vector<uint8_t> bytes = write_plan(plan, kRecent);
    auto read = read_plan(&sail, kPlanKindPanels, bytes, kRecent);
    EXPECT_FALSE(read->GetDisplayOnTop());
    EXPECT_FALSE(read->GetuseOutlineWithNegatives());
    EXPECT_FLOAT_EQ(read->GetSeuilStraightEdge(), 0.0005f);
    ASSERT_EQ(read->Getliste_infoPanneauxOld().GetCount(), 2);
    EXPECT_EQ(read->Getliste_infoPanneauxOld().get_element(0), (t_infoPanneauOld{"Grand-voile é", 3, 7}));
    // Read and written again, the block is the same to the last bit: the seam ends placed on
    // reading measure back to the ratios they were placed by.
    EXPECT_EQ(write_plan(*read, kRecent), bytes);
}

TEST(PlanBlock, DamagedBlocksRaiseReadErrors) {
    PlanSail sail;
    t_plan_de_coupe plan(&sail, kPlanKindPanels);
    plan.Getliste_infoPanneauxOld().Ajouter_element(1, 2, "P1");
    const std::vector<uint8_t> bytes = write_plan(plan, kRecent);
    // Cuts 1 and 5 fall within the seven option bytes. The last record ends with two 32-bit
    // numbers, so a cut of 9 splits the last letter of its name and a cut of 1 splits the final
    // number.
    for (size_t cut : {size_t{1}, size_t{5}, bytes.size() / 2, bytes.size() - 9, bytes.size() - 1}) {
        SCOPED_TRACE(cut);
        const std::vector<uint8_t> shorter(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        TMemoryStream s;
        s.WriteBuffer(shorter.data(), static_cast<int64_t>(shorter.size()));
        s.SetPosition(0);
        EXPECT_THROW(t_plan_de_coupe::LoadPlanFromStream(&sail, kPlanKindPanels, s, kRecent, false),
                     EReadError);
    }
}

// ---- the old panel records ------------------------------------------------------------------------

TEST(InfopanneauxOld, ReadOnlyAfterItsDateAndHostileCountsAreRefused) {
    TMemoryStream s;
    // A count of one, then the record: its name length in 16-bit units, the units themselves, and
    // two 32-bit numbers.
    s.WriteInt32(1);
    s.WriteInt32(2);
    s.WriteUInt16('A');
    s.WriteUInt16('b');
    s.WriteInt32(5);
    s.WriteInt32(6);

    t_liste_InfopanneauxOld list;
    list.Ajouter_element(9, 9, "kept");
    s.SetPosition(0);
    // A stamp just before 01032002. Nothing may be read, so the position stays at 0, the old entry
    // survives, and the next call can read from the same place.
    list.Lire_stream(s, stamp_of("31022002"));
    EXPECT_EQ(s.GetPosition(), 0);
    EXPECT_EQ(list.get_element(0).name, "kept");
    list.Lire_stream(s, stamp_of("01032002"));
    // Reading replaces the list rather than adding to it: "kept" is gone and one record remains.
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.get_element(0), (t_infoPanneauOld{"Ab", 5, 6}));
    // An index outside the list, on either side, gives a record with an empty name and both
    // numbers at -1 instead of an error.
    EXPECT_EQ(list.get_element(5), (t_infoPanneauOld{"", -1, -1}));
    EXPECT_EQ(list.get_element(-1), (t_infoPanneauOld{"", -1, -1}));

    // A count far beyond the data, a negative count, and a name length of 0x40000000, whose size
    // in bytes, 0x80000000, no longer fits a signed 32-bit integer.
    for (const std::vector<int32_t>& hostile : {std::vector<int32_t>{0x7FFFFFFF}, std::vector<int32_t>{-1},
                                                std::vector<int32_t>{1, 0x40000000, 0, 0}}) {
        TMemoryStream h;
        for (int32_t v : hostile)
            h.WriteInt32(v);
        h.SetPosition(0);
        EXPECT_THROW(list.Lire_stream(h, kRecent), EReadError);
        // A failed read must leave the list as it was, so the record from the last good read is
        // still there.
        EXPECT_EQ(list.get_element(0).name, "Ab");
    }
}

} // namespace
} // namespace tv
