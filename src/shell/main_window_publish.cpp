// The main window's commands that pass the project or the view on: publishing to the order
// service, the copy of the 3D view and the web presentation.
#include "boat/bateau.h"
#include "boat/project/viewer_project.h"
#include "foundation/date_text.h"
#include "foundation/ui/input_gate.h"
#include "measurement/boat_sheet.h"
#include "measurement/prise_cotes.h"
#include "online/ui/publisher.h"
#include "platform/bmp_codec.h"
#include "platform/notifier.h"
#include "platform/stream.h"
#include "settings/tarvano_software.h"
#include "shell/main_window.h"
#include "shell/presentation_properties.h"
#include "shell/setup_window.h"
#include "shell/view3d_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QThread>

#include <array>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

namespace tv {

namespace {

// These eight digits go to SaveToStream in PublishProject, next to the same digits written out
// there as text. The two are separate literals, so changing one leaves the other as it was. The
// closing zero is the ninth element.
constexpr t_chaine8 kPublishStamp{'0', '3', '0', '5', '2', '0', '2', '4', '\0'};
// The wait after each of the two repaints in the copy command, which makes at least 2 x 250 = 500
// milliseconds in which the user interface thread stands still.
constexpr int kScreenshotPauseMilliseconds = 250;
// The view's display switches a published project carries, and the switch that says it does.
constexpr int32_t kPublishedSwitchCount = 39;
// Lies outside the indexes 0 to 38 that are copied from the view, so setting it overwrites none of
// them.
constexpr int32_t kPublishedConfigurationSwitch = 100;

// The hourglass for as long as the command runs, however it ends.
class ShellWaitCursor {
public:
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. That is why
    // PublishProject can lay an arrow over the hourglass for a dialog and take it off again.
    ShellWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~ShellWaitCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time and take a cursor off the stack that it had
    // not put there.
    ShellWaitCursor(const ShellWaitCursor&) = delete;
    ShellWaitCursor& operator=(const ShellWaitCursor&) = delete;
};

// The order of the project's last boat sheet; an empty record without one.
t_commande order_of_project(const t_TarvanoViewerProject& p_project) {
    // The loop does not stop at the first match: a later boat sheet replaces an earlier one, and a
    // sheet of another type fails the cast and is skipped. With the sheets boat, sail, boat, the
    // third one gives the order.
    const t_BoatGenOD* sheet = nullptr;
    for (int32_t i = 0; i < p_project.f_sheets.GetCount(); ++i)
        if (const auto* boat = dynamic_cast<const t_BoatGenOD*>(p_project.f_sheets.get_PriseCotesOD(i)))
            sheet = boat;
    t_commande order;
    // The empty record has an empty CommandeRef, which is what PublishProject tests, so a project
    // without a boat sheet and a boat sheet without a reference end in the same message.
    if (sheet == nullptr)
        return order;
    int32_t error = 0;
    order.dateLivraison = datetime_to_iso_text(error, true, false, sheet->f_RequiredDeliveryDate);
    // The sheet is read for one date, the required one, and the confirmed date starts out equal to
    // it.
    order.dateLivraisonComfirme = order.dateLivraison;
    order.EtatCommande = sheet->f_OrderState;
    order.CommandeRef = sheet->f_OrderRef;
    order.Comment = sheet->f_OrderComment;
    return order;
}

// What publishing changes in the project before sending it (the presentation's properties, the
// owner's stamp, the library attached), kept so that a publication that does not succeed (cancelled,
// refused, failed on the way) gives the project back as it was when it goes; a published project
// keeps its stamp. The sail chart (which a published project goes without) and the order form list
// are moved here whole and the sheets' order forms noted, so that what the sheets point at stays
// alive.
class ProjectBeforePublishing {
public:
    // Copies the plain members but moves the sail chart and the order form list out, so from here
    // on the project's own pointers to these two are null until something sets them or Restore
    // gives them back. The project is held by reference and must outlive this object.
    explicit ProjectBeforePublishing(t_TarvanoViewerProject& p_project)
        : f_project(p_project), f_reservedText1(p_project.f_reservedText1), f_author(p_project.f_author),
          f_comment(p_project.f_comment), f_designerEmail(p_project.f_designerEmail),
          f_password(p_project.f_password), f_propertiesSet(p_project.f_propertiesSet),
          f_passwordProtected(p_project.f_passwordProtected),
          f_materialSelection(p_project.f_materialSelection),
          f_sameMaterialForPatches(p_project.f_sameMaterialForPatches), f_showLogo(p_project.f_showLogo),
          f_showBackground(p_project.f_showBackground), f_jpegQuality(p_project.f_jpegQuality),
          f_showMeasurementRules(p_project.f_showMeasurementRules),
          f_showMeasurementTools(p_project.f_showMeasurementTools),
          f_allowRigEdition(p_project.f_allowRigEdition), f_includeShadows(p_project.f_includeShadows),
          f_showPicture(p_project.f_showPicture), f_showHTML(p_project.f_showHTML),
          f_backGroundShadingOff(p_project.f_backGroundShadingOff),
          f_viewPointStored(p_project.f_viewPointStored), f_reservedValue(p_project.f_reservedValue),
          f_companionMarker(p_project.f_companionMarker), f_backGroundColor(p_project.f_backGroundColor),
          f_backGroundColorShadingOff(p_project.f_backGroundColorShadingOff),
          f_sailMaterialLists(p_project.f_sailMaterialLists), f_logo(p_project.f_logo),
          f_background(p_project.f_background), f_picture(p_project.f_picture), f_html(p_project.f_html),
          f_displaySwitches(p_project.f_displaySwitches), f_viewPoint(p_project.f_viewPoint),
          f_sailChart(std::move(p_project.f_sailChart)), f_sailSpecs(std::move(p_project.f_sailSpecs)) {
        // The sheets are noted by address, so they must stay in the project until this object is
        // gone: Restore writes through these pointers.
        for (int32_t i = 0; i < p_project.f_sheets.GetCount(); ++i)
            if (auto* sheet = dynamic_cast<t_PriseCotesOD*>(p_project.f_sheets.get_PriseCotesOD(i)))
                f_sheetSpecs.emplace_back(sheet, sheet->f_SailSpec);
    }
    // Runs on whichever way PublishProject is left, an exception included. The stream and the
    // publisher are declared after this object there, so they are destroyed before the project is
    // put back.
    ~ProjectBeforePublishing() {
        if (!f_published)
            Restore();
    }
    ProjectBeforePublishing(const ProjectBeforePublishing&) = delete;
    ProjectBeforePublishing& operator=(const ProjectBeforePublishing&) = delete;

