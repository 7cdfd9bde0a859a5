/*
 * Folds a hem out of one stretch of a shape's outline: the vertices between the stretch's two ends
 * are offset by the hem size, and a displaced copy of each end is inserted beside it, so the
 * outline then runs start, moved start, moved vertices, moved end, end. PoserOurlet computes on a
 * copy of the outline and writes to the shape only once crossed ends and loops are resolved, so a
 * hem that cannot be made leaves the points as they were. Insertions shift indices, so the stored
 * point indices are saved first, shifted along with each insertion and put back last, in one fixed
 * order.
 */
#include "flat_panels/image_base.h"

#include "foundation/list_ops.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "platform/contracts.h"
#include "platform/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tv {

namespace {

// Corner snapping of the stretch's ends: turns above pi/12 within a quarter of the outline's
// larger size, 4 points scanned away from the stretch and 2 into it.
constexpr float kHemCornerTurn = 0.2617994f;
constexpr float kHemCornerReachParts = 4.0f;
constexpr int32_t kHemCornerAway = 4;
constexpr int32_t kHemCornerInto = 2;
// The neighbouring corners beyond the stretch: turns above pi/6, anywhere on the outline.
constexpr float kNeighbourCornerTurn = 0.5235988f;
constexpr float kNoDistanceLimit = 1e10f;
// A stretch much shorter than its neighbouring side, and about as straight as it, continues it.
constexpr float kAlignedChordRatio = 0.2f;
// A stretch shorter than the hem size over this is no stretch.
constexpr float kDegenerateHemParts = 100.0f;
constexpr float kFoldNoExtension = -10.0f;

// Start vertex of the stretch's last segment when walking back from p_e, and the like: the index
// after (before) k on the closed outline, the closing copy included.
int32_t next_of(const t_polygone_2d& O, int32_t k) {
    return O.IndiceSuivant(k, false, true);
}

int32_t prev_of(const t_polygone_2d& O, int32_t k) {
    return O.IndicePrecedent(k, false, true);
}

// The polyline H with its ends moved onto the lines of the neighbouring sides where the stretch
// continues them.
t_polygone_2d AlignerExtremitesOurlet(const t_polygone_2d& H, t_vect2 Xs, t_vect2 Xe, t_vect2 prevDir,
                                      t_vect2 chord, t_vect2 nextDir, float p_theta) {
    std::vector<t_vect2> h = H.Elements();
    t_liste_indice segments;
    t_liste_vect2 crossings;
    // Xe is added behind the hem's points so that a crossing past the last offset point still
    // counts. With no crossing, or several, there is no single place to cut and this end stays as
    // it is.
    if (std::fabs(vect2_angle(prevDir, chord)) < p_theta) {
        t_polygone_2d line;
        {
            auto edit = line.Edit();
            *edit = h;
            edit->push_back(Xe);
        }
        LineCrossingsWithPolyline(line, Xs, prevDir, segments, crossings);
        if (crossings.GetCount() == 1) {
            const int32_t m = segments.get_valeur(0);
            // Segment m joins points m and m + 1, so points 0 to m lie before the crossing and go.
            // With five points and m = 1, two are dropped and the crossing stands in front of the
            // old point 2.
            h.erase(h.begin(), h.begin() + std::min<int32_t>(m + 1, int32_t(h.size())));
            // Appended and rotated to the front rather than inserted there: GCC's optimiser
            // reports a null dereference in the reallocating insert that cannot happen.
            h.push_back(crossings.get_element(0));
            std::rotate(h.begin(), h.end() - 1, h.end());
        }
    }
    // Works on h as the first cut left it, so one stretch can be trimmed at both ends.
    if (std::fabs(vect2_angle(chord, nextDir)) < p_theta) {
        t_polygone_2d line;
        {
            auto edit = line.Edit();
            edit->push_back(Xs);
            edit->insert(edit->end(), h.begin(), h.end());
        }
        LineCrossingsWithPolyline(line, Xe, nextDir, segments, crossings);
        if (crossings.GetCount() == 1) {
            // Segment m of the line runs from its point m, which is point m - 1 of h.
            const int32_t m = segments.get_valeur(0);
            // With m = 3, h keeps its points 0 to 2 and the crossing follows them. With m = 0 the
            // cut lies between Xs and the first point, and the crossing is all that remains.
            h.erase(h.begin() + std::clamp<int32_t>(m, 0, int32_t(h.size())), h.end());
            h.push_back(crossings.get_element(0));
        }
    }
    t_polygone_2d aligned;
    {
        auto edit = aligned.Edit();
        edit->push_back(Xs);
        edit->insert(edit->end(), h.begin(), h.end());
        edit->push_back(Xe);
    }
    return aligned;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Followed indices
// ---------------------------------------------------------------------------------------------

t_liste_indice t_ImageBase::SauverIndicesASuivre(const t_liste_indice* p_suivi_indices) const {
    // The list has no labels: a value is known by its position alone. With 3 selected points, the
    // 14 fixed fields start at position 3 and the caller's list at position 17.
    t_liste_indice saved;
    for (int32_t v : f_ind_pt_select)
        saved.ajouter(v);
    for (int32_t v :
         {f_points_coutures.point1_bas, f_points_coutures.point2_bas, f_points_coutures.point1_haut,
          f_points_coutures.point2_haut, f_points_coutures.pointmid_bas, f_points_coutures.pointmid_haut,
          f_idDroitFil1, f_idDroitFil2, f_idDroitFil3, f_idDroitFil4, f_indicePosMarquage,
          f_indiceDirMarquage, f_indicePosMarquage2, f_indiceDirMarquage2})
        saved.ajouter(v);
    if (p_suivi_indices != nullptr)
        for (int32_t v : *p_suivi_indices)
            saved.ajouter(v);
    return saved;
}

// Reads the values back by position, so the selection and the caller's list must have the same
// sizes as when saved, and the list must be given both times or neither. The order of fields has
// to match SauverIndicesASuivre exactly; a field added to one must be added to the other at the
// same place.
void t_ImageBase::RestaurerIndicesASuivre(const t_liste_indice& p_sauvegarde,
                                          t_liste_indice* p_suivi_indices) {
    int32_t k = 0;
    const auto next = [&p_sauvegarde, &k] { return p_sauvegarde.get_valeur(k++); };
    for (int32_t& v : f_ind_pt_select.Elements())
        v = next();
    for (int32_t* v :
         {&f_points_coutures.point1_bas, &f_points_coutures.point2_bas, &f_points_coutures.point1_haut,
          &f_points_coutures.point2_haut, &f_points_coutures.pointmid_bas, &f_points_coutures.pointmid_haut,
          &f_idDroitFil1, &f_idDroitFil2, &f_idDroitFil3, &f_idDroitFil4, &f_indicePosMarquage,
          &f_indiceDirMarquage, &f_indicePosMarquage2, &f_indiceDirMarquage2})
        *v = next();
    if (p_suivi_indices != nullptr)
        for (int32_t i = 0; i < p_suivi_indices->GetCount(); ++i)
            p_suivi_indices->SET_valeur(i, next());
}

// The point formerly at p_indice moves up too: after an insertion at 5, a saved 5 becomes 6 and a
// saved 4 stays. Negative values are below any insertion position and so keep their value.
void t_ImageBase::follow_insertion(t_liste_indice& p_sauvegarde, int32_t p_indice) {
    for (int32_t& v : p_sauvegarde.Elements())
        if (v >= p_indice)
            ++v;
}

// ---------------------------------------------------------------------------------------------
// Hems
// ---------------------------------------------------------------------------------------------

void t_ImageBase::PoserOurlet(float p_taille, int32_t p_i1, int32_t p_i2, int32_t p_idMid,
                              t_liste_indice* p_suivi_indices, const std::string& p_ElemIdent,
                              bool p_avecTrace, float p_seuilAnglePourCalculExtremiteRecou) {
    const float theta = p_seuilAnglePourCalculExtremiteRecou;
    t_liste_indice saved = SauverIndicesASuivre(p_suivi_indices);
    const std::unique_ptr<t_polygone_2d> outline = GetPolyContourType1Mode1(nullptr);
    const t_polygone_2d& O = *outline;
    const int32_t c = O.GetCount();
    // The count includes the closing copy of the first point, so 4 is a triangle, the smallest
    // outline accepted.
    if (c < 4)
        return;
    TV_EXPECTS(p_i1 >= 0 && p_i1 < c && p_i2 >= 0 && p_i2 < c && p_idMid >= 0 && p_idMid < c);
    // W collects the new positions while O and X keep the original ones. The later tests depend on
    // having both, as they compare the direction between two offsets with the direction between
    // their original vertices.
    std::vector<t_vect2> W = O.Elements();
    const auto X = [&O](int32_t k) { return O.Items(k); };

    // Orders the ends so that walking up the indices from s reaches e by way of p_idMid. Ends 2
    // and 6 with middle 4 give s = 2 and e = 6; with middle 9 the stretch wraps round, and s = 6,
    // e = 2.
    int32_t s = p_i2;
    int32_t e = p_i1;
    if (O.SensParcoursIsIndicesCroissant(p_i1, p_idMid, p_i2)) {
        s = p_i1;
        e = p_i2;
    }
    const t_cadre frame = O.cadre(true);
    // A frame of 100 by 60 gives a reach of 25.
    const float reach = std::max(frame.hauteur, frame.largeur) / kHemCornerReachParts;
    s = O.FindPositionPointAnguleuxPlusProche(s, kHemCornerTurn, reach, kHemCornerAway, kHemCornerInto, false,
                                              true, true, e, nullptr, false, false);
    // The two scan counts trade places here because the stretch lies before e but after s. The
    // limit passed is the s already snapped above.
    e = O.FindPositionPointAnguleuxPlusProche(e, kHemCornerTurn, reach, kHemCornerInto, kHemCornerAway, false,
                                              true, true, s, nullptr, false, false);

    // Half the points in each direction covers the whole outline: 12 points give 6 each way.
    const int32_t N = static_cast<int32_t>(Round(double(c) / 2.0));
    const int32_t cb = O.FindPositionPointAnguleuxPlusProche(O.IndicePrecedent(s, true, true),
                                                             kNeighbourCornerTurn, kNoDistanceLimit, N, N,
                                                             false, true, false, e, nullptr, false, false);
    const int32_t ca = O.FindPositionPointAnguleuxPlusProche(O.IndiceSuivant(e, true, true),
                                                             kNeighbourCornerTurn, kNoDistanceLimit, N, N,
                                                             false, false, true, s, nullptr, false, false);
    // The three vectors all run the way the outline is walked: previous corner to s, s to e, e to
    // next corner. A stretch that continues its neighbour therefore makes an angle near zero with
    // it.
    const t_vect2 prevDir = vect2_sub(X(cb), X(s));
    const t_vect2 nextDir = vect2_sub(X(e), X(ca));
    const t_vect2 chord = vect2_sub(X(s), X(e));
    bool aligned = false;
    const float lPrev = vect2_length(prevDir);
    const float lNext = vect2_length(nextDir);
    const float lChord = vect2_length(chord);
    // Lengths near zero would make the ratios and angles meaningless. A chord of 3 beside a
    // previous side of 20 has a ratio of 0.15, so only the angle with the previous side decides;
    // the next side is considered when the previous one is not long enough.
    if (lPrev > kHemMinDirection && lNext > kHemMinDirection && lChord > kHemMinDirection) {
        if (lChord / lPrev < kAlignedChordRatio)
            aligned = std::fabs(vect2_angle(prevDir, chord)) < theta;
        else if (lChord / lNext < kAlignedChordRatio)
            aligned = std::fabs(vect2_angle(chord, nextDir)) < theta;
    }

    // Takes the offset side from the outline's direction of rotation, so a shape drawn the other
    // way round is hemmed on the same side.
    const bool side = !O.SensRotationIsTrigo();
    const auto offset = [&](int32_t k, bool p_forced, bool p_start, bool p_end) {
        return PointDecaleContour(O, k, theta, p_forced, side, p_taille, p_start, p_end);
    };
    t_vect2 Sp{};
    t_vect2 Ep{};
    t_polygone_2d F;
    int32_t count = 0;
    // The step limit ends the walk even if e is not met. The offsets of s and e go to Sp and Ep,
    // not to W, because the original ends stay in the outline. F gathers the unmoved vertices,
    // which become the fold line.
    for (int32_t k = s, steps = 0; steps < c; k = next_of(O, k), ++steps) {
        const t_vect2 moved = offset(k, false, k == s, k == e);
        if (k == s)
            Sp = moved;
        else if (k == e)
            Ep = moved;
        else
            W[size_t(k)] = moved;
        F.Ajouter(X(k));
        ++count;
        if (k == e)
            break;
    }
    // Both lengths must be tiny: for a hem of 20, below 0.2. A stretch that nearly closes on
    // itself has a short chord but a long developed length, and is kept.
    const float degenerate = p_taille / kDegenerateHemParts;
    if (F.longueur_corde() < degenerate && F.longueur_dev() < degenerate)
        return;

    const t_vect2 cse = vect2_sub(X(s), X(e));
    // A negative product means the moved ends have passed each other. With s at 0 and e at 10
    // along the chord, Sp at 7 and Ep at 4 are crossed; forced offsets at 0 and 10 replace them
    // because each lies farther outward.
    if (vect2_dot(vect2_sub(Sp, Ep), cse) < 0.0f) {
        const t_vect2 Spp = offset(s, true, true, false);
        if (vect2_dot(vect2_sub(Sp, Spp), cse) < 0.0f)
            Sp = Spp;
        const t_vect2 Epp = offset(e, true, false, true);
        if (vect2_dot(vect2_sub(Ep, Epp), cse) > 0.0f)
            Ep = Epp;
    }
    // The last index repeats the first vertex, so it takes that vertex's offset before the loop
    // removal reads either one.
    W[size_t(c - 1)] = W[0];

    int32_t D = 0;
    // D bounds how far the loop search may go from an end. A hem of 20 on a chord of 60 exceeds a
    // quarter of it, 15, and may search the whole stretch; otherwise 12 vertices give 6 and 6
    // vertices give 4.
    if (p_taille > vect2_distance(X(s), X(e)) / 4.0f)
        D = count - 1;
    else if (count >= 10)
        D = static_cast<int32_t>(Round(double(count) / 2.0));
    else
        D = static_cast<int32_t>(Round(2.0 * double(count) / 3.0));
    if (s > e)
        ++D;

    // Takes the loop out of one end of the stretch: the vertices next to the end whose offset runs
    // back past the end's offset go onto the straight line from the end's offset to the first
    // one that does not; when none is found, the end moves square to the stretch instead, or the
    // hem fails.
    const auto remove_loop = [&](int32_t p_end, int32_t p_other, t_vect2& pv_endPoint, t_vect2 p_otherPoint,
                                 bool p_forward) {
        const auto step = [&](int32_t k) { return p_forward ? next_of(O, k) : prev_of(O, k); };
        const auto moved = [&](int32_t k) { return k == p_other ? p_otherPoint : W[size_t(k)]; };
        // Positive when the offsets of p_end and j still follow each other in the same direction
        // as the original vertices; zero or negative means they have coincided or turned back.
        const auto test = [&](int32_t j) {
            return vect2_dot(vect2_sub(X(p_end), X(j)), vect2_sub(pv_endPoint, moved(j)));
        };
        int32_t j = step(p_end);
        int32_t g = 0;
        float a = test(j);
        bool reachedOther = false;
        // g ends as the number of vertices between the end and j. If the first neighbour already
        // passes, g is 0 and nothing is moved.
        while (a <= 0.0f && g <= D && !reachedOther) {
            ++g;
            j = step(j);
            reachedOther = j == p_other;
            a = test(j);
        }
        if (a > 0.0f) {
            const t_vect2 target = moved(j);
            const t_vect2 t = vect2_sub(X(p_end), X(j));
            const float L2 = vect2_length_sq(t);
            int32_t rank = 1;
            for (int32_t m = step(p_end); m != j; m = step(m), ++rank) {
                float fraction = float(rank) / float(g + 1);
                // The vertices keep their original spacing, measured along the straight line from
                // the end to j. When that line is too short to divide by, they are spread evenly:
                // with g = 2, at 1/3 and 2/3.
                if (std::sqrt(L2) > kHemMinSpan)
                    fraction = vect2_dot(vect2_sub(X(p_end), X(m)), t) / L2;
                W[size_t(m)] = vect2_add_scaled(pv_endPoint, vect2_sub(pv_endPoint, target), fraction);
            }
            return true;
        }
        const t_vect2 square = offset(p_end, true, p_forward, !p_forward);
        // The square offset is taken only if it moves the end away from the other end, which is
        // what can open the loop.
        if (vect2_dot(vect2_sub(pv_endPoint, square), vect2_sub(X(p_other), X(p_end))) > 0.0f) {
            pv_endPoint = square;
            return true;
        }
        return false;
    };
    // The order matters: the start may change Sp and W, and the search from the end then tests
    // against those new values.
    const bool startOk = remove_loop(s, e, Sp, Ep, true);
    const bool endOk = remove_loop(e, s, Ep, Sp, false);
    if (!startOk || !endOk)
        return;

    if (aligned) {
        t_polygone_2d H;
        {
            auto edit = H.Edit();
            edit->push_back(Sp);
            for (int32_t k = next_of(O, s); k != e; k = next_of(O, k))
                edit->push_back(W[size_t(k)]);
            edit->push_back(Ep);
        }
        const t_polygone_2d Hp = AlignerExtremitesOurlet(H, X(s), X(e), prevDir, chord, nextDir, theta);
        // The aligned polyline may have another number of points than the stretch, so each vertex
        // is projected onto it instead of being replaced. That keeps one position per vertex and
        // leaves the indices valid.
        Sp = CoordPointLePlusProcheProjete(Hp, Sp);
        Ep = CoordPointLePlusProcheProjete(Hp, Ep);
        for (int32_t k = next_of(O, s); k != e; k = next_of(O, k))
            W[size_t(k)] = CoordPointLePlusProcheProjete(Hp, W[size_t(k)]);
    }

    // Apply.
    const int32_t outlinePoints = c - 1;
    // The entries of s and e in W still hold their original positions, so the stretch's ends stay
    // in place here.
    for (int32_t k = 0; k < outlinePoints; ++k)
        set_XY(k, W[size_t(k)]);
    // The closing copy of the outline stands for its first point.
    const int32_t sPanel = s == c - 1 ? 0 : s;
    const auto insert_copy = [&](int32_t p_at, int32_t p_of, t_vect2 p_xy) {
        // Copying the whole record gives the new point the attributes of the end it belongs to;
        // only the coordinates differ.
        auto record = std::make_unique<t_pointQuorsel>(point(p_of == c - 1 ? 0 : p_of));
        record->X = p_xy[0];
        record->Y = p_xy[1];
        Insere(p_at, std::move(record));
        follow_insertion(saved, p_at);
    };
    // The higher position is inserted first so that the lower one is still right. With s = 2 and e
    // = 5, Ep goes in at 5 and Sp at 3, giving start 2, Sp 3, two moved vertices, Ep 6, end 7.
    if (sPanel < e) {
        insert_copy(e, e, Ep);
        insert_copy(sPanel + 1, sPanel, Sp);
    } else {
        insert_copy(sPanel + 1, sPanel, Sp);
        insert_copy(e, e, Ep);
    }

    F.retirer_doublons(kFlatLineDuplicate);
    if (p_avecTrace)
        PoseTraceInterne(F, nullptr, nullptr, kFoldNoExtension, std::string(), p_ElemIdent, false, 0.0f, 0.0f,
                         std::string(), false, true, true, 0.0f, kDefaultPointColour, nullptr, nullptr, false,
                         true, -1.0f, false, false, std::string(), false);

    // The outline now has two more points. With 10 points before, a saved 10, the closing copy's
    // index, has moved up to 12 and becomes 0, the point it stands for.
    for (int32_t& v : saved.Elements())
        if (v >= outlinePoints + 2)
            v = 0;
    // Done after the insertions and the trace, so the saved values are what the fields end up
    // with.
    RestaurerIndicesASuivre(saved, p_suivi_indices);
}

} // namespace tv
