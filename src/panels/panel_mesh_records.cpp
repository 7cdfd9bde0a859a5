// The records of each panel of a mesh to develop that the flattening reads about its sides and
// its origin: the seam-info record of its lower and upper sides as node numbers of the mesh, with
// how each seam is finished, and its name, plan, zone and alias.
#include "foundation/tolerances.h"
#include "panels/panel_driver.h"
#include "panels/panel_records.h"

#include "curves/courbe.h"
#include "curves/listes_polygones.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "curves/triangle_tools.h"
#include "foundation/intersections.h"
#include "foundation/listes.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "platform/number_text.h"
#include "platform/string_list.h"
#include "seams/a_developper.h"
#include "seams/couture.h"
#include "seams/development_records.h"
#include "seams/script_string_sail.h"
#include "seams/seam_records.h"
#include "surface/contour.h"
#include "surface/contour_zone.h"
#include "surface/sail_context.h"
#include "surface/skeleton.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace tv {

namespace {

// The nodes near a seam without overlap lie within this fraction of its length.
constexpr float kFractionLongueurSansRecouvrement = 50.0f;

} // namespace

void AddStrapStripSeamInfo(t_3dAdevelopper& pv_maillage, int32_t p_premierNoeud) {
    t_info_coutures info;
    info.indiceNoeudDebutCouture1 = p_premierNoeud;
    info.indiceNoeudFinCouture1 = p_premierNoeud + kStrapEndSide1;
    info.indiceNoeudMidCouture1 = p_premierNoeud + kStrapMiddleSide1;
    info.indiceNoeudDebutCouture2 = p_premierNoeud + kStrapStartSide2;
    info.indiceNoeudFinCouture2 = p_premierNoeud + kStrapEndSide2;
    info.indiceNoeudMidCouture2 = p_premierNoeud + kStrapMiddleSide2;
    info.RecouADroiteCouture1 = true;
    info.RecouADroiteCouture2 = true;
    pv_maillage.Getinfo_coutures().set_element(-1, info);
}

namespace {

// The seam nodes from p_iNoeud0 and extremity nodes from p_iExt0 near the polyline p_poly: closer
// than twice its overlap to one of its segments, or than a fiftieth of its length without one.
struct NoeudsProches {
    NoeudsProches(const t_3dAdevelopper& p_maillage, int32_t p_iNoeud0, int32_t p_iExt0,
                  const t_liste_vect3& p_poly, float p_recouvrement) {
        float tolerance = 2.0f * p_recouvrement;
        if (!(p_recouvrement > kMeshRecouvrementNegligeable)) {
            float longueur = 0.0f;
            for (int32_t k = 0; k + 1 < p_poly.GetCount(); ++k)
                longueur += vect3_distance(p_poly.Items(k), p_poly.Items(k + 1));
            tolerance = longueur / kFractionLongueurSansRecouvrement;
        }
        const float carre = tolerance * tolerance;
        const auto proche = [&](t_vect3 p) {
            for (int32_t k = 0; k + 1 < p_poly.GetCount(); ++k)
                if (vect3_distance_sq_to_segment(p, p_poly.Items(k), p_poly.Items(k + 1)) < carre)
                    return true;
            return p_poly.GetCount() == 1 && vect3_distance_sq(p, p_poly.Items(0)) < carre;
        };
        const t_liste_vect3& coutures = p_maillage.GetNoeuds_coutures();
        for (int32_t k = std::max(p_iNoeud0, 0); k < coutures.GetCount(); ++k)
            if (proche(coutures.Items(k)))
                f_coutures.push_back({k, coutures.Items(k)});
        const t_liste_vect3& extremites = p_maillage.Getnoeuds_extremites();
        for (int32_t k = std::max(p_iExt0, 0); k < extremites.GetCount(); ++k)
            if (proche(extremites.Items(k)))
                f_extremites.push_back({k, extremites.Items(k)});
    }

    // The seam node nearest p_point (the first among equals), an extremity node only when strictly
    // nearer; nothing when there is no node near the polyline.
    bool PlusProche(t_vect3 p_point, NoeudTrouve& pv_noeud) const {
        float meilleur = std::numeric_limits<float>::max();
        bool trouve = false;
        for (const auto& [indice, position] : f_coutures) {
            const float d = vect3_distance_sq(p_point, position);
            if (!trouve || d < meilleur) {
                meilleur = d;
                pv_noeud = {indice, kNoeudCouture, position};
                trouve = true;
            }
        }
        for (const auto& [indice, position] : f_extremites) {
            const float d = vect3_distance_sq(p_point, position);
            if (!trouve || d < meilleur) {
                meilleur = d;
                pv_noeud = {indice, kNoeudExtremite, position};
                trouve = true;
            }
        }
        return trouve;
    }

private:
    std::vector<std::pair<int32_t, t_vect3>> f_coutures;
    std::vector<std::pair<int32_t, t_vect3>> f_extremites;
};

} // namespace

