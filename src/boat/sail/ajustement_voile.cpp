/*
 * Fits sails onto the boat's positionings, giving the skeleton a triangle and the mesh a rigid
 * matrix. AjusterVoileSurTriangu uses the sail's native positioning or one of the boat's; for the
 * latter, CalculerPositionMaillage3DVoileAssocieATrianguValide shifts the target luff, turns a
 * reefed sail into its own orientation and attaches it at two corners. The design is copied to
 * memory before the skeleton changes and the layouts are reloaded from that copy afterwards, so
 * that order must stay. SetCurrentTrianguAsDefaultTriangu and UpdateNativeSupportOfSail go the
 * other way and write into the native positioning.
 */
#include "boat/sail/ajustement_voile.h"

#include "boat/bateau.h"
#include "boat/positioning/tri_cordes.h"
#include "boat/sail/voile_design_io.h"
#include "boat/sail/voile_sk.h"
#include "foundation/mat44.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "platform/notifier.h"
#include "platform/stream.h"
#include "scene/elt3d_complexe.h"
#include "surface/skeleton.h"

#include <array>
#include <cmath>

namespace tv {

namespace {

// These values index kCoins, so the two must keep the same order.
constexpr int32_t kCoinAmure = 0;
constexpr int32_t kCoinDrisse = 1;
constexpr int32_t kCoinEcoute = 2;
constexpr int32_t kCoinCorne = 3;

// Below this offset the luff stays where it is.
constexpr float kDecalageGuindantMin = 0.000001f;
// Corners closer than this are the same corner.
constexpr float kToleranceTriangle = 0.00001f;

// The corners by their numbers; any other number is the peak.
constexpr std::array<t_vect3 t_triangle::*, 4> kCoins = {&t_triangle::amure, &t_triangle::drisse,
                                                         &t_triangle::ecoute, &t_triangle::corne};
// The result is within kCoins for whatever number comes in. A -1 from TroisiemeCoinAttache would
// therefore read the peak without any error, which is why it has to be tested before a placement
// is computed.
size_t IndiceCoin(int32_t p_coin) {
    return p_coin >= kCoinAmure && p_coin < kCoinCorne ? static_cast<size_t>(p_coin) : size_t{kCoinCorne};
}

constexpr std::string_view kMessageGeometrieInvalide = "Warning: Sail associated to an invalid geometry!";

// The frame of origin p_origine, x towards p_vers and the plane holding p_troisieme: its x, y and
// z axes.
std::array<t_vect3, 3> repere_coins(t_vect3 p_origine, t_vect3 p_vers, t_vect3 p_troisieme) {
    const t_vect3 x = vect3_unit(point3d_sub(p_vers, p_origine));
    // e is normal to the plane of the three corners. Crossing it with x below gives an axis in
    // that plane, on the side of p_troisieme.
    const t_vect3 e = vect3_unit(vect3_cross(x, point3d_sub(p_troisieme, p_origine)));
    return {x, vect3_unit(vect3_cross(e, x)), e};
}

// The corner p_coin rebuilt on the new corners from its place in the frame of three other corners
// of the sail.
void reconstruire_coin(const t_triangle& p_voile, t_triangle& pv_nouveau, int32_t p_coin, int32_t p_origine,
                       int32_t p_vers, int32_t p_troisieme) {
    // The offset of the corner is measured along the old axes and laid out again along the new
    // ones, so its distances are kept. The three reference corners must already be placed in
    // pv_nouveau.
    const auto ancien = repere_coins(coin_triangle(p_voile, p_origine), coin_triangle(p_voile, p_vers),
                                     coin_triangle(p_voile, p_troisieme));
    const t_vect3 local = point3d_sub(coin_triangle(p_voile, p_coin), coin_triangle(p_voile, p_origine));
    const auto nouveau = repere_coins(coin_triangle(pv_nouveau, p_origine), coin_triangle(pv_nouveau, p_vers),
                                      coin_triangle(pv_nouveau, p_troisieme));
    t_vect3 point = coin_triangle(pv_nouveau, p_origine);
    for (size_t i = 0; i < 3; ++i)
        point = vect3_add_scaled(point, nouveau[i], vect3_dot(local, ancien[i]));
    coin_triangle(pv_nouveau, p_coin) = point;
}

// The placement whose x axis runs from p_ecoute to p_amure and whose z axis is square to the plane
// of the three corners.
t_mat44 rotation_coins(t_vect3 p_amure, t_vect3 p_drisse, t_vect3 p_ecoute) {
    // With the origin at zero this is a rotation only; callers add the translations. For a sail
    // triangle in its own orientation, such as tack (0,0,0), head (-1,10,0) and clew (-4,0,0), x
    // is (1,0,0) and z is (0,0,1), which gives the identity.
    const t_vect3 x = vect3_unit(point3d_sub(p_amure, p_ecoute));
    const t_vect3 z = vect3_unit(vect3_cross(x, vect3_unit(point3d_sub(p_drisse, p_ecoute))));
    return mat44_from_frame({0, 0, 0}, x, vect3_cross(z, x), z);
}

t_triangle transformer(const t_mat44& p_repere, const t_triangle& p_triangle) {
    return {mat44_transform_point(p_repere, p_triangle.amure),
            mat44_transform_point(p_repere, p_triangle.drisse),
            mat44_transform_point(p_repere, p_triangle.ecoute),
            mat44_transform_point(p_repere, p_triangle.corne)};
}

} // namespace

t_vect3 coin_triangle(const t_triangle& p_triangle, int32_t p_coin) {
    return p_triangle.*kCoins[IndiceCoin(p_coin)];
}

// Returns the corner itself, so assigning to the result moves it in p_triangle.
t_vect3& coin_triangle(t_triangle& p_triangle, int32_t p_coin) {
    return p_triangle.*kCoins[IndiceCoin(p_coin)];
}

// With tack (0,0), head (0,10), clew (-4,0) and an offset of 0.1, the tack goes to (-0.1,0) and
// the head slides down the leech to (-0.1,9.75). Clew and peak are copied unchanged.
t_triangle DecalerGuindant(const t_triangle& p_triangle, float p_decalage) {
    // Negative offsets end here too, so the luff cannot be moved away from the clew.
    if (p_decalage < kDecalageGuindantMin)
        return p_triangle;
    t_triangle resultat = p_triangle;
    const t_vect3 u = point3d_sub(p_triangle.drisse, p_triangle.amure);
    const t_vect3 f = vect3_unit(point3d_sub(p_triangle.ecoute, p_triangle.amure));
    const t_vect3 l = vect3_unit(point3d_sub(p_triangle.ecoute, p_triangle.drisse));
    // Dividing the offset by the sine turns a distance square to the luff into a length along the
    // foot or the leech. At the head u points away from the triangle, but the supplementary angle
    // has the same sine.
    const float sinAmure = std::sin(vect3_angle(u, f));
    const float sinDrisse = std::sin(vect3_angle(u, l));
    if (std::abs(sinAmure) > kSinusNul)
        resultat.amure = vect3_add_scaled(p_triangle.amure, f, p_decalage / sinAmure);
    if (std::abs(sinDrisse) > kSinusNul)
        resultat.drisse = vect3_add_scaled(p_triangle.drisse, l, p_decalage / sinDrisse);
    return resultat;
}

// Picks the clew when it is free, otherwise the tack, otherwise the head; the peak is not chosen.
// For example, fixed corner 3 with orientation corner 2 gives 0, and 0 with 2 gives 1.
int32_t TroisiemeCoinAttache(int32_t p_fixe, int32_t p_orientation) {
    const auto valide = [](int32_t p_coin) { return p_coin >= kCoinAmure && p_coin <= kCoinCorne; };
    if (!valide(p_fixe) || !valide(p_orientation) || p_fixe == p_orientation)
        return -1;
    const bool versEcoute = p_orientation == kCoinEcoute;
    switch (p_fixe) {
    case kCoinAmure:
        return versEcoute ? kCoinDrisse : kCoinEcoute;
    case kCoinDrisse:
        return versEcoute ? kCoinAmure : kCoinEcoute;
    case kCoinEcoute:
        return p_orientation == kCoinAmure ? kCoinDrisse : kCoinAmure;
    default:
        return versEcoute ? kCoinAmure : kCoinEcoute;
    }
}

// Builds in nouveau a copy of the sail triangle laid on the target, then derives the matrix from
// its tack, head and clew. p_voile must already be in the sail's own orientation, because the
// rotation is computed from the new corners alone.
t_mat44 PlacementAttache(const t_mat44& p_placement, const t_triangle& p_cible, const t_triangle& p_voile,
                         int32_t p_fixe, int32_t p_orientation) {
    const int32_t troisieme = TroisiemeCoinAttache(p_fixe, p_orientation);
    // From here on the target is in the outer frame, so the returned matrix already contains
    // p_placement and must not be multiplied by it again.
    const t_triangle Tc = transformer(p_placement, p_cible);
    t_triangle nouveau = Tc;
    const t_vect3 origine = coin_triangle(Tc, p_fixe);
    const t_vect3 a = point3d_sub(coin_triangle(p_voile, p_orientation), coin_triangle(p_voile, p_fixe));
    const t_vect3 wLong = point3d_sub(coin_triangle(Tc, p_orientation), origine);
    const t_vect3 w = vect3_unit(wLong);
    coin_triangle(nouveau, p_fixe) = origine;
    // The target gives only the direction; the length is the sail's own. A sail edge of 10 on a
    // target edge of 9.8 ends 0.2 beyond the target corner.
    coin_triangle(nouveau, p_orientation) = vect3_add_scaled(origine, w, vect3_length(a));
    const t_vect3 ua = vect3_unit(a);
    const t_vect3 b = point3d_sub(coin_triangle(p_voile, troisieme), coin_triangle(p_voile, p_fixe));
    // m is how far along the edge the third corner projects and h its distance from the edge. With
    // the fixed corner at (0,0), the orientation corner at (0,10) and the third at (-4,1), m is 1
    // and h is 4.
    const float m = vect3_dot(b, ua);
    const float h = vect3_distance(coin_triangle(p_voile, troisieme),
                                   vect3_add_scaled(coin_triangle(p_voile, p_fixe), ua, m));
    // The double cross product keeps the part of the target's third corner direction that is
    // square to the edge, so the sail falls on the same side as the target.
    const t_vect3 n = vect3_unit(
        vect3_cross(vect3_cross(wLong, point3d_sub(coin_triangle(Tc, troisieme), origine)), wLong));
    coin_triangle(nouveau, troisieme) = vect3_add_scaled(vect3_add_scaled(origine, w, m), n, h);

    // The rotation below needs tack, head and clew. When the peak is one of the three placed
    // corners, one of those is still missing and is rebuilt; when it is not, nothing has to be
    // rebuilt.
    const auto place = [&](int32_t p_coin) {
        return p_coin == p_fixe || p_coin == p_orientation || p_coin == troisieme;
    };
    if (!place(kCoinAmure))
        reconstruire_coin(p_voile, nouveau, kCoinAmure, kCoinDrisse, kCoinCorne, kCoinEcoute);
    if (!place(kCoinEcoute))
        reconstruire_coin(p_voile, nouveau, kCoinEcoute, kCoinDrisse, kCoinCorne, kCoinAmure);
    if (!place(kCoinDrisse))
        reconstruire_coin(p_voile, nouveau, kCoinDrisse, kCoinAmure, kCoinCorne, kCoinEcoute);

    const t_mat44 rotation = rotation_coins(nouveau.amure, nouveau.drisse, nouveau.ecoute);
    // Read from right to left: the sail's clew goes to the origin, the sail is turned there, and
    // the clew is carried to its new place.
    return mat44_multiply(mat44_multiply(mat44_translation(nouveau.ecoute), rotation),
                          mat44_translation(vect3_scale(p_voile.ecoute, -1)));
}

// Lays the native triangle's dimensions on the reef's foot line and inverts the rotation of the
// result. Native corners tack (0,0), head (-1,10) and clew (-4,0) give L = 4, e = 3 and h = 10.
t_mat44 RepereRis(const t_triangle& p_ris, const t_triangle& p_native) {
    const t_vect3 f = vect3_unit(point3d_sub(p_ris.amure, p_ris.ecoute));
    const t_vect3 piedNatif = vect3_unit(point3d_sub(p_native.amure, p_native.ecoute));
    const float L = vect3_distance(p_native.amure, p_native.ecoute);
    const float e = vect3_dot(point3d_sub(p_native.drisse, p_native.ecoute), piedNatif);
    const float h = vect3_distance(p_native.drisse, vect3_add_scaled(p_native.ecoute, piedNatif, e));
    const t_vect3 piedRis = point3d_sub(p_ris.amure, p_ris.ecoute);
    // Square to the reef's foot, in the reef's plane and towards its head, by the same double
    // cross product as in PlacementAttache.
    const t_vect3 p =
        vect3_unit(vect3_cross(vect3_cross(piedRis, point3d_sub(p_ris.drisse, p_ris.ecoute)), piedRis));
    const t_vect3 amure = vect3_add_scaled(p_ris.ecoute, f, L);
    const t_vect3 drisse = vect3_add_scaled(vect3_add_scaled(p_ris.ecoute, f, e), p, h);
    const t_mat44 inverse = mat44_inverse(rotation_coins(amure, drisse, p_ris.ecoute));
    // The translation uses the reef's real tack, not the rebuilt one, so that the real tack lands
    // on the origin.
    return mat44_multiply(mat44_translation(vect3_scale(mat44_transform_point(inverse, p_ris.amure), -1)),
                          inverse);
}

// ---- the boat's fitting -------------------------------------------------------------------------

t_mat44 t_bateau::PlacementDansRig(t_triangulation& p_tri) {
    // The positioning's own matrix stands when it is marked global or when f_rig does not find it.
    // Otherwise the change of frame replaces it instead of being multiplied with it.
    t_mat44 resultat = p_tri.Getposition();
    t_mat44 changement = mat44_identity();
    if (!p_tri.GetpositionnementGlobal() &&
        f_rig->trouve_chgt_repere_elem(&p_tri, f_rig->Getposition(), changement))
        resultat = changement;
    return resultat;
}

void t_bateau::AjusterVoileSurTriangu(int32_t p_indice, bool p_ForceReloadLayouts,
                                      bool p_ForceReloadBattenLayout, bool p_forceInvalidationVoile,
                                      bool p_ForceReloadLayoutsIfGeometryModified) {
    if (p_indice < 0 || p_indice >= f_liste_voiles.GetCount())
        return;
    t_elt_listeVoiles& entree = *f_liste_voiles.get_element(p_indice);
    // An entry whose design or native positioning did not load is kept for writing only.
    if (!entree.EstComplet() || !entree.VoileSk->Getskeleton())
        return;
    t_VoileSk& voile = *entree.VoileSk;
    // Only the native case below compares triangles. With one of the boat's positionings this
    // stays true, so a reload asked for on modified geometry then takes place.
    bool modifie = true;
    bool instantane = false;
    TMemoryStream copie;
    const int32_t k = entree.indiceTriBateau;
    t_triangulation* tri =
        k >= 0 && k < f_liste_triangu.GetCount() ? f_liste_triangu.get_element(k) : nullptr;
    if (k < 0) {
        // The copy has to be written before the triangle changes, as the layouts are reloaded from
        // it in the state they had before the fit.
        instantane = ecrire_design_voile(voile, copie, "");
        const t_triangle natif = entree.TriNative->GetTriangle();
        // Compared before the setter runs. A difference within the tolerance leaves the skeleton's
        // triangle as it is, so rounding alone does not invalidate the sail.
        modifie = !TrianglesEqualTol(voile.Getskeleton()->Gettriangle(), natif, kToleranceTriangle);
        if (modifie)
            voile.Getskeleton()->Settriangle(natif);
        placer_maillage_voile(voile, entree.TriNative->Getposition());
        voile.SetInfoMatEtPataras(nullptr, {0, 0, 0}, mat44_identity());
    } else if (tri && tri->GetValide()) {
        instantane = ecrire_design_voile(voile, copie, "");
        // This call also sets the skeleton's triangle, because its update argument is true. The
        // last argument is false so that the entry's own attachment corners are used, also on a
        // reef.
        placer_maillage_voile(voile, CalculerPositionMaillage3DVoileAssocieATrianguValide(
                                         voile, p_indice, k, entree.AttachmentsMode, true, false));
        t_mat44 infos = tri->GetrepInfosMatPataras();
        t_mat44 changement = mat44_identity();
        // Here the change of frame is multiplied onto the positioning's matrix, where
        // PlacementDansRig lets it take the matrix's place.
        if (f_rig->trouve_chgt_repere_elem(tri, f_rig->Getposition(), changement))
            infos = mat44_multiply(changement, infos);
        t_polygone_3d cintre = tri->GetpolyCintreMat();
        voile.SetInfoMatEtPataras(&cintre, tri->GetbasePataras(), infos);
    } else {
        // Reached for an index past the list, a null positioning or one that is not valid. The
        // sail keeps its triangle and placement; only the information set here is cleared.
        voile.SetInfoMatEtPataras(nullptr, {0, 0, 0}, mat44_identity());
        ShowMessage(std::string(kMessageGeometrieInvalide));
        return;
    }
    if (!instantane)
        return;
    // The fit changes the skeleton only through its triangle setter: the mould is kept when the
    // triangle did not move.
    if (p_forceInvalidationVoile || modifie)
        voile.invaliderVSk(false, false, true);
    // Writing left the position at the end of the copy, and the reload reads from its start.
    copie.SetPosition(0);
    // The full reload takes precedence: with both force flags true, as
    // AjusterToutesVoilesSurPropreTriangu passes them, only recharger_plans_voile runs.
    if (p_ForceReloadLayouts || (p_ForceReloadLayoutsIfGeometryModified && modifie))
        recharger_plans_voile(voile, copie);
    else if (p_ForceReloadBattenLayout)
        recharger_plan_lattes_voile(voile, copie);
}

t_mat44 t_bateau::CalculerPositionMaillage3DVoileAssocieATrianguValide(
    t_VoileSk& p_voileSk, int32_t p_indiceVoile, int32_t p_indiceTriBateau, int32_t p_AttachmentsMode,
    bool p_updateVoileSk, bool p_ForceUseTackForFixedPointForReefedAttachmentsMode) {
    if (p_indiceTriBateau < 0 || p_indiceTriBateau >= f_liste_triangu.GetCount() || !p_voileSk.Getskeleton())
        return mat44_identity();
    t_triangulation* tri = f_liste_triangu.get_element(p_indiceTriBateau);
    if (!tri)
        return mat44_identity();
    t_skeleton& squelette = *p_voileSk.Getskeleton();
    const t_triangle cible = DecalerGuindant(tri->GetTriangle(), squelette.GetLuffTapeOffset());
    const t_elt_listeVoiles* entree = p_indiceVoile >= 0 && p_indiceVoile < f_liste_voiles.GetCount()
                                          ? f_liste_voiles.get_element(p_indiceVoile)
                                          : nullptr;
    // Without attachment the skeleton takes the shifted target as its own shape, so the
    // positioning's matrix alone places it. From mode 1 on, the native triangle is kept and moved
    // rigidly.
    if (p_AttachmentsMode <= 0 || !entree || !entree->TriNative) {
        if (p_updateVoileSk)
            squelette.Settriangle(cible);
        return PlacementDansRig(*tri);
    }
    const t_triangle natif = entree->TriNative->GetTriangle();
    if (p_updateVoileSk)
        squelette.Settriangle(natif);
    t_triangle voile = natif;
    t_mat44 repereRis = mat44_identity();
    const bool ris = p_AttachmentsMode >= 2;
    if (ris) {
        // Done after the native triangle is set and before the reef triangle is asked for, so that
        // the reef is not read from the state before the change.
        if (p_updateVoileSk)
            p_voileSk.invaliderVSk(true, false);
        // Modes from 2 on carry the reef's index: mode 2 asks for reef 0, mode 3 for reef 1.
        const t_triangle triangleRis = p_voileSk.GetTriangleRis(p_AttachmentsMode - 2);
        repereRis = RepereRis(triangleRis, natif);
        voile = transformer(repereRis, triangleRis);
    }
    const t_mat44 placement = PlacementDansRig(*tri);
    int32_t fixe = entree->AttachmentsFixedPoint;
    int32_t orientation = entree->AttachmentsOrientationPoint;
    if (ris && p_ForceUseTackForFixedPointForReefedAttachmentsMode) {
        fixe = kCoinAmure;
        orientation = kCoinDrisse;
    }
    // Corners 0 and 1 give 2 as the third, so the precondition of PlacementAttache holds from here
    // on whatever the entry contains.
    if (TroisiemeCoinAttache(fixe, orientation) < 0) {
        ShowMessage("Warning: the attachment corners of the sail \"" + p_voileSk.Getidentificateur() +
                    "\" are not two different corners; it is attached by its tack and head.");
        fixe = kCoinAmure;
        orientation = kCoinDrisse;
    }
    // repereRis acts first and puts the reef in the orientation the placement expects; without a
    // reef it is the identity.
    return mat44_multiply(PlacementAttache(placement, cible, voile, fixe, orientation), repereRis);
}

void t_bateau::AjusterToutesVoilesSurPropreTriangu() {
    for (int32_t i = 0; i < f_liste_voiles.GetCount(); ++i)
        AjusterVoileSurTriangu(i, true, true, true, false);
    // Called once after the loop, when the sails it depends on have been through their fit.
    AjusterElementsDependantVoiles();
}

void t_bateau::SetCurrentTrianguAsDefaultTriangu(int32_t p_indexVoile) {
    if (p_indexVoile < 0 || p_indexVoile >= f_liste_voiles.GetCount())
        return;
    t_elt_listeVoiles& entree = *f_liste_voiles.get_element(p_indexVoile);
    const int32_t k = entree.indiceTriBateau;
    if (k < 0 || k >= f_liste_triangu.GetCount() || !entree.EstComplet() || !entree.VoileSk->Getskeleton())
        return;
    t_triangulation* tri = f_liste_triangu.get_element(k);
    if (!tri)
        return;
    t_tri_Cordes& natif = *entree.TriNative;
    // The same shifted triangle that the unattached fit gives the skeleton, so the native
    // positioning takes over the shape with the luff tape offset included.
    natif.Adapte(DecalerGuindant(tri->GetTriangle(), entree.VoileSk->Getskeleton()->GetLuffTapeOffset()));
    const t_mat44 position = tri->Getposition();
    natif.Setposition(position);
    // The parameters hold the placement a second time, as a translation and angles, and are set
    // from the same matrix to stay in step with it.
    t_pElt& params = *natif.GetpTri();
    params.posi = mat44_get_translation(position);
    params.angles = mat44_to_angles(position, true);
}

void t_bateau::SetCurrentTrianguAsDefaultTriangu(const t_VoileSk* p_voileSk) {
    SetCurrentTrianguAsDefaultTriangu(f_liste_voiles.getIndiceVoile(p_voileSk));
}

void t_bateau::UpdateNativeSupportOfSail(int32_t p_idVoile) {
    if (p_idVoile < 0 || p_idVoile >= f_liste_voiles.GetCount())
        return;
    t_elt_listeVoiles& entree = *f_liste_voiles.get_element(p_idVoile);
    if (!entree.EstComplet() || !entree.VoileSk->Getskeleton())
        return;
    // Only the triangle is handed over; the native positioning's matrix is not touched here.
    entree.TriNative->Adapte(entree.VoileSk->Getskeleton()->Gettriangle());
}

void t_bateau::UpdateNativeSupportOfSail(const t_VoileSk* p_voileSk) {
    UpdateNativeSupportOfSail(f_liste_voiles.getIndiceVoile(p_voileSk));
}

} // namespace tv
