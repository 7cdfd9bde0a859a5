// The marks a zone tree lays into the meshes to develop of another plan's panels: its seams by
// source and destination plan kind, string-sail passes and tapes, zone seams, assembly notches,
// the named points of battens, reefs and slides, the flat luff marks and additional panels.
#include "zones/arbre_zones.h"

#include "curves/crossings2d.h"
#include "foundation/vect_math.h"
#include "seams/a_developper.h"
#include "seams/couture.h"
#include "seams/liste_coutures.h"
#include "seams/script_string_sail.h"
#include "surface/contour.h"
#include "surface/contour_zone.h"
#include "surface/sail_context.h"
#include "surface/skeleton.h"
#include "surface/surface_tarv.h"
#include "zones/additional_panels.h"
#include "zones/plan_de_coupe.h"
#include "zones/script_decoupe.h"
#include "zones/zone_marking.h"
#include "zones/zone_operations.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace tv {

namespace {

// The panels plan seen as the carrier of its internal patches' outlines.
constexpr int32_t kSourcePatchesInternes = 8;
constexpr float kProlongationMarque = -10.0f;
constexpr t_coulRGB kNoir{0, 0, 0};

// The flat luff marks: seven stations at i/8 of the luff, geodesics of at most 30 iterations
// to a precision of 0.0001, a mark from 7.5 mm inside to 2.5 mm outside its point.
constexpr int32_t kNbStationsGuindant = 7;
constexpr float kPrecisionGeodesiqueGuindant = 0.0001f;
constexpr int32_t kIterationsGeodesiqueGuindant = 30;
constexpr int32_t kDebugGeodesiqueAucun = -1;
constexpr float kMarqueGuindantInterieur = 0.0075f;
constexpr float kMarqueGuindantExterieur = 0.0025f;
constexpr float kSeuilTangenteGuindant = 0.001f;

// Tolerates a zone without a script: the pointer is tested before its count, and one seam is then
// enough.
bool a_scripts_ou_coutures(const t_arbre_zones& p_zone) {
    return (p_zone.f_scriptDecoupe && p_zone.f_scriptDecoupe->GetCount() > 0) || p_zone.NbCoutures() > 0;
}

// The index of the point of p_poly nearest p_point (0 for an empty polyline).
int32_t point_le_plus_proche(const t_polygone_3d& p_poly, t_vect3 p_point) {
    // Squared distances rank like distances and spare the root. The strict comparison keeps the
    // first of equals: distances 5, 2, 2 give index 1.
    int32_t meilleur = 0;
    for (int32_t i = 1; i < p_poly.GetCount(); ++i)
        if (vect3_distance_sq(p_poly.Items(i), p_point) < vect3_distance_sq(p_poly.Items(meilleur), p_point))
            meilleur = i;
    return meilleur;
}

} // namespace

