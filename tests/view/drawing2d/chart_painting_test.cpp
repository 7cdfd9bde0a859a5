/*
 * Draws whole charts through GraphicEditorModel and checks the pixels that come out. The
 * ChartPictures tests compare complete bitmaps with stored PNG files, while most ChartPainting
 * tests probe or count single pixels on a bare white chart whose drawing-to-pixel mapping is
 * known. Each drawing test follows the same order: set up the chart, add filled-in elements,
 * redraw, then read the bitmap. Curves, splines and pictures are handed to elements by address, so
 * they are locals that must outlive the redraw. No chart is shared between tests, so they can run
 * in any order.
 */
#include "view/drawing2d/graphic_editor_model.h"

#include "chart_test_support.h"
#include "curves/courbe_cubik.h"
#include "curves/splines.h"
#include "support/picture_compare.h"
#include "support/source_paths.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace tv {
namespace {

using test::CountingChart;
using test::point_element;
using test::points;

// Brings any QImage format to four bytes a pixel in R, G, B, A order, with the rows packed without
// gaps. Copying goes row by row through constScanLine, so the result does not depend on how QImage
// lays out its lines.
RgbaPicture to_rgba(const QImage& p_image) {
    const QImage rgba = p_image.convertToFormat(QImage::Format_RGBA8888);
    RgbaPicture picture;
    picture.width = rgba.width();
    picture.height = rgba.height();
    picture.pixels.resize(size_t(picture.width) * size_t(picture.height) * 4);
    for (int32_t y = 0; y < picture.height; ++y)
        std::copy_n(rgba.constScanLine(y), size_t(picture.width) * 4, picture.At(0, y));
    return picture;
}

// The name serves both as the PNG's base name in TV_VIEW_TEST_DATA and as the label given to the
// comparison, so it must be unique among the pictures. The chart must already be drawn: this only
// reads its bitmap.
void expect_reference(const GraphicEditorModel& chart, const std::string& name) {
    EXPECT_TRUE(test::matches_reference(to_rgba(chart.GetBitmap()),
                                        std::string(TV_VIEW_TEST_DATA) + "/" + name + ".png", name, 8));
}

// Black, red, green... as element colours ($00BBGGRR).
constexpr TColor kRed = 0x0000FF;
constexpr TColor kGreen = 0x00A000;
// Blue sits in the high byte here, so an opaque pixel of this colour reads 0xFF0000C0 in a QImage,
// where red and blue are the other way round.
constexpr TColor kBlue = 0xC00000;
constexpr TColor kOrange = 0x0080FF;
constexpr TColor kPurple = 0x800080;

TEST(ChartPictures, CartesianChartWithEveryKindOfLine) {
    CountingChart chart(480, 320);
    chart.SetRepereRelatif(false);
    chart.SetCouleurFond(0xFFFFFFFFu);
    chart.SetUnitAbscisses(" m");
    chart.SetUnitOrdonnees(" m");
    // The view is pinned to x 0..10 and y -1..5, so the zone below, which reaches x = 12, is
    // really cut at the right edge.
    chart.SetFixedRanges(true);
    chart.SetminXminY({0.0f, -1.0f});
    chart.SetmaxXmaxY({10.0f, 5.0f});

    t_courbe_cubik curve({1.0f, 0.5f, 0.0f}, {6.0f, 0.5f, 0.0f}, {0.0f, 1.0f, 0.0f});
    curve.SetVa(0.12f);
    t_GraphicElement cubic = GraphicElementParDefaut;
    // The element keeps a pointer to the curve, so the curve has to stay alive and in place until
    // Retracer has run. The same holds for the spline below.
    cubic.Courbe = &curve;
    cubic.CourbeAdim = false;
    cubic.ForcerDessinVerticales = true;
    cubic.CouleurCourbe = kBlue;
    cubic.TaillePoint = 3.0f;
    chart.GetListeElements().ajouter(cubic);

    T_NaturalSpline2d spline(BT2_FREE);
    spline.RemplirAvec(points({{6.5f, 0.5f}, {7.5f, 2.0f}, {8.5f, 1.0f}, {9.5f, 2.5f}}));
    t_GraphicElement splined = GraphicElementParDefaut;
    splined.Spline = &spline;
    splined.CouleurCourbe = kGreen;
    splined.TaillePoint = 3.0f;
    chart.GetListeElements().ajouter(splined);

    // A translucent filled zone running out of the view on the right.
    const t_liste_vect2 zone =
        points({{7.0f, 3.0f}, {12.0f, 3.2f}, {12.0f, 4.5f}, {8.0f, 4.2f}, {7.0f, 3.0f}});
    t_GraphicElement filled = point_element(zone);
    filled.Remplir = true;
    filled.CouleurRemplissage = kOrange;
    filled.TransparenceRemplissage = 110;
    filled.CouleurCourbe = kOrange;
    filled.DessinerPointControle = false;
    chart.GetListeElements().ajouter(filled);

    const t_liste_vect2 dashed = points({{0.5f, 4.5f}, {3.0f, 3.5f}, {5.5f, 4.5f}});
    t_GraphicElement dash = point_element(dashed);
    dash.PenStyleCourbe = psDash;
    dash.CouleurCourbe = kRed;
    dash.DessinerPointControle = false;
    chart.GetListeElements().ajouter(dash);

    const t_liste_vect2 thick = points({{0.5f, 2.0f}, {2.0f, 3.0f}, {3.5f, 2.0f}});
    t_GraphicElement band = point_element(thick);
    band.TailleCourbe = 4.0f;
    band.DessinerCourbeEdges = true;
    band.CouleurCourbe = 0x60C0FF;
    band.DessinerPointControle = false;
    chart.GetListeElements().ajouter(band);

    const t_liste_vect2 markers = points({{4.5f, 2.5f}, {5.0f, 2.5f}, {5.5f, 2.5f}});
    for (const t_FormePoint shape : {FP_Croix, FP_Rond, FP_Diamond}) {
        t_GraphicElement marker = GraphicElementParDefaut;
        marker.DessinerCentre = true;
        // The shape's numeric value also picks its position. The three enumerators must therefore
        // be 0, 1 and 2 in some order for the markers to stand side by side at x = 4.5, 5.0 and
        // 5.5.
        marker.Centre = markers.get_element(int32_t(shape));
        marker.FormePoint = shape;
        marker.TaillePoint = 5.0f;
        marker.CouleurPoints = kPurple;
        // Despite the field's name, a higher value covers more:
        // OnePointListDrawsOnlyItsFirstMarker gets the pure marker colour with 255. At 160 the
        // background shows through in part.
        marker.TransparenceRemplissageCentrePoint = 160;
        chart.GetListeElements().ajouter(marker);
    }

    t_GraphicElement title = GraphicElementParDefaut;
    title.DessinerTitre = true;
    title.Titre = "Turned title\nsecond line";
    title.PosTitre = {1.0f, -0.5f};
    title.AngleTitreDeg = -20.0f;
    // With the curve colour switched off for the title, CouleurTitre takes effect.
    title.TitreCouleurCourbe = false;
    title.CouleurTitre = 0x303030;
    title.TailleTitre = 10.0f;
    chart.GetListeElements().ajouter(title);

    chart.Retracer(true);
    expect_reference(chart, "chart_cartesian");
}

// No range is set, unlike in the Cartesian picture, so the reference also depends on the extents
// the chart picks by itself. The zone's last point repeats its first to close the outline.
TEST(ChartPictures, PolarChartAsTheSailChartSetsIt) {
    CountingChart chart(360, 360);
    chart.SetRepereRelatif(false);
    chart.SetPolaire(true);
    chart.SetAxeOriginePolaireVert(true);
    chart.SetSensPolaireInverse(true);
    chart.SetUnitAbscisses("°");
    chart.SetUnitOrdonnees(" kn");
    chart.SetCouleurFond(0xFFFFFFFFu);
    chart.SetTypeTraitGrille(1);
    // A closed zone in (angle, speed).
    const t_liste_vect2 zone =
        points({{40.0f, 6.0f}, {90.0f, 9.0f}, {150.0f, 8.0f}, {160.0f, 4.0f}, {90.0f, 3.0f}, {40.0f, 6.0f}});
    t_GraphicElement e = point_element(zone);
    e.Remplir = true;
    e.CouleurRemplissage = kGreen;
    e.TransparenceRemplissage = 90;
    e.CouleurCourbe = kGreen;
    e.TailleCourbe = 2.0f;
    e.CouleurPoints = kGreen;
    chart.GetListeElements().ajouter(e);
    chart.Retracer(true);
    expect_reference(chart, "chart_polar");
}

TEST(ChartPictures, RelativeSectionWithItsDraftLines) {
    // SetRepereRelatif(false) is not called, so the section is drawn in the relative frame the
    // chart starts with. A change of that default would change this picture.
    CountingChart chart(400, 240);
    chart.SetCouleurFond(0xFFFFFFFFu);
    T_NaturalSpline2d section(BT2_FREE);
    section.RemplirAvec(points({{0.0f, 0.0f}, {1.0f, 0.9f}, {3.0f, 1.1f}, {6.0f, 0.0f}}));
    t_GraphicElement e = GraphicElementParDefaut;
    e.Spline = &section;
    e.CouleurCourbe = kBlue;
    e.TailleCourbe = 2.0f;
    e.CouleurElementsInternes = kRed;
    chart.GetListeElements().ajouter(e);
    chart.Retracer(true);
    expect_reference(chart, "chart_relative_section");
}

// A picture of four coloured quarters, so that turns and flips show.
QImage quarters(int32_t p_width, int32_t p_height) {
    // A new QImage has undefined contents, so the four rectangles must cover it all. The right and
    // bottom ones take the remainder instead of a second half: a width of 5 splits into 2 and 3,
    // leaving no unpainted column.
    QImage image(p_width, p_height, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.fillRect(0, 0, p_width / 2, p_height / 2, QColor(220, 40, 40));
    painter.fillRect(p_width / 2, 0, p_width - p_width / 2, p_height / 2, QColor(40, 160, 40));
    painter.fillRect(0, p_height / 2, p_width / 2, p_height - p_height / 2, QColor(40, 40, 220));
    painter.fillRect(p_width / 2, p_height / 2, p_width - p_width / 2, p_height - p_height / 2,
                     QColor(230, 200, 40));
    return image;
}

TEST(ChartPictures, BackgroundLogoPicturesPinAndDimensions) {
    CountingChart chart(400, 300);
    chart.SetRepereRelatif(false);
    chart.SetCouleurFond(0xFFFFFFFFu);
    chart.SetDessinerLaGrille(false);
    chart.SetFixedRanges(true);
    chart.SetminXminY({0.0f, 0.0f});
    chart.SetmaxXmaxY({40.0f, 30.0f});
    QImage logo(24, 16, QImage::Format_ARGB32_Premultiplied);
    logo.fill(QColor(200, 200, 230));
    // The temporary painter ends with this statement, so painting on the logo is over before it is
    // assigned to the chart. Only the top left quarter is darker, which makes a flipped or turned
    // logo show.
    QPainter(&logo).fillRect(0, 0, 12, 8, QColor(170, 170, 210));
    chart.GetLogoFond() = logo;
    chart.SetUseLogoFond(true);
    chart.GetBitmapFond() = quarters(60, 40);
    chart.SetUseBitmapFond(true);
    chart.SetBitmapFond_decX(4.0f);
    chart.SetBitmapFond_decY(16.0f);
    chart.SetBitmapFond_scaleX(0.2f);
    chart.SetBitmapFond_scaleY(0.2f);
    chart.SetBitmapFond_angleDeg(15.0f);

    const QImage picture = quarters(40, 30);
    t_GraphicElement selected = GraphicElementParDefaut;
    selected.Bitmap32 = &picture;
    selected.BitmapPosX = 22.0f;
    selected.BitmapPosY = 14.0f;
    selected.BitmapScaleX = 0.3f;
    selected.BitmapScaleY = 0.3f;
    selected.BitmapRotation = 30.0f;
    selected.Selected = true;
    chart.GetListeElements().ajouter(selected);

    const QImage pin = quarters(16, 16);
    t_GraphicElement pinned = GraphicElementParDefaut;
    pinned.Bitmap32 = &pin;
    // A picture with this flag keeps its pixel size whatever the visible range, as
    // PinKeepsItsPixelSize checks, so no scale is given.
    pinned.Bitmap32Puce = true;
    pinned.BitmapPosX = 34.0f;
    pinned.BitmapPosY = 26.0f;
    chart.GetListeElements().ajouter(pinned);

    t_GraphicCotation aligned;
    aligned.Point1 = {4.0f, 4.0f};
    // The points lie 12 across and 5 up from each other, which makes them exactly 13 units apart.
    aligned.Point2 = {16.0f, 9.0f};
    aligned.Automatique = true;
    aligned.AfficherUnite = true;
    aligned.UniteStr = " m";
    aligned.H1 = 2.0f;
    aligned.H2 = 2.0f;
    aligned.CouleurTrait = kBlue;
    aligned.CouleurTexte = kBlue;
    aligned.TailleText = 8;
    aligned.PoliceName = "MS Sans Serif";
    aligned.DistancePixelTextTrait = 2;
    aligned.LongeurFleche = 0.8f;
    aligned.OuvertureFleche = 20.0f;
    chart.GetListeCotations().Add(aligned);
    // Starts as a copy, so the unit, offsets, font and arrow size stay those of the first
    // dimension; only what is set below differs.
    t_GraphicCotation vertical = aligned;
    vertical.Point1 = {36.0f, 4.0f};
    vertical.Point2 = {30.0f, 12.0f};
    vertical.TypeAffichage = COTATION_VERTICALE;
    vertical.TexteToujoursVertical = true;
    vertical.FlechePleine = true;
    vertical.CouleurTrait = kRed;
    vertical.CouleurTexte = kRed;
    chart.GetListeCotations().Add(vertical);

    chart.Retracer(true);
    expect_reference(chart, "chart_pictures_dimensions");
}

// ---------------------------------------------------------------------------------------------
// Pixel probes on a white 220 x 120 chart of one pixel a unit: drawing (x, y) is pixel
// (x + 10, 110 - y); no grid, axes or frames.
// ---------------------------------------------------------------------------------------------

class ProbeChart : public CountingChart {
public:
    // The range of 200 x 100 units on 220 x 120 pixels leaves a 10 pixel margin on each side and
    // gives one pixel a unit. With the grid, axes, frame and axis labels off, a pixel that is not
    // white comes from an element, which the pixel counts rely on.
    ProbeChart() : CountingChart(220, 120) {
        SetRepereRelatif(false);
        SetCouleurFond(0xFFFFFFFFu);
        SetDessinerLaGrille(false);
        SetDessinerLesAxes(false);
        SetDessinerUnCadre(false);
        SetDessinerLesAbscisses(false);
        SetDessinerLesOrdonnees(false);
        SetFixedRanges(true);
        SetminXminY({0.0f, 0.0f});
        SetmaxXmaxY({200.0f, 100.0f});
    }
    // Reads the last drawn bitmap without redrawing, so drawn() must come first. For example (45,
    // 60) is pixel (55, 50). The formula holds only for the constructor's range; tests that change
    // the range use ReelToCanvas or direct pixel positions instead.
    QRgb at(float x, float y) { return GetBitmap().pixel(int(x) + 10, 110 - int(y)); }
    // Redraws on each call and returns a reference into the chart, so a caller that outlives the
    // chart needs a copy.
    const QImage& drawn() {
        Retracer(true);
        return GetBitmap();
    }
};

// QRgb is 0xAARRGGBB, the reverse byte order of TColor: an element coloured kRed, 0x0000FF, is
// expected as 0xFFFF0000 in the probes.
constexpr QRgb kWhitePixel = 0xFFFFFFFFu;

TEST(ChartPainting, TitleBackgroundCoversWhatWasDrawnBefore) {
    for (const bool fill : {false, true}) {
        SCOPED_TRACE(fill);
        ProbeChart chart;
        const t_liste_vect2 square =
            points({{20.0f, 20.0f}, {120.0f, 20.0f}, {120.0f, 80.0f}, {20.0f, 80.0f}});
        t_GraphicElement filled = point_element(square);
        filled.Remplir = true;
        filled.CouleurRemplissage = kRed;
        filled.DessinerPointControle = false;
        // The square goes in before the title, because elements added later are painted over
        // earlier ones. The probe at (30, 30) lies outside the title's box and must stay red in
        // both runs.
        chart.GetListeElements().ajouter(filled);
        t_GraphicElement title = GraphicElementParDefaut;
        title.DessinerTitre = true;
        title.Titre = "Title";
        title.PosTitre = {40.0f, 60.0f};
        title.FillFondTitre = fill;
        chart.GetListeElements().ajouter(title);
        chart.drawn();
        // The row above the text belongs to the title's box.
        EXPECT_EQ(chart.at(45.0f, 60.0f), fill ? kWhitePixel : 0xFFFF0000u);
        EXPECT_EQ(chart.at(30.0f, 30.0f), 0xFFFF0000u);
    }
}

TEST(ChartPainting, CentredTitleBlock) {
    t_GraphicElement title = GraphicElementParDefaut;
    title.Titre = "one\r\ntwo\nthree";
    title.CentrageTitreHoriz = CTH_Center;
    title.CentrageTitreVerti = CTV_Center;
    const t_lignesTitre lines = GraphicEditorModel::LignesTitre(title, 1.0f);
    // Stops the test here on a wrong count, since front() and back() on an empty list would be
    // undefined. Three lines also show that "\r\n" counts as one break.
    ASSERT_EQ(lines.lignes.size(), 3u);
    const int32_t top = lines.lignes.front().decY;
    const int32_t bottom = lines.lignes.back().decY + lines.hauteurLigne;
    // Offsets are relative to the title's position, so a centred block has top and bottom of
    // opposite sign. One pixel is allowed for halving an odd height: 45 gives -22 and 23, a sum of
    // 1.
    EXPECT_LE(std::abs(top + bottom), 1) << top << " " << bottom;
    // Each line is centred by its own width, not by the widest line's. The sum is its left edge
    // plus its right edge, again off by at most one for odd widths.
    for (const t_lignesTitre::Ligne& line : lines.lignes)
        EXPECT_LE(std::abs(2 * line.decX + line.largeur), 1);
    EXPECT_EQ(lines.lignes[2].texte, QStringLiteral("three"));
}

// The pixels of the chart that are mostly blue.
int blue_pixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Pure blue counts, but blue blended half and half with white is about (128, 128, 255)
            // and fails the red and green limits. Faint edge pixels are thus left out.
            n += qBlue(p) > 160 && qRed(p) < 100 && qGreen(p) < 100 ? 1 : 0;
        }
    return n;
}

