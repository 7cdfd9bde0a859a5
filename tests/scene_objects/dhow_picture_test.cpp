// The default dhow, read from its block and drawn through the scene's drawing, compared with a
// reference picture.
#include "scene/elt3d_complexe.h"
#include "scene_pictures.h"
#include "support/picture_compare.h"
#include "support/source_paths.h"

#include <gtest/gtest.h>

#include <string>

namespace tv {
namespace {

constexpr const char* kDhowScene = R"({DHOWRIG
nom=Dhow
})";

TEST(DhowPicture, MatchesReference) {
    t_elt3d_complexe scene;
    test::read_scene(kDhowScene, scene);
    ASSERT_EQ(scene.Getelements().GetCount(), 1);
    // Seen from abeam and a little above, so that the hull, both masts and both yards show.
    const RgbaPicture picture = test::draw_scene(scene, {400, 300, -24, 8, -3, 21, 15, -20});
    EXPECT_TRUE(test::matches_reference(
        picture, std::string(TV_SCENE_OBJECTS_TEST_DATA) + "/dhow_picture.png", "dhow_picture", 8));
}

} // namespace
} // namespace tv
