#include "script_operations/script_reference.h"

#include "curves/courbe.h"
#include "curves/crossings2d.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "curves/triangle_tools.h"
#include "foundation/list_ops.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "platform/notifier.h"
#include "seams/couture.h"
#include "surface/contour_zone.h"
#include "surface/sail_context.h"
#include "surface/skeleton.h"
#include "zones/arbre_zones.h"
#include "zones/script_decoupe.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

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

t_vect3 sur_voile(t_arbre_zones& p_zone, t_vect2 p_point) {
    bool horsSurface = false;
    bool surMoule = false;
    return p_zone.Point_PlanRef_To_Surface(p_point, horsSurface, surMoule, true, false, false);
}

// ---------------------------------------------------------------------------------------------
// The reference search
// ---------------------------------------------------------------------------------------------

using enum T_TypeDecoupe;

constexpr float kPi = std::numbers::pi_v<float>;
// The block overlap below which star and finger patches overlap their neighbours by a negative
// amount.
constexpr float kRecouvrementNegatif = -1e-6f;
// A working polygon of fewer vertices than this may be compact; one of fewer than four works on
// the outline.
constexpr int32_t kPointsPolygoneCompact = 10;
constexpr int32_t kPointsPolygoneMinimal = 4;
// A polygon whose width across its main axis, divided by its length, is below this is compact.
constexpr float kRapportCompact = 20.0f;
// The test point of a corner's side lies this fraction of its shorter edge away from it.
constexpr float kFractionPointTestCoin = 0.001f;
// Radial blocks without a panel width advance by this fraction of the farthest vertex.
constexpr float kFractionPorteeRadiale = 0.2f;
// The fan lines of cross-cut blocks are prolonged by this at both ends.
constexpr float kProlongementEventail = 5.0f;
// The cross-cut direction read for an index outside the table, or for the string curve when the
// zone has none: along the leech.
constexpr int32_t kDirectionCrossCutChute = 12;
constexpr int32_t kDirectionCrossCutCourbe = 16;
constexpr int32_t kDernierTypeConnu = 44;
constexpr const char* kMessageCasNonGere = "Cas non géré";

struct DrapeauxCote {
    bool haut = false;
    bool droite = false;
    bool coin = false;
    bool sens = false;
};

bool entre(T_TypeDecoupe p_type, T_TypeDecoupe p_premier, T_TypeDecoupe p_dernier) {
    return p_type >= p_premier && p_type <= p_dernier;
}
bool est_etoile(T_TypeDecoupe t) {
    return entre(t, TD_PatchEtoileBG, TD_PatchEtoileHD);
}
bool est_doigts(T_TypeDecoupe t) {
    return entre(t, TD_PatchDoigtsBG, TD_PatchDoigtsHD);
}
bool est_bloc(T_TypeDecoupe t) {
    return entre(t, TD_PatchBlocBG, TD_PatchBlocHD);
}
bool est_radial(T_TypeDecoupe t) {
    return entre(t, TD_RadialBG, TD_RadialHD);
}
bool est_radial_patch(T_TypeDecoupe t) {
    return entre(t, TD_PatchRadialBG, TD_PatchRadialHD);
}
bool est_patch(T_TypeDecoupe t) {
    return entre(t, TD_PatchEtoileBG, TD_PatchBlocHD) || est_doigts(t);
}

// Where the block starts relative to the zone's centre, and how it goes on.
DrapeauxCote drapeaux(T_TypeDecoupe p_type) {
    switch (p_type) {
    case TD_RadialBG:
    case TD_PatchRadialBG:
    case TD_PatchEtoileBG:
    case TD_PatchBlocBG:
    case TD_PatchDoigtsBG:
    case TD_SanglesBG:
        return {false, false, true, false};
    case TD_RadialBD:
    case TD_PatchRadialBD:
    case TD_PatchEtoileBD:
    case TD_PatchBlocBD:
    case TD_PatchDoigtsBD:
    case TD_SanglesBD:
        return {false, true, true, true};
    case TD_RadialHG:
    case TD_PatchRadialHG:
    case TD_PatchEtoileHG:
    case TD_PatchBlocHG:
    case TD_PatchDoigtsHG:
    case TD_SanglesHG:
    case TD_ShapeCurveScript:
        return {true, false, true, true};
    case TD_RadialHD:
    case TD_PatchRadialHD:
    case TD_PatchEtoileHD:
    case TD_PatchBlocHD:
    case TD_PatchDoigtsHD:
    case TD_SanglesHD:
        return {true, true, true, false};
    case TD_VerticalGD:
    case TD_PatchVerticalGD:
        return {true, false, false, true};
    case TD_HorizontalHB:
    case TD_PatchHorizontalHB:
    case TD_RepartiG:
    case TD_PatchRepartiG:
        return {true, false, false, false};
    case TD_VerticalDG:
    case TD_PatchVerticalDG:
    case TD_RepartiH:
    case TD_PatchRepartiH:
        return {true, true, false, false};
    case TD_HorizontalBH:
    case TD_PatchHorizontalBH:
    case TD_QuarnellDkCrossCut:
        return {false, false, false, true};
    case TD_RepartiB:
    case TD_PatchRepartiB:
        return {false, false, false, false};
    case TD_RepartiD:
    case TD_PatchRepartiD:
    case TD_Custom:
    case TD_CrossCut:
    case TD_AdvancedCrossCut:
        return {false, true, false, false};
    }
    return {};
}

