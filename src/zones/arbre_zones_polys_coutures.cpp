// The seams and seam polylines of a zone tree, listed with their labels for other plans and for
// exports, and the older rebuild of paired seams.
#include "zones/arbre_zones.h"

#include "curves/courbe.h"
#include "curves/crossings2d.h"
#include "curves/listes_polygones.h"
#include "foundation/intersections.h"
#include "foundation/vect_math.h"
#include "platform/string_list.h"
#include "seams/couture.h"
#include "seams/liste_coutures.h"
#include "surface/contour_zone.h"
#include "zones/couture3dl.h"
#include "zones/info_panneau.h"
#include "zones/zone_operations.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace tv {

namespace {

// Markers for the side on which the grain lies against the seam. LibelleCouture writes the left
// one before the right one, and a label can carry both, one or neither.
constexpr const char* kTexteDroite = "($right = 0.0)";
constexpr const char* kTexteGauche = "($left = 0.0)";

// Whether the grain of the panel after a seam lies against it (p_avant false), or of the panel
// before it (p_avant true).
bool droit_fil_contre_couture(const t_infoPanneau* p_info, bool p_avant, bool p_premiere, bool p_derniere) {
    // Beyond the first or last panel there is no grain to compare, so a missing panel counts as
    // not lying against the seam.
    if (p_info == nullptr)
        return false;
    using enum t_positionDroitFil;
    const t_positionDroitFil position = p_info->f_positionDroitFil;
    // The two combined constants differ at the end of the seam list: after the last seam
    // PDF_DEBUT_OU_EXTREMITE no longer counts, while PDF_DEBUT_OU_NOEXTREMITE counts after every
    // seam.
    if (!p_avant)
        return position == PDF_DEBUT || (position == PDF_DEBUT_OU_EXTREMITE && !p_derniere) ||
               position == PDF_DEBUT_OU_NOEXTREMITE;
    // Here the first seam is the special one. A panel marked PDF_FIN_OU_EXTREMITE gives false at
    // seam 0 and true at seam 1; one marked PDF_DEBUT_OU_NOEXTREMITE gives true at seam 0 and
    // false at seam 1.
    return position == PDF_FIN || (position == PDF_FIN_OU_EXTREMITE && !p_premiere) ||
           position == PDF_FIN_OU_NOEXTREMITE || (p_premiere && position == PDF_DEBUT_OU_NOEXTREMITE);
}

// A missing panel gives an empty group, so the label keeps its fixed shape and reads "($mat1 = )"
// on that side.
std::string groupe(const t_infoPanneau* p_info) {
    return p_info != nullptr ? p_info->f_GroupeTissu : std::string();
}

} // namespace

// An installed panel operation takes over entirely, including the range check below. Otherwise the
// outline is prepared on demand and read from the zone's own list, so the caller gets a pointer to
// look at, not an object to free.
const t_polygone_3d* t_arbre_zones::get_contour_interne3D(int32_t p_indicePanneau) {
    if (const auto& slot = GetZonePanelOperations().get_contour_interne3D)
        return slot(*this, p_indicePanneau);
    // LibelleCouture passes a panel index worked out from a seam index without checking it, and
    // relies on null for one that has no outline.
    if (p_indicePanneau < 0 || p_indicePanneau >= f_contoursEtCoinsInternes_ok->GetCount())
        return nullptr;
    // Has to come before the read, which takes whatever the list holds at that index.
    PreparerContoursInternes(p_indicePanneau);
    return f_contoursInternes3D->Items(p_indicePanneau);
}

