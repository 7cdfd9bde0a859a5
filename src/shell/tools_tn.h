// Small helpers of the shell's menus and combo boxes.
#pragma once

class QComboBox;
class QMenu;

namespace tv {

// Removes and frees the items of p_submenu from p_index to the end (with their own submenus).
void DeleteSubmenuItemsFrom(QMenu& p_submenu, int p_index);

// Widens p_combo's drop-down list so that its longest item fits, never narrower than the combo
// itself; returns the width set.
int FitComboDropDownWidth(QComboBox& p_combo);

} // namespace tv
