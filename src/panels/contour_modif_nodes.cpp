// The nodes of a battens-plan zone's outline between which its contour modifications apply: the
// ends of its battens and slides (or of the zone seams of its subtree) and its corners, sorted
// along the outline, with element ends lying on a corner snapped onto it.
#include "zones/arbre_zones.h"

#include "curves/courbe.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "seams/couture.h"
#include "seams/seam_dispositions.h"
#include "surface/contour_zone.h"
#include "zones/modif_contour.h"
#include "zones/noeud_modif_contour.h"
#include "zones/plan_de_coupe.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace tv {

namespace {

// Collects the points that cut a zone's outline into stretches, and counts and looks up the
// modifications of those stretches. FillContourModifNodes gathers nodes in a local vector, from
// the zone's own seams or from the zone seams of its subtree depending on f_mode_modif_contour,
// and adds the corners on request. It then sorts the vector, snaps element ends onto corners and
// copies the result to the caller's list. Snapping compares neighbours only, so it has to follow
// the sort. The node builders share one ContexteNoeuds, which keeps all of them on the same
// outline.
constexpr float kAngleNonMesure = std::numbers::pi_v<float> / 2.0f;
constexpr int32_t kTypeExtremiteElement = 0;
constexpr int32_t kTypeCoin = 1;

// Where p_point projects on segment p_indice of the closed polygon p_contour: 0 at its first
// point, 1 at the next one. A segment of zero length gives 0.
float position_relative(const t_polygone_2d& p_contour, int32_t p_indice, t_vect2 p_point) {
    const int32_t n = p_contour.GetCount();
    if (p_indice < 0 || p_indice >= n)
        return 0.0f;
    // The outline is closed, its last point repeating its first, so the point after the last one
    // is number 1, not 0. A polygon of a single point has no number 1 and is caught by the next
    // test.
    const int32_t suivant = p_indice + 1 < n ? p_indice + 1 : 1;
    if (suivant >= n)
        return 0.0f;
    const t_vect2 a = p_contour.Items(p_indice);
    const t_vect2 b = p_contour.Items(suivant);
    const t_vect2 ab = point2d_difference(b, a);
    const float longueur = std::sqrt(ab[0] * ab[0] + ab[1] * ab[1]);
    if (!(longueur > 0.0f))
        return 0.0f;
    const t_vect2 ap = point2d_difference(p_point, a);
    // Dot product over squared length, not clamped: a point beyond either end gives a value below
    // 0 or above 1. With a = (0, 0), b = (4, 0) and the point (1, 2), this is 4 / 4 / 4 = 0.25.
    return (ap[0] * ab[0] + ap[1] * ab[1]) / longueur / longueur;
}

t_vect2 dans_le_plan(t_vect3 p_point) {
    return {p_point[0], p_point[1]};
}

// Compares each axis separately, so two points accepted here can be slightly more than
// geom_tolerance apart in a straight line.
bool confondus(t_vect2 p_a, t_vect2 p_b) {
    return std::fabs(p_a[0] - p_b[0]) < geom_tolerance && std::fabs(p_a[1] - p_b[1]) < geom_tolerance;
}

// Holds the outline by reference and pointer, so it must not outlive the zone's contour. contour3d
// may be null; longueur is the developed length of contour, needed to turn a position along it
// into a fraction.
struct ContexteNoeuds {
    const t_polygone_2d& contour;
    const t_polygone_3d* contour3d;
    float longueur;
};

// The node of one end of batten or slide p_couture (seam p_indice of the zone).
t_NoeudModifContour noeud_extremite(const ContexteNoeuds& p_ctx, t_couture& p_couture, int32_t p_indice,
                                    bool p_fin, float p_demiLargeur) {
    // Only battens have their angle to the outline measured. A slide keeps kAngleNonMesure, whose
    // sine is 1, so its offset is applied along the outline at face value.
    const bool latte = p_couture.GetTypeCouture() == t_TypeCouture::H_Batten ||
                       p_couture.GetTypeCouture() == t_TypeCouture::H_FullBatten;
    int32_t indiceContour = p_fin ? p_couture.Getip2() : p_couture.Getip1();
    float angle = kAngleNonMesure;
    if (latte && p_ctx.contour3d != nullptr && indiceContour >= 0 &&
        indiceContour < p_ctx.contour3d->GetCount()) {
        const t_polygone_3d& poly = p_couture.Getpolygone3d();
        if (poly.GetCount() > 1) {
            const t_vect3 tContour = p_ctx.contour3d->TrouveTgteAtIndice(indiceContour, kTangentMeasureStep);
            const t_vect3 tCouture =
                poly.TrouveTgteAtIndice(p_fin ? poly.GetCount() - 1 : 0, kTangentMeasureStep);
            angle = vect3_angle(tContour, tCouture);
        }
    }
    t_vect2 point = dans_le_plan(p_couture.Getcourbe()->Point_a(p_fin ? 1.0f : 0.0f));
    const t_vect2 decalage = p_couture.GetOffsetCoinModifContour();
    const float d = p_fin ? decalage[1] : decalage[0];
    // The offset is measured across the element, so its length along the outline is d / sinus. An
    // offset of 0.1 on a batten meeting the outline at 30 degrees moves the node by 0.1 / 0.5 =
    // 0.2.
    const float sinus = std::sin(angle);
    // An element along the outline would be offset without bound: it keeps its node.
    if (std::fabs(d) >= geom_tolerance && std::fabs(sinus) >= kMinSinAlongOutline && p_ctx.longueur > 0.0f) {
        float position = p_ctx.contour.PositionLongueurDevPoint(point) + d / sinus;
        // A negative offset near the outline's start passes behind point 0 and continues from the
        // far end: on an outline 10 long, -0.2 becomes 9.8.
        if (position < 0.0f)
            position += p_ctx.longueur;
        int32_t avant = indiceContour;
        point = p_ctx.contour.PointaRel(position / p_ctx.longueur, p_ctx.longueur, avant, false);
        // The node has moved along the outline, so its index has to be that of the segment it is
        // on now; position_relative below measures on that same segment.
        indiceContour = avant;
    }
    t_NoeudModifContour n;
    n.indicePointAv = indiceContour;
    n.indiceElemMC = p_indice;
    n.indiceExtremiteElemMC = p_fin ? 1 : 0;
    n.ElemMC = &p_couture;
    n.Point2dMC = point;
    n.Point2dMCDecale = point;
    n.typeElemMC = kTypeExtremiteElement;
    n.angleContourMC = angle;
    n.demiLargeurElemMC = p_demiLargeur;
    n.posRelativeSurSegContour = position_relative(p_ctx.contour, indiceContour, point);
    return n;
}

// The ends of the zone seams of p_zone's subtree (the zone, then branch A's, then branch B's)
// that lie on the outline.
void noeuds_coutures_zone(const ContexteNoeuds& p_ctx, t_arbre_zones& p_zone,
                          std::vector<t_NoeudModifContour>& pv_noeuds) {
    // A zone without a zone seam ends the recursion. Ends rejected below do not stop it: the
    // branches are visited even when neither end of this seam gives a node.
    t_couture* coutureFille = p_zone.Getcouture_fille();
    if (coutureFille == nullptr)
        return;
    const int32_t n3d = p_ctx.contour3d != nullptr ? p_ctx.contour3d->GetCount() : 0;
    const int32_t n2d = p_ctx.contour.GetCount();
    for (int32_t fin = 0; fin <= 1; ++fin) {
        const int32_t i = fin == 1 ? coutureFille->Getip2() : coutureFille->Getip1();
        const t_vect2 p = dans_le_plan(coutureFille->Getcourbe()->Point_a(static_cast<float>(fin)));
        // Segment i needs a following point in both outlines. Without a 3D outline n3d is 0, so
        // every end is skipped.
        if (i < 0 || i >= n3d - 1 || i + 1 >= n2d)
            continue;
        const t_vect2 a = p_ctx.contour.Items(i);
        const t_vect2 b = p_ctx.contour.Items(i + 1);
        // The two distances add up to the segment's length only when p is on it. For a = (0, 0)
        // and b = (4, 0), p = (1, 0) gives 1 + 3 - 4 = 0, while p = (2, 1.5) gives 2.5 + 2.5 - 4 =
        // 1 and is off the segment.
        const bool surSegment =
            std::fabs(vect2_distance(a, p) + vect2_distance(p, b) - vect2_distance(a, b)) < kOnSegmentSlack;
        if (!confondus(p, a) && !confondus(p, b) && !surSegment)
            continue;
        t_NoeudModifContour noeud;
        noeud.indicePointAv = i;
        noeud.indiceElemMC = 0;
        noeud.indiceExtremiteElemMC = fin;
        noeud.Point2dMC = p;
        noeud.Point2dMCDecale = p;
        noeud.typeElemMC = kTypeExtremiteElement;
        noeud.angleContourMC = kAngleNonMesure;
        pv_noeuds.push_back(noeud);
    }
    if (p_zone.Getbranche_a() != nullptr)
        noeuds_coutures_zone(p_ctx, *p_zone.Getbranche_a(), pv_noeuds);
    if (p_zone.Getbranche_b() != nullptr)
        noeuds_coutures_zone(p_ctx, *p_zone.Getbranche_b(), pv_noeuds);
}

// Along the outline; at one outline point a corner first, then the element ends in their order
// along the segment. Other ties keep the order of filling.
bool avant(const t_NoeudModifContour& p_a, const t_NoeudModifContour& p_b) {
    if (p_a.indicePointAv != p_b.indicePointAv)
        return p_a.indicePointAv < p_b.indicePointAv;
    if (p_a.typeElemMC == kTypeCoin && p_b.typeElemMC == kTypeExtremiteElement)
        return true;
    if (p_a.typeElemMC == kTypeExtremiteElement && p_b.typeElemMC == kTypeExtremiteElement)
        return p_a.posRelativeSurSegContour < p_b.posRelativeSurSegContour;
    return false;
}

// An element end lying on the corner next to it in the sorted list takes the corner's point and
// outline index. The indices of the outline's closing segment and point are compared as those of
// its start.
void accrocher_aux_coins(std::vector<t_NoeudModifContour>& pv_noeuds, int32_t p_nbPoints) {
    for (size_t k = 0; k + 1 < pv_noeuds.size(); ++k) {
        t_NoeudModifContour& A = pv_noeuds[k];
        t_NoeudModifContour& B = pv_noeuds[k + 1];
        const bool coinA = A.typeElemMC == kTypeCoin;
        const bool coinB = B.typeElemMC == kTypeCoin;
        if (coinA == coinB)
            continue;
        int32_t a = A.indicePointAv;
        int32_t b = B.indicePointAv;
        // Adjusts local copies only, the stored indices stay as they are. In an outline of 5
        // points, 3 against 0 is compared as -1 against 0, and 4 against 0 as 0 against 0.
        if (a != b) {
            if (a == p_nbPoints - 2 && b == 0)
                a = -1;
            else if (b == p_nbPoints - 2 && a == 0)
                b = -1;
            else if (a == p_nbPoints - 1 && b == 0)
                a = 0;
            else if (b == p_nbPoints - 1 && a == 0)
                b = 0;
        }
        const bool proches = vect2_distance(A.Point2dMC, B.Point2dMC) < geom_tolerance;
        // An end that follows the corner starts on the corner's own segment, so the indices must
        // match. One that precedes it may be at the end of the previous segment: index 11 for a
        // corner at 12, hence the difference of 1 allowed below.
        if (coinA && a == b && proches) {
            B.Point2dMC = A.Point2dMC;
            B.Point2dMCDecale = A.Point2dMCDecale;
            B.indicePointAv = A.indicePointAv;
        } else if (coinB && std::abs(a - b) <= 1 && proches) {
            A.Point2dMC = B.Point2dMC;
            A.Point2dMCDecale = B.Point2dMCDecale;
            // Point and index change together because Get_Polygone_Contour_projete_modifie moves
            // the outline point numbered indicePointAv onto Point2dMC. With the old index, the
            // point before the corner would be pulled onto it.
            A.indicePointAv = B.indicePointAv;
        }
    }
}

} // namespace