// Builds a text such as "Seam3 ($mat1 = A)($mat2 = B)($right = 0.0)". p_indice picks the seam and
// must lie within the zone's list, since the result of get_couture is dereferenced at once;
// p_numero is just the number printed, which the caller counts across zones.
std::string t_arbre_zones::LibelleCouture(int32_t p_indice, int32_t p_numero) {
    t_couture& couture = *get_couture(p_indice);
    const t_listeInfoPanneau& infos = *f_liste_infosPanneaux;
    const auto info = [&infos](int32_t i) {
        return i >= 0 && i < infos.GetCount() ? infos.get_InfoPanneau(i) : nullptr;
    };
    // With delimitation 1 the seams go in pairs and both sides name the same panel: seams 1 and 2
    // both give (1 + 1) / 2 = 1 and (2 + 1) / 2 = 1. Otherwise seam 2 lies between panels 2 and 3.
    const bool parPaires = GetTypeDelimitationPanneau() == 1;
    const int32_t panneauAvant = parPaires ? (p_indice + 1) / 2 : p_indice;
    const int32_t panneauApres = parPaires ? (p_indice + 1) / 2 : p_indice + 1;
    const t_infoPanneau* avant = info(panneauAvant);
    const t_infoPanneau* apres = info(panneauApres);

    // The side of the seam the panel before it lies on, against the zone's mean normal.
    float cote = 0.0f;
    const t_polygone_3d& polyligne = couture.Getpolygone3d();
    const t_polygone_3d* contour = get_contour_interne3D(panneauAvant);
    // Without a polyline or an outline the side cannot be worked out. cote then stays 0, which the
    // test further down treats as no swap, so the panel before the seam keeps the first place.
    if (polyligne.GetCount() > 0 && contour != nullptr && contour->GetCount() > 0) {
        const t_vect3 debut = polyligne.premier();
        const t_vect3 fin = polyligne.dernier();
        t_vect3 lointain = contour->Items(0);
        // Squared distances are at least 0, so starting at -1 makes the first vertex win at once;
        // on a tie the earlier vertex stays. The farthest vertex is used because one lying on or
        // near the seam would give a side close to zero.
        float distanceMax = -1.0f;
        for (int32_t i = 0; i < contour->GetCount(); ++i) {
            const float d = vect3_distance_sq_to_segment(contour->Items(i), debut, fin);
            if (d > distanceMax) {
                distanceMax = d;
                lointain = contour->Items(i);
            }
        }
        // The sign tells the side. For a seam from (0,0,0) to (0,1,0) and a normal (0,0,1), a far
        // vertex at (1,0,0) gives +1 and one at (-1,0,0) gives -1, which swaps the panels.
        cote = vect3_dot(vect3_cross(vect3_sub(debut, lointain), vect3_sub(debut, fin)),
                         Getcontour()->GetNormale_Moyenne());
    }

    const bool premiere = p_indice == 0;
    const bool derniere = p_indice == NbCoutures() - 1;
    const bool drapeauApres = droit_fil_contre_couture(apres, false, premiere, derniere);
    const bool drapeauAvant = droit_fil_contre_couture(avant, true, premiere, derniere);
    std::string mat1 = groupe(avant);
    std::string mat2 = groupe(apres);
    std::string gauche = drapeauAvant ? kTexteGauche : "";
    std::string droite = drapeauApres ? kTexteDroite : "";
    // The groups can be swapped as they are, but the grain texts name their side, so they are
    // chosen again from the flags. If only the panel before the seam has its grain against it,
    // "($left = 0.0)" becomes "($right = 0.0)".
    if (cote < 0.0f) {
        std::swap(mat1, mat2);
        gauche = drapeauApres ? kTexteGauche : "";
        droite = drapeauAvant ? kTexteDroite : "";
    }
    return "Seam" + std::to_string(p_numero) + " ($mat1 = " + mat1 + ")($mat2 = " + mat2 + ")" + gauche +
           droite;
}

