/*
 * Changes a sail's shape until the rules named in an adjustment list reach their target values.
 * GoUpdateSail saves the corners, coefficients and layouts, scales the sail first if the targets
 * are far off, then runs passes in which SolveAjustement hands each entry to the solver for its
 * mode: a cubic coefficient, the corners, or the head twist. Trials are written into the sail's
 * own skeleton, which must be invalidated and measured again by a reduced engine before a value
 * means anything. A failed run writes the saved values back, while a successful one keeps them for
 * RestorePreviousParameters. The setters just mark the adjuster stale, and MAJ does the refresh.
 */
#include "measurement/sail_geometry_adjuster.h"

#include "boat/bateau.h"
#include "boat/positioning/tri_cordes.h"
#include "boat/sail/proprietes_voile.h"
#include "boat/sail/voile_design_io.h"
#include "boat/sail/voile_sk.h"
#include "curves/courbe_cubik.h"
#include "foundation/circles.h"
#include "foundation/scalar.h"
#include "foundation/units.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "measurement/gauge_parameters.h"
#include "platform/notifier.h"
#include "platform/stream.h"
#include "platform/text_case.h"
#include "settings/tarvano_software.h"
#include "surface/contour.h"
#include "surface/skeleton.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <limits>

namespace tv {

namespace {

// ---- corners ----

bool sga_finite(const t_triangle& t) {
    // One NaN or infinite coordinate in one corner is enough to reject the whole set; the callers
    // then keep the corners they already had.
    for (const t_vect3* p : {&t.amure, &t.drisse, &t.ecoute, &t.corne})
        for (float c : *p)
            if (!std::isfinite(c))
                return false;
    return true;
}
t_triangle sga_translated_to_tack(t_triangle t) {
    // Held as a copy: the first turn of the loop brings the tack itself to zero, and the other
    // three corners still need its old position.
    const t_vect3 o = t.amure;
    for (t_vect3* p : {&t.amure, &t.drisse, &t.ecoute, &t.corne})
        *p = point3d_sub(*p, o);
    return t;
}

} // namespace

// ---- cubic coefficients ----

// The coefficient a mode-0 adjustment moves. Not file-local: the search state of mode 0, a member
// type of the adjuster, holds one.
enum class SgaCoef { Camber, Position, C1, C2, Tav, Tar, None };

namespace {

// Two names can lead to the same coefficient: front and bottom camber both give C1, back and upper
// camber both give C2, and the tangents pair up likewise. An unknown name gives None, which later
// leaves the search with nothing to move.
SgaCoef sga_coef_of(const std::string& p_nom) {
    if (p_nom == kMRuleCoefCamber)
        return SgaCoef::Camber;
    if (p_nom == kMRuleCoefPosition)
        return SgaCoef::Position;
    if (p_nom == kMRuleCoefFront || p_nom == kMRuleCoefBottomCamber)
        return SgaCoef::C1;
    if (p_nom == kMRuleCoefBack || p_nom == kMRuleCoefUpperCamber)
        return SgaCoef::C2;
    if (p_nom == kMRuleCoefFwdTgt || p_nom == kMRuleCoefBottomTgt)
        return SgaCoef::Tav;
    if (p_nom == kMRuleCoefAftTgt || p_nom == kMRuleCoefUpperTgt)
        return SgaCoef::Tar;
    return SgaCoef::None;
}

// None reads as 0, so ChoisirCourbes can collect start values before PoserIntervalle has ruled
// None out.
float sga_coef_get(const t_courbe_cubik& p_courbe, SgaCoef p_coef) {
    switch (p_coef) {
    case SgaCoef::Camber:
        return p_courbe.GetVa();
    case SgaCoef::Position:
        return p_courbe.GetPo();
    case SgaCoef::C1:
        return p_courbe.GetC1();
    case SgaCoef::C2:
        return p_courbe.GetC2();
    case SgaCoef::Tav:
        return p_courbe.GetTav();
    case SgaCoef::Tar:
        return p_courbe.GetTar();
    case SgaCoef::None:
        break;
    }
    return 0.0f;
}

// Changes the curve alone. The sail built on it stays out of date until it is invalidated, which
// Evaluer does before measuring.
void sga_coef_set(t_courbe_cubik& p_courbe, SgaCoef p_coef, float p_valeur) {
    switch (p_coef) {
    case SgaCoef::Camber:
        p_courbe.SetVa(p_valeur);
        break;
    case SgaCoef::Position:
        p_courbe.SetPo(p_valeur);
        break;
    case SgaCoef::C1:
        p_courbe.SetC1(p_valeur);
        break;
    case SgaCoef::C2:
        p_courbe.SetC2(p_valeur);
        break;
    case SgaCoef::Tav:
        p_courbe.SetTav(p_valeur);
        break;
    case SgaCoef::Tar:
        p_courbe.SetTar(p_valeur);
        break;
    case SgaCoef::None:
        break;
    }
}

// Gives null when the curve is of another type; callers take that as a curve that cannot be
// adjusted.
t_courbe_cubik* sga_cubik(t_courbe& p_courbe) {
    return dynamic_cast<t_courbe_cubik*>(&p_courbe);
}

t_coefCubikAjustable sga_read_coefs(const t_courbe& p_courbe) {
    const auto* cubik = dynamic_cast<const t_courbe_cubik*>(&p_courbe);
    // A curve that is not cubic yields a default set, which does no harm on the way back because
    // sga_write_coefs skips such a curve too.
    if (cubik == nullptr)
        return {};
    return {cubik->GetVa(), cubik->GetPo(), cubik->GetC1(), cubik->GetC2()};
}

void sga_write_coefs(t_courbe& p_courbe, const t_coefCubikAjustable& p_coefs) {
    t_courbe_cubik* cubik = sga_cubik(p_courbe);
    if (cubik == nullptr)
        return;
    cubik->SetVa(p_coefs.Va);
    cubik->SetPo(p_coefs.Po);
    cubik->SetC1(p_coefs.C1);
    cubik->SetC2(p_coefs.C2);
}

bool sga_rule_file_exists(const std::string& p_chemin) {
    std::error_code erreur;
    // The overload with an error code does not throw for a path that cannot be examined; such a
    // path counts as absent, like an empty one.
    return !p_chemin.empty() && std::filesystem::exists(std::filesystem::path(p_chemin), erreur);
}

bool sga_contains(const std::string& p_texte, const char* p_partie) {
    // A substring test, so a parameter text can name an edge and carry other words, such as roach,
    // at the same time.
    return p_texte.find(p_partie) != std::string::npos;
}

// ---- corners of mode 1 ----

// The corners in their cyclic order: tack, head forward, head aft, clew.
enum SgaCorner : int32_t { kSgaTack = 0, kSgaHeadFwd = 1, kSgaHeadAft = 2, kSgaClew = 3 };

// Returns a reference so that the plans can both read and move a corner by index. Indices 0 to 2
// are matched one by one and anything else means the clew, so callers wrap neighbours with % 4.
t_vect3& sga_corner(t_triangle& t, int32_t p_coin) {
    switch (p_coin) {
    case kSgaTack:
        return t.amure;
    case kSgaHeadFwd:
        return t.drisse;
    case kSgaHeadAft:
        return t.corne;
    default:
        return t.ecoute;
    }
}

// One corner turning about a pivot corner.
struct SgaTurn {
    // The three indices are SgaCorner values. In each plan the moving corner and the reference are
    // the two neighbours of the pivot, so the angle measured at the pivot is exactly the angle
    // between them. A new plan entry must keep to this.
    int32_t coin;
    int32_t pivot;
    int32_t reference;
    // The start angle is measured without a sign, so this gives the side: 1 when the moving corner
    // comes just before the pivot in the cyclic order, -1 when it comes just after. Tack about
    // clew is -1, because the tack follows the clew.
    float sens;
    // Turned about the pivot's own normal rather than the sail plane's.
    bool normalePropre;
};

// What a geometry modification moves: an edge length (Luff/Tack, Head/HeadAft), or one or two
// corners turning.
struct SgaGeometryPlan {
    bool valide = false;
    // When set, rotations stays empty and one edge changes length; otherwise a valid plan holds
    // one or two turns.
    bool longueur = false;
    // Read only together with longueur: true moves the tack along the luff, false moves the head
    // aft corner along the head.
    bool guindant = false;
    std::vector<SgaTurn> rotations;
};

// The edge is looked for inside p_bord, but p_point must match exactly. Since each branch tests
// both, an edge with a point it does not handle falls through to the end and gives an invalid
// plan, unless p_bord also contains another edge that does handle it.
SgaGeometryPlan sga_geometry_plan(const std::string& p_bord, const std::string& p_point) {
    SgaGeometryPlan plan;
    plan.valide = true;
    const std::string both = std::string(kAdjustPointsJoin);
    const bool luff = sga_contains(p_bord, kAdjustPartLuff);
    const bool leech = sga_contains(p_bord, kAdjustPartLeech);
    const bool foot = sga_contains(p_bord, kAdjustPartFoot);
    const bool head = sga_contains(p_bord, kAdjustPartHead);
    const auto est = [&](const char* a, const char* b = nullptr) {
        // With two names the expected text is first name, join, second name, in that order; the
        // same pair written the other way round does not match.
        return p_point == (b == nullptr ? std::string(a) : std::string(a) + both + b);
    };
    // Changing the luff by its tack end keeps the head forward corner fixed and slides the tack
    // along the line joining them.
    if (luff && est(kAdjustPointTack)) {
        plan.longueur = true;
        plan.guindant = true;
    } else if (luff && est(kAdjustPointHeadFwd)) {
        plan.rotations = {{kSgaHeadFwd, kSgaHeadAft, kSgaClew, 1.0f, false}};
    } else if (luff && est(kAdjustPointTack, kAdjustPointHeadFwd)) {
        // Both turns receive the same x in ResoudreGeometrie, so the two ends of the luff open or
        // close by equal angles.
        plan.rotations = {{kSgaTack, kSgaClew, kSgaHeadAft, -1.0f, false},
                          {kSgaHeadFwd, kSgaHeadAft, kSgaClew, 1.0f, false}};
    } else if (leech && est(kAdjustPointClew)) {
        plan.rotations = {{kSgaClew, kSgaTack, kSgaHeadFwd, 1.0f, false}};
    } else if (leech && est(kAdjustPointHeadAft)) {
        // The last flag is set in the entries that move the head aft corner and in no others. The
        // sail plane is taken through tack, head forward and clew, so the head aft corner may lie
        // outside it and turns about the normal at its pivot instead.
        plan.rotations = {{kSgaHeadAft, kSgaHeadFwd, kSgaTack, -1.0f, true}};
    } else if (leech && est(kAdjustPointClew, kAdjustPointHeadAft)) {
        plan.rotations = {{kSgaClew, kSgaTack, kSgaHeadFwd, 1.0f, false},
                          {kSgaHeadAft, kSgaHeadFwd, kSgaTack, -1.0f, true}};
    } else if (foot && est(kAdjustPointTack)) {
        plan.rotations = {{kSgaTack, kSgaHeadFwd, kSgaHeadAft, 1.0f, false}};
    } else if (foot && est(kAdjustPointClew)) {
        plan.rotations = {{kSgaClew, kSgaHeadAft, kSgaHeadFwd, -1.0f, false}};
    } else if (foot && est(kAdjustPointTack, kAdjustPointClew)) {
        plan.rotations = {{kSgaTack, kSgaHeadFwd, kSgaHeadAft, 1.0f, false},
                          {kSgaClew, kSgaHeadAft, kSgaHeadFwd, -1.0f, false}};
    } else if (head && est(kAdjustPointHeadFwd)) {
        plan.rotations = {{kSgaHeadFwd, kSgaTack, kSgaClew, -1.0f, false}};
    } else if (head && est(kAdjustPointHeadAft)) {
        plan.longueur = true;
        plan.guindant = false;
    } else if (head && est(kAdjustPointHeadFwd, kAdjustPointHeadAft)) {
        plan.rotations = {{kSgaHeadFwd, kSgaTack, kSgaClew, -1.0f, false},
                          {kSgaHeadAft, kSgaClew, kSgaTack, 1.0f, true}};
    } else {
        plan.valide = false;
    }
    return plan;
}

} // namespace

// ---- coefficients of a skeleton ----------------------------------------------------------------

t_coefsCubikAjustableVoile read_sail_cubic_coefficients(const t_skeleton& p_skeleton) {
    // The eight outline curves go into named fields and the profiles into a vector in control
    // section order; writing back pairs them by that same order.
    const t_Contour& c = p_skeleton.Getcontour();
    t_coefsCubikAjustableVoile coefs;
    coefs.CoefBordureRond = sga_read_coefs(c.Getbordure().Getrond());
    coefs.CoefBordureDevers = sga_read_coefs(c.Getbordure().Getdevers());
    coefs.CoefGuindantRond = sga_read_coefs(c.Getguindant().Getrond());
    coefs.CoefGuindantDevers = sga_read_coefs(c.Getguindant().Getdevers());
    coefs.CoefChuteRond = sga_read_coefs(c.Getchute().Getrond());
    coefs.CoefChuteDevers = sga_read_coefs(c.Getchute().Getdevers());
    coefs.CoefCorneRond = sga_read_coefs(c.Getcorne().Getrond());
    coefs.CoefCorneDevers = sga_read_coefs(c.Getcorne().Getdevers());
    for (int32_t i = 0; i < p_skeleton.GetNbSectionsDeControle(); ++i)
        coefs.CoefsProfiles.push_back(sga_read_coefs(*p_skeleton.get_sectionDeControle(i)));
    return coefs;
}

// Does not invalidate the sail. The callers here do so after writing, once for coefficients and
// corners together.
void write_sail_cubic_coefficients(t_skeleton& p_skeleton, const t_coefsCubikAjustableVoile& p_coefs) {
    // Profiles added or removed since: the saved set no longer describes this sail.
    if (static_cast<int32_t>(p_coefs.CoefsProfiles.size()) != p_skeleton.GetNbSectionsDeControle())
        return;
    // The contour is reached through a const reference, yet the curves it hands out can be
    // modified; that is what the calls below rely on.
    const t_Contour& c = p_skeleton.Getcontour();
    sga_write_coefs(c.Getbordure().Getrond(), p_coefs.CoefBordureRond);
    sga_write_coefs(c.Getbordure().Getdevers(), p_coefs.CoefBordureDevers);
    sga_write_coefs(c.Getguindant().Getrond(), p_coefs.CoefGuindantRond);
    sga_write_coefs(c.Getguindant().Getdevers(), p_coefs.CoefGuindantDevers);
    sga_write_coefs(c.Getchute().Getrond(), p_coefs.CoefChuteRond);
    sga_write_coefs(c.Getchute().Getdevers(), p_coefs.CoefChuteDevers);
    sga_write_coefs(c.Getcorne().Getrond(), p_coefs.CoefCorneRond);
    sga_write_coefs(c.Getcorne().Getdevers(), p_coefs.CoefCorneDevers);
    for (int32_t i = 0; i < p_skeleton.GetNbSectionsDeControle(); ++i)
        sga_write_coefs(*p_skeleton.get_sectionDeControle(i), p_coefs.CoefsProfiles[static_cast<size_t>(i)]);
}

// ---- the adjuster ------------------------------------------------------------------------------

SailGeometryAdjuster::SailGeometryAdjuster() = default;

SailGeometryAdjuster::~SailGeometryAdjuster() = default;

// The pointer is kept, not owned, so the engine must outlive its use here. Null is accepted: MAJ
// then skips the refresh and GoUpdateSail returns at once.
void SailGeometryAdjuster::SetGaugeParameters(t_gaugeParameters* p_value) {
    f_GaugeParameters = p_value;
    f_invalide = true;
}

// Null is accepted here as well: without a boat a run still works, but there is no geometry to
// detach the sail from and no support to update.
void SailGeometryAdjuster::SetBateau(t_bateau* p_value) {
    f_Bateau = p_value;
    f_invalide = true;
}

void SailGeometryAdjuster::SetvoileSk(t_VoileSk* p_value) {
    f_voileSk = p_value;
    f_invalide = true;
}

// Both setters merely raise the same stale flag, so binding boat and sail together costs one
// refresh at the next MAJ.
void SailGeometryAdjuster::SetBoatAndSail(t_bateau* p_bateau, t_VoileSk* p_voileSk) {
    SetBateau(p_bateau);
    SetvoileSk(p_voileSk);
}

void SailGeometryAdjuster::SetNbLoops(int32_t p_value) {
    // Values out of range are brought to the nearest limit rather than refused, so the pass count
    // in GoUpdateSail stays between the two constants.
    f_nbLoops = std::clamp(p_value, kAdjustLoopsMin, kAdjustLoopsMax);
}

void SailGeometryAdjuster::Statut(const std::string& p_texte) {
    // The text is stored before the handler runs, so it can be read later even when no handler is
    // set.
    f_statusText = p_texte;
    if (f_OnStatus)
        f_OnStatus(p_texte);
}

void SailGeometryAdjuster::Pomper() {
    // Messages are handled only while the adjuster is visible; a run without an interface skips
    // this.
    if (f_visible)
        ProcessMessages();
}

// Needs a sail with a skeleton, which callers have checked. The corners go in first and the
// invalidation follows, so the next measurement is made on the new shape.
void SailGeometryAdjuster::PoserCoins(const t_triangle& p_coins) {
    f_voileSk->Getskeleton()->Settriangle(p_coins);
    f_voileSk->invaliderVSk(false, false);
}

void SailGeometryAdjuster::ViderListe() {
    f_MRulesAjustementList.vider();
    if (f_OnListChanged)
        f_OnListChanged();
}

std::string SailGeometryAdjuster::TexteValeur(int32_t p_idLoop, const std::string& p_nom, float p_valeur,
                                              t_TypeMesure p_type) const {
    const t_TarvanoSoftware& application = tarvano_software();
    const t_Unite affichage = application.GetUnitForMeasureType(p_type, true);
    // Passes are counted from zero inside and shown from one: p_idLoop 0 reads "Loop 1". The value
    // goes from the internal unit to the display unit, and its symbol is added separately.
    return "Loop " + std::to_string(p_idLoop + 1) + ": " + p_nom + " = " +
           format_measure(internal_unit_of_measure(p_type), affichage, p_type, p_valeur,
                          application.GetDigitsForMeasureType(p_type, true), false) +
           unit_symbol(affichage, p_type, true, false);
}

// A reduced engine holding only what the rule needs, bound to the sail as it stands.
static std::unique_ptr<t_gaugeParameters> sga_reduced_engine(t_gaugeParameters& p_gauge, t_VoileSk* p_voileSk,
                                                             const std::string& p_nom) {
    // Made unbound, so that the base records are built once, by the binding that evaluates.
    auto reduit = std::make_unique<t_gaugeParameters>(nullptr, p_gauge.GetActionsListeCopyForAMRU(p_nom));
    // The engine measures the sail as it is at this call. After a change of shape it must be bound
    // again, as Evaluer does, or be rebuilt, as ValeurCourante does.
    reduit->updateWithVoileSk(p_voileSk);
    return reduit;
}

// Builds a new engine at each call, while mode 0 keeps one and rebinds it. A rule that gives no
// value and a value that is not finite are both reported as false. The engine and the sail must be
// set.
bool SailGeometryAdjuster::ValeurCourante(const std::string& p_nom, float& pv_valeur, t_TypeMesure& pv_type) {
    const std::unique_ptr<t_gaugeParameters> reduit =
        sga_reduced_engine(*f_GaugeParameters, f_voileSk, p_nom);
    std::string unite;
    return reduit->RetourneValeurGauge(p_nom, pv_valeur, unite, pv_type) && std::isfinite(pv_valeur);
}

// ---- the run ---------------------------------------------------------------------------------------

void SailGeometryAdjuster::GoUpdateSail(bool p_refreshInterface) {
    // Stays 0 on each early return below, so a refused run reads as a failure. The cancel flag is
    // cleared too, or a cancel from an earlier run would stop this one's searches at once.
    f_resAjustement = 0;
    f_sortieBoucle = false;
    if (f_voileSk == nullptr || f_voileSk->Getskeleton() == nullptr || f_GaugeParameters == nullptr)
        return;
    t_skeleton& squelette = *f_voileSk->Getskeleton();
    const int32_t nb = f_MRulesAjustementList.GetCount();

    // Every target must be a rule the engine computes.
    const TStringList& regles = f_GaugeParameters->nomsPolygoneUsedForGauge();
    for (int32_t i = 0; i < nb; ++i) {
        // Compared in lower case on both sides, so a target differing from the rule only by letter
        // case is still found.
        const std::string cible = text_to_lower(f_MRulesAjustementList.get_element(i)->f_targetParam);
        bool trouvee = false;
        for (int32_t k = 0; k < regles.GetCount() && !trouvee; ++k)
            trouvee = text_to_lower(regles[k]) == cible;
        if (!trouvee) {
            // This check comes before anything is written, so a missing rule leaves sail and list
            // untouched; automatic mode returns without a message.
            if (!f_modeAuto)
                ShowMessage(kAdjustWarningRulesMissing);
            return;
        }
    }

    // Preparation: the list kept with the sail, the sail detached, its layouts saved, the
    // restore point taken.
    TStringList& lignes = f_voileSk->GetProprietesVoile().GetdefaultMRulesAjustementList();
    // Stored before the search, so the list stays with the sail even when no solution is found.
    lignes.Clear();
    f_MRulesAjustementList.SaveToStringList(lignes);
    f_voileSk->SetVoileModified(true);
    // Must come before the corners are saved below: detaching refits the sail, and a restore
    // should bring back the detached sail rather than a shape still tied to the boat.
    PrepareSailIfAlreadyAssociatedToAGeometry();
    std::unique_ptr<TMemoryStream> fluxPropre;
    TMemoryStream* flux = f_LayoutsMemoryStream.get();
    // A layout stream prepared beforehand is used as it is; otherwise the layouts are written out
    // here, before the first change of shape. fluxPropre owns that stream until the function ends,
    // while flux merely points at it.
    if (flux == nullptr) {
        fluxPropre = std::make_unique<TMemoryStream>();
        flux = fluxPropre.get();
        f_voileSk->Ecrire_StreamVoile(*flux, false, "");
    }
    const bool symetrique = squelette.GetSymetrique();
    const t_triangle coinsSauves = squelette.Gettriangle();
    const t_coefsCubikAjustableVoile coefsSauves = read_sail_cubic_coefficients(squelette);

    // Scale check: targets far from the present lengths scale the sail first.
    const t_triangle& t = coinsSauves;
    // The longest of the four edges sets what counts as a large length in the filter below.
    const float maxEdge = std::max({vect3_distance(t.amure, t.drisse), vect3_distance(t.amure, t.ecoute),
                                    vect3_distance(t.ecoute, t.corne), vect3_distance(t.corne, t.drisse)});
    double sommeRatios = 0.0;
    int32_t nbRatios = 0;
    for (int32_t i = 0; i < nb; ++i) {
        const t_MRulesAjustement& a = *f_MRulesAjustementList.get_element(i);
        float valeur = 0.0f;
        t_TypeMesure type = TM_SANSUNITE;
        if (!ValeurCourante(a.f_targetParam, valeur, type))
            continue;
        // Only lengths longer than a fifth of the longest edge take part: with an edge of 10, a
        // measure of 1.5 is ignored and one of 3 counts. A small depth or offset says little about
        // the sail's size. The lower limits keep the division away from zero.
        if (valeur > 0.0001f && a.f_targetValue > 0.0001f && type == TM_LONGUEUR && valeur > 0.2f * maxEdge) {
            sommeRatios += double(a.f_targetValue) / valeur;
            ++nbRatios;
        }
    }
    bool miseAEchelle = false;
    if (nbRatios > 0) {
        const auto r = static_cast<float>(sommeRatios / nbRatios);
        // Example: targets 12 and 13 for present lengths of 10 and 10 give ratios 1.2 and 1.3,
        // mean 1.25, so the sail is scaled by 1.25. A mean between 0.8 and 1.2 is left to the
        // solvers.
        if (r < 0.8f || r > 1.2f) {
            if (!f_modeAuto)
                ShowMessage(kAdjustScaleBefore);
            t_triangle echelle = coinsSauves;
            for (t_vect3* p : {&echelle.amure, &echelle.drisse, &echelle.ecoute, &echelle.corne})
                *p = vect3_scale(*p, r);
            // Scaling multiplies the coordinates about the origin, which also shifts a tack that
            // is not there; the translation puts the tack back at the origin.
            PoserCoins(sga_translated_to_tack(echelle));
            miseAEchelle = true;
        }
    }

    // The passes.
    int32_t resultat = 1;
    int32_t passe = 0;
    // Starts at 1 only to let the first pass in. Afterwards a pass that counted no evaluation
    // means nothing was left to search, and the loop ends.
    int32_t evaluations = 1;
    while (passe < f_nbLoops && resultat >= 1 && evaluations >= 1) {
        evaluations = 0;
        // Passes repeat because one adjustment can disturb a target met by an earlier one. An
        // almost found result (2) lets the pass go on, while a 0 ends the pass and the run.
        for (int32_t i = 0; i < nb && resultat > 0; ++i) {
            int32_t n = 0;
            resultat = SolveAjustement(passe, i, kAdjustTolerance, symetrique, n);
            Pomper();
            evaluations += n;
        }
        ++passe;
    }

    if (resultat > 0) {
        if (evaluations == 0) {
            // The last pass merely confirmed the result, so it is not counted: if the first pass
            // searched and the second had nothing to do, passe is 2 and one loop is reported.
            Statut("Solution found [" + std::to_string(passe - 1) + " loop(s)]");
        } else {
            // The passes ran out while the last one was still searching, so each target is
            // measured again on the final shape. A target counts as missed when it gives no value
            // or is off by the tolerance or more.
            int32_t ecarts = 0;
            for (int32_t i = 0; i < nb; ++i) {
                const t_MRulesAjustement& a = *f_MRulesAjustementList.get_element(i);
                float valeur = 0.0f;
                t_TypeMesure type = TM_SANSUNITE;
                if (!ValeurCourante(a.f_targetParam, valeur, type) ||
                    std::fabs(valeur - a.f_targetValue) >= kAdjustTolerance)
                    ++ecarts;
            }
            Statut(ecarts > 0 ? "Warning: only an approximated solution was found! [" +
                                    std::to_string(passe) + " loop(s)]"
                              : "Solution found [" + std::to_string(passe) + " loop(s)]");
        }
    }

    if (resultat < 1) {
        // Coefficients first, corners second: PoserCoins then invalidates the sail once for both.
        write_sail_cubic_coefficients(squelette, coefsSauves);
        PoserCoins(coinsSauves);
        Statut(kAdjustNoSolution);
    } else {
        if (miseAEchelle && !f_modeAuto)
            ShowMessage(kAdjustScaleAfter);
        f_restoreEnabled = true;
        // The restore point is the shape before any scaling, so a later restore undoes the scaling
        // as well as the adjustments.
        f_previousTriangle = coinsSauves;
        f_previousCoefAjustableCubikVoile = coefsSauves;
        lignes.Clear();
        f_MRulesAjustementList.SaveToStringList(lignes);
        // The corners in the chord positioning's own frame.
        auto parametres = std::make_unique<t_ptri_cordes>();
        parametres->f_Symmetrique = symetrique;
        t_tri_Cordes cordes(std::move(parametres));
        cordes.Adapte(squelette.Gettriangle());
        const t_triangle normalises = cordes.GetTriangle();
        // If the conversion gives a coordinate that is not finite, the corners found by the search
        // are kept.
        if (sga_finite(normalises))
            squelette.Settriangle(normalises);
    }

    // The layouts rebuilt once, on the final shape.
    f_voileSk->invaliderVSk(false, false);
    // A stream that has just been written stands at its end, so it is rewound before the layouts
    // are read back. This part runs after a failure too, since the trials had changed the sail.
    flux->Seek(0, soBeginning);
    recharger_plans_voile(*f_voileSk, *flux);
    // The search measured with reduced engines, so the full one still holds the values from before
    // the run until it is bound again.
    f_GaugeParameters->updateWithVoileSk(f_voileSk);
    if (resultat > 0 && f_Bateau != nullptr)
        f_Bateau->UpdateNativeSupportOfSail(f_voileSk);
    if (p_refreshInterface && f_OnRefreshInterface)
        f_OnRefreshInterface();
    f_resAjustement = resultat;
}

// Returns 1 when the target is met, 2 when it is nearly met and 0 on failure. pv_nbEvaluations
// tells the caller whether any searching was needed, and it stays 0 when the value was already
// right.
int32_t SailGeometryAdjuster::SolveAjustement(int32_t p_idLoop, int32_t p_indice, float p_tolerance,
                                              bool p_symetrique, int32_t& pv_nbEvaluations) {
    pv_nbEvaluations = 0;
    f_idLoopPourDicho = p_idLoop;
    const t_MRulesAjustement* ajustement = f_MRulesAjustementList.get_element(p_indice);
    if (ajustement == nullptr || f_voileSk == nullptr || f_voileSk->Getskeleton() == nullptr ||
        f_GaugeParameters == nullptr)
        return 0;
    int32_t statut = 0;
    switch (ajustement->f_mode) {
    case 0:
        statut = ResoudreCoefficient(*ajustement, p_tolerance, p_symetrique, pv_nbEvaluations);
        break;
    case 1:
        statut = ResoudreGeometrie(*ajustement, p_tolerance, p_symetrique, pv_nbEvaluations);
        break;
    case 2:
        statut = ResoudreSupport(*ajustement);
        break;
    // An unknown mode keeps the status at 0, which ends the whole run and brings back the saved
    // shape.
    default:
        break;
    }
    const char* fin = statut == 1   ? "Intermediate solution found!"
                      : statut == 2 ? "Intermediate solution almost found!"
                                    : "Failed. No solution found!";
    Statut("Loop " + std::to_string(p_idLoop + 1) + ": " + fin);
    return statut;
}

// ---- mode 0: a coefficient of the outline curves or of the profiles ------------------------------

// The working state of ResoudreCoefficient, handed from step to step: the curves the adjustment
// moves, the value searched with its interval and step, the bracket found so far, and the reduced
// engine with what the evaluations gave.
struct SailGeometryAdjuster::RechercheCoefficient {
    SailGeometryAdjuster& a;
    const t_MRulesAjustement& ajustement;
    // Refers to the text inside the list entry, so the list must not be emptied or changed while a
    // search is running.
    const std::string& nom;
    const float cible;
    const float tolerance;
    // The wider margin within which a value gives status 2 instead of 1.
    const float presque;
    const bool symetrique;

