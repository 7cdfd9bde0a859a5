/*
 * Feeds 3D mouse motions to a sensor: a socket notifier wakes the device, which reads the waiting
 * reports and hands them on. Device and sensor point at each other without ownership, so each
 * destructor clears the other's pointer.
 */
#include "view/window3d/device_3d.h"

#include "view/window3d/spnav_client.h"

#include <QObject>
#include <QSocketNotifier>

#include <cmath>

namespace tv {

TDevice::TDevice(QObject* p_owner) : f_owner(p_owner) {}

TDevice::~TDevice() {
    if (f_sensor != nullptr)
        f_sensor->f_device = nullptr;
    Disconnect();
}

void TDevice::Connect() {
    if (f_connected || !spnav_client_open())
        return;
    f_connected = true;
    const int fd = spnav_client_fd();
    if (fd >= 0) {
        f_watcher = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read, f_owner);
        QObject::connect(f_watcher.get(), &QSocketNotifier::activated, f_watcher.get(),
                         [this] { ReadMotions(); });
    }
}

void TDevice::Disconnect() {
    if (!f_connected)
        return;
    // The notifier goes before the connection closes, so it does not watch a dead descriptor.
    f_watcher.reset();
    spnav_client_close();
    f_connected = false;
}

void TDevice::ReadMotions() {
    SpnavMotion motion;
    // Drains the queue on each wake-up, firing once per report.
    while (spnav_client_next_motion(motion))
        if (f_sensor != nullptr)
            f_sensor->Report(motion);
}

TSensor::~TSensor() {
    if (f_device != nullptr && f_device->Sensor() == this)
        f_device->SetSensor(nullptr);
}

void TSensor::ConnectTo(TDevice& p_device) {
    f_device = &p_device;
    p_device.SetSensor(this);
}

void TSensor::Report(const SpnavMotion& p_motion) {
    f_translation = {double(p_motion.x), double(p_motion.y), double(p_motion.z)};
    const double rx = p_motion.rx, ry = p_motion.ry, rz = p_motion.rz;
    // The angle is the axis length: (3, 4, 0) gives 5.
    f_rotation = {rx, ry, rz, std::sqrt(rx * rx + ry * ry + rz * rz)};
    if (OnSensorInput)
        OnSensorInput();
}

} // namespace tv
