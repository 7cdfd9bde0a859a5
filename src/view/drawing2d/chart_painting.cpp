// The painting of the chart into a picture: background logo and picture, grid, dimensions, then
// every element in list order. Painting is QPainter on the QImage; positions are pixels in
// floating point.
#include "view/drawing2d/graphic_editor_model.h"

#include "curves/courbe.h"
#include "curves/courbe_cubik.h"
#include "curves/polygone_2d.h"
#include "curves/splines.h"
#include "foundation/tolerances.h"
#include "platform/notifier.h"
#include "platform/number_text.h"
#include "view/drawing2d/chart_geometry.h"
#include "view/drawing2d/chart_text.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tv {

namespace {

// Grid lines, axes, frames and labels.
constexpr QRgb kGridColour = 0xFFF0F0FFu; // red 240, green 240, blue 255
constexpr QRgb kBlack = 0xFF000000u;
constexpr QRgb kWhite = 0xFFFFFFFFu;
constexpr const char* kLabelFont = "MS Sans Serif";
// Used by both ParametresGrille, which measures the labels, and Grille, which draws them: the two
// must build the same font, or the label corners would be computed for text of another size.
constexpr double kLabelPoints = 8.0;
// Dashed grid lines: grid colour and background colour, this many pixels each.
constexpr double kGridDash = 4.0;
// Dashed curves and point lines: one part colour and two parts nothing at a step of 0.2.
constexpr double kLineDashOn = 5.0;
constexpr double kLineDashOff = 10.0;
// The samples of splines, curves in the relative frame, and curves.
constexpr int32_t kSplineSamples = 100;
// Counts steps, not points: the loops run from 0 to this value inclusive, so a curve gets 301
// samples and both of its ends are hit exactly, at t = 0 and t = 1.
constexpr int32_t kCurveSamples = 300;
// Filled arrow heads and centre markers filled in the line colour.
constexpr int32_t kArrowFillOpacity = 150;
// Applies to the centre marker when it takes the line colour. In its own colour, the element's
// marker opacity is used instead.
constexpr int32_t kCentreFillOpacity = 200;
// Edges of thick lines: black when the line's red, green and blue add up to this or more.
constexpr int32_t kLightLineSum = 100;
// Pixel coordinates are limited to this before the fill clip scales them.
constexpr double kFillCoordinateLimit = 1e12;
// Thick-line mitres.
constexpr double kMiterLimit = 2.0;

// Opacity runs from 0 to 255 and defaults to opaque. QColor::fromRgba keeps the alpha channel,
// which QColor::fromRgb would drop.
QColor argb(TColor p_colour, int32_t p_opacity = 255) {
    return QColor::fromRgba(color_to_argb(p_colour, p_opacity));
}

QPointF qpoint(t_vect2 p) {
    return {p[0], p[1]};
}

// The pen of thin lines: one pixel, square ends.
QPen thin_pen(const QColor& p_colour) {
    // The width is not cosmetic, so it would grow with a scaling transform. Callers therefore draw
    // with it in plain pixel coordinates. At width 1 the dash patterns, which Qt counts in pen
    // widths, are also counted in pixels.
    QPen pen(p_colour, 1.0);
    // Flat ends keep dashes at their exact length; square or round caps would extend each dash
    // into the gap after it.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// The text's top-left corner is p_corner; it is turned by p_angleDeg (clockwise on the canvas)
// about that corner.
void draw_text(QPainter& p_painter, const QFont& p_font, const QColor& p_colour, const QString& p_text,
               QPointF p_corner, double p_angleDeg, bool p_antialiased) {
    // The style strategy is set on a copy, so the caller's font stays as it was and can serve for
    // further measuring.
    QFont font = p_font;
    font.setStyleStrategy(p_antialiased ? QFont::PreferAntialias : QFont::NoAntialias);
    p_painter.save();
    p_painter.setFont(font);
    p_painter.setPen(p_colour);
    // The translation must come before the rotation: the corner is then the origin, and the text
    // turns about it. In the other order the corner itself would swing around the canvas origin.
    p_painter.translate(p_corner);
    if (p_angleDeg != 0.0)
        p_painter.rotate(p_angleDeg);
    // drawText places the baseline, not the top, so the text goes down by the ascent to put its
    // top-left corner at the origin.
    p_painter.drawText(QPointF(0.0, QFontMetrics(font).ascent()), p_text);
    p_painter.restore();
}

// A polyline as a polygon created open.
QPainterPath CreerPolygone32(const QPolygonF& p_points) {
    // The path is not closed, so the stroker in EpaissirPolygone sees two free ends and rounds
    // them. An empty list gives an empty path, which avoids calling front() on it.
    QPainterPath path;
    if (p_points.isEmpty())
        return path;
    path.moveTo(p_points.front());
    for (qsizetype i = 1; i < p_points.size(); ++i)
        path.lineTo(p_points[i]);
    return path;
}

// The band p_halfWidth pixels on each side of the polyline filled in the colour, with its
// outline drawn in black or white (contrasting with the colour) when asked.
void EpaissirPolygone(QPainter& p_painter, const QPolygonF& p_points, double p_halfWidth,
                      const QColor& p_colour, bool p_edges, bool p_antialiased) {
    QPainterPathStroker stroker;
    // The stroker wants the full width: a half-width of 3 gives a band 6 pixels wide.
    stroker.setWidth(2.0 * p_halfWidth);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::MiterJoin);
    // Limits how far a mitre can reach at a sharp bend; without a limit, nearly reversing segments
    // would send out long spikes.
    stroker.setMiterLimit(kMiterLimit);
    const QPainterPath band = stroker.createStroke(CreerPolygone32(p_points));
    p_painter.save();
    p_painter.setRenderHint(QPainter::Antialiasing, p_antialiased);
    // The band is filled in one call, so a translucent colour is blended once even where the line
    // crosses itself. Stroking segment by segment would darken the overlaps.
    p_painter.fillPath(band, p_colour);
    if (p_edges) {
        // Alpha takes no part in the sum. A pure red (255, 0, 0) gives 255 and gets black edges; a
        // dark blue (0, 0, 80) gives 80 and gets white ones.
        const int32_t sum = p_colour.red() + p_colour.green() + p_colour.blue();
        p_painter.setPen(thin_pen(QColor::fromRgba(sum >= kLightLineSum ? kBlack : kWhite)));
        p_painter.setBrush(Qt::NoBrush);
        // simplified() merges the overlapping pieces of the band, so the outline follows its outer
        // contour and leaves out the inner seams at joins and crossings.
        p_painter.drawPath(band.simplified());
    }
    p_painter.restore();
}

// A marker of half-size p_size at a pixel point.
void DessinerPoint(QPainter& p_painter, QPointF p_at, double p_size, const QColor& p_outline,
                   const QColor& p_fill, t_FormePoint p_forme) {
    // Returns before save(), so the painter's state stack stays balanced.
    if (!point_fini(p_at))
        return;
    p_painter.save();
    if (p_forme == FP_Croix) {
        // The arms are horizontal and vertical, so they come out sharp without antialiasing. The
        // cross has no area, and p_fill is not used for it.
        p_painter.setRenderHint(QPainter::Antialiasing, false);
        p_painter.setPen(thin_pen(p_outline));
        p_painter.drawLine(p_at - QPointF(p_size, 0.0), p_at + QPointF(p_size, 0.0));
        p_painter.drawLine(p_at - QPointF(0.0, p_size), p_at + QPointF(0.0, p_size));
    } else {
        QPolygonF shape;
        if (p_forme == FP_Rond) {
            // Sixteen sides, the first vertex straight below the point.
            for (int32_t k = 0; k < 16; ++k) {
                // Steps of 22.5 degrees. With y pointing down, k = 0 gives (0, +size), below the
                // point, and k = 4 gives (+size, 0), to its right.
                const double a = k * std::numbers::pi / 8.0;
                shape << p_at + QPointF(p_size * std::sin(a), p_size * std::cos(a));
            }
        } else {
            // A shape that is neither cross nor round becomes a diamond: left, bottom, right and
            // top vertex.
            shape << p_at + QPointF(-p_size, 0.0) << p_at + QPointF(0.0, p_size)
                  << p_at + QPointF(p_size, 0.0) << p_at + QPointF(0.0, -p_size);
        }
        p_painter.setRenderHint(QPainter::Antialiasing, true);
        p_painter.setPen(thin_pen(p_outline));
        p_painter.setBrush(p_fill);
        p_painter.drawPolygon(shape);
    }
    p_painter.restore();
}

// The point list's fill clipped to the target in integer coordinates at 1/S pixel. A clipper
// error leaves the fill out.
void fill_clipped(QPainter& p_painter, const std::vector<QPointF>& p_points, double p_width, double p_height,
                  double p_scale, const QColor& p_colour) {
    const auto S = static_cast<ClipperLib::cInt>(p_scale);
    ClipperLib::Path subject;
    for (const QPointF& p : p_points) {
        // This test must precede the clamp and the integer cast, since a NaN passes through
        // std::clamp and has no defined integer value. A skipped point is bridged: its neighbours
        // are joined directly.
        if (!point_fini(p))
            continue;
        // With the largest scale the callers use, 100, the limit gives 1e14, which fits easily in
        // a 64-bit integer.
        const double x = std::clamp(p.x(), -kFillCoordinateLimit, kFillCoordinateLimit);
        const double y = std::clamp(p.y(), -kFillCoordinateLimit, kFillCoordinateLimit);
        // Coordinates are rounded to whole pixels before scaling: x = 12.4 at a scale of 100
        // becomes 1200, not 1240. The finer unit serves the points the clipper computes itself,
        // where a slanted side meets the edge of the target.
        subject.push_back(
            {static_cast<ClipperLib::cInt>(Round(x)) * S, static_cast<ClipperLib::cInt>(Round(y)) * S});
    }
    const auto w = static_cast<ClipperLib::cInt>(Round(p_width)) * S;
    const auto h = static_cast<ClipperLib::cInt>(Round(p_height)) * S;
    const ClipperLib::Path target = {{0, 0}, {w, 0}, {w, h}, {0, h}, {0, 0}};
    ClipperLib::Paths result;
    try {
        ClipperLib::Clipper clipper;
        // The path is added as closed, so the last point joins the first. Fewer than three
        // distinct points enclose no area and leave the result empty.
        clipper.AddPath(subject, ClipperLib::ptSubject, true);
        clipper.AddPath(target, ClipperLib::ptClip, true);
        // With the non-zero rule, an area the outline goes round twice in the same direction is
        // still filled; the even-odd rule would leave a hole there.
        clipper.Execute(ClipperLib::ctIntersection, result, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    } catch (const ClipperLib::clipperException& e) {
        // The painter has not been touched yet, so returning here needs no restore and the rest of
        // the chart is painted as usual.
        Log(std::string("A filled area of the chart is left out: ") + e.what());
        return;
    }
    p_painter.save();
    p_painter.setRenderHint(QPainter::Antialiasing, false);
    p_painter.setPen(Qt::NoPen);
    p_painter.setBrush(p_colour);
    // Cutting can leave several pieces, for instance when a shape leaves the target and comes back
    // in. Dividing by the scale returns them to pixels.
    for (const ClipperLib::Path& path : result) {
        QPolygonF polygon;
        for (const ClipperLib::IntPoint& q : path)
            polygon << QPointF(double(q.X) / p_scale, double(q.Y) / p_scale);
        p_painter.drawPolygon(polygon, Qt::WindingFill);
    }
    p_painter.restore();
}

// The line operations of the grid: move to a point, then draw to the next, in the grid's pen.
class t_traceurGrille {
public:
    // The painter is held by reference and must outlive this object; the pen is copied.
    t_traceurGrille(QPainter& p_painter, const QPen& p_pen) : f_painter(p_painter), f_pen(p_pen) {}
    void DeplacerVers(QPointF p_point) { f_at = p_point; }
    void LigneVers(QPointF p_point) {
        if (point_fini(f_at) && point_fini(p_point)) {
            // The pen is set again for each line because several of these objects share one
            // painter with different pens, as Grille does with its grid and black lines.
            f_painter.setPen(f_pen);
            f_painter.drawLine(f_at, p_point);
        }
        // The position moves on even when nothing was drawn. In a sequence A, B, C, D where B is
        // not finite, A-B and B-C are skipped and C-D is drawn, so the line resumes after the bad
        // point.
        f_at = p_point;
    }
    void Ligne(const t_ligneGrille& p_line) {
        DeplacerVers(p_line.debut);
        LigneVers(p_line.fin);
    }
    void Polyligne(const QPolygonF& p_points) {
        for (qsizetype i = 0; i < p_points.size(); ++i) {
            if (i == 0)
                DeplacerVers(p_points[i]);
            else
                LigneVers(p_points[i]);
        }
    }

private:
    QPainter& f_painter;
    QPen f_pen;
    // Starts at (0, 0), so DeplacerVers has to come before the first LigneVers, or a line would
    // run from the canvas origin. Ligne and Polyligne see to this themselves.
    QPointF f_at;
};

} // namespace

// One painting of the chart: the model, the target, its framing and size.
class ChartPainter {
public:
    ChartPainter(GraphicEditorModel& p_model, QPainter& p_painter, t_cadrage& p_cadrage, int32_t p_width,
                 int32_t p_height)
        : m(p_model), painter(p_painter), cadrage(p_cadrage), W(p_width), H(p_height),
          decoupe(rectangle_decoupe(p_width, p_height)) {
        // The framing is computed here, before any conversion can use it. This lets the model
        // create a painter and call one drawing method on it directly. The result lands in the
        // caller's own object, held by reference.
        m.CalculerCadre(W, H, cadrage);
    }

