/*
 * Checks how a closed flat outline is split into corners, the distances between them and the
 * pieces of outline from one corner to the next, and how the list of descriptions places an entry
 * by index. The geometry tests hand an outline to DefinirGeometrie and then read the three
 * results. An outline is closed by repeating its first point, which matters wherever a piece wraps
 * round.
 */
#include "zones/description_panneau.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace tv {
namespace {

// Needs at least one point, because the first is read again to close the outline.
t_polygone_2d ferme(std::initializer_list<t_vect2> p_points) {
    t_polygone_2d p;
    for (t_vect2 q : p_points)
        p.Ajouter(q);
    p.Ajouter(*p_points.begin());
    return p;
}

TEST(PanelDescription, ARectangleGivesItsCornersDistancesAndSides) {
    t_descriptionPanneau d;
    EXPECT_EQ(d.quantite, 1);
    d.DefinirGeometrie(ferme({{0, 0}, {3, 0}, {3, 4}, {0, 4}}));
    ASSERT_EQ(d.coins->GetCount(), 4);
    ASSERT_EQ(d.distancesCoins->GetCount(), 6);
    // Each pair of corners appears once, in the order 0-1, 0-2, 0-3, 1-2, 1-3, 2-3: sides 3 and 4,
    // diagonals 5.
    const float attendues[] = {3, 5, 4, 4, 5, 3};
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(d.distancesCoins->GET_valeur(i), attendues[i]) << i;
    ASSERT_EQ(d.rondsEntreCoins->GetCount(), 4);
    for (int32_t k = 0; k < 4; ++k) {
        const t_polygone_2d& morceau = *d.rondsEntreCoins->Items(k);
        ASSERT_EQ(morceau.GetCount(), 2);
        EXPECT_EQ(morceau.premier(), d.coins->Items(k));
        EXPECT_EQ(morceau.dernier(), d.coins->Items((k + 1) % 4));
    }
}

TEST(PanelDescription, PiecesWalkForwardOverTheClosingPoint) {
    // Corners at outline points 1, 3 and 5 of a hexagon-like outline with points on its sides.
    t_descriptionPanneau d;
    d.DefinirGeometrie(ferme({{1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 1}, {0, 0}}));
    ASSERT_EQ(d.coins->GetCount(), 3);
    ASSERT_EQ(d.rondsEntreCoins->GetCount(), 3);
    // The last piece runs from the last corner over the closing point to the first one.
    const t_polygone_2d& dernier = *d.rondsEntreCoins->Items(2);
    // Outline points 5, 6 and 1: point 6 repeats point 0, so (1, 0) must appear once and not
    // twice.
    ASSERT_EQ(dernier.GetCount(), 3);
    EXPECT_EQ(dernier.Items(0), (t_vect2{0, 0}));
    EXPECT_EQ(dernier.Items(1), (t_vect2{1, 0}));
    EXPECT_EQ(dernier.Items(2), (t_vect2{2, 0}));
}

TEST(PanelDescription, ASmoothOutlineHasNoCornerAndOnePiece) {
    t_polygone_2d ovale;
    for (int32_t i = 0; i < 64; ++i) {
        // With 64 steps the outline turns by about 11 degrees at its sharpest points, (2, 0) and
        // (-2, 0), which must not count as a corner.
        const double a = 2.0 * std::numbers::pi * i / 64.0;
        ovale.Ajouter({float(2.0 * std::cos(a)), float(std::sin(a))});
    }
    ovale.Ajouter(ovale.premier());
    t_descriptionPanneau d;
    d.DefinirGeometrie(ovale);
    EXPECT_EQ(d.coins->GetCount(), 0);
    EXPECT_EQ(d.distancesCoins->GetCount(), 0);
    ASSERT_EQ(d.rondsEntreCoins->GetCount(), 1);
    EXPECT_EQ(d.rondsEntreCoins->Items(0)->GetCount(), ovale.GetCount());
}

TEST(PanelDescription, TheListAppendsAtItsEndAndReplacesElsewhere) {
    t_ListeDescriptionsPanneaux liste;
    auto nouvelle = [](const char* p_nom) {
        auto d = std::make_unique<t_descriptionPanneau>();
        d->nomPanneau = p_nom;
        return d;
    };
    liste.set_descriptionPanneau(0, nouvelle("a"));
    // Index 5 is past the end of a one-entry list, so the entry lands at index 1 with no gap.
    liste.set_descriptionPanneau(5, nouvelle("b"));
    liste.set_descriptionPanneau(0, nouvelle("c"));
    ASSERT_EQ(liste.GetCount(), 2);
    EXPECT_EQ(liste.get_descriptionPanneau(0)->nomPanneau, "c");
    EXPECT_EQ(liste.get_descriptionPanneau(1)->nomPanneau, "b");
    liste.supprimer(0);
    ASSERT_EQ(liste.GetCount(), 1);
    EXPECT_EQ(liste.get_descriptionPanneau(0)->nomPanneau, "b");
}

} // namespace
} // namespace tv
