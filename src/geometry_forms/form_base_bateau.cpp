/*
 * A dialog that searches, edits and picks boats from a local text library. LoadBoatFile keeps the
 * file's raw lines, and ParseBoatLibrary turns them into boats and notes the line of each.
 * SearchBoats then lists the boats that match the search box, and each row carries its boat's
 * address, which becomes f_boatSelected when the row is selected. A saved edit goes into the boat
 * first, then WriteBoatLine replaces that boat's line and writes the whole file. The boats and
 * their line numbers are paired by index, so the library list must stay in file order.
 */
#include "geometry_forms/form_base_bateau.h"

#include "foundation/files.h"
#include "foundation/text_helpers.h"
#include "foundation/ui/dialogs.h"
#include "foundation/units.h"
#include "geometry_forms/form_text.h"
#include "platform/exceptions.h"
#include "platform/folders.h"
#include "platform/notifier.h"
#include "platform/stream.h"
#include "platform/text_utils.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <filesystem>
#include <utility>

namespace tv {

namespace {

// The order is that of the file's columns. Entries 5 to 13 are the nine dimensions in the order of
// boat_dimension, and the constructor takes the captions of the dimension edits from them, so the
// table, boat_dimension, ParseBoatLibrary and BoatLine must change together.
const char* const kBoatColumnCaptions[kBoatLibraryColumns] = {
    "Boat type", "Version", "Rig", "Rules", "Comment", "I",  "J",          "P",
    "E",         "LP",      "I1",  "J1",    "I2",      "J2", "Morvel file"};
const int kBoatColumnWidths[kBoatLibraryColumns] = {190, 80, 70, 60, 85, 40, 40, 40,
                                                    40,  40, 40, 40, 40, 40, 185};

// The nine dimensions of a boat, in column order.
float* boat_dimension(t_BoatGenOD& boat, int index) {
    float* const fields[9] = {&boat.f_I,  &boat.f_J,  &boat.f_P,  &boat.f_E, &boat.f_LP,
                              &boat.f_I1, &boat.f_J1, &boat.f_I2, &boat.f_J2};
    // The index is not checked and must lie between 0 and 8.
    return fields[index];
}

float boat_dimension(const t_BoatGenOD& boat, int index) {
    // The cast only lets both overloads share one table; the value is read and the boat is not
    // changed.
    return *boat_dimension(const_cast<t_BoatGenOD&>(boat), index);
}

// A numeric column: empty is 0; anything else must be a number.
float library_value(const std::string& text, int line, int column) {
    if (text.empty())
        return 0;
    int32_t error = 0;
    const double value = text_to_float_checked(text, 0, error);
    if (error != 0)
        throw EConvertError("'" + text + "' is not a valid floating point value (line " +
                            std::to_string(line + 1) + ", column " + std::to_string(column + 1) + ")");
    return static_cast<float>(value);
}

} // namespace

// Used for both the detail edits and the file's lines, so a dimension is shown for editing as it
// is written. The rows of the list format their numbers separately.
std::string boat_library_number(float p_metres) {
    return format_number(3, false, 0, p_metres, 0, 0, true, true);
}

std::string boat_library_path() {
    std::string documents;
    special_folder_path(CSIDL_PERSONAL, documents);
    const std::string path = join_path(join_path(documents, "Morvel"), "boat.csv");
    std::error_code error;
    // When there is no library yet, one is copied from the install folder. A failed copy is shown
    // and not raised, and the path is returned all the same; LoadBoatFile then reports a file that
    // is not there.
    if (!std::filesystem::exists(path, error)) {
        const std::string seed = join_path(install_folder(), "boatinicsv.dat");
        if (std::filesystem::is_regular_file(seed, error)) {
            try {
                copy_file_chunked(seed, path, fmOpenRead);
            } catch (const Exception& e) {
                ShowMessage(e.what());
            }
        }
    }
    return path;
}

TFormBaseBateau::TFormBaseBateau(QWidget* p_parent) : QDialog(p_parent) {
    setWindowTitle(QStringLiteral("Boat database (local)"));
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Search with boat name:"), this));
    JvComboBoxNomBateau = new QComboBox(this);
    JvComboBoxNomBateau->setObjectName(QStringLiteral("JvComboBoxNomBateau"));
    JvComboBoxNomBateau->setEditable(true);
    // Without this, pressing Enter would add the typed words to the box as if they were a boat.
    JvComboBoxNomBateau->setInsertPolicy(QComboBox::NoInsert);
    JvComboBoxNomBateau->setMinimumWidth(220);
    top->addWidget(JvComboBoxNomBateau);
    ButtonSearch = new QPushButton(QStringLiteral("Search boat"), this);
    // Buttons in a QDialog are auto-default, so Enter in the search box would also press one of
    // them. The other push buttons are set the same way.
    ButtonSearch->setAutoDefault(false);
    top->addWidget(ButtonSearch);
    top->addWidget(new QLabel(QStringLiteral("Boat found:"), this));
    labelNbBoat = new QLabel(this);
    labelNbBoat->setObjectName(QStringLiteral("labelNbBoat"));
    labelNbBoat->setMinimumWidth(60);
    top->addWidget(labelNbBoat);
    top->addStretch(1);
    ButtonAdvanced = new QToolButton(this);
    ButtonAdvanced->setText(QStringLiteral("Advanced"));
    ButtonAdvanced->setPopupMode(QToolButton::InstantPopup);
    MenuAdvanced = new QMenu(ButtonAdvanced);
    ActionEditBoatList = MenuAdvanced->addAction(QStringLiteral("Edit boat list (with Excel)"));
    ActionReloadBoatList = MenuAdvanced->addAction(QStringLiteral("Reload boat list"));
    ActionDefineMorvelFile = MenuAdvanced->addAction(QStringLiteral("Define Morvel file for"));
    ActionExploreLibrary = MenuAdvanced->addAction(QStringLiteral("Explore Morvel files library"));
    ButtonAdvanced->setMenu(MenuAdvanced);
    top->addWidget(ButtonAdvanced);
    layout->addLayout(top);

    JvListViewBateau = new QTreeWidget(this);
    JvListViewBateau->setObjectName(QStringLiteral("JvListViewBateau"));
    JvListViewBateau->setRootIsDecorated(false);
    JvListViewBateau->setSelectionBehavior(QAbstractItemView::SelectRows);
    JvListViewBateau->setSelectionMode(QAbstractItemView::SingleSelection);
    JvListViewBateau->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // SearchBoats adds the rows already sorted, and sorting by the widget would undo that order.
    JvListViewBateau->setSortingEnabled(false);
    JvListViewBateau->setColumnCount(kBoatLibraryColumns);
    QStringList captions;
    for (const char* caption : kBoatColumnCaptions)
        captions << QString::fromLatin1(caption);
    JvListViewBateau->setHeaderLabels(captions);
    JvListViewBateau->header()->setSectionsClickable(false);
    for (int c = 0; c < kBoatLibraryColumns; ++c)
        JvListViewBateau->setColumnWidth(c, kBoatColumnWidths[c]);
    JvListViewBateau->setMinimumSize(900, 260);
    layout->addWidget(JvListViewBateau, 1);

    auto* details = new QGridLayout;
    // Takes two grid columns, the caption at column and the edit at column + 1, so callers step by
    // two.
    auto add_edit = [&](const char* caption, int row, int column) {
        details->addWidget(new QLabel(QString::fromLatin1(caption), this), row, column);
        auto* edit = new QLineEdit(this);
        details->addWidget(edit, row, column + 1);
        return edit;
    };
    EditBoatSelected = add_edit("Boat type", 0, 0);
    EditBoatSelected->setObjectName(QStringLiteral("EditBoatSelected"));
    EditVersion = add_edit("Version", 0, 2);
    EditRig = add_edit("Rig", 0, 4);
    EditRules = add_edit("Rules", 0, 6);
    EditComment = add_edit("Comment", 1, 0);
    for (int d = 0; d < 9; ++d) {
        // The dimensions follow the comment, which holds the first of four places in row 1. So d =
        // 0 goes to row 1, column 2; d = 3 gives place 4, row 2, column 0; d = 8 gives place 9,
        // row 3, column 2.
        const int place = d + 1;
        EditDimensions[d] = add_edit(kBoatColumnCaptions[5 + d], 1 + place / 4, (place % 4) * 2);
    }
    EditMorvelFile = add_edit("Morvel file", 4, 0);
    EditMorvelFile->setObjectName(QStringLiteral("EditMorvelFile"));
    details->addWidget(EditMorvelFile, 4, 1, 1, 3);
    ButtonSelectMorvelFile = new QPushButton(QStringLiteral("..."), this);
    ButtonSelectMorvelFile->setAutoDefault(false);
    details->addWidget(ButtonSelectMorvelFile, 4, 4);
    layout->addLayout(details);

    auto* buttons = new QHBoxLayout;
    ButtonEditSave = new QPushButton(QStringLiteral("Edit"), this);
    ButtonCancelEditBoat = new QPushButton(QStringLiteral("Cancel"), this);
    ButtonSelectBoat = new QPushButton(QStringLiteral("Select this boat"), this);
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    for (QPushButton* button : {ButtonEditSave, ButtonCancelEditBoat, ButtonSelectBoat, ButtonCancel})
        button->setAutoDefault(false);
    buttons->addWidget(ButtonEditSave);
    buttons->addWidget(ButtonCancelEditBoat);
    buttons->addStretch(1);
    buttons->addWidget(ButtonSelectBoat);
    buttons->addWidget(ButtonCancel);
    layout->addLayout(buttons);

    connect(ButtonSearch, &QPushButton::clicked, this, [this] { SearchBoats(); });
    connect(JvComboBoxNomBateau->lineEdit(), &QLineEdit::returnPressed, this, [this] { SearchBoats(); });
    connect(JvListViewBateau, &QTreeWidget::itemSelectionChanged, this, [this] { ListSelectionChanged(); });
    connect(JvListViewBateau, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (f_boatSelected)
            SelectBoat();
    });
    connect(ButtonSelectBoat, &QPushButton::clicked, this, [this] { SelectBoat(); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { CancelDialog(); });
    connect(ButtonEditSave, &QPushButton::clicked, this, [this] { EditSaveClick(); });
    connect(ButtonCancelEditBoat, &QPushButton::clicked, this, [this] { CancelEditBoatClick(); });
    connect(ButtonSelectMorvelFile, &QPushButton::clicked, this, [this] { SelectMorvelFileClick(); });
    connect(MenuAdvanced, &QMenu::aboutToShow, this, [this] { AdvancedMenuPopup(); });
    connect(ActionEditBoatList, &QAction::triggered, this, [this] { EditBoatListClick(); });
    connect(ActionReloadBoatList, &QAction::triggered, this, [this] { ReloadBoatListClick(); });
    connect(ActionDefineMorvelFile, &QAction::triggered, this, [this] { DefineMorvelFileClick(); });
    connect(ActionExploreLibrary, &QAction::triggered, this, [this] { ExploreLibraryClick(); });

    // The path is set before the load that uses it. The separator member is passed by reference
    // and receives the one guessed from the file, which BoatLine later uses to write lines.
    f_boatFilePath = boat_library_path();
    SetLibraryEditMode(false);
    LoadBoatFile(f_boatFilePath, f_separateurColonnesFichierSource);
}

TFormBaseBateau::~TFormBaseBateau() = default;

void TFormBaseBateau::showEvent(QShowEvent* p_event) {
    QDialog::showEvent(p_event);
    // Cleared at each showing, so a choice made in an earlier run of the dialog does not count for
    // this one. SelectBoat alone sets it.
    f_sortieOK = false;
    JvComboBoxNomBateau->setFocus();
}

void TFormBaseBateau::LoadBoatFile(const std::string& p_filename, std::string& p_separator) {
    // The raw lines go first. If the file is missing, the return below leaves the boats of an
    // earlier load in place with no lines behind them, and WriteBoatLine then leaves the file
    // alone.
    f_stringListBaseBateau.Clear();
    std::error_code error;
    if (!std::filesystem::exists(p_filename, error)) {
        ShowMessage("No boat file found. ");
        return;
    }
    try {
        f_stringListBaseBateau.LoadFromFile(p_filename);
    } catch (const Exception& e) {
        ShowMessage(e.what());
        return;
    }
    p_separator = guess_list_separator(f_stringListBaseBateau, 1, 0);
    // A bad number ends the parsing at its line. The boats read before it stay in the library and
    // can be searched.
    try {
        ParseBoatLibrary(f_stringListBaseBateau, p_separator);
    } catch (const Exception& e) {
        ShowMessage(e.what());
    }
}

void TFormBaseBateau::ParseBoatLibrary(const TStringList& p_lines, const std::string& p_separator) {
    {
        // Clearing a list with a selected row would emit itemSelectionChanged and run
        // ListSelectionChanged in the middle of the reset.
        const QSignalBlocker blocker(JvListViewBateau);
        JvListViewBateau->clear();
    }
    // The rows and f_boatSelected point at boats held by f_listBateau, so both are dropped before
    // that list is emptied.
    f_boatSelected = nullptr;
    ShowSelectedBoat();
    f_listBateau.vider();
    f_listPosBateauDansFichier.vider();
    f_listNomBateau.Clear();
    // Clearing the combo box also empties its edit, so the typed words are kept here and put back
    // once the new names are in.
    const QString typed = JvComboBoxNomBateau->currentText();
    JvComboBoxNomBateau->clear();
    // The search box lists the boats read, also when a bad line ends the reading.
    struct FillSearchBox {
        TFormBaseBateau* form;
        QString typed;
        ~FillSearchBox() {
            TStringList names;
            for (int i = 0; i < form->f_listNomBateau.GetCount(); ++i)
                names.Add(form->f_listNomBateau[i]);
            // Sorts a copy; f_listNomBateau keeps the file's order.
            names.Sort();
            QStringList items;
            for (int i = 0; i < names.GetCount(); ++i)
                items << QString::fromStdString(names[i]);
            form->JvComboBoxNomBateau->addItems(items);
            form->JvComboBoxNomBateau->setEditText(typed);
        }
    } fill_search_box{this, typed};
    TStringList columns;
    // The first two lines hold no boats and are skipped, so a file of fewer than three lines gives
    // an empty library.
    for (int line = 2; line < p_lines.GetCount(); ++line) {
        f_elemCount = line;
        labelNbBoat->setText(QString::number(line));
        split_text(p_lines[line], p_separator, columns);
        // A column past the end of the line reads as empty, so a short line gives empty texts and,
        // through library_value, dimensions of 0 instead of an error.
        auto column = [&](int c) { return c < columns.GetCount() ? trim_text(columns[c]) : std::string(); };
        f_listNomBateau.Add(column(0));
        auto boat = std::make_unique<t_BoatGenOD>();
        boat->f_type = column(0);
        // f_nomBateau holds the "Version" column; the boat's name as searched and shown is f_type.
        // The edits and BoatLine keep to the same mapping.
        boat->f_nomBateau = column(1);
        boat->f_greement = column(2);
        boat->f_jauge = column(3);
        boat->f_COMMENT = column(4);
        for (int d = 0; d < 9; ++d)
            *boat_dimension(*boat, d) = library_value(column(5 + d), line, 5 + d);
        boat->f_MorvelModelFilename = column(14);
        boat->f_BASRoof = -1000;
        f_listBateau.Ajouter(std::move(boat));
        f_listPosBateauDansFichier.ajouter(line);
    }
}

int32_t TFormBaseBateau::LibraryIndexOf(const t_BoatGenOD* p_boat) const {
    if (!p_boat)
        return -1;
    // Compares addresses and reads nothing through p_boat, so two boats with equal texts are told
    // apart.
    for (int32_t i = 0; i < f_listBateau.GetCount(); ++i)
        if (f_listBateau.get_PriseCoteBoatGenOD(i) == p_boat)
            return i;
    return -1;
}

void TFormBaseBateau::SearchBoats() {
    t_BoatGenOD* previous = f_boatSelected;
    // "  Sun  32 " becomes "sun" and "32". Both sides of the comparison are in lower case, and
    // only f_type is searched.
    const QStringList words =
        JvComboBoxNomBateau->currentText().toLower().trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    {
        const QSignalBlocker blocker(JvListViewBateau);
        JvListViewBateau->clear();
    }
    f_boatSelected = nullptr;
    // An empty search box lists no boats, not the whole library.
    if (words.isEmpty()) {
        ShowSelectedBoat();
        return;
    }
    TStringList lines;
    for (const QString& word : words)
        lines.Add(word.toStdString());
    // The boats found, sorted by the library's own order; the library keeps them.
    t_ListePriseCoteBoatGenOD found;
    for (int32_t i = 0; i < f_listBateau.GetCount(); ++i) {
        t_BoatGenOD* boat = f_listBateau.get_PriseCoteBoatGenOD(i);
        if (text_contains_all_lines(QString::fromStdString(boat->f_type).toLower().toStdString(), lines))
            found.AddBorrowed(boat);
    }
    // Only this temporary list is sorted. Sorting f_listBateau itself would break its pairing with
    // the line numbers in f_listPosBateauDansFichier.
    found.Trier();
    QTreeWidgetItem* reselect = nullptr;
    {
        // Keeps the selection handler quiet while rows are added. The block ends before the
        // reselection below, which needs the signal.
        const QSignalBlocker blocker(JvListViewBateau);
        for (int32_t i = 0; i < found.GetCount(); ++i) {
            t_BoatGenOD* boat = found.get_PriseCoteBoatGenOD(i);
            QStringList cells{form_text(boat->f_type), form_text(boat->f_nomBateau),
                              form_text(boat->f_greement), form_text(boat->f_jauge),
                              form_text(boat->f_COMMENT)};
            for (int d = 0; d < 9; ++d)
                cells << form_text(
                    format_number(2, true, 0, boat_dimension(std::as_const(*boat), d), 0, 0, false, false));
            cells << form_text(boat->f_MorvelModelFilename);
            auto* item = new QTreeWidgetItem(JvListViewBateau, cells);
            // The row keeps the bare address and does not own the boat, so rows must be cleared
            // before the library is emptied, as ParseBoatLibrary does.
            item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(boat)));
            if (boat == previous)
                reselect = item;
        }
    }
    labelNbBoat->setText(QStringLiteral("%1/%2").arg(found.GetCount()).arg(f_listBateau.GetCount()));
    if (reselect) {
        // Selecting the row emits itemSelectionChanged, and ListSelectionChanged then sets
        // f_boatSelected again, leaves edit mode and fills the edits. The other branch has no such
        // signal and does the last two itself.
        JvListViewBateau->setCurrentItem(reselect);
        reselect->setSelected(true);
        JvListViewBateau->setFocus();
        // Lets pending layout events for the new rows run before the scroll.
        QApplication::processEvents();
        JvListViewBateau->scrollToItem(reselect, QAbstractItemView::PositionAtTop);
    } else {
        ShowSelectedBoat();
        SetLibraryEditMode(false);
    }
}

