/*
 * Turns a skeleton, its contour curves and induced sections, into the curve network of a Coons
 * surface, and replaces a sail's surface by one that uses it. Horizontal curves are added from
 * foot to head and vertical ones from luff to leech; the interior verticals are splines through
 * the sections at equal parameters. The skeleton's modes for foot and head decide which contour
 * curves, extensions or profiles close the network. The definition borrows the skeleton's curves
 * and the surface points to the definition, so each must outlive the one that uses it.
 */
#include "surface/surface_from_skeleton.h"

#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "surface/courbes_jointes.h"
#include "surface/definition_surface.h"
#include "surface/natural_spline3d.h"
#include "surface/skeleton.h"
#include "surface/surface_coons.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tv {

namespace {

// The number of interior vertical curves, at u = i / (kInteriorVerticals + 1).
constexpr int32_t kInteriorVerticals = 5;
// Samples of a section when looking for its deepest point.
constexpr int32_t kDeepestPointSamples = 100;
// The precision of the 3D outline of every sail surface.
constexpr int32_t kOutline3dPrecision = 150;
// A distance: a straight edge still gets this much overlap margin; the margin grows by the
// factor times the edge's depth.
constexpr float kOverlapMin = 0.05f;
constexpr float kOverlapFactor = 1.5f;
// A squared distance: the split section nearest the clew starts its search from this.
constexpr float kSplitSearchStartSq = 1e10f;
// Not a distance, a height on the luff: the separation of the joined verticals when there is no
// section to split at.
constexpr float kDefaultSeparation = 0.5f;

// The spline follows the points in the order given, so callers list them from one end of the curve
// to the other.
std::unique_ptr<T_NaturalSpline3d> spline_par(const std::vector<t_vect3>& p_points) {
    t_liste_vect3 points;
    for (const t_vect3& p : p_points)
        points.ajouter(p);
    auto spline = std::make_unique<T_NaturalSpline3d>(BoundaryNaturalSplineType::BT_FREE);
    spline->RemplirAvec(points);
    return spline;
}

// u = 0 gives A and u = 1 gives B.
t_vect3 sur_corde(t_vect3 A, t_vect3 B, float u) {
    return vect3_add_scaled(A, point3d_sub(B, A), u);
}

// The foot (or head) seen as a profile: a spline through A, B and a middle point given the
// depth of the reference section S, across the chord along the luff's tilt at height h.
std::unique_ptr<T_NaturalSpline3d> spline_profil_bord(const t_skeleton& p_sk, t_vect3 A, t_vect3 B,
                                                      const t_Profil* S, float h) {
    // Without a reference section M stays here, in line with A and B, and the edge comes out
    // straight.
    t_vect3 M = vect3_middle(A, B);
    if (p_sk.GetNbSectionsInduite() > 0 && S != nullptr) {
        const t_vect2 creux = S->Creux_max(kDeepestPointSamples);
        const t_vect3 D =
            p_sk.calculerVectDirCourbe_Orthogonal_DeversGuindant(h, A, B, vect3_distance(A, B), 0.0f);
        // creux[0] places the deepest point along the chord and creux[1] sets how far it leaves it
        // along D: with creux[0] = 0.4, M stands off the point at 40% of the way from A to B.
        M = vect3_add_scaled(sur_corde(A, B, creux[0]), D, creux[1] / 2.0f);
    }
    return spline_par({A, M, B});
}

// The skeleton's own curves are lent to the definition, never owned by it.
OwnedOrBorrowed<t_courbe> du_squelette(t_courbe* p_courbe) {
    return OwnedOrBorrowed<t_courbe>::Borrow(p_courbe);
}

// The induced section whose end is nearest the clew; the lowest among equals; -1 without any.
int32_t section_la_plus_proche_ecoute(const t_skeleton& p_sk) {
    const t_vect3 ecoute = p_sk.Gettriangle().ecoute;
    int32_t k = -1;
    // The start value also acts as a limit: a section ending 1e5 or more from the clew is not
    // chosen.
    float best = kSplitSearchStartSq;
    for (int32_t i = 0; i < p_sk.GetNbSectionsInduite(); ++i) {
        const float d = vect3_distance_sq(p_sk.get_sectionInduite(i)->Point_a(1.0f), ecoute);
        if (d < best) {
            best = d;
            k = i;
        }
    }
    return k;
}

// With a profile on the foot, the real foot curve counts as the lower part of the leech side. The
// last vertical therefore joins foot and leech, and the interior ones are joined at the section
// nearest the clew, all with the same separation g.
void verticales_profil_sur_bordure(const t_skeleton& p_sk, t_definition_surface_coons& p_def, t_vect3 A,
                                   t_vect3 B) {
    t_Contour& contour = p_sk.Getcontour();
    const int32_t n = p_sk.GetNbSectionsInduite();
    const int32_t k = section_la_plus_proche_ecoute(p_sk);
    const float g = k >= 0 ? p_sk.get_sectionInduite(k)->GethauteurGu() : kDefaultSeparation;

    p_def.Ajouter_element_vert(du_squelette(&contour.Getguindant()));
    for (int32_t i = 1; i <= kInteriorVerticals; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(kInteriorVerticals + 1);
        const t_vect3 premier = sur_corde(A, B, u);
        // With no section to split at, each interior vertical is a single spline from the foot
        // chord to the gaff.
        if (k < 0) {
            std::vector<t_vect3> points{premier};
            for (int32_t j = 0; j < n; ++j)
                points.push_back(p_sk.get_sectionInduite(j)->Point_a(u));
            points.push_back(contour.Pt_Corne_a(u));
            p_def.Ajouter_element_vert(spline_par(points));
            continue;
        }
        // Section k ends the lower half and starts the upper one, so the halves meet there. With
        // four sections and k = 1, bas takes the chord point and sections 0 and 1, haut takes
        // sections 1, 2 and 3 and the gaff. Each half thus has at least two points.
        std::vector<t_vect3> bas{premier};
        for (int32_t j = 0; j <= k; ++j)
            bas.push_back(p_sk.get_sectionInduite(j)->Point_a(u));
        std::vector<t_vect3> haut;
        for (int32_t j = k; j < n; ++j)
            haut.push_back(p_sk.get_sectionInduite(j)->Point_a(u));
        haut.push_back(contour.Pt_Corne_a(u));
        auto jointe = std::make_unique<T_CourbesJointes>();
        jointe->RemplirAvec(spline_par(bas), spline_par(haut), g);
        p_def.Ajouter_element_vert(std::move(jointe));
    }
    // The contour's own joined curve serves when there is no split; otherwise the join is made
    // here, so that it gets the same g as the interior verticals.
    if (k < 0) {
        p_def.Ajouter_element_vert(du_squelette(&contour.Getbordure_chute_jointe()));
    } else {
        auto jointe = std::make_unique<T_CourbesJointes>();
        jointe->RemplirAvec(du_squelette(&contour.Getbordure()), du_squelette(&contour.Getchute()), g);
        p_def.Ajouter_element_vert(std::move(jointe));
    }
}

// Foot, sections and head give one spline per interior vertical. Where the sections reach beyond
// the foot or the gaff, that edge gives no point and the extended luff and leech take the place of
// the plain ones.
void verticales_ordinaires(const t_skeleton& p_sk, t_definition_surface_coons& p_def, t_vect3 A_haut,
                           t_vect3 B_haut) {
    t_Contour& contour = p_sk.Getcontour();
    const bool dessous = p_sk.GetProfileBasEnDessousBordure();
    const bool dessus = p_sk.GetProfileHautAuDessusCorne();
    const bool surCorne = p_sk.GetMode_Profil_Sur_Corne();

    t_courbe* guindant = nullptr;
    // A profile on the gaff comes before dessus: the luff is then the curve joined with the gaff.
    // The casts give both arms of each choice the common type t_courbe*.
    if (surCorne)
        guindant = dessous ? static_cast<t_courbe*>(&contour.Getguindant_prolonge_corne_jointe())
                           : &contour.Getguindant_corne_jointe();
    else
        guindant = dessous || dessus ? static_cast<t_courbe*>(&contour.Getguindant_prolonge())
                                     : &contour.Getguindant();
    p_def.Ajouter_element_vert(du_squelette(guindant));

    for (int32_t i = 1; i <= kInteriorVerticals; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(kInteriorVerticals + 1);
        std::vector<t_vect3> points;
        if (!dessous)
            points.push_back(contour.Pt_Bordure_a(u));
        for (int32_t j = 0; j < p_sk.GetNbSectionsInduite(); ++j)
            points.push_back(p_sk.get_sectionInduite(j)->Point_a(u));
        // The head point lies on the chord under a head profile, on the gaff in the ordinary case;
        // with sections above the gaff, the last section ends the curve.
        if (surCorne)
            points.push_back(sur_corde(A_haut, B_haut, u));
        else if (!dessus)
            points.push_back(contour.Pt_Corne_a(u));
        p_def.Ajouter_element_vert(spline_par(points));
    }

    t_courbe* chute =
        dessous || dessus ? static_cast<t_courbe*>(&contour.Getchute_prolonge()) : &contour.Getchute();
    p_def.Ajouter_element_vert(du_squelette(chute));
}

} // namespace

