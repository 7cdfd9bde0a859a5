#include "rig/mat.h"

#include "foundation/mat44.h"
#include "foundation/vect_math.h"
#include "platform/string_list.h"
#include "rig/rig_kinds.h"
#include "rig_test_elements.h"
#include "scene/des_reader.h"
#include "scene/des_vocabulary.h"
#include "scene/element_kinds.h"
#include "support/recording_notifier.h"
#include "support/string_lists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace tv {
namespace {

using Lines = std::vector<std::string>;
using test::add;
using test::Publisher;

constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2;

// Parameters read from description lines, as the reader hands them over.
std::unique_ptr<t_pMat> params(const Lines& p_lignes) {
    auto p = std::make_unique<t_pMat>();
    for (const std::string& ligne : p_lignes) {
        std::string_view copie = ligne;
        bool suite = false;
        p->LireParamValueFromLigneFichierDES(DesKeywordToParametre(ligne), copie, suite);
    }
    return p;
}

// Two elliptic sections, z from 0 to 10 unless given.
std::unique_ptr<t_Mat> mast(const Lines& p_plus = {},
                            const std::string& p_sections = "sections=(0.1,0.08,0)(0.05,0.04,10)") {
    Lines lignes{"nom=MAST", p_sections};
    lignes.insert(lignes.end(), p_plus.begin(), p_plus.end());
    return std::make_unique<t_Mat>(params(lignes));
}

int32_t anchor(t_Mat& p_mast, const std::string& p_nom) {
    return p_mast.IndexOfAncrageInduit(p_nom);
}

t_vect3 anchor_point(t_Mat& p_mast, const std::string& p_nom) {
    const int32_t i = anchor(p_mast, p_nom);
    EXPECT_GE(i, 0) << p_nom;
    return i >= 0 ? p_mast.GetAncragesInduits().Items(i) : t_vect3{NAN, NAN, NAN};
}

void expect_identity(const t_mat44& p_m) {
    for (size_t r = 0; r < 4; ++r)
        for (size_t c = 0; c < 4; ++c)
            EXPECT_NEAR(p_m[r][c], r == c ? 1 : 0, 1e-5) << r << "," << c;
}

bool finite(const t_liste_vect3& p_points) {
    for (int32_t i = 0; i < p_points.GetCount(); ++i)
        for (float c : p_points.Items(i))
            if (!std::isfinite(c))
                return false;
    return true;
}

TEST(Mast, StraightTubeAnchorsAndCounts) {
    auto m = mast();
    const int32_t s = 50; // 50 sub-elements over 10 m: one station per 0.2 m, both ends included
    const int32_t n = 37; // 2 x 19 - 1
    ASSERT_EQ(m->GetNoeuds().GetCount(), s * n + 2 * 7);
    EXPECT_EQ(m->GetNbSecGlob(), s);
    EXPECT_EQ(m->GetNptsPerSec(), n);
    EXPECT_EQ(test::lines_of(m->GetNomAncragesInduits()), (Lines{"Anc_0", "Anc_1"}));
    EXPECT_VECT(anchor_point(*m, "Anc_0"), {0, 0, 0});
    EXPECT_VECT(anchor_point(*m, "Anc_1"), {0, 10, 0});
    for (int32_t i = 0; i < 2; ++i)
        expect_identity(m->GetRotAncragesInduits().Items(i));
    // One polyline per station and per ring point, three per marker.
    EXPECT_EQ(m->GetMailles().GetCount(), s + n + 2 * 3);
    // Two triangles per step of each band between longitudinal polylines, twelve per marker.
    EXPECT_EQ(m->Getfacettes().GetCount(), (n - 1) * 2 * (s - 1) + 2 * 12);
    // Markers: the centre node at the anchor and an internal point there.
    EXPECT_VECT(m->GetNoeuds().Items(s * n + 7), {0, 10, 0});
    EXPECT_VECT(m->GetNoeuds().Items(s * n + 7 + 1), {0.01f, 10, 0});
    EXPECT_EQ(m->GetPointsInt().GetCount(), 2);
    // The first station ring: the foot ellipse in the XZ plane of the element frame.
    for (int32_t j = 0; j < n; ++j) {
        const t_vect3 q = m->GetNoeuds().Items(j);
        EXPECT_NEAR(q[1], 0, 1e-6);
        EXPECT_NEAR(q[0] * q[0] / 0.01f + q[2] * q[2] / 0.0064f, 1, 1e-4) << j;
    }
    // Face lines at the front and back of each station; the bend line up the middle.
    ASSERT_EQ(m->Getpoly3dFaceAvant().GetCount(), s);
    EXPECT_VECT(m->Getpoly3dFaceAvant().Items(0), {0.1f, 0, 0});
    EXPECT_VECT(m->Getpoly3dFaceArriere().Items(s - 1), {-0.05f, 10, 0});
    const int32_t middle = s / 2;
    EXPECT_VECT(m->Getpoly3dRefLine().Items(middle), {0, 10.0f * float(middle) / float(s - 1), 0});
}

TEST(Mast, ParabolicBendKeepsTheLength) {
    auto m = mast({"cintre=(5,40)"});
    EXPECT_NEAR(m->GetCintre().GetPolygone3d().longueur_dev(), 10, 10 * 1e-4);
    // Bent towards +X, most at 40 %.
    const t_vect2 creux = m->GetCintre().Creux_max(200);
    EXPECT_NEAR(creux[0], 0.4f, 0.01f);
}

TEST(Mast, ImageOfAStraightTube) {
    auto m = mast({}, "sections=(0.1,0.08,1)(0.05,0.04,11)");
    const float l = m->GetCintre().GetPolygone3d().longueur_dev();
    ASSERT_NEAR(l, 10, 1e-4);
    t_mat44 rotation;
    t_vect3 direction;
    struct Case {
        t_vect3 point;
        bool extension;
        t_vect3 image;
    };
    for (const Case& c :
         {Case{{0.1f, 0.2f, 0}, false, {0.1f, 1, 0.2f}}, Case{{0.1f, -0.2f, 4}, false, {0.1f, 5, -0.2f}},
          Case{{0, 0, 10}, false, {0, 11, 0}}, Case{{0, 0, 12}, false, {0, 11, 0}},
          Case{{0, 0, 12}, true, {0, 13, 0}}, Case{{0.3f, 0, -2}, false, {0.3f, 1, 0}},
          Case{{0.3f, 0, -2}, true, {0.3f, -1, 0}}}) {
        SCOPED_TRACE(c.point[2]);
        EXPECT_VECT(m->GetImagePoint(c.point, c.extension, l, kMatPasTangente, rotation, direction), c.image);
        // The bent tube's frame of a straight tube: the curve frame's axes.
        expect_identity(rotation);
    }
}

TEST(Mast, InverseImageOfABentTube) {
    auto m = mast({"cintre=(8,30)"});
    m->GetNoeuds();
    const float l = m->GetCintre().GetPolygone3d().longueur_dev();
    t_mat44 rotation;
    t_vect3 direction;
    for (const t_vect3& point : {t_vect3{0, 0, 0.5f}, t_vect3{0.1f, -0.05f, 3}, t_vect3{-0.2f, 0.1f, 9.9f},
                                 t_vect3{0.05f, 0, 15}, t_vect3{0, 0.02f, -7}, t_vect3{0, 0, 19}}) {
        SCOPED_TRACE(point[2]);
        const t_vect3 image = m->GetImagePoint(point, true, l, kMatPasTangente, rotation, direction);
        const t_vect3 back =
            m->GetInverseImagePoint(t_Mat::VersRepereElement(image, m->GetPLowerCon(), m->GetOrientation()));
        EXPECT_NEAR(back[2], point[2], l / 50000);
        EXPECT_NEAR(back[0], point[0], 1e-3);
        EXPECT_NEAR(back[1], point[1], 1e-3);
    }
}

TEST(Mast, StraightPolylineBendOfAnyLength) {
    for (const char* points : {"listepts=(0,0,0)(3,0,0)", "listepts=(0,0,0)(20,0,0)(45,0,0)"}) {
        SCOPED_TRACE(points);
        auto m = mast({points});
        m->GetpMat().f_typeCourbeCintre = 1;
        m->invalider3D();
        EXPECT_NEAR(m->GetCintre().GetPolygone3d().longueur_dev(), 10, 1e-4);
        EXPECT_VECT(anchor_point(*m, "Anc_1"), {0, 10, 0});
        EXPECT_VECT(m->Getpoly3dRefLine().Items(m->GetNbSecGlob() - 1), {0, 10, 0});
    }
}

TEST(Mast, NamedPointsAndConnections) {
    auto m = mast({"ancragesinduits=(Hounds,0,0,8)(Beyond,0,0,12)(Below,0.2,0,-1)"});
    EXPECT_EQ(test::lines_of(m->GetNomAncragesInduits()),
              (Lines{"Anc_0", "Anc_1", "HOUNDS", "BEYOND", "BELOW"}));
    EXPECT_VECT(anchor_point(*m, "HOUNDS"), {0, 8, 0});
    // Named points go beyond the tube; the top never does.
    EXPECT_VECT(anchor_point(*m, "BEYOND"), {0, 12, 0});
    EXPECT_VECT(anchor_point(*m, "BELOW"), {0.2f, -1, 0});
    EXPECT_VECT(anchor_point(*m, "Anc_1"), {0, 10, 0});

    // A lower connection without a reference adds its point, under a free name; the element's
    // origin goes to its image.
    auto c = mast({"ancragesinduits=(LOWERCON,0,0,9)"});
    c->GetpMat().f_SpecificLowerConnection = true;
    c->GetpMat().f_LowerConnection = {0, 0, 2};
    c->invalider3D();
    c->GetNoeuds();
    EXPECT_EQ(c->GetpMat().f_SpecificLowerConnectionRef, "LOWERCON_");
    EXPECT_EQ(test::lines_of(c->GetpMat().listeNoms), (Lines{"LOWERCON", "LOWERCON_"}));
    EXPECT_VECT(anchor_point(*c, "LOWERCON_"), {0, 0, 0});
    EXPECT_VECT(anchor_point(*c, "Anc_0"), {0, -2, 0});
    EXPECT_FLOAT_EQ(c->GetOrientation(), 0);
    // Built again, the reference is set: the point is reused.
    c->Recalculer3D();
    EXPECT_EQ(c->GetpMat().listeNoms.GetCount(), 2);
    // A reference naming a point takes that point.
    c->GetpMat().f_SpecificLowerConnectionRef = "lowercon";
    c->Recalculer3D();
    EXPECT_VECT(anchor_point(*c, "Anc_0"), {0, -9, 0});
}

TEST(Mast, OrientationFromConnectionsOnABentTube) {
    // The upper connection half way up a bent tube: the element turns so that the line between
    // its connections runs up its Y axis.
    auto o = mast({"cintre=(10,50)"});
    o->GetpMat().f_SpecificUpperConnection = true;
    o->GetpMat().f_UpperConnection = {0, 0, 5};
    o->invalider3D();
    o->GetNoeuds();
    t_mat44 rotation;
    t_vect3 direction;
    const float l = o->GetCintre().GetPolygone3d().longueur_dev();
    const t_vect3 upper = o->GetImagePoint({0, 0, 5}, false, l, kMatPasTangente, rotation, direction);
    ASSERT_GT(upper[0], 0.1f);
    EXPECT_NEAR(o->GetOrientation(), std::atan2(upper[0], upper[1]), 1e-5);
    EXPECT_VECT(anchor_point(*o, "UPPERCON"), {0, vect3_length(upper), 0});
    EXPECT_VECT(anchor_point(*o, "Anc_0"), {0, 0, 0});
}

TEST(Mast, SkinSwitchesStationsAndNeutralAxis) {
    auto bare = mast({"ancragesinduits=(HOUNDS,0,0,8)"});
    bare->GetpMat().f_ShowSkin = false;
    bare->invalider3D();
    EXPECT_EQ(bare->GetNoeuds().GetCount(), 3 * 7);
    EXPECT_EQ(bare->GetAncragesInduits().GetCount(), 3);

    struct Case {
        int32_t subElements;
        int32_t stations;
    };
    for (const Case& c : {Case{0, 2}, Case{1000, 500}, Case{3, 3}}) {
        auto m = mast();
        m->GetpMat().f_StructureSubElemsNumber = c.subElements;
        m->invalider3D();
        m->GetNoeuds();
        EXPECT_EQ(m->GetNbSecGlob(), c.stations) << c.subElements;
    }
    // Sections closer than the step still get two stations each.
    auto close = mast({}, "sections=(0.1,0.08,0)(0.1,0.08,0.01)(0.05,0.04,10)");
    close->GetNoeuds();
    EXPECT_EQ(close->GetNbSecGlob(), 2 + 50 - 1);

    // A face line read on a mast never built builds it.
    auto fresh = mast();
    EXPECT_EQ(fresh->Getpoly3dRefLine().GetCount(), 50);
    EXPECT_TRUE(fresh->Getmaillage_Ok());

    for (const auto& [colour, axis] : {std::pair{t_coulRGB{50, 50, 50}, t_coul4Byte{255, 255, 255, 255}},
                                       std::pair{t_coulRGB{200, 200, 200}, t_coul4Byte{0, 0, 0, 255}}}) {
        auto m = mast();
        m->GetpMat().teinte = colour;
        m->GetpMat().f_ShowNeutralAxis = true;
        m->invalider3D();
        const int32_t axe = 50 + 37;
        ASSERT_GT(m->GetMailles().GetCount(), axe);
        ASSERT_EQ(m->GetListeCoulAmbiantesMailles().GetCount(), axe + 1);
        EXPECT_EQ(m->GetListeCoulAmbiantesMailles().get_element(axe), axis);
        EXPECT_EQ(m->GetListeCoulAmbiantesMailles().get_element(0),
                  (t_coul4Byte{colour.R, colour.G, colour.B, 255}));
        // Up the middle of the ellipses.
        EXPECT_VECT(m->GetNoeuds().Items(m->GetMailles().Items(axe)->Items(0)), {0, 0, 0});
    }
}

// Sections going back down the tube once made pairs taller than the mast, each given stations at
// the mast's step: 0 to 512 m on a mast of 0.5 m built 51 200 rings and smoothing them took minutes.
// The steps are then spread over the sections' whole run (1023.5 m, one step per 20.47 m: 25
// stations up, 2 down, one shared). A rising mast past 500 stations keeps them all. The case also
// runs alone under a time limit (tests/rig/CMakeLists.txt).
TEST(Mast, StationsOfSectionsGoingBackDownAreBounded) {
    struct Case {
        const char* sections;
        int32_t subElements;
        int32_t stations;
        std::vector<std::string> notices;
    };
    const std::vector<Case> cases{
        {"sections=(0.1,0.08,0)(0.1,0.08,512)(0.05,0.04,0.5)",
         50,
         26,
         {"The sections of the mast \"MAST\" go back down the tube; it is built with 26 stations, its 50 "
          "sub-elements spread over the sections' whole run."}},
        {"sections=(0.1,0.08,0)(0.1,0.08,0.01)(0.1,0.08,0.02)(0.1,0.08,0.03)(0.1,0.08,0.04)(0.05,0.04,10)",
         500,
         1 + 4 + 497,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sections);
        test::RecordingNotifier notifier;
        auto m = mast({}, c.sections);
        m->GetpMat().f_StructureSubElemsNumber = c.subElements;
        m->invalider3D();
        m->GetNoeuds();
        EXPECT_EQ(m->GetNbSecGlob(), c.stations);
        EXPECT_EQ(m->GetNoeuds().GetCount(), c.stations * 37 + 2 * 7);
        EXPECT_EQ(notifier.notices, c.notices);
    }
}

// A half-section count read as a huge number once built rings of that many points (and 2n - 1
// overflowed): it is built at the bound, with a notice; a count within it builds as asked.
TEST(Mast, RingPointsAreBounded) {
    struct Case {
        int32_t halfSection;
        int32_t ringPoints;
        bool notice;
    };
    for (const Case& c :
         {Case{19, 37, false}, Case{kMatMaxPointsDemiSection, 501, false}, Case{0x40000001, 501, true}}) {
        SCOPED_TRACE(c.halfSection);
        test::RecordingNotifier notifier;
        auto m = mast({}, "sections=(0.1,0.08,0)(0.05,0.04,10)");
        m->GetpMat().f_StructureNbPtsToDescribeHalfSection = c.halfSection;
        m->invalider3D();
        m->GetNoeuds();
        EXPECT_EQ(PointsParAnneauMat(m->GetpMat()), c.ringPoints);
        EXPECT_EQ(m->GetNoeuds().GetCount(), m->GetNbSecGlob() * c.ringPoints + 2 * 7);
        EXPECT_EQ(notifier.notices.size(), c.notice ? 1u : 0u);
    }
}

// A box section with a fin on its +y side only, kept as it is (method 6 mirrors nothing), and a
// named point at the fin's tip halfway up.
std::unique_ptr<t_Mat> finned_mast() {
    const std::string fin =
        "(9,0.1,0,0.1,0.05,0.02,0.05,0.02,0.15,-0.02,0.15,-0.02,0.05,-0.1,0.05,-0.1,-0.05,0.1,-0.05)";
    auto m = mast({"sectionscustom=" + fin + fin, "ancragesinduits=(FIN,0,0.15,5)"},
                  "sections=(0.1,0.05,0)(0.1,0.05,10)");
    m->GetpMat().f_SectionDiscretizationMethod = 6;
    m->invalider3D();
    return m;
}

TEST(Mast, AnAsymmetricSkinStandsOnTheSideOfItsNamedPoints) {
    auto m = finned_mast();
    const t_vect3 tip = anchor_point(*m, "FIN");
    EXPECT_VECT(tip, (t_vect3{0, 5, 0.15f}));
    // The station nodes come first; the skin's fin reaches out on the anchor's side.
    const int32_t nodes = m->GetNbSecGlob() * m->GetNptsPerSec();
    ASSERT_GT(nodes, 0);
    float farthest = 0;
    for (int32_t i = 0; i < nodes; ++i)
        if (std::fabs(m->GetNoeuds().Items(i)[2]) > std::fabs(farthest))
            farthest = m->GetNoeuds().Items(i)[2];
    EXPECT_NEAR(farthest, tip[2], 1e-4);
    // Mirroring the skin must not turn it inside out: every skin facet faces away from the axis.
    const t_Mat_entiers& facettes = m->Getfacettes();
    int32_t skin = 0;
    for (int32_t f = 0; f < facettes.GetCount(); ++f) {
        if (facettes.GET_valeur(f, 1) >= nodes)
            continue;
        t_vect3 centre{0, 0, 0};
        for (int32_t k : {1, 3, 5})
            centre =
                vect3_add(centre, vect3_scale(m->GetNoeuds().Items(facettes.GET_valeur(f, k)), 1.0f / 3));
        const t_vect3 outwards{centre[0], 0, centre[2]};
        EXPECT_GT(vect3_dot(m->GetNormales().Items(facettes.GET_valeur(f, 0)), outwards), 0) << f;
        ++skin;
    }
    EXPECT_GT(skin, 0);
}

TEST(Mast, DegenerateMastsStandAtTheirOrigin) {
    for (const char* sections : {"sections=", "sections=(0.1,0.1,2)", "sections=(0.1,0.1,2)(0.1,0.1,2)"}) {
        SCOPED_TRACE(sections);
        auto m = mast({"ancragesinduits=(HOUNDS,0,0,8)"}, sections);
        EXPECT_TRUE(m->IsDegenerate());
        EXPECT_EQ(test::lines_of(m->GetNomAncragesInduits()), (Lines{"Anc_0", "Anc_1", "HOUNDS"}));
        EXPECT_EQ(m->GetNbSecGlob(), 0);
        for (int32_t i = 0; i < 3; ++i) {
            EXPECT_VECT(m->GetAncragesInduits().Items(i), {0, 0, 0});
            expect_identity(m->GetRotAncragesInduits().Items(i));
        }
        EXPECT_TRUE(finite(m->GetNoeuds()));
        EXPECT_EQ(m->Getpoly3dFaceAvant().GetCount(), 0);
        EXPECT_VECT(m->GetInverseImagePoint({1, 2, 3}), {0, 0, 0});
        EXPECT_EQ(m->ParametreALongueur(1), 0);
    }
}

// ---- placement on the reference ------------------------------------------------------------------

class MastPlacement : public ::testing::Test {
protected:
    MastPlacement() {
        auto& boat = add(scene, std::make_unique<t_repere_cplx>());
        boat.SetTranslation({1, 0, 0});
        boat.SetRotation({0, 0, kQuarterTurn});
        boat.ReInitFromParams(false);
        add(scene, std::make_unique<Publisher>(
                       "HULL", std::vector<test::PublishedAnchor>{
                                   {"MastStep", {3, 0, 0.5f}, mat44_axis_angle({1, 0, 0}, kQuarterTurn)}}));
        holder = &boat;
    }
    t_Mat& Mast(const std::string& p_ref, const std::string& p_anchor, bool p_orientation) {
        auto m =
            mast({"position=(5,5,5)", "description=(0,0,0,0,0,0,0,0,0,0,0,1,,," + p_ref + "," + p_anchor +
                                          ",0,0,0,0,0,0,0," + (p_orientation ? "1" : "0") + ")"});
        t_Mat& ref = add(*holder, std::move(m));
        scene.reassigne_scene(&scene);
        ref.ReInitFromParams(true);
        return ref;
    }
    t_mat44 SceneFrame(t_element3D& p_element) {
        t_mat44 m = mat44_identity();
        scene.trouve_chgt_repere_elem(&p_element, mat44_identity(), m);
        return m;
    }

