/*
 * Turns the drawn outlines of a wing mast's sections into rings that match point by point from
 * level to level, and places the parts of each level against one another. An outline is resampled
 * either along a spacing law, as two halves running from the far end of the chord to the edge, or,
 * for symmetric sections, as an upper half mirrored about its axis. Edge flags have to be computed
 * before the spacing laws, which depend on them, and both feed the final pass over levels and
 * parts. That pass takes parts in index order, because a part can only hang on one already placed.
 */
#include "rig/wing_normalisation.h"

#include "curves/crossings2d.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "platform/number_text.h"
#include "rig/pwing.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace tv {

namespace {

// Stations across the outline while looking for its edge, and where they stop.
constexpr int32_t kWingEdgeStations = 20;

// A single point lies at distance zero from itself, so two points are required before the last can
// count as a repeat of the first.
bool closed_by_repetition(const t_polygone_2d& p_outline) {
    const int32_t n = p_outline.GetCount();
    return n > 1 && vect2_distance(p_outline.Items(0), p_outline.Items(n - 1)) <= kWingClosedGap;
}

float wing_turn(const t_polygone_2d& p_outline, int32_t p_indice) {
    return p_outline.AngleAuPoint(p_indice, true, true);
}

// The connection points move with the outline because later parts look them up here to find where
// they attach.
void translate_section(t_WingSection& pv_section, t_vect2 p_decalage) {
    pv_section.f_PolySection.TranslateBy(p_decalage);
    pv_section.f_listeConnexions.TranslateBy(p_decalage);
}

void rotate_points(t_liste_vect2& pv_points, float p_angle) {
    auto points = pv_points.Edit();
    for (t_vect2& point : points.Points())
        point = vect2_rotate(point, p_angle);
}

void rotate_section(t_WingSection& pv_section, float p_angle) {
    rotate_points(pv_section.f_PolySection, p_angle);
    rotate_points(pv_section.f_listeConnexions, p_angle);
}

// Both end indices are included, so two halves cut at the same vertex each hold it and the code
// that joins them must drop one copy.
t_polygone_2d sub_polygon(const t_polygone_2d& p_source, int32_t p_debut, int32_t p_fin) {
    t_polygone_2d part;
    for (int32_t i = p_debut; i <= p_fin; ++i)
        part.Ajouter(p_source.Items(i));
    return part;
}

// The half resampled by the law, the corner beside a blunt edge put back before its last point.
void resample_half(t_polygone_2d& pv_half, const t_liste_reels& p_law, bool p_edge, float p_Lref,
                   bool p_mastPart, bool p_upper) {
    t_liste_reels law;
    if (p_mastPart)
        AdaptSpacingLawToLength(p_law, law, pv_half, p_Lref);
    else
        law.transfererFrom(p_law);
    // Both halves arrive running toward the edge, so the last point is the edge point and the one
    // before it is the corner of a blunt edge.
    const int32_t n = pv_half.GetCount();
    const bool keepCorner = p_edge && n >= 2;
    const t_vect2 corner = keepCorner ? pv_half.Items(n - 2) : t_vect2{0, 0};
    t_liste_vect2 corners;
    if (p_mastPart)
        ListSectionCorners(pv_half, p_upper, corners);
    // Resampling replaces the drawn vertices, so the corners needed afterwards have to be
    // collected before this call.
    pv_half.discretiserSansTenirCompteDesCoinsMethodeLoiRepartitionLDev(law);
    if (keepCorner && pv_half.GetCount() > 0)
        pv_half.inserer(corner, pv_half.GetCount() - 1);
    // Snapping moves existing points and adds none, so the point count given by the law and the
    // reinserted corner is kept.
    if (p_mastPart) {
        t_polygone_2d snapped;
        snapped.transfererFrom(corners);
        SnapCornersToPoints(pv_half, snapped);
    }
}

} // namespace

bool IsWingCorner(float p_angle) {
    return std::fabs(p_angle) > kWingCornerAngle;
}

// Rounding up to an even count lets the ring split into two equal halves: 1 is clamped to 4, and 5
// becomes 6.
int32_t WingRingPointCount(int32_t p_N) {
    const int32_t n = std::clamp(p_N, 4, kWingMaxPointsPerSection);
    return n + n % 2;
}

