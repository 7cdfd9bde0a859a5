// A whole rig read from a description: a bent mast on a deck anchor point, a spreader in a mast
// frame on the mast's hounds and one hung directly on the mast, shrouds through the spreader tips,
// a forestay and a backstay; drawn through the scene's drawing and compared with a reference.
#include "rig/bdf.h"
#include "scene/elt3d_complexe.h"
#include "scene_objects/cable.h"
#include "scene_pictures.h"
#include "support/picture_compare.h"
#include "support/source_paths.h"

#include <gtest/gtest.h>

#include <string>

namespace tv {
namespace {

// The scene's y is up, z athwartships (the spreaders' arms). The upper spreader stands in a frame
// in rotation mode on the hounds, with its connection axes; the lower one hangs on the mast.
constexpr const char* kRig = R"({
nom=BOAT
[ANCRAGE
nom=DECK
longueur=0.2
]
[ANCRAGE
nom=CHAINPLATE_S
longueur=0.2
position=(0,0.2,1.6)
]
[ANCRAGE
nom=CHAINPLATE_P
longueur=0.2
position=(0,0.2,-1.6)
]
[ANCRAGE
nom=BOW
longueur=0.2
position=(4,0.2,0)
]
[ANCRAGE
nom=STERN
longueur=0.2
position=(-3.5,0.2,0)
]
[MAT
nom=MAST
couleur=(60,90,160,255)
sections=(0.2,0.12,0)(0.1,0.07,10)
cintre=(4,50)
ancragesinduits=(HOUNDS,0,0,7)(LOWER,0,0,4)
description=(0,0,0,0,0,0,0,0,0,0,0,1,,,DECK,,0,0,0,0,0,0,0,0)
]
{REPEREMAT
nom=FRAME1
description=(MAST,HOUNDS,0,2,1,0,0)
[BDF
nom=SPREADER1
couleur=(200,200,210,255)
description=(1.1,0.14,0.05,0.08,0.03,8,0.1,0,-10,0,,,3,0,0,0,0.03,0.5,0.3,0,5e9,1e9,1e9,1e9,0.5,0.5,0,,0,-10001,-10001,-10001,-10001,-10001,0,1,-10001,-10001,-10001,2,5,-1,1)
]
}
[BDF
nom=SPREADER2
couleur=(200,200,210,255)
description=(1.3,0.14,0.05,0.08,0.03,8,0.1,0,-5,0,MAST,LOWER,1,0,0,0,0,0.5,0.3,0,5e9,1e9,1e9,1e9,0.5,0.5,0,,0,-10001,-10001,-10001,-10001,-10001,0,1,-10001,-10001,-10001,2,5,-1,1)
]
[CABLE
nom=SHROUD_S
couleur=(230,230,230,255)
description=(CHAINPLATE_S, MAST, , ANC_1, 2, SPREADER2, ANC_0, SPREADER1, ANC_0, 0, 1, 0,0,0,207,70,0.3,7900,0.05,1,0.1,0,0,0,,0,,-1000000,0,0,5,0,0)
]
[CABLE
nom=SHROUD_P
couleur=(230,230,230,255)
description=(CHAINPLATE_P, MAST, , ANC_1, 2, SPREADER2, ANC_1, SPREADER1, ANC_1, 0, 1, 0,0,0,207,70,0.3,7900,0.05,1,0.1,0,0,0,,0,,-1000000,0,0,5,0,0)
]
[CABLE
nom=FORESTAY
couleur=(220,60,60,255)
description=(BOW, MAST, , ANC_1, 0, 0, 1, 0,0,0,207,70,0.3,7900,0.08,1,0.1,0,0,0,,1,,-1000000,0,0,5,0,0)
]
[CABLE
nom=BACKSTAY
couleur=(60,200,60,255)
description=(STERN, MAST, , ANC_1, 0, 0, 1, 0,0,0,207,70,0.3,7900,0.08,1,0.1,0,0,0,,1,,-1000000,0,0,5,0,0)
]
})";

TEST(RigPicture, MatchesReference) {
    t_elt3d_complexe scene;
    test::read_scene(kRig, scene);
    auto* upper = dynamic_cast<t_Bdf*>(scene.trouve_element("SPREADER1", false));
    auto* shroud = dynamic_cast<t_Cable*>(scene.trouve_element("SHROUD_S", false));
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(shroud, nullptr);
    EXPECT_EQ(upper->GetpBdf().f_BDFStructureRotationMode, 3);
    ASSERT_EQ(shroud->GetpCable().f_listePts.GetCount(), 4);
    // From ahead and a little to starboard and above, so that the spreaders spread across.
    const RgbaPicture picture = test::draw_scene(scene, {320, 480, -4, 4, -0.5, 11.5, 10, -40});
    EXPECT_TRUE(test::matches_reference(picture, std::string(TV_SCENE_OBJECTS_TEST_DATA) + "/rig_picture.png",
                                        "rig_picture", 8));
}

} // namespace
} // namespace tv