void AddSingleSeamInfo(t_3dAdevelopper& pv_maillage, int32_t p_iNoeud0, int32_t p_iExt0,
                       const t_liste_vect3& p_poly, float p_recouvrement) {
    t_info_coutures info;
    if (p_poly.GetCount() > 0) {
        const NoeudsProches noeuds(pv_maillage, p_iNoeud0, p_iExt0, p_poly, p_recouvrement);
        const int32_t milieu = static_cast<int32_t>(Round(static_cast<double>(p_poly.GetCount()) / 2.0));
        const struct {
            t_vect3 point;
            int32_t* indice;
            int32_t* type;
        } bouts[] = {
            {p_poly.Items(0), &info.indiceNoeudDebutCouture1, &info.TypeNoeudDebutCouture1},
            {p_poly.Items(p_poly.GetCount() - 1), &info.indiceNoeudFinCouture1, &info.TypeNoeudFinCouture1},
            {p_poly.Items(std::min(milieu, p_poly.GetCount() - 1)), &info.indiceNoeudMidCouture1,
             &info.TypeNoeudMidCouture1},
        };
        for (const auto& bout : bouts) {
            NoeudTrouve noeud;
            if (noeuds.PlusProche(bout.point, noeud)) {
                *bout.indice = noeud.indice;
                *bout.type = noeud.type;
            }
        }
    }
    info.Couture1IsCouture = true;
    info.RecouCouture1 = p_recouvrement;
    info.RecouADroiteCouture1 = true;
    info.RecouADroiteCouture2 = true;
    info.indiceNoeudDebutCouture2 = info.indiceNoeudDebutCouture1;
    info.TypeNoeudDebutCouture2 = info.TypeNoeudDebutCouture1;
    info.indiceNoeudFinCouture2 = info.indiceNoeudFinCouture1;
    info.TypeNoeudFinCouture2 = info.TypeNoeudFinCouture1;
    info.indiceNoeudMidCouture2 = info.indiceNoeudMidCouture1;
    info.TypeNoeudMidCouture2 = info.TypeNoeudMidCouture1;
    pv_maillage.Getinfo_coutures().set_element(-1, info);
}

void t_arbre_zones::AddPanelIdentInfo(t_3dAdevelopper& pv_maillage, int32_t p_indice,
                                      int32_t p_indiceSousPatch, bool p_patchInterne) {
    pv_maillage.Getinfo_Panneaux().Add(GetNomPanneau(p_indice, p_indiceSousPatch, p_patchInterne, false));
    pv_maillage.Getinfo_Panneaux_Type_Plan().ajouter(GetType_Plan());
    pv_maillage.Getinfo_Panneaux_TypeDelimitationPanneau().ajouter(GetTypeDelimitationPanneau());
    pv_maillage.Getinfo_Panneaux_IdentZone().Add(f_identificateurZone);
    pv_maillage.Getinfo_PanneauxComp().Add(f_alias_utilisateur);

    // The one panel of a string sail's yarns plotted on patches is told apart by its zone.
    bool straps = false;
    for (int32_t i = 0; i < NbCoutures(); ++i)
        straps = straps || get_couture(i)->GetTypeCouture() == t_TypeCouture::H_Sangle;
    bool plotOnPatches = false;
    const int32_t scripts = f_ListeScriptStringSail ? f_ListeScriptStringSail->GetCount() : 0;
    for (int32_t i = 0; i < scripts; ++i)
        plotOnPatches = plotOnPatches || f_ListeScriptStringSail->get_ScriptStringSail(i)->f_PlotOnPatches;
    const bool yarnPatch = !straps && scripts > 0 && f_contoursInternes->GetCount() == 1 && plotOnPatches;
    pv_maillage.Getinfo_yarnPatches().Add(yarnPatch ? f_identificateurZone : std::string());
}

namespace {

// A distance, squared: a node found for a sail corner lies on it when no farther than this.
constexpr float kCoinAtteintCarre = 0.001f;
// A distance: the chord between two sail corners is lengthened by this at each end before it is
// tested against the other seam.
constexpr float kProlongementCordeCoins = 0.01f;
// A factor: the other seam's chord is lengthened by this share of itself at each end.
constexpr float kProlongementCordeCouture = 0.1f;
// A distance: a zone seam finishes a side whose middle node lies within its overlap and this.
constexpr float kMargeCoutureDeZone = 0.01f;
// A double overlap length of at least this share of the seam runs along both sides of it.
constexpr float kDoubleRecouToutLeLong = 0.9999f;
// The units of a double overlap's length and width: as given, or a share of the seam's length
// (of its overlap for the width).
constexpr int8_t kUniteValeur = 0;
constexpr int8_t kUniteProportion = 1;
// How a zone outline is cut into four sides: the four sharpest corners above this angle
// (degrees), turns that continue a smooth curve not counted.
constexpr int32_t kCotesContourZone = 4;
constexpr float kSeuilAngleCotesContourDeg = 5.0f;
// Where a curve's middle lies.
constexpr float kMilieuCourbe = 0.5f;
// The side of a panel's corners away from a seam: points closer than this distance are one, a
// point turning by less than this angle (radians) is no corner, and from this many points on the
// segments at either end are not taken.
constexpr float kDoublonCoinsLointains = 1e-6f;
constexpr float kAngleCoinLointain = 0.1745f;
constexpr int32_t kPointsCoteLointainSansBords = 4;

// One side of a seam-info record: the fields of seam 1 (lower side) or of seam 2 (upper side).
struct CoteInfo {
    int32_t& debut;
    int32_t& typeDebut;
    int32_t& fin;
    int32_t& typeFin;
    int32_t& milieu;
    int32_t& typeMilieu;
    bool& estCouture;
    float& recou;
    bool& recouADroite;
    float& valeurReprisDebut;
    float& distanceReprisDebut;
    float& valeurReprisFin;
    float& distanceReprisFin;

