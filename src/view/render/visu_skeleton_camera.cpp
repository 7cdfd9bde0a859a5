// The camera commands of the 3D view's scene: standard views, the turn about the vertical and the
// cameras that the scene itself holds.
#include "view/render/visu_camera.h"
#include "view/render/visu_skeleton_scene.h"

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

// The eye direction from the target and the up vector of a standard view on the scene.
struct SceneViewRow {
    int32_t code;
    CamVec direction;
    CamVec up;
};
// The direction points from the target to the eye. Codes 4 and 5 look along Y and therefore take Z
// as up, since Y would be parallel to the line of sight. Code 1 has no row and is refused.
constexpr std::array<SceneViewRow, 5> kSceneViews{{{0, {0, 0, 1}, {0, 1, 0}},
                                                   {2, {-1, 0, 0}, {0, 1, 0}},
                                                   {3, {1, 0, 0}, {0, 1, 0}},
                                                   {4, {0, -1, 0}, {0, 0, 1}},
                                                   {5, {0, 1, 0}, {0, 0, 1}}}};

// Degrees in one radian: multiplying gives the viewer's degrees, dividing gives the camera's
// radians.
constexpr double kDegrees = 180 / std::numbers::pi;

} // namespace

// Starts from the viewer's current viewpoint, so the eye keeps its distance d to the target and
// the fields not set here keep their values. Without a sail that has a skeleton, the view looks
// along a scene axis at the rig; with one, it is laid out from the four corners of the sail. An
// unknown direction returns false and leaves pv_viewPoint untouched.
bool VisuSkeletonScene::StandardViewPoint(int32_t p_direction, int32_t p_mode, t_viewPoint& pv_viewPoint) {
    t_viewPoint vp = f_viewer.GetViewPoint();
    const double d = std::sqrt(
        cam_dot(cam_vec(vp.posVisee) - cam_vec(vp.posOeil), cam_vec(vp.posVisee) - cam_vec(vp.posOeil)));
    if (f_currentSail == nullptr || f_currentSail->Getskeleton() == nullptr) {
        for (const SceneViewRow& row : kSceneViews) {
            if (row.code != p_direction)
                continue;
            // Stays at the origin without a boat or rig points; otherwise it becomes their mean,
            // so (0, 0, 0) and (4, 2, 0) give (2, 1, 0).
            CamVec target{0, 0, 0};
            if (f_currentBoat != nullptr) {
                t_liste_vect3 points;
                f_currentBoat->Getrig().FillListePoints(points, mat44_identity(), true);
                for (int32_t i = 0; i < points.GetCount(); ++i)
                    target = target + cam_vec(points.get_element(i));
                if (points.GetCount() > 0)
                    target = target * (1.0 / points.GetCount());
            }
            vp.posVisee = cam_vect3(target);
            vp.posOeil = cam_vect3(target + row.direction * d);
            vp.posHaut = cam_vect3(row.up);
            pv_viewPoint = vp;
            return true;
        }
        return false;
    }

    const int32_t mode =
        p_mode >= 0 ? p_mode : tarvano_software().GetSettings().f_config.View3D.PredefinedViewMode;
    const t_triangle corners = f_currentSail->Getskeleton()->Gettriangle();
    const t_mat44 m = f_currentSail->GetPositionMaillage3dSansReCalcul();
    const CamVec T = cam_vec(mat44_transform_point(m, corners.amure));
    const CamVec H = cam_vec(mat44_transform_point(m, corners.drisse));
    const CamVec C = cam_vec(mat44_transform_point(m, corners.ecoute));
    const CamVec K = cam_vec(mat44_transform_point(m, corners.corne));
    const CamVec G = (T + C + H + K) * 0.25;
    // Kept in every mode but 1. These fixed vectors lead to the same eye directions and up vectors
    // as kSceneViews: for direction 0, (1, 0, 0) x (1, 1, 0) lies along +Z and up comes out as +Y.
    CamVec foot{-1, 0, 0}, luff{0, 1, 0}, leech{1, 1, 0}, sailUp{0, 1, 0};
    if (mode == 1) {
        foot = C - T;
        luff = H - T;
        leech = H - C;
        sailUp = (H + K) * 0.5 - (T + C) * 0.5;
    }
    CamVec offset, up;
    switch (p_direction) {
    case 0: {
        const CamVec n = cam_unit(cam_cross(-foot, leech));
        offset = n * d;
        CamVec w = foot;
        // w turns within the plane square to n. As up is square to both, w ends up horizontal on
        // the screen, and turning it tilts the picture.
        if (mode == 1)
            w = cam_turned(w, n,
                           -static_cast<double>(f_currentSail->Getskeleton()->GetdefaultSailOrientation()));
        up = -cam_cross(n, w);
        break;
    }
    case 2:
        offset = cam_unit(foot) * d;
        up = luff;
        break;
    case 3:
        offset = -cam_unit(foot) * d;
        up = luff;
        break;
    case 4:
        offset = -cam_unit(sailUp) * d;
        up = cam_cross(luff, foot);
        break;
    case 5:
        offset = cam_unit(sailUp) * d;
        up = cam_cross(luff, foot);
        break;
    default:
        return false;
    }
    // The centre of the outline seen from the eye, on the plane through G square to the view.
    const CamVec p = cam_unit(offset);
    // a points right and b up on the screen. Both are square to the line of sight even where up
    // leans toward the eye, as luff may in directions 2 and 3.
    const CamVec a = cam_unit(cam_cross(up, p));
    const CamVec b = cam_unit(cam_cross(p, a));
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    bool first = true;
    for (const CamVec& corner : {T, H, K, C, T}) {
        const double x = cam_dot(corner - G, a), y = cam_dot(corner - G, b);
        xmin = first ? x : std::min(xmin, x);
        xmax = first ? x : std::max(xmax, x);
        ymin = first ? y : std::min(ymin, y);
        ymax = first ? y : std::max(ymax, y);
        first = false;
    }
    // The middle of the extent, not the mean of the corners: corners at x = -3, 1, 1 and 1 have
    // their mean at 0 but their middle at -1, so the target shifts by -1 along a.
    const CamVec target = G + a * ((xmin + xmax) / 2) + b * ((ymin + ymax) / 2);
    vp.posVisee = cam_vect3(target);
    vp.posOeil = cam_vect3(target + offset);
    vp.posHaut = cam_vect3(cam_unit(up));
    pv_viewPoint = vp;
    return true;
}