// Looks for the edge on the small-x side and changes the outline on the way: it is closed, put in
// one direction, restarted and may gain a point. When no edge is found, E stays at the origin, D
// at (1, 0) and the flag false, though the outline may already have been changed. D is not
// normalised; its length is the distance from E to the farthest vertex.
void FindSectionEdgeAndChord(t_polygone_2d& pv_outline, t_vect2& pv_E, t_vect2& pv_D, bool& pv_edge) {
    pv_E = {0, 0};
    pv_D = {1, 0};
    pv_edge = false;
    if (pv_outline.GetCount() < 2)
        return;
    const t_cadre cadre = pv_outline.cadre(true);
    if (!closed_by_repetition(pv_outline))
        pv_outline.Ajouter(pv_outline.Items(0));
    // With one direction of travel for every drawing, the split into halves and the sign of a
    // corner's turn mean the same thing for each outline.
    if (pv_outline.SensRotationIsTrigo())
        pv_outline.inverser();
    // The start is put at the large-x end, away from the edge, so that corners next to each other
    // at the edge also have consecutive indices.
    pv_outline.StartPolyFermeAtIndice(pv_outline.trouveIndicePointPlusProche({1000, 0}));

    t_res_idpoly res;
    t_vect2 t1{};
    t_vect2 t2{};
    // Moves a vertical line in from the small-x end by twentieths of the width until the two sides
    // it crosses are close to parallel, which puts it behind a rounded or steep tip. With a width
    // of 200 the first line is 10 from the end. A line without exactly two crossings gives up.
    for (int32_t i = 1;; ++i) {
        IntersectLineWithPolygon2d(pv_outline, {cadre.minX + float(i) * cadre.largeur / 20, 0}, {0, 1}, res);
        if (res.nombre != 2)
            return;
        t1 = pv_outline.GetTangenteAp(res.indice[0]);
        t2 = pv_outline.GetTangenteAp(res.indice[1]);
        // The sides of a closed outline usually run in opposite directions, so one tangent is
        // flipped to compare slopes only: (-1, 0.1) and (1, 0.1) are then about 11 degrees apart
        // instead of 169.
        t_vect2 t2Compare = t2;
        if ((t1[0] < 0) != (t2[0] < 0))
            t2Compare = vect2_scale(t2, -1.0f);
        const float angle = std::fabs(vect2_angle(t1, t2Compare));
        if (!(angle >= kWingCornerAngle && i <= kWingEdgeStations))
            break;
    }
    const int32_t n = pv_outline.GetCount();
    // The first vertex from a crossing toward the edge: the crossed segment's end when it runs
    // toward smaller x, else its start.
    const auto premier = [&pv_outline](int32_t p_segment, bool p_versEdge) {
        return p_versEdge ? pv_outline.IndicePointSuivantNonConfondu(p_segment, true, true) : p_segment;
    };
    // From there toward the edge, to the first corner; none when the walk reaches p_autre on a
    // vertex that is no corner.
    const auto walk = [&](int32_t p_depart, bool p_suivant, int32_t p_autre, int32_t& pv_coin) {
        int32_t k = p_depart;
        // The step limit ends the walk on an outline where it meets neither a corner nor p_autre.
        for (int32_t pas = 0; pas <= n; ++pas) {
            // The corner test comes before the stop test, so p_autre itself is accepted when it is
            // a corner.
            if (IsWingCorner(wing_turn(pv_outline, k))) {
                pv_coin = k;
                return true;
            }
            if (k == p_autre)
                return false;
            k = p_suivant ? pv_outline.IndicePointSuivantNonConfondu(k, true, true)
                          : pv_outline.IndicePointPrecedentNonConfondu(k, true, true);
        }
        return false;
    };
    const bool g1 = t1[0] < 0;
    const bool g2 = t2[0] < 0;
    const int32_t depart1 = premier(res.indice[0], g1);
    const int32_t depart2 = premier(res.indice[1], g2);
    int32_t coin1 = -1;
    int32_t coin2 = -1;
    // The second walk may go as far as the first one's corner. On a sharp edge both therefore end
    // on the same vertex, while on a blunt edge each side stops at its own corner.
    if (!walk(depart1, g1, depart2, coin1) || !walk(depart2, g2, coin1, coin2))
        return;
    const int32_t d = std::abs(coin1 - coin2);
    const t_vect2 P1 = pv_outline.Items(coin1);
    const t_vect2 P2 = pv_outline.Items(coin2);
    // Equal corners mean a sharp edge, with E on the vertex itself and the flag left false.
    if (d == 0) {
        pv_E = P1;
    } else {
        pv_E = vect2_mean(P1, P2);
        if (d == 1) {
            // Inserting at the higher index puts the midpoint between the two corners: for corners
            // 4 and 5 it becomes vertex 5 and the old 5 becomes 6. The halves can then be cut at
            // the middle of the blunt edge.
            pv_outline.inserer(pv_E, std::max(coin1, coin2));
            pv_edge = true;
        } else {
            // With other vertices between the corners no midpoint is inserted, and the edge counts
            // as blunt only if the corners are measurably apart for the section's width.
            pv_edge = vect2_distance(P1, P2) > cadre.largeur / 10000;
        }
    }
    const int32_t loin = pv_outline.trouveIndicePointPlusLoin(pv_E);
    if (loin >= 0)
        pv_D = vect2_sub(pv_E, pv_outline.Items(loin));
}

