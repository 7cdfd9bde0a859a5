// The margin of a polygon with rounded corners.
#include "curves/curve_helpers.h"
#include "curves/polygone_2d.h"
#include "foundation/circles.h"
#include "foundation/intersections.h"
#include "foundation/lines2d.h"
#include "foundation/numeric.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

namespace tv {

using namespace curve_helpers;

namespace {

// Where no segment has its offset middle clear, the start is looked for at these fractions of
// the segments instead.
constexpr int32_t kStartFractions = 16;
// The signed angle of two opposite directions.
constexpr float kHalfTurn = std::numbers::pi_v<float>;
// An arc turning by less than this angle (radians, about one degree) between ends closer than
// the square root of kShortArcEndsSq (a squared distance: 1e-3 units) is too short to cut into
// pieces: the meeting point of its two tangents stands for it.
constexpr float kShortArcAngle = 0.0175f;
constexpr float kShortArcEndsSq = 1e-6f;

// How the moving disk first touches a later segment CD.
enum class ContactKind { ligne = 1, debut = 2, fin = 3 };

struct RoundedContact {
    float tau = 0.0f;      // travel of the disk centre from the offset of A
    float abscisse = 0.0f; // where along CD, from C
    ContactKind type = ContactKind::ligne;
};

// Pieces of an arc for one precision: Round(p_grandeur / p_precision), or no bound at all when
// the precision is 0 (or so small that the count does not fit).
int64_t NombrePieces(float p_grandeur, float p_precision) {
    if (p_precision == 0.0f)
        return std::numeric_limits<int64_t>::max();
    const int64_t k = Round(double(p_grandeur / p_precision));
    return k == INT64_MIN && p_precision > 0.0f ? std::numeric_limits<int64_t>::max() : k;
}

class RoundedMargin {
public:
    RoundedMargin(const t_polygone_2d& p_poly, float p_d, bool p_gauche, bool p_polyFerme,
                  float p_precisionDist, float p_precisionAngle)
        : f_poly(p_poly), f_pts(p_poly.Elements()), f_n(int32_t(f_pts.size())), f_d(p_d), f_gauche(p_gauche),
          f_ferme(p_polyFerme), f_precisionDist(p_precisionDist), f_precisionAngle(p_precisionAngle) {}

    std::vector<t_vect2> Parcourir();

private:
    const t_polygone_2d& f_poly;
    const std::vector<t_vect2>& f_pts;
    int32_t f_n;
    float f_d;
    bool f_gauche; // the margin lies on the left of the walking direction
    bool f_ferme;
    float f_precisionDist;
    float f_precisionAngle;
    std::vector<t_vect2> f_out;

    t_vect2 P(int32_t i) const { return f_pts[size_t(i)]; }
    // Offset of a segment with unit direction u.
    t_vect2 Decalage(t_vect2 u) const { return vect2_scale(vect2_perpendicular(u, f_gauche), f_d); }
    // A turn of the path towards the margin's side.
    bool VersLaMarge(float p_angle) const { return f_gauche ? p_angle > 0.0f : p_angle < 0.0f; }

