/*
 * Tests how a zone tree gathers the material groups named in its records and how it renames them.
 * Each test builds zones on a plan of a chosen kind, writes group names into their panel and
 * internal-patch records, then calls RemplirListeMaterialGroups or RemplacerMaterialGroups and
 * compares names. The plan kind, the cut, the straps and the cutting script decide which records
 * take part. Records must exist before they are named, so seams and patches are added first. Each
 * plan is declared ahead of its zones and so outlives them.
 */
#include "zones/arbre_zones.h"

#include "zone_fixtures.h"

#include "platform/string_list.h"
#include "seams/couture.h"
#include "support/string_lists.h"
#include "zones/info_panneau.h"
#include "zones/plan_de_coupe.h"
#include "zones/script_decoupe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::lines_of;
using test::seam_across;
using test::square_zone;
using Names = std::vector<std::string>;

// Names the zone's panel records, then its internal-patch records, in order.
void name_records(t_arbre_zones& z, const Names& panels, const Names& patches = {}) {
    // Both counts must match exactly, so each call also checks how many records the seams made. A
    // failed assertion leaves just this helper; the calling test goes on.
    ASSERT_EQ(z.Getliste_infosPanneaux().GetCount(), static_cast<int32_t>(panels.size()));
    ASSERT_EQ(z.Getliste_infosPatchesInternes().GetCount(), static_cast<int32_t>(patches.size()));
    for (size_t i = 0; i < panels.size(); ++i)
        z.Getliste_infosPanneaux().get_InfoPanneau(static_cast<int32_t>(i))->f_GroupeTissu = panels[i];
    for (size_t i = 0; i < patches.size(); ++i)
        z.Getliste_infosPatchesInternes().get_InfoPanneau(static_cast<int32_t>(i))->f_GroupeTissu =
            patches[i];
}

// Returns the names as stored, with their case and spaces, so a renaming test can tell an
// untouched " dacron " from a changed record.
Names record_names(const t_listeInfoPanneau& infos) {
    Names names;
    for (int32_t i = 0; i < infos.GetCount(); ++i)
        names.push_back(infos.get_InfoPanneau(i)->f_GroupeTissu);
    return names;
}

// Starts from an empty list on each call, so nothing from an earlier gathering can hide a missing
// name.
Names gathered(const t_arbre_zones& z) {
    TStringList liste;
    z.RemplirListeMaterialGroups(&liste);
    return lines_of(liste);
}

// Cuts the zone in two with a seam across it and two square branches of the same plan, whose
// panels are in the groups "Branch A" and "Branch B".
void cut(t_arbre_zones& z) {
    // The fields are set directly, so the branches are whole squares rather than halves and the
    // zone keeps the panel records it had. A test can then see whether a cut zone's own records
    // still count.
    z.f_couture_fille = seam_across(z, 0.0f);
    z.f_branche_a = square_zone(z.Getparent());
    z.f_branche_b = square_zone(z.Getparent());
    name_records(*z.f_branche_a, {"Branch A"});
    name_records(*z.f_branche_b, {"Branch B"});
}

