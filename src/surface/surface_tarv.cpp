/*
 * Keeps the state of a surface made of a grid of triangulated patches: when it must be built, how
 * its patches are joined, its area and the display settings. toutInvalider and transfererFrom
 * lower f_surface_is_OK, and superficie and projeterMesh call BuildSurface when they find it down.
 * Display meshes have flags of their own, which the setters lower. Triangles point at each other
 * across patches, so ForgetTriangles runs before the patches are emptied or joined anew.
 * Operations that have no answer here end in NotProvided.
 */
#include "surface/surface_tarv.h"

#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "scene/elt3d_complexe.h"
#include "surface/definition_surface.h"
#include "surface/sail_context.h"
#include "surface/skeleton.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace tv {

namespace {

// The nearest-point threshold is the squared tack-clew distance divided by this (one hundredth
// of the distance).
constexpr float kThresholdDivisor = 10000.0f;

// Measures against the stored value, not the last one asked for, so a run of tiny steps takes
// effect once their sum passes kSettingChange. A NaN fails the comparison and leaves the field as
// it was.
bool set_if_changed(float& p_field, float p_value) {
    if (std::fabs(p_value - p_field) > kSettingChange) {
        p_field = p_value;
        return true;
    }
    return false;
}

} // namespace

t_surface_tarv::t_surface_tarv()
    : f_courburePrincipales(std::make_unique<t_liste_polygone_3d>()),
      f_courburePrincipalesInverses(std::make_unique<t_liste_Boolean>()),
      f_courburePrincipalesAffichees(std::make_unique<t_liste_polygone_3d>()) {}

t_surface_tarv::~t_surface_tarv() = default;

// Must not return: the value-returning operations below have no return statement after calling it,
// and running off their end would be undefined behaviour.
void t_surface_tarv::NotProvided(std::string_view p_operation) const {
    raise_not_provided(GetClassName(), p_operation);
}

void t_surface_tarv::copie(const t_surface_tarv&) {
    NotProvided("copie");
}
t_polygone_3d* t_surface_tarv::GetContour3D() {
    NotProvided("GetContour3D");
}
t_liste_indice* t_surface_tarv::Getindices_coins() {
    NotProvided("Getindices_coins");
}
t_elt3d_complexe* t_surface_tarv::GetMaillage_skelette() {
    NotProvided("GetMaillage_skelette");
}
t_elt3d_complexe* t_surface_tarv::GetMaillage3D() {
    NotProvided("GetMaillage3D");
}
t_elt3d_complexe* t_surface_tarv::get_maillageVerticales() {
    NotProvided("get_maillageVerticales");
}
t_vect3 t_surface_tarv::Coord3D(int32_t, float, float) {
    NotProvided("Coord3D");
}
bool t_surface_tarv::intersectionDroite(t_vect3, t_vect3, t_bicubicSurfPoint&) {
    NotProvided("intersectionDroite");
}
std::unique_ptr<t_polygone_3d_bicubic_surf> t_surface_tarv::intersectionContourPlan(t_vect3, t_vect3,
                                                                                    t_vect3) {
    NotProvided("intersectionContourPlan");
}
t_bicubicSurfPoint t_surface_tarv::point_aCondition_perpGu(const t_bicubicSurfPoint&, float) {
    NotProvided("point_aCondition_perpGu");
}
t_vect3 t_surface_tarv::Surf_Pt_Guindant_a(float, float&, int32_t&) {
    NotProvided("Surf_Pt_Guindant_a");
}
t_bicubicSurfPoint t_surface_tarv::Surf_Pt_Guindant_a(float) {
    NotProvided("Surf_Pt_Guindant_a");
}
t_vect3 t_surface_tarv::calculNormale(int32_t, float, float) {
    NotProvided("calculNormale");
}
bool t_surface_tarv::cote_z(float, float, float&) {
    NotProvided("cote_z");
}
// The two exports do nothing instead of raising, so a caller may ask for them on a surface that
// writes no triangles.
void t_surface_tarv::ExportSurfaceTriangle(const std::string&) {}
void t_surface_tarv::ExportSurfaceTriangle2(const std::string&) {}
void t_surface_tarv::remplir_Poly3D_avec_contour_sans_guindant(t_polygone_3d&) {
    NotProvided("remplir_Poly3D_avec_contour_sans_guindant");
}
void t_surface_tarv::FillListPointSurfaceUsingVerticals(int32_t&, int32_t&, t_liste_vect3*,
                                                        t_liste_polygone_3d*, bool) {
    NotProvided("FillListPointSurfaceUsingVerticals");
}
void t_surface_tarv::FillListPointSurfaceUsingHorizontals(int32_t&, int32_t&, t_liste_vect3*,
                                                          t_liste_polygone_3d*, bool) {
    NotProvided("FillListPointSurfaceUsingHorizontals");
}

