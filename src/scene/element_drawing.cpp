// How meshes and composites draw themselves with fixed-function OpenGL 1.x. Every call goes
// through gl_api(), so that the same code draws into the view's context, the offscreen context
// of batch rendering, or a test's recorder.
#include "foundation/colours.h"
#include "foundation/mat44.h"
#include "foundation/planar_mapping.h"
#include "foundation/vect_math.h"
#include "scene/element3d.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire_3d.h"
#include "scene/gl_api.h"
#include "scene/gl_utilities.h"
#include "scene/mesh_draw_arrays.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace tv {

// ---- the base: elements without a geometry draw nothing ------------------------------------

void t_element3D::glDessiner3d_Mailles(const t_mat44&, bool, bool, bool, const t_arrayOfVect3*) {}
// The empty bodies let a composite call any drawing method on a child without first testing what
// kind of element it is. They touch no OpenGL state.
void t_element3D::glDessiner3d_Facettes(const t_mat44&, bool, bool, bool, bool, int32_t,
                                        const t_arrayOfVect3*) {}
void t_element3D::glDessiner3d_FacettesFilaire(const t_mat44&, bool, bool, bool, const t_arrayOfVect3*) {}
void t_element3D::glDessiner3d_Points(const t_mat44&, bool, bool, bool) {}
void t_element3D::glDessiner3d_Normales(const t_mat44&, bool, bool, bool) {}
void t_element3D::glDessiner3d_Shadow(const t_mat44&, t_vect3, t_vect3) {}
void t_element3D::glDessiner3d_IndicesElems(const t_mat44&, bool, bool, bool, bool, bool, int32_t) {}
void t_element3D::glDessiner3d_Tout(const t_mat44&, bool, bool, t_ensemble_a_dessiner, bool, bool, bool, bool,
                                    bool, bool, bool, int32_t) {}

namespace {

// The highest exponent fixed-function OpenGL accepts for GL_SHININESS, which gives the tightest
// highlight. It is a named constant because Materialfv takes its value by address.
constexpr GLfloat kShininess = 128;

// Whether two frames hold the same bits: any change, even of a zero's sign, makes the nodes again.
bool same_frame(const t_mat44& a, const t_mat44& b) {
    // Comparing bits also makes a frame that holds a NaN equal to its own copy. With a float
    // comparison such a frame would differ from itself and the nodes would be transformed again at
    // every draw.
    for (size_t i = 0; i < 4; ++i)
        for (size_t j = 0; j < 4; ++j)
            if (std::bit_cast<uint32_t>(a[i][j]) != std::bit_cast<uint32_t>(b[i][j]))
                return false;
    return true;
}

// Passed by value to the functions that alter it before sending, so forcing the alphas to 1 there
// leaves the caller's material as it was.
struct Material {
    t_coul4 ambient;
    t_coul4 specular;
    t_coul4 diffuse;
    t_coul4 emission;
};

// Goes from four bytes to four floats through the packed form, in the order red, green, blue,
// alpha.
t_coul4 to_coul4(t_coul4Byte p_colour) {
    return rgba_to_coul4(make_rgba(p_colour[0], p_colour[1], p_colour[2], p_colour[3]));
}

// The colour of an item from a list that may be absent or too short.
bool list_colour(const t_liste_coul4Byte* p_list, int32_t p_index, t_coul4& pv_colour) {
    // On failure the output keeps what it held. Callers rely on this: they put the default colour
    // in first and ignore the result.
    if (p_list == nullptr || p_index < 0 || p_index >= p_list->GetCount())
        return false;
    pv_colour = to_coul4(p_list->Items(p_index));
    return true;
}

// An absent list counts as zero, so comparing this count with a node count is also true for a mesh
// that has neither nodes nor list. Callers for whom that matters must test for zero themselves.
int32_t list_count(const t_liste_coul4Byte* p_list) {
    return p_list == nullptr ? 0 : p_list->GetCount();
}

// The five material calls, in the order the fixed pipeline's users expect.
void send_material(GlApi& p_gl, const Material& p_material) {
    // Both sides get the same material, so a facet seen from behind keeps its colours. These calls
    // are among the few that OpenGL allows between Begin and End, which is what lets callers
    // change the material from one vertex to the next.
    p_gl.Materialfv(GL_FRONT_AND_BACK, GL_AMBIENT, p_material.ambient.data());
    p_gl.Materialfv(GL_FRONT_AND_BACK, GL_SPECULAR, p_material.specular.data());
    p_gl.Materialfv(GL_FRONT_AND_BACK, GL_SHININESS, &kShininess);
    p_gl.Materialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, p_material.diffuse.data());
    p_gl.Materialfv(GL_FRONT_AND_BACK, GL_EMISSION, p_material.emission.data());
}

void opaque(Material& pv_material) {
    pv_material.ambient[3] = pv_material.specular[3] = pv_material.diffuse[3] = pv_material.emission[3] = 1;
}

// An item's material: alphas 1 without transparency, the ambient colour as current colour.
void apply_item_material(GlApi& p_gl, Material p_material, bool p_transparency) {
    // The parameter is a copy, so the change of alpha stays local to this call.
    if (!p_transparency)
        opaque(p_material);
    // With lighting off, the current colour is what shows and the material has no effect, so both
    // are set. Color3f also sets the current alpha to 1; the material's own alphas count in lit
    // drawing.
    p_gl.Color3f(p_material.ambient[0], p_material.ambient[1], p_material.ambient[2]);
    send_material(p_gl, p_material);
}

// The four per-item colour lists of one kind of item (facets, nodes or isolated points).
struct ItemColours {
    // The pointers are borrowed from the mesh, may be null, and must not outlive the drawing call
    // that gathered them.
    const t_liste_coul4Byte* ambient;
    const t_liste_coul4Byte* specular;
    const t_liste_coul4Byte* diffuse;
    const t_liste_coul4Byte* emission;
};

// An item's material from its lists, the defaults where they fall short. The diffuse colour
// defaults to the item's ambient colour, or to the element's with p_diffuseFromDefault.
Material item_material(const ItemColours& p_lists, int32_t p_index, t_coul4 p_defaultAmbient,
                       t_coul4 p_defaultSpecular, bool p_diffuseFromDefault) {
    // The emission starts as black with alpha 0, and stays so when its list has nothing for this
    // item. The alpha becomes 1 later if the mesh has no transparency.
    Material m{p_defaultAmbient, p_defaultSpecular, p_defaultAmbient, {0, 0, 0, 0}};
    list_colour(p_lists.ambient, p_index, m.ambient);
    // This must come after the ambient lookup and before the diffuse one. A facet listed as red in
    // the ambient list and absent from the diffuse list then gets a red diffuse colour, while a
    // listed diffuse colour still wins. With p_diffuseFromDefault the diffuse colour stays the
    // element's ambient colour.
    if (!p_diffuseFromDefault)
        m.diffuse = m.ambient;
    list_colour(p_lists.specular, p_index, m.specular);
    list_colour(p_lists.diffuse, p_index, m.diffuse);
    list_colour(p_lists.emission, p_index, m.emission);
    return m;
}

bool valid_index(int32_t p_index, size_t p_count) {
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // number. Negative indices are therefore treated like any other missing item.
    return p_index >= 0 && static_cast<size_t>(p_index) < p_count;
}

