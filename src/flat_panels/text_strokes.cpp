#include "flat_panels/text_strokes.h"

#include <utility>

namespace tv {

namespace {

TextStrokesFunction& InstalledFunction() {
    static TextStrokesFunction function;
    return function;
}

} // namespace

TextStrokesFunction SetTextStrokesFunction(TextStrokesFunction p_function) {
    return std::exchange(InstalledFunction(), std::move(p_function));
}

void TextToPolylines(t_liste_polygone_2d& p_polylines, const std::string& p_texte, int32_t p_alignement,
                     float p_taille, int32_t p_symetrie) {
    if (const TextStrokesFunction& function = InstalledFunction())
        function(p_polylines, p_texte, p_alignement, p_taille, p_symetrie);
}

} // namespace tv
