/*
 * Edits and runs a list of sail adjustments, each linking a measurement-rule value and its target
 * to the sail parameter to be changed. The working list belongs to f_adjuster: the controls are
 * read into its entries, its entries are loaded back into the controls, and GoUpdateSail starts
 * its run. Named configurations are held in f_configAjustementList, read in the constructor and
 * saved in the destructor; choosing one replaces the working list, and saving one also writes that
 * list into the sail. The adjuster reports back through callbacks that refresh the status line,
 * the combos and the list box. While f_filling is set, the guarded combo handlers ignore changes
 * made by the code itself.
 */
#include "geometry_forms/form_triangu_correction.h"

#include "boat/bateau.h"
#include "boat/sail/proprietes_voile.h"
#include "boat/sail/voile_sk.h"
#include "foundation/ui/dialogs.h"
#include "foundation/units.h"
#include "measurement/gauge_parameters.h"
#include "platform/notifier.h"
#include "platform/text_utils.h"
#include "settings/tarvano_software.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <string>
#include <vector>

namespace tv {

namespace {

constexpr int kAdjustWarningBlinkMs = 500;

std::string adjust_trimmed(const std::string& p_text) {
    return std::string(trim_view(p_text));
}

// A combo without a selection gives an empty string, which the callers treat as nothing chosen.
std::string adjust_combo_text(const QComboBox* p_combo) {
    return p_combo->currentIndex() < 0 ? std::string() : p_combo->currentText().toStdString();
}

// findText gives -1 for a text that is not in the list, and that index clears the selection
// instead of leaving an unrelated item chosen.
void adjust_select_text(QComboBox* p_combo, const std::string& p_text) {
    p_combo->setCurrentIndex(p_combo->findText(QString::fromStdString(p_text), Qt::MatchExactly));
}

// New items; the former selection stays when the new items hold its text.
void adjust_refill_combo(QComboBox* p_combo, const std::vector<std::string>& p_items) {
    // The text is taken before clear() removes it. Signals are blocked during the refill, so
    // handlers connected to the combo do not run; a caller whose other controls depend on it has
    // to refresh them itself.
    const std::string ancien = adjust_combo_text(p_combo);
    const QSignalBlocker bloque(p_combo);
    p_combo->clear();
    for (const std::string& item : p_items)
        p_combo->addItem(QString::fromStdString(item));
    // Needed even when nothing was selected before: Qt selects the first item added to an empty
    // combo, and this call puts the former choice, or none, back in its place.
    adjust_select_text(p_combo, ancien);
}

QLabel* adjust_label(const char* p_text, QWidget* p_parent) {
    return new QLabel(QString::fromUtf8(p_text), p_parent);
}

} // namespace

// The order matters: the controls come first because the callbacks and the later steps use them,
// the configurations are loaded before the selector is filled from them, and the folding comes
// last because it needs the unfolded height.
TFormTrianguCorrectionFromMRU::TFormTrianguCorrectionFromMRU(QWidget* p_parent) : QWidget(p_parent) {
    setWindowTitle(QString::fromUtf8(kAdjustWindowCaption));
    BuildControls();

    t_TarvanoSoftware& application = tarvano_software();
    const t_configWindow& placement =
        application.GetSettings().f_config.confWindows.confFormTrianguCorrectionFromMRU;
    // A negative height is taken to mean that no placement is stored, so the window gets a fixed
    // position. Only the position is restored here; the size comes from sizeHint() further down.
    if (placement.height < 0)
        move(170, 53);
    else
        move(placement.left, placement.top);

    f_adjuster.SetmodeAuto(false);
    f_saveConfigOnExit = true;
    // The callbacks capture this and are called by a member of the window. They touch StatusBar1,
    // the combos and the list box, which BuildControls has created by now.
    f_adjuster.SetOnStatus(
        [this](const std::string& p_text) { StatusBar1->showMessage(QString::fromStdString(p_text)); });
    f_adjuster.SetOnRefreshLists([this] { RefreshLists(); });
    f_adjuster.SetOnListChanged([this] { RefreshListBox(); });

    f_configAjustementList = t_configAjustementList::create();
    f_configFilename = config_ajustement_file_path(application.GetSettings().f_config.Paths.MRulesPath);
    try {
        f_configAjustementList->LoadFromFile(f_configFilename);
    } catch (const std::exception& erreur) {
        // Shown once; the list remembers the failure so that the file is never overwritten.
        ShowMessage(erreur.what());
    }
    // Any reordering has to happen before the selector is filled, because a selector entry finds
    // its configuration by position alone.
    f_configAjustementList->Trier();
    FillConfigSelector(0);
    // No radio is checked at this point, so these two calls take their inactive branch: the combos
    // of both modes are disabled and left without a selection until the user or a loaded entry
    // picks a mode.
    RadioButtonAdjustCurveCoefClick();
    RadioButtonResizeOutlineCurveClick();
    // Measured while the box is still unfolded. SetReduced goes back to this height when
    // unfolding, so taking it after the call below would lose the room for the contents.
    f_defaultGroupBoxParamsHeight = GroupBoxParams->sizeHint().height();
    GroupBoxParams->setFixedHeight(f_defaultGroupBoxParamsHeight);
    resize(sizeHint());
    SetReduced(true);
}

// The configurations and the window placement are saved together, under one flag. SetConfigWindow
// is given the top before the left, hence y() ahead of x().
TFormTrianguCorrectionFromMRU::~TFormTrianguCorrectionFromMRU() {
    if (f_saveConfigOnExit) {
        f_configAjustementList->SaveToFileAtExit(f_configFilename);
        tarvano_software().GetSettings().SetConfigWindow(kAdjustWindowPlacement, width(), height(), y(), x(),
                                                         isVisible());
    }
}

// Creates the controls from top to bottom and then connects them. The connections come after the
// initial values, so that setting up a control does not run its handler. The last two steps depend
// on everything before them: the event filter is put on the children that exist by then, and
// RefreshLists fills the combos.
void TFormTrianguCorrectionFromMRU::BuildControls() {
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);

