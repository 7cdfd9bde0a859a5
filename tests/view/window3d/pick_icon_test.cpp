// The pick popup's icons: chosen by class in the table's order, cables by their structure type
// and stiffness, anchors by their attachment mode.
#include "view/window3d/form_visu_skeleton.h"

#include "scene_objects/ancrage.h"
#include "scene_objects/cable.h"
#include "scene_objects/pcable.h"
#include "support/hand_mesh.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tv {
namespace {

// An element that answers a given class name, as the kinds of the table not built here do.
class NamedClassMesh : public test::HandMesh {
public:
    explicit NamedClassMesh(std::string p_classe) : f_classe(std::move(p_classe)) {}
    std::string_view GetClassName() const override { return f_classe; }

private:
    std::string f_classe;
};

TEST(PickIcon, ByClassNameInTheTablesOrder) {
    struct PickIconNameCase {
        const char* classe;
        int32_t icon;
    };
    const PickIconNameCase cases[] = {
        {"t_Mat", 5},          {"t_Coque", 7},         {"t_CoqueAdv", 6},
        {"t_Bdf", 8},          {"t_Rail", 9},          {"t_tri_ancrages", 10},
        {"t_Wing", 12},        {"t_tri_Cordes", 16},   {"t_tri_CordesAsy", 16},
        {"t_tri_genois3", 17}, {"t_tri_genois4", 18},  {"t_tri_genois5", 19},
        {"t_tri_genois6", 27}, {"t_tri_gv3", 20},      {"t_tri_gv4", 20},
        {"t_tri_Asy2", 16},    {"t_tri_windsurf", 26}, {"t_3dFilaire", -1},
        {"t_mat", -1},
    };
    for (const PickIconNameCase& c : cases)
        EXPECT_EQ(pick_icon_index(NamedClassMesh(c.classe)), c.icon) << c.classe;
}

TEST(PickIcon, APickIsNamedByItsKindWhereTheKindHasAName) {
    struct PickCaptionCase {
        const char* classe;
        const char* ident;
        const char* caption;
    };
    const PickCaptionCase cases[] = {
        {"t_tri_gv3", "MAIN", "MAIN (sail positioning)"},
        {"t_Bdf", "SP1", "SP1 (spreader)"},
        // The identifier already says it, or the kind has no name.
        {"t_Mat", "Mast ", "Mast "},
        {"t_3dFilaire", "Z1_0", "Z1_0"},
    };
    for (const PickCaptionCase& c : cases) {
        NamedClassMesh element(c.classe);
        element.Setidentificateur(c.ident);
        EXPECT_EQ(pick_caption(element), c.caption) << c.classe;
    }
    // A part of a sail's drawing is named by its sail, with the panel's name when it is one.
    EXPECT_EQ(sail_pick_caption("Main", "Z1_0"), "Main, panel Z1_0");
    EXPECT_EQ(sail_pick_caption("Genoa", ""), "Genoa (sail)");
    EXPECT_EQ(sail_pick_caption(" ", ""), "Sail");
    EXPECT_EQ(pick_kind_words(29), "anchor point");
    EXPECT_EQ(pick_kind_words(28), "cable");
    EXPECT_EQ(pick_kind_words(-1), "");
}

TEST(PickIcon, CablesByTypeThenStiffnessAndAnchorsByMode) {
    struct PickIconCableCase {
        int32_t type;
        float stiffness;
        int32_t icon;
    };
    const PickIconCableCase cables[] = {
        {1, 0, 28}, {3, 5e7f, 28}, {0, 1e-6f, 2}, {2, 1e5f, 2}, {0, 1e-7f, 31}};
    for (const PickIconCableCase& c : cables) {
        auto params = std::make_unique<t_pCable>();
        params->f_StructureCableType = c.type;
        params->f_StructureCableStiffnessN = c.stiffness;
        const t_Cable cable(std::move(params));
        EXPECT_EQ(pick_icon_index(cable), c.icon) << c.type << " " << c.stiffness;
    }
    for (const int32_t mode : {0, 1, 2}) {
        auto params = std::make_unique<t_pAncrage>();
        params->f_StructureAttachmentMode = mode;
        const t_Ancrage anchor(std::move(params));
        EXPECT_EQ(pick_icon_index(anchor), mode == 1 ? 30 : 29) << mode;
    }
}

} // namespace
} // namespace tv