// Step lengths as fractions of a half, summing to 1, the smallest first. About 30 % of the steps
// are equal and the others shrink by 0.85 each. For p_n = 10, three steps of 1 and seven shrinking
// ones sum to about 6.85, so the law runs from about 0.047 to 0.146. The fine steps fall at the
// far end of the chord, where the halves start.
void BuildSpacingLaw(int32_t p_n, t_liste_reels& pv_law) {
    pv_law.vider();
    if (p_n <= 0)
        return;
    const auto m = static_cast<int32_t>(Round(0.3 * double(p_n)));
    std::vector<double> valeurs(static_cast<size_t>(m), 1.0);
    double facteur = 1.0;
    for (int32_t k = m; k < p_n; ++k) {
        facteur *= 0.85;
        valeurs.push_back(facteur);
    }
    double somme = 0;
    for (const double v : valeurs)
        somme += v;
    for (auto it = valeurs.rbegin(); it != valeurs.rend(); ++it)
        pv_law.Ajouter(float(*it / somme));
}

// p_a counts the repeated closing point, hence the subtraction and addition around the rounding.
// For p_a = 21, a is 21 and b is 11, so a half has 10 steps, or 9 with a blunt edge, where the
// corner put back by resample_half makes up the missing point.
void BuildPartsSpacingLaws(int32_t p_nbParts, int32_t p_a, bool p_sectionsSym, t_liste_liste_reels& pv_laws,
                           const t_liste_Boolean& p_edgeFlags) {
    pv_laws.vider();
    // The point count the rings are made with, so that a free ring has as many points as a
    // symmetric one.
    const int32_t a = WingRingPointCount(p_a - 1) + 1;
    const auto b = static_cast<int32_t>(Round(double(a + a % 2) / 2.0));
    for (int32_t i = 0; i < p_nbParts; ++i) {
        // Symmetric sections use no law, but an empty one is still stored so that the list stays
        // indexed by part.
        auto law = std::make_unique<t_liste_reels>();
        if (!p_sectionsSym) {
            const bool edge = i < p_edgeFlags.GetCount() && p_edgeFlags.GET_valeur(i);
            BuildSpacingLaw(b - 2 + (edge ? 0 : 1), *law);
        }
        pv_laws.ajouter(std::move(law));
    }
}

// Only the first level is examined and its answer holds for the whole part, since a flag that
// changed between levels would change the number of ring points.
void ComputePartsEdgeFlags(const t_WingSectionList& p_sections, bool p_sectionsSym,
                           t_liste_Boolean& pv_flags) {
    pv_flags.vider();
    for (int32_t p = 0; p < p_sections.FindNbPart(); ++p) {
        bool edge = false;
        if (!p_sectionsSym) {
            if (const t_WingSection* section = p_sections.FindWingSection(0, p)) {
                // The search modifies the outline it is given, so it works on a copy.
                t_polygone_2d copie(section->f_PolySection);
                t_vect2 E{};
                t_vect2 D{};
                FindSectionEdgeAndChord(copie, E, D, edge);
            }
        }
        pv_flags.ajouter(edge);
    }
}