// Saves and sets the point size and line width of a mesh, and puts them back at the end.
class SizeScope {
public:
    // A negative size means that the mesh has none of its own. The two cases differ: a negative
    // point size sets 1 and is not undone at the end, while a negative line width leaves the
    // context's width alone. An object of this class must be made before Begin and destroyed after
    // End, because neither the queries nor the size calls are allowed in between.
    SizeScope(GlApi& p_gl, float p_pointSize, float p_lineWidth) : f_gl(p_gl) {
        if (p_pointSize >= 0) {
            f_gl.GetFloatv(GL_POINT_SIZE, &f_pointSize);
            f_restorePoint = true;
            f_gl.PointSize(p_pointSize);
        } else {
            f_gl.PointSize(1);
        }
        if (p_lineWidth >= 0) {
            f_gl.GetFloatv(GL_LINE_WIDTH, &f_lineWidth);
            f_restoreLine = true;
            f_gl.LineWidth(p_lineWidth);
        }
    }
    SizeScope(const SizeScope&) = delete;
    SizeScope& operator=(const SizeScope&) = delete;
    // Puts back just what was read from the context, so a size that was never saved is not
    // overwritten with the member's initial 1.
    ~SizeScope() {
        if (f_restoreLine)
            f_gl.LineWidth(f_lineWidth);
        if (f_restorePoint)
            f_gl.PointSize(f_pointSize);
    }

private:
    GlApi& f_gl;
    GLfloat f_pointSize = 1;
    GLfloat f_lineWidth = 1;
    // These flags, not the saved values, tell whether there is something to restore.
    bool f_restorePoint = false;
    bool f_restoreLine = false;
};

// Switches lighting off for an unlit mesh when it was on, and back on at the end.
class LightingScope {
public:
    // A lit mesh leaves the context's lighting as it finds it, so this does not switch lighting
    // on. The query keeps the destructor from enabling lighting in a context where it was already
    // off.
    LightingScope(GlApi& p_gl, bool p_useLighting) : f_gl(p_gl) {
        if (p_useLighting)
            return;
        GLboolean on = GL_FALSE;
        f_gl.GetBooleanv(GL_LIGHTING, &on);
        if (on) {
            f_gl.Disable(GL_LIGHTING);
            f_switchedOff = true;
        }
    }
    LightingScope(const LightingScope&) = delete;
    LightingScope& operator=(const LightingScope&) = delete;
    ~LightingScope() {
        if (f_switchedOff)
            f_gl.Enable(GL_LIGHTING);
    }

private:
    GlApi& f_gl;
    bool f_switchedOff = false;
};

// The mode stays in the texture environment after the draw; the caller switches texturing off but
// does not put the environment back. Each textured draw must therefore set its own mode first.
void set_texture_environment(GlApi& p_gl, int32_t p_mode) {
    switch (p_mode) {
    case 0: // the texture laid over the material colour by its alpha
        // Interpolation computes source 0 times source 2 plus source 1 times one minus source 2.
        // With a texture value of 0.8, a texture alpha of 0.25 and a lit material colour of 0.4,
        // the result is 0.8 * 0.25 + 0.4 * 0.75 = 0.5. The sources of the alpha sum are not set
        // here, so those already in the context apply.
        p_gl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        p_gl.TexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_INTERPOLATE);
        p_gl.TexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_TEXTURE);
        p_gl.TexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
        p_gl.TexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_PRIMARY_COLOR);
        p_gl.TexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
        p_gl.TexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_RGB, GL_TEXTURE);
        p_gl.TexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB, GL_SRC_ALPHA);
        p_gl.TexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_ADD);
        break;
    case 1:
        p_gl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_BLEND);
        break;
    case 2:
        p_gl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD);
        break;
    case 3:
        p_gl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        break;
    case 4:
        p_gl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        break;
    // An unknown mode keeps the environment of the last textured draw.
    default:
        break;
    }
}

void vertex(GlApi& p_gl, t_vect3 p_point) {
    p_gl.Vertex3f(p_point[0], p_point[1], p_point[2]);
}

// The result has one point per source point in the same order, so the node indices of facets and
// polylines serve for both lists.
t_arrayOfVect3 transformed(const t_liste_vect3& p_points, const t_mat44& p_repere) {
    t_arrayOfVect3 result;
    result.reserve(static_cast<size_t>(p_points.GetCount()));
    for (int32_t i = 0; i < p_points.GetCount(); ++i)
        result.push_back(mat44_transform_point(p_repere, p_points.Items(i)));
    return result;
}

// Loads the selection name when no locked composite lies above, and moves the drawing by the
// exploded-view vector until it ends.
class MeshDrawScope {
public:
    // Under a locked composite the name already loaded stays current, so a hit on this mesh is
    // reported under that name. The translation is multiplied into the current matrix, so it moves
    // the vertices after the element's frame has been applied to them on the CPU. Like the other
    // scopes, this one must enclose whole Begin and End pairs.
    MeshDrawScope(GlApi& p_gl, const t_element3D& p_element, bool p_parentUnlocked) : f_gl(p_gl) {
        if (p_parentUnlocked)
            f_gl.LoadName(static_cast<GLuint>(p_element.Getnumero()));
        const t_vect3 v = p_element.Getvecteur_eclatement();
        f_gl.PushMatrix();
        f_gl.Translatef(v[0], v[1], v[2]);
    }
    MeshDrawScope(const MeshDrawScope&) = delete;
    MeshDrawScope& operator=(const MeshDrawScope&) = delete;
    // Balances the push on every way out of the drawing method, including early returns. A missed
    // pop would shift what is drawn next and in time overflow the matrix stack.
    ~MeshDrawScope() { f_gl.PopMatrix(); }

private:
    GlApi& f_gl;
};

} // namespace

// Callers pass the node in the mesh's own coordinates, not the placed one, so the texture stays
// fixed to the mesh when the mesh moves. Mode 3 maps the first two coordinates through a
// four-point quadrilateral; the other modes project the node on a plane. Both ways end in the
// offsets of the last switch. The scale and bitmap sizes used as divisors must not be zero.
t_vect2 CoordTextureProjetee(const t_projectionTexture& p_projection, t_vect3 p_noeud) {
    const t_projectionTexture& p = p_projection;
    float u = 0;
    float v = 0;
    if (p.textureRef == 3) {
        const t_vect2 mapped = vect2_bilinear_map(
            {p_noeud[0], p_noeud[1]}, p.ProjectiveDef_SrcRef, p.ProjectiveDef_SrcSize, p.ProjectiveDef_DstPt0,
            p.ProjectiveDef_DstPt1, p.ProjectiveDef_DstPt2, p.ProjectiveDef_DstPt3);
        u = mapped[0];
        v = mapped[1];
        // The sign of the offset chooses which bitmap size both coordinates are divided by. With
        // sizes 200 and 100 and a ratio of 2, the mapped point (100, 50) gives 100 / 100 / 2 = 0.5
        // and 50 / 100 = 0.5 here, and 100 / 200 = 0.5 and 50 / 200 * 2 = 0.5 in the other branch.
        // The branches agree when the ratio is the first size divided by the second.
        if (p.offsetTexture[0] > 0) {
            u = u / p.sizeBitmap[1] / p.ratioTexture;
            v = v / p.sizeBitmap[1];
        } else {
            u = u / p.sizeBitmap[0];
            v = v / p.sizeBitmap[0] * p.ratioTexture;
        }
    } else {
        const t_vect3 projection =
            vect3_project_on_plane(p.projection3DCenter, p.projection3DVector, p_noeud);
        // The difference runs from the projected point to the centre, so the coordinates grow
        // against the reference axes. With the centre at the origin, the U axis along x, a
        // position of 1 and a scale of 2, a point at x = 3 gives (-3 - 1) / 2 = -2.
        const t_vect3 d = vect3_sub(p.projection3DCenter, projection);
        u = (vect3_dot(d, p.projection3DRefU) - p.texturePos[0]) / p.textureScale;
        v = (vect3_dot(d, p.projection3DRefV) - p.texturePos[1]) / p.textureScale;
        // The angle is in radians. The turn is made after scaling and before the ratio correction,
        // because turning coordinates already stretched differently in U and V would shear the
        // picture. A quarter turn takes (1, 0) to (0, 1).
        const float c = std::cos(p.textureRotation);
        const float s = std::sin(p.textureRotation);
        const float turnedU = u * c - v * s;
        const float turnedV = u * s + v * c;
        u = turnedU;
        v = turnedV;
        // One coordinate is corrected, whichever way the ratio lies: a ratio of 2 halves u, and a
        // ratio of 0.5 halves v.
        if (p.ratioTexture > 1)
            u /= p.ratioTexture;
        else
            v *= p.ratioTexture;
    }
    // Mode 0 puts the projection's origin at the middle of the texture. In mode 1 the U offset
    // counts from the far edge: with u = 0 and an offset of 0.25 it gives 0.75, where modes 2 and
    // 3 give 0.25. Other modes add no offset.
    switch (p.textureRef) {
    case 0:
        return {u + 0.5f, v + 0.5f};
    case 1:
        return {u + 1 - p.offsetTexture[0], v + p.offsetTexture[1]};
    case 2:
    case 3:
        return {u + p.offsetTexture[0], v + p.offsetTexture[1]};
    default:
        return {u, v};
    }
}

