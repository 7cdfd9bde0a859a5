/*
 * Checks the element a zone derives from its panel element to show how far the panels lie from the
 * sail's mould. Tests feed hand-built wire rows to the zone, then ask it for the derived element,
 * which comes back with finer bands and facet colours set by distance. The zone keeps the measured
 * distances beside that element, so a changed maximum on the plan only recolours it at the next
 * request. The last tests cover which children are walked, the gathering over a cut zone, and the
 * drawn result.
 */
#include "zones/arbre_zones.h"

#include "zones/zone_fixtures.h"

#include "support/flat_sails.h"
#include "support/picture_compare.h"
#include "support/source_paths.h"
#include "support/test_sails.h"

#include "platform/offscreen_context.h"
#include "scene/element3d.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire_3d.h"
#include "zones/plan_de_coupe.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

// The clew lies 12.5 from the head: bands are refined 0.125 wide.
t_triangle corners() {
    // The diagonal is sqrt(7.5² + 10²) = 12.5, and a hundredth of it gives the 0.125 step. Other
    // corners would shift the row counts expected below.
    return test::rectangle_sail_corners(-7.5f, 10);
}

// A sail whose reference surface is the plane z = 0.05; its panels plan's zone on the unit
// square shows the panel element the test gives it.
struct MouldSail : test::TestSail {
    // The base is constructed before the member moule, so it can only keep this address; work that
    // needs the mould belongs in the body, when the members exist.
    MouldSail() : test::TestSail(&moule, corners()) {
        f_skeleton = test::assemble(f_triangle, {}, nullptr, this);
        zone = test::unit_square(&plan);
        zone->f_elt3d_complexe_panneaux_finaux = std::make_unique<t_elt3d_complexe>();
        // Set by hand together with the element, so that the zone takes it as ready.
        zone->f_elt3d_complexe_panneaux_finaux_ok = true;
    }
    // A wire element of the rows given (one node per point), added to the panel element.
    t_3dFilaire& wire(const std::vector<std::vector<t_vect3>>& p_rows) {
        auto w = std::make_unique<t_3dFilaire>();
        for (const auto& row : p_rows) {
            std::vector<int32_t> indices;
            for (const t_vect3& p : row)
                indices.push_back(w->Allouer_Noeud(p));
            w->Allouer_maille(indices);
        }
        // Taken before the move: ownership passes to the zone's element, but the wire itself stays
        // at the same address.
        t_3dFilaire& ref = *w;
        zone->f_elt3d_complexe_panneaux_finaux->ajouter_element(std::move(w));
        return ref;
    }
    // Goes through the zone's getter at each call, so calling it after a change of maximum also
    // brings the colours up to date. The cast is unchecked.
    t_3dFilaire& refined(int32_t k = 0) {
        // The element holds only the refined wire elements.
        return static_cast<t_3dFilaire&>(
            *zone->elt3d_complexe_diff_moule_panneaux_finaux().Getelements().get_element(k));
    }

    test::PlaneMould moule{0.05f};
    t_plan_de_coupe plan{this, kPlanKindPanels};
    // Declared last, hence destroyed first, while the plan it was made from and the mould still
    // exist.
    std::unique_ptr<t_arbre_zones> zone;
};

// Two rows of two points p_width apart, in the plane z = 0.
std::vector<std::vector<t_vect3>> band(float p_width, float p_y0 = 0.0f) {
    return {{{0, p_y0, 0}, {1, p_y0, 0}}, {{0, p_y0 + p_width, 0}, {1, p_y0 + p_width, 0}}};
}

// Returns copies, which a later recolouring leaves as they were.
std::vector<t_coul4Byte> ambient(t_3dFilaire& w) {
    std::vector<t_coul4Byte> c;
    t_liste_coul4Byte& l = w.GetListeCoulAmbiantesFacettes();
    for (int32_t i = 0; i < l.GetCount(); ++i)
        c.push_back(l.get_element(i));
    return c;
}

