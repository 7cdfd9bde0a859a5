// The presentation properties window: how a project is presented when it is passed on as a
// companion-product file (author, designer's e-mail, comment, password, the materials the
// receiver may choose per sail, logo and background with their compression, an attached picture
// and HTML text, and the display switches). The main window fills it from the project, shows it
// modally and, on "Ok", copies it back before the project is written. The window also keeps the
// presentation defaults of the settings.
#pragma once

#include "platform/rgba_picture.h"
#include "platform/string_list.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace tv {

class TStream;
class t_TarvanoViewerProject;
class t_bateau;
class t_liste_voiles;

// The state of a node of the materials tree: sail nodes have none, material nodes are available
// or not.
inline constexpr int kMaterialNoState = 0;
inline constexpr int kMaterialUnavailable = 1;
inline constexpr int kMaterialAvailable = 2;

class TFormPresentationProperties : public QDialog {
public:
    // The window's creation (FormCreate): placement, input mode 1, the switches and pictures of
    // the settings' presentation defaults.
    explicit TFormPresentationProperties(QWidget* p_parent = nullptr);
    // FormDestroy: the placement is stored.
    ~TFormPresentationProperties() override;
    TFormPresentationProperties(const TFormPresentationProperties&) = delete;
    TFormPresentationProperties& operator=(const TFormPresentationProperties&) = delete;

    // Whether the logo and background may be chosen from files: both "Select..." buttons follow.
    void SetInputMode(int32_t p_input);
    // The materials tree rebuilt from the sails, every material available.
    void InitMaterials(const t_liste_voiles& p_listeVoiles);
    // Every control from the project; the materials of the boat's sails from its stored lists.
    void FillInterfaceFromTNProjet(const t_TarvanoViewerProject& p_TnProject, const t_bateau* p_bateau);
    // Every control into the project, one material list per sail of the boat; the presentation
    // chart goes and the project is marked as having its properties set.
    void FillTNProjetFromInterface(t_TarvanoViewerProject& p_TnProject, const t_bateau* p_bateau);

    // A picture from the stream (a bitmap file) when one is given, else from the file (JPEG by
    // its extension, else a bitmap file), into the window's picture and its preview. What does
    // not read is ignored.
    void LoadLogoImage(const std::string& p_filename, TStream* p_stream);
    void LoadBackgroundImage(const std::string& p_filename, TStream* p_stream);
    // The preview filled white, then with the picture (stretched) when one is given.
    void SetBitmapLogo(const RgbaPicture* p_picture);
    void SetBitmapBackground(const RgbaPicture* p_picture);
    // The attached picture copied, or emptied without one, and shown.
    void SetBitmapPicture(const RgbaPicture* p_picture);
    // The HTML lines copied when given.
    void SetStringListHTML(const TStringList* p_lines);

    // ---- handlers ----
    void ButtonSelectLogoClick();
    void ButtonSelectBackgroundClick();
    void ButtonEditPictureClick();
    void ButtonEditHTMLClick();
    // The five switches into the settings, f_sortieOk set, closed.
    void ButtonOkClick();
    void ButtonCancelClick();
    // The "Select..." buttons, the password edit and the materials follow their boxes and the
    // input mode.
    void UpdateEnabledControls();
    // A material node goes 1 <-> 2; sail nodes do not change.
    void ToggleMaterial(QTreeWidgetItem* p_item);
    // The state of a node (kMaterialNoState for a sail).
    static int MaterialState(const QTreeWidgetItem& p_item);

    int32_t f_inputMode = 1;
    bool f_sortieOk = false;
    RgbaPicture f_BitmapLogo;
    RgbaPicture f_BitmapBackground;
    RgbaPicture f_BitmapPicture;
    TStringList f_StringListHTML;

    // The picture file chosen by a "Select..." button (title, starting folder, filter), empty
    // when cancelled; tests replace it.
    std::function<std::string(const std::string& p_title, const std::string& p_folder,
                              const std::string& p_filter)>
        f_pictureFileChooser;

