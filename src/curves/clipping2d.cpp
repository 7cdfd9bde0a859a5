// Frame arithmetic and the clipping of two polygons through the polygon clipping library.
#include "curves/clipping2d.h"

#include "foundation/numeric.h"
#include "platform/exceptions.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tv {

// ---------------------------------------------------------------------------------------------
// Frames
// ---------------------------------------------------------------------------------------------

void CadreUnion(t_cadre& p_cadre, const t_cadre& p_autre) {
    p_cadre.minX = std::min(p_cadre.minX, p_autre.minX);
    p_cadre.minY = std::min(p_cadre.minY, p_autre.minY);
    p_cadre.MaxX = std::max(p_cadre.MaxX, p_autre.MaxX);
    p_cadre.MaxY = std::max(p_cadre.MaxY, p_autre.MaxY);
    p_cadre.hauteur = p_cadre.MaxY - p_cadre.minY;
    p_cadre.largeur = p_cadre.MaxX - p_cadre.minX;
}

void CadreInflate(t_cadre& p_cadre, float p_marge) {
    p_cadre.minX -= p_marge;
    p_cadre.minY -= p_marge;
    p_cadre.MaxX += p_marge;
    p_cadre.MaxY += p_marge;
    p_cadre.hauteur = p_cadre.MaxY - p_cadre.minY;
    p_cadre.largeur = p_cadre.MaxX - p_cadre.minX;
}

float CadreDiagonal(const t_cadre& p_cadre) {
    return std::sqrt(p_cadre.largeur * p_cadre.largeur + p_cadre.hauteur * p_cadre.hauteur);
}

bool CadreContainsPoint(const t_cadre& p_cadre, t_vect2 p_point) {
    return p_cadre.minX <= p_point[0] && p_point[0] <= p_cadre.MaxX && p_cadre.minY <= p_point[1] &&
           p_point[1] <= p_cadre.MaxY;
}

// ---------------------------------------------------------------------------------------------
// Clipping
// ---------------------------------------------------------------------------------------------

namespace {

// A distance in grid units: vertices closer than this to a neighbour, or to the line through
// their two neighbours, are removed before clipping: they only make slivers.
constexpr double kCleaningDistance = 1.415;
// Not a tolerance: grid units in the larger frame diagonal.
constexpr double kUnitsPerDiagonal = 1e6;

ClipperLib::cInt vers_grille(float p_valeur, double p_echelle) {
    const double v = double(p_valeur) * p_echelle;
    if (!(std::fabs(v) <= double(ClipperLib::hiRange)))
        throw Exception("Coordinate outside allowed range");
    return ClipperLib::cInt(Round(v));
}

// What one thread keeps from one clipping to the next. Outlines of thousands of points make the
// library allocate a few hundred kilobytes per call for its paths and edges; allocated afresh each
// time, that memory comes back from the system page by page and filling it costs more than the
// clipping. Kept, its blocks are reused.
struct ClipWorkspace {
    ClipperLib::Clipper clipper;
    ClipperLib::Path sujet, masque;
    ClipperLib::PolyTree arbre;
};

ClipWorkspace& clip_workspace() {
    thread_local ClipWorkspace a;
    return a;
}

void vers_chemin(const t_polygone_2d& p_poly, double p_echelle, ClipperLib::Path& p_chemin) {
    p_chemin.clear();
    p_chemin.reserve(p_poly.Elements().size());
    for (const t_vect2& P : p_poly.Elements())
        p_chemin.emplace_back(vers_grille(P[0], p_echelle), vers_grille(P[1], p_echelle));
    ClipperLib::CleanPolygon(p_chemin, kCleaningDistance);
}

void decouper(const t_polygone_2d& p_polyA, const t_polygone_2d& p_polyB, t_polygone_2d& p_result,
              ClipperLib::ClipType p_operation, ClipperLib::PolyFillType p_remplissage) {
    const double diagonale =
        std::max(double(CadreDiagonal(p_polyA.cadre(true))), double(CadreDiagonal(p_polyB.cadre(true))));
    // Two polygons reduced to points have no area to clip and no scale to clip them on.
    if (!(diagonale > 0.0)) {
        p_result.vider();
        return;
    }
    const int64_t pas = Round(kUnitsPerDiagonal / diagonale);
    if (pas == INT64_MIN)
        throw Exception("Coordinate outside allowed range");
    // A frame larger than two million units would round the scale to 0 and collapse every
    // point: one unit per grid step is then the finest grid that still separates them.
    const double echelle = double(std::max<int64_t>(pas, 1));

    ClipWorkspace& a = clip_workspace();
    // Both paths are built before the result is emptied: the result may be one of the inputs.
    vers_chemin(p_polyA, echelle, a.sujet);
    vers_chemin(p_polyB, echelle, a.masque);
    p_result.Edit()->clear();
    // The clipper keeps the previous call's edges until here, so that their blocks are freed just
    // before the new ones of the same size are asked for.
    a.clipper.Clear();
    a.arbre.Clear();
    try {
        // A path left with fewer than three distinct vertices is refused and clips as nothing.
        a.clipper.AddPath(a.sujet, ClipperLib::ptSubject, true);
        a.clipper.AddPath(a.masque, ClipperLib::ptClip, true);
        if (!a.clipper.Execute(p_operation, a.arbre, p_remplissage, p_remplissage))
            return;
    } catch (const ClipperLib::clipperException& e) {
        throw Exception(e.what());
    }
    if (a.arbre.ChildCount() == 0)
        return;
    const ClipperLib::Path& contour = a.arbre.Childs[0]->Contour;
    auto points = p_result.Edit();
    points->reserve(contour.size() + 1);
    for (const ClipperLib::IntPoint& P : contour)
        points->push_back({float(double(P.X) / echelle), float(double(P.Y) / echelle)});
    if (points->size() >= 2 && points->front() != points->back())
        points->push_back(points->front());
}

} // namespace

void PolygonsIntersection2d(const t_polygone_2d& p_polyA, const t_polygone_2d& p_polyB,
                            t_polygone_2d& p_result) {
    decouper(p_polyA, p_polyB, p_result, ClipperLib::ctIntersection, ClipperLib::pftEvenOdd);
}

void PolygonsUnion2d(const t_polygone_2d& p_polyA, const t_polygone_2d& p_polyB, t_polygone_2d& p_result) {
    decouper(p_polyA, p_polyB, p_result, ClipperLib::ctUnion, ClipperLib::pftNonZero);
}

} // namespace tv