    void Poser(const NoeudTrouve& p_debut, const NoeudTrouve& p_fin, const NoeudTrouve& p_milieu) {
        debut = p_debut.indice;
        typeDebut = p_debut.type;
        fin = p_fin.indice;
        typeFin = p_fin.type;
        milieu = p_milieu.indice;
        typeMilieu = p_milieu.type;
    }
    void PoserReprises(const t_PanelTakeUpParams* p_reprises) {
        const t_PanelTakeUpParams aucune;
        const t_PanelTakeUpParams& r = p_reprises != nullptr ? *p_reprises : aucune;
        valeurReprisDebut = r.f_takeUpValueStartPt;
        distanceReprisDebut = r.f_takeUpDistanceStartPt;
        valeurReprisFin = r.f_takeUpValueEndPt;
        distanceReprisFin = r.f_takeUpDistanceEndPt;
    }
};

CoteInfo cote_bas(t_info_coutures& p_info) {
    return {p_info.indiceNoeudDebutCouture1,
            p_info.TypeNoeudDebutCouture1,
            p_info.indiceNoeudFinCouture1,
            p_info.TypeNoeudFinCouture1,
            p_info.indiceNoeudMidCouture1,
            p_info.TypeNoeudMidCouture1,
            p_info.Couture1IsCouture,
            p_info.RecouCouture1,
            p_info.RecouADroiteCouture1,
            p_info.TakeUpValueCouture1StartPt,
            p_info.TakeUpDistanceCouture1StartPt,
            p_info.TakeUpValueCouture1EndPt,
            p_info.TakeUpDistanceCouture1EndPt};
}

CoteInfo cote_haut(t_info_coutures& p_info) {
    return {p_info.indiceNoeudDebutCouture2,
            p_info.TypeNoeudDebutCouture2,
            p_info.indiceNoeudFinCouture2,
            p_info.TypeNoeudFinCouture2,
            p_info.indiceNoeudMidCouture2,
            p_info.TypeNoeudMidCouture2,
            p_info.Couture2IsCouture,
            p_info.RecouCouture2,
            p_info.RecouADroiteCouture2,
            p_info.TakeUpValueCouture2StartPt,
            p_info.TakeUpDistanceCouture2StartPt,
            p_info.TakeUpValueCouture2EndPt,
            p_info.TakeUpDistanceCouture2EndPt};
}

// A record before its sides are known: no node, no seam, overlaps on the right of both.
t_info_coutures record_vierge() {
    t_info_coutures info;
    info.RecouADroiteCouture1 = true;
    info.RecouADroiteCouture2 = true;
    return info;
}

// The length and the width of a double overlap of the seam, by their units.
float longueur_double_recou(float p_valeur, int8_t p_unite, float p_longueurCouture) {
    if (p_unite == kUniteValeur)
        return p_valeur;
    if (p_unite == kUniteProportion)
        return p_valeur * p_longueurCouture * (p_valeur >= kDoubleRecouToutLeLong ? 2.0f : 1.0f);
    return 0.0f;
}

float largeur_double_recou(float p_valeur, int8_t p_unite, float p_recouvrement) {
    if (p_unite == kUniteValeur)
        return p_valeur;
    if (p_unite == kUniteProportion)
        return p_valeur * p_recouvrement;
    return 0.0f;
}

// What the zone knows while it fills one record: the mesh and the first node numbers of the
// panel, the sail's corners and the middles of its foot and head.
struct Releve {
    t_arbre_zones& zone;
    t_3dAdevelopper& maillage;
    int32_t iNoeud0;
    int32_t iExt0;

