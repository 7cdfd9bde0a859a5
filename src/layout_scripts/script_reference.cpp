/*
 * Answers geometric questions about a zone's outline for the cutting scripts: where a walk along
 * it gets far enough from a point of the sail, how far a patch block is shifted along it, and
 * where two lines leave it. Indices and directions belong to the reference plane, while the walk
 * measures its distances on the sail's surface. The functions keep no state; they write to the
 * caller's outputs and fall back to neutral values when the outline is missing or too short.
 */
#include "layout_scripts/script_reference.h"

#include "curves/crossings2d.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "foundation/vect_math.h"
#include "surface/contour_zone.h"
#include "zones/arbre_zones.h"
#include "zones/script_decoupe.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>

namespace tv {

namespace {

// A vertex of an outline walk turning by less than this (radians, 5 degrees) is passed by.
constexpr float kAngleSommetContour = 0.08726646f;
// A vertex turning by more than this (radians) is the corner of a patch block's outline.
constexpr float kAngleCoinBlocPatch = std::numbers::pi_v<float> / 4.0f;
// How many vertices the corner search of a patch block looks at on each side.
constexpr int32_t kSommetsRechercheCoinBloc = 10;
// The corner search of a patch block reaches this fraction of the reference's span.
constexpr float kFractionPorteeCoinBloc = 0.1f;

// The two flags are required by the call but dropped here, so callers cannot tell whether the
// point fell off the surface.
t_vect3 sur_voile(t_arbre_zones& p_zone, t_vect2 p_point) {
    bool horsSurface = false;
    bool surMoule = false;
    return p_zone.Point_PlanRef_To_Surface(p_point, horsSurface, surMoule, true, false, false);
}

} // namespace

// Returns an existing vertex and never a point between two, so the distance reached may exceed
// p_distance. The distance is the straight one from p_departSurface, not the length walked. In
// contour mode the vertex must also turn by more than kAngleSommetContour. An index out of range
// gives the nearest valid vertex, and an empty polygon the zero point.
t_vect2 WalkContourToSurfaceDistance(t_arbre_zones& p_zone, const t_polygone_2d& p_polygone, int32_t p_depart,
                                     bool p_arriere, t_vect3 p_departSurface, float p_distance,
                                     bool p_modeContour) {
    const int32_t n = p_polygone.GetCount();
    if (n < 2 || p_depart < 0 || p_depart >= n)
        return n > 0 ? p_polygone.get_element(std::clamp(p_depart, 0, n - 1)) : t_vect2{};
    // The first and the last vertex are one point: a walk that reaches either from the other
    // has come round.
    const auto meme_sommet = [n](int32_t a, int32_t b) {
        return a == b || (a == 0 && b == n - 1) || (a == n - 1 && b == 0);
    };
    int32_t i = p_depart;
    // The steps jump over the repeated vertex. With 5 points, 4 repeating 0, a backward walk from
    // 0 goes to 3, and a forward walk from 2 visits 3, 4 and 1, then stops at 2. A walk that comes
    // round therefore returns its starting point.
    for (int32_t pas = 0; pas < n; ++pas) {
        if (p_arriere)
            i = i == 0 ? n - 2 : i - 1;
        else
            i = i == n - 1 ? 1 : i + 1;
        if (meme_sommet(i, p_depart))
            break;
        if (vect3_distance(sur_voile(p_zone, p_polygone.get_element(i)), p_departSurface) < p_distance)
            continue;
        if (!p_modeContour || std::fabs(p_polygone.AngleAuPoint(i, true, true)) > kAngleSommetContour)
            break;
    }
    return p_polygone.get_element(i);
}

void Script_GetInfosOffsetPatchBloc(t_arbre_zones& p_zone, const t_reference_decoupe& p_reference,
                                    const T_BlocScriptDecoupe& p_BlocScript,
                                    int32_t p_NbCouturesPoseesDansBloc, bool& pv_PRefDebIsOnReef,
                                    t_vect2& pv_directionOffset,
                                    t_polygone_2d* p_polyPortionContourReefAvecOffset) {
    // The outputs are neutral before any early return. The flag is settled before the corner
    // search, though, so it can be true while the offset is still zero.
    pv_PRefDebIsOnReef = false;
    pv_directionOffset = {0.0f, 0.0f};
    const t_polygone_2d& R = p_reference.GetPolygone();
    t_contour_zone* contour = p_zone.Getcontour_zone();
    if (R.GetCount() < 1 || contour == nullptr)
        return;
    const t_polygone_2d& O = contour->Getpolygone_projete();
    if (O.GetCount() < 2)
        return;
    const t_vect2 F = R.premier();
    const t_vect2 L = R.dernier();

    // The reef end is the one farther from the outline of the plan's root zone.
    auto* racine = static_cast<t_arbre_zones*>(p_zone.GetZoneRacinePlan());
    t_contour_zone* contourRacine = racine != nullptr ? racine->Getcontour_zone() : nullptr;
    std::unique_ptr<t_polygone_2d> bordRacine;
    if (contourRacine != nullptr && contourRacine->Getpolygone() != nullptr)
        bordRacine = contour->Projeter_Poly3d_Sur_PlanRef(*contourRacine->Getpolygone());
    // Squared distances are enough for a comparison. Without a root outline both stay 0, and the
    // tie names the reference's first end as the reef end.
    float dF = 0.0f;
    float dL = 0.0f;
    if (bordRacine != nullptr && bordRacine->GetCount() > 0) {
        dF = vect2_distance_sq(F, ProjectPointOnPolyline(F, *bordRacine));
        dL = vect2_distance_sq(L, ProjectPointOnPolyline(L, *bordRacine));
    }
    pv_PRefDebIsOnReef = dF >= dL;
    const t_vect2 surRis = pv_PRefDebIsOnReef ? F : L;

    const int32_t i0 = O.trouveIndicePointPlusProche(p_reference.GetPoint());
    const float portee = kFractionPorteeCoinBloc * vect2_distance(F, L);
    const int32_t i1 = O.FindPositionPointAnguleuxPlusProche(
        i0, kAngleCoinBlocPatch, portee, kSommetsRechercheCoinBloc, kSommetsRechercheCoinBloc, false, true,
        true, -1, nullptr, false, true);
    const int32_t i2 = O.trouveIndicePointPlusProche(surRis);
    if (i1 < 0 || i2 < 0)
        return;
    // The shorter way round from the corner to the reef end sets the sense. The neighbour is taken
    // on the other side of the corner, so the offset follows the edge that does not lead to the
    // reef; coincident vertices are skipped because they would give no direction.
    const bool croissant = O.SensParcoursPlusCourtIsIndicesCroissant(i1, i2);
    const int32_t voisin = croissant ? O.IndicePointPrecedentNonConfondu(i1, true, true)
                                     : O.IndicePointSuivantNonConfondu(i1, true, true);
    t_vect2 u = vect2_sub(O.get_element(i1), O.get_element(voisin));
    vect2_normalize(u);

    // The seam being searched counts as well, hence the 1. With 4 seams laid, a limit of 3 and an
    // offset of 0.02, the shift is 3 * 0.02 = 0.06. A limit of 0 or less means no cap.
    int32_t nombre = p_NbCouturesPoseesDansBloc + 1;
    const int32_t limite = p_BlocScript.f_PatchDoigtsOuBlockThicknessOffsetPanelCount;
    if (limite > 0 && limite < nombre)
        nombre = limite;
    pv_directionOffset =
        vect2_scale(u, static_cast<float>(nombre) * p_BlocScript.f_PatchDoigtsOuBlockThicknessOffset);

    // The points are appended, so whatever the caller's polygon already holds stays in front of
    // them.
    if (p_polyPortionContourReefAvecOffset != nullptr) {
        const std::unique_ptr<t_polygone_2d> portion = O.fragment(i1, i2, true, croissant);
        for (int32_t k = 0; portion != nullptr && k < portion->GetCount(); ++k)
            p_polyPortionContourReefAvecOffset->Ajouter(
                vect2_add(portion->get_element(k), pv_directionOffset));
    }
}

// Line k fills slot k of the result. When only the second line meets the outline, nombre is 1 but
// the crossing sits in slot 1 and slot 0 keeps its default, so inter_Ok is the test to make before
// reading both.
void FarthestOutlineCrossingsOfTwoLines(t_arbre_zones& p_zone, t_vect2 p_point1, t_vect2 p_point2,
                                        t_vect2 p_direction1, t_vect2 p_direction2, t_res_idpoly& pv_res) {
    pv_res = t_res_idpoly{};
    t_contour_zone* contour = p_zone.Getcontour_zone();
    if (contour == nullptr)
        return;
    const t_polygone_2d& O = contour->Getpolygone_projete();
    const std::array<t_vect2, 2> points{p_point1, p_point2};
    const std::array<t_vect2, 2> directions{p_direction1, p_direction2};
    int32_t croisees = 0;
    for (size_t k = 0; k < 2; ++k) {
        t_res_idpoly res;
        LineExtremeCrossingsWithPolyline(O, points[k], directions[k], res);
        if (res.nombre < 1)
            continue;
        // With two extreme crossings, the sign against the line's own direction picks one, so
        // reversing the direction picks the opposite end. A single crossing is taken whatever its
        // side.
        size_t s = 0;
        if (res.nombre >= 2 && vect2_dot(vect2_sub(res.point[0], res.point[1]), directions[k]) >= 0.0f)
            s = 1;
        pv_res.point[k] = res.point[s];
        pv_res.indice[k] = res.indice[s];
        ++croisees;
    }
    pv_res.nombre = croisees;
    pv_res.inter_Ok = croisees == 2;
}

} // namespace tv
