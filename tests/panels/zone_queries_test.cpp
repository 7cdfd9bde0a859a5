/*
 * Checks the queries a sail zone answers about its own layout: how its panels are delimited and
 * counted, which outline point serves as reference, which zone of a cut tree holds a point, and
 * what replacing a seam does. Each test builds its zones on a 4 x 4 square, mostly tied to a
 * cutting plan whose kind influences the answers. Seams, script blocks and cuts are put in place
 * before the query, since the expected values depend on them. Points passed to the queries are in
 * the zone's plane, centred on (2, 2) for the uncut square, while seam ends and outlines are in
 * 3D.
 */
#include "zones/arbre_zones.h"

#include "zones/zone_fixtures.h"

#include "platform/string_list.h"
#include "seams/couture.h"
#include "seams/script_string_sail.h"
#include "surface/contour_zone.h"
#include "zones/plan_de_coupe.h"
#include "zones/script_decoupe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tv {
namespace {

using test::seam_between;
using test::square_zone;

// ---------------------------------------------------------------------------------------------
// Delimitation kind, option and panel count
// ---------------------------------------------------------------------------------------------

struct Bloc {
    T_TypeDecoupe type;
    // Copied as is into the script block, so a row can give a negative overlap or one that is not
    // a number; for star and finger blocks such values go with expected type 1, option 1.
    float recouvrement;
};

// The stored type and option are only a starting point. A plan of panels without script blocks
// returns them unchanged, while a plan of fibres or a patch block in the script overrides them:
// "two straps" stores 0 and 1 but answers 3 and 0.
TEST(ZonePanelQueries, DelimitationOptionAndPanelCount) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        int32_t planKind;
        // Heights in the zone's plane, not in 3D: -1 lies at y = 1 on the square. Three seams
        // leave 4 strips, which type 1 with option 1 counts in pairs, giving 2 panels.
        std::vector<float> seamsY;
        t_TypeCouture seamKind;
        // Order matters. The two rows with a star and a patch block have them in opposite order,
        // and each expects the answer that goes with its last block.
        std::vector<Bloc> blocs;
        // This value and the next are what the test stores in the zone; type, option and panels
        // further down are what the getters must answer.
        int32_t typePourPose;
        int32_t optionPourPose;
        bool plotOnPatches;
        int32_t type;
        int32_t option;
        int32_t panels;
    } cases[] = {
        {"3 seams", kPlanKindPanels, {-1, 0, 1}, t_TypeCouture::H_Null, {}, 0, 0, false, 0, 0, 4},
        {"3 seams, pairs", kPlanKindPanels, {-1, 0, 1}, t_TypeCouture::H_Null, {}, 1, 1, false, 1, 1, 2},
        {"two straps", kPlanKindFibres, {-1, 1}, t_TypeCouture::H_Sangle, {}, 0, 1, false, 3, 0, 2},
        {"no strap, plotted on patches", kPlanKindFibres, {}, t_TypeCouture::H_Null, {}, 0, 0, true, 2, 0, 1},
        {"no strap, no patch", kPlanKindFibres, {}, t_TypeCouture::H_Null, {}, 0, 0, false, 2, 0, 0},
        {"star after patch block",
         kPlanKindPanels,
         {},
         t_TypeCouture::H_Null,
         {{T_TypeDecoupe::TD_PatchBlocBG, 0}, {T_TypeDecoupe::TD_PatchEtoileHD, -0.5f}},
         2,
         0,
         false,
         1,
         1,
         1},
        {"patch block after star",
         kPlanKindPanels,
         {},
         t_TypeCouture::H_Null,
         {{T_TypeDecoupe::TD_PatchEtoileBG, 0}, {T_TypeDecoupe::TD_PatchBlocHD, 0}},
         0,
         1,
         false,
         2,
         0,
         1},
        {"finger overlap not a number",
         kPlanKindPanels,
         {},
         t_TypeCouture::H_Null,
         {{T_TypeDecoupe::TD_PatchDoigtsHG, nan}},
         0,
         0,
         false,
         1,
         1,
         1},
        {"negative overlap of another block",
         kPlanKindPanels,
         {},
         t_TypeCouture::H_Null,
         {{T_TypeDecoupe::TD_PatchBlocBG, -0.5f}},
         0,
         1,
         false,
         2,
         0,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new plan and zone for each row, so that no seam, block or stored setting carries over
        // to the next.
        t_plan_de_coupe plan(nullptr, c.planKind);
        auto z = square_zone(&plan);
        z->SetTypeDelimitationPanneauPourPose(c.typePourPose);
        z->SetOptionDelimitationPanneauPourPose(c.optionPourPose);
        for (float y : c.seamsY)
            z->ajouter_couture(test::seam_across(*z, y, c.seamKind));
        for (const Bloc& b : c.blocs) {
            auto bloc = std::make_unique<T_BlocScriptDecoupe>();
            bloc->f_typeDecoupe = b.type;
            bloc->f_recouvrement = b.recouvrement;
            z->GetscriptDecoupe().Ajouter(std::move(bloc));
        }
        // With no strap on a fibre plan, this flag alone separates the two rows: 1 panel when a
        // string script is plotted on patches, 0 without one.
        if (c.plotOnPatches) {
            auto script = std::make_unique<t_ScriptStringSail>();
            script->SetPlotOnPatches(true);
            z->f_ListeScriptStringSail->ajouter(std::move(script));
        }
        EXPECT_EQ(z->GetType_Plan(), c.planKind);
        EXPECT_EQ(z->GetTypeDelimitationPanneau(), c.type);
        EXPECT_EQ(z->GetOptionDelimitationPanneau(), c.option);
        EXPECT_EQ(z->GetNbPanneaux(), c.panels);
    }
    // A zone without a plan has no kind to pass on and answers -1.
    auto alone = square_zone(nullptr);
    EXPECT_EQ(alone->GetType_Plan(), -1);
}