    NoeudTrouve Proche(t_vect3 p_point) const { return NoeudLePlusProche(maillage, p_point, iNoeud0, iExt0); }
    t_vect2 DansLePlan(t_vect3 p_point) const {
        t_contour_zone* contour = zone.Getcontour_zone();
        return contour != nullptr ? contour->Projeter_Point3d_Sur_PlanRef(p_point) : vect3_to_vect2(p_point);
    }
};

// A pair of sail corners a side without seam runs between, with the middle of the sail's edge
// between them.
struct CoinsVoile {
    t_vect3 debut{};
    t_vect3 fin{};
    t_vect3 milieu{};
};

// The foot, clew to tack, and the head edge, peak to head, of the zone's sail; false without a
// sail skeleton.
bool coins_de_voile(t_arbre_zones& p_zone, CoinsVoile& pv_pied, CoinsVoile& pv_tete) {
    ISailContext* voile = p_zone.GetVoile();
    const t_skeleton* squelette = voile != nullptr ? voile->Getskeleton() : nullptr;
    if (squelette == nullptr)
        return false;
    const t_triangle& t = squelette->Gettriangle();
    pv_pied = {t.ecoute, t.amure, squelette->Getcontour().Getbordure().Point_a(kMilieuCourbe)};
    pv_tete = {t.corne, t.drisse, squelette->Getcontour().Getcorne().Point_a(kMilieuCourbe)};
    return true;
}

// The side from the seam p_couture: its start, end and middle nodes among the nodes near it, how
// the seam is finished, and on the upper side its double overlaps. The middle is taken at the
// polyline's middle point, or at the point nearest the middle of its chord with
// p_milieuSurCorde.
void cote_depuis_couture(const Releve& p_releve, t_couture& p_couture, CoteInfo p_cote, bool p_haut,
                         bool p_milieuSurCorde, t_info_coutures& pv_info) {
    const t_polygone_3d& poly = p_couture.Getpolygone3d();
    const float recouvrement = p_couture.Getrecouvrement();
    const int32_t n = poly.GetCount();
    if (n > 0) {
        const NoeudsProches noeuds(p_releve.maillage, p_releve.iNoeud0, p_releve.iExt0, poly, recouvrement);
        t_vect3 milieu{};
        if (p_milieuSurCorde) {
            const int32_t k =
                poly.trouveIndicePointPlusProche(vect3_middle(poly.premier(), poly.dernier()), 0.0f);
            milieu = poly.Items(std::max(k, 0));
        } else if (n >= 3) {
            milieu = poly.Items(static_cast<int32_t>(Round(static_cast<double>(n - 1) / 2.0)));
        } else if (const t_courbe* courbe = p_couture.Getcourbe()) {
            milieu = PointSurSurface(p_releve.zone, vect3_to_vect2(courbe->Point_a(kMilieuCourbe)));
        } else {
            milieu = vect3_middle(poly.premier(), poly.dernier());
        }
        const struct {
            t_vect3 point;
            int32_t* indice;
            int32_t* type;
        } bouts[] = {{poly.premier(), &p_cote.debut, &p_cote.typeDebut},
                     {poly.dernier(), &p_cote.fin, &p_cote.typeFin},
                     {milieu, &p_cote.milieu, &p_cote.typeMilieu}};
        for (const auto& bout : bouts) {
            NoeudTrouve noeud;
            if (noeuds.PlusProche(bout.point, noeud)) {
                *bout.indice = noeud.indice;
                *bout.type = noeud.type;
            }
        }
    }
    p_cote.estCouture = true;
    p_cote.recou = recouvrement;
    p_cote.recouADroite = p_couture.GetrecouADroite();
    p_cote.PoserReprises(p_couture.GetPanelTakeUpParams());
    if (!p_haut)
        return;
    const float longueur = poly.longueur_dev();
    pv_info.DoubleRecouCouture2 = p_couture.GetdoubleRecou();
    pv_info.DoubleRecouCouture2Longueur = longueur_double_recou(
        p_couture.GetdoubleRecouLongueur(), p_couture.GetdoubleRecouLongueurUnit(), longueur);
    pv_info.DoubleRecouCouture2Largeur = largeur_double_recou(
        p_couture.GetdoubleRecouLargeur(), p_couture.GetdoubleRecouLargeurUnit(), recouvrement);
    pv_info.DoubleRecou2Couture2 = p_couture.GetdoubleRecou2();
    pv_info.DoubleRecou2Couture2Longueur = longueur_double_recou(
        p_couture.GetdoubleRecou2Longueur(), p_couture.GetdoubleRecou2LongueurUnit(), longueur);
    pv_info.DoubleRecou2Couture2Largeur = largeur_double_recou(
        p_couture.GetdoubleRecou2Largeur(), p_couture.GetdoubleRecou2LargeurUnit(), recouvrement);
}

// The zone seam of p_zone's subtree nearest p_point, closer to it than its overlap and a margin;
// a branch's seam replaces the one found so far only when strictly nearer.
void couture_fille_proche(const t_arbre_zones& p_zone, t_vect3 p_point, t_couture*& pv_couture,
                          float& pv_distance) {
    if (t_couture* fille = p_zone.Getcouture_fille()) {
        const float d = fille->Getpolygone3d().calculerDistanceMinPtPoly(p_point, false);
        if (d < fille->Getrecouvrement() + kMargeCoutureDeZone && d < pv_distance) {
            pv_couture = fille;
            pv_distance = d;
        }
    }
    for (const t_arbre_zones* branche : {p_zone.Getbranche_a(), p_zone.Getbranche_b()})
        if (branche != nullptr)
            couture_fille_proche(*branche, p_point, pv_couture, pv_distance);
}

// A side without seam running along a zone seam takes that seam's finish: its overlap, side and
// take-ups, the take-ups exchanged and the side inverted when the side runs against the seam.
void finir_par_couture_de_zone(const Releve& p_releve, CoteInfo p_cote, t_vect3 p_debut, t_vect3 p_fin,
                               t_vect3 p_milieu) {
    const t_plan_de_coupe* plan = p_releve.zone.Getparent();
    const t_arbre_zones* racine =
        plan != nullptr && plan->Getarbre_zones() != nullptr ? plan->Getarbre_zones() : &p_releve.zone;
    t_couture* couture = nullptr;
    float distance = std::numeric_limits<float>::max();
    couture_fille_proche(*racine, p_milieu, couture, distance);
    if (couture == nullptr)
        return;
    const t_PanelTakeUpParams* reprises = couture->GetPanelTakeUpParams();
    p_cote.PoserReprises(reprises);
    if (reprises == nullptr)
        return;
    p_cote.recouADroite = couture->GetrecouADroite();
    p_cote.recou = couture->Getrecouvrement();
    if (vect3_dot(point3d_sub(p_fin, p_debut), couture->Getpolygone3d().vectCorde()) < 0.0f) {
        std::swap(p_cote.valeurReprisDebut, p_cote.valeurReprisFin);
        std::swap(p_cote.distanceReprisDebut, p_cote.distanceReprisFin);
        p_cote.recouADroite = !p_cote.recouADroite;
    }
}

// A side without seam from its start, end and middle reference: the nodes nearest them, then the
// finish of a zone seam along it.
void cote_depuis_points(const Releve& p_releve, CoteInfo p_cote, const NoeudTrouve& p_debut,
                        const NoeudTrouve& p_fin, t_vect3 p_milieu) {
    const NoeudTrouve milieu = p_releve.Proche(p_milieu);
    p_cote.Poser(p_debut, p_fin, milieu);
    finir_par_couture_de_zone(p_releve, p_cote, p_debut.position, p_fin.position, milieu.position);
}

// Whether the nodes found for the two corners lie on them.
bool sur_les_coins(const CoinsVoile& p_coins, const NoeudTrouve& p_debut, const NoeudTrouve& p_fin) {
    return vect3_distance_sq(p_debut.position, p_coins.debut) <= kCoinAtteintCarre &&
           vect3_distance_sq(p_fin.position, p_coins.fin) <= kCoinAtteintCarre;
}

// Whether the chord between the two corners, lengthened a little, crosses the other seam's chord
// lengthened by a tenth at each end: the corners then lie beyond that seam.
bool coins_au_dela_de_la_couture(const Releve& p_releve, const CoinsVoile& p_coins, t_couture& p_autre) {
    const t_polygone_3d& poly = p_autre.Getpolygone3d();
    if (poly.GetCount() < 2)
        return false;
    t_vect2 a = p_releve.DansLePlan(p_coins.debut);
    t_vect2 b = p_releve.DansLePlan(p_coins.fin);
    t_vect2 u = vect2_sub(a, b);
    vect2_normalize(u);
    a = vect2_add_scaled(a, u, -kProlongementCordeCoins);
    b = vect2_add_scaled(b, u, kProlongementCordeCoins);
    t_vect2 c = p_releve.DansLePlan(poly.premier());
    t_vect2 d = p_releve.DansLePlan(poly.dernier());
    const t_vect2 corde = vect2_sub(c, d);
    c = vect2_add_scaled(c, corde, -kProlongementCordeCouture);
    d = vect2_add_scaled(d, corde, kProlongementCordeCouture);
    t_vect2 croisement{};
    return vect2_segment_vectors_intersection(a, vect2_sub(a, b), c, vect2_sub(c, d), croisement);
}

// The side of panel p_indice away from the seam p_autre, lifted onto the surface.
bool cote_lointain(const Releve& p_releve, int32_t p_indicePanneau, const t_couture& p_autre,
                   t_vect3& pv_debut, t_vect3& pv_fin) {
    const t_courbe* courbe = p_autre.Getcourbe();
    if (courbe == nullptr)
        return false;
    t_vect2 debut{};
    t_vect2 fin{};
    if (!CoteLointainDesCoins(p_releve.zone.get_coins_interne_avec_recou(p_indicePanneau),
                              vect3_to_vect2(courbe->Point_a(0.0f)), vect3_to_vect2(courbe->Point_a(1.0f)),
                              debut, fin))
        return false;
    pv_debut = PointSurSurface(p_releve.zone, debut);
    pv_fin = PointSurSurface(p_releve.zone, fin);
    return true;
}

// The lower (or upper) side of panel p_indice that has neither seam nor replacement polyline:
// along the foot (the head edge), or the other one when its corners are not this panel's; when
// those corners lie beyond the panel's other seam or are not its nodes either, the side of the
// panel's corners away from that seam.
void cote_depuis_coins(const Releve& p_releve, int32_t p_indice, CoteInfo p_cote, bool p_haut,
                       t_couture* p_autre) {
    CoinsVoile pied;
    CoinsVoile tete;
    if (!coins_de_voile(p_releve.zone, pied, tete))
        return;
    CoinsVoile coins = p_haut ? tete : pied;
    NoeudTrouve debut = p_releve.Proche(coins.debut);
    NoeudTrouve fin = p_releve.Proche(coins.fin);
    bool proches = sur_les_coins(coins, debut, fin);
    if (!proches) {
        coins = p_haut ? pied : tete;
        debut = p_releve.Proche(coins.debut);
        fin = p_releve.Proche(coins.fin);
        proches = sur_les_coins(coins, debut, fin);
    }
    t_vect3 milieu = coins.milieu;
    if (p_autre != nullptr && (!proches || coins_au_dela_de_la_couture(p_releve, coins, *p_autre))) {
        t_vect3 a{};
        t_vect3 b{};
        if (cote_lointain(p_releve, p_indice, *p_autre, a, b)) {
            debut = p_releve.Proche(a);
            fin = p_releve.Proche(b);
            milieu = vect3_middle(a, b);
        }
    }
    cote_depuis_points(p_releve, p_cote, debut, fin, milieu);
}

// The side along the replacement polyline p_poly.
void cote_depuis_polyligne(const Releve& p_releve, CoteInfo p_cote, const t_polygone_3d& p_poly) {
    if (p_poly.GetCount() == 0)
        return;
    const NoeudTrouve debut = p_releve.Proche(p_poly.premier());
    const NoeudTrouve fin = p_releve.Proche(p_poly.dernier());
    cote_depuis_points(p_releve, p_cote, debut, fin, vect3_middle(p_poly.premier(), p_poly.dernier()));
}

// Both sides of a panel without seams: the two opposite sides of a four-sided zone outline, the
// one nearest the foot's middle below and oriented from clew to tack, or else the foot and the
// head edge between their corners; each finished by a zone seam along it.
void cotes_sans_couture(const Releve& p_releve, t_info_coutures& pv_info) {
    ISailContext* voile = p_releve.zone.GetVoile();
    const t_skeleton* squelette = voile != nullptr ? voile->Getskeleton() : nullptr;
    t_contour_zone* contour = p_releve.zone.Getcontour();
    if (squelette == nullptr || contour == nullptr)
        return;
    const t_triangle& t = squelette->Gettriangle();
    const auto entre = [&](CoteInfo p_cote, t_vect3 p_a, t_vect3 p_b) {
        cote_depuis_points(p_releve, p_cote, p_releve.Proche(p_a), p_releve.Proche(p_b),
                           vect3_middle(p_a, p_b));
    };
    t_liste_polygone_2d cotes;
    contour->Getpolygone_projete().RetrouveCotesPoly(cotes, kCotesContourZone, kSeuilAngleCotesContourDeg,
                                                     true, nullptr);
    if (cotes.GetCount() != kCotesContourZone) {
        entre(cote_bas(pv_info), t.ecoute, t.amure);
        entre(cote_haut(pv_info), t.corne, t.drisse);
        return;
    }
    struct Cote {
        t_vect3 debut{};
        t_vect3 milieu{};
        t_vect3 fin{};
    };
    std::array<Cote, kCotesContourZone> releves{};
    const t_vect3 milieuPied = vect3_middle(t.ecoute, t.amure);
    int32_t bas = 0;
    float meilleur = std::numeric_limits<float>::max();
    for (int32_t k = 0; k < kCotesContourZone; ++k) {
        const t_polygone_2d& cote = *cotes.get_element(k);
        Cote& r = releves[static_cast<size_t>(k)];
        r = {PointSurSurface(p_releve.zone, cote.premier()),
             PointSurSurface(p_releve.zone, cote.PointIndiceMilieu()),
             PointSurSurface(p_releve.zone, cote.dernier())};
        const float d = vect3_distance_sq(r.milieu, milieuPied);
        if (d < meilleur) {
            meilleur = d;
            bas = k;
        }
    }
    Cote dessous = releves[static_cast<size_t>(bas)];
    Cote dessus = releves[static_cast<size_t>((bas + 2) % kCotesContourZone)];
    if (vect3_dot(point3d_sub(dessous.fin, dessous.debut), point3d_sub(t.amure, t.ecoute)) < 0.0f)
        std::swap(dessous.debut, dessous.fin);
    if (vect3_dot(point3d_sub(dessus.fin, dessus.debut), point3d_sub(dessous.fin, dessous.debut)) < 0.0f)
        std::swap(dessus.debut, dessus.fin);
    cote_depuis_points(p_releve, cote_bas(pv_info), p_releve.Proche(dessous.debut),
                       p_releve.Proche(dessous.fin), dessous.milieu);
    cote_depuis_points(p_releve, cote_haut(pv_info), p_releve.Proche(dessus.debut),
                       p_releve.Proche(dessus.fin), dessus.milieu);
}

// The two sides of a free patch, which has no seam: the longest segment of its corners below, and
// above the segment that was the longest before it, or, when the first segment scanned is the
// longest, the next longest.
void cotes_patch_libre(const Releve& p_releve, const t_polygone_3d& p_coins, t_info_coutures& pv_info) {
    const int32_t n = p_coins.GetCount();
    if (n < 2)
        return;
    const auto longueur = [&](int32_t p_k) {
        return vect3_distance(p_coins.Items(p_k), p_coins.Items(p_k + 1));
    };
    int32_t plusLong = -1;
    int32_t precedent = -1;
    float record = 0.0f;
    for (int32_t k = 0; k + 1 < n; ++k) {
        if (longueur(k) > record) {
            precedent = plusLong;
            plusLong = k;
            record = longueur(k);
        }
    }
    if (plusLong < 0)
        return;
    if (precedent < 0) {
        float second = -1.0f;
        for (int32_t k = 0; k + 1 < n; ++k) {
            if (k != plusLong && longueur(k) > second) {
                second = longueur(k);
                precedent = k;
            }
        }
    }
    const auto poser = [&](CoteInfo p_cote, int32_t p_k) {
        const t_vect3 a = p_coins.Items(p_k);
        const t_vect3 b = p_coins.Items(p_k + 1);
        p_cote.Poser(p_releve.Proche(a), p_releve.Proche(b), p_releve.Proche(vect3_middle(a, b)));
    };
    poser(cote_bas(pv_info), plusLong);
    if (precedent >= 0)
        poser(cote_haut(pv_info), precedent);
}

// The sides of a sub-patch of a patch laid over the panels, from the seams of its support panel
// p_support: a side with a seam as a panel's, its middle at the seam's point nearest the middle
// of its chord; a side without, between the sail corners of its edge or, when the sub-patch's
// nodes are not on them, along the side of the support panel away from the other seam.
void cotes_patch_induit(const Releve& p_releve, int32_t p_support, t_couture* p_bas, t_couture* p_haut,
                        t_info_coutures& pv_info) {
    CoinsVoile pied;
    CoinsVoile tete;
    const bool coins = coins_de_voile(p_releve.zone, pied, tete);
    if (p_bas == nullptr && p_haut == nullptr) {
        if (!coins)
            return;
        for (const auto& [cote, c] :
             {std::pair{cote_bas(pv_info), pied}, std::pair{cote_haut(pv_info), tete}}) {
            const NoeudTrouve a = p_releve.Proche(c.debut);
            const NoeudTrouve b = p_releve.Proche(c.fin);
            CoteInfo cible = cote;
            cible.Poser(a, b, p_releve.Proche(vect3_middle(a.position, b.position)));
        }
        return;
    }
    const struct {
        t_couture* couture;
        t_couture* autre;
        CoteInfo cote;
        const CoinsVoile* coins;
        bool haut;
    } cotes[] = {{p_bas, p_haut, cote_bas(pv_info), &pied, false},
                 {p_haut, p_bas, cote_haut(pv_info), &tete, true}};
    for (const auto& c : cotes) {
        if (c.couture != nullptr) {
            cote_depuis_couture(p_releve, *c.couture, c.cote, c.haut, true, pv_info);
            continue;
        }
        if (!coins)
            continue;
        t_vect3 a = c.coins->debut;
        t_vect3 b = c.coins->fin;
        NoeudTrouve debut = p_releve.Proche(a);
        NoeudTrouve fin = p_releve.Proche(b);
        if (!sur_les_coins(*c.coins, debut, fin) && cote_lointain(p_releve, p_support, *c.autre, a, b)) {
            debut = p_releve.Proche(a);
            fin = p_releve.Proche(b);
        }
        CoteInfo cible = c.cote;
        cible.Poser(debut, fin, p_releve.Proche(vect3_middle(a, b)));
    }
}

} // namespace

