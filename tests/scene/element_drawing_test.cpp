/*
 * Checks how scene elements turn into OpenGL, in two ways. The ElementDrawing tests mostly build a
 * small mesh or tree, install a GlRecorder through ScopedGlApi and compare the names, colours,
 * normals and vertices it collected with an expected list, so they need no real context. The
 * ElementRendering tests draw into an OffscreenContext and judge the pixels or the GL state left
 * behind. The last one joins both: it records a draw, replays the recorded calls into the real
 * context and demands the same picture. Helpers shared by the tests build the meshes and reduce
 * the recorded calls to lists that can be compared.
 */
#include "foundation/mat44.h"
#include "foundation/vect_math.h"
#include "platform/offscreen_context.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire_3d.h"
#include "scene/gl_recorder.h"
#include "scene/gl_utilities.h"
#include "support/byte_builder.h"
#include "support/picture_compare.h"
#include "support/source_paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace tv {
namespace {

using test::GlCall;
using test::GlRecorder;

// A mesh of one or more triangles over the given nodes, with one normal (0, 0, 1).
std::unique_ptr<t_3dFilaire> triangle_mesh(std::vector<t_vect3> p_nodes,
                                           std::vector<std::vector<int32_t>> p_rows, int32_t p_numero) {
    // A row is a flat list of (normal index, node index) pairs, three pairs to a triangle: {0, 0,
    // 0, 1, 0, 2} joins nodes 0, 1 and 2, each with normal 0. One row may hold several triangles,
    // and it counts as one facet where colours are looked up.
    auto mesh = std::make_unique<t_3dFilaire>();
    for (const t_vect3& p : p_nodes)
        mesh->Allouer_Noeud(p);
    // This is the first normal allocated, so it has index 0, which the rows passed in refer to.
    mesh->Allouer_Normale({0, 0, 1});
    for (const auto& r : p_rows)
        mesh->Allouer_facette(r);
    // The number is what the tests later find as the argument of glLoadName, so elements of one
    // tree need different numbers to be told apart.
    mesh->Setnumero(p_numero);
    return mesh;
}

std::unique_ptr<t_3dFilaire> one_triangle(int32_t p_numero) {
    return triangle_mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 0, 1, 0, 2}}, p_numero);
}

// The common call for the facet tests. Tests that need polylines, points or textures spell out
// glDessiner3d_Tout themselves, because the flags are positional and differ only by place; the
// last two arguments are the ones the textured test varies.
void draw_all(t_element3D& p_element, bool p_selection, bool p_selectLocked) {
    p_element.glDessiner3d_Tout(mat44_identity(), p_selection, p_selectLocked, t_ensemble_a_dessiner::All(),
                                false, false, true, false, false, true, false, 0);
}

// The recorder keeps every argument as a double, so the names are compared as doubles too. Order
// and repeats are preserved, which lets a test see an element drawn twice.
std::vector<double> loaded_names(const GlRecorder& p_gl) {
    std::vector<double> names;
    for (const GlCall& call : p_gl.Named("glLoadName"))
        names.push_back(call.args[0]);
    return names;
}

// Root (1) > locked composite (2) > mesh (3).
std::unique_ptr<t_elt3d_complexe> locked_tree(bool p_locked) {
    // The tree is built from the inside out: ajouter_element takes over the unique_ptr, so after
    // the move a child is reached only through its parent's Getelements().
    auto inner = std::make_unique<t_elt3d_complexe>();
    inner->Setnumero(2);
    inner->Setlocked(p_locked);
    inner->ajouter_element(one_triangle(3));
    auto root = std::make_unique<t_elt3d_complexe>();
    root->Setnumero(1);
    root->ajouter_element(std::move(inner));
    return root;
}

TEST(ElementDrawing, SelectionNamesThroughLockedComposites) {
    struct Case {
        bool locked;
        bool selection;
        bool selectLocked;
        std::vector<double> names;
        size_t vertices;
    };
    const std::vector<Case> cases{
        {true, true, false, {1}, 0},        // nothing below a locked composite is picked
        {true, true, true, {1, 2}, 3},      // the block is picked under the composite's name
        {true, false, false, {1, 2}, 3},    // drawn for display, still under the block's name
        {false, true, false, {1, 2, 3}, 3}, // unlocked: every element its own name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "locked " << c.locked << " selection " << c.selection
                                        << " selectLocked " << c.selectLocked);
        // Each case gets a new tree and a new recorder, since recorded calls pile up and would
        // spoil the counts of the next case.
        auto root = locked_tree(c.locked);
        // The recorder must be declared before the scope that refers to it: locals are destroyed
        // in reverse order, so the scope ends while the recorder still exists. The same order is
        // used throughout.
        GlRecorder gl;
        ScopedGlApi scope(gl);
        draw_all(*root, c.selection, c.selectLocked);
        EXPECT_EQ(loaded_names(gl), c.names);
        EXPECT_EQ(gl.Count("glVertex3f"), c.vertices);
        // A selection pass needs names and geometry only, so no material may be sent in any of the
        // selection cases, not even in those that draw vertices.
        if (c.selection) {
            EXPECT_EQ(gl.Count("glMaterialfv"), 0u);
        }
    }
}