void TFormBaseBateau::ListSelectionChanged() {
    const QList<QTreeWidgetItem*> selected = JvListViewBateau->selectedItems();
    // Set before SetLibraryEditMode, which enables the select button according to it. Moving to
    // another row while editing drops the typed values, since ShowSelectedBoat overwrites the
    // edits.
    f_boatSelected =
        selected.isEmpty()
            ? nullptr
            : reinterpret_cast<t_BoatGenOD*>(selected.front()->data(0, Qt::UserRole).value<quintptr>());
    SetLibraryEditMode(false);
    ShowSelectedBoat();
}

void TFormBaseBateau::ShowSelectedBoat() {
    // The pointer is followed only if the library still holds that boat; otherwise all the edits
    // are emptied.
    const t_BoatGenOD* boat = LibraryIndexOf(f_boatSelected) >= 0 ? f_boatSelected : nullptr;
    EditBoatSelected->setText(boat ? form_text(boat->f_type) : QString());
    EditVersion->setText(boat ? form_text(boat->f_nomBateau) : QString());
    EditRig->setText(boat ? form_text(boat->f_greement) : QString());
    EditRules->setText(boat ? form_text(boat->f_jauge) : QString());
    EditComment->setText(boat ? form_text(boat->f_COMMENT) : QString());
    for (int d = 0; d < 9; ++d)
        EditDimensions[d]->setText(boat ? form_text(boat_library_number(boat_dimension(*boat, d)))
                                        : QString());
    EditMorvelFile->setText(boat ? form_text(boat->f_MorvelModelFilename) : QString());
}