// Angles in [0, 2 pi).
float angle_positif(float p_angle) {
    float a = std::fmod(p_angle, 2.0f * kPi);
    if (a < 0.0f)
        a += 2.0f * kPi;
    return a >= 2.0f * kPi ? 0.0f : a;
}
float angle_de(t_vect2 p_v) {
    return angle_positif(std::atan2(p_v[1], p_v[0]));
}
t_vect2 quart_trigo(t_vect2 p_v) {
    return {-p_v[1], p_v[0]};
}
t_vect2 quart_horaire(t_vect2 p_v) {
    return {p_v[1], -p_v[0]};
}
// The vertex of the closed polygon nearest p_point, the closing vertex left out.
int32_t sommet_proche(const t_polygone_2d& p_poly, t_vect2 p_point) {
    return Rechercher_indice_point_le_plus_proche(p_poly, p_point, p_poly.GetCount() < 2);
}

int32_t precedent(const t_polygone_2d& p_poly, int32_t p_i) {
    return p_i <= 0 ? p_poly.GetCount() - 2 : p_i - 1;
}
int32_t suivant(const t_polygone_2d& p_poly, int32_t p_i) {
    return p_i >= p_poly.GetCount() - 1 ? 1 : p_i + 1;
}

// The plane ends of the seam's curve.
void extremites(const t_couture& p_couture, t_vect2& pv_debut, t_vect2& pv_fin) {
    const t_courbe* courbe = p_couture.Getcourbe();
    const t_vect3 a = courbe != nullptr ? courbe->Point_a(0.0f) : t_vect3{};
    const t_vect3 b = courbe != nullptr ? courbe->Point_a(1.0f) : t_vect3{};
    pv_debut = {a[0], a[1]};
    pv_fin = {b[0], b[1]};
}

// The corner of the working polygon on the kind's side of the centre whose opening faces the
// target angle best; the earlier one on ties.
int32_t recherche_coin(const t_polygone_2d& W, t_vect2 p_centre, const DrapeauxCote& p_d) {
    const int32_t n = W.GetCount();
    const float cible = p_d.haut ? (p_d.droite ? kPi / 4.0f : 3.0f * kPi / 4.0f)
                                 : (p_d.droite ? 7.0f * kPi / 4.0f : 5.0f * kPi / 4.0f);
    std::vector<int32_t> candidats;
    for (int pass = 0; pass < 2 && candidats.empty(); ++pass)
        for (int32_t i = 0; i + 1 < n; ++i) {
            const t_vect2 P = W.get_element(i);
            const bool haut = (P[1] > p_centre[1]) == p_d.haut;
            const bool droite = (P[0] > p_centre[0]) == p_d.droite;
            if (pass == 0 ? haut && droite : haut || droite)
                candidats.push_back(i);
        }
    int32_t meilleur = candidats.empty() ? 0 : candidats.front();
    float scoreMin = -1.0f;
    for (const int32_t i : candidats) {
        const t_vect2 P = W.get_element(i);
        const t_vect2 avant = W.get_element(precedent(W, i));
        const t_vect2 apres = W.get_element(i + 1);
        float score = 0.0f;
        if (n - 1 > 3) {
            const float a1 = angle_de(point2d_difference(avant, P));
            const float a2 = angle_de(point2d_difference(apres, P));
            const float bissectrice = angle_positif(0.5f * (a1 + a2));
            const float oppose = angle_positif(bissectrice - kPi);
            const float cote = std::min(vect2_distance(avant, P), vect2_distance(apres, P));
            const t_vect2 test = {P[0] + kFractionPointTestCoin * cote * std::cos(oppose),
                                  P[1] + kFractionPointTestCoin * cote * std::sin(oppose)};
            score = W.est_interieur(test) ? std::fabs(bissectrice - cible) : std::fabs(oppose - cible);
        } else {
            score = std::fabs(angle_de(point2d_difference(P, avant)) - cible);
        }
        if (scoreMin < 0.0f || score < scoreMin) {
            scoreMin = score;
            meilleur = i;
        }
    }
    return meilleur;
}

// The angle between two points seen from the plane's origin, in [0, pi].
float ecart_depuis_origine(t_vect2 p_a, t_vect2 p_b) {
    return std::fabs(vect2_angle(p_a, p_b));
}

