// The skeleton's displays (corner triangle, outline with sections, maximum-depth markers and
// curves, induced sections), the cuts of the mould along the section view's lines with their
// derivatives and displayed forms, and the luff moved out by the luff tape.
#include "curves/curve_helpers.h"
#include "foundation/vect_math.h"
#include "scene/cube_marker.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire_3d.h"
#include "surface/bicourbe.h"
#include "surface/contour_zone.h"
#include "surface/natural_spline3d.h"
#include "surface/sail_context.h"
#include "surface/skeleton.h"
#include "surface/surface_tarv.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tv {

namespace {

// The mould, as the surface type of the projections.
constexpr int32_t kMoule = 0;
// Not a distance: the cube edge is the largest corner distance divided by this.
constexpr float kCubeDivisor = 400.0f;
// The loops run from 0 to this number inclusive, so a curve gets 51 points, at parameters 0, 0.02,
// 0.04 and so on up to 1.
constexpr int32_t kCurveIntervals = 50;
// Not a distance: a section-line end this close to the outline, as a fraction of the outline's
// developed length, is taken on the outline.
constexpr float kOnOutlineFraction = 1e-4f;
constexpr float kSliceCleaningAngle = 0.001f;
// Points each way of the differences of the derivatives.
constexpr int32_t kDerivativeReach = 5;
// Multiplied by f_ScaleCoupes, then added to the depth that is already there: at scale 0.1 the
// factor is 1 and the displayed depth is twice the real one.
constexpr float kDepthExaggeration = 10.0f;
// Below this the luff tape leaves the luff where it is.
constexpr float kMinLuffTape = 1e-6f;
constexpr float kTangentTolerance = 0.001f;
// The side the luff tape lies on: ahead of the luff and towards negative z.
constexpr t_vect3 kLuffTapeSide{1.0f, 0.0f, -1.0f};
constexpr t_vect3 kAxeX{1.0f, 0.0f, 0.0f};

// The emission is left out because appliquer sets it to zero for every material.
struct Matiere {
    t_coul4 ambiante, diffuse, speculaire;
};

// Colour channels go from 0..255 to 0..1, so 255 gives 1.0. The specular part is black, which
// leaves no highlight, and the same alpha goes into all three parts.
Matiere matiere(t_coulRGB p_c, float p_alpha) {
    const t_coul4 c{p_c.R / 255.0f, p_c.G / 255.0f, p_c.B / 255.0f, p_alpha};
    return {c, c, {0.0f, 0.0f, 0.0f, p_alpha}};
}

// The material of the polylines of the curves, sections and cuts.
Matiere matiere_ligne(t_coulRGB p_c) {
    const t_coul4 c{p_c.R / 255.0f, p_c.G / 255.0f, p_c.B / 255.0f, 0.5f};
    return {c, c, {0.1f, 0.1f, 0.1f, 0.8f}};
}

// With p_recurse the material is also meant for the elements held inside, replacing what they had;
// without it they keep their own. Containers that mix materials must therefore pass false.
void appliquer(t_element3D& p_element, const Matiere& p_m, bool p_recurse) {
    const t_coul4 emission{0.0f, 0.0f, 0.0f, 0.0f};
    if (p_recurse)
        p_element.SetMatiere(p_m.ambiante, p_m.diffuse, p_m.speculaire, emission);
    else
        p_element.SetMatiereNonRecurse(p_m.ambiante, p_m.diffuse, p_m.speculaire, emission);
}

// Identity position and zero local centre: the nodes are given directly in the skeleton's
// coordinates, so any other placement would shift the display away from the sail.
void placer(t_element3D& p_element, const std::string& p_identificateur) {
    p_element.Setidentificateur(p_identificateur);
    p_element.Setposition(mat44_identity());
    p_element.Setcentre_local({0.0f, 0.0f, 0.0f});
}

// Allocates a new node for each point, even where two cells meet, and joins them in list order.
// The returned value is the index of the cell in the wire element.
int32_t ajouter_cellule(t_3dFilaire& p_fil, const t_liste_vect3& p_points) {
    std::vector<int32_t> cell;
    for (const t_vect3& P : p_points.Elements())
        cell.push_back(p_fil.Allouer_Noeud(P));
    return p_fil.Allouer_maille(cell);
}

// A polyline of the skeleton colour through the points, with the line material.
std::unique_ptr<t_3dFilaire> polyligne(const std::string& p_identificateur, const std::string& p_genre,
                                       t_coulRGB p_couleur, const t_liste_vect3& p_points) {
    auto fil = std::make_unique<t_3dFilaire>();
    placer(*fil, p_identificateur);
    fil->Setgenre(p_genre);
    fil->Setcouleur(p_couleur);
    ajouter_cellule(*fil, p_points);
    appliquer(*fil, matiere_ligne(p_couleur), false);
    return fil;
}

// The material is set on the container alone, so elements added later keep theirs unless the
// caller applies one recursively after adding them.
std::unique_ptr<t_elt3d_complexe> conteneur(const std::string& p_identificateur, t_coulRGB p_couleur,
                                            float p_alpha) {
    auto cplx = std::make_unique<t_elt3d_complexe>();
    placer(*cplx, p_identificateur);
    appliquer(*cplx, matiere(p_couleur, p_alpha), false);
    return cplx;
}

// The chord position of the maximum depth of a law; the middle for a law without one.
float position_creux(const t_courbe& p_loi) {
    // A cubic law stores the position itself. Other laws are searched at their own precision, and
    // the first component of the result is the position along the chord.
    if (const auto* cubik = dynamic_cast<const t_courbe_cubik*>(&p_loi))
        return cubik->GetPo();
    return p_loi.Creux_max(p_loi.GetprecisionCourbe())[0];
}

// The crossing of the line through A and B with the plane through O of normal n; false when the
// line runs along the plane.
bool croisement_droite_plan(t_vect3 A, t_vect3 B, t_vect3 O, t_vect3 n, t_vect3& pv_X) {
    // Solves n.(A + t(B - A) - O) = 0 for t. It is not clamped to 0..1, which limiter relies on to
    // extend a segment: with the plane z = 0, A at z = 4 and B at z = 2, t is -4 / -2 = 2, beyond
    // B. Coincident A and B also give a zero denominator, and pv_X is then left untouched.
    const double den = vect3_dot(n, point3d_sub(B, A));
    if (den == 0.0)
        return false;
    pv_X = curve_helpers::lerp(A, B, vect3_dot(n, point3d_sub(O, A)) / den);
    return true;
}

// Trims the line at the plane through O of normal n: with one crossing, the points on the side of
// the start (p_debut) or of the end are replaced by the crossing; otherwise the crossing of the
// line's first or last segment, extended, is added at that end.
void limiter(t_polygone_3d& pv_ligne, t_vect3 O, t_vect3 n, bool p_debut) {
    const int32_t nb = pv_ligne.GetCount();
    // A single point has no segment to cut or extend, so such a line stays as it is.
    if (nb < 2)
        return;
    t_res_idpoly3d res;
    pv_ligne.IntersectPlanePointNormal(O, n, res, 2);
    t_polygone_3d nouvelle;
    // The index is that of the point before the crossing X. With five points and a crossing
    // between 2 and 3, trimming the start gives X, 3, 4 and trimming the end gives 0, 1, 2, X.
    if (res.nombre == 1) {
        const int32_t i = res.indice[0];
        if (p_debut) {
            nouvelle.ajouter(res.point[0]);
            for (int32_t k = i + 1; k < nb; ++k)
                nouvelle.ajouter(pv_ligne.Items(k));
        } else {
            for (int32_t k = 0; k <= i; ++k)
                nouvelle.ajouter(pv_ligne.Items(k));
            nouvelle.ajouter(res.point[0]);
        }
        pv_ligne.transfererFrom(nouvelle);
        return;
    }
    // Reached with no crossing and also with several. No point is removed here; the line gains at
    // most one point, and none when the end segment runs along the plane.
    t_vect3 X{};
    if (p_debut) {
        if (!croisement_droite_plan(pv_ligne.Items(0), pv_ligne.Items(1), O, n, X))
            return;
        nouvelle.ajouter(X);
        for (int32_t k = 0; k < nb; ++k)
            nouvelle.ajouter(pv_ligne.Items(k));
        pv_ligne.transfererFrom(nouvelle);
    } else if (croisement_droite_plan(pv_ligne.Items(nb - 2), pv_ligne.Items(nb - 1), O, n, X)) {
        pv_ligne.ajouter(X);
    }
}

// The point's projection on the line through the polyline's first and last points.
t_vect3 pied_sur_corde(const t_polygone_3d& p_poly, t_vect3 P) {
    // The distance along the unit chord vector gives the foot of the perpendicular. The polyline's
    // two end points are their own feet, so their offset from the chord is zero.
    const t_vect3 A = p_poly.premier();
    const t_vect3 u = vect3_unit(point3d_sub(p_poly.dernier(), A));
    return curve_helpers::along(A, u, vect3_dot(point3d_sub(P, A), u));
}

} // namespace

