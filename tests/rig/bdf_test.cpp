/*
 * Checks a two-armed spreader, t_Bdf, from its geometry helpers up to its mesh, placement,
 * scaling, text block and deformed anchors. A test builds a spreader, writes straight into the
 * parameters behind GetpBdf() and reads the results through the getters; where a mesh is already
 * built, invalider3D or Recalculer3D comes before the next reading. Arm 0 runs along +z and arm 1
 * along -z, so many expectations are mirrored pairs. The placement tests share a fixture whose
 * scene owns the mast and the spreaders hung on it.
 */
#include "rig/bdf.h"

#include "foundation/mat44.h"
#include "foundation/vect_math.h"
#include "platform/string_list.h"
#include "rig/mat.h"
#include "rig/structural_attachment.h"
#include "rig/structural_elements.h"
#include "rig_test_elements.h"
#include "scene/des_vocabulary.h"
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

// Angle parameters are in radians: 90 * kDegree is pi / 2.
constexpr float kDegree = std::numbers::pi_v<float> / 180;

// p_ecartement shifts an arm's root along z, away from the centre: with the default 0.1, the tip
// of an arm of length 1 lands at 1.1. Passing 0 leaves pure directions to compare. The tests rely
// on the default length of 1.
std::unique_ptr<t_Bdf> spreader(float p_ecartement = 0.1f) {
    auto p = std::make_unique<t_pBdf>();
    p->nom = "SPREADER1";
    p->Ecartement = p_ecartement;
    return std::make_unique<t_Bdf>(std::move(p));
}

// Maps the arm's end from arm coordinates, where arm 0 ends at +Longueur and arm 1 at -Longueur.
// The length is read at the call, so a changed parameter counts at once.
t_vect3 tip(const t_Bdf& p_bdf, int32_t p_bras) {
    return p_bdf.TransformerPointBras(
        {0, 0, p_bras == 0 ? p_bdf.GetpBdf().Longueur : -p_bdf.GetpBdf().Longueur}, p_bras);
}

TEST(SpreaderGeometry, ArmMapping) {
    struct Case {
        const char* what;
        int32_t mode;
        t_vect3 angles; // tilt, sweep, twist (degrees)
        t_vect3 point;  // of arm 0; arm 1 takes its mirror in z
        t_vect3 arm0;
        t_vect3 arm1;
    };
    const float s10 = std::sin(10 * kDegree);
    const float c10 = std::cos(10 * kDegree);
    // The arm turns first and is shifted afterwards: a sweep of 10 degrees gives z = cos 10 + 0.1
    // but x = sin 10, not 1.1 * sin 10.
    for (const Case& c :
         {Case{"straight", 0, {0, 0, 0}, {0, 0, 1}, {0, 0, 1.1f}, {0, 0, -1.1f}},
          Case{"sweep", 0, {0, 10, 0}, {0, 0, 1}, {s10, 0, c10 + 0.1f}, {s10, 0, -c10 - 0.1f}},
          Case{"tilt", 0, {10, 0, 0}, {0, 0, 1}, {0, -s10, c10 + 0.1f}, {0, -s10, -c10 - 0.1f}},
          // In mode 2 the tilt turns both arms about z by the same angle.
          Case{"tilt about z", 2, {10, 0, 0}, {1, 0, 0}, {c10, s10, 0.1f}, {c10, s10, -0.1f}},
          Case{"twist", 0, {0, 0, 90}, {1, 0, 0}, {0, 1, 0.1f}, {0, 1, -0.1f}},
          Case{"projected sweep alone",
               1,
               {0, 10, 0},
               {0, 0, 1},
               {s10, 0, c10 + 0.1f},
               {s10, 0, -c10 - 0.1f}}}) {
        SCOPED_TRACE(c.what);
        auto s = spreader();
        s->GetpBdf().ModeCalculDecalageAngulaire = c.mode;
        s->GetpBdf().DecalageAngulaire = vect3_scale(c.angles, kDegree);
        EXPECT_VECT(s->TransformerPointBras(c.point, 0), c.arm0);
        EXPECT_VECT(s->TransformerPointBras({c.point[0], c.point[1], -c.point[2]}, 1), c.arm1);
    }
    // Both angles measured in projection.
    auto s = spreader(0);
    // In projection, 45 degrees each way means one unit along x and one along -y for each unit of
    // z. (1, -1, 1) is then brought back to length 1 by 1 / sqrt(3); two successive turns would
    // give unequal components.
    s->GetpBdf().DecalageAngulaire = {45 * kDegree, 45 * kDegree, 0};
    const float k = 1 / std::sqrt(3.0f);
    EXPECT_VECT(tip(*s, 0), {k, -k, k});
    EXPECT_VECT(s->TransformDirection({0, 0, 2}, 0), {2 * k, -2 * k, 2 * k});
    // The distortion scales the straight arm first.
    s->GetpBdf().DecalageAngulaire = {0, 0, 0};
    // The angles are back at zero, so the factor 2 on z shows alone: length 1 becomes 2.
    s->GetpBdf().distorsion = {1, 1, 2};
    EXPECT_VECT(tip(*s, 1), {0, 0, -2});
}