TEST(ChartPainting, PinKeepsItsPixelSize) {
    QImage pin(12, 8, QImage::Format_ARGB32_Premultiplied);
    pin.fill(QColor(0, 0, 255));
    for (const float across : {200.0f, 100.0f, 50.0f}) {
        SCOPED_TRACE(across);
        ProbeChart chart;
        chart.SetmaxXmaxY({across, across / 2.0f});
        t_GraphicElement e = GraphicElementParDefaut;
        e.Bitmap32 = &pin;
        e.Bitmap32Puce = true;
        e.BitmapPosX = 20.0f;
        e.BitmapPosY = 10.0f;
        chart.GetListeElements().ajouter(e);
        // 96 is the pin's 12 x 8 pixels, with some room for blended edges. The three ranges give
        // 1, 2 and 4 pixels a unit, so a pin that scaled with the view would reach 16 times that
        // area, 1536, in the last one.
        EXPECT_NEAR(blue_pixels(chart.drawn()), 96, 14);
        const t_vect2 c = chart.ReelToCanvas({20.0f, 10.0f});
        // The pixel must be looked up through ReelToCanvas because the pin's position does move
        // with the range, even though its size does not.
        EXPECT_EQ(chart.GetBitmap().pixel(int(c[0]) + 4, int(c[1]) + 2), 0xFF0000FFu);
    }
}