// Each call turns the current viewpoint further, so successive angles add up. The viewpoint is set
// before the refresh so that the redraw can show it.
void VisuSkeletonScene::RotateViewAboutVertical(double p_angle) {
    f_viewer.SetViewPoint(rotated_about_vertical(f_viewer.GetViewPoint(), p_angle));
    Invalidate();
    f_host.Refresh();
}

// The pointers are borrowed from the scene: callers must not delete them or use them after the
// elements are gone.
std::vector<t_Camera*> VisuSkeletonScene::SceneCameras() {
    ElementRefs found;
    f_viewer.GetScene().trouve_elements_genre("CAMERA", found, false);
    std::vector<t_Camera*> cameras;
    for (t_element3D* element : found)
        if (auto* camera = dynamic_cast<t_Camera*>(element))
            cameras.push_back(camera);
    return cameras;
}

// Lays the camera over the viewer's current viewpoint, so the present orthographic width stays
// when p_ownWidth is false. The result is returned without being applied to the viewer.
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

// The first camera bearing the name is taken; without a name or a match the view stays as it is.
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

// The reverse of ApplySceneCamera: writes the view's direction, up vector, angle and width into
// the named camera of the boat's rig, but not the eye position. Each early return leaves the
// camera's parameters untouched.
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
    // Measured from the camera's own eye, not the viewer's, and expressed in the frame of that
    // eye.
    const CamVec direction =
        cam_vec(mat44_transform_point(inverse, vp.posVisee)) - cam_vec(mat44_transform_point(inverse, eye));
    // A direction sent through a point transform picks up the translation, and subtracting the
    // image of the origin takes it out: with a frame shifted by (0, 0, 5), (0, 1, -5) - (0, 0, -5)
    // = (0, 1, 0).
    const CamVec up = cam_vec(mat44_transform_point(inverse, vp.posHaut)) -
                      cam_vec(mat44_transform_point(inverse, {0, 0, 0}));
    const auto angle = static_cast<float>(f_viewer.GetAnglePerspectiveY() / kDegrees);
    const auto width = static_cast<float>(f_viewer.GetLargeurChampOrtho());
    const CamVec dDirection = direction - cam_vec(params.f_ptViseeOuDir);
    const CamVec dUp = up - cam_vec(params.f_vectHaut);
    // Has to be evaluated before the parameters are overwritten below. The vector limits apply to
    // squared lengths, so 1e-8 stands for a distance of 1e-4.
    const bool changed = cam_dot(dDirection, dDirection) > 1e-8 || cam_dot(dUp, dUp) > 1e-8 ||
                         !params.f_DirectionInsteadOfTarget ||
                         std::abs(angle - params.f_angleVision) > 1e-6 ||
                         std::abs(width - params.f_largeurChampOrtho) > 1e-6;
    params.f_DirectionInsteadOfTarget = true;
    params.f_RefPtVisee.clear();
    params.f_RefInternePtVisee.clear();
    params.f_ptViseeOuDir = cam_vect3(direction);
    params.f_vectHaut = cam_vect3(up);
    params.f_angleVision = angle;
    params.f_largeurChampOrtho = width;
    // Differences within the limits are stored all the same, but they do not cause a
    // reinitialisation.
    if (changed)
        camera->ReInitFromParams(false);
    return changed;
}

} // namespace tv
