// The curvature displays of a surface: Gaussian curvature at the corners of the mesh triangles,
// and the principal-curvature outlines at points spread over the sail.
#include "surface/surface_curvature.h"

#include "curves/curve_helpers.h"
#include "foundation/colours.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "platform/notifier.h"
#include "platform/number_text.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire_3d.h"
#include "surface/surface_tarv.h"
#include "surface/surface_triangles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace tv {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// The value a cache cell holds until its vertex is computed; anything not above kNotComputed
// means "not computed".
constexpr float kCacheEmpty = -1000.0f;
constexpr float kNotComputed = -999.0f;
// Triangles about an interior vertex of the mesh.
constexpr int32_t kTrianglesAboutVertex = 6;
// A turn about a vertex ends after this many triangles, whatever the links say.
constexpr int32_t kMaxTurn = 12;
// How often a vertex next to a margin may hand over to the vertex further inside.
constexpr int32_t kMaxInwardSteps = 4;
// The palette of an empty colour scale.
constexpr int32_t kEmptyRangePalette = 3;
// The colour value of the Gaussian display (red in the lowest byte).
constexpr uint32_t kGaussDisplayColour = 16724530;

// Principal curvatures.
constexpr int32_t kDirections = 36;
constexpr int32_t kSlices = 29;
constexpr int32_t kSliceDistributionSteps = 50;
// Not distances: the walk is the tack-head distance divided by the first, the spacing of the
// sample points the height of the sail divided by the second.
constexpr float kWalkDivisor = 50.0f;
constexpr float kSpacingDivisor = 30.0f;

// Pairs a triangle with the index (0 to 2) that the vertex turned about has in it; the same vertex
// can have another index in each neighbour.
struct AutourSommet {
    ptr_triangleSurface triangle = nullptr;
    int32_t sommet = 0;
};

// The triangles about vertex p_sommet of p_triangle, in turning order, p_triangle first; false
// when the turn meets the border (the triangles of both ways up to it are then given).
bool triangles_autour(ptr_triangleSurface p_triangle, int32_t p_sommet, std::vector<AutourSommet>& pv_liste) {
    pv_liste.clear();
    pv_liste.push_back({p_triangle, p_sommet});
    ptr_triangleSurface T = p_triangle;
    int32_t e = p_sommet;
    // T and e advance together: e holds the vertex's index in the current T. The cap keeps links
    // that never lead back to p_triangle from looping for ever.
    for (int32_t pas = 0; pas < kMaxTurn; ++pas) {
        T = triangle_step_edge(T, e, true);
        // Back at the start, the ring is closed and the list holds p_triangle once.
        if (T == p_triangle)
            return true;
        if (T == nullptr)
            break;
        pv_liste.push_back({T, e});
    }
    // The other way round, up to the border too.
    T = p_triangle;
    // The first walk changed e, so the second must start again from the caller's index, or it
    // would turn about another vertex.
    e = p_sommet;
    for (int32_t pas = 0; pas < kMaxTurn; ++pas) {
        T = triangle_step_edge(T, e, false);
        if (T == nullptr || T == p_triangle)
            break;
        pv_liste.push_back({T, e});
    }
    // Also reached when the first walk used up kMaxTurn without closing, so false means no closed
    // ring was found, and the list may then hold triangles of both walks.
    return false;
}

// The angle at vertex p_sommet of the triangle.
// Angles and areas in double precision: on a flat mesh the angle sum must come out as 2 pi, not
// within the float rounding of six angles.
using Vec = std::array<double, 3>;

// The first operand is widened before the subtraction, so the difference of two float coordinates
// is formed in double.
Vec moins(const t_vect3& a, const t_vect3& b) {
    return {double(a[0]) - b[0], double(a[1]) - b[1], double(a[2]) - b[2]};
}

