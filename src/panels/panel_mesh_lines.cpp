// Families of generatrices across a panel's 2D contour for the meshing methods that lay them.
#include "panels/panel_mesh_lines.h"

#include "curves/courbe.h"
#include "curves/crossings2d.h"
#include "curves/polygone_2d.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "platform/number_text.h"
#include "rig/records/orientation2d.h"
#include "zones/arbre_zones.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace tv {

namespace {

// A factor of 1 gives 40 stations and 0.5 gives 20. The assertion further down ties this value to
// kMaxMeshStations, so changing one alone stops the build.
constexpr float kStationsParUnite = 40.0f;
// Must itself be even, because MeshStationCount returns it as it stands for a factor that is not a
// number.
constexpr int32_t kStationsMin = 10;
// The half width of the parameter step the guide's tangent is taken over.
constexpr float kPasTangente = 0.01f;
// Beyond this many extension lines at one end the guide's extension is taken to circle.
constexpr int32_t kExtensionsMaxParStation = 10;
// How far inside the contour a Bezier anchor must lie to give the direction.
constexpr float kToleranceAncreInterieure = 0.001f;
// The first pass tries the guide where it lies and may move it onto the panel. The second tries
// the moved guide and returns in each of its branches, so the guide is moved at most once.
constexpr int32_t kPassesParallele = 2;

t_vect2 gauche(t_vect2 v) {
    return vect2_perpendicular(v, true);
}

t_vect2 droite(t_vect2 v) {
    return vect2_perpendicular(v, false);
}

t_vect2 xy(t_vect3 p) {
    return {p[0], p[1]};
}

t_res_idpoly croiser(const t_liste_vect2& p_poly, t_vect2 p_point, t_vect2 p_dir) {
    t_res_idpoly res;
    IntersectLineWithPolyline(p_poly, p_point, p_dir, res);
    return res;
}

// The lines laid so far, across the panel in order, and the chords of those that crossed it.
struct Famille {
    // bases and directions grow together, one entry for each line tried, including those that miss
    // the contour, so Prolonger can still step on from a station off the panel.
    std::deque<t_vect2> bases;
    std::deque<t_vect2> directions;
    // P1 and cordes share their own index, which is not that of bases: with 11 stations of which 9
    // cross the contour, bases holds 11 entries and cordes 9. A chord runs from P1 to P1 plus its
    // vector.
    std::deque<t_vect2> P1;
    std::deque<t_vect2> cordes;
};

// The records of a family laid outwards from a middle station. Those laid before the others are
// appended in the order they are laid and turned round once the family is done, so that no record
// is inserted at the front of a list (a family may hold some ten thousand lines).
struct RecordsDeuxCotes {
    // apres is the caller's own object, so lines laid after the middle go straight into it, while
    // those laid before wait in avant. The caller's lists must be empty at the start, or
    // Rassembler would put the earlier lines ahead of what was there.
    explicit RecordsDeuxCotes(GeneratrixCrossings& pv_records) : apres(pv_records) {}
    GeneratrixCrossings avant;
    GeneratrixCrossings& apres;