// ---- maximum-depth points -------------------------------------------------------------------------

t_vect3 t_skeleton::PointCreuxMax(const t_courbe& p_courbe, float p_po) const {
    const t_courbe* reference = nullptr;
    if (BordureEditable())
        reference = &f_Contour->Getbordure().Getdevers();
    else if (GetNbSectionsDeControle() > 0)
        reference = get_sectionDeControle(0);
    // The reference curve, and not p_courbe, decides how p_po is read, so all the points of one
    // skeleton follow the same convention: a position along the polygon when the reference is
    // parametrised, the curve's own parameter otherwise or when there is no reference.
    if (reference != nullptr && reference->GetCourbeParametree())
        return p_courbe.GetPolygone3d().PointaPos(p_po, true);
    return p_courbe.Point_a(p_po);
}

// The points are listed from the foot through the control sections to the head. The splines built
// on them depend on this order. A negative p_cote asks for the front points, a positive one for
// the back points and zero for the maximum depth itself.
std::vector<t_vect3> t_skeleton::PointsCreuxMax(int32_t p_cote, bool p_pourCourbe) const {
    // Front is halfway from the start to the depth position, back is halfway from there to the
    // end. For a position of 0.4 the three results are 0.2, 0.4 and 0.7.
    auto position = [p_cote](float p_po) {
        if (p_cote < 0)
            return p_po / 2.0f;
        if (p_cote > 0)
            return 1.0f - (1.0f - p_po) / 2.0f;
        return p_po;
    };
    std::vector<t_vect3> points;
    // The foot curve contributes its own point unless a section lies below it or stands in for it;
    // adding it in those cases would put a second point at the bottom.
    if (!(GetProfileBasEnDessousBordure() || f_mode_Profil_Sur_Bordure)) {
        const t_bicourbe& bordure = f_Contour->Getbordure();
        points.push_back(PointCreuxMax(bordure, position(position_creux(bordure.Getdevers()))));
    }
    for (int32_t i = 0; i < GetNbSectionsDeControle(); ++i) {
        const t_Profil& section = *get_sectionDeControle(i);
        points.push_back(PointCreuxMax(section, position(section.GetPo())));
    }
    if (!(GetProfileHautAuDessusCorne() || f_mode_Profil_Sur_Corne)) {
        const t_bicourbe& corne = f_Contour->Getcorne();
        points.push_back(PointCreuxMax(corne, position(position_creux(corne.Getdevers()))));
    } else if (p_pourCourbe && f_mode_Profil_Sur_Corne && !GetProfileHautAuDessusCorne()) {
        // The curves still have to reach the head when the top section lies on it, so they end at
        // the last point of the head curve, whatever p_cote is. With a section above the head
        // nothing is added.
        points.push_back(f_Contour->Getcorne().Point_a(1.0f));
    }
    return points;
}

