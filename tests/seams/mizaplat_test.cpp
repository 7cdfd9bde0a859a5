/*
 * Runs whole panels through the flattening and compares the flat result with geometry known in
 * advance. Helpers build meshes of two facing seam rows; Developed turns a mesh into a job, runs
 * it once and hands it back. Two results are read from the job: development polylines, which
 * alternate between the rows, and outline shapes, which start at b0, follow the first row and
 * return along the second. Settings and records go into the mesh before Developed, since the job
 * takes the mesh over. The last tests cover lists of jobs, a strip between two polylines and the
 * piece developer used by the scene reader.
 */
#include "seams/mizaplat.h"

#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "flat_panels/image_base_canvas.h"
#include "foundation/vect_math.h"
#include "platform/exceptions.h"
#include "scene/des_reader.h"
#include "scene/filaire_3d.h"
#include "strip_fixtures.h"
#include "support/recording_notifier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace tv {
namespace {

// Angle in radians swept from the first column to the last, on the cylinder and on the cone alike.
constexpr float kAngle = 0.9f;

// Facing nodes of both rows on common rulings of a cylinder of radius 2 about y, 1.5 apart.
std::unique_ptr<t_3dAdevelopper> cylinder(int32_t p_colonnes) {
    // Spreads the columns evenly from 0 to kAngle. At least 2 columns are needed, or the division
    // becomes 0 / 0. With 8 columns, neighbours are 0.9 / 7, about 0.129, apart.
    auto angle = [p_colonnes](int32_t i) {
        return kAngle * static_cast<float>(i) / static_cast<float>(p_colonnes - 1);
    };
    return strip_mesh(
        p_colonnes,
        [&](int32_t i) {
            return t_vect3{2 * std::cos(angle(i)), 1.5f, 2 * std::sin(angle(i))};
        },
        [&](int32_t i) {
            return t_vect3{2 * std::cos(angle(i)), 0, 2 * std::sin(angle(i))};
        });
}

// Rows on two circles of slant radii 1 and 3 of a cone of half angle phi, nodes on rulings.
std::unique_ptr<t_3dAdevelopper> cone(int32_t p_colonnes, float p_phi) {
    auto on = [p_colonnes, p_phi](float s, int32_t i) {
        // s is the distance from the apex, which sits at the origin, so the circle at s has radius
        // s * sin(phi) and depth s * cos(phi). Facing nodes share th and therefore lie on one
        // ruling, 3 - 1 = 2 apart.
        const float th = kAngle * static_cast<float>(i) / static_cast<float>(p_colonnes - 1);
        const float rho = s * std::sin(p_phi);
        return t_vect3{rho * std::cos(th), rho * std::sin(th), -s * std::cos(p_phi)};
    };
    return strip_mesh(
        p_colonnes, [&](int32_t i) { return on(3, i); }, [&](int32_t i) { return on(1, i); });
}

// Appends one grain line running from p_n1 to p_n2. The node and type lists receive two entries
// for each line, the category list one, so the three lists must be filled together.
void AddGrain(t_3dAdevelopper& p_mesh, int32_t p_n1, int32_t p_n2) {
    p_mesh.Getinfo_indiceNoeudDroitFil().ajouter(p_n1);
    p_mesh.Getinfo_indiceNoeudDroitFil().ajouter(p_n2);
    p_mesh.Getinfo_typeNoeudDroitFil().ajouter(0);
    p_mesh.Getinfo_typeNoeudDroitFil().ajouter(0);
    p_mesh.Getinfo_categorieDroitFil().ajouter(0);
}

// Takes the mesh over and returns the job after one run; a test that needs the mesh afterwards
// reads it through Getmaillage.
std::unique_ptr<t_mizaplat> Developed(std::unique_ptr<t_3dAdevelopper> p_mesh, bool p_polyDev = true) {
    auto job = std::make_unique<t_mizaplat>(std::move(p_mesh));
    // Has to come before Developpe, because the polylines are kept during that run or not at all.
    job->SetCreePolyDev(p_polyDev);
    job->Developpe(false, 0.0349f, false);
    return job;
}

// Every edge of the zigzag of a development polyline (a0, b0, a1, b1, ...) keeps its 3D length.
void ExpectZigzagIsometric(const t_mizaplat& p_job) {
    // Only lengths are compared, so a mirrored layout, or one folded along an edge, would pass
    // here. The tests on outlines, straight rows and circles cover that side.
    const t_polygone_2d& flat = *p_job.Get_PolyDev(0);
    const t_polygone_3d& space = *p_job.Get_PolyDev3D(0);
    // A failing ASSERT leaves this helper only; the calling test carries on.
    ASSERT_EQ(flat.GetCount(), space.GetCount());
    for (int32_t k = 1; k < flat.GetCount(); ++k) {
        // One step back is a cross edge or a diagonal, two steps back is an edge along a row.
        // Together they cover all three sides of the triangle formed by points k - 2, k - 1 and k.
        // For k = 1 the second step would be negative and is skipped.
        for (int32_t back : {1, 2}) {
            if (k - back < 0)
                continue;
            const float l3 = vect3_distance(space.Items(k), space.Items(k - back));
            const float l2 = vect2_distance(flat.Items(k), flat.Items(k - back));
            // The tolerance is absolute up to length 1 and proportional beyond it, which leaves
            // room for float rounding on long edges.
            EXPECT_NEAR(l2, l3, 1e-5f * std::max(1.0f, l3)) << "edge " << k << " back " << back;
        }
    }
}

TEST(Flattening, FlatPanelComesOutCongruentAndMapsBackOntoItsNodes) {
    auto mesh = flat_band(8);
    AddGrain(*mesh, 0, 7);
    mesh->Getinfo_Panneaux().Add("P1");
    auto job = Developed(std::move(mesh));
    ASSERT_EQ(job->GetNb_laizes(), 1);
    ExpectZigzagIsometric(*job);
    const t_ImageBase& shape = *job->get_element(0);
    EXPECT_EQ(shape.Getidentificateur(), "P1");
    EXPECT_EQ(shape.Getnumero(), 1);
    // Two rows of 8 nodes, plus the repeated b0 that closes the outline.
    ASSERT_EQ(shape.GetCount(), 17);
    // b0, a0..a7, b7..b0.
    for (int32_t i = 0; i < 17; ++i) {
        const t_vect2 onSail = shape.RepereLaizeToRepereVoile(shape.get_pointXY(i));
        // Turns an outline index into a column: 1 to 8 give columns 0 to 7, and 9 to 16 give 7
        // back to 0. The max keeps the opening b0 at column 0. For example i = 5 is a4 at (-4, 1)
        // and i = 12 is b4 at (-4, 0).
        const auto x = static_cast<float>(i <= 8 ? std::max(0, i - 1) : 16 - i);
        const t_vect2 node{-x, i >= 1 && i <= 8 ? 1.0f : 0.0f};
        EXPECT_NEAR(onSail[0], node[0], 1e-4f) << i;
        EXPECT_NEAR(onSail[1], node[1], 1e-4f) << i;
    }
    // An index past the last shape answers null instead of throwing.
    EXPECT_EQ(job->get_element(1), nullptr);
}

TEST(Flattening, CylinderPanelBecomesARectangle) {
    for (int32_t columns : {8, 40, 400}) {
        SCOPED_TRACE(columns);
        auto job = Developed(cylinder(columns));
        ExpectZigzagIsometric(*job);
        const t_polygone_2d& flat = *job->Get_PolyDev(0);
        const t_polygone_3d& space = *job->Get_PolyDev3D(0);
        const int32_t n = columns;
        float rowLength3d = 0;
        float rowLength2d = 0;
        for (int32_t i = 0; i < n; ++i) {
            EXPECT_NEAR(vect2_distance(flat.Items(2 * i), flat.Items(2 * i + 1)), 1.5f, 1e-4f);
            // Measures how far each first-row point strays from the line through that row's two
            // ends.
            EXPECT_NEAR(
                vect2_signed_distance_to_line(flat.Items(2 * i), flat.Items(0), flat.Items(2 * n - 2)), 0,
                1e-4f);
            if (i > 0) {
                rowLength3d += vect3_distance(space.Items(2 * i), space.Items(2 * i - 2));
                rowLength2d += vect2_distance(flat.Items(2 * i), flat.Items(2 * i - 2));
            }
        }
        // The length to match is the sum of the chords, not the arc. With 8 columns, seven chords
        // of about 0.25697 make 1.7988, while the arc is 2 * 0.9 = 1.8, a gap wider than the
        // tolerance. An end-to-end distance equal to that sum also rules out a row that doubles
        // back.
        EXPECT_NEAR(vect2_distance(flat.Items(0), flat.Items(2 * n - 2)), rowLength3d, 1e-4f);
        EXPECT_NEAR(rowLength2d, rowLength3d, 1e-4f);
    }
}

TEST(Flattening, ConePanelLiesOnConcentricCircles) {
    const float phi = 0.5f;
    // Starts huge so that the coarsest strip passes the comparison with its predecessor.
    float previousError = 1e9f;
    for (int32_t columns : {8, 40, 400}) {
        SCOPED_TRACE(columns);
        auto job = Developed(cone(columns, phi));
        ExpectZigzagIsometric(*job);
        const t_polygone_2d& flat = *job->Get_PolyDev(0);
        const int32_t n = columns;
        // The apex: on the first ruling, 1 beyond its inner end.
        t_vect2 apexDir = vect2_sub(flat.Items(0), flat.Items(1));
        // The direction must run from point 0 on the outer row to point 1 on the inner row. Only
        // then is the apex 3 from the one and 1 from the other, as expected below; the opposite
        // direction would put it between the rows.
        vect2_normalize(apexDir);
        const t_vect2 apex = vect2_add_scaled(flat.Items(1), apexDir, 1.0f);
        for (int32_t i = 0; i < n; ++i) {
            EXPECT_NEAR(vect2_distance(flat.Items(2 * i), apex), 3.0f, 2e-3f);
            EXPECT_NEAR(vect2_distance(flat.Items(2 * i + 1), apex), 1.0f, 2e-3f);
        }
        // A flattened cone opens by the swept angle times sin(phi), here 0.9 * 0.479, about 0.431.
        // The absolute value drops the sign, which depends on the sense in which the strip turns.
        const float angle =
            std::fabs(vect2_angle(vect2_sub(apex, flat.Items(1)), vect2_sub(apex, flat.Items(2 * n - 1))));
        const float error = std::fabs(angle - kAngle * std::sin(phi));
        // Chords stand in for arcs, so the angle is approximate and its error must not grow as
        // columns are added. The extra 1e-6 absorbs rounding.
        EXPECT_LE(error, previousError + 1e-6f);
        previousError = error;
    }
    EXPECT_LT(previousError, 1e-3f);
}

TEST(Flattening, StripsPanelsAndCallbacks) {
    // No panel, no shape.
    EXPECT_EQ(Developed(std::make_unique<t_3dAdevelopper>())->GetNb_laizes(), 0);

    // Three seam rows in one panel: two shapes, one name, consecutive numbers, one call each.
    std::vector<t_mizaplat*> senders;
    auto three = std::make_unique<t_3dAdevelopper>();
    for (int32_t r = 0; r < 3; ++r) {
        auto row = std::make_unique<t_liste_Infopoint>();
        for (int32_t i = 0; i < 4; ++i) {
            // The node count is read before the node is added, so it equals the number the new
            // node is about to receive. Swapping the two calls would make each point name the
            // following node.
            row->Ajouter_element_Infopoint(three->GetNoeuds_coutures().GetCount(), 1, 1, 0, 0, 1);
            three->Ajouter_Noeud_coutures({-static_cast<float>(i), 2.0f - static_cast<float>(r), 0});
        }
        three->Ajouter_Maille_coutures(std::move(row));
    }
    three->ajout_infozones(3);
    three->Getinfo_Panneaux().Add("S");
    // The handler is set while the mesh is still at hand and writes into senders by reference, so
    // senders has to outlive the run.
    three->SetProgressEvent([&senders](t_mizaplat& p_job) { senders.push_back(&p_job); });
    auto job = std::make_unique<t_mizaplat>(std::move(three));
    job->Developpe(false, 0.0349f, false);
    ASSERT_EQ(job->GetNb_laizes(), 2);
    // Comparing addresses shows that the handler is given the running job itself, not a copy.
    EXPECT_EQ(senders, (std::vector<t_mizaplat*>{job.get(), job.get()}));
    EXPECT_EQ(job->get_element(0)->Getidentificateur(), "S");
    EXPECT_EQ(job->get_element(1)->Getidentificateur(), "S");
    EXPECT_EQ(job->get_element(0)->Getnumero(), 1);
    EXPECT_EQ(job->get_element(1)->Getnumero(), 2);
}

TEST(Flattening, CoincidingFirstNodesGiveAShortFirstCrossEdge) {
    // In column 0 both rows sit at the origin, so the first cross edge has no length and no
    // direction of its own.
    auto job = Developed(strip_mesh(
        6,
        [](int32_t i) {
            return t_vect3{static_cast<float>(i), static_cast<float>(i) * 0.5f, 0};
        },
        [](int32_t i) {
            return t_vect3{static_cast<float>(i), -static_cast<float>(i) * 0.5f, 0};
        }));
    const t_polygone_2d& flat = *job->Get_PolyDev(0);
    // The flat edge gets a length of 1e-5 in place of 0, which leaves it with a defined direction.
    EXPECT_NEAR(vect2_distance(flat.Items(0), flat.Items(1)), 1e-5f, 1e-7f);
    for (const t_vect2& p : flat.Elements())
        EXPECT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]));
    const t_ImageBase& shape = *job->get_element(0);
    // Without grain the shape is oriented by its first two points, b0 and a0, the very pair that
    // coincides here. A NaN arising from that edge would therefore show up in the turned outline.
    for (int32_t i = 0; i < shape.GetCount(); ++i)
        EXPECT_TRUE(std::isfinite(shape.get_pointXY(i)[0]) && std::isfinite(shape.get_pointXY(i)[1]));
}

