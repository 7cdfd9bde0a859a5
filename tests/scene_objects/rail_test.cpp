// The track: the paths of its definitions, the points spread on them, the anchors it publishes,
// its description block, its scaling and its report row.
#include "des_text.h"
#include "foundation/mat44.h"
#include "foundation/vect_math.h"
#include "platform/string_list.h"
#include "rig_test_elements.h"
#include "scene/des_reader.h"
#include "scene/element_kinds.h"
#include "scene_objects/rail.h"
#include "scene_objects/scene_object_kinds.h"
#include "support/recording_notifier.h"
#include "support/string_lists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using Lines = std::vector<std::string>;
using test::written;

// The traveller lists keep their defaults: one traveller at position 0 with an empty name. With
// p_nom empty, spread anchors take the name of the track instead.
std::unique_ptr<t_param_ancrage_induit> definition(int32_t p_mode, int32_t p_nb, t_vect3 p_p1, t_vect3 p_p2,
                                                   t_vect3 p_inter = {0, 0, 0},
                                                   const std::string& p_nom = "") {
    auto d = std::make_unique<t_param_ancrage_induit>();
    d->modeAncrageInduit = p_mode;
    d->nb = p_nb;
    d->PtRail1 = p_p1;
    d->PtRail2 = p_p2;
    d->PtRailInter = p_inter;
    d->nom = p_nom;
    return d;
}

TEST(Track, PathsOfEachMode) {
    // About 0.7071, the coordinates of the point at 45 degrees on the unit circle, since r * r + r
    // * r = 1.
    const float r = std::sqrt(0.5f);
    struct Case {
        const char* what;
        int32_t mode;
        t_vect3 p1, p2, inter;
        int32_t points;
        // A point the path passes through.
        t_vect3 through;
    };
    // The counts include both ends: 51 points are 50 steps along the parabola, and 91 are 90 steps
    // of one degree on the quarter circle. A parabola with no depth or no chord falls back to its
    // two end points.
    for (const Case& c : {
             Case{"point", 0, {1, 2, 3}, {5, 5, 5}, {0, 0, 0}, 1, {1, 2, 3}},
             Case{"segment", 1, {0, 0, 0}, {2, 0, 0}, {9, 9, 9}, 2, {2, 0, 0}},
             Case{"parabola with its depth point on the chord",
                  2,
                  {0, 0, 0},
                  {2, 0, 0},
                  {1, 0, 0},
                  2,
                  {2, 0, 0}},
             Case{"parabola", 2, {0, 0, 0}, {2, 0, 0}, {1, 1, 0}, 51, {1, 1, 0}},
             Case{"any other mode is a parabola", 7, {0, 0, 0}, {2, 0, 0}, {1, 0, 1}, 51, {1, 0, 1}},
             Case{"parabola of no chord", 2, {1, 1, 1}, {1, 1, 1}, {2, 2, 2}, 2, {1, 1, 1}},
             Case{"quarter circle", 3, {1, 0, 0}, {0, 1, 0}, {r, r, 0}, 91, {0, 1, 0}},
         }) {
        SCOPED_TRACE(c.what);
        t_polygone_3d chemin;
        // A point left from earlier use. If the path were not emptied first, each count would be
        // one too high.
        chemin.ajouter({7, 7, 7});
        BuildInducedAnchorTrack(chemin, *definition(c.mode, 1, c.p1, c.p2, c.inter));
        ASSERT_EQ(chemin.GetCount(), c.points);
        EXPECT_VECT(chemin.premier(), c.p1);
        // A path of one point ignores p2, so there is no second end to compare.
        if (c.points > 1) {
            EXPECT_VECT(chemin.dernier(), c.p2);
        }
        // Distances are taken to the sampled points and not to the segments between them, so the
        // point passed through must itself be a sample. With 51 points there is a middle one,
        // index 25, which falls on (1, 1, 0).
        float nearest = 1e9f;
        for (const t_vect3& p : chemin.Elements())
            nearest = std::min(nearest, vect3_distance(p, c.through));
        EXPECT_LT(nearest, 1e-5f);
        // The arc through (1, 0, 0), (r, r, 0) and (0, 1, 0) is centred on the origin with radius
        // 1, so the length of each point is its distance from the centre.
        if (c.mode == 3) {
            for (const t_vect3& p : chemin.Elements())
                EXPECT_NEAR(vect3_length(p), 1, 1e-5f);
        }
    }
}

