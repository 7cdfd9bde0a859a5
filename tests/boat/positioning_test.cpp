/*
 * Checks how a sail is placed from the lengths of its three sides, on its own or against a support
 * with a mast, and how these elements are written to and read from description lines. A test
 * builds a chord element directly or reads it into a scene, then looks at its corners, which are
 * computed on demand, or at its nodes, which carry the placement in the scene. Changes made
 * straight in the parameters need invalider3D before the corners follow. The last tests cover the
 * table of kinds and a list that refers to elements without owning them.
 */
#include "boat/positioning/boat_kinds.h"
#include "boat/positioning/rig_group.h"
#include "boat/positioning/support_triangu.h"
#include "boat/positioning/tri_cordes.h"

#include "foundation/mat44.h"
#include "foundation/vect_math.h"
#include "platform/string_list.h"
#include "scene/des_reader.h"
#include "scene/element_kinds.h"
#include "scene/elt3d_complexe.h"
#include "support/float_matchers.h"
#include "support/recording_notifier.h"
#include "support/string_lists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

// The expected point is variadic because the preprocessor splits a braced {x, y, z} at its commas;
// __VA_ARGS__ puts it back together.
#define EXPECT_NEAR3(actual, tol, ...)                                                                       \
    EXPECT_THAT((actual), ::tv::test::NearVec(::tv::t_vect3(__VA_ARGS__), tol))