Vec produit(const Vec& a, const Vec& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double norme(const Vec& a) {
    return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
}

// atan2 of the cross product's length and the dot product gives 0 to pi and keeps its precision
// for very small and very flat angles, where an arc cosine would lose it. Perpendicular unit edges
// give atan2(1, 0) = pi / 2; an edge of no length gives 0, not a NaN.
double angle_au_sommet(const t_triangleSurface& T, int32_t p_sommet) {
    const t_vect3& S = *T.vertex[static_cast<size_t>(p_sommet)];
    const Vec a = moins(*T.vertex[static_cast<size_t>((p_sommet + 1) % 3)], S);
    const Vec b = moins(*T.vertex[static_cast<size_t>((p_sommet + 2) % 3)], S);
    return std::atan2(norme(produit(a, b)), a[0] * b[0] + a[1] * b[1] + a[2] * b[2]);
}

double aire(const t_triangleSurface& T) {
    return 0.5 * norme(produit(moins(*T.vertex[1], *T.vertex[0]), moins(*T.vertex[2], *T.vertex[0])));
}

// A triangle of the patch that has the grid vertex, and its index there.
AutourSommet triangle_du_sommet(t_patch& p_patch, int32_t r, int32_t c) {
    const int32_t rows = p_patch.f_tailleMaillageForS;
    const int32_t cols = p_patch.f_tailleMaillageForT;
    // The last row and column start no cell of their own, so their vertices are looked up in the
    // last cell. The grid needs at least two rows and two columns.
    const int32_t j = std::min(r, rows - 2);
    const int32_t k = std::min(c, cols - 2);
    // Two triangles per cell, cells row by row. With 5 rows and 4 columns, vertex (4, 3) falls in
    // cell (3, 2): premier = 2 * (3 * 3 + 2) = 22, and as the far corner of the cell it is vertex
    // 0 of triangle 23.
    const int32_t premier = 2 * (j * (cols - 1) + k);
    ptr_triangleSurface first = &p_patch.f_triangles[static_cast<size_t>(premier)];
    ptr_triangleSurface second = &p_patch.f_triangles[static_cast<size_t>(premier + 1)];
    if (r == j && c == k)
        return {first, 0};
    if (r == j + 1 && c == k)
        return {first, 1};
    if (r == j && c == k + 1)
        return {first, 2};
    return {second, 0};
}

} // namespace

void sommet_grille(int32_t p_numero, int32_t p_vertex, int32_t p_colonnes, int32_t& pv_rang,
                   int32_t& pv_col) {
    // The inverse of triangle_du_sommet; the two must keep the same numbering. With 4 columns,
    // vertex 0 of triangle 23 is in cell 11, so j = 11 / 3 = 3 and k = 11 % 3 = 2, and the offset
    // (1, 1) gives (4, 3). p_colonnes must be at least 2, or the division is by zero.
    const int32_t cellule = p_numero / 2;
    const int32_t j = cellule / (p_colonnes - 1);
    const int32_t k = cellule % (p_colonnes - 1);
    // The first triangle of a cell is (j, k), (j + 1, k), (j, k + 1); the second (j + 1, k + 1),
    // (j, k + 1), (j + 1, k).
    static constexpr std::array<std::array<std::array<int32_t, 2>, 3>, 2> kOffsets{
        {{{{0, 0}, {1, 0}, {0, 1}}}, {{{1, 1}, {0, 1}, {1, 0}}}}};
    const auto& o = kOffsets[static_cast<size_t>(p_numero % 2)][static_cast<size_t>(p_vertex)];
    pv_rang = j + o[0];
    pv_col = k + o[1];
}

// ---- Gaussian curvature ---------------------------------------------------------------------------

CourburesGauss::CourburesGauss(t_surface_tarv& p_surface) : f_surface(p_surface) {
    // The cache takes its dimensions from the patches here, while Case reads the column count
    // again at each access: a mesh of another size needs a new CourburesGauss.
    f_cache.resize(static_cast<size_t>(p_surface.GetNbPatchs()));
    for (int32_t i = 0; i < p_surface.GetNbPatchs(); ++i) {
        const t_patch& p = *p_surface.GetPatch(i);
        f_cache[static_cast<size_t>(i)].assign(static_cast<size_t>(p.f_tailleMaillageForS) *
                                                   static_cast<size_t>(p.f_tailleMaillageForT),
                                               kCacheEmpty);
    }
}

float& CourburesGauss::Case(int32_t p_idPatch, int32_t p_rang, int32_t p_col) {
    const t_patch& p = *f_surface.GetPatch(p_idPatch);
    // Row by row: with 4 columns, (2, 1) is cell 2 * 4 + 1 = 9.
    return f_cache[static_cast<size_t>(p_idPatch)]
                  [static_cast<size_t>(p_rang) * static_cast<size_t>(p.f_tailleMaillageForT) +
                   static_cast<size_t>(p_col)];
}

