/*
 * Checks how a sail is fitted onto a boat's positioning, from bare geometry up to a saved and
 * reopened project. The plain tests exercise the functions that shift a luff, pick the remaining
 * corner and build placement matrices, around one 3-4-5 triangle. The fixture then sets up a boat
 * with one usable and one impossible positioning, and a sail of that same triangle. Its tests
 * change the sail's list entry, run the fitting and read back the skeleton, the placement, the
 * recorded warnings and the reload and mould counters.
 */
#include "boat/sail/ajustement_voile.h"

#include "boat/bateau.h"
#include "boat/positioning/boat_kinds.h"
#include "boat/positioning/tri_cordes.h"
#include "boat/project/viewer_project.h"
#include "foundation/mat44.h"
#include "foundation/vect_math.h"
#include "scene/element_kinds.h"
#include "scene/elt3d_complexe.h"
#include "support/float_matchers.h"
#include "support/recording_notifier.h"
#include "support/stamps.h"
#include "surface/skeleton.h"
#include "surface/surface_coons.h"
#include "voile_sk_fixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Braces do not shield commas from the preprocessor, so a vector such as {3, 5, 1} arrives as
// three macro arguments. The variadic tail joins them again before the t_vect3 is built.
#define EXPECT_NEAR3(actual, tol, ...)                                                                       \
    EXPECT_THAT((actual), ::tv::test::NearVec(::tv::t_vect3(__VA_ARGS__), tol))