// Takes the developed length of a non-mast section that directly follows a mast part in the scan,
// level by level; the last such section wins. With a mast part and a sail part on two levels, the
// result is the sail's length at the second level. The flag starts true so that a wing without a
// mast part uses its very first section. Returns 0 when nothing qualifies.
float ReferenceSectionLength(const t_WingSectionList& p_sections) {
    float Lref = 0;
    bool apresMat = true;
    const int32_t nbParts = p_sections.FindNbPart();
    for (int32_t level = 0; level < p_sections.f_LevelHeights.GetCount(); ++level)
        for (int32_t part = 0; part < nbParts; ++part) {
            const t_WingSection* section = p_sections.FindWingSection(level, part);
            const bool mat = section != nullptr && section->IsMastPart();
            if (apresMat && section != nullptr && !mat)
                Lref = section->f_PolySection.longueur_dev();
            apresMat = mat;
        }
    return Lref;
}

// Gives a mast half the absolute spacing of a half of length p_Lref / 2, keeping the number of
// steps. Positions from 98 % of the half's length onward are spread evenly over its last 1.51 %:
// for a length of 100 and three such positions, they become about 98.99, 99.50 and 100. A half
// without length leaves the law empty.
void AdaptSpacingLawToLength(const t_liste_reels& p_law, t_liste_reels& pv_law, const t_polygone_2d& p_half,
                             float p_Lref) {
    pv_law.vider();
    const int32_t L = p_law.GetCount();
    std::vector<double> c(static_cast<size_t>(L) + 1, 0.0);
    for (int32_t i = 0; i < L; ++i)
        c[size_t(i) + 1] = c[size_t(i)] + double(p_Lref) / 2 * double(p_law.GET_valeur(i));
    const double A = p_half.longueur_dev();
    if (A <= 0)
        return;
    const double B = 0.98 * A;
    // If no position reaches the limit, only the last one is moved, and it becomes the end of the
    // half.
    size_t j = c.size() - 1;
    for (size_t i = 0; i < c.size(); ++i)
        if (c[i] >= B) {
            j = i;
            break;
        }
    const size_t k = c.size() - j;
    const double d = A - 1.005 * B;
    const double e = d / double(k);
    for (size_t r = 0; r < k; ++r)
        c[j + r] = A - d + double(r + 1) * e;
    // Set exactly, so that rounding in the steps above cannot leave the law short of the full
    // length.
    c.back() = A;
    for (size_t i = 1; i < c.size(); ++i)
        pv_law.Ajouter(float((c[i] - c[i - 1]) / A));
}

// The upper half is passed reversed, against the outline's direction, so the same kind of corner
// turns with the opposite sign there. The end points are skipped because they have no turn within
// the half.
void ListSectionCorners(const t_polygone_2d& p_half, bool p_upper, t_liste_vect2& pv_corners) {
    pv_corners.vider();
    struct WingCorner {
        float angle;
        t_vect2 point;
    };
    std::vector<WingCorner> coins;
    for (int32_t i = 1; i + 1 < p_half.GetCount(); ++i) {
        const float a = p_half.AngleAuPoint(i, false, false);
        if (p_upper ? a > kWingCornerAngle : a < -kWingCornerAngle)
            coins.push_back({std::fabs(a), p_half.Items(i)});
    }
    // Sorted from the gentlest to the sharpest: when two corners snap to the same ring point the
    // later one overwrites the earlier, so the sharpest is kept.
    std::stable_sort(coins.begin(), coins.end(),
                     [](const WingCorner& a, const WingCorner& b) { return a.angle < b.angle; });
    for (const WingCorner& coin : coins)
        pv_corners.Ajouter(coin.point);
}

void SnapCornersToPoints(t_polygone_2d& pv_outline, const t_liste_vect2& p_corners) {
    for (const t_vect2& coin : p_corners.Elements()) {
        const int32_t i = pv_outline.trouveIndicePointPlusProche(coin);
        if (i >= 0)
            pv_outline.set_element(i, coin);
    }
}

