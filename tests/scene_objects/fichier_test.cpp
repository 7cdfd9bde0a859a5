// The file shape: its nodes and polylines read from the ".3DP" and ".3DM" files named after it,
// found inside the project folder only, whatever the letter case of their names.
#include "mesh_rows.h"
#include "platform/string_list.h"
#include "scene/des_reader.h"
#include "scene/element_kinds.h"
#include "scene/elt3d_complexe.h"
#include "scene_objects/fichier.h"
#include "scene_objects/scene_object_kinds.h"
#include "support/recording_notifier.h"
#include "support/string_lists.h"
#include "support/temp_dir.h"
#include "support/text_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv {
namespace {

using Lines = std::vector<std::string>;

// Each test writes point and polyline files below a temporary folder, then has Read parse a
// description lying in its project subfolder. The scene member owns the shape Read returns, so the
// reference lasts until the scene is emptied or the test ends.
class FileShape : public test::TempDirTest {
protected:
    // Reads the block from a description file in the project folder; the shape it makes.
    t_fichier& Read(const Lines& p_block) {
        std::string text;
        for (const std::string& line : p_block)
            text += line + "\r\n";
        const std::string description = temp.file("project/rig.des");
        test::write_text(description, text);
        // The registry is declared before the scoped object that refers to it, so it is destroyed
        // after it. Element keywords can be resolved only once the kinds are registered, hence
        // before the reading.
        ElementKindRegistry registry;
        register_scene_object_kinds(registry);
        ScopedElementKindRegistry scoped(registry);
        ReadDesScene(description, nullptr, scene, nullptr, nullptr, nullptr, description);
        scene.reassigne_scene(&scene);
        // Exactly one element is expected, so a test that calls Read twice must empty the scene in
        // between.
        EXPECT_EQ(scene.Getelements().GetCount(), 1);
        auto* shape = dynamic_cast<t_fichier*>(scene.Getelements().get_element(0));
        EXPECT_NE(shape, nullptr);
        return *shape;
    }
    std::string Project(const std::string& p_name) const { return temp.file("project/" + p_name); }

