/*
 * Builds the four edges of a sail as 3D polylines and lists what meets one of them. Leech and foot
 * share a filler that can give the mould's edge, the line bent by the battens and the edge of the
 * cut outline; luff and head share a second one without the batten step. Both need the skeleton
 * and take the outline from a reference plan, either the caller's or a temporary one that lives
 * for the call. The const overloads choose that plan themselves and tell whether a usable line
 * came out. The list of slides, battens and reefs works apart from this, on the battens and
 * details plans.
 */
#include "boat/sail/voile_sk.h"

#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "seams/couture.h"
#include "seams/infos_latte.h"
#include "seams/seam_dispositions.h"
#include "surface/contour.h"
#include "surface/contour_zone.h"
#include "surface/skeleton.h"
#include "surface/surface_coons.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace tv {

namespace {

// The geodesics that follow the edges as the battens change them.
constexpr float kBordGeodesiquePrecision = 0.001f;
constexpr int32_t kBordGeodesiqueIterations = 30;

// The first and last corner of each edge in the zone outline's corner list (clew, aft head point,
// forward head point, tack, clew again): luff, head, foot, leech.
constexpr std::array<std::array<int32_t, 2>, 4> kCoinsBord{{{2, 3}, {1, 2}, {3, 4}, {0, 1}}};

// The outline vertex nearest p_point, with the first index read as the last (p_zeroEnDernier) or
// the last read as the first (p_dernierEnZero).
int32_t IndiceProche(const t_polygone_3d& p_contour, t_vect3 p_point, bool p_zeroEnDernier,
                     bool p_dernierEnZero) {
    const int32_t n = p_contour.GetCount();
    int32_t i = p_contour.trouveIndicePointPlusProche(p_point, 0.0f);
    // CopierPoints does not wrap around, so an edge that meets the clew needs the right one of its
    // two indices. With 100 vertices and the clew at both 0 and 99, a foot that starts at 70 must
    // end at 99: with 0 as its end the upward walk would copy nothing.
    if (p_zeroEnDernier && i == 0)
        i = n - 1;
    else if (p_dernierEnZero && i == n - 1)
        i = 0;
    return i;
}

// The outline's points from p_debut to p_fin, walking up or down; nothing when p_fin lies behind.
void CopierPoints(const t_polygone_3d& p_contour, int32_t p_debut, int32_t p_fin, bool p_montant,
                  t_polygone_3d& pv_bord) {
    // Cleared before the index test, so a negative index leaves an empty edge and not the points
    // of an earlier call.
    pv_bord.vider();
    if (p_debut < 0 || p_fin < 0)
        return;
    // Both ends are included: 5 to 8 upward gives four points, 5 to 5 gives one, 8 to 5 upward
    // gives none.
    if (p_montant)
        for (int32_t i = p_debut; i <= p_fin; ++i)
            pv_bord.ajouter(p_contour.get_element(i));
    else
        for (int32_t i = p_debut; i >= p_fin; --i)
            pv_bord.ajouter(p_contour.get_element(i));
}

// The plan whose outline gives the final edges: the one given, else a temporary plan of the
// default kind.
class PlanDeReference {
public:
    // A given plan is borrowed and must outlive this object; a temporary one is built on the sail
    // and freed with this object.
    PlanDeReference(t_VoileSk& p_voile, t_plan_de_coupe* p_plan, int32_t p_type) : f_plan(p_plan) {
        if (f_plan == nullptr) {
            f_temporaire = std::make_unique<t_plan_de_coupe>(&p_voile, p_type);
            f_plan = f_temporaire.get();
        }
    }
    // The tree and the outline belong to the plan, so with a temporary plan they must not be kept
    // beyond this object.
    t_arbre_zones* Arbre() const { return f_plan->Getarbre_zones(); }
    // Nil without an outline.
    const t_polygone_3d* Contour() const {
        // Each link may be missing. An outline without points counts as none, which lets
        // IndiceProche rely on at least one vertex.
        t_arbre_zones* arbre = Arbre();
        const t_contour_zone* contour = arbre != nullptr ? arbre->Getcontour_zone() : nullptr;
        const t_polygone_3d* polygone = contour != nullptr ? contour->Getpolygone() : nullptr;
        return polygone != nullptr && polygone->GetCount() > 0 ? polygone : nullptr;
    }

private:
    // Points either to the caller's plan or into f_temporaire, so code below reads one pointer in
    // both cases.
    t_plan_de_coupe* f_plan;
    std::unique_ptr<t_plan_de_coupe> f_temporaire;
};

} // namespace

