/*
 * Draws a mast mesh and the sail's outline into an offscreen OpenGL context and compares the
 * pixels with a stored picture. The mast sections are replaced before the mesh is first requested,
 * because the mesh is built from them. Both meshes share one projection; the mast is drawn lit and
 * the outline unlit.
 */
#include "zones/fourreau.h"

#include "fourreau_fixtures.h"

#include "foundation/mat44.h"
#include "platform/offscreen_context.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire_3d.h"
#include "support/picture_compare.h"
#include "support/source_paths.h"
#include "surface/contour.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

namespace tv {
namespace {

TEST(MastRendering, MastBesideTheOutlineMatchesTheReferencePicture) {
    OffscreenContext context(120, 160);
    test::VerticalLuffSail sail;
    t_fourreau f(&sail);
    // A thick mast, tapering, so that its shading shows at this size.
    t_mast& mast = f.Getmast();
    mast.f_listeSections.vider();
    mast.f_listeSections.Ajouter({0.0f, 0.5f});
    mast.f_listeSections.Ajouter({1.0f, 0.2f});

    glClearColor(0.1f, 0.1f, 0.15f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The view is 4.2 by 5.6 units on 120 by 160 pixels, 0.035 units per pixel both ways, so
    // circles keep their shape.
    glOrtho(-3.4, 0.8, -0.3, 5.3, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    const GLfloat light[4] = {-0.5f, 0.4f, 1, 0};
    // OpenGL transforms the light by the modelview matrix current at this call, so the identity
    // must be loaded first. The final 0 makes it directional.
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    f.GetMaillage_mast().glDessiner3d_Tout(mat44_identity(), false, false, t_ensemble_a_dessiner::All(),
                                           false, false, true, true, true, true, false, 0);
    glDisable(GL_LIGHTING);
    sail.f_skeleton->Getcontour().GetMaillage_contour().glDessiner3d_Tout(
        mat44_identity(), false, false, t_ensemble_a_dessiner::All(), false, false, true, true, true, true,
        false, 0);

    EXPECT_TRUE(test::matches_reference(
        context.ReadPixels(), std::string(TV_ZONES_TEST_DATA) + "/mast_picture.png", "mast_picture", 8));
}

} // namespace
} // namespace tv