TEST(Flattening, OrientationWithoutGrainAndWithAReversedGrain) {
    // Without grain: the first two outline points end along +X and the angle is beta.
    auto job = Developed(cylinder(8));
    const t_ImageBase& shape = *job->get_element(0);
    // Points 0 and 1 are b0 and a0, the two ends of the first cross edge.
    const t_vect2 d = vect2_sub(shape.get_pointXY(0), shape.get_pointXY(1));
    EXPECT_GT(d[0], 0);
    EXPECT_NEAR(d[1], 0, 1e-5f);

    // The flat band's grain a0 -> a7 runs along -x in space: the shape turns a further half turn
    // and still maps onto its nodes (checked by the congruence test); here the grain ends along
    // -X in the panel frame.
    auto mesh = flat_band(8);
    AddGrain(*mesh, 0, 7);
    auto grain = Developed(std::move(mesh));
    const t_ImageBase& turned = *grain->get_element(0);
    // The two grain ids are positions in the outline, not mesh node numbers.
    const t_vect2 g =
        vect2_sub(turned.get_pointXY(turned.GetIdDroitFil1()), turned.get_pointXY(turned.GetIdDroitFil2()));
    EXPECT_LT(g[0], 0);
    EXPECT_NEAR(g[1], 0, 1e-5f);
}

