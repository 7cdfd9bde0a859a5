/*
 * Carries the recorder's calls that need more than one line: searches over the recorded list,
 * state that is read back, and arguments that arrive through pointers. Recording goes through Add,
 * while the Get queries only answer and leave no trace in the list. An array draw is replayed
 * through Begin, Normal3f, Vertex3f and End, so the vertex array must be enabled and its pointer
 * set beforehand.
 */
#include "scene/gl_recorder.h"

#include <cstring>
#include <stdexcept>

namespace tv::test {

// Compares the whole recorded name, such as "glBegin", and returns copies that stay valid when
// calls grows or is cleared.
std::vector<GlCall> GlRecorder::Named(std::string_view p_name) const {
    std::vector<GlCall> result;
    for (const GlCall& call : calls)
        if (call.name == p_name)
            result.push_back(call);
    return result;
}

size_t GlRecorder::Count(std::string_view p_name) const {
    return Named(p_name).size();
}

std::string GlRecorder::Names() const {
    std::string text;
    for (const GlCall& call : calls) {
        text += call.name;
        // std::to_string gives six decimals, so LoadName(7) prints as "glLoadName 7.000000".
        for (double a : call.args)
            text += " " + std::to_string(a);
        text += "\n";
    }
    return text;
}

// Resets to no arrays at all, since the matching push saves nothing; DrawElements then throws
// until an array is enabled and set again.
void GlRecorder::PopClientAttrib() {
    client_arrays.clear();
    vertex_array = nullptr;
    normal_array = nullptr;
}

void GlRecorder::VertexPointer(GLint p_size, GLenum p_type, GLsizei p_stride, const GLvoid* p_pointer) {
    // The drawing hands packed x, y, z floats; anything else is a fault of the drawing.
    if (p_size != 3 || p_type != GL_FLOAT || p_stride != 0)
        throw std::logic_error("glVertexPointer: packed float triples expected");
    vertex_array = static_cast<const GLfloat*>(p_pointer);
}

void GlRecorder::NormalPointer(GLenum p_type, GLsizei p_stride, const GLvoid* p_pointer) {
    if (p_type != GL_FLOAT || p_stride != 0)
        throw std::logic_error("glNormalPointer: packed float triples expected");
    normal_array = static_cast<const GLfloat*>(p_pointer);
}

void GlRecorder::DrawElements(GLenum p_mode, GLsizei p_count, GLenum p_type, const GLvoid* p_indices) {
    // Checked before anything is counted or recorded, so a throw leaves calls and array_draws as
    // they were.
    if (p_type != GL_UNSIGNED_INT || client_arrays.count(GL_VERTEX_ARRAY) == 0 || vertex_array == nullptr)
        throw std::logic_error("glDrawElements: unsigned indices into an enabled vertex array expected");
    // Normals are optional: without both the enabled state and a pointer, only vertices are
    // recorded.
    const bool normals = client_arrays.count(GL_NORMAL_ARRAY) != 0 && normal_array != nullptr;
    const auto* indices = static_cast<const GLuint*>(p_indices);
    ++array_draws;
    Begin(p_mode);
    for (GLsizei i = 0; i < p_count; ++i) {
        // Index 2 gives 6 and reads floats 6, 7 and 8; widening first keeps the product from
        // wrapping at 32 bits.
        const size_t at = 3 * size_t(indices[i]);
        if (normals)
            Normal3f(normal_array[at], normal_array[at + 1], normal_array[at + 2]);
        Vertex3f(vertex_array[at], vertex_array[at + 1], vertex_array[at + 2]);
    }
    End();
}

void GlRecorder::Materialfv(GLenum p_face, GLenum p_name, const GLfloat* v) {
    std::vector<double> args{double(p_face), double(p_name)};
    // Shininess is a single float, so reading four would run past it; for other names v must hold
    // four.
    const int n = p_name == GL_SHININESS ? 1 : 4;
    for (int i = 0; i < n; ++i)
        args.push_back(v[i]);
    Add("glMaterialfv", std::move(args));
}

void GlRecorder::Lightfv(GLenum p_light, GLenum p_name, const GLfloat* v) {
    std::vector<double> args{double(p_light), double(p_name)};
    const int n = p_name == GL_SPOT_DIRECTION ? 3 : 4;
    for (int i = 0; i < n; ++i)
        args.push_back(v[i]);
    Add("glLightfv", std::move(args));
}

void GlRecorder::GetDoublev(GLenum, GLdouble* pv_values) {
    // An identity matrix: enough for what reads matrices back.
    for (int i = 0; i < 16; ++i)
        pv_values[i] = i % 5 == 0 ? 1 : 0;
}

void GlRecorder::DeleteTextures(GLsizei n, const GLuint* ids) {
    std::vector<double> args;
    for (GLsizei i = 0; i < n; ++i)
        args.push_back(ids[i]);
    Add("glDeleteTextures", std::move(args));
}

void GlRecorder::Enable(GLenum p_capability) {
    // A set, not a counter: one Disable undoes two Enables, though all three calls are recorded.
    enabled.insert(p_capability);
    Add("glEnable", {double(p_capability)});
}

void GlRecorder::Disable(GLenum p_capability) {
    enabled.erase(p_capability);
    Add("glDisable", {double(p_capability)});
}

void GlRecorder::GetBooleanv(GLenum p_name, GLboolean* pv_values) {
    *pv_values = enabled.count(p_name) != 0 ? GL_TRUE : GL_FALSE;
}

void GlRecorder::GetFloatv(GLenum p_name, GLfloat* pv_values) {
    *pv_values = p_name == GL_POINT_SIZE ? point_size : p_name == GL_LINE_WIDTH ? line_width : 0;
}

void GlRecorder::GetIntegerv(GLenum p_name, GLint* pv_values) {
    if (p_name == GL_VIEWPORT) {
        const GLint viewport[4]{0, 0, 4, 4};
        std::memcpy(pv_values, viewport, sizeof(viewport));
        // Without this return the last line would overwrite the viewport's x with 4.
        return;
    }
    *pv_values = p_name == GL_MAX_TEXTURE_SIZE ? 4096 : 4;
}

void GlRecorder::GenTextures(GLsizei n, GLuint* ids) {
    std::vector<double> args;
    for (GLsizei i = 0; i < n; ++i) {
        // A new recorder asked for three names hands out 1, 2 and 3, and records them instead of
        // the count.
        ids[i] = next_texture++;
        args.push_back(ids[i]);
    }
    Add("glGenTextures", std::move(args));
}

void GlRecorder::ReadPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum p_format, GLenum p_type,
                            GLvoid* pv) {
    Add("glReadPixels", {double(x), double(y), double(w), double(h), double(p_format), double(p_type)});
    // Four bytes per pixel whatever the format and type: 2 by 3 pixels clear 24 bytes, which pv
    // must hold.
    std::memset(pv, 0, static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
}

void GlRecorder::PointSize(GLfloat p_size) {
    point_size = p_size;
    Add("glPointSize", {p_size});
}

void GlRecorder::LineWidth(GLfloat p_width) {
    line_width = p_width;
    Add("glLineWidth", {p_width});
}

GLuint GlRecorder::GenLists(GLsizei p_range) {
    // A next_list of 0 stays 0 and is returned, as GL does when it has no lists to give; otherwise
    // a range of 3 moves it from 1 to 4.
    const GLuint base = next_list;
    if (base != 0)
        next_list += static_cast<GLuint>(p_range);
    Add("glGenLists", {double(p_range)});
    return base;
}

void GlRecorder::CallLists(GLsizei p_count, GLenum p_type, const GLvoid* p_lists) {
    std::vector<double> args{double(p_type)};
    // The names are read as bytes whatever p_type says: "AB" is recorded as the type, 65 and 66.
    const auto* bytes = static_cast<const GLubyte*>(p_lists);
    for (GLsizei i = 0; i < p_count; ++i)
        args.push_back(bytes[i]);
    Add("glCallLists", std::move(args));
}

} // namespace tv::test
