/*
 * Checks a string grid that sorts its data rows by one column and reports the cells a user edits.
 * One helper writes a header row and data rows and another reads the data rows back, so a sort is
 * judged by comparing whole tables. The sorting tests work on a grid that is not shown; the
 * editing tests show it, open a cell's editor by key press and collect the reports the grid sends.
 * The two sides meet in the last test, where a sort has to finish an open edit before it orders
 * the rows.
 */
#include "view/windows/sortable_string_grid.h"

#include "platform/codecs.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace tv {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// A grid of one header row and the given data rows (every row as wide as the first).
void fill(TSortableStringGrid& grid, const Rows& rows, int32_t fixedCols) {
    grid.SetFixedCols(fixedCols);
    // The width is taken from the first row, so rows must not be empty.
    grid.SetColCount(static_cast<int32_t>(rows.front().size()));
    // One more than the data rows, for the header: three data rows give four. A new grid is 5 by
    // 5, so both sizes are set before any cell is written.
    grid.SetRowCount(static_cast<int32_t>(rows.size()) + 1);
    for (int32_t c = 0; c < grid.GetColCount(); ++c)
        grid.SetCells(c, 0, "h" + std::to_string(c));
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            grid.SetCells(static_cast<int32_t>(c), static_cast<int32_t>(r) + 1, rows[r][c]);
}

// Starts below the header but includes the fixed columns, so that a comparison also shows whether
// those moved with their rows.
Rows data_rows(const TSortableStringGrid& grid) {
    Rows rows;
    for (int32_t r = grid.GetFixedRows(); r < grid.GetRowCount(); ++r) {
        rows.emplace_back();
        for (int32_t c = 0; c < grid.GetColCount(); ++c)
            rows.back().push_back(grid.GetCells(c, r));
    }
    return rows;
}

TEST(SortableStringGrid, DefaultsOfANewGrid) {
    TSortableStringGrid grid;
    EXPECT_EQ(grid.GetColCount(), 5);
    EXPECT_EQ(grid.GetRowCount(), 5);
    EXPECT_EQ(grid.GetFixedCols(), 1);
    EXPECT_EQ(grid.GetFixedRows(), 1);
    EXPECT_FALSE(grid.GetCaseSensitive());
    EXPECT_FALSE(grid.GetSortByFixedCol());
    EXPECT_TRUE(grid.GetBlanksDown());
    EXPECT_EQ(grid.GetFbyColumn(), 0);
    EXPECT_EQ(grid.GetFilename(), "TSortableStringGrid.txt");
    EXPECT_TRUE(grid.GetFCallOnAfterEdit());
    EXPECT_EQ(grid.GetFGotEditText(), "");
    // Header cells can be neither edited nor selected.
    EXPECT_EQ(grid.item(0, 3)->flags(), Qt::NoItemFlags);
    // item takes the row first, while GetCells takes the column first: (0, 3) lies in the header
    // row and (2, 0) in the fixed column.
    EXPECT_EQ(grid.item(2, 0)->flags(), Qt::NoItemFlags);
    EXPECT_TRUE(grid.item(2, 3)->flags() & Qt::ItemIsEditable);
}

struct SortCase {
    const char* name;
    Rows rows;
    int32_t fixedCols;
    bool caseSensitive;
    // Does two things: it allows a fixed column as the sort key, and it makes the fixed cells
    // travel with their rows instead of staying in place.
    bool sortByFixedCol;
    int32_t column;
    bool ascending;
    Rows expected;
};

