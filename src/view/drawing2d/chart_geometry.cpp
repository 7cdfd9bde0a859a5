/*
 * Works out chart geometry as plain lists of lines, polygons and placed labels, without painting
 * anything. A grid first gets its step and decimals from the visible extent, then label_room sets
 * aside the label band, and the lines, circles and labels are laid against the edges that result.
 * Real coordinates go through versCanvas and versReel, and canvas y grows downward. The later
 * parts stand alone: clipping polylines into visible runs, depth lines of a section, and the
 * lines, arrows and text corner of a dimension.
 */
#include "view/drawing2d/chart_geometry.h"

#include "curves/polygone_2d.h"
#include "foundation/tolerances.h"
#include "platform/number_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace tv {

namespace {

// The grids draw nothing over a visible extent above this, nor below kGridExtentMin.
constexpr double kGridExtentMax = 1e10;
// The most decades a grid step is moved by, grid lines and circles drawn.
constexpr int32_t kMaxDecades = 1000;
// Backstops for loops that otherwise end at the far margin; they keep the work finite when the
// mapping does not get there.
constexpr int32_t kMaxGridLines = 9999;
constexpr int32_t kMaxCircles = 10000;
// Room between the label band and the lines that carry no label.
constexpr double kShortLine = 4.0;
// The segments of a polar circle, the angle between radial lines and how far angle labels may
// stand from the pole, in lengths of the radius axis.
constexpr int32_t kCircleSegments = 250;
// Must divide 90, since the labelling leaves out the axis rays by testing for multiples of 90.
constexpr int32_t kRayStepDeg = 10;
constexpr double kAngleLabelReach = 1.22;
// Extension lines whose ends differ by less than this in both coordinates are not drawn.
constexpr double kNoExtension = 0.00001;

// Turns from the x axis toward the y axis: (1, 0) by 90 degrees gives (0, 1). On a canvas with y
// downward that looks clockwise.
QPointF rotate_deg(QPointF p_v, double p_deg) {
    const double a = p_deg * std::numbers::pi / 180.0;
    return {p_v.x() * std::cos(a) - p_v.y() * std::sin(a), p_v.x() * std::sin(a) + p_v.y() * std::cos(a)};
}

// Fixed notation, "." as separator, no sign on a value that shows as zero.
std::string texte_fixe(double p_value, int32_t p_decimals) {
    // Infinities and NaN have no decimals to fix, so they take the general form.
    return std::isfinite(p_value) ? fixed_number_text(p_value, p_decimals) : general_number_text(p_value, 0);
}

// The tests are written as "within bounds" so that a NaN extent fails them and no grid is drawn.
bool extents_drawable(const t_parametresGrille& p) {
    const double ex = p.maxX - p.minX;
    const double ey = p.maxY - p.minY;
    return ex >= kGridExtentMin && ex <= kGridExtentMax && ey >= kGridExtentMin && ey <= kGridExtentMax;
}

// The unit follows the number directly; a caller who wants a space puts it in the unit.
QString label(double p_value, int32_t p_decimals, const std::string& p_unit) {
    return QString::fromStdString(texte_etiquette(p_value, p_decimals) + p_unit);
}

// The nearest multiple, which may lie on either side of p_value: 7.3 with step 2 gives 8. The grid
// loops therefore skip the first lines when they fall before the plot area.
double rounded_multiple(double p_value, double p_step) {
    return double(Round(p_value / p_step)) * p_step;
}

// The first corner is repeated at the end, so the path is closed when drawn as a polyline.
QPolygonF rectangle_path(double x1, double y1, double x2, double y2) {
    return QPolygonF({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}});
}

// The label room A (below) and L (left) and the plot area's left and bottom edges.
void label_room(const t_parametresGrille& p, double p_sx, double p_sy, int32_t p_dx, int32_t p_dy, bool p_x,
                bool p_y, double& p_xl, double& p_yb) {
    // One sample label, the value at the margin corner without its unit, stands for the size of
    // them all. The margin is the least room kept: with height 400, margin 10 and a label 14 high,
    // A is 16 and p_yb is 384; with no labels p_yb is 390.
    const QPointF corner = p.versReel(p.marge, p.marge);
    const double A = p_x ? p.mesure(label(rounded_multiple(corner.x(), p_sx), p_dx, "")).height() + 2.0 : 0.0;
    const double L = p_y ? p.mesure(label(rounded_multiple(corner.y(), p_sy), p_dy, "")).width() + 4.0 : 0.0;
    p_xl = std::max(double(p.marge), L);
    p_yb = double(p.hauteur) - std::max(double(p.marge), A);
}

