// Cubes, square grids, cones, half cones, tubes and notes: their meshes, their description blocks
// read back through the scene reader, the cube markers of the displays and the note's report.
#include "des_text.h"
#include "foundation/mat44.h"
#include "mesh_rows.h"
#include "platform/string_list.h"
#include "scene/cube_marker.h"
#include "scene/des_reader.h"
#include "scene/element_kinds.h"
#include "scene_objects/ancrage.h"
#include "scene_objects/cone.h"
#include "scene_objects/cube.h"
#include "scene_objects/elt_note.h"
#include "scene_objects/scene_object_kinds.h"
#include "scene_objects/tube.h"
#include "support/string_lists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using Lines = std::vector<std::string>;
using test::read_lines;
using test::written;

// Compares coordinate by coordinate within 1e-5. EXPECT rather than ASSERT lets a wrong x still be
// followed by the results for y and z, with p_what telling which point was meant.
void expect_near(t_vect3 p_actual, t_vect3 p_expected, const std::string& p_what) {
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(p_actual[i], p_expected[i], 1e-5f) << p_what << " coordinate " << i;
}

// Feeds description lines to a parameter object without going through a scene. The keyword is
// looked up afresh unless the previous line left suite set: after "sections=(0,0.2,0.1)/" the line
// "(1,0.1,0.05)" has no keyword of its own, so param must keep its value from the line before.
// Both variables therefore live outside the loop.
template <class Params> std::unique_ptr<Params> params_from(const Lines& p_lines) {
    auto p = std::make_unique<Params>();
    bool suite = false;
    t_parametre param = t_parametre::pa_rien;
    for (const std::string& line : p_lines) {
        std::string_view view = line;
        if (!suite)
            param = DesKeywordToParametre(line);
        p->LireParamValueFromLigneFichierDES(param, view, suite);
    }
    return p;
}

// One row of the mesh table: how to build the shape, the counts expected from it, and an optional
// check. The shape is made through a function so that it is built inside the loop, under the trace
// that names the case. A null check means that the counts are enough.
struct MeshCase {
    const char* name;
    std::function<std::unique_ptr<t_3dFilaire>()> make;
    int32_t nodes;
    int32_t polylines;
    int32_t facets;
    int32_t points;
    // Further checks on the built mesh.
    std::function<void(t_3dFilaire&)> check;
};

// An empty list of lines leaves the parameters at their defaults. The centre flag has to be set
// before the parameters are moved into the cube, as p is null afterwards.
std::unique_ptr<t_3dFilaire> cube(const Lines& p_lines, bool p_centre = false) {
    auto p = params_from<t_pCube>(p_lines);
    p->dessinerCentre = p_centre;
    return std::make_unique<t_CUBE>(std::move(p));
}

std::unique_ptr<t_3dFilaire> square(float p_width, int32_t p_cells, bool p_gridOnly) {
    auto p = std::make_unique<t_pCarre>();
    p->largeur = p_width;
    p->nbCases = p_cells;
    p->GrilleSeule = p_gridOnly;
    return std::make_unique<t_Carre>(std::move(p));
}

// A null description keeps the default cone. The distortion is assigned after the description is
// read, so the argument has the last word. The template parameter chooses between full and half
// cone over the same parameter type.
template <class Cone>
std::unique_ptr<t_3dFilaire> cone(const char* p_description, t_vect3 p_distortion = {1, 1, 1}) {
    auto p = std::make_unique<t_pCone>();
    if (p_description != nullptr)
        p->DES_InitFromLigneDescription(p_description);
    p->distorsion = p_distortion;
    return std::make_unique<Cone>(std::move(p));
}