namespace tv {
namespace {

// Tack at the origin, clew on -x, head on +y: a right angle at the tack.
const t_triangle kAngleDroit{{0, 0, 0}, {0, 4, 0}, {-3, 0, 0}, {0, 4, 0}};

TEST(LuffTapeShift, MovesTheLuffTowardsTheClew) {
    EXPECT_EQ(DecalerGuindant(kAngleDroit, 0), kAngleDroit);
    // With a right angle at the tack, a shift of 1 moves the tack exactly 1 along the foot. The
    // head slides down the leech to x = -1, y = 4 - 4/3, about 2.67, while corne stays at (0, 4,
    // 0) although it started on the same point.
    const t_triangle t = DecalerGuindant(kAngleDroit, 1);
    EXPECT_NEAR3(t.amure, 1e-6, {-1, 0, 0});
    EXPECT_EQ(t.ecoute, kAngleDroit.ecoute);
    EXPECT_EQ(t.corne, kAngleDroit.corne);
    // The head slides along the leech so that the luff stays parallel, 1 away.
    EXPECT_NEAR(vect3_distance_to_line(t.drisse, {0, 0, 0}, {0, 4, 0}), 1, 1e-5f);
    EXPECT_NEAR(vect3_distance_to_line(t.drisse, kAngleDroit.drisse, kAngleDroit.ecoute), 0, 1e-5f);
    // A degenerate triangle: the corner without an angle stays.
    const t_triangle plat{{0, 0, 0}, {0, 4, 0}, {0, 8, 0}, {0, 4, 0}};
    // The clew lies on the luff's own line here, so no slide of the tack along the foot could move
    // the luff sideways by 1.
    EXPECT_EQ(DecalerGuindant(plat, 1).amure, plat.amure);
}

TEST(AttachmentCorners, ThirdCornerTable) {
    struct Case {
        int32_t fixe, orientation, troisieme;
    };
    // Code 0 is the tack, 1 the head and 2 the clew; in these rows 3 gives the same answer as 1.
    // Naming one corner twice, or using a code outside 0 to 3, gives -1, which means that the pair
    // defines no direction.
    for (const Case& c : std::vector<Case>{{0, 1, 2},
                                           {0, 2, 1},
                                           {0, 3, 2},
                                           {1, 2, 0},
                                           {1, 0, 2},
                                           {2, 0, 1},
                                           {2, 1, 0},
                                           {2, 3, 0},
                                           {3, 2, 0},
                                           {3, 0, 2},
                                           {0, 0, -1},
                                           {4, 1, -1},
                                           {1, -1, -1}})
        EXPECT_EQ(TroisiemeCoinAttache(c.fixe, c.orientation), c.troisieme) << c.fixe << " " << c.orientation;
}

TEST(AttachmentPlacement, FixedCornerOnTargetOrientationTowardsIt) {
    // The target: another triangle, turned and moved.
    const t_triangle cible{{1, 1, 1}, {1, 11, 1}, {1, 1, -4}, {1, 11, 1}};
    const t_mat44 placement = mat44_translation({2, 0, 0});
    // Corner 0 is pinned and corner 1 gives the direction. The target's tack (1, 1, 1) moves to
    // (3, 1, 1); its luff runs along +y and its foot along -z, so the sail's own lengths 4 and 3
    // lead to (3, 5, 1) and (3, 1, -2), without stretching to the target's 10 and 5.
    const t_mat44 m = PlacementAttache(placement, cible, kAngleDroit, 0, 1);
    const t_vect3 amure = mat44_transform_point(m, kAngleDroit.amure);
    const t_vect3 drisse = mat44_transform_point(m, kAngleDroit.drisse);
    const t_vect3 ecoute = mat44_transform_point(m, kAngleDroit.ecoute);
    EXPECT_NEAR3(amure, 1e-5, {3, 1, 1});
    EXPECT_NEAR3(drisse, 1e-5, {3, 5, 1});
    EXPECT_NEAR3(ecoute, 1e-5, {3, 1, -2});
    // Clew first: the head falls towards the target's head, in its plane.
    const t_mat44 n = PlacementAttache(placement, cible, kAngleDroit, 2, 1);
    EXPECT_NEAR3(mat44_transform_point(n, kAngleDroit.ecoute), 1e-5, {3, 1, -4});
    EXPECT_NEAR(vect3_distance(mat44_transform_point(n, kAngleDroit.amure), {3, 1, -4}), 3, 1e-5f);
    EXPECT_NEAR(mat44_transform_point(n, kAngleDroit.drisse)[0], 3, 1e-5f);
}

TEST(ReefFrame, BringsTheReefTackToTheOriginAlongX) {
    // A reef triangle whose foot runs from (0, 1, 0) to (-2.5, 1, 0) above a 3 x 4 native sail.
    const t_triangle ris{{0, 1, 0}, {0, 4, 0}, {-2.5f, 1, 0}, {0, 4, 0}};
    // The foot keeps its length of 2.5 while its tack goes from (0, 1, 0) to the origin. The sign
    // check on the head excludes a frame that lays the foot correctly but turns the sail upside
    // down.
    const t_mat44 f = RepereRis(ris, kAngleDroit);
    EXPECT_NEAR3(mat44_transform_point(f, ris.amure), 1e-5, {0, 0, 0});
    const t_vect3 ecoute = mat44_transform_point(f, ris.ecoute);
    EXPECT_NEAR3(ecoute, 1e-5, {-2.5f, 0, 0});
    EXPECT_GT(mat44_transform_point(f, ris.drisse)[1], 0);
}

// Declaration order matters: the registry outlives the scope built on it, and the notifier exists
// before the boat, so messages raised while the boat is constructed or filled are recorded too.
class FittingTest : public ::testing::Test {
protected:
    // The kinds have to be registered before the rig text is read, because the blocks are created
    // through the registry. Chords 10, 9.5 and 3.4 close into a triangle; 10, 2 and 3 cannot,
    // since 2 + 3 is less than 10, which leaves an invalid positioning at index 1.
    FittingTest() : scoped(registry) {
        register_boat_kinds(registry);
        TStringList rig;
        for (const char* line :
             {"[GEOCHORD", "nom=P", "position=(1,2,3)", "description=(10,9.5,3.4,0.01,0,0,0,,,0,0,0,0,0,1)",
              "]", "[GEOCHORD", "nom=BAD", "description=(10,2,3,0.01,0,0,0,,,0,0,0,0,0,1)", "]"})
            rig.Add(line);
        boat.InitialiserWithStringList(&rig, "Rig", "", false, false);
        // Luff 4, leech 5 and foot 3 satisfy 16 + 9 = 25, so the native triangle has its right
        // angle at the tack and kAngleDroit can stand for it in the checks.
        auto params = std::make_unique<t_ptri_cordes>();
        params->f_Gu = 4;
        params->f_Ch = 5;
        params->f_Bo = 3;
        // The third argument ties the sail to the boat positioning at index 0, the valid one.
        // Tests that set this index to -1 put the sail back on its native triangle.
        boat.AjouterVoile(std::make_unique<t_elt_listeVoiles>(
            test::sail_with_plans(), std::make_unique<t_tri_Cordes>(std::move(params)), 0, "", 1, 0, 1));
    }

