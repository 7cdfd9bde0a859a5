#include "surface/surface_coons.h"

#include "sail_surface_fixtures.h"

#include "foundation/mat44.h"
#include "foundation/vect_math.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire_3d.h"
#include "support/float_matchers.h"
#include "support/hand_mesh.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace tv {
namespace {

using test::NearVec;

// A tilted plane, under the flat default sail (x from -5 to 0, y from 0 to 12, z = 0) up to the
// height 8 only.
float tilted(float x, float y) {
    return 1 + 0.1f * x + 0.05f * y;
}

std::unique_ptr<t_elt3d_complexe> tilted_mesh() {
    auto root = std::make_unique<t_elt3d_complexe>();
    auto mesh = std::make_unique<test::HandMesh>("tilted");
    mesh->grid(-6, 1, -1, 8, 7, tilted);
    // Placements are not applied by the projection.
    mesh->Setposition(mat44_translation({0, 0, 50}));
    root->ajouter_element(std::move(mesh));
    return root;
}

// The flat default sail.
class SurfaceProjection : public ::testing::Test {
protected:
    SurfaceProjection() {
        test::SkeletonSpec spec;
        spec.ajoute = false;
        sail.Prendre(test::skeleton_from(spec, &sail));
    }
    test::SailWithSurface sail;
};

TEST_F(SurfaceProjection, TheGridLandsOnTheMeshWherePointsBeyondItStay) {
    t_surface_coons& s = sail.surface();
    // A line query first, so that the surface keeps a start triangle from before.
    t_vect3 P{};
    ptr_triangleSurface T = nullptr;
    ASSERT_TRUE(s.intersectionDroite({-2, 3, 5}, {0, 0, 1}, P, T, false));
    EXPECT_THAT(P, NearVec(t_vect3{-2, 3, 0}, 1e-4));
    const uint64_t generation = s.GetMeshGeneration();

    const auto mesh = tilted_mesh();
    s.projeterMesh(mesh.get());
    EXPECT_TRUE(s.f_isSurfaceProjetee);
    EXPECT_GT(s.GetMeshGeneration(), generation);
    int32_t moved = 0;
    int32_t stayed = 0;
    for (int32_t i = 0; i < s.GetNbPatchs(); ++i) {
        for (const t_vect3& V : s.GetPatch(i)->f_vertex) {
            if (V[1] < 8 - 1e-3f) {
                EXPECT_NEAR(V[2], tilted(V[0], V[1]), 1e-5) << V[0] << " " << V[1];
                ++moved;
            } else if (V[1] > 8 + 1e-3f) {
                EXPECT_EQ(V[2], 0.0f) << V[0] << " " << V[1];
                ++stayed;
            }
        }
    }
    EXPECT_GT(moved, 0);
    EXPECT_GT(stayed, 0);

    // Line queries meet the projected surface, from where the last one ended or afresh.
    for (const t_vect3 Q : {t_vect3{-2, 3, 5}, t_vect3{-4, 6, -5}, t_vect3{-1, 10, 5}}) {
        ASSERT_TRUE(s.intersectionDroite(Q, {0, 0, 1}, P, T, false));
        const float z = Q[1] < 8 ? tilted(Q[0], Q[1]) : 0.0f;
        EXPECT_THAT(P, NearVec(t_vect3{Q[0], Q[1], z}, 1e-4));
    }

    // Without a mesh only the base part runs: nothing moves.
    const t_vect3 before = s.GetPatch(0)->f_vertex.front();
    s.projeterMesh(nullptr);
    EXPECT_EQ(s.GetPatch(0)->f_vertex.front(), before);
}

TEST_F(SurfaceProjection, DisplaysDrawnBeforeShowTheProjectedGrid) {
    t_surface_coons& s = sail.surface();
    s.SetSurfaceMode(2);
    const auto highest = [&s] {
        float z = 0.0f;
        t_elt3d_complexe* display = s.GetMaillage3D();
        for (int32_t i = 0; i < display->Getelements().GetCount(); ++i)
            if (auto* fil = dynamic_cast<t_3dFilaire*>(display->Getelements().get_element(i)))
                for (const t_vect3& P : fil->GetNoeuds().Elements())
                    z = std::max(z, P[2]);
        return z;
    };
    EXPECT_EQ(highest(), 0.0f);
    const auto mesh = tilted_mesh();
    s.projeterMesh(mesh.get());
    EXPECT_GT(highest(), 1.0f);
}

} // namespace
} // namespace tv