    // Leaves every record in apres, in order across the panel.
    void Rassembler() {
        const auto joindre = [](auto& pv_debut, auto& pv_fin) {
            pv_debut.inverser();
            auto& debut = pv_debut.Elements();
            auto& fin = pv_fin.Elements();
            debut.insert(debut.end(), fin.begin(), fin.end());
            fin.swap(debut);
            debut.clear();
        };
        // The six lists are joined alike because entry i of each describes the same line.
        joindre(avant.a1, apres.a1);
        joindre(avant.b1, apres.b1);
        joindre(avant.a2, apres.a2);
        joindre(avant.b2, apres.b2);
        joindre(avant.f1, apres.f1);
        joindre(avant.f2, apres.f2);
    }
};

// Keeps the chord of a line that crossed the contour at p_res, apart from its neighbour, and
// records the line, before or after the others.
void GarderCorde(const t_polygone_2d& p_contour, t_vect2 p_base, t_vect2 p_dir, const t_res_idpoly& p_res,
                 bool p_avant, Famille& pv_famille, RecordsDeuxCotes& pv_records) {
    t_vect2 P1 = p_res.point[0];
    t_vect2 d = point2d_difference(p_res.point[1], p_res.point[0]);
    if (p_avant) {
        pv_famille.P1.push_front(P1);
        pv_famille.cordes.push_front(d);
    } else {
        pv_famille.P1.push_back(P1);
        pv_famille.cordes.push_back(d);
    }
    // The new chord is already in the family, at index 0 or n - 1, so its neighbour towards the
    // middle is at 1 or n - 2. The first chord has no neighbour to be kept apart from.
    const size_t n = pv_famille.cordes.size();
    if (n >= 2) {
        const size_t voisin = p_avant ? 1 : n - 2;
        if (SeparateGeneratrixChords(P1, d, pv_famille.P1[voisin], pv_famille.cordes[voisin], p_avant)) {
            // P1 and d were rewritten in place. The line to record must follow them, or the
            // records would still hold the station's line that crosses its neighbour.
            p_base = P1;
            p_dir = d;
            // Crossing the contour again puts the rebuilt chord's ends back in the order the
            // intersection gives them. With fewer than two crossings the rebuilt chord is kept as
            // it is.
            const t_res_idpoly res = croiser(p_contour, P1, d);
            if (res.nombre >= 2) {
                P1 = res.point[0];
                d = point2d_difference(res.point[1], res.point[0]);
            }
            const size_t ici = p_avant ? 0 : n - 1;
            pv_famille.P1[ici] = P1;
            pv_famille.cordes[ici] = d;
        }
    }
    // The line is appended on both sides, since Rassembler turns avant round later.
    // RecordGeneratrix wants exactly two crossings, so a line from Prolonger with more of them
    // keeps its chord in the family but gets no record.
    RecordGeneratrix(p_contour, p_base, p_dir, false, p_avant ? pv_records.avant : pv_records.apres);
}

// Extends the family beyond its first (p_avant) or last line, each step turned by minus the
// turn of the last two steps there, until a line misses the contour (that line is kept in the
// family, not recorded). With p_cible the lines are not intersected: the family grows until the
// point lies between the last two lines.
void Prolonger(const t_polygone_2d& p_contour, bool p_avant, float p_angleDecalage, int32_t p_max,
               Famille& pv_famille, RecordsDeuxCotes* pv_records, const t_vect2* p_cible) {
    std::deque<t_vect2>& S = pv_famille.bases;
    // A step needs two bases; with fewer there is nothing to extend from.
    if (S.size() < 2)
        return;
    const size_t m = S.size();
    // Measured once, before any line is added. Each new step is turned from the one just laid, so
    // the turn builds up: at 5 degrees, the first step is turned by 5 from the last original one
    // and the second by 10. Two bases alone give no turn, and the extension runs straight.
    const float theta =
        m < 3 ? 0.0f
        : p_avant
            ? vect2_angle(point2d_difference(S[1], S[2]), point2d_difference(S[0], S[1]))
            : vect2_angle(point2d_difference(S[m - 2], S[m - 3]), point2d_difference(S[m - 1], S[m - 2]));
    for (int32_t i = 0; i < p_max; ++i) {
        const size_t k = S.size();
        const t_vect2 dernier = p_avant ? S[0] : S[k - 1];
        const t_vect2 pas = vect2_rotate(
            p_avant ? point2d_difference(S[0], S[1]) : point2d_difference(S[k - 1], S[k - 2]), -theta);
        // Coinciding bases give a step without a direction, which would lay the same base again
        // until p_max ran out.
        if (vect2_length(pas) <= 0.0f)
            return;
        const t_vect2 base = vect2_add(dernier, pas);
        // Steps at the front run against the guide, so the opposite perpendicular is taken there.
        // On a guide running along (1, 0), the right of (-1, 0) is the left of (1, 0), and the
        // lines keep pointing to the same side at both ends.
        const t_vect2 dir = vect2_rotate(p_avant ? droite(pas) : gauche(pas), -p_angleDecalage);
        if (p_avant) {
            S.push_front(base);
            pv_famille.directions.push_front(dir);
        } else {
            S.push_back(base);
            pv_famille.directions.push_back(dir);
        }
        // This branch never reaches the recording below, so pv_records may be null when p_cible is
        // given, and must not be otherwise. The point is between two lines when it lies on
        // different sides of the new one and the one before it.
        if (p_cible != nullptr) {
            const size_t j = p_avant ? 1 : S.size() - 2;
            const bool ici = vect2_right_of_line(base, vect2_add(base, dir), *p_cible);
            const bool avant = vect2_right_of_line(S[j], vect2_add(S[j], pv_famille.directions[j]), *p_cible);
            if (ici != avant)
                return;
            continue;
        }
        const t_res_idpoly res = croiser(p_contour, base, dir);
        if (res.nombre < 2)
            return;
        GarderCorde(p_contour, base, dir, res, p_avant, pv_famille, *pv_records);
    }
}

} // namespace

