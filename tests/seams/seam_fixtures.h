// Zones and sails for seams over real contours and surfaces, and a seam whose inner state the
// tests can see and set.
//
// F1 is the flat sail: the plane mould z = 0 under tack (0, 0, 0), clew (4, 0, 0), head (0, 8, 0)
// and aft head point (0.3, 8, 0); its zone's outline runs through the four corners with the foot
// in four segments and the leech and the luff in two. F2 is a quarter of a cylinder of radius 2
// about the y axis, its zone a four-corner outline on it.
#pragma once

#include "support/analytic_patches.h"
#include "support/flat_sails.h"
#include "support/test_sails.h"

#include "foundation/vect_math.h"
#include "platform/string_list.h"
#include "scene/elt3d_complexe.h"
#include "seams/couture.h"
#include "seams/seam_zone.h"
#include "seams/surface_on_seams.h"
#include "surface/contour_zone.h"
#include "surface/groupe_tissu.h"
#include "surface/skeleton.h"
#include "surface/surface_tarv.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tv::test {

// The outline with p_steps[i] segments on edge i (the last entry repeats the first, as zones
// keep their outlines; the corner indices close on the outline's closing point).
inline std::unique_ptr<t_contour_zone> contour_through(const std::vector<t_vect3>& p_corners,
                                                       const std::vector<int32_t>& p_steps,
                                                       t_skeleton* p_skeleton = nullptr) {
    auto coins = std::make_unique<t_polygone_3d>();
    auto polygone = std::make_unique<t_polygone_3d>();
    auto indices = std::make_unique<t_liste_indice>();
    const size_t n = p_corners.size();
    for (size_t i = 0; i < n; ++i) {
        const t_vect3 A = p_corners[i];
        const t_vect3 B = p_corners[(i + 1) % n];
        coins->ajouter(A);
        indices->ajouter(polygone->GetCount());
        for (int32_t k = 0; k < p_steps[i]; ++k)
            polygone->ajouter(vect3_add_scaled(A, vect3_sub(A, B), float(k) / float(p_steps[i])));
    }
    polygone->fermer();
    coins->fermer();
    indices->ajouter(polygone->GetCount() - 1);
    return std::make_unique<t_contour_zone>(std::move(coins), std::move(polygone), std::move(indices),
                                            nullptr, nullptr, p_skeleton);
}

inline t_triangle f1_triangle() {
    t_triangle t = rectangle_sail_corners(4, 8);
    t.corne = {0.3f, 8, 0};
    return t;
}

// Outline points 0 (tack) to 9 (back at the tack): the foot 0-4, the leech 4-6, the head 6-7,
// the luff 7-9. Corners 0 tack, 1 clew, 2 aft head point, 3 head.
inline std::unique_ptr<t_contour_zone> f1_contour(t_skeleton* p_skeleton = nullptr) {
    const t_triangle t = f1_triangle();
    return contour_through({t.amure, t.ecoute, t.corne, t.drisse}, {4, 2, 1, 2}, p_skeleton);
}

// A sail with a mould and a skeleton on its triangle, and the services seams ask of a sail: the
// modified edges (codes 0 leech, 1 head, 2 luff, 3 foot), the batten catalogue, the shortest
// geodesic and the main outline, each given when set.
class SeamSail : public TestSail {
public:
    SeamSail(std::unique_ptr<t_surface_tarv> p_moule, const t_triangle& p_triangle)
        : TestSail(p_moule.get(), p_triangle), f_mouleProprietaire(std::move(p_moule)) {
        f_skeleton = assemble(p_triangle, {}, nullptr, this);
    }
    ~SeamSail() override { f_skeleton.reset(); }

