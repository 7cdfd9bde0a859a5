// The Bezier panel built from its typed points: the outline, the traces and point marks, the cuts,
// the outline taken from a closed cut or the rectangle round every path, and the references
// turned into outline control-point ids.
#include "flat_panels/image_base_canvas.h"

#include "curves/bezier_builders.h"
#include "curves/clipping2d.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"

#include <cmath>
#include <memory>

namespace tv {

namespace {

t_vect2 xy(const t_pointQuorsel& p) {
    return {p.X, p.Y};
}

// An arc point can stand where a corner would, because in a run of consecutive arc points every
// second one ends one arc and starts the next.
bool is_corner_or_arc(int32_t p_tipe) {
    return p_tipe == kTipeOutline || p_tipe == kTipeOutlineArc;
}

bool is_corner_or_straight(int32_t p_tipe) {
    return p_tipe == kTipeOutline || p_tipe == kTipeOutlineStraight;
}

// The arcs from p_a through p_milieu to p_fin.
void arcs_through(const t_pointQuorsel& p_a, const t_pointQuorsel& p_milieu, const t_pointQuorsel& p_fin,
                  t_bezier& p_path) {
    // The builder takes the two ends first and the point passed through last, unlike the order
    // used here.
    BezierArcsThroughPoint(xy(p_a), xy(p_fin), xy(p_milieu), p_path);
}

void take_attributes(const t_pointQuorsel& p, t_bezier& p_path) {
    p_path.SetBezierLayerIdent(p.LayerIdent);
    p_path.SetCouleur(p.Couleur);
    p_path.SetWidth(p.Width);
}

// Frame a (not greater minima, not smaller maxima) holds frame b.
bool frame_holds(const t_cadre& a, const t_cadre& b) {
    // Equal frames hold each other, so in outline_from_cuts a later cut replaces a chosen one that
    // has the same frame.
    return a.minX <= b.minX && a.minY <= b.minY && a.MaxX >= b.MaxX && a.MaxY >= b.MaxY;
}

} // namespace

// Rebuilds the paths from the point list, replacing all three holders first, so a panel without
// points still ends up with empty ones rather than null. The order matters: the outline fallbacks
// need the finished cuts and traces, and the references need the finished outline.
void t_ImageBase_canvas::LireFromTypePoint(bool p_supDoublons, bool p_fusionneElementsConsecutifs) {
    f_contour = std::make_unique<t_bezier>();
    f_decoupes_internes = std::make_unique<t_liste_bezier>();
    f_traces_internes = std::make_unique<t_liste_bezier>();
    const int32_t n = GetCount();
    if (n == 0)
        return;
    // A lone point gives a zero-length segment as the outline. The early return skips
    // convert_references, so the references keep their point numbers.
    if (n == 1) {
        BezierAddSegment(get_pointXY(0), get_pointXY(0), *f_contour, 0.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    build_outline();
    close_outline();
    build_paths(kTipeTrace, kTipeTraceArc, *f_traces_internes);
    add_point_marks();
    build_paths(kTipeCut, kTipeCutArc, *f_decoupes_internes);
    // Done before outline_from_cuts, so a cut that becomes the outline has already gone through
    // the merging. An outline built from its own points does not go through it.
    if (p_fusionneElementsConsecutifs) {
        f_traces_internes->FusionnerElementsJointifsConsecutifs();
        f_decoupes_internes->FusionnerElementsJointifsConsecutifs();
    }
    // Both calls do nothing once an outline exists, so the rectangle is used only when no closed
    // cut was found.
    outline_from_cuts();
    outline_round_paths();
    if (p_supDoublons) {
        f_contour->SupprimerDoublons();
        f_traces_internes->SupprimerDoublons();
        f_decoupes_internes->SupprimerDoublons();
    }
    // The ids refer to nodes of the outline as it stands now, so steps that can change its nodes,
    // such as removing duplicates, have to come before.
    convert_references();
    InitDessin();
    Clear();
    invalider();
    Translation(0.0f, 0.0f);
}

void t_ImageBase_canvas::build_outline() {
    const int32_t n = GetCount();
    const int32_t d = DerPtContour();
    const auto P = [this](int32_t i) -> const t_pointQuorsel& { return point(i); };
    int32_t r = 0;
    // Each branch advances r, so the walk ends. After a stretch r rests on its last point, which
    // can also start the next one.
    while (r <= n - 2) {
        if (P(r).Tipe == kTipeOutline && P(r + 1).Tipe == kTipeOutlineArc && r + 2 < d) {
            int32_t f = r;
            // Neighbouring arcs share an end point. With corner, arc, arc, arc, corner at 0 to 4,
            // the arcs are 0-1-2 and 2-3-4, and r becomes 4.
            do {
                arcs_through(P(f), P(f + 1), P(f + 2), *f_contour);
                f += 2;
            } while (f + 2 <= n - 1 && P(f).Tipe == kTipeOutlineArc && P(f + 1).Tipe == kTipeOutlineArc &&
                     is_corner_or_arc(P(f + 2).Tipe));
            r = f;
        } else if (is_corner_or_straight(P(r).Tipe) && is_corner_or_straight(P(r + 1).Tipe)) {
            do {
                BezierAddSegment(xy(P(r)), xy(P(r + 1)), *f_contour, 0.0f, 0.0f, 0.0f, 0.0f);
                ++r;
            } while (r + 1 <= n - 1 && is_corner_or_straight(P(r + 1).Tipe) && P(r).Mode != kModeElementEnd);
        } else if (P(r).Tipe == kTipeOutlineArc && P(r + 1).Tipe == kTipeOutline) {
            // Takes the arc point left over by the first branch: for corner, arc, arc, corner at 0
            // to 3, the arc 0-1-2 is followed by a smooth piece ending at 3.
            BezierAppendSmooth(xy(P(r + 1)), *f_contour);
            ++r;
        } else {
            ++r;
        }
    }
}

void t_ImageBase_canvas::close_outline() {
    if (f_contour->GetCount() == 0)
        return;
    const t_polygone_2d& poly = f_contour->GetPolygone();
    const t_cadre frame = poly.cadre(true);
    // The accepted gap grows with the panel: a frame 3 wide and 4 high has a diagonal of 5, so the
    // gap may be 5 times kOutlineClosingFraction.
    const float tolerance =
        std::sqrt(frame.largeur * frame.largeur + frame.hauteur * frame.hauteur) * kOutlineClosingFraction;
    if (vect2_distance(poly.get_element(poly.GetCount() - 1), poly.get_element(0)) <= tolerance)
        return;
    // Looks back past points of other kinds for the last corner or arc point. If the search
    // reaches point 0, no closing piece is added.
    int32_t r = GetCount() - 1;
    while (r > 0 && !is_corner_or_arc(point(r).Tipe))
        --r;
    if (r == 0)
        return;
    // A corner is joined to point 0 by a straight segment. An arc point is instead the middle of a
    // closing arc that runs from the point before it to point 0.
    if (point(r).Tipe == kTipeOutline)
        BezierAddSegment(get_pointXY(r), get_pointXY(0), *f_contour, 0.0f, 0.0f, 0.0f, 0.0f);
    else if (is_corner_or_arc(point(r - 1).Tipe))
        arcs_through(point(r - 1), point(r), point(0), *f_contour);
}

// Every run of start-kind points (straight stretches) and of start-kind points with arc points
// between them becomes part of a path; a Mode 5 point ends its path. A run that would need a
// point past the last one ends there.
void t_ImageBase_canvas::build_paths(int32_t p_start, int32_t p_arc, t_liste_bezier& p_list) const {
    const int32_t n = GetCount();
    const auto P = [this](int32_t i) -> const t_pointQuorsel& { return point(i); };
    bool newPath = true;
    t_bezier* path = nullptr;
    // The path is created only when a stretch needs it, so skipped points leave no empty path in
    // the list. The list owns it and the pointer only borrows it.
    const auto current = [&]() -> t_bezier& {
        if (newPath) {
            newPath = false;
            path = p_list.get_element(p_list.ajouter_element(std::make_unique<t_bezier>()));
        }
        return *path;
    };
    int32_t r = 0;
    while (r <= n - 2) {
        if (P(r).Tipe == p_start && P(r + 1).Tipe == p_arc && r + 2 <= n - 1) {
            t_bezier& b = current();
            int32_t f = r;
            // The shared end may be a start point or an arc point, so start, arc, start, arc,
            // start at 0 to 4 gives 0-1-2 and 2-3-4 within this loop, unless point 2 ends its
            // element.
            while (true) {
                // An arc takes its layer, colour and width from its middle point, whereas a
                // straight segment takes them from its first point.
                take_attributes(P(f + 1), b);
                arcs_through(P(f), P(f + 1), P(f + 2), b);
                f += 2;
                if (f + 2 > n - 1 || P(f).Mode == kModeElementEnd)
                    break;
                if (P(f + 1).Tipe != p_arc || (P(f + 2).Tipe != p_start && P(f + 2).Tipe != p_arc))
                    break;
            }
            r = f;
            // One arc point can remain without enough points for a full arc. With start, arc, arc,
            // start at 0 to 3, the arc 0-1-2 is followed by a smooth piece to 3.
            if (P(r).Mode != kModeElementEnd && P(r).Tipe == p_arc && r + 1 <= n - 1) {
                take_attributes(P(r + 1), b);
                ++r;
                BezierAppendSmooth(xy(P(r)), b);
            }
        } else if (P(r).Tipe == p_start && P(r).Mode != kModeElementEnd && P(r + 1).Tipe == p_start) {
            // A straight stretch and the arc after it share a path: start, start, arc, start at 0
            // to 3 gives the segment 0-1 and the arc 1-2-3 together, because newPath is still
            // false.
            t_bezier& b = current();
            while (true) {
                take_attributes(P(r), b);
                BezierAddSegment(xy(P(r)), xy(P(r + 1)), b, P(r).DensiteAv, P(r).DensiteAp,
                                 P(r + 1).DensiteAv, P(r + 1).DensiteAp);
                ++r;
                if (r + 1 > n - 1 || P(r).Mode == kModeElementEnd || P(r + 1).Tipe != p_start)
                    break;
            }
        } else {
            // A point that opens no stretch ends the current path. This includes an end-of-element
            // point followed by another start point.
            ++r;
            newPath = true;
        }
    }
}

void t_ImageBase_canvas::add_point_marks() {
    for (int32_t i = 0; i < GetCount(); ++i) {
        const t_pointQuorsel& p = point(i);
        if (p.Tipe != kTipeMark)
            continue;
        // Each mark becomes a trace of its own, a zero-length segment with the mark's densities at
        // both ends. Being a trace, it also counts in outline_round_paths.
        auto path = std::make_unique<t_bezier>();
        path->SetBezierLayerIdent(p.LayerIdent);
        path->SetCouleur(p.Couleur);
        BezierAddSegment(xy(p), xy(p), *path, p.DensiteAv, p.DensiteAp, p.DensiteAv, p.DensiteAp);
        f_traces_internes->ajouter_element(std::move(path));
    }
}

// Without outline points the outline is the closed cut whose frame holds the others' before it.
void t_ImageBase_canvas::outline_from_cuts() {
    if (f_contour->GetCount() > 0)
        return;
    int32_t chosen = -1;
    t_cadre chosenFrame;
    for (int32_t i = 0; i < f_decoupes_internes->GetCount(); ++i) {
        const t_polygone_2d& poly = f_decoupes_internes->get_element(i)->GetPolygone();
        if (!poly.IsFerme(kClosedCutGap))
            continue;
        const t_cadre frame = poly.cadre(true);
        // The first closed cut is taken as it comes, and a later one replaces it only if its frame
        // contains the chosen frame. Of two cuts side by side, the first stays.
        if (chosen < 0 || frame_holds(frame, chosenFrame)) {
            chosen = i;
            chosenFrame = frame;
        }
    }
    if (chosen < 0)
        return;
    // The cut is transferred while its index is still valid, then removed so that it is not both
    // outline and cut.
    f_contour->transferer(*f_decoupes_internes->get_element(chosen), false, false);
    f_decoupes_internes->supprimer_element(chosen);
}

// Still without outline: the rectangle round every cut and trace.
void t_ImageBase_canvas::outline_round_paths() {
    if (f_contour->GetCount() > 0)
        return;
    bool any = false;
    t_cadre frame;
    for (const t_liste_bezier* list : {f_decoupes_internes.get(), f_traces_internes.get()}) {
        for (int32_t i = 0; i < list->GetCount(); ++i) {
            const t_cadre c = list->get_element(i)->GetPolygone().cadre(true);
            // The first frame is copied rather than united, so the initial value of the frame
            // never enters the result.
            if (any) {
                CadreUnion(frame, c);
            } else {
                frame = c;
                any = true;
            }
        }
    }
    if (!any)
        return;
    // The first corner is repeated at the end, so the four segments close the rectangle.
    const t_vect2 corners[] = {{frame.minX, frame.minY},
                               {frame.minX, frame.MaxY},
                               {frame.MaxX, frame.MaxY},
                               {frame.MaxX, frame.minY},
                               {frame.minX, frame.minY}};
    for (int32_t i = 0; i < 4; ++i)
        BezierAddSegment(corners[i], corners[i + 1], *f_contour, 0.0f, 0.0f, 0.0f, 0.0f);
}

// The marking positions from their points, then every reference (seam corners, grain, marking)
// as the id of the outline node nearest its point. A reference naming no point becomes -1 (its
// marking is skipped); other negative references stay.
void t_ImageBase_canvas::convert_references() {
    const int32_t n = GetCount();
    for (int32_t* ref :
         {&f_indicePosMarquage, &f_indiceDirMarquage, &f_indicePosMarquage2, &f_indiceDirMarquage2})
        if (*ref >= n)
            *ref = -1;
    const auto read_marking = [this](int32_t p_pos, int32_t p_dir, bool& pv_ok, t_vect2& pv_pos,
                                     t_vect2& pv_dir, t_vect2& pv_fin) {
        if (p_pos < 0 || p_dir < 0)
            return;
        pv_ok = true;
        pv_pos = get_pointXY(p_pos);
        pv_fin = get_pointXY(p_dir);
        pv_dir = point2d_difference(pv_fin, pv_pos);
    };
    // The positions are read while the indices are still point numbers; the last loop overwrites
    // them with outline ids.
    read_marking(f_indicePosMarquage, f_indiceDirMarquage, f_posdirMarquageOk, f_posMarquage, f_dirMarquage,
                 f_posFinMarquage);
    read_marking(f_indicePosMarquage2, f_indiceDirMarquage2, f_posdirMarquage2Ok, f_posMarquage2,
                 f_dirMarquage2, f_posFinMarquage2);

    const auto to_id = [this, n](int32_t p_ref) {
        if (p_ref < 0 || p_ref >= n)
            return -1;
        return f_contour->indicePointLePlusProche(get_pointXY(p_ref));
    };
    t_indice_points_coutures c = f_points_coutures;
    for (int32_t* ref :
         {&c.point1_bas, &c.point2_bas, &c.point1_haut, &c.point2_haut, &c.pointmid_bas, &c.pointmid_haut})
        *ref = to_id(*ref);
    Setpoints_coutures(c);
    // Negative values are passed over here, so -3 stays -3, whereas a seam reference of -3 has
    // become -1 through to_id.
    for (int32_t* ref : {&f_idDroitFil1, &f_idDroitFil2, &f_idDroitFil3, &f_idDroitFil4, &f_indicePosMarquage,
                         &f_indiceDirMarquage, &f_indicePosMarquage2, &f_indiceDirMarquage2})
        if (*ref >= 0)
            *ref = to_id(*ref);
}

} // namespace tv