// GetCount reads a1 alone, so the lists must be emptied together to stay in step.
void GeneratrixCrossings::vider() {
    a1.vider();
    b1.vider();
    a2.vider();
    b2.vider();
    f1.vider();
    f2.vider();
}

static_assert(double(kMaxMeshStations) == double(kStationsParUnite) * double(kMaxMeshPrecisionFactor));

// The result is even so that station n / 2 falls at the exact middle of the guide, where
// LayOrthogonalGeneratrices starts.
int32_t MeshStationCount(float p_facteurPrecision) {
    // Counted in doubles and bounded before it is narrowed.
    const double stations = double(kStationsParUnite) * std::fabs(double(p_facteurPrecision));
    // Has to come before the bounding: std::min would hand the NaN on, and converting it to an
    // integer is undefined.
    if (std::isnan(stations))
        return kStationsMin;
    auto n = static_cast<int32_t>(Round(std::min(stations, double(kMaxMeshStations))));
    if (n <= kStationsMin)
        n = kStationsMin;
    // A count of 21 becomes 22. The cap is even, so this step cannot go past it: 3999 becomes
    // 4000.
    if (n % 2 != 0)
        ++n;
    return n;
}

bool RecordGeneratrix(const t_polygone_2d& p_contour, t_vect2 p_point, t_vect2 p_dir, bool p_avant,
                      GeneratrixCrossings& pv_records) {
    const t_res_idpoly res = croiser(p_contour, p_point, p_dir);
    // A record has room for two crossings, so a line that cuts a concave contour four times is
    // refused as well as one that misses it.
    if (res.nombre != 2)
        return false;
    const int32_t count = p_contour.GetCount();
    int32_t a[2] = {};
    int32_t b[2] = {};
    float f[2] = {};
    for (int32_t j = 0; j < 2; ++j) {
        a[j] = res.indice[static_cast<size_t>(j)];
        // The closed contour repeats its first point at the end, so the point after the last one
        // is at index 1, not 0. With 5 points, segment start 3 ends at 4, and start 4 ends at 1.
        b[j] = a[j] + 1 >= count ? 1 : a[j] + 1;
        const t_vect2 Ca = p_contour.Items(a[j]);
        // The fraction is the root of a ratio of squared distances: a crossing 1 along a segment
        // of length 4 gives sqrt(1 / 16) = 0.25. A segment of no length gives 0 instead of a
        // division by zero.
        const float longueur = vect2_distance_sq(p_contour.Items(b[j]), Ca);
        f[j] = longueur > 0.0f
                   ? std::sqrt(vect2_distance_sq(res.point[static_cast<size_t>(j)], Ca) / longueur)
                   : 0.0f;
    }
    // Inserting at the front shifts the whole of each list, so its cost grows with the records
    // already held.
    if (p_avant) {
        pv_records.a1.inserer(a[0], 0);
        pv_records.b1.inserer(b[0], 0);
        pv_records.a2.inserer(a[1], 0);
        pv_records.b2.inserer(b[1], 0);
        pv_records.f1.inserer(f[0], 0);
        pv_records.f2.inserer(f[1], 0);
    } else {
        pv_records.a1.ajouter(a[0]);
        pv_records.b1.ajouter(b[0]);
        pv_records.a2.ajouter(a[1]);
        pv_records.b2.ajouter(b[1]);
        pv_records.f1.Ajouter(f[0]);
        pv_records.f2.Ajouter(f[1]);
    }
    return true;
}