    void Fonds();
    void Grille(bool p_polaire);
    void Cotations();
    void Element(const t_GraphicElement& e);

private:
    t_parametresGrille ParametresGrille();
    double FacteurZoomFond();

    // The conversion to pixels that the drawing methods share. It takes drawing units, so polar
    // coordinates must first pass through PolaireToReel, as PointElement does.
    QPointF Canvas(t_vect2 p) { return qpoint(m.ReelToCanvasCadrage(p, W, H, cadrage)); }
    // An element point in pixels: polar to cartesian when the chart is polar, then pixels,
    // neither with UseCanvasCoordinates.
    QPointF PointElement(const t_GraphicElement& e, t_vect2 p) {
        // Checked first: an element placed in canvas coordinates stays at its pixels whatever the
        // framing, and is not taken as angle and radius in a polar chart.
        if (e.UseCanvasCoordinates)
            return qpoint(p);
        return Canvas(m.FPolaire ? m.PolaireToReel(p) : p);
    }
    // Takes the control point from the same representation, CourbeAdim or not, as
    // PointCourbeCanvas takes its samples, so that markers lie on the drawn line.
    QPointF PointControleCanvas(const t_GraphicElement& e, int32_t p_id) {
        return PointElement(e, e.CourbeAdim ? e.Courbe->get_point_controle_adim(p_id)
                                            : e.Courbe->get_point_controle(p_id));
    }
    // In the CourbeAdim case the parameter t itself is the abscissa and Creux_a(t) the ordinate.
    // Otherwise the curve gives a point in space, and its third coordinate is dropped.
    QPointF PointCourbeCanvas(const t_GraphicElement& e, float t) {
        if (e.CourbeAdim)
            return PointElement(e, {t, e.Courbe->Creux_a(t)});
        const t_vect3 p = e.Courbe->Point_a(t);
        return PointElement(e, {p[0], p[1]});
    }
    // The marker fill: the line colour or the marker's own at the element's marker opacity.
    QColor FillMarqueur(const t_GraphicElement& e, TColor p_colour) const {
        return argb(e.CentrePointCouleurCourbe ? e.CouleurCourbe : p_colour,
                    e.TransparenceRemplissageCentrePoint);
    }
    // The outline keeps p_colour, opaque, even when the fill takes the line colour. Start and end
    // markers thus stay recognisable by their rim.
    void Marqueur(const t_GraphicElement& e, QPointF p_at, TColor p_colour) {
        DessinerPoint(painter, p_at, e.TaillePoint, argb(p_colour), FillMarqueur(e, p_colour), e.FormePoint);
    }
    // A thin line between two pixel points, antialiased.
    void Ligne(QPointF a, QPointF b, const QColor& p_colour) {
        if (!point_fini(a) || !point_fini(b))
            return;
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(thin_pen(p_colour));
        painter.drawLine(a, b);
        painter.restore();
    }
    // The same, drawn only for its part inside the target.
    void LigneDecoupee(QPointF a, QPointF b, const QColor& p_colour) {
        // The points are passed by value, so clipping moves local copies and the caller's ends
        // stay where they were. Points that are not finite also stop here.
        if (decouper_segment(a, b, decoupe))
            Ligne(a, b, p_colour);
    }
    // A whole element line, thin or thick (width in pixels), opaque.
    void LigneElement(const t_GraphicElement& e, const QPolygonF& p_points) {
        // The comparison with 1 is exact and selects the thin pen. Other sizes go to
        // EpaissirPolygone as a half-width, so a size of 2 gives a band 4 pixels wide.
        if (e.TailleCourbe == 1.0f)
            Polyligne(p_points, argb(e.CouleurCourbe), e.CourbeAntialiase);
        else
            EpaissirPolygone(painter, p_points, e.TailleCourbe, argb(e.CouleurCourbe), e.DessinerCourbeEdges,
                             e.CourbeAntialiase);
    }
    void Polyligne(const QPolygonF& p_points, const QColor& p_colour, bool p_antialiased) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, p_antialiased);
        painter.setPen(thin_pen(p_colour));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(p_points);
        painter.restore();
    }
    // The running polyline of a curve or a point list in the line colour at the element's line
    // opacity: dashed, thick or thin.
    void TracerPolygoneCourant(const t_GraphicElement& e, const QPolygonF& p_points);
    // With TailleCourbeReel the size is in drawing units and follows the zoom: 0.02 at 200 pixels
    // per unit gives 4 pixels on each side. Otherwise it is in pixels already.
    // TracerPolygoneCourant tests for a size of exactly 1 first, so such a line stays thin in both
    // cases.
    double DemiLargeur(const t_GraphicElement& e) const {
        return e.TailleCourbeReel ? double(e.TailleCourbe) * double(cadrage.echX) : double(e.TailleCourbe);
    }

    void Image(const t_GraphicElement& e);
    void Spline(const t_GraphicElement& e);
    void Courbe(const t_GraphicElement& e);
    void MarqueursCourbe(const t_GraphicElement& e);
    void ListePoints(const t_GraphicElement& e);
    void Titre(const t_GraphicElement& e);

    GraphicEditorModel& m;
    QPainter& painter;
    t_cadrage& cadrage;
    int32_t W;
    int32_t H;
    QRectF decoupe;
};

