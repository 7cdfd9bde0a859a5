// The panel-check display: each panel of a zone refined into bands of facets, every facet
// coloured by how far it stands off the zone's reference surface along its own normal, from blue
// where the panel touches it to red at the cutting plan's maximum distance. The distances are
// kept so that a new maximum only recolours.
#include "zones/arbre_zones.h"

#include "foundation/scalar.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "platform/notifier.h"
#include "platform/number_text.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire_3d.h"
#include "surface/sail_context.h"
#include "surface/skeleton.h"
#include "surface/surface_tarv.h"
#include "zones/plan_de_coupe.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace tv {

namespace {

constexpr const char* kDiffPanelElementPrefix = "DiffPanel_";
// The refinement step as a fraction of the clew-to-head distance.
constexpr double kFractionPasRaffinement = 0.01;
// The search of a facet's line on the surface starts among triangles this many times closer
// (squared) than the bands are wide.
constexpr double kDiviseurSeuilRecherche = 16.0;
// Facets with two nodes closer than this (per coordinate) are not made.
constexpr float kSeuilNoeudsConfondus = 0.0001f;
constexpr uint8_t kAlphaFacette = 178;
constexpr t_coul4Byte kFacetteSansDistance{255, 255, 255, 0};
constexpr t_coul4Byte kFacetteRecoloreeSansDistance{0, 0, 0, 0};
constexpr float kSansDistance = -1.0f;
// Rows are refined in the pairs (0, 1), (2, 3) and (4, 5); rows after them are not shown.
constexpr int32_t kNbPairesRangees = 3;

t_coul4 coul4_of_bytes(uint8_t p_r, uint8_t p_g, uint8_t p_b, uint8_t p_a) {
    return {static_cast<float>(p_r) / 255.0f, static_cast<float>(p_g) / 255.0f,
            static_cast<float>(p_b) / 255.0f, static_cast<float>(p_a) / 255.0f};
}

// How far p_distance is towards the maximum p_max on a red-to-blue scale (0 blue, 255 red). A
// maximum of zero or below (a new plan has -1) would divide by it: every distance is then blue.
uint8_t part_rouge(float p_distance, float p_max) {
    if (!(p_max > 0.0f))
        return 0;
    const double f = static_cast<double>(std::min(p_distance, p_max)) / static_cast<double>(p_max) * 255.0;
    return static_cast<uint8_t>(std::clamp<int64_t>(Round(f), 0, 255));
}

// The colour of a facet p_distance off the surface: red for the part of the maximum it reaches,
// blue for the rest.
t_coul4Byte couleur_distance(float p_distance, float p_max) {
    const uint8_t f = part_rouge(p_distance, p_max);
    return {f, 0, static_cast<uint8_t>(255 - f), kAlphaFacette};
}

struct RefinementContext {
    t_surface_tarv* surface = nullptr;
    double pas = 0.0;
    float max = 0.0f;
};

// Appends the points of row p_rangee of p_source from p_debut to p_fin (t in 0..1 between them)
// as new nodes of p_cible and as a row of them; returns the row's index.
int32_t ajouter_rangee_interpolee(t_3dFilaire& p_cible, const std::vector<t_vect3>& p_debut,
                                  const std::vector<t_vect3>& p_fin, double p_t) {
    std::vector<int32_t> indices;
    indices.reserve(p_debut.size());
    for (size_t m = 0; m < p_debut.size(); ++m) {
        const t_vect3 a = p_debut[m];
        const t_vect3 b = p_fin[m];
        t_vect3 p;
        for (int c = 0; c < 3; ++c)
            p[c] = static_cast<float>(static_cast<double>(a[c]) +
                                      p_t * (static_cast<double>(b[c]) - static_cast<double>(a[c])));
        indices.push_back(p_cible.Allouer_Noeud(p));
    }
    return p_cible.Allouer_maille(indices);
}

std::vector<t_vect3> points_rangee(t_3dFilaire& p_source, int32_t p_rangee) {
    std::vector<t_vect3> points;
    const t_liste_entiers* rangee = p_source.GetMailles().Get_liste(p_rangee);
    const t_liste_vect3& noeuds = p_source.GetNoeuds();
    if (rangee == nullptr)
        return points;
    for (int32_t m = 0; m < rangee->GetCount(); ++m) {
        const int32_t n = rangee->get_valeur(m);
        if (n >= 0 && n < noeuds.GetCount())
            points.push_back(noeuds.get_element(n));
    }
    return points;
}

// The distance from each facet's centroid along its normal to the surface, -1 where there is
// none, each facet given the colour of its distance.
std::vector<float> distances_facettes(t_3dFilaire& p_raffine, const RefinementContext& p_contexte,
                                      double p_seuilCarre) {
    t_Mat_entiers& facettes = p_raffine.Getfacettes();
    const t_liste_vect3& noeuds = p_raffine.GetNoeuds();
    const t_liste_vect3& normales = p_raffine.GetNormales();
    t_liste_coul4Byte& couleurs = p_raffine.GetListeCoulAmbiantesFacettes();
    std::vector<float> distances;
    distances.reserve(static_cast<size_t>(facettes.GetCount()));
    for (int32_t i = 0; i < facettes.GetCount(); ++i) {
        float distance = kSansDistance;
        const t_liste_entiers* f = facettes.Get_liste(i);
        if (p_contexte.surface != nullptr && f != nullptr && f->GetCount() >= 6) {
            t_vect3 centre{0, 0, 0};
            for (int32_t k : {1, 3, 5})
                centre = vect3_add(centre, noeuds.get_element(f->get_valeur(k)));
            centre = vect3_scale(centre, 1.0f / 3.0f);
            const t_vect3 normale = normales.get_element(f->get_valeur(0));
            const bool nulle = std::fabs(normale[0]) < geom_tolerance &&
                               std::fabs(normale[1]) < geom_tolerance &&
                               std::fabs(normale[2]) < geom_tolerance;
            t_vect3 impact{};
            ptr_triangleSurface triangle = nullptr;
            bool surMoule = false;
            if (!nulle && p_contexte.surface->GetIntersectionLaPlusProche(
                              centre, normale, impact, triangle, surMoule, static_cast<float>(p_seuilCarre),
                              true, false))
                distance = vect3_distance(impact, centre);
        }
        distances.push_back(distance);
        couleurs.set_element(i, distance >= 0.0f ? couleur_distance(distance, p_contexte.max)
                                                 : kFacetteSansDistance);
    }
    return distances;
}

// The refined copy of p_source: each pair of rows split into bands about p_contexte.pas wide.
// The squared width of the last pair's widest column goes to pv_qDernier.
std::unique_ptr<t_3dFilaire> copie_raffinee(t_3dFilaire& p_source, const RefinementContext& p_contexte,
                                            double& pv_qDernier) {
    auto raffine = std::make_unique<t_3dFilaire>();
    const int32_t derniere = p_source.GetMailles().GetCount() - 1;
    for (int32_t paire = 0; paire < kNbPairesRangees && 2 * paire < derniere; ++paire) {
        std::vector<t_vect3> a = points_rangee(p_source, 2 * paire);
        std::vector<t_vect3> b = points_rangee(p_source, 2 * paire + 1);
        const size_t g = std::min(a.size(), b.size());
        a.resize(g);
        b.resize(g);
        double q = -1.0;
        for (size_t m = 0; m < g; ++m)
            q = std::max(q, static_cast<double>(vect3_distance_sq(a[m], b[m])));
        pv_qDernier = q;
        const int64_t k = q > 0.0 && p_contexte.pas > 0.0
                              ? std::max<int64_t>(0, trunc_snapped(std::sqrt(q) / p_contexte.pas - 1.0))
                              : 0;
        int32_t precedente = ajouter_rangee_interpolee(*raffine, a, b, 0.0);
        for (int64_t j = 1; j <= k + 1; ++j) {
            const double t = j == k + 1 ? 1.0 : static_cast<double>(j) / static_cast<double>(k + 1);
            const int32_t rangee = ajouter_rangee_interpolee(*raffine, a, b, t);
            raffine->faireFacettes_entreMailles(precedente, rangee, false, false, false, true,
                                                kSeuilNoeudsConfondus);
            precedente = rangee;
        }
    }
    raffine->Setcouleur({255, 255, 255});
    raffine->SetCouleurAmbiante(coul4_of_bytes(255, 255, 255, 0));
    raffine->SetCouleurDiffuse(coul4_of_bytes(0, 0, 0, kAlphaFacette));
    raffine->SetCouleurSpeculaire(coul4_of_bytes(0, 0, 0, kAlphaFacette));
    raffine->SetCouleurEmission(coul4_of_bytes(0, 0, 0, kAlphaFacette));
    return raffine;
}

// Exactly the composite class: its descendants (frames and the like) are not walked.
bool est_composite_simple(const t_element3D& p_element) {
    return p_element.GetClassName() == t_elt3d_complexe().GetClassName();
}

void parcourir(t_element3D& p_source, t_elt3d_complexe& p_cible, const RefinementContext& p_contexte,
               std::vector<std::vector<float>>& pv_distances) {
    if (est_composite_simple(p_source)) {
        const t_liste_elements_3d& enfants = static_cast<t_elt3d_complexe&>(p_source).Getelements();
        // Each panel refined and measured against the mould: a step the user cancelled does no
        // more of them.
        for (int32_t i = 0; i < enfants.GetCount() && !progress_cancelled(); ++i)
            if (t_element3D* enfant = enfants.get_element(i))
                parcourir(*enfant, p_cible, p_contexte, pv_distances);
        return;
    }
    auto* filaire = dynamic_cast<t_3dFilaire*>(&p_source);
    if (filaire == nullptr)
        return;
    double qDernier = -1.0;
    std::unique_ptr<t_3dFilaire> raffine = copie_raffinee(*filaire, p_contexte, qDernier);
    pv_distances.push_back(distances_facettes(*raffine, p_contexte, qDernier / kDiviseurSeuilRecherche));
    p_cible.ajouter_element(std::move(raffine));
}

float distance_max_du_plan(t_arbre_zones& p_zone) {
    const t_plan_de_coupe* plan = p_zone.Getparent();
    return plan != nullptr ? plan->GetdistMouldPanelMax() : kSansDistance;
}

} // namespace

