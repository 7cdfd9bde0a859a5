// The catenoid tent over a square of anchor points, its block, and the profile spline of its sides.
#include "des_text.h"
#include "mesh_rows.h"
#include "rig_test_elements.h"
#include "scene_objects/catenoide.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace tv {
namespace {

using Lines = std::vector<std::string>;
using test::read_lines;
using test::written;

constexpr float kCatTestPi = std::numbers::pi_v<float>;

// A summit anchor 5 above the origin and four anchor points 8 apart at ground level around it, in
// the order the contour runs: the corners lie at 45, 135, 225 and 315 degrees of the catenary
// frame (0 along +x, 90 along -z).
const Lines kTentAnchors{
    "[ANCRAGE", "nom=TOP", "position=(0,5,0)",   "]", "[ANCRAGE", "nom=C1", "position=(4,0,-4)", "]",
    "[ANCRAGE", "nom=C2",  "position=(-4,0,-4)", "]", "[ANCRAGE", "nom=C3", "position=(-4,0,4)", "]",
    "[ANCRAGE", "nom=C4",  "position=(4,0,4)",   "]"};

t_Catenoide&
tent_in(t_elt3d_complexe& p_scene, const std::string& p_description, const Lines& p_autres = {},
        const std::string& p_contour = "Contour=(C1, , 0, 50, 0, 50, 50, C2, , 0, 50, 0, 50, 50, C3, , 0, "
                                       "50, 0, 50, 50, C4, , 0, 50, 0, 50, 50)") {
    Lines lines = kTentAnchors;
    for (const std::string& line :
         {std::string("[CATENOIDE"), std::string("nom=TENT"), p_description, p_contour})
        lines.push_back(line);
    lines.insert(lines.end(), p_autres.begin(), p_autres.end());
    lines.emplace_back("]");
    read_lines(lines, p_scene);
    const t_liste_elements_3d& elements = p_scene.Getelements();
    return dynamic_cast<t_Catenoide&>(*elements.get_element(elements.GetCount() - 1));
}

TEST(ProSpline, ControlPointsAndDepths) {
    t_proSpline s;
    s.Init("S", 2, 10, 50, 50, 50, {0, 0, 0}, {2, 0, 0}, {0, 2, 0}, 180);
    const std::array<float, 10> attendu{0, 0, 0.25f, 0.1f, 0.5f, 0.1f, 0.75f, 0.1f, 1, 0};
    for (size_t i = 0; i < 10; ++i)
        EXPECT_FLOAT_EQ(s.Psup[i], attendu[i]) << i;
    EXPECT_FLOAT_EQ(s.Tav, std::atan(0.4f));
    EXPECT_FLOAT_EQ(s.Tar, std::atan(0.4f));
    EXPECT_FLOAT_EQ(s.Ordo(0), 0);
    EXPECT_FLOAT_EQ(s.Ordo(1), 0);
    // Here the arcs run evenly along the chord: the depth is the arc's own, found without search.
    EXPECT_FLOAT_EQ(s.Ordo(0.25f), 0.075f);
    EXPECT_FLOAT_EQ(s.Ordo(0.5f), 0.1f);
    t_vect2 P{};
    s.EquaParam(0.25f, P);
    EXPECT_FLOAT_EQ(P[0], 0.5f);
    EXPECT_FLOAT_EQ(P[1], 0.15f);
    t_vect3 point{};
    s.support(0.25f, point);
    EXPECT_VECT(point, {0.5f, 0.15f, 0});

    // Fuller arcs: the parameter is no longer the abscissa, and the search finds the depth at the
    // abscissa asked for within its fine step.
    t_proSpline plein;
    plein.Init("S", 1, 20, 40, 90, 10, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 180);
    for (const float t : {0.1f, 0.3f, 0.6f, 0.9f}) {
        float xProche = std::numeric_limits<float>::max();
        float yProche = 0;
        for (int32_t i = 0; i <= 20000; ++i) {
            t_vect2 Q{};
            plein.EquaParam(float(i) / 20000, Q);
            if (std::abs(Q[0] - t) < std::abs(xProche - t)) {
                xProche = Q[0];
                yProche = Q[1];
            }
        }
        EXPECT_NEAR(plein.Ordo(t), yProche, 0.01f) << t;
    }

    // Arcs that turn back and a maximum at the very end: the search ends, on finite values.
    t_proSpline retour;
    retour.Init("S", 3, 30, 100, 150, 150, {0, 0, 0}, {3, 0, 0}, {0, 3, 0}, 180);
    for (int32_t i = 0; i <= 20; ++i)
        EXPECT_TRUE(std::isfinite(retour.Ordo(float(i) / 20))) << i;
}

TEST(ProSpline, ContourRecordList) {
    t_listeCourbeProSpli liste;
    EXPECT_EQ(liste.ajouterElement({"A", "X", 1, 2, 3, 4, 5}), 0);
    liste.set_element(5, {"B", "", 0, 0, 0, 0, 0});
    EXPECT_EQ(liste.GetCount(), 2);
    liste.set_element(0, {"C", "", 0, 0, 0, 0, 0});
    EXPECT_EQ(liste.get_element(0).NomAncra, "C");
    t_listeCourbeProSpli copie;
    copie.copie(liste);
    liste.supprimerElement(7);
    liste.supprimerElement(0);
    EXPECT_EQ(liste.get_element(0).NomAncra, "B");
    EXPECT_EQ(copie.GetCount(), 2);
    liste.vider();
    EXPECT_EQ(liste.GetCount(), 0);
    EXPECT_THROW(liste.get_element(0), std::out_of_range);
}

// The meridian i of a tent: its nodes.
std::vector<t_vect3> meridian(t_Catenoide& p_tent, int32_t p_premiere, int32_t p_i) {
    std::vector<t_vect3> noeuds;
    for (const int32_t n : test::row_of(p_tent.GetMailles(), p_premiere + p_i))
        noeuds.push_back(p_tent.GetNoeuds().Items(n));
    return noeuds;
}

TEST(Catenoide, EvenMeridiansEndOnTheContour) {
    t_elt3d_complexe scene;
    // Section angles are ignored while nLong is set.
    t_Catenoide& tent = tent_in(scene, "description=(1, 90, 0, 0.5, 4, 6, TOP, )", {"sections=(10, 20)"});
    // Four straight sides of ten points, five meridians of six nodes, the summit ring.
    ASSERT_EQ(tent.GetMailles().GetCount(), 4 + 5 + 1);
    EXPECT_EQ(tent.GetNoeuds().GetCount(), 4 * 10 + 5 * 6);
    EXPECT_EQ(tent.Getfacettes().GetCount(), 4 * 2 * 5);
    for (int32_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const float theta = float(i) * kCatTestPi / 8;
        const std::vector<t_vect3> noeuds = meridian(tent, 4, i);
        ASSERT_EQ(noeuds.size(), 6u);
        // With debV 0 the ring lies at the summit's height, Rsommet from it, in the meridian's direction.
        EXPECT_VECT(noeuds.front(), {0.5f * std::cos(theta), 5, -0.5f * std::sin(theta)});
        // The last node is on the contour, at ground level, on the side x = 4 or z = -4.
        const t_vect3 fin = noeuds.back();
        EXPECT_NEAR(fin[1], 0, 1e-4);
        if (i <= 2) {
            EXPECT_NEAR(fin[0], 4, 1e-4);
        }
        if (i >= 2) {
            EXPECT_NEAR(fin[2], -4, 1e-4);
        }
        EXPECT_NEAR(std::atan2(-fin[2], fin[0]), theta, 1e-5);
        // The cloth hangs down from the ring to the contour.
        for (size_t j = 1; j < noeuds.size(); ++j)
            EXPECT_LT(noeuds[j][1], noeuds[j - 1][1]) << j;
    }
    const std::vector<int32_t> anneau = test::row_of(tent.GetMailles(), 9);
    EXPECT_EQ(anneau, (std::vector<int32_t>{40, 46, 52, 58, 64}));
}

TEST(Catenoide, MeridiansFromSectionAngles) {
    struct CatenoideAnglesCase {
        const char* sections;
        int32_t meridiens;
        int32_t facettes;
    };
    for (const CatenoideAnglesCase c :
         {CatenoideAnglesCase{"sections=(0, 30, 200)", 3, 2 * 2 * 3},
          // A stray ';' neither holds the reading there nor adds an angle.
          CatenoideAnglesCase{"sections=(0, 30;, 200\r;)", 3, 2 * 2 * 3}, CatenoideAnglesCase{"", 0, 0}}) {
        SCOPED_TRACE(c.sections);
        t_elt3d_complexe scene;
        t_Catenoide& tent = tent_in(scene, "description=(1, 90, 0, 0.5, 0, 4, TOP, )", {c.sections});
        ASSERT_EQ(tent.GetMailles().GetCount(), 4 + c.meridiens + 1);
        EXPECT_EQ(tent.Getfacettes().GetCount(), c.facettes);
        EXPECT_EQ(test::row_of(tent.GetMailles(), 4 + c.meridiens).size(), size_t(c.meridiens));
        if (c.meridiens == 3) {
            const t_vect3 fin = meridian(tent, 4, 1).back();
            EXPECT_NEAR(std::atan2(-fin[2], fin[0]), kCatTestPi / 6, 1e-5);
            // 200 degrees points at the side x = -4.
            EXPECT_NEAR(meridian(tent, 4, 2).back()[0], -4, 1e-4);
        }
    }
}

TEST(Catenoide, UnresolvedAnchorsAndSmallCounts) {
    {
        t_elt3d_complexe scene;
        t_Catenoide& tent = tent_in(scene, "description=(1, 90, 0, 0.5, 4, 6, NONE, )");
        EXPECT_EQ(tent.GetNoeuds().GetCount(), 0);
        EXPECT_EQ(tent.GetMailles().GetCount(), 0);
    }
    // A side needs both its corners: the sides before the unresolved corner stay, nothing else.
    struct CatenoideCornerCase {
        const char* contour;
        int32_t cotes;
    };
    for (const CatenoideCornerCase c :
         {CatenoideCornerCase{
              "Contour=(C1, , 0, 50, 0, 50, 50, C2, , 0, 50, 0, 50, 50, C3, , 0, 50, 0, 50, 50, "
              "NONE, , 0, 50, 0, 50, 50)",
              2},
          CatenoideCornerCase{
              "Contour=(C1, , 0, 50, 0, 50, 50, C2, , 0, 50, 0, 50, 50, C3, X, 0, 50, 0, 50, 50, "
              "C4, , 0, 50, 0, 50, 50)",
              1}}) {
        SCOPED_TRACE(c.contour);
        t_elt3d_complexe scene;
        t_Catenoide& tent = tent_in(scene, "description=(1, 90, 0, 0.5, 4, 6, TOP, )", {}, c.contour);
        EXPECT_EQ(tent.GetMailles().GetCount(), c.cotes);
        EXPECT_EQ(tent.GetNoeuds().GetCount(), c.cotes * 10);
        EXPECT_EQ(tent.Getfacettes().GetCount(), 0);
    }
    // One node per meridian is read as two; a catenary of no parameter, a ring beyond the contour
    // and a one-corner contour build without a number that is not finite.
    for (const std::string& description : {std::string("description=(1, 90, 0, 0.5, 4, 1, TOP, )"),
                                           std::string("description=(0, 360, 0, 0.5, 4, 5, TOP, )"),
                                           std::string("description=(1, 90, 0, 20, 4, 5, TOP, )")}) {
        for (const std::string& contour :
             {std::string(
                  "Contour=(C1, , 10, 50, 0, 50, 50, C2, , 10, 50, 0, 50, 50, C3, , 10, 50, 0, 50, 50, C4, , "
                  "10, 50, 0, 50, 50)"),
              std::string("Contour=(C1, , 10, 50, 0, 50, 50)")}) {
            SCOPED_TRACE(description + contour);
            t_elt3d_complexe scene;
            t_Catenoide& tent = tent_in(scene, description, {}, contour);
            EXPECT_GT(tent.GetNoeuds().GetCount(), 0);
            for (const t_vect3& n : tent.GetNoeuds().Elements())
                EXPECT_TRUE(std::isfinite(n[0]) && std::isfinite(n[1]) && std::isfinite(n[2]));
        }
    }
}

TEST(Catenoide, BlockRoundTrip) {
    t_elt3d_complexe scene;
    t_Catenoide& tent =
        tent_in(scene, "description=(1.5, 90, 0.25, 0.5, 4, 6, top, ring)",
                {"(c2, , 0, 50, 0, 50, 50)", "chargement=(1, 2, 3)", "sections=(10, 20)/", "(30)"},
                "Contour=(c1, a, 10, 40, 90, 30, 70)/");
    // Lines ending in '/' go on in the next one, which appends to the list.
    const t_pCatenoide& p = tent.pCatenoide();
    EXPECT_EQ(p.SommetRef, "TOP");
    EXPECT_EQ(p.SommetRefInterne, "RING");
    EXPECT_FLOAT_EQ(p.angleU, kCatTestPi / 2);
    EXPECT_FLOAT_EQ(p.translav, 0.5f - 0.75f * 1.5f);
    EXPECT_EQ(p.nPtsU, 4);
    EXPECT_EQ(p.nPtsV, 6);
    ASSERT_EQ(p.LstAnglesCout.GetCount(), 3);
    EXPECT_FLOAT_EQ(p.LstAnglesCout.GET_valeur(2), kCatTestPi / 6);
    ASSERT_EQ(p.LstInputContour.GetCount(), 2);
    EXPECT_EQ(p.LstInputContour.get_element(0), (t_courbeProSpli{"C1", "A", 10, 40, kCatTestPi / 2, 30, 70}));

    const Lines expected{"[CATENOIDE",
                         "nom=TENT",
                         "visible=1",
                         "couleur=(255,0,0,255)",
                         "position=(0,0,0)",
                         "angles=(0,0,0)",
                         "description=(1.5, 90, 0.25, 0.5, 4, 6, TOP, RING)",
                         "chargement=(1, 2, 3)",
                         "sections=(10, 20, 30)",
                         "Contour=(C1, A, 10, 40, 90, 30, 70, C2, , 0, 50, 0, 50, 50)",
                         "]"};
    EXPECT_EQ(written(tent), expected);
    t_elt3d_complexe again;
    read_lines(written(tent), again);
    EXPECT_EQ(written(*again.Getelements().get_element(0)), expected);
    EXPECT_EQ(written(*tent.get_copy()), expected);

    // Without sections or contour those lines are left out; the references follow the records.
    t_pCatenoide vide;
    EXPECT_EQ(vide.LstInputContour.GetCount(), 0);
    t_Catenoide seul(std::make_unique<t_pCatenoide>());
    const Lines sansListes = written(seul);
    EXPECT_EQ(sansListes.size(), 8u);
    EXPECT_EQ(sansListes[6], "chargement=(0, 0, 0)");
    TStringList refs;
    TStringList internes;
    tent.SetNomRefElementDependant(2, "C9");
    tent.SetNomRefElementDependant(3, "NO");
    tent.SetNomRefInterneElementDependant(0, "R");
    tent.GetRefElementDependants(refs, false, false, nullptr);
    tent.GetRefInterneElementDependants(internes, false, false);
    EXPECT_EQ(test::lines_of(refs), (Lines{"TOP", "C1", "C9"}));
    EXPECT_EQ(test::lines_of(internes), (Lines{"R", "A", ""}));
}

} // namespace
} // namespace tv
