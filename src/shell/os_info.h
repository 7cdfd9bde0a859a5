// What the program asks of the system it runs on.
#pragma once

namespace tv {

class TOSInfo {
public:
    // Whether the computer is a tablet: a touch screen is among the input devices.
    static bool IsTablet();
};

} // namespace tv
