/*
 * Checks that adding or removing a seam keeps a zone's per-panel and per-dart lists in step with
 * its seams. How many panels a seam brings depends on the plan's kind, on whether seams work in
 * pairs and on whether a strap is present, so the tests run the same edits under several set-ups
 * and read back counts, up-to-date flags and record pointers. Later tests do the same for internal
 * patches, whose seams can each yield several induced patches, and for the contour modifications
 * that battens split and remove.
 */
#include "zones/arbre_zones.h"

#include "zone_fixtures.h"

#include "curves/listes_polygones.h"
#include "seams/couture.h"
#include "seams/liste_coutures.h"
#include "zones/couture3dl.h"
#include "zones/info_panneau.h"
#include "zones/modif_contour.h"
#include "zones/plan_de_coupe.h"
#include "zones/script_decoupe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace tv {
namespace {

using test::dart_count;
using test::panel_count;
using test::seam_across;
using test::square_zone;

// Pairs of seams bound the panels once the script holds a star block.
void use_seam_pairs(t_arbre_zones& z) {
    auto b = std::make_unique<T_BlocScriptDecoupe>();
    b->f_typeDecoupe = T_TypeDecoupe::TD_PatchEtoileBG;
    z.GetscriptDecoupe().Ajouter(std::move(b));
}

// Sets all the flags, so that any flag found false after an edit was reset or added by that edit.
void mark_panels_current(t_arbre_zones& z) {
    for (int32_t i = 0; i < z.f_contoursEtCoinsInternes_ok->GetCount(); ++i)
        z.f_contoursEtCoinsInternes_ok->SET_valeur(i, true);
}

std::vector<bool> panel_flags(const t_arbre_zones& z) {
    std::vector<bool> flags;
    for (int32_t i = 0; i < z.f_contoursEtCoinsInternes_ok->GetCount(); ++i)
        flags.push_back(z.f_contoursEtCoinsInternes_ok->GET_valeur(i));
    return flags;
}

std::vector<bool> dart_flags(const t_arbre_zones& z) {
    std::vector<bool> flags;
    for (int32_t i = 0; i < z.f_pince_ok->GetCount(); ++i)
        flags.push_back(z.f_pince_ok->GET_valeur(i));
    return flags;
}

TEST(ArbreZonesCoutures, PanelsAndDartsFollowTheSeams) {
    for (int32_t kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        t_plan_de_coupe plan(nullptr, kind);
        auto single = square_zone(&plan);
        auto pairs = square_zone(&plan);
        use_seam_pairs(*pairs);
        // Each pair of seams bounds one panel: panels come with seams 2 and 4 only.
        const int32_t pairPanels[] = {1, 2, 2, 3};
        // With single seams n seams give n + 1 panels and n darts. In pairs they give n div 2 + 1
        // panels, so the third seam still leaves 2, and no darts.
        for (int32_t n = 1; n <= 4; ++n) {
            // The return value is the index of the new seam, here n - 1 because seams are
            // appended.
            EXPECT_EQ(single->ajouter_couture(seam_across(*single, -1.5f + 0.6f * float(n))), n - 1);
            pairs->ajouter_couture(seam_across(*pairs, -1.5f + 0.6f * float(n)));
            EXPECT_EQ(panel_count(*single), n + 1);
            EXPECT_EQ(dart_count(*single), n);
            EXPECT_EQ(panel_count(*pairs), pairPanels[n - 1]);
            EXPECT_EQ(dart_count(*pairs), 0);
        }
    }
}

TEST(ArbreZonesCoutures, AddingASeamMarksTheLastPanelAndDartOutOfDate) {
    t_plan_de_coupe plan(nullptr, 0);
    auto z = square_zone(&plan);
    z->ajouter_couture(seam_across(*z, -1.0f));
    // Both panels and the one dart are made current first; otherwise the false flags below would
    // prove nothing.
    mark_panels_current(*z);
    z->f_pince_ok->SET_valeur(0, true);
    z->ajouter_couture(seam_across(*z, 1.0f));
    // Panel 0 does not touch the new seam and stays current. Panel 1 was the last one and is now
    // cut shorter, and panel 2 is new, so both must be computed again.
    EXPECT_EQ(panel_flags(*z), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(dart_flags(*z), (std::vector<bool>{false, false}));
    EXPECT_EQ(z->Getliste_infosPanneaux().get_InfoPanneau(2)->f_positionDroitFil,
              t_positionDroitFil::PDF_DEBUT);
}

TEST(ArbreZonesCoutures, RemovingASeamMergesItsTwoPanels) {
    t_plan_de_coupe plan(nullptr, 0);
    auto z = square_zone(&plan);
    std::vector<t_couture*> seams;
    for (float y : {-1.5f, -0.5f, 0.5f, 1.5f}) {
        auto s = seam_across(*z, y);
        // The address is noted before the move, since the zone owns the seam afterwards.
        seams.push_back(s.get());
        z->ajouter_couture(std::move(s));
    }
    mark_panels_current(*z);
    for (int32_t i = 0; i < 4; ++i)
        z->f_pince_ok->SET_valeur(i, true);
    // Records are compared by address later, which shows which of them survived and not merely how
    // many.
    std::vector<t_infoPanneau*> records;
    for (int32_t i = 0; i < 5; ++i)
        records.push_back(z->Getliste_infosPanneaux().get_InfoPanneau(i));

    // With false the seam is not freed: ownership comes back to the caller through the returned
    // pointer.
    std::unique_ptr<t_couture> taken = z->retirer_couture(2, false);
    EXPECT_EQ(taken.get(), seams[2]);
    EXPECT_EQ(panel_count(*z), 4);
    // Seam 2 lay between panels 2 and 3. They become one panel at index 2, which is out of date;
    // panels 0 and 1 and the former panel 4 keep their flags.
    EXPECT_EQ(panel_flags(*z), (std::vector<bool>{true, true, false, true}));
    // Panel 2's record went; panel 3's is now panel 2's.
    EXPECT_EQ(z->Getliste_infosPanneaux().get_InfoPanneau(2), records[3]);
    // Dart 2 went: the darts on either side are out of date.
    EXPECT_EQ(dart_flags(*z), (std::vector<bool>{true, false, false}));
    // Later seams move down by one, so the former seam 3 now answers to index 2.
    EXPECT_EQ(z->get_couture(2), seams[3]);
}

TEST(ArbreZonesCoutures, RemovalByObjectAndOutOfRange) {
    t_plan_de_coupe plan(nullptr, 0);
    auto z = square_zone(&plan);
    auto first = seam_across(*z, -1.0f);
    t_couture* firstSeam = first.get();
    z->ajouter_couture(std::move(first));
    z->ajouter_couture(seam_across(*z, 1.0f));

    // Indices outside the list and a seam the zone does not hold change nothing.
    for (int32_t i : {-1, 2, 7})
        EXPECT_EQ(z->retirer_couture(i, true), nullptr);
    auto stranger = seam_across(*z, 0.0f);
    // Freeing is requested here, but a seam that is not found must not be freed, as the zone never
    // owned it.
    EXPECT_EQ(z->retirer_couture(stranger.get(), true), nullptr);
    EXPECT_EQ(z->NbCoutures(), 2);
    EXPECT_EQ(panel_count(*z), 3);
    EXPECT_EQ(stranger->GetTypeCouture(), t_TypeCouture::H_Null); // still the caller's and alive

    // Freed when asked: nothing comes back.
    EXPECT_EQ(z->retirer_couture(firstSeam, true), nullptr);
    EXPECT_EQ(z->NbCoutures(), 1);
    EXPECT_EQ(z->GetIndiceCouture(firstSeam), -1);
    EXPECT_EQ(panel_count(*z), 2);
    EXPECT_EQ(dart_count(*z), 1);
}

TEST(ArbreZonesCoutures, PairsLoseAPanelWhenAnOddCountRemains) {
    t_plan_de_coupe plan(nullptr, 2);
    auto z = square_zone(&plan);
    use_seam_pairs(*z);
    for (float y : {-1.5f, -0.5f, 0.5f, 1.5f})
        z->ajouter_couture(seam_across(*z, y));
    // Four seams make two pairs, hence 4 div 2 + 1 = 3 panels.
    ASSERT_EQ(panel_count(*z), 3);
    std::vector<t_infoPanneau*> records;
    for (int32_t i = 0; i < 3; ++i)
        records.push_back(z->Getliste_infosPanneaux().get_InfoPanneau(i));
    mark_panels_current(*z);
    // Seam 3 leaves three: panel (3 + 1) div 2 = 2 goes.
    z->retirer_couture(3, true);
    EXPECT_EQ(panel_count(*z), 2);
    // Record 1 is still in place, so the record that went was the last one, index 2.
    EXPECT_EQ(z->Getliste_infosPanneaux().get_InfoPanneau(1), records[1]);
    // Seam 0 leaves two: no panel goes.
    z->retirer_couture(0, true);
    // Three seams gave 3 div 2 + 1 = 2 panels and two seams give 2 div 2 + 1 = 2, so the count
    // holds.
    EXPECT_EQ(panel_count(*z), 2);
    EXPECT_EQ(dart_count(*z), 0);
}

TEST(ArbreZonesCoutures, StrapsBringPanelsInAFibresPlan) {
    t_plan_de_coupe plan(nullptr, 3);
    auto z = square_zone(&plan);
    mark_panels_current(*z);
    // The strap splits the single panel, so the old panel is reset and the new one starts out of
    // date: both flags are false.
    z->ajouter_couture(seam_across(*z, 1.0f, t_TypeCouture::H_Sangle));
    EXPECT_EQ(panel_count(*z), 2);
    EXPECT_EQ(dart_count(*z), 1);
    EXPECT_EQ(panel_flags(*z), (std::vector<bool>{false, false}));
    // While a strap is there, any seam brings a panel.
    z->ajouter_couture(seam_across(*z, -1.0f));
    EXPECT_EQ(panel_count(*z), 3);
    EXPECT_EQ(dart_count(*z), 2);
    // Index 1 is the plain seam. The strap at index 0 stays, so seams still bound panels and this
    // one takes its panel along.
    z->retirer_couture(1, true);
    EXPECT_EQ(panel_count(*z), 2);

    // The strap's removal leaves no strap, yet its panel goes.
    mark_panels_current(*z);
    z->retirer_couture(0, true);
    // With the strap gone the zone is already back to delimitation 2, under which a seam brings no
    // panel. The removal still has to drop the panel and dart the strap had brought, or they would
    // outlive it.
    EXPECT_EQ(z->GetTypeDelimitationPanneau(), 2);
    EXPECT_EQ(panel_count(*z), 1);
    EXPECT_EQ(dart_count(*z), 0);
    EXPECT_EQ(panel_flags(*z), (std::vector<bool>{false}));

    // Without a strap a seam brings nothing.
    z->ajouter_couture(seam_across(*z, 0.0f));
    EXPECT_EQ(panel_count(*z), 1);
    EXPECT_EQ(dart_count(*z), 0);
}

TEST(ArbreZonesCoutures, DetailsPlanAndZonesWithoutPlanKeepOnePanel) {
    t_plan_de_coupe details(nullptr, 7);
    // The cast gives both entries of the braced list the same type, without which the loop's list
    // could not be deduced.
    for (t_plan_de_coupe* plan : {&details, static_cast<t_plan_de_coupe*>(nullptr)}) {
        auto z = square_zone(plan);
        z->ajouter_couture(seam_across(*z, 0.0f));
        EXPECT_EQ(panel_count(*z), 1);
        EXPECT_EQ(dart_count(*z), 0);
        z->retirer_couture(0, true);
        EXPECT_EQ(panel_count(*z), 1);
    }
}

// Random additions and removals keep the per-panel lists in step with the panel count.
TEST(ArbreZonesCoutures, ListsStayInStepThroughRandomChanges) {
    // The fixed seed makes the sequence of edits repeat from run to run; the six combinations draw
    // on one generator in turn.
    std::mt19937 random(20240503);
    for (int32_t kind : {0, 1, 2})
        for (bool pairs : {false, true}) {
            SCOPED_TRACE(std::to_string(kind) + (pairs ? " pairs" : " single"));
            t_plan_de_coupe plan(nullptr, kind);
            auto z = square_zone(&plan);
            if (pairs)
                use_seam_pairs(*z);
            for (int step = 0; step < 60; ++step) {
                const int32_t n = z->NbCoutures();
                // Below 2 seams a seam is added and at 8 one is removed; between them a draw
                // decides. The count therefore crosses odd and even values many times, which
                // matters for the pairs.
                if (n < 2 || (n < 8 && random() % 2 == 0)) {
                    // The height runs from -1.8 to just under 1.8, and new seams are not sorted by
                    // it: only the order in the list counts here.
                    const float y = -1.8f + 3.6f * float(random() % 1000) / 1000.0f;
                    z->ajouter_couture(seam_across(*z, y));
                } else {
                    // This branch is reached with at least 2 seams, so the modulo never divides by
                    // zero and the index is in range.
                    z->retirer_couture(static_cast<int32_t>(random() % static_cast<uint32_t>(n)), true);
                }
                // Compares the length of the lists with the count the zone derives from its seams;
                // the step is printed so that a failure can be located.
                ASSERT_EQ(panel_count(*z), z->GetNbPanneaux()) << "step " << step;
                ASSERT_EQ(dart_count(*z), pairs ? 0 : z->NbCoutures()) << "step " << step;
            }
        }
}

// ---------------------------------------------------------------------------------------------
// Internal patches
// ---------------------------------------------------------------------------------------------

TEST(ArbreZonesCoutures, APatchSeamComesWithItsEntriesAndOneRecord) {
    auto z = square_zone(nullptr);
    EXPECT_EQ(z->ajouter_couture_patchInterne(seam_across(*z, -1.0f)), 0);
    EXPECT_EQ(z->ajouter_couture_patchInterne(seam_across(*z, 1.0f)), 1);
    EXPECT_EQ(z->NbPatchesInternes(), 2);
    // Patch seams are held apart from the ordinary seams, so the zone still has its one panel.
    EXPECT_EQ(panel_count(*z), 1);
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(z->f_contoursEtCoinsPatchesInternes_ok->GET_valeur(i)->GetCount(), 1);
        EXPECT_FALSE(z->f_contoursEtCoinsPatchesInternes_ok->Get_boolean(i, 0));
        EXPECT_EQ(z->f_contoursPatchesInternes->get_element(i)->GetCount(), 1);
        EXPECT_EQ(z->f_coinsPatchesInternes3D->get_element(i)->GetCount(), 1);
        EXPECT_EQ(z->f_indicesPositionsCoutureSurPatchInterne->Items(i)->GetCount(), 1);
        // The one support entry starts at -1, which is no panel index.
        EXPECT_EQ(z->f_indicesPanneauxSupport->get_liste(i)->get_valeur(0), -1);
        EXPECT_EQ(z->f_liste_nbInfosPatch_par_CoutPatchInterne->get_valeur(i), 1);
    }
    EXPECT_EQ(z->Getliste_infosPatchesInternes().GetCount(), 2);
    // Without the panel code each patch seam has the one contour entry it came with.
    EXPECT_EQ(z->NbPatchesInternesInduits(), 2);
}

TEST(ArbreZonesCoutures, InducedPatchesCountTheSubPatchesOfEachPatchSeam) {
    auto z = square_zone(nullptr);
    auto one = seam_across(*z, -1.0f);
    auto three = seam_across(*z, 1.0f);
    // The table is keyed by the seam's address and not by its index, because indices shift once
    // the first patch seam is removed.
    const std::vector<std::pair<const t_couture*, int32_t>> subPatches = {{one.get(), 1}, {three.get(), 3}};
    // The panel code computes the sub-patch contours of a patch seam when asked for their count.
    ZonePanelOperations panels;
    // Stands in for the panel code: it grows the contour list to the tabulated size and returns
    // the count. Asking again adds nothing. The lookup result is used directly, so each patch seam
    // of the zone must appear in the table.
    panels.get_NbContourPatchInterne = [&](t_arbre_zones& p_zone, int32_t p_indice) {
        const t_couture* seam = p_zone.get_PatchInterne(p_indice);
        const auto found = std::find_if(subPatches.begin(), subPatches.end(),
                                        [seam](const auto& p_entry) { return p_entry.first == seam; });
        t_liste_polygone_2d& contours = *p_zone.f_contoursPatchesInternes->get_element(p_indice);
        while (contours.GetCount() < found->second)
            contours.Ajouter(std::make_unique<t_polygone_2d>());
        return contours.GetCount();
    };
    test::ScopedZoneOperations ops(panels);
    z->ajouter_couture_patchInterne(std::move(one));
    z->ajouter_couture_patchInterne(std::move(three));
    // One record per induced patch: the second patch seam's sub-patches get theirs.
    t_listeInfoPanneau& records = z->Getliste_infosPatchesInternes();
    // Each seam came with one record, at 0 and 1. Induced patches are numbered seam by seam, so
    // the second seam's other two sub-patches own records 2 and 3.
    records.set_InfoPanneau(2, std::make_unique<t_infoPanneau>());
    records.set_InfoPanneau(3, std::make_unique<t_infoPanneau>());
    const std::vector<t_infoPanneau*> secondSeamRecords = {
        records.get_InfoPanneau(1), records.get_InfoPanneau(2), records.get_InfoPanneau(3)};

    EXPECT_EQ(z->NbPatchesInternesInduits(), 4);
    const struct {
        int32_t induced, seam, sub;
    } cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 1, 1}, {3, 1, 2}, {4, -1, -1}, {-1, -1, -1}};
    for (const auto& c : cases) {
        // Starting from 99 shows that the call writes both outputs even for an index out of range.
        int32_t seam = 99;
        int32_t sub = 99;
        z->IndicesCorrespondantPatchInterneInduit(c.induced, seam, sub);
        EXPECT_EQ(seam, c.seam) << c.induced;
        EXPECT_EQ(sub, c.sub) << c.induced;
        // The reverse lookup must return the same number; it is tried just for the indices that
        // have a seam.
        if (c.seam >= 0) {
            EXPECT_EQ(z->Get_IndicePatchInterneInduit_With_IndiceCoutPatch_IndiceSousPatch(c.seam, c.sub),
                      c.induced);
        }
    }

    // Seam 0 has one sub-patch, so one record goes and the second seam's three records move down
    // from 1..3 to 0..2.
    z->retirer_couture_patchInterne(0);
    EXPECT_EQ(z->NbPatchesInternes(), 1);
    EXPECT_EQ(z->f_contoursPatchesInternes->GetCount(), 1);
    EXPECT_EQ(z->f_contoursPatchesInternes->get_element(0)->GetCount(), 3);
    EXPECT_EQ(z->f_indicesPanneauxSupport->GetCount(), 1);
    EXPECT_EQ(z->f_liste_nbInfosPatch_par_CoutPatchInterne->GetCount(), 1);
    ASSERT_EQ(records.GetCount(), 3);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(records.get_InfoPanneau(i), secondSeamRecords[static_cast<size_t>(i)]);

    // Its three sub-patches take their three records with it.
    z->retirer_couture_patchInterne(0);
    EXPECT_EQ(records.GetCount(), 0);
    // Removing from an empty list changes nothing.
    z->retirer_couture_patchInterne(0);
    EXPECT_EQ(z->NbPatchesInternes(), 0);
}