// ---- displays -------------------------------------------------------------------------------------

t_3dFilaire* t_skeleton::GetMaillage_triangle() {
    // The cached displays below share this pattern: both the flag and the pointer must hold for
    // reuse. The skeleton keeps ownership, and a rebuild destroys the old element, so callers must
    // not hold the returned pointer across a change.
    if (f_flags.maillage_triangle_ok && f_maillage_triangle)
        return f_maillage_triangle.get();
    f_maillage_triangle.reset();
    auto fil = std::make_unique<t_3dFilaire>();
    placer(*fil, "MaillageTriangle");
    const t_triangle& t = f_triangle;
    std::vector<int32_t> coins;
    for (const t_vect3& P : {t.ecoute, t.corne, t.drisse, t.amure})
        coins.push_back(fil->Allouer_Noeud(P));
    // Repeating the first index closes the outline without a fifth node: four nodes, five indices.
    coins.push_back(coins.front());
    fil->Allouer_maille(coins);
    for (int32_t i = 0; i < GetNbSectionsDeControle(); ++i) {
        const t_Profil& section = *get_sectionDeControle(i);
        // Each section is shown by its chord alone, as a separate two-node cell.
        const int32_t a = fil->Allouer_Noeud(section.GetPoint1());
        const int32_t b = fil->Allouer_Noeud(section.GetPoint2());
        const int32_t corde[2] = {a, b};
        fil->Allouer_maille(corde);
    }
    appliquer(*fil, matiere(f_couleur_Squelette, 0.7f), false);
    f_maillage_triangle = std::move(fil);
    f_flags.maillage_triangle_ok = true;
    return f_maillage_triangle.get();
}

t_elt3d_complexe* t_skeleton::GetMaillage_Squelette() {
    if (f_flags.maillage_Squelette_ok && f_maillage_Squelette)
        return f_maillage_Squelette.get();
    f_maillage_Squelette.reset();
    // Works on a copy, since the renaming, the added sections and the recursive material below
    // would otherwise alter the contour's own display.
    std::unique_ptr<t_elt3d_complexe> cplx = copy_as<t_elt3d_complexe>(f_Contour->GetMaillage_contour());
    placer(*cplx, "MaillageSquelette");
    for (int32_t i = 0; i < GetNbSectionsDeControle(); ++i)
        cplx->ajouter_element(polyligne("M_Profils_" + std::to_string(i), "M_Profils", f_couleur_Squelette,
                                        get_sectionDeControle(i)->GetPolygone3dHD()));
    // Has to come after the sections are added: the recursive call gives the copied contour and
    // the sections one opaque material, replacing the line material set by polyligne.
    appliquer(*cplx, matiere(f_couleur_Squelette, 1.0f), true);
    f_maillage_Squelette = std::move(cplx);
    f_flags.maillage_Squelette_ok = true;
    return f_maillage_Squelette.get();
}