std::unique_ptr<t_definition_surface_coons> BuildCoonsDefinitionFromSkeleton(const t_skeleton& p_skeleton) {
    const t_skeleton& sk = p_skeleton;
    t_Contour& contour = sk.Getcontour();
    const bool surBordure = sk.GetMode_Profil_Sur_Bordure();
    const bool surCorne = sk.GetMode_Profil_Sur_Corne();
    const int32_t n = sk.GetNbSectionsInduite();

    auto def = std::make_unique<t_definition_surface_coons>();
    def->f_Mode_Profil_Sur_Corne = surCorne;
    def->f_Mode_Profil_Sur_Bordure = surBordure;
    def->f_FacteurPrecisionPolyChute = sk.GetFacteurPrecisionPolyChute();
    def->f_FacteurPrecisionPolyGuindant = sk.GetFacteurPrecisionPolyGuindant();
    def->f_FacteurPrecisionPolyBordure = sk.GetFacteurPrecisionPolyBordure();
    def->f_FacteurPrecisionPolyCorne = sk.GetFacteurPrecisionPolyCorne();

    // Horizontal curves, foot to head.
    const t_vect3 A_bas = contour.Getguindant().GetPoint1();
    // Each A is the luff end and each B the leech end, so that u grows from luff to leech on the
    // chords as it does along the verticals.
    const t_vect3 B_bas = contour.Getbordure().GetPoint1();
    // If the sections start below the foot, no foot curve is added and the first section becomes
    // the lowest horizontal.
    if (surBordure)
        def->Ajouter_element_horiz(spline_profil_bord(sk, A_bas, B_bas, sk.get_sectionInduite(0), 0.0f));
    else if (!sk.GetProfileBasEnDessousBordure())
        def->Ajouter_element_horiz(du_squelette(&contour.Getbordure()));
    for (int32_t i = 0; i < n; ++i)
        def->Ajouter_element_horiz(du_squelette(sk.get_sectionInduite(i)));
    const t_vect3 A_haut = contour.Getcorne().GetPoint2();
    const t_vect3 B_haut = contour.Getchute().GetPoint2();
    if (surCorne)
        def->Ajouter_element_horiz(
            spline_profil_bord(sk, A_haut, B_haut, sk.get_sectionInduite(n - 1), 1.0f));
    else if (!sk.GetProfileHautAuDessusCorne())
        def->Ajouter_element_horiz(du_squelette(&contour.Getcorne()));

    // Vertical curves, luff to leech.
    if (surBordure)
        verticales_profil_sur_bordure(sk, *def, A_bas, B_bas);
    else
        verticales_ordinaires(sk, *def, A_haut, B_haut);

    def->f_precisionContour3d = kOutline3dPrecision;

    // The first vertical may be luff and gaff joined, whose corner would count as depth; the two
    // are measured apart and the deeper one is kept. The other case reads the vertical back from
    // the definition, so the verticals must already be there.
    const float dGuindant = surCorne ? std::max(MaxDistanceFromChord(contour.Getguindant()),
                                                MaxDistanceFromChord(contour.Getcorne()))
                                     : MaxDistanceFromChord(*def->get_valeurVert(0));
    // A luff 0.2 deep gets 1.5 * 0.2 + 0.05 = 0.35.
    def->f_ValeurRecouvrementGuindantVariable = kOverlapFactor * dGuindant + kOverlapMin;
    def->f_ValeurRecouvrementGuindantFixe = sk.GetLuffTapeOffset();

    // The same on the leech side, where a foot profile makes the last vertical a foot and leech
    // joined at the clew.
    const float dChute =
        surBordure
            ? std::max(MaxDistanceFromChord(contour.Getchute()), MaxDistanceFromChord(contour.Getbordure()))
            : MaxDistanceFromChord(*def->get_valeurVert(def->nbProfile_verticaux() - 1));
    def->f_ValeurRecouvrementChute = kOverlapFactor * dChute + kOverlapMin;

    // Half the distance between the drisse and corne points: 0.6 apart gives 0.3. A head profile
    // gets no overlap.
    def->f_ValeurRecouvrementTetiere =
        surCorne ? 0.0f : vect3_distance(sk.Gettriangle().drisse, sk.Gettriangle().corne) / 2.0f;
    return def;
}