TEST(ArbreZonesCoutures, PairedSeamsAndStringSailCurves) {
    auto z = square_zone(nullptr);
    // The list of paired seams is empty, so all three indices are out of range and must be
    // ignored.
    for (int32_t i : {-1, 0, 3})
        z->retirer_couture3DL(i);
    EXPECT_EQ(z->f_coutures3DL->GetCount(), 0);
    // These curves have a list and an index sequence of their own; they add neither to the seam
    // count nor to the panels.
    EXPECT_EQ(z->ajouter_courbeStringSail(seam_across(*z, 0.0f)), 0);
    EXPECT_EQ(z->ajouter_courbeStringSail(seam_across(*z, 1.0f)), 1);
    EXPECT_EQ(z->NbCourbeStringSail(), 2);
    EXPECT_EQ(z->NbCoutures(), 0);
    EXPECT_EQ(panel_count(*z), 1);
}

// ---------------------------------------------------------------------------------------------
// Contour modifications of a battens plan
// ---------------------------------------------------------------------------------------------

std::vector<int32_t> modif_tags(const t_arbre_zones& z) {
    // The mode serves as a label here: a split copies it to both halves, so a repeated number
    // shows which stretch was cut.
    std::vector<int32_t> tags;
    for (int32_t i = 0; i < z.f_coutures_modifs_contour->GetCount(); ++i)
        tags.push_back(z.f_coutures_modifs_contour->get_element(i)->GetModeModifContour());
    return tags;
}