bool CourburesGauss::Interieur(int32_t p_idPatch, int32_t p_rang, int32_t p_col) const {
    // The strict bounds also reject indices outside the grid, which CourbureLissee relies on when
    // it steps off the patch.
    const t_patch& p = *f_surface.GetPatch(p_idPatch);
    return p_rang > 0 && p_rang < p.f_tailleMaillageForS - 1 && p_col > 0 &&
           p_col < p.f_tailleMaillageForT - 1;
}

float CourburesGauss::Courbure(int32_t p_idPatch, int32_t p_rang, int32_t p_col) {
    return Calculer(p_idPatch, p_rang, p_col, 0);
}

// Returns the cached value or computes and stores it. A closed ring of six triangles outside the
// margins gives K by the angle defect; another closed ring hands over to the vertex further inside
// by calling this method again, p_profondeur counting the steps. Without a closed ring K stays 0,
// and that 0 is stored too.
float CourburesGauss::Calculer(int32_t p_idPatch, int32_t p_rang, int32_t p_col, int32_t p_profondeur) {
    float& cell = Case(p_idPatch, p_rang, p_col);
    if (cell > kNotComputed)
        return cell;
    t_patch& patch = *f_surface.GetPatch(p_idPatch);
    const AutourSommet depart = triangle_du_sommet(patch, p_rang, p_col);
    std::vector<AutourSommet> autour;
    float K = 0.0f;
    if (triangles_autour(depart.triangle, depart.sommet, autour)) {
        double angles = 0.0;
        double aires = 0.0;
        int32_t horsMarge = 0;
        for (const AutourSommet& a : autour) {
            angles += angle_au_sommet(*a.triangle, a.sommet);
            aires += aire(*a.triangle);
            if (!a.triangle->isTriangleMarge)
                ++horsMarge;
        }
        // A third of each triangle's area is counted to the vertex, hence the factor 3. Angles
        // summing to 6.2 over an area of 0.03 give a defect of 0.0832, times 3 is 0.2496, and K is
        // about 8.32. A dome gives a positive K, a saddle a negative one.
        const double defaut = (kTwoPi - angles) * 3.0;
        const auto formule = [&] {
            return static_cast<float>(aires > kMinAreaSum ? defaut / aires : defaut);
        };
        // Both counts are needed: a ring of eight triangles of which two are margin also has six
        // outside the margins.
        if (horsMarge == kTrianglesAboutVertex && std::ssize(autour) == kTrianglesAboutVertex) {
            K = formule();
        } else {
            // Next to a margin the angles are the margin's: the value one step further inside
            // stands in.
            auto interieur = [](int32_t i, int32_t n) {
                // In a grid of 10, index 0 moves to 1, 1 to 2, and 2 stays; 9 moves to 8 and 8 to
                // 7. In a grid of 3 or 4, indices 1 and 2 move to each other, and kMaxInwardSteps
                // is what ends that exchange.
                if (i == 0 || i == 1)
                    return i + 1;
                if (i == n - 1 || i == n - 2)
                    return i - 1;
                return i;
            };
            const int32_t r = interieur(p_rang, patch.f_tailleMaillageForS);
            const int32_t c = interieur(p_col, patch.f_tailleMaillageForT);
            // In a grid of 2, index 1 would move to 2, off the patch; the vertex then keeps its
            // own formula.
            const bool dedans =
                r >= 0 && r < patch.f_tailleMaillageForS && c >= 0 && c < patch.f_tailleMaillageForT;
            // A vertex that neither index moves has no vertex to hand over to, so its own angles
            // are used, whatever its number of triangles.
            if (dedans && (r != p_rang || c != p_col) && p_profondeur < kMaxInwardSteps)
                K = Calculer(p_idPatch, r, c, p_profondeur + 1);
            else
                K = formule();
        }
    }
    // Each level of the recursion stores the value under its own vertex, so the vertices passed on
    // the way inside are cached as well.
    Case(p_idPatch, p_rang, p_col) = K;
    return K;
}