namespace tv {
namespace {

using Lines = std::vector<std::string>;

constexpr double kDeg = std::numbers::pi / 180;

// A scene read from description lines with the boat's kinds.
void read_scene(const Lines& p_lines, t_elt3d_complexe& p_scene) {
    ElementKindRegistry registry;
    // The kinds must be registered before the scene is read, as the reader finds them through the
    // scoped registry. That registry goes at the end of this function, while the elements stay in
    // p_scene.
    register_boat_kinds(registry);
    ScopedElementKindRegistry scoped(registry);
    TStringList text;
    for (const std::string& line : p_lines)
        text.Add(line);
    ReadDesScene("", &text, p_scene, nullptr, nullptr, nullptr, "");
}

Lines written(t_element3D& p_element) {
    TStringList text;
    p_element.Ecrire_DansStringList(text, "", nullptr, false, false);
    return test::lines_of(text);
}

template <class Element> Element& only_element(t_elt3d_complexe& p_scene) {
    // EXPECT and not ASSERT, which can only be used in a function returning void. An element of
    // another kind makes the cast below throw std::bad_cast.
    EXPECT_EQ(p_scene.Getelements().GetCount(), 1);
    return dynamic_cast<Element&>(*p_scene.Getelements().get_element(0));
}

// Luff, leech and foot, in that order; the other parameters keep their defaults, among them a head
// length of 0.01 and no margins.
std::unique_ptr<t_tri_Cordes> chords(float p_gu, float p_ch, float p_bo) {
    auto p = std::make_unique<t_ptri_cordes>();
    p->f_Gu = p_gu;
    p->f_Ch = p_ch;
    p->f_Bo = p_bo;
    return std::make_unique<t_tri_Cordes>(std::move(p));
}

t_vect2 xy(t_vect3 p_point) {
    return {p_point[0], p_point[1]};
}

TEST(ChordPositioning, DefaultsByHeron) {
    // Without parameters the element makes its own default block: luff 10, leech 9.5, foot 3.4.
    t_tri_Cordes tri(nullptr);
    EXPECT_EQ(tri.GetpTri()->nom, "NewChordGeometry");
    EXPECT_EQ(tri.Getgenre(), "GEOCHORD");
    EXPECT_EQ(tri.GetNomTypeTriangulation(), "Chord geometry");
    // s is half the perimeter, 11.45, and gives an area of about 16.14. Twice that over the foot
    // is the head's height h, about 9.50, and l, about 3.13, is how far the head lies aft of the
    // tack.
    const double s = (10 + 9.5 + 3.4) / 2;
    const double h = 2 * std::sqrt(s * (s - 10) * (s - 9.5) * (s - 3.4)) / 3.4;
    const double l = std::sqrt(100 - h * h);
    EXPECT_NEAR3(tri.GetAmure(), 1e-5, {0, 0, 0});
    EXPECT_NEAR3(tri.GetEcoute(), 1e-5, {-3.4f, 0, 0});
    // The head over the clew's side gives the leech its chord.
    EXPECT_NEAR3(tri.GetDrisse(), 1e-4, {float(-l), float(h), 0});
    EXPECT_NEAR(vect3_distance(tri.GetDrisse(), tri.GetEcoute()), 9.5f, 1e-4f);
    // The aft head point 0.01 from the head, square to the luff, towards the clew.
    const t_vect3 k = vect3_sub(tri.GetDrisse(), tri.GetCorne());
    EXPECT_NEAR(vect3_length(k), 0.01f, 1e-6f);
    EXPECT_NEAR(vect3_dot(k, tri.GetDrisse()), 0, 1e-5f);
    EXPECT_LT(k[0], 0);
    EXPECT_EQ(tri.GetAncrageAmure(), tri.GetAmure());
    EXPECT_EQ(tri.GetAncrageCorne(), tri.GetCorne());
    EXPECT_TRUE(tri.GetValide());
}

TEST(ChordPositioning, MarginsAndSheeting) {
    auto tri = chords(10, 9.5f, 3.4f);
    t_ptri_cordes& p = tri->GetpTriCordes();
    p.f_marge_Amure = 0.2f;
    p.f_marge_Drisse = 0.3f;
    p.f_marge_Ecoute = 0.5f;
    p.f_dirEcoute = 0.3f;
    // The parameters were changed directly, which the element does not notice: without this call
    // it could go on using corners computed before.
    tri->invalider3D();
    const t_triangle t = tri->GetTriangle();
    const t_vect3 ta = tri->GetAncrageAmure();
    const t_vect3 ha = tri->GetAncrageDrisse();
    const t_vect3 ca = tri->GetAncrageEcoute();
    // The chords kept; the tack fitting at the origin, the foot's attachment line along -x.
    EXPECT_NEAR(vect3_distance(t.amure, t.drisse), 10, 1e-4f);
    EXPECT_NEAR(vect3_distance(t.drisse, t.ecoute), 9.5f, 1e-4f);
    EXPECT_NEAR(vect3_distance(t.amure, t.ecoute), 3.4f, 1e-4f);
    EXPECT_NEAR3(ta, 1e-6, {0, 0, 0});
    EXPECT_NEAR(ca[1], 0, 1e-5f);
    // The sheet margin puts the fitting beyond the clew, so it lies further aft than the 3.4 of
    // the foot alone.
    EXPECT_LT(ca[0], -3.4f);
    // Each margin along its line: the fitting below the tack and the halyard point above the head
    // on the luff, the sheet point beyond the clew on the line from the luff point at Cd·Gu.
    t_vect3 u = vect3_sub(t.amure, t.drisse);
    vect3_normalize(u);
    EXPECT_NEAR3(vect3_sub(ta, t.amure), 1e-5, vect3_scale(u, 0.2f));
    EXPECT_NEAR3(vect3_sub(t.drisse, ha), 1e-5, vect3_scale(u, 0.3f));
    // f_dirEcoute is a fraction of the luff: 0.3 of 10 is a point 3 above the tack, from which the
    // sheet line runs through the clew.
    const t_vect3 pointLuff = vect3_add_scaled(t.amure, u, 3.0f);
    const t_vect3 cp = vect3_sub(pointLuff, t.ecoute);
    const t_vect3 cca = vect3_sub(t.ecoute, ca);
    EXPECT_NEAR(vect3_length(cca), 0.5f, 1e-5f);
    // A zero cross product puts the three points on one line; the positive dot product below adds
    // that the sheet point is past the clew and not before it.
    EXPECT_NEAR(vect3_length(vect3_cross(cp, cca)), 0, 1e-4f);
    EXPECT_GT(vect3_dot(cp, cca), 0);

    // A vertical luff: the tack 0.2 above its fitting at the origin.
    auto droit = chords(4, 5, 3);
    droit->GetpTriCordes().f_marge_Amure = 0.2f;
    droit->invalider3D();
    EXPECT_NEAR(vect3_length(droit->GetAmure()), 0.2f, 1e-6f);
    // Tack and head lie on one line through the fitting, so the 0.2 long tack vector times 20 is
    // the luff of 4.
    EXPECT_NEAR3(vect3_sub(droit->GetAmure(), droit->GetDrisse()), 1e-4,
                 vect3_scale(droit->GetAmure(), 4.0f / 0.2f));
}

TEST(ChordPositioning, ImpossibleChordsAreInvalid) {
    // Must exist before the element computes, so that it would catch any message sent on the way.
    test::RecordingNotifier notifier;
    t_elt3d_complexe scene;
    // A leech of 2 and a foot of 3 cannot span a luff of 10. In Heron's formula s is 7.5 and s -
    // 10 is negative, so the root, and with it the head, is not a number.
    auto& tri = dynamic_cast<t_tri_Cordes&>(
        *scene.Getelements().get_element(scene.ajouter_element(chords(10, 2, 3))));
    tri.reassigne_scene(&scene);
    tri.ReInitFromParams(true);
    EXPECT_TRUE(std::isnan(tri.GetDrisse()[1]));
    // Computed and valid are two separate states: the calculation has run, but its result cannot
    // be used. The seven nodes stay while the anchors are dropped.
    EXPECT_TRUE(tri.GetinitOk());
    EXPECT_FALSE(tri.GetValide());
    EXPECT_EQ(tri.GetAncragesInduits().GetCount(), 0);
    EXPECT_EQ(tri.GetNoeuds().GetCount(), 7);
    EXPECT_TRUE(notifier.messages.empty());
    // Possible chords again: valid, with the seven anchors.
    tri.SetParams(10, 9.5f, 3.4f, 0.01f, 0, 0, 0);
    EXPECT_TRUE(tri.GetValide());
    EXPECT_EQ(test::lines_of(tri.GetNomAncragesInduits()),
              (Lines{"Clew", "Tack", "HeadFwd", "HeadAft", "ClewAnc", "TackAnc", "HeadFwdAnc"}));
}

TEST(ChordPositioning, SymmetricSail) {
    // The leech of 1 is only a placeholder, too short for a luff of 10 and a foot of 6: a
    // symmetric sail works out its own.
    auto tri = chords(10, 1, 6);
    t_ptri_cordes& p = tri->GetpTriCordes();
    p.f_longueur_corne = 0.2f;
    p.f_twist_corne = 0.3f;
    p.f_Symmetrique = true;
    tri->invalider3D();
    // Called for what it does to the parameters: the computation writes the head angle, leech and
    // twist back into the block.
    tri->GetTriangle();
    // Half the difference between foot and head, (6 - 0.2) / 2 = 2.9, over the luff of 10 gives
    // the luff's lean, about -0.294 rad. The leech spans the same height and half their sum, 3.1,
    // which gives about 10.06.
    const double ha = -std::asin(2.9 / 10);
    EXPECT_NEAR(p.f_angle_corne, ha, 1e-6);
    EXPECT_NEAR(p.f_Ch, std::sqrt(std::pow(10 * std::cos(ha), 2) + 3.1 * 3.1), 1e-5);
    EXPECT_EQ(p.f_twist_corne, 0.0f);
}

TEST(ChordPositioning, LazyComputationAndParameters) {
    auto tri = chords(10, 9.5f, 3.4f);
    const t_vect3 ecoute = tri->GetEcoute();
    // A direct write goes unnoticed, and the clew stays where it was computed. SetParams stores
    // the same foot of 4 and does move it.
    tri->GetpTriCordes().f_Bo = 4;
    EXPECT_EQ(tri->GetEcoute(), ecoute);
    tri->SetParams(10, 9.5f, 4, 0.01f, 0, 0, 0);
    EXPECT_NEAR3(tri->GetEcoute(), 1e-5, {-4, 0, 0});

    // By index and by exact name.
    tri->SetChordParam(t_tri_Cordes::CordeCh, 9);
    EXPECT_EQ(tri->GetByIndex(t_tri_Cordes::CordeCh), 9.0f);
    // An index that names no parameter gives 0, as does a name in the wrong case below, so 0 alone
    // does not prove that the parameter exists.
    EXPECT_EQ(tri->GetByIndex(8), 0.0f);
    EXPECT_EQ(tri->valeurParam("BO"), 4.0f);
    EXPECT_EQ(tri->valeurParam("bo"), 0.0f);
    const t_vect3 avant = tri->GetEcoute();
    tri->modifParam("GU", 11);
    EXPECT_EQ(tri->GetByIndex(t_tri_Cordes::CordeGu), 11.0f);
    EXPECT_EQ(tri->GetEcoute(), avant);
    // Takes degrees and changes the head's twist, not its angle: 90 is stored as pi / 2 and the
    // angle stays 0.
    tri->UpdateAngleTetiere(90);
    // The angle starts at 1 so that the 0 expected below can only come from the call.
    float longueur = 0, angle = 1, twist = 0;
    tri->GetInfosTetieres(longueur, angle, twist);
    EXPECT_FLOAT_EQ(twist, float(std::numbers::pi / 2));
    EXPECT_EQ(longueur, 0.01f);
    EXPECT_EQ(angle, 0.0f);
    tri->UpdateAngleBordure(45);
    EXPECT_FLOAT_EQ(tri->GetangleBo(), float(std::numbers::pi / 4));
    EXPECT_EQ(tri->GetByIndex(t_tri_Cordes::Incidence), tri->GetangleBo());

    // A copy computes again from its own parameters.
    const auto copy = tri->get_copy();
    auto& c = dynamic_cast<t_tri_Cordes&>(*copy);
    // The copy has its own parameter block and has not computed yet, so later changes to one
    // element do not reach the other.
    EXPECT_FALSE(c.GetinitOk());
    EXPECT_NE(&c.GetpTriCordes(), &tri->GetpTriCordes());
    EXPECT_EQ(c.GetByIndex(t_tri_Cordes::CordeGu), 11.0f);
    EXPECT_EQ(c.GetNomTypeTriangulation(), "Chord geometry");
    EXPECT_TRUE(c.GetpositionnementGlobal());
}

TEST(ChordPositioning, AdaptsToABuiltTriangle) {
    auto source = chords(9, 8.2f, 3.1f);
    t_ptri_cordes& p = source->GetpTriCordes();
    p.f_longueur_corne = 0.15f;
    p.f_angle_corne = 0.2f;
    p.f_twist_corne = -0.1f;
    source->invalider3D();
    // The starting chords differ from the source's, so each length found below has been measured
    // from the triangle's points.
    auto copie = chords(1, 1, 1);
    copie->Adapte(source->GetTriangle());
    const t_ptri_cordes& q = copie->GetpTriCordes();
    EXPECT_NEAR(q.f_Gu, 9, 1e-4f);
    EXPECT_NEAR(q.f_Ch, 8.2f, 1e-4f);
    EXPECT_NEAR(q.f_Bo, 3.1f, 1e-4f);
    EXPECT_NEAR(q.f_longueur_corne, 0.15f, 1e-5f);
    EXPECT_NEAR(q.f_angle_corne, 0.2f, 1e-4f);
    EXPECT_NEAR(q.f_twist_corne, -0.1f, 1e-4f);
    EXPECT_EQ(q.f_incidence, 0.0f);
    EXPECT_NEAR3(copie->GetCorne(), 1e-4, source->GetCorne());
}

TEST(ChordPositioning, FootAngleTurnsAboutTheLuff) {
    for (const float degres : {0.0f, 90.0f}) {
        SCOPED_TRACE(degres);
        t_elt3d_complexe scene;
        auto p = std::make_unique<t_ptri_cordes>();
        p->posi = {1, 2, 3};
        p->angles = {0.1f, 0.2f, 0.3f};
        p->f_incidence = float(degres * kDeg);
        auto& tri = dynamic_cast<t_tri_Cordes&>(*scene.Getelements().get_element(
            scene.ajouter_element(std::make_unique<t_tri_Cordes>(std::move(p)))));
        tri.reassigne_scene(&scene);
        tri.ReInitFromParams(true);
        // The expected placement: the element's angles and position as one matrix, applied after
        // the turn about the luff.
        const t_mat44 m = mat44_from_angles_translation({0.1f, 0.2f, 0.3f}, {1, 2, 3}, true);
        t_vect3 u = vect3_sub(tri.GetAmure(), tri.GetDrisse());
        vect3_normalize(u);
        // GetEcoute gives the clew before the foot angle. The luff passes through the tack at the
        // origin, so turning about that axis and then applying the matrix must give node 0.
        const t_vect3 ecoute = vect3_rotate_axis({0, 0, 0}, u, tri.GetEcoute(), float(degres * kDeg));
        EXPECT_NEAR3(tri.GetNoeuds().Items(0), 1e-4, mat44_transform_point(m, ecoute));
        // The head lies on the axis of the turn, so the foot angle does not move it and the matrix
        // alone is enough.
        EXPECT_NEAR3(tri.GetNoeuds().Items(2), 1e-4, mat44_transform_point(m, tri.GetDrisse()));
    }
}

TEST(ChordPositioning, FailureMessage) {
    t_ptri_cordes p;
    p.f_dirEcoute = 0.25f;
    p.f_angle_corne = -0.5f;
    // The message is built from the parameters alone: five decimals, lines ended by \r\n, and
    // angles in radians as stored, so -0.5 is not turned into degrees.
    EXPECT_EQ(chord_failure_message(p), "Chord geometry calculation error; invalid input.\r\n"
                                        "(Lu=10.00000, Le=9.50000, F=3.40000)\r\n"
                                        "(Tm=0.00000, Hm=0.00000, Cm=0.00000, Cd=0.25000)\r\n"
                                        "(Ha=-0.50000, Hl=0.01000, Ht=0.00000)");
}

// ---- description blocks -------------------------------------------------------------------------

TEST(PositioningBlocks, RoundTrips) {
    // One description block per kind, with a label for the traces and for the extra checks at the
    // end of the loop.
    struct Case {
        const char* what;
        Lines lines;
    };
    for (const Case& c :
         {Case{"chords",
               {"[GEOCHORD", "nom=G1", "visible=1", "couleur=(10,20,30,255)", "position=(1,2,3)",
                "angles=(10,-20,30)", "code=Symetrique",
                "description=(10,9.5,3.4,0.01,5,-3,2,SUP,mainsail,0.1,0.2,0.3,0.4,7,1)", "]"}},
          Case{"support",
               {"[GEOCOMBINATION", "nom=SUP", "visible=0", "couleur=(50,50,50,255)", "position=(0,0,0)",
                "angles=(0,0,0)", "description=(0.02,3.5,1.2,0,0.12,0.08,11,0.01,0.4,0.2)", "]"}},
          Case{"rig",
               {"[RIG", "nom=R1", "couleur=(255,0,0,255)", "position=(0,1,0)", "angles=(0,0,0)",
                "description=(mast, boom)", "]"}}}) {
        SCOPED_TRACE(c.what);
        t_elt3d_complexe first;
        read_scene(c.lines, first);
        ASSERT_EQ(first.Getelements().GetCount(), 1);
        // The text written after the first read is the reference, not the input, since reading
        // puts names in capitals and writing sets the precision of numbers. A second pass must
        // then change nothing.
        const Lines once = written(*first.Getelements().get_element(0));
        t_elt3d_complexe second;
        read_scene(once, second);
        ASSERT_EQ(second.Getelements().GetCount(), 1);
        EXPECT_EQ(written(*second.Getelements().get_element(0)), once);
        // Names upper-cased, the rest as read (numbers in their written precision).
        EXPECT_EQ(once.size(), c.lines.size());
        EXPECT_EQ(once.front(), c.lines.front());
        EXPECT_EQ(once[1], c.lines[1]);
        if (std::string(c.what) == "chords") {
            EXPECT_NE(once[7].find(",SUP,MAINSAIL,"), std::string::npos) << once[7];
        }
        if (std::string(c.what) == "rig") {
            EXPECT_EQ(once[5], "description=(MAST, BOOM)");
        }
    }
}

TEST(PositioningBlocks, NamesHoldingTheListsSeparatorsComeBack) {
    t_ptri_cordes chords;
    chords.f_RefSupport = "SUP,1 (A";
    chords.f_RefTypeVoile = "MAIN;)";
    chords.f_marge_Amure = 0.25f;
    // The mode closes the line, after both names. A name split at its own comma would shift the
    // fields behind it, and the mode would come back wrong.
    chords.f_ModeCalculCorne = 1;
    t_ptri_cordes chordsRead;
    chordsRead.DES_InitFromLigneDescription(chords.GetLigneDescription());
    EXPECT_EQ(chordsRead.f_RefSupport, chords.f_RefSupport);
    EXPECT_EQ(chordsRead.f_RefTypeVoile, chords.f_RefTypeVoile);
    EXPECT_EQ(chordsRead.f_marge_Amure, 0.25f);
    EXPECT_EQ(chordsRead.f_ModeCalculCorne, 1);

    t_pRig group;
    group.f_listeRefElts.Add("MAST,2");
    group.f_listeRefElts.Add("BOOM");
    t_pRig groupRead;
    groupRead.DES_InitFromLigneDescription(group.GetLigneDescription());
    // Two entries and not three: the comma inside MAST,2 is not taken for the one between names.
    EXPECT_EQ(test::lines_of(groupRead.f_listeRefElts), (Lines{"MAST,2", "BOOM"}));
}

TEST(PositioningBlocks, AnglesReadBackAsTheRadiansTheyWereWrittenFrom) {
    // Angles are kept in radians and written in degrees; a degree text rounded to a float
    // before converting lost a last bit at each save.
    const float angles[] = {2.8957567e-6f, -4.0952e-6f, 0.1f, 1.2345678f, -3.1415927f, 1e-30f};
    for (const float angle : angles) {
        SCOPED_TRACE(angle);
        t_ptri_cordes chords;
        chords.f_angle_corne = angle;
        chords.f_twist_corne = -angle;
        chords.f_incidence = angle / 3;
        // Each angle field gets a different value, so two fields swapped in the line would not
        // pass unnoticed.
        chords.f_twistEcoute = angle * 7;
        t_ptri_cordes read;
        read.DES_InitFromLigneDescription(chords.GetLigneDescription());
        // Compared exactly on purpose: a tolerance would hide a loss of one last bit, which would
        // add up over repeated saves.
        EXPECT_EQ(read.f_angle_corne, chords.f_angle_corne);
        EXPECT_EQ(read.f_twist_corne, chords.f_twist_corne);
        EXPECT_EQ(read.f_incidence, chords.f_incidence);
        EXPECT_EQ(read.f_twistEcoute, chords.f_twistEcoute);
        EXPECT_EQ(read.GetLigneDescription(), chords.GetLigneDescription());
    }
}

TEST(PositioningBlocks, ChordLineWithoutItsModeConvertsOnce) {
    t_elt3d_complexe scene;
    // Fourteen fields where a complete line has fifteen: the closing mode is missing.
    read_scene({"[GEOCHORD", "description=(10,9.5,3.4,0.01,0,0,0,,,0,0,0,0,0)", "]"}, scene);
    auto& tri = only_element<t_tri_Cordes>(scene);
    const t_ptri_cordes& p = tri.GetpTriCordes();
    EXPECT_FALSE(p.f_Symmetrique);
    // The conversion happens at the first computation, not while reading; it sets the mode to 1
    // and replaces the head angles.
    tri.GetTriangle();
    EXPECT_EQ(p.f_ModeCalculCorne, 1);
    // Zero angles stay (nearly) zero: the conversion measures the head point back in floats.
    EXPECT_NEAR(p.f_angle_corne, 0, 1e-3f);
    EXPECT_NEAR(p.f_twist_corne, 0, 1e-3f);
    const float angle = p.f_angle_corne;
    // Forces a second computation. With the mode now at 1 the angle is taken as it is; converting
    // again would make it drift.
    tri.invalider3D();
    tri.GetTriangle();
    EXPECT_EQ(p.f_angle_corne, angle);
    const Lines lines = written(tri);
    // The last line is the closing bracket, so the description is the one before. It now ends with
    // the mode, and a later read has nothing to convert.
    EXPECT_EQ(lines[lines.size() - 2].substr(lines[lines.size() - 2].size() - 3), ",1)");
}

TEST(PositioningBlocks, EmptyRigGroupAndScaling) {
    t_Rig rig(nullptr);
    EXPECT_EQ(rig.GetpRig().nom, "NewRig");
    EXPECT_EQ(rig.Getgenre(), "RIG");
    EXPECT_EQ(rig.Getliste_triangu().GetCount(), 0);
    EXPECT_EQ(written(rig)[5], "description=(");

    auto tri = chords(10, 9.5f, 3.4f);
    tri->GetpTriCordes().f_dirEcoute = 0.5f;
    tri->GetpTriCordes().posi = {1, 0, 0};
    // Lengths and the position double, while f_dirEcoute keeps its 0.5 because it is a fraction of
    // the luff. The corners follow: a foot of 3.4 puts the clew at -6.8.
    tri->ScaleElem(2, nullptr);
    const t_ptri_cordes& p = tri->GetpTriCordes();
    EXPECT_EQ(p.f_Gu, 20.0f);
    EXPECT_EQ(p.f_longueur_corne, 0.02f);
    EXPECT_EQ(p.f_dirEcoute, 0.5f);
    EXPECT_EQ(p.posi, (t_vect3{2, 0, 0}));
    EXPECT_NEAR3(tri->GetEcoute(), 1e-5, {-6.8f, 0, 0});
}

// ---- the support and placement on it -------------------------------------------------------------

TEST(PositioningSupport, DefaultSupport) {
    t_SupportTriangu support(nullptr);
    EXPECT_EQ(support.GetpSupportTriangu().teinte, (t_coulRGB{50, 50, 50}));
    const auto anchor = [&](const std::string& p_nom) {
        const int32_t i = support.IndexOfAncrageInduit(p_nom);
        EXPECT_GE(i, 0) << p_nom;
        // A missing name is reported by the EXPECT, and the zero vector keeps the lambda from
        // reading at index -1.
        return i >= 0 ? support.GetAncragesInduits().Items(i) : t_vect3{};
    };
    EXPECT_NEAR3(anchor("GenoaTack"), 1e-6, {0, 0, 0});
    // The mast foot starts 3 aft of the genoa's tack and is 0.1 deep: front at -3, centre at
    // -3.05, back at -3.1.
    EXPECT_NEAR3(anchor("MastFootFront"), 1e-6, {-3, 0, 0});
    EXPECT_NEAR3(anchor("MastFoot"), 1e-6, {-3.05f, 0, 0});
    EXPECT_NEAR3(anchor("MastFootBack"), 1e-6, {-3.1f, 0, 0});
    // The mast line 11.1 long, leaning aft by one degree.
    const float un = float(kDeg);
    EXPECT_NEAR3(anchor("MastHead"), 1e-4, {-3.05f - 11.1f * std::sin(un), 11.1f * std::cos(un), 0});
    EXPECT_EQ(support.GetpolygoneAvantMat().GetCount(), 30);
    // 30 points up the mast by 37 around it, plus two, make 1112 nodes. Between them lie 29 by 36
    // cells of two facets each, 2088 in all.
    EXPECT_EQ(support.GetNoeuds().GetCount(), 30 * 37 + 2);
    EXPECT_EQ(support.GetMailles().GetCount(), 30 + 37 + 1);
    EXPECT_EQ(support.Getfacettes().GetCount(), 36 * 29 * 2);
}

TEST(PositioningSupport, StraightMastAndNoTube) {
    auto p = std::make_unique<t_pSupportTriangu>();
    p->cotes.quete = 0;
    p->cotes.vaCintreMat = 0;
    // With no rake, no bend and a top as thick as the foot, both faces are straight and upright,
    // 0.1 apart.
    p->cotes.diamHautMat = 0.1f;
    p->cotes.MatPresent = false;
    t_SupportTriangu support(std::move(p));
    const t_polygone_2d avant = support.GetpolygoneAvantMat();
    const t_polygone_2d arriere = support.GetpolygoneArriereMat();
    ASSERT_EQ(arriere.GetCount(), 30);
    for (int32_t i = 0; i < 30; ++i) {
        // The 30 points are evenly spaced over 29 gaps, from 0 at the foot to 11.1 at the top.
        const float y = 11.1f * float(i) / 29;
        EXPECT_THAT(avant.Items(i), test::NearVec(t_vect2{-3, y}, 1e-4)) << i;
        EXPECT_THAT(arriere.Items(i), test::NearVec(t_vect2{-3.1f, y}, 1e-4)) << i;
    }
    // Without a mast the tube has no nodes, but the outlines and the seven anchors remain, so a
    // sail can still be placed on them.
    EXPECT_EQ(support.GetNoeuds().GetCount(), 0);
    EXPECT_EQ(support.GetAncragesInduits().GetCount(), 7);

    support.ScaleElem(2, &support);
    EXPECT_EQ(support.GetpSupportTriangu().cotes.J, 6.0f);
    // The rake is an angle and does not scale, while J goes from 3 to 6 and the top from 11.1 to
    // 22.2.
    EXPECT_EQ(support.GetpSupportTriangu().cotes.quete, 0.0f);
    EXPECT_NEAR(support.GetpolygoneAvantMat().dernier()[1], 22.2f, 1e-4f);
}

class SupportPlacement : public ::testing::Test {
protected:
    // Reads a default support and a chord element that refers to it, the support first so that it
    // is element 0. The reference is written sup and the name SUP, as case does not matter. What
    // it returns, like the support pointer, belongs to the fixture's scene and lasts as long as
    // the test.
    t_tri_Cordes& Place(const std::string& p_type, float p_gu, float p_ch, float p_bo) {
        read_scene({"[GEOCOMBINATION", "nom=SUP", "]", "[GEOCHORD", "nom=SAIL",
                    "description=(" + std::to_string(p_gu) + "," + std::to_string(p_ch) + "," +
                        std::to_string(p_bo) + ",0.01,0,0,0,sup," + p_type + ",0,0,0,0,0,1)",
                    "]"},
                   scene);
        auto& tri = dynamic_cast<t_tri_Cordes&>(*scene.Getelements().get_element(1));
        support = &dynamic_cast<t_SupportTriangu&>(*scene.Getelements().get_element(0));
        tri.ReInitFromParams(true);
        return tri;
    }
    t_elt3d_complexe scene;
    t_SupportTriangu* support = nullptr;
};

TEST_F(SupportPlacement, MainsailAtTheBoomAlongTheAftFace) {
    t_tri_Cordes& tri = Place("mainsail", 10, 9.5f, 3.4f);
    EXPECT_TRUE(tri.GetpositionnementGlobal());
    const t_polygone_2d arriere = support->GetpolygoneArriereMat();
    int32_t avant = 0;
    const t_vect2 boom = arriere.PointaAbs(1.0f, avant);
    // Node numbers do not follow the order of the anchor names: 4 is the tack fitting and 5 the
    // halyard point, whereas TackAnc is the sixth name. The clew below is therefore looked up by
    // name.
    const t_vect3 tackFitting = tri.GetNoeuds().Items(4);
    const t_vect3 halyard = tri.GetNoeuds().Items(5);
    EXPECT_NEAR3(tackFitting, 1e-4, {boom[0], boom[1], 0});
    // There are no margins, so the distance between the fittings is the luff itself.
    EXPECT_NEAR(vect3_distance(halyard, tackFitting), 10, 1e-3f);
    EXPECT_TRUE(arriere.PointIsOnPolygone(xy(halyard), 1e-3f));
    const int32_t clew = tri.IndexOfAncrageInduit("ClewAnc");
    ASSERT_GE(clew, 0);
    EXPECT_LT(tri.GetAncragesInduits().Items(clew)[0], boom[0]);
}

TEST_F(SupportPlacement, GenoaBeyondTheMastFollowsTheRakedLine) {
    // A luff of 20 reaches well past the default mast of 11.1, so the head cannot lie on the
    // mast's outline.
    t_tri_Cordes& tri = Place("GENOA", 20, 19, 6);
    const t_cotesSupport c;
    const double j = c.J;
    const double q = c.quete;
    // x is how far up the raked line from (-j, 0) a point is 20 from the tack: x² + 2·j·x·sin q +
    // j² = 400, of which this is the positive root. With j = 3 and one degree of rake it is about
    // 19.72.
    const double x = -j * std::sin(q) + std::sqrt(j * j * std::sin(q) * std::sin(q) - j * j + 400);
    const t_vect2 s{float(-j - x * std::sin(q)), float(x * std::cos(q))};
    const t_vect3 halyard = tri.GetNoeuds().Items(5);
    EXPECT_NEAR3(tri.GetNoeuds().Items(4), 1e-5, {0, 0, 0});
    // Only the direction is compared with s; the length is checked on its own below, with a wider
    // tolerance.
    EXPECT_NEAR(vect2_angle(xy(halyard), s), 0, 1e-5f);
    EXPECT_NEAR(vect3_length(halyard), 20, 1e-3f);
}

TEST_F(SupportPlacement, WithoutASupportThePositioningKeepsItsPlace) {
    read_scene(
        {"[GEOCHORD", "position=(0,0,5)", "description=(10,9.5,3.4,0.01,0,0,0,NOPE,GENOA,0,0,0,0,0,1)", "]"},
        scene);
    auto& tri = only_element<t_tri_Cordes>(scene);
    tri.ReInitFromParams(true);
    // No element is called NOPE, so placing reports false and the position read from the line
    // stays in force.
    EXPECT_FALSE(tri.PlacerSurSupport());
    tri.ReInitFromParams(true);
    // Node 3 is at the element's own origin, so it shows the position unchanged.
    EXPECT_NEAR3(tri.GetNoeuds().Items(3), 1e-6, {0, 0, 5});
}

TEST(PositioningList, KindTableMatchesTheKeywords) {
    // The table and the keyword conversion are kept separately, so a kind added to the table must
    // have the same keyword in both.
    for (const TriangulationKindInfo& kind : kTriangulationKinds)
        EXPECT_EQ(ElementKindToDesKeyword(kind.code), kind.keyword);
    // The first row has to stay the chord kind: its default name is compared with that of a new
    // chord block.
    EXPECT_EQ(kTriangulationKinds[0].defaultParameterName, t_ptri_cordes().nom);
}

// ---- the list -------------------------------------------------------------------------------------

TEST(PositioningList, FindsByNameAndFreesNothing) {
    t_liste_triangu liste;
    EXPECT_EQ(liste.IndexNomTriangu("X"), -1);
    auto a = chords(10, 9.5f, 3.4f);
    auto b = chords(10, 9.5f, 3.4f);
    a->Setidentificateur("Genoa");
    b->Setidentificateur("Main");
    liste.set_element(0, a.get());
    // An index past the end appends: asked for 5, the element lands at 1 and the count is 2.
    liste.set_element(5, b.get());
    EXPECT_EQ(liste.GetCount(), 2);
    EXPECT_EQ(liste.IndexNomTriangu("MAIN"), 1);
    // The same element may stand in two places. This overwrites the first entry, so Genoa can no
    // longer be found.
    liste.set_element(0, b.get());
    EXPECT_EQ(liste.IndexNomTriangu("genoa"), -1);
    // Emptying an entry keeps its place, so the other indices do not move; supprimer_element, in
    // contrast, shortens the list.
    liste.SetElemToNil(1);
    EXPECT_EQ(liste.get_element(1), nullptr);
    EXPECT_EQ(liste.IndexNomTriangu("main"), 0);
    liste.supprimer_element(0);
    EXPECT_EQ(liste.GetCount(), 1);
    liste.vider();
    EXPECT_EQ(liste.GetCount(), 0);
    // The elements are still whole: the list never owned them.
    EXPECT_EQ(a->Getidentificateur(), "Genoa");
    EXPECT_EQ(b->GetByIndex(t_tri_Cordes::CordeGu), 10.0f);
}

} // namespace
} // namespace tv