// Cuts the outline where the chord line meets it on the edge side and at the vertex farthest from
// there, then resamples each half. The ring starts and ends at the edge. It stays empty when the
// chord line does not cross the outline exactly twice.
void ResampleSection(const t_polygone_2d& p_outline, const t_liste_reels& p_law, bool p_edge, float p_Lref,
                     bool p_mastPart, t_polygone_2d& pv_ring) {
    pv_ring.vider();
    t_polygone_2d copie(p_outline);
    t_vect2 E{};
    t_vect2 D{};
    bool inutilise = false;
    // The flag found here is ignored in favour of p_edge, which goes with the step count of the
    // law; a level judged differently would otherwise get another number of points.
    FindSectionEdgeAndChord(copie, E, D, inutilise);
    t_res_idpoly res;
    IntersectLineWithPolygon2d(copie, E, D, res);
    if (res.nombre != 2)
        return;
    const t_vect2 S = res.point[0][0] < res.point[1][0] ? res.point[0] : res.point[1];
    copie.StartPolyFermeAtIndice(copie.trouveIndicePointPlusProche(S));
    const int32_t F = copie.trouveIndicePointPlusLoin(S);
    if (F < 0)
        return;
    t_polygone_2d H1 = sub_polygon(copie, 0, F);
    t_polygone_2d H2 = sub_polygon(copie, F, copie.GetCount() - 1);
    // Reversed so that the law's fine steps start at the far end in this half too, then turned
    // back after resampling to join the other half.
    H1.inverser();
    resample_half(H1, p_law, p_edge, p_Lref, p_mastPart, true);
    H1.inverser();
    resample_half(H2, p_law, p_edge, p_Lref, p_mastPart, false);
    for (const t_vect2& point : H1.Elements())
        pv_ring.Ajouter(point);
    // Starts at 1 because the far vertex already closes the first half.
    for (int32_t i = 1; i < H2.GetCount(); ++i)
        pv_ring.Ajouter(H2.Items(i));
}

