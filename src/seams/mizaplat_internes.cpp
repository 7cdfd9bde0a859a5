// The internal elements of a developed strip: every internal row laid as traces clipped to the
// panel, crossings added where it leaves the panel, the nodes no row uses laid as marks, and the
// yarn-tape traces that miss the panel taken out again.
#include "seams/mizaplat.h"

#include "curves/clipping2d.h"
#include "curves/crossings2d.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_2d_close_points.h"
#include "curves/polygone_3d.h"
#include "foundation/text_helpers.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "platform/string_list.h"
#include "platform/text_utils.h"
#include "seams/mizaplat_bande.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tv {

namespace {

// Cleaning of the projected outline.
constexpr float kSeuilDoublonsProjete = 1e-8f;
constexpr float kAnglePointesProjete = 0.0349066f;
// A squared distance, compared with squared lengths: the limit itself is about 0.00032.
constexpr float kPointsProchesProjeteSq = 1e-7f;
constexpr float kAnglePointProcheRetire = std::numbers::pi_v<float> / 4.0f;
// Margins below this are none; the margin of a forced margin outline.
constexpr float kMargeMinimale = 0.001f;
constexpr float kMargeForcee = 0.003f;
// The boxes are grown a little so that the quick box test does not turn away a point lying right
// on the border before the exact polygon test has seen it.
constexpr float kCroissanceBoiteProjetee = 0.001f;
constexpr float kCroissanceBoiteMarge = 0.002f;
// The outline that bridges the gaps of a row in the structural-model export, as a share of the
// box's mean size.
constexpr float kPartMargeExport = 0.05f;
// Crossings with the outline: pulled this far back inside, none this close to the inside point.
constexpr float kRetraitTraversee = 0.001f;
constexpr float kTraverseeMin = 0.0015f;
constexpr float kDistanceVoisinMin = 1e-5f;
// Row points of this kind end the row's element.
constexpr int32_t kTipeFinElement = 8;
// Marks: the short arm of a cross at the outline, the pull of a figure's corners.
constexpr float kBrasCourt = 5.0f;
constexpr float kFacteurTirage = 0.75f;
constexpr float kTirageMin = 0.1f;

// Attribute values of internal nodes. Each of the four selects a layer, but only the reef eyelet
// and the telltale also change the figure drawn.
constexpr int32_t kAttributSlide = 1;
constexpr int32_t kAttributReefEyelet = 2;
constexpr int32_t kAttributTelltale = 3;
constexpr int32_t kAttributRecoveryPatch = 4;

// A cheap first filter: points outside the box are refused without running the polygon test. Its
// borders count as inside.
struct t_boite {
    float minX = 0;
    float minY = 0;
    float maxX = 0;
    float maxY = 0;

