// A zone for seams over a real contour, and a seam whose inner state the tests can see and set.
//
// The zone's outline is the flat sail's: tack (0, 0, 0), clew (4, 0, 0), aft head point
// (0.3, 8, 0), head (0, 8, 0), with the foot in four segments and the leech and the luff in two.
#pragma once

#include "foundation/vect_math.h"
#include "seams/couture.h"
#include "seams/seam_zone.h"
#include "surface/contour_zone.h"

#include <memory>
#include <vector>

namespace tv::test {

// The outline with p_steps[i] segments on edge i (the last entry repeats the first, as zones
// keep their outlines; the corner indices close on the outline's closing point).
inline std::unique_ptr<t_contour_zone> contour_through(const std::vector<t_vect3>& p_corners,
                                                       const std::vector<int32_t>& p_steps) {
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
                                            nullptr, nullptr, nullptr);
}

// Outline points 0 (tack) to 9 (back at the tack): the foot 0-4, the leech 4-6, the head 6-7,
// the luff 7-9. Corners 0 tack, 1 clew, 2 aft head point, 3 head.
inline std::unique_ptr<t_contour_zone> f1_contour() {
    return contour_through({{0, 0, 0}, {4, 0, 0}, {0.3f, 8, 0}, {0, 8, 0}}, {4, 2, 1, 2});
}

// A zone holding its own outline and, when given one, a different current outline (as a split
// zone does).
class TestZone : public ISeamZone {
public:
    TestZone() : f_contour_zone(f1_contour()) {}
    t_contour_zone* Getcontour() override {
        return f_contour_courant ? f_contour_courant.get() : f_contour_zone.get();
    }
    t_contour_zone* Getcontour_zone() override { return f_contour_zone.get(); }

    std::unique_ptr<t_contour_zone> f_contour_zone;
    std::unique_ptr<t_contour_zone> f_contour_courant;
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
                                         bool p_creeFromScript = false) {
        t_contour_zone& c = *p_zone.Getcontour();
        return std::make_unique<SeamProbe>(
            &p_zone, ends(on_projected(c, 1, 0.25f), 1, on_projected(c, 4, 0.5f), 4), 0.01f, p_type,
            kDispoContraintesDefaut, p_creeFromScript, false, false, 60);
    }

    using t_couture::f_additionalMassSettings;
    using t_couture::f_battenFSISettings;
    using t_couture::f_BattenMechProp;
    using t_couture::f_CoutureDansPlanProjection;
    using t_couture::f_dispoContraintes;
    using t_couture::f_GeodesikReference;
    using t_couture::f_indiceCoinAv1;
    using t_couture::f_indiceCoinAv2;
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
};

} // namespace tv::test