    bool Collision(t_vect2 p_A, t_vect2 p_B, float p_s, t_vect2 p_C, t_vect2 p_D,
                   RoundedContact& pv_contact) const;
    float AngleArc(t_vect2 p_S, t_vect2 p_E, t_vect2 p_F) const;
    void Arc(t_vect2 p_S, t_vect2 p_E, t_vect2 p_F, bool p_premier);
    bool Roulis(t_vect2 p_V, t_vect2 p_nEntree, float p_tour, t_vect2 p_G, t_vect2 p_H, float& pv_roulis,
                t_vect2& pv_centre, RoundedContact& pv_contact) const;
    bool ArcRoulant(t_vect2 p_V, t_vect2 p_S, t_vect2 p_E, bool p_premier, int32_t p_premierSegment,
                    int32_t& pv_suite, float& pv_abscisse, bool& pv_auSommet);
    bool JoindreCoin(int32_t p_iV, int32_t& pv_suite, float& pv_abscisse);
    void JoindreDebutSegment(int32_t& pv_j, float& pv_abscisse);
};

// The disk of radius f_d around the offset point, moving along AB from abscissa p_s, against the
// segment CD: the earliest contact before the end of AB, if any.
bool RoundedMargin::Collision(t_vect2 p_A, t_vect2 p_B, float p_s, t_vect2 p_C, t_vect2 p_D,
                              RoundedContact& pv_contact) const {
    t_vect2 u = vect2_sub(p_A, p_B);
    const float L = vect2_normalize(u);
    const t_vect2 nu = vect2_perpendicular(u, f_gauche);
    const t_vect2 O0 = vect2_add_scaled(p_A, nu, f_d);
    const t_vect2 Os = vect2_add_scaled(O0, u, p_s);
    const t_vect2 OB = vect2_add_scaled(p_B, nu, f_d);

    t_polygone_2d bande;
    bande.Ajouter(vect2_add_scaled(Os, nu, -f_d));
    bande.Ajouter(vect2_add_scaled(OB, nu, -f_d));
    bande.Ajouter(vect2_add_scaled(OB, nu, f_d));
    bande.Ajouter(vect2_add_scaled(Os, nu, f_d));
    bande.Ajouter(vect2_add_scaled(Os, nu, -f_d));
    bool croise = false;
    t_vect2 X{};
    int32_t segment = 0;
    SegmentCrossingWithPolylineFrom(bande, p_C, p_D, 0.0f, 0, croise, X, segment);
    const bool possible = croise || vect2_circle_touches_segment(OB, p_C, p_D, f_d, 0.0f) ||
                          bande.est_interieur(p_C) || bande.est_interieur(p_D) ||
                          vect2_distance(p_C, OB) < f_d || vect2_distance(p_D, OB) < f_d;
    if (!possible)
        return false;

    bool trouve = false;
    const auto candidat = [&](t_vect2 p_X, ContactKind p_type, float p_abscisse) {
        const float tau = vect2_distance(O0, p_X);
        if (tau < L && (!trouve || tau < pv_contact.tau)) {
            trouve = true;
            pv_contact = {tau, p_abscisse, p_type};
        }
    };
    // Touching an end point while on the stretch Os .. OB. A point the disk only grazes (a
    // margin away from the offset line, within geom_tolerance) is no contact: the end of a segment
    // doubling back along AB lies there, and jumping to it cut the spike off.
    const auto extremite = [&](t_vect2 p_point, ContactKind p_type, float p_abscisse) {
        t_vect2 X1{};
        t_vect2 X2{};
        if (std::fabs(vect2_cross(u, vect2_sub(Os, p_point))) >= f_d - geom_tolerance ||
            !vect2_line_circle_intersection(p_point, Os, u, f_d, X1, X2))
            return;
        for (const t_vect2& Xk : {X1, X2})
            if (vect2_dot(vect2_sub(Xk, Os), vect2_sub(Xk, OB)) <= 0.0f)
                candidat(Xk, p_type, p_abscisse);
    };
    extremite(p_C, ContactKind::debut, 0.0f);
    t_vect2 e = vect2_sub(p_C, p_D);
    const float Lcd = vect2_normalize(e);
    extremite(p_D, ContactKind::fin, Lcd);
    // Touching the inside of CD: the offset segment crosses CD moved by the margin to either side.
    const t_vect2 perpCD = vect2_perpendicular(e, true);
    for (const float signe : {1.0f, -1.0f}) {
        const t_vect2 Cd = vect2_add_scaled(p_C, perpCD, signe * f_d);
        t_vect2 Xc{};
        if (vect2_segment_vectors_intersection(Os, vect2_sub(Os, OB), Cd, vect2_sub(p_C, p_D), Xc))
            candidat(Xc, ContactKind::ligne, vect2_dot(vect2_sub(p_C, Xc), e));
    }
    return trouve;
}

// The signed angle of the arc about p_F from p_S to p_E.
float RoundedMargin::AngleArc(t_vect2 p_S, t_vect2 p_E, t_vect2 p_F) const {
    const float a = vect2_angle(vect2_sub(p_F, p_S), vect2_sub(p_F, p_E));
    // At an exact half turn the angle alone does not say which way round: the outline goes round
    // the vertex on the margin's side, clockwise when the margin lies on the left.
    return f_gauche && a >= kHalfTurn ? -a : a;
}

// Appends the arc of radius f_d about p_F from p_S to p_E (p_S itself only with p_premier).
void RoundedMargin::Arc(t_vect2 p_S, t_vect2 p_E, t_vect2 p_F, bool p_premier) {
    const t_vect2 rS = vect2_sub(p_F, p_S);
    const float a = AngleArc(p_S, p_E, p_F);
    if (std::fabs(a) < kShortArcAngle && vect2_distance_sq(p_S, p_E) < kShortArcEndsSq) {
        // Too short to cut: the meeting point of the two tangents.
        const t_vect2 w = vect2_perpendicular(rS, !f_gauche);
        f_out.push_back(vect2_add_scaled(p_S, w, std::tan(0.5f * std::fabs(a))));
        return;
    }
    if (f_precisionDist >= 0.0f) {
        const int64_t k1 = NombrePieces(std::fabs(a) * f_d, f_precisionDist);
        const int64_t k2 = NombrePieces(std::fabs(a), f_precisionAngle);
        int64_t k = std::min(k1, k2);
        if (k == std::numeric_limits<int64_t>::max() || k < 1)
            k = 1;
        for (int64_t i = p_premier ? 0 : 1; i <= k; ++i)
            f_out.push_back(vect2_rotate_about(p_F, p_S, float(double(i) * a / double(k))));
        return;
    }
    // Mitre instead of an arc.
    if (f_d <= kMitreMarginMin)
        return;
    if (p_premier)
        f_out.push_back(p_S);
    try {
        t_vect2 X{};
        line2d_intersection(p_S, vect2_perpendicular(rS, true), p_E,
                            vect2_perpendicular(vect2_sub(p_F, p_E), true), X);
        f_out.push_back(X);
    } catch (const Eintersection_droites_paralleles&) {
        // A half turn: the two tangents are parallel and never meet; the ends are joined directly.
    }
    f_out.push_back(p_E);
}

// The offset point rolling about p_V, from the unit offset direction p_nEntree through the
// signed angle p_tour, against the segment GH: the smallest rotation pv_roulis (in the direction
// of the roll) at which the disk of radius f_d around it touches GH, the disk centre then, and
// what of GH it touches. Nothing when the disk touches GH before the roll starts: that contact
// belongs to the walk along the incoming segment.
bool RoundedMargin::Roulis(t_vect2 p_V, t_vect2 p_nEntree, float p_tour, t_vect2 p_G, t_vect2 p_H,
                           float& pv_roulis, t_vect2& pv_centre, RoundedContact& pv_contact) const {
    if (near_equal(p_G, p_H) || !vect2_circle_touches_segment(p_V, p_G, p_H, 2.0f * f_d, 0.0f) ||
        vect2_circle_touches_segment(vect2_add_scaled(p_V, p_nEntree, f_d), p_G, p_H, f_d, 0.0f))
        return false;
    t_vect2 e = vect2_sub(p_G, p_H);
    const float Lgh = vect2_normalize(e);
    bool trouve = false;
    const auto compter = [&](t_vect2 p_O, ContactKind p_type, float p_abscisse) {
        const float roulis = vect2_angle(p_nEntree, vect2_sub(p_V, p_O));
        const bool dedans =
            p_tour > 0.0f ? (roulis >= 0.0f && roulis < p_tour) : (roulis <= 0.0f && roulis > p_tour);
        if (!dedans || (trouve && std::fabs(roulis) >= pv_roulis))
            return;
        trouve = true;
        pv_roulis = std::fabs(roulis);
        pv_centre = p_O;
        pv_contact = {0.0f, p_abscisse, p_type};
    };
    // Centres on the roll circle whose disk is tangent to the line GH within the segment.
    std::array<t_vect2, 2> centres{};
    if (roll_centres_tangent_to_line(p_V, p_G, e, f_d, centres)) {
        for (const t_vect2& O : centres) {
            const t_vect2 pied = vect2_project_on_line(O, p_G, e);
            const float abscisse = vect2_dot(vect2_sub(p_G, pied), e);
            if (abscisse > 0.0f && abscisse < Lgh)
                compter(O, ContactKind::ligne, abscisse);
        }
    }
    // Centres whose disk passes through an end point.
    t_vect2 X1{};
    t_vect2 X2{};
    if (vect2_circle_circle_intersection(p_V, p_G, f_d, f_d, X1, X2) != 0) {
        compter(X1, ContactKind::debut, 0.0f);
        compter(X2, ContactKind::debut, 0.0f);
    }
    if (vect2_circle_circle_intersection(p_V, p_H, f_d, f_d, X1, X2) != 0) {
        compter(X1, ContactKind::fin, Lgh);
        compter(X2, ContactKind::fin, Lgh);
    }
    return trouve;
}

// The arc about p_V from p_S to p_E (p_S itself only with p_premier), stopped where its rolling
// disk first touches one of the segments from p_premierSegment on: then true, with the segment
// the walk goes on along in pv_suite and the abscissa on it in pv_abscisse; pv_auSommet tells a
// contact with a vertex, whose segment the walk then joins from its start.
bool RoundedMargin::ArcRoulant(t_vect2 p_V, t_vect2 p_S, t_vect2 p_E, bool p_premier,
                               int32_t p_premierSegment, int32_t& pv_suite, float& pv_abscisse,
                               bool& pv_auSommet) {
    const float tour = AngleArc(p_S, p_E, p_V);
    const t_vect2 nEntree = vect2_unit(vect2_sub(p_V, p_S));
    bool coupe = false;
    float roulisMin = 0.0f;
    t_vect2 centre{};
    RoundedContact contact;
    int32_t jContact = -1;
    for (int32_t b = p_premierSegment; b <= f_n - 2; ++b) {
        float roulis = 0.0f;
        t_vect2 O{};
        RoundedContact c;
        if (!Roulis(p_V, nEntree, tour, P(b), P(b + 1), roulis, O, c))
            continue;
        if (!coupe || roulis < roulisMin) {
            coupe = true;
            roulisMin = roulis;
            centre = O;
            contact = c;
            jContact = b;
        }
    }
    if (!coupe) {
        Arc(p_S, p_E, p_V, p_premier);
        return false;
    }
    Arc(p_S, centre, p_V, p_premier);
    pv_suite = contact.type == ContactKind::fin ? jContact + 1 : jContact;
    pv_abscisse = contact.type == ContactKind::ligne ? contact.abscisse : 0.0f;
    pv_auSommet = contact.type != ContactKind::ligne;
    return true;
}

// The corner at vertex p_iV: the meeting point of the two offset lines where the path turns
// towards the margin (or goes straight on), an arc about the vertex where it turns away. An arc
// whose rolling disk runs into a later segment stops there, and the walk goes on along that
// segment: true, with the segment in pv_suite and the abscissa on it in pv_abscisse.
bool RoundedMargin::JoindreCoin(int32_t p_iV, int32_t& pv_suite, float& pv_abscisse) {
    const t_vect2 V = P(p_iV);
    const t_vect2 Pp = f_poly.PointPrecedentNonConfondu(p_iV, f_ferme, f_ferme);
    const t_vect2 Pn = f_poly.PointSuivantNonConfondu(p_iV, f_ferme, f_ferme);
    const float g = vect2_angle(vect2_sub(Pp, V), vect2_sub(V, Pn));
    const t_vect2 uEntree = vect2_unit(vect2_sub(Pp, V));
    // A half turn comes out as +pi whichever side the margin is on; the outline goes round it.
    const bool demiTour = g >= kHalfTurn;
    if (g == 0.0f || (VersLaMarge(g) && !demiTour)) {
        f_out.push_back(
            vect2_add_scaled(vect2_add(V, Decalage(uEntree)), uEntree, -f_d * std::tan(0.5f * std::fabs(g))));
        return false;
    }
    const t_vect2 uSortie = vect2_unit(vect2_sub(V, Pn));
    // The later segments the rolling disk could run into; the one leaving the vertex cannot.
    bool auSommet = false;
    if (!ArcRoulant(V, vect2_add(V, Decalage(uEntree)), vect2_add(V, Decalage(uSortie)), true, p_iV + 1,
                    pv_suite, pv_abscisse, auSommet))
        return false;
    if (auSommet)
        JoindreDebutSegment(pv_suite, pv_abscisse);
    return true;
}

// From the contact point just appended round the start of segment pv_j onto its offset line. The
// arc, too, stops where its rolling disk runs into a later segment (in a notch narrower than the
// margin), and the walk then goes on along that one, in pv_j and pv_abscisse.
void RoundedMargin::JoindreDebutSegment(int32_t& pv_j, float& pv_abscisse) {
    for (bool auSommet = true; auSommet;) {
        const t_vect2 Pj = P(pv_j);
        const t_vect2 Q = f_poly.PointSuivantNonConfondu(pv_j, f_ferme, f_ferme);
        const t_vect2 E = vect2_add(Pj, Decalage(vect2_unit(vect2_sub(Pj, Q))));
        auSommet = ArcRoulant(Pj, f_out.back(), E, false, pv_j + 1, pv_j, pv_abscisse, auSommet) && auSommet;
    }
}

std::vector<t_vect2> RoundedMargin::Parcourir() {
    f_out.clear();
    int32_t c = 0;
    float s = 0.0f;
    f_out.push_back(vect2_add(P(0), Decalage(vect2_unit(vect2_sub(P(0), P(1))))));
    for (;;) {
        const t_vect2 A = P(c);
        const t_vect2 B = P(c + 1);
        const t_vect2 u = vect2_unit(vect2_sub(A, B));
        bool touche = false;
        RoundedContact meilleur;
        int32_t jMeilleur = -1;
        const int32_t dernier = c > 0 ? f_n - 2 : f_n - 3;
        for (int32_t b = c + 1; b <= dernier; ++b) {
            // The next segment is in the way only when the path turns towards the margin.
            if (b == c + 1) {
                const float virage = vect2_angle(vect2_sub(A, B), vect2_sub(P(b), P(b + 1)));
                if (!(f_gauche ? virage > 0.0f : virage <= 0.0f))
                    continue;
            }
            RoundedContact contact;
            if (!Collision(A, B, s, P(b), P(b + 1), contact))
                continue;
            if (!touche || contact.tau < meilleur.tau) {
                touche = true;
                meilleur = contact;
                jMeilleur = b;
            }
        }
        if (!touche) {
            int32_t suite = c + 1;
            float abscisse = 0.0f;
            JoindreCoin(c + 1, suite, abscisse);
            c = suite;
            s = abscisse;
        } else {
            f_out.push_back(vect2_add(vect2_add_scaled(A, u, meilleur.tau), Decalage(u)));
            const bool surFin = meilleur.type == ContactKind::fin;
            int32_t suite = surFin ? jMeilleur + 1 : jMeilleur;
            float abscisse = surFin ? 0.0f : meilleur.abscisse;
            if (abscisse < geom_tolerance)
                JoindreDebutSegment(suite, abscisse);
            c = suite;
            s = abscisse;
        }
        if (c >= f_n - 2)
            break;
    }
    if (!f_ferme)
        f_out.push_back(vect2_add(P(f_n - 1), Decalage(vect2_unit(vect2_sub(P(f_n - 2), P(f_n - 1))))));
    return f_out;
}

} // namespace

std::unique_ptr<t_polygone_2d>
t_polygone_2d::get_polygone_marge2(float p_marge, bool p_interieur, bool p_polyFerme,
                                   bool p_optimiserPolySource, bool p_optimiserPolyMarge,
                                   float p_optimisationDistance, float p_optimisationAngle,
                                   float p_precisionDistPtArc, float p_precisionAngulaireArc) const {
    auto res = std::make_unique<t_polygone_2d>();
    if (GetCount() == 0)
        return res;
    const float d = std::fabs(p_marge);

    t_polygone_2d copie;
    copie.transfererFrom(*this);
    // The walk reads a closed polygon as closed by repetition.
    if (p_polyFerme && !near_equal(copie.premier(), copie.dernier()))
        copie.fermer();
    const bool trigo = p_polyFerme ? copie.SensRotationIsTrigo() : true;
    const bool gauche = trigo ? p_interieur : !p_interieur;
    const auto decalage = [&](t_vect2 u) { return vect2_scale(vect2_perpendicular(u, gauche), d); };

    if (p_optimiserPolySource)
        copie.OptimiserNombrePtsMethodeDouglasPeuckers(p_optimisationDistance, p_optimisationAngle, false,
                                                       nullptr);
    else
        copie.retirer_doublons(geom_tolerance);
    const auto& pts = copie.Elements();
    const int32_t n = copie.GetCount();
    if (n < 2 || std::all_of(pts.begin(), pts.end(), [&](t_vect2 p) { return near_equal(p, pts.front()); }))
        return res;

    if (p_polyFerme) {
        // Start on a straight stretch whose offset lies clear of the rest of the polygon, so that
        // the walk begins and ends on the margin proper: the middle of the first segment that
        // has one clear. Where sharp corners leave no middle clear, another point along a
        // segment will do; with none at all the polygon cannot hold the margin.
        const auto libre = [&](int32_t i, float fraction) {
            const t_vect2 A = pts[size_t(i)];
            const t_vect2 B = pts[size_t(i + 1)];
            const t_vect2 M = vect2_add(vect2_add_scaled(A, vect2_sub(A, B), fraction),
                                        decalage(vect2_unit(vect2_sub(A, B))));
            for (int32_t k = 1; k < n; ++k) {
                const int32_t j = (i + k) % n;
                const t_vect2 C = pts[size_t(j)];
                const t_vect2 D = pts[size_t((j + 1) % n)];
                if (!near_equal(C, D) && vect2_circle_touches_segment(M, C, D, d, 0.0f))
                    return false;
            }
            return true;
        };
        int32_t depart = -1;
        float fractionDepart = 0.5f;
        for (int32_t passe = 0; passe < 2 && depart < 0; ++passe) {
            for (int32_t i = 0; i + 2 < n && depart < 0; ++i) {
                if (near_equal(pts[size_t(i)], pts[size_t(i + 1)]))
                    continue;
                if (passe == 0) {
                    if (libre(i, 0.5f))
                        depart = i;
                    continue;
                }
                for (int32_t k = 1; k < kStartFractions && depart < 0; ++k) {
                    const float fraction = float(k) / float(kStartFractions);
                    if (2 * k != kStartFractions && libre(i, fraction)) {
                        depart = i;
                        fractionDepart = fraction;
                    }
                }
            }
        }
        if (depart < 0)
            return res;
        const t_vect2 A = pts[size_t(depart)];
        const t_vect2 B = pts[size_t(depart + 1)];
        copie.inserer(vect2_add_scaled(A, vect2_sub(A, B), fractionDepart), depart + 1);
        copie.StartPolyFermeAtIndice(depart + 1);
    }

    RoundedMargin marge(copie, d, gauche, p_polyFerme, p_precisionDistPtArc, p_precisionAngulaireArc);
    res->Edit().Points() = marge.Parcourir();
    if (p_optimiserPolyMarge)
        res->OptimiserNombrePtsMethodeDouglasPeuckers(p_optimisationDistance, p_optimisationAngle, false,
                                                      nullptr);
    else
        res->retirer_doublons(geom_tolerance);
    if (p_polyFerme)
        res->fermer();
    return res;
}

} // namespace tv