TEST(ChartPainting, BackgroundPictureByZoom) {
    const auto solid = [](int32_t size, QColor colour) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(colour);
        return image;
    };
    struct Case {
        float across; // visible width of a 100 x 50 content
        QRgb colour;
    };
    // Factors 1, 4, 8 and 16 against thresholds 3, 6 and 12.
    const Case cases[] = {
        {100.0f, 0xFFFF0000u}, {25.0f, 0xFF00FF00u}, {12.5f, 0xFF0000FFu}, {6.25f, 0xFFFFFF00u}};
    // The factor is the content's width over the visible width: 100 / 12.5 = 8 lies between 6 and
    // 12, so the third picture is due. Each picture has its own solid colour, so a single pixel
    // tells which one was used.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.across);
        ProbeChart chart;
        chart.SetmaxXmaxY({c.across, c.across / 2.0f});
        chart.GetBitmapFond() = solid(10, QColor(255, 0, 0));
        chart.GetBitmapFondHD() = solid(20, QColor(0, 255, 0));
        chart.GetBitmapFondHD2() = solid(40, QColor(0, 0, 255));
        chart.GetBitmapFondHD3() = solid(80, QColor(255, 255, 0));
        chart.SetUseBitmapFond(true);
        chart.SetBitmapFond_scaleX(10.0f);
        chart.SetBitmapFond_scaleY(10.0f);
        // This element gives the chart its 100 x 50 content, against which the zoom is measured.
        // With lines and markers both off it leaves no pixels of its own over the background.
        const t_liste_vect2 content = points({{0.0f, 0.0f}, {100.0f, 50.0f}});
        t_GraphicElement e = point_element(content);
        e.Dessiner = true;
        e.RelierPoints = false;
        e.DessinerPointControle = false;
        chart.GetListeElements().ajouter(e);
        // Pixel (110, 60) is the centre of the chart, which the background covers at all four
        // zooms.
        EXPECT_EQ(chart.drawn().pixel(110, 60), c.colour);
    }
}

