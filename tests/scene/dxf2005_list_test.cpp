/*
 * Checks how meshes are turned into drawing entities and how repeated points in such an entity are
 * merged. CompleterListeElementDXF2005 takes the caller's frame and adds polylines, then facets,
 * to a t_blocDxf2005, either from a mesh directly or through the scene that contains it. The block
 * gathers results across calls, so a test that reuses it has to empty it first. supprimerDoublons
 * works later, on a single entity, and has to keep the point list and the facet indices in step.
 */
#include "flat_panels/records/dxf2005.h"
#include "foundation/mat44.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire_3d.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tv {
namespace {

// Two triangles sharing the edge 1-2, rows of (normal, node) pairs, and a polyline of two nodes.
std::unique_ptr<t_3dFilaire> two_triangles() {
    auto fil = std::make_unique<t_3dFilaire>();
    fil->Setidentificateur("PANEL");
    fil->Setcouleur({10, 20, 30});
    // Nodes are numbered from 0 in the order they are added, and the index arrays below rely on
    // it.
    for (const t_vect3& P : std::vector<t_vect3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}})
        fil->Allouer_Noeud(P);
    // Read in pairs, the normal index is 0 throughout and the nodes are 0, 1, 2. The second array
    // gives nodes 1, 3, 2.
    const int32_t t1[6] = {0, 0, 0, 1, 0, 2};
    const int32_t t2[6] = {0, 1, 0, 3, 0, 2};
    fil->Allouer_facette(t1);
    fil->Allouer_facette(t2);
    const int32_t line[2] = {0, 3};
    fil->Allouer_maille(line);
    return fil;
}

// Needs an entity with facets: on a polyline entity f_listeFacette is null and must not be
// dereferenced.
t_facette facet(const t_elementDxf2005& p_e, int32_t i) {
    t_facette f;
    p_e.f_listeFacette->get_element(i, f);
    return f;
}

TEST(Dxf2005List, MeshGivesItsPolylinesThenOneFacetEntityWithSharedPoints) {
    auto fil = two_triangles();
    fil->Setposition(mat44_translation({0, 0, 5}));
    t_blocDxf2005 bloc;
    fil->CompleterListeElementDXF2005(mat44_translation({1, 0, 0}), bloc, true, true);
    ASSERT_EQ(bloc.GetCount(), 2);
    const t_elementDxf2005& line = *bloc.get_elementDxf2005(0);
    EXPECT_EQ(line.f_fonction, t_fonction2005::F_POLYLINE2005);
    EXPECT_EQ(line.f_identificateur, "PANEL");
    EXPECT_EQ(line.f_layer, "0");
    EXPECT_EQ(line.f_color, (t_coulRGB{10, 20, 30}));
    ASSERT_EQ(line.f_listePoint->GetCount(), 2);
    // The second point of the polyline is node 3, at (1,1,0). The mesh's own placement lifts it by
    // 5 and the caller's frame moves it by 1 in x, giving (2,1,5).
    EXPECT_EQ(line.f_listePoint->Items(1), (t_vect3{2, 1, 5}));
    EXPECT_EQ(line.f_listeFacette, nullptr);

    const t_elementDxf2005& mesh = *bloc.get_elementDxf2005(1);
    ASSERT_EQ(mesh.f_listePoint->GetCount(), 4);
    EXPECT_EQ(mesh.f_listePoint->Items(3), (t_vect3{2, 1, 5}));
    // Two triangles give four facets, each followed by the same corners in reverse order. A fourth
    // index of -1 marks a triangle.
    ASSERT_EQ(mesh.f_listeFacette->GetCount(), 4);
    EXPECT_EQ(facet(mesh, 0), (t_facette{0, 1, 2, -1}));
    EXPECT_EQ(facet(mesh, 1), (t_facette{2, 1, 0, -1}));
    EXPECT_EQ(facet(mesh, 2), (t_facette{1, 3, 2, -1}));
    EXPECT_EQ(facet(mesh, 3), (t_facette{2, 3, 1, -1}));
}

