// Sails made in code for the sail-design tests: laws on a triangle and the skeleton assembled
// from them, surfaces of one analytic patch, and a sail context holding them.
#pragma once

#include "support/analytic_patches.h"

#include "curves/courbe_parabolik.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "seams/seam_zone.h"
#include "surface/sail_context.h"
#include "surface/skeleton.h"
#include "surface/surface_tarv.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tv::test {

// A parabolic law from p1 to p2 with depth Va along p_dir (a unit direction scaled by the chord).
inline std::unique_ptr<t_courbe_parabolik> law(t_vect3 p1, t_vect3 p2, t_vect3 p_dir, float p_va = 0.0f) {
    const float lc = vect3_distance(p1, p2);
    auto c = std::make_unique<t_courbe_parabolik>(p1, p2, vect3_scale(p_dir, lc));
    c->SetVa(p_va);
    return c;
}

// The eight laws on the corners: round laws in the sail plane (depth along the in-plane
// perpendicular given per edge), tilt laws across it (z); depths per edge as given.
struct LawDepths {
    float chute = 0, corne = 0, guindant = 0, bordure = 0;
    float deversChute = 0, deversCorne = 0, deversGuindant = 0, deversBordure = 0;
};

inline t_skeleton::LoisContour laws_on(const t_triangle& t, const LawDepths& d = {}) {
    auto inplane = [](t_vect3 a, t_vect3 b) {
        t_vect3 v = vect3_cross({0, 0, 1}, point3d_sub(b, a));
        vect3_normalize(v);
        return v;
    };
    const t_vect3 z{0, 0, 1};
    t_skeleton::LoisContour lois;
    lois[t_skeleton::kChuteRond] = law(t.ecoute, t.corne, inplane(t.ecoute, t.corne), d.chute);
    lois[t_skeleton::kChuteDevers] = law(t.ecoute, t.corne, z, d.deversChute);
    lois[t_skeleton::kCorneRond] = law(t.drisse, t.corne, inplane(t.drisse, t.corne), d.corne);
    lois[t_skeleton::kCorneDevers] = law(t.drisse, t.corne, z, d.deversCorne);
    lois[t_skeleton::kGuindantRond] = law(t.amure, t.drisse, inplane(t.amure, t.drisse), d.guindant);
    lois[t_skeleton::kGuindantDevers] = law(t.amure, t.drisse, z, d.deversGuindant);
    lois[t_skeleton::kBordureRond] = law(t.amure, t.ecoute, inplane(t.amure, t.ecoute), d.bordure);
    lois[t_skeleton::kBordureDevers] = law(t.amure, t.ecoute, z, d.deversBordure);
    return lois;
}

inline std::unique_ptr<t_skeleton> assemble(const t_triangle& t, const LawDepths& d = {},
                                            std::unique_ptr<t_Sections> p_sections = nullptr,
                                            ISailContext* p_sail = nullptr) {
    return t_skeleton::Assembler(p_sail, t, laws_on(t, d), std::move(p_sections));
}

// A surface of one meshed patch, made by p_make.
class OnePatchSurface : public t_surface_tarv {
public:
    using MakePatch = std::function<std::unique_ptr<t_patch>()>;
    explicit OnePatchSurface(MakePatch p_make) : f_make(std::move(p_make)) {}
    std::string_view GetClassName() const override { return "OnePatchSurface"; }
    void BuildSurface() override {
        t_surface_tarv::BuildSurface();
        FreePatches();
        f_patch_liste = std::make_unique<TOwnedList<t_patch>>();
        f_nbPatchHorizontaux = 1;
        f_nbPatchVerticaux = 1;
        f_patch_liste->Add(f_make());
        lierTrianglesEntrePatchs();
        f_surface_is_OK = true;
    }

private:
    MakePatch f_make;
};

// A mould: the plane z = p_z over x in [x0, x0 + w], y in [y0, y0 + h] (by default [-8, 2] x
// [-4, 16]), meshed 8 x 8.
class PlaneMould : public OnePatchSurface {
public:
    explicit PlaneMould(float p_z, double x0 = -8, double y0 = -4, double w = 10, double h = 20)
        : OnePatchSurface([=, z = static_cast<double>(p_z)]() -> std::unique_ptr<t_patch> {
              auto p = std::make_unique<AnalyticPatch>(
                  0, [=](double s, double t) { return v3(x0 + t * w, y0 + s * h, z); },
                  [](double, double) { return v3(0, 0, 1); });
              p->genererMaillagePatchSurface(8, 8, {}, {}, {}, {}, false, {}, false, {});
              p->updateTrianglesList();
              return p;
          }) {}
};

