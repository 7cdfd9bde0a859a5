// The web presentation window: a small web site of views of the current boat. The user picks the
// presentation file (the index page), names the project and its logo, and adds configurations:
// each takes its screenshots through the 3D view's screenshot options and gets a page with the
// pictures, a picture of its own and notes. "Save" writes the pages and the description file.
#pragma once

#include "foundation/ui/network_exchange.h"
#include "view/windows/web_presentation.h"
#include "view/windows/web_presentation_publish.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QToolBar;
class QAction;
class QUrl;

namespace tv {

class TForm3DScreenshotOptions;

class TFormWebPresentation : public QWidget {
public:
    // The 3D view's screenshot series (its arguments and results as the 3D view window's
    // SaveScreenShots has them).
    using TSaveScreenShots = std::function<void(
        const std::string& p_filename, const std::string& p_ext, int32_t p_jpegQuality,
        int32_t p_screenShotMode, int32_t p_nbFramesPerViewPointSwitch, double p_rotationStepDegree,
        uint8_t p_backgroundR, uint8_t p_backgroundG, uint8_t p_backgroundB, int32_t p_imageWidth,
        int32_t p_imageHeight, bool& pv_singleScreenShot, int32_t& pv_height, int32_t& pv_width,
        int32_t& pv_nbFrames)>;
    // A file chooser: title, starting folder, proposed file name, filter ("Text (*.x)|*.x" form);
    // the chosen file, or empty when cancelled.
    using TFileChooser =
        std::function<std::string(const std::string& p_title, const std::string& p_folder,
                                  const std::string& p_fileName, const std::string& p_filter)>;

    explicit TFormWebPresentation(QWidget* p_parent = nullptr);
    ~TFormWebPresentation() override;
    TFormWebPresentation(const TFormWebPresentation&) = delete;
    TFormWebPresentation& operator=(const TFormWebPresentation&) = delete;

    // Set by the creator: the screenshot series and the screenshot options window.
    TSaveScreenShots f_SaveScreenShots;
    TForm3DScreenshotOptions* f_form3DScreenshotOptions = nullptr;
    // Opens a web link; QDesktopServices by default.
    std::function<bool(const QUrl&)> f_urlOpener;
    // The save dialog of the presentation file and the open dialog of pictures; Qt's by default.
    TFileChooser f_presentationFileChooser;
    TFileChooser f_pictureFileChooser;
    // The requests of publishing: the folder request's and each file upload's.
    HttpOptions f_folderRequestOptions = publish_http_options(false);
    HttpOptions f_uploadOptions = publish_http_options(true);

    const t_webPresentation& GetPresentation() const { return f_presentation; }
    const std::string& GetProjectNameIni() const { return f_projectNameIni; }
    bool GetUseSSL() const { return f_UseSSL; }
    std::string GetPresentationFilename() const;
    // The address prefix of the pages' scripts and pictures: scheme and the maker's web site.
    std::string GetWebSiteAddress() const;

    // Takes p_filename as the presentation: remembered in the settings, the description file
    // beside it read when it exists. One that does not read is told, and the window keeps the
    // presentation it had.
    void LoadPresentation(const std::string& p_filename);
    // Writes the configuration pages, the description file and the index page; with
    // p_descriptionOnly, the description file alone. False (told) without a presentation file or
    // when a file cannot be written.
    bool SavePresentation(bool p_descriptionOnly);
    // The screenshot options' "Ok": takes the screenshots of the configuration being made, adds
    // it and writes its page.
    void AddConfigurationFromScreenshots();
    // Writes the page of configuration p_index (nothing out of range).
    void WriteConfigurationPage(const std::string& p_presentationFile, int32_t p_index);

    // ---- handlers ----
    void SelectPresentationFile();
    // Steps after the save dialog: a new file gets ".htm" and a sanitised base name, then loads.
    void PresentationFileChosen(const std::string& p_filename);
    void TBXItemAddConfigurationClick();
    void TBXItemDeleteConfigurationClick();
    void ListBoxConfigurationsClick();
    void EditConfigurationNameChange();
    void ButtonSaveClick() { SavePresentation(false); }
    // "Save && Publish": saves, makes or reuses the remote folder, sends every file of the
    // presentation and stores its public address. The requests run on a worker while the window
    // paints its progress bar, and a progress dialog can cancel them: a cancelled publication
    // changes nothing of the presentation and tells nothing. Whatever ends it, the window comes
    // back as it was (web link shown, progress bar hidden, cursor restored). The description file
    // goes to the site with its pictures named inside the presentation (presentation_for_site).
    void ButtonPublishClick();
    // The exchange of publishing (tests shorten its dialog's delay).
    NetworkExchange& GetExchange() { return f_exchange; }
    void BitBtnCopyLinkClick();
    void BitBtnGoToUrlClick();
    void ButtonSelectProjectLogoFilenameClick();
    void ButtonSelectLogoFilenameClick();
    // The fields into the controls, the selected configuration shown.
    void RefreshWindow();

