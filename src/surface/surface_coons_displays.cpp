// The displays of the Coons surface (the surface in its display modes, the verticals, the
// skeleton wire) and its two mesh exports.
#include "curves/curve_helpers.h"
#include "foundation/units.h"
#include "foundation/vect_math.h"
#include "platform/string_list.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire_3d.h"
#include "surface/bicourbe.h"
#include "surface/definition_surface.h"
#include "surface/skeleton.h"
#include "surface/surface_coons.h"

#include <cmath>
#include <string>
#include <vector>

namespace tv {

namespace {

// Not a distance: each step of a stepped distribution is the previous step times this.
constexpr float kGrowthFactor = 1.0f;
// Not distances: the stepped runs of the distributions stop below these values.
constexpr float kVerticalRunEnd = 1.0f;
constexpr float kHorizontalRunEnd = 0.948f;
constexpr int32_t kRegularSteps = 100;
// Points of the lines of the display modes (parameters sampled evenly over 0..1).
constexpr int32_t kDisplayPoints = 50;
constexpr int32_t kWirePoints = 100;
constexpr int32_t kVerticalDisplayPoints = 150;
// The resampled verticals of the volume display: inner points at equal developed steps.
constexpr int32_t kVolumeInnerPoints = 100;
// Not distances: the cut of a column segment counts from a little before its start to a little
// past its end, so that a plane through a column point is never missed.
constexpr double kCutParameterBefore = -0.0001;
constexpr double kCutParameterAfter = 1.0001;
// Not distances: the parameter steps of the luff tangent of the cutting planes.
constexpr float kLuffTangentStep = 0.01f;
// Not a distance: the intermediate lines of the first cut sit at quarters between foot and cut.
constexpr int32_t kIntermediateLines = 3;
constexpr float kIntermediateDivisions = 4.0f;
// Not a distance: a projected intermediate point farther than this many times its unprojected
// distance from the foot chord went astray.
constexpr float kProjectionReach = 3.0f;
// Not a distance: the projection threshold of the intermediate points is the foot chord divided
// by this.
constexpr float kFootChordDivisor = 5.0f;
// Not a distance: the normals of display mode 4 move the points by this fraction of a unit.
constexpr float kNormalOffset = 1.0f / 3.0f;
// Decimals of the two export files.
constexpr int32_t kPointFileDecimals = 10;
constexpr int32_t kMeshFileDecimals = 6;

struct Matiere {
    t_coul4 ambiante, diffuse, speculaire, emission;
};
constexpr Matiere kMatiereMoule{
    {0.2f, 0.2f, 0.8f, 0.5f}, {0.2f, 0.2f, 0.8f, 0.5f}, {0.8f, 0.8f, 0.2f, 0.8f}, {}};
constexpr Matiere kMatierePatch{
    {0.4f, 0.2f, 0.4f, 0.5f}, {0.4f, 0.2f, 0.4f, 0.5f}, {0.6f, 0.8f, 0.6f, 0.8f}, {}};
constexpr Matiere kMatiereProfilClair{{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {}};
constexpr Matiere kMatiereProfilSombre{
    {0.2f, 0.2f, 0.2f, 1}, {0.2f, 0.2f, 0.2f, 1}, {0.4f, 0.4f, 0.4f, 1}, {}};

void appliquer(t_element3D& p_element, const Matiere& p_matiere) {
    p_element.SetMatiere(p_matiere.ambiante, p_matiere.diffuse, p_matiere.speculaire, p_matiere.emission);
}

// A surface display: the composite with its name, genre, colour and material, placed at the
// identity with its centre at the origin.
std::unique_ptr<t_elt3d_complexe> composite_surface(t_coulRGB p_couleur) {
    auto cplx = std::make_unique<t_elt3d_complexe>();
    cplx->Setidentificateur("Surf");
    cplx->Setgenre("COONS_SURFACE");
    cplx->Setcouleur(p_couleur);
    cplx->Setposition(mat44_identity());
    cplx->Setcentre_local({0.0f, 0.0f, 0.0f});
    appliquer(*cplx, kMatiereMoule);
    return cplx;
}

// The run of a distribution that steps on from its last two values while below p_fin.
void prolonger(t_liste_reels& p_liste, float p_fin) {
    for (;;) {
        const int32_t n = p_liste.GetCount();
        const float dernier = p_liste.GET_valeur(n - 1);
        const float pas = (dernier - p_liste.GET_valeur(n - 2)) * kGrowthFactor;
        const float suivant = dernier + pas;
        if (!(suivant < p_fin) || !(pas > 0.0f))
            return;
        p_liste.Ajouter(suivant);
    }
}

// p_nb points of the curve at evenly spaced parameters from 0 to 1.
t_polygone_3d echantillonner(const t_courbe& p_courbe, int32_t p_nb) {
    t_polygone_3d poly;
    for (int32_t i = 0; i < p_nb; ++i)
        poly.ajouter(
            p_courbe.Point_a(p_nb > 1 ? static_cast<float>(i) / static_cast<float>(p_nb - 1) : 0.0f));
    return poly;
}

// Adds the points as new nodes and one polyline through them; returns the polyline's index.
int32_t ajouter_ligne(t_3dFilaire& p_fil, const t_liste_vect3& p_points) {
    std::vector<int32_t> cell;
    cell.reserve(static_cast<size_t>(p_points.GetCount()));
    for (const t_vect3& P : p_points.Elements())
        cell.push_back(p_fil.Allouer_Noeud(P));
    return p_fil.Allouer_maille(cell);
}

// The columns of the mould mesh and the segment each one is cut at.
struct Colonnes {
    std::vector<t_polygone_3d> lignes;
    std::vector<int32_t> segment;

    // The plane through P with normal n cuts every column, each walked from its current segment:
    // the first segment met gives the point, and the column goes on from there next time. False,
    // with the columns unchanged, when a column is not cut.
    bool Couper(t_vect3 P, t_vect3 n, std::vector<t_vect3>& pv_points) {
        const double d = -static_cast<double>(vect3_dot(n, P));
        std::vector<int32_t> trouves(segment.size());
        pv_points.clear();
        for (size_t c = 0; c < lignes.size(); ++c) {
            const t_polygone_3d& col = lignes[c];
            bool coupe = false;
            for (int32_t i = segment[c]; i + 1 < col.GetCount(); ++i) {
                const t_vect3 A = col.Items(i);
                const t_vect3 B = col.Items(i + 1);
                const double den = vect3_dot(n, point3d_sub(B, A));
                if (den == 0.0)
                    continue;
                const double lambda = -(vect3_dot(n, A) + d) / den;
                if (lambda > kCutParameterBefore && lambda <= kCutParameterAfter) {
                    pv_points.push_back(curve_helpers::lerp(A, B, lambda));
                    trouves[c] = i;
                    coupe = true;
                    break;
                }
            }
            if (!coupe)
                return false;
        }
        segment = trouves;
        return true;
    }
};

} // namespace

// ---- distributions ------------------------------------------------------------------------------

void t_surface_coons::calculerRepartitions() {
    auto verticale = std::make_unique<t_liste_reels>();
    verticale->Ajouter(0.0f);
    verticale->Ajouter(0.025f);
    prolonger(*verticale, kVerticalRunEnd);
    verticale->Ajouter(1.0f);

    auto horizontale = std::make_unique<t_liste_reels>();
    for (const float v : {0.0f, 0.003125f, 0.00625f, 0.0125f, 0.025f, 0.05f, 0.1f})
        horizontale->Ajouter(v);
    prolonger(*horizontale, kHorizontalRunEnd);
    for (const float v : {0.95f, 0.975f, 0.9875f, 0.99375f, 1.0f})
        horizontale->Ajouter(v);

    auto reguliere = std::make_unique<t_liste_reels>();
    for (int32_t i = 0; i <= kRegularSteps; ++i)
        reguliere->Ajouter(static_cast<float>(i) / static_cast<float>(kRegularSteps));

    f_repartitionVerticale = std::move(verticale);
    f_repartitionHorizontale = std::move(horizontale);
    f_repartitionHorizontaleReg = std::move(reguliere);
    f_repartitionIsOk = true;
}

const t_liste_reels& t_surface_coons::GetrepartitionHorizontale() {
    if (!f_repartitionIsOk || !f_repartitionHorizontale)
        calculerRepartitions();
    return *f_repartitionHorizontale;
}

const t_liste_reels& t_surface_coons::GetrepartitionHorizontaleReg() {
    if (!f_repartitionIsOk || !f_repartitionHorizontaleReg)
        calculerRepartitions();
    return *f_repartitionHorizontaleReg;
}

const t_liste_reels& t_surface_coons::GetrepartitionVerticale() {
    if (!f_repartitionIsOk || !f_repartitionVerticale)
        calculerRepartitions();
    return *f_repartitionVerticale;
}

void t_surface_coons::InvaliderAffichages() {
    f_maillage3D_is_Ok = false;
    f_maillageVerticales_is_Ok = false;
    f_skelette_is_Ok = false;
    f_maillage_courbures_gauss_is_Ok = false;
    f_courbures_principales_is_Ok = false;
    f_courbures_principales_affichees_is_Ok = false;
    f_maillage_courbures_principales_is_Ok = false;
}

// ---- the mould mesh -----------------------------------------------------------------------------

std::unique_ptr<t_3dFilaire> t_surface_coons::MaillageMoule() {
    auto fil = std::make_unique<t_3dFilaire>();
    EnsureBuilt();
    const t_definition_surface_coons* def = Definition();
    if (def == nullptr || def->nbProfile_horizontaux() < 1 || def->nbProfile_verticaux() < 1 ||
        GetNbPatchs() == 0)
        return fil;
    const t_liste_reels& V = GetrepartitionVerticale();
    const t_liste_reels& H = GetrepartitionHorizontale();
    const t_courbe& guindant = *def->get_valeurVert(0);
    const t_courbe& chute = *def->get_valeurVert(def->nbProfile_verticaux() - 1);

    // 1. The columns: the luff, the verticals of the distribution, the leech.
    Colonnes colonnes;
    colonnes.lignes.push_back(echantillonner(guindant, kDisplayPoints));
    int32_t recherche = 0;
    for (const float t : V.Elements())
        colonnes.lignes.push_back(std::move(*calculerUneVerticale(kDisplayPoints, t, recherche, nullptr)));
    colonnes.lignes.push_back(echantillonner(chute, kDisplayPoints));
    colonnes.segment.assign(colonnes.lignes.size(), 0);
    for (const t_polygone_3d& col : colonnes.lignes)
        if (col.GetCount() == 0)
            return fil;
    const size_t nbCol = colonnes.lignes.size();

    // 2. The foot direction.
    const t_courbe* bordure = def->get_valeurHoriz(0);
    const auto* bicourbe = dynamic_cast<const t_bicourbe*>(bordure);
    const t_courbe& refBordure = bicourbe != nullptr ? bicourbe->Getdevers() : *bordure;
    t_vect3 D = refBordure.GetVectCordeAdim();
    if (vect3_length_sq(D) == 0.0f)
        D = vect3_unit(point3d_sub(bordure->Point_a(1.0f), bordure->Point_a(0.0f)));

    // 3. The first line.
    std::vector<std::vector<t_vect3>> lignes;
    std::vector<t_vect3> premiers;
    for (const t_polygone_3d& col : colonnes.lignes)
        premiers.push_back(col.premier());
    lignes.push_back(premiers);

    // 4. The cuts by the planes through the luff, square to it and holding the foot direction.
    const t_vect3 amure = f_AmMoule;
    const t_vect3 ecoute = f_EcMoule;
    const t_vect3 corde = vect3_unit(point3d_sub(ecoute, amure));
    const float seuil = vect3_distance(amure, ecoute) / kFootChordDivisor;
    bool derniereCoupe = false;
    std::vector<t_vect3> coupe;
    for (int32_t k = 0; k < H.GetCount(); ++k) {
        const float s = H.GET_valeur(k);
        const t_vect3 P = guindant.Point_a(s);
        t_vect3 T{};
        if (s - kLuffTangentStep < 0.0f)
            T = point3d_sub(guindant.Point_a(s + kLuffTangentStep), guindant.Point_a(0.0f));
        else if (s + kLuffTangentStep <= 1.0f)
            T = point3d_sub(guindant.Point_a(s + kLuffTangentStep), guindant.Point_a(s - kLuffTangentStep));
        else
            T = point3d_sub(guindant.Point_a(1.0f), guindant.Point_a(s - kLuffTangentStep));
        const t_vect3 n = vect3_unit(vect3_cross(D, vect3_unit(vect3_cross(T, D))));
        derniereCoupe = colonnes.Couper(P, n, coupe);
        if (!derniereCoupe)
            continue;
        if (k == 0) {
            // Three lines between the foot and the first cut, laid onto the surface from the foot
            // chord outwards.
            for (int32_t m = 1; m <= kIntermediateLines; ++m) {
                std::vector<t_vect3> ligne;
                for (size_t c = 0; c < nbCol; ++c) {
                    const t_vect3 Q = lignes.front()[c];
                    if (c == 0 || c + 1 == nbCol) {
                        ligne.push_back(Q);
                        continue;
                    }
                    const t_vect3 X =
                        curve_helpers::lerp(Q, coupe[c], static_cast<float>(m) / kIntermediateDivisions);
                    const t_vect3 F =
                        curve_helpers::along(amure, corde, vect3_dot(point3d_sub(X, amure), corde));
                    bool out = true;
                    bool surMoule = false;
                    // The threshold is handed over as the start search takes it.
                    const t_vect3 Y = Point_SurfaceLePlusProche(X, vect3_unit(point3d_sub(X, F)), out,
                                                                surMoule, seuil, true);
                    const bool garder =
                        !out && vect3_distance(Y, F) < kProjectionReach * vect3_distance(X, F);
                    ligne.push_back(garder ? Y : X);
                }
                lignes.push_back(std::move(ligne));
            }
        }
        lignes.push_back(coupe);
    }

    // 5. The head fan: planes through the head and each leech point above the last cut.
    const t_polygone_3d& colChute = colonnes.lignes.back();
    const int32_t segChute = colonnes.segment.back();
    if (derniereCoupe && segChute < colChute.GetCount() - 2) {
        const t_vect3 P = guindant.Point_a(1.0f);
        const t_vect3 T = point3d_sub(guindant.Point_a(1.0f), guindant.Point_a(1.0f - kLuffTangentStep));
        for (int32_t i = segChute + 1; i < colChute.GetCount() - 1; ++i) {
            const t_vect3 U = point3d_sub(colChute.Items(i), P);
            const t_vect3 n = vect3_unit(vect3_cross(U, vect3_unit(vect3_cross(T, U))));
            if (colonnes.Couper(P, n, coupe))
                lignes.push_back(coupe);
        }
    }

    // 6. The last line.
    std::vector<t_vect3> derniers;
    for (const t_polygone_3d& col : colonnes.lignes)
        derniers.push_back(col.dernier());
    lignes.push_back(derniers);

    // 7. The lines, the columns through them, and the facets between the lines.
    const auto nbLignes = static_cast<int32_t>(lignes.size());
    for (const std::vector<t_vect3>& ligne : lignes) {
        std::vector<int32_t> cell;
        for (const t_vect3& X : ligne)
            cell.push_back(fil->Allouer_Noeud(X));
        fil->Allouer_maille(cell);
    }
    for (size_t c = 0; c < nbCol; ++c) {
        std::vector<int32_t> cell;
        for (int32_t l = 0; l < nbLignes; ++l)
            cell.push_back(l * static_cast<int32_t>(nbCol) + static_cast<int32_t>(c));
        fil->Allouer_maille(cell);
    }
    for (int32_t l = 0; l + 1 < nbLignes; ++l)
        fil->faireFacettes_entreMailles(l, l + 1, true, false, false, false, 0.0f);
    return fil;
}

// ---- the other display modes --------------------------------------------------------------------

std::unique_ptr<t_3dFilaire> t_surface_coons::MaillageVerticalesEtProfils() {
    auto fil = std::make_unique<t_3dFilaire>();
    const t_definition_surface_coons* def = Definition();
    if (def == nullptr)
        return fil;
    int32_t recherche = 0;
    for (const float t : GetrepartitionHorizontale().Elements())
        ajouter_ligne(*fil, *calculerUneVerticale(kDisplayPoints, t, recherche, nullptr));
    for (int32_t j = 0; j < def->nbProfile_horizontaux(); ++j)
        ajouter_ligne(*fil, echantillonner(*def->get_valeurHoriz(j), kDisplayPoints));
    return fil;
}

std::unique_ptr<t_3dFilaire> t_surface_coons::MaillageProfils(int32_t p_nbPoints) {
    auto fil = std::make_unique<t_3dFilaire>();
    const t_definition_surface_coons* def = Definition();
    if (def == nullptr)
        return fil;
    for (int32_t j = 0; j < def->nbProfile_horizontaux(); ++j)
        ajouter_ligne(*fil, echantillonner(*def->get_valeurHoriz(j), p_nbPoints));
    for (int32_t i = 0; i < def->nbProfile_verticaux(); ++i)
        ajouter_ligne(*fil, echantillonner(*def->get_valeurVert(i), p_nbPoints));
    return fil;
}

std::unique_ptr<t_3dFilaire> t_surface_coons::MaillageNormales() {
    auto fil = std::make_unique<t_3dFilaire>();
    const t_definition_surface_coons* def = Definition();
    if (def == nullptr)
        return fil;
    int32_t recherche = 0;
    t_liste_vect3 normales;
    for (const float t : GetrepartitionHorizontaleReg().Elements()) {
        const std::unique_ptr<t_polygone_3d> verticale =
            calculerUneVerticale(kDisplayPoints, t, recherche, &normales);
        std::vector<int32_t> cell;
        for (int32_t i = 0; i < verticale->GetCount(); ++i) {
            const t_vect3 N = vect3_unit(normales.Items(i));
            cell.push_back(fil->Allouer_Noeud(curve_helpers::along(verticale->Items(i), N, kNormalOffset)));
            fil->Allouer_Normale(N);
        }
        fil->Allouer_maille(cell);
    }
    for (int32_t j = 0; j < def->nbProfile_horizontaux(); ++j)
        ajouter_ligne(*fil, echantillonner(*def->get_valeurHoriz(j), kDisplayPoints));
    t_ensemble_a_dessiner parties = fil->Getensemble_a_dessiner();
    parties.Include(DrawPart::DNORMALE);
    fil->Setensemble_a_dessiner(parties);
    return fil;
}

std::unique_ptr<t_3dFilaire> t_surface_coons::MaillagePatchs() {
    auto fil = std::make_unique<t_3dFilaire>();
    EnsureBuilt();
    for (int32_t i = 0; i < GetNbPatchs(); ++i) {
        t_patch* patch = GetPatch(i);
        patch->f_n = f_n;
        patch->f_ns = f_ns;
        patch->f_nt = f_nt;
        patch->drawSurface3(*fil, true, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr);
    }
    return fil;
}

t_elt3d_complexe* t_surface_coons::GetMaillage3D() {
    EnsureBuilt();
    if (f_maillage3D_is_Ok && f_maillage3D)
        return f_maillage3D.get();
    f_maillage3D.reset();
    auto cplx = composite_surface(t_coulRGB{255, 120, 255});
    switch (f_SurfaceMode) {
    case 1: {
        auto fil = MaillageVerticalesEtProfils();
        appliquer(*fil, kMatiereMoule);
        cplx->ajouter_element(std::move(fil));
        break;
    }
    case 2: {
        auto fil = std::make_unique<t_3dFilaire>();
        const t_skeleton* sk = GetSkeleton();
        const t_polygone_3d* bordure = sk != nullptr && sk->GetProfileBasEnDessousBordure()
                                           ? &sk->Getcontour().GetPolygone_bordure()
                                           : nullptr;
        const t_polygone_3d* corne = sk != nullptr && sk->GetProfileHautAuDessusCorne()
                                         ? &sk->Getcontour().GetPolygone_corne()
                                         : nullptr;
        EdgeFrames rb;
        EdgeFrames rc;
        if (bordure != nullptr)
            ComputeEdgeFrames(*bordure, rb);
        if (corne != nullptr)
            ComputeEdgeFrames(*corne, rc);
        for (int32_t i = 0; i < GetNbPatchs(); ++i) {
            t_patch* patch = GetPatch(i);
            patch->f_n = f_n;
            patch->f_ns = f_ns;
            patch->f_nt = f_nt;
            patch->drawSurface3(*fil, true, bordure, bordure ? &rb.tangents : nullptr,
                                bordure ? &rb.normals : nullptr, bordure ? &rb.crossTangents : nullptr, corne,
                                corne ? &rc.tangents : nullptr, corne ? &rc.normals : nullptr,
                                corne ? &rc.crossTangents : nullptr);
        }
        appliquer(*fil, kMatierePatch);
        cplx->ajouter_element(std::move(fil));
        if (!f_isSurfaceProjetee) {
            auto profils = MaillageProfils(kWirePoints);
            appliquer(*profils, kMatiereProfilClair);
            profils->SetUseTransparency(false);
            cplx->ajouter_element(std::move(profils));
        }
        break;
    }
    case 3: {
        auto fil = MaillageProfils(kWirePoints);
        appliquer(*fil, kMatiereProfilSombre);
        cplx->ajouter_element(std::move(fil));
        break;
    }
    case 4: {
        auto fil = MaillageNormales();
        appliquer(*fil, kMatiereMoule);
        cplx->ajouter_element(std::move(fil));
        break;
    }
    default: {
        auto fil = MaillageMoule();
        appliquer(*fil, kMatiereMoule);
        cplx->ajouter_element(std::move(fil));
        break;
    }
    }
    f_maillage3D = std::move(cplx);
    f_maillage3D_is_Ok = true;
    return f_maillage3D.get();
}

// ---- verticals and skeleton ---------------------------------------------------------------------

namespace {

// The vertical resampled at equal developed steps, its first and last points kept; each normal
// follows the start of the segment its point lies on.
void reechantillonner(t_polygone_3d& pv_points, t_liste_vect3* pv_normales) {
    const int32_t n = pv_points.GetCount();
    if (n < 2)
        return;
    const float L = pv_points.longueur_dev();
    t_polygone_3d points;
    t_liste_vect3 normales;
    const bool avecNormales = pv_normales != nullptr && pv_normales->GetCount() == n;
    points.ajouter(pv_points.premier());
    if (avecNormales)
        normales.ajouter(pv_normales->Items(0));
    int32_t seg = 0;
    double debutSeg = 0.0;
    double longSeg = vect3_distance(pv_points.Items(0), pv_points.Items(1));
    for (int32_t i = 0; i < kVolumeInnerPoints; ++i) {
        const double cible = static_cast<double>(i + 1) * L / (kVolumeInnerPoints + 1);
        while (seg + 2 < n && debutSeg + longSeg < cible) {
            debutSeg += longSeg;
            ++seg;
            longSeg = vect3_distance(pv_points.Items(seg), pv_points.Items(seg + 1));
        }
        const double f = longSeg > 0.0 ? (cible - debutSeg) / longSeg : 0.0;
        points.ajouter(curve_helpers::lerp(pv_points.Items(seg), pv_points.Items(seg + 1), f));
        if (avecNormales)
            normales.ajouter(pv_normales->Items(seg));
    }
    points.ajouter(pv_points.dernier());
    if (avecNormales) {
        normales.ajouter(pv_normales->Items(n - 1));
        pv_normales->transfererFrom(normales);
    }
    pv_points.transfererFrom(points);
}

} // namespace

t_elt3d_complexe* t_surface_coons::get_maillageVerticales() {
    EnsureBuilt();
    if (f_maillageVerticales_is_Ok && f_maillageVerticales)
        return f_maillageVerticales.get();
    f_maillageVerticales.reset();
    if (f_ptr_repartition == nullptr)
        return nullptr;
    auto cplx = composite_surface(t_coulRGB{255, 255, 255});
    auto fil = std::make_unique<t_3dFilaire>();
    const bool amplifier = f_factAmpl > 1.0f;
    int32_t recherche = 0;
    int32_t precedente = -1;
    for (const float t : f_ptr_repartition->Elements()) {
        t_liste_vect3 normales;
        std::unique_ptr<t_polygone_3d> verticale =
            calculerUneVerticale(kVerticalDisplayPoints, t, recherche, amplifier ? &normales : nullptr);
        if (f_WithVolume)
            reechantillonner(*verticale, amplifier ? &normales : nullptr);
        if (amplifier && verticale->GetCount() >= 2 && normales.GetCount() == verticale->GetCount()) {
            const t_vect3 A = verticale->premier();
            const t_vect3 B = verticale->dernier();
            auto edit = verticale->Edit();
            std::vector<t_vect3>& points = edit.Points();
            for (size_t i = 0; i < points.size(); ++i) {
                const float d = vect3_distance_to_line(points[i], A, B);
                points[i] = curve_helpers::along(points[i], normales.Items(static_cast<int32_t>(i)),
                                                 static_cast<double>(f_factAmpl - 1.0f) * d);
            }
        }
        const int32_t ligne = ajouter_ligne(*fil, *verticale);
        if (f_WithVolume && precedente >= 0)
            fil->faireFacettes_entreMailles(precedente, ligne, false, false, false, false, 0.0f);
        precedente = ligne;
    }
    appliquer(*fil, kMatiereMoule);
    cplx->ajouter_element(std::move(fil));
    f_maillageVerticales = std::move(cplx);
    f_maillageVerticales_is_Ok = true;
    return f_maillageVerticales.get();
}

t_elt3d_complexe* t_surface_coons::GetMaillage_skelette() {
    EnsureBuilt();
    if (f_skelette_is_Ok && f_skelette)
        return f_skelette.get();
    f_skelette.reset();
    auto cplx = std::make_unique<t_elt3d_complexe>();
    auto fil = std::make_unique<t_3dFilaire>();
    ajouter_ligne(*fil, *GetContour3D());
    if (const t_definition_surface_coons* def = Definition()) {
        for (int32_t j = 0; j < def->nbProfile_horizontaux(); ++j)
            ajouter_ligne(*fil, echantillonner(*def->get_valeurHoriz(j), def->f_precisionContour3d + 1));
    }
    cplx->ajouter_element(std::move(fil));
    f_skelette = std::move(cplx);
    f_skelette_is_Ok = true;
    return f_skelette.get();
}

// ---- exports ------------------------------------------------------------------------------------

void t_surface_coons::ExportSurfaceTriangle(const std::string& p_filename) {
    std::unique_ptr<t_3dFilaire> fil = MaillagePatchs();
    TStringList lignes;
    for (const t_vect3& P : fil->GetNoeuds().Elements())
        lignes.Add(format_fixed_width(P[0], kPointFileDecimals, 0) + "\t" +
                   format_fixed_width(P[1], kPointFileDecimals, 0) + "\t" +
                   format_fixed_width(P[2], kPointFileDecimals, 0));
    lignes.SaveToFile(p_filename);
}

void t_surface_coons::ExportSurfaceTriangle2(const std::string& p_filename) {
    std::unique_ptr<t_3dFilaire> fil = MaillagePatchs();
    EcrireMaillageTecplot(*fil, p_filename);
}

void EcrireMaillageTecplot(t_3dFilaire& p_mesh, const std::string& p_filename) {
    const t_liste_vect3& noeuds = p_mesh.GetNoeuds();
    const t_Mat_entiers& facettes = p_mesh.Getfacettes();
    TStringList lignes;
    lignes.Add("TITLE = Mould Mesh");
    lignes.Add("");
    lignes.Add("VARIABLES = \"X\", \"Y\", \"Z\"");
    lignes.Add("ZONE T= Mould, F=FEPOINT, N= " + std::to_string(noeuds.GetCount()) +
               ", E= " + std::to_string(facettes.GetCount()) + ", ET=TRIANGLE");
    for (const t_vect3& P : noeuds.Elements())
        lignes.Add(format_fixed_width(P[0], kMeshFileDecimals, 0) + " " +
                   format_fixed_width(P[1], kMeshFileDecimals, 0) + " " +
                   format_fixed_width(P[2], kMeshFileDecimals, 0));
    // A facet row holds (normal, node) pairs. A row of fewer than three nodes repeats its last
    // node; an empty row writes the index before the first, 0.
    for (int32_t r = 0; r < facettes.GetCount(); ++r) {
        const t_liste_entiers& row = *facettes.Get_liste(r);
        std::string ligne;
        int32_t noeud = -1;
        for (int32_t k = 0; k < 3; ++k) {
            if (2 * k + 1 < row.GetCount())
                noeud = row.get_valeur(2 * k + 1);
            ligne += std::to_string(noeud + 1) + " ";
        }
        lignes.Add(ligne);
    }
    lignes.SaveToFile(p_filename);
}

} // namespace tv