    // What moves: a curve of an edge with the opposite edge's, or every profile.
    SgaCoef coef = SgaCoef::None;
    // Both curves belong to the skeleton's contour. Either is null when no edge is named or when
    // the curve is not cubic.
    t_courbe_cubik* courbe = nullptr;
    t_courbe_cubik* courbeOpposee = nullptr;
    // True for the foot and the head, which run across the sail. On a symmetric sail such a curve
    // must be symmetric in itself, whereas luff and leech mirror each other.
    bool travers = false;
    bool profils = false;
    std::vector<t_courbe_cubik*> profiles;
    // One start value per entry of profiles, at the same index.
    std::vector<float> departsProfils;

    // The value searched: its present value, interval, step and largest step, whether moving it
    // changes the sail, and which way the rule goes with it.
    float c = 0.0f;
    // Bounds for the bisection. They begin as the coefficient's range and are tightened by
    // measured values; the stepping phase moves c by pas instead.
    float bas = 0.0f;
    float haut = 0.0f;
    float pas = 0.0f;
    float pasMax = 0.0f;
    bool agit = false;
    // True when the measured rule grows as the coefficient, or the profile factor, grows.
    bool croissant = false;
    bool monte = false;
    // vuHaut is set when a measured point becomes bas, and vuBas when one becomes haut. With both
    // set, the target lies between two measured points and the bisection can start.
    bool vuHaut = false;
    bool vuBas = false;