bool SeparateGeneratrixChords(t_vect2& pv_P1, t_vect2& pv_d, t_vect2 p_Q1, t_vect2 p_e, bool p_avant) {
    const double dx = pv_d[0];
    const double dy = pv_d[1];
    const double ex = p_e[0];
    const double ey = p_e[1];
    // Parallel chords, or one of no length, have no single meeting point. Past this test e is not
    // null, so its larger component can be divided by.
    if (dx * ey - dy * ex == 0.0)
        return false;
    // P1 + s d = Q1 + u e, u eliminated through the larger component of e.
    const double px = double(pv_P1[0]) - p_Q1[0];
    const double py = double(pv_P1[1]) - p_Q1[1];
    double s = 0.0;
    // With P1 = (0, 0), d = (2, 2), Q1 = (1, 0) and e = (0, 2), the second form gives s = 1 / 2, a
    // crossing at (1, 1).
    if (std::fabs(ex) >= std::fabs(ey))
        s = (ey * px / ex - py) / (dy - ey * dx / ex);
    else
        s = (ex * py / ey - px) / (dx - ex * dy / ey);
    // Written as a negation so that a NaN is refused too. Chords that only touch at an end of the
    // new one, s = 0 or 1, are left alone. u is not tested, so the neighbour counts as an endless
    // line.
    if (!(s > 0.0 && s < 1.0))
        return false;
    const t_vect2 Q2 = vect2_add(p_Q1, p_e);
    const bool aGauche = IsCounterClockwise2D(p_Q1, Q2, pv_P1);
    // A line laid before its neighbour belongs on the neighbour's left, one laid after on its
    // right. If the new start is on its proper side, it is kept and joined to the neighbour's end;
    // otherwise the neighbour's start is joined to the new end. For P1 = (0, 0), d = (2, 2)
    // against (1, 0) to (1, 2), a line before becomes (0, 0) to (1, 2), and a line after (1, 0) to
    // (2, 2).
    if ((p_avant && aGauche) || (!p_avant && !aGauche)) {
        pv_d = point2d_difference(Q2, pv_P1);
    } else {
        const t_vect2 fin = vect2_add(pv_P1, pv_d);
        pv_P1 = p_Q1;
        pv_d = point2d_difference(fin, p_Q1);
    }
    return true;
}

void LayParallelFamily(const t_polygone_2d& p_contour, t_vect2 p_R, t_vect2 p_D, int32_t p_nombre,
                       GeneratrixCrossings& pv_records) {
    const int32_t count = p_contour.GetCount();
    if (count < 2)
        return;
    const t_vect2 R2 = vect2_add(p_R, p_D);
    float dMin = 1e10f;
    float dMax = -1e10f;
    t_vect2 Cmin = p_contour.Items(0);
    t_vect2 Cmax = p_contour.Items(0);
    // The last point is skipped because it repeats the first.
    for (int32_t i = 0; i + 1 < count; ++i) {
        const t_vect2 C = p_contour.Items(i);
        const float d = vect2_signed_distance_to_line(C, p_R, R2);
        if (d < dMin) {
            dMin = d;
            Cmin = C;
        }
        if (d > dMax) {
            dMax = d;
            Cmax = C;
        }
    }
    const t_vect2 etendue = point2d_difference(Cmax, Cmin);
    for (int32_t k = 1; k <= p_nombre; ++k) {
        // Dividing by p_nombre + 1 leaves out both extreme points, where a line would merely graze
        // the contour. Two lines fall at 1/3 and 2/3.
        const float t = static_cast<float>(k) / static_cast<float>(p_nombre + 1);
        // Distance to the reference line varies evenly from Cmin to Cmax, so the lines are evenly
        // spaced even where that segment is not square to p_D. A line without exactly two
        // crossings is not recorded, so there may be fewer than p_nombre records.
        RecordGeneratrix(p_contour, {Cmin[0] + t * etendue[0], Cmin[1] + t * etendue[1]}, p_D, false,
                         pv_records);
    }
}