// Appends to the lists it is given and clears none of them, so one set of lists gathers the whole
// tree: branch a, branch b, this zone's seams, then the layers. A null list is skipped. Polylines
// are handed over as new objects, while the element vectors hold plain pointers to seams the zones
// still own.
void t_arbre_zones::RemplirListePolysCoutures(t_liste_polygone_3d* p_liste_PolyCouturesFilles,
                                              t_liste_polygone_3d* p_liste_PolyCoutures,
                                              TStringList* p_stringListinfoPanneau,
                                              t_liste_polygone_3d* p_liste_PolyCouturesFillesNormales,
                                              t_liste_polygone_3d* p_liste_PolyCouturesNormales,
                                              t_setTypeCouture p_typeCouture,
                                              std::vector<t_couture*>* p_liste_ElemCouturesFillesOut,
                                              std::vector<t_couture*>* p_liste_ElemCouturesOut) {
    const auto lister = [&](t_arbre_zones& p_zone) {
        p_zone.RemplirListePolysCoutures(p_liste_PolyCouturesFilles, p_liste_PolyCoutures,
                                         p_stringListinfoPanneau, p_liste_PolyCouturesFillesNormales,
                                         p_liste_PolyCouturesNormales, p_typeCouture,
                                         p_liste_ElemCouturesFillesOut, p_liste_ElemCouturesOut);
    };
    // An empty set of kinds means no filter. It also decides whether zone seams are listed: with a
    // filter they are left out, though the branches on both sides are still walked.
    const bool toutes = p_typeCouture.IsEmpty();
    if (f_couture_fille) {
        if (toutes) {
            if (p_liste_PolyCouturesFilles != nullptr)
                p_liste_PolyCouturesFilles->ajouter(t_polygone_3d::copie(f_couture_fille->Getpolygone3d()));
            if (p_liste_PolyCouturesFillesNormales != nullptr)
                p_liste_PolyCouturesFillesNormales->ajouter(f_couture_fille->GetCopyPolyNormales());
            if (p_liste_ElemCouturesFillesOut != nullptr)
                p_liste_ElemCouturesFillesOut->push_back(f_couture_fille.get());
        }
        // Both branches are dereferenced without a test: a zone that has a zone seam must have its
        // two branches.
        lister(*f_branche_a);
        lister(*f_branche_b);
    }

    for (int32_t i = 0; i < NbCoutures(); ++i) {
        t_couture& couture = *get_couture(i);
        if (toutes) {
            if (p_liste_PolyCoutures != nullptr)
                p_liste_PolyCoutures->ajouter(t_polygone_3d::copie(couture.Getpolygone3d()));
            if (p_liste_PolyCouturesNormales != nullptr)
                p_liste_PolyCouturesNormales->ajouter(couture.GetCopyPolyNormales());
            if (p_liste_ElemCouturesOut != nullptr)
                p_liste_ElemCouturesOut->push_back(&couture);
            // The number is the count of labels already in the list, so it runs on from zone to
            // zone: after three labels from the branches, this zone's first seam is "Seam3". When
            // both lists are given and start with equal counts, label and polyline of a seam share
            // one position.
            if (p_stringListinfoPanneau != nullptr)
                p_stringListinfoPanneau->Add(LibelleCouture(i, p_stringListinfoPanneau->GetCount()));
            continue;
        }
        if (!p_typeCouture.Contains(couture.GetTypeCouture()))
            continue;
        // The word comes from the filter, with H_Slide looked at first, and the number is the
        // seam's index in its own zone, so it starts again at 0 in each zone. A filter with none
        // of these three kinds adds no label.
        if (p_stringListinfoPanneau != nullptr) {
            if (p_typeCouture.Contains(t_TypeCouture::H_Slide))
                p_stringListinfoPanneau->Add("Slide " + std::to_string(i));
            else if (p_typeCouture.Contains(t_TypeCouture::H_Batten) ||
                     p_typeCouture.Contains(t_TypeCouture::H_FullBatten))
                p_stringListinfoPanneau->Add("Batten " + std::to_string(i));
        }
        if (p_liste_PolyCoutures != nullptr || p_liste_PolyCouturesNormales != nullptr) {
            auto polyligne = std::make_unique<t_polygone_3d>();
            auto normales =
                p_liste_PolyCouturesNormales != nullptr ? std::make_unique<t_polygone_3d>() : nullptr;
            // One call fills both polylines, so it is made when either list is wanted; the normals
            // go in as null when nobody asked for them.
            couture.FillPolyLatteOrElemLongueurReelle(*polyligne, normales.get(), 0.0f, 0.0f);
            if (p_liste_PolyCoutures != nullptr)
                p_liste_PolyCoutures->ajouter(std::move(polyligne));
            if (p_liste_PolyCouturesNormales != nullptr)
                p_liste_PolyCouturesNormales->ajouter(std::move(normales));
        }
        if (p_liste_ElemCouturesOut != nullptr)
            p_liste_ElemCouturesOut->push_back(&couture);
    }

    for (int32_t i = 0; i < f_layers->GetCount(); ++i)
        lister(*f_layers->get_element(i));
}

void t_arbre_zones::RemplirListePolysCoutures(t_setTypeCouture p_typeCouture,
                                              std::vector<t_couture*>& p_liste_ElemCouturesOut) {
    // Only the vector of ordinary seams is passed, so with an empty filter the zone seams are
    // walked past without being reported.
    RemplirListePolysCoutures(nullptr, nullptr, nullptr, nullptr, nullptr, p_typeCouture, nullptr,
                              &p_liste_ElemCouturesOut);
}

// Drops the held list without building another; the member stays empty until something fills it
// again.
void t_arbre_zones::Script_PreparerPoseCoutureScript() {
    f_listepolyProjetePourRechercheCoutureParallele.reset();
}

