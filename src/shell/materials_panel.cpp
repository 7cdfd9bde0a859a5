/*
 * Lays out the materials panel and paints the lines of its list. The constructor stacks a header,
 * a hidden toolbar, the list and an area with an explanation and two links, then hides the panel
 * until its owner shows it. Painting goes from the delegate, which picks colours from the item and
 * its selection state, to a free function that draws the line. The delegate and FitToLines share
 * one line height, so whoever changes the number of lines has to call FitToLines again to keep
 * list and panel in step.
 */
#include "shell/materials_panel.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QToolBar>
#include <QVBoxLayout>

namespace tv {

namespace {

// The list's line height as designed, at 96 pixels per inch.
constexpr int kDesignedLineHeight = 16;
constexpr int kPanelWidth = 190;

// Red is in the lowest byte, the reverse of QRgb: 0x00FF8000 gives red 0, green 128 and blue 255.
QColor colour_of(uint32_t p_bgr) {
    return QColor(static_cast<int>(p_bgr & 0xFF), static_cast<int>((p_bgr >> 8) & 0xFF),
                  static_cast<int>((p_bgr >> 16) & 0xFF));
}

// The text is an anchor so that QLabel shows it as a link and emits linkActivated; the "#" leads
// nowhere, and the work is left to whoever connects to that signal.
QLabel* make_link(const char* p_caption, const char* p_name, QWidget* p_parent) {
    auto* link = new QLabel(QString("<a href=\"#\">%1</a>").arg(p_caption), p_parent);
    link->setObjectName(p_name);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    return link;
}

} // namespace

void ListBoxMaterialDrawItem(QPainter& p_painter, const QRect& p_line, const QBrush& p_lineBrush,
                             const QColor& p_textColour, uint32_t p_groupColour, const QString& p_name) {
    // The view uses the same painter for other lines, so pen, brush and hints are put back at the
    // end.
    p_painter.save();
    p_painter.setRenderHint(QPainter::Antialiasing, false);
    p_painter.fillRect(p_line, p_lineBrush);
    // The square's outer edge runs from (left + 1, top + 1) to (left + 12, bottom - 2) in pixels.
    const int left = p_line.left();
    const int top = p_line.top();
    // QRect::bottom() is the last row inside the rectangle, so one is added to get the excluded
    // edge.
    const int bottom = p_line.bottom() + 1;
    // drawRect with a one-pixel pen covers one pixel more than the rectangle's size, hence 11 for
    // a square 12 wide. For a line from 0 with height 17 the height is 17 - 2 - 1 = 14, and the
    // outline runs from row 1 to row 15.
    const QRect square(left + 1, top + 1, 11, bottom - 2 - (top + 1));
    p_painter.fillRect(square, colour_of(p_groupColour));
    // Width 0 is a cosmetic pen, which stays one pixel wide whatever the painter's scale.
    p_painter.setPen(QPen(Qt::black, 0));
    p_painter.setBrush(Qt::NoBrush);
    p_painter.drawRect(square);
    p_painter.setPen(p_textColour);
    p_painter.drawText(QRect(left + 14, top, p_line.right() - left - 14, p_line.height()),
                       Qt::AlignLeft | Qt::AlignVCenter, p_name);
    p_painter.restore();
}

void MaterialItemDelegate::paint(QPainter* p_painter, const QStyleOptionViewItem& p_option,
                                 const QModelIndex& p_index) const {
    const bool selected = (p_option.state & QStyle::State_Selected) != 0;
    const QPalette& palette = p_option.palette;
    // An item without a colour under the role yields 0, and so a black square.
    ListBoxMaterialDrawItem(*p_painter, p_option.rect, selected ? palette.highlight() : palette.base(),
                            selected ? palette.highlightedText().color() : palette.text().color(),
                            p_index.data(kMaterialColourRole).toUInt(),
                            p_index.data(Qt::DisplayRole).toString());
}

QSize MaterialItemDelegate::sizeHint(const QStyleOptionViewItem& p_option, const QModelIndex& p_index) const {
    // The height is fixed whatever the font, because FitToLines multiplies this same value by the
    // number of lines.
    return {QStyledItemDelegate::sizeHint(p_option, p_index).width(), f_lineHeight};
}

MaterialsPanel::MaterialsPanel(QWidget* p_parent) : QWidget(p_parent) {
    setObjectName("PanelMaterials");
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);

