// What a zone tells the sail of its battens, reefs, slides, telltales and bands: one record per
// element with its size, where its ends meet the sail's edges, its angles with the edges and, for
// reefs, the geodesic distances to the head; ordered along the foot, up the leech and along the
// head. Each list is filled on first read and kept until the zone is invalidated.
#include "zones/arbre_zones.h"

#include "foundation/vect_math.h"
#include "platform/text_utils.h"
#include "rig/records/mech_props.h"
#include "seams/couture.h"
#include "seams/infos_latte.h"
#include "seams/liste_coutures.h"
#include "seams/seam_dispositions.h"
#include "surface/contour_zone.h"
#include "surface/sail_context.h"
#include "surface/skeleton.h"
#include "surface/surface_tarv.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace tv {

namespace {

// The corners of a plan's root zone: the clew, the peak, the head, the tack, the clew again.
constexpr int32_t kCoinEcoute = 0;
constexpr int32_t kCoinCorne = 1;
constexpr int32_t kCoinDrisse = 2;
constexpr int32_t kCoinAmure = 3;
// The outline closes on its starting corner, so the clew has two indices and BordEntre accepts
// either.
constexpr int32_t kCoinEcouteFin = 4;
// Keys are below this.
constexpr float kCleMax = 100000000.0f;
// The reef geodesics to the head.
constexpr float kPrecisionGeodesiqueRis = 0.0002f;
constexpr int32_t kIterationsGeodesiqueRis = 100;
constexpr int32_t kDebugGeodesiqueAucun = -1;
// Unused position.
constexpr float kPositionAucune = -1.0f;
// Set as the width of kinds that have none, such as reefs.
constexpr float kLargeurAucune = -1.0f;
constexpr size_t kLongueurInfosMax = 255;

enum class Bord { Aucun, Chute, Tetiere, Guindant, Bordure };

// Names the edge between two consecutive corners, in outline order: 0 then 1 is the leech, while 1
// then 0 gives Aucun. Corners left at -1 also give Aucun.
Bord BordEntre(int32_t p_av, int32_t p_ap) {
    const bool avEcoute = p_av == kCoinEcoute || p_av == kCoinEcouteFin;
    const bool apEcoute = p_ap == kCoinEcoute || p_ap == kCoinEcouteFin;
    if (avEcoute && p_ap == kCoinCorne)
        return Bord::Chute;
    if (p_av == kCoinCorne && p_ap == kCoinDrisse)
        return Bord::Tetiere;
    if (p_av == kCoinDrisse && p_ap == kCoinAmure)
        return Bord::Guindant;
    if (p_av == kCoinAmure && apEcoute)
        return Bord::Bordure;
    return Bord::Aucun;
}

// Where one end of a seam lies on the zone's edges.
struct Extremite {
    // With both lengths, the distance to the next corner is ldev - ldevAv.
    Bord bord = Bord::Aucun;
    float ldevAv = 0.0f; // from the corner before it
    float ldev = 0.0f;   // the length of its stretch
};

// A seam with its place in the zone's list, its two ends and its sort key. The pointer is borrowed
// from the zone; cle counts only when avecCle is set.
struct SituationCouture {
    t_couture* couture = nullptr;
    int32_t indice = 0;
    Extremite e[2];
    bool avecCle = false;
    float cle = 0.0f;
};

float DegresEntre(t_vect3 p_a, t_vect3 p_b) {
    return float(double(vect3_angle(p_a, p_b)) * 180.0 / std::numbers::pi);
}

} // namespace

// The reference returned here and by the four functions below holds until the list is next
// refilled, since a refill replaces the list object.
const t_liste_infosLatte& t_arbre_zones::ListeInfosLatte() {
    return ListeInfos(t_TypeCouture::H_Batten);
}
const t_liste_infosLatte& t_arbre_zones::ListeInfosRis() {
    return ListeInfos(t_TypeCouture::H_Ris);
}
const t_liste_infosLatte& t_arbre_zones::ListeInfosSlides() {
    return ListeInfos(t_TypeCouture::H_Slide);
}
const t_liste_infosLatte& t_arbre_zones::ListeInfosPenons() {
    return ListeInfos(t_TypeCouture::H_Penon);
}
const t_liste_infosLatte& t_arbre_zones::ListeInfosBandeVisu() {
    return ListeInfos(t_TypeCouture::H_BandeVisu);
}