// Gives null both without a mould and when the line has fewer than two points, so callers have a
// single failure to test. The caller owns the result.
std::unique_ptr<t_polygone_3d> t_VoileSk::GeodesiqueMoule(t_vect3 p_depart, t_vect3 p_arrivee,
                                                          ISeamZone* p_zone, float p_precision) const {
    if (!f_SurfaceMoule)
        return nullptr;
    // These three are arguments that geodesic_M1 asks for; nothing here reads them after the call.
    std::vector<ptr_triangleSurface> triangles;
    int32_t methode = 0;
    std::string informations;
    std::unique_ptr<t_polygone_3d> geodesique = f_SurfaceMoule->geodesic_M1(
        p_depart, p_arrivee, p_zone, triangles, p_precision, kBordGeodesiqueIterations, methode, informations,
        true, 0, false, false, false);
    if (geodesique && geodesique->GetCount() < 2)
        geodesique.reset();
    return geodesique;
}

// Gathers, in rising order, where the battens meet the leech or the foot. FillPolysBordOuChute
// runs its geodesics from one position to the next, so it depends on the sort. Without a battens
// plan the list is empty, which the caller takes as an edge left as moulded.
std::vector<float> t_VoileSk::PositionsLattesSurBord(bool p_chute) {
    std::vector<float> positions;
    t_arbre_zones* arbre = f_PlanDeLattes ? f_PlanDeLattes->Getarbre_zones() : nullptr;
    if (arbre == nullptr)
        return positions;
    const t_liste_infosLatte& infos = arbre->ListeInfosLatte();
    for (int32_t i = 0; i < infos.GetCount(); ++i) {
        const t_infoLatte info = infos.get_InfoLatte(i);
        const float debut = p_chute ? info.PosChuteDeb : info.PosBordureDeb;
        const float fin = p_chute ? info.PosChuteFin : info.PosBordureFin;
        // A negative position means that this end does not meet the edge. The index is checked
        // against the seam count before get_couture uses it.
        if ((debut < 0 && fin < 0) || info.indiceElem < 0 || info.indiceElem >= arbre->NbCoutures())
            continue;
        const t_couture* latte = arbre->get_couture(info.indiceElem);
        // A batten marked as not modifying the contour must not bend the edge, so it gives no
        // position.
        if (latte->GetLatteSansModifContour())
            continue;
        // The start counts for each batten kept so far, the end just for a full batten. With a
        // start at 0.3 and an end at 0.8, a full batten adds both and another type adds 0.3 alone.
        if (debut >= 0)
            positions.push_back(debut);
        if (fin >= 0 && latte->GetTypeCouture() == t_TypeCouture::H_FullBatten)
            positions.push_back(fin);
    }
    std::sort(positions.begin(), positions.end());
    return positions;
}