TEST(SpreaderGeometry, BendThresholdsAndStations) {
    auto s = spreader();
    t_pBdf& p = s->GetpBdf();
    // A null curve stands for a straight arm. It is returned for a depth that is zero or tiny, and
    // for a deepest point almost at the root or the tip, even with a real depth of 0.05.
    for (const auto& [depth, position] : {std::pair{0.00001f, 0.5f}, std::pair{0.05f, 0.0005f},
                                          std::pair{0.05f, 0.9995f}, std::pair{0.0f, 0.5f}}) {
        p.f_cintreMax = depth;
        p.f_posCintreMax = position;
        EXPECT_EQ(s->MakeBendCurve(), nullptr) << depth << " " << position;
    }
    t_vect3 centre;
    // Starts at 1 so that the zero expected below proves the call wrote it.
    float angle = 1;
    // A null curve is accepted here. Station 5 of 21 lies at 5 / 20 = 0.25 of the arm, and the 0.1
    // root shift is not part of a station centre.
    s->GetStationCentre(nullptr, 5, 21, 1, centre, angle);
    EXPECT_VECT(centre, {0, 0, -0.25f});
    EXPECT_EQ(angle, 0.0f);

    p.f_cintreMax = 0.1f;
    p.f_posCintreMax = 0.5f;
    const auto curve = s->MakeBendCurve();
    // Stops the test here, since a null curve would pass below as a straight arm.
    ASSERT_NE(curve, nullptr);
    // Deepest in the middle, towards +x, level there; turned towards +x at the root.
    s->GetStationCentre(curve.get(), 10, 21, 0, centre, angle);
    EXPECT_VECT(centre, {0.1f, 0, 0.5f});
    EXPECT_NEAR(angle, 0, 0.02f);
    s->GetStationCentre(curve.get(), 0, 21, 0, centre, angle);
    EXPECT_GT(angle, 0.3f);
    // A separate variable, because angle must still hold arm 0's root value for the comparison.
    float mirrored = 0;
    s->GetStationCentre(curve.get(), 0, 21, 1, centre, mirrored);
    EXPECT_EQ(mirrored, -angle);
    // The bend is back to zero at the tip: station 20 of 21 lies on the axis at the full length.
    s->GetStationCentre(curve.get(), 20, 21, 1, centre, angle);
    EXPECT_VECT(centre, {0, 0, -1});
}

