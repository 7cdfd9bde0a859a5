// A stand-in for OpenGL that records every call with its arguments and keeps the little state
// the drawing reads back (switched-on capabilities, point size, line width, display lists).
#pragma once

#include "scene/gl_api.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tv::test {

// One recorded call: the GL or GLU name with its prefix, and its numbers as doubles. A double
// holds every 32-bit integer and float exactly, so enums, counts and coordinates fit one type. A
// float keeps its own rounding: 0.1f is stored as the widened float and differs from the double
// 0.1, so compare with 0.1f.
struct GlCall {
    std::string name;
    std::vector<double> args;
};

// Most overrides only append to calls and change nothing else. The public fields let a test preset
// what the queries will answer or look at the state directly. Begin and End, or pushes and pops,
// are not checked for pairing; only the vertex array methods throw, when given a layout or state
// they cannot replay.
class GlRecorder : public GlApi {
public:
    // Grows in the order the calls are made. Clearing it between two steps of a test leaves the
    // capabilities, sizes, name counters and arrays below untouched.
    std::vector<GlCall> calls;
    // Starts empty, so even GL_DITHER, which a real context has on from the start, reads as off
    // until Enable is called for it.
    std::set<GLenum> enabled;
    // 1 is also the value a real context starts with, for points and lines alike.
    GLfloat point_size = 1;
    GLfloat line_width = 1;
    // The next list name to hand out. Set it to 0 to make GenLists fail.
    GLuint next_list = 1;
    // Only counts up: deleting textures does not bring their names back.
    GLuint next_texture = 1;
    // The vertex arrays: a draw from them is recorded as the glBegin, glNormal3f, glVertex3f and
    // glEnd calls that draw the same, and counted here.
    std::set<GLenum> client_arrays;
    // Borrowed, not copied: the floats must stay alive and in place until the last DrawElements
    // that uses them, and changes made to them before a draw show up in what it records.
    const GLfloat* vertex_array = nullptr;
    // Borrowed likewise; null makes draws leave out the normals.
    const GLfloat* normal_array = nullptr;
    // Tells an array draw from the same calls made one by one, which look alike in calls.
    size_t array_draws = 0;

    // The calls of that name, in order.
    std::vector<GlCall> Named(std::string_view p_name) const;
    // The names of all calls, one per line, for messages.
    std::string Names() const;
    // The number of calls of that name.
    size_t Count(std::string_view p_name) const;

