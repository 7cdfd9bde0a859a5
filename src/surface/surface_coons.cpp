/*
 * Builds a surface as a grid of patches, one between each pair of neighbouring horizontal profiles
 * and verticals of its definition, and samples points and lines on it. BuildSurface first lays out
 * the patches, then meshes them with margins on the outer edges, joins those margins and links the
 * triangles. The point and line queries build the surface on demand. Patches are stored row by
 * row, so patch k lies in row k / f_nbPatchHorizontaux; the searches, the joining and the sampling
 * rely on that order. Luff positions use the parameter of the whole left curve, which s_local
 * turns into a patch parameter.
 */
#include "surface/surface_coons.h"

#include "curves/courbe.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "platform/notifier.h"
#include "scene/elt3d_complexe.h"
#include "surface/definition_surface.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace tv {

namespace {

// Not a distance: the foot margin is this fraction of the foot length at least.
constexpr float kFootMarginRatio = 0.05f;
// Distances: the head length that counts for the head margin lies between these two lengths.
constexpr float kHeadMarginCap = 0.05f;
constexpr float kHeadMarginFloor = 0.0001f;
// A distance: a head shorter than this takes one tangent for the whole head margin row.
constexpr float kShortHeadLength = 0.01f;
// A distance: a head pennant longer than this takes one tangent and one direction for the head
// margin row.
constexpr float kPennantLength = 0.001f;
// Not a distance: luff parameters up to this much past a patch's range still belong to it.
constexpr float kLuffParameterSlack = 0.0001f;
// Not a distance: the parameter step of the luff tangent perpendicular to which lengths are
// measured.
constexpr float kLuffTangentStep = 0.001f;
// Not a distance: the parameter steps of the differences that give the normals of a vertical.
constexpr float kVerticalNormalStep = 0.0001f;
// A distance: the stepping on a horizontal stops within this distance of the length asked for.
constexpr float kDistanceTolerance = 0.001f;
// Not a distance, a fraction of a step: the samples of a parameter search are counted with this
// slack, so that rounding neither skips the end nor adds a sample.
constexpr double kSampleCountSlack = 1e-6;
// Each evaluation halves the range of t, so 21 of them leave an uncertainty of about 5e-7 (2 to
// the power -21) when the distance tolerance has not ended the search before.
constexpr int32_t kDistanceEvaluations = 21;

t_vect3& grid_point(t_patch& p, int32_t r, int32_t c) {
    return p.f_vertex[static_cast<size_t>(r * p.f_tailleMaillageForT + c)];
}

// The side margin of a patch: the variable part is full at mid-edge and a quarter at the ends.
float side_margin(float p_debut, float p_fin, float p_variable, float p_fixe) {
    const float m = (p_debut + p_fin) / 2.0f;
    // w is 0 at mid-edge and 1 at either end. A patch running from 0.2 to 0.3 has m = 0.25 and w =
    // 0.5, and so gets 0.25 + 0.75 * 0.5 = 0.625 of the variable part.
    const float w = std::fabs(0.5f - m) / 0.5f;
    return (0.25f + 0.75f * (1.0f - w)) * p_variable + p_fixe;
}

// The patch parameter s of the parameter p_s of the patch's left border. Rounding, a parameter
// outside the patch or a border without range keep it inside the patch.
float s_local(const t_patch_coons& p_first, float p_s) {
    const float s = (p_s - p_first.f_sDebutGauche) / p_first.f_coefSGauche;
    // A border without range divides by zero: 0 / 0 is not a number and becomes 0, while an
    // infinite result is clamped to 0 or 1. The test comes first because clamp lets a NaN through.
    return std::isnan(s) ? 0.0f : std::clamp(s, 0.0f, 1.0f);
}

} // namespace

t_surface_coons::t_surface_coons() {
    f_definition_surface = nullptr;
    f_surface_is_OK = false;
    f_surface_basic_for_display_is_OK = false;
    f_patch_liste = std::make_unique<TOwnedList<t_patch>>();
    f_currentIdPatch = -1;
}

t_surface_coons::~t_surface_coons() = default;

// Null when there is no definition or when it is of another kind, so callers test the result
// before using it.
t_definition_surface_coons* t_surface_coons::Definition() const {
    return dynamic_cast<t_definition_surface_coons*>(f_definition_surface);
}

// The flag is raised at the end of genererMaillagesPatchs, also when the definition is missing or
// empty, so an empty surface is not rebuilt on each query.
void t_surface_coons::EnsureBuilt() {
    if (!f_surface_is_OK)
        BuildSurface();
}

// Patches lie between curves, hence one fewer than the curves: 5 verticals give 4 patches per row.
// A single curve gives 0, which the queries catch with their perRow and rows tests.
void t_surface_coons::TaillesGrille(const t_definition_surface_coons& p_def) {
    f_nbPatchHorizontaux = p_def.nbProfile_verticaux() - 1;
    f_nbPatchVerticaux = p_def.nbProfile_horizontaux() - 1;
}

