// Owning handles of a FreeType library and face, for the code that reads fonts with FreeType (the
// text metrics here, the bitmap fonts of the 3D view). Include only where FreeType is linked.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <string>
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

// A face with the library it was opened in; the face is released first, as FreeType requires.
struct FtFont {
    FtLibrary library;
    FtFace face;
};

// The first face of the font file, in a library of its own; both empty when either cannot be
// opened.
inline FtFont open_font_file(const std::string& p_file) {
    FtFont font;
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0)
        return font;
    font.library.reset(rawLibrary);
    FT_Face rawFace = nullptr;
    if (FT_New_Face(rawLibrary, p_file.c_str(), 0, &rawFace) != 0) {
        font.library.reset();
        return font;
    }
    font.face.reset(rawFace);
    return font;
}

} // namespace tv
