// Slide seams laid from a zone's four slide scripts, one straight seam across the zone per slide,
// reusing the slide seams the zone already holds; and the lists of reef, slide and final seams.
#include "zones/arbre_zones.h"

#include "curves/courbe.h"
#include "curves/crossings2d.h"
#include "foundation/vect_math.h"
#include "layout_scripts/script_slides.h"
#include "seams/liste_coutures.h"
#include "seams/seam_dispositions.h"
#include "surface/contour_zone.h"
#include "surface/sail_context.h"
#include "surface/skeleton.h"
#include "zones/noeud_modif_contour.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace tv {

namespace {

// A slide leaves its edge at a right angle: its first end keeps that angle to the edge.
constexpr float kAngleSlide = 1.5707964f;
// How far along the edge a slide lying exactly on the outline is moved to find the far side.
constexpr float kDecalageSlideSurContour = 0.001f;
// The tolerance of the outline tangent at a slide.
constexpr float kSeuilTangenteSlide = 0.0001f;
// A nearest slide position is looked for within this squared distance.
constexpr float kDistanceCarreeMaxSlide = 1e10f;
// A count derived from a spacing is rounded up once it is this far past a whole number.
constexpr double kToleranceCompteEspacement = 0.01;
// Distance codes that measure the first or last slide: 0 a length, 1 a fraction of the edge.
constexpr int32_t kCodeDistanceLongueur = 0;
constexpr int32_t kCodeDistanceRelative = 1;
// A count whose mode is this is a spacing in thousandths of the length unit.
constexpr int32_t kModeCompteEspacement = 1;
constexpr float kMillimetresParMetre = 1000.0f;
// A stated limit: no sail edge carries near a thousand slides. A count or a spacing that asks for
// more on one edge lays none there, rather than laying (and ordering) slides without bound; the
// script keeps its values.
constexpr int32_t kMaxSlidesParCote = 1000;
// Counts are taken up to here, so that adding an end or two cannot overflow; past the limit above
// they lay nothing anyway.
constexpr int32_t kCompteBorne = std::numeric_limits<int32_t>::max() / 2;

// The default dispositions (both ends in mode 0 at half their side, measured from no reference
// angle, no length) with the right angle kept at the first end only.
t_dispoContraintes dispositions_slide() {
    t_dispoContraintes d = kDispoContraintesDefaut;
    d.AngleCstP1 = true;
    d.AngleCstP2 = false;
    d.AngleP1 = kAngleSlide;
    d.AngleP2 = 0.0f;
    return d;
}

bool mesure_la_distance(int32_t p_code) {
    return p_code == kCodeDistanceLongueur || p_code == kCodeDistanceRelative;
}

// The count a spacing of p_espacementMm gives over p_distance: the whole part of the quotient
// (plus p_decalage), one more when the quotient lies clearly past it. A spacing of 0 or less
// gives none, where the quotient would have no end.
int32_t compte_selon_espacement(float p_distance, int32_t p_espacementMm, double p_decalage) {
    if (p_espacementMm <= 0)
        return 0;
    const double q =
        std::fabs(double(p_distance)) / (double(p_espacementMm) / kMillimetresParMetre) + p_decalage;
    if (!std::isfinite(q))
        return 0;
    const double entier = std::trunc(q);
    const double n = entier + (std::fabs(q - entier) > kToleranceCompteEspacement ? 1.0 : 0.0);
    return n > 0.0 ? static_cast<int32_t>(std::min(n, double(kCompteBorne))) : 0;
}

// Along the outline: by outline index, a corner before an element end at the same index, element
// ends by their place on the segment.
void trier_noeuds(t_liste_NoeudModifContour& pv_noeuds) {
    std::vector<t_NoeudModifContour> tries;
    for (int32_t i = 0; i < pv_noeuds.GetCount(); ++i)
        tries.push_back(pv_noeuds.get_NoeudMC(i));
    std::stable_sort(tries.begin(), tries.end(),
                     [](const t_NoeudModifContour& a, const t_NoeudModifContour& b) {
                         if (a.indicePointAv != b.indicePointAv)
                             return a.indicePointAv < b.indicePointAv;
                         if ((a.typeElemMC == 1) != (b.typeElemMC == 1))
                             return a.typeElemMC == 1;
                         if (a.typeElemMC != 1)
                             return a.posRelativeSurSegContour < b.posRelativeSurSegContour;
                         return false;
                     });
    pv_noeuds.vider();
    for (const t_NoeudModifContour& n : tries)
        pv_noeuds.AjouterNMC(n);
}

// Gives every node at outline index p_de the index p_vers.
void renumeroter_noeuds(t_liste_NoeudModifContour& pv_noeuds, int32_t p_de, int32_t p_vers) {
    for (int32_t i = 0; i < pv_noeuds.GetCount(); ++i) {
        t_NoeudModifContour n = pv_noeuds.get_NoeudMC(i);
        if (n.indicePointAv == p_de) {
            n.indicePointAv = p_vers;
            pv_noeuds.set_NoeudMC(i, n);
        }
    }
}

bool est_latte(const t_couture& p_couture) {
    return kTypesLatte.Contains(p_couture.GetTypeCouture());
}

} // namespace