TEST(MaterialGroups, WhichRecordsEachPlanKindGathers) {
    // A zone with two panel records and one internal patch, in each plan kind.
    const struct {
        const char* name;
        int32_t kind;
        // Adds a seam across the zone, which gives it two panel records instead of one.
        bool twoPanels;
        bool script;
        bool cut;
        Names expected;
    } cases[] = {
        {"panels", kPlanKindPanels, true, false, false, {"P1", "P2", "PATCH"}},
        {"cut panels zone: its patches, then the branches",
         kPlanKindPanels,
         true,
         false,
         true,
         {"PATCH", "BRANCH A", "BRANCH B"}},
        {"patches zone with two panels", kPlanKindPatches, true, false, false, {"P1", "P2", "PATCH"}},
        {"patches zone with a script", kPlanKindPatches, false, true, false, {"P1", "PATCH"}},
        {"cut patches zone keeps its panels; its one-panel branches add none",
         kPlanKindPatches,
         true,
         false,
         true,
         {"P1", "P2", "PATCH"}},
        {"patches zone with one panel", kPlanKindPatches, false, false, false, {}},
        {"battens", kPlanKindBattens, true, true, false, {}},
        {"details", kPlanKindDetails, true, true, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t_plan_de_coupe plan(nullptr, c.kind);
        auto z = square_zone(&plan);
        if (c.twoPanels)
            z->ajouter_couture(seam_across(*z, 0.5f));
        if (c.script)
            z->GetscriptDecoupe().Ajouter(std::make_unique<T_BlocScriptDecoupe>());
        // One internal patch in every case, so a result without PATCH comes from the gathering
        // rule and not from an absent record.
        z->ajouter_couture_patchInterne(seam_across(*z, -1.0f));
        const int32_t nbRecords = z->Getliste_infosPanneaux().GetCount();
        // The count must fit for name_records: two records when a seam was added, otherwise one.
        // The lower-case p1 is expected back as P1, which shows the upper-casing.
        name_records(*z, nbRecords == 2 ? Names{"p1", "P2"} : Names{"p1"}, {"Patch"});
        if (c.cut)
            cut(*z);
        EXPECT_EQ(gathered(*z), c.expected);
    }
}

// Two strap seams make three panel records, but GetNbPanneaux counts the two straps, and that many
// records are read from the front: Strap1 and Strap2, not Beyond.
TEST(MaterialGroups, FibresZoneGathersTheRecordsOfItsStraps) {
    t_plan_de_coupe plan(nullptr, kPlanKindFibres);
    auto z = square_zone(&plan);
    z->ajouter_couture(seam_across(*z, -1.0f, t_TypeCouture::H_Sangle));
    z->ajouter_couture(seam_across(*z, 1.0f, t_TypeCouture::H_Sangle));
    ASSERT_EQ(z->GetNbPanneaux(), 2);
    name_records(*z, {"Strap1", "Strap2", "Beyond"});
    EXPECT_EQ(gathered(*z), (Names{"STRAP1", "STRAP2"}));

    // Records fewer than the straps: as many as there are.
    z->Getliste_infosPanneaux().supprimer(2);
    // Records go from the end backwards, so index 1 is still Strap2 here. One record is then left
    // for two straps, and the gathering must stop at it.
    z->Getliste_infosPanneaux().supprimer(1);
    EXPECT_EQ(gathered(*z), (Names{"STRAP1"}));
}

// Five records are named, Root included, and three entries come out: Root is skipped because the
// zone is cut, and the two spellings of Cloth become one.
TEST(MaterialGroups, TreeOrderAndOneEntryPerNameIgnoringCase) {
    t_plan_de_coupe plan(nullptr, kPlanKindPanels);
    auto z = square_zone(&plan);
    name_records(*z, {"Root"});
    auto layer = square_zone(&plan);
    name_records(*layer, {"Cloth"});
    z->f_layers->ajouter(std::move(layer));
    cut(*z);
    // Replaces the name Branch A set by cut. It differs from the layer's name by case alone, so it
    // adds no second entry.
    name_records(*z->f_branche_a, {"CLOTH"});
    // The patch seam has to come before the naming, since it creates the record that takes the
    // empty name.
    z->f_branche_b->ajouter_couture_patchInterne(seam_across(*z->f_branche_b, 1.0f));
    name_records(*z->f_branche_b, {" tiss\xC3\xA9"}, {""});

    // The cut root adds nothing of its own; the layer comes before the branches. Names are
    // upper-cased with the same folding as the comparison, not trimmed, and an empty name
    // counts once.
    EXPECT_EQ(gathered(*z), (Names{"CLOTH", " TISS\xC3\x89", ""}));

    // Names already in the list stay as written: cloth is not upper-cased, CLOTH counts as
    // present, and the two new names go behind it.
    TStringList filled;
    filled.Add("cloth");
    z->RemplirListeMaterialGroups(&filled);
    EXPECT_EQ(lines_of(filled), (Names{"cloth", " TISS\xC3\x89", ""}));
    z->RemplirListeMaterialGroups(nullptr); // no list: nothing to do
}

// The fourth argument selects the panel records and the script groups, the fifth the internal
// patches. Spaces and tabs around a stored name do not prevent a match, and the new name replaces
// the whole string.
TEST(MaterialGroups, RenamingMatchesTrimmedNamesIgnoringCase) {
    t_plan_de_coupe plan(nullptr, kPlanKindPanels);
    auto z = square_zone(&plan);
    z->ajouter_couture(seam_across(*z, 0.0f));
    z->ajouter_couture_patchInterne(seam_across(*z, 1.0f));
    name_records(*z, {" dacron ", "Mylar"}, {"DACRON"});
    auto bloc = std::make_unique<T_BlocScriptDecoupe>();
    bloc->f_groupeTissuScript = "Dacron";
    bloc->f_groupeTissuScriptSecondaire = "dacron\t";
    z->GetscriptDecoupe().Ajouter(std::move(bloc));
    auto layer = square_zone(&plan);
    name_records(*layer, {"DACRON"});
    z->f_layers->ajouter(std::move(layer));
    // Both references point to objects owned by the zone's lists. Renaming works on them in place,
    // so they can be read again after each call.
    const T_BlocScriptDecoupe& b = *z->GetscriptDecoupe().get_element(0);
    const t_arbre_zones& l = *z->f_layers->get_element(0);

    z->RemplacerMaterialGroups("DACRON", "Kevlar", false, false, true);
    EXPECT_EQ(record_names(z->Getliste_infosPanneaux()), (Names{" dacron ", "Mylar"}));
    EXPECT_EQ(record_names(z->Getliste_infosPatchesInternes()), Names{"Kevlar"});
    EXPECT_EQ(b.f_groupeTissuScript, "Dacron") << "script groups go with the panels only";
    EXPECT_EQ(record_names(l.Getliste_infosPanneaux()), Names{"DACRON"});

    // Now the panels are selected: " dacron " and both script groups change, Mylar does not match,
    // and the call also reaches the panel record of the layer.
    z->RemplacerMaterialGroups("DACRON", "Kevlar", false, true, false);
    EXPECT_EQ(record_names(z->Getliste_infosPanneaux()), (Names{"Kevlar", "Mylar"}));
    EXPECT_EQ(b.f_groupeTissuScript, "Kevlar");
    EXPECT_EQ(b.f_groupeTissuScriptSecondaire, "Kevlar");
    EXPECT_EQ(record_names(l.Getliste_infosPanneaux()), Names{"Kevlar"});
}

// With the third argument true the old name is not compared, so Cloth and x become All although
// the old name given is empty.
TEST(MaterialGroups, RenamingEverythingReachesEmptyNamesAndBranches) {
    t_plan_de_coupe plan(nullptr, kPlanKindPatches);
    auto z = square_zone(&plan);
    name_records(*z, {""}); // one panel, no script: the records carry no group
    cut(*z);
    // The branch has one record after cut; this seam gives it the second one, and with two panels
    // its records carry groups in a patches plan.
    z->f_branche_a->ajouter_couture(seam_across(*z->f_branche_a, 0.0f));
    name_records(*z->f_branche_a, {"", "Cloth"});
    auto bloc = std::make_unique<T_BlocScriptDecoupe>();
    z->f_branche_b->GetscriptDecoupe().Ajouter(std::move(bloc));
    name_records(*z->f_branche_b, {"x"});

    // The root has one panel and no script, so its record stays empty, yet the call still goes
    // down to both branches. Branch A takes part through its two panels, branch B through its
    // script.
    z->RemplacerMaterialGroups("", "All", true, true, true);
    EXPECT_EQ(record_names(z->Getliste_infosPanneaux()), Names{""});
    EXPECT_EQ(record_names(z->f_branche_a->Getliste_infosPanneaux()), (Names{"All", "All"}));
    EXPECT_EQ(record_names(z->f_branche_b->Getliste_infosPanneaux()), Names{"All"});
    const T_BlocScriptDecoupe& b = *z->f_branche_b->GetscriptDecoupe().get_element(0);
    EXPECT_EQ(b.f_groupeTissuScript, "All");
    EXPECT_EQ(b.f_groupeTissuScriptSecondaire, "All");

    t_plan_de_coupe fibres(nullptr, kPlanKindFibres);
    auto f = square_zone(&fibres);
    f->ajouter_couture(seam_across(*f, 0.0f, t_TypeCouture::H_Sangle));
    name_records(*f, {"a", "b"});
    // One strap means that one record counts. This call selects the patches and leaves both panel
    // names; the next selects the panels and changes a but not b, which lies past the strap count.
    f->RemplacerMaterialGroups("", "S", true, false, true);
    EXPECT_EQ(record_names(f->Getliste_infosPanneaux()), (Names{"a", "b"}));
    f->RemplacerMaterialGroups("", "S", true, true, false);
    EXPECT_EQ(record_names(f->Getliste_infosPanneaux()), (Names{"S", "b"}));
}

} // namespace
} // namespace tv