TEST(Track, PointsSpreadAlongThePath) {
    t_polygone_3d chemin;
    // The count of 0 in the definition plays no part in the path; the number of points is given
    // when they are spread.
    BuildInducedAnchorTrack(chemin, *definition(1, 0, {0, 0, 0}, {2, 0, 0}));
    t_polygone_3d points;
    // The step is the length over the count less one: 2 / (3 - 1) = 1, which gives x = 0, 1 and 2.
    t_Rail::DistributePointsOnTrack(points, chemin, 3);
    ASSERT_EQ(points.GetCount(), 3);
    EXPECT_VECT(points.Items(0), {0, 0, 0});
    EXPECT_VECT(points.Items(1), {1, 0, 0});
    // The last point is held at the end of the path.
    EXPECT_EQ(points.Items(2), (t_vect3{2, 0, 0}));
    // The same list is used again without being emptied, so these calls also show that earlier
    // points are dropped. A single point goes to the start of the path.
    t_Rail::DistributePointsOnTrack(points, chemin, 1);
    ASSERT_EQ(points.GetCount(), 1);
    EXPECT_VECT(points.Items(0), {0, 0, 0});
    t_Rail::DistributePointsOnTrack(points, chemin, 0);
    EXPECT_EQ(points.GetCount(), 0);
}

// Takes over the definitions and hands the track to p_scene, which must outlive the returned
// reference.
t_Rail& track(t_elt3d_complexe& p_scene, const std::string& p_nom,
              std::vector<std::unique_ptr<t_param_ancrage_induit>> p_definitions, float p_diago = 0.25f) {
    auto p = std::make_unique<t_pRail>();
    p->nom = p_nom;
    p->diago = p_diago;
    for (auto& d : p_definitions)
        p->listeParamsAncragesInduits.ajouter(std::move(d));
    t_Rail& rail = test::add(p_scene, std::make_unique<t_Rail>(std::move(p)));
    p_scene.reassigne_scene(&p_scene);
    return rail;
}