float CourburesGauss::CourbureLissee(int32_t p_idPatch, int32_t p_rang, int32_t p_col) {
    // Two triangles about the vertex share each inner edge, so a neighbour turns up twice; the set
    // counts it once. The patch is part of the key because the ring may run into another patch,
    // with its own rows and columns.
    std::set<std::tuple<int32_t, int32_t, int32_t>> sommets;
    if (Interieur(p_idPatch, p_rang, p_col))
        sommets.insert({p_idPatch, p_rang, p_col});
    // The six neighbours along the triangle edges, through the triangles about the vertex.
    t_patch& patch = *f_surface.GetPatch(p_idPatch);
    const AutourSommet depart = triangle_du_sommet(patch, p_rang, p_col);
    std::vector<AutourSommet> autour;
    // The result is not needed: on a border the partial list still gives the neighbours to
    // average.
    triangles_autour(depart.triangle, depart.sommet, autour);
    for (const AutourSommet& a : autour) {
        if (a.triangle->isTriangleMarge)
            continue;
        // The triangle may belong to another patch, so its number is decoded with the column count
        // of its own patch.
        const int32_t cols = f_surface.GetPatch(a.triangle->idPatch)->f_tailleMaillageForT;
        for (int32_t d = 1; d <= 2; ++d) {
            int32_t r = 0;
            int32_t c = 0;
            sommet_grille(a.triangle->numero, (a.sommet + d) % 3, cols, r, c);
            if (Interieur(a.triangle->idPatch, r, c))
                sommets.insert({a.triangle->idPatch, r, c});
        }
    }
    // The two cell diagonals that no triangle edge reaches.
    for (const int32_t d : {1, -1}) {
        // The edge that splits a cell joins (j + 1, k) to (j, k + 1), so the neighbours (+1, -1)
        // and (-1, +1) come from the triangles, while (+1, +1) and (-1, -1) have to be added here.
        const int32_t r = p_rang + d;
        const int32_t c = p_col + d;
        if (Interieur(p_idPatch, r, c))
            sommets.insert({p_idPatch, r, c});
    }
    if (sommets.empty())
        return 0.0f;
    double somme = 0.0;
    for (const auto& [id, r, c] : sommets)
        somme += Courbure(id, r, c);
    return static_cast<float>(somme / static_cast<double>(sommets.size()));
}

// Builds the mesh once and hands out the same object until its flag is cleared. The surface keeps
// ownership: a pointer obtained earlier dies when the mesh is built again.
t_elt3d_complexe* t_surface_tarv::GetmaillageCourburesGauss() {
    if (!f_surface_is_OK)
        BuildSurface();
    if (f_maillage_courbures_gauss_is_Ok && f_maillage_courbures_gauss)
        return f_maillage_courbures_gauss.get();
    f_maillage_courbures_gauss.reset();
    auto cplx = std::make_unique<t_elt3d_complexe>();
    cplx->Setidentificateur("SurfGaussianCurvatures");
    cplx->Setgenre("GAUSSIAN_CURVATURE_SURFACE");
    cplx->Setcouleur(color_to_coulRGB(kGaussDisplayColour));
    cplx->Setposition(mat44_identity());
    cplx->Setcentre_local({0.0f, 0.0f, 0.0f});
    // The node colours are the values: no lighting shades them.
    cplx->SetuseLighting(false);

    const float mini = f_minAffichageCourburesGauss;
    const float maxi = f_maxAffichageCourburesGauss;
    const float r = maxi - mini;
    auto couleur = [&](float K) {
        // K becomes a place on the colour ramp: from -1 to 3, K = 1 gives (1 + 1) / 4 = 0.5.
        if (r > kMinColourRange)
            return value_to_ramp_colour(f_modeCouleurAffichageCourburesGauss, false, 0, (K - mini) / r);
        // Limits given in reverse order are accepted: the place is then measured from maxi, the
        // smaller one, and the ramp is called with true. Between the two tests r is too near zero
        // to divide by.
        if (r < -kMinColourRange)
            return value_to_ramp_colour(f_modeCouleurAffichageCourburesGauss, true, 0,
                                        (K - maxi) / std::fabs(r));
        return value_to_ramp_colour(kEmptyRangePalette, true, 0, 0.0f);
    };

    // One cache serves all the patches of this build, so a vertex shared by several triangles, or
    // averaged into several neighbours, has its K computed once.
    CourburesGauss courbures(*this);
    for (int32_t i = 0; i < GetNbPatchs(); ++i) {
        t_patch& patch = *GetPatch(i);
        auto fil = std::make_unique<t_3dFilaire>();
        fil->Setidentificateur("GAUSSIAN_CURVATURE_SURFACE_PATCH_" + std::to_string(i));
        fil->SetuseLighting(false);
        for (const t_triangleSurface& T : patch.f_triangles) {
            if (T.isTriangleMarge)
                continue;
            std::array<int32_t, 3> noeuds{};
            for (int32_t v = 0; v < 3; ++v) {
                int32_t rang = 0;
                int32_t col = 0;
                sommet_grille(T.numero, v, patch.f_tailleMaillageForT, rang, col);
                const float K = f_AffichageCourburesGaussSmoothed ? courbures.CourbureLissee(i, rang, col)
                                                                  : courbures.Courbure(i, rang, col);
                noeuds[static_cast<size_t>(v)] = fil->Allouer_NoeudWithColor(
                    *T.vertex[static_cast<size_t>(v)], couleur(K), t_coul4Byte{0, 0, 0, 255}, true, false);
            }
            fil->faireFacette(noeuds[0], noeuds[1], noeuds[2], t_coulRGB{0, 0, 0}, true, false);
        }
        cplx->ajouter_element(std::move(fil));
    }
    f_maillage_courbures_gauss = std::move(cplx);
    f_maillage_courbures_gauss_is_Ok = true;
    return f_maillage_courbures_gauss.get();
}

