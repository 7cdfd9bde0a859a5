// The skeleton's rebuild pass: the chord frames of the outline laws, the frames of the control
// sections, the induced sections between them, the line of maximum depth and the law splines
// that give the intermediate sections their shape.
#include "curves/courbe_cubik.h"
#include "curves/courbe_parabolik.h"
#include "foundation/intersections.h"
#include "foundation/list_ops.h"
#include "foundation/scalar.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "platform/notifier.h"
#include "surface/natural_spline3d.h"
#include "surface/skeleton.h"

#include <array>
#include <cmath>
#include <vector>

namespace tv {

namespace {

// Not a distance, a height on the edge: between the intermediate sections, one more section per
// tenth of the gap.
constexpr double kInducedSectionStep = 0.1;
// Heights read from a file may lie far apart: real sails need about ten intermediates per gap,
// and the whole pass adds at most this many, so that a small block of far-flung sections cannot
// make tens of thousands of them.
constexpr int64_t kMaxIntermediateSections = 1000;
// Samples of the splines walked by the pass: S(i / 100), i = 0 .. 100.
constexpr int32_t kSplineWalkIntervals = 100;
// Rescalings of the law abscissae, all seven lists together.
constexpr int32_t kMaxRescalings = 20;
constexpr float kRescalingFactor = 1.1f;

constexpr const char* kMessageLigneCreuxMax = "erreur calcul section induite 0";

} // namespace

// The shape parameters of a section or of an end tilt law. A law of another kind than the cubic
// curve has only what it defines: a parabolic law its depth and position, the other kinds the
// largest depth of their profile; the rest keeps the cubic curve's defaults. Not file-local: the
// rebuild's working state, a member type of the skeleton, holds those of the end laws.
struct ParametresForme {
    float va = 0.0f;
    float po = 0.5f;
    float c1 = 0.75f;
    float c2 = 0.75f;
    float tav = 1.2f;
    float tar = 1.2f;
    float potav = 1.0f;
    float potar = 1.0f;
    int32_t mode = 0;
    bool parametree = false;
};

namespace {

ParametresForme parametres_de(const t_courbe& p_courbe) {
    ParametresForme p;
    p.parametree = p_courbe.GetCourbeParametree();
    if (const auto* cubik = dynamic_cast<const t_courbe_cubik*>(&p_courbe)) {
        p.va = cubik->GetVa();
        p.po = cubik->GetPo();
        p.c1 = cubik->GetC1();
        p.c2 = cubik->GetC2();
        p.tav = cubik->GetTav();
        p.tar = cubik->GetTar();
        p.potav = cubik->GetPoTav();
        p.potar = cubik->GetPoTar();
        p.mode = cubik->GetMode();
    } else if (const auto* parabolik = dynamic_cast<const t_courbe_parabolik*>(&p_courbe)) {
        p.va = parabolik->GetVa();
        p.po = parabolik->GetPo();
    } else {
        const t_vect2 creux = p_courbe.Creux_max(kSplineWalkIntervals);
        p.po = creux[0];
        p.va = creux[1];
    }
    return p;
}

// A law and its edge share the chord; the edge takes the round law's direction.
void placer_bord(t_bicourbe& p_bord, t_vect3 p1, t_vect3 p2, t_vect3 p_dirRond, t_vect3 p_dirDevers) {
    p_bord.Getrond().set_p1p2vectDir(p1, p2, p_dirRond);
    p_bord.Getdevers().set_p1p2vectDir(p1, p2, p_dirDevers);
    p_bord.set_p1p2vectDir(p1, p2, p_dirRond);
}

// The corner P moved 0.0005 along the difference of the unit vectors towards p_vers and towards
// p_loin.
t_vect3 coin_decale(t_vect3 P, t_vect3 p_vers, t_vect3 p_loin) {
    const t_vect3 sens = point3d_sub(vect3_scale(vect3_unit(point3d_sub(p_vers, P)), 0.001f),
                                     vect3_scale(vect3_unit(point3d_sub(p_loin, P)), 0.001f));
    return vect3_add_scaled(P, vect3_unit(sens), 0.0005f);
}

// S(i / 100), i = 0 .. 100.
std::vector<t_vect3> echantillons(const t_courbe& p_spline) {
    std::vector<t_vect3> s;
    s.reserve(kSplineWalkIntervals + 1);
    for (int32_t i = 0; i <= kSplineWalkIntervals; ++i)
        s.push_back(p_spline.Point_a(static_cast<float>(i) / static_cast<float>(kSplineWalkIntervals)));
    return s;
}

// Where the line of maximum depth crosses the plane of the section, as a chord position; false
// when it does not cross it (or the section has no chord to span a plane).
bool position_creux_max(const t_Profil& p_section, const std::vector<t_vect3>& p_ligne, bool p_premiere,
                        float& pv_po) {
    const t_vect3 P1 = p_section.GetPoint1();
    const t_vect3 K = p_section.GetVectCordeAdim();
    const float lc = p_section.GetLc();
    if (!(lc > 0.0f))
        return false;
    // Not normalised: the thresholds below scale with the chord.
    const t_vect3 Q = vect3_cross(K, p_section.Getvectdir());
    for (int32_t i = 0; i < kSplineWalkIntervals; ++i) {
        const t_vect3 Si = p_ligne[static_cast<size_t>(i)];
        const t_vect3 Sj = p_ligne[static_cast<size_t>(i) + 1];
        const float W = vect3_dot(Q, point3d_sub(Si, P1));
        const float X = vect3_dot(Q, point3d_sub(Sj, P1));
        if (W * X > 0.0f && !(p_premiere && std::fabs(W) < kFirstSectionCrossing))
            continue;
        t_vect3 croisement{};
        if (std::fabs(W) < kCrossingAtStart)
            croisement = Si;
        else if (std::fabs(X) < kCrossingAtEnd)
            croisement = Sj;
        else if (vect3_points_plane_intersection_span(Si, Sj, P1, K, p_section.Getvectdir(), croisement) !=
                 kPlaneFound)
            return false;
        pv_po = vect3_dot(point3d_sub(croisement, P1), K) / lc;
        return true;
    }
    return false;
}

// The positions of the points along the sampled spline, as fractions of its length: each point
// is placed on the first segment longer than its distance from the segment's start. A point the
// walk never places lies at the end; a spline without length puts every point at 0.
std::vector<float> positions_le_long(const std::vector<t_vect3>& p_ligne,
                                     const std::vector<t_vect3>& p_points, bool p_derniereAuBout) {
    const size_t n = p_points.size();
    std::vector<float> pos(n, 0.0f);
    std::vector<bool> place(n, false);
    float cumul = 0.0f;
    size_t j = 0;
    int32_t i = 0;
    while (i < kSplineWalkIntervals) {
        const t_vect3 Si = p_ligne[static_cast<size_t>(i)];
        const float L = vect3_distance(Si, p_ligne[static_cast<size_t>(i) + 1]);
        if (j < n) {
            const float d = vect3_distance(Si, p_points[j]);
            if (L > d) {
                pos[j] = cumul + d;
                place[j] = true;
                ++j;
                continue;
            }
        }
        cumul += L;
        ++i;
    }
    const float total = cumul;
    for (size_t k = 0; k < n; ++k)
        if (!place[k])
            pos[k] = total;
    if (p_derniereAuBout && n > 0)
        pos[n - 1] = total;
    for (float& p : pos)
        p = total != 0.0f ? p / total : 0.0f;
    return pos;
}

// The shape of a control section on its copy: the eight parameters and the inclination.
void recopier_forme(t_Profil& pv_copie, const t_Profil& p_controle) {
    pv_copie.Setinclinaison(p_controle.Getinclinaison());
    pv_copie.set_VaPoC1C2TavTarPotavPotar(p_controle.GetVa(), p_controle.GetPo(), p_controle.GetC1(),
                                          p_controle.GetC2(), p_controle.GetTav(), p_controle.GetTar(),
                                          p_controle.GetPoTav(), p_controle.GetPoTar());
}

// The seven laws over the height, in the order they are fitted and applied.
enum Loi : size_t { kLoiVa, kLoiC1, kLoiC2, kLoiTav, kLoiTar, kLoiPotav, kLoiPotar, kNbLoisSections };
enum Colonne { kColonneVa, kColonneC1, kColonneC2 };

constexpr std::array<Colonne, kNbLoisSections> kColonneDeLoi = {
    kColonneVa, kColonneC1, kColonneC2, kColonneC1, kColonneC2, kColonneC1, kColonneC2};

float valeur_de_loi(size_t p_loi, const ParametresForme& p) {
    switch (p_loi) {
    case kLoiVa:
        return p.va;
    case kLoiC1:
        return p.va * p.c1;
    case kLoiC2:
        return p.va * p.c2;
    case kLoiTav:
        return p.va * p.c1 * p.tav;
    case kLoiTar:
        return p.va * p.c2 * p.tar;
    case kLoiPotav:
        return p.po * p.potav;
    default:
        return (1.0f - p.po) * p.potar;
    }
}

float position_de(const t_Profil& p_section, Colonne p_colonne) {
    switch (p_colonne) {
    case kColonneVa:
        return p_section.GetposVa();
    case kColonneC1:
        return p_section.GetposC1();
    default:
        return p_section.GetposC2();
    }
}

// y / p_diviseur, or p_repli when the divisor vanishes.
float quotient(float y, float p_diviseur, float p_repli) {
    return std::fabs(p_diviseur) < kVanishingDivisor ? p_repli : y / p_diviseur;
}

// Gives the section the value y of the law.
void appliquer_loi(t_Profil& s, size_t p_loi, float y) {
    switch (p_loi) {
    case kLoiVa:
        s.SetVa(y);
        break;
    case kLoiC1:
        s.SetC1(quotient(y, s.GetVa(), 0.75f));
        break;
    case kLoiC2:
        s.SetC2(quotient(y, s.GetVa(), 0.75f));
        break;
    case kLoiTav:
        s.SetTav(quotient(y, s.GetVa() * s.GetC1(), 1.0f));
        break;
    case kLoiTar:
        s.SetTar(quotient(y, s.GetVa() * s.GetC2(), 1.0f));
        break;
    case kLoiPotav:
        s.SetPoTav(quotient(y, s.GetPo(), 1.0f));
        break;
    default:
        s.SetPoTar(quotient(y, 1.0f - s.GetPo(), 1.0f));
        break;
    }
}

// The chord frame of a section between its luff and leech heights, tilted by its inclination.
struct CadreSection {
    t_vect3 p1, p2, dir;
};

CadreSection cadre_de_section(const t_skeleton& p_squelette, float p_hg, float p_hc, float p_inclinaison) {
    CadreSection c;
    c.p1 = p_squelette.Pt_Guindant_Spec(p_hg);
    c.p2 = p_squelette.Pt_Chute_Spec(p_hc);
    c.dir = p_squelette.calculerVectDirCourbe_Orthogonal_DeversGuindant(
        p_hg, c.p1, c.p2, vect3_distance(c.p2, c.p1), p_inclinaison);
    return c;
}

} // namespace

// The working state of calculerSectionsInduites, handed from step to step: the corners and the
// hair the profile modes move them by, the control section each induced section copies, the
// end sections' place and shape, and the laws with their abscissa scale.
struct t_skeleton::ReconstructionSections {
    t_vect3 A{};
    t_vect3 D{};
    t_vect3 E{};
    t_vect3 C{};
    t_vect3 decalageA{};
    t_vect3 decalageC{};
    int32_t n = 0;
    // The control section each induced section copies, -1 for an intermediate.
    std::vector<int32_t> copieDe;
    int32_t nInduites = 0;
    bool basDessous = false;
    bool hautDessus = false;
    ParametresForme deversBordure;
    ParametresForme deversCorne;
    std::array<T_Spolaire*, kNbLoisSections> splines{};
    // The law abscissa of the head: the heights are scaled by it.
    float K = 0.0f;
};

void t_skeleton::PlacerLoisContour(ReconstructionSections& pv_r) {
    t_Contour& contour = *f_Contour;
    const t_vect3 A = pv_r.A;
    const t_vect3 D = pv_r.D;
    const t_vect3 E = pv_r.E;
    const t_vect3 C = pv_r.C;
    const t_vect3 Nm = vect3_unit(vect3_cross(point3d_sub(D, A), point3d_sub(E, A)));
    placer_bord(contour.Getguindant(), A, D, vect3_cross(point3d_sub(D, A), Nm),
                vect3_scale(Nm, vect3_distance(D, A)));
    const t_vect3 Nu = vect3_unit(vect3_cross(point3d_sub(E, C), point3d_sub(D, C)));
    // The profile modes move the corner a hair into the sail, so that the end section has a chord.
    const t_vect3 Cp = f_mode_Profil_Sur_Corne ? coin_decale(C, D, E) : C;
    const t_vect3 Ap = f_mode_Profil_Sur_Bordure ? coin_decale(A, E, D) : A;
    pv_r.decalageC = point3d_sub(Cp, C);
    pv_r.decalageA = point3d_sub(Ap, A);
    const t_vect3 Nchute = f_modeCalculChute == 1 ? Nm : Nu;
    placer_bord(contour.Getchute(), E, C, vect3_cross(point3d_sub(E, C), Nchute),
                vect3_scale(Nu, vect3_distance(E, C)));
    const t_vect3 T99 = contour.Getguindant().Getdevers().Point_a(0.99f);
    const t_vect3 Nh = vect3_unit(vect3_cross(point3d_sub(T99, C), point3d_sub(D, C)));
    placer_bord(contour.Getcorne(), D, Cp, vect3_cross(Nh, point3d_sub(D, C)),
                vect3_scale(Nh, vect3_distance(D, Cp)));
    const t_vect3 T01 = contour.Getguindant().Getdevers().Point_a(0.01f);
    const t_vect3 Nf = vect3_unit(vect3_cross(point3d_sub(A, E), point3d_sub(T01, E)));
    placer_bord(contour.Getbordure(), Ap, E, vect3_cross(point3d_sub(A, E), Nf),
                vect3_scale(Nf, vect3_distance(Ap, E)));
    contour.re_calculer(-1, nullptr);
}

void t_skeleton::ReleverPremiereSection() {
    if (f_SectionsDeControle->GetCount() > 0) {
        t_Profil& premiere = *f_SectionsDeControle->get_Section(0);
        if (!(std::fabs(premiere.GethauteurCh()) >= kFirstSectionMinHeight))
            premiere.SethauteurCh(kFirstSectionMinHeight);
        if (!(std::fabs(premiere.GethauteurGu()) >= kFirstSectionMinHeight))
            premiere.SethauteurGu(kFirstSectionMinHeight);
    }
}

void t_skeleton::ProlongerBordsAuxSections() {
    t_courbeProlongee& chuteP = f_Contour->Getchute_prolonge();
    t_courbeProlongee& guindantP = f_Contour->Getguindant_prolonge();
    chuteP.SetFacteurProlongationDebut(0.0f);
    chuteP.SetFacteurProlongationFin(0.0f);
    guindantP.SetFacteurProlongationDebut(0.0f);
    guindantP.SetFacteurProlongationFin(0.0f);
    for (int32_t k = 0; k < f_SectionsDeControle->GetCount(); ++k) {
        const t_Profil& s = *f_SectionsDeControle->get_Section(k);
        const float hc = s.GethauteurCh();
        const float hg = s.GethauteurGu();
        if (!(hc >= -chuteP.GetFacteurProlongationDebut()))
            chuteP.SetFacteurProlongationDebut(-hc);
        if (hg < -guindantP.GetFacteurProlongationDebut())
            guindantP.SetFacteurProlongationDebut(-hg);
        if (hc > chuteP.GetFacteurProlongationFin() + 1.0f)
            chuteP.SetFacteurProlongationFin(hc - 1.0f);
        if (hg > guindantP.GetFacteurProlongationFin() + 1.0f)
            guindantP.SetFacteurProlongationFin(hg - 1.0f);
    }
}

void t_skeleton::PlacerSectionsDeControle() {
    for (int32_t k = 0; k < f_SectionsDeControle->GetCount(); ++k) {
        t_Profil& s = *f_SectionsDeControle->get_Section(k);
        const CadreSection c =
            cadre_de_section(*this, s.GethauteurGu(), s.GethauteurCh(), s.Getinclinaison());
        s.set_p1p2vectDir(c.p1, c.p2, c.dir);
    }
}

void t_skeleton::CreerSectionsInduites(ReconstructionSections& pv_r) {
    const int32_t n = pv_r.n;
    f_SectionsInduites->Clear();
    auto ajouter = [&](std::unique_ptr<t_Profil> p_section, int32_t p_controle) {
        f_SectionsInduites->InsererProfil(f_SectionsInduites->GetCount(), std::move(p_section));
        pv_r.copieDe.push_back(p_controle);
    };
    int64_t intermediatesLeft = kMaxIntermediateSections;
    for (int32_t k = 0; k <= n; ++k) {
        float basGu = 0.0f, basCh = 0.0f, basIncl = 0.0f;
        if (k > 0) {
            const t_Profil& s = *f_SectionsDeControle->get_Section(k - 1);
            basGu = s.GethauteurGu();
            basCh = s.GethauteurCh();
            basIncl = s.Getinclinaison();
        }
        float hautGu = 1.0f, hautCh = 1.0f, hautIncl = 0.0f;
        if (k < n) {
            const t_Profil& s = *f_SectionsDeControle->get_Section(k);
            hautGu = s.GethauteurGu();
            hautCh = s.GethauteurCh();
            hautIncl = s.Getinclinaison();
        }
        int64_t m = 0;
        if (f_AjouteProfilesInduits) {
            // The gaps in 32 bits, as the heights are stored: 0.5 - 0.2 is then 0.3 and not a hair
            // below it, and the gap holds three tenths.
            const float dGu = hautGu - basGu;
            const float dCh = hautCh - basCh;
            const double q = static_cast<double>(dGu > dCh ? dGu : dCh) / kInducedSectionStep;
            // A quotient that is not a number adds nothing; a huge one takes what is left.
            if (q >= static_cast<double>(intermediatesLeft))
                m = intermediatesLeft;
            else if (q > 0.0)
                m = trunc_snapped(q);
            intermediatesLeft -= m;
        }
        for (int64_t j = 1; j <= m; ++j) {
            const float f = static_cast<float>(static_cast<double>(j) / static_cast<double>(m + 1));
            const float hg = basGu + f * (hautGu - basGu);
            const float hc = basCh + f * (hautCh - basCh);
            const float incl = basIncl + f * (hautIncl - basIncl);
            const CadreSection c = cadre_de_section(*this, hg, hc, incl);
            auto s = std::make_unique<t_Profil>(c.p1, c.p2, c.dir);
            s->SetVa(0.0f);
            s->SethauteurGu(hg);
            s->SethauteurCh(hc);
            ajouter(std::move(s), -1);
        }
        if (k < n) {
            const t_Profil& ctrl = *f_SectionsDeControle->get_Section(k);
            auto s = std::make_unique<t_Profil>(ctrl.GetPoint1(), ctrl.GetPoint2(), ctrl.Getvectdir());
            recopier_forme(*s, ctrl);
            s->SethauteurGu(ctrl.GethauteurGu());
            s->SethauteurCh(ctrl.GethauteurCh());
            ajouter(std::move(s), k);
        }
    }
}

void t_skeleton::CalculerLigneCreuxMax(const ReconstructionSections& p_r) {
    t_Contour& contour = *f_Contour;
    t_liste_vect3 points;
    if (f_mode_Profil_Sur_Bordure)
        points.ajouter(vect3_add_scaled(p_r.A, p_r.decalageA, 0.5f));
    else if (!p_r.basDessous)
        points.ajouter(contour.Pt_Bordure_a(p_r.deversBordure.po));
    for (int32_t k = 0; k < p_r.n; ++k) {
        const t_Profil& s = *f_SectionsDeControle->get_Section(k);
        points.ajouter(s.Point_a_pos(s.GetPo()));
    }
    if (f_mode_Profil_Sur_Corne)
        points.ajouter(vect3_add_scaled(p_r.C, p_r.decalageC, 0.5f));
    else if (!p_r.hautDessus)
        points.ajouter(contour.Pt_Corne_a(p_r.deversCorne.po));
    T_NaturalSpline3d ligne(BoundaryNaturalSplineType::BT_FREE);
    ligne.RemplirAvec(points);
    if (!ligne.EstOk())
        Notice(kMessageLigneCreuxMax);
    f_polySplineCreuxMax->vider();
    for (const t_vect3& p : echantillons(ligne))
        f_polySplineCreuxMax->ajouter(p);
}

void t_skeleton::PlacerCreuxMaxDesSectionsInduites(ReconstructionSections& pv_r) {
    const std::vector<t_vect3>& ligne = f_polySplineCreuxMax->Elements();
    int32_t i = 0;
    bool premiere = true;
    while (i < f_SectionsInduites->GetCount()) {
        t_Profil& s = *f_SectionsInduites->get_Section(i);
        float po = 0.0f;
        const bool trouve = position_creux_max(s, ligne, premiere, po);
        premiere = false;
        if (trouve) {
            s.set_VaPoC1C2TavTarPotavPotar(s.GetVa(), po, 0.75f, 0.75f, s.GetTav(), s.GetTar(), s.GetPoTav(),
                                           s.GetPoTar());
        } else if (pv_r.copieDe[static_cast<size_t>(i)] < 0) {
            f_SectionsInduites->Supprimer(i);
            pv_r.copieDe.erase(pv_r.copieDe.begin() + i);
            continue;
        }
        ++i;
    }
    pv_r.nInduites = f_SectionsInduites->GetCount();
}

void t_skeleton::PlacerLignesDeCreux(const ReconstructionSections& p_r) {
    t_Contour& contour = *f_Contour;
    // The Va line runs through the maximum depth, the C1 and C2 lines halfway before and behind
    // it; the shifted corners are taken at the matching fractions.
    struct Ligne {
        int32_t kind;
        float decalageBas;
        float decalageHaut;
    };
    auto fraction = [](int32_t p_kind, float po) {
        return p_kind == 0 ? po : p_kind == 1 ? po / 2.0f : 1.0f - (1.0f - po) / 2.0f;
    };
    const std::array<Ligne, 3> lignes = {{{0, 0.5f, 0.5f}, {1, 0.25f, 0.75f}, {2, 0.75f, 0.25f}}};
    std::array<std::vector<float>, 3> positions;
    for (size_t l = 0; l < lignes.size(); ++l) {
        const Ligne& g = lignes[l];
        t_liste_vect3 liste;
        if (f_mode_Profil_Sur_Bordure)
            liste.ajouter(vect3_add_scaled(p_r.A, p_r.decalageA, g.decalageBas));
        else if (!p_r.basDessous)
            liste.ajouter(contour.Getbordure().Getrond().Point_a(fraction(g.kind, p_r.deversBordure.po)));
        std::vector<t_vect3> points;
        for (int32_t k = 0; k < p_r.nInduites; ++k) {
            const t_Profil& s = *f_SectionsInduites->get_Section(k);
            const t_vect3 p = vect3_add_scaled(s.GetPoint1(), point3d_sub(s.GetPoint2(), s.GetPoint1()),
                                               fraction(g.kind, s.GetPo()));
            points.push_back(p);
            liste.ajouter(p);
        }
        if (f_mode_Profil_Sur_Corne)
            liste.ajouter(vect3_add_scaled(p_r.C, p_r.decalageC, g.decalageHaut));
        else if (!p_r.hautDessus)
            liste.ajouter(contour.Getcorne().Getrond().Point_a(fraction(g.kind, p_r.deversCorne.po)));
        T_NaturalSpline3d spline(BoundaryNaturalSplineType::BT_FREE);
        spline.RemplirAvec(liste);
        positions[l] = positions_le_long(echantillons(spline), points, p_r.hautDessus);
    }
    for (int32_t k = 0; k < p_r.nInduites; ++k) {
        t_Profil& s = *f_SectionsInduites->get_Section(k);
        const auto u = static_cast<size_t>(k);
        s.SetposVa(positions[0][u]);
        s.SetposC1(positions[1][u]);
        s.SetposC2(positions[2][u]);
        if (p_r.copieDe[u] >= 0) {
            t_Profil& ctrl = *f_SectionsDeControle->get_Section(p_r.copieDe[u]);
            ctrl.SetposVa(positions[0][u]);
            ctrl.SetposC1(positions[1][u]);
            ctrl.SetposC2(positions[2][u]);
        }
    }
}

void t_skeleton::ReglerCourbesInduites(const ReconstructionSections& p_r) {
    ParametresForme reglage = p_r.deversBordure;
    if (p_r.basDessous)
        reglage = parametres_de(*f_SectionsDeControle->get_Section(0));
    for (int32_t k = 0; k < p_r.nInduites; ++k) {
        t_Profil& s = *f_SectionsInduites->get_Section(k);
        s.SetMode(reglage.mode);
        s.SetCourbeParametree(reglage.parametree);
    }
}

void t_skeleton::AjusterLoisSurHauteur(ReconstructionSections& pv_r) {
    const t_Contour& contour = *f_Contour;
    const bool reelles = f_interpolationSectionsInduitesSurValeursReelles;
    float& K = pv_r.K;
    const float lcBordure = contour.Getbordure().Getdevers().GetLc();
    const float lcCorne = contour.Getcorne().Getdevers().GetLc();
    std::array<t_liste_vect2, kNbLoisSections> listes;
    for (size_t loi = 0; loi < kNbLoisSections; ++loi) {
        t_liste_vect2& liste = listes[loi];
        if (f_mode_Profil_Sur_Bordure)
            liste.Ajouter({0.0f, 0.0f});
        else if (!pv_r.basDessous)
            liste.Ajouter({0.0f, valeur_de_loi(loi, pv_r.deversBordure) * (reelles ? lcBordure : 1.0f)});
        for (int32_t k = 0; k < pv_r.n; ++k) {
            const t_Profil& s = *f_SectionsDeControle->get_Section(k);
            liste.Ajouter({position_de(s, kColonneDeLoi[loi]) * K,
                           valeur_de_loi(loi, parametres_de(s)) * (reelles ? s.GetLc() : 1.0f)});
        }
        if (f_mode_Profil_Sur_Corne)
            liste.Ajouter({K, 0.0f});
        else if (!pv_r.hautDessus)
            liste.Ajouter({K, valeur_de_loi(loi, pv_r.deversCorne) * (reelles ? lcCorne : 1.0f)});
    }
    int32_t remises = 0;
    for (size_t loi = 0; loi < kNbLoisSections; ++loi)
        while (!IsBijectifVsCorde(listes[loi]) && remises < kMaxRescalings) {
            K *= kRescalingFactor;
            for (t_liste_vect2& liste : listes) {
                auto points = liste.Edit();
                for (t_vect2& p : *points)
                    p[0] *= kRescalingFactor;
            }
            ++remises;
        }
    for (size_t loi = 0; loi < kNbLoisSections; ++loi) {
        pv_r.splines[loi]->vider();
        pv_r.splines[loi]->RemplirAvec(listes[loi]);
    }
}

void t_skeleton::AppliquerLoisAuxSectionsInduites(const ReconstructionSections& p_r) {
    const bool reelles = f_interpolationSectionsInduitesSurValeursReelles;
    const float K = p_r.K;
    for (size_t loi = 0; loi < kNbLoisSections; ++loi) {
        const T_Spolaire& spline = *p_r.splines[loi];
        int32_t k = 0;
        for (int32_t i = 0; i < kSplineWalkIntervals && k < p_r.nInduites; ++i) {
            t_vect2 a =
                spline.SplinePoint_a(static_cast<float>(i) / static_cast<float>(kSplineWalkIntervals));
            t_vect2 b =
                spline.SplinePoint_a(static_cast<float>(i + 1) / static_cast<float>(kSplineWalkIntervals));
            if (i == 0)
                a[0] = 0.0f;
            if (i + 1 == kSplineWalkIntervals)
                b[0] = K;
            // The first segment also serves a target a rounding below its start.
            const float bas = i == 0 ? a[0] - kLawStartSlack : a[0];
            while (k < p_r.nInduites) {
                t_Profil& s = *f_SectionsInduites->get_Section(k);
                const float cible = position_de(s, kColonneDeLoi[loi]) * K;
                if (!(bas <= cible && cible < b[0]))
                    break;
                const float dx = b[0] - a[0];
                float y = dx != 0.0f ? a[1] + (cible - a[0]) * (b[1] - a[1]) / dx : a[1];
                if (reelles && s.GetLc() > 0.0f)
                    y /= s.GetLc();
                appliquer_loi(s, loi, y);
                ++k;
            }
        }
    }
}

void t_skeleton::RecopierFormesDeControle(const ReconstructionSections& p_r) {
    for (int32_t k = 0; k < p_r.nInduites; ++k) {
        const int32_t c = p_r.copieDe[static_cast<size_t>(k)];
        if (c < 0)
            continue;
        const t_Profil& ctrl = *f_SectionsDeControle->get_Section(c);
        t_Profil& s = *f_SectionsInduites->get_Section(k);
        recopier_forme(s, ctrl);
    }
}

void t_skeleton::calculerSectionsInduites() {
    ReconstructionSections r;
    r.A = f_triangle.amure;
    r.D = f_triangle.drisse;
    r.E = f_triangle.ecoute;
    r.C = f_triangle.corne;
    PlacerLoisContour(r);
    ReleverPremiereSection();
    ProlongerBordsAuxSections();
    PlacerSectionsDeControle();
    r.n = f_SectionsDeControle->GetCount();
    CreerSectionsInduites(r);

    r.basDessous = GetProfileBasEnDessousBordure();
    r.hautDessus = GetProfileHautAuDessusCorne();
    r.deversBordure = parametres_de(f_Contour->Getbordure().Getdevers());
    r.deversCorne = parametres_de(f_Contour->Getcorne().Getdevers());
    CalculerLigneCreuxMax(r);
    PlacerCreuxMaxDesSectionsInduites(r);
    PlacerLignesDeCreux(r);
    ReglerCourbesInduites(r);

    r.splines = {f_splineVa.get(),  f_splineC1.get(),    f_splineC2.get(),   f_splineTav.get(),
                 f_splineTar.get(), f_splinePotav.get(), f_splinePotar.get()};
    if (r.nInduites < 1)
        return;
    r.K = 10.0f * f_facteur_raideur_surface;
    AjusterLoisSurHauteur(r);
    AppliquerLoisAuxSectionsInduites(r);
    RecopierFormesDeControle(r);
}

} // namespace tv