// Sets only the nearest-point threshold, a squared distance. With tack and clew 5 apart it is 25 /
// 10000 = 0.0025, the square of 0.05. Without a sail, or when the sail gives no tack and clew, it
// falls back to 1. f_surface_is_OK is left untouched.
void t_surface_tarv::BuildSurface() {
    t_vect3 amure{};
    t_vect3 ecoute{};
    // Goes straight to the definition's sail; unlike GetSail, it does not look at this surface's
    // own f_parent.
    ISailContext* sail = f_definition_surface != nullptr ? f_definition_surface->f_parent : nullptr;
    if (sail != nullptr && sail->GetTackAndClew(amure, ecoute))
        f_seuilDistanceCarre = vect3_distance_sq(amure, ecoute) / kThresholdDivisor;
    else
        f_seuilDistanceCarre = 1.0f;
}

// Takes over settings, not geometry: the patch list is neither copied nor emptied.
// f_definition_surface and f_ptr_repartition are copied as pointers, so both surfaces then refer
// to the same objects, which must outlive them both.
void t_surface_tarv::transfererFrom(const t_surface_tarv& p_source) {
    f_parent = p_source.f_parent;
    f_type_visu_courbures = p_source.f_type_visu_courbures;
    f_amplituteAffichageCourburesPrincipales = p_source.f_amplituteAffichageCourburesPrincipales;
    f_ScaleAffichageCourburesGauss = p_source.f_ScaleAffichageCourburesGauss;
    f_OffsetAffichageCourburesGauss = p_source.f_OffsetAffichageCourburesGauss;
    f_minAffichageCourburesGauss = p_source.f_minAffichageCourburesGauss;
    f_maxAffichageCourburesGauss = p_source.f_maxAffichageCourburesGauss;
    f_AffichageCourburesGaussSmoothed = p_source.f_AffichageCourburesGaussSmoothed;
    f_distanceMaxPourDiffPanelMoule = p_source.f_distanceMaxPourDiffPanelMoule;
    f_modeCouleurAffichageCourburesGauss = p_source.f_modeCouleurAffichageCourburesGauss;
    f_isSurfaceProjetee = p_source.f_isSurfaceProjetee;
    f_definition_surface = p_source.f_definition_surface;
    f_nbPatchHorizontaux = p_source.f_nbPatchHorizontaux;
    f_nbPatchVerticaux = p_source.f_nbPatchVerticaux;
    f_currentIdPatch = p_source.f_currentIdPatch;
    f_ptr_repartition = p_source.f_ptr_repartition;
    f_factAmpl = p_source.f_factAmpl;
    f_WithVolume = p_source.f_WithVolume;
    f_AmMoule = p_source.f_AmMoule;
    f_EcMoule = p_source.f_EcMoule;
    f_DrMoule = p_source.f_DrMoule;
    f_CoMoule = p_source.f_CoMoule;
    f_SurfaceMode = p_source.f_SurfaceMode;
    f_seuilDistanceCarre = p_source.f_seuilDistanceCarre;
    f_modePonderation = p_source.f_modePonderation;
    f_headPennantLength = p_source.f_headPennantLength;
    f_recouvrementMaillageBordure = p_source.f_recouvrementMaillageBordure;
    f_recouvrementMaillageTetiere = p_source.f_recouvrementMaillageTetiere;
    f_recouvrementMaillageGuindant = p_source.f_recouvrementMaillageGuindant;
    f_debug = p_source.f_debug;
    // This surface's displays no longer match what it holds; they are freed, not kept.
    f_maillage3D.reset();
    f_maillage3D_is_Ok = false;
    f_maillageVerticales.reset();
    f_maillageVerticales_is_Ok = false;
    f_maillage_courbures_principales.reset();
    f_maillage_courbures_principales_is_Ok = false;
    f_maillage_courbures_gauss.reset();
    f_maillage_courbures_gauss_is_Ok = false;
    // With this flag down the next superficie builds again under the settings just received, which
    // also works out anew the threshold copied above.
    f_surface_is_OK = false;
    f_surface_basic_for_display_is_OK = false;
    f_currentTriangle = nullptr;
}