// The unchecked cast holds only as long as the list contains nothing but t_patch_coons, which the
// parameter type of ajouterPatch ensures.
t_patch_coons* t_surface_coons::GetPatchCoons(int32_t i) const {
    return static_cast<t_patch_coons*>(GetPatch(i));
}

void t_surface_coons::ajouterPatch(std::unique_ptr<t_patch_coons> p_patch) {
    if (!f_patch_liste)
        f_patch_liste = std::make_unique<TOwnedList<t_patch>>();
    f_patch_liste->Add(std::move(p_patch));
}

// Afterwards the list exists, so transfererFrom can add to it directly.
void t_surface_coons::viderPatchs() {
    FreePatches();
    if (!f_patch_liste)
        f_patch_liste = std::make_unique<TOwnedList<t_patch>>();
}

void t_surface_coons::BuildSurface() {
    ++f_nbConstructions;
    t_surface_tarv::BuildSurface();
    // The outline lies on the surface being rebuilt.
    f_contour_3D.reset();
    f_contour3D_is_Ok = false;
    f_indices_coins.reset();
    InvaliderAffichages();
    // The patches must be in the list before the meshing, which fetches them by index and does not
    // create any.
    construirePatchs();
    genererMaillagesPatchs();
}

float t_surface_coons::parametreLePlusProche(const t_courbe& p_courbe, t_vect3 p_point) {
    double lo = 0.0;
    double hi = 1.0;
    double best = 0.0;
    double step = 0.1;
    for (int32_t pass = 0; pass < 4; ++pass) {
        // best need not be set to lo here: in the first pass it is already 0, and later lo is the
        // sample just before best, which the previous pass found to be farther away.
        double minimum = vect3_distance_sq(p_courbe.Point_a(static_cast<float>(lo)), p_point);
        // The samples are counted from lo so that rounding neither skips hi nor adds a sample.
        const auto count = static_cast<int32_t>(std::floor((hi - lo) / step + kSampleCountSlack));
        for (int32_t k = 1; k <= count; ++k) {
            const double u = std::min(hi, lo + k * step);
            const double d = vect3_distance_sq(p_courbe.Point_a(static_cast<float>(u)), p_point);
            if (d < minimum) {
                minimum = d;
                best = u;
            }
        }
        // The window keeps one old step on both sides of best, because the true minimum may lie on
        // either side of the sample. It must be cut before the step is refined.
        lo = std::max(lo, best - step);
        hi = std::min(hi, best + step);
        step = pass == 0 ? 0.01 : step / 10.0;
    }
    return static_cast<float>(best);
}

void t_surface_coons::construirePatchs() {
    viderPatchs();
    const t_definition_surface_coons* def = Definition();
    if (def == nullptr || def->nbProfile_horizontaux() == 0 || def->nbProfile_verticaux() == 0) {
        // Nothing to span: an empty surface, built all the same.
        f_surface_basic_for_display_is_OK = true;
        return;
    }
    const int32_t nH = def->nbProfile_horizontaux();
    const int32_t nV = def->nbProfile_verticaux();
    const t_courbe* premier = def->get_valeurHoriz(0);
    const t_courbe* dernier = def->get_valeurHoriz(nH - 1);
    f_AmMoule = premier->Point_a(0.0f);
    f_EcMoule = premier->Point_a(1.0f);
    f_DrMoule = dernier->Point_a(0.0f);
    f_CoMoule = dernier->Point_a(1.0f);
    // Set even when there is just one profile or one vertical; the grid then has no patch in that
    // direction and the loop below is skipped.
    TaillesGrille(*def);
    if (nH >= 2 && nV >= 2) {
        // Vertical i is taken to meet every profile at the profile parameter i / (nV - 1): 0,
        // 0.25, 0.5, 0.75 and 1 for five verticals. The division needs the nV >= 2 tested above.
        auto t_of = [nV](int32_t i) { return static_cast<float>(static_cast<double>(i) / (nV - 1)); };
        // Neighbouring patches share their corners: the parameter of each vertical where each
        // profile meets it is searched once.
        std::vector<float> s_at(static_cast<size_t>(nH * nV));
        // The table is filled profile by profile, nV values each; s_of reads it with the same
        // index. The parameter belongs to the vertical, whereas t_of belongs to the profile.
        for (int32_t j = 0; j < nH; ++j)
            for (int32_t i = 0; i < nV; ++i)
                s_at[static_cast<size_t>(j * nV + i)] =
                    parametreLePlusProche(*def->get_valeurVert(i), def->get_valeurHoriz(j)->Point_a(t_of(i)));
        auto s_of = [&](int32_t j, int32_t i) { return s_at[static_cast<size_t>(j * nV + i)]; };
        for (int32_t j = 0; j + 1 < nH; ++j) {
            t_courbe* bas = def->get_valeurHoriz(j);
            t_courbe* haut = def->get_valeurHoriz(j + 1);
            for (int32_t i = 0; i + 1 < nV; ++i) {
                t_courbe* gauche = def->get_valeurVert(i);
                t_courbe* droite = def->get_valeurVert(i + 1);
                const float tDebut = t_of(i);
                const float tFin = t_of(i + 1);
                const float sDebutGauche = s_of(j, i);
                const float sFinGauche = s_of(j + 1, i);
                const float sDebutDroite = s_of(j, i + 1);
                const float sFinDroite = s_of(j + 1, i + 1);
                // The id is the number of patches already stored, so it equals the index the patch
                // gets in the list.
                auto patch = std::make_unique<t_patch_coons>(GetNbPatchs(), f_modePonderation);
                // The last patch in the list is the left neighbour in the same row, since the new
                // one is not added yet. The first patch of a row has none and gets null. Top and
                // bottom share the same t range, while the left and right borders have s ranges of
                // their own.
                patch->setCourbesEtBorne(gauche, droite, bas, haut, tDebut, tFin, tDebut, tFin, sDebutGauche,
                                         sFinGauche, sDebutDroite, sFinDroite,
                                         i > 0 ? GetPatchCoons(GetNbPatchs() - 1) : nullptr);
                ajouterPatch(std::move(patch));
            }
        }
    }
    f_surface_basic_for_display_is_OK = true;
}