TEST(ElementDrawing, UnselectableChildIsNotPicked) {
    auto root = locked_tree(false);
    // The flag is set on composite 2, and its mesh 3 disappears with it: only the root's name is
    // loaded, although selectLocked is true and nothing is locked.
    root->Getelements().get_element(0)->SetestSelectionnable(false);
    GlRecorder gl;
    ScopedGlApi scope(gl);
    draw_all(*root, true, true);
    EXPECT_EQ(loaded_names(gl), (std::vector<double>{1}));
}

TEST(ElementDrawing, GroupDrawsDepthOnlySecondPassForMarkedChildren) {
    auto group = std::make_unique<t_elt3d_complexe>();
    // Group drawing splits the work into a colour pass with depth writes off and a depth pass with
    // colour writes off.
    group->SetDessinGroupe(true);
    group->Setnumero(1);
    group->ajouter_element(one_triangle(10));
    auto secondary = one_triangle(20);
    // The value 0 keeps this child out of the second pass. Element 10 keeps its default and is
    // drawn in both.
    secondary->SetDessinGroupeIsElemSecondaire(0);
    group->ajouter_element(std::move(secondary));
    GlRecorder gl;
    ScopedGlApi scope(gl);
    draw_all(*group, false, false);
    std::vector<std::string> sequence;
    // Mask changes and names go into one list because their interleaving is the point: it shows
    // which elements were drawn under which mask. Only the first argument of glColorMask is kept.
    for (const GlCall& call : gl.calls) {
        if (call.name == "glDepthMask" || call.name == "glColorMask")
            sequence.push_back(call.name + std::to_string(int(call.args[0])));
        if (call.name == "glLoadName")
            sequence.push_back(std::to_string(int(call.args[0])));
    }
    // Read in order: the group's own name, depth writes off, both children in colour, depth writes
    // on, colour writes off, child 10 again to fill the depth buffer, colour writes on. Both masks
    // must end switched on, or whatever is drawn next would lose its depth or colour.
    EXPECT_EQ(sequence, (std::vector<std::string>{"1", "glDepthMask0", "10", "20", "glDepthMask1",
                                                  "glColorMask0", "10", "glColorMask1"}));
}

// The ambient colours (RGB) of the material calls, in order.
std::vector<std::vector<double>> ambients(const GlRecorder& p_gl) {
    std::vector<std::vector<double>> result;
    // The arguments are face, parameter name, then the values, so the colour starts at index 2.
    // Alpha is taken along as a fourth value, because the closing material differs from the
    // opening one in nothing else.
    for (const GlCall& call : p_gl.Named("glMaterialfv"))
        if (call.args[1] == GL_AMBIENT)
            result.push_back({call.args[2], call.args[3], call.args[4], call.args[5]});
    return result;
}

std::unique_ptr<t_3dFilaire> two_triangles_element_drawing() {
    auto mesh = triangle_mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}},
                              {{0, 0, 0, 1, 0, 2}, {0, 1, 0, 3, 0, 2}}, 5);
    // The alpha of 0.8 must not show up in the results: with transparency switched off the element
    // is expected with alpha 1, and with 0.5 once halved.
    mesh->SetCouleurAmbiante({0.5f, 0.5f, 0.5f, 0.8f});
    mesh->SetUseTransparency(false);
    return mesh;
}