TEST(Shapes, MeshesOfEveryKind) {
    // The numbers after each maker are nodes, polylines, facets and points, in the order of the
    // MeshCase fields. The default cube, for example, has 8 corners, 6 face outlines and 12
    // triangles, two to a face.
    const std::vector<MeshCase> cases{
        {"default cube", [] { return cube({}); }, 8, 6, 12, 0,
         [](t_3dFilaire& m) {
             EXPECT_EQ(m.GetNormales().GetCount(), 6);
             // A closed outline repeats its first node at the end, so a face of four corners is a
             // row of five indices.
             EXPECT_EQ(test::row_of(m.GetMailles(), 0), (std::vector<int32_t>{0, 1, 2, 3, 0}));
             EXPECT_EQ(test::row_of(m.Getfacettes(), 1), (std::vector<int32_t>{0, 1, 0, 4, 0, 5}));
         }},
        {"cube marking its centre", [] { return cube({}, true); }, 8, 6, 12, 1,
         [](t_3dFilaire& m) {
             // The default cube has edges of 1 and starts at the origin rather than being centred
             // on it, which puts its centre at 0.5 on the three axes.
             expect_near(m.GetPointsInt().Items(0), {0.5f, 0.5f, 0.5f}, "centre");
         }},
        {"cube edges along x, y, z", [] { return cube({"aretes=(2,3,4)"}); }, 8, 6, 12, 0,
         [](t_3dFilaire& m) {
             // Node 6 is the corner opposite the origin, so its coordinates are the three edge
             // lengths themselves.
             expect_near(m.GetNoeuds().Items(6), {2, 3, 4}, "node 6");
         }},
        {"default square", [] { return square(0, 1, false); }, 4, 4, 2, 0,
         [](t_3dFilaire& m) {
             // A width of 0 still gives four nodes and two triangles, with the nodes lying on top
             // of each other at the origin, and the normal is still there.
             EXPECT_EQ(m.GetNormales().GetCount(), 1);
             expect_near(m.GetNoeuds().Items(3), {0, 0, 0}, "node 3");
         }},
        {"square of width 2", [] { return square(2, 1, false); }, 4, 4, 2, 0,
         [](t_3dFilaire& m) {
             // The square is centred on the origin in the plane y = 0. Node numbers advance along
             // z first and then along x: nodes 0 and 1 share x = -1, nodes 0 and 2 share z = -1.
             const std::vector<t_vect3> expected{{-1, 0, -1}, {-1, 0, 1}, {1, 0, -1}, {1, 0, 1}};
             for (int32_t i = 0; i < 4; ++i)
                 expect_near(m.GetNoeuds().Items(i), expected[static_cast<size_t>(i)], "node");
             // Both triangles of the cell face up.
             for (int32_t f = 0; f < 2; ++f)
                 EXPECT_EQ(m.Getfacettes().Get_liste(f)->get_valeur(0), 0);
         }},
        {"grid of 4 cells without facets", [] { return square(2, 4, true); }, 25, 10, 0, 0,
         [](t_3dFilaire& m) {
             EXPECT_EQ(test::row_of(m.GetMailles(), 5), (std::vector<int32_t>{0, 5, 10, 15, 20}));
         }},
        {"square of no cells is one cell", [] { return square(2, 0, false); }, 4, 4, 2, 0, nullptr},
        {"square of a negative cell count", [] { return square(2, -1, false); }, 0, 0, 0, 0,
         [](t_3dFilaire& m) { EXPECT_EQ(m.GetNormales().GetCount(), 1); }},
        {"default cone", [] { return cone<t_Cone>(nullptr); }, 16, 12, 0, 0,
         [](t_3dFilaire& m) {
             // The default cone has two rings of 8 nodes, base 0 to 7 and tip 8 to 15, hence node
             // 12 at the far end. The last polyline joins node 7 to node 15, the same place on
             // either ring.
             expect_near(m.GetNoeuds().Items(3), {0, 0, 0}, "base node");
             expect_near(m.GetNoeuds().Items(12), {0, 0, 1}, "tip node");
             EXPECT_EQ(test::row_of(m.GetMailles(), 11), (std::vector<int32_t>{7, 15}));
         }},
        {"elliptic cone of 4 points to a tip", [] { return cone<t_Cone>("description=(2,1,0.5,0,0,4)"); }, 8,
         8, 6, 0,
         [](t_3dFilaire& m) {
             // The description gives the length, the two base half axes, the two tip half axes and
             // the point count. Here length 2 puts the tip at z = 2 and half axes 1 and 0.5 give
             // the base ellipse. The tip half axes are 0, yet the tip keeps four nodes, which
             // coincide.
             const std::vector<t_vect3> base{{1, 0, 0}, {0, 0.5f, 0}, {-1, 0, 0}, {0, -0.5f, 0}};
             for (int32_t i = 0; i < 4; ++i) {
                 expect_near(m.GetNoeuds().Items(i), base[static_cast<size_t>(i)], "base");
                 expect_near(m.GetNoeuds().Items(4 + i), {0, 0, 2}, "tip");
             }
             EXPECT_EQ(test::row_of(m.GetMailles(), 0), (std::vector<int32_t>{0, 1, 2, 3, 0}));
             // Polylines 2 and 3 are the two ways round the base from node 0 to the opposite node
             // 2, one through node 1 and the other through node 3.
             EXPECT_EQ(test::row_of(m.GetMailles(), 2), (std::vector<int32_t>{0, 1, 2}));
             EXPECT_EQ(test::row_of(m.GetMailles(), 3), (std::vector<int32_t>{0, 3, 2}));
         }},
        {"distorted cone",
         [] {
             return cone<t_Cone>("description=(1,1,1,1,1,4)", {2, 1, 1});
         },
         8, 8, 10, 0,
         [](t_3dFilaire& m) {
             // The distortion multiplies x by 2: base node (1,0,0) moves to (2,0,0), and node 6,
             // the third of the tip ring, moves from x = -1 to x = -2 while its z stays at 1.
             expect_near(m.GetNoeuds().Items(0), {2, 0, 0}, "base");
             expect_near(m.GetNoeuds().Items(6), {-2, 0, 1}, "tip");
         }},
        {"half cone of 8 points", [] { return cone<t_DemiCone>("description=(1,1,1,1,1,8)"); }, 10, 9, 10, 0,
         [](t_3dFilaire& m) {
             // The point count is that of a whole turn. Eight points are 45 degrees apart, so half
             // a turn takes 5 nodes a ring and 10 in total, with sqrt(0.5) as both coordinates at
             // 45 degrees.
             const float r = std::sqrt(0.5f);
             const std::vector<t_vect3> ring{{1, 0, 0}, {r, r, 0}, {0, 1, 0}, {-r, r, 0}, {-1, 0, 0}};
             for (int32_t i = 0; i < 5; ++i)
                 expect_near(m.GetNoeuds().Items(i), ring[static_cast<size_t>(i)], "half ring");
             EXPECT_EQ(test::row_of(m.GetMailles(), 2), (std::vector<int32_t>{0, 1}));
             EXPECT_EQ(test::row_of(m.GetMailles(), 3), (std::vector<int32_t>{4, 3}));
         }},
        {"cone of no points", [] { return cone<t_Cone>("description=(1,1,1,1,1,0)"); }, 2, 5, 0, 0, nullptr},
        {"half cone of one point", [] { return cone<t_DemiCone>("description=(1,1,1,1,1,1)"); }, 4, 6, 2, 0,
         nullptr},
    };
    for (const MeshCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<t_3dFilaire> mesh = c.make();
        EXPECT_EQ(mesh->GetNoeuds().GetCount(), c.nodes);
        EXPECT_EQ(mesh->GetMailles().GetCount(), c.polylines);
        EXPECT_EQ(mesh->Getfacettes().GetCount(), c.facets);
        EXPECT_EQ(mesh->GetPointsInt().GetCount(), c.points);
        // The table includes zero widths, zero sections and point counts of 0 and 1, where a
        // division by zero would show up here as an infinite or nan coordinate while the counts
        // still matched.
        for (const t_vect3& node : mesh->GetNoeuds().Elements())
            EXPECT_TRUE(std::isfinite(node[0]) && std::isfinite(node[1]) && std::isfinite(node[2]));
        if (c.check)
            c.check(*mesh);
        // A second build gives the same mesh, not a second copy of it.
        mesh->Recalculer3D();
        EXPECT_EQ(mesh->GetNoeuds().GetCount(), c.nodes);
        EXPECT_EQ(mesh->Getfacettes().GetCount(), c.facets);
    }
}