// The line of a cross-cut direction on the zone's plane, and its fan polyline (none when
// p_eventail is left empty).
bool ligne_crosscut(t_arbre_zones& p_zone, t_contour_zone& p_contour, int32_t p_indice, t_vect2& pv_S,
                    t_vect2& pv_T, t_polygone_2d& pv_eventail) {
    if (p_indice == kDirectionCrossCutCourbe) {
        t_couture* courbe = p_zone.NbCourbeStringSail() > 0 ? p_zone.get_courbeStringSail(0) : nullptr;
        const t_polygone_3d* poly = courbe != nullptr ? &courbe->Getpolygone3d() : nullptr;
        if (poly == nullptr || poly->GetCount() < 2)
            return false;
        pv_S = p_contour.Projeter_Point3d_Sur_PlanRef(poly->premier());
        pv_T = p_contour.Projeter_Point3d_Sur_PlanRef(poly->dernier());
        if (auto projete = p_contour.Projeter_Poly3d_Sur_PlanRef(*poly))
            pv_eventail.transfererFrom(*projete);
        return true;
    }
    ISailContext* voile = p_zone.GetVoile();
    const t_skeleton* squelette = voile != nullptr ? voile->Getskeleton() : nullptr;
    if (squelette == nullptr)
        return false;
    const t_triangle& t = squelette->Gettriangle();
    // Clew, head, tack, peak, in the order of the table's rows.
    const std::array<t_vect3, 4> coins{t.ecoute, t.drisse, t.amure, t.corne};
    static constexpr std::array<std::array<int32_t, 2>, 16> kLignes{{{0, 1},
                                                                     {0, 2},
                                                                     {0, 3},
                                                                     {1, 0},
                                                                     {1, 2},
                                                                     {1, 3},
                                                                     {2, 0},
                                                                     {2, 1},
                                                                     {2, 3},
                                                                     {3, 0},
                                                                     {3, 1},
                                                                     {3, 2},
                                                                     {0, 3},
                                                                     {2, 1},
                                                                     {0, 2},
                                                                     {3, 1}}};
    const auto& ligne = kLignes[static_cast<size_t>(p_indice)];
    pv_S = p_contour.Projeter_Point3d_Sur_PlanRef(coins[static_cast<size_t>(ligne[0])]);
    pv_T = p_contour.Projeter_Point3d_Sur_PlanRef(coins[static_cast<size_t>(ligne[1])]);
    if (p_indice >= kDirectionCrossCutChute) {
        t_polygone_3d bord;
        const bool ok = p_indice == 12   ? voile->FillPolysChute(bord, false)
                        : p_indice == 13 ? voile->FillPolysGuindant(bord, false)
                        : p_indice == 14 ? voile->FillPolysBordure(bord, false)
                                         : voile->FillPolysCorne(bord, false);
        if (ok && bord.GetCount() > 0)
            if (auto projete = p_contour.Projeter_Poly3d_Sur_PlanRef(bord))
                pv_eventail.transfererFrom(*projete);
    }
    return true;
}

// The working state of Script_RechercherReference, handed from step to step: the block's kind
// and side flags, the working polygon with its centre, what the reference held before, the last
// seam, and the reference and second points as they are found.
struct RechercheReference {
    t_arbre_zones& zone;
    t_reference_decoupe& ref;
    T_BlocScriptDecoupe& blocScript;
    t_contour_zone& contour;
    const T_TypeDecoupe type;
    const bool etoile;
    const bool doigts;
    const bool bloc;
    const int32_t nbCoutures;

    // The working polygon, its centre, and whether it is the outline itself.
    t_polygone_2d W;
    t_vect2 centre{0.0f, 0.0f};
    bool modeContour = false;
    int32_t n = 0;

    bool initialisee = false;
    bool nouveauBloc = false;
    bool autreType = false;
    DrapeauxCote d;
    t_couture* derniere = nullptr;
    t_vect2 offsetCentre{};
    bool avecOffsetCentre = false;

    // The reference vertex, and the second one when something decides it already.
    int32_t iRef = -1;
    int32_t iSecond = -1;
    t_vect2 reference{};
    t_vect2 second{};
    bool secondConnu = false;
    // How far finger patches start from the corner.
    float portee = 0.0f;

    RechercheReference(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                       T_BlocScriptDecoupe& p_BlocScript, t_contour_zone& p_contour)
        : zone(p_zone), ref(p_reference), blocScript(p_BlocScript), contour(p_contour),
          type(p_BlocScript.f_typeDecoupe), etoile(est_etoile(type)), doigts(est_doigts(type)),
          bloc(est_bloc(type)), nbCoutures(p_zone.NbCoutures()) {}
};

// How the panels are delimited while the block is placed.
void delimiter_panneaux_pour_pose(const RechercheReference& p_r) {
    if (p_r.etoile || p_r.doigts) {
        p_r.zone.f_TypeDelimitationPanneauPourPose = 1;
        p_r.zone.f_OptionDelimitationPanneauPourPose =
            p_r.blocScript.f_recouvrement < kRecouvrementNegatif ? 1 : 0;
    } else {
        p_r.zone.f_TypeDelimitationPanneauPourPose = p_r.bloc ? 2 : 0;
        p_r.zone.f_OptionDelimitationPanneauPourPose = 0;
    }
}