void t_surface_tarv::projeterMesh(t_elt3d_complexe*) {
    if (!f_surface_is_OK)
        BuildSurface();
    f_isSurfaceProjetee = true;
}

// Only a missing list is caught here; the index goes to the list as it is.
t_patch* t_surface_tarv::GetPatch(int32_t i) const {
    if (!f_patch_liste)
        throw std::out_of_range("t_surface_tarv.GetPatch: the surface has no patches");
    return f_patch_liste->Items(i);
}

// Drops the remembered triangle of the surface and of each patch. The loop uses f_patch_liste
// unchecked, so GetNbPatchs must give 0 when there is no list.
void t_surface_tarv::ForgetTriangles() {
    f_currentTriangle = nullptr;
    for (int32_t i = 0; i < GetNbPatchs(); ++i)
        f_patch_liste->Items(i)->f_currentTriangle = nullptr;
    // Moves on even when there are no patches, so a generation noted earlier no longer matches
    // after any call.
    ++f_meshGeneration;
}

void t_surface_tarv::FreePatches() {
    // Has to come before Clear: afterwards the loop in ForgetTriangles would find no patches left
    // to reset.
    ForgetTriangles();
    if (f_patch_liste)
        f_patch_liste->Clear();
}

// Joins the separate patch meshes into one that can be walked across. Patches lie row by row,
// f_nbPatchHorizontaux to a row; each has a grid of S by T points and two triangles per cell. In a
// cell the even triangle has the low sides and the odd one the high sides; edge 0 faces the patch
// beside, edge 2 the patch above or below. Joined triangles use the same edge index on both sides.
void t_surface_tarv::lierTrianglesEntrePatchs() {
    const int32_t count = GetNbPatchs();
    if (count == 0 || f_nbPatchHorizontaux < 1)
        return;
    ForgetTriangles();
    const int32_t perRow = f_nbPatchHorizontaux;
    // Whole rows only: 7 patches at 3 per row give 2 rows, and patch 6 is neither checked nor
    // joined.
    const int32_t rows = count / perRow;
    auto fail = [this](const std::string& p_why) {
        throw std::logic_error(std::string(GetClassName()) + ".lierTrianglesEntrePatchs: " + p_why);
    };
    // Everything is checked before anything is linked.
    for (int32_t i = 0; i < rows * perRow; ++i) {
        const t_patch* p = GetPatch(i);
        if (p->f_tailleMaillageForS < 2 || p->f_tailleMaillageForT < 2)
            fail("patch " + std::to_string(i) + " has a grid below 2 points");
        // A grid of 4 by 3 points has 3 * 2 cells, hence 12 triangles. This check is what keeps
        // the index sums below within f_triangles. The 2LL makes the product 64-bit.
        const int64_t expected = 2LL * (p->f_tailleMaillageForS - 1) * (p->f_tailleMaillageForT - 1);
        if (static_cast<int64_t>(p->f_triangles.size()) != expected)
            fail("patch " + std::to_string(i) + " has no triangles for its grid");
        // Patches side by side are paired grid row by grid row, so their S sizes must agree; their
        // T sizes may differ. The last patch of a row has no partner to compare with.
        if (i % perRow + 1 < perRow && GetPatch(i + 1)->f_tailleMaillageForS != p->f_tailleMaillageForS)
            fail("patches " + std::to_string(i) + " and " + std::to_string(i + 1) +
                 " differ along their side");
        // Patches one above the other are paired column by column, so here the T sizes must agree
        // and the S sizes may differ.
        if (i / perRow + 1 < rows && GetPatch(i + perRow)->f_tailleMaillageForT != p->f_tailleMaillageForT)
            fail("patches " + std::to_string(i) + " and " + std::to_string(i + perRow) +
                 " differ along their side");
    }
    // The links are addresses inside f_triangles, so resizing that vector afterwards would leave
    // the neighbours dangling.
    auto tri = [](t_patch* p, int32_t i) { return &p->f_triangles[static_cast<size_t>(i)]; };
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t col = 0; col + 1 < perRow; ++col) {
            t_patch* L = GetPatch(row * perRow + col);
            t_patch* R = GetPatch(row * perRow + col + 1);
            const int32_t colsL = L->f_tailleMaillageForT;
            const int32_t colsR = R->f_tailleMaillageForT;
            for (int32_t r = 0; r <= L->f_tailleMaillageForS - 2; ++r) {
                // The last triangle of grid row r. With colsL = 4 a row has 6 triangles, so r = 0
                // gives 5 and r = 1 gives 11.
                t_triangleSurface* tl = tri(L, 2 * colsL - 3 + r * 2 * (colsL - 1));
                // The first triangle of the same grid row: with colsR = 3 a row has 4 triangles,
                // giving 0, 4, 8 and so on.
                t_triangleSurface* tr = tri(R, r * 2 * (colsR - 1));
                // Both directions are set, since a walk may cross the seam from either side.
                tl->neighbours[0] = tr;
                tr->neighbours[0] = tl;
            }
        }
    }
    for (int32_t row = 0; row + 1 < rows; ++row) {
        for (int32_t col = 0; col < perRow; ++col) {
            t_patch* B = GetPatch(row * perRow + col);
            t_patch* A = GetPatch((row + 1) * perRow + col);
            const int32_t colsB = B->f_tailleMaillageForT;
            for (int32_t c = 0; c <= colsB - 2; ++c) {
                // The odd triangles of the last grid row of B. With S = 3 and colsB = 4 that row
                // starts at 6, so c = 0, 1, 2 gives 7, 9, 11, which meet triangles 0, 2, 4 of A.
                t_triangleSurface* tb = tri(B, (B->f_tailleMaillageForS - 2) * 2 * (colsB - 1) + 2 * c + 1);
                t_triangleSurface* ta = tri(A, 2 * c);
                tb->neighbours[2] = ta;
                ta->neighbours[2] = tb;
            }
        }
    }
}