// ---------------------------------------------------------------------------------------------
// Background
// ---------------------------------------------------------------------------------------------

double ChartPainter::FacteurZoomFond() {
    // The factor serves to choose a finer background picture. Without the first finer picture, or
    // in the relative frame, it stays at 1. When it can be computed, it tells how many times the
    // visible frame fits into the content.
    if (m.FRepereRelatif || m.f_BitmapFondHD.width() <= 0 || m.f_BitmapFondHD.height() <= 0)
        return 1.0;
    GraphicEditorModel::Boite b{};
    const bool vide =
        m.FPolaire ? m.CadreContenuPolaire(b) : m.CadreContenu(b, true, true, nullptr, cadrage, W, H);
    if (vide)
        return 1.0;
    const double w = double(cadrage.CadreMaxX) - double(cadrage.CadreMinX);
    const double h = double(cadrage.CadreMaxY) - double(cadrage.CadreMinY);
    const double Wc = double(b.maxX) - double(b.minX);
    const double Hc = double(b.maxY) - double(b.minY);
    // The test compares Wc / w with Hc / h by cross-multiplication and returns the larger ratio.
    // For a content of 100 x 50 seen through a frame of 20 x 20, 20 * 100 >= 50 * 20 holds and the
    // factor is 100 / 20 = 5; the height would have given 2.5.
    return h * Wc >= Hc * w ? Wc / w : Hc / h;
}

