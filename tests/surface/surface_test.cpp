/*
 * Pins down the common behaviour of surfaces: default settings, which setters invalidate cached
 * results, what a transfer carries over, who frees the profile curves, and the links that join
 * separate patches into one mesh. Tests of settings mostly use a surface without geometry; mesh
 * tests build a grid of patches and follow the neighbour links from triangle to triangle. Patches
 * are meshed before they are linked, and remeshing must drop the start triangles kept from before.
 */
#include "support/analytic_patches.h"
#include "support/test_sails.h"

#include "curves/courbe.h"
#include "scene/filaire_3d.h"
#include "surface/definition_surface.h"
#include "surface/sail_context.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <vector>

namespace tv {
namespace {

using test::GridSurface;

// Adds nothing, so the tests see the base class's own behaviour. That it can be created at all
// shows that the base leaves no method pure virtual.
class BareSurface : public t_surface_tarv {};

class FakeSail : public test::TestSail {
public:
    bool GetTackAndClew(t_vect3& pv_amure, t_vect3& pv_ecoute) const override {
        pv_amure = {0, 0, 0};
        pv_ecoute = {3, 4, 0};
        return true;
    }
};

TEST(SurfaceTarv, NewSurfaceHasTheFieldDefaults) {
    BareSurface s;
    EXPECT_EQ(s.f_nbPatchHorizontaux, -1);
    EXPECT_EQ(s.f_nbPatchVerticaux, -1);
    EXPECT_FLOAT_EQ(s.Get_MaxAffichageCourburesGauss(), 0.005f);
    EXPECT_EQ(s.Get_ModeCouleurAffichageCourburesGauss(), 4);
    EXPECT_EQ(s.GetModePonderation(), 1);
    EXPECT_FLOAT_EQ(s.GetRecouvrementMaillageBordure(), -1.0f);
    EXPECT_FLOAT_EQ(s.GetRecouvrementMaillageTetiere(), -1.0f);
    EXPECT_FLOAT_EQ(s.GetRecouvrementMaillageGuindant(), -1.0f);
    EXPECT_FLOAT_EQ(s.GetseuilDistanceCarre(), 1.0f);
    EXPECT_TRUE(s.Get_AffichageCourburesGaussSmoothed());
    EXPECT_FLOAT_EQ(s.f_distanceMaxPourDiffPanelMoule, -1.0f);
    EXPECT_NE(s.f_courburePrincipales, nullptr);
    EXPECT_NE(s.f_courburePrincipalesInverses, nullptr);
    EXPECT_NE(s.f_courburePrincipalesAffichees, nullptr);
    EXPECT_EQ(s.f_patch_liste, nullptr);
    EXPECT_EQ(s.f_currentTriangle, nullptr);
}

TEST(SurfaceTarv, GaussianSettersStoreOnlyRealChangesAndInvalidate) {
    BareSurface s;
    s.f_maillage_courbures_gauss_is_Ok = true;
    // This differs from the default 0.005 by 5e-7, too little to count as a change: the old value
    // stays and the cached mesh remains valid. The step to 0.006 below is large enough to do both.
    s.Set_MaxAffichageCourburesGauss(0.0050005f);
    EXPECT_FLOAT_EQ(s.Get_MaxAffichageCourburesGauss(), 0.005f);
    EXPECT_TRUE(s.f_maillage_courbures_gauss_is_Ok);
    s.Set_MaxAffichageCourburesGauss(0.006f);
    EXPECT_FLOAT_EQ(s.Get_MaxAffichageCourburesGauss(), 0.006f);
    EXPECT_FALSE(s.f_maillage_courbures_gauss_is_Ok);

    s.f_maillage_courbures_gauss_is_Ok = true;
    s.Set_ModeCouleurAffichageCourburesGauss(4);
    EXPECT_TRUE(s.f_maillage_courbures_gauss_is_Ok);
    s.Set_AffichageCourburesGaussSmoothed(false);
    EXPECT_FALSE(s.f_maillage_courbures_gauss_is_Ok);

    s.f_courbures_principales_is_Ok = true;
    s.f_courbures_principales_affichees_is_Ok = true;
    s.f_maillage_courbures_principales_is_Ok = true;
    // The amplitude affects how curvatures are drawn, not their values: the computed ones stay
    // valid while the displayed ones and their mesh must be made again.
    s.Set_AmplituteAffichageCourburesPrincipales(2.0f);
    EXPECT_TRUE(s.f_courbures_principales_is_Ok);
    EXPECT_FALSE(s.f_courbures_principales_affichees_is_Ok);
    EXPECT_FALSE(s.f_maillage_courbures_principales_is_Ok);
}

TEST(SurfaceTarv, BuildSurfaceThresholdComesFromTackAndClew) {
    BareSurface s;
    // A value unlike the default proves that BuildSurface writes the threshold itself, and that it
    // falls back to 1.0 when no definition is set.
    s.f_seuilDistanceCarre = 7.0f;
    s.BuildSurface();
    EXPECT_FLOAT_EQ(s.GetseuilDistanceCarre(), 1.0f);
    FakeSail sail;
    t_definition_surface def;
    def.f_parent = &sail;
    s.SetDefinition_surface(&def);
    s.BuildSurface();
    // Tack (0, 0, 0) and clew (3, 4, 0) are 5 apart. A hundredth of that is 0.05, and its square
    // is 0.0025.
    EXPECT_FLOAT_EQ(s.GetseuilDistanceCarre(), 0.0025f);
}

TEST(SurfaceTarv, SlotsNotProvidedAreProgrammingErrors) {
    BareSurface s;
    t_bicubicSurfPoint p;
    float z = 0;
    EXPECT_THROW(s.copie(s), std::logic_error);
    EXPECT_THROW(s.intersectionDroite({}, {}, p), std::logic_error);
    EXPECT_THROW(s.cote_z(0, 0, z), std::logic_error);
    EXPECT_THROW(s.GetContour3D(), std::logic_error);
    // The two exports differ from the slots above: on the base class they must return without
    // throwing.
    EXPECT_NO_THROW(s.ExportSurfaceTriangle("unused"));
    EXPECT_NO_THROW(s.ExportSurfaceTriangle2("unused"));
}

TEST(SurfaceTarv, TransferTakesSettingsAndDropsTheBuiltState) {
    GridSurface src;
    src.Set_MaxAffichageCourburesGauss(0.01f);
    src.SetHeadPennantLength(0.3f);
    src.SetRecouvrementMaillageGuindant(2.0f);
    src.f_seuilDistanceCarre = 0.5f;
    src.f_AmMoule = {1, 2, 3};
    GridSurface dst;
    dst.BuildSurface();
    // The start triangle points into dst's own patches, so it must be dropped once their surface
    // counts as out of date. It is set here so that the check after the transfer has something to
    // see cleared.
    dst.f_currentTriangle = &dst.GetPatch(0)->f_triangles[0];
    dst.f_maillage3D_is_Ok = true;
    dst.transfererFrom(src);
    EXPECT_FLOAT_EQ(dst.Get_MaxAffichageCourburesGauss(), 0.01f);
    EXPECT_FLOAT_EQ(dst.GetHeadPennantLength(), 0.3f);
    EXPECT_FLOAT_EQ(dst.GetRecouvrementMaillageGuindant(), 2.0f);
    EXPECT_FLOAT_EQ(dst.GetseuilDistanceCarre(), 0.5f);
    EXPECT_EQ(dst.f_AmMoule, src.f_AmMoule);
    EXPECT_FALSE(dst.f_surface_is_OK);
    EXPECT_FALSE(dst.f_maillage3D_is_Ok);
    EXPECT_EQ(dst.f_currentTriangle, nullptr);

    dst.BuildSurface();
    EXPECT_TRUE(dst.f_surface_is_OK);
    dst.toutInvalider();
    EXPECT_FALSE(dst.f_surface_is_OK);
    EXPECT_FALSE(dst.f_surface_basic_for_display_is_OK);
    dst.f_currentTriangle = &dst.GetPatch(0)->f_triangles[0];
    dst.resetCurrentTriangle();
    EXPECT_EQ(dst.f_currentTriangle, nullptr);
}

// Adds one to the test's counter when destroyed. The counter is held by reference, so it must
// outlive the curve.
class CountedCurve : public t_courbe {
public:
    explicit CountedCurve(int& p_freed) : t_courbe({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), f_freed(p_freed) {}
    ~CountedCurve() override { ++f_freed; }

private:
    int& f_freed;
};

TEST(DefinitionSurfaceCoons, FreesOnlyTheCurvesItWasGiven) {
    int freed = 0;
    CountedCurve kept(freed);
    {
        t_definition_surface_coons def;
        EXPECT_FLOAT_EQ(def.f_FacteurPrecisionPolyChute, 1.0f);
        EXPECT_EQ(def.f_precisionContour3d, 0);
        def.Ajouter_element_horiz(std::make_unique<CountedCurve>(freed));
        def.Ajouter_element_horiz(OwnedOrBorrowed<t_courbe>::Borrow(&kept));
        def.Ajouter_element_vert(std::make_unique<CountedCurve>(freed));
        EXPECT_EQ(def.nbProfile_horizontaux(), 2);
        EXPECT_EQ(def.nbProfile_verticaux(), 1);
        EXPECT_EQ(def.get_valeurHoriz(1), &kept);
    }
    // Leaving the block destroyed def and the two curves handed over to it. The borrowed one is
    // still alive here, so the count is 2 and not 3.
    EXPECT_EQ(freed, 2);
}

TEST(BicubicSurfPolyline, PointsCarryTheirSurfaceCoordinates) {
    t_polygone_3d_bicubic_surf poly;
    poly.set_element(0, {{1, 2, 3}, 0.25f, 0.5f, 3});
    poly.set_element(1, {{4, 5, 6}, 0.75f, 1.0f, 4});
    poly.set_element(0, {{7, 8, 9}, 0.1f, 0.2f, 5});
    ASSERT_EQ(poly.GetCount(), 2);
    const t_bicubicSurfPoint p = poly.get_element(0);
    EXPECT_EQ(p.coord, (t_vect3{7, 8, 9}));
    EXPECT_FLOAT_EQ(p.s, 0.1f);
    EXPECT_FLOAT_EQ(p.t, 0.2f);
    EXPECT_EQ(p.indice, 5);
    EXPECT_EQ(poly.get_element(1).indice, 4);
}

// Every link goes both ways through the same edge number, and the two triangles share that
// edge's two vertices.
void expect_links_symmetric(const std::vector<const t_triangleSurface*>& p_all) {
    for (const t_triangleSurface* t : p_all)
        for (size_t e = 0; e < 3; ++e) {
            const t_triangleSurface* n = t->neighbours[e];
            if (n == nullptr)
                continue;
            EXPECT_EQ(n->neighbours[e], t)
                << "patch " << t->idPatch << " triangle " << t->numero << " edge " << e;
            // Edge e joins vertices e and (e + 1) % 3, so edge 2 joins vertices 2 and 0. Sets
            // ignore the order of the two ends. Coordinates are compared without tolerance, so
            // neighbouring patches must hold identical points along their shared border.
            const std::set<t_vect3> mine{*t->vertex[e], *t->vertex[(e + 1) % 3]};
            const std::set<t_vect3> theirs{*n->vertex[e], *n->vertex[(e + 1) % 3]};
            EXPECT_EQ(mine, theirs) << "patch " << t->idPatch << " triangle " << t->numero << " edge " << e;
        }
}

std::vector<const t_triangleSurface*> all_triangles(const t_surface_tarv& s) {
    std::vector<const t_triangleSurface*> all;
    for (int32_t i = 0; i < s.GetNbPatchs(); ++i)
        for (const t_triangleSurface& t : s.GetPatch(i)->f_triangles)
            all.push_back(&t);
    return all;
}

TEST(SurfaceTarv, LinkedGridIsOneWalkableMesh) {
    GridSurface s;
    s.Mesh(2, 2, 3, 4);
    const auto all = all_triangles(s);
    // Four patches of 3 x 4 points have 2 x 3 cells of two triangles: 4 * 12 = 48.
    ASSERT_EQ(all.size(), 48u);
    expect_links_symmetric(all);
    std::set<const t_triangleSurface*> seen{all[0]};
    std::vector<const t_triangleSurface*> todo{all[0]};
    // Follows the links outward from the first triangle. insert tells whether a triangle is new,
    // so each one is queued once and the loop ends. Reaching the full count proves that no patch
    // is cut off from the others.
    while (!todo.empty()) {
        const t_triangleSurface* t = todo.back();
        todo.pop_back();
        for (const t_triangleSurface* n : t->neighbours)
            if (n != nullptr && seen.insert(n).second)
                todo.push_back(n);
    }
    EXPECT_EQ(seen.size(), all.size());
    // Only the outer border of the 2 x 2 square keeps nil links: 4 sides of 2 x 3 or 2 x 2 cells.
    int nils = 0;
    for (const t_triangleSurface* t : all)
        for (const t_triangleSurface* n : t->neighbours)
            nils += n == nullptr ? 1 : 0;
    // This comes to 12 + 8 = 20. A link missing between two patches would leave further nils and
    // raise the count.
    EXPECT_EQ(nils, 2 * (3 + 3) + 2 * (2 + 2));
    EXPECT_NEAR(s.superficie(true), 4.0f, 1e-5f);
}

TEST(SurfaceTarv, LinkingRefusesMismatchedNeighboursAndSkipsEmptySurfaces) {
    GridSurface empty;
    EXPECT_NO_THROW(empty.lierTrianglesEntrePatchs());
    empty.f_patch_liste = std::make_unique<TOwnedList<t_patch>>();
    empty.f_nbPatchHorizontaux = 0;
    EXPECT_NO_THROW(empty.lierTrianglesEntrePatchs());

    GridSurface s;
    s.f_patch_liste = std::make_unique<TOwnedList<t_patch>>();
    s.f_nbPatchHorizontaux = 2;
    for (int32_t i = 0; i < 2; ++i) {
        auto p = test::plane_patch(i, i, 0, 1, 1);
        // The patches lie side by side, but the first is meshed with 3 points where the second has
        // 4, so their common border can't be matched point by point.
        p->genererMaillagePatchSurface(3 + i, 4, {}, {}, {}, {}, false, {}, false, {});
        p->updateTrianglesList();
        s.f_patch_liste->Add(std::move(p));
    }
    EXPECT_THROW(s.lierTrianglesEntrePatchs(), std::logic_error);
    for (const t_triangleSurface* t : all_triangles(s)) {
        if (t->idPatch == 0 && t->numero == 5) {
            EXPECT_EQ(t->neighbours[0], nullptr);
        }
    }
}

TEST(SurfaceTarv, RelinkingMovesTheMeshGenerationOnAndForgetsStartTriangles) {
    GridSurface s;
    s.Mesh(2, 1, 3, 3);
    const uint64_t before = s.GetMeshGeneration();
    // One start triangle is kept by the surface and another by a patch, and both must be
    // forgotten. The second Mesh call uses the same sizes, which shows that rebuilding alone moves
    // the generation on.
    s.f_currentTriangle = &s.GetPatch(0)->f_triangles[0];
    s.GetPatch(1)->f_currentTriangle = &s.GetPatch(1)->f_triangles[0];
    s.Mesh(2, 1, 3, 3);
    EXPECT_GT(s.GetMeshGeneration(), before);
    EXPECT_EQ(s.f_currentTriangle, nullptr);
    EXPECT_EQ(s.GetPatch(1)->f_currentTriangle, nullptr);
}

} // namespace
} // namespace tv