    ToolBarConfig = new QToolBar(this);
    TBXComboBoxItemConfig = new QComboBox(ToolBarConfig);
    TBXComboBoxItemConfig->setMinimumWidth(140);
    ToolBarConfig->addWidget(TBXComboBoxItemConfig);
    TBXItemSave = ToolBarConfig->addAction(QStringLiteral("Save"));
    TBXItemSave->setToolTip(QStringLiteral("Save"));
    TBXItemAdd = ToolBarConfig->addAction(QStringLiteral("Add"));
    TBXItemAdd->setToolTip(QStringLiteral("Add new"));
    TBXItemDelete = ToolBarConfig->addAction(QStringLiteral("Delete"));
    TBXItemDelete->setToolTip(QStringLiteral("Delete"));
    ToolBarConfig->addSeparator();
    TBXLabelItem1 = adjust_label("Adjustments: ", ToolBarConfig);
    ToolBarConfig->addWidget(TBXLabelItem1);
    TBXItemAddMRulesAjustement = ToolBarConfig->addAction(QStringLiteral("Add"));
    TBXItemModifyMRulesAjustement = ToolBarConfig->addAction(QStringLiteral("Modify"));
    TBXSubmenuItemDeleteMRulesAjustement = new QToolButton(ToolBarConfig);
    auto* sousMenu = new QMenu(TBXSubmenuItemDeleteMRulesAjustement);
    TBXItemDeleteMRulesAjustement = sousMenu->addAction(QStringLiteral("Delete"));
    TBXItemClearMRulesAjustementList = sousMenu->addAction(QStringLiteral("Clear"));
    TBXSubmenuItemDeleteMRulesAjustement->setMenu(sousMenu);
    // A click on the button itself runs Delete, while the arrow beside it opens the menu with both
    // commands.
    TBXSubmenuItemDeleteMRulesAjustement->setDefaultAction(TBXItemDeleteMRulesAjustement);
    TBXSubmenuItemDeleteMRulesAjustement->setPopupMode(QToolButton::MenuButtonPopup);
    ToolBarConfig->addWidget(TBXSubmenuItemDeleteMRulesAjustement);
    colonne->addWidget(ToolBarConfig);

    PanelTop = new QWidget(this);
    auto* haut = new QVBoxLayout(PanelTop);
    auto* boucles = new QHBoxLayout;
    Label9 = adjust_label("Max loops number:", PanelTop);
    JvSpinEditLoops = new QSpinBox(PanelTop);
    // The range is set before the value, since a spin box clamps its value to the range in force
    // at that moment.
    JvSpinEditLoops->setRange(kAdjustLoopsMin, kAdjustLoopsMax);
    JvSpinEditLoops->setValue(kAdjustLoopsAtStart);
    boucles->addWidget(Label9);
    boucles->addWidget(JvSpinEditLoops);
    boucles->addStretch(1);
    haut->addLayout(boucles);
    ListBoxMRulesAjustement = new QListWidget(PanelTop);
    // With this policy the list emits customContextMenuRequested instead of handling the menu
    // itself; OpenContextMenu answers it.
    ListBoxMRulesAjustement->setContextMenuPolicy(Qt::CustomContextMenu);
    ListBoxMRulesAjustement->setMinimumHeight(100);
    haut->addWidget(ListBoxMRulesAjustement);
    colonne->addWidget(PanelTop, 1);

    GroupBoxMRuleValue =
        new QGroupBox(QStringLiteral("Select a measurement rule parameter and target value"), this);
    auto* cible = new QHBoxLayout(GroupBoxMRuleValue);
    ComboBoxMRUCurve = new QComboBox(GroupBoxMRuleValue);
    ComboBoxMRUCurve->setMinimumWidth(160);
    Label1 = adjust_label("at", GroupBoxMRuleValue);
    EditNewMRUValue = new QLineEdit(GroupBoxMRuleValue);
    LabelUnite = new QLabel(GroupBoxMRuleValue);
    BitBtnAssignCurrentMRUValue = new QPushButton(GroupBoxMRuleValue);
    BitBtnAssignCurrentMRUValue->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    BitBtnAssignCurrentMRUValue->setToolTip(QStringLiteral("Current value"));
    BitBtnSaveMRulesAjustement =
        new QPushButton(QStringLiteral("Update selected adjustement"), GroupBoxMRuleValue);
    for (QWidget* w :
         std::initializer_list<QWidget*>{ComboBoxMRUCurve, Label1, EditNewMRUValue, LabelUnite,
                                         BitBtnAssignCurrentMRUValue, BitBtnSaveMRulesAjustement})
        cible->addWidget(w);
    colonne->addWidget(GroupBoxMRuleValue);

    GroupBoxParams = new QGroupBox(QStringLiteral("    Select the parameter to modify"), this);
    GroupBoxParams->installEventFilter(this);
    auto* params = new QGridLayout(GroupBoxParams);
    SpeedButtonMaximize = new QPushButton(QStringLiteral("+"), GroupBoxParams);
    SpeedButtonReduce = new QPushButton(QStringLiteral("-"), GroupBoxParams);
    // Both buttons sit at the same spot, outside the grid layout. That works because SetReduced
    // shows one and hides the other.
    for (QPushButton* b : {SpeedButtonMaximize, SpeedButtonReduce}) {
        b->setFixedSize(14, 14);
        b->move(2, 2);
    }
    Label2 = adjust_label("Modification of:\r\n - outline curves\r\n - profiles", GroupBoxParams);
    RadioButtonAdjustCurveCoef = new QRadioButton(QStringLiteral("Adjust curve coefficient"), GroupBoxParams);
    ComboBoxSkeletonCurveName = new QComboBox(GroupBoxParams);
    ComboBoxSkeletonCurveCoef = new QComboBox(GroupBoxParams);
    CheckBoxSymetricalModification =
        new QCheckBox(QStringLiteral("\"Symmetrical\" modification"), GroupBoxParams);
    CheckBoxSymetricalModification->setToolTip(QStringLiteral(
        "If checked, a modification applied to a curve of the sail outline will also be applied to "
        "the opposite curve (a.e. modif. on luff roach also applied on leech roach)"));
    Label3 = adjust_label("Modification of the geometry corner points", GroupBoxParams);
    RadioButtonResizeOutlineCurve = new QRadioButton(QStringLiteral("Change sail outline"), GroupBoxParams);
    ComboBoxOutlineCurveName = new QComboBox(GroupBoxParams);
    ComboBoxMovingPoint = new QComboBox(GroupBoxParams);
    RadioButtonChangeSupportParam = new QRadioButton(QStringLiteral("Change support"), GroupBoxParams);
    RadioButtonChangeSupportParam->setEnabled(false);
    // Mode 2 adjustments come from the automatic edge adjustment only: nothing to choose here.
    ComboBoxSupportParam = new QComboBox(GroupBoxParams);
    ComboBoxSupportParam->setEnabled(false);
    params->setContentsMargins(8, 20, 8, 4);
    params->addWidget(Label2, 0, 0, 1, 3);
    params->addWidget(RadioButtonAdjustCurveCoef, 1, 0);
    Label4 = adjust_label("Curve", GroupBoxParams);
    params->addWidget(Label4, 1, 1);
    params->addWidget(ComboBoxSkeletonCurveName, 1, 2);
    Label5 = adjust_label("Coefficient", GroupBoxParams);
    params->addWidget(Label5, 2, 1);
    params->addWidget(ComboBoxSkeletonCurveCoef, 2, 2);
    params->addWidget(CheckBoxSymetricalModification, 3, 1, 1, 2);
    params->addWidget(Label3, 4, 0, 1, 3);
    params->addWidget(RadioButtonResizeOutlineCurve, 5, 0);
    Label6 = adjust_label("Outline part", GroupBoxParams);
    params->addWidget(Label6, 5, 1);
    params->addWidget(ComboBoxOutlineCurveName, 5, 2);
    Label7 = adjust_label("Moving point(s)", GroupBoxParams);
    params->addWidget(Label7, 6, 1);
    params->addWidget(ComboBoxMovingPoint, 6, 2);
    params->addWidget(RadioButtonChangeSupportParam, 7, 0);
    Label8 = adjust_label("Param", GroupBoxParams);
    params->addWidget(Label8, 7, 1);
    params->addWidget(ComboBoxSupportParam, 7, 2);
    BitBtnSaveAsNewAdjustement = new QPushButton(QStringLiteral("Add new adjustement"), GroupBoxParams);
    params->addWidget(BitBtnSaveAsNewAdjustement, 8, 2);
    colonne->addWidget(GroupBoxParams);

