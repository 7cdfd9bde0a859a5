// The marks a seam lays into the meshes to develop, so that the flat panels of other plans show
// it: marking lines, slide crosses, assembly notches; and the seam list's marking passes.
#include "curves/crossings2d.h"
#include "foundation/intersections.h"
#include "foundation/vect_math.h"
#include "platform/text_utils.h"
#include "seams/a_developper.h"
#include "seams/couture.h"
#include "seams/liste_coutures.h"
#include "seams/seam_marking.h"
#include "seams/seam_zone.h"
#include "surface/contour_zone.h"
#include "surface/sail_context.h"
#include "surface/surface_tarv.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace tv {

namespace {

// Handed to Ajouter_Maille_interne as the extension of ordinary marking lines; lines drawn from
// the fibre plan and cosmetic seams hand over 0 instead.
constexpr float kProlongationMarque = -10.0f;
// Attribute given to each node laid into the mesh list: points of a line carry 0, while isolated
// marks (slide, eyelet, telltale, recovery patch) each carry their own value.
constexpr int32_t kAttributLigne = 0;
constexpr int32_t kAttributSlide = 1;
constexpr int32_t kAttributOeillet = 2;
constexpr int32_t kAttributPenon = 3;
constexpr int32_t kAttributRecoveryPatch = 4;
// Point type of an ordinary marking line. Type 8 replaces it when a LigneMarquage sets type8, or
// when a cut-away has tracing mode 2.
constexpr int32_t kTipePtMarque = 3;
constexpr int32_t kTipePtDecoupe = 8;
constexpr float kDemiTailleCroix = 0.005f;
// Eyelets keep at least a millimetre from the reef's ends; doubled marks lie at least 5 mm apart.
constexpr float kDistanceMinOeillet = 0.001f;
constexpr float kEcartMinOeillets = 0.005f;
// How far the patch seam's line stops short of each end.
constexpr float kRetraitCouturePatch = 0.002f;
// The longest stretch marked at each end when only the ends are marked.
constexpr float kLongueurExtremiteSangle = 0.02f;
constexpr float kLongueurExtremitePassage = 0.02f;
constexpr float kLongueurExtremiteLigne = 0.04f;
constexpr float kLongueurExtremiteBande = 0.03f;
// Pocket marks: the cross is tried every hundredth of the batten from its end, at most 52 times.
constexpr int32_t kNbEssaisCroixLatte = 52;
constexpr float kPasCroixLatte = 0.01f;
constexpr float kSeuilTangenteCroix = 0.001f;
constexpr float kDecalageMinLatte = 0.001f;
constexpr float kLongueurMinSegmentLatte = 1e-6f;
// The outline searched around a batten's end reaches a fiftieth of the outline's span.
constexpr float kRapportRayonRecherche = 50.0f;
// Windows: corners sharper than 20 degrees, polygons closed within 1e-8, corner marks above a
// millimetre, rectangles of ten steps a side.
constexpr float kAngleCoinFenetre = 0.34906584f;
constexpr float kFermetureFenetre = 1e-8f;
constexpr float kTailleMinCoinFenetre = 0.001f;
constexpr int32_t kPasRectangleFenetre = 10;
// Starting bounds of a bounding box, inverted (minimum at +1e8, maximum at -1e8) so that the first
// corner compared replaces both.
constexpr float kCadreInitial = 1e8f;
// A cut-away's intermediate point is its curve's point 10, the own point of pole 1.
constexpr int32_t kIdPointPropreCutAway = 10;

// Plan numbers, compared with the source and destination plans of the marking options; the panel
// plan's number also fetches its root zone when battens are trimmed.
constexpr int32_t kPlanPanneaux = 0;
constexpr int32_t kPlanLattes = 1;
constexpr int32_t kPlanPatches = 2;
constexpr int32_t kPlanFibres = 3;
constexpr int32_t kPlanHabillage = 7;
constexpr int32_t kPlanPorteurPatches = 8;

// The unsigned angle between two vectors; 0 when either is null.
float angle_entre(t_vect3 p_a, t_vect3 p_b) {
    const float na = vect3_length(p_a);
    const float nb = vect3_length(p_b);
    if (na <= 0.0f || nb <= 0.0f)
        return 0.0f;
    // Rounding can push the quotient just past 1 for parallel vectors, and acos would then return
    // NaN; the clamp keeps it in its domain.
    const float c = std::clamp(vect3_dot(p_a, p_b) / (na * nb), -1.0f, 1.0f);
    return std::acos(c);
}

} // namespace

// One marking line along p_P (forward from its first point, or backward from its last), cut at
// p_Lmax of developed length when that is not negative.
struct t_couture::LigneMarquage {
    // Normals read by the index of the line's point. Null, or a list that is too short, falls back
    // on the seam's own normal at that index. The pointer is borrowed, so the polygon must outlive
    // the call to AjouterLigneMarquage.
    const t_polygone_3d* normales = nullptr;
    bool avant = true;
    std::string filtre;
    // Makes the line's points type 8 instead of type 3.
    bool type8 = false;
    float largeur = 0.0f;
    // When false, the gaps to the two neighbouring polygons are stored as 0 even if those polygons
    // are given.
    bool ecarts = false;
    // Any negative value means the whole line; 0 keeps just the starting point.
    float Lmax = -1.0f;
    float prolongation = kProlongationMarque;
    // Neighbouring lines before and after this one. Gaps pair their points with this line's points
    // by index, so they have to be sampled alike.
    const t_polygone_3d* polygone_av = nullptr;
    const t_polygone_3d* polygone_ap = nullptr;
};

// Lays one node in the list and one entry in the row for each point kept, in walking order, then
// hands the row over as one mesh. An empty polyline adds nothing at all. Nearly every mark in the
// seam classes ends up here; only isolated nodes, crosses and cut-aways go to the list directly.
void t_couture::AjouterLigneMarquage(t_liste_3dAdevelopper& p_liste, const t_polygone_3d& p_P,
                                     const LigneMarquage& p_ligne, const std::string& p_layer) {
    const int32_t n = p_P.GetCount();
    if (n == 0)
        return;
    // The line's direction at a point: its next segment, the previous one at its last point.
    const auto direction = [&p_P, n](int32_t i) {
        // The last point borrows the previous segment, so this needs at least two points; the n <
        // 2 test in ecart keeps a single-point line from reading index -1.
        return i + 1 < n ? vect3_sub(p_P.Items(i), p_P.Items(i + 1))
                         : vect3_sub(p_P.Items(i - 1), p_P.Items(i));
    };
    const auto ecart = [&](const t_polygone_3d* p_voisin, int32_t i) {
        // A neighbour with fewer points than this line gives a gap of 0 for the points it lacks.
        if (!p_ligne.ecarts || p_voisin == nullptr || i >= p_voisin->GetCount() || n < 2)
            return 0.0f;
        const t_vect3 PQ = vect3_sub(p_voisin->Items(i), p_P.Items(i));
        // Length times the sine of the angle to the line gives the perpendicular gap, not the
        // slanted distance between paired points. A neighbour 0.05 away at 30 degrees gives 0.025.
        return vect3_length(PQ) * std::sin(std::fabs(angle_entre(direction(i), PQ)));
    };

    auto rangee = std::make_unique<t_liste_Infopoint>();
    float longueur = 0.0f;
    for (int32_t k = 0; k < n; ++k) {
        // i stays the index in p_P even when walking backwards, so normals and neighbours are
        // still looked up at the right point.
        const int32_t i = p_ligne.avant ? k : n - 1 - k;
        t_vect3 point = p_P.Items(i);
        if (k > 0) {
            // The previous step already reached the cut, so nothing further belongs to the line.
            if (p_ligne.Lmax >= 0.0f && longueur >= p_ligne.Lmax)
                break;
            const t_vect3 precedent = p_P.Items(p_ligne.avant ? i - 1 : i + 1);
            const float pas = vect3_distance(precedent, point);
            // The step that would pass Lmax is shortened by interpolation. With points every 0.03
            // and Lmax 0.04, the third point would lie at 0.06; the ratio (0.04 - 0.03) / 0.03
            // brings it back to 0.04. The pas > 0 test avoids dividing by zero on repeated points.
            if (p_ligne.Lmax >= 0.0f && longueur + pas > p_ligne.Lmax && pas > 0.0f)
                point =
                    vect3_add_scaled(precedent, vect3_sub(precedent, point), (p_ligne.Lmax - longueur) / pas);
            // The full step is added even when the point was shortened, which takes longueur past
            // Lmax and makes the next turn stop.
            longueur += pas;
        }
        const t_vect3 normale = p_ligne.normales != nullptr && i < p_ligne.normales->GetCount()
                                    ? p_ligne.normales->Items(i)
                                    : GetNormalePt(i);
        // Node and row entry must be added together: the row holds no coordinates, only a rank, a
        // type and the gaps.
        p_liste.Ajouter_Noeud_interne(point, normale, kAttributLigne);
        rangee->Ajouter_element_Infopoint(rangee->GetCount(), p_ligne.type8 ? kTipePtDecoupe : kTipePtMarque,
                                          1, ecart(p_ligne.polygone_av, i), ecart(p_ligne.polygone_ap, i), 0);
    }
    // The list takes ownership of the row here; rangee is empty afterwards.
    p_liste.Ajouter_Maille_interne(std::move(rangee), p_ligne.prolongation, p_layer, p_ligne.largeur,
                                   f_couleurMaillage, -1, p_ligne.filtre);
}

