// The section hull: its description block, the sections it adds, its mesh with the caps made by
// the triangulator program, its anchors and its nodes in the structural model.
#include "cst_tree_lines.h"
#include "des_text.h"
#include "foundation/mat44.h"
#include "foundation/units.h"
#include "foundation/vect_math.h"
#include "listing.h"
#include "mesh_rows.h"
#include "platform/folders.h"
#include "rig/structural_elements.h"
#include "rig/structural_model.h"
#include "rig_test_elements.h"
#include "scene_objects/coque.h"
#include "scene_objects/coque_adv.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"
#include "surface/delaunay_ext.h"
#include "triangulator_beside.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using AdvLines = std::vector<std::string>;

// An anchorage of a single point: mode 0 with a count of 1 stands at PtRail1, and the fields not
// set here keep their defaults.
std::unique_ptr<t_param_ancrage_induit> adv_anchorage(const std::string& p_nom, t_vect3 p_p1) {
    auto a = std::make_unique<t_param_ancrage_induit>();
    a->nom = p_nom;
    a->modeAncrageInduit = 0;
    a->nb = 1;
    a->PtRail1 = p_p1;
    return a;
}

// The dhow has seven drawn sections of 27 points each, spread from about x = -18 to 0. The number
// of intervals is set before the hull takes the parameters over: 10 intervals add eight sections
// to the drawn ones, while 0 or 1 add none.
std::unique_ptr<t_CoqueAdv> dhow_hull(int32_t p_intervalles = 10) {
    auto p = std::make_unique<t_pCoqueAdv>();
    p->nom = "H";
    p->CreerCoqueDhowParDefaut(18, 4.2f, 1.5f, 1.972f);
    p->f_PrecisionNbSectionsInduites = p_intervalles;
    return std::make_unique<t_CoqueAdv>(std::move(p));
}

// Positions come out in list order and are not sorted here, so a comparison with them also checks
// where the added sections were inserted.
std::vector<float> positions_of(const t_listeSectionsCoque& p_liste) {
    std::vector<float> positions;
    for (const auto& s : p_liste)
        positions.push_back(s->f_posLongitudinale);
    return positions;
}

// A hull without sections still writes its "sections=" line, with nothing after the sign, and that
// empty line has to read back as no section at all.
TEST(SectionHull, DefaultBlockAndEmptySections) {
    auto p = std::make_unique<t_pCoqueAdv>();
    p->nom = "H";
    t_CoqueAdv hull(std::move(p));
    const AdvLines expected{"[CoqueAdv",
                            "nom=H",
                            "visible=1",
                            "couleur=(50,50,50,255)",
                            "position=(0,0,0)",
                            "angles=(0,0,0)",
                            "distorsion=(1,1,1)",
                            "tailleancragesinduits=" + float_to_text(double(0.01f)),
                            "sections=",
                            "description=(10)",
                            "]"};
    EXPECT_EQ(test::written(hull), expected);

    // Read back: no section, so the mesh holds the anchors alone.
    AdvLines lines = expected;
    // Index 8 is the place of "sections=", so the anchorage goes in just before it, where the
    // writer puts it too. The record stops after the second rail point: the intermediate point and
    // the traveler position may be left out.
    lines.insert(lines.begin() + 8, "ancragesinduits=(BOW,0,1,1,2,3,0,0,0)");
    t_elt3d_complexe scene;
    t_CoqueAdv& read = test::read_last<t_CoqueAdv>(lines, scene);
    EXPECT_EQ(read.GetpCoqueAdv().f_listeSectionsCoque.GetCount(), 0);
    EXPECT_EQ(read.GetMailles().GetCount(), 3); // the marker's outlines only
    EXPECT_EQ(read.GetNomAncragesInduits().GetCount(), 1);
}