// The working polygon: the zone's corners for patches, else the corners of the part still to be
// cut; a compact or small one is centred on the matching outline, and a small one (but for patch
// blocks) gives way to that outline. False when there is nothing to work on.
bool preparer_polygone_de_travail(RechercheReference& pv_r) {
    t_polygone_2d& W = pv_r.W;
    t_polygone_2d A;
    if (est_patch(pv_r.type)) {
        W.transfererFrom(pv_r.contour.Getcoins_projete());
        A.transfererFrom(pv_r.contour.Getpolygone_projete());
    } else {
        if (pv_r.nbCoutures >= pv_r.zone.f_contoursEtCoinsInternes_ok->GetCount())
            return false;
        W.transfererFrom(pv_r.zone.get_coins_interne(pv_r.nbCoutures));
        A.transfererFrom(pv_r.zone.get_contour_interne(pv_r.nbCoutures));
    }
    // Vertices, the closing one left out.
    const auto sommets = [](const t_polygone_2d& p_poly) { return p_poly.GetCount() - 1; };
    bool compact = false;
    if (sommets(W) < kPointsPolygoneCompact) {
        float longueur = 0.0f;
        float largeur = 0.0f;
        W.GetDimensionsMax(longueur, largeur);
        compact = longueur > kValeurNulle && largeur / longueur < kRapportCompact;
    }
    if (sommets(W) < kPointsPolygoneMinimal || compact)
        pv_r.centre = A.GetBaryCentre();
    if (sommets(W) < kPointsPolygoneMinimal && !pv_r.bloc) {
        W.transfererFrom(A);
        pv_r.modeContour = true;
    }
    if (W.GetCount() < 2)
        return false;
    pv_r.n = W.GetCount();
    return true;
}

// What the reference held before, the block's side flags, and the last seam.
void lire_etat_precedent(RechercheReference& pv_r) {
    pv_r.initialisee = pv_r.ref.GetInitialisee();
    pv_r.nouveauBloc = pv_r.ref.GetNouveauBloc();
    if (static_cast<int32_t>(pv_r.type) > kDernierTypeConnu) {
        if (!pv_r.initialisee)
            Notice(kMessageCasNonGere);
    } else {
        pv_r.d = drapeaux(pv_r.type);
    }
    const T_BlocScriptDecoupe* blocPrecedent = pv_r.ref.GetBlocScriptCorresp();
    pv_r.autreType =
        !pv_r.initialisee || blocPrecedent == nullptr || blocPrecedent->f_typeDecoupe != pv_r.type;
    pv_r.derniere = pv_r.nbCoutures > 0 ? pv_r.zone.get_couture(pv_r.nbCoutures - 1) : nullptr;
    pv_r.offsetCentre = {pv_r.blocScript.f_CenterHorizontalOffset, pv_r.blocScript.f_CenterVerticalOffset};
    pv_r.avecOffsetCentre =
        std::fabs(pv_r.offsetCentre[0]) > kValeurNulle || std::fabs(pv_r.offsetCentre[1]) > kValeurNulle;
}

// The vertices nearest the last seam's ends, the first end chosen by p_debutPremier.
bool depuis_derniere_couture(RechercheReference& pv_r, bool p_debutPremier) {
    if (pv_r.derniere == nullptr)
        return false;
    t_vect2 debut;
    t_vect2 fin;
    extremites(*pv_r.derniere, debut, fin);
    if (!p_debutPremier)
        std::swap(debut, fin);
    pv_r.iRef = sommet_proche(pv_r.W, debut);
    pv_r.iSecond = sommet_proche(pv_r.W, fin);
    return pv_r.iRef >= 0 && pv_r.iSecond >= 0;
}

// Whether the last seam's start comes first: its normal along the direction, or no sense to keep.
bool debut_premier_selon_direction(const RechercheReference& p_r) {
    t_vect2 debut;
    t_vect2 fin;
    extremites(*p_r.derniere, debut, fin);
    const t_vect2 normale = quart_trigo(vect2_unit(point2d_difference(fin, debut)));
    return vect2_dot(normale, p_r.ref.GetDirection()) >= 0.0f || !p_r.d.sens;
}

// A custom block starts from two corners of the zone, brought onto its corner list and written
// back into the block. False without corners.
bool coins_de_depart_custom(RechercheReference& pv_r) {
    const t_polygone_2d& coins = pv_r.contour.Getcoins_projete();
    const int32_t dernier = coins.GetCount() - 1;
    if (dernier < 1)
        return false;
    int32_t c1 = pv_r.blocScript.f_indiceCoinDepart1;
    int32_t c2 = pv_r.blocScript.f_indiceCoinDepart2;
    if (c1 >= dernier || c1 < 0)
        c1 = c2 != 0 ? 0 : dernier - 1;
    if (c2 >= dernier || c2 < 0)
        c2 = c1 == 0 ? dernier - 1 : 0;
    pv_r.blocScript.f_indiceCoinDepart1 = c1;
    pv_r.blocScript.f_indiceCoinDepart2 = c2;
    pv_r.reference = coins.get_element(c1);
    pv_r.second = coins.get_element(c2);
    return true;
}

