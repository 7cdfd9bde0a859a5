// Zones on hand-made outlines in the plane z = 0, seams straight across them, and the operation
// tables set for one test.
//
// Without a skeleton the reference plane's axes are x and y and its origin is the centre of the
// corner polyline, so the plane coordinates of a rectangle zone are its coordinates less its
// centre.
#pragma once

#include "curves/crossings2d.h"
#include "curves/listes_polygones.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "curves/splines.h"
#include "foundation/listes.h"
#include "platform/stream.h"
#include "seams/couture.h"
#include "seams/seam_dispositions.h"
#include "support/flat_sails.h"
#include "support/stamps.h"
#include "support/test_sails.h"
#include "surface/contour_zone.h"
#include "surface/surface_coons.h"
#include "zones/arbre_zones.h"
#include "zones/couture3dl.h"
#include "zones/info_panneau.h"
#include "zones/plan_de_coupe.h"
#include "zones/zone_operations.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace tv::test {

// A zone on the outline of a sail's surface, with the surface's corners.
inline std::unique_ptr<t_arbre_zones> surface_outline_zone(t_plan_de_coupe* p_plan,
                                                           t_surface_coons& p_surface) {
    const t_polygone_3d& outline = *p_surface.GetContour3D();
    std::vector<t_vect3> points;
    for (int32_t i = 0; i + 1 < outline.GetCount(); ++i)
        points.push_back(outline.Items(i));
    std::vector<int32_t> corners;
    const t_liste_indice& indices = *p_surface.Getindices_coins();
    for (int32_t k = 0; k + 1 < indices.GetCount(); ++k)
        corners.push_back(indices.Items(k));
    return polygon_zone(p_plan, points, corners);
}

// The 4 x 4 square from the origin, counter-clockwise: plane coordinates -2..2 both ways. Outline
// segment 1 is the right edge, segment 3 the left one.
inline std::unique_ptr<t_arbre_zones> square_zone(t_plan_de_coupe* p_plan) {
    return polygon_zone(p_plan, {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}});
}

// A zone whose corners are those of the 4 x 4 square (the plane is centred on (2, 2)) and whose
// outline runs through p_outline and back, given in plane coordinates.
inline std::unique_ptr<t_arbre_zones> zone_on_square_corners(const std::vector<t_vect2>& p_outline) {
    auto coins = std::make_unique<t_polygone_3d>();
    for (t_vect3 c :
         {t_vect3{0, 0, 0}, t_vect3{4, 0, 0}, t_vect3{4, 4, 0}, t_vect3{0, 4, 0}, t_vect3{0, 0, 0}})
        coins->ajouter(c);
    auto polygone = std::make_unique<t_polygone_3d>();
    auto indices = std::make_unique<t_liste_indice>();
    for (size_t i = 0; i <= p_outline.size(); ++i) {
        const t_vect2 p = p_outline[i % p_outline.size()];
        polygone->ajouter({p[0] + 2.0f, p[1] + 2.0f, 0.0f});
        indices->ajouter(static_cast<int32_t>(std::min(i, p_outline.size())));
    }
    return std::make_unique<t_arbre_zones>(std::move(coins), std::move(indices), std::move(polygone), nullptr,
                                           nullptr, nullptr);
}

// A seam of kind p_kind across the zone along the plane line y = p_y, from the right edge to the
// left one; the zone does not hold it yet.
inline std::unique_ptr<t_couture> seam_across(t_arbre_zones& p_zone, float p_y,
                                              t_TypeCouture p_kind = t_TypeCouture::H_Null) {
    t_res_idpoly crossings;
    IntersectLineWithPolyline(p_zone.Getcontour_zone()->Getpolygone_projete(), {0.0f, p_y}, {-1.0f, 0.0f},
                              crossings);
    auto seam = std::make_unique<t_couture>(&p_zone, crossings, 0.0f, t_type_courbe::parabolik,
                                            kDispoContraintesDefaut, false, true, false, 0);
    seam->SetTypeCouture(p_kind);
    return seam;
}

// A seam of the zone between two plane points given with the outline segments they lie on.
inline std::unique_ptr<t_couture> seam_on_segments(t_arbre_zones& p_zone, t_vect2 p_1, int32_t p_ip1,
                                                   t_vect2 p_2, int32_t p_ip2, bool p_inPlane = false) {
    t_res_idpoly ends;
    ends.point = {p_1, p_2};
    ends.indice = {p_ip1, p_ip2};
    ends.nombre = 2;
    ends.inter_Ok = true;
    return std::make_unique<t_couture>(&p_zone, ends, 0.0f, t_type_courbe::parabolik, kDispoContraintesDefaut,
                                       false, true, p_inPlane, 0);
}

