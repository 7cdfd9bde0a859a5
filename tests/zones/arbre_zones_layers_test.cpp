/*
 * Tests the layers of a zone tree, the identifiers built from tree positions, the searches that
 * use them and the sail-wide numbers of zones and panels. Tree holds a plan and its root zone, and
 * SearchTree adds a fixed mix of cuts and layers. In an identifier a branch adds _A or _B and a
 * layer adds a dash and its index, so A_A-0_B is branch B of layer 0 of branch A. Numbering runs
 * over the tree with two counters passed by reference, and labels such as Z3 and panel names such
 * as Z3_2 are built from those numbers.
 */
#include "zones/arbre_zones.h"

#include "zone_fixtures.h"

#include "seams/couture.h"
#include "zones/info_panneau.h"
#include "zones/plan_de_coupe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::seam_across;

// A plan without sail whose root "A" is the 4 x 4 square.
struct Tree {
    // The root needs the plan's address, so it is created in the body, once the plan member
    // exists. The identifier A is the start of the names expected below.
    explicit Tree(int32_t p_kind = kPlanKindPanels) : plan(nullptr, p_kind) {
        plan.f_arbre_zones = test::square_zone(&plan);
        root().SetidentificateurZone("A");
    }
    t_arbre_zones& root() { return *plan.f_arbre_zones; }
    t_arbre_zones& layer(t_arbre_zones& z, int32_t i) { return *z.GetLayers().get_element(i); }
    // The seam passes through the middle, so both branches are real halves and the zone's
    // identifier is carried on to them.
    void cut(t_arbre_zones& z) { z.Couper_Zone(seam_across(z, 0.0f), 0.0f, true); }
    // Reads the identifiers in list order, so a comparison checks both the numbering and the place
    // of each layer.
    std::vector<std::string> layer_ids(t_arbre_zones& z) {
        std::vector<std::string> ids;
        for (int32_t i = 0; i < z.GetLayers().GetCount(); ++i)
            ids.push_back(layer(z, i).GetidentificateurZone());
        return ids;
    }
    t_plan_de_coupe plan;
};

// ---- layers ------------------------------------------------------------------------------------

TEST(Layers, NewLayersAreNumberedAndDeletingOneRenumbers) {
    // An index past the end or below zero deletes nothing. Deleting A-0 keeps the other layer
    // object, which moves to index 0 and changes its identifier from A-1 to A-0.
    Tree t;
    // Pointers are kept because an index or identifier may mean another layer after a deletion.
    t_arbre_zones* first = t.root().CreateNewLayer(true).Get();
    t_arbre_zones* second = t.root().CreateNewLayer(true).Get();
    EXPECT_EQ(t.layer_ids(t.root()), (std::vector<std::string>{"A-0", "A-1"}));
    EXPECT_EQ(first->GetLayerReference(), &t.root());

    t.root().DeleteLayer(2, true);
    t.root().DeleteLayer(-1, true);
    EXPECT_EQ(t.root().GetLayers().GetCount(), 2);
    t.root().DeleteLayer(0, true);
    ASSERT_EQ(t.root().GetLayers().GetCount(), 1);
    EXPECT_EQ(&t.layer(t.root(), 0), second);
    EXPECT_EQ(second->GetidentificateurZone(), "A-0");
}