// ---------------------------------------------------------------------------------------------
// Reference points on the outline
// ---------------------------------------------------------------------------------------------

TEST(ZonePanelQueries, ReferenceIndexStoredOnceOrGivenAsStored) {
    t_plan_de_coupe plan(nullptr, kPlanKindPanels);
    plan.f_arbre_zones = square_zone(&plan);
    t_arbre_zones& z = *plan.f_arbre_zones;

    // An index already stored is returned as it stands, although no reference point was given for
    // it here.
    z.f_IndicePointDansContourProjetePourReferenceDroitFilPanneauPourPose = 7;
    EXPECT_EQ(z.GetIndicePointReferenceDroitFilPanneauPourPose(), 7);

    // The plane is centred on (2, 2): the plane point (1.9, 1.8) is nearest the corner (4, 4).
    z.SetPointDansContourProjetePourReferencePanneauPourPose2({1.9f, 1.8f});
    // The first read turns the point into an index and stores it. The plane point (1.9, 1.8) is
    // (3.9, 3.8) in 3D, so corner 2 at (4, 4) is the nearest.
    EXPECT_EQ(z.GetIndicePointReferencePanneauPourPose2(), 2);
    EXPECT_EQ(z.f_IndicePointDansContourProjetePourReferencePanneauPourPose2, 2);
    z.SetPointDansContourProjetePourReferencePanneauPourPose2({-1.9f, -1.8f});
    // The new point is (0.1, 0.2) in 3D, next to the corner (0, 0), yet the answer stays 2:
    // setting a point does not clear the stored index, which goes first.
    EXPECT_EQ(z.GetIndicePointReferencePanneauPourPose2(), 2);
}

