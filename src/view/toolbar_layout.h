// The layout of a window's toolbars, kept in the current user's registry under the settings'
// registry root, "Windows\", the window record's name and "\ToolbarsX".
#pragma once

#include <string>

class QMainWindow;

namespace tv {

// The key of the stored layout of the window whose record is p_recordName.
std::string toolbar_layout_key(const std::string& p_recordName);
// Restores the stored layout; a missing or damaged one leaves the design layout. False then.
bool restore_toolbar_layout(QMainWindow& p_window, const std::string& p_recordName);
// Stores the layout, creating the key; a registry that cannot be written is logged.
void save_toolbar_layout(const QMainWindow& p_window, const std::string& p_recordName);

} // namespace tv
