// The camera commands of the 3D view's scene: standard views, the turn about the vertical and the
// cameras that the scene itself holds.
#include "view/window3d/visu_camera.h"
#include "view/window3d/visu_skeleton_scene.h"

#include "boat/bateau.h"
#include "boat/sail/voile_sk.h"
#include "foundation/mat44.h"
#include "scene/elt3d_complexe.h"
#include "scene_objects/camera.h"
#include "settings/tarvano_software.h"
#include "surface/skeleton.h"

#include <array>
#include <cmath>
#include <numbers>

namespace tv {

namespace {

// Working vector in double precision. t_vect3 holds floats, so std_vec widens a position, the
// arithmetic runs here, and std_vect3 narrows the result once it is stored in a view point or in
// camera parameters.
struct StdVec {
    double x = 0, y = 0, z = 0;
};

StdVec std_vec(t_vect3 p) {
    return {p[0], p[1], p[2]};
}
t_vect3 std_vect3(StdVec v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}
StdVec operator+(StdVec a, StdVec b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
StdVec operator-(StdVec a, StdVec b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
StdVec operator-(StdVec a) {
    return {-a.x, -a.y, -a.z};
}
StdVec operator*(StdVec a, double k) {
    return {a.x * k, a.y * k, a.z * k};
}
double std_dot(StdVec a, StdVec b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
StdVec std_cross(StdVec a, StdVec b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// A zero vector comes back unchanged instead of being divided by zero. {3, 0, 4} has length 5 and
// gives {0.6, 0, 0.8}.
StdVec std_unit(StdVec a) {
    const double n = std::sqrt(std_dot(a, a));
    return n > 0 ? a * (1 / n) : a;
}
// Rodrigues' rotation, with the angle in radians; p_axis must have unit length or the result is
// distorted. {1, 0, 0} turned a quarter turn about {0, 0, 1} has c = 0 and s = 1, so the cross
// product alone remains: {0, 1, 0}.
StdVec std_turned(StdVec p, StdVec p_axis, double p_angle) {
    const double c = std::cos(p_angle), s = std::sin(p_angle);
    return p * c + std_cross(p_axis, p) * s + p_axis * (std_dot(p_axis, p) * (1 - c));
}

// The eye direction from the target and the up vector of a standard view on the scene.
struct SceneViewRow {
    int32_t code;
    StdVec direction;
    StdVec up;
};
// The up vector must not be parallel to the direction, so the two views along y (codes 4 and 5)
// take z as up. Code 1 has no row, and StandardViewPoint answers false for it.
constexpr std::array<SceneViewRow, 5> kSceneViews{{{0, {0, 0, 1}, {0, 1, 0}},
                                                   {2, {-1, 0, 0}, {0, 1, 0}},
                                                   {3, {1, 0, 0}, {0, 1, 0}},
                                                   {4, {0, -1, 0}, {0, 0, 1}},
                                                   {5, {0, 1, 0}, {0, 0, 1}}}};

// Degrees per radian: multiply to fill a view point, divide to fill camera parameters.
constexpr double kDegrees = 180 / std::numbers::pi;

} // namespace

// Starts from the viewer's current view point, so that whatever is not set here (the perspective
// angle, the width) is carried over. pv_viewPoint is written only when the result is true; an
// unknown direction leaves it as it was.
bool VisuSkeletonScene::StandardViewPoint(int32_t p_direction, int32_t p_mode, t_viewPoint& pv_viewPoint) {
    t_viewPoint vp = f_viewer.GetViewPoint();
    // The present distance from eye to target is kept, so changing the view does not change how
    // near the eye stands.
    const double d = std::sqrt(
        std_dot(std_vec(vp.posVisee) - std_vec(vp.posOeil), std_vec(vp.posVisee) - std_vec(vp.posOeil)));
    if (f_currentSail == nullptr || f_currentSail->Getskeleton() == nullptr) {
        for (const SceneViewRow& row : kSceneViews) {
            if (row.code != p_direction)
                continue;
            StdVec target{0, 0, 0};
            if (f_currentBoat != nullptr) {
                t_liste_vect3 points;
                f_currentBoat->Getrig().FillListePoints(points, mat44_identity(), true);
                for (int32_t i = 0; i < points.GetCount(); ++i)
                    target = target + std_vec(points.get_element(i));
                // The target is the mean of the rig's points; a rig without points would divide by
                // zero and keeps the origin instead.
                if (points.GetCount() > 0)
                    target = target * (1.0 / points.GetCount());
            }
            vp.posVisee = std_vect3(target);
            vp.posOeil = std_vect3(target + row.direction * d);
            vp.posHaut = std_vect3(row.up);
            pv_viewPoint = vp;
            return true;
        }
        return false;
    }

    // A negative p_mode means the user's setting. Mode 1 takes its axes from the sail's own
    // corners, other values use the fixed axes below.
    const int32_t mode =
        p_mode >= 0 ? p_mode : tarvano_software().GetSettings().f_config.View3D.PredefinedViewMode;
    const t_triangle corners = f_currentSail->Getskeleton()->Gettriangle();
    const t_mat44 m = f_currentSail->GetPositionMaillage3dSansReCalcul();
    const StdVec T = std_vec(mat44_transform_point(m, corners.amure));
    const StdVec H = std_vec(mat44_transform_point(m, corners.drisse));
    const StdVec C = std_vec(mat44_transform_point(m, corners.ecoute));
    const StdVec K = std_vec(mat44_transform_point(m, corners.corne));
    const StdVec G = (T + C + H + K) * 0.25;
    // These fixed axes make the switch give the same directions and up vectors as kSceneViews. For
    // code 0, the cross product of {1, 0, 0} and {1, 1, 0} is {0, 0, 1}, and up becomes {0, 1, 0}.
    StdVec foot{-1, 0, 0}, luff{0, 1, 0}, leech{1, 1, 0}, sailUp{0, 1, 0};
    if (mode == 1) {
        foot = C - T;
        luff = H - T;
        leech = H - C;
        sailUp = (H + K) * 0.5 - (T + C) * 0.5;
    }
    StdVec offset, up;
    switch (p_direction) {
    case 0: {
        const StdVec n = std_unit(std_cross(-foot, leech));
        offset = n * d;
        StdVec w = foot;
        // The turn is about the view axis itself, so it rolls the picture by the sail's own
        // orientation without moving the eye.
        if (mode == 1)
            w = std_turned(w, n,
                           -static_cast<double>(f_currentSail->Getskeleton()->GetdefaultSailOrientation()));
        up = -std_cross(n, w);
        break;
    }
    case 2:
        offset = std_unit(foot) * d;
        up = luff;
        break;
    case 3:
        offset = -std_unit(foot) * d;
        up = luff;
        break;
    case 4:
        offset = -std_unit(sailUp) * d;
        // Seen along sailUp, that vector cannot serve as up; the normal of luff and foot replaces
        // it.
        up = std_cross(luff, foot);
        break;
    case 5:
        offset = std_unit(sailUp) * d;
        up = std_cross(luff, foot);
        break;
    default:
        return false;
    }
    // The centre of the outline seen from the eye, on the plane through G square to the view.
    const StdVec p = std_unit(offset);
    // a points to the right of the picture and b upwards. In mode 1 up need not be square to the
    // view direction (luff and foot rarely meet at a right angle), so b is rebuilt from p and a.
    const StdVec a = std_unit(std_cross(up, p));
    const StdVec b = std_unit(std_cross(p, a));
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    bool first = true;
    for (const StdVec& corner : {T, H, K, C, T}) {
        const double x = std_dot(corner - G, a), y = std_dot(corner - G, b);
        xmin = first ? x : std::min(xmin, x);
        xmax = first ? x : std::max(xmax, x);
        ymin = first ? y : std::min(ymin, y);
        ymax = first ? y : std::max(ymax, y);
        first = false;
    }
    // Corners reaching from -2 to 4 along a move the target by 1 from G. The eye is then set from
    // this target, which keeps both the direction and the distance d.
    const StdVec target = G + a * ((xmin + xmax) / 2) + b * ((ymin + ymax) / 2);
    vp.posVisee = std_vect3(target);
    vp.posOeil = std_vect3(target + offset);
    vp.posHaut = std_vect3(std_unit(up));
    pv_viewPoint = vp;
    return true;
}

void VisuSkeletonScene::RotateViewAboutVertical(double p_angle) {
    f_viewer.SetViewPoint(rotated_about_vertical(f_viewer.GetViewPoint(), p_angle));
    Invalidate();
    f_host.Refresh();
}

// The search goes by the genre text, so the cast drops an element of that genre that is not a
// t_Camera. The pointers refer to the scene's own elements.
std::vector<t_Camera*> VisuSkeletonScene::SceneCameras() {
    ElementRefs found;
    f_viewer.GetScene().trouve_elements_genre("CAMERA", found, false);
    std::vector<t_Camera*> cameras;
    for (t_element3D* element : found)
        if (auto* camera = dynamic_cast<t_Camera*>(element))
            cameras.push_back(camera);
    return cameras;
}

// Fields not taken from the camera keep the viewer's values; with p_ownWidth false that includes
// the orthographic width. The camera's angle is in radians, the view point's in degrees.
t_viewPoint VisuSkeletonScene::SceneCameraViewPoint(t_Camera& p_camera, bool p_ownWidth) {
    t_viewPoint vp = f_viewer.GetViewPoint();
    t_mat44 eyeFrame = mat44_identity();
    vp.posOeil = p_camera.GetPosOeil(eyeFrame);
    bool targetFound = false;
    vp.posVisee = p_camera.GetPosVisee(targetFound);
    vp.posHaut = p_camera.GetVectHaut();
    const t_pCamera& params = p_camera.GetpCamera();
    vp.anglePerspectiveY = static_cast<float>(params.f_angleVision * kDegrees);
    if (p_ownWidth)
        vp.largeurChampOrtho = params.f_largeurChampOrtho;
    return vp;
}

// The first camera bearing the name wins. With an empty or unknown name the view stays as it is.
void VisuSkeletonScene::ApplySceneCamera() {
    if (f_cameraName.empty())
        return;
    for (t_Camera* camera : SceneCameras())
        if (camera->Getidentificateur() == f_cameraName) {
            f_viewer.SetViewPoint(SceneCameraViewPoint(*camera, true));
            Invalidate();
            return;
        }
}

// The reverse of ApplySceneCamera: stores the current view in the named camera of the boat's rig,
// if its parameters allow such updates. True only when something changed beyond the tolerances.
bool VisuSkeletonScene::UpdateCameraFromView() {
    if (f_cameraName.empty() || f_currentBoat == nullptr)
        return false;
    auto* camera = dynamic_cast<t_Camera*>(f_currentBoat->Getrig().trouve_element(f_cameraName, true));
    if (camera == nullptr)
        return false;
    t_pCamera& params = camera->GetpCamera();
    if (!params.f_AutoUpdateFrom3DViewpointParams)
        return false;
    t_mat44 frame = mat44_identity();
    t_vect3 eye{0, 0, 0};
    if (!camera->GetPosEtRefOeil(params.f_RefPtOeil, params.f_RefInternePtOeil, frame, eye))
        return false;
    const t_mat44 inverse = mat44_inverse(frame);
    const t_viewPoint vp = f_viewer.GetViewPoint();
    // Measured from the camera's own eye, not the viewer's, and expressed in the frame of the
    // eye's reference. The eye's parameters are not rewritten.
    const StdVec direction =
        std_vec(mat44_transform_point(inverse, vp.posVisee)) - std_vec(mat44_transform_point(inverse, eye));
    // Subtracting the image of the origin cancels the frame's translation, leaving a pure
    // direction. If the inverse shifts by {5, 0, 0}, then {5, 1, 0} - {5, 0, 0} = {0, 1, 0}.
    const StdVec up = std_vec(mat44_transform_point(inverse, vp.posHaut)) -
                      std_vec(mat44_transform_point(inverse, {0, 0, 0}));
    const auto angle = static_cast<float>(f_viewer.GetAnglePerspectiveY() / kDegrees);
    const auto width = static_cast<float>(f_viewer.GetLargeurChampOrtho());
    // The differences must be taken before the parameters are overwritten below. The vector tests
    // compare squared lengths, so 1e-8 stands for a distance of 1e-4; rounding noise thus does not
    // set off ReInitFromParams.
    const StdVec dDirection = direction - std_vec(params.f_ptViseeOuDir);
    const StdVec dUp = up - std_vec(params.f_vectHaut);
    const bool changed = std_dot(dDirection, dDirection) > 1e-8 || std_dot(dUp, dUp) > 1e-8 ||
                         !params.f_DirectionInsteadOfTarget ||
                         std::abs(angle - params.f_angleVision) > 1e-6 ||
                         std::abs(width - params.f_largeurChampOrtho) > 1e-6;
    params.f_DirectionInsteadOfTarget = true;
    params.f_RefPtVisee.clear();
    params.f_RefInternePtVisee.clear();
    params.f_ptViseeOuDir = std_vect3(direction);
    params.f_vectHaut = std_vect3(up);
    params.f_angleVision = angle;
    params.f_largeurChampOrtho = width;
    if (changed)
        camera->ReInitFromParams(false);
    return changed;
}

} // namespace tv
