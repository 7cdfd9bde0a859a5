#include "geometry_forms/form_controls.h"

#include "foundation/units.h"
#include "settings/tarvano_software.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace tv {

TLabeledEdit::TLabeledEdit(const QString& p_caption, const QString& p_mark, QWidget* p_parent)
    : QLineEdit(p_parent) {
    if (!p_caption.isEmpty())
        EditLabel = new QLabel(p_caption, p_parent);
    if (!p_mark.isEmpty()) {
        MarkLabel = new QLabel(p_mark, p_parent);
        QFont font = MarkLabel->font();
        font.setBold(true);
        MarkLabel->setFont(font);
    }
    setMaximumWidth(110);
}

void TLabeledEdit::AddToGrid(QGridLayout* p_grid, int p_row) {
    if (EditLabel)
        p_grid->addWidget(EditLabel, p_row, 0);
    p_grid->addWidget(this, p_row, 1);
    if (MarkLabel)
        p_grid->addWidget(MarkLabel, p_row, 2);
}

QWidget* new_form_panel(QWidget* p_parent, const QString& p_heading, QGridLayout*& p_grid) {
    auto* panel = new QWidget(p_parent);
    p_grid = new QGridLayout(panel);
    p_grid->setContentsMargins(6, 4, 6, 4);
    p_grid->setVerticalSpacing(3);
    p_grid->setColumnStretch(3, 1);
    if (!p_heading.isEmpty()) {
        auto* heading = new QLabel(p_heading, panel);
        QFont font = heading->font();
        font.setBold(true);
        heading->setFont(font);
        p_grid->addWidget(heading, 0, 0, 1, 4);
    }
    return panel;
}

QScrollArea* new_form_column(QWidget* p_page, QVBoxLayout*& p_column, QVBoxLayout*& p_pictures) {
    auto* page_layout = new QVBoxLayout(p_page);
    page_layout->setContentsMargins(0, 0, 0, 0);
    auto* box = new QScrollArea(p_page);
    box->setFrameShape(QFrame::NoFrame);
    box->setWidgetResizable(true);
    page_layout->addWidget(box);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(4, 4, 4, 4);
    auto* column = new QWidget(content);
    column->setObjectName(QStringLiteral("Column"));
    column->setFixedWidth(380);
    p_column = new QVBoxLayout(column);
    p_column->setContentsMargins(0, 0, 0, 0);
    p_column->setSpacing(2);
    row->addWidget(column, 0, Qt::AlignTop);
    p_pictures = new QVBoxLayout;
    row->addLayout(p_pictures);
    row->addStretch(1);
    box->setWidget(content);
    return box;
}

void fit_column_spacer(QWidget* p_column, QWidget* p_spacer, int p_height) {
    int available = p_height;
    if (const QWidget* content = p_column->parentWidget(); content && content->layout()) {
        const QMargins margins = content->layout()->contentsMargins();
        available -= margins.top() + margins.bottom();
    }
    const int spacing = p_column->layout() ? std::max(0, p_column->layout()->spacing()) : 0;
    int others = 0;
    for (QWidget* child : p_column->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child != p_spacer && !child->isHidden())
            others += child->sizeHint().height() + spacing;
    p_spacer->setFixedHeight(std::max(10, available - others));
    p_column->adjustSize();
}

namespace {

t_Unite large_unit() {
    return tarvano_software().GetUnitLarge();
}

QString number_text(const std::string& text) {
    return QString::fromStdString(text);
}

std::string edit_text(const QLineEdit* edit) {
    return edit->text().toStdString();
}

} // namespace

QString large_length_text(float p_metres) {
    return number_text(format_measure(TU_M, large_unit(), TM_LONGUEUR, p_metres,
                                      tarvano_software().GetDigitsLarge(), false));
}

float read_large_length(const QLineEdit* p_edit, float p_former) {
    return parse_measure(edit_text(p_edit), TU_M, large_unit(), TM_LONGUEUR, p_former);
}

QString large_area_text(float p_squareMetres) {
    return number_text(format_measure(TU_M, large_unit(), TM_SURFACE, p_squareMetres,
                                      tarvano_software().GetDigitsLarge(), false));
}

float read_large_area(const QLineEdit* p_edit, float p_former) {
    return parse_measure(edit_text(p_edit), TU_M, large_unit(), TM_SURFACE, p_former);
}

QString small_length_text(float p_metres) {
    return number_text(format_measure(TU_M, tarvano_software().GetUnitSmall(), TM_LONGUEUR, p_metres,
                                      tarvano_software().GetDigitsSmall(), false));
}

float read_small_length(const QLineEdit* p_edit, float p_former) {
    return parse_measure(edit_text(p_edit), TU_M, tarvano_software().GetUnitSmall(), TM_LONGUEUR, p_former);
}

QString angle_text(float p_degrees) {
    return number_text(format_measure(TU_DEGRE, tarvano_software().GetUnitAngle(), TM_ANGLE, p_degrees,
                                      tarvano_software().GetDigitsAngle(), false));
}

float read_angle(const QLineEdit* p_edit, float p_former) {
    return parse_measure(edit_text(p_edit), TU_DEGRE, tarvano_software().GetUnitAngle(), TM_ANGLE, p_former);
}

QString angle_text_from_radians(float p_radians) {
    return number_text(format_measure(TU_RADIAN, tarvano_software().GetUnitAngle(), TM_ANGLE, p_radians,
                                      tarvano_software().GetDigitsAngle(), false));
}

float read_angle_radians(const QLineEdit* p_edit, float p_former) {
    return parse_measure(edit_text(p_edit), TU_RADIAN, tarvano_software().GetUnitAngle(), TM_ANGLE, p_former);
}

QString large_unit_caption(const char* p_caption) {
    return QString::fromUtf8(p_caption) + number_text(unit_symbol(large_unit(), TM_LONGUEUR, true, false)) +
           QStringLiteral(")");
}

QString large_area_caption(const char* p_caption) {
    return QString::fromUtf8(p_caption) + number_text(unit_symbol(large_unit(), TM_SURFACE, true, false)) +
           QStringLiteral(")");
}

QString small_unit_caption(const char* p_caption) {
    return QString::fromUtf8(p_caption) +
           number_text(unit_symbol(tarvano_software().GetUnitSmall(), TM_LONGUEUR, true, false)) +
           QStringLiteral(")");
}

QString angle_unit_caption(const char* p_caption) {
    return QString::fromUtf8(p_caption) +
           number_text(unit_symbol(tarvano_software().GetUnitAngle(), TM_ANGLE, true, false)) +
           QStringLiteral(")");
}

std::string memo_sheet_text(const QPlainTextEdit* p_memo) {
    QString text = p_memo->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text.toStdString();
}

void set_memo_sheet_text(QPlainTextEdit* p_memo, const std::string& p_text) {
    QString text = QString::fromStdString(p_text);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    p_memo->setPlainText(text);
}

} // namespace tv
