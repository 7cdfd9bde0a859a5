// The parametric hull: its description block, its wireframe, its anchors, its scaling, and its
// nodes in the structural model.
#include "cst_tree_lines.h"
#include "curves/courbe_bezier.h"
#include "des_text.h"
#include "foundation/mat44.h"
#include "foundation/units.h"
#include "foundation/vect_math.h"
#include "listing.h"
#include "platform/string_list.h"
#include "rig/repere_mat.h"
#include "rig/structural_elements.h"
#include "rig/structural_model.h"
#include "rig_test_elements.h"
#include "scene/des_reader.h"
#include "scene/element_kinds.h"
#include "scene_objects/coque.h"
#include "scene_objects/scene_object_kinds.h"
#include "support/recording_notifier.h"
#include "support/string_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using Lines = std::vector<std::string>;
using test::add;
using test::written;

// The reference is to an element of p_scene, so the scene has to outlive its use.
t_Coque& read_hull(const Lines& p_lines, t_elt3d_complexe& p_scene) {
    return test::read_last<t_Coque>(p_lines, p_scene);
}

// Expected text goes through the same conversion as a float widened to double, because a value
// such as 0.4f is not exactly 0.4 once widened. Values exact in binary, such as 21.5 or 1.5, are
// typed out directly in the tests.
std::string num(float p_valeur) {
    return float_to_text(double(p_valeur));
}

// Mode 0 places one anchor at p_p1, so p_p2 can be left out; the rail modes used here spread p_nb
// anchors from p_p1 to p_p2. The intermediate point and the traveler position keep their defaults
// unless the test sets them.
std::unique_ptr<t_param_ancrage_induit> anchorage(const std::string& p_nom, int32_t p_mode, int32_t p_nb,
                                                  t_vect3 p_p1, t_vect3 p_p2 = {0, 0, 0}) {
    auto a = std::make_unique<t_param_ancrage_induit>();
    a->nom = p_nom;
    a->modeAncrageInduit = p_mode;
    a->nb = p_nb;
    a->PtRail1 = p_p1;
    a->PtRail2 = p_p2;
    return a;
}

TEST(Hull, DefaultBlock) {
    auto p = std::make_unique<t_pCoque>();
    p->nom = "H";
    t_Coque hull(std::move(p));
    // These are the 13 values that open the description. A description that ends after them is
    // read as an old file, as the next test shows.
    const std::string hullValues = num(9.12f) + "," + num(0.4f) + "," + num(0.92f) + "," + num(5.4f) +
                                   ",2,4," + num(0.82f) + "," + num(0.1f) + "," + num(0.68f) + ",21.5," +
                                   num(-0.3f) + "," + num(0.91f) + ",12";
    const std::string roof = "1.5,4.5," + num(5.9f) + ",0," + num(0.35f) + "," + num(0.35f) + "," +
                             num(1.6f) + "," + num(1.6f) + "," + num(0.4f) + "," + num(5.6f);
    // Empty lists leave no line here: neither "sections=" nor "ancragesinduits=" appears, whereas
    // the section hull writes its empty "sections=".
    const Lines expected{"[Coque",
                         "nom=H",
                         "visible=1",
                         "couleur=(50,50,50,255)",
                         "position=(0,0,0)",
                         "angles=(0,0,0)",
                         "distorsion=(1,1,1)",
                         "longueur=1",
                         "tailleancragesinduits=" + num(0.01f),
                         "description=(" + hullValues + ",0,0,0,1," + roof + ",0,1,0.5," + num(1.05f) + "," +
                             num(0.8f) + ",1)",
                         "]"};
    EXPECT_EQ(written(hull), expected);

    hull.GetpCoque().intersections = true;
    hull.GetpCoque().Symetrique = true;
    // The flags were changed directly in the parameters, so the hull is told to take them up
    // again. With both set, the block has a code line for the intersections and none for the
    // symmetry.
    hull.ReInitFromParams(true);
    const Lines lines = written(hull);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "code=intersections"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "code=Symetrique"), 0);
}