    // Integers and enums need the explicit double, because a braced list refuses the narrowing
    // from an integer variable; floats widen without it.
    void LoadName(GLuint p_name) override { Add("glLoadName", {double(p_name)}); }
    void Begin(GLenum p_mode) override { Add("glBegin", {double(p_mode)}); }
    void End() override { Add("glEnd", {}); }
    void Vertex3f(GLfloat x, GLfloat y, GLfloat z) override { Add("glVertex3f", {x, y, z}); }
    void Normal3f(GLfloat x, GLfloat y, GLfloat z) override { Add("glNormal3f", {x, y, z}); }
    void TexCoord2f(GLfloat u, GLfloat v) override { Add("glTexCoord2f", {u, v}); }
    void Color3f(GLfloat r, GLfloat g, GLfloat b) override { Add("glColor3f", {r, g, b}); }
    void Color4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) override { Add("glColor4f", {r, g, b, a}); }
    void Materialfv(GLenum p_face, GLenum p_name, const GLfloat* v) override;
    void Enable(GLenum p_capability) override;
    void Disable(GLenum p_capability) override;
    void GetBooleanv(GLenum p_name, GLboolean* pv_values) override;
    void GetFloatv(GLenum p_name, GLfloat* pv_values) override;
    void GetIntegerv(GLenum p_name, GLint* pv_values) override;
    void PointSize(GLfloat p_size) override;
    void LineWidth(GLfloat p_width) override;
    // No matrix is kept or multiplied, so GetDoublev still answers the identity after Translatef.
    void PushMatrix() override { Add("glPushMatrix", {}); }
    void PopMatrix() override { Add("glPopMatrix", {}); }
    void Translatef(GLfloat x, GLfloat y, GLfloat z) override { Add("glTranslatef", {x, y, z}); }
    void BindTexture(GLenum p_target, GLuint p_texture) override {
        Add("glBindTexture", {double(p_target), double(p_texture)});
    }
    void TexEnvf(GLenum p_target, GLenum p_name, GLfloat p_value) override {
        Add("glTexEnvf", {double(p_target), double(p_name), p_value});
    }
    void TexEnvi(GLenum p_target, GLenum p_name, GLint p_value) override {
        Add("glTexEnvi", {double(p_target), double(p_name), double(p_value)});
    }
    void RasterPos3f(GLfloat x, GLfloat y, GLfloat z) override { Add("glRasterPos3f", {x, y, z}); }
    // GL_TRUE is recorded as 1 and GL_FALSE as 0.
    void DepthMask(GLboolean p_flag) override { Add("glDepthMask", {double(p_flag)}); }
    void ColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a) override {
        Add("glColorMask", {double(r), double(g), double(b), double(a)});
    }
    void Hint(GLenum p_target, GLenum p_mode) override { Add("glHint", {double(p_target), double(p_mode)}); }
    GLuint GenLists(GLsizei p_range) override;
    // Leaves next_list alone, so a deleted name is not handed out again.
    void DeleteLists(GLuint p_list, GLsizei p_range) override {
        Add("glDeleteLists", {double(p_list), double(p_range)});
    }
    // Calls made while a list is being built are recorded and take effect at once, whatever the
    // mode. CallLists does not replay them, so they appear once however often the list is called.
    void NewList(GLuint p_list, GLenum p_mode) override {
        Add("glNewList", {double(p_list), double(p_mode)});
    }
    void EndList() override { Add("glEndList", {}); }
    // Records the sizes, origin and advance; the bitmap's bits are dropped.
    void Bitmap(GLsizei w, GLsizei h, GLfloat xo, GLfloat yo, GLfloat xm, GLfloat ym,
                const GLubyte*) override {
        Add("glBitmap", {double(w), double(h), xo, yo, xm, ym});
    }
    void PixelStorei(GLenum p_name, GLint p_value) override {
        Add("glPixelStorei", {double(p_name), double(p_value)});
    }
    void ListBase(GLuint p_base) override { Add("glListBase", {double(p_base)}); }
    void CallLists(GLsizei p_count, GLenum p_type, const GLvoid* p_lists) override;
    // Saves nothing: a capability enabled between PushAttrib and PopAttrib still reads as enabled
    // afterwards, and so do point size and line width keep their last values.
    void PushAttrib(GLbitfield p_mask) override { Add("glPushAttrib", {double(p_mask)}); }
    void PopAttrib() override { Add("glPopAttrib", {}); }
    void MatrixMode(GLenum p_mode) override { Add("glMatrixMode", {double(p_mode)}); }
    void LoadIdentity() override { Add("glLoadIdentity", {}); }
    void Ortho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) override {
        Add("glOrtho", {l, r, b, t, n, f});
    }
    // Not kept for reading back: GetIntegerv answers 0, 0, 4, 4 whatever is set here.
    void Viewport(GLint x, GLint y, GLsizei w, GLsizei h) override {
        Add("glViewport", {double(x), double(y), double(w), double(h)});
    }
    void ClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a) override {
        Add("glClearColor", {r, g, b, a});
    }
    void ClearDepth(GLdouble p_depth) override { Add("glClearDepth", {p_depth}); }
    void Clear(GLbitfield p_mask) override { Add("glClear", {double(p_mask)}); }
    void DepthFunc(GLenum p_function) override { Add("glDepthFunc", {double(p_function)}); }
    void BlendFunc(GLenum s, GLenum d) override { Add("glBlendFunc", {double(s), double(d)}); }
    void ShadeModel(GLenum p_mode) override { Add("glShadeModel", {double(p_mode)}); }
    // Reads four floats whatever the name, so v must hold four.
    void LightModelfv(GLenum p_name, const GLfloat* v) override {
        Add("glLightModelfv", {double(p_name), v[0], v[1], v[2], v[3]});
    }
    void LightModeli(GLenum p_name, GLint p_value) override {
        Add("glLightModeli", {double(p_name), double(p_value)});
    }
    void FrontFace(GLenum p_mode) override { Add("glFrontFace", {double(p_mode)}); }
    void CullFace(GLenum p_mode) override { Add("glCullFace", {double(p_mode)}); }
    // The mask is unsigned, so a mask of all ones is recorded as 4294967295 and not as -1.
    void StencilFunc(GLenum f, GLint r, GLuint m) override {
        Add("glStencilFunc", {double(f), double(r), double(m)});
    }
    void StencilOp(GLenum a, GLenum b, GLenum c) override {
        Add("glStencilOp", {double(a), double(b), double(c)});
    }
    void LineStipple(GLint f, GLushort p) override { Add("glLineStipple", {double(f), double(p)}); }
    void Lightfv(GLenum p_light, GLenum p_name, const GLfloat* v) override;
    void Lightf(GLenum p_light, GLenum p_name, GLfloat p_value) override {
        Add("glLightf", {double(p_light), double(p_name), p_value});
    }
    void Flush() override { Add("glFlush", {}); }
    void GetDoublev(GLenum p_name, GLdouble* pv_values) override;
    void DeleteTextures(GLsizei n, const GLuint* ids) override;
    // Texture names count up from 1, as a fresh context gives them.
    void GenTextures(GLsizei n, GLuint* ids) override;
    // Enum values passed as integers are recorded as plain numbers: GL_LINEAR becomes 9729.
    void TexParameteri(GLenum p_target, GLenum p_name, GLint p_value) override {
        Add("glTexParameteri", {double(p_target), double(p_name), double(p_value)});
    }
    void Finish() override { Add("glFinish", {}); }
    // Reads zeros.
    void ReadPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum p_format, GLenum p_type,
                    GLvoid* pv) override;
    // Records the target, formats and size; the pixels are neither read nor kept.
    void Build2DMipmaps(GLenum p_target, GLint p_internal, GLsizei w, GLsizei h, GLenum p_format,
                        GLenum p_type, const GLvoid*) override {
        Add("gluBuild2DMipmaps",
            {double(p_target), double(p_internal), double(w), double(h), double(p_format), double(p_type)});
    }
    // Neither saves nor records anything; the work of the pair is done in PopClientAttrib, which
    // empties the array state.
    void PushClientAttrib(GLbitfield) override {}
    void PopClientAttrib() override;
    // Changes only the set that DrawElements checks and is not recorded; enabling an array twice
    // is the same as once.
    void EnableClientState(GLenum p_array) override { client_arrays.insert(p_array); }
    void DisableClientState(GLenum p_array) override { client_arrays.erase(p_array); }
    void VertexPointer(GLint p_size, GLenum p_type, GLsizei p_stride, const GLvoid* p_pointer) override;
    void NormalPointer(GLenum p_type, GLsizei p_stride, const GLvoid* p_pointer) override;
    void DrawElements(GLenum p_mode, GLsizei p_count, GLenum p_type, const GLvoid* p_indices) override;
    void Perspective(GLdouble fovy, GLdouble aspect, GLdouble n, GLdouble f) override {
        Add("gluPerspective", {fovy, aspect, n, f});
    }
    void LookAt(GLdouble ex, GLdouble ey, GLdouble ez, GLdouble cx, GLdouble cy, GLdouble cz, GLdouble ux,
                GLdouble uy, GLdouble uz) override {
        Add("gluLookAt", {ex, ey, ez, cx, cy, cz, ux, uy, uz});
    }
    void Ortho2D(GLdouble l, GLdouble r, GLdouble b, GLdouble t) override { Add("gluOrtho2D", {l, r, b, t}); }
    // Recorded under the GLU name, so search for "gluSphere"; the arguments are radius, slices and
    // stacks.
    void WireSphere(GLdouble p_radius, GLint p_slices, GLint p_stacks) override {
        Add("gluSphere", {p_radius, double(p_slices), double(p_stacks)});
    }

private:
    // Takes both by value and moves them in, so callers that build a vector can hand it over
    // without a copy. As calls may reallocate here, a reference or iterator into it does not
    // outlast the next recorded call.
    void Add(std::string p_name, std::vector<double> p_args) {
        calls.push_back({std::move(p_name), std::move(p_args)});
    }
};

} // namespace tv::test
