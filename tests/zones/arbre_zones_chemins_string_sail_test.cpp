#include "zones/arbre_zones.h"

#include "zone_fixtures.h"

#include "curves/listes_polygones.h"
#include "platform/string_list.h"
#include "seams/script_string_sail.h"
#include "zones/plan_de_coupe.h"
#include "zones/zone_operations.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::ScopedZoneOperations;
using test::seam_between;
using test::unit_square;

// The zone's list owns the new script; the reference is to the entry just appended, at GetCount()
// - 1.
t_ScriptStringSail& add_script(t_arbre_zones& p_zone) {
    p_zone.f_ListeScriptStringSail->ajouter(std::make_unique<t_ScriptStringSail>());
    return *p_zone.f_ListeScriptStringSail->get_ScriptStringSail(p_zone.f_ListeScriptStringSail->GetCount() -
                                                                 1);
}

// A cut root with a layer; the fibre layout lays one path per zone, named after the zone, and
// counts its calls; tapes lay nothing.
struct FibrePlan {
    FibrePlan() {
        plan.f_arbre_zones = unit_square(&plan);
        root().Couper_Zone(seam_between(root(), {0.5f, 0, 0}, {0.5f, 1, 0}, true), 0.0f, false);
        layer = root().CreateNewLayer(true).Get();
    }
    t_arbre_zones& root() { return *plan.f_arbre_zones; }
    // The order matters: the gathering test takes it as the expected order of the root's lists.
    std::vector<t_arbre_zones*> zones() {
        return {&root(), root().Getbranche_a(), root().Getbranche_b(), layer};
    }

    // The operations come last among the members, so they are installed before the constructor
    // body cuts the root and removed before the plan is destroyed. Their lambda captures this and
    // writes to layouts, so the fixture must stay where it was built.
    t_plan_de_coupe plan{nullptr, kPlanKindFibres};
    t_arbre_zones* layer = nullptr;
    int32_t layouts = 0;
    ScopedZoneOperations operations{
        ZonePanelOperations{}, [this] {
            ZoneScriptOperations ops;
            ops.PoserCoutures_StringSail = [this](t_arbre_zones& z, bool, const StringSailPathOutputs& out) {
                ++layouts;
                // One entry goes to each output, so index i means the same path in all four lists.
                out.paths->ajouter(std::make_unique<t_polygone_3d>());
                out.normals->ajouter(std::make_unique<t_polygone_3d>());
                out.layerIds->Add(z.GetidentificateurZone());
                out.scripts->push_back(z.f_ListeScriptStringSail->get_ScriptStringSail(0));
            };
            return ops;
        }()};
};

TEST(StringSailCaches, AZoneWithoutScriptsHasAValidEmptyCache) {
    FibrePlan p;
    std::vector<t_polygone_3d*> paths;
    TStringList ids;
    p.root().Recuperer_poly3d_strings(&paths, nullptr, &ids, nullptr, nullptr, nullptr, false, false);
    EXPECT_TRUE(paths.empty());
    EXPECT_EQ(ids.GetCount(), 0);
    EXPECT_EQ(p.layouts, 0);
    // The flag is set on the branches and the layer too, though nothing was laid: an empty result
    // counts as computed.
    for (t_arbre_zones* z : p.zones())
        EXPECT_TRUE(z->f_RealStringSailsPathsValid);
}

TEST(StringSailCaches, GatheredPathsListTheRootThenBranchesThenLayersAndFollowInvalidation) {
    FibrePlan p;
    for (t_arbre_zones* z : p.zones())
        add_script(*z);
    std::vector<std::string> expected;
    for (t_arbre_zones* z : p.zones())
        expected.push_back(z->GetidentificateurZone());
    const TStringList& ids = p.root().GetRecurseRealStringSailsId();
    ASSERT_EQ(ids.GetCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ids.GetStrings(i), expected[size_t(i)]);
    // Index 1 is branch A, as in zones(). Reading a second gathered list lays nothing more, so the
    // count below stays at one layout per zone.
    EXPECT_EQ(p.root().GetRecurseRealStringSailsRefScript()[1],
              p.root().Getbranche_a()->f_ListeScriptStringSail->get_ScriptStringSail(0));
    EXPECT_EQ(p.layouts, 4);

    // Branch A's own paths are laid again: the root gathers the new ones.
    t_arbre_zones& a = *p.root().Getbranche_a();
    // The invalidation is local to the branch, yet the root's gathered lists must go stale with
    // it, or they would keep pointing at A's old paths.
    a.invaliderZone(t_type_invalidation::INVALIDE_COUTURES, nullptr, t_propagation_invalidation::PI_LOCAL);
    EXPECT_FALSE(p.root().f_RecurseRealStringSailsPathsValid);
    const std::vector<t_polygone_3d*>& paths = p.root().GetRecurseRealStringSailsPaths();
    ASSERT_EQ(paths.size(), 4u);
    EXPECT_EQ(paths[1], a.f_RealStringSailsPaths->Items(0));
    // Four first layouts plus one for A: the other three zones reuse their own caches.
    EXPECT_EQ(p.layouts, 5);

    // Merging the branches away frees their caches; the root gathers its own and the layer's.
    p.root().Coller_Zones();
    EXPECT_FALSE(p.root().f_RecurseRealStringSailsPathsValid);
    EXPECT_EQ(p.root().GetRecurseRealStringSailsPathsNormales().size(), 2u);
}

TEST(StringSailCaches, StrapAndTapeScriptCounts) {
    FibrePlan p;
    t_ScriptStringSail& strap = add_script(p.root());
    strap.f_IsScriptSangles = true;
    strap.f_SanglesSurCoutures = true;
    add_script(p.root()).f_IsScriptSangles = true;
    add_script(*p.root().Getbranche_b()).f_IsScriptSangles = true;
    t_ScriptStringSail& tape = add_script(*p.root().Getbranche_a());
    tape.f_tapeScriptMode = 1;
    tape.f_tapeScarfOverlap = -1.0f;
    t_ScriptStringSail& scarfed = add_script(*p.layer);
    scarfed.f_tapeScriptMode = 1;
    scarfed.f_tapeScarfOverlap = 0.0f;

    // The root holds two strap scripts and branch B one. The first flag keeps those laid over
    // seams, which leaves 1; the second adds the rest of the tree, 2 + 1 = 3.
    EXPECT_EQ(p.root().ReturnSanglesScriptCount(false, false), 2);
    EXPECT_EQ(p.root().ReturnSanglesScriptCount(true, false), 1);
    EXPECT_EQ(p.root().ReturnSanglesScriptCount(false, true), 3);
    // Both tapes sit below the root and are counted without a tree flag. With true just one is
    // left of the two, which differ in their scarf overlap, -1 and 0.
    EXPECT_EQ(p.root().ReturnTapesStringSailsScriptCount(false), 2);
    EXPECT_EQ(p.root().ReturnTapesStringSailsScriptCount(true), 1);
}

} // namespace
} // namespace tv
