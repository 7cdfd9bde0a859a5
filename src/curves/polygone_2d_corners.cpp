// Corners of 2D polygons: the sharpest and flattest vertices, corner lists, the search for the
// nearest angular point around a vertex, the sides of an outline between its corners, and the
// side most nearly parallel to a direction.
#include "curves/curve_helpers.h"
#include "curves/listes_polygones.h"
#include "curves/polygone_2d.h"

#include "foundation/tolerances.h"
#include "foundation/vect_math.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace tv {

using namespace curve_helpers;

namespace {

// Not a distance, an angle in radians: turns below this are part of a smooth curve for the
// advanced side detection (10 degrees).
constexpr float kSmoothTurnRad = 0.17453292f;

} // namespace

// ---------------------------------------------------------------------------------------------
// Sharpest vertex
// ---------------------------------------------------------------------------------------------

float t_polygone_2d::AngleAuPointMax(int32_t& p_idPt, int32_t p_idStart, int32_t p_idEnd, bool p_polyFerme,
                                     bool /*p_sauteDoublonsExt*/, t_vect2 p_bissectrice,
                                     float p_seuilBissectriceRad) const {
    // Index 0 with angle 0 is also the answer when no vertex qualifies, so a caller has to look at
    // the angle before it relies on the index.
    p_idPt = 0;
    const int32_t n = GetCount();
    if (n == 0)
        return 0.0f;
    // A negative bound selects the matching end of the polygon, so -1 and -1 search all of it.
    if (p_idStart < 0)
        p_idStart = 0;
    if (p_idEnd < 0)
        p_idEnd = n - 1;
    // Each bound is drawn inwards when the result stays inside the range: with bounds 0 and 4 and
    // neighbour searches that give 1 and 3, vertices 1 to 3 are tested. With bounds 0 and 1 and
    // results 1 and 0, both strict tests fail and the given bounds themselves are tested.
    const int32_t next = IndicePointSuivantNonConfondu(p_idStart, false, false);
    const int32_t first = next < p_idEnd ? next : p_idStart;
    const int32_t previous = IndicePointPrecedentNonConfondu(p_idEnd, false, false);
    const int32_t last = previous > p_idStart ? previous : p_idEnd;
    float best = 0.0f;
    float result = 0.0f;
    for (int32_t i = first; i <= last; ++i) {
        const float a = AngleAuPoint(i, false, p_polyFerme);
        // Of equally sharp turns the first is kept, and a turn of exactly zero is never chosen.
        // Testing this first also spares the bisector work for vertices that could not win.
        if (std::fabs(a) <= best)
            continue;
        if (p_seuilBissectriceRad > 0.0f) {
            t_vect2 b = GetVecteurBissectricePolyOuvert(i);
            // The bisector is a line here, not a direction: it is flipped to the side of
            // p_bissectrice so that an opposite vector counts as the same line.
            if (vect2_dot(b, p_bissectrice) < 0.0f)
                b = vect2_scale(b, -1.0f);
            // This must come before best is raised; otherwise a sharp vertex with the wrong
            // bisector would hide a flatter one that fits.
            if (std::fabs(vect2_angle(b, p_bissectrice)) >= p_seuilBissectriceRad)
                continue;
        }
        best = std::fabs(a);
        // The comparison is on absolute values but the sign is handed back: turns of 0.2, -0.9 and
        // 0.5 give -0.9 and the index of the second.
        result = a;
        p_idPt = i;
    }
    return result;
}

float t_polygone_2d::AngleAuPointMax(int32_t& p_idPt, int32_t p_idStart, int32_t p_idEnd, bool p_polyFerme,
                                     bool p_sauteDoublonsExt) const {
    // A threshold of 0 switches the bisector filter off, so the zero vector passed with it is
    // never used.
    return AngleAuPointMax(p_idPt, p_idStart, p_idEnd, p_polyFerme, p_sauteDoublonsExt, t_vect2{}, 0.0f);
}

float t_polygone_2d::AngleAuPointMax(bool p_polyFerme) const {
    int32_t unused = 0;
    return AngleAuPointMax(unused, -1, -1, p_polyFerme, false);
}

// ---------------------------------------------------------------------------------------------
// Corner list and flattest vertex
// ---------------------------------------------------------------------------------------------