    // ---- controls, by their names ----
    QLineEdit* GetEditAuthor() const { return f_editAuthor; }
    QLineEdit* GetEditDesignerEmail() const { return f_editDesignerEmail; }
    QLineEdit* GetEditComment() const { return f_editComment; }
    QCheckBox* GetCheckBoxPassword() const { return f_checkPassword; }
    QLineEdit* GetEditPassword() const { return f_editPassword; }
    QCheckBox* GetCheckBoxMaterialSelection() const { return f_checkMaterialSelection; }
    QCheckBox* GetCheckBoxSameMaterial() const { return f_checkSameMaterial; }
    QTreeWidget* GetTreeMaterials() const { return f_treeMaterials; }
    QCheckBox* GetCheckBoxDisplayLogo() const { return f_checkLogo; }
    QPushButton* GetButtonSelectLogo() const { return f_buttonSelectLogo; }
    QLabel* GetImageLogo() const { return f_imageLogo; }
    QCheckBox* GetCheckBoxDisplayBackground() const { return f_checkBackground; }
    QPushButton* GetButtonSelectBackground() const { return f_buttonSelectBackground; }
    QLabel* GetImageBackground() const { return f_imageBackground; }
    QSpinBox* GetSpinEditCompression() const { return f_spinCompression; }
    QCheckBox* GetCheckBoxShowMeasurementRules() const { return f_checkRules; }
    QCheckBox* GetCheckBoxShowMeasurementTools() const { return f_checkTools; }
    QCheckBox* GetCheckBoxAllowRigEdition() const { return f_checkRigEdition; }
    QCheckBox* GetCheckBoxIncludeShadows() const { return f_checkShadows; }
    QCheckBox* GetCheckBoxShowPicture() const { return f_checkPicture; }
    QLabel* GetImagePicture() const { return f_imagePicture; }
    QCheckBox* GetCheckBoxShowHTML() const { return f_checkHTML; }
    QCheckBox* GetCheckBoxShowSailChart() const { return f_checkSailChart; }
    QPushButton* GetButtonEditSailChart() const { return f_buttonSailChart; }
    QPushButton* GetButtonOk() const { return f_buttonOk; }
    QPushButton* GetButtonCancel() const { return f_buttonCancel; }

protected:
    void showEvent(QShowEvent* p_event) override;
    bool eventFilter(QObject* p_watched, QEvent* p_event) override;

private:
    void BuildControls();
    void PlaceWindow();
    // The picture into p_target from the stream or the file; p_preview shows what was read.
    void LoadImage(const std::string& p_filename, TStream* p_stream, RgbaPicture& p_target,
                   QLabel& p_preview);

    QLineEdit* f_editAuthor = nullptr;
    QLineEdit* f_editDesignerEmail = nullptr;
    QLineEdit* f_editComment = nullptr;
    QCheckBox* f_checkPassword = nullptr;
    QLineEdit* f_editPassword = nullptr;
    QCheckBox* f_checkMaterialSelection = nullptr;
    QCheckBox* f_checkSameMaterial = nullptr;
    QTreeWidget* f_treeMaterials = nullptr;
    QCheckBox* f_checkLogo = nullptr;
    QPushButton* f_buttonSelectLogo = nullptr;
    QLabel* f_imageLogo = nullptr;
    QCheckBox* f_checkBackground = nullptr;
    QPushButton* f_buttonSelectBackground = nullptr;
    QLabel* f_imageBackground = nullptr;
    QSpinBox* f_spinCompression = nullptr;
    QCheckBox* f_checkRules = nullptr;
    QCheckBox* f_checkTools = nullptr;
    QCheckBox* f_checkRigEdition = nullptr;
    QCheckBox* f_checkShadows = nullptr;
    QCheckBox* f_checkPicture = nullptr;
    QPushButton* f_buttonEditPicture = nullptr;
    QLabel* f_imagePicture = nullptr;
    QCheckBox* f_checkHTML = nullptr;
    QPushButton* f_buttonEditHTML = nullptr;
    QCheckBox* f_checkSailChart = nullptr;
    QPushButton* f_buttonSailChart = nullptr;
    QPushButton* f_buttonOk = nullptr;
    QPushButton* f_buttonCancel = nullptr;
};

} // namespace tv