// Fills up to three versions of the leech or foot; a null pointer skips that version. Without a
// skeleton the outputs are left untouched, so a caller that reuses a polygon has to clear it
// first.
void t_VoileSk::FillPolysBordOuChute(bool p_chute, t_polygone_3d* p_initial, t_polygone_3d* p_modifie,
                                     t_polygone_3d* p_final, t_plan_de_coupe* p_planDeCoupeTempRef,
                                     int32_t p_typePlanParDefaut) {
    if (!f_skeleton)
        return;
    const t_Contour& contour = f_skeleton->Getcontour();
    const t_polygone_3d& bord = p_chute ? contour.GetPolygone_chute() : contour.GetPolygone_bordure();
    if (p_initial != nullptr)
        p_initial->transfererFrom(bord);
    if (p_modifie == nullptr && p_final == nullptr)
        return;
    const std::vector<float> positions = PositionsLattesSurBord(p_chute);
    // With no batten to bend it, the edge stays the mould's for both the modified and the final
    // version. The reference plan is not consulted then, and no temporary plan is built.
    if (positions.empty()) {
        if (p_modifie != nullptr)
            p_modifie->transfererFrom(bord);
        if (p_final != nullptr)
            p_final->transfererFrom(bord);
        return;
    }
    const PlanDeReference reference(*this, p_planDeCoupeTempRef, p_typePlanParDefaut);
    if (p_modifie != nullptr) {
        p_modifie->vider();
        // The line passes through the corner at 0, the batten positions and the corner at 1.
        // Positions 0.3 and 0.7 give four stops and so three geodesics. The batten points are
        // taken on the mould's edge, not on the cut outline.
        std::vector<t_vect3> etapes{p_chute ? contour.Pt_Chute_a(0.0f) : contour.Pt_Bordure_a(0.0f)};
        for (const float position : positions)
            etapes.push_back(bord.PointaDev(position, true, true));
        etapes.push_back(p_chute ? contour.Pt_Chute_a(1.0f) : contour.Pt_Bordure_a(1.0f));
        for (size_t i = 0; i + 1 < etapes.size(); ++i) {
            const std::unique_ptr<t_polygone_3d> geodesique =
                GeodesiqueMoule(etapes[i], etapes[i + 1], reference.Arbre(), kBordGeodesiquePrecision);
            // A stretch for which no geodesic could be made adds no points; the loop goes on with
            // the next one.
            if (!geodesique)
                continue;
            // Each stretch but the last stops short of the point the next one starts from.
            const bool dernier = i + 2 == etapes.size();
            // This keeps a shared stop from appearing twice. Stretches of 5, 4 and 6 points add 4,
            // 3 and 6, so 13 in all.
            const int32_t n = geodesique->GetCount() - (dernier ? 0 : 1);
            for (int32_t k = 0; k < n; ++k)
                p_modifie->ajouter(geodesique->get_element(k));
        }
    }
    if (p_final != nullptr) {
        p_final->vider();
        const t_polygone_3d* outline = reference.Contour();
        if (outline == nullptr)
            return;
        const t_triangle& t = f_skeleton->Gettriangle();
        // The outline climbs from the clew to the aft head and later from the tack back to the
        // clew. With the clew at 0 and 99, the aft head at 40 and the tack at 70, the leech is 0
        // to 40 and the foot 70 to 99. Hence the leech start reads the last index as 0 and the
        // foot end reads 0 as the last.
        const int32_t a = p_chute ? IndiceProche(*outline, t.ecoute, false, true)
                                  : IndiceProche(*outline, t.amure, false, true);
        const int32_t b = p_chute ? IndiceProche(*outline, t.corne, false, false)
                                  : IndiceProche(*outline, t.ecoute, true, false);
        CopierPoints(*outline, a, b, true, *p_final);
    }
}

// The foot's form of FillPolysBordOuChute; pass null for a version that is not wanted.
void t_VoileSk::FillPolysBordure(t_polygone_3d* p_bordureInitiale, t_polygone_3d* p_bordureModifie,
                                 t_polygone_3d* p_bordureFinale, t_plan_de_coupe* p_planDeCoupeTempRef,
                                 int32_t p_typePlanParDefaut) {
    FillPolysBordOuChute(false, p_bordureInitiale, p_bordureModifie, p_bordureFinale, p_planDeCoupeTempRef,
                         p_typePlanParDefaut);
}

