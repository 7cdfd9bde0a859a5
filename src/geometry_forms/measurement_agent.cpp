/*
 * Runs one edit of a sail's measurement sheet together with its boat's, in automatic, modal or
 * modeless form. The edit fills a sail form and the boat form it is attached to, from the caller's
 * sheets or from new ones, and passes the outcome to the caller's apply callback. New sheets
 * belong to a local guard, which on exit frees what nobody took, after clearing the forms'
 * pointers to it. The boat form belongs to the caller and is reused, so what the previous edit
 * left in it is released before anything new is attached.
 */
#include "geometry_forms/measurement_agent.h"

#include "boat/bateau.h"
#include "boat/project/viewer_project.h"
#include "boat/sail/voile_sk.h"
#include "geometry_forms/form_base_bateau.h"
#include "geometry_forms/form_geometry_asy_lmv.h"
#include "geometry_forms/form_geometry_boat_lmv.h"
#include "geometry_forms/form_geometry_gaff_lmv.h"
#include "geometry_forms/form_geometry_ge_lmv.h"
#include "geometry_forms/form_geometry_gv_lmv.h"
#include "geometry_forms/form_geometry_spi_lmv.h"
#include "measurement/boat_sheet.h"
#include "measurement/measurement_taking.h"
#include "measurement/sail_order.h"
#include "platform/notifier.h"
#include "platform/text_utils.h"
#include "settings/tarvano_software.h"

#include <QPointer>
#include <QTabWidget>

#include <utility>

namespace tv {

namespace {

// The identifier of the sail paired with the sheet in the project; empty when there is none.
std::string paired_sail_identifier(const t_TarvanoViewerProject& project, const t_bateau& boat,
                                   const t_PriseCotesOD* sheet) {
    for (int32_t i = 0; i < project.f_sheets.GetCount(); ++i) {
        if (project.f_sheets.get_PriseCotesOD(i) != sheet)
            continue;
        // The index may be out of range or its slot null; both give an empty string, and the
        // caller then keeps the short name.
        const int32_t sail = project.GetSailIndexOfSheet(i);
        const t_liste_voiles& sails = boat.Getliste_voiles();
        if (sail >= 0 && sail < sails.GetCount())
            if (const t_VoileSk* voile = sails.get_voileSk(sail))
                return voile->Getidentificateur();
        return {};
    }
    return {};
}

// The new sheets of one edit until the apply step takes them; those left are freed with the forms'
// references to them cleared, and the boat library dialog the boat form made goes to the caller.
class EditedSheets {
public:
    EditedSheets(TFormGeometryBoatLmv& p_boatForm, std::unique_ptr<TFormBaseBateau>& p_libraryForm)
        : f_boatForm(p_boatForm), f_libraryForm(p_libraryForm) {}
    // Runs on each return after the guard is built. Sheets already taken are null by then, so Drop
    // leaves the forms' pointers to them alone.
    ~EditedSheets() {
        Drop();
        // Assigning here destroys the dialog the caller held before, if there was one.
        if (auto created = f_boatForm.TakeCreatedFormBaseBateau())
            f_libraryForm = std::move(created);
    }
    EditedSheets(const EditedSheets&) = delete;
    EditedSheets& operator=(const EditedSheets&) = delete;

    void Drop() {
        TFormGeometry* sailForm = f_boatForm.f_formGeometryVoile;
        // Compared before the reset below: a form that has moved on to another sheet keeps it.
        if (sail && sailForm && sailForm->f_geometry == sail.get())
            sailForm->f_geometry = nullptr;
        if (boat) {
            if (f_boatForm.f_geometry == boat.get())
                f_boatForm.f_geometry = nullptr;
            // No comparison here: an attached sail form loses its boat sheet whenever a new boat
            // sheet is about to be freed.
            if (sailForm)
                sailForm->InitValuesFromBoatPC(nullptr);
        }
        sail.reset();
        boat.reset();
    }