void TFormBaseBateau::SetLibraryEditMode(bool p_editMode) {
    f_editMode = p_editMode;
    // Made read-only instead of disabled, so the boat type can still be selected and copied
    // outside edit mode.
    EditBoatSelected->setReadOnly(!p_editMode);
    for (QLineEdit* edit : {EditVersion, EditRig, EditRules, EditComment, EditMorvelFile})
        edit->setEnabled(p_editMode);
    for (QLineEdit* edit : EditDimensions)
        edit->setEnabled(p_editMode);
    ButtonSelectMorvelFile->setVisible(p_editMode);
    ButtonCancelEditBoat->setVisible(p_editMode);
    ButtonEditSave->setText(p_editMode ? QStringLiteral("Save") : QStringLiteral("Edit"));
    // Reads f_boatSelected, so a caller that changes the selection must do so before calling.
    // While editing, both closing buttons are disabled, which leaves Save or the edit's own Cancel
    // as the buttons to go on with.
    ButtonSelectBoat->setEnabled(!p_editMode && f_boatSelected != nullptr);
    ButtonCancel->setEnabled(!p_editMode);
}

void TFormBaseBateau::SelectBoat() {
    // A double click can also lead here, not only the button that SetLibraryEditMode disables.
    if (!f_boatSelected)
        return;
    f_sortieOK = true;
    accept();
}