TEST(SpreaderGeometry, SectionRing) {
    auto s = spreader();
    for (int32_t j = 0; j < 8; ++j) {
        const float a = float(j) * 45 * kDegree;
        // The third argument is the half size along y, the fourth along x: j = 2 is at 90 degrees
        // and gives (0, 0.5, 0).
        const t_vect3 q = s->GetPointSection(j, 8, 0.5f, 2);
        EXPECT_NEAR(q[0], 2 * std::cos(a), 1e-4f) << j;
        EXPECT_NEAR(q[1], 0.5f * std::sin(a), 1e-4f) << j;
        EXPECT_EQ(q[2], 0.0f);
    }
    // The polygon kept between calls has one point more than the ring asked for.
    EXPECT_EQ(s->GetpBdf().f_polySection2D.GetCount(), 9);
    s->GetPointSection(0, 16, 1, 1);
    EXPECT_EQ(s->GetpBdf().f_polySection2D.GetCount(), 17);
    // Going back from 16 points to 8 must rebuild the polygon. Index 4 of 8 is at 180 degrees, x =
    // -1; on the 16-point polygon it would be at 90 degrees, x = 0.
    EXPECT_NEAR(s->GetPointSection(4, 8, 1, 1)[0], -1, 1e-4f);
    EXPECT_EQ(s->GetpBdf().f_polySection2D.GetCount(), 9);
    s->invalider3D();
    EXPECT_FALSE(s->GetpBdf().f_polySection2D_ok);
}

TEST(SpreaderGeometry, ConnectionAxes) {
    auto s = spreader();
    s->GetpBdf().SectionBase = {0.04f, 0.02f};
    const t_vect3 o{0, 0, 0}, z{0, 0, 1}, x{1, 0, 0}, y{0, 1, 0};
    // The fifth argument is the mode, the last one the arm. With no axis parameters set, the front
    // and aft axes stand at half of 0.04 either side of the centre and reach half of 0.02 inwards
    // and outwards.
    BdfConnectionAxes a = s->CalculerAxesConnexion(o, z, x, y, 0, true, 0);
    EXPECT_VECT(a.F_in, {0.02f, 0, 0.01f});
    EXPECT_VECT(a.F_out, {0.02f, 0, -0.01f});
    EXPECT_VECT(a.A_in, {-0.02f, 0, 0.01f});
    EXPECT_VECT(a.A_out, {-0.02f, 0, -0.01f});
    // In mode 1 the outer length is counted from the inner end instead of the pivot: 0.01 - 0.01 =
    // 0.
    a = s->CalculerAxesConnexion(o, z, x, y, 1, true, 0);
    EXPECT_VECT(a.F_in, {0.02f, 0, 0.01f});
    EXPECT_VECT(a.F_out, {0.02f, 0, 0});
    EXPECT_VECT(a.A_out, {-0.02f, 0, 0});

    // Angles turn the axes about y: about their pivot, or about their inner end in mode 1; the
    // second arm turns them the other way.
    t_pBdf& p = s->GetpBdf();
    p.f_FrontAxisAngle = std::numbers::pi_v<float> / 2;
    p.f_FrontAxisIntLength = 0.1f;
    p.f_FrontAxisExtLength = 0.2f;
    // A quarter turn takes +z to +x. From the pivot at x = 0.02, the inner end goes to 0.02 + 0.1
    // = 0.12 and the outer one to 0.02 - 0.2 = -0.18.
    a = s->CalculerAxesConnexion(o, z, x, y, 0, true, 0);
    EXPECT_VECT(a.F_in, {0.12f, 0, 0});
    EXPECT_VECT(a.F_out, {-0.18f, 0, 0});
    // Here the inner end (0.02, 0, 0.1) is the centre and stays put. Arm 1 turns the other way, so
    // the outer end swings to x = 0.02 + 0.2 = 0.22.
    a = s->CalculerAxesConnexion(o, z, x, y, 1, true, 1);
    EXPECT_VECT(a.F_in, {0.02f, 0, 0.1f});
    EXPECT_VECT(a.F_out, {0.22f, 0, 0.1f});
}