    std::unique_ptr<t_PriseCotesOD> sail;
    std::unique_ptr<t_BoatGenOD> boat;

private:
    TFormGeometryBoatLmv& f_boatForm;
    std::unique_ptr<TFormBaseBateau>& f_libraryForm;
};

} // namespace

// Gives null for a type without a case. EditMeasurementSheets dereferences the result after only a
// range test, so each value from 0 to kSailTypeBoat needs a case here.
TFormGeometry* CreateMeasurementForm(int32_t p_sailType, QWidget* p_owner) {
    switch (p_sailType) {
    case kSailTypeMainsail:
        return new TFormGeometryGvLmv(p_owner);
    case kSailTypeGenoa:
        return new TFormGeometryGeLmv(p_owner);
    case kSailTypeAsymmetric:
        return new TFormGeometryAsyLmv(p_owner);
    case kSailTypeSpinnaker:
        return new TFormGeometrySpiLmv(p_owner);
    case kSailTypeGaff:
        return new TFormGeometryGaffLmv(p_owner);
    case kSailTypeBoat:
        return new TFormGeometryBoatLmv(p_owner);
    default:
        return nullptr;
    }
}

// A null sail or boat sheet asks for a new one. The result is true only when the edit was accepted
// and the callback ran; a modeless look therefore returns false.
bool EditMeasurementSheets(int32_t p_sailType, t_PriseCotesOD* p_sailSheet, t_BoatGenOD* p_boatSheet,
                           std::unique_ptr<TFormBaseBateau>& p_boatLibraryForm,
                           const TStringList* p_hintValues, const TStringList* p_hintFields,
                           std::string& p_fileToLoad, const std::string& p_libraryFolder,
                           const t_listeUniteMesure* p_unitsList, const t_listeTypeMesure* p_measureTypes,
                           const TStringList* p_paramValues, const TStringList* p_paramNames,
                           bool p_showErrors, int32_t p_autoActionsFlag, int32_t p_autoMode, bool p_modal,
                           t_TarvanoSoftware& p_application, const SheetAppliedCallback& p_applyCallback,
                           QObject* p_applyOwner, const t_ListeSailSpec* p_sailSpecs,
                           const TStringList* /*p_captions*/, const TStringList* p_shortNames,
                           TFormGeometryBoatLmv& p_boatForm, t_TarvanoViewerProject*& p_project) {
    // The owner can be destroyed while a dialog runs its event loop; this pointer then turns null,
    // while p_applyOwner still tells that an owner was given.
    const QPointer<QObject> applyOwner(p_applyOwner);
    p_boatForm.ReleaseKeptSheets();
    p_boatForm.associateFormGeometryVoile(nullptr);
    p_boatForm.f_XVKALibraryFolder = p_libraryFolder;
    p_boatForm.f_formBaseBateau = p_boatLibraryForm.get();
    p_fileToLoad.clear();
    p_boatForm.set_Hints(p_hintFields, p_hintValues);
    // Tested after the resets, so a refused type still leaves the form detached from the previous
    // edit and p_fileToLoad empty.
    if (p_sailType < 0 || p_sailType > kSailTypeBoat)
        return false;
    EditedSheets created(p_boatForm, p_boatLibraryForm);

    // The identifier: the sail's, or the type's short name made unique among the boat's sails.
    std::string identifier;
    if (p_shortNames && p_sailType < p_shortNames->GetCount())
        identifier = (*p_shortNames)[p_sailType];
    const t_bateau* boat = p_project ? p_project->GetBoat0() : nullptr;
    if (boat && p_sailSheet) {
        if (std::string paired = paired_sail_identifier(*p_project, *boat, p_sailSheet); !paired.empty())
            identifier = paired;
    } else if (boat) {
        const std::string prefix = identifier;
        // The number is added to the prefix, not to the last attempt: with "Main" and "Main1"
        // taken, the loop tries "Main1", then stops at "Main2".
        for (int32_t n = 1; boat->Getliste_voiles().RetourneVoileSuivantIdent(identifier); ++n)
            identifier = prefix + std::to_string(n);
    }

    TFormGeometry* sailForm = CreateMeasurementForm(p_sailType, &p_boatForm);
    sailForm->set_Hints(p_hintFields, p_hintValues);
    p_boatForm.associateFormGeometryVoile(sailForm);

    const bool newSail = p_sailSheet == nullptr;
    t_PriseCotesOD* sailSheet = p_sailSheet;
    // The guard owns the new sheet; sailSheet only borrows it, as the forms do.
    if (newSail) {
        created.sail = CreateMeasurementSheet(p_sailType);
        created.sail->f_identificateur = identifier;
        sailSheet = created.sail.get();
    }
    sailSheet->InitWithListeSailSpec(p_sailSpecs, newSail);
    sailForm->f_geometry = sailSheet;
    sailForm->f_listeSailSpec = p_sailSpecs;
    sailForm->f_identificateurGeo = identifier;
    sailForm->f_NewPC = newSail;
    std::string errors;
    sailForm->FillInterfaceWithGeometry(errors);

    const bool newBoat = p_boatSheet == nullptr;
    t_BoatGenOD* boatSheet = p_boatSheet;
    if (newBoat) {
        // The boat type's sheet is a boat sheet.
        created.boat.reset(static_cast<t_BoatGenOD*>(CreateMeasurementSheet(kSailTypeBoat).release()));
        created.boat->f_AgentName = p_application.GetSettings().f_config.PersonalInformation.AgentName;
        boatSheet = created.boat.get();
    }
    boatSheet->InitWithListeSailSpec(p_sailSpecs, newBoat);
    p_boatForm.f_geometry = boatSheet;
    p_boatForm.f_listeSailSpec = p_sailSpecs;
    p_boatForm.f_identificateurGeo = identifier;
    p_boatForm.f_NewPC = newBoat;
    p_boatForm.FillInterfaceWithGeometry(errors);
    p_boatForm.SaveGeometryInitiale();
    // Both fills were given the same string, so their errors appear in one message, and blank text
    // shows none.
    if (p_showErrors && !trim_text(errors).empty())
        ShowMessage(errors);

    p_boatForm.PageControlBoatAndSail->setCurrentIndex(newBoat ? 0 : 1);
    p_boatForm.f_NewPriseCotesMode = newSail;
    p_boatForm.f_stringListIdentReserves.Clear();
    // A boat implies a project, so p_project can be dereferenced. The edited sail's own sheet is
    // left out, otherwise its present name would count as reserved.
    if (boat)
        for (int32_t i = 0; i < p_project->f_sheets.GetCount(); ++i) {
            const IMeasurementSheet* sheet = p_project->f_sheets.get_PriseCotesOD(i);
            if (sheet && sheet != p_sailSheet && !dynamic_cast<const t_BoatGenOD*>(sheet))
                p_boatForm.f_stringListIdentReserves.Add(sheet->f_identificateur);
        }
    p_boatForm.SetEditMode(p_modal || p_autoMode > 0);

    // The callback receives the guard's own pointers and may move the new sheets out; what it
    // leaves is freed on return. Without an owner, only the callback's presence is tested.
    auto apply = [&] {
        if (!p_applyCallback || (p_applyOwner && applyOwner.isNull()))
            return false;
        p_applyCallback(p_boatForm, *sailForm, identifier, p_sailSheet, p_project, created.sail,
                        created.boat);
        return true;
    };
    // The boat's data goes to the sail form before the caller's parameter values, which are
    // entered last.
    if (p_autoMode > 0) {
        p_boatForm.FormShow();
        p_boatForm.EstimateMeasurementsClick();
        p_boatForm.GetBoatGeometryDataFromInterfaceAndInitSailGeometryInterface();
        p_boatForm.LaunchActionsModeAuto(p_autoActionsFlag);
        sailForm->InitFromInfosTNParamValues(p_paramNames, p_paramValues, p_unitsList, p_measureTypes);
        // Mode 1 accepts without opening the dialog, and mode 2 waits for OK. A higher value, such
        // as 3, fills the forms but applies nothing.
        bool accepted = p_autoMode == 1;
        if (p_autoMode == 2) {
            p_boatForm.SelectPageCotesVoile();
            accepted = p_boatForm.exec() == mrOk;
        }
        return accepted && apply();
    }
    if (p_modal) {
        const int result = p_boatForm.exec();
        // Read before the result is tested, so the caller gets the file name even when the dialog
        // was cancelled.
        p_fileToLoad = p_boatForm.f_XVKAFileToLoad;
        return result == mrOk && apply();
    }
    // A modeless look: the form keeps the new sheets it shows until the next edit.
    p_boatForm.KeepSheetsWhileShown(std::move(created.sail), std::move(created.boat));
    p_boatForm.show();
    return false;
}

} // namespace tv