// ---- meshes --------------------------------------------------------------------------------

void t_3dFilaire::AppliquerMatiereElement(bool p_diviserAlpha, bool p_copierAmbiante) {
    // With the mesh's colours off nothing is sent, so the mesh takes the colour and material that
    // the caller left in the context.
    if (!f_dessinerCouleurs)
        return;
    Material m{f_couleurAmbiante, f_couleurSpeculaire, f_couleurDiffuse, f_couleurEmission};
    if (!f_useTransparency)
        opaque(m);
    // The halving comes after the alphas were forced to 1, so an opaque mesh gets 0.5 here and a
    // transparent one with alpha 0.6 gets 0.3.
    if (p_diviserAlpha) {
        m.ambient[3] /= 2;
        m.specular[3] /= 2;
        m.diffuse[3] /= 2;
        m.emission[3] /= 2;
    }
    // Done last, so the copies carry the ambient alpha as already forced or halved. The emission
    // keeps its own colour.
    if (p_copierAmbiante)
        m.specular = m.diffuse = m.ambient;
    GlApi& gl = gl_api();
    // The current colour comes from the mesh's byte colour and not from its ambient colour, unlike
    // the per-item materials.
    gl.Color3f(f_couleur.R / 255.0f, f_couleur.G / 255.0f, f_couleur.B / 255.0f);
    send_material(gl, m);
}

// Gives the nodes placed by p_repere, transforming them again only when the frame or the mesh
// version has changed. The result refers to storage inside the mesh and changes with the next call
// for another frame, so it must not be kept beyond the current draw. One frame is remembered:
// drawing the mesh in two frames by turns transforms the nodes each time.
const t_arrayOfVect3& t_3dFilaire::NoeudsDansRepere(const t_mat44& p_repere) {
    // Comes first, so that the nodes and the version read below are those of the mesh it leaves
    // behind.
    EnsureMesh();
    if (!f_drawArrays)
        f_drawArrays = std::make_unique<MeshDrawArrays>();
    MeshDrawArrays& a = *f_drawArrays;
    // The version is the sole sign of a change in the mesh's data. Code that edits nodes, normals
    // or facets must see that it changes, or the old arrays go on being drawn.
    if (!a.nodesOk || a.version != f_version || !same_frame(a.frame, p_repere)) {
        a.nodes = transformed(f_Noeuds, p_repere);
        a.frame = p_repere;
        a.version = f_version;
        a.nodesOk = true;
        // The facet arrays hold copies of these nodes and normals turned by the same frame, so
        // they are out of date as soon as the nodes are.
        a.facetsOk = false;
    }
    return a.nodes;
}

// Draws the facets with one indexed call and returns true, or returns false having drawn nothing,
// so that the caller can send the corners one by one. The arrays are built on first need and kept
// until the nodes are made again.
bool t_3dFilaire::DessinerFacettesParTableaux(const t_mat44& p_repere) {
    NoeudsDansRepere(p_repere);
    MeshDrawArrays& a = *f_drawArrays;
    if (!a.facetsOk) {
        a.positions.clear();
        a.normals.clear();
        a.indices.clear();
        a.facetsUsable = true;
        // Normals are directions: the frame turns them but must not shift them. They are not
        // brought back to length 1, so a scale in the frame changes their length too.
        const t_mat44 turn = mat44_without_translation(p_repere);
        const size_t nodeCount = a.nodes.size();
        const size_t normalCount = static_cast<size_t>(f_Normales.GetCount());
        // The array vertex of each pair (normal, node): the first met per node directly, others
        // by a search.
        std::vector<int32_t> firstOfNode(nodeCount, -1);
        std::vector<int32_t> normalOfVertex;
        std::unordered_map<uint64_t, GLuint> others;
        // Kept across triangles and rows, because a corner without a valid normal takes the last
        // one given, as it does when corners are sent one by one. If no valid normal has come yet,
        // that corner would use whatever normal the context holds, which an array cannot express.
        int32_t current = -1;
        for (int32_t r = 0; r < f_facettes.GetCount() && a.facetsUsable; ++r) {
            const t_liste_entiers& row = *f_facettes.Items(r);
            // A row holds six integers per triangle: normal and node for each of three corners. A
            // row of 14 entries gives the triangles at 0 and 6, and the last two entries are
            // ignored.
            for (int32_t t = 0; t + 5 < row.GetCount(); t += 6) {
                // The triangle is dropped before its normals are read, so they do not become the
                // current normal. The loop that sends corners one by one skips in the same place,
                // which keeps both ways of drawing alike.
                if (!valid_index(row.Items(t + 1), nodeCount) || !valid_index(row.Items(t + 3), nodeCount) ||
                    !valid_index(row.Items(t + 5), nodeCount))
                    continue;
                for (int32_t k = t; k < t + 6; k += 2) {
                    if (valid_index(row.Items(k), normalCount))
                        current = row.Items(k);
                    if (current < 0) {
                        a.facetsUsable = false;
                        break;
                    }
                    const int32_t node = row.Items(k + 1);
                    int32_t& first = firstOfNode[static_cast<size_t>(node)];
                    GLuint vertex = 0;
                    // Example: node 7 with normal 2 becomes vertex 0 and is remembered as the
                    // node's first. Node 7 with normal 3 does not match it, so it gets a new
                    // vertex, entered in the map. Later corners with either pair reuse those
                    // vertices. A mesh with smooth normals has few second pairs and seldom needs
                    // the map.
                    if (first >= 0 && normalOfVertex[static_cast<size_t>(first)] == current) {
                        vertex = static_cast<GLuint>(first);
                    } else {
                        // Both numbers are non-negative here and fit in 32 bits, so two different
                        // pairs cannot share a key.
                        const uint64_t key =
                            (static_cast<uint64_t>(current) << 32) | static_cast<uint32_t>(node);
                        // A node met for the first time cannot be in the map, so the search is
                        // spared.
                        const auto found = first >= 0 ? others.find(key) : others.end();
                        if (found != others.end()) {
                            vertex = found->second;
                        } else {
                            vertex = static_cast<GLuint>(a.positions.size());
                            a.positions.push_back(a.nodes[static_cast<size_t>(node)]);
                            a.normals.push_back(mat44_transform_point(turn, f_Normales.Items(current)));
                            normalOfVertex.push_back(current);
                            if (first < 0)
                                first = static_cast<int32_t>(vertex);
                            else
                                others.emplace(key, vertex);
                        }
                    }
                    a.indices.push_back(vertex);
                }
                if (!a.facetsUsable)
                    break;
            }
        }
        // Kept for the Normal3f call after the draw. It has no value when no corner was read, but
        // then there are no indices either and it is not used.
        if (current >= 0)
            a.lastNormal = mat44_transform_point(turn, f_Normales.Items(current));
        // Set even when the arrays turned out unusable, so that the failure is remembered and the
        // facets are not scanned again at every draw.
        a.facetsOk = true;
    }
    if (!a.facetsUsable)
        return false;
    GlApi& gl = gl_api();
    // With no whole triangle to draw this still returns true, since the slower way would draw
    // nothing either.
    if (!a.indices.empty()) {
        // Saves the array pointers and enable flags. The pointers set below lead into vectors that
        // are refilled when the mesh or frame changes, so they must not stay in the context after
        // this draw.
        gl.PushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
        gl.EnableClientState(GL_VERTEX_ARRAY);
        gl.EnableClientState(GL_NORMAL_ARRAY);
        // A stride of 0 means tightly packed, so the points must be three floats without padding.
        // The pointer is a client memory address, which holds only while no buffer object is bound
        // to the array target.
        gl.VertexPointer(3, GL_FLOAT, 0, a.positions.data());
        gl.NormalPointer(GL_FLOAT, 0, a.normals.data());
        gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(a.indices.size()), GL_UNSIGNED_INT,
                        a.indices.data());
        gl.PopClientAttrib();
        // The context's normal after an array draw is not defined: it takes the last corner's, as
        // after the same corners drawn one by one.
        gl.Normal3f(a.lastNormal[0], a.lastNormal[1], a.lastNormal[2]);
    }
    return true;
}