TEST(Hull, BlockRoundTripAndOldFiles) {
    auto p = std::make_unique<t_pCoque>();
    p->nom = "CAT";
    p->typeBateau = 1;
    p->cotesCata.HullMaxBeam = 0.75f;
    p->cotesGen.DrawCentralLine = false;
    p->cotesGen.InternalPointRefX = 0.5f;
    p->f_listeParams.Add({1, 2, 3, 4});
    p->f_listeParams.Add({0.5f, 0.25f, 0.125f, 8});
    // The anchor names are already in capitals, since reading turns them into capitals and the
    // text is compared whole below.
    p->listeParamsAncragesInduits.ajouter(anchorage("MAST", 0, 1, {1, 2, 3}));
    auto row = anchorage("ROW", 1, 3, {0, 0, 0}, {4, 0, 0});
    row->PtRailInter = {1, 1, 1};
    row->SetTravelerPosition(0.5f);
    p->listeParamsAncragesInduits.ajouter(std::move(row));
    t_Coque hull(std::move(p));
    const Lines lines = written(hull);
    EXPECT_EQ(lines[6], "sections=(1, 2, 3, 4)(0.5, 0.25, 0.125, 8)");
    // A full record has 13 fields: name, mode, count, the two rail points, the intermediate point
    // and the traveler position. The single anchor writes the unused ones as zeros.
    EXPECT_EQ(lines[10], "ancragesinduits=(MAST,0,1,1,2,3,0,0,0,0,0,0,0)(ROW,1,3,0,0,0,4,0,0,1,1,1,0.5)");
    t_elt3d_complexe scene;
    t_Coque& read = read_hull(lines, scene);
    EXPECT_EQ(written(read), lines);
    EXPECT_EQ(read.GetpCoque().typeBateau, 1);
    EXPECT_FALSE(read.GetpCoque().cotesGen.DrawCentralLine);

    // A description of the 13 hull values only: an old file, whose anchorages are turned round.
    t_elt3d_complexe old;
    // The anchorages stand before the description whose length shows the file's age, so turning
    // them has to wait until the description is known. The first record is short and the second
    // full, to cover both forms.
    t_Coque& court =
        read_hull({"[COQUE", "ancragesinduits=(MastStep,1,2,1,2,3,4,5,6)/", "(B,0,1,1,1,1,2,2,2,7,7,7,3)",
                   "description=(9,0.5,1,5,2,4,1,0.1,0.7,20,-0.3,0.9,10)", "]"},
                  old);
    const t_pCoque& c = court.GetpCoque();
    EXPECT_FLOAT_EQ(c.cotesCoque.alpha_Etrave, 10);
    // Values that an old description lacks are not left at the defaults of a new hull: HullMaxBeam
    // becomes 0 where a new hull has 1. The centre line, in contrast, stays drawn.
    EXPECT_EQ(c.cotesGen.NewRefMode, 1);
    EXPECT_FLOAT_EQ(c.cotesGen.InternalPointRefX, 0);
    EXPECT_FLOAT_EQ(c.cotesRoof.Roof_pos_back, 0);
    EXPECT_FLOAT_EQ(c.cotesCata.HullMaxBeam, 0);
    EXPECT_EQ(c.typeBateau, 0);
    EXPECT_TRUE(c.cotesGen.DrawCentralLine);
    ASSERT_EQ(c.listeParamsAncragesInduits.GetCount(), 2);
    const t_param_ancrage_induit& step = *c.listeParamsAncragesInduits.get_param_ancrage_induit(0);
    EXPECT_EQ(step.nom, "MASTSTEP");
    // The half turn about the vertical changes the sign of x and z and keeps y: (1, 2, 3) becomes
    // (-1, 2, -3). The intermediate point turns the same way, while the traveler position, a plain
    // number, is kept.
    EXPECT_EQ(step.PtRail1, (t_vect3{-1, 2, -3}));
    EXPECT_EQ(step.PtRail2, (t_vect3{-4, 5, -6}));
    EXPECT_EQ(step.PtRailInter, (t_vect3{0, 0, 0}));
    EXPECT_FLOAT_EQ(step.GetTravelerPosition(), 0);
    const t_param_ancrage_induit& b = *c.listeParamsAncragesInduits.get_param_ancrage_induit(1);
    EXPECT_EQ(b.PtRailInter, (t_vect3{-7, 7, -7}));
    EXPECT_FLOAT_EQ(b.GetTravelerPosition(), 3);
}

