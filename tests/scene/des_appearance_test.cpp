/*
 * Checks the text lines produced for an element's appearance: colour with alpha, position and
 * angles come first, then at most one code line chosen from four flags by priority.
 */
#include "scene/des_appearance.h"

#include "scene/des_vocabulary.h"
#include "scene/pelt.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

namespace tv {
namespace {

class Params : public t_pElt {
public:
    std::unique_ptr<t_pElt> get_copy() const override { return std::make_unique<Params>(*this); }
};

TEST(DesAppearance, ColourPositionAnglesAndOneCodeLine) {
    Params p;
    p.teinte = {1, 2, 3};
    p.alpha = 40;
    p.posi = {0.5f, -2, 10};
    p.angles = {0, float(std::numbers::pi / 2), 0};
    EXPECT_EQ(
        des_appearance_lines(p, true),
        (std::vector<std::string>{"couleur=(1,2,3,40)", "position=(0.5,-2,10)", FormatDesAngles(p.angles)}));

    struct Case {
        bool intersections, developpement, ecrire3dp, symetrique, avecSymetrique;
        const char* code; // empty: no code line
    };
    // From one case to the next the highest flag still set is cleared, which shows the order of
    // priority: intersections, Developpement, Ecrire3DP, then Symetrique. The last two cases show
    // that Symetrique needs both the element's flag and the function's second argument.
    for (const Case& c :
         {Case{true, true, true, true, true, "code=intersections"},
          Case{false, true, true, true, true, "code=developpement"},
          Case{false, false, true, true, true, "code=Ecrire3DP"},
          Case{false, false, false, true, true, "code=Symetrique"},
          Case{false, false, false, true, false, ""}, Case{false, false, false, false, true, ""}}) {
        p.intersections = c.intersections;
        p.Developpement = c.developpement;
        p.Ecrire3DP = c.ecrire3dp;
        p.Symetrique = c.symetrique;
        const std::vector<std::string> lines = des_appearance_lines(p, c.avecSymetrique);
        if (c.code[0] == '\0') {
            EXPECT_EQ(lines.size(), 3u) << c.code;
        } else {
            // The size is asserted before indexing, since lines[3] exists only when a code line
            // was added.
            ASSERT_EQ(lines.size(), 4u) << c.code;
            EXPECT_EQ(lines[3], c.code);
        }
    }
}

} // namespace
} // namespace tv
