// The finishing stages of a developed strip that work on its outline: seam points and panel
// marking, broadseam corrections, seam allowances, hems and outline traces, margins and the
// take-up values the seams pass on.
#include "seams/mizaplat.h"

#include "curves/courbe_cubik.h"
#include "curves/crossings2d.h"
#include "curves/polygone_2d.h"
#include "foundation/scalar.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "platform/number_text.h"
#include "seams/mizaplat_bande.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

namespace tv {

namespace {

// Squared distance a nearest-point search starts from.
constexpr float kDistanceRechercheInitialeSq = 1e20f;
// A recorded flat position below this in x or y was never given: its node is not on the strip.
constexpr float kPositionNonPlacee = -900.0f;
// Corners the comparative search of the seam ends may settle on turn by more than half a degree.
constexpr float kAngleSeuilMinSeamEnds = 0.0087266f;
// Clamp of the front and back shape factors of a smoothed broadseam, and the tangent factors.
constexpr float kFacteurFormeMin = 0.65f;
constexpr float kFacteurFormeMax = 0.95f;
// The tangent factor is the clamped shape factor minus 0.65 plus 1.1, so it runs from 1.1 to 1.4;
// a front of 0.80 gives 1.25.
constexpr float kFacteurTangenteBase = 1.1f;
constexpr int32_t kPrecisionProfilLisse = 200;
// Grain pairs after a hem: closer candidates than this (squared) are no pair.
constexpr float kPaireDroitFilMinSq = 1e-8f;
// Larger than any angle in radians, so the first usable pair always replaces it.
constexpr float kAngleRechercheInitial = 1e10f;
// Three neighbours on each side plus the point itself make 7 candidates per end, hence 49 pairs to
// compare.
constexpr int32_t kVoisinsDroitFil = 3;
// Margins: the ends walk outwards to a corner turning by at least this, for so many points.
constexpr float kAngleCoinMarge = std::numbers::pi_v<float> / 8.0f;
constexpr int32_t kPasCoinMarge = 8;

// Actions 0 and 4 both fold a hem and differ only in the trace flag handed to PoserOurlet. Actions
// 2 and 3 are margins and are treated alike; they act on a copy of the strip in ContourAugmente,
// not on the strip itself.
constexpr int32_t kActionOurlet = 0;
constexpr int32_t kActionTraceContour = 1;
constexpr int32_t kActionMarge = 2;
constexpr int32_t kActionMargeBis = 3;
constexpr int32_t kActionOurletSansTrace = 4;

const std::string kElemSeamAllowance = "SeamAllowance";
// Margins are posed through the hem routine as well, so they carry this element name too.
const std::string kElemHemming = "Hemming";
const std::string kElemOutlineDrawing = "OutlineDrawing";

// One coordinate under the threshold is enough. Callers use this only to report the position; the
// nearest-point search still runs on it afterwards.
bool NonPlacee(t_vect2 p) {
    return p[0] < kPositionNonPlacee || p[1] < kPositionNonPlacee;
}

bool EstMarge(const t_postModifPanneau& p_pm) {
    return p_pm.action == kActionMarge || p_pm.action == kActionMargeBis;
}

// The leading Tipe 1 / Mode 1 point nearest p_point, the first of equal ones; -1 without one.
int32_t PointContourPlusProche(const t_ImageBase& p_laize, t_vect2 p_point) {
    int32_t id = -1;
    float meilleure = kDistanceRechercheInitialeSq;
    // The scan stops at the first point of another kind, so it relies on the outline points
    // standing together at the head of the strip.
    for (int32_t i = 0; i < p_laize.GetCount(); ++i) {
        const t_pointQuorsel point = p_laize.get_element(i);
        if (point.Tipe != kTipeOutline || point.Mode != kModeOrdinary)
            break;
        const float d = vect2_distance_sq({point.X, point.Y}, p_point);
        if (d < meilleure) {
            meilleure = d;
            id = i;
        }
    }
    return id;
}

// The vertex of a closed polygon nearest p_point, its closing point left out.
int32_t SommetPlusProche(const t_polygone_2d& p_poly, t_vect2 p_point) {
    int32_t id = -1;
    float meilleure = kDistanceRechercheInitialeSq;
    // The last point repeats the first in a closed polygon; leaving it out means a match there
    // gets index 0, not the closing index. With fewer than two points the result is -1.
    for (int32_t i = 0; i + 1 < p_poly.GetCount(); ++i) {
        const float d = vect2_distance_sq(p_poly.Items(i), p_point);
        if (d < meilleure) {
            meilleure = d;
            id = i;
        }
    }
    return id;
}

// The text carries node numbers, not outline indices, so that the faulty entry can be found in the
// mesh.
std::string MessagePostModification(const t_postModifPanneau& p_pm) {
    return "Dev. error - start=" + std::to_string(p_pm.indiceNoeudDebut) +
           " - mid=" + std::to_string(p_pm.indiceNoeudMid) + " - end=" + std::to_string(p_pm.indiceNoeudFin);
}

// The seam ends of one seam moved onto the outline's corners.
struct t_extremitesCouture {
    int32_t debut = 0;
    int32_t fin = 0;
    int32_t milieu = 0;
};

struct t_reglageCouture {
    // Borrowed, not owned: it must be set before AjusterExtremitesCouture, which dereferences it
    // without a test.
    const t_polygone_2d* poly = nullptr;
    float tolerance = 0;  // d: how far an end may move
    float seuilAngle = 0; // the corner angle of the development
    bool avecCoins = false;
    // Vertices handed to the corner search, namely the other seam's ends and this seam's own
    // middle. They are read only when avecCoins is set.
    t_liste_indice arrets;
};

// Steps of one seam: the middle moved off the ends, the step count, the corner moves and the
// comparative searches of both ends.
void AjusterExtremitesCouture(const t_reglageCouture& p_reglage, t_extremitesCouture& pv_couture) {
    const t_polygone_2d& poly = *p_reglage.poly;
    // These are references, so each move below lands directly in the caller's seam, the shifted
    // middle included.
    int32_t& s = pv_couture.debut;
    int32_t& e = pv_couture.fin;
    int32_t& m = pv_couture.milieu;
    // The direction is fixed once from the original three points. Every later count and search
    // uses it, even after the ends have moved.
    const bool sens = poly.SensParcoursIsIndicesCroissant(s, m, e);
    // The arguments are swapped for a seam that runs down the indices, so the count always covers
    // the seam's own stretch and not the rest of the outline.
    auto entre = [&poly, sens](int32_t a, int32_t b) {
        return sens ? poly.NbPointsEntreIndices(a, b, false) : poly.NbPointsEntreIndices(b, a, false);
    };
    const int32_t longueur = entre(s, e);
    // With nothing between the ends there is no room to move them, and the seam stays as found.
    if (longueur <= 0)
        return;
    // A middle lying on an end would no longer tell which way the seam runs, so it goes one vertex
    // inwards, following the seam's direction.
    if (m == s)
        m = sens ? poly.IndiceSuivant(m, true, true) : poly.IndicePrecedent(m, true, true);
    else if (m == e)
        m = sens ? poly.IndicePrecedent(m, true, true) : poly.IndiceSuivant(m, true, true);

    // The step count grows with the seam: a length of 1 or 2 gives 1, 3 gives 2, 4 gives 2, and 10
    // gives min(5, 3) = 3.
    int32_t pas = 1;
    if (longueur == 3)
        pas = 2;
    else if (longueur > 3)
        pas = std::min(static_cast<int32_t>(Round(static_cast<double>(longueur) / 2.0)), 3);
    // The cap of 3 does not hold when the middle is far away: if 5 points are counted between
    // start and middle, the step count becomes 6.
    pas = std::max(pas, entre(s, m) + 1);

    // These stay zero without the corner move, which leaves the comparative searches with the
    // plain tolerance.
    float deplacementDebut = 0;
    float deplacementFin = 0;
    if (p_reglage.avecCoins) {
        const t_vect2 avant = poly.Items(s);
        // The two direction flags are mirrored between the start and the end, because the inside
        // of the seam lies on opposite sides of them.
        s = poly.FindPositionPointAnguleuxPlusProche(s, p_reglage.seuilAngle, p_reglage.tolerance, 1, 1,
                                                     false, sens, !sens, -1, &p_reglage.arrets, false, false);
        deplacementDebut = vect2_distance(avant, poly.Items(s));
        const t_vect2 avantFin = poly.Items(e);
        e = poly.FindPositionPointAnguleuxPlusProche(e, p_reglage.seuilAngle, p_reglage.tolerance, 1, 1,
                                                     false, !sens, sens, -1, &p_reglage.arrets, false, false);
        deplacementFin = vect2_distance(avantFin, poly.Items(e));
    }
    // The tolerance is widened by the distance the corner move already covered: 0.05 with a shift
    // of 0.02 searches within 0.07.
    s = poly.FindPositionPointAnguleuxPlusProche_methode_comparative(
        s, p_reglage.seuilAngle, p_reglage.tolerance + deplacementDebut, pas, true, !sens, sens,
        kAngleSeuilMinSeamEnds);
    // The count is raised again for the other half of the seam, measured from the end as the
    // corner search left it. It never falls below the value used for the start.
    pas = std::max(pas, entre(m, e) + 1);
    e = poly.FindPositionPointAnguleuxPlusProche_methode_comparative(
        e, p_reglage.seuilAngle, p_reglage.tolerance + deplacementFin, pas, true, sens, !sens,
        kAngleSeuilMinSeamEnds);
}

// The index travels with the point so that a corrected position can be written back to the right
// place in the shape.
struct t_pointSeam {
    int32_t indice = 0;
    t_vect2 point{0, 0};
};

// The shape's points from p_debut to p_fin, forwards or backwards round the shape.
std::vector<t_pointSeam> SeamRun(const t_ImageBase& p_laize, int32_t p_debut, int32_t p_fin, bool p_avant) {
    std::vector<t_pointSeam> run;
    const int32_t nb = p_laize.GetCount();
    int32_t i = p_debut;
    // The guard ends the walk after nb + 1 points even if p_fin is never met. With 10 points,
    // going forwards from 8 to 1 yields 8, 9, 0, 1, both ends included.
    for (int32_t garde = 0; garde <= nb; ++garde) {
        run.push_back({i, p_laize.get_pointXY(i)});
        if (i == p_fin)
            break;
        // Adding nb - 1 instead of subtracting 1 keeps the remainder from going negative at index
        // 0.
        i = p_avant ? (i + 1) % nb : (i + nb - 1) % nb;
    }
    return run;
}

// Straightens (p_lisser false) or smooths one seam edge of the outline between its ends.
void CorrigerCote(t_ImageBase& p_laize, const t_polygone_2d& p_poly, int32_t p_debut, int32_t p_fin,
                  int32_t p_milieu, bool p_lisser, bool p_flagDebut, bool p_flagFin) {
    // The indices are checked against the polygon but also used on the shape, so both must number
    // their points alike. CorrigerBroadseams ensures this by copying every point in order.
    const int32_t nb = p_poly.GetCount();
    if (p_debut < 0 || p_fin < 0 || p_milieu < 0 || p_debut >= nb || p_fin >= nb || p_milieu >= nb)
        return;
    const t_vect2 P1 = p_poly.Items(p_debut);
    const t_vect2 P2 = p_poly.Items(p_fin);
    const t_vect2 Pm = p_poly.Items(p_milieu);
    const t_vect2 corde = point2d_difference(P2, P1);
    // The chord turned by a quarter turn: (4, 1) becomes (-1, 4). The same direction serves for
    // the crossing test here and for sliding the points when smoothing.
    const t_vect2 normale{-corde[1], corde[0]};
    t_res_idpoly traversees;
    IntersectLineWithPolyline(p_poly, Pm, normale, traversees);
    // A line across the strip through the seam's middle should cut the outline on both sides. With
    // fewer than two crossings the edge is left alone.
    if (traversees.nombre < 2)
        return;
    std::vector<t_pointSeam> run = SeamRun(p_laize, p_debut, p_fin, SensCroissant(p_debut, p_fin, p_milieu));
    // Two points or fewer means that there is nothing between the ends to correct.
    if (run.size() < 3)
        return;
    const size_t dernier = run.size() - 1;
    if (!p_lisser) {
        // The first and last points are skipped, so the seam keeps its ends and only the points
        // between them drop onto the chord.
        for (size_t i = 1; i < dernier; ++i)
            run[i].point = vect2_project_on_line(run[i].point, P1, corde);
    } else {
        // Smoothing measures the present edge as a profile, builds a regular curve with the same
        // camber and draft between the same ends, then moves the points onto that curve.
        t_polygone_2d profil;
        for (const t_pointSeam& p : run)
            profil.Ajouter(p.point);
        float front = 0;
        float draft = 0;
        float camber = 0;
        float back = 0;
        float entree = 0;
        float sortie = 0;
        float camber50 = 0;
        profil.SortirValeurPrecise(front, draft, camber, back, entree, sortie, camber50, 1);
        // Without the clamp an irregular edge could yield extreme shape factors, and these feed
        // the tangent factors as well.
        front = std::clamp(front, kFacteurFormeMin, kFacteurFormeMax);
        back = std::clamp(back, kFacteurFormeMin, kFacteurFormeMax);
        const t_vect2 premier = run.front().point;
        const t_vect2 fin = run.back().point;
        const t_vect2 chord = point2d_difference(fin, premier);
        t_courbe_cubik courbe({premier[0], premier[1], 0}, {fin[0], fin[1], 0}, {-chord[1], chord[0], 0});
        courbe.SetprecisionCourbe(kPrecisionProfilLisse);
        courbe.set_VaPoC1C2TavTarPotavPotar(
            camber, draft, front, back, front - kFacteurFormeMin + kFacteurTangenteBase,
            back - kFacteurFormeMin + kFacteurTangenteBase, courbe.GetPoTav(), courbe.GetPoTar());
        const t_polygone_2d& polyCourbe = courbe.GetPolygone2d();
        t_vect2 u = chord;
        const float L = vect2_normalize(u);
        // The test on L prevents a division by zero when both ends coincide; in that case no point
        // moves.
        for (size_t i = 1; i < dernier && L > 0.0f; ++i) {
            const t_vect2 q = run[i].point;
            // Position along the chord as a fraction, 0 at the start and 1 at the end: a
            // projection of 3 on a chord of 10 gives 0.3. This makes it comparable with draft.
            const float e = vect2_dot(point2d_difference(q, premier), u) / L;
            // With both flags every inner point moves. With only the start flag just those before
            // the draft position move, with only the end flag those beyond it, and with neither
            // flag none.
            const bool bouge = (p_flagDebut && p_flagFin) || (p_flagDebut && !p_flagFin && e < draft) ||
                               (p_flagFin && !p_flagDebut && e > draft);
            if (!bouge)
                continue;
            // The point slides at right angles to the chord, which keeps its place along the seam.
            // If that line misses the curve, the point stays where it is.
            t_res_idpoly sur;
            IntersectLineWithPolyline(polyCourbe, q, normale, sur);
            if (sur.nombre >= 1)
                run[i].point = sur.point[0];
        }
    }
    // Positions are written only now, once all have been computed; the two ends go back unchanged.
    for (const t_pointSeam& p : run)
        p_laize.set_XY(p.indice, p.point);
}

// The point of the seam where the outline turns most sharply, among p_nb points from p_depuis.
int32_t CoinLePlusVif(const t_ImageBase& p_laize, int32_t p_depuis, int32_t p_nb, bool p_avant) {
    const int32_t nb = p_laize.GetCount();
    int32_t coin = p_depuis;
    // A straight passage measures pi and a square corner pi/2, so smaller means sharper. Because
    // the comparison is strict, a stretch without any turn returns its starting point.
    float meilleur = std::numbers::pi_v<float>;
    int32_t i = p_depuis;
    for (int32_t k = 0; k < p_nb; ++k) {
        const t_vect2 p = p_laize.get_pointXY(i);
        const t_vect2 precedent = p_laize.get_pointXY((i + nb - 1) % nb);
        const t_vect2 suivant = p_laize.get_pointXY((i + 1) % nb);
        const float angle =
            std::fabs(vect2_angle(point2d_difference(precedent, p), point2d_difference(suivant, p)));
        if (angle < meilleur) {
            meilleur = angle;
            coin = i;
        }
        i = p_avant ? (i + 1) % nb : (i + nb - 1) % nb;
    }
    return coin;
}

void RedresserCouture(t_ImageBase& p_laize, int32_t p1, int32_t p2, int32_t pm) {
    const int32_t nb = p_laize.GetCount();
    if (nb < 3 || p1 < 0 || p2 < 0 || p1 >= nb || p2 >= nb)
        return;
    // The third argument is the middle, unlike the polygon's own direction test, which takes it
    // second.
    const bool avant = SensCroissant(p1, p2, pm);
    // Points of the seam with both ends counted. With nb = 20, going forwards from 17 to 2 gives 2
    // - 17 + 1 + 20 = 6, and backwards from 2 to 17 gives 20 + 2 - 17 + 1 = 6.
    int32_t nbPoints = 0;
    if (avant)
        nbPoints = p2 - p1 + 1 + (p1 >= p2 ? nb : 0);
    else
        nbPoints = p2 < p1 ? p1 - p2 + 1 : nb + p1 - p2 + 1;
    // Each corner search covers a third of the seam, at least one point: 10 points give 3. The two
    // searches therefore do not overlap between distinct ends.
    const int32_t w =
        std::max<int32_t>(1, static_cast<int32_t>(trunc_snapped(static_cast<double>(nbPoints) / 3.0)));
    const int32_t coinDebut = CoinLePlusVif(p_laize, p1, w, avant);
    // The search from the far end runs back towards the start, hence the reversed direction.
    const int32_t coinFin = CoinLePlusVif(p_laize, p2, w, !avant);
    // Both corners are copied before the loop and are never moved themselves, so the line stays
    // the same while the points between them are projected.
    const t_vect2 A = p_laize.get_pointXY(coinDebut);
    const t_vect2 B = p_laize.get_pointXY(coinFin);
    int32_t i = avant ? (coinDebut + 1) % nb : (coinDebut + nb - 1) % nb;
    for (int32_t garde = 0; i != coinFin && garde < nb; ++garde) {
        p_laize.set_XY(i, vect2_project_on_line(p_laize.get_pointXY(i), A, point2d_difference(B, A)));
        i = avant ? (i + 1) % nb : (i + nb - 1) % nb;
    }
}

// Which way the stretch of a margin runs round the outline polygon of p_count points (its
// closing point included).
bool SensMarge(int32_t i1, int32_t im, int32_t i2, int32_t p_count) {
    // The closing point repeats the first, so a polygon of 11 points has a round of 10 steps.
    const int32_t tour = p_count - 1;
    if (i1 < i2) {
        // A middle strictly between the ends settles the direction: from 2 to 5, a middle of 3
        // runs upwards and a middle of 7 runs downwards through 0.
        if (i1 < im && im < i2)
            return true;
        // A middle that fell on an end says nothing, so the shorter way is taken: from 2 to 5 it
        // is 3 steps against 7, hence upwards. An exact half round goes by way of index 0.
        if (im == i1 || im == i2)
            return i2 - i1 < tour - (i2 - i1);
        return false;
    }
    if (i2 < im && im < i1)
        return false;
    // The same choice with the ends the other way round: from 8 to 1 the difference is 7 against
    // 3, so the stretch runs upwards through the closing point.
    if (im == i1 || im == i2)
        return i1 - i2 >= tour - (i1 - i2);
    return true;
}

// Moves an end of a margin outwards, at most kPasCoinMarge points, to the first corner; it stays
// when none is reached.
int32_t CoinMarge(const t_polygone_2d& p_poly, int32_t p_indice, bool p_versPrecedent) {
    int32_t i = p_indice;
    for (int32_t pas = 0;; ++pas) {
        // The angle is tested before the step count, so the starting point can itself be the
        // corner, and the eighth point away is still examined.
        if (std::fabs(p_poly.AngleAuPoint(i, true, true)) >= kAngleCoinMarge)
            return i;
        if (pas == kPasCoinMarge)
            return p_indice;
        i = p_versPrecedent ? p_poly.IndicePrecedent(i, true, true) : p_poly.IndiceSuivant(i, true, true);
    }
}

// The candidates around an outline point: itself, then each step before and after it.
std::array<int32_t, 2 * kVoisinsDroitFil + 1> CandidatsDroitFil(const t_ImageBase& p_laize, int32_t p_id) {
    std::array<int32_t, 2 * kVoisinsDroitFil + 1> candidats{};
    // The original point comes first. Since the pair search replaces its best only for a strictly
    // smaller angle, the original pair wins a tie.
    candidats[0] = p_id;
    int32_t avant = p_id;
    int32_t apres = p_id;
    for (int32_t k = 0; k < kVoisinsDroitFil; ++k) {
        avant = p_laize.GetIdPtContourPrecedent(avant);
        apres = p_laize.GetIdPtContourSuivant(apres);
        candidats[static_cast<size_t>(2 * k + 1)] = avant;
        candidats[static_cast<size_t>(2 * k + 2)] = apres;
    }
    return candidats;
}

// The pair of points near (a, b) whose direction is nearest the grain direction before the hem.
void RetrouverPaireDroitFil(const t_ImageBase& p_laize, int32_t& pv_a, int32_t& pv_b, t_vect2 p_direction) {
    const auto autourA = CandidatsDroitFil(p_laize, pv_a);
    const auto autourB = CandidatsDroitFil(p_laize, pv_b);
    float meilleur = kAngleRechercheInitial;
    // This default is what remains when every candidate pair is too short to have a direction.
    std::pair<int32_t, int32_t> paire{pv_a, pv_b};
    for (int32_t a : autourA) {
        for (int32_t b : autourB) {
            const t_vect2 d = point2d_difference(p_laize.get_pointXY(b), p_laize.get_pointXY(a));
            // Points closer than 0.0001 give no meaningful direction, and their angle could win by
            // chance.
            if (vect2_length_sq(d) <= kPaireDroitFilMinSq)
                continue;
            // The sign is dropped because only the size of the deviation counts, not the side it
            // lies on.
            const float angle = std::fabs(vect2_angle(p_direction, d));
            if (angle < meilleur) {
                meilleur = angle;
                paire = {a, b};
            }
        }
    }
    pv_a = paire.first;
    pv_b = paire.second;
}

} // namespace

// Tells whether counting upwards from p1, wrapping at the end, meets pm before p2: (2, 6, 4) and
// (8, 1, 9) are true, (2, 6, 8) and (8, 1, 4) are false. A middle equal to an end counts as
// upwards only when p1 < p2.
bool SensCroissant(int32_t p1, int32_t p2, int32_t pm) {
    return (p1 < p2 && p1 <= pm && pm <= p2) || (p1 >= p2 && (pm < p2 || pm > p1));
}

// Turns the six recorded flat positions into outline vertices, moves the seam ends onto corners
// where allowed, and stores the result with the marking on the strip. The other seam methods read
// their indices from there, so this has to run first. On an early return the strip keeps its
// former seam points.
void t_mizaplat::PlacerPointsCoutures(t_bandeDeveloppement& p_bande) {
    if (!p_bande.aInfoCoutures || p_bande.polyContour == nullptr || p_bande.polyContour->GetCount() < 2)
        return;
    const t_polygone_2d& poly = *p_bande.polyContour;
    const t_info_coutures& info = p_bande.infoCoutures;
    // Entries 0 to 2 are the start, end and middle of the lower seam, 3 to 5 those of the upper
    // one, in the order of pointsCoutures.
    std::array<int32_t, 6> ids{};
    for (size_t i = 0; i < ids.size(); ++i)
        ids[i] = SommetPlusProche(poly, p_bande.pointsCoutures[i].aPlat);
    t_extremitesCouture bas{ids[0], ids[1], ids[2]};
    t_extremitesCouture haut{ids[3], ids[4], ids[5]};
    const int32_t nbPanneaux = f_maillage->Getinfo_zones().GetCount();

    if (p_bande.typeDelimitation != 1) {
        t_reglageCouture reglage;
        reglage.poly = &poly;
        reglage.seuilAngle = p_bande.seuilAngleRechercheExtCoutures;
        // The reach is the overlap width or a sixth of the distance between the recorded ends,
        // whichever is greater: 0.05 of overlap on a seam of 3.0 allows 0.5.
        reglage.tolerance =
            std::max(info.RecouCouture1,
                     vect2_distance(p_bande.pointsCoutures[0].aPlat, p_bande.pointsCoutures[1].aPlat) / 6.0f);
        // The extra corner move applies only to the outer edges of the whole development: the
        // lower seam of the first panel here, the upper seam of the last one below.
        reglage.avecCoins = p_bande.panneau == 0;
        reglage.arrets.ajouter(haut.debut);
        reglage.arrets.ajouter(haut.fin);
        reglage.arrets.ajouter(bas.milieu);
        AjusterExtremitesCouture(reglage, bas);

        reglage.tolerance =
            std::max(info.RecouCouture2,
                     vect2_distance(p_bande.pointsCoutures[3].aPlat, p_bande.pointsCoutures[4].aPlat) / 6.0f);
        reglage.avecCoins = p_bande.panneau == nbPanneaux - 1;
        // The list is refilled with the lower seam's ends as just adjusted, which is why the lower
        // seam must be handled before the upper.
        reglage.arrets.vider();
        reglage.arrets.ajouter(bas.debut);
        reglage.arrets.ajouter(bas.fin);
        reglage.arrets.ajouter(haut.milieu);
        AjusterExtremitesCouture(reglage, haut);
    }

    t_ImageBase& laize = *p_bande.laize;
    t_indice_points_coutures points;
    // The indices come from polyContour but are stored as indices of the strip, so the two must
    // number the outline alike.
    points.point1_bas = bas.debut;
    points.point2_bas = bas.fin;
    points.pointmid_bas = bas.milieu;
    points.point1_haut = haut.debut;
    points.point2_haut = haut.fin;
    points.pointmid_haut = haut.milieu;
    laize.Setpoints_coutures(points);

    // With several panels both seams are marked, the lower in the first slot and the upper in the
    // second. Otherwise one seam is marked: the upper for panel 0, the lower for any other.
    if (nbPanneaux > 1 || p_bande.forceDoubleMarquage) {
        laize.SetindicePosMarquage(bas.debut);
        laize.SetindiceDirMarquage(bas.fin);
        laize.SetindicePosMarquage2(haut.debut);
        laize.SetindiceDirMarquage2(haut.fin);
        laize.SetMarquage2Ok(true);
    } else {
        const t_extremitesCouture& marquee = p_bande.panneau == 0 ? haut : bas;
        laize.SetindicePosMarquage(marquee.debut);
        laize.SetindiceDirMarquage(marquee.fin);
        laize.SetMarquage2Ok(false);
    }
    laize.SetMarquageOk(true);
}

// Needs the indices stored by PlacerPointsCoutures, and must run before TransfererTakeUp, which
// compares these two flags with the overlap side. Without a polygon the flags keep their earlier
// values.
void t_mizaplat::SensParcoursCoutures(t_bandeDeveloppement& p_bande) {
    if (p_bande.polyContour == nullptr)
        return;
    const t_polygone_2d& poly = *p_bande.polyContour;
    const t_indice_points_coutures& points = p_bande.laize->Getpoints_coutures();
    p_bande.sensBas =
        poly.SensParcoursIsIndicesCroissant(points.point1_bas, points.pointmid_bas, points.point2_bas);
    p_bande.sensHaut =
        poly.SensParcoursIsIndicesCroissant(points.point1_haut, points.pointmid_haut, points.point2_haut);
}

void t_mizaplat::CorrigerBroadseams(t_bandeDeveloppement& p_bande, bool p_lissage) {
    if (!p_bande.aInfoCoutures) {
        Signaler("Broadseam correction impossible");
        return;
    }
    // The two modes choose their edges differently: smoothing by the seam types of the panel,
    // straightening by the list of negative darts.
    const int32_t k = p_bande.panneau;
    bool bas = false;
    bool haut = false;
    // The two flags matter only for smoothing; CorrigerCote ignores them when it straightens.
    bool flagDebut = true;
    bool flagFin = true;
    if (p_lissage) {
        const t_liste_couple_entiers& types = f_maillage->Getliste_type_couture_par_panneaux();
        // A panel beyond the end of the list has no seam type, so neither edge is smoothed.
        if (k < types.GetCount()) {
            bas = types.get_valeur(k)[0] >= 0;
            haut = types.get_valeur(k)[1] >= 0;
        }
        flagDebut = f_maillage->GetSmoothBroadseamsStart();
        flagFin = f_maillage->GetSmoothBroadseamsEnd();
    } else {
        const t_liste_indice& negatives = f_maillage->Getliste_pinces_negatives();
        if (negatives.GetCount() > 0) {
            // Seams are numbered by the panel below them: the upper edge of panel 2 and the lower
            // edge of panel 3 both look up 2, so the two sides of a seam get the same decision.
            bas = negatives.indice(k - 1) >= 0;
            haut = negatives.indice(k) >= 0;
        }
    }
    // Leaving here, before the seam points are placed, keeps an unaffected strip wholly untouched.
    if (!bas && !haut)
        return;
    PlacerPointsCoutures(p_bande);
    t_ImageBase& laize = *p_bande.laize;
    // A snapshot of the strip with one vertex per point. Both corrections take their ends and
    // chord from it, so moving the upper edge does not change the geometry used for the lower one.
    t_polygone_2d poly;
    for (int32_t i = 0; i < laize.GetCount(); ++i)
        poly.Ajouter(laize.get_pointXY(i));
    const t_indice_points_coutures points = laize.Getpoints_coutures();
    if (haut)
        CorrigerCote(laize, poly, points.point1_haut, points.point2_haut, points.pointmid_haut, p_lissage,
                     flagDebut, flagFin);
    if (bas)
        CorrigerCote(laize, poly, points.point1_bas, points.point2_bas, points.pointmid_bas, p_lissage,
                     flagDebut, flagFin);
}

void t_mizaplat::RedresserBroadseams(t_bandeDeveloppement& p_bande) {
    if (!p_bande.aInfoCoutures)
        return;
    PlacerPointsCoutures(p_bande);
    const t_indice_points_coutures points = p_bande.laize->Getpoints_coutures();
    // Only edges that really are seams get straightened; a free edge keeps its shape.
    if (p_bande.infoCoutures.Couture1IsCouture)
        RedresserCouture(*p_bande.laize, points.point1_bas, points.point2_bas, points.pointmid_bas);
    if (p_bande.infoCoutures.Couture2IsCouture)
        RedresserCouture(*p_bande.laize, points.point1_haut, points.point2_haut, points.pointmid_haut);
}

void t_mizaplat::PoserRecouvrements(t_bandeDeveloppement& p_bande) {
    if (p_bande.recouvrements == nullptr)
        return;
    t_ImageBase& laize = *p_bande.laize;
    for (int32_t i = 0; i < p_bande.recouvrements->GetCount(); ++i) {
        const t_recouvrement r = p_bande.recouvrements->get_recouvrement(i);
        // Shared tail of the three messages, which read for instance "erreur debut - deb=12 -
        // mid=15 - fin=20".
        const std::string noeuds = std::to_string(r.indiceDebut) +
                                   " - mid=" + std::to_string(r.indiceMilieu) +
                                   " - fin=" + std::to_string(r.indiceFin);
        if (NonPlacee(r.Vect2Debut))
            Signaler("erreur debut - deb=" + noeuds);
        if (NonPlacee(r.Vect2Milieu))
            Signaler("erreur milieu - deb=" + noeuds);
        if (NonPlacee(r.Vect2Fin))
            Signaler("erreur fin - deb=" + noeuds);
        // Overlaps of zone seams and all others have separate switches. Unplaced positions are
        // reported above even when the overlap is then not posed.
        const bool poser = r.PourRecouCouturesZone ? f_maillage->GetposeRecouvrementZone()
                                                   : f_maillage->GetposeRecouvrement();
        if (!poser)
            continue;
        const int32_t i1 = PointContourPlusProche(laize, r.Vect2Debut);
        const int32_t im = PointContourPlusProche(laize, r.Vect2Milieu);
        const int32_t i2 = PointContourPlusProche(laize, r.Vect2Fin);
        if (i1 < 0 || im < 0 || i2 < 0)
            continue;
        laize.PoserTraceRecouSpeciale(r.Valeur, i1, i2, false, im, kElemSeamAllowance, true);
    }
}

// Applies hems and outline traces to the strip in list order. Since hems reshape the outline, the
// chord and grain indices are carried through each step, and the grain pairs are finally matched
// again to their former directions.
void t_mizaplat::AppliquerPostModifications(t_bandeDeveloppement& p_bande) {
    if (p_bande.postModifs == nullptr)
        return;
    t_ImageBase& laize = *p_bande.laize;
    auto point = [&laize](int32_t p_id) { return laize.get_pointXY(p_id); };
    const int32_t nb = laize.GetCount();
    // The count is taken before the first change, so this check is valid only for the grain
    // indices read just below.
    auto valide = [nb](int32_t p_id) { return p_id >= 0 && p_id < nb; };
    const bool avecD12 = valide(laize.GetIdDroitFil1()) && valide(laize.GetIdDroitFil2());
    const bool avecD34 = valide(laize.GetIdDroitFil3()) && valide(laize.GetIdDroitFil4());
    // The direction has to be recorded now: once a hem is posed, the same indices may no longer
    // span the same line.
    const t_vect2 D12 = avecD12
                            ? point2d_difference(point(laize.GetIdDroitFil2()), point(laize.GetIdDroitFil1()))
                            : t_vect2{0, 0};
    const t_vect2 D34 = avecD34
                            ? point2d_difference(point(laize.GetIdDroitFil4()), point(laize.GetIdDroitFil3()))
                            : t_vect2{0, 0};

    bool ourlet = false;
    for (int32_t r = 0; r < p_bande.postModifs->GetCount(); ++r) {
        const t_postModifPanneau pm = p_bande.postModifs->get_element(r);
        for (t_vect2 position : {pm.vect2Debut, pm.vect2Mid, pm.vect2Fin})
            if (NonPlacee(position))
                Signaler(MessagePostModification(pm));
        // The ends are found again from their flat positions for each entry, because an earlier
        // one may have renumbered the points.
        const int32_t i1 = PointContourPlusProche(laize, pm.vect2Debut);
        const int32_t im = PointContourPlusProche(laize, pm.vect2Mid);
        const int32_t i2 = PointContourPlusProche(laize, pm.vect2Fin);
        if (i1 < 0 || im < 0 || i2 < 0)
            continue;
        // The order is a contract with the read-back below: chord start and end at 0 and 1, the
        // four grain points at 2 to 5. The routines receive the list by pointer so that they can
        // adjust its entries.
        t_liste_indice suivis;
        suivis.ajouter(p_bande.debutCorde);
        suivis.ajouter(p_bande.finCorde);
        if (p_bande.aDroitFil) {
            suivis.ajouter(laize.GetIdDroitFil1());
            suivis.ajouter(laize.GetIdDroitFil2());
            suivis.ajouter(laize.GetIdDroitFil3());
            suivis.ajouter(laize.GetIdDroitFil4());
        }
        switch (pm.action) {
        case kActionOurlet:
        case kActionOurletSansTrace:
            laize.PoserOurlet(pm.param1, i1, i2, im, &suivis, kElemHemming, pm.action == kActionOurlet,
                              pm.param2);
            ourlet = true;
            break;
        case kActionTraceContour:
            laize.PoserTraceContour(pm.param1, i1, i2, im, &suivis, kElemOutlineDrawing);
            break;
        // Margins end up here and change nothing on the strip.
        default:
            break;
        }
        p_bande.debutCorde = suivis.Items(0);
        p_bande.finCorde = suivis.Items(1);
        if (p_bande.aDroitFil) {
            laize.SetIdDroitFil1(suivis.Items(2));
            laize.SetIdDroitFil2(suivis.Items(3));
            laize.SetIdDroitFil3(suivis.Items(4));
            laize.SetIdDroitFil4(suivis.Items(5));
        }
    }
    // Outline traces alone do not call for a new grain match; the indices carried along are kept.
    if (!ourlet)
        return;
    if (avecD12) {
        int32_t a = laize.GetIdDroitFil1();
        int32_t b = laize.GetIdDroitFil2();
        RetrouverPaireDroitFil(laize, a, b, D12);
        laize.SetIdDroitFil1(a);
        laize.SetIdDroitFil2(b);
    }
    if (avecD34) {
        int32_t a = laize.GetIdDroitFil3();
        int32_t b = laize.GetIdDroitFil4();
        RetrouverPaireDroitFil(laize, a, b, D34);
        laize.SetIdDroitFil3(a);
        laize.SetIdDroitFil4(b);
    }
}

float t_mizaplat::MargeMaxPostModifications(const t_bandeDeveloppement& p_bande) const {
    if (p_bande.postModifs == nullptr)
        return 0.0f;
    bool trouve = false;
    float marge = 0.0f;
    for (int32_t r = 0; r < p_bande.postModifs->GetCount(); ++r) {
        const t_postModifPanneau pm = p_bande.postModifs->get_element(r);
        if (!EstMarge(pm))
            continue;
        // The first margin is taken as it stands, so a single margin of -5 returns -5 and not 0.
        // Zero is returned only when there is no margin or when it is the largest.
        marge = trouve ? std::max(marge, pm.param1) : pm.param1;
        trouve = true;
    }
    return marge;
}

// Enlarges a copy of the strip by its margins, posing each one as a hem, so the strip itself keeps
// its own outline.
void t_mizaplat::ContourAugmente(const t_bandeDeveloppement& p_bande, t_ImageBase& p_copie) {
    if (p_bande.postModifs == nullptr)
        return;
    for (int32_t r = 0; r < p_bande.postModifs->GetCount(); ++r) {
        const t_postModifPanneau pm = p_bande.postModifs->get_element(r);
        if (!EstMarge(pm))
            continue;
        for (t_vect2 position : {pm.vect2Debut, pm.vect2Mid, pm.vect2Fin})
            if (NonPlacee(position))
                Signaler(MessagePostModification(pm));
        t_liste_indice correspondance;
        // Rebuilt for every margin, because the previous one has changed the copy. The
        // correspondence list translates polygon vertices back into point indices of the copy.
        const std::unique_ptr<t_polygone_2d> poly = p_copie.GetPolyContourType1Mode1(&correspondance);
        int32_t i1 = SommetPlusProche(*poly, pm.vect2Debut);
        const int32_t im = SommetPlusProche(*poly, pm.vect2Mid);
        int32_t i2 = SommetPlusProche(*poly, pm.vect2Fin);
        // Coinciding ends leave no stretch to enlarge. A middle on one of the ends is accepted,
        // since SensMarge then picks the shorter way.
        if (i1 < 0 || im < 0 || i2 < 0 || i1 == i2)
            continue;
        const bool avant = SensMarge(i1, im, i2, poly->GetCount());
        // Each end walks away from the stretch: when it runs upwards, the start goes to preceding
        // vertices and the end to following ones.
        i1 = CoinMarge(*poly, i1, avant);
        i2 = CoinMarge(*poly, i2, !avant);
        // No list of followed indices is passed here, unlike for the strip's own hems, and the
        // corner angle is the fixed margin one in place of param2.
        p_copie.PoserOurlet(pm.param1, correspondance.Items(i1), correspondance.Items(i2),
                            correspondance.Items(im), nullptr, kElemHemming, true, kAngleCoinMarge);
    }
}

void t_mizaplat::TransfererTakeUp(t_bandeDeveloppement& p_bande) {
    t_ImageBase& laize = *p_bande.laize;
    if (!p_bande.aInfoCoutures) {
        // Without seam information all fourteen values are set to zero, so nothing from an earlier
        // development lingers on the strip.
        for (auto setter :
             {&t_ImageBase::SetTakeUpRecouIni_Bas, &t_ImageBase::SetTakeUpRecouIni_Haut,
              &t_ImageBase::SetTakeUpValue_Bas_StartPt, &t_ImageBase::SetTakeUpDistance_Bas_StartPt,
              &t_ImageBase::SetTakeUpValue_Haut_StartPt, &t_ImageBase::SetTakeUpDistance_Haut_StartPt,
              &t_ImageBase::SetTakeUpValue_Bas_EndPt, &t_ImageBase::SetTakeUpDistance_Bas_EndPt,
              &t_ImageBase::SetTakeUpValue_Haut_EndPt, &t_ImageBase::SetTakeUpDistance_Haut_EndPt,
              &t_ImageBase::SetDoubleRecouLongueur, &t_ImageBase::SetDoubleRecouLargeur,
              &t_ImageBase::SetDoubleRecou2Longueur, &t_ImageBase::SetDoubleRecou2Largeur})
            (laize.*setter)(0.0f);
        return;
    }
    const t_info_coutures& c = p_bande.infoCoutures;
    laize.SetTakeUpRecouIni_Bas(c.RecouCouture1);
    laize.SetTakeUpRecouIni_Haut(c.RecouCouture2);
    using Setter = void (t_ImageBase::*)(float);
    // One row per seam end, pairing the values with the setters that receive them, so that the
    // side rule is written only once.
    struct t_paireTakeUp {
        float valeur;
        float distance;
        bool aDroite;
        bool sens;
        Setter setValeur;
        Setter setDistance;
    };
    const std::array<t_paireTakeUp, 4> paires{{
        {c.TakeUpValueCouture1StartPt, c.TakeUpDistanceCouture1StartPt, c.RecouADroiteCouture1,
         p_bande.sensBas, &t_ImageBase::SetTakeUpValue_Bas_StartPt,
         &t_ImageBase::SetTakeUpDistance_Bas_StartPt},
        {c.TakeUpValueCouture2StartPt, c.TakeUpDistanceCouture2StartPt, c.RecouADroiteCouture2,
         p_bande.sensHaut, &t_ImageBase::SetTakeUpValue_Haut_StartPt,
         &t_ImageBase::SetTakeUpDistance_Haut_StartPt},
        {c.TakeUpValueCouture1EndPt, c.TakeUpDistanceCouture1EndPt, c.RecouADroiteCouture1, p_bande.sensBas,
         &t_ImageBase::SetTakeUpValue_Bas_EndPt, &t_ImageBase::SetTakeUpDistance_Bas_EndPt},
        {c.TakeUpValueCouture2EndPt, c.TakeUpDistanceCouture2EndPt, c.RecouADroiteCouture2, p_bande.sensHaut,
         &t_ImageBase::SetTakeUpValue_Haut_EndPt, &t_ImageBase::SetTakeUpDistance_Haut_EndPt},
    }};
    // With the overlap on the right and the flag sens true, a positive take-up passes and a
    // negative one becomes 0; if the two flags differ, it is the reverse. A value between the two
    // thresholds is dropped. The distance follows its value, so neither is stored alone.
    for (const t_paireTakeUp& paire : paires) {
        // A positive take-up belongs on the side the overlap lies, a negative one on the other.
        const bool passe = (paire.valeur >= kTakeUpNone && paire.aDroite == paire.sens) ||
                           (paire.valeur <= -kTakeUpNone && paire.aDroite != paire.sens);
        (laize.*paire.setValeur)(passe ? paire.valeur : 0.0f);
        (laize.*paire.setDistance)(passe ? paire.distance : 0.0f);
    }

    // A double overlap that is switched off stores zero, whatever length or width the seam
    // information still holds. Both double overlaps are read from the second seam.
    laize.SetDoubleRecouLongueur(c.DoubleRecouCouture2 ? c.DoubleRecouCouture2Longueur : 0.0f);
    laize.SetDoubleRecouLargeur(c.DoubleRecouCouture2 ? c.DoubleRecouCouture2Largeur : 0.0f);
    laize.SetDoubleRecou2Longueur(c.DoubleRecou2Couture2 ? c.DoubleRecou2Couture2Longueur : 0.0f);
    laize.SetDoubleRecou2Largeur(c.DoubleRecou2Couture2 ? c.DoubleRecou2Couture2Largeur : 0.0f);
}

} // namespace tv