// Draws rows of indices with the mesh's colours. The primitive decides how a row is read: for
// GL_TRIANGLES as pairs of normal and node, otherwise as plain node numbers of one polyline.
// p_repere must be the final frame of the mesh, and nodes passed by the caller must already be
// placed in it. The texture arguments have an effect on triangles alone.
void t_3dFilaire::glDessinerListeIndices(const t_Mat_entiers& p_lignes, bool p_selection,
                                         const t_mat44& p_repere, GLenum p_primitive, bool p_useTexture,
                                         int32_t p_textureMode, bool p_diviserAlpha, bool p_copierAmbiante,
                                         const t_arrayOfVect3* p_noeuds) {
    GlApi& gl = gl_api();
    // Both scopes end after the last Begin and End pair, on the early return through the arrays as
    // well.
    const LightingScope lighting(gl, f_useLighting);
    const SizeScope sizes(gl, f_glPointSize, f_glLineWidth);
    // In selection what counts is which name is hit, so no colours are sent.
    if (!p_selection)
        AppliquerMatiereElement(p_diviserAlpha, p_copierAmbiante);
    const t_mat44 turn = mat44_without_translation(p_repere);
    EnsureMesh();
    const t_arrayOfVect3& nodes = p_noeuds == nullptr ? NoeudsDansRepere(p_repere) : *p_noeuds;
    // The smaller count is taken because indices are used both on the placed nodes and on the
    // mesh's own nodes, which the texture coordinates need.
    const size_t nodeCount = std::min(nodes.size(), static_cast<size_t>(f_Noeuds.GetCount()));
    const size_t normalCount = static_cast<size_t>(f_Normales.GetCount());

    const t_coul4 defaultAmbient = f_couleurAmbiante;
    const t_coul4 defaultSpecular = p_copierAmbiante ? f_couleurAmbiante : f_couleurSpeculaire;
    // Node colours are used for the mesh only when there is one per node. The test for zero nodes
    // is needed because an absent list also counts as zero.
    const bool perNodeComplete =
        f_Noeuds.GetCount() > 0 && list_count(f_ListeCoulAmbiantesNoeuds.get()) == f_Noeuds.GetCount();
    const ItemColours nodeLists{f_ListeCoulAmbiantesNoeuds.get(), f_ListeCoulSpeculairesNoeuds.get(),
                                f_ListeCoulDiffusesNoeuds.get(), f_ListeCoulEmissionsNoeuds.get()};
    auto node_material = [&](int32_t p_node) {
        apply_item_material(
            gl, item_material(nodeLists, p_node, defaultAmbient, defaultSpecular, p_copierAmbiante),
            f_useTransparency);
    };

    if (p_primitive == GL_TRIANGLES) {
        const bool facetColours = list_count(f_ListeCoulAmbiantesFacettes.get()) > 0;
        // Plain means that the material set at the start holds for the whole mesh, so no material
        // is sent between the corners.
        const bool plain = (!facetColours && !perNodeComplete) || !f_dessinerCouleurs || p_selection;
        // Facets with colours of their own are not textured. A texture number of 0 is accepted; a
        // negative one means no texture.
        const bool texturing = plain && p_useTexture && f_projectionTexture.idTexture >= 0 && !p_selection;
        if (texturing) {
            gl.Enable(GL_TEXTURE_2D);
            gl.BindTexture(GL_TEXTURE_2D, static_cast<GLuint>(f_projectionTexture.idTexture));
            set_texture_environment(gl, p_textureMode);
        }
        // Complete node colours win over facet colours when a mesh has both. For polylines, below,
        // it is the polyline's own colour that wins.
        const bool perNode = !plain && perNodeComplete;
        const ItemColours facetLists{f_ListeCoulAmbiantesFacettes.get(), f_ListeCoulSpeculairesFacettes.get(),
                                     f_ListeCoulDiffusesFacettes.get(), f_ListeCoulEmissionsFacettes.get()};
        // The mesh's own plain facets go through arrays kept from frame to frame, made from the
        // nodes kept with them.
        if (plain && !texturing && &p_lignes == &f_facettes && f_drawArrays &&
            &nodes == &f_drawArrays->nodes && DessinerFacettesParTableaux(p_repere)) {
            // This way out leaves the same material in the context as the end of the method does.
            if (!p_selection)
                AppliquerMatiereElement(true, false);
            return;
        }
        gl.Begin(GL_TRIANGLES);
        for (int32_t r = 0; r < p_lignes.GetCount(); ++r) {
            const t_liste_entiers& row = *p_lignes.Items(r);
            // The colour belongs to the row and is looked up by row number, so all triangles in
            // one row share it.
            if (!plain && !perNode)
                apply_item_material(
                    gl, item_material(facetLists, r, defaultAmbient, defaultSpecular, p_copierAmbiante),
                    f_useTransparency);
            // Whole triangles only: a triangle naming a missing node is left out, so that the
            // triangles after it keep their corners.
            for (int32_t t = 0; t + 5 < row.GetCount(); t += 6) {
                if (!valid_index(row.Items(t + 1), nodeCount) || !valid_index(row.Items(t + 3), nodeCount) ||
                    !valid_index(row.Items(t + 5), nodeCount))
                    continue;
                for (int32_t k = t; k < t + 6; k += 2) {
                    const int32_t normal = row.Items(k);
                    const int32_t node = row.Items(k + 1);
                    if (perNode)
                        node_material(node);
                    // Without a valid normal the one sent before stays current, which the array
                    // version imitates with its running normal.
                    if (valid_index(normal, normalCount)) {
                        const t_vect3 n = mat44_transform_point(turn, f_Normales.Items(normal));
                        gl.Normal3f(n[0], n[1], n[2]);
                    }
                    if (texturing) {
                        // Takes the unplaced node on purpose: the projection is defined in the
                        // mesh's own coordinates.
                        const t_vect2 uv = CoordTextureProjetee(f_projectionTexture, f_Noeuds.Items(node));
                        gl.TexCoord2f(uv[0], uv[1]);
                    }
                    vertex(gl, nodes[static_cast<size_t>(node)]);
                }
            }
        }
        gl.End();
        // Left on, texturing would also affect the untextured elements drawn later.
        if (texturing)
            gl.Disable(GL_TEXTURE_2D);
    } else {
        const bool polylineColours = list_count(f_ListeCoulAmbiantesMailles.get()) > 0;
        const bool plain = (!perNodeComplete && !polylineColours) || !f_dessinerCouleurs || p_selection;
        for (int32_t r = 0; r < p_lignes.GetCount(); ++r) {
            // Zero hides a polyline. Rows beyond the end of the list are drawn, so an empty list
            // hides nothing.
            if (r < f_Mailles_a_dessiner.GetCount() && f_Mailles_a_dessiner.Items(r) == 0)
                continue;
            const t_liste_entiers& row = *p_lignes.Items(r);
            // One colour serves for ambient and diffuse, while specular and emission come from the
            // element. A list that is too short leaves the element's ambient colour for the
            // remaining polylines.
            if (!plain && polylineColours) {
                t_coul4 colour = defaultAmbient;
                list_colour(f_ListeCoulAmbiantesMailles.get(), r, colour);
                Material m{colour, f_couleurSpeculaire, colour, f_couleurEmission};
                if (p_copierAmbiante)
                    m.specular = m.diffuse = m.ambient;
                apply_item_material(gl, m, f_useTransparency);
            }
            gl.Begin(p_primitive);
            // Polylines have no normals, so a plain one gets a fixed normal instead of the last
            // one left by some facet, which would make its lighting depend on the drawing order.
            if (plain)
                gl.Normal3f(0, 0, -1);
            for (int32_t k = 0; k < row.GetCount(); ++k) {
                const int32_t node = row.Items(k);
                // A missing node is left out but the strip goes on: nodes 4, missing, 6 give one
                // segment from 4 to 6.
                if (!valid_index(node, nodeCount))
                    continue;
                if (!plain && !polylineColours)
                    node_material(node);
                vertex(gl, nodes[static_cast<size_t>(node)]);
            }
            gl.End();
        }
    }
    if (!p_selection)
        AppliquerMatiereElement(true, false);
}

