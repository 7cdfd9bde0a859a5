#include "zones/noeud_modif_contour.h"

#include "platform/exceptions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace tv {
namespace {

// Stands for the seams the nodes refer to; only their addresses matter.
t_couture* seam(int p_id) {
    static char seams[8];
    return reinterpret_cast<t_couture*>(&seams[p_id]);
}

struct Node {
    int32_t elem;
    int32_t end;
    int32_t type;
    int seam = -1;
};

t_liste_NoeudModifContour list_of(const std::vector<Node>& p_nodes) {
    t_liste_NoeudModifContour l;
    for (int32_t at = 0; at < static_cast<int32_t>(p_nodes.size()); ++at) {
        const Node& n = p_nodes[static_cast<size_t>(at)];
        l.AjouterNoeudModifContour(at, n.elem, n.end, n.type, {float(at), 0}, {float(at), 1},
                                   n.seam >= 0 ? seam(n.seam) : nullptr, 1.5707964f, 0.0f, 0.0f);
    }
    return l;
}

const Node kCorner0{0, -1, 1};
const Node kCorner1{1, -1, 1};
const Node kCorner2{2, -1, 1};

TEST(NoeudModifContour, DifferencesAreThePositionsBeforeTheNewNodes) {
    const t_liste_NoeudModifContour reference = list_of({kCorner0, {0, 0, 0, 1}, kCorner1, kCorner2});
    const struct {
        const char* name;
        std::vector<Node> now;
        int32_t i0, i1;
    } cases[] = {
        {"same nodes", {kCorner0, {0, 0, 0, 1}, kCorner1, kCorner2}, -1, -1},
        {"one before the second corner", {kCorner0, {0, 0, 0, 1}, {1, 0, 0, 2}, kCorner1, kCorner2}, 2, -1},
        {"two together", {kCorner0, {1, 0, 0, 2}, {1, 1, 0, 2}, {0, 0, 0, 1}, kCorner1, kCorner2}, 1, 1},
        {"one at the front and one later",
         {{1, 0, 0, 2}, kCorner0, {0, 0, 0, 1}, {1, 1, 0, 2}, kCorner1, kCorner2},
         0,
         2},
        // Once the reference's last node is matched the walk ends: nodes after it are not found.
        {"past the end", {kCorner0, {0, 0, 0, 1}, kCorner1, kCorner2, {1, 0, 0, 2}}, -1, -1},
        // The seam tells two ends apart, not the element index; a node that replaces one holds
        // the cursor back.
        {"another seam at the same place", {kCorner0, {0, 0, 0, 3}, kCorner1, kCorner2}, 1, 1},
    };
    for (const auto& c : cases) {
        int32_t i0 = 7;
        int32_t i1 = 7;
        list_of(c.now).findIndicesDifference(reference, i0, i1);
        EXPECT_EQ(i0, c.i0) << c.name;
        EXPECT_EQ(i1, c.i1) << c.name;
    }
    int32_t i0 = 7;
    int32_t i1 = 7;
    list_of({kCorner0}).findIndicesDifference(t_liste_NoeudModifContour(), i0, i1);
    EXPECT_EQ(i0, -1);
    EXPECT_EQ(i1, -1);
}

TEST(NoeudModifContour, LookupsCopiesAndCorners) {
    t_liste_NoeudModifContour l = list_of({kCorner0, {4, 0, 0, 1}, {4, 1, 0, 1}, kCorner1});
    EXPECT_EQ(l.RetourneIndiceNoeudModifContour(4, 1, 0), 2);
    EXPECT_EQ(l.RetourneIndiceNoeudModifContour(4, 1, 1), -1);
    EXPECT_EQ(l.RetourneIndiceNoeudModifContour(1, -1, 1), 3);

    // Two corners at the same outline point.
    t_NoeudModifContour n = l.get_NoeudMC(0);
    EXPECT_FALSE(l.SameCorner(0, 3));
    n.indicePointAv = 3;
    l.set_NoeudMC(0, n);
    EXPECT_TRUE(l.SameCorner(0, 3));
    EXPECT_FALSE(l.SameCorner(0, 2));

    // An index past the end appends; the list keeps its own copies.
    l.set_NoeudMC(10, n);
    EXPECT_EQ(l.GetCount(), 5);
    n.indicePointAv = 99;
    EXPECT_EQ(l.get_NoeudMC(4).indicePointAv, 3);
    const t_liste_NoeudModifContour copy(l);
    l.supprimer_Noeud(0);
    EXPECT_EQ(copy.GetCount(), 5);
    EXPECT_EQ(l.GetCount(), 4);
    EXPECT_THROW(l.get_NoeudMC(4), EListError);
    EXPECT_THROW(l.supprimer_Noeud(-1), EListError);
    EXPECT_THROW(l.set_NoeudMC(-1, n), EListError);

    std::unique_ptr<t_polygone_2d> points = copy.ExportPoly2DMC();
    ASSERT_EQ(points->GetCount(), 5);
    EXPECT_EQ(points->get_element(1), (t_vect2{1, 0}));
    l.vider();
    EXPECT_EQ(l.GetCount(), 0);
}

} // namespace
} // namespace tv