// The axes through the origin and the whole-target frame.
void axes_and_frame(const t_parametresGrille& p, double p_xl, double p_yb, std::vector<t_ligneGrille>& p_axes,
                    std::vector<QPolygonF>& p_cadres) {
    const double W = p.largeur;
    const double H = p.hauteur;
    const double m = p.marge;
    // An axis stops at the label band where labels are shown and at the plain margin otherwise.
    // The origin is not tested against the view, so an axis may lie outside the target.
    if (p.axes) {
        const QPointF o = p.versCanvas(0.0, 0.0);
        p_axes.push_back({{p.ordonnees ? p_xl : m, o.y()}, {W - m, o.y()}});
        p_axes.push_back({{o.x(), m}, {o.x(), p.abscisses ? p_yb : H - m}});
    }
    // The last pixel column and row are W - 1 and H - 1, hence the subtraction.
    if (p.cadre)
        p_cadres.push_back(rectangle_path(0.0, 0.0, W - 1.0, H - 1.0));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Steps and labels
// ---------------------------------------------------------------------------------------------

double pas_grille(double p_extent, bool p_polaire) {
    // Brings a tenth of the extent to between 1 and 10, picks a round step there and scales it
    // back. An extent of 250 gives 25, then 2.5 with decades at -1; the step is 2, scaled back to
    // 20, or 5 and so 50 on a polar grid. A Cartesian extent then holds about 7 to 20 steps.
    double s = p_extent / 10.0;
    int32_t decades = 0; // positive: s was multiplied
    if (s <= 10.0) {
        // The decade limit ends the loop for a zero extent, which multiplying can never bring up
        // to 1.
        while (s < 1.0 && decades < kMaxDecades) {
            s *= 10.0;
            ++decades;
        }
    } else {
        while (s > 10.0 && -decades < kMaxDecades) {
            s /= 10.0;
            --decades;
        }
    }
    double m = 0.0;
    // Reached only when the decades ran out above; scaling back then takes the step down to zero.
    if (s < 1.0)
        m = 0.5;
    else if (p_polaire)
        m = s < 2.0 ? 1.0 : 5.0;
    else
        m = s < 1.5 ? 1.0 : (s < 3.5 ? 2.0 : 5.0);
    // Undoes the scaling: a tenth of the extent that was multiplied up needs its step divided
    // down, and the other way round. Just one of the two loops runs.
    for (; decades > 0; --decades)
        m /= 10.0;
    for (; decades < 0; ++decades)
        m *= 10.0;
    return m;
}

int32_t decimales_etiquettes(double p_extent) {
    if (p_extent > 10.0)
        return 0;
    if (p_extent > 1.0)
        return 1;
    if (p_extent > 0.1)
        return 2;
    return 3;
}

// Short texts are padded on the left to three characters, so "5" becomes two spaces and "5". The
// unit is added after this and does not count toward the three.
std::string texte_etiquette(double p_value, int32_t p_decimals) {
    std::string text = texte_fixe(p_value, p_decimals);
    if (text.size() < 3)
        text.insert(0, 3 - text.size(), ' ');
    return text;
}

// ---------------------------------------------------------------------------------------------
// Cartesian grid
// ---------------------------------------------------------------------------------------------

t_grilleCartesienne grille_cartesienne(const t_parametresGrille& p) {
    // Undrawable extents return the grid empty, without axes or frame. Otherwise the edges xl and
    // yb must be known before any line, since lines and labels are both placed against them.
    t_grilleCartesienne g;
    if (!extents_drawable(p))
        return g;
    const double W = p.largeur;
    const double H = p.hauteur;
    const double m = p.marge;
    const double sx = pas_grille(p.maxX - p.minX, false);
    const double sy = pas_grille(p.maxY - p.minY, false);
    const int32_t dx = decimales_etiquettes(p.maxX - p.minX);
    const int32_t dy = decimales_etiquettes(p.maxY - p.minY);
    label_room(p, sx, sy, dx, dy, p.abscisses, p.ordonnees, g.xl, g.yb);
    const QPointF corner = p.versReel(m, m);

    // The relative grid has fixed tenths, x from 0 to 1 and y from -0.5 to 0.5: eleven lines each
    // way, across the whole target and without labels.
    if (p.grille && p.relatif) {
        for (int32_t i = 0; i <= 10; ++i) {
            const double y = p.versCanvas(0.0, -0.5 + 0.1 * i).y();
            g.lignes.push_back({{0.0, y}, {W, y}});
        }
        for (int32_t i = 0; i <= 10; ++i) {
            const double x = p.versCanvas(0.1 * i, 0.0).x();
            g.lignes.push_back({{x, 0.0}, {x, H}});
        }
    } else if (p.grille) {
        // Lines run rightward from the multiple nearest the left margin. Each position is computed
        // from k rather than by adding steps, so rounding errors do not pile up.
        const double x0 = rounded_multiple(corner.x(), sx);
        for (int32_t k = 0; k <= kMaxGridLines; ++k) {
            const double xk = x0 + k * sx;
            const double cx = p.versCanvas(xk, 0.0).x();
            // Ends the loop at the right margin, which relies on canvas x growing with k. The
            // negated form also stops on NaN.
            if (!(cx < W - m))
                break;
            if (!(cx > g.xl))
                continue;
            // Every second multiple is labelled, counted from zero and not from the first visible
            // line, so the labels stay with their values when the view moves. With step 5, 10 is
            // labelled and 15 is not. A negative odd multiple leaves -1, hence the test against
            // zero.
            if (Round(xk / sx) % 2 != 0 || !p.abscisses) {
                g.lignes.push_back({{cx, m}, {cx, g.yb - kShortLine}});
                continue;
            }
            g.lignes.push_back({{cx, m}, {cx, g.yb}});
            const QString text = label(xk, dx, p.uniteAbscisses);
            const QSizeF size = p.mesure(text);
            g.etiquettes.push_back({text, {double(Round(cx - size.width() / 2.0)), H - size.height() - 1.0}});
        }
        const double y0 = rounded_multiple(corner.y(), sy);
        // k runs downward because the corner is at the top of the canvas: real y falls as canvas y
        // grows.
        for (int32_t k = 0; k >= -kMaxGridLines; --k) {
            const double yk = y0 + k * sy;
            const double cy = p.versCanvas(0.0, yk).y();
            if (!(cy < H - m))
                break;
            // yb is never below H - m, so lines inside the label band are passed over until the
            // test above ends the loop.
            if (!(cy < g.yb))
                continue;
            if (Round(yk / sy) % 2 != 0 || !p.ordonnees) {
                g.lignes.push_back({{g.xl + kShortLine, cy}, {W - m, cy}});
                continue;
            }
            g.lignes.push_back({{g.xl, cy}, {W - m, cy}});
            const QString text = label(yk, dy, p.uniteOrdonnees);
            const QSizeF size = p.mesure(text);
            g.etiquettes.push_back({text, {2.0, double(Round(cy - size.height() / 2.0))}});
        }
    }
    axes_and_frame(p, g.xl, g.yb, g.axes, g.cadres);
    // The inner frame runs along the ends of the short lines; the labelled ones reach kShortLine
    // past it to their labels.
    if (p.cadre && p.grille)
        g.cadres.push_back(rectangle_path(g.xl + kShortLine, m, W - m, g.yb - kShortLine));
    return g;
}

// ---------------------------------------------------------------------------------------------
// Polar grid
// ---------------------------------------------------------------------------------------------

t_quadrantsPolaires quadrants_polaires(QPointF p_pole, double p_width, double p_height) {
    // Canvas y grows downward, so py is the room above the pole. A side has room when it exceeds a
    // third of the target: in 300 by 300 with the pole at (50, 150), the left has 50 against 100
    // and fails, which leaves the two right-hand quadrants.
    const double px = p_pole.x();
    const double py = p_pole.y();
    const bool room_above = py > p_height / 3.0;
    const bool room_below = p_height - py > p_height / 3.0;
    const bool room_left = px > p_width / 3.0;
    const bool room_right = p_width - px > p_width / 3.0;
    return {room_above && room_right, room_above && room_left, room_below && room_left,
            room_below && room_right};
}

// v is a canvas direction, so negative y is up. A direction along an axis belongs to no quadrant
// and is refused, as is the zero vector.
bool quadrant_permis(const t_quadrantsPolaires& q, QPointF v) {
    if (v.x() > 0.0 && v.y() < 0.0)
        return q.hautDroite;
    if (v.x() < 0.0 && v.y() < 0.0)
        return q.hautGauche;
    if (v.x() < 0.0 && v.y() > 0.0)
        return q.basGauche;
    if (v.x() > 0.0 && v.y() > 0.0)
        return q.basDroite;
    return false;
}

// Finds the first side of the rectangle met by the ray, with t counted in lengths from p_origin to
// p_through; t may exceed 1, so the side can lie beyond p_through. From (0, 0) through (10, 5),
// with x from -20 to 40 and y from -10 to 10, the right side is met at y = 20 and refused, the
// bottom at t = 2, giving (20, 10). p_meet is left alone on failure.
bool rayon_contour(QPointF p_origin, QPointF p_through, const QRectF& p_rect, QPointF& p_meet) {
    const QPointF d = p_through - p_origin;
    double best = -1.0;
    const auto consider = [&](double t, bool on_edge) {
        if (on_edge && t > 0.0 && (best < 0.0 || t < best))
            best = t;
    };
    const double left = p_rect.left();
    const double right = p_rect.right();
    const double top = p_rect.top();
    const double bottom = p_rect.bottom();
    // A ray parallel to a pair of sides cannot cross them, and dividing by its zero component must
    // be avoided.
    if (d.x() != 0.0)
        for (const double x : {left, right}) {
            const double t = (x - p_origin.x()) / d.x();
            const double y = p_origin.y() + t * d.y();
            consider(t, y >= top && y <= bottom);
        }
    if (d.y() != 0.0)
        for (const double y : {top, bottom}) {
            const double t = (y - p_origin.y()) / d.y();
            const double x = p_origin.x() + t * d.x();
            consider(t, x >= left && x <= right);
        }
    if (best < 0.0)
        return false;
    p_meet = p_origin + best * d;
    return true;
}

// Rays and circles are centred on the canvas place of the real origin. The radius step comes from
// the y extent whichever way the radius axis runs; abscisses governs the angle labels and
// ordonnees the circles with their radius labels.
t_grillePolaire grille_polaire(const t_parametresGrille& p, bool p_axeVertical,
                               const std::function<QPointF(double, double)>& p_polaireVersReel) {
    t_grillePolaire g;
    if (!extents_drawable(p))
        return g;
    const double W = p.largeur;
    const double H = p.hauteur;
    const double m = p.marge;
    const double sr = pas_grille(p.maxY - p.minY, true);
    const int32_t dr = decimales_etiquettes(p.maxY - p.minY);
    label_room(p, sr, sr, dr, dr, p.ordonnees, p.ordonnees, g.xl, g.yb);
    const QPointF pole = p.versCanvas(0.0, 0.0);
    const t_quadrantsPolaires quadrants = quadrants_polaires(pole, W, H);

    if (p.grille) {
        // The distance from the origin to the farthest corner of the view, so that the rays are
        // long enough to cross it.
        double rmax = 0.0;
        for (const double x : {p.minX, p.maxX})
            for (const double y : {p.minY, p.maxY})
                rmax = std::max(rmax, std::hypot(x, y));
        // Normalised because rayon_contour needs left below right and top below bottom, whichever
        // way the mapping turns the axes.
        const QRectF outline =
            QRectF(p.versCanvas(p.minX, p.maxY), p.versCanvas(p.maxX, p.minY)).normalized();
        const double axis = std::fabs(p_axeVertical ? pole.y() - m : W - m - pole.x());
        for (int32_t a = 0; a < 360; a += kRayStepDeg) {
            const QPointF r = p_polaireVersReel(a, rmax);
            const QPointF end = p.versCanvas(r.x(), r.y());
            g.rayons.push_back({pole, end});
            QPointF meet;
            if (!p.abscisses || a % 90 == 0 || !rayon_contour(pole, end, outline, meet))
                continue;
            // Past the quadrant test both components of v are non-zero, so the division by length
            // below is sound.
            const QPointF v = meet - pole;
            if (!quadrant_permis(quadrants, v))
                continue;
            const double length = std::hypot(v.x(), v.y());
            const QPointF dir = v / length;
            // The label is drawn in from the outline by the margin, then held to the reach along
            // the same ray: with an axis of 200 it stands at most 244 from the pole.
            QPointF anchor = meet - dir * m;
            if (std::hypot(anchor.x() - pole.x(), anchor.y() - pole.y()) > kAngleLabelReach * axis)
                anchor = pole + dir * (kAngleLabelReach * axis);
            const QString text = label(a, 0, p.uniteAbscisses.empty() ? std::string("°") : p.uniteAbscisses);
            const QSizeF size = p.mesure(text);
            g.etiquettes.push_back({text, anchor - QPointF(size.width() / 2.0, size.height() / 2.0)});
        }
        if (p.ordonnees) {
            // Circles are followed along the whole axis, from the bottom or left margin to the
            // opposite one. Before the pole rk is negative, so the radius is taken as a distance
            // and the label shows its absolute value: a start of -28 with step 10 begins at -30,
            // labelled 30.
            const double start = p_axeVertical ? p.versReel(0.0, H - m).y() : p.versReel(m, 0.0).x();
            const double r0 = rounded_multiple(start, sr);
            for (int32_t k = 0; k < kMaxCircles; ++k) {
                const double rk = r0 + k * sr;
                const QPointF at = p_axeVertical ? p.versCanvas(0.0, rk) : p.versCanvas(rk, 0.0);
                if (!(p_axeVertical ? at.y() > m : at.x() < W - m))
                    break;
                const double radius =
                    p_axeVertical ? std::fabs(pole.y() - at.y()) : std::fabs(at.x() - pole.x());
                QPolygonF circle;
                // The last index repeats the first angle, which closes the circle.
                for (int32_t i = 0; i <= kCircleSegments; ++i) {
                    const double t = 2.0 * std::numbers::pi * i / kCircleSegments;
                    circle << pole + radius * QPointF(std::cos(t), std::sin(t));
                }
                g.cercles.push_back(circle);
                const QString text = label(std::fabs(rk), dr, p.uniteOrdonnees);
                const QSizeF size = p.mesure(text);
                // Left of the axis (above it), or right of it (below) when the drawing's edge would
                // cut the label there; along the axis it is moved in from an edge it would cross.
                const auto inside = [](double p_at, double p_extent, double p_limit) {
                    // The far limit is applied first and zero last, so a label larger than the
                    // target starts at 0. A label of 20 at 95 within 100 moves to 80.
                    return std::max(0.0, std::min(p_at, p_limit - p_extent));
                };
                // When the axis itself is off the target, its circles are kept but get no labels.
                if (p_axeVertical && pole.x() > 0.0 && pole.x() < W) {
                    const double left = pole.x() - 1.0 - size.width();
                    g.etiquettes.push_back(
                        {text,
                         {left >= 0.0 ? left : pole.x() + 1.0,
                          inside(double(Round(at.y() - size.height() / 2.0)), size.height(), H)}});
                } else if (!p_axeVertical && pole.y() > 0.0 && pole.y() < H) {
                    const double top = pole.y() - 1.0 - size.height();
                    g.etiquettes.push_back(
                        {text,
                         {inside(double(Round(at.x() - size.width() / 2.0)), size.width(), W),
                          top >= 0.0 ? top : pole.y() + 1.0}});
                }
            }
        }
    }
    axes_and_frame(p, g.xl, g.yb, g.axes, g.cadres);
    return g;
}

// ---------------------------------------------------------------------------------------------
// Clipping and running polylines
// ---------------------------------------------------------------------------------------------

bool point_fini(QPointF p_point) {
    return std::isfinite(p_point.x()) && std::isfinite(p_point.y());
}

// Slightly smaller than the target, by 0.00005 for 1000 by 500, so that ends clipped onto its
// border still lie inside the target.
QRectF rectangle_decoupe(double p_width, double p_height) {
    const double inset = std::min(p_width, p_height) * 1e-7;
    return {QPointF(inset, inset), QPointF(p_width - inset, p_height - inset)};
}

// Clips by outside codes, one bit for each side an end lies beyond; an end on the border has no
// bit. The ends are changed in place and may have been moved even when the answer is false, so a
// caller that needs the originals must keep them.
bool decouper_segment(QPointF& pv_a, QPointF& pv_b, const QRectF& p_rect) {
    if (!point_fini(pv_a) || !point_fini(pv_b))
        return false;
    enum : uint8_t { kLeft = 1, kRight = 2, kTop = 4, kBottom = 8 };
    const double xmin = p_rect.left();
    const double xmax = p_rect.right();
    const double ymin = p_rect.top();
    const double ymax = p_rect.bottom();
    const auto code = [&](QPointF p) {
        uint8_t c = 0;
        if (p.x() < xmin)
            c |= kLeft;
        else if (p.x() > xmax)
            c |= kRight;
        if (p.y() < ymin)
            c |= kTop;
        else if (p.y() > ymax)
            c |= kBottom;
        return c;
    };
    uint8_t ca = code(pv_a);
    uint8_t cb = code(pv_b);
    // Each pass moves one end onto a border line, so four passes per end settle any segment.
    for (int32_t pass = 0; pass < 8; ++pass) {
        if ((ca | cb) == 0)
            return true;
        // Both ends lie beyond the same side, so nothing in between can be inside.
        if ((ca & cb) != 0)
            return false;
        // The other end does not share this bit, so the two differ in the coordinate divided by
        // below and the divisor is not zero. The cut end gets the border value exactly, which
        // clears its bit. In a square from 0 to 20, (-10, 5) to (30, 25) first becomes (0, 10) to
        // (30, 25), then ends at (20, 20).
        const uint8_t out = ca != 0 ? ca : cb;
        const double dx = pv_b.x() - pv_a.x();
        const double dy = pv_b.y() - pv_a.y();
        QPointF p;
        if ((out & kTop) != 0)
            p = {pv_a.x() + dx * (ymin - pv_a.y()) / dy, ymin};
        else if ((out & kBottom) != 0)
            p = {pv_a.x() + dx * (ymax - pv_a.y()) / dy, ymax};
        else if ((out & kRight) != 0)
            p = {xmax, pv_a.y() + dy * (xmax - pv_a.x()) / dx};
        else
            p = {xmin, pv_a.y() + dy * (xmin - pv_a.x()) / dx};
        if (out == ca) {
            pv_a = p;
            ca = code(pv_a);
        } else {
            pv_b = p;
            cb = code(pv_b);
        }
    }
    return (ca | cb) == 0;
}

// Cuts a polyline into the runs to be drawn. A run opens with the near end of its first visible
// segment and then takes the far end of each one; a hidden segment closes it. Fewer than two
// points give no run.
std::vector<QPolygonF> polylignes_courantes(const std::vector<QPointF>& p_points, const QRectF& p_rect,
                                            const std::function<bool(QPointF, QPointF)>& p_visibleQuandMeme) {
    std::vector<QPolygonF> result;
    QPolygonF current;
    for (size_t i = 1; i < p_points.size(); ++i) {
        QPointF a = p_points[i - 1];
        QPointF b = p_points[i];
        bool visible = decouper_segment(a, b, p_rect);
        // The predicate can keep a segment that clipping refused. It is asked with the original
        // points, and only when both are finite.
        if (!visible && p_visibleQuandMeme && point_fini(p_points[i - 1]) && point_fini(p_points[i]) &&
            p_visibleQuandMeme(p_points[i - 1], p_points[i])) {
            visible = true;
            // Clipping may have moved the copies before it failed, so the original ends are put
            // back.
            a = p_points[i - 1];
            b = p_points[i];
        }
        if (visible) {
            if (current.isEmpty())
                current << a;
            current << b;
        } else if (!current.isEmpty()) {
            result.push_back(current);
            current.clear();
        }
    }
    if (!current.isEmpty())
        result.push_back(current);
    return result;
}

// Tests the four sides of the strip that the thick segment covers. A segment without length, or
// with a length that is not finite, has no normal to widen it by and counts as not visible.
bool segment_epais_visible(QPointF p_a, QPointF p_b, double p_demiLargeur, const QRectF& p_rect) {
    const QPointF d = p_b - p_a;
    const double length = std::hypot(d.x(), d.y());
    if (!(length > 0.0) || !std::isfinite(length))
        return false;
    // The normal scaled to half the width: (0, 0) to (10, 0) with half-width 2 gives (0, 2).
    const QPointF n = QPointF(-d.y(), d.x()) * (p_demiLargeur / length);
    const std::array<std::array<QPointF, 2>, 4> parts = {
        {{p_a + n, p_b + n}, {p_a - n, p_b - n}, {p_a - n, p_a + n}, {p_b - n, p_b + n}}};
    for (const auto& part : parts) {
        QPointF a = part[0];
        QPointF b = part[1];
        if (decouper_segment(a, b, p_rect))
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Section splines
// ---------------------------------------------------------------------------------------------

t_vect2 PointRelatif(t_vect2 p_point, t_vect2 p_K, t_vect2 p_L, float p_signe, bool p_inverseX) {
    // Expresses the point in the frame of the chord K to L, where K is (0, 0) and L is (1, 0). The
    // dot and cross products are divided by the squared chord, so both results are fractions of
    // its length. With K (0, 0), L (10, 0) and sign 1, the point (5, 2) gives (0.5, 0.2).
    const double ux = double(p_L[0]) - double(p_K[0]);
    const double uy = double(p_L[1]) - double(p_K[1]);
    const double M = std::hypot(ux, uy);
    // Too short a chord gives no direction and would be divided by.
    if (M < kFlatChord)
        return {0.0f, 0.0f};
    const double px = double(p_point[0]) - double(p_K[0]);
    const double py = double(p_point[1]) - double(p_K[1]);
    double x = (px * ux + py * uy) / (M * M);
    const double y = double(p_signe) * (ux * py - uy * px) / (M * M);
    if (p_inverseX)
        x = 1.0 - x;
    return {float(x), float(y)};
}

// For each distance, the line from the section's point there to the foot of its perpendicular on
// the chord between the section's ends. A section with fewer than two points or a chord that is
// too short gives no lines.
std::vector<t_ligneGrille> lignes_creux(const t_polygone_2d& p_section,
                                        const std::vector<double>& p_distances) {
    std::vector<t_ligneGrille> lines;
    if (p_section.GetCount() < 2)
        return lines;
    const t_vect2 first = p_section.get_element(0);
    const t_vect2 last = p_section.get_element(p_section.GetCount() - 1);
    const double cx = double(last[0]) - double(first[0]);
    const double cy = double(last[1]) - double(first[1]);
    const double chord = std::hypot(cx, cy);
    if (chord < kFlatChord)
        return lines;
    for (const double d : p_distances) {
        const t_vect2 p = p_section.PointaPos(float(d), false);
        // The projection on the chord, as a length from its first end. For a chord from (0, 0) to
        // (10, 0), the point (4, 1) gives 4 and the foot (4, 0). It is not limited to the chord,
        // so a foot may lie beyond an end.
        const double along =
            ((double(p[0]) - double(first[0])) * cx + (double(p[1]) - double(first[1])) * cy) / chord;
        const QPointF foot(double(first[0]) + along * cx / chord, double(first[1]) + along * cy / chord);
        lines.push_back({QPointF(p[0], p[1]), foot});
    }
    return lines;
}

// ---------------------------------------------------------------------------------------------
// Dimensions
// ---------------------------------------------------------------------------------------------

t_geometrieCotation geometrie_cotation(const t_GraphicCotation& c,
                                       const std::function<QPointF(t_vect2)>& p_versCanvas,
                                       const std::function<QSizeF(const std::string&)>& p_mesure) {
    // Lines and arrows are worked out in the coordinates of the two points; only the text corner
    // and its angle are in canvas coordinates.
    t_geometrieCotation g;
    const QPointF P1(c.Point1[0], c.Point1[1]);
    const QPointF P2(c.Point2[0], c.Point2[1]);
    const QPointF D = P2 - P1;
    const double distance = std::hypot(D.x(), D.y());
    QPointF n;
    if (c.TypeAffichage == COTATION_PERPENDICULAIRE)
        n = {-D.y(), D.x()};
    else if (c.TypeAffichage == COTATION_HORIZONTALE)
        n = {0.0, 1.0};
    else
        n = {-1.0, 0.0};
    const double nl = std::hypot(n.x(), n.y());
    // Coincident points leave a zero normal in the perpendicular case; the offsets then vanish
    // instead of dividing by zero.
    if (nl > 0.0)
        n /= nl;
    if (c.AffichierADroiteP1P2)
        n = -n;
    double h1 = c.H1;
    double h2 = c.H2;
    // Relative heights are fractions of the distance: 0.1 over a distance of 50 offsets by 5.
    if (c.HauteurEstRelativeDistance) {
        h1 *= distance;
        h2 *= distance;
    }
    QPointF Q1 = P1 + h1 * n;
    QPointF Q2 = P2 + h2 * n;
    // One end takes the other's y so that the dimension line is level. With P1 (0, 0), P2 (10, 4),
    // heights of 2 and the side flipped, Q1 is (0, -2) and Q2 moves from (10, 2) to (10, -2).
    if (c.TypeAffichage == COTATION_HORIZONTALE) {
        if (c.AffichierADroiteP1P2 && P2.y() >= P1.y())
            Q2.setY(Q1.y());
        else
            Q1.setY(Q2.y());
    } else if (c.TypeAffichage == COTATION_VERTICALE) {
        if (!c.AffichierADroiteP1P2 || P2.x() > P1.x())
            Q1.setX(Q2.x());
        else
            Q2.setX(Q1.x());
    }
    const auto vect = [](QPointF p) { return t_vect2{float(p.x()), float(p.y())}; };
    g.Q1 = vect(Q1);
    g.Q2 = vect(Q2);
    const auto drawn = [](QPointF a, QPointF b) {
        return !(std::fabs(a.x() - b.x()) < kNoExtension && std::fabs(a.y() - b.y()) < kNoExtension);
    };
    g.extension1 = drawn(P1, Q1);
    g.extension2 = drawn(P2, Q2);

    const double L = c.LongeurFleche;
    const std::array<std::array<QPointF, 2>, 2> ends = {{{Q1, Q2}, {Q2, Q1}}};
    for (size_t i = 0; i < 2; ++i) {
        const QPointF tip = ends[i][0];
        QPointF u = ends[i][1] - tip;
        const double ul = std::hypot(u.x(), u.y());
        // Ends that coincide give a zero direction, and shaft and barbs then collapse onto the
        // tip.
        u = ul > 0.0 ? u / ul : QPointF();
        g.tige[i] = vect(tip + 2.0 * L * u);
        g.barbe1[i] = vect(tip + rotate_deg(L * u, -double(c.OuvertureFleche)));
        g.barbe2[i] = vect(tip + rotate_deg(L * u, double(c.OuvertureFleche)));
    }

    // The unit belongs to the measured text alone; a text given by the caller is used as it
    // stands.
    if (c.Automatique) {
        g.texte = texte_fixe(distance, 3);
        if (c.AfficherUnite)
            g.texte += c.UniteStr;
    } else {
        g.texte = c.Text;
    }
    const QSizeF size = p_mesure(g.texte);
    const double w = size.width();
    const double h = size.height();
    // From here on lengths are pixels, matching the measured text size and the gap.
    const QPointF q1 = p_versCanvas(g.Q1);
    const QPointF q2 = p_versCanvas(g.Q2);
    const auto mx = double(Round((q1.x() + q2.x()) / 2.0));
    const auto my = double(Round((q1.y() + q2.y()) / 2.0));
    const double gap = c.DistancePixelTextTrait;
    const auto half = [](double v) { return double(Round(v / 2.0)); };
    // Horizontal wins when both directions are forced.
    const bool horizontal = c.TexteToujoursHorizontal;
    const bool vertical = c.TexteToujoursVertical && !horizontal;
    // Right and left placements without a forced direction take the centred one.
    QPointF corner(mx - half(w), my - h - gap);
    // Text turned upright runs its width along y, so w and h change places in the vertical cases.
    // Centred and horizontal, with the middle at (100, 50), a text of 40 by 12 and a gap of 3, the
    // corner is (80, 41).
    if (c.TypeCentrageTextCotation == COTATION_CENTREE) {
        if (horizontal)
            corner = {mx - half(w), my - half(h) - gap};
        else if (vertical)
            corner = {mx - half(h) - gap, my - half(w)};
    } else if (c.TypeCentrageTextCotation == COTATION_DROITE) {
        if (horizontal)
            corner = {mx - w - gap, my - half(h)};
        else if (vertical)
            corner = {mx - half(h), my + w + gap};
    } else {
        if (horizontal)
            corner = {mx + gap, my - half(h)};
        else if (vertical)
            corner = {mx - half(h), my - gap};
    }
    g.coinTexte = corner;
    // Without a forced direction the text follows the line from q1 to q2, as a canvas angle from 0
    // to 360 degrees: from (0, 0) to (10, 10) atan2 gives -135, and adding 180 gives 45.
    if (horizontal)
        g.angleTexte = 0.0;
    else if (vertical)
        g.angleTexte = 90.0;
    else
        g.angleTexte = std::atan2(q1.y() - q2.y(), q1.x() - q2.x()) * 180.0 / std::numbers::pi + 180.0;
    return g;
}

} // namespace tv