// The unit square from the origin, counter-clockwise: outline segment 0 is the bottom edge,
// segment 2 the top one.
inline std::unique_ptr<t_arbre_zones> unit_square(t_plan_de_coupe* p_plan) {
    return polygon_zone(p_plan, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
}

// A straight seam on the zone from near p_a to near p_b (3D points of the zone's plane): it ends
// where the line through them crosses the outline. Laid in the reference plane when p_inPlane,
// so that it has a polyline without a surface.
inline std::unique_ptr<t_couture> seam_between(t_arbre_zones& p_zone, t_vect3 p_a, t_vect3 p_b,
                                               bool p_inPlane = false) {
    t_contour_zone& contour = *p_zone.Getcontour_zone();
    const t_vect2 a = contour.Projeter_Point3d_Sur_PlanRef(p_a);
    const t_vect2 b = contour.Projeter_Point3d_Sur_PlanRef(p_b);
    t_res_idpoly crossings;
    IntersectLineWithPolyline(contour.Getpolygone_projete(), a, {b[0] - a[0], b[1] - a[1]}, crossings);
    return std::make_unique<t_couture>(&p_zone, crossings, 0.0f, t_type_courbe::parabolik,
                                       kDispoContraintesDefaut, false, true, p_inPlane, 0);
}

// A pair of seams read as the zone reads it (stamp 03052024): the seams from x = p_x[0] to
// x = p_x[1] at the heights p_y1 and p_y2 (3D points of the zone's plane), then the interval
// count.
inline std::unique_ptr<t_couture3DL> paired_seams(t_arbre_zones& p_zone, t_vect2 p_x, float p_y1, float p_y2,
                                                  int32_t p_intervals) {
    const t_chaine8 stamp = stamp_of("03052024");
    TMemoryStream s;
    for (float y : {p_y1, p_y2})
        seam_between(p_zone, {p_x[0], y, 0}, {p_x[1], y, 0})->ecrire_sur_stream(s, stamp, nullptr, nullptr);
    s.WriteInt32(p_intervals);
    s.SetPosition(0);
    return t_couture3DL::loadfromStream(&p_zone, s, stamp, false);
}

// Rewrites, in p_bytes that hold p_seam's block as it writes itself at the stamp p_stamp, the
// corner before its start (row 25) as -1, as a zone that measured no corner wrote it: reading then
// places that end on no outline segment. False when the bytes do not hold the block.
inline bool name_no_corner_before_start(std::vector<uint8_t>& pv_bytes, t_couture& p_seam,
                                        const t_chaine8& p_stamp) {
    TMemoryStream block;
    p_seam.ecrire_sur_stream(block, p_stamp, nullptr, nullptr);
    const std::vector<uint8_t> bytes = block.Bytes();
    const auto at = std::search(pv_bytes.begin(), pv_bytes.end(), bytes.begin(), bytes.end());
    if (at == pv_bytes.end())
        return false;
    // Row 25, then the reference angles (0) and elements (-1) that follow it.
    std::array<int32_t, 4> corners{};
    p_seam.get_indiceCoinAvantEtApres(corners[0], corners[1], corners[2], corners[3]);
    const std::array<int32_t, 10> rows = {corners[0], corners[1], 0, 0, -1, -1, -1, -1, -1, -1};
    std::array<uint8_t, sizeof rows> pattern{};
    std::memcpy(pattern.data(), rows.data(), pattern.size());
    const auto end = at + static_cast<std::ptrdiff_t>(bytes.size());
    const auto row = std::search(at, end, pattern.begin(), pattern.end());
    if (row == end)
        return false;
    const int32_t noCorner = -1;
    std::memcpy(&*row, &noCorner, sizeof noCorner);
    return true;
}

// The counts of the twelve per-panel lists and of the panel records, which must stay equal.
inline std::vector<int32_t> panel_list_counts(const t_arbre_zones& z) {
    return {z.f_contoursInternes->GetCount(),
            z.f_contoursInternesSansRecou->GetCount(),
            z.f_coinsInternes->GetCount(),
            z.f_coinsInternesAvecRecou->GetCount(),
            z.f_contoursInternes3D->GetCount(),
            z.f_contoursInternes3DSansRecou->GetCount(),
            z.f_coinsInternes3D->GetCount(),
            z.f_coinsInternes3DAvecRecou->GetCount(),
            z.f_indicesPositionsCoutureSurContourInterne->GetCount(),
            z.f_indicesPositionsCoutureSurContourInterneSansRecou->GetCount(),
            z.f_indicesPositionCoutureVirtuelleSurContourInterne->GetCount(),
            z.f_contoursEtCoinsInternes_ok->GetCount(),
            z.Getliste_infosPanneaux().GetCount()};
}

inline int32_t panel_count(const t_arbre_zones& z) {
    const std::vector<int32_t> counts = panel_list_counts(z);
    for (int32_t c : counts)
        if (c != counts.front())
            return -1;
    return counts.front();
}

// The counts of the three dart curve lists and of the dart flags; -1 when they differ.
inline int32_t dart_count(const t_arbre_zones& z) {
    const int32_t n = z.f_pince_ok->GetCount();
    if (z.f_listeSplinePinceAvant->GetCount() != n || z.f_listeSplinePinceApres->GetCount() != n ||
        z.f_listeSplinePince->GetCount() != n)
        return -1;
    return n;
}

// Installs operation tables for the life of the object and puts back the ones before.
class ScopedZoneOperations {
public:
    explicit ScopedZoneOperations(ZonePanelOperations p_panels, ZoneScriptOperations p_scripts = {})
        : f_panels(GetZonePanelOperations()), f_scripts(GetZoneScriptOperations()) {
        SetZonePanelOperations(std::move(p_panels));
        SetZoneScriptOperations(std::move(p_scripts));
    }
    ScopedZoneOperations(const ScopedZoneOperations&) = delete;
    ScopedZoneOperations& operator=(const ScopedZoneOperations&) = delete;
    ~ScopedZoneOperations() {
        SetZonePanelOperations(std::move(f_panels));
        SetZoneScriptOperations(std::move(f_scripts));
    }

private:
    ZonePanelOperations f_panels;
    ZoneScriptOperations f_scripts;
};

} // namespace tv::test