// Nodes are picked by their place in the mesh, so the indices in these tests depend on the order
// in which the wireframe is laid down.
t_vect3 node(t_Coque& p_hull, int32_t p_index) {
    return p_hull.GetNoeuds().Items(p_index);
}

// The changes are made before the hull is constructed, so its first mesh already follows them and
// no call to rebuild is needed.
std::unique_ptr<t_Coque> hull_with(const std::function<void(t_pCoque&)>& p_set) {
    auto p = std::make_unique<t_pCoque>();
    p->nom = "H";
    p_set(*p);
    return std::make_unique<t_Coque>(std::move(p));
}

TEST(Hull, Wireframes) {
    struct Case {
        const char* what;
        std::function<void(t_pCoque&)> set;
        int32_t nodes;
        int32_t polylines;
    };
    for (const Case& c : {
             Case{"default monohull", [](t_pCoque&) {}, 318, 13},
             Case{"without centre line", [](t_pCoque& p) { p.cotesGen.DrawCentralLine = false; }, 267, 12},
             Case{"catamaran", [](t_pCoque& p) { p.typeBateau = 1; }, 481, 24},
             Case{"roof of no chord and no width",
                  [](t_pCoque& p) {
                      // Front, middle and back of the roof fall on one spot and its width is
                      // nearly nothing, so there is no length to divide by. The roof shrinks to
                      // five nodes instead of 159.
                      p.cotesRoof.Roof_pos_back = p.cotesRoof.Roof_pos_front;
                      p.cotesRoof.Roof_pos_inter = p.cotesRoof.Roof_pos_front;
                      p.cotesRoof.Roof_height_back = p.cotesRoof.Roof_height_front;
                      p.cotesRoof.Roof_width_max = 0.001f;
                  },
                  159 + 5, 9},
             Case{"beam point on the bow",
                  [](t_pCoque& p) {
                      // The widest point of the deck edge falls on its own end at the bow, a curve
                      // with one shape point too few. The counts must stay those of the default
                      // hull.
                      p.cotesCoque.Pos_Larg_max = 0;
                      p.cotesCoque.Larg_max = 0;
                  },
                  318, 13},
         }) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<t_Coque> hull = hull_with(c.set);
        EXPECT_EQ(hull->GetNoeuds().GetCount(), c.nodes);
        EXPECT_EQ(hull->GetMailles().GetCount(), c.polylines);
        EXPECT_EQ(hull->Getfacettes().GetCount(), 0);
        // A division by a zero length would leave the counts right and show up only as coordinates
        // that are not finite.
        for (const t_vect3& n : hull->GetNoeuds().Elements())
            EXPECT_TRUE(std::isfinite(n[0]) && std::isfinite(n[1]) && std::isfinite(n[2]));
    }

    // The default hull in the element frame: x towards the bow, the stem top at the origin.
    std::unique_ptr<t_Coque> hull = hull_with([](t_pCoque&) {});
    EXPECT_VECT(node(*hull, 153), {0, 0.91f, 0});
    // The stem drops from 0.91 to -0.3, a height of 1.21, and leans back by 12 degrees: its foot
    // lies about 0.257 behind its top.
    const float dE = std::tan(12.0f * 3.14159265f / 180) * 1.21f;
    EXPECT_VECT(node(*hull, 154), {-dE, -0.3f, 0});
    // The transom rises 0.58, from 0.1 to 0.68, at 21.5 degrees. Its foot is the rearmost point at
    // -9.12 and its top lies about 0.228 further forward. The z values are half the widths, 0.4 /
    // 2 and 0.92 / 2.
    const float dT = std::tan(21.5f * 3.14159265f / 180) * 0.58f;
    EXPECT_VECT(node(*hull, 155), {-9.12f, 0.1f, -0.2f});
    EXPECT_VECT(node(*hull, 157), {-(9.12f - dT), 0.68f, -0.46f});
    // The widest point of the +Z deck edge (element z negative) lies at the maximum beam.
    float widest = 0;
    // Nodes 51 to 101 are the second curve. Their z is negative, hence the change of sign; the
    // maximum beam of 2 gives a half width of 1, approached within the spacing of the samples.
    for (int32_t i = 51; i < 102; ++i)
        widest = std::max(widest, -node(*hull, i)[2]);
    EXPECT_NEAR(widest, 1, 1e-3f);

    // A stem raked forward keeps the overall length; a transom raked forward moves its bottom.
    std::unique_ptr<t_Coque> raked = hull_with([](t_pCoque& p) {
        p.cotesCoque.alpha_Etrave = -10;
        p.cotesCoque.alpha_Tab = -10;
    });
    // Both start beyond any hull coordinate, so the first node replaces them.
    float front = -1e9f;
    float back = 1e9f;
    for (const t_vect3& n : raked->GetNoeuds().Elements()) {
        front = std::max(front, n[0]);
        back = std::min(back, n[0]);
    }
    // The angle is negative, so dT2 is about -0.102 and the foot of the transom lies that far
    // ahead of its top. The top then becomes the rearmost point, and the overall length is
    // measured from there to the foremost node.
    const float dT2 = std::tan(-10.0f * 3.14159265f / 180) * 0.58f;
    EXPECT_NEAR(front - node(*raked, 157)[0], 9.12f, 1e-4f);
    EXPECT_NEAR(node(*raked, 155)[0], node(*raked, 157)[0] - dT2, 1e-4f);
    EXPECT_NEAR(back, node(*raked, 157)[0], 1e-4f);

    // The catamaran's two hulls lie at +d and -d across, the crossbeam between their centre lines.
    std::unique_ptr<t_Coque> cat = hull_with([](t_pCoque& p) { p.typeBateau = 1; });
    const float d = 0.5f;
    EXPECT_VECT(node(*cat, 0), {0, 0.91f, -d});
    EXPECT_VECT(node(*cat, 159), {0, 0.91f, d});
    // Nodes from 477 on belong to the crossbeam, after three groups of 159. The last one stands on
    // the centre plane, 0.8 above the beam's height of 1.05.
    EXPECT_VECT(node(*cat, 477), {-0.5f, 1.05f, -d});
    EXPECT_VECT(node(*cat, 480), {-0.5f, 1.85f, 0});

    // The reference point moves the hull, not its anchors.
    std::unique_ptr<t_Coque> moved = hull_with([](t_pCoque& p) {
        // The stem top moves from x = 0 to -1, while the anchor given at x = 2 is still found
        // there.
        p.cotesGen.InternalPointRefX = 1;
        p.listeParamsAncragesInduits.ajouter(anchorage("A", 0, 1, {2, 0, 0}));
    });
    EXPECT_VECT(node(*moved, 153), {-1, 0.91f, 0});
    EXPECT_VECT(moved->GetAncragesInduits().Items(0), {2, 0, 0});
}

