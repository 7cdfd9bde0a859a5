// The OpenGL entry points the scene draws with, behind one small interface. The default forwards
// each call to the OpenGL library, into whatever context is current; tests install a recorder to
// see which calls the drawing makes, in which order and with which arguments.
#pragma once

#include <GL/gl.h>

namespace tv {

class GlApi {
public:
    GlApi() = default;
    GlApi(const GlApi&) = delete;
    GlApi& operator=(const GlApi&) = delete;
    virtual ~GlApi() = default;

    virtual void LoadName(GLuint p_name);
    virtual void Begin(GLenum p_mode);
    virtual void End();
    virtual void Vertex3f(GLfloat p_x, GLfloat p_y, GLfloat p_z);
    virtual void Normal3f(GLfloat p_x, GLfloat p_y, GLfloat p_z);
    virtual void TexCoord2f(GLfloat p_u, GLfloat p_v);
    virtual void Color3f(GLfloat p_r, GLfloat p_g, GLfloat p_b);
    virtual void Color4f(GLfloat p_r, GLfloat p_g, GLfloat p_b, GLfloat p_a);
    // p_values holds four components, or one for GL_SHININESS.
    virtual void Materialfv(GLenum p_face, GLenum p_name, const GLfloat* p_values);
    virtual void Enable(GLenum p_capability);
    virtual void Disable(GLenum p_capability);
    virtual void GetBooleanv(GLenum p_name, GLboolean* pv_values);
    virtual void GetFloatv(GLenum p_name, GLfloat* pv_values);
    virtual void GetIntegerv(GLenum p_name, GLint* pv_values);
    virtual void PointSize(GLfloat p_size);
    virtual void LineWidth(GLfloat p_width);
    virtual void PushMatrix();
    virtual void PopMatrix();
    virtual void Translatef(GLfloat p_x, GLfloat p_y, GLfloat p_z);
    virtual void BindTexture(GLenum p_target, GLuint p_texture);
    virtual void TexEnvf(GLenum p_target, GLenum p_name, GLfloat p_value);
    virtual void TexEnvi(GLenum p_target, GLenum p_name, GLint p_value);
    virtual void RasterPos3f(GLfloat p_x, GLfloat p_y, GLfloat p_z);
    virtual void DepthMask(GLboolean p_flag);
    virtual void ColorMask(GLboolean p_r, GLboolean p_g, GLboolean p_b, GLboolean p_a);
    virtual void Hint(GLenum p_target, GLenum p_mode);
    virtual GLuint GenLists(GLsizei p_range);
    virtual void DeleteLists(GLuint p_list, GLsizei p_range);
    virtual void NewList(GLuint p_list, GLenum p_mode);
    virtual void EndList();
    virtual void Bitmap(GLsizei p_width, GLsizei p_height, GLfloat p_xorig, GLfloat p_yorig, GLfloat p_xmove,
                        GLfloat p_ymove, const GLubyte* p_bitmap);
    virtual void PixelStorei(GLenum p_name, GLint p_value);
    virtual void ListBase(GLuint p_base);
    virtual void CallLists(GLsizei p_count, GLenum p_type, const GLvoid* p_lists);
    virtual void PushAttrib(GLbitfield p_mask);
    virtual void PopAttrib();
};

// The interface drawing goes through: the forwarding one unless a replacement is installed.
GlApi& gl_api();

// Installs a replacement for its lifetime, then puts back the one before it.
class ScopedGlApi {
public:
    explicit ScopedGlApi(GlApi& p_api);
    ScopedGlApi(const ScopedGlApi&) = delete;
    ScopedGlApi& operator=(const ScopedGlApi&) = delete;
    ~ScopedGlApi();

private:
    GlApi* f_previous;
};

} // namespace tv
