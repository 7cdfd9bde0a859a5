/*
 * Builds a panel's outline polygon, measures its area and appends traces to the panel, either
 * passes laid across it or lines that follow its outline. The outline is the leading run of
 * ordinary outline points, closed by a copy of the first, so it must come before any other point.
 * A trace along the outline is offset vertex by vertex into a temporary polygon, then laid by the
 * same method as a pass. That method works on copies and in a fixed order: correction, extension,
 * smoothing, then either text marks or point runs cut at the contour. New points go to the end of
 * the panel, so existing indices stay valid.
 */
#include "flat_panels/image_base.h"

#include "flat_panels/pass_smoothing.h"
#include "flat_panels/pass_smoothing_steps.h"
#include "foundation/planar_mapping.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "platform/contracts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

namespace tv {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Not a distance: an outline turning back by a half turn within this leaves its vertex in place.
constexpr float kOutlineReversalTurn = 0.001f;

// A factor of the extension at or below this turns it off.
constexpr float kNoExtensionFactor = -9.0f;
// Kinked ends, cleaned before an extension of a pass of more than kKinkedEndMinPoints points: a
// turn above kKinkTurn on a segment shorter than the chord / kKinkChordParts, or any turn above
// kSharpKinkTurn.
constexpr int32_t kKinkedEndMinPoints = 10;
// A pass with 5 m between its ends has a limit of 10 mm.
constexpr float kKinkChordParts = 500.0f;
constexpr float kKinkTurn = 0.393f;
// In radians, about 45 degrees; kKinkTurn is about 22.5.
constexpr float kSharpKinkTurn = 0.785f;

// Text marks: a line of a text runs along its first segment, or along this when it has none.
constexpr t_vect2 kTextDefaultDirection{0.01f, 0.0f};
constexpr float kTextLeftOffset = 0.125f;
constexpr float kTextRightOffset = -1.125f;
constexpr float kTextWidthFactor = 1.0f;

// Contour traces: corners are snapped within 2 points turning by more than pi/12; the offset
// keeps the stretch's ends square below pi/8.
constexpr float kTraceCornerTurn = 0.2617994f;
constexpr int32_t kTraceCornerSearch = 2;
constexpr float kTraceEndSquareTurn = 0.3926991f;
constexpr float kTraceLimitParts = 100.0f;
// Must stay at or below kNoExtensionFactor, or contour traces would be extended to the outline.
constexpr float kTraceNoExtension = -10.0f;

// Tests the mode as well as the kind, so an outline point that starts an arc does not pass.
// CalcSurface looks at the kind only.
bool is_outline_point(const t_pointQuorsel& p) {
    return p.Tipe == kTipeOutline && p.Mode == kModeOrdinary;
}

// A run of points to append, with their densities.
struct Run {
    // The three lists run in parallel and are read with one index, so points go in through Add.
    std::vector<t_vect2> points;
    std::vector<float> av;
    std::vector<float> ap;