t_elt3d_complexe* t_skeleton::GetMaillage_SqueletteCMax() {
    if (f_flags.maillage_SqueletteCMax_ok && f_maillage_SqueletteCMax)
        return f_maillage_SqueletteCMax.get();
    f_maillage_SqueletteCMax.reset();
    auto cplx = conteneur("MaillageSqueletteCMax", f_couleur_Squelette, 1.0f);
    const t_triangle& t = f_triangle;
    // Compares the squares of the four sides, diagonals excluded, so that a single square root is
    // enough.
    const float carre =
        std::max({vect3_distance_sq(t.amure, t.drisse), vect3_distance_sq(t.amure, t.ecoute),
                  vect3_distance_sq(t.ecoute, t.corne), vect3_distance_sq(t.drisse, t.corne)});
    // Ties the marker size to the sail: a longest side of 20 gives cubes with an edge of 0.05.
    const float arete = std::sqrt(carre) / kCubeDivisor;
    // Passing false leaves out the extra head point, which closes the curves but is not a
    // maximum-depth point. A marker that could not be created is skipped.
    for (const t_vect3& P : PointsCreuxMax(0, false))
        if (auto cube = CreateCubeMarker(P, "MaxCamber", false, arete, f_couleur_Squelette, "MaxCamber"))
            cplx->ajouter_element(std::move(cube));
    appliquer(*cplx, matiere(f_couleur_Squelette, 1.0f), true);
    f_maillage_SqueletteCMax = std::move(cplx);
    f_flags.maillage_SqueletteCMax_ok = true;
    return f_maillage_SqueletteCMax.get();
}

t_elt3d_complexe* t_skeleton::GetMaillage_SqueletteCMaxCurve() {
    if (f_flags.maillage_SqueletteCMaxCurve_ok && f_maillage_SqueletteCMaxCurve)
        return f_maillage_SqueletteCMaxCurve.get();
    f_maillage_SqueletteCMaxCurve.reset();
    auto cplx = conteneur("MaillageSqueletteCMaxCurve", f_couleur_Squelette, 1.0f);
    t_liste_vect3 points;
    for (const t_vect3& P : PointsCreuxMax(0, true))
        points.ajouter(P);
    // The spline smooths between the few depth points; its samples are then brought onto the
    // mould, because between those points it need not lie on the surface.
    T_NaturalSpline3d spline(BoundaryNaturalSplineType::BT_FREE);
    spline.RemplirAvec(points);
    t_liste_vect3 courbe;
    // The count test keeps an empty spline from being evaluated. The curve is then added without
    // points.
    for (int32_t i = 0; i <= kCurveIntervals && points.GetCount() > 0; ++i) {
        const t_vect3 P = spline.Point_a(static_cast<float>(i) / kCurveIntervals);
        bool out = true;
        bool surMoule = false;
        const t_vect3 S = Point_Surface(kMoule, P, kAxeX, out, surMoule, false);
        // Where the projection along x misses the mould, the spline point itself is kept, so the
        // curve has no gap.
        courbe.ajouter(out ? P : S);
    }
    cplx->ajouter_element(
        polyligne("MaxCamberCurve", "MaillageSqueletteCMaxCurve", f_couleur_Squelette, courbe));
    f_maillage_SqueletteCMaxCurve = std::move(cplx);
    f_flags.maillage_SqueletteCMaxCurve_ok = true;
    return f_maillage_SqueletteCMaxCurve.get();
}

t_elt3d_complexe* t_skeleton::GetMaillage_SqueletteFrontBackCurve() {
    if (f_flags.maillage_SqueletteFrontBackCurve_ok && f_maillage_SqueletteFrontBackCurve)
        return f_maillage_SqueletteFrontBackCurve.get();
    f_maillage_SqueletteFrontBackCurve.reset();
    auto cplx = conteneur("MaillageSqueletteFrontBackCurve", f_couleur_Squelette, 1.0f);
    auto fil = std::make_unique<t_3dFilaire>();
    placer(*fil, "MaxCamberCurve");
    fil->Setgenre("MaillageSqueletteFrontBackCurve");
    fil->Setcouleur(f_couleur_Squelette);
    // Front and back curves become two cells of one wire element, so they share its identifier,
    // colour and material. A side without points adds no cell.
    for (const int32_t cote : {-1, 1}) {
        t_liste_vect3 points;
        for (const t_vect3& P : PointsCreuxMax(cote, true))
            points.ajouter(P);
        if (points.GetCount() == 0)
            continue;
        T_NaturalSpline3d spline(BoundaryNaturalSplineType::BT_FREE);
        spline.RemplirAvec(points);
        t_liste_vect3 courbe;
        for (int32_t i = 0; i <= kCurveIntervals; ++i) {
            const t_vect3 P = spline.Point_a(static_cast<float>(i) / kCurveIntervals);
            bool out = true;
            ptr_triangleSurface triangle = nullptr;
            // Same fallback as for the maximum-depth curve: a missed projection keeps the spline
            // point.
            const t_vect3 S = Point3d_To_Surface_WithLocalNormalVect(kMoule, P, kAxeX, out, triangle);
            courbe.ajouter(out ? P : S);
        }
        ajouter_cellule(*fil, courbe);
    }
    appliquer(*fil, matiere_ligne(f_couleur_Squelette), false);
    cplx->ajouter_element(std::move(fil));
    f_maillage_SqueletteFrontBackCurve = std::move(cplx);
    f_flags.maillage_SqueletteFrontBackCurve_ok = true;
    return f_maillage_SqueletteFrontBackCurve.get();
}