void ChartPainter::Fonds() {
    const double facteur = FacteurZoomFond();
    if (m.f_UseLogoFond && !m.f_LogoFond.isNull()) {
        const int32_t lw = m.f_LogoFond.width();
        const int32_t lh = m.f_LogoFond.height();
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        // The extra tile, together with the inclusive loops, makes up for rounding down. For W =
        // 240 and a logo 100 wide, Round(2.4) + 1 = 3, so columns 0 to 3 cover 400 pixels, and
        // what passes the edge is cut off by the image. The isNull test above keeps the divisors
        // from being zero.
        const int64_t ni = Round(double(W) / lw) + 1;
        const int64_t nj = Round(double(H) / lh) + 1;
        for (int64_t i = 0; i <= ni; ++i)
            for (int64_t j = 0; j <= nj; ++j)
                painter.drawImage(QPointF(double(i * lw), double(j * lh)), m.f_LogoFond);
        painter.restore();
    }
    if (m.f_UseBitmapFond && !m.f_BitmapFond.isNull()) {
        // The candidates are tried from the finest down, each against its own threshold. When one
        // is missing, the next coarser one is tested; the base picture remains if none qualifies.
        const QImage* picture = &m.f_BitmapFond;
        if (facteur > m.f_SeuilZoomFactor3 && !m.f_BitmapFondHD3.isNull())
            picture = &m.f_BitmapFondHD3;
        else if (facteur > m.f_SeuilZoomFactor2 && !m.f_BitmapFondHD2.isNull())
            picture = &m.f_BitmapFondHD2;
        else if (facteur > m.f_SeuilZoomFactor && !m.f_BitmapFondHD.isNull())
            picture = &m.f_BitmapFondHD;
        // The size comes from the base picture even when a finer one is drawn: for a base 400 wide
        // and a finer picture 1600 wide, the first scale below is 0.25. The switch between
        // pictures then changes the detail but not the place.
        const double fw = m.f_BitmapFond.width();
        const double fh = m.f_BitmapFond.height();
        // QTransform products apply from left to right: picture pixels to base size, flip to y
        // upwards, scale and shift into drawing units, rotation, then the framing, and a last flip
        // to y downwards from H. The rotation follows the shift, so the picture turns about the
        // origin of the drawing units, not about its own corner.
        QTransform rotation;
        // The angle is negated because y points up at this stage, where a positive Qt rotation
        // runs counter-clockwise. A positive f_BitmapFond_angleDeg thus turns the picture
        // clockwise in drawing units.
        rotation.rotate(-m.f_BitmapFond_angleDeg);
        // A finer picture covers the place of the base picture.
        const QTransform t =
            QTransform::fromScale(fw / picture->width(), fh / picture->height()) *
            QTransform(1.0, 0.0, 0.0, -1.0, 0.0, fh) *
            QTransform::fromScale(m.f_BitmapFond_scaleX, m.f_BitmapFond_scaleY) *
            QTransform::fromTranslate(m.f_BitmapFond_decX, m.f_BitmapFond_decY) * rotation *
            QTransform::fromTranslate(-double(cadrage.CadreMinX), -double(cadrage.CadreMinY)) *
            QTransform::fromScale(cadrage.echX, cadrage.echY) *
            QTransform::fromTranslate(cadrage.decX, cadrage.decY) *
            QTransform(1.0, 0.0, 0.0, -1.0, 0.0, double(H));
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        // This replaces the painter's transform instead of adding to it. The restore below is
        // needed because the grid and the elements are then drawn in plain pixels.
        painter.setTransform(t);
        painter.drawImage(QPointF(0.0, 0.0), *picture);
        painter.restore();
    }
}

// ---------------------------------------------------------------------------------------------
// Grids
// ---------------------------------------------------------------------------------------------

t_parametresGrille ChartPainter::ParametresGrille() {
    t_parametresGrille p;
    p.largeur = W;
    p.hauteur = H;
    p.marge = m.FMarge;
    p.grille = m.f_dessinerLaGrille;
    p.axes = m.f_dessinerLesAxes;
    p.abscisses = m.f_dessinerLesAbscisses;
    p.ordonnees = m.f_dessinerLesOrdonnees;
    p.cadre = m.f_dessinerUnCadre;
    p.relatif = m.FRepereRelatif;
    p.uniteAbscisses = m.f_UnitAbscisses;
    p.uniteOrdonnees = m.f_UnitOrdonnees;
    p.minX = cadrage.CadreMinX;
    p.minY = cadrage.CadreMinY;
    p.maxX = cadrage.CadreMaxX;
    p.maxY = cadrage.CadreMaxY;
    // This lambda and the next capture the painter object itself, so the returned settings must
    // not be used after it is gone. Grille uses them up within its own call.
    p.versCanvas = [this](double x, double y) { return Canvas({float(x), float(y)}); };
    p.versReel = [this](double x, double y) {
        return qpoint(m.CanvasToReelCadrage({float(x), float(y)}, W, H, cadrage));
    };
    const QFont font = chart_font(kLabelFont, kLabelPoints);
    // The font is captured by value, since the local variable no longer exists when the grid code
    // calls this function.
    p.mesure = [font](const QString& text) { return QSizeF(chart_text_extent(font, text)); };
    return p;
}

void ChartPainter::Grille(bool p_polaire) {
    const t_parametresGrille p = ParametresGrille();
    QPen gridPen = thin_pen(QColor::fromRgba(kGridColour));
    const bool dashed = m.f_typeTraitGrille != 0;
    if (dashed)
        gridPen.setDashPattern({kGridDash, kGridDash});
    const QPen blackPen = thin_pen(QColor::fromRgba(kBlack));
    std::vector<t_etiquetteGrille> labels;
    std::vector<t_ligneGrille> axes;
    std::vector<QPolygonF> frames;
    painter.save();
    // Without antialiasing, horizontal and vertical grid lines stay one sharp pixel instead of
    // spreading over two paler ones.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The gaps of dashed grid lines take the background colour.
    painter.setBackgroundMode(Qt::OpaqueMode);
    // In opaque mode Qt paints the gaps of a dashed pen with this brush. The gaps therefore cover
    // the logo and picture that Fonds painted before, rather than letting them show through.
    painter.setBackground(QColor::fromRgba(m.f_couleurFond));
    t_traceurGrille grid(painter, gridPen);
    t_traceurGrille black(painter, blackPen);
    if (p_polaire) {
        // The angle is in degrees. Using the model's own conversion makes the circles and rays
        // agree with the positions PointElement gives to polar elements.
        const t_grillePolaire g = grille_polaire(p, m.FAxeOriginePolaireVert, [this](double a, double r) {
            return qpoint(m.PolaireToReel({float(a), float(r)}));
        });
        // Radial lines are solid, circles follow the grid's line type.
        t_traceurGrille rays(painter, thin_pen(QColor::fromRgba(kGridColour)));
        for (const t_ligneGrille& line : g.rayons)
            rays.Ligne(line);
        for (const QPolygonF& circle : g.cercles)
            grid.Polyligne(circle);
        labels = g.etiquettes;
        axes = g.axes;
        frames = g.cadres;
    } else {
        const t_grilleCartesienne g = grille_cartesienne(p);
        for (const t_ligneGrille& line : g.lignes)
            grid.Ligne(line);
        labels = g.etiquettes;
        axes = g.axes;
        frames = g.cadres;
    }
    // Axes and frames follow the grid lines so that black stays on top where they coincide.
    for (const t_ligneGrille& line : axes)
        black.Ligne(line);
    for (const QPolygonF& frame : frames)
        black.Polyligne(frame);
    // Restored before the labels are drawn: in opaque background mode each text would get a filled
    // box behind it and hide the lines under it.
    painter.restore();
    const QFont font = chart_font(kLabelFont, kLabelPoints);
    for (const t_etiquetteGrille& etiquette : labels)
        draw_text(painter, font, QColor::fromRgba(kBlack), etiquette.texte, etiquette.coin, 0.0, true);
}