void LayOrthogonalGeneratrices(const t_polygone_2d& p_contour, const t_courbe& p_guide, int32_t p_n,
                               float p_angleDecalage, GeneratrixCrossings& pv_records) {
    RecordsDeuxCotes records(pv_records);
    Famille famille;
    const auto station = [&](int32_t k, bool p_avant) {
        const float t = static_cast<float>(k) / static_cast<float>(p_n);
        const t_vect2 P = xy(p_guide.Point_a(t));
        // The tangent is the difference of two points 0.01 either side of t, held within 0 to 1.
        // At t = 0 it is taken from 0 to 0.01, on one side only.
        const t_vect2 T = point2d_difference(xy(p_guide.Point_a(std::min(t + kPasTangente, 1.0f))),
                                             xy(p_guide.Point_a(std::max(t - kPasTangente, 0.0f))));
        const t_vect2 D = gauche(T);
        if (p_avant) {
            famille.bases.push_front(P);
            famille.directions.push_front(D);
        } else {
            famille.bases.push_back(P);
            famille.directions.push_back(D);
        }
        const t_res_idpoly res = croiser(p_contour, P, D);
        if (res.nombre == 2)
            GarderCorde(p_contour, P, D, res, p_avant, famille, records);
    };
    // Working outwards lets each chord be compared with the one already laid nearer the middle.
    // For p_n = 10 the order is 5, then 4 down to 0, then 6 up to 10.
    station(p_n / 2, false);
    for (int32_t k = p_n / 2 - 1; k >= 0; --k)
        station(k, true);
    for (int32_t k = p_n / 2 + 1; k <= p_n; ++k)
        station(k, false);

    // For 40 stations this allows 410 extension lines at each end.
    const int32_t maxExtensions = kExtensionsMaxParStation * (p_n + 1);
    Prolonger(p_contour, true, p_angleDecalage, maxExtensions, famille, &records, nullptr);
    Prolonger(p_contour, false, p_angleDecalage, maxExtensions, famille, &records, nullptr);
    // Must follow both extensions and precede the return, as the lines laid before the middle are
    // still missing from pv_records until here.
    records.Rassembler();
    if (famille.cordes.size() >= 2)
        return;

    t_vect2 reference{};
    t_vect2 direction{};
    if (famille.cordes.size() == 1) {
        // The single chord's record is dropped because the two lines laid below replace it.
        // Without any chord nothing was recorded, so the other branch has nothing to clear.
        pv_records.vider();
        reference = famille.P1[0];
        direction = famille.cordes[0];
    } else {
        if (famille.bases.empty() || p_contour.GetCount() == 0)
            return;
        const t_vect2 M = p_contour.GetBaryPoints();
        const auto cote = [&](size_t i) {
            return vect2_right_of_line(famille.bases[i], vect2_add(famille.bases[i], famille.directions[i]),
                                       M);
        };
        const size_t dernier = famille.bases.size() - 1;
        size_t paire = 0;
        // M on the same side of the first and last lines is taken to lie beyond the family, which
        // is then extended at the end nearer to M, the last one on a tie. Otherwise the side
        // changes somewhere inside, and the scan stops at the first neighbouring pair where it
        // does.
        if (cote(0) == cote(dernier)) {
            const auto distance = [&](size_t i) {
                return std::fabs(vect2_signed_distance_to_line(
                    M, famille.bases[i], vect2_add(famille.bases[i], famille.directions[i])));
            };
            const bool parLaFin = distance(dernier) <= distance(0);
            Prolonger(p_contour, !parLaFin, p_angleDecalage, maxExtensions, famille, nullptr, &M);
            // The pair wanted is now the outermost one at the extended end. It is used even if the
            // extension ran out of steps before passing M.
            paire = parLaFin ? famille.bases.size() - 2 : 0;
        } else {
            while (paire + 1 < dernier && cote(paire) == cote(paire + 1))
                ++paire;
        }
        if (paire + 1 >= famille.directions.size())
            return;
        reference = M;
        direction = vect2_scale(vect2_add(famille.directions[paire], famille.directions[paire + 1]), 0.5f);
    }
    LayParallelFamily(p_contour, reference, direction, 2, pv_records);
}

