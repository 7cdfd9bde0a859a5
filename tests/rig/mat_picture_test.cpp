// The mast drawn through the scene's mesh drawing, compared with a reference picture.
#include "foundation/mat44.h"
#include "platform/offscreen_context.h"
#include "rig/mat.h"
#include "scene/des_vocabulary.h"
#include "support/picture_compare.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tv {
namespace {

// A short, thick, bent tube whose sections carry a sail-track bump at their back, with its
// neutral axis and three named points.
std::unique_ptr<t_Mat> pictured_mast() {
    auto p = std::make_unique<t_pMat>();
    p->nom = "PICTURE";
    const std::string bump =
        "(10,0.3,0,0.3,0.2,-0.3,0.2,-0.3,0.06,-0.38,0.04,-0.38,-0.04,-0.3,-0.06,-0.3,-0.2,0.3,-0.2)";
    for (const std::string& ligne : {std::string("sections=(0.3,0.2,0)(0.25,0.17,1.5)(0.15,0.1,3)"),
                                     "sectionscustom=" + bump + bump + bump, std::string("cintre=(12,40)"),
                                     std::string("tailleancragesinduits=0.12"),
                                     std::string("ancragesinduits=(LOW,0.5,0,0.8)(MID,-0.55,0,1.8,0,255,200,"
                                                 "0,255)(TOP,0.35,0.25,2.7,0,0,220,120,255)")}) {
        std::string_view copie = ligne;
        bool suite = false;
        p->LireParamValueFromLigneFichierDES(DesKeywordToParametre(ligne), copie, suite);
    }
    p->teinte = {60, 90, 160};
    p->f_ShowNeutralAxis = true;
    p->f_StructureSubElemsNumber = 12;
    p->angles = {0, 0.5f, 0};
    return std::make_unique<t_Mat>(std::move(p));
}

TEST(MastPicture, MatchesReference) {
    OffscreenContext context(180, 240);
    auto mast = pictured_mast();
    mast->SetUseTransparency(false);
    mast->SetLineWidth(1);
    test::begin_lit_ortho_picture(-1.3, 1.3, -0.3, 3.17, -10, 10);
    mast->glDessiner3d_Tout(mat44_identity(), false, false, t_ensemble_a_dessiner::All(), false, false, true,
                            true, true, true, false, 0);

    EXPECT_TRUE(test::matches_reference(
        context.ReadPixels(), std::string(TV_RIG_TEST_DATA) + "/mast_picture.png", "mast_picture", 8));
}

} // namespace
} // namespace tv