void t_arbre_zones::Script_reconstruire_Slides() {
    // 1. The slide seams the zone holds, to be reused in order.
    t_liste_indice indicesSlides;
    for (int32_t i = 0; i < NbCoutures(); ++i)
        if (get_couture(i)->GetTypeCouture() == t_TypeCouture::H_Slide)
            indicesSlides.ajouter(i);
    const int32_t nbSlidesIni = indicesSlides.GetCount();
    int32_t iSlide = 0;

    // 2. The corners and the full-batten ends along the outline; index 0 is read as the last
    // one, so that the clew closes the foot.
    t_contour_zone* contour = Getcontour();
    const ISailContext* voile = GetVoile();
    const t_skeleton* skeleton = voile != nullptr ? voile->Getskeleton() : nullptr;
    // Without a sail the corners are unknown: the slides stay as they are.
    if (contour == nullptr || skeleton == nullptr)
        return;
    const int32_t dernier = contour->Getpolygone_projete().GetCount() - 1;
    t_liste_NoeudModifContour noeuds;
    const t_liste_NoeudModifContour& tous = GetListeNoeudPourModifContour();
    for (int32_t i = 0; i < tous.GetCount(); ++i) {
        const t_NoeudModifContour n = tous.get_NoeudMC(i);
        if (n.typeElemMC == 1 ||
            (n.ElemMC != nullptr && n.ElemMC->GetTypeCouture() == t_TypeCouture::H_FullBatten))
            noeuds.AjouterNMC(n);
    }
    renumeroter_noeuds(noeuds, 0, dernier);
    trier_noeuds(noeuds);

    // 3. Head, luff, foot and leech, each between its two sail corners.
    const t_triangle& coins = skeleton->Gettriangle();
    const auto cote = [&](const T_ScriptSlides& p_script, t_vect3 p_debut, t_vect3 p_fin, bool p_hautAuDebut,
                          bool p_ordreDepuisDebut) {
        if (p_script.IsEmpty())
            return;
        t_vect2 support = vect2_sub(contour->Projeter_Point3d_Sur_PlanRef(p_debut),
                                    contour->Projeter_Point3d_Sur_PlanRef(p_fin));
        vect2_normalize(support);
        Script_reconstruire_Slides_OneSide(p_script, p_debut, p_fin, iSlide, nbSlidesIni, indicesSlides,
                                           noeuds, support, p_hautAuDebut, p_ordreDepuisDebut);
    };
    cote(*f_scriptSlidesHead, coins.corne, coins.drisse, true, false);
    cote(*f_scriptSlidesLuff, coins.drisse, coins.amure, true, false);
    cote(*f_scriptSlidesFoot, coins.amure, coins.ecoute, true, true);
    // The leech starts at the clew, whose node is at index 0 again; a corner node left twice
    // there is kept once.
    renumeroter_noeuds(noeuds, dernier, 0);
    trier_noeuds(noeuds);
    if (noeuds.GetCount() >= 2 && noeuds.SameCorner(0, 1))
        noeuds.supprimer_Noeud(0);
    cote(*f_scriptSlidesLeech, coins.ecoute, coins.corne, false, true);

    // 4. The slide seams not reused go, battens first, then the list placed again.
    if (nbSlidesIni == 0 && iSlide == 0)
        return;
    for (int32_t k = nbSlidesIni - 1; k >= iSlide; --k)
        retirer_couture(indicesSlides.get_valeur(k), true);
    std::vector<std::unique_ptr<t_couture>> coutures = f_coutures->viderSansDetruire();
    for (std::unique_ptr<t_couture>& c : coutures)
        if (est_latte(*c))
            f_coutures->ajouter(std::move(c));
    for (std::unique_ptr<t_couture>& c : coutures)
        if (c)
            f_coutures->ajouter(std::move(c));
    f_coutures->reconstruireListeCoutures(Getcontour());
    invaliderZone(t_type_invalidation::INVALIDE_ALL, nullptr, t_propagation_invalidation::PI_ALL);
}