// ---------------------------------------------------------------------------------------------
// Dimensions
// ---------------------------------------------------------------------------------------------

void ChartPainter::Cotations() {
    const t_liste_GraphicCotation& list = m.f_ListeCotations;
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        // The dimension is copied, and the lambdas below refer to this copy; they are used up
        // within the same pass of the loop.
        const t_GraphicCotation c = list.get_element(i);
        const QColor pen = argb(c.CouleurTrait);
        // The same font measures the text for geometrie_cotation and draws it below, so the
        // computed corner fits the drawn text.
        const QFont font = chart_font(c.PoliceName, c.TailleText);
        // The ends and arrow points come back in drawing units and are converted as they are
        // drawn, whereas the text corner is in pixels already and must not pass through Canvas
        // again. Dimension points are taken as cartesian even when the chart is polar.
        const t_geometrieCotation g = geometrie_cotation(
            c, [this](t_vect2 p) { return Canvas(p); },
            [&font](const std::string& text) {
                return QSizeF(chart_text_extent(font, QString::fromStdString(text)));
            });
        const auto TracerSegmentCotation = [&](t_vect2 a, t_vect2 b) { Ligne(Canvas(a), Canvas(b), pen); };
        // The triangle has no outline and a translucent fill, so the dimension line and the shaft
        // remain visible through the arrow head.
        const auto RemplirFleche = [&](t_vect2 a, t_vect2 b, t_vect2 d) {
            QPolygonF triangle;
            triangle << Canvas(a) << Canvas(b) << Canvas(d);
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setPen(Qt::NoPen);
            painter.setBrush(argb(c.CouleurTrait, kArrowFillOpacity));
            painter.drawPolygon(triangle);
            painter.restore();
        };
        // Index 0 is the arrow at Q1 and index 1 the one at Q2, matching the arrays of the
        // geometry. The shaft is drawn for both styles; the head is then either one filled
        // triangle or two barbs.
        const auto DessinerFleche = [&](size_t end, t_vect2 tip) {
            TracerSegmentCotation(tip, g.tige[end]);
            if (c.FlechePleine) {
                RemplirFleche(tip, g.barbe1[end], g.barbe2[end]);
            } else {
                TracerSegmentCotation(tip, g.barbe1[end]);
                TracerSegmentCotation(tip, g.barbe2[end]);
            }
        };
        if (g.extension1)
            TracerSegmentCotation(c.Point1, g.Q1);
        if (g.extension2)
            TracerSegmentCotation(c.Point2, g.Q2);
        TracerSegmentCotation(g.Q1, g.Q2);
        DessinerFleche(0, g.Q1);
        DessinerFleche(1, g.Q2);
        draw_text(painter, font, argb(c.CouleurTexte), QString::fromStdString(g.texte), g.coinTexte,
                  g.angleTexte, true);
    }
}

// ---------------------------------------------------------------------------------------------
// Elements
// ---------------------------------------------------------------------------------------------

void ChartPainter::TracerPolygoneCourant(const t_GraphicElement& e, const QPolygonF& p_points) {
    // A polyline cut at the edge of the target may hold a single point, which has no direction to
    // draw.
    if (!e.DessinerCourbe || p_points.size() < 2)
        return;
    const QColor colour = argb(e.CouleurCourbe, e.TransparenceContour);
    // The line style is tested before the thickness: a line with a style other than solid is drawn
    // dashed, one pixel wide and antialiased, whatever its size and its own antialiasing setting.
    if (e.PenStyleCourbe != psSolid) {
        QPen pen = thin_pen(colour);
        pen.setDashPattern({kLineDashOn, kLineDashOff});
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(pen);
        // Drawn in one call so that the dash pattern runs on through the vertices. A sampled curve
        // has segments of a few pixels, and starting afresh at each one would fill in the gaps.
        painter.drawPolyline(p_points);
        painter.restore();
    } else if (e.TailleCourbe == 1.0f) {
        Polyligne(p_points, colour, e.CourbeAntialiase);
    } else {
        EpaissirPolygone(painter, p_points, DemiLargeur(e), colour, e.DessinerCourbeEdges,
                         e.CourbeAntialiase);
    }
}

void ChartPainter::Image(const t_GraphicElement& e) {
    if (e.Bitmap32 == nullptr || e.Bitmap32->isNull())
        return;
    painter.save();
    // Smoothing is kept for pictures flagged Bitmap32Puce; other pictures show their pixels as
    // they are when enlarged.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, e.Bitmap32Puce);
    painter.setTransform(GraphicEditorModel::TransformationBitmap(e, cadrage, H));
    painter.drawImage(QPointF(0.0, 0.0), *e.Bitmap32);
    painter.restore();
    if (!e.Selected || e.Bitmap32Puce)
        return;
    // The selection marks are drawn after the restore, with their ends mapped by hand through the
    // placement. Drawing them under the picture's transform would scale the pen along with the
    // picture. Without canvas coordinates, the placement ends in drawing units and the framing has
    // to be added.
    QTransform placement = GraphicEditorModel::PlacementBitmap(e);
    if (!e.UseCanvasCoordinates)
        placement = placement *
                    QTransform::fromTranslate(-double(cadrage.CadreMinX), -double(cadrage.CadreMinY)) *
                    QTransform::fromScale(cadrage.echX, cadrage.echY) *
                    QTransform::fromTranslate(cadrage.decX, cadrage.decY) *
                    QTransform(1.0, 0.0, 0.0, -1.0, 0.0, double(H));
    const double w = e.Bitmap32->width();
    const double h = e.Bitmap32->height();
    const auto at = [&](double x, double y) { return placement.map(QPointF(x, y)); };
    const QColor white = QColor::fromRgba(kWhite);
    const QColor black = QColor::fromRgba(kBlack);
    // At each corner an L whose arms are a tenth of the side, white near the corner, black beyond.
    for (const double cx : {0.0, w})
        for (const double cy : {0.0, h}) {
            // The signs make the arms point inwards from each corner. For a picture 200 wide, the
            // left corners have white from 0 to 10 and black from 10 to 20, the right ones white
            // from 200 to 190 and black from 190 to 180. Two colours keep the mark visible on
            // light and dark pictures.
            const double sx = cx == 0.0 ? 1.0 : -1.0;
            const double sy = cy == 0.0 ? 1.0 : -1.0;
            Ligne(at(cx, cy), at(cx + sx * w / 20.0, cy), white);
            Ligne(at(cx + sx * w / 20.0, cy), at(cx + sx * w / 10.0, cy), black);
            Ligne(at(cx, cy), at(cx, cy + sy * h / 20.0), white);
            Ligne(at(cx, cy + sy * h / 20.0), at(cx, cy + sy * h / 10.0), black);
        }
    // A diagonal cross at the centre, a tenth of the picture in each direction: from 90 to 110 for
    // a width of 200.
    Ligne(at(w * 9.0 / 20.0, h * 9.0 / 20.0), at(w * 11.0 / 20.0, h * 11.0 / 20.0), black);
    Ligne(at(w * 9.0 / 20.0, h * 11.0 / 20.0), at(w * 11.0 / 20.0, h * 9.0 / 20.0), black);
}

