#include "view/drawing2d/graphic_editor_model.h"

#include "chart_test_support.h"
#include "curves/courbe_cubik.h"
#include "curves/splines.h"
#include "support/picture_compare.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace tv {
namespace {

using test::CountingChart;
using test::point_element;
using test::points;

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

void expect_reference(const GraphicEditorModel& chart, const std::string& name) {
    EXPECT_TRUE(test::matches_reference(to_rgba(chart.GetBitmap()),
                                        std::string(TV_VIEW_TEST_DATA) + "/" + name + ".png", name, 8));
}

// Black, red, green... as element colours ($00BBGGRR).
constexpr TColor kRed = 0x0000FF;
constexpr TColor kGreen = 0x00A000;
constexpr TColor kBlue = 0xC00000;
constexpr TColor kOrange = 0x0080FF;
constexpr TColor kPurple = 0x800080;

TEST(ChartPictures, CartesianChartWithEveryKindOfLine) {
    CountingChart chart(480, 320);
    chart.SetRepereRelatif(false);
    chart.SetCouleurFond(0xFFFFFFFFu);
    chart.SetUnitAbscisses(" m");
    chart.SetUnitOrdonnees(" m");
    chart.SetFixedRanges(true);
    chart.SetminXminY({0.0f, -1.0f});
    chart.SetmaxXmaxY({10.0f, 5.0f});

    t_courbe_cubik curve({1.0f, 0.5f, 0.0f}, {6.0f, 0.5f, 0.0f}, {0.0f, 1.0f, 0.0f});
    curve.SetVa(0.12f);
    t_GraphicElement cubic = GraphicElementParDefaut;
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
        marker.Centre = markers.get_element(int32_t(shape));
        marker.FormePoint = shape;
        marker.TaillePoint = 5.0f;
        marker.CouleurPoints = kPurple;
        marker.TransparenceRemplissageCentrePoint = 160;
        chart.GetListeElements().ajouter(marker);
    }

    t_GraphicElement title = GraphicElementParDefaut;
    title.DessinerTitre = true;
    title.Titre = "Turned title\nsecond line";
    title.PosTitre = {1.0f, -0.5f};
    title.AngleTitreDeg = -20.0f;
    title.TitreCouleurCourbe = false;
    title.CouleurTitre = 0x303030;
    title.TailleTitre = 10.0f;
    chart.GetListeElements().ajouter(title);

    chart.Retracer(true);
    expect_reference(chart, "chart_cartesian");
}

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
    pinned.Bitmap32Puce = true;
    pinned.BitmapPosX = 34.0f;
    pinned.BitmapPosY = 26.0f;
    chart.GetListeElements().ajouter(pinned);

    t_GraphicCotation aligned;
    aligned.Point1 = {4.0f, 4.0f};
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

} // namespace
} // namespace tv
