/*
 * Checks how the edge settings of a zone behave and how far a tree-wide query or setting travels.
 * The invalidation tests raise two cache flags by hand, run one call and read the flags back, so
 * they need no real cache. Settings are written straight into the f_ fields where a test wants a
 * value in place without going through a setter. Zones are made with the address of a plan, so in
 * each test and in CutTree the plan is declared before them and outlives them.
 */
#include "zones/arbre_zones.h"

#include "zone_fixtures.h"

#include "seams/couture.h"
#include "seams/couture_geo.h"
#include "seams/script_string_sail.h"
#include "zones/plan_de_coupe.h"
#include "zones/script_decoupe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace tv {
namespace {

using test::seam_between;
using test::unit_square;

// Two caches that every invalidation of the zone drops.
void make_current(t_arbre_zones& z) {
    // Raises the flags without building either cache, so that a flag found down later was dropped
    // by the call under test. It has to come after the rest of the set-up, which may drop the
    // flags itself.
    z.f_elt3d_complexe_coutures_ok = true;
    z.f_ListeInfosLatte_ok = true;
}
// Both flags have to be down, so a setter that dropped just one fails the rows that expect an
// invalidation.
bool invalidated(const t_arbre_zones& z) {
    return !z.f_elt3d_complexe_coutures_ok && !z.f_ListeInfosLatte_ok;
}

TEST(ZoneEdgeSettings, EachSetterInvalidatesByItsRule) {
    // Has to outlive the table: the tube diameter row captures it by reference and runs in the
    // loop below.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        std::function<void(t_arbre_zones&)> set;
        bool invalidates;
    } cases[] = {
        // Seam-level settings: always, even to the same value.
        {"luff hemming, same", [](t_arbre_zones& z) { z.SetLuffHemming(z.GetLuffHemming()); }, true},
        {"leech mark, same", [](t_arbre_zones& z) { z.SetMarkLeechHemming(true); }, true},
        {"foot cord split, same", [](t_arbre_zones& z) { z.SetFootCordSplitAt(""); }, true},
        {"hemming length unit, same", [](t_arbre_zones& z) { z.SetHemmingsMinimumPanelEdgeLengthUnit(1); },
         true},
        {"head angle threshold, same",
         [](t_arbre_zones& z) { z.SetHemmingsSeamAngleThresholdHead(z.GetHemmingsSeamAngleThresholdHead()); },
         true},
        // Outline, meshing and furling floats: only on a change, not-a-number always one.
        {"leech margin, same", [](t_arbre_zones& z) { z.SetUVParamsCoeffMargeLeech(0.5f); }, false},
        {"leech margin, changed", [](t_arbre_zones& z) { z.SetUVParamsCoeffMargeLeech(0.6f); }, true},
        {"tube diameter, not a number", [&](t_arbre_zones& z) { z.SetUVParamsDiametreTubeEnroulement(nan); },
         true},
        {"mesh precision, same", [](t_arbre_zones& z) { z.Setfacteur_precision_maillage(1.0f); }, false},
        // Booleans, the furling mode and the variable texts: only on a change.
        {"number position, same", [](t_arbre_zones& z) { z.SetInvertNumberPos(false); }, false},
        {"number position, changed", [](t_arbre_zones& z) { z.SetInvertNumberPos(true); }, true},
        {"furling mode, same", [](t_arbre_zones& z) { z.SetUVParamsFurlingMode(0); }, false},
        {"furling mode, changed", [](t_arbre_zones& z) { z.SetUVParamsFurlingMode(1); }, true},
        {"luff hemming text, same", [](t_arbre_zones& z) { z.SetVariableLuffHemming(""); }, false},
        {"luff hemming text, changed", [](t_arbre_zones& z) { z.SetVariableLuffHemming("Hem"); }, true},
        {"foot margin text, changed", [](t_arbre_zones& z) { z.SetVariableUVParamsCoeffMargeFoot("=[M]*2"); },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each row, because "same" and "changed" are relative to the values of a
        // new zone. A leech margin left at 0.6 by one row would turn a later 0.5 into a change.
        t_plan_de_coupe plan{nullptr, 0};
        auto z = unit_square(&plan);
        auto layer = unit_square(&plan);
        layer->SetLayerReference(z.get());
        z->GetLayers().ajouter(std::move(layer));
        // The unique_ptr is empty after the move into the list, so the layer is fetched again from
        // its owner.
        t_arbre_zones& l = *z->GetLayers().get_element(0);
        make_current(*z);
        make_current(l);
        c.set(*z);
        EXPECT_EQ(invalidated(*z), c.invalidates);
        // The layer has to follow its zone both ways: dropped along with it, and left alone when
        // the setter saw no change.
        EXPECT_EQ(invalidated(l), c.invalidates);
    }
}

// Not-a-number compares unequal to everything, itself included, so a plain comparison of old and
// new value sees a change even when one replaces the other. Storing it twice therefore has to
// invalidate twice, and leaving it for 0.2 has to invalidate as well.
TEST(ZoneEdgeSettings, NotANumberIsStoredAndStaysAChange) {
    t_plan_de_coupe plan{nullptr, 0};
    auto z = unit_square(&plan);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    z->SetUVParamsCoeffMargeFixeFoot(nan);
    EXPECT_TRUE(std::isnan(z->GetUVParamsCoeffMargeFixeFoot()));
    make_current(*z);
    z->SetUVParamsCoeffMargeFixeFoot(nan);
    EXPECT_TRUE(invalidated(*z));
    // The flags are still down from the call before; unless they are raised again the next
    // expectation would pass whatever the setter did.
    make_current(*z);
    z->SetUVParamsCoeffMargeFixeFoot(0.2f);
    EXPECT_TRUE(invalidated(*z));
    EXPECT_EQ(z->GetUVParamsCoeffMargeFixeFoot(), 0.2f);
}

TEST(ZoneEdgeSettings, CopyUVParamsTakesTheStripWithoutInvalidating) {
    t_plan_de_coupe plan{nullptr, 0};
    auto source = unit_square(&plan);
    source->f_UVParamsFurlingMode = 2;
    source->f_UVParamsDiametreTubeEnroulement = 0.07f;
    source->f_UVParamsDeltaDiametrePremierTour = 0.02f;
    source->f_UVParamsDeltaDiametreMoyen = 0.015f;
    source->f_UVParamsCoeffMargeFixeLeech = 0.2f;
    source->f_UVParamsCoeffMargeFixeExtraTopLeech = 0.05f;
    source->f_UVParamsCoeffMargeLeech = 0.7f;
    source->f_UVParamsCoeffMargeFixeFoot = 0.3f;
    source->f_UVParamsCoeffMargeFoot = 0.8f;
    source->f_VariableUVParamsDiametreTubeEnroulement = "Tube";
    source->f_VariableUVParamsCoeffMargeFoot = "FootMargin";
    // Set on the source although it lies outside the furling strip: the last expectation, a luff
    // hemming still at 0, shows where the copy stops.
    source->f_LuffHemming = 0.04f;

    auto z = unit_square(&plan);
    make_current(*z);
    z->CopyUVParamsFrom(*source);
    EXPECT_FALSE(invalidated(*z));
    t_UVParams copied;
    t_UVParams expected;
    z->GetUVParams(copied);
    source->GetUVParams(expected);
    // Compared with the literal 2 and not with the source's struct, so a GetUVParams that left
    // both structs unfilled could not pass.
    EXPECT_EQ(copied.f_UVParamsFurlingMode, 2);
    EXPECT_EQ(copied.f_UVParamsDiametreTubeEnroulement, expected.f_UVParamsDiametreTubeEnroulement);
    EXPECT_EQ(copied.f_UVParamsDeltaDiametrePremierTour, expected.f_UVParamsDeltaDiametrePremierTour);
    EXPECT_EQ(copied.f_UVParamsDeltaDiametreMoyen, expected.f_UVParamsDeltaDiametreMoyen);
    EXPECT_EQ(copied.f_UVParamsCoeffMargeFixeLeech, expected.f_UVParamsCoeffMargeFixeLeech);
    EXPECT_EQ(copied.f_UVParamsCoeffMargeFixeExtraTopLeech, expected.f_UVParamsCoeffMargeFixeExtraTopLeech);
    EXPECT_EQ(copied.f_UVParamsCoeffMargeLeech, expected.f_UVParamsCoeffMargeLeech);
    EXPECT_EQ(copied.f_UVParamsCoeffMargeFixeFoot, expected.f_UVParamsCoeffMargeFixeFoot);
    EXPECT_EQ(copied.f_UVParamsCoeffMargeFoot, expected.f_UVParamsCoeffMargeFoot);
    EXPECT_EQ(z->GetVariableUVParamsDiametreTubeEnroulement(), "Tube");
    EXPECT_EQ(z->GetVariableUVParamsCoeffMargeFoot(), "FootMargin");
    EXPECT_EQ(z->GetLuffHemming(), 0.0f);
}

// Each row gives a new zone a single kind of content. The check before the loop shows that such a
// zone starts out empty, so the content added by the row is what turns the answer.
TEST(ZoneEdgeSettings, EmptyMeansNoContentOfAnyKind) {
    t_plan_de_coupe plan{nullptr, 0};
    const struct {
        const char* name;
        std::function<void(t_arbre_zones&)> fill;
    } cases[] = {
        {"layer",
         [&](t_arbre_zones& z) {
             auto layer = unit_square(&plan);
             layer->SetLayerReference(&z);
             z.GetLayers().ajouter(std::move(layer));
         }},
        {"script block",
         [](t_arbre_zones& z) { z.GetscriptDecoupe().Ajouter(std::make_unique<T_BlocScriptDecoupe>()); }},
        {"zone seam",
         [](t_arbre_zones& z) {
             // Cuts the unit square into halves along x = 0.5. The zone then holds a zone seam and
             // two branches, with nothing added to its own seam list.
             z.Couper_Zone(seam_between(z, {0.5f, 0, 0}, {0.5f, 1, 0}), 0, true);
         }},
        {"thread script",
         [](t_arbre_zones& z) {
             z.f_ListeScriptStringSail->ajouter(std::make_unique<t_ScriptStringSail>());
         }},
        {"seam",
         [](t_arbre_zones& z) {
             z.ajouter_couture(seam_between(z, {0, 0.5f, 0}, {1, 0.5f, 0}));
         }},
        {"string-sail curve",
         [](t_arbre_zones& z) {
             z.ajouter_courbeStringSail(seam_between(z, {0, 0.5f, 0}, {1, 0.5f, 0}));
         }},
        {"internal patch",
         [](t_arbre_zones& z) {
             z.ajouter_couture_patchInterne(seam_between(z, {0, 0.5f, 0}, {1, 0.5f, 0}));
         }},
    };
    EXPECT_TRUE(unit_square(&plan)->GetIsEmpty());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto z = unit_square(&plan);
        c.fill(*z);
        EXPECT_FALSE(z->GetIsEmpty());
    }
}