TEST(Flattening, SplitZoneOriginAndPolylinesLeftOut) {
    auto mesh = flat_band(8);
    mesh->SetZoneRefendue(true);
    auto split = Developed(std::move(mesh), false);
    // In a split zone the origin is the x and y of b0, the first node of the second row, which is
    // (0, 0) on this band.
    EXPECT_EQ(split->get_element(0)->Getorigine_RepVoile(), (t_vect2{0, 0}));
    EXPECT_THROW(split->Get_PolyDev(0), EListError);

    // Same layout moved away from zero, so that b0 is at (3, 4) and the origin cannot match by
    // merely being null.
    auto shifted = strip_mesh(
        5,
        [](int32_t i) {
            return t_vect3{3 - static_cast<float>(i), 5, 0};
        },
        [](int32_t i) {
            return t_vect3{3 - static_cast<float>(i), 4, 0};
        });
    shifted->SetZoneRefendue(true);
    EXPECT_EQ(Developed(std::move(shifted))->get_element(0)->Getorigine_RepVoile(), (t_vect2{3, 4}));

    // Shapes are the same with and without development polylines.
    auto with = Developed(cylinder(8), true);
    auto without = Developed(cylinder(8), false);
    // The comparison below is exact, without tolerance: keeping the polylines must not alter the
    // arithmetic behind the outline.
    ASSERT_EQ(with->get_element(0)->GetCount(), without->get_element(0)->GetCount());
    for (int32_t i = 0; i < with->get_element(0)->GetCount(); ++i)
        EXPECT_EQ(with->get_element(0)->get_pointXY(i), without->get_element(0)->get_pointXY(i));
}

