// What lies under a canvas point: hit-testing of the chart's elements. Distances are squared
// pixel distances; thresholds are inclusive.
#include "view/drawing2d/graphic_editor_model.h"

#include "curves/courbe.h"
#include "curves/splines.h"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

// The squared distance of the best hit before anything is found.
constexpr double kNoHitDistance = 1e8;
// The segments of a curve line tested: t = 0, 0.01, ..., 1.
constexpr int32_t kCurveHitSegments = 100;

double squared(double p_value) {
    return p_value * p_value;
}

// The squared distance from p to the segment a-b, ends included.
double squared_distance_to_segment(t_vect2 p_point, t_vect2 p_a, t_vect2 p_b) {
    const double abx = double(p_b[0]) - double(p_a[0]);
    const double aby = double(p_b[1]) - double(p_a[1]);
    const double apx = double(p_point[0]) - double(p_a[0]);
    const double apy = double(p_point[1]) - double(p_a[1]);
    const double len2 = abx * abx + aby * aby;
    // t is where the foot of the perpendicular falls along a-b, clamped so that beyond an end the
    // distance is to that end. With a (0,0) and b (10,0), p (4,3) gives t = 0.4 and a result of 9,
    // while p (13,4) gives t = 1 and 9 + 16 = 25. When a and b coincide, len2 is 0 and t stays 0,
    // which avoids a division by zero and measures to a.
    const double t = len2 > 0.0 ? std::clamp((apx * abx + apy * aby) / len2, 0.0, 1.0) : 0.0;
    return squared(apx - t * abx) + squared(apy - t * aby);
}

// Walking from the first entry, a run of entries of one element ends as one entry: a point hit
// wins over a whole-element hit of the same element.
void thin_hits(t_liste_selectionGraphicEditor& pv_selection) {
    // Only neighbours are compared, which is enough because SelectionEn adds its hits element by
    // element. Point ids -1, 3, 5 of one element shrink to 3: the whole-element entry goes first,
    // then 5 is dropped in favour of the earlier point. If there are only whole-element hits, one
    // of them remains.
    int32_t i = 0;
    while (i < pv_selection.GetCount() - 1) {
        const t_selectionGraphicEditor current = pv_selection.get_element(i);
        if (current.idElement != pv_selection.get_element(i + 1).idElement) {
            ++i;
        } else if (current.idPoint < 0) {
            pv_selection.supprimer(i);
            if (i > 0)
                --i;
        } else {
            pv_selection.supprimer(i + 1);
        }
    }
}

} // namespace

// Builds the map from picture pixels to canvas pixels. QTransform products apply the left factor
// first, so the factors read in the order a pixel goes through them, and swapping two of them
// changes the result. Without a picture the identity is returned.
QTransform GraphicEditorModel::TransformationBitmap(const t_GraphicElement& p_element,
                                                    const t_cadrage& p_cadrage, int32_t p_height) {
    QTransform t;
    if (p_element.Bitmap32 == nullptr)
        return t;
    const bool canvas = p_element.UseCanvasCoordinates;
    const double w = p_element.Bitmap32->width();
    const double h = p_element.Bitmap32->height();
    // Picture rows run downwards while drawing coordinates run upwards, so y becomes h - y before
    // placement. The last factor of the function flips back with p_height - y.
    if (!canvas)
        t = QTransform(1.0, 0.0, 0.0, -1.0, 0.0, h);
    if (p_element.Bitmap32Puce) {
        const double ex = canvas ? 1.0 : double(p_cadrage.echX);
        const double ey = canvas ? 1.0 : double(p_cadrage.echY);
        QTransform rotation;
        rotation.rotate(p_element.BitmapRotation);
        // The picture is centred on the origin so that it turns about its middle, and divided by
        // the chart scale so that the later multiplication by echX and echY cancels out. With echX
        // = 4, a 20-pixel width becomes 5 drawing units here and 20 pixels again at the end,
        // before any scaling by PlacementBitmap.
        t = t * QTransform::fromTranslate(-w / 2.0, -h / 2.0) * QTransform::fromScale(1.0 / ex, 1.0 / ey) *
            rotation;
    }
    t = t * PlacementBitmap(p_element);
    // Drawing to canvas: subtract the frame's minimum, scale, shift by decX and decY, then flip y.
    // Elements in canvas coordinates are already there after placement.
    if (!canvas)
        t = t * QTransform::fromTranslate(-double(p_cadrage.CadreMinX), -double(p_cadrage.CadreMinY)) *
            QTransform::fromScale(p_cadrage.echX, p_cadrage.echY) *
            QTransform::fromTranslate(p_cadrage.decX, p_cadrage.decY) *
            QTransform(1.0, 0.0, 0.0, -1.0, 0.0, double(p_height));
    return t;
}

