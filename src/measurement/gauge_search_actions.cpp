// The search actions of the measurement-rule engine: the maximum width between luff and leech,
// the longest geodesic between two curves, angles in space or developed on the sail, and the
// intersection of two curves extended along the surface.
#include "measurement/gauge_parameters.h"

#include "boat/sail/voile_sk.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "surface/contour.h"
#include "surface/contour_zone.h"
#include "surface/skeleton.h"
#include "surface/surface_coons.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>

namespace tv {

namespace {

constexpr float kSearchPrecision = 0.001f; // distance
constexpr int32_t kSearchIterations = 30;
// The sampling in getSMW divides by a literal 10.0f, which is this count less one, so that sample
// 10 falls on the segment's far end. A different count needs that divisor changed with it.
constexpr int32_t kSmwSamples = 11;
constexpr int32_t kSmwPasses = 8;
// Tied to the literal 4.0f in calculLongestGeodesic. With five samples, an interval narrowed
// around an interior sample keeps its two ends and its middle on positions already measured.
constexpr int32_t kLongestSamples = 5;
// The loop runs from 0 up to and including this number, so there are nine rounds of sampling: one
// on the whole curve and eight on narrowed intervals.
constexpr int32_t kLongestNarrowings = 8;
// Divides a squared length, so 10000 stands for one hundredth of the length itself: a chord of 2
// gives 4 / 10000 = 0.0004, the square of 0.02.
constexpr float kAngleAcceptanceDivisor = 10000.0f;
constexpr int32_t kAngleSamples = 15;

constexpr int32_t kSearchBlue = 0xFF0000;
constexpr int32_t kSearchRed = 0x0000FF;

bool srch_finite(t_vect3 v) {
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

// The angle between two vectors from 0 to pi; pi/2 when their dot product is 0.
float srch_angle(t_vect3 u, t_vect3 v) {
    // Taking the sine part from the cross product and the cosine part from the dot product keeps
    // small angles accurate, where an arc cosine would lose digits. The length is not negative, so
    // the result stays between 0 and pi.
    const float croix = vect3_length(vect3_cross(u, v));
    const float produit = vect3_dot(u, v);
    // This also catches a vector of zero length, which thus gives pi/2 and not the 0 that atan2(0,
    // 0) would return.
    if (produit == 0.0f)
        return std::numbers::pi_v<float> / 2.0f;
    return std::atan2(croix, produit);
}

// The plane normal to D through a point, as two spanning vectors (the frame of the projection).
void srch_plan_normal(t_vect3 D, t_vect3& pv_U, t_vect3& pv_Q) {
    // The x axis serves as helper unless D runs along it, where the cross product vanishes and the
    // y axis takes over. For D = (1,0,0) this gives pv_Q = (0,0,-1) and pv_U = (0,-1,0), both
    // normal to D.
    t_vect3 R{1, 0, 0};
    if (vect3_length(vect3_cross(R, D)) < kParallelUnitCross)
        R = {0, 1, 0};
    pv_Q = vect3_unit(vect3_cross(R, D));
    pv_U = vect3_unit(vect3_cross(pv_Q, D));
}

// The point at developed distance d (kept on the polyline) and the segment after it.
t_vect3 srch_point_et_direction(const t_polygone_3d& p_poly, float p_d, t_vect3& pv_direction) {
    // This default stands for an empty polyline, a single point or a segment without length, so
    // that the caller can still build a plane from the direction.
    pv_direction = {1, 0, 0};
    const int32_t n = p_poly.GetCount();
    if (n == 0)
        return {0, 0, 0};
    if (n == 1)
        return p_poly.Items(0);
    int32_t indice = 0;
    const t_vect3 P = p_poly.PointaDev(p_d, indice, true, true);
    // At the far end the index may be that of the last point, which has no successor. With 5
    // points, index 4 becomes 3 and the last segment gives the direction.
    indice = std::clamp(indice, 0, n - 2);
    const t_vect3 direction = point3d_sub(p_poly.Items(indice + 1), p_poly.Items(indice));
    if (vect3_length_sq(direction) > 0.0f)
        pv_direction = vect3_unit(direction);
    return P;
}

// The crossing of line P + t p with the plane through O of normal m; false when parallel.
bool srch_droite_plan(t_vect3 P, t_vect3 p, t_vect3 O, t_vect3 m, t_vect3& pv_point) {
    // With unit vectors, as the callers pass, this is the sine of the angle between line and
    // plane, so the threshold below is a limit on that angle.
    const float denominateur = vect3_dot(m, p);
    if (std::fabs(denominateur) < kLinePlaneParallel)
        return false;
    // Solves m . (P + t p - O) = 0 for t.
    const float t = vect3_dot(m, point3d_sub(O, P)) / denominateur;
    pv_point = vect3_add_scaled(P, p, t);
    return srch_finite(pv_point);
}

} // namespace

// ---- maximum width -------------------------------------------------------------------------------

void t_gaugeParameters::getSMW(const std::string& p_nomCourbeSMW, const std::string& p_nomPointLuff,
                               const std::string& p_nomNouvelleCourbeSub1Luff,
                               const std::string& p_nomNouvelleCourbeSub2Luff,
                               const std::string& p_nomPointLeech,
                               const std::string& p_nomNouvelleCourbeSub1Leech,
                               const std::string& p_nomNouvelleCourbeSub2Leech) {
    ISeamZone* arbre = ArbreReference();
    std::unique_ptr<t_polygone_3d> meilleure;
    int32_t indiceLuff = 0;
    int32_t indiceLeech = 0;
    // Without a sail, a skeleton or a reference zone the whole search is skipped, and the method
    // ends in the branch that records the action without making points or curves.
    const t_Contour* contour = f_voileSk != nullptr && f_voileSk->Getskeleton() != nullptr
                                   ? &f_voileSk->Getskeleton()->Getcontour()
                                   : nullptr;
    t_contour_zone* contourZone = arbre != nullptr ? arbre->Getcontour() : nullptr;
    if (contour != nullptr && contourZone != nullptr && contour->GetPolygone_guindant().GetCount() >= 2 &&
        contour->GetPolygone_chute().GetCount() >= 2) {
        const t_polygone_3d& luff = contour->GetPolygone_guindant();
        const t_polygone_3d& leech = contour->GetPolygone_chute();
        // N and F span the cutting plane laid through each sample point: F runs from the first
        // luff point to the first leech point, and N is the normal of the zone's reference plane.
        const t_vect3 N = vect3_unit(contourZone->GetPlanRef_Normale());
        const t_vect3 F = vect3_unit(point3d_sub(leech.premier(), luff.premier()));
        // The samples lie on the straight chord of the luff, not on the luff itself; the plane
        // through a sample then finds the real points on both edges.
        t_vect3 debut = luff.premier();
        t_vect3 L = point3d_sub(luff.dernier(), luff.premier());
        // Each pass samples the interval between the neighbours of the previous best. On a chord
        // of 10 the samples are first 1 apart, then 0.2, then 0.04 while the best stays inside the
        // interval; a best at an end shrinks the step tenfold instead.
        for (int32_t passe = 0; passe < kSmwPasses; ++passe) {
            // Each pass keeps its own longest; the last pass's is the width.
            std::array<t_vect3, kSmwSamples> S{};
            int32_t meilleurK = -1;
            float meilleureLongueur = -1.0f;
            for (int32_t k = 0; k < kSmwSamples; ++k) {
                S[static_cast<size_t>(k)] = vect3_add_scaled(debut, L, static_cast<float>(k) / 10.0f);
                t_res_idpoly3d surLuff;
                t_res_idpoly3d surLeech;
                luff.IntersectPlanePointTwoVectors(S[static_cast<size_t>(k)], N, F, surLuff, 1);
                leech.IntersectPlanePointTwoVectors(S[static_cast<size_t>(k)], N, F, surLeech, 1);
                // A plane that misses one of the edges gives no width at this height, and the
                // sample is passed over.
                if (surLuff.nombre < 1 || surLeech.nombre < 1)
                    continue;
                std::unique_ptr<t_polygone_3d> geodesique =
                    GeodesiqueAcceptee(surLuff.point[0], surLeech.point[0], kSearchPrecision);
                if (!geodesique)
                    continue;
                const float longueur = geodesique->longueur_dev();
                if (longueur > meilleureLongueur) {
                    meilleureLongueur = longueur;
                    // The segment indices are stored together with the curve, because the edges
                    // are later cut at exactly these two crossings.
                    meilleure = std::move(geodesique);
                    indiceLuff = surLuff.indice[0];
                    indiceLeech = surLeech.indice[0];
                    meilleurK = k;
                }
            }
            // When no sample of a pass gives a geodesic there is nothing to narrow around, and the
            // result of the pass before, if there was one, is kept.
            if (meilleurK < 0)
                break;
            // The new interval ends on the samples beside the best one: best 4 gives 3 to 5, best
            // 0 gives 0 to 1 and best 10 gives 9 to 10.
            const int32_t avant =
                meilleurK == 0 ? 0 : (meilleurK == kSmwSamples - 1 ? kSmwSamples - 2 : meilleurK - 1);
            const int32_t apres =
                meilleurK == 0 ? 1 : (meilleurK == kSmwSamples - 1 ? kSmwSamples - 1 : meilleurK + 1);
            debut = S[static_cast<size_t>(avant)];
            L = point3d_sub(S[static_cast<size_t>(apres)], S[static_cast<size_t>(avant)]);
        }
    }
    if (!meilleure) {
        f_actions->AddAction(SMW, {}, {p_nomPointLuff, p_nomPointLeech, p_nomCourbeSMW});
        return;
    }
    bool erreur = false;
    const t_markageCourbe luffRecord = f_markagesCourbes.GetMarkageCourbe("[Luff]", erreur);
    const t_markageCourbe leechRecord = f_markagesCourbes.GetMarkageCourbe("[Leech]", erreur);
    // A curve was found, which implies that the sail and its skeleton exist, so they are
    // dereferenced here without another test.
    const t_Contour& contour2 = f_voileSk->Getskeleton()->Getcontour();
    // Builds the curve to be cut from a copy of the outline's polygon, with the end point names of
    // the marked edge, so that cutting works on the copy and leaves the skeleton's contour as it
    // is.
    const auto parentDe = [&](const t_markageCourbe& p_record, const t_polygone_3d& p_outline) {
        t_markageCourbe parent;
        parent.Polygone = std::make_shared<t_polygone_3d>(p_outline);
        parent.NomPointDep = p_record.NomPointDep;
        parent.NomPointArr = p_record.NomPointArr;
        parent.IsCourbeSurMoule = true;
        return parent;
    };
    // The two ends are read before the curve is moved into its record further down, after which
    // the pointer is empty.
    const t_vect3 smw1 = meilleure->premier();
    const t_vect3 smw2 = meilleure->dernier();
    AjouterPoint(p_nomPointLuff, smw1, true, kSearchRed);
    AjouterMorceaux(parentDe(luffRecord, contour2.GetPolygone_guindant()), "[Luff]", smw1, p_nomPointLuff,
                    indiceLuff, p_nomNouvelleCourbeSub1Luff, p_nomNouvelleCourbeSub2Luff, luffRecord.Color,
                    "");
    AjouterPoint(p_nomPointLeech, smw2, true, kSearchRed);
    AjouterMorceaux(parentDe(leechRecord, contour2.GetPolygone_chute()), "[Leech]", smw2, p_nomPointLeech,
                    indiceLeech, p_nomNouvelleCourbeSub1Leech, p_nomNouvelleCourbeSub2Leech, luffRecord.Color,
                    "");
    AjouterCourbe(NouvelleCourbe(p_nomCourbeSMW, std::move(meilleure), p_nomPointLuff, p_nomPointLeech, false,
                                 true, kSearchRed, true));
    f_actions->AddAction(SMW, {},
                         {p_nomPointLuff, p_nomPointLeech, p_nomCourbeSMW, p_nomNouvelleCourbeSub1Luff,
                          p_nomNouvelleCourbeSub2Luff, p_nomNouvelleCourbeSub1Leech,
                          p_nomNouvelleCourbeSub2Leech});
}

// ---- longest geodesic between two curves ------------------------------------------------------

void t_gaugeParameters::calculLongestGeodesic(const std::string& p_nomCourbeStart,
                                              const std::string& p_nomCourbeDest,
                                              const std::string& p_nomNouvelleGeo,
                                              const std::string& p_NomPointFrom,
                                              const std::string& p_NomPointDest) {
    bool erreurStart = false;
    bool erreurDest = false;
    const t_markageCourbe start = f_markagesCourbes.GetMarkageCourbe(p_nomCourbeStart, erreurStart);
    const t_markageCourbe dest = f_markagesCourbes.GetMarkageCourbe(p_nomCourbeDest, erreurDest);
    // When a curve is missing or has no points, both ends stay at the origin and are still
    // registered under their names.
    t_vect3 from{0, 0, 0};
    t_vect3 to{0, 0, 0};
    std::unique_ptr<t_polygone_3d> courbe;
    if (!erreurStart && !erreurDest && start.Polygone && dest.Polygone && start.Polygone->GetCount() > 0) {
        const t_polygone_3d& depart = *start.Polygone;
        const t_polygone_3d& cible = *dest.Polygone;
        // Finds the point opposite to the one at p_d: the plane normal to the start curve there is
        // cut with the destination curve. Without a finite crossing pv_O is set to pv_P, which the
        // callers recognise by the zero distance and treat as no width.
        const auto opposes = [&](float p_d, t_vect3& pv_P, t_vect3& pv_O) {
            t_vect3 direction{};
            pv_P = srch_point_et_direction(depart, p_d, direction);
            t_vect3 U{};
            t_vect3 Q{};
            srch_plan_normal(direction, U, Q);
            t_res_idpoly3d coupe;
            cible.IntersectPlanePointTwoVectors(pv_P, U, Q, coupe, 1);
            pv_O = coupe.nombre >= 1 && srch_finite(coupe.point[0]) ? coupe.point[0] : pv_P;
        };
        // Remembers widths by exact position, since a geodesic is costly and narrowing comes back
        // to the same places. On a curve of length 8 with the best at 4, the next samples are 2,
        // 3, 4, 5 and 6, of which 2, 4 and 6 are already known.
        std::map<float, float> largeurs;
        const auto largeur = [&](float p_d) {
            const auto connue = largeurs.find(p_d);
            if (connue != largeurs.end())
                return connue->second;
            t_vect3 P{};
            t_vect3 O{};
            opposes(p_d, P, O);
            float w = 0.0f;
            if (vect3_length_sq(point3d_sub(O, P)) > kGaugeLongestSamePointSq) {
                const std::unique_ptr<t_polygone_3d> geodesique = GeodesiqueAcceptee(P, O, kSearchPrecision);
                w = geodesique ? geodesique->longueur_dev() : 0.0f;
            }
            largeurs[p_d] = w;
            return w;
        };
        float a = 0.0f;
        float b = depart.longueur_dev();
        float meilleurePosition = 0.0f;
        for (int32_t passe = 0; passe <= kLongestNarrowings; ++passe) {
            // The last sample is set to b itself and not computed, so that rounding cannot push it
            // past the end or make it miss its remembered width.
            std::array<float, kLongestSamples> x{};
            for (int32_t k = 0; k < kLongestSamples; ++k)
                x[static_cast<size_t>(k)] =
                    k == kLongestSamples - 1 ? b : a + (b - a) * static_cast<float>(k) / 4.0f;
            // Starting below zero lets a width of 0 win, so an index is found even when nothing
            // can be measured. Ties keep the earlier sample, and a curve with no widths at all
            // narrows towards its start.
            int32_t meilleurK = 0;
            float meilleureLargeur = -1.0f;
            for (int32_t k = 0; k < kLongestSamples; ++k) {
                const float w = largeur(x[static_cast<size_t>(k)]);
                if (w > meilleureLargeur) {
                    meilleureLargeur = w;
                    meilleurK = k;
                }
            }
            meilleurePosition = x[static_cast<size_t>(meilleurK)];
            // Best 2 narrows to samples 1 to 3, best 0 to samples 0 to 1 and best 4 to samples 3
            // to 4.
            const int32_t avant = std::max(meilleurK - 1, 0);
            const int32_t apres = std::min(std::max(meilleurK + 1, 1), kLongestSamples - 1);
            a = x[static_cast<size_t>(meilleurK == kLongestSamples - 1 ? kLongestSamples - 2 : avant)];
            b = x[static_cast<size_t>(apres)];
        }
        // The map holds lengths but not points, so the two ends are worked out again for the
        // position found.
        opposes(meilleurePosition, from, to);
        if (vect3_length_sq(point3d_sub(to, from)) > kGaugeLongestSamePointSq && SurfaceMoule() != nullptr &&
            ArbreReference() != nullptr) {
            std::vector<ptr_triangleSurface> triangles;
            int32_t methode = 0;
            std::string informations;
            courbe = SurfaceMoule()->geodesic_M1(from, to, ArbreReference(), triangles, kSearchPrecision,
                                                 kSearchIterations, methode, informations, true, 0, false,
                                                 false, false);
            if (courbe && courbe->GetCount() < 2)
                courbe.reset();
        }
        // If no geodesic of at least two points comes back, the result is the straight segment
        // between the two ends.
        if (!courbe) {
            courbe = std::make_unique<t_polygone_3d>();
            courbe->ajouter(from);
            courbe->ajouter(to);
        }
    }
    AjouterPoint(p_NomPointFrom, from, false, kSearchBlue);
    AjouterPoint(p_NomPointDest, to, false, kSearchBlue);
    AjouterCourbe(NouvelleCourbe(p_nomNouvelleGeo, std::move(courbe), p_NomPointFrom, p_NomPointDest, true,
                                 true, kSearchBlue, true));
    f_actions->AddAction(LONGEST_GEODESIK, {p_nomCourbeStart, p_nomCourbeDest},
                         {p_nomNouvelleGeo, p_NomPointFrom, p_NomPointDest});
}

// ---- angle ---------------------------------------------------------------------------------------

void t_gaugeParameters::calculAngle(const std::string& p_nomU1, const std::string& p_nomU2,
                                    const std::string& p_nomV1, const std::string& p_nomV2,
                                    const std::string& p_developped, const std::string& p_nomAngle) {
    std::array<t_vect3, 4> points{};
    bool manque = false;
    const std::string* noms[4] = {&p_nomU1, &p_nomU2, &p_nomV1, &p_nomV2};
    // The loop stops at the first name that is not found; the angle is then recorded with the
    // value 0.
    for (size_t i = 0; i < 4 && !manque; ++i)
        points[i] = f_markagesPoints.GetMarkagePoint(*noms[i], manque).Position;
    float valeur = 0.0f;
    if (!manque) {
        const t_vect3 U1 = points[0];
        const t_vect3 U2 = points[1];
        const t_vect3 V1 = points[2];
        const t_vect3 V2 = points[3];
        // The angle in space is computed first and remains the answer wherever the developed
        // measurement below cannot be completed.
        valeur = srch_angle(point3d_sub(U2, U1), point3d_sub(V2, V1));
        // The developed angle is a sum over a strip. One curve joins the far ends U2 and V2,
        // another the near ends U1 and V1, and both are resampled to 15 points. The 14 angles
        // between successive lines from b to a are added, so a flat fan of 60 degrees still gives
        // 60, while a curved sail gives its unrolled angle.
        if (p_developped == "1") {
            const std::unique_ptr<t_polygone_3d> A = GeodesiqueDansLesDeuxSens(U2, V2, kSearchPrecision);
            if (A) {
                t_polygone_3d a;
                A->ReEchantillonerSuivantLongueurDev(kAngleSamples, a);
                std::unique_ptr<t_polygone_3d> B;
                // Two arms that start at the same named point need no near curve: B becomes that
                // point taken twice, and the strip a fan around it.
                if (p_nomU1 != p_nomV1)
                    B = GeodesiqueDansLesDeuxSens(
                        U1, V1, kSearchPrecision,
                        std::max(vect3_length_sq(point3d_sub(V1, U1)), kGaugeAngleMinChordSq) /
                            kAngleAcceptanceDivisor);
                if (!B) {
                    B = std::make_unique<t_polygone_3d>();
                    B->ajouter(U1);
                    B->ajouter(V1);
                }
                t_polygone_3d b;
                B->ReEchantillonerSuivantLongueurDev(kAngleSamples, b);
                // The sum pairs the points one to one, so both resamplings must have delivered the
                // full count; otherwise the angle in space stands.
                if (a.GetCount() == kAngleSamples && b.GetCount() == kAngleSamples) {
                    float somme = 0.0f;
                    for (int32_t k = 0; k + 1 < kAngleSamples; ++k)
                        somme += srch_angle(point3d_sub(a.Items(k), b.Items(k)),
                                            point3d_sub(a.Items(k + 1), b.Items(k + 1)));
                    if (std::isfinite(somme))
                        valeur = somme;
                }
            }
        }
    }
    // The angle is stored as a curve record that carries a value in radians and is given no
    // polygon, which is how it shares the list with measured curves.
    t_markageCourbe angle;
    angle.Nom = p_nomAngle;
    angle.FormulaValue = std::isfinite(valeur) ? valeur : 0.0f;
    angle.FormulaTypeMesure = TM_ANGLE;
    angle.NomsPointsAssocies = std::make_shared<TStringList>();
    angle.Color = kSearchBlue;
    AjouterCourbe(std::move(angle));
    f_actions->AddAction(ANGLE, {p_nomU1, p_nomU2, p_nomV1, p_nomV2, p_developped}, {p_nomAngle});
}

// ---- intersection of two curves ------------------------------------------------------------------

void t_gaugeParameters::findIntersection(const std::string& p_nomCourbe1, const std::string& p_nomCourbe2,
                                         const std::string& p_nomPointIntersection) {
    bool erreur1 = false;
    bool erreur2 = false;
    const t_markageCourbe c1 = f_markagesCourbes.GetMarkageCourbe(p_nomCourbe1, erreur1);
    const t_markageCourbe c2 = f_markagesCourbes.GetMarkageCourbe(p_nomCourbe2, erreur2);
    t_vect3 point{0, 0, 0};
    if (!erreur1 && !erreur2 && c1.Polygone && c2.Polygone && c1.Polygone->GetCount() >= 2 &&
        c2.Polygone->GetCount() >= 2) {
        // Works on copies, because the extension below adds points and the marked curves must keep
        // their shape.
        t_polygone_3d p1(*c1.Polygone);
        t_polygone_3d p2(*c2.Polygone);
        // The length added at each end of both curves. For curves of 3 and 5 it is 10.
        const float L = 2.0f * std::max(p1.longueur_dev(), p2.longueur_dev());
        t_surface_tarv* surface = SurfaceMoule();
        ISeamZone* arbre = ArbreReference();
        t_contour_zone* contourZone = arbre != nullptr ? arbre->Getcontour() : nullptr;
        const t_vect3 normale =
            contourZone != nullptr ? vect3_unit(contourZone->GetNormale_Moyenne()) : t_vect3{0, 0, 1};
        const float seuil = f_voileSk != nullptr && f_voileSk->Getskeleton() != nullptr
                                ? f_voileSk->Getskeleton()->GetSeuilPointSurfaceCarre()
                                : 0.0f;
        // Extends one end in two stages: a geodesic shot along the mould from the end's
        // projection, then a straight piece for whatever length the shot did not cover. Without a
        // surface, a tangent or a projection the extension is entirely straight.
        const auto prolonger = [&](t_polygone_3d& p_poly, bool p_debut) {
            const int32_t n = p_poly.GetCount();
            const t_vect3 bout = p_debut ? p_poly.Items(0) : p_poly.Items(n - 1);
            const t_vect3 voisin = p_debut ? p_poly.Items(1) : p_poly.Items(n - 2);
            const t_vect3 tangente = vect3_unit(point3d_sub(bout, voisin));
            float parcouru = 0.0f;
            if (surface != nullptr && vect3_length_sq(tangente) > 0.0f) {
                t_vect3 projete{};
                ptr_triangleSurface triangle = nullptr;
                bool surMoule = false;
                surface->resetCurrentTriangle();
                if (surface->GetIntersectionLaPlusProche(bout, normale, projete, triangle, surMoule, seuil,
                                                         true, false)) {
                    std::vector<ptr_triangleSurface> triangles;
                    const std::unique_ptr<t_polygone_3d> tir =
                        surface->TirGeodesic(projete, tangente, triangle, 0, 0, 0, 0, normale, triangles, L);
                    if (tir && tir->GetCount() >= 2) {
                        parcouru = tir->longueur_dev();
                        // Starts at 1 because point 0 of the shot is its start, which the polyline
                        // already has as its end. At the front, inserting one by one at index 0
                        // reverses the order as needed: s1, s2 become s2, s1, then the old first
                        // point.
                        for (int32_t i = 1; i < tir->GetCount(); ++i) {
                            if (!srch_finite(tir->Items(i)))
                                break;
                            if (p_debut)
                                p_poly.inserer(tir->Items(i), 0);
                            else
                                p_poly.ajouter(tir->Items(i));
                        }
                    }
                }
            }
            // For L = 10 and a shot that ends after 7, the remaining 3 are added straight.
            const float reste = L - parcouru;
            if (reste > kGaugeExtensionRemainderMin)
                p_poly.prolongerDe(reste, p_debut, !p_debut, true);
        };
        for (t_polygone_3d* poly : {&p1, &p2}) {
            prolonger(*poly, true);
            prolonger(*poly, false);
        }
        int32_t i = -1;
        int32_t j = -1;
        t_vect3 proche1{};
        t_vect3 proche2{};
        p1.calculerDistanceMinPolyPoly(p2, i, j, proche1, proche2);
        // The indices name the closest segments, so each must also have a following point.
        if (i >= 0 && j >= 0 && i + 1 < p1.GetCount() && j + 1 < p2.GetCount()) {
            const t_vect3 p = vect3_unit(point3d_sub(p1.Items(i + 1), p1.Items(i)));
            const t_vect3 q = vect3_unit(point3d_sub(p2.Items(j + 1), p2.Items(j)));
            const t_vect3 n = vect3_cross(p, q);
            t_vect3 b{};
            t_vect3 c{};
            const bool avecB =
                srch_droite_plan(p1.Items(i), p, p2.Items(j), vect3_unit(vect3_cross(n, q)), b);
            const bool avecC =
                srch_droite_plan(p2.Items(j), q, p1.Items(i), vect3_unit(vect3_cross(n, p)), c);
            // Parallel segments have no single foot, and the point then stays at the origin.
            if (avecB && avecC) {
                // The first and last segments are where an extension ends. If one curve is met
                // there and the other is not, the point on the other curve is taken; if both or
                // neither are, the midpoint is used.
                const bool boutI = i == 0 || i == p1.GetCount() - 2;
                const bool boutJ = j == 0 || j == p2.GetCount() - 2;
                if (boutI == boutJ)
                    point = vect3_add_scaled(b, point3d_sub(c, b), 0.5f);
                else if (boutI)
                    point = c;
                else
                    point = b;
            }
        }
    }
    AjouterPoint(p_nomPointIntersection, point, true, kSearchBlue);
    f_actions->AddAction(INTERSECTION_CURVE, {p_nomCourbe1, p_nomCourbe2}, {p_nomPointIntersection});
}

} // namespace tv