void t_arbre_zones::Ajouter_points_marquage_zone(t_liste_3dAdevelopper& pv_liste_maillage,
                                                 const ZoneMarkingOptions& p_options) {
    // S selects which of the zone's own lists are marked, while D matters only for patches marked
    // on patches. The same p_options goes down to branches and layers, and each zone derives its
    // own local variants from it.
    const int32_t S = p_options.seams.p_typePlanSource;
    const int32_t D = p_options.seams.p_typePlanDest;
    const bool R = p_options.p_plotOnlyPtsReferences;
    SeamMarkingOptions liste = p_options.seams;
    // Both flags are cleared in the copy, so the caller's values do not reach the ordinary seam
    // lists. They come back in separate copies: details for the string-sail curves, zone for the
    // daughter seam.
    liste.p_PatchDetails = false;
    liste.p_plotOnlyExtremities = false;

    if (S == kSourcePatchesInternes && !R)
        f_patchesInternes->Ajouter_points_marquage_listecouture(pv_liste_maillage, liste);

    // A string-sail script with at least one block replaces the lists below: marks then come from
    // the zone's script operations.
    if (f_ListeScriptStringSail->GetCount() == 0) {
        if (S != kPlanKindPatches && S != kSourcePatchesInternes && !R)
            f_coutures->Ajouter_points_marquage_listecouture(pv_liste_maillage, liste);
        if (S == kPlanKindPatches && D == kPlanKindPatches) {
            const int32_t delimitation = GetTypeDelimitationPanneau();
            // The last block decides about the alignment lines. With no block, dernier stays null
            // and index -1 is never asked for.
            const int32_t nbBlocs = f_scriptDecoupe ? f_scriptDecoupe->GetCount() : 0;
            const T_BlocScriptDecoupe* dernier =
                nbBlocs > 0 ? f_scriptDecoupe->get_element(nbBlocs - 1) : nullptr;
            // On patches marked on patches, the zone's own seams need all of this: the option, a
            // panel delimitation of 1 or 2, and a last block whose setting is at least 1.
            if (p_options.p_marquageAssemblagePatchDoigtsOuBlock &&
                (delimitation == 1 || delimitation == 2) && dernier != nullptr &&
                dernier->f_PatchDoigtsOuBlockTracerLignesAlignement >= 1)
                f_coutures->Ajouter_points_marquage_listecouture(pv_liste_maillage, liste);
            if (p_options.p_marquagePatchDetails) {
                SeamMarkingOptions details = liste;
                details.p_PatchDetails = true;
                f_courbesStringSail->Ajouter_points_marquage_listecouture(pv_liste_maillage, details);
            }
        }
    } else {
        const ZoneScriptOperations& operations = GetZoneScriptOperations();
        StringSailPathOutputs marques;
        // marques borrows the addresses of the list and the options, so it must not outlive this
        // call.
        marques.meshes = &pv_liste_maillage;
        marques.marking = &p_options;
        // Each operation may be absent and is tested before use. A references-only request stops
        // the seams here but not the tapes.
        if (!R && operations.PoserCoutures_StringSail)
            operations.PoserCoutures_StringSail(*this, false, marques);
        if (operations.PoserTapes_StringSail)
            operations.PoserTapes_StringSail(*this, false, false, marques);
    }

    if (EstCoupee()) {
        // For a patch source the daughter seam is marked only if a branch has a script or seams
        // and the caller does not exclude it. The exclusion has no effect on the other sources.
        const bool patchesDesBranches =
            S == kPlanKindPatches && !p_options.p_excludeCouturesFilles &&
            (a_scripts_ou_coutures(*f_branche_a) || a_scripts_ou_coutures(*f_branche_b));
        // Fibres and internal patches as source never mark the daughter seam; a panel source does,
        // unless only references are wanted.
        const bool autreSource = S != kPlanKindPatches && S != kPlanKindFibres && S != kSourcePatchesInternes;
        if (!R && (patchesDesBranches || autreSource)) {
            SeamMarkingOptions zone = liste;
            zone.p_plotOnlyExtremities = p_options.p_plotOnlyExtremitiesOfZoneSeams;
            // A zone seam belongs to no seam list: it has no position there.
            f_couture_fille->Ajouter_points_marquage_couture(pv_liste_maillage, -1, zone, std::string(),
                                                             nullptr, nullptr, kCouleurCoutureDefaut);
        }
        // The branches come after the zone's own marks, whatever was chosen for the daughter seam.
        f_branche_a->Ajouter_points_marquage_zone(pv_liste_maillage, p_options);
        f_branche_b->Ajouter_points_marquage_zone(pv_liste_maillage, p_options);
    }
    for (int32_t i = 0; i < f_layers->GetCount(); ++i)
        f_layers->get_element(i)->Ajouter_points_marquage_zone(pv_liste_maillage, p_options);
}