    void Add(t_vect2 p, float p_av, float p_ap) {
        points.push_back(p);
        av.push_back(p_av);
        ap.push_back(p_ap);
    }
    bool Empty() const { return points.empty(); }
    void Clear() {
        points.clear();
        av.clear();
        ap.clear();
    }
};

// The crossing of the contour behind p_end on the line from p_next through p_end nearest
// p_end; none when the end has no direction or nothing lies behind it.
std::optional<t_vect2> crossing_behind(const t_polygone_2d& p_contour, t_vect2 p_end, t_vect2 p_next) {
    const t_vect2 d = vect2_sub(p_end, p_next);
    if (vect2_length_sq(d) <= 0.0f)
        return std::nullopt;
    t_liste_indice segments;
    t_liste_vect2 crossings;
    LineCrossingsWithPolyline(p_contour, p_end, d, segments, crossings);
    std::optional<t_vect2> nearest;
    float best = 0.0f;
    for (const t_vect2& X : crossings) {
        // Keeps crossings beyond the end only. With p_next (2, 0) and p_end (1, 0), d is (-1, 0):
        // a crossing at (0, 0) gives -1 and stays, one at (5, 0) gives 4 and is skipped. A
        // crossing on p_end itself gives 0 and is skipped too.
        if (vect2_dot(vect2_sub(p_end, X), d) >= 0.0f)
            continue;
        const float dist = vect2_distance_sq(p_end, X);
        if (!nearest || dist < best) {
            nearest = X;
            best = dist;
        }
    }
    return nearest;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Outline
// ---------------------------------------------------------------------------------------------

std::unique_ptr<t_polygone_2d>
t_ImageBase::GetPolyContourType1Mode1(t_liste_indice* p_liste_indice_corresp) const {
    // The result is empty when the panel does not begin with an outline point. Three outline
    // points give four vertices.
    auto poly = std::make_unique<t_polygone_2d>();
    int32_t last = -1;
    {
        auto edit = poly->Edit();
        // Stops at the first point of another sort; outline points after it are not taken.
        for (int32_t i = 0; i < GetCount() && is_outline_point(point(i)); ++i) {
            edit->push_back({point(i).X, point(i).Y});
            last = i;
        }
        if (last >= 0) {
            const t_vect2 first = edit->front();
            edit->push_back(first);
        }
    }
    // One entry per polygon vertex, with 0 for the closing copy. They are appended to the list
    // without clearing it.
    if (p_liste_indice_corresp != nullptr && last >= 0) {
        for (int32_t i = 0; i <= last; ++i)
            p_liste_indice_corresp->ajouter(i);
        p_liste_indice_corresp->ajouter(0);
    }
    return poly;
}

// Walks backwards and wraps past the start: from 0 in a panel of 5 points the search begins at 4.
// The given point need not be on the outline itself, and it is returned when no other outline
// point exists.
int32_t t_ImageBase::GetIdPtContourPrecedent(int32_t p_idPt) const {
    const int32_t n = GetCount();
    TV_EXPECTS(p_idPt >= 0 && p_idPt < n);
    for (int32_t i = p_idPt - 1 < 0 ? n - 1 : p_idPt - 1; i != p_idPt; i = i - 1 < 0 ? n - 1 : i - 1)
        if (is_outline_point(point(i)))
            return i;
    return p_idPt;
}

// Mirror of GetIdPtContourPrecedent, with the same answer when no other outline point exists.
int32_t t_ImageBase::GetIdPtContourSuivant(int32_t p_idPt) const {
    const int32_t n = GetCount();
    TV_EXPECTS(p_idPt >= 0 && p_idPt < n);
    for (int32_t i = (p_idPt + 1) % n; i != p_idPt; i = (i + 1) % n)
        if (is_outline_point(point(i)))
            return i;
    return p_idPt;
}

// Shoelace sum over the outline points at the head of the panel. The result is also kept in
// f_Surface, which is 0 for a panel without points.
float t_ImageBase::CalcSurface() const {
    const int32_t n = GetCount();
    f_Surface = 0.0f;
    if (n == 0)
        return f_Surface;
    int32_t i0 = n - 1;
    for (int32_t i = 0; i <= n - 2; ++i) {
        if (is_outline_tipe(point(i).Tipe)) {
            i0 = i;
            break;
        }
    }
    int32_t i1 = n - 1;
    for (int32_t i = 0; i <= n - 2; ++i) {
        if (!is_outline_tipe(point(i).Tipe)) {
            i1 = std::max(i - 1, 0);
            break;
        }
    }
    // Summed in double because the products of coordinates far from the origin nearly cancel,
    // which would cost a float much of its precision.
    double sum = 0.0;
    for (int32_t j = i0; j <= i1 - 1; ++j) {
        const t_pointQuorsel& a = point(j);
        const t_pointQuorsel& b = point(j + 1);
        sum += double(a.X) * b.Y - double(b.X) * a.Y;
    }
    // The sign only tells which way the outline runs, so it is dropped.
    f_Surface = static_cast<float>(std::fabs(sum / 2.0));
    return f_Surface;
}

// Moves vertex k of the outline by d. Inside a stretch this is the usual polyline offset. At the
// start or end of a stretch the point slides along the neighbouring side instead, so that the
// trace ends on that side, unless the corner is too flat or too sharp for it. p_debut is tested
// first and wins when both flags are set.
t_vect2 t_ImageBase::PointDecaleContour(const t_polygone_2d& O, int32_t k, float p_angleSeuil, bool p_forcer,
                                        bool p_side, float d, bool p_debut, bool p_fin) {
    const t_vect2 G = O.Items(k);
    const t_vect2 F = O.PointPrecedentNonConfondu(k, true, true);
    const t_vect2 E = O.PointSuivantNonConfondu(k, true, true);
    const t_vect2 u = vect2_sub(F, G);
    const t_vect2 w = vect2_sub(G, E);
    // Both vectors point backwards along the outline, so a straight run gives 0 and a full
    // reversal gives pi.
    const float h = vect2_angle(u, w);
    const float l = std::fabs(h);
    // Near a half turn neither the offset nor the slide has a usable direction, so the vertex is
    // returned unmoved.
    if (std::fabs(l - kPi) < kOutlineReversalTurn)
        return G;
    // Limits the slide: with a threshold of pi/8 the sine of the turn is at least 0.383, so the
    // point moves at most about 2.6 times d.
    const bool square = l < p_angleSeuil || l > kPi - p_angleSeuil || p_forcer;
    // Along the neighbouring side the offset keeps the outline's sign rule: outward for d > 0
    // whichever way the outline runs.
    const float along = p_side ? -d : d;
    // Equals the sine of the turn. Dividing by it keeps the distance to the offset side at d: a
    // right angle slides by d, a turn of 30 degrees by 2d. Its sign follows the direction of the
    // turn.
    const double slant = std::cos(double(h) - double(kPi) / 2.0);
    if (p_debut) {
        if (square)
            return vect2_offset_polyline_vertex(F, G, E, p_side, true, false, d);
        t_vect2 du = u;
        vect2_normalize(du);
        return vect2_add_scaled(G, du, static_cast<float>(double(along) / slant));
    }
    if (p_fin) {
        if (square)
            return vect2_offset_polyline_vertex(F, G, E, p_side, false, true, d);
        t_vect2 dw = w;
        vect2_normalize(dw);
        // w points from the next vertex back to this one, so the minus sign sends the end along
        // the following side.
        return vect2_add_scaled(G, dw, static_cast<float>(-double(along) / slant));
    }
    return vect2_offset_polyline_vertex(F, G, E, p_side, false, false, d);
}

// ---------------------------------------------------------------------------------------------
// Internal traces
// ---------------------------------------------------------------------------------------------

void t_ImageBase::PoseTraceInterne(const t_polygone_2d& p_poly, const t_liste_reels* p_densiteAv,
                                   const t_liste_reels* p_densiteAp, float p_factProlongation,
                                   const std::string& p_layerIdent, const std::string& p_ElemIdent,
                                   bool p_lissage, float p_coeffLissage1, float p_coeffLissage2,
                                   const std::string& p_AssociatedText, bool p_cut, bool p_prolongeDebut,
                                   bool p_prolongeFin, float p_width, t_coulRGB p_couleur,
                                   const t_polygone_2d* p_contourLaize,
                                   const t_polygone_2d* p_contourLaizeAugmente, bool p_noPolyModification,
                                   bool p_LissageHautePrecision, float p_MaxNodeSpacingOnPasses,
                                   bool /*p_CheckAngleDebutEtFin*/, bool p_specialCorrectionForYarnTapes,
                                   const std::string& /*p_indexForDebug*/, bool /*p_debug*/) {
    const int32_t n = p_poly.GetCount();
    // Density lists are optional, but a given list needs one value per vertex.
    TV_EXPECTS(p_densiteAv == nullptr || p_densiteAv->GetCount() == n);
    TV_EXPECTS(p_densiteAp == nullptr || p_densiteAp->GetCount() == n);

    const auto append_run = [&](const Run& p_run) {
        const int32_t count = static_cast<int32_t>(p_run.points.size());
        for (int32_t i = 0; i < count; ++i) {
            int32_t tipe = p_cut ? kTipeCut : kTipeTrace;
            const int32_t mode = i == count - 1 ? kModeElementEnd : kModeOrdinary;
            // A lone point has no line to draw, so it becomes a mark unless it is a cut.
            if (count == 1)
                tipe = p_cut ? kTipeCut : kTipeMark;
            const t_vect2 p = p_run.points[size_t(i)];
            AjouteDetaille(tipe, mode, p[0], p[1], p_layerIdent, p_ElemIdent, p_width, p_run.av[size_t(i)],
                           p_run.ap[size_t(i)], p_couleur);
        }
    };

    if (n == 0)
        return;
    // A single point is laid where it is, without any test against the contour.
    if (n == 1) {
        Run single;
        single.Add(p_poly.premier(), p_densiteAv != nullptr ? p_densiteAv->GET_valeur(0) : 0.0f,
                   p_densiteAp != nullptr ? p_densiteAp->GET_valeur(0) : 0.0f);
        append_run(single);
        return;
    }

    // Declared outside the branch so that the polygon outlives it; C may refer to it until the
    // method returns.
    std::unique_ptr<t_polygone_2d> ownOutline;
    if (p_contourLaize == nullptr)
        ownOutline = GetPolyContourType1Mode1(nullptr);
    const t_polygone_2d& C = p_contourLaize != nullptr ? *p_contourLaize : *ownOutline;
    // Extension and cutting use A, while the text marks and the yarn tape correction use C.
    // Without an enlarged contour both are the same polygon.
    const t_polygone_2d& A = p_contourLaizeAugmente != nullptr ? *p_contourLaizeAugmente : C;

    // The caller's polygon and densities are not touched. av and ap stay null when no list was
    // given.
    t_polygone_2d P(p_poly);
    t_liste_reels avCopy;
    t_liste_reels apCopy;
    t_liste_reels* av = nullptr;
    t_liste_reels* ap = nullptr;
    if (p_densiteAv != nullptr) {
        avCopy.transfererFrom(*p_densiteAv);
        av = &avCopy;
    }
    if (p_densiteAp != nullptr) {
        apCopy.transfererFrom(*p_densiteAp);
        ap = &apCopy;
    }
    // Every insertion and removal below goes through the pass, so that the density lists follow.
    pass_smoothing::Pass pass(P, av, ap);

    if (p_specialCorrectionForYarnTapes)
        CorrectionSpecialeYarnTapes(P, av, ap, C);

    // The factor only switches the extension on or off; its size does not change how far the ends
    // go.
    if (p_factProlongation > kNoExtensionFactor && P.GetCount() >= 2) {
        // Worked out at the first test, before any kinked vertex is removed, and kept for both
        // ends, so the limit does not shift as vertices go.
        std::optional<float> kinkLength;
        const auto kinked = [&](int32_t p_vertex, int32_t p_segmentEnd) {
            if (!kinkLength)
                kinkLength = vect2_distance(P.premier(), P.dernier()) / kKinkChordParts;
            const float a = std::fabs(P.AngleAuPoint(p_vertex, false, false));
            return a > kKinkTurn && (vect2_distance(P.Items(p_vertex), P.Items(p_segmentEnd)) < *kinkLength ||
                                     a > kSharpKinkTurn);
        };
        if (p_prolongeDebut) {
            // After vertex 2 is removed, index 2 is the former vertex 3, which the next round
            // tests again against its new neighbour. The minimum point count keeps these indices
            // in range.
            if (P.GetCount() > kKinkedEndMinPoints)
                for (int32_t k = 3; k >= 1; --k)
                    if (kinked(k, k - 1))
                        pass.Remove(k - 1);
            // Done after the cleaning, because the first segment gives the direction of the
            // extension and a kink there would send it astray. The new end takes the density of
            // the old one.
            if (const std::optional<t_vect2> X = crossing_behind(A, P.Items(0), P.Items(1)))
                pass.Insert(0, *X, pass.Av(0), pass.Ap(0));
        }
        if (p_prolongeFin) {
            if (P.GetCount() > kKinkedEndMinPoints) {
                for (int32_t fromEnd = 4; fromEnd >= 2; --fromEnd) {
                    // Recomputed each round since a removal shortens the pass.
                    const int32_t j = P.GetCount() - fromEnd;
                    if (kinked(j, j + 1))
                        pass.Remove(j + 1);
                }
            }
            const int32_t last = P.GetCount() - 1;
            if (const std::optional<t_vect2> X = crossing_behind(A, P.Items(last), P.Items(last - 1)))
                pass.Insert(last + 1, *X, pass.Av(last), pass.Ap(last));
        }
    }

    // Follows the extension so that the added ends are smoothed as well, and precedes the cutting
    // so that the crossings are found on the final line.
    if (p_lissage) {
        LisserPasse(P, av, ap, p_coeffLissage1, p_LissageHautePrecision, p_MaxNodeSpacingOnPasses);
        EspacerNoeudsExtremites(P, av, ap, p_MaxNodeSpacingOnPasses, p_coeffLissage2);
    }

    // A pass with a text leaves only text marks: its points give the position and direction and
    // are not added to the panel.
    if (!p_AssociatedText.empty()) {
        const int32_t m = P.GetCount();
        // The length of this vector is also the text height, so the default direction gives a text
        // 0.01 high.
        const t_vect2 dir = m == 2 || m == 4 ? vect2_sub(P.Items(0), P.Items(1)) : kTextDefaultDirection;
        const t_vect2 nl = vect2_perpendicular(dir, true);
        const t_vect2 s = m == 4 ? vect2_sub(P.Items(1), P.Items(2)) : nl;
        const auto try_mark = [&](float p_offset) {
            // The text is added first because its outline is taken from the stored entry; it is
            // removed again when that outline does not lie inside the contour.
            const int32_t index = f_liste_ecriture.AjouterEcriture(
                p_AssociatedText, vect2_add_scaled(P.premier(), nl, p_offset),
                vect2_angle(t_vect2{1.0f, 0.0f}, dir), vect2_length(dir), kTextWidthFactor, false);
            const std::unique_ptr<t_polygone_2d> outline =
                t_liste_ecriture::EcritureOutlinePoly(f_liste_ecriture.get_ecriture(index));
            if (!C.poly_est_interieur(*outline))
                f_liste_ecriture.supprimer(index);
        };
        const float side = vect2_dot(s, nl);
        // With fewer than 4 points both sides are tried. With exactly 4, the second segment picks
        // the side, and none is tried if it runs along the text. With more, s equals nl and only
        // the left offset is used.
        if (m < 4 || side > 0.0f)
            try_mark(kTextLeftOffset);
        if (m < 4 || side < 0.0f)
            try_mark(kTextRightOffset);
        return;
    }

    // Laid as one element without cutting at the contour; the extension and smoothing above have
    // already been applied.
    if (p_noPolyModification) {
        Run whole;
        for (int32_t i = 0; i < P.GetCount(); ++i)
            whole.Add(P.Items(i), pass.Av(i), pass.Ap(i));
        append_run(whole);
        return;
    }

    // The crossings of the pass with the contour become points of it.
    for (int32_t i = 0; i <= P.GetCount() - 2; ++i) {
        const t_vect2 Pi = P.Items(i);
        const t_vect2 Pn = P.Items(i + 1);
        bool found = false;
        t_vect2 c{};
        int32_t segment = 0;
        SegmentCrossingWithPolylineFrom(A, Pi, Pn, 0.0f, 0, found, c, segment);
        // Crossings on an end of the segment are passed over. After an insertion the next round
        // starts at the new point, so without this test it could find the same crossing again and
        // never finish.
        if (!found || vect2_distance_sq(Pi, c) <= kCrossingAtVertexSq ||
            vect2_distance_sq(Pn, c) <= kCrossingAtVertexSq)
            continue;
        const float length = vect2_distance(Pi, Pn);
        // Densities are interpolated along the segment: 10 and 20 with a crossing at a quarter of
        // the length give 12.5. A very short segment takes the value at its start, which avoids
        // dividing by almost nothing.
        const float ratio = length >= kDensitySegmentMin ? vect2_distance(Pi, c) / length : 0.0f;
        pass.Insert(i + 1, c, pass.Av(i) + (pass.Av(i + 1) - pass.Av(i)) * ratio,
                    pass.Ap(i) + (pass.Ap(i + 1) - pass.Ap(i)) * ratio);
    }
    // The runs whose segments lie inside.
    Run run;
    for (int32_t i = 0; i + 1 < P.GetCount(); ++i) {
        // The crossings are vertices by now, so the middle of a segment speaks for all of it. A
        // pass that leaves the contour and comes back gives several elements, each of at least two
        // points.
        if (A.est_interieur(vect2_middle(P.Items(i), P.Items(i + 1)))) {
            if (run.Empty())
                run.Add(P.Items(i), pass.Av(i), pass.Ap(i));
            run.Add(P.Items(i + 1), pass.Av(i + 1), pass.Ap(i + 1));
        } else if (!run.Empty()) {
            append_run(run);
            run.Clear();
        }
    }
    // A pass that ends inside has no outside segment after it to close its last run.
    if (!run.Empty())
        append_run(run);
}

// ---------------------------------------------------------------------------------------------
// Traces along the outline
// ---------------------------------------------------------------------------------------------

void t_ImageBase::PoserTraceContour(float p_distanceContour, int32_t p_i1, int32_t p_i2, int32_t p_idMid,
                                    const t_liste_indice* /*p_suivi_indices*/,
                                    const std::string& p_ElemIdent) {
    const std::unique_ptr<t_polygone_2d> O = GetPolyContourType1Mode1(nullptr);
    const int32_t n = O->GetCount();
    if (n < 3)
        return;
    // The indices refer to the closed polygon, so that of the closing copy is accepted too.
    TV_EXPECTS(p_i1 >= 0 && p_i1 < n && p_i2 >= 0 && p_i2 < n && p_idMid >= 0 && p_idMid < n);
    int32_t s = p_i2;
    int32_t e = p_i1;
    // The walk below only goes forward, so the ends are swapped when needed to make it pass
    // through p_idMid. With p_i1 = 1, p_idMid = 5 and p_i2 = 4, it starts at 4 and ends at 1.
    if (O->SensParcoursIsIndicesCroissant(p_i1, p_idMid, p_i2)) {
        s = p_i1;
        e = p_i2;
    }
    s = O->FindPositionPointAnguleuxPlusProche(s, kTraceCornerTurn, -1.0f, kTraceCornerSearch,
                                               kTraceCornerSearch, false, true, true, e, nullptr, false,
                                               false);
    // Searched after s has been moved and given its new value, so the order of the two searches
    // matters.
    e = O->FindPositionPointAnguleuxPlusProche(e, kTraceCornerTurn, -1.0f, kTraceCornerSearch,
                                               kTraceCornerSearch, false, true, true, s, nullptr, false,
                                               false);
    const bool side = !O->SensRotationIsTrigo();

    t_polygone_2d T;
    // Every index of the outline, the closing copy included, is met within n steps.
    for (int32_t k = s, steps = 0; steps <= n; k = O->IndiceSuivant(k, false, true), ++steps) {
        // A positive offset goes outward, so the minus sign puts the trace inside the panel for a
        // positive p_distanceContour.
        T.Ajouter(
            PointDecaleContour(*O, k, kTraceEndSquareTurn, false, side, -p_distanceContour, k == s, k == e));
        if (k == e)
            break;
    }
    // The tolerance follows the offset: 10 mm from the contour gives 0.1 mm. Duplicates are
    // removed afterwards, on the shape that is really laid.
    T.LimiterAuContourSansProlonger(*O, p_distanceContour / kTraceLimitParts, true, true);
    T.retirer_doublons(kFlatLineDuplicate);
    // With null contours the panel's own outline is built again and used for the cutting.
    // Extension, smoothing and text are all off, so the two true flags for the ends have no
    // effect.
    PoseTraceInterne(T, nullptr, nullptr, kTraceNoExtension, std::string(), p_ElemIdent, false, 0.0f, 0.0f,
                     std::string(), false, true, true, 0.0f, kDefaultPointColour, nullptr, nullptr, false,
                     true, -1.0f, false, false, std::string(), false);
}

} // namespace tv