// Decides in three stages whether and how this seam marks the mesh: the seam's own export
// destination, then the pair of source and destination plans, then the seam type. Types without a
// case of their own end in the general line at the bottom.
void t_couture::Ajouter_points_marquage_couture(t_liste_3dAdevelopper& p_liste_maillage,
                                                int32_t p_idCoutureDansZone,
                                                const SeamMarkingOptions& p_options,
                                                const std::string& p_layerIdent,
                                                const t_polygone_3d* p_polygone_av,
                                                const t_polygone_3d* p_polygone_ap, t_coulRGB /*p_couleur*/) {
    const int32_t source = p_options.p_typePlanSource;
    const int32_t dest = p_options.p_typePlanDest;
    // Stays true for destination values outside 0 to 3, so those seams mark whatever the
    // destination plan.
    bool marquer = true;
    switch (f_destinationExportTraceDecoupeCouture) {
    case 0:
        // Destination 0 leaves the choice to the general export setting instead of a particular
        // plan.
        marquer = p_options.p_exportSettingsPoseMarquage;
        break;
    case 1:
        marquer = dest == kPlanPanneaux;
        break;
    case 2:
        marquer = dest == kPlanPatches;
        break;
    case 3:
        marquer = dest == kPlanPanneaux || dest == kPlanPatches;
        break;
    default:
        break;
    }
    if (!marquer)
        return;
    // A layer named by the caller wins over the default of the seam type.
    const auto couche = [&p_layerIdent](const char* p_defaut) {
        return p_layerIdent.empty() ? std::string(p_defaut) : p_layerIdent;
    };

    // Tested before the seam type, so that any seam drawn from patch plan to patch plan, a window
    // included, follows the patch rules.
    if (source == kPlanPatches && dest == kPlanPatches) {
        MarquerCouturePatch(p_liste_maillage, p_idCoutureDansZone, p_options);
        return;
    }
    // The dressing plan has its own choice by seam type, and the switch below is not reached for
    // it.
    if (source == kPlanHabillage) {
        MarquerHabillage(p_liste_maillage, p_options, p_layerIdent);
        return;
    }
    // Other source plans lay no marks; seams of the panel plan, for example, stop here.
    if (source != kPlanLattes && source != kPlanPatches && source != kPlanFibres &&
        source != kPlanPorteurPatches)
        return;

    switch (f_TypeCouture) {
    case t_TypeCouture::H_Sangle: {
        // Webbing gets one short line, starting at the seam's last point and running back for at
        // most 0.02, with its gaps to both neighbours.
        LigneMarquage ligne;
        ligne.avant = false;
        ligne.ecarts = true;
        ligne.Lmax = kLongueurExtremiteSangle;
        ligne.polygone_av = p_polygone_av;
        ligne.polygone_ap = p_polygone_ap;
        AjouterLigneMarquage(p_liste_maillage, Getpolygone3d(), ligne, "Webbing");
        return;
    }
    case t_TypeCouture::H_Slide:
        MarquerSlide(p_liste_maillage, couche("Slide"));
        return;
    case t_TypeCouture::H_FullBatten:
    case t_TypeCouture::H_Batten: {
        // Battens are marked only when the batten stripe is asked for; neither the line, the
        // pocket marks nor the detail mark is laid otherwise.
        if (!p_options.p_IntegrateBattenStripe)
            return;
        const float r = f_rayonLatte;
        // Without a layer from the caller, battens of the batten plan go to "Batten" and those
        // seen from other plans keep an empty layer name.
        const std::string layer = !p_layerIdent.empty()   ? p_layerIdent
                                  : source == kPlanLattes ? "Batten"
                                                          : "";
        // Chooses the edge or edges to draw. The line is shifted by the batten's f_rayonLatte and
        // the pocket mark is twice that long: with 0.02, an edge line lies 0.02 off the axis and
        // its mark is 0.04 long, enough to reach the opposite edge.
        switch (p_options.p_CoteBattenStripe) {
        case 1:
            MarquerLatte(p_liste_maillage, p_options, layer, 1, 2.0f * r, r);
            break;
        case 2:
            MarquerLatte(p_liste_maillage, p_options, layer, 2, 2.0f * r, -r);
            break;
        case 3:
            MarquerLatte(p_liste_maillage, p_options, layer, 1, 2.0f * r, r);
            // The second edge passes mode -1, which suppresses its pocket marks; the first edge's
            // marks already span the full width.
            MarquerLatte(p_liste_maillage, p_options, layer, -1, 0.0f, -r);
            break;
        default:
            // Any other value draws the axis itself, with pocket marks centred on it.
            MarquerLatte(p_liste_maillage, p_options, layer, 0, 2.0f * r, 0.0f);
            break;
        }
        return;
    }
    default:
        break;
    }

    LigneMarquage ligne;
    // Only lines coming from the fibre plan drop the extension; a yarn seam from another plan
    // keeps it.
    ligne.prolongation = source == kPlanFibres ? 0.0f : kProlongationMarque;
    ligne.polygone_av = p_polygone_av;
    ligne.polygone_ap = p_polygone_ap;
    // A seam counts as a fibre pass either by its source plan or because its mesh spindle
    // reference contains "yarn", in upper or lower case.
    const bool passage =
        source == kPlanFibres || ascii_lower(f_ref_fuseau_maillage).find("yarn") != std::string::npos;
    const std::string layer = couche(source == kPlanFibres ? "yarn_manual" : "Stripe");
    if (passage && p_options.p_PlotOnlyFiberPassesStartAndEnd) {
        // Two separate meshes are laid, one from each end. If the seam is shorter than twice 0.02
        // they overlap.
        ligne.ecarts = true;
        ligne.Lmax = kLongueurExtremitePassage;
        AjouterLigneMarquage(p_liste_maillage, Getpolygone3d(), ligne, layer);
        ligne.avant = false;
        AjouterLigneMarquage(p_liste_maillage, Getpolygone3d(), ligne, layer);
    } else if (p_options.p_plotOnlyExtremities) {
        t_polygone_3d P;
        t_polygone_3d N;
        // This branch draws a filled polyline with its own normals, not the seam's stored polygon,
        // so the index-based gaps to the neighbours are left at 0.
        FillPolyLatteOrElemLongueurReelle(P, &N, 0.0f, 0.0f);
        ligne.normales = &N;
        // Each end gets at most 0.04, so a line of 0.06 is fully covered, with the two stretches
        // sharing 0.02 in the middle.
        ligne.Lmax = kLongueurExtremiteLigne;
        AjouterLigneMarquage(p_liste_maillage, P, ligne, layer);
        ligne.avant = false;
        AjouterLigneMarquage(p_liste_maillage, P, ligne, layer);
    } else {
        ligne.ecarts = true;
        AjouterLigneMarquage(p_liste_maillage, Getpolygone3d(), ligne, layer);
    }
}