// Colour lists are tried from finest to coarsest. Colours per node count only if there is one for
// every node, then colours per facet apply if there are some, and otherwise the element's own
// material covers everything.
TEST(ElementDrawing, FacetColourPaths) {
    const std::vector<double> element{0.5, 0.5, 0.5, 1};
    const std::vector<double> element_halved{0.5, 0.5, 0.5, 0.5};
    const std::vector<double> red{1, 0, 0, 1};
    const std::vector<double> blue{0, 0, 1, 1};
    {
        SCOPED_TRACE("plain: the element's material before and (alphas halved) after");
        auto mesh = two_triangles_element_drawing();
        GlRecorder gl;
        ScopedGlApi scope(gl);
        draw_all(*mesh, false, false);
        EXPECT_EQ(ambients(gl), (std::vector<std::vector<double>>{element, element_halved}));
        EXPECT_EQ(gl.Count("glVertex3f"), 6u);
    }
    {
        SCOPED_TRACE("per facet: one material before each row, defaults where the list is short");
        auto mesh = two_triangles_element_drawing();
        // One colour for two rows: row 0 turns red, with byte 255 becoming 1.0, and row 1 falls
        // back to the element's colour. With the materials before and after, that makes four
        // ambient calls.
        mesh->GetListeCoulAmbiantesFacettes().ajouter({255, 0, 0, 255});
        GlRecorder gl;
        ScopedGlApi scope(gl);
        draw_all(*mesh, false, false);
        EXPECT_EQ(ambients(gl), (std::vector<std::vector<double>>{element, red, element, element_halved}));
    }
    {
        SCOPED_TRACE("per node: one material before each corner");
        auto mesh = two_triangles_element_drawing();
        for (int i = 0; i < 4; ++i)
            mesh->GetListeCoulAmbiantesNoeuds().ajouter({0, 0, 255, 255});
        GlRecorder gl;
        ScopedGlApi scope(gl);
        draw_all(*mesh, false, false);
        // One call before the facets, one for each of the 2 x 3 corners and one after them give 8;
        // index 1 is therefore the first corner.
        EXPECT_EQ(ambients(gl).size(), 8u);
        EXPECT_EQ(ambients(gl)[1], blue);
    }
    {
        SCOPED_TRACE("per node one short: per facet when there are facet colours");
        auto mesh = two_triangles_element_drawing();
        // Three colours for four nodes. Node 3 has none, so the whole node list is passed over
        // instead of being mixed with a default, and no blue appears below.
        for (int i = 0; i < 3; ++i)
            mesh->GetListeCoulAmbiantesNoeuds().ajouter({0, 0, 255, 255});
        mesh->GetListeCoulAmbiantesFacettes().ajouter({255, 0, 0, 255});
        mesh->GetListeCoulAmbiantesFacettes().ajouter({255, 0, 0, 255});
        GlRecorder gl;
        ScopedGlApi scope(gl);
        draw_all(*mesh, false, false);
        EXPECT_EQ(ambients(gl), (std::vector<std::vector<double>>{element, red, red, element_halved}));
    }
    {
        SCOPED_TRACE("per node one short and no facet colours: plain");
        auto mesh = two_triangles_element_drawing();
        for (int i = 0; i < 3; ++i)
            mesh->GetListeCoulAmbiantesNoeuds().ajouter({0, 0, 255, 255});
        GlRecorder gl;
        ScopedGlApi scope(gl);
        draw_all(*mesh, false, false);
        // Just the opening and the closing material, as in the plain case: an incomplete node list
        // adds no calls of its own.
        EXPECT_EQ(ambients(gl).size(), 2u);
    }
}

TEST(ElementDrawing, PolylineColourPaths) {
    auto mesh = std::make_unique<t_3dFilaire>();
    mesh->Allouer_Noeud({0, 0, 0});
    mesh->Allouer_Noeud({1, 0, 0});
    const std::vector<int32_t> line{0, 1};
    // The same polyline is added twice while only one colour is given below, so the first is green
    // and the second has to use the default.
    mesh->Allouer_maille(line);
    mesh->Allouer_maille(line);
    mesh->SetUseTransparency(false);
    mesh->SetCouleurSpeculaire({0.1f, 0.2f, 0.3f, 0.4f});
    mesh->GetListeCoulAmbiantesMailles().ajouter({0, 255, 0, 255});
    t_ensemble_a_dessiner withoutEdges = t_ensemble_a_dessiner::All();
    // Whether facet edges are in the element's own set decides where a polyline's specular comes
    // from. Excluded, as here, the element's specular is used; the last part of the test puts them
    // back.
    withoutEdges.Exclude(DrawPart::DFACETTESFILAIRES);
    mesh->Setensemble_a_dessiner(withoutEdges);
    GlRecorder gl;
    ScopedGlApi scope(gl);
    mesh->glDessiner3d_Tout(mat44_identity(), false, false, t_ensemble_a_dessiner::All(), false, false, false,
                            true, false, true, false, 0);
    // Per polyline: the colour as ambient and diffuse, the element's specular, and no plain normal;
    // the second polyline has no colour of its own and takes the element's ambient.
    const auto materials = gl.Named("glMaterialfv");
    // A fixed count guards the indices that follow. Index 5 is the first polyline's ambient call,
    // 6 its specular and 8 its diffuse, so a material call added or moved earlier shifts all of
    // them.
    ASSERT_EQ(materials.size(), 20u);
    EXPECT_EQ(materials[5].args, (std::vector<double>{GL_FRONT_AND_BACK, GL_AMBIENT, 0, 1, 0, 1}));
    // 0.1 has no exact binary form, so this value is compared as a float. The green of 0 and 1 is
    // exact and can be compared as a whole vector.
    EXPECT_FLOAT_EQ(float(materials[6].args[2]), 0.1f);
    EXPECT_EQ(materials[8].args, (std::vector<double>{GL_FRONT_AND_BACK, GL_DIFFUSE, 0, 1, 0, 1}));
    EXPECT_EQ(gl.Count("glNormal3f"), 0u);
    EXPECT_EQ(gl.Count("glBegin"), 2u);

    // With facet edges in the element's own set, specular and diffuse copy the ambient colour.
    GlRecorder copied;
    {
        // The scopes nest: while this one lives the calls go to the second recorder, which keeps
        // them apart from the counts checked above.
        ScopedGlApi inner(copied);
        t_ensemble_a_dessiner own = t_ensemble_a_dessiner::All();
        mesh->Setensemble_a_dessiner(own);
        mesh->glDessiner3d_Mailles(mat44_identity(), false, false, true, nullptr);
    }
    EXPECT_EQ(copied.Named("glMaterialfv")[6].args,
              (std::vector<double>{GL_FRONT_AND_BACK, GL_SPECULAR, 0, 1, 0, 1}));
}