void t_VoileSk::FillPolysChute(t_polygone_3d* p_chuteInitiale, t_polygone_3d* p_chuteModifie,
                               t_polygone_3d* p_chuteFinale, t_plan_de_coupe* p_planDeCoupeTempRef,
                               int32_t p_typePlanParDefaut) {
    FillPolysBordOuChute(true, p_chuteInitiale, p_chuteModifie, p_chuteFinale, p_planDeCoupeTempRef,
                         p_typePlanParDefaut);
}

// Fills the luff or the head, as moulded and as cut. The battens play no part here, so the final
// edge comes straight from the outline, and it is left empty when the plan has none.
void t_VoileSk::FillPolysGuindantOuCorne(bool p_corne, t_polygone_3d* p_moule, t_polygone_3d* p_final,
                                         t_plan_de_coupe* p_planDeCoupeTempRef, int32_t p_typePlanParDefaut) {
    if (!f_skeleton)
        return;
    const t_Contour& contour = f_skeleton->Getcontour();
    if (p_moule != nullptr)
        p_moule->transfererFrom(p_corne ? contour.GetPolygone_corne() : contour.GetPolygone_guindant());
    if (p_final == nullptr)
        return;
    // Emptied before the outline is looked up, so a plan without one cannot leave old points
    // behind.
    p_final->vider();
    const PlanDeReference reference(*this, p_planDeCoupeTempRef, p_typePlanParDefaut);
    const t_polygone_3d* outline = reference.Contour();
    if (outline == nullptr)
        return;
    const t_triangle& t = f_skeleton->Gettriangle();
    // The outline runs the other way along the luff and the head.
    const int32_t i = IndiceProche(*outline, p_corne ? t.drisse : t.amure, true, false);
    // With the tack at 70, the forward head at 55 and the aft head at 40, the luff is copied from
    // 70 down to 55 and the head from 55 down to 40. The luff thus runs from tack to head, and the
    // head from front to back.
    const int32_t j = IndiceProche(*outline, p_corne ? t.corne : t.drisse, false, true);
    CopierPoints(*outline, i, j, false, *p_final);
}

void t_VoileSk::FillPolysGuindant(t_polygone_3d* p_guindantMoule, t_polygone_3d* p_guindantFinal,
                                  t_plan_de_coupe* p_planDeCoupeTempRef, int32_t p_typePlanParDefaut) {
    FillPolysGuindantOuCorne(false, p_guindantMoule, p_guindantFinal, p_planDeCoupeTempRef,
                             p_typePlanParDefaut);
}

void t_VoileSk::FillPolysCorne(t_polygone_3d* p_corneMoule, t_polygone_3d* p_corneFinale,
                               t_plan_de_coupe* p_planDeCoupeTempRef, int32_t p_typePlanParDefaut) {
    FillPolysGuindantOuCorne(true, p_corneMoule, p_corneFinale, p_planDeCoupeTempRef, p_typePlanParDefaut);
}

// The seams and scripts follow the leech and foot as the battens bend them, and the luff and head
// of the cut outline; a seam of the battens plan reads them on that plan.
bool t_VoileSk::FillPolysChute(t_polygone_3d& pv_poly, bool p_planDeLattes) const {
    // Cleared here because the filler returns without touching its outputs when there is no
    // skeleton; old points would then pass for a result.
    pv_poly.vider();
    // The cast is needed because a temporary plan is built on a non-const sail. A null from
    // PlanReferenceBords is what makes the filler build that plan.
    const_cast<t_VoileSk*>(this)->FillPolysChute(nullptr, &pv_poly, nullptr,
                                                 PlanReferenceBords(p_planDeLattes), kPlanKindPanels);
    // A single point is no line, so it counts as failure.
    return pv_poly.GetCount() > 1;
}

bool t_VoileSk::FillPolysBordure(t_polygone_3d& pv_poly, bool p_planDeLattes) const {
    pv_poly.vider();
    const_cast<t_VoileSk*>(this)->FillPolysBordure(nullptr, &pv_poly, nullptr,
                                                   PlanReferenceBords(p_planDeLattes), kPlanKindPanels);
    return pv_poly.GetCount() > 1;
}