void t_arbre_zones::Ajouter_points_marquage_crans_montage_coutures(t_liste_3dAdevelopper& pv_liste_maillage,
                                                                   int32_t p_SeamAssemblingMarks) {
    // Only leaves contribute notches: a cut zone returns before reaching its own seam list, and
    // layers are not visited.
    if (EstCoupee()) {
        f_branche_a->Ajouter_points_marquage_crans_montage_coutures(pv_liste_maillage, p_SeamAssemblingMarks);
        f_branche_b->Ajouter_points_marquage_crans_montage_coutures(pv_liste_maillage, p_SeamAssemblingMarks);
        return;
    }
    f_coutures->Ajouter_points_marquage_crans_montage_coutures(pv_liste_maillage, p_SeamAssemblingMarks);
}

void t_arbre_zones::Ajouter_points_marquage_PtsReference_zone(t_liste_3dAdevelopper& pv_liste_maillage,
                                                              bool /*p_calculs2d*/,
                                                              int32_t /*p_typePlanSource*/,
                                                              int32_t /*p_typePlanDest*/) {
    const std::array<t_setTypeCouture, 3> passes{kTypesLatte, t_setTypeCouture{t_TypeCouture::H_Ris},
                                                 t_setTypeCouture{t_TypeCouture::H_Slide}};
    // One pass per family of seams, so battens come first, then reefs, then slides. Only this
    // zone's seams are read, not those of its branches or layers.
    for (const t_setTypeCouture& types : passes) {
        // Restarts for each family and counts matching seams only: for a batten, a reef and a
        // batten, the battens get 0 and 1 and the reef 0.
        int32_t numero = 0;
        for (int32_t i = 0; i < NbCoutures(); ++i) {
            t_couture& couture = *get_couture(i);
            if (!types.Contains(couture.GetTypeCouture()))
                continue;
            t_liste_vect3 points;
            TStringList noms;
            // The number is used up even if the seam returns no point, so later seams keep their
            // rank.
            couture.Remplir_liste_point_marquage_reference(points, noms, numero++);
            // Stops at the shorter list: four points with three names give three marks.
            for (int32_t k = 0; k < points.GetCount() && k < noms.GetCount(); ++k)
                AddSurfaceMarkPoint(pv_liste_maillage, -1, points.Items(k), noms[k]);
        }
    }
}

void t_arbre_zones::AddSurfaceMarkPoint(t_liste_3dAdevelopper& pv_liste_maillage, int32_t /*p_type*/,
                                        t_vect3 p_point, const std::string& p_nom) {
    bool dehors = true;
    ptr_triangleSurface triangle = nullptr;
    const t_vect3 projete = Point3d_To_Surface_WithLocalNormalVect(p_point, dehors, triangle);
    t_vect3 point = p_point;
    // The reference plane's normal is the fallback. It serves when the point falls outside the
    // surface, where p_point is kept as it is, and when the projection succeeds without giving a
    // triangle.
    t_vect3 normale = Getcontour()->GetPlanRef_Normale();
    if (!dehors) {
        point = projete;
        if (triangle != nullptr)
            normale = triangle->normal;
    }
    // The node is added before the row that makes the named mark.
    pv_liste_maillage.Ajouter_Noeud_interne(point, normale, 0);
    auto rangee = std::make_unique<t_liste_Infopoint>();
    rangee->Ajouter_element_Infopoint(0, 3, 0, 0.0f, 0.0f, 1);
    pv_liste_maillage.Ajouter_Maille_interne(std::move(rangee), kProlongationMarque, p_nom, 0.0f, kNoir, -1,
                                             std::string());
}