// Widths 0.2, 0.25 and 0.5 hold 1, 2 and 4 whole steps of 0.125, hence 2, 3 and 5 rows. With two
// points per row, neighbouring rows enclose two facets.
TEST(DiffMoulePanneaux, BandsAreRefinedByTheStep) {
    struct Cas {
        float width;
        int32_t rows;
    };
    // Below twice the step no row is added; at exactly twice the step one is.
    for (const Cas& c : {Cas{0.2f, 2}, Cas{0.25f, 3}, Cas{0.5f, 5}}) {
        SCOPED_TRACE(c.width);
        MouldSail s;
        s.wire(band(c.width));
        t_3dFilaire& r = s.refined();
        EXPECT_EQ(r.GetMailles().GetCount(), c.rows);
        EXPECT_EQ(r.Getfacettes().GetCount(), 2 * (c.rows - 1));
        EXPECT_EQ(s.zone->f_tabDistancesPanelsMould.size(), 1u);
    }
}

TEST(DiffMoulePanneaux, RowsArePairedAndThoseAfterTheSixthIgnored) {
    MouldSail s;
    std::vector<std::vector<t_vect3>> rows;
    // Rows 0.1 apart stay under twice the step, so the counts come from the pairing alone: (0,1),
    // (2,3), (4,5), with row 6 left over.
    for (int32_t i = 0; i < 7; ++i)
        rows.push_back({{0, 0.1f * static_cast<float>(i), 0}, {1, 0.1f * static_cast<float>(i), 0}});
    s.wire(rows);
    t_3dFilaire& r = s.refined();
    // Three unrefined pairs: six rows, three bands, none between rows 1 and 2.
    EXPECT_EQ(r.GetMailles().GetCount(), 6);
    EXPECT_EQ(r.Getfacettes().GetCount(), 6);
}

TEST(DiffMoulePanneaux, FacetsColouredByTheirDistanceAndRecolouredByANewMaximum) {
    MouldSail s;
    s.plan.SetdistMouldPanelMax(0.1f);
    s.wire(band(0.25f));
    t_elt3d_complexe& e = s.zone->elt3d_complexe_diff_moule_panneaux_finaux();
    EXPECT_EQ(e.Getidentificateur(), "DiffPanel_" + s.zone->GetidentificateurZone());
    ASSERT_EQ(s.zone->f_tabDistancesPanelsMould.size(), 1u);
    // A copy, so that the comparison after each recolouring is against the first measurement.
    const std::vector<float> distances = s.zone->f_tabDistancesPanelsMould[0];
    ASSERT_EQ(distances.size(), 4u);
    for (float d : distances)
        EXPECT_NEAR(d, 0.05f, 1e-5f);
    // The distance 0.05 is half the maximum 0.1, so red and blue split 255 into 128 and 127.
    for (const t_coul4Byte& c : ambient(s.refined()))
        EXPECT_EQ(c, (t_coul4Byte{128, 0, 127, 178}));
    EXPECT_EQ(s.refined().Getcouleur(), (t_coulRGB{255, 255, 255}));
    EXPECT_FLOAT_EQ(s.refined().GetCouleurDiffuse()[3], 178.0f / 255.0f);

    // A new maximum recolours the same element from the stored distances.
    struct Cas {
        float max;
        t_coul4Byte colour;
    };
    // At 0.05 the distance equals the maximum and gives full red; a negative maximum gives full
    // blue.
    for (const Cas& c : {Cas{0.05f, {255, 0, 0, 178}}, Cas{-1.0f, {0, 0, 255, 178}}}) {
        SCOPED_TRACE(c.max);
        s.plan.SetdistMouldPanelMax(c.max);
        EXPECT_EQ(&s.zone->elt3d_complexe_diff_moule_panneaux_finaux(), &e);
        EXPECT_EQ(s.zone->f_tabDistancesPanelsMould[0], distances);
        for (const t_coul4Byte& col : ambient(s.refined()))
            EXPECT_EQ(col, c.colour);
        EXPECT_EQ(s.zone->f_LastdistMouldPanelMax, c.max);
    }
}