void t_polygone_2d::RechercherCoinsPoly(t_polygone_2d* p_coins, t_liste_indice* p_liste_indice_coins,
                                        float p_seuilAngulaire, bool p_contourFerme, bool p_doublonsPossibles,
                                        t_liste_reels* p_liste_angles) const {
    // The walk over the vertices and the filling of the three outputs are left to collect_corners;
    // this method supplies only the way a turn is measured from three points.
    collect_corners(
        *this, p_seuilAngulaire, p_contourFerme, p_doublonsPossibles,
        [](t_vect2 p_previous, t_vect2 p_point, t_vect2 p_next) {
            return vect2_turn_angle(p_previous, p_point, p_next);
        },
        p_coins, p_liste_indice_coins, p_liste_angles);
}

int32_t t_polygone_2d::trouveIndicePointAnglePlusFaible(bool p_testPtsDebEtFin,
                                                        const t_liste_indice* p_ListeIdPointToExclude) const {
    const int32_t n = GetCount();
    // Without the end points the range is 1 to n - 2, which is empty for two points or fewer; the
    // result is then -1.
    const int32_t first = p_testPtsDebEtFin ? 0 : 1;
    const int32_t last = p_testPtsDebEtFin ? n - 1 : n - 2;
    float best = 1e10f;
    int32_t found = -1;
    for (int32_t i = first; i <= last; ++i) {
        // A position of 0 or more in the exclusion list means that the vertex is listed there and
        // may not be chosen.
        if (p_ListeIdPointToExclude != nullptr && p_ListeIdPointToExclude->indice(i) >= 0)
            continue;
        const float a = std::fabs(AngleAuPoint(i, true, true));
        // The first of equally flat vertices wins, and -1 remains when every candidate is
        // excluded.
        if (a < best) {
            best = a;
            found = i;
        }
    }
    return found;
}