TEST(Track, PublishesSpreadAnchorsAndTravellers) {
    t_elt3d_complexe scene;
    std::vector<std::unique_ptr<t_param_ancrage_induit>> defs;
    defs.push_back(definition(1, 3, {0, 0, 0}, {2, 0, 0}));
    auto loin = definition(1, 2, {0, 1, 0}, {2, 1, 0}, {}, "CAR");
    // Sets the position of the traveller that the definition already has, whose name stays empty.
    // The two lines below add a second one, position and name together.
    loin->SetTravelerPosition(3);
    loin->GetListeTravelerPosition().Ajouter(1);
    loin->GetListeTravelerNames().Add("B");
    defs.push_back(std::move(loin));
    defs.push_back(definition(0, 1, {5, 5, 5}, {}, {}, ""));
    t_Rail& rail = track(scene, "T", std::move(defs));
    EXPECT_EQ(rail.Getgenre(), "RAIL");

    // Anchors are published definition by definition, the spread ones first and then the
    // travellers: 3 + 1, 2 + 2 and 1. The fixed point has no number and no traveller, and its
    // empty name is kept as it is.
    const Lines noms = test::lines_of(rail.GetNomAncragesInduits());
    EXPECT_EQ(noms,
              (Lines{"T0", "T1", "T2", "T_Traveler", "CAR0", "CAR1", "CAR_Traveler", "CAR_TravelerB", ""}));
    // The traveller at 3 on a path of length 2 is published at (3, 1, 0), on the line continued
    // past its end. The model export holds such a traveller at the end instead.
    const std::vector<t_vect3> points{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 0}, {0, 1, 0},
                                      {2, 1, 0}, {3, 1, 0}, {1, 1, 0}, {5, 5, 5}};
    ASSERT_EQ(rail.GetAncragesInduits().GetCount(), 9);
    for (int32_t i = 0; i < 9; ++i)
        EXPECT_VECT(rail.GetAncragesInduits().Items(i), points[static_cast<size_t>(i)])
            << noms[static_cast<size_t>(i)];
    // The paths as segments: 3 + 2 nodes, 2 + 1 polylines.
    EXPECT_EQ(rail.GetMailles().GetCount() >= 3, true);

    // Travellers are marked twice as large as the spread anchors.
    float spread = 0;
    float traveller = 0;
    for (const t_vect3& n : rail.GetNoeuds().Elements()) {
        // Only the mark of the fixed point at (5, 5, 5) has nodes near z = 5, so the largest
        // offset in x is half the width of one mark.
        if (std::fabs(n[2] - 5) < 1)
            spread = std::max(spread, std::fabs(n[0] - 5));
        // The spread anchor at x = 2 has a mark that reaches 2.25, so the limit of 2.5 leaves only
        // the traveller at x = 3. Its mark reaches 0.5, twice the diago of 0.25.
        if (n[0] > 2.5f && std::fabs(n[1] - 1) < 1 && std::fabs(n[2]) < 1)
            traveller = std::max(traveller, std::fabs(n[0] - 3));
    }
    EXPECT_FLOAT_EQ(spread, 0.25f);
    EXPECT_FLOAT_EQ(traveller, 0.5f);

    TStringList annonces;
    rail.FillNomsAncragesInduitsDependantNomElem("T", annonces);
    EXPECT_EQ(test::lines_of(annonces), noms);
    annonces.Clear();
    // Gives the names the anchors would have if the track were called NEW, without renaming it.
    rail.FillNomsAncragesInduitsDependantNomElem("NEW", annonces);
    EXPECT_EQ(annonces[0], "NEW0");
}

t_Rail& read_track(const Lines& p_lines, t_elt3d_complexe& p_scene) {
    return test::read_last<t_Rail>(p_lines, p_scene);
}