    // One reduced engine, rebound after every change.
    std::unique_ptr<t_gaugeParameters> reduit;
    // Counts the steps of the two search phases; the start measurement and the direction trial are
    // not included.
    int32_t evaluations = 0;
    // Infinite at first, so the first value measured is shown whatever its distance from the
    // target.
    float meilleurEcart = std::numeric_limits<float>::infinity();
    int32_t statut = 0;

    RechercheCoefficient(SailGeometryAdjuster& p_adjuster, const t_MRulesAjustement& p_ajustement,
                         float p_tolerance, bool p_symetrique)
        : a(p_adjuster), ajustement(p_ajustement), nom(p_ajustement.f_targetParam),
          cible(p_ajustement.f_targetValue), tolerance(p_tolerance),
          presque(kAdjustAlmostFactor * p_tolerance), symetrique(p_symetrique) {}

    // The curves the first parameter names: an edge's roach or twist with the opposite edge's,
    // or the profiles, each with its start value of the coefficient.
    void ChoisirCourbes(t_skeleton& p_squelette) {
        const t_Contour& contour = p_squelette.Getcontour();
        const std::string& p1 = ajustement.f_param1;
        coef = sga_coef_of(ajustement.f_param2);
        // Without the word for roach, an edge's twist curve is taken instead.
        const bool rond = sga_contains(p1, kMRuleCoefRoach);
        t_bicourbe* bord = nullptr;
        t_bicourbe* oppose = nullptr;
        if (sga_contains(p1, kAdjustPartLuff)) {
            bord = &contour.Getguindant();
            oppose = &contour.Getchute();
        } else if (sga_contains(p1, kAdjustPartLeech)) {
            bord = &contour.Getchute();
            oppose = &contour.Getguindant();
        } else if (sga_contains(p1, kAdjustPartFoot)) {
            bord = &contour.Getbordure();
            oppose = &contour.Getcorne();
            travers = true;
        } else if (sga_contains(p1, kAdjustPartHead)) {
            bord = &contour.Getcorne();
            oppose = &contour.Getbordure();
            travers = true;
        } else if (sga_contains(p1, kMRuleCoefProfiles)) {
            profils = true;
        }
        // The opposite edge gives the curve of the same kind, roach for roach and twist for twist.
        const auto loi = [&](t_bicourbe* p_bord) -> t_courbe_cubik* {
            if (p_bord == nullptr)
                return nullptr;
            return sga_cubik(rond ? p_bord->Getrond() : p_bord->Getdevers());
        };
        courbe = loi(bord);
        courbeOpposee = loi(oppose);
        if (profils)
            for (int32_t i = 0; i < p_squelette.GetNbSectionsDeControle(); ++i) {
                profiles.push_back(p_squelette.get_sectionDeControle(i));
                departsProfils.push_back(sga_coef_get(*profiles.back(), coef));
            }
    }

