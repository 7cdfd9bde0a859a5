// The stroke font of panel numbers and lettering. Cutting tables and plotters draw with pens and
// knives, so a text must exist as strokes: 44 glyphs (A to Z, 0 to 9 and . , - _ \ / ^ +) on a grid
// of 7 x 7 points, in two designs. Below a density of 0.99 the outline design, whose strokes may
// stop short of the points they aim at (floating ends pulled in when the font is thinned); at 0.99
// or more the pen-path design of continuous strokes. A glyph of size T stands in x 0..T, y 0..2T,
// y upwards, its base line on y = 0.
#pragma once

#include "foundation/listes.h"
#include "foundation/types.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace tv {

// One stroke from pointDeb to pointFin; a floating end is pulled towards the other end when the
// font is thinned.
struct t_segmentNumero {
    t_vect2 pointDeb{0.0f, 0.0f};
    bool pointDebFlottant = false;
    t_vect2 pointFin{0.0f, 0.0f};
    bool pointFinFlottant = false;
};

// The strokes of one character (one UTF-16 unit).
class t_representationGraphiqueSymbol {
public:
    // The character with p_nbSeg strokes, all at the origin.
    t_representationGraphiqueSymbol(char16_t p_symbol, int32_t p_nbSeg);

    char16_t Getsymbol() const { return f_symbol; }
    int32_t nbSeg() const { return static_cast<int32_t>(f_arraySegment.size()); }
    // p_indice names a stroke (0 .. nbSeg - 1).
    void setSegment(int32_t p_indice, t_vect2 p_deb, bool p_debFlottant, t_vect2 p_fin, bool p_finFlottant);
    const t_segmentNumero& segment(int32_t p_indice) const;

private:
    char16_t f_symbol;
    std::vector<t_segmentNumero> f_arraySegment;
};

// The number of glyph slots: the letters, the digits and eight signs.
inline constexpr int32_t kNombreSymbolesNumeros = 44;

class t_Numeros {
public:
    // Densite 0.5, Taille 1, DecX and DecY 20, Outil 1, Forme 0, every switch off; the glyphs are
    // built at the first request.
    t_Numeros();
    t_Numeros(const t_Numeros&) = delete;
    t_Numeros& operator=(const t_Numeros&) = delete;
    ~t_Numeros();

    // Every write marks the glyphs for rebuilding.
    bool GetNumAuto() const { return f_NumAuto; }
    void SetNumAuto(bool v);
    // 1 = full strokes; below 0.99 the outline design with thinned strokes.
    float GetDensite() const { return f_Densite; }
    void SetDensite(float v);
    // Glyphs are Taille wide and twice as high.
    float GetTaille() const { return f_Taille; }
    void SetTaille(float v);
    // Offsets that callers add when placing glyphs.
    float GetDecX() const { return f_DecX; }
    void SetDecX(float v);
    float GetDecY() const { return f_DecY; }
    void SetDecY(float v);
    // 0 draws the strokes as traces, any other tool cuts them.
    int32_t GetOutil() const { return f_Outil; }
    void SetOutil(int32_t v);
    int32_t GetForme() const { return f_Forme; }
    void SetForme(int32_t v);
    // The underlined forms of 0, 5, 6, 8 and 9.
    bool GetUnderlineChars() const { return f_UnderlineChars; }
    void SetUnderlineChars(bool v);
    // The simplified digits of the pen-path design (then no underlined digit).
    bool GetSimplifiedNumbers() const { return f_SimplifiedNumbers; }
    void SetSimplifiedNumbers(bool v);
    bool Getinvalide() const { return f_invalide; }

    // Builds the grid for the current size and all 44 glyphs of the design and variants the
    // properties select, replacing those built before.
    void init_dessin_Numeros();
    // Fills the slot of p_symbol with the strokes between consecutive pairs of grid numbers
    // (1..49), without floating ends.
    void DefinirSymbole(char16_t p_symbol, const std::vector<int32_t>& p_points);
    // The same with a floating flag per grid number. Lists of different lengths, or a grid number
    // outside the grid, show "erreur avec: " and the character and leave the slot as it was.
    void DefinirSymboleFlottant(char16_t p_symbol, const std::vector<int32_t>& p_points,
                                const std::vector<bool>& p_flottants);
    // The slot of the upper-cased character; -1 when the font has no glyph for it.
    static int32_t IndiceSymbole(char16_t p_symbol);
    // A new list of two points (start and end) per stroke kept, in glyph order, after the thinning
    // by r = (1 - Densite) x Taille / 2; rebuilds the glyphs first when they are out of date. A
    // character without glyph gives an empty list.
    std::unique_ptr<t_liste_vect2> recupereListePointsSegments(char16_t p_symbol);

private:
    void invalidate() { f_invalide = true; }
    t_vect2 grid_point(int32_t p_numero) const;

    bool f_invalide = true;
    bool f_NumAuto = false;
    float f_Densite = 0.5f;
    float f_Taille = 1.0f;
    float f_DecX = 20.0f;
    float f_DecY = 20.0f;
    int32_t f_Outil = 1;
    int32_t f_Forme = 0;
    bool f_UnderlineChars = false;
    bool f_SimplifiedNumbers = false;
    std::array<std::unique_ptr<t_representationGraphiqueSymbol>, kNombreSymbolesNumeros>
        f_representationsSymbol;
    // The 49 grid points of the current size, row by row from the top.
    std::array<t_vect2, 49> f_grille{};
};

} // namespace tv
