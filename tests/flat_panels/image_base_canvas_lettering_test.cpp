#include "flat_panels/image_base_canvas.h"
#include "flat_panels/stroke_font.h"

#include "panel_fixtures.h"
#include "support/float_matchers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::NearVec;

// A font of size 1 at the base line itself: no offsets, full strokes, traces.
void plain_font(t_Numeros& p_font, float p_densite = 1.0f, int32_t p_outil = 0) {
    p_font.SetTaille(1.0f);
    p_font.SetDensite(p_densite);
    p_font.SetDecX(0.0f);
    p_font.SetDecY(0.0f);
    p_font.SetOutil(p_outil);
}

std::unique_ptr<t_ImageBase_canvas> rectangle_canvas(float w, float h) {
    auto canvas = t_ImageBase_canvas::copie(*test::rectangle_panel(w, h), false);
    canvas->LireFromTypePoint(false, false);
    return canvas;
}

int32_t count_of(const t_liste_bezier* p_list) {
    return p_list == nullptr ? 0 : p_list->GetCount();
}

// The start of a path's first element.
t_vect2 start_of(const t_bezier& p_path) {
    return p_path.get_element(0)->get_point_controle(0);
}

TEST(PanelLettering, LengthOfATextCountsPulledBackSigns) {
    t_Numeros font;
    EXPECT_FLOAT_EQ(t_ImageBase_canvas::TailleMarquage("AB.C", font, true), 6.6f);
    font.SetTaille(2.0f);
    EXPECT_FLOAT_EQ(t_ImageBase_canvas::TailleMarquage("1,5", font, false), 9.2f);
}

TEST(PanelLettering, CharactersTakeTheirCellsAlongTheBaseLine) {
    t_ImageBase_canvas canvas;
    t_Numeros font;
    plain_font(font);
    canvas.AjoutNumero("1.5", font, {0, 0}, {1, 0}, true, false, false);
    const t_liste_bezier* traces = canvas.Gettraces_internes();
    ASSERT_EQ(count_of(traces), 2);
    EXPECT_EQ(count_of(canvas.Getdecoupes_internes()), 0);
    // "1" from grid point 16 (1/8, 9/8); "5" from its top right corner (1, 2) of the cell at 2.6.
    EXPECT_THAT(start_of(*traces->get_element(0)), NearVec(t_vect2{0.125f, 1.125f}, 1e-5));
    EXPECT_EQ(traces->get_element(0)->GetCount(), 4);
    EXPECT_THAT(start_of(*traces->get_element(1)), NearVec(t_vect2{3.6f, 2.0f}, 1e-5));
    EXPECT_TRUE(traces->get_element(1)->get_element(0)->GetSegment());

    // Turned a quarter: along +y, the glyph's height to the left (-x); without sens the base line
    // lies 2T + DecY to the right.
    t_ImageBase_canvas turned;
    font.SetDecY(0.5f);
    turned.AjoutNumero("L", font, {1, 1}, {1, 5}, true, false, false);
    turned.AjoutNumero("L", font, {1, 1}, {1, 5}, false, false, false);
    ASSERT_EQ(count_of(turned.Gettraces_internes()), 2);
    // The L's top (0, 2) at w = 0.5: (1 - 2.5, 1); without sens at w = -2.5: (1 + 0.5, 1).
    EXPECT_THAT(start_of(*turned.Gettraces_internes()->get_element(0)), NearVec(t_vect2{-1.5f, 1.0f}, 1e-5));
    EXPECT_THAT(start_of(*turned.Gettraces_internes()->get_element(1)), NearVec(t_vect2{1.5f, 1.0f}, 1e-5));
}

TEST(PanelLettering, PathsPerCharacterAndTool) {
    struct LetteringPathRow {
        float densite;
        int32_t outil;
        int32_t paths;
    };
    // "A+": at full density A is one path of seven strokes and "+" four paths; in the outline
    // design every stroke is a path of its own (A keeps its four, "+" its four).
    const LetteringPathRow rows[] = {{1.0f, 0, 5}, {1.0f, 1, 5}, {0.5f, 2, 8}};
    for (const LetteringPathRow& r : rows) {
        SCOPED_TRACE(r.densite);
        t_ImageBase_canvas canvas;
        t_Numeros font;
        plain_font(font, r.densite, r.outil);
        canvas.AjoutNumero("A+", font, {0, 0}, {1, 0}, true, false, false);
        const t_liste_bezier* target =
            r.outil != 0 ? canvas.Getdecoupes_internes() : canvas.Gettraces_internes();
        const t_liste_bezier* other =
            r.outil != 0 ? canvas.Gettraces_internes() : canvas.Getdecoupes_internes();
        ASSERT_EQ(count_of(target), r.paths);
        EXPECT_EQ(count_of(other), 0);
        EXPECT_EQ(target->get_element(0)->GetCount(), r.densite >= 0.99f ? 7 : 1);
        for (int32_t i = r.paths - 4; i < r.paths; ++i)
            EXPECT_EQ(target->get_element(i)->GetCount(), 1);
    }
}

