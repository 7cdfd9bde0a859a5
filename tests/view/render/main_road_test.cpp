// The main road: a sail design file read into a boat's sail, the project written and opened again,
// its sails fitted onto the rig and the boat drawn offscreen.
#include "boat/bateau.h"
#include "boat/positioning/boat_kinds.h"
#include "boat/positioning/tri_cordes.h"
#include "boat/project/viewer_project.h"
#include "boat/sail/voile_sk.h"
#include "boat/voile_sk_fixtures.h"
#include "view/render/viewer_renderer.h"

#include "foundation/mat44.h"
#include "foundation/vect_math.h"
#include "platform/offscreen_context.h"
#include "scene/element_kinds.h"
#include "scene/elt3d_complexe.h"
#include "scene/gl_utilities.h"
#include "support/picture_compare.h"
#include "support/source_paths.h"
#include "support/temp_dir.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tv {
namespace {

TEST(MainRoad, ProjectOpenedFittedAndDrawn) {
    ElementKindRegistry registry;
    register_boat_kinds(registry);
    // The registry and its scope object last until the test returns, so the sail reading, the
    // project writing and the later project reading all run with the boat kinds registered.
    ScopedElementKindRegistry scoped(registry);
    test::TempDir dir;

    // A sail design file, read back into the sail of a boat whose rig holds a support and a
    // chord positioning.
    const std::string design = dir.file("main.tvk");
    test::sail_with_plans()->Ecrire_Voile(design, true);
    auto sail = std::make_unique<t_VoileSk>();
    sail->Setidentificateur("Main");
    TMemoryStream bytes;
    bytes.LoadFromFile(design);
    ASSERT_TRUE(sail->Charger_Voile(bytes, t_OptionChargementVoile::Toutes(), true, true, true, true, false));
    {
        // The project being written lives in its own block and is destroyed at the brace, so
        // everything checked further down comes from what was read back from disk.
        t_TarvanoViewerProject project;
        project.f_boats.ajouter(std::make_unique<t_bateau>());
        t_bateau& boat = *project.f_boats.get_bateau(0);
        TStringList rig;
        // Each section opens with a bracketed keyword and closes with a lone "]". The chord's
        // description refers to SUP, the nom of the section before it.
        for (const char* line :
             {"[GEOCOMBINATION", "nom=SUP", "description=(0.02,3,1,1,0.04,0.03,7,0.01,0.4,0.2)", "]",
              "[GEOCHORD", "nom=GV", "description=(6,5.6,2.2,0.01,0,0,0,SUP,MAINSAIL,0,0,0,0,0,1)", "]"})
            rig.Add(line);
        boat.InitialiserWithStringList(&rig, "Rig", "", false, false);
        // The sail is moved into the list element and that into the boat, so the local pointer is
        // null from here on.
        boat.AjouterVoile(std::make_unique<t_elt_listeVoiles>(
            std::move(sail), std::make_unique<t_tri_Cordes>(nullptr), 0, "", 0, 0, 0));
        project.SaveToFile(dir.file("boat.xvka"), {'0', '3', '0', '5', '2', '0', '2', '4', '\0'}, true,
                           "03052024");
    }

    t_TarvanoViewerProject opened;
    std::string version;
    // A result other than 0 stops the test here, before the first boat is fetched from the
    // project.
    ASSERT_EQ(opened.LoadFromFile(dir.file("boat.xvka"), false, false, "01012000", version), 0);
    t_bateau& boat = *opened.f_boats.get_bateau(0);
    ASSERT_EQ(boat.Getliste_voiles().GetCount(), 1);
    for (int32_t i = 0; i < boat.Getliste_voiles().GetCount(); ++i)
        boat.AjusterVoileSurTriangu(i, true, true, true, false);
    t_VoileSk& fitted = *boat.Getliste_voiles().get_voileSk(0);
    // Fitting must have given the sail's skeleton exactly the triangle of the first positioning,
    // with no tolerance.
    EXPECT_EQ(fitted.Getskeleton()->Gettriangle(), boat.Getliste_triangu().get_element(0)->GetTriangle());

    // The sail's mould shown; its container takes the meshes it shows when it is read.
    fitted.Setvisu_maillage_moule(true);
    // The context is declared before the viewer and so is destroyed after it. The opened project,
    // which holds the rig and the sail, outlives both.
    OffscreenContext context(320, 240);
    ViewerRenderer viewer;
    viewer.GetScene().ajouter_element_emprunte(boat.Getrig());
    viewer.GetScene().ajouter_element_emprunte(fitted.GetMaillage_3D());
    // Seen from the side, centred on the positioning.
    t_triangulation& positioning = *boat.Getliste_triangu().get_element(0);
    const t_triangle t = positioning.GetTriangle();
    t_vect3 centre{0, 0, 0};
    // Each corner is taken from the positioning's own frame to the scene's, then added with a
    // weight of one third, which gives the centroid. Corners landing on (0,0,0), (0,6,0) and
    // (3,0,0) would give (1,2,0).
    for (t_vect3 corner : {t.amure, t.drisse, t.ecoute})
        centre = vect3_add_scaled(centre, mat44_transform_point(positioning.Getposition(), corner), 1.0f / 3);
    viewer.GetPositionOeil().Setxyz(vect3_add(centre, {4, 1, 16}));
    viewer.GetPositionVisee().Setxyz(centre);
    viewer.GetPositionHaut().Setxyz({0, 1, 0});
    viewer.SetLumiereVisible(false);
    viewer.SetTriedreVisible(false);
    viewer.SetDessinPoints(false);
    viewer.SetDessinNormales(false);
    viewer.SetDessinFilaire(false);
    GlControlSettings settings;
    settings.lightOn = true;
    viewer.SetLightOn(true);
    gl_control_setup(settings, context.GetWidth(), context.GetHeight());
    viewer.InitGL();
    // Each pass clears before it paints, so the second frame is drawn from a clean start by a
    // viewer that has already painted once.
    for (int frame = 0; frame < 2; ++frame) {
        gl_control_clear();
        viewer.Paint(context.GetWidth(), context.GetHeight());
    }
    glFlush();
    const RgbaPicture picture = context.ReadPixels();
    // The pixels are already in the picture, and the context still exists for the viewer to
    // release its GL objects.
    viewer.FreeGL();
    EXPECT_TRUE(test::matches_reference(picture, std::string(TV_VIEW_TEST_DATA) + "/main_road_boat.png",
                                        "main_road_boat", 8));
}

} // namespace
} // namespace tv