// Gathers the margin widths and tangent settings shared by all patches. The definition must have
// at least one profile and one vertical, which the caller checks. Lengths are straight chords from
// end to end, not lengths along the curves.
MargesBordsCoons t_surface_coons::MargesBords(const t_definition_surface_coons& p_def) const {
    MargesBordsCoons m;
    const t_courbe* luff = p_def.get_valeurVert(0);
    const t_courbe* foot = p_def.get_valeurHoriz(0);
    const t_courbe* head = p_def.get_valeurHoriz(p_def.nbProfile_horizontaux() - 1);
    const float luffLength = vect3_distance(luff->Point_a(0.0f), luff->Point_a(1.0f));
    const float footLength = vect3_distance(foot->Point_a(0.0f), foot->Point_a(1.0f));
    m.headChord = point3d_sub(head->Point_a(1.0f), head->Point_a(0.0f));
    const float headLength = vect3_length(m.headChord);

    // The overlap factors set on the surface can only widen a margin: the result is the larger of
    // the existing width and the factor times the length of the edge.
    m.luffFixed = p_def.f_ValeurRecouvrementGuindantFixe;
    m.luffVariable = p_def.f_ValeurRecouvrementGuindantVariable;
    if (f_recouvrementMaillageGuindant > kFactorThreshold)
        m.luffFixed = std::max(m.luffFixed, f_recouvrementMaillageGuindant * luffLength);
    m.leech = p_def.f_ValeurRecouvrementChute;

    // The head length is held between 0.0001 and 0.05 before the pennant is added: a head of 0.5
    // with a pennant of 0.02 gives 0.05 + 0.02 = 0.07, unless the definition asks for more.
    const float h = std::max(std::min(headLength, kHeadMarginCap), kHeadMarginFloor);
    m.head = std::max(p_def.f_ValeurRecouvrementTetiere, h + f_headPennantLength);
    if (f_recouvrementMaillageTetiere > kFactorThreshold)
        m.head = std::max(m.head, f_recouvrementMaillageTetiere * headLength);

    m.foot = kFootMarginRatio * footLength;
    if (f_recouvrementMaillageBordure > kFactorThreshold)
        m.foot = std::max(m.foot, f_recouvrementMaillageBordure * footLength);

    const t_polygone_3d& luffPoly = luff->GetPolygone3d();
    // The tangent is taken at the last point of the luff polygon. With fewer than two points there
    // is none to take, and the direction of the chord stands in.
    m.luffTangent = luffPoly.GetCount() >= 2
                        ? luffPoly.GetTangenteLocale(luffPoly.GetCount() - 1, false, false, 0)
                        : vect3_unit(point3d_sub(luff->Point_a(1.0f), luff->Point_a(0.0f)));
    m.useSameTgte = headLength < kShortHeadLength;
    if (f_headPennantLength > kPennantLength) {
        // A long pennant forces the single tangent even when the head itself is not short.
        m.useSameTgte = true;
        m.useSameDir = true;
    }
    return m;
}