TEST(Hull, ThreePointBezier) {
    const t_vect3 A{0, 0, 0};
    const t_vect3 B{10, 1, 0};
    const t_vect2 M{4, 3};
    // M gives the abscissa and the height the curve must pass through between its ends: at x = 4
    // it reaches 3. The third argument passed below lies in the plane z = 0, as A and B do, so the
    // curve stays in that plane.
    std::unique_ptr<t_courbe_bezier> curve =
        CreerBezierTroisPoints(A, B, vect3_cross(vect3_sub(A, B), {0, 0, 1}), M);
    EXPECT_EQ(curve->GetNbPointsControle(), 3);
    EXPECT_VECT(curve->GetPolygone3d().premier(), A);
    EXPECT_VECT(curve->GetPolygone3d().dernier(), B);
    // Read on the sampled polyline.
    EXPECT_THAT(PointCourbeAbscisse(*curve, 4), test::NearVec(t_vect3{4, 3, 0}, 1e-3));
    // Horizontal at M: the height changes to second order only.
    for (const float dx : {-0.05f, 0.05f})
        EXPECT_NEAR(PointCourbeAbscisse(*curve, 4 + dx)[1], 3, 2e-3f);
    // The abscissa of no crossing gives the nearest end.
    EXPECT_VECT(PointCourbeAbscisse(*curve, 50), B);
    EXPECT_VECT(PointCourbeAbscisse(*curve, -5), A);
    // M on an end leaves the two poles.
    EXPECT_EQ(CreerBezierTroisPoints(A, B, {0, 1, 0}, {0, 0})->GetNbPointsControle(), 2);
}