    // Start value, interval, first and largest steps, by the coefficient.
    void PoserIntervalle() {
        if (coef != SgaCoef::None && profils && !profiles.empty()) {
            float m = -1.0f;
            for (float v : departsProfils)
                m = std::max(m, v);
            // For profiles the unknown is a factor common to all of them, not a coefficient, and 1
            // is the present shape.
            c = 1.0f;
            bas = 0.01f;
            // Start values all at (or below) zero leave no factor range to search: 1/m would be
            // infinite or lie below the bottom.
            haut = m > 1e-6f ? 1.0f / m : 2.0f;
            pas = std::fabs(haut - 0.01f) / 15.0f;
            pasMax = pas;
            agit = true;
        } else if (coef != SgaCoef::None && courbe != nullptr) {
            c = sga_coef_get(*courbe, coef);
            switch (coef) {
            case SgaCoef::Camber:
                bas = kCoefCamberMin / 3.0f;
                haut = kCoefCamberMax * 2.0f / 3.0f;
                // The first step is a tenth of the largest one, so the search starts finely near
                // the present camber and speeds up if the target is far. The other coefficients
                // start at their largest step.
                pas = (haut - bas) / 150.0f;
                pasMax = (haut - bas) / 15.0f;
                break;
            case SgaCoef::Position:
                bas = kCoefPositionMin;
                haut = kCoefPositionMax;
                pas = (haut - bas) / 15.0f;
                pasMax = pas;
                break;
            case SgaCoef::C1:
            case SgaCoef::C2:
                bas = kCoefShapeMin;
                haut = kCoefShapeMax;
                pas = (haut - bas) / 150.0f;
                pasMax = pas;
                break;
            // Reached by the two tangents only, since None was excluded above.
            default:
                bas = kCoefTangentMin;
                haut = kCoefTangentMax;
                pas = (haut - bas) / 150.0f;
                pasMax = pas;
                break;
            }
            // The outline changes only when the curve and its opposite are both cubic.
            agit = courbeOpposee != nullptr;
        }
    }