// Marks a patch seam on the patch plan, either as the outline of one patch or, with patch details
// on, as a detail seen on several. The filter string built here is "2:", the zone's identifier,
// then a patch number or "*".
void t_couture::MarquerCouturePatch(t_liste_3dAdevelopper& p_liste, int32_t p_idCoutureDansZone,
                                    const SeamMarkingOptions& p_options) {
    // Without a parent zone the identifier is empty; outline marking then stops below because the
    // delimitation falls back to 0.
    const std::string zone = f_parent != nullptr ? f_parent->GetidentificateurZone() : std::string();
    LigneMarquage ligne;
    std::string layer;
    if (!p_options.p_PatchDetails) {
        const int32_t delimitation = f_parent != nullptr ? f_parent->GetTypeDelimitationPanneau() : 0;
        if (delimitation == 1) {
            // A patch lies between the two seams of each pair; its second seam marks it.
            if (p_idCoutureDansZone % 2 == 0)
                return;
            // Both seams of a pair share one patch number: seam 1 gives (1 - 1) / 2 = 0 and seam 3
            // gives 1. The index must therefore be the seam's rank in its zone.
            ligne.filtre = "2:" + zone + ":" + std::to_string((p_idCoutureDansZone - 1) / 2);
        } else if (delimitation == 2) {
            // With this delimitation the zone's seams all refer to patch 0.
            ligne.filtre = "2:" + zone + ":0";
        } else {
            // Other delimitations give no patch outline to mark.
            return;
        }
        layer = "SeamAllowance";
    } else {
        // A negative export mode means that this detail is not to be drawn.
        if (f_modeExportTraceDecoupeCouture < 0)
            return;
        ligne.filtre = "2:" + zone + ":*";
        // Windows are a set of shapes projected on the surface, not a line along the seam, so they
        // leave before the common drawing below.
        if (f_TypeCouture == t_TypeCouture::H_Fenetre) {
            MarquerFenetre(p_liste, p_options, f_modeExportTraceDecoupeCouture == 1, ligne.filtre);
            return;
        }
        ligne.type8 = f_modeExportTraceDecoupeCouture == 1;
        // The overlap width goes with type 8 lines only; ordinary marks are handed a width of 0.
        ligne.largeur = ligne.type8 ? f_recouvrement : 0.0f;
        layer = "Stripe";
    }
    t_polygone_3d P;
    t_polygone_3d N;
    FillPolyLatteOrElemLongueurReelle(P, &N, kRetraitCouturePatch, kRetraitCouturePatch);
    ligne.normales = &N;
    AjouterLigneMarquage(p_liste, P, ligne, layer);
}

// Places the slide at the developed distance f_LongueurLatte along the full-length line and picks
// a mark according to how close that is to the first point.
void t_couture::MarquerSlide(t_liste_3dAdevelopper& p_liste, const std::string& p_layer) {
    t_polygone_3d P;
    t_polygone_3d N;
    FillPolyLatteOrElemLongueurReelle(P, &N, 0.0f, 0.0f);
    const t_polygone_3d& ligne = Getpolygone3d();
    if (P.GetCount() == 0 || ligne.GetCount() < 2)
        return;
    // The slide's place may lie beyond either end.
    int32_t indice = 0;
    // indice comes back with the point and later selects the normal; since the place may lie past
    // an end, it is clamped before use.
    const t_vect3 X = P.PointaDev(f_LongueurLatte, indice, false, false);
    t_vect3 axe = ligne.TrouveTgteAtIndice(0, 0.0001f);
    // The tangent is turned to run from the first point towards the last, because the
    // one-millimetre shift below must go into the line and not off its end.
    if (vect3_dot(axe, vect3_sub(ligne.premier(), ligne.dernier())) < 0.0f)
        axe = vect3_scale(axe, -1.0f);
    vect3_normalize(axe);
    t_vect3 perp = vect3_cross(axe, {0, 0, 1});
    vect3_normalize(perp);
    const t_vect3 normale =
        N.GetCount() > 0 ? N.Items(std::clamp(indice, 0, N.GetCount() - 1)) : GetNormalePt(0);
    // A full cross needs at least its half size of 0.005 between it and the line's start. From
    // 0.001 to 0.005 a half cross is laid on the spot; from 0 to 0.001 it is pushed 0.001 further
    // along, so 0.0004 lands at about 0.0014. A negative distance, before the start, leaves a bare
    // node.
    if (f_LongueurLatte >= 0.005f)
        p_liste.Ajouter_Croix(X, normale, kDemiTailleCroix, axe, perp, p_layer, kAttributSlide);
    else if (f_LongueurLatte >= 0.001f)
        p_liste.Ajouter_DemiCroix(X, normale, kDemiTailleCroix, axe, perp, p_layer, kAttributSlide);
    else if (f_LongueurLatte >= 0.0f)
        p_liste.Ajouter_DemiCroix(vect3_add_scaled(X, axe, 0.001f), normale, kDemiTailleCroix, axe, perp,
                                  p_layer, kAttributSlide);
    else
        p_liste.Ajouter_Noeud_interne(X, normale, kAttributSlide);
}

// ---------------------------------------------------------------------------------------------
// Reef eyelets
// ---------------------------------------------------------------------------------------------

t_vect3 t_couture::NormaleApprox(t_vect3 p_point) const {
    // Takes the best normal at hand: the reference surface near the point, else the normal of the
    // parent contour's reference plane, else the z axis.
    if (t_surface_tarv* surface = GetSurfaceReference())
        return surface->CalculNormaleLocaleApprox(p_point);
    t_contour_zone* contour = Get_ContourParent();
    return contour != nullptr ? contour->GetPlanRef_Normale() : t_vect3{0, 0, 1};
}

// Moves p_X sideways by p_d, measured in the reference plane at right angles to the direction from
// p_A to p_B, then lifts the result back onto the surface. It returns false and leaves the outputs
// untouched when there is no contour or zone, or when the moved point falls off the surface.
bool t_couture::DecalerSurPlanRef(t_vect3 p_X, t_vect3 p_A, t_vect3 p_B, float p_d, t_vect3& pv_point,
                                  t_vect3* pv_normale) {
    t_contour_zone* contour = Get_ContourParent();
    if (contour == nullptr || f_parent == nullptr)
        return false;
    t_vect2 u =
        vect2_sub(contour->Projeter_Point3d_Sur_PlanRef(p_A), contour->Projeter_Point3d_Sur_PlanRef(p_B));
    vect2_normalize(u);
    // {-u[1], u[0]} is u turned a quarter turn to the left. With p_A at (0, 0), p_B at (1, 0) and
    // p_d = 0.01 the point rises by 0.01 in y; swapping p_A and p_B would reverse the side.
    const t_vect2 point =
        vect2_add_scaled(contour->Projeter_Point3d_Sur_PlanRef(p_X), t_vect2{-u[1], u[0]}, p_d);
    bool dehors = true;
    bool surMoule = false;
    ptr_triangleSurface triangle = nullptr;
    const t_vect3 S = f_parent->Point_PlanRef_To_Surface(point, dehors, triangle, surMoule, true, false,
                                                         f_ContourNonFlatZone);
    // The point returned for a place outside the surface must not be used, so the caller gets no
    // position at all.
    if (dehors)
        return false;
    pv_point = S;
    // The normal of the triangle that was hit is preferred; the approximate one serves when no
    // triangle is reported.
    if (pv_normale != nullptr)
        *pv_normale = triangle != nullptr ? triangle->normal : NormaleApprox(S);
    return true;
}