void ChartPainter::Spline(const t_GraphicElement& e) {
    const t_Spline& s = *e.Spline;
    if (!s.EstOk())
        return;
    const int32_t n = s.nbPoles();
    if (m.FRepereRelatif) {
        // One pole gives no chord, so there is no relative frame to draw in.
        if (n <= 1)
            return;
        float front = 0.0f, draft = 0.0f, camber = 0.0f, back = 0.0f, entry = 0.0f, exit = 0.0f, c50 = 0.0f;
        s.SortirValeur(front, draft, camber, back, entry, exit, c50, 0);
        // With FAbsoluEnRelatif, a section of negative camber is mirrored across its chord, so
        // sections that curve to opposite sides can be compared on the same side.
        const float signe = camber < 0.0f && m.FAbsoluEnRelatif ? -1.0f : 1.0f;
        const t_vect2 K = s.ListePoints(0);
        const t_vect2 L = s.ListePoints(n - 1);
        // PointRelatif already yields the coordinates to show, so they go to Canvas without the
        // polar conversion of PointElement.
        const auto relatif = [&](t_vect2 p) {
            const t_vect2 r = PointRelatif(p, K, L, signe, m.FInverseXEnRelatif);
            return e.UseCanvasCoordinates ? qpoint(r) : Canvas(r);
        };
        QPolygonF line;
        t_polygone_2d section;
        // The section starts at the pole K itself, and the sample at t = 0 is left out below to
        // avoid a duplicate first point. The section is kept in drawing units, unlike the line,
        // because lignes_creux measures along the real chord.
        section.Ajouter(K);
        for (int32_t i = 0; i <= kSplineSamples; ++i) {
            const t_vect2 p = s.SplinePoint_a(float(i) / float(kSplineSamples));
            line << relatif(p);
            if (i > 0)
                section.Ajouter(p);
        }
        LigneElement(e, line);
        if (e.DessinerPointControle) {
            // The draft d is used as a fraction of the chord, while lignes_creux takes distances,
            // hence the factor M. The three lines lie at d, halfway between the start and d, and
            // halfway between d and the end: for d = 0.4 and M = 2, at 0.8, 0.4 and 1.4.
            const double M = std::hypot(double(L[0]) - double(K[0]), double(L[1]) - double(K[1]));
            const double d = draft;
            for (const t_ligneGrille& l :
                 lignes_creux(section, {d * M, d / 2.0 * M, (d + (1.0 - d) / 2.0) * M}))
                Ligne(relatif({float(l.debut.x()), float(l.debut.y())}),
                      relatif({float(l.fin.x()), float(l.fin.y())}), argb(e.CouleurElementsInternes));
        }
        // The relative frame ends here, without pole markers.
        return;
    }
    QPolygonF line;
    for (int32_t i = 0; i <= kSplineSamples; ++i)
        line << PointElement(e, s.SplinePoint_a(float(i) / float(kSplineSamples)));
    LigneElement(e, line);
    // Markers come after the line to lie on top of it. The first pole is tested before the last,
    // so a single pole takes the start colour.
    if (e.DessinerPointControle)
        for (int32_t k = 0; k < n; ++k)
            Marqueur(e, PointElement(e, s.ListePoints(k)),
                     k == 0 ? e.CouleurDebut : (k == n - 1 ? e.CouleurFin : e.CouleurPoints));
}

void ChartPainter::Courbe(const t_GraphicElement& e) {
    const t_courbe& c = *e.Courbe;
    if (m.FRepereRelatif) {
        QPolygonF line;
        for (int32_t i = 0; i <= kSplineSamples; ++i) {
            const float t = float(i) / float(kSplineSamples);
            // Only the abscissa is reversed; the ordinate is still taken at t, which mirrors the
            // drawing. With FInverseXEnRelatif, the value at t = 0.25 is shown at x = 0.75.
            const t_vect2 p{m.FInverseXEnRelatif ? 1.0f - t : t, c.Creux_a(t)};
            line << (e.UseCanvasCoordinates ? qpoint(p) : Canvas(p));
        }
        LigneElement(e, line);
        return;
    }
    const QColor internes = argb(e.CouleurElementsInternes);
    // The pointer form of the cast gives null for other curves instead of throwing, and the
    // condition below relies on that. GetMode is available on the cubic class.
    const auto* cubique = dynamic_cast<const t_courbe_cubik*>(&c);
    if (e.DessinerPointControle && e.DessinerPointControleIntermediaire && cubique != nullptr &&
        c.GetType_courbe() == t_type_courbe::cubik) {
        // In mode 3, points 3 and 4 are tied to point 1 by lines. In the other modes they get a
        // vertical of their own, as point 1 does in each mode.
        const bool mode3 = cubique->GetMode() == 3;
        const auto cp = [&](int32_t id) { return PointControleCanvas(e, id); };
        LigneDecoupee(cp(0), cp(5), internes);
        LigneDecoupee(cp(2), cp(6), internes);
        if (mode3) {
            LigneDecoupee(cp(1), cp(3), internes);
            LigneDecoupee(cp(1), cp(4), internes);
        }
        std::vector<int32_t> verticales = {1};
        if (!mode3)
            verticales.insert(verticales.end(), {3, 4});
        for (const int32_t id : verticales) {
            if (e.CourbeAdim) {
                // In this representation the chord lies on the axis y = 0, so the foot of the
                // vertical has the same abscissa and a zero ordinate.
                const t_vect2 p = c.get_point_controle_adim(id);
                LigneDecoupee(cp(id), PointElement(e, {p[0], 0.0f}), internes);
            } else if (e.ForcerDessinVerticales) {
                // The foot of the point on the chord from point 0 to point 2.
                const t_vect2 p = c.get_point_controle(id);
                const t_vect2 a = c.get_point_controle(0);
                const t_vect2 b = c.get_point_controle(2);
                // Orthogonal projection onto the chord: with a = (0, 0), b = (4, 0) and p = (1,
                // 2), len2 is 16, t = 4 / 16 = 0.25 and the foot is (1, 0). t is not limited to
                // 0..1, so the foot may lie on the extension of the chord. If both ends coincide,
                // t = 0 puts the foot on point 0 and avoids a division by zero.
                const double ux = double(b[0]) - double(a[0]);
                const double uy = double(b[1]) - double(a[1]);
                const double len2 = ux * ux + uy * uy;
                const double t =
                    len2 > 0.0
                        ? ((double(p[0]) - double(a[0])) * ux + (double(p[1]) - double(a[1])) * uy) / len2
                        : 0.0;
                const t_vect2 foot{float(double(a[0]) + t * ux), float(double(a[1]) + t * uy)};
                Ligne(cp(id), PointElement(e, foot), internes);
            }
        }
    }
    if (e.DessinerCourbe) {
        // The curve is sampled in pixels first and clipped afterwards. A curve that leaves the
        // target and returns is therefore drawn as several separate polylines.
        std::vector<QPointF> samples;
        samples.reserve(kCurveSamples + 1);
        for (int32_t i = 0; i <= kCurveSamples; ++i)
            samples.push_back(PointCourbeCanvas(e, float(i) / float(kCurveSamples)));
        for (const QPolygonF& part : polylignes_courantes(samples, decoupe))
            TracerPolygoneCourant(e, part);
    }
    // Called last, so the markers cover the line and the construction lines.
    if (e.DessinerPointControle)
        MarqueursCourbe(e);
}