// A tube holds cones as child elements, one between each section and the next, so n sections give
// n - 1 cones. The children are already there once the constructor returns.
TEST(Shapes, TubeBuildsOneConePerPairOfSections) {
    auto p = params_from<t_pTube>({"sections=(0,0.2,0.1)/", "(1,0.1,0.05)", "couleur=(0,0,255,255)"});
    t_Tube tube(std::move(p));
    ASSERT_EQ(tube.Getelements().GetCount(), 1);
    auto* child = dynamic_cast<t_Cone*>(tube.Getelements().get_element(0));
    ASSERT_NE(child, nullptr);
    const t_pCone& c = child->GetpCone();
    // The first number of a section is its place along the tube, so the cone's length is the
    // difference 1 - 0. The other two are full sizes, which the cone stores halved and in swapped
    // order: (0.2, 0.1) becomes SectionBase {0.05, 0.1}.
    EXPECT_FLOAT_EQ(c.Longueur, 1);
    EXPECT_FLOAT_EQ(c.SectionBase[0], 0.05f);
    EXPECT_FLOAT_EQ(c.SectionBase[1], 0.1f);
    EXPECT_FLOAT_EQ(c.SectionSommet[0], 0.025f);
    EXPECT_FLOAT_EQ(c.SectionSommet[1], 0.05f);
    EXPECT_EQ(c.Npoints, 12);
    EXPECT_EQ(child->Getidentificateur(), "");
    EXPECT_EQ(child->Getcouleur().B, 255);
    // Two rings of 12 points.
    EXPECT_EQ(child->GetNoeuds().GetCount(), 24);

    t_Tube single(params_from<t_pTube>({"sections=(0,0.2,0.1)"}));
    EXPECT_EQ(single.Getelements().GetCount(), 0);
    auto half = params_from<t_pTube>({"sections=(0,0.2,0.1)(1,0.1,0.05)(3,0.1,0.05)"});
    // Set before the tube is constructed, because the constructor is what chooses the kind of its
    // children.
    half->DemiTube = true;
    t_Tube demi(std::move(half));
    ASSERT_EQ(demi.Getelements().GetCount(), 2);
    EXPECT_NE(dynamic_cast<t_DemiCone*>(demi.Getelements().get_element(1)), nullptr);
    // The second cone starts at the second section, whose place is 1, so its own origin lands at z
    // = 1 in the tube.
    expect_near(mat44_transform_point(demi.Getelements().get_element(1)->Getposition(), {0, 0, 0}), {0, 0, 1},
                "second cone");
}

