// The error of a picture that does not read.
#pragma once

#include "platform/exceptions.h"

#include <string>
#include <string_view>

namespace tv {

class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
    // "The picture %s cannot be read (%s)", the reason being the reader's.
    static EInvalidGraphic Unreadable(std::string_view p_name, std::string_view p_reason) {
        return EInvalidGraphic("The picture " + std::string(p_name) + " cannot be read (" +
                               std::string(p_reason) + ")");
    }
};

} // namespace tv
