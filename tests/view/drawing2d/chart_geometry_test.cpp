#include "view/drawing2d/chart_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace tv {
namespace {

TEST(ChartGrid, StepsDecimalsAndLabelTexts) {
    struct Step {
        double extent;
        bool polar;
        double step;
    };
    const Step steps[] = {{10.0, false, 1.0}, {0.05, false, 0.005}, {25.0, false, 2.0}, {70.0, false, 5.0},
                          {1e6, false, 5e4},  {12.0, true, 1.0},    {30.0, true, 5.0},  {3.0, false, 0.2}};
    for (const Step& s : steps)
        EXPECT_NEAR(pas_grille(s.extent, s.polar), s.step, s.step * 1e-12) << s.extent;
    struct Decimals {
        double extent;
        int32_t decimals;
    };
    for (const Decimals& d : {Decimals{10.5, 0}, Decimals{10.0, 1}, Decimals{1.0, 2}, Decimals{0.5, 2},
                              Decimals{0.1, 3}, Decimals{0.001, 3}})
        EXPECT_EQ(decimales_etiquettes(d.extent), d.decimals) << d.extent;
    struct Label {
        double value;
        int32_t decimals;
        const char* text;
    };
    for (const Label& l :
         {Label{0.0, 1, "0.0"}, Label{2.0, 1, "2.0"}, Label{5.0, 0, "  5"}, Label{-3.0, 0, " -3"},
          Label{-0.00001, 1, "0.0"}, Label{0.005, 3, "0.005"}, Label{1234.5678, 2, "1234.57"}})
        EXPECT_EQ(texte_etiquette(l.value, l.decimals), l.text) << l.value;
}

// A 220 x 120 target whose plot (margin 10) shows x from x0 to x1 and y from y0 to y1; labels are
// 7 pixels a character and 12 high.
t_parametresGrille grid(double x0, double x1, double y0, double y1) {
    t_parametresGrille p;
    p.largeur = 220;
    p.hauteur = 120;
    p.marge = 10;
    p.minX = x0;
    p.maxX = x1;
    p.minY = y0;
    p.maxY = y1;
    const double ex = 200.0 / (x1 - x0);
    const double ey = 100.0 / (y1 - y0);
    p.versCanvas = [=](double x, double y) { return QPointF(10.0 + (x - x0) * ex, 110.0 - (y - y0) * ey); };
    p.versReel = [=](double x, double y) { return QPointF((x - 10.0) / ex + x0, (110.0 - y) / ey + y0); };
    p.mesure = [](const QString& text) { return QSizeF(7.0 * double(text.size()), 12.0); };
    return p;
}

std::vector<std::string> texts(const std::vector<t_etiquetteGrille>& labels) {
    std::vector<std::string> out;
    for (const t_etiquetteGrille& l : labels)
        out.push_back(l.texte.toStdString());
    return out;
}

// The vertical grid lines, from left to right.
std::vector<t_ligneGrille> verticals(const t_grilleCartesienne& g) {
    std::vector<t_ligneGrille> out;
    for (const t_ligneGrille& l : g.lignes)
        if (l.debut.x() == l.fin.x())
            out.push_back(l);
    return out;
}

TEST(ChartGrid, EveryOtherLineCarriesALabelAndReachesTheBand) {
    // x 0..10: step 1, one decimal. y 0..5 (step 0.5, labels "5.0": 21 + 4 pixels of room).
    const t_grilleCartesienne g = grille_cartesienne(grid(0.0, 10.0, 0.0, 5.0));
    EXPECT_EQ(g.xl, 25.0);
    EXPECT_EQ(g.yb, 106.0); // 120 - (12 + 2)
    const std::vector<t_ligneGrille> v = verticals(g);
    ASSERT_EQ(v.size(), 9u); // x = 1..9; x = 0 lies left of the label room, x = 10 on the margin
    for (size_t k = 0; k < v.size(); ++k) {
        SCOPED_TRACE(k + 1);
        EXPECT_EQ(v[k].debut.x(), 10.0 + 20.0 * double(k + 1));
        EXPECT_EQ(v[k].debut.y(), 10.0);
        EXPECT_EQ(v[k].fin.y(), (k + 1) % 2 == 0 ? 106.0 : 102.0);
    }
    std::vector<std::string> xLabels;
    for (const t_etiquetteGrille& l : g.etiquettes)
        if (l.coin.y() == 120.0 - 12.0 - 1.0)
            xLabels.push_back(l.texte.toStdString());
    EXPECT_EQ(xLabels, (std::vector<std::string>{"2.0", "4.0", "6.0", "8.0"}));
    // "2.0" centred on its line at x = 50.
    EXPECT_EQ(g.etiquettes.front().coin.x(), 40.0);

    // Without x labels there is no label band: every vertical line stops 4 pixels short of the
    // bottom margin.
    t_parametresGrille p = grid(0.0, 10.0, 0.0, 5.0);
    p.abscisses = false;
    const t_grilleCartesienne bare = grille_cartesienne(p);
    for (const t_ligneGrille& l : verticals(bare))
        EXPECT_EQ(l.fin.y(), 106.0);
    for (const t_etiquetteGrille& l : bare.etiquettes)
        EXPECT_EQ(l.coin.x(), 2.0) << l.texte.toStdString();

    // The axes run from the plot's left edge and down to the label band.
    ASSERT_EQ(g.axes.size(), 2u);
    EXPECT_EQ(g.axes[0].debut, QPointF(25.0, 110.0));
    EXPECT_EQ(g.axes[1].fin, QPointF(10.0, 106.0));
}

TEST(ChartGrid, SmallRangesAndTheRelativeLattice) {
    const t_grilleCartesienne g = grille_cartesienne(grid(0.0, 0.05, 0.0, 0.05));
    const std::vector<std::string> labels = texts(g.etiquettes);
    EXPECT_NE(std::find(labels.begin(), labels.end(), "0.010"), labels.end());
    EXPECT_NE(std::find(labels.begin(), labels.end(), "0.040"), labels.end());

    // Nothing at all over a range beyond the limits.
    EXPECT_TRUE(grille_cartesienne(grid(0.0, 1e-11, 0.0, 1.0)).lignes.empty());
    EXPECT_TRUE(grille_cartesienne(grid(0.0, 1e11, 0.0, 1.0)).cadres.empty());

    t_parametresGrille p = grid(-0.2, 1.2, -0.6, 0.6);
    p.relatif = true;
    const t_grilleCartesienne lattice = grille_cartesienne(p);
    ASSERT_EQ(lattice.lignes.size(), 22u);
    EXPECT_TRUE(lattice.etiquettes.empty());
    // Across the whole target, at y = -0.5 .. 0.5 and x = 0 .. 1.
    EXPECT_EQ(lattice.lignes[0].debut.x(), 0.0);
    EXPECT_EQ(lattice.lignes[0].fin.x(), 220.0);
    EXPECT_NEAR(lattice.lignes[0].debut.y(), p.versCanvas(0.0, -0.5).y(), 1e-9);
    EXPECT_NEAR(lattice.lignes[21].debut.x(), p.versCanvas(1.0, 0.0).x(), 1e-9);
}

TEST(ChartPolarGrid, QuadrantPermissionsFollowThePole) {
    const t_quadrantsPolaires lowerLeft = quadrants_polaires({50.0, 250.0}, 300.0, 300.0);
    EXPECT_TRUE(lowerLeft.hautDroite);
    EXPECT_FALSE(lowerLeft.hautGauche);
    EXPECT_FALSE(lowerLeft.basGauche);
    EXPECT_FALSE(lowerLeft.basDroite);
    const t_quadrantsPolaires centre = quadrants_polaires({150.0, 150.0}, 300.0, 300.0);
    EXPECT_TRUE(centre.hautDroite && centre.hautGauche && centre.basGauche && centre.basDroite);
    EXPECT_TRUE(quadrant_permis(lowerLeft, {3.0, -1.0}));
    EXPECT_FALSE(quadrant_permis(lowerLeft, {3.0, 1.0}));
    EXPECT_FALSE(quadrant_permis(centre, {3.0, 0.0})); // along an axis: no quadrant

    QPointF meet;
    ASSERT_TRUE(rayon_contour({50.0, 50.0}, {60.0, 40.0}, QRectF(0.0, 0.0, 100.0, 100.0), meet));
    EXPECT_EQ(meet, QPointF(100.0, 0.0));
    // From outside, the first meeting is where the ray enters.
    ASSERT_TRUE(rayon_contour({-50.0, 50.0}, {0.0, 50.0}, QRectF(0.0, 0.0, 100.0, 100.0), meet));
    EXPECT_EQ(meet, QPointF(0.0, 50.0));
    EXPECT_FALSE(rayon_contour({-50.0, 50.0}, {-60.0, 50.0}, QRectF(0.0, 0.0, 100.0, 100.0), meet));
}

// (angle, radius) to drawing units, angle 0 along +x, counter-clockwise.
QPointF polar(double a, double r) {
    return {r * std::cos(a * M_PI / 180.0), r * std::sin(a * M_PI / 180.0)};
}

TEST(ChartPolarGrid, LabelsOnThePermittedSideAndRadiiWithoutSign) {
    // The pole in the lower-left third: x from -1 to 9, y from -1 to 4.
    t_parametresGrille p = grid(-1.0, 9.0, -1.0, 4.0);
    p.uniteOrdonnees = " kn";
    const t_grillePolaire g = grille_polaire(p, false, polar);
    EXPECT_EQ(g.rayons.size(), 36u);
    const QPointF pole = p.versCanvas(0.0, 0.0);
    int angles = 0;
    for (const t_etiquetteGrille& l : g.etiquettes) {
        if (!l.texte.endsWith(QStringLiteral("°")))
            continue;
        ++angles;
        const QPointF centre = l.coin + QPointF(7.0 * double(l.texte.size()) / 2.0, 6.0);
        EXPECT_GT(centre.x(), pole.x()) << l.texte.toStdString();
        EXPECT_LT(centre.y(), pole.y()) << l.texte.toStdString();
    }
    EXPECT_EQ(angles, 8); // 10 .. 80 degrees

    // A horizontal radius axis starting left of the pole: circles for |r|, labels without sign.
    std::vector<std::string> radii;
    for (const t_etiquetteGrille& l : g.etiquettes)
        if (l.texte.endsWith(QStringLiteral(" kn")))
            radii.push_back(l.texte.toStdString());
    ASSERT_FALSE(radii.empty());
    EXPECT_EQ(radii.front(), "1.0 kn"); // r = -1 at the left margin
    for (const std::string& r : radii)
        EXPECT_EQ(r.find('-'), std::string::npos) << r;
    EXPECT_EQ(g.cercles.size(), radii.size());
    EXPECT_EQ(g.cercles.front().size(), 251);
}

// A pole close to the drawing's edge: the ring labels go to the other side of the radius axis
// rather than be cut by the edge ("20 kn" read "0 kn").
TEST(ChartPolarGrid, RingLabelsStayInsideTheDrawing) {
    struct Case {
        bool vertical;
        t_parametresGrille p;
    };
    for (const Case& c : {Case{true, grid(-0.2, 30.0, -1.0, 25.0)}, Case{false, grid(-1.0, 25.0, -0.2, 30.0)},
                          Case{true, grid(-30.0, 30.0, -1.0, 25.0)}}) {
        t_parametresGrille p = c.p;
        p.uniteOrdonnees = " kn";
        const t_grillePolaire g = grille_polaire(p, c.vertical, polar);
        int rings = 0;
        for (const t_etiquetteGrille& l : g.etiquettes) {
            if (!l.texte.endsWith(QStringLiteral(" kn")))
                continue;
            ++rings;
            const QRectF box(l.coin, p.mesure(l.texte));
            EXPECT_GE(box.left(), 0.0) << l.texte.toStdString();
            EXPECT_LE(box.right(), p.largeur) << l.texte.toStdString();
            EXPECT_GE(box.top(), 0.0) << l.texte.toStdString();
            EXPECT_LE(box.bottom(), p.hauteur) << l.texte.toStdString();
        }
        EXPECT_GT(rings, 2);
    }
}

TEST(ChartClipping, SegmentsAndRunningPolylines) {
    const QRectF r = rectangle_decoupe(100.0, 50.0);
    EXPECT_NEAR(r.left(), 50.0 * 1e-7, 1e-12);
    QPointF a(-50.0, 25.0);
    QPointF b(150.0, 25.0);
    ASSERT_TRUE(decouper_segment(a, b, r));
    EXPECT_NEAR(a.x(), r.left(), 1e-9);
    EXPECT_NEAR(b.x(), r.right(), 1e-9);
    QPointF c(-10.0, -10.0);
    QPointF d(-5.0, 60.0);
    EXPECT_FALSE(decouper_segment(c, d, r));
    QPointF nan(std::numeric_limits<double>::quiet_NaN(), 10.0);
    QPointF e(10.0, 10.0);
    EXPECT_FALSE(decouper_segment(nan, e, r));

    // Out of the view for one whole segment and back: two polylines, no line along the border.
    const std::vector<QPolygonF> parts = polylignes_courantes(
        {{10.0, 10.0}, {50.0, 20.0}, {150.0, 20.0}, {150.0, 40.0}, {60.0, 40.0}, {20.0, 45.0}}, r);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].size(), 3);
    EXPECT_NEAR(parts[0].back().x(), r.right(), 1e-9);
    EXPECT_NEAR(parts[1].front().x(), r.right(), 1e-9);
    EXPECT_EQ(parts[1].back(), QPointF(20.0, 45.0));
    // A point that is not finite ends the polyline.
    EXPECT_EQ(polylignes_courantes({{10.0, 10.0}, {20.0, 10.0}, nan, {30.0, 10.0}, {40.0, 10.0}}, r).size(),
              2u);
    EXPECT_TRUE(polylignes_courantes({{10.0, 10.0}}, r).empty());

    // A thick segment whose centre line runs 2 pixels above the view shows with a half-width of 5.
    EXPECT_TRUE(segment_epais_visible({10.0, -2.0}, {90.0, -2.0}, 5.0, r));
    EXPECT_FALSE(segment_epais_visible({10.0, -8.0}, {90.0, -8.0}, 5.0, r));
}