    // Each profile's coefficient becomes the factor times its start value; a symmetric sail keeps
    // its profiles symmetric.
    void AppliquerAuxProfils(float x) {
        for (size_t i = 0; i < profiles.size(); ++i) {
            t_courbe_cubik& p = *profiles[i];
            // The factor applies to the stored start value, not to the present one, so trials do
            // not build on each other: a start of 0.1 tried with 1.2 and then 1.5 gives 0.12 and
            // then 0.15.
            const float v = x * departsProfils[i];
            if (!symetrique) {
                sga_coef_set(p, coef, v);
                continue;
            }
            switch (coef) {
            case SgaCoef::Camber:
                p.SetVa(v);
                break;
            case SgaCoef::C1:
                p.SetC1(v);
                p.SetC2(v);
                break;
            case SgaCoef::C2:
                p.SetC2(v);
                p.SetC1(v);
                break;
            case SgaCoef::Tav:
                p.SetTav(v);
                p.SetTar(v);
                break;
            case SgaCoef::Tar:
                p.SetTar(v);
                p.SetTav(v);
                break;
            default:
                break;
            }
            // Tav and C1 lead here. That is why the Tar and C2 cases above also write Tav and C1;
            // otherwise these two lines would wipe out the new value. With the position held at
            // the middle, a position adjustment has no effect on the profiles of a symmetric sail.
            p.SetTar(p.GetTav());
            p.SetC2(p.GetC1());
            p.SetPo(0.5f);
        }
    }

    // The curve takes the value; a symmetric sail keeps a crosswise curve symmetric in itself and
    // an edge's opposite matched to it; a symmetrical modification moves the opposite as much.
    void AppliquerALaCourbe(float x) {
        if (courbe == nullptr || courbeOpposee == nullptr)
            return;
        // Must be read before the new value is set, because a symmetrical modification needs the
        // difference between the two.
        const float avant = sga_coef_get(*courbe, coef);
        sga_coef_set(*courbe, coef, x);
        if (symetrique && travers) {
            switch (coef) {
            case SgaCoef::Position:
                courbe->SetPo(0.5f);
                break;
            case SgaCoef::C1:
                courbe->SetC2(x);
                break;
            case SgaCoef::C2:
                courbe->SetC1(x);
                break;
            case SgaCoef::Tav:
                courbe->SetTar(x);
                break;
            case SgaCoef::Tar:
                courbe->SetTav(x);
                break;
            default:
                break;
            }
            // As for the profiles, Tav and C1 are copied over their partners, so the cases above
            // have to set them first. The opposite curve is left alone on this path.
            courbe->SetTar(courbe->GetTav());
            courbe->SetC2(courbe->GetC1());
            courbe->SetPo(0.5f);
        } else if (symetrique) {
            if (coef == SgaCoef::Camber || coef == SgaCoef::Position || coef == SgaCoef::C1 ||
                coef == SgaCoef::C2)
                sga_coef_set(*courbeOpposee, coef, x);
            // Copied whatever the coefficient, which is also how a tangent adjustment reaches the
            // opposite edge; the test above therefore leaves the tangents out.
            courbeOpposee->SetTav(courbe->GetTav());
            courbeOpposee->SetTar(courbe->GetTar());
        } else if (ajustement.f_symetricalModification) {
            // The opposite curve moves by the same amount rather than to the same value: going
            // from 0.10 to 0.12 on one edge takes an opposite at 0.20 to 0.22, so the difference
            // between the edges is kept.
            sga_coef_set(*courbeOpposee, coef, sga_coef_get(*courbeOpposee, coef) + (x - avant));
        }
    }