    static t_boite De(const t_polygone_2d& p_poly, float p_croissance) {
        const t_cadre c = p_poly.cadre(true);
        return {c.minX - p_croissance, c.minY - p_croissance, c.MaxX + p_croissance, c.MaxY + p_croissance};
    }
    bool Contient(t_vect2 p) const { return p[0] >= minX && p[0] <= maxX && p[1] >= minY && p[1] <= maxY; }
};

// The local frame of an internal node: its normal N, axes U and V.
struct t_repere {
    t_vect3 N{0, 0, 1};
    t_vect3 U{1, 0, 0};
    t_vect3 V{0, 1, 0};
};

t_repere RepereNoeud(const t_3dAdevelopper& p_maillage, int32_t p_noeud) {
    t_repere r;
    RepereDepuisNormale(p_maillage.Getnormales_noeuds_internes().Items(p_noeud), r.N, r.U, r.V);
    return r;
}

t_vect3 Interpoler(t_vect3 a, t_vect3 b, float t) {
    return vect3_add_scaled(a, vect3_sub(a, b), t);
}

// The search is case-sensitive, so row names are lowered with ascii_lower before they are passed
// here.
bool ContientTexte(const std::string& p_texte, const std::string& p_cherche) {
    return p_texte.find(p_cherche) != std::string::npos;
}

// Whether the row's panel filter ("plan type:zone:panel", "*" for any zone or panel) lets it onto
// panel k.
bool FiltreAccepte(const std::string& p_filtre, const t_bandeDeveloppement& p_bande) {
    // A row without a filter goes onto every panel.
    if (p_filtre.empty())
        return true;
    TStringList parties;
    split_text(p_filtre, ":", parties);
    // A text that does not split into exactly three parts is treated as no filter, so the row is
    // accepted, not refused.
    if (parties.GetCount() != 3)
        return true;
    // The plan type has no wildcard and must match exactly. For example "2:*:5" accepts panel 5 of
    // any zone on plan type 2, and refuses the same panel on plan type 1.
    return parties[0] == std::to_string(p_bande.typePlan) &&
           (parties[1] == "*" || parties[1] == p_bande.identZone) &&
           (parties[2] == "*" || parties[2] == std::to_string(p_bande.panneau));
}

std::unique_ptr<t_polygone_2d> ContourProjete(const t_polygone_3d& p_contour3d,
                                              const t_bandeDeveloppement& p_bande) {
    std::unique_ptr<t_polygone_2d> cp =
        ProjectPoly3dOnPlaneFrame(p_contour3d, p_bande.origine, p_bande.axeU, p_bande.axeV, p_bande.normale);
    cp->retirer_doublons_consecutif(kSeuilDoublonsProjete, false, false);
    cp->retirerPointes(kAnglePointesProjete, true);
    remove_close_points_on_straight_runs(*cp, kPointsProchesProjeteSq, kAnglePointProcheRetire);
    // Closes the outline by repeating its first point, unless the two ends already lie within
    // about 0.00032 of each other, where the repeat would only add a near duplicate. The count
    // test keeps premier and dernier from being asked of an empty polygon.
    if (cp->GetCount() > 0 && vect2_distance_sq(cp->dernier(), cp->premier()) >= kPointsProchesProjeteSq)
        cp->Ajouter(cp->premier());
    return cp;
}

std::unique_ptr<t_polygone_2d> CopiePolygone(const t_polygone_2d& p_poly) {
    auto copie = std::make_unique<t_polygone_2d>();
    copie->transfererFrom(p_poly);
    return copie;
}

std::string LayerMarque(int32_t p_attribut) {
    switch (p_attribut) {
    case kAttributSlide:
        return "Slide";
    case kAttributReefEyelet:
        return "ReefEyelet";
    case kAttributTelltale:
        return "Telltale";
    case kAttributRecoveryPatch:
        return "RecoveryPatch";
    default:
        return "";
    }
}

// Lays the mark of an isolated node at (x, y) inside the outline p_contour.
class t_poseMarque {
public:
    // The image and the outline are held by reference and must outlive this object. The size is a
    // half extent: a cross of size 10 spans 20 from tip to tip.
    t_poseMarque(t_ImageBase& p_laize, const t_polygone_2d& p_contour, t_vect2 p_centre, float p_taille,
                 std::string p_layer)
        : f_laize(p_laize), f_contour(p_contour), f_centre(p_centre), f_c(p_taille),
          f_layer(std::move(p_layer)) {}

    void Croix() {
        const float x = f_centre[0];
        const float y = f_centre[1];
        Bras({x, y - f_c}, {x, y + f_c}, {x, y - f_c / kBrasCourt}, {x, y + f_c / kBrasCourt});
        Bras({x - f_c, y}, {x + f_c, y}, {x - f_c / kBrasCourt, y}, {x + f_c / kBrasCourt, y});
    }

    // The corners are joined in the order lower left, lower right, upper left, upper right and
    // back to the start, so the two slanted sides cross at the centre. The inside flag is ignored
    // here: a corner that never fits has already been replaced by the centre.
    void Sablier() {
        bool in = false;
        const t_vect2 c1 = Tirer(-1, -1, in);
        const t_vect2 c2 = Tirer(1, -1, in);
        const t_vect2 c3 = Tirer(-1, 1, in);
        const t_vect2 c4 = Tirer(1, 1, in);
        for (t_vect2 p : {c1, c2, c3, c4})
            Point(p, kModeOrdinary);
        Point(c1, kModeElementEnd);
    }

