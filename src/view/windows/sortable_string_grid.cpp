/*
 * Sorts the rows of a table of texts and reports the edits its user makes. An edit runs through
 * the cell delegate: opening it calls GetEditText, which keeps the starting text in FGotEditText,
 * and committing it calls SetEditText, which compares, reports and stores. FCallOnAfterEdit
 * silences the one commit that follows a report already made by currentChanged. Sorting closes the
 * editor first, then swaps texts between rows while the items, with their header or normal style,
 * stay in place. Methods here take column before row, while Qt's take row before column.
 */
#include "view/windows/sortable_string_grid.h"

#include "platform/codecs.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>

#include <algorithm>

namespace tv {

// The cell editor: a line edit whose opening and commit go through the grid's edit tracking.
class TSortableStringGrid::CellDelegate : public QStyledItemDelegate {
public:
    // The grid is the parent and deletes the delegate, since setItemDelegate takes no ownership.
    explicit CellDelegate(TSortableStringGrid& grid) : QStyledItemDelegate(&grid), f_grid(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        // Kept so that the grid can read or commit the open editor; the QPointer turns null once
        // Qt deletes the widget.
        f_grid.f_editor = editor;
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        // Read through GetEditText rather than the model, because that call also records the text
        // a change is measured against.
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setText(QString::fromStdString(f_grid.GetEditText(index.column(), index.row())));
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            f_grid.SetEditText(index.column(), index.row(), line->text().toStdString());
    }

private:
    TSortableStringGrid& f_grid;
};

namespace {

// Restores the cursor and the grid's drawing however the sort ends.
class SortGuard {
public:
    // Each override cursor is pushed on a stack, so it needs exactly one restore, made in the
    // destructor.
    explicit SortGuard(QAbstractScrollArea& grid) : f_grid(grid) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        f_grid.setUpdatesEnabled(false);
    }
    SortGuard(const SortGuard&) = delete;
    SortGuard& operator=(const SortGuard&) = delete;
    ~SortGuard() {
        f_grid.setUpdatesEnabled(true);
        f_grid.viewport()->update();
        QApplication::restoreOverrideCursor();
    }

private:
    QAbstractScrollArea& f_grid;
};

// An empty text counts as blank too, as all_of is true for an empty range.
bool cell_is_blank(const std::string& text) {
    // Bytes of a multi-byte UTF-8 sequence are all 128 or above and belong to code points above
    // 127, so testing bytes tests code points.
    return std::all_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, bytes from 128 up are negative and would pass the <= 32 test, so
        // accented letters would count as blank without the cast.
        const auto b = static_cast<unsigned char>(c);
        return b <= 32 || b == 127;
    });
}

} // namespace

// Starts as 5 x 5 with one fixed row and column, which leaves 4 x 4 data cells, and with editing
// off. setRowCount and setColumnCount create no items; RestyleAll does.
TSortableStringGrid::TSortableStringGrid(QWidget* AOwner) : QTableWidget(AOwner) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    f_delegate = new CellDelegate(*this);
    setItemDelegate(f_delegate);
    SetEditing(false);
    setColumnCount(5);
    setRowCount(5);
    RestyleAll();
}

TSortableStringGrid::~TSortableStringGrid() = default;

// Creates the item on first use, and the table then owns it. The cell must lie inside the grid:
// SetCells checks this, and the other callers stay within the counts.
QTableWidgetItem* TSortableStringGrid::CellItem(int32_t ACol, int32_t ARow) const {
    QTableWidgetItem* cell = item(ARow, ACol);
    if (!cell) {
        cell = new QTableWidgetItem;
        // Styled before it joins the table, so the styling itself sends no change signal.
        StyleCell(cell, ACol, ARow);
        // setItem is not const, but giving an empty cell its item changes no text.
        const_cast<TSortableStringGrid*>(this)->setItem(ARow, ACol, cell);
    }
    return cell;
}

void TSortableStringGrid::StyleCell(QTableWidgetItem* cell, int32_t ACol, int32_t ARow) const {
    if (ACol < f_fixedCols || ARow < f_fixedRows) {
        // Not enabled, so that neither the keyboard nor the mouse can make a header cell current.
        cell->setFlags(Qt::NoItemFlags);
        cell->setBackground(palette().brush(QPalette::Button));
        cell->setForeground(palette().brush(QPalette::ButtonText));
    } else {
        cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        // Empty values remove the header colours from a cell that was fixed until now.
        cell->setData(Qt::BackgroundRole, QVariant());
        cell->setData(Qt::ForegroundRole, QVariant());
    }
}

