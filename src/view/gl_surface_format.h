// The surface format every OpenGL window of the program asks for, set before the QApplication
// exists: the scene draws with the fixed-function pipeline, which only a compatibility profile
// keeps, and the shadows need a stencil buffer.
#pragma once

namespace tv {

// Compatibility profile, depth 24 bits, stencil 8 bits, as the default surface format.
void set_default_gl_surface_format();

} // namespace tv