// A hull's anchorages spread no more anchors than a track's: at the bound they read whole, past it
// the count is cut and the hull says so.
TEST(Hull, SpreadAnchorCountsHeldToTheirBound) {
    // The notifier has to exist before the hulls are read, because the notice comes during the
    // reading. It serves both: the first hull is checked for silence before the second is read.
    test::RecordingNotifier notifier;
    t_elt3d_complexe scene;
    t_elt3d_complexe other;
    const t_Coque& whole =
        read_hull({"[Coque", "nom=H", "ancragesinduits=(R,1,1000,0,0,0,1,0,0)", "]"}, scene);
    EXPECT_EQ(whole.GetpCoque().listeParamsAncragesInduits.get_param_ancrage_induit(0)->nb, 1000);
    EXPECT_TRUE(notifier.notices.empty());
    t_Coque& cut = read_hull({"[Coque", "nom=H", "ancragesinduits=(R,1,1001,0,0,0,1,0,0)", "]"}, other);
    // The count is cut in the parameters themselves, so the hull spreads, and would write, 1000;
    // the number asked for survives only in the notice.
    EXPECT_EQ(cut.GetpCoque().listeParamsAncragesInduits.get_param_ancrage_induit(0)->nb, 1000);
    EXPECT_EQ(cut.GetNomAncragesInduits().GetCount(), 1000);
    EXPECT_EQ(notifier.notices,
              (Lines{"The hull \"H\" asks for 1001 anchors along its anchorages; it spreads "
                     "1000, the most an element takes."}));
}

TEST(Hull, AnchorsAndScaling) {
    std::unique_ptr<t_Coque> hull = hull_with([](t_pCoque& p) {
        // A rail anchorage numbers its anchors even when it has just one, giving "ONE0". A blank
        // name takes the hull's name instead, giving "H0" to "H2", and three anchors stand at both
        // ends and the middle. Mode 0 keeps its name as it is, without a number, even when empty.
        p.listeParamsAncragesInduits.ajouter(anchorage("ONE", 1, 1, {1, 0, 0}, {3, 0, 0}));
        p.listeParamsAncragesInduits.ajouter(anchorage(" ", 3, 3, {0, 0, 0}, {2, 4, 0}));
        p.listeParamsAncragesInduits.ajouter(anchorage("", 0, 1, {5, 5, 5}));
    });
    EXPECT_EQ(test::lines_of(hull->GetNomAncragesInduits()), (Lines{"ONE0", "H0", "H1", "H2", ""}));
    EXPECT_VECT(hull->GetAncragesInduits().Items(0), {1, 0, 0});
    EXPECT_VECT(hull->GetAncragesInduits().Items(2), {1, 2, 0});
    EXPECT_VECT(hull->GetAncragesInduits().Items(3), {2, 4, 0});
    EXPECT_EQ(hull->GetPointsInt().GetCount(), 5);
    TStringList names;
    // The name passed in replaces the hull's own where an anchorage has a blank name; the other
    // names do not depend on it.
    hull->FillNomsAncragesInduitsDependantNomElem("Boat", names);
    EXPECT_EQ(test::lines_of(names), (Lines{"ONE0", "Boat0", "Boat1", "Boat2", ""}));

    t_pCoque& p = hull->GetpCoque();
    p.posi = {1, 1, 1};
    // A uniform factor doubles the lengths, the position and the anchors, 9.12 becoming 18.24, but
    // must leave the angles alone or the shape would change. The anchors read below follow without
    // a call to rebuild.
    hull->ScaleElem(2, nullptr);
    EXPECT_FLOAT_EQ(p.cotesCoque.Long_tot, 18.24f);
    EXPECT_FLOAT_EQ(p.cotesCoque.alpha_Tab, 21.5f);
    EXPECT_FLOAT_EQ(p.cotesCoque.alpha_Etrave, 12);
    EXPECT_FLOAT_EQ(p.cotesRoof.Roof_width_max, 3.2f);
    EXPECT_FLOAT_EQ(p.cotesCata.SeagullStrikerHeight, 1.6f);
    EXPECT_FLOAT_EQ(p.diago, 0.02f);
    EXPECT_FLOAT_EQ(p.f_Longueur, 2);
    EXPECT_EQ(p.posi, (t_vect3{2, 2, 2}));
    EXPECT_VECT(hull->GetAncragesInduits().Items(3), {4, 8, 0});

    // This starts as false so that the check below proves the call set it.
    bool ok = false;
    // Each measure follows its own axis, on top of the doubling: length 18.24 * 2, deck height
    // 1.64 * 1, beam 4 * 3. The marker size diago stays at 0.02, unlike under the uniform factor.
    hull->ScaleElemVect3({2, 1, 3}, true, false, ok);
    EXPECT_TRUE(ok);
    EXPECT_FLOAT_EQ(p.cotesCoque.Long_tot, 36.48f);
    EXPECT_FLOAT_EQ(p.cotesCoque.Pont_max, 1.64f);
    EXPECT_FLOAT_EQ(p.cotesCoque.Larg_max, 12);
    EXPECT_FLOAT_EQ(p.cotesCoque.alpha_Tab, 21.5f);
    EXPECT_FLOAT_EQ(p.cotesCata.HullMaxBeam, 6);
    EXPECT_FLOAT_EQ(p.diago, 0.02f);
    EXPECT_FLOAT_EQ(p.f_Longueur, 4);
    const t_param_ancrage_induit& a = *p.listeParamsAncragesInduits.get_param_ancrage_induit(1);
    EXPECT_EQ(a.PtRail2, (t_vect3{8, 8, 0}));
}

