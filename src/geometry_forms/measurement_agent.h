// The measurement-taking routines that need the entry forms: the form of a sail type, and the edit
// of one sail's sheet (with the boat sheet) through the boat form with the sail form embedded.
//
// New sheets made for an edit stay owned here until the apply callback takes them; an edit that
// is not accepted (or whose callback leaves them) frees them, so a project never receives a
// half-made sheet.
#pragma once

#include "foundation/listes.h"
#include "foundation/units.h"
#include "platform/string_list.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QObject;
class QWidget;

namespace tv {

class TFormBaseBateau;
class TFormGeometry;
class TFormGeometryBoatLmv;
class t_BoatGenOD;
class t_ListeSailSpec;
class t_PriseCotesOD;
class t_TarvanoSoftware;
class t_TarvanoViewerProject;

// A new form of the sail type's class, owned by p_owner; nil outside 0 .. 5.
TFormGeometry* CreateMeasurementForm(int32_t p_sailType, QWidget* p_owner);

// The caller's apply step, called when an edit is accepted, with: the boat form, the sail form,
// the sail identifier, the edited sheet (nil for a new sail), the caller's project variable, and
// the new sail and boat sheets: each holds its sheet while that sheet is new (nil otherwise), and
// the callback moves it into the project. What the callback leaves there is freed afterwards.
using SheetAppliedCallback = std::function<void(
    TFormGeometryBoatLmv& p_boatForm, TFormGeometry& p_sailForm, const std::string& p_sailIdent,
    t_PriseCotesOD* p_editedSheet, t_TarvanoViewerProject*& p_project,
    std::unique_ptr<t_PriseCotesOD>& p_newSailSheet, std::unique_ptr<t_BoatGenOD>& p_newBoatSheet)>;

// Opens the boat form with a sail form of the type embedded, for the given sheet or a new one;
// true when the apply callback was called.
//  - p_boatLibraryForm: the caller's boat library dialog, lent to the boat form; a dialog the boat
//    form had to create comes back through it.
//  - p_hintValues, p_hintFields: the hint texts and their keys.
//  - p_fileToLoad: the library model project chosen in a modal edit (else empty).
//  - p_unitsList .. p_paramNames: the parameters that preset the sail form in automatic mode.
//  - p_autoMode: 0 interactive, 1 automatic without dialog, 2 automatic then the modal dialog;
//    p_modal shows the interactive edit modally (else modeless, and nothing is applied).
//  - p_applyOwner: the window the callback belongs to; once it is gone the callback is not called.
//  - p_captions and p_shortNames: the lists of FillSailTypeLists; a new sail is named after its
//    type's short name.
//  - p_boatForm: the caller's boat form, reused across edits; p_project: the caller's project.
// A type outside 0 .. 5 returns false and shows nothing.
bool EditMeasurementSheets(int32_t p_sailType, t_PriseCotesOD* p_sailSheet, t_BoatGenOD* p_boatSheet,
                           std::unique_ptr<TFormBaseBateau>& p_boatLibraryForm,
                           const TStringList* p_hintValues, const TStringList* p_hintFields,
                           std::string& p_fileToLoad, const std::string& p_libraryFolder,
                           const t_listeUniteMesure* p_unitsList, const t_listeTypeMesure* p_measureTypes,
                           const TStringList* p_paramValues, const TStringList* p_paramNames,
                           bool p_showErrors, int32_t p_autoActionsFlag, int32_t p_autoMode, bool p_modal,
                           t_TarvanoSoftware& p_application, const SheetAppliedCallback& p_applyCallback,
                           QObject* p_applyOwner, const t_ListeSailSpec* p_sailSpecs,
                           const TStringList* p_captions, const TStringList* p_shortNames,
                           TFormGeometryBoatLmv& p_boatForm, t_TarvanoViewerProject*& p_project);

} // namespace tv