    t_elt3d_complexe scene;
    t_repere_cplx* holder = nullptr;
};

TEST_F(MastPlacement, OnTheHullsStep) {
    t_Mat& turned = Mast("HULL", "MASTSTEP", true);
    EXPECT_EQ(turned.GetpMat().f_RefPt1, "HULL");
    const t_mat44 expected =
        mat44_multiply(mat44_translation({3, 0, 0.5f}), mat44_axis_angle({1, 0, 0}, kQuarterTurn));
    const t_mat44 m = SceneFrame(turned);
    for (size_t r = 0; r < 4; ++r)
        for (size_t c = 0; c < 4; ++c)
            EXPECT_NEAR(m[r][c], expected[r][c], 1e-5) << r << "," << c;
    // In the boat's frame, turned back a quarter about z.
    EXPECT_VECT(turned.GetpMat().posi, {0, -2, 0.5f});

    t_Mat& upright = Mast("HULL", "MASTSTEP", false);
    const t_mat44 u = SceneFrame(upright);
    EXPECT_VECT(mat44_get_translation(u), {3, 0, 0.5f});
    EXPECT_VECT(upright.GetpMat().angles, {0, 0, 0});
}

TEST_F(MastPlacement, MissingElementOrAnchor) {
    t_Mat& ghost = Mast("GHOST", "MASTSTEP", true);
    EXPECT_VECT(ghost.GetpMat().posi, {5, 5, 5});
    t_Mat& origin = Mast("HULL", "NOPE", true);
    EXPECT_VECT(mat44_get_translation(SceneFrame(origin)), {0, 0, 0});
}

// ---- life cycle -----------------------------------------------------------------------------------

TEST(MastElement, ScalesCopiesAndRenames) {
    auto m = mast({"ancragesinduits=(HOUNDS,0.1,0,8)", "position=(1,2,3)", "listepts=(0,0,0)(1,0.5,0)",
                   "sectionscustom=(4,0.1,0,0,0.1,-0.1,0,0.1,0)", "tailleancragesinduits=0.02"});
    t_pMat& p = m->GetpMat();
    p.f_LowerConnection = {0, 0, 1};
    p.f_UpperConnection = {0, 0, 9};
    p.f_RefPt1 = "HULL";
    p.f_RefInternePt1 = "STEP";
    p.f_sectionsProperties.Items(0)->Sec_Thickness = 0.003f;
    p.f_OffsetSectionsTube.set_element(1, {0.01f, 0.02f});
    m->ScaleElem(2, nullptr);
    EXPECT_VECT(p.f_sectionsTube.Items(1), {0.1f, 0.08f, 20});
    EXPECT_EQ(p.f_OffsetSectionsTube.Items(1), (t_vect2{0.02f, 0.04f}));
    EXPECT_FLOAT_EQ(p.diago, 0.04f);
    EXPECT_VECT(p.listePoints.Items(0), {0.2f, 0, 16});
    EXPECT_VECT(p.f_LowerConnection, {0, 0, 2});
    EXPECT_VECT(p.f_UpperConnection, {0, 0, 18});
    EXPECT_VECT(p.posi, {2, 4, 6});
    EXPECT_EQ(p.f_listePolySections.get_element(0)->Items(1), (t_vect2{0, 0.2f}));
    EXPECT_VECT(p.f_polylineCintre3d.Items(1), {2, 1, 0});
    EXPECT_FLOAT_EQ(p.f_sectionsProperties.Items(0)->Sec_Thickness, 0.006f);
    EXPECT_FLOAT_EQ(p.f_sectionsProperties.Items(1)->Sec_Thickness, -1);
    EXPECT_FLOAT_EQ(p.f_sectionsProperties.Items(1)->Sec_Height, 20);
    // The mast kept fixed keeps its place.
    m->ScaleElem(0.5f, m.get());
    EXPECT_VECT(p.posi, {2, 4, 6});
    EXPECT_VECT(p.f_sectionsTube.Items(1), {0.05f, 0.04f, 10});

    const auto copy = m->get_copy();
    auto& copied = dynamic_cast<t_Mat&>(*copy);
    EXPECT_NE(&copied.GetpMat(), &p);
    EXPECT_NE(&copied.GetCintre(), &m->GetCintre());
    EXPECT_EQ(copied.GetpMat().listeNoms.GetCount(), 1);

    m->SetNomRefElementDependant(1, "X");
    m->SetNomRefInterneElementDependant(1, "X");
    EXPECT_EQ(p.f_RefPt1, "HULL");
    EXPECT_EQ(p.f_RefInternePt1, "STEP");
    m->SetNomRefElementDependant(0, "BOAT");
    m->SetNomRefInterneElementDependant(0, "FOOT");
    TStringList refs, internes, noms;
    m->GetRefElementDependants(refs, false, false, &noms);
    m->GetRefInterneElementDependants(internes, false, false);
    EXPECT_EQ(refs.GetText(), "BOAT\r\n");
    EXPECT_EQ(internes.GetText(), "FOOT\r\n");
    EXPECT_EQ(noms.GetText(), "MAST\r\n");
}

TEST(MastElement, ReadAndWrittenBack) {
    // The text: what a mast with a bit of everything writes.
    TStringList text;
    mast({"cintre=(2,45)", "position=(0,0,0.5)",
          "ancragesinduits=(HOUNDS,0,0,8)(SPREADER,0,0,6,0,255,0,0,255)",
          "sectionscustom=(0)(4,0.05,0,0,0.04,-0.05,0,0.05,0)", "listepts=(0,0,0)(1,0.5,0)"})
        ->Ecrire_DansStringList(text, "", nullptr, false, false);
    ASSERT_EQ(text[0], "[MAT");

    ElementKindRegistry registry;
    register_rig_kinds(registry);
    ScopedElementKindRegistry scoped(registry);
    t_elt3d_complexe scene;
    ReadDesScene("", &text, scene, nullptr, nullptr, nullptr, "");
    ASSERT_EQ(scene.Getelements().GetCount(), 1);
    auto* read = dynamic_cast<t_Mat*>(scene.Getelements().get_element(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Getgenre(), "MAT");
    TStringList again;
    read->Ecrire_DansStringList(again, "", nullptr, false, false);
    EXPECT_EQ(test::lines_of(again), test::lines_of(text));
}

} // namespace
} // namespace tv