void TFormBaseBateau::CancelDialog() {
    f_sortieOK = false;
    reject();
}

void TFormBaseBateau::EditSaveClick() {
    // One button serves both steps: the first click opens the edits, the second stores them.
    if (!f_editMode) {
        SetLibraryEditMode(true);
        return;
    }
    // Changes only the state of the controls and not their texts, so SaveSelectedBoat still reads
    // what was typed.
    SetLibraryEditMode(false);
    SaveSelectedBoat();
}

void TFormBaseBateau::CancelEditBoatClick() {
    SetLibraryEditMode(false);
    // Fills the edits again from the boat, which typing has not touched, and so discards the
    // changes.
    ShowSelectedBoat();
}

std::string TFormBaseBateau::BoatLine(const t_BoatGenOD& p_boat) const {
    const std::string& separator = f_separateurColonnesFichierSource;
    std::string line;
    // Each value passes through swap_separator before it joins the line, while the separators
    // between columns are added as they are. The result has fifteen columns, 1 + 4 + 9 + 1, in the
    // order ParseBoatLibrary reads them.
    auto add = [&](const std::string& value) { line += swap_separator(value, separator); };
    add(p_boat.f_type);
    for (const std::string* text :
         {&p_boat.f_nomBateau, &p_boat.f_greement, &p_boat.f_jauge, &p_boat.f_COMMENT}) {
        line += separator;
        add(*text);
    }
    for (int d = 0; d < 9; ++d) {
        line += separator;
        add(boat_library_number(boat_dimension(p_boat, d)));
    }
    line += separator;
    add(p_boat.f_MorvelModelFilename);
    return line;
}