// Follows the nodes noeud_extremite supplies: one for a batten or slide, two for a full batten.
// Two battens and a full batten add 4 to kNbModifsContourInitiales. The count does not depend on
// f_mode_modif_contour.
int32_t t_arbre_zones::GetNbModifsContour() {
    if (GetType_Plan() != kPlanKindBattens)
        return 0;
    int32_t n = kNbModifsContourInitiales;
    for (int32_t i = 0; i < NbCoutures(); ++i) {
        const t_couture& c = *get_couture(i);
        if (c.GetLatteSansModifContour())
            continue;
        switch (c.GetTypeCouture()) {
        case t_TypeCouture::H_Batten:
        case t_TypeCouture::H_Slide:
            n += 1;
            break;
        case t_TypeCouture::H_FullBatten:
            n += 2;
            break;
        default:
            break;
        }
    }
    return n;
}

// The index is not checked here, so callers bound it by the list's count first.
// Get_Polygone_Contour_projete_modifie passes k - 1 for the stretch between nodes k - 1 and k.
t_modifContour* t_arbre_zones::get_modifContour(int32_t i_modif) const {
    return f_coutures_modifs_contour->get_element(i_modif);
}

bool t_arbre_zones::IsAtLeastOneModifContourActive() {
    // The stored list and the expected count can differ in length: entries past the expected count
    // are ignored, and missing ones are not read. Outside a battens plan the count is 0 and the
    // answer is false.
    const int32_t n = std::min(GetNbModifsContour(), f_coutures_modifs_contour->GetCount());
    for (int32_t i = 0; i < n; ++i)
        if (get_modifContour(i)->GetActive())
            return true;
    return false;
}