// Layer A-1 carries A-1-0 and A-1-1, and the latter carries A-1-1-0. Deleting A-1 with false puts
// its two layers at indices 1 and 2 and pushes the old A-2 to 3.
TEST(Layers, ADeletedLayersOwnLayersTakeItsPlace) {
    Tree t;
    for (int i = 0; i < 3; ++i)
        t.root().CreateNewLayer(true);
    // This reference ends with the deletion below; the sublayers and the last layer are followed
    // through their own pointers.
    t_arbre_zones& middle = t.layer(t.root(), 1);
    t_arbre_zones* sub0 = middle.CreateNewLayer(true).Get();
    t_arbre_zones* sub1 = middle.CreateNewLayer(true).Get();
    sub1->CreateNewLayer(true);
    t_arbre_zones* last = &t.layer(t.root(), 2);

    t.root().DeleteLayer(1, false);
    ASSERT_EQ(t.root().GetLayers().GetCount(), 4);
    EXPECT_EQ(&t.layer(t.root(), 1), sub0);
    EXPECT_EQ(&t.layer(t.root(), 2), sub1);
    EXPECT_EQ(&t.layer(t.root(), 3), last);
    // The moved layers now lie on the root, so their reference zone must change along with their
    // place in the list.
    EXPECT_EQ(sub0->GetLayerReference(), &t.root());
    EXPECT_EQ(sub1->GetLayerReference(), &t.root());
    EXPECT_EQ(t.layer_ids(t.root()), (std::vector<std::string>{"A-0", "A-1", "A-2", "A-3"}));
    // Renumbering goes down the tree: sub1 went from A-1-1 to A-2, so its own layer went from
    // A-1-1-0 to A-2-0.
    EXPECT_EQ(t.layer(*sub1, 0).GetidentificateurZone(), "A-2-0");
}

TEST(Layers, ACutNamesTheBranchesAndTheirLayers) {
    Tree t;
    t.cut(t.root());
    t_arbre_zones& a = *t.root().Getbranche_a();
    a.CreateNewLayer(true);
    EXPECT_EQ(a.GetidentificateurZone(), "A_A");
    EXPECT_EQ(t.root().Getbranche_b()->GetidentificateurZone(), "A_B");
    EXPECT_EQ(t.layer(a, 0).GetidentificateurZone(), "A_A-0");
    // Cut again, the branch's layer follows its new name.
    t.root().SetidentificateurZone("B");
    // The reference a is used again after this call, so the test counts on the second cut keeping
    // the branch object and its layers.
    t.cut(t.root());
    EXPECT_EQ(t.layer(a, 0).GetidentificateurZone(), "B_A-0");
}

// ---- searches ------------------------------------------------------------------------------------

// A, cut into A_A and A_B; A_A carries the layer A_A-0, itself cut into A_A-0_A and A_A-0_B; A
// carries the layer A-0. A_B has the sail-wide number 3.
struct SearchTree : Tree {
    // The order matters: a() needs the first cut, and aLayer() needs the layer made just before
    // it. The number 3 is written by hand, so the label Z3 exists without a numbering run.
    SearchTree() {
        cut(root());
        a().CreateNewLayer(true);
        cut(aLayer());
        root().CreateNewLayer(true);
        b().f_indiceZoneDansVoile = 3;
    }
    t_arbre_zones& a() { return *root().Getbranche_a(); }
    t_arbre_zones& b() { return *root().Getbranche_b(); }
    t_arbre_zones& aLayer() { return layer(a(), 0); }
    t_arbre_zones& rootLayer() { return layer(root(), 0); }
};