t_vect2 ParallelMeshDirection(const t_polygone_2d& p_contour, const t_courbe& p_guide) {
    if (p_guide.GetType_courbe() == t_type_courbe::bezier && p_guide.GetoptionCourbe() == 1) {
        const int32_t nb = p_guide.GetNbPointsControle();
        const t_vect2 G = p_contour.GetBaryCentre();
        int32_t proche = -1;
        int32_t procheDedans = -1;
        float dProche = 0.0f;
        float dDedans = 0.0f;
        std::vector<t_vect2> tangentes;
        for (int32_t i = 0; i < nb; ++i) {
            const bool dernier = i == nb - 1;
            // The last anchor is read at index 2 and the others at 10 * i, so four anchors are
            // read at 0, 10, 20 and 2. The first and last take their tangent from points 3 and 4,
            // an inner one from the two points after it.
            const t_vect2 ancre = p_guide.get_point_controle(dernier ? 2 : 10 * i);
            const t_vect2 tangente = i == 0    ? point2d_difference(p_guide.get_point_controle(3), ancre)
                                     : dernier ? point2d_difference(p_guide.get_point_controle(4), ancre)
                                               : point2d_difference(p_guide.get_point_controle(10 * i + 2),
                                                                    p_guide.get_point_controle(10 * i + 1));
            tangentes.push_back(tangente);
            const float d = vect2_distance_sq(ancre, G);
            if (proche < 0 || d < dProche) {
                proche = i;
                dProche = d;
            }
            if (p_contour.est_interieur_eps(ancre, kToleranceAncreInterieure) &&
                (procheDedans < 0 || d < dDedans)) {
                procheDedans = i;
                dDedans = d;
            }
        }
        // An anchor inside the contour wins over a nearer one outside: squared distances of 9
        // inside and 4 outside give the inside one. A curve without anchors goes on to the
        // polyline method below.
        if (proche >= 0)
            return tangentes[static_cast<size_t>(procheDedans >= 0 ? procheDedans : proche)];
    }

    t_polygone_2d poly(p_guide.GetPolygone2d());
    const int32_t n = poly.GetCount();
    if (n < 2)
        return {1.0f, 0.0f};
    const auto translater = [&poly](t_vect2 p_v) {
        for (int32_t i = 0; i < poly.GetCount(); ++i)
            poly.set_element(i, vect2_add(poly.Items(i), p_v));
    };
    const auto premierCroisement = [&p_contour](t_vect2 p_point, t_vect2 p_dir, t_vect2& pv_point) {
        const t_res_idpoly res = croiser(p_contour, p_point, p_dir);
        pv_point = res.point[0];
        return res.nombre == 2;
    };
    for (int32_t passe = 0; passe < kPassesParallele; ++passe) {
        const t_vect2 S = poly.Items(0);
        const t_vect2 E = poly.Items(n - 1);
        t_liste_indice idsContour;
        t_liste_indice idsPoly;
        t_liste_vect2 croisements;
        PolylineCrossingsWithPolygon(p_contour, poly, idsContour, idsPoly, croisements);
        std::vector<t_vect2> X(croisements.Elements().begin(), croisements.Elements().end());
        if (!X.empty()) {
            // A single crossing means the direction lacks a second point. An end of the guide
            // inside the panel is carried on along its end segment to the contour; the start's
            // point goes in front and the end's behind, to keep the guide's order. Failing both,
            // the guide's end farther from the crossing serves.
            if (X.size() == 1) {
                t_vect2 c{};
                if (p_contour.est_interieur(S) &&
                    premierCroisement(S, point2d_difference(poly.Items(1), S), c))
                    X.insert(X.begin(), c);
                if (p_contour.est_interieur(E) &&
                    premierCroisement(E, point2d_difference(poly.Items(n - 2), E), c))
                    X.push_back(c);
                if (X.size() == 1)
                    X.push_back(vect2_distance_sq(S, X[0]) >= vect2_distance_sq(E, X[0]) ? S : E);
            }
            t_vect2 D = point2d_difference(X.back(), X.front());
            // Crossings too close together give no usable direction, so the guide's own ends are
            // tried, then the x axis.
            if (vect2_length(D) < kMeshDirectionNulle)
                D = point2d_difference(E, S);
            if (vect2_length(D) < kMeshDirectionNulle)
                D = {1.0f, 0.0f};
            return D;
        }
        const t_vect2 G = p_contour.GetBaryPoints();
        if (passe == 0) {
            const t_vect2 Np = gauche(point2d_difference(E, S));
            // The panel lies at least partly level with an end of the guide, so the guide is
            // shifted to bring its nearest point onto G, then tried again.
            if (croiser(p_contour, S, Np).nombre > 0 || croiser(p_contour, E, Np).nombre > 0) {
                translater(point2d_difference(G, ProjectPointOnPolyline(G, poly)));
                continue;
            }
            const t_vect2 C0 = p_contour.Items(0);
            const float dS = vect2_signed_distance_to_line(C0, S, vect2_add(S, Np));
            const float dE = vect2_signed_distance_to_line(C0, E, vect2_add(E, Np));
            // Neither perpendicular meets the contour, so one contour point tells the side for all
            // of it. For a guide from x = 0 to 10, a panel at 15 is at 15 and 5, product positive,
            // hence beyond an end, whose end segment gives the direction. A panel at 5 is at 5 and
            // -5, hence between the ends.
            if (dS * dE >= 0.0f) {
                return vect2_right_of_line(S, vect2_add(S, Np), C0)
                           ? point2d_difference(poly.Items(n - 1), poly.Items(n - 2))
                           : point2d_difference(poly.Items(0), poly.Items(1));
            }
            const t_vect2 J = vect2_project_on_line(G, S, point2d_difference(E, S));
            // The guide is moved square to its chord where possible. With the chord on y = 0, G =
            // (4, 6) and the guide passing through (4, 1), the shift is (0, 5).
            const t_res_idpoly res = croiser(poly, G, point2d_difference(J, G));
            const t_vect2 cible = res.nombre > 0 ? res.point[0] : ProjectPointOnPolyline(G, poly);
            translater(point2d_difference(G, cible));
            continue;
        }
        // Still no crossing after the move. A guide that lies inside the panel is carried on at
        // both ends to the contour.
        if (p_contour.est_interieur(S)) {
            t_vect2 cS{};
            t_vect2 cE{};
            if (premierCroisement(S, point2d_difference(poly.Items(1), S), cS) &&
                premierCroisement(E, point2d_difference(poly.Items(n - 2), E), cE))
                return point2d_difference(cE, cS);
        }
        return point2d_difference(E, S);
    }
    return point2d_difference(poly.Items(n - 1), poly.Items(0));
}