void t_3dFilaire::glDessiner3d_Facettes(const t_mat44& p_repere, bool p_selection, bool,
                                        bool p_parentUnlocked, bool p_useTexture, int32_t p_textureMode,
                                        const t_arrayOfVect3* p_noeuds) {
    // Two conditions must hold: the mesh is to be drawn at all, and this part is in its own set.
    // The other drawing methods of the mesh open in the same way, each with its own part.
    if (!f_aDessiner || !f_ensemble_a_dessiner.Contains(DrawPart::DFACETTE))
        return;
    GlApi& gl = gl_api();
    const MeshDrawScope scope(gl, *this, p_parentUnlocked);
    const t_mat44 frame = GetFrame(p_repere);
    EnsureMesh();
    glDessinerListeIndices(f_facettes, p_selection, frame, GL_TRIANGLES, p_useTexture, p_textureMode, false,
                           false, p_noeuds);
    // The outline is a second pass over the polylines in the same frame. When the caller gave no
    // nodes, this pass finds those that the facets have just placed.
    if (f_draw3DOutline)
        glDessinerListeIndices(f_Mailles, p_selection, frame, GL_LINE_STRIP, p_useTexture, p_textureMode,
                               false, false, p_noeuds);
}

void t_3dFilaire::glDessiner3d_Mailles(const t_mat44& p_repere, bool p_selection, bool, bool p_parentUnlocked,
                                       const t_arrayOfVect3* p_noeuds) {
    if (!f_aDessiner || !f_ensemble_a_dessiner.Contains(DrawPart::DMAILLAGE))
        return;
    GlApi& gl = gl_api();
    const MeshDrawScope scope(gl, *this, p_parentUnlocked);
    EnsureMesh();
    // If wireframe facets are among the mesh's parts, the lines take the ambient colour for
    // specular and diffuse as well, as the wireframe itself does. The texture arguments are
    // placeholders, since lines do not read them.
    glDessinerListeIndices(f_Mailles, p_selection, GetFrame(p_repere), GL_LINE_STRIP, true, 0, false,
                           f_ensemble_a_dessiner.Contains(DrawPart::DFACETTESFILAIRES), p_noeuds);
}

void t_3dFilaire::glDessiner3d_FacettesFilaire(const t_mat44& p_repere, bool p_selection, bool,
                                               bool p_parentUnlocked, const t_arrayOfVect3* p_noeuds) {
    if (!f_aDessiner || !f_ensemble_a_dessiner.Contains(DrawPart::DFACETTESFILAIRES))
        return;
    // The facets are counted after this call, since it may be what fills them.
    EnsureMesh();
    if (f_facettes.GetCount() == 0)
        return;
    GlApi& gl = gl_api();
    const MeshDrawScope scope(gl, *this, p_parentUnlocked);
    const SizeScope sizes(gl, f_glPointSize, f_glLineWidth);
    // Sets the ambient colour for ambient, specular and diffuse with alphas halved. It holds for
    // every row unless facet or node colours replace it below.
    if (!p_selection)
        AppliquerMatiereElement(true, true);
    const t_arrayOfVect3& nodes = p_noeuds == nullptr ? NoeudsDansRepere(GetFrame(p_repere)) : *p_noeuds;
    const size_t nodeCount = std::min(nodes.size(), static_cast<size_t>(f_Noeuds.GetCount()));
    const bool facetColours = list_count(f_ListeCoulAmbiantesFacettes.get()) > 0;
    // Also true for a mesh with neither nodes nor list, without effect, because then no node index
    // is valid.
    const bool perNode = list_count(f_ListeCoulAmbiantesNoeuds.get()) == f_Noeuds.GetCount();
    const ItemColours nodeLists{f_ListeCoulAmbiantesNoeuds.get(), f_ListeCoulSpeculairesNoeuds.get(),
                                f_ListeCoulDiffusesNoeuds.get(), f_ListeCoulEmissionsNoeuds.get()};
    for (int32_t r = 0; r < f_facettes.GetCount(); ++r) {
        const t_liste_entiers& row = *f_facettes.Items(r);
        // Two entries hold one normal and one node, which cannot make a line.
        if (row.GetCount() <= 2)
            continue;
        if (!p_selection && facetColours) {
            t_coul4 colour = f_couleurAmbiante;
            list_colour(f_ListeCoulAmbiantesFacettes.get(), r, colour);
            // The facet's colour also goes into the emission, so a lit wireframe shows it whatever
            // the direction of the light.
            Material m{colour, colour, colour, colour};
            if (!f_useTransparency)
                opaque(m);
            gl.Color3f(f_couleur.R / 255.0f, f_couleur.G / 255.0f, f_couleur.B / 255.0f);
            send_material(gl, m);
        }
        // Third, first and second corner, and back to the third for a closed outline.
        std::vector<int32_t> positions{5, 1, 3};
        // The open strip draws two sides, third to first and first to second corner. The closing
        // point adds the side from second to third. The positions lie within the first six
        // entries, so further triangles in the row get no outline.
        if (f_DessinerFacettesCompletement)
            positions.push_back(5);
        gl.Begin(GL_LINE_STRIP);
        for (int32_t position : positions) {
            // A short row keeps the corners it has: with four entries, positions 1 and 3 remain
            // and give one segment.
            if (position >= row.GetCount())
                continue;
            const int32_t node = row.Items(position);
            if (!valid_index(node, nodeCount))
                continue;
            if (!p_selection && perNode)
                apply_item_material(
                    gl, item_material(nodeLists, node, f_couleurAmbiante, f_couleurSpeculaire, false),
                    f_useTransparency);
            vertex(gl, nodes[static_cast<size_t>(node)]);
        }
        gl.End();
    }
    if (!p_selection)
        AppliquerMatiereElement(true, false);
}