t_elt3d_complexe* t_skeleton::Getmaillage_SqueletteProfilsInduits() {
    if (f_flags.maillage_SqueletteProfilsInduits_ok && f_maillage_SqueletteProfilsInduits)
        return f_maillage_SqueletteProfilsInduits.get();
    f_maillage_SqueletteProfilsInduits.reset();
    auto cplx = conteneur("MaillageSqueletteProfilsInduits", f_couleur_Squelette, 1.0f);
    for (int32_t i = 0; i < GetNbSectionsInduite(); ++i) {
        const t_Profil& section = *get_sectionInduite(i);
        auto fil = polyligne("M_Profils_induit_" + std::to_string(i), "M_Profils", f_couleur_Squelette,
                             section.GetPolygone3d());
        const float po = section.GetPo();
        // A second cell marks the depth: from the curve at the depth position, across to the chord
        // at the same fraction, then along the chord to its first point. With a position of 0.4
        // the corner of the mark is at 40 % of the chord.
        t_liste_vect3 marque;
        marque.ajouter(section.Point_a(po));
        marque.ajouter(curve_helpers::lerp(section.GetPoint1(), section.GetPoint2(), po));
        marque.ajouter(section.GetPoint1());
        ajouter_cellule(*fil, marque);
        cplx->ajouter_element(std::move(fil));
    }
    f_maillage_SqueletteProfilsInduits = std::move(cplx);
    f_flags.maillage_SqueletteProfilsInduits_ok = true;
    return f_maillage_SqueletteProfilsInduits.get();
}

// ---- cuts -----------------------------------------------------------------------------------------

void t_skeleton::CalculerRepereCoupes(t_polygone_2d& pv_contour2d, t_polygone_3d& pv_contour3d) {
    // Sets the origin, axes and normal that the cuts and their derivatives use. The 2D and 3D
    // outlines are filled together, so index i is the same corner in both; CalculerCoupes needs
    // this to go from one to the other. Without a plan outline both stay empty.
    pv_contour2d.vider();
    pv_contour3d.vider();
    t_contour_zone* contour = f_parent != nullptr ? f_parent->GetPlanRootContour(kTypePlanLattes) : nullptr;
    if (contour != nullptr && contour->Getpolygone() != nullptr) {
        f_OriginePlanCoupes = contour->GetBarycentre_coins();
        f_uPlanCoupes = contour->GetPlanRef_U();
        f_vPlanCoupes = contour->GetPlanRef_V();
        f_NormPlanCoupes = contour->GetPlanRef_Normale();
        for (const t_vect3& P : contour->Getpolygone()->Elements()) {
            // The 2D coordinates are the components along u and v from the barycentre of the
            // corners; the section lines are read in this same frame.
            const t_vect3 d = point3d_sub(P, f_OriginePlanCoupes);
            pv_contour2d.Ajouter({vect3_dot(d, f_uPlanCoupes), vect3_dot(d, f_vPlanCoupes)});
            pv_contour3d.ajouter(P);
        }
        return;
    }
    // Without a battens plan the cuts are laid in the xy plane under the middle of the corners.
    const t_triangle& t = f_triangle;
    t_vect3 centre{};
    for (const t_vect3& P : {t.ecoute, t.corne, t.drisse, t.amure})
        centre = vect3_add(centre, vect3_scale(P, 0.25f));
    // The mean height of the corners is dropped, so the fallback plane is z = 0.
    f_OriginePlanCoupes = {centre[0], centre[1], 0.0f};
    f_uPlanCoupes = {1.0f, 0.0f, 0.0f};
    f_vPlanCoupes = {0.0f, 1.0f, 0.0f};
    f_NormPlanCoupes = {0.0f, 0.0f, 1.0f};
}