    void Appliquer(float x) {
        if (profils)
            AppliquerAuxProfils(x);
        else
            AppliquerALaCourbe(x);
    }

    // The rule's value on the sail as it now stands; each value nearer the target than any before
    // is shown.
    bool Evaluer(float& pv_valeur) {
        // The order matters: invalidate the sail, bind the engine to it again, then read. Skipping
        // either of the first two could give the value of the previous shape.
        a.f_voileSk->invaliderVSk(false, false);
        reduit->updateWithVoileSk(a.f_voileSk);
        std::string unite;
        t_TypeMesure type = TM_SANSUNITE;
        if (!reduit->RetourneValeurGauge(nom, pv_valeur, unite, type) || !std::isfinite(pv_valeur))
            return false;
        const float ecart = std::fabs(pv_valeur - cible);
        if (ecart < meilleurEcart) {
            meilleurEcart = ecart;
            a.Statut(a.TexteValeur(a.f_idLoopPourDicho, nom, pv_valeur, type) +
                     " (i:" + std::to_string(evaluations) + ")");
        }
        return true;
    }

    // Which way the value goes: tried a tenth of a step up (down when the rule gives nothing
    // there); the start value then bounds the interval on the side away from the target.
    void TrouverSens(float p_v0) {
        float v1 = 0.0f;
        // c itself stays at the start value; the first step applies its own value over this trial.
        Appliquer(c + pas / 10.0f);
        if (Evaluer(v1)) {
            croissant = p_v0 < v1;
        } else {
            Appliquer(c - pas / 10.0f);
            float v2 = 0.0f;
            Evaluer(v2);
            croissant = !(p_v0 < v2);
        }
        // Example: the start gives 10, the target is 12 and a small move up gives 10.1. The rule
        // grows with the value, so c becomes the lower bound and the search goes up. With a target
        // of 8, c would become the upper bound and the search would go down.
        if ((cible > p_v0 && croissant) || (cible < p_v0 && !croissant)) {
            bas = c;
            monte = true;
            vuHaut = true;
        } else {
            haut = c;
            vuBas = true;
        }
    }

    // The value p_c, which gave p_v, bounds the interval on its side of the target.
    void Ranger(float p_c, float p_v) {
        // Example for a growing rule with target 5: a value of 4.8 at 0.3 makes 0.3 the lower
        // bound and sends the next step up, while 5.3 at 0.4 makes 0.4 the upper bound and
        // completes the bracket.
        if ((p_v < cible && croissant) || (p_v > cible && !croissant)) {
            bas = p_c;
            monte = true;
            vuHaut = true;
        } else {
            haut = p_c;
            monte = false;
            vuBas = true;
        }
    }

    // One step of the stepping phase, the step growing; the bisection follows once the target is
    // bracketed or the steps run out. False when the search stops.
    bool Avancer(bool& pv_dichotomie, int32_t& pv_etapes) {
        float v = 0.0f;
        c = monte ? c + pas : c - pas;
        // Grown after use, so the present move still has the old size. Camber starts at a tenth of
        // its largest step and reaches it after nine growths, as 1.3 to the ninth is about 10.6.
        pas = std::min(pasMax, 1.3f * pas);
        Appliquer(c);
        const bool ok = Evaluer(v);
        ++evaluations;
        ++pv_etapes;
        if (ok) {
            if (std::fabs(v - cible) <= tolerance) {
                statut = 1;
                return false;
            }
            // Value negative: stop.
            if (v < 0.0f)
                return false;
            if (std::fabs(v - cible) <= presque)
                statut = 2;
            Ranger(c, v);
            // If more than 40 steps pass without a bracket, the bisection starts anyway, with the
            // end of the initial range as the bound not yet measured. The counter restarts because
            // the bisection has its own limit.
            if ((vuHaut && vuBas) || pv_etapes > 40) {
                pv_dichotomie = true;
                pv_etapes = 0;
            }
        } else {
            // Back by the step as it now stands, and a finer step.
            c = monte ? c - pas : c + pas;
            pas /= 2.0f;
            if (pv_etapes > 40)
                return false;
        }
        return true;
    }

    // One step of the bisection phase. False when the search stops.
    bool Bissecter(int32_t& pv_etapes) {
        float v = 0.0f;
        // Example: bounds 0.2 and 0.4 try 0.3; if a growing rule is still below the target, 0.3
        // becomes the lower bound and the next trial is 0.35.
        c = (bas + haut) / 2.0f;
        Appliquer(c);
        const bool ok = Evaluer(v);
        ++evaluations;
        ++pv_etapes;
        if (ok) {
            if (std::fabs(v - cible) <= tolerance) {
                statut = 1;
                return false;
            }
            if (std::fabs(v - cible) <= presque)
                statut = 2;
            Ranger(c, v);
        }
        // Allows 21 steps in all. If each one gives a value, the interval shrinks by a factor of
        // about two million.
        return pv_etapes <= 20;
    }

