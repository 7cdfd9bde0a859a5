// The developed sleeve panel: the strip between the line and the luff (or the sleeve margin) made
// into a mesh to develop, flattened and laid with the line along the panel's long edge; the line's
// marks on the panels to develop.
#include "zones/fourreau.h"

#include "curves/polygone_3d.h"
#include "flat_panels/image_base.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "platform/notifier.h"
#include "scene/filaire_3d.h"
#include "seams/a_developper.h"
#include "seams/mizaplat.h"
#include "surface/contour.h"
#include "surface/sail_context.h"
#include "surface/skeleton.h"
#include "surface/surface_tarv.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

namespace tv {

namespace {

// A margin narrower than this is none: the panel's second edge is then the luff.
constexpr float kMargeMin = 0.001f;
// The points of the panel's two edges are outline points, each edge starting an arc through them.
constexpr int8_t kHorsCouture = -1;
constexpr int32_t kRangsPanneau = 2;
// The flattening: no local projection frame, single marking.
constexpr bool kSansRepereLocal = false;
constexpr bool kSansDoubleMarquage = false;
// The developed panel is turned a quarter turn clockwise: the line runs along y.
constexpr float kRotationPanneau = -std::numbers::pi_v<float> / 2.0f;
constexpr float kAlphaPanneau = 0.8f;
const t_coul4 kSpeculairePanneau{0.95f, 0.95f, 0.95f, 0.99f};
const t_coul4 kEmissionPanneau{0.0f, 0.0f, 0.0f, 0.0f};

constexpr float kProlongationLigne = -10.0f;
constexpr int32_t kSansSection = -1;

// The straightened edge of a panel needs this many points.
constexpr int32_t kPointsRedressementMin = 4;

void ajouter_rang(t_3dAdevelopper& p_maillage, const std::vector<t_vect3>& p_points) {
    auto rang = std::make_unique<t_liste_Infopoint>();
    for (size_t i = 0; i < p_points.size(); ++i) {
        rang->Ajouter_element_Infopoint(p_maillage.GetNoeuds_coutures().GetCount(), kTipeOutline,
                                        i == 0 ? kModeArcStart : kModeOrdinary, 0, 0, kHorsCouture);
        p_maillage.Ajouter_Noeud_coutures(p_points[i]);
    }
    p_maillage.Ajouter_Maille_coutures(std::move(rang));
}

} // namespace

std::unique_ptr<t_3dAdevelopper> t_cams::construire_maillage_panneau() {
    const t_polygone_3d& ligne = GetPolygone3d();
    const int32_t n = ligne.GetCount();
    const t_skeleton* skeleton = f_parent != nullptr ? f_parent->GetSkeleton() : nullptr;
    if (n < 2 || skeleton == nullptr)
        return nullptr;
    bool avecMarge = false;
    for (const t_vect3& c : f_contraintes.Elements())
        avecMarge = avecMarge || std::fabs(c[2]) > kMargeMin;
    const t_polygone_3d* marge = avecMarge ? &GetPolygone3dMargeFourreau() : nullptr;
    const float longueurMarge = marge != nullptr ? marge->longueur_dev() : 0.0f;

    std::vector<t_vect3> bord(ligne.Elements().begin(), ligne.Elements().end());
    std::vector<t_vect3> second;
    for (int32_t i = 0; i < n; ++i) {
        const float h = static_cast<float>(i) / static_cast<float>(n - 1);
        second.push_back(marge != nullptr ? marge->PointaRel(h, longueurMarge, false)
                                          : skeleton->Getcontour().Pt_Guindant_a(h));
    }
    auto maillage = std::make_unique<t_3dAdevelopper>();
    ajouter_rang(*maillage, bord);
    ajouter_rang(*maillage, second);
    maillage->ajout_infozones(kRangsPanneau);
    return maillage;
}

t_ImageBase* t_cams::Getpanneau() {
    if (!Getest_utilise()) {
        f_panneau.reset();
        f_maillage_panneau.reset();
        f_panneau_calcule = false;
        return nullptr;
    }
    if (f_panneau_calcule)
        return f_panneau.get();
    // Whatever comes of it, the panel stays as it is until the line is invalidated: a panel that
    // cannot be made is not tried again on every request.
    f_panneau_calcule = true;
    f_panneau.reset();
    f_maillage_panneau.reset();
    std::unique_ptr<t_3dAdevelopper> maillage = construire_maillage_panneau();
    if (!maillage) {
        Log("Sleeve panel: the line has fewer than two points on the mould; no panel");
        return nullptr;
    }

    f_maillage_panneau = maillage->export_3dFilaire();
    f_maillage_panneau->Setidentificateur("MaillageFourreau");
    const ISailContext* voile = f_parent->Getparent();
    const t_coulRGB c =
        f_parent->couleurGroupeTissu(voile != nullptr ? voile->GetListeGroupeTissu() : nullptr);
    const t_coul4 couleur{static_cast<float>(c.R) / 255.0f, static_cast<float>(c.G) / 255.0f,
                          static_cast<float>(c.B) / 255.0f, kAlphaPanneau};
    f_maillage_panneau->SetCouleurAmbiante(couleur);
    f_maillage_panneau->SetCouleurDiffuse(couleur);
    f_maillage_panneau->SetCouleurSpeculaire(kSpeculairePanneau);
    f_maillage_panneau->SetCouleurEmission(kEmissionPanneau);
    t_ensemble_a_dessiner parties;
    parties.Include(DrawPart::DFACETTE);
    f_maillage_panneau->Setensemble_a_dessiner(parties);

    std::unique_ptr<t_ImageBase> panneau;
    {
        t_mizaplat job(std::move(maillage));
        job.Developpe(kSansRepereLocal, kSeamEndCornerAngle, kSansDoubleMarquage);
        if (job.GetNb_laizes() > 0)
            panneau = t_ImageBase::copie(*job.get_element(0), false);
    }
    if (!panneau || panneau->GetCount() == 0) {
        Log("Sleeve panel: the flattening gave no shape; no panel");
        return nullptr;
    }
    panneau->SymetrieY();
    panneau->RotationAngle(kRotationPanneau);
    panneau->Setidentificateur("Socket");
    if (f_RafBattu)
        RedresserBordBattu(*panneau);
    f_panneau = std::move(panneau);
    return f_panneau.get();
}

t_3dFilaire* t_cams::Getmaillage_panneau() {
    Getpanneau();
    return f_maillage_panneau.get();
}

void t_cams::Ajouter_points_marquage(t_liste_3dAdevelopper& pv_liste_maillage, bool /*p_calculs2d*/,
                                     uint8_t p_IncludeDetailMark) {
    const t_polygone_3d& ligne = GetPolygone3d();
    t_surface_tarv* S = f_parent != nullptr && f_parent->Getparent() != nullptr
                            ? f_parent->Getparent()->GetsurfaceMoule()
                            : nullptr;
    // A line has points only on a mould; without points there is nothing to mark.
    if (ligne.GetCount() == 0 || S == nullptr)
        return;
    auto rang = std::make_unique<t_liste_Infopoint>();
    for (int32_t i = 0; i < ligne.GetCount(); ++i) {
        pv_liste_maillage.Ajouter_Noeud_interne(ligne.Items(i), S->CalculNormaleLocaleApprox(ligne.Items(i)),
                                                0);
        rang->Ajouter_element_Infopoint(i, kTipeTrace, kModeOrdinary, 0, 0, kHorsCouture);
    }
    pv_liste_maillage.Ajouter_Maille_interne(std::move(rang), kProlongationLigne, "SocketLine", 0.0f,
                                             kDefaultPointColour, kSansSection, "");
    pv_liste_maillage.Ajouter_MailleMarquage(ligne, S->CalculNormaleLocaleApprox(ligne.premier()),
                                             p_IncludeDetailMark, "Mark_Sk", false, t_vect3{0, 0, 0}, "");
}

void t_cams::RedresserBordBattu(t_ImageBase& p_panneau) {
    const int32_t n = p_panneau.GetCount();
    if (n < kPointsRedressementMin)
        return;
    std::vector<t_vect2> avant(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        avant[static_cast<size_t>(i)] = p_panneau.get_pointXY(i);
    const auto at = [&avant](int32_t i) { return avant[static_cast<size_t>(i)]; };
    const auto gauche = [](t_vect2 v) { return t_vect2{-v[1], v[0]}; };
    const auto dot = [](t_vect2 a, t_vect2 b) { return a[0] * b[0] + a[1] * b[1]; };
    const int32_t m = n / 2 + 1;
    t_vect2 u = point2d_difference(at(m), at(0));
    const float longueurU = std::hypot(u[0], u[1]);
    if (longueurU <= 0.0f)
        return;
    u = {u[0] / longueurU, u[1] / longueurU};
    const t_vect2 uPerp = gauche(u);
    t_vect2 A = at(0);
    t_vect2 Aprime = at(0);
    t_vect2 w = u;
    t_vect2 wPerp = uPerp;
    // The point facing a laid one keeps its place relative to the segment it faces.
    const auto reexprime = [&](int32_t p_indice) {
        const t_vect2 q = point2d_difference(at(p_indice), A);
        const float a = dot(q, w);
        const float b = dot(q, wPerp);
        p_panneau.set_XY(p_indice,
                         {Aprime[0] + a * u[0] + b * uPerp[0], Aprime[1] + a * u[1] + b * uPerp[1]});
    };
    for (int32_t p = n - 1; p >= m; --p) {
        const t_vect2 d = point2d_difference(at(p), A);
        const float l = std::hypot(d[0], d[1]);
        if (l > 0.0f) {
            w = {d[0] / l, d[1] / l};
            wPerp = gauche(w);
        }
        const t_vect2 place{Aprime[0] + l * u[0], Aprime[1] + l * u[1]};
        p_panneau.set_XY(p, place);
        reexprime(n - p);
        A = at(p);
        Aprime = place;
    }
    reexprime(n - n / 2);
}

t_3dFilaire* t_fourreau::GetMaillage_fourreau() const {
    return f_carenage->Getmaillage_panneau();
}

} // namespace tv
