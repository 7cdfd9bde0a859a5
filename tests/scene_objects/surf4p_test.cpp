// The four-corner membrane between anchor points: its block, its references and its mesh.
#include "curves/courbe.h"
#include "des_text.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "mesh_rows.h"
#include "rig_test_elements.h"
#include "scene_objects/surf4p.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace tv {
namespace {

using Lines = std::vector<std::string>;
using test::read_lines;
using test::written;

// Four anchor points at the corners of a flat unit square in the xy plane, tops above bottoms.
const Lines kSquareCorners{
    "[ANCRAGE", "nom=TL", "position=(0,1,0)", "]", "[ANCRAGE", "nom=TR", "position=(1,1,0)", "]",
    "[ANCRAGE", "nom=BL", "position=(0,0,0)", "]", "[ANCRAGE", "nom=BR", "position=(1,0,0)", "]"};

t_Surf4P& membrane_in(t_elt3d_complexe& p_scene, const std::string& p_description,
                      const std::string& p_installation = "installation=(TL, TR, BL, BR, , , , )") {
    Lines lines = kSquareCorners;
    for (const char* line : {"[SURF4P", "nom=CLOTH"})
        lines.emplace_back(line);
    lines.push_back(p_description);
    lines.push_back(p_installation);
    lines.emplace_back("]");
    read_lines(lines, p_scene);
    const t_liste_elements_3d& elements = p_scene.Getelements();
    return dynamic_cast<t_Surf4P&>(*elements.get_element(elements.GetCount() - 1));
}

// Flat curves; the counts given.
std::string flat(int32_t p_nbCout, int32_t p_nbPoint) {
    return "description=(0, 50, 0, 0, 50, 0, 0, 50, 0, 0, 50, 0, 0, 50, 0, 50, 50, " +
           std::to_string(p_nbCout) + ", " + std::to_string(p_nbPoint) + ")";
}

float distance_to_polyline(t_vect3 p_point, t_3dFilaire& p_mesh, int32_t p_maille) {
    const std::vector<int32_t> row = test::row_of(p_mesh.GetMailles(), p_maille);
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i + 1 < row.size(); ++i) {
        const t_vect3 a = p_mesh.GetNoeuds().Items(row[i]);
        const t_vect3 b = p_mesh.GetNoeuds().Items(row[i + 1]);
        const t_vect3 ab = point3d_sub(b, a);
        const float t = std::clamp(vect3_dot(point3d_sub(p_point, a), ab) / vect3_dot(ab, ab), 0.0f, 1.0f);
        best = std::min(best, vect3_distance(p_point, vect3_add_scaled(a, ab, t)));
    }
    return best;
}

TEST(Surf4P, FlatSquareMeshesInBands) {
    struct Surf4PBandCase {
        int32_t nbCout;
        int32_t nbPoint;
    };
    for (const Surf4PBandCase c : {Surf4PBandCase{3, 5}, Surf4PBandCase{0, 7}}) {
        SCOPED_TRACE(c.nbCout);
        t_elt3d_complexe scene;
        t_Surf4P& cloth = membrane_in(scene, flat(c.nbCout, c.nbPoint));
        t_liste_vect3& noeuds = cloth.GetNoeuds();
        // Generator, two sides and bottom as lines, then the sections and the top.
        EXPECT_EQ(cloth.GetMailles().GetCount(), 4 + c.nbCout + 1);
        EXPECT_EQ(noeuds.GetCount(), (4 + c.nbCout + 1) * c.nbPoint);
        // One band per section and one up to the top, each of two triangles per step.
        EXPECT_EQ(cloth.Getfacettes().GetCount(), (c.nbCout + 1) * 2 * (c.nbPoint - 1));
        for (const t_vect3& n : noeuds.Elements())
            EXPECT_NEAR(n[2], 0, 1e-6);
        EXPECT_EQ(cloth.H1, (t_vect3{0, 1, 0}));
        EXPECT_EQ(cloth.B2, (t_vect3{1, 0, 0}));
        // The bottom runs from B1 to B2, the last polyline is the top from H1 to H2.
        const std::vector<int32_t> bas = test::row_of(cloth.GetMailles(), 3);
        EXPECT_VECT(noeuds.Items(bas.front()), {0, 0, 0});
        EXPECT_VECT(noeuds.Items(bas.back()), {1, 0, 0});
        const std::vector<int32_t> haut = test::row_of(cloth.GetMailles(), cloth.GetMailles().GetCount() - 1);
        EXPECT_VECT(noeuds.Items(haut.front()), {0, 1, 0});
        EXPECT_VECT(noeuds.Items(haut.back()), {1, 1, 0});
        // Sections nearest the bottom first.
        if (c.nbCout > 0) {
            EXPECT_NEAR(noeuds.Items(test::row_of(cloth.GetMailles(), 4).front())[1],
                        1.0f / float(c.nbCout + 1), 1e-6);
        }
    }
}

