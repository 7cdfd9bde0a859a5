// The 3D view window's 3D mouse: the device made at creation when the settings ask for it, and
// each report of its sensor turned into a camera move.
#include "foundation/vect_math.h"
#include "settings/tarvano_software.h"
#include "view/window3d/form_visu_skeleton.h"

#include <exception>

namespace tv {

namespace {

// The sensor's units: a push moves by this share of the distance to the target, a turn by this
// many radians (0.002 degree), a push towards the screen zooms by this many zoom steps.
constexpr double kSensorTranslation = 0.00005;
constexpr double kSensorRotation = 0.000034906585;
constexpr double kSensorZoom = 0.02;

} // namespace

void TFormVisuSkeleton::Create3DMouse() {
    ConfigView3DGroup& view = tarvano_software().GetSettings().f_config.View3D;
    if (!view.Use3DConnexionDevice)
        return;
    bool registered = false;
    try {
        f_device = std::make_unique<TDevice>(this);
        registered = true;
        f_device->Connect();
        if (f_device->IsConnected()) {
            f_sensor = std::make_unique<TSensor>();
            f_sensor->ConnectTo(*f_device);
            f_sensor->OnSensorInput = [this] {
                Guarded("the 3D mouse",
                        [this] { SensorInput(f_sensor->Translation(), f_sensor->Rotation()); });
            };
        }
    } catch (const std::exception&) {
        registered = false;
        f_sensor.reset();
        f_device.reset();
    }
    view.TdxInputDLLRegistered = registered;
}

void TFormVisuSkeleton::Free3DMouse() {
    f_sensor.reset();
    if (f_device && f_device->IsConnected())
        f_device->Disconnect();
    f_device.reset();
}

void TFormVisuSkeleton::SensorInput(const TSensor::t_translation& p_translation,
                                    const TSensor::t_rotation& p_rotation) {
    ViewerRenderer& renderer = f_viewer->GetRenderer();
    t_viewPoint vp = renderer.GetViewPoint();
    const t_vect3 eye = vp.posOeil, target = vp.posVisee;
    t_vect3 p = vect3_sub(eye, target);
    const double d = vect3_normalize(p);
    t_vect3 q = vect3_cross(p, vp.posHaut);
    vect3_normalize(q);
    t_vect3 u = vect3_cross(q, p);
    vect3_normalize(u);
    const double k = kSensorTranslation * d;
    const bool cameraMoves = tarvano_software().GetSettings().f_config.View3D.Device3DConnexionMode == 1;

    // The rotation axis is given in the camera's frame: right, up, backwards.
    t_vect3 axis = vect3_add_scaled(vect3_add_scaled({0, 0, 0}, q, static_cast<float>(p_rotation.X)), u,
                                    static_cast<float>(p_rotation.Y));
    axis = vect3_add_scaled(axis, p, static_cast<float>(-p_rotation.Z));
    const bool turns = vect3_normalize(axis) > 0;
    const auto angle = static_cast<float>((cameraMoves ? 1 : -1) * p_rotation.Angle * kSensorRotation);
    t_vect3 turnedP = p;
    t_vect3 turnedU = u;
    if (turns) {
        turnedP = vect3_rotate_axis({0, 0, 0}, axis, p, angle);
        turnedU = vect3_rotate_axis({0, 0, 0}, axis, u, angle);
    }

    if (cameraMoves) {
        t_vect3 t = vect3_add_scaled({0, 0, 0}, q, static_cast<float>(p_translation.X * k));
        t = vect3_add_scaled(t, u, static_cast<float>(p_translation.Y * k));
        t = vect3_add_scaled(t, p, static_cast<float>(-p_translation.Z * k));
        vp.posOeil = vect3_add(eye, t);
        vp.posVisee = vect3_add_scaled(vp.posOeil, turnedP, static_cast<float>(d));
        vp.posHaut = turnedU;
        renderer.SetViewPoint(vp);
    } else {
        t_vect3 t = vect3_add_scaled({0, 0, 0}, q, static_cast<float>(-p_translation.X * k));
        t = vect3_add_scaled(t, u, static_cast<float>(-p_translation.Y * k));
        vp.posVisee = vect3_add(target, t);
        vp.posOeil = vect3_add_scaled(vp.posVisee, turnedP, static_cast<float>(-d));
        vp.posHaut = turnedU;
        renderer.SetViewPoint(vp);
        renderer.ZoomVue3D(static_cast<float>(-p_translation.Z * kSensorZoom), false, 0, 0);
    }
    Refresh();
}

} // namespace tv