// Fills p_liste with the eyelet positions on the surface. A non-empty property list decides each
// eyelet by itself; otherwise they are spread by count, with separate offsets for the two ends.
// Positions that fall off the surface are silently left out, so the list can be shorter than the
// number of eyelets.
void t_couture::FillReefEyeletPosListPourMarquage(t_liste_vect3& p_liste, float p_ecartDoubleMarquage,
                                                  bool p_DoubleMarksForReefEyelets) {
    const t_polygone_3d& P = Getpolygone3d();
    const int32_t n = P.GetCount();
    if (n < 2)
        return;
    const float L = P.longueur_dev();
    // A reef without length has no place to put its eyelets on.
    if (!(L > 0.0f))
        return;
    const float e = p_ecartDoubleMarquage;
    const auto ajouter = [&](t_vect3 p_X, t_vect3 p_A, t_vect3 p_B, float p_d) {
        t_vect3 R{};
        if (DecalerSurPlanRef(p_X, p_A, p_B, p_d, R, nullptr))
            p_liste.ajouter(R);
    };
    // At a fraction of the length, offset across the segment holding it (the one before the last
    // point when it falls there).
    const auto ajouterARel = [&](float p_t, float p_d) {
        int32_t k = 0;
        const t_vect3 X = P.PointaRel(p_t, L, k, false);
        // k indexes a segment, so it has to stop at n - 2 for Items(k + 1) to exist.
        k = std::clamp(k, 0, n - 2);
        ajouter(X, P.Items(k), P.Items(k + 1), p_d);
    };
    // An end eyelet p_lat along the end segment from p_E towards p_F, doubled apart by e.
    const auto ajouterExtremite = [&](t_vect3 p_E, t_vect3 p_F, float p_lat, t_vect3 p_A, t_vect3 p_B,
                                      float p_d) {
        t_vect3 u = vect3_sub(p_E, p_F);
        vect3_normalize(u);
        // Positions are floored at 0.001 from the end, so a zero or negative lateral offset still
        // lands inside the line.
        if (!p_DoubleMarksForReefEyelets) {
            ajouter(vect3_add_scaled(p_E, u, std::max(p_lat, kDistanceMinOeillet)), p_A, p_B, p_d);
            return;
        }
        // The pair straddles p_lat. With e = 0.01 and p_lat = 0.02 the marks lie at 0.025 and
        // 0.015; with p_lat = 0.003 they lie at 0.008 and, the second being floored, at 0.001.
        ajouter(vect3_add_scaled(p_E, u, std::max(e / 2.0f + p_lat, kDistanceMinOeillet)), p_A, p_B, p_d);
        ajouter(vect3_add_scaled(p_E, u, std::max(p_lat - e / 2.0f, kDistanceMinOeillet)), p_A, p_B, p_d);
    };
    const auto ajouterPosition = [&](float p_t, float p_d) {
        if (!p_DoubleMarksForReefEyelets) {
            ajouterARel(p_t, p_d);
            return;
        }
        // e is a length and p_t a fraction, hence the division by L. On a reef of 2 with e = 0.01,
        // the middle eyelet at 0.5 gives 0.5025 and 0.4975, which are 0.01 apart.
        ajouterARel(p_t + e / L / 2.0f, p_d);
        ajouterARel(p_t - e / L / 2.0f, p_d);
    };

    if (!f_listeReefEyeletProp || f_listeReefEyeletProp->GetCount() == 0) {
        // Spreading by count: the first eyelet goes to the start, the second to the end, the rest
        // evenly between. Zero or a negative count adds none.
        const int32_t nb = f_NbOeilletsRis;
        if (nb > 0)
            ajouterExtremite(P.Items(0), P.Items(1), f_OffsetOeilletExtremitesRisLat, P.Items(0), P.Items(1),
                             f_OffsetOeilletExtremitesRisVert);
        // The lateral offset runs from the last point inwards, but the direction pair is still
        // given in line order; reversing it would put this eyelet on the other side of the reef.
        if (nb > 1)
            ajouterExtremite(P.Items(n - 1), P.Items(n - 2), f_OffsetOeilletExtremitesRis2Lat, P.Items(n - 2),
                             P.Items(n - 1), f_OffsetOeilletExtremitesRis2Vert);
        // With five eyelets k runs from 1 to 3 and gives 0.25, 0.5 and 0.75; with two or fewer the
        // loop does not run, so nb - 1 is never a zero divisor.
        for (int32_t k = 1; k <= nb - 2; ++k)
            ajouterPosition(static_cast<float>(k) / static_cast<float>(nb - 1), f_OffsetOeilletRisVert);
        return;
    }
    const float pMin = kDistanceMinOeillet / L;
    for (int32_t i = 0; i < f_listeReefEyeletProp->GetCount(); ++i) {
        const t_reefEyeletProp* found = f_listeReefEyeletProp->get_element(i);
        if (!found)
            continue;
        const t_reefEyeletProp& prop = *found;
        // Absolute positions become fractions of the length, and those counted from the end are
        // mirrored. On a length of 4, a position of 1 gives 0.25 from the start and 0.75 from the
        // end.
        float t = prop.f_positionValueIsRelative ? prop.f_position : prop.f_position / L;
        if (!prop.f_positionRefIsStart)
            t = 1.0f - t;
        // std::clamp needs its lower bound not above the upper one. On a reef shorter than 0.002,
        // 1 - pMin falls below pMin, so the inner max makes both bounds equal. At L = 0.0015 both
        // become about 0.667.
        t = std::clamp(t, pMin, std::max(pMin, 1.0f - pMin));
        // A relative offset is a fraction of the reef's length, so it grows with the reef.
        ajouterPosition(t, prop.f_offsetValueIsRelative ? prop.f_offset * L : prop.f_offset);
    }
}

void t_couture::MarquerRis(t_liste_3dAdevelopper& p_liste, const SeamMarkingOptions& p_options,
                           const std::string& p_layer) {
    const t_polygone_3d& P = Getpolygone3d();
    const int32_t n = P.GetCount();
    if (n < 2)
        return;
    // The stripe is optional, but the eyelets below are marked whether it is drawn or not.
    if (p_options.p_IntegrateReefStripe) {
        t_polygone_3d points;
        t_polygone_3d normales;
        // The stripe follows the eyelets' vertical offset only for stripe position 0 and when no
        // property list exists; with a list, each eyelet has its own offset and no single one
        // suits the stripe.
        const bool decaler = p_options.p_ReefStripePosition == 0 &&
                             (!f_listeReefEyeletProp || f_listeReefEyeletProp->GetCount() == 0);
        for (int32_t i = 0; i < n; ++i) {
            if (!decaler) {
                points.ajouter(P.Items(i));
                normales.ajouter(GetNormalePt(i));
                continue;
            }
            // The last point has no following segment, so it takes the direction of the one
            // before.
            const int32_t k = std::min(i, n - 2);
            t_vect3 R{};
            t_vect3 N{};
            // Points that leave the surface are dropped with their normals, which keeps the two
            // lists in step by index. If none remains, AjouterLigneMarquage adds nothing.
            if (DecalerSurPlanRef(P.Items(i), P.Items(k), P.Items(k + 1), f_OffsetOeilletRisVert, R, &N)) {
                points.ajouter(R);
                normales.ajouter(N);
            }
        }
        LigneMarquage ligne;
        ligne.normales = &normales;
        AjouterLigneMarquage(p_liste, points, ligne, p_layer);
    }
    t_liste_vect3 oeillets;
    // The spacing of doubled marks is two cross sizes but at least 0.005: a cross size of 0.004
    // gives 0.008, one of 0.002 gives 0.005.
    FillReefEyeletPosListPourMarquage(oeillets, std::max(2.0f * p_options.p_CrossSize, kEcartMinOeillets),
                                      p_options.p_DoubleMarksForReefEyelets);
    for (const t_vect3& X : oeillets.Elements())
        p_liste.Ajouter_Noeud_interne(X, NormaleApprox(X), kAttributOeillet);
}

// ---------------------------------------------------------------------------------------------
// Battens
// ---------------------------------------------------------------------------------------------