// A cross-cut block starts from the foot, on its direction's line, of the working polygon's
// vertex nearest the line's start along it, and advances square to the line; the fan polyline
// of an edge or curve direction is taken too. False without a line.
bool depart_sur_ligne_crosscut(RechercheReference& pv_r) {
    int32_t indice = pv_r.blocScript.f_indiceDirectionCrossCut;
    if (indice < 0 || indice > kDirectionCrossCutCourbe) {
        Notice("Cross-cut direction " + std::to_string(indice) + " read as " +
               std::to_string(kDirectionCrossCutChute));
        indice = kDirectionCrossCutChute;
    }
    if (indice == kDirectionCrossCutCourbe && pv_r.zone.NbCourbeStringSail() == 0)
        indice = kDirectionCrossCutChute;
    t_vect2 S;
    t_vect2 T;
    t_polygone_2d eventail;
    if (!ligne_crosscut(pv_r.zone, pv_r.contour, indice, S, T, eventail))
        return false;
    const t_vect2 ST = point2d_difference(T, S);
    const float l2 = vect2_dot(ST, ST);
    if (l2 <= 0.0f)
        return false;
    float tMin = -1.0f;
    float tPied = 0.0f;
    for (int32_t i = 0; i < pv_r.n; ++i) {
        const float t = vect2_dot(ST, point2d_difference(pv_r.W.get_element(i), S));
        if (tMin < 0.0f || std::fabs(t) < tMin) {
            tMin = std::fabs(t);
            tPied = t / l2;
        }
    }
    pv_r.reference = {S[0] + tPied * ST[0], S[1] + tPied * ST[1]};
    pv_r.second = vect2_add(pv_r.reference, quart_horaire(ST));
    if (indice >= kDirectionCrossCutChute) {
        pv_r.ref.GetPolygoneFanProjete().transfererFrom(eventail);
        pv_r.ref.GetPolygoneFanProjete().prolongerDe(kProlongementEventail, true, true);
    }
    return true;
}

// Custom and cross-cut blocks: both points from the block at its start, else from the last seam;
// the reference polyline starts at the reference point. False when they cannot be found.
bool points_custom_ou_crosscut(RechercheReference& pv_r) {
    if (!pv_r.initialisee || pv_r.nouveauBloc) {
        if (!(pv_r.type == TD_Custom ? coins_de_depart_custom(pv_r) : depart_sur_ligne_crosscut(pv_r)))
            return false;
    } else {
        if (!depuis_derniere_couture(pv_r, pv_r.derniere != nullptr && debut_premier_selon_direction(pv_r)))
            return false;
        pv_r.reference = pv_r.W.get_element(pv_r.iRef);
        pv_r.second = pv_r.W.get_element(pv_r.iSecond);
    }
    pv_r.secondConnu = true;
    pv_r.iRef = sommet_proche(pv_r.W, pv_r.reference);
    t_polygone_2d& polyligne = pv_r.ref.GetPolygone();
    polyligne.vider();
    polyligne.Ajouter(pv_r.reference);
    return true;
}

// A new corner, searched on the kind's side of the centre; at a first search a corner facing
// away from the block's former reference gives way to the neighbour facing it better.
int32_t nouveau_coin(const RechercheReference& p_r) {
    const t_polygone_2d& W = p_r.W;
    int32_t iRef = recherche_coin(W, p_r.centre, p_r.d);
    if (!p_r.initialisee && p_r.blocScript.f_oldReferenceDefined &&
        ecart_depuis_origine(W.get_element(iRef), p_r.blocScript.f_oldReferenceDirection) > kPi / 2.0f) {
        const int32_t s = W.IndiceSuivant(iRef, true, true);
        const int32_t p = W.IndicePrecedent(iRef, true, true);
        const t_vect2 ancien = p_r.blocScript.f_oldReferenceDirection;
        iRef = ecart_depuis_origine(W.get_element(s), ancien) < ecart_depuis_origine(W.get_element(p), ancien)
                   ? s
                   : p;
    }
    return iRef;
}