// A root cut along x = 0.5 with one layer, each holding one seam.
struct CutTree {
    CutTree() {
        root = unit_square(&plan);
        // The cut comes first, because the branches that the loop fills exist only after it.
        root->Couper_Zone(seam_between(*root, {0.5f, 0, 0}, {0.5f, 1, 0}), 0, true);
        for (t_arbre_zones* z : {root->Getbranche_a(), root->Getbranche_b()})
            z->ajouter_couture(seam_between(*z, {0, 0.5f, 0}, {1, 0.5f, 0}));
        auto l = unit_square(&plan);
        l->SetLayerReference(root.get());
        l->ajouter_couture(seam_between(*l, {0, 0.3f, 0}, {1, 0.3f, 0}));
        root->GetLayers().ajouter(std::move(l));
    }
    t_arbre_zones& layer() { return *root->GetLayers().get_element(0); }
    // Declared before root, so it is built first and destroyed last: root and its layer are made
    // with its address.
    t_plan_de_coupe plan{nullptr, 0};
    std::unique_ptr<t_arbre_zones> root;
};

// The first tree keeps the curve types its seams were made with and must give no match, so in the
// later trees the one seam that was changed is what is found. The search runs downwards: a seam of
// branch B is found from the root but not from its sibling A.
TEST(ZoneEdgeSettings, CurvesUsingTheFurlingStripAreFoundAnywhereInTheTree) {
    CutTree none;
    EXPECT_FALSE(none.root->isCurveUsingUVParamsFound());

    CutTree inLayer;
    inLayer.layer().get_couture(0)->SetUVOutlineCurveType(0);
    EXPECT_TRUE(inLayer.root->isCurveUsingUVParamsFound());

    CutTree inBranch;
    inBranch.root->Getbranche_b()->get_couture(0)->SetUVOutlineCurveType(3);
    EXPECT_TRUE(inBranch.root->isCurveUsingUVParamsFound());
    EXPECT_FALSE(inBranch.root->Getbranche_a()->isCurveUsingUVParamsFound());

    // The zone seam is reached through Getcouture_fille and is not among the seams of a branch or
    // layer, so the search needs a step of its own for it.
    CutTree zoneSeam;
    zoneSeam.root->Getcouture_fille()->SetUVOutlineCurveType(0);
    EXPECT_TRUE(zoneSeam.root->isCurveUsingUVParamsFound());
}

