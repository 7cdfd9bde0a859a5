// The wing mast drawn through the scene's mesh drawing, compared with a reference picture: a bent
// spar of a mast part and a profile part hung on its aft connection.
#include "foundation/mat44.h"
#include "platform/offscreen_context.h"
#include "rig/wing.h"
#include "support/picture_compare.h"
#include "support/source_paths.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

// Scales both coordinates of the outline alike, so a section shrinks without changing shape.
// Connections are not scaled here; the caller must do that itself.
std::unique_ptr<t_WingSection> pictured_section(int32_t p_level, int32_t p_part, const std::string& p_label,
                                                const std::vector<t_vect2>& p_points, float p_scale) {
    auto s = std::make_unique<t_WingSection>();
    s->f_idLevel = p_level;
    s->f_idPart = p_part;
    s->f_RefSection = p_label;
    for (const t_vect2& point : p_points)
        s->f_PolySection.Ajouter({point[0] * p_scale, point[1] * p_scale});
    return s;
}

// The reference picture depends on the values set here, down to the point and ring counts, so
// changing one of them calls for a new picture.
std::unique_ptr<t_Wing> pictured_wing() {
    auto p = std::make_unique<t_pWing>();
    p->nom = "PICTURE";
    p->teinte = {60, 90, 160};
    p->f_WingNPtsPerSec = 24;
    p->f_WingNbMeshSections = 12;
    p->f_vaCintre = 0.06f;
    p->f_poCintre = 0.4f;
    p->diago = 0.05f;
    p->angles = {0, 0.5f, 0};
    const std::vector<t_vect2> mast{{0, 0}, {0.02f, 0.06f}, {0.08f, 0.09f}, {0.16f, 0.07f}, {0.2f, 0}};
    const std::vector<t_vect2> profile{{0, 0}, {0.1f, 0.05f}, {0.4f, 0.06f}, {1, 0}};
    const std::vector<float> heights{0, 1.5f, 3};
    const std::vector<float> scales{1, 0.9f, 0.6f};
    for (int32_t level = 0; level < 3; ++level) {
        p->f_sections.f_LevelHeights.Ajouter(heights[size_t(level)]);
        const float k = scales[size_t(level)];
        auto m = pictured_section(level, 0, "mast", mast, k);
        // Scaled by hand to follow the outline: at the top level k is 0.6, the mast ends at 0.2 x
        // 0.6 = 0.12 and the connection stands at 0.126, just behind it.
        m->f_listeConnexions.Ajouter({0.21f * k, 0});
        m->f_listeConnexionsNames.Add("aft");
        p->f_sections.ajouterSection(std::move(m));
        auto f = pictured_section(level, 1, "profile", profile, k);
        f->f_ConnectedToPart = 0;
        f->f_ConnectedToConnexion = "aft";
        // Twists the profile part progressively against the mast: 0 at the foot, -0.15 at the
        // middle level and -0.3 at the top.
        f->f_OrientationAngle = -0.15f * float(level);
        p->f_sections.ajouterSection(std::move(f));
    }
    p->listePoints.ajouter({0.1f, 0, 2});
    p->listeNoms.Add("MID");
    return std::make_unique<t_Wing>(std::move(p));
}

TEST(WingPicture, MatchesReference) {
    // Must exist before the drawing calls and until ReadPixels has run, since both work on its
    // surface.
    OffscreenContext context(180, 240);
    auto wing = pictured_wing();
    wing->SetUseTransparency(false);
    wing->SetLineWidth(1);
    // The view is 2.1 wide and 3.5 high on 180 x 240 pixels, about 86 pixels per unit across and
    // 69 upwards, so shapes in the picture look stretched sideways.
    test::begin_lit_ortho_picture(-0.6, 1.5, -0.2, 3.3, -10, 10);
    wing->glDessiner3d_Tout(mat44_identity(), false, false, t_ensemble_a_dessiner::All(), false, false, true,
                            true, true, true, false, 0);
    EXPECT_TRUE(test::matches_reference(
        context.ReadPixels(), std::string(TV_RIG_TEST_DATA) + "/wing_picture.png", "wing_picture", 8));
}

} // namespace
} // namespace tv
