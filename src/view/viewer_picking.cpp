// The viewer's picks by ray geometry: the elements the mouse ray or the cone of a rectangle meets,
// and the target moved to the depth of what was clicked.
#include "foundation/listes.h"
#include "foundation/vect_math.h"
#include "view/viewer_renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tv {

// Both picks take their depth range from here. An orthographic view uses a fixed range of 0.05 to
// 1000, while a perspective view uses the viewer's own clip distances.
void ViewerRenderer::PickClipDistances(float& pv_near, float& pv_far) const {
    if (f_ModeProjection == t_modeProjection::MPOrtho) {
        pv_near = 0.05f;
        pv_far = 1000;
    } else {
        pv_near = static_cast<float>(f_NearClipPlanDist);
        pv_far = static_cast<float>(f_FarClipPlanDist);
    }
}

PickSwitches ViewerRenderer::GetPickSwitches() const {
    return {f_DessinFilaire, f_DessinVolume, f_DessinPoints, f_DessinMailles, f_DessinNormales};
}

void ViewerRenderer::PickByRayAtPoint(int32_t p_x, int32_t p_y, bool p_lockedSelectable) {
    f_selectionV3D.en_cours = true;
    f_selectionV3D.x = p_x;
    f_selectionV3D.y = p_y;
    t_vect3 point{};
    t_vect3 direction{};
    GetRayonSouris({p_x, p_y}, point, direction);
    // The projection decides the unit of the margin below. In orthographic view, a field 10 units
    // wide on 1000 pixels gives 2 * 10 / 1000 = 0.02 units. In perspective, 45 degrees over 900
    // pixels gives 0.1 degree, whose sine is about 0.00175. The lower bound of 1 avoids dividing
    // by zero on a widget without size.
    const bool ortho = f_ModeProjection == t_modeProjection::MPOrtho;
    // Two pixels, in scene units or as an angle.
    const double marge =
        ortho ? 2 * f_largeurChampOrtho / std::max(f_width, 1)
              : std::sin(2 * f_anglePerspectiveY / std::max(f_height, 1) * std::numbers::pi / 180);
    float nearDist = 0;
    float farDist = 0;
    PickClipDistances(nearDist, farDist);
    ElementRefs hits;
    t_liste_vect3 points;
    t_liste_reels distances;
    f_scene->FillIntersectionAvecDroite(mat44_identity(), point, direction, p_lockedSelectable, true, hits,
                                        points, distances, 1e-6f, ortho, static_cast<float>(marge), true,
                                        nearDist, farDist, GetPickSwitches());
    // This counts the raw hits, before null and unselectable elements are dropped, so it can
    // exceed the size of f_ElemsSelect.
    f_selectionV3D.nombre = static_cast<int32_t>(hits.size());
    f_selectionV3D.modeOpenGL = false;
    f_ElemsSelect.clear();
    bool kept = false;
    double nearest = 0;
    for (size_t i = 0; i < hits.size(); ++i) {
        t_element3D* element = hits[i];
        if (element == nullptr || !element->GetestSelectionnable())
            continue;
        f_ElemsSelect.push_back(element);
        // Distances pair with hits by index. A hit without a distance is still selected but has no
        // say in the depth. Distances 5 then 3 leave nearest at 3.
        if (static_cast<int32_t>(i) < distances.GetCount()) {
            const double distance = distances.Items(static_cast<int32_t>(i));
            nearest = kept ? std::min(nearest, distance) : distance;
            kept = true;
        }
    }
    // Without a measured hit the previous f_ZClic stays, and UpdatePositionViseeApresClickSouris
    // goes on using it.
    if (kept)
        f_ZClic = nearest;
    f_selectionV3D.en_cours = false;
}

void ViewerRenderer::PickByRayInRectangle(int32_t p_x1, int32_t p_y1, int32_t p_x2, int32_t p_y2) {
    f_selectionV3D.en_cours = true;
    // Sorting the corners makes a drag in any direction give the same rectangle and winding;
    // otherwise the plane normals below would flip with the drag.
    const int32_t left = std::min(p_x1, p_x2), right = std::max(p_x1, p_x2);
    const int32_t top = std::min(p_y1, p_y2), bottom = std::max(p_y1, p_y2);
    const TPoint corners[4]{{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    SelectionFrustum frustum;
    std::array<t_vect3, 4> directions{};
    for (size_t i = 0; i < 4; ++i)
        GetRayonSouris(corners[i], frustum.points[i], directions[i]);
    // Each side plane holds the ray of one corner and the edge to the next, so its normal is their
    // cross product. The modulo closes the loop: corner 3 pairs with corner 0.
    for (size_t i = 0; i < 4; ++i) {
        t_vect3 normal =
            vect3_cross(directions[i], vect3_sub(frustum.points[i], frustum.points[(i + 1) % 4]));
        vect3_normalize(normal);
        frustum.normals[i] = normal;
    }
    float nearDist = 0;
    float farDist = 0;
    PickClipDistances(nearDist, farDist);
    ElementRefs found;
    int32_t samples = 0;
    f_scene->FillIntersectionAvecConeBaseRect(mat44_identity(), frustum, false, true, found,
                                              f_ModeProjection == t_modeProjection::MPOrtho, true, nearDist,
                                              farDist, GetPickSwitches(), 0.05f, samples);
    f_selectionV3D.nombre = static_cast<int32_t>(found.size());
    f_selectionV3D.modeOpenGL = false;
    f_ElemsSelect.clear();
    for (t_element3D* element : found)
        if (element != nullptr && element->GetestSelectionnable())
            f_ElemsSelect.push_back(element);
    f_selectionV3D.en_cours = false;
}

void ViewerRenderer::UpdatePositionViseeApresClickSouris() {
    t_vect3 centre{};
    t_vect3 direction{};
    GetRayonSouris({f_width / 2, f_height / 2}, centre, direction);
    // The axis is a unit vector from the target towards the eye, so f_ZClic acts as a signed
    // length along it from the ray point at the middle of the view. The eye itself stays put.
    t_vect3 axis = vect3_sub(f_positionOeil.Getxyz(), f_positionVisee.Getxyz());
    vect3_normalize(axis);
    f_positionVisee.Setxyz(vect3_add_scaled(centre, axis, static_cast<float>(f_ZClic)));
    Invalidate();
}

} // namespace tv