    bool FillPolysChute(t_polygone_3d& pv_poly, bool p_planDeLattes) const override {
        return Bord(0, pv_poly, p_planDeLattes);
    }
    bool FillPolysCorne(t_polygone_3d& pv_poly, bool p_planDeLattes) const override {
        return Bord(1, pv_poly, p_planDeLattes);
    }
    bool FillPolysGuindant(t_polygone_3d& pv_poly, bool p_planDeLattes) const override {
        return Bord(2, pv_poly, p_planDeLattes);
    }
    bool FillPolysBordure(t_polygone_3d& pv_poly, bool p_planDeLattes) const override {
        return Bord(3, pv_poly, p_planDeLattes);
    }
    bool GetLongueursLattesCalibrees(std::vector<float>& pv_longueurs,
                                     std::vector<std::string>& pv_fournisseurs) const override {
        pv_longueurs = f_longueurs;
        pv_fournisseurs = f_fournisseurs;
        return !f_longueurs.empty() || !f_fournisseurs.empty();
    }
    std::unique_ptr<t_polygone_3d> calculShortestGeodesicDistance(t_vect3 p_pointDep,
                                                                  const t_polygone_3d* p_polygoneArr, bool,
                                                                  int32_t& p_indexOnPolyRef) const override {
        f_geodesiqueDepart = p_pointDep;
        f_geodesiqueCible.vider();
        if (p_polygoneArr != nullptr)
            f_geodesiqueCible.transfererFrom(*p_polygoneArr);
        p_indexOnPolyRef = 0;
        if (f_geodesiqueDroite && p_polygoneArr != nullptr && p_polygoneArr->GetCount() >= 2) {
            // The straight segment to the nearest point of the target.
            const t_PiedSurPolyligne pied = PiedSurPolyligne(*p_polygoneArr, p_pointDep);
            p_indexOnPolyRef = pied.segment;
            auto poly = std::make_unique<t_polygone_3d>();
            poly->ajouter(p_pointDep);
            poly->ajouter(pied.point);
            return poly;
        }
        return f_geodesique ? std::make_unique<t_polygone_3d>(*f_geodesique) : nullptr;
    }
    std::unique_ptr<t_polygone_2d> GetPolygoneProjeteContourPlanPrincipal() const override {
        return f_contourPrincipal ? std::make_unique<t_polygone_2d>(*f_contourPrincipal) : nullptr;
    }
    const t_liste_vect3* GetlistePtsRefPanneau3d2d() const override { return f_ptsRef.get(); }
    const TStringList* GetlisteNomPtsRefPanneau3d2d() const override { return f_nomsPtsRef.get(); }
    ISeamZone* GetPlanRootZone(int32_t p_typePlan) const override {
        const auto it = f_plans.find(p_typePlan);
        return it != f_plans.end() ? it->second : nullptr;
    }
    void GetSpreaderPosFromSpreaderPatchesMeasurements(ISeamZone*, t_liste_vect3& p_pos, t_liste_vect2&,
                                                       TStringList& p_infos, t_liste_indice& p_idRis,
                                                       t_liste_reels& p_largeurs) const override {
        for (size_t k = 0; k < f_spreaders.size(); ++k) {
            p_pos.ajouter(f_spreaders[k]);
            p_infos.Add("Spreader" + std::to_string(k + 1));
            p_idRis.ajouter(-1);
            p_largeurs.Ajouter(f_largeursSpreaders[k]);
        }
    }

    t_elt3d_complexe* GetCopieMaillagePanneauPourModeProjectionSurMaillagePanneau(bool p_reset) override {
        f_resetsMaillagePanneau.push_back(p_reset);
        return f_maillagePanneau.get();
    }

    std::string Getfilename() const override { return f_filename; }
    int32_t Getvisu_maillage_yarnsMode() const override { return f_yarnsMode; }
    bool Getvisu_maillage_yarnsAllBlack() const override { return f_yarnsAllBlack; }
    const t_listeGroupTissu* GetListeGroupeTissu() const override { return f_groupes.get(); }

