// A four-corner membrane and a catenoid tent hung on anchor points, read from a description and
// drawn through the scene's drawing, compared with a reference picture.
#include "scene/elt3d_complexe.h"
#include "scene_pictures.h"
#include "support/picture_compare.h"
#include "support/source_paths.h"

#include <gtest/gtest.h>

#include <string>

namespace tv {
namespace {

// The scene's y is up. The membrane stands on the left, bellied towards +z; the tent on the right
// hangs from a mast-head anchor down to four ground anchors, its sides sagging inwards.
constexpr const char* kMembranesScene = R"([ANCRAGE
nom=H1
position=(-7,4,0)
]
[ANCRAGE
nom=H2
position=(-2,4.5,0)
]
[ANCRAGE
nom=B1
position=(-7,0,0)
]
[ANCRAGE
nom=B2
position=(-1.5,0.5,0)
]
[SURF4P
nom=CLOTH
couleur=(220,120,40,255)
description=(5, 50, 0, 8, 50, 0, 6, 50, 90, 6, 50, 90, 15, 40, 0, 50, 50, 8, 15)
installation=(H1, H2, B1, B2, , , , )
]
[ANCRAGE
nom=TOP
position=(4,5,0)
]
[ANCRAGE
nom=G1
position=(7,0,-3)
]
[ANCRAGE
nom=G2
position=(1,0,-3)
]
[ANCRAGE
nom=G3
position=(1,0,3)
]
[ANCRAGE
nom=G4
position=(7,0,3)
]
[CATENOIDE
nom=TENT
couleur=(60,140,200,255)
description=(0.6, 360, 0, 0.3, 24, 8, TOP, )
Contour=(G1, , 12, 50, 0, 50, 50, G2, , 12, 50, 0, 50, 50, G3, , 12, 50, 0, 50, 50, G4, , 12, 50, 0, 50, 50)
])";

TEST(MembranesPicture, MatchesReference) {
    t_elt3d_complexe scene;
    test::read_scene(kMembranesScene, scene);
    ASSERT_EQ(scene.Getelements().GetCount(), 11);
    // Seen from a little above and aside, so that the belly and the tent's fan show.
    const RgbaPicture picture = test::draw_scene(scene, {480, 330, -8.5, 8.5, -3.5, 6.5, 20, -25});
    EXPECT_TRUE(test::matches_reference(
        picture, std::string(TV_SCENE_OBJECTS_TEST_DATA) + "/membranes_picture.png", "membranes_picture", 8));
}

} // namespace
} // namespace tv
