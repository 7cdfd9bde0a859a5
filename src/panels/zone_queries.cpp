// The small questions nearly every panel computation asks of its zone: how its seams delimit the
// panels, where the reference points of the grain line and the patches lie on its outline, which
// zone of the tree holds a point, its paired seams, and the replacement of one of its seams.
#include "curves/crossings2d.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "foundation/vect_math.h"
#include "platform/string_list.h"
#include "seams/couture.h"
#include "seams/liste_coutures.h"
#include "seams/script_string_sail.h"
#include "surface/contour_zone.h"
#include "zones/arbre_zones.h"
#include "zones/couture3dl.h"
#include "zones/plan_de_coupe.h"
#include "zones/script_decoupe.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tv {

namespace {

// Below this the overlap of a star or finger patch counts as negative.
constexpr float kRecouvrementNegatif = -1e-6f;

bool est_patch_etoile_ou_doigts(T_TypeDecoupe p_type) {
    const auto k = static_cast<int32_t>(p_type);
    return (k >= static_cast<int32_t>(T_TypeDecoupe::TD_PatchEtoileBG) &&
            k <= static_cast<int32_t>(T_TypeDecoupe::TD_PatchEtoileHD)) ||
           (k >= static_cast<int32_t>(T_TypeDecoupe::TD_PatchDoigtsBG) &&
            k <= static_cast<int32_t>(T_TypeDecoupe::TD_PatchDoigtsHD));
}

// The index pair of one reference point of the zone's outline.
struct ReferencePoint {
    int32_t& indice;
    t_vect2 point;
};

// The point at half the developed length of a polyline.
t_vect2 milieu(const t_polygone_2d& p_poly) {
    return p_poly.PointaRel(0.5f, p_poly.longueur_dev(), false);
}

// The zone-tree search behind Get_Ident_Zone: the point, the options, and the answer so far.
class RechercheZone {
public:
    RechercheZone(t_arbre_zones& p_self, t_vect2 p_u, bool p_selectFinalChildZone, TStringList* p_listeIdent,
                  std::vector<t_arbre_zones*>* p_listeZones)
        : f_self(p_self), f_u(p_u), f_final(p_selectFinalChildZone), f_liste(p_listeIdent),
          f_zones(p_listeZones) {}

    std::string f_texte;

    bool Chercher(t_arbre_zones& p_zone) {
        bool trouve = false;
        if (Contient(p_zone)) {
            const bool porteTrace = p_zone.GetscriptDecoupe().GetCount() > 0 || p_zone.NbCoutures() > 0 ||
                                    p_zone.f_ListeScriptStringSail->GetCount() > 0;
            const bool coupee = p_zone.Getcouture_fille() != nullptr;
            trouve = !f_final || coupee || porteTrace;
            f_texte = p_zone.GetidentificateurZone();
            if (f_liste != nullptr && (porteTrace || (!p_zone.GetAlias_utilisateur().empty() && !coupee))) {
                f_liste->Add(p_zone.GetidentificateurZone());
                if (f_zones != nullptr)
                    f_zones->push_back(&p_zone);
            }
        }
        if (!f_final || (!trouve && f_liste == nullptr))
            return trouve;
        t_Liste_arbre_zones& layers = p_zone.GetLayers();
        if (p_zone.Getcouture_fille() != nullptr) {
            bool resultat = ChercherBranches(p_zone);
            for (int32_t i = 0; i < layers.GetCount() && (!resultat || f_liste != nullptr); ++i)
                resultat = Chercher(*layers.get_element(i));
            return resultat;
        }
        if (f_liste != nullptr)
            for (int32_t i = 0; i < layers.GetCount(); ++i)
                Chercher(*layers.get_element(i));
        return trouve;
    }

    // Branch A, then branch B when A found nothing or a list is gathered.
    bool ChercherBranches(t_arbre_zones& p_zone) {
        bool resultat = false;
        if (p_zone.Getbranche_a() != nullptr)
            resultat = Chercher(*p_zone.Getbranche_a());
        if ((!resultat || f_liste != nullptr) && p_zone.Getbranche_b() != nullptr)
            resultat = Chercher(*p_zone.Getbranche_b());
        return resultat;
    }

private:
    // Whether the zone's outline, seen in the asking zone's reference plane, holds the point.
    bool Contient(t_arbre_zones& p_zone) {
        t_contour_zone* plan = f_self.Getcontour();
        t_contour_zone* contour = p_zone.Getcontour();
        if (plan == nullptr || contour == nullptr || contour->Getpolygone() == nullptr)
            return false;
        const std::unique_ptr<t_polygone_2d> projete =
            plan->Projeter_Poly3d_Sur_PlanRef(*contour->Getpolygone());
        return projete != nullptr && projete->est_interieur(f_u);
    }

    t_arbre_zones& f_self;
    t_vect2 f_u;
    bool f_final;
    TStringList* f_liste;
    std::vector<t_arbre_zones*>* f_zones;
};

} // namespace

int32_t t_arbre_zones::GetOptionDelimitationPanneau() const {
    if (f_parent != nullptr && f_parent->GetType_Plan() == kPlanKindFibres)
        return 0;
    if (f_scriptDecoupe->GetCount() == 0)
        return f_OptionDelimitationPanneauPourPose;
    for (int32_t i = 0; i < f_scriptDecoupe->GetCount(); ++i) {
        const T_BlocScriptDecoupe& bloc = *f_scriptDecoupe->get_element(i);
        if (est_patch_etoile_ou_doigts(bloc.f_typeDecoupe) &&
            (std::isnan(bloc.f_recouvrement) || bloc.f_recouvrement < kRecouvrementNegatif))
            return 1;
    }
    return 0;
}