void t_arbre_zones::Script_reconstruire_Slides_OneSide(
    const T_ScriptSlides& p_ScriptSlides, t_vect3 p_start3d, t_vect3 p_end3d, int32_t& p_iSlide,
    int32_t p_nbSlidesIni, const t_liste_indice& p_listeIndicesSlides,
    const t_liste_NoeudModifContour& p_listeNoeudBattensCorners, t_vect2 /*p_dirsupport*/,
    bool p_ParamUpperIsStart, bool p_ListeFinaleSensIndicesCroissants) {
    t_contour_zone* contour = Getcontour();
    if (contour == nullptr || contour->Getpolygone() == nullptr)
        return;
    const t_polygone_2d& projete = contour->Getpolygone_projete();
    const t_polygone_3d& polygone = *contour->Getpolygone();
    const int32_t dernier = projete.GetCount() - 1;
    if (dernier < 1 || polygone.GetCount() != projete.GetCount())
        return;

    // 1. The corner nodes at the edge's ends and the nodes between them.
    int32_t iDebut = projete.trouveIndicePointPlusProche(contour->Projeter_Point3d_Sur_PlanRef(p_start3d));
    int32_t iFin = projete.trouveIndicePointPlusProche(contour->Projeter_Point3d_Sur_PlanRef(p_end3d));
    if (iDebut == dernier)
        iDebut = 0;
    if (iFin == 0)
        iFin = dernier;
    const auto au_coin = [&](const t_NoeudModifContour& p_noeud, int32_t p_indice) {
        const int32_t i = p_noeud.indicePointAv;
        return p_noeud.typeElemMC == 1 &&
               (i == p_indice || (i == 0 && p_indice == dernier) || (i == dernier && p_indice == 0));
    };
    const t_liste_NoeudModifContour& noeuds = p_listeNoeudBattensCorners;
    int32_t nDebut = -1;
    for (int32_t k = 0; k < noeuds.GetCount() && nDebut < 0; ++k)
        if (au_coin(noeuds.get_NoeudMC(k), iDebut))
            nDebut = k;
    int32_t nFin = -1;
    for (int32_t k = nDebut + 1; nDebut >= 0 && k < noeuds.GetCount() && nFin < 0; ++k)
        if (au_coin(noeuds.get_NoeudMC(k), iFin))
            nFin = k;
    if (nFin < 0)
        return;
    int32_t indiceDebut = noeuds.get_NoeudMC(nDebut).indicePointAv;
    int32_t indiceFin = noeuds.get_NoeudMC(nFin).indicePointAv;
    if (indiceDebut == dernier)
        indiceDebut = 0;
    if (indiceFin == 0)
        indiceFin = dernier;
    if (indiceFin <= indiceDebut)
        return;
    const float L = polygone.longueur_dev_entre(indiceDebut, indiceFin);

    // 2. The first and last positions.
    const T_ScriptSlides& s = p_ScriptSlides;
    const bool debutLibre = !mesure_la_distance(s.f_paramDistance_Start_TopSlide);
    const bool finLibre = !mesure_la_distance(s.f_paramDistance_End_LowerSlide);
    float g = s.f_paramDistance_Start_TopSlide == kCodeDistanceLongueur   ? s.f_distance_Start_TopSlide
              : s.f_paramDistance_Start_TopSlide == kCodeDistanceRelative ? s.f_distance_Start_TopSlide * L
                                                                          : 0.0f;
    float h = s.f_paramDistance_End_LowerSlide == kCodeDistanceLongueur ? L - s.f_distance_End_LowerSlide
              : s.f_paramDistance_End_LowerSlide == kCodeDistanceRelative
                  ? L - L * s.f_distance_End_LowerSlide
                  : L;
    if (!p_ParamUpperIsStart) {
        g = L - g;
        h = L - h;
    }

    std::vector<float> positions;
    bool tropDeSlides = false;
    // p_n positions evenly from p_a towards p_b, the interval divided into p_parts.
    const auto repartir = [&](float p_a, float p_b, int32_t p_premier, int32_t p_dernier, int32_t p_parts) {
        if (int64_t{p_dernier} - p_premier + 1 > int64_t{kMaxSlidesParCote} - int64_t(positions.size())) {
            tropDeSlides = true;
            return;
        }
        for (int32_t k = p_premier; k <= p_dernier; ++k)
            positions.push_back(p_a + float(k) * (p_b - p_a) / float(p_parts));
    };
    if (s.f_mode_Repartition != 0) {
        // 3. Spread over the whole edge.
        const bool gDansLeCote = p_ParamUpperIsStart ? g < L : g > 0.0f;
        if (s.f_TotalNbSlides > 0 && gDansLeCote) {
            if (!debutLibre)
                positions.push_back(g);
            const bool dansLOrdre = p_ParamUpperIsStart ? g < h : g >= h;
            if (s.f_TotalNbSlides > 1 && dansLOrdre && !finLibre)
                positions.push_back(h);
            const int32_t n =
                s.f_TotalNbSlidesMode == kModeCompteEspacement
                    ? compte_selon_espacement(h - g, s.f_TotalNbSlides, 1.0)
                    : std::min(s.f_TotalNbSlides, kCompteBorne) + (debutLibre ? 1 : 0) + (finLibre ? 1 : 0);
            if (n > 2)
                repartir(g, h, 1, n - 2, n - 1);
        }
    } else if (nFin - nDebut + 1 > 2) {
        // 4. Over, below and between the full battens: each batten's distance along the edge to
        // its end on this side.
        const auto distance = [&](int32_t p_k) {
            const t_NoeudModifContour n = noeuds.get_NoeudMC(nDebut + p_k);
            const int32_t i = std::clamp(n.indicePointAv, 0, dernier);
            float d = polygone.longueur_dev_entre(indiceDebut, i);
            if (n.ElemMC != nullptr) {
                const t_polygone_3d& latte = n.ElemMC->Getpolygone3d();
                if (latte.GetCount() > 0)
                    d += vect3_distance(polygone.get_element(i),
                                        n.indiceExtremiteElemMC != 0 ? latte.dernier() : latte.premier());
            }
            return d;
        };
        const int32_t m = nFin - nDebut + 1;
        const float dHaut = distance(p_ParamUpperIsStart ? 1 : m - 2);
        const float dBas = distance(p_ParamUpperIsStart ? m - 2 : 1);
        // From the end p_e (a slide there unless its code leaves it free) towards the batten p_d.
        const auto vers_latte = [&](float p_e, bool p_libre, float p_d, int32_t p_nombre, int32_t p_mode) {
            if (!p_libre)
                positions.push_back(p_e);
            if (p_mode == kModeCompteEspacement) {
                const int32_t parts = compte_selon_espacement(p_d - p_e, p_nombre, 0.0);
                repartir(p_e, p_d, 1, parts - 1, std::max(parts, 1));
            } else {
                const int32_t nombre = std::min(p_nombre, kCompteBorne);
                repartir(p_e, p_d, 1, nombre - 1, nombre + (p_libre ? 1 : 0));
            }
        };
        const bool auDelaDeG = p_ParamUpperIsStart ? dHaut > g : dHaut < g;
        if (s.f_NbSlidesOverTopFullBatten > 0 && auDelaDeG)
            vers_latte(g, debutLibre, dHaut, s.f_NbSlidesOverTopFullBatten,
                       s.f_NbSlidesOverTopFullBattenMode);
        const bool avantH = p_ParamUpperIsStart ? dBas < h : dBas > h;
        if (s.f_NbSlidesBelowLowerFullBatten > 0 && avantH)
            vers_latte(h, finLibre, dBas, s.f_NbSlidesBelowLowerFullBatten,
                       s.f_NbSlidesBelowLowerFullBattenMode);
        const auto entre = [&](int32_t p_j) {
            const float a = distance(p_j);
            const float b = distance(p_j + 1);
            const int32_t n = s.f_NbSlidesBetweenFullBattensMode == kModeCompteEspacement
                                  ? compte_selon_espacement(b - a, s.f_NbSlidesBetweenFullBattens, -1.0)
                                  : std::min(s.f_NbSlidesBetweenFullBattens, kCompteBorne);
            repartir(a, b, 1, n, n + 1);
        };
        if (p_ParamUpperIsStart)
            for (int32_t j = 1; j + 1 <= m - 2; ++j)
                entre(j);
        else
            for (int32_t j = m - 3; j >= 1; --j)
                entre(j);
    }

    // 5. The points on the outline, made into seams nearest first from the final order's end.
    struct PointSlide {
        t_vect3 point;
        t_vect3 tangente;
        bool pris = false;
    };
    if (tropDeSlides)
        positions.clear();
    std::vector<PointSlide> points;
    for (float position : positions) {
        int32_t iAv = indiceDebut;
        const t_vect3 p = polygone.TrouvePointAPos(position, indiceDebut, indiceFin, iAv, false);
        points.push_back({p, polygone.TrouveTgteAtIndice(iAv, kSeuilTangenteSlide)});
    }
    t_vect3 reference = p_ListeFinaleSensIndicesCroissants ? p_start3d : p_end3d;
    for (;;) {
        PointSlide* choix = nullptr;
        float meilleure = kDistanceCarreeMaxSlide;
        for (PointSlide& p : points)
            if (!p.pris && vect3_distance_sq(p.point, reference) < meilleure) {
                meilleure = vect3_distance_sq(p.point, reference);
                choix = &p;
            }
        if (choix == nullptr)
            break;
        choix->pris = true;
        NouvelleCoutureSlide(choix->point, choix->tangente, p_iSlide, p_nbSlidesIni, p_listeIndicesSlides,
                             s.f_OffSet, s.f_OffSetMode, s.f_SansModifContour);
        reference = choix->point;
    }
}