// Lowers flags only; the work waits until a caller such as superficie finds the surface out of
// date.
void t_surface_tarv::toutInvalider() {
    f_surface_is_OK = false;
    f_surface_basic_for_display_is_OK = false;
}

// The surface's own parent wins and the definition's sail is the fallback. The result is null when
// neither is set, so callers must test it.
ISailContext* t_surface_tarv::GetSail() const {
    if (f_parent == nullptr && f_definition_surface != nullptr)
        return f_definition_surface->f_parent;
    return f_parent;
}

t_skeleton* t_surface_tarv::GetSkeleton() const {
    ISailContext* sail = GetSail();
    return sail != nullptr ? sail->Getskeleton() : nullptr;
}

// Appends one normal, tangent and cross product per point, so the three lists share the polygon's
// indices only if r comes in empty. Tangents point backwards along the polygon and keep their
// length: points at x = 0, 1, 3 give -1, -1, -2, the first point borrowing the first segment. A
// single point gets a zero tangent.
void t_surface_tarv::ComputeEdgeFrames(const t_polygone_3d& p_poly, EdgeFrames& r) {
    const int32_t n = p_poly.GetCount();
    for (int32_t i = 0; i < n; ++i) {
        const t_vect3 N = CalculNormaleLocaleApprox(p_poly.Items(i));
        t_vect3 T{};
        if (i > 0)
            T = vect3_sub(p_poly.Items(i - 1), p_poly.Items(i));
        else if (n > 1)
            T = vect3_sub(p_poly.Items(0), p_poly.Items(1));
        r.normals.ajouter(N);
        r.tangents.ajouter(T);
        r.crossTangents.ajouter(vect3_cross(N, T));
    }
}

