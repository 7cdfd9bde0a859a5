/*
 * Checks the lists of 2D and 3D polygons and the lists of such lists, above all who owns an
 * element and when one is copied. Elements go in as unique_ptr and come back as raw pointers, so
 * the tests compare addresses to tell a reused object from a new one. Slots may be null, and the
 * 2D frame, search and copy operations have to cope with that. The 3D part covers bounds and the
 * mean of the points.
 */
#include "curves/listes_polygones.h"

#include "platform/exceptions.h"
#include "support/float_matchers.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

namespace tv {
namespace {

using test::NearVec;

// Takes the points in the order given.
std::unique_ptr<t_polygone_2d> poly2(std::initializer_list<t_vect2> pts) {
    auto p = std::make_unique<t_polygone_2d>();
    for (const t_vect2& q : pts)
        p->Ajouter(q);
    return p;
}

std::unique_ptr<t_polygone_3d> poly3(std::initializer_list<t_vect3> pts) {
    auto p = std::make_unique<t_polygone_3d>();
    for (const t_vect3& q : pts)
        p->ajouter(q);
    return p;
}

TEST(ListePolygone2d, SetElementAppendsPastTheEndAndReplacesInside) {
    t_liste_polygone_2d list;
    list.Ajouter(poly2({{0, 0}}));
    list.Ajouter(poly2({{1, 0}}));
    // The address is kept so that the test can show the list stores this very object, not a copy.
    // Index 5 is past the two elements, so it lands at index 2.
    t_polygone_2d* appended = poly2({{5, 5}}).release();
    list.set_element(5, std::unique_ptr<t_polygone_2d>(appended));
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.get_element(2), appended);
    list.set_element(0, poly2({{7, 7}}));
    EXPECT_THAT(list.get_element(0)->get_element(0), NearVec(t_vect2{7, 7}, 0));
    EXPECT_THROW(list.get_element(3), EListError);
    EXPECT_THROW(list.supprimer(-1), EListError);
}

TEST(ListePolygone2d, NilSlotsAreRemovedAndSkipped) {
    t_liste_polygone_2d list;
    list.Ajouter(nullptr);
    // A null slot adds nothing to the frame, so the width is 0, and the search for the leftmost
    // polygon finds none and returns -1.
    EXPECT_EQ(list.cadre().largeur, 0.0f);
    float x = 3.0f;
    EXPECT_EQ(list.RetournePolyPlusAGauche(x), -1);
    list.supprimer(0);
    EXPECT_EQ(list.GetCount(), 0);
    const t_cadre empty = list.cadre();
    EXPECT_EQ(empty.minX, 0.0f);
    EXPECT_EQ(empty.MaxY, 0.0f);
}

TEST(ListePolygone2d, RemovalsWithoutFreeingHandTheElementBack) {
    t_liste_polygone_2d list;
    list.Ajouter(poly2({{0, 0}}));
    list.Ajouter(poly2({{1, 0}}));
    t_polygone_2d* second = list.get_element(1);
    const t_polygone_2d stranger;
    // A polygon that is not in the list gives null and leaves the count alone.
    EXPECT_EQ(list.RetirerElementSansDetruire(&stranger), nullptr);
    EXPECT_EQ(list.GetCount(), 2);
    // Ownership passes to the caller, so the polygon outlives its removal from the list.
    std::unique_ptr<t_polygone_2d> taken = list.RetirerElementSansDetruire(second);
    EXPECT_EQ(taken.get(), second);
    EXPECT_EQ(list.GetCount(), 1);
    std::vector<std::unique_ptr<t_polygone_2d>> all = list.viderSansDetruire();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_THAT(all[0]->get_element(0), NearVec(t_vect2{0, 0}, 0));
}

TEST(ListePolygone2d, CopyFromReusesObjectsAndFillsNilSlots) {
    t_liste_polygone_2d source;
    source.Ajouter(poly2({{1, 1}, {2, 2}}));
    source.Ajouter(nullptr);

    t_liste_polygone_2d target;
    for (int i = 0; i < 4; ++i)
        target.Ajouter(poly2({{9, 9}}));
    t_polygone_2d* first = target.get_element(0);
    t_polygone_2d* second = target.get_element(1);
    // Four slots shrink to two. The polygons already in slots 0 and 1 are refilled in place, so
    // pointers to them stay valid.
    target.CopyFrom(source);
    ASSERT_EQ(target.GetCount(), 2);
    EXPECT_EQ(target.get_element(0), first);
    EXPECT_EQ(target.get_element(1), second);
    EXPECT_EQ(first->GetCount(), 2);
    EXPECT_EQ(second->GetCount(), 0); // a nil source slot gives an empty polygon

    t_liste_polygone_2d grown;
    grown.Ajouter(nullptr);
    // Where the target has a null slot or no slot at all, a new polygon is made; the source's own
    // object is not shared.
    grown.CopyFrom(source);
    ASSERT_EQ(grown.GetCount(), 2);
    ASSERT_NE(grown.get_element(0), nullptr);
    EXPECT_THAT(grown.get_element(0)->get_element(1), NearVec(t_vect2{2, 2}, 0));
    EXPECT_NE(grown.get_element(0), source.get_element(0));
}

TEST(ListePolygone2d, CopiesAreIndependentOfTheSource) {
    t_liste_polygone_2d source;
    source.Ajouter(poly2({{1, 1}}));
    t_liste_polygone_2d target;
    target.Ajouter(poly2({{5, 5}}));
    // Replaces the old polygon instead of adding to it, and copies the points, so the edit below
    // does not reach the source.
    target.transfererFrom(source);
    ASSERT_EQ(target.GetCount(), 1);
    target.get_element(0)->set_element(0, {3, 3});
    EXPECT_THAT(source.get_element(0)->get_element(0), NearVec(t_vect2{1, 1}, 0));

    auto copy = t_liste_polygone_2d::copie(source);
    EXPECT_NE(copy->get_element(0), source.get_element(0));

    t_liste_liste_polygone_2d lists;
    lists.ajouter(t_liste_polygone_2d::copie(source));
    auto deep = t_liste_liste_polygone_2d::copie(lists);
    EXPECT_NE(deep->get_poly(0, 0), lists.get_poly(0, 0));
    // Index 3 is past the end of the inner list, so its count goes from 1 to 2.
    lists.set_poly(0, 3, poly2({{8, 8}}));
    EXPECT_EQ(lists.get_element(0)->GetCount(), 2);
}

TEST(ListePolygone2d, FrameLeftmostPolygonAndScale) {
    t_liste_polygone_2d list;
    list.Ajouter(poly2({{0, 0}, {2, 1}}));
    list.Ajouter(nullptr);
    list.Ajouter(poly2({{-3, 4}, {1, 5}}));
    const t_cadre frame = list.cadre();
    EXPECT_EQ(frame.minX, -3.0f);
    EXPECT_EQ(frame.MaxX, 2.0f);
    EXPECT_EQ(frame.minY, 0.0f);
    EXPECT_EQ(frame.MaxY, 5.0f);
    // The width is MaxX - minX = 2 - (-3) = 5, with the two limits coming from different polygons.
    EXPECT_EQ(frame.largeur, 5.0f);

    // x is both the limit to beat and the result. No polygon reaches left of -1000, so the call
    // returns -1 and leaves x alone. From 100 it finds -3 at index 2, a position that counts the
    // null slot.
    float x = -1000.0f;
    EXPECT_EQ(list.RetournePolyPlusAGauche(x), -1);
    EXPECT_EQ(x, -1000.0f);
    x = 100.0f;
    EXPECT_EQ(list.RetournePolyPlusAGauche(x), 2);
    EXPECT_EQ(x, -3.0f);

    list.Scale({2.0f, -1.0f});
    EXPECT_THAT(list.get_element(2)->get_element(0), NearVec(t_vect2{-6, -4}, 0));
    EXPECT_EQ(list.cadre().minX, -6.0f); // the polygons' own frames were dropped
}

TEST(ListePolygone3d, FrameAndPointBarycentre) {
    t_liste_polygone_3d list;
    t_vect3 lo{};
    t_vect3 hi{};
    // With no points the frame stays inverted, its low corner above its high one, so callers can't
    // take it for a real box.
    list.GetCadre(lo, hi);
    EXPECT_THAT(lo, NearVec(t_vect3{1e10f, 1e10f, 1e10f}, 0));
    EXPECT_THAT(hi, NearVec(t_vect3{-1e10f, -1e10f, -1e10f}, 0));
    EXPECT_THAT(list.GetBaryPoints(), NearVec(t_vect3{0, 0, 0}, 0));

    list.ajouter(poly3({{3, 0, 0}}));
    list.ajouter(poly3({{-1, -1, 0}, {1, 1, 0}, {0, 0, 0}}));
    list.ajouter(poly3({}));
    // The mean runs over points, not polygons: (3 - 1 + 1 + 0) / 4 = 0.75. Averaging the two
    // polygon means would give 1.5. The empty polygon adds nothing to the divisor.
    EXPECT_THAT(list.GetBaryPoints(), NearVec(t_vect3{0.75f, 0, 0}, 1e-6));
    list.GetCadre(lo, hi);
    EXPECT_THAT(lo, NearVec(t_vect3{-1, -1, 0}, 0));
    EXPECT_THAT(hi, NearVec(t_vect3{3, 1, 0}, 0));

    t_liste_polygone_3d copy;
    copy.transfererFrom(list);
    EXPECT_EQ(copy.GetCount(), 3);
    EXPECT_NE(copy.get_element(0), list.get_element(0));

    t_liste_liste_polygone_3d lists;
    lists.ajouter(t_liste_polygone_3d::copie(list));
    // Index 0 exists, so the polygon is replaced and the count stays at 3.
    lists.set_poly(0, 0, poly3({{7, 7, 7}}));
    EXPECT_THAT(lists.get_poly(0, 0)->get_element(0), NearVec(t_vect3{7, 7, 7}, 0));
    EXPECT_EQ(lists.get_element(0)->GetCount(), 3);
}

} // namespace
} // namespace tv