TEST(Flattening, UnequalRowsGiveAShapeAndOneLogLine) {
    // Declared ahead of the run so that it is there to record what the run logs.
    test::RecordingNotifier notifier;
    auto mesh = flat_band(5);
    // The first row keeps 5 points and the second is left with 4.
    mesh->GetMailles_coutures().GetMaille(1)->Supprimer_element_Infopoint(4);
    auto unequal = Developed(std::move(mesh));
    ASSERT_EQ(unequal->GetNb_laizes(), 1);
    // 2 * 4 + 1 points: the outline uses just the columns that both rows have, so a4 is dropped.
    EXPECT_EQ(unequal->get_element(0)->GetCount(), 9);
    EXPECT_EQ(notifier.logs.size(), 1u);
}

TEST(Flattening, ExtremityPointsLieOutsideTheStrip) {
    auto mesh = flat_band(4);
    // Extremity nodes have a list and a numbering of their own. The 0 and 1 given to the rows
    // below are positions in that list, not seam nodes; row 0 marks the start of the strip and row
    // 1 its end.
    mesh->Ajouter_Noeud_extremites({0.5f, 0.5f, 0});
    mesh->Ajouter_Noeud_extremites({-3.5f, 0.5f, 0});
    mesh->Getmailles_extremites().GetMaille(0)->Ajouter_element_Infopoint(0, 1, 1, 0, 0, 0);
    mesh->Getmailles_extremites().GetMaille(1)->Ajouter_element_Infopoint(1, 1, 1, 0, 0, 0);
    AddGrain(*mesh, 0, 3);
    auto job = Developed(std::move(mesh));
    const t_ImageBase& shape = *job->get_element(0);
    // The 2 * 4 + 1 points of the plain outline plus one mark at each end. The marks sit at 1 and
    // 6, which shifts a0 to a3 to positions 2 to 5.
    ASSERT_EQ(shape.GetCount(), 11);
    // b0, start mark, a0..a3, end mark, b3..b0.
    const t_vect2 start = shape.RepereLaizeToRepereVoile(shape.get_pointXY(1));
    const t_vect2 end = shape.RepereLaizeToRepereVoile(shape.get_pointXY(6));
    EXPECT_NEAR(start[0], 0.5f, 1e-4f);
    EXPECT_NEAR(start[1], 0.5f, 1e-4f);
    EXPECT_NEAR(end[0], -3.5f, 1e-4f);
    EXPECT_NEAR(end[1], 0.5f, 1e-4f);
}