    // After this call the destructor leaves the project as published, and the sail chart and order
    // form list still held here are destroyed along with this object.
    void Published() { f_published = true; }

private:
    // Mirrors the constructor: a member saved there needs its line here, and one that publishing
    // changes but that is missing from either place would keep its new value after a cancelled
    // publication.
    void Restore() {
        t_TarvanoViewerProject& p = f_project;
        p.f_reservedText1 = f_reservedText1;
        p.f_author = f_author;
        p.f_comment = f_comment;
        p.f_designerEmail = f_designerEmail;
        p.f_password = f_password;
        p.f_propertiesSet = f_propertiesSet;
        p.f_passwordProtected = f_passwordProtected;
        p.f_materialSelection = f_materialSelection;
        p.f_sameMaterialForPatches = f_sameMaterialForPatches;
        p.f_showLogo = f_showLogo;
        p.f_showBackground = f_showBackground;
        p.f_jpegQuality = f_jpegQuality;
        p.f_showMeasurementRules = f_showMeasurementRules;
        p.f_showMeasurementTools = f_showMeasurementTools;
        p.f_allowRigEdition = f_allowRigEdition;
        p.f_includeShadows = f_includeShadows;
        p.f_showPicture = f_showPicture;
        p.f_showHTML = f_showHTML;
        p.f_backGroundShadingOff = f_backGroundShadingOff;
        p.f_viewPointStored = f_viewPointStored;
        p.f_reservedValue = f_reservedValue;
        p.f_companionMarker = f_companionMarker;
        p.f_backGroundColor = f_backGroundColor;
        p.f_backGroundColorShadingOff = f_backGroundColorShadingOff;
        p.f_sailMaterialLists = f_sailMaterialLists;
        p.f_logo = f_logo;
        p.f_background = f_background;
        p.f_picture = f_picture;
        p.f_html = f_html;
        p.f_displaySwitches = f_displaySwitches;
        p.f_viewPoint = f_viewPoint;
        // The move empties the saved pointer, so Restore can give the chart back just once; a
        // chart the project was given in the meantime is destroyed by the assignment.
        p.f_sailChart = std::move(f_sailChart);
        // The sheets point at their old order forms again before the new list goes.
        for (const auto& [sheet, spec] : f_sheetSpecs)
            sheet->f_SailSpec = spec;
        p.f_sailSpecs = std::move(f_sailSpecs);
    }