TEST(ElementDrawing, TriangleWithMissingNodeIsLeftOutWhole) {
    // One row with two triangles: nodes 0, 99, 2 and then 2, 1, 0. Node 99 does not exist, so the
    // first triangle must vanish entirely, without a stray vertex that would shift the grouping by
    // three, while the second is still drawn.
    auto mesh = triangle_mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 0, 99, 0, 2, 0, 2, 0, 1, 0, 0}}, 1);
    mesh->SetdessinerCouleurs(false);
    GlRecorder gl;
    ScopedGlApi scope(gl);
    draw_all(*mesh, false, false);
    const auto vertices = gl.Named("glVertex3f");
    ASSERT_EQ(vertices.size(), 3u);
    // Three vertices are left, and they start with node 2 and end with node 0, which proves that
    // they belong to the second triangle.
    EXPECT_EQ(vertices[0].args, (std::vector<double>{0, 1, 0}));
    EXPECT_EQ(vertices[2].args, (std::vector<double>{0, 0, 0}));
}

TEST(ElementDrawing, ShadowVolumeTurnsTrianglesTowardsTheDirection) {
    for (const bool facing : {true, false}) {
        SCOPED_TRACE(facing ? "facing the direction" : "facing away");
        auto mesh = one_triangle(1);
        // The triangle lies in the plane z = 0 with its normal along +z, so the sign of the
        // direction alone decides whether it faces it.
        const t_vect3 direction{0, 0, facing ? 10.0f : -10.0f};
        GlRecorder gl;
        ScopedGlApi scope(gl);
        mesh->glDessiner3d_Shadow(mat44_identity(), direction, {0, 0, 0});
        const auto begins = gl.Named("glBegin");
        ASSERT_EQ(begins.size(), 3u);
        EXPECT_EQ(begins[2].args[0], double(GL_TRIANGLE_STRIP));
        const auto v = gl.Named("glVertex3f");
        // 14 vertices: three for the near cap, three for the far cap and four pairs for the strip
        // around the sides, at indices 6 to 13.
        ASSERT_EQ(v.size(), 14u);
        // Near cap A, B, C: B is (1, 0, 0) when (B - A) x (C - A) = +z agrees with the direction.
        EXPECT_EQ(v[1].args, (facing ? std::vector<double>{1, 0, 0} : std::vector<double>{0, 1, 0}));
        // A vertex of the far cap is the near one moved by the direction: z goes from 0 to 10, or
        // to -10 when facing away.
        EXPECT_EQ(v[4].args[2], direction[2]);
        // The strip closes on A, Af.
        EXPECT_EQ(v[12].args, v[6].args);
        EXPECT_EQ(v[13].args, v[7].args);
        EXPECT_EQ(gl.Count("glLoadName"), 0u);
    }
}

TEST(ElementDrawing, TextureCoordinatesOfTheProjections) {
    t_projectionTexture p;
    // With default settings the result is the middle of the texture, whatever the point. The
    // values in this test are sums of powers of two, so exact comparison works.
    EXPECT_EQ(CoordTextureProjetee(p, {3, -2, 7}), (t_vect2{0.5f, 0.5f}));
    p.projection3DVector = {0, 0, 1};
    p.projection3DRefU = {1, 0, 0};
    p.projection3DRefV = {0, 1, 0};
    p.offsetTexture = {0.25f, 0.5f};
    p.textureRef = 1;
    // The point projects to u = 1 and v = 2. The expected u is not the plain sum 1.25 but 1.75,
    // which equals 1 + (1 - 0.25); v is 2.5.
    EXPECT_EQ(CoordTextureProjetee(p, {1, 2, 0}), (t_vect2{1.75f, 2.5f}));
    p.textureRef = 2;
    p.ratioTexture = 2;
    // Here the offset is simply added and the ratio divides u alone: 1 / 2 + 0.25 = 0.75, and 2 +
    // 0.5 = 2.5.
    EXPECT_EQ(CoordTextureProjetee(p, {1, 2, 0}), (t_vect2{0.75f, 2.5f}));
    p.textureRef = 3;
    p.ratioTexture = 1;
    p.offsetTexture = {0, 0};
    p.sizeBitmap = {2, 4};
    // Offset and ratio are neutral here, so the bitmap size does the scaling: both coordinates
    // come out halved, 0.5 to 0.25 and 1 to 0.5.
    EXPECT_EQ(CoordTextureProjetee(p, {0.5f, 1, 0}), (t_vect2{0.25f, 0.5f}));
}