    // Draws a square with a line from its first corner to the centre when all four corners fit.
    // With one to three corners inside it draws spokes to the centre instead, and with none a
    // single mark point, so the node still shows.
    void Carre() {
        std::array<std::pair<t_vect2, bool>, 4> coins{};
        const std::array<std::array<float, 2>, 4> signes{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
        int32_t nbDedans = 0;
        for (size_t i = 0; i < coins.size(); ++i) {
            coins[i].first = Tirer(signes[i][0], signes[i][1], coins[i].second);
            nbDedans += coins[i].second ? 1 : 0;
        }
        if (nbDedans == 0) {
            f_laize.AjouteAvecLayer(kTipeMark, kModeElementEnd, f_centre[0], f_centre[1], f_layer);
            return;
        }
        if (nbDedans == 4) {
            for (const auto& coin : coins)
                Point(coin.first, kModeOrdinary);
            Point(coins[0].first, kModeOrdinary);
            Point(f_centre, kModeElementEnd);
            return;
        }
        // Brings an inside corner to the front while keeping the cyclic order. The loop ends
        // because at least one corner is inside at this point.
        while (!coins[0].second)
            std::rotate(coins.begin(), coins.begin() + 1, coins.end());
        Point(coins[0].first, kModeOrdinary);
        // Each further inside corner is visited, tied to the centre and visited again, so the
        // figure stays one continuous element. With two corners inside the path is c0, c1, centre,
        // c1, c0, centre.
        for (size_t i = 1; i < coins.size(); ++i) {
            if (!coins[i].second)
                continue;
            Point(coins[i].first, kModeOrdinary);
            Point(f_centre, kModeOrdinary);
            Point(coins[i].first, kModeOrdinary);
        }
        Point(coins[0].first, kModeOrdinary);
        Point(f_centre, kModeElementEnd);
    }

private:
    bool Dedans(t_vect2 p) const { return f_contour.est_interieur(p); }
    void Point(t_vect2 p, int32_t p_mode) {
        f_laize.AjouteAvecLayer(kTipeTrace, p_mode, p[0], p[1], f_layer);
    }

    // One arm of a cross: drawn from the end inside, the other end cut short when it lies out.
    void Bras(t_vect2 p_a, t_vect2 p_b, t_vect2 p_courtA, t_vect2 p_courtB) {
        // Only the two ends are tested. With size 10, the low end inside and the high end outside,
        // the arm runs from y - 10 to y - 2: it stops short of the centre, on the inside half.
        // With both ends outside nothing is drawn.
        if (Dedans(p_a)) {
            if (!Dedans(p_b))
                p_b = p_courtA;
        } else if (Dedans(p_b)) {
            p_a = p_courtB;
        } else {
            return;
        }
        Point(p_a, kModeOrdinary);
        Point(p_b, kModeElementEnd);
    }

    // A corner of a figure pulled towards the centre until it lies inside; the centre when it
    // never does.
    t_vect2 Tirer(float p_sx, float p_sy, bool& pv_dedans) const {
        // The factor goes 1, 0.75, 0.5625 and so on. The eighth reduction gives 0.1001, still
        // above the minimum, so a ninth is tried at about 0.075 before giving up. The flag stays
        // false when the centre is returned, which lets Carre tell a real corner from the
        // fallback.
        float f = 1.0f;
        auto coin = [&]() { return t_vect2{f_centre[0] + f * p_sx * f_c, f_centre[1] + f * p_sy * f_c}; };
        t_vect2 p = coin();
        pv_dedans = Dedans(p);
        while (!pv_dedans && f > kTirageMin) {
            f *= kFacteurTirage;
            p = coin();
            pv_dedans = Dedans(p);
        }
        return pv_dedans ? p : f_centre;
    }

    t_ImageBase& f_laize;
    const t_polygone_2d& f_contour;
    t_vect2 f_centre;
    float f_c;
    std::string f_layer;
};

} // namespace

// Tests the vertices of the trace, not the segments between them. An empty trace touches nothing.
bool t_mizaplat::TraceTouchePolygone(const t_polygone_2d& p_trace, const t_polygone_2d& p_polygone) {
    for (int32_t i = 0; i < p_trace.GetCount(); ++i)
        if (p_polygone.est_interieur(p_trace.Items(i)))
            return true;
    return false;
}

namespace {

// Everything the rows of one strip are laid with.
struct t_contextePose {
    // The job and the strip are borrowed, the polygons are owned. PoserNoeudsIsoles fills in only
    // these two pointers, so APlat must not come to depend on the outlines, the boxes or the
    // margin.
    const t_mizaplat* job = nullptr;
    t_bandeDeveloppement* bande = nullptr;
    std::unique_ptr<t_polygone_2d> Cp;
    std::unique_ptr<t_polygone_2d> Cm;
    std::unique_ptr<t_polygone_2d> Cx;
    std::unique_ptr<t_polygone_2d> Cf;
    std::unique_ptr<t_polygone_2d> Ca;
    t_boite Bp;
    t_boite Bm;
    float marge = 0;

