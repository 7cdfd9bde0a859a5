// Text between the program's UTF-8 strings and the forms' controls.
#pragma once

#include <QString>

#include <string>

namespace tv {

inline QString form_text(const std::string& p_text) {
    return QString::fromStdString(p_text);
}

} // namespace tv