// Fills slot 0 with the raw cuts. The list is emptied and the frame set before the early return,
// so without section lines or a mould the result is an empty list with a valid frame, not the
// previous cuts.
void t_skeleton::CalculerCoupes() {
    t_liste_polygone_3d& coupes = ListeCoupes(0);
    coupes.vider();
    t_polygone_2d contour2d;
    t_polygone_3d contour3d;
    CalculerRepereCoupes(contour2d, contour3d);
    t_surface_tarv* moule = f_parent != nullptr ? f_parent->GetSurfaceSuivantType(kMoule) : nullptr;
    if (f_ptr_listeDroitesSections == nullptr || moule == nullptr)
        return;
    // For an outline 30 long, ends closer than 0.003 count as lying on it. With fewer than two
    // outline points the test is not made at all.
    const float prochesContour =
        contour2d.GetCount() > 1 ? contour2d.longueur_dev() * kOnOutlineFraction : 0.0f;
    // Carries an end of a section line from the plan to the mould and reports the triangle hit,
    // which getSlice needs. Ends on the outline start from the 3D outline, the others from the
    // cutting plane.
    auto sur_moule = [&](t_vect2 p_point, ptr_triangleSurface& pv_triangle, bool& pv_out) {
        bool surMoule = false;
        if (contour2d.GetCount() > 1) {
            float distance = 0.0f;
            const int32_t i = contour2d.trouveIndiceDepSegmentPlusProche(p_point, distance);
            if (i >= 0 && i + 1 < contour2d.GetCount() && distance < prochesContour) {
                const t_vect2 A = contour2d.Items(i);
                const t_vect2 B = contour2d.Items(i + 1);
                const t_vect2 AB = point2d_difference(B, A);
                const float longueur = std::hypot(AB[0], AB[1]);
                // Fraction of the segment at the foot of the perpendicular from the point; a
                // segment of zero length gives its first point.
                const float f =
                    longueur > 0.0f
                        ? ((p_point[0] - A[0]) * AB[0] + (p_point[1] - A[1]) * AB[1]) / (longueur * longueur)
                        : 0.0f;
                // The same fraction on the 3D segment recovers the height that the flat outline
                // has lost. From there the projection follows the mould's local normal instead of
                // the plane's.
                const t_vect3 W = curve_helpers::lerp(contour3d.Items(i), contour3d.Items(i + 1), f);
                return Point_Surface(kMoule, W, moule->CalculNormaleLocaleApprox(W), pv_out, pv_triangle,
                                     surMoule, false, false);
            }
        }
        // Inverse of the 2D conversion in CalculerRepereCoupes: the point is rebuilt in the plane
        // and projected along the plane's normal.
        const t_vect3 P = vect3_add(f_OriginePlanCoupes, vect3_add(vect3_scale(f_uPlanCoupes, p_point[0]),
                                                                   vect3_scale(f_vPlanCoupes, p_point[1])));
        return Point_Surface(kMoule, P, f_NormPlanCoupes, pv_out, pv_triangle, surMoule, false, false);
    };
    for (const t_droiteSection& droite : *f_ptr_listeDroitesSections) {
        ptr_triangleSurface triA = nullptr;
        ptr_triangleSurface triB = nullptr;
        bool outA = true;
        bool outB = true;
        const t_vect3 A = sur_moule(droite[0], triA, outA);
        const t_vect3 B = sur_moule(droite[1], triB, outB);
        // Both ends must land on a triangle. Lines that fail are dropped, as are empty slices, so
        // the index of a cut need not be the index of its section line.
        if (outA || outB || triA == nullptr || triB == nullptr)
            continue;
        std::unique_ptr<t_polygone_3d> coupe =
            moule->getSlice(A, B, f_NormPlanCoupes, triA, triB, kSliceCleaningAngle);
        if (coupe != nullptr && coupe->GetCount() > 0)
            coupes.ajouter(std::move(coupe));
    }
}

namespace {

// Per point, its projection on the plane moved along the normal by the difference of the plane
// distances of the points five before and five after.
void deriver(const t_liste_polygone_3d& p_source, t_vect3 O, t_vect3 n, t_liste_polygone_3d& pv_dest) {
    // The destination is emptied first, so it must be a different list from the source.
    pv_dest.vider();
    for (int32_t k = 0; k < p_source.GetCount(); ++k) {
        const t_polygone_3d& poly = *p_source.get_element(k);
        auto derivee = std::make_unique<t_polygone_3d>();
        const int32_t nb = poly.GetCount();
        // A polyline with fewer than two points gives an empty one that is still added, which
        // keeps the indices in step with the source.
        if (nb >= 2) {
            for (int32_t i = 0; i < nb; ++i) {
                // The reach is cut off at the ends, so the difference there spans fewer points. If
                // the plane distance rises by 0.1 per point, an inner point gets -1.0 over ten
                // steps and the first point -0.5 over five. The result is not divided by a length,
                // so it depends on the spacing of the points.
                const t_vect3 A = poly.Items(std::max(i - kDerivativeReach, 0));
                const t_vect3 B = poly.Items(std::min(i + kDerivativeReach, nb - 1));
                const double z = vect3_dot(point3d_sub(A, O), n) - vect3_dot(point3d_sub(B, O), n);
                derivee->ajouter(curve_helpers::along(vect3_project_on_plane(O, n, poly.Items(i)), n, z));
            }
        }
        pv_dest.ajouter(std::move(derivee));
    }
}

// Each point moved off its projection on its polyline's chord by p_facteur times its offset, or,
// with p_unitaire, by p_facteur along the unit offset.
void ecarter(const t_liste_polygone_3d& p_source, double p_facteur, bool p_unitaire,
             t_liste_polygone_3d& pv_dest) {
    pv_dest.vider();
    for (int32_t k = 0; k < p_source.GetCount(); ++k) {
        const t_polygone_3d& poly = *p_source.get_element(k);
        auto affiche = std::make_unique<t_polygone_3d>(poly);
        // A zero factor, or a polyline too short to have a chord, gives a plain copy.
        if (p_facteur != 0.0 && poly.GetCount() >= 2) {
            auto edit = affiche->Edit();
            for (t_vect3& P : edit.Points()) {
                // The foot is taken on the source polyline and not on the copy being moved, so
                // every point is measured against the same chord.
                const t_vect3 ecart = point3d_sub(P, pied_sur_corde(poly, P));
                // The shift is added to the existing offset. An offset of 0.2 with factor 10
                // becomes 2.2; with p_unitaire and a factor of 6 it becomes 6.2.
                P = curve_helpers::along(P, p_unitaire ? vect3_unit(ecart) : ecart, p_facteur);
            }
        }
        pv_dest.ajouter(std::move(affiche));
    }
}

} // namespace

