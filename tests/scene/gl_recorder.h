// A stand-in for OpenGL that records every call with its arguments and keeps the little state
// the drawing reads back (switched-on capabilities, point size, line width, display lists).
#pragma once

#include "scene/gl_api.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tv::test {

struct GlCall {
    std::string name;
    std::vector<double> args;
};

class GlRecorder : public GlApi {
public:
    std::vector<GlCall> calls;
    std::set<GLenum> enabled;
    GLfloat point_size = 1;
    GLfloat line_width = 1;
    GLuint next_list = 1;

    // The calls of that name, in order.
    std::vector<GlCall> Named(std::string_view p_name) const;
    // The names of all calls, one per line, for messages.
    std::string Names() const;
    // The number of calls of that name.
    size_t Count(std::string_view p_name) const;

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
    void DepthMask(GLboolean p_flag) override { Add("glDepthMask", {double(p_flag)}); }
    void ColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a) override {
        Add("glColorMask", {double(r), double(g), double(b), double(a)});
    }
    void Hint(GLenum p_target, GLenum p_mode) override { Add("glHint", {double(p_target), double(p_mode)}); }
    GLuint GenLists(GLsizei p_range) override;
    void DeleteLists(GLuint p_list, GLsizei p_range) override {
        Add("glDeleteLists", {double(p_list), double(p_range)});
    }
    void NewList(GLuint p_list, GLenum p_mode) override {
        Add("glNewList", {double(p_list), double(p_mode)});
    }
    void EndList() override { Add("glEndList", {}); }
    void Bitmap(GLsizei w, GLsizei h, GLfloat xo, GLfloat yo, GLfloat xm, GLfloat ym,
                const GLubyte*) override {
        Add("glBitmap", {double(w), double(h), xo, yo, xm, ym});
    }
    void PixelStorei(GLenum p_name, GLint p_value) override {
        Add("glPixelStorei", {double(p_name), double(p_value)});
    }
    void ListBase(GLuint p_base) override { Add("glListBase", {double(p_base)}); }
    void CallLists(GLsizei p_count, GLenum p_type, const GLvoid* p_lists) override;
    void PushAttrib(GLbitfield p_mask) override { Add("glPushAttrib", {double(p_mask)}); }
    void PopAttrib() override { Add("glPopAttrib", {}); }

private:
    void Add(std::string p_name, std::vector<double> p_args) {
        calls.push_back({std::move(p_name), std::move(p_args)});
    }
};

} // namespace tv::test
