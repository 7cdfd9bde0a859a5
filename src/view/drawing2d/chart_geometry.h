// The geometry of the chart's painting, without pixels: grid steps and label texts, the lines and
// labels of the cartesian grid, the permissions and placements of the polar grid, segment
// clipping and the running polylines cut at the edges of the target, the chord frame of section
// splines with its draft lines, and the construction of a dimension.
#pragma once

#include "foundation/types.h"
#include "view/drawing2d/graphic_elements.h"

#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tv {

class t_polygone_2d;

// ---- grid steps and labels ------------------------------------------------------------------

// The "nice" step of a grid over an extent: a tenth of it brought to 1..10 by decades, then the
// mantissa 1, 2 or 5 (cartesian) or 1 or 5 (polar radii), brought back.
double pas_grille(double p_extent, bool p_polaire);
// Decimals of the labels over an extent: 0 above 10, 1 up to 10, 2 up to 1, 3 up to 0.1.
int32_t decimales_etiquettes(double p_extent);
// The value in fixed notation with that many decimals and "." as separator, padded on the left
// with spaces to three characters at least. A value that shows as zero has no sign.
std::string texte_etiquette(double p_value, int32_t p_decimals);

// ---- cartesian grid -------------------------------------------------------------------------

// A line of the grid in pixels.
struct t_ligneGrille {
    QPointF debut;
    QPointF fin;
};

// A label in pixels: its text and the top-left corner of its box.
struct t_etiquetteGrille {
    QString texte;
    QPointF coin;
};

// What the cartesian grid draws: the plot area's left edge xl and bottom edge yb, the grid lines
// and their labels, the two axes and the frames (closed polylines).
struct t_grilleCartesienne {
    double xl = 0.0;
    double yb = 0.0;
    std::vector<t_ligneGrille> lignes;
    std::vector<t_etiquetteGrille> etiquettes;
    std::vector<t_ligneGrille> axes;
    std::vector<QPolygonF> cadres;
};

// The settings the grids read, and the conversions of the framing they draw with.
struct t_parametresGrille {
    int32_t largeur = 0; // W
    int32_t hauteur = 0; // H
    int32_t marge = 0;
    bool grille = true;
    bool axes = true;
    bool abscisses = true;
    bool ordonnees = true;
    bool cadre = true;
    bool relatif = false;
    std::string uniteAbscisses;
    std::string uniteOrdonnees;
    // The visible range in drawing units.
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
    std::function<QPointF(double, double)> versCanvas; // drawing units to pixels
    std::function<QPointF(double, double)> versReel;   // pixels to drawing units
    std::function<QSizeF(const QString&)> mesure;      // a label's width and height
};

// Nothing (an empty grid) when an extent is below 1e-10 or above 1e10.
t_grilleCartesienne grille_cartesienne(const t_parametresGrille& p_parametres);

// ---- polar grid -----------------------------------------------------------------------------

// Which sides of the pole may carry angle labels (above and below in canvas terms).
struct t_quadrantsPolaires {
    bool hautDroite = false;
    bool hautGauche = false;
    bool basGauche = false;
    bool basDroite = false;
};

// The permissions for a pole at pixel p_pole of a W x H target: a side needs more than a third of
// the target beyond the pole.
t_quadrantsPolaires quadrants_polaires(QPointF p_pole, double p_width, double p_height);
// Whether the quadrant of the canvas vector v is permitted; a vector along an axis has none.
bool quadrant_permis(const t_quadrantsPolaires& p_quadrants, QPointF p_v);
// The first point where the ray from p_origin through p_through meets the outline of p_rect.
bool rayon_contour(QPointF p_origin, QPointF p_through, const QRectF& p_rect, QPointF& p_meet);

// What the polar grid draws: the 36 rays, the circles (250-segment closed polylines), the labels,
// the axes and the frame.
struct t_grillePolaire {
    double xl = 0.0;
    double yb = 0.0;
    std::vector<t_ligneGrille> rayons;
    std::vector<QPolygonF> cercles;
    std::vector<t_etiquetteGrille> etiquettes;
    std::vector<t_ligneGrille> axes;
    std::vector<QPolygonF> cadres;
};

// The polar grid; polarVersReel turns (angle in degrees, radius) into drawing units as the chart
// does. Nothing when an extent is below 1e-10 or above 1e10.
t_grillePolaire grille_polaire(const t_parametresGrille& p_parametres, bool p_axeVertical,
                               const std::function<QPointF(double, double)>& p_polaireVersReel);

// ---- clipping and running polylines ---------------------------------------------------------

// Whether both coordinates are finite: points that are not are never drawn.
bool point_fini(QPointF p_point);
// The target's rectangle (0, 0)-(W, H) inset on every side by min(W, H) * 1e-7.
QRectF rectangle_decoupe(double p_width, double p_height);
// Cohen-Sutherland: moves the ends onto the rectangle's border; false when nothing of the segment
// is inside or an end is not finite.
bool decouper_segment(QPointF& pv_a, QPointF& pv_b, const QRectF& p_rect);

// The polylines a point sequence draws inside the rectangle: each segment is clipped; a visible
// segment starts a polyline at its clipped start when none is open and adds its clipped end; an
// invisible one ends the open polyline. p_visibleQuandMeme, when given, makes a segment whose
// centre line is outside count as visible (with its own ends) when it returns true for it.
std::vector<QPolygonF>
polylignes_courantes(const std::vector<QPointF>& p_points, const QRectF& p_rect,
                     const std::function<bool(QPointF, QPointF)>& p_visibleQuandMeme = {});
// Whether a thick segment of half-width p_demiLargeur shows inside the rectangle although its
// centre line does not: one of its sides (the segment moved by the half-width along its normal)
// or one of its end caps (the segment of twice the half-width across each end) is inside.
bool segment_epais_visible(QPointF p_a, QPointF p_b, double p_demiLargeur, const QRectF& p_rect);

// ---- section splines ------------------------------------------------------------------------

// The chord frame of a section: from the first pole K to the last L, x along the chord as a
// fraction of its length, y across it (positive to the left) times p_signe, x run from 1 to 0
// with p_inverseX. A chord shorter than 1e-12 maps every point to the origin.
t_vect2 PointRelatif(t_vect2 p_point, t_vect2 p_K, t_vect2 p_L, float p_signe, bool p_inverseX);
// The draft lines of a sampled section: for each distance along its own chord (first to last
// point), the point of the polyline whose projection lies there and that projection.
std::vector<t_ligneGrille> lignes_creux(const t_polygone_2d& p_section,
                                        const std::vector<double>& p_distances);

// ---- dimensions -----------------------------------------------------------------------------

// A dimension built in drawing units, with its text placed in pixels.
struct t_geometrieCotation {
    t_vect2 Q1{};
    t_vect2 Q2{};
    bool extension1 = false; // Point1-Q1 is drawn
    bool extension2 = false; // Point2-Q2 is drawn
    // Per end (at Q1, at Q2): the shaft end 2L along the line, and the two barb tips.
    t_vect2 tige[2]{};
    t_vect2 barbe1[2]{};
    t_vect2 barbe2[2]{};
    std::string texte;
    QPointF coinTexte; // top-left corner of the text in pixels
    double angleTexte = 0.0;
};

// The dimension's ends and arrows, its text, and, given its pixels (p_versCanvas) and the text's
// measure, the text's corner and angle.
t_geometrieCotation geometrie_cotation(const t_GraphicCotation& p_cotation,
                                       const std::function<QPointF(t_vect2)>& p_versCanvas,
                                       const std::function<QSizeF(const std::string&)>& p_mesure);

} // namespace tv
