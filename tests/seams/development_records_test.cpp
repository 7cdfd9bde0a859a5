/*
 * Checks the record lists used in development: when a setter overwrites or appends, which bad
 * indices raise, and who owns an entry. Lists of plain records hold copies, so changing the source
 * or a copied list must not show in the original. Lists of lists take ownership of what is moved
 * into them, and their copies duplicate the inner lists. The tests therefore compare contents for
 * equality and addresses for identity.
 */
#include "seams/development_records.h"

#include "platform/exceptions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace tv {
namespace {

// The start index is derived from the value, 3 giving 30, so that comparing whole records checks
// more than one field.
t_recouvrement overlap(float p_valeur) {
    t_recouvrement record;
    record.Valeur = p_valeur;
    record.indiceDebut = static_cast<int32_t>(p_valeur * 10);
    return record;
}

TEST(RecordLists, SettersOverwriteValidIndicesAndAppendOtherwise) {
    struct Case {
        int32_t index;
        int32_t count;
        float first;
        float last;
    };
    // The list holds 1, 2 before each set of 9.
    const Case cases[] = {{-1, 3, 1, 9}, {2, 3, 1, 9}, {0, 2, 9, 2}, {1, 2, 1, 9}};
    // With two entries, -1 and 2 are both outside the list, so the 9 is appended and the count
    // becomes 3. Index 0 gives 9, 2 and index 1 gives 1, 9, with the count unchanged.
    for (const Case& c : cases) {
        t_liste_recouvrement list;
        list.ajouter(overlap(1));
        list.ajouter(overlap(2));
        list.set_recouvrement(c.index, overlap(9));
        EXPECT_EQ(list.GetCount(), c.count) << c.index;
        EXPECT_EQ(list.get_recouvrement(0).Valeur, c.first) << c.index;
        EXPECT_EQ(list.get_recouvrement(list.GetCount() - 1).Valeur, c.last) << c.index;
    }
}

TEST(RecordLists, EntriesArePrivateCopiesAndIndexErrorsRaise) {
    t_liste_postModifPanneau list;
    t_postModifPanneau record;
    record.action = 4;
    list.set_element(-1, record);
    // Changing the source after it was stored must leave the stored action at 4.
    record.action = 7;
    EXPECT_EQ(list.get_element(0).action, 4);

    t_liste_postModifPanneau copy(list);
    copy.set_element(0, record);
    EXPECT_EQ(list.get_element(0).action, 4);
    EXPECT_EQ(copy.get_element(0).action, 7);

    EXPECT_THROW(list.get_element(1), EListError);
    EXPECT_THROW(list.get_element(-1), EListError);
    EXPECT_THROW(list.supprimer(3), EListError);
    list.supprimer(0);
    EXPECT_EQ(list.GetCount(), 0);

    t_liste_info_coutures infos;
    t_info_coutures info;
    info.RecouCouture2 = 0.02f;
    // An index past the end leaves no gap: on an empty list, 5 stores the record at position 0.
    infos.set_element(5, info);
    EXPECT_EQ(infos.get_element(0), info);
}

TEST(RecordLists, DevelopedContourInsertsBeforeAPosition) {
    t_ContourDeveloppe contour;
    contour.Ajoute(4, 0, {1, 2, 3}, {1, 2}, {5, 6});
    contour.Ajoute(6, 1, {0, 0, 0}, {0, 0}, {0, 0});
    // Inserting at 1 turns 4, 6 into 4, 5, 6. The next call uses 3, which equals the count by
    // then, and so adds 7 at the end.
    contour.Insere(1, 5, 2, {0, 0, 1}, {0, 0}, {0, 0});
    contour.Insere(3, 7, 2, {0, 0, 2}, {0, 0}, {0, 0});
    ASSERT_EQ(contour.GetCount(), 4);
    const int32_t expected[] = {4, 5, 6, 7};
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(contour.get_PtContour(i).indice, expected[i]);
    EXPECT_EQ(contour.get_PtContour(0), (t_PtContour{4, 0, {1, 2, 3}, {1, 2}, {5, 6}}));
    // With four points, position 6 lies beyond the end and raises, unlike the setters above, which
    // append.
    EXPECT_THROW(contour.Insere(6, 0, 0, {}, {}, {}), EListError);
    contour.vider();
    EXPECT_EQ(contour.GetCount(), 0);
}

TEST(ListsOfLists, OverlapListReplacedInPlaceIsFreedAndAppendsOtherwise) {
    t_liste_liste_recouvrement lists;
    lists.set_liste(-1, std::make_unique<t_liste_recouvrement>());
    // The list holds one entry at this point, so index 1 is just past the end and appends too.
    lists.set_liste(1, std::make_unique<t_liste_recouvrement>());
    ASSERT_EQ(lists.GetCount(), 2);
    auto replacement = std::make_unique<t_liste_recouvrement>();
    replacement->ajouter(overlap(3));
    // The address is noted before the move empties the pointer, so that the stored list can be
    // recognised afterwards.
    t_liste_recouvrement* kept = replacement.get();
    lists.set_liste(0, std::move(replacement));
    EXPECT_EQ(lists.GetCount(), 2);
    EXPECT_EQ(lists.get_liste(0), kept);

    t_liste_liste_recouvrement copy(lists);
    EXPECT_NE(copy.get_liste(0), kept);
    EXPECT_EQ(copy.get_liste(0)->get_recouvrement(0), overlap(3));
    EXPECT_THROW(lists.get_liste(2), EListError);
}

TEST(ListsOfLists, PostModificationListReplacedInPlaceIsHandedBack) {
    t_liste_liste_postModifPanneau lists;
    auto first = std::make_unique<t_liste_postModifPanneau>();
    t_liste_postModifPanneau* former = first.get();
    // Nothing stood at index 0, so the list is appended and there is no former one to return.
    EXPECT_EQ(lists.set_element(0, std::move(first)), nullptr);
    auto second = std::make_unique<t_liste_postModifPanneau>();
    t_liste_postModifPanneau* current = second.get();
    // The returned pointer now owns the former list, which keeps it alive for the address
    // comparison.
    std::unique_ptr<t_liste_postModifPanneau> back = lists.set_element(0, std::move(second));
    EXPECT_EQ(back.get(), former);
    EXPECT_EQ(lists.get_element(0), current);
    EXPECT_EQ(lists.GetCount(), 1);
}

TEST(SeamToSeamPlus, CopyHasEqualPointsAndItsOwnStrip) {
    t_info_seamToSeamPlus link;
    // A new link already has a strip, an empty one, so points can be added without creating it.
    EXPECT_EQ(link.PolyAPlat->GetCount(), 0);
    link.IndiceMaille1Ref = 12;
    link.TypeNoeudMaille0Ext = 1;
    link.PolyAPlat->Ajouter({0, 0});
    link.PolyAPlat->Ajouter({2, 1});

    t_liste_info_seamToSeamPlus links;
    links.Ajouter(t_info_seamToSeamPlus::copie(link));
    t_liste_info_seamToSeamPlus copy(links);
    const t_info_seamToSeamPlus& copied = *copy.get_element(0);
    EXPECT_EQ(copied.IndiceMaille1Ref, 12);
    EXPECT_EQ(copied.TypeNoeudMaille0Ext, 1);
    EXPECT_EQ(copied.PolyAPlat->Elements(), link.PolyAPlat->Elements());
    EXPECT_NE(copied.PolyAPlat.get(), links.get_element(0)->PolyAPlat.get());
    // Growing the source strip to three points must leave the copied one at two.
    links.get_element(0)->PolyAPlat->Ajouter({5, 5});
    EXPECT_EQ(copied.PolyAPlat->GetCount(), 2);
}

} // namespace
} // namespace tv