// Meshes the patches already in the list; their number and order must come from the same
// definition, because each is found by its index j * (nV - 1) + i.
void t_surface_coons::genererMaillagesPatchs(int32_t p_nbPoints) {
    const t_definition_surface_coons* def = Definition();
    if (def != nullptr && def->nbProfile_horizontaux() > 0 && def->nbProfile_verticaux() > 0) {
        TaillesGrille(*def);
        const int32_t nH = def->nbProfile_horizontaux();
        const int32_t nV = def->nbProfile_verticaux();
        const MargesBordsCoons m = MargesBords(*def);
        for (int32_t j = 0; j + 1 < nH; ++j) {
            for (int32_t i = 0; i + 1 < nV; ++i) {
                t_patch_coons* patch = GetPatchCoons(j * (nV - 1) + i);
                // A margin is switched on only where the patch touches the outside of the grid. A
                // surface with a single patch has all four.
                const t_info_recouvrement_patch bas{j == 0, m.foot};
                const t_info_recouvrement_patch haut{j == nH - 2, m.head};
                // The variable luff width depends on where the patch sits along its left border,
                // so it is worked out for each patch and not once in MargesBords.
                const t_info_recouvrement_patch gauche{
                    i == 0,
                    side_margin(patch->f_sDebutGauche, patch->f_sFinGauche, m.luffVariable, m.luffFixed)};
                const t_info_recouvrement_patch droite{
                    i == nV - 2, side_margin(patch->f_sDebutDroite, patch->f_sFinDroite, m.leech, 0.0f)};
                patch->genererMaillagePatchSurface(p_nbPoints, p_nbPoints, bas, haut, gauche, droite,
                                                   m.useSameTgte, m.headChord, m.useSameDir, m.luffTangent);
            }
        }
        // The joining moves grid vertices, so it runs before the triangle lists are updated; the
        // linking works across patches and waits until all of them are done.
        CoudreMarges();
        for (int32_t k = 0; k < GetNbPatchs(); ++k)
            GetPatch(k)->updateTrianglesList();
        lierTrianglesEntrePatchs();
    }
    f_surface_basic_for_display_is_OK = true;
    f_surface_is_OK = true;
}

// Closes the gaps between the margins of neighbouring patches by writing the same position into
// the vertices they share. It changes nothing when the list holds fewer patches than the grid
// sizes announce.
void t_surface_coons::CoudreMarges() {
    const int32_t perRow = f_nbPatchHorizontaux;
    const int32_t rows = f_nbPatchVerticaux;
    if (perRow < 1 || rows < 1 || GetNbPatchs() < perRow * rows)
        return;
    // The side margin columns are made in each patch alone; where two rows meet they are joined.
    for (int32_t j = 1; j < rows; ++j) {
        // In the first column, the last line of the lower patch meets the first line of the upper
        // one; both corners move to their middle.
        t_patch& basG = *GetPatch((j - 1) * perRow);
        t_patch& hautG = *GetPatch(j * perRow);
        const t_vect3 m =
            vect3_middle(grid_point(basG, basG.f_tailleMaillageForS - 1, 0), grid_point(hautG, 0, 0));
        grid_point(basG, basG.f_tailleMaillageForS - 1, 0) = m;
        grid_point(hautG, 0, 0) = m;

        t_patch& basD = *GetPatch((j - 1) * perRow + perRow - 1);
        t_patch& hautD = *GetPatch(j * perRow + perRow - 1);
        const int32_t cB = basD.f_tailleMaillageForT - 1;
        const int32_t cH = hautD.f_tailleMaillageForT - 1;
        // In the last column the common corner is the middle of the two vertices one line inside
        // each patch, and the old corner positions are not used. Both patches therefore need at
        // least two lines.
        const t_vect3 d =
            vect3_middle(grid_point(basD, basD.f_tailleMaillageForS - 2, cB), grid_point(hautD, 1, cH));
        grid_point(basD, basD.f_tailleMaillageForS - 1, cB) = d;
        grid_point(hautD, 0, cH) = d;
    }
    // Along the head margin row each patch starts where its left neighbour ends.
    const int32_t last = (rows - 1) * perRow;
    for (int32_t i = 1; i < perRow; ++i) {
        t_patch& p = *GetPatch(last + i);
        t_patch& voisin = *GetPatch(last + i - 1);
        if (!p.f_infoRecouvrementHaut.appliquer_recouvrement ||
            !voisin.f_infoRecouvrementHaut.appliquer_recouvrement)
            continue;
        // The side margin columns are stepped over so that the join falls on the patch borders
        // proper. With 10 columns, the neighbour gives column 8 if it has a right margin and
        // column 9 if not.
        const int32_t c = p.f_infoRecouvrementGauche.appliquer_recouvrement ? 1 : 0;
        const int32_t cv =
            voisin.f_tailleMaillageForT - (voisin.f_infoRecouvrementDroite.appliquer_recouvrement ? 2 : 1);
        grid_point(p, p.f_tailleMaillageForS - 1, c) =
            grid_point(voisin, voisin.f_tailleMaillageForS - 1, cv);
    }
}