TEST(SectionHull, BlockRoundTrip) {
    auto p = std::make_unique<t_pCoqueAdv>();
    p->nom = "Two";
    p->f_PrecisionNbSectionsInduites = 4;
    p->diago = 0.25f;
    p->distorsion = {1, 2, 1};
    p->Symetrique = true;
    // Each section is a row of points with two flags, smooth then neutral. The flags differ from
    // point to point, so a reader that swapped them or shifted them by one would be caught below.
    for (float pos : {-2.0f, 0.5f}) {
        auto s = std::make_unique<t_sectionCoque>();
        s->f_posLongitudinale = pos;
        s->AjouterPoint({1.5f, 0}, true, false);
        s->AjouterPoint({0, -1}, false, true);
        s->AjouterPoint({-1.5f, 0}, true, true);
        // Index 9 lies past the end of the list both times, which appends: the sections end up in
        // the order they were made, -2 then 0.5.
        p->f_listeSectionsCoque.set_section(9, std::move(s));
    }
    p->listeParamsAncragesInduits.ajouter(adv_anchorage("MastStep", {-1, -0.5f, 0}));
    t_CoqueAdv hull(std::move(p));
    const AdvLines lines = test::written(hull);
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[6], "code=Symetrique");
    EXPECT_EQ(lines[9], "ancragesinduits=(MastStep,0,1,-1,-0.5,0,0,0,0,0,0,0,0)");
    // Each group holds the point count, the position along the hull, then x, y, smooth and neutral
    // for each point. In the first group, 3 points at -2 begin with (1.5, 0), smooth and not
    // neutral.
    EXPECT_EQ(lines[10],
              "sections=(3,-2,1.5,0,1,0,0,-1,0,1,-1.5,0,1,1)(3,0.5,1.5,0,1,0,0,-1,0,1,-1.5,0,1,1)");
    EXPECT_EQ(lines[11], "description=(4)");

    t_elt3d_complexe scene;
    t_CoqueAdv& read = test::read_last<t_CoqueAdv>(lines, scene);
    const t_pCoqueAdv& r = read.GetpCoqueAdv();
    EXPECT_EQ(r.listeParamsAncragesInduits.get_param_ancrage_induit(0)->nom, "MASTSTEP");
    ASSERT_EQ(r.f_listeSectionsCoque.GetCount(), 2);
    const t_sectionCoque& s = *r.f_listeSectionsCoque.get_section(1);
    EXPECT_FLOAT_EQ(s.f_posLongitudinale, 0.5f);
    EXPECT_EQ(s.f_listePoints.Items(2), (t_vect2{-1.5f, 0}));
    EXPECT_FALSE(s.f_listePointEstLisse.GET_valeur(1));
    EXPECT_TRUE(s.f_listePointEstNeutre.GET_valeur(1));
    EXPECT_FALSE(s.f_listePointEstNeutre.GET_valeur(0));
    AdvLines again = test::written(read);
    again[9] = lines[9]; // the name is held upper-cased
    EXPECT_EQ(again, lines);

    // A group whose count runs past its points adds none beyond them; continuation lines go on.
    t_elt3d_complexe scene2;
    // The first group announces a thousand million points at position 3 but has values for one,
    // (1, 2), so the reading must be bounded by the values present and not by the count. The '/'
    // carries the list on to the next line, whose group gives two points at position 4.
    t_CoqueAdv& court = test::read_last<t_CoqueAdv>(
        {"[COQUEADV", "sections=(1000000000,3,1,2,1,1)/", "(2,4,1,1,1,0,2,2,0,0)", "]"}, scene2);
    ASSERT_EQ(court.GetpCoqueAdv().f_listeSectionsCoque.GetCount(), 2);
    EXPECT_EQ(court.GetpCoqueAdv().f_listeSectionsCoque.get_section(0)->f_listePoints.GetCount(), 1);
    EXPECT_EQ(court.GetpCoqueAdv().f_listeSectionsCoque.get_section(1)->f_listePoints.GetCount(), 2);
    // The block has no description line, so the number of intervals stays at its default.
    EXPECT_EQ(court.GetpCoqueAdv().f_PrecisionNbSectionsInduites, 10);
}

TEST(SectionHull, AddedSections) {
    const std::unique_ptr<t_CoqueAdv> hull = dhow_hull();
    test::RecordingNotifier notifier;
    // The list of added sections is empty of meaning until this call fills it; no mesh is asked
    // for in this test.
    hull->RecupererSectionsInduites();
    const std::vector<float> attendues{-18,   -16.2f, -14.4f, -13.5f, -12.6f, -10.8f, -9, -7.2f,
                                       -5.4f, -4.5f,  -3.6f,  -2.25f, -1.8f,  0.001f, 0};
    // A length of 18 in 10 intervals gives steps of 1.8: -18, -16.2, -14.4 and so on. Drawn
    // sections that fall between steps, such as -13.5 and -2.25, are merged in by position, and
    // the drawn one at -9 is not doubled by the step that lands on it. The result holds 15
    // sections, drawn and added together.
    const std::vector<float> obtenues = positions_of(hull->GetpCoqueAdv().f_listeSectionsCoqueInduites);
    ASSERT_EQ(obtenues.size(), attendues.size());
    for (size_t i = 0; i < attendues.size(); ++i)
        EXPECT_NEAR(obtenues[i], attendues[i], 1e-4) << i;
    // Index 1 is the section at -16.2, an added one. Its points are flagged smooth throughout.
    const t_sectionCoque& ajoutee = *hull->GetpCoqueAdv().f_listeSectionsCoqueInduites.get_section(1);
    for (int32_t i = 0; i < ajoutee.f_listePointEstLisse.GetCount(); ++i)
        EXPECT_TRUE(ajoutee.f_listePointEstLisse.GET_valeur(i));

    // Neither zero intervals nor a single one has a step inside the hull, so the list holds the
    // seven drawn sections alone.
    for (int32_t n : {0, 1}) {
        const std::unique_ptr<t_CoqueAdv> peu = dhow_hull(n);
        peu->RecupererSectionsInduites();
        EXPECT_EQ(peu->GetpCoqueAdv().f_listeSectionsCoqueInduites.GetCount(), 7);
    }
}

