/*
 * Samples a patch surface on a rectangular grid, adds optional margin strips one cell wide, cuts
 * the grid into triangles and measures or draws the result. genererMaillagePatchSurface fills
 * f_vertex and empties the triangles; updateTrianglesList has to follow before areas or facets are
 * asked for, while drawSurface2 needs only the grid. Triangles hold raw pointers into f_vertex and
 * f_triangles, so neither array may be reallocated or copied without rebuilding or re-pointing
 * them. The corner and outline polygons are computed on request and kept under flags.
 */
#include "surface/patch.h"

#include "foundation/numeric.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "scene/filaire_3d.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace tv {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Not a distance: above this ratio of two successive steps the top of a side margin column is a
// kink.
constexpr float kMarginKinkLengthRatio = 5.0f;

} // namespace

float triangle_area(t_vect3 A, t_vect3 B, t_vect3 C) {
    return vect3_distance(A, B) * vect3_distance_to_line(C, A, B) / 2.0f;
}

t_patch::t_patch(int32_t p_id, int32_t p_modePonderation)
    : f_id(p_id), f_modePonderation(p_modePonderation) {}

// The polygons are cloned so that each patch owns its own. f_currentTriangle, f_triangleRunsOk and
// f_contourBoxOk are left out of the copy.
t_patch::t_patch(const t_patch& p_source)
    : f_id(p_source.f_id), f_n(p_source.f_n), f_ns(p_source.f_ns), f_nt(p_source.f_nt),
      f_infoRecouvrementGauche(p_source.f_infoRecouvrementGauche),
      f_infoRecouvrementDroite(p_source.f_infoRecouvrementDroite),
      f_infoRecouvrementBas(p_source.f_infoRecouvrementBas),
      f_infoRecouvrementHaut(p_source.f_infoRecouvrementHaut),
      f_CoinsContour(p_source.f_CoinsContour ? std::make_unique<t_polygone_3d>(*p_source.f_CoinsContour)
                                             : nullptr),
      f_CoinsContour_is_ok(p_source.f_CoinsContour_is_ok),
      f_Contour(p_source.f_Contour ? std::make_unique<t_polygone_3d>(*p_source.f_Contour) : nullptr),
      f_Contour_is_ok(p_source.f_Contour_is_ok), f_tailleMaillageForS(p_source.f_tailleMaillageForS),
      f_tailleMaillageForT(p_source.f_tailleMaillageForT), f_vertex(p_source.f_vertex),
      f_edges(p_source.f_edges), f_triangles(p_source.f_triangles),
      f_distancesTriangle(p_source.f_distancesTriangle), f_indexMiddle_s(p_source.f_indexMiddle_s),
      f_indexMiddle_t(p_source.f_indexMiddle_t), f_modePonderation(p_source.f_modePonderation) {
    // Re-point the copied triangles into this patch's own arrays so that nothing refers to the
    // source, which may be freed first.
    const t_vect3* srcVertex = p_source.f_vertex.data();
    const t_triangleSurface* srcTri = p_source.f_triangles.data();
    const size_t nTri = p_source.f_triangles.size();
    for (t_triangleSurface& tri : f_triangles) {
        for (size_t k = 0; k < 3; ++k) {
            // Both arrays have the same length and order, so the offset in the source is the index
            // in the copy: a pointer to source vertex 7 becomes the address of f_vertex[7].
            tri.vertex[k] =
                tri.vertex[k] ? &f_vertex[static_cast<size_t>(tri.vertex[k] - srcVertex)] : nullptr;
            const t_triangleSurface* n = tri.neighbours[k];
            // A neighbour outside the source's own array has no index here and becomes null.
            if (n != nullptr && n >= srcTri && n < srcTri + nTri)
                tri.neighbours[k] = &f_triangles[static_cast<size_t>(n - srcTri)];
            else
                tri.neighbours[k] = nullptr;
        }
    }
}

t_patch::~t_patch() = default;

// The flag goes up only after the computation returns, so an exception leaves the polygon to be
// computed again at the next call.
const t_polygone_3d& t_patch::GetCoinsContour() {
    if (!f_CoinsContour_is_ok) {
        if (!f_CoinsContour)
            f_CoinsContour = std::make_unique<t_polygone_3d>();
        calculerCoinsContour();
        f_CoinsContour_is_ok = true;
    }
    return *f_CoinsContour;
}

