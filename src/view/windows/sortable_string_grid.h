// A grid of texts that sorts its rows by a column, can send blank rows to the bottom, and reports
// each cell whose text the user really changed (not the texts the program sets).
//
// Cells are addressed as a string grid addresses them: column first, and the fixed rows and
// columns (headers) counted as cells. Fixed cells are drawn as grey header cells that cannot be
// edited or selected; Qt's own header bars stay hidden.
#pragma once

#include "platform/exceptions.h"

#include <QPointer>
#include <QTableWidget>

#include <cstdint>
#include <functional>
#include <string>

class QLineEdit;

namespace tv {

// Sorting by a fixed column that is not allowed as a sort key.
class EWrongCol : public Exception {
public:
    EWrongCol()
        : Exception("You cannot sort by one of the fixed columns when the SortByFixedCol property is "
                    "set to false.") {}
};

class TSortableStringGrid : public QTableWidget {
public:
    using TNotifyEvent = std::function<void(TSortableStringGrid& Sender)>;
    using TSetEditEvent = std::function<void(TSortableStringGrid& Sender, int32_t ACol, int32_t ARow,
                                             const std::string& Value)>;

    explicit TSortableStringGrid(QWidget* AOwner = nullptr);
    ~TSortableStringGrid() override;
    TSortableStringGrid(const TSortableStringGrid&) = delete;
    TSortableStringGrid& operator=(const TSortableStringGrid&) = delete;

    // The grid surface. Out-of-range cells read as empty and ignore writes.
    std::string GetCells(int32_t ACol, int32_t ARow) const;
    void SetCells(int32_t ACol, int32_t ARow, const std::string& Value);
    int32_t GetColCount() const { return columnCount(); }
    void SetColCount(int32_t Value);
    int32_t GetRowCount() const { return rowCount(); }
    void SetRowCount(int32_t Value);
    int32_t GetFixedCols() const { return f_fixedCols; }
    void SetFixedCols(int32_t Value);
    int32_t GetFixedRows() const { return f_fixedRows; }
    void SetFixedRows(int32_t Value);
    // The current cell (-1 when there is none).
    int32_t GetCol() const { return currentColumn(); }
    int32_t GetRow() const { return currentRow(); }
    // True while a cell editor is open. Setting false commits the open editor and closes it
    // (its change is reported as any commit is); setting true opens the current cell's editor.
    bool GetEditorMode() const;
    void SetEditorMode(bool Value);
    bool GetEditing() const { return f_editing; }
    void SetEditing(bool Value);

    TNotifyEvent GetOnSortedAsc() const { return FOnSortedAsc; }
    void SetOnSortedAsc(TNotifyEvent Value) { FOnSortedAsc = std::move(Value); }
    TNotifyEvent GetOnSortedDesc() const { return FOnSortedDesc; }
    void SetOnSortedDesc(TNotifyEvent Value) { FOnSortedDesc = std::move(Value); }
    TSetEditEvent GetOnUserChangedCell() const { return FOnUserChangedCell; }
    void SetOnUserChangedCell(TSetEditEvent Value) { FOnUserChangedCell = std::move(Value); }
    bool GetCaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool Value) { FCaseSensitive = Value; }
    bool GetSortByFixedCol() const { return FSortByFixedCol; }
    void SetSortByFixedCol(bool Value) { FSortByFixedCol = Value; }
    bool GetBlanksDown() const { return FBlanksDown; }
    void SetBlanksDown(bool Value) { FBlanksDown = Value; }
    int32_t GetFbyColumn() const { return FbyColumn; }
    const std::string& GetFilename() const { return FFilename; }
    void SetFilename(const std::string& Value) { FFilename = Value; }
    bool GetFCallOnAfterEdit() const { return FCallOnAfterEdit; }
    const std::string& GetFGotEditText() const { return FGotEditText; }

    // Sorts the data rows by the texts of one column. Raises EWrongCol for a fixed column unless
    // SortByFixedCol is set.
    virtual void SortStringGrid(int32_t byColumn, bool ascending);

protected:
    // Moving to another cell with the editor open reports the editor's change, then lets the
    // commit that follows pass unreported.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    class CellDelegate;
    friend class CellDelegate;

    // The editor opens on a cell: its text is what a change is measured against.
    std::string GetEditText(int32_t ACol, int32_t ARow);
    // The editor's commit: reports a real change, then the cell takes the text.
    void SetEditText(int32_t ACol, int32_t ARow, const std::string& Value);
    // A row is blank when every sortable cell holds only control characters, spaces or DEL.
    bool RowIsBlank(int32_t ARow) const;
    int32_t FirstSortableCol() const;
    void ExchangeRows(int32_t a, int32_t b);
    void QuickSort(int32_t first, int32_t last, int32_t byColumn);
    int Compare(const std::string& a, const std::string& b) const;
    // Gives the cell its item, with the look and flags of a fixed or a normal cell.
    QTableWidgetItem* CellItem(int32_t ACol, int32_t ARow) const;
    void StyleCell(QTableWidgetItem* item, int32_t ACol, int32_t ARow) const;
    void RestyleAll();

    TNotifyEvent FOnSortedAsc;
    TNotifyEvent FOnSortedDesc;
    TSetEditEvent FOnUserChangedCell;
    bool FCaseSensitive = false;
    bool FSortByFixedCol = false;
    bool FBlanksDown = true;
    int32_t FbyColumn = 0;
    std::string FFilename = "TSortableStringGrid.txt";
    bool FCallOnAfterEdit = true;
    std::string FGotEditText;

    int32_t f_fixedCols = 1;
    int32_t f_fixedRows = 1;
    bool f_editing = false;
    CellDelegate* f_delegate = nullptr;
    QPointer<QLineEdit> f_editor;
};

} // namespace tv