void TFormBaseBateau::WriteBoatLine(int32_t p_libraryIndex) {
    if (p_libraryIndex < 0 || p_libraryIndex >= f_listPosBateauDansFichier.GetCount())
        return;
    const int32_t line = f_listPosBateauDansFichier.Items(p_libraryIndex);
    // A boat whose line is gone from the file changes in memory only.
    if (line < 0 || line >= f_stringListBaseBateau.GetCount())
        return;
    // Only this line is rebuilt; the others, the two leading ones included, are written back as
    // they were read. If the write fails, the message is shown and the change stays in memory.
    f_stringListBaseBateau.SetStrings(line, BoatLine(*f_listBateau.get_PriseCoteBoatGenOD(p_libraryIndex)));
    try {
        f_stringListBaseBateau.SaveToFile(f_boatFilePath);
    } catch (const Exception& e) {
        ShowMessage(e.what());
    }
}

void TFormBaseBateau::SaveSelectedBoat() {
    const int32_t index = LibraryIndexOf(f_boatSelected);
    if (index >= 0) {
        t_BoatGenOD& boat = *f_boatSelected;
        boat.f_type = EditBoatSelected->text().toStdString();
        boat.f_nomBateau = EditVersion->text().toStdString();
        boat.f_greement = EditRig->text().toStdString();
        boat.f_jauge = EditRules->text().toStdString();
        boat.f_COMMENT = EditComment->text().toStdString();
        for (int d = 0; d < 9; ++d) {
            int32_t error = 0;
            // The present value is passed along with the text, and the error code is not examined,
            // so unlike in library_value a text that is no number raises nothing here.
            float* field = boat_dimension(boat, d);
            *field = static_cast<float>(
                text_to_float_checked(EditDimensions[d]->text().toStdString(), *field, error));
        }
        boat.f_MorvelModelFilename = EditMorvelFile->text().toStdString();
        WriteBoatLine(index);
        // The type may have changed, so the search runs again. If the boat no longer matches the
        // words, it leaves the list, f_boatSelected becomes null and the call below empties the
        // edits.
        SearchBoats();
    }
    ShowSelectedBoat();
}