// Returns with no mark if the skeleton, surface, outline, geodesic or flat luff is missing or too
// short. After that each station stands alone: a failed test skips its mark and goes on to the
// next, so the result holds from zero to seven marks.
void t_arbre_zones::Ajouter_marques_Guindant_Before_Broadseaming(t_liste_3dAdevelopper& pv_liste_maillage) {
    ISailContext* voile = GetVoile();
    t_skeleton* skeleton = voile != nullptr ? voile->Getskeleton() : nullptr;
    t_surface_tarv* surface = SurfaceDeReference();
    t_contour_zone* contour = Getcontour();
    if (skeleton == nullptr || surface == nullptr || contour == nullptr || contour->Getpolygone() == nullptr)
        return;
    // Fixes the precision and iteration limit shared by the tack-to-head line and the station
    // lines. The method and report outputs stay local; the triangles go back to the caller.
    const auto geodesique = [&](t_vect3 p_depart, t_vect3 p_arrivee,
                                std::vector<ptr_triangleSurface>& pv_triangles) {
        int32_t methode = 0;
        std::string rapport;
        return surface->geodesic_M1(p_depart, p_arrivee, this, pv_triangles, kPrecisionGeodesiqueGuindant,
                                    kIterationsGeodesiqueGuindant, methode, rapport, true,
                                    kDebugGeodesiqueAucun, false, false, false);
    };

    // 1. The geodesic from the tack to the head.
    const t_triangle coins = skeleton->Gettriangle();
    std::vector<ptr_triangleSurface> trianglesG;
    const std::unique_ptr<t_polygone_3d> G = geodesique(coins.amure, coins.drisse, trianglesG);
    if (!G || G->GetCount() < 2)
        return;

    // 2. The depth of the real luff before broadseaming at seven stations along its chord.
    const t_polygone_2d* guindant2d = voile->GetguindantBeforeBroadSeamingReel();
    if (guindant2d == nullptr || guindant2d->GetCount() < 2)
        return;
    const t_vect2 c0 = guindant2d->Items(0);
    // The chord runs from the first point to the last and is not normalised, so a fraction of it
    // is a position: on a chord of 8, 1/8 moves 1. Only its perpendicular n is made a unit vector.
    const t_vect2 corde = vect2_sub(c0, guindant2d->Items(guindant2d->GetCount() - 1));
    t_vect2 n{-corde[1], corde[0]};
    vect2_normalize(n);
    std::array<float, kNbStationsGuindant> profondeurs{};
    for (int32_t i = 1; i <= kNbStationsGuindant; ++i) {
        // Gives 0.125 to 0.875, leaving out both ends. Step 3 uses the same fractions on G, which
        // starts at the tack, so the flat luff has to start at that end too.
        const float a = static_cast<float>(i) / static_cast<float>(kNbStationsGuindant + 1);
        const t_vect2 Q = vect2_add_scaled(c0, corde, a);
        t_res_idpoly croisements;
        IntersectLineWithPolygon2d(*guindant2d, Q, n, croisements);
        // A depth is kept only for a single crossing. Any other count gives 0, which does not
        // cancel the station but puts its mark at the luff.
        profondeurs[static_cast<size_t>(i - 1)] =
            croisements.nombre == 1 ? vect2_distance(Q, croisements.point[0]) : 0.0f;
    }

    // 3. Each station's plane across G, its crossings with the luff and the zone's outline, and
    // the depth measured along the surface from the luff.
    const t_polygone_3d& guindant3d = skeleton->Getcontour().GetPolygone_guindant();
    const t_polygone_3d& outline = *contour->Getpolygone();
    const float longueurG = G->longueur_dev();
    for (int32_t i = 1; i <= kNbStationsGuindant; ++i) {
        const float a = static_cast<float>(i) / static_cast<float>(kNbStationsGuindant + 1);
        const float profondeur = profondeurs[static_cast<size_t>(i - 1)];
        const t_vect3 P = G->PointaRel(a, longueurG, false);
        // The tangent is asked for by vertex index, so it is taken at the vertex of G nearest P
        // rather than at P. It is the normal of the station's cutting plane.
        const t_vect3 T = G->TrouveTgteAtIndice(point_le_plus_proche(*G, P), kSeuilTangenteGuindant);
        t_res_idpoly3d surGuindant;
        guindant3d.IntersectPlanePointNormal(P, T, surGuindant, 2);
        // With no crossing, or several, no single luff point can serve as origin for the depth.
        if (surGuindant.nombre != 1)
            continue;
        const t_vect3 Pd = surGuindant.point[0];
        t_res_idpoly3d surContour;
        outline.IntersectPlanePointNormal(P, T, surContour, 2);
        if (surContour.nombre != 2)
            continue;
        // Of the two outline crossings, takes the one farther from the luff point, on the opposite
        // side of the zone. Squared distances of 0.0001 and 9 choose the second; a tie chooses the
        // first.
        const t_vect3 Pa =
            vect3_distance_sq(surContour.point[0], Pd) >= vect3_distance_sq(surContour.point[1], Pd)
                ? surContour.point[0]
                : surContour.point[1];
        std::vector<ptr_triangleSurface> trianglesH;
        // Starts at the luff point, so that the depth below is measured from the luff towards the
        // far side.
        const std::unique_ptr<t_polygone_3d> H = geodesique(Pd, Pa, trianglesH);
        if (!H || H->GetCount() < 2)
            continue;
        // A depth of 0.05 puts N 0.05 along H from Pd; a depth of 0 puts it on Pd.
        const t_vect3 N = H->PointaDev(profondeur, true, true);
        const int32_t proche = point_le_plus_proche(*H, N);
        const t_vect3 normale =
            proche < static_cast<int32_t>(trianglesH.size()) && trianglesH[proche] != nullptr
                ? trianglesH[static_cast<size_t>(proche)]->normal
                : CalculNormaleLocaleApprox(N);
        // Towards the luff; on the luff itself, back along the geodesic.
        t_vect3 u = vect3_sub(N, Pd);
        // At depth 0, N and Pd coincide and give no direction. The first segment of H, taken
        // backwards, replaces it; H has at least two points by the test above.
        if (vect3_length(u) <= 0.0f)
            u = vect3_sub(H->Items(1), H->Items(0));
        vect3_normalize(u);

        // The inner end comes first, then the outer one, 10 mm apart. With N 5 mm from the luff,
        // the outer end is still 2.5 mm short of it.
        pv_liste_maillage.Ajouter_Noeud_interne(vect3_add_scaled(N, u, -kMarqueGuindantInterieur), normale,
                                                0);
        pv_liste_maillage.Ajouter_Noeud_interne(vect3_add_scaled(N, u, kMarqueGuindantExterieur), normale, 0);
        auto rangee = std::make_unique<t_liste_Infopoint>();
        rangee->Ajouter_element_Infopoint(0, 3, 1, 0.0f, 0.0f, 0);
        rangee->Ajouter_element_Infopoint(1, 3, 1, 0.0f, 0.0f, 0);
        pv_liste_maillage.Ajouter_Maille_interne(std::move(rangee), kProlongationMarque, "Mark_FL", 0.0f,
                                                 kCouleurCoutureDefaut, -1, std::string());
        // N itself is added after its mark, as a node without a row.
        pv_liste_maillage.Ajouter_Noeud_interne(N, normale, 0);
    }
}

void t_arbre_zones::Ajouter_points_marquage_additionalPanels(t_liste_3dAdevelopper& pv_liste_maillage,
                                                             bool /*p_calculs2d*/, int32_t p_typePlanSource,
                                                             int32_t p_typePlanDest, bool p_flipped,
                                                             bool p_exportSettingsPoseMarquage) {
    // Additional panels are marked for a patch source only, and a zone without a list adds
    // nothing.
    if (p_typePlanSource != kPlanKindPatches || !f_AdditionalPanelList)
        return;
    // Null entries are skipped. Each panel receives this zone along with the plan kinds.
    for (int32_t i = 0; i < f_AdditionalPanelList->GetCount(); ++i)
        if (t_additionalPanel* panneau = f_AdditionalPanelList->get_element(i))
            panneau->Ajouter_points_marquage_contour(pv_liste_maillage, this, p_typePlanSource,
                                                     p_typePlanDest, 0, kCouleurCoutureDefaut, p_flipped,
                                                     p_exportSettingsPoseMarquage);
}

void t_arbre_zones::Ajouter_trace_contour_voile(t_liste_3dAdevelopper& /*pv_liste_maillage*/) {}

} // namespace tv