TEST(ZoneEdgeSettings, HighPrecisionReachesGeodesicSeamsOfBranchesAndLayers) {
    t_plan_de_coupe plan{nullptr, 0};
    auto root = unit_square(&plan);
    root->Couper_Zone(std::make_unique<t_couture_Geo>(*seam_between(*root, {0.5f, 0, 0}, {0.5f, 1, 0})), 0,
                      true);
    t_arbre_zones& b = *root->Getbranche_b();
    b.ajouter_couture(std::make_unique<t_couture_Geo>(*seam_between(b, {0, 0.5f, 0}, {1, 0.5f, 0})));
    // An ordinary seam next to the geodesic one: the setting has to get past it without taking it
    // for a t_couture_Geo.
    b.ajouter_couture(seam_between(b, {0, 0.7f, 0}, {1, 0.7f, 0}));
    auto l = unit_square(&plan);
    l->SetLayerReference(root.get());
    l->ajouter_couture(std::make_unique<t_couture_Geo>(*seam_between(*l, {0, 0.3f, 0}, {1, 0.3f, 0})));
    root->GetLayers().ajouter(std::move(l));
    t_arbre_zones& layer = *root->GetLayers().get_element(0);
    make_current(*root);

    root->SetCouturesHautePrecision(true);

    EXPECT_TRUE(invalidated(*root));
    // A dynamic_cast to a reference throws std::bad_cast when the seam is of another type, so
    // these lines also check that the seams were kept as geodesic ones.
    EXPECT_TRUE(dynamic_cast<t_couture_Geo&>(*root->Getcouture_fille()).GetCoutureHautePrecision());
    EXPECT_TRUE(dynamic_cast<t_couture_Geo&>(*b.get_couture(0)).GetCoutureHautePrecision());
    EXPECT_TRUE(dynamic_cast<t_couture_Geo&>(*layer.get_couture(0)).GetCoutureHautePrecision());
    // Each zone keeps the setting itself too, even branch A, which holds no seam at all.
    for (t_arbre_zones* z : {root.get(), root->Getbranche_a(), &b, &layer})
        EXPECT_TRUE(z->GetCouturesHautePrecision());
}

} // namespace
} // namespace tv