// The mean of the hull's nodes: a point inside it.
t_vect3 centre_of(t_CoqueAdv& p_hull) {
    t_vect3 somme{0, 0, 0};
    const t_liste_vect3& noeuds = p_hull.GetNoeuds();
    for (int32_t i = 0; i < noeuds.GetCount(); ++i)
        somme = vect3_add(somme, noeuds.Items(i));
    // The mesh must not be empty, since the sum is divided by its node count. Nodes of an anchor's
    // marker weigh in the mean like those of the sections.
    return vect3_scale(somme, 1.0f / static_cast<float>(noeuds.GetCount()));
}

TEST(SectionHull, MeshOfTheDhowWithItsCaps) {
    const test::TriangulatorBeside triangulator;
    const std::unique_ptr<t_CoqueAdv> hull = dhow_hull();
    // The anchorage is added before the mesh is first asked for, and so takes part in it without a
    // call to rebuild.
    hull->GetpCoqueAdv().listeParamsAncragesInduits.ajouter(adv_anchorage("MainMastAnc", {-6.4f, -0.5f, 0}));
    // 15 sections of 27 points, then the anchor's marker.
    EXPECT_EQ(test::row_of(hull->GetMailles(), 14).front(), 14 * 27);
    // Nodes are numbered section by section: the fifteenth runs from 378 to 404, so an index of
    // 405 or more belongs to the marker. The cap loop below relies on this limit.
    EXPECT_EQ(test::row_of(hull->GetMailles(), 14).back(), 15 * 27 - 1);
    EXPECT_EQ(hull->GetMailles().GetCount(), 15 + 3);
    // Bands: 14 bands of 26 steps, two triangles each; then both caps.
    const int32_t bandes = 14 * 26 * 2;
    const t_Mat_entiers& facettes = hull->Getfacettes();
    // The caps start right after the 728 band facets; without this check the loop over them could
    // run zero times and pass.
    ASSERT_GT(facettes.GetCount(), bandes + 2);
    const t_vect3 centre = centre_of(*hull);
    // (vect3_sub(a, b) is b - a.) The bands face out of the hull along its length.
    for (int32_t f : {0, 200, 400, 600}) {
        // A facet row alternates normal and node indices: normals at 0, 2 and 4, nodes at 1, 3 and
        // 5.
        const std::vector<int32_t> row = test::row_of(facettes, f);
        const t_vect3 P1 = hull->GetNoeuds().Items(row[1]);
        EXPECT_GT(vect3_dot(hull->GetNormales().Items(row[0]), vect3_sub(centre, P1)), 0) << f;
    }
    int32_t caps = 0;
    for (int32_t f = bandes; f < facettes.GetCount(); ++f) {
        const std::vector<int32_t> row = test::row_of(facettes, f);
        ASSERT_EQ(row.size(), 6u);
        if (row[1] >= 15 * 27)
            break; // the anchor's marker
        const t_vect3 P1 = hull->GetNoeuds().Items(row[1]);
        const t_vect3 P2 = hull->GetNoeuds().Items(row[3]);
        const t_vect3 P3 = hull->GetNoeuds().Items(row[5]);
        // Every cap lies in its section's plane; its normal points away from the hull.
        EXPECT_FLOAT_EQ(P1[0], P2[0]);
        EXPECT_FLOAT_EQ(P1[0], P3[0]);
        const t_vect3 normale = hull->GetNormales().Items(row[0]);
        EXPECT_GT(vect3_dot(normale, vect3_sub(centre, P1)), 0) << f;
        // The corners turn as the normal says.
        EXPECT_GT(vect3_dot(normale, vect3_cross(vect3_sub(P1, P3), vect3_sub(P1, P2))), 0) << f;
        ++caps;
    }
    // This is a floor and not an exact count: it shows that the loop really went through cap
    // facets before it met the marker.
    EXPECT_GT(caps, 20);
    // The anchor: its marker, the anchor itself and two points.
    EXPECT_EQ(hull->GetPointsInt().GetCount(), 2);
    EXPECT_EQ(hull->GetPointsInt().Items(1), (t_vect3{-6.4f, -0.5f, 0}));
    EXPECT_EQ(hull->GetAncragesInduits().Items(0), (t_vect3{-6.4f, -0.5f, 0}));
}

