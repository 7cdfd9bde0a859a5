/*
 * Turns a list of chart elements into a framed view and a bitmap. CalculerCadre keeps the frame
 * and the pixel scales in a t_cadrage, and the conversions call it first, so a stale frame is
 * rebuilt at its next use. An automatic frame takes the box of the geometry, then a second pass
 * adds the titles, whose real size depends on the scales. Zoom and pan turn the visible frame into
 * a fixed range, change that range and redraw through Retracer. Property setters only ask for a
 * repaint, some of them dropping the cached frame as well.
 */
#include "view/drawing2d/graphic_editor_model.h"

#include "curves/courbe.h"
#include "curves/polygone_2d.h"
#include "curves/splines.h"
#include "foundation/tolerances.h"
#include "platform/number_text.h"
#include "view/drawing2d/chart_text.h"

#include <QColor>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tv {

namespace {

// A single point with a coordinate this large (either sign) is left out of the framing.
constexpr float kFrameCoordinateLimit = 1e8f;
// Half the extent of the frame of an empty chart, and what a flat range is widened by.
constexpr float kEmptyFrameHalf = 0.01f;
// The number of spline points that count for framing: parameters 0, 0.05, ..., 1.
constexpr int32_t kSplineFramePoints = 21;
// The zoom factors of one wheel step.
constexpr float kZoomInFactor = 1.0f / 1.2f;
// The reciprocal of the zoom-in factor, so that one step each way restores the extent.
constexpr float kZoomOutFactor = 1.2f;
// The font of titles.
constexpr const char* kChartFontName = "MS Sans Serif";

double deg_to_rad(double p_deg) {
    return p_deg * std::numbers::pi / 180.0;
}

// NaN and infinity fail these comparisons too, so such points never reach the frame.
bool point_counts(float p_x, float p_y) {
    return std::fabs(p_x) < kFrameCoordinateLimit && std::fabs(p_y) < kFrameCoordinateLimit;
}

// Whether an element counts for framing.
bool counts_for_framing(const t_GraphicElement& p_element) {
    // Elements in canvas coordinates are placed in pixels, so their positions say nothing about
    // the real range to show.
    return p_element.Dessiner && p_element.UtilisePourCadrage && !p_element.UseCanvasCoordinates;
}

// The lines of a text split at CR LF, LF or CR.
std::vector<QString> split_lines(const std::string& p_text) {
    // "a\r\nb" gives "a" and "b", and "a\n\nb" keeps the empty line in the middle. Splitting bytes
    // is sound for UTF-8, where CR and LF never occur inside a longer character.
    std::vector<QString> lines;
    std::string line;
    for (size_t i = 0; i < p_text.size(); ++i) {
        const char c = p_text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(QString::fromStdString(line));
            line.clear();
            if (c == '\r' && i + 1 < p_text.size() && p_text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    // A break at the very end adds no empty line ("a\n" gives just "a"), but an empty text still
    // gives one empty line, so callers get at least one.
    if (!line.empty() || lines.empty())
        lines.push_back(QString::fromStdString(line));
    return lines;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Life cycle, size and bitmap
// ---------------------------------------------------------------------------------------------

GraphicEditorModel::GraphicEditorModel() = default;

GraphicEditorModel::~GraphicEditorModel() = default;

void GraphicEditorModel::SetControlSize(int32_t p_width, int32_t p_height) {
    // Negative sizes count as zero, which leaves the bitmap null. Nothing is drawn here; the
    // content follows at the next Redessiner.
    f_width = std::max(p_width, 0);
    f_height = std::max(p_height, 0);
    ResizeBitmap(f_width, f_height);
    InvalidateCadrage();
}

void GraphicEditorModel::ResizeBitmap(int32_t p_width, int32_t p_height) {
    if (f_Bitmap.width() == p_width && f_Bitmap.height() == p_height)
        return;
    if (p_width <= 0 || p_height <= 0) {
        f_Bitmap = QImage();
        return;
    }
    QImage resized(p_width, p_height, QImage::Format_ARGB32_Premultiplied);
    // Filled first, so that the area a larger bitmap gains shows the background until the next
    // drawing.
    resized.fill(QColor::fromRgba(f_couleurFond));
    // A null bitmap has width and height 0, so the first call copies nothing. The copy goes row by
    // row, at 4 bytes per pixel, over the part both sizes share.
    const int32_t w = std::min(p_width, f_Bitmap.width());
    const int32_t h = std::min(p_height, f_Bitmap.height());
    for (int32_t y = 0; y < h; ++y)
        std::copy_n(f_Bitmap.constScanLine(y), size_t(w) * 4, resized.scanLine(y));
    f_Bitmap = std::move(resized);
}

// ---------------------------------------------------------------------------------------------
// Framing
// ---------------------------------------------------------------------------------------------

void GraphicEditorModel::CalculerCadre(int32_t p_width, int32_t p_height, t_cadrage& p_cadrage) {
    if (p_cadrage.cadreOk)
        return;
    // Set before the work, not after: the title pass converts points through ReelToCanvasCadrage
    // and CanvasToReelCadrage, which call this method again. With the flag already set those calls
    // return at once and use the first pass's scales; otherwise they would recurse.
    p_cadrage.cadreOk = true;
    if (FRepereRelatif)
        CalculerPlageRelative(p_cadrage);
    else
        CalculerPlage(p_cadrage, false, p_width, p_height);
    CalculerEchelles(p_cadrage, p_width, p_height);
    // Titles are measured in pixels, so they can only be added once the scales are known.
    if (!FRepereRelatif && !f_FixedRanges && !FPolaire) {
        // Starts from the frame just found and takes only the titles, so the geometry is not
        // walked again. It runs once, with the title boxes measured at the first pass's scales.
        // The scales must then be computed anew, because the range has changed.
        CalculerPlage(p_cadrage, true, p_width, p_height);
        CalculerEchelles(p_cadrage, p_width, p_height);
    }
}

// Maps image pixels to the element's coordinates. QTransform products apply the left factor first:
// scale, then rotation about the centre of the scaled image, then the move to the position. An
// image marked Bitmap32Puce is not rotated. PlacementBitmapInverse undoes these steps and must
// change together with this method.
QTransform GraphicEditorModel::PlacementBitmap(const t_GraphicElement& p_element) {
    QTransform placement = QTransform::fromScale(p_element.BitmapScaleX, p_element.BitmapScaleY);
    if (!p_element.Bitmap32Puce && p_element.Bitmap32 != nullptr) {
        const double cx = p_element.Bitmap32->width() / 2.0 * p_element.BitmapScaleX;
        const double cy = p_element.Bitmap32->height() / 2.0 * p_element.BitmapScaleY;
        QTransform rotation;
        rotation.rotate(p_element.BitmapRotation);
        placement =
            placement * QTransform::fromTranslate(-cx, -cy) * rotation * QTransform::fromTranslate(cx, cy);
    }
    return placement * QTransform::fromTranslate(p_element.BitmapPosX, p_element.BitmapPosY);
}

QPointF GraphicEditorModel::PlacementBitmapInverse(const t_GraphicElement& p_element, QPointF p_point) {
    // The steps of PlacementBitmap undone in reverse order: position, rotation about the same
    // scaled centre, then scale. Both scales must be nonzero, since the last step divides by them.
    QPointF p = p_point - QPointF(p_element.BitmapPosX, p_element.BitmapPosY);
    if (!p_element.Bitmap32Puce && p_element.Bitmap32 != nullptr) {
        const QPointF centre(p_element.Bitmap32->width() / 2.0 * p_element.BitmapScaleX,
                             p_element.Bitmap32->height() / 2.0 * p_element.BitmapScaleY);
        QTransform rotation;
        rotation.rotate(-p_element.BitmapRotation);
        p = rotation.map(p - centre) + centre;
    }
    return {p.x() / p_element.BitmapScaleX, p.y() / p_element.BitmapScaleY};
}

t_lignesTitre GraphicEditorModel::LignesTitre(const t_GraphicElement& p_element, float p_echX) {
    t_lignesTitre titre;
    // With TailleTitreReel the size is in real units and follows the zoom: size 3 at 3 pixels per
    // unit asks for 9 points, which chart_font makes 12 pixels. Otherwise the size is in points
    // and stays the same at every zoom.
    const double taille = p_element.TailleTitreReel ? double(p_element.TailleTitre) * double(p_echX)
                                                    : double(p_element.TailleTitre);
    titre.police = chart_font(kChartFontName, double(Round(taille)));
    // The height is the font's ascent plus descent, so one measure serves all lines, empty ones
    // included.
    titre.hauteurLigne = chart_text_extent(titre.police, QStringLiteral("8p")).height();
    const std::vector<QString> lines = split_lines(p_element.Titre);
    const auto n = static_cast<int32_t>(lines.size());
    const int32_t lh = titre.hauteurLigne;
    for (int32_t i = 0; i < n; ++i) {
        t_lignesTitre::Ligne ligne;
        ligne.texte = lines[size_t(i)];
        ligne.largeur = chart_text_extent(titre.police, ligne.texte).width();
        ligne.decX = p_element.DecTitreHoriz;
        if (p_element.CentrageTitreHoriz == CTH_Center)
            ligne.decX -= static_cast<int32_t>(Round(ligne.largeur / 2.0));
        else if (p_element.CentrageTitreHoriz == CTH_Right)
            ligne.decX -= ligne.largeur;
        ligne.decY = p_element.DecTitreVerti + i * lh;
        if (p_element.CentrageTitreVerti == CTV_Center)
            ligne.decY -= static_cast<int32_t>(Round(double(n) * lh / 2.0));
        else if (p_element.CentrageTitreVerti == CTV_Bottom)
            ligne.decY -= n * lh;
        titre.lignes.push_back(ligne);
    }
    return titre;
}

void GraphicEditorModel::AjouterBoitesTitre(Boite& pv_boite, const t_GraphicElement& p_element,
                                            t_cadrage& pv_cadrage, int32_t p_width, int32_t p_height) {
    // The title hangs on a real point but is measured in pixels, so the anchor goes to pixels, the
    // offsets are added there, and the box corners come back to real coordinates. pv_cadrage must
    // already have its scales.
    const t_vect2 ancre = ReelToCanvasCadrage(p_element.PosTitre, p_width, p_height, pv_cadrage);
    const t_lignesTitre titre = LignesTitre(p_element, pv_cadrage.echX);
    for (const t_lignesTitre::Ligne& ligne : titre.lignes) {
        const float x = ancre[0] + float(ligne.decX);
        const float y = ancre[1] + float(ligne.decY);
        // Two opposite corners are enough because the conversion keeps the axes. The y axis is
        // flipped, so the upper pixel corner has the larger real y; taking both minimum and
        // maximum of each corner covers that.
        for (const t_vect2 coin :
             {t_vect2{x, y}, t_vect2{x + float(ligne.largeur), y + float(titre.hauteurLigne)}}) {
            const t_vect2 p = CanvasToReelCadrage(coin, p_width, p_height, pv_cadrage);
            pv_boite.minX = std::min(pv_boite.minX, p[0]);
            pv_boite.minY = std::min(pv_boite.minY, p[1]);
            pv_boite.maxX = std::max(pv_boite.maxX, p[0]);
            pv_boite.maxY = std::max(pv_boite.maxY, p[1]);
        }
    }
}

// Collects the box of the geometry, the titles or both, and returns whether nothing was found.
// Without p_depart the box starts inverted, so the first accepted point sets all four sides; a box
// returned as empty is still inverted and must not be used as a range. p_cadrageTitres is a copy
// because the conversions take a frame they may write to.
bool GraphicEditorModel::CadreContenu(Boite& pv_boite, bool p_geometrie, bool p_titres,
                                      const t_cadrage* p_depart, t_cadrage p_cadrageTitres, int32_t p_width,
                                      int32_t p_height) {
    bool vide = true;
    pv_boite = {kFrameCoordinateLimit, kFrameCoordinateLimit, -kFrameCoordinateLimit, -kFrameCoordinateLimit};
    if (p_depart != nullptr) {
        pv_boite = {p_depart->CadreMinX, p_depart->CadreMinY, p_depart->CadreMaxX, p_depart->CadreMaxY};
        if (!f_FixedRanges) {
            // Takes the margin of the first pass off again, since CalculerPlage adds it back after
            // the titles. This is exact when 1 + 2 * kMargeCadrage equals 1.1, so the two belong
            // together: a content of 100 framed as 110 loses 110 * 0.05 / 1.1 = 5 on each side.
            const float dx = (pv_boite.maxX - pv_boite.minX) * kMargeCadrage / 1.1f;
            const float dy = (pv_boite.maxY - pv_boite.minY) * kMargeCadrage / 1.1f;
            pv_boite = {pv_boite.minX + dx, pv_boite.minY + dy, pv_boite.maxX - dx, pv_boite.maxY - dy};
        }
        vide = false;
    }
    const auto merge_point = [&](t_vect2 p) {
        if (!point_counts(p[0], p[1]))
            return;
        pv_boite.minX = std::min(pv_boite.minX, p[0]);
        pv_boite.minY = std::min(pv_boite.minY, p[1]);
        pv_boite.maxX = std::max(pv_boite.maxX, p[0]);
        pv_boite.maxY = std::max(pv_boite.maxY, p[1]);
        vide = false;
    };
    // Unlike merge_point, this has no coordinate limit: boxes of images and curves go in whole.
    const auto merge_box = [&](double minX, double minY, double maxX, double maxY) {
        pv_boite.minX = std::min(pv_boite.minX, float(minX));
        pv_boite.minY = std::min(pv_boite.minY, float(minY));
        pv_boite.maxX = std::max(pv_boite.maxX, float(maxX));
        pv_boite.maxY = std::max(pv_boite.maxY, float(maxY));
        vide = false;
    };
    for (int32_t i = 0; i < f_ListeElements.GetCount(); ++i) {
        const t_GraphicElement& e = *f_ListeElements.GetElementPtr(i);
        if (!counts_for_framing(e))
            continue;
        if (p_geometrie) {
            if (e.DessinerCentre)
                merge_point(e.Centre);
            if (e.Bitmap32 != nullptr && !e.Bitmap32Puce && !e.Bitmap32->isNull()) {
                // mapRect gives the upright box around the placed image, so a rotated image is
                // framed with its corners.
                const QRectF r =
                    PlacementBitmap(e).mapRect(QRectF(0, 0, e.Bitmap32->width(), e.Bitmap32->height()));
                merge_box(r.left(), r.top(), r.right(), r.bottom());
            }
            if (e.Spline != nullptr && e.Spline->EstOk())
                for (int32_t k = 0; k < kSplineFramePoints; ++k)
                    merge_point(e.Spline->SplinePoint_a(float(k) / float(kSplineFramePoints - 1)));
            if (e.Courbe != nullptr) {
                const t_polygone_2d& poly =
                    e.CourbeAdim ? e.Courbe->GetPolygone2d_adim() : e.Courbe->GetPolygone2d();
                if (poly.GetCount() > 0) {
                    const t_cadre c = poly.cadre(true);
                    merge_box(c.minX, c.minY, c.MaxX, c.MaxY);
                }
            }
            if (e.ListePoints != nullptr)
                for (const t_vect2& p : e.ListePoints->Elements())
                    merge_point(p);
        }
        if (p_titres && e.DessinerTitre && !e.Titre.empty()) {
            AjouterBoitesTitre(pv_boite, e, p_cadrageTitres, p_width, p_height);
            vide = false;
        }
    }
    return vide;
}

bool GraphicEditorModel::CadreContenuPolaire(Boite& pv_boite) const {
    bool vide = true;
    // The box starts as the pole alone, so the origin is part of the frame whatever the elements
    // hold. Images and titles do not count in polar mode.
    pv_boite = {0.0f, 0.0f, 0.0f, 0.0f};
    const auto merge = [&](t_vect2 p) {
        pv_boite.minX = std::min(pv_boite.minX, p[0]);
        pv_boite.minY = std::min(pv_boite.minY, p[1]);
        pv_boite.maxX = std::max(pv_boite.maxX, p[0]);
        pv_boite.maxY = std::max(pv_boite.maxY, p[1]);
        vide = false;
    };
    // The input is an angle in degrees and a radius. The limit is tested after the conversion, on
    // the coordinates that enter the box.
    const auto merge_polar_point = [&](t_vect2 p) {
        const t_vect2 c = PolaireToReel(p);
        if (point_counts(c[0], c[1]))
            merge(c);
    };
    for (int32_t i = 0; i < f_ListeElements.GetCount(); ++i) {
        const t_GraphicElement& e = *f_ListeElements.GetElementPtr(i);
        if (!counts_for_framing(e))
            continue;
        if (e.DessinerCentre)
            merge_polar_point(e.Centre);
        if (e.Spline != nullptr && e.Spline->EstOk())
            for (int32_t k = 0; k < kSplineFramePoints; ++k)
                merge_polar_point(e.Spline->SplinePoint_a(float(k) / float(kSplineFramePoints - 1)));
        if (e.ListePoints != nullptr)
            for (const t_vect2& p : e.ListePoints->Elements())
                merge_polar_point(p);
        if (e.Courbe != nullptr) {
            const t_polygone_2d& poly =
                e.CourbeAdim ? e.Courbe->GetPolygone2d_adim() : e.Courbe->GetPolygone2d();
            for (const t_vect2& p : poly.Elements())
                merge(PolaireToReel(p));
        }
    }
    return vide;
}

void GraphicEditorModel::AppliquerCadrageHistorique(Boite& pv_boite) {
    if (!FCadrageHistorique)
        return;
    // The frame can only grow while this is on: after 0..10, a content of 2..12 is shown as 0..12.
    // The union is stored back for the next call. The stored box includes the margin, because
    // CalculerPlage adds it before calling this.
    pv_boite.minX = std::min(pv_boite.minX, f_cadreHistoriqueMinX);
    pv_boite.minY = std::min(pv_boite.minY, f_cadreHistoriqueMinY);
    pv_boite.maxX = std::max(pv_boite.maxX, f_cadreHistoriqueMaxX);
    pv_boite.maxY = std::max(pv_boite.maxY, f_cadreHistoriqueMaxY);
    f_cadreHistoriqueMinX = pv_boite.minX;
    f_cadreHistoriqueMinY = pv_boite.minY;
    f_cadreHistoriqueMaxX = pv_boite.maxX;
    f_cadreHistoriqueMaxY = pv_boite.maxY;
}

void GraphicEditorModel::CalculerPlage(t_cadrage& pv_cadrage, bool p_secondPass, int32_t p_width,
                                       int32_t p_height) {
    Boite b{};
    bool vide = false;
    if (f_FixedRanges) {
        b = {f_minXminY[0], f_minXminY[1], f_maxXmaxY[0], f_maxXmaxY[1]};
    } else {
        if (FPolaire)
            vide = CadreContenuPolaire(b);
        else if (p_secondPass)
            vide = CadreContenu(b, false, true, &pv_cadrage, pv_cadrage, p_width, p_height);
        else
            vide = CadreContenu(b, true, false, nullptr, pv_cadrage, p_width, p_height);
        const float dx = (b.maxX - b.minX) * kMargeCadrage;
        const float dy = (b.maxY - b.minY) * kMargeCadrage;
        b = {b.minX - dx, b.minY - dy, b.maxX + dx, b.maxY + dy};
    }
    // Runs before the empty case is replaced. An empty Cartesian box is still inverted here, so it
    // cannot widen a range already stored, and the default frame below never enters the history.
    AppliquerCadrageHistorique(b);
    if (vide)
        b = {-kEmptyFrameHalf, -kEmptyFrameHalf, kEmptyFrameHalf, kEmptyFrameHalf};
    // A flat range has no scale, so it gets some extent: a horizontal line at y = 5 is framed from
    // 4.99 to 5.01.
    if (std::fabs(b.maxY - b.minY) < kFlatExtent) {
        b.maxY += kEmptyFrameHalf;
        b.minY -= kEmptyFrameHalf;
    }
    if (std::fabs(b.maxX - b.minX) < kFlatExtent) {
        b.maxX += kEmptyFrameHalf;
        b.minX -= kEmptyFrameHalf;
    }
    // Extent limits about the centre: the smallest first, then the largest.
    const auto limit = [](float& lo, float& hi, float extent, bool smaller) {
        // An extent of zero or less means no limit. With the range 0..10, a smallest extent of 20
        // gives -5..15 and a largest extent of 4 gives 3..7.
        if (extent > 0.0f && (smaller ? hi - lo < extent : hi - lo > extent)) {
            const float centre = (lo + hi) / 2.0f;
            lo = centre - extent / 2.0f;
            hi = centre + extent / 2.0f;
        }
    };
    limit(b.minX, b.maxX, f_scaleMin[0], true);
    limit(b.minY, b.maxY, f_scaleMin[1], true);
    // Applied last, so the largest extent wins if it is below the smallest. Fixed ranges are
    // limited too. CalculerEchelles may still widen one side afterwards to make the scales equal.
    limit(b.minX, b.maxX, f_scaleMax[0], false);
    limit(b.minY, b.maxY, f_scaleMax[1], false);
    pv_cadrage.CadreMinX = b.minX;
    pv_cadrage.CadreMinY = b.minY;
    pv_cadrage.CadreMaxX = b.maxX;
    pv_cadrage.CadreMaxY = b.maxY;
}

// Frames the relative view, starting from x 0 to 1 and y -0.1 to 0.1, which is also what an empty
// chart shows. Margin, fixed ranges, extent limits, images and titles play no part here.
void GraphicEditorModel::CalculerPlageRelative(t_cadrage& pv_cadrage) {
    Boite b{0.0f, -0.1f, 1.0f, 0.1f};
    for (int32_t i = 0; i < f_ListeElements.GetCount(); ++i) {
        const t_GraphicElement& e = *f_ListeElements.GetElementPtr(i);
        if (!counts_for_framing(e))
            continue;
        if (e.Spline != nullptr && e.Spline->EstOk()) {
            float front = 0.0f, draft = 0.0f, camber = 0.0f, back = 0.0f, entry = 0.0f, exit = 0.0f,
                  c50 = 0.0f;
            e.Spline->SortirValeur(front, draft, camber, back, entry, exit, c50, 0);
            // With FAbsoluEnRelatif the magnitude is framed, so a camber of -0.2 extends the top
            // to 0.2 instead of the bottom to -0.2.
            if (camber < 0.0f && FAbsoluEnRelatif)
                camber = -camber;
            b.minY = std::min(b.minY, camber);
            b.maxY = std::max(b.maxY, camber);
        }
        if (e.Courbe != nullptr) {
            const t_polygone_2d& poly = e.Courbe->GetPolygone2d_adim();
            if (poly.GetCount() > 0) {
                const t_cadre c = poly.cadre(true);
                b = {c.minX, c.minY, c.MaxX, c.MaxY};
            }
        }
        if (e.ListePoints != nullptr)
            for (const t_vect2& p : e.ListePoints->Elements())
                if (point_counts(p[0], p[1])) {
                    b.minX = std::min(b.minX, p[0]);
                    b.minY = std::min(b.minY, p[1]);
                    b.maxX = std::max(b.maxX, p[0]);
                    b.maxY = std::max(b.maxY, p[1]);
                }
    }
    AppliquerCadrageHistorique(b);
    pv_cadrage.CadreMinX = b.minX;
    pv_cadrage.CadreMinY = b.minY;
    pv_cadrage.CadreMaxX = b.maxX;
    pv_cadrage.CadreMaxY = b.maxY;
}

// Computes pixels per unit for the area inside the margins, which needs a control larger than
// twice FMarge in both directions. The relative and polar views have equal scales even when
// FOrthonorme is off.
void GraphicEditorModel::CalculerEchelles(t_cadrage& pv_cadrage, int32_t p_width, int32_t p_height) const {
    const double m = FMarge;
    const double w = double(p_width) - 2.0 * m;
    const double h = double(p_height) - 2.0 * m;
    if (FOrthonorme || FRepereRelatif || FPolaire) {
        const double r = h / w;
        const double ex = double(pv_cadrage.CadreMaxX) - double(pv_cadrage.CadreMinX);
        const double ey = double(pv_cadrage.CadreMaxY) - double(pv_cadrage.CadreMinY);
        // The frame is only widened, about its centre, so nothing in it is lost. A 10 by 10 frame
        // in an 800 by 400 area has r = 0.5, below 1, so x grows to 400 * 10 / 400 * 2 = 20 and
        // both scales are 40.
        if (r >= ey / ex) {
            const double cy = (double(pv_cadrage.CadreMinY) + double(pv_cadrage.CadreMaxY)) / 2.0;
            pv_cadrage.CadreMinY = float(cy - r * ex / 2.0);
            pv_cadrage.CadreMaxY = float(cy + r * ex / 2.0);
        } else {
            const double cx = (double(pv_cadrage.CadreMinX) + double(pv_cadrage.CadreMaxX)) / 2.0;
            pv_cadrage.CadreMinX = float(cx - ey / r / 2.0);
            pv_cadrage.CadreMaxX = float(cx + ey / r / 2.0);
        }
    }
    pv_cadrage.decX = float(m);
    pv_cadrage.decY = float(m);
    pv_cadrage.echY = float(h / (double(pv_cadrage.CadreMaxY) - double(pv_cadrage.CadreMinY)));
    pv_cadrage.echX = float(w / (double(pv_cadrage.CadreMaxX) - double(pv_cadrage.CadreMinX)));
}

// ---------------------------------------------------------------------------------------------
// Conversions
// ---------------------------------------------------------------------------------------------

t_vect2 GraphicEditorModel::ReelToCanvasCadrage(t_vect2 p_point, int32_t p_width, int32_t p_height,
                                                t_cadrage& pv_cadrage) {
    CalculerCadre(p_width, p_height, pv_cadrage);
    const double x =
        (double(p_point[0]) - double(pv_cadrage.CadreMinX)) * double(pv_cadrage.echX) + pv_cadrage.decX;
    // Real y grows upwards and pixel y downwards. With height 400, margin 20, frame 0..10 and thus
    // 36 pixels per unit, y = 0 lands on 380 and y = 10 on 20.
    const double y =
        double(p_height) -
        ((double(p_point[1]) - double(pv_cadrage.CadreMinY)) * double(pv_cadrage.echY) + pv_cadrage.decY);
    return {float(x), float(y)};
}

t_vect2 GraphicEditorModel::CanvasToReelCadrage(t_vect2 p_point, int32_t p_width, int32_t p_height,
                                                t_cadrage& pv_cadrage) {
    // The exact inverse of ReelToCanvasCadrage apart from rounding; a change to one needs the same
    // change in the other.
    CalculerCadre(p_width, p_height, pv_cadrage);
    const double x =
        (double(p_point[0]) - double(pv_cadrage.decX)) / double(pv_cadrage.echX) + pv_cadrage.CadreMinX;
    const double y =
        (double(p_height) - double(p_point[1]) - double(pv_cadrage.decY)) / double(pv_cadrage.echY) +
        pv_cadrage.CadreMinY;
    return {float(x), float(y)};
}

t_vect2 GraphicEditorModel::ReelToCanvas(t_vect2 p_point) {
    return ReelToCanvasCadrage(p_point, ControlWidth(), ControlHeight(), f_cadrage);
}

t_vect2 GraphicEditorModel::CanvasToReel(t_vect2 p_point) {
    return CanvasToReelCadrage(p_point, ControlWidth(), ControlHeight(), f_cadrage);
}

float GraphicEditorModel::DistReelToCanvas(float p_dist) {
    CalculerCadre(ControlWidth(), ControlHeight(), f_cadrage);
    // Uses the horizontal scale alone, so it holds for other directions only where both scales are
    // equal.
    return p_dist * f_cadrage.echX;
}

t_vect2 GraphicEditorModel::PolaireToReel(t_vect2 p_point) const {
    double a = p_point[0];
    // The sense is reversed before the origin is turned. With both flags on, 30 degrees becomes
    // -30, then 60. ReelToPolaire undoes this in the opposite order.
    if (FSensPolaireInverse)
        a = -a;
    if (FAxeOriginePolaireVert)
        a += 90.0;
    a = deg_to_rad(a);
    const double r = p_point[1];
    return {float(r * std::cos(a)), float(r * std::sin(a))};
}

t_vect2 GraphicEditorModel::ReelToPolaire(t_vect2 p_point) const {
    const double x = p_point[0];
    const double y = p_point[1];
    // The angle has no meaning at the pole, so both values are given as zero.
    if (x * x + y * y < kPoleSquaredDistance)
        return {0.0f, 0.0f};
    double angle = 0.0;
    double rayon = 0.0;
    // Near the vertical axis y / x and the division by the cosine break down, so the angle and the
    // radius are taken from y directly.
    if (std::fabs(x) < kVerticalAxisX) {
        angle = y > 0.0 ? std::numbers::pi / 2.0 : -std::numbers::pi / 2.0;
        rayon = y > 0.0 ? y : -y;
    } else {
        angle = std::atan(y / x);
        // atan covers only the right half-plane. For (-1, 1) it gives -45 degrees, and adding 180
        // gives 135; for (-1, -1) it gives 45, and subtracting 180 gives -135. The cosine is then
        // negative like x, so the radius comes out positive.
        if (x < 0.0)
            angle += angle > 0.0 ? -std::numbers::pi : std::numbers::pi;
        rayon = x / std::cos(angle);
    }
    double deg = angle * 180.0 / std::numbers::pi;
    if (FAxeOriginePolaireVert)
        deg -= 90.0;
    if (FSensPolaireInverse)
        deg = -deg;
    // With both flags on, the result can reach 270; 190, for example, becomes -170.
    if (deg > 180.0)
        deg -= 360.0;
    return {float(deg), float(rayon)};
}

// The real length of a diagonal of 3 by 3 pixels, so it shrinks as the view zooms in: at 10 pixels
// per unit on both axes it is about 0.42.
float GraphicEditorModel::GetEpsilon() {
    const t_vect2 a = CanvasToReel({0.0f, 0.0f});
    const t_vect2 b = CanvasToReel({3.0f, 3.0f});
    return float(std::hypot(double(b[0]) - double(a[0]), double(b[1]) - double(a[1])));
}

// ---------------------------------------------------------------------------------------------
// Redrawing, zoom and pan
// ---------------------------------------------------------------------------------------------

void GraphicEditorModel::Retracer(bool p_updateCadrage) {
    if (p_updateCadrage)
        InvalidateCadrage();
    Redessiner();
    // Any redraw through here lets ZoomEn return to the automatic frame again, so ZoomEn sets the
    // flag after its own call.
    f_IsReCadre = false;
}

// Drops the cached frame without drawing the bitmap again. The widget's paint event only copies
// the bitmap, so a changed setting becomes visible after Retracer or Redessiner.
void GraphicEditorModel::invalider() {
    InvalidateCadrage();
    RequestRepaint(false);
}

void GraphicEditorModel::ResetCadrageHistorique() {
    // An inverted box beyond any framed point, so the next frame replaces it entirely.
    f_cadreHistoriqueMinX = 1e10f;
    f_cadreHistoriqueMinY = 1e10f;
    f_cadreHistoriqueMaxX = -1e10f;
    f_cadreHistoriqueMaxY = -1e10f;
}

// Returns to automatic framing with a fresh history. The cached frame stays valid, so the new
// framing shows after Retracer(true).
void GraphicEditorModel::Recadrer() {
    SetFixedRanges(false);
    ResetCadrageHistorique();
    SetCadrageHistorique(true);
}

void GraphicEditorModel::ZoomIn(int32_t p_X, int32_t p_Y, bool p_ZoomLimits, float p_FactZoomMax) {
    ZoomEn(p_X, p_Y, p_ZoomLimits, p_FactZoomMax, kZoomInFactor);
}

void GraphicEditorModel::ZoomOut(int32_t p_X, int32_t p_Y, bool p_ZoomLimits, float p_FactZoomMax) {
    ZoomEn(p_X, p_Y, p_ZoomLimits, p_FactZoomMax, kZoomOutFactor);
}

void GraphicEditorModel::FixerPlageVisible() {
    // The frame must be up to date before the range is marked as fixed, since the fixed range is
    // copied from it.
    CalculerCadre(ControlWidth(), ControlHeight(), f_cadrage);
    SetFixedRanges(true);
    // Otherwise the stored history would be merged into the fixed range and a zoom in could not
    // narrow it.
    SetCadrageHistorique(false);
    f_minXminY = {f_cadrage.CadreMinX, f_cadrage.CadreMinY};
    f_maxXmaxY = {f_cadrage.CadreMaxX, f_cadrage.CadreMaxY};
}

void GraphicEditorModel::ZoomEn(int32_t p_X, int32_t p_Y, bool p_ZoomLimits, float p_FactZoomMax,
                                float p_facteur) {
    const int32_t width = ControlWidth();
    const int32_t height = ControlHeight();
    // Read before FixerPlageVisible, which turns fixed ranges on.
    const bool etaitFixe = f_FixedRanges;
    FixerPlageVisible();
    const t_cadrage garde = f_cadrage;

    const t_vect2 P = CanvasToReel({float(p_X), float(p_Y)});
    double w = double(garde.CadreMaxX) - double(garde.CadreMinX);
    double h = double(garde.CadreMaxY) - double(garde.CadreMinY);
    // The position of the pointer within the frame, from 0 to 1, which the zoom keeps. In the
    // frame 0..10 with the pointer at 2.5, fx is 0.25; zooming out by 1.2 gives -0.5..11.5, where
    // 2.5 is again a quarter of the way.
    const double fx = (double(P[0]) - double(garde.CadreMinX)) / w;
    const double fy = (double(P[1]) - double(garde.CadreMinY)) / h;
    // The content's extent in view: without the framing margin unless the range was fixed.
    double wc = etaitFixe ? w : w / 1.1;
    double hc = etaitFixe ? h : h / 1.1;
    w *= p_facteur;
    h *= p_facteur;
    wc *= p_facteur;
    hc *= p_facteur;

    Boite contenu{};
    // The copied frame still has cadreOk set, so titles are measured at the scales now on screen.
    const bool vide = FPolaire ? CadreContenuPolaire(contenu)
                               : CadreContenu(contenu, true, true, nullptr, garde, width, height);
    const double Wc = double(contenu.maxX) - double(contenu.minX);
    const double Hc = double(contenu.maxY) - double(contenu.minY);
    // The limiting dimension decides, compared without dividing (a content box can be flat).
    const bool auDela = !vide && (hc * Wc >= Hc * wc ? wc > Wc : hc > Hc);
    if (p_ZoomLimits && auDela) {
        // Beyond the whole content the view goes back to automatic framing instead of getting a
        // wider range. f_IsReCadre keeps further such steps from redrawing.
        SetFixedRanges(false);
        if (!f_IsReCadre) {
            ResetCadrageHistorique();
            SetCadrageHistorique(true);
            Retracer(true);
        }
        f_IsReCadre = true;
        return;
    }
    // Zooming in stops once either side of the new range is down to p_FactZoomMax times the
    // content, with or without p_ZoomLimits: at 0.01, a content 10 wide needs a range over 0.1. An
    // empty content has a negative or zero extent, so a positive factor does not stop it.
    if (p_facteur < 1.0f && !(w > Wc * double(p_FactZoomMax) && h > Hc * double(p_FactZoomMax)))
        return;
    f_maxXmaxY = {float(double(P[0]) + w * (1.0 - fx)), float(double(P[1]) + h * (1.0 - fy))};
    f_minXminY = {float(double(P[0]) - w * fx), float(double(P[1]) - h * fy)};
    Retracer(true);
}

void GraphicEditorModel::DeplacerVue(int32_t p_X, int32_t p_Y) {
    FixerPlageVisible();
    // The conversion includes margins and the frame's origin, so the difference of two converted
    // points is taken to get the pure shift. At 10 pixels per unit, p_X = 50 moves the range by +5
    // and the content to the left; a positive p_Y lowers the range, as y is flipped.
    const t_vect2 a = CanvasToReel({float(p_X), float(p_Y)});
    const t_vect2 o = CanvasToReel({0.0f, 0.0f});
    const float dx = a[0] - o[0];
    const float dy = a[1] - o[1];
    f_minXminY = {f_minXminY[0] + dx, f_minXminY[1] + dy};
    f_maxXmaxY = {f_maxXmaxY[0] + dx, f_maxXmaxY[1] + dy};
    Retracer(true);
}

void GraphicEditorModel::Redessiner() {
    const int32_t width = ControlWidth();
    const int32_t height = ControlHeight();
    // The bitmap must have the control's size before it is filled and drawn on; a control without
    // area gets a null bitmap and no drawing.
    ResizeBitmap(width, height);
    if (!f_Bitmap.isNull())
        f_Bitmap.fill(QColor::fromRgba(f_couleurFond));
    if (width > 0 && height > 0)
        DessinerSurCanvasOuBitmap32(f_Bitmap, width, height, f_cadrage);
    RequestRepaint(true);
}

// ---------------------------------------------------------------------------------------------
// Property writes
// ---------------------------------------------------------------------------------------------

void GraphicEditorModel::SetCadrageHistorique(bool p_value) {
    FCadrageHistorique = p_value;
    RequestRepaint(false);
}

void GraphicEditorModel::SetOrthonorme(bool p_value) {
    FOrthonorme = p_value;
    RequestRepaint(false);
}

void GraphicEditorModel::SetFixedRanges(bool p_value) {
    // The cached frame stays valid here, and FixerPlageVisible, ZoomEn and DeplacerVue go on
    // converting with the scales on screen until they call Retracer(true).
    f_FixedRanges = p_value;
    RequestRepaint(false);
}

void GraphicEditorModel::SetCouleurFond(uint32_t p_value) {
    // An ARGB value with its alpha. It does not affect the frame, so nothing is invalidated; the
    // next Redessiner fills with it.
    f_couleurFond = p_value;
    RequestRepaint(false);
}

void GraphicEditorModel::SetDessinerLaGrille(bool p_value) {
    f_dessinerLaGrille = p_value;
    invalider();
}

void GraphicEditorModel::SetDessinerLesAxes(bool p_value) {
    f_dessinerLesAxes = p_value;
    invalider();
}

void GraphicEditorModel::SetDessinerLesOrdonnees(bool p_value) {
    f_dessinerLesOrdonnees = p_value;
    invalider();
}

void GraphicEditorModel::SetDessinerLesAbscisses(bool p_value) {
    f_dessinerLesAbscisses = p_value;
    invalider();
}

void GraphicEditorModel::SetRepereRelatif(bool p_value) {
    // Changes which range method CalculerCadre uses and forces equal scales, so the cached frame
    // cannot be kept.
    FRepereRelatif = p_value;
    invalider();
}

void GraphicEditorModel::SetAbsoluEnRelatif(bool p_value) {
    FAbsoluEnRelatif = p_value;
    invalider();
}

void GraphicEditorModel::SetInverseXEnRelatif(bool p_value) {
    FInverseXEnRelatif = p_value;
    invalider();
}

void GraphicEditorModel::SetMarge(int32_t p_value) {
    // In pixels, taken off on all four sides by CalculerEchelles, so the scales change with it.
    FMarge = p_value;
    invalider();
}

void GraphicEditorModel::SetDessinerUnCadre(bool p_value) {
    f_dessinerUnCadre = p_value;
    invalider();
}

} // namespace tv
