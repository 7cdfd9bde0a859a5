// The non-planar polyline curve and the curve list.
#include "curves/courbe_polyline3d.h"

namespace tv {

// Evaluates a curve directly from a stored 3D point list and that list's developed length. The two
// must stay in step, because Point_a hands the stored length to the list instead of measuring
// again. Any change of points therefore ends in invalider_courbe, or copies the length along with
// the points.
t_courbe_polyline3dNonPlane::t_courbe_polyline3dNonPlane(t_vect3 p_pt1, t_vect3 p_pt2, t_vect3 p_vecDir)
    : t_courbe(p_pt1, p_pt2, p_vecDir) {
    f_type_courbe = t_type_courbe::polyline3dNonPlane;
}

t_courbe_polyline3dNonPlane::t_courbe_polyline3dNonPlane(const t_courbe_polyline3dNonPlane& p_source)
    : t_courbe(p_source), f_longueurDevListePts3d(p_source.f_longueurDevListePts3d) {
    f_type_courbe = t_type_courbe::polyline3dNonPlane;
    f_listePts3d.transfererFrom(p_source.f_listePts3d);
}

void t_courbe_polyline3dNonPlane::InitListePts3d(const t_polygone_3d& p_liste) {
    f_listePts3d.transfererFrom(p_liste);
    invalider_courbe();
}

void t_courbe_polyline3dNonPlane::invalider_courbe() {
    f_longueurDevListePts3d = f_listePts3d.longueur_dev();
    t_courbe::invalider_courbe();
}

t_vect3 t_courbe_polyline3dNonPlane::Point_a(float t) const {
    return f_listePts3d.PointaRel(t, f_longueurDevListePts3d, false);
}

bool t_courbe_polyline3dNonPlane::suppression_point(int32_t p_indice) {
    if (p_indice % 10 != 0)
        return false;
    const int32_t k = p_indice / 10;
    if (k <= 0 || k >= f_listePts3d.GetCount() - 1)
        return false;
    f_listePts3d.supprimer_element(k);
    invalider_courbe();
    return true;
}

void t_courbe_polyline3dNonPlane::recopierValeurs(const t_courbe& p_courbe) {
    t_courbe::recopierValeurs(p_courbe);
    // A source of another kind passes on only the base values, and the points here stay as they
    // were.
    if (const auto* source = dynamic_cast<const t_courbe_polyline3dNonPlane*>(&p_courbe)) {
        f_listePts3d.transfererFrom(source->f_listePts3d);
        f_longueurDevListePts3d = source->f_longueurDevListePts3d;
        // The base version is enough because the length has just been copied.
        t_courbe::invalider_courbe();
    }
}

std::unique_ptr<t_courbe> t_courbe_polyline3dNonPlane::get_copy() const {
    return std::make_unique<t_courbe_polyline3dNonPlane>(*this);
}

void t_ListeCourbes::vider() {
    // Deleting from the end leaves the indices of the remaining curves unchanged.
    while (GetCount() > 0)
        supprimer(GetCount() - 1);
}

} // namespace tv