    PanelButtons = new QWidget(this);
    auto* boutons = new QHBoxLayout(PanelButtons);
    JvBehaviorLabelWarning = adjust_label("Warning", PanelButtons);
    JvBehaviorLabelWarning->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    // A label has no clicked signal, so eventFilter catches the mouse release on it.
    JvBehaviorLabelWarning->installEventFilter(this);
    JvBehaviorLabelWarning->setVisible(false);
    BitBtnRestore = new QPushButton(QStringLiteral("Restore previous parameters"), PanelButtons);
    BitBtnRestore->setEnabled(false);
    BitBtnCancel = new QPushButton(QStringLiteral("Cancel"), PanelButtons);
    BitBtnCancel->setEnabled(false);
    BitBtnGo = new QPushButton(QStringLiteral("Adjust"), PanelButtons);
    boutons->addWidget(JvBehaviorLabelWarning);
    boutons->addStretch(1);
    boutons->addWidget(BitBtnRestore);
    boutons->addWidget(BitBtnCancel);
    boutons->addWidget(BitBtnGo);
    colonne->addWidget(PanelButtons);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    colonne->addWidget(StatusBar1);

    TBXPopupMenuAdjustments = new QMenu(this);
    f_blinkTimer = new QTimer(this);
    f_blinkTimer->setInterval(kAdjustWarningBlinkMs);
    // Each tick flips the visibility. Stopping the timer can leave the label in either state, so
    // whoever stops it has to hide the label as well.
    connect(f_blinkTimer, &QTimer::timeout, this,
            [this] { JvBehaviorLabelWarning->setVisible(!JvBehaviorLabelWarning->isVisible()); });

    // The guard keeps FillConfigSelector, which clears and refills this combo, from replacing the
    // working list through the handler.
    connect(TBXComboBoxItemConfig, &QComboBox::currentIndexChanged, this, [this] {
        if (!f_filling)
            TBXComboBoxItemConfigChange();
    });
    connect(TBXItemSave, &QAction::triggered, this, [this] { TBXItemSaveClick(); });
    connect(TBXItemAdd, &QAction::triggered, this, [this] { TBXItemAddClick(); });
    connect(TBXItemDelete, &QAction::triggered, this, [this] { TBXItemDeleteClick(); });
    connect(TBXItemAddMRulesAjustement, &QAction::triggered, this, [this] { AddMRulesAjustementClick(); });
    connect(TBXItemModifyMRulesAjustement, &QAction::triggered, this,
            [this] { ModifyMRulesAjustementClick(); });
    connect(TBXItemDeleteMRulesAjustement, &QAction::triggered, this,
            [this] { DeleteMRulesAjustementClick(); });
    connect(TBXItemClearMRulesAjustementList, &QAction::triggered, this,
            [this] { ClearMRulesAjustementListClick(); });
    // Passes later changes on at once. The start value was set before this connection, so it
    // reaches the adjuster when GoUpdateSail sends the number again before a run.
    connect(JvSpinEditLoops, &QSpinBox::valueChanged, this,
            [this](int p_value) { f_adjuster.SetNbLoops(p_value); });
    connect(ListBoxMRulesAjustement, &QListWidget::itemClicked, this,
            [this] { ListBoxMRulesAjustementClick(); });
    connect(ListBoxMRulesAjustement, &QListWidget::customContextMenuRequested, this,
            [this](const QPoint& p_position) { OpenContextMenu(p_position); });
    // Choosing a rule puts its current value in the target box as a starting point. The guard lets
    // LoadControlsFromRow select the rule of a stored entry without this happening.
    connect(ComboBoxMRUCurve, &QComboBox::currentIndexChanged, this, [this] {
        if (!f_filling)
            AssignCurrentMRUValueClick();
    });
    connect(EditNewMRUValue, &QLineEdit::returnPressed, this, [this] { ModifyMRulesAjustementClick(); });
    connect(BitBtnAssignCurrentMRUValue, &QPushButton::clicked, this,
            [this] { AssignCurrentMRUValueClick(); });
    connect(BitBtnSaveMRulesAjustement, &QPushButton::clicked, this,
            [this] { ModifyMRulesAjustementClick(); });
    connect(SpeedButtonMaximize, &QPushButton::clicked, this, [this] { SetReduced(false); });
    connect(SpeedButtonReduce, &QPushButton::clicked, this, [this] { SetReduced(true); });
    connect(RadioButtonAdjustCurveCoef, &QRadioButton::toggled, this,
            [this] { RadioButtonAdjustCurveCoefClick(); });
    connect(RadioButtonResizeOutlineCurve, &QRadioButton::toggled, this,
            [this] { RadioButtonResizeOutlineCurveClick(); });
    // Unlike the rule combo, this one has no f_filling guard: LoadControlsFromRow relies on the
    // handler to refill the coefficients when it selects a curve. The same holds for the outline
    // combo below.
    connect(ComboBoxSkeletonCurveName, &QComboBox::currentIndexChanged, this,
            [this] { ComboBoxSkeletonCurveNameChange(); });
    connect(ComboBoxOutlineCurveName, &QComboBox::currentIndexChanged, this,
            [this] { ComboBoxOutlineCurveNameChange(); });
    connect(BitBtnSaveAsNewAdjustement, &QPushButton::clicked, this, [this] { AddMRulesAjustementClick(); });
    connect(BitBtnRestore, &QPushButton::clicked, this, [this] { BitBtnRestoreClick(); });
    // Cancel does not stop anything by itself; it sets a flag in the adjuster, the same one that
    // Escape sets.
    connect(BitBtnCancel, &QPushButton::clicked, this, [this] { f_adjuster.SetSortieBoucle(true); });
    connect(BitBtnGo, &QPushButton::clicked, this, [this] { GoUpdateSail(true); });

