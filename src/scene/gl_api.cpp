/*
 * Sends drawing calls to OpenGL and GLU through a replaceable object. Apart from a few GLU helpers
 * that convert arguments or results, the methods pass their arguments straight on, so OpenGL's own
 * rules on call order and current context apply unchanged. gl_api() returns the object currently
 * installed, which is the plain forwarding one until a ScopedGlApi swaps in another for its
 * lifetime. That choice sits in one atomic pointer shared by the whole process, not one per
 * thread.
 */
#include "scene/gl_api.h"

#include <GL/glu.h>
#include <atomic>

namespace tv {
// Replaces the top of the name stack, so InitNames and a PushName must come first; on an empty
// stack OpenGL raises an error. Outside selection mode the call is ignored.
void GlApi::LoadName(GLuint p_name) {
    glLoadName(p_name);
}
// Until the matching End, OpenGL accepts only per-vertex calls such as Vertex3f, Normal3f,
// Color4f, TexCoord2f and Materialfv. State changes such as Enable, LineWidth or BindTexture have
// to be made before it.
void GlApi::Begin(GLenum p_mode) {
    glBegin(p_mode);
}
void GlApi::End() {
    glEnd();
}
void GlApi::Vertex3f(GLfloat p_x, GLfloat p_y, GLfloat p_z) {
    glVertex3f(p_x, p_y, p_z);
}
// Sets the current normal, which later vertices take until it changes, so it has to precede the
// Vertex3f it belongs to.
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
// Acts on the stack chosen by MatrixMode, so the matching PopMatrix must run under the same mode.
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
// The point goes through the current matrices. If it is clipped, the raster position becomes
// invalid and later Bitmap calls draw nothing until a valid one is set.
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
// Returns the first of p_range consecutive list names, or 0 when none could be reserved.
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
// Each entry is added to the base set by ListBase: with a base of 1000, the byte 65 runs list
// 1065.
void GlApi::CallLists(GLsizei p_count, GLenum p_type, const GLvoid* p_lists) {
    glCallLists(p_count, p_type, p_lists);
}
void GlApi::PushAttrib(GLbitfield p_mask) {
    glPushAttrib(p_mask);
}
void GlApi::PopAttrib() {
    glPopAttrib();
}

void GlApi::MatrixMode(GLenum p_mode) {
    glMatrixMode(p_mode);
}
void GlApi::LoadIdentity() {
    glLoadIdentity();
}
// Multiplies the current matrix instead of replacing it, so LoadIdentity normally comes first;
// Perspective, LookAt and Ortho2D behave the same way.
void GlApi::Ortho(GLdouble p_left, GLdouble p_right, GLdouble p_bottom, GLdouble p_top, GLdouble p_near,
                  GLdouble p_far) {
    glOrtho(p_left, p_right, p_bottom, p_top, p_near, p_far);
}
void GlApi::Viewport(GLint p_x, GLint p_y, GLsizei p_width, GLsizei p_height) {
    glViewport(p_x, p_y, p_width, p_height);
}
void GlApi::ClearColor(GLfloat p_r, GLfloat p_g, GLfloat p_b, GLfloat p_a) {
    glClearColor(p_r, p_g, p_b, p_a);
}
void GlApi::ClearDepth(GLdouble p_depth) {
    glClearDepth(p_depth);
}
void GlApi::Clear(GLbitfield p_mask) {
    glClear(p_mask);
}
void GlApi::DepthFunc(GLenum p_function) {
    glDepthFunc(p_function);
}
void GlApi::BlendFunc(GLenum p_source, GLenum p_destination) {
    glBlendFunc(p_source, p_destination);
}
void GlApi::ShadeModel(GLenum p_mode) {
    glShadeModel(p_mode);
}
void GlApi::LightModelfv(GLenum p_name, const GLfloat* p_values) {
    glLightModelfv(p_name, p_values);
}
void GlApi::LightModeli(GLenum p_name, GLint p_value) {
    glLightModeli(p_name, p_value);
}
void GlApi::FrontFace(GLenum p_mode) {
    glFrontFace(p_mode);
}
void GlApi::CullFace(GLenum p_mode) {
    glCullFace(p_mode);
}
void GlApi::StencilFunc(GLenum p_function, GLint p_reference, GLuint p_mask) {
    glStencilFunc(p_function, p_reference, p_mask);
}
void GlApi::StencilOp(GLenum p_fail, GLenum p_depth_fail, GLenum p_pass) {
    glStencilOp(p_fail, p_depth_fail, p_pass);
}
void GlApi::LineStipple(GLint p_factor, GLushort p_pattern) {
    glLineStipple(p_factor, p_pattern);
}
// A GL_POSITION value is transformed by the modelview matrix in force at the call, so the order
// relative to LookAt decides whether the light follows the camera or the scene.
void GlApi::Lightfv(GLenum p_light, GLenum p_name, const GLfloat* p_values) {
    glLightfv(p_light, p_name, p_values);
}
void GlApi::Lightf(GLenum p_light, GLenum p_name, GLfloat p_value) {
    glLightf(p_light, p_name, p_value);
}
void GlApi::Flush() {
    glFlush();
}
void GlApi::GetDoublev(GLenum p_name, GLdouble* pv_values) {
    glGetDoublev(p_name, pv_values);
}
void GlApi::DeleteTextures(GLsizei p_count, const GLuint* p_textures) {
    glDeleteTextures(p_count, p_textures);
}
void GlApi::GenTextures(GLsizei p_count, GLuint* pv_textures) {
    glGenTextures(p_count, pv_textures);
}
void GlApi::TexParameteri(GLenum p_target, GLenum p_name, GLint p_value) {
    glTexParameteri(p_target, p_name, p_value);
}
void GlApi::Finish() {
    glFinish();
}
// Rows are padded to GL_PACK_ALIGNMENT, 4 by default: 3 RGB byte pixels take 9 bytes but occupy
// 12. The buffer must allow for that unless PixelStorei changes it.
void GlApi::ReadPixels(GLint p_x, GLint p_y, GLsizei p_width, GLsizei p_height, GLenum p_format,
                       GLenum p_type, GLvoid* pv_pixels) {
    glReadPixels(p_x, p_y, p_width, p_height, p_format, p_type, pv_pixels);
}
void GlApi::Build2DMipmaps(GLenum p_target, GLint p_internalFormat, GLsizei p_width, GLsizei p_height,
                           GLenum p_format, GLenum p_type, const GLvoid* p_data) {
    gluBuild2DMipmaps(p_target, p_internalFormat, p_width, p_height, p_format, p_type, p_data);
}
void GlApi::Perspective(GLdouble p_fovy, GLdouble p_aspect, GLdouble p_near, GLdouble p_far) {
    gluPerspective(p_fovy, p_aspect, p_near, p_far);
}
void GlApi::LookAt(GLdouble p_eye_x, GLdouble p_eye_y, GLdouble p_eye_z, GLdouble p_centre_x,
                   GLdouble p_centre_y, GLdouble p_centre_z, GLdouble p_up_x, GLdouble p_up_y,
                   GLdouble p_up_z) {
    gluLookAt(p_eye_x, p_eye_y, p_eye_z, p_centre_x, p_centre_y, p_centre_z, p_up_x, p_up_y, p_up_z);
}
void GlApi::Ortho2D(GLdouble p_left, GLdouble p_right, GLdouble p_bottom, GLdouble p_top) {
    gluOrtho2D(p_left, p_right, p_bottom, p_top);
}
// Turns an object point into window coordinates, with matrices in OpenGL's column-major order.
// GLU's integer result becomes a bool.
bool GlApi::Project(const GLdouble p_object[3], const GLdouble p_model[16], const GLdouble p_projection[16],
                    const GLint p_viewport[4], GLdouble pv_window[3]) {
    return gluProject(p_object[0], p_object[1], p_object[2], p_model, p_projection, p_viewport, &pv_window[0],
                      &pv_window[1], &pv_window[2]) == GL_TRUE;
}
// The reverse of Project; a window depth of 0 lies on the near plane and 1 on the far plane with
// the default depth range. It returns false when the product of the matrices cannot be inverted.
bool GlApi::UnProject(const GLdouble p_window[3], const GLdouble p_model[16], const GLdouble p_projection[16],
                      const GLint p_viewport[4], GLdouble pv_object[3]) {
    return gluUnProject(p_window[0], p_window[1], p_window[2], p_model, p_projection, p_viewport,
                        &pv_object[0], &pv_object[1], &pv_object[2]) == GL_TRUE;
}
void GlApi::WireSphere(GLdouble p_radius, GLint p_slices, GLint p_stacks) {
    GLUquadric* quadric = gluNewQuadric();
    // GLU returns null when it runs out of memory; the sphere is then simply not drawn.
    if (quadric == nullptr)
        return;
    gluQuadricDrawStyle(quadric, GLU_LINE);
    gluQuadricNormals(quadric, GLU_SMOOTH);
    gluQuadricOrientation(quadric, GLU_OUTSIDE);
    // The sphere is centred on the origin of the current modelview frame with its poles on the z
    // axis, so callers place it by a matrix beforehand.
    gluSphere(quadric, p_radius, p_slices, p_stacks);
    gluDeleteQuadric(quadric);
}

namespace {

// Static storage lets this default outlive any scope, and g_current starts on it, so gl_api() has
// a target before anything is installed.
GlApi g_forwarding;
// Atomic, so that a table installed on one thread is seen whole by another.
std::atomic<GlApi*> g_current{&g_forwarding};

} // namespace

// Saves client state, such as the array pointers and their enable flags, which PushAttrib does not
// cover.
void GlApi::PushClientAttrib(GLbitfield p_mask) {
    glPushClientAttrib(p_mask);
}
void GlApi::PopClientAttrib() {
    glPopClientAttrib();
}
void GlApi::EnableClientState(GLenum p_array) {
    glEnableClientState(p_array);
}
void GlApi::DisableClientState(GLenum p_array) {
    glDisableClientState(p_array);
}
// Only the address is recorded; the memory is read at DrawElements, so the array must stay alive
// and unmoved until then. A stride of 0 means tightly packed, 12 bytes per vertex for three
// floats.
void GlApi::VertexPointer(GLint p_size, GLenum p_type, GLsizei p_stride, const GLvoid* p_pointer) {
    glVertexPointer(p_size, p_type, p_stride, p_pointer);
}
void GlApi::NormalPointer(GLenum p_type, GLsizei p_stride, const GLvoid* p_pointer) {
    glNormalPointer(p_type, p_stride, p_pointer);
}
// p_count is the number of indices, not of primitives: two separate triangles need 6.
void GlApi::DrawElements(GLenum p_mode, GLsizei p_count, GLenum p_type, const GLvoid* p_indices) {
    glDrawElements(p_mode, p_count, p_type, p_indices);
}
// Must be called before RenderMode(GL_SELECT), and the buffer must remain valid until selection
// mode is left.
void GlApi::SelectBuffer(GLsizei p_size, GLuint* pv_buffer) {
    glSelectBuffer(p_size, pv_buffer);
}
// The result concerns the mode being left: leaving GL_SELECT gives the number of hit records, or
// -1 if the buffer overflowed.
GLint GlApi::RenderMode(GLenum p_mode) {
    return glRenderMode(p_mode);
}
void GlApi::InitNames() {
    glInitNames();
}
void GlApi::PushName(GLuint p_name) {
    glPushName(p_name);
}
void GlApi::PopName() {
    glPopName();
}
// Multiplies the current matrix, so on the projection stack it goes after LoadIdentity and before
// Perspective or Ortho.
void GlApi::PickMatrix(GLdouble p_x, GLdouble p_y, GLdouble p_width, GLdouble p_height,
                       const GLint p_viewport[4]) {
    // The utility library takes a non-const viewport pointer.
    GLint viewport[4]{p_viewport[0], p_viewport[1], p_viewport[2], p_viewport[3]};
    gluPickMatrix(p_x, p_y, p_width, p_height, viewport);
}

// The acquire load pairs with the release in ScopedGlApi, so a thread that sees a new pointer also
// sees the writes made before it was installed. A reference kept by the caller does not follow
// later swaps.
GlApi& gl_api() {
    return *g_current.load(std::memory_order_acquire);
}

// Installs p_api and fetches the former object in one atomic step. Only the address is kept, so
// p_api must outlive this guard and any call still using it.
ScopedGlApi::ScopedGlApi(GlApi& p_api) : f_previous(g_current.exchange(&p_api, std::memory_order_acq_rel)) {}

// Puts back what was current at construction, so nested guards must end in reverse order. With A
// then B installed, ending B restores A, and ending A restores the forwarding object.
ScopedGlApi::~ScopedGlApi() {
    g_current.store(f_previous, std::memory_order_release);
}

} // namespace tv