TEST(Track, Blocks) {
    // Also the exact text written back: anchor definitions and a description at their default
    // values get no line of their own.
    const Lines bare{
        "[RAIL",          "nom=T",         "visible=1", "couleur=(1,2,3,255)", "position=(0,0,1)",
        "angles=(0,0,0)", "longueur=0.25", "]"};
    {
        t_elt3d_complexe scene;
        t_Rail& rail = read_track(bare, scene);
        EXPECT_EQ(written(rail), bare);
        EXPECT_FLOAT_EQ(rail.GetpRail().f_PositionLinkingCoeff, 1000000);
        EXPECT_FLOAT_EQ(rail.GetpRail().f_RotationLinkingCoeff, -1);
    }
    // A mirror code is not a track's.
    {
        t_elt3d_complexe scene;
        Lines mirrored = bare;
        // Two before the end is the place just ahead of "longueur", where the full block below has
        // its own code line.
        mirrored.insert(mirrored.end() - 2, "code=Symetrique");
        EXPECT_EQ(written(read_track(mirrored, scene)), bare);
    }
    // In the first group, after the name, mode and count come the three points, the first
    // traveller position 0.5, the number of further positions, 2, then those positions, 1 and 2,
    // and one name for each of the three travellers.
    const Lines full{
        "[RAIL",
        "nom=T",
        "visible=1",
        "couleur=(1,2,3,255)",
        "position=(0,0,1)",
        "angles=(0,0,0)",
        "code=intersections",
        "longueur=0.5",
        "ancragesinduits=(LUFF,2,5,0,0,0,0,4,0,1,0.5,0,0.5,2,1,2,T1,T2,T3)(,1,2,0,0,0,1,0,0,0,0,0,0,0,)",
        "description=(1,5000,Sail_1_,250)",
        "]"};
    t_elt3d_complexe scene;
    t_Rail& rail = read_track(full, scene);
    EXPECT_EQ(written(rail), full);
    const t_pRail& p = rail.GetpRail();
    EXPECT_TRUE(p.f_ExcludedFromTrimmingPreProcess);
    EXPECT_EQ(p.f_IQ_System, "Sail_1_");
    ASSERT_EQ(p.listeParamsAncragesInduits.GetCount(), 2);
    const t_param_ancrage_induit& luff = *p.listeParamsAncragesInduits.get_param_ancrage_induit(0);
    EXPECT_EQ(luff.GetListeTravelerPosition().GetCount(), 3);
    EXPECT_EQ(test::lines_of(luff.GetListeTravelerNames()), (Lines{"T1", "T2", "T3"}));

    // A group that ends after its second point, and one continued on the next line.
    t_elt3d_complexe court;
    // The slash at the end of the value carries the list on to the next line. The first group
    // stops after PtRail2, so the depth point and the traveller keep their defaults. In the
    // second, 7 further positions are announced and one is given.
    t_Rail& r = read_track({"[RAIL", "tailleancragesinduits=2", "ancragesinduits=(a b ,1,2,0,0,0,1,0,0)/",
                            "(C,1,2,0,0,0,1,0,0,5,5,5,0.5,7,1)", "]"},
                           court);
    ASSERT_EQ(r.GetpRail().listeParamsAncragesInduits.GetCount(), 2);
    const t_param_ancrage_induit& a = *r.GetpRail().listeParamsAncragesInduits.get_param_ancrage_induit(0);
    // The name is put in upper case and loses its trailing space, but keeps the one inside.
    EXPECT_EQ(a.nom, "A B");
    EXPECT_EQ(a.PtRailInter, (t_vect3{0, 0, 0}));
    EXPECT_EQ(a.GetListeTravelerPosition().GetCount(), 1);
    EXPECT_FLOAT_EQ(a.GetTravelerPosition(), 0);
    EXPECT_EQ(test::lines_of(a.GetListeTravelerNames()), (Lines{""}));
    EXPECT_FLOAT_EQ(r.GetpRail().diago, 2);
    // A count of further positions beyond those given adds only those given.
    const t_param_ancrage_induit& c = *r.GetpRail().listeParamsAncragesInduits.get_param_ancrage_induit(1);
    EXPECT_EQ(c.GetListeTravelerPosition().GetCount(), 2);
    // The text gives no names at all; the list is still as long as the positions, so that an index
    // is good for both.
    EXPECT_EQ(c.GetListeTravelerNames().GetCount(), 2);
}