    // Publishes a named reference point.
    void AddPointRef(const std::string& p_nom, t_vect3 p_point) {
        if (!f_ptsRef) {
            f_ptsRef = std::make_unique<t_liste_vect3>();
            f_nomsPtsRef = std::make_unique<TStringList>();
        }
        f_ptsRef->ajouter(p_point);
        f_nomsPtsRef->Add(p_nom);
    }

    std::unique_ptr<t_surface_tarv> f_mouleProprietaire;
    std::unique_ptr<t_polygone_3d> f_bords[4];
    mutable bool f_bordPlanDeLattes = false;
    std::vector<float> f_longueurs;
    std::vector<std::string> f_fournisseurs;
    std::unique_ptr<t_polygone_3d> f_geodesique;
    // The shortest geodesic is the straight segment to the target's nearest point.
    bool f_geodesiqueDroite = false;
    mutable t_vect3 f_geodesiqueDepart{};
    mutable t_polygone_3d f_geodesiqueCible;
    std::unique_ptr<t_polygone_2d> f_contourPrincipal;
    std::unique_ptr<t_liste_vect3> f_ptsRef;
    std::unique_ptr<TStringList> f_nomsPtsRef;
    std::map<int32_t, ISeamZone*> f_plans;
    std::vector<t_vect3> f_spreaders;
    std::vector<float> f_largeursSpreaders;
    // The panel mesh handed out for projections, and the reset flag of every request.
    std::unique_ptr<t_elt3d_complexe> f_maillagePanneau;
    std::vector<bool> f_resetsMaillagePanneau;
    std::string f_filename;
    int32_t f_yarnsMode = 0;
    bool f_yarnsAllBlack = false;
    std::unique_ptr<t_listeGroupTissu> f_groupes;

private:
    bool Bord(int p_code, t_polygone_3d& pv_poly, bool p_planDeLattes) const {
        f_bordPlanDeLattes = p_planDeLattes;
        if (!f_bords[p_code])
            return false;
        pv_poly.transfererFrom(*f_bords[p_code]);
        return true;
    }
};

// F1: the flat sail on the plane mould z = p_z, with a mould wider than the sail.
inline std::unique_ptr<SeamSail> f1_sail(float p_z = 0.0f) {
    return std::make_unique<SeamSail>(std::make_unique<FlatSailMould>(p_z), f1_triangle());
}

// A zone over a real contour, alone or on a sail. It places plane points on the sail as an
// ordinary zone does: the plane point, moved through the origin replacement when asked, taken
// onto the surface by the skeleton along the plane normal. It shoots geodesics straight on in the
// tangent plane at the start on a flat sail (exact), and across the surface's mesh otherwise.
class TestZone : public ISeamZone {
public:
    TestZone() : f_contour_zone(f1_contour()) {}
    TestZone(SeamSail& p_sail, std::unique_ptr<t_contour_zone> p_contour)
        : f_contour_zone(std::move(p_contour)), f_voile(&p_sail) {}
    // F1's zone on its sail.
    explicit TestZone(SeamSail& p_sail) : TestZone(p_sail, f1_contour(p_sail.Getskeleton())) {}

    t_contour_zone* Getcontour() override {
        return f_contour_courant ? f_contour_courant.get() : f_contour_zone.get();
    }
    t_contour_zone* Getcontour_zone() override { return f_contour_zone.get(); }
    ISailContext* GetVoile() override { return f_voile; }
    int32_t GetType_Plan() override { return f_typePlan; }
    std::string GetidentificateurZone() override { return f_identificateur; }
    int32_t GetTypeDelimitationPanneau() const override { return f_delimitation; }
    void RemplirListePolysCoutures(t_setTypeCouture p_types, std::vector<t_couture*>& p_out) override {
        for (t_couture* c : f_coutures)
            if (p_types.Contains(c->GetTypeCouture()))
                p_out.push_back(c);
    }