TEST(ElementDrawing, IsolatedPointsWithoutSizeUseOne) {
    auto mesh = std::make_unique<t_3dFilaire>();
    mesh->Allouer_PointInt({1, 2, 3});
    GlRecorder gl;
    // The context starts at a size other than 1, so the test can tell an explicit size of 1 from a
    // size that was merely inherited.
    gl.point_size = 5;
    ScopedGlApi scope(gl);
    mesh->glDessiner3d_Points(mat44_identity(), false, false, true);
    ASSERT_EQ(gl.Named("glPointSize").size(), 1u);
    EXPECT_EQ(gl.Named("glPointSize")[0].args[0], 1.0);
    EXPECT_EQ(gl.Count("glVertex3f"), 1u);
}

// The corners a recorder saw, as (normal, vertex) pairs in order.
std::vector<std::vector<double>> corners(const GlRecorder& p_gl) {
    std::vector<std::vector<double>> out;
    // Like GL itself, this carries the current normal from vertex to vertex, so a corner without a
    // normal shows the one before it. The zero start value makes a vertex drawn before any normal
    // easy to spot.
    std::vector<double> normal{0, 0, 0};
    for (const GlCall& call : p_gl.calls) {
        if (call.name == "glNormal3f")
            normal = call.args;
        if (call.name == "glVertex3f") {
            out.push_back(normal);
            out.back().insert(out.back().end(), call.args.begin(), call.args.end());
        }
    }
    return out;
}

// Two triangles with a normal each, the second corner of the second without one of its own.
std::unique_ptr<t_3dFilaire> two_normals_mesh() {
    auto mesh = triangle_mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {{0, 0, 0, 1, 0, 2}}, 1);
    mesh->Allouer_Normale({0, 1, 0});
    // The corners are (normal 1, node 1), (no normal, node 3) and (normal 1, node 2). The -1 makes
    // the middle corner keep the normal of the corner before it, which is (0, 1, 0).
    const std::vector<int32_t> row{1, 1, -1, 3, 1, 2};
    mesh->Allouer_facette(row);
    mesh->SetdessinerCouleurs(false);
    return mesh;
}

TEST(ElementDrawing, PlainFacetsDrawFromArraysKeptUntilTheMeshOrFrameChanges) {
    auto mesh = two_normals_mesh();
    const std::vector<std::vector<double>> expected{{0, 0, 1, 0, 0, 0}, {0, 0, 1, 1, 0, 0},
                                                    {0, 0, 1, 0, 1, 0}, {0, 1, 0, 1, 0, 0},
                                                    {0, 1, 0, 1, 1, 0}, {0, 1, 0, 0, 1, 0}};
    GlRecorder gl;
    ScopedGlApi scope(gl);
    draw_all(*mesh, false, false);
    // The recorder counts the array draw and also lists its corners as single normal and vertex
    // calls, which is why corners() works for both ways of drawing.
    EXPECT_EQ(gl.array_draws, 1u);
    EXPECT_EQ(corners(gl), expected);
    // The context keeps the last corner's normal, as after the corners one by one.
    EXPECT_EQ(gl.Named("glNormal3f").back().args, (std::vector<double>{0, 1, 0}));
    // Client arrays left enabled would leak into later draws, so none may remain on.
    EXPECT_TRUE(gl.client_arrays.empty());

    // A node moved through the mesh's list, then the whole mesh in another frame.
    mesh->GetNoeuds().set_element(3, {2, 2, 0});
    // Only the calls are cleared, so that indices start at 0 again; array_draws keeps counting and
    // reaches 3 at the end.
    gl.calls.clear();
    draw_all(*mesh, false, false);
    EXPECT_EQ(corners(gl)[4], (std::vector<double>{0, 1, 0, 2, 2, 0}));
    gl.calls.clear();
    mesh->glDessiner3d_Tout(mat44_translation({0, 0, 5}), false, false, t_ensemble_a_dessiner::All(), false,
                            false, true, false, false, true, false, 0);
    // The vertices arrive already moved by the frame, z from 0 to 5, so kept arrays are valid for
    // one frame only. A translation leaves the normal as it was.
    EXPECT_EQ(corners(gl)[4], (std::vector<double>{0, 1, 0, 2, 2, 5}));
    EXPECT_EQ(gl.array_draws, 3u);
}