TEST(SpreaderMesh, Counts) {
    struct Case {
        const char* what;
        t_vect2 base;
        int32_t mode;
        int32_t nodes;
        int32_t polylines;
        int32_t facets;
    };
    // Per arm: one ring per station, one longitudinal line per ring point, two half rings per cap,
    // two triangles per step of each band; with the axes two 2-node lines and two tubes of 16
    // nodes, 8 generator lines, 2 rings and a closed band.
    for (const Case& c :
         {Case{"lines", {0, 0}, 1, 2 * 21, 2 * (21 + 1), 0},
          Case{"rings", {0.04f, 0.02f}, 1, 2 * 168, 2 * (21 + 8 + 4), 2 * (20 * 8 * 2 + 2 * 3 * 2)},
          Case{"axes",
               {0.04f, 0.02f},
               3,
               2 * (168 + 4 + 2 * 16),
               2 * (21 + 8 + 4 + 2 + 2 * 10),
               2 * (20 * 8 * 2 + 2 * 3 * 2 + 2 * 16)}}) {
        SCOPED_TRACE(c.what);
        // A new spreader per case, so that its parameters are set before the first getter is
        // called. In the rings case an arm has 21 * 8 = 168 nodes and 20 * 8 * 2 = 320 band
        // triangles; a cap's half rings of 4 points make 3 steps, hence 6 triangles.
        auto s = spreader();
        s->GetpBdf().SectionBase = c.base;
        s->GetpBdf().SectionSommet = vect2_scale(c.base, 0.5f);
        s->GetpBdf().f_BDFStructureRotationMode = c.mode;
        EXPECT_EQ(s->GetNoeuds().GetCount(), c.nodes);
        EXPECT_EQ(s->GetMailles().GetCount(), c.polylines);
        EXPECT_EQ(s->Getfacettes().GetCount(), c.facets);
        EXPECT_EQ(s->GetNbSecGlob(), 21);
        EXPECT_EQ(test::lines_of(s->GetNomAncragesInduits()), (Lines{"Anc_0", "Anc_1", "Anc_C"}));
        EXPECT_VECT(s->GetAncragesInduits().Items(1), {0, 0, -1.1f});
    }
    auto lines = spreader();
    lines->GetpBdf().SectionBase = {0, 0};
    // With a zero section a ring shrinks to one node but is still written as a closed polyline,
    // from node 0 to itself. The 21 rings therefore still come before the longitudinal line at
    // index 21.
    EXPECT_EQ(lines->GetMailles().Get_liste(0)->Elements(), (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(lines->GetMailles().Get_liste(21)->GetCount(), 21);
    EXPECT_EQ(lines->GetNptsPerSec(), 1);
    EXPECT_VECT(lines->GetNoeuds().Items(20), {0, 0, 1.1f});

    auto rings = spreader();
    rings->GetpBdf().SectionBase = {0.04f, 0.02f};
    rings->GetNoeuds();
    EXPECT_EQ(rings->GetNptsPerSec(), 8);
    // Ring r takes nodes 8r to 8r + 7 and repeats the first to close: 24 to 31 for r = 3.
    EXPECT_EQ(rings->GetMailles().Get_liste(3)->Elements(),
              (std::vector<int32_t>{24, 25, 26, 27, 28, 29, 30, 31, 24}));
    // The caps follow the 21 rings and 8 longitudinal lines, hence index 29. The second half ring
    // runs backwards, so that node 0 faces 7, 1 faces 6 and so on across the cap.
    EXPECT_EQ(rings->GetMailles().Get_liste(29)->Elements(), (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(rings->GetMailles().Get_liste(30)->Elements(), (std::vector<int32_t>{7, 6, 5, 4}));
    // The root ring of arm 0 around the root, half a mast width out.
    EXPECT_VECT(rings->GetNoeuds().Items(2), {0, 0.02f, 0.1f});
    // Below 1, the ring point count is 1; the stored count stays.
    rings->GetpBdf().Npoints = -3;
    // The mesh already exists with 8 points per ring, so it is dropped before the count is tried
    // again.
    rings->invalider3D();
    EXPECT_EQ(rings->GetNoeuds().GetCount(), 2 * 21);
    EXPECT_EQ(rings->GetpBdf().Npoints, -3);
}

TEST(SpreaderMesh, TurnedArmsTurnTheirNormals) {
    auto s = spreader();
    s->GetpBdf().SectionBase = {0.04f, 0.04f};
    // Same section at root and tip: on a tapered arm the normals would lean along x and the test
    // below would fail.
    s->GetpBdf().SectionSommet = {0.04f, 0.04f};
    s->GetpBdf().ModeCalculDecalageAngulaire = 0;
    s->GetpBdf().DecalageAngulaire = {0, 90 * kDegree, 0};
    // Arm 0 now runs along +x: its band normals lie across x.
    const t_Mat_entiers& facets = s->Getfacettes();
    for (int32_t f = 0; f < 20; ++f) {
        // Normals are stored per node, so a facet's first corner gives the index.
        const t_vect3 n = s->GetNormales().Items(facets.GET_valeur(f, 0));
        EXPECT_NEAR(n[0], 0, 1e-4f) << f;
        EXPECT_NEAR(vect3_length(n), 1, 1e-4f) << f;
    }
}

// A mast standing at (1, 0, 0) in a frame moved by (0, 0, 2), publishing "POSSPREADER1" 6 m up.
class SpreaderPlacement : public ::testing::Test {
protected:
    SpreaderPlacement() {
        auto& frame = add(scene, std::make_unique<t_repere_cplx>());
        frame.SetTranslation({0, 0, 2});
        frame.ReInitFromParams(false);
        auto p = std::make_unique<t_pMat>();
        // The mast is filled from description lines: the keyword selects the parameter, then the
        // reader takes the value from the same line.
        for (const std::string& line :
             {std::string("nom=MAST"), std::string("sections=(0.1,0.08,0)(0.05,0.04,10)"),
              std::string("position=(1,0,0)"), std::string("ancragesinduits=(POSSPREADER1,0,0,6)")}) {
            std::string_view copie = line;
            bool suite = false;
            p->LireParamValueFromLigneFichierDES(DesKeywordToParametre(line), copie, suite);
        }
        // The scene's tree owns the elements; mast and holder only point into it.
        mast = &add(frame, std::make_unique<t_Mat>(std::move(p)));
        holder = &frame;
    }
    // Hangs a new spreader on p_ref. posi and angles start at values no placement here produces,
    // so a test can tell "left alone" from "placed". The spreader joins the tree and gets its
    // scene before Recalculer3D, since the reference is given only by name.
    t_Bdf& Spreader(const std::string& p_ref, const std::string& p_anchor, bool p_orientation) {
        auto p = std::make_unique<t_pBdf>();
        p->nom = "SPREADER1";
        p->f_RefPt1 = p_ref;
        p->f_RefInternePt1 = p_anchor;
        p->f_UseRefOrientation = p_orientation;
        p->posi = {5, 5, 5};
        p->angles = {0.1f, 0.2f, 0.3f};
        t_Bdf& s = add(*holder, std::make_unique<t_Bdf>(std::move(p)));
        scene.reassigne_scene(&scene);
        s.Recalculer3D();
        return s;
    }
    // The anchor's frame in the frame holding mast and spreader.
    t_mat44 MastAnchorFrame() {
        const int32_t i = mast->IndexOfAncrageInduit("POSSPREADER1");
        EXPECT_GE(i, 0);
        // Mast position, then anchor offset, then anchor rotation. The holder's own shift of 2
        // along z stays out, because posi is expressed inside that frame.
        return mat44_multiply(
            mat44_multiply(mast->Getposition(), mat44_translation(mast->GetAncragesInduits().Items(i))),
            mast->GetRotAncragesInduits().Items(i));
    }

    t_elt3d_complexe scene;
    t_repere_cplx* holder = nullptr;
    t_Mat* mast = nullptr;
};

TEST_F(SpreaderPlacement, OnTheMastsAnchor) {
    const t_vect3 expected = mat44_get_translation(MastAnchorFrame());
    // Makes sure the anchor really is up the mast, so the comparisons below cannot pass on a frame
    // left at the foot.
    EXPECT_GT(expected[1], 5.0f);

    // The anchor name is written in another case than the mast's own: the match ignores case.
    t_Bdf& turned = Spreader("MAST", "PosSpreader1", true);
    EXPECT_VECT(turned.GetpBdf().posi, expected);
    EXPECT_VECT(turned.GetpBdf().f_pt1, expected);
    EXPECT_VECT(turned.GetpBdf().angles, mat44_to_angles(MastAnchorFrame(), true));
    EXPECT_VECT(mat44_get_translation(turned.Getposition()), expected);

    t_Bdf& upright = Spreader("MAST", "POSSPREADER1", false);
    EXPECT_VECT(upright.GetpBdf().posi, expected);
    EXPECT_VECT(upright.GetpBdf().angles, {0.1f, 0.2f, 0.3f});
}

TEST_F(SpreaderPlacement, WithoutTheAnchorOrTheReference) {
    // With the mast found but not the anchor, the spreader goes to the mast's origin.
    t_Bdf& origin = Spreader("MAST", "NOPE", false);
    EXPECT_VECT(origin.GetpBdf().posi, {1, 0, 0});
    t_Bdf& none = Spreader("", "", true);
    EXPECT_FALSE(none.PlacerSurReference());
    EXPECT_VECT(none.GetpBdf().posi, {5, 5, 5});
    EXPECT_VECT(none.GetpBdf().angles, {0.1f, 0.2f, 0.3f});
    // An unknown reference acts like an empty one: PlacerSurReference returns false and the
    // position stays.
    t_Bdf& ghost = Spreader("GHOST", "X", true);
    EXPECT_FALSE(ghost.PlacerSurReference());
    EXPECT_VECT(ghost.GetpBdf().posi, {5, 5, 5});
}

TEST(SpreaderElement, ScalesCopiesAndRenames) {
    auto s = spreader();
    t_pBdf& p = s->GetpBdf();
    p.posi = {1, 2, 3};
    p.SectionBase = {0.04f, 0.02f};
    p.f_FrontAxisPos = 0.5f;
    p.f_sectionsProperties.Items(0)->Sec_Height = 0.25f;
    // The second argument is the element the scaling was started on. When it is the spreader
    // itself, its dimensions double but its position stays; with another element, as further down,
    // posi is scaled too.
    s->ScaleElem(2, s.get());
    EXPECT_EQ(p.Longueur, 2.0f);
    EXPECT_EQ(p.Ecartement, 0.2f);
    EXPECT_EQ(p.SectionBase, (t_vect2{0.08f, 0.04f}));
    EXPECT_EQ(p.f_FrontAxisPos, 1.0f);
    // This test sets neither f_AftAxisPos nor Sec_Thickness, and they are not doubled like the
    // fields around them.
    EXPECT_EQ(p.f_AftAxisPos, -10001.0f);
    EXPECT_EQ(p.f_sectionsProperties.Items(0)->Sec_Height, 0.5f);
    EXPECT_EQ(p.f_sectionsProperties.Items(0)->Sec_Thickness, -1.0f);
    EXPECT_VECT(p.posi, {1, 2, 3});
    // The anchors follow the new size: length 2 plus shift 0.2.
    EXPECT_VECT(s->GetAncragesInduits().Items(0), {0, 0, 2.2f});
    t_elt3d_complexe other;
    s->ScaleElem(2, &other);
    EXPECT_VECT(p.posi, {2, 4, 6});

    const auto copy = s->get_copy();
    const auto& c = dynamic_cast<const t_Bdf&>(*copy);
    EXPECT_NE(&c.GetpBdf(), &p);
    EXPECT_EQ(c.GetpBdf().Longueur, 4.0f);
    EXPECT_EQ(c.Getgenre(), "BDF");
    EXPECT_EQ(c.GetInfosZones(), (t_infosZones{2, 2}));

    p.f_RefPt1 = "MAST";
    // The spreader has a single reference, at index 0; setting index 1 changes nothing.
    s->SetNomRefElementDependant(1, "OTHER");
    s->SetNomRefInterneElementDependant(1, "OTHER");
    EXPECT_EQ(p.f_RefPt1, "MAST");
    s->SetNomRefInterneElementDependant(0, "HOUNDS");
    TStringList refs, internes, noms;
    s->GetRefElementDependants(refs, false, false, &noms);
    s->GetRefInterneElementDependants(internes, false, false);
    EXPECT_EQ(test::lines_of(refs), Lines{"MAST"});
    EXPECT_EQ(test::lines_of(internes), Lines{"HOUNDS"});
    EXPECT_EQ(test::lines_of(noms), Lines{"SPREADER1"});
}

TEST(SpreaderElement, WritesItsBlock) {
    // 0.0625 is 1/16, exact in binary, so no rounding gets into the text.
    auto s = spreader(0.0625f);
    s->GetpBdf().Symetrique = true;
    s->GetpBdf().posi = {0, 6, 0};
    TStringList text;
    s->Ecrire_DansStringList(text, "", nullptr, false, false);
    const Lines lines = test::lines_of(text);
    // The lines are indexed below, so a wrong count has to end the test.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 6),
              (Lines{"[BDF", "nom=SPREADER1", "visible=1", "couleur=(50,50,50,255)", "position=(0,6,0)",
                     "angles=(0,0,0)"}));
    EXPECT_EQ(lines[6], bdf_description_line(s->GetpBdf()));
    EXPECT_EQ(lines[7], "]");
}

TEST(SpreaderElement, AnchorsOfADeformedRig) {
    t_elt3d_complexe scene;
    t_Bdf& s = add(scene, spreader());
    s.GetpBdf().posi = {0, 5, 0};
    scene.reassigne_scene(&scene);
    s.ReInitFromParams(true);

    t_SuiviModelFile suivi(t_modelType::MT_EF, 1, false);
    t_CST_listeObject& root = suivi.GetListeObjRoot();
    t_CST_PTS& centre =
        append_cst_pts(root, "SPREADER1", "SPREADER1 - CENTRE", t_NaturePTS::NPTS_Pos, 1, {0, 5, 0}, -1);
    t_CST_PTS& rotation =
        append_cst_pts(root, "SPREADER1", "SPREADER1 - ROT", t_NaturePTS::NPTS_Rot, 1, {0, 0, 0}, -1);
    auto node = std::make_unique<t_CST_PTD>();
    node->SetNomCST("SPREADER1 - ANC_0");
    // The node hangs on the centre and rotation points, so its (0, 0, 2) is relative to them. Root
    // takes ownership of the node, while these links are plain pointers to objects already in
    // root.
    node->lienP = &centre;
    node->lienPr = &rotation;
    node->SetPos({0, 0, 2}, false);
    root.ajouter_element(std::move(node));

    s.setListeObjRigDeforme(&root, nullptr, mat44_identity(), 2);
    s.Recalculer3D();
    // Only the anchors: the deformed one where the model has it, in the spreader's frame.
    EXPECT_EQ(s.GetNoeuds().GetCount(), 0);
    // Undeformed, this anchor would be at 1.1, so 2 can only come from the model. The model has no
    // node for anchor 1, which keeps its computed place.
    EXPECT_VECT(s.GetAncragesInduits().Items(0), {0, 0, 2});
    EXPECT_VECT(s.GetAncragesInduits().Items(1), {0, 0, -1.1f});

    // Excluded from the trimming pre-process, it is drawn all the same.
    s.GetpBdf().SetExcludedFromTrimmingPreProcess(true);
    s.Recalculer3D();
    EXPECT_EQ(s.GetNoeuds().GetCount(), 2 * 21);
}

} // namespace
} // namespace tv
