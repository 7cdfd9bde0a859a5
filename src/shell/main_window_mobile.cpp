// The main window's side of the mobile measurement application: opening one of its projects as
// measurement sheets, and the menu of the pictures and comments of its answers.
#include "boat/project/viewer_project.h"
#include "foundation/ui/dialogs.h"
#include "measurement/prise_cotes.h"
#include "platform/folders.h"
#include "platform/notifier.h"
#include "settings/tarvano_software.h"
#include "shell/command_icons.h"
#include "shell/main_window.h"
#include "shell/mobile_project_sheets.h"
#include "shell/mobile_projects_dialog.h"
#include "shell/view3d_window.h"

#include <QAction>
#include <QDesktopServices>
#include <QImage>
#include <QMenu>
#include <QMimeDatabase>
#include <QPainter>
#include <QPixmap>
#include <QUrl>

#include <exception>
#include <filesystem>
#include <vector>

namespace tv {
namespace {

// Comments and pictures are told apart by their items; a tag holds the answer and the medium.
constexpr int kAppPicturesTagFactor = 10000;
// Side in pixels of the square preview icons; app_preview_icon fits the picture into it and uses
// it again to centre the result.
constexpr int kAppPreviewSize = 32;

// Pads with leading zeros up to three characters: 7 gives "007", 42 gives "042", while 1234 is
// returned unchanged rather than cut.
std::string app_three_digits(int p_number) {
    std::string text = std::to_string(p_number);
    return text.size() < 3 ? std::string(3 - text.size(), '0') + text : text;
}

// The picture of the file scaled to fit and centred on black; a null icon when it does not load.
QIcon app_preview_icon(const std::string& p_fileName) {
    QImage image;
    if (!image.load(QString::fromStdString(p_fileName)) || image.isNull())
        return {};
    // The pixmap starts with undefined content, so it is filled before drawing; the black stays
    // visible as bars beside or above and below a picture that is not square.
    QPixmap preview(kAppPreviewSize, kAppPreviewSize);
    preview.fill(Qt::black);
    const QImage scaled =
        image.scaled(kAppPreviewSize, kAppPreviewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&preview);
    // Half of the unused space goes before the picture on each axis. A 640 x 480 picture is scaled
    // to 32 x 24 and drawn at (0, 4).
    painter.drawImage((kAppPreviewSize - scaled.width()) / 2, (kAppPreviewSize - scaled.height()) / 2,
                      scaled);
    // Painting ends before the pixmap is handed to the icon, so no painter is still active on it
    // when it is copied.
    painter.end();
    return QIcon(preview);
}

// Decides both whether the pictures command is enabled after opening a project and which answers
// get a submenu, so an enabled command has at least one submenu to show.
bool app_answer_has_items(const t_AppReponse& p_answer) {
    return p_answer.f_listeMedias.GetCount() > 0 || !p_answer.f_comments.empty();
}

} // namespace

// Shared by the download of all media and the download of a single clicked picture, so both start
// from the same root folder.
std::string TFormTarvanoProjectViewer::MobileMediaFolder() {
    return join_path(documents_folder(), "Morvel/tmp/");
}

// Creates the dialog at the first call and returns the same one afterwards. The base address and
// the access header are read only at that creation; a later change of these settings does not
// reach an existing dialog through here.
TFormMorvelAppProjects* TFormTarvanoProjectViewer::GetMobileProjectsDialog() {
    if (f_mobileDialog == nullptr)
        f_mobileDialog = new TFormMorvelAppProjects(
            this, mobile_api_base_url(),
            tarvano_software().GetSettings().f_config.MorvelMobile.AdminAccessHeader);
    return f_mobileDialog;
}

// Runs in numbered steps: choose a project, replace the current one, build and edit the sheets,
// offer the media download, then set the state of the pictures command. Cancel, a failure or a
// project without forms skips the replacement, so the open project stays as it is, but the last
// step still runs.
void TFormTarvanoProjectViewer::TBXItemOpenMobileProjectClick() {
    // 1. The dialog with the stored log-in state.
    bool chosen = false;
    try {
        // When f_runMobileDialog is set, it takes the place of the real dialog and fills
        // f_mobileProject itself.
        if (f_runMobileDialog) {
            chosen = f_runMobileDialog(f_mobileProject);
        } else {
            bool onlyPicturesAndComments = false;
            chosen = GetMobileProjectsDialog()->Execute(f_mobileUserId, f_mobileFirstName, f_mobileLastName,
                                                        f_mobileRole, f_mobileSelectedUserId, f_mobileProject,
                                                        f_lastMobileLogin, false, onlyPicturesAndComments);
        }
    } catch (const EExchangeCancelled&) {
        // The user cancelled the project's download: as after the dialog's Cancel.
        chosen = false;
    } catch (const std::exception& error) {
        chosen = false;
        MessageDlg(error.what(), mtError, {mbOK});
    }
    const bool withForms = chosen && f_mobileProject.f_AppFormList.GetCount() > 0;
    if (chosen && !withForms) {
        // 2.
        ShowMessage("Empty project!");
    } else if (chosen) {
        // 3. A new project, mapped onto the current order forms.
        SetCurrentSail(nullptr, true);
        // The current sail and the view's boat are let go before the project is reset, so neither
        // goes on referring to content of the old project.
        if (f_view != nullptr)
            f_view->SetCurrentBoat(nullptr);
        if (f_project)
            f_project->Reset(true, true);
        else
            f_project = std::make_unique<t_TarvanoViewerProject>();
        // The new project comes from no file, so the old file name must not stay attached to it.
        f_currentFileName.clear();
        f_modified = false;
        MapSheetsOntoLibrary();
        // 4 to 6. The sheets, then the measurement windows of each sail sheet.
        const MobileSheetsResult sheets = BuildSheetsFromMobileProject(
            *f_project, &f_library, f_mobileProject,
            tarvano_software().GetSettings().f_config.PersonalInformation.AgentName);
        // Each sail sheet is offered for editing in turn; one call returning true is enough to
        // mark the project as modified, and a later false does not undo it.
        for (const MobileSheetsResult::SailSheet& sail : sheets.sailSheets)
            if (f_editMobileSheet && f_editMobileSheet(sail.sailType, *sail.sheet))
                f_modified = true;
        // Comes after the editing so that the views show the sheets with the values just entered.
        RefreshViews();
        // 7.
        if (sheets.sailSheets.empty())
            ShowMessage("This project does not contain any sail form!");
        const int32_t count = mobile_media_count(f_mobileProject);
        if (count > 0 && MessageDlg("Download all the pictures/videos associated to this project? (" +
                                        std::to_string(count) + " file" + (count > 1 ? "s" : "") + ")",
                                    mtConfirmation, {mbYes, mbNo}) == mrYes) {
            try {
                TFormMorvelAppProjects* dialog = GetMobileProjectsDialog();
                dialog->DownloadAllReponseMedia(dialog->GetBaseAddress(), MobileMediaFolder(),
                                                f_mobileProject);
            } catch (const EExchangeCancelled&) {
                // Nothing was downloaded and the media folder is as it was.
            } catch (const std::exception& error) {
                // A failed download is only reported: the sheets built above stay, and the
                // pictures command is still updated below.
                MessageDlg(error.what(), mtError, {mbOK});
            }
        }
    }
    // 8. Nothing to list after Cancel or an empty project.
    bool withItems = false;
    // Stops at the first answer with a comment or a medium. Without withForms the loop does not
    // start, so the command is disabled even if f_mobileProject holds answers.
    for (int32_t i = 0; withForms && i < f_mobileProject.f_AppReponseList.GetCount() && !withItems; ++i)
        if (const t_AppReponse* answer = f_mobileProject.f_AppReponseList.GetReponse(i))
            withItems = app_answer_has_items(*answer);
    f_commands.appPictures->setEnabled(withItems);
}

// Rebuilds the whole menu from the current mobile project, so media downloaded since the last time
// can show their preview.
void TFormTarvanoProjectViewer::TBXSubmenuItemAppPicturesPopup() {
    QMenu& menu = *f_appPicturesMenu;
    // The submenus are widgets of their own, which clearing the actions would leave behind.
    std::vector<QMenu*> submenus;
    // The submenus are reached through their actions, so they must be collected before clear()
    // removes those actions.
    for (QAction* action : menu.actions())
        if (QMenu* submenu = action->menu())
            submenus.push_back(submenu);
    menu.clear();
    for (QMenu* submenu : submenus)
        delete submenu;
    const t_AppReponseList& answers = f_mobileProject.f_AppReponseList;
    for (int32_t a = 0; a < answers.GetCount(); ++a) {
        const t_AppReponse* answer = answers.GetReponse(a);
        if (answer == nullptr || !app_answer_has_items(*answer))
            continue;
        const std::string caption =
            (answer->f_appForm != nullptr ? answer->f_appForm->f_formName : std::string()) + " > " +
            (answer->f_appQuestion != nullptr ? answer->f_appQuestion->f_questionName : std::string()) +
            ": " + answer->f_value;
        QMenu* submenu = menu.addMenu(QString::fromStdString(caption));
        submenu->setToolTipsVisible(true);
        submenu->menuAction()->setData(a);
        if (!answer->f_comments.empty()) {
            QAction* comment = submenu->addAction(command_icon(CommandIcon::Text),
                                                  QString::fromStdString("Comment: " + answer->f_comments));
            comment->setToolTip(QString::fromStdString(answer->f_comments));
            const int tag = a * kAppPicturesTagFactor;
            comment->setData(tag);
            // The lambda keeps the tag, not a pointer to the answer; the answer is looked up again
            // in f_mobileProject at the click.
            connect(comment, &QAction::triggered, this, [this, tag] { AppCommentItemClick(tag); });
        }
        for (int32_t m = 0; m < answer->f_listeMedias.GetCount(); ++m) {
            const t_AppMedia* media = answer->f_listeMedias.GetMedia(m);
            if (media == nullptr)
                continue;
            QIcon icon;
            if (!media->f_LocalFilename.empty() && std::filesystem::exists(media->f_LocalFilename))
                icon = app_preview_icon(media->f_LocalFilename);
            // Covers a medium not downloaded yet, a local file that is gone, and a file that does
            // not load as an image, such as a video.
            if (icon.isNull())
                icon = command_icon(CommandIcon::Picture);
            // The number is the position in the answer's list plus one, so a skipped null medium
            // leaves a gap in the numbering.
            QAction* picture =
                submenu->addAction(icon, QString::fromStdString("Picture " + app_three_digits(m + 1)));
            picture->setToolTip(QString::fromStdString(media->f_mediaName));
            // Answer 3 and medium 12 give 30012, which the click splits back into 3 and 12. This
            // needs m to stay below kAppPicturesTagFactor. Medium 0 has the same tag as the
            // answer's comment; only the connected slot differs.
            const int tag = a * kAppPicturesTagFactor + m;
            picture->setData(tag);
            connect(picture, &QAction::triggered, this, [this, tag] { AppPictureItemClick(tag); });
        }
    }
}

void TFormTarvanoProjectViewer::AppCommentItemClick(int p_tag) {
    const t_AppReponse* answer = f_mobileProject.f_AppReponseList.GetReponse(p_tag / kAppPicturesTagFactor);
    // The sign is tested as well because integer division rounds toward zero: a tag of -5 would
    // otherwise select answer 0.
    if (answer == nullptr || p_tag < 0)
        return;
    if (f_messageBox)
        f_messageBox("Comment", answer->f_comments);
    else
        show_message_box("Comment", answer->f_comments);
}

// Downloads the medium at the first click if it has no local file, then checks the file and its
// type before opening it. Later clicks reuse the stored file name.
void TFormTarvanoProjectViewer::AppPictureItemClick(int p_tag) {
    if (p_tag < 0)
        return;
    const int32_t answerIndex = p_tag / kAppPicturesTagFactor;
    const int32_t mediaIndex = p_tag % kAppPicturesTagFactor;
    const t_AppReponse* answer = f_mobileProject.f_AppReponseList.GetReponse(answerIndex);
    t_AppMedia* media = answer != nullptr ? answer->f_listeMedias.GetMedia(mediaIndex) : nullptr;
    if (media == nullptr)
        return;
    if (media->f_LocalFilename.empty()) {
        const std::string folder =
            mobile_project_media_folder(MobileMediaFolder(), f_mobileProject.f_projectId);
        // The file name counts answers and media from 1, while the tag counts them from 0.
        const std::string file =
            folder + mobile_media_file_name(answerIndex + 1, mediaIndex + 1, media->f_path);
        try {
            std::filesystem::create_directories(folder);
            TFormMorvelAppProjects* dialog = GetMobileProjectsDialog();
            dialog->DownloadMedia(dialog->GetBaseAddress() + "/" + media->f_path, file, true);
            // Set only once the download has returned without an exception, so after a cancel or
            // an error the next click tries again.
            media->f_LocalFilename = file;
        } catch (const EExchangeCancelled&) {
            return;
        } catch (const std::exception& error) {
            MessageDlg(error.what(), mtError, {mbOK});
            return;
        }
    }
    const std::string& file = media->f_LocalFilename;
    // Also catches a file that was downloaded earlier and has been removed since.
    if (!std::filesystem::is_regular_file(file)) {
        MessageDlg("Error! File not found: " + file, mtError, {mbOK});
        return;
    }
    // Only pictures and videos go to the desktop: a downloaded file is never run, whatever its
    // name says.
    const QString type =
        QMimeDatabase().mimeTypeForFile(QString::fromStdString(file), QMimeDatabase::MatchContent).name();
    // The type comes from the file's content: plain text saved as "a.jpg" is refused here.
    if (!type.startsWith("image/") && !type.startsWith("video/")) {
        MessageDlg("Error! This file cannot be opened: " + file, mtError, {mbOK});
        return;
    }
    if (f_openDocument)
        f_openDocument(file);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file)));
}

} // namespace tv