const t_polygone_3d& t_patch::GetContour() {
    if (!f_Contour_is_ok) {
        if (!f_Contour)
            f_Contour = std::make_unique<t_polygone_3d>();
        calculerContour();
        f_Contour_is_ok = true;
        // A box worked out from the previous outline must not pass for one of the new outline.
        f_contourBoxOk = false;
    }
    return *f_Contour;
}

const t_vect3& t_patch::GetPoint(int32_t r, int32_t c) const {
    if (r < 0 || r >= f_tailleMaillageForS || c < 0 || c >= f_tailleMaillageForT)
        throw std::out_of_range("t_patch.GetPoint: grid point outside the grid");
    return f_vertex[static_cast<size_t>(r * f_tailleMaillageForT + c)];
}

// Unchecked, unlike GetPoint: callers keep both indices inside the grid, margins included. The
// grid is stored row by row, so with 5 columns row 2, column 3 is element 13.
t_vect3& t_patch::P(int32_t r, int32_t c) {
    return f_vertex[static_cast<size_t>(r * f_tailleMaillageForT + c)];
}

// Parameters run from 0 to 1 with both ends included: 5 points give 0, 0.25, 0.5, 0.75 and 1.
// Fewer than 2 points either way would divide by zero, which genererMaillagePatchSurface rules
// out.
void t_patch::SurfaceGrid(int32_t p_nbS, int32_t p_nbT, int32_t p_row, int32_t p_col) {
    for (int32_t i = 0; i < p_nbS; ++i)
        for (int32_t j = 0; j < p_nbT; ++j)
            P(p_row + i, p_col + j) =
                Surface(static_cast<long double>(i) / (p_nbS - 1), static_cast<long double>(j) / (p_nbT - 1));
}