// The reference vertex of the other kinds: carried on from the previous reference or the last
// seam, or a new corner when the zone has no seam or a block of another kind starts.
void sommet_de_reference(RechercheReference& pv_r) {
    const t_polygone_2d& W = pv_r.W;
    if (pv_r.d.coin && pv_r.initialisee && !pv_r.nouveauBloc) {
        if ((est_radial(pv_r.type) || est_radial_patch(pv_r.type)) && pv_r.derniere != nullptr) {
            t_vect2 debut;
            t_vect2 fin;
            extremites(*pv_r.derniere, debut, fin);
            const bool debutPlusProche =
                vect2_distance_sq(debut, pv_r.ref.GetPoint()) <= vect2_distance_sq(fin, pv_r.ref.GetPoint());
            depuis_derniere_couture(pv_r, debutPlusProche);
            pv_r.secondConnu = true;
        } else {
            pv_r.iRef = sommet_proche(W, pv_r.ref.GetPoint());
        }
    } else if (pv_r.nbCoutures == 0 || (pv_r.nouveauBloc && pv_r.autreType)) {
        pv_r.iRef = nouveau_coin(pv_r);
    } else if (pv_r.doigts) {
        pv_r.iRef = sommet_proche(W, pv_r.ref.GetPoint());
    } else {
        const t_polygone_2d& polyligne = pv_r.ref.GetPolygone();
        bool debutPremier = true;
        if (pv_r.derniere != nullptr && polyligne.GetCount() > 0) {
            t_vect2 debut;
            t_vect2 fin;
            extremites(*pv_r.derniere, debut, fin);
            debutPremier = vect2_dot(point2d_difference(fin, debut),
                                     point2d_difference(polyligne.dernier(), polyligne.premier())) >= 0.0f;
        }
        if (depuis_derniere_couture(pv_r, debutPremier))
            pv_r.secondConnu = true;
        else
            pv_r.iRef = sommet_proche(W, pv_r.ref.GetPoint());
    }
}

// Finger patches start no farther than a panel from the corner: the reference point moves to
// the middle of an edge shorter, on the sail, than the span.
void rapprocher_doigts_du_coin(RechercheReference& pv_r) {
    const t_polygone_2d& W = pv_r.W;
    const t_vect2 avant = W.get_element(precedent(W, pv_r.iRef));
    if (pv_r.blocScript.f_typeSeparationZone == 1) {
        pv_r.portee = pv_r.blocScript.f_largeurPanneau;
    } else {
        t_reference_decoupe provisoire;
        provisoire.GetPolygone().Ajouter(pv_r.reference);
        provisoire.GetPolygone().Ajouter(avant);
        t_vect2 dir = vect2_unit(quart_trigo(point2d_difference(avant, pv_r.reference)));
        if (vect2_dot(dir, point2d_difference(t_vect2{0.0f, 0.0f}, pv_r.reference)) < 0.0f)
            dir = {-dir[0], -dir[1]};
        provisoire.SetDirection(dir);
        try {
            pv_r.portee = pv_r.zone.LargeurPanneau(0, &provisoire, 0) /
                          static_cast<float>(std::max(pv_r.blocScript.f_nombrePanneauDansZone, 1));
        } catch (const std::exception&) {
            pv_r.portee = 0.0f;
        }
    }
    const t_vect3 R3 = sur_voile(pv_r.zone, pv_r.reference);
    const t_vect2 apres = W.get_element(suivant(W, pv_r.iRef));
    if (vect3_distance(R3, sur_voile(pv_r.zone, avant)) < pv_r.portee)
        pv_r.reference = vect2_middle(pv_r.reference, avant);
    else if (vect3_distance(R3, sur_voile(pv_r.zone, apres)) < pv_r.portee)
        pv_r.reference = vect2_middle(pv_r.reference, apres);
}

// The second point beside the reference vertex: its previous or next vertex (for fingers and
// radials, the points a span away along the outline), the one on the kind's sense at a first
// block, else the one further along the direction of advance.
void second_point_voisin(RechercheReference& pv_r) {
    const t_polygone_2d& W = pv_r.W;
    int32_t iAvant = precedent(W, pv_r.iRef);
    int32_t iApres = suivant(W, pv_r.iRef);
    t_vect2 avant = W.get_element(iAvant);
    t_vect2 apres = W.get_element(iApres);
    float pas = -1.0f;
    if (pv_r.doigts) {
        pas = pv_r.portee;
    } else if (est_radial(pv_r.type)) {
        if (pv_r.blocScript.f_typeSeparationZone == 1) {
            pas = pv_r.blocScript.f_largeurPanneau;
        } else {
            const int32_t loin = W.trouveIndicePointPlusLoin(pv_r.reference);
            pas = loin >= 0 ? kFractionPorteeRadiale * vect2_distance(W.get_element(loin), pv_r.reference)
                            : 0.0f;
        }
    }
    if (pas >= 0.0f) {
        const t_vect3 R3 = sur_voile(pv_r.zone, pv_r.reference);
        avant = WalkContourToSurfaceDistance(pv_r.zone, W, pv_r.iRef, true, R3, pas, pv_r.modeContour);
        apres = WalkContourToSurfaceDistance(pv_r.zone, W, pv_r.iRef, false, R3, pas, pv_r.modeContour);
        iAvant = sommet_proche(W, avant);
        iApres = sommet_proche(W, apres);
    }
    bool prendAvant = false;
    if (pv_r.nouveauBloc && !pv_r.initialisee) {
        const float a =
            vect2_angle(point2d_difference(avant, pv_r.reference), point2d_difference(apres, pv_r.reference));
        prendAvant = (pv_r.d.sens && a > 0.0f) || (!pv_r.d.sens && a < 0.0f);
    } else {
        const t_vect2 dir = pv_r.ref.GetDirection();
        const auto tourne = [&](t_vect2 p_point) {
            t_vect2 v = vect2_unit(quart_trigo(point2d_difference(p_point, pv_r.reference)));
            return vect2_dot(v, dir) < 0.0f ? t_vect2{-v[0], -v[1]} : v;
        };
        prendAvant = vect2_dot(tourne(avant), dir) > vect2_dot(tourne(apres), dir);
    }
    pv_r.second = prendAvant ? avant : apres;
    pv_r.iSecond = prendAvant ? iAvant : iApres;
}