TEST(Surf4P, CornersThatDoNotResolveGiveNoMesh) {
    for (const std::string& installation : {std::string("installation=(TL, TR, , BR, , , , )"),
                                            std::string("installation=(TL, TR, BL, NONE, , , , )"),
                                            // An anchor point publishes no anchor of that name.
                                            std::string("installation=(TL, TR, BL, BR, , , , TIP)")}) {
        SCOPED_TRACE(installation);
        t_elt3d_complexe scene;
        t_Surf4P& cloth = membrane_in(scene, flat(2, 5), installation);
        EXPECT_EQ(cloth.GetNoeuds().GetCount(), 0);
        EXPECT_EQ(cloth.GetMailles().GetCount(), 0);
    }
}

// A corner on the complex that holds the membrane: bringing that complex up to date builds the
// membrane again, which resolved the corner again, without end (a stack overflow).
TEST(Surf4P, ACornerOnItsOwnComplexBuildsOnce) {
    t_elt3d_complexe scene;
    read_lines({"{FSIBATCH", "nom=HOLDER", "[ANCRAGE", "nom=B", "position=(1,0,0)", "]", "[SURF4P",
                "nom=CLOTH", flat(1, 3), "installation=(HOLDER, B, HOLDER, B, , , , )", "]", "}"},
               scene);
    ASSERT_EQ(scene.Getelements().GetCount(), 1);
    auto& holder = dynamic_cast<t_elt3d_complexe&>(*scene.Getelements().get_element(0));
    const t_liste_elements_3d& held = holder.Getelements();
    ASSERT_EQ(held.GetCount(), 2);
    auto& cloth = dynamic_cast<t_Surf4P&>(*held.get_element(1));
    cloth.Recalculer3D();
    holder.Recalculer3DSiNecessaire();
    // Corners at the holder's origin and at B.
    EXPECT_VECT(cloth.H1, {0, 0, 0});
    EXPECT_VECT(cloth.H2, {1, 0, 0});
}

TEST(Surf4P, CornersOnPublishedAnchors) {
    t_elt3d_complexe scene;
    test::Publisher& mast = test::add(
        scene,
        std::make_unique<test::Publisher>("MAST", std::vector<test::PublishedAnchor>{{"TOP", {0, 2, 0}}}));
    mast.Setposition(mat44_from_angles_translation({0, 0, 0}, {3, 0, 0}, true));
    t_Surf4P& cloth = membrane_in(scene, flat(1, 3), "installation=(MAST, TR, MAST, BR, top, , , )");
    cloth.Recalculer3D();
    ASSERT_GT(cloth.GetNoeuds().GetCount(), 0);
    EXPECT_VECT(cloth.H1, {3, 2, 0});
    // An empty anchor name: the element's origin.
    EXPECT_VECT(cloth.B1, {3, 0, 0});
    cloth.SetNomRefInterneElementDependant(0, "BOTTOM");
    cloth.Recalculer3D();
    EXPECT_EQ(cloth.GetNoeuds().GetCount(), 0);
}

