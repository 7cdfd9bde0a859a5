// The seam and outline instructions of a panel mesh: the zone's seams and the sail's outline
// edges seen in the zone's plane, the overlaps and post-modifications (hems, drawing widths,
// yarn extensions) they give a panel's internal contour, and their entries in the mesh with their
// ends and middle tied to the panel's nodes.
#include "curves/crossings2d.h"
#include "curves/listes_polygones.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "foundation/list_ops.h"
#include "foundation/listes.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "platform/number_text.h"
#include "seams/a_developper.h"
#include "seams/couture.h"
#include "seams/development_records.h"
#include "surface/contour.h"
#include "surface/contour_zone.h"
#include "surface/sail_context.h"
#include "surface/skeleton.h"
#include "zones/arbre_zones.h"
#include "zones/fourreau.h"
#include "zones/plan_de_coupe.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

namespace tv {

namespace {

// 22.5 degrees: the largest angle between a panel side and a sail edge, the largest difference in
// bend for a middle node, and the default param2 of a post-modification.
constexpr float kPiSur8 = std::numbers::pi_v<float> / 8.0f;
// Overlaps and yarn extensions at or below this are none.
constexpr float kValeurMinInstruction = 0.0001f;
// An overlap between seam points this few apart, with ends closer than twice its value, has no
// middle of its own.
constexpr int32_t kEcartPointsMilieuPropre = 5;
// Marks a node index or node type in a mesh entry for which no node was found; valid indices start
// at 0.
constexpr int32_t kNonResolu = -1;
// Mesh entries refer to nodes, so the 2D points of the panel contour are overwritten with this
// value when an instruction is transferred.
constexpr t_vect2 kPoint2dNonResolu{-999.0f, -999.0f};
constexpr int32_t kTypeNoeudCouture = 0;
constexpr int32_t kTypeNoeudExtremite = 1;
// With this unit the minimum edge length is a fraction of the length of the bordure, not a length.
constexpr int32_t kUniteLongueurBordure = 1;
// The first three values select the family of widths in AddHemmingPostModifs; the kAction values
// that follow are what it writes into the post-modification.
constexpr int32_t kOurletsMarques = 0;
constexpr int32_t kLargeursDessin = 1;
constexpr int32_t kExtensionsFilsBords = 2;
constexpr int32_t kActionOurletMarque = 0;
constexpr int32_t kActionOurletNonMarque = 4;
constexpr int32_t kActionLargeurDessin = 1;
constexpr int32_t kActionExtensionFilsBord = 2;
constexpr int32_t kActionExtensionFilsCouture = 3;
// Delimitation of panels by single seams, the one a patches plan lays its seam overlaps with.
constexpr int32_t kDelimitationCouturesSimples = 0;

t_vect2 milieu(t_vect2 p_a, t_vect2 p_b) {
    return {(p_a[0] + p_b[0]) / 2.0f, (p_a[1] + p_b[1]) / 2.0f};
}

t_vect3 milieu(t_vect3 p_a, t_vect3 p_b) {
    return {(p_a[0] + p_b[0]) / 2.0f, (p_a[1] + p_b[1]) / 2.0f, (p_a[2] + p_b[2]) / 2.0f};
}

// Left squared on purpose: the thresholds it is compared with are squared as well, and a plain
// length on either side would break the test.
float distance_carre(t_vect3 p_a, t_vect3 p_b) {
    const t_vect3 d = point3d_sub(p_a, p_b);
    return vect3_dot(d, d);
}

// The unsigned angle between two directions; 0 when either has no length.
float angle_entre(t_vect2 p_a, t_vect2 p_b) {
    const float la = vect2_length(p_a);
    const float lb = vect2_length(p_b);
    // Written as a negated comparison so that a NaN length also ends here instead of reaching the
    // division.
    if (!(la > 0.0f) || !(lb > 0.0f))
        return 0.0f;
    // Rounding can push the quotient just past 1 for parallel directions, and acos would then
    // return NaN.
    return std::acos(std::clamp(vect2_dot(p_a, p_b) / (la * lb), -1.0f, 1.0f));
}

float angle_entre(t_vect3 p_a, t_vect3 p_b) {
    const float la = vect3_length(p_a);
    const float lb = vect3_length(p_b);
    if (!(la > 0.0f) || !(lb > 0.0f))
        return 0.0f;
    return std::acos(std::clamp(vect3_dot(p_a, p_b) / (la * lb), -1.0f, 1.0f));
}

// The two kinds of polygon and of polygon list name their appends apart.
void ajouter_point(t_polygone_2d& pv_poly, t_vect2 p_point) {
    pv_poly.Ajouter(p_point);
}
void ajouter_point(t_polygone_3d& pv_poly, t_vect3 p_point) {
    pv_poly.ajouter(p_point);
}
void ajouter_poly(t_liste_polygone_2d& pv_liste, std::unique_ptr<t_polygone_2d> p_poly) {
    pv_liste.Ajouter(std::move(p_poly));
}
void ajouter_poly(t_liste_polygone_3d& pv_liste, std::unique_ptr<t_polygone_3d> p_poly) {
    pv_liste.ajouter(std::move(p_poly));
}

// The sail's outline as the edges are cut from, with its four corners clew, peak, head and tack.
struct ContourVoile {
    // Borrowed from the battens plan or its root zone, not owned, so it is for immediate use only.
    const t_polygone_3d* contour = nullptr;
    std::array<t_vect3, 4> coins{};
};

// The points of p_contour from p_debut forward to p_fin, both included, wrapping from the last
// point before the closing repeat to the first.
template <class Poly, class Point>
std::unique_ptr<Poly> fragment_sans_fermeture(const Poly& p_contour, int32_t p_debut, int32_t p_fin) {
    auto bord = std::make_unique<Poly>();
    // The closing repeat is left out of the count, so index n and index 0 are the same point.
    const int32_t n = p_contour.GetCount() - 1;
    if (n <= 0 || p_debut < 0 || p_fin < 0)
        return bord;
    // On a closed square of 5 points n is 4, and a walk from 3 to 1 gives points 3, 0, 1. When
    // both indices fall on one point the result is that single point, not a full turn.
    int32_t j = p_debut % n;
    const int32_t fin = p_fin % n;
    Point point = p_contour.Items(j);
    ajouter_point(*bord, point);
    for (int32_t pas = 0; j != fin && pas < n; ++pas) {
        j = (j + 1) % n;
        point = p_contour.Items(j);
        ajouter_point(*bord, point);
    }
    return bord;
}

// The four edges leech, head, luff and foot of a closed outline whose corners (clew, peak, head,
// tack) lie at the indices given.
template <class Poly, class Liste, class Point>
void ajouter_quatre_bords(const Poly& p_contour, const std::array<int32_t, 4>& p_coins, Liste& pv_bords) {
    // The walk goes forward only, so the corners must follow each other in this order along the
    // contour. The place k of an edge in the list is what later selects its hem width, threshold
    // and mark.
    for (int32_t k = 0; k < 4; ++k)
        ajouter_poly(pv_bords,
                     fragment_sans_fermeture<Poly, Point>(p_contour, p_coins[static_cast<size_t>(k)],
                                                          p_coins[static_cast<size_t>((k + 1) % 4)]));
}

// Candidates among the mesh's nodes for a stretch of a 3D contour.
struct NoeudCandidat {
    int32_t indice = kNonResolu;
    int32_t type = kNonResolu;
    t_vect3 position{};
};

// The nodes of the mesh from p_iNoeud0 (seam nodes) and p_iExt0 (extremity nodes) on for which
// p_retenu holds, seam nodes first.
template <class Test>
std::vector<NoeudCandidat> candidats(const t_3dAdevelopper& p_maillage, int32_t p_iNoeud0, int32_t p_iExt0,
                                     Test p_retenu) {
    std::vector<NoeudCandidat> v;
    const t_liste_vect3& coutures = p_maillage.GetNoeuds_coutures();
    // A start index lets the caller keep to nodes added from a given point on; the index stored is
    // still the one in the whole mesh list.
    for (int32_t k = std::max(p_iNoeud0, 0); k < coutures.GetCount(); ++k)
        if (p_retenu(coutures.Items(k)))
            v.push_back({k, kTypeNoeudCouture, coutures.Items(k)});
    const t_liste_vect3& extremites = p_maillage.Getnoeuds_extremites();
    for (int32_t k = std::max(p_iExt0, 0); k < extremites.GetCount(); ++k)
        if (p_retenu(extremites.Items(k)))
            v.push_back({k, kTypeNoeudExtremite, extremites.Items(k)});
    return v;
}

// The candidate nearest p_point: a seam node, or an extremity node only when strictly nearer
// than every seam node; none without candidates.
NoeudCandidat plus_proche(const std::vector<NoeudCandidat>& p_candidats, t_vect3 p_point) {
    NoeudCandidat meilleur;
    float dMin = 0.0f;
    for (const NoeudCandidat& c : p_candidats) {
        const float d = distance_carre(c.position, p_point);
        // The strict comparison keeps the earlier candidate on a tie, and candidats lists seam
        // nodes first, which is what gives them preference.
        if (meilleur.indice == kNonResolu || d < dMin) {
            meilleur = c;
            dMin = d;
        }
    }
    return meilleur;
}

// The nodes nearest the stretch's start, middle and end.
struct NoeudsArc {
    NoeudCandidat debut;
    NoeudCandidat mid;
    NoeudCandidat fin;
};

NoeudsArc noeuds_arc(const std::vector<NoeudCandidat>& p_candidats, t_vect3 p_V1, t_vect3 p_Vm,
                     t_vect3 p_V2) {
    // The three searches are independent, so one node may serve as two or all of them; no result
    // is missing unless the candidate list is empty.
    return {plus_proche(p_candidats, p_V1), plus_proche(p_candidats, p_Vm), plus_proche(p_candidats, p_V2)};
}

// The squared distance from p_point to the segment [p_a, p_b], and whether it projects inside it.
float distance_carre_segment(t_vect3 p_point, t_vect3 p_a, t_vect3 p_b, bool& pv_dedans) {
    const t_vect3 ab = point3d_sub(p_b, p_a);
    const float l2 = vect3_dot(ab, ab);
    // A segment of no length takes t = 0, which makes it behave as the point p_a and avoids a
    // division by zero.
    float t = l2 > 0.0f ? vect3_dot(point3d_sub(p_point, p_a), ab) / l2 : 0.0f;
    // Read before the clamp hides it: for a segment from (0,0,0) to (10,0,0) and the point
    // (12,1,0), t is 1.2, so the point is outside, and the distance returned is to the end, 4 + 1
    // = 5 squared.
    pv_dedans = t >= 0.0f && t <= 1.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return distance_carre(p_point, {p_a[0] + t * ab[0], p_a[1] + t * ab[1], p_a[2] + t * ab[2]});
}

// A post-modification's or an overlap's stretch of the 3D contour and its three points.
struct Arc {
    t_polygone_3d points;
    t_vect3 V1{};
    t_vect3 Vm{};
    t_vect3 V2{};
    bool valide = false;
};

Arc arc_de(const t_polygone_3d* p_contour, int32_t p_debut, int32_t p_milieu, int32_t p_fin) {
    Arc arc;
    if (p_contour == nullptr)
        return arc;
    // One index out of range leaves valide false; the callers then still add their entry, with its
    // nodes unresolved.
    const int32_t n = p_contour->GetCount();
    if (p_debut < 0 || p_debut >= n || p_milieu < 0 || p_milieu >= n || p_fin < 0 || p_fin >= n)
        return arc;
    arc.V1 = p_contour->Items(p_debut);
    arc.Vm = p_contour->Items(p_milieu);
    arc.V2 = p_contour->Items(p_fin);
    // An end index on the closing repeat maps to point 0, which has the same position, so the
    // stretch still ends at V2.
    std::unique_ptr<t_polygone_3d> points =
        fragment_sans_fermeture<t_polygone_3d, t_vect3>(*p_contour, p_debut, p_fin);
    arc.points.transfererFrom(*points);
    arc.valide = true;
    return arc;
}

// A node lies on the arc: within the distance of one of its points, or of a segment beside the
// point nearest it when it projects inside that segment.
bool sur_arc(const t_polygone_3d& p_arc, t_vect3 p_noeud) {
    const int32_t n = p_arc.GetCount();
    int32_t proche = -1;
    float dMin = 0.0f;
    for (int32_t j = 0; j < n; ++j) {
        const float d = distance_carre(p_noeud, p_arc.Items(j));
        if (proche < 0 || d < dMin) {
            proche = j;
            dMin = d;
        }
    }
    if (proche < 0)
        return false;
    // Settles most plain cases by the nearest point alone; the segments matter when a node falls
    // between two contour points spaced wider than the threshold.
    if (dMin < kDistanceCarreNoeudSurArc)
        return true;
    // The arc is open, so its first and last points have one neighbouring segment each and the
    // search does not wrap.
    for (int32_t voisin : {proche - 1, proche + 1}) {
        if (voisin < 0 || voisin >= n)
            continue;
        bool dedans = false;
        const float d = distance_carre_segment(p_noeud, p_arc.Items(std::min(proche, voisin)),
                                               p_arc.Items(std::max(proche, voisin)), dedans);
        if (dedans && d < kDistanceCarreNoeudSurArc)
            return true;
    }
    return false;
}

// The squared distance from p_noeud to the nearest segment of the arc (to its point when it has
// one only).
float distance_carre_arc(const t_polygone_3d& p_arc, t_vect3 p_noeud) {
    if (p_arc.GetCount() == 1)
        return distance_carre(p_noeud, p_arc.Items(0));
    float dMin = -1.0f;
    // Measures to segments rather than points, so the result does not depend on how finely the
    // contour is sampled.
    for (int32_t j = 0; j + 1 < p_arc.GetCount(); ++j) {
        bool dedans = false;
        const float d = distance_carre_segment(p_noeud, p_arc.Items(j), p_arc.Items(j + 1), dedans);
        if (dMin < 0.0f || d < dMin)
            dMin = d;
    }
    return dMin;
}

// The middle stands too far off the stretch's middle point: farther from Vm than a quarter of
// the larger squared distance from Vm to an end.
bool milieu_trop_loin(const Arc& p_arc, t_vect3 p_reference) {
    // In plain lengths this is half the longer reach: with the ends 2 and 4 away from Vm the limit
    // is 16 / 4 = 4, so the middle may stand up to 2 away.
    const float limite =
        std::max(distance_carre(p_arc.Vm, p_arc.V1), distance_carre(p_arc.Vm, p_arc.V2)) / 4.0f;
    return distance_carre(p_arc.Vm, p_reference) > limite;
}

// The bend from p_a through p_b to p_c (unsigned), with the cross product of its two chords.
float coude(t_vect3 p_a, t_vect3 p_b, t_vect3 p_c, t_vect3& pv_normale) {
    // The angle is 0 where the three points run straight on. It has no sign, so callers compare
    // the two normals to tell whether two bends turn the same way.
    const t_vect3 u = point3d_sub(p_b, p_a);
    const t_vect3 v = point3d_sub(p_c, p_b);
    pv_normale = vect3_cross(u, v);
    return angle_entre(u, v);
}

// The stretch of a panel contour between a seam's crossings X1 (on segment s1) and X2 (on
// segment s2 > s1): from X1 to X2 when it runs forward through the panel's middle point, else
// from X2 round the contour's closing point to X1.
struct Etendue {
    t_vect2 debut{};
    int32_t iDebut = 0;
    t_vect2 fin{};
    int32_t iFin = 0;
};

Etendue etendue(t_vect2 p_X1, int32_t p_s1, t_vect2 p_X2, int32_t p_s2, bool p_versX2) {
    // Start and end indices are the contour points just inside the stretch: with s1 = 4 and s2 =
    // 9, the forward stretch covers points 5 to 9, the other one points 10 round to 4.
    if (p_versX2)
        return {p_X1, p_s1 + 1, p_X2, p_s2};
    return {p_X2, p_s2 + 1, p_X1, p_s1};
}

// Appends the seam's polyline seen in p_contour's plane, both end segments lengthened a little,
// with its overlap value and flags into the lists given.
void ajouter_couture_projetee(t_contour_zone& p_contour, t_couture& p_couture, t_liste_polygone_2d& pv_polys,
                              t_liste_reels* pv_valeurs, t_liste_Boolean* pv_recouADroite,
                              t_liste_Boolean* pv_recou2Cotes, t_liste_Boolean* pv_traces) {
    std::unique_ptr<t_polygone_2d> poly = p_contour.Projeter_Poly3d_Sur_PlanRef(p_couture.Getpolygone3d());
    // The polyline is later crossed with the panel contour and two crossings are needed; a seam
    // that stops right on the contour could miss one without the extra length.
    poly->prolongerLegerement();
    pv_polys.Ajouter(std::move(poly));
    // Each list that is given grows by one entry per polyline, so one index k reads the value and
    // flags of the same seam in the methods that use them.
    if (pv_valeurs != nullptr)
        pv_valeurs->Ajouter(p_couture.Getrecouvrement());
    if (pv_recouADroite != nullptr)
        pv_recouADroite->ajouter(p_couture.GetrecouADroite());
    if (pv_recou2Cotes != nullptr)
        pv_recou2Cotes->ajouter(p_couture.Getrecou2Cotes());
    if (pv_traces != nullptr)
        pv_traces->ajouter(p_couture.GettraceRecous());
}

} // namespace

void t_arbre_zones::CollectZoneSeamPolys2D(t_arbre_zones* p_startZone, t_liste_polygone_2d& pv_polys,
                                           t_liste_reels* pv_valeurs, t_liste_Boolean* pv_traces,
                                           t_liste_Boolean* pv_recou2Cotes,
                                           t_liste_Boolean* pv_recouADroite) {
    t_arbre_zones* depart = p_startZone;
    // Without a starting zone the walk begins at the root of the plan's tree, and a zone that has
    // no plan either collects nothing.
    if (depart == nullptr && f_parent != nullptr)
        depart = f_parent->Getarbre_zones();
    t_contour_zone* contour = Getcontour();
    if (depart == nullptr || contour == nullptr)
        return;
    std::vector<t_arbre_zones*> pile{depart};
    while (!pile.empty()) {
        t_arbre_zones* z = pile.back();
        pile.pop_back();
        // Leaves before the branches are pushed, so neither this zone's own seam nor those of the
        // zones below it are collected.
        if (z->f_identificateurZone == f_identificateurZone)
            continue;
        t_couture* couture = z->Getcouture_fille();
        // A zone without a daughter seam is undivided and ends the descent on this side.
        if (couture == nullptr)
            continue;
        ajouter_couture_projetee(*contour, *couture, pv_polys, pv_valeurs, pv_recouADroite, pv_recou2Cotes,
                                 pv_traces);
        // Branch A's subtree before branch B's.
        if (z->Getbranche_b() != nullptr)
            pile.push_back(z->Getbranche_b());
        if (z->Getbranche_a() != nullptr)
            pile.push_back(z->Getbranche_a());
    }
}

void t_arbre_zones::CollectPanelSeamPolys2D(int32_t p_indice, t_liste_polygone_2d& pv_polys,
                                            t_liste_reels* pv_valeurs, t_liste_Boolean* pv_recouADroite,
                                            t_liste_Boolean* pv_recou2Cotes, t_liste_Boolean* pv_traces,
                                            bool p_seuleCouture) {
    // The optional lists come in another order here than in CollectZoneSeamPolys2D: right side,
    // two sides, traces instead of traces, two sides, right side. All have the same type, so a
    // swapped argument compiles.
    if (GetType_Plan() == kPlanKindPatches && GetTypeDelimitationPanneau() != kDelimitationCouturesSimples)
        return;
    t_contour_zone* contour = Getcontour();
    if (contour == nullptr)
        return;
    const auto ajouter = [&](int32_t p_couture) {
        ajouter_couture_projetee(*contour, *get_couture(p_couture), pv_polys, pv_valeurs, pv_recouADroite,
                                 pv_recou2Cotes, pv_traces);
    };
    // The seam before the panel comes first, then the panel's own. Panel 0 has no seam before it,
    // and the last panel, whose index equals the seam count, has no seam of its own.
    if (p_indice > 0 && !p_seuleCouture && p_indice - 1 < NbCoutures())
        ajouter(p_indice - 1);
    if (p_indice >= 0 && p_indice < NbCoutures())
        ajouter(p_indice);
}

namespace {

// The outline the sail's edges are cut from and its four corners: the battens plan's outline with
// the sleeve (head and tack at the ends of the sleeve fairing's margin) when the top layer
// reference asks for it, else the battens plan root's modified outline. None without sail,
// skeleton, battens plan or, when asked for, sleeve.
bool contour_voile(t_arbre_zones& p_zone, ContourVoile& pv_contour) {
    ISailContext* voile = p_zone.GetVoile();
    const t_skeleton* skeleton = voile != nullptr ? voile->Getskeleton() : nullptr;
    t_plan_de_coupe* lattes = voile != nullptr ? voile->GetPlanOfKind(kPlanKindBattens) : nullptr;
    if (skeleton == nullptr || lattes == nullptr)
        return false;
    const t_triangle& triangle = skeleton->Gettriangle();
    bool fourreau = false;
    if (t_arbre_zones* reference = p_zone.GetTopLayerReference()) {
        t_plan_de_coupe* plan = reference->Getparent();
        // When the reference zone is the root of its plan, the plan's own setting decides; for a
        // deeper zone the zone's setting does.
        fourreau = plan != nullptr && plan->Getarbre_zones() == reference
                       ? plan->GetuseOutlineWithMastSleeve()
                       : reference->GetuseOutlineWithMastSleeve();
    }
    if (fourreau) {
        t_fourreau* manchon = voile->Getfourreau();
        if (manchon == nullptr)
            return false;
        // Only the head and tack move to the ends of the margin; the clew and peak still come from
        // the skeleton's triangle. An empty margin has no ends, so it counts as no outline.
        const t_polygone_3d& marge = manchon->Getcarenage().GetPolygone3dMargeFourreauSurMoule();
        if (marge.GetCount() == 0)
            return false;
        pv_contour.contour = &lattes->GetPolygoneContourAvecFourreauSansNegatifLatte();
        pv_contour.coins = {triangle.ecoute, triangle.corne, marge.dernier(), marge.premier()};
        return true;
    }
    t_arbre_zones* racine = lattes->Getarbre_zones();
    if (racine == nullptr)
        return false;
    pv_contour.contour = &racine->Get_Polygone_Contour_modifie();
    pv_contour.coins = {triangle.ecoute, triangle.corne, triangle.drisse, triangle.amure};
    return true;
}

} // namespace

void t_arbre_zones::FillOutlineEdges3D(t_liste_polygone_3d& pv_edges) {
    ContourVoile voile;
    // On failure the list is left as it was, so a caller must be ready for fewer than four edges.
    if (!contour_voile(*this, voile) || voile.contour->GetCount() < 2)
        return;
    std::array<int32_t, 4> indices{};
    // The corners of the triangle need not be points of the outline, so each edge is cut at the
    // outline point nearest to its corner.
    for (size_t k = 0; k < 4; ++k)
        indices[k] = Rechercher_indice_point_le_plus_proche(*voile.contour, voile.coins[k], false);
    ajouter_quatre_bords<t_polygone_3d, t_liste_polygone_3d, t_vect3>(*voile.contour, indices, pv_edges);
}

void t_arbre_zones::FillOutlineEdges2D(t_liste_polygone_2d& pv_bords) {
    t_contour_zone* contour = Getcontour();
    if (contour == nullptr)
        return;
    // A split zone or a child of one takes the four virtual edges kept by its reference zone in
    // place of the sail's outline.
    if (f_ZoneRefendue || f_ParentZoneRefendue) {
        t_arbre_zones* reference = GetRefZoneRefendue();
        if (reference == nullptr)
            return;
        // A missing edge goes in as an empty polygon so that the positions leech, head, luff and
        // foot hold; AddHemmingPostModifs passes over edges of fewer than two points.
        for (const t_polygone_3d* bord : {reference->f_polyChuteVirtuelleZoneRefendue.get(),
                                          reference->f_polyCorneVirtuelleZoneRefendue.get(),
                                          reference->f_polyGuindantVirtuelleZoneRefendue.get(),
                                          reference->f_polyBordureVirtuelleZoneRefendue.get()})
            pv_bords.Ajouter(bord != nullptr ? contour->Projeter_Poly3d_Sur_PlanRef(*bord)
                                             : std::make_unique<t_polygone_2d>());
        return;
    }
    ContourVoile voile;
    if (!contour_voile(*this, voile) || voile.contour->GetCount() < 2)
        return;
    const std::unique_ptr<t_polygone_2d> projete = contour->Projeter_Poly3d_Sur_PlanRef(*voile.contour);
    std::array<int32_t, 4> indices{};
    // The nearest points are searched in the plane, with the corners projected too, so both sides
    // of the comparison are in the same coordinates.
    for (size_t k = 0; k < 4; ++k)
        indices[k] = Rechercher_indice_point_le_plus_proche(
            *projete, contour->Projeter_Point3d_Sur_PlanRef(voile.coins[k]), false);
    ajouter_quatre_bords<t_polygone_2d, t_liste_polygone_2d, t_vect2>(*projete, indices, pv_bords);
}

void t_arbre_zones::FillPanelOverlaps(int32_t p_indice, const t_liste_polygone_2d& p_polys,
                                      bool p_PourRecouCouturesZone, int32_t p_indiceSousPatch,
                                      t_liste_recouvrement& pv_recouvrements, const t_liste_Boolean* p_traces,
                                      const t_liste_Boolean* p_recou2Cotes,
                                      const t_liste_Boolean* p_recouADroite, const t_liste_reels& p_valeurs) {
    const t_polygone_2d& P = p_indiceSousPatch >= 0 ? get_contour_patchInterne(p_indice, p_indiceSousPatch)
                                                    : get_contour_interne(p_indice);
    if (P.GetCount() < 3)
        return;
    for (int32_t k = 0; k < p_polys.GetCount() && k < p_valeurs.GetCount(); ++k) {
        const t_polygone_2d& q = *p_polys.get_element(k);
        const float v = p_valeurs.GET_valeur(k);
        // Absent lists have defaults: the overlap lies on the right, on one side only, and is
        // traced.
        const bool aDroite = p_recouADroite == nullptr || p_recouADroite->GET_valeur(k);
        const bool deuxCotes = p_recou2Cotes != nullptr && p_recou2Cotes->GET_valeur(k);
        const bool trace = p_traces == nullptr || p_traces->GET_valeur(k);
        if (!(v > kValeurMinInstruction) || !trace || q.GetCount() < 2)
            continue;

        // Both results describe the same two crossings, once as segments of the panel contour (s)
        // and once as segments of the seam (t).
        t_res_idpoly surP;
        t_res_idpoly surQ;
        IntersectPolylinesBoth(P, q, surP, surQ);
        if (!surP.inter_Ok)
            continue;
        t_vect2 X1 = surP.point[0];
        t_vect2 X2 = surP.point[1];
        int32_t s1 = surP.indice[0];
        int32_t s2 = surP.indice[1];
        int32_t t1 = surQ.indice[0];
        int32_t t2 = surQ.indice[1];
        // Puts the crossings in contour order, which etendue requires. The seam segments are
        // swapped with them so that each pair still belongs to one crossing.
        if (s1 > s2) {
            std::swap(X1, X2);
            std::swap(s1, s2);
            std::swap(t1, t2);
        }

        // A point inside the panel, away from its outline.
        t_vect2 M = P.GetBaryPoints();
        float distanceBord = 0.0f;
        P.trouveIndiceDepSegmentPlusProche(M, distanceBord);
        if (!P.est_interieur(M) || distanceBord < 1.5f * v) {
            const int32_t loin = P.trouveIndicePointPlusLoin(M);
            if (loin >= 0) {
                const t_vect2 d = point2d_difference(P.Items(loin), M);
                t_res_idpoly travers;
                // The line through M square to the direction of the farthest point cuts the panel
                // across its width, and the middle between the crossings nearest M replaces it.
                // With fewer than two crossings M stays.
                LineNearestCrossingsWithPolyline(P, M, {-d[1], d[0]}, travers);
                if (travers.nombre >= 2)
                    M = milieu(travers.point[0], travers.point[1]);
            }
        }

        // The side of the seam the panel lies on.
        const int32_t tMin = std::min(t1, t2);
        const int32_t tMax = std::min(std::max(t1, t2) + 1, q.GetCount() - 1);
        t_polygone_2d partie;
        for (int32_t j = std::max(tMin, 0); j <= tMax; ++j)
            partie.Ajouter(q.Items(j));
        const bool panneauADroite = partie.PointSideOfPolyline(M);
        // The overlap belongs to the panel on one side of the seam; the panel on the other side
        // gets an entry only when the overlap goes on both.
        if (panneauADroite != aDroite && !deuxCotes)
            continue;

        // Crossings on the same or on adjacent contour segments leave no whole segment between
        // them to widen.
        if (s1 + 1 >= s2)
            continue;
        const int32_t j1 = q.trouveIndicePointPlusProche(X1);
        const int32_t j2 = q.trouveIndicePointPlusProche(X2);
        // Both crossings nearest to one seam point means the seam barely cuts the panel, so no
        // overlap is made.
        if (j1 == j2)
            continue;
        // Neighbouring seam points have none between them, so the middle of the crossings is used;
        // otherwise it is the seam point nearest to half the developed length of the stretch.
        const int32_t ecart = std::abs(j1 - j2);
        t_vect2 milieuCouture{};
        if (ecart == 1) {
            milieuCouture = milieu(X1, X2);
        } else {
            t_polygone_2d entre;
            for (int32_t j = std::min(j1, j2); j <= std::max(j1, j2); ++j)
                entre.Ajouter(q.Items(j));
            const t_vect2 demi = entre.PointaRel(0.5f, entre.longueur_dev(), false);
            milieuCouture = q.Items(q.trouveIndicePointPlusProche(demi));
        }

        // Moves from the segment nearest the seam's middle to whichever of its two ends is nearer,
        // because the middle is stored as a contour point with its index.
        const int32_t seg = P.trouveIndiceDepSegmentPlusProche(milieuCouture);
        int32_t iPm = seg;
        if (seg + 1 < P.GetCount() &&
            vect2_distance(P.Items(seg + 1), milieuCouture) < vect2_distance(P.Items(seg), milieuCouture))
            iPm = seg + 1;

        // With s1 = 4 and s2 = 9, a middle at point 7 lies on the forward stretch, while one at
        // point 12 shows that the seam runs round through the closing point.
        const Etendue e = etendue(X1, s1, X2, s2, iPm > s1 && iPm <= s2);
        t_recouvrement r;
        r.Vect2Debut = e.debut;
        r.indiceDebut = e.iDebut;
        r.Vect2Fin = e.fin;
        r.indiceFin = e.iFin;
        r.Vect2Milieu = P.Items(iPm);
        r.indiceMilieu = iPm;
        r.Valeur = v;
        r.PourRecouCouturesZone = p_PourRecouCouturesZone;
        // A middle equal to the start tells the later steps that there is none. An overlap of 0.02
        // over 3 seam points with its ends 0.03 apart, under the limit of 0.04, falls in this
        // case.
        if (ecart == 1 ||
            (ecart < kEcartPointsMilieuPropre && vect2_distance(r.Vect2Debut, r.Vect2Fin) < 2.0f * v)) {
            r.Vect2Milieu = r.Vect2Debut;
            r.indiceMilieu = r.indiceDebut;
        }
        pv_recouvrements.ajouter(r);
    }
}

void t_arbre_zones::AddHemmingPostModifs(int32_t p_indice, const t_liste_polygone_2d& p_bords,
                                         t_liste_postModifPanneau& pv_postModifs, int32_t p_type,
                                         bool p_longueurMin) {
    const t_polygone_2d& p = get_coins_interne_avec_recou(p_indice);
    const t_polygone_3d& p3 = get_coins_interne3D_avec_recou(p_indice);
    const t_polygone_2d& c = get_contour_interne(p_indice);
    const int32_t np = p.GetCount();
    const int32_t nc = c.GetCount();
    // The 3D corners are read with the same indices as the 2D ones, so fewer of them would put the
    // length test below out of range.
    if (np < 2 || nc < 2 || p3.GetCount() < np)
        return;
    t_arbre_zones* racine = f_parent != nullptr ? f_parent->Getarbre_zones() : nullptr;
    if (racine == nullptr)
        racine = this;
    const bool planPanneaux = GetType_Plan() == kPlanKindPanels;
    ISailContext* voile = GetVoile();

    // Hems outside the panels plan use this zone's own minimum; the drawing widths, the yarn
    // extensions and the panels plan use the one of the root zone.
    const t_arbre_zones& zoneLongueur = p_type != kOurletsMarques || planPanneaux ? *racine : *this;
    float longueurMin = zoneLongueur.GetHemmingsMinimumPanelEdgeLength();
    // A minimum of 0.02 with a bordure of 12 becomes 0.24. Without a skeleton the product is 0,
    // and then any side longer than zero passes.
    if (longueurMin > 0.0f && zoneLongueur.GetHemmingsMinimumPanelEdgeLengthUnit() == kUniteLongueurBordure) {
        const t_skeleton* skeleton = voile != nullptr ? voile->Getskeleton() : nullptr;
        longueurMin *=
            skeleton != nullptr ? skeleton->Getcontour().GetPolygone_bordure().longueur_dev() : 0.0f;
    }
    const t_cadre cadre = p.cadre(true);
    // The tolerance follows the size of the panel, a thousandth of the larger side of its frame:
    // 0.003 for a panel of 3.0 by 1.2.
    const float t = std::max(cadre.largeur, cadre.hauteur) / 1000.0f;

    const t_arbre_zones& zoneOurlets = planPanneaux ? *racine : *this;
    const t_arbre_zones* habillage = nullptr;
    if (voile != nullptr)
        if (t_plan_de_coupe* plan = voile->GetPlanOfKind(kPlanKindDetails))
            habillage = plan->Getarbre_zones();

    // k ties the edge to its settings: the arrays below are in the order leech, head, luff and
    // foot in which the edges were added.
    for (int32_t k = 0; k < 4 && k < p_bords.GetCount(); ++k) {
        const t_polygone_2d& E = *p_bords.get_element(k);
        float w = 0.0f;
        float a = kPiSur8;
        int32_t action = kActionExtensionFilsCouture;
        switch (p_type) {
        case kOurletsMarques: {
            const float largeurs[] = {zoneOurlets.GetLeechHemming(), zoneOurlets.GetHeadHemming(),
                                      zoneOurlets.GetLuffHemming(), zoneOurlets.GetFootHemming()};
            const float seuils[] = {zoneOurlets.GetHemmingsSeamAngleThresholdLeech(),
                                    zoneOurlets.GetHemmingsSeamAngleThresholdHead(),
                                    zoneOurlets.GetHemmingsSeamAngleThresholdLuff(),
                                    zoneOurlets.GetHemmingsSeamAngleThresholdFoot()};
            const bool marques[] = {zoneOurlets.GetMarkLeechHemming(), zoneOurlets.GetMarkHeadHemming(),
                                    zoneOurlets.GetMarkLuffHemming(), zoneOurlets.GetMarkFootHemming()};
            w = largeurs[k];
            a = seuils[k];
            action = marques[k] ? kActionOurletMarque : kActionOurletNonMarque;
            break;
        }
        case kLargeursDessin:
            if (habillage != nullptr) {
                const float tailles[] = {
                    habillage->GetLeechEdgeDrawingSize(), habillage->GetHeadEdgeDrawingSize(),
                    habillage->GetLuffEdgeDrawingSize(), habillage->GetFootEdgeDrawingSize()};
                w = tailles[k];
            }
            action = kActionLargeurDessin;
            break;
        case kExtensionsFilsBords:
            if (f_parent != nullptr) {
                const float extensions[] = {f_parent->GetYarnsExtLeech(), f_parent->GetYarnsExtHead(),
                                            f_parent->GetYarnsExtLuff(), f_parent->GetYarnsExtFoot()};
                w = extensions[k];
            }
            action = kActionExtensionFilsBord;
            break;
        // An unknown type has width 0 and is dropped by the test below.
        default:
            w = 0.0f;
            break;
        }
        if (!(w > kLargeurMinOurlet) || E.GetCount() < 2)
            continue;

        // The panel's corners on the edge, with the edge segment nearest each.
        struct CoinSurBord {
            int32_t j;
            int32_t segment;
        };
        std::vector<CoinSurBord> coins;
        // Stops before the last corner, which repeats the first; the repeat is added after the
        // loop when corner 0 is on the edge.
        for (int32_t j = 0; j + 1 < np; ++j) {
            float d = 0.0f;
            const int32_t seg = E.trouveIndiceDepSegmentPlusProche(p.Items(j), d);
            if (seg >= 0 && d <= t)
                coins.push_back({j, seg});
        }
        // Lets the side that closes the panel be found: with np = 5 and corners 0 and 3 on the
        // edge, the list becomes 0, 3, 4, where 0 and 3 are not neighbours but 3 and 4 are.
        if (!coins.empty() && coins.front().j == 0)
            coins.push_back({np - 1, coins.front().segment});

        // The panel's sides along the edge.
        struct Cote {
            int32_t debut;
            int32_t fin;
        };
        std::vector<Cote> cotes;
        for (size_t r = 0; r + 1 < coins.size(); ++r) {
            const CoinSurBord A = coins[r];
            const CoinSurBord B = coins[r + 1];
            if (std::abs(B.j - A.j) != 1)
                continue;
            t_vect2 dirCote = point2d_difference(p.Items(B.j), p.Items(A.j));
            const int32_t s = A.segment;
            int32_t s2 = B.segment;
            // Two corners on the same edge segment would give a direction of no length, so the
            // segment itself, up to its next point, gives the direction.
            if (s2 == s)
                s2 = s + 1;
            if (s < 0 || s >= E.GetCount() || s2 < 0 || s2 >= E.GetCount())
                continue;
            const t_vect2 dirBord = point2d_difference(E.Items(s2), E.Items(s));
            // The panel may run along the edge in either sense, so the side is turned to agree
            // before the angle is measured.
            if (vect2_dot(dirCote, dirBord) < 0.0f)
                dirCote = {-dirCote[0], -dirCote[1]};
            if (!(angle_entre(dirCote, dirBord) < kPiSur8))
                continue;
            const int32_t ia = c.trouveIndicePointPlusProche(p.Items(A.j));
            const int32_t ib = c.trouveIndicePointPlusProche(p.Items(B.j));
            const int32_t n = c.NbPointsEntreIndices(ia, ib, false);
            if (n >= 1) {
                // Both corners can lie on the edge while the side between them bows away, so a
                // contour point half way is tested too: from ia = 10 with 5 points between, it is
                // point 13. The modulo skips the closing repeat.
                const int32_t im = static_cast<int32_t>((ia + Round((n + 1) / 2.0)) % (nc - 1));
                float d = 0.0f;
                E.trouveIndiceDepSegmentPlusProche(c.Items(im), d);
                if (d > t)
                    continue;
            }
            // The closing corner is stored as 0 so that a side ending there joins one that starts
            // at the first corner.
            cotes.push_back({A.j, B.j == np - 1 ? 0 : B.j});
        }

        // Sides that follow each other make one run, round the closing corner too.
        std::vector<Cote> runs;
        for (const Cote& cote : cotes) {
            if (!runs.empty() && runs.back().fin == cote.debut)
                runs.back().fin = cote.fin;
            else
                runs.push_back(cote);
        }
        // The list starts at corner 0, which may lie in the middle of a run; the last run then
        // ends where the first begins, and the two become one that starts at the later corner.
        if (runs.size() > 1 && runs.back().fin == runs.front().debut) {
            runs.front().debut = runs.back().debut;
            runs.pop_back();
        }

        for (const Cote& run : runs) {
            int32_t D1 = c.trouveIndicePointPlusProche(p.Items(run.debut));
            // The first and last contour points have the same position and the search may return
            // either. A start takes 0 and an end takes the last index, so the stretch reads
            // forward.
            if (D1 == nc - 1)
                D1 = 0;
            int32_t D2 = c.trouveIndicePointPlusProche(p.Items(run.fin));
            if (D2 == 0)
                D2 = nc - 1;
            const t_vect2 cible = milieu(p.Items(run.debut), p.Items(run.fin));
            int32_t iMilieu = D1;
            float dMin = vect2_distance(c.Items(D1), cible);
            // Looks only at points between D1 and D2, so the middle cannot fall on another part of
            // the contour that happens to pass nearer; the step count bounds the walk.
            for (int32_t j = D1, pas = 0; j != D2 && pas < nc; ++pas) {
                j = j + 1 < nc ? j + 1 : 0;
                const float d = vect2_distance(c.Items(j), cible);
                if (d < dMin) {
                    dMin = d;
                    iMilieu = j;
                }
            }
            // The length compared is the straight distance on the sail between the ends of the
            // run, not the length along it, and one equal to the minimum is rejected.
            if (p_longueurMin && !(vect3_distance(p3.Items(run.debut), p3.Items(run.fin)) > longueurMin))
                continue;
            t_postModifPanneau m;
            m.vect2Debut = c.Items(D1);
            m.vect2Fin = c.Items(D2);
            m.vect2Mid = c.Items(iMilieu);
            m.indiceNoeudDebut = D1;
            m.indiceNoeudFin = D2;
            m.indiceNoeudMid = iMilieu;
            m.action = action;
            m.param1 = w;
            m.param2 = a;
            // An index of -1 appends.
            pv_postModifs.set_element(-1, m);
        }
    }
}

void t_arbre_zones::AddYarnsExtSeamsPostModifs(int32_t p_indice, const t_liste_polygone_2d& p_polys,
                                               const t_liste_reels& p_valeurs,
                                               t_liste_postModifPanneau& pv_postModifs, int32_t p_action) {
    // The extension comes from the plan and is the same for each seam, so a zone without a plan,
    // or a value below the minimum, ends the work at once.
    if (f_parent == nullptr || !(f_parent->GetYarnsExtSeams() >= kValeurMinInstruction))
        return;
    const t_polygone_2d& P = get_contour_interne(p_indice);
    if (P.GetCount() < 3)
        return;
    for (int32_t k = 0; k < p_polys.GetCount() && k < p_valeurs.GetCount(); ++k) {
        const t_polygone_2d& q = *p_polys.get_element(k);
        // The overlap value only serves as a filter here: a seam without overlap gets no yarn
        // extension.
        if (!(p_valeurs.GET_valeur(k) > kValeurMinInstruction) || q.GetCount() < 2)
            continue;
        const t_res_idpoly res = IntersectPolylines(P, q);
        if (!res.inter_Ok)
            continue;
        const t_vect2 X1 = res.point[0];
        const t_vect2 X2 = res.point[1];
        const int32_t s1 = res.indice[0];
        const int32_t s2 = res.indice[1];
        if (s1 + 1 >= s2)
            continue;
        const int32_t j1 = q.trouveIndicePointPlusProche(X1);
        const int32_t j2 = q.trouveIndicePointPlusProche(X2);
        const int32_t b = std::abs(j1 - j2);
        if (b == 0)
            continue;
        // The middle is taken by point number, not by length: between seam points 3 and 9 it is
        // point 6.
        const t_vect2 milieuCouture =
            b == 1 ? milieu(q.Items(j1), q.Items(j2)) : q.Items(static_cast<int32_t>(Round((j1 + j2) / 2.0)));
        const int32_t m = P.trouveIndicePointPlusProche(milieuCouture);
        // A middle on s1 itself counts as forward here, unlike in FillPanelOverlaps, where it must
        // lie beyond s1.
        const Etendue e = etendue(X1, s1, X2, s2, m >= s1 && m <= s2);
        t_postModifPanneau r;
        r.vect2Debut = e.debut;
        r.indiceNoeudDebut = e.iDebut;
        r.vect2Fin = e.fin;
        r.indiceNoeudFin = e.iFin;
        // Five point steps or more give the extension a middle of its own, the same limit as for
        // overlaps; below it the start stands in.
        if (b > 4) {
            r.vect2Mid = P.Items(m);
            r.indiceNoeudMid = m;
        } else {
            r.vect2Mid = r.vect2Debut;
            r.indiceNoeudMid = r.indiceNoeudDebut;
        }
        r.action = p_action;
        r.param1 = f_parent->GetYarnsExtSeams();
        r.param2 = kPiSur8;
        pv_postModifs.set_element(-1, r);
    }
}

void t_arbre_zones::TransferPostModifsToMesh(t_3dAdevelopper& pv_maillage, int32_t p_indice,
                                             const t_liste_postModifPanneau& p_postModifs, int32_t p_iNoeud0,
                                             int32_t p_iExt0, bool p_nouvelleEntree, bool p_vider) {
    t_liste_liste_postModifPanneau& entrees = pv_maillage.Getliste_liste_PostModifPanneau();
    t_liste_postModifPanneau* cible = nullptr;
    if (p_nouvelleEntree) {
        // A new entry goes at the end whatever p_indice is; p_indice still names the panel whose
        // contour is read below.
        entrees.set_element(-1, std::make_unique<t_liste_postModifPanneau>());
        cible = entrees.get_element(entrees.GetCount() - 1);
    } else {
        if (p_indice < 0)
            return;
        // Entries for panels not yet transferred are added empty, so that the list index remains
        // the panel index.
        while (entrees.GetCount() <= p_indice)
            entrees.set_element(-1, std::make_unique<t_liste_postModifPanneau>());
        cible = entrees.get_element(p_indice);
    }
    // Without this the new post-modifications join those already in the entry, which lets several
    // calls fill one panel.
    if (p_vider)
        cible->vider();
    const t_polygone_3d* contour = get_contour_interne3D(p_indice);
    for (int32_t r = 0; r < p_postModifs.GetCount(); ++r) {
        const t_postModifPanneau source = p_postModifs.get_element(r);
        // The source indices point into the internal contour in the plane, and the 3D contour is
        // read with the same ones, so the list must come from this same panel.
        const Arc arc =
            arc_de(contour, source.indiceNoeudDebut, source.indiceNoeudMid, source.indiceNoeudFin);
        t_postModifPanneau copie = source;
        // Contour indices mean nothing in the mesh. They are cleared first, so an arc that proves
        // invalid leaves unresolved marks rather than indices that look like nodes.
        copie.indiceNoeudDebut = copie.indiceNoeudMid = copie.indiceNoeudFin = kNonResolu;
        copie.TypeNoeudDebut = copie.TypeNoeudMid = copie.TypeNoeudFin = kNonResolu;
        copie.vect2Debut = copie.vect2Mid = copie.vect2Fin = kPoint2dNonResolu;
        if (arc.valide) {
            // Only nodes on the arc may be chosen, otherwise a node of a neighbouring side could
            // be nearest to one of the ends.
            const std::vector<NoeudCandidat> noeuds =
                candidats(pv_maillage, p_iNoeud0, p_iExt0,
                          [&](t_vect3 p_noeud) { return sur_arc(arc.points, p_noeud); });
            const auto [debut, mid, fin] = noeuds_arc(noeuds, arc.V1, arc.Vm, arc.V2);
            copie.indiceNoeudDebut = debut.indice;
            copie.TypeNoeudDebut = debut.type;
            copie.indiceNoeudMid = mid.indice;
            copie.TypeNoeudMid = mid.type;
            copie.indiceNoeudFin = fin.indice;
            copie.TypeNoeudFin = fin.type;
            // The middle is unresolved only when there are no candidates, and then the start is
            // unresolved too, so the fallback below changes nothing in that case.
            const t_vect3 reference = mid.indice == kNonResolu ? milieu(arc.V1, arc.V2) : mid.position;
            if (milieu_trop_loin(arc, reference)) {
                copie.indiceNoeudMid = debut.indice;
                copie.TypeNoeudMid = debut.type;
            }
        }
        // Added even when unresolved, so the entry gains one item per source item, in the same
        // order.
        cible->set_element(-1, copie);
    }
}

void t_arbre_zones::TransferOverlapsToMesh(t_3dAdevelopper& pv_maillage, int32_t p_indiceEntree,
                                           const t_liste_recouvrement& p_recouvrements, int32_t p_iNoeud0,
                                           int32_t p_iExt0, bool p_nouvelleEntree,
                                           int32_t p_indiceCouturePatch, int32_t p_indiceSousPatch) {
    t_liste_liste_recouvrement& entrees = pv_maillage.Getliste_liste_recouvrement();
    t_liste_recouvrement* cible = nullptr;
    if (p_nouvelleEntree) {
        entrees.set_liste(-1, std::make_unique<t_liste_recouvrement>());
        cible = entrees.get_liste(entrees.GetCount() - 1);
    } else {
        if (p_indiceEntree < 0)
            return;
        while (entrees.GetCount() <= p_indiceEntree)
            entrees.set_liste(-1, std::make_unique<t_liste_recouvrement>());
        cible = entrees.get_liste(p_indiceEntree);
    }
    // Cleared at each call, so one call must bring all the overlaps of an entry, unlike the
    // post-modifications, which may accumulate.
    cible->vider();
    // Without a patch seam, p_indiceEntree is also the panel whose contour is read, and so it must
    // be valid even when a new entry is asked for.
    const t_polygone_3d* contour = p_indiceCouturePatch >= 0
                                       ? &get_contour_patchInterne3D(p_indiceCouturePatch, p_indiceSousPatch)
                                       : get_contour_interne3D(p_indiceEntree);
    for (int32_t r = 0; r < p_recouvrements.GetCount(); ++r) {
        const t_recouvrement source = p_recouvrements.get_recouvrement(r);
        const Arc arc = arc_de(contour, source.indiceDebut, source.indiceMilieu, source.indiceFin);
        t_recouvrement copie = source;
        copie.indiceDebut = copie.indiceMilieu = copie.indiceFin = kNonResolu;
        copie.TypeNoeudDebut = copie.TypeNoeudMilieu = copie.TypeNoeudFin = kNonResolu;
        copie.Vect2Debut = copie.Vect2Milieu = copie.Vect2Fin = kPoint2dNonResolu;
        if (arc.valide) {
            // The square of twice the overlap value: for 0.02, nodes closer than 0.04 to the
            // stretch are candidates. This is wider than the test for post-modifications, which
            // uses a fixed distance.
            const float portee = 4.0f * source.Valeur * source.Valeur;
            const std::vector<NoeudCandidat> noeuds =
                candidats(pv_maillage, p_iNoeud0, p_iExt0,
                          [&](t_vect3 p_noeud) { return distance_carre_arc(arc.points, p_noeud) < portee; });
            const auto [debut, mid, fin] = noeuds_arc(noeuds, arc.V1, arc.Vm, arc.V2);
            copie.indiceDebut = debut.indice;
            copie.TypeNoeudDebut = debut.type;
            copie.indiceMilieu = mid.indice;
            copie.TypeNoeudMilieu = mid.type;
            copie.indiceFin = fin.indice;
            copie.TypeNoeudFin = fin.type;
            bool milieuAuDebut = mid.indice == kNonResolu || milieu_trop_loin(arc, mid.position);
            // Seam and extremity nodes are numbered separately, so two nodes are the same only
            // when both index and type agree.
            const bool autreNoeud = (mid.indice != debut.indice || mid.type != debut.type) &&
                                    (mid.indice != fin.indice || mid.type != fin.type);
            // The bend needs three resolved nodes, with a middle apart from both ends; otherwise
            // one chord would have no length and the angle would say nothing.
            if (!milieuAuDebut && autreNoeud && debut.indice != kNonResolu && fin.indice != kNonResolu) {
                t_vect3 nNoeud{};
                t_vect3 nContour{};
                const float aNoeud = coude(debut.position, mid.position, fin.position, nNoeud);
                float aContour = coude(arc.V1, arc.Vm, arc.V2, nContour);
                // Bends to opposite sides must add up, not cancel: 0.3 for the nodes against 0.2
                // for the contour differ by 0.1 on the same side and are accepted, but by 0.5 on
                // opposite sides, over the limit of about 0.39.
                if (vect3_dot(nNoeud, nContour) < 0.0f)
                    aContour = -aContour;
                milieuAuDebut = std::fabs(aNoeud - aContour) > kPiSur8;
            }
            // Uses the same sign as FillPanelOverlaps: a middle equal to the start stands for no
            // middle.
            if (milieuAuDebut) {
                copie.indiceMilieu = debut.indice;
                copie.TypeNoeudMilieu = debut.type;
            }
        }
        cible->ajouter(copie);
    }
}

} // namespace tv