// The order of the steps matters: the surface samples come first, then the foot and head rows and
// the side columns, which extend them, and the corners last, since they read the finished margins
// on both sides.
void t_patch::genererMaillagePatchSurface(int32_t p_nbPointsForS, int32_t p_nbPointsForT,
                                          const t_info_recouvrement_patch& p_infoRecouvrementBas,
                                          const t_info_recouvrement_patch& p_infoRecouvrementHaut,
                                          const t_info_recouvrement_patch& p_infoRecouvrementGauche,
                                          const t_info_recouvrement_patch& p_infoRecouvrementDroite,
                                          bool p_useSameTgteVectorForHeadMargin,
                                          t_vect3 p_TgteVectorForHeadMargin,
                                          bool p_useSameDirVectorForHeadMargin,
                                          t_vect3 p_DirVectorForHeadMargin) {
    if (p_nbPointsForS < 2 || p_nbPointsForT < 2)
        throw std::logic_error(
            "t_patch.genererMaillagePatchSurface: a grid needs at least 2 points each way");
    f_infoRecouvrementBas = p_infoRecouvrementBas;
    f_infoRecouvrementHaut = p_infoRecouvrementHaut;
    f_infoRecouvrementGauche = p_infoRecouvrementGauche;
    f_infoRecouvrementDroite = p_infoRecouvrementDroite;
    const bool bas = p_infoRecouvrementBas.appliquer_recouvrement;
    const bool haut = p_infoRecouvrementHaut.appliquer_recouvrement;
    const bool gauche = p_infoRecouvrementGauche.appliquer_recouvrement;
    const bool droite = p_infoRecouvrementDroite.appliquer_recouvrement;
    const int32_t nS = p_nbPointsForS;
    const int32_t nT = p_nbPointsForT;
    // a and b are the row and column where the surface starts. With nS = 10 and margins at foot
    // and head there are 12 rows, the surface taking rows 1 to 10.
    const int32_t a = bas ? 1 : 0;
    const int32_t b = gauche ? 1 : 0;
    f_tailleMaillageForS = nS + a + (haut ? 1 : 0);
    f_tailleMaillageForT = nT + b + (droite ? 1 : 0);
    // The old triangles pointed into the old array; they are rebuilt by updateTrianglesList.
    f_triangles.clear();
    f_triangleRunsOk = false;
    f_currentTriangle = nullptr;
    f_vertex.assign(static_cast<size_t>(f_tailleMaillageForS * f_tailleMaillageForT), t_vect3{});

    SurfaceGrid(nS, nT, a, b);

    const int32_t firstRow = a;
    const int32_t lastRow = a + nS - 1;
    if (bas) {
        const t_vect3 rowFirst = P(firstRow, b);
        const t_vect3 rowLast = P(firstRow, b + nT - 1);
        const bool degenerate = vect3_distance_sq(rowFirst, rowLast) < kDegenerateRowDistanceSq;
        const t_vect3 along = vect3_unit(point3d_sub(rowLast, rowFirst));
        for (int32_t j = 0; j < nT; ++j) {
            const t_vect3 I = P(firstRow, j + b);
            const t_vect3 R = P(lastRow, j + b);
            // Walk up the column to the first point seen under less than 60 degrees from the
            // chord of the column, so that a strongly curved foot does not tilt the margin.
            int32_t k = 1;
            t_vect3 L = P(firstRow + k, j + b);
            // The bound on k ends the walk when no point passes the angle test: with nS = 10 it
            // stops at k = 7 at the latest, and with nS of 4 or less k stays 1.
            while (!(vect3_angle(point3d_sub(I, R), point3d_sub(I, L)) < kPi / 3.0f || k >= nS - 3)) {
                ++k;
                L = P(firstRow + k, j + b);
            }
            t_vect3 dir = vect3_unit(point3d_sub(I, L));
            // When the two ends of the foot row nearly meet, the part of the direction along the
            // line between them is taken out, leaving the margin square to that line.
            if (degenerate)
                dir = vect3_unit(vect3_add_scaled(dir, along, -vect3_dot(dir, along)));
            P(0, j + b) = vect3_add_scaled(I, dir, p_infoRecouvrementBas.valeur_recouvrement);
        }
    }
    if (haut) {
        const int32_t top = f_tailleMaillageForS - 1;
        const t_vect3 belowFirst = P(lastRow - 1, b);
        const t_vect3 belowLast = P(lastRow - 1, b + nT - 1);
        for (int32_t j = 0; j < nT; ++j) {
            const t_vect3 I = P(lastRow, j + b);
            const t_vect3 L = P(lastRow - 1, j + b);
            t_vect3 q;
            // The first column takes its difference towards the next point, so its sense is
            // opposite to the others. The sign cancels, because q enters the double cross product
            // below twice.
            if (p_useSameTgteVectorForHeadMargin)
                q = p_TgteVectorForHeadMargin;
            else
                q = point3d_sub(I, j > 0 ? P(lastRow, j + b - 1) : P(lastRow, j + b + 1));
            // Where the head shrinks to a point, neighbouring points give no usable tangent, so
            // the chord of the row below stands in. A supplied tangent that is too short is
            // replaced as well.
            if (vect3_length(q) < kMissingTangentLength)
                q = vect3_unit(point3d_sub(belowLast, belowFirst));
            const t_vect3 d =
                vect3_unit(p_useSameDirVectorForHeadMargin ? p_DirVectorForHeadMargin : point3d_sub(I, L));
            t_vect3 dir = d;
            // A supplied direction is only brought to unit length, and the tangent then has no
            // effect. Otherwise the double product is d less its part along q, scaled: d = (0.6,
            // 0.8, 0) and q = (2, 0, 0) give (0, 3.2, 0), then (0, 1, 0).
            if (!p_useSameDirVectorForHeadMargin) {
                // The outward direction made perpendicular to the head.
                dir = vect3_unit(vect3_cross(q, vect3_cross(d, q)));
                if (vect3_dot(dir, d) < 0.0f)
                    dir = vect3_scale(dir, -1.0f);
            }
            P(top, j + b) = vect3_add_scaled(I, dir, p_infoRecouvrementHaut.valeur_recouvrement);
        }
    }
    if (gauche)
        SideMarginColumn(0, b, b + 1, p_infoRecouvrementGauche.valeur_recouvrement, firstRow, nS);
    if (droite)
        SideMarginColumn(f_tailleMaillageForT - 1, b + nT - 1, b + nT - 2,
                         p_infoRecouvrementDroite.valeur_recouvrement, firstRow, nS);

    // Corners complete the parallelogram of their three neighbours.
    const int32_t R1 = f_tailleMaillageForS - 1;
    const int32_t C1 = f_tailleMaillageForT - 1;
    // With the inner point at (0, 0, 0) and the two margin points at (0, -1, 0) and (-1, 0, 0),
    // the corner is (-1, -1, 0).
    auto corner = [this](int32_t r, int32_t c, int32_t rIn, int32_t cIn) {
        P(r, c) = point3d_sub(vect3_add(P(r, cIn), P(rIn, c)), P(rIn, cIn));
    };
    if (bas && gauche)
        corner(0, 0, 1, 1);
    if (bas && droite)
        corner(0, C1, 1, C1 - 1);
    if (haut && gauche)
        corner(R1, 0, R1 - 1, 1);
    if (haut && droite)
        corner(R1, C1, R1 - 1, C1 - 1);

    f_indexMiddle_s = static_cast<int32_t>(Round(f_tailleMaillageForS / 2.0));
    f_indexMiddle_t = static_cast<int32_t>(Round(f_tailleMaillageForT / 2.0));
}

