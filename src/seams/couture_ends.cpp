// A seam's ends against the corners of its zone: where each end lies along its side, the angles
// of the chord at the ends, the sail's reference lengths, and the dispositions that say how the
// ends are found again: set (moving the seam) or refreshed from where the seam lies.
#include "seams/couture.h"

#include "curves/courbe.h"
#include "curves/crossings2d.h"
#include "curves/polygone_2d.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "seams/seam_zone.h"
#include "surface/contour.h"
#include "surface/contour_zone.h"
#include "surface/sail_context.h"
#include "surface/skeleton.h"

#include <cmath>

namespace tv {

namespace {

// A fraction of the handle's length: an extension hit must lie this far ahead of the end.
constexpr float kTangenteAvanceMinRelative = 0.01f;

// Keeps the first two coordinates of a curve end, so that ends can be handled with the vect2_
// functions like the outline's projected points.
t_vect2 Plan(t_vect3 p_point) {
    return {p_point[0], p_point[1]};
}

// How many units in the last place of the larger coordinate rounding alone sets two points of
// the plan apart by.
constexpr float kUlpsArrondis = 4.0f;

// Two points of the plan that rounding alone sets apart: each coordinate within a few units in
// the last place of the larger coordinate of both, at whatever distance from the plan's origin.
bool ConfondusAuxArrondis(t_vect2 p_a, t_vect2 p_b) {
    // One magnitude serves both coordinates, so a small y beside a large x gets the tolerance of
    // x: (1000, 0) and (1000, 0.0002) count as one point.
    const float grandeur = std::fmax(std::fmax(std::fabs(p_a[0]), std::fabs(p_a[1])),
                                     std::fmax(std::fabs(p_b[0]), std::fabs(p_b[1])));
    // nextafter gives the gap to the next float above the magnitude. Near 1000 that gap is about
    // 0.000061, hence a tolerance of about 0.00024; near 1 it is about 0.00000012 and the
    // tolerance about 0.0000005.
    const float tolerance = kUlpsArrondis * (std::nextafter(grandeur, HUGE_VALF) - grandeur);
    return std::fabs(p_a[0] - p_b[0]) <= tolerance && std::fabs(p_a[1] - p_b[1]) <= tolerance;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Measuring the ends
// ---------------------------------------------------------------------------------------------

void t_couture::get_PositionExtremitesParRapportAuxCoinsDonnes(int32_t p_coinAvantP1, int32_t p_coinAvantP2,
                                                               int32_t p_coinApresP2, int32_t p_coinApresP1,
                                                               float& pv_positionP1, float& pv_longueurCoteP1,
                                                               float& pv_positionP2,
                                                               float& pv_longueurCoteP2) {
    // The results are cleared first because the function, like MesurerSurCote, returns without
    // writing when the seam has no outline.
    pv_positionP1 = 0.0f;
    pv_longueurCoteP1 = 0.0f;
    pv_positionP2 = 0.0f;
    pv_longueurCoteP2 = 0.0f;
    t_contour_zone* contour = Get_ContourParent();
    if (contour == nullptr)
        return;
    // A seam with no 3D polyline is measured with the origin standing in for its ends. The side
    // lengths are kept, but the positions mean nothing and are put back to 0 below;
    // MesurerPositionSansPolyligne gives the position from the stored end.
    const bool vide = Polygone3dVide();
    // MesurerSurCote gives the length before the position, the reverse of this function's own
    // order of results.
    MesurerSurCote(0, vide ? t_vect3{} : f_pointDeb, p_coinAvantP1, p_coinApresP1, pv_longueurCoteP1,
                   pv_positionP1);
    MesurerSurCote(1, vide ? t_vect3{} : f_pointFin, p_coinAvantP2, p_coinApresP2, pv_longueurCoteP2,
                   pv_positionP2);
    if (vide) {
        pv_positionP1 = 0.0f;
        pv_positionP2 = 0.0f;
    }
}

// Finds the corners around each end, then measures between them. The corner arguments go before 1,
// before 2, after 2, after 1 here and in both calls; all are int32_t, so a swapped pair would
// still compile.
void t_couture::get_PositionExtremitesParRapportAuxCoinsEtRetourneIndicesCoins(
    float& pv_positionP1, float& pv_longueurCoteP1, float& pv_positionP2, float& pv_longueurCoteP2,
    int32_t& pv_coinAvantP1, int32_t& pv_coinAvantP2, int32_t& pv_coinApresP2, int32_t& pv_coinApresP1) {
    get_indiceCoinAvantEtApres(pv_coinAvantP1, pv_coinAvantP2, pv_coinApresP2, pv_coinApresP1);
    get_PositionExtremitesParRapportAuxCoinsDonnes(pv_coinAvantP1, pv_coinAvantP2, pv_coinApresP2,
                                                   pv_coinApresP1, pv_positionP1, pv_longueurCoteP1,
                                                   pv_positionP2, pv_longueurCoteP2);
}

// Unit vector of the projected outline segment starting at p_indice, towards the next point. The
// last point starts no segment, so on an outline of 10 points the indices 0 to 8 give a direction;
// outside them, or without an outline, the vector is zero.
t_vect2 t_couture::DirectionSupport(int32_t p_indice) const {
    t_contour_zone* contour = Get_ContourParent();
    if (contour == nullptr)
        return {};
    const t_polygone_2d& projete = contour->Getpolygone_projete();
    if (p_indice < 0 || p_indice + 1 >= projete.GetCount())
        return {};
    return vect2_unit(vect2_sub(projete.Items(p_indice), projete.Items(p_indice + 1)));
}

// The direction from which an end's angle is counted. Codes 2 to 7 join two corners of the sail's
// triangle, 8 to 11 run from the end itself to one corner, and any other code, or a missing
// outline or skeleton, falls back on the support's direction.
t_vect2 t_couture::DirectionReference(uint8_t p_code, t_vect2 p_point, t_vect2 p_support) const {
    if (p_code < 2 || p_code > 11)
        return p_support;
    t_contour_zone* contour = Get_ContourParent();
    ISailContext* voile = GetVoileZone();
    const t_skeleton* skeleton = voile != nullptr ? voile->Getskeleton() : nullptr;
    if (contour == nullptr || skeleton == nullptr)
        return p_support;
    const t_triangle& t = skeleton->Gettriangle();
    // The corners are projected on the outline's reference plane because p_point and the support
    // are given there.
    const t_vect2 amure = contour->Projeter_Point3d_Sur_PlanRef(t.amure);
    const t_vect2 drisse = contour->Projeter_Point3d_Sur_PlanRef(t.drisse);
    const t_vect2 ecoute = contour->Projeter_Point3d_Sur_PlanRef(t.ecoute);
    const t_vect2 corne = contour->Projeter_Point3d_Sur_PlanRef(t.corne);
    t_vect2 d{};
    // vect2_sub(a, b) runs from a to b. The order within each pair therefore matters: exchanging
    // the two corners would turn the stored angles by half a turn.
    switch (p_code) {
    case 2:
        d = vect2_sub(ecoute, amure);
        break;
    case 3:
        d = vect2_sub(ecoute, drisse);
        break;
    case 4:
        d = vect2_sub(ecoute, corne);
        break;
    case 5:
        d = vect2_sub(amure, drisse);
        break;
    case 6:
        d = vect2_sub(amure, corne);
        break;
    case 7:
        d = vect2_sub(drisse, corne);
        break;
    case 8:
        d = vect2_sub(p_point, amure);
        break;
    case 9:
        d = vect2_sub(p_point, drisse);
        break;
    case 10:
        d = vect2_sub(p_point, corne);
        break;
    // The range test at the top leaves code 11 as the one that reaches this branch.
    default:
        d = vect2_sub(p_point, ecoute);
        break;
    }
    return vect2_unit(d);
}

// Both angles are taken from their reference to the same chord, running from end 1 to end 2, so at
// end 2 the chord is not turned round to start from that end. AppliquerContrainteAngle turns the
// reference by such an angle to find the chord's line again.
void t_couture::get_AnglesExtremitesParRapportAuSupport(uint8_t p_refAngleP1, uint8_t p_refAngleP2,
                                                        float& pv_angleP1, float& pv_angleP2) {
    pv_angleP1 = 0.0f;
    pv_angleP2 = 0.0f;
    if (!f_courbe)
        return;
    const t_vect2 p1 = Plan(f_courbe->GetPoint1());
    const t_vect2 p2 = Plan(f_courbe->GetPoint2());
    const t_vect2 corde = vect2_sub(p1, p2);
    pv_angleP1 = vect2_angle(DirectionReference(p_refAngleP1, p1, DirectionSupport(f_ip1)), corde);
    pv_angleP2 = vect2_angle(DirectionReference(p_refAngleP2, p2, DirectionSupport(f_ip2)), corde);
}

// ---------------------------------------------------------------------------------------------
// Reference lengths of the sail
// ---------------------------------------------------------------------------------------------

ISailContext* t_couture::GetVoileZone() const {
    // Null when the seam has no parent; the callers here test the result before using it.
    return f_parent != nullptr ? f_parent->GetVoile() : nullptr;
}

namespace {

// Carries a missing sail or skeleton through as null, which the reference lengths below turn into
// 0.
const t_skeleton* SkeletonDe(ISailContext* p_voile) {
    return p_voile != nullptr ? p_voile->Getskeleton() : nullptr;
}

} // namespace

// A straight distance between two corners of the skeleton's triangle, as in the four functions
// after it; the lengths ending in Dev follow the contour's edge instead.
float t_couture::GetLongueurRefCordeBordure() const {
    const t_skeleton* s = SkeletonDe(GetVoileZone());
    return s != nullptr ? vect3_distance(s->Gettriangle().amure, s->Gettriangle().ecoute) : 0.0f;
}

float t_couture::GetLongueurRefCordeGuindant() const {
    const t_skeleton* s = SkeletonDe(GetVoileZone());
    return s != nullptr ? vect3_distance(s->Gettriangle().amure, s->Gettriangle().drisse) : 0.0f;
}

float t_couture::GetLongueurRefCordeTetiere() const {
    const t_skeleton* s = SkeletonDe(GetVoileZone());
    return s != nullptr ? vect3_distance(s->Gettriangle().drisse, s->Gettriangle().corne) : 0.0f;
}

// Measured to the drisse corner, where the HeadAft form starts from the corne corner. The two
// differ by at most the length between those corners, which is GetLongueurRefCordeTetiere.
float t_couture::GetLongueurRefCordeChute_HeadFwd() const {
    const t_skeleton* s = SkeletonDe(GetVoileZone());
    return s != nullptr ? vect3_distance(s->Gettriangle().drisse, s->Gettriangle().ecoute) : 0.0f;
}

float t_couture::GetLongueurRefCordeChute_HeadAft() const {
    const t_skeleton* s = SkeletonDe(GetVoileZone());
    return s != nullptr ? vect3_distance(s->Gettriangle().corne, s->Gettriangle().ecoute) : 0.0f;
}

// Taken along the contour's polygon, so it is at least the straight distance between that
// polygon's ends.
float t_couture::GetLongueurRefBordureDev() const {
    const t_skeleton* s = SkeletonDe(GetVoileZone());
    return s != nullptr ? s->Getcontour().GetPolygone_bordure().longueur_dev() : 0.0f;
}

float t_couture::GetLongueurRefChuteDev() const {
    const t_skeleton* s = SkeletonDe(GetVoileZone());
    return s != nullptr ? s->Getcontour().GetPolygone_chute().longueur_dev() : 0.0f;
}

float t_couture::GetLongueurRefGuindantDev() const {
    const t_skeleton* s = SkeletonDe(GetVoileZone());
    return s != nullptr ? s->Getcontour().GetPolygone_guindant().longueur_dev() : 0.0f;
}

float t_couture::GetLongueurRefTetiereDev() const {
    const t_skeleton* s = SkeletonDe(GetVoileZone());
    return s != nullptr ? s->Getcontour().GetPolygone_corne().longueur_dev() : 0.0f;
}

// The length that a mode's ratio refers to. A mode referring to its own side gets back
// p_longueurCote, so the caller must have measured the side first; a sail length comes back as 0
// when there is no skeleton.
float t_couture::GetLongueurRefMode(uint8_t p_mode, float p_longueurCote) const {
    switch (reference_length_of_mode(p_mode)) {
    case ModeReferenceLength::CordeChuteFwd:
        return GetLongueurRefCordeChute_HeadFwd();
    case ModeReferenceLength::CordeChuteAft:
        return GetLongueurRefCordeChute_HeadAft();
    case ModeReferenceLength::CordeGuindant:
        return GetLongueurRefCordeGuindant();
    case ModeReferenceLength::CordeBordure:
        return GetLongueurRefCordeBordure();
    case ModeReferenceLength::CordeTetiere:
        return GetLongueurRefCordeTetiere();
    case ModeReferenceLength::ChuteDev:
        return GetLongueurRefChuteDev();
    case ModeReferenceLength::GuindantDev:
        return GetLongueurRefGuindantDev();
    case ModeReferenceLength::BordureDev:
        return GetLongueurRefBordureDev();
    case ModeReferenceLength::TetiereDev:
        return GetLongueurRefTetiereDev();
    case ModeReferenceLength::Cote:
        break;
    }
    return p_longueurCote;
}

// ---------------------------------------------------------------------------------------------
// Placing the ends by their dispositions
// ---------------------------------------------------------------------------------------------

bool t_couture::PlacerExtremiteSelonDispo(t_contour_zone& p_contour, bool p_fin, int32_t p_coinAvant,
                                          const t_liste_vect3* p_listePts, const TStringList* p_listeNoms,
                                          bool p_borner, bool& pv_borne,
                                          ExtremitePlacee& pv_extremite) const {
    // Places one end on the side that starts at corner p_coinAvant: it finds the reference
    // element's offsets there, turns the mode's values into a distance s from that corner, then
    // has PlacerPointSurContour lay the point. The early returns leave pv_extremite untouched, so
    // the caller keeps the end it had.
    const t_liste_indice* coins = p_contour.Getindices_coins();
    const t_polygone_3d* polygone = p_contour.Getpolygone();
    // A side needs the corner after it too: with three corners listed, p_coinAvant may be 0 or 1.
    if (coins == nullptr || polygone == nullptr || p_coinAvant < 0 || p_coinAvant + 1 >= coins->GetCount())
        return false;
    const int32_t I = coins->Items(p_coinAvant);
    const int32_t J = coins->Items(p_coinAvant + 1);
    if (I < 0 || J >= polygone->GetCount())
        return false;
    const t_dispoContraintes& d = f_dispoContraintes;
    const uint8_t mode = p_fin ? d.modeP2 : d.modeP1;
    // Offsets of the reference element from the start and from the end of the side. They must be
    // known before seam_end_distance, which takes them together with the ratio and the developed
    // length.
    float posFromDeb = 0.0f;
    float posFromFin = 0.0f;
    if (p_fin)
        FindPosRefPointOnEdge(d.P2_idTypeElemRef, d.P2_idElemRef, d.P2_idElemRefInterne, p_listePts,
                              p_listeNoms, *polygone, I, J, posFromDeb, posFromFin);
    else
        FindPosRefPointOnEdge(d.P1_idTypeElemRef, d.P1_idElemRef, d.P1_idElemRefInterne, p_listePts,
                              p_listeNoms, *polygone, I, J, posFromDeb, posFromFin);
    // The side's length taken as the writer measures the ends: summed any other way (in floats,
    // say), it would move the end a little at every reading and writing.
    float L = 0.0f;
    float inutilise = 0.0f;
    // Only the length is wanted here: an empty point and segment -1 are passed, and the position
    // that comes back is dropped.
    p_contour.get_PositionPointParRapportAuxCoinsDonnes({}, -1, p_coinAvant, p_coinAvant + 1, false, false, L,
                                                        inutilise);
    // RatioSelonPosition goes the other way with the same mode, side length, offsets and reference
    // length. A change to what is passed in one must be made in the other, or an end would move
    // between a refresh and the next placement.
    float s = seam_end_distance(mode, L, posFromDeb, posFromFin, p_fin ? d.ratioP2 : d.ratioP1,
                                p_fin ? d.longDevToP2 : d.longDevToP1, GetLongueurRefMode(mode, L));
    // The end is held on its side on request, and not when ends may anchor on the extended
    // outline, where a distance past a corner is a legitimate place.
    if (p_borner && !f_AncragePossibleSurContourEtendu) {
        // Written as a negated comparison so that a NaN distance also becomes 0, which s < 0 would
        // let through.
        if (!(s >= 0.0f)) {
            s = 0.0f;
        } else if (s > L) {
            // With a side of 5, a distance of 6.2 becomes 5 and is reported through pv_borne,
            // while -0.3 becomes 0 without a report. pv_borne is not cleared here, so the caller
            // sets it to false beforehand.
            s = L;
            pv_borne = true;
        }
    }
    return PlacerPointSurContour(p_contour, I, J, s, pv_extremite.point, pv_extremite.indice,
                                 pv_extremite.direction3d, pv_extremite.direction2d, pv_extremite.ancre);
}

void t_couture::AppliquerContrainteAngle(t_vect2& pv_p1, t_vect2& pv_p2, int32_t& pv_ip1, int32_t& pv_ip2,
                                         t_vect2 p_support1, t_vect2 p_support2) const {
    // Keeps one end where it is and moves the other so that the chord makes the asked angle with
    // its reference. When both angles are constrained, end 1 wins and AngleP2 has no effect.
    const t_dispoContraintes& d = f_dispoContraintes;
    if (!d.AngleCstP1 && !d.AngleCstP2)
        return;
    t_contour_zone* contour = Get_ContourParent();
    if (contour == nullptr)
        return;
    const bool depuisP1 = d.AngleCstP1;
    const t_vect2 depart = depuisP1 ? pv_p1 : pv_p2;
    // The supports come from the caller because f_ip1 and f_ip2 may still describe the seam before
    // its ends were placed.
    const t_vect2 reference = depuisP1 ? DirectionReference(d.RefAngleP1, depart, p_support1)
                                       : DirectionReference(d.RefAngleP2, depart, p_support2);
    const t_vect2 direction = vect2_rotate(reference, depuisP1 ? d.AngleP1 : d.AngleP2);
    t_res_idpoly res;
    IntersectLineWithPolyline(contour->Getpolygone_projete(), depart, direction, res);
    // Without usable crossings both ends stay as the modes or patches placed them.
    if (!res.inter_Ok)
        return;
    // The far crossing; the first along the line when both are as far.
    const int k = vect2_distance_sq(depart, res.point[1]) > vect2_distance_sq(depart, res.point[0]) ? 1 : 0;
    // The fixed end normally lies on the outline and so is itself one of the crossings; taking the
    // farther one avoids a seam of no length. Point and segment index are changed together, since
    // set_p1_p2 receives them as a pair.
    if (depuisP1) {
        pv_p2 = res.point[size_t(k)];
        pv_ip2 = res.indice[size_t(k)];
    } else {
        pv_p1 = res.point[size_t(k)];
        pv_ip1 = res.indice[size_t(k)];
    }
}

// Stores the dispositions and moves the seam to meet them. The sides are those on which the ends
// lie at the time of the call, so a caller wanting other sides first puts the ends there, as
// PlacerCutAway does with set_p1_p2.
void t_couture::SetDispoContraintes(const t_dispoContraintes& p_dispoContraintes) {
    // Stored before the placement because the functions it calls read f_dispoContraintes, not the
    // argument. The values are therefore kept even when there is no outline or curve to place.
    f_dispoContraintes = p_dispoContraintes;
    float pos1 = 0.0f;
    float pos2 = 0.0f;
    float L1 = 0.0f;
    float L2 = 0.0f;
    int32_t avant1 = -1;
    int32_t avant2 = -1;
    int32_t apres2 = -1;
    int32_t apres1 = -1;
    // Of these results only the corners before the ends are used; the positions and lengths are
    // the old ones, about to be replaced.
    get_PositionExtremitesParRapportAuxCoinsEtRetourneIndicesCoins(pos1, L1, pos2, L2, avant1, avant2, apres2,
                                                                   apres1);
    t_contour_zone* contour = Get_ContourParent();
    if (contour == nullptr || !f_courbe)
        return;
    // The placement only collects the inner points of the patches; they are applied once set_p1_p2
    // has given the curve its final ends.
    PointsInterieurs points;
    PlacerSelonDispositions(*contour, avant1, avant2, points);
    AppliquerPointsInterieurs(points);
}

// Gives the seam some length when both ends fall on one point, by moving end 2 to the nearest
// outline point, in index order, that is clear of end 1. End 1 does not move, and if no point is
// clear end 2 stays too.
void t_couture::SeparerExtremitesConfondues(t_contour_zone& p_contour, t_vect2 p_p1, t_vect2& pv_p2,
                                            int32_t& pv_ip2, bool& pv_ancre2) {
    // The negated test also returns on a NaN distance, leaving the end alone.
    if (!(vect2_distance_sq(p_p1, pv_p2) < kExtremitesConfonduesSq))
        return;
    const t_polygone_2d& projete = p_contour.Getpolygone_projete();
    const int32_t n = projete.GetCount();
    // The point after end 2's segment can be end 1 itself (end 1 at that segment's far end), and
    // so can repeated outline points.
    const int32_t pas = pv_ip2 < 1 ? 1 : -1;
    // With 6 outline points and end 2 on segment 3, the points tried are 2, 1, 0, then 4, 5; from
    // segment 0 they are 1 to 5. The 64-bit index keeps the first addition from overflowing,
    // whatever index was stored.
    for (const int32_t sens : {pas, -pas})
        for (int64_t k = int64_t{pv_ip2} + sens; k >= 0 && k < n; k += sens) {
            const t_vect2 point = projete.Items(static_cast<int32_t>(k));
            if (vect2_distance_sq(point, p_p1) < kExtremitesConfonduesSq)
                continue;
            // Moving to point 5 of 6 gives segment 4, because code such as DirectionSupport needs
            // a following point. A lone point keeps index 0.
            pv_p2 = point;
            // The last point starts no segment.
            pv_ip2 = static_cast<int32_t>(k == n - 1 && k > 0 ? k - 1 : k);
            // The end now sits on a point of the outline itself, no longer on an extension of it.
            pv_ancre2 = false;
            return;
        }
}

// Works on local copies of the ends and writes them to the curve once at the close. The order
// counts: modes, separation of coincident ends, corner patches, spreader patch, then the angle,
// each step starting from the ends left by the one before.
void t_couture::PlacerSelonDispositions(t_contour_zone& p_contour, int32_t p_coinAvant1, int32_t p_coinAvant2,
                                        PointsInterieurs& pv_points) {
    const t_liste_vect3* pts = nullptr;
    const TStringList* noms = nullptr;
    GetListesPtsReference(pts, noms);

    ExtremitePlacee e1;
    ExtremitePlacee e2;
    bool borne = false;
    // The current ends, indices and supports are the starting values, so an end whose placement
    // fails stays where it was while the other may move.
    t_vect2 A = Plan(f_courbe->GetPoint1());
    t_vect2 B = Plan(f_courbe->GetPoint2());
    int32_t ip1 = f_ip1;
    int32_t ip2 = f_ip2;
    t_vect2 support1 = DirectionSupport(ip1);
    t_vect2 support2 = DirectionSupport(ip2);
    // p_borner is false: a distance beyond the side is passed on as it is, and borne stays false.
    // The support is replaced along with the point, since the angle constraint below is counted
    // from the new segment.
    if (PlacerExtremiteSelonDispo(p_contour, false, p_coinAvant1, pts, noms, false, borne, e1)) {
        ip1 = e1.indice;
        f_PointDebAncreSurContourEtendu = e1.ancre;
        A = p_contour.Projeter_Point3d_Sur_PlanRef(e1.point);
        support1 = e1.direction2d;
    }
    if (PlacerExtremiteSelonDispo(p_contour, true, p_coinAvant2, pts, noms, false, borne, e2)) {
        ip2 = e2.indice;
        f_PointFinAncreSurContourEtendu = e2.ancre;
        B = p_contour.Projeter_Point3d_Sur_PlanRef(e2.point);
        support2 = e2.direction2d;
    }
    // Done before the patches, which build one end from the other and need two distinct points.
    SeparerExtremitesConfondues(p_contour, A, B, ip2, f_PointFinAncreSurContourEtendu);

    // The patches replace what the modes placed; the last corner patch gives the inner point.
    const t_dispoContraintes& d = f_dispoContraintes;
    // End 1 is built from B as the modes left it, and end 2 below from A as this patch may have
    // moved it. With both ends on patches, exchanging the two calls would give another seam.
    if (d.modeP1 == kModePatchCoin && PlacerSelonDefinitionPatch(B, d.PatchDefP1Angle1, d.PatchDefP1Distance,
                                                                 d.PatchDefP1Angle2, A, ip1, pv_points.M))
        pv_points.patch = true;
    if (d.modeP2 == kModePatchCoin && PlacerSelonDefinitionPatch(A, d.PatchDefP2Angle1, d.PatchDefP2Distance,
                                                                 d.PatchDefP2Angle2, B, ip2, pv_points.M))
        pv_points.patch = true;
    // A negative id means no spreader patch. This one may move both ends, and its two inner points
    // are kept for AppliquerPointsInterieurs.
    if (d.SpreaderPatchDefSpreaderID >= 0)
        pv_points.spreader =
            PlacerPatchSpreader(d.SpreaderPatchDefSpreaderID, d.SpreaderPatchDefFrontOffsetRelative,
                                d.SpreaderPatchDefLowerSideAngle, A, B, ip1, ip2, pv_points.U, pv_points.V);
    // Comes after the patches so that the angle holds on the final chord; a later change to either
    // end would undo it.
    AppliquerContrainteAngle(A, B, ip1, ip2, support1, support2);

    set_p1_p2(A, B, ip1, ip2);
    // The stored 3D ends follow the ends as finally placed.
    CalculerPointsDebFin(A, B);
}

// Called after the ends are set. When both kinds were found, the spreader's points are applied to
// the curve that the corner patch has already shaped.
void t_couture::AppliquerPointsInterieurs(const PointsInterieurs& p_points) {
    if (p_points.patch)
        AppliquerPointPatch(p_points.M);
    if (p_points.spreader)
        AppliquerPointsPatchSpreader(p_points.U, p_points.V);
}

// Control points 0 and 2 are the ends, 3 and 4 their handles. The handles are computed from the
// ends as they lie, so the ends must be placed first; an inactive or failed disposition leaves its
// handle where it was.
void t_couture::AppliquerTangentesBezier() {
    if (!f_courbe || f_courbe->GetType_courbe() != t_type_courbe::bezier)
        return;
    t_vect2 tangente{};
    if (f_dispoContraintesTgte1.Active &&
        CalculerTangenteBezier(f_dispoContraintesTgte1, f_courbe->get_point_controle(0), tangente))
        f_courbe->set_point_controle(3, tangente);
    if (f_dispoContraintesTgte2.Active &&
        CalculerTangenteBezier(f_dispoContraintesTgte2, f_courbe->get_point_controle(2), tangente))
        f_courbe->set_point_controle(4, tangente);
}

// ---------------------------------------------------------------------------------------------
// Dispositions from the current position
// ---------------------------------------------------------------------------------------------

t_couture::MesureExtremites t_couture::MesurerExtremites(const t_liste_vect3* p_listePts,
                                                         const TStringList* p_listeNoms, bool p_memoriser) {
    // Gathers what the refresh needs without moving the seam: position, side length, angle and
    // reference offsets of each end. Index 0 is end 1, index 1 is end 2.
    MesureExtremites m;
    int32_t avant1 = -1;
    int32_t avant2 = -1;
    int32_t apres2 = -1;
    int32_t apres1 = -1;
    const t_dispoContraintes& d = f_dispoContraintes;
    get_PositionExtremitesParRapportAuxCoinsEtRetourneIndicesCoins(
        m.position[0], m.longueurCote[0], m.position[1], m.longueurCote[1], avant1, avant2, apres2, apres1);
    // Measured with the reference codes already stored, so that the angles can be given back to
    // AppliquerContrainteAngle under the same codes.
    get_AnglesExtremitesParRapportAuSupport(d.RefAngleP1, d.RefAngleP2, m.angle[0], m.angle[1]);
    // Optional, because it overwrites the corners remembered by the seam; a measurement made for
    // its values alone can leave them as they were.
    if (p_memoriser) {
        f_indiceCoinAv1 = avant1;
        f_indiceCoinAv2 = avant2;
        MemoriserCoinsZonePrec();
    }

    // The offsets of each end's reference element on its side.
    t_contour_zone* contour = Get_ContourParent();
    const t_liste_indice* coins = contour != nullptr ? contour->Getindices_coins() : nullptr;
    const t_polygone_3d* polygone = contour != nullptr ? contour->Getpolygone() : nullptr;
    // Without corners or a polygon the positions, lengths and angles measured so far are still
    // returned, and the offsets keep their initial values.
    if (coins == nullptr || polygone == nullptr)
        return m;
    const int32_t avant[2] = {avant1, avant2};
    for (int e = 0; e < 2; ++e) {
        // An end with no side after its corner is skipped on its own; the other end's offsets are
        // still looked up.
        if (avant[e] < 0 || avant[e] + 1 >= coins->GetCount())
            continue;
        const int32_t I = coins->Items(avant[e]);
        const int32_t J = coins->Items(avant[e] + 1);
        if (e == 0)
            FindPosRefPointOnEdge(d.P1_idTypeElemRef, d.P1_idElemRef, d.P1_idElemRefInterne, p_listePts,
                                  p_listeNoms, *polygone, I, J, m.posFromDeb[e], m.posFromFin[e]);
        else
            FindPosRefPointOnEdge(d.P2_idTypeElemRef, d.P2_idElemRef, d.P2_idElemRefInterne, p_listePts,
                                  p_listeNoms, *polygone, I, J, m.posFromDeb[e], m.posFromFin[e]);
    }
    return m;
}

// Measures a given point with the outline segment and anchoring flag of one of the seam's ends (0
// for end 1, otherwise end 2). The point is separate from the end so that a seam without a
// polyline can pass another one. Without an outline the results are not written.
void t_couture::MesurerSurCote(int p_extremite, t_vect3 p_point, int32_t p_coinAvant, int32_t p_coinApres,
                               float& pv_longueurCote, float& pv_position) {
    t_contour_zone* contour = Get_ContourParent();
    if (contour == nullptr)
        return;
    const bool debut = p_extremite == 0;
    contour->get_PositionPointParRapportAuxCoinsDonnes(
        p_point, debut ? f_ip1 : f_ip2, p_coinAvant, p_coinApres,
        debut ? f_PointDebAncreSurContourEtendu : f_PointFinAncreSurContourEtendu,
        f_CoutureDansPlanProjection, pv_longueurCote, pv_position);
}

// Replaces the 0 that the ordinary measurement gives when the polyline is empty by the position of
// the stored 3D end. The corners are looked up again from the end's segment, and the side length
// is rewritten with the position.
void t_couture::MesurerPositionSansPolyligne(int p_extremite, MesureExtremites& pv_mesure) {
    t_contour_zone* contour = Get_ContourParent();
    if (contour == nullptr)
        return;
    const bool debut = p_extremite == 0;
    int32_t avant = -1;
    int32_t apres = -1;
    contour->get_indiceCoinAvantEtApres(debut ? f_ip1 : f_ip2, avant, apres);
    MesurerSurCote(p_extremite, debut ? f_pointDeb : f_pointFin, avant, apres,
                   pv_mesure.longueurCote[p_extremite], pv_mesure.position[p_extremite]);
}

// Returns false without giving a usable ratio when the side is too short, so the caller should
// work on a copy and store it on success only.
bool t_couture::RatioSelonPosition(int p_extremite, const MesureExtremites& p_mesure, float& pv_ratio) const {
    const uint8_t mode = p_extremite == 0 ? f_dispoContraintes.modeP1 : f_dispoContraintes.modeP2;
    const float L = p_mesure.longueurCote[p_extremite];
    // A side or reference length of nothing gives no ratio: the end keeps the values it had,
    // which stay finite in the design file.
    return L >= kLongueurRefMin &&
           seam_end_ratio(mode, L, p_mesure.position[p_extremite], p_mesure.posFromDeb[p_extremite],
                          p_mesure.posFromFin[p_extremite], GetLongueurRefMode(mode, L), pv_ratio);
}

// The counterpart of SetDispoContraintes: the seam stays put and the dispositions are rewritten to
// describe where it lies. Modes, reference elements and reference angle codes are kept, since they
// decide how the values are measured.
void t_couture::MAJDispoContraintesSelonPositionCourante() {
    const t_liste_vect3* pts = nullptr;
    const TStringList* noms = nullptr;
    GetListesPtsReference(pts, noms);
    const MesureExtremites m = MesurerExtremites(pts, noms);
    t_dispoContraintes& d = f_dispoContraintes;
    d.ContraintesActives = true;
    d.AngleP1 = m.angle[0];
    d.AngleP2 = m.angle[1];
    for (int e = 0; e < 2; ++e) {
        float& ratio = e == 0 ? d.ratioP1 : d.ratioP2;
        // The ratio goes through a copy, so on failure the stored ratio and the developed length
        // are both left alone and still agree with each other.
        float nouveauRatio = ratio;
        if (!RatioSelonPosition(e, m, nouveauRatio))
            continue;
        // Mode 2 counts the distance back from the side's end, the others forward from its start.
        // On a side of 10 with the end at 7, mode 2 with an offset of 1 gives 10 - 7 - 1 = 2, and
        // another mode with an offset of 2 gives 7 - 2 = 5.
        ratio = nouveauRatio;
        (e == 0 ? d.longDevToP1 : d.longDevToP2) = (e == 0 ? d.modeP1 : d.modeP2) == 2
                                                       ? m.longueurCote[e] - m.position[e] - m.posFromFin[e]
                                                       : m.position[e] - m.posFromDeb[e];
    }

    // The corner-patch values of the ends placed by a patch.
    if (f_courbe && (d.modeP1 == kModePatchCoin || d.modeP2 == kModePatchCoin)) {
        const t_vect2 O = CoinCommunDesCotes();
        const t_vect2 M = GetPointControleMilieu();
        const t_vect2 debut = f_courbe->get_point_controle(0);
        const t_vect2 fin = f_courbe->get_point_controle(2);
        // X is the end the patch starts from and Y the end it places, hence the crossed calls
        // below: end 1's patch is measured from fin, as PlacerSelonDispositions builds it from B.
        auto valeurs = [&](t_vect2 X, t_vect2 Y, float& pv_angle1, float& pv_distance, float& pv_angle2) {
            // The patch builds its end from the direction between the inner point and the other
            // end. An inner point on the other end (a seam of no length) gives none: the values
            // measured there (distance 1, angles 0) would build the end elsewhere at the next
            // placement, so the end keeps the values it had. So does a corner on the other end (a
            // seam along a side, ending on the corner the patch turns round): nothing gives the
            // first angle or the distance a direction, and the second angle, at an inner point
            // then on the outline, turned between 0 and pi at each save. An end or an inner point
            // placed on a point comes back a few units in the last place off it, where the
            // direction is rounding's alone: within the distance at which ends are one point, or
            // within those units of the larger coordinate (far from the plan's origin, on a large
            // sail, they pass that distance), it is on it.
            if (ConfondusAuxArrondis(X, M) || vect2_distance_sq(O, X) < kExtremitesConfonduesSq ||
                ConfondusAuxArrondis(O, X))
                return;
            // The angle at the corner O between the other end and the inner point, stored without
            // its sign.
            pv_angle1 = std::fabs(vect2_angle(vect2_sub(O, X), vect2_sub(O, M)));
            // The distance is relative to OX, so it does not depend on the seam's size: OM = 1.5
            // with OX = 3 gives 0.5.
            const float OX = vect2_distance(O, X);
            pv_distance = OX > 0.0f ? vect2_distance(O, M) / OX : 0.0f;
            // dM tells on which side of the line from M to X the corner lies, and the sign of the
            // second angle is counted from that side. With eM = -2, a dM of -0.6 gives 2 and a dM
            // of 0.6 gives -2, so a seam and its mirror image store the same value.
            const float dM = vect2_angle(vect2_sub(M, X), vect2_sub(M, O));
            const float eM = vect2_angle(vect2_sub(M, X), vect2_sub(M, Y));
            pv_angle2 = dM >= 0.0f ? eM : -eM;
        };
        if (d.modeP1 == kModePatchCoin)
            valeurs(fin, debut, d.PatchDefP1Angle1, d.PatchDefP1Distance, d.PatchDefP1Angle2);
        if (d.modeP2 == kModePatchCoin)
            valeurs(debut, fin, d.PatchDefP2Angle1, d.PatchDefP2Distance, d.PatchDefP2Angle2);
    }

    // The tangent dispositions of a Bezier seam.
    if (f_courbe && f_courbe->GetType_courbe() == t_type_courbe::bezier) {
        // The previous disposition is passed in because the function starts from it and keeps
        // whatever it cannot measure again.
        f_dispoContraintesTgte1 = DispoTangenteDepuisPoignee(
            f_courbe->get_point_controle(0), f_courbe->get_point_controle(3), f_dispoContraintesTgte1);
        f_dispoContraintesTgte2 = DispoTangenteDepuisPoignee(
            f_courbe->get_point_controle(2), f_courbe->get_point_controle(4), f_dispoContraintesTgte2);
    } else {
        // Cleared so that old handle values are not applied should the curve become a Bezier
        // later.
        f_dispoContraintesTgte1.Active = false;
        f_dispoContraintesTgte2.Active = false;
    }
}

t_dispoContraintesTgteBezier
t_couture::DispoTangenteDepuisPoignee(t_vect2 p_extremite, t_vect2 p_poignee,
                                      const t_dispoContraintesTgteBezier& p_avant) const {
    // Describes a handle by the place where its line meets the outline and by its length relative
    // to the way there. It starts from the former values with idPolySupport at -1, which remains
    // the answer when no hit is found.
    t_dispoContraintesTgteBezier r = p_avant;
    r.idPolySupport = -1;
    t_contour_zone* contour = Get_ContourParent();
    if (contour == nullptr || contour->Getpolygone() == nullptr)
        return r;
    const t_polygone_2d& projete = contour->Getpolygone_projete();
    const t_polygone_3d& polygone = *contour->Getpolygone();
    // u runs from the end to the handle; vect2_normalize makes it a unit vector and returns its
    // former length.
    t_vect2 u = vect2_sub(p_extremite, p_poignee);
    const float l = vect2_normalize(u);

    // The side the hit lies on, the hit's fraction along its segment and how the 3D point there
    // is measured.
    auto depuisHit = [&](t_vect2 p_hit, int32_t p_segment, float p_t, bool p_ancre) {
        if (p_segment < 0 || p_segment + 1 >= polygone.GetCount())
            return;
        int32_t avant = -1;
        int32_t apres = -1;
        contour->get_indiceCoinAvantEtApres(p_segment, avant, apres);
        r.idPolySupport = avant;
        const t_vect3 A = polygone.Items(p_segment);
        const t_vect3 B = polygone.Items(p_segment + 1);
        // The fraction found on the projected segment is carried to the matching 3D segment,
        // because the position on the side is measured in 3D.
        const t_vect3 P = vect3_add_scaled(A, vect3_sub(A, B), p_t);
        float S = 0.0f;
        float q = 0.0f;
        contour->get_PositionPointParRapportAuxCoinsDonnes(P, p_segment, avant, apres, p_ancre,
                                                           p_ancre && f_CoutureDansPlanProjection, S, q);
        // Stored as a fraction of the side despite its name: a hit at 3 on a side of 12 gives
        // 0.25. A side of no length gives 0 instead of a division by zero.
        r.posPolySupportPercentLDev = S != 0.0f ? q / S : 0.0f;
        const float distance = vect2_distance(p_extremite, p_hit);
        // A hit on the end itself gives no direction and no length to divide by, so the support
        // found above is withdrawn.
        if (distance == 0.0f) {
            r.ratio = 0.0f;
            r.idPolySupport = -1;
            return;
        }
        // A handle of length 2 whose line meets the outline 8 away has the ratio 0.25; if that hit
        // lies behind the end, against u, the ratio becomes -0.25.
        r.ratio = l / distance;
        if (vect2_dot(vect2_sub(p_extremite, p_hit), u) < 0.0f)
            r.ratio = -r.ratio;
    };

    t_res_idpoly res;
    IntersectLineWithPolyline(projete, p_extremite, u, res);
    // The crossing ahead along the handle, unless it is the end itself.
    if (res.inter_Ok && vect2_distance_sq(res.point[1], p_extremite) >= kTangenteHitConfonduSq) {
        const int32_t k = res.indice[1];
        // The index must start a segment, since the next point is read for its length.
        if (k >= 0 && k + 1 < projete.GetCount()) {
            const t_vect2 A = projete.Items(k);
            const float longueur = vect2_distance(A, projete.Items(k + 1));
            // The hit lies on the segment, so its plain distance from A gives the fraction; a
            // segment of no length gives 0.
            const float t = longueur > 0.0f ? vect2_distance(A, res.point[1]) / longueur : 0.0f;
            depuisHit(res.point[1], k, t, false);
        }
        // A crossing of the outline itself ends the search; the extensions are tried only when
        // there was none away from the end.
        return r;
    }
    if (!f_AncragePossibleSurContourEtendu)
        return r;

    // The extensions of the outline at its sharp corners: the hit nearest the handle, of the
    // nearest hits of each lying ahead of the end.
    t_liste_polygone_2d extensions;
    // The two lists go in parallel: entry e of indices is the outline segment that extension e
    // belongs to.
    t_liste_indice indices;
    contour->get_ExtensionsPolyContour(&extensions, &indices);
    bool trouve = false;
    t_vect2 meilleur{};
    int32_t segment = -1;
    float meilleureDistance = 0.0f;
    for (int32_t e = 0; e < extensions.GetCount() && e < indices.GetCount(); ++e) {
        t_res_idpoly r2;
        IntersectLineWithPolylineNearPoint(*extensions.get_element(e), p_extremite, u, r2);
        bool vu = false;
        t_vect2 proche{};
        // Stops at two points, whatever number of crossings is reported.
        for (int32_t k = 0; k < r2.nombre && k < 2; ++k) {
            const t_vect2 X = r2.point[size_t(k)];
            // Drops hits behind the end or practically on it: a handle of length 2 needs a hit
            // more than 0.02 ahead along u.
            if (vect2_dot(vect2_sub(p_extremite, X), u) <= l * kTangenteAvanceMinRelative)
                continue;
            // Within one extension the hit nearest the end is kept; squared distances are enough
            // to compare.
            if (!vu || vect2_distance_sq(X, p_extremite) < vect2_distance_sq(proche, p_extremite)) {
                proche = X;
                vu = true;
            }
        }
        if (!vu)
            continue;
        // Between extensions the measure changes to the distance from the handle's tip, so the
        // extension kept need not be the one nearest the end.
        const float distance = vect2_distance_sq(proche, p_poignee);
        if (!trouve || distance < meilleureDistance) {
            trouve = true;
            meilleur = proche;
            meilleureDistance = distance;
            segment = indices.Items(e);
        }
    }
    if (!trouve || segment < 0 || segment + 1 >= projete.GetCount())
        return r;
    const t_vect2 A = projete.Items(segment);
    t_vect2 direction = vect2_sub(A, projete.Items(segment + 1));
    const float longueur = vect2_normalize(direction);
    // The hit lies on an extension, so the fraction is a signed projection and may leave 0 to 1:
    // on a segment of 4, a hit 1 past its far point gives 1.25 and one 1 before its start gives
    // -0.25. The plain distance used for outline hits would lose that sign.
    const float t = longueur > 0.0f ? vect2_dot(vect2_sub(A, meilleur), direction) / longueur : 0.0f;
    // The last argument marks the point as anchored on an extension, which changes how its
    // position along the side is measured.
    depuisHit(meilleur, segment, t, true);
    return r;
}

namespace {

// Below this fraction of the seam's chord, the way from the seam's middle to the middle of its
// chord gives no direction.
constexpr float kFractionCordeSansDirection = 0.1f;

} // namespace

// Finds the outline point that the seam's middle faces on the side of p_indice: a line through the
// middle, along the seam's bulge, is crossed with the outline and the nearest outline point is
// returned. p_indice comes back unchanged when the seam has under two points, the outline is empty
// or there are not exactly two crossings.
int32_t FindContourIndexFacingSeamMiddle(const t_polygone_2d& p_outline, t_couture& p_couture,
                                         int32_t p_indice) {
    const t_polygone_2d& Q = p_couture.Getpolygone2d_projection();
    if (Q.GetCount() < 2 || p_outline.GetCount() == 0)
        return p_indice;
    // The middle is taken at half the developed length, and compared with the middle of the chord
    // to get the direction of the bulge.
    const t_vect2 M = Q.PointaRel(0.5f, Q.longueur_dev(), false);
    const t_vect2 m = vect2_middle(Q.premier(), Q.dernier());
    t_vect2 v = vect2_sub(M, m);
    // On a chord of 10, a bulge under 1 is too flat to give a reliable direction, and the local
    // perpendicular at the seam's point nearest the middle is used instead.
    if (vect2_normalize(v) < kFractionCordeSansDirection * Q.longueur_corde()) {
        v = Q.GetPerpLocale(Q.trouveIndicePointPlusProche(M), false, false);
        vect2_normalize(v);
    }
    // An index outside the outline is replaced by the plan's origin as the point to turn towards.
    const t_vect2 R =
        p_indice >= 0 && p_indice < p_outline.GetCount() ? p_outline.get_element(p_indice) : t_vect2{};
    // Turns v towards R, since a bulge or a perpendicular may point either way: with M at (0, 0),
    // R at (0, -3) and v = (0, 1), the product is -3 and v becomes (0, -1).
    if (vect2_dot(v, vect2_sub(M, R)) < 0.0f)
        v = vect2_scale(v, -1.0f);
    t_res_idpoly res;
    IntersectLineWithPolyline(p_outline, M, v, res);
    if (res.nombre != 2)
        return p_indice;
    // Of the two crossings, the one farther along v, whatever order they were returned in.
    const t_vect2 X =
        vect2_dot(vect2_sub(res.point[0], res.point[1]), v) > 0.0f ? res.point[1] : res.point[0];
    return p_outline.trouveIndicePointPlusProche(X);
}

} // namespace tv