// Only the upper half of the drawing shapes the ring; the lower half is its mirror image, apart
// from sharp corners. The result is centred on y = 0, starts at the large-x end, passes over the
// top and has N + 1 points, the last repeating the first.
void ResampleSymmetricSection(const t_polygone_2d& p_outline, int32_t p_N, t_polygone_2d& pv_ring) {
    pv_ring.vider();
    const int32_t N = WingRingPointCount(p_N);
    // The outline walked round without its repeated closing point.
    std::vector<t_vect2> Q = p_outline.Elements();
    if (closed_by_repetition(p_outline))
        Q.pop_back();
    const auto n = static_cast<int32_t>(Q.size());
    if (n == 0)
        return;
    const t_cadre cadre = p_outline.cadre(true);
    const float mid = (cadre.minY + cadre.MaxY) / 2;
    int32_t T = 0;
    for (int32_t i = 1; i < n; ++i)
        if (Q[size_t(i)][1] > Q[size_t(T)][1])
            T = i;
    const auto y = [&Q](int32_t i) { return Q[size_t(i)][1]; };
    // From T one way while the vertices stay above the mid-line; the last above or the first below,
    // whichever lies nearer to it.
    const auto bout = [&](int32_t p_pas) {
        int32_t dernier = T;
        for (int32_t k = 0; k < n; ++k) {
            const int32_t suivant = (dernier + p_pas + n) % n;
            if (y(suivant) < mid)
                return std::fabs(y(suivant) - mid) < std::fabs(y(dernier) - mid) ? suivant : dernier;
            dernier = suivant;
        }
        return dernier;
    };
    const int32_t i0 = bout(-1);
    const int32_t i1 = bout(1);
    t_polygone_2d G;
    // Walks from one end over the top to the other, wrapping past the last vertex; the count check
    // stops it if the end is never met.
    for (int32_t i = i0;; i = (i + 1) % n) {
        G.Ajouter({Q[size_t(i)][0], Q[size_t(i)][1] - mid});
        if (i == i1 || G.GetCount() > n)
            break;
    }
    if (G.Items(0)[0] < G.Items(G.GetCount() - 1)[0])
        G.inverser();
    // The tolerances below scale with the distance between the half's ends, so they work the same
    // for small and large sections.
    const float Lc = vect2_distance(G.Items(0), G.Items(G.GetCount() - 1));
    // A half that stops short of the section's full width is extended to the bounding box on the
    // axis, so the ring keeps the whole chord.
    if (std::fabs(G.Items(0)[0] - cadre.MaxX) > Lc / 1000)
        G.inserer({cadre.MaxX, 0}, 0);
    if (std::fabs(G.Items(G.GetCount() - 1)[0] - cadre.minX) > Lc / 1000)
        G.Ajouter({cadre.minX, 0});
    // Both ends must lie exactly on the axis, otherwise the mirrored half would not meet this one.
    // A tiny offset is flattened; a larger one gets an extra point straight above or below it on
    // the axis.
    const t_vect2 premier = G.Items(0);
    if (std::fabs(premier[1]) <= Lc / 100000)
        G.set_element(0, {premier[0], 0});
    else
        G.inserer({premier[0], 0}, 0);
    const t_vect2 dernier = G.Items(G.GetCount() - 1);
    if (std::fabs(dernier[1]) <= Lc / 100000)
        G.set_element(G.GetCount() - 1, {dernier[0], 0});
    else
        G.Ajouter({dernier[0], 0});

    // For N = 20 the half is cut into 10 equal lengths with 9 interior points, giving 11 points,
    // and the mirror adds 10 more for 21 in all.
    const auto h = static_cast<int32_t>(Round(double(N) / 2));
    const float pas = G.longueur_dev() / float(h);
    t_polygone_2d haut;
    haut.Ajouter(G.Items(0));
    const auto interieurs = static_cast<int32_t>(Round(double(N) / 2 - 1));
    for (int32_t k = 1; k <= interieurs; ++k) {
        int32_t avant = 0;
        haut.Ajouter(G.PointaAbs(float(k) * pas, avant));
    }
    haut.Ajouter(G.Items(G.GetCount() - 1));
    pv_ring.transfererFrom(haut);
    for (int32_t i = haut.GetCount() - 2; i >= 0; --i)
        pv_ring.Ajouter({haut.Items(i)[0], -haut.Items(i)[1]});

    // Sharp corners of the drawing keep their place on the ring.
    const int32_t demi = N / 2;
    for (int32_t i = 0; i + 1 < p_outline.GetCount(); ++i) {
        if (!IsWingCorner(p_outline.AngleAuPoint(i, closed_by_repetition(p_outline), true)))
            continue;
        const t_vect2 c{p_outline.Items(i)[0], p_outline.Items(i)[1] - mid};
        // Each corner may only move a point of its own side. For N = 20 these are points 1 to 9
        // above the axis and 11 to 19 below, so the axis points 0, 10 and 20 stay put. A corner on
        // the axis keeps the empty range and moves nothing.
        int32_t debut = 0;
        int32_t fin = -1;
        if (c[1] > 1e-8f) {
            debut = 1;
            fin = demi - 1;
        } else if (c[1] < -1e-8f) {
            debut = N + 1 - demi;
            fin = N - 1;
        }
        int32_t proche = -1;
        float meilleure = 0;
        // The lower half is searched from its end, as its points mirror the upper half's.
        for (int32_t k = 0; k <= fin - debut; ++k) {
            // Point 19 mirrors point 1, so counting down below the axis visits the points in the
            // same order as above, and equal distances are settled alike on both sides.
            const int32_t j = c[1] > 0 ? debut + k : fin - k;
            if (j < 0 || j >= pv_ring.GetCount())
                continue;
            const float d2 = vect2_distance_sq(pv_ring.Items(j), c);
            if (proche < 0 || d2 < meilleure) {
                proche = j;
                meilleure = d2;
            }
        }
        if (proche >= 0)
            pv_ring.set_element(proche, c);
    }
}