bool t_couture::SegmentTraversExtremite(const t_polygone_3d& p_P, const t_polygone_3d& p_N, bool p_debut,
                                        int32_t p_mode, float p_longueur, t_polygone_3d& pv_segment,
                                        t_polygone_3d& pv_normales) {
    // Builds the short segment that crosses the batten near one end. It slides the place inwards
    // until both ends of the segment fall inside the root zone's outline; false is returned only
    // for a line of fewer than two points.
    const int32_t n = p_P.GetCount();
    if (n < 2)
        return false;
    ISeamZone* racine = f_parent != nullptr ? f_parent->GetZoneRacinePlan() : nullptr;
    t_contour_zone* contourRacine = racine != nullptr ? racine->Getcontour() : nullptr;
    t_contour_zone* contour = Get_ContourParent();
    const float L = p_P.longueur_dev();
    // From the start the fractions tried run 0, 0.01, up to 0.51; from the end they run 1, 0.99,
    // down to 0.49. The search thus goes just past the middle from either side.
    for (int32_t essai = 0; essai < kNbEssaisCroixLatte; ++essai) {
        const float p = p_debut ? kPasCroixLatte * static_cast<float>(essai)
                                : 1.0f - kPasCroixLatte * static_cast<float>(essai);
        const t_vect3 X = p_P.PointaRel(p, L, false);
        // Tangent and normal exist per point, so the point of the line nearest to X supplies both.
        int32_t i = 0;
        for (int32_t j = 1; j < n; ++j)
            if (vect3_distance_sq(p_P.Items(j), X) < vect3_distance_sq(p_P.Items(i), X))
                i = j;
        const t_vect3 normale = i < p_N.GetCount() ? p_N.Items(i) : GetNormalePt(i);
        // The cross product of tangent and normal lies in the surface and points across the
        // batten.
        t_vect3 S = vect3_cross(p_P.TrouveTgteAtIndice(i, kSeuilTangenteCroix), normale);
        vect3_normalize(S);
        t_vect3 A = X;
        t_vect3 B = X;
        // Mode 0 centres the segment on the line; the other modes start it on the line and extend
        // it fully to one side, mode 1 against S and the rest along S. A length of 0.04 gives 0.02
        // on each side in mode 0.
        if (p_mode == 0) {
            A = vect3_add_scaled(X, S, p_longueur / 2.0f);
            B = vect3_add_scaled(X, S, -p_longueur / 2.0f);
        } else if (p_mode == 1) {
            B = vect3_add_scaled(X, S, -p_longueur);
        } else {
            B = vect3_add_scaled(X, S, p_longueur);
        }
        *pv_segment.Edit() = {A, B};
        *pv_normales.Edit() = {normale, normale};
        // Without both contours there is nothing to test against, so the first position, right at
        // the end, is accepted.
        if (contourRacine == nullptr || contour == nullptr)
            return true;
        const t_polygone_2d& projete = contourRacine->Getpolygone_projete();
        // Both outlines are compared in the reference plane. Only the two ends are tested, not the
        // stretch between them.
        if (projete.est_interieur(contour->Projeter_Point3d_Sur_PlanRef(A)) &&
            projete.est_interieur(contour->Projeter_Point3d_Sur_PlanRef(B)))
            return true;
    }
    // None fits inside: the last one tried.
    return true;
}

// Trims both ends of the batten line to the outline of the panel plan. Each end is handled alone:
// it looks for a crossing with the nearby piece of outline, drops the points beyond it and moves
// the end point onto it. If no outline is available the line stays as it is.
void t_couture::CouperLatteAuContour(t_polygone_3d& pv_P, t_polygone_3d& pv_N) {
    ISailContext* voile = GetVoileZone();
    ISeamZone* racinePanneaux = voile != nullptr ? voile->GetPlanRootZone(kPlanPanneaux) : nullptr;
    t_contour_zone* contourPanneaux = racinePanneaux != nullptr ? racinePanneaux->Getcontour() : nullptr;
    t_contour_zone* contour = Get_ContourParent();
    if (contourPanneaux == nullptr || contourPanneaux->Getpolygone() == nullptr || contour == nullptr)
        return;
    const t_polygone_3d& O = *contourPanneaux->Getpolygone();
    // The closing point repeats the first one.
    const int32_t m = O.GetCount() > 1 && vect3_distance_sq(O.premier(), O.dernier()) == 0.0f
                          ? O.GetCount() - 1
                          : O.GetCount();
    if (m < 2)
        return;
    // The work is done on copies and written back at the end, so early returns leave the caller's
    // polygons unchanged.
    std::vector<t_vect3> P = pv_P.Elements();
    std::vector<t_vect3> N = pv_N.Elements();
    // The second pass works on the line already shortened by the first, so its indices refer to
    // what is left.
    for (const bool debut : {true, false}) {
        if (P.size() <= 2)
            break;
        const t_vect3 E = debut ? P.front() : P.back();
        // k becomes the outline point nearest to the batten's end and loin the farthest one.
        int32_t k = 0;
        int32_t loin = 0;
        for (int32_t i = 1; i < m; ++i) {
            if (vect3_distance_sq(O.Items(i), E) < vect3_distance_sq(O.Items(k), E))
                k = i;
            if (vect3_distance_sq(O.Items(i), E) > vect3_distance_sq(O.Items(loin), E))
                loin = i;
        }
        // Distance between those two outline points, divided by 50: if they lie 10 apart, the
        // search reaches 0.2 around the end. This keeps a crossing at the far side of the sail out
        // of the search.
        const float r = vect3_distance(O.Items(k), O.Items(loin)) / kRapportRayonRecherche;
        // The outline around E: backwards from k - 1, then forwards from k, each way up to the
        // first point at r or more.
        std::vector<int32_t> arriere;
        for (int32_t pas = 1; pas < m; ++pas) {
            // In C++ the remainder of a negative number is negative, so m is added before the
            // second modulo. With k = 0, pas = 1 and m = 8 this gives 7, the last outline point.
            const int32_t i = ((k - pas) % m + m) % m;
            arriere.push_back(i);
            // The point that reaches the radius is itself kept, so the piece covers the whole
            // search distance.
            if (vect3_distance(O.Items(i), E) >= r)
                break;
        }
        t_polygone_2d morceau;
        // The backward points were collected moving away from E; reading them in reverse gives the
        // piece in the outline's own order, ready to continue with k.
        for (auto it = arriere.rbegin(); it != arriere.rend(); ++it)
            morceau.Ajouter(contour->Projeter_Point3d_Sur_PlanRef(O.Items(*it)));
        for (int32_t pas = 0; pas < m; ++pas) {
            const int32_t i = (k + pas) % m;
            morceau.Ajouter(contour->Projeter_Point3d_Sur_PlanRef(O.Items(i)));
            if (vect3_distance(O.Items(i), E) >= r)
                break;
        }
        // Projected anew on each pass so that its indices match P, which the first pass may have
        // shortened.
        t_liste_vect2 latte;
        for (const t_vect3& X : P)
            latte.Ajouter(contour->Projeter_Point3d_Sur_PlanRef(X));
        t_res_idpoly croisement;
        FirstCrossingAlongPolyline(morceau, latte, croisement);
        // An end that does not cross the outline nearby is left untrimmed.
        if (!croisement.inter_Ok)
            continue;
        const t_vect2 c = croisement.point[0];
        const int32_t count = latte.GetCount();
        int32_t j = 0;
        float meilleure = -1.0f;
        // The crossing is used only as a point here, so the batten segment that holds it is found
        // again as the closest one, j.
        for (int32_t i = 0; i + 1 < count; ++i) {
            const float d =
                vect2_distance(c, vect2_closest_point_on_segment(c, latte.Items(i), latte.Items(i + 1)));
            if (meilleure < 0.0f || d < meilleure) {
                meilleure = d;
                j = i;
            }
        }
        // The point p_deplace put on the crossing, along the segment from p_0 to p_1 (projected s0, s1).
        const auto deplacer = [&](size_t p_0, size_t p_1, size_t p_deplace, t_vect2 p_s0, t_vect2 p_s1) {
            const float longueur = vect2_distance(p_s0, p_s1);
            if (longueur <= kLongueurMinSegmentLatte)
                return;
            // The fraction is measured in the projection and applied to the segment in space. For
            // a projected segment of 0.1 with the crossing at 0.04, the point goes to 0.4 of the
            // way from p_0 to p_1.
            const float rapport = vect2_abscissa_on_line(c, p_s0, p_s1) / longueur;
            P[p_deplace] = vect3_add_scaled(P[p_0], vect3_sub(P[p_0], P[p_1]), rapport);
        };
        if (debut) {
            // Trimming the start is refused when it would leave too little line: of 10 points, j
            // may be 5 at most, which keeps at least 5 points.
            if (j >= count - 4)
                continue;
            const auto retires = static_cast<std::ptrdiff_t>(j);
            P.erase(P.begin(), P.begin() + retires);
            // The normals lose the same leading entries as the points, otherwise every later
            // normal would be read for the wrong point.
            if (N.size() >= static_cast<size_t>(retires))
                N.erase(N.begin(), N.begin() + retires);
            // After the erase, old point j is index 0, whereas latte still has the old numbering;
            // hence the two different sets of indices.
            deplacer(0, 1, 0, latte.Items(j), latte.Items(j + 1));
        } else {
            // The same protection for the other end: the crossing must lie beyond segment 3.
            if (j <= 3)
                continue;
            // Keeps points 0 to j + 1; the last of them lies beyond the crossing and is then
            // pulled back onto it. With j = 6 eight points stay and point 7 moves.
            P.resize(static_cast<size_t>(j) + 2);
            if (N.size() > P.size())
                N.resize(P.size());
            const auto fin = static_cast<size_t>(j);
            deplacer(fin, fin + 1, fin + 1, latte.Items(j), latte.Items(j + 1));
        }
    }
    *pv_P.Edit() = P;
    *pv_N.Edit() = N;
}