// ---- principal curvatures -------------------------------------------------------------------------

namespace {

// The sample points: along horizontal slices of the sail, one every p_pas of developed length
// from p_pas on, at most one per slice segment.
std::vector<t_vect3> points_echantillon(t_surface_tarv& p_surface) {
    std::vector<t_vect3> points;
    const t_polygone_3d* contour = p_surface.GetContour3D();
    if (contour == nullptr || contour->GetCount() == 0)
        return points;
    t_vect3 bas = contour->Items(0);
    t_vect3 haut = bas;
    for (const t_vect3& P : contour->Elements()) {
        if (P[1] < bas[1])
            bas = P;
        if (P[1] > haut[1])
            haut = P;
    }
    // A sail 15 high is sampled every 0.5.
    const float pas = (haut[1] - bas[1]) / kSpacingDivisor;
    // Written as a negation so that a NaN is turned away along with a flat or reversed contour.
    if (!(pas > 0.0f))
        return points;
    t_liste_reels repartition;
    for (int32_t i = 0; i <= kSliceDistributionSteps; ++i)
        repartition.Ajouter(static_cast<float>(i) / static_cast<float>(kSliceDistributionSteps));
    const std::unique_ptr<t_liste_polygone_3d> tranches =
        p_surface.getSlices(bas, haut, {0.0f, 1.0f, 0.0f}, repartition, kSlices);
    for (int32_t k = 0; k < tranches->GetCount(); ++k) {
        const t_polygone_3d& tranche = *tranches->get_element(k);
        // debut is the length of the slice up to A, cible the length at which the next sample is
        // due; both restart with each slice.
        double debut = 0.0;
        double cible = pas;
        for (int32_t i = 0; i + 1 < tranche.GetCount(); ++i) {
            const t_vect3 A = tranche.Items(i);
            const t_vect3 B = tranche.Items(i + 1);
            const double longueur = vect3_distance(A, B);
            // With pas = 0.5 and segments of 0.3, the second one spans 0.3 to 0.6 and gets its
            // point at (0.5 - 0.3) / 0.3 = 0.67. After a segment longer than pas, cible can lag
            // behind debut; the clamp then puts the point on A. Segments of no length are passed
            // over to avoid dividing by zero.
            if (cible <= debut + longueur && longueur > 0.0) {
                points.push_back(curve_helpers::lerp(A, B, std::clamp((cible - debut) / longueur, 0.0, 1.0)));
                cible += pas;
            }
            debut += longueur;
        }
    }
    return points;
}

} // namespace