TEST(PanelLettering, PositionAdjustmentMovesTheTextIntoTheOutline) {
    t_Numeros font;
    plain_font(font);
    // Across the left side at first: two cells along, the box crosses no side and its centre is in.
    auto canvas = rectangle_canvas(10, 5);
    canvas->AjoutNumero("-", font, {-1.5f, 1.0f}, {0.0f, 1.0f}, true, true, false);
    ASSERT_EQ(count_of(canvas->Gettraces_internes()), 1);
    // "-" runs from (0, T) of its cell: the cell now starts at x 0.5.
    EXPECT_THAT(start_of(*canvas->Gettraces_internes()->get_element(0)), NearVec(t_vect2{0.5f, 2.0f}, 1e-5));

    // An outline that never holds the box's centre: the text ends 20 steps of T/5 across.
    auto far = rectangle_canvas(1, 1);
    far->Translation(-100.0f, -100.0f);
    far->AjoutNumero("-", font, {0, 0}, {1, 0}, true, true, false);
    ASSERT_EQ(count_of(far->Gettraces_internes()), 1);
    EXPECT_THAT(start_of(*far->Gettraces_internes()->get_element(0)), NearVec(t_vect2{0.0f, 5.0f}, 1e-5));
}

TEST(PanelLettering, TextEntityInPlaceOfStrokes) {
    t_ImageBase_canvas canvas;
    t_Numeros font; // DecX and DecY 20, size 1
    canvas.AjoutNumero("A1", font, {0, 0}, {0, 3}, true, false, true);
    EXPECT_EQ(count_of(canvas.Gettraces_internes()), 0);
    EXPECT_EQ(count_of(canvas.Getdecoupes_internes()), 0);
    ASSERT_EQ(canvas.Getliste_ecriture().GetCount(), 1);
    const t_ecriture mark = canvas.Getliste_ecriture().get_ecriture(0);
    EXPECT_EQ(mark.E_texte, "A1");
    EXPECT_THAT(mark.E_position, NearVec(t_vect2{-20.0f, 20.0f}, 1e-5));
    EXPECT_FLOAT_EQ(mark.E_hauteur, 2.0f);
    EXPECT_FLOAT_EQ(mark.E_angleRad, std::numbers::pi_v<float> / 2);
    EXPECT_FLOAT_EQ(mark.E_facteur_largeur, 1.0f);
    EXPECT_FALSE(mark.E_centreSurPosition);
}

TEST(PanelLettering, TextMarksBecomeStrokesOfHalfTheirHeight) {
    t_ImageBase_canvas canvas;
    canvas.Getliste_ecriture().AjouterEcriture("L", {1, 2}, 0.0f, 10.0f, 0.5f, false);
    canvas.Getliste_ecriture().AjouterEcriture("LL", {0, 0}, 0.0f, 2.0f, 0.5f, false);
    canvas.VectoriserEcritures(1, true, false, 0);
    // The pen-path L of size 5: from (0, 10) down to the base line and 5 along it, in the cuts.
    ASSERT_EQ(count_of(canvas.Getdecoupes_internes()), 1);
    const t_bezier& L = *canvas.Getdecoupes_internes()->get_element(0);
    ASSERT_EQ(L.GetCount(), 2);
    EXPECT_THAT(L.get_point_controle(0), NearVec(t_vect2{1, 12}, 1e-5));
    EXPECT_THAT(L.get_element(1)->get_point_controle(3), NearVec(t_vect2{6, 2}, 1e-5));
    // Only the mark drawn goes.
    ASSERT_EQ(canvas.Getliste_ecriture().GetCount(), 1);
    EXPECT_EQ(canvas.Getliste_ecriture().get_ecriture(0).E_texte, "LL");

    // A mark number beyond the list draws nothing and removes nothing.
    canvas.VectoriserEcritures(0, true, false, 5);
    EXPECT_EQ(canvas.Getliste_ecriture().GetCount(), 1);
    EXPECT_EQ(count_of(canvas.Gettraces_internes()), 0);
    // Every mark, kept.
    canvas.VectoriserEcritures(0, false, false, -1);
    EXPECT_EQ(count_of(canvas.Gettraces_internes()), 2);
    EXPECT_EQ(canvas.Getliste_ecriture().GetCount(), 1);
    canvas.VectoriserEcritures(0, true, false, -1);
    EXPECT_EQ(canvas.Getliste_ecriture().GetCount(), 0);
}

} // namespace
} // namespace tv
