// Owning handles of a FreeType library and face, for the code that reads fonts with FreeType (the
// text metrics here, the bitmap fonts of the 3D view). Include only where FreeType is linked.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <type_traits>

namespace tv {

struct FtLibraryDeleter {
    void operator()(FT_Library p_library) const { FT_Done_FreeType(p_library); }
};
struct FtFaceDeleter {
    void operator()(FT_Face p_face) const { FT_Done_Face(p_face); }
};
using FtLibrary = std::unique_ptr<std::remove_pointer_t<FT_Library>, FtLibraryDeleter>;
using FtFace = std::unique_ptr<std::remove_pointer_t<FT_Face>, FtFaceDeleter>;

} // namespace tv