// Canvas elements bypass both conversions. For the others the polar conversion has to come before
// ReelToCanvas, which expects drawing coordinates.
t_vect2 GraphicEditorModel::PointElementCanvas(const t_GraphicElement& p_element, t_vect2 p_point) {
    if (p_element.UseCanvasCoordinates)
        return p_point;
    return ReelToCanvas(FPolaire ? PolaireToReel(p_point) : p_point);
}

// Walks the elements in list order and tests each editable one's picture, control points, curve,
// point list and centre. With p_selectionUnique a single best hit is kept while walking; otherwise
// every hit is added and thin_hits then leaves one per element. p_pointEstPrioritaireSurSegment
// matters only in single-best mode. p_TestCourbeEntiere adds the lines between points to what can
// be hit.
void GraphicEditorModel::SelectionEn(int32_t p_X, int32_t p_Y, int32_t p_seuil, bool p_TestCourbeEntiere,
                                     bool p_pointEstPrioritaireSurSegment,
                                     t_liste_selectionGraphicEditor& p_selection, bool p_selectionUnique) {
    p_selection.vider();
    const bool tous = !p_selectionUnique;
    const t_vect2 souris{float(p_X), float(p_Y)};
    const double Ts = squared(p_seuil);
    t_selectionGraphicEditor meilleur;
    double distanceMeilleur = kNoHitDistance;

    // Records the current hit; in list mode each call also appends it. The copy freezes the
    // element as it is now, while the pointer leads to the record in f_ListeElements.
    const auto retenir = [&](int32_t p_indice, t_GraphicElement* p_ptr, int32_t p_idPoint) {
        meilleur.idElement = p_indice;
        meilleur.idPoint = p_idPoint;
        meilleur.GraphicElement = *p_ptr;
        meilleur.ptrGraphicElement = p_ptr;
        if (tous)
            p_selection.ajouter(meilleur);
    };
    const auto TesterPoint = [&](int32_t p_indice, t_GraphicElement* p_ptr, int32_t p_idPoint,
                                 t_vect2 p_pixel, double p_seuilPoint) {
        const double d = squared(double(p_pixel[0]) - p_X) + squared(double(p_pixel[1]) - p_Y);
        // Written as a negated <= so that a NaN distance, for which every comparison is false, is
        // rejected too.
        if (!(d <= p_seuilPoint))
            return;
        bool accepte = tous;
        // With point priority, any point within reach replaces a whole-element hit, even a nearer
        // one: a point at 16 displaces a segment at 1. Between two points the nearer wins. Without
        // priority the nearer hit wins, except that an element marked SelectionnerEnPriorite
        // displaces one that is not.
        if (!tous && p_pointEstPrioritaireSurSegment)
            accepte = meilleur.idPoint < 0 || d < distanceMeilleur;
        else if (!tous)
            accepte = d < distanceMeilleur ||
                      (p_ptr->SelectionnerEnPriorite && (meilleur.ptrGraphicElement == nullptr ||
                                                         !meilleur.GraphicElement.SelectionnerEnPriorite));
        if (accepte) {
            distanceMeilleur = d;
            retenir(p_indice, p_ptr, p_idPoint);
        }
    };
    const auto TesterSegment = [&](int32_t p_indice, t_GraphicElement* p_ptr, t_vect2 p_a, t_vect2 p_b) {
        const double d = squared_distance_to_segment(souris, p_a, p_b);
        if (!(d <= Ts))
            return;
        if (tous || d < distanceMeilleur) {
            distanceMeilleur = d;
            retenir(p_indice, p_ptr, -1);
        }
    };
    // Segments are tested, in single-best mode, only while no point is the best hit.
    const auto segmentsPermis = [&]() { return tous || meilleur.idPoint == -1; };

    for (int32_t i = 0; i < f_ListeElements.GetCount(); ++i) {
        t_GraphicElement* ptr = f_ListeElements.GetElementPtr(i);
        const t_GraphicElement& e = *ptr;
        if (!e.Editer)
            continue;
        // Large points can be picked over their whole drawn size: with a threshold of 5 and a
        // TaillePoint of 8, Tp is 64 rather than 25. Segments keep using Ts.
        const double Tp = std::max(Ts, squared(e.TaillePoint));
        const auto pixel = [&](t_vect2 p) { return PointElementCanvas(e, p); };

        // The mouse is taken back into picture pixels and compared with the picture's bounds. A
        // hit has no distance: it is retained at once as a whole-element hit and distanceMeilleur
        // keeps its value.
        if (e.Bitmap32 != nullptr && !e.Bitmap32->isNull()) {
            QPointF q;
            if (e.Bitmap32Puce) {
                // The frame is computed before TransformationBitmap reads f_cadrage, since the
                // marker's size and position depend on the current scale.
                CalculerCadre(ControlWidth(), ControlHeight(), f_cadrage);
                bool inversible = false;
                const QTransform inverse =
                    TransformationBitmap(e, f_cadrage, ControlHeight()).inverted(&inversible);
                // A transform without an inverse yields (-1, -1), which fails the bounds test
                // below and so counts as a miss.
                q = inversible ? inverse.map(QPointF(p_X, p_Y)) : QPointF(-1.0, -1.0);
            } else {
                const t_vect2 m = e.UseCanvasCoordinates ? souris : CanvasToReel(souris);
                q = PlacementBitmapInverse(e, QPointF(m[0], m[1]));
            }
            if (q.x() > 0.0 && q.x() < e.Bitmap32->width() - 1.0 && q.y() > 0.0 &&
                q.y() < e.Bitmap32->height() - 1.0)
                retenir(i, ptr, -1);
        }

        if (e.Spline != nullptr && e.Spline->EstOk() && e.DessinerPointControle) {
            const int32_t n = e.Spline->nbPoles();
            // k is both the pole index and the idPoint returned. EditerSeulementLimites leaves
            // just the first and last pole.
            for (int32_t k = 0; k < n; ++k)
                if (!e.EditerSeulementLimites || k == 0 || k == n - 1)
                    TesterPoint(i, ptr, k, pixel(e.Spline->ListePoints(k)), Tp);
        }

        if (e.Courbe != nullptr && e.DessinerPointControle) {
            const t_courbe& c = *e.Courbe;
            const auto controle = [&](int32_t id) {
                // The control points must come from the same form, CourbeAdim or not, as the curve
                // samples further down.
                return pixel(e.CourbeAdim ? c.get_point_controle_adim(id) : c.get_point_controle(id));
            };
            const bool interieurs = e.DessinerPointControleIntermediaire && !e.EditerSeulementLimites;
            const t_type_courbe type = c.GetType_courbe();
            if (type == t_type_courbe::parabolik || type == t_type_courbe::cubik) {
                const int32_t n = type == t_type_courbe::parabolik ? 3 : 7;
                // Index 0 is the start and index 2 the end, each with its own switch; index 1 and
                // those from 3 up need interieurs.
                for (int32_t k = 0; k < n; ++k)
                    if ((k == 0 && e.DessinerDebut) || (k == 2 && e.DessinerFin) || interieurs)
                        TesterPoint(i, ptr, k, controle(k), Tp);
            } else if (type == t_type_courbe::bezier || type == t_type_courbe::spolaire) {
                // Handles exist only for a bezier that is not a polyline. The ends use ids 0 and
                // 2, with handles 3 and 4.
                const bool poignees = type == t_type_courbe::bezier && !c.GetIsPolyline();
                const int32_t n = c.GetNbPointsControle();
                for (int32_t k = 0; k < n; ++k) {
                    if (k == 0) {
                        if (e.DessinerDebut) {
                            TesterPoint(i, ptr, 0, controle(0), Tp);
                            if (poignees)
                                TesterPoint(i, ptr, 3, controle(3), Tp);
                        }
                    } else if (k == n - 1) {
                        if (e.DessinerFin) {
                            TesterPoint(i, ptr, 2, controle(2), Tp);
                            if (poignees)
                                TesterPoint(i, ptr, 4, controle(4), Tp);
                        }
                    } else if (interieurs) {
                        TesterPoint(i, ptr, 10 * k, controle(10 * k), Tp);
                        if (poignees) {
                            // Interior point k has id 10k, and its handles are returned as 10k + 6
                            // and 10k + 7 although they are read from control ids 10k + 1 and 10k
                            // + 2. For k = 2 the ids returned are 20, 26 and 27, read from 20, 21
                            // and 22.
                            TesterPoint(i, ptr, 10 * k + 6, controle(10 * k + 1), Tp);
                            TesterPoint(i, ptr, 10 * k + 7, controle(10 * k + 2), Tp);
                        }
                    }
                }
            }
        }

        if (e.Courbe != nullptr && p_TestCourbeEntiere && e.Dessiner && e.DessinerCourbe) {
            t_vect2 precedent{};
            for (int32_t k = 0; k <= kCurveHitSegments; ++k) {
                const float t = float(k) / float(kCurveHitSegments);
                // In the CourbeAdim form t itself is the abscissa and Creux_a gives the ordinate;
                // otherwise Point_a gives both, and its third coordinate is dropped.
                t_vect2 p{t, 0.0f};
                if (e.CourbeAdim) {
                    p[1] = e.Courbe->Creux_a(t);
                } else {
                    const t_vect3 q = e.Courbe->Point_a(t);
                    p = {q[0], q[1]};
                }
                const t_vect2 pc = pixel(p);
                if (k > 0 && segmentsPermis())
                    TesterSegment(i, ptr, precedent, pc);
                // Updated even when the segment was not tested, so the next segment always starts
                // at the previous sample.
                precedent = pc;
            }
        }

        if (e.ListePoints != nullptr) {
            const std::vector<t_vect2>& points = e.ListePoints->Elements();
            const auto n = static_cast<int32_t>(points.size());
            // The mask applies only if it has one entry per point; with another count it is
            // ignored and every point can be picked.
            const bool masque = e.ListePointsADessiner != nullptr && e.ListePointsADessiner->GetCount() == n;
            if (e.DessinerPointControle)
                for (int32_t k = 0; k < n; ++k) {
                    if (e.EditerSeulementLimites && k != 0 && k != n - 1)
                        continue;
                    if (masque && !e.ListePointsADessiner->GET_valeur(k))
                        continue;
                    TesterPoint(i, ptr, k, pixel(points[size_t(k)]), Tp);
                }
            if (p_TestCourbeEntiere && e.Dessiner && e.RelierPoints)
                for (int32_t k = 1; k < n; ++k)
                    if (segmentsPermis())
                        TesterSegment(i, ptr, pixel(points[size_t(k - 1)]), pixel(points[size_t(k)]));
        }

        // The centre is tested like a point but reported with id -1, so it counts as a
        // whole-element hit and yields to a control point of the same element in thin_hits.
        if (e.DessinerCentre)
            TesterPoint(i, ptr, -1, pixel(e.Centre), Tp);
    }

    // Single-best mode always returns one entry; when nothing was hit, its idElement is -1.
    if (p_selectionUnique)
        p_selection.ajouter(meilleur);
    else
        thin_hits(p_selection);
}

// With an element already selected, all hits are collected so that it keeps the pick even under
// others: with hits on 2 and 5, selecting 5 returns 5, but selecting 7 falls back to 2, the first
// in list order. With a negative p_IdElemSelected the single best hit is returned.
t_selectionGraphicEditor GraphicEditorModel::PointEn(int32_t p_X, int32_t p_Y, int32_t p_seuil,
                                                     bool p_TestCourbeEntiere,
                                                     bool p_pointEstPrioritaireSurSegment,
                                                     int32_t p_IdElemSelected) {
    t_liste_selectionGraphicEditor selection;
    SelectionEn(p_X, p_Y, p_seuil, p_TestCourbeEntiere, p_pointEstPrioritaireSurSegment, selection,
                p_IdElemSelected < 0);
    if (selection.GetCount() == 0)
        return {};
    if (p_IdElemSelected >= 0)
        for (int32_t k = 0; k < selection.GetCount(); ++k) {
            const t_selectionGraphicEditor hit = selection.get_element(k);
            if (hit.idElement == p_IdElemSelected)
                return hit;
        }
    return selection.get_element(0);
}

} // namespace tv
