// The seam on the sail: its 3D polyline placed on the reference surface from the middle out, its
// projection on the zone's plane, its ends on the surface, and the placements along it (telltales,
// windows, local frames and local shapes).
#include "seams/couture.h"

#include "curves/courbe_bezier.h"
#include "foundation/vect_math.h"
#include "scene/elt3d_complexe.h"
#include "seams/couture_geo.h"
#include "seams/seam_zone.h"
#include "surface/contour_zone.h"
#include "surface/sail_context.h"
#include "surface/surface_tarv.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace tv {

namespace {

// Fewer samples than this never make a seam's polyline.
constexpr int32_t kMinEchantillonsPolygone = 50;
// Wave parameters ask for this many times the samples.
constexpr int32_t kFacteurEchantillonsVague = 10;
// Never more intervals than this: a point every 2 mm along a 20 m seam. Each sample is looked for
// on the surface, and the 655 350 samples of a stored precision of 65 536 with wave parameters
// took 40 s to find none had landed.
constexpr int32_t kMaxIntervallesPolygone = 10000;
// Samples per pole above which a Bezier curve's polyline passes through its inner poles.
constexpr float kEchantillonsParPole = 5.0f;
// A distance: a curve end carried to the surface farther than this from the stored end gives way
// to the stored end.
constexpr float kEcartMaxExtremiteStockee = 0.002f;
// A squared distance: the search radius of the local frame's projection on the surface.
constexpr float kSeuilDistanceCarreRepereLocal = 0.5f;
// The tangent of a polyline from both its neighbours.
constexpr int32_t kTangenteVoisins = 0;
// The snap distance of a geodesic shot for a local shape onto the zone's outline, as a fraction of
// its length.
constexpr float kFractionAccrochageGeodesique = 0.1f;

// Yields null when the zone, its sail or the surface of the wanted type is absent, so callers test
// the result before using it.
t_surface_tarv* SurfaceDeZone(ISeamZone* p_zone) {
    if (p_zone == nullptr)
        return nullptr;
    ISailContext* voile = p_zone->GetVoile();
    return voile != nullptr ? voile->GetSurfaceSuivantType(p_zone->GetSurfaceReferenceType()) : nullptr;
}

} // namespace