// Numbers the modifications consecutively, wiping the repeats left by earlier splits so that the
// next ones stand out.
void tag_modifs(t_arbre_zones& z, int32_t p_first) {
    for (int32_t i = 0; i < z.f_coutures_modifs_contour->GetCount(); ++i)
        z.f_coutures_modifs_contour->get_element(i)->SetModeModifContour(p_first + i);
}

TEST(ArbreZonesCoutures, FullBattensSplitTheStretchesTheirEndsFallIn) {
    t_plan_de_coupe plan(nullptr, 1);
    auto z = square_zone(&plan);
    tag_modifs(*z, 10);

    // Batten A's start splits the stretch from corner 1 to corner 2; its end lies past the last
    // corner, so its modification is appended.
    auto a = seam_across(*z, -1.0f, t_TypeCouture::H_FullBatten);
    t_couture* battenA = a.get();
    z->ajouter_couture(std::move(a));
    // Four entries become six: 11 is split by the start, and the appended entry is a copy of the
    // last one, 13.
    EXPECT_EQ(modif_tags(*z), (std::vector<int32_t>{10, 11, 11, 12, 13, 13}));

    // Batten B's ends fall after A's start and before A's end.
    tag_modifs(*z, 20);
    z->ajouter_couture(seam_across(*z, 1.0f, t_TypeCouture::H_FullBatten));
    // B's start splits 22, the stretch after A's start, and its end splits 24, the one before A's
    // end. Six entries become eight.
    EXPECT_EQ(modif_tags(*z), (std::vector<int32_t>{20, 21, 22, 22, 23, 24, 24, 25}));
    EXPECT_EQ(panel_count(*z), 3);

    // A's two modifications go with it, even when its nodes are out of date.
    z->f_ListeNoeudPourModifContour_ok = false;
    z->retirer_couture(battenA, true);
    // Gone are one of the two 22s, next to A's start, and the 25 that was appended for A's end.
    // B's split of 24 is untouched.
    EXPECT_EQ(modif_tags(*z), (std::vector<int32_t>{20, 21, 22, 23, 24, 24}));
    // The removal leaves the nodes marked out of date, so they still have to be computed again
    // before use.
    EXPECT_FALSE(z->f_ListeNoeudPourModifContour_ok);
}