t_vect3 t_surface_coons::Coord3D(int32_t p_idPatch, float p_s, float p_t) {
    EnsureBuilt();
    // The patch is used at once, so p_idPatch must name an existing patch.
    return GetPatch(p_idPatch)->Surface(p_s, p_t);
}

t_vect3 t_surface_coons::calculNormale(int32_t p_idPatch, float p_s, float p_t) {
    EnsureBuilt();
    return GetPatch(p_idPatch)->calculNormale(p_s, p_t);
}

std::unique_ptr<t_polygone_3d_bicubic_surf> t_surface_coons::intersectionContourPlan(t_vect3, t_vect3,
                                                                                     t_vect3) {
    return std::make_unique<t_polygone_3d_bicubic_surf>();
}

// Looks for p_t on the first patch of each row, from the foot up. The first match wins: with rows
// 0 to 0.4 and 0.4 to 1, the value 0.4 belongs to the lower one. s_found stays a parameter of the
// whole left curve. When nothing matches, idPatchFound is -1; test that rather than the returned
// point.
t_vect3 t_surface_coons::Surf_Pt_Guindant_a(float p_t, float& s_found, int32_t& idPatchFound) {
    EnsureBuilt();
    s_found = -1.0f;
    idPatchFound = -1;
    const int32_t perRow = f_nbPatchHorizontaux;
    if (p_t >= 0.0f && p_t <= 1.0f && perRow >= 1) {
        for (int32_t k = 0; k < GetNbPatchs(); k += perRow) {
            const t_patch_coons* p = GetPatchCoons(k);
            if (p->f_sDebutGauche <= p_t && p_t <= p->f_sFinGauche + kLuffParameterSlack) {
                s_found = p_t;
                idPatchFound = k;
                return p->f_courbe_gauche->Point_a(p_t);
            }
        }
    }
    return {-1.0f, -1.0f, -1.0f};
}

t_bicubicSurfPoint t_surface_coons::Surf_Pt_Guindant_a(float p_t) {
    t_bicubicSurfPoint res;
    res.coord = Surf_Pt_Guindant_a(p_t, res.s, res.indice);
    // The luff is the left border of its patch, where t is 0.
    res.t = 0.0f;
    return res;
}

// Goes along the horizontal through the start point until the straight distance from that point
// reaches p_distance. It first picks the patch, then halves the range of t in it, which supposes
// that the distance grows with t. An invalid start patch gives patch -1 and t -1.
t_vect3 t_surface_coons::PointADistance(const t_bicubicSurfPoint& p_ptDepart, float p_distance,
                                        int32_t& pv_patch, float& pv_t) {
    EnsureBuilt();
    pv_patch = -1;
    pv_t = -1.0f;
    const int32_t perRow = f_nbPatchHorizontaux;
    int32_t k = p_ptDepart.indice;
    if (k < 0 || k >= GetNbPatchs() || perRow < 1)
        return {-1.0f, -1.0f, -1.0f};
    const t_patch_coons* first = GetPatchCoons(k);
    // The parameter comes from the left border of the start patch and is kept for the patches
    // further along the row.
    const float sLocal = s_local(*first, p_ptDepart.s);
    // A length beyond the row is measured on its last patch, never past it.
    const int32_t rowEnd = (k / perRow) * perRow + perRow - 1;
    // A patch is passed over while even its right end is nearer than the length asked for. With 3
    // patches per row and k = 7, rowEnd is 6 + 2 = 8, so the walk cannot slip into the next row.
    while (k < rowEnd && vect3_distance(GetPatch(k)->Surface(sLocal, 1.0L), p_ptDepart.coord) < p_distance)
        ++k;
    const t_patch* patch = GetPatch(k);
    long double lo = 0.0L;
    long double hi = 1.0L;
    long double tm = 0.5L;
    t_vect3 P = p_ptDepart.coord;
    for (int32_t n = 0; n < kDistanceEvaluations; ++n) {
        tm = (lo + hi) / 2.0L;
        P = patch->Surface(sLocal, tm);
        const float e = vect3_distance(P, p_ptDepart.coord) - p_distance;
        if (std::fabs(e) < kDistanceTolerance)
            break;
        // Too far lowers the upper bound, too near raises the lower one. If the row is too short
        // only lo moves, and t closes in on 1, the end of the last patch.
        if (e > 0.0f)
            hi = tm;
        else
            lo = tm;
    }
    pv_patch = k;
    pv_t = static_cast<float>(tm);
    return P;
}

t_vect3 t_surface_coons::pointADistanceSurHorizontale(const t_bicubicSurfPoint& p_ptDepart,
                                                      float p_distance) {
    int32_t patch = -1;
    float t = 0.0f;
    return PointADistance(p_ptDepart, p_distance, patch, t);
}

