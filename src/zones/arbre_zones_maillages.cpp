// The zone tree's display objects for its plan: normals of the leaves, seams, zone seams,
// string-sail curves, tapes, the modified outline and the full battens laid flat from the mast.
#include "zones/arbre_zones.h"

#include "foundation/mat44.h"
#include "foundation/vect_math.h"
#include "layout_scripts/tapes.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire_3d.h"
#include "seams/couture.h"
#include "seams/liste_coutures.h"
#include "surface/contour_zone.h"
#include "surface/sail_context.h"
#include "surface/skeleton.h"
#include "zones/plan_de_coupe.h"

#include <memory>
#include <string>
#include <vector>

namespace tv {

namespace {

// Builds the drawable elements of a zone's plan and adds them to one complex element that the
// caller passes in. The seam, string-sail and tape walks treat the zone's own objects as the plan
// kind requires, go down both branches when the zone is cut, then through its layers. The normals
// stop at the leaves, while the outline and the battens make no walk of their own. Elements made
// here are moved into the target; the seam and tape lists draw themselves into it.
constexpr t_coul4 kCouleurNormale{1.0f, 0.0f, 1.0f, 0.7f};
constexpr t_coul4 kSpeculaireNormale{1.0f, 0.0f, 1.0f, 0.2f};
constexpr t_coul4 kSansEmission{0.0f, 0.0f, 0.0f, 0.0f};
constexpr t_coul4 kSpeculaireNoir{0.0f, 0.0f, 0.0f, 1.0f};
constexpr t_coul4 kSpeculaireCouleur{0.95f, 0.95f, 0.95f, 0.99f};

// Ambient and diffuse the colour, opaque; black specular, no emission.
void MatiereCouleur(t_element3D& pv_element, t_coulRGB p_couleur) {
    // Components go from 0..255 to 0..1: 255 gives 1.0 and 51 gives 0.2. The float divisor keeps
    // the fraction of integer components.
    const t_coul4 c{p_couleur.R / 255.0f, p_couleur.G / 255.0f, p_couleur.B / 255.0f, 1.0f};
    pv_element.SetMatiere(c, c, kSpeculaireNoir, kSansEmission);
}

t_coulRGB CouleurSquelette(const ISailContext* p_voile) {
    // A null sail and a sail without a skeleton both end in the value-initialised colour, so
    // callers may pass GetVoile() untested.
    const t_skeleton* skeleton = p_voile != nullptr ? p_voile->Getskeleton() : nullptr;
    return skeleton != nullptr ? skeleton->Getcouleur_Squelette() : t_coulRGB{};
}

// The foot of p_point on the nearest segment of p_poly and its distance to p_point.
struct PiedMat {
    t_vect3 point{};
    float distance = 0.0f;
};
PiedMat PiedSurMat(const t_polygone_3d& p_poly, t_vect3 p_point) {
    const t_PiedSurPolyligne pied = PiedSurPolyligne(p_poly, p_point);
    return {pied.point, vect3_distance(pied.point, p_point)};
}

} // namespace

void t_arbre_zones::calculer_maillage_normales(t_elt3d_complexe& pv_maillage) {
    // A cut zone draws no normal itself. A root cut once, with one branch cut again, has three
    // leaves and so gives at most three normals.
    if (EstCoupee()) {
        f_branche_a->calculer_maillage_normales(pv_maillage);
        f_branche_b->calculer_maillage_normales(pv_maillage);
        return;
    }
    t_contour_zone* contour = Getcontour();
    if (contour == nullptr)
        return;
    auto normale = std::make_unique<t_3dFilaire>();
    normale->Setidentificateur(f_identificateurZone);
    normale->Setgenre("Normal_Vect");
    normale->SetMatiere(kCouleurNormale, kCouleurNormale, kSpeculaireNormale, kSansEmission);
    // The segment goes from B to B plus the mean normal, so its drawn length is that vector's
    // length: a unit normal shows as one unit of the model.
    const t_vect3 B = contour->GetBarycentre_coins();
    const int32_t debut = normale->Allouer_Noeud(B);
    const int32_t fin = normale->Allouer_Noeud(vect3_add(B, contour->GetNormale_Moyenne()));
    // The mesh refers to nodes by the indices Allouer_Noeud returned, so both nodes must exist
    // first.
    normale->Allouer_maille(std::vector<int32_t>{debut, fin});
    pv_maillage.ajouter_element(std::move(normale));
}

void t_arbre_zones::calculer_maillage_coutures(t_elt3d_complexe& pv_maillage, int32_t p_type) {
    if (EstCoupee()) {
        // On patch and fibre plans a cut zone still draws its own seams and internal patches, and
        // its daughter seam is left to calculer_maillage_couturesFilles. On other kinds the
        // daughter seam stands in for the lists.
        if (p_type == kPlanKindPatches || p_type == kPlanKindFibres) {
            f_coutures->calculer_Maillage_coutures(pv_maillage, p_type);
            f_patchesInternes->calculer_Maillage_coutures(pv_maillage, p_type);
        } else {
            f_couture_fille->calculer_Maillage_couture(pv_maillage, p_type);
        }
        f_branche_a->calculer_maillage_coutures(pv_maillage, p_type);
        f_branche_b->calculer_maillage_coutures(pv_maillage, p_type);
    } else {
        f_coutures->calculer_Maillage_coutures(pv_maillage, p_type);
        f_patchesInternes->calculer_Maillage_coutures(pv_maillage, p_type);
    }
    // Outside the test above, so the layers of a cut zone are drawn as well as those of a leaf.
    for (int32_t i = 0; i < f_layers->GetCount(); ++i)
        f_layers->get_element(i)->calculer_maillage_coutures(pv_maillage, p_type);
}

void t_arbre_zones::calculer_maillage_courbesStringSail(t_elt3d_complexe& pv_maillage, int32_t p_type) {
    // The zone's own curves are requested whether it is cut or not, with no test on the plan kind.
    f_courbesStringSail->calculer_Maillage_coutures(pv_maillage, p_type);
    if (EstCoupee()) {
        f_branche_a->calculer_maillage_courbesStringSail(pv_maillage, p_type);
        f_branche_b->calculer_maillage_courbesStringSail(pv_maillage, p_type);
    }
    for (int32_t i = 0; i < f_layers->GetCount(); ++i)
        f_layers->get_element(i)->calculer_maillage_courbesStringSail(pv_maillage, p_type);
}

void t_arbre_zones::calculer_maillage_tapes(t_elt3d_complexe& pv_maillage, int32_t p_type, bool p_explode,
                                            t_vect3 p_explodeVect) {
    if (EstCoupee()) {
        // A cut zone shows its own tapes on a fibre plan only; on the other kinds they come from
        // the leaves and layers. The explode vector goes down unchanged, so it does not grow with
        // depth.
        if (p_type == kPlanKindFibres)
            f_liste_tape->calculer_Maillage(pv_maillage, p_type, p_explode, p_explodeVect);
        f_branche_a->calculer_maillage_tapes(pv_maillage, p_type, p_explode, p_explodeVect);
        f_branche_b->calculer_maillage_tapes(pv_maillage, p_type, p_explode, p_explodeVect);
    } else {
        f_liste_tape->calculer_Maillage(pv_maillage, p_type, p_explode, p_explodeVect);
    }
    for (int32_t i = 0; i < f_layers->GetCount(); ++i)
        f_layers->get_element(i)->calculer_maillage_tapes(pv_maillage, p_type, p_explode, p_explodeVect);
}

void t_arbre_zones::calculer_maillage_couturesFilles(t_elt3d_complexe& pv_maillage, int32_t p_type) {
    // One daughter seam per cut: a tree with three leaves has two. A leaf adds nothing but what
    // its layers hold.
    if (EstCoupee()) {
        f_couture_fille->calculer_Maillage_couture(pv_maillage, p_type);
        f_branche_a->calculer_maillage_couturesFilles(pv_maillage, p_type);
        f_branche_b->calculer_maillage_couturesFilles(pv_maillage, p_type);
    }
    for (int32_t i = 0; i < f_layers->GetCount(); ++i)
        f_layers->get_element(i)->calculer_maillage_couturesFilles(pv_maillage, p_type);
}

void t_arbre_zones::calculer_maillage_outline(t_elt3d_complexe& pv_maillage) {
    const t_polygone_3d& outline = Get_Polygone_Contour_modifie();
    auto element = std::make_unique<t_3dFilaire>();
    std::vector<int32_t> ligne;
    ligne.reserve(static_cast<size_t>(outline.GetCount()));
    for (const t_vect3& P : outline.Elements())
        ligne.push_back(element->Allouer_Noeud(P));
    // The indices follow the outline's order and the first is not repeated at the end: five points
    // give five indices.
    element->Allouer_maille(ligne);
    const t_coulRGB couleur = CouleurSquelette(GetVoile());
    element->Setcouleur(couleur);
    MatiereCouleur(*element, couleur);
    pv_maillage.ajouter_element(std::move(element));
}

void t_arbre_zones::calculer_maillage_lattesAPlat(t_elt3d_complexe& pv_maillage, int32_t /*p_type*/) {
    ISailContext* voile = f_parent != nullptr ? f_parent->Getparent() : nullptr;
    const t_polygone_3d* cintre = voile != nullptr ? voile->GetpolyCintreMat() : nullptr;
    // Two mast points at least are needed, since the first and the last serve below to fix the
    // plane of the bend.
    if (cintre == nullptr || cintre->GetCount() <= 1)
        return;

    // The mast and the backstay's base brought into the sail's own frame.
    const t_mat44 versVoile = mat44_multiply(mat44_inverse(voile->GetPositionMaillage3dSansReCalcul()),
                                             mat44_inverse(voile->GetrepInfosMatPataras()));
    t_polygone_3d mat;
    for (const t_vect3& P : cintre->Elements())
        mat.ajouter(mat44_transform_point(versVoile, P));
    // The base goes through the same matrix as the mast; otherwise the plane and the feet would
    // mix two frames.
    const t_vect3 O = mat44_transform_point(versVoile, voile->GetBasePataras());

    // The plane of the mast's bend through the base.
    t_vect3 u = vect3_sub(O, mat.premier());
    vect3_normalize(u);
    t_vect3 versDernier = vect3_sub(O, mat.dernier());
    vect3_normalize(versDernier);
    // w is the normal of the plane through O and both mast ends. It needs O off the line joining
    // those ends, or the cross product has no direction.
    t_vect3 w = vect3_cross(u, versDernier);
    vect3_normalize(w);

    const t_skeleton* skeleton = voile->Getskeleton();
    const float offsetGuindant = skeleton != nullptr ? skeleton->GetLuffTapeOffset() : 0.0f;
    const t_coulRGB couleur = CouleurSquelette(voile);

    std::vector<t_couture*> lattes;
    RemplirListePolysCoutures({t_TypeCouture::H_FullBatten, t_TypeCouture::H_Batten}, lattes);
    for (t_couture* latte : lattes) {
        // The request above covers both batten types, but only full battens are drawn.
        if (latte->GetTypeCouture() != t_TypeCouture::H_FullBatten)
            continue;
        const t_polygone_3d& P = latte->Getpolygone3d();
        // An empty curve has no first or last point to measure from.
        if (P.GetCount() == 0)
            continue;
        const PiedMat piedDebut = PiedSurMat(mat, P.premier());
        const PiedMat piedFin = PiedSurMat(mat, P.dernier());
        // The end nearer the mast is the inner one (the last on a tie).
        const bool finInterieure = piedFin.distance <= piedDebut.distance;
        // With distances of 0.02 at the first point and 3.5 at the last, M is the foot of the
        // first point and the last one is the outer end.
        const t_vect3 M = finInterieure ? piedFin.point : piedDebut.point;
        const t_vect3 exterieur = finInterieure ? P.premier() : P.dernier();
        // vect3_sub(a, b) runs from a to b. If the outer end lies 0.3 from the plane along w, it
        // is moved by -0.3 w and lands in the plane. M is not projected and stays on the mast.
        const t_vect3 projete = vect3_add_scaled(exterieur, w, -vect3_dot(vect3_sub(O, exterieur), w));
        t_vect3 d = vect3_sub(M, projete);
        vect3_normalize(d);

        auto element = std::make_unique<t_3dFilaire>();
        const int32_t a = element->Allouer_Noeud(M);
        // The length is the batten's developed length plus the luff tape offset, not the distance
        // to the projected end, which gives the direction only: 4.20 and 0.05 draw 4.25.
        const int32_t b = element->Allouer_Noeud(vect3_add_scaled(M, d, P.longueur_dev() + offsetGuindant));
        element->Allouer_maille(std::vector<int32_t>{a, b});
        MatiereCouleur(*element, couleur);
        // Comes after MatiereCouleur, which sets a black specular; in the reverse order the black
        // one would be written last.
        element->UpdateCouleur(couleur, 255, kSpeculaireCouleur, true);
        pv_maillage.ajouter_element(std::move(element));
    }
}

} // namespace tv
