/*
 * Checks the facing node rows, end rows and strip records that a zone builds for one flat panel,
 * and the flat shape developed from them. A test turns outline points into a closed panel, picks a
 * meshing method on the zone, and passes the panel with an empty or part-filled mesh and two
 * running node counters to the zone. The results are read back from the mesh: rows hold node
 * numbers, which have to be looked up in the matching node list to get positions. Areas serve as
 * the main geometric check, since a missing or crossed stretch of outline changes them. Some tests
 * go through the full meshing call, others enter at the seam-row or extremity-row stage and so
 * have to prepare that stage's input themselves.
 */
#include "zones/arbre_zones.h"

#include "zones/zone_fixtures.h"

#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "panels/panel_mesh_lines.h"
#include "seams/a_developper.h"
#include "seams/development_records.h"
#include "seams/mizaplat.h"
#include "surface/contour_zone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace tv {
namespace {

// A panel of the 4 x 4 square zone given by its outline points on z = 0, the corners at the
// listed outline indices and the seam positions given.
struct Panel {
    // The four polygons are closed, with the first point repeated at the end: a four-sided outline
    // is stored as five points. The seam list is not closed.
    t_polygone_3d C3;
    t_polygone_2d C2;
    t_polygone_3d coins3D;
    t_polygone_2d coins2D;
    t_liste_entiers seams;
    t_liste_entiers virtuels;
    t_polygone_3d battens;
};

// Both the points and the corner indices need at least one entry, because the modulo that closes
// the loops divides by their size. The outline polygons are filled first, as the corners are
// copied out of them by index.
Panel make_panel(t_arbre_zones& p_zone, const std::vector<t_vect2>& p_points,
                 const std::vector<int32_t>& p_coins, const std::vector<int32_t>& p_seams) {
    Panel p;
    for (size_t i = 0; i <= p_points.size(); ++i) {
        const t_vect2 q = p_points[i % p_points.size()];
        p.C3.ajouter({q[0], q[1], 0});
    }
    // The 2D outline comes from the zone's own projection, not straight from the input points, so
    // that it is expressed in the zone's reference plane and stays index for index with the 3D
    // one.
    const std::unique_ptr<t_polygone_2d> projete =
        p_zone.Getcontour_zone()->Projeter_Poly3d_Sur_PlanRef(p.C3);
    for (const t_vect2& q : projete->Elements())
        p.C2.Ajouter(q);
    for (size_t i = 0; i <= p_coins.size(); ++i) {
        const int32_t k = p_coins[i % p_coins.size()];
        p.coins3D.ajouter(p.C3.Items(k));
        p.coins2D.Ajouter(p.C2.Items(k));
    }
    for (int32_t s : p_seams)
        p.seams.ajouter(s);
    return p;
}

// Shoelace formula on x and y; z is ignored, so it suits panels lying on a constant z. The last
// point is joined to the first, and a repeated closing point adds nothing. The absolute value
// makes the direction of travel irrelevant. The 3 x 2 rectangle gives 6, an empty list 0.
double area(const std::vector<t_vect3>& p_points) {
    double a = 0.0;
    for (size_t i = 0; i < p_points.size(); ++i) {
        const t_vect3 p = p_points[i];
        const t_vect3 q = p_points[(i + 1) % p_points.size()];
        a += double(p[0]) * q[1] - double(q[0]) * p[1];
    }
    return std::fabs(a) / 2.0;
}

// Row A, the finish extremity row, row B backwards and the start extremity row.
std::vector<t_vect3> outline_of(const t_3dAdevelopper& m) {
    // The last two seam rows are taken, but end rows 0 and 1 by fixed index, so the mesh should
    // hold the end rows of a single panel. At least two seam rows must exist.
    const t_mat_infoPoint& rows = m.GetMailles_coutures();
    const t_liste_Infopoint& A = *rows.GetMaille(rows.GetCount() - 2);
    const t_liste_Infopoint& B = *rows.GetMaille(rows.GetCount() - 1);
    const t_mat_infoPoint& ends = m.Getmailles_extremites();
    std::vector<t_vect3> out;
    // Seam and extremity nodes live in separate lists, and a number is valid only in the list of
    // its own kind.
    const auto seam = [&](const t_infoPoint& p) { out.push_back(m.GetNoeuds_coutures().Items(p.numero)); };
    const auto end = [&](int32_t row) {
        for (int32_t i = 0; i < ends.GET_count(row); ++i)
            out.push_back(m.Getnoeuds_extremites().Items(ends.GET_valeur(row, i).numero));
    };
    for (int32_t i = 0; i < A.GetCount(); ++i)
        seam(A.Items(i));
    end(1);
    // Reversing B keeps the path a single loop. Read forwards, it would cross the panel diagonally
    // and the signed areas would partly cancel.
    for (int32_t i = B.GetCount() - 1; i >= 0; --i)
        seam(B.Items(i));
    end(0);
    return out;
}

const char* name_of(t_methode_maillage p_methode) {
    // There is no default label, so a compiler can warn when an enumerator has no case; such a
    // value ends at the empty string below.
    switch (p_methode) {
    case t_methode_maillage::MAILLAGE_ORTHOGONAL:
        return "orthogonal";
    case t_methode_maillage::MAILLAGE_PARALLELE:
        return "parallel";
    case t_methode_maillage::MAILLAGE_COUTURE:
        return "seams";
    case t_methode_maillage::MAILLAGE_AUTO:
        return "auto";
    case t_methode_maillage::MAILLAGE_COUTURE_PLUS:
        return "seams plus";
    }
    return "";
}

// Runs counter-clockwise from the bottom left, 3 wide and 2 high. Edge 0 -> 1 is the bottom and 2
// -> 3 the top, which leaves the two vertical sides as the panel's ends.
const std::vector<t_vect2> kRectangle{{0.5f, 1}, {3.5f, 1}, {3.5f, 3}, {0.5f, 3}};

class PanelRows : public testing::Test {
protected:
    // Runs before each test, so a method chosen in one does not reach the next. The node counts
    // and generatrix positions used below belong to this zone, guide and factor; changing one of
    // them means rechecking those numbers.
    void SetUp() override {
        zone = test::square_zone(nullptr);
        zone->creerCoutureMailleurDroite(0.0f); // the guide along x
        zone->Setfacteur_precision_maillage(0.1f);
    }
    std::unique_ptr<t_arbre_zones> zone;
};

// A rectangle panel and a trapezoid one, seams on their bottom (0 -> 1) and top (2 -> 3) edges.
TEST_F(PanelRows, EveryMethodGivesFacingRowsClosedAtBothEndsOverThePanel) {
    const std::vector<std::vector<t_vect2>> shapes = {kRectangle,
                                                      {{0.5f, 1}, {3.5f, 1}, {3.0f, 3}, {1.0f, 3}}};
    for (const auto& shape : shapes) {
        for (const t_methode_maillage methode :
             {t_methode_maillage::MAILLAGE_ORTHOGONAL, t_methode_maillage::MAILLAGE_PARALLELE,
              t_methode_maillage::MAILLAGE_AUTO, t_methode_maillage::MAILLAGE_COUTURE,
              t_methode_maillage::MAILLAGE_COUTURE_PLUS}) {
            SCOPED_TRACE(std::string(name_of(methode)) + ", top from x = " + std::to_string(shape[3][0]));
            zone->SetMethodeMailleur(methode);
            Panel p = make_panel(*zone, shape, {0, 1, 2, 3}, {0, 1, 2, 3});
            // Copied before meshing because the call receives the panel's own polygons; the later
            // checks need the corners as they went in.
            const t_polygone_3d coinsAvant(p.coins3D);
            t_3dAdevelopper m;
            int32_t extremites = 0;
            int32_t coutures = 0;
            EXPECT_TRUE(zone->MeshPanel(m, extremites, coutures, p.C2, p.coins2D, p.C3, p.coins3D, p.seams,
                                        p.virtuels, p.battens, 0, false));
            // Stops the test here if the rows are missing, since the next lines dereference both.
            ASSERT_EQ(m.GetMailles_coutures().GetCount(), 2);
            const t_liste_Infopoint& A = *m.GetMailles_coutures().GetMaille(0);
            const t_liste_Infopoint& B = *m.GetMailles_coutures().GetMaille(1);
            EXPECT_EQ(A.GetCount(), B.GetCount());
            EXPECT_GT(A.GetCount(), 4);
            EXPECT_EQ(m.Getmailles_extremites().GetCount(), 2);
            // Every node numbered once, consecutively from the counters.
            std::set<int32_t> numeros;
            for (const t_liste_Infopoint* row : {&A, &B})
                for (int32_t i = 0; i < row->GetCount(); ++i)
                    numeros.insert(row->Items(i).numero);
            // The set drops repeats, so its size equals the sum of both rows only if no number is
            // shared within a row or between them.
            EXPECT_EQ(static_cast<int32_t>(numeros.size()), A.GetCount() + B.GetCount());
            EXPECT_EQ(coutures, m.GetNoeuds_coutures().GetCount());
            EXPECT_EQ(extremites, m.Getnoeuds_extremites().GetCount());
            // The corner polygons as they were.
            EXPECT_EQ(p.coins3D.GetCount(), coinsAvant.GetCount());
            EXPECT_EQ(p.coins2D.GetCount(), coinsAvant.GetCount());
            // The rows and the end rows go round the panel.
            const std::vector<t_vect3> corners(coinsAvant.Elements().begin(),
                                               coinsAvant.Elements().end() - 1);
            // The closing copy is left out of the corners. The tolerance is relative: 6e-4 for the
            // rectangle of area 6, 5e-4 for the trapezoid of area 5.
            EXPECT_NEAR(area(outline_of(m)), area(corners), 1e-4 * area(corners));
            if (methode == t_methode_maillage::MAILLAGE_COUTURE_PLUS) {
                EXPECT_EQ(m.Getinfo_SeamToSeamPlus().GetCount(), 2);
            }
        }
    }
}

// Enters at the seam-row stage, so the mean plane has to be computed first and passed in. Keeping
// the seam ends adds one node at each end of a row: 8 + 2 = 10.
TEST_F(PanelRows, SeamFollowingRowsLeaveOutOrKeepTheSeamEnds) {
    const struct {
        t_methode_maillage methode;
        int32_t count;
    } cases[] = {{t_methode_maillage::MAILLAGE_COUTURE, 8}, {t_methode_maillage::MAILLAGE_COUTURE_PLUS, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(name_of(c.methode));
        zone->SetMethodeMailleur(c.methode);
        Panel p = make_panel(*zone, kRectangle, {0, 1, 2, 3}, {0, 1, 2, 3});
        t_3dAdevelopper m;
        int32_t extremites = 0;
        int32_t coutures = 0;
        MeshPlane plan;
        zone->ComputeMeanZonePlane(c.methode, p.C3, plan);
        EXPECT_TRUE(zone->BuildSeamRows(m, extremites, coutures, p.C2, p.coins2D, p.C3, p.coins3D, p.seams,
                                        p.virtuels, p.battens, plan));
        EXPECT_EQ(m.GetMailles_coutures().GetMaille(0)->GetCount(), c.count);
        EXPECT_EQ(m.GetMailles_coutures().GetMaille(1)->GetCount(), c.count);
        EXPECT_EQ(m.Getinfo_zones().Items(0), 2);
        EXPECT_EQ(m.GetMailles_coutures().GetMaille(0)->Items(0).isPtMailleCouture, 1);
    }
}

// Outline points 1 and 3, the shoulders of the notch, are left out of the corner list; its tip at
// (2.2, 0.8) is corner index 2. The tip must appear as an extra node, and the opposite row needs a
// partner for it so that both keep the same length.
TEST_F(PanelRows, ACornerBetweenTwoGeneratricesIsInsertedFacingADuplicate) {
    zone->SetMethodeMailleur(t_methode_maillage::MAILLAGE_ORTHOGONAL);
    // A notch in the bottom edge at x = 2.2, between the generatrices at x = 2.0 and 2.4.
    Panel p =
        make_panel(*zone, {{0.5f, 1}, {2.1f, 1}, {2.2f, 0.8f}, {2.3f, 1}, {3.5f, 1}, {3.5f, 3}, {0.5f, 3}},
                   {0, 2, 4, 5, 6}, {});
    t_3dAdevelopper m;
    int32_t extremites = 0;
    int32_t coutures = 0;
    EXPECT_TRUE(zone->BuildSeamRows(m, extremites, coutures, p.C2, p.coins2D, p.C3, p.coins3D, p.seams,
                                    p.virtuels, p.battens, MeshPlane{}));
    const t_liste_Infopoint& A = *m.GetMailles_coutures().GetMaille(0);
    const t_liste_Infopoint& B = *m.GetMailles_coutures().GetMaille(1);
    // The loop uses one index for both rows, so unequal lengths would read past the shorter one.
    ASSERT_EQ(A.GetCount(), B.GetCount());
    const auto at = [&](const t_liste_Infopoint& r, int32_t i) {
        return m.GetNoeuds_coutures().Items(r.Items(i).numero);
    };
    int32_t found = 0;
    for (const t_liste_Infopoint* row : {&A, &B}) {
        const t_liste_Infopoint* other = row == &A ? &B : &A;
        // The first and last nodes are skipped so that i - 1 and i + 1 exist.
        for (int32_t i = 1; i + 1 < row->GetCount(); ++i) {
            const t_vect3 q = at(*row, i);
            if (std::fabs(q[0] - 2.2f) > 1e-5f || std::fabs(q[1] - 0.8f) > 1e-5f)
                continue;
            ++found;
            // Between its neighbours along x, facing a copy of a node of the other row.
            EXPECT_LT(at(*row, i - 1)[0], 2.2f);
            EXPECT_GT(at(*row, i + 1)[0], 2.2f);
            EXPECT_EQ(row->Items(i).isPtMailleCouture, -1);
            const t_vect3 facing = at(*other, i);
            // Exact equality is intended: the partner is a copy of a neighbour, not a computed
            // point.
            EXPECT_TRUE(facing == at(*other, i - 1) || facing == at(*other, i + 1));
        }
    }
    // Also catches the case where the tip is absent, in which none of the checks in the loop would
    // have run.
    EXPECT_EQ(found, 1);
}

TEST_F(PanelRows, SeamToSeamPlusStripsNameNodesOfThePanelAndLieFlat) {
    zone->SetMethodeMailleur(t_methode_maillage::MAILLAGE_COUTURE_PLUS);
    Panel p = make_panel(*zone, kRectangle, {0, 1, 2, 3}, {0, 1, 2, 3});
    t_3dAdevelopper m;
    // Nodes of an earlier panel: the records name none of them.
    for (int32_t i = 0; i < 3; ++i)
        m.Ajouter_Noeud_coutures({0.5f, 1, 0});
    int32_t extremites = 0;
    // Starts at the number of nodes already in the mesh, so the panel's own nodes are numbered
    // from 3 and a lower index in a record would point at the earlier ones.
    int32_t coutures = 3;
    ASSERT_TRUE(zone->MeshPanel(m, extremites, coutures, p.C2, p.coins2D, p.C3, p.coins3D, p.seams,
                                p.virtuels, p.battens, 0, false));
    ASSERT_EQ(m.Getinfo_SeamToSeamPlus().GetCount(), 2);
    for (int32_t l = 0; l < 2; ++l) {
        const t_info_seamToSeamPlus& r = *m.Getinfo_SeamToSeamPlus().get_element(l);
        for (const int32_t i :
             {r.IndiceMaille0Ext, r.IndiceMaille1Ext, r.IndiceMaille0Ref, r.IndiceMaille1Ref})
            EXPECT_GE(i, 3);
        // The flat strip reaches across the panel's 2 m end.
        ASSERT_GE(r.PolyAPlat->GetCount(), 2);
        // The greatest distance between two strip points, which needs no assumption about their
        // order or the strip's direction.
        float largest = 0.0f;
        for (const t_vect2& a : r.PolyAPlat->Elements())
            for (const t_vect2& b : r.PolyAPlat->Elements())
                largest = std::fmax(largest, std::hypot(a[0] - b[0], a[1] - b[1]));
        // The end runs from y = 1 to y = 3. The margin leaves room for the diagonal: a strip 0.9
        // wide would measure about 2.19.
        EXPECT_NEAR(largest, 2.0f, 0.2f);
    }
}

TEST_F(PanelRows, AMeshedPanelDevelopsToItsOwnShape) {
    for (const t_methode_maillage methode :
         {t_methode_maillage::MAILLAGE_ORTHOGONAL, t_methode_maillage::MAILLAGE_COUTURE}) {
        SCOPED_TRACE(name_of(methode));
        zone->SetMethodeMailleur(methode);
        Panel p = make_panel(*zone, {{0.5f, 1}, {3.5f, 1}, {3.0f, 3}, {1.0f, 3}}, {0, 1, 2, 3}, {0, 1, 2, 3});
        auto m = std::make_unique<t_3dAdevelopper>();
        int32_t extremites = 0;
        int32_t coutures = 0;
        ASSERT_TRUE(zone->MeshPanel(*m, extremites, coutures, p.C2, p.coins2D, p.C3, p.coins3D, p.seams,
                                    p.virtuels, p.battens, 0, false));
        // The job takes ownership of the mesh, so m is null from here on.
        t_mizaplat job(std::move(m));
        job.Developpe(false, 0.0349f, false);
        ASSERT_EQ(job.GetNb_laizes(), 1);
        const t_ImageBase& flat = *job.get_element(0);
        std::vector<t_vect3> points;
        for (int32_t i = 0; i < flat.GetCount(); ++i)
            points.push_back({flat.get_pointXY(i)[0], flat.get_pointXY(i)[1], 0});
        // (3 + 2) / 2 x 2 = 5. Area does not depend on where or at what angle the flat piece is
        // laid out, so no position has to be matched.
        EXPECT_NEAR(area(points), 5.0, 5e-4);
    }
}

// Builds the degenerate rows by hand, one node facing an empty row, and calls the extremity stage
// directly. It must still succeed and add two end rows and two records, so that code indexing them
// by position finds an entry.
TEST_F(PanelRows, RowsTooShortGiveEmptyEndRowsAndBlankRecords) {
    zone->SetMethodeMailleur(t_methode_maillage::MAILLAGE_COUTURE_PLUS);
    t_3dAdevelopper m;
    auto A = std::make_unique<t_liste_Infopoint>();
    A->Ajouter_element_Infopoint(0, 1, 1, 0, 0, 1);
    m.Ajouter_Noeud_coutures({1, 1, 0});
    m.Ajouter_Maille_coutures(std::move(A));
    m.Ajouter_Maille_coutures(std::make_unique<t_liste_Infopoint>());
    Panel p = make_panel(*zone, kRectangle, {0, 1, 2, 3}, {0, 1, 2, 3});
    int32_t extremites = 0;
    // Matches the single seam node added above.
    int32_t coutures = 1;
    EXPECT_TRUE(zone->BuildExtremityRows(m, extremites, MeshPlane{}, 0, 0, p.C3, p.battens, p.coins3D,
                                         p.coins2D, coutures));
    ASSERT_EQ(m.Getmailles_extremites().GetCount(), 2);
    EXPECT_EQ(m.Getmailles_extremites().GET_count(0), 0);
    EXPECT_EQ(m.Getmailles_extremites().GET_count(1), 0);
    ASSERT_EQ(m.Getinfo_SeamToSeamPlus().GetCount(), 2);
    // -1 marks a field that names no node, distinct from 0, which is a valid node number.
    EXPECT_EQ(m.Getinfo_SeamToSeamPlus().get_element(0)->IndiceMaille0Ext, -1);
    EXPECT_EQ(m.Getinfo_SeamToSeamPlus().get_element(1)->TypeNoeudMaille1Ref, -1);
}

} // namespace
} // namespace tv