// Draws one batten line: shifts it sideways, trims it to the panel outline, lays the line or its
// two ends, then the pocket marks, and last the detail mark. The order matters, since each later
// step reads the shifted and trimmed polygon. A negative p_mode leaves out the pocket marks.
void t_couture::MarquerLatte(t_liste_3dAdevelopper& p_liste, const SeamMarkingOptions& p_options,
                             const std::string& p_layer, int32_t p_mode, float p_largeurCroix,
                             float p_decalage) {
    t_polygone_3d P;
    t_polygone_3d N;
    FillPolyLatteOrElemLongueurReelle(P, &N, 0.0f, 0.0f);
    const int32_t n = P.GetCount();
    if (n == 0)
        return;
    t_vect3 cote{};
    // Shifts below a millimetre are treated as none, so the line then stays on the axis.
    const bool decale = std::fabs(p_decalage) >= kDecalageMinLatte;
    if (decale && n >= 2 && vect3_distance(P.premier(), P.dernier()) > kLongueurMinSegmentLatte) {
        t_polygone_3d deplace;
        for (int32_t i = 0; i < n; ++i) {
            // Direction taken from the previous point to the next one, which smooths it at bends;
            // at the two ends the clamped indices reduce it to the single end segment.
            const t_vect3 t = vect3_sub(P.Items(std::max(i - 1, 0)), P.Items(std::min(i + 1, n - 1)));
            t_vect3 normale = i < N.GetCount() ? N.Items(i) : GetNormalePt(i);
            vect3_normalize(normale);
            t_vect3 s = vect3_cross(t, normale);
            vect3_normalize(s);
            const t_vect3 mouvement = vect3_scale(s, p_decalage);
            // Opposite to the shift of the first point, so it leads from the drawn edge back to
            // the batten's axis; it goes along with the detail mark.
            if (i == 0)
                cote = vect3_scale(mouvement, -1.0f);
            deplace.ajouter(vect3_add(P.Items(i), mouvement));
        }
        *P.Edit() = deplace.Elements();
    }
    // Done after the shift because the edge line meets the outline at another place than the axis
    // does. N still matches P by index, since shifting changed no count.
    CouperLatteAuContour(P, N);

    LigneMarquage ligne;
    ligne.normales = &N;
    if (p_options.p_PlotOnlyExtremitiesOfBattens) {
        ligne.Lmax = kLongueurExtremiteLigne;
        AjouterLigneMarquage(p_liste, P, ligne, p_layer);
        ligne.avant = false;
        AjouterLigneMarquage(p_liste, P, ligne, p_layer);
    } else {
        AjouterLigneMarquage(p_liste, P, ligne, p_layer);
    }
    if (p_mode >= 0 && p_options.p_PlotBattenPocketMarks) {
        for (const bool debut : {true, false}) {
            t_polygone_3d segment;
            t_polygone_3d normales;
            // The crossing segment has its own two normals, not those of the batten line.
            if (SegmentTraversExtremite(P, N, debut, p_mode, p_largeurCroix, segment, normales)) {
                LigneMarquage poche;
                poche.normales = &normales;
                AjouterLigneMarquage(p_liste, segment, poche, p_layer);
            }
        }
    }
    // Read after trimming, so it belongs to the first point that remains.
    const t_vect3 normale = N.GetCount() > 0 ? N.Items(0) : GetNormalePt(0);
    p_liste.Ajouter_MailleMarquage(P, normale, p_options.p_IncludeDetailMark, "Mark_B", decale, cote,
                                   std::string());
}

// ---------------------------------------------------------------------------------------------
// Windows
// ---------------------------------------------------------------------------------------------

void t_couture::MarquerFenetre(t_liste_3dAdevelopper& p_liste, const SeamMarkingOptions& p_options,
                               bool p_type8, const std::string& p_filtre) {
    // Local frame of the window, in space and in the reference plane. If it cannot be found,
    // nothing is drawn.
    RepereLocal R;
    if (!GetPositionEtOrientationFenetre(R.pos3d, R.dir3d, R.norm3d, R.dirPerp3d, R.pos2d, R.dir2d,
                                         R.dirPerp2d, R.methode))
        return;
    LigneMarquage ligne;
    ligne.type8 = p_type8;
    ligne.filtre = p_filtre;
    // Shapes are given in the window's own plane; each call projects one of them and lays it as a
    // separate line with the same type and filter.
    const auto marquer = [&](const t_liste_vect2& p_forme) {
        MarquerFormeLocale(p_liste, R, p_forme, ligne, "Window");
    };

    const t_liste_polygone_2d& polygones = *f_listePolygoneFenetre;
    // Stored polygons replace the simple shapes below as soon as the first one has points; later
    // ones that are null or empty are skipped.
    if (polygones.GetCount() > 0 && polygones.get_element(0) != nullptr &&
        polygones.get_element(0)->GetCount() > 0) {
        for (int32_t i = 0; i < polygones.GetCount(); ++i) {
            const t_polygone_2d* forme = polygones.get_element(i);
            if (forme == nullptr || forme->GetCount() == 0)
                continue;
            if (!p_options.p_PlotOnlyCornersOfWindows) {
                marquer(*forme);
                continue;
            }
            const bool ferme =
                vect2_distance(forme->Items(0), forme->Items(forme->GetCount() - 1)) <= kFermetureFenetre;
            t_polygone_2d coins;
            forme->RechercherCoinsPoly(&coins, nullptr, kAngleCoinFenetre, ferme, false, nullptr);
            // For a closed shape the first corner is repeated at the end. Four corners become
            // five: k = 0 draws that corner's outgoing leg and k = 4 its incoming one, so it ends
            // up with both.
            if (ferme && coins.GetCount() > 0 &&
                vect2_distance(coins.Items(0), coins.Items(coins.GetCount() - 1)) > kFermetureFenetre)
                coins.Ajouter(coins.Items(0));
            t_vect2 mini{kCadreInitial, kCadreInitial};
            t_vect2 maxi{-kCadreInitial, -kCadreInitial};
            for (const t_vect2& c : coins.Elements()) {
                mini = {std::min(mini[0], c[0]), std::min(mini[1], c[1])};
                maxi = {std::max(maxi[0], c[0]), std::max(maxi[1], c[1])};
            }
            const float diagonale = coins.GetCount() > 0 ? vect2_distance(mini, maxi) : 0.0f;
            // A twentieth of the corners' diagonal, capped by the option. Corners spanning 0.6 by
            // 0.8 have a diagonal of 1, hence legs of 0.05, or 0.03 if the option says 0.03.
            const float s = std::min(p_options.p_CornersOfWindowsMaxSize, diagonale / 20.0f);
            const int32_t nc = coins.GetCount();
            // With fewer than two corners, as on a smooth shape, or with legs of a millimetre or
            // less, corner marks would say nothing, so the full outline is drawn.
            if (nc < 2 || s <= kTailleMinCoinFenetre) {
                marquer(*forme);
                continue;
            }
            for (int32_t k = 0; k < nc; ++k) {
                const t_vect2 C = coins.Items(k);
                t_polygone_2d marque;
                if (k > 0) {
                    const t_vect2 avant = coins.Items(k - 1);
                    t_vect2 u = vect2_sub(avant, C);
                    const float cote = vect2_normalize(u);
                    // u points from the previous corner to C, so the minus sign goes back along
                    // the incoming side. A quarter of the side is the limit on short sides: a side
                    // of 0.1 allows 0.025, which keeps the legs of its two corners apart.
                    marque.Ajouter(vect2_add_scaled(C, u, -std::min(cote / 4.0f, s)));
                }
                marque.Ajouter(C);
                if (k + 1 < nc) {
                    const t_vect2 apres = coins.Items(k + 1);
                    t_vect2 u = vect2_sub(C, apres);
                    const float cote = vect2_normalize(u);
                    marque.Ajouter(vect2_add_scaled(C, u, std::min(cote / 4.0f, s)));
                }
                marquer(marque);
            }
        }
        return;
    }

    const float w = f_LargeurFenetre;
    const float h = f_HauteurFenetre;
    // Without polygons, f_NbPenons acts as the shape selector for windows: 2 is an ellipse, 3 a
    // cross, 1 or less a rectangle. Higher values draw nothing.
    if (f_NbPenons == 2) {
        t_liste_vect2 ellipse;
        if (EllipseFenetre(w / 2.0f, h / 2.0f, ellipse))
            marquer(ellipse);
    } else if (f_NbPenons == 3) {
        // The cross is centred on the local origin and needs two lines, whereas the rectangle
        // below has its first corner at the origin.
        t_liste_vect2 horizontale;
        horizontale.Ajouter({-w / 2.0f, 0.0f});
        horizontale.Ajouter({w / 2.0f, 0.0f});
        marquer(horizontale);
        t_liste_vect2 verticale;
        verticale.Ajouter({0.0f, -h / 2.0f});
        verticale.Ajouter({0.0f, h / 2.0f});
        marquer(verticale);
    } else if (f_NbPenons <= 1) {
        if (p_options.p_PlotOnlyCornersOfWindows) {
            // The leg size depends on the height alone here: a window 0.6 high gives 0.03 unless
            // the option is smaller.
            const float s = std::min(p_options.p_CornersOfWindowsMaxSize, h / 20.0f);
            // Each corner with its two legs along the sides that meet there, turning inwards.
            const std::array<t_vect2, 4> coins{t_vect2{0, 0}, t_vect2{w, 0}, t_vect2{w, h}, t_vect2{0, h}};
            for (size_t k = 0; k < coins.size(); ++k) {
                const t_vect2 C = coins[k];
                // (k + 3) % 4 is the previous corner and (k + 1) % 4 the next, both wrapping
                // round: corner 0 has neighbours 3 and 1.
                t_vect2 a = vect2_sub(C, coins[(k + 3) % 4]);
                t_vect2 b = vect2_sub(C, coins[(k + 1) % 4]);
                vect2_normalize(a);
                vect2_normalize(b);
                t_liste_vect2 marque;
                marque.Ajouter(vect2_add_scaled(C, a, s));
                marque.Ajouter(vect2_add_scaled(C, a, s / 2.0f));
                marque.Ajouter(C);
                marque.Ajouter(vect2_add_scaled(C, b, s / 2.0f));
                marque.Ajouter(vect2_add_scaled(C, b, s));
                marquer(marque);
            }
        } else {
            t_liste_vect2 rectangle;
            rectangle.Ajouter({0.0f, 0.0f});
            // Adds ten points along one side, its start excluded since the previous side already
            // ended there. The points in between are projected one by one, so the sides can follow
            // a curved surface.
            const auto pas = [&](float p_x0, float p_y0, float p_dx, float p_dy) {
                for (int32_t i = 1; i <= kPasRectangleFenetre; ++i)
                    rectangle.Ajouter({p_x0 + p_dx * static_cast<float>(i) / kPasRectangleFenetre,
                                       p_y0 + p_dy * static_cast<float>(i) / kPasRectangleFenetre});
            };
            pas(0.0f, 0.0f, w, 0.0f);
            pas(w, 0.0f, 0.0f, h);
            pas(w, h, -w, 0.0f);
            pas(0.0f, h, 0.0f, -h);
            rectangle.Ajouter({0.0f, 0.0f});
            marquer(rectangle);
        }
    }
}

