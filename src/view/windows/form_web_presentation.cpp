/*
 * Lets the user put together a web presentation of named configurations, saves it as an index
 * page, a description file and one folder per configuration, and uploads the result to a web site.
 * The presentation object is the data and the controls mirror it: edits write into it on each text
 * change, and the refresh methods write it back into the controls. The f_interfaceConnected flag
 * is down while they do, so that filling a control does not count as an edit. A file has to be
 * chosen before configurations can be added, saved or published. Adding one takes two steps, since
 * the name is asked first and the configuration joins the presentation when the screenshot options
 * window reports its save.
 */
#include "view/windows/form_web_presentation.h"

#include "foundation/ui/dialogs.h"
#include "platform/notifier.h"
#include "platform/text_utils.h"
#include "settings/tarvano_software.h"
#include "view/render/guarded.h"
#include "view/window3d/form_3d_screenshot_options.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <filesystem>

namespace tv {

namespace {

namespace fs = std::filesystem;

// Key under which the destructor stores the window placement; the constructor reads the record of
// the same name back.
constexpr const char* kWebRecordName = "confFormWebPresentation";
constexpr const char* kNoPresentationFile = "Please select a presentation file first.";
constexpr const char* kNamePrompt = "Please enter a new configuration name";
constexpr const char* kPictureDialogTitle = "Select logo file";
// Pairs of description and patterns separated by "|"; qt_filter turns them into Qt's form before a
// dialog sees them.
constexpr const char* kPictureDialogFilter =
    "All (*.png;*.gif;*.jpg;*.jpeg;*.bmp)|*.png;*.gif;*.jpg;*.jpeg;*.bmp|GIF Image (*.gif)|*.gif|Portable "
    "Network "
    "Graphics (*.png)|*.png|JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps "
    "(*.bmp)|*.bmp";
constexpr const char* kPresentationDialogTitle = "Select presentation file";
constexpr const char* kPresentationDialogFilter = "htm File (*.htm)|*.htm";
// Longest side of the logo preview, in pixels.
constexpr int kPreviewSide = 90;

// Gives a reference into the program's settings, not a copy: what this window writes through it,
// such as the last file or the notes, changes the settings themselves.
ConfigParam3DScreenShotOptionsGroup& web_settings() {
    return tarvano_software().GetSettings().f_config.Param3DScreenShotOptions;
}

// "Description (*.a;*.b)|*.a;*.b|..." as Qt's "Description (*.a *.b);;...".
QString qt_filter(const std::string& p_filter) {
    // The parts alternate between description and patterns, so the loop steps by two. A last part
    // without a partner is dropped, and an empty filter gives no entry at all.
    QStringList parts = QString::fromStdString(p_filter).split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        const qsizetype open = description.indexOf(" (");
        // The description often repeats the patterns in brackets; they are cut off here because
        // the next step appends them in Qt's form.
        if (open >= 0)
            description.truncate(open);
        // Qt separates patterns with spaces: "All (*.png;*.gif)|*.png;*.gif" becomes "All (*.png
        // *.gif)".
        filters << description + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
    }
    return filters.join(";;");
}

// Runs a modal file dialog and returns the chosen path, or an empty string when the user cancels;
// the callers take the empty string as "change nothing".
std::string qt_file_dialog(QWidget* p_parent, const char* p_name, bool p_save, const std::string& p_title,
                           const std::string& p_folder, const std::string& p_fileName,
                           const std::string& p_filter) {
    QFileDialog dialog(p_parent, QString::fromStdString(p_title), QString::fromStdString(p_folder),
                       qt_filter(p_filter));
    dialog.setObjectName(p_name);
    dialog.setAcceptMode(p_save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts a name that does not exist yet, which is how a new presentation is started;
    // opening a picture needs an existing file.
    dialog.setFileMode(p_save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (p_save)
        dialog.setDefaultSuffix("htm");
    if (!p_fileName.empty())
        dialog.selectFile(QString::fromStdString(p_fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst().toStdString();
}

QLineEdit* web_edit(QWidget* p_parent, const char* p_name) {
    auto* edit = new QLineEdit(p_parent);
    edit->setObjectName(p_name);
    return edit;
}

// The caption follows Qt's button rules: a single "&" marks a shortcut letter and "&&" shows one
// ampersand.
QPushButton* web_button(QWidget* p_parent, const char* p_name, const char* p_caption) {
    auto* button = new QPushButton(p_caption, p_parent);
    button->setObjectName(p_name);
    return button;
}

} // namespace

// The controls are built first because the placement and RefreshWindow at the end both work on
// them. The file choosers and the link opener are function members, so they can be replaced
// without touching the handlers that call them.
TFormWebPresentation::TFormWebPresentation(QWidget* p_parent) : QWidget(p_parent, Qt::Window) {
    setObjectName("FormWebPresentation");
    setWindowTitle("Web presentation");
    BuildControls();
    const t_configWindow& record =
        tarvano_software().GetSettings().f_config.confWindows.confFormWebPresentation;
    // With a negative width in the record the window is only moved, and keeps the 520 x 600 given
    // by BuildControls.
    if (record.width < 0)
        move(400, 100);
    else
        setGeometry(record.left, record.top, record.width, record.height);
    // Copied from the settings here; the site address and the publishing read this copy, not the
    // setting.
    f_UseSSL = web_settings().WebSiteUseSSL;
    f_interfaceConnected = true;
    f_urlOpener = [](const QUrl& p_url) { return QDesktopServices::openUrl(p_url); };
    f_presentationFileChooser = [this](const std::string& p_title, const std::string& p_folder,
                                       const std::string& p_fileName, const std::string& p_filter) {
        return qt_file_dialog(this, "SaveDialogPresentationFilename", true, p_title, p_folder, p_fileName,
                              p_filter);
    };
    f_pictureFileChooser = [this](const std::string& p_title, const std::string& p_folder,
                                  const std::string& p_fileName, const std::string& p_filter) {
        return qt_file_dialog(this, "OpenPictureDialogLogo", false, p_title, p_folder, p_fileName, p_filter);
    };
    RefreshWindow();
}

// An exception that leaves a destructor ends the program, so the storing runs through Guarded.
TFormWebPresentation::~TFormWebPresentation() {
    Guarded("storing the window placement", [this] {
        // The four numbers go as width, height, y, x. They are all integers, so a swapped pair
        // would still compile.
        tarvano_software().GetSettings().SetConfigWindow(kWebRecordName, width(), height(), y(), x(),
                                                         isVisible());
    });
}

// Common wrapper for the work started by Qt signals and events, through which exceptions must not
// travel. The text p_what names the action for the report.
void TFormWebPresentation::Guarded(const char* p_what, const std::function<void()>& p_work) {
    run_guarded("web presentation: ", p_what, p_work);
}

// Lays the controls out from top to bottom on a grid of three columns, with row as the running
// line number, and connects the signals last, when all the controls they touch exist.
void TFormWebPresentation::BuildControls() {
    auto* layout = new QGridLayout(this);
    int row = 0;
    // Puts a caption in the first column of the current row without moving on; the last widget
    // added to a row does that with row++.
    const auto label = [this, layout, &row](const char* p_caption) {
        layout->addWidget(new QLabel(p_caption, this), row, 0);
    };

    label("Presentation file (local)");
    f_editPresentationFilename = web_edit(this, "EditPresentationFilename");
    f_editPresentationFilename->setReadOnly(true);
    f_editPresentationFilename->setPlaceholderText("Please select a file");
    f_editPresentationFilename->setToolTip("Please select a file");
    // The edit is read-only, so eventFilter turns a double click on it into the file choice.
    f_editPresentationFilename->installEventFilter(this);
    layout->addWidget(f_editPresentationFilename, row, 1);
    f_buttonSelectFile = web_button(this, "BitBtnSelectPresentationFilename", "...");
    layout->addWidget(f_buttonSelectFile, row++, 2);

    label("Project name");
    f_editProjectName = web_edit(this, "EditProjectName");
    layout->addWidget(f_editProjectName, row++, 1);

    label("Picture / logo");
    f_editProjectLogo = web_edit(this, "EditProjectLogoFilename");
    // The filter sees the pointer enter and leave this edit, which shows and hides the picture
    // preview.
    f_editProjectLogo->installEventFilter(this);
    layout->addWidget(f_editProjectLogo, row, 1);
    f_buttonSelectProjectLogo = web_button(this, "ButtonSelectProjectLogoFilename", "...");
    layout->addWidget(f_buttonSelectProjectLogo, row++, 2);

    label("Configurations");
    f_configBar = new QToolBar(this);
    f_configBar->setObjectName("TBXToolbarConfigurations");
    f_itemAdd = f_configBar->addAction("New configuration");
    f_itemAdd->setObjectName("TBXItemAddConfiguration");
    f_itemAdd->setToolTip("Add a new configuration to the presentation");
    f_itemDelete = f_configBar->addAction("--");
    f_itemDelete->setObjectName("TBXItemDeleteConfiguration");
    f_itemDelete->setToolTip("Remove selected configuration from presentation");
    layout->addWidget(f_configBar, row++, 1);
    f_listConfigurations = new QListWidget(this);
    f_listConfigurations->setObjectName("ListBoxConfigurations");
    layout->addWidget(f_listConfigurations, row++, 0, 1, 3);

    // The fields of one configuration share this parent, so ShowSelectedConfiguration can enable
    // or disable them in one call.
    f_panelConfiguration = new QFrame(this);
    f_panelConfiguration->setObjectName("PanelConfiguration");
    auto* panel = new QGridLayout(f_panelConfiguration);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(new QLabel("Configuration name", f_panelConfiguration), 0, 0);
    f_editConfigName = web_edit(f_panelConfiguration, "EditConfigurationName");
    panel->addWidget(f_editConfigName, 0, 1);
    panel->addWidget(new QLabel("Picture/logo filename", f_panelConfiguration), 1, 0);
    f_editPicture = web_edit(f_panelConfiguration, "EditHTMLLogoFilename");
    f_editPicture->installEventFilter(this);
    panel->addWidget(f_editPicture, 1, 1);
    f_buttonSelectPicture = web_button(f_panelConfiguration, "ButtonSelectLogoFilename", "...");
    panel->addWidget(f_buttonSelectPicture, 1, 2);
    f_buttonUseSailChart = web_button(f_panelConfiguration, "ButtonUseSailChart", "Sail chart");
    f_buttonUseSailChart->setToolTip("Use sail chart picture");
    f_buttonUseSailChart->hide();
    panel->addWidget(new QLabel("Notes", f_panelConfiguration), 2, 0, Qt::AlignTop);
    f_memoNotes = new QPlainTextEdit(f_panelConfiguration);
    f_memoNotes->setObjectName("MemoWebNotes");
    panel->addWidget(f_memoNotes, 2, 1, 1, 2);
    layout->addWidget(f_panelConfiguration, row++, 0, 1, 3);

    auto* buttons = new QHBoxLayout;
    f_buttonSave = web_button(this, "ButtonSave", "Save");
    f_buttonPublish = web_button(this, "ButtonPublish", "Save && Publish");
    f_buttonClose = web_button(this, "ButtonClose", "Close");
    buttons->addStretch(1);
    buttons->addWidget(f_buttonSave);
    buttons->addWidget(f_buttonPublish);
    buttons->addWidget(f_buttonClose);
    layout->addLayout(buttons, row++, 0, 1, 3);

    label("Web link:");
    f_editWebLink = web_edit(this, "EditWebLink");
    f_editWebLink->setReadOnly(true);
    auto* link = new QHBoxLayout;
    link->addWidget(f_editWebLink, 1);
    f_buttonCopyLink = web_button(this, "BitBtnCopyLink", "Copy");
    f_buttonGoToUrl = web_button(this, "BitBtnGoToUrl", "Open");
    link->addWidget(f_buttonCopyLink);
    link->addWidget(f_buttonGoToUrl);
    // Takes the place of the link and its buttons while publishing.
    f_progressPublish = new QProgressBar(this);
    f_progressPublish->setObjectName("ProgressBarPublish");
    f_progressPublish->hide();
    link->addWidget(f_progressPublish, 1);
    layout->addLayout(link, row++, 1, 1, 2);
    layout->setColumnStretch(1, 1);

    // The preview floats over the window, beside the edit under the pointer.
    f_preview = new QLabel(this);
    // Kept out of the grid, which would otherwise place it; ShowPreview sets its size and position
    // itself.
    f_preview->setObjectName("ImagePreview");
    f_preview->setFrameShape(QFrame::Box);
    f_preview->hide();
    resize(520, 600);

    // Wraps a handler in Guarded. The connection keeps a copy of the work but only the pointer
    // p_what, so the text has to outlive the window's connections, as a string literal does.
    const auto on = [this](const char* p_what, std::function<void()> p_work) {
        return [this, p_what, work = std::move(p_work)] { Guarded(p_what, work); };
    };
    QObject::connect(f_buttonSelectFile, &QPushButton::clicked, this,
                     on("choosing the presentation file", [this] { SelectPresentationFile(); }));
    // The flag is down while RefreshWindow fills the edit, so only a change made outside a refresh
    // reaches the presentation.
    QObject::connect(f_editProjectName, &QLineEdit::textChanged, this, [this](const QString& p_text) {
        if (f_interfaceConnected)
            f_presentation.f_projectName = p_text.toStdString();
    });
    QObject::connect(f_editProjectLogo, &QLineEdit::textChanged, this, [this](const QString& p_text) {
        if (f_interfaceConnected)
            f_presentation.f_projectLogoFilename = p_text.toStdString();
    });
    QObject::connect(f_buttonSelectProjectLogo, &QPushButton::clicked, this,
                     on("choosing the logo", [this] { ButtonSelectProjectLogoFilenameClick(); }));
    // A click on the row that is already current does not change the row, so the click is handled
    // besides currentRowChanged and shows the configuration again.
    QObject::connect(f_listConfigurations, &QListWidget::itemClicked, this,
                     on("showing a configuration", [this] { ListBoxConfigurationsClick(); }));
    // Clearing and refilling the list also moves the current row; without the flag the panel would
    // be filled from a half-built list.
    QObject::connect(f_listConfigurations, &QListWidget::currentRowChanged, this,
                     on("showing a configuration", [this] {
                         if (f_interfaceConnected)
                             ShowSelectedConfiguration();
                     }));
    QObject::connect(f_itemAdd, &QAction::triggered, this,
                     on("adding a configuration", [this] { TBXItemAddConfigurationClick(); }));
    QObject::connect(f_itemDelete, &QAction::triggered, this,
                     on("removing a configuration", [this] { TBXItemDeleteConfigurationClick(); }));
    QObject::connect(f_editConfigName, &QLineEdit::textChanged, this,
                     on("renaming a configuration", [this] { EditConfigurationNameChange(); }));
    // The edit belongs to the selected configuration. With none selected the index is -1 and must
    // not reach the list.
    QObject::connect(f_editPicture, &QLineEdit::textChanged, this, [this](const QString& p_text) {
        const int32_t index = SelectedConfiguration();
        if (f_interfaceConnected && index >= 0)
            f_presentation.f_listePictureFileNames[static_cast<size_t>(index)] = p_text.toStdString();
    });
    QObject::connect(f_buttonSelectPicture, &QPushButton::clicked, this,
                     on("choosing the picture", [this] { ButtonSelectLogoFilenameClick(); }));
    QObject::connect(f_memoNotes, &QPlainTextEdit::textChanged, this, [this] {
        const int32_t index = SelectedConfiguration();
        if (f_interfaceConnected && index >= 0)
            f_presentation.f_listeNotes[static_cast<size_t>(index)] =
                f_memoNotes->toPlainText().toStdString();
    });
    QObject::connect(f_buttonSave, &QPushButton::clicked, this, on("saving", [this] { ButtonSaveClick(); }));
    QObject::connect(f_buttonPublish, &QPushButton::clicked, this,
                     on("publishing", [this] { ButtonPublishClick(); }));
    QObject::connect(f_buttonClose, &QPushButton::clicked, this, [this] { close(); });
    QObject::connect(f_buttonCopyLink, &QPushButton::clicked, this,
                     on("copying the link", [this] { BitBtnCopyLinkClick(); }));
    QObject::connect(f_buttonGoToUrl, &QPushButton::clicked, this,
                     on("opening the link", [this] { BitBtnGoToUrlClick(); }));
}

// The controls are filled from the presentation again at each showing, so changes made to it while
// the window was hidden appear.
void TFormWebPresentation::showEvent(QShowEvent* p_event) {
    f_buttonUseSailChart->hide();
    RefreshWindow();
    QWidget::showEvent(p_event);
}

bool TFormWebPresentation::eventFilter(QObject* p_watched, QEvent* p_event) {
    // Returning true uses up the double click, so the edit does not also handle it as a text
    // selection.
    if (p_watched == f_editPresentationFilename && p_event->type() == QEvent::MouseButtonDblClick) {
        Guarded("choosing the presentation file", [this] { SelectPresentationFile(); });
        return true;
    }
    // Enter and Leave are only observed and go on to the base class. The cast holds because the
    // watched object has just been compared with the two line edits.
    if ((p_watched == f_editProjectLogo || p_watched == f_editPicture) &&
        (p_event->type() == QEvent::Enter || p_event->type() == QEvent::Leave))
        ShowPreview(static_cast<QLineEdit*>(p_watched), p_event->type() == QEvent::Enter);
    return QWidget::eventFilter(p_watched, p_event);
}

// Hides the preview when the pointer leaves, and also when the text names no usable picture or the
// file fails to load. The tests run in that order, so no file is read on leaving.
void TFormWebPresentation::ShowPreview(QLineEdit* p_edit, bool p_show) {
    const std::string file = p_edit->text().toStdString();
    QPixmap picture;
    if (!p_show || !is_usable_picture(file) || !picture.load(QString::fromStdString(file))) {
        f_preview->hide();
        return;
    }
    // At most 90 x 90, never larger than the picture.
    if (picture.width() > kPreviewSide || picture.height() > kPreviewSide)
        picture = picture.scaled(kPreviewSide, kPreviewSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    f_preview->setPixmap(picture);
    // Two pixels more each way leave room for the one-pixel box: a 300 x 150 picture is scaled to
    // 90 x 45 and gets a 92 x 47 label.
    f_preview->resize(picture.size() + QSize(2, 2));
    // Sets the preview's right edge under the right edge of the edit: for an edit 300 wide and a
    // label 92 wide it starts at 208. The point is mapped to the window because the
    // configuration's edit sits inside a panel.
    const QPoint corner = p_edit->mapTo(this, QPoint(p_edit->width() - f_preview->width(), p_edit->height()));
    f_preview->move(corner);
    // The preview overlaps other children of the window and has to be brought above them.
    f_preview->raise();
    f_preview->show();
}

// The read-only edit is where the chosen file name is kept; an empty result means that no file has
// been chosen yet, and adding, saving and publishing test for it.
std::string TFormWebPresentation::GetPresentationFilename() const {
    return f_editPresentationFilename->text().trimmed().toStdString();
}

std::string TFormWebPresentation::GetWebSiteAddress() const {
    return web_site_address(f_UseSSL, web_settings().WebSite);
}

// Row and presentation can disagree for a moment, as when a loaded presentation replaces the old
// one before the list is refilled. A row beyond the count then gives -1: row 4 with two
// configurations means no selection.
int32_t TFormWebPresentation::SelectedConfiguration() const {
    const int32_t row = f_listConfigurations->currentRow();
    return row >= 0 && row < f_presentation.GetCount() ? row : -1;
}

// Copies the presentation into the controls and keeps the selection where it can.
void TFormWebPresentation::RefreshWindow() {
    f_interfaceConnected = false;
    f_editProjectName->setText(QString::fromStdString(f_presentation.f_projectName));
    f_editProjectLogo->setText(QString::fromStdString(f_presentation.f_projectLogoFilename));
    f_editWebLink->setText(QString::fromStdString(f_presentation.f_urlPublish));
    f_interfaceConnected = true;
    // The selected row is read as the argument, before FillConfigurationList clears the list and
    // loses it.
    FillConfigurationList(SelectedConfiguration());
}

// Rebuilds the list from the configuration names and selects p_selected; an index out of range,
// such as -1, leaves nothing selected and so an empty, disabled panel.
void TFormWebPresentation::FillConfigurationList(int32_t p_selected) {
    f_interfaceConnected = false;
    f_listConfigurations->clear();
    for (const std::string& name : f_presentation.f_listeConfigNames)
        f_listConfigurations->addItem(QString::fromStdString(name));
    if (p_selected >= 0 && p_selected < f_presentation.GetCount())
        f_listConfigurations->setCurrentRow(p_selected);
    f_interfaceConnected = true;
    // Called with the flag up again, since it lowers and raises the flag itself. The flag does not
    // count nested uses, so a method that raises it also ends the protection of its caller.
    ShowSelectedConfiguration();
}

// Fills the panel from the selected configuration, or empties it when there is none. With the flag
// down, the clearing does not erase the notes and the name in the presentation.
void TFormWebPresentation::ShowSelectedConfiguration() {
    const int32_t index = SelectedConfiguration();
    f_interfaceConnected = false;
    if (index >= 0) {
        const auto i = static_cast<size_t>(index);
        f_editConfigName->setText(QString::fromStdString(f_presentation.f_listeConfigNames[i]));
        f_editPicture->setText(QString::fromStdString(f_presentation.f_listePictureFileNames[i]));
        f_memoNotes->setPlainText(QString::fromStdString(f_presentation.f_listeNotes[i]));
    } else {
        f_editConfigName->clear();
        f_editPicture->clear();
        f_memoNotes->clear();
    }
    enable_panel_and_children(f_panelConfiguration, index >= 0);
    f_interfaceConnected = true;
}

void TFormWebPresentation::ListBoxConfigurationsClick() {
    ShowSelectedConfiguration();
}

// ---- the presentation file ----------------------------------------------------------------------

void TFormWebPresentation::SelectPresentationFile() {
    // The dialog starts from the last presentation file: a stored "boats/race.jpg" proposes
    // "race.htm" in "boats". With nothing stored it proposes "WebPresentation.htm" in the export
    // folder.
    const std::string stored = web_settings().ScreenshotsPath;
    std::string name =
        stored.empty() ? std::string("WebPresentation.htm") : fs::path(stored).filename().string();
    name = fs::path(name).replace_extension(".htm").string();
    std::string folder = fs::path(stored).parent_path().string();
    if (stored.empty())
        folder = tarvano_software().GetSettings().f_config.Paths.ExportPath;
    // A missing chooser gives an empty name and ends like a cancelled dialog.
    const std::string chosen =
        f_presentationFileChooser
            ? f_presentationFileChooser(kPresentationDialogTitle, folder, name, kPresentationDialogFilter)
            : std::string();
    if (!chosen.empty())
        PresentationFileChosen(chosen);
}

// An existing file keeps its name as it is. A name for a new file is first reduced to what
// SanitizePresentationName allows and gets the ending ".htm", so "Boat.HTM" keeps the base "Boat".
void TFormWebPresentation::PresentationFileChosen(const std::string& p_filename) {
    std::string file = p_filename;
    std::error_code error;
    // This overload does not throw; a failing check gives false, so the name is treated as new.
    if (!fs::exists(file, error)) {
        // The base name is all before ".htm": "My boat v1.2" is a name, not a file of type "2".
        const fs::path path(file);
        std::string base = path.filename().string();
        if (same_text_ascii(path.extension().string(), ".htm"))
            base.resize(base.size() - 4);
        file = (path.parent_path() / (SanitizePresentationName(base) + ".htm")).string();
    }
    LoadPresentation(file);
}

// Makes p_filename the current presentation. The description is read into a local object first, so
// a file that cannot be read leaves the presentation, the settings and the controls as they were.
void TFormWebPresentation::LoadPresentation(const std::string& p_filename) {
    t_webPresentation presentation;
    const std::string description = description_file_name(p_filename);
    std::error_code error;
    // No description file beside the page means a new presentation, which starts as a default one.
    if (fs::exists(description, error)) {
        try {
            presentation = read_wcfg(description);
        } catch (const std::exception& e) {
            ShowMessage("The presentation description file cannot be read: " + description + "\n" + e.what());
            return;
        }
    }
    web_settings().ScreenshotsPath = p_filename;
    f_presentation = std::move(presentation);
    // Drops a configuration that was named but not yet photographed: with an empty name
    // AddConfigurationFromScreenshots does nothing, so it cannot land in the presentation just
    // loaded.
    f_configName.clear();
    f_configFilename.clear();
    f_configFilenameWeb.clear();
    f_folderProject.clear();
    f_interfaceConnected = false;
    f_editPresentationFilename->setText(QString::fromStdString(p_filename));
    f_interfaceConnected = true;
    // The project name as loaded. ButtonPublishClick compares the current name with it before it
    // offers to overwrite the published presentation.
    f_projectNameIni = f_presentation.f_projectName;
    // Forgets the row of the previous presentation, which RefreshWindow would otherwise carry over
    // to the new one.
    f_listConfigurations->setCurrentRow(-1);
    RefreshWindow();
    FillConfigurationList(f_presentation.GetCount() > 0 ? 0 : -1);
}

// Writes the configuration pages, the description and the index page in that order, or the
// description alone. A failure is shown here and gives false, so callers only need to stop;
// nothing here undoes what was written before it.
bool TFormWebPresentation::SavePresentation(bool p_descriptionOnly) {
    const std::string file = GetPresentationFilename();
    if (file.empty()) {
        ShowMessage(kNoPresentationFile);
        return false;
    }
    try {
        if (!p_descriptionOnly)
            for (int32_t i = 0; i < f_presentation.GetCount(); ++i)
                WriteConfigurationPage(file, i);
        // Written in both modes: this file is what LoadPresentation reads back.
        write_wcfg(f_presentation, description_file_name(file));
        if (!p_descriptionOnly)
            write_index_page(f_presentation, file, GetWebSiteAddress());
    } catch (const std::exception& e) {
        ShowMessage(e.what());
        return false;
    }
    return true;
}

// An index out of range does nothing. Exceptions go on to the caller, and both callers show them.
void TFormWebPresentation::WriteConfigurationPage(const std::string& p_presentationFile, int32_t p_index) {
    if (p_index < 0 || p_index >= f_presentation.GetCount())
        return;
    const auto i = static_cast<size_t>(p_index);
    // The configuration's notes and picture also become the current ones in the settings, where
    // AddConfigurationFromScreenshots takes them from when the presentation is still empty.
    web_settings().WebNotes = f_presentation.f_listeNotes[i];
    web_settings().WebLogoFilename = f_presentation.f_listePictureFileNames[i];
    write_configuration_page(f_presentation, p_presentationFile, p_index, GetWebSiteAddress());
}

// ---- configurations -----------------------------------------------------------------------------

void TFormWebPresentation::TBXItemAddConfigurationClick() {
    // Nothing joins the presentation here: the method settles the name and folder, then opens the
    // screenshot options, whose save calls AddConfigurationFromScreenshots.
    const std::string file = GetPresentationFilename();
    if (file.empty()) {
        ShowMessage(kNoPresentationFile);
        return;
    }
    // A name is taken when it is not one of the configurations' (in any case) and its folder is
    // not another configuration's: two configurations in one folder would overwrite each other.
    const auto valid = [this](const std::string& p_name) {
        const std::string folder = SanitizePresentationName(p_name);
        // An empty answer, or one that leaves nothing after sanitizing, could not name a folder.
        if (folder.empty())
            return false;
        for (int32_t i = 0; i < f_presentation.GetCount(); ++i)
            if (same_text_ascii(f_presentation.f_listeConfigNames[static_cast<size_t>(i)], p_name) ||
                f_presentation.ConfigFolder(i) == folder)
                return false;
        return true;
    };
    // The question is put again until the name passes the test above.
    std::string name = input_query_text("Enter a configuration name", kNamePrompt, "NewConfiguration", 180);
    while (!valid(name))
        name = input_query_text(
            "Enter a configuration name",
            std::string("The configuration name you entered is invalid or already exists.\n") + kNamePrompt,
            "NewConfiguration", 180);
    // Kept in members because they are used later, when the options window reports its save.
    f_configName = name;
    f_configFilename = config_file_name(name);
    f_configFilenameWeb = config_file_name_web(name);
    const std::string folder = fs::path(file).parent_path().string();
    // Either empty or ending in "/", so names can be appended directly: "boats/race.htm" gives
    // "boats/", while a bare "race.htm" gives an empty text and relative paths.
    f_folderProject = folder.empty() ? std::string() : folder + "/";

    if (f_form3DScreenshotOptions == nullptr)
        return;
    TForm3DScreenshotOptions& options = *f_form3DScreenshotOptions;
    // The format is not a choice here, since the screenshots of a presentation are requested as
    // "jpg".
    options.GetTBXAlignmentPanelFileFormat()->hide();
    options.GetRadioButtonRotating()->setEnabled(true);
    options.GetCheckBoxAnimatedGIF()->setEnabled(true);
    options.GetTBXAlignmentPanelAnimationParameters()->setEnabled(true);
    // The handler holds a pointer to this window, so it must not be called once the window is
    // gone. It is set before the options window is shown.
    options.SetOnSave3DViewScreenshots([this](TForm3DScreenshotOptions&) {
        Guarded("taking the screenshots", [this] { AddConfigurationFromScreenshots(); });
    });
    options.InitFromTNSettings();
    options.show();
    options.raise();
}

// Second half of adding a configuration, run when the options window saves. It needs that window's
// confirmation and a pending name, and does nothing otherwise.
void TFormWebPresentation::AddConfigurationFromScreenshots() {
    if (f_form3DScreenshotOptions == nullptr || !f_form3DScreenshotOptions->GetSortieOk() ||
        f_configName.empty())
        return;
    const std::string folderName = SanitizePresentationName(f_configName);
    const std::string pageFile = f_folderProject + folderName + "/config.htm";
    // Handed to the screenshot function with the settings and then stored with the configuration;
    // they stay false and zero when no such function is set.
    bool single = false;
    int32_t height = 0, width = 0, nbFrames = 0;
    const ConfigParam3DScreenShotOptionsGroup& options = web_settings();
    try {
        // The folder has to exist before the pictures go into it; one that is already there is not
        // an error.
        fs::create_directories(f_folderProject + folderName);
    } catch (const std::exception& e) {
        ShowMessage(e.what());
        return;
    }
    if (f_SaveScreenShots)
        f_SaveScreenShots(pageFile, "jpg", options.JpegQuality, options.ScreenShotMode,
                          options.NbFramesPerViewPointSwitch, options.RotationStepDegree,
                          options.BackgroundColorR, options.BackgroundColorG, options.BackgroundColorB,
                          options.ImageWidth, options.ImageHeight, single, height, width, nbFrames);
    // The count before the addition is the index of the new configuration: with two present (0 and
    // 1) the new one is 2. The selection and the page below rely on it.
    const int32_t count = f_presentation.GetCount();
    // A new configuration starts with the picture and notes of the last one, or with those of the
    // settings when it is the first.
    const std::string picture =
        count > 0 ? f_presentation.f_listePictureFileNames.back() : web_settings().WebLogoFilename;
    const std::string notes = count > 0 ? f_presentation.f_listeNotes.back() : web_settings().WebNotes;
    f_presentation.AddConfiguration(f_configName, f_configFilename, f_configFilenameWeb, picture, notes,
                                    width, height, nbFrames, single, 0, web_settings().AnimationDuration);
    // The name is used up, so a second save from the options window does not add the same
    // configuration twice.
    f_configName.clear();
    FillConfigurationList(count);
    try {
        // Writes the new configuration's page only; the description and the index page follow with
        // the next save.
        WriteConfigurationPage(GetPresentationFilename(), count);
    } catch (const std::exception& e) {
        ShowMessage(e.what());
    }
}

void TFormWebPresentation::TBXItemDeleteConfigurationClick() {
    const int32_t index = SelectedConfiguration();
    if (index < 0)
        return;
    f_presentation.DeleteConfiguration(index);
    // The first configuration is selected afterwards, because the deleted index may now lie past
    // the end: after deleting 2 of 0 to 2, only 0 and 1 are left.
    FillConfigurationList(f_presentation.GetCount() > 0 ? 0 : -1);
}

// Runs on each change of the text, so the folder on disk follows the name while it is typed. An
// empty text is passed over, which leaves the last accepted name in place.
void TFormWebPresentation::EditConfigurationNameChange() {
    const int32_t index = SelectedConfiguration();
    const std::string name = f_editConfigName->text().toStdString();
    if (!f_interfaceConnected || index < 0 || name.empty())
        return;
    const std::string presentationFile = GetPresentationFilename();
    const std::string folder = fs::path(presentationFile).parent_path().string();
    const std::string base = folder.empty() ? std::string() : folder + "/";
    // Taken from the presentation before the new name is stored, since the folder depends on the
    // name.
    const std::string oldFolder = f_presentation.ConfigFolder(index);
    const std::string newFolder = SanitizePresentationName(name);
    // Two names can share one sanitized folder; then nothing moves on disk and only the names
    // change.
    if (newFolder != oldFolder) {
        // Never over an existing folder: renaming onto an empty one would succeed and lose it.
        std::error_code error;
        if (fs::exists(base + newFolder, error) || error)
            return;
        // The disk comes first: when the rename fails, the method leaves before touching the
        // presentation, and both still agree on the old folder.
        fs::rename(base + oldFolder, base + newFolder, error);
        if (error)
            return;
    }
    const auto i = static_cast<size_t>(index);
    // Name, file name and web file name sit in parallel lists under one index and have to change
    // together.
    f_presentation.f_listeConfigNames[i] = name;
    f_presentation.f_listeConfigFileNames[i] = config_file_name(name);
    f_presentation.f_listeConfigFileNamesWeb[i] = config_file_name_web(name);
    f_interfaceConnected = false;
    f_listConfigurations->item(index)->setText(QString::fromStdString(name));
    f_interfaceConnected = true;
}

// ---- pictures and the web link --------------------------------------------------------------------

void TFormWebPresentation::ButtonSelectProjectLogoFilenameClick() {
    if (!f_pictureFileChooser)
        return;
    // The flag is up here, so setting the text below also stores the file in the presentation
    // through textChanged. An empty answer keeps the present logo.
    const std::string file = f_pictureFileChooser(kPictureDialogTitle, "", "", kPictureDialogFilter);
    if (!file.empty())
        f_editProjectLogo->setText(QString::fromStdString(file));
}

void TFormWebPresentation::ButtonSelectLogoFilenameClick() {
    // The picture belongs to a configuration, so nothing is asked when none is selected.
    if (!f_pictureFileChooser || SelectedConfiguration() < 0)
        return;
    const std::string file = f_pictureFileChooser(kPictureDialogTitle, "", "", kPictureDialogFilter);
    if (!file.empty())
        f_editPicture->setText(QString::fromStdString(file));
}

void TFormWebPresentation::BitBtnCopyLinkClick() {
    QGuiApplication::clipboard()->setText(f_editWebLink->text());
}

void TFormWebPresentation::BitBtnGoToUrlClick() {
    // Strict parsing refuses malformed text instead of repairing it. A text without a scheme gives
    // an empty one and is turned down by the test below, as is an address without a host.
    const QString text = f_editWebLink->text().trimmed();
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Only a web page: a link from a description file must not open local files or scripts.
    if (!url.isValid() || (scheme != "http" && scheme != "https") || url.host().isEmpty()) {
        ShowMessage("Only http and https web links can be opened: " + text.toStdString());
        return;
    }
    if (f_urlOpener)
        f_urlOpener(url);
}

// ---- publishing ------------------------------------------------------------------------------------

namespace {

constexpr const char* kNoWebSite = "No web site is set for publishing presentations.";
constexpr const char* kOverwriteQuestion =
    "Do you want to overwrite the last published presentation or publish to a new one?";
// Shown as a message before the upload and again as the text of the exchange while it runs.
constexpr const char* kPublishWarning = "Warning: the publish process can take more than one minute!";
constexpr const char* kPublished = "Presentation published!";
// A server that keeps answering "error" is not asked for ever.
constexpr int kFolderRequestAttempts = 10;

// The site as the base of the scripts' addresses: with a trailing "/".
std::string publish_site(const std::string& p_site) {
    // Script names are appended directly, so "host/site" becomes "host/site/". An empty setting
    // stays empty, which ButtonPublishClick takes as no site.
    std::string site = trim_text(p_site);
    if (!site.empty() && site.back() != '/')
        site += '/';
    return site;
}

} // namespace

// Saves the presentation, settles the remote folder, sends the files, and only then records the
// public address. Leaving at an earlier step, by a failure or by cancelling, keeps the previous
// address and remote folder in the presentation.
void TFormWebPresentation::ButtonPublishClick() {
    const std::string site = publish_site(web_settings().WebSite);
    if (site.empty()) {
        ShowMessage(kNoWebSite);
        return;
    }
    // 1: save with the pages (the save tells what stops it).
    if (!SavePresentation(false))
        return;
    // Read after the save, which has already turned down an empty file name.
    const std::string file = GetPresentationFilename();
    const std::string folder = fs::path(file).parent_path().string();

    // 3: the known remote folder, only when it has the form publishing gives it: a folder read
    // from a description file must not point the upload anywhere else on the server.
    std::string remoteFolder = f_presentation.f_remoteRootFolder;
    // A new remote folder is the rule; only the answer "Overwrite" below changes it.
    bool newFolder = true;
    // A project renamed since it was loaded is published to a new folder without asking, because
    // the known folder belongs to the other name.
    if (f_presentation.f_projectName == f_projectNameIni && is_remote_folder_name(remoteFolder)) {
        // Three outcomes: yes reuses the known folder, no asks for a new one, and closing the
        // question any other way stops the publishing.
        const TModalResult answer = MessageDlgCaptions(kOverwriteQuestion, mtConfirmation, {mbYes, mbNo},
                                                       {"Overwrite", "Publish to new presentation"}, mbYes);
        if (answer == mrYes)
            newFolder = false;
        else if (answer != mrNo)
            return;
    }

    const bool secure = f_UseSSL;
    try {
        // 4, 5: a new folder, named again while the server answers "error".
        if (newFolder) {
            f_exchange.SetTexts("Save && Publish",
                                "Asking " + web_settings().WebSite + " for a new folder...");
            const HttpOptions options = f_folderRequestOptions;
            const uint64_t installation = tarvano_software().GetInstallationNumber();
            // Gives back the last reply with the folder name it was for, as each attempt makes a
            // name of its own.
            const auto [answer, folderName] = f_exchange.Run([&](const ExchangeContext& p_context) {
                HttpOptions withCancel = options;
                withCancel.cancelled = p_context.GetCancelCheck();
                // Starting with "error" lets the first attempt run. After ten such replies the
                // loop ends with "error", which counts as a failure below.
                std::string reply = "error";
                std::string name;
                for (int attempt = 0; attempt < kFolderRequestAttempts && reply == "error"; ++attempt) {
                    name = make_remote_folder_name(installation);
                    const HttpAnswer answered =
                        HttpUploadFolderRequest(name, site + kCreateFolderScript, secure, withCancel);
                    // The reply is trimmed and lowered, so " OK" with a line end counts as "ok". A
                    // failed HTTP status gives an empty reply, which ends the loop at once and is
                    // not "ok" either.
                    reply = http_status_ok(answered.status) ? ascii_lower(trim_text(answered.body))
                                                            : std::string();
                }
                return std::make_pair(reply, name);
            });
            if (answer != "ok") {
                ShowMessage("Error: Impossible to connect to " + web_settings().WebSite + " server!");
                return;
            }
            remoteFolder = folderName;
        }
        ShowMessage(kPublishWarning);
        // Lasts to the end of the try block, so the busy state also ends when the sending throws.
        const ScopedBusy busy;

        // 2, 7: the index page, its description file and the logo copy, then the configurations.
        std::vector<std::string> files = {file, description_file_name(file)};
        // Runs parallel to files, one remote subfolder for each entry; an empty text stands for
        // the presentation's own folder. Whatever is added to one list has to be added to the
        // other.
        std::vector<std::string> subFolders = {"", ""};
        const std::string logo = logo_copy_file_name(f_presentation, file);
        if (!logo.empty()) {
            files.push_back(logo);
            subFolders.emplace_back();
        }
        // A file name without a folder means the current directory, and the paths built below need
        // a root that is not empty.
        const std::string root = folder.empty() ? std::string(".") : folder;
        for (int32_t i = 0; i < f_presentation.GetCount(); ++i) {
            // A configuration without a folder name is skipped: its path would be the root itself,
            // and everything in the directory would be listed for sending.
            const std::string configFolder = f_presentation.ConfigFolder(i);
            if (!configFolder.empty())
                ListFilesRecursive(root, root + "/" + configFolder, files, subFolders);
        }
        // The description file as the site gets it: no folder of this machine in it.
        const std::string descriptionFile = description_file_name(file);
        const std::string description = wcfg_text(presentation_for_site(f_presentation));

        // 8-10: the progress bar in place of the link while sending; the window comes back
        // whatever ends the sending.
        struct RestoreAfterPublishing {
            TFormWebPresentation& window;
            // Runs on success, cancelling and errors alike. It also removes the progress handler,
            // which holds a pointer to this window.
            ~RestoreAfterPublishing() {
                window.f_exchange.f_onProgress = nullptr;
                window.f_progressPublish->hide();
                window.f_editWebLink->show();
                window.f_buttonCopyLink->show();
                window.f_buttonGoToUrl->show();
            }
        } restore{*this};
        f_editWebLink->hide();
        f_buttonCopyLink->hide();
        f_buttonGoToUrl->hide();
        // One step for each file, so the bar is full when the last one is reported.
        f_progressPublish->setRange(0, static_cast<int>(files.size()));
        f_progressPublish->setValue(0);
        f_progressPublish->show();
        f_exchange.SetTexts("Save && Publish", kPublishWarning);
        f_exchange.f_onProgress = [this](const ExchangeProgress& p_progress) {
            f_progressPublish->setValue(static_cast<int>(p_progress.done));
        };
        const HttpOptions options = f_uploadOptions;
        // Sends the files one after the other. An exception from any of them ends the loop and
        // skips the recording of the address after the try block.
        f_exchange.Run([&](const ExchangeContext& p_context) {
            HttpOptions withCancel = options;
            withCancel.cancelled = p_context.GetCancelCheck();
            for (size_t i = 0; i < files.size(); ++i) {
                // The description goes out as the text prepared above, under the file's name; the
                // other entries are read from disk.
                if (files[i] == descriptionFile)
                    HttpUploadContent(fs::path(files[i]).filename().string(), description,
                                      site + kUploadScript, subFolders[i], secure, remoteFolder, withCancel);
                else
                    HttpUploadFile(files[i], site + kUploadScript, subFolders[i], secure, remoteFolder,
                                   withCancel);
                // Reported after the file has gone, counting from one: the third of twelve gives
                // "Sent 3 of 12 files."
                p_context.Report(i + 1, files.size(),
                                 "Sent " + std::to_string(i + 1) + " of " + std::to_string(files.size()) +
                                     " files.");
            }
        });
    } catch (const EExchangeCancelled&) {
        // Nothing more is sent and the presentation keeps the address it had.
        return;
    } catch (const std::exception& e) {
        ShowMessage(e.what());
        return;
    }

    // 11, 12: every file was taken; the public address is the presentation's now.
    f_presentation.f_urlPublish = http_make_url(secure, site,
                                                std::string(kPublishedFolder) + remoteFolder + "/" +
                                                    fs::path(file).filename().string());
    // Kept with the address in the presentation, so that a later publishing can offer to overwrite
    // this folder.
    f_presentation.f_remoteRootFolder = remoteFolder;
    f_editWebLink->setText(QString::fromStdString(f_presentation.f_urlPublish));
    // The address became known after the files were written, so the description is saved once
    // more, without the pages. Success is announced only when that save works too.
    if (SavePresentation(true))
        ShowMessage(kPublished);
}

} // namespace tv