void ChartPainter::MarqueursCourbe(const t_GraphicElement& e) {
    const t_courbe& c = *e.Courbe;
    const auto cp = [&](int32_t id) { return PointControleCanvas(e, id); };
    const QColor points = argb(e.CouleurPoints);
    if (e.DessinerPointControleIntermediaire) {
        const t_type_courbe type = c.GetType_courbe();
        const int32_t n = c.GetNbPointsControle();
        if (type == t_type_courbe::parabolik || type == t_type_courbe::cubik) {
            // Parabolic curves have control points 0 to 2, cubic ones 0 to 6, numbered without
            // gaps. In both, 0 is the start and 2 the end.
            for (int32_t id = 0; id < (type == t_type_courbe::parabolik ? 3 : 7); ++id)
                Marqueur(e, cp(id), e.CouleurPoints);
        } else if (type == t_type_courbe::bezier) {
            // A polyline has straight segments, so its handles are neither drawn nor linked to
            // their nodes.
            const bool poignees = !c.GetIsPolyline();
            for (int32_t k = 0; k < n; ++k) {
                // The ends keep the numbers 0 and 2, with handles 3 and 4; an inner node k is 10k,
                // with handles 10k + 1 and 10k + 2. For n = 4 the nodes are 0, 10, 20 and 2, and
                // the handles 3, then 11 and 12, then 21 and 22, then 4.
                const int32_t node = k == 0 ? 0 : (k == n - 1 ? 2 : 10 * k);
                std::vector<int32_t> handles;
                if (k == 0)
                    handles = {3};
                else if (k == n - 1)
                    handles = {4};
                else
                    handles = {10 * k + 1, 10 * k + 2};
                if (poignees)
                    for (const int32_t handle : handles) {
                        // The link is drawn before the markers of its handle and node, so that
                        // they cover its ends.
                        LigneDecoupee(cp(node), cp(handle), points);
                        Marqueur(e, cp(handle), e.CouleurPoints);
                    }
                Marqueur(e, cp(node), e.CouleurPoints);
            }
        } else if (type == t_type_courbe::spolaire) {
            // With this option, each end is linked to its neighbouring inner point. For n = 5 the
            // inner points are 10, 20 and 30, and the links go from 0 to 10 and from 2 to 30. With
            // n = 2 there is no inner point to link to.
            if (c.GetoptionCourbe() == 1 && n > 2) {
                LigneDecoupee(cp(0), cp(10), points);
                LigneDecoupee(cp(2), cp(10 * (n - 2)), points);
            }
            Marqueur(e, cp(0), e.CouleurPoints);
            for (int32_t k = 1; k < n - 1; ++k)
                Marqueur(e, cp(10 * k), e.CouleurPoints);
            Marqueur(e, cp(2), e.CouleurPoints);
        }
    }
    // Start and end come after the intermediate markers, which may already have drawn points 0 and
    // 2 in the common colour, so the start and end colours win.
    if (e.DessinerDebut)
        Marqueur(e, cp(0), e.CouleurDebut);
    if (e.DessinerFin)
        Marqueur(e, cp(2), e.CouleurFin);
}

void ChartPainter::ListePoints(const t_GraphicElement& e) {
    const std::vector<t_vect2>& points = e.ListePoints->Elements();
    const auto n = static_cast<int32_t>(points.size());
    if (e.RelierPoints && n >= 2) {
        std::vector<QPointF> used;
        used.reserve(points.size());
        // Thins out the points in quick drawing: with 10 points and a QuickDraw of 4, points 0, 4,
        // 8 and 9 remain. The two ends are kept so that the line does not shrink. QuickDraw < 1 is
        // tested before the remainder, which also prevents a division by zero.
        for (int32_t i = 0; i < n; ++i)
            if (i == 0 || !m.f_QuickDraw || e.QuickDraw < 1 || i == n - 1 || i % e.QuickDraw == 0)
                used.push_back(PointElement(e, points[size_t(i)]));
        // The fill takes the whole list and not the clipped polylines, whose pieces no longer
        // enclose the area. It is drawn before the line, which then lies on top.
        if (e.Remplir) {
            // The larger the zoom, the coarser the clipping unit, as pixel coordinates grow with
            // the scale: 50000 pixels per unit gives S = 10, and beyond 100000 S is 1. Either axis
            // is enough to lower it.
            double S = 100.0;
            if (std::fabs(cadrage.echX) > 100000.0f || std::fabs(cadrage.echY) > 100000.0f)
                S = 1.0;
            else if (std::fabs(cadrage.echX) > 10000.0f || std::fabs(cadrage.echY) > 10000.0f)
                S = 10.0;
            fill_clipped(painter, used, W, H, S, argb(e.CouleurRemplissage, e.TransparenceRemplissage));
        }
        std::function<bool(QPointF, QPointF)> thick;
        if (e.TailleCourbeReel && e.DessinerCourbe && e.TailleCourbe != 1.0f) {
            const double h = DemiLargeur(e);
            thick = [this, h](QPointF a, QPointF b) { return segment_epais_visible(a, b, h, decoupe); };
        }
        for (const QPolygonF& part : polylignes_courantes(used, decoupe, thick))
            TracerPolygoneCourant(e, part);
    }
    if (!e.DessinerPointControle)
        return;
    // The mask counts when it has exactly one entry per point. With another length it is ignored
    // and no point is hidden by it.
    const bool masque = e.ListePointsADessiner != nullptr && e.ListePointsADessiner->GetCount() == n;
    const QRectF inside(0.0, 0.0, W, H);
    for (int32_t i = 0; i < n; ++i) {
        const bool first = i == 0;
        const bool last = i == n - 1;
        // Inner points, the first and the last each have their own switch. A single point is both
        // first and last, so either of these switches shows it, in the start colour.
        if (!((!first && !last && e.DessinerPointControleIntermediaire) || (first && e.DessinerDebut) ||
              (last && e.DessinerFin)))
            continue;
        if (masque && !e.ListePointsADessiner->GET_valeur(i))
            continue;
        // Markers go through the full list, not the thinned one, so quick drawing does not remove
        // them.
        const QPointF p = PointElement(e, points[size_t(i)]);
        // A marker is judged by its centre, edges included. Skipping the others saves much work
        // when a long list is seen at a large zoom.
        if (!point_fini(p) || p.x() < 0.0 || p.x() > W || p.y() < 0.0 || p.y() > H)
            continue;
        Marqueur(e, p, first ? e.CouleurDebut : (last ? e.CouleurFin : e.CouleurPoints));
    }
}

