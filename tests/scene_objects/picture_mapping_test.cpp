// The picture mapping: flat shapes triangulated by the triangulator program (outer outlines with
// their holes, islands in later passes), the picture loaded as a BMP texture from beside the
// description or from the project's resources, the projection record and the block.
#include "foundation/units.h"
#include "platform/bmp_codec.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "scene/des_reader.h"
#include "scene/element_kinds.h"
#include "scene/elt3d_complexe.h"
#include "scene_objects/picture_mapping.h"
#include "scene_objects/scene_object_kinds.h"
#include "support/recording_notifier.h"
#include "support/string_lists.h"
#include "support/temp_dir.h"
#include "support/text_files.h"
#include "triangulator_beside.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace tv {
namespace {

using MappingLines = std::vector<std::string>;

// Gives a square as one group of "sectionscustom=": the number of points, then their coordinates.
// The first corner is repeated to close the outline, hence 5 points: (1, 2) with side 4 gives
// "(5,1,2,5,2,5,6,1,6,1,2)".
std::string mapping_square(float p_x0, float p_y0, float p_side) {
    const auto t = [](float v) {
        std::string s = std::to_string(v);
        // std::to_string gives six decimals, so "10.000000" is cut to "10." and then to "10". The
        // point stops the trimming, so the zero of 10 itself is kept.
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.')
            s.pop_back();
        return s;
    };
    const float x1 = p_x0 + p_side;
    const float y1 = p_y0 + p_side;
    return "(5," + t(p_x0) + "," + t(p_y0) + "," + t(x1) + "," + t(p_y0) + "," + t(x1) + "," + t(y1) + "," +
           t(p_x0) + "," + t(y1) + "," + t(p_x0) + "," + t(p_y0) + ")";
}

// Six pixels that all differ, with red going from 0 to 50 and green from 200 down to 195, so
// pixels swapped in the picture would change its bytes.
RgbaPicture mapping_picture() {
    RgbaPicture picture;
    picture.width = 3;
    picture.height = 2;
    for (int32_t i = 0; i < 6; ++i)
        for (const uint8_t v : {uint8_t(10 * i), uint8_t(200 - i), uint8_t(7), uint8_t(255)})
            picture.pixels.push_back(v);
    return picture;
}

class PictureMappingTest : public test::TempDirTest {
protected:
    // Writes the block as rig.des in the project folder, reads it into the fixture's scene and
    // returns the last element. Taking the last one lets a test call this several times on the
    // same scene. The scene owns the element, so the reference is valid only as long as the
    // element stays there.
    t_PictureMapping& Read(const MappingLines& p_block) {
        std::string text;
        for (const std::string& line : p_block)
            text += line + "\r\n";
        const std::string description = Project("rig.des");
        test::write_text(description, text);
        ElementKindRegistry registry;
        register_scene_object_kinds(registry);
        // The kinds must be registered before ReadDesScene runs, and the scope ends with this
        // function; the mesh is asked for later without it.
        ScopedElementKindRegistry scoped(registry);
        ReadDesScene(description, nullptr, scene, nullptr, nullptr, nullptr, description);
        scene.reassigne_scene(&scene);
        auto* mapping = dynamic_cast<t_PictureMapping*>(
            scene.Getelements().get_element(scene.Getelements().GetCount() - 1));
        // An ASSERT macro cannot be used in a function returning a value, and there is no mapping
        // to refer to, so an exception ends the test.
        if (mapping == nullptr)
            throw std::logic_error("no picture mapping read");
        return *mapping;
    }
    // Several groups can be joined into one p_shapes string, one for each outline. The frame is
    // the full 640 by 480 one, and the picture name is left empty.
    t_PictureMapping& ReadShapes(const std::string& p_shapes) {
        return Read({"[PICTUREMAPPING", "nom=PM", "chemin=", "sectionscustom=" + p_shapes,
                     "description=(4,0,0,640,0,0,480,640,480,,255,0,0,1,0,0,255,0,20,40)", "]"});
    }
    std::string Project(const std::string& p_name) const { return temp.file("project/" + p_name); }

