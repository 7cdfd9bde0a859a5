// An OpenGL context without a window, for batch rendering and for tests that look at pixels: an
// EGL display on Mesa's surfaceless platform, a compatibility-profile context (so that the fixed
// function pipeline of the scene drawing is there), and a framebuffer object with colour, depth
// and stencil that the context draws into.
#pragma once

#include "platform/exceptions.h"
#include "platform/rgba_picture.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tv {

class EOffscreenContext : public Exception {
public:
    using Exception::Exception;
};

class OffscreenContext {
public:
    // Creates the context and its framebuffer of p_width x p_height pixels and makes it current
    // on this thread, with the framebuffer bound and the viewport covering it. Raises
    // EOffscreenContext, saying which step failed, when the machine gives no such context.
    OffscreenContext(int32_t p_width, int32_t p_height);
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;
    // Releases the context from the thread and frees it with its framebuffer.
    ~OffscreenContext();

    void MakeCurrent();
    // Leaves this thread without a current context.
    void ReleaseCurrent();

    int32_t GetWidth() const { return f_width; }
    int32_t GetHeight() const { return f_height; }

    // What the framebuffer holds, waiting for drawing to finish; OpenGL's rows run from the bottom,
    // the picture's from the top.
    RgbaPicture ReadPixels();

private:
    struct State;
    std::unique_ptr<State> f_state;
    int32_t f_width;
    int32_t f_height;
};

} // namespace tv