// A cell's style depends on its position, so it is renewed whenever the counts or the fixed part
// change: raising the fixed rows from 1 to 2 makes row 1 a header row.
void TSortableStringGrid::RestyleAll() {
    for (int32_t r = 0; r < rowCount(); ++r)
        for (int32_t c = 0; c < columnCount(); ++c) {
            if (QTableWidgetItem* cell = item(r, c))
                StyleCell(cell, c, r);
            else
                CellItem(c, r);
        }
}

std::string TSortableStringGrid::GetCells(int32_t ACol, int32_t ARow) const {
    const QTableWidgetItem* cell = item(ARow, ACol);
    return cell ? cell->text().toStdString() : std::string();
}

void TSortableStringGrid::SetCells(int32_t ACol, int32_t ARow, const std::string& Value) {
    if (ACol < 0 || ARow < 0 || ACol >= columnCount() || ARow >= rowCount())
        return;
    // Writes the item directly, past SetEditText, so texts set by the program are not reported.
    CellItem(ACol, ARow)->setText(QString::fromStdString(Value));
}

void TSortableStringGrid::SetColCount(int32_t Value) {
    // A negative count becomes 0; shrinking deletes the items beyond the new size together with
    // their texts.
    setColumnCount(std::max(Value, 0));
    RestyleAll();
}

void TSortableStringGrid::SetRowCount(int32_t Value) {
    setRowCount(std::max(Value, 0));
    RestyleAll();
}

void TSortableStringGrid::SetFixedCols(int32_t Value) {
    f_fixedCols = std::max(Value, 0);
    RestyleAll();
}

void TSortableStringGrid::SetFixedRows(int32_t Value) {
    f_fixedRows = std::max(Value, 0);
    RestyleAll();
}

bool TSortableStringGrid::GetEditorMode() const {
    return state() == QAbstractItemView::EditingState && f_editor;
}

void TSortableStringGrid::SetEditorMode(bool Value) {
    if (Value) {
        // edit() ignores the edit triggers, so this opens an editor even while SetEditing is
        // false. Fixed cells still refuse, as they lack the editable flag.
        if (!GetEditorMode() && currentIndex().isValid())
            edit(currentIndex());
        return;
    }
    if (!GetEditorMode())
        return;
    QWidget* editor = f_editor;
    // Committing comes first, while the editor still holds the text: it reaches SetEditText
    // through the delegate, and closing alone stores nothing.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TSortableStringGrid::SetEditing(bool Value) {
    f_editing = Value;
    setEditTriggers(Value ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::AnyKeyPressed
                          : QAbstractItemView::NoEditTriggers);
}

std::string TSortableStringGrid::GetEditText(int32_t ACol, int32_t ARow) {
    FGotEditText = GetCells(ACol, ARow);
    return FGotEditText;
}

// The callback runs before the cell is written, so it can still read the old text with GetCells
// and gets the new one as Value.
void TSortableStringGrid::SetEditText(int32_t ACol, int32_t ARow, const std::string& Value) {
    if (FCallOnAfterEdit && FOnUserChangedCell && Value != FGotEditText)
        FOnUserChangedCell(*this, ACol, ARow, Value);
    SetCells(ACol, ARow, Value);
    // A second commit of the same editor measures against what the cell now holds, so one edit
    // is reported once.
    FGotEditText = Value;
    FCallOnAfterEdit = true;
}

void TSortableStringGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    if (GetEditorMode() && previous.isValid()) {
        // The base class commits the open editor below; with the flag still true, SetEditText
        // would report the same edit again. If "a" was changed to "b", the report is made here and
        // the commit then stores "b" silently.
        FCallOnAfterEdit = false;
        const std::string text = f_editor->text().toStdString();
        if (FOnUserChangedCell && text != FGotEditText)
            FOnUserChangedCell(*this, previous.column(), previous.row(), text);
    }
    QTableWidget::currentChanged(current, previous);
    // The commit the base makes on leaving a cell is not reported; a later one is.
    FCallOnAfterEdit = true;
}