t_elt3d_complexe& t_arbre_zones::elt3d_complexe_diff_moule_panneaux_finaux() {
    const float max = distance_max_du_plan(*this);
    if (f_elt3d_complexe_diff_moule_panneaux_finaux_ok && f_elt3d_complexe_diff_moule_panneaux_finaux) {
        if (max != f_LastdistMouldPanelMax)
            RecolorerDiffMoulePanneaux(max);
    } else {
        ConstruireDiffMoulePanneaux(max);
    }
    f_LastdistMouldPanelMax = max;
    return *f_elt3d_complexe_diff_moule_panneaux_finaux;
}

std::unique_ptr<t_elt3d_complexe> t_arbre_zones::elt3d_complexe_diff_moule_panneaux() {
    if (!f_couture_fille || (f_ZoneRefendue && f_ShowMaillageZoneRefendue) || !f_branche_a || !f_branche_b) {
        return copy_as<t_elt3d_complexe>(elt3d_complexe_diff_moule_panneaux_finaux());
    }
    auto rassemble = std::make_unique<t_elt3d_complexe>();
    rassemble->ajouter_element(f_branche_a->elt3d_complexe_diff_moule_panneaux());
    rassemble->ajouter_element(f_branche_b->elt3d_complexe_diff_moule_panneaux());
    return rassemble;
}