TEST(ElementDrawing, FacetsWhoseFirstCornerHasNoNormalAreDrawnOneByOne) {
    // The first corner would take the normal the context holds: no arrays for it.
    auto mesh = triangle_mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{-1, 0, 0, 1, 0, 2}}, 1);
    mesh->SetdessinerCouleurs(false);
    GlRecorder gl;
    ScopedGlApi scope(gl);
    draw_all(*mesh, false, false);
    EXPECT_EQ(gl.array_draws, 0u);
    // Three corners but two normals: for the first corner no normal call is made at all.
    EXPECT_EQ(gl.Count("glNormal3f"), 2u);
    EXPECT_EQ(gl.Count("glVertex3f"), 3u);
}

// ---- through the offscreen context ---------------------------------------------------------

void ortho_unit() {
    // With both matrices at identity, coordinates from -1 to 1 fill the viewport. The mode is left
    // on GL_MODELVIEW, which callers rely on when they rotate afterwards.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

GLuint texture_2x2() {
    // Bottom row: red opaque, green transparent; top row: blue opaque, white transparent.
    const auto bytes = test::ByteBuilder()
                           .bytes({255, 0, 0, 255, 0, 255, 0, 0})
                           .bytes({0, 0, 255, 255, 255, 255, 255, 0})
                           .data();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The default minifying filter expects mipmaps, and with level 0 alone the texture would be
    // incomplete and not be applied. GL_NEAREST also keeps the four texels unblended, so pixels
    // can be compared exactly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    // Nothing stays bound, so a textured draw has to bind the texture itself through idTexture.
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

std::unique_ptr<t_3dFilaire> textured_quad(GLuint p_texture) {
    auto mesh = triangle_mesh({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}},
                              {{0, 0, 0, 1, 0, 2}, {0, 0, 0, 2, 0, 3}}, 1);
    mesh->SetuseLighting(false);
    mesh->Setcouleur({255, 255, 0});
    t_projectionTexture p;
    p.idTexture = static_cast<int32_t>(p_texture);
    p.textureRef = 2;
    p.projection3DVector = {0, 0, 1};
    // Half-length axes and an offset of 0.5 map the quad onto the texture exactly once: x = -1
    // gives u = 0 and x = 1 gives u = 1, and likewise for y and v.
    p.projection3DRefU = {0.5f, 0, 0};
    p.projection3DRefV = {0, 0.5f, 0};
    p.offsetTexture = {0.5f, 0.5f};
    mesh->SetprojectionTexture(p);
    return mesh;
}

std::vector<int> rgb(const RgbaPicture& p_picture, int32_t p_x, int32_t p_y) {
    const uint8_t* p = p_picture.At(p_x, p_y);
    return {p[0], p[1], p[2]};
}

TEST(ElementRendering, TexturedQuadInReplaceAndOverlayModes) {
    // The context comes first, as creating the texture needs a current one.
    OffscreenContext context(16, 16);
    const GLuint texture = texture_2x2();
    auto mesh = textured_quad(texture);
    for (const int32_t mode : {4, 0}) {
        SCOPED_TRACE(testing::Message() << "texture mode " << mode);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ortho_unit();
        mesh->glDessiner3d_Tout(mat44_identity(), false, false, t_ensemble_a_dessiner::All(), false, false,
                                true, false, false, true, true, mode);
        const RgbaPicture picture = context.ReadPixels();
        // Rows from the top: the bottom-left quarter is the first texel.
        EXPECT_EQ(rgb(picture, 3, 12), (std::vector<int>{255, 0, 0}));
        EXPECT_EQ(rgb(picture, 3, 3), (std::vector<int>{0, 0, 255}));
        // A transparent texel: replaced by the texture in mode 4, the material colour in mode 0.
        EXPECT_EQ(rgb(picture, 12, 12),
                  (mode == 4 ? std::vector<int>{0, 255, 0} : std::vector<int>{255, 255, 0}));
        EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), GL_FALSE);
    }
    glDeleteTextures(1, &texture);
}