// Finds the point on the horizontal whose distance, measured perpendicular to the luff, is p_long.
// An unusable start returns indice -1.
t_bicubicSurfPoint t_surface_coons::point_aCondition_perpGu(const t_bicubicSurfPoint& p_ptDepart,
                                                            float p_long) {
    EnsureBuilt();
    t_bicubicSurfPoint res{{-1.0f, -1.0f, -1.0f}, -1.0f, -1.0f, -1};
    const int32_t perRow = f_nbPatchHorizontaux;
    if (GetNbPatchs() == 0 || perRow < 1 || p_ptDepart.indice < 0 || p_ptDepart.indice >= GetNbPatchs())
        return res;
    // The patches of a column share one vertical, so the curves of the first row cover the full
    // height and take the whole-curve parameter s0 directly.
    const t_courbe* luff = GetPatchCoons(0)->f_courbe_gauche;
    const t_courbe* leech = GetPatchCoons(perRow - 1)->f_courbe_droite;
    const float s0 = p_ptDepart.s;
    // Near the start the difference is taken forwards, as a step back would leave the curve. Both
    // forms point towards rising s, so the angle below keeps its meaning.
    const t_vect3 T = s0 > kLuffTangentStep
                          ? point3d_sub(luff->Point_a(s0), luff->Point_a(s0 - kLuffTangentStep))
                          : point3d_sub(luff->Point_a(s0 + kLuffTangentStep), luff->Point_a(s0));
    const t_vect3 D = point3d_sub(leech->Point_a(s0), p_ptDepart.coord);
    // The horizontal leaves the luff at a slant, so the length along it is longer than the
    // perpendicular one: at an angle of 30 degrees, a p_long of 1 needs a distance of 1 / 0.5 = 2.
    const float distance = p_long / std::sin(vect3_angle(T, D));
    res.coord = PointADistance(p_ptDepart, distance, res.indice, res.t);
    res.s = s0;
    return res;
}

// Samples one vertical line from foot to head, with one normal per point when a list is given.
// p_idPatch1ereRangee is the column where the search starts and receives the one found. The search
// only goes to the right, so a caller that reuses it must ask for rising t.
std::unique_ptr<t_polygone_3d> t_surface_coons::calculerUneVerticale(int32_t p_nbPoint, float p_t,
                                                                     int32_t& p_idPatch1ereRangee,
                                                                     t_liste_vect3* p_normales) {
    if (p_normales != nullptr)
        p_normales->vider();
    auto res = std::make_unique<t_polygone_3d>();
    EnsureBuilt();
    const int32_t perRow = f_nbPatchHorizontaux;
    const int32_t rows = f_nbPatchVerticaux;
    if (perRow < 1 || rows < 1 || GetNbPatchs() < perRow * rows)
        return res;
    // A NaN would fail every comparison of the column search, so it is replaced by the last
    // vertical.
    const float t = std::isnan(p_t) ? 1.0f : std::clamp(p_t, 0.0f, 1.0f);
    const int32_t nbPoint = std::max(p_nbPoint, 1);

    int32_t col = std::max(p_idPatch1ereRangee, 0);
    while (col < perRow) {
        const t_patch_coons* p = GetPatchCoons(col);
        if (p->f_tDebutBas <= t && t <= p->f_tFinBas)
            break;
        ++col;
    }
    col = std::min(col, perRow - 1);
    p_idPatch1ereRangee = col;

    // The step is counted in patches: 3 rows and 12 intervals give 0.25, so 4 points per patch and
    // 13 with the end point. When the division is not even the count differs: 10 intervals give a
    // step of 0.3, 3 points per patch and 10 in all.
    const float step = static_cast<float>(rows) / static_cast<float>(nbPoint);
    const float delta = std::min(step, kVerticalNormalStep);
    // The lambda below reads this pointer by reference, so it must be set to the current patch
    // before the lambda is called.
    const t_patch_coons* patch = nullptr;
    // The step across the profiles, taken on the side of t that stays inside 0..1.
    auto across = [&](float v, t_vect3 P) {
        // Both branches point towards rising t, so the normals do not flip side near t = 1.
        if (t + kVerticalNormalStep <= 1.0f)
            return point3d_sub(patch->surfaceSansChangement_t_de_Repere(v, t + kVerticalNormalStep), P);
        return point3d_sub(P, patch->surfaceSansChangement_t_de_Repere(v, t - kVerticalNormalStep));
    };
    for (int32_t r = 0; r < rows; ++r) {
        patch = GetPatchCoons(col + r * perRow);
        // Stopping half a step before the border avoids a point almost on top of the next patch's
        // first one. A step of 2 or more gives no point here, and only the end point remains.
        for (float v = 0.0f; v < 1.0f - step / 2.0f;) {
            const t_vect3 P = patch->surfaceSansChangement_t_de_Repere(v, t);
            res->ajouter(P);
            if (p_normales != nullptr) {
                // The difference is taken on both sides of v, except at the start of a patch,
                // where P replaces the point that would fall below 0.
                const t_vect3 Pu = patch->surfaceSansChangement_t_de_Repere(v + delta, t);
                const t_vect3 Pd =
                    v - delta < 0.0f ? P : patch->surfaceSansChangement_t_de_Repere(v - delta, t);
                p_normales->ajouter(vect3_unit(vect3_cross(point3d_sub(Pu, Pd), across(v, P))));
            }
            const float next = v + step;
            if (!(next > v))
                break; // a step too small for the float parameter to move on
            v = next;
        }
    }
    // After the loop, patch is the one in the last row; its upper border closes the line.
    const t_vect3 P = patch->surfaceSansChangement_t_de_Repere(1.0L, t);
    res->ajouter(P);
    if (p_normales != nullptr) {
        // Nothing lies beyond v = 1, so the difference looks backwards; P - Pu still points
        // towards rising v, as in the loop.
        const t_vect3 Pu = patch->surfaceSansChangement_t_de_Repere(1.0f - delta, t);
        p_normales->ajouter(vect3_unit(vect3_cross(point3d_sub(P, Pu), across(1.0f, P))));
    }
    return res;
}