// Projects a shape from the local frame onto the surface and lays it as one line. p_ligne serves
// as a template for type, filter and the like; its normals are always replaced.
void t_couture::MarquerFormeLocale(t_liste_3dAdevelopper& p_liste, const RepereLocal& p_repere,
                                   const t_liste_vect2& p_forme, const LigneMarquage& p_ligne,
                                   const std::string& p_layer) {
    const RepereLocal& R = p_repere;
    t_liste_vect3 points;
    t_liste_vect3 normales;
    ProjectLocalPolygonOnSurface(f_parent, f_ContourNonFlatZone, p_forme, R.dirPerp2d, R.dir2d, R.pos2d,
                                 R.dirPerp3d, R.norm3d, R.dir3d, R.pos3d, 0, R.methode, &normales, points);
    t_polygone_3d P;
    t_polygone_3d N;
    for (int32_t i = 0; i < points.GetCount(); ++i) {
        P.ajouter(points.Items(i));
        // Where the projection gives no normal for a point, an approximate one is used, so N has
        // as many entries as P.
        N.ajouter(i < normales.GetCount() ? normales.Items(i) : NormaleApprox(points.Items(i)));
    }
    // A copy, because the normals pointer set next refers to a local polygon that ends with this
    // call.
    LigneMarquage ligne = p_ligne;
    ligne.normales = &N;
    AjouterLigneMarquage(p_liste, P, ligne, p_layer);
}

void t_couture::MarquerTexteImprime(t_liste_3dAdevelopper& p_liste, const SeamMarkingOptions& p_options) {
    RepereLocal R;
    t_liste_polygone_2d traits;
    if (!PlacerTexteImprime(p_options.p_flipped, R, traits))
        return;
    // Each stroke of the text becomes its own line with default settings, which means type 3 and
    // no filter.
    for (int32_t i = 0; i < traits.GetCount(); ++i)
        if (const t_polygone_2d* trait = traits.get_element(i))
            MarquerFormeLocale(p_liste, R, *trait, LigneMarquage{}, "Window");
}

// ---------------------------------------------------------------------------------------------
// Dressing plan
// ---------------------------------------------------------------------------------------------

void t_couture::MarquerHabillage(t_liste_3dAdevelopper& p_liste, const SeamMarkingOptions& p_options,
                                 const std::string& p_layerIdent) {
    const auto couche = [&p_layerIdent](const char* p_defaut) {
        return p_layerIdent.empty() ? std::string(p_defaut) : p_layerIdent;
    };
    // A negative mode hides shape stripes, windows, telltales and recovery patches; reefs,
    // cosmetic seams, printed text and cut-aways do not look at it here. Mode 1 turns stripes and
    // windows into type 8 lines.
    const int8_t mode = f_modeExportTraceDecoupeCouture;
    // Common drawing for seams that are a plain line: the line or its two ends, followed by a
    // detail mark placed on the same polyline.
    const auto ligneElement = [&](const char* p_layer, const char* p_marque, float p_Lmax, bool p_type8,
                                  float p_largeur, float p_prolongation) {
        t_polygone_3d P;
        t_polygone_3d N;
        FillPolyLatteOrElemLongueurReelle(P, &N, 0.0f, 0.0f);
        LigneMarquage ligne;
        ligne.normales = &N;
        ligne.type8 = p_type8;
        ligne.largeur = p_largeur;
        ligne.prolongation = p_prolongation;
        const std::string layer = couche(p_layer);
        // A non-negative length lays the first end here and turns the line round, so that the call
        // below adds the other end; otherwise that call draws the whole line.
        if (p_Lmax >= 0.0f) {
            ligne.Lmax = p_Lmax;
            AjouterLigneMarquage(p_liste, P, ligne, layer);
            ligne.avant = false;
        }
        AjouterLigneMarquage(p_liste, P, ligne, layer);
        if (P.GetCount() > 0)
            p_liste.Ajouter_MailleMarquage(P, N.GetCount() > 0 ? N.Items(0) : GetNormalePt(0),
                                           p_options.p_IncludeDetailMark, p_marque, false, t_vect3{},
                                           std::string());
    };

    switch (f_TypeCouture) {
    case t_TypeCouture::H_Ris:
        MarquerRis(p_liste, p_options, couche("Reef"));
        return;
    case t_TypeCouture::H_BandeVisu:
        if (mode < 0)
            return;
        ligneElement("Stripe", "Mark_S",
                     p_options.p_PlotOnlyExtremitiesOfShapeStripes ? kLongueurExtremiteBande : -1.0f,
                     mode == 1, 0.0f, kProlongationMarque);
        return;
    case t_TypeCouture::H_Fenetre:
        if (mode >= 0 && p_options.p_PlotWindows)
            MarquerFenetre(p_liste, p_options, mode == 1, std::string());
        return;
    case t_TypeCouture::H_Penon: {
        if (mode < 0)
            return;
        t_polygone_3d penons;
        FillPolyPosPenons(penons, false, nullptr);
        for (const t_vect3& X : penons.Elements())
            p_liste.Ajouter_Noeud_interne(X, NormaleApprox(X), kAttributPenon);
        return;
    }
    case t_TypeCouture::H_KosmetikSeam:
        // A cosmetic seam with one telltale is not drawn on patches or fibre panels.
        if (f_NbPenons == 1 &&
            (p_options.p_typePlanDest == kPlanPatches || p_options.p_typePlanDest == kPlanFibres))
            return;
        // Drawn as type 8 with the overlap as width and without extension, whatever the export
        // mode.
        ligneElement("KosmetikSeam", "Mark_KS", -1.0f, true, f_recouvrement, 0.0f);
        return;
    case t_TypeCouture::H_PrintedText:
        MarquerTexteImprime(p_liste, p_options);
        return;
    case t_TypeCouture::H_RecoveryPatch: {
        if (mode < 0)
            return;
        t_polygone_3d position;
        FillPolyPosPenons(position, true, nullptr);
        // Adjusts the position before it is read; only the first point is then marked, and nothing
        // if the list is empty.
        PlacerPenonsSurAttache(position);
        if (position.GetCount() > 0)
            p_liste.Ajouter_Noeud_interne(position.premier(), NormaleApprox(position.premier()),
                                          kAttributRecoveryPatch);
        return;
    }
    case t_TypeCouture::H_CutAwayClew:
    case t_TypeCouture::H_CutAwayTack:
    case t_TypeCouture::H_CutAwayHead:
        MarquerCutAway(p_liste, couche("CutAway"));
        return;
    default:
        return;
    }
}