// Blank keys go last in both directions: b, blank, a becomes a, b, blank ascending and b, a, blank
// descending, so descending is not simply the reverse. A key made only of a tab, a space or DEL
// counts as blank too. When the fixed column stays, 1 c, 2 a, 3 b becomes 1 a, 2 b, 3 c; when it
// moves along, it becomes 2 a, 3 b, 1 c.
TEST(SortableStringGrid, SortsRowsAsTheTableSays) {
    const std::vector<SortCase> cases = {
        {"blank down", {{"b"}, {""}, {"a"}}, 0, false, false, 0, true, {{"a"}, {"b"}, {""}}},
        {"descending", {{"b"}, {""}, {"a"}}, 0, false, false, 0, false, {{"b"}, {"a"}, {""}}},
        {"case sensitive",
         {{"apple", "1"}, {"Apple", "2"}},
         0,
         true,
         false,
         0,
         true,
         {{"Apple", "2"}, {"apple", "1"}}},
        {"tab space DEL row is blank",
         {{"\t", " ", "\x7f"}, {"b", "x", "y"}, {"a", "z", "w"}},
         0,
         false,
         false,
         0,
         true,
         {{"a", "z", "w"}, {"b", "x", "y"}, {"\t", " ", "\x7f"}}},
        {"fixed column moves with its row",
         {{"1", "c"}, {"2", "a"}, {"3", "b"}},
         1,
         false,
         true,
         1,
         true,
         {{"2", "a"}, {"3", "b"}, {"1", "c"}}},
        {"fixed column stays",
         {{"1", "c"}, {"2", "a"}, {"3", "b"}},
         1,
         false,
         false,
         1,
         true,
         {{"1", "a"}, {"2", "b"}, {"3", "c"}}},
        {"by a fixed column when allowed",
         {{"2", "x"}, {"1", "y"}},
         1,
         false,
         true,
         0,
         true,
         {{"1", "y"}, {"2", "x"}}},
        {"several blanks and a UTF-8 key",
         {{""}, {"é"}, {" "}, {"e"}},
         0,
         false,
         false,
         0,
         true,
         {{"e"}, {"é"}, {""}, {" "}}},
    };
    for (const SortCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new grid for each case, so no setting or sort column is carried over from the one
        // before.
        TSortableStringGrid grid;
        fill(grid, c.rows, c.fixedCols);
        grid.SetCaseSensitive(c.caseSensitive);
        grid.SetSortByFixedCol(c.sortByFixedCol);
        grid.SortStringGrid(c.column, c.ascending);
        EXPECT_EQ(data_rows(grid), c.expected);
        // The grid remembers the column of its last sort.
        EXPECT_EQ(grid.GetFbyColumn(), c.column);
        // The header row never moves.
        EXPECT_EQ(grid.GetCells(0, 0), "h0");
    }
}

// Keys that differ only in case count as equal and may come out in either order, so only their
// lower-case forms are compared.
TEST(SortableStringGrid, IgnoringCaseApplesAreEqual) {
    TSortableStringGrid grid;
    fill(grid, {{"b"}, {"Apple"}, {"B"}, {"apple"}}, 0);
    grid.SortStringGrid(0, true);
    std::vector<std::string> folded;
    for (const auto& row : data_rows(grid))
        folded.push_back(QString::fromStdString(row[0]).toLower().toStdString());
    EXPECT_EQ(folded, (std::vector<std::string>{"apple", "apple", "b", "b"}));
}

TEST(SortableStringGrid, SortingByAFixedColumnRaisesAndRestoresTheGrid) {
    TSortableStringGrid grid;
    fill(grid, {{"1", "b"}, {"2", "a"}}, 1);
    int events = 0;
    grid.SetOnSortedAsc([&](TSortableStringGrid&) { ++events; });
    grid.SetOnSortedDesc([&](TSortableStringGrid&) { ++events; });
    // Caught by hand because the text of the exception is checked as well as its type.
    try {
        grid.SortStringGrid(0, true);
        FAIL() << "no EWrongCol";
    } catch (const EWrongCol& e) {
        EXPECT_STREQ(e.what(), "You cannot sort by one of the fixed columns when the SortByFixedCol "
                               "property is set to false.");
    }
    EXPECT_EQ(events, 0);
    // The refused sort must leave no trace: an override cursor or switched-off updates would
    // outlast the exception and leave the program with a wrong cursor or a grid that no longer
    // repaints.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(grid.updatesEnabled());
    EXPECT_EQ(data_rows(grid), (Rows{{"1", "b"}, {"2", "a"}}));
}