// The new surface takes the display and calculation settings of the old one, if there is one, then
// the old pair is released and the new definition built. pv_surface is filled last, when the new
// surface is complete.
void RebuildSurfaceFromSkeleton(ISailContext* p_sail, const t_skeleton& p_skeleton,
                                std::unique_ptr<t_definition_surface_coons>& pv_definition,
                                std::unique_ptr<t_surface_coons>& pv_surface) {
    auto surface = std::make_unique<t_surface_coons>();
    // This must come before the reset below, which would leave old referring to a destroyed
    // surface. On a first build the new surface keeps its own defaults.
    if (pv_surface) {
        const t_surface_coons& old = *pv_surface;
        t_liste_reels* repartition = nullptr;
        float factAmpl = 0.0f;
        bool volume = false;
        old.GetProprietesVerticales(repartition, factAmpl, volume);
        surface->SetProprietesVerticales(repartition, factAmpl, volume);
        surface->Set_ScaleAffichageCourburesGauss(old.Get_ScaleAffichageCourburesGauss());
        surface->Set_OffsetAffichageCourburesGauss(old.Get_OffsetAffichageCourburesGauss());
        surface->Set_MinAffichageCourburesGauss(old.Get_MinAffichageCourburesGauss());
        surface->Set_MaxAffichageCourburesGauss(old.Get_MaxAffichageCourburesGauss());
        surface->Set_AffichageCourburesGaussSmoothed(old.Get_AffichageCourburesGaussSmoothed());
        surface->Set_AmplituteAffichageCourburesPrincipales(old.GetamplituteAffichageCourburesPrincipales());
        surface->Set_ModeCouleurAffichageCourburesGauss(old.Get_ModeCouleurAffichageCourburesGauss());
        surface->SetModePonderation(old.GetModePonderation());
        surface->SetSurfaceMode(old.GetSurfaceMode());
    }
    // The old surface points into the old definition: it goes first.
    pv_surface.reset();
    pv_definition.reset();

    // Both pointers are empty by now; if the build throws, they stay empty and no surface is left
    // with a definition that is gone.
    pv_definition = BuildCoonsDefinitionFromSkeleton(p_skeleton);
    pv_definition->f_parent = p_sail;
    // The surface gets a plain pointer; pv_definition keeps the ownership and must not be reset
    // while the surface is in use.
    surface->SetDefinition_surface(pv_definition.get());
    surface->Setparent(p_sail);

    // The setter is called only for a real change, so a difference within kSettingChange leaves
    // the surface's value as it is.
    auto copier = [](float p_valeurSquelette, float p_valeur, auto p_setter) {
        if (std::fabs(p_valeurSquelette - p_valeur) > kSettingChange)
            p_setter(p_valeurSquelette);
    };
    t_surface_coons& s = *surface;
    copier(p_skeleton.GetHeadPennantLength(), s.GetHeadPennantLength(),
           [&](float v) { s.SetHeadPennantLength(v); });
    copier(p_skeleton.GetRecouvrementMaillageBordure(), s.GetRecouvrementMaillageBordure(),
           [&](float v) { s.SetRecouvrementMaillageBordure(v); });
    copier(p_skeleton.GetRecouvrementMaillageTetiere(), s.GetRecouvrementMaillageTetiere(),
           [&](float v) { s.SetRecouvrementMaillageTetiere(v); });
    copier(p_skeleton.GetRecouvrementMaillageGuindant(), s.GetRecouvrementMaillageGuindant(),
           [&](float v) { s.SetRecouvrementMaillageGuindant(v); });
    // Comes after the definition and the settings, so that nothing worked out before them is kept.
    s.toutInvalider();
    pv_surface = std::move(surface);
}

} // namespace tv