void t_3dFilaire::glDessiner3d_Points(const t_mat44& p_repere, bool p_selection, bool,
                                      bool p_parentUnlocked) {
    if (!f_aDessiner || !f_ensemble_a_dessiner.Contains(DrawPart::DPOINTS) || f_PointsInt.GetCount() == 0)
        return;
    GlApi& gl = gl_api();
    const MeshDrawScope scope(gl, *this, p_parentUnlocked);
    // A width of -1 leaves the line width alone, since points do not use it.
    const SizeScope sizes(gl, f_glPointSize, -1);
    if (!p_selection && f_dessinerCouleurs)
        AppliquerMatiereElement(false, false);
    const t_mat44 frame = GetFrame(p_repere);
    const int32_t count = f_PointsInt.GetCount();
    // Point colours count only when there is exactly one per point; otherwise the element's
    // material serves for all points.
    const bool perPoint = !p_selection && list_count(f_ListeCoulAmbiantesPointsInt.get()) == count;
    const ItemColours pointLists{f_ListeCoulAmbiantesPointsInt.get(), f_ListeCoulSpeculairesPointsInt.get(),
                                 f_ListeCoulDiffusesPointsInt.get(), f_ListeCoulEmissionsPointsInt.get()};
    gl.Begin(GL_POINTS);
    for (int32_t i = 0; i < count; ++i) {
        if (perPoint)
            apply_item_material(gl,
                                item_material(pointLists, i, f_couleurAmbiante, f_couleurSpeculaire, false),
                                f_useTransparency);
        // Points are transformed at each draw, without the cache that the nodes have.
        vertex(gl, mat44_transform_point(frame, f_PointsInt.Items(i)));
    }
    gl.End();
}

// Draws the facets' edges in white, then one normal per row from the centre of its first triangle.
// The colour of the normal tells whether the row's corners share one direction: green if no
// difference was found, red if neighbouring corners differ.
void t_3dFilaire::glDessiner3d_Normales(const t_mat44& p_repere, bool p_selection, bool,
                                        bool p_parentUnlocked) {
    if (!f_aDessiner || !f_ensemble_a_dessiner.Contains(DrawPart::DNORMALE))
        return;
    EnsureMesh();
    if (f_facettes.GetCount() == 0)
        return;
    GlApi& gl = gl_api();
    const MeshDrawScope scope(gl, *this, p_parentUnlocked);
    const SizeScope sizes(gl, 1, -1);
    if (!p_selection)
        gl.Color3f(1, 1, 1);
    // Always in the frame, even for global coordinates: the normals show the mesh as placed.
    const t_mat44 frame = mat44_multiply(p_repere, f_position);
    const size_t nodeCount = static_cast<size_t>(f_Noeuds.GetCount());
    const size_t normalCount = static_cast<size_t>(f_Normales.GetCount());
    // Places one node of a row and returns false, leaving the point as it was, when the row is too
    // short or names a missing node.
    auto node_at = [&](const t_liste_entiers& p_row, int32_t p_position, t_vect3& pv_point) {
        if (p_position >= p_row.GetCount() || !valid_index(p_row.Items(p_position), nodeCount))
            return false;
        pv_point = mat44_transform_point(frame, f_Noeuds.Items(p_row.Items(p_position)));
        return true;
    };
    for (int32_t r = 0; r < f_facettes.GetCount(); ++r) {
        const t_liste_entiers& row = *f_facettes.Items(r);
        gl.Begin(GL_LINE_STRIP);
        // Nodes stand at the odd positions. The strip runs through all nodes of the row, so
        // several triangles in one row are joined by a line.
        for (int32_t k = 1; k < row.GetCount(); k += 2) {
            t_vect3 p{};
            if (node_at(row, k, p))
                vertex(gl, p);
        }
        gl.End();
    }
    for (int32_t r = 0; r < f_facettes.GetCount(); ++r) {
        const t_liste_entiers& row = *f_facettes.Items(r);
        t_vect3 a{};
        t_vect3 b{};
        t_vect3 c{};
        // The centre needs all three corners, so a row whose first triangle is incomplete shows
        // edges but no normal.
        if (!node_at(row, 1, a) || !node_at(row, 3, b) || !node_at(row, 5, c))
            continue;
        bool differs = false;
        bool known = true;
        t_vect3 last{};
        // Each normal is compared with the one before it, if that one was valid. After a missing
        // normal the comparison is skipped once, so a gap does not count as a difference. Normals
        // (0, 0, 1), (0, 0, 1), (0, 1, 0) differ at the third corner and give red.
        for (int32_t k = 0; k + 1 < row.GetCount(); k += 2) {
            if (!valid_index(row.Items(k), normalCount)) {
                known = false;
                continue;
            }
            const t_vect3 n = f_Normales.Items(row.Items(k));
            if (k > 0 && known && !vect3_equal_eps(n, last))
                differs = true;
            last = n;
            known = true;
        }
        if (!p_selection) {
            if (differs)
                gl.Color3f(1, 0, 0);
            else
                gl.Color3f(0, 1, 0);
        }
        // The mean of the corners: (0, 0, 0), (3, 0, 0) and (0, 3, 0) give (1, 1, 0).
        const t_vect3 centre = vect3_scale(vect3_add(vect3_add(a, b), c), 1.0f / 3.0f);
        gl.Begin(GL_LINE_STRIP);
        vertex(gl, centre);
        vertex(gl, vect3_add(centre, last));
        gl.End();
    }
}

// Sends a prism for each triangle: the triangle moved by p_decalage, the triangle moved by
// p_direction, and the walls between them. The length of p_direction therefore sets how far the
// shadow reaches. No colour or stencil state is set here; the caller must prepare it.
void t_3dFilaire::glDessiner3d_Shadow(const t_mat44& p_repere, t_vect3 p_direction, t_vect3 p_decalage) {
    if (!f_aDessiner || !f_ensemble_a_dessiner.Contains(DrawPart::DFACETTE) || f_facettes.GetCount() == 0)
        return;
    GlApi& gl = gl_api();
    const t_mat44 frame = GetFrame(p_repere);
    const size_t nodeCount = static_cast<size_t>(f_Noeuds.GetCount());
    for (int32_t r = 0; r < f_facettes.GetCount(); ++r) {
        const t_liste_entiers& row = *f_facettes.Items(r);
        for (int32_t t = 0; t + 5 < row.GetCount(); t += 6) {
            const int32_t ia = row.Items(t + 1);
            const int32_t ib = row.Items(t + 3);
            const int32_t ic = row.Items(t + 5);
            if (!valid_index(ia, nodeCount) || !valid_index(ib, nodeCount) || !valid_index(ic, nodeCount))
                continue;
            const t_vect3 a = mat44_transform_point(frame, f_Noeuds.Items(ia));
            // Not constant, since b and c may be exchanged. For corners (0, 0, 0), (1, 0, 0), (0,
            // 1, 0) the cross product is (0, 0, 1); with the direction (0, 0, -5) the dot product
            // is -5, so they are swapped.
            t_vect3 b = mat44_transform_point(frame, f_Noeuds.Items(ib));
            t_vect3 c = mat44_transform_point(frame, f_Noeuds.Items(ic));
            // The volume's faces must all turn the same way for the stencil counts.
            if (vect3_dot(vect3_cross(vect3_sub(a, b), vect3_sub(a, c)), p_direction) < 0)
                std::swap(b, c);
            const t_vect3 an = vect3_add(a, p_decalage);
            const t_vect3 bn = vect3_add(b, p_decalage);
            const t_vect3 cn = vect3_add(c, p_decalage);
            const t_vect3 af = vect3_add(a, p_direction);
            const t_vect3 bf = vect3_add(b, p_direction);
            const t_vect3 cf = vect3_add(c, p_direction);
            gl.Begin(GL_TRIANGLES);
            vertex(gl, an);
            vertex(gl, bn);
            vertex(gl, cn);
            gl.End();
            gl.Begin(GL_TRIANGLES);
            vertex(gl, af);
            vertex(gl, bf);
            vertex(gl, cf);
            gl.End();
            // Eight vertices make six triangles, two for each wall. The first pair is repeated at
            // the end to close the third wall.
            gl.Begin(GL_TRIANGLE_STRIP);
            for (const t_vect3& p : {an, af, bn, bf, cn, cf, an, af})
                vertex(gl, p);
            gl.End();
        }
    }
}