TEST(ChartSections, ChordFrameOfASection) {
    const t_vect2 K{1.0f, 1.0f};
    const t_vect2 L{1.0f, 5.0f}; // a chord of 4 pointing up
    const t_vect2 p = PointRelatif({0.0f, 3.0f}, K, L, 1.0f, false);
    EXPECT_NEAR(p[0], 0.5f, 1e-6f);
    EXPECT_NEAR(p[1], 0.25f, 1e-6f); // left of the chord
    const t_vect2 q = PointRelatif({0.0f, 3.0f}, K, L, -1.0f, true);
    EXPECT_NEAR(q[0], 0.5f, 1e-6f);
    EXPECT_NEAR(q[1], -0.25f, 1e-6f);
    EXPECT_NEAR(PointRelatif({2.0f, 2.0f}, K, L, 1.0f, true)[0], 0.75f, 1e-6f);
    const t_vect2 flat = PointRelatif({3.0f, 3.0f}, K, K, 1.0f, false);
    EXPECT_EQ(flat, (t_vect2{0.0f, 0.0f}));
}

t_GraphicCotation dimension(t_vect2 p1, t_vect2 p2, t_typeAffichageCotation type) {
    t_GraphicCotation c;
    c.Point1 = p1;
    c.Point2 = p2;
    c.TypeAffichage = type;
    c.Automatique = true;
    c.H1 = 2.0f;
    c.H2 = 2.0f;
    c.LongeurFleche = 1.0f;
    c.OuvertureFleche = 30.0f;
    c.DistancePixelTextTrait = 3;
    return c;
}

