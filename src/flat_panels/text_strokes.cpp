/*
 * Turns a text into polylines in three passes. The strokes of each character come from a stroke
 * font set up for this call, are shifted to the character's place and chained into local
 * polylines; the frame around all of them then gives the alignment shift; mirroring and the
 * handover to the caller's list come last. Alignment and mirroring need the complete frame, so
 * nothing reaches that list before every character is done.
 */
#include "flat_panels/text_strokes.h"

#include "flat_panels/stroke_font.h"
#include "foundation/list_ops.h"
#include "foundation/tolerances.h"
#include "platform/codecs.h"

#include <algorithm>
#include <memory>

namespace tv {

namespace {

// Starts inverted, so the first point compared sets all four bounds.
struct StrokeTextBox {
    float minX = 1e30f;
    float maxX = -1e30f;
    float minY = 1e30f;
    float maxY = -1e30f;
};

} // namespace

void TextToPolylines(t_liste_polygone_2d& p_polylines, const std::string& p_texte, int32_t p_alignement,
                     float p_taille, int32_t p_symetrie) {
    t_Numeros police;
    // Density 1 selects the pen-path design and makes the thinning zero, so no stroke end is
    // pulled away from its neighbour before the joining below.
    police.SetDensite(1.0f);
    police.SetTaille(p_taille / 2.0f);
    police.SetDecX(0.0f);
    police.SetDecY(0.0f);
    police.SetOutil(0);
    police.SetForme(0);
    police.SetUnderlineChars(false);
    police.SetSimplifiedNumbers(false);

    std::vector<std::unique_ptr<t_polygone_2d>> traits;
    const std::u16string texte = utf8_to_utf16(p_texte);
    float recul = 0.0f;
    for (size_t i = 0; i < texte.size(); ++i) {
        const char16_t c = texte[i];
        // The sign itself is pulled back too, and the shift stays for what follows: at size 10,
        // "1.5" puts its characters at x = 0, 3 and 13.
        if (c == u'.' || c == u',')
            recul += 0.7f;
        const float x0 = (static_cast<float>(i) - recul) * p_taille;
        const std::unique_ptr<t_liste_vect2> points = police.recupereListePointsSegments(c);
        // Starts afresh for each character, so strokes never join across two characters.
        t_polygone_2d* courant = nullptr;
        for (int32_t k = 0; k + 1 < points->GetCount(); k += 2) {
            const t_vect2 deb{points->Items(k)[0] + x0, points->Items(k)[1]};
            const t_vect2 fin{points->Items(k + 1)[0] + x0, points->Items(k + 1)[1]};
            if (courant != nullptr) {
                const t_vect2 der = courant->dernier();
                const float dx = deb[0] - der[0];
                const float dy = deb[1] - der[1];
                if (dx * dx + dy * dy < kJointCarre) {
                    courant->Ajouter(fin);
                    continue;
                }
            }
            traits.push_back(std::make_unique<t_polygone_2d>());
            courant = traits.back().get();
            courant->Ajouter(deb);
            courant->Ajouter(fin);
        }
    }
    if (traits.empty())
        return;

    const auto frame = [&traits] {
        StrokeTextBox c;
        for (const std::unique_ptr<t_polygone_2d>& t : traits)
            for (const t_vect2& p : t->Elements()) {
                c.minX = std::min(c.minX, p[0]);
                c.maxX = std::max(c.maxX, p[0]);
                c.minY = std::min(c.minY, p[1]);
                c.maxY = std::max(c.maxY, p[1]);
            }
        return c;
    };
    StrokeTextBox cadre = frame();
    float decalage = 0.0f;
    if (p_alignement == kAlignementTexteDroite)
        decalage = -cadre.maxX;
    else if (p_alignement == kAlignementTexteCentre)
        decalage = -(cadre.minX + cadre.maxX) / 2.0f;
    if (decalage != 0.0f) {
        for (const std::unique_ptr<t_polygone_2d>& t : traits)
            Translate(*t, {decalage, 0.0f});
        // The mirror axis for p_symetrie 2 must follow the shifted text, or mirroring would undo
        // the alignment.
        cadre = frame();
    }
    for (std::unique_ptr<t_polygone_2d>& t : traits) {
        if (p_symetrie == 1)
            SymetrieAxeX(*t, (cadre.minY + cadre.maxY) / 2.0f);
        else if (p_symetrie == 2)
            SymetrieAxeY(*t, (cadre.minX + cadre.maxX) / 2.0f);
        p_polylines.Ajouter(std::move(t));
    }
}

} // namespace tv
