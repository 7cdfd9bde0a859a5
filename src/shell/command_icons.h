// The pictures of the miscellaneous toolbar's commands and of the sail types, drawn here (16 x 16).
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

// The small pictures of the "New sail" menu: the sail types 0 .. 4 (mainsail, genoa, asymmetric
// spinnaker, symmetric spinnaker, gaff sail) drawn beside their mast, and 5 the boat library.
// Another index gives an empty picture.
QIcon sail_type_icon(int p_index);

} // namespace tv