TEST(ChartPainting, MarkerMasksOfAnotherLengthChangeNothing) {
    const t_liste_vect2 list = points({{20.0f, 20.0f}, {60.0f, 40.0f}, {100.0f, 20.0f}});
    t_liste_Boolean hidden;
    const auto draw = [&](const t_liste_Boolean* mask) {
        ProbeChart chart;
        t_GraphicElement e = point_element(list);
        e.TaillePoint = 4.0f;
        e.ListePointsADessiner = mask;
        chart.GetListeElements().ajouter(e);
        // The lambda returns by value, so the picture is copied out before its chart is destroyed.
        return chart.drawn();
    };
    const QImage plain = draw(nullptr);
    // Four entries for three points: the lengths differ, so the mask is ignored and all markers
    // stay.
    for (int i = 0; i < 4; ++i)
        hidden.ajouter(false);
    EXPECT_EQ(draw(&hidden), plain);
    // Now the mask has as many entries as there are points, so it applies and hides the markers.
    // This shows that the equality above came from the length and not from masks having no effect.
    hidden.supprime(3);
    EXPECT_NE(draw(&hidden), plain);
}

TEST(ChartPainting, OnePointListDrawsOnlyItsFirstMarker) {
    ProbeChart chart;
    const t_liste_vect2 one = points({{50.0f, 50.0f}});
    t_GraphicElement e = point_element(one);
    // Filling is requested although one point encloses no area; the pixel count below checks that
    // nothing but the marker appears.
    e.Remplir = true;
    e.CouleurDebut = kBlue;
    e.CentrePointCouleurCourbe = false;
    e.TransparenceRemplissageCentrePoint = 255;
    e.TaillePoint = 3.0f;
    chart.GetListeElements().ajouter(e);
    const QImage& image = chart.drawn();
    EXPECT_EQ(chart.at(50.0f, 50.0f), 0xFF0000C0u);
    int marked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            marked += image.pixel(x, y) != kWhitePixel ? 1 : 0;
    EXPECT_LT(marked, 80); // the marker alone: a line or a fill would take hundreds
}