TEST(Flattening, RecordsNamingStripNodesGetTheirFlatPositions) {
    auto mesh = flat_band(8);
    auto overlaps = std::make_unique<t_liste_recouvrement>();
    t_recouvrement onStrip;
    // The first row holds nodes 0 to 7 and the second 8 to 15, so this record names a0, b4 and a7.
    onStrip.indiceDebut = 0;
    onStrip.indiceMilieu = 8 + 4;
    onStrip.indiceFin = 7;
    overlaps->ajouter(onStrip);
    t_recouvrement elsewhere;
    // The mesh has 16 nodes, so 99 names none of them. The -999 positions are set beforehand so
    // that the comparison at the end can tell whether the run wrote to this record.
    elsewhere.Vect2Debut = elsewhere.Vect2Milieu = elsewhere.Vect2Fin = {-999, -999};
    elsewhere.indiceDebut = elsewhere.indiceMilieu = elsewhere.indiceFin = 99;
    overlaps->ajouter(elsewhere);
    mesh->Getliste_liste_recouvrement().set_liste(0, std::move(overlaps));
    auto post = std::make_unique<t_liste_postModifPanneau>();
    t_postModifPanneau modif;
    // Names a3, its facing node b3, and b7 at the far end of the second row.
    modif.indiceNoeudDebut = 3;
    modif.indiceNoeudMid = 8 + 3;
    modif.indiceNoeudFin = 15;
    modif.action = 1;
    post->set_element(0, modif);
    mesh->Getliste_liste_PostModifPanneau().set_element(0, std::move(post));
    test::RecordingNotifier notifier;
    auto job = Developed(std::move(mesh));
    // The record of nodes off the strip is reported, once per unplaced position, in one box.
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_EQ(notifier.messages[0], "erreur debut - deb=99 - mid=99 - fin=99\n"
                                    "erreur milieu - deb=99 - mid=99 - fin=99\n"
                                    "erreur fin - deb=99 - mid=99 - fin=99");
    t_3dAdevelopper& m = job->Getmaillage();
    const t_liste_vect3& nodes = m.GetNoeuds_coutures();
    const t_recouvrement r = m.Getliste_liste_recouvrement().get_liste(0)->get_recouvrement(0);
    // Distances are compared because the flat frame may be turned against the mesh. As the band is
    // already flat, they hold even between nodes that share no edge: a0 to a7 is 7, and a0 to b4
    // is the root of 4 * 4 + 1 * 1, about 4.12.
    EXPECT_NEAR(vect2_distance(r.Vect2Debut, r.Vect2Fin), vect3_distance(nodes.Items(0), nodes.Items(7)),
                1e-5f);
    EXPECT_NEAR(vect2_distance(r.Vect2Debut, r.Vect2Milieu), vect3_distance(nodes.Items(0), nodes.Items(12)),
                1e-5f);
    // A record that cannot be placed is reported but left as it was, and the run still places the
    // others.
    EXPECT_EQ(m.Getliste_liste_recouvrement().get_liste(0)->get_recouvrement(1), elsewhere);
    const t_postModifPanneau pm = m.Getliste_liste_PostModifPanneau().get_element(0)->get_element(0);
    EXPECT_NEAR(vect2_distance(pm.vect2Debut, pm.vect2Mid), vect3_distance(nodes.Items(3), nodes.Items(11)),
                1e-5f);
    EXPECT_NEAR(vect2_distance(pm.vect2Mid, pm.vect2Fin), vect3_distance(nodes.Items(11), nodes.Items(15)),
                1e-5f);
}

