#include "scene/gl_api.h"

namespace tv {
void GlApi::LoadName(GLuint p_name) {
    glLoadName(p_name);
}
void GlApi::Begin(GLenum p_mode) {
    glBegin(p_mode);
}
void GlApi::End() {
    glEnd();
}
void GlApi::Vertex3f(GLfloat p_x, GLfloat p_y, GLfloat p_z) {
    glVertex3f(p_x, p_y, p_z);
}
void GlApi::Normal3f(GLfloat p_x, GLfloat p_y, GLfloat p_z) {
    glNormal3f(p_x, p_y, p_z);
}
void GlApi::TexCoord2f(GLfloat p_u, GLfloat p_v) {
    glTexCoord2f(p_u, p_v);
}
void GlApi::Color3f(GLfloat p_r, GLfloat p_g, GLfloat p_b) {
    glColor3f(p_r, p_g, p_b);
}
void GlApi::Color4f(GLfloat p_r, GLfloat p_g, GLfloat p_b, GLfloat p_a) {
    glColor4f(p_r, p_g, p_b, p_a);
}
void GlApi::Materialfv(GLenum p_face, GLenum p_name, const GLfloat* p_values) {
    glMaterialfv(p_face, p_name, p_values);
}
void GlApi::Enable(GLenum p_capability) {
    glEnable(p_capability);
}
void GlApi::Disable(GLenum p_capability) {
    glDisable(p_capability);
}
void GlApi::GetBooleanv(GLenum p_name, GLboolean* pv_values) {
    glGetBooleanv(p_name, pv_values);
}
void GlApi::GetFloatv(GLenum p_name, GLfloat* pv_values) {
    glGetFloatv(p_name, pv_values);
}
void GlApi::GetIntegerv(GLenum p_name, GLint* pv_values) {
    glGetIntegerv(p_name, pv_values);
}
void GlApi::PointSize(GLfloat p_size) {
    glPointSize(p_size);
}
void GlApi::LineWidth(GLfloat p_width) {
    glLineWidth(p_width);
}
void GlApi::PushMatrix() {
    glPushMatrix();
}
void GlApi::PopMatrix() {
    glPopMatrix();
}
void GlApi::Translatef(GLfloat p_x, GLfloat p_y, GLfloat p_z) {
    glTranslatef(p_x, p_y, p_z);
}
void GlApi::BindTexture(GLenum p_target, GLuint p_texture) {
    glBindTexture(p_target, p_texture);
}
void GlApi::TexEnvf(GLenum p_target, GLenum p_name, GLfloat p_value) {
    glTexEnvf(p_target, p_name, p_value);
}
void GlApi::TexEnvi(GLenum p_target, GLenum p_name, GLint p_value) {
    glTexEnvi(p_target, p_name, p_value);
}
void GlApi::RasterPos3f(GLfloat p_x, GLfloat p_y, GLfloat p_z) {
    glRasterPos3f(p_x, p_y, p_z);
}
void GlApi::DepthMask(GLboolean p_flag) {
    glDepthMask(p_flag);
}
void GlApi::ColorMask(GLboolean p_r, GLboolean p_g, GLboolean p_b, GLboolean p_a) {
    glColorMask(p_r, p_g, p_b, p_a);
}
void GlApi::Hint(GLenum p_target, GLenum p_mode) {
    glHint(p_target, p_mode);
}
GLuint GlApi::GenLists(GLsizei p_range) {
    return glGenLists(p_range);
}
void GlApi::DeleteLists(GLuint p_list, GLsizei p_range) {
    glDeleteLists(p_list, p_range);
}
void GlApi::NewList(GLuint p_list, GLenum p_mode) {
    glNewList(p_list, p_mode);
}
void GlApi::EndList() {
    glEndList();
}
void GlApi::Bitmap(GLsizei p_width, GLsizei p_height, GLfloat p_xorig, GLfloat p_yorig, GLfloat p_xmove,
                   GLfloat p_ymove, const GLubyte* p_bitmap) {
    glBitmap(p_width, p_height, p_xorig, p_yorig, p_xmove, p_ymove, p_bitmap);
}
void GlApi::PixelStorei(GLenum p_name, GLint p_value) {
    glPixelStorei(p_name, p_value);
}
void GlApi::ListBase(GLuint p_base) {
    glListBase(p_base);
}
void GlApi::CallLists(GLsizei p_count, GLenum p_type, const GLvoid* p_lists) {
    glCallLists(p_count, p_type, p_lists);
}
void GlApi::PushAttrib(GLbitfield p_mask) {
    glPushAttrib(p_mask);
}
void GlApi::PopAttrib() {
    glPopAttrib();
}

namespace {

GlApi g_forwarding;
GlApi* g_current = &g_forwarding;

} // namespace

GlApi& gl_api() {
    return *g_current;
}

ScopedGlApi::ScopedGlApi(GlApi& p_api) : f_previous(g_current) {
    g_current = &p_api;
}

ScopedGlApi::~ScopedGlApi() {
    g_current = f_previous;
}

} // namespace tv