// Each surface row is first extended outwards along its last grid step by p_largeur. Columns of
// more than 5 rows are then corrected at the top if there is a head margin, and over their whole
// length if there is a foot margin; the second correction starts from the points the first has
// moved.
void t_patch::SideMarginColumn(int32_t p_margeCol, int32_t p_realCol, int32_t p_innerCol, float p_largeur,
                               int32_t p_firstRow, int32_t p_nbRows) {
    const int32_t last = p_firstRow + p_nbRows - 1;
    for (int32_t r = p_firstRow; r <= last; ++r)
        P(r, p_margeCol) = vect3_add_scaled(
            P(r, p_realCol), vect3_unit(point3d_sub(P(r, p_realCol), P(r, p_innerCol))), p_largeur);
    if (p_nbRows <= 5)
        return;
    if (f_infoRecouvrementHaut.appliquer_recouvrement) {
        // A margin column that folds back or kinks at the head is straightened with the step below.
        t_vect3 previous = point3d_sub(P(last - 2, p_margeCol), P(last - 3, p_margeCol));
        // previous advances only over steps that are kept, so if both rows fold back, both repeat
        // the last good step. A dot product of exactly 0, a right angle, is kept.
        for (int32_t r = last - 1; r <= last; ++r) {
            const t_vect3 step = point3d_sub(P(r, p_margeCol), P(r - 1, p_margeCol));
            if (vect3_dot(step, previous) < 0.0f)
                P(r, p_margeCol) = vect3_add(P(r - 1, p_margeCol), previous);
            else
                previous = step;
        }
        const t_vect3 before = point3d_sub(P(last - 1, p_margeCol), P(last - 2, p_margeCol));
        const t_vect3 lastStep = point3d_sub(P(last, p_margeCol), P(last - 1, p_margeCol));
        // Both tests have to hold. After a step of 0.1, one of 0.6 turned by 45 degrees is
        // replaced, while one of 0.4 at the same angle is left.
        if (vect3_angle(before, lastStep) > kPi / 6.0f &&
            vect3_length(lastStep) > kMarginKinkLengthRatio * vect3_length(before))
            P(last, p_margeCol) = vect3_add(P(last - 1, p_margeCol), before);
    }
    if (f_infoRecouvrementBas.appliquer_recouvrement) {
        // One common direction along the column for the whole margin.
        const t_vect3 o = point3d_sub(P(last, p_margeCol), P(last, p_realCol));
        const t_vect3 u = point3d_sub(P(last - 1, p_realCol), P(last, p_realCol));
        // q is the edge direction at the top with its part along the top offset removed. Each
        // row's offset then loses its part along q: q = (0, -1, 0) and m = (-3, 1, 0) give (-1, 0,
        // 0). Measuring again from the edge point also gives rows straightened above the width
        // p_largeur.
        const t_vect3 q = vect3_unit(vect3_cross(o, vect3_cross(u, o)));
        for (int32_t r = p_firstRow; r <= last; ++r) {
            const t_vect3 I = P(r, p_realCol);
            const t_vect3 m = point3d_sub(P(r, p_margeCol), I);
            P(r, p_margeCol) =
                vect3_add_scaled(I, vect3_unit(vect3_add_scaled(m, q, -vect3_dot(m, q))), p_largeur);
        }
    }
}

// Cell j lies between rows j and j + 1, so 12 rows make cells 0 to 10 and the head margin is cell
// 10.
bool t_patch::IsMargeCell(int32_t j, int32_t k) const {
    return (j == 0 && f_infoRecouvrementBas.appliquer_recouvrement) ||
           (j == f_tailleMaillageForS - 2 && f_infoRecouvrementHaut.appliquer_recouvrement) ||
           (k == 0 && f_infoRecouvrementGauche.appliquer_recouvrement) ||
           (k == f_tailleMaillageForT - 2 && f_infoRecouvrementDroite.appliquer_recouvrement);
}