t_geometrieCotation built(const t_GraphicCotation& c) {
    // Ten pixels a unit, y down; texts 6 pixels a character and 10 high.
    return geometrie_cotation(
        c, [](t_vect2 p) { return QPointF(10.0 * p[0], 200.0 - 10.0 * p[1]); },
        [](const std::string& t) { return QSizeF(6.0 * double(t.size()), 10.0); });
}

TEST(ChartDimensions, EndsExtensionLinesArrowsAndText) {
    // Coinciding points: no offset direction, no extension lines, a zero distance.
    const t_geometrieCotation same = built(dimension({3.0f, 3.0f}, {3.0f, 3.0f}, COTATION_PERPENDICULAIRE));
    EXPECT_FALSE(same.extension1);
    EXPECT_FALSE(same.extension2);
    EXPECT_EQ(same.texte, "0.000");

    // Horizontal between points at different heights: one height, two extension lengths.
    const t_geometrieCotation h = built(dimension({0.0f, 0.0f}, {10.0f, 4.0f}, COTATION_HORIZONTALE));
    EXPECT_EQ(h.Q1[1], h.Q2[1]);
    EXPECT_EQ(h.Q2[1], 6.0f);
    EXPECT_EQ(h.Q1[0], 0.0f);
    EXPECT_EQ(h.Q2[0], 10.0f);
    EXPECT_TRUE(h.extension1 && h.extension2);

    // Heights relative to the distance: a tenth of it away from the points.
    t_GraphicCotation rel = dimension({0.0f, 0.0f}, {10.0f, 0.0f}, COTATION_PERPENDICULAIRE);
    rel.HauteurEstRelativeDistance = true;
    rel.H1 = 0.1f;
    rel.H2 = 0.1f;
    rel.AfficherUnite = true;
    rel.UniteStr = " m";
    const t_geometrieCotation r = built(rel);
    EXPECT_NEAR(r.Q1[1], 1.0f, 1e-6f);
    EXPECT_NEAR(r.Q2[1], 1.0f, 1e-6f);
    EXPECT_EQ(r.texte, "10.000 m");
    // Arrows: the tips at the ends, shafts of twice the length towards the other end, barbs
    // opening towards it.
    EXPECT_NEAR(r.tige[0][0], 2.0f, 1e-6f);
    EXPECT_NEAR(r.tige[1][0], 8.0f, 1e-6f);
    EXPECT_NEAR(r.barbe1[0][0], std::cos(M_PI / 6.0), 1e-6);
    EXPECT_NEAR(r.barbe1[0][1], 1.0f - 0.5f, 1e-6f);
    EXPECT_NEAR(r.barbe2[0][1], 1.0f + 0.5f, 1e-6f);
    EXPECT_NEAR(r.barbe1[1][0], 10.0 - std::cos(M_PI / 6.0), 1e-6);
    // Centred above the line's middle (50, 190) with the gap, along the line.
    EXPECT_EQ(r.coinTexte, QPointF(50.0 - 24.0, 190.0 - 10.0 - 3.0));
    EXPECT_NEAR(std::fmod(r.angleTexte, 360.0), 0.0, 1e-9);

    // Vertical: one x for both ends; text forced vertical and to the right.
    t_GraphicCotation v = dimension({0.0f, 0.0f}, {4.0f, 10.0f}, COTATION_VERTICALE);
    v.TexteToujoursVertical = true;
    v.TypeCentrageTextCotation = COTATION_DROITE;
    const t_geometrieCotation vg = built(v);
    EXPECT_EQ(vg.Q1[0], vg.Q2[0]);
    EXPECT_EQ(vg.Q1[0], 2.0f); // Point2's x moved 2 units to the left
    EXPECT_EQ(vg.angleTexte, 90.0);
    const double mx = 20.0;
    const double my = 200.0 - 50.0;
    EXPECT_EQ(vg.coinTexte, QPointF(mx - 5.0, my + 36.0 + 3.0));
}

} // namespace
} // namespace tv