// The returned list belongs to the skeleton and is rewritten in place by the next recalculation,
// so a reference to it sees the new cuts.
const t_liste_polygone_3d& t_skeleton::GetCoupes() {
    if (!f_flags.coupes_ok) {
        CalculerCoupes();
        f_flags.coupes_ok = true;
    }
    return ListeCoupes(0);
}

const t_liste_polygone_3d& t_skeleton::GetCoupes_derivee1() {
    if (!f_flags.coupes_derivee1_ok || !f_flags.coupes_ok) {
        // Must come before the call to deriver, because GetCoupes may recalculate the frame whose
        // origin and normal are passed there.
        const t_liste_polygone_3d& coupes = GetCoupes();
        deriver(coupes, f_OriginePlanCoupes, f_NormPlanCoupes, ListeCoupes(1));
        f_flags.coupes_derivee1_ok = true;
    }
    return ListeCoupes(1);
}

const t_liste_polygone_3d& t_skeleton::GetCoupes_derivee2() {
    if (!f_flags.coupes_derivee2_ok || !f_flags.coupes_derivee1_ok) {
        const t_liste_polygone_3d& derivee1 = GetCoupes_derivee1();
        // The first derivative is stored as heights over the plane, so the same difference applies
        // again. For plane distances of 0.01 i², the first pass gives -0.2 i and the second a
        // constant 2.0 away from the ends; the two reversed signs cancel.
        deriver(derivee1, f_OriginePlanCoupes, f_NormPlanCoupes, ListeCoupes(2));
        f_flags.coupes_derivee2_ok = true;
    }
    return ListeCoupes(2);
}

const t_liste_polygone_3d& t_skeleton::GetCoupesAffichees() {
    if (!f_flags.coupesAffichees_ok || !f_flags.coupes_ok) {
        // The factor follows f_ScaleCoupes, so a change of scale must clear coupesAffichees_ok. At
        // scale 0 the cuts are shown as they are.
        ecarter(GetCoupes(), kDepthExaggeration * static_cast<double>(f_ScaleCoupes), false, ListeCoupes(3));
        f_flags.coupesAffichees_ok = true;
    }
    return ListeCoupes(3);
}

namespace {

// The offset of the displayed derivatives: the luff chord times the scale; none at scale 1.
double ecart_derivees(const t_triangle& p_t, float p_scale) {
    // Zero makes ecarter copy the derivatives unchanged. Otherwise a luff chord of 12 at scale 0.5
    // moves each point by 6 along its unit offset.
    if (p_scale == 1.0f)
        return 0.0;
    return static_cast<double>(vect3_distance(p_t.amure, p_t.drisse)) * static_cast<double>(p_scale);
}

} // namespace

const t_liste_polygone_3d& t_skeleton::GetCoupesAffichees_derivee1() {
    if (!f_flags.coupesAffichees_derivee1_ok || !f_flags.coupes_derivee1_ok) {
        // Uses the unit offset, unlike the cuts: the derivative keeps its shape and is set apart
        // from its chord by a fixed distance instead of being stretched.
        ecarter(GetCoupes_derivee1(), ecart_derivees(f_triangle, f_ScaleCoupes), true, ListeCoupes(4));
        f_flags.coupesAffichees_derivee1_ok = true;
    }
    return ListeCoupes(4);
}

const t_liste_polygone_3d& t_skeleton::GetCoupesAffichees_derivee2() {
    if (!f_flags.coupesAffichees_derivee2_ok || !f_flags.coupes_derivee2_ok) {
        ecarter(GetCoupes_derivee2(), ecart_derivees(f_triangle, f_ScaleCoupes), true, ListeCoupes(5));
        f_flags.coupesAffichees_derivee2_ok = true;
    }
    return ListeCoupes(5);
}

// Every polyline gets an element, even an empty one, so the number in the identifier is its index
// in the list. The 0.7 alpha applies to the container alone; the lines keep the line material.
std::unique_ptr<t_elt3d_complexe> t_skeleton::MaillageCoupes(const t_liste_polygone_3d& p_coupes) const {
    auto cplx = conteneur("MaillageCoupes", f_couleur_Squelette, 0.7f);
    for (int32_t i = 0; i < p_coupes.GetCount(); ++i)
        cplx->ajouter_element(polyligne("MaillageCoupes_" + std::to_string(i), "MaillageCoupes",
                                        f_couleur_Squelette, *p_coupes.get_element(i)));
    return cplx;
}

t_elt3d_complexe* t_skeleton::GetMaillage_Coupes() {
    // Looks at its own flag and pointer alone, so whatever invalidates the displayed cuts must
    // clear maillage_Coupes_ok as well, or the old mesh is returned. The two derivative meshes
    // below work alike.
    if (!f_flags.maillage_Coupes_ok || !f_maillage_Coupes) {
        f_maillage_Coupes.reset();
        f_maillage_Coupes = MaillageCoupes(GetCoupesAffichees());
        f_flags.maillage_Coupes_ok = true;
    }
    return f_maillage_Coupes.get();
}

