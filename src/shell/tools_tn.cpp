/*
 * Trims menus and sizes combo box lists for the shell, working directly on the Qt widgets passed
 * in.
 */
#include "shell/tools_tn.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFontMetrics>
#include <QMenu>
#include <QStyle>

#include <algorithm>

namespace tv {

void DeleteSubmenuItemsFrom(QMenu& p_submenu, int p_index) {
    // A copy of the menu's list, so that removing an action from the menu does not shift the
    // indexes of the loop.
    const QList<QAction*> actions = p_submenu.actions();
    for (int i = std::max(p_index, 0); i < actions.size(); ++i) {
        QAction* action = actions[i];
        p_submenu.removeAction(action);
        // A submenu of its own goes with its item, which it owns.
        QMenu* own = action->menu();
        if (own != nullptr && own->parent() == &p_submenu)
            delete own;
        else if (action->parent() == &p_submenu)
            delete action;
    }
}

int FitComboDropDownWidth(QComboBox& p_combo) {
    const QFontMetrics metrics(p_combo.view() != nullptr ? p_combo.view()->font() : p_combo.font());
    int width = 0;
    for (int i = 0; i < p_combo.count(); ++i)
        width = std::max(width, metrics.horizontalAdvance(p_combo.itemText(i)));
    width += 10;
    const int frame = p_combo.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &p_combo);
    // The frame counts only when the combo is too narrow for text and frame: a text of 95 gives
    // 105, and with a frame of 2 a combo of 100 gives 107, while one of 110 leaves 105 and the
    // combo's own width then wins.
    if (p_combo.width() < width + frame)
        width += frame;
    if (p_combo.count() > p_combo.maxVisibleItems())
        width += p_combo.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &p_combo);
    width = std::max(width, p_combo.width());
    if (p_combo.view() != nullptr)
        p_combo.view()->setMinimumWidth(width);
    return width;
}

} // namespace tv