// Samples one horizontal line from luff to leech. p_idPatch1ereColonne gives the row where the
// search starts and receives the first patch of the row used. Only that row and those above are
// searched, so it may be reused for rising p_s.
std::unique_ptr<t_polygone_3d> t_surface_coons::calculerUneHorizontale(int32_t p_nbPoint, float p_s,
                                                                       int32_t& p_idPatch1ereColonne) {
    auto res = std::make_unique<t_polygone_3d>();
    EnsureBuilt();
    const int32_t perRow = f_nbPatchHorizontaux;
    const int32_t rows = f_nbPatchVerticaux;
    const int32_t count = GetNbPatchs();
    if (perRow < 1 || rows < 1 || count < perRow * rows)
        return res;
    const int32_t nbPoint = std::max(p_nbPoint, 1);
    const int32_t lastRow = (rows - 1) * perRow;

    int32_t start = std::max(p_idPatch1ereColonne, 0);
    // Any patch of a row may be given: with 3 patches per row, 7 is brought back to 6, the first
    // of its row. An index past the grid starts at the last row.
    start = std::min(start - start % perRow, lastRow);
    int32_t row = start;
    while (row < count) {
        const t_patch_coons* p = GetPatchCoons(row);
        if (p->f_sDebutGauche <= p_s && p_s <= p->f_sFinGauche)
            break;
        row += perRow;
    }
    if (row >= count) {
        // Below the row where the search started the line stays on that row; past the head it
        // lies on the last row.
        row = p_s < GetPatchCoons(start)->f_sDebutGauche ? start : lastRow;
    }
    p_idPatch1ereColonne = row;

    const t_patch_coons* first = GetPatchCoons(row);
    const float sLocal = s_local(*first, p_s);

    // As for the verticals, the step is a share of a patch: 4 patches and 8 intervals give 0.5, so
    // 2 points per patch and 9 in all.
    const float step = static_cast<float>(perRow) / static_cast<float>(nbPoint);
    for (int32_t c = 0; c < perRow; ++c) {
        const t_patch* patch = GetPatch(row + c);
        for (float t = 0.0f; t < 1.0f - step / 2.0f;) {
            res->ajouter(patch->Surface(sLocal, t));
            const float next = t + step;
            if (!(next > t))
                break; // a step too small for the float parameter to move on
            t = next;
        }
    }
    res->ajouter(GetPatch(row + perRow - 1)->Surface(sLocal, 1.0L));
    return res;
}

namespace {

// The parameter of line k of n across 0..1, denser towards both ends when progressive.
double grid_parameter(int32_t k, int32_t n, bool p_progressif) {
    // Plain spacing for 5 lines gives 0, 0.25, 0.5, 0.75, 1. The sine turns 0.25 into about 0.146
    // and 0.75 into about 0.854, while the ends and the middle stay. A single line lies at 0,
    // which also avoids dividing by zero.
    double u = n > 1 ? static_cast<double>(k) / (n - 1) : 0.0;
    if (p_progressif)
        u = (std::sin((u - 0.5) * std::numbers::pi) + 1.0) / 2.0;
    return u;
}

// Makes the p_nbLines lines of a grid (line k at grid_parameter(k)), appends them to the lists that
// are given and tells once when lines differ in point count. pv_nbPoints becomes the point count
// of the lines (of the last one), and stays as it was when there is none.
template <class MakeLine>
void collect_lines(int32_t p_nbLines, bool p_progressif, MakeLine p_makeLine,
                   t_liste_vect3* p_destListePoints, t_liste_polygone_3d* p_destListeListePoints,
                   const char* p_warning, int32_t& pv_nbPoints) {
    // -1 stands for no line made yet, so the first line is not compared with anything.
    int32_t previous = -1;
    bool warned = false;
    for (int32_t k = 0; k < p_nbLines; ++k) {
        std::unique_ptr<t_polygone_3d> line =
            p_makeLine(static_cast<float>(grid_parameter(k, p_nbLines, p_progressif)));
        const int32_t n = line->GetCount();
        if (previous >= 0 && n != previous && !warned) {
            Notice(p_warning);
            warned = true;
        }
        previous = n;
        if (p_destListePoints != nullptr)
            for (int32_t i = 0; i < n; ++i)
                p_destListePoints->ajouter(line->Items(i));
        // The line is handed over here, so its points must have been copied and counted before.
        if (p_destListeListePoints != nullptr)
            p_destListeListePoints->ajouter(std::move(line));
    }
    if (previous >= 0)
        pv_nbPoints = previous;
}

} // namespace