// p_turn decides whether parts are rotated and p_moveToConnection whether they are carried to
// their host's connection point; the calculated connection points are stored in either case. The
// laws must have been built for the same point count and edge flags as given here.
void NormaliseSections(const t_WingSectionList& p_sections, t_WingSectionList& pv_out, int32_t p_N,
                       float p_Lref, const t_liste_liste_reels& p_laws, const t_liste_Boolean& p_edgeFlags,
                       bool p_sectionsSym, bool p_moveToConnection, bool p_turn) {
    pv_out.Vider(true);
    pv_out.f_LevelHeights.transfererFrom(p_sections.f_LevelHeights);
    const int32_t nbParts = p_sections.FindNbPart();
    const t_liste_reels sansLoi;
    for (int32_t level = 0; level < p_sections.f_LevelHeights.GetCount(); ++level) {
        // This level's sections already placed, by part.
        std::vector<t_WingSection*> niveau;
        for (int32_t p = 0; p < nbParts; ++p) {
            const t_WingSection* src = p_sections.FindWingSection(level, p);
            // A part missing at this level still gets an empty section, so that positions in the
            // level's list remain part indices.
            auto nouvelle =
                src != nullptr ? std::make_unique<t_WingSection>(*src) : std::make_unique<t_WingSection>();
            t_WingSection& dst = *nouvelle;
            pv_out.ajouterSection(std::move(nouvelle));
            niveau.push_back(&dst);
            if (src == nullptr)
                continue;
            if (src->f_PolySection.GetCount() >= 1) {
                t_polygone_2d ring;
                if (p_sectionsSym) {
                    ResampleSymmetricSection(src->f_PolySection, p_N, ring);
                } else {
                    const t_liste_reels* law = p < p_laws.GetCount() ? p_laws.get_liste_reels(p) : nullptr;
                    const bool edge = p < p_edgeFlags.GetCount() && p_edgeFlags.GET_valeur(p);
                    ResampleSection(src->f_PolySection, law != nullptr ? *law : sansLoi, edge, p_Lref,
                                    dst.IsMastPart(), ring);
                }
                dst.f_PolySection.transfererFrom(ring);
            }

            t_vect2 A{0, 0};
            t_vect2 W{0, 0};
            float v = 0;
            float inclinaison = src->f_inclinaison;
            const t_vect2 versOrigine = vect2_scale(src->f_Offset, -1.0f);
            // The first part has no host: its offset point goes to the origin and it turns there
            // by its own angle.
            if (p == 0) {
                translate_section(dst, versOrigine);
                if (p_turn)
                    rotate_section(dst, src->f_OrientationAngle);
            } else {
                // Only the parts before this one are placed at this level.
                const int32_t hote = src->f_ConnectedToPart;
                // The host is already in place, so its connection point and angle can be used as
                // they are. Angles add up along the chain: own angles of 10, 5 and 3 on parts hung
                // one on the other give 10, 15 and 18. Without a valid host the part attaches at
                // the origin.
                if (hote >= 0 && hote < p) {
                    const t_WingSection& host = *niveau[size_t(hote)];
                    if (p_turn)
                        v = host.f_OrientationAngle;
                    A = host.FindConnection(src->f_ConnectedToConnexion);
                    inclinaison += host.f_inclinaison;
                }
                // In this mode the angle comes from the direction between the attachment point and
                // a target connection, and replaces both the host's angle and the part's own. A
                // target part beyond this one is not placed yet, so W then stays at the origin.
                if (src->f_OrientationMode == 1) {
                    const int32_t cible = src->f_OrientationPart;
                    if (cible >= 0 && cible <= p)
                        W = niveau[size_t(cible)]->FindConnection(src->f_OrientationConnexion);
                    if (p_turn)
                        v = vect2_angle({-1, 0}, vect2_sub(A, W));
                } else if (p_turn) {
                    v += src->f_OrientationAngle;
                }
                // The order matters: the offset point is brought to the origin, the part turns
                // about it, and only then is it moved to the connection. With offset (2, 0), no
                // turn and A = (10, 1), the drawing's point (2, 0) ends at (10, 1).
                translate_section(dst, versOrigine);
                dst.f_OrientationAngle = v;
                if (p_turn)
                    rotate_section(dst, v);
                if (p_moveToConnection)
                    translate_section(dst, A);
            }
            dst.f_ConnectedToConnexionCalculated = A;
            dst.f_ConnectedToConnexion3DCalculated = {0, 0, 0};
            dst.f_OrientationConnexionCalculated = W;
            // Stored with the host's inclination included, so that parts hung on this one inherit
            // the whole chain's sum.
            dst.f_inclinaison = inclinaison;
        }
    }
}

} // namespace tv