// Each block as our writers write it; read back, each element writes the same lines.
TEST(Shapes, BlocksReadBackAsWritten) {
    // The blocks also pin what is left out: an element without a name has no nom line and a tube
    // without sections has no sections line, whereas its six dossier entries are written even when
    // empty.
    const std::vector<Lines> blocks{
        {"[CUBE", "nom=BOX", "visible=1", "couleur=(10,20,30,255)", "position=(1,2,3)", "angles=(0,0,0)",
         "code=Symetrique", "aretes=(2,3,4)", "]"},
        {"[CARRE", "nom=PLAN", "visible=0", "longueur=2.5", "couleur=(0,0,0,128)", "position=(0,0,0)",
         "angles=(0,0,0)", "code=intersections", "]"},
        {"[CONE", "visible=1", "couleur=(1,2,3,4)", "position=(0,1,0)", "angles=(0,0,0)",
         "description=(2,1,0.5,0.25,0.125,12)", "]"},
        {"[DEMICONE", "nom=H", "visible=1", "couleur=(1,2,3,4)", "position=(0,1,0)", "angles=(0,0,0)",
         "description=(1,0.5,0.5,0.5,0.5,8)", "]"},
        {"[TUBE", "nom=T", "visible=1", "longueur=3", "cintre=(0.5,40)", "couleur=(1,2,3,255)",
         "position=(0,0,0)", "angles=(0,0,0)", "sections=(0,0.5,0.25)(1,0.25,0.125)", "dossier=(A,B,C,D,E,F)",
         "]"},
        {"[DEMITUBE", "visible=1", "longueur=0", "cintre=(0,0)", "couleur=(1,2,3,255)", "position=(0,0,0)",
         "angles=(0,0,0)", "dossier=(,,,,,)", "]"},
        {"[ELTNOTE", "nom=N", "visible=1", "couleur=(1,2,3,255)", "position=(0,0,0)", "angles=(0,0,0)",
         "description=(0,{A})/", "({B})", "]"},
    };
    for (const Lines& block : blocks) {
        SCOPED_TRACE(block.front());
        t_elt3d_complexe scene;
        read_lines(block, scene);
        // One block can add several elements, as a named cone brings anchors that come before it
        // in the list. The element to write is therefore taken from the end, and this guard keeps
        // the index count - 1 from being -1.
        ASSERT_GE(scene.Getelements().GetCount(), 1);
        EXPECT_EQ(written(*scene.Getelements().get_element(scene.Getelements().GetCount() - 1)), block);
    }
}