void TFormBaseBateau::AdvancedMenuPopup() {
    const bool defined = !JvListViewBateau->selectedItems().isEmpty() && LibraryIndexOf(f_boatSelected) >= 0;
    ActionDefineMorvelFile->setVisible(defined);
    if (defined) {
        QString type = form_text(f_boatSelected->f_type);
        // A single "&" in a menu text marks a shortcut letter and is not displayed, so "A&B" is
        // passed as "A&&B".
        type.replace(QLatin1Char('&'), QStringLiteral("&&"));
        ActionDefineMorvelFile->setText(QStringLiteral("Define Morvel file for \"%1\"").arg(type));
    }
}

void TFormBaseBateau::DefineMorvelFileClick() {
    const int32_t index = LibraryIndexOf(f_boatSelected);
    if (index < 0)
        return;
    // The dialog starts from the present file name, or from a sample name when there is none;
    // cancelling changes nothing.
    std::string answer = trim_text(f_boatSelected->f_MorvelModelFilename);
    if (answer.empty())
        answer = "MorvelFilename.xvka";
    const std::string prompt = "Enter the Morvel model filename for \"" + f_boatSelected->f_type +
                               "\" (file located in library folder)";
    if (!input_query_dialog("Morvel file input", prompt, answer, 180))
        return;
    // Stored and written at once, without passing through edit mode. The new search then redraws
    // the row and selects the boat again.
    f_boatSelected->f_MorvelModelFilename = trim_text(answer);
    WriteBoatLine(index);
    SearchBoats();
}