// A sail holding a mould surface (or none) and, when given, its skeleton; it hands out the tack
// and the clew of its triangle. Every other service answers nothing (no edge, no plan, no
// outline, empty texts, identity frames): the sails of the tests derive from it and give what
// they answer.
class TestSail : public ISailContext {
public:
    explicit TestSail(t_surface_tarv* p_moule = nullptr, const t_triangle& p_triangle = {})
        : f_triangle(p_triangle), f_moule(p_moule) {}
    bool GetTackAndClew(t_vect3& pv_amure, t_vect3& pv_ecoute) const override {
        pv_amure = f_triangle.amure;
        pv_ecoute = f_triangle.ecoute;
        return true;
    }
    t_surface_tarv* GetSurfaceSuivantType(int32_t) const override { return f_moule; }
    t_surface_tarv* GetsurfaceMoule() const override { return f_moule; }
    t_skeleton* Getskeleton() const override { return f_skeleton.get(); }
    bool FillPolysChute(t_polygone_3d&, bool) const override { return false; }
    bool FillPolysCorne(t_polygone_3d&, bool) const override { return false; }
    bool FillPolysGuindant(t_polygone_3d&, bool) const override { return false; }
    bool FillPolysBordure(t_polygone_3d&, bool) const override { return false; }
    bool GetLongueursLattesCalibrees(std::vector<float>&, std::vector<std::string>&) const override {
        return false;
    }
    std::unique_ptr<t_polygone_3d> calculShortestGeodesicDistance(t_vect3, const t_polygone_3d*, bool,
                                                                  int32_t&) const override {
        return nullptr;
    }
    std::unique_ptr<t_polygone_2d> GetPolygoneProjeteContourPlanPrincipal() const override { return nullptr; }
    t_methode_maillage GetMethodeMailleurDefaultSeamLayout() const override {
        return t_methode_maillage::MAILLAGE_COUTURE;
    }
    t_methode_maillage GetMethodeMailleurDefaultPatchLayout() const override {
        return t_methode_maillage::MAILLAGE_AUTO;
    }
    // Every real pass shown, without a limit per script: what a new sail's display starts with.
    float Getratio_fibreRepresentation() const override { return 100.0f; }
    int32_t GetmaxNumberDisplayedPasses() const override { return -1; }
    const t_liste_vect3* GetlistePtsRefPanneau3d2d() const override { return nullptr; }
    const TStringList* GetlisteNomPtsRefPanneau3d2d() const override { return nullptr; }
    ISeamZone* GetPlanRootZone(int32_t) const override { return nullptr; }
    // The outline of the root zone the sail gives, so that a test sail gives both at once.
    t_contour_zone* GetPlanRootContour(int32_t p_typePlan) const override {
        ISeamZone* zone = GetPlanRootZone(p_typePlan);
        return zone != nullptr ? zone->Getcontour() : nullptr;
    }
    t_plan_de_coupe* GetPlanOfKind(int32_t) const override { return nullptr; }
    std::string GetTempFolder() const override { return {}; }
    const t_listeGroupTissu* GetListeGroupeTissu() const override { return nullptr; }
    t_mat44 GetPositionMaillage3dSansReCalcul() const override { return mat44_identity(); }
    t_fourreau* Getfourreau() const override { return nullptr; }
    void FillListeSlidesBattensReefsOnEdge(int32_t, t_polygone_3d&, t_liste_indice&,
                                           std::vector<t_couture*>*) const override {}
    t_elt3d_complexe* GetCopieMaillagePanneauPourModeProjectionSurMaillagePanneau(bool) override {
        return nullptr;
    }
    std::string Getfilename() const override { return {}; }
    const t_polygone_3d* GetpolyCintreMat() const override { return nullptr; }
    t_vect3 GetBasePataras() const override { return {0, 0, 0}; }
    t_mat44 GetrepInfosMatPataras() const override { return mat44_identity(); }
    const t_polygone_2d* GetguindantBeforeBroadSeamingReel() override { return nullptr; }
    bool Getvisu_maillage_panneaux_with_outline() const override { return false; }
    int32_t Getvisu_maillage_yarnsMode() const override { return 0; }
    bool Getvisu_maillage_yarnsAllBlack() const override { return false; }
    void GetSpreaderPosFromSpreaderPatchesMeasurements(ISeamZone*, t_liste_vect3&, t_liste_vect2&,
                                                       TStringList&, t_liste_indice&,
                                                       t_liste_reels&) const override {}

    t_triangle f_triangle;
    t_surface_tarv* f_moule = nullptr;
    std::unique_ptr<t_skeleton> f_skeleton;
};

} // namespace tv::test