void CouturesDuPanneau(const t_arbre_zones& p_zone, int32_t p_indice, bool p_parPaires, t_couture*& pv_bas,
                       t_couture*& pv_haut) {
    const auto couture = [&](int32_t p_c) {
        return p_c >= 0 && p_c < p_zone.NbCoutures() ? p_zone.get_couture(p_c) : nullptr;
    };
    if (p_parPaires) {
        pv_bas = p_indice > 0 ? couture(2 * p_indice - 1) : nullptr;
        pv_haut = p_indice < p_zone.GetNbPanneaux() - 1 ? couture(2 * p_indice) : nullptr;
    } else {
        pv_bas = p_indice > 0 ? couture(p_indice - 1) : nullptr;
        pv_haut = couture(p_indice);
    }
}

t_vect3 PointSurSurface(t_arbre_zones& p_zone, t_vect2 p_point) {
    bool dehors = false;
    bool surMoule = false;
    return p_zone.Point_PlanRef_To_Surface(p_point, dehors, surMoule, true, false, false);
}

bool CoteLointainDesCoins(const t_polygone_2d& p_coins, t_vect2 p_A, t_vect2 p_B, t_vect2& pv_debut,
                          t_vect2& pv_fin) {
    const int32_t ia = p_coins.trouveIndicePointPlusProche(p_A);
    const int32_t ib = p_coins.trouveIndicePointPlusProche(p_B);
    if (ia < 0 || ib < 0 || ia == ib)
        return false;
    // The long way round passes the side across from the seam.
    const std::unique_ptr<t_polygone_2d> chemin =
        p_coins.fragment(ia, ib, true, !p_coins.SensParcoursPlusCourtIsIndicesCroissant(ia, ib));
    chemin->retirer_doublons_consecutif(kDoublonCoinsLointains, false, false);
    t_polygone_2d R;
    for (int32_t k = 0; k < chemin->GetCount(); ++k) {
        const bool bout = k == 0 || k == chemin->GetCount() - 1;
        if (bout || std::fabs(chemin->AngleAuPoint(k, false, false)) >= kAngleCoinLointain)
            R.Ajouter(chemin->Items(k));
    }
    const int32_t n = R.GetCount();
    if (n < 2)
        return false;
    const int32_t ra = R.trouveIndicePointPlusProche(p_A);
    const int32_t rb = R.trouveIndicePointPlusProche(p_B);
    const bool bordsExclus = n >= kPointsCoteLointainSansBords;
    const auto suivant = [n](int32_t p_k) { return (p_k + 1) % n; };
    int32_t choisi = ra;
    float longueur = bordsExclus ? 0.0f : vect2_distance(R.Items(ra), R.Items(suivant(ra)));
    int32_t k = suivant(ra);
    for (int32_t pas = 0; k != rb && pas < n + 2; ++pas, k = suivant(k)) {
        if (bordsExclus && suivant(k) == rb)
            continue;
        const float l = vect2_distance(R.Items(k), R.Items(suivant(k)));
        if (l > longueur) {
            longueur = l;
            choisi = k;
        }
    }
    pv_debut = R.Items(choisi);
    pv_fin = R.Items(suivant(choisi));
    return true;
}

