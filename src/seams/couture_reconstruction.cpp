// Placing a seam again after its zone's outline changed: from the tangent lines of its curve, or
// from its dispositions against the zone's corners; and the wave laid on its curve.
#include "seams/couture.h"

#include "curves/courbe_bezier.h"
#include "curves/courbe_cubik.h"
#include "curves/crossings2d.h"
#include "curves/polygone_2d.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "platform/number_text.h"
#include "surface/contour_zone.h"

#include <cmath>
#include <numbers>

namespace tv {

namespace {

// An angle: an outline segment this close to parallel with a tangent line leaves the end on the
// outline point it already sits on.
constexpr float kAngleQuasiParallele = 0.001f;
// A fraction of the chord: end 2 found this close to end 1 is end 1's own crossing.
constexpr float kFractionCordeExtremitesConfondues = 1.0f / 10000.0f;

// The wave: points per half-wave, offsets below which the wave starts at 0 or ends at 1, the
// shortest period, the most half-waves, and the precision a waved cubic seam is sampled at.
constexpr int32_t kPointsParDemiVague = 19;
constexpr float kDecalageVagueNul = 1e-5f;
constexpr float kPeriodeVagueMin = 1e-6f;
constexpr double kMaxDemiVagues = 2000.0;
constexpr int32_t kPrecisionCoutureVague = 500;
constexpr int32_t kModeVagueSinus = 0;

// Entries of an outline's corner list that give it more than one side (the list closes on its
// first corner).
constexpr int32_t kCoinsContourAvecCotes = 3;

t_vect2 Plan(t_vect3 p_point) {
    return {p_point[0], p_point[1]};
}

bool DeuxCroisementsDistincts(const t_res_idpoly& p_res) {
    return p_res.inter_Ok && !vect2_equal_tol(p_res.point[0], p_res.point[1], geom_tolerance);
}

// The chord-coordinate points of the wave; false when the seam has none.
bool PointsVague(const t_WaveParams* p_vague, t_polygone_2d& pv_points) {
    if (p_vague == nullptr || p_vague->f_waveMode != kModeVagueSinus ||
        !(p_vague->f_wavePeriod > kPeriodeVagueMin))
        return false;
    const double debut = p_vague->f_waveStartOffset;
    const double fin = p_vague->f_waveEndOffset;
    const double span = 1.0 - debut - fin;
    const double demiVagues = 2.0 * span / double(p_vague->f_wavePeriod);
    if (!(demiVagues <= kMaxDemiVagues))
        return false;
    const int64_t n = Round(demiVagues);
    pv_points.vider();
    pv_points.Ajouter({0.0f, 0.0f});
    if (debut > kDecalageVagueNul)
        pv_points.Ajouter({float(debut), 0.0f});
    for (int64_t h = 0; h < n; ++h) {
        const double phase = h % 2 == 0 ? 0.0 : std::numbers::pi;
        for (int32_t j = 1; j <= kPointsParDemiVague; ++j) {
            const double e = double(j) / kPointsParDemiVague;
            const double t = span / double(n) * (double(h) + e) + debut;
            pv_points.Ajouter(
                {float(t), float(double(p_vague->f_waveAmp) * std::sin(e * std::numbers::pi + phase))});
        }
    }
    if (fin > kDecalageVagueNul)
        pv_points.Ajouter({1.0f, 0.0f});
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// From the dispositions
// ---------------------------------------------------------------------------------------------

void t_couture::RemapperIndicesCoinsAv() {
    const t_polygone_2d* avant = f_polyCoinsZonePrevPourReconstructionSelonContraintes.get();
    t_contour_zone* contour = Get_ContourParent();
    // Read on an outline of one point, the corners as read name the outline the seam was written
    // on; once the outline has sides they stand, but one past its corner list, which would rebuild
    // the seam from a curve laid on that point, comes back onto it as reading brings it.
    if (f_coinsLusSurUnPoint) {
        const t_liste_indice* indices = contour != nullptr ? contour->Getindices_coins() : nullptr;
        const int32_t Nk = indices != nullptr ? indices->GetCount() : 0;
        if (Nk < kCoinsContourAvecCotes)
            return;
        f_coinsLusSurUnPoint = false;
        for (int32_t* coin : {&f_indiceCoinAv1, &f_indiceCoinAv2})
            if (int64_t{*coin} + 1 >= Nk)
                *coin = Nk - 2;
        return;
    }
    if (f_CreeFromScript || avant == nullptr || contour == nullptr)
        return;
    const t_polygone_2d& coins = contour->Getcoins_projete();
    if (coins.GetCount() == avant->GetCount())
        return;
    for (int32_t* coin : {&f_indiceCoinAv1, &f_indiceCoinAv2})
        if (*coin >= 0 && *coin < avant->GetCount())
            *coin = coins.trouveIndicePointPlusProche(avant->Items(*coin));
}

void t_couture::reconstruireCoutureSelonContraintes(t_contour_zone* p_contour_zone) {
    t_contour_zone* contour = p_contour_zone != nullptr ? p_contour_zone : Get_ContourParent();
    if (contour == nullptr || !f_courbe)
        return;
    RemapperIndicesCoinsAv();
    const t_liste_indice* coins = contour->Getindices_coins();
    const int32_t Nk = coins != nullptr ? coins->GetCount() : 0;
    auto surLaZone = [Nk](int32_t p_coin) { return p_coin >= 0 && p_coin + 1 < Nk; };
    // Without dispositions to place it by, a seam is rebuilt from its curve, and a furling strip's
    // seam then laid by its strip, as reading and the rebuild from dispositions lay it.
    if (!surLaZone(f_indiceCoinAv1) || !surLaZone(f_indiceCoinAv2) ||
        !f_dispoContraintes.ContraintesActives) {
        reconstruireCoutureEtPlacerUV(p_contour_zone);
        return;
    }
    f_valide = false;
    f_LongueurLatteOrElemMesuree_ok = false;

    PointsInterieurs points;
    PlacerSelonDispositions(*contour, f_indiceCoinAv1, f_indiceCoinAv2, points);
    AppliquerTangentesBezier();
    AppliquerPointsInterieurs(points);
    AdapterAuBordPlacerUVEtOnduler(PlacerCutAwaySelonChamps());
    MAJLongueurLatte();
    MemoriserCoinsZonePrec();
    invaliderCouture();
}

// ---------------------------------------------------------------------------------------------
// From the curve
// ---------------------------------------------------------------------------------------------

bool t_couture::PointContourConfondu(t_contour_zone& p_contour, t_vect2 p_point, t_vect2& pv_point,
                                     int32_t& pv_indice) const {
    const t_polygone_2d& projete = p_contour.Getpolygone_projete();
    int32_t k = projete.trouveIndicePointPlusProche(p_point);
    if (k < 0 || !(vect2_distance_sq(projete.Items(k), p_point) <= kPointConfonduSq))
        return false;
    pv_point = projete.Items(k);
    // The last point starts no segment.
    if (k == projete.GetCount() - 1 && k > 0)
        --k;
    pv_indice = k;
    return true;
}

t_couture::CroisementTangente t_couture::CouperTangente(t_contour_zone& p_contour, t_vect2 p_point,
                                                        t_vect2 p_direction, int32_t p_coinAvant,
                                                        const t_liste_polygone_2d& p_extensions,
                                                        const t_liste_indice& p_indicesExtensions,
                                                        float p_h) const {
    CroisementTangente c;
    if (vect2_length_sq(p_direction) <= 0.0f)
        return c;
    const t_polygone_2d& projete = p_contour.Getpolygone_projete();
    // Seams that may leave the outline take its outer crossings, the others the ones nearest.
    const bool parPolygone = f_AllowFibreOutsideOutline && f_TypeCouture != t_TypeCouture::H_Slide;
    t_res_idpoly res;
    if (parPolygone)
        IntersectLineWithPolygon2d(projete, p_point, p_direction, res);
    else
        IntersectLineWithPolylineNearPoint(projete, p_point, p_direction, res);
    bool interOk = false;
    ResIdPolyNearestFirst(p_point, res, c.point, c.autre, c.indice, c.indiceAutre, interOk);
    c.trouve = res.nombre >= 1;

    if (c.trouve) {
        // A tangent line running along the outline meets it anywhere: an end already on the
        // outline stays on its point, or where it lies when that is between two points (taken
        // elsewhere, it would move at every rebuild).
        const auto le_long = [&](int32_t p_segment) {
            t_vect2 tangente = vect2_sub(projete.Items(p_segment), projete.Items(p_segment + 1));
            if (vect2_dot(tangente, p_direction) < 0.0f)
                tangente = vect2_scale(tangente, -1.0f);
            return std::fabs(vect2_angle(tangente, p_direction)) < kAngleQuasiParallele;
        };
        // The crossing found can lie on a side other than those meeting at the end's point: a
        // line along the foot from its far corner meets the outline only at the near corner, on
        // the other side there. The sides at the point tell whether the tangent runs along.
        const auto le_long_au_point = [&](t_vect2 p_sommet) {
            const auto sur_le_point = [&](int32_t p_indice) {
                return vect2_distance_sq(projete.Items(p_indice), p_sommet) <= kPointConfonduSq;
            };
            for (int32_t s = 0; s + 1 < projete.GetCount(); ++s)
                if ((sur_le_point(s) || sur_le_point(s + 1)) && le_long(s))
                    return true;
            return false;
        };
        t_vect2 point{};
        int32_t indice = -1;
        if (PointContourConfondu(p_contour, p_point, point, indice)) {
            if ((c.indice >= 0 && c.indice + 1 < projete.GetCount() && le_long(c.indice)) ||
                le_long_au_point(point)) {
                c.point = point;
                c.indice = indice;
            }
        } else {
            ProjectPointOnPolylineIdx(p_point, projete, indice, point);
            if (indice >= 0 && le_long(indice) && vect2_distance_sq(point, p_point) <= kPointConfonduSq) {
                c.point = p_point;
                c.indice = indice;
            }
        }
        // An end on its corner keeps the side after the corner.
        const t_polygone_2d* avant = f_polyCoinsZonePrevPourReconstructionSelonContraintes.get();
        const t_polygone_2d& coins = p_contour.Getcoins_projete();
        const t_liste_indice* indicesCoins = p_contour.Getindices_coins();
        if (avant != nullptr && indicesCoins != nullptr && avant->GetCount() == coins.GetCount()) {
            const int32_t k = coins.trouveIndicePointPlusProche(p_point);
            if (k >= 0 && k == p_coinAvant && k < indicesCoins->GetCount() &&
                vect2_distance_sq(coins.Items(k), p_point) <= kCoinConfonduSq) {
                const int32_t d = indicesCoins->Items(k);
                const int32_t precedent = d == 0 ? projete.GetCount() - 2 : d - 1;
                if (c.indice == d || c.indice == precedent)
                    c.indice = d;
            }
        }
    }

    // The outline's prolongations beyond its sharp corners, for a seam that may end on them.
    if (f_AncragePossibleSurContourEtendu) {
        for (int32_t e = 0; e < p_extensions.GetCount() && e < p_indicesExtensions.GetCount(); ++e) {
            t_res_idpoly r;
            IntersectLineWithPolylineNearPoint(*p_extensions.get_element(e), p_point, p_direction, r);
            for (int32_t k = 0; k < r.nombre && k < 2; ++k) {
                const t_vect2 X = r.point[size_t(k)];
                if (!c.trouve || vect2_distance_sq(X, p_point) < vect2_distance_sq(c.point, p_point)) {
                    c.trouve = true;
                    c.point = X;
                    c.indice = p_indicesExtensions.Items(e);
                    c.ancre = true;
                }
            }
        }
    }

    // An outer crossing farther than half the chord belongs to another part of the outline: the
    // nearest crossing instead.
    if (c.trouve && parPolygone && vect2_distance_sq(p_point, c.point) > p_h) {
        t_res_idpoly proche;
        IntersectLineWithPolylineNearPoint(projete, p_point, p_direction, proche);
        if (proche.nombre >= 1) {
            ResIdPolyNearestFirst(p_point, proche, c.point, c.autre, c.indice, c.indiceAutre, interOk);
            c.ancre = false;
        }
    }
    return c;
}

bool t_couture::reconstruireCouture(t_contour_zone* p_contour_zone) {
    t_contour_zone* contour = p_contour_zone != nullptr ? p_contour_zone : Get_ContourParent();
    if (contour == nullptr || !f_courbe)
        return false;
    const t_polygone_2d& projete = contour->Getpolygone_projete();
    const t_vect2 p1Avant = Plan(f_courbe->GetPoint1());
    const t_vect2 p2Avant = Plan(f_courbe->GetPoint2());
    const float Lc = vect2_distance(p1Avant, p2Avant);
    const float h = (Lc / 2.0f) * (Lc / 2.0f);
    t_liste_polygone_2d extensions;
    t_liste_indice indicesExtensions;
    if (f_AncragePossibleSurContourEtendu)
        contour->get_ExtensionsPolyContour(&extensions, &indicesExtensions);

    // The tangent lines at the ends, along the curve's first and last segments.
    const t_polygone_3d& courbe = f_courbe->GetPolygone3d();
    const int32_t n = courbe.GetCount();
    const t_vect2 d1 = n >= 2 ? vect2_sub(p1Avant, Plan(courbe.Items(1))) : t_vect2{};
    const t_vect2 d2 = n >= 2 ? vect2_sub(p2Avant, Plan(courbe.Items(n - 2))) : t_vect2{};

    t_vect2 p1 = p1Avant;
    t_vect2 p2 = p2Avant;
    int32_t i1 = f_ip1;
    int32_t i2 = f_ip2;
    bool ancre1 = f_PointDebAncreSurContourEtendu;
    bool ancre2 = f_PointFinAncreSurContourEtendu;
    bool place = false;

    // End 1.
    const CroisementTangente c1 =
        CouperTangente(*contour, p1, d1, f_indiceCoinAv1, extensions, indicesExtensions, h);
    if (c1.trouve) {
        p1 = c1.point;
        i1 = c1.indice;
        ancre1 = c1.ancre;
        place = true;
    } else if (PointContourConfondu(*contour, p1Avant, p1, i1)) {
        ancre1 = false;
        place = true;
    }

    // End 2: a slide stands square to the outline at end 1.
    if (place) {
        CroisementTangente c2;
        if (f_TypeCouture == t_TypeCouture::H_Slide) {
            if (i1 >= 0 && i1 + 1 < projete.GetCount()) {
                const t_vect2 s = vect2_sub(projete.Items(i1), projete.Items(i1 + 1));
                t_res_idpoly res;
                IntersectLineWithPolygon2d(projete, p1, {s[1], -s[0]}, res);
                bool interOk = false;
                ResIdPolyNearestFirst(p2Avant, res, c2.point, c2.autre, c2.indice, c2.indiceAutre, interOk);
                c2.trouve = res.nombre >= 1;
            }
        } else {
            c2 = CouperTangente(*contour, p2Avant, d2, f_indiceCoinAv2, extensions, indicesExtensions, h);
        }
        // A crossing on end 1 is the line's way back to it: the other crossing.
        const float confondues = Lc * kFractionCordeExtremitesConfondues;
        if (c2.trouve && vect2_distance(c2.point, p1) <= confondues) {
            c2.point = c2.autre;
            c2.indice = c2.indiceAutre;
            c2.ancre = false;
            c2.trouve = vect2_distance(c2.point, p1) > confondues;
        }
        if (c2.trouve) {
            p2 = c2.point;
            i2 = c2.indice;
            ancre2 = c2.ancre;
        } else if (PointContourConfondu(*contour, p2Avant, p2, i2)) {
            ancre2 = false;
        } else {
            place = false;
        }
    }

    // Failing that, the line of the chord, from the curve's start or else from the middle of the
    // outline. Without two crossings there either, the ends stay as they were.
    if (!place) {
        p1 = p1Avant;
        p2 = p2Avant;
        i1 = f_ip1;
        i2 = f_ip2;
        ancre1 = f_PointDebAncreSurContourEtendu;
        ancre2 = f_PointFinAncreSurContourEtendu;
        const t_vect2 corde = vect2_sub(p1Avant, p2Avant);
        t_res_idpoly res;
        if (vect2_length_sq(corde) > 0.0f) {
            IntersectLineWithPolyline(projete, p1Avant, corde, res);
            if (!DeuxCroisementsDistincts(res))
                IntersectLineWithPolyline(projete, projete.GetBaryPoints(), corde, res);
        }
        if (DeuxCroisementsDistincts(res)) {
            p1 = res.point[0];
            i1 = res.indice[0];
            p2 = res.point[1];
            i2 = res.indice[1];
            ancre1 = false;
            ancre2 = false;
        }
    }

    // An end snapped onto the outline point it lies on can land on the other end.
    SeparerExtremitesConfondues(*contour, p1, p2, i2, ancre2);
    set_p1_p2(p1, p2, i1, i2);
    f_PointDebAncreSurContourEtendu = ancre1;
    f_PointFinAncreSurContourEtendu = ancre2;
    if (!CalculerPointsDebFin(p1, p2))
        return false;
    AssignerIndicesCoinsAvP1P2();
    AppliquerWaveParams(AdapterAuBordVoile());
    MAJDispoContraintesSelonPositionCourante();
    MesurerCutAway();
    MAJLongueurLatte();
    return true;
}

// ---------------------------------------------------------------------------------------------
// The wave
// ---------------------------------------------------------------------------------------------

void t_couture::AppliquerWaveParams(bool p_courbeDuBord) {
    if (!f_courbe)
        return;
    t_polygone_2d vague;
    const bool avecVague = PointsVague(f_WaveParams.get(), vague);
    if (auto* cubik = dynamic_cast<t_courbe_cubik*>(f_courbe.get())) {
        if (avecVague) {
            cubik->DefineCustomData(&vague);
            f_precision_polygone_specifique = kPrecisionCoutureVague;
        } else if (f_AdaptToSailEdge < 0 && cubik->GetPtsControlCourbeCustomAjouteAdim() != nullptr) {
            cubik->DefineCustomData(nullptr);
        } else {
            return;
        }
    } else if (auto* bezier = dynamic_cast<t_courbe_bezier*>(f_courbe.get());
               bezier != nullptr && p_courbeDuBord && avecVague) {
        // The wave rides on the depth the edge gave the curve.
        const t_polygone_2d profil = bezier->GetPolygone2d_adim();
        for (int32_t i = 0; i < vague.GetCount(); ++i) {
            t_vect2 P = vague.Items(i);
            P[1] += profil.Creux_a(P[0]);
            vague.set_element(i, P);
        }
        bezier->InitFromPolyAdim(vague);
    } else {
        return;
    }
    invaliderCouture();
}

} // namespace tv