// Writes the numbers of facets and nodes as text at their places. These are the indices in the
// mesh's lists, so they can be compared directly with its data.
void t_3dFilaire::glDessiner3d_IndicesElems(const t_mat44& p_repere, bool p_noeuds, bool p_facettes, bool,
                                            bool, bool p_parentUnlocked, int32_t p_police) {
    if (!f_aDessiner)
        return;
    GlApi& gl = gl_api();
    const MeshDrawScope scope(gl, *this, p_parentUnlocked);
    const t_mat44 frame = GetFrame(p_repere);
    EnsureMesh();
    const size_t nodeCount = static_cast<size_t>(f_Noeuds.GetCount());
    if (p_facettes) {
        for (int32_t r = 0; r < f_facettes.GetCount(); ++r) {
            const t_liste_entiers& row = *f_facettes.Items(r);
            if (row.GetCount() <= 2)
                continue;
            t_vect3 sum{0, 0, 0};
            int32_t used = 0;
            // Takes the corners of the row's first triangle and skips missing ones. The mean is
            // over those found: with just (0, 0, 0) and (4, 0, 0), the label stands at (2, 0, 0).
            for (int32_t position : {5, 1, 3}) {
                if (position < row.GetCount() && valid_index(row.Items(position), nodeCount)) {
                    sum = vect3_add(sum, mat44_transform_point(frame, f_Noeuds.Items(row.Items(position))));
                    ++used;
                }
            }
            if (used == 0)
                continue;
            const t_vect3 at = vect3_scale(sum, 1.0f / static_cast<float>(used));
            // The raster position passes through the current matrix, so labels follow the exploded
            // view. If the position falls outside the view volume, OpenGL discards the text drawn
            // from it.
            gl.RasterPos3f(at[0], at[1], at[2]);
            gl_draw_text(std::to_string(r), p_police);
        }
    }
    if (p_noeuds) {
        for (int32_t i = 0; i < f_Noeuds.GetCount(); ++i) {
            const t_vect3 at = mat44_transform_point(frame, f_Noeuds.Items(i));
            gl.RasterPos3f(at[0], at[1], at[2]);
            gl_draw_text(std::to_string(i), p_police);
        }
    }
}

// Draws the chosen parts in a fixed order: wireframe, normals, facets, polylines, points. A part
// must be asked for by its flag and by p_parties, and each method then checks the mesh's own set
// as well.
void t_3dFilaire::glDessiner3d_Tout(const t_mat44& p_repere, bool p_selection, bool p_selectLocked,
                                    t_ensemble_a_dessiner p_parties, bool p_filaire, bool p_normales,
                                    bool p_volume, bool p_mailles, bool p_points, bool p_parentUnlocked,
                                    bool p_useTexture, int32_t p_textureMode) {
    EnsureMesh();
    // The passes get the address of the cached list itself. The drawing by arrays tests for that
    // very address, so a copy passed here would send every facet corner by corner. The reference
    // stays good because the passes ask for no other frame.
    const t_arrayOfVect3& nodes = NoeudsDansRepere(GetFrame(p_repere));
    if (p_filaire && p_parties.Contains(DrawPart::DFACETTESFILAIRES))
        glDessiner3d_FacettesFilaire(p_repere, p_selection, p_selectLocked, p_parentUnlocked, &nodes);
    if (p_normales && p_parties.Contains(DrawPart::DNORMALE))
        glDessiner3d_Normales(p_repere, p_selection, p_selectLocked, p_parentUnlocked);
    if (p_volume && p_parties.Contains(DrawPart::DFACETTE))
        glDessiner3d_Facettes(p_repere, p_selection, p_selectLocked, p_parentUnlocked, p_useTexture,
                              p_textureMode, &nodes);
    if (p_mailles && p_parties.Contains(DrawPart::DMAILLAGE))
        glDessiner3d_Mailles(p_repere, p_selection, p_selectLocked, p_parentUnlocked, &nodes);
    if (p_points && p_parties.Contains(DrawPart::DPOINTS))
        glDessiner3d_Points(p_repere, p_selection, p_selectLocked, p_parentUnlocked);
}

// ---- composites ----------------------------------------------------------------------------

bool t_elt3d_complexe::glDebutPassage(const t_mat44& p_repere, bool p_selection, bool p_selectLocked,
                                      bool p_parentUnlocked, const DrawPart* p_partie, t_mat44& pv_repere,
                                      bool& pv_locked) {
    // A null part means that the composite's set of parts is not consulted. The output arguments
    // are not written on this way out, so callers must look at the result first.
    if (!f_aDessiner || (p_partie != nullptr && !f_ensemble_a_dessiner.Contains(*p_partie)))
        return false;
    pv_repere = GetFrame(p_repere);
    // Children under a locked composite do not load names of their own if they are meshes, so hits
    // on them are reported under the name current here.
    gl_api().LoadName(static_cast<GLuint>(f_numero));
    // The lock passes downwards: once a composite is locked, everything below it counts as locked,
    // whatever its own flag says.
    pv_locked = !p_parentUnlocked || f_locked;
    // Refusal concerns selection alone. A locked composite is then passed over unless
    // p_selectLocked is set, and one that is not selectable is passed over in any case; normal
    // drawing goes on for both.
    return !(p_selection && (!f_estSelectionnable || (pv_locked && !p_selectLocked)));
}

template <class Draw>
void t_elt3d_complexe::DrawChildren(const t_mat44& p_repere, bool p_selection, bool p_selectLocked,
                                    bool p_parentUnlocked, const DrawPart* p_partie, Draw&& p_draw) {
    // The common walk of the composite's drawing methods. The checks are made once, then each
    // child is drawn in the composite's frame and told whether a lock lies above it.
    t_mat44 frame{};
    bool locked = false;
    if (!glDebutPassage(p_repere, p_selection, p_selectLocked, p_parentUnlocked, p_partie, frame, locked))
        return;
    for (int32_t i = 0; i < f_elements.GetCount(); ++i)
        p_draw(*f_elements.get_element(i), frame, !locked);
}