bool SegmentTouchesEitherIndex(int32_t p_a, int32_t p_b, int32_t p_n, int32_t p_s) {
    const int32_t m = p_n - 1;
    const auto ramene = [m](int32_t p_i) { return p_i >= m ? 0 : p_i; };
    const int32_t a = ramene(p_a);
    const int32_t b = ramene(p_b);
    const int32_t s = ramene(p_s);
    const int32_t e = s + 1 >= m ? 0 : s + 1;
    return a == s || a == e || b == s || b == e;
}

void t_arbre_zones::FillPanelSeamInfos(t_3dAdevelopper& pv_maillage, int32_t p_indice, int32_t p_iNoeud0,
                                       int32_t p_iExt0, const t_polygone_3d* p_polyBas,
                                       const t_polygone_3d* p_polyHaut) {
    const Releve releve{*this, pv_maillage, p_iNoeud0, p_iExt0};
    t_info_coutures info = record_vierge();
    t_couture* bas = nullptr;
    t_couture* haut = nullptr;
    CouturesDuPanneau(*this, p_indice, GetTypeDelimitationPanneau() == 1, bas, haut);
    if (bas == nullptr && haut == nullptr && p_polyBas == nullptr && p_polyHaut == nullptr) {
        cotes_sans_couture(releve, info);
    } else {
        const struct {
            t_couture* couture;
            const t_polygone_3d* poly;
            t_couture* autre;
            CoteInfo cote;
            bool haut;
        } cotes[] = {{bas, p_polyBas, haut, cote_bas(info), false},
                     {haut, p_polyHaut, bas, cote_haut(info), true}};
        for (const auto& c : cotes) {
            if (c.couture != nullptr)
                cote_depuis_couture(releve, *c.couture, c.cote, c.haut, false, info);
            else if (c.poly != nullptr)
                cote_depuis_polyligne(releve, c.cote, *c.poly);
            else
                cote_depuis_coins(releve, p_indice, c.cote, c.haut, c.autre);
        }
    }
    pv_maillage.Getinfo_coutures().set_element(-1, info);
}

void t_arbre_zones::FillPatchSeamInfos(t_3dAdevelopper& pv_maillage, int32_t p_indiceCouture,
                                       int32_t p_indiceSousPatch, int32_t p_iNoeud0, int32_t p_iExt0) {
    const Releve releve{*this, pv_maillage, p_iNoeud0, p_iExt0};
    t_info_coutures info = record_vierge();
    if (get_PatchInterne(p_indiceCouture)->GetType_Couture_Patch_Interne() == 0) {
        cotes_patch_libre(releve, get_coins_patchInterne3D(p_indiceCouture, p_indiceSousPatch), info);
    } else {
        const int32_t support = get_indicesPanneauxSupport(p_indiceCouture, p_indiceSousPatch);
        t_couture* bas = nullptr;
        t_couture* haut = nullptr;
        if (support >= 0)
            CouturesDuPanneau(*this, support, false, bas, haut);
        cotes_patch_induit(releve, support, bas, haut, info);
    }
    pv_maillage.Getinfo_coutures().set_element(-1, info);
}

} // namespace tv