    test::TriangulatorBeside triangulator;
    t_elt3d_complexe scene;
    test::RecordingNotifier notifier;
};

struct MappingAreas {
    double total = 0;
    double largest = 0;
    int32_t facets = 0;
};

// The facets' areas, and a check that no facet's centre lies in the given box.
MappingAreas mapping_areas(t_PictureMapping& p_mapping, t_vect2 p_emptyMin = {1, 1},
                           t_vect2 p_emptyMax = {0, 0}) {
    // The default box has its minimum (1, 1) above its maximum (0, 0), so no centre can lie in it
    // and the hole check is off unless a caller gives a box.
    MappingAreas areas;
    t_liste_vect3& nodes = p_mapping.GetNoeuds();
    const t_Mat_entiers& facets = p_mapping.Getfacettes();
    for (int32_t i = 0; i < facets.GetCount(); ++i) {
        // The three corner indexes stand at places 1, 3 and 5 of a facet row, not side by side.
        const t_vect3 a = nodes.get_element(facets.GET_valeur(i, 1));
        const t_vect3 b = nodes.get_element(facets.GET_valeur(i, 3));
        const t_vect3 c = nodes.get_element(facets.GET_valeur(i, 5));
        // Half the cross product of two sides, in double precision to keep the sum exact enough
        // for the 1e-3 tolerance. The absolute value makes the result independent of the facet's
        // direction.
        const double area =
            std::abs(double(b[0] - a[0]) * double(c[1] - a[1]) - double(c[0] - a[0]) * double(b[1] - a[1])) /
            2;
        areas.total += area;
        areas.largest = std::max(areas.largest, area);
        ++areas.facets;
        const float cx = (a[0] + b[0] + c[0]) / 3;
        const float cy = (a[1] + b[1] + c[1]) / 3;
        // The comparisons are strict, so a centre exactly on the edge of the box does not count as
        // inside. Testing centres is enough here, as corners may lie on the hole's outline.
        EXPECT_FALSE(cx > p_emptyMin[0] && cx < p_emptyMax[0] && cy > p_emptyMin[1] && cy < p_emptyMax[1])
            << "facet " << i << " in the hole";
        EXPECT_EQ(a[2], 0.0f);
    }
    return areas;
}

TEST_F(PictureMappingTest, OutlinesHolesAndIslands) {
    {
        t_PictureMapping& one = ReadShapes(mapping_square(0, 0, 10));
        const MappingAreas areas = mapping_areas(one);
        // The square is 10 by 10, so its facets must add up to 100; gaps or overlaps would change
        // the sum. The size limit below comes to 100 / 500 = 0.2 for each facet.
        EXPECT_NEAR(areas.total, 100, 1e-3);
        // Every triangle within the bound of the frame's area / 500.
        EXPECT_LE(areas.largest, 100.0 / 500 + 1e-4);
        EXPECT_EQ(one.GetMailles().GetCount(), 0);
    }
    {
        t_PictureMapping& ring = ReadShapes(mapping_square(0, 0, 10) + mapping_square(2, 2, 6));
        // The hole takes 6 x 6 from the outer square: 100 - 36 = 64. The box is the hole itself,
        // so facets filling it are caught even where the sum alone would not say which ones are
        // wrong.
        EXPECT_NEAR(mapping_areas(ring, {2, 2}, {8, 8}).total, 64, 1e-3);
    }
    {
        // The island inside the hole is an outline of its own pass.
        t_PictureMapping& island =
            ReadShapes(mapping_square(0, 0, 10) + mapping_square(2, 2, 6) + mapping_square(4, 4, 2));
        // The island adds its 2 x 2 back: 100 - 36 + 4 = 68. No box is given, since facets now
        // rightly lie in the middle of the hole.
        EXPECT_NEAR(mapping_areas(island).total, 68, 1e-3);
    }
    {
        // Two disjoint squares, the leftmost triangulated first.
        t_PictureMapping& two = ReadShapes(mapping_square(20, 0, 4) + mapping_square(0, 0, 4));
        EXPECT_NEAR(mapping_areas(two).total, 32, 1e-3);
        // The right-hand square is given first, yet the first node lies in the one from x = 0 to 4
        // and the last node in the one from x = 20, so the order of the text does not decide the
        // order of the nodes.
        EXPECT_LE(two.GetNoeuds().get_element(0)[0], 4.0f);
        EXPECT_GE(two.GetNoeuds().get_element(two.GetNoeuds().GetCount() - 1)[0], 20.0f);
    }
    // Covers all four shapes above, since they share one notifier.
    EXPECT_TRUE(notifier.messages.empty());
}

TEST_F(PictureMappingTest, NoShapeGivesAnEmptyMeshAndTheUnitSource) {
    t_PictureMapping& empty = Read({"[PICTUREMAPPING", "nom=PM", "]"});
    EXPECT_EQ(empty.GetNoeuds().GetCount(), 0);
    EXPECT_EQ(empty.Getfacettes().GetCount(), 0);
    // Without a shape there is no extent to take the source rectangle from, so it falls back to a
    // 1 by 1 square at the origin, which keeps its size from being zero.
    EXPECT_EQ(empty.GetprojectionTexture().ProjectiveDef_SrcRef, (t_vect2{0, 0}));
    EXPECT_EQ(empty.GetprojectionTexture().ProjectiveDef_SrcSize, (t_vect2{1, 1}));
    // A missing picture: an empty stream, still a texture.
    EXPECT_TRUE(empty.HasTexture());
    EXPECT_EQ(empty.GetStreamTexture()->GetSize(), 0);
    // With no outline there is nothing to triangulate, so neither the working folder nor the
    // documents folder may appear.
    EXPECT_FALSE(std::filesystem::exists(triangulator.Cache() + "/TarvanoViewer/Temp"));
    EXPECT_FALSE(std::filesystem::exists(triangulator.Documents() + "/TarvanoViewer"));
}

TEST_F(PictureMappingTest, PictureBesideTheDescriptionAndItsProjection) {
    const std::vector<uint8_t> bmp = encode_bmp(mapping_picture());
    // Read creates the description only later, so the folder has to be made here for the picture
    // to be in place first.
    std::filesystem::create_directories(temp.file("project"));
    write_file_atomically(Project("pic.bmp"), bmp.data(), bmp.size());
    t_PictureMapping& mapping =
        Read({"[PICTUREMAPPING", "nom=PM", "chemin=", "sectionscustom=" + mapping_square(1, 2, 4),
              "description=(4,1,2,30,2,1,20,30,20,pic.bmp,255,0,0,1,0,0,255,0,300,40)", "]"});
    // The result is dropped: the mesh is asked for so that the checks below see the state after
    // it, with PictureChanged back to false.
    mapping.GetNoeuds();
    const t_pPictureMapping& p = mapping.GetpPictureMapping();
    EXPECT_FALSE(p.PictureChanged);
    EXPECT_EQ(p.PressureFileGeneratorDefHoriz, 300);
    auto& stream = dynamic_cast<TMemoryStream&>(*mapping.GetStreamTexture());
    EXPECT_EQ(stream.Bytes(), bmp);
    // The stream must stand at its start, ready to be read from the first byte.
    EXPECT_EQ(stream.GetPosition(), 0);
    const t_projectionTexture& t = mapping.GetprojectionTexture();
    EXPECT_EQ(t.idTexture, -1);
    EXPECT_EQ(t.texturePos, (t_vect2{0, 0}));
    EXPECT_EQ(t.textureScale, 1.0f);
    EXPECT_EQ(t.textureRotation, 0.0f);
    EXPECT_EQ(t.textureRef, 3);
    // The projection runs along -z with U on x and V on y, so the flat shape's own x and y serve
    // as picture coordinates.
    EXPECT_EQ(t.projection3DVector, (t_vect3{0, 0, -1}));
    EXPECT_EQ(t.projection3DCenter, (t_vect3{0, 0, 0}));
    EXPECT_EQ(t.projection3DRefU, (t_vect3{1, 0, 0}));
    EXPECT_EQ(t.projection3DRefV, (t_vect3{0, 1, 0}));
    // The source rectangle is the extent of the shape: the square from (1, 2) to (5, 6) gives the
    // origin (1, 2) and the size (4, 4).
    EXPECT_EQ(t.ProjectiveDef_SrcRef, (t_vect2{1, 2}));
    EXPECT_EQ(t.ProjectiveDef_SrcSize, (t_vect2{4, 4}));
    // The four destination points are the frame corners in the order of the description, row by
    // row and not around the outline: (1, 2), (30, 2), (1, 20), (30, 20).
    EXPECT_EQ(t.ProjectiveDef_DstPt0, (t_vect2{1, 2}));
    EXPECT_EQ(t.ProjectiveDef_DstPt1, (t_vect2{30, 2}));
    EXPECT_EQ(t.ProjectiveDef_DstPt2, (t_vect2{1, 20}));
    EXPECT_EQ(t.ProjectiveDef_DstPt3, (t_vect2{30, 20}));

    // Written for the project folder: an empty "chemin=", read back with the picture found.
    TStringList text;
    // The folder given here is the one holding the picture, so the name is written without a path
    // and the block can be read back from there.
    mapping.Ecrire_DansStringList(text, temp.file("project"), nullptr, false, false);
    const MappingLines lines = test::lines_of(text);
    EXPECT_EQ(lines,
              (MappingLines{"[PICTUREMAPPING", "nom=PM", "visible=1", "chemin=", "couleur=(180,180,180,255)",
                            "position=(0,0,0)", "angles=(0,0,0)", "longueur=" + float_to_text(double(0.01f)),
                            "sectionscustom=(5,1,2,5,2,5,6,1,6,1,2)",
                            "description=(4,1,2,30,2,1,20,30,20,pic.bmp,255,0,0,1,0,0,255,0,300,40)", "]"}));
    t_PictureMapping& again = Read(lines);
    again.GetNoeuds();
    EXPECT_EQ(dynamic_cast<TMemoryStream&>(*again.GetStreamTexture()).Bytes(), bmp);
    EXPECT_EQ(again.GetpPictureMapping().PressureFileGeneratorDefHoriz, 300);

    // A copy keeps the whole stream.
    auto copy = again.get_copy();
    EXPECT_EQ(dynamic_cast<TMemoryStream&>(*copy->GetStreamTexture()).Bytes(), bmp);
}

TEST_F(PictureMappingTest, PictureFromTheProjectResourcesWritesNoFile) {
    const std::vector<uint8_t> bmp = encode_bmp(mapping_picture());
    auto resources = std::make_shared<ResourceSet>();
    auto stream = std::make_unique<TMemoryStream>();
    stream->Write(bmp.data(), static_cast<int64_t>(bmp.size()));
    // The resource is looked up by the element's name, an underscore and the picture's file name:
    // PM and pic.bmp give "PM_pic.bmp". The stream is handed over just after writing, without
    // going back to its start, and its whole content is still expected.
    resources->Add("PM_pic.bmp", std::move(stream));
    // The resources must be attached before the block is read. No pic.bmp is put beside the
    // description, so the bytes can only come from them.
    scene.SetlisteRessources(resources);
    t_PictureMapping& mapping =
        Read({"[PICTUREMAPPING", "nom=PM", "chemin=", "description=(4,0,0,1,0,0,1,1,1,pic.bmp)", "]"});
    mapping.GetNoeuds();
    EXPECT_EQ(dynamic_cast<TMemoryStream&>(*mapping.GetStreamTexture()).Bytes(), bmp);
    EXPECT_FALSE(std::filesystem::exists(triangulator.Cache() + "/TarvanoViewer"));
    EXPECT_FALSE(std::filesystem::exists(Project("pic.bmp")));
}

TEST_F(PictureMappingTest, DescriptionDefaultsAndScaling) {
    t_pPictureMapping p;
    EXPECT_EQ(p.teinte.R, 180);
    // Set before the line is read, because the reader joins this folder with the bare file name:
    // "../up/pic.png" becomes "/x/y/pic.png".
    p.chemin = "/x/y";
    // A short frame keeps the default corners it does not give; a folder in the name is dropped.
    p.DES_InitFromLigneDescription("description=(2,5,6,7,8,../up/pic.png)");
    // The count 2 replaces only the first two corners, (5, 6) and (7, 8); the last one is still
    // (640, 480).
    ASSERT_EQ(p.CadreMappedOnPicture.GetCount(), 4);
    EXPECT_EQ(p.CadreMappedOnPicture.Items(1), (t_vect2{7, 8}));
    EXPECT_EQ(p.CadreMappedOnPicture.Items(3), (t_vect2{640, 480}));
    EXPECT_EQ(p.PictureFilename, "/x/y/pic.png");
    EXPECT_EQ(p.PressureFileGeneratorDefHoriz, 20);
    EXPECT_EQ(p.PressureFileGeneratorDefVert, 40);

    // A picture named without folder writes an empty "chemin=".
    auto params = std::make_unique<t_pPictureMapping>();
    params->PictureFilename = "pic.png";
    params->posi = {1, 2, 3};
    params->ListPolyShape.Ajouter(std::make_unique<t_polygone_2d>());
    params->ListPolyShape.get_element(0)->Ajouter({1, 1});
    t_PictureMapping mapping(std::move(params));
    TStringList text;
    mapping.Ecrire_DansStringList(text, "/elsewhere", nullptr, false, false);
    EXPECT_EQ(text[2], "chemin=");

    t_PictureMapping other(nullptr);
    // Factor 2 doubles the shape's points, the position and the length (0.01 to 0.02). The frame
    // corners keep their values, as they refer to the picture and not to the size of the element.
    mapping.ScaleElem(2, &other);
    const t_pPictureMapping& q = mapping.GetpPictureMapping();
    EXPECT_EQ(q.ListPolyShape.get_element(0)->Items(0), (t_vect2{2, 2}));
    EXPECT_FLOAT_EQ(q.diago, 0.02f);
    EXPECT_EQ(q.posi, (t_vect3{2, 4, 6}));
    EXPECT_EQ(q.CadreMappedOnPicture.Items(3), (t_vect2{640, 480}));
    // Given itself as second argument, the element is left alone. The reference q shows the live
    // record, so a second scaling would appear here as (4, 8, 12).
    mapping.ScaleElem(2, &mapping);
    EXPECT_EQ(q.posi, (t_vect3{2, 4, 6}));
}

} // namespace
} // namespace tv