namespace {

int32_t indice_point_reference(t_arbre_zones& p_zone, ReferencePoint p_reference) {
    if (p_reference.indice >= 0)
        return p_reference.indice;
    t_contour_zone* contour = p_zone.Getcontour();
    if (contour == nullptr)
        return -1;
    const t_polygone_2d& outline = contour->Getpolygone_projete();

    // The seam that split the zone's parent: the layer's when the zone lies in a layer.
    t_couture* coutureParent = nullptr;
    auto* racine = static_cast<t_arbre_zones*>(p_zone.GetZoneRacinePlan());
    t_arbre_zones* parent = nullptr;
    t_arbre_zones* layer = nullptr;
    if (racine != nullptr && racine->rechercher_parent_arbre(&p_zone, parent, layer))
        coutureParent = layer != nullptr ? layer->Getcouture_fille() : parent->Getcouture_fille();

    if (p_zone.GetTypeDelimitationPanneau() != 2 || coutureParent == nullptr || p_zone.NbCoutures() == 0) {
        p_reference.indice = outline.trouveIndicePointPlusProche(p_reference.point);
        return p_reference.indice;
    }

    // Patch blocks follow their seams: the point moves with them, so it is never stored.
    const t_polygone_3d& poly3d = coutureParent->Getpolygone3d();
    const t_vect2 A =
        contour->Projeter_Point3d_Sur_PlanRef(poly3d.PointaRel(0.5f, poly3d.longueur_dev(), false));
    const t_vect2 B = milieu(p_zone.get_couture(0)->Getpolygone2d_projection());
    t_vect2 u = vect2_sub(B, A);
    vect2_normalize(u);
    t_res_idpoly res;
    IntersectLineWithPolyline(outline, A, u, res);
    t_vect2 point = p_reference.point;
    if (res.nombre >= 2)
        point = vect2_dot(vect2_sub(res.point[1], res.point[0]), u) >= 0.0f ? res.point[1] : res.point[0];
    else if (res.nombre == 1)
        point = res.point[0];
    return outline.trouveIndicePointPlusProche(point);
}

} // namespace

int32_t t_arbre_zones::GetIndicePointReferenceDroitFilPanneauPourPose() {
    return indice_point_reference(*this, {f_IndicePointDansContourProjetePourReferenceDroitFilPanneauPourPose,
                                          f_PointDansContourProjetePourReferenceDroitFilPanneauPourPose});
}

int32_t t_arbre_zones::GetIndicePointReferencePanneauPourPose2() {
    return indice_point_reference(*this, {f_IndicePointDansContourProjetePourReferencePanneauPourPose2,
                                          f_PointDansContourProjetePourReferencePanneauPourPose2});
}

std::string t_arbre_zones::Get_Ident_Zone(t_vect2 p_u, bool p_selectFinalChildZone,
                                          bool p_startFromTopIfNotFound, TStringList* p_listeIdent,
                                          std::vector<t_arbre_zones*>* p_listeZones) {
    RechercheZone recherche(*this, p_u, p_selectFinalChildZone, p_listeIdent, p_listeZones);
    bool trouve = false;
    if (f_couture_fille != nullptr && p_listeIdent == nullptr)
        trouve = recherche.ChercherBranches(*this);
    if ((!trouve || p_listeIdent != nullptr) && p_selectFinalChildZone && p_startFromTopIfNotFound) {
        auto* racine = static_cast<t_arbre_zones*>(GetZoneRacinePlan());
        if (racine != nullptr)
            recherche.Chercher(*racine);
    }
    return recherche.f_texte;
}

int32_t t_arbre_zones::NbCoutures3DL() const {
    return f_coutures3DL->GetCount();
}

t_couture3DL* t_arbre_zones::get_couture3DL(int32_t p_indice) const {
    return f_coutures3DL->get_element(p_indice);
}

std::unique_ptr<t_couture> t_arbre_zones::RemplacerCouture(const t_couture* p_OldCouture,
                                                           std::unique_ptr<t_couture> p_NewCouture) {
    if (p_OldCouture == nullptr || p_NewCouture == nullptr)
        return nullptr;
    const int32_t indice = f_coutures->GetIndiceCouture(p_OldCouture);
    if (indice >= 0) {
        t_couture* nouvelle = p_NewCouture.get();
        std::unique_ptr<t_couture> ancienne = f_coutures->set_element(indice, std::move(p_NewCouture));
        invaliderZone(t_type_invalidation::INVALIDE_COUTURES, nouvelle, t_propagation_invalidation::PI_ALL);
        return ancienne;
    }
    if (p_OldCouture != f_couture_fille.get())
        return nullptr;
    // The cut stores the new seam in place of the held one: take the old one out first, and put
    // it back when the new one is refused.
    std::unique_ptr<t_couture> ancienne = std::move(f_couture_fille);
    const float recou = p_NewCouture->Getrecouvrement();
    try {
        Couper_Zone(std::move(p_NewCouture), recou, true);
    } catch (...) {
        f_couture_fille = std::move(ancienne);
        throw;
    }
    return ancienne;
}

} // namespace tv
