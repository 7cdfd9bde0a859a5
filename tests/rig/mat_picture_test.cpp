// The mast drawn through the scene's mesh drawing: compared with a reference picture, and its skin
// seen against its named points.
#include "foundation/mat44.h"
#include "platform/offscreen_context.h"
#include "rig/mat.h"
#include "scene/des_vocabulary.h"
#include "support/picture_compare.h"
#include "support/source_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace tv {
namespace {

// Mast parameters read from description lines.
std::unique_ptr<t_pMat> mast_params(const std::vector<std::string>& p_lignes) {
    auto p = std::make_unique<t_pMat>();
    for (const std::string& ligne : p_lignes) {
        std::string_view copie = ligne;
        bool suite = false;
        p->LireParamValueFromLigneFichierDES(DesKeywordToParametre(ligne), copie, suite);
    }
    return p;
}

// A short, thick, bent tube whose sections carry a sail-track bump at their back, with its
// neutral axis and three named points.
std::unique_ptr<t_Mat> pictured_mast() {
    const std::string bump =
        "(10,0.3,0,0.3,0.2,-0.3,0.2,-0.3,0.06,-0.38,0.04,-0.38,-0.04,-0.3,-0.06,-0.3,-0.2,0.3,-0.2)";
    const std::string anchors =
        std::string("ancragesinduits=(LOW,0.5,0,0.8)(MID,-0.55,0,1.8,0,255,200,0,255)") +
        "(TOP,0.35,0.25,2.7,0,0,220,120,255)";
    auto p = mast_params({"sections=(0.3,0.2,0)(0.25,0.17,1.5)(0.15,0.1,3)",
                          "sectionscustom=" + bump + bump + bump, "cintre=(12,40)",
                          "tailleancragesinduits=0.12", anchors});
    p->nom = "PICTURE";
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

// The pixels of a picture whose colour passes a test: their columns, row by row from the top.
template <class Test>
std::vector<std::vector<int32_t>> columns_where(const RgbaPicture& p_picture, Test p_test) {
    std::vector<std::vector<int32_t>> rows(static_cast<size_t>(p_picture.height));
    for (int32_t y = 0; y < p_picture.height; ++y)
        for (int32_t x = 0; x < p_picture.width; ++x)
            if (p_test(p_picture.At(x, y)))
                rows[static_cast<size_t>(y)].push_back(x);
    return rows;
}

// A straight tube with a fin on one side of its sections only (kept whole, not mirrored), seen
// from the front so that the sections' sideways axis runs across the picture, with a red named
// point at the fin's tip halfway up: the point's marker sits on the skin's fin, not in the air
// beside the other side of the tube.
TEST(MastPicture, AnAsymmetricSkinCarriesItsNamedPoint) {
    OffscreenContext context(120, 240);
    const std::string fin =
        "(9,0.1,0,0.1,0.05,0.02,0.05,0.02,0.15,-0.02,0.15,-0.02,0.05,-0.1,0.05,-0.1,-0.05,0.1,-0.05)";
    auto p = mast_params({"sections=(0.1,0.05,0)(0.1,0.05,2)", "sectionscustom=" + fin + fin,
                          "tailleancragesinduits=0.04", "ancragesinduits=(FIN,0,0.15,1,0,230,0,0,255)"});
    p->teinte = {60, 90, 160};
    p->f_SectionDiscretizationMethod = 6;
    p->angles = {0, std::numbers::pi_v<float> / 2, 0};
    auto mast = std::make_unique<t_Mat>(std::move(p));
    mast->SetUseTransparency(false);
    test::begin_lit_ortho_picture(-0.3, 0.3, -0.1, 2.1, -10, 10);
    mast->glDessiner3d_Tout(mat44_identity(), false, false, t_ensemble_a_dessiner::All(), false, false, true,
                            true, true, true, false, 0);
    const RgbaPicture picture = context.ReadPixels();
    if (const char* out = std::getenv("TV_TEST_OUTPUT"))
        test::write_png(std::string(out) + "/mast_fin_picture.png", picture);

    const auto red = [](const uint8_t* c) {
        return c[0] >= 30 && c[0] > 2 * c[1] + 10 && c[0] > 2 * c[2] + 10;
    };
    const auto skin = [](const uint8_t* c) { return c[2] > 70 && c[2] > c[0] + 30; };
    const auto marker = columns_where(picture, red);
    const auto tube = columns_where(picture, skin);
    size_t row = 0;
    for (size_t y = 0; y < marker.size(); ++y)
        if (marker[y].size() > marker[row].size())
            row = y;
    ASSERT_FALSE(marker[row].empty()) << "no marker drawn";
    // The skin well above the marker, where the marker hides nothing of it.
    ASSERT_GE(row, 20u);
    const std::vector<int32_t>& band = tube[row - 20];
    ASSERT_FALSE(band.empty()) << "no skin drawn";
    // The tube spans a fifth of a unit (40 pixels) across its fin, and the marker (16 pixels wide)
    // stands on the fin's edge: it touches the skin, where a mirrored skin leaves a gap of over 10
    // pixels between them. The skin in front of the marker hides part of it, never all of it.
    EXPECT_LE(marker[row].front(), band.back() + 2);
    EXPECT_GE(marker[row].back(), band.front() - 2);
}

} // namespace
} // namespace tv
