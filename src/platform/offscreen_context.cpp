/*
 * Sets up an OpenGL context without any window, through EGL's surfaceless platform, and draws into
 * a framebuffer object whose picture can be read back. The constructor does the whole setup and
 * leaves the context current on the calling thread with the framebuffer bound, so drawing can
 * follow at once. A context is current on one thread at a time: to move it, call ReleaseCurrent on
 * the old thread, then MakeCurrent on the new one. ReadPixels works on the current context and
 * makes nothing current itself.
 */
#include "platform/offscreen_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

namespace tv {

namespace {

// The framebuffer-object entry points are not OpenGL 1.x: they are looked up by name.
struct FramebufferFunctions {
    PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
    PFNGLGENRENDERBUFFERSPROC GenRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC BindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;

    template <typename F> static bool Load(F& pv_function, const char* p_name) {
        pv_function = reinterpret_cast<F>(eglGetProcAddress(p_name));
        return pv_function != nullptr;
    }

    // Stops at the first name not found and leaves the later pointers null, so none of them may be
    // called unless this returned true.
    bool LoadAll() {
        return Load(GenFramebuffers, "glGenFramebuffers") &&
               Load(DeleteFramebuffers, "glDeleteFramebuffers") &&
               Load(BindFramebuffer, "glBindFramebuffer") && Load(GenRenderbuffers, "glGenRenderbuffers") &&
               Load(DeleteRenderbuffers, "glDeleteRenderbuffers") &&
               Load(BindRenderbuffer, "glBindRenderbuffer") &&
               Load(RenderbufferStorage, "glRenderbufferStorage") &&
               Load(FramebufferRenderbuffer, "glFramebufferRenderbuffer") &&
               Load(CheckFramebufferStatus, "glCheckFramebufferStatus");
    }
};

} // namespace

// Owns the EGL context and the OpenGL objects. Every handle starts out empty, so the destructor
// can also clean up when the constructor throws halfway: f_state is a finished member by then and
// is destroyed.
struct OffscreenContext::State {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    FramebufferFunctions fb;
    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depth_stencil = 0;