// The anchors a track spreads over all its anchorages, those of continued lines included, are held
// to the most an element takes; a track at that count reads whole. Fixed points (mode 0) count
// for nothing.
TEST(Track, SpreadAnchorCountsHeldToTheirBound) {
    struct Case {
        Lines anchorages;
        std::vector<int32_t> counts;
        std::string notice;
    };
    // The first case asks for 600 + 400 = 1000, just at the bound, and the 5000 of the fixed point
    // is neither counted nor cut. The second asks for 600 + 401 + 5 = 1006: definitions are served
    // in order, so A keeps 600, B gets the 400 left and C gets 0.
    const std::vector<Case> cases{
        {{"ancragesinduits=(A,1,600,0,0,0,1,0,0)(B,3,400,0,0,0,1,0,0,0,1,0)(F,0,5000,0,0,0,0,0,0)"},
         {600, 400, 5000},
         ""},
        {{"ancragesinduits=(A,1,600,0,0,0,1,0,0)/", "(B,3,401,0,0,0,1,0,0,0,1,0)(C,2,5,0,0,0,1,0,0)"},
         {600, 400, 0},
         "The track \"T\" asks for 1006 anchors along its anchorages; it spreads 1000, the most an element "
         "takes."},
        // An empty count takes the next value: the count of a million a file once asked for.
        {{"ancragesinduits=(,3,,1000000)"},
         {1000},
         "The track \"T\" asks for 1000000 anchors along its anchorages; it spreads 1000, the most an "
         "element takes."},
    };
    for (const Case& c : cases) {
        Lines lines{"[RAIL", "nom=T"};
        lines.insert(lines.end(), c.anchorages.begin(), c.anchorages.end());
        lines.push_back("]");
        // Made before the read, which is when the notice is given, and anew for each case so that
        // notices do not carry over.
        test::RecordingNotifier notifier;
        t_elt3d_complexe scene;
        const t_Rail& rail = read_track(lines, scene);
        const t_liste_param_ancrage_induit& liste = rail.GetpRail().listeParamsAncragesInduits;
        std::vector<int32_t> counts;
        for (int32_t i = 0; i < liste.GetCount(); ++i)
            counts.push_back(liste.get_param_ancrage_induit(i)->nb);
        EXPECT_EQ(counts, c.counts) << c.anchorages[0];
        // An empty text stands for no notice at all. In the second case two definitions are cut,
        // yet the track gives a single notice.
        EXPECT_EQ(notifier.notices, c.notice.empty() ? Lines{} : Lines{c.notice}) << c.anchorages[0];
    }
}

TEST(Track, ScalingAndReport) {
    t_elt3d_complexe scene;
    std::vector<std::unique_ptr<t_param_ancrage_induit>> defs;
    auto d = definition(1, 2, {0, 0, 0}, {2, 0, 0}, {0, 1, 0});
    d->SetTravelerPosition(1);
    d->GetListeTravelerPosition().Ajouter(1.5f);
    defs.push_back(std::move(d));
    // The less-than sign in the name is there for the report, which has to escape it.
    t_Rail& rail = track(scene, "R<1", std::move(defs));
    rail.GetpRail().posi = {1, 1, 1};
    // With null as second argument the track's own position is scaled too, from 1 to 2 on each
    // axis.
    rail.ScaleElem(2, nullptr);
    const t_pRail& p = rail.GetpRail();
    const t_param_ancrage_induit& s = *p.listeParamsAncragesInduits.get_param_ancrage_induit(0);
    EXPECT_FLOAT_EQ(p.diago, 0.5f);
    EXPECT_EQ(s.PtRail2, (t_vect3{4, 0, 0}));
    EXPECT_EQ(s.PtRailInter, (t_vect3{0, 2, 0}));
    EXPECT_FLOAT_EQ(s.GetListeTravelerPosition().GET_valeur(0), 2);
    EXPECT_FLOAT_EQ(s.GetListeTravelerPosition().GET_valeur(1), 1.5f);
    EXPECT_EQ(p.posi, (t_vect3{2, 2, 2}));
    // The published anchors have followed the scaled points with no further call from the test.
    EXPECT_VECT(rail.GetAncragesInduits().Items(1), {4, 0, 0});
    // With the track itself as second argument, its position stays where it was.
    rail.ScaleElem(2, &rail);
    EXPECT_EQ(rail.GetpRail().posi, (t_vect3{2, 2, 2}));

    TStringList report;
    rail.ExportToReport(report, true);
    // Both reports go into one list, so the text shows the default of -1 as Auto and then 12.5
    // with three decimals.
    rail.GetpRail().f_RotationLinkingCoeff = 12.5f;
    rail.ExportToReport(report, false);
    const std::string text = report.GetText();
    for (const char* expected : {"Position linking coefficient", "Rotation linking coefficient", "R&lt;1",
                                 ">1000000<", ">Auto<", ">12.500<"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

} // namespace
} // namespace tv
