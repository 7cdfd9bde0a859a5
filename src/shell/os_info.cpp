/*
 * Looks through Qt's input devices and stops at the first touch screen it meets.
 */
#include "shell/os_info.h"

#include <QInputDevice>

namespace tv {

bool TOSInfo::IsTablet() {
    for (const QInputDevice* device : QInputDevice::devices())
        if (device != nullptr && device->type() == QInputDevice::DeviceType::TouchScreen)
            return true;
    return false;
}

} // namespace tv