int TSortableStringGrid::Compare(const std::string& a, const std::string& b) const {
    return FCaseSensitive ? compare_text(a, b) : compare_text_ignore_case(a, b);
}

// Unless fixed columns take part, their texts stay put during a sort, so row labels keep their
// order while the data moves.
int32_t TSortableStringGrid::FirstSortableCol() const {
    return FSortByFixedCol ? 0 : f_fixedCols;
}

// Only texts change places; whatever else an item carries stays with its cell.
void TSortableStringGrid::ExchangeRows(int32_t a, int32_t b) {
    if (a == b)
        return;
    for (int32_t c = FirstSortableCol(); c < columnCount(); ++c) {
        QTableWidgetItem* ca = CellItem(c, a);
        QTableWidgetItem* cb = CellItem(c, b);
        const QString text = ca->text();
        ca->setText(cb->text());
        cb->setText(text);
    }
}

// Partitions around the middle row's text, recurses into the left part and loops on the right one.
// Rows with equal keys may change order. For c, a, b in rows 1 to 3 the pivot is "a": rows 1 and 2
// swap, giving a, c, b, and the next round on rows 2 and 3 gives a, b, c.
void TSortableStringGrid::QuickSort(int32_t first, int32_t last, int32_t byColumn) {
    int32_t lo = first;
    do {
        lo = first;
        int32_t hi = last;
        // A copy of the text, as the pivot's row may itself be swapped during the pass.
        const std::string pivot = GetCells(byColumn, (first + last) / 2);
        do {
            // The strict comparisons stop both scans at a text equal to the pivot, which keeps
            // them inside the range.
            while (Compare(GetCells(byColumn, lo), pivot) < 0)
                ++lo;
            while (Compare(GetCells(byColumn, hi), pivot) > 0)
                --hi;
            if (lo <= hi) {
                ExchangeRows(lo, hi);
                ++lo;
                --hi;
            }
        } while (lo <= hi);
        if (hi > first)
            QuickSort(first, hi, byColumn);
        first = lo;
    } while (lo < last);
}

bool TSortableStringGrid::RowIsBlank(int32_t ARow) const {
    for (int32_t c = FirstSortableCol(); c < columnCount(); ++c)
        if (!cell_is_blank(GetCells(c, ARow)))
            return false;
    return true;
}

void TSortableStringGrid::SortStringGrid(int32_t byColumn, bool ascending) {
    // The typed text must be in its cell before rows move, or a later commit would land in a row
    // that now holds other data.
    SetEditorMode(false);
    SortGuard guard(*this);
    // Thrown with the guard already in place, so the cursor and drawing are restored, and before
    // FbyColumn or a row has changed.
    if (byColumn < f_fixedCols && !FSortByFixedCol)
        throw EWrongCol();
    FbyColumn = byColumn;
    const int32_t first = f_fixedRows;
    const int32_t last = rowCount() - 1;
    if (last > first)
        QuickSort(first, last, byColumn);
    if (!ascending) {
        // Descending order is the ascending result reversed, so rows that sorted first end at the
        // bottom; FBlanksDown plays no part here.
        for (int32_t a = first, b = last; a < b; ++a, --b)
            ExchangeRows(a, b);
    } else if (FBlanksDown && first <= last && RowIsBlank(first)) {
        // Only the run of blank rows at the top is moved; k stops at the first row with content,
        // or past the end when all are blank.
        int32_t k = first;
        while (k <= last && RowIsBlank(k))
            ++k;
        if (k <= last) {
            const int32_t shift = k - first;
            // Swapping upwards in this order keeps the filled rows sorted. With blank, blank, x,
            // y, z in rows 1 to 5, k is 3 and shift 2: the swaps 1-3, 2-4 and 3-5 give x, y, z,
            // blank, blank.
            for (int32_t i = k; i <= last; ++i)
                ExchangeRows(i - shift, i);
        }
    }
    // The handlers run even when there was nothing to sort, and with the guard still active, so
    // the grid repaints only after they return.
    if (ascending) {
        if (FOnSortedAsc)
            FOnSortedAsc(*this);
    } else if (FOnSortedDesc) {
        FOnSortedDesc(*this);
    }
}

} // namespace tv