    using ISeamZone::Point_PlanRef_To_Surface;
    t_vect3 Point_PlanRef_To_Surface(t_vect2 p_Point, bool& pv_out,
                                     ptr_triangleSurface& pv_ptr_triangleSurface, bool& pv_interOnMould,
                                     t_vect3& pv_normale, bool p_UseNearestTriangleIfNoInterFound,
                                     bool p_flatVoileSk, bool p_forceCalculNonFlatZone,
                                     t_vect3 p_RefPlanOriginReplacementPoint,
                                     bool p_UseRefPlanOriginReplacementPoint,
                                     bool p_ExcludeSurfaceMargin) override {
        f_appels.push_back({p_Point, p_UseRefPlanOriginReplacementPoint, p_RefPlanOriginReplacementPoint});
        t_contour_zone& O = p_forceCalculNonFlatZone ? *Getcontour_zone() : *Getcontour();
        t_vect3 P = O.Coord3D_PointProjete(p_Point);
        const t_vect3 n = O.GetPlanRef_Normale();
        pv_ptr_triangleSurface = nullptr;
        pv_interOnMould = false;
        pv_normale = n;
        if (p_flatVoileSk) {
            pv_out = false;
            return P;
        }
        if (p_UseRefPlanOriginReplacementPoint)
            P = vect3_add_scaled(
                P, n, vect3_dot(n, vect3_sub(O.GetBarycentre_coins(), p_RefPlanOriginReplacementPoint)));
        t_skeleton* skeleton = f_voile != nullptr ? f_voile->Getskeleton() : nullptr;
        if (skeleton == nullptr) {
            pv_out = true;
            return P;
        }
        const t_vect3 R = skeleton->Point_Surface(GetSurfaceReferenceType(), P, n, pv_out,
                                                  pv_ptr_triangleSurface, pv_interOnMould,
                                                  p_UseNearestTriangleIfNoInterFound, p_ExcludeSurfaceMargin);
        if (pv_ptr_triangleSurface != nullptr)
            pv_normale = pv_ptr_triangleSurface->normal;
        return R;
    }
    t_vect3 Point3d_To_Surface_WithLocalNormalVect(t_vect3 p_Point, bool& p_out,
                                                   ptr_triangleSurface& p_ptr_triangleSurface) override {
        t_skeleton* skeleton = f_voile != nullptr ? f_voile->Getskeleton() : nullptr;
        if (skeleton == nullptr)
            return ISeamZone::Point3d_To_Surface_WithLocalNormalVect(p_Point, p_out, p_ptr_triangleSurface);
        return skeleton->Point3d_To_Surface_WithLocalNormalVect(GetSurfaceReferenceType(), p_Point,
                                                                Getcontour()->GetPlanRef_Normale(), p_out,
                                                                p_ptr_triangleSurface);
    }
    t_vect3 Point3d_To_Surface(t_vect3 p_Point, bool& p_out,
                               ptr_triangleSurface& p_ptr_triangleSurface) override {
        t_skeleton* skeleton = f_voile != nullptr ? f_voile->Getskeleton() : nullptr;
        if (skeleton == nullptr)
            return ISeamZone::Point3d_To_Surface(p_Point, p_out, p_ptr_triangleSurface);
        bool surMoule = false;
        return skeleton->Point_Surface(GetSurfaceReferenceType(), p_Point, Getcontour()->GetPlanRef_Normale(),
                                       p_out, p_ptr_triangleSurface, surMoule, true, false);
    }
    // The surface's geodesic of the seam, or the polyline the test gives (each point without
    // triangle, method 9, report "given").
    std::unique_ptr<t_polygone_3d>
    geodesic(t_couture& p_couture, std::vector<ptr_triangleSurface>& p_refTriangle, float p_precision,
             int32_t p_nbIterationMax, int32_t& p_methodUsed, std::string& p_DebugInfoCalc,
             bool p_useLocalNormalVect, int32_t p_debugParam, bool p_ForceHautePrecisionAuxExtremites,
             bool p_ForceMoyenne) override {
        f_geodesiques.push_back({p_precision, p_nbIterationMax, p_useLocalNormalVect, p_debugParam,
                                 p_ForceHautePrecisionAuxExtremites, p_ForceMoyenne});
        if (f_geodesiqueDonnee) {
            p_refTriangle.assign(static_cast<size_t>(f_geodesiqueDonnee->GetCount()), nullptr);
            p_methodUsed = 9;
            p_DebugInfoCalc = "given";
            return std::make_unique<t_polygone_3d>(*f_geodesiqueDonnee);
        }
        t_surface_tarv* surface = f_voile != nullptr ? f_voile->f_moule : nullptr;
        if (surface == nullptr)
            return ISeamZone::geodesic(p_couture, p_refTriangle, p_precision, p_nbIterationMax, p_methodUsed,
                                       p_DebugInfoCalc, p_useLocalNormalVect, p_debugParam,
                                       p_ForceHautePrecisionAuxExtremites, p_ForceMoyenne);
        return geodesic_M2(*surface, p_couture, this, p_refTriangle, p_precision, p_nbIterationMax,
                           p_methodUsed, p_DebugInfoCalc, p_useLocalNormalVect, p_debugParam,
                           p_ForceHautePrecisionAuxExtremites, p_ForceMoyenne);
    }
    int32_t GetIndiceCouture(const t_couture* p_couture) const override {
        const auto it = std::find(f_coutures.begin(), f_coutures.end(), p_couture);
        return it != f_coutures.end() ? static_cast<int32_t>(it - f_coutures.begin()) : -1;
    }
    int32_t GetNbPanneaux() const override { return static_cast<int32_t>(f_groupesPanneaux.size()); }
    std::string GetGroupeTissuPanneau(int32_t p_indice) const override {
        return p_indice >= 0 && p_indice < GetNbPanneaux() ? f_groupesPanneaux[size_t(p_indice)]
                                                           : std::string();
    }
    const t_liste_infosLatte& ListeInfosSlides() override { return f_infosSlides; }
    const t_liste_infosLatte& ListeInfosPenons() override { return f_infosPenons; }
    bool EstZoneRacineDuPlan() override { return f_racine; }
    ISeamZone* GetZoneRacinePlan() override { return f_zoneRacine; }
    bool GetUVParams(t_UVParams& pv_params) override {
        if (f_UVParams)
            pv_params = *f_UVParams;
        return f_UVParams.has_value();
    }