void t_elt3d_complexe::glDessiner3d_Mailles(const t_mat44& p_repere, bool p_selection, bool p_selectLocked,
                                            bool p_parentUnlocked, const t_arrayOfVect3*) {
    constexpr DrawPart part = DrawPart::DMAILLAGE;
    DrawChildren(p_repere, p_selection, p_selectLocked, p_parentUnlocked, &part,
                 [&](t_element3D& p_child, const t_mat44& p_frame, bool p_unlocked) {
                     // The child gets a null node list because such a list belongs to a single
                     // mesh; each mesh below has to place its own nodes.
                     p_child.glDessiner3d_Mailles(p_frame, p_selection, p_selectLocked, p_unlocked, nullptr);
                 });
}

void t_elt3d_complexe::glDessiner3d_Facettes(const t_mat44& p_repere, bool p_selection, bool p_selectLocked,
                                             bool p_parentUnlocked, bool p_useTexture, int32_t p_textureMode,
                                             const t_arrayOfVect3*) {
    constexpr DrawPart part = DrawPart::DFACETTE;
    DrawChildren(p_repere, p_selection, p_selectLocked, p_parentUnlocked, &part,
                 [&](t_element3D& p_child, const t_mat44& p_frame, bool p_unlocked) {
                     p_child.glDessiner3d_Facettes(p_frame, p_selection, p_selectLocked, p_unlocked,
                                                   p_useTexture, p_textureMode, nullptr);
                 });
}

void t_elt3d_complexe::glDessiner3d_FacettesFilaire(const t_mat44& p_repere, bool p_selection,
                                                    bool p_selectLocked, bool p_parentUnlocked,
                                                    const t_arrayOfVect3*) {
    constexpr DrawPart part = DrawPart::DFACETTESFILAIRES;
    DrawChildren(p_repere, p_selection, p_selectLocked, p_parentUnlocked, &part,
                 [&](t_element3D& p_child, const t_mat44& p_frame, bool p_unlocked) {
                     p_child.glDessiner3d_FacettesFilaire(p_frame, p_selection, p_selectLocked, p_unlocked,
                                                          nullptr);
                 });
}

void t_elt3d_complexe::glDessiner3d_Points(const t_mat44& p_repere, bool p_selection, bool p_selectLocked,
                                           bool p_parentUnlocked) {
    constexpr DrawPart part = DrawPart::DPOINTS;
    DrawChildren(p_repere, p_selection, p_selectLocked, p_parentUnlocked, &part,
                 [&](t_element3D& p_child, const t_mat44& p_frame, bool p_unlocked) {
                     p_child.glDessiner3d_Points(p_frame, p_selection, p_selectLocked, p_unlocked);
                 });
}

void t_elt3d_complexe::glDessiner3d_Normales(const t_mat44& p_repere, bool p_selection, bool p_selectLocked,
                                             bool p_parentUnlocked) {
    constexpr DrawPart part = DrawPart::DNORMALE;
    DrawChildren(p_repere, p_selection, p_selectLocked, p_parentUnlocked, &part,
                 [&](t_element3D& p_child, const t_mat44& p_frame, bool p_unlocked) {
                     p_child.glDessiner3d_Normales(p_frame, p_selection, p_selectLocked, p_unlocked);
                 });
}

void t_elt3d_complexe::glDessiner3d_IndicesElems(const t_mat44& p_repere, bool p_noeuds, bool p_facettes,
                                                 bool p_selection, bool p_selectLocked, bool p_parentUnlocked,
                                                 int32_t p_police) {
    // Labels belong to no drawable part, so the null part leaves the composite's set out of the
    // decision.
    DrawChildren(p_repere, p_selection, p_selectLocked, p_parentUnlocked, nullptr,
                 [&](t_element3D& p_child, const t_mat44& p_frame, bool p_unlocked) {
                     p_child.glDessiner3d_IndicesElems(p_frame, p_noeuds, p_facettes, p_selection,
                                                       p_selectLocked, p_unlocked, p_police);
                 });
}

void t_elt3d_complexe::glDessiner3d_Shadow(const t_mat44& p_repere, t_vect3 p_direction, t_vect3 p_decalage) {
    if (!f_aDessiner || !f_ensemble_a_dessiner.Contains(DrawPart::DFACETTE))
        return;
    // Frames build up from level to level, but the direction and offset go down unchanged. They
    // are applied to nodes already placed, so they must be given in the coordinates of the
    // outermost frame.
    const t_mat44 frame = GetFrame(p_repere);
    for (int32_t i = 0; i < f_elements.GetCount(); ++i)
        f_elements.get_element(i)->glDessiner3d_Shadow(frame, p_direction, p_decalage);
}

void t_elt3d_complexe::glDessiner3d_Tout(const t_mat44& p_repere, bool p_selection, bool p_selectLocked,
                                         t_ensemble_a_dessiner p_parties, bool p_filaire, bool p_normales,
                                         bool p_volume, bool p_mailles, bool p_points, bool p_parentUnlocked,
                                         bool p_useTexture, int32_t p_textureMode) {
    if (!f_aDessiner)
        return;
    // The intersection goes down the tree, so a part is drawn if each composite on the way and the
    // mesh itself contain it. Asked for DMAILLAGE and DFACETTE, a composite holding DFACETTE and
    // DPOINTS passes on DFACETTE alone.
    t_ensemble_a_dessiner parts;
    for (DrawPart part : {DrawPart::DMAILLAGE, DrawPart::DFACETTE, DrawPart::DFACETTESFILAIRES,
                          DrawPart::DPOINTS, DrawPart::DNORMALE})
        if (p_parties.Contains(part) && f_ensemble_a_dessiner.Contains(part))
            parts.Include(part);
    t_mat44 frame{};
    bool locked = false;
    // No part is given, since the intersection above has already dealt with them.
    if (!glDebutPassage(p_repere, p_selection, p_selectLocked, p_parentUnlocked, nullptr, frame, locked))
        return;
    auto draw = [&](t_element3D& p_child) {
        p_child.glDessiner3d_Tout(frame, p_selection, p_selectLocked, parts, p_filaire, p_normales, p_volume,
                                  p_mailles, p_points, !locked, p_useTexture, p_textureMode);
    };
    GlApi& gl = gl_api();
    if (f_dessinGroupe) {
        // With depth writes off, the children of the group are tested against the scene already
        // drawn but do not hide one another, so their colours can blend.
        gl.DepthMask(GL_FALSE);
        for (int32_t i = 0; i < f_elements.GetCount(); ++i)
            draw(*f_elements.get_element(i));
        gl.DepthMask(GL_TRUE);
        // The second pass writes depth alone, so what is drawn after the group is hidden behind
        // it. The children whose value is not -1 leave no depth. Depth writes must be on again
        // before this pass, or it would have no effect.
        gl.ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        for (int32_t i = 0; i < f_elements.GetCount(); ++i)
            if (f_elements.get_element(i)->GetDessinGroupeIsElemSecondaire() == -1)
                draw(*f_elements.get_element(i));
        // Sets the masks to fully on instead of to saved values, so the drawing that follows
        // writes colour again.
        gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        return;
    }
    for (int32_t i = 0; i < f_elements.GetCount(); ++i) {
        t_element3D& child = *f_elements.get_element(i);
        // The meshes' own drawing methods do not look at selectability or locks, so the test has
        // to be made here, before the child is called. The cast is needed because the lock is read
        // from composites.
        if (p_selection) {
            const auto* composite = dynamic_cast<const t_elt3d_complexe*>(&child);
            const bool childLocked = locked || (composite != nullptr && composite->Getlocked());
            if (!child.GetestSelectionnable() || (childLocked && !p_selectLocked))
                continue;
        }
        draw(child);
    }
}

} // namespace tv