// Lays, for each pair of guides, a row of seams interpolated between them. reconstruireZone calls
// it once the pairs have been rebuilt on the current outline. Without any pair the zone's seams
// are left untouched.
void t_arbre_zones::OLD_reconstruire_3DL() {
    if (f_coutures3DL->GetCount() == 0)
        return;
    // All seams of the zone go, whatever made them. Going from the last to the first keeps the
    // indices still to be visited valid.
    for (int32_t i = NbCoutures() - 1; i >= 0; --i)
        retirer_couture(i, true);

    const t_polygone_2d& contourProjete = Getcontour()->Getpolygone_projete();
    const auto indice_segment = [&contourProjete](t_vect2 p_point) {
        int32_t segment = -1;
        t_vect2 projete{};
        ProjectPointOnPolylineIdx(p_point, contourProjete, segment, projete);
        return segment;
    };
    for (int32_t p = 0; p < f_coutures3DL->GetCount(); ++p) {
        const t_couture3DL& paire = *f_coutures3DL->get_element(p);
        const t_courbe* c1 = paire.GetCouture1().Getcourbe();
        const t_courbe* c2 = paire.GetCouture2().Getcourbe();
        if (c1 == nullptr || c2 == nullptr)
            continue;
        // No interval lays the single seam on the first guide.
        const int32_t n = std::max(paire.GetNbCouturesEntre(), 0);
        // With n = 4 the factor is 0.25 and the loop on k lays five seams, k = 0 to 4. With n = 0
        // it stays 0, which avoids a division by zero, and k = 0 alone is laid.
        const float facteur = n > 0 ? 1.0f / static_cast<float>(n) : 0.0f;
        const auto pas = [facteur](t_vect2 p_a, t_vect2 p_b) {
            return vect2_scale(vect2_sub(p_a, p_b), facteur);
        };
        // Ids 0 and 2 are the two ends of a guide. Start is matched with start and end with end,
        // so guides drawn in opposite directions would give crossing seams.
        const t_vect2 debut = c1->get_point_controle(0);
        const t_vect2 fin = c1->get_point_controle(2);
        const t_vect2 pasDebut = pas(debut, c2->get_point_controle(0));
        const t_vect2 pasFin = pas(fin, c2->get_point_controle(2));
        // Takes the ends off the smaller count: guides with 5 and 4 control points give 2, and ids
        // 10 and 20 are tried. Points that only one guide has are ignored.
        const int32_t nbInternes = std::min(c1->GetNbPointsControle(), c2->GetNbPointsControle()) - 2;
        std::vector<t_vect2> internes;
        std::vector<t_vect2> pasInternes;
        // A guide kind without inner points (a parabola's three are its ends and active point)
        // gives none.
        for (int32_t j = 1;
             j <= nbInternes && c1->IsIdPointControleValide(10 * j) && c2->IsIdPointControleValide(10 * j);
             ++j) {
            internes.push_back(c1->get_point_controle(10 * j));
            pasInternes.push_back(pas(internes.back(), c2->get_point_controle(10 * j)));
        }

        for (int32_t k = 0; k <= n; ++k) {
            const auto kf = static_cast<float>(k);
            t_res_idpoly extremites;
            extremites.point = {vect2_add_scaled(debut, pasDebut, kf), vect2_add_scaled(fin, pasFin, kf)};
            extremites.indice = {indice_segment(extremites.point[0]), indice_segment(extremites.point[1])};
            extremites.nombre = 2;
            extremites.inter_Ok = true;
            auto couture = std::make_unique<t_couture>(this, extremites, 0.0f, t_type_courbe::spolaire,
                                                       kDispoContraintesDefaut, false, true, false, 0);
            t_courbe& courbe = *couture->Getcourbe();
            for (size_t j = 0; j < internes.size(); ++j) {
                const t_vect2 point = vect2_add_scaled(internes[j], pasInternes[j], kf);
                // The active point, id 1, is placed first because the curve is then divided at the
                // active time. diviser answers the id of the pole, which is set on the same point
                // so that the curve is held there.
                courbe.set_point_controle(1, point);
                const int32_t pole = courbe.diviser(courbe.Gettemps_actif());
                courbe.set_point_controle(pole, point);
            }
            // The poles have moved since the seam was constructed, so what it computed is dropped
            // before the zone receives it. Ownership passes with the next call, hence the later
            // access through the index.
            couture->invaliderCouture();
            // A seam the zone refuses goes: kept aside, one more came at every rebuild.
            if (const int32_t indice = AjouterCoutureOuLiberer(std::move(couture)); indice >= 0)
                get_couture(indice)->reconstruireCouture(Getcontour());
        }
    }
}

} // namespace tv