    std::unique_ptr<t_polygone_3d> ShootGeodesic(t_vect3 p_start, t_vect3 p_direction, float p_length,
                                                 t_liste_vect3* p_normals, const t_polygone_3d*, bool, float,
                                                 ptr_triangleSurface p_startTriangle) override {
        f_tirs.push_back({p_start, p_direction, p_length, p_startTriangle});
        t_surface_tarv* surface = f_voile != nullptr ? f_voile->f_moule : nullptr;
        if (surface != nullptr && dynamic_cast<PlaneMould*>(surface) == nullptr) {
            // A curved sail: the surface's own shot, in the normal plane at the start.
            ptr_triangleSurface depart = p_startTriangle;
            if (depart == nullptr) {
                bool dehors = false;
                Point3d_To_Surface_WithLocalNormalVect(p_start, dehors, depart);
            }
            const t_vect3 n = depart != nullptr ? depart->normal : Getcontour()->GetPlanRef_Normale();
            std::vector<ptr_triangleSurface> triangles;
            auto tir = surface->TirGeodesic(p_start, p_direction, depart, 0, 0, 0, 0, n, triangles, p_length);
            if (p_normals != nullptr)
                for (ptr_triangleSurface t : triangles)
                    p_normals->ajouter(t != nullptr ? t->normal : n);
            return tir;
        }
        // A flat sail: straight on in the plane at the start, exact.
        t_vect3 n = p_startTriangle != nullptr ? p_startTriangle->normal : Getcontour()->GetPlanRef_Normale();
        vect3_normalize(n);
        t_vect3 t = vect3_cross(n, vect3_cross(p_direction, n));
        vect3_normalize(t);
        auto poly = std::make_unique<t_polygone_3d>();
        for (int k = 0; k <= 10; ++k) {
            poly->ajouter(vect3_add_scaled(p_start, t, p_length * float(k) / 10.0f));
            if (p_normals != nullptr)
                p_normals->ajouter(n);
        }
        return poly;
    }

