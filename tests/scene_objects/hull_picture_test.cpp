// The default parametric monohull beside a catamaran, read from a description and drawn through
// the scene's drawing, compared with a reference picture.
#include "scene/elt3d_complexe.h"
#include "scene_pictures.h"
#include "support/picture_compare.h"
#include "support/source_paths.h"

#include <gtest/gtest.h>

#include <string>

namespace tv {
namespace {

constexpr const char* kHullScene = R"([COQUE
nom=MONO
couleur=(255,255,255,255)
position=(4.5,0,-2.5)
]
[COQUE
nom=CAT
couleur=(90,200,255,255)
position=(4.5,0,2)
description=(9.12,0.4,0.92,5.4,3,4,0.82,0.1,0.68,21.5,-0.3,0.91,12,0,0,0,1,1.5,4.5,5.9,0,0.35,0.35,1.6,1.6,0.4,5.6,1,1,0.5,1.05,0.8,1)
])";

TEST(HullPicture, MatchesReference) {
    t_elt3d_complexe scene;
    test::read_scene(kHullScene, scene);
    ASSERT_EQ(scene.Getelements().GetCount(), 2);
    // Seen from above the starboard quarter, so that both decks, the roofs and the crossbeam show.
    const RgbaPicture picture = test::draw_scene(scene, {400, 300, -6, 6, -4.5, 4.5, 30, -35});
    EXPECT_TRUE(test::matches_reference(
        picture, std::string(TV_SCENE_OBJECTS_TEST_DATA) + "/hull_picture.png", "hull_picture", 8));
}

} // namespace
} // namespace tv
