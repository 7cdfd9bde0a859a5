// What the sail forms share: a one-line edit with its caption and measuring mark, the panels of a
// form's column, and the texts of measurements in the configured units.
#pragma once

#include "measurement/sheet_value_kind.h"

#include <QLineEdit>
#include <QString>

#include <initializer_list>
#include <string>

class QGridLayout;
class QLabel;
class QPlainTextEdit;
class QRadioButton;
class QScrollArea;
class QVBoxLayout;

namespace tv {

// An edit with its caption on its left and, when given, the mark of the measuring picture on its
// right.
class TLabeledEdit : public QLineEdit {
public:
    TLabeledEdit(const QString& p_caption, const QString& p_mark, QWidget* p_parent);
    // Caption, edit and mark as one row of the grid.
    void AddToGrid(QGridLayout* p_grid, int p_row);

    QLabel* EditLabel = nullptr;
    QLabel* MarkLabel = nullptr;
};

// A panel of a form's column: a bold heading (when given) over a grid.
QWidget* new_form_panel(QWidget* p_parent, const QString& p_heading, QGridLayout*& p_grid);

// A radio button with an edit beside it, for add_radio_edit_rows.
struct RadioEditRow {
    QString caption;
    QRadioButton** radio;
    QLineEdit** edit;
};

// One row of the grid per radio button, its edit beside it, from row pv_row on (left after the
// last); the radios are one group with the first checked.
void add_radio_edit_rows(QWidget* p_panel, QGridLayout* p_grid, int& pv_row,
                         std::initializer_list<RadioEditRow> p_rows);

// The scroll box of a form's own page holding the column of panels (returned through p_column)
// with the pictures' place on its right (p_pictures).
QScrollArea* new_form_column(QWidget* p_page, QVBoxLayout*& p_column, QVBoxLayout*& p_pictures);

// Sizes the spacer at the bottom of the column so that the column reaches the page's bottom, or 10
// pixels when the column is already taller.
void fit_column_spacer(QWidget* p_column, QWidget* p_spacer, int p_height);

// A value of the kind as an edit shows it: lengths and areas in the large length unit (mast
// sections and bends in the small one), angles in the angle unit, each with its digits; ratios as
// a percentage and plain numbers with one decimal. Texts, integers, flags and dates have controls
// of their own.
QString measure_text(SheetValueKind p_kind, float p_value);
// The value of the kind an edit's text gives; p_ok is false (and the result 0) for a text that
// gives none.
float read_measure(SheetValueKind p_kind, const QLineEdit* p_edit, bool& p_ok);

// The same for each kind; reading a text that is not a number gives p_former.
QString large_length_text(float p_metres);
float read_large_length(const QLineEdit* p_edit, float p_former);
QString large_area_text(float p_squareMetres);
float read_large_area(const QLineEdit* p_edit, float p_former);
// Short lengths (sections, bends, rake) in the small length unit with its digits.
QString small_length_text(float p_metres);
float read_small_length(const QLineEdit* p_edit, float p_former);
QString angle_text(float p_degrees);
float read_angle(const QLineEdit* p_edit, float p_former);
QString angle_text_from_radians(float p_radians);
float read_angle_radians(const QLineEdit* p_edit, float p_former);

// "<caption>(<symbol>)" with the large unit's length or area symbol, or the angle unit's symbol.
QString large_unit_caption(const char* p_caption);
QString large_area_caption(const char* p_caption);
QString small_unit_caption(const char* p_caption);
QString angle_unit_caption(const char* p_caption);

// A memo's text with CR LF line ends, as the sheets keep it, and back.
std::string memo_sheet_text(const QPlainTextEdit* p_memo);
void set_memo_sheet_text(QPlainTextEdit* p_memo, const std::string& p_text);

} // namespace tv