// pv_nbRow goes in as the number of intervals and comes back as the number of points per line: 12
// over 3 rows comes back as 13. Passing the same variable to a second call therefore asks for a
// finer line.
void t_surface_coons::FillListPointSurfaceUsingVerticals(int32_t& pv_nbCol, int32_t& pv_nbRow,
                                                         t_liste_vect3* p_destListePoints,
                                                         t_liste_polygone_3d* p_destListeListePoints,
                                                         bool p_progressif) {
    EnsureBuilt();
    const int32_t nbRow = pv_nbRow;
    // The column found for one line is where the next search starts. This works because
    // collect_lines asks for rising parameters.
    int32_t search = 0;
    collect_lines(
        pv_nbCol, p_progressif, [&](float t) { return calculerUneVerticale(nbRow, t, search, nullptr); },
        p_destListePoints, p_destListeListePoints,
        "Warning: surface_coons.FillListPointSurfaceUsingVerticals", pv_nbRow);
}

void t_surface_coons::FillListPointSurfaceUsingHorizontals(int32_t& pv_nbCol, int32_t& pv_nbRow,
                                                           t_liste_vect3* p_destListePoints,
                                                           t_liste_polygone_3d* p_destListeListePoints,
                                                           bool p_progressif) {
    EnsureBuilt();
    // Here the roles are swapped: pv_nbCol is the number of intervals along each horizontal and is
    // overwritten with the point count, while pv_nbRow only says how many lines to make.
    const int32_t nbCol = pv_nbCol;
    int32_t search = 0;
    collect_lines(
        pv_nbRow, p_progressif, [&](float s) { return calculerUneHorizontale(nbCol, s, search); },
        p_destListePoints, p_destListeListePoints,
        "Warning: surface_coons.FillListPointSurfaceUsingHorizontals", pv_nbCol);
}

// Makes this surface a copy of the source. A source of another kind passes on only what the base
// class transfers, and the patches held here are then left to that call.
void t_surface_coons::transfererFrom(const t_surface_tarv& p_source) {
    t_surface_tarv::transfererFrom(p_source);
    const auto* source = dynamic_cast<const t_surface_coons*>(&p_source);
    if (source == nullptr)
        return;
    // Patches held before would sit beside the copies in a grid that no longer fits them.
    viderPatchs();
    bool meshed = true;
    for (int32_t i = 0; i < source->GetNbPatchs(); ++i) {
        const t_patch* p = source->GetPatch(i);
        // One patch without a grid of at least 2 by 2 or without triangles is enough to skip the
        // linking for the whole surface.
        meshed =
            meshed && p->f_tailleMaillageForS >= 2 && p->f_tailleMaillageForT >= 2 && !p->f_triangles.empty();
        f_patch_liste->Add(p->copie());
    }
    if (meshed)
        lierTrianglesEntrePatchs();
    f_indices_coins =
        source->f_indices_coins ? std::make_unique<t_liste_indice>(*source->f_indices_coins) : nullptr;
    // The skeleton and the outline are not copied; dropping them and lowering their flags keeps
    // results for the former patches from being taken as current.
    f_skelette.reset();
    f_skelette_is_Ok = false;
    f_contour_3D.reset();
    f_contour3D_is_Ok = false;
    // Copies the list itself, so that the two surfaces do not share one; a missing list stays
    // missing.
    auto copy = [](const std::unique_ptr<t_liste_reels>& p_list) {
        return p_list ? std::make_unique<t_liste_reels>(*p_list) : nullptr;
    };
    f_repartitionHorizontale = copy(source->f_repartitionHorizontale);
    f_repartitionHorizontaleReg = copy(source->f_repartitionHorizontaleReg);
    f_repartitionVerticale = copy(source->f_repartitionVerticale);
    f_repartitionIsOk = source->f_repartitionIsOk;
    f_n = source->f_n;
    f_nt = source->f_nt;
    f_ns = source->f_ns;
}

} // namespace tv
