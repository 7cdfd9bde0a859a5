/*
 * Keeps one plan's zone tree on an outline derived from the sail's mould, and caches three
 * variants of that outline along with the display objects drawn from the tree.
 * CalculerContourRacine chooses a variant from the plan's kind and options, and copies of it feed
 * the root zone at construction and in reconstruire. Invalidation and rebuilding are separate
 * steps: reconstruire uses whatever variants are cached, so a change of sail or mould needs
 * invalider first and reconstruire after. The display getters make a new object on each call and
 * let the tree fill it.
 */
#include "zones/plan_de_coupe.h"

#include "curves/polygone_3d.h"
#include "flat_panels/image_base.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "foundation/version_stream.h"
#include "platform/notifier.h"
#include "platform/stream.h"
#include "scene/elt3d_complexe.h"
#include "seams/info_panneaux_old.h"
#include "surface/contour_zone.h"
#include "surface/sail_context.h"
#include "surface/skeleton.h"
#include "surface/surface_tarv.h"
#include "zones/arbre_zones.h"
#include "zones/fourreau.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace tv {

namespace {

// The dates from which each option of the plan block is stored.
constexpr VersionDate kDateDisplayOnTop("19092013");
constexpr VersionDate kDateOutlineWithNegatives("09042007");
constexpr VersionDate kDateOutlineWithMastSleeve("26112020");
constexpr VersionDate kDateSeuilStraightEdge("28062015");

// The sail's mould surface; nil without sail, skeleton or mould.
t_surface_tarv* moule_de(ISailContext* p_voile) {
    if (p_voile == nullptr || p_voile->Getskeleton() == nullptr)
        return nullptr;
    return p_voile->GetsurfaceMoule();
}

// The root of the sail's battens plan; nil without one (also while that plan makes its root).
t_arbre_zones* racine_plan_lattes(ISailContext* p_voile) {
    if (p_voile == nullptr)
        return nullptr;
    t_plan_de_coupe* lattes = p_voile->GetPlanOfKind(kPlanKindBattens);
    return lattes != nullptr ? lattes->Getarbre_zones() : nullptr;
}

t_fourreau* fourreau_de(ISailContext* p_voile) {
    return p_voile != nullptr ? p_voile->Getfourreau() : nullptr;
}

// The cam line of a sleeve that uses it; nil otherwise or while the line has no point.
const t_polygone_3d* ligne_cams(const t_fourreau* p_fourreau) {
    if (p_fourreau == nullptr || !p_fourreau->GetUseCamLine())
        return nullptr;
    const t_polygone_3d* ligne = p_fourreau->Getcams().f_polygone3d.get();
    // An empty line counts as none, so callers can read its first and last points without testing
    // the count again.
    return ligne != nullptr && ligne->GetCount() > 0 ? ligne : nullptr;
}

// The mould's outline and corners, or empty ones without a mould.
void copier_contour_moule(ISailContext* p_voile, std::unique_ptr<t_polygone_3d>& pv_polygone,
                          std::unique_ptr<t_liste_indice>& pv_indices) {
    // Both outputs are created before any early return. The outline getters dereference them
    // without a test, so they must never be left nil, even without a mould.
    pv_polygone = std::make_unique<t_polygone_3d>();
    pv_indices = std::make_unique<t_liste_indice>();
    t_surface_tarv* moule = moule_de(p_voile);
    if (moule == nullptr)
        return;
    if (const t_polygone_3d* contour = moule->GetContour3D())
        pv_polygone = t_polygone_3d::copie(*contour);
    if (const t_liste_indice* indices = moule->Getindices_coins())
        pv_indices = std::make_unique<t_liste_indice>(*indices);
}

// The comparison is strict, so the first of equally near corners wins: if corners 0 and 4 are the
// same point of a closed outline, the result is 0. An empty list also gives 0, so the caller must
// make sure there is a corner.
int32_t corner_nearest(const t_polygone_3d& p_coins, t_vect3 p_point) {
    int32_t meilleur = 0;
    float distance = std::numeric_limits<float>::infinity();
    for (int32_t j = 0; j < p_coins.GetCount(); ++j) {
        const float d = vect3_distance(p_coins.Items(j), p_point);
        if (d < distance) {
            distance = d;
            meilleur = j;
        }
    }
    return meilleur;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Outlines made from plain inputs
// ---------------------------------------------------------------------------------------------

void ContourAvecLigneCams(const t_polygone_3d& p_contourMoule, const t_liste_indice& p_indicesCoinsMoule,
                          const t_polygone_3d& p_ligneCams, int32_t p_ip1, int32_t p_ip2,
                          t_polygone_3d& pv_polygone, t_liste_indice& pv_indicesCoins) {
    // The outputs are emptied before the inputs are read, so neither may be the same object as an
    // input.
    pv_polygone.vider();
    pv_indicesCoins.vider();
    const int32_t n = p_contourMoule.GetCount();
    // The lower limit of -1 stands for no point: ip2 = -1 copies nothing before the cam line, and
    // ip1 = -1 copies the whole outline after it. An empty outline gives n - 1 = -1, which keeps
    // the clamp's limits in order.
    const int32_t ip2 = std::clamp(p_ip2, -1, n - 1);
    const int32_t ip1 = std::clamp(p_ip1, -1, n - 1);
    for (int32_t i = 0; i <= ip2; ++i)
        pv_polygone.ajouter(p_contourMoule.Items(i));
    const int32_t premierCams = pv_polygone.GetCount();
    // The cam line goes in from its last point to its first, the same direction in which
    // CoinsDuSquelette lists drisse, from the line's last point, before amure, from its first.
    for (int32_t i = p_ligneCams.GetCount() - 1; i >= 0; --i)
        pv_polygone.ajouter(p_ligneCams.Items(i));
    const int32_t dernierCams = pv_polygone.GetCount() - 1;
    // Outline points ip2 + 1 to ip1 are the ones the cam line replaces. With 10 outline points,
    // ip2 = 3, ip1 = 7 and 4 cam points, the result is outline 0 to 3, cams at 4 to 7, then
    // outline 8 and 9. The corners are then 0, the mould's second corner if below 3, 4, 7 and 9.
    for (int32_t i = ip1 + 1; i < n; ++i)
        pv_polygone.ajouter(p_contourMoule.Items(i));

    pv_indicesCoins.ajouter(0);
    // The mould's second corner keeps its index because points 0 to ip2 are copied unmoved. At ip2
    // or beyond it is dropped, as it would no longer precede the start of the cam line.
    if (p_indicesCoinsMoule.GetCount() > 1 && p_indicesCoinsMoule.get_valeur(1) < ip2)
        pv_indicesCoins.ajouter(p_indicesCoinsMoule.get_valeur(1));
    pv_indicesCoins.ajouter(premierCams);
    pv_indicesCoins.ajouter(dernierCams);
    pv_indicesCoins.ajouter(pv_polygone.GetCount() - 1);
}

void ContourAvecFourreau(const t_polygone_3d& p_contour, const t_liste_indice& p_indicesCoins,
                         const t_polygone_3d& p_marge, t_polygone_3d& pv_polygone,
                         t_liste_indice& pv_indicesCoins) {
    // The outputs are emptied first, so without a usable corner or a margin point the caller gets
    // an empty outline with no corners.
    pv_polygone.vider();
    pv_indicesCoins.vider();
    // Only the corners that name an outline point take part.
    t_liste_indice indices;
    for (int32_t k : p_indicesCoins)
        if (k >= 0 && k < p_contour.GetCount())
            indices.ajouter(k);
    // From here on corners are known by their position among those kept, not by their position in
    // p_indicesCoins.
    const int32_t nbCoins = indices.GetCount();
    if (nbCoins == 0 || p_marge.GetCount() == 0)
        return;
    t_polygone_3d coins;
    for (int32_t k : indices)
        coins.ajouter(p_contour.Items(k));
    // The margin is laid in from its last point to its first, so the walk leaves the outline at
    // coinDernier and joins it again at coinPremier.
    const int32_t coinPremier = corner_nearest(coins, p_marge.premier());
    const int32_t coinDernier = corner_nearest(coins, p_marge.dernier());

    // Adds the point and records the index that ajouter returns, so each corner index refers to
    // the new outline and not to p_contour.
    auto placer_coin = [&](t_vect3 p_point) { pv_indicesCoins.ajouter(pv_polygone.ajouter(p_point)); };
    placer_coin(coins.Items(0));
    // Guards against an endless loop: when coinPremier is at or before coinDernier, the walk
    // reaches coinDernier again after the jump and must then go on along the outline.
    bool margePlacee = false;
    int32_t j = 0;
    while (j < nbCoins - 1) {
        if (j == coinDernier && !margePlacee) {
            margePlacee = true;
            placer_coin(p_marge.dernier());
            // Only the inner margin points go in here, since the two ends are placed as corners. A
            // margin of points 0 to 3 gives corner 3, points 2 and 1, then corner 0. A
            // single-point margin gives one corner, hence the count test below.
            for (int32_t i = p_marge.GetCount() - 2; i > 0; --i)
                pv_polygone.ajouter(p_marge.Items(i));
            if (p_marge.GetCount() > 1)
                placer_coin(p_marge.premier());
            // The jump leaves out the outline points between the two corners. With corners 0 to 4,
            // coinDernier 2 and coinPremier 3, the stretches 0-1 and 1-2 are followed by the
            // margin, corner 3 and the stretch 3-4.
            placer_coin(coins.Items(coinPremier));
            j = coinPremier;
            continue;
        }
        // Copies the points strictly between the two corners, as the corners themselves go through
        // placer_coin. Neighbouring indices add nothing here.
        for (int32_t i = indices.get_valeur(j) + 1; i < indices.get_valeur(j + 1); ++i)
            pv_polygone.ajouter(p_contour.Items(i));
        placer_coin(p_contour.Items(indices.get_valeur(j + 1)));
        ++j;
    }
}

// ---------------------------------------------------------------------------------------------
// Life of the plan
// ---------------------------------------------------------------------------------------------

t_plan_de_coupe::t_plan_de_coupe(ISailContext* p_parent, int32_t p_type)
    : f_parent(p_parent), f_type(p_type),
      f_liste_infoPanneauxOld(std::make_unique<t_liste_InfopanneauxOld>()) {
    // The outline is computed from the options' initial values, before the tree exists.
    // LoadPlanFromStream therefore has to rebuild when the stream holds other options.
    ContourRacine contour = CalculerContourRacine();
    f_arbre_zones = std::make_unique<t_arbre_zones>(std::move(contour.coins), std::move(contour.indices),
                                                    std::move(contour.polygone), this, nullptr, nullptr);
    f_arbre_zones->SetidentificateurZone("A");
}

// unique_ptr's reset clears the pointer before it destroys the tree, so a zone that calls back
// into invaliderRepresentation3d finds no tree to descend into.
t_plan_de_coupe::~t_plan_de_coupe() {
    // The tree first: its zones tell the plan about their invalidations as they go.
    f_arbre_zones.reset();
    f_liste_panneaux_aplat.reset();
    f_liste_infoPanneauxOld.reset();
    LibererObjetsAffichage();
    LibererContours();
}

std::unique_ptr<t_plan_de_coupe>
t_plan_de_coupe::LoadPlanFromStream(ISailContext* p_parent, int32_t p_type, TStream& p_stream,
                                    const t_chaine8& p_version, bool p_optimisation_NoYarnScriptCalculation) {
    auto plan = std::make_unique<t_plan_de_coupe>(p_parent, p_type);
    const VersionStamp version(p_version);
    // A field that is absent from the stream at this version consumes nothing and keeps the new
    // plan's own value. The reads must stay in the order in which EcrirePlanToStream writes, since
    // one field too many or too few shifts everything after it.
    bool avecNegatifs = plan->f_useOutlineWithNegatives;
    bool avecFourreau = plan->f_useOutlineWithMastSleeve;
    if (version.IsAfter(kDateDisplayOnTop))
        plan->f_DisplayOnTop = p_stream.ReadBoolean();
    if (version.IsAfter(kDateOutlineWithNegatives))
        avecNegatifs = p_stream.ReadBoolean();
    if (version.IsAfter(kDateOutlineWithMastSleeve))
        avecFourreau = p_stream.ReadBoolean();
    if (version.IsAfter(kDateSeuilStraightEdge))
        plan->f_seuilStraightEdge = p_stream.ReadSingle();
    // The root must lie on the outline the options choose before its seams are read onto it.
    if (avecNegatifs != plan->f_useOutlineWithNegatives || avecFourreau != plan->f_useOutlineWithMastSleeve) {
        // The cached outlines need no release here: the three variants have separate slots and
        // their calculations do not read these two options. The rebuild only chooses among them
        // again.
        plan->f_useOutlineWithNegatives = avecNegatifs;
        plan->f_useOutlineWithMastSleeve = avecFourreau;
        plan->reconstruire();
    }
    plan->f_arbre_zones->LireZoneFromStream(p_stream, p_version, nullptr, true,
                                            p_optimisation_NoYarnScriptCalculation, true);
    plan->f_liste_infoPanneauxOld->Lire_stream(p_stream, p_version);
    return plan;
}

void t_plan_de_coupe::EcrirePlanToStream(TStream& p_stream, const t_chaine8& p_version,
                                         bool p_allManual) const {
    // Each test and its order mirror LoadPlanFromStream, so an option must be added or moved in
    // both places together. The tree comes after the options because the loader needs them to
    // prepare the root outline.
    const VersionStamp version(p_version);
    if (version.IsAfter(kDateDisplayOnTop))
        p_stream.WriteBoolean(f_DisplayOnTop);
    if (version.IsAfter(kDateOutlineWithNegatives))
        p_stream.WriteBoolean(f_useOutlineWithNegatives);
    if (version.IsAfter(kDateOutlineWithMastSleeve))
        p_stream.WriteBoolean(f_useOutlineWithMastSleeve);
    if (version.IsAfter(kDateSeuilStraightEdge))
        p_stream.WriteSingle(f_seuilStraightEdge);
    f_arbre_zones->EcrireZoneToStream(p_stream, p_version, p_allManual, nullptr, nullptr);
    f_liste_infoPanneauxOld->ecrire_sur_stream(p_stream, p_version);
}

// ---------------------------------------------------------------------------------------------
// Invalidation and rebuild
// ---------------------------------------------------------------------------------------------

void t_plan_de_coupe::LibererContours() {
    // Each outline is released together with its corner indices, which have no meaning without it.
    // References returned earlier by the outline getters dangle after this.
    f_IndicesCoinsContourAvecNegatifLatte.reset();
    f_IndicesCoinsContourSansNegatifLatte.reset();
    f_IndicesCoinsContourAvecFourreauSansNegatifLatte.reset();
    f_PolygoneContourAvecNegatifLatte.reset();
    f_PolygoneContourSansNegatifLatte.reset();
    f_PolygoneContourAvecFourreauSansNegatifLatte.reset();
}

void t_plan_de_coupe::LibererObjetsAffichage() {
    // References returned by the display getters dangle after this. Where a slot has an ok flag,
    // both are cleared together so that no flag vouches for a mesh that is gone.
    f_maillage_panneaux.reset();
    f_maillage_panneaux_tri.reset();
    f_maillage_patchesInternes.reset();
    f_maillage_patchesInternes_tri.reset();
    f_maillage_normales.reset();
    f_maillage_coutures.reset();
    f_maillage_coutures_ok = false;
    f_maillage_tapes.reset();
    f_maillage_tapes_ok = false;
    f_maillage_couturesFilles.reset();
    f_maillage_couturesFilles_ok = false;
    f_maillage_outline.reset();
    f_maillage_courbesStringSail.reset();
    f_maillage_courbesStringSail_ok = false;
    f_maillage_lattesAPlat.reset();
    f_maillage_lattesAPlat_ok = false;
    f_maillage_check_panel.reset();
    f_maillage_AdditionalPanels.reset();
}

// ---------------------------------------------------------------------------------------------
// Display objects made on every read
// ---------------------------------------------------------------------------------------------

t_elt3d_complexe& t_plan_de_coupe::NouvelObjetAffichage(std::unique_ptr<t_elt3d_complexe>& p_slot,
                                                        const std::string& p_identificateur,
                                                        bool p_eclatement) {
    // The slot is replaced on each call, which destroys the former object. A reference from an
    // earlier call of the same getter must not be kept.
    p_slot = std::make_unique<t_elt3d_complexe>();
    if (!p_identificateur.empty())
        p_slot->Setidentificateur(p_identificateur);
    p_slot->SetDessinGroupeIsElemSecondaire(0);
    p_slot->SetLayerEclatement(p_eclatement ? 1 : 0);
    return *p_slot;
}

namespace {

// The seams' and tapes' object name of a plan kind.
std::string NomMaillageCoutures(int32_t p_type) {
    return p_type == kPlanKindBattens ? "MaillageLattes" : "MaillageCoutures";
}

bool EclatementCouches(int32_t p_type) {
    return p_type == kPlanKindFibres || p_type == kPlanKindDetails;
}

// Below this the tapes are not moved apart.
constexpr float kFacteurEclatementMin = 0.00001f;

} // namespace

// The object bears the same name as the seams' one, so the name alone does not tell the two apart.
t_elt3d_complexe& t_plan_de_coupe::Getmaillage_tapes() {
    t_elt3d_complexe& objet =
        NouvelObjetAffichage(f_maillage_tapes, NomMaillageCoutures(f_type), EclatementCouches(f_type));
    objet.SetestSelectionnable(false);
    bool eclater = false;
    t_vect3 decalage{0.0f, 0.0f, 0.0f};
    if (f_EclatementTapes && std::fabs(f_FactEclatementTapes) > kFacteurEclatementMin && f_arbre_zones) {
        if (t_contour_zone* contour = f_arbre_zones->Getcontour()) {
            // One offset serves the whole tree: the root outline's mean normal times the factor. A
            // normal of (0, 0, 1) and a factor of 0.02 give (0, 0, 0.02), and a negative factor
            // moves the tapes to the other side. Without a root outline they stay in place.
            decalage = vect3_scale(contour->GetNormale_Moyenne(), f_FactEclatementTapes);
            eclater = true;
        }
    }
    if (f_arbre_zones)
        f_arbre_zones->calculer_maillage_tapes(objet, f_type, eclater, decalage);
    // Set without asking for a Cancel, unlike the seams' flag.
    f_maillage_tapes_ok = true;
    return objet;
}

t_elt3d_complexe& t_plan_de_coupe::Getmaillage_coutures() {
    t_elt3d_complexe& objet =
        NouvelObjetAffichage(f_maillage_coutures, NomMaillageCoutures(f_type), EclatementCouches(f_type));
    objet.SetestSelectionnable(false);
    // Placing the seams' lines is long work of its own when the panels were not meshed before.
    const ScopedProgress progress;
    if (f_arbre_zones)
        f_arbre_zones->calculer_maillage_coutures(objet, f_type);
    // Cut short by a Cancel, it holds the seams placed before and is made again by the next read.
    f_maillage_coutures_ok = !progress_cancelled();
    return objet;
}

t_elt3d_complexe& t_plan_de_coupe::Getmaillage_couturesFilles() {
    t_elt3d_complexe& objet =
        NouvelObjetAffichage(f_maillage_couturesFilles, "MaillageCouturesFilles", false);
    if (f_arbre_zones)
        f_arbre_zones->calculer_maillage_couturesFilles(objet, f_type);
    // The seams' lines stop at a Cancel, as above.
    f_maillage_couturesFilles_ok = !progress_cancelled();
    return objet;
}

t_elt3d_complexe& t_plan_de_coupe::Getmaillage_courbesStringSail() {
    t_elt3d_complexe& objet =
        NouvelObjetAffichage(f_maillage_courbesStringSail, "MaillageCourbes", EclatementCouches(f_type));
    if (f_arbre_zones)
        f_arbre_zones->calculer_maillage_courbesStringSail(objet, f_type);
    // A Cancel leaves the flag false here too, so a partly filled object is not marked as
    // complete.
    f_maillage_courbesStringSail_ok = !progress_cancelled();
    return objet;
}

t_elt3d_complexe& t_plan_de_coupe::GetMaillage_lattesAPlat() {
    t_elt3d_complexe& objet = NouvelObjetAffichage(f_maillage_lattesAPlat, "MaillageLattesAPlat", false);
    if (f_arbre_zones)
        f_arbre_zones->calculer_maillage_lattesAPlat(objet, f_type);
    f_maillage_lattesAPlat_ok = true;
    return objet;
}

t_elt3d_complexe& t_plan_de_coupe::Getmaillage_outline() {
    t_elt3d_complexe& objet = NouvelObjetAffichage(f_maillage_outline, "MaillageOutline", false);
    if (f_arbre_zones)
        f_arbre_zones->calculer_maillage_outline(objet);
    // No ok flag goes with this slot, nor with the normals' one.
    return objet;
}

t_elt3d_complexe& t_plan_de_coupe::Getmaillage_normales() {
    t_elt3d_complexe& objet = NouvelObjetAffichage(f_maillage_normales, "", false);
    if (f_arbre_zones)
        f_arbre_zones->calculer_maillage_normales(objet);
    return objet;
}

// Drops the outline variants, the zones' results and the display objects, but leaves the root zone
// on its present outline. Only reconstruire gives it a new one, which is why the setters below
// call both in this order.
void t_plan_de_coupe::invalider() {
    LibererContours();
    if (f_arbre_zones)
        f_arbre_zones->invaliderZone(t_type_invalidation::INVALIDE_ALL, nullptr,
                                     t_propagation_invalidation::PI_ALL);
    invaliderRepresentation3d(true);
}

// With p_invalider_childs false only the plan's own caches go and the tree is not visited. The
// outline variants are kept in both cases, since only invalider and the destructor release them.
void t_plan_de_coupe::invaliderRepresentation3d(bool p_invalider_childs) {
    if (p_invalider_childs && f_arbre_zones)
        f_arbre_zones->invaliderRepresentation3d();
    f_liste_panneaux_aplat.reset();
    f_liste_panneaux_3d_calculee = false;
    f_liste_panneaux_3d_tri_calculee = false;
    f_liste_panneaux_aplat_ok = false;
    f_renumerotation_ok = false;
    f_maillage_check_panel_calcule = false;
    f_maillage_AdditionalPanels_calcule = false;
    LibererObjetsAffichage();
}

// Drops the check-panel mesh alone, so a change of its colours does not cost the flat panels or
// the other display objects.
void t_plan_de_coupe::invaliderCouleurMaillageCheckPanel() {
    f_maillage_check_panel.reset();
    f_maillage_check_panel_calcule = false;
}

void t_plan_de_coupe::reconstruire() {
    // Reads the variants through their caches. If the sail or its mould has changed, invalider
    // must have run before, or the former outline is put back.
    ContourRacine contour = CalculerContourRacine();
    t_contour_zone& racine = *f_arbre_zones->Getcontour_zone();
    // The three parts are replaced together before the zones are rebuilt, because the corner
    // indices refer to points of the new polygon. The root's outline object must exist, as it is
    // used without a test.
    racine.Setcoins(std::move(contour.coins));
    racine.Setpolygone(std::move(contour.polygone));
    racine.Setindices_coins(std::move(contour.indices));
    f_arbre_zones->reconstruireZone(t_type_invalidation::INVALIDE_ALL, false, t_mode_reconstruction::MR_ALL,
                                    nullptr, true, false);
    f_arbre_zones->RebuildSplitLimitsAndSymmetry();
}

// The same two counters pass by reference through the seams, the sleeve and the internal patches,
// so changing the order of the calls can change the numbers given out. The sleeve takes part only
// in the panels plan.
void t_plan_de_coupe::Raffraichir_identification_globale(int32_t& pv_indicePanneau, int32_t& pv_indiceZone) {
    f_arbre_zones->Raffraichir_identification_globale_Coutures(pv_indicePanneau, pv_indiceZone);
    if (f_type == kPlanKindPanels)
        if (t_fourreau* fourreau = fourreau_de(f_parent))
            fourreau->Raffraichir_identification_globale(pv_indicePanneau, pv_indiceZone);
    f_arbre_zones->Raffraichir_identification_globale_PatchesInternes(pv_indicePanneau, pv_indiceZone);
}

void t_plan_de_coupe::Setparent(ISailContext* p_value) {
    f_parent = p_value;
    f_arbre_zones->Setparent(this);
    // The zones' outlines would otherwise keep the former sail's skeleton.
    t_skeleton* squelette = p_value != nullptr ? p_value->Getskeleton() : nullptr;
    // Every zone visited gets the new sail's skeleton, or nil when there is no sail. This comes
    // before the rebuild, and invalider must follow the change of f_parent because the cached
    // variants were taken from the former sail.
    parcourir_arbre(*f_arbre_zones, [squelette](t_arbre_zones& p_zone) {
        p_zone.Getcontour_zone()->SetskeletonParent(squelette);
    });
    invalider();
    reconstruire();
}

void t_plan_de_coupe::SetSeuilStraightEdge(float p_value) {
    // The negated test also turns away a NaN, for which every comparison is false. A change no
    // larger than kSettingChange is ignored and so costs no rebuild.
    if (!(std::fabs(p_value - f_seuilStraightEdge) > kSettingChange))
        return;
    f_seuilStraightEdge = p_value;
    invalider();
    reconstruire();
}

// ---------------------------------------------------------------------------------------------
// The root outline and the three variants
// ---------------------------------------------------------------------------------------------

t_plan_de_coupe::ContourRacine t_plan_de_coupe::CalculerContourRacine() {
    const t_polygone_3d* polygone = nullptr;
    const t_liste_indice* indices = nullptr;
    // The mast sleeve option takes precedence over the negatives option. Otherwise a battens plan
    // takes the outline without negatives whatever its option says, because the other variant is
    // itself copied from the battens plan's root.
    if (f_useOutlineWithMastSleeve) {
        polygone = &GetPolygoneContourAvecFourreauSansNegatifLatte();
        indices = &GetIndicesCoinsContourAvecFourreauSansNegatifLatte();
    } else if (f_type == kPlanKindBattens || !f_useOutlineWithNegatives) {
        polygone = &GetPolygoneContourSansNegatifLatte();
        indices = &GetIndicesCoinsContourSansNegatifLatte();
    } else {
        polygone = &GetPolygoneContourAvecNegatifLatte();
        indices = &GetIndicesCoinsContourAvecNegatifLatte();
    }
    ContourRacine contour;
    // The root zone takes ownership of what it is given, so it receives copies and the cached
    // variant stays with the plan.
    contour.polygone = t_polygone_3d::copie(*polygone);
    contour.indices = std::make_unique<t_liste_indice>(*indices);
    // Inserting the sleeve changes the corners, so they are read from the outline at its own
    // indices, skipping those out of range. In the other cases they come from the skeleton.
    if (f_useOutlineWithMastSleeve) {
        contour.coins = std::make_unique<t_polygone_3d>();
        for (int32_t k : *contour.indices)
            if (k >= 0 && k < contour.polygone->GetCount())
                contour.coins->ajouter(contour.polygone->Items(k));
    } else {
        contour.coins = CoinsDuSquelette();
    }
    return contour;
}

// Gives five points with the first repeated at the end, or an empty polygon without sail, skeleton
// or mould.
std::unique_ptr<t_polygone_3d> t_plan_de_coupe::CoinsDuSquelette() const {
    auto coins = std::make_unique<t_polygone_3d>();
    // The skeleton read is the one checked: a second call is not known to give the same.
    const t_skeleton* skeleton = f_parent != nullptr ? f_parent->Getskeleton() : nullptr;
    if (skeleton == nullptr || moule_de(f_parent) == nullptr)
        return coins;
    const t_skeleton& squelette = *skeleton;
    const t_triangle& t = squelette.Gettriangle();
    t_vect3 amure = t.amure;
    t_vect3 drisse = t.drisse;
    // With a cam line in use the outline runs along that line, so its ends replace the triangle's
    // drisse and amure.
    if (const t_polygone_3d* cams = ligne_cams(fourreau_de(f_parent))) {
        drisse = cams->dernier();
        amure = cams->premier();
    }
    // Both lists go round in the same direction and differ only in their starting corner: amure in
    // this mode, ecoute otherwise.
    if (squelette.GetMode_Profil_Sur_Bordure()) {
        for (t_vect3 p : {amure, t.ecoute, t.corne, drisse, amure})
            coins->ajouter(p);
    } else {
        for (t_vect3 p : {t.ecoute, t.corne, drisse, amure, t.ecoute})
            coins->ajouter(p);
    }
    return coins;
}

void t_plan_de_coupe::CalculerContourSansNegatif() {
    copier_contour_moule(f_parent, f_PolygoneContourSansNegatifLatte, f_IndicesCoinsContourSansNegatifLatte);
    const t_fourreau* fourreau = fourreau_de(f_parent);
    const t_polygone_3d* cams = ligne_cams(fourreau);
    if (cams == nullptr || f_PolygoneContourSansNegatifLatte->GetCount() == 0)
        return;
    // The result is built in new objects because ContourAvecLigneCams empties its outputs before
    // it reads the mould's outline.
    auto polygone = std::make_unique<t_polygone_3d>();
    auto indices = std::make_unique<t_liste_indice>();
    ContourAvecLigneCams(*f_PolygoneContourSansNegatifLatte, *f_IndicesCoinsContourSansNegatifLatte, *cams,
                         fourreau->Getcams().f_ip1, fourreau->Getcams().f_ip2, *polygone, *indices);
    f_PolygoneContourSansNegatifLatte = std::move(polygone);
    f_IndicesCoinsContourSansNegatifLatte = std::move(indices);
}

// Falls back to the plain mould outline when there is no battens root, which includes the time
// when the battens plan is still making it.
void t_plan_de_coupe::CalculerContourAvecNegatif() {
    t_arbre_zones* lattes = racine_plan_lattes(f_parent);
    if (lattes == nullptr || moule_de(f_parent) == nullptr) {
        copier_contour_moule(f_parent, f_PolygoneContourAvecNegatifLatte,
                             f_IndicesCoinsContourAvecNegatifLatte);
        return;
    }
    // This is a copy of the battens root's modified outline at this moment. Later changes to that
    // plan do not show here until LibererContours has dropped the copy.
    f_PolygoneContourAvecNegatifLatte = t_polygone_3d::copie(lattes->Get_Polygone_Contour_modifie());
    const t_liste_indice* indices = lattes->Getcontour()->Getindices_coins();
    f_IndicesCoinsContourAvecNegatifLatte =
        indices != nullptr ? std::make_unique<t_liste_indice>(*indices) : std::make_unique<t_liste_indice>();
}

void t_plan_de_coupe::CalculerContourAvecFourreau() {
    t_arbre_zones* lattes = racine_plan_lattes(f_parent);
    const t_fourreau* fourreau = fourreau_de(f_parent);
    const t_polygone_3d* marge =
        fourreau != nullptr ? fourreau->Getcarenage().f_Polygone3dMargeFourreauSurMoule.get() : nullptr;
    const t_liste_indice* indices = lattes != nullptr ? lattes->Getcontour()->Getindices_coins() : nullptr;
    // The tests stop at the first that holds, so the sleeve is known to exist before its carenage
    // is asked. If anything is lacking, the mould's outline is used unchanged.
    if (lattes == nullptr || moule_de(f_parent) == nullptr || fourreau == nullptr ||
        !fourreau->Getcarenage().Getest_utilise() || marge == nullptr || marge->GetCount() == 0 ||
        indices == nullptr) {
        copier_contour_moule(f_parent, f_PolygoneContourAvecFourreauSansNegatifLatte,
                             f_IndicesCoinsContourAvecFourreauSansNegatifLatte);
        return;
    }
    f_PolygoneContourAvecFourreauSansNegatifLatte = std::make_unique<t_polygone_3d>();
    f_IndicesCoinsContourAvecFourreauSansNegatifLatte = std::make_unique<t_liste_indice>();
    // The base is the battens root's modified outline, as in CalculerContourAvecNegatif, with the
    // margin line then laid into it.
    ContourAvecFourreau(lattes->Get_Polygone_Contour_modifie(), *indices, *marge,
                        *f_PolygoneContourAvecFourreauSansNegatifLatte,
                        *f_IndicesCoinsContourAvecFourreauSansNegatifLatte);
}

const t_polygone_3d& t_plan_de_coupe::GetPolygoneContourSansNegatifLatte() {
    // Outline and indices are always computed as a pair, so if either is missing both are made
    // again. The reference returned stays valid only until the next LibererContours.
    if (!f_PolygoneContourSansNegatifLatte || !f_IndicesCoinsContourSansNegatifLatte)
        CalculerContourSansNegatif();
    return *f_PolygoneContourSansNegatifLatte;
}

const t_liste_indice& t_plan_de_coupe::GetIndicesCoinsContourSansNegatifLatte() {
    // Called for its effect: it fills both slots, so the indices exist even when they are asked
    // for before the outline. The two index getters below rely on the same step.
    GetPolygoneContourSansNegatifLatte();
    return *f_IndicesCoinsContourSansNegatifLatte;
}

const t_polygone_3d& t_plan_de_coupe::GetPolygoneContourAvecNegatifLatte() {
    if (!f_PolygoneContourAvecNegatifLatte || !f_IndicesCoinsContourAvecNegatifLatte)
        CalculerContourAvecNegatif();
    return *f_PolygoneContourAvecNegatifLatte;
}

const t_liste_indice& t_plan_de_coupe::GetIndicesCoinsContourAvecNegatifLatte() {
    GetPolygoneContourAvecNegatifLatte();
    return *f_IndicesCoinsContourAvecNegatifLatte;
}

const t_polygone_3d& t_plan_de_coupe::GetPolygoneContourAvecFourreauSansNegatifLatte() {
    if (!f_PolygoneContourAvecFourreauSansNegatifLatte || !f_IndicesCoinsContourAvecFourreauSansNegatifLatte)
        CalculerContourAvecFourreau();
    return *f_PolygoneContourAvecFourreauSansNegatifLatte;
}

const t_liste_indice& t_plan_de_coupe::GetIndicesCoinsContourAvecFourreauSansNegatifLatte() {
    GetPolygoneContourAvecFourreauSansNegatifLatte();
    return *f_IndicesCoinsContourAvecFourreauSansNegatifLatte;
}

} // namespace tv
