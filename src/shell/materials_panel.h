// The materials panel over the 3D view: the current sail's material groups, one a line with a
// square of the group's colour, from which the user picks the material that a click on a panel in
// the view gives it; and the links that load and save the choice as a material mapping file.
#pragma once

#include <QStyledItemDelegate>
#include <QWidget>

#include <cstdint>

class QAction;
class QLabel;
class QListWidget;
class QPainter;
class QToolBar;

namespace tv {

// Draws one line of the material list: the whole line in p_lineBrush, a square from (left + 1,
// top + 1) to (left + 13, bottom - 1), right and bottom edges excluded, in the group's colour
// (0x00BBGGRR) outlined in black, and the name from (left + 14, top) in p_textColour.
void ListBoxMaterialDrawItem(QPainter& p_painter, const QRect& p_line, const QBrush& p_lineBrush,
                             const QColor& p_textColour, uint32_t p_groupColour, const QString& p_name);

// The list's lines: each item holds its group's colour under kMaterialColourRole.
class MaterialItemDelegate : public QStyledItemDelegate {
public:
    static constexpr int kMaterialColourRole = Qt::UserRole + 1;

    MaterialItemDelegate(int p_lineHeight, QObject* p_parent)
        : QStyledItemDelegate(p_parent), f_lineHeight(p_lineHeight) {}
    void paint(QPainter* p_painter, const QStyleOptionViewItem& p_option,
               const QModelIndex& p_index) const override;
    QSize sizeHint(const QStyleOptionViewItem& p_option, const QModelIndex& p_index) const override;

private:
    int f_lineHeight;
};

class MaterialsPanel : public QWidget {
public:
    explicit MaterialsPanel(QWidget* p_parent);

    QListWidget* GetListBoxMaterial() const { return f_list; }
    // The line height the list was made with: the designed height scaled to the screen's pixels
    // per inch, plus one.
    int GetLineHeight() const { return f_lineHeight; }
    QAction* GetEmailCommand() const { return f_email; }
    QAction* GetSaveCommand() const { return f_save; }
    QLabel* GetLoadLink() const { return f_loadLink; }
    QLabel* GetSaveLink() const { return f_saveLink; }
    // Sizes the list to its lines (lines x line height + 5) and the panel to the list, the label
    // and the actions area.
    void FitToLines();

private:
    QLabel* f_label = nullptr;
    QLabel* f_logo = nullptr;
    QWidget* f_header = nullptr;
    QToolBar* f_toolbar = nullptr;
    QAction* f_email = nullptr;
    QAction* f_save = nullptr;
    QListWidget* f_list = nullptr;
    QWidget* f_actions = nullptr;
    QLabel* f_loadLink = nullptr;
    QLabel* f_saveLink = nullptr;
    int f_lineHeight = 0;
};

} // namespace tv