    // Takes a pointer to a member function, so that each menu entry needs only its text and its
    // handler, and the menu can share handlers with the toolbar.
    const auto commande = [this](const char* p_texte, void (TFormTrianguCorrectionFromMRU::*p_handler)()) {
        QAction* action = TBXPopupMenuAdjustments->addAction(QString::fromUtf8(p_texte));
        connect(action, &QAction::triggered, this, [this, p_handler] { (this->*p_handler)(); });
    };
    commande("Delete", &TFormTrianguCorrectionFromMRU::DeleteMRulesAjustementClick);
    commande("Delete all", &TFormTrianguCorrectionFromMRU::ClearMRulesAjustementListClick);
    commande("Clear", &TFormTrianguCorrectionFromMRU::ClearMRulesAjustementListClick);
    commande("Move up", &TFormTrianguCorrectionFromMRU::MoveUpClick);
    commande("Move down", &TFormTrianguCorrectionFromMRU::MoveDownClick);
    commande("Set target values to current values",
             &TFormTrianguCorrectionFromMRU::SetTargetsToCurrentValuesClick);

    // The window sees the keys before its controls (Escape cancels a running search).
    for (QWidget* enfant : findChildren<QWidget*>())
        enfant->installEventFilter(this);

    // The lists that do not depend on the engine are there from the start.
    RefreshLists();
}

// ---- refresh -----------------------------------------------------------------------------------

void TFormTrianguCorrectionFromMRU::showEvent(QShowEvent* p_event) {
    QWidget::showEvent(p_event);
    // The adjuster is told that the window is visible before MAJ asks it for an update; hideEvent
    // takes this back.
    f_adjuster.SetVisible(true);
    MAJ();
}

void TFormTrianguCorrectionFromMRU::hideEvent(QHideEvent* p_event) {
    f_adjuster.SetVisible(false);
    QWidget::hideEvent(p_event);
}

// Does nothing unless the adjuster is marked as out of date. The warning label is brought up to
// date before the adjuster's own update runs.
void TFormTrianguCorrectionFromMRU::MAJ() {
    if (!f_adjuster.Getinvalide())
        return;
    UpdateWarningLabel();
    f_adjuster.MAJ();
}

void TFormTrianguCorrectionFromMRU::UpdateWarningLabel() {
    // Hidden first, so that a label caught in its visible phase does not stay on screen once the
    // timer stops. When the warning applies, the next timer tick shows it again.
    JvBehaviorLabelWarning->setVisible(false);
    bool associee = true;
    t_bateau* bateau = f_adjuster.GetBateau();
    if (bateau != nullptr) {
        const int32_t indice = bateau->Getliste_voiles().getIndiceVoile(f_adjuster.GetvoileSk());
        if (indice >= 0)
            associee = bateau->Getliste_voiles().get_indiceTriBateau(indice) != -1;
    }
    if (associee)
        f_blinkTimer->start();
    else
        f_blinkTimer->stop();
}

void TFormTrianguCorrectionFromMRU::JvBehaviorLabelWarningClick() {
    ShowMessage(kAdjustAssociationWarning);
}

// Refills the combos from the gauge parameters and the fixed curve names, keeping each selection
// whose text still exists. Without gauge parameters the rule combo ends up empty, while the curve
// combos are filled all the same.
void TFormTrianguCorrectionFromMRU::RefreshLists() {
    f_filling = true;
    LabelUnite->clear();
    std::vector<std::string> regles;
    if (t_gaugeParameters* gauge = f_adjuster.GetGaugeParameters()) {
        const TStringList& noms = gauge->nomsPolygoneUsedForGauge();
        for (int i = 0; i < noms.GetCount(); ++i)
            regles.push_back(noms[i]);
    }
    adjust_refill_combo(ComboBoxMRUCurve, regles);
    std::vector<std::string> courbes;
    // Two suffixes times four outline parts give 8 names, each the part, a space and the suffix;
    // the profiles entry makes 9. The part has to come first, because
    // ComboBoxSkeletonCurveNameChange recognises luff and leech by the start of the name.
    for (const char* suffixe : {kMRuleCoefRoach, kMRuleCoefTwist})
        for (const char* partie : {kAdjustPartLuff, kAdjustPartLeech, kAdjustPartFoot, kAdjustPartHead})
            courbes.push_back(std::string(partie) + " " + suffixe);
    courbes.emplace_back(kMRuleCoefProfiles);
    adjust_refill_combo(ComboBoxSkeletonCurveName, courbes);
    adjust_refill_combo(ComboBoxOutlineCurveName,
                        {kAdjustPartLuff, kAdjustPartLeech, kAdjustPartFoot, kAdjustPartHead});
    ComboBoxSupportParam->clear();
    f_filling = false;
    // adjust_refill_combo blocked the signals of the two curve combos, so the lists that depend on
    // them are refreshed by hand.
    ComboBoxSkeletonCurveNameChange();
    ComboBoxOutlineCurveNameChange();
}

// Offers the coefficients that fit the chosen curve: two common ones, then four that depend on the
// kind of curve. A coefficient already chosen survives the change only if the new list has it too,
// as the two common ones do.
void TFormTrianguCorrectionFromMRU::ComboBoxSkeletonCurveNameChange() {
    const std::string courbe = adjust_combo_text(ComboBoxSkeletonCurveName);
    std::vector<std::string> coefs{kMRuleCoefCamber, kMRuleCoefPosition};
    // rfind with position 0 can only match at the very start, so this is a test for a prefix.
    // Foot, head, the profiles and an empty selection all take the other branch.
    if (courbe.rfind(kAdjustPartLuff, 0) == 0 || courbe.rfind(kAdjustPartLeech, 0) == 0)
        coefs.insert(coefs.end(), {kMRuleCoefBottomCamber, kMRuleCoefUpperCamber, kMRuleCoefBottomTgt,
                                   kMRuleCoefUpperTgt});
    else
        coefs.insert(coefs.end(), {kMRuleCoefFront, kMRuleCoefBack, kMRuleCoefFwdTgt, kMRuleCoefAftTgt});
    adjust_refill_combo(ComboBoxSkeletonCurveCoef, coefs);
}