bool t_VoileSk::FillPolysGuindant(t_polygone_3d& pv_poly, bool p_planDeLattes) const {
    pv_poly.vider();
    // The second argument is the final edge of the cut outline; the mould's luff is not asked for.
    const_cast<t_VoileSk*>(this)->FillPolysGuindant(nullptr, &pv_poly, PlanReferenceBords(p_planDeLattes),
                                                    kPlanKindPanels);
    return pv_poly.GetCount() > 1;
}

bool t_VoileSk::FillPolysCorne(t_polygone_3d& pv_poly, bool p_planDeLattes) const {
    pv_poly.vider();
    const_cast<t_VoileSk*>(this)->FillPolysCorne(nullptr, &pv_poly, PlanReferenceBords(p_planDeLattes),
                                                 kPlanKindPanels);
    return pv_poly.GetCount() > 1;
}

std::unique_ptr<t_polygone_2d> t_VoileSk::GetPolygoneProjeteContourPlanPrincipal() const {
    // The temporary plan only reads the skeleton: the sail stays as its readers see it.
    const PlanDeReference plan(const_cast<t_VoileSk&>(*this), PlanReferenceBords(false), kPlanKindPanels);
    t_arbre_zones* arbre = plan.Arbre();
    t_contour_zone* contour = arbre != nullptr ? arbre->Getcontour_zone() : nullptr;
    if (contour == nullptr || contour->Getpolygone_projete().GetCount() == 0)
        return nullptr;
    // A copy, since the outline may belong to the temporary plan that is freed on return.
    return std::make_unique<t_polygone_2d>(contour->Getpolygone_projete());
}

// Gives null for a plan that is missing or has no zone tree, so that PlanDeReference falls back on
// a temporary one. The sail keeps ownership of the plan returned.
t_plan_de_coupe* t_VoileSk::PlanReferenceBords(bool p_planDeLattes) const {
    t_plan_de_coupe* plan = p_planDeLattes ? f_PlanDeLattes.get() : f_PlanDeCoupe.get();
    return plan != nullptr && plan->Getarbre_zones() != nullptr ? plan : nullptr;
}