    t_elt3d_complexe scene;
    test::RecordingNotifier notifier;
};

TEST_F(FileShape, ReadsNodesAndPolylinesFoundIgnoringCase) {
    // Four ways to write a node: spaces, parentheses with commas, mixed separators with a trailing
    // word that is ignored, and a line with a single coordinate.
    test::write_text(Project("pont.3dp"), "1.5 2 3\r\n(1.5,2,3)\r\n4;5 6 extra\r\n7\r\n");
    std::string many;
    // 600 valid node numbers cycling through 1 to 4, more than one polyline keeps: the row is
    // checked below to hold 500.
    for (int i = 0; i < 600; ++i)
        many += std::to_string(1 + i % 4) + " ";
    test::write_text(Project("PONT.3DM"), "1 2 3 1\n" + many + "\n0, -2, 99, 2 abc 3\n\n");
    t_fichier& shape = Read({"[FICHIER", "nom=Pont.DAT", "chemin=", "distorsion=(1,1,2)", "]"});
    EXPECT_EQ(shape.Getgenre(), "FICHIER");

    const t_liste_vect3& nodes = shape.GetNoeuds();
    ASSERT_EQ(nodes.GetCount(), 4);
    // The distortion (1,1,2) doubles z as the nodes are loaded: 3 becomes 6.
    EXPECT_EQ(nodes.Items(0), (t_vect3{1.5f, 2, 6}));
    EXPECT_EQ(nodes.Items(1), (t_vect3{1.5f, 2, 6}));
    EXPECT_EQ(nodes.Items(2), (t_vect3{4, 5, 12}));
    // Missing coordinates read 0.
    EXPECT_EQ(nodes.Items(3), (t_vect3{7, 0, 0}));
    ASSERT_EQ(shape.GetMailles().GetCount(), 4);
    EXPECT_EQ(test::row_of(shape.GetMailles(), 0), (std::vector<int32_t>{0, 1, 2, 0}));
    EXPECT_EQ(test::row_of(shape.GetMailles(), 1).size(), 500u);
    EXPECT_EQ(test::row_of(shape.GetMailles(), 2), (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(test::row_of(shape.GetMailles(), 3).empty());
    EXPECT_TRUE(notifier.notices.empty());

    // Rebuilding after an invalidation must replace the nodes and polylines; appending would give
    // 8 of each.
    shape.invalider3D();
    shape.Recalculer3D();
    shape.BuildMesh();
    EXPECT_EQ(shape.GetNoeuds().GetCount(), 4);
    EXPECT_EQ(shape.GetMailles().GetCount(), 4);

    // The folder read as empty is written back as it was.
    TStringList text;
    shape.Ecrire_DansStringList(text, "", nullptr, false, false);
    EXPECT_EQ(test::lines_of(text),
              (Lines{"[FICHIER", "nom=Pont.DAT", "visible=1", "chemin=", "couleur=(255,0,0,255)",
                     "position=(0,0,0)", "angles=(0,0,0)", "]"}));
}

TEST_F(FileShape, NodesWithoutPolylineFileAreStillDistorted) {
    test::write_text(Project("sub/deck.3DP"), "1 1 1");
    t_fichier& shape = Read({"[FICHIER", "nom=DECK", "chemin=sub", "distorsion=(1,1,2)", "]"});
    ASSERT_EQ(shape.GetNoeuds().GetCount(), 1);
    EXPECT_EQ(shape.GetNoeuds().Items(0), (t_vect3{1, 1, 2}));
    EXPECT_EQ(shape.GetMailles().GetCount(), 0);
    EXPECT_TRUE(shape.Getmaillage_Ok());
}

TEST_F(FileShape, NothingOpensOutsideTheProject) {
    // Both files exist, so zero nodes below means the path was refused and not that nothing was
    // there to read.
    test::write_text(temp.file("x.3dp"), "1 1 1");
    test::write_text(temp.file("outside/x.3dp"), "1 1 1");
    {
        t_fichier& shape = Read({"[FICHIER", "nom=../x", "]"});
        EXPECT_EQ(shape.GetNoeuds().GetCount(), 0);
        EXPECT_EQ(notifier.notices.size(), 1u);
    }
    // The first shape goes and its notice is cleared, so that the counts below belong to the
    // second reading alone.
    scene.vider_elements();
    notifier.notices.clear();
    t_fichier& shape = Read({"[FICHIER", "nom=x", "chemin=" + temp.file("outside"), "]"});
    EXPECT_EQ(shape.GetNoeuds().GetCount(), 0);
    EXPECT_EQ(notifier.notices.size(), 1u);
    // The reader says so too, and the folder is kept for writing back.
    EXPECT_EQ(notifier.messages.size(), 1u);
    EXPECT_EQ(shape.GetpFichier().chemin, temp.file("outside"));
}

TEST_F(FileShape, FindElementFile) {
    // The two names differ only in case, so the test needs a file system that tells case apart;
    // elsewhere both writes would land on one file.
    test::write_text(Project("a/Mesh.3DP"), "");
    test::write_text(Project("a/MESH.3dp"), "");
    const std::string project = temp.file("project");
    // The first in byte order among the names that match ignoring case.
    EXPECT_EQ(find_element_file("a", "mesh.3dp", project), Project("a/MESH.3dp"));
    // An exact spelling wins over byte order, and an absolute folder is accepted when it lies
    // inside the project.
    EXPECT_EQ(find_element_file(Project("a"), "Mesh.3DP", project), Project("a/Mesh.3DP"));
    EXPECT_EQ(find_element_file("a", "other.3dp", project), "");
    bool refused = false;
    for (const char* name : {"", ".", "..", "a/.."}) {
        EXPECT_EQ(find_element_file("a", name, project, &refused), "") << name;
        EXPECT_TRUE(refused) << name;
    }
    // A folder inside the name is dropped, with the backslash taken as a separator. The file is
    // still found in a, so a raised flag does not imply an empty result.
    EXPECT_EQ(find_element_file("a", "b\\Mesh.3DP", project, &refused), Project("a/Mesh.3DP"));
    EXPECT_TRUE(refused);
    EXPECT_EQ(find_element_file("..", "x.3dp", project, &refused), "");
    EXPECT_TRUE(refused);
    EXPECT_EQ(find_element_file("a", "Mesh.3DP", "", &refused), "");
    EXPECT_TRUE(refused);
    // A file that is merely absent is not a refusal. The flag was true before this call, so the
    // function must also clear it.
    EXPECT_EQ(find_element_file("a", "missing", project, &refused), "");
    EXPECT_FALSE(refused);
}

} // namespace
} // namespace tv