t_elt3d_complexe* t_skeleton::GetMaillage_Coupes_derivee1() {
    if (!f_flags.maillage_Coupes_derivee1_ok || !f_maillage_Coupes_derivee1) {
        f_maillage_Coupes_derivee1.reset();
        f_maillage_Coupes_derivee1 = MaillageCoupes(GetCoupesAffichees_derivee1());
        f_flags.maillage_Coupes_derivee1_ok = true;
    }
    return f_maillage_Coupes_derivee1.get();
}

t_elt3d_complexe* t_skeleton::GetMaillage_Coupes_derivee2() {
    if (!f_flags.maillage_Coupes_derivee2_ok || !f_maillage_Coupes_derivee2) {
        f_maillage_Coupes_derivee2.reset();
        f_maillage_Coupes_derivee2 = MaillageCoupes(GetCoupesAffichees_derivee2());
        f_flags.maillage_Coupes_derivee2_ok = true;
    }
    return f_maillage_Coupes_derivee2.get();
}

// ---- the luff-tape line ---------------------------------------------------------------------------

const t_polygone_3d& t_skeleton::GetPolygone_guindant_iLt() {
    if (f_flags.polygone_guindant_iLt_ok && f_polygone_guindant_iLt)
        return *f_polygone_guindant_iLt;
    f_polygone_guindant_iLt.reset();
    const t_polygone_3d& guindant = f_Contour->GetPolygone_guindant();
    auto ligne = std::make_unique<t_polygone_3d>();
    // Without tape the line is a copy of the luff, so callers get a usable line in either case.
    if (f_luffTapeOffset < kMinLuffTape) {
        ligne = std::make_unique<t_polygone_3d>(guindant);
    } else {
        const double decalage = f_luffTapeOffset;
        for (int32_t i = 0; i < guindant.GetCount(); ++i) {
            const t_vect3 P = guindant.Items(i);
            const t_vect3 T = guindant.TrouveTgteAtIndice(i, kTangentTolerance);
            bool out = true;
            bool surMoule = false;
            ptr_triangleSurface triangle = nullptr;
            // The first projection runs at right angles to both the luff and the tape side. For a
            // luff along y the direction is (-1, 0, -1) made unit. It serves to find the mould
            // triangle at the luff.
            const t_vect3 S = Point_Surface(kMoule, P, vect3_unit(vect3_cross(T, kLuffTapeSide)), out,
                                            triangle, surMoule, true, false);
            // Points that miss the mould are left out, so the line can have fewer points than the
            // luff and their indices do not correspond.
            if (out || triangle == nullptr)
                continue;
            const t_vect3 N = triangle->normal;
            // The cross product lies in the triangle's plane, at right angles to the luff, but its
            // sense depends on the normal. With T along y, a normal of +z gives +x, which is kept;
            // a normal of -z gives -x, which is turned round to +x.
            t_vect3 p = vect3_unit(vect3_cross(T, N));
            if (vect3_dot(p, kLuffTapeSide) < 0.0f)
                p = vect3_scale(p, -1.0f);
            const t_vect3 S2 = Point_Surface(kMoule, curve_helpers::along(S, p, decalage), N, out, triangle,
                                             surMoule, true, false);
            // The second projection supplies just the direction. The point is placed again from
            // the luff point P, so its straight distance from P is the tape offset even where the
            // mould curves.
            if (!out)
                ligne->ajouter(curve_helpers::along(P, vect3_unit(point3d_sub(S2, P)), decalage));
        }
        const int32_t nb = guindant.GetCount();
        if (nb >= 2) {
            // The line is ended at a plane through the first luff point that contains the foot's
            // starting tangent, so the tape stops in line with the foot. With the luff along y and
            // the foot along x, the normal comes out as (0, -1, 0).
            const t_vect3 T0 = guindant.TrouveTgteAtIndice(0, kTangentTolerance);
            const t_vect3 F0 = f_Contour->GetPolygone_bordure().TrouveTgteAtIndice(0, kTangentTolerance);
            limiter(*ligne, guindant.Items(0), vect3_unit(vect3_cross(vect3_unit(vect3_cross(T0, F0)), F0)),
                    true);
            const t_vect3 TL = guindant.TrouveTgteAtIndice(nb - 1, kTangentTolerance);
            const t_vect3 H0 = f_Contour->GetPolygone_corne().TrouveTgteAtIndice(0, kTangentTolerance);
            // Same construction at the top, with the last luff point and the first tangent of the
            // head. Trimming the start first may change the number of points, which limiter allows
            // for by counting them anew.
            limiter(*ligne, guindant.Items(nb - 1),
                    vect3_unit(vect3_cross(vect3_unit(vect3_cross(TL, H0)), H0)), false);
        }
    }
    f_polygone_guindant_iLt = std::move(ligne);
    f_flags.polygone_guindant_iLt_ok = true;
    return *f_polygone_guindant_iLt;
}

} // namespace tv