t_couture* t_arbre_zones::NouvelleCoutureSlide(t_vect3 p_point3d, t_vect3 p_tgte3d, int32_t& p_iSlide,
                                               int32_t p_nbSlidesIni,
                                               const t_liste_indice& p_listeIndicesSlides, float p_offSet,
                                               int32_t p_OffsetMode, bool p_SansModifContour) {
    t_contour_zone* contour = Getcontour();
    if (contour == nullptr)
        return nullptr;
    const t_vect2 p1 = contour->Projeter_Point3d_Sur_PlanRef(p_point3d);
    const t_vect2 p2 = contour->Projeter_Point3d_Sur_PlanRef(vect3_add(p_point3d, p_tgte3d));
    return NouvelleCoutureSlide(p1, p2, p_iSlide, p_nbSlidesIni, p_listeIndicesSlides, p_offSet, p_OffsetMode,
                                p_SansModifContour);
}

t_couture* t_arbre_zones::NouvelleCoutureSlide(t_vect2 p_point2d1, t_vect2 p_point2d2, int32_t& p_iSlide,
                                               int32_t p_nbSlidesIni,
                                               const t_liste_indice& p_listeIndicesSlides, float p_offSet,
                                               int32_t p_OffsetMode, bool p_SansModifContour) {
    t_contour_zone* contour = Getcontour();
    if (contour == nullptr)
        return nullptr;
    const t_polygone_2d& projete = contour->Getpolygone_projete();
    t_vect2 T = vect2_sub(p_point2d1, p_point2d2);
    vect2_normalize(T);
    // Across the edge, into the zone: towards the plane's origin.
    t_vect2 N = vect2_perpendicular(T, true);
    if (vect2_dot(N, vect2_sub(p_point2d1, t_vect2{0.0f, 0.0f})) < 0.0f)
        N = vect2_scale(N, -1.0f);
    t_res_idpoly croisements;
    IntersectLineWithPolyline(projete, p_point2d1, N, croisements);
    if (!croisements.inter_Ok) {
        if (croisements.nombre != 1)
            return nullptr;
        // The point lies on the outline and the line only touches it there: the far end is found
        // from a point just beside it, on the side whose nearer crossing is the nearer.
        struct Cote {
            bool ok = false;
            float proche = 0.0f;
            t_vect2 loin{};
            int32_t indiceLoin = -1;
        };
        const auto cote = [&](float p_sens) {
            Cote c;
            const t_vect2 q = vect2_add(p_point2d1, vect2_scale(T, p_sens * kDecalageSlideSurContour));
            t_res_idpoly r;
            IntersectLineWithPolyline(projete, q, N, r);
            if (!r.inter_Ok)
                return c;
            const float d0 = vect2_distance(q, r.point[0]);
            const float d1 = vect2_distance(q, r.point[1]);
            c.ok = true;
            c.proche = std::min(d0, d1);
            c.loin = d0 > d1 ? r.point[0] : r.point[1];
            c.indiceLoin = d0 > d1 ? r.indice[0] : r.indice[1];
            return c;
        };
        const Cote avant = cote(1.0f);
        const Cote arriere = cote(-1.0f);
        if (!avant.ok && !arriere.ok)
            return nullptr;
        const Cote& garde = !arriere.ok || (avant.ok && avant.proche <= arriere.proche) ? avant : arriere;
        croisements.point[1] = garde.loin;
        croisements.indice[1] = garde.indiceLoin;
        croisements.nombre = 2;
        croisements.inter_Ok = true;
    } else if (vect2_distance_sq(p_point2d1, croisements.point[1]) <
               vect2_distance_sq(p_point2d1, croisements.point[0])) {
        // The seam starts on the edge the slide runs on.
        ResIdPolySwap(croisements);
    }

    t_couture* slide = nullptr;
    if (p_iSlide < p_nbSlidesIni) {
        slide = get_couture(p_listeIndicesSlides.get_valeur(p_iSlide));
        slide->Getcourbe()->set_point_controle(0, croisements.point[0]);
        slide->Getcourbe()->set_point_controle(2, croisements.point[1]);
        slide->Setip1(croisements.indice[0]);
        slide->Setip2(croisements.indice[1]);
        slide->invaliderCouture();
    } else {
        auto nouvelle = std::make_unique<t_couture>(this, croisements, 0.0f, t_type_courbe::parabolik,
                                                    dispositions_slide(), true, false, false, 0);
        nouvelle->SetTypeCouture(t_TypeCouture::H_Slide);
        slide = nouvelle.get();
        // A slide the zone cannot place (its ends at one point) is none.
        if (AjouterCoutureOuLiberer(std::move(nouvelle)) < 0)
            return nullptr;
    }
    slide->SetParamLongueurLatte(p_offSet);
    slide->SetTypeParamLongueurLatte(static_cast<int8_t>(p_OffsetMode));
    slide->SetLatteSansModifContour(p_SansModifContour);
    ++p_iSlide;
    return slide;
}