TEST(Surf4P, SectionsPassThroughTheGenerator) {
    t_elt3d_complexe scene;
    // Deep, tilted and off-centre curves, 501 points so that the polylines hug the curves.
    t_Surf4P& cloth = membrane_in(
        scene, "description=(5, 40, 10, 8, 60, -20, 6, 30, 15, 4, 55, 0, 12, 35, 5, 30, 70, 4, 501)");
    ASSERT_EQ(cloth.GetMailles().GetCount(), 4 + 4 + 1);
    const t_courbe& generatrice = *cloth.Generatrice();
    EXPECT_VECT(generatrice.GetPoint1(), cloth.Haut()->Point_a(0.3f));
    EXPECT_VECT(generatrice.GetPoint2(), cloth.Base()->Point_a(0.7f));
    bool creuse = false;
    for (int32_t k = 4; k >= 1; --k) {
        const t_vect3 G = generatrice.Point_a(float(k) / 5);
        creuse = creuse || std::abs(G[2]) > 0.05f;
        // Section k is polyline 4 + (4 - k).
        EXPECT_LT(distance_to_polyline(G, cloth, 4 + 4 - k), 1e-4f) << k;
    }
    EXPECT_TRUE(creuse);
}

TEST(Surf4P, DescriptionReadingAndRoundTrip) {
    t_pSurf4P p;
    p.DES_InitFromLigneDescription("description=(10, 50, 90)");
    EXPECT_FLOAT_EQ(p.Ha.va, 0.1f);
    EXPECT_FLOAT_EQ(p.Ha.angle, std::numbers::pi_v<float> / 2);
    EXPECT_EQ(p.Ba, (t_courbeSxP{0, 0, 0}));
    struct Surf4PCountCase {
        const char* texte;
        int32_t nbPoint;
    };
    for (const Surf4PCountCase c :
         {Surf4PCountCase{"0", 11}, {"1", 11}, {"-4", 11}, {"2", 2}, {"600", 600}}) {
        p.DES_InitFromLigneDescription(std::string("description=(0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,3,") +
                                       c.texte + ")");
        EXPECT_EQ(p.nb_point, c.nbPoint) << c.texte;
    }

    t_elt3d_complexe scene;
    t_Surf4P& cloth = membrane_in(
        scene, "description=(10, 50, 90, 0, 25, 0, 0, 50, 0, 0, 50, 0, 0, 50, 0, 50, 50, 1, 600)");
    // Large counts stop at 501 points per polyline.
    EXPECT_EQ(test::row_of(cloth.GetMailles(), 0).size(), 501u);
    cloth.SetNomRefInterneElementDependant(0, "a");
    cloth.SetNomRefInterneElementDependant(3, "d");
    const Lines block = written(cloth);
    const Lines expected{"[SURF4P",
                         "nom=CLOTH",
                         "visible=1",
                         "couleur=(255,0,0,255)",
                         "position=(0,0,0)",
                         "angles=(0,0,0)",
                         "description=(10, 50, 90, 0, 25, 0, 0, 50, 0, 0, 50, 0, 0, 50, 0, 50, 50, 1, 600)",
                         "installation=(TL, TR, BL, BR, a, , , d)",
                         "]"};
    EXPECT_EQ(block, expected);
    t_elt3d_complexe again;
    read_lines(block, again);
    auto& copie = dynamic_cast<t_Surf4P&>(*again.Getelements().get_element(0));
    EXPECT_EQ(written(copie), expected);
    EXPECT_EQ(copie.pSurf4P().NomB2Interne, "d");
    EXPECT_EQ(copie.Getgenre(), "SURF4P");

    // A copy keeps the parameters and the references answer in order.
    std::unique_ptr<t_element3D> double_ = cloth.get_copy();
    EXPECT_EQ(written(*double_), expected);
    TStringList refs;
    TStringList correspondants;
    cloth.GetRefElementDependants(refs, false, false, &correspondants);
    EXPECT_EQ(test::lines_of(refs), (Lines{"TL", "TR", "BL", "BR"}));
    EXPECT_EQ(test::lines_of(correspondants), (Lines{"CLOTH", "CLOTH", "CLOTH", "CLOTH"}));
    cloth.SetNomRefElementDependant(3, "X");
    cloth.SetNomRefElementDependant(4, "Y");
    refs.Clear();
    cloth.GetRefElementDependants(refs, false, false, nullptr);
    EXPECT_EQ(test::lines_of(refs), (Lines{"TL", "TR", "BL", "X"}));
}

} // namespace
} // namespace tv
