// The boat library dialog: the local list of known boat classes with their rig dimensions, kept in
// "boat.csv" in the folder "Morvel" of the user's documents, searched by boat type, edited one line
// at a time, each boat with the name of its model project in the library folder.
//
// The file is read in the encoding its byte-order mark gives, else Windows-1252, and written back
// (atomically) in the same one. Lines 0 and 1 are headings; every later line is one boat of 15
// columns separated by ";" or ",".
#pragma once

#include "foundation/listes.h"
#include "measurement/boat_sheet.h"
#include "platform/string_list.h"

#include <QDialog>

#include <cstdint>
#include <string>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QTreeWidget;

namespace tv {

// The number of columns of a boat line.
inline constexpr int kBoatLibraryColumns = 15;

// The library file's path ("Morvel/boat.csv" in the documents folder); when it is missing and the
// program's shared folder holds "boatinicsv.dat", that file is copied there first.
std::string boat_library_path();
// A dimension as the library file holds it: metres, 3 decimals at most, trailing zeros dropped,
// no exponent.
std::string boat_library_number(float p_metres);

class TFormBaseBateau : public QDialog {
    Q_OBJECT
public:
    // Loads the library file at once.
    explicit TFormBaseBateau(QWidget* p_parent = nullptr);
    ~TFormBaseBateau() override;

    // Empties the lines; reads the file when it exists, guesses its separator (returned) and
    // parses it; otherwise says "No boat file found. " and leaves the boats as they were.
    void LoadBoatFile(const std::string& p_filename, std::string& p_separator);
    // One boat per line from index 2 on. A numeric column that is neither empty nor a number ends
    // the parsing with the conversion error; the boats before it stay.
    void ParseBoatLibrary(const TStringList& p_lines, const std::string& p_separator);
    // The boats whose lower-cased type holds every word of the search box, sorted.
    void SearchBoats();
    void SetLibraryEditMode(bool p_editMode);
    // Takes the detail edits into the selected boat, rewrites its line and the file.
    void SaveSelectedBoat();
    // The selected boat in the detail edits (all empty without one).
    void ShowSelectedBoat();

    // Commands of the buttons and the "Advanced" menu.
    void SelectBoat();
    void CancelDialog();
    void EditSaveClick();
    void CancelEditBoatClick();
    void AdvancedMenuPopup();
    void DefineMorvelFileClick();
    void SelectMorvelFileClick();
    void EditBoatListClick();
    void ExploreLibraryClick();
    void ReloadBoatListClick();

    // The boat's line as the library writes it.
    std::string BoatLine(const t_BoatGenOD& p_boat) const;

    // Fields, in declaration order.
    int32_t f_elemCount = 0;
    std::string f_boatFilePath;
    TStringList f_stringListBaseBateau;
    t_ListePriseCoteBoatGenOD f_listBateau;
    t_liste_indice f_listPosBateauDansFichier;
    TStringList f_listNomBateau;
    std::string f_separateurColonnesFichierSource = ";";
    bool f_editMode = false;
    std::string f_XVKALibraryFolder;
    t_BoatGenOD* f_boatSelected = nullptr;
    bool f_sortieOK = false;

    // Controls.
    QComboBox* JvComboBoxNomBateau = nullptr;
    QPushButton* ButtonSearch = nullptr;
    QLabel* labelNbBoat = nullptr;
    QToolButton* ButtonAdvanced = nullptr;
    QMenu* MenuAdvanced = nullptr;
    QAction* ActionEditBoatList = nullptr;
    QAction* ActionReloadBoatList = nullptr;
    QAction* ActionDefineMorvelFile = nullptr;
    QAction* ActionExploreLibrary = nullptr;
    QTreeWidget* JvListViewBateau = nullptr;
    QLineEdit* EditBoatSelected = nullptr;
    QLineEdit* EditVersion = nullptr;
    QLineEdit* EditRig = nullptr;
    QLineEdit* EditRules = nullptr;
    QLineEdit* EditComment = nullptr;
    // I, J, P, E, LP, I1, J1, I2, J2.
    QLineEdit* EditDimensions[9] = {};
    QLineEdit* EditMorvelFile = nullptr;
    QPushButton* ButtonSelectMorvelFile = nullptr;
    QPushButton* ButtonSelectBoat = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QPushButton* ButtonEditSave = nullptr;
    QPushButton* ButtonCancelEditBoat = nullptr;

protected:
    void showEvent(QShowEvent* p_event) override;

private:
    // The position of the boat in the library, or -1.
    int32_t LibraryIndexOf(const t_BoatGenOD* p_boat) const;
    // Rewrites the boat's line (when its index is within the file) and saves the file.
    void WriteBoatLine(int32_t p_libraryIndex);
    void ListSelectionChanged();
};

} // namespace tv
