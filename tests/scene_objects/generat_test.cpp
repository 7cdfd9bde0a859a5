// The generated body: a spine and sections read from point files in the project folder, each
// section set across the spine in the frame of its turn, bands between found sections.
#include "platform/string_list.h"
#include "scene/des_reader.h"
#include "scene/element_kinds.h"
#include "scene/elt3d_complexe.h"
#include "scene_objects/generat.h"
#include "scene_objects/scene_object_kinds.h"
#include "support/float_matchers.h"
#include "support/string_lists.h"
#include "support/temp_dir.h"
#include "support/text_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv {
namespace {

using GeneratLines = std::vector<std::string>;

#define EXPECT_GENERAT_NODE(body, index, ...)                                                                \
    EXPECT_THAT((body).GetNoeuds().get_element(index), ::tv::test::NearVec(::tv::t_vect3(__VA_ARGS__), 1e-5))

class GeneratedBody : public test::TempDirTest {
protected:
    t_Generat& Read(const GeneratLines& p_block) {
        std::string text;
        for (const std::string& line : p_block)
            text += line + "\r\n";
        const std::string description = temp.file("project/rig.des");
        test::write_text(description, text);
        ElementKindRegistry registry;
        register_scene_object_kinds(registry);
        ScopedElementKindRegistry scoped(registry);
        ReadDesScene(description, nullptr, scene, nullptr, nullptr, nullptr, description);
        scene.reassigne_scene(&scene);
        auto* body =
            dynamic_cast<t_Generat*>(scene.Getelements().get_element(scene.Getelements().GetCount() - 1));
        if (body == nullptr)
            throw std::logic_error("no generated body read");
        return *body;
    }
    void Write(const std::string& p_name, const std::string& p_text) const {
        test::write_text(temp.file("project/" + p_name), p_text);
    }
    // A straight spine along x and a two-point section.
    void StraightFiles() const {
        Write("spine.3DP", "0 0 0\n1 0 0\n2 0 0\n3 0 0\n");
        Write("ref1.3dp", "1 0 0\n0 2 0\n");
        Write("ref2.3dp", "1 0 0\n0 2 0\n");
    }

    t_elt3d_complexe scene;
};

TEST_F(GeneratedBody, StraightSpineSetsSectionsAcrossIt) {
    StraightFiles();
    // The third section would need a fifth spine point: it is left out.
    t_Generat& body =
        Read({"[GENERAT", "nom=spine.dat", "chemin=", "sections=(ref1, 1.5)/", "(ref2, 2)(ref1, 1)", "]"});
    const t_pGenerat& p = body.GetpGenerat();
    EXPECT_EQ(test::lines_of(p.f_listeRefSections), (GeneratLines{"REF1", "REF2", "REF1"}));
    EXPECT_FLOAT_EQ(p.f_listeEchelles.GET_valeur(0), 1.5f);
    EXPECT_FLOAT_EQ(p.f_listeEchelles.GET_valeur(1), 2.0f);
    ASSERT_EQ(body.GetNoeuds().GetCount(), 8);
    EXPECT_EQ(body.GetMailles().GetCount(), 3);
    // The section's x runs along +Z, its y along +Y, at spine points 1 and 2.
    EXPECT_GENERAT_NODE(body, 4, {1, 0, 1.5});
    EXPECT_GENERAT_NODE(body, 5, {1, 3, 0});
    EXPECT_GENERAT_NODE(body, 6, {2, 0, 2});
    EXPECT_GENERAT_NODE(body, 7, {2, 4, 0});
    // One band of two triangles between the sections, none from the spine.
    EXPECT_EQ(body.Getfacettes().GetCount(), 2);
}

TEST_F(GeneratedBody, TurnFrameScaleAndDistortion) {
    Write("bend.3dp", "0 0 0\n1 0 0\n1 1 0\n");
    Write("s.3dp", "1 0 0\n0 1 0\n");
    t_Generat& bent = Read({"[GENERAT", "nom=bend", "chemin=", "sections=(s, 1)", "]"});
    const float h = 0.70710678f;
    EXPECT_GENERAT_NODE(bent, 3, {1, 0, 1});
    EXPECT_GENERAT_NODE(bent, 4, {1 + h, -h, 0});

    StraightFiles();
    t_Generat& flat =
        Read({"[GENERAT", "nom=spine", "chemin=", "sections=(ref1, 0)", "distorsion=(2,1,1)", "]"});
    EXPECT_GENERAT_NODE(flat, 3, {6, 0, 0});
    EXPECT_GENERAT_NODE(flat, 4, {2, 0, 0});
    EXPECT_GENERAT_NODE(flat, 5, {2, 0, 0});
}

TEST_F(GeneratedBody, MissingSectionStopsTheBandsAndFilesFallBackToTheProject) {
    Write("pts/long.3dp", "0 0 0\n1 0 0\n2 0 0\n3 0 0\n4 0 0\n");
    Write("pts/a.3dp", "1 0 0\n0 1 0\n");
    // Not in the folder given: found in the project folder.
    Write("c.3dp", "1 0 0\n0 1 0\n");
    t_Generat& body = Read({"[GENERAT", "nom=long", "chemin=pts", "sections=(a, 1)(b, 1)(c, 1)", "]"});
    EXPECT_EQ(body.GetMailles().GetCount(), 3);
    EXPECT_EQ(body.GetNoeuds().GetCount(), 9);
    EXPECT_GENERAT_NODE(body, 7, {3, 0, 1});
    EXPECT_EQ(body.Getfacettes().GetCount(), 0);
    EXPECT_EQ(body.GetpGenerat().chemin, "pts");

    TStringList text;
    body.Ecrire_DansStringList(text, "", nullptr, false, false);
    const GeneratLines lines = test::lines_of(text);
    EXPECT_EQ(lines, (GeneratLines{"[GENERAT", "nom=long", "visible=1", "chemin=pts", "couleur=(255,0,0,255)",
                                   "position=(0,0,0)", "angles=(0,0,0)", "sections=(A, 1)(B, 1)(C, 1)",
                                   "dossier=(,,,,,)", "distorsion=(1,1,1)", "]"}));
}

TEST_F(GeneratedBody, WithoutSpineNothingIsBuilt) {
    Write("a.3dp", "1 0 0\n");
    t_Generat& body = Read({"[GENERAT", "nom=none", "chemin=", "sections=(a, 1)", "]"});
    EXPECT_EQ(body.GetNoeuds().GetCount(), 0);
    EXPECT_TRUE(body.Getmaillage_Ok());
}

} // namespace
} // namespace tv