TEST(ElementRendering, SizesAndLightingComeBackUnchanged) {
    OffscreenContext context(8, 8);
    auto mesh = one_triangle(1);
    mesh->SetPointSize(4);
    mesh->SetLineWidth(3);
    mesh->SetuseLighting(false);
    const std::vector<int32_t> line{0, 1, 2};
    mesh->Allouer_maille(line);
    mesh->Allouer_PointInt({0, 0, 0});
    // Each state is set to something other than what the element uses: lighting on against off,
    // point size 2 against 4, line width 1.5 against 3. A value that is not restored therefore
    // shows up.
    glEnable(GL_LIGHTING);
    glPointSize(2);
    glLineWidth(1.5f);
    mesh->glDessiner3d_Tout(mat44_identity(), false, false, t_ensemble_a_dessiner::All(), true, true, true,
                            true, true, true, false, 0);
    GLfloat size = 0;
    glGetFloatv(GL_POINT_SIZE, &size);
    EXPECT_EQ(size, 2);
    glGetFloatv(GL_LINE_WIDTH, &size);
    EXPECT_EQ(size, 1.5f);
    EXPECT_EQ(glIsEnabled(GL_LIGHTING), GL_TRUE);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// A unit cube with one colour per side.
std::unique_ptr<t_3dFilaire> coloured_cube() {
    auto cube = std::make_unique<t_3dFilaire>();
    // The bits of the index are the coordinates: bit 0 is x, bit 1 is y and bit 2 is z, so node 5
    // is (1, 0, 1).
    for (int i = 0; i < 8; ++i)
        cube->Allouer_Noeud({float(i & 1), float((i >> 1) & 1), float((i >> 2) & 1)});
    struct Side {
        t_vect3 normal;
        std::array<int32_t, 4> corners; // counter-clockwise seen from outside
        t_coul4Byte colour;
    };
    const std::array<Side, 6> sides{{
        {{-1, 0, 0}, {0, 4, 6, 2}, {200, 40, 40, 255}},
        {{1, 0, 0}, {1, 3, 7, 5}, {40, 200, 40, 255}},
        {{0, -1, 0}, {0, 1, 5, 4}, {40, 40, 200, 255}},
        {{0, 1, 0}, {2, 6, 7, 3}, {200, 200, 40, 255}},
        {{0, 0, -1}, {0, 2, 3, 1}, {40, 200, 200, 255}},
        {{0, 0, 1}, {4, 5, 7, 6}, {200, 40, 200, 255}},
    }};
    for (const Side& s : sides) {
        const int32_t n = cube->Allouer_Normale(s.normal);
        const auto& c = s.corners;
        // The square is split along the diagonal c[0] to c[2]. Both triangles go into one row, so
        // the single colour added below covers the whole side and colours and rows stay in step.
        const std::vector<int32_t> row{n, c[0], n, c[1], n, c[2], n, c[0], n, c[2], n, c[3]};
        cube->Allouer_facette(row);
        cube->GetListeCoulAmbiantesFacettes().ajouter(s.colour);
    }
    cube->SetUseTransparency(false);
    return cube;
}

TEST(ElementRendering, SceneMatchesReferencePicture) {
    OffscreenContext context(160, 120);
    const int32_t font = gl_build_font_lists(14);
    ASSERT_GT(font, 0);

    auto frame = std::make_unique<t_repere_cplx>();
    auto cube = coloured_cube();
    cube->Setposition(mat44_from_angles_translation({0.5f, 0.6f, 0}, {-0.5f, -0.5f, -0.5f}, true));
    frame->ajouter_element(std::move(cube));
    auto line = std::make_unique<t_3dFilaire>();
    for (const t_vect3& p : std::vector<t_vect3>{{-1.8f, -1.2f, 0}, {-1.2f, -0.6f, 0}, {-1.6f, 0.2f, 0}})
        line->Allouer_Noeud(p);
    const std::vector<int32_t> polyline{0, 1, 2};
    line->Allouer_maille(polyline);
    line->Allouer_PointInt({1.5f, -1.0f, 0});
    line->Allouer_PointInt({1.7f, -0.8f, 0});
    line->SetPointSize(5);
    line->SetLineWidth(2);
    line->Setcouleur({255, 255, 255});
    line->SetuseLighting(false);
    frame->ajouter_element(std::move(line));

    glClearColor(0.1f, 0.1f, 0.15f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The view is 4 by 3 units on 160 by 120 pixels, 40 pixels to a unit both ways, so shapes are
    // not stretched.
    glOrtho(-2, 2, -1.5, 1.5, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    const GLfloat light[4] = {0.3f, 0.5f, 1, 0};
    // GL transforms a light position by the modelview matrix of the moment, so it is set while
    // that is the identity. The last component, 0, makes it a direction.
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    frame->glDessiner3d_Tout(mat44_identity(), false, false, t_ensemble_a_dessiner::All(), false, false, true,
                             true, true, true, false, 0);
    // glColor3f sets the visible colour only while lighting is off, which the text below needs.
    glDisable(GL_LIGHTING);
    glPushMatrix();
    glTranslatef(1.2f, 0.4f, 0);
    glScalef(0.5f, 0.5f, 0.5f);
    gl_draw_axis_arrows();
    glPopMatrix();
    // The colour must come before glRasterPos3f, because GL stores the current colour with the
    // raster position and bitmap text uses that one.
    glColor3f(1, 1, 1);
    glRasterPos3f(-1.9f, 1.2f, 0);
    gl_draw_text("Cube 1", font);
    gl_delete_font_lists(font);

    EXPECT_TRUE(test::matches_reference(
        context.ReadPixels(), std::string(TV_SCENE_TEST_DATA) + "/scene_picture.png", "scene_picture", 8));
}

// A lit wavy sheet of smooth triangles, drawn by the mesh and by the same calls one by one.
TEST(ElementRendering, ArrayDrawnFacetsMatchTheCornersDrawnOneByOne) {
    OffscreenContext context(96, 96);
    auto mesh = std::make_unique<t_3dFilaire>();
    const int n = 24;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) {
            const float x = -0.9f + 1.8f * float(j) / n;
            const float y = -0.9f + 1.8f * float(i) / n;
            mesh->Allouer_Noeud({x, y, 0.2f * std::sin(6 * x) * std::cos(5 * y)});
            // The height is z = 0.2 sin(6x) cos(5y), and the normal is (-dz/dx, -dz/dy, 1): the
            // factors 1.2 and 1.0 are 0.2 times 6 and 0.2 times 5.
            t_vect3 normal{-1.2f * std::cos(6 * x) * std::cos(5 * y),
                           1.0f * std::sin(6 * x) * std::sin(5 * y), 1};
            vect3_normalize(normal);
            mesh->Allouer_Normale(normal);
        }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // Nodes run along rows of n + 1 = 25, and b is the node one row above a. For i = 1, j
            // = 2, a is 27 and b is 52, giving triangles 27, 28, 53 and 27, 53, 52. Normals were
            // added in step with nodes, so one index serves for both.
            const int32_t a = i * (n + 1) + j;
            const int32_t b = a + n + 1;
            for (const std::vector<int32_t>& row : {std::vector<int32_t>{a, a, a + 1, a + 1, b + 1, b + 1},
                                                    std::vector<int32_t>{a, a, b + 1, b + 1, b, b}})
                mesh->Allouer_facette(row);
        }
    mesh->SetCouleurAmbiante({0.3f, 0.2f, 0.1f, 1});
    mesh->SetCouleurDiffuse({0.7f, 0.5f, 0.2f, 1});
    mesh->SetCouleurSpeculaire({0.4f, 0.4f, 0.4f, 1});
    mesh->SetUseTransparency(false);
    // Both pictures go through the same clearing, light and rotation, so the way the facets are
    // submitted is the only thing that can make them differ.
    auto scene = [&](const std::function<void()>& p_draw) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        // The light is placed in the frame of the moment: the identity each time.
        ortho_unit();
        const GLfloat light[4] = {0.3f, 0.5f, 1, 0};
        glLightfv(GL_LIGHT0, GL_POSITION, light);
        glRotatef(-30, 1, 0, 0);
        p_draw();
        return context.ReadPixels();
    };
    const RgbaPicture arrays = scene([&] {
        mesh->glDessiner3d_Tout(mat44_identity(), false, false, t_ensemble_a_dessiner::All(), false, false,
                                true, false, false, true, false, 0);
    });
    // The same material calls, then the corners one by one.
    GlRecorder recorded;
    {
        ScopedGlApi scope(recorded);
        mesh->glDessiner3d_Tout(mat44_identity(), false, false, t_ensemble_a_dessiner::All(), false, false,
                                true, false, false, true, false, 0);
    }
    // Without this check the comparison could pass for the wrong reason: had the mesh drawn corner
    // by corner, both pictures would come from the same path.
    ASSERT_EQ(recorded.array_draws, 1u);
    const RgbaPicture oneByOne = scene([&] {
        // Only calls that affect colour and shape are replayed; other recorded calls are passed
        // over. Going from float to double and back loses nothing, so the replay sends the
        // original values.
        for (const GlCall& call : recorded.calls) {
            const auto& v = call.args;
            if (call.name == "glBegin")
                glBegin(GLenum(v[0]));
            else if (call.name == "glEnd")
                glEnd();
            else if (call.name == "glNormal3f")
                glNormal3f(float(v[0]), float(v[1]), float(v[2]));
            else if (call.name == "glVertex3f")
                glVertex3f(float(v[0]), float(v[1]), float(v[2]));
            else if (call.name == "glColor3f")
                glColor3f(float(v[0]), float(v[1]), float(v[2]));
            else if (call.name == "glMaterialfv") {
                // glMaterialfv may have been recorded with a single value, as for the shininess,
                // so the missing places are filled with 0 to make a full array of four.
                const GLfloat values[4] = {float(v[2]), v.size() > 3 ? float(v[3]) : 0,
                                           v.size() > 4 ? float(v[4]) : 0, v.size() > 5 ? float(v[5]) : 0};
                glMaterialfv(GLenum(v[0]), GLenum(v[1]), values);
            }
        }
    });
    // Pixel for pixel the same picture, and a picture of the sheet, not of nothing.
    EXPECT_TRUE(arrays == oneByOne);
    // The background is cleared to black, so a red value other than 0 marks a pixel of the sheet.
    // More than 1000 of the 9216 pixels must be lit, which rules out two equally empty pictures.
    size_t lit = 0;
    for (int32_t y = 0; y < arrays.height; ++y)
        for (int32_t x = 0; x < arrays.width; ++x)
            lit += arrays.At(x, y)[0] != 0 ? 1 : 0;
    EXPECT_GT(lit, 1000u);
}

} // namespace
} // namespace tv