TEST(Dxf2005List, HiddenOrUndrawnElementsAddNothing) {
    t_elt3d_complexe scene;
    // Ownership moves to the scene on the next line. The plain pointer stays usable as long as the
    // scene lives.
    t_3dFilaire* fil = two_triangles().release();
    scene.ajouter_element(std::unique_ptr<t_element3D>(fil));
    t_blocDxf2005 bloc;
    fil->SetaDessiner(false);
    scene.CompleterListeElementDXF2005(mat44_identity(), bloc, true, false);
    EXPECT_EQ(bloc.GetCount(), 0);
    // Hidden meshes count when not only the visible ones are asked for; a polyline not drawn is
    // left out.
    fil->GetMailles_a_dessiner().ajouter(false);
    scene.CompleterListeElementDXF2005(mat44_identity(), bloc, false, false);
    ASSERT_EQ(bloc.GetCount(), 1);
    // With false as last argument each triangle appears once, so there are two facets instead of
    // four.
    EXPECT_EQ(bloc.get_elementDxf2005(0)->f_listeFacette->GetCount(), 2);
    // The mesh entity of the previous call is still in the block and would spoil the check for
    // zero below.
    bloc.vider();
    // This is a copy of the set, so the change has no effect until it is handed back. Excluding
    // the part on the scene also silences the mesh inside it, whose own set is untouched.
    t_ensemble_a_dessiner parts = scene.Getensemble_a_dessiner();
    parts.Exclude(DrawPart::DMAILLAGE);
    scene.Setensemble_a_dessiner(parts);
    scene.CompleterListeElementDXF2005(mat44_identity(), bloc, false, false);
    EXPECT_EQ(bloc.GetCount(), 0);
}

TEST(Dxf2005List, RepeatedVerticesAreMergedAndTheirFacesRenumbered) {
    t_elementDxf2005 e;
    e.f_fonction = t_fonction2005::F_POLYLINE2005;
    e.f_listePoint = std::make_unique<t_liste_vect3>();
    // Points 2 and 4 repeat points 0 and 1, so the old indices 0, 1, 2, 3, 4 become 0, 1, 0, 2, 1.
    for (const t_vect3& P : std::vector<t_vect3>{{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}})
        e.f_listePoint->ajouter(P);
    e.f_listeFacette = std::make_unique<t_liste_facette>();
    e.f_listeFacette->ajouter({0, 1, 3, -1});
    e.f_listeFacette->ajouter({2, 3, 4, -1}); // the same triangle through the repeats
    e.f_listeFacette->ajouter({0, 2, 4, -1}); // collapses
    // Renumbered, the collapsing triangle above would be 0, 0, 1 and is dropped. This one becomes
    // 0, 0, 1, 2 and is kept although two corners coincide.
    e.f_listeFacette->ajouter({0, 2, 1, 3});  // four corners stay
    e.supprimerDoublons();
    ASSERT_EQ(e.f_listePoint->GetCount(), 3);
    EXPECT_EQ(e.f_listePoint->Items(2), (t_vect3{0, 1, 0}));
    ASSERT_EQ(e.f_listeFacette->GetCount(), 3);
    EXPECT_EQ(facet(e, 0), (t_facette{0, 1, 2, -1}));
    EXPECT_EQ(facet(e, 1), (t_facette{0, 2, 1, -1}));
    EXPECT_EQ(facet(e, 2), (t_facette{0, 0, 1, 2}));
    // Other kinds are left alone.
    t_elementDxf2005 line;
    // f_fonction is left at its default here, and that kind is not merged, so both equal points
    // remain.
    line.f_listePoint = std::make_unique<t_liste_vect3>();
    line.f_listePoint->ajouter({0, 0, 0});
    line.f_listePoint->ajouter({0, 0, 0});
    line.supprimerDoublons();
    EXPECT_EQ(line.f_listePoint->GetCount(), 2);
}

} // namespace
} // namespace tv
