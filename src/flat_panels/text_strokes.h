// Texts as pen strokes: cutting tables and plotters draw and print with pens and knives, so a text
// is drawn as open 2D polylines of the stroke font (flat_panels/stroke_font.h), in the pen-path
// design, in the coordinates of its first character cell.
#pragma once

#include "curves/listes_polygones.h"

#include <cstdint>
#include <string>

namespace tv {

// Alignment of a stroked text: its first cell starting at x = 0, its end at x = 0, or centred on
// x = 0.
inline constexpr int32_t kAlignementTexteGauche = 0;
inline constexpr int32_t kAlignementTexteDroite = 1;
inline constexpr int32_t kAlignementTexteCentre = 2;

// Appends to p_polylines the strokes of p_texte with letters p_taille high and p_taille / 2 wide,
// one character every p_taille (pulled back 0.7 of a step at every "." and ","), aligned by
// p_alignement on the frame of all its strokes, then mirrored (p_symetrie 1 about the horizontal
// middle line of that frame, 2 about its vertical middle line, 0 not at all). The strokes of one
// character that follow each other make one polyline; characters without glyph (the blank among
// them) take their step and draw nothing.
void TextToPolylines(t_liste_polygone_2d& p_polylines, const std::string& p_texte, int32_t p_alignement,
                     float p_taille, int32_t p_symetrie);

} // namespace tv