TEST(ZonePanelQueries, PatchBlockReferenceFollowsTheSeamsAndIsNotStored) {
    t_plan_de_coupe plan(nullptr, kPlanKindPatches);
    plan.f_arbre_zones = square_zone(&plan);
    t_arbre_zones& root = *plan.f_arbre_zones;
    root.Couper_Zone(seam_between(root, {2, 0, 0}, {2, 4, 0}, true), 0, true);
    // Branch A is the left half: (2, 0), (0, 0), (0, 4), (2, 4).
    t_arbre_zones& a = *root.Getbranche_a();
    // The expected index 2 in the first row means the corner (0, 4), so the test stops here if the
    // cut orders the branch's outline differently.
    ASSERT_EQ(a.Getcontour_zone()->Getpolygone()->Items(2), (t_vect3{0, 4, 0}));
    a.ajouter_couture(seam_between(a, {0, 3, 0}, {2, 3, 0}, true));

    const struct {
        const char* name;
        int32_t delimitation;
        int32_t expected;
        int32_t stored;
    } cases[] = {
        // The line from the zone seam's middle (2, 2) through the seam's middle (1, 3) leaves the
        // branch at its corner (0, 4).
        {"patch blocks", 2, 2, -1},
        // Otherwise the outline point nearest the stored one, (2, 0), stored.
        {"panels", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        a.SetTypeDelimitationPanneauPourPose(c.delimitation);
        // Clears the index before each row; otherwise a stored value would be returned and the
        // delimitation would play no part.
        a.f_IndicePointDansContourProjetePourReferenceDroitFilPanneauPourPose = -1;
        // Projected through the branch's own plane. The point lies nearest (2, 0), index 0, so an
        // answer of 2 for patch blocks shows that the stored point was not used there.
        a.f_PointDansContourProjetePourReferenceDroitFilPanneauPourPose =
            a.Getcontour_zone()->Projeter_Point3d_Sur_PlanRef({1.9f, 0.1f, 0});
        EXPECT_EQ(a.GetIndicePointReferenceDroitFilPanneauPourPose(), c.expected);
        EXPECT_EQ(a.f_IndicePointDansContourProjetePourReferenceDroitFilPanneauPourPose, c.stored);
    }
}

// ---------------------------------------------------------------------------------------------
// The zone holding a point
// ---------------------------------------------------------------------------------------------

// The 4 x 4 square "A" cut at x = 2; its left half "A_A" cut at y = 2 into the bottom "A_A_A",
// which holds a seam, and the top "A_A_B"; the right half "A_B" holds a seam; a layer on the root
// holds one too.
struct TwiceCutTree {
    TwiceCutTree() {
        plan.f_arbre_zones = square_zone(&plan);
        t_arbre_zones& root = *plan.f_arbre_zones;
        root.SetidentificateurZone("A");
        root.Couper_Zone(seam_between(root, {2, 0, 0}, {2, 4, 0}, true), 0, true);
        t_arbre_zones& left = *root.Getbranche_a();
        left.Couper_Zone(seam_between(left, {0, 2, 0}, {2, 2, 0}, true), 0, true);
        left.Getbranche_a()->ajouter_couture(seam_between(*left.Getbranche_a(), {0, 1, 0}, {2, 1, 0}, true));
        root.Getbranche_b()->ajouter_couture(seam_between(*root.Getbranche_b(), {2, 1, 0}, {4, 1, 0}, true));
        // The layer comes after both cuts and spans the full width at y = 3, so it also covers
        // points that lie in the branches.
        layer = root.CreateNewLayer(true).Get();
        layer->ajouter_couture(seam_between(*layer, {0, 3, 0}, {4, 3, 0}, true));
        // Run last, once both cuts and the layer exist, so that every ident derives from the
        // root's "A".
        root.MAJIdentificateurs();
    }
    t_arbre_zones& root() { return *plan.f_arbre_zones; }
    // Plane coordinates of the root are the 3D ones less (2, 2).
    static t_vect2 at(float x, float y) { return {x - 2.0f, y - 2.0f}; }

    t_plan_de_coupe plan{nullptr, kPlanKindPanels};
    // Set in the constructor body. Tests take the layer's ident from it instead of spelling it
    // out.
    t_arbre_zones* layer = nullptr;
};

TEST(ZonePanelQueries, IdentOfTheZoneHoldingAPoint) {
    TwiceCutTree t;
    ASSERT_EQ(t.root().Getbranche_a()->Getbranche_a()->GetidentificateurZone(), "A_A_A");
    const struct {
        const char* name;
        t_vect2 point;
        // When false, the search stops at the first zone below the root that holds the point: (1,
        // 1) gives "A_A" rather than "A_A_A".
        bool final;
        // When true, only a zone with a layout will do. The top left zone has no seam, so (1, 3)
        // gives "A_A_B" without this flag and the layer with it.
        bool fromTop;
        std::string expected;
    } cases[] = {
        {"deepest zone with seams", TwiceCutTree::at(1, 1), true, true, "A_A_A"},
        {"deepest zone met, without layout", TwiceCutTree::at(1, 3), true, false, "A_A_B"},
        // Found nowhere below the root: the search starts again from the root and goes on into
        // its layer.
        {"again from the root", TwiceCutTree::at(1, 3), true, true, t.layer->GetidentificateurZone()},
        {"first zone met", TwiceCutTree::at(1, 1), false, true, "A_A"},
        {"right half", TwiceCutTree::at(3, 3), true, true, "A_B"},
        {"outside", TwiceCutTree::at(5, 5), true, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(t.root().Get_Ident_Zone(c.point, c.final, c.fromTop, nullptr, nullptr), c.expected);
    }
    // A branch without a zone seam looks from the plan's root when asked to.
    t_arbre_zones& right = *t.root().Getbranche_b();
    // The point (1, 1) lies in the left half, outside this branch, but has to be expressed in the
    // plane of the branch that is asked.
    const t_vect2 p = right.Getcontour_zone()->Projeter_Point3d_Sur_PlanRef({1, 1, 0});
    EXPECT_EQ(right.Get_Ident_Zone(p, true, false, nullptr, nullptr), "");
    EXPECT_EQ(right.Get_Ident_Zone(p, true, true, nullptr, nullptr), "A_A_A");
}

TEST(ZonePanelQueries, IdentListGathersEveryZoneWithALayout) {
    TwiceCutTree t;
    TStringList idents;
    std::vector<t_arbre_zones*> zones;
    // With lists given, the search does not end at the first match. Both "A_A_A" and the layer
    // hold (1, 1) and have a seam; "A_A", which is only cut, is left out. The two lists run in
    // parallel, ident and zone at the same position.
    t.root().Get_Ident_Zone(TwiceCutTree::at(1, 1), true, true, &idents, &zones);
    ASSERT_EQ(idents.GetCount(), 2);
    EXPECT_EQ(idents[0], "A_A_A");
    EXPECT_EQ(idents[1], t.layer->GetidentificateurZone());
    EXPECT_EQ(zones, (std::vector<t_arbre_zones*>{t.root().Getbranche_a()->Getbranche_a(), t.layer}));
}

// ---------------------------------------------------------------------------------------------
// Replacing a seam
// ---------------------------------------------------------------------------------------------

TEST(ZonePanelQueries, RemplacerCoutureInTheListHandsBackTheOldSeam) {
    t_plan_de_coupe plan(nullptr, kPlanKindPanels);
    auto z = square_zone(&plan);
    z->ajouter_couture(test::seam_across(*z, -1));
    z->ajouter_couture(test::seam_across(*z, 1));
    t_couture* old = z->get_couture(1);
    auto replacement = test::seam_across(*z, 0.5f);
    // Taken before the move, which leaves the unique_ptr empty; the address is needed to recognise
    // the seam in the list.
    t_couture* kept = replacement.get();
    // Ownership changes hands both ways: the zone takes the replacement at the old seam's position
    // and the caller receives the old one, so the count stays 2.
    const std::unique_ptr<t_couture> back = z->RemplacerCouture(old, std::move(replacement));
    EXPECT_EQ(back.get(), old);
    EXPECT_EQ(z->get_couture(1), kept);
    EXPECT_EQ(z->NbCoutures(), 2);

    // A seam that is not the zone's changes nothing.
    auto stranger = test::seam_across(*z, 0);
    EXPECT_EQ(z->RemplacerCouture(stranger.get(), test::seam_across(*z, 0.2f)), nullptr);
    // Seam 0 still starts at plane height -1, which is 1 in 3D.
    EXPECT_EQ(z->get_couture(0)->GetPDebut()[1], -1.0f + 2.0f);
}

TEST(ZonePanelQueries, RemplacerCoutureOnTheZoneSeamCutsAgain) {
    t_plan_de_coupe plan(nullptr, kPlanKindPanels);
    auto z = square_zone(&plan);
    z->Couper_Zone(seam_between(*z, {2, 0, 0}, {2, 4, 0}, true), 0, true);
    t_couture* old = z->Getcouture_fille();
    // Kept to check that the new cut reshapes the existing branch rather than creating another, so
    // pointers to it stay valid.
    t_arbre_zones* a = z->Getbranche_a();

    auto replacement = seam_between(*z, {1, 0, 0}, {1, 4, 0}, true);
    replacement->Setrecouvrement(0.01f);
    t_couture* kept = replacement.get();
    const std::unique_ptr<t_couture> back = z->RemplacerCouture(old, std::move(replacement));
    EXPECT_EQ(back.get(), old);
    EXPECT_EQ(z->Getcouture_fille(), kept);
    // The first cut was made with overlap 0; the zone's contour now takes the 0.01 of the new
    // seam.
    EXPECT_EQ(z->Getcontour_zone()->Getrecou_zone(), 0.01f);
    EXPECT_EQ(z->Getbranche_a(), a);
    // The branch's first outline point follows the zone seam from x = 2 to x = 1.
    EXPECT_EQ(a->Getcontour_zone()->Getpolygone()->Items(0), (t_vect3{1, 0, 0}));

    // A new zone seam off the outline is refused and the zone keeps the one it held.
    t_res_idpoly ends;
    // In 3D these are (1, 0) and (1, 4), the same ends as the seam now held, so their position
    // alone does not set this seam apart; its indices are given by hand.
    ends.point = {t_vect2{-1, -2}, t_vect2{-1, 2}};
    ends.indice = {7, 2};
    ends.nombre = 2;
    ends.inter_Ok = true;
    auto off = std::make_unique<t_couture>(z.get(), ends, 0.0f, t_type_courbe::parabolik,
                                           kDispoContraintesDefaut, false, true, true, 0);
    EXPECT_THROW(z->RemplacerCouture(kept, std::move(off)), EZoneSeamOffOutline);
    // The refusal must leave no half-made change: the exception comes out with the previous zone
    // seam still in place.
    EXPECT_EQ(z->Getcouture_fille(), kept);
}

} // namespace
} // namespace tv