// Each sample point is carried along one common direction onto the surface. From the point
// reached, P, the surface is walked both ways in 36 directions, and the angle between the two arms
// tells how much it bends there. Each P yields one outline and one inverse flag, at the same index
// of the two lists.
void t_surface_tarv::calculerCourburesPrincipales() {
    // The computation cannot be stopped half way: no Cancel is offered.
    const ScopedProgress progress(ProgressCancel::NotOffered);
    if (!f_surface_is_OK)
        BuildSurface();
    f_courburePrincipales->vider();
    f_courburePrincipalesInverses->Clear();
    // The normal of the plane through the three f_..Moule points; all the samples are projected
    // along it.
    const t_vect3 direction =
        vect3_unit(vect3_cross(point3d_sub(f_AmMoule, f_EcMoule), point3d_sub(f_DrMoule, f_EcMoule)));
    const float marche = vect3_distance(f_AmMoule, f_DrMoule) / kWalkDivisor;
    const std::vector<t_vect3> points = points_echantillon(*this);
    const std::string texte = "Principal curvature computation is in progress. Please wait...";
    for (size_t index = 0; index < points.size(); ++index) {
        const auto pourcent =
            static_cast<int>(Round(static_cast<double>(index) / static_cast<double>(points.size()) * 100.0));
        report_progress(texte + "\n" + std::to_string(pourcent) + "% done", pourcent);
        t_vect3 P{};
        ptr_triangleSurface triangle = nullptr;
        // A sample that misses the surface adds nothing, so there may be fewer outlines than
        // samples.
        if (!intersectionDroite(points[index], direction, P, triangle, false) || triangle == nullptr)
            continue;
        const t_vect3 n = triangle->normal;
        // Runs from the centroid to a vertex, so it lies in the plane of the triangle; its length
        // is also that of an arm whose walk fails.
        const t_vect3 reference = point3d_sub(*triangle->vertex[0], triangle->centreGravite());
        std::array<t_vect3, kDirections> cordes{};
        std::array<float, kDirections> flexion{};
        bool inverse = false;
        for (int32_t i = 0; i < kDirections; ++i) {
            // Steps of 5 degrees over half a turn; the other half is covered by walking each
            // direction both ways.
            const auto angle = static_cast<float>(i * std::numbers::pi / kDirections);
            const t_vect3 d = vect3_rotate_axis({0.0f, 0.0f, 0.0f}, n, reference, angle);
            // A walk that fails ends on the turned reference, laid from P.
            t_vect3 plus = vect3_add(P, d);
            t_vect3 moins = point3d_sub(P, d);
            ptr_triangleSurface fin = nullptr;
            t_vect3 E{};
            if (marcherSurSurface(triangle, P, d, n, marche, E, fin))
                plus = E;
            if (marcherSurSurface(triangle, P, vect3_scale(d, -1.0f), n, marche, E, fin))
                moins = E;
            const t_vect3 a = point3d_sub(plus, P);
            const t_vect3 b = point3d_sub(moins, P);
            // On a flat surface the arms are opposite, their angle is pi and the bending 0; arms
            // 3.0 radians apart give about 0.14.
            float flex = std::fabs(static_cast<float>(std::numbers::pi) - std::fabs(vect3_angle(a, b)));
            // The sum of the arms points to the side the surface bends towards. One direction
            // bending towards n is enough to mark the whole outline as inverse; the outlines
            // themselves use the bending without its sign.
            if (vect3_dot(vect3_add(a, b), n) > 0.0f) {
                flex = -flex;
                inverse = true;
            }
            flexion[static_cast<size_t>(i)] = flex;
            cordes[static_cast<size_t>(i)] = point3d_sub(moins, plus);
        }
        auto contour = std::make_unique<t_polygone_3d>();
        // The ellipse takes 72 points, 36 along the chords and 36 against them, so that the second
        // pass carries on the turn where the first ends. The distance from P is the bending in
        // radians.
        if (f_type_visu_courbures == t_type_visu_courbures::ELIPSE) {
            for (const float signe : {1.0f, -1.0f})
                for (int32_t i = 0; i < kDirections; ++i)
                    contour->ajouter(
                        curve_helpers::along(P, vect3_unit(cordes[static_cast<size_t>(i)]),
                                             signe * std::fabs(flexion[static_cast<size_t>(i)])));
        } else {
            int32_t j = 0;
            for (int32_t i = 1; i < kDirections; ++i)
                if (std::fabs(flexion[static_cast<size_t>(i)]) > std::fabs(flexion[static_cast<size_t>(j)]))
                    j = i;
            // 18 steps of 5 degrees make a right angle, and the choice of sign keeps k within 0 to
            // 35: j = 5 gives 23, j = 30 gives 12.
            const int32_t k = j < kDirections / 2 ? j + kDirections / 2 : j - kDirections / 2;
            const t_vect3 u = vect3_scale(vect3_unit(cordes[static_cast<size_t>(j)]),
                                          std::fabs(flexion[static_cast<size_t>(j)]));
            // The second half-diagonal is the raw chord of its direction, in model units, unlike
            // the first, which is a bending.
            const t_vect3 w = cordes[static_cast<size_t>(k)];
            // The order matters: opposite corners must not follow each other, or the outline would
            // cross itself.
            contour->ajouter(vect3_add(P, u));
            contour->ajouter(vect3_add(P, w));
            contour->ajouter(point3d_sub(P, u));
            contour->ajouter(point3d_sub(P, w));
        }
        f_courburePrincipales->ajouter(std::move(contour));
        f_courburePrincipalesInverses->ajouter(inverse);
    }
    // The scaled copies came from the previous outlines, so they are marked out of date with the
    // same stroke that validates the new ones.
    f_courbures_principales_is_Ok = true;
    f_courbures_principales_affichees_is_Ok = false;
}