void t_arbre_zones::RemplirReefList(std::vector<t_couture*>& p_listeReef) {
    for (int32_t i = 0; i < NbCoutures(); ++i)
        if (get_couture(i)->GetTypeCouture() == t_TypeCouture::H_Ris)
            p_listeReef.push_back(get_couture(i));
    trierParHauteurMilieuCoutureDansVoileBottomToTop(p_listeReef);
}

void t_arbre_zones::RemplirListeSlideOnEdge(std::vector<t_couture*>& p_listeSlide, int32_t p_edge) {
    // The edges by their first corner: luff from the head, head from the peak, foot from the
    // tack, leech from the clew.
    constexpr int32_t kCoinDebutBord[] = {2, 1, 3, 0};
    if (p_edge < 0 || p_edge >= 4)
        return;
    const t_contour_zone* contour = Getcontour();
    const t_liste_indice* coins = contour != nullptr ? contour->Getindices_coins() : nullptr;
    const int32_t k = kCoinDebutBord[p_edge];
    if (coins == nullptr || k + 1 >= coins->GetCount())
        return;
    const int32_t debut = coins->get_valeur(k);
    const int32_t fin = coins->get_valeur(k + 1);
    for (int32_t i = 0; i < NbCoutures(); ++i) {
        t_couture* c = get_couture(i);
        if (c->GetTypeCouture() == t_TypeCouture::H_Slide && c->Getip1() >= debut && c->Getip1() < fin)
            p_listeSlide.push_back(c);
    }
}

void t_arbre_zones::RemplirListFinalSeams(std::vector<t_couture*>& p_listeSeams) {
    for (int32_t i = 0; i < NbCoutures(); ++i)
        p_listeSeams.push_back(get_couture(i));
    if (EstCoupee()) {
        f_branche_a->RemplirListFinalSeams(p_listeSeams);
        f_branche_b->RemplirListFinalSeams(p_listeSeams);
    }
    for (int32_t j = 0; j < f_layers->GetCount(); ++j)
        f_layers->get_element(j)->RemplirListFinalSeams(p_listeSeams);
}

} // namespace tv