// A batten kept out of the contour modifications has no node on the outline.
std::unique_ptr<t_couture> batten_without_nodes(t_arbre_zones& p_zone) {
    auto batten = seam_across(p_zone, 0.0f, t_TypeCouture::H_Batten);
    batten->SetLatteSansModifContour(true);
    return batten;
}

TEST(ArbreZonesCoutures, BattensWithoutNodesWorkAtTheEnd) {
    t_plan_de_coupe plan(nullptr, 1);
    auto z = square_zone(&plan);
    tag_modifs(*z, 10);
    z->ajouter_couture(batten_without_nodes(*z));
    // With no node to locate a stretch, both new entries are appended as copies of the last one,
    // 13.
    EXPECT_EQ(modif_tags(*z), (std::vector<int32_t>{10, 11, 12, 13, 13, 13}));
    z->retirer_couture(0, true);
    // The removal takes the last two entries, undoing exactly what the addition appended.
    EXPECT_EQ(modif_tags(*z), (std::vector<int32_t>{10, 11, 12, 13}));

    // An emptied zone starts again from two parabolic modifications.
    z->f_coutures_modifs_contour->vider();
    z->ajouter_couture(batten_without_nodes(*z));
    // There is no last entry to copy from, so two fresh ones are made.
    ASSERT_EQ(z->f_coutures_modifs_contour->GetCount(), 2);
    for (int32_t i = 0; i < 2; ++i)
        EXPECT_EQ(z->f_coutures_modifs_contour->get_element(i)->Getcourbe().GetType_courbe(),
                  t_type_courbe::parabolik);
    // Removing with no modification left removes what there is.
    z->f_coutures_modifs_contour->vider();
    // The seam is still there but its two modifications are not, so the removal must cope with a
    // list shorter than it expects.
    z->retirer_couture(0, true);
    EXPECT_EQ(z->f_coutures_modifs_contour->GetCount(), 0);
}

} // namespace
} // namespace tv
