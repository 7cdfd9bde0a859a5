/*
 * Builds the layout pieces the sail forms share and turns measurements into edit texts and back.
 * Values go out through measure_text and come in through read_measure, and both take units, type
 * and digits from measure_units, so a text is read in the unit it was shown in. The named pairs
 * for lengths, areas and angles only fix the kind, and their readers fall back on the former value
 * through read_or. The units are asked of tarvano_software() on each call, so a form must show its
 * values again after a unit change before it reads them.
 */
#include "geometry_forms/form_controls.h"

#include "foundation/units.h"
#include "settings/tarvano_software.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tv {

// The two labels are children of p_parent, like the edit itself, not of the edit. Hiding the edit
// therefore leaves its caption and mark visible.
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

// The edit stays in column 1 even without a caption, so the edits of one grid line up.
void TLabeledEdit::AddToGrid(QGridLayout* p_grid, int p_row) {
    if (EditLabel)
        p_grid->addWidget(EditLabel, p_row, 0);
    p_grid->addWidget(this, p_row, 1);
    if (MarkLabel)
        p_grid->addWidget(MarkLabel, p_row, 2);
}

// The heading takes row 0 across four columns, so the caller's own rows start at 1 when a heading
// is given. The grid returned in p_grid belongs to the panel.
QWidget* new_form_panel(QWidget* p_parent, const QString& p_heading, QGridLayout*& p_grid) {
    auto* panel = new QWidget(p_parent);
    p_grid = new QGridLayout(panel);
    p_grid->setContentsMargins(6, 4, 6, 4);
    p_grid->setVerticalSpacing(3);
    // Column 3 takes the spare width, which keeps caption, edit and mark together on the left.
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

// p_rows must hold at least one row, since the first radio is checked without a test. The new
// controls are written through the pointers of each row.
void add_radio_edit_rows(QWidget* p_panel, QGridLayout* p_grid, int& pv_row,
                         std::initializer_list<RadioEditRow> p_rows) {
    for (const RadioEditRow& row : p_rows) {
        *row.radio = new QRadioButton(row.caption, p_panel);
        *row.edit = new QLineEdit(p_panel);
        (*row.edit)->setMaximumWidth(110);
        p_grid->addWidget(*row.radio, pv_row, 0);
        p_grid->addWidget(*row.edit, pv_row++, 1);
    }
    // Without a group, Qt makes all radio buttons of one parent exclude each other, so two sets on
    // the same panel would act as one choice.
    auto* group = new QButtonGroup(p_panel);
    for (const RadioEditRow& row : p_rows)
        group->addButton(*row.radio);
    (*p_rows.begin()->radio)->setChecked(true);
}

QScrollArea* new_form_column(QWidget* p_page, QVBoxLayout*& p_column, QVBoxLayout*& p_pictures) {
    auto* page_layout = new QVBoxLayout(p_page);
    page_layout->setContentsMargins(0, 0, 0, 0);
    auto* box = new QScrollArea(p_page);
    box->setFrameShape(QFrame::NoFrame);
    box->setWidgetResizable(true);
    page_layout->addWidget(box);
    // Created without a parent; setWidget below hands it to the scroll box.
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(4, 4, 4, 4);
    auto* column = new QWidget(content);
    column->setObjectName(QStringLiteral("Column"));
    column->setFixedWidth(380);
    p_column = new QVBoxLayout(column);
    p_column->setContentsMargins(0, 0, 0, 0);
    p_column->setSpacing(2);
    // Top alignment keeps the column at its own height instead of stretching it over the page.
    row->addWidget(column, 0, Qt::AlignTop);
    p_pictures = new QVBoxLayout;
    row->addLayout(p_pictures);
    row->addStretch(1);
    box->setWidget(content);
    return box;
}

// Each visible child other than the spacer counts its size hint plus one gap, which covers the gap
// before the spacer too. With a height of 600, margins of 4 and 4, a spacing of 2 and three
// children of 100, the spacer gets 592 - 306 = 286.
void fit_column_spacer(QWidget* p_column, QWidget* p_spacer, int p_height) {
    int available = p_height;
    if (const QWidget* content = p_column->parentWidget(); content && content->layout()) {
        const QMargins margins = content->layout()->contentsMargins();
        available -= margins.top() + margins.bottom();
    }
    const int spacing = p_column->layout() ? std::max(0, p_column->layout()->spacing()) : 0;
    int others = 0;
    // isHidden tells an explicit hide, so the sum is also right while the page itself is not yet
    // on screen.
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

namespace {

struct MeasureUnits {
    t_Unite internal;
    t_Unite display;
    t_TypeMesure type;
    int32_t digits;
};

// Ratio and Number must be handled before this call, as the default branch would treat them as
// large lengths. An area keeps TU_M as its internal unit; TM_SURFACE makes it square metres.
MeasureUnits measure_units(SheetValueKind p_kind) {
    const t_TarvanoSoftware& software = tarvano_software();
    switch (p_kind) {
    case SheetValueKind::SmallLength:
        return {TU_M, software.GetUnitSmall(), TM_LONGUEUR, software.GetDigitsSmall()};
    case SheetValueKind::Area:
        return {TU_M, large_unit(), TM_SURFACE, software.GetDigitsLarge()};
    case SheetValueKind::Angle:
        return {TU_DEGRE, software.GetUnitAngle(), TM_ANGLE, software.GetDigitsAngle()};
    case SheetValueKind::AngleRadians:
        return {TU_RADIAN, software.GetUnitAngle(), TM_ANGLE, software.GetDigitsAngle()};
    default:
        return {TU_M, large_unit(), TM_LONGUEUR, software.GetDigitsLarge()};
    }
}

// A number of the program's own form ("." as decimal separator); p_ok is false for a text that
// gives none, or none a float holds.
float read_plain_number(const QLineEdit* p_edit, bool& p_ok) {
    int32_t error = 0;
    const auto value = static_cast<float>(text_to_float_checked(edit_text(p_edit), 0, error));
    // The error code alone is not enough: a number too large for a float can turn infinite in the
    // cast.
    p_ok = error == 0 && std::isfinite(value);
    return p_ok ? value : 0.0f;
}

float read_or(SheetValueKind p_kind, const QLineEdit* p_edit, float p_former) {
    bool ok = false;
    const float value = read_measure(p_kind, p_edit, ok);
    return ok ? value : p_former;
}

} // namespace

// A ratio of 0.125 shows as "12.5". The text is rounded to the digits shown, so reading it back
// gives the rounded value, not the stored one.
QString measure_text(SheetValueKind p_kind, float p_value) {
    if (p_kind == SheetValueKind::Ratio)
        return QString::number(static_cast<double>(p_value) * 100, 'f', 1);
    if (p_kind == SheetValueKind::Number)
        return QString::number(static_cast<double>(p_value), 'f', 1);
    const MeasureUnits units = measure_units(p_kind);
    return number_text(
        format_measure(units.internal, units.display, units.type, p_value, units.digits, false));
}

// "42.5" read as a ratio gives 0.425; a refused text gives 0, which the division leaves at 0.
float read_measure(SheetValueKind p_kind, const QLineEdit* p_edit, bool& p_ok) {
    if (p_kind == SheetValueKind::Ratio)
        return read_plain_number(p_edit, p_ok) / 100;
    if (p_kind == SheetValueKind::Number)
        return read_plain_number(p_edit, p_ok);
    const MeasureUnits units = measure_units(p_kind);
    int32_t error = 0;
    const float value =
        parse_measure_checked(edit_text(p_edit), units.internal, units.display, units.type, 0, error);
    p_ok = error == 0;
    return p_ok ? value : 0.0f;
}

QString large_length_text(float p_metres) {
    return measure_text(SheetValueKind::LargeLength, p_metres);
}

float read_large_length(const QLineEdit* p_edit, float p_former) {
    return read_or(SheetValueKind::LargeLength, p_edit, p_former);
}

QString large_area_text(float p_squareMetres) {
    return measure_text(SheetValueKind::Area, p_squareMetres);
}

float read_large_area(const QLineEdit* p_edit, float p_former) {
    return read_or(SheetValueKind::Area, p_edit, p_former);
}

QString small_length_text(float p_metres) {
    return measure_text(SheetValueKind::SmallLength, p_metres);
}

float read_small_length(const QLineEdit* p_edit, float p_former) {
    return read_or(SheetValueKind::SmallLength, p_edit, p_former);
}

QString angle_text(float p_degrees) {
    return measure_text(SheetValueKind::Angle, p_degrees);
}

float read_angle(const QLineEdit* p_edit, float p_former) {
    return read_or(SheetValueKind::Angle, p_edit, p_former);
}

QString angle_text_from_radians(float p_radians) {
    return measure_text(SheetValueKind::AngleRadians, p_radians);
}

float read_angle_radians(const QLineEdit* p_edit, float p_former) {
    return read_or(SheetValueKind::AngleRadians, p_edit, p_former);
}

// Only the symbol and the closing parenthesis are added to p_caption here.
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

// A lone LF in p_text also shows as a line break, and memo_sheet_text then returns it as CR LF.
void set_memo_sheet_text(QPlainTextEdit* p_memo, const std::string& p_text) {
    QString text = QString::fromStdString(p_text);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    p_memo->setPlainText(text);
}

} // namespace tv