// Offers the start point, the end point, or both joined into one text, for the chosen outline
// part. Without gauge parameters, a chosen part or a matching curve, the list is emptied. The text
// chosen here is what ReadAjustementFromControls stores in f_param2.
void TFormTrianguCorrectionFromMRU::ComboBoxOutlineCurveNameChange() {
    std::vector<std::string> points;
    const std::string partie = adjust_combo_text(ComboBoxOutlineCurveName);
    t_gaugeParameters* gauge = f_adjuster.GetGaugeParameters();
    if (gauge != nullptr && !partie.empty()) {
        const int32_t indice = gauge->MarkageCourbes().Get_indexCourbe(partie);
        if (const t_markageCourbe* courbe = gauge->MarkageCourbes().Get(indice)) {
            points = {courbe->NomPointDep, courbe->NomPointArr,
                      courbe->NomPointDep + kAdjustPointsJoin + courbe->NomPointArr};
        }
    }
    adjust_refill_combo(ComboBoxMovingPoint, points);
}

// ---- mode radios -------------------------------------------------------------------------------

void TFormTrianguCorrectionFromMRU::RadioButtonAdjustCurveCoefClick() {
    const bool actif = RadioButtonAdjustCurveCoef->isChecked();
    ComboBoxSkeletonCurveName->setEnabled(actif);
    ComboBoxSkeletonCurveCoef->setEnabled(actif);
    // The switch from one mode to the other runs both toggled handlers, one with true and one with
    // false. Both clear the combos of the mode being left, so their order does not matter.
    if (actif) {
        for (QComboBox* autre : {ComboBoxOutlineCurveName, ComboBoxMovingPoint, ComboBoxSupportParam}) {
            autre->setEnabled(false);
            autre->setCurrentIndex(-1);
        }
    } else {
        ComboBoxSkeletonCurveName->setCurrentIndex(-1);
        ComboBoxSkeletonCurveCoef->setCurrentIndex(-1);
    }
}

void TFormTrianguCorrectionFromMRU::RadioButtonResizeOutlineCurveClick() {
    const bool actif = RadioButtonResizeOutlineCurve->isChecked();
    ComboBoxOutlineCurveName->setEnabled(actif);
    ComboBoxMovingPoint->setEnabled(actif);
    // Mirrors the handler above: only the chosen mode keeps combos that are enabled and hold a
    // selection, so no choice from the other mode stays on display.
    if (actif) {
        for (QComboBox* autre :
             {ComboBoxSkeletonCurveName, ComboBoxSkeletonCurveCoef, ComboBoxSupportParam}) {
            autre->setEnabled(false);
            autre->setCurrentIndex(-1);
        }
    } else {
        ComboBoxOutlineCurveName->setCurrentIndex(-1);
        ComboBoxMovingPoint->setCurrentIndex(-1);
    }
}

// ---- values --------------------------------------------------------------------------------------

bool TFormTrianguCorrectionFromMRU::CurrentRuleValue(const std::string& p_rule, float& pv_valeur,
                                                     t_TypeMesure& pv_type) {
    // The outputs get defaults before any early return. A caller that goes on after a false
    // result, as ReadAjustementFromControls does, then still has a usable type, the length.
    pv_valeur = 0.0f;
    pv_type = TM_LONGUEUR;
    t_gaugeParameters* gauge = f_adjuster.GetGaugeParameters();
    if (gauge == nullptr || p_rule.empty())
        return false;
    std::string unite;
    t_TypeMesure type = TM_LONGUEUR;
    if (!gauge->RetourneValeurGauge(p_rule, pv_valeur, unite, type))
        return false;
    pv_type = type;
    return true;
}

// Writes the rule's current value as an editable number, converted from the internal unit to the
// one displayed for its type, with the symbol in the label beside it. A rule without a value
// clears both.
void TFormTrianguCorrectionFromMRU::ShowRuleValue(const std::string& p_rule) {
    float valeur = 0.0f;
    t_TypeMesure type = TM_LONGUEUR;
    if (!CurrentRuleValue(p_rule, valeur, type)) {
        EditNewMRUValue->clear();
        LabelUnite->clear();
        return;
    }
    const t_Unite affichage = tarvano_software().GetUnitForMeasureType(type, true);
    EditNewMRUValue->setText(QString::fromStdString(
        format_measure(internal_unit_of_measure(type), affichage, type, valeur, 3, false)));
    LabelUnite->setText(QString::fromStdString(unit_symbol(affichage, type, true, false)));
}

void TFormTrianguCorrectionFromMRU::AssignCurrentMRUValueClick() {
    const std::string regle = adjust_combo_text(ComboBoxMRUCurve);
    if (!regle.empty())
        ShowRuleValue(regle);
}

// Fills the entry and returns true only if every part could be read. It does not stop at the first
// gap: the parts that are readable are stored even when the result is false.
// AddMRulesAjustementClick therefore reads into a new entry that it can drop, while
// ModifyMRulesAjustementClick reads straight into the list.
bool TFormTrianguCorrectionFromMRU::ReadAjustementFromControls(t_MRulesAjustement& pv_ajustement) {
    bool valide = true;
    pv_ajustement.f_targetParam = adjust_combo_text(ComboBoxMRUCurve);
    if (pv_ajustement.f_targetParam.empty())
        valide = false;
    float courante = 0.0f;
    t_TypeMesure type = TM_LONGUEUR;
    // Called for the type alone, which decides the unit the typed text is read in. It has to be
    // the type of the rule just chosen, as an angle and a length are not displayed in the same
    // unit.
    CurrentRuleValue(pv_ajustement.f_targetParam, courante, type);
    const t_Unite affichage = tarvano_software().GetUnitForMeasureType(type, true);
    int32_t erreur = 0;
    const float valeur =
        parse_measure_checked(EditNewMRUValue->text().trimmed().toStdString(), internal_unit_of_measure(type),
                              affichage, type, pv_ajustement.f_targetValue, erreur);
    // A text that cannot be read leaves the target as it was, which for an existing entry is its
    // former value.
    if (erreur != 0)
        valide = false;
    else
        pv_ajustement.f_targetValue = valeur;
    // An empty selection marks the entry as invalid but does not wipe the parameter already stored
    // in it.
    const auto prendre = [&](const QComboBox* p_combo, std::string& pv_param) {
        const std::string texte = adjust_combo_text(p_combo);
        if (texte.empty())
            valide = false;
        else
            pv_param = texte;
    };
    // f_mode decides what the two parameters mean: curve and coefficient for 0, outline part and
    // moving point for 1, a support parameter alone for 2. LoadControlsFromRow has to follow the
    // same scheme.
    if (RadioButtonAdjustCurveCoef->isChecked()) {
        pv_ajustement.f_mode = 0;
        prendre(ComboBoxSkeletonCurveName, pv_ajustement.f_param1);
        prendre(ComboBoxSkeletonCurveCoef, pv_ajustement.f_param2);
    } else if (RadioButtonResizeOutlineCurve->isChecked()) {
        pv_ajustement.f_mode = 1;
        prendre(ComboBoxOutlineCurveName, pv_ajustement.f_param1);
        prendre(ComboBoxMovingPoint, pv_ajustement.f_param2);
    } else if (RadioButtonChangeSupportParam->isChecked()) {
        pv_ajustement.f_mode = 2;
        prendre(ComboBoxSupportParam, pv_ajustement.f_param1);
        pv_ajustement.f_param2.clear();
    } else {
        valide = false;
    }
    pv_ajustement.f_symetricalModification = CheckBoxSymetricalModification->isChecked();
    return valide;
}