TEST(SortableStringGrid, ManyRowsWithEqualKeysSortAndStayWhole) {
    // The fixed seed gives the same rows on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> key(0, 9);
    // Ten keys for 300 rows make many duplicates, and the list mixes case, blanks and keys that
    // begin alike.
    const std::vector<std::string> keys = {"a", "A", "b", "B", "", " ", "c", "ab", "Ab", "z"};
    Rows rows;
    for (int i = 0; i < 300; ++i) {
        const std::string k = keys[static_cast<size_t>(key(random))];
        rows.push_back({std::to_string(i), k, k + "#" + std::to_string(i)});
    }
    for (bool caseSensitive : {false, true}) {
        SCOPED_TRACE(caseSensitive);
        TSortableStringGrid grid;
        fill(grid, rows, 1);
        grid.SetCaseSensitive(caseSensitive);
        // Blanks now take the place the comparison gives them. Sent to the bottom, they would
        // follow "z", and the check of neighbouring rows below would fail there.
        grid.SetBlanksDown(false);
        grid.SortStringGrid(1, true);
        const Rows sorted = data_rows(grid);
        ASSERT_EQ(sorted.size(), rows.size());
        // The piece compared is one character longer than the key, to take in the "#". Without it
        // the key "a" would also match a cell built from "ab".
        for (size_t r = 0; r < sorted.size(); ++r) {
            // Column 2 was built from column 1 of the same row: the row's cells stayed together.
            EXPECT_EQ(sorted[r][2].substr(0, sorted[r][1].size() + 1), sorted[r][1] + "#");
            // The fixed column stayed in place.
            EXPECT_EQ(sorted[r][0], std::to_string(r));
            // Comparing neighbours is enough, since an order that holds between each pair holds
            // for the whole list. It uses the same kind of comparison the grid was told to sort
            // by.
            if (r > 0) {
                const int order = caseSensitive ? compare_text(sorted[r - 1][1], sorted[r][1])
                                                : compare_text_ignore_case(sorted[r - 1][1], sorted[r][1]);
                EXPECT_LE(order, 0) << "rows " << r - 1 << " and " << r;
            }
        }
    }
}

TEST(SortableStringGrid, EachDirectionFiresItsEventOnce) {
    TSortableStringGrid grid;
    fill(grid, {{"x", "b"}, {"y", "a"}}, 1);
    int asc = 0, desc = 0;
    grid.SetOnSortedAsc([&](TSortableStringGrid& sender) {
        // The handler receives the grid that was sorted, not a copy.
        EXPECT_EQ(&sender, &grid);
        ++asc;
    });
    grid.SetOnSortedDesc([&](TSortableStringGrid&) { ++desc; });
    grid.SortStringGrid(1, true);
    EXPECT_EQ(asc, 1);
    EXPECT_EQ(desc, 0);
    grid.SortStringGrid(1, false);
    EXPECT_EQ(asc, 1);
    EXPECT_EQ(desc, 1);
}

