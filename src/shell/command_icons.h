// The pictures of the miscellaneous toolbar's commands, drawn here (16 x 16).
#pragma once

#include <QIcon>

namespace tv {

enum class CommandIcon {
    Materials,
    Spreadsheet,
    Shadows,
    Clipboard,
    Measure3D,
    Measure2D,
    RigStructure,
    SailChart,
    Picture,
    Text
};

QIcon command_icon(CommandIcon p_icon);

} // namespace tv