// ---- the list ------------------------------------------------------------------------------------

void TFormTrianguCorrectionFromMRU::RefreshListBox() {
    // The row is read here, before the rebuild, because clearing the list box loses the current
    // row.
    RefreshListBoxSelecting(ListBoxMRulesAjustement->currentRow());
}

// Rebuilds the list box from the working list and selects p_row, loading that entry into the
// controls. A negative row, or one past the end after entries were removed, leaves nothing
// selected and the controls untouched. With 3 entries, rows 0 to 2 are accepted.
void TFormTrianguCorrectionFromMRU::RefreshListBoxSelecting(int p_row) {
    const int ancienne = p_row;
    t_MRulesAjustementList& liste = f_adjuster.GetMRulesAjustementList();
    const QSignalBlocker bloque(ListBoxMRulesAjustement);
    ListBoxMRulesAjustement->clear();
    for (int32_t i = 0; i < liste.GetCount(); ++i)
        ListBoxMRulesAjustement->addItem(
            QString::fromStdString(liste.get_element(i)->toString(f_adjuster.GetGaugeParameters())));
    if (ancienne >= 0 && ancienne < liste.GetCount()) {
        // Selecting a row from code does not emit itemClicked, so the controls have to be loaded
        // explicitly.
        ListBoxMRulesAjustement->setCurrentRow(ancienne);
        LoadControlsFromRow(ancienne);
    } else {
        ListBoxMRulesAjustement->setCurrentRow(-1);
    }
}

// The reverse of ReadAjustementFromControls: shows a stored entry in the controls. A row without
// an entry leaves them as they are.
void TFormTrianguCorrectionFromMRU::LoadControlsFromRow(int32_t p_row) {
    const t_MRulesAjustement* a = f_adjuster.GetMRulesAjustementList().get_element(p_row);
    if (a == nullptr)
        return;
    // Selecting the rule is not a choice by the user here, so f_filling keeps
    // AssignCurrentMRUValueClick out: the box must show the target of the entry, not the rule's
    // current value.
    f_filling = true;
    adjust_select_text(ComboBoxMRUCurve, a->f_targetParam);
    f_filling = false;
    float courante = 0.0f;
    t_TypeMesure type = TM_LONGUEUR;
    // The current value itself is not shown; the call supplies the type needed to display the
    // stored target. If the rule has no value at present, the box and the unit stay empty although
    // the entry keeps its target.
    if (CurrentRuleValue(a->f_targetParam, courante, type)) {
        const t_Unite affichage = tarvano_software().GetUnitForMeasureType(type, true);
        EditNewMRUValue->setText(QString::fromStdString(
            format_measure(internal_unit_of_measure(type), affichage, type, a->f_targetValue, 3, false)));
        LabelUnite->setText(QString::fromStdString(unit_symbol(affichage, type, true, false)));
    } else {
        EditNewMRUValue->clear();
        LabelUnite->clear();
    }
    if (a->f_mode == 0) {
        // Checking the radio runs the toggled handlers, which enable this mode's combos and clear
        // those of the mode left.
        RadioButtonAdjustCurveCoef->setChecked(true);
        // The curve has to be selected before the coefficient: its change handler rebuilds the
        // coefficient list, and a coefficient that is not yet in the list could not be selected.
        adjust_select_text(ComboBoxSkeletonCurveName, a->f_param1);
        adjust_select_text(ComboBoxSkeletonCurveCoef, a->f_param2);
    } else if (a->f_mode == 1) {
        RadioButtonResizeOutlineCurve->setChecked(true);
        // The same order as in mode 0: the outline part fills the list of moving points from which
        // the next line selects.
        adjust_select_text(ComboBoxOutlineCurveName, a->f_param1);
        adjust_select_text(ComboBoxMovingPoint, a->f_param2);
    } else if (a->f_mode == 2) {
        RadioButtonChangeSupportParam->setChecked(true);
    }
    CheckBoxSymetricalModification->setChecked(a->f_symetricalModification);
}

void TFormTrianguCorrectionFromMRU::ListBoxMRulesAjustementClick() {
    LoadControlsFromRow(ListBoxMRulesAjustement->currentRow());
}

void TFormTrianguCorrectionFromMRU::OpenContextMenu(const QPoint& p_position) {
    // The row is -1 when the click falls below the last entry. The selection then stays as it was
    // and the menu still opens.
    const int ligne = ListBoxMRulesAjustement->indexAt(p_position).row();
    if (ligne >= 0) {
        ListBoxMRulesAjustement->setCurrentRow(ligne);
        LoadControlsFromRow(ligne);
    }
    // The position is relative to the viewport of the list, not to its frame, so it is converted
    // from there to screen coordinates.
    TBXPopupMenuAdjustments->popup(ListBoxMRulesAjustement->viewport()->mapToGlobal(p_position));
}

// Reads the controls into a new entry and moves it into the list only if it is complete; otherwise
// the entry is dropped at the end of the method. In that case the row stays -1 and the list loses
// its selection, while the texts in the controls remain for correction.
void TFormTrianguCorrectionFromMRU::AddMRulesAjustementClick() {
    auto nouveau = std::make_unique<t_MRulesAjustement>();
    const bool valide = ReadAjustementFromControls(*nouveau);
    t_MRulesAjustementList& liste = f_adjuster.GetMRulesAjustementList();
    int ligne = -1;
    if (valide)
        ligne = liste.ajouter(std::move(nouveau));
    RefreshListBoxSelecting(ligne);
}