// Draws the cut-away as one line and inserts the curve's intermediate point at its place among the
// seam's points. It fills the row itself instead of using AjouterLigneMarquage because that extra
// point is not part of the seam's polygon.
void t_couture::MarquerCutAway(t_liste_3dAdevelopper& p_liste, const std::string& p_layer) {
    const t_polygone_3d& P = Getpolygone3d();
    const int32_t n = P.GetCount();
    if (n < 2)
        return;
    t_vect3 u = vect3_sub(P.premier(), P.dernier());
    vect3_normalize(u);
    // The intermediate point of the cut-away: its curve's own point of pole 1, on the surface.
    float limite = -1.0f;
    t_vect3 pole{};
    t_vect3 normalePole{};
    // The control point is used only on a Bezier curve with more than two control points where
    // this id is valid; other curves give a line without the extra point.
    if (f_courbe && f_courbe->GetType_courbe() == t_type_courbe::bezier &&
        f_courbe->GetNbPointsControle() > 2 && f_courbe->IsIdPointControleValide(kIdPointPropreCutAway) &&
        f_parent != nullptr) {
        bool dehors = true;
        bool surMoule = false;
        ptr_triangleSurface triangle = nullptr;
        pole = f_parent->Point_PlanRef_To_Surface(f_courbe->get_point_controle(kIdPointPropreCutAway), dehors,
                                                  triangle, surMoule, true, false, f_ContourNonFlatZone);
        if (!dehors) {
            // Distance of the pole from the first point measured along the chord, the same measure
            // used below for the line's points. It stays at -1 when the pole is off the surface.
            limite = vect3_dot(u, vect3_sub(P.premier(), pole));
            normalePole = triangle != nullptr ? triangle->normal : NormaleApprox(pole);
        }
    }
    const int32_t tipe = f_CutAwayModeTracage == 2 ? kTipePtDecoupe : kTipePtMarque;
    auto rangee = std::make_unique<t_liste_Infopoint>();
    const auto ajouter = [&](t_vect3 p_X, t_vect3 p_normale) {
        p_liste.Ajouter_Noeud_interne(p_X, p_normale, kAttributLigne);
        rangee->Ajouter_element_Infopoint(rangee->GetCount(), tipe, 1, 0.0f, 0.0f, 0);
    };
    for (int32_t i = 0; i < n; ++i) {
        // The pole goes in between the two points whose distances along the chord enclose it. With
        // points at 0, 0.1 and 0.2 and the pole at 0.15, it is added just before the third, which
        // keeps the line in order.
        if (i > 0 && vect3_dot(u, vect3_sub(P.premier(), P.Items(i - 1))) < limite &&
            vect3_dot(u, vect3_sub(P.premier(), P.Items(i))) > limite)
            ajouter(pole, normalePole);
        ajouter(P.Items(i), GetNormalePt(i));
    }
    p_liste.Ajouter_Maille_interne(std::move(rangee), kProlongationMarque, p_layer, 0.0f, f_couleurMaillage,
                                   -1, std::string());
}

// Lays evenly spaced notches across the seam's overlap, as guides for joining the two pieces. Zero
// or a negative count lays none, and neither does a line of fewer than two points.
void t_couture::Ajouter_points_marquage_crans_montage_couture(t_liste_3dAdevelopper& p_liste_maillage,
                                                              int32_t p_SeamAssemblingMarks) {
    if (p_SeamAssemblingMarks <= 0)
        return;
    const float w = f_recouvrement;
    t_polygone_3d P;
    t_polygone_3d N;
    FillPolyLatteOrElemLongueurReelle(P, &N, 0.0f, 0.0f);
    const int32_t n = P.GetCount();
    if (n < 2)
        return;
    const float L = P.longueur_dev();
    // Puts the notches on the side where the overlap lies; S alone always points to the same side
    // of the line.
    const float cote = f_recouADroite ? 1.0f : -1.0f;
    for (int32_t k = 1; k <= p_SeamAssemblingMarks; ++k) {
        // Dividing by the count plus one keeps notches off both ends: three on a length of 2 fall
        // at 0.5, 1 and 1.5.
        const float distance = static_cast<float>(k) / static_cast<float>(p_SeamAssemblingMarks + 1) * L;
        const t_vect3 X = P.PointaDev(distance, true, true);
        // The notch lies between points, so tangent and normal come from the line's point nearest
        // to it.
        int32_t i = 0;
        for (int32_t j = 1; j < n; ++j)
            if (vect3_distance_sq(P.Items(j), X) < vect3_distance_sq(P.Items(i), X))
                i = j;
        const t_vect3 Ni = i < N.GetCount() ? N.Items(i) : GetNormalePt(i);
        t_vect3 S = vect3_cross(P.calculTangente(i), Ni);
        vect3_normalize(S);
        t_polygone_3d cran;
        // Covers the middle half of the overlap: with a width of 0.02, it runs from 0.005 to 0.015
        // off the seam and touches neither edge.
        cran.ajouter(vect3_add_scaled(X, S, cote * w / 4.0f));
        cran.ajouter(vect3_add_scaled(X, S, cote * 3.0f * w / 4.0f));
        t_polygone_3d normales;
        normales.ajouter(Ni);
        normales.ajouter(Ni);
        LigneMarquage ligne;
        ligne.normales = &normales;
        AjouterLigneMarquage(p_liste_maillage, cran, ligne, "SeamAssemblingMark");
    }
}

void t_liste_coutures::Ajouter_points_marquage_listecouture(t_liste_3dAdevelopper& pv_liste_maillage,
                                                            const SeamMarkingOptions& p_options) {
    // Copied so that the ends-only setting can be switched off for this pass without changing the
    // caller's options; ordinary seams are drawn in full here.
    SeamMarkingOptions options = p_options;
    options.p_plotOnlyExtremities = false;
    // i is passed on as the seam's rank in its zone, from which patch outlines work out their
    // pair, so the order of the list matters.
    for (int32_t i = 0; i < GetCount(); ++i)
        Items(i)->Ajouter_points_marquage_couture(pv_liste_maillage, i, options, std::string(), nullptr,
                                                  nullptr, kCouleurCoutureDefaut);
}

void t_liste_coutures::Ajouter_points_marquage_crans_montage_coutures(
    t_liste_3dAdevelopper& pv_liste_maillage, int32_t p_SeamAssemblingMarks) {
    for (int32_t i = 0; i < GetCount(); ++i)
        Items(i)->Ajouter_points_marquage_crans_montage_couture(pv_liste_maillage, p_SeamAssemblingMarks);
}

} // namespace tv