// The second point: the vertex already known, one beside the reference vertex, or, for star and
// finger patches going on, the last seam's end farther from the patch's centre.
void second_point(RechercheReference& pv_r) {
    const t_polygone_2d& W = pv_r.W;
    if (!(pv_r.etoile || pv_r.doigts) || pv_r.nbCoutures == 0 || (pv_r.nouveauBloc && pv_r.autreType)) {
        if (pv_r.secondConnu)
            pv_r.second = W.get_element(pv_r.iSecond);
        else
            second_point_voisin(pv_r);
    } else if (pv_r.derniere != nullptr) {
        const t_vect2 centrePatch = vect2_add(pv_r.reference, pv_r.offsetCentre);
        t_vect2 debut;
        t_vect2 fin;
        extremites(*pv_r.derniere, debut, fin);
        pv_r.second =
            vect2_distance_sq(debut, centrePatch) >= vect2_distance_sq(fin, centrePatch) ? debut : fin;
        pv_r.iSecond = sommet_proche(W, pv_r.second);
    } else {
        pv_r.second = W.get_element(suivant(W, pv_r.iRef));
    }
}

// The other kinds: the reference vertex and point, the finger patches' approach, the reference
// polyline restarted, and the second point. False without a reference vertex.
bool points_des_autres_types(RechercheReference& pv_r) {
    sommet_de_reference(pv_r);
    if (pv_r.iRef < 0 || pv_r.iRef >= pv_r.n)
        return false;
    pv_r.reference = pv_r.W.get_element(pv_r.iRef);
    pv_r.blocScript.f_CentreReference = sur_voile(pv_r.zone, pv_r.reference);
    if (pv_r.doigts && !pv_r.modeContour)
        rapprocher_doigts_du_coin(pv_r);

    pv_r.ref.SetPoint(pv_r.reference);
    t_polygone_2d& polyligne = pv_r.ref.GetPolygone();
    if (!pv_r.bloc) {
        polyligne.vider();
        polyligne.Ajouter(pv_r.reference);
    } else if (pv_r.nouveauBloc) {
        polyligne.vider();
        polyligne.Ajouter(pv_r.W.get_element(pv_r.n - 2));
    }
    second_point(pv_r);
    return true;
}

// Radial patches with a centre offset go on past the straight vertices towards it.
void pousser_second_vers_offset(RechercheReference& pv_r) {
    const t_polygone_2d& W = pv_r.W;
    t_vect2 v = vect2_unit(point2d_difference(pv_r.second, pv_r.reference));
    v = vect2_scale(v, std::fabs(v[0]) >= std::fabs(v[1]) ? pv_r.offsetCentre[0] : pv_r.offsetCentre[1]);
    for (int32_t pas = 0;
         pas < pv_r.n && std::fabs(W.AngleAuPoint(pv_r.iSecond, true, true)) < kAngleSommetContour; ++pas) {
        const int32_t s = suivant(W, pv_r.iSecond);
        const int32_t p = precedent(W, pv_r.iSecond);
        const float ds = vect2_dot(point2d_difference(W.get_element(s), W.get_element(pv_r.iSecond)), v);
        const float dp = vect2_dot(point2d_difference(W.get_element(p), W.get_element(pv_r.iSecond)), v);
        if (ds <= 0.0f && dp <= 0.0f)
            break;
        pv_r.iSecond = ds >= dp ? s : p;
        pv_r.second = W.get_element(pv_r.iSecond);
    }
}

// The reference polyline ends at the second point; a patch block's new polyline runs on along
// the zone outline after its closing corner.
void completer_polyligne(RechercheReference& pv_r) {
    t_polygone_2d& polyligne = pv_r.ref.GetPolygone();
    if (!pv_r.bloc) {
        polyligne.Ajouter(pv_r.second);
    } else if (pv_r.nouveauBloc) {
        const t_liste_indice* indices = pv_r.contour.Getindices_coins();
        const t_polygone_2d& O = pv_r.contour.Getpolygone_projete();
        if (indices != nullptr && indices->GetCount() >= 2)
            for (int32_t i = indices->get_valeur(indices->GetCount() - 2) + 1; i < O.GetCount(); ++i)
                polyligne.Ajouter(O.get_element(i));
    }
}