TEST(Flattening, SeamToSeamPlusAdjustmentMovesTheRecordsWithTheOutline) {
    // Builds the same panel with or without links, so the run without them serves as the control
    // for the bent one.
    auto make = [](bool p_withLinks) {
        auto mesh = flat_band(5);
        if (p_withLinks) {
            for (int32_t l = 0; l < 2; ++l) {
                auto link = std::make_unique<t_info_seamToSeamPlus>();
                // With 5 columns, nodes 0 to 4 are the first row and 5 to 9 the second, so the
                // link spans both rows from end to end.
                link->IndiceMaille0Ext = 0;
                link->IndiceMaille1Ext = 4;
                link->IndiceMaille0Ref = 5;
                link->IndiceMaille1Ref = 9;
                // Only the first link carries a model: a bulge over the first row.
                if (l == 0)
                    for (const t_vect2 p : {t_vect2{0, 0}, t_vect2{2, 0.5f}, t_vect2{4, 0}})
                        link->PolyAPlat->Ajouter(p);
                mesh->Getinfo_SeamToSeamPlus().Ajouter(std::move(link));
            }
        }
        auto post = std::make_unique<t_liste_postModifPanneau>();
        t_postModifPanneau modif;
        // a0, a2 and a4, the two ends and the middle of the first row, which are outline points 1,
        // 3 and 5.
        modif.indiceNoeudDebut = 0;
        modif.indiceNoeudMid = 2;
        modif.indiceNoeudFin = 4;
        // A margin: it widens only the outline the internal elements are tested against.
        modif.action = 2;
        post->set_element(0, modif);
        mesh->Getliste_liste_PostModifPanneau().set_element(0, std::move(post));
        return Developed(std::move(mesh));
    };
    for (const bool withLinks : {false, true}) {
        SCOPED_TRACE(withLinks);
        auto job = make(withLinks);
        const t_ImageBase& shape = *job->get_element(0);
        const t_postModifPanneau pm =
            job->Getmaillage().Getliste_liste_PostModifPanneau().get_element(0)->get_element(0);
        // Outline: b0, a0 .. a4, b4 .. b0; the records turned with the shape keep its distances.
        EXPECT_NEAR(vect2_distance(pm.vect2Debut, pm.vect2Mid),
                    vect2_distance(shape.get_pointXY(1), shape.get_pointXY(3)), 1e-5f);
        EXPECT_NEAR(vect2_distance(pm.vect2Mid, pm.vect2Fin),
                    vect2_distance(shape.get_pointXY(3), shape.get_pointXY(5)), 1e-5f);
        // On the plain band a0 and a2 are exactly 2 apart. The model rises by 0.5 halfway; if a2
        // followed it in full, the distance would be the root of 4.25, about 2.06, so 1e-3 clearly
        // separates a bent row from a straight one.
        const float bent = std::fabs(vect2_distance(pm.vect2Debut, pm.vect2Mid) - 2.0f);
        if (withLinks)
            EXPECT_GT(bent, 1e-3f);
        else
            EXPECT_LT(bent, 1e-5f);
    }
}