// Empties pv_liste first, so a zone without a contour leaves it empty. p_lattes and p_slides have
// an effect only in the between-battens mode; p_coins applies in every mode.
void t_arbre_zones::FillContourModifNodes(t_liste_NoeudModifContour& pv_liste, bool p_lattes, bool p_slides,
                                          bool p_coins) {
    pv_liste.vider();
    t_contour_zone* contour = Getcontour();
    if (contour == nullptr)
        return;
    const t_polygone_2d& C = contour->Getpolygone_projete();
    const ContexteNoeuds ctx{C, contour->Getpolygone(), C.longueur_dev()};
    std::vector<t_NoeudModifContour> noeuds;

    if (f_mode_modif_contour == MODIF_CONTOUR_ENTRE_LATTES) {
        for (int32_t e = 0; e < NbCoutures(); ++e) {
            t_couture& s = *get_couture(e);
            if (s.GetLatteSansModifContour() || s.Getcourbe() == nullptr)
                continue;
            const t_TypeCouture type = s.GetTypeCouture();
            const bool latte = type == t_TypeCouture::H_Batten || type == t_TypeCouture::H_FullBatten;
            // A plain batten or a slide gives a node at its start only. A full batten also gives
            // one at its far end, with a half width of 0.
            if ((latte && p_lattes) || (type == t_TypeCouture::H_Slide && p_slides))
                noeuds.push_back(noeud_extremite(ctx, s, e, false, s.GetRayonLatte()));
            if (type == t_TypeCouture::H_FullBatten && p_lattes)
                noeuds.push_back(noeud_extremite(ctx, s, e, true, 0.0f));
        }
    } else if (f_mode_modif_contour == MODIF_CONTOUR_ENTRE_COUTURES_ZONE) {
        noeuds_coutures_zone(ctx, *this, noeuds);
    }

    const t_liste_indice* indicesCoins = contour->Getindices_coins();
    if (p_coins && indicesCoins != nullptr) {
        const t_polygone_2d& coins = contour->Getcoins_projete();
        // The lists are closed: their last entry repeats the first corner.
        const int32_t nbCoins = std::min(indicesCoins->GetCount(), coins.GetCount()) - 1;
        for (int32_t k = 0; k < nbCoins; ++k) {
            t_NoeudModifContour n;
            n.indicePointAv = indicesCoins->get_valeur(k);
            n.indiceElemMC = k;
            n.indiceExtremiteElemMC = -1;
            n.Point2dMC = coins.Items(k);
            n.Point2dMCDecale = n.Point2dMC;
            n.typeElemMC = kTypeCoin;
            n.angleContourMC = kAngleNonMesure;
            noeuds.push_back(n);
        }
    }

    // Stability matters: nodes the comparison leaves tied keep the order in which they were
    // gathered, so the same zone gives the same list each time.
    std::stable_sort(noeuds.begin(), noeuds.end(), avant);
    accrocher_aux_coins(noeuds, C.GetCount());
    for (const t_NoeudModifContour& n : noeuds)
        pv_liste.AjouterNMC(n);
}

} // namespace tv