TEST(Shapes, ReadingFillsWhatIsNotWritten) {
    t_elt3d_complexe scene;
    read_lines({"[CARRE", "longueur=2", "]", "[CONE", "description=(1,1,1,1,1,8)", "distorsion=(2,1,1)", "]",
                "[TUBE", "sections=(0,0.2,0.1)/", "(1,0.1,0.05)/", "(2,0.1,0.05)", "]", "[DEMITUBE",
                "sections=(0,0.2,0.1)(1,0.1,0.05)", "]"},
               scene);
    // Four blocks give exactly four elements because the cone has no name and so brings no
    // anchors; the fixed indices below depend on that.
    ASSERT_EQ(scene.Getelements().GetCount(), 4);
    auto* carre = dynamic_cast<t_Carre*>(scene.Getelements().get_element(0));
    ASSERT_NE(carre, nullptr);
    EXPECT_EQ(carre->GetpCarre().nbCases, 1);
    EXPECT_EQ(carre->Getfacettes().GetCount(), 2);
    auto* cone = dynamic_cast<t_Cone*>(scene.Getelements().get_element(1));
    ASSERT_NE(cone, nullptr);
    EXPECT_FLOAT_EQ(cone->GetNoeuds().Items(0)[0], 2);
    // The distortion is read and applied, doubling the base node's x from 1 to 2, but it is not
    // written back. A cone read again from its written block has lost it.
    for (const std::string& line : written(*cone))
        EXPECT_EQ(line.find("distorsion"), std::string::npos);
    auto* tube = dynamic_cast<t_Tube*>(scene.Getelements().get_element(2));
    ASSERT_NE(tube, nullptr);
    // The sections are spread over three lines joined by a trailing "/", and the three of them
    // must arrive for the tube to have two cones.
    EXPECT_EQ(tube->GetpTube().sections.GetCount(), 3);
    EXPECT_EQ(tube->Getelements().GetCount(), 2);
    EXPECT_EQ(tube->Getgenre(), "TUBE");
    auto* demi = dynamic_cast<t_Tube*>(scene.Getelements().get_element(3));
    ASSERT_NE(demi, nullptr);
    // No parameter line asks for a half tube: the block's keyword alone sets the flag, and the
    // flag in turn decides the keyword written and the half cones built.
    EXPECT_TRUE(demi->GetpTube().DemiTube);
    EXPECT_EQ(written(*demi).front(), "[DEMITUBE");
    EXPECT_NE(dynamic_cast<t_DemiCone*>(demi->Getelements().get_element(0)), nullptr);
}

