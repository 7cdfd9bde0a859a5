// A mast with its stays and a cable carrying anchors of its own, read from a description and drawn
// through the scene's drawing, compared with a reference picture.
#include "scene/elt3d_complexe.h"
#include "scene_pictures.h"
#include "support/picture_compare.h"
#include "support/source_paths.h"

#include <gtest/gtest.h>

#include <string>

namespace tv {
namespace {

// The scene's y is up. The cables are thick enough to show their tubes, and the links their balls.
constexpr const char* kScene = R"([ANCRAGE
nom=DECK
longueur=0.3
couleur=(200,200,0,255)
position=(0,0.2,0)
]
[ANCRAGE
nom=BOW
longueur=0.3
position=(4,0.2,0)
]
[ANCRAGE
nom=STERN
longueur=0.3
position=(-3.5,0.2,0)
]
[MAT
nom=MAST
sections=(0.4,0.3,0)(0.2,0.15,10)
cintre=(3,40)
couleur=(60,90,160,255)
description=(0,0,0,0,0,0,0,0,0,0,0,1,,,DECK,,0,0,0,0,0,0,0,0)
]
[CABLE
nom=FORESTAY
couleur=(220,60,60,255)
description=(BOW, MAST, , ANC_1, 0, 0, 1, 0,0,0,207,70,0.3,7900,0.3,1,0.1,0,0,0,,1,,-1000000,0,0,5,0,0)
]
[CABLE
nom=BACKSTAY
couleur=(60,200,60,255)
description=(STERN, MAST, , ANC_1, 0, 0, 1, 0,0,0,207,70,0.3,7900,0.2,1,0.1,0,0,0,,1,,-1000000,0,0,5,0,0)
]
[CABLE
nom=LIFELINE
couleur=(230,230,230,255)
ancragesinduits=(ONE,2,0,0,0)(TWO,1.5,0,0,1,0,255,120,0,255)
tailleancragesinduits=0.35
description=(BOW, STERN, , , 1, MAST, ANC_0, 0, 1, 0,0,0,207,70,0.3,7900,0.1,1,0.1,0,0,0,,0,,-1000000,0,0,5,0,0)
])";

TEST(CablesPicture, MatchesReference) {
    t_elt3d_complexe scene;
    test::read_scene(kScene, scene);
    ASSERT_EQ(scene.Getelements().GetCount(), 7);
    // Seen from a little above and aside, so that the rings and balls show their roundness.
    const RgbaPicture picture = test::draw_scene(scene, {300, 390, -5, 5, -0.5, 12.5, 12, -35});
    EXPECT_TRUE(test::matches_reference(
        picture, std::string(TV_SCENE_OBJECTS_TEST_DATA) + "/cables_picture.png", "cables_picture", 8));
}

} // namespace
} // namespace tv
