// The 3D outline of the Coons surface with its corner indices, and the outline without the luff.
#include "foundation/vect_math.h"
#include "platform/number_text.h"
#include "surface/bicourbe.h"
#include "surface/definition_surface.h"
#include "surface/skeleton.h"
#include "surface/surface_coons.h"

#include <algorithm>
#include <limits>

namespace tv {

namespace {

// What the outline reads of the skeleton; ordinary mode with no section beyond the foot or the
// head when the surface has no skeleton (its own curves then suffice).
struct OutlineModes {
    const t_Contour* contour = nullptr;
    bool surBordure = false;
    bool surCorne = false;
    bool dessous = false;
    bool dessus = false;
};

// The flags and the contour pointer come from the same skeleton, so a set flag implies a non-null
// contour. The outline code relies on this: it dereferences the contour under a flag, without a
// null test of its own.
OutlineModes outline_modes(const t_skeleton* p_sk) {
    OutlineModes m;
    if (p_sk == nullptr)
        return m;
    // Borrowed from the skeleton, which must outlive the returned value.
    m.contour = &p_sk->Getcontour();
    m.surBordure = p_sk->GetMode_Profil_Sur_Bordure();
    m.surCorne = p_sk->GetMode_Profil_Sur_Corne();
    m.dessous = p_sk->GetProfileBasEnDessousBordure();
    m.dessus = p_sk->GetProfileHautAuDessusCorne();
    return m;
}

int32_t intervalles(int32_t p, float p_facteur) {
    // The factor comes from the design file: a value that is not a number, or one whose count no
    // integer holds, must not reach the conversion (undefined there); it counts as no interval.
    const double n = static_cast<double>(p) * static_cast<double>(p_facteur);
    // Written as a negated test because comparisons with NaN are false. With p = 40 a factor of
    // 1.5 gives 60 intervals, while p = -1 with a positive factor gives 0.
    if (!(n >= 0.0) || n >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return 0;
    return static_cast<int32_t>(Round(n));
}

} // namespace

// Appends samples at equal parameter steps. First and last refer to the direction of travel, so
// callers can drop the end a neighbouring curve supplies: 4 intervals, reversed, without the
// first, give parameters 0.75, 0.5, 0.25 and 0.
void t_surface_coons::ajouterPointsCourbe(t_polygone_3d& p_poly, const t_courbe& p_courbe, bool p_sensDirect,
                                          int32_t p_nbIntervalles, bool p_projeter, bool p_avecPremier,
                                          bool p_avecDernier) {
    // No interval would sample at 0 / 0.
    const int32_t n = std::max(p_nbIntervalles, 1);
    t_vect3 direction{0.0f, 0.0f, 1.0f};
    float seuil = 0.0f;
    if (p_projeter) {
        if (const auto* bicourbe = dynamic_cast<const t_bicourbe*>(&p_courbe)) {
            direction = bicourbe->Getdevers().Getvectdir();
            vect3_normalize(direction);
        }
        // The threshold is the square of a quarter of Lc: 8 gives 2, then 4.
        const float quart = p_courbe.GetLc() / 4.0f;
        seuil = quart * quart;
    }
    ptr_triangleSurface triangle = nullptr;
    for (int32_t k = 0; k <= n; ++k) {
        if ((k == 0 && !p_avecPremier) || (k == n && !p_avecDernier))
            continue;
        const int32_t i = p_sensDirect ? k : n - k;
        t_vect3 P = p_courbe.Point_a(static_cast<float>(i) / static_cast<float>(n));
        if (p_projeter) {
            bool out = true;
            bool surMoule = false;
            // The surface starts each walk from the triangle the previous sample landed on.
            P = Point_SurfaceLePlusProche(P, direction, out, triangle, surMoule, seuil, true, false);
            // A sample that misses the surface is dropped, so a projected curve may add fewer
            // points than its interval count suggests, or none.
            if (out)
                continue;
        }
        p_poly.ajouter(P);
    }
}

// Walks the outline as one closed loop and records where each edge ends. In ordinary mode, with 4
// intervals on leech and luff and 2 on head and foot, the leech fills 0 to 4, the head 5 and 6,
// the luff 7 to 9, the foot 10 and 11, and the closing point is 12, so the corners are 0, 4, 6,
// 10, 12.
void t_surface_coons::CalculerContour3D() {
    auto poly = std::make_unique<t_polygone_3d>();
    auto coins = std::make_unique<t_liste_indice>();
    coins->ajouter(0);
    const t_definition_surface_coons* def = Definition();
    const int32_t nbH = def != nullptr ? def->nbProfile_horizontaux() : 0;
    const int32_t nbV = def != nullptr ? def->nbProfile_verticaux() : 0;
    // Without curves in both directions the result is an empty outline, marked valid so that it is
    // not recomputed. Its single corner index 0 then refers to no point.
    if (nbH < 1 || nbV < 1) {
        f_contour_3D = std::move(poly);
        f_indices_coins = std::move(coins);
        f_contour3D_is_Ok = true;
        return;
    }
    const int32_t p = def->f_precisionContour3d - 1;
    const int32_t nChute = intervalles(p, def->f_FacteurPrecisionPolyChute);
    const int32_t nGuindant = intervalles(p, def->f_FacteurPrecisionPolyGuindant);
    const int32_t nBordure = intervalles(p, def->f_FacteurPrecisionPolyBordure);
    const int32_t nCorne = intervalles(p, def->f_FacteurPrecisionPolyCorne);

    const OutlineModes m = outline_modes(GetSkeleton());
    const t_courbe& premierProfil = *def->get_valeurHoriz(0);
    const t_courbe& dernierProfil = *def->get_valeurHoriz(nbH - 1);
    const t_courbe& guindant = *def->get_valeurVert(0);
    const t_courbe& chute = *def->get_valeurVert(nbV - 1);
    t_polygone_3d& P = *poly;
    // Corners are read from the point count, not computed from the intervals, because projection
    // can drop samples.
    auto coin = [&] { coins->ajouter(P.GetCount() - 1); };
    // Marks the point about to be added. The luff leaves out its lower end, so that corner is the
    // next point the foot, or failing that the closing point, adds.
    auto coin_suivant = [&] { coins->ajouter(P.GetCount()); };
    const t_Contour* c = m.contour;

    // 1. Leech (after the foot when the foot is a profile).
    if (m.surBordure) {
        // The closing point of this mode is this same luff point, so the loop ends where it began.
        P.ajouter(c->Getguindant().Point_a(0.0f));
        ajouterPointsCourbe(P, c->Getbordure(), true, nChute, false, false, true);
        coin();
        ajouterPointsCourbe(P, c->Getchute(), true, nChute, false, false, true);
    } else {
        const t_courbe& bordChute =
            m.dessous || m.dessus ? static_cast<const t_courbe&>(c->Getchute()) : chute;
        ajouterPointsCourbe(P, bordChute, true, nChute, false, true, true);
    }
    // 2. Head, backwards.
    if (!m.surCorne) {
        // Marks the top of the leech. When the head belongs to the luff this is skipped, since the
        // unconditional mark below records that same point.
        coin();
        if (m.dessus)
            ajouterPointsCourbe(P, c->Getcorne(), false, nCorne, true, false, true);
        else
            ajouterPointsCourbe(P, dernierProfil, false, nCorne, false, false, true);
    }
    // 3. Head as part of the luff.
    coin();
    if (m.surCorne) {
        ajouterPointsCourbe(P, c->Getcorne(), false, nGuindant, false, false, true);
        coin();
    }
    // 4. Luff, backwards.
    const bool guindantSquelette = m.surCorne || m.dessous || m.dessus;
    // Both ends are left out: the head has supplied the top, and the foot or the closing point
    // supplies the bottom. With a single interval the luff adds nothing.
    ajouterPointsCourbe(P, guindantSquelette ? static_cast<const t_courbe&>(c->Getguindant()) : guindant,
                        false, nGuindant, false, false, false);
    // 5. Foot and the closing point.
    t_vect3 fermeture{};
    if (m.dessous) {
        coin_suivant();
        ajouterPointsCourbe(P, c->Getbordure(), true, nBordure, true, true, false);
        fermeture = c->Getchute().Point_a(0.0f);
    } else if (m.surBordure) {
        fermeture = c->Getguindant().Point_a(0.0f);
    } else {
        coin_suivant();
        ajouterPointsCourbe(P, premierProfil, true, nBordure, false, true, false);
        fermeture = chute.Point_a(0.0f);
    }
    // 6.
    P.ajouter(fermeture);
    coin();
    f_contour_3D = std::move(poly);
    f_indices_coins = std::move(coins);
    f_contour3D_is_Ok = true;
}

// The surface keeps ownership, and the next recalculation destroys the returned polygon.
t_polygone_3d* t_surface_coons::GetContour3D() {
    EnsureBuilt();
    if (!f_contour3D_is_Ok || !f_contour_3D)
        CalculerContour3D();
    return f_contour_3D.get();
}

// The outline is checked too, because these indices refer to its points and one calculation
// replaces both.
t_liste_indice* t_surface_coons::Getindices_coins() {
    EnsureBuilt();
    if (!f_contour3D_is_Ok || !f_contour_3D || !f_indices_coins)
        CalculerContour3D();
    return f_indices_coins.get();
}

// Appends foot, leech and reversed head to whatever the polygon already holds. Each edge omits its
// last point, which the next edge's first replaces; the head's end at the luff is left out as
// well. A precision of 5 gives 4 points per unprojected edge. Without usable curves the polygon is
// unchanged.
void t_surface_coons::remplir_Poly3D_avec_contour_sans_guindant(t_polygone_3d& p_poly3d) {
    EnsureBuilt();
    const t_definition_surface_coons* def = Definition();
    if (def == nullptr || def->nbProfile_horizontaux() < 1 || def->nbProfile_verticaux() < 1)
        return;
    const int32_t n = def->f_precisionContour3d - 1;
    const OutlineModes m = outline_modes(GetSkeleton());
    const t_Contour* c = m.contour;
    if (m.dessous)
        ajouterPointsCourbe(p_poly3d, c->Getbordure(), true, n, true, true, false);
    else
        ajouterPointsCourbe(p_poly3d, *def->get_valeurHoriz(0), true, n, false, true, false);
    const t_courbe& chute = m.dessous || m.dessus ? static_cast<const t_courbe&>(c->Getchute())
                                                  : *def->get_valeurVert(def->nbProfile_verticaux() - 1);
    ajouterPointsCourbe(p_poly3d, chute, true, n, false, true, false);
    if (m.dessus)
        ajouterPointsCourbe(p_poly3d, c->Getcorne(), false, n, true, true, false);
    else
        ajouterPointsCourbe(p_poly3d, *def->get_valeurHoriz(def->nbProfile_horizontaux() - 1), false, n,
                            false, true, false);
}

} // namespace tv