void t_arbre_zones::ConstruireDiffMoulePanneaux(float p_max) {
    RefinementContext contexte;
    contexte.max = p_max;
    if (ISailContext* voile = GetVoile()) {
        contexte.surface = voile->GetSurfaceSuivantType(f_SurfaceReferenceType);
        if (const t_skeleton* squelette = voile->Getskeleton()) {
            const t_triangle& triangle = squelette->Gettriangle();
            contexte.pas = kFractionPasRaffinement *
                           static_cast<double>(vect3_distance(triangle.ecoute, triangle.drisse));
        }
    }
    f_tabDistancesPanelsMould.clear();
    f_elt3d_complexe_diff_moule_panneaux_finaux.reset();
    f_elt3d_complexe_diff_moule_panneaux_finaux = std::make_unique<t_elt3d_complexe>();
    t_elt3d_complexe& element = *f_elt3d_complexe_diff_moule_panneaux_finaux;
    element.Setidentificateur(kDiffPanelElementPrefix + f_identificateurZone);
    parcourir(elt3d_complexe_panneaux_finaux(), element, contexte, f_tabDistancesPanelsMould);
    // Cut short by a Cancel, here or in the panels' meshing, it is made again at the next read.
    f_elt3d_complexe_diff_moule_panneaux_finaux_ok = !progress_cancelled();
}

void t_arbre_zones::RecolorerDiffMoulePanneaux(float p_max) {
    const t_liste_elements_3d& raffines = f_elt3d_complexe_diff_moule_panneaux_finaux->Getelements();
    const int32_t n = std::min(static_cast<int32_t>(f_tabDistancesPanelsMould.size()), raffines.GetCount());
    for (int32_t k = 0; k < n; ++k) {
        auto* raffine = dynamic_cast<t_3dFilaire*>(raffines.get_element(k));
        if (raffine == nullptr)
            continue;
        raffine->GetListeCoulDiffusesFacettes().vider();
        t_liste_coul4Byte& couleurs = raffine->GetListeCoulAmbiantesFacettes();
        const std::vector<float>& distances = f_tabDistancesPanelsMould[static_cast<size_t>(k)];
        for (size_t i = 0; i < distances.size(); ++i)
            couleurs.set_element(static_cast<int32_t>(i), distances[i] >= 0.0f
                                                              ? couleur_distance(distances[i], p_max)
                                                              : kFacetteRecoloreeSansDistance);
    }
}

} // namespace tv