// The direction of advance, away from the centre at first, then on in the same sense.
void poser_direction(RechercheReference& pv_r) {
    const t_vect2 base = pv_r.doigts ? vect2_add(pv_r.reference, pv_r.offsetCentre) : pv_r.reference;
    t_vect2 direction = quart_trigo(point2d_difference(pv_r.second, base));
    const float sensActuel = pv_r.initialisee
                                 ? vect2_dot(direction, pv_r.ref.GetDirection())
                                 : vect2_dot(direction, point2d_difference(pv_r.centre, pv_r.reference));
    if (sensActuel < 0.0f)
        direction = {-direction[0], -direction[1]};
    pv_r.ref.SetDirection(vect2_unit(direction));
    pv_r.ref.SetInitialisee(true);
    pv_r.ref.SetNouveauBloc(false);
    pv_r.ref.SetBlocScriptCorresp(&pv_r.blocScript);
}

// The grain reference of the panels placed: a patch block's corner, or moved by its offset.
void poser_reference_droit_fil(const RechercheReference& p_r) {
    int32_t indiceGrain = 0;
    t_vect2 pointGrain{0.0f, 0.0f};
    if (p_r.bloc) {
        const t_polygone_2d& O = p_r.contour.Getpolygone_projete();
        const t_liste_indice* indices = p_r.contour.Getindices_coins();
        indiceGrain = indices != nullptr && p_r.iRef >= 0 && p_r.iRef < indices->GetCount()
                          ? indices->get_valeur(p_r.iRef)
                          : -1;
        pointGrain =
            indiceGrain >= 0 && indiceGrain < O.GetCount() ? O.get_element(indiceGrain) : p_r.reference;
        if (p_r.avecOffsetCentre) {
            indiceGrain = O.trouveIndicePointPlusProche(vect2_add(p_r.reference, p_r.offsetCentre));
            if (indiceGrain >= 0)
                pointGrain = O.get_element(indiceGrain);
        }
    }
    p_r.zone.f_IndicePointDansContourProjetePourReferenceDroitFilPanneauPourPose = indiceGrain;
    p_r.zone.f_PointDansContourProjetePourReferenceDroitFilPanneauPourPose = pointGrain;
    p_r.zone.f_IndicePointDansContourProjetePourReferencePanneauPourPose2 = indiceGrain;
    p_r.zone.f_PointDansContourProjetePourReferencePanneauPourPose2 = pointGrain;
}

} // namespace

void Script_RechercherReference(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                                T_BlocScriptDecoupe& p_BlocScript) {
    t_contour_zone* contour = p_zone.Getcontour_zone();
    if (contour == nullptr)
        return;
    RechercheReference r(p_zone, p_reference, p_BlocScript, *contour);
    delimiter_panneaux_pour_pose(r);
    if (!preparer_polygone_de_travail(r))
        return;
    lire_etat_precedent(r);

    const T_TypeDecoupe type = r.type;
    if (type == TD_Custom || type == TD_CrossCut || type == TD_AdvancedCrossCut) {
        if (!points_custom_ou_crosscut(r))
            return;
    } else if (!points_des_autres_types(r)) {
        return;
    }
    if (est_radial_patch(type) && !r.initialisee && r.avecOffsetCentre && r.iSecond >= 0)
        pousser_second_vers_offset(r);
    completer_polyligne(r);
    p_reference.SetPoint(r.reference);

    if (!r.initialisee && !p_BlocScript.f_oldReferenceDefined) {
        p_BlocScript.f_oldReferenceDefined = true;
        p_BlocScript.f_oldReferenceDirection = r.reference;
    }
    poser_direction(r);
    poser_reference_droit_fil(r);
}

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
    const bool croissant = O.SensParcoursPlusCourtIsIndicesCroissant(i1, i2);
    const int32_t voisin = croissant ? O.IndicePointPrecedentNonConfondu(i1, true, true)
                                     : O.IndicePointSuivantNonConfondu(i1, true, true);
    t_vect2 u = vect2_sub(O.get_element(i1), O.get_element(voisin));
    vect2_normalize(u);

    int32_t nombre = p_NbCouturesPoseesDansBloc + 1;
    const int32_t limite = p_BlocScript.f_PatchDoigtsOuBlockThicknessOffsetPanelCount;
    if (limite > 0 && limite < nombre)
        nombre = limite;
    pv_directionOffset =
        vect2_scale(u, static_cast<float>(nombre) * p_BlocScript.f_PatchDoigtsOuBlockThicknessOffset);

    if (p_polyPortionContourReefAvecOffset != nullptr) {
        const std::unique_ptr<t_polygone_2d> portion = O.fragment(i1, i2, true, croissant);
        for (int32_t k = 0; portion != nullptr && k < portion->GetCount(); ++k)
            p_polyPortionContourReefAvecOffset->Ajouter(
                vect2_add(portion->get_element(k), pv_directionOffset));
    }
}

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