bool t_polygone_2d::TestLimitPosition(int32_t p_indice, float p_angleSeuilRd, float p_angleAuPointRd,
                                      float& pv_angleMaxRd, int32_t& pv_idfound) {
    // At or below the threshold a candidate only competes for the sharpest so far, and the search
    // goes on. With a threshold of 0.5, angles 0.3, 0.2 and 0.7 keep the first, ignore the second,
    // and end on the third with true.
    if (p_angleAuPointRd <= p_angleSeuilRd) {
        if (p_angleAuPointRd > pv_angleMaxRd) {
            pv_angleMaxRd = p_angleAuPointRd;
            pv_idfound = p_indice;
        }
        return false;
    }
    // Above the threshold the index is taken even when the running maximum is larger; the maximum
    // itself only ever goes up.
    pv_idfound = p_indice;
    if (p_angleAuPointRd > pv_angleMaxRd)
        pv_angleMaxRd = p_angleAuPointRd;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Nearest angular point
// ---------------------------------------------------------------------------------------------

namespace {

// The step values k in the order a search visits them.
std::vector<int32_t> step_order(int32_t p_count, bool p_closingIn) {
    // Step 0, the starting vertex itself, is part of the order. A negative count gives no steps at
    // all.
    std::vector<int32_t> steps;
    for (int32_t k = 0; k <= p_count; ++k)
        steps.push_back(k);
    if (p_closingIn)
        std::reverse(steps.begin(), steps.end());
    return steps;
}

// The candidate after a side's test with copies: it replaces the running values only when it
// ends sharper, so that at one step the side before wins a tie.
void test_with_copies(int32_t p_indice, float p_seuil, float p_angle, float& pv_max, int32_t& pv_id,
                      bool& pv_found) {
    // The test runs on copies because TestLimitPosition overwrites the index of any candidate
    // above the threshold, which would hand a tie to the side after.
    float max_copy = pv_max;
    int32_t id_copy = pv_id;
    const bool found = t_polygone_2d::TestLimitPosition(p_indice, p_seuil, p_angle, max_copy, id_copy);
    if (max_copy > pv_max) {
        pv_max = max_copy;
        pv_id = id_copy;
        // The three running values change together, so the flag always belongs to the candidate
        // whose index is held.
        pv_found = found;
    }
}

} // namespace

int32_t t_polygone_2d::FindPositionPointAnguleuxPlusProche(
    int32_t p_idIni, float p_angleSeuilRd, float p_SeuilDistanceMax, int32_t p_NbIncrAv, int32_t p_NbIncrAp,
    bool p_SensEnSeRapprochant, bool p_testAvant, bool p_testApres, int32_t p_StopSiRencontreIndice,
    const t_liste_indice* p_StopSiRencontreIndiceListe, bool p_testSiRencontreIndice,
    bool p_stopSiDistanceMaxAtteinte) const {
    // The starting vertex is the answer when no candidate counts or none of them turns at all.
    int32_t result = p_idIni;
    float angle_max = 0.0f;
    bool found = false;
    const bool closed = IsFerme(kClosedEndsDistance);
    const t_vect2 origin = get_element(p_idIni);
    const std::vector<int32_t> steps = step_order(std::max(p_NbIncrAv, p_NbIncrAp), p_SensEnSeRapprochant);
    // Squaring loses the sign, so the tests below look at p_SeuilDistanceMax itself: a negative
    // value means no distance limit.
    const float distance_max_sq = p_SeuilDistanceMax * p_SeuilDistanceMax;

    // Visits the counted candidates of one pass in step order, the side before first; the visitor
    // returns true to end the pass after the current step.
    const auto pass = [&](const auto& visit) {
        // The stops are local to a pass, so the second pass starts afresh and meets the same
        // candidates as the first until it ends early.
        bool stopped[2] = {false, false};
        for (int32_t k : steps) {
            bool end_pass = false;
            for (int side = 0; side < 2; ++side) {
                const bool wanted = side == 0 ? p_testAvant : p_testApres;
                const int32_t count = side == 0 ? p_NbIncrAv : p_NbIncrAp;
                if (!wanted || k > count)
                    continue;
                // At step 0 both sides give the starting vertex; from step 1 on, the side before
                // goes down the indices and the side after goes up.
                const int32_t candidate = IndiceDistantIncr(p_idIni, side == 0 ? -k : k, true);
                const bool listed = candidate == p_StopSiRencontreIndice ||
                                    (p_StopSiRencontreIndiceListe != nullptr &&
                                     p_StopSiRencontreIndiceListe->indice(candidate) >= 0);
                // A listed index stops its own side only. From then on a candidate of that side is
                // visited only if it is listed itself and p_testSiRencontreIndice is set. When the
                // steps close in, this cuts off the indices nearer to the start, not the farther
                // ones.
                if (listed)
                    stopped[side] = true;
                if (stopped[side] && !(listed && p_testSiRencontreIndice))
                    continue;
                const bool beyond = vect2_distance_sq(get_element(candidate), origin) >= distance_max_sq;
                // Without the stop flag a far candidate is merely skipped, because an outline can
                // come back within reach at a later step. A candidate exactly at the limit counts
                // as beyond it.
                if (p_stopSiDistanceMaxAtteinte && p_SeuilDistanceMax >= 0.0f && beyond)
                    stopped[side] = true;
                if (p_SeuilDistanceMax >= 0.0f && beyond)
                    continue;
                const float angle = std::fabs(AngleAuPoint(candidate, closed, true));
                // The pass ends only after both sides of the step have been seen, so the side
                // after can still beat the side before at the same distance.
                if (visit(side, candidate, angle))
                    end_pass = true;
            }
            if (end_pass)
                return;
        }
    };

    // The first pass only measures the flattest turn in reach. If it visits nothing, the second
    // pass visits nothing either, and this start value never decides anything.
    float flattest = 1e10f;
    pass([&](int, int32_t, float angle) {
        flattest = std::min(flattest, angle);
        return false;
    });
    // The threshold follows the local curvature: with a flattest turn of 0.05 and p_angleSeuilRd
    // at 0.3, a vertex must turn by more than 0.4 to end the search. On a curve that bends
    // everywhere the bar rises with the bend.
    const float threshold = 2.0f * flattest + p_angleSeuilRd;
    pass([&](int side, int32_t candidate, float angle) {
        // The call stands left of the || so that it runs even when found is already true; swapping
        // the operands would skip its updates.
        if (side == 0)
            found = TestLimitPosition(candidate, threshold, angle, angle_max, result) || found;
        else
            test_with_copies(candidate, threshold, angle, angle_max, result, found);
        return found;
    });
    return result;
}

int32_t t_polygone_2d::FindPositionPointAnguleuxPlusProche_methode_comparative(
    int32_t p_idIni, float p_angleSeuilRd, float p_SeuilDistanceMax, int32_t p_NbIncr,
    bool p_SensEnSeRapprochant, bool p_testAvant, bool p_testApres, float p_angleSeuilMinRd) const {
    int32_t result = p_idIni;
    // Starting from the minimum angle means that a candidate below the threshold is remembered
    // only if it turns by more than p_angleSeuilMinRd.
    float angle_max = p_angleSeuilMinRd;
    bool found = false;
    const bool closed = IsFerme(kClosedEndsDistance);
    const t_vect2 origin = get_element(p_idIni);
    const float distance_max_sq = p_SeuilDistanceMax * p_SeuilDistanceMax;
    float previous_angle[2] = {0.0f, 0.0f};
    bool first_step = true;
    for (int32_t k : step_order(p_NbIncr, p_SensEnSeRapprochant)) {
        // The threshold is reset at each step but shared by its two sides: what the side before
        // raises also holds for the side after.
        float threshold = p_angleSeuilRd;
        for (int side = 0; side < 2; ++side) {
            if (!(side == 0 ? p_testAvant : p_testApres))
                continue;
            // A vertex has to stand out from the one visited before it on the same side: after a
            // turn of 0.1, with p_angleSeuilRd at 0.2, the threshold is 0.5. The first step has
            // nothing to compare with.
            if (!first_step)
                threshold = std::max(threshold, 5.0f * previous_angle[side]);
            const int32_t candidate = IndiceDistantIncr(p_idIni, side == 0 ? -k : k, true);
            const float angle = std::fabs(AngleAuPoint(candidate, closed, true));
            // Recorded before the distance test, so a vertex out of reach still serves as the
            // comparison for the next one.
            previous_angle[side] = angle;
            if (p_SeuilDistanceMax >= 0.0f &&
                vect2_distance_sq(get_element(candidate), origin) >= distance_max_sq)
                continue;
            if (side == 0)
                found = TestLimitPosition(candidate, threshold, angle, angle_max, result) || found;
            else
                test_with_copies(candidate, threshold, angle, angle_max, result, found);
        }
        first_step = false;
        if (found)
            break;
    }
    return result;
}

// ---------------------------------------------------------------------------------------------
// Sides of an outline
// ---------------------------------------------------------------------------------------------

void t_polygone_2d::RetrouveCotesPoly(t_liste_polygone_2d& p_poly_cotes, int32_t p_nbCote,
                                      float p_seuilAngleDeg, bool p_advancedDetection,
                                      t_liste_liste_indice* p_liste_indices) const {
    const int32_t n = GetCount();
    const float s = p_seuilAngleDeg * std::numbers::pi_v<float> / 180.0f;
    struct Pair {
        int32_t index;
        float angle;
    };
    std::vector<Pair> pairs;
    bool closed = false;
    if (n >= 2) {
        // Closure is judged against the larger dimension of the bounding frame, so that the result
        // does not depend on the scale of the outline.
        const t_cadre frame = cadre(true);
        const float size = std::max(frame.largeur, frame.hauteur);
        closed = vect2_distance(get_element(n - 1), get_element(0)) < size * kClosedEndsRelative;
        // On a closed outline the last point repeats the first and is left out, and vertex 0 takes
        // n - 2 as its predecessor. A square stored as five points tests 0 to 3, with 3 and 1 as
        // the neighbours of 0.
        for (int32_t c = closed ? 0 : 1; c <= n - 2; ++c) {
            const t_vect2 previous = get_element(c == 0 ? n - 2 : c - 1);
            const t_vect2 next = get_element(c == n - 1 ? 1 : c + 1);
            pairs.push_back({c, vect2_turn_angle(previous, get_element(c), next)});
        }
        if (p_advancedDetection && pairs.size() >= 3) {
            size_t reference = 0;
            for (size_t j = 1; j + 1 < pairs.size(); ++j) {
                const float a = std::fabs(pairs[j].angle);
                if (a > kSmoothTurnRad) {
                    reference = j;
                } else if (a > s) {
                    // A turn above s but within the smooth limit is dropped when it nearly equals
                    // the reference or the next turn: with s at 2 degrees, a 6 followed by a 7
                    // becomes 0. The first and last pairs are never changed.
                    if (std::fabs(pairs[j].angle - pairs[reference].angle) <= s ||
                        std::fabs(pairs[j].angle - pairs[j + 1].angle) <= s)
                        pairs[j].angle = 0.0f;
                    reference = j;
                }
            }
        }
        // The signs are needed up to here: turns of 6 and -6 degrees differ by 12 in the smoothing
        // above, though their sizes are equal.
        for (Pair& pair : pairs)
            pair.angle = std::fabs(pair.angle);
        // The ends of an open outline get a half turn, so that they pass the threshold and rank
        // among the sharpest when the list is cut.
        if (!closed) {
            pairs.push_back({0, std::numbers::pi_v<float>});
            pairs.push_back({n - 1, std::numbers::pi_v<float>});
        }
        // Only the p_nbCote sharpest pairs stay, and the stable sort settles ties by list order.
        // On an open outline the ends take places too: a limit of 4 leaves two inner corners.
        if (p_nbCote > 0) {
            std::stable_sort(pairs.begin(), pairs.end(),
                             [](const Pair& a, const Pair& b) { return a.angle > b.angle; });
            if (pairs.size() > static_cast<size_t>(p_nbCote))
                pairs.resize(static_cast<size_t>(p_nbCote));
        }
        // The sides are cut between neighbouring corners, so the pairs must return to outline
        // order; this also puts the two appended ends in their places.
        std::stable_sort(pairs.begin(), pairs.end(),
                         [](const Pair& a, const Pair& b) { return a.index < b.index; });
    }
    std::vector<int32_t> corners;
    for (const Pair& pair : pairs)
        if (pair.angle > s)
            corners.push_back(pair.index);

    // An open outline needs a corner besides its two ends to be split; a closed one needs only
    // one.
    if (!corners.empty() && (closed || corners.size() > 2)) {
        const size_t sides = closed ? corners.size() : corners.size() - 1;
        for (size_t j = 0; j < sides; ++j) {
            const int32_t start = corners[j];
            const int32_t end = corners[(j + 1) % corners.size()];
            auto side = std::make_unique<t_polygone_2d>();
            auto indices = std::make_unique<t_liste_indice>();
            // A closed outline wraps from its closing point back to 0; a single corner of a closed
            // outline makes one side all the way round.
            int32_t i = start;
            side->Ajouter(get_element(i));
            indices->ajouter(i);
            do {
                // With n = 5 and a closed outline, index 3 is followed by 0, so the closing point
                // 4 is never added beside its twin. Advancing before the test is what lets a side
                // return to its own start.
                i = (closed && i >= n - 2) ? 0 : i + 1;
                side->Ajouter(get_element(i));
                indices->ajouter(i);
            } while (i != end);
            p_poly_cotes.Ajouter(std::move(side));
            if (p_liste_indices != nullptr)
                p_liste_indices->ajouter(std::move(indices));
        }
        return;
    }
    // With nothing to split, the whole polygon is copied as a single side, and its index list
    // holds every point, the closing one included.
    p_poly_cotes.Ajouter(std::make_unique<t_polygone_2d>(*this));
    if (p_liste_indices != nullptr) {
        auto indices = std::make_unique<t_liste_indice>();
        for (int32_t i = 0; i < n; ++i)
            indices->ajouter(i);
        p_liste_indices->ajouter(std::move(indices));
    }
}

int32_t t_polygone_2d::IndiceCoteParallele(t_vect2 p_dir) const {
    float best = 1e10f;
    int32_t found = 0;
    for (int32_t i = 0; i + 1 < GetCount(); ++i) {
        t_vect2 segment = vect2_sub(get_element(i), get_element(i + 1));
        // A segment run the other way is just as parallel, so it is turned to the side of p_dir
        // before the angle is measured.
        if (vect2_dot(segment, p_dir) < 0.0f)
            segment = vect2_scale(segment, -1.0f);
        const float a = std::fabs(vect2_angle(segment, p_dir));
        // The first of equally parallel segments wins. Index 0 is also returned when there is no
        // segment.
        if (a < best) {
            best = a;
            found = i;
        }
    }
    return found;
}

} // namespace tv