// Scales copies and leaves f_courburePrincipales as computed, so another display amplitude needs
// this step again but not the walks over the surface.
void t_surface_tarv::calculerCourburesPrincipalesAffichees() {
    f_courburePrincipalesAffichees->vider();
    const float k = f_amplituteAffichageCourburesPrincipales;
    for (int32_t i = 0; i < f_courburePrincipales->GetCount(); ++i) {
        const t_polygone_3d& contour = *f_courburePrincipales->get_element(i);
        auto affiche = std::make_unique<t_polygone_3d>(contour);
        const int32_t n = contour.GetCount();
        // With fewer than two points, n - 2 would be negative; such an outline is copied unscaled,
        // which keeps the indices of both lists in step.
        if (n > 1) {
            const t_vect3 c = vect3_middle(contour.Items(0), contour.Items(n - 2));
            auto edit = affiche->Edit();
            for (t_vect3& p : edit.Points())
                p = curve_helpers::along(c, point3d_sub(p, c), k);
        }
        f_courburePrincipalesAffichees->ajouter(std::move(affiche));
    }
    f_courbures_principales_affichees_is_Ok = true;
}

// Three stages, each with its own flag: outlines, scaled outlines, mesh. They are checked in this
// order because renewing one makes the next out of date. The surface owns the mesh returned.
t_elt3d_complexe* t_surface_tarv::GetmaillageCourburesPrincipales() {
    if (!f_surface_is_OK)
        BuildSurface();
    if (!f_courbures_principales_is_Ok)
        calculerCourburesPrincipales();
    if (!f_courbures_principales_affichees_is_Ok) {
        calculerCourburesPrincipalesAffichees();
        f_maillage_courbures_principales_is_Ok = false;
    }
    if (f_maillage_courbures_principales_is_Ok && f_maillage_courbures_principales)
        return f_maillage_courbures_principales.get();
    f_maillage_courbures_principales.reset();
    auto fil = std::make_unique<t_3dFilaire>();
    for (int32_t i = 0; i < f_courburePrincipalesAffichees->GetCount(); ++i) {
        const t_polygone_3d& croix = *f_courburePrincipalesAffichees->get_element(i);
        std::vector<int32_t> cell;
        for (const t_vect3& P : croix.Elements())
            cell.push_back(fil->Allouer_Noeud(P));
        if (cell.size() > 1) {
            // Repeating the first node closes the outline: four corners give the cell 0, 1, 2, 3,
            // 0.
            cell.push_back(cell.front());
            fil->Allouer_maille(cell);
        }
    }
    auto cplx = std::make_unique<t_elt3d_complexe>();
    cplx->Setidentificateur("Surf");
    cplx->Setgenre("COONS_SURFACE");
    cplx->Setcouleur(t_coulRGB{255, 255, 255});
    cplx->Setposition(mat44_identity());
    cplx->Setcentre_local({0.0f, 0.0f, 0.0f});
    fil->Setcouleur(t_coulRGB{255, 255, 255});
    cplx->ajouter_element(std::move(fil));
    cplx->UpdateMatiere(true);
    f_maillage_courbures_principales = std::move(cplx);
    f_maillage_courbures_principales_is_Ok = true;
    return f_maillage_courbures_principales.get();
}

} // namespace tv