// Lists, in order along one edge, its two corners and the ends of the reefs, battens and slides on
// it. p_edge follows kCoinsBord: 0 luff, 1 head, 2 foot, 3 leech. The outputs are emptied first
// and stay empty if the edge, a plan or its outline is missing.
void t_VoileSk::FillListeSlidesBattensReefsOnEdge(int32_t p_edge, t_polygone_3d& p_listePts,
                                                  t_liste_indice& p_listeTypePts,
                                                  std::vector<t_couture*>* p_listeElems) const {
    p_listePts.vider();
    p_listeTypePts.vider();
    if (p_listeElems != nullptr)
        p_listeElems->clear();
    t_arbre_zones* A = f_PlanDeLattes ? f_PlanDeLattes->Getarbre_zones() : nullptr;
    t_arbre_zones* B = f_PlanHabillage ? f_PlanHabillage->Getarbre_zones() : nullptr;
    if (A == nullptr || B == nullptr || p_edge < 0 || p_edge >= static_cast<int32_t>(kCoinsBord.size()))
        return;
    t_contour_zone* contourA = A->Getcontour_zone();
    t_contour_zone* contourB = B->Getcontour_zone();
    if (contourA == nullptr || contourB == nullptr)
        return;
    const auto [c0, c1] = kCoinsBord[static_cast<size_t>(p_edge)];
    const t_liste_indice* indicesCoins = contourA->Getindices_coins();
    const t_polygone_3d* coins = contourA->Getcoins();
    const t_polygone_2d& coinsProjetes = contourA->Getcoins_projete();
    // Testing c1 covers c0 too, because the second corner of each pair in kCoinsBord has the
    // higher index.
    if (indicesCoins == nullptr || coins == nullptr || indicesCoins->GetCount() <= c1 ||
        coins->GetCount() <= c1 || coinsProjetes.GetCount() <= c1)
        return;
    const int32_t i0 = indicesCoins->get_valeur(c0);
    const int32_t i1 = indicesCoins->get_valeur(c1);
    const t_vect3 P0 = coins->get_element(c0);
    const t_vect3 P1 = coins->get_element(c1);
    const t_polygone_2d& contourProjeteB = contourB->Getpolygone_projete();
    // Reef ends are vertex indices of the details plan's outline, which has its own numbering. The
    // corners are therefore looked up again there, by their projected position.
    const int32_t j0 = contourProjeteB.trouveIndicePointPlusProche(coinsProjetes.Items(c0));
    int32_t j1 = contourProjeteB.trouveIndicePointPlusProche(coinsProjetes.Items(c1));
    // The clew that closes the outline may be found at index 0; as the end of an edge it has to be
    // the last vertex, or the range j0 to j1 would be empty.
    if (j1 == 0)
        j1 = contourProjeteB.GetCount() - 1;

    struct Candidat {
        t_vect3 point;
        int32_t type;
        t_couture* element;
    };
    // Types are 0 for a corner, 1 for a batten, 2 for a reef and 3 for a slide. Corners carry no
    // element.
    std::vector<Candidat> candidats{{P0, 0, nullptr}, {P1, 0, nullptr}};
    auto dans = [](int32_t p_indice, int32_t p_debut, int32_t p_fin) {
        // The end is left out so that a corner vertex belongs to one edge: with a range of 10 to
        // 20, index 10 is on this edge and 20 on the next.
        return p_indice >= p_debut && p_indice < p_fin;
    };
    auto extremite = [&candidats](t_couture* p_couture, bool p_debut, int32_t p_type) {
        const t_polygone_3d& poly = p_couture->Getpolygone3d();
        if (poly.GetCount() > 0)
            candidats.push_back({p_debut ? poly.premier() : poly.dernier(), p_type, p_couture});
    };
    for (int32_t k = 0; k < B->NbCoutures(); ++k) {
        t_couture* ris = B->get_couture(k);
        if (ris->GetTypeCouture() != t_TypeCouture::H_Ris)
            continue;
        // Both ends are tested separately, so a reef can give two points, one or none.
        if (dans(ris->Getip1(), j0, j1))
            extremite(ris, true, 2);
        if (dans(ris->Getip2(), j0, j1))
            extremite(ris, false, 2);
    }
    for (int32_t k = 0; k < A->NbCoutures(); ++k) {
        t_couture* latte = A->get_couture(k);
        const t_TypeCouture type = latte->GetTypeCouture();
        if (type != t_TypeCouture::H_FullBatten && type != t_TypeCouture::H_Batten)
            continue;
        if (dans(latte->Getip1(), i0, i1))
            extremite(latte, true, 1);
        // Just a full batten is tested at its far end, as in PositionsLattesSurBord.
        if (type == t_TypeCouture::H_FullBatten && dans(latte->Getip2(), i0, i1))
            extremite(latte, false, 1);
    }
    std::vector<t_couture*> slides;
    A->RemplirListeSlideOnEdge(slides, p_edge);
    for (t_couture* slide : slides)
        extremite(slide, true, 3);

    t_vect3 u = point3d_sub(P1, P0);
    vect3_normalize(u);
    // Sorts by distance along the straight line from P0 to P1. An end that projects before P0
    // comes ahead of that corner. The sort is stable, so at equal distance corners precede reefs,
    // then battens, then slides.
    std::stable_sort(candidats.begin(), candidats.end(), [&u, &P0](const Candidat& a, const Candidat& b) {
        return vect3_dot(u, point3d_sub(a.point, P0)) < vect3_dot(u, point3d_sub(b.point, P0));
    });
    // The output lists run in parallel: entry i of each describes the same point. The element
    // pointers still belong to the plans.
    for (const Candidat& c : candidats) {
        p_listePts.ajouter(c.point);
        p_listeTypePts.ajouter(c.type);
        if (p_listeElems != nullptr)
            p_listeElems->push_back(c.element);
    }
}

} // namespace tv