// Sums the patch areas by one of two routes. When the skeleton reports neither a profile below the
// bordure nor one above the corne, each patch gives its plain area, and p_avecRecouvrement applies
// only there. Otherwise each patch measures itself against the one or two edge polygons concerned.
float t_surface_tarv::superficie(bool p_avecRecouvrement) {
    if (!f_surface_is_OK)
        BuildSurface();
    const t_skeleton* sk = GetSkeleton();
    const bool dessous = sk != nullptr && sk->GetProfileBasEnDessousBordure();
    const bool dessus = sk != nullptr && sk->GetProfileHautAuDessusCorne();
    float sum = 0.0f;
    if (!dessous && !dessus) {
        for (int32_t i = 0; i < GetNbPatchs(); ++i)
            sum += GetPatch(i)->superficie(p_avecRecouvrement);
        return sum;
    }
    // No null test is needed on sk here: either flag can be true only when there is a skeleton.
    const t_polygone_3d* bordure = dessous ? &sk->Getcontour().GetPolygone_bordure() : nullptr;
    const t_polygone_3d* corne = dessus ? &sk->Getcontour().GetPolygone_corne() : nullptr;
    EdgeFrames rb;
    EdgeFrames rc;
    if (bordure != nullptr)
        ComputeEdgeFrames(*bordure, rb);
    if (corne != nullptr)
        ComputeEdgeFrames(*corne, rc);
    // An edge that plays no part is passed as four nulls together, never as a polygon without its
    // lists or empty lists without a polygon.
    auto ou_nil = [](const t_polygone_3d* p_poly, const t_liste_vect3& p_liste) {
        return p_poly != nullptr ? &p_liste : nullptr;
    };
    for (int32_t i = 0; i < GetNbPatchs(); ++i)
        sum += GetPatch(i)->superficieAuDessusEtAuDessousDe(
            bordure, ou_nil(bordure, rb.tangents), ou_nil(bordure, rb.normals),
            ou_nil(bordure, rb.crossTangents), corne, ou_nil(corne, rc.tangents), ou_nil(corne, rc.normals),
            ou_nil(corne, rc.crossTangents));
    return sum;
}

void t_surface_tarv::Set_ScaleAffichageCourburesGauss(float p_value) {
    if (set_if_changed(f_ScaleAffichageCourburesGauss, p_value))
        f_maillage_courbures_gauss_is_Ok = false;
}

void t_surface_tarv::Set_OffsetAffichageCourburesGauss(float p_value) {
    if (set_if_changed(f_OffsetAffichageCourburesGauss, p_value))
        f_maillage_courbures_gauss_is_Ok = false;
}

void t_surface_tarv::Set_MinAffichageCourburesGauss(float p_value) {
    if (set_if_changed(f_minAffichageCourburesGauss, p_value))
        f_maillage_courbures_gauss_is_Ok = false;
}

void t_surface_tarv::Set_MaxAffichageCourburesGauss(float p_value) {
    if (set_if_changed(f_maxAffichageCourburesGauss, p_value))
        f_maillage_courbures_gauss_is_Ok = false;
}

void t_surface_tarv::Set_AffichageCourburesGaussSmoothed(bool p_value) {
    if (p_value != f_AffichageCourburesGaussSmoothed) {
        f_AffichageCourburesGaussSmoothed = p_value;
        f_maillage_courbures_gauss_is_Ok = false;
    }
}

void t_surface_tarv::Set_ModeCouleurAffichageCourburesGauss(int32_t p_value) {
    if (p_value != f_modeCouleurAffichageCourburesGauss) {
        f_modeCouleurAffichageCourburesGauss = p_value;
        f_maillage_courbures_gauss_is_Ok = false;
    }
}

// Compares exactly, where the float settings above ignore differences up to kSettingChange. Two
// results depend on the amplitude, the displayed curvature lines and their mesh, so both flags go
// down.
void t_surface_tarv::Set_AmplituteAffichageCourburesPrincipales(float p_value) {
    if (p_value != f_amplituteAffichageCourburesPrincipales) {
        f_amplituteAffichageCourburesPrincipales = p_value;
        f_courbures_principales_affichees_is_Ok = false;
        f_maillage_courbures_principales_is_Ok = false;
    }
}

// Keeps the caller's pointer, not a copy, so the list must live as long as it is set here. The
// flag goes down without a comparison; an equal pointer would not show that the list's contents
// had changed.
void t_surface_tarv::SetProprietesVerticales(t_liste_reels* p_repartition, float p_factAmpl, bool p_volume) {
    f_ptr_repartition = p_repartition;
    f_factAmpl = p_factAmpl;
    f_WithVolume = p_volume;
    f_maillageVerticales_is_Ok = false;
}

void t_surface_tarv::GetProprietesVerticales(t_liste_reels*& p_repartition, float& p_factAmpl,
                                             bool& p_volume) const {
    p_repartition = f_ptr_repartition;
    p_factAmpl = f_factAmpl;
    p_volume = f_WithVolume;
}

} // namespace tv
