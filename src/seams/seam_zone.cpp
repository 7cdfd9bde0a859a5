/*
 * Supplies the fallback answers of a zone that keeps no slides or telltales and computes no
 * geodesics: both list getters hand out one shared constant empty list, and both geodesic calls
 * return a null polyline.
 */
#include "seams/seam_zone.h"

#include "curves/polygone_3d.h"

namespace tv {

namespace {

const t_liste_infosLatte& ListeVide() {
    // The getters return references, so the empty list has to outlive the call; a local static,
    // built on first use, does.
    static const t_liste_infosLatte vide;
    return vide;
}

} // namespace

const t_liste_infosLatte& ISeamZone::ListeInfosSlides() {
    return ListeVide();
}

const t_liste_infosLatte& ISeamZone::ListeInfosPenons() {
    return ListeVide();
}

std::unique_ptr<t_polygone_3d>
ISeamZone::geodesic(t_couture& /*p_couture*/, std::vector<ptr_triangleSurface>& p_refTriangle,
                    float /*p_precision*/, int32_t /*p_nbIterationMax*/, int32_t& p_methodUsed,
                    std::string& p_DebugInfoCalc, bool /*p_useLocalNormalVect*/, int32_t /*p_debugParam*/,
                    bool /*p_ForceHautePrecisionAuxExtremites*/, bool /*p_ForceMoyenne*/) {
    // Reset although nothing is computed, so that results left from a caller's earlier call cannot
    // pass for this one's.
    p_refTriangle.clear();
    p_methodUsed = 0;
    p_DebugInfoCalc.clear();
    return nullptr;
}

std::unique_ptr<t_polygone_3d> ISeamZone::ShootGeodesic(t_vect3 /*p_start*/, t_vect3 /*p_direction*/,
                                                        float /*p_length*/, t_liste_vect3* /*p_normals*/,
                                                        const t_polygone_3d* /*p_limit*/, bool /*p_stop*/,
                                                        float /*p_snap*/,
                                                        ptr_triangleSurface /*p_startTriangle*/) {
    return nullptr;
}

} // namespace tv
