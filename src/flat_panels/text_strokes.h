// Texts as pen strokes: cutting tables and plotters draw and print with pens and knives, so a text
// is drawn as open 2D polylines in the coordinates of its first character cell. The stroke font
// itself is installed by an explicit call (the shell does, and so do tests); while none is
// installed a text has no strokes and its drawings show nothing.
#pragma once

#include "curves/listes_polygones.h"

#include <cstdint>
#include <functional>
#include <string>

namespace tv {

// Alignment of a stroked text: its first cell starting at x = 0, its end at x = 0, or centred on
// x = 0.
inline constexpr int32_t kAlignementTexteGauche = 0;
inline constexpr int32_t kAlignementTexteDroite = 1;
inline constexpr int32_t kAlignementTexteCentre = 2;

// Appends to p_polylines the strokes of p_texte with letters p_taille high, aligned by
// p_alignement, mirrored (p_symetrie 1 about the horizontal middle line of the text's frame, 2
// about its vertical middle line, 0 not at all).
using TextStrokesFunction = std::function<void(t_liste_polygone_2d& p_polylines, const std::string& p_texte,
                                               int32_t p_alignement, float p_taille, int32_t p_symetrie)>;

// Installs the stroke font (an empty one removes it); returns the one it replaces.
TextStrokesFunction SetTextStrokesFunction(TextStrokesFunction p_function);

// The strokes of the text through the installed font; nothing while none is installed.
void TextToPolylines(t_liste_polygone_2d& p_polylines, const std::string& p_texte, int32_t p_alignement,
                     float p_taille, int32_t p_symetrie);

} // namespace tv