    // The flat position of a 3D point of the strip seen along its own frame.
    t_vect2 APlat(t_vect3 p_point, const t_repere& p_repere) const {
        const t_bandeDeveloppement& b = *bande;
        // The point is first projected with its own frame, then trouve_coord_point_interne turns
        // that into the flat position. The call reads tailleMoyennePanneau, which
        // PoserElementsInternes sets before it lays any row.
        const t_vect2 projete = ProjeterDansRepere(p_point, b.origine, p_repere.N, p_repere.V, p_repere.U);
        return job->trouve_coord_point_interne(
            p_point, projete, b.premierRang, b.pinceHaut, b.pinceBas, b.origine, p_repere.N, p_repere.U,
            p_repere.V, b.tailleMoyennePanneau, b.contourAjuste, true, b.aSeamToSeamPlus);
    }
};

} // namespace

void t_mizaplat::PoserElementsInternes(t_bandeDeveloppement& p_bande) {
    const t_3dAdevelopper& maillage = *f_maillage;
    const int32_t nbNoeuds = maillage.Getnoeuds_internes_count();
    // Every node starts as waiting and the rows below clear the ones they use; PoserNoeudsIsoles
    // later marks what is left. This is done before the early return so that the array always has
    // one entry per node.
    p_bande.noeudsEnAttente.assign(static_cast<size_t>(nbNoeuds), true);
    if (nbNoeuds == 0)
        return;
    t_ImageBase& laize = *p_bande.laize;
    t_contextePose ctx;
    ctx.job = this;
    ctx.bande = &p_bande;

    t_polygone_3d contour3d;
    for (int32_t i = 0; i < p_bande.contour.GetCount(); ++i)
        contour3d.ajouter(p_bande.contour.get_PtContour(i).coord3d);
    // Replaces the axes of the strip itself, so it has to come before the outline is projected:
    // the row points are projected with the same axes further down, and the two must share one
    // plane to be compared.
    if (p_bande.useRepereLocalProjection)
        contour3d.FindRepereProjectionLocale(p_bande.axeU, p_bande.axeV, p_bande.normale);
    ctx.Cp = ContourProjete(contour3d, p_bande);
    const t_polygone_2d& Cp = *ctx.Cp;

    ctx.Cf = laize.GetPolyContourType1Mode1(nullptr);
    {
        // The augmented outline is built on a copy, so that the laize being filled is not the one
        // changed for it.
        std::unique_ptr<t_ImageBase> copie = t_ImageBase::copie(laize, false);
        ContourAugmente(p_bande, *copie);
        ctx.Ca = copie->GetPolyContourType1Mode1(nullptr);
    }

    const bool forceMarge = maillage.GetforceUtilisationContourAvecMarge();
    ctx.marge = MargeMaxPostModifications(p_bande);
    // A real margin wins over the forced one. Without either, the margin outline is a plain copy
    // of the projected one, so the code below can use it without a null check.
    if (ctx.marge > kMargeMinimale)
        ctx.Cm = Cp.get_polygone_marge(ctx.marge, false, true);
    else if (forceMarge)
        ctx.Cm = Cp.get_polygone_marge(kMargeForcee, false, true);
    else
        ctx.Cm = CopiePolygone(Cp);

    const t_cadre cadre = Cp.cadre(true);
    // This is the diagonal of the box, not an average: a box of 3 by 4 gives 5.
    p_bande.tailleMoyennePanneau = std::sqrt(cadre.hauteur * cadre.hauteur + cadre.largeur * cadre.largeur);
    ctx.Bp = t_boite::De(Cp, kCroissanceBoiteProjetee);
    // When the margin outline is just the copy, its box is the projected one. Otherwise it must be
    // measured on the margin outline, or the box test would refuse points lying within the margin.
    ctx.Bm =
        (ctx.marge <= kMargeMinimale && !forceMarge) ? ctx.Bp : t_boite::De(*ctx.Cm, kCroissanceBoiteMarge);
    const bool exportCST = maillage.GetmodeExportCST();
    if (exportCST) {
        // Half the sum of the two sides, times the share: a panel of about 4 by 2 gives an outline
        // about 0.15 wider.
        const float taille = (ctx.Bp.maxX - ctx.Bp.minX) + (ctx.Bp.maxY - ctx.Bp.minY);
        ctx.Cx = Cp.get_polygone_marge(taille * 0.5f * kPartMargeExport, false, true);
    }
    // In the structural-model export, unless the intersection is forced, rows stop at their last
    // inside point: no crossing is added and neither end is extended.
    const bool interruptionForcee = exportCST && !maillage.GetForceInterSectionElemInterneContour();

    const t_mat_infoPoint& rangs = maillage.Getmailles_internes();
    const t_liste_vect3& noeuds = maillage.Getnoeuds_internes();
    const std::string yarnPatch = ascii_lower(p_bande.yarnPatch);
    bool nettoyerTapes = false;
    for (int32_t m = 0; m < rangs.GetCount(); ++m) {
        const t_liste_Infopoint& rang = *rangs.GetMaille(m);
        const TStringList& filtres = maillage.GetFiltrePanneauPourAjoutMarquage_mailles_internes();
        if (!FiltreAccepte(m < filtres.GetCount() ? filtres[m] : std::string(), p_bande)) {
            // The nodes of a refused row are cleared as well; otherwise PoserNoeudsIsoles would
            // take them for isolated nodes and lay marks for a row that is not wanted on this
            // panel.
            for (int32_t p = 0; p < rang.GetCount(); ++p)
                p_bande.noeudsEnAttente[static_cast<size_t>(rang.Items(p).numero)] = false;
            continue;
        }
        // The names need one entry per row, as they are read without a bounds check. The filter
        // and section lists may be shorter.
        const std::string ident = maillage.GetIdent_Mailles_internes()[m];
        const std::string nom = ascii_lower(ident);
        t_traceInterne trace;
        trace.rang = m;
        trace.yarn = ContientTexte(nom, "yarn");
        // A name containing "yarntape" also contains "yarn", so a tape always has both flags set
        // and goes through the yarn rules too.
        trace.yarnTape = ContientTexte(nom, "yarntape");
        trace.contour = ctx.Cf.get();
        trace.contourAugmente = ctx.Ca.get();
        const bool reference = ContientTexte(nom, "#refpt#");
        // Rows that are not yarns are always drawn, and so are all yarns when the strip names no
        // yarn patch. With the patch "a", only yarns whose name contains "yarn_a_layout" are. A
        // row that is not drawn still clears its nodes from the waiting list.
        const bool tracee =
            !(trace.yarn && !yarnPatch.empty()) || ContientTexte(nom, "yarn_" + yarnPatch + "_layout");
        if (trace.yarnTape) {
            nettoyerTapes = true;
            trace.prolongeDebut = trace.prolongeFin = false;
        }
        const bool avecMarge = trace.yarn || forceMarge;
        // The outline and the box are chosen as a pair, since a box smaller than its outline would
        // hide inside points from the polygon test.
        const t_polygone_2d& test = avecMarge ? *ctx.Cm : Cp;
        const t_boite& boite = avecMarge ? ctx.Bm : ctx.Bp;
        const int32_t section = m < maillage.GetidSection_mailles_internes().GetCount()
                                    ? maillage.GetidSection_mailles_internes().Items(m)
                                    : -1;

        // First pass: where the row lies against the panel.
        const int32_t nb = rang.GetCount();
        t_polygone_2d projetes;
        // One flag per row point; the second pass relies on it to open and close traces. The runs
        // count entries into the panel: in, in, out, in gives 2.
        std::vector<bool> dedans(static_cast<size_t>(nb), false);
        int32_t nbRuns = 0;
        for (int32_t p = 0; p < nb; ++p) {
            const t_vect2 pr = ProjeterDansRepere(noeuds.Items(rang.Items(p).numero), p_bande.origine,
                                                  p_bande.normale, p_bande.axeV, p_bande.axeU);
            projetes.Ajouter(pr);
            bool in = false;
            if (reference)
                in = true;
            else if (trace.yarnTape && section >= 0)
                in = section == p_bande.panneau;
            else if (boite.Contient(pr))
                in = test.est_interieur(pr);
            dedans[static_cast<size_t>(p)] = in;
            if (in && (p == 0 || !dedans[static_cast<size_t>(p - 1)]))
                ++nbRuns;
        }
        if (exportCST && nbRuns >= 2) {
            // The gap between the first two runs is bridged where it stays near the panel.
            bool premierFini = false;
            // Points before the first run are passed over, then gap points inside the wider
            // outline are switched to inside until the second run begins. With in, in, out, out,
            // in, points 2 and 3 are candidates. Later gaps are left alone.
            for (int32_t p = 0; p < nb; ++p) {
                const size_t sp = static_cast<size_t>(p);
                if (dedans[sp]) {
                    if (premierFini)
                        break;
                    continue;
                }
                if (p > 0 && dedans[sp - 1])
                    premierFini = true;
                if (premierFini && ctx.Cx->est_interieur(projetes.Items(p)))
                    dedans[sp] = true;
            }
        }

        // Second pass: the traces.
        auto ajouter = [&](t_vect3 p_point, const t_repere& p_repere, const t_infoPoint& p_info) {
            // The points and the two density lists run in parallel and must grow together, one
            // entry each per point.
            trace.points.Ajouter(ctx.APlat(p_point, p_repere));
            trace.densitesAv.Ajouter(p_info.ecartFibreAv);
            trace.densitesAp.Ajouter(p_info.ecartFibreAp);
        };
        for (int32_t p = 0; p < nb; ++p) {
            const size_t sp = static_cast<size_t>(p);
            const t_infoPoint info = rang.Items(p);
            // Follows the point being handled, so a trace is laid with the flag of the point at
            // which it is closed.
            trace.coupe = info.tipePt == kTipeFinElement;
            if (trace.coupe)
                trace.prolongeDebut = trace.prolongeFin = false;
            // Cleared even when the point lies outside the panel: a node belonging to a row is
            // never laid as an isolated mark.
            p_bande.noeudsEnAttente[static_cast<size_t>(info.numero)] = false;
            const t_vect3 point = noeuds.Items(info.numero);
            const t_repere repere = RepereNoeud(maillage, info.numero);
            if (dedans[sp]) {
                ajouter(point, repere, info);
                if (trace.yarn && maillage.GetAllowFiberPathToStopInTheMiddleOfAPanel()) {
                    // A yarn whose end lies well inside the panel stops there.
                    for (const bool debut : {true, false}) {
                        if (p != (debut ? 0 : nb - 1))
                            continue;
                        t_vect2 tangente = projetes.GetTangenteExtremite(debut);
                        vect2_normalize(tangente);
                        // The end is shifted by the margin along the row's end tangent and tested
                        // against the outline without margin. If it is still inside, that end is
                        // not extended.
                        if (Cp.est_interieur(vect2_add_scaled(projetes.Items(p), tangente, -ctx.marge)))
                            (debut ? trace.prolongeDebut : trace.prolongeFin) = false;
                    }
                }
                if (interruptionForcee)
                    trace.prolongeDebut = trace.prolongeFin = false;
                continue;
            }
            std::optional<int32_t> voisin;
            // An open trace means the row is leaving the panel, so the crossing is sought towards
            // the previous point. With no open trace the row may be entering, so the next point is
            // used. A trace can't be open at p = 0, which keeps the index valid.
            if (trace.points.GetCount() > 0)
                voisin = p - 1;
            else if (p < nb - 1)
                voisin = p + 1;
            const bool voisinDedans =
                voisin.has_value() && !interruptionForcee && dedans[static_cast<size_t>(*voisin)];
            bool traverseeAjoutee = false;
            if (voisinDedans) {
                const t_vect2 prPoint = projetes.Items(p);
                const t_vect2 prVoisin = projetes.Items(*voisin);
                const float d = vect2_distance(prVoisin, prPoint);
                int32_t segment = -1;
                t_vect2 traversee{0, 0};
                bool trouve = false;
                SegmentCrossingWithPolyline(test, prPoint, prVoisin, segment, traversee, trouve);
                if (trouve) {
                    t_vect2 v = vect2_sub(prVoisin, traversee);
                    const float longueur = vect2_length(v);
                    if (longueur >= kTraverseeMin && d > kDistanceVoisinMin) {
                        v = vect2_shorten(v, kRetraitTraversee);
                        // The share of the distance between the two row points at which the
                        // crossing falls, counted from the inside one. With d = 0.1 and a crossing
                        // 0.04 from the inside point, t is (0.04 - 0.001) / 0.1 = 0.39. The test
                        // on d above also guards this division.
                        const float t = vect2_length(v) / d;
                        const t_infoPoint infoVoisin = rang.Items(*voisin);
                        const t_vect3 pointVoisin = noeuds.Items(infoVoisin.numero);
                        const t_repere repereVoisin = RepereNoeud(maillage, infoVoisin.numero);
                        t_repere interpole;
                        interpole.N = Interpoler(repere.N, repereVoisin.N, t);
                        interpole.U = Interpoler(repere.U, repereVoisin.U, t);
                        interpole.V = Interpoler(repere.V, repereVoisin.V, t);
                        ajouter(Interpoler(pointVoisin, point, t), interpole, info);
                        traverseeAjoutee = true;
                    }
                }
            }
            // On entering, the crossing is the first point of a trace that the next row point
            // continues, so it must not be laid yet. On leaving, the crossing is its last point
            // and the trace is laid just below.
            if (voisinDedans && *voisin == p + 1 && traverseeAjoutee)
                continue;
            if (trace.points.GetCount() > 0 && tracee)
                PoserTraceCourante(p_bande, trace);
        }
        // A row that ends inside the panel never meets an outside point to close its last trace,
        // so it is laid here.
        if (trace.points.GetCount() > 0 && tracee)
            PoserTraceCourante(p_bande, trace);
    }
    // Waits until every row is laid, because it takes tape points out of the laize and puts the
    // kept ones back.
    if (nettoyerTapes)
        NettoyageTapesPosesEn3D(laize, *ctx.Cf);
}

void t_mizaplat::PoserTraceCourante(t_bandeDeveloppement& p_bande, t_traceInterne& p_trace) {
    if (p_trace.points.GetCount() == 0)
        return;
    const t_3dAdevelopper& maillage = *f_maillage;
    const int32_t m = p_trace.rang;
    bool ecrire = true;
    if (p_trace.yarn) {
        const float minimum = maillage.GetminimumYarnLength();
        // A negative minimum switches the length test off. It applies to tapes as well, whereas
        // the test against the augmented outline is left out for them.
        if (minimum >= 0.0f && p_trace.points.longueur_dev() < minimum)
            ecrire = false;
        else if (!p_trace.yarnTape)
            ecrire = TraceTouchePolygone(p_trace.points, *p_trace.contourAugmente);
    }
    if (ecrire) {
        const std::string ident = maillage.GetIdent_Mailles_internes()[m];
        // The smoothing of yarns, the augmented outline and the node spacing are passed for yarns
        // only; other rows get false, null and -1. The last text ties the trace to its panel and
        // row, such as "3_12" for row 12 on panel 3.
        p_bande.laize->PoseTraceInterne(
            p_trace.points, &p_trace.densitesAv, &p_trace.densitesAp,
            maillage.Getprolonge_mailles_internes().Items(m), ident, ident,
            p_trace.yarn && maillage.GetlissageYarns(), maillage.GetcoeffLissage1(),
            maillage.GetcoeffLissage2(), t_3dAdevelopper::AssociatedTextFromMarkIdent(ident), p_trace.coupe,
            p_trace.prolongeDebut, p_trace.prolongeFin, maillage.Getwidth_mailles_internes().Items(m),
            maillage.Getcouleur_mailles_internes().Items(m), p_trace.contour,
            p_trace.yarn ? p_trace.contourAugmente : nullptr, maillage.GetmodeExportCST() || p_trace.yarnTape,
            p_trace.yarn && maillage.GetlissageYarnsHautePrecision(),
            p_trace.yarn ? maillage.GetmaxNodeSpacingOnPasses() : -1.0f, p_trace.yarn, p_trace.yarnTape,
            std::to_string(p_bande.panneau) + "_" + std::to_string(m), false);
    }
    // Emptied even when the trace was not written; otherwise the dropped points would be joined to
    // the next trace of the same row.
    p_trace.points.vider();
    p_trace.densitesAv.vider();
    p_trace.densitesAp.vider();
    p_trace.prolongeDebut = p_trace.prolongeFin = true;
}

void t_mizaplat::PoserNoeudsIsoles(t_bandeDeveloppement& p_bande) {
    const t_3dAdevelopper& maillage = *f_maillage;
    const int32_t nbNoeuds = maillage.Getnoeuds_internes_count();
    // A size that does not match means the rows have not filled the list for this mesh, so every
    // node is taken as waiting.
    if (p_bande.noeudsEnAttente.size() != static_cast<size_t>(nbNoeuds))
        p_bande.noeudsEnAttente.assign(static_cast<size_t>(nbNoeuds), true);
    t_ImageBase& laize = *p_bande.laize;
    // The outline is read from the laize as it stands now. It serves both to drop nodes outside
    // the panel and to fit the figures.
    const std::unique_ptr<t_polygone_2d> Cf2 = laize.GetPolyContourType1Mode1(nullptr);
    t_contextePose ctx;
    ctx.job = this;
    ctx.bande = &p_bande;
    const t_liste_indice& attributs = maillage.Getattributs_noeuds_internes();
    for (int32_t n = 0; n < nbNoeuds; ++n) {
        if (!p_bande.noeudsEnAttente[static_cast<size_t>(n)])
            continue;
        const int32_t attribut = n < attributs.GetCount() ? attributs.Items(n) : 0;
        const t_vect2 position = ctx.APlat(maillage.Getnoeuds_internes().Items(n), RepereNoeud(maillage, n));
        if (!Cf2->est_interieur(position))
            continue;
        const std::string layer = LayerMarque(attribut);
        if (!maillage.GetMarkToCross()) {
            laize.AjouteAvecLayer(kTipeMark, kModeElementEnd, position[0], position[1], layer);
            continue;
        }
        t_poseMarque marque(laize, *Cf2, position, maillage.GetCrossSize(), layer);
        // Without different marks every node gets a cross, but its layer still follows its
        // attribute.
        const int32_t forme = maillage.GetUseDifferentMarks() ? attribut : 0;
        if (forme == kAttributReefEyelet)
            marque.Sablier();
        else if (forme == kAttributTelltale)
            marque.Carre();
        else
            marque.Croix();
    }
}

namespace {

// A yarn-tape trace taken out of the shape.
struct t_tape {
    // The points and the densities are parallel lists. They hold all that is needed to lay the
    // trace again after its points are deleted from the shape.
    std::string layer;
    std::string elem;
    float width = 0;
    t_coulRGB couleur = kDefaultPointColour;
    std::vector<t_vect2> points;
    std::vector<std::pair<float, float>> densites;
};

} // namespace

void t_mizaplat::NettoyageTapesPosesEn3D(t_ImageBase& p_ima_Base,
                                         const t_polygone_2d& p_polyContourLaizeCourante) {
    t_polygone_2d contour;
    contour.transfererFrom(p_polyContourLaizeCourante);
    contour.retirer_doublons_consecutif(kSeuilDoublonsTape, false, false);

    std::vector<t_tape> tapes;
    t_tape courante;
    auto couper = [&]() {
        if (!courante.points.empty())
            tapes.push_back(std::move(courante));
        // A moved-from tape has no guaranteed content, so the next one starts from a fresh object.
        courante = t_tape{};
    };
    std::optional<t_pointQuorsel> precedent;
    bool yarnTape = false;
    int32_t i = 0;
    while (i < p_ima_Base.GetCount()) {
        // Taken by value, since the element may be deleted below while its fields are still needed
        // for the mode test and for comparison with the next point.
        const t_pointQuorsel point = p_ima_Base.get_element(i);
        if (!precedent || point.ElemIdent != precedent->ElemIdent)
            yarnTape = ContientTexte(ascii_lower(point.ElemIdent), "yarntape");
        // A change of layer, element or type ends the tape even when no end mode was met, so two
        // neighbouring tapes are not merged.
        if (precedent && (point.LayerIdent != precedent->LayerIdent ||
                          point.ElemIdent != precedent->ElemIdent || point.Tipe != precedent->Tipe))
            couper();
        precedent = point;
        if (point.Tipe == kTipeTrace && yarnTape) {
            if (courante.points.empty()) {
                courante.layer = point.LayerIdent;
                courante.elem = point.ElemIdent;
                courante.width = point.Width;
                courante.couleur = point.Couleur;
            }
            courante.points.push_back({point.X, point.Y});
            courante.densites.emplace_back(point.DensiteAv, point.DensiteAp);
            // The index stays put after a deletion, because the following element moves into this
            // place; advancing would skip it.
            p_ima_Base.Supprime(i);
        } else {
            ++i;
        }
        if (point.Mode == kModeElementEnd)
            couper();
    }
    couper();

    for (const t_tape& tape : tapes) {
        // A lone point has no length to give a band. As it has already been deleted from the
        // shape, it simply disappears.
        if (tape.points.size() < 2)
            continue;
        t_polygone_2d ligne;
        for (t_vect2 p : tape.points)
            ligne.Ajouter(p);
        // The whole width of the tape is tested, not just its centre line: a tape running beside
        // the panel is kept if its band, reduced by the set-back, overlaps the outline.
        const std::unique_ptr<t_polygone_2d> bande =
            ligne.CalcContourPolyOuvertAvecEpaisseur(tape.width - kRetraitLargeurTape);
        t_polygone_2d commun;
        PolygonsIntersection2d(*bande, contour, commun);
        if (commun.GetCount() == 0)
            continue;
        // A kept tape is laid again whole, not cut to the overlap. The original modes were not
        // stored: the last point gets the end mode and all others the ordinary one.
        for (size_t k = 0; k < tape.points.size(); ++k) {
            const t_vect2 p = tape.points[k];
            const auto [av, ap] = tape.densites[k];
            p_ima_Base.AjouteDetaille(kTipeTrace,
                                      k + 1 == tape.points.size() ? kModeElementEnd : kModeOrdinary, p[0],
                                      p[1], tape.layer, tape.elem, tape.width, av, ap, tape.couleur);
        }
    }
}

} // namespace tv