    // One plane-to-surface projection asked of the zone.
    struct Appel {
        t_vect2 point;
        bool remplacement;
        t_vect3 origine;
    };
    // The arguments of one geodesic asked of the zone.
    struct Geodesique {
        float precision;
        int32_t iterations;
        bool normalesLocales;
        int32_t debug;
        bool hautePrecisionExtremites;
        bool moyenne;
    };
    struct Tir {
        t_vect3 start;
        t_vect3 direction;
        float length;
        ptr_triangleSurface triangle;
    };

    std::unique_ptr<t_contour_zone> f_contour_zone;
    std::unique_ptr<t_contour_zone> f_contour_courant;
    SeamSail* f_voile = nullptr;
    int32_t f_typePlan = 1;
    std::string f_identificateur;
    int32_t f_delimitation = 0;
    // The seams the zone lists, in order; the tests own them.
    std::vector<t_couture*> f_coutures;
    std::vector<Appel> f_appels;
    std::vector<Tir> f_tirs;
    std::vector<Geodesique> f_geodesiques;
    std::unique_ptr<t_polygone_3d> f_geodesiqueDonnee;
    bool f_racine = false;
    ISeamZone* f_zoneRacine = nullptr;
    // The material group of each panel; the panel count.
    std::vector<std::string> f_groupesPanneaux;
    t_liste_infosLatte f_infosSlides;
    t_liste_infosLatte f_infosPenons;
    std::optional<t_UVParams> f_UVParams;
};

// F2: a quarter of a cylinder of radius 2 about the y axis, from x = 2 round to z = 2, y from 0
// to 4, finely meshed.
constexpr double kRayonF2 = 2.0;

inline t_vect3 f2_point(double p_angle, double p_y) {
    return v3(kRayonF2 * std::cos(p_angle), p_y, kRayonF2 * std::sin(p_angle));
}

inline std::unique_ptr<SeamSail> f2_sail() {
    auto moule = std::make_unique<OnePatchSurface>([]() -> std::unique_ptr<t_patch> {
        auto p = cylinder_patch(0, kRayonF2, 4.0, std::numbers::pi / 2);
        p->genererMaillagePatchSurface(40, 40, {}, {}, {}, {}, false, {}, false, {});
        p->updateTrianglesList();
        return p;
    });
    t_triangle t;
    t.amure = f2_point(0.3, 0.5);
    t.ecoute = f2_point(1.3, 0.5);
    t.corne = f2_point(1.3, 3.5);
    t.drisse = f2_point(0.3, 3.5);
    return std::make_unique<SeamSail>(std::move(moule), t);
}

// F2's zone; its geodesics are shot across the cylinder's mesh, so that placements by geodesics can
// be told from straight ones.
class CylinderZone : public TestZone {
public:
    explicit CylinderZone(SeamSail& p_sail)
        : TestZone(p_sail, contour_through({f2_point(0.3, 0.5), f2_point(1.3, 0.5), f2_point(1.3, 3.5),
                                            f2_point(0.3, 3.5)},
                                           {4, 4, 4, 4}, p_sail.Getskeleton())) {}
};

