// Split zones: zones cut by zone seams but developed and cut as one flat panel. Their zone seams
// are straightened so that the panel stays flat across them.
#include "zones/arbre_zones.h"

#include "curves/courbe_spolaire.h"
#include "curves/listes_polygones.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "flat_panels/image_base.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "seams/couture.h"
#include "surface/contour_zone.h"
#include "zones/plan_de_coupe.h"
#include "zones/zone_operations.h"

#include <algorithm>
#include <utility>

namespace tv {

namespace {

// The first identifier of the outline edges handed to a development (leech, then head, luff,
// foot).
constexpr int32_t kIdentifiantPremierBord = 10;

} // namespace

// The flags are tested in a fixed order, so if several are set the first one wins: left and top
// together give 0. Any result from 0 up makes RebuildZoneRefendueRecurse force the straightening,
// and -1 means that this zone asks for no side.
int32_t t_arbre_zones::GetCoteStraightEdge() const {
    if (f_StraightEdgeOnLeftPanelOfZoneSeams)
        return 0;
    if (f_StraightEdgeOnRightPanelOfZoneSeams)
        return 1;
    if (f_StraightEdgeOnTopSeam)
        return 2;
    if (f_StraightEdgeOnBottomSeam)
        return 3;
    return -1;
}

// Straightens this zone's own seam first, then goes down into the branches and the layers with the
// same force and side. p_coutureFilleModifiee is cleared at the root call and after that only
// raised, so on return it tells whether a seam anywhere below was changed.
void t_arbre_zones::RebuildZoneRefendueRecurse(bool p_forced, int32_t p_useSide, bool& p_coutureFilleModifiee,
                                               bool p_root, bool /*p_coutureRedresseOk*/) {
    if (p_root)
        p_coutureFilleModifiee = false;
    const bool force = p_forced || GetCoteStraightEdge() >= 0;
    int32_t cote = p_useSide;
    // A side handed down is kept only when the call is also forced. Otherwise the zone given by
    // f_parent decides, and this zone's own flags count only if that one has none.
    if (!(p_forced && p_useSide >= 0)) {
        t_arbre_zones* racine = f_parent != nullptr ? f_parent->Getarbre_zones() : nullptr;
        cote = racine != nullptr ? racine->GetCoteStraightEdge() : -1;
        if (cote == -1)
            cote = GetCoteStraightEdge();
    }

    bool redresseOk = true;
    RebuildZoneRefendue(force, cote, redresseOk, p_coutureFilleModifiee);

    if (EstCoupee()) {
        bool aDAbord = true;
        if (cote == 2 || cote == 3) {
            // The chord is read after RebuildZoneRefendue, which may have converted and
            // straightened the seam.
            const bool xPositif = f_couture_fille->Getpolygone2d_projection().VectCorde()[0] > 0.0f;
            const bool trigo = Getcontour()->Getpolygone_projete().SensRotationIsTrigo();
            // For sides 2 and 3 the order of the branches depends on the outline's rotation and
            // the seam's direction. With side 2, trigo true and a chord towards positive x, branch
            // B goes first; with side 3 and the same geometry, branch A does.
            aDAbord = cote == 2 ? trigo != xPositif : trigo == xPositif;
        }
        t_arbre_zones& premiere = aDAbord ? *f_branche_a : *f_branche_b;
        t_arbre_zones& seconde = aDAbord ? *f_branche_b : *f_branche_a;
        premiere.RebuildZoneRefendueRecurse(force, cote, p_coutureFilleModifiee, false, false);
        seconde.RebuildZoneRefendueRecurse(force, cote, p_coutureFilleModifiee, false, false);
    }
    for (int32_t i = 0; i < f_layers->GetCount(); ++i)
        f_layers->get_element(i)->RebuildZoneRefendueRecurse(force, cote, p_coutureFilleModifiee, false,
                                                             false);
}

// Only a seam with a split zone found on both sides is touched. In the other cases the seam stays
// as it is and p_coutureRedresseOk is still true, since nothing had to be straightened.
void t_arbre_zones::RebuildZoneRefendue(bool p_forced, int32_t p_useSide, bool& p_coutureRedresseOk,
                                        bool& p_coutureFilleModifiee) {
    bool resultat = true;
    if (p_forced && IsCoutureFilleFlatZoneSeparation(true, true)) {
        t_couture* couture = f_couture_fille.get();
        ConvertSeamTypeToSPolaire(couture);
        const bool xPositif = couture->Getpolygone2d_projection().VectCorde()[0] > 0.0f;
        // Sides 2 and 3 are turned into right or left by the seam's direction: side 2 with a chord
        // towards positive x gives right, towards negative x left, and side 3 gives the reverse.
        // Sides 0 and -1 keep left.
        bool coteDroit = false;
        if (p_useSide == 1)
            coteDroit = true;
        else if (p_useSide == 2)
            coteDroit = xPositif;
        else if (p_useSide == 3)
            coteDroit = !xPositif;
        bool modifiee = false;
        int32_t iterations = 0;
        // A curve the conversion could not make a polar spline cannot be straightened.
        if (auto* courbe = dynamic_cast<t_courbe_spolaire*>(couture->Getcourbe()))
            RedresserSPolaire(-1, *courbe, GetSeuilStraightEdge(), coteDroit, *couture, modifiee, iterations,
                              resultat);
        else
            resultat = false;
        // Raised but never cleared here, so a change noted for an earlier zone of the walk is not
        // lost.
        if (modifiee)
            p_coutureFilleModifiee = true;
    }
    p_coutureRedresseOk = resultat;
}

// Each flag adds a condition on one branch, so with both false a cut zone is enough to return
// true. The EstCoupee test comes first because the branches and the seam are dereferenced after
// it.
bool t_arbre_zones::IsCoutureFilleFlatZoneSeparation(bool p_testBrancheA, bool p_testBrancheB) {
    if (!EstCoupee())
        return false;
    if (p_testBrancheA && f_branche_a->FindZoneRefendueAdjacente(*f_couture_fille) == nullptr)
        return false;
    return !p_testBrancheB || f_branche_b->FindZoneRefendueAdjacente(*f_couture_fille) != nullptr;
}

// Follows a single branch at each level until it meets a split zone, and returns that zone. The
// result is null when the descent reaches an uncut zone that is not split, or when a seam end
// falls inside one of the cuts on the way; the other branch is not tried afterwards.
t_arbre_zones* t_arbre_zones::FindZoneRefendueAdjacente(t_couture& p_coutureFille) {
    if (f_ZoneRefendue)
        return this;
    if (!EstCoupee())
        return nullptr;

    const t_polygone_3d& separation = f_couture_fille->Getpolygone3d();
    // The larger of the given seam's overlap and 0.5% of this cut's chord: an overlap of 20 with a
    // chord of 5000 gives 25.
    const float tolerance = std::max(p_coutureFille.Getrecouvrement(), 0.005f * separation.longueur_corde());
    t_liste_vect3 extremites;
    FillListeExtremitesCoutures(extremites, true, true, true);
    if (ExtremiteSurInterieur(separation, tolerance, extremites))
        return nullptr;

    const t_polygone_3d& donnee = p_coutureFille.Getpolygone3d();
    const t_vect3 milieu = donnee.PointaDev(0.5f * donnee.longueur_dev(), false, false);
    const auto distanceCarre = [&milieu](t_arbre_zones& p_branche) {
        const t_vect3 d = vect3_sub(milieu, p_branche.Getcontour_zone()->GetBarycentre_coins());
        return d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    };
    // Squared distances are enough to rank the branches. Equal distances lead to branch B.
    t_arbre_zones& suite =
        distanceCarre(*f_branche_a) < distanceCarre(*f_branche_b) ? *f_branche_a : *f_branche_b;
    return suite.FindZoneRefendueAdjacente(p_coutureFille);
}

// An end counts as inside when it is close to the polyline and its nearest vertex is neither the
// first nor the last. On five points, vertices 1 to 3 qualify; a polyline of two points has no
// inside.
bool t_arbre_zones::ExtremiteSurInterieur(const t_polygone_3d& p_separation, float p_tolerance,
                                          const t_liste_vect3& p_extremites) {
    if (p_separation.GetCount() == 0)
        return false;
    for (const t_vect3& extremite : p_extremites) {
        if (!(p_separation.calculerDistanceMinPtPoly(extremite, false) < p_tolerance))
            continue;
        const int32_t proche = p_separation.trouveIndicePointPlusProche(extremite, 0.0f);
        if (proche != 0 && proche != p_separation.GetCount() - 1)
            return true;
    }
    return false;
}

std::unique_ptr<t_ImageBase>
t_arbre_zones::CalculerPanneauZoneRefendue(bool p_AddElementsInternes, bool p_suiviCouture,
                                           t_couture* p_coutureRef,
                                           bool p_nouvelleMethodePourOurletsZoneRefendue) {
    OwnedOrBorrowed<t_arbre_zones> copie = CreateNewLayer(false);
    copie->f_alias_utilisateur = kPrefixeCopieZoneRefendue + f_identificateurZone;
    copie->f_identificateurZone = f_identificateurZone;
    copie->f_ZoneRefendueChecked = false;
    copie->f_ZoneRefendue = false;
    // With the four flags down, GetCoteStraightEdge returns -1 for the copy.
    copie->f_StraightEdgeOnLeftPanelOfZoneSeams = false;
    copie->f_StraightEdgeOnRightPanelOfZoneSeams = false;
    copie->f_StraightEdgeOnTopSeam = false;
    copie->f_StraightEdgeOnBottomSeam = false;

    ZoneOutlineEdges bords;
    if (p_nouvelleMethodePourOurletsZoneRefendue) {
        FillOutlineEdges3D(*bords.polylines);
        const t_polygone_3d* coins = f_contour_zone->GetcoinsAvecRecou();
        int32_t premierPoint = 0;
        for (int32_t i = 0; i < bords.polylines->GetCount(); ++i) {
            t_polygone_3d& bord = *bords.polylines->get_element(i);
            const float corde = bord.longueur_corde() / 1000.0f;
            // One thousandth of the chord, but at least 0.001: a chord of 5000 gives 5, a chord of
            // 0.5 gives 0.001.
            const float tolerance = corde >= 0.001f ? corde : 0.001f;
            // The closing corner repeats the first one.
            const int32_t nbCoins = coins != nullptr ? coins->GetCount() - 1 : 0;
            for (int32_t c = 0; c < nbCoins && bord.GetCount() >= 2; ++c) {
                const t_vect3 coin = coins->Items(c);
                int32_t segment = -1;
                const float distance =
                    bord.calculerDistanceMinPtPolyEtRetourneIndiceProche(coin, segment, 0, -1, false);
                if (!(distance < tolerance) || segment < 0)
                    continue;
                // The segment's second point is read at segment + 1, so on an edge of four points
                // the index may be 2 at most.
                segment = std::min(segment, bord.GetCount() - 2);
                const t_vect3 a = bord.Items(segment);
                const t_vect3 ab = vect3_sub(a, bord.Items(segment + 1));
                const float l2 = ab[0] * ab[0] + ab[1] * ab[1] + ab[2] * ab[2];
                const t_vect3 ac = vect3_sub(a, coin);
                // Position of the corner along the segment, 0 at a and 1 at the next point: 50
                // along a segment of 200 gives 0.25. A segment of zero length gives 0 instead of a
                // division by zero.
                const float u =
                    l2 > 0.0f ? std::clamp((ac[0] * ab[0] + ac[1] * ab[1] + ac[2] * ab[2]) / l2, 0.0f, 1.0f)
                              : 0.0f;
                bord.inserer(vect3_add_scaled(a, ab, u), segment + 1);
            }
            // Computed once the corners are inserted, so that each point of the edge has its
            // normal at the same index.
            auto normales = std::make_unique<t_polygone_3d>();
            for (const t_vect3& point : bord)
                normales->ajouter(CalculNormaleLocaleApprox(point));
            bords.normals->ajouter(std::move(normales));
            bords.identifiers.ajouter(kIdentifiantPremierBord + i);
            bords.startIndices.ajouter(premierPoint);
            // Start indices run on over all edges: edges of 10, 5 and 8 points start at 0, 10 and
            // 15.
            premierPoint += bord.GetCount();
        }
    }

    t_demandePanneauDeveloppe demande;
    demande.p_suiviExtremitesCoutures = p_suiviCouture;
    demande.p_AddElementsInternes = p_AddElementsInternes;
    demande.p_coutureRef = p_coutureRef;
    demande.p_seuilAngleRechercheExtCoutures = kSeamEndCornerAngle;
    demande.p_pourCalculerPanneauZoneRefendue = true;
    // The request holds plain pointers to these lists and to those in bords, so they must all live
    // until DevelopperPanneau returns.
    t_liste_reels types;
    t_liste_reels premiers;
    if (p_nouvelleMethodePourOurletsZoneRefendue) {
        for (int32_t i = 0; i < bords.identifiers.GetCount(); ++i) {
            types.Ajouter(static_cast<float>(bords.identifiers.get_valeur(i)));
            premiers.Ajouter(static_cast<float>(bords.startIndices.get_valeur(i)));
        }
        demande.p_listePoly = bords.polylines.get();
        demande.p_listePolyNormales = bords.normals.get();
        demande.p_listeTypePoly = &types;
        demande.p_listeIndicePremierPtPoly = &premiers;
    }
    return copie->DevelopperPanneau(demande);
}

// Only uncut zones yield panels; a cut zone hands over to its branches, A before B, which fixes
// the order of the list.
void t_arbre_zones::FillListePanneauxRecurse(t_liste_ImageBase& p_listePanneaux) {
    if (EstCoupee()) {
        f_branche_a->FillListePanneauxRecurse(p_listePanneaux);
        f_branche_b->FillListePanneauxRecurse(p_listePanneaux);
        return;
    }
    for (int32_t i = 0; i < GetNbPanneaux(); ++i) {
        t_demandePanneauDeveloppe demande;
        demande.p_indicePanneau = i;
        demande.p_AddElementsInternes = true;
        demande.p_seuilAngleRechercheExtCoutures = kSeamEndCornerAngle;
        // A panel that could not be developed is skipped, so a position in the list need not match
        // the panel's number in its zone.
        if (std::unique_ptr<t_ImageBase> panneau = DevelopperPanneau(demande))
            p_listePanneaux.set_element(p_listePanneaux.GetCount(), *panneau);
    }
}

} // namespace tv