// Writes the controls into the selected entry, in place. Without a selected entry it adds a new
// one instead, so Enter in the target box works in both situations.
void TFormTrianguCorrectionFromMRU::ModifyMRulesAjustementClick() {
    const int ligne = ListBoxMRulesAjustement->currentRow();
    t_MRulesAjustement* a = f_adjuster.GetMRulesAjustementList().get_element(ligne);
    if (a == nullptr) {
        AddMRulesAjustementClick();
        return;
    }
    ReadAjustementFromControls(*a);
    // Reloads the controls from the entry as it was stored. After an unreadable target, the box
    // goes back to the value that was kept.
    RefreshListBox();
}

void TFormTrianguCorrectionFromMRU::DeleteMRulesAjustementClick() {
    const int ligne = ListBoxMRulesAjustement->currentRow();
    if (ligne >= 0)
        f_adjuster.GetMRulesAjustementList().supprimer(ligne);
    // Nothing is selected afterwards; otherwise the next run would write the controls, which still
    // show the deleted entry, over the entry that took its row.
    RefreshListBoxSelecting(-1);
}

void TFormTrianguCorrectionFromMRU::ClearMRulesAjustementListClick() {
    f_adjuster.GetMRulesAjustementList().vider();
    RefreshListBoxSelecting(-1);
}

void TFormTrianguCorrectionFromMRU::MoveUpClick() {
    const int ligne = ListBoxMRulesAjustement->currentRow();
    // The first row has nowhere to go, and no selection gives -1, so both are left out by this
    // test.
    if (ligne >= 1)
        f_adjuster.GetMRulesAjustementList().MoveUp(ligne);
    RefreshListBoxSelecting(-1);
}

void TFormTrianguCorrectionFromMRU::MoveDownClick() {
    const int ligne = ListBoxMRulesAjustement->currentRow();
    // The last entry cannot move down: with 3 entries, rows 0 and 1 pass the test and row 2 does
    // not.
    if (ligne >= 0 && ligne < f_adjuster.GetMRulesAjustementList().GetCount() - 1)
        f_adjuster.GetMRulesAjustementList().MoveDown(ligne);
    RefreshListBoxSelecting(-1);
}

// Makes each target equal to what the rule measures now, so a single target can then be changed
// while the others hold their values. Entries whose rule gives no value keep their old target.
void TFormTrianguCorrectionFromMRU::SetTargetsToCurrentValuesClick() {
    t_MRulesAjustementList& liste = f_adjuster.GetMRulesAjustementList();
    for (int32_t i = 0; i < liste.GetCount(); ++i) {
        t_MRulesAjustement* a = liste.get_element(i);
        float valeur = 0.0f;
        t_TypeMesure type = TM_LONGUEUR;
        if (CurrentRuleValue(a->f_targetParam, valeur, type))
            a->f_targetValue = valeur;
    }
    // Also reloads the selected entry into the controls. The target box would otherwise keep the
    // old number, and GoUpdateSail would write it back into the entry.
    RefreshListBox();
}

// ---- folding -------------------------------------------------------------------------------------

