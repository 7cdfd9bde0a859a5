/*
 * Runs the dialog that edits the presentation properties of a viewer project, from author and
 * password to materials, pictures and HTML. The constructor builds the controls and seeds some
 * from the settings. InitMaterials then fills the material tree and must come before
 * FillInterfaceFromTNProjet, which only marks nodes already there. Bitmaps are kept in fields
 * beside their preview labels, and FillTNProjetFromInterface copies them and the control states
 * back into a project. Ok stores five check boxes in the settings and sets f_sortieOk but leaves
 * the project alone, so the caller must request that copy.
 */
#include "shell/presentation_properties.h"

#include "boat/bateau.h"
#include "boat/project/viewer_project.h"
#include "boat/sail/voile_sk.h"
#include "platform/bmp_codec.h"
#include "platform/jpeg_codec.h"
#include "platform/stream.h"
#include "settings/tarvano_software.h"
#include "surface/groupe_tissu.h"
#include "view/window3d/form_visu_skeleton_windows.h"
#include "view/windows/form_import_html.h"
#include "view/windows/form_import_picture.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <exception>
#include <filesystem>
#include <utility>

namespace tv {

namespace {

// Key under which the destructor saves the window's place. PlaceWindow reads
// confWindows.confFormPresentation directly, so both have to mean the same record for the place to
// come back.
constexpr const char* kPresentationRecord = "confFormPresentation";
constexpr int kPresentationDefaultTop = 53;
constexpr int kPresentationDefaultLeft = 390;
// The previews: a picture smaller than this on both sides shows at its size, others are
// stretched into a square of this side.
constexpr int kPresentationPreviewSide = 105;
constexpr int kPresentationTextLength = 255;
// Lower end of the compression box when the window opens. FillInterfaceFromTNProjet moves it down
// for a project that stores a smaller value.
constexpr int kCompressionMin = 10;
constexpr int kCompressionDefault = 80;
constexpr const char* kPictureTitle = "Select image file";
constexpr const char* kPictureFilter = "*.bmp; *.jpg; *.jpeg|*.bmp; *.jpeg; *.jpg";
// The state of a material node, kept beside its check mark.
constexpr int kMaterialStateRole = Qt::UserRole + 1;

// Hands out a reference into the live configuration, so an assignment through it takes effect
// there at once, whatever button later closes the window.
ConfigPresentationPropertiesGroup& presentation_settings() {
    return tarvano_software().GetSettings().f_config.PresentationProperties;
}

// Copies the pixels, so the image stays valid after the picture is changed or destroyed. A null
// image is the answer for a picture without usable pixels, and callers test for it with isNull.
QImage presentation_image(const RgbaPicture& p_picture) {
    // The pixel buffer has to hold width x height x 4 bytes, or the row copies below would read
    // past its end. The casts come before the product: 30000 x 30000 x 4 is 3,600,000,000, too
    // much for a 32-bit int.
    if (p_picture.Empty() || p_picture.pixels.size() < static_cast<size_t>(p_picture.width) *
                                                           static_cast<size_t>(p_picture.height) * 4)
        return {};
    QImage image(p_picture.width, p_picture.height, QImage::Format_RGBA8888);
    // Goes row by row through scanLine, so the copy doesn't depend on how the image spaces its
    // rows.
    for (int y = 0; y < p_picture.height; ++y)
        std::memcpy(image.scanLine(y), p_picture.At(0, y), static_cast<size_t>(p_picture.width) * 4);
    return image;
}

// Counterpart of presentation_image, used for the bitmap that comes back from the import window. A
// null image gives an empty picture.
RgbaPicture presentation_picture(const QImage& p_image) {
    RgbaPicture picture;
    if (p_image.isNull())
        return picture;
    // Any source format is first brought to four bytes per pixel in R, G, B, A order; without this
    // step the row copy below would take the wrong number of bytes or mix up the channels.
    const QImage rgba = p_image.convertToFormat(QImage::Format_RGBA8888);
    picture.width = rgba.width();
    picture.height = rgba.height();
    // The buffer gets its full size before the loop, since the rows are written straight into it
    // through At. A 200 x 100 image takes 80,000 bytes.
    picture.pixels.assign(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4, 0);
    for (int y = 0; y < rgba.height(); ++y)
        std::memcpy(picture.At(0, y), rgba.constScanLine(y), static_cast<size_t>(picture.width) * 4);
    return picture;
}

// The preview of a picture read from a file: its own size below the preview's side on both
// sides, else stretched into the square.
void show_loaded_preview(QLabel& p_preview, const RgbaPicture& p_picture) {
    const QImage image = presentation_image(p_picture);
    if (image.isNull())
        return;
    // Both sides must be below 105 for the natural size. A 104 x 60 picture shrinks the label to
    // 104 x 60, while a 105 x 20 one fails on its width and is stretched to 105 x 105, its
    // proportions lost.
    if (image.width() < kPresentationPreviewSide && image.height() < kPresentationPreviewSide) {
        p_preview.setFixedSize(image.size());
        p_preview.setPixmap(QPixmap::fromImage(image));
    } else {
        p_preview.setFixedSize(kPresentationPreviewSide, kPresentationPreviewSide);
        p_preview.setPixmap(
            QPixmap::fromImage(image.scaled(kPresentationPreviewSide, kPresentationPreviewSide,
                                            Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    }
}

// The preview filled white, with the picture stretched over it when there is one.
void show_stretched_preview(QLabel& p_preview, const RgbaPicture* p_picture) {
    // Follows the label's present size, which show_loaded_preview may have made smaller than the
    // square. The side constant only steps in for a width or height of zero, which would give a
    // null pixmap that can't be painted on.
    QPixmap pixmap(p_preview.width() > 0 ? p_preview.width() : kPresentationPreviewSide,
                   p_preview.height() > 0 ? p_preview.height() : kPresentationPreviewSide);
    pixmap.fill(Qt::white);
    if (p_picture != nullptr) {
        const QImage image = presentation_image(*p_picture);
        if (!image.isNull()) {
            // The painter lives only in this block, so it has finished with the pixmap before the
            // label receives it.
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(pixmap.rect(), image);
        }
    }
    p_preview.setPixmap(pixmap);
}

// The fixed size gives show_stretched_preview a real width and height to work with even before the
// window has been laid out or shown.
QLabel* presentation_preview(QWidget* p_parent, const char* p_name) {
    auto* label = new QLabel(p_parent);
    label->setObjectName(p_name);
    label->setFixedSize(kPresentationPreviewSide, kPresentationPreviewSide);
    label->setFrameShape(QFrame::Box);
    return label;
}

QCheckBox* presentation_check(QWidget* p_parent, const char* p_name, const char* p_caption) {
    auto* box = new QCheckBox(p_caption, p_parent);
    box->setObjectName(p_name);
    return box;
}

// The length limit also applies to text set by code: a 300-character comment from a project
// appears as its first 255 characters, and those are what FillTNProjetFromInterface writes back.
QLineEdit* presentation_edit(QWidget* p_parent, const char* p_name) {
    auto* edit = new QLineEdit(p_parent);
    edit->setObjectName(p_name);
    edit->setMaxLength(kPresentationTextLength);
    return edit;
}

// Buttons in a QDialog are auto-default unless told otherwise and would take the Enter key on
// getting the focus. Turning that off here leaves Enter to Ok, which BuildControls switches back
// on.
QPushButton* presentation_button(QWidget* p_parent, const char* p_name, const char* p_caption) {
    auto* button = new QPushButton(p_caption, p_parent);
    button->setObjectName(p_name);
    button->setAutoDefault(false);
    return button;
}

// The one place that writes a material's state, so that the role data and the visible mark change
// together. The rest of the code reads the role through MaterialState, not the mark; setting the
// check state alone would show one thing and save another.
void set_material_state(QTreeWidgetItem& p_item, int p_state) {
    p_item.setData(0, kMaterialStateRole, p_state);
    p_item.setCheckState(0, p_state == kMaterialAvailable ? Qt::Checked : Qt::Unchecked);
}

} // namespace

// BuildControls has to run first, since each later step uses the controls it creates. The settings
// give starting values only; a later FillInterfaceFromTNProjet replaces the five check boxes with
// those of the project.
TFormPresentationProperties::TFormPresentationProperties(QWidget* p_parent) : QDialog(p_parent) {
    setObjectName("FormPresentationProperties");
    setWindowTitle("Presentation properties");
    BuildControls();
    PlaceWindow();
    SetInputMode(1);
    const ConfigPresentationPropertiesGroup& settings = presentation_settings();
    f_checkRules->setChecked(settings.ShowMeasurementRules);
    f_checkTools->setChecked(settings.ShowMeasurementTools);
    f_checkRigEdition->setChecked(settings.AllowRigEdition);
    f_checkLogo->setChecked(settings.DisplayLogo);
    f_checkBackground->setChecked(settings.DisplayBackground);
    // With an error code, is_regular_file reports trouble by returning false instead of throwing.
    // A remembered picture that has been moved or deleted is therefore skipped and the window
    // still opens.
    std::error_code error;
    const std::string logo = QString::fromStdString(settings.LogoFilename).trimmed().toStdString();
    if (!logo.empty() && std::filesystem::is_regular_file(logo, error))
        LoadLogoImage(logo, nullptr);
    const std::string background =
        QString::fromStdString(settings.BackgroundFilename).trimmed().toStdString();
    if (!background.empty() && std::filesystem::is_regular_file(background, error))
        LoadBackgroundImage(background, nullptr);
    UpdateEnabledControls();

    // Both Select buttons ask for their file through this field, and an empty string means that
    // nothing was chosen. The third argument, the filter, is left unnamed because the dialog here
    // carries its own in Qt's form, with the patterns in parentheses.
    f_pictureFileChooser = [this](const std::string& p_title, const std::string& p_folder,
                                  const std::string&) {
        QFileDialog dialog(this, QString::fromStdString(p_title), QString::fromStdString(p_folder),
                           "*.bmp; *.jpg; *.jpeg (*.bmp *.jpeg *.jpg)");
        dialog.setObjectName("OpenPictureDialog");
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::string();
        return dialog.selectedFiles().constFirst().toStdString();
    };
}

// Saves the place when the window is destroyed, not when it is closed. The vertical position goes
// before the horizontal one in this call, the reverse of the order that move takes.
TFormPresentationProperties::~TFormPresentationProperties() {
    tarvano_software().GetSettings().SetConfigWindow(kPresentationRecord, width(), height(), y(), x(),
                                                     isVisible());
}

// A negative saved width selects the default corner, x 390 and y 53; from 0 up the saved corner is
// used. Only the position is restored here, the size being left to the layout.
void TFormPresentationProperties::PlaceWindow() {
    const t_configWindow& record = tarvano_software().GetSettings().f_config.confWindows.confFormPresentation;
    if (record.width < 0)
        move(kPresentationDefaultLeft, kPresentationDefaultTop);
    else
        move(record.left, record.top);
}

// Each control gets its group box or the window as parent, so Qt deletes it with the window and
// the fields are plain pointers without ownership. Object names let the controls be found from
// outside by name.
void TFormPresentationProperties::BuildControls() {
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);

    auto* general = new QGroupBox("General", this);
    general->setObjectName("GroupBoxGeneral");
    auto* generalGrid = new QGridLayout(general);
    f_editAuthor = presentation_edit(general, "EditAuthor");
    f_editDesignerEmail = presentation_edit(general, "EditDesignerEmail");
    f_editComment = presentation_edit(general, "EditComment");
    generalGrid->addWidget(new QLabel("Author:", general), 0, 0);
    generalGrid->addWidget(f_editAuthor, 0, 1);
    generalGrid->addWidget(new QLabel("Designer's email:", general), 1, 0);
    generalGrid->addWidget(f_editDesignerEmail, 1, 1);
    generalGrid->addWidget(new QLabel("Comment:", general), 2, 0);
    generalGrid->addWidget(f_editComment, 2, 1);
    left->addWidget(general);

    auto* security = new QGroupBox("Security", this);
    security->setObjectName("GroupBoxSecurity");
    auto* securityRow = new QHBoxLayout(security);
    f_checkPassword = presentation_check(security, "CheckBoxPassword", "Password protected");
    f_editPassword = presentation_edit(security, "EditPassword");
    f_editPassword->setEchoMode(QLineEdit::Password);
    securityRow->addWidget(f_checkPassword);
    securityRow->addWidget(new QLabel("Password", security));
    securityRow->addWidget(f_editPassword);
    left->addWidget(security);

    auto* materials = new QGroupBox("Materials", this);
    materials->setObjectName("GroupBoxMaterials");
    auto* materialsColumn = new QVBoxLayout(materials);
    f_checkMaterialSelection =
        presentation_check(materials, "CheckBoxMaterialSelection", "Enable material selection");
    f_checkSameMaterial = presentation_check(materials, "CheckBoxSameMaterial",
                                             "Same material for panels and internal patches");
    f_treeMaterials = new QTreeWidget(materials);
    f_treeMaterials->setObjectName("TreeViewMaterials");
    f_treeMaterials->setHeaderHidden(true);
    f_treeMaterials->setMinimumHeight(140);
    // Two filters are needed because the tree gets mouse presses through its viewport but key
    // presses itself. The field is already set at this point, which matters because eventFilter
    // dereferences it for whatever event arrives first.
    f_treeMaterials->viewport()->installEventFilter(this);
    f_treeMaterials->installEventFilter(this);
    materialsColumn->addWidget(f_checkMaterialSelection);
    materialsColumn->addWidget(f_checkSameMaterial);
    materialsColumn->addWidget(f_treeMaterials);
    left->addWidget(materials);

    auto* options = new QGroupBox("Options", this);
    options->setObjectName("GroupBoxOptions");
    auto* optionsGrid = new QGridLayout(options);
    f_checkRules = presentation_check(options, "CheckBoxShowMeasurementRules", "Show measurement rules");
    f_checkTools = presentation_check(options, "CheckBoxShowMeasurementTools", "Show measurement tools");
    f_checkRigEdition = presentation_check(options, "CheckBoxAllowRigEdition", "Allow rig edition");
    f_checkShadows = presentation_check(options, "CheckBoxIncludeShadows", "Include shadows parameters");
    f_checkPicture = presentation_check(options, "CheckBoxShowPicture", "Show picture");
    f_buttonEditPicture = presentation_button(options, "ButtonEditPicture", "Edit picture");
    f_imagePicture = presentation_preview(options, "ImagePicture");
    f_checkHTML = presentation_check(options, "CheckBoxShowHTML", "Show HTML");
    f_buttonEditHTML = presentation_button(options, "ButtonEditHTML", "Edit HTML");
    f_checkSailChart = presentation_check(options, "CheckBoxShowSailChart", "Show sail chart");
    f_buttonSailChart = presentation_button(options, "ButtonEditSailChart", "Edit sail chart");
    optionsGrid->addWidget(f_checkRules, 0, 0, 1, 2);
    optionsGrid->addWidget(f_checkTools, 1, 0, 1, 2);
    optionsGrid->addWidget(f_checkRigEdition, 2, 0, 1, 2);
    optionsGrid->addWidget(f_checkShadows, 3, 0, 1, 2);
    optionsGrid->addWidget(f_checkPicture, 4, 0);
    optionsGrid->addWidget(f_buttonEditPicture, 4, 1);
    optionsGrid->addWidget(f_imagePicture, 5, 0, 1, 2);
    optionsGrid->addWidget(f_checkHTML, 6, 0);
    optionsGrid->addWidget(f_buttonEditHTML, 6, 1);
    optionsGrid->addWidget(f_checkSailChart, 7, 0);
    optionsGrid->addWidget(f_buttonSailChart, 7, 1);
    right->addWidget(options);

    // The doubled ampersand shows as a single one; alone it would mark a shortcut letter.
    auto* pictures = new QGroupBox("Logo && Background", this);
    pictures->setObjectName("GroupBoxLogoBackground");
    auto* picturesGrid = new QGridLayout(pictures);
    f_checkLogo = presentation_check(pictures, "CheckBoxDisplayLogo", "Display logo");
    f_buttonSelectLogo = presentation_button(pictures, "ButtonSelectLogo", "Select...");
    f_imageLogo = presentation_preview(pictures, "ImageLogo");
    f_checkBackground =
        presentation_check(pictures, "CheckBoxDisplayBackground", "Display background picture");
    f_buttonSelectBackground = presentation_button(pictures, "ButtonSelectBackground", "Select...");
    f_imageBackground = presentation_preview(pictures, "ImageBackground");
    f_spinCompression = new QSpinBox(pictures);
    f_spinCompression->setObjectName("SpinEditCompression");
    f_spinCompression->setRange(kCompressionMin, 100);
    f_spinCompression->setValue(kCompressionDefault);
    picturesGrid->addWidget(f_checkLogo, 0, 0);
    picturesGrid->addWidget(f_buttonSelectLogo, 0, 1);
    picturesGrid->addWidget(f_imageLogo, 1, 0, 1, 2);
    picturesGrid->addWidget(f_checkBackground, 2, 0);
    picturesGrid->addWidget(f_buttonSelectBackground, 2, 1);
    picturesGrid->addWidget(f_imageBackground, 3, 0, 1, 2);
    picturesGrid->addWidget(new QLabel("Background picture compression:", pictures), 4, 0);
    picturesGrid->addWidget(f_spinCompression, 4, 1);
    picturesGrid->addWidget(new QLabel("Min:       0:  Small file size, poor image quality", pictures), 5, 0,
                            1, 2);
    picturesGrid->addWidget(new QLabel("Max:  100:  Large file size, very good image quality", pictures), 6,
                            0, 1, 2);
    right->addWidget(pictures);
    right->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    f_buttonOk = presentation_button(this, "ButtonOk", "Ok");
    // Makes Ok the button for Enter and undoes the auto-default setting that presentation_button
    // has just switched off.
    f_buttonOk->setDefault(true);
    f_buttonOk->setAutoDefault(true);
    f_buttonCancel = presentation_button(this, "ButtonCancel", "Cancel");
    buttons->addWidget(f_buttonOk);
    buttons->addWidget(f_buttonCancel);

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(columns);
    outer->addLayout(buttons);

    show_stretched_preview(*f_imageLogo, nullptr);
    show_stretched_preview(*f_imageBackground, nullptr);
    show_stretched_preview(*f_imagePicture, nullptr);

    // Connected only after all the groups exist. UpdateEnabledControls touches controls from
    // several of them, so a box toggled halfway through the construction would reach a pointer
    // that is still null.
    connect(f_checkPassword, &QCheckBox::toggled, this, [this] { UpdateEnabledControls(); });
    connect(f_checkMaterialSelection, &QCheckBox::toggled, this, [this] { UpdateEnabledControls(); });
    connect(f_checkLogo, &QCheckBox::toggled, this, [this] { UpdateEnabledControls(); });
    connect(f_checkBackground, &QCheckBox::toggled, this, [this] { UpdateEnabledControls(); });
    connect(f_buttonSelectLogo, &QPushButton::clicked, this, [this] { ButtonSelectLogoClick(); });
    connect(f_buttonSelectBackground, &QPushButton::clicked, this, [this] { ButtonSelectBackgroundClick(); });
    connect(f_buttonEditPicture, &QPushButton::clicked, this, [this] { ButtonEditPictureClick(); });
    connect(f_buttonEditHTML, &QPushButton::clicked, this, [this] { ButtonEditHTMLClick(); });
    connect(f_buttonOk, &QPushButton::clicked, this, [this] { ButtonOkClick(); });
    connect(f_buttonCancel, &QPushButton::clicked, this, [this] { ButtonCancelClick(); });
}

// Derives the enabled state from the check boxes and the input mode each time, so it may be called
// at any moment after BuildControls. The four connected boxes call it on a change. With input mode
// 0 both Select buttons stay off even when their boxes are checked; any other mode lets the boxes
// decide.
void TFormPresentationProperties::UpdateEnabledControls() {
    f_editPassword->setEnabled(f_checkPassword->isChecked());
    f_treeMaterials->setEnabled(f_checkMaterialSelection->isChecked());
    f_checkSameMaterial->setEnabled(f_checkMaterialSelection->isChecked());
    f_buttonSelectLogo->setEnabled(f_inputMode != 0 && f_checkLogo->isEnabled() && f_checkLogo->isChecked());
    f_buttonSelectBackground->setEnabled(f_inputMode != 0 && f_checkBackground->isEnabled() &&
                                         f_checkBackground->isChecked());
}

// Clears the answer each time the window appears, so an Ok from an earlier run can't be taken for
// one of this run.
void TFormPresentationProperties::showEvent(QShowEvent* p_event) {
    QDialog::showEvent(p_event);
    f_sortieOk = false;
    // The sail chart is not part of a presentation here.
    f_checkSailChart->setChecked(false);
    f_checkSailChart->hide();
    f_buttonSailChart->hide();
}

void TFormPresentationProperties::SetInputMode(int32_t p_input) {
    f_inputMode = p_input;
    UpdateEnabledControls();
}

// Rebuilds the tree with one top node per sail and one child per material group, all children
// marked available. Marks set earlier are lost, so a project's own choice has to be applied
// afterwards with FillInterfaceFromTNProjet.
void TFormPresentationProperties::InitMaterials(const t_liste_voiles& p_listeVoiles) {
    f_treeMaterials->clear();
    for (int32_t i = 0; i < p_listeVoiles.GetCount(); ++i) {
        const t_VoileSk* sail = p_listeVoiles.get_voileSk(i);
        // The node is made before the null test on purpose: a missing sail still takes its place
        // as an empty node. Top node i thus stays sail i, which both Fill methods rely on when
        // they pair nodes, sails and material lists by index.
        auto* sailNode = new QTreeWidgetItem(f_treeMaterials);
        // Sail nodes carry the no-state value and no check mark, so that clicks and the space bar
        // pass them by.
        sailNode->setData(0, kMaterialStateRole, kMaterialNoState);
        sailNode->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (sail == nullptr)
            continue;
        sailNode->setText(0, QString::fromStdString(sail->Getidentificateur()));
        if (const t_listeGroupTissu* groups = sail->GetListeGroupeTissu())
            for (int32_t g = 0; g < groups->GetCount(); ++g) {
                auto* node = new QTreeWidgetItem(sailNode);
                node->setText(0, QString::fromStdString(groups->get_GroupTissu(g).nom));
                // Toggled by the window itself, so that the mark and the state never part.
                node->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                set_material_state(*node, kMaterialAvailable);
            }
        sailNode->setExpanded(true);
    }
}

int TFormPresentationProperties::MaterialState(const QTreeWidgetItem& p_item) {
    return p_item.data(0, kMaterialStateRole).toInt();
}

// Swaps available and unavailable. A null item, as when the tree has no current one, and a sail
// node are left as they are, so callers needn't test first.
void TFormPresentationProperties::ToggleMaterial(QTreeWidgetItem* p_item) {
    if (p_item == nullptr)
        return;
    const int state = MaterialState(*p_item);
    if (state == kMaterialUnavailable)
        set_material_state(*p_item, kMaterialAvailable);
    else if (state == kMaterialAvailable)
        set_material_state(*p_item, kMaterialUnavailable);
}

// Does the toggling that Qt would do for user-checkable items, a flag InitMaterials leaves out.
// Going through ToggleMaterial keeps the role data in step with the mark. Events that aren't
// handled here go on to QDialog.
bool TFormPresentationProperties::eventFilter(QObject* p_watched, QEvent* p_event) {
    if (p_watched == f_treeMaterials->viewport() && p_event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(p_event);
        QTreeWidgetItem* item = f_treeMaterials->itemAt(mouse->position().toPoint());
        if (item != nullptr && MaterialState(*item) != kMaterialNoState) {
            // Only a click on the state mark toggles.
            QStyleOptionViewItem option;
            // The style is asked where it would draw the mark for this row. The check feature must
            // be set in the option, or the style reserves no room for a mark and the rectangle
            // can't be hit. Row rectangle and mouse position are both in viewport coordinates, so
            // they compare directly.
            option.initFrom(f_treeMaterials);
            option.rect = f_treeMaterials->visualItemRect(item);
            option.features |= QStyleOptionViewItem::HasCheckIndicator;
            const QRect mark = f_treeMaterials->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator,
                                                                        &option, f_treeMaterials);
            if (mark.contains(mouse->position().toPoint())) {
                ToggleMaterial(item);
                // Swallows the press, so a click on the mark toggles the material without also
                // selecting the row.
                return true;
            }
        }
    } else if (p_watched == f_treeMaterials && p_event->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent*>(p_event)->key() == Qt::Key_Space) {
        // The space bar is consumed even if nothing toggles, for instance on a sail node, so the
        // tree doesn't act on it as well.
        ToggleMaterial(f_treeMaterials->currentItem());
        return true;
    }
    return QDialog::eventFilter(p_watched, p_event);
}

// Loads a project into the controls. Without a boat the material marks stay as they are, while
// everything else is still filled in.
void TFormPresentationProperties::FillInterfaceFromTNProjet(const t_TarvanoViewerProject& p_TnProject,
                                                            const t_bateau* p_bateau) {
    f_editAuthor->setText(QString::fromStdString(p_TnProject.f_author));
    f_editDesignerEmail->setText(QString::fromStdString(p_TnProject.f_designerEmail));
    f_editComment->setText(QString::fromStdString(p_TnProject.f_comment));
    f_checkPassword->setChecked(p_TnProject.f_passwordProtected != 0);
    f_editPassword->setText(QString::fromStdString(p_TnProject.f_password));
    f_checkMaterialSelection->setChecked(p_TnProject.f_materialSelection != 0);
    f_checkSameMaterial->setChecked(p_TnProject.f_sameMaterialForPatches != 0);
    if (p_bateau != nullptr) {
        // The loop stops at the shortest of sails, stored lists and tree nodes. With three sails
        // and two stored lists, the third sail keeps the marks it had, which after InitMaterials
        // means all available.
        const int32_t sails = std::min<int32_t>(p_bateau->Getliste_voiles().GetCount(),
                                                static_cast<int32_t>(p_TnProject.f_sailMaterialLists.size()));
        for (int32_t i = 0; i < sails && i < f_treeMaterials->topLevelItemCount(); ++i) {
            const TStringList& offered = p_TnProject.f_sailMaterialLists[static_cast<size_t>(i)];
            QTreeWidgetItem* sailNode = f_treeMaterials->topLevelItem(i);
            // Materials are matched by name: a group found in the stored list is available, one
            // that isn't found is unavailable. Two groups of the same name under one sail
            // therefore always get the same mark here.
            for (int c = 0; c < sailNode->childCount(); ++c)
                set_material_state(*sailNode->child(c),
                                   offered.IndexOf(sailNode->child(c)->text(0).toStdString()) >= 0
                                       ? kMaterialAvailable
                                       : kMaterialUnavailable);
        }
    }
    f_checkLogo->setChecked(p_TnProject.f_showLogo != 0);
    SetBitmapLogo(p_TnProject.f_showLogo != 0 ? &p_TnProject.f_logo : nullptr);
    f_checkBackground->setChecked(p_TnProject.f_showBackground != 0);
    SetBitmapBackground(p_TnProject.f_showBackground != 0 ? &p_TnProject.f_background : nullptr);
    // Brings the stored quality into 1 to 100: 200 becomes 100 and 0 becomes 1. The minimum has to
    // move before the value is set, or the box would raise a small value to its old minimum. A
    // stored 5 gives minimum 5 and value 5; a stored 80 puts the minimum back to 10.
    int compression = std::min<int>(p_TnProject.f_jpegQuality, 100);
    if (compression == 0)
        compression = 1;
    // A value stored below the spin edit's range shows as it is.
    f_spinCompression->setMinimum(std::min(kCompressionMin, compression));
    f_spinCompression->setValue(compression);
    f_checkRules->setChecked(p_TnProject.f_showMeasurementRules != 0);
    f_checkTools->setChecked(p_TnProject.f_showMeasurementTools != 0);
    f_checkRigEdition->setChecked(p_TnProject.f_allowRigEdition != 0);
    f_checkShadows->setChecked(p_TnProject.f_includeShadows != 0);
    f_checkPicture->setChecked(p_TnProject.f_showPicture != 0);
    SetBitmapPicture(p_TnProject.f_showPicture != 0 ? &p_TnProject.f_picture : nullptr);
    f_checkHTML->setChecked(p_TnProject.f_showHTML != 0);
    if (p_TnProject.f_showHTML != 0)
        SetStringListHTML(&p_TnProject.f_html);
    // The toggled signal comes only when a box really changes, so the enabled states are worked
    // out once more for the boxes that already had their value.
    UpdateEnabledControls();
    setWindowTitle("Presentation properties");
}

// Writes the window into the project and can be called whether or not Ok was chosen; the caller
// decides. A bitmap or HTML text is copied only if its box is checked, otherwise the project keeps
// the one it has and just the show flag turns to 0.
void TFormPresentationProperties::FillTNProjetFromInterface(t_TarvanoViewerProject& p_TnProject,
                                                            const t_bateau* p_bateau) {
    p_TnProject.f_propertiesSet = 1;
    p_TnProject.f_author = f_editAuthor->text().toStdString();
    p_TnProject.f_designerEmail = f_editDesignerEmail->text().toStdString();
    p_TnProject.f_comment = f_editComment->text().toStdString();
    p_TnProject.f_passwordProtected = f_checkPassword->isChecked() ? 1 : 0;
    // A password left in the edit of an unprotected project is not kept.
    p_TnProject.f_password =
        f_checkPassword->isChecked() ? f_editPassword->text().toStdString() : std::string();
    p_TnProject.f_materialSelection = f_checkMaterialSelection->isChecked() ? 1 : 0;
    p_TnProject.f_sameMaterialForPatches = f_checkSameMaterial->isChecked() ? 1 : 0;
    p_TnProject.ClearSailMaterialSelections();
    if (p_bateau != nullptr)
        for (int32_t i = 0; i < p_bateau->Getliste_voiles().GetCount(); ++i) {
            // Starts empty for each sail, and one list is pushed per sail even when nothing is
            // offered. Leaving out an empty list would shift the later ones and give them to the
            // wrong sails on the next load.
            TStringList offered;
            if (i < f_treeMaterials->topLevelItemCount()) {
                const QTreeWidgetItem* sailNode = f_treeMaterials->topLevelItem(i);
                for (int c = 0; c < sailNode->childCount(); ++c)
                    if (MaterialState(*sailNode->child(c)) == kMaterialAvailable)
                        offered.Add(sailNode->child(c)->text(0).toStdString());
            } else if (const t_VoileSk* sail = p_bateau->Getliste_voiles().get_voileSk(i)) {
                // A sail the tree does not show offers all its materials, as a new tree would.
                if (const t_listeGroupTissu* groups = sail->GetListeGroupeTissu())
                    for (int32_t g = 0; g < groups->GetCount(); ++g)
                        offered.Add(groups->get_GroupTissu(g).nom);
            }
            p_TnProject.f_sailMaterialLists.push_back(std::move(offered));
        }
    p_TnProject.f_showLogo = f_checkLogo->isChecked() ? 1 : 0;
    if (f_checkLogo->isChecked())
        p_TnProject.f_logo = f_BitmapLogo;
    p_TnProject.f_showBackground = f_checkBackground->isChecked() ? 1 : 0;
    if (f_checkBackground->isChecked())
        p_TnProject.f_background = f_BitmapBackground;
    // The clamp keeps the value between 1 and 100, so it fits the single byte it is cast to.
    p_TnProject.f_jpegQuality = static_cast<uint8_t>(std::clamp(f_spinCompression->value(), 1, 100));
    p_TnProject.f_showMeasurementRules = f_checkRules->isChecked() ? 1 : 0;
    p_TnProject.f_showMeasurementTools = f_checkTools->isChecked() ? 1 : 0;
    p_TnProject.f_allowRigEdition = f_checkRigEdition->isChecked() ? 1 : 0;
    p_TnProject.f_includeShadows = f_checkShadows->isChecked() ? 1 : 0;
    p_TnProject.f_showPicture = f_checkPicture->isChecked() ? 1 : 0;
    if (f_checkPicture->isChecked())
        p_TnProject.f_picture = f_BitmapPicture;
    p_TnProject.f_showHTML = f_checkHTML->isChecked() ? 1 : 0;
    if (f_checkHTML->isChecked())
        p_TnProject.f_html = f_StringListHTML;
    // Drops whatever sail chart the project held, matching the controls that showEvent hides.
    p_TnProject.f_sailChart.reset();
}

// Reads a picture from the stream if there is one, otherwise from the named file. The target is
// emptied first and filled only after a complete decode, so a failed read leaves an empty picture
// and never half of one.
void TFormPresentationProperties::LoadImage(const std::string& p_filename, TStream* p_stream,
                                            RgbaPicture& p_target, QLabel& p_preview) {
    p_target = RgbaPicture();
    try {
        RgbaPicture read;
        bool decoded = false;
        if (p_stream != nullptr) {
            // Takes what lies between the stream's position and its end, so the caller has to
            // place the stream at the start of the picture. A stream offers no extension to go by,
            // and its bytes are decoded as BMP only.
            const int64_t left = p_stream->GetSize() - p_stream->GetPosition();
            const std::vector<uint8_t> bytes = left > 0 ? p_stream->ReadBytes(left) : std::vector<uint8_t>();
            decoded = decode_bmp(bytes.data(), bytes.size(), read);
        } else {
            const std::vector<uint8_t> bytes = read_file_bytes(p_filename);
            // The extension picks the decoder, not the content. Lower case makes "photo.JPG" count
            // as ".jpg"; every name other than .jpg or .jpeg goes to the BMP decoder.
            const QString extension =
                QString::fromStdString(std::filesystem::path(p_filename).extension().string()).toLower();
            decoded = extension == ".jpg" || extension == ".jpeg"
                          ? decode_jpeg(bytes.data(), bytes.size(), read)
                          : decode_bmp(bytes.data(), bytes.size(), read);
        }
        if (!decoded)
            return;
        p_target = std::move(read);
        show_loaded_preview(p_preview, p_target);
    } catch (const std::exception&) {
        // An unreadable picture is no picture; the window goes on without it.
    }
}

void TFormPresentationProperties::LoadLogoImage(const std::string& p_filename, TStream* p_stream) {
    LoadImage(p_filename, p_stream, f_BitmapLogo, *f_imageLogo);
}

void TFormPresentationProperties::LoadBackgroundImage(const std::string& p_filename, TStream* p_stream) {
    LoadImage(p_filename, p_stream, f_BitmapBackground, *f_imageBackground);
}

// Null whitens the preview but keeps the bitmap held so far. FillInterfaceFromTNProjet passes null
// for a project that shows no logo. SetBitmapBackground works the same way, whereas
// SetBitmapPicture also empties its bitmap.
void TFormPresentationProperties::SetBitmapLogo(const RgbaPicture* p_picture) {
    if (p_picture != nullptr)
        f_BitmapLogo = *p_picture;
    show_stretched_preview(*f_imageLogo, p_picture);
}

void TFormPresentationProperties::SetBitmapBackground(const RgbaPicture* p_picture) {
    if (p_picture != nullptr)
        f_BitmapBackground = *p_picture;
    show_stretched_preview(*f_imageBackground, p_picture);
}

// Null empties the stored picture as well, so one from an earlier project doesn't linger. The
// preview is drawn from the field, and an empty picture leaves it white.
void TFormPresentationProperties::SetBitmapPicture(const RgbaPicture* p_picture) {
    f_BitmapPicture = p_picture != nullptr ? *p_picture : RgbaPicture();
    show_stretched_preview(*f_imagePicture, &f_BitmapPicture);
}

// Null leaves the stored lines alone, and so does a project whose HTML flag is 0, because
// FillInterfaceFromTNProjet then doesn't call this.
void TFormPresentationProperties::SetStringListHTML(const TStringList* p_lines) {
    if (p_lines != nullptr)
        f_StringListHTML = *p_lines;
}

void TFormPresentationProperties::ButtonSelectLogoClick() {
    const std::string folder =
        std::filesystem::path(tarvano_software().GetSettings().f_config.FabrikSheet.LogoPath)
            .parent_path()
            .string();
    // Starts in the folder of the configured LogoPath. An empty answer returns before anything is
    // touched, so cancelling keeps the present logo, its preview and the settings.
    const std::string file = f_pictureFileChooser(kPictureTitle, folder, kPictureFilter);
    if (file.empty())
        return;
    LoadLogoImage(file, nullptr);
    f_checkLogo->setChecked(true);
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error)) {
        // The path and the display flag go into the settings at once, without waiting for Ok, and
        // the constructor reads them for the next window.
        presentation_settings().LogoFilename = file;
        presentation_settings().DisplayLogo = true;
    }
}