const t_liste_infosLatte& t_arbre_zones::ListeInfos(t_TypeCouture p_type) {
    bool* ok = nullptr;
    std::unique_ptr<t_liste_infosLatte>* liste = ListeEtDrapeauInfos(p_type, ok);
    // An empty list is also marked as filled, so a zone whose plan holds none of these elements
    // does not search again at each read.
    if (!*ok || !*liste) {
        RemplirListesInfosBords(p_type);
        *ok = true;
    }
    return **liste;
}

// Gives the address of the owning pointer, not the list, so that a refill can replace the list and
// ListeInfos then reads the new one through the same address.
std::unique_ptr<t_liste_infosLatte>* t_arbre_zones::ListeEtDrapeauInfos(t_TypeCouture p_type, bool*& pv_ok) {
    switch (p_type) {
    case t_TypeCouture::H_Ris:
        pv_ok = &f_ListeInfosRis_ok;
        return &f_ListeInfosRis;
    case t_TypeCouture::H_Slide:
        pv_ok = &f_ListeInfosSlides_ok;
        return &f_ListeInfosSlides;
    case t_TypeCouture::H_Penon:
        pv_ok = &f_ListeInfosPenons_ok;
        return &f_ListeInfosPenons;
    case t_TypeCouture::H_BandeVisu:
        pv_ok = &f_ListeInfosBandeVisu_ok;
        return &f_ListeInfosBandeVisu;
    // Every other kind shares the batten list.
    default:
        pv_ok = &f_ListeInfosLatte_ok;
        return &f_ListeInfosLatte;
    }
}

// Clears just the flags; the old lists stay in memory until the next read of their kind. Needed
// after each change to the seam list, because the records hold seam indices.
void t_arbre_zones::OublierInfosBords() {
    f_ListeInfosLatte_ok = false;
    f_ListeInfosRis_ok = false;
    f_ListeInfosBandeVisu_ok = false;
    f_ListeInfosPenons_ok = false;
    f_ListeInfosSlides_ok = false;
}