TEST(Shapes, NamedConeGetsAnchorsAtItsEnds) {
    t_elt3d_complexe scene;
    TStringList anchors;
    read_lines({"[CONE", "nom=X", "position=(1,0,0)", "code=Symetrique", "description=(2,1,1,1,1,8)", "]"},
               scene, &anchors);
    EXPECT_EQ(test::lines_of(anchors), (Lines{"XBASE", "XEXT", "XBASES", "XEXTS"}));
    // The anchors are the cone's name plus BASE and EXT, and the mirrored ones add a final S. The
    // position puts the base at x = 1 and the length 2 puts the end at z = 2. The mirror negates
    // z, so XEXTS is at z = -2 while XBASES coincides with XBASE.
    const std::vector<std::pair<std::string, t_vect3>> expected{
        {"XBASE", {1, 0, 0}}, {"XEXT", {1, 0, 2}}, {"XBASES", {1, 0, 0}}, {"XEXTS", {1, 0, -2}}};
    for (const auto& [name, point] : expected) {
        t_element3D* anchor = scene.trouve_element(name, false);
        ASSERT_NE(dynamic_cast<t_Ancrage*>(anchor), nullptr) << name;
        t_mat44 frame = mat44_identity();
        // The frame found is that of the anchor expressed in the scene, so transforming the origin
        // by it gives the anchor's place.
        ASSERT_TRUE(scene.trouve_chgt_repere_elem(anchor, mat44_identity(), frame));
        expect_near(mat44_transform_point(frame, {0, 0, 0}), point, name);
    }
}

// The anchors and the mirror a cone block makes are made again from that block at every reading:
// written beside it, they came back twice at the next reading. The frame writes the cone's block
// alone, and read back it holds what the first reading made.
TEST(Shapes, WhatAConeMakesIsWrittenAsTheConeAlone) {
    const Lines block{"[CONE",
                      "nom=X",
                      "visible=1",
                      "couleur=(255,0,0,255)",
                      "position=(1,0,0.5)",
                      "angles=(0,0,0)",
                      "code=Symetrique",
                      "description=(2,1,1,1,1,8)",
                      "]"};
    Lines lines{"{"};
    lines.insert(lines.end(), block.begin(), block.end());
    lines.push_back("}");
    t_elt3d_complexe scene;
    read_lines(lines, scene);
    ASSERT_EQ(scene.Getelements().GetCount(), 1);
    t_element3D& frame = *scene.Getelements().get_element(0);
    // The frame was read with no lines of its own, so its visibility, translation and rotation are
    // written with their default values ahead of the cone's block.
    Lines expected{"{", "visible=1", "translation=(0,0,0)", "rotation=(0,0,0)"};
    expected.insert(expected.end(), block.begin(), block.end());
    expected.push_back("}");
    const Lines first = written(frame);
    EXPECT_EQ(first, expected);

    t_elt3d_complexe again;
    read_lines(first, again);
    ASSERT_EQ(again.Getelements().GetCount(), 1);
    const auto* reread = dynamic_cast<t_elt3d_complexe*>(again.Getelements().get_element(0));
    ASSERT_NE(reread, nullptr);
    Lines names;
    for (int32_t i = 0; i < reread->Getelements().GetCount(); ++i)
        names.push_back(reread->Getelements().get_element(i)->Getidentificateur());
    // One cone block yields six elements: two anchors and the cone, then their mirrored
    // counterparts. The mirrored cone keeps the name X, so a search by name cannot tell the two
    // cones apart.
    EXPECT_EQ(names, (Lines{"XBASE", "XEXT", "X", "XBASES", "XEXTS", "X"}));
    EXPECT_EQ(written(*again.Getelements().get_element(0)), first);
}

