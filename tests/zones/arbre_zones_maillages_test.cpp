/*
 * Builds small zone trees, some over a flat rectangular sail, and checks the display meshes made
 * from them: normals, seams, zone seams, batten tubes, outline and battens laid flat. The
 * ZoneDisplays tests call the mesh methods of zones and seams directly on an empty
 * t_elt3d_complexe and inspect the children it receives. The PlanDisplays tests go through the
 * plan's getters, which also name the objects, and look at the ok flags after a cancelled build.
 * In both groups the zone tree and its seams are set up before a mesh is read. The last test
 * compares drawn pixels with a reference picture.
 */
#include "zones/arbre_zones.h"

#include "zone_fixtures.h"

#include "foundation/mat44.h"
#include "foundation/vect_math.h"
#include "platform/notifier.h"
#include "platform/offscreen_context.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire_3d.h"
#include "seams/couture.h"
#include "seams/liste_coutures.h"
#include "support/float_matchers.h"
#include "support/picture_compare.h"
#include "support/recording_notifier.h"
#include "support/source_paths.h"
#include "surface/contour_zone.h"
#include "surface/skeleton.h"
#include "zones/plan_de_coupe.h"

#include <GL/gl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tv {
namespace {

using test::NearVec;
using test::seam_across;
using test::seam_between;

// The cast to a reference throws std::bad_cast when the child is of another type, so a wrong kind
// of mesh fails the test at once. The result still belongs to p_E and must not outlive it.
t_3dFilaire& child(const t_elt3d_complexe& p_E, int32_t p_i) {
    return dynamic_cast<t_3dFilaire&>(*p_E.Getelements().get_element(p_i));
}

// A plan without sail whose root "A" is the 4 x 4 square, cut in two, its branch B cut again, and
// one layer on the root: three leaves, two zone seams, and the layer's leaf.
struct CutTree {
    explicit CutTree(int32_t p_kind) : plan(nullptr, p_kind) {
        plan.f_arbre_zones = test::square_zone(&plan);
        root().SetidentificateurZone("A");
        root().Couper_Zone(seam_across(root(), 0.0f), 0.0f, true);
        // The branches come from the cut just made, so this has to follow the root's Couper_Zone.
        t_arbre_zones& b = *root().Getbranche_b();
        b.Couper_Zone(seam_across(b, 0.0f), 0.0f, true);
        root().CreateNewLayer(true);
    }
    t_arbre_zones& root() { return *plan.f_arbre_zones; }
    // Index 0 is the layer that the constructor creates.
    t_arbre_zones& layer() { return *root().GetLayers().get_element(0); }
    t_plan_de_coupe plan;
};

TEST(ZoneDisplays, NormalsOfTheLeavesOnly) {
    CutTree t(kPlanKindPanels);
    t_elt3d_complexe normales;
    t.root().calculer_maillage_normales(normales);
    // Fatal on purpose, since the loop below fetches children 0 to 2 without looking at the count
    // again.
    ASSERT_EQ(normales.Getelements().GetCount(), 3);
    // The expected order is depth first with branch A before branch B, so the child at index i
    // must bear the name of the i-th leaf in this walk.
    const std::vector<std::string> feuilles{t.root().Getbranche_a()->GetidentificateurZone(),
                                            t.root().Getbranche_b()->Getbranche_a()->GetidentificateurZone(),
                                            t.root().Getbranche_b()->Getbranche_b()->GetidentificateurZone()};
    for (int32_t i = 0; i < 3; ++i) {
        t_3dFilaire& n = child(normales, i);
        EXPECT_EQ(n.Getgenre(), "Normal_Vect");
        EXPECT_EQ(n.Getidentificateur(), feuilles[size_t(i)]);
        ASSERT_EQ(n.GetNoeuds().GetCount(), 2);
        EXPECT_EQ(n.GetMailles().GetCount(), 1);
        // A length of 1 and a height difference of 1 together leave no room for x or y, so the
        // segment stands square to the zone's plane. The fabs on the next line accepts either
        // direction.
        EXPECT_NEAR(vect3_distance(n.GetNoeuds().Items(0), n.GetNoeuds().Items(1)), 1.0f, 1e-5);
        EXPECT_NEAR(std::fabs(n.GetNoeuds().Items(1)[2] - n.GetNoeuds().Items(0)[2]), 1.0f, 1e-5);
        EXPECT_EQ(n.GetCouleurDiffuse(), (t_coul4{1, 0, 1, 0.7f}));
        EXPECT_EQ(n.GetCouleurSpeculaire(), (t_coul4{1, 0, 1, 0.2f}));
    }
}

TEST(ZoneDisplays, SeamWalksByPlanKind) {
    struct Row {
        int32_t kind;
        int32_t coutures;       // calculer_maillage_coutures
        int32_t couturesFilles; // calculer_maillage_couturesFilles
    };
    // Every leaf holds one seam, the root one of its own and the layer one. Panels plan: the two
    // zone seams, the three leaves' seams and the layer's; patches plan: the cut zones' own seams
    // (the root's; B holds none) instead of their zone seams.
    const Row rows[] = {{kPlanKindPanels, 2 + 3 + 1, 2}, {kPlanKindPatches, 1 + 3 + 1, 2}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        // A fresh tree for each row keeps the seams added below from piling up across plan kinds.
        CutTree t(r.kind);
        for (t_arbre_zones* z : {t.root().Getbranche_a(), t.root().Getbranche_b()->Getbranche_a(),
                                 t.root().Getbranche_b()->Getbranche_b(), &t.layer(), &t.root()})
            z->f_coutures->ajouter(seam_across(*z, 0.5f));
        t_elt3d_complexe coutures;
        t.root().calculer_maillage_coutures(coutures, r.kind);
        EXPECT_EQ(coutures.Getelements().GetCount(), r.coutures);
        // A second empty object is needed because the walks add to what they are given; reusing
        // the first would count its children too.
        t_elt3d_complexe filles;
        t.root().calculer_maillage_couturesFilles(filles, r.kind);
        EXPECT_EQ(filles.Getelements().GetCount(), r.couturesFilles);
    }
    // A leaf without layers has no zone seam to show.
    t_plan_de_coupe plan(nullptr, kPlanKindPanels);
    plan.f_arbre_zones = test::square_zone(&plan);
    t_elt3d_complexe rien;
    plan.f_arbre_zones->calculer_maillage_couturesFilles(rien, kPlanKindPanels);
    EXPECT_EQ(rien.Getelements().GetCount(), 0);
}

TEST(ZoneDisplays, BattenTubesAreNumberedInTheirZone) {
    // Battens of both kinds with a slide between them in one leaf, a batten in another: each
    // zone numbers its own battens, other kinds left out.
    CutTree t(kPlanKindBattens);
    t_arbre_zones& a = *t.root().Getbranche_a();
    t_arbre_zones& b = *t.root().Getbranche_b()->Getbranche_a();
    // The offset grows by 0.2 per seam, giving -0.3, -0.1 and 0.1 in zone a and 0.3 in zone b, so
    // the three seams of zone a lie at different heights.
    float dy = -0.3f;
    for (auto [zone, kind] :
         {std::pair{&a, t_TypeCouture::H_Batten}, std::pair{&a, t_TypeCouture::H_Slide},
          std::pair{&a, t_TypeCouture::H_FullBatten}, std::pair{&b, t_TypeCouture::H_Batten}}) {
        const float y = zone->Getcontour()->GetBarycentre_coins()[1] + dy;
        dy += 0.2f;
        auto s = seam_between(*zone, {0.5f, y, 0}, {3.5f, y, 0}, true);
        s->SetTypeCouture(kind);
        // The list takes the seam over, so s must not be used after the move; its type is
        // therefore set beforehand.
        zone->f_coutures->ajouter(std::move(s));
    }
    std::vector<std::string> tubes;
    // Index 1 of zone a is the slide. The full batten sits at index 2 yet must be called Batten_2,
    // not Batten_3, and zone b starts again at 1.
    for (t_couture* c : {a.get_couture(0), a.get_couture(2), b.get_couture(0)}) {
        t_elt3d_complexe E;
        c->calculer_Maillage_couture(E, kPlanKindBattens);
        // The seam adds one composite of its own to E, and the tube that carries the batten's
        // number is the first element inside that composite.
        const auto& seam = dynamic_cast<const t_elt3d_complexe&>(*E.Getelements().get_element(0));
        tubes.push_back(seam.Getelements().get_element(0)->Getidentificateur());
    }
    EXPECT_EQ(tubes, (std::vector<std::string>{"Batten_1", "Batten_2", "Batten_1"}));
}

TEST(ZoneDisplays, OutlineTakesEveryPointInTheSkeletonColour) {
    test::RectangleSail s(4, 8);
    s.sail.f_skeleton->Setcouleur_Squelette({10, 200, 30});
    // An outline of 150 000 points: the clew-to-peak side finely divided.
    std::vector<t_vect3> points;
    // 150 000 is beyond the 65 535 that a 16-bit count can hold, so a mesh row limited to such a
    // count could not pass.
    const int32_t n = 150000;
    // Adds n - 3 points from y = 0 to just under 8, about 0.00005 apart. The three corners that
    // follow take indices n - 3, n - 2 and n - 1, which are the corner indices given to
    // polygon_zone with 0.
    for (int32_t i = 0; i < n - 3; ++i)
        points.push_back({4, 8.0f * static_cast<float>(i) / static_cast<float>(n - 3), 0});
    points.push_back({4, 8, 0});
    points.push_back({0, 8, 0});
    points.push_back({0, 0, 0});
    s.plan.f_arbre_zones = test::polygon_zone(&s.plan, points, {0, n - 3, n - 2, n - 1});
    t_elt3d_complexe outline;
    s.plan.f_arbre_zones->calculer_maillage_outline(outline);
    ASSERT_EQ(outline.Getelements().GetCount(), 1);
    t_3dFilaire& e = child(outline, 0);
    const int32_t attendu = s.plan.f_arbre_zones->Get_Polygone_Contour_modifie().GetCount();
    // The expected count comes from the zone itself, so this guards against an outline that was
    // already thinned there; the modified contour may hold more points than were given, but not
    // fewer.
    EXPECT_GE(attendu, n);
    EXPECT_EQ(e.GetNoeuds().GetCount(), attendu);
    ASSERT_EQ(e.GetMailles().GetCount(), 1);
    // One row holds the whole outline, so it has as many entries as there are nodes.
    EXPECT_EQ(e.GetMailles().GET_count(0), attendu);
    EXPECT_EQ(e.Getcouleur(), (t_coulRGB{10, 200, 30}));
    // The byte colour is also expected as a fraction of 255: green 200 becomes about 0.784.
    EXPECT_NEAR(e.GetCouleurAmbiante()[1], 200.0f / 255.0f, 1e-6);
}

// The 3 x 8 rectangle sail, tack at the origin, with a mast bend along its luff when one is laid
// into f_mat, the backstay's base ahead of the tack, and the luff tape offset given.
class MastSail : public test::TestSail {
public:
    explicit MastSail(float p_luffTapeOffset) {
        test::lay_flat(*this, 3, 8);
        f_skeleton->SetLuffTapeOffset(p_luffTapeOffset);
    }
    // An empty f_mat stands for a sail without a mast and gives null. Otherwise the pointer refers
    // to this object's own member, so it is valid only while the sail lives.
    const t_polygone_3d* GetpolyCintreMat() const override { return f_mat.GetCount() > 0 ? &f_mat : nullptr; }
    t_vect3 GetBasePataras() const override { return {-1, 0, 0}; }
    t_polygone_3d f_mat;
};

TEST(ZoneDisplays, FullBattensLaidFlatFromTheMast) {
    struct Row {
        const char* cas;
        bool mat;
        std::vector<t_TypeCouture> lattes;
        // Expected number of flat battens: one per full batten when there is a mast, otherwise
        // none.
        int32_t enfants;
    };
    const Row rows[] = {
        {"one full batten", true, {t_TypeCouture::H_FullBatten, t_TypeCouture::H_Batten}, 1},
        {"short battens only", true, {t_TypeCouture::H_Batten}, 0},
        {"no mast", false, {t_TypeCouture::H_FullBatten}, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.cas);
        MastSail voile(0.1f);
        if (r.mat) {
            voile.f_mat.ajouter({0, 0, 0});
            voile.f_mat.ajouter({0, 8, 0});
        }
        t_plan_de_coupe plan(&voile, kPlanKindBattens);
        plan.f_arbre_zones = test::polygon_zone(&plan, test::rectangle_outline(3, 8));
        // Battens are laid at y = 2, then 4, in the order of the row. In the first row the full
        // batten is therefore the one at y = 2, which the node checks below rely on.
        float y = 2.0f;
        for (t_TypeCouture k : r.lattes) {
            auto s = seam_between(*plan.f_arbre_zones, {0, y, 0}, {3, y, 0}, true);
            s->SetTypeCouture(k);
            plan.f_arbre_zones->f_coutures->ajouter(std::move(s));
            y += 2.0f;
        }
        t_elt3d_complexe plates;
        plan.f_arbre_zones->calculer_maillage_lattesAPlat(plates, kPlanKindBattens);
        ASSERT_EQ(plates.Getelements().GetCount(), r.enfants);
        if (r.enfants == 0)
            continue;
        // From the mast point along the batten, as long as the batten and the luff tape offset.
        const t_liste_vect3& n = child(plates, 0).GetNoeuds();
        ASSERT_EQ(n.GetCount(), 2);
        EXPECT_THAT(n.Items(0), NearVec(t_vect3{0, 2, 0}, 1e-4));
        // The batten is 3 long and the luff tape offset 0.1, so the line starting at x = 0 ends at
        // x = 3.1.
        EXPECT_THAT(n.Items(1), NearVec(t_vect3{3.1f, 2, 0}, 1e-3));
        voile.f_skeleton.reset();
    }
}

TEST(PlanDisplays, ObjectsAreNamedAndDrawnByPlanKind) {
    struct Row {
        int32_t kind;
        const char* nom;
        // Whether a layer spread other than 0 is expected once spreading is switched on.
        bool eclatement;
    };
    const Row rows[] = {{kPlanKindBattens, "MaillageLattes", false},
                        {kPlanKindPanels, "MaillageCoutures", false},
                        {kPlanKindFibres, "MaillageCoutures", true},
                        {kPlanKindDetails, "MaillageCoutures", true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        t_plan_de_coupe plan(nullptr, r.kind);
        plan.f_arbre_zones = test::square_zone(&plan);
        // Spreading is on with the same tiny factor for each kind, so any difference in
        // GetLayerEclatement comes from the plan kind alone.
        plan.SetEclatementTapes(true);
        plan.SetFactEclatementTapes(0.00001f);
        for (t_elt3d_complexe* objet : {&plan.Getmaillage_coutures(), &plan.Getmaillage_tapes()}) {
            EXPECT_EQ(objet->Getidentificateur(), r.nom);
            EXPECT_FALSE(objet->GetestSelectionnable());
            EXPECT_EQ(objet->GetDessinGroupeIsElemSecondaire(), 0);
            EXPECT_EQ(objet->GetLayerEclatement() != 0, r.eclatement);
        }
        EXPECT_EQ(plan.Getmaillage_couturesFilles().Getidentificateur(), "MaillageCouturesFilles");
        EXPECT_EQ(plan.Getmaillage_courbesStringSail().Getidentificateur(), "MaillageCourbes");
        EXPECT_EQ(plan.Getmaillage_courbesStringSail().GetLayerEclatement() != 0, r.eclatement);
        EXPECT_EQ(plan.GetMaillage_lattesAPlat().Getidentificateur(), "MaillageLattesAPlat");
        EXPECT_EQ(plan.Getmaillage_outline().Getidentificateur(), "MaillageOutline");
        EXPECT_EQ(plan.Getmaillage_outline().Getelements().GetCount(), 1);
        EXPECT_EQ(plan.Getmaillage_normales().Getelements().GetCount(), 1);
        // Every read shows the tree as it is.
        plan.f_arbre_zones->f_coutures->ajouter(seam_across(*plan.f_arbre_zones, 0.5f));
        // This getter was already called in the loop above, before the seam was added. A mesh
        // simply kept from that read would lack the seam and give the wrong count.
        EXPECT_EQ(plan.Getmaillage_coutures().Getelements().GetCount(), 1);
    }
}

// A Cancel stops the seams' lines: what was cut short is not kept as made, and the next read,
// without a Cancel, makes it whole.
TEST(PlanDisplays, SeamLinesCutShortByACancelAreMadeAgainByTheNextRead) {
    test::RecordingNotifier notifier;
    t_plan_de_coupe plan(nullptr, kPlanKindPatches);
    plan.f_arbre_zones = test::square_zone(&plan);
    plan.f_arbre_zones->f_coutures->ajouter(seam_across(*plan.f_arbre_zones, 0.5f));
    // The curve list may be absent on a new zone, and the line after this block dereferences it.
    if (!plan.f_arbre_zones->f_courbesStringSail)
        plan.f_arbre_zones->f_courbesStringSail = std::make_unique<t_liste_coutures>();
    plan.f_arbre_zones->f_courbesStringSail->ajouter(seam_across(*plan.f_arbre_zones, -0.5f));
    // Calls the three getters first and reads their flags afterwards, so the result tells which
    // meshes count as made after a full round of reads.
    const auto read_all = [&] {
        plan.Getmaillage_coutures();
        plan.Getmaillage_couturesFilles();
        plan.Getmaillage_courbesStringSail();
        return std::vector<bool>{plan.f_maillage_coutures_ok, plan.f_maillage_couturesFilles_ok,
                                 plan.f_maillage_courbesStringSail_ok};
    };
    {
        // Cancelling at 0 percent makes the very first report return false, so the cancel is
        // already in force when the getters run. The enclosing block ends the ScopedProgress
        // before the second round.
        notifier.cancel_at_percent = 0;
        const ScopedProgress step;
        EXPECT_FALSE(report_progress("Build", 0));
        EXPECT_THAT(read_all(), ::testing::Each(false));
        // Looks at the stored object directly, because going through the getter would be another
        // read and could build it.
        EXPECT_EQ(plan.f_maillage_courbesStringSail->Getelements().GetCount(), 0);
    }
    notifier.cancel_at_percent.reset();
    EXPECT_THAT(read_all(), ::testing::Each(true));
    // One seam and one curve were added, and each must show up in its own mesh only, so neither
    // count may reach 2.
    EXPECT_EQ(plan.f_maillage_coutures->Getelements().GetCount(), 1);
    EXPECT_EQ(plan.f_maillage_courbesStringSail->Getelements().GetCount(), 1);
}

TEST(PlanDisplays, OutlineNormalsSeamsAndFlatBattensMatchTheReferencePicture) {
    // Made before any gl call below, since those need a current context.
    OffscreenContext context(160, 200);
    MastSail voile(0.4f);
    voile.f_skeleton->Setcouleur_Squelette({230, 200, 40});
    voile.f_mat.ajouter({0, 0, 0});
    voile.f_mat.ajouter({0, 8, 0});
    // A battens plan whose root is cut across at y = 4: a full batten below, a short one above.
    t_plan_de_coupe plan(&voile, kPlanKindBattens);
    plan.f_arbre_zones = test::polygon_zone(&plan, test::rectangle_outline(3, 8));
    t_arbre_zones& racine = *plan.f_arbre_zones;
    racine.Couper_Zone(seam_between(racine, {0, 4, 0}, {3, 4, 0}, true), 0.0f, true);
    t_arbre_zones* bas = racine.Getbranche_a();
    t_arbre_zones* haut = racine.Getbranche_b();
    // Which branch lies below is not assumed. The halves have their middles at y = 2 and y = 6, so
    // a middle above 4 means the two pointers are the wrong way round.
    if (bas->Getcontour_zone()->GetBarycentre_coins()[1] > 4.0f)
        std::swap(bas, haut);
    const struct {
        t_arbre_zones* zone;
        float y;
        t_TypeCouture kind;
    } battens[] = {{bas, 2.0f, t_TypeCouture::H_FullBatten}, {haut, 6.0f, t_TypeCouture::H_Batten}};
    for (const auto& b : battens) {
        auto s = seam_between(*b.zone, {0, b.y, 0}, {3, b.y, 0}, true);
        s->SetTypeCouture(b.kind);
        b.zone->f_coutures->ajouter(std::move(s));
    }
    // One flat batten, because the upper one is short, and two normals, one per leaf. Checking
    // counts first gives a clearer failure than a differing picture.
    ASSERT_EQ(plan.GetMaillage_lattesAPlat().Getelements().GetCount(), 1);
    ASSERT_EQ(plan.Getmaillage_normales().Getelements().GetCount(), 2);

    // Seen from the front, a little from the right and below so that the normals show; lines
    // drawn in their own colours, unlit.
    glClearColor(0.1f, 0.1f, 0.15f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The view is 6.5 by 10 units on 160 by 200 pixels, about 24.6 pixels per unit across and 20
    // up, so shapes look slightly widened. glOrtho multiplies the current matrix, hence the
    // glLoadIdentity before it.
    glOrtho(-1.5, 5.0, -1.0, 9.0, -20, 20);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // OpenGL applies the last rotation first: points are tilted 15 degrees about x, then turned
    // -20 degrees about y.
    glRotatef(-20.0f, 0.0f, 1.0f, 0.0f);
    glRotatef(15.0f, 1.0f, 0.0f, 0.0f);
    // Keep this order: the lines largely share one plane, and where they meet at equal depth the
    // drawing order can decide which colour is seen.
    for (t_elt3d_complexe* objet : {&plan.Getmaillage_outline(), &plan.Getmaillage_normales(),
                                    &plan.Getmaillage_coutures(), &plan.GetMaillage_lattesAPlat()})
        objet->glDessiner3d_Tout(mat44_identity(), false, false, t_ensemble_a_dessiner::All(), false, false,
                                 true, true, true, true, false, 0);
    EXPECT_TRUE(test::matches_reference(context.ReadPixels(),
                                        std::string(TV_ZONES_TEST_DATA) + "/plan_displays_picture.png",
                                        "plan_displays_picture", 8));
    // The zones are released before the skeleton, while the sail they were built on is still
    // complete.
    plan.f_arbre_zones.reset();
    voile.f_skeleton.reset();
}

} // namespace
} // namespace tv
