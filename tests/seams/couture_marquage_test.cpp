/*
 * Checks the marks that seams put on developed panel meshes: plain lines, notches, slide crosses,
 * reef eyelets, windows, batten stripes, printed text and cut-aways. A test typically builds a
 * fixture for one plan kind and seam type, adjusts the seam, asks it for its marks, then reads the
 * rows, layers, widths and point types back from the first of three meshes. Comparing node and row
 * counts then shows that the other meshes were served too. Marks add up in a mesh from one call to
 * the next, so table-driven tests build a new fixture for each case.
 */
#include "seams/couture.h"

#include "seam_fixtures.h"

#include "foundation/vect_math.h"
#include "seams/a_developper.h"
#include "seams/liste_coutures.h"
#include "seams/seam_marking.h"
#include "support/float_matchers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tv {
namespace {

using test::NearVec;
using test::SeamProbe;
using test::TestZone;
using enum t_TypeCouture;

// Three meshes developed together: every mark must reach each of them alike.
struct Meshes {
    // The list is handed the addresses of these elements, so a Meshes has to stay where it was
    // built: a copy's list would not refer to the copy's own meshes. Declared before the list, the
    // meshes also outlive it.
    std::array<t_3dAdevelopper, 3> meshes;
    t_liste_3dAdevelopper list;
    Meshes() {
        for (t_3dAdevelopper& m : meshes)
            list.ajouter(&m);
    }
    // Reading goes through this one mesh. A test that also wants to know about the other two has
    // to call expect_alike().
    const t_3dAdevelopper& first() const { return meshes[0]; }
    int32_t rows() const { return first().Getmailles_internes().GetCount(); }
    // The nodes of internal row p_row, in order.
    std::vector<t_vect3> row(int32_t p_row) const {
        std::vector<t_vect3> out;
        // A row holds no coordinates of its own. Each entry's numero is an index into the mesh's
        // internal nodes, hence the two lookups. The row is dereferenced unchecked, so p_row must
        // be below rows(), which is why callers assert the row count first.
        const t_liste_Infopoint& r = *first().Getmailles_internes().GetMaille(p_row);
        for (int32_t i = 0; i < r.GetCount(); ++i)
            out.push_back(first().Getnoeuds_internes().Items(r.Items(i).numero));
        return out;
    }
    // Compares numbers of nodes and rows only. Positions, layers and widths are checked on the
    // first mesh alone.
    void expect_alike() const {
        for (const t_3dAdevelopper& m : meshes) {
            EXPECT_EQ(m.Getnoeuds_internes().GetCount(), first().Getnoeuds_internes().GetCount());
            EXPECT_EQ(m.Getmailles_internes().GetCount(), rows());
        }
    }
};

// F1's zone with a straight seam across it at y = 2 from the luff (x = 0) to the leech
// (x = 3.075), in a plan of kind p_plan.
struct MarkFixture {
    // The order of these members matters: the zone is built from *voile, and the seam is built on
    // the zone, so each has to exist before the next.
    std::unique_ptr<test::SeamSail> voile = test::f1_sail();
    TestZone zone{*voile};
    std::unique_ptr<SeamProbe> couture;
    Meshes m;