    ~State() {
        if (context != EGL_NO_CONTEXT) {
            // A framebuffer other than 0 also proves that the entry points were loaded, since it
            // is created through them. OpenGL objects can be deleted only with their context
            // current; if that fails, they go with the context, which shares them with no other.
            if (framebuffer != 0 && eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
                fb.BindFramebuffer(GL_FRAMEBUFFER, 0);
                fb.DeleteFramebuffers(1, &framebuffer);
                const GLuint buffers[2] = {colour, depth_stencil};
                fb.DeleteRenderbuffers(2, buffers);
            }
            // A context that is still current is only marked for destruction, so it is released
            // first. Afterwards the calling thread has no current context, and another one that
            // was in use there must be made current again.
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(display, context);
        }
        // The display stays initialised for the rest of the process: it is one per process
        // anyway, and terminating it unloads the driver under objects it still holds.
        eglReleaseThread();
    }
};

OffscreenContext::OffscreenContext(int32_t p_width, int32_t p_height)
    : f_state(std::make_unique<State>()), f_width(p_width), f_height(p_height) {
    if (p_width <= 0 || p_height <= 0)
        throw EOffscreenContext("Offscreen picture size must be positive");
    State& s = *f_state;
    auto get_platform_display =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (get_platform_display == nullptr)
        throw EOffscreenContext("EGL has no platform displays");
    // The surfaceless platform needs no window system, so this also works with no display server
    // running.
    s.display = get_platform_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (s.display == EGL_NO_DISPLAY)
        throw EOffscreenContext("EGL has no surfaceless display");
    EGLint major = 0;
    EGLint minor = 0;
    if (!eglInitialize(s.display, &major, &minor)) {
        s.display = EGL_NO_DISPLAY;
        throw EOffscreenContext("EGL surfaceless display cannot be initialised");
    }
    // The API bound for a new thread is OpenGL ES; without this call eglCreateContext would not
    // make a desktop OpenGL context.
    if (!eglBindAPI(EGL_OPENGL_API))
        throw EOffscreenContext("EGL does not offer OpenGL");
    // The surface type is named because its default asks for configurations that can draw to
    // windows. No pbuffer is created, and no colour or depth sizes are asked for, as the
    // renderbuffers below bring their own.
    const EGLint config_attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                        EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // The call can succeed and still find no match, so the count is tested too.
    if (!eglChooseConfig(s.display, config_attributes, &config, 1, &count) || count < 1)
        throw EOffscreenContext("EGL has no OpenGL configuration");
    const EGLint context_attributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                         EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    s.context = eglCreateContext(s.display, config, EGL_NO_CONTEXT, context_attributes);
    if (s.context == EGL_NO_CONTEXT)
        throw EOffscreenContext("EGL cannot create a compatibility-profile OpenGL context");
    // With no surface there is no default framebuffer to draw to; the framebuffer object built
    // below takes its place.
    if (!eglMakeCurrent(s.display, EGL_NO_SURFACE, EGL_NO_SURFACE, s.context))
        throw EOffscreenContext("EGL cannot make the OpenGL context current");
    if (!s.fb.LoadAll())
        throw EOffscreenContext("OpenGL has no framebuffer objects");
    s.fb.GenRenderbuffers(1, &s.colour);
    s.fb.BindRenderbuffer(GL_RENDERBUFFER, s.colour);
    s.fb.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, p_width, p_height);
    s.fb.GenRenderbuffers(1, &s.depth_stencil);
    s.fb.BindRenderbuffer(GL_RENDERBUFFER, s.depth_stencil);
    // One packed buffer serves both depth and stencil, and has the same size as the colour buffer.
    s.fb.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, p_width, p_height);
    s.fb.GenFramebuffers(1, &s.framebuffer);
    s.fb.BindFramebuffer(GL_FRAMEBUFFER, s.framebuffer);
    s.fb.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, s.colour);
    s.fb.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                 s.depth_stencil);
    // Storage that could not be allocated, for instance for too large a picture, shows up here as
    // an incomplete attachment.
    if (s.fb.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw EOffscreenContext("OpenGL framebuffer is incomplete");
    // A context normally takes its first viewport from its surface, and here there is none to give
    // a size. The viewport belongs to the context, so MakeCurrent need not set it again.
    glViewport(0, 0, p_width, p_height);
}

// Defined here because the unique_ptr can delete State only where the type is complete.
OffscreenContext::~OffscreenContext() = default;

void OffscreenContext::MakeCurrent() {
    if (!eglMakeCurrent(f_state->display, EGL_NO_SURFACE, EGL_NO_SURFACE, f_state->context))
        throw EOffscreenContext("EGL cannot make the OpenGL context current");
    // Binds the framebuffer again in case other code bound a different one while using this
    // context.
    f_state->fb.BindFramebuffer(GL_FRAMEBUFFER, f_state->framebuffer);
}

void OffscreenContext::ReleaseCurrent() {
    eglMakeCurrent(f_state->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

// Reads the framebuffer bound at the time, so the context must be current with its own framebuffer
// bound, as the constructor and MakeCurrent leave it. The picture has four bytes per pixel in RGBA
// order, top row first.
RgbaPicture OffscreenContext::ReadPixels() {
    RgbaPicture picture;
    picture.width = f_width;
    picture.height = f_height;
    const size_t row_bytes = static_cast<size_t>(f_width) * 4;
    std::vector<uint8_t> bottom_up(row_bytes * static_cast<size_t>(f_height));
    glFinish();
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    // Rows are packed without padding to match row_bytes. With an alignment of 8, a row of 3
    // pixels would take 16 bytes instead of 12 and run past the vector. The previous setting is
    // put back after the read.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, f_width, f_height, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    picture.pixels.resize(bottom_up.size());
    // OpenGL delivers the bottom row first, so the rows are copied in reverse: with a height of 3,
    // row 0 of the picture comes from row 2 of the buffer.
    for (int32_t row = 0; row < f_height; ++row) {
        const auto source =
            bottom_up.begin() + static_cast<ptrdiff_t>(row_bytes * static_cast<size_t>(f_height - 1 - row));
        std::copy_n(source, row_bytes,
                    picture.pixels.begin() + static_cast<ptrdiff_t>(row_bytes * static_cast<size_t>(row)));
    }
    return picture;
}

} // namespace tv