TEST(ChartPainting, ThickLineJustOutsideStillShows) {
    ProbeChart chart;
    // The centre line 2 pixels above the top edge, 5 units (pixels) wide on each side.
    const t_liste_vect2 line = points({{20.0f, 112.0f}, {180.0f, 112.0f}});
    t_GraphicElement e = point_element(line);
    e.TailleCourbe = 5.0f;
    // The width is taken in drawing units, here equal to pixels. The centre line falls on row 110
    // - 112 = -2, and 5 pixels on each side bring its lower edge to about row 3, so row 1 must be
    // red. Clipping by the centre line alone would lose the line.
    e.TailleCourbeReel = true;
    e.CouleurCourbe = kRed;
    e.DessinerPointControle = false;
    chart.GetListeElements().ajouter(e);
    EXPECT_EQ(chart.drawn().pixel(100, 1), 0xFFFF0000u);
}

TEST(ChartPainting, FillWithPointsThatAreNotFinite) {
    ProbeChart chart;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Covers two cases: a NaN coordinate, and 1e30, which is a finite float but far beyond any
    // pixel position. The probe at (40, 40) lies inside the remaining square whether the far point
    // is dropped or cut at the view's edge.
    const t_liste_vect2 zone = points(
        {{20.0f, 20.0f}, {80.0f, 20.0f}, {80.0f, 80.0f}, {nan, 50.0f}, {1e30f, 50.0f}, {20.0f, 80.0f}});
    t_GraphicElement e = point_element(zone);
    e.Remplir = true;
    e.CouleurRemplissage = kGreen;
    e.DessinerPointControle = false;
    chart.GetListeElements().ajouter(e);
    chart.drawn();
    EXPECT_EQ(chart.at(40.0f, 40.0f), 0xFF00A000u);
}

TEST(ChartPainting, RelativeLatticeIsTheSameAtEveryZoom) {
    CountingChart chart(220, 120);
    chart.Retracer(true);
    // A copy of the QImage, so later drawing by the chart does not alter it.
    const QImage before = chart.GetBitmap();
    chart.ZoomIn(60, 40, false, 0.001f);
    chart.ZoomIn(60, 40, false, 0.001f);
    EXPECT_EQ(chart.GetBitmap(), before);
    // The lattice is there: grid-coloured pixels along the line x = 0.5.
    const t_vect2 mid = chart.ReelToCanvas({0.5f, 0.05f});
    // Without this check two blank pictures would also compare equal. The height 0.05 lies halfway
    // between the horizontal lines at 0 and 0.1, so only the vertical line can colour this pixel.
    EXPECT_EQ(before.pixel(int(mid[0]), int(mid[1])), 0xFFF0F0FFu);
}

} // namespace
} // namespace tv