TEST(FlatteningLists, JobsOnCopiesLeaveTheMeshesAlone) {
    auto first = flat_band(4);
    auto second = cylinder(6);
    t_liste_3dAdevelopper meshes;
    // The list is given plain pointers, while first and second keep ownership of the meshes.
    meshes.ajouter(first.get());
    meshes.ajouter(second.get());
    {
        // The jobs live in an inner scope so that they are destroyed before the original meshes
        // are examined.
        t_liste_mizaplat jobs(meshes);
        jobs.developpe(false, 0.0349f, false);
        ASSERT_EQ(jobs.GetCount(), 2);
        EXPECT_NE(&jobs.get_valeur(0)->Getmaillage(), first.get());
        EXPECT_EQ(jobs.get_valeur(1)->GetNb_laizes(), 1);
        // Removing job 0 moves the cylinder job from index 1 to index 0, which is why index 1
        // throws afterwards and index 0 supplies the shape below.
        jobs.supprimerElement(0);
        EXPECT_EQ(jobs.GetCount(), 1);
        EXPECT_THROW(jobs.get_valeur(1), EListError);
        std::unique_ptr<t_ListeImageBaseCanvas> canvases = nullptr;
        t_liste_ImageBase shapes;
        shapes.set_element(0, *jobs.get_valeur(0)->get_element(0));
        canvases = ImageListToCanvasList(shapes);
        EXPECT_EQ(canvases->GetCount(), 1);
    }
    // Both originals still have their full content: two rows of 4 nodes here, and two rows in the
    // cylinder.
    EXPECT_EQ(first->GetNoeuds_coutures().GetCount(), 8);
    EXPECT_EQ(second->GetMailles_coutures().GetCount(), 2);
}