// Identifiers and labels match with their exact case: Z3 finds the zone numbered 3, z3 finds
// nothing.
TEST(TreeSearches, ByIdentifierOrLabel) {
    SearchTree t;
    const struct {
        std::string text;
        t_arbre_zones* expected;
    } cases[] = {
        {"A", &t.root()},
        {"A_B", &t.b()},
        {"Z3", &t.b()},
        {"A_A-0", &t.aLayer()},
        {"A_A-0_B", t.aLayer().Getbranche_b()},
        {"A-0", &t.rootLayer()},
        {"z3", nullptr},
        {"Q", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts on the root rather than null, so a failed search has to clear the result to pass.
        t_arbre_zones* found = &t.root();
        EXPECT_EQ(t.root().rechercher_arbre_par_identificateurZone(c.text, found), c.expected != nullptr);
        EXPECT_EQ(found, c.expected);
    }
}

// For a branch of a layer, the parent returned is the zone that the layer lies on, and the layer
// comes back separately. For A_A-0_B that gives A_A and A_A-0; for A_B the layer is null.
TEST(TreeSearches, ParentsByZoneAndByIdentifier) {
    SearchTree t;
    const struct {
        t_arbre_zones* zone;
        t_arbre_zones* parent;
        t_arbre_zones* layer;
    } cases[] = {
        {&t.b(), &t.root(), nullptr},
        {t.aLayer().Getbranche_a(), &t.a(), &t.aLayer()},
        {t.aLayer().Getbranche_b(), &t.a(), &t.aLayer()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone->GetidentificateurZone());
        t_arbre_zones* parent = nullptr;
        t_arbre_zones* layer = nullptr;
        EXPECT_TRUE(t.root().rechercher_parent_arbre(c.zone, parent, layer));
        EXPECT_EQ(parent, c.parent);
        EXPECT_EQ(layer, c.layer);
        EXPECT_TRUE(t.root().rechercher_parent_arbre_par_identificateurZone(c.zone->GetidentificateurZone(),
                                                                            parent, layer, false));
        EXPECT_EQ(parent, c.parent);
        EXPECT_EQ(layer, c.layer);
    }
    // A layer is found by its identifier only, as a layer of the zone it lies on.
    t_arbre_zones* parent = nullptr;
    t_arbre_zones* layer = nullptr;
    EXPECT_TRUE(t.root().rechercher_parent_arbre_par_identificateurZone("A_A-0", parent, layer, false));
    EXPECT_EQ(parent, &t.a());
    EXPECT_EQ(layer, &t.aLayer());
    // Searched by pointer, a layer is not found, since this search looks for branches. The root
    // has no parent, and after these failures the parent no longer holds the zone found above.
    EXPECT_FALSE(t.root().rechercher_parent_arbre(&t.aLayer(), parent, layer));
    EXPECT_FALSE(t.root().rechercher_parent_arbre(&t.root(), parent, layer));
    EXPECT_EQ(parent, nullptr);
    EXPECT_FALSE(t.root().rechercher_parent_arbre_par_identificateurZone("A", parent, layer, false));
}

// ---- sail-wide numbering -------------------------------------------------------------------------

TEST(Numbering, LeavesOfEachPlanKind) {
    const struct {
        int32_t kind;
        bool numbered;
        int32_t panels;
        std::string label;
    } cases[] = {{kPlanKindPatches, false, 0, "-"},
                 {kPlanKindBattens, true, 1, "-"},
                 {kPlanKindPanels, true, 1, "Z5"},
                 // A fibres leaf without straps or scripts has no panel, but a number.
                 {kPlanKindFibres, true, 0, "S5"},
                 {kPlanKindDetails, true, 1, "-"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Tree t(c.kind);
        int32_t panel = 10;
        int32_t zone = 5;
        t.root().Raffraichir_identification_globale_Coutures(panel, zone);
        EXPECT_EQ(t.root().GetidentificateurZoneGlobal(), c.label);
        EXPECT_EQ(zone, c.numbered ? 6 : 5);
        EXPECT_EQ(panel, 10 + c.panels);
        EXPECT_EQ(t.root().GetNbPanneauxProduits(), c.panels);
    }
    // A patches leaf with a seam makes its panels.
    Tree t(kPlanKindPatches);
    // One seam divides the square in two, so this leaf advances the panel counter by two and gets
    // a label, unlike the patches leaf without a seam above.
    t.root().ajouter_couture(seam_across(t.root(), 0.5f));
    int32_t panel = 0;
    int32_t zone = 0;
    t.root().Raffraichir_identification_globale_Coutures(panel, zone);
    EXPECT_EQ(t.root().GetidentificateurZoneGlobal(), "P0");
    EXPECT_EQ(panel, 2);
}

// Branches come before the layer of the cut root. Branch A takes panel 0, branch B with its seam
// panels 1 and 2, and the layer panel 3, which leaves the counters at 4 panels and 3 zones.
TEST(Numbering, CountersFollowTheVisitOrder) {
    Tree t;
    t.cut(t.root());
    t_arbre_zones& a = *t.root().Getbranche_a();
    t_arbre_zones& b = *t.root().Getbranche_b();
    b.ajouter_couture(seam_across(b, 0.0f));
    t_arbre_zones& layer = *t.root().CreateNewLayer(true);
    // Values set by hand, so that the patch numbering further down would show if it touched this
    // layer.
    layer.f_indicePatchInterne0DansVoile = 7;
    layer.SetNbPatchesInternesProduits(2);

    int32_t panel = 0;
    int32_t zone = 0;
    t.root().Raffraichir_identification_globale_Coutures(panel, zone);
    // The cut root has no seams of its own: it takes no number.
    EXPECT_EQ(t.root().GetidentificateurZoneGlobal(), "-");
    EXPECT_EQ(a.GetidentificateurZoneGlobal(), "Z0");
    EXPECT_EQ(b.GetidentificateurZoneGlobal(), "Z1");
    EXPECT_EQ(layer.GetidentificateurZoneGlobal(), "Z2");
    EXPECT_EQ(a.f_indicePanneau0DansVoile, 0);
    EXPECT_EQ(b.f_indicePanneau0DansVoile, 1);
    EXPECT_EQ(b.GetNbPanneauxProduits(), 2);
    EXPECT_EQ(layer.f_indicePanneau0DansVoile, 3);
    EXPECT_EQ(panel, 4);
    EXPECT_EQ(zone, 3);

    // No zone has internal patches; the layer's are not visited and keep their numbers.
    t.root().Raffraichir_identification_globale_PatchesInternes(panel, zone);
    EXPECT_EQ(panel, 4);
    EXPECT_EQ(layer.f_indicePatchInterne0DansVoile, 7);
    EXPECT_EQ(layer.GetNbPatchesInternesProduits(), 2);
    EXPECT_EQ(a.GetNbPatchesInternesProduits(), 0);
}

// Two seams give branch B three panels, with indices 0 to 2. A name joins the zone's label or its
// alias to the panel index.
TEST(PanelNames, NamesAndTheirSearch) {
    Tree t;
    t.cut(t.root());
    t_arbre_zones& b = *t.root().Getbranche_b();
    b.ajouter_couture(seam_across(b, -0.5f));
    b.ajouter_couture(seam_across(b, 0.5f));
    b.f_indiceZoneDansVoile = 3;

    // A second index of -1 adds no suffix. With 1 and the third argument true, the name becomes
    // PZ3_2_1.
    EXPECT_EQ(b.GetNomPanneau(2, -1, false, false), "Z3_2");
    EXPECT_EQ(b.GetNomPanneau(2, 1, true, false), "PZ3_2_1");
    b.SetAlias_utilisateur("Top");
    // The alias is used when the last argument is true. An alias of blanks alone counts as none,
    // and the name falls back to the label Z3.
    EXPECT_EQ(b.GetNomPanneau(2, -1, false, true), "Top_2");
    EXPECT_EQ(b.GetNomPanneau(2, -1, false, false), "Z3_2");
    b.SetAlias_utilisateur(" \t");
    EXPECT_EQ(b.GetNomPanneau(2, -1, false, true), "Z3_2");

    ASSERT_EQ(b.Getliste_infosPanneaux().GetCount(), 3);
    int32_t id = -1;
    // Unlike the identifier search, this one ignores case: z3_2 finds panel 2 of the zone labelled
    // Z3. It also returns the index and sets the zone on the record.
    EXPECT_EQ(t.root().RechercheInfoPanneauOuPatchInterne("z3_2", id),
              b.Getliste_infosPanneaux().get_InfoPanneau(2));
    EXPECT_EQ(id, 2);
    EXPECT_EQ(b.Getliste_infosPanneaux().get_InfoPanneau(2)->f_zoneSource, &b);
    id = -1;
    // The zone exists but has no panel 3, so the search returns null and leaves the index as it
    // was.
    EXPECT_EQ(t.root().RechercheInfoPanneauOuPatchInterne("Z3_3", id), nullptr);
    EXPECT_EQ(id, -1);
}

} // namespace
} // namespace tv