// A hull "Hull" with the anchors "MainMastAnc" and "BowPos", exported alone.
class HullExport : public ::testing::Test {
protected:
    // p_parent may be the scene or a frame inside it. The hull joins its parent first, then the
    // scene is reassigned, and last the nodes are asked for so that the anchors exist before an
    // export.
    t_Coque& Hull(t_elt3d_complexe& p_parent, bool p_anchors = true) {
        auto p = std::make_unique<t_pCoque>();
        p->nom = "Hull";
        if (p_anchors) {
            p->listeParamsAncragesInduits.ajouter(anchorage("MainMastAnc", 0, 1, {1, 2, 3}));
            p->listeParamsAncragesInduits.ajouter(anchorage("BowPos", 0, 1, {4, 0, 0}));
        }
        t_Coque& hull = add(p_parent, std::make_unique<t_Coque>(std::move(p)));
        scene.reassigne_scene(&scene);
        hull.GetNoeuds();
        return hull;
    }
    // Calls for the same model type share one model and one list of exported names, which lets a
    // test export a hull twice. Another type, or a model that was reset, starts both afresh; a
    // list kept from the former model would make the hull look already exported.
    bool Export(t_Coque& p_hull, t_modelType p_type, const t_mat44& p_repere = mat44_identity()) {
        if (!suivi || suivi->f_modelType != p_type) {
            suivi = std::make_unique<t_SuiviModelFile>(p_type, 1, false);
            exportes.Clear();
        }
        return p_hull.CompleterListeElementCSTFile(p_repere, mat44_identity(), suivi.get(),
                                                   &suivi->GetListeObjRoot(), true, nullptr, false, false,
                                                   &exportes, &scene, nullptr, nullptr, false);
    }
    // An export or a model set by hand must come first, as there is no model before that.
    Lines Tree() { return test::cst_tree_lines(suivi->GetListeObjRoot()); }

    t_elt3d_complexe scene;
    std::unique_ptr<t_SuiviModelFile> suivi;
    TStringList exportes;
};