// The triangle array must have its final size before the loop, because neighbours are stored as
// addresses, some of them of triangles not yet filled in. Cell (j, k) owns triangle 2 * (j * (cols
// - 1) + k) and the one after it.
void t_patch::updateTrianglesList() {
    const int32_t rows = f_tailleMaillageForS;
    const int32_t cols = f_tailleMaillageForT;
    f_currentTriangle = nullptr;
    f_triangleRunsOk = false;
    // Every field of every triangle is written below. Sizing the array clears its new elements
    // in one pass; filling it with copies of an empty triangle, element by element, took as long
    // as the building itself for a large mesh.
    f_triangles.resize(static_cast<size_t>(2 * std::max(rows - 1, 0) * std::max(cols - 1, 0)));
    auto tri = [this](int32_t i) { return &f_triangles[static_cast<size_t>(i)]; };
    int32_t n = 0;
    for (int32_t j = 0; j + 1 < rows; ++j) {
        for (int32_t k = 0; k + 1 < cols; ++k, n += 2) {
            t_triangleSurface& t1 = *tri(n);
            t_triangleSurface& t2 = *tri(n + 1);
            // neighbours[m] lies across the side from vertex m to the next vertex in turn, and
            // null marks the edge of the grid. With 4 rows and 4 columns, cell (1, 1) has n = 8:
            // t1 touches 7, 9 and 3, and t2 touches 10, 8 and 14.
            t1.vertex = {&P(j, k), &P(j + 1, k), &P(j, k + 1)};
            t1.neighbours = {k > 0 ? tri(n - 1) : nullptr, tri(n + 1),
                             j > 0 ? tri(n - 2 * (cols - 1) + 1) : nullptr};
            t2.vertex = {&P(j + 1, k + 1), &P(j, k + 1), &P(j + 1, k)};
            t2.neighbours = {k + 2 < cols ? tri(n + 2) : nullptr, tri(n),
                             j + 2 < rows ? tri(n + 2 * (cols - 1)) : nullptr};
            const bool marge = IsMargeCell(j, k);
            for (int32_t m = 0; m < 2; ++m) {
                t_triangleSurface& t = *tri(n + m);
                t.CalculerGeometrie();
                t.numero = n + m;
                t.idPatch = f_id;
                t.isTriangleMarge = marge;
            }
        }
    }
}

float t_patch::superficie(bool p_avecRecouvrement) const {
    float sum = 0.0f;
    for (const t_triangleSurface& t : f_triangles)
        if (p_avecRecouvrement || !t.isTriangleMarge)
            sum += triangle_area(*t.vertex[0], *t.vertex[1], *t.vertex[2]);
    return sum;
}

// A triangle is judged whole, by its centre, against the nearest point of each polygon. At the
// foot a positive dot product rejects it, at the head a negative one, and exactly 0 passes both. A
// null polygon or tangent list, or a negative index from the search, skips that test. The tangent
// lists are read at the polygon's index, so they need an entry for every polygon point.
bool t_patch::PassesFootAndHead(const t_triangleSurface& p_tri, const t_polygone_3d* p_polyBordure,
                                const t_liste_vect3* p_bordureTangentes2, const t_polygone_3d* p_polyCorne,
                                const t_liste_vect3* p_corneTangentes2) {
    if (p_polyBordure != nullptr && p_bordureTangentes2 != nullptr) {
        const int32_t i = p_polyBordure->trouveIndicePointPlusProche(p_tri.centreGravite(), 0.0f);
        if (i >= 0 && vect3_dot(point3d_sub(p_tri.centreGravite(), p_polyBordure->Items(i)),
                                p_bordureTangentes2->Items(i)) > 0.0f)
            return false;
    }
    if (p_polyCorne != nullptr && p_corneTangentes2 != nullptr) {
        const int32_t i = p_polyCorne->trouveIndicePointPlusProche(p_tri.centreGravite(), 0.0f);
        if (i >= 0 && vect3_dot(point3d_sub(p_tri.centreGravite(), p_polyCorne->Items(i)),
                                p_corneTangentes2->Items(i)) < 0.0f)
            return false;
    }
    return true;
}

