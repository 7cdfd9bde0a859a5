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
    virtual void MatrixMode(GLenum p_mode);
    virtual void LoadIdentity();
    virtual void Ortho(GLdouble p_left, GLdouble p_right, GLdouble p_bottom, GLdouble p_top, GLdouble p_near,
                       GLdouble p_far);
    virtual void Viewport(GLint p_x, GLint p_y, GLsizei p_width, GLsizei p_height);
    virtual void ClearColor(GLfloat p_r, GLfloat p_g, GLfloat p_b, GLfloat p_a);
    virtual void ClearDepth(GLdouble p_depth);
    virtual void Clear(GLbitfield p_mask);
    virtual void DepthFunc(GLenum p_function);
    virtual void BlendFunc(GLenum p_source, GLenum p_destination);
    virtual void ShadeModel(GLenum p_mode);
    virtual void LightModelfv(GLenum p_name, const GLfloat* p_values);
    virtual void LightModeli(GLenum p_name, GLint p_value);
    virtual void FrontFace(GLenum p_mode);
    virtual void CullFace(GLenum p_mode);
    virtual void StencilFunc(GLenum p_function, GLint p_reference, GLuint p_mask);
    virtual void StencilOp(GLenum p_fail, GLenum p_depth_fail, GLenum p_pass);
    virtual void LineStipple(GLint p_factor, GLushort p_pattern);
    // p_values holds four components, or three for GL_SPOT_DIRECTION.
    virtual void Lightfv(GLenum p_light, GLenum p_name, const GLfloat* p_values);
    virtual void Lightf(GLenum p_light, GLenum p_name, GLfloat p_value);
    virtual void Flush();
    virtual void GetDoublev(GLenum p_name, GLdouble* pv_values);
    virtual void DeleteTextures(GLsizei p_count, const GLuint* p_textures);
    virtual void GenTextures(GLsizei p_count, GLuint* pv_textures);
    virtual void TexParameteri(GLenum p_target, GLenum p_name, GLint p_value);
    virtual void Finish();
    virtual void ReadPixels(GLint p_x, GLint p_y, GLsizei p_width, GLsizei p_height, GLenum p_format,
                            GLenum p_type, GLvoid* pv_pixels);
    // Vertex arrays (OpenGL 1.1): the client state, the arrays, and the draw that reads them.
    virtual void PushClientAttrib(GLbitfield p_mask);
    virtual void PopClientAttrib();
    virtual void EnableClientState(GLenum p_array);
    virtual void DisableClientState(GLenum p_array);
    virtual void VertexPointer(GLint p_size, GLenum p_type, GLsizei p_stride, const GLvoid* p_pointer);
    virtual void NormalPointer(GLenum p_type, GLsizei p_stride, const GLvoid* p_pointer);
    virtual void DrawElements(GLenum p_mode, GLsizei p_count, GLenum p_type, const GLvoid* p_indices);
    // Selection mode (OpenGL 1.x): the hit buffer, the render mode (the hit count when leaving
    // GL_SELECT, negative after an overflow of the buffer) and the name stack.
    virtual void SelectBuffer(GLsizei p_size, GLuint* pv_buffer);
    virtual GLint RenderMode(GLenum p_mode);
    virtual void InitNames();
    virtual void PushName(GLuint p_name);
    virtual void PopName();

    // ---- the utility library ----
    virtual void Perspective(GLdouble p_fovy, GLdouble p_aspect, GLdouble p_near, GLdouble p_far);
    virtual void LookAt(GLdouble p_eye_x, GLdouble p_eye_y, GLdouble p_eye_z, GLdouble p_centre_x,
                        GLdouble p_centre_y, GLdouble p_centre_z, GLdouble p_up_x, GLdouble p_up_y,
                        GLdouble p_up_z);
    virtual void Ortho2D(GLdouble p_left, GLdouble p_right, GLdouble p_bottom, GLdouble p_top);
    // Restricts drawing to a p_width x p_height region centred on (p_x, p_y) of the viewport, for
    // selection mode.
    virtual void PickMatrix(GLdouble p_x, GLdouble p_y, GLdouble p_width, GLdouble p_height,
                            const GLint p_viewport[4]);
    // Window coordinates of an object point through the given matrices; false when they are singular.
    virtual bool Project(const GLdouble p_object[3], const GLdouble p_model[16],
                         const GLdouble p_projection[16], const GLint p_viewport[4], GLdouble pv_window[3]);
    virtual bool UnProject(const GLdouble p_window[3], const GLdouble p_model[16],
                           const GLdouble p_projection[16], const GLint p_viewport[4], GLdouble pv_object[3]);
    // The texture bound to p_target and its mipmaps, from one picture of p_width x p_height.
    virtual void Build2DMipmaps(GLenum p_target, GLint p_internalFormat, GLsizei p_width, GLsizei p_height,
                                GLenum p_format, GLenum p_type, const GLvoid* p_data);
    // A sphere around the origin drawn as lines, with smooth normals facing outwards.
    virtual void WireSphere(GLdouble p_radius, GLint p_slices, GLint p_stacks);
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