TEST(DiffMoulePanneaux, FacetsMissingTheSurfaceStayTransparent) {
    MouldSail s;
    s.plan.SetdistMouldPanelMax(0.1f);
    // Upright: the facets' normals run along the mould's plane.
    s.wire({{{0, 0, 0}, {1, 0, 0}}, {{0, 0, 0.2f}, {1, 0, 0.2f}}});
    for (const t_coul4Byte& c : ambient(s.refined()))
        EXPECT_EQ(c, (t_coul4Byte{255, 255, 255, 0}));
    // A distance of -1 marks a facet whose normal does not meet the mould.
    for (float d : s.zone->f_tabDistancesPanelsMould[0])
        EXPECT_EQ(d, -1.0f);
    // Recolouring gives missed facets black where the first colouring gave white; alpha is 0 both
    // times, so neither shows.
    s.plan.SetdistMouldPanelMax(0.2f);
    for (const t_coul4Byte& c : ambient(s.refined()))
        EXPECT_EQ(c, (t_coul4Byte{0, 0, 0, 0}));
}

TEST(DiffMoulePanneaux, OnlyPlainCompositesAreWalked) {
    MouldSail s;
    s.wire(band(0.2f));
    auto inner = std::make_unique<t_elt3d_complexe>();
    auto w = std::make_unique<t_3dFilaire>();
    inner->ajouter_element(std::move(w));
    auto frame = std::make_unique<t_repere_cplx>();
    // The frame is a composite of another type, so its wire must add neither a refined element nor
    // a distance list.
    frame->ajouter_element(std::make_unique<t_3dFilaire>());
    s.zone->f_elt3d_complexe_panneaux_finaux->ajouter_element(std::move(inner));
    s.zone->f_elt3d_complexe_panneaux_finaux->ajouter_element(std::move(frame));
    // The band and the empty wire of the plain composite; not the frame's.
    EXPECT_EQ(s.zone->elt3d_complexe_diff_moule_panneaux_finaux().Getelements().GetCount(), 2);
    EXPECT_EQ(s.zone->f_tabDistancesPanelsMould.size(), 2u);
}

TEST(DiffMoulePanneaux, ACutZoneGathersItsBranches) {
    MouldSail s;
    s.zone->Couper_Zone(test::seam_on_segments(*s.zone, {0, -0.5f}, 0, {0, 0.5f}, 2, true), 0.0f, false);
    for (t_arbre_zones* b : {s.zone->Getbranche_a(), s.zone->Getbranche_b()}) {
        b->f_elt3d_complexe_panneaux_finaux = std::make_unique<t_elt3d_complexe>();
        b->f_elt3d_complexe_panneaux_finaux_ok = true;
    }
    const std::unique_ptr<t_elt3d_complexe> g = s.zone->elt3d_complexe_diff_moule_panneaux();
    ASSERT_EQ(g->Getelements().GetCount(), 2);
    // rfind from position 0 returns 0 only when the identifier starts with the prefix.
    for (int32_t i = 0; i < 2; ++i)
        EXPECT_EQ(g->Getelements().get_element(i)->Getidentificateur().rfind("DiffPanel_", 0), 0u);
    // Asked again while the first result is still held, to show that gathering does not use up the
    // branches' elements.
    EXPECT_EQ(s.zone->elt3d_complexe_diff_moule_panneaux()->Getelements().GetCount(), 2);
}

TEST(DiffMoulePanneaux, ElementMatchesTheReferencePicture) {
    // Must come before any drawing and outlive it, since the pixels are read back from it at the
    // end.
    OffscreenContext context(120, 120);
    MouldSail s;
    // The bands lie 0.05 and 0.025 from the mould, 0.625 and 0.3125 of this maximum, so they
    // differ in tint.
    s.plan.SetdistMouldPanelMax(0.08f);
    s.wire(band(0.5f));
    // A second panel lifted half way to the mould.
    s.wire({{{0, 0.6f, 0.025f}, {1, 0.6f, 0.025f}}, {{0, 0.9f, 0.025f}, {1, 0.9f, 0.025f}}});
    test::begin_lit_ortho_picture(-0.1, 1.1, -0.1, 1.1, -10, 10);
    s.zone->elt3d_complexe_diff_moule_panneaux_finaux().glDessiner3d_Tout(
        mat44_identity(), false, false, t_ensemble_a_dessiner::All(), false, false, true, true, true, true,
        false, 0);
    EXPECT_TRUE(test::matches_reference(context.ReadPixels(),
                                        std::string(TV_PANELS_TEST_DATA) + "/diff_panel_picture.png",
                                        "diff_panel_picture", 8));
}

} // namespace
} // namespace tv