TEST_F(HullExport, FixedHullNodes) {
    t_Coque& hull = Hull(scene);
    EXPECT_TRUE(Export(hull, t_modelType::MT_ZIZURODU));
    EXPECT_EQ(Tree(), test::listing("hull_export_zizurodu.txt"));
    // The hull's name is already in the list of exported names, so the second call adds nothing
    // and returns false.
    EXPECT_FALSE(Export(hull, t_modelType::MT_ZIZURODU));

    EXPECT_TRUE(Export(hull, t_modelType::MT_IQ));
    const Lines iq = Tree();
    // One line precedes the nodes, then each of the two anchors has a position node and a "_quat"
    // node: 1 + 2 * 2.
    ASSERT_EQ(iq.size(), 5u);
    EXPECT_EQ(iq[1].rfind("1|t_CST_PTS|Hull|MainMastAnc|", 0), 0u) << iq[1];
    EXPECT_EQ(iq[2].rfind("1|t_CST_PTS|Hull|MainMastAnc_quat|", 0), 0u) << iq[2];
    // The cast to a reference throws on another type, so the loop also checks that each element is
    // a t_CST_PTS.
    for (int32_t i = 0; i < suivi->GetListeObjRoot().Getelements().GetCount(); ++i)
        EXPECT_EQ(dynamic_cast<t_CST_PTS&>(*suivi->GetListeObjRoot().Getelements().get_element(i)).Liberte,
                  0);

    // Positioned globally: the model's placement alone.
    hull.SetpositionnementGlobal(true);
    suivi.reset();
    // The translation by 10 on each axis must have no effect: the tree equals the listing made
    // with the identity.
    EXPECT_TRUE(Export(hull, t_modelType::MT_ZIZURODU, mat44_translation({10, 10, 10})));
    EXPECT_EQ(Tree(), test::listing("hull_export_zizurodu.txt"));
}

TEST_F(HullExport, NoAnchorsAndFreeFrames) {
    t_Coque& bare = Hull(scene, false);
    // Without anchors the export still succeeds and records the hull's name, but it adds no node
    // to the model.
    EXPECT_TRUE(Export(bare, t_modelType::MT_EF));
    EXPECT_EQ(suivi->GetListeObjRoot().Getelements().GetCount(), 0);
    EXPECT_GE(exportes.IndexOf("Hull"), 0);

    // The first hull leaves the scene here, so its reference is not used again. The names are
    // cleared by hand because the next hull is also called "Hull" and Export will find a model of
    // the same type and keep the list.
    scene.vider_elements();
    exportes.Clear();
    auto params = std::make_unique<t_pRepere_Mat>();
    params->nom = "FRAME";
    params->f_StructureRotationMode = 2;
    t_repere_mat& frame = add(scene, std::make_unique<t_repere_mat>(std::move(params)));
    t_Coque& hull = Hull(frame);
    suivi = std::make_unique<t_SuiviModelFile>(t_modelType::MT_EF, 1, false);
    // The frame goes first, since the hull's nodes attach to the nodes it creates. Export then
    // reuses this model, its type being the same.
    frame.CompleterListeElementCSTFileLocal(mat44_identity(), mat44_identity(), suivi.get(),
                                            &suivi->GetListeObjRoot(), true, nullptr, false, false, &exportes,
                                            &scene, nullptr, nullptr, false);
    // The frame's own nodes come before this index, so the checks below look at the two the hull
    // adds, one for each anchor.
    const int32_t before = suivi->GetListeObjRoot().Getelements().GetCount();
    EXPECT_TRUE(Export(hull, t_modelType::MT_EF));
    const t_liste_elements_3d& all = suivi->GetListeObjRoot().Getelements();
    ASSERT_EQ(all.GetCount(), before + 2);
    for (int32_t i = before; i < all.GetCount(); ++i) {
        // Inside the free frame an anchor becomes a t_CST_PTD, tied to the frame's moving point
        // and its rotation, where the fixed hull gave a t_CST_PTS.
        const auto& relative = dynamic_cast<const t_CST_PTD&>(*all.get_element(i));
        EXPECT_EQ(test::cst_name(relative.lienP), "FRAME - MOVEPT");
        EXPECT_EQ(test::cst_name(relative.lienPr), "FRAME - MOVEROT");
    }
    // The first added node is MainMastAnc, given at (1, 2, 3). In the model's axes y goes to z and
    // z to -y, hence (1, -3, 2).
    EXPECT_VECT(GetCSTPointAbsolutePos(all.get_element(before)), {1, -3, 2});
}

} // namespace
} // namespace tv
