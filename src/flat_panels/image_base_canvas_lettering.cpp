// Lettering of a Bezier panel: texts laid out as strokes of the stroke font, each stroke one
// straight element of an internal cut or trace, so that a cutter or plotter draws the letters.
#include "flat_panels/image_base_canvas.h"

#include "curves/bezier_builders.h"
#include "curves/crossings2d.h"
#include "flat_panels/stroke_font.h"
#include "platform/codecs.h"

#include <cmath>
#include <memory>
#include <string>

namespace tv {

namespace {

// The pull-back of "." and ",": they and everything after them move 0.7 of a cell to the left.
constexpr float kLetteringPullBack = 0.7f;
// Along-shifts and across-shifts tried to bring a text inside the outline.
constexpr int32_t kLetteringMaxAlong = 40;
constexpr int32_t kLetteringMaxAcross = 20;

bool is_pulled_back(char16_t p_c) {
    return p_c == u'.' || p_c == u',';
}

t_vect2 lettering_at(t_vect2 p_O, t_vect2 p_u, t_vect2 p_n, float p_a, float p_b) {
    return {p_O[0] + p_a * p_u[0] + p_b * p_n[0], p_O[1] + p_a * p_u[1] + p_b * p_n[1]};
}

} // namespace

float t_ImageBase_canvas::TailleMarquage(const std::string& simbol, const t_Numeros& p_Numeros,
                                         bool /*sens*/) {
    const std::u16string texte = utf8_to_utf16(simbol);
    float caracteres = 0.0f;
    for (const char16_t c : texte)
        caracteres += is_pulled_back(c) ? 1.0f - kLetteringPullBack : 1.0f;
    return caracteres * 2.0f * p_Numeros.GetTaille();
}

void t_ImageBase_canvas::AjoutNumero(const std::string& p_simbol, t_Numeros& p_Numeros, t_vect2 p_pt1,
                                     t_vect2 p_pt2, bool sens, bool p_affinepos, bool p_isTextEntity) {
    add_number(p_simbol, p_Numeros, p_pt1, p_pt2, sens, p_affinepos, p_isTextEntity, nullptr);
}

bool t_ImageBase_canvas::add_number(const std::string& p_simbol, t_Numeros& p_Numeros, t_vect2 p_pt1,
                                    t_vect2 p_pt2, bool sens, bool p_affinepos, bool p_isTextEntity,
                                    DxfPanelBudget* pv_budget) {
    const float T = p_Numeros.GetTaille();
    t_vect2 O = p_pt1;
    const float dx = p_pt2[0] - p_pt1[0];
    const float dy = p_pt2[1] - p_pt1[1];
    const float longueur = std::hypot(dx, dy);
    // Two equal points give no direction: the text then runs along +x rather than through NaN.
    const t_vect2 u = longueur > 0.0f ? t_vect2{dx / longueur, dy / longueur} : t_vect2{1.0f, 0.0f};
    const t_vect2 n{-u[1], u[0]};
    const float w = sens ? p_Numeros.GetDecY() : -2.0f * T - p_Numeros.GetDecY();
    const float s = sens ? T / 5.0f : -T / 5.0f;

    if (p_affinepos && f_contour && f_contour->GetCount() > 0) {
        const t_polygone_2d& contour = f_contour->GetPolygone();
        const float L = TailleMarquage(p_simbol, p_Numeros, sens);
        const auto side_crosses = [&contour](t_vect2 A, t_vect2 B) {
            int32_t segment = -1;
            t_vect2 point{0.0f, 0.0f};
            bool trouve = false;
            SegmentCrossingWithPolyline(contour, A, B, segment, point, trouve);
            return trouve;
        };
        int32_t i = 0;
        int32_t j = 0;
        for (;;) {
            const float b = static_cast<float>(j) * s + w;
            const auto corners = [&](int32_t p_i) {
                const float a = static_cast<float>(p_i) * T + p_Numeros.GetDecX();
                return std::array<t_vect2, 4>{
                    lettering_at(O, u, n, a, b), lettering_at(O, u, n, a, b + 2.0f * T),
                    lettering_at(O, u, n, a + L, b + 2.0f * T), lettering_at(O, u, n, a + L, b)};
            };
            i = 0;
            while (i < kLetteringMaxAlong) {
                const std::array<t_vect2, 4> c = corners(i);
                if (!side_crosses(c[0], c[1]) && !side_crosses(c[1], c[2]) && !side_crosses(c[2], c[3]) &&
                    !side_crosses(c[3], c[0]))
                    break;
                ++i;
            }
            const std::array<t_vect2, 4> c = corners(i);
            const t_vect2 centre{(c[0][0] + c[2][0]) / 2.0f, (c[0][1] + c[2][1]) / 2.0f};
            if (contour.est_interieur(centre) || j >= kLetteringMaxAcross)
                break;
            ++j;
        }
        const float along = static_cast<float>(i) * T;
        const float across = static_cast<float>(j) * s;
        O = lettering_at(O, u, n, along, across);
    }

    if (p_isTextEntity) {
        f_liste_ecriture.AjouterEcriture(p_simbol, lettering_at(O, u, n, p_Numeros.GetDecX(), w),
                                         std::atan2(u[1], u[0]), 2.0f * T, 1.0f, false);
        return true;
    }

    const bool cut = p_Numeros.GetOutil() != 0;
    std::unique_ptr<t_liste_bezier>& cible = cut ? f_decoupes_internes : f_traces_internes;
    if (!cible)
        cible = std::make_unique<t_liste_bezier>();
    const bool penPath = p_Numeros.GetDensite() >= 0.99f;
    const std::u16string texte = utf8_to_utf16(p_simbol);
    float d = 0.0f;
    for (size_t k = 0; k < texte.size(); ++k) {
        const char16_t c = texte[k];
        if (is_pulled_back(c))
            d += kLetteringPullBack;
        const float cellule = p_Numeros.GetDecX() + 2.0f * T * (static_cast<float>(k) - d);
        const bool separate = c == u'+' || c == u'^';
        const std::unique_ptr<t_liste_vect2> points = p_Numeros.recupereListePointsSegments(c);
        t_bezier* chemin = nullptr;
        for (int32_t m = 0; m + 1 < points->GetCount(); m += 2) {
            const t_vect2 g0 = points->Items(m);
            const t_vect2 g1 = points->Items(m + 1);
            // A straight element, drawn by its two ends; a path of its own weighs as one more.
            const bool newPath = chemin == nullptr || !penPath || separate;
            if (pv_budget != nullptr &&
                !(pv_budget->SpendElements(newPath ? 2 : 1) && pv_budget->SpendPoints(2)))
                return false;
            if (newPath)
                chemin = cible->get_element(cible->ajouter_element(std::make_unique<t_bezier>()));
            BezierAddSegment(lettering_at(O, u, n, cellule + g0[0], w + g0[1]),
                             lettering_at(O, u, n, cellule + g1[0], w + g1[1]), *chemin, 0, 0, 0, 0);
        }
    }
    return true;
}

void t_ImageBase_canvas::VectoriserEcritures(int32_t p_outil, bool p_deleteEcritures, bool p_AutoAdjustPos,
                                             int32_t p_idEcriture, DxfPanelBudget* pv_budget) {
    const int32_t count = f_liste_ecriture.GetCount();
    // A mark number beyond the list names no mark: nothing is drawn and nothing removed.
    if (p_idEcriture >= count)
        return;
    const int32_t first = p_idEcriture < 0 ? 0 : p_idEcriture;
    const int32_t last = p_idEcriture < 0 ? count - 1 : p_idEcriture;
    // One font for all the marks, its glyphs drawn again only for a mark of another height: a
    // drawing of tens of thousands of texts drew them anew for each.
    t_Numeros police;
    police.SetNumAuto(false);
    police.SetDensite(1.0f);
    police.SetDecX(0.0f);
    police.SetDecY(0.0f);
    police.SetOutil(p_outil);
    police.SetForme(0);
    for (int32_t i = first; i <= last; ++i) {
        const t_ecriture mark = f_liste_ecriture.get_ecriture(i);
        if (i == first || police.GetTaille() != mark.E_hauteur / 2.0f)
            police.SetTaille(mark.E_hauteur / 2.0f);
        t_vect2 debut = mark.E_position;
        if (mark.E_centreSurPosition) {
            const std::unique_ptr<t_polygone_2d> outline = t_liste_ecriture::EcritureOutlinePoly(mark);
            if (outline && outline->GetCount() > 0)
                debut = outline->premier();
        }
        const t_vect2 direction{std::cos(mark.E_angleRad), std::sin(mark.E_angleRad)};
        // Past the budget the marks left are not drawn (and removed with the others when asked).
        if (!add_number(mark.E_texte, police, debut, {debut[0] + direction[0], debut[1] + direction[1]}, true,
                        p_AutoAdjustPos, false, pv_budget))
            break;
    }
    if (!p_deleteEcritures)
        return;
    if (p_idEcriture < 0)
        f_liste_ecriture.vider();
    else
        f_liste_ecriture.supprimer(p_idEcriture);
}

} // namespace tv