void TFormPresentationProperties::ButtonSelectBackgroundClick() {
    // Works as the logo button does, except that no starting folder is passed.
    const std::string file = f_pictureFileChooser(kPictureTitle, std::string(), kPictureFilter);
    if (file.empty())
        return;
    LoadBackgroundImage(file, nullptr);
    f_checkBackground->setChecked(true);
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error)) {
        presentation_settings().BackgroundFilename = file;
        presentation_settings().DisplayBackground = true;
    }
}

// The import window gets its own copy of the picture, so edits there reach this window only when
// f_ok is set after exec. The "Show picture" box isn't changed here, and without it the new
// picture doesn't go into the project.
void TFormPresentationProperties::ButtonEditPictureClick() {
    TFormImportPicture& window = *GetFormImportPicture();
    window.SetBitmap(presentation_image(f_BitmapPicture));
    window.exec();
    if (!window.f_ok)
        return;
    const RgbaPicture picture = presentation_picture(window.GetBitmap());
    SetBitmapPicture(&picture);
}

void TFormPresentationProperties::ButtonEditHTMLClick() {
    TFormImportHTML& window = *GetFormImportHTML();
    // The lines are shown as plain text, so tags can be edited as typed. On acceptance the text is
    // split into lines again and replaces the stored ones.
    window.GetMemoHTML()->setPlainText(QString::fromStdString(f_StringListHTML.GetText()));
    window.exec();
    if (!window.f_ok)
        return;
    TStringList lines;
    lines.SetText(window.GetMemoHTML()->toPlainText().toStdString());
    SetStringListHTML(&lines);
}

// Stores just these five boxes as starting values for later windows. The caller can read
// f_sortieOk after the window closes and then call FillTNProjetFromInterface.
void TFormPresentationProperties::ButtonOkClick() {
    ConfigPresentationPropertiesGroup& settings = presentation_settings();
    settings.ShowMeasurementRules = f_checkRules->isChecked();
    settings.ShowMeasurementTools = f_checkTools->isChecked();
    settings.AllowRigEdition = f_checkRigEdition->isChecked();
    settings.DisplayLogo = f_checkLogo->isChecked();
    settings.DisplayBackground = f_checkBackground->isChecked();
    f_sortieOk = true;
    accept();
}

// Leaves f_sortieOk at the false that showEvent gave it.
void TFormPresentationProperties::ButtonCancelClick() {
    reject();
}

} // namespace tv