    // The stepping phase, then the bisection, until the target is met, the steps run out or the
    // run is cancelled.
    void Chercher() {
        bool dichotomie = false;
        int32_t etapes = 0;
        // The cancel flag is looked at before each step. A cancelled search leaves statut as the
        // last steps set it, which is 0 if no value came near the target.
        while (!a.f_sortieBoucle) {
            if (!dichotomie) {
                if (!Avancer(dichotomie, etapes))
                    break;
            } else if (!Bissecter(etapes)) {
                break;
            }
        }
    }
};

int32_t SailGeometryAdjuster::ResoudreCoefficient(const t_MRulesAjustement& p_ajustement, float p_tolerance,
                                                  bool p_symetrique, int32_t& pv_nbEvaluations) {
    RechercheCoefficient r(*this, p_ajustement, p_tolerance, p_symetrique);
    // The order is fixed: the curves decide which interval applies, the interval decides whether
    // anything can move, and the engine must exist before the first Evaluer.
    r.ChoisirCourbes(*f_voileSk->Getskeleton());
    r.PoserIntervalle();
    r.reduit = sga_reduced_engine(*f_GaugeParameters, f_voileSk, r.nom);

    float v0 = 0.0f;
    // Writing the present value back is not idle: on a symmetric sail it also forces the curves
    // into their symmetric form, so the start value is measured under the same conditions as the
    // trials.
    if (r.agit)
        r.Appliquer(r.c);
    if (!r.Evaluer(v0))
        return 0;
    // No evaluation is counted here, which lets GoUpdateSail recognise a pass in which the targets
    // already hold.
    if (std::fabs(v0 - r.cible) <= p_tolerance)
        return 1;
    if (!r.agit) {
        // Nothing this adjustment names can move: the value stays where it is.
        if (std::fabs(v0 - r.cible) <= r.presque) {
            // Counted as one evaluation so that a target merely approached is not taken for a
            // settled one, and the run checks it again at the end.
            pv_nbEvaluations = 1;
            return 2;
        }
        return 0;
    }
    r.TrouverSens(v0);
    r.Chercher();
    pv_nbEvaluations = r.evaluations;
    return r.statut;
}

// ---- mode 1: the corners ---------------------------------------------------------------------------

int32_t SailGeometryAdjuster::ResoudreGeometrie(const t_MRulesAjustement& p_ajustement, float p_tolerance,
                                                bool p_symetrique, int32_t& pv_nbEvaluations) {
    const std::string& nom = p_ajustement.f_targetParam;
    const float cible = p_ajustement.f_targetValue;
    float v0 = 0.0f;
    t_TypeMesure type0 = TM_SANSUNITE;
    const bool ok0 = ValeurCourante(nom, v0, type0);
    if (ok0)
        Statut(TexteValeur(f_idLoopPourDicho, nom, v0, type0) + " (i:0)");
    if (ok0 && std::fabs(v0 - cible) <= p_tolerance)
        return 1;
    // The whole search counts as one evaluation, however many trials it makes; the caller just
    // needs to know that it was not zero.
    pv_nbEvaluations = 1;
    f_MRulesAjustementPourDicho = &p_ajustement;

    // A copy of the start corners. Trials are computed from it and not from the previous trial, so
    // rounding does not pile up and x has the same meaning throughout.
    const t_triangle depart = f_voileSk->Getskeleton()->Gettriangle();
    const t_vect3 A = depart.amure;
    const t_vect3 D = depart.drisse;
    const t_vect3 E = depart.ecoute;
    const t_vect3 C = depart.corne;
    const std::string& bord = p_ajustement.f_param1;

    std::function<t_triangle(float)> changement;
    float x0 = 0.0f;
    float premierPas = 0.0f;
    SgaGeometryPlan plan;
    if (p_symetrique) {
        f_typeDicho = 1;
        const float luff = vect3_distance(A, D);
        const float foot = vect3_distance(A, E);
        const float head = vect3_distance(D, C);
        // 0 the luff (and leech), 1 the foot, 2 the head.
        int32_t quoi = -1;
        if (sga_contains(bord, kAdjustPartLuff) || sga_contains(bord, kAdjustPartLeech))
            quoi = 0;
        else if (sga_contains(bord, kAdjustPartFoot))
            quoi = 1;
        else if (sga_contains(bord, kAdjustPartHead))
            quoi = 2;
        if (quoi < 0)
            return 0;
        // On a symmetric sail x is the edge length itself, so the search starts from the present
        // length. In the other cases x is a change and starts from 0.
        x0 = quoi == 0 ? luff : quoi == 1 ? foot : head;
        premierPas = 0.5f;
        changement = [=](float x) {
            const float L = quoi == 0 ? x : luff;
            const float F = quoi == 1 ? x : foot;
            const float H = quoi == 2 ? x : head;
            // The corners form a symmetric trapezium. With foot 4, head 1 and luff 5, h is 1.5 and
            // the height is the root of 25 - 2.25, about 4.77. The head then runs from -1.5 to
            // -2.5, above a foot from 0 to -4, and luff and leech have equal lengths.
            const float h = (F - H) / 2.0f;
            const float e2 = L * L - h * h;
            // No such shape exists when the luff is shorter than half the difference between foot
            // and head. Written as a negation so that NaN is refused as well; the trial then falls
            // back on the start corners.
            if (!(e2 >= 0.0f))
                return depart;
            const float e = std::sqrt(e2);
            t_triangle t;
            t.amure = {0.0f, 0.0f, 0.0f};
            t.ecoute = {-F, 0.0f, 0.0f};
            t.drisse = {-h, e, 0.0f};
            t.corne = {h - F, e, 0.0f};
            return t;
        };
    } else {
        plan = sga_geometry_plan(bord, p_ajustement.f_param2);
        if (!plan.valide)
            return 0;
        // The sail plane is the one through tack, head forward and clew. N is its normal, U runs
        // along the luff, and V completes the pair of axes within the plane.
        f_normaleAmureDrisseEcoutePourDicho = vect3_cross(vect3_sub(A, D), vect3_sub(A, E));
        vect3_normalize(f_normaleAmureDrisseEcoutePourDicho);
        f_UAmureDrisseEcoutePourDicho = vect3_sub(A, D);
        vect3_normalize(f_UAmureDrisseEcoutePourDicho);
        f_VAmureDrisseEcoutePourDicho =
            vect3_cross(f_normaleAmureDrisseEcoutePourDicho, f_UAmureDrisseEcoutePourDicho);
        const t_vect3 N = f_normaleAmureDrisseEcoutePourDicho;
        const t_vect3 U = f_UAmureDrisseEcoutePourDicho;
        const t_vect3 V = f_VAmureDrisseEcoutePourDicho;
        t_triangle coins = depart;
        // The unsigned in-plane angle at a corner between its two neighbours, and its normal.
        const auto angleEn = [&](int32_t p_coin) {
            const t_vect3 P = sga_corner(coins, p_coin);
            // Adding 3 and taking % 4 gives the previous corner in the cyclic order: for the tack
            // (0) the neighbours are the clew (3) and the head forward (1).
            const t_vect3 a = vect3_sub(P, sga_corner(coins, (p_coin + 3) % 4));
            const t_vect3 b = vect3_sub(P, sga_corner(coins, (p_coin + 1) % 4));
            const double ax = vect3_dot(a, U);
            const double ay = vect3_dot(a, V);
            const double bx = vect3_dot(b, U);
            const double by = vect3_dot(b, V);
            // The absolute cross product keeps the angle between 0 and pi. atan2 stays accurate
            // for nearly aligned edges, where an arc cosine loses precision.
            return static_cast<float>(std::atan2(std::fabs(ax * by - ay * bx), ax * bx + ay * by));
        };
        const auto normaleEn = [&](int32_t p_coin) {
            const t_vect3 P = sga_corner(coins, p_coin);
            t_vect3 normale = vect3_cross(vect3_sub(P, sga_corner(coins, (p_coin + 1) % 4)),
                                          vect3_sub(P, sga_corner(coins, (p_coin + 3) % 4)));
            vect3_normalize(normale);
            return normale;
        };
        if (plan.longueur) {
            f_typeDicho = 2;
            f_longueurIniPourDicho = plan.guindant ? vect3_distance(A, D) : vect3_distance(D, C);
            const float ancienneBordure = vect3_distance(A, E);
            const float ancienneChute = vect3_distance(E, C);
            const float L0 = f_longueurIniPourDicho;
            const bool guindant = plan.guindant;
            // x is the change of length, so 0 gives back the start corners. The captures are
            // copies, so the function does not depend on later changes to the sail.
            changement = [=](float x) {
                t_triangle t = depart;
                // The moving corner on the line from the head forward through it.
                t_vect3 direction = vect3_sub(D, guindant ? A : C);
                vect3_normalize(direction);
                (guindant ? t.amure : t.corne) = vect3_add(D, vect3_scale(direction, L0 + x));
                // The clew keeps the former foot and leech lengths, in the sail plane.
                t_vect3 centre{};
                t_vect3 axe{};
                float rayon = 0.0f;
                // The clew must lie at the old foot length from the new tack and at the old leech
                // length from the head aft corner. Two spheres meet in a circle, and the sail
                // plane cuts that circle at the candidate points. If the lengths cannot meet, the
                // start corners are returned.
                if (!vect3_sphere_sphere_intersection(t.amure, t.corne, ancienneBordure, ancienneChute,
                                                      centre, rayon, axe))
                    return depart;
                t_vect3 X1{};
                t_vect3 X2{};
                if (!vect3_circle_plane_intersection(centre, axe, t.amure, rayon, N, X1, X2))
                    return depart;
                // Of the two points, the one nearer the old clew is taken, so that the clew does
                // not jump to the other side of the sail.
                t.ecoute = vect3_distance(X1, E) <= vect3_distance(X2, E) ? X1 : X2;
                return sga_finite(t) ? t : depart;
            };
            // A tenth of the smaller of target and present value: 12 and 10 give a first step of
            // 1. If either is zero the step would be zero too, so the tolerance is used instead.
            premierPas = std::min(std::fabs(cible), std::fabs(v0)) / 10.0f;
            if (!(premierPas > 0.0f))
                premierPas = kAdjustTolerance;
        } else {
            f_typeDicho = 0;
            const SgaTurn premier = plan.rotations.front();
            f_angleTriangu1IniPourDicho = angleEn(premier.pivot);
            f_normaleTriangu1IniPourDicho = normaleEn(premier.pivot);
            // The second angle and normal are measured only when there is a second turn; the loop
            // below goes no further than the number of rotations and so does not read them
            // otherwise.
            if (plan.rotations.size() > 1) {
                f_angleTriangu2IniPourDicho = angleEn(plan.rotations[1].pivot);
                f_normaleTriangu2IniPourDicho = normaleEn(plan.rotations[1].pivot);
            }
            f_longueurIniPourDicho = 0.0f;
            const std::vector<SgaTurn> rotations = plan.rotations;
            const std::array<float, 2> angles{f_angleTriangu1IniPourDicho, f_angleTriangu2IniPourDicho};
            const std::array<t_vect3, 2> normales{f_normaleTriangu1IniPourDicho,
                                                  f_normaleTriangu2IniPourDicho};
            changement = [=](float x) {
                t_triangle t = depart;
                // Stays at the start corners while t changes, so the second turn does not see the
                // first one's result and the order of the two makes no difference.
                t_triangle ref = depart;
                for (size_t k = 0; k < rotations.size(); ++k) {
                    const SgaTurn& r = rotations[k];
                    const t_vect3 M = sga_corner(ref, r.coin);
                    t_vect3 pivot = sga_corner(ref, r.pivot);
                    t_vect3 reference = sga_corner(ref, r.reference);
                    t_vect3 axe = normales[k];
                    if (!r.normalePropre) {
                        // Pivot and reference brought into the plane through the moving corner.
                        axe = N;
                        pivot = vect3_project_on_plane(M, N, pivot);
                        reference = vect3_project_on_plane(M, N, reference);
                    }
                    // The corner keeps its distance from the pivot and moves on an arc, so the
                    // edge between them keeps this length.
                    const float rayon = vect3_distance(M, pivot);
                    t_vect3 direction = vect3_sub(pivot, reference);
                    vect3_normalize(direction);
                    const t_vect3 tournee =
                        vect3_rotate_axis({0.0f, 0.0f, 0.0f}, axe, direction, r.sens * (x + angles[k]));
                    sga_corner(t, r.coin) = vect3_add(pivot, vect3_scale(tournee, rayon));
                }
                // A plan may turn the tack itself, so the whole set is shifted to bring the tack
                // to the origin.
                t = sga_translated_to_tack(t);
                return sga_finite(t) ? t : depart;
            };
            premierPas = 0.08726646f;
        }
    }

    // Measuring has a side effect: the trial corners stay on the sail after each call.
    const auto F = [&](float x) {
        PoserCoins(changement(x));
        float v = 0.0f;
        t_TypeMesure type = TM_SANSUNITE;
        ValeurCourante(nom, v, type);
        Statut(TexteValeur(f_idLoopPourDicho, nom, v, type));
        return v;
    };
    int32_t echec = 0;
    int32_t iterations = 0;
    float derniere = 0.0f;
    const float x = find_parameter_for_value_ex(
        false, true, 1000, F, cible, p_tolerance, x0, premierPas, echec, iterations, derniere,
        [this] { return f_sortieBoucle; }, [this] { Pomper(); });
    // The last trial made by the search need not be the value it returns, so the returned one is
    // applied again to leave its corners on the sail.
    F(x);
    f_MRulesAjustementPourDicho = nullptr;
    if (echec == 0)
        return 1;
    return std::fabs(derniere - cible) <= kAdjustAlmostFactor * p_tolerance ? 2 : 0;
}

// ---- mode 2: the head twist ------------------------------------------------------------------------

int32_t SailGeometryAdjuster::ResoudreSupport(const t_MRulesAjustement& p_ajustement) {
    // Any other rule is left as it is and reported as done, so it does not end the run.
    if (p_ajustement.f_targetParam != kAdjustHeadTwistRule)
        return 1;
    t_triangle t = f_voileSk->Getskeleton()->Gettriangle();
    float angle = 0.0f;
    float twist = 0.0f;
    // The head edge is expressed as an angle and a twist relative to the triangle of tack, head
    // forward and clew. The corner is then rebuilt with the same angle and head length, with the
    // target in place of the twist.
    TriangleFrameAnglesOfPoint(t.amure, t.drisse, t.ecoute, t.drisse, t.corne, angle, twist);
    t_vect3 corne{};
    TriangleFramePointFromAngles(t.amure, t.drisse, t.ecoute, vect3_distance(t.corne, t.drisse), angle,
                                 p_ajustement.f_targetValue, 1, corne);
    t.corne = corne;
    if (sga_finite(t))
        PoserCoins(t);
    // The twist is set directly, without a search, so no evaluation is counted and this mode alone
    // does not call for another pass.
    return 1;
}

// ---- refresh, detaching, restoring -------------------------------------------------------------

void SailGeometryAdjuster::MAJ() {
    if (!f_invalide)
        return;
    // Outside automatic mode the rule file must exist; without it neither the lists nor the engine
    // are refreshed.
    if (f_voileSk != nullptr && f_GaugeParameters != nullptr &&
        (f_modeAuto || sga_rule_file_exists(f_GaugeParameters->GaugeFileName()))) {
        if (f_OnRefreshLists)
            f_OnRefreshLists();
        f_GaugeParameters->updateWithVoileSk(f_voileSk);
        if (f_defaultConfigurationSelected) {
            f_MRulesAjustementList.vider();
            // Starts at the first line of the stored list and is passed to the reader as a
            // variable.
            int32_t position = 0;
            try {
                f_MRulesAjustementList.LoadFromStringList(
                    f_voileSk->GetProprietesVoile().GetdefaultMRulesAjustementList(), position);
            } catch (const std::exception& erreur) {
                // A damaged stored list leaves what was read before the damage.
                Log(std::string("Sail adjustment: the sail's stored adjustment list could not be read: ") +
                    erreur.what());
            }
            if (f_OnListChanged)
                f_OnListChanged();
        }
    }
    // Cleared even when the refresh was skipped, so calling MAJ again does nothing until a setter
    // marks the state stale.
    f_invalide = false;
}

void SailGeometryAdjuster::PrepareSailIfAlreadyAssociatedToAGeometry() {
    if (f_Bateau == nullptr || f_voileSk == nullptr)
        return;
    t_liste_voiles& voiles = f_Bateau->Getliste_voiles();
    const int32_t indice = voiles.getIndiceVoile(f_voileSk);
    // A sail that is not in the boat's list has no link to cut.
    if (indice < 0)
        return;
    const t_elt_listeVoiles& entree = *voiles.get_element(indice);
    // The sail is detached only if it is linked to a boat geometry, the list contains a geometry
    // modification and its AttachmentsMode is not above 0. Adjusting coefficients alone leaves the
    // link in place.
    if (entree.indiceTriBateau == -1 || !f_MRulesAjustementList.ContainsGeometryModification() ||
        entree.AttachmentsMode > 0)
        return;
    // The current geometry is made the sail's default before the link is cut with -1, because the
    // refit that follows works on a sail without a boat geometry.
    f_Bateau->SetCurrentTrianguAsDefaultTriangu(indice);
    voiles.set_indiceTriBateau(indice, -1);
    f_Bateau->AjusterVoileSurTriangu(indice, true, false, true, true);
    if (f_OnAdapteInterfaceSailSelected)
        f_OnAdapteInterfaceSailSelected();
}

void SailGeometryAdjuster::RestorePreviousParameters() {
    if (f_voileSk == nullptr || f_voileSk->Getskeleton() == nullptr)
        return;
    TMemoryStream flux;
    // Written out before the shape changes and read back afterwards, as in GoUpdateSail, so the
    // layouts are rebuilt on the restored shape.
    f_voileSk->Ecrire_StreamVoile(flux, false, "");
    t_skeleton& squelette = *f_voileSk->Getskeleton();
    // Set directly instead of through PoserCoins, since the invalidation after the coefficients
    // covers both changes.
    squelette.Settriangle(f_previousTriangle);
    write_sail_cubic_coefficients(squelette, f_previousCoefAjustableCubikVoile);
    f_voileSk->invaliderVSk(false, false);
    flux.Seek(0, soBeginning);
    recharger_plans_voile(*f_voileSk, flux);
    if (f_GaugeParameters != nullptr)
        f_GaugeParameters->updateWithVoileSk(f_voileSk);
    if (f_OnRefreshInterface)
        f_OnRefreshInterface();
    // Turned off once the saved shape is back; the next successful run turns it on again.
    f_restoreEnabled = false;
    Statut("");
}

} // namespace tv
