// The DXF mesh: small drawings written by hand in a temporary project folder, read into meshes,
// and the block written and read back.
#include "des_text.h"
#include "flat_panels/records/dxf2005.h"
#include "mesh_rows.h"
#include "scene_objects/dxf_mesh.h"
#include "support/temp_dir.h"
#include "support/text_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv {
namespace {

using Lines = std::vector<std::string>;

// Group pairs, one per line.
std::string dxf_groups(const std::vector<std::pair<int, std::string>>& p_groups) {
    std::string text;
    for (const auto& [code, valeur] : p_groups)
        text += std::to_string(code) + "\n" + valeur + "\n";
    return text;
}

std::string dxf_vertex(float x, float y, float z, int flags) {
    return dxf_groups({{0, "VERTEX"},
                       {8, "0"},
                       {10, std::to_string(x)},
                       {20, std::to_string(y)},
                       {30, std::to_string(z)},
                       {70, std::to_string(flags)}});
}

std::string dxf_face_record(int a, int b, int c, int d) {
    std::vector<std::pair<int, std::string>> groups{{0, "VERTEX"},
                                                    {8, "0"},
                                                    {10, "0"},
                                                    {20, "0"},
                                                    {30, "0"},
                                                    {70, "128"},
                                                    {71, std::to_string(a)},
                                                    {72, std::to_string(b)},
                                                    {73, std::to_string(c)}};
    if (d != 0)
        groups.emplace_back(74, std::to_string(d));
    return dxf_groups(groups);
}

// An open 3D polyline through the points.
std::string dxf_polyline(const std::vector<t_vect3>& p_points) {
    std::string text = dxf_groups({{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {70, "8"}});
    for (const t_vect3& p : p_points)
        text += dxf_vertex(p[0], p[1], p[2], 32);
    return text + dxf_groups({{0, "SEQEND"}});
}

// A polyface mesh of colour number 3 on a unit square, with the face records given (1-based).
std::string dxf_polyface(const std::vector<std::array<int, 4>>& p_faces) {
    std::string text = dxf_groups({{0, "POLYLINE"}, {8, "0"}, {62, "3"}, {66, "1"}, {70, "64"}});
    for (const t_vect3& p : {t_vect3{0, 0, 0}, t_vect3{1, 0, 0}, t_vect3{1, 1, 0}, t_vect3{0, 1, 0}})
        text += dxf_vertex(p[0], p[1], p[2], 192);
    for (const std::array<int, 4>& f : p_faces)
        text += dxf_face_record(f[0], f[1], f[2], f[3]);
    return text + dxf_groups({{0, "SEQEND"}});
}

std::string dxf_3dface() {
    return dxf_groups({{0, "3DFACE"},
                       {8, "0"},
                       {62, "5"},
                       {10, "0"},
                       {20, "0"},
                       {30, "2"},
                       {11, "1"},
                       {21, "0"},
                       {31, "2"},
                       {12, "1"},
                       {22, "1"},
                       {32, "2"},
                       {13, "0"},
                       {23, "1"},
                       {33, "2"}});
}

std::string dxf_drawing(const std::string& p_entities) {
    return dxf_groups({{0, "SECTION"}, {2, "ENTITIES"}}) + p_entities +
           dxf_groups({{0, "ENDSEC"}, {0, "EOF"}});
}

t_coulRGB aci(int32_t p_index) {
    t_coulRGB couleur{};
    bool parCalque = false;
    bool visible = true;
    DXFColorIndexToRGB(p_index, couleur, parCalque, visible);
    return couleur;
}

class DxfMesh : public test::TempDirTest {
protected:
    // Reads a block naming the file into a scene whose description lies in the temporary folder.
    t_DXFMesh& Read(const Lines& p_block) {
        ElementKindRegistry registry;
        register_scene_object_kinds(registry);
        ScopedElementKindRegistry scoped(registry);
        TStringList text;
        for (const std::string& line : p_block)
            text.Add(line);
        ReadDesScene("", &text, scene, nullptr, nullptr, nullptr, temp.file("scene.des"));
        const t_liste_elements_3d& elements = scene.Getelements();
        return dynamic_cast<t_DXFMesh&>(*elements.get_element(elements.GetCount() - 1));
    }
    t_DXFMesh& Drawing(const std::string& p_entities,
                       const std::string& p_distorsion = "distorsion=(1,1,1)") {
        test::write_text(temp.file("Deck.DXF"), dxf_drawing(p_entities));
        return Read({"[DXFMESH", "nom=Deck.dxf", "chemin=", "couleur=(10,20,30,255)", p_distorsion, "]"});
    }
    t_elt3d_complexe scene;
};

TEST_F(DxfMesh, PolylinesAndFaces) {
    {
        // One open polyline: its nodes and one line, no facet; the upper-case file name is found.
        t_DXFMesh& m = Drawing(dxf_polyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}}));
        EXPECT_EQ(m.GetNoeuds().GetCount(), 4);
        ASSERT_EQ(m.GetMailles().GetCount(), 1);
        EXPECT_EQ(test::row_of(m.GetMailles(), 0), (std::vector<int32_t>{0, 1, 2, 3}));
        EXPECT_EQ(m.Getfacettes().GetCount(), 0);
        EXPECT_EQ(m.GetNoeuds().Items(3), (t_vect3{1, 1, 1}));
    }
    {
        // A polygon mesh: two triangles per face in the face's colour, no line of its own.
        t_DXFMesh& m = Drawing(dxf_polyface({{1, 2, 3, 4}}));
        EXPECT_EQ(m.GetNoeuds().GetCount(), 4);
        EXPECT_EQ(m.GetMailles().GetCount(), 0);
        ASSERT_EQ(m.Getfacettes().GetCount(), 2);
        const t_liste_coul4Byte& ambiantes = m.GetListeCoulAmbiantesFacettes();
        ASSERT_EQ(ambiantes.GetCount(), 2);
        const t_coulRGB vert = aci(3);
        EXPECT_EQ(ambiantes.get_element(1), (t_coul4Byte{vert.R, vert.G, vert.B, 255}));
        EXPECT_EQ(m.GetListeCoulDiffusesFacettes().GetCount(), 0);
        EXPECT_EQ(m.GetListeCoulEmissionsFacettes().GetCount(), 0);
        EXPECT_EQ(m.GetListeCoulSpeculairesFacettes().GetCount(), 0);
    }
    {
        // A face without a fourth corner: its first triangle only.
        t_DXFMesh& m = Drawing(dxf_polyface({{1, 2, 3, 0}}));
        EXPECT_EQ(m.Getfacettes().GetCount(), 1);
    }
    {
        // A 3D face after a polyline: its corners are numbered on after the polyline's nodes.
        t_DXFMesh& m = Drawing(dxf_polyline({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}) + dxf_3dface());
        EXPECT_EQ(m.GetNoeuds().GetCount(), 7);
        EXPECT_EQ(m.GetMailles().GetCount(), 1);
        ASSERT_EQ(m.Getfacettes().GetCount(), 2);
        // Rows are (normal, node) pairs.
        const std::vector<int32_t> premier = test::row_of(m.Getfacettes(), 0);
        EXPECT_EQ((std::vector<int32_t>{premier[1], premier[3], premier[5]}),
                  (std::vector<int32_t>{3, 4, 5}));
        const std::vector<int32_t> second = test::row_of(m.Getfacettes(), 1);
        EXPECT_EQ((std::vector<int32_t>{second[1], second[3], second[5]}), (std::vector<int32_t>{5, 6, 3}));
        EXPECT_EQ(m.GetNoeuds().Items(5), (t_vect3{1, 1, 2}));
    }
    {
        // The distortion is kept, not applied.
        t_DXFMesh& m = Drawing(dxf_polyline({{0, 0, 0}, {1, 2, 3}}), "distorsion=(2,1,1)");
        EXPECT_EQ(m.pDXFMesh().distorsion, (t_vect3{2, 1, 1}));
        EXPECT_EQ(m.GetNoeuds().Items(1), (t_vect3{1, 2, 3}));
    }
}