    // ---- controls, by their names ----
    QLineEdit* GetEditPresentationFilename() const { return f_editPresentationFilename; }
    QPushButton* GetBitBtnSelectPresentationFilename() const { return f_buttonSelectFile; }
    QLineEdit* GetEditProjectName() const { return f_editProjectName; }
    QLineEdit* GetEditProjectLogoFilename() const { return f_editProjectLogo; }
    QListWidget* GetListBoxConfigurations() const { return f_listConfigurations; }
    QAction* GetTBXItemAddConfiguration() const { return f_itemAdd; }
    QAction* GetTBXItemDeleteConfiguration() const { return f_itemDelete; }
    QWidget* GetPanelConfiguration() const { return f_panelConfiguration; }
    QLineEdit* GetEditConfigurationName() const { return f_editConfigName; }
    QLineEdit* GetEditHTMLLogoFilename() const { return f_editPicture; }
    QPlainTextEdit* GetMemoWebNotes() const { return f_memoNotes; }
    QLabel* GetImagePreview() const { return f_preview; }
    QPushButton* GetButtonSave() const { return f_buttonSave; }
    QPushButton* GetButtonPublish() const { return f_buttonPublish; }
    QLineEdit* GetEditWebLink() const { return f_editWebLink; }
    QPushButton* GetBitBtnCopyLink() const { return f_buttonCopyLink; }
    QPushButton* GetBitBtnGoToUrl() const { return f_buttonGoToUrl; }
    QProgressBar* GetProgressBarPublish() const { return f_progressPublish; }

protected:
    void showEvent(QShowEvent* p_event) override;
    bool eventFilter(QObject* p_watched, QEvent* p_event) override;

private:
    void BuildControls();
    void FillConfigurationList(int32_t p_selected);
    void ShowSelectedConfiguration();
    int32_t SelectedConfiguration() const;
    // Shows the picture of p_fileName at most 90 x 90 beside p_edit, or hides the preview.
    void ShowPreview(QLineEdit* p_edit, bool p_show);
    void Guarded(const char* p_what, const std::function<void()>& p_work);

    t_webPresentation f_presentation;
    std::string f_projectNameIni;
    std::string f_configName;
    std::string f_configFilename;
    std::string f_configFilenameWeb;
    std::string f_folderProject;
    bool f_UseSSL = true;
    bool f_interfaceConnected = true;

    QLineEdit* f_editPresentationFilename = nullptr;
    QPushButton* f_buttonSelectFile = nullptr;
    QLineEdit* f_editProjectName = nullptr;
    QLineEdit* f_editProjectLogo = nullptr;
    QPushButton* f_buttonSelectProjectLogo = nullptr;
    QListWidget* f_listConfigurations = nullptr;
    QToolBar* f_configBar = nullptr;
    QAction* f_itemAdd = nullptr;
    QAction* f_itemDelete = nullptr;
    QWidget* f_panelConfiguration = nullptr;
    QLineEdit* f_editConfigName = nullptr;
    QLineEdit* f_editPicture = nullptr;
    QPushButton* f_buttonSelectPicture = nullptr;
    QPlainTextEdit* f_memoNotes = nullptr;
    QLabel* f_preview = nullptr;
    QPushButton* f_buttonSave = nullptr;
    QPushButton* f_buttonPublish = nullptr;
    QPushButton* f_buttonClose = nullptr;
    QLineEdit* f_editWebLink = nullptr;
    QPushButton* f_buttonCopyLink = nullptr;
    QPushButton* f_buttonGoToUrl = nullptr;
    QPushButton* f_buttonUseSailChart = nullptr;
    QProgressBar* f_progressPublish = nullptr;

    // Last, so that it ends (cancelling what runs) before anything it uses.
    NetworkExchange f_exchange{this};
};

} // namespace tv