// Starts from a fresh empty list, so the early returns leave a valid list without records. It then
// places all seams on the edges, sorts them and writes records for the wanted kinds.
void t_arbre_zones::RemplirListesInfosBords(t_TypeCouture p_type) {
    bool* ok = nullptr;
    std::unique_ptr<t_liste_infosLatte>& liste = *ListeEtDrapeauInfos(p_type, ok);
    liste = std::make_unique<t_liste_infosLatte>();
    ++f_nbRemplissagesInfosBords;

    // The kinds this list takes, and the plan that holds them.
    t_setTypeCouture types;
    int32_t typePlan = kTypePlanHabillage;
    switch (p_type) {
    case t_TypeCouture::H_Ris:
    case t_TypeCouture::H_Penon:
    case t_TypeCouture::H_BandeVisu:
        types = {p_type};
        break;
    case t_TypeCouture::H_Slide:
        types = {p_type};
        typePlan = kTypePlanLattes;
        break;
    default:
        types = kTypesLatte;
        typePlan = kTypePlanLattes;
        break;
    }
    if (GetType_Plan() != typePlan)
        return;
    t_contour_zone* contour = Getcontour();
    if (contour == nullptr || contour->Getpolygone() == nullptr || contour->Getindices_coins() == nullptr)
        return;
    const t_liste_indice& coins = *contour->Getindices_coins();
    // Added to the keys of seams that end on the head, so that they sort after those on the leech.
    // It stays at zero when the outline has too few corners.
    const float longueurChute =
        coins.GetCount() > kCoinCorne
            ? contour->Getpolygone()->longueur_dev_entre(coins.Items(kCoinEcoute), coins.Items(kCoinCorne))
            : 0.0f;

    // 3. Both ends of every seam on the edges, and the keys.
    std::vector<SituationCouture> situations;
    // Seams of every kind are placed here; those of other kinds drop out at the record stage.
    for (int32_t i = 0; i < f_coutures->GetCount(); ++i) {
        SituationCouture s;
        s.couture = f_coutures->Items(i);
        s.indice = i;
        int32_t av[2] = {-1, -1};
        int32_t ap[2] = {-1, -1};
        s.couture->get_PositionExtremitesParRapportAuxCoinsEtRetourneIndicesCoins(
            s.e[0].ldevAv, s.e[0].ldev, s.e[1].ldevAv, s.e[1].ldev, av[0], av[1], ap[1], ap[0]);
        for (int32_t k = 0; k < 2; ++k)
            s.e[k].bord = BordEntre(av[k], ap[k]);
        const t_TypeCouture type = s.couture->GetTypeCouture();
        // Slides and telltales get no key and so keep the order of the seam list.
        if (type != t_TypeCouture::H_Slide && type != t_TypeCouture::H_Penon) {
            // The leech wins over the head and the head over the foot, and on the leech end 1 is
            // preferred. A seam that touches none of these edges has no key.
            if (s.e[1].bord == Bord::Chute) {
                s.avecCle = true;
                s.cle = s.e[1].ldevAv;
            } else if (s.e[0].bord == Bord::Chute) {
                s.avecCle = true;
                s.cle = s.e[0].ldevAv;
            } else if (s.e[0].bord == Bord::Tetiere || s.e[1].bord == Bord::Tetiere) {
                s.avecCle = true;
                // With a leech of length 10, an end 1 past the peak along the head gets key 11.
                s.cle = longueurChute + s.e[s.e[0].bord == Bord::Tetiere ? 0 : 1].ldevAv;
            } else if (s.e[0].bord == Bord::Bordure || s.e[1].bord == Bord::Bordure) {
                const Extremite& e = s.e[s.e[0].bord == Bord::Bordure ? 0 : 1];
                s.avecCle = true;
                // The key is minus the distance left to the clew: on a foot of length 5, an end 2
                // from the tack gets -3. Foot seams thus sort before the leech, from tack to clew.
                s.cle = e.ldevAv - e.ldev;
            }
        }
        situations.push_back(s);
    }

    // The sail's corners and surface, for the angles and the reef geodesics.
    ISailContext* voile = GetVoile();
    const t_skeleton* skeleton = voile != nullptr ? voile->Getskeleton() : nullptr;
    t_surface_tarv* surface =
        voile != nullptr ? voile->GetSurfaceSuivantType(GetSurfaceReferenceType()) : nullptr;
    // Stays zeroed without a skeleton; the angles and geodesics below test for the skeleton before
    // using it.
    t_triangle triangle{};
    if (skeleton != nullptr)
        triangle = skeleton->Gettriangle();

    // 4. The order along the edges; 5. the records.
    std::vector<bool> pris(situations.size(), false);
    // A selection sort that takes one seam per pass. The strict comparison leaves seams with equal
    // keys in list order.
    for (size_t n = 0; n < situations.size(); ++n) {
        size_t choix = situations.size();
        float meilleure = kCleMax;
        for (size_t i = 0; i < situations.size(); ++i)
            if (!pris[i] && situations[i].avecCle && situations[i].cle < meilleure) {
                meilleure = situations[i].cle;
                choix = i;
            }
        // Reached when no keyed seam is left: takes the first remaining one in list order. A pass
        // always finds a seam, since there are as many passes as seams, so choix is a valid index
        // below.
        for (size_t i = 0; i < situations.size() && choix == situations.size(); ++i)
            if (!pris[i])
                choix = i;
        pris[choix] = true;
        const SituationCouture& s = situations[choix];
        t_couture& c = *s.couture;
        const t_TypeCouture type = c.GetTypeCouture();
        if (!types.Contains(type))
            continue;

        t_infoLatte info;
        info.Couleur = c.GetcouleurMaillage();
        // Slides are given no length.
        info.longueur = type == t_TypeCouture::H_Slide ? 0.0f : c.GetLongueurLatteOrElemMesuree();
        if (kTypesLatte.Contains(type))
            info.largeur = 2.0f * c.GetRayonLatte();
        else if (type == t_TypeCouture::H_BandeVisu)
            info.largeur = c.Getrecouvrement();
        else
            info.largeur = kLargeurAucune;
        // The same two fields serve two kinds: eyelet count and offset for a reef, telltale count
        // and spacing for telltales.
        if (type == t_TypeCouture::H_Ris) {
            info.NbOeillet = c.GetNbOeilletsRis();
            info.Offset = c.GetOffsetOeilletRisVert();
        } else if (type == t_TypeCouture::H_Penon) {
            info.NbOeillet = c.GetNbPenons();
            info.Offset = c.GetespacementPenons();
        }
        info.isShortBatten = type == t_TypeCouture::H_Batten;
        // All positions start at -1, so a reader can tell an edge the element does not touch from
        // a position of 0.
        for (float* p : {&info.PosGuindant, &info.PosChuteGlob, &info.PosChuteDeb, &info.PosChuteFin,
                         &info.PosCorne, &info.PosBordureOld, &info.PosBordureDeb, &info.PosBordureFin})
            *p = kPositionAucune;
        for (int32_t k = 0; k < 2; ++k) {
            const Extremite& e = s.e[k];
            switch (e.bord) {
            case Bord::Chute:
                (k == 0 ? info.PosChuteDeb : info.PosChuteFin) = e.ldevAv;
                // When both ends lie on the leech, the second one sets this value.
                info.PosChuteGlob = e.ldevAv;
                break;
            case Bord::Guindant:
                // The luff runs from head to tack in outline order, so this turns the position
                // into a height from the tack: 7 below the head on a luff of 10 gives 3.
                info.PosGuindant = e.ldev - e.ldevAv;
                break;
            case Bord::Tetiere:
                // Measured from the peak towards the head corner.
                info.PosCorne = e.ldevAv;
                break;
            case Bord::Bordure:
                (k == 0 ? info.PosBordureDeb : info.PosBordureFin) = e.ldevAv;
                // Measured from the tack; as on the leech, the second end prevails.
                info.PosBordureOld = e.ldevAv;
                break;
            case Bord::Aucun:
                break;
            }
        }

        const t_polygone_3d& poly = c.Getpolygone3d();
        // A chord needs two points. Otherwise the angles keep the values t_infoLatte starts with.
        if (poly.GetCount() >= 2 && skeleton != nullptr) {
            // The chord points from the last point to the first. Its direction matters, because
            // reversing it would turn an angle of 60 into 120.
            const t_vect3 corde = vect3_sub(poly.premier(), poly.dernier());
            info.AngleGuindant = DegresEntre(corde, vect3_sub(triangle.amure, triangle.drisse));
            info.AngleBordure = DegresEntre(corde, vect3_sub(triangle.amure, triangle.ecoute));
            info.AngleChute = DegresEntre(corde, vect3_sub(triangle.ecoute, triangle.corne));
            info.AngleCorne = DegresEntre(corde, vect3_sub(triangle.drisse, triangle.corne));
        }
        // The index in the zone's seam list, not the rank in this sorted list.
        info.indiceElem = s.indice;

        if (type == t_TypeCouture::H_Ris && surface != nullptr && skeleton != nullptr &&
            poly.GetCount() > 0) {
            // Each end of the reef gets its own geodesic to the head corner. The method and report
            // it returns are not used.
            for (const t_vect3 P : {poly.premier(), poly.dernier()}) {
                std::vector<ptr_triangleSurface> triangles;
                int32_t methode = 0;
                std::string rapport;
                const std::unique_ptr<t_polygone_3d> geodesique = surface->geodesic_M1(
                    P, triangle.drisse, this, triangles, kPrecisionGeodesiqueRis, kIterationsGeodesiqueRis,
                    methode, rapport, true, kDebugGeodesiqueAucun, false, false, false);
                // An end without a geodesic leaves its distance unset, and the other end is still
                // tried.
                if (!geodesique)
                    continue;
                // The nearer corner decides which distance is filled, with a tie going to the
                // tack. Squared distances are enough for the comparison: 9 against 16 chooses the
                // tack.
                const bool coteAmure =
                    vect3_distance_sq(P, triangle.amure) <= vect3_distance_sq(P, triangle.ecoute);
                (coteAmure ? info.DistGeoReefTackHeadFwd : info.DistGeoReefClewHeadFwd) =
                    geodesique->longueur_dev();
            }
        }

        if (kTypesLatte.Contains(type) && c.GetBattenMechProp() != nullptr) {
            const t_BattenMechProp& m = *c.GetBattenMechProp();
            // A description that is blank or just spaces gives way to the identifier.
            info.infosAdditionnelles =
                trim_view(m.f_description).empty() ? m.f_identificateur : m.f_description;
            // The limit counts bytes, not letters.
            if (info.infosAdditionnelles.size() > kLongueurInfosMax)
                info.infosAdditionnelles.resize(kLongueurInfosMax);
        }
        // Writing at the current count appends, so the records keep the order in which the seams
        // were chosen.
        liste->set_InfoLatte(liste->GetCount(), info);
    }
}

} // namespace tv
