// The surface displays of a cambered sail drawn through the scene's drawing and compared with
// reference pictures: the mould mesh with the skeleton wire, and the Gaussian colours with the
// principal-curvature crosses over them.
#include "sail_surface_fixtures.h"

#include "support/picture_compare.h"
#include "support/recording_notifier.h"
#include "support/source_paths.h"

#include "foundation/mat44.h"
#include "platform/offscreen_context.h"
#include "scene/elt3d_complexe.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tv {
namespace {

void draw(t_elt3d_complexe& p_element) {
    p_element.SetUseTransparency(false);
    p_element.glDessiner3d_Tout(mat44_identity(), false, false, t_ensemble_a_dessiner::All(), false, false,
                                true, true, true, true, false, 0);
}

// The sail (x from -5 to 0, y from 0 to 12) seen from ahead and a little to the side, so that its
// camber shows.
void begin_sail_picture() {
    test::begin_lit_ortho_picture(-6, 1, -0.5, 12.5, -20, 20);
    glRotatef(-25, 0, 1, 0);
}

TEST(SurfaceDisplaysPicture, MouldMeshWithSkeletonWire) {
    auto sail = test::sail_with(test::cambered_spec(true));
    t_surface_coons& s = sail->surface();
    s.SetSurfaceMode(0);
    OffscreenContext context(200, 360);
    begin_sail_picture();
    draw(*s.GetMaillage3D());
    draw(*s.GetMaillage_skelette());
    EXPECT_TRUE(test::matches_reference(context.ReadPixels(),
                                        std::string(TV_SURFACE_TEST_DATA) + "/mould_mesh_picture.png",
                                        "mould_mesh_picture", 8));
}

TEST(SurfaceDisplaysPicture, GaussianColoursWithPrincipalCrosses) {
    auto sail = test::sail_with(test::cambered_spec(true));
    t_surface_coons& s = sail->surface();
    s.Set_MinAffichageCourburesGauss(-0.01f);
    s.Set_MaxAffichageCourburesGauss(0.01f);
    s.Set_AmplituteAffichageCourburesPrincipales(2.0f);
    test::RecordingNotifier notifier;
    OffscreenContext context(200, 360);
    begin_sail_picture();
    draw(*s.GetmaillageCourburesGauss());
    draw(*s.GetmaillageCourburesPrincipales());
    EXPECT_TRUE(test::matches_reference(context.ReadPixels(),
                                        std::string(TV_SURFACE_TEST_DATA) + "/curvature_picture.png",
                                        "curvature_picture", 8));
}

} // namespace
} // namespace tv