    f_header = new QWidget(this);
    auto* header = new QHBoxLayout(f_header);
    header->setContentsMargins(0, 0, 0, 0);
    f_label = new QLabel("Materials:", f_header);
    f_label->setObjectName("LabelMaterials");
    QFont bold = f_label->font();
    bold.setBold(true);
    f_label->setFont(bold);
    f_logo = new QLabel(f_header);
    // The library's logo goes here; a library without one leaves it empty.
    f_logo->setObjectName("ImageLibraryLogo");
    header->addWidget(f_label);
    header->addStretch(1);
    header->addWidget(f_logo);
    layout->addWidget(f_header);

    // The toolbar and both its commands stay hidden; the links below do the same work.
    f_toolbar = new QToolBar(this);
    f_toolbar->setObjectName("TBXToolbarMaterials");
    f_email = f_toolbar->addAction("Email");
    f_email->setObjectName("TBXItemEmailMaterial");
    f_email->setVisible(false);
    f_save = f_toolbar->addAction("Save");
    f_save->setObjectName("TBXItemSaveMaterial");
    f_save->setToolTip("Save the material selection");
    f_save->setVisible(false);
    f_toolbar->hide();
    layout->addWidget(f_toolbar);

    f_list = new QListWidget(this);
    f_list->setObjectName("ListBoxMaterial");
    // Multiplied before the whole-number division, to keep the precision: 96 pixels per inch give
    // 17, 120 give 21 and 144 give 25.
    f_lineHeight = kDesignedLineHeight * logicalDpiY() / 96 + 1;
    // A view does not take ownership of its delegate, so the list is made its parent to delete it.
    f_list->setItemDelegate(new MaterialItemDelegate(f_lineHeight, f_list));
    f_list->setUniformItemSizes(true);
    f_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // There is no scrolling by bar, as FitToLines makes the list high enough for its lines.
    f_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    f_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(f_list);

    f_actions = new QWidget(this);
    f_actions->setObjectName("PanelMaterialActions");
    auto* actions = new QVBoxLayout(f_actions);
    actions->setContentsMargins(0, 2, 0, 0);
    auto* explanation = new QLabel(
        "Select a material in the list and click on a panel to change its material.\r\n\r\nKeep the "
        "\"Alt\" key pressed and draw a selection window to change the material of more than one panel.",
        f_actions);
    explanation->setObjectName("LabelMaterialExplanation");
    explanation->setWordWrap(true);
    actions->addWidget(explanation);
    f_loadLink = make_link("Load your material selection", "TBXLinkLoadMaterialSelection", f_actions);
    f_saveLink = make_link("Save your material selection", "TBXLinkSaveMaterialSelection", f_actions);
    actions->addWidget(f_loadLink);
    actions->addWidget(f_saveLink);
    layout->addWidget(f_actions);

    setFixedWidth(kPanelWidth);
    hide();
    FitToLines();
}

void MaterialsPanel::FitToLines() {
    // Three lines of 17 give 3 x 17 + 5 = 56, and an empty list gives 5.
    f_list->setFixedHeight(f_list->count() * f_lineHeight + 5);
    const QMargins margins = layout()->contentsMargins();
    // The explanation wraps, so its height depends on the width left between the margins: 190 - 4
    // - 4 = 182.
    const int inner = kPanelWidth - margins.left() - margins.right();
    const int actionsHeight = f_actions->layout()->hasHeightForWidth()
                                  ? f_actions->layout()->heightForWidth(inner)
                                  : f_actions->sizeHint().height();
    f_actions->setFixedHeight(actionsHeight);
    const int spacing = layout()->spacing();
    // Counts two gaps for the three visible parts; the hidden toolbar takes no room in the layout.
    // A part added to the layout has to be added here too, or the fixed height would squeeze it.
    setFixedHeight(margins.top() + f_header->sizeHint().height() + spacing + f_list->height() + spacing +
                   actionsHeight + margins.bottom());
}

} // namespace tv