t_vect2 AutoMeshDirection(const t_polygone_2d& p_contour, const t_polygone_2d& p_coins,
                          const t_liste_entiers& p_positionsCoutures) {
    const auto C = [&p_contour](int32_t i) { return p_contour.Items(i); };
    const int32_t nb = p_positionsCoutures.GetCount();
    const auto s = [&p_positionsCoutures](int32_t i) { return p_positionsCoutures.Items(i); };
    bool utilisables = false;
    t_vect2 A{};
    if (nb == 2) {
        A = point2d_difference(C(s(1)), C(s(0)));
        utilisables = vect2_length(A) > kMeshDirectionNulle;
    } else if (nb == 4) {
        const t_vect2 a = point2d_difference(C(s(1)), C(s(0)));
        const t_vect2 b = point2d_difference(C(s(3)), C(s(2)));
        utilisables = vect2_length(a) > kMeshDirectionNulle && vect2_length(b) > kMeshDirectionNulle;
        // Chords on facing sides of a contour followed round run opposite ways, so subtracting
        // adds them up: (10, 0) and (-8, 0) give (18, 0), where a sum would leave (2, 0). The
        // longer chord weighs more.
        A = point2d_difference(a, b);
    }
    if (utilisables)
        vect2_normalize(A);
    else
        A = p_coins.DirectionPrincipale(p_coins.GetBaryCentre());
    return gauche(A);
}

} // namespace tv