// Edit tracking, driven as a user would through the keyboard and the mouse.
class GridEditing : public testing::Test {
protected:
    void SetUp() override {
        fill(grid, {{"1", "b"}, {"2", "a"}, {"3", "c"}}, 1);
        grid.SetEditing(true);
        grid.resize(400, 200);
        grid.show();
        // Keys need a window that can take the focus, and clicks need cells that have been laid
        // out. A failed ASSERT here keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        grid.SetOnUserChangedCell([this](TSortableStringGrid&, int32_t c, int32_t r, const std::string& v) {
            reports.emplace_back(c, r, v);
            // The event comes before the cell takes the new text.
            cellWhenReported.push_back(grid.GetCells(c, r));
        });
    }

    // Opens the editor of a cell with F2 and replaces its text.
    QLineEdit* type_into(int32_t col, int32_t row, const QString& text) {
        // Qt takes the row first, the reverse of this helper's own order.
        grid.setCurrentCell(row, col);
        grid.setFocus();
        QTest::keyClick(&grid, Qt::Key_F2);
        EXPECT_TRUE(grid.GetEditorMode());
        // The open editor is found as the widget that has the focus. If the focus is elsewhere the
        // result is null, which the callers check before going on.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        EXPECT_NE(editor, nullptr);
        if (editor) {
            // With the old text selected, the first key replaces it instead of adding to it.
            editor->selectAll();
            QTest::keyClicks(editor, text);
        }
        // The editor belongs to the grid and may be used only while the cell is being edited.
        return editor;
    }

    void click_cell(int32_t col, int32_t row) {
        // The rectangle is in the viewport's coordinates, so the click goes to the viewport and
        // not to the grid itself.
        const QRect rect = grid.visualItemRect(grid.item(row, col));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, rect.center());
    }

    TSortableStringGrid grid;
    std::vector<std::tuple<int32_t, int32_t, std::string>> reports;
    // Filled together with reports: the same index in both belongs to the same edit.
    std::vector<std::string> cellWhenReported;
};

TEST_F(GridEditing, EnterReportsTheNewTextOnce) {
    QLineEdit* editor = type_into(1, 2, "zz");
    ASSERT_NE(editor, nullptr);
    // The grid keeps the text the cell had when its editor opened, to compare with the text at the
    // end.
    EXPECT_EQ(grid.GetFGotEditText(), "a");
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor commits on Enter through a queued call.
    QApplication::processEvents();
    EXPECT_FALSE(grid.GetEditorMode());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], std::make_tuple(1, 2, std::string("zz")));
    EXPECT_EQ(cellWhenReported[0], "a");
    EXPECT_EQ(grid.GetCells(1, 2), "zz");
}

TEST_F(GridEditing, AnUnchangedEditReportsNothing) {
    QLineEdit* editor = type_into(1, 2, "a");
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor commits on Enter through a queued call.
    QApplication::processEvents();
    // Leaving the cell gives the grid a second chance to report, so the silence covers both Enter
    // and the click.
    click_cell(1, 3);
    EXPECT_TRUE(reports.empty());
}

TEST_F(GridEditing, ClickingAnotherCellReportsOnce) {
    ASSERT_NE(type_into(1, 1, "new"), nullptr);
    // No Enter was pressed: leaving the cell is what commits the text.
    click_cell(1, 3);
    EXPECT_FALSE(grid.GetEditorMode());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], std::make_tuple(1, 1, std::string("new")));
    EXPECT_EQ(grid.GetCells(1, 1), "new");
    EXPECT_EQ(grid.GetRow(), 3);
}

TEST_F(GridEditing, TextsSetByTheProgramReportNothing) {
    grid.SetCells(1, 1, "set");
    // The grid has only columns 0 and 1, so this write falls outside it and must be ignored
    // without an error or a report.
    grid.SetCells(2, 3, "out of range");
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(grid.GetCells(1, 1), "set");
}

TEST_F(GridEditing, SortingWithAChangedEditorReportsOnceAndSortsTheNewText) {
    ASSERT_NE(type_into(1, 1, "d"), nullptr);
    // The open edit is committed first, so the keys are d, a, c and come out as a, c, d, while the
    // fixed column keeps 1, 2, 3. Sorting the old text would have given a, b, c.
    grid.SortStringGrid(1, true);
    EXPECT_FALSE(grid.GetEditorMode());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], std::make_tuple(1, 1, std::string("d")));
    EXPECT_EQ(data_rows(grid), (Rows{{"1", "a"}, {"2", "c"}, {"3", "d"}}));
    // The edit was already reported by the sort, so moving to another cell must not report it
    // again.
    click_cell(1, 2);
    EXPECT_EQ(reports.size(), 1u);
}

} // namespace
} // namespace tv