    explicit MarkFixture(int32_t p_plan = 1, t_TypeCouture p_type = H_Null) {
        // The zone is its own root, and its plan kind is set before the seam is made on it. The
        // identifier "Z" comes back in the panel filters, as in "2:Z:1".
        zone.f_zoneRacine = &zone;
        zone.f_typePlan = p_plan;
        zone.f_identificateur = "Z";
        couture = seam(p_type);
        zone.f_coutures.push_back(couture.get());
    }
    std::unique_ptr<SeamProbe> seam(t_TypeCouture p_type, float p_y = 0.5f) {
        // p_y is the parameter along outline segments 8 (luff) and 4 (leech), not a height: the
        // default 0.5 puts both ends at y = 2. The caller owns the seam, and it is not entered in
        // the zone's list here.
        t_contour_zone& c = *zone.Getcontour();
        auto s = std::make_unique<SeamProbe>(
            &zone, test::ends(test::on_projected(c, 8, p_y), 8, test::on_projected(c, 4, p_y), 4), 0.01f,
            t_type_courbe::parabolik, kDispoContraintesDefaut, false, false, false, 60);
        s->SetTypeCouture(p_type);
        return s;
    }
    // p_av is the neighbouring line before the seam. The one after it is passed as null, so gaps
    // on that side are expected to stay 0.
    void mark(const SeamMarkingOptions& p_options, int32_t p_position = 0,
              const t_polygone_3d* p_av = nullptr) {
        couture->Ajouter_points_marquage_couture(m.list, p_position, p_options, "", p_av, nullptr,
                                                 kCouleurCoutureDefaut);
    }
};

// Only the two plan kinds are set. The other options keep the defaults of SeamMarkingOptions, and
// tests switch on what they need.
SeamMarkingOptions from_to(int32_t p_source, int32_t p_dest) {
    SeamMarkingOptions o;
    o.p_typePlanSource = p_source;
    o.p_typePlanDest = p_dest;
    return o;
}

TEST(SeamMarks, DestinationModeChoosesThePanelsMarked) {
    struct Row {
        int8_t mode;
        bool exportSetting;
        std::array<bool, 3> marked; // on panels, patches, fibres plans
    };
    // Mode 0 leaves the choice to the export setting: all three plans when it is on, none when it
    // is off. The other rows fit a sum of flags, 1 for panels and 2 for patches, so 3 marks both,
    // and 7 marks all three even with the setting off.
    const Row rows[] = {
        {0, true, {true, true, true}},   {0, false, {false, false, false}}, {1, true, {true, false, false}},
        {2, true, {false, true, false}}, {3, true, {true, true, false}},    {7, false, {true, true, true}},
    };
    // Same order as the flags in marked, since the index d is used for both.
    const std::array<int32_t, 3> destinations{0, 2, 3};
    for (const Row& r : rows)
        for (size_t d = 0; d < destinations.size(); ++d) {
            SCOPED_TRACE(testing::Message() << "mode " << int{r.mode} << " to plan " << destinations[d]);
            // A new fixture for each pair of mode and destination, otherwise rows from an earlier
            // pair would be counted again.
            MarkFixture f(1);
            f.couture->SetDestinationExportTraceDecoupeCouture(r.mode);
            SeamMarkingOptions o = from_to(1, destinations[d]);
            o.p_exportSettingsPoseMarquage = r.exportSetting;
            f.mark(o);
            EXPECT_EQ(f.m.rows(), r.marked[d] ? 1 : 0);
            f.m.expect_alike();
        }
}

TEST(SeamMarks, OrdinaryLinesByPlanAndEnds) {
    struct Row {
        const char* cas;
        int32_t source;
        std::string fuseau;
        bool passEnds;
        bool lineEnds;
        std::string layer;
        float prolongation;
        int32_t rows;
        float maxLength; // of each row; negative: the whole seam
    };
    // The same passEnds flag gives two short rows for a fibre pass (plan 3) and for a patches-plan
    // seam whose reference contains "YARN", but leaves "film" as one whole line. Line ends are
    // asked for by a separate option and are twice as long, 0.04 against 0.02.
    const Row rows[] = {
        {"battens plan line", 1, "", false, false, "Stripe", -10.0f, 1, -1.0f},
        {"fibre pass", 3, "", false, false, "yarn_manual", 0.0f, 1, -1.0f},
        {"fibre pass ends", 3, "", true, false, "yarn_manual", 0.0f, 2, 0.02f},
        {"yarn seam ends in a patches plan", 2, "my YARN 3", true, false, "Stripe", -10.0f, 2, 0.02f},
        {"not a yarn: whole line", 2, "film", true, false, "Stripe", -10.0f, 1, -1.0f},
        {"line ends", 8, "", false, true, "Stripe", -10.0f, 2, 0.04f},
        {"panels plan marks nothing", 0, "", false, false, "", 0.0f, 0, 0.0f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.cas);
        MarkFixture f(r.source);
        f.couture->Setref_fuseau_maillage(r.fuseau);
        SeamMarkingOptions o = from_to(r.source, 0);
        o.p_PlotOnlyFiberPassesStartAndEnd = r.passEnds;
        o.p_plotOnlyExtremities = r.lineEnds;
        f.mark(o);
        // A fatal check, because the loop below indexes layers, prolongations and rows up to
        // r.rows.
        ASSERT_EQ(f.m.rows(), r.rows);
        f.m.expect_alike();
        const t_polygone_3d& P = f.couture->Getpolygone3d();
        for (int32_t k = 0; k < r.rows; ++k) {
            EXPECT_EQ(f.m.first().GetIdent_Mailles_internes()[k], r.layer);
            EXPECT_EQ(f.m.first().Getprolonge_mailles_internes().Items(k), r.prolongation);
            const std::vector<t_vect3> nodes = f.m.row(k);
            ASSERT_GE(nodes.size(), 2u);
            // The first row starts at the seam's start, the second at its end, walking inwards.
            EXPECT_THAT(nodes.front(), NearVec(k == 0 ? P.premier() : P.dernier(), 1e-5));
            // Length is summed node to node, so a row following a bent line is measured along it
            // and not from end to end.
            float length = 0.0f;
            for (size_t i = 1; i < nodes.size(); ++i)
                length += vect3_distance(nodes[i - 1], nodes[i]);
            // The expected length is met to within 1e-4 either way: a row that is too short fails
            // as well as one that is too long.
            EXPECT_NEAR(length, r.maxLength < 0.0f ? P.longueur_dev() : r.maxLength, 1e-4);
        }
    }
}

TEST(SeamMarks, GapsToTheNeighbourAreMeasuredAcrossTheLine) {
    MarkFixture f(3);
    // The neighbour runs parallel at 0.1, each point shifted along the line as well: only the
    // distance across counts.
    t_polygone_3d voisin;
    // The seam runs along x, so 0.05 is the shift along it and 0.1 the shift across. Measuring
    // from point to matching point would give sqrt(0.05² + 0.1²) = 0.112, well outside the 1e-4
    // tolerance.
    for (const t_vect3& p : f.couture->Getpolygone3d().Elements())
        voisin.ajouter({p[0] + 0.05f, p[1] + 0.1f, p[2]});
    f.mark(from_to(3, 0), 0, &voisin);
    ASSERT_EQ(f.m.rows(), 1);
    const t_liste_Infopoint& row = *f.m.first().Getmailles_internes().GetMaille(0);
    // One entry for each vertex of the seam's line, so each gap below belongs to one vertex.
    ASSERT_EQ(row.GetCount(), f.couture->Getpolygone3d().GetCount());
    for (int32_t i = 0; i < row.GetCount(); ++i) {
        EXPECT_NEAR(row.Items(i).ecartFibreAv, 0.1f, 1e-4) << i;
        EXPECT_EQ(row.Items(i).ecartFibreAp, 0.0f);
        EXPECT_EQ(row.Items(i).tipePt, 3);
        EXPECT_EQ(row.Items(i).isPtMailleCouture, 0);
    }
}

TEST(SeamMarks, SlideMarkBySlidePosition) {
    struct Row {
        float position;
        int32_t nodes; // as the mesh list's own cross, half cross or single node gives
    };
    // The expected node counts are taken from the list's own cross and half cross, so this test
    // keeps holding if those shapes gain or lose nodes.
    t_liste_3dAdevelopper probe;
    t_3dAdevelopper reference;
    probe.ajouter(&reference);
    probe.Ajouter_Croix({}, {0, 0, 1}, 0.005f, {1, 0, 0}, {0, 1, 0}, "Slide", 1);
    const int32_t cross = reference.Getnoeuds_internes_count();
    probe.Ajouter_DemiCroix({}, {0, 0, 1}, 0.005f, {1, 0, 0}, {0, 1, 0}, "Slide", 1);
    // Both shapes were drawn into the same mesh, so the cross's nodes are taken off to leave those
    // of the half cross.
    const int32_t halfCross = reference.Getnoeuds_internes_count() - cross;
    // A slide well along the seam gets a full cross. At 0.003 and 0.0005, both less than the 0.005
    // size given to the cross, only half of it is drawn. A negative position leaves one node.
    const Row rows[] = {{0.5f, cross}, {0.003f, halfCross}, {0.0005f, halfCross}, {-1.0f, 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.position);
        MarkFixture f(1, H_Slide);
        // For a slide, the batten length setter is what carries the position along the seam.
        f.couture->SetLongueurLatte(r.position);
        f.mark(from_to(1, 0));
        EXPECT_EQ(f.m.first().Getnoeuds_internes_count(), r.nodes);
        for (int32_t i = 0; i < f.m.first().Getnoeuds_internes_count(); ++i)
            EXPECT_EQ(f.m.first().Getattributs_noeuds_internes().Items(i), 1);
        // The single node belongs to no row, so counting rows alone would miss this mark.
        if (r.position < 0.0f) {
            EXPECT_EQ(f.m.rows(), 0);
        }
        f.m.expect_alike();
    }
}

TEST(SeamMarks, PatchSeamsOnPatchPanelsByDelimitation) {
    struct Row {
        const char* cas;
        int32_t delimitation;
        int32_t position;
        bool details;
        std::string filter; // empty: no mark
        std::string layer;
    };
    // The filter reads as plan kind, zone identifier and patch number. With delimitation 1, seams
    // go in pairs and the second one marks: position 3 gives patch 3 / 2 = 1, hence "2:Z:1", while
    // position 2 opens the pair and marks nothing. Asking for details marks even with delimitation
    // 0, with "*" in place of the number and on another layer.
    const Row rows[] = {
        {"second seam of a pair", 1, 3, false, "2:Z:1", "SeamAllowance"},
        {"first seam of a pair", 1, 2, false, "", ""},
        {"patch block", 2, 5, false, "2:Z:0", "SeamAllowance"},
        {"one seam between panels", 0, 1, false, "", ""},
        {"details", 0, 2, true, "2:Z:*", "Stripe"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.cas);
        MarkFixture f(2);
        f.zone.f_delimitation = r.delimitation;
        SeamMarkingOptions o = from_to(2, 2);
        o.p_PatchDetails = r.details;
        f.mark(o, r.position);
        if (r.filter.empty()) {
            EXPECT_EQ(f.m.rows(), 0);
            continue;
        }
        ASSERT_EQ(f.m.rows(), 1);
        EXPECT_EQ(f.m.first().GetFiltrePanneauPourAjoutMarquage_mailles_internes()[0], r.filter);
        EXPECT_EQ(f.m.first().GetIdent_Mailles_internes()[0], r.layer);
        // The line stops 2 mm short of each end.
        const std::vector<t_vect3> nodes = f.m.row(0);
        const t_polygone_3d& P = f.couture->Getpolygone3d();
        EXPECT_NEAR(vect3_distance(nodes.front(), P.premier()), 0.002f, 1e-4);
        EXPECT_NEAR(vect3_distance(nodes.back(), P.dernier()), 0.002f, 1e-4);
    }
}

TEST(SeamMarks, AssemblyNotchesLieInTheOverlapOnItsSide) {
    for (const bool droite : {true, false}) {
        SCOPED_TRACE(droite);
        MarkFixture f(0);
        // With an overlap of 0.02, a quarter is 0.005 and three quarters 0.015, the two distances
        // checked below.
        f.couture->Setrecouvrement(0.02f);
        f.couture->SetrecouADroite(droite);
        f.couture->Ajouter_points_marquage_crans_montage_couture(f.m.list, 3);
        ASSERT_EQ(f.m.rows(), 3);
        f.m.expect_alike();
        const t_polygone_3d& P = f.couture->Getpolygone3d();
        const float L = P.longueur_dev();
        // Signed sum of the outer ends' distances from the seam. Three notches on one side add up
        // to 3 x 0.015 = 0.045, whereas one on the other side would bring it down to 0.015.
        float cote = 0.0f;
        for (int32_t k = 0; k < 3; ++k) {
            EXPECT_EQ(f.m.first().GetIdent_Mailles_internes()[k], "SeamAssemblingMark");
            const std::vector<t_vect3> n = f.m.row(k);
            ASSERT_EQ(n.size(), 2u);
            // Across the seam at k/4 of its length, from a quarter to three quarters of the overlap.
            const t_vect3 X = P.PointaDev(static_cast<float>(k + 1) / 4.0f * L, true, true);
            EXPECT_NEAR(n[0][0], X[0], 1e-3);
            EXPECT_NEAR(n[1][0], X[0], 1e-3);
            EXPECT_NEAR(std::fabs(n[0][1] - X[1]), 0.005f, 1e-4);
            EXPECT_NEAR(std::fabs(n[1][1] - X[1]), 0.015f, 1e-4);
            cote += n[1][1] - X[1];
        }
        // All on one side: to the right of the seam seen along its normal, or to its left.
        EXPECT_NEAR(std::fabs(cote), 0.045f, 1e-3);
        // The seam runs along +x, so this cross product with its normal points to its right. Only
        // the sign of its y matters: multiplied by cote it is positive when the notches lie on
        // that side.
        const t_vect3 droiteDeLaCouture = vect3_cross({1, 0, 0}, f.couture->GetNormalePt(0));
        EXPECT_EQ(cote * droiteDeLaCouture[1] > 0.0f, droite);
    }
    // Asking for no notches must leave the meshes without a row.
    MarkFixture f(0);
    f.couture->Ajouter_points_marquage_crans_montage_couture(f.m.list, 0);
    EXPECT_EQ(f.m.rows(), 0);
}

TEST(SeamMarks, ListMarksEachSeamWithItsPosition) {
    MarkFixture f(2);
    f.zone.f_delimitation = 1;
    t_liste_coutures liste;
    // These four take positions 0 to 3 in the list. The fixture's own seam is not in the list, so
    // it adds no row to the counts below.
    for (float y : {0.3f, 0.4f, 0.6f, 0.7f})
        liste.ajouter(f.seam(H_Null, y));
    liste.Ajouter_points_marquage_listecouture(f.m.list, from_to(2, 2));
    // Seams 1 and 3 close the two patches of the pairs.
    ASSERT_EQ(f.m.rows(), 2);
    EXPECT_EQ(f.m.first().GetFiltrePanneauPourAjoutMarquage_mailles_internes()[0], "2:Z:0");
    EXPECT_EQ(f.m.first().GetFiltrePanneauPourAjoutMarquage_mailles_internes()[1], "2:Z:1");

    liste.Ajouter_points_marquage_crans_montage_coutures(f.m.list, 2);
    // Added to the two rows already there: four seams with two notches each give 2 + 8 = 10.
    // Notches go on each seam, whatever its place in a pair.
    EXPECT_EQ(f.m.rows(), 2 + 4 * 2);
}

} // namespace
} // namespace tv