void TFormBaseBateau::SelectMorvelFileClick() {
    QFileDialog dialog(this, QStringLiteral("Select xvka project file from library folder..."),
                       form_text(f_XVKALibraryFolder), QStringLiteral("Morvel project (*.XVKA) (*.xvka)"));
    // The list shows the filter's name alone, which names the pattern once.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("xvka"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // Keeps the bare file name and drops its folder. Only the edit changes here; the boat takes
    // the name when Save is pressed.
    EditMorvelFile->setText(QFileInfo(dialog.selectedFiles().front()).fileName());
}

void TFormBaseBateau::EditBoatListClick() {
    // Opens the file in the program the system associates with it. Changes made there are seen
    // only after the list is reloaded.
    QDesktopServices::openUrl(QUrl::fromLocalFile(form_text(f_boatFilePath)));
}

void TFormBaseBateau::ExploreLibraryClick() {
    // The test for an empty name is needed because QDir takes an empty path as the current folder,
    // which exists.
    if (!f_XVKALibraryFolder.empty() && QDir(form_text(f_XVKALibraryFolder)).exists())
        QDesktopServices::openUrl(QUrl::fromLocalFile(form_text(f_XVKALibraryFolder)));
}

void TFormBaseBateau::ReloadBoatListClick() {
    // Named so that it lives until the function returns and covers the whole reload.
    const ScopedBusy busy;
    LoadBoatFile(f_boatFilePath, f_separateurColonnesFichierSource);
}

} // namespace tv