    t_elt_listeVoiles& entry() { return *boat.Getliste_voiles().get_element(0); }
    t_VoileSk& sail() { return *entry().VoileSk; }
    t_triangulation& positioning() { return *boat.Getliste_triangu().get_element(0); }

    ElementKindRegistry registry;
    ScopedElementKindRegistry scoped;
    test::RecordingNotifier notifier;
    t_bateau boat;
};

TEST_F(FittingTest, AttachedSailKeepsItsLengthsOnThePositioning) {
    // The native corners go through the returned matrix and are compared with the positioning's
    // corners in the boat's frame. The tacks coincide, but the head sits only 4 up a luff of 10
    // and the clew 3 from the tack rather than 3.4.
    const t_mat44 m = boat.CalculerPositionMaillage3DVoileAssocieATrianguValide(sail(), 0, 0, 1, true, false);
    const t_mat44 a = positioning().Getposition();
    const t_triangle t = positioning().GetTriangle();
    const t_vect3 amure = mat44_transform_point(a, t.amure);
    const t_vect3 drisse = mat44_transform_point(a, t.drisse);
    const t_vect3 ecoute = mat44_transform_point(a, t.ecoute);
    EXPECT_THAT(mat44_transform_point(m, kAngleDroit.amure), test::NearVec(amure, 1e-4));
    const t_vect3 head = mat44_transform_point(m, kAngleDroit.drisse);
    const t_vect3 clew = mat44_transform_point(m, kAngleDroit.ecoute);
    EXPECT_NEAR(vect3_distance(head, amure), 4, 1e-4f);
    EXPECT_NEAR(vect3_distance_to_line(head, amure, drisse), 0, 1e-4f);
    EXPECT_NEAR(vect3_distance(clew, amure), 3, 1e-4f);
    // In the positioning's plane, on its clew side of the luff.
    t_vect3 normale = vect3_cross(vect3_sub(amure, drisse), vect3_sub(amure, ecoute));
    // With a unit normal the dot product below is a distance from the plane, so its tolerance is a
    // length.
    vect3_normalize(normale);
    EXPECT_NEAR(vect3_dot(vect3_sub(amure, clew), normale), 0, 1e-4f);
    EXPECT_GT(vect3_dot(vect3_sub(amure, clew), vect3_sub(amure, ecoute)), 0);
    // The sail keeps its own triangle.
    EXPECT_EQ(sail().Getskeleton()->Gettriangle(), entry().TriNative->GetTriangle());
}

TEST_F(FittingTest, ReefedModeWithTheTackFlagIgnoresTheEntryCorners) {
    const t_mat44 parTack =
        boat.CalculerPositionMaillage3DVoileAssocieATrianguValide(sail(), 0, 0, 2, false, false);
    // Clew fixed with the tack as direction is a valid pair, so only the last argument can make it
    // ignored: true gives the reference placement again, false gives another one.
    entry().AttachmentsFixedPoint = 2;
    entry().AttachmentsOrientationPoint = 0;
    EXPECT_EQ(boat.CalculerPositionMaillage3DVoileAssocieATrianguValide(sail(), 0, 0, 2, false, true),
              parTack);
    EXPECT_NE(boat.CalculerPositionMaillage3DVoileAssocieATrianguValide(sail(), 0, 0, 2, false, false),
              parTack);
    // Corners that name no direction: tack and head, with a warning naming the sail.
    entry().AttachmentsOrientationPoint = 2;
    sail().Setidentificateur("Jib");
    EXPECT_EQ(boat.CalculerPositionMaillage3DVoileAssocieATrianguValide(sail(), 0, 0, 2, false, false),
              parTack);
    // Exactly one message also proves that the valid pairs above raised none. This has to be an
    // assertion, since the next check reads element 0.
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_NE(notifier.messages[0].find("\"Jib\""), std::string::npos);
    // The fallback serves the calculation only and is not written back to the entry.
    EXPECT_EQ(entry().AttachmentsOrientationPoint, 2);
}

TEST_F(FittingTest, SailTakesItsPositioningOrItsNativeTriangle) {
    // Mode 0: the positioning's triangle and placement.
    entry().AttachmentsMode = 0;
    boat.AjusterVoileSurTriangu(0, true, true, true, false);
    EXPECT_EQ(sail().Getskeleton()->Gettriangle(), positioning().GetTriangle());
    EXPECT_EQ(sail().GetMaillage3DConteneur().Getposition(), positioning().Getposition());
    // Native: its own triangle and placement, the mast information cleared.
    entry().indiceTriBateau = -1;
    // The four flags do not hold back the geometry: with all of them false the corners and the
    // placement are still replaced.
    boat.AjusterVoileSurTriangu(0, false, false, false, false);
    EXPECT_EQ(sail().Getskeleton()->Gettriangle(), entry().TriNative->GetTriangle());
    EXPECT_EQ(sail().GetMaillage3DConteneur().Getposition(), entry().TriNative->Getposition());
    EXPECT_EQ(sail().GetpolyCintreMatListe().GetCount(), 0);
    EXPECT_TRUE(notifier.messages.empty());
}

TEST_F(FittingTest, InvalidPositioningWarnsAndChangesNothing) {
    entry().indiceTriBateau = 1;
    ASSERT_FALSE(boat.Getliste_triangu().get_element(1)->GetValide());
    const t_triangle before = sail().Getskeleton()->Gettriangle();
    const t_mat44 placement = sail().GetMaillage3DConteneur().Getposition();
    boat.AjusterVoileSurTriangu(0, true, true, true, false);
    EXPECT_EQ(notifier.messages,
              std::vector<std::string>{"Warning: Sail associated to an invalid geometry!"});
    EXPECT_EQ(sail().Getskeleton()->Gettriangle(), before);
    EXPECT_EQ(sail().GetMaillage3DConteneur().Getposition(), placement);
}

TEST_F(FittingTest, InvalidatedAndReloadedWhenChangedOrForced) {
    entry().indiceTriBateau = -1;
    boat.AjusterVoileSurTriangu(0, false, false, false, false);
    // Native and unchanged, nothing forced: neither invalidated nor reloaded.
    const int32_t reloads = sail().GetincrReloadLayout();
    sail().SetVoileModified(false);
    boat.AjusterVoileSurTriangu(0, false, false, false, true);
    EXPECT_FALSE(sail().GetVoileModified());
    EXPECT_EQ(sail().GetincrReloadLayout(), reloads);
    // Native and changed, reload only if modified: invalidated and every layout reloaded.
    entry().TriNative->SetChordParam(t_tri_Cordes::CordeBo, 3.5f);
    // The arguments are those of the call above that did nothing; only the foot chord, now 3.5
    // instead of 3, differs. With the last argument true the change itself decides, and the reload
    // happens although no layout flag is set.
    boat.AjusterVoileSurTriangu(0, false, false, false, true);
    EXPECT_TRUE(sail().GetVoileModified());
    EXPECT_EQ(sail().GetincrReloadLayout(), reloads + 1);
    EXPECT_EQ(sail().Getskeleton()->Gettriangle(), entry().TriNative->GetTriangle());
    // A valid boat positioning always counts as a change; with the battens only, the other
    // layouts stay the same objects.
    entry().indiceTriBateau = 0;
    sail().SetVoileModified(false);
    const t_plan_de_coupe* coupe = sail().GetPlanDeCoupe();
    boat.AjusterVoileSurTriangu(0, false, true, false, false);
    EXPECT_TRUE(sail().GetVoileModified());
    EXPECT_EQ(sail().GetincrReloadLayout(), reloads + 2);
    EXPECT_EQ(sail().GetPlanDeCoupe(), coupe);
}

TEST_F(FittingTest, TheMouldIsBuiltAgainOnlyWhenTheSkeletonChanged) {
    entry().AttachmentsMode = 0;
    boat.AjusterVoileSurTriangu(0, true, true, true, false);
    // Reading the area goes through the mould, so a pending rebuild takes place before the counter
    // is looked at. Each comparison of the counter below therefore needs this call first.
    const auto build = [&] { return sail().GetsurfaceMoule()->superficie(true); };
    const float area = build();
    const int32_t builds = sail().GetNbConstructionsSurfaceMoule();
    const t_surface_coons* mould = sail().GetsurfaceMoule();
    // Fitted again onto the same corners: the same mould, not built again, with the same area.
    boat.AjusterVoileSurTriangu(0, true, true, true, false);
    EXPECT_EQ(sail().GetsurfaceMoule(), mould);
    EXPECT_EQ(build(), area);
    EXPECT_EQ(sail().GetNbConstructionsSurfaceMoule(), builds);
    // Moved onto other corners: a new mould on the new shape.
    entry().indiceTriBateau = -1;
    boat.AjusterVoileSurTriangu(0, true, true, true, false);
    // The flat corner triangles span 6 for the native 3 x 4 sail and about 16.1 for chords 10, 9.5
    // and 3.4, so a kept old mould would show.
    EXPECT_NE(build(), area);
    EXPECT_EQ(sail().GetNbConstructionsSurfaceMoule(), builds + 1);
    // A change the skeleton's setters do not see (its curves edited in place) still rebuilds
    // through the plain invalidation.
    sail().invaliderVSk(false, false);
    build();
    EXPECT_EQ(sail().GetNbConstructionsSurfaceMoule(), builds + 2);
}

// A project of three sails read and each sail fitted, as the main window opens it, then each mould
// used: every mould is built once, while reading, and kept by the fitting.
TEST_F(FittingTest, AnOpenedProjectBuildsEachMouldOnce) {
    // The fixture serves for its registered kinds, which reading the rig needs; its own boat plays
    // no part. Only the bytes leave the block below, so the saved project is gone before the other
    // one is loaded.
    std::vector<uint8_t> file;
    {
        t_TarvanoViewerProject project;
        project.f_boats.ajouter(std::make_unique<t_bateau>());
        t_bateau& b = *project.f_boats.get_bateau(0);
        TStringList rig;
        for (const char* line :
             {"[GEOCHORD", "nom=A", "description=(10,9.5,3.4,0.01,0,0,0,,,0,0,0,0,0,1)", "]", "[GEOCHORD",
              "nom=B", "description=(9,8.5,4,0.01,0,0,0,,,0,0,0,0,0,1)", "]", "[GEOCHORD", "nom=C",
              "description=(8,7.5,3,0.01,0,0,0,,,0,0,0,0,0,1)", "]"})
            rig.Add(line);
        b.InitialiserWithStringList(&rig, "Rig", "", false, false);
        // Saved as the program saves a project: each sail fitted onto its positioning.
        for (int32_t i = 0; i < 3; ++i) {
            b.AjouterVoile(std::make_unique<t_elt_listeVoiles>(
                test::sail_with_plans(), std::make_unique<t_tri_Cordes>(nullptr), i, "", 0, 0, 0));
            b.AjusterVoileSurTriangu(i, true, true, true, false);
        }
        TMemoryStream out;
        project.SaveToStream(out, test::stamp_of("03052024"), true, "03052024", "");
        file = out.Bytes();
    }
    TMemoryStream in;
    in.WriteBuffer(file.data(), static_cast<int64_t>(file.size()));
    // Writing leaves the position after the last byte, so loading needs it back at the start.
    in.SetPosition(0);
    t_TarvanoViewerProject project;
    std::string version;
    ASSERT_EQ(project.LoadFromStream(in, false, false, "01012000", "", version), 0);
    t_bateau& b = *project.f_boats.get_bateau(0);
    ASSERT_EQ(b.Getliste_voiles().GetCount(), 3);
    for (int32_t i = 0; i < 3; ++i)
        b.AjusterVoileSurTriangu(i, true, true, true, false);
    for (int32_t i = 0; i < 3; ++i) {
        t_VoileSk& s = *b.Getliste_voiles().get_element(i)->VoileSk;
        // The area comes before the counter on purpose: a mould invalidated by the fitting would
        // be built again here and the count would be 2.
        EXPECT_GT(s.GetsurfaceMoule()->superficie(true), 0.0f) << i;
        EXPECT_EQ(s.GetNbConstructionsSurfaceMoule(), 1) << i;
    }
}

TEST_F(FittingTest, ASailWhosePositioningGoesWithItsCompositeSitsOnItsOwnAgain) {
    // The positioning moved into a group of the rig, the sail fitted on it.
    t_triangulation* fitted = &positioning();
    // Ownership passes from the rig to the group and returns to the rig with it. The raw pointers
    // stay valid throughout, because moving a unique_ptr does not move the object it owns.
    auto group = std::make_unique<t_elt3d_complexe>();
    group->ajouter_element(boat.Getrig().retirer_element(fitted));
    t_elt3d_complexe* held = group.get();
    boat.Getrig().ajouter_element(std::move(group));
    boat.RetrouverTrianguFromRig();
    ASSERT_EQ(boat.Getliste_triangu().get_element(entry().indiceTriBateau), fitted);
    entry().AttachmentsMode = 0;
    boat.AjusterVoileSurTriangu(0, true, true, true, false);
    ASSERT_NE(sail().Getskeleton()->Gettriangle(), entry().TriNative->GetTriangle());

    // The test calls no fitting after this: removing the group also takes away the positioning
    // nested in it, resets the entry's index and puts the sail back on its native corners and
    // placement.
    EXPECT_EQ(boat.RemoveElementFromRigAndReturnParent(held), &boat.Getrig());
    EXPECT_EQ(entry().indiceTriBateau, -1);
    EXPECT_EQ(sail().Getskeleton()->Gettriangle(), entry().TriNative->GetTriangle());
    EXPECT_EQ(sail().GetMaillage3DConteneur().Getposition(), entry().TriNative->Getposition());
}

TEST_F(FittingTest, CurrentPositioningBecomesTheNativeOne) {
    entry().AttachmentsMode = 0;
    boat.SetCurrentTrianguAsDefaultTriangu(&sail());
    t_tri_Cordes& native = *entry().TriNative;
    EXPECT_EQ(native.Getposition(), positioning().Getposition());
    EXPECT_NEAR(native.GetByIndex(t_tri_Cordes::CordeGu), 10, 1e-4f);
    EXPECT_NEAR(native.GetByIndex(t_tri_Cordes::CordeBo), 3.4f, 1e-4f);
    EXPECT_NEAR3(native.GetpTri()->posi, 1e-6, {1, 2, 3});
    // And back from the sail's own triangle.
    sail().Getskeleton()->Settriangle(kAngleDroit);
    // The native leech was 9.5 after the step above, so 5 can only come from the triangle just
    // given to the skeleton, with its head at (0, 4, 0) and clew at (-3, 0, 0).
    boat.UpdateNativeSupportOfSail(0);
    EXPECT_NEAR(native.GetByIndex(t_tri_Cordes::CordeCh), 5, 1e-4f);
}

} // namespace
} // namespace tv