void TFormTrianguCorrectionFromMRU::SetReduced(bool p_reduced) {
    // Worked out from the old state, so it must come before f_reduced changes. A call that asks
    // for the present state gives equal heights and leaves the window size alone.
    const int avant = f_reduced ? f_reducedGroupBoxParamsHeight : f_defaultGroupBoxParamsHeight;
    const int apres = p_reduced ? f_reducedGroupBoxParamsHeight : f_defaultGroupBoxParamsHeight;
    f_reduced = p_reduced;
    for (QWidget* enfant : GroupBoxParams->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (enfant != SpeedButtonMaximize && enfant != SpeedButtonReduce)
            enfant->setVisible(!p_reduced);
    GroupBoxParams->setFixedHeight(apres);
    SpeedButtonMaximize->setVisible(p_reduced);
    SpeedButtonReduce->setVisible(!p_reduced);
    // The buttons lie on top of the box without a place in its layout, so they are raised above
    // the other children to stay visible and clickable.
    SpeedButtonMaximize->raise();
    SpeedButtonReduce->raise();
    if (apres != avant)
        resize(width(), height() + apres - avant);
}

// ---- configurations ------------------------------------------------------------------------------

void TFormTrianguCorrectionFromMRU::FillConfigSelector(int32_t p_index) {
    f_filling = true;
    TBXComboBoxItemConfig->clear();
    TBXComboBoxItemConfig->addItem(QString::fromUtf8(kAdjustConfigDefault));
    for (int32_t i = 0; i < f_configAjustementList->GetCount(); ++i)
        TBXComboBoxItemConfig->addItem(QString::fromStdString(f_configAjustementList->get_element(i)->f_nom));
    TBXComboBoxItemConfig->setCurrentIndex(p_index);
    f_filling = false;
    f_adjuster.SetDefaultConfigurationSelected(p_index <= 0);
}

// Replaces the working list with the one stored in the sail for the default entry, or with a saved
// configuration for the others. Edits in the working list that were not saved are lost.
void TFormTrianguCorrectionFromMRU::TBXComboBoxItemConfigChange() {
    const int indice = TBXComboBoxItemConfig->currentIndex();
    f_adjuster.SetDefaultConfigurationSelected(indice <= 0);
    t_MRulesAjustementList& liste = f_adjuster.GetMRulesAjustementList();
    if (indice <= 0) {
        // Emptied first, so that the default entry without a sail, or with a stored list that
        // fails to load, does not go on showing the previous configuration.
        liste.vider();
        if (t_VoileSk* voile = f_adjuster.GetvoileSk()) {
            int32_t position = 0;
            try {
                liste.LoadFromStringList(voile->GetProprietesVoile().GetdefaultMRulesAjustementList(),
                                         position);
            } catch (const std::exception& erreur) {
                // An unreadable stored list is only logged: the selection still completes, and the
                // loop number and list box are refreshed below.
                Log(std::string("Sail adjustment: the sail's stored adjustment list could not be read: ") +
                    erreur.what());
            }
        }
    } else {
        // Selector entry 1 is configuration 0, hence the subtraction of one.
        const t_MRulesAjustementList* config = f_configAjustementList->get_element(indice - 1);
        if (config == nullptr)
            return;
        liste.copyfrom(*config);
    }
    // The spin box passes a changed value on to the adjuster through its valueChanged connection.
    JvSpinEditLoops->setValue(liste.f_NbLoops);
    RefreshListBoxSelecting(liste.GetCount() > 0 ? 0 : -1);
}

// Writes the working list into the sail's properties, from where the default entry reads it back,
// and marks the sail as modified. The old lines are cleared first so that none of them remain
// behind the new ones. Without a sail it does nothing.
void TFormTrianguCorrectionFromMRU::StoreWorkingListInSail() {
    t_VoileSk* voile = f_adjuster.GetvoileSk();
    if (voile == nullptr)
        return;
    TStringList& lignes = voile->GetProprietesVoile().GetdefaultMRulesAjustementList();
    lignes.Clear();
    f_adjuster.GetMRulesAjustementList().SaveToStringList(lignes);
    voile->SetVoileModified(true);
}

// Overwrites the selected configuration when its name is confirmed, and creates a further one when
// another name is entered, leaving the old one untouched. The default entry cannot be overwritten,
// so saving it goes through TBXItemAddClick. Cancelling the dialog changes nothing.
void TFormTrianguCorrectionFromMRU::TBXItemSaveClick() {
    const int indice = TBXComboBoxItemConfig->currentIndex();
    t_MRulesAjustementList* config = f_configAjustementList->get_element(indice - 1);
    if (indice <= 0 || config == nullptr) {
        TBXItemAddClick();
        return;
    }
    std::string nom = config->f_nom;
    if (!input_query_dialog("Save adjustment config",
                            "Configuration name (if you want to leave it like it is, just press ok)", nom,
                            180))
        return;
    nom = adjust_trimmed(nom);
    // Selector entry 3 gives index 2. With the name unchanged, configuration 2 is rewritten and
    // entry 3 selected again; with a new name, the index returned by ajouter takes its place.
    int32_t cible = indice - 1;
    // Both names are compared trimmed, so a space added at either end does not create a second
    // configuration.
    if (nom != adjust_trimmed(config->f_nom))
        cible = f_configAjustementList->ajouter(std::make_unique<t_MRulesAjustementList>());
    t_MRulesAjustementList& enregistree = *f_configAjustementList->get_element(cible);
    enregistree.vider();
    enregistree.copyfrom(f_adjuster.GetMRulesAjustementList());
    // The loop number and the name are set after copyfrom, so that the values from the box and the
    // dialog win over whatever came with the copied list.
    enregistree.f_NbLoops = JvSpinEditLoops->value();
    enregistree.f_nom = nom;
    // Selects the saved configuration without reloading the working list, which already has its
    // contents.
    FillConfigSelector(cible + 1);
    StoreWorkingListInSail();
}

void TFormTrianguCorrectionFromMRU::TBXItemAddClick() {
    std::string nom = "NewConfig";
    if (!input_query_dialog("New MRules adjustment config",
                            "Enter a name for this new adjustment configuration", nom, 180))
        return;
    auto config = std::make_unique<t_MRulesAjustementList>();
    config->copyfrom(f_adjuster.GetMRulesAjustementList());
    config->f_NbLoops = JvSpinEditLoops->value();
    config->f_nom = nom;
    // The pointer is moved into the list here, so config must not be used afterwards; the returned
    // index is what identifies the new configuration.
    const int32_t indice = f_configAjustementList->ajouter(std::move(config));
    FillConfigSelector(indice + 1);
    StoreWorkingListInSail();
}

void TFormTrianguCorrectionFromMRU::TBXItemDeleteClick() {
    const int indice = TBXComboBoxItemConfig->currentIndex();
    // The default entry, at 0, has no configuration behind it and cannot be deleted.
    if (indice <= 0 || indice - 1 >= f_configAjustementList->GetCount())
        return;
    f_configAjustementList->supprimer(indice - 1);
    // Goes back to the default entry in the selector only; the working list keeps the adjustments
    // it has.
    FillConfigSelector(0);
}

// ---- the run -------------------------------------------------------------------------------------

void TFormTrianguCorrectionFromMRU::GoUpdateSail(bool p_refreshInterface) {
    t_MRulesAjustementList& liste = f_adjuster.GetMRulesAjustementList();
    // An empty list takes the controls as its first entry, and a selected entry is updated from
    // them. With entries but no selection, the list runs as it stands, since the controls belong
    // to no entry.
    if (liste.GetCount() == 0)
        AddMRulesAjustementClick();
    else if (ListBoxMRulesAjustement->currentRow() >= 0)
        ModifyMRulesAjustementClick();
    f_adjuster.SetNbLoops(JvSpinEditLoops->value());
    // Adjust is disabled so that a second run cannot be started from the button during the first,
    // and Cancel is enabled only for the length of the run.
    BitBtnGo->setEnabled(false);
    BitBtnCancel->setEnabled(true);
    BitBtnGo->setCursor(Qt::WaitCursor);
    try {
        f_adjuster.GoUpdateSail(p_refreshInterface);
    } catch (...) {
        BitBtnGo->unsetCursor();
        BitBtnGo->setEnabled(true);
        BitBtnCancel->setEnabled(false);
        throw;
    }
    BitBtnGo->unsetCursor();
    BitBtnGo->setEnabled(true);
    BitBtnCancel->setEnabled(false);
    // Restore follows the adjuster only after a positive result. After any other result the button
    // keeps its state, so an earlier run can still be undone.
    if (f_adjuster.GetresAjustement() > 0)
        BitBtnRestore->setEnabled(f_adjuster.GetRestoreEnabled());
    RefreshListBox();
}

// One step back only: the button is disabled once used, until another run enables it again.
void TFormTrianguCorrectionFromMRU::BitBtnRestoreClick() {
    f_adjuster.RestorePreviousParameters();
    BitBtnRestore->setEnabled(false);
    StatusBar1->clearMessage();
}

// ---- keys and clicks -----------------------------------------------------------------------------

void TFormTrianguCorrectionFromMRU::keyPressEvent(QKeyEvent* p_event) {
    if (p_event->key() == Qt::Key_Escape) {
        f_adjuster.SetSortieBoucle(true);
        p_event->accept();
        return;
    }
    QWidget::keyPressEvent(p_event);
}

bool TFormTrianguCorrectionFromMRU::eventFilter(QObject* p_watched, QEvent* p_event) {
    // Escape sets the stop flag whichever child has the focus. The event is not consumed, so the
    // child still handles the key; if it comes back through keyPressEvent, setting the flag twice
    // changes nothing.
    if (p_event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(p_event)->key() == Qt::Key_Escape)
        f_adjuster.SetSortieBoucle(true);
    if (p_watched == JvBehaviorLabelWarning && p_event->type() == QEvent::MouseButtonRelease) {
        JvBehaviorLabelWarningClick();
        return true;
    }
    // A double-click on the parameter box folds or unfolds it, like the two small buttons.
    // Returning true ends the handling, so the box itself does not see the double-click.
    if (p_watched == GroupBoxParams && p_event->type() == QEvent::MouseButtonDblClick) {
        SetReduced(!f_reduced);
        return true;
    }
    return QWidget::eventFilter(p_watched, p_event);
}

} // namespace tv
