// Panel lettering: the text marks (panel numbers among them) that flat panels and additional
// panels carry, drawn and written out with their panel. A list of marks follows every geometric
// transform of its panel, is stored in the sail design stream with its owner, and gives each
// mark's outline rectangle.
//
// Record of a mark in a stream (inside its owner's record, under the owner's version stamp):
//   256  the text as a short string (Windows-1252, cut to 255 bytes)
//   5 x 10  x and y of the position, angle, height and width factor as extended floats
//   4  the centring flag as a 32-bit 1 or 0, only under stamps later than 27022019
// preceded by a signed 32-bit count of marks.
//
// Outlines are measured with text metrics installed process-wide: by default the system's fonts
// (platform/fonts.h); tests and other callers may install their own.
#pragma once

#include "curves/polygone_2d.h"
#include "foundation/listes.h"
#include "foundation/types.h"
#include "platform/fonts.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tv {

class TStream;

struct t_ecriture {
    std::string E_texte;
    // Start of the baseline, or the centre of the mark when E_centreSurPosition.
    t_vect2 E_position{0.0f, 0.0f};
    // Direction of the baseline, radians counter-clockwise from +x.
    float E_angleRad = 0.0f;
    // Height of the letters, in the panel's units.
    float E_hauteur = 0.0f;
    // Kept and stored for the writers of cutter files; the outline does not use it.
    float E_facteur_largeur = 0.0f;
    bool E_centreSurPosition = false;
};

// Width and height, in pixels, of a text set in a font family at a pixel height.
class LetteringMetrics {
public:
    LetteringMetrics() = default;
    LetteringMetrics(const LetteringMetrics&) = delete;
    LetteringMetrics& operator=(const LetteringMetrics&) = delete;
    virtual ~LetteringMetrics() = default;
    virtual TextExtent MeasureText(const std::string& p_family, int32_t p_pixelHeight,
                                   const std::string& p_text) const = 0;
};

// Measures with the system's fonts (measure_text of platform/fonts.h).
class FontLetteringMetrics : public LetteringMetrics {
public:
    TextExtent MeasureText(const std::string& p_family, int32_t p_pixelHeight,
                           const std::string& p_text) const override;
};

// The process-wide metrics. set_lettering_metrics returns the ones it replaces; nullptr restores
// the default. The caller keeps ownership and keeps them alive while they are installed.
LetteringMetrics* set_lettering_metrics(LetteringMetrics* p_metrics);
const LetteringMetrics& lettering_metrics();

// Installs metrics for the lifetime of the scope and puts the previous ones back afterwards.
class ScopedLetteringMetrics {
public:
    explicit ScopedLetteringMetrics(LetteringMetrics& p_metrics)
        : f_previous(set_lettering_metrics(&p_metrics)) {}
    ScopedLetteringMetrics(const ScopedLetteringMetrics&) = delete;
    ScopedLetteringMetrics& operator=(const ScopedLetteringMetrics&) = delete;
    ~ScopedLetteringMetrics() { set_lettering_metrics(f_previous); }

private:
    LetteringMetrics* f_previous;
};

// The font family marks are measured in, and the pixel height they are measured at.
inline constexpr const char* kLetteringFontFamily = "txt";
inline constexpr int32_t kLetteringPixelHeight = 88;

class t_liste_ecriture : private TOwnedList<t_ecriture> {
public:
    t_liste_ecriture() = default;
    // A new list holding copies of the source's marks.
    t_liste_ecriture(const t_liste_ecriture& p_source);
    t_liste_ecriture& operator=(const t_liste_ecriture&) = delete;
    static std::unique_ptr<t_liste_ecriture> copie(const t_liste_ecriture& p_source);
    ~t_liste_ecriture() override = default;

    using TOwnedList<t_ecriture>::GetCount;

    // A copy of the mark; an index outside the list raises EListError.
    t_ecriture get_ecriture(int32_t p_indice) const;
    // Copies Value into the mark when the index is below the count, otherwise appends a copy.
    void set_ecriture(int32_t p_indice, const t_ecriture& Value);
    // Appends a copy; returns its index.
    int32_t Ajouter(const t_ecriture& p_ecriture);
    int32_t AjouterEcriture(const std::string& p_texte, t_vect2 p_position, float p_angleRad, float p_hauteur,
                            float p_facteur_largeur, bool p_centreSurPosition);
    void supprimer(int32_t p_indice);
    // Removes every mark, from the last.
    void vider();
    // vider, then copies of the source's marks.
    void transferer(const t_liste_ecriture& p_source);

    // Transforms of every mark.
    // The point (X, Y) goes to the origin.
    void Translation(float X, float Y);
    // About the origin, counter-clockwise; the angle is added to each mark's.
    void Pivote(float p_AngleRad);
    void RotationAngleRefOrigine(float p_angleRad);
    // Mirror about the line y = p_y; the baseline turns to pi - angle.
    void SymetrieAxeX(float p_y);
    // Mirror about the line x = p_x; the baseline turns to -angle.
    void SymetrieAxeY(float p_x);
    // Multiplies x ('X') or y (any other character) of the positions; heights stay.
    void ChangeEchelle(char p_Axe, float p_Coeff);
    // Multiplies the positions and the heights.
    void ChangeEchelleXY(float p_Coeff);
    // Multiplies x and y of the positions by the two components; heights stay.
    void ScalePos(t_vect2 p_Coeff);
    // About p1, as the Bezier paths of the same names turn; the angle is added to each mark's.
    void RotationHoriz(t_vect2 p1, t_vect2 p2);
    void Rotation3pts(t_vect2 p1, t_vect2 p2, t_vect2 p3);

    void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const;
    // Replaces the marks by those read, once all of them were read. A negative count, or one
    // needing more than the bytes left, raises EReadError before anything is allocated.
    void Lire_Stream(TStream& p_stream, const t_chaine8& p_version);

    // The outline rectangle of a mark as a new closed polygon of five points, measured with the
    // installed lettering metrics: from K0 = position + 0.24 u along the baseline direction b for
    // the text's length in letter heights (1.24 W / H), and up by u (b and u of the mark's
    // height). A centred mark moves back by half that length and down by half a height, so its
    // box is centred on position + 0.24 u. Metrics answering a height of 0 give a length of 0.
    static std::unique_ptr<t_polygone_2d> EcritureOutlinePoly(const t_ecriture& mark);

private:
    // Turns every mark about p1 as the Bezier paths turn, adding the angle to each mark's.
    void turn_about(t_vect2 p1, float p_angle);
    template <typename F> void for_each_mark(F p_apply) {
        for (int32_t i = 0; i < GetCount(); ++i)
            p_apply(*Items(i));
    }
};

} // namespace tv