TEST(SectionHull, WithoutFacetsSkeletonAndTurnedSections) {
    const test::TriangulatorBeside triangulator;
    const std::unique_ptr<t_CoqueAdv> sans = dhow_hull();
    // With these two flags set, the mesh keeps to the seven drawn sections, 189 nodes instead of
    // 405, and makes no bands. The caps are still made, which is why facets are expected below.
    sans->f_creerFacettes = false;
    sans->f_representeSkeleton = true;
    EXPECT_EQ(sans->GetNoeuds().GetCount(), 7 * 27);
    EXPECT_EQ(sans->GetMailles().GetCount(), 7);
    const int32_t capsSeules = sans->Getfacettes().GetCount();
    EXPECT_GT(capsSeules, 20);

    // Sections drawn the other way round get their bands with the polylines swapped.
    const std::unique_ptr<t_CoqueAdv> droite = dhow_hull(0);
    const std::unique_ptr<t_CoqueAdv> tournee = dhow_hull(0);
    // Changing the sign of x reverses the way each outline turns. With no added sections, node 0
    // opens the first section and node 27 the second in both hulls, so the first node of the first
    // facet tells which polyline the band started from.
    for (const auto& s : tournee->GetpCoqueAdv().f_listeSectionsCoque) {
        t_liste_vect2::Editor points = s->f_listePoints.Edit();
        for (t_vect2& p : *points)
            p[0] = -p[0];
    }
    droite->f_creerFacettes = true;
    const std::vector<int32_t> a = test::row_of(droite->Getfacettes(), 0);
    const std::vector<int32_t> b = test::row_of(tournee->Getfacettes(), 0);
    EXPECT_EQ(a[1], 27);
    EXPECT_EQ(b[1], 0);
}

// The tree of structural nodes a hull exports alone into a model of its own.
AdvLines exported_tree(std::unique_ptr<t_ElementRig> p_hull) {
    t_elt3d_complexe scene;
    t_ElementRig& hull = test::add(scene, std::move(p_hull));
    // The scene is reassigned after the hull has joined it, so that the hull is reached as well.
    scene.reassigne_scene(&scene);
    // The result is dropped: the call has the mesh and its anchors built ahead of the export.
    hull.GetNoeuds();
    // The model and the list of exported names are new for each call. A hull whose name is already
    // in the list is not exported again, and both hulls compared below are named "Hull".
    t_SuiviModelFile suivi(t_modelType::MT_ZIZURODU, 1, false);
    TStringList exportes;
    EXPECT_TRUE(hull.CompleterListeElementCSTFile(mat44_identity(), mat44_identity(), &suivi,
                                                  &suivi.GetListeObjRoot(), true, nullptr, false, false,
                                                  &exportes, &scene, nullptr, nullptr, false));
    return test::cst_tree_lines(suivi.GetListeObjRoot());
}

TEST(SectionHull, StructuralNodesAsTheParametricHull) {
    auto pa = std::make_unique<t_pCoqueAdv>();
    pa->nom = "Hull";
    pa->CreerCoqueDhowParDefaut(18, 4.2f, 1.5f, 1.972f);
    pa->f_PrecisionNbSectionsInduites = 0;
    // Name, anchors and their order must stay the same as in the parametric hull below and in the
    // stored listing, which the tests of the parametric hull use too.
    pa->listeParamsAncragesInduits.ajouter(adv_anchorage("MainMastAnc", {1, 2, 3}));
    pa->listeParamsAncragesInduits.ajouter(adv_anchorage("BowPos", {4, 0, 0}));
    auto adv = std::make_unique<t_CoqueAdv>(std::move(pa));
    auto pc = std::make_unique<t_pCoque>();
    pc->nom = "Hull";
    pc->listeParamsAncragesInduits.ajouter(adv_anchorage("MainMastAnc", {1, 2, 3}));
    pc->listeParamsAncragesInduits.ajouter(adv_anchorage("BowPos", {4, 0, 0}));
    const AdvLines arbre = exported_tree(std::move(adv));
    EXPECT_EQ(arbre, test::listing("hull_export_zizurodu.txt"));
    EXPECT_EQ(arbre, exported_tree(std::make_unique<t_Coque>(std::move(pc))));
}

} // namespace
} // namespace tv
