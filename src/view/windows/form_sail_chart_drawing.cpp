// The sail chart window's drawing (the chart control's elements, the label places) and its
// pointer handling (selection, dragging, control-point editing, the readout, zoom and pan).
#include "view/windows/form_sail_chart.h"

#include "curves/crossings2d.h"
#include "foundation/units.h"
#include "foundation/vect_value.h"
#include "settings/tarvano_software.h"

#include <QApplication>
#include <QTabBar>

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <set>

namespace tv {

namespace {

// Label placement works on integer paths: chart units times this.
constexpr double kLabelClipperScale = 1000.0;
// This is in scaled integer units, so it equals about 0.0014 degree or knot. It is far below
// anything visible and just removes the near-duplicate and almost collinear vertices that rounding
// can leave before clipping.
constexpr double kLabelCleanDistance = 1.415;
// Pixels within which the pointer hits a point or a line; a release nearer than this to its
// press, both ways, is a click.
constexpr int32_t kSailChartHitPixels = 3;

// Red goes in the low byte and blue in the third, the reverse of the usual web order: R 255, G
// 128, B 0 gives 0x0080FF.
TColor sail_chart_tcolor(const t_coulRGB& p_colour) {
    return static_cast<TColor>(p_colour.R) | (static_cast<TColor>(p_colour.G) << 8) |
           (static_cast<TColor>(p_colour.B) << 16);
}

// A near-white zone would vanish on the white page: it is filled light grey.
TColor sail_chart_fill_colour(const t_coulRGB& p_colour) {
    // The three channels must all exceed 250: (251, 251, 251) becomes grey, while (250, 255, 255)
    // keeps its own colour.
    if (p_colour.R > 250 && p_colour.G > 250 && p_colour.B > 250)
        return sail_chart_tcolor({220, 220, 220});
    return sail_chart_tcolor(p_colour);
}

// Going through QString upper-cases accented letters too, which a byte-by-byte conversion of the
// UTF-8 text would miss. Group names are compared in this form.
std::string sail_chart_upper(const std::string& p_text) {
    return QString::fromStdString(p_text).toUpper().toStdString();
}

// Rounds to the nearest integer instead of truncating, so 12.3456 becomes 12346 and shared borders
// of neighbouring zones land on the same integers.
ClipperLib::Path label_path_of(const t_liste_vect2& p_points, bool p_close) {
    ClipperLib::Path path;
    for (const t_vect2& p : p_points.Elements())
        path.emplace_back(static_cast<ClipperLib::cInt>(std::llround(double(p[0]) * kLabelClipperScale)),
                          static_cast<ClipperLib::cInt>(std::llround(double(p[1]) * kLabelClipperScale)));
    // The first point is repeated only when the path does not already end on it; an empty or
    // one-point path is left as it is.
    if (p_close && path.size() > 1 && !(path.front() == path.back()))
        path.push_back(path.front());
    return path;
}

// The midpoint of the two crossings of the line through p_point along p_dir with the piece: the
// crossings nearest p_point when it lies inside, else the extreme ones. False without exactly two.
bool label_line_midpoint(const t_polygone_2d& p_piece, t_vect2 p_point, t_vect2 p_dir, t_vect2& pv_mid) {
    t_res_idpoly crossings;
    if (p_piece.est_interieur(p_point))
        IntersectLineWithPolylineNearPoint(p_piece, p_point, p_dir, crossings);
    else
        IntersectLineWithPolyline(p_piece, p_point, p_dir, crossings);
    if (!crossings.inter_Ok)
        return false;
    // Crossings at TWA 40 and 70 on a horizontal line give a midpoint at TWA 55. pv_mid is written
    // on success only, so callers must test the result first.
    pv_mid = {(crossings.point[0][0] + crossings.point[1][0]) * 0.5f,
              (crossings.point[0][1] + crossings.point[1][1]) * 0.5f};
    return true;
}

} // namespace

bool TFormSailChart::IsZoneShown(const t_ZoneSailChart& p_zone) const {
    // Visibility is tested before the groups, so a zone switched off stays hidden even when its
    // group is in the filter.
    if (!p_zone.f_visible)
        return false;
    // An empty filter means no filtering, not "show nothing". Dessiner relies on this when it
    // drops the last stale name from the filter.
    if (f_listeZoneGroupFilter.empty())
        return true;
    const std::string group = sail_chart_upper(p_zone.f_groupZone);
    return std::any_of(f_listeZoneGroupFilter.begin(), f_listeZoneGroupFilter.end(),
                       [&](const std::string& p_name) { return sail_chart_upper(p_name) == group; });
}

// A curve's label sits on one of its own vertices. A zone's label goes into the largest part of
// the zone that no other shown zone covers, and is centred there first along TWA, then along TWS.
// Where a step yields no usable result, a centroid is the fallback, so a position is always
// returned.
t_vect2 TFormSailChart::ComputeZoneLabelPosition(int32_t p_typeZone, const t_polygone_2d& p_outline,
                                                 const std::vector<const t_polygone_2d*>& p_obstacles) {
    const t_vect2 centroid = p_outline.GetBaryCentre();
    if (p_typeZone == 1) {
        // Using a vertex keeps the label on the line itself, since the mean position of a bent
        // curve can lie well away from it. A negative index means no vertex was found.
        const int32_t nearest = p_outline.trouveIndicePointPlusProche(p_outline.GetBaryPoints());
        return nearest >= 0 ? p_outline.get_element(nearest) : centroid;
    }
    // Membership is tested by address. An equal polygon stored elsewhere counts as absent and gets
    // its plain centroid, so callers must pass the very object that is in the list.
    if (std::find(p_obstacles.begin(), p_obstacles.end(), &p_outline) == p_obstacles.end())
        return centroid;

    ClipperLib::Path subject = label_path_of(p_outline, false);
    ClipperLib::CleanPolygon(subject, kLabelCleanDistance);
    ClipperLib::Paths others;
    // The zone itself is skipped; subtracting it from itself would leave nothing to label.
    for (const t_polygone_2d* obstacle : p_obstacles)
        if (obstacle != &p_outline) {
            ClipperLib::Path path = label_path_of(*obstacle, true);
            ClipperLib::CleanPolygon(path, kLabelCleanDistance);
            others.push_back(std::move(path));
        }
    ClipperLib::Clipper clipper;
    clipper.AddPath(subject, ClipperLib::ptSubject, true);
    clipper.AddPaths(others, ClipperLib::ptClip, true);
    ClipperLib::Paths pieces;
    // The positive fill rule counts regions wound counter-clockwise, which is why Dessiner turns
    // its outline copies that way first; a clockwise outline would count as empty. Where obstacles
    // overlap, the winding number is 2, still positive, so they act as one merged obstacle.
    clipper.Execute(ClipperLib::ctDifference, pieces, ClipperLib::pftPositive, ClipperLib::pftPositive);

    const ClipperLib::Path* largest = nullptr;
    // Starting from zero also excludes holes, because Clipper gives them a negative area.
    double largestArea = 0.0;
    for (const ClipperLib::Path& piece : pieces) {
        const double area = ClipperLib::Area(piece);
        if (area > largestArea) {
            largestArea = area;
            largest = &piece;
        }
    }
    // The zone is entirely covered by others, or its outline has no area.
    if (largest == nullptr)
        return centroid;

    t_polygone_2d piece;
    for (const ClipperLib::IntPoint& p : *largest)
        piece.Ajouter({static_cast<float>(double(p.X) / kLabelClipperScale),
                       static_cast<float>(double(p.Y) / kLabelClipperScale)});
    // Clipper returns closed paths without repeating the first vertex, so the ring is closed here
    // unless its ends already coincide.
    const t_vect2 first = piece.premier();
    const t_vect2 last = piece.dernier();
    if (std::hypot(double(last[0]) - double(first[0]), double(last[1]) - double(first[1])) >= 1e-8)
        piece.fermer();
    const t_vect2 pieceCentroid = piece.GetBaryCentre();
    t_vect2 across;
    t_vect2 label;
    // The second line starts from the first line's midpoint, not from the centroid. Take the
    // corners (0,0), (40,0), (10,10), (0,10) and centroid (14, 4): the horizontal line crosses at
    // TWA 0 and 28, giving (14, 4), and the vertical line through it crosses at TWS 0 and 8.67,
    // giving the label (14, 4.33).
    if (!label_line_midpoint(piece, pieceCentroid, {1.0f, 0.0f}, across) ||
        !label_line_midpoint(piece, across, {0.0f, 1.0f}, label))
        return pieceCentroid;
    return label;
}

// Rebuilds in a fixed order: empty the old elements, prune the group filter, copy the outlines,
// add the items layer by layer, then add the readout. The filter has to be pruned before
// IsZoneShown is asked, and the outline copies must be complete before a label is placed, since
// each label depends on the other shown zones.
void TFormSailChart::Dessiner() {
    TGraphicEditor32& chart = *f_graphicEditor;
    t_liste_GraphicElement& elements = chart.GetListeElements();
    elements.vider();
    // It may point into the list just emptied, so it must not outlive it.
    f_selection.ptrGraphicElement = nullptr;
    f_listePolydessin.vider();

    std::set<std::string> groups;
    for (int32_t i = 0; i < f_SailChart->GetCount(); ++i)
        if (const t_ZoneSailChart* zone = f_SailChart->get_element(i))
            groups.insert(sail_chart_upper(zone->f_groupZone));
    // Names whose group no longer occurs in the chart are removed; otherwise a filter holding
    // nothing but vanished groups would hide the whole chart with no menu entry left to explain
    // it.
    std::erase_if(f_listeZoneGroupFilter,
                  [&](const std::string& p_name) { return groups.count(sail_chart_upper(p_name)) == 0; });

    // The first entry of the selection is the primary one. It and the current tab are stored in
    // the chart so that they travel with it.
    const int32_t primary = f_listeZoneSelected.GetCount() > 0 ? f_listeZoneSelected.get_valeur(0) : -1;
    f_SailChart->f_selectedZone = primary;
    f_SailChart->f_defaultCoordinatesMode = f_tabGraphMode->currentIndex();

    const int32_t count = f_SailChart->GetCount();
    // Indexed like the chart's zones. A null zone still gets an empty copy, which keeps the
    // indices aligned.
    std::vector<const t_polygone_2d*> outlines(static_cast<size_t>(count), nullptr);
    std::vector<const t_polygone_2d*> obstacles;
    for (int32_t i = 0; i < count; ++i) {
        // Allocated separately because raw pointers to the copy are kept in outlines, in obstacles
        // and in the drawn elements; moving the unique_ptr into f_listePolydessin leaves that
        // address unchanged.
        auto copy = std::make_unique<t_polygone_2d>();
        t_ZoneSailChart* zone = f_SailChart->get_element(i);
        if (zone != nullptr)
            copy->transfererFrom(zone->GetPolyContourOrtho());
        // Only the copy is reversed, never the zone's own contour.
        if (!copy->SensRotationIsTrigo())
            copy->inverser();
        outlines[size_t(i)] = copy.get();
        // Curves and hidden zones do not push labels aside.
        if (zone != nullptr && zone->f_typeZone != 1 && IsZoneShown(*zone))
            obstacles.push_back(copy.get());
        f_listePolydessin.Ajouter(std::move(copy));
    }

    const bool nothingSelected = f_listeZoneSelected.GetCount() == 0;
    // Later passes paint over earlier ones: unselected zones, unselected curves, selected zones,
    // selected curves. A selected item is thus never buried under an unselected one.
    for (int pass = 0; pass < 4; ++pass) {
        const bool selectedPass = pass >= 2;
        const bool curvePass = pass % 2 == 1;
        for (int32_t i = 0; i < count; ++i) {
            const t_ZoneSailChart* zone = f_SailChart->get_element(i);
            if (zone == nullptr || !IsZoneShown(*zone) || IsSelected(i) != selectedPass ||
                (zone->f_typeZone == 1) != curvePass)
                continue;
            const bool curve = zone->f_typeZone == 1;
            const bool isPrimary = i == primary;
            const TColor fill = sail_chart_fill_colour(zone->f_couleurZone);

            t_GraphicElement outline = GraphicElementParDefaut;
            // The element borrows this outline, so f_listePolydessin must keep it until the
            // elements are emptied at the next rebuild.
            outline.ListePoints = outlines[size_t(i)];
            outline.DessinerCourbe = true;
            outline.DessinerPointControle = false;
            outline.Editer = !f_locked;
            // Tag1 = 1 marks an item of the chart and Tag2 holds its zone index. The pointer
            // handlers read both from a hit to learn what was touched.
            outline.Tag1 = 1;
            outline.Tag2 = i;
            outline.CouleurCourbe = fill;
            outline.TailleCourbe = 1.0f;
            outline.TaillePoint = 2.0f;
            outline.PenStyleCourbe = zone->f_styleCourbe == 1 ? psDash : psSolid;
            outline.Remplir = !curve;
            outline.CouleurRemplissage = fill;
            // With zones 3 and 5 selected in that order, zone 3 gets 200 while zone 5 gets 80, the
            // same as the unselected ones. With no selection they all get 100.
            outline.TransparenceRemplissage = nothingSelected ? 100 : (isPrimary ? 200 : 80);
            outline.DessinerTitre = true;
            outline.Titre = zone->f_nomZone;
            outline.CouleurTitre = sail_chart_tcolor(zone->f_couleurTexteZone);
            outline.TailleTitre = 9.0f;
            outline.TitreCouleurCourbe = false;
            outline.PosTitre = ComputeZoneLabelPosition(zone->f_typeZone, *outlines[size_t(i)], obstacles);
            outline.DecTitreHoriz = static_cast<int32_t>(std::lround(zone->f_OffsetText[0]));
            outline.DecTitreVerti = static_cast<int32_t>(std::lround(zone->f_OffsetText[1]));
            outline.CentrageTitreHoriz = curve ? CTH_Left : CTH_Center;
            outline.CentrageTitreVerti = curve ? CTV_Bottom : CTV_Center;
            // A primary zone is marked by a black border, whereas a primary curve keeps its colour
            // and is drawn thicker, as the line is all there is to see of it.
            if (isPrimary && !curve) {
                outline.CouleurCourbe = 0x000000;
            } else if (isPrimary) {
                outline.TailleCourbe = 2.0f;
                outline.TaillePoint = 4.0f;
            }
            elements.ajouter(outline);

            // The control points form an element of their own, because the drawn outline has
            // different vertices from the points being edited. Its tags match the outline's, so
            // hitting either leads to the same zone.
            t_GraphicElement points = GraphicElementParDefaut;
            points.DessinerPointControle = !f_locked;
            points.Editer = !f_locked;
            points.Tag1 = 1;
            points.Tag2 = i;
            points.DessinerCourbe = false;
            points.RelierPoints = false;
            points.TaillePoint = isPrimary ? 3.0f : 2.0f;
            const TColor pointColour = isPrimary ? 0x000000 : fill;
            points.CouleurPoints = pointColour;
            points.CouleurDebut = pointColour;
            points.CouleurFin = pointColour;
            // The element owns this copy, so later edits to the zone reach the screen through a
            // new Dessiner, not through this list.
            elements.ajouter(points, std::make_unique<t_liste_vect2>(zone->f_PtsControleContour));
        }
    }

    // The readout must stay the last element added, because GraphicEditorMouseMove finds it by
    // that position.
    t_GraphicElement readout = GraphicElementParDefaut;
    readout.DessinerCourbe = false;
    readout.DessinerPointControle = false;
    readout.Editer = false;
    readout.DessinerTitre = true;
    readout.CouleurCourbe = 0x000000;
    readout.TitreCouleurCourbe = true;
    readout.PosTitre = f_oldPos;
    readout.CentrageTitreHoriz = CTH_Left;
    readout.CentrageTitreVerti = CTV_Top;
    readout.DecTitreHoriz = 2;
    readout.DecTitreVerti = 12;
    // Left out of the framing, so that the pointer's position cannot change the view.
    readout.UtilisePourCadrage = false;
    elements.ajouter(readout);

    chart.Retracer(true);
    RefreshToolPanel();
}

// ---- control points -------------------------------------------------------------------------

void TFormSailChart::EditControlPoint(int32_t p_zone, int32_t p_point, Qt::KeyboardModifiers p_shift,
                                      t_vect2 p_pos) {
    // Edits are made on local copies of the points and their kinds, kept the same length
    // throughout, then both lists are written back together. In a closed zone the first and last
    // points are one corner stored twice, so a change to either is applied to both.
    if (p_zone < 0 || f_locked)
        return;
    t_ZoneSailChart* zone = f_SailChart->get_element(p_zone);
    if (zone == nullptr)
        return;
    const bool closed = zone->f_typeZone != 1;
    std::vector<t_vect2> points = zone->f_PtsControleContour.Elements();
    const auto n = static_cast<int32_t>(points.size());
    std::vector<int32_t> kinds(points.size());
    for (int32_t k = 0; k < n; ++k)
        kinds[size_t(k)] = zone->KindOf(k);
    const bool isEnd = p_point == 0 || p_point == n - 1;

    // Alt is tested before Ctrl, so holding both toggles the kind and deletes nothing.
    if (p_point >= 0 && p_point < n && (p_shift & Qt::AltModifier)) {
        const int32_t kind = kinds[size_t(p_point)] == 0 ? 1 : 0;
        kinds[size_t(p_point)] = kind;
        if (closed && isEnd) {
            kinds.front() = kind;
            kinds.back() = kind;
        }
    } else if (p_point >= 0 && p_point < n && (p_shift & Qt::ControlModifier)) {
        if (closed && isEnd) {
            // The closed polygon now starts at the former second point, which closes it again.
            if (n >= 3) {
                // Deleting A from A B C D A gives B C D B. With fewer than three points there is
                // no second point to start from, and nothing changes.
                std::vector<t_vect2> turned(points.begin() + 1, points.end() - 1);
                std::vector<int32_t> turnedKinds(kinds.begin() + 1, kinds.end() - 1);
                turned.push_back(turned.front());
                turnedKinds.push_back(turnedKinds.front());
                points = std::move(turned);
                kinds = std::move(turnedKinds);
            }
        } else if (!isEnd) {
            // Reached for inner points only: the two ends of an open curve cannot be deleted.
            points.erase(points.begin() + p_point);
            kinds.erase(kinds.begin() + p_point);
        }
    } else if (p_point >= 0 && p_point < n) {
        // Shift with a valid point also ends up here and moves it; inserting requires that no
        // point was hit.
        points[size_t(p_point)] = p_pos;
        if (closed && isEnd) {
            points.front() = p_pos;
            points.back() = p_pos;
        }
    } else if (p_shift & Qt::ShiftModifier) {
        const int32_t segment = zone->f_PtsControleContour.trouveIndiceDepSegmentPlusProche(p_pos);
        if (segment >= 0) {
            // Segment 2 runs from point 2 to point 3, so the new point becomes number 3. It goes
            // between existing points and leaves both ends alone, so a closed zone stays closed.
            points.insert(points.begin() + segment + 1, p_pos);
            kinds.insert(kinds.begin() + segment + 1, 0);
        }
    }

    {
        // The block ends the edit object's life before the kinds are replaced and the zone is
        // invalidated.
        auto edit = zone->f_PtsControleContour.Edit();
        edit.Points().assign(points.begin(), points.end());
    }
    zone->f_TypePtsControleContour.vider();
    for (const int32_t kind : kinds)
        zone->f_TypePtsControleContour.ajouter(kind);
    // Comes last, so that whatever is recomputed afterwards sees matching points and kinds.
    zone->invalider();
}

// ---- pointer --------------------------------------------------------------------------------

t_vect2 TFormSailChart::PointerToChart(int p_x, int p_y) {
    TGraphicEditor32& chart = *f_graphicEditor;
    const t_vect2 point = chart.CanvasToReel({static_cast<float>(p_x), static_cast<float>(p_y)});
    return chart.GetPolaire() ? chart.ReelToPolaire(point) : point;
}

int32_t TFormSailChart::ZoneAt(t_vect2 p_pos) {
    // Where zones overlap, the lowest index wins, whatever the paint order or the selection.
    for (int32_t i = 0; i < f_SailChart->GetCount(); ++i) {
        t_ZoneSailChart* zone = f_SailChart->get_element(i);
        if (zone != nullptr && zone->f_typeZone != 1 && IsZoneShown(*zone) &&
            zone->GetPolyContourOrtho().est_interieur(p_pos))
            return i;
    }
    return -1;
}

void TFormSailChart::ResetSelectionRecord() {
    // Tag1 = -1 makes the handlers' test for a chart item fail, so a later move or release cannot
    // edit the previous hit.
    f_selection = t_selectionGraphicEditor{};
    f_selection.GraphicElement.Tag1 = -1;
    f_selection.GraphicElement.Tag2 = -1;
}

// A press decides what the whole gesture acts on: the item hit, the zone under the pointer and the
// starting positions are recorded here, then used by the move and release handlers until the next
// press.
void TFormSailChart::GraphicEditorMouseDown(Qt::MouseButtons p_button, Qt::KeyboardModifiers p_shift, int p_x,
                                            int p_y) {
    TGraphicEditor32& chart = *f_graphicEditor;
    f_idZoneOver = -1;
    f_idZoneOverOnMouseDown = -1;
    f_deplaceZone = false;
    f_selection = chart.PointEn(p_x, p_y, kSailChartHitPixels, true, true, -1);
    // The record in the list goes with the next redraw: only the copy is kept.
    f_selection.ptrGraphicElement = nullptr;
    const t_vect2 pos = PointerToChart(p_x, p_y);
    const bool hitItem = f_selection.idElement >= 0 && f_selection.GraphicElement.Tag1 == 1;
    const bool rightButton = (p_button & Qt::RightButton) != 0;
    if (f_zoneSelectionAllowed) {
        int32_t zone = ZoneAt(pos);
        // A direct hit overrides the area test. This is how a curve gets selected, since ZoneAt
        // ignores curves.
        if (hitItem && f_selection.GraphicElement.Tag2 >= 0)
            zone = f_selection.GraphicElement.Tag2;
        f_idZoneOver = zone;
        f_idZoneOverOnMouseDown = zone;
        if (!rightButton) {
            if (!(p_shift & Qt::ShiftModifier)) {
                SelectOnly(zone);
            } else if (zone >= 0 && !IsSelected(zone)) {
                f_listeZoneSelected.ajouter(zone);
                // Tells the release that this press added the zone; without it, a single
                // Shift-click would add the zone and remove it again at once.
                f_ZoneAjouteeASelectionLorsMouseDown = true;
            }
        }
        if (!rightButton && hitItem) {
            // The view stays still while a point or a zone is dragged.
            const t_cadrage& frame = chart.GetCadrage();
            chart.SetminXminY({frame.CadreMinX, frame.CadreMinY});
            chart.SetmaxXmaxY({frame.CadreMaxX, frame.CadreMaxY});
            chart.SetFixedRanges(true);
        }
    }
    // The chart position is the base for dragging zones, the pixel position for panning, and the
    // press position for telling a click from a drag. They are set before Dessiner, which places
    // the readout at f_oldPos.
    f_oldPos = pos;
    f_oldX = p_x;
    f_oldY = p_y;
    f_oldXMouseDown = p_x;
    f_oldYMouseDown = p_y;
    Dessiner();
    chart.setFocus(Qt::MouseFocusReason);
}

void TFormSailChart::GraphicEditorMouseMove(Qt::MouseButtons p_buttons, Qt::KeyboardModifiers /*p_shift*/,
                                            int p_x, int p_y) {
    TGraphicEditor32& chart = *f_graphicEditor;
    const t_vect2 pos = PointerToChart(p_x, p_y);
    if (p_buttons & Qt::RightButton) {
        // The chart follows the pointer.
        chart.DeplacerVue(f_oldX - p_x, f_oldY - p_y);
    } else if (p_buttons & Qt::LeftButton) {
        if (f_selection.idElement >= 0 && f_selection.GraphicElement.Tag1 == 1) {
            // Modifiers are withheld during the drag. With Alt or Ctrl passed on, each small move
            // would toggle or delete again; the release applies them once.
            EditControlPoint(f_selection.GraphicElement.Tag2, f_selection.idPoint, Qt::NoModifier, pos);
            Dessiner();
        } else {
            // The step is measured from the previous move, not from the press, so the steps add
            // up: going from TWA 60 to 62 to 65 shifts the zones by 2, then 3. It is in degrees
            // and knots, also in polar mode.
            const t_vect2 step = point2d_difference(pos, f_oldPos);
            f_oldPos = pos;
            if (f_listeZoneSelected.GetCount() > 0 && f_idZoneOverOnMouseDown >= 0) {
                if (!f_locked)
                    for (int32_t k = 0; k < f_listeZoneSelected.GetCount(); ++k)
                        if (t_ZoneSailChart* zone =
                                f_SailChart->get_element(f_listeZoneSelected.get_valeur(k))) {
                            {
                                auto edit = zone->f_PtsControleContour.Edit();
                                for (t_vect2& p : edit.Points())
                                    p = {p[0] + step[0], p[1] + step[1]};
                            }
                            zone->invalider();
                        }
                // Set even when locked, so that the release is still treated as the end of a drag
                // and leaves the selection alone.
                f_deplaceZone = true;
                Dessiner();
            }
        }
    } else {
        chart.setCursor(Qt::CrossCursor);
        if (f_zoneSelectionAllowed) {
            const t_selectionGraphicEditor hit =
                chart.PointEn(p_x, p_y, kSailChartHitPixels, false, true, -1);
            if (hit.idElement >= 0 && hit.GraphicElement.Tag1 == 1) {
                chart.setCursor(Qt::ArrowCursor);
            } else {
                const int32_t zone = ZoneAt(pos);
                if (zone >= 0)
                    chart.setCursor(Qt::SizeAllCursor);
                // Rebuilding happens only when the pointer enters another zone or leaves one, not
                // on each move.
                if (zone != f_idZoneOver) {
                    f_idZoneOver = zone;
                    Dessiner();
                }
            }
        }
    }
    f_oldX = p_x;
    f_oldY = p_y;
    t_liste_GraphicElement& elements = chart.GetListeElements();
    if (elements.GetCount() > 0) {
        // The readout is changed in place, so a plain move needs a repaint but no rebuild.
        t_GraphicElement* readout = elements.GetElementPtr(elements.GetCount() - 1);
        readout->PosTitre = pos;
        readout->Titre = "TWS: " + format_number(2, true, 2, pos[1], 0, 0, false, false) +
                         " kn\nTWA: " + format_number(2, true, 2, pos[0], 0, 0, false, false) + "°";
        chart.Retracer(true);
    }
}

void TFormSailChart::GraphicEditorMouseUp(Qt::MouseButtons p_button, Qt::KeyboardModifiers p_shift, int p_x,
                                          int p_y) {
    const t_vect2 pos = PointerToChart(p_x, p_y);
    const bool shift = (p_shift & Qt::ShiftModifier) != 0;
    if (p_button & Qt::RightButton) {
        // Panning changes no selection.
    } else if (f_selection.idElement >= 0 && f_selection.GraphicElement.Tag1 == 1) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const int32_t zone = f_selection.GraphicElement.Tag2;
        // Here the modifiers held at the release take effect, after any moves made during the
        // drag.
        EditControlPoint(zone, f_selection.idPoint, p_shift, pos);
        if (zone >= 0)
            SelectOnly(zone);
        Dessiner();
        QApplication::restoreOverrideCursor();
    } else if (!f_deplaceZone) {
        // A click stays within the hit distance of its press both ways.
        const bool click = std::abs(p_x - f_oldXMouseDown) < kSailChartHitPixels &&
                           std::abs(p_y - f_oldYMouseDown) < kSailChartHitPixels;
        if (click) {
            if (f_zoneSelectionAllowed) {
                const int32_t zone = ZoneAt(pos);
                // Clicking empty space clears the selection; with Shift held it is kept, so a
                // missed Shift-click loses nothing.
                if (zone < 0 && !shift && f_SailChart->GetCount() > 0) {
                    f_listeZoneSelected.vider();
                } else if (zone >= 0 && !shift) {
                    SelectOnly(zone);
                } else if (zone >= 0) {
                    // Shift-click toggles. The first one adds the zone at the press and the flag
                    // protects it here; on the second the zone was already selected, the flag is
                    // false and it is removed.
                    if (!IsSelected(zone))
                        f_listeZoneSelected.ajouter(zone);
                    else if (!f_ZoneAjouteeASelectionLorsMouseDown)
                        f_listeZoneSelected.SupprimerValeur(zone);
                }
            }
        } else if (!shift && f_zoneSelectionAllowed) {
            // The pointer was dragged without moving a zone, for instance from an empty spot.
            f_listeZoneSelected.vider();
        }
        ResetSelectionRecord();
    }
    // Both flags belong to one gesture and are cleared after their last use, or they would distort
    // the next release.
    f_ZoneAjouteeASelectionLorsMouseDown = false;
    f_deplaceZone = false;
    Dessiner();
    f_oldX = p_x;
    f_oldY = p_y;
}

// Returns false when the wheel was not used, either because the pointer is outside the control or
// because the delta is zero.
bool TFormSailChart::GraphicEditorMouseWheel(Qt::KeyboardModifiers /*p_shift*/, int p_wheelDelta,
                                             QPoint p_mousePos) {
    TGraphicEditor32& chart = *f_graphicEditor;
    if (!chart.rect().contains(p_mousePos) || p_wheelDelta == 0)
        return false;
    // A positive delta zooms in unless the user's setting swaps the directions.
    bool zoomIn = p_wheelDelta > 0;
    if (tarvano_software().GetSettings().f_config.Misc.InvertMouseWheelZoom)
        zoomIn = !zoomIn;
    if (zoomIn)
        chart.ZoomIn(p_mousePos.x(), p_mousePos.y(), true, 0.001f);
    else
        chart.ZoomOut(p_mousePos.x(), p_mousePos.y(), true, 0.001f);
    return true;
}

} // namespace tv
