/*
 * Builds drawable line segments for capital letters, digits and a few signs from a table of
 * strokes on a 7 by 7 grid. recupereListePointsSegments is the way in: when the glyphs are out of
 * date it has init_dessin_Numeros scale the grid, choose a stroke list per symbol and store the
 * glyphs through DefinirSymboleFlottant. It then looks up the glyph by its slot and returns its
 * segments as pairs of points, shortened at floating ends. The density matters twice, in the
 * choice of the stroke list and in the shortening, and both places use the same 0.99 limit.
 */
#include "flat_panels/stroke_font.h"

#include "foundation/vect_value.h"
#include "platform/codecs.h"
#include "platform/notifier.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

namespace tv {

namespace {

// The glyph table: strokes "a-b" from grid point a to grid point b, in drawing order; a star
// marks a floating end. Absent variants are nullptr.
struct GlyphTableRow {
    // Letters stand here as capitals; IndiceSymbole brings small letters to the same slot.
    char16_t symbol;
    // Used when the density is below 0.99. The stars take effect in this mode alone.
    const char* outline;
    const char* outlineUnderlined;
    // Used from density 0.99 upwards. Many of these lists go back over a stroke to reach the next
    // one, as "22-26 26-22" in F.
    const char* penPath;
    const char* penPathUnderlined;
    // Present for the ten digits and for no other symbol, so it may be read for digits only.
    const char* simplified;
};

// clang-format off
constexpr std::array<GlyphTableRow, kNombreSymbolesNumeros> kGlyphTable{{
    {u'A', "43-1* 1*-7* 7*-49 22*-28*", nullptr, "43-23 23-3 3-5 5-27 27-49 49-27 27-23", nullptr, nullptr},
    {u'B', "43*-1* 1*-6* 6*-20* 20*-28* 28*-49* 49*-43* 22*-28*", nullptr,
     "43-1 1-4 4-12 12-19 19-25 25-22 22-27 27-35 35-42 42-48 48-43", nullptr, nullptr},
    {u'C', "7-1* 1*-43* 43*-49", nullptr, "14-6 6-2 2-8 8-36 36-44 44-48 48-42", nullptr, nullptr},
    {u'D', "6*-1* 1*-43* 43*-48* 48-42 42*-14* 14-6", nullptr, "1-5 5-14 14-42 42-47 47-43 43-1", nullptr, nullptr},
    {u'E', "6-1* 1*-43* 43*-49 22*-25", nullptr, "6-1 1-22 22-26 26-22 22-43 43-49", nullptr, nullptr},
    {u'F', "6-1* 1*-43 22*-25", nullptr, "6-1 1-22 22-26 26-22 22-43", nullptr, nullptr},
    {u'G', "6-1* 1*-43* 43*-49* 49*-28* 28*-25", nullptr, "6-2 2-8 8-36 36-44 44-48 48-42 42-35 35-27 27-25",
     nullptr, nullptr},
    {u'H', "1-43 7-49 22*-28*", nullptr, "1-43 43-22 22-28 28-49 49-7", nullptr, nullptr},
    {u'I', "3-5 4*-46* 45-47", nullptr, "3-5 5-4 4-46 46-45 45-47", nullptr, nullptr},
    {u'J', "3-5 4*-46* 46-44* 44-30", nullptr, "6-7 7-42 42-48 48-44 44-36", nullptr, nullptr},
    {u'K', "1-43 22*-6 22*-49", nullptr, "1-43 43-22 22-5 5-22 22-49", nullptr, nullptr},
    {u'L', "1-43* 43*-49", nullptr, "1-43 43-49", nullptr, nullptr},
    {u'M', "43-1 1*-25* 25*-7* 7-49", nullptr, "43-1 1-25 25-7 7-49", nullptr, nullptr},
    {u'N', "43-1 1*-49* 49-7", nullptr, "44-2 2-48 48-6", nullptr, nullptr},
    {u'O', "1*-43* 43*-49* 49*-7* 7*-1*", nullptr, "2-8 8-36 36-44 44-48 48-42 42-14 14-6 6-2", nullptr, nullptr},
    {u'P', "43-1* 1*-7* 7*-28* 28*-22*", nullptr, "43-1 1-6 6-14 14-21 21-27 27-22", nullptr, nullptr},
    {u'Q', "49*-7* 7*-1* 1*-43* 43*-49* 49-32", nullptr, "42-14 14-6 6-2 2-8 8-36 36-44 44-48 48-42 42-49 49-33",
     nullptr, nullptr},
    {u'R', "43-1* 1*-7* 7*-28* 28*-22* 26*-49", nullptr, "43-1 1-6 6-14 14-28 28-22 22-26 26-49", nullptr, nullptr},
    {u'S', "7-1* 1*-22* 22*-28* 28*-49* 49*-43", nullptr,
     "14-6 6-2 2-8 8-15 15-23 23-27 27-35 35-42 42-48 48-44 44-36", nullptr, nullptr},
    {u'T', "1-7 4*-46", nullptr, "1-7 7-4 4-46", nullptr, nullptr},
    {u'U', "1-43* 43*-49* 49*-7", nullptr, "1-36 36-44 44-48 48-42 42-7", nullptr, nullptr},
    {u'V', "1-46* 46*-7", nullptr, "1-46 46-7", nullptr, nullptr},
    {u'W', "1-44 44*-25* 25*-48* 48-7", nullptr, "1-44 44-25 25-48 48-7", nullptr, nullptr},
    {u'X', "1-49 43-25* 25*-7", nullptr, "1-49 49-25 25-43 43-7", nullptr, nullptr},
    {u'Y', "1-25* 7-25* 25-46", nullptr, "1-25 25-7 7-25 25-46", nullptr, nullptr},
    {u'Z', "1-7 7*-43* 43-49", nullptr, "1-7 7-43 43-49", nullptr, nullptr},
    {u'0', "1*-43* 43*-49* 49*-7* 7*-1* 1*-49*", "1*-36* 36*-42* 42*-7* 7*-1* 1*-42* 49*-43*",
     "1-43 43-49 49-7 7-1 1-49", "1-36 36-42 42-7 7-1 1-42 42-49 49-43", "1-43 43-49 49-7 7-1"},
    {u'1', "16-4 4*-46* 44-48", nullptr, "16-4 4-46 46-44 44-48", nullptr, "9-4 4-46"},
    {u'2', "8-2 2*-7 7*-21* 21*-29* 29-43 43*-49", nullptr, "8-2 2-7 7-21 21-29 29-43 43-49", nullptr,
     "3-6 6-43 43-49"},
    {u'3', "1-7* 7*-49* 49*-43 25-28*", nullptr, "1-7 7-28 28-25 25-28 28-49 49-43", nullptr,
     "2-6 6-25 25-49 49-43"},
    {u'4', "4-29* 29-32* 32*-35 18-46", nullptr, "4-29 29-35 35-32 32-18 18-46", nullptr, "4-22 22-28 28-49"},
    {u'5', "7-1* 1*-22* 22*-28* 28*-49* 49*-43", "7-1* 1*-22* 22*-28* 28*-42* 49*-43 36-42*",
     "7-1 1-22 22-28 28-49 49-43", "7-1 1-22 22-28 28-42 42-36 36-43 43-49", "6-2 2-22 22-28 28-44"},
    {u'6', "6-1* 1*-43* 43*-49* 49*-28* 28*-22*", "6-1* 1*-43* 43*-49* 49*-28* 28*-22* 36*-42",
     "6-1 1-43 43-49 49-28 28-22", "6-1 1-43 43-49 49-28 28-22 22-36 36-42", "5-43 43-49 49-24"},
    {u'7', "1-7 7*-43 24-25* 25*-26", nullptr, "1-7 7-25 25-24 24-26 26-25 25-43", nullptr, "1-7 7-43"},
    {u'8', "2-6 6*-14* 14-21 21*-27* 27*-35* 35-42 42*-48* 48-44 44*-36* 36-29 29*-23* 23*-15* 15-8 8*-2* 23*-27*",
     "2-6 6*-14* 14-21 21*-27* 27*-35* 35-42 42*-48* 48-44 44*-36* 36-29 29*-23* 23*-15* 15-8 8*-2* 23*-27* 36*-42*",
     "2-6 6-14 14-21 21-27 27-35 35-42 42-48 48-44 44-36 36-29 29-23 23-27 27-23 23-15 15-8 8-2",
     "2-6 6-14 14-21 21-27 27-35 35-42 42-36 36-42 42-48 48-44 44-36 36-29 29-23 23-27 27-23 23-15 15-8 8-2",
     "2-6 6-43 43-49 49-2"},
    {u'9', "43-49* 49*-7* 7*-1* 1*-22* 22*-28*", "43-49* 49*-7* 7*-1* 1*-22* 22*-28* 42*-36",
     "43-49 49-7 7-1 1-22 22-28", "43-49 49-7 7-1 1-22 22-28 28-42 42-36", "45-7 7-1 1-26"},
    {u'.', "46-46", nullptr, "46-46", nullptr, nullptr},
    {u',', "39-45", nullptr, "39-45", nullptr, nullptr},
    {u'-', "22-28", nullptr, "22-28", nullptr, nullptr},
    {u'_', "43-49", nullptr, "43-49", nullptr, nullptr},
    {u'\\', "1-49", nullptr, "1-49", nullptr, nullptr},
    {u'/', "7-43", nullptr, "7-43", nullptr, nullptr},
    {u'^', "22-4 4-28 49-25 25-43", nullptr, "22-4 4-28 49-25 25-43", nullptr, nullptr},
    {u'+', "4-18 26-28 32-46 24-22", nullptr, "4-18 26-28 32-46 24-22", nullptr, nullptr},
}};
// clang-format on

// Column x and row y of the grid, in glyph sizes.
constexpr std::array<float, 7> kGridColumns{0.0f, 1.0f / 8, 3.0f / 8, 0.5f, 5.0f / 8, 7.0f / 8, 1.0f};
// Rows run from the top down: point 1 is the top left corner, 7 the top right, 25 the centre, 43
// the bottom left and 49 the bottom right. A glyph is therefore one size wide and two sizes high.
constexpr std::array<float, 7> kGridRows{2.0f, 15.0f / 8, 9.0f / 8, 1.0f, 7.0f / 8, 1.0f / 8, 0.0f};

// Seven columns by seven rows; grid numbers run from 1 to this value.
constexpr int32_t kGridSize = 49;

// The grid numbers of a stroke list and the floating flag of each.
void parse_strokes(std::string_view p_strokes, std::vector<int32_t>& pv_points,
                   std::vector<bool>& pv_flottants) {
    size_t i = 0;
    while (i < p_strokes.size()) {
        // Dashes and spaces are skipped alike, so strokes are recovered by position: numbers 2k
        // and 2k+1 are the two ends of stroke k. "43-1* 1*-7*" gives 43, 1, 1, 7 with the flags
        // false, true, true, true.
        if (p_strokes[i] == ' ' || p_strokes[i] == '-') {
            ++i;
            continue;
        }
        // The position moves on over digits and a star behind them, so a stroke string must hold
        // nothing besides these and the two separators.
        int32_t value = 0;
        while (i < p_strokes.size() && p_strokes[i] >= '0' && p_strokes[i] <= '9')
            value = value * 10 + (p_strokes[i++] - '0');
        const bool flottant = i < p_strokes.size() && p_strokes[i] == '*';
        if (flottant)
            ++i;
        pv_points.push_back(value);
        pv_flottants.push_back(flottant);
    }
}

// Changes a to z alone; accented letters pass unchanged and so find no slot.
char16_t upper_case(char16_t p_symbol) {
    return (p_symbol >= u'a' && p_symbol <= u'z') ? static_cast<char16_t>(p_symbol - u'a' + u'A') : p_symbol;
}

} // namespace

// ---- t_representationGraphiqueSymbol -----------------------------------------------------------

t_representationGraphiqueSymbol::t_representationGraphiqueSymbol(char16_t p_symbol, int32_t p_nbSeg)
    : f_symbol(p_symbol), f_arraySegment(static_cast<size_t>(p_nbSeg > 0 ? p_nbSeg : 0)) {}

void t_representationGraphiqueSymbol::setSegment(int32_t p_indice, t_vect2 p_deb, bool p_debFlottant,
                                                 t_vect2 p_fin, bool p_finFlottant) {
    // at checks the range: an index past the end raises std::out_of_range, and so does a negative
    // one, which becomes a huge size_t.
    t_segmentNumero& s = f_arraySegment.at(static_cast<size_t>(p_indice));
    s.pointDeb = p_deb;
    s.pointDebFlottant = p_debFlottant;
    s.pointFin = p_fin;
    s.pointFinFlottant = p_finFlottant;
}

const t_segmentNumero& t_representationGraphiqueSymbol::segment(int32_t p_indice) const {
    return f_arraySegment.at(static_cast<size_t>(p_indice));
}

// ---- t_Numeros ---------------------------------------------------------------------------------

t_Numeros::t_Numeros() = default;
t_Numeros::~t_Numeros() = default;

// The setters all end with invalidate, which matters for the settings the stored glyphs are built
// from: size, density, underlining and simplified digits.
void t_Numeros::SetNumAuto(bool v) {
    f_NumAuto = v;
    invalidate();
}
// The density picks the stroke list when the glyphs are built and is read again when points are
// fetched. Without a rebuild, a change across 0.99 would combine the list of one mode with the
// shortening of the other.
void t_Numeros::SetDensite(float v) {
    f_Densite = v;
    invalidate();
}
// The size is already multiplied into the stored segments, so a new size needs the glyphs rebuilt.
void t_Numeros::SetTaille(float v) {
    f_Taille = v;
    invalidate();
}
// This offset and the one in y do not enter the glyph points; recupereListePointsSegments returns
// them relative to the lower left corner of the glyph.
void t_Numeros::SetDecX(float v) {
    f_DecX = v;
    invalidate();
}
void t_Numeros::SetDecY(float v) {
    f_DecY = v;
    invalidate();
}
void t_Numeros::SetOutil(int32_t v) {
    f_Outil = v;
    invalidate();
}
void t_Numeros::SetForme(int32_t v) {
    f_Forme = v;
    invalidate();
}
void t_Numeros::SetUnderlineChars(bool v) {
    f_UnderlineChars = v;
    invalidate();
}
void t_Numeros::SetSimplifiedNumbers(bool v) {
    f_SimplifiedNumbers = v;
    invalidate();
}

// Grid numbers start at 1 and the array at 0. There is no range check here; DefinirSymboleFlottant
// makes it before calling.
t_vect2 t_Numeros::grid_point(int32_t p_numero) const {
    return f_grille[static_cast<size_t>(p_numero - 1)];
}

void t_Numeros::init_dessin_Numeros() {
    // The grid has to be filled before any symbol is defined, since the segments copy their
    // coordinates from it. With a size of 10, number 25 has g = 24, so column 3 and row 3, which
    // gives the point (5, 10).
    for (int32_t g = 0; g < kGridSize; ++g)
        f_grille[static_cast<size_t>(g)] = {f_Taille * kGridColumns[static_cast<size_t>(g % 7)],
                                            f_Taille * kGridRows[static_cast<size_t>(g / 7)]};
    // This limit must stay equal to the one in recupereListePointsSegments, which decides there
    // whether floating ends are moved.
    const bool outline = f_Densite < 0.99f;
    for (const GlyphTableRow& row : kGlyphTable) {
        const bool digit = row.symbol >= u'0' && row.symbol <= u'9';
        const char* strokes = outline ? row.outline : row.penPath;
        // Simplified digits come before underlined ones and exist in pen path mode alone; in
        // outline mode the setting changes nothing.
        if (!outline && f_SimplifiedNumbers && digit)
            strokes = row.simplified;
        else if (f_UnderlineChars) {
            const char* underlined = outline ? row.outlineUnderlined : row.penPathUnderlined;
            // A symbol without an underlined variant keeps its normal strokes. Just 0, 5, 6, 8 and
            // 9 have one.
            if (underlined != nullptr)
                strokes = underlined;
        }
        std::vector<int32_t> points;
        std::vector<bool> flottants;
        parse_strokes(strokes, points, flottants);
        if (outline)
            DefinirSymboleFlottant(row.symbol, points, flottants);
        else
            DefinirSymbole(row.symbol, points);
    }
    // Cleared last, so an exception on the way leaves the glyphs marked for another build.
    f_invalide = false;
}

// With all flags false no end is shortened later, and the strokes keep their full length.
void t_Numeros::DefinirSymbole(char16_t p_symbol, const std::vector<int32_t>& p_points) {
    DefinirSymboleFlottant(p_symbol, p_points, std::vector<bool>(p_points.size(), false));
}

void t_Numeros::DefinirSymboleFlottant(char16_t p_symbol, const std::vector<int32_t>& p_points,
                                       const std::vector<bool>& p_flottants) {
    const int32_t slot = IndiceSymbole(p_symbol);
    // A symbol without a slot is ignored silently, whereas bad points for a known symbol raise a
    // message.
    if (slot < 0)
        return;
    bool valid = p_points.size() == p_flottants.size();
    // Numbers outside 1 to 49 would index beyond the grid, so a single one rejects the whole
    // glyph. The glyph stored earlier in the slot, if there is one, then stays in place.
    for (const int32_t g : p_points)
        valid = valid && g >= 1 && g <= kGridSize;
    if (!valid) {
        std::string message = "erreur avec: ";
        utf8_append(message, p_symbol);
        ShowMessage(message);
        return;
    }
    // Two points make a segment; with an odd number the last point is dropped, so five points give
    // two segments.
    const int32_t count = static_cast<int32_t>(p_points.size() / 2);
    auto glyph = std::make_unique<t_representationGraphiqueSymbol>(p_symbol, count);
    for (int32_t k = 0; k < count; ++k) {
        const size_t a = static_cast<size_t>(2 * k);
        glyph->setSegment(k, grid_point(p_points[a]), p_flottants[a], grid_point(p_points[a + 1]),
                          p_flottants[a + 1]);
    }
    // The glyph is completed before it enters its slot, and the move releases the one it replaces.
    f_representationsSymbol[static_cast<size_t>(slot)] = std::move(glyph);
}

// Slots 0 to 25 are the letters, 26 to 35 the digits and 36 to 43 the signs: '7' gives 33 and '/'
// gives 41. Storing and fetching both go through this function, so the numbering has to be the
// same for both.
int32_t t_Numeros::IndiceSymbole(char16_t p_symbol) {
    const char16_t c = upper_case(p_symbol);
    if (c >= u'A' && c <= u'Z')
        return c - u'A';
    if (c >= u'0' && c <= u'9')
        return 26 + (c - u'0');
    // The position in this string is part of the slot number; a new sign belongs at the end and
    // needs room in f_representationsSymbol.
    constexpr std::u16string_view kSignes = u".,-_\\/^+";
    const size_t k = kSignes.find(c);
    return k == std::u16string_view::npos ? -1 : 36 + static_cast<int32_t>(k);
}

// Returns a list in all cases, empty for a symbol without a glyph, so the caller need not test for
// null. The caller owns it.
std::unique_ptr<t_liste_vect2> t_Numeros::recupereListePointsSegments(char16_t p_symbol) {
    if (f_invalide)
        init_dessin_Numeros();
    auto points = std::make_unique<t_liste_vect2>();
    const int32_t slot = IndiceSymbole(p_symbol);
    if (slot < 0 || !f_representationsSymbol[static_cast<size_t>(slot)])
        return points;
    const t_representationGraphiqueSymbol& glyph = *f_representationsSymbol[static_cast<size_t>(slot)];
    // The length taken off a floating end: with density 0.8 and size 10 it is (1 - 0.8) * 10 / 2 =
    // 1. A density of 1 gives 0.
    const float r = (1.0f - f_Densite) * f_Taille / 2.0f;
    const bool thin = f_Densite < 0.99f;
    for (int32_t k = 0; k < glyph.nbSeg(); ++k) {
        const t_segmentNumero& s = glyph.segment(k);
        const t_vect2 d = point2d_difference(s.pointFin, s.pointDeb);
        const float L = std::hypot(d[0], d[1]);
        // A stroke from (0, 0) to (10, 0) with a floating start and r = 1 keeps a length of 9, and
        // its start moves to (1, 0).
        const float effective = L - (s.pointDebFlottant ? r : 0.0f) - (s.pointFinFlottant ? r : 0.0f);
        // Drops strokes that the shortening uses up. Written as a negation it also drops a length
        // that is not a number, and for a positive size it keeps a zero L away from the division
        // below.
        if (!(effective > 0.0f))
            continue;
        t_vect2 deb = s.pointDeb;
        t_vect2 fin = s.pointFin;
        if (thin) {
            // The unit vector points from start to end, so adding it at the start and subtracting
            // it at the end moves both inwards while the direction stays.
            const t_vect2 u{d[0] / L, d[1] / L};
            if (s.pointDebFlottant)
                deb = {deb[0] + r * u[0], deb[1] + r * u[1]};
            if (s.pointFinFlottant)
                fin = {fin[0] - r * u[0], fin[1] - r * u[1]};
        }
        // Points go in by twos, and each pair is a segment of its own; joining the whole list as
        // one line would draw strokes that do not exist.
        points->Ajouter(deb);
        points->Ajouter(fin);
    }
    return points;
}

} // namespace tv