TEST_F(DxfMesh, MissingFileAndBlock) {
    t_DXFMesh& m = Read({"[DXFMESH", "nom=Nowhere.dxf", "chemin=sub", "code=Symetrique",
                         "dossier=(A,B,C,D,E,F)", "distorsion=(2,1,1)", "]"});
    EXPECT_EQ(m.GetNoeuds().GetCount(), 0);
    EXPECT_TRUE(m.Getmaillage_Ok());
    EXPECT_EQ(m.GetpElt(), nullptr);
    EXPECT_EQ(m.Getgenre(), "DXFMESH");
    const Lines expected{"[DXFMESH",
                         "nom=Nowhere.dxf",
                         "visible=1",
                         "chemin=sub",
                         "couleur=(255,0,0,255)",
                         "position=(0,0,0)",
                         "angles=(0,0,0)",
                         "code=Symetrique",
                         "dossier=(A,B,C,D,E,F)",
                         "distorsion=(2,1,1)",
                         "]"};
    // The folder is written back as it was read, also after a build that found nothing.
    EXPECT_EQ(test::written(m), expected);
    EXPECT_EQ(test::written(*m.get_copy()), expected);
    t_DXFMesh& relu = Read(expected);
    EXPECT_EQ(test::written(relu), expected);
}

} // namespace
} // namespace tv