void ChartPainter::Titre(const t_GraphicElement& e) {
    const QPointF anchor = PointElement(e, e.PosTitre);
    if (!point_fini(anchor))
        return;
    const t_lignesTitre titre = GraphicEditorModel::LignesTitre(e, cadrage.echX);
    const QColor colour = argb(e.TitreCouleurCourbe ? e.CouleurCourbe : e.CouleurTitre);
    const double angle = e.AngleTitreDeg;
    // Below this threshold the angle is treated as zero, so both the offsets and the text stay
    // exactly level.
    const bool turned = std::fabs(angle) >= kNoTitleAngle;
    const double a = angle * std::numbers::pi / 180.0;
    const QRect bitmap(0, 0, W, H);
    for (const t_lignesTitre::Ligne& line : titre.lignes) {
        double ox = line.decX;
        double oy = line.decY;
        if (turned) {
            const double x = ox * std::cos(a) - oy * std::sin(a);
            oy = ox * std::sin(a) + oy * std::cos(a);
            ox = x;
        }
        const double x = anchor.x() + ox;
        const double y = anchor.y() + oy;
        if (e.FillFondTitre) {
            // This QRect constructor counts the bottom-right pixel as inside, hence the - 1. For x
            // = 10 and a width of 50, the box runs from pixel 9 to pixel 59. The intersection is
            // empty for a title outside the target.
            const QRect box =
                QRect(QPoint(int(Round(x - 1.0)), int(Round(y - 1.0))),
                      QPoint(int(Round(x + line.largeur)) - 1, int(Round(y + titre.hauteurLigne)) - 1))
                    .intersected(bitmap);
            if (!box.isEmpty())
                painter.fillRect(box, QColor::fromRgba(m.f_couleurFond));
        }
        // The corner is rounded to whole pixels, so that glyphs are not blurred by a fractional
        // position.
        draw_text(painter, titre.police, colour, line.texte, QPointF(double(Round(x)), double(Round(y))),
                  turned ? angle : 0.0, e.AntiAliasingLevel > 0);
    }
}

void ChartPainter::Element(const t_GraphicElement& e) {
    if (!e.Dessiner)
        return;
    // The tests are independent: an element may carry several kinds of content at once, painted
    // from the picture up to the title, each over the previous ones.
    if (e.Bitmap32 != nullptr)
        Image(e);
    if (e.Spline != nullptr)
        Spline(e);
    if (e.Courbe != nullptr)
        Courbe(e);
    if (e.ListePoints != nullptr)
        ListePoints(e);
    if (e.DessinerCentre)
        DessinerPoint(painter, PointElement(e, e.Centre), e.TaillePoint, argb(e.CouleurPoints),
                      e.CentrePointCouleurCourbe
                          ? argb(e.CouleurCourbe, kCentreFillOpacity)
                          : argb(e.CouleurPoints, e.TransparenceRemplissageCentrePoint),
                      e.FormePoint);
    if (e.DessinerTitre && !e.Titre.empty())
        Titre(e);
}

// ---------------------------------------------------------------------------------------------
// The model's painting operations
// ---------------------------------------------------------------------------------------------

void GraphicEditorModel::DessinerSurCanvasOuBitmap32(QImage& p_Bitmap32Dest, int32_t p_width,
                                                     int32_t p_height, t_cadrage& pv_cadrage) {
    // Done before the tests, so the caller gets an up-to-date framing even when there is no image
    // to paint on.
    CalculerCadre(p_width, p_height, pv_cadrage);
    if (p_Bitmap32Dest.isNull() || p_width <= 0 || p_height <= 0)
        return;
    QPainter painter(&p_Bitmap32Dest);
    // Declared after the QPainter it refers to, so it is destroyed first. The QPainter ends its
    // work on the image when the function returns.
    ChartPainter chart(*this, painter, pv_cadrage, p_width, p_height);
    chart.Fonds();
    chart.Grille(FPolaire);
    chart.Cotations();
    // Later elements cover earlier ones, and the elements as a whole cover the dimensions.
    for (int32_t i = 0; i < f_ListeElements.GetCount(); ++i)
        chart.Element(*f_ListeElements.GetElementPtr(i));
}

void GraphicEditorModel::DessinerAxesEtGrille(QPainter& p_painter, t_cadrage& pv_cadrage, int32_t p_width,
                                              int32_t p_height) {
    // Draws the cartesian grid whatever FPolaire says. The temporary object recomputes the framing
    // in its constructor, so pv_cadrage is updated here too.
    ChartPainter(*this, p_painter, pv_cadrage, p_width, p_height).Grille(false);
}

void GraphicEditorModel::DessinerGrillePolaire(QPainter& p_painter, t_cadrage& pv_cadrage, int32_t p_width,
                                               int32_t p_height) {
    ChartPainter(*this, p_painter, pv_cadrage, p_width, p_height).Grille(true);
}

void GraphicEditorModel::DessinerCotations(QPainter& p_painter, t_cadrage& pv_cadrage, int32_t p_width,
                                           int32_t p_height) {
    // Paints over what the given painter already holds, without background or grid.
    ChartPainter(*this, p_painter, pv_cadrage, p_width, p_height).Cotations();
}

} // namespace tv
