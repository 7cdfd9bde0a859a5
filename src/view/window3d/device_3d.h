// The 3D mouse as the 3D view window uses it: a device that connects to the 3D mouse service and a
// sensor that reports each motion of the cap as a translation and a rotation (an axis and an
// angle). The reports are read on the user-interface thread when the connection has data.
#pragma once

#include <functional>
#include <memory>

class QObject;
class QSocketNotifier;

namespace tv {

struct SpnavMotion;
class TSensor;

class TDevice {
public:
    // p_owner parents the watcher of the connection.
    explicit TDevice(QObject* p_owner);
    ~TDevice();
    TDevice(const TDevice&) = delete;
    TDevice& operator=(const TDevice&) = delete;

    // Opens the connection to the service; the device stays unconnected when none answers.
    void Connect();
    void Disconnect();
    bool IsConnected() const { return f_connected; }
    // The sensor told of the motions while connected; none: the motions are read and dropped.
    void SetSensor(TSensor* p_sensor) { f_sensor = p_sensor; }
    TSensor* Sensor() const { return f_sensor; }

private:
    void ReadMotions();

    QObject* f_owner;
    bool f_connected = false;
    std::unique_ptr<QSocketNotifier> f_watcher;
    TSensor* f_sensor = nullptr;
};

class TSensor {
public:
    struct t_translation {
        double X = 0;
        double Y = 0;
        double Z = 0;
    };
    // The axis (not normalised) and the angle: the axis's length, in the device's units.
    struct t_rotation {
        double X = 0;
        double Y = 0;
        double Z = 0;
        double Angle = 0;
    };

    TSensor() = default;
    ~TSensor();
    TSensor(const TSensor&) = delete;
    TSensor& operator=(const TSensor&) = delete;

    // Receives the device's motions from now on, until the sensor or the device goes.
    void ConnectTo(TDevice& p_device);
    const t_translation& Translation() const { return f_translation; }
    const t_rotation& Rotation() const { return f_rotation; }
    // Takes one motion report and fires OnSensorInput.
    void Report(const SpnavMotion& p_motion);

    std::function<void()> OnSensorInput;

private:
    friend class TDevice;
    TDevice* f_device = nullptr;
    t_translation f_translation;
    t_rotation f_rotation;
};

} // namespace tv