// Walks the segments, adding up their lengths until the one that reaches p_distance. With vertices
// at 0, 3 and 10 on a line and a distance of 5, the first segment ends at 3, so the point lies 2
// into the second one and pv_indice is 1. When the polyline is too short, or has fewer than two
// points, it returns false and leaves both outputs as they were.
bool PointADistance(const t_polygone_3d& p_poly, float p_distance, t_vect3& pv_point, int32_t& pv_indice) {
    float avant = 0.0f;
    for (int32_t i = 0; i + 1 < p_poly.GetCount(); ++i) {
        const t_vect3 A = p_poly.Items(i);
        const t_vect3 B = p_poly.Items(i + 1);
        const float e = vect3_distance(A, B);
        // A distance that falls exactly on a vertex belongs to the segment ending there, so
        // pv_indice + 1 is a valid vertex whenever the result is true.
        if (avant + e >= p_distance) {
            t_vect3 u = vect3_sub(A, B);
            vect3_normalize(u);
            pv_point = vect3_add_scaled(A, u, p_distance - avant);
            pv_indice = i;
            return true;
        }
        avant += e;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// The reference surface and the age of the triangles
// ---------------------------------------------------------------------------------------------

t_surface_tarv* t_couture::GetSurfaceReference() const {
    return SurfaceDeZone(f_parent);
}

// Notes which surface, and which generation of its mesh, the stored triangles come from.
// InvaliderSiTrianglesPerimes compares both, so this has to be called each time the polyline and
// its triangles are stored.
void t_couture::MemoriserGenerationTriangles() {
    const t_surface_tarv* surface = GetSurfaceReference();
    f_surfaceTriangles = surface;
    f_generationTriangles = surface != nullptr ? surface->GetMeshGeneration() : 0;
}

// Drops the built polyline once the surface was exchanged or its mesh rebuilt, since the stored
// triangles would then belong to a mesh that is no longer the current one. The getters call it
// before they trust their flags.
void t_couture::InvaliderSiTrianglesPerimes() {
    if (!f_polygone3d_Ok)
        return;
    const t_surface_tarv* surface = GetSurfaceReference();
    // Two null surfaces count as unchanged, so a seam without a surface is not invalidated at
    // every question.
    if (surface != f_surfaceTriangles ||
        (surface != nullptr && surface->GetMeshGeneration() != f_generationTriangles))
        invaliderCouture();
}

// The reference points into an object that the next rebuild replaces, so it must not be kept
// across anything that can invalidate the seam.
const t_polygone_3d& t_couture::Getpolygone3d() {
    InvaliderSiTrianglesPerimes();
    calculer_polygone3d();
    return *f_polygone3d;
}

// Called for its side effect: the polyline and the triangles are filled together, entry i of one
// going with point i of the other. An entry is null where the point was placed without a triangle.
const std::vector<ptr_triangleSurface>& t_couture::GetRefTrianglesSurface() {
    Getpolygone3d();
    return f_refTrianglesSurface;
}

// The 2D projection has its own flag, and calculer_polygone2d_projection returns at once when it
// is set, so stale triangles must be looked for first.
const t_polygone_2d& t_couture::Getpolygone2d_projection() {
    InvaliderSiTrianglesPerimes();
    calculer_polygone2d_projection();
    return *f_polygone2d_projection;
}

// ---------------------------------------------------------------------------------------------
// The 3D polyline
// ---------------------------------------------------------------------------------------------

int32_t t_couture::NbIntervallesPolygone3d() const {
    // A precision of 20 is raised to 50 samples, hence 49 intervals, or 490 with wave parameters.
    // The cap comes last so that it also bounds the multiplied count: 65 535 times 10 ends as 10
    // 000.
    int32_t n = std::max(f_precision_polygone_specifique, kMinEchantillonsPolygone) - 1;
    if (f_WaveParams)
        n *= kFacteurEchantillonsVague;
    return std::min(n, kMaxIntervallesPolygone);
}

// Gives p_n + 1 points, both curve ends included. p_n must be above zero because it divides the
// parameter; NbIntervallesPolygone3d never gives less than 49.
t_polygone_3d t_couture::EchantillonsPolygone3d(int32_t p_n) const {
    // At parameters taken in single precision as the curve evaluates them.
    t_polygone_3d echantillons;
    {
        auto edit = echantillons.Edit();
        edit->reserve(static_cast<size_t>(p_n) + 1);
        for (int32_t i = 0; i <= p_n; ++i)
            edit->push_back(f_courbe->Point_a(static_cast<float>(i) / static_cast<float>(p_n)));
    }
    // A densely sampled Bezier curve passes through its inner poles exactly.
    if (const auto* bezier = dynamic_cast<const t_courbe_bezier*>(f_courbe.get());
        bezier != nullptr &&
        static_cast<float>(p_n) / kEchantillonsParPole > static_cast<float>(bezier->GetNbPointsControle())) {
        // The two end poles are left out, and the identifier passed is ten times the rank: with
        // four poles, those asked for are 10 and 20.
        for (int32_t c = 1; c <= bezier->GetNbPointsControle() - 2; ++c) {
            const t_vect3 pole = bezier->Position3DPointControle(c * 10);
            // The nearest sample is moved onto the pole instead of a point being inserted, so the
            // count stays at p_n + 1 and the middle index is unaffected. The first and last
            // samples are never moved, which keeps the seam's ends in place.
            const int32_t k = echantillons.trouveIndicePointPlusProche(pole, 0.0f);
            if (k > 0 && k < echantillons.GetCount() - 1)
                echantillons.set_element(k, pole);
        }
    }
    return echantillons;
}

// Turns one curve sample, read as plane coordinates, into a 3D point, and returns false when it
// does not land. It uses f_parent without a test, so both callers check it beforehand.
// pv_placement carries the triangle and the replacement origin from one sample to the next.
bool t_couture::PlacerEchantillon(t_vect3 p_echantillon, PlacementEchantillons& pv_placement,
                                  t_vect3& pv_point) {
    const t_vect2 uv{p_echantillon[0], p_echantillon[1]};
    t_contour_zone* contour = f_parent->Getcontour();
    if (f_CoutureDansPlanProjection) {
        if (contour == nullptr)
            return false;
        pv_point = contour->Coord3D_PointProjete(uv);
        // No surface is searched in this mode. The null triangle is stored with the point and
        // later makes ProjeterPolygone3dSurMaillagePanneau leave that point alone.
        pv_placement.triangle = nullptr;
        return true;
    }
    bool dehors = true;
    bool surMoule = false;
    t_vect3 normale{};
    pv_point = f_parent->Point_PlanRef_To_Surface(
        uv, dehors, pv_placement.triangle, surMoule, normale, true, false, f_ContourNonFlatZone,
        pv_placement.origineRemplacement, pv_placement.remplacement, false);
    if (dehors)
        return false;
    // Each point that lands becomes the origin handed to the next search. A sample that falls
    // outside returns earlier and so keeps the origin of the last one that landed.
    if (f_UseRefPlanOriginReplacementPointForSurfaceProjection) {
        pv_placement.origineRemplacement = pv_point;
        pv_placement.remplacement = true;
    }
    return true;
}

// Answers whether the seam has any point on the surface without building the whole polyline. It
// must place samples exactly as calculer_polygone3d does, in the same order and with the same
// hints, or the two could disagree.
bool t_couture::Polygone3dVide() {
    InvaliderSiTrianglesPerimes();
    if (f_polygone3d_Ok)
        return f_polygone3d->GetCount() == 0;
    // Matches the build, which leaves the polyline empty when there is no parent zone.
    if (f_parent == nullptr)
        return true;
    // Placed along the geodesic, a sample needs that geodesic first: nothing to save.
    if (f_UseGeodesikAsReference)
        return Getpolygone3d().GetCount() == 0;
    // The placements the polyline would make, in its order, up to the first that lands: the
    // polyline is empty exactly when none does, and no other point has to be placed.
    if (t_surface_tarv* surface = GetSurfaceReference())
        surface->resetCurrentTriangle();
    bool vide = true;
    ParcourirPlacements(
        EchantillonsPolygone3d(NbIntervallesPolygone3d()),
        [this](t_vect3 p_echantillon, PlacementEchantillons& pv_placement, t_vect3& pv_point) {
            return PlacerEchantillon(p_echantillon, pv_placement, pv_point);
        },
        [&vide](int32_t, bool p_place, t_vect3, ptr_triangleSurface) {
            // Returning vide keeps the walk going while nothing has landed and stops it at the
            // first success. The polyline is then still not built, and Getpolygone3d will place
            // every sample from the start.
            vide = !p_place;
            return vide;
        });
    // With no sample landing, every one was placed as the build would: the polyline is known, and
    // the next question is not paid again with a search of the surface for each sample.
    if (vide) {
        // An empty object is needed rather than null, because Getpolygone3d dereferences the
        // pointer once the flag is set.
        f_polygone3d = std::make_unique<t_polygone_3d>();
        f_refTrianglesSurface.clear();
        MemoriserGenerationTriangles();
        f_polygone3d_Ok = true;
    }
    return vide;
}

// Visits the samples from the middle to the end, then from just before the middle back to the
// start, so that each search starts from its neighbour's triangle. With 50 samples the order is 25
// to 49, then 24 to 0. A visitor returning false ends the whole walk, not just the current run.
// The point it receives has a meaning only when the placement succeeded.
void t_couture::ParcourirPlacements(const t_polygone_3d& p_echantillons, const Placeur& p_placer,
                                    const Visiteur& p_visiter) {
    const int32_t count = p_echantillons.GetCount();
    const int32_t m = count / 2;
    PlacementEchantillons placement;
    ptr_triangleSurface triangleMilieu = nullptr;
    t_vect3 point{};
    for (int32_t i = m; i < count; ++i) {
        const bool place = p_placer(p_echantillons.Items(i), placement, point);
        // Kept for the second run whether or not the middle sample landed.
        if (i == m)
            triangleMilieu = placement.triangle;
        if (!p_visiter(i, place, point, placement.triangle))
            return;
    }
    // The second run starts beside the middle, while the hints left by the first one belong to the
    // far end of the seam. The triangle goes back to the middle's and the replacement origin is
    // dropped.
    placement.remplacement = false;
    placement.triangle = triangleMilieu;
    for (int32_t i = m - 1; i >= 0; --i) {
        const bool place = p_placer(p_echantillons.Items(i), placement, point);
        if (!p_visiter(i, place, point, placement.triangle))
            return;
    }
}

// Places every sample and stores the points with their triangles, then does nothing until the seam
// is invalidated. It does not look for stale triangles itself; the getters do that before calling
// it.
void t_couture::calculer_polygone3d() {
    if (f_polygone3d_Ok)
        return;
    f_polygone3d = std::make_unique<t_polygone_3d>();
    f_refTrianglesSurface.clear();
    const int32_t n = NbIntervallesPolygone3d();
    f_polygone3d->SetCapacity(n);
    f_refTrianglesSurface.reserve(static_cast<size_t>(n));
    // Starts the search afresh, so that the result does not depend on what was last looked up on
    // this surface. Polygone3dVide does the same to stay in step.
    if (t_surface_tarv* surface = GetSurfaceReference())
        surface->resetCurrentTriangle();

    const t_polygone_3d echantillons = EchantillonsPolygone3d(n);

    if (f_parent != nullptr) {
        t_contour_zone* contour = f_parent->Getcontour();
        // Geodesic-reference mode: a new geodesic seam between the curve's ends at each refresh.
        // The curve is carried along it: the distance along the chord becomes a share of its
        // developed length, the depth a sideways offset on the surface.
        const t_polygone_3d* G = nullptr;
        const std::vector<ptr_triangleSurface>* TG = nullptr;
        float LG = 0.0f;
        t_vect3 u{};
        float c = 0.0f;
        t_vect3 w{};
        const t_vect3 S0 = echantillons.GetCount() > 0 ? echantillons.premier() : t_vect3{};
        // Only the x and y of the curve's ends are used here, as the plane coordinates between
        // which the geodesic seam is laid.
        if (f_UseGeodesikAsReference) {
            const t_vect3 p1 = f_courbe->GetPoint1();
            const t_vect3 p2 = f_courbe->GetPoint2();
            t_res_idpoly extremites;
            extremites.point = {t_vect2{p1[0], p1[1]}, t_vect2{p2[0], p2[1]}};
            extremites.indice = {f_ip1, f_ip2};
            extremites.nombre = 2;
            extremites.inter_Ok = true;
            // The former geodesic seam is released before the new one is built, so the two never
            // exist together. G and TG point into the new one and hold only as long as it does.
            f_GeodesikReference.reset();
            f_GeodesikReference = std::make_unique<t_couture_Geo>(
                f_parent, extremites, 0.0f, f_dispoContraintes, f_CreeFromScript, false,
                f_AncragePossibleSurContourEtendu, f_precision_polygone_specifique);
            G = &f_GeodesikReference->Getpolygone3d();
            TG = &f_GeodesikReference->GetRefTrianglesSurface();
            LG = G->longueur_dev();
            u = vect3_sub(p1, p2);
            // The normalisation also hands back the chord's length, which the placement below
            // divides by.
            c = vect3_normalize(u);
            w = f_courbe->Getvectdir();
            vect3_normalize(w);
        }
        auto placerSurGeodesique = [&](t_vect3 p_echantillon, ptr_triangleSurface& pv_triangle,
                                       t_vect3& pv_point) {
            // Without a geodesic to follow or a plane to project on, no sample lands and the
            // polyline stays empty.
            if (G->GetCount() == 0 || contour == nullptr)
                return false;
            const t_vect3 d = vect3_sub(S0, p_echantillon);
            int32_t k = 0;
            // A sample 4 along a chord of 10, with a geodesic developed to 10.5, goes to 4 / 10 *
            // 10.5 = 4.2 along the geodesic. A chord of zero length would divide by zero, so every
            // sample then takes the geodesic's start.
            const t_vect3 Q = G->PointaDev(c > 0.0f ? vect3_dot(u, d) / c * LG : 0.0f, k, true, true);
            const t_vect3 tangente = G->GetTangenteLocale(k, false, false, kTangenteVoisins);
            const ptr_triangleSurface T = k >= 0 && size_t(k) < TG->size() ? (*TG)[size_t(k)] : nullptr;
            // The cross product of the normal and the tangent points sideways along the surface.
            // Where the geodesic has no triangle at k, the reference plane's normal takes its
            // place.
            t_vect3 e = vect3_cross(T != nullptr ? T->normal : contour->GetPlanRef_Normale(), tangente);
            vect3_normalize(e);
            // The sideways step leaves a curved surface, so the offset point is projected on the
            // plane and carried back to the surface from there.
            const t_vect2 uv = contour->Projeter_Point3d_Sur_PlanRef(vect3_add_scaled(Q, e, vect3_dot(w, d)));
            bool dehors = true;
            bool surMoule = false;
            pv_point = f_parent->Point_PlanRef_To_Surface(uv, dehors, pv_triangle, surMoule, true, false,
                                                          f_ContourNonFlatZone);
            if (dehors)
                return false;
            // The surface point is flattened onto the plane only after it was found, so here the
            // triangle stays known, unlike in PlacerEchantillon.
            if (f_CoutureDansPlanProjection)
                pv_point = contour->Coord3D_PointProjete(contour->Projeter_Point3d_Sur_PlanRef(pv_point));
            return true;
        };

        // One placement, its triangle hint passed in and out.
        auto placer = [&](t_vect3 p_echantillon, PlacementEchantillons& pv_placement, t_vect3& pv_point) {
            if (f_UseGeodesikAsReference)
                return placerSurGeodesique(p_echantillon, pv_placement.triangle, pv_point);
            return PlacerEchantillon(p_echantillon, pv_placement, pv_point);
        };

        const auto count = static_cast<size_t>(echantillons.GetCount());
        std::vector<t_vect3> points;
        std::vector<ptr_triangleSurface> triangles;
        points.reserve(count);
        triangles.reserve(count);
        // The run before the middle into its own lists: it ends up in front, reversed.
        std::vector<t_vect3> pointsAvant;
        std::vector<ptr_triangleSurface> trianglesAvant;
        const int32_t m = echantillons.GetCount() / 2;
        ParcourirPlacements(echantillons, placer,
                            [&](int32_t p_i, bool p_place, t_vect3 p_point, ptr_triangleSurface p_triangle) {
                                // Samples that miss are dropped without a mark, so the polyline
                                // can have fewer points than there are samples. Point and triangle
                                // must be pushed as a pair to keep the two lists in step.
                                if (p_place) {
                                    (p_i >= m ? points : pointsAvant).push_back(p_point);
                                    (p_i >= m ? triangles : trianglesAvant).push_back(p_triangle);
                                }
                                return true;
                            });
        {
            // With five samples the middle is 2: points holds 2, 3, 4 and pointsAvant holds 1, 0.
            // Reading the latter backwards restores the order 0 to 4, and the triangles below must
            // be joined the same way.
            auto edit = f_polygone3d->Edit();
            edit->assign(pointsAvant.rbegin(), pointsAvant.rend());
            edit->insert(edit->end(), points.begin(), points.end());
        }
        f_refTrianglesSurface.assign(trianglesAvant.rbegin(), trianglesAvant.rend());
        f_refTrianglesSurface.insert(f_refTrianglesSurface.end(), triangles.begin(), triangles.end());
    }

    // Needs the triangles assembled above, since it moves each point along its own triangle's
    // normal.
    ProjeterPolygone3dSurMaillagePanneau();
    MemoriserGenerationTriangles();
    f_polygone3d_Ok = true;
}

// Moves the points onto the sail's panel mesh when that mode is on. A point without a triangle, or
// whose normal does not meet the mesh, stays where it was, so the number of points never changes.
void t_couture::ProjeterPolygone3dSurMaillagePanneau() {
    if (!f_modeProjectionSurMaillagePanneau || f_parent == nullptr || f_polygone3d == nullptr ||
        f_parent->GetType_Plan() < 0)
        return;
    ISailContext* voile = f_parent->GetVoile();
    if (voile == nullptr)
        return;
    t_elt3d_complexe* maillage = voile->GetCopieMaillagePanneauPourModeProjectionSurMaillagePanneau(false);
    if (maillage == nullptr)
        return;
    const t_mat44 identite = mat44_identity();
    auto edit = f_polygone3d->Edit();
    const size_t count = std::min(edit->size(), f_refTrianglesSurface.size());
    for (size_t i = 0; i < count; ++i) {
        const ptr_triangleSurface triangle = f_refTrianglesSurface[i];
        if (triangle == nullptr)
            continue;
        t_vect3 impact{};
        t_3dFilaire* touche = nullptr;
        if (maillage->intersection3dCplx((*edit)[i], triangle->normal, impact, touche, true, false, identite))
            (*edit)[i] = impact;
    }
}

// Projects the 3D points one for one, so an index means the same in both polylines. Without a
// contour the result is an empty polyline, still marked as done.
void t_couture::calculer_polygone2d_projection() {
    if (f_polygone2d_projection_ok)
        return;
    const t_polygone_3d& poly = Getpolygone3d();
    f_polygone2d_projection = std::make_unique<t_polygone_2d>();
    if (t_contour_zone* contour = Get_ContourParent()) {
        auto edit = f_polygone2d_projection->Edit();
        edit->reserve(static_cast<size_t>(poly.GetCount()));
        for (const t_vect3& P : poly.Elements())
            edit->push_back(contour->Projeter_Point3d_Sur_PlanRef(P));
    }
    f_polygone2d_projection_ok = true;
}

// ---------------------------------------------------------------------------------------------
// Ends
// ---------------------------------------------------------------------------------------------

t_vect3 t_couture::ExtremiteSurSurface(t_vect3 p_point, t_vect3 p_stocke) {
    // The origin stands for a failed placement. It lies farther than the tolerance from the stored
    // end, which is therefore returned, unless that end is itself practically at the origin.
    t_vect3 surSurface{0.0f, 0.0f, 0.0f};
    if (f_parent != nullptr) {
        bool dehors = true;
        bool surMoule = false;
        ptr_triangleSurface triangle = nullptr;
        const t_vect3 P = f_parent->Point_PlanRef_To_Surface({p_point[0], p_point[1]}, dehors, triangle,
                                                             surMoule, true, false, f_ContourNonFlatZone);
        if (!dehors)
            surSurface = P;
    }
    // A surface point 0.001 away from the stored end is preferred to it; at 0.005 the stored end
    // wins.
    return vect3_distance(surSurface, p_stocke) > kEcartMaxExtremiteStockee ? p_stocke : surSurface;
}

t_vect3 t_couture::GetPDebut() {
    return ExtremiteSurSurface(f_courbe->GetPoint1(), f_pointDeb);
}

t_vect3 t_couture::GetPFin() {
    return ExtremiteSurSurface(f_courbe->GetPoint2(), f_pointFin);
}

// ---------------------------------------------------------------------------------------------
// Placements along the seam
// ---------------------------------------------------------------------------------------------

void t_couture::FillPolyPosPenons(t_polygone_3d& p_penons, bool p_onlyFirst,
                                  const t_polygone_3d* p_poly3dSource) {
    // A recovery patch goes on even with no telltale, but then only a call with p_onlyFirst yields
    // a point, as the count below is otherwise f_NbPenons.
    if (f_NbPenons <= 0 && f_TypeCouture != t_TypeCouture::H_RecoveryPatch)
        return;
    const t_polygone_3d& source = p_poly3dSource != nullptr ? *p_poly3dSource : Getpolygone3d();
    const float L = source.longueur_dev();
    // Both values are either lengths or shares of the developed length. For a length of 12, a
    // first ratio of 0.25 and a spacing ratio of 0.1 give 3 and 1.2, so the third telltale is at
    // 5.4.
    const float premier = f_DistPremierPenonIsRatio ? f_DistPremierPenon * L : f_DistPremierPenon;
    const float pas = f_espacementPenonsIsRatio ? f_espacementPenons * L : f_espacementPenons;
    const int32_t count = p_onlyFirst ? 1 : f_NbPenons;
    for (int32_t k = 0; k < count; ++k) {
        t_vect3 P{};
        int32_t indice = 0;
        // Telltales beyond the seam's end are left out silently. The others are appended, and what
        // p_penons already held stays.
        if (PointADistance(source, premier + static_cast<float>(k) * pas, P, indice))
            p_penons.ajouter(P);
    }
}

bool t_couture::GetPositionEtOrientationFenetre(t_vect3& pv_pos3d, t_vect3& pv_dir3d, t_vect3& pv_norm3d,
                                                t_vect3& pv_dirPerp3d, t_vect2& pv_pos2d, t_vect2& pv_dir2d,
                                                t_vect2& pv_dirPerp2d, uint8_t& pv_projectionMethod) {
    // The window's position is read as a ratio or a length according to the flag of the first
    // telltale, so changing that flag also moves the window.
    const float pos =
        f_DistPremierPenonIsRatio ? f_PositionFenetre * Getpolygone3d().longueur_dev() : f_PositionFenetre;
    RepereLocal repere;
    if (!RepereLocalADistance(pos, f_AngleFenetre, f_projectionMethodDXFLogo, repere))
        return false;
    pv_pos3d = repere.pos3d;
    pv_dir3d = repere.dir3d;
    pv_norm3d = repere.norm3d;
    pv_dirPerp3d = repere.dirPerp3d;
    pv_pos2d = repere.pos2d;
    pv_dir2d = repere.dir2d;
    pv_dirPerp2d = repere.dirPerp2d;
    pv_projectionMethod = repere.methode;
    return true;
}

// Builds the frame at a point of the seam twice, in the reference plane and on the surface. The
// returned method tells which one is usable: it falls to 0 when the surface frame cannot be found,
// and ProjectLocalPolygonOnSurface then reads only the 2D values.
bool t_couture::RepereLocalADistance(float p_distance, float p_angle, uint8_t p_methode,
                                     RepereLocal& pv_repere) {
    const t_polygone_3d& poly = Getpolygone3d();
    t_vect3 P{};
    int32_t i = 0;
    if (!PointADistance(poly, p_distance, P, i))
        return false;
    t_vect3 dir3d = vect3_sub(poly.Items(i), poly.Items(i + 1));
    vect3_normalize(dir3d);
    // These values remain when no surface frame is asked for or found; the perpendicular is then
    // zero and must not be used as a direction.
    t_vect3 norm3d{0.0f, 0.0f, 1.0f};
    t_vect3 dirPerp3d{0.0f, 0.0f, 0.0f};

    t_vect2 pos2d{};
    t_vect2 dir2d{};
    if (t_contour_zone* contour = Get_ContourParent()) {
        pos2d = contour->Projeter_Point3d_Sur_PlanRef(P);
        dir2d =
            vect2_rotate(vect2_sub(contour->Projeter_Point3d_Sur_PlanRef(poly.Items(i)), pos2d), -p_angle);
        vect2_normalize(dir2d);
    }
    t_vect2 dirPerp2d = vect2_perpendicular(dir2d, true);
    vect2_normalize(dirPerp2d);

    uint8_t methode = p_methode;
    // dir3d is passed by value as the seam's direction and by reference for the turned one. On
    // failure it is not written and still holds the unturned direction.
    if (methode != 0 && !CalculerRepereLocalSurface(P, dir3d, dirPerp3d, norm3d, dir3d, -p_angle))
        methode = 0;

    pv_repere = {P, dir3d, norm3d, dirPerp3d, pos2d, dir2d, dirPerp2d, methode};
    return true;
}

bool t_couture::CalculerRepereLocalSurface(t_vect3 p_pos3d, t_vect3 p_dir3d, t_vect3& pv_dirPerp3d,
                                           t_vect3& pv_norm3d, t_vect3& pv_dir3d, float p_angle) {
    t_surface_tarv* surface = GetSurfaceReference();
    t_contour_zone* contour = Get_ContourParent();
    if (surface == nullptr || contour == nullptr)
        return false;
    // Keeps the search from starting at a triangle left by an earlier lookup elsewhere on the
    // sail.
    surface->resetCurrentTriangle();
    bool dehors = true;
    bool surMoule = false;
    ptr_triangleSurface triangle = nullptr;
    surface->Point_SurfaceLePlusProche(p_pos3d, contour->GetPlanRef_Normale(), dehors, triangle, surMoule,
                                       kSeuilDistanceCarreRepereLocal, true, false);
    if (dehors || triangle == nullptr)
        return false;
    // The normal must have unit length before the double cross product, which otherwise would not
    // give the direction's true tangent part.
    t_vect3 n = triangle->normal;
    vect3_normalize(n);
    // The part of the direction that lies in the tangent plane.
    const t_vect3 t = vect3_cross(n, vect3_cross(p_dir3d, n));
    // The rotation acts on points, so the tip of the direction is turned about the axis through
    // p_pos3d, and the position is then taken off to get a vector back.
    const t_vect3 tourne = vect3_rotate_axis(p_pos3d, n, vect3_add(p_pos3d, t), p_angle);
    t_vect3 dir = vect3_sub(p_pos3d, tourne);
    vect3_normalize(dir);
    // Direction, perpendicular and normal form a right-handed frame: with the normal along z and
    // the direction along x, the perpendicular is along y.
    t_vect3 perp = vect3_cross(n, dir);
    vect3_normalize(perp);
    pv_norm3d = n;
    pv_dir3d = dir;
    pv_dirPerp3d = perp;
    return true;
}

// Lays a flat shape on the surface, its first coordinate along the direction and its second along
// the perpendicular. Method 0 goes through the reference plane, 1 through the tangent plane at the
// position, 2 along geodesics. Points that miss are skipped, so results need not match the shape
// index for index, but each normal goes with its point. Both lists are appended to, not cleared.
void ProjectLocalPolygonOnSurface(ISeamZone* p_zone, bool p_forceCalculNonFlatZone,
                                  const t_liste_vect2& p_shape, t_vect2 p_dirPerp2d, t_vect2 p_dir2d,
                                  t_vect2 p_pos2d, t_vect3 p_dirPerp3d, t_vect3 p_norm3d, t_vect3 p_dir3d,
                                  t_vect3 p_pos3d, int32_t p_maxCount, uint8_t p_projectionMethod,
                                  t_liste_vect3* p_normals, t_liste_vect3& p_points) {
    if (p_zone == nullptr || p_projectionMethod > 2)
        return;
    // A limit of zero, a negative one or one above the shape's count means the whole shape.
    const int32_t count =
        p_maxCount > 0 && p_maxCount <= p_shape.GetCount() ? p_maxCount : p_shape.GetCount();
    t_surface_tarv* surface = SurfaceDeZone(p_zone);
    // Projection on the surface along a direction, as methods 1 and 2 do it.
    auto projeter = [&](t_vect3 p_point, t_vect3 p_direction) {
        if (surface == nullptr)
            return;
        bool dehors = true;
        bool surMoule = false;
        ptr_triangleSurface triangle = nullptr;
        const t_vect3 P = surface->Point_SurfaceLePlusProche(p_point, p_direction, dehors, triangle, surMoule,
                                                             kSeuilDistanceCarreRepereLocal, true, false);
        if (dehors)
            return;
        p_points.ajouter(P);
        if (p_normals != nullptr)
            p_normals->ajouter(triangle != nullptr ? triangle->normal : p_direction);
    };

    ptr_triangleSurface triangle = nullptr;
    // All geodesics of method 2 leave from the same position, so its triangle is looked up once
    // here. Method 0 starts from null and lets the same variable carry the hint from point to
    // point.
    if (p_projectionMethod == 2) {
        bool dehors = true;
        p_zone->Point3d_To_Surface_WithLocalNormalVect(p_pos3d, dehors, triangle);
    }
    t_contour_zone* contour = p_zone->Getcontour();
    const t_polygone_3d* limite = contour != nullptr ? contour->Getpolygone() : nullptr;
    for (int32_t i = 0; i < count; ++i) {
        const t_vect2 S = p_shape.Items(i);
        switch (p_projectionMethod) {
        case 0: {
            // With position (2, 1), direction (0, 1) and perpendicular (-1, 0), the shape point
            // (3, 0.5) goes to (1.5, 4) in the plane.
            const t_vect2 plan =
                vect2_add(p_pos2d, vect2_add(vect2_scale(p_dir2d, S[0]), vect2_scale(p_dirPerp2d, S[1])));
            bool dehors = true;
            bool surMoule = false;
            t_vect3 normale{};
            const t_vect3 P =
                p_zone->Point_PlanRef_To_Surface(plan, dehors, triangle, surMoule, normale, true, false,
                                                 p_forceCalculNonFlatZone, {0.0f, 0.0f, 0.0f}, false, false);
            if (!dehors) {
                p_points.ajouter(P);
                if (p_normals != nullptr)
                    p_normals->ajouter(normale);
            }
            break;
        }
        case 1:
            projeter(
                vect3_add(p_pos3d, vect3_add(vect3_scale(p_dir3d, S[0]), vect3_scale(p_dirPerp3d, S[1]))),
                p_norm3d);
            break;
        default: {
            // The shape point is taken in polar form, so that its distance from the position is
            // measured along the surface: (3, 4) becomes a geodesic of length 5, shot about 53
            // degrees from the direction.
            const float r = vect2_length(S);
            const float a = vect2_angle({1.0f, 0.0f}, S);
            const t_vect3 direction = vect3_rotate_axis({0.0f, 0.0f, 0.0f}, p_norm3d, p_dir3d, a);
            t_liste_vect3 normales;
            const std::unique_ptr<t_polygone_3d> geodesique = p_zone->ShootGeodesic(
                p_pos3d, direction, r, &normales, limite, true, r * kFractionAccrochageGeodesique, triangle);
            // Only the geodesic's end matters. It is projected once more along the last normal
            // met, which also supplies the normal to store; an empty geodesic adds no point.
            if (geodesique && geodesique->GetCount() > 0)
                projeter(geodesique->dernier(), normales.GetCount() > 0 ? normales.dernier() : p_norm3d);
            break;
        }
        }
    }
}

} // namespace tv