// Plane point at fraction p_t along segment p_segment of the contour's projected outline.
inline t_vect2 on_projected(t_contour_zone& p_contour, int32_t p_segment, float p_t) {
    const t_polygone_2d& proj = p_contour.Getpolygone_projete();
    const t_vect2 A = proj.Items(p_segment);
    const t_vect2 B = proj.Items(p_segment + 1);
    return vect2_add_scaled(A, vect2_sub(A, B), p_t);
}

// 3D point at fraction p_t along segment p_segment of the contour's outline.
inline t_vect3 on_outline(t_contour_zone& p_contour, int32_t p_segment, float p_t) {
    const t_polygone_3d& poly = *p_contour.Getpolygone();
    const t_vect3 A = poly.Items(p_segment);
    const t_vect3 B = poly.Items(p_segment + 1);
    return vect3_add_scaled(A, vect3_sub(A, B), p_t);
}

inline t_res_idpoly ends(t_vect2 p_p1, int32_t p_i1, t_vect2 p_p2, int32_t p_i2) {
    t_res_idpoly r;
    r.point = {p_p1, p_p2};
    r.indice = {p_i1, p_i2};
    r.nombre = 2;
    r.inter_Ok = true;
    return r;
}

// A seam whose protected state the tests read and fill.
class SeamProbe : public t_couture {
public:
    using t_couture::t_couture;
    SeamProbe(const SeamProbe&) = default;
    std::unique_ptr<t_couture> get_copie() const override { return std::make_unique<SeamProbe>(*this); }

    // On F1's zone: end 1 a quarter along the foot's second segment, end 2 halfway up the
    // leech's first segment.
    static std::unique_ptr<SeamProbe> on(ISeamZone& p_zone, t_type_courbe p_type = t_type_courbe::parabolik,
                                         bool p_creeFromScript = false, int32_t p_precision = 60) {
        t_contour_zone& c = *p_zone.Getcontour();
        return std::make_unique<SeamProbe>(
            &p_zone, ends(on_projected(c, 1, 0.25f), 1, on_projected(c, 4, 0.5f), 4), 0.01f, p_type,
            kDispoContraintesDefaut, p_creeFromScript, false, false, p_precision);
    }

    using t_couture::f_additionalMassSettings;
    using t_couture::f_battenFSISettings;
    using t_couture::f_BattenMechProp;
    using t_couture::f_CoutureDansPlanProjection;
    using t_couture::f_dispoContraintes;
    using t_couture::f_GeodesikReference;
    using t_couture::f_indiceCoinAv1;
    using t_couture::f_indiceCoinAv2;
    using t_couture::f_ip1;
    using t_couture::f_ip2;
    using t_couture::f_ListeBattenInternalPoints;
    using t_couture::f_ListeLienPointCourbeExterne;
    using t_couture::f_listeReefEyeletProp;
    using t_couture::f_ListeVariablePointControle;
    using t_couture::f_LongueurLatteOrElemMesuree;
    using t_couture::f_LongueurLatteOrElemMesuree_ok;
    using t_couture::f_maillage_3d_ok;
    using t_couture::f_PanelTakeUpParams;
    using t_couture::f_pointDeb;
    using t_couture::f_PointDebAncreSurContourEtendu;
    using t_couture::f_pointFin;
    using t_couture::f_PointFinAncreSurContourEtendu;
    using t_couture::f_polyCoinsZonePrevPourReconstructionSelonContraintes;
    using t_couture::f_polygone2d_projection;
    using t_couture::f_polygone2d_projection_ok;
    using t_couture::f_polygone3d;
    using t_couture::f_polygone3d_Ok;
    using t_couture::f_polygoneFenetre;
    using t_couture::f_position_pince;
    using t_couture::f_refTrianglesSurface;
    using t_couture::f_signature_Pano;
    using t_couture::f_valeur_pince;
    using t_couture::f_valide;
    using t_couture::f_WaveParams;
    using t_couture::InvaliderSiTrianglesPerimes;
};

} // namespace tv::test