TEST(FlatteningLists, StripBetweenPolylines) {
    t_polygone_3d lower;
    t_liste_vect3 upper;
    // Both edges are straight, with points 1 apart, so the expected flat lengths are whole
    // numbers.
    for (int32_t i = 0; i < 5; ++i) {
        lower.ajouter({static_cast<float>(i), 0, 0});
        upper.ajouter({static_cast<float>(i), 0.5f, 0});
    }
    t_polygone_2d flat;
    DevelopStripBetweenPolylines(upper, lower, flat, false);
    // From the outline's first point (the upper polyline's first) back through its closing copy
    // and up the upper edge to its last point.
    ASSERT_EQ(flat.GetCount(), 6);
    EXPECT_EQ(flat.Items(0), flat.Items(1));
    // Four steps of 1 here and an end-to-end distance of 4 below can both hold only if the edge
    // stays straight.
    for (int32_t i = 2; i < 6; ++i)
        EXPECT_NEAR(vect2_distance(flat.Items(i), flat.Items(i - 1)), 1.0f, 1e-5f);
    EXPECT_NEAR(vect2_distance(flat.Items(1), flat.Items(5)), 4.0f, 1e-5f);

    t_polygone_2d mirrored;
    // The output list is appended to, not cleared. The point placed in it first must survive at
    // index 0, which moves developed point i to i + 1.
    mirrored.Ajouter({7, 7});
    DevelopStripBetweenPolylines(upper, lower, mirrored, true);
    ASSERT_EQ(mirrored.GetCount(), 7);
    EXPECT_EQ(mirrored.Items(0), (t_vect2{7, 7}));
    // Mirroring keeps x and flips the sign of y.
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(mirrored.Items(i + 1)[0], flat.Items(i)[0]);
        EXPECT_FLOAT_EQ(mirrored.Items(i + 1)[1], -flat.Items(i)[1]);
    }

    t_polygone_2d untouched;
    // With no upper points nothing is developed and the output stays empty.
    DevelopStripBetweenPolylines(t_liste_vect3(), lower, untouched, false);
    EXPECT_EQ(untouched.GetCount(), 0);
}

TEST(FlatteningLists, PieceDeveloperOfTheSceneReader) {
    // The piece developer is shared by the whole program, so the current one is remembered here
    // and put back at the end; otherwise later tests would run with the one installed here.
    IPieceDeveloper* before = current_piece_developer();
    InstallerDeveloppeurPieces();
    t_3dFilaire wire;
    for (int32_t i = 0; i < 4; ++i)
        wire.Allouer_Noeud({static_cast<float>(i), 0, 0});
    for (int32_t i = 0; i < 4; ++i)
        wire.Allouer_Noeud({static_cast<float>(i), 1, 0});
    // Both rows list their nodes in the direction of growing x, so nodes at the same position face
    // each other.
    const int32_t rows[2][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}};
    for (const auto& row : rows)
        wire.Allouer_maille(row);
    t_liste_ImageBase pieces;
    // Goes through the developer installed above; the single strip between the two rows must give
    // a single piece.
    DevelopElementToPieces(wire, {2}, &pieces);
    EXPECT_EQ(pieces.GetCount(), 1);
    set_piece_developer(before);
}

} // namespace
} // namespace tv