    t_TarvanoViewerProject& f_project;
    // Starts as false, so that restoring is the default and success has to be stated explicitly.
    bool f_published = false;
    std::string f_reservedText1, f_author, f_comment, f_designerEmail, f_password;
    uint8_t f_propertiesSet, f_passwordProtected, f_materialSelection, f_sameMaterialForPatches, f_showLogo,
        f_showBackground, f_jpegQuality, f_showMeasurementRules, f_showMeasurementTools, f_allowRigEdition,
        f_includeShadows, f_showPicture, f_showHTML, f_backGroundShadingOff, f_viewPointStored;
    int32_t f_reservedValue, f_companionMarker, f_backGroundColor, f_backGroundColorShadingOff;
    std::vector<TStringList> f_sailMaterialLists;
    RgbaPicture f_logo, f_background, f_picture;
    TStringList f_html;
    std::array<uint8_t, kProjectDisplaySwitches> f_displaySwitches;
    t_viewPoint f_viewPoint;
    // These two own what was moved out of the project, and so keep alive the order forms that
    // f_sheetSpecs points at.
    std::unique_ptr<t_SailChart> f_sailChart;
    std::unique_ptr<ISailSpecList> f_sailSpecs;
    // Neither pointer of a pair owns anything: the first is a sheet of the project, the second the
    // order form it had when publishing began.
    std::vector<std::pair<t_PriseCotesOD*, const t_SailSpec*>> f_sheetSpecs;
};

} // namespace

// Goes from the checks through the properties dialog to the snapshot, the changes to the project,
// the stream in memory and the upload. The snapshot must be taken before AttachLibraryToProject,
// or the changes made from there on would be saved as the old state.
void TFormTarvanoProjectViewer::PublishProject() {
    TFormPresentationProperties* presentation = f_presentationWindow;
    if (!f_project || presentation == nullptr)
        return;
    // A failed check ends the command before the order is read and before the properties dialog
    // opens.
    if (!CheckServerUrl())
        return;
    ShellWaitCursor wait;
    const t_commande order = order_of_project(*f_project);
    // The reference is needed further down as well, where the name of the published file is made
    // from it.
    if (order.CommandeRef.empty()) {
        // The reference is entered in the measurement forms.
        ShowMessage("An order ref is required.");
        // The hourglass of this command is still set, so an arrow is laid over it while the user
        // works in the forms. The command then ends without reading the order again; publishing
        // has to be started anew once the reference is entered.
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        TBXItemEditCurrentSailClick();
        QApplication::restoreOverrideCursor();
        return;
    }
    PreparePresentationWindow();
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    // Blocks until the dialog is closed; f_sortieOk then tells whether to go on. Leaving at that
    // point needs no restoring, because the snapshot has not been taken yet.
    presentation->exec();
    QApplication::restoreOverrideCursor();
    if (!presentation->f_sortieOk)
        return;
    ProjectBeforePublishing before(*f_project);
    AttachLibraryToProject();
    // The stamp follows the values taken from the dialog, so where both write the same member the
    // stamp's value is the one that is published.
    presentation->FillTNProjetFromInterface(*f_project, f_project->GetBoat0());
    StampProjectForPublishing();

    TMemoryStream stream;
    // The folder is passed with a closing slash, or as an empty text when the current file name
    // has no folder: "boats/a" gives "boats/", and "a" gives an empty text.
    const std::filesystem::path folder = std::filesystem::path(f_currentFileName).parent_path();
    f_project->SaveToStream(stream, kPublishStamp, true, "03052024",
                            folder.empty() ? std::string() : folder.string() + "/");
    // The order reference becomes the file name: "A12" gives "A12.xvka".
    const std::string name = std::filesystem::path(order.CommandeRef).replace_extension(".xvka").string();
    TFormPublisher publisher(this);
    // Just a true result clears the modified mark and keeps the changes. With any other outcome
    // the mark stays as it was and the snapshot's destructor puts the project back.
    if (publisher.SaveOnline(stream, name, order, UserKeyText(),
                             tarvano_software().GetSettings().f_config.MorvelConnection.ServerURL,
                             ExchangeFolder())) {
        f_modified = false;
        before.Published();
    }
}

// Fills the window in layers: the project's own values first, then the user's details where fields
// are still empty, then what the library imposes. The order matters, since filling from the
// project later could overwrite the other two.
void TFormTarvanoProjectViewer::PreparePresentationWindow() {
    t_configRecord& config = tarvano_software().GetSettings().f_config;
    // One of the two fields being filled is enough to skip the question.
    if (config.PersonalInformation.AgentName.empty() && config.PersonalInformation.AgentEmail.empty() &&
        MessageDlg("Your personal information is not defined in the setup.\rDo you want define it now?",
                   mtConfirmation, {mbYes, mbNo}) == mrYes &&
        f_setupWindow != nullptr) {
        TFormSetupTarvano* setup = f_setupWindow;
        setup->Initialise(config);
        setup->ShowOnPage(kSetupPagePersonal);
    }
    TFormPresentationProperties* presentation = f_presentationWindow;
    if (presentation == nullptr)
        return;
    TFormPresentationProperties& window = *presentation;
    // PublishProject opens this window with exec, so one that is still showing is closed before it
    // is filled again.
    if (window.isVisible())
        window.close();
    window.SetInputMode(1);
    t_bateau* boat = f_project->GetBoat0();
    // Without a boat the materials are not initialised, and the fill below is handed a null boat.
    if (boat != nullptr)
        window.InitMaterials(boat->Getliste_voiles());
    window.FillInterfaceFromTNProjet(*f_project, boat);
    const ConfigPersonalInformationGroup& person =
        tarvano_software().GetSettings().f_config.PersonalInformation;
    // An author already stored in the project is kept. An empty field gets the default: the agent
    // name "Ann" gives "Viewer: Ann".
    if (window.GetEditAuthor()->text().isEmpty())
        window.GetEditAuthor()->setText(QString::fromStdString("Viewer: " + person.AgentName));
    if (window.GetEditDesignerEmail()->text().isEmpty())
        window.GetEditDesignerEmail()->setText(QString::fromStdString(person.AgentEmail));

    // The library decides whether logo and background are the user's or its own.
    const auto library_choice = [&window](bool p_userChoice, QCheckBox& p_box, const std::string& p_name,
                                          const RgbaPicture& p_picture, bool p_logo) {
        // When the choice is the user's, the box can be changed and the values filled from the
        // project stand. Otherwise the box is locked, and ticked exactly when the library names a
        // file.
        p_box.setEnabled(p_userChoice);
        if (p_userChoice)
            return;
        p_box.setChecked(!p_name.empty());
        // The library may name a file and yet hold no picture; the box is then ticked, and the
        // picture already in the window is left alone.
        if (p_picture.Empty())
            return;
        // The window takes its pictures from a stream, so the library's bitmap is encoded as BMP
        // in memory instead of passing through a file.
        const std::vector<uint8_t> bytes = encode_bmp(p_picture);
        TMemoryStream stream;
        stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
        // Writing leaves the position behind the last byte; without going back to 0, reading would
        // start at the end.
        stream.SetPosition(0);
        if (p_logo)
            window.LoadLogoImage(std::string(), &stream);
        else
            window.LoadBackgroundImage(std::string(), &stream);
    };
    library_choice(f_library.f_LogoUserChoice, *window.GetCheckBoxDisplayLogo(), f_library.f_LogoFileName,
                   f_library.f_Logo.GetBitmap(), true);
    library_choice(f_library.f_BackgroundUserChoice, *window.GetCheckBoxDisplayBackground(),
                   f_library.f_BackgroundFileName, f_library.f_Background.GetBitmap(), false);
    // Comes last, after the logo and background boxes have received their final state.
    window.UpdateEnabledControls();
}

// Overwrites whatever the properties dialog has put into these members, so it has to run after
// FillTNProjetFromInterface. Its changes are undone by ProjectBeforePublishing when the
// publication does not succeed.
void TFormTarvanoProjectViewer::StampProjectForPublishing() {
    t_TarvanoViewerProject& project = *f_project;
    // The owner: the user's key and group number 0.
    project.f_reservedText1 = UserKeyText();
    project.f_reservedValue = 0;
    project.f_companionMarker = 0;
    project.f_showMeasurementRules = 1;
    project.f_showMeasurementTools = 1;
    project.f_allowRigEdition = 0;
    // The background comes from the settings and not from the 3D view, so it is written even when
    // there is no view.
    const ConfigView3DGroup& view = tarvano_software().GetSettings().f_config.View3D;
    project.f_backGroundColor = view.BackGroundColor;
    project.f_backGroundShadingOff = view.BackGroundShadingOff ? 1 : 0;
    project.f_backGroundColorShadingOff = view.BackGroundColorShadingOff;
    // Without a view the project keeps the display switches and the view point it already has.
    if (f_view == nullptr)
        return;
    t_configVisu configuration;
    f_view->GetViewConfig(configuration);
    // Copies switches 0 to 38 under the same index on both sides, so configFlags must hold at
    // least 39 entries in the project's order.
    for (int32_t i = 0; i < kPublishedSwitchCount; ++i)
        project.SetDisplayFlag(i, configuration.configFlags[static_cast<size_t>(i)]);
    project.SetDisplayFlag(kPublishedConfigurationSwitch, true);
    // The view point and the mark that it is stored are set together, so the mark is not raised
    // here without a point behind it.
    project.f_viewPoint = f_view->GetViewPoint();
    project.f_viewPointStored = 1;
}

// The question comes before the hourglass and before the view is prepared, so the message box is
// closed by the time the picture is taken. When the measurement list is not showing, nothing is
// asked and the copy is made without it.
void TFormTarvanoProjectViewer::TBXItemCopyToClipboardClick() {
    if (f_view == nullptr)
        return;
    bool withMeasurements = false;
    if (f_view->IsMeasurementRulesListVisible())
        withMeasurements =
            MessageDlgCaptions("Take a screenshot with the measurement list visible?", mtConfirmation,
                               {mbYes, mbNo},
                               {"Screenshot with measurements", "Screenshot without measurements"}) == mrYes;
    {
        // The inner block ends the hourglass before the final repaint. Between PrepareScreenshot
        // and RestoreAfterScreenshot the view is in its screenshot state, so the copy has to be
        // made between these two calls.
        ShellWaitCursor wait;
        f_view->PrepareScreenshot(withMeasurements);
        // The view is docked in this window: this window comes to the front.
        raise();
        activateWindow();
        // Lets the pending events from raising and activating the window be handled before the
        // first repaint.
        process_command_events();
        for (int pass = 0; pass < 2; ++pass) {
            f_view->RepaintView();
            QThread::msleep(kScreenshotPauseMilliseconds);
        }
        CopyViewToClipboard(withMeasurements);
        f_view->RestoreAfterScreenshot();
    }
    f_view->RepaintView();
}

void TFormTarvanoProjectViewer::CopyViewToClipboard(bool p_withMeasurements) {
    if (f_view == nullptr)
        return;
    // A null frame leaves the clipboard's present content untouched.
    const QImage frame = f_view->GrabViewFrame(p_withMeasurements);
    if (!frame.isNull())
        QGuiApplication::clipboard()->setImage(frame);
}

void TFormTarvanoProjectViewer::TBXItemSaveWebPresentationClick() {
    if (f_view != nullptr)
        f_view->ShowWebPresentation();
}

} // namespace tv