namespace tv {
namespace {

TEST(SeamMarks, ReefEyeletPlaces) {
    struct Row {
        const char* cas;
        bool doubles;
        bool proprietes;
        // Each place as a fraction of the reef's length and a distance from there.
        std::vector<std::pair<float, float>> places;
    };
    // Places are compared by index, so the order counts: both ends first, then the inner ones.
    // Doubling puts eyelets 0.005 either side of a place. At the start, the outer one would fall
    // at -0.005 and is held at 0.001.
    const Row rows[] = {
        {"five eyelets: ends 1 mm in, inner ones at quarters",
         false,
         false,
         {{0.0f, 0.001f}, {1.0f, -0.001f}, {0.25f, 0.0f}, {0.5f, 0.0f}, {0.75f, 0.0f}}},
        {"five doubled 1 cm apart, never nearer the end than 1 mm",
         true,
         false,
         {{0.0f, 0.005f},
          {0.0f, 0.001f},
          {1.0f, -0.005f},
          {1.0f, -0.001f},
          {0.25f, 0.005f},
          {0.25f, -0.005f},
          {0.5f, 0.005f},
          {0.5f, -0.005f},
          {0.75f, 0.005f},
          {0.75f, -0.005f}}},
        {"one eyelet at the start", false, true, {{0.0f, 0.001f}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.cas);
        MarkFixture f(7, H_Ris);
        f.couture->SetNbOeilletsRis(5);
        // The end offsets are zeroed so that only the 1 mm margin and the doubling move the
        // eyelets.
        f.couture->SetOffsetOeilletExtremitesRisLat(0.0f);
        f.couture->SetOffsetOeilletExtremitesRis2Lat(0.0f);
        f.couture->SetOffsetOeilletExtremitesRisVert(0.0f);
        f.couture->SetOffsetOeilletExtremitesRis2Vert(0.0f);
        // Once the property list is in use, it decides the eyelets: one is expected although the
        // count is still 5. Its position 0 is still held 1 mm in from the start.
        if (r.proprietes) {
            f.couture->CheckListeReefEyeletProp(true);
            t_reefEyeletProp e;
            e.f_position = 0.0f;
            e.f_positionRefIsStart = true;
            e.f_positionValueIsRelative = true;
            f.couture->GetListeReefEyeletProp()->ajouter(std::make_unique<t_reefEyeletProp>(e));
        }
        const t_polygone_3d& P = f.couture->Getpolygone3d();
        const float L = P.longueur_dev();
        t_liste_vect3 places;
        f.couture->FillReefEyeletPosListPourMarquage(places, 0.01f, r.doubles);
        ASSERT_EQ(places.GetCount(), static_cast<int32_t>(r.places.size()));
        for (size_t i = 0; i < r.places.size(); ++i) {
            // For instance {1.0, -0.005} is the point 5 mm before the reef's end, and {0.25,
            // 0.005} is 5 mm past the first quarter.
            const float dev = r.places[i].first * L + r.places[i].second;
            EXPECT_THAT(places.Items(static_cast<int32_t>(i)), NearVec(P.PointaDev(dev, true, true), 1e-4))
                << i;
        }
    }
}

TEST(SeamMarks, DressingPlanKinds) {
    {
        SCOPED_TRACE("reef row and eyelet nodes");
        MarkFixture f(7, H_Ris);
        f.couture->SetNbOeilletsRis(3);
        SeamMarkingOptions o = from_to(7, 0);
        o.p_IntegrateReefStripe = true;
        o.p_ReefStripePosition = 1;
        f.mark(o);
        ASSERT_EQ(f.m.rows(), 1);
        EXPECT_EQ(f.m.first().GetIdent_Mailles_internes()[0], "Reef");
        // The row's nodes come first, one for each vertex of the seam's line. The three eyelets
        // follow as loose nodes outside any row, told apart by attribute 2.
        const int32_t ligne = f.couture->Getpolygone3d().GetCount();
        ASSERT_EQ(f.m.first().Getnoeuds_internes_count(), ligne + 3);
        for (int32_t i = ligne; i < ligne + 3; ++i)
            EXPECT_EQ(f.m.first().Getattributs_noeuds_internes().Items(i), 2);
        f.m.expect_alike();
    }
    for (const int32_t dest : {0, 2, 3}) {
        SCOPED_TRACE(testing::Message() << "cosmetic seam with one telltale to plan " << dest);
        MarkFixture f(7, H_KosmetikSeam);
        f.couture->SetNbPenons(1);
        f.couture->Setrecouvrement(0.02f);
        f.mark(from_to(7, dest));
        // A cosmetic seam is drawn on the panels only. Patches and fibres plans must get nothing
        // from it.
        if (dest != 0) {
            EXPECT_EQ(f.m.rows(), 0);
            continue;
        }
        ASSERT_EQ(f.m.rows(), 1);
        EXPECT_EQ(f.m.first().GetIdent_Mailles_internes()[0], "KosmetikSeam");
        EXPECT_EQ(f.m.first().Getprolonge_mailles_internes().Items(0), 0.0f);
        // The row's width is the seam's overlap, so the stripe is drawn as wide as the seam.
        EXPECT_EQ(f.m.first().Getwidth_mailles_internes().Items(0), 0.02f);
        EXPECT_EQ(f.m.first().Getmailles_internes().GET_valeur(0, 0).tipePt, 8);
    }
    {
        SCOPED_TRACE("window corners only");
        MarkFixture f(7, H_Fenetre);
        f.couture->SetNbPenons(1);
        f.couture->SetPositionFenetre(1.0f);
        f.couture->SetLargeurFenetre(0.4f);
        f.couture->SetHauteurFenetre(0.2f);
        SeamMarkingOptions o = from_to(7, 0);
        o.p_PlotWindows = true;
        o.p_PlotOnlyCornersOfWindows = true;
        f.mark(o);
        ASSERT_EQ(f.m.rows(), 4);
        for (int32_t k = 0; k < 4; ++k) {
            EXPECT_EQ(f.m.first().GetIdent_Mailles_internes()[k], "Window");
            const std::vector<t_vect3> n = f.m.row(k);
            // The middle node n[2] is the corner, and n[0] and n[4] are the tips of the legs. With
            // h = 0.2, a leg is 0.2 / 20 = 0.01 long.
            ASSERT_EQ(n.size(), 5u);
            // An L: two legs of s = h / 20 meeting square at the corner.
            EXPECT_NEAR(vect3_distance(n[0], n[2]), 0.01f, 1e-4);
            EXPECT_NEAR(vect3_distance(n[4], n[2]), 0.01f, 1e-4);
            EXPECT_NEAR(vect3_dot(vect3_sub(n[2], n[0]), vect3_sub(n[2], n[4])), 0.0f, 1e-6);
        }
        o.p_PlotOnlyCornersOfWindows = false;
        // A second fixture, because the first already holds the four corner rows. With the corner
        // option off, the window comes as one continuous row.
        MarkFixture g(7, H_Fenetre);
        g.couture->SetNbPenons(1);
        g.couture->SetPositionFenetre(1.0f);
        g.couture->SetLargeurFenetre(0.4f);
        g.couture->SetHauteurFenetre(0.2f);
        g.mark(o);
        ASSERT_EQ(g.m.rows(), 1);
        EXPECT_EQ(g.m.row(0).size(), 42u);
    }
}

TEST(SeamMarks, BattenStripesBySideCutBackToTheOutline) {
    struct Row {
        int32_t side;
        std::vector<float> offsets; // of each stripe from the seam, across it
        int32_t rows;
    };
    const float r = 0.0125f;
    // Sides 1 and 2 give one stripe at distance r, side 3 one on either side, and side 0 one on
    // the seam itself. The remaining two rows of each case are not stripes.
    const Row rows[] = {{1, {r}, 3}, {2, {r}, 3}, {3, {r, r}, 4}, {0, {0.0f}, 3}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.side);
        MarkFixture f(1, H_Batten);
        // The panels' outline, as finely divided as a sail's, lies 1 cm towards the luff: the
        // batten runs over its leech and stops short of its luff.
        std::vector<t_vect3> coins;
        const t_triangle t = test::f1_triangle();
        for (t_vect3 c : {t.amure, t.ecoute, t.corne, t.drisse})
            coins.push_back({c[0] - 0.01f, c[1], c[2]});
        TestZone panneaux(*f.voile, test::contour_through(coins, {40, 80, 4, 80}, f.voile->Getskeleton()));
        // Plan 0 is the panels plan, whose outline cuts the stripes. It has to be in place before
        // the marks are asked for.
        f.voile->f_plans[0] = &panneaux;
        SeamMarkingOptions o = from_to(1, 0);
        o.p_IntegrateBattenStripe = true;
        o.p_CoteBattenStripe = row.side;
        o.p_PlotBattenPocketMarks = true;
        f.mark(o);
        ASSERT_EQ(f.m.rows(), row.rows);
        const t_polygone_3d& P = f.couture->Getpolygone3d();
        int32_t stripe = 0;
        for (float offset : row.offsets) {
            EXPECT_EQ(f.m.first().GetIdent_Mailles_internes()[stripe], "Batten");
            const std::vector<t_vect3> n = f.m.row(stripe);
            // The middle node is used because it is clear of both ends, where the cut back to the
            // outline may act. The seam lies at y = 2.
            EXPECT_NEAR(std::fabs(n[n.size() / 2][1] - 2.0f), offset, 1e-4);
            // Kept at the luff, cut back onto the moved leech (x = 4 - 0.4625 y - 0.01).
            EXPECT_NEAR(n.front()[0], P.premier()[0], 1e-4);
            // For the stripe on the seam, y = 2 gives 4 - 0.925 - 0.01 = 3.065, 1 cm inside the
            // seam's own end at 3.075. An offset stripe meets the slanting leech at a slightly
            // different x, hence the use of its own y.
            EXPECT_NEAR(n.back()[0], 4.0f - 0.4625f * n.back()[1] - 0.01f, 1e-3);
            // A second stripe comes after the first one and two other rows, so it is row 3.
            stripe += 3;
        }
    }
}

TEST(SeamMarks, PrintedTextStrokesMirroredWithThePanels) {
    for (const bool flipped : {false, true}) {
        SCOPED_TRACE(flipped);
        MarkFixture f(7, H_PrintedText);
        // "_" is one stroke on the base line, half the letter height long.
        f.couture->SetPrintedTextCustom("_");
        f.couture->SetPrintedTextPosition(1.0f);
        f.couture->SetPrintedTextHeight(0.2f);
        SeamMarkingOptions o = from_to(7, 0);
        o.p_flipped = flipped;
        f.mark(o);
        ASSERT_EQ(f.m.rows(), 1);
        f.m.expect_alike();
        EXPECT_EQ(f.m.first().GetIdent_Mailles_internes()[0], "Window");
        EXPECT_EQ(f.m.first().Getprolonge_mailles_internes().Items(0), -10.0f);
        EXPECT_EQ(f.m.first().Getwidth_mailles_internes().Items(0), 0.0f);
        EXPECT_EQ(f.m.first().Getmailles_internes().GET_valeur(0, 0).tipePt, 3);
        // The stroke starts at the text's place, 1 m along the seam, and runs along it; mirrored
        // left to right only for flipped panels.
        const std::vector<t_vect3> n = f.m.row(0);
        ASSERT_EQ(n.size(), 2u);
        // Flipping leaves the stroke on the same stretch, x = 1.0 to 1.1, and swaps its two nodes.
        // The 0.1 is half of the 0.2 letter height.
        EXPECT_THAT(n[flipped ? 1 : 0], NearVec(test::v3(1.0, 2, 0), 1e-4));
        EXPECT_THAT(n[flipped ? 0 : 1], NearVec(test::v3(1.1, 2, 0), 1e-4));
    }
    {
        // Each joined run of strokes is one row: "AB" in the pen-path design is two.
        MarkFixture f(7, H_PrintedText);
        f.couture->SetPrintedTextCustom("AB");
        f.couture->SetPrintedTextPosition(1.0f);
        f.couture->SetPrintedTextHeight(0.2f);
        f.mark(from_to(7, 0));
        EXPECT_EQ(f.m.rows(), 2);
    }

    // Placed beyond the seam's end: no mark.
    MarkFixture f(7, H_PrintedText);
    f.couture->SetPrintedTextCustom("AB");
    f.couture->SetPrintedTextPosition(f.couture->Getpolygone3d().longueur_dev() + 0.1f);
    f.mark(from_to(7, 0));
    EXPECT_EQ(f.m.rows(), 0);
}

TEST(SeamMarks, CutAwayRowRunsThroughItsIntermediatePoint) {
    for (const int8_t trace : {int8_t{0}, int8_t{2}}) {
        SCOPED_TRACE(static_cast<int>(trace));
        MarkFixture f(7);
        auto cut = SeamProbe::on(f.zone, t_type_courbe::bezier);
        // The cut-away is a seam of its own on the fixture's zone. The fixture supplies only that
        // zone and the meshes.
        cut->PlacerCutAway(H_CutAwayClew, 0, 1, trace, 0.4f, 0.5f, 0.4f, 0.5f);
        ASSERT_EQ(cut->GetTypeCouture(), H_CutAwayClew);
        // The intermediate point C on the sail, and the seam's line drawn past it: its vertex at C
        // moved back halfway to the one before.
        bool dehors = true;
        bool surMoule = false;
        ptr_triangleSurface triangle = nullptr;
        // Control point 10 is the curve's inner pole, given in the reference plane and brought
        // onto the sail here. Since dehors starts as true, the assertion after it passes only if
        // the call reports the point as inside.
        const t_vect3 C = f.zone.Point_PlanRef_To_Surface(cut->Getcourbe()->get_point_controle(10), dehors,
                                                          triangle, surMoule, true, false, false);
        ASSERT_FALSE(dehors);
        const t_polygone_3d& P = cut->Getpolygone3d();
        int32_t k = 1;
        // Finds the vertex lying on C. The search stops at the last vertex at the latest, and the
        // assertion after it fails if no inner vertex was within 1e-5.
        while (k + 1 < P.GetCount() && vect3_distance(P.Items(k), C) > 1e-5f)
            ++k;
        ASSERT_LT(k + 1, P.GetCount());
        // The drawn line no longer passes through C, so a row that has C in it must have had it
        // put in as an extra node.
        cut->f_polygone3d->set_element(k, vect3_middle(P.Items(k - 1), P.Items(k)));

        cut->Ajouter_points_marquage_couture(f.m.list, 0, from_to(7, 0), "", nullptr, nullptr,
                                             kCouleurCoutureDefaut);
        ASSERT_EQ(f.m.rows(), 1);
        f.m.expect_alike();
        EXPECT_EQ(f.m.first().GetIdent_Mailles_internes()[0], "CutAway");
        const t_liste_Infopoint& row = *f.m.first().Getmailles_internes().GetMaille(0);
        for (int32_t i = 0; i < row.GetCount(); ++i)
            EXPECT_EQ(row.Items(i).tipePt, trace == 2 ? 8 : 3) << i;
        // Every point of the line in order, and C put back between the two either side of it.
        const std::vector<t_vect3> n = f.m.row(0);
        ASSERT_EQ(static_cast<int32_t>(n.size()), P.GetCount() + 1);
        // Vertices up to k keep their index and later ones move up by one. With k = 5, vertex 5 is
        // node 5, C is node 6 and vertex 6 is node 7.
        for (int32_t i = 0; i < P.GetCount(); ++i)
            EXPECT_THAT(n[static_cast<size_t>(i <= k ? i : i + 1)], NearVec(P.Items(i), 1e-6)) << i;
        EXPECT_THAT(n[static_cast<size_t>(k + 1)], NearVec(C, 1e-6));
    }
}

} // namespace
} // namespace tv