// Margin triangles never count here. Whole triangles are kept or dropped, so the limit follows
// triangle sides instead of cutting along the foot or head. The unnamed parameters have no effect.
float t_patch::superficieAuDessusEtAuDessousDe(const t_polygone_3d* p_polyBordure, const t_liste_vect3*,
                                               const t_liste_vect3*, const t_liste_vect3* p_bordureTangentes2,
                                               const t_polygone_3d* p_polyCorne, const t_liste_vect3*,
                                               const t_liste_vect3*,
                                               const t_liste_vect3* p_corneTangentes2) const {
    float sum = 0.0f;
    for (const t_triangleSurface& t : f_triangles)
        if (!t.isTriangleMarge &&
            PassesFootAndHead(t, p_polyBordure, p_bordureTangentes2, p_polyCorne, p_corneTangentes2))
            sum += triangle_area(*t.vertex[0], *t.vertex[1], *t.vertex[2]);
    return sum;
}

void t_patch::drawSurface2(t_3dFilaire& p_element3D, bool p_afficherRecouvrement) const {
    const int32_t rows = f_tailleMaillageForS;
    const int32_t cols = f_tailleMaillageForT;
    // r1 and c1 are one past the last row and column drawn. Hiding a margin that is applied trims
    // exactly one row or column on its side.
    const int32_t r0 = !p_afficherRecouvrement && f_infoRecouvrementBas.appliquer_recouvrement ? 1 : 0;
    const int32_t r1 =
        rows - (!p_afficherRecouvrement && f_infoRecouvrementHaut.appliquer_recouvrement ? 1 : 0);
    const int32_t c0 = !p_afficherRecouvrement && f_infoRecouvrementGauche.appliquer_recouvrement ? 1 : 0;
    const int32_t c1 =
        cols - (!p_afficherRecouvrement && f_infoRecouvrementDroite.appliquer_recouvrement ? 1 : 0);
    if (r1 <= r0 || c1 <= c0)
        return;
    const int32_t width = c1 - c0;
    std::vector<int32_t> nodes;
    nodes.reserve(static_cast<size_t>((r1 - r0) * width));
    std::vector<int32_t> row;
    for (int32_t r = r0; r < r1; ++r) {
        row.clear();
        for (int32_t c = c0; c < c1; ++c) {
            row.push_back(p_element3D.Allouer_Noeud(GetPoint(r, c)));
            nodes.push_back(row.back());
        }
        p_element3D.Allouer_maille(row);
    }
    // The column wires reuse the nodes of the row wires: with a width of 5 and r0 = c0 = 1, grid
    // point (3, 2) is nodes[2 * 5 + 1], that is nodes[11].
    for (int32_t c = 0; c < width; ++c) {
        row.clear();
        for (int32_t r = 0; r < r1 - r0; ++r)
            row.push_back(nodes[static_cast<size_t>(r * width + c)]);
        p_element3D.Allouer_maille(row);
    }
}

void t_patch::drawSurface3(t_3dFilaire& p_element3D, bool p_afficherRecouvrement,
                           const t_polygone_3d* p_polyBordure, const t_liste_vect3*, const t_liste_vect3*,
                           const t_liste_vect3* p_bordureTangentes2, const t_polygone_3d* p_polyCorne,
                           const t_liste_vect3*, const t_liste_vect3*,
                           const t_liste_vect3* p_corneTangentes2) const {
    for (const t_triangleSurface& t : f_triangles) {
        if (t.isTriangleMarge && !p_afficherRecouvrement)
            continue;
        if (!PassesFootAndHead(t, p_polyBordure, p_bordureTangentes2, p_polyCorne, p_corneTangentes2))
            continue;
        const int32_t normal = p_element3D.Allouer_Normale(t.normal);
        // Normal and node alternate, one pair per vertex, with the triangle's single normal
        // repeated. Nodes are not shared: each triangle allocates its own three.
        const int32_t facet[6] = {normal, p_element3D.Allouer_Noeud(*t.vertex[0]),
                                  normal, p_element3D.Allouer_Noeud(*t.vertex[1]),
                                  normal, p_element3D.Allouer_Noeud(*t.vertex[2])};
        p_element3D.Allouer_facette(facet);
    }
}

// The result is a squared distance, to be compared with squared values. The corner polygon needs
// at least 7 points, since items 0, 2, 4 and 6 are averaged: (0, 0, 0), (4, 0, 0), (4, 2, 0) and
// (0, 2, 0) give the centre (2, 1, 0).
float t_patch::distanceCarreAuCentre(t_vect3 P) {
    const t_polygone_3d& coins = GetCoinsContour();
    t_vect3 centre{};
    for (int32_t i = 0; i <= 6; i += 2)
        centre = vect3_add(centre, coins.Items(i));
    return vect3_distance_sq(P, vect3_scale(centre, 0.25f));
}

} // namespace tv