TEST(Shapes, CubeMarkerThroughTheInstalledFactory) {
    ElementKindRegistry registry;
    // Clearing the factory first proves that the marker made below comes from the one that
    // register_scene_object_kinds installs. The setter returns the former factory, kept for
    // putting back.
    const CubeMarkerFactory previous = SetCubeMarkerFactory(nullptr);
    register_scene_object_kinds(registry);
    std::unique_ptr<t_element3D> marker = CreateCubeMarker({1, 2, 3}, "PTMAX", true, 0.1f, {255, 0, 51}, "");
    // Restored before the first ASSERT, since a failing ASSERT leaves the test at once and would
    // otherwise leave this factory installed for later tests.
    SetCubeMarkerFactory(previous);
    auto* box = dynamic_cast<t_CUBE*>(marker.get());
    ASSERT_NE(box, nullptr);
    // The marker is asked for by its centre, while a cube is placed by its corner, so half the
    // size is taken off: 1 - 0.1 / 2 = 0.95.
    expect_near(box->GetpCube().posi, {0.95f, 1.95f, 2.95f}, "posi");
    EXPECT_EQ(box->Getidentificateur(), "PTMAX");
    EXPECT_EQ(box->Getgenre(), "PTMAX");
    EXPECT_EQ(box->GetNoeuds().GetCount(), 8);
    ASSERT_EQ(box->GetPointsInt().GetCount(), 1);
    expect_near(mat44_transform_point(box->Getposition(), box->GetPointsInt().Items(0)), {1, 2, 3}, "centre");
    // Colour bytes become fractions of 255, so 51 gives 0.2. Ambient and diffuse share the colour;
    // specular and emission are black and differ in their alpha.
    const t_coul4 colour{1, 0, 0.2f, 1};
    EXPECT_EQ(box->GetCouleurAmbiante(), colour);
    EXPECT_EQ(box->GetCouleurDiffuse(), colour);
    EXPECT_EQ(box->GetCouleurSpeculaire(), (t_coul4{0, 0, 0, 1}));
    EXPECT_EQ(box->GetCouleurEmission(), (t_coul4{0, 0, 0, 0}));

    // A last argument that is not empty becomes the identifier instead of "PTMAX", and the false
    // flag leaves out the centre point.
    auto named = make_cube_marker({0, 0, 0}, "PTMAX", false, 1, {0, 0, 0}, "P1");
    EXPECT_EQ(named->Getidentificateur(), "P1");
    EXPECT_EQ(named->GetPointsInt().GetCount(), 0);
}

TEST(Shapes, NoteTextWritesReadsAndReports) {
    auto p = std::make_unique<t_pEltNote>();
    p->nom = "N<1";
    for (const char* line : {"A", " c ", "a}b"})
        p->texte.Add(line);
    t_EltNote note(std::move(p));
    EXPECT_EQ(note.Getgenre(), "ELTNOTE");
    EXPECT_EQ(note.GetNoeuds().GetCount(), 0);
    const Lines lines = written(note);
    // Each text line is written in braces with its outer blanks trimmed, and a "/" follows where
    // another line comes after. The leading 0 stands on the first line alone.
    EXPECT_EQ(Lines(lines.end() - 4, lines.end()), (Lines{"description=(0,{A})/", "({c})/", "({a}b})", "]"}));

    t_elt3d_complexe scene;
    read_lines(lines, scene);
    auto* read = dynamic_cast<t_EltNote*>(scene.Getelements().get_element(0));
    ASSERT_NE(read, nullptr);
    // The blanks around "c" were lost in writing and do not come back, but the brace inside "a}b"
    // does not end the text early.
    EXPECT_EQ(test::lines_of(read->GetpEltNote().texte), (Lines{"A", "c", "a}b"}));

    t_pEltNote bare;
    bare.DES_InitFromLigneDescription("description=(0,no braces)");
    // A description without braces gives one empty line, not an empty list.
    EXPECT_EQ(test::lines_of(bare.texte), (Lines{""}));
    EXPECT_TRUE(note_description_lines(TStringList()).empty());

    TStringList report;
    note.ExportToReport(report, true);
    // The report uses the note's text in memory, so " c " keeps its blanks here, after the two of
    // indentation. The name is escaped, turning "<" into "&lt;".
    EXPECT_EQ(test::lines_of(report),
              (Lines{"  <b>N&lt;1</b><br />", "  A<br />", "   c <br />", "  a}b<br />"}));
}

} // namespace
} // namespace tv
