/*
 * Builds the mainsail page and moves its values between the edits and a t_GvLmvOD sheet, which
 * describes the sail either by rig measurements or by the finished sail's own. Plain values are
 * bound to their sheet member in the constructor; those that depend on a choice (leech or boom
 * angle, margins or final lengths) pass through ShowOwnControls and ReadOwnControls, which must
 * stay mirror images. UpdateLayout derives the visible panels from the radio buttons, check boxes
 * and method list, so code that changes these with setChecked has to call it afterwards. The
 * estimates read the boat sheet f_PCBoat, do nothing without one, and write to the edits, not to a
 * sheet.
 */
#include "geometry_forms/form_geometry_gv_lmv.h"

#include "foundation/ui/dialogs.h"
#include "geometry_forms/camber_estimate.h"
#include "geometry_forms/form_text.h"
#include "geometry_forms/measuring_pictures.h"
#include "measurement/boat_sheet.h"
#include "measurement/mainsail_sheet.h"
#include "platform/text_utils.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>

#include <cmath>

namespace tv {

namespace {

// The girth captions of a rule, from the top girth down.
struct GirthCaptions {
    // These point at string literals, so a GirthCaptions can be copied and returned freely. They
    // are shown through fromLatin1, so a new caption must stay within Latin-1.
    const char* top;
    const char* upper;
    const char* middle;
    const char* bottom;
};

// The match is exact and case-sensitive: "IRC" gives the IRC names, while "irc", "HN" or an empty
// rule falls through to the general wording. The caller trims the text first.
GirthCaptions girth_captions(const std::string& rule) {
    if (rule == "IRC")
        return {"MUW (7/8)", "MTW (3/4)", "MHW (1/2)", "MLW (1/4)"};
    // The four fractions are the same for each rule; only the abbreviations differ, so the girth
    // values need no conversion when the rule changes.
    if (rule == "IMS")
        return {"MGT (7/8)", "MGU (3/4)", "MGM (1/2)", "MGL (1/4)"};
    return {"Top girth (7/8)", "Upper girth (3/4)", "Middle girth (1/2)", "Bottom girth (1/4)"};
}

// In a QDialog a push button is auto-default, so Enter pressed in an edit could trigger it and
// overwrite values; turning that off leaves clicking as a deliberate act. The parent owns the
// button.
QPushButton* new_button(const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setAutoDefault(false);
    return button;
}

} // namespace

// Creates the panels from top to bottom, binding controls on the way, then the pictures, then the
// connections, and sets captions and layout last. Connecting after filling keeps the setup itself
// from running the handlers.
TFormGeometryGvLmv::TFormGeometryGvLmv(QWidget* p_parent)
    : SailFormBase(QStringLiteral("Mainsail information"), "Mainsail",
                   QStringLiteral("Mainsail measurements"), p_parent) {
    using G = t_GvLmvOD;
    // bind ties a control to one sheet member and hands the control back, so calls can be nested.
    // An input created without bind, such as LabeledEditMaxLeech, has to be handled in
    // ShowOwnControls and ReadOwnControls or its value never reaches the sheet.
    auto bind = BindSheet<G>();
    AddIdentifierAndMethod(bind);

    // Holds the grid of the panel made last: each new_form_panel call replaces it, and the lambda
    // below reads it by reference. A panel's controls must therefore be added before the next
    // panel is created, or they land in the wrong grid.
    QGridLayout* grid = nullptr;
    // A captioned edit with its measuring mark on row p_row of the panel's grid.
    auto labeled = [&](QWidget* p_panel, const char* p_caption, const char* p_mark, int p_row) {
        auto* edit = new TLabeledEdit(QString::fromUtf8(p_caption), QString::fromUtf8(p_mark), p_panel);
        edit->AddToGrid(grid, p_row);
        return edit;
    };
    // The estimates fill the finished sail's edits, so UpdateLayout shows this panel only for sail
    // measurements.
    PanelEstimate = new_form_panel(PanelColumn, QString(), grid);
    ButtonEstimateMeasurements = new_button(QStringLiteral("Estimate measurements"), PanelEstimate);
    ButtonEstimateMeasurements->setToolTip(QStringLiteral("the measurements are estimated from P and E"));
    ButtonEVCorne = new_button(QStringLiteral("EV Corne"), PanelEstimate);
    grid->addWidget(ButtonEstimateMeasurements, 1, 0, 1, 2);
    grid->addWidget(ButtonEVCorne, 1, 2);
    AddModeRadios(bind, PanelEstimate, grid, 2);

    PanelRig1 = new_form_panel(PanelColumn, QStringLiteral("Luff, Leech, Foot & Head"), grid);
    LabeledEditMaxLuff = bind(labeled(PanelRig1, "Max-luff", "MLu", 1), &G::f_B_MAXLUFF);
    LabeledEditMaxFoot = bind(labeled(PanelRig1, "Max-foot", "MF", 2), &G::f_B_MAXFOOT);
    // The radio button takes the caption's place in column 0, which is why the edit beside it has
    // an empty caption. Neither the edit nor the boom angle edit is bound, since just one of the
    // two is stored as given.
    RadioButtonMaxLeech = new QRadioButton(QStringLiteral("Max leech"), PanelRig1);
    LabeledEditMaxLeech = new TLabeledEdit(QString(), QStringLiteral("MLe"), PanelRig1);
    grid->addWidget(RadioButtonMaxLeech, 3, 0);
    LabeledEditMaxLeech->AddToGrid(grid, 3);
    RadioButtonBoomAngle = new QRadioButton(QStringLiteral("Boom angle (°)"), PanelRig1);
    LabeledEditBoomAngle = new TLabeledEdit(QString(), QString(), PanelRig1);
    grid->addWidget(RadioButtonBoomAngle, 4, 0);
    LabeledEditBoomAngle->AddToGrid(grid, 4);
    // The group keeps exactly one of the two checked once the boom angle is preselected below.
    // ReadOwnControls relies on it: when the leech is not checked, it takes the angle as the given
    // value.
    auto* leech_group = new QButtonGroup(PanelRig1);
    leech_group->addButton(RadioButtonMaxLeech);
    leech_group->addButton(RadioButtonBoomAngle);
    RadioButtonBoomAngle->setChecked(true);
    LabeledEditHead_b = bind(labeled(PanelRig1, "Head", "", 5), &G::f_B_HEAD);
    // The item order is part of the stored data: the index goes into f_B_MeasurementMethod as it
    // is, 0 for margins and 1 for final lengths, and UpdateLayout compares against the same
    // numbers. Reordering the items would change the meaning of existing sheets.
    ComboBoxMeasurementMethod = new QComboBox(PanelRig1);
    ComboBoxMeasurementMethod->addItems(
        {QStringLiteral("Head and clew margins"), QStringLiteral("Final luff and foot")});
    ComboBoxMeasurementMethod->setCurrentIndex(0);
    grid->addWidget(ComboBoxMeasurementMethod, 6, 0, 1, 3);
    auto* backstay = new QLabel(QStringLiteral("Backstay"), PanelRig1);
    QFont bold = backstay->font();
    bold.setBold(true);
    backstay->setFont(bold);
    grid->addWidget(backstay, 7, 0, 1, 3);
    LabeledEditCrane = bind(labeled(PanelRig1, "Crane", "(4)", 8), &G::f_B_CRANE);
    LabeledEditTackToBackstay = bind(labeled(PanelRig1, "Tack to Backstay", "(5)", 9), &G::f_B_TACKBACKSTAY);
    LabeledEditMaxLuffTopMast =
        bind(labeled(PanelRig1, "Max luff to Top mast", "(6)", 10), &G::f_B_MAXLUFFTOTOPMAST);

    // The final lengths and the margins stand for the same two values, by the method chosen.
    PanelRig2 = new_form_panel(PanelColumn, QString(), grid);
    // Left unbound because the sheet stores only the margins; ReadOwnControls turns the final
    // lengths into margins.
    LabeledEditFinalLuff = labeled(PanelRig2, "Final-luff", "", 1);
    ButtonUseP = new_button(QStringLiteral("<<  Use P"), PanelRig2);
    grid->addWidget(ButtonUseP, 1, 2);
    LabeledEditFinalFoot = labeled(PanelRig2, "Final-foot", "", 2);
    ButtonUseE = new_button(QStringLiteral("<<  Use E"), PanelRig2);
    grid->addWidget(ButtonUseE, 2, 2);

    PanelRig3 = new_form_panel(PanelColumn, QStringLiteral("Margins"), grid);
    LabeledEditHeadMargin = labeled(PanelRig3, "Head margin", "HM", 1);
    LabeledEditClewMargin = labeled(PanelRig3, "Clew margin", "CM", 2);

    PanelRig4 = new_form_panel(PanelColumn, QStringLiteral("Advanced (parameters for rendering)"), grid);
    auto* misc = new QLabel(QStringLiteral("Misc."), PanelRig4);
    grid->addWidget(misc, 1, 0, 1, 3);
    LabeledEditSheetingAngle = bind(labeled(PanelRig4, "Sheeting angle (°)", "", 2), &G::f_B_SHEETINGANGLE);
    LabeledEditSlidesOffset = bind(labeled(PanelRig4, "Luff slides offset", "", 3), &G::f_B_SLIDESOFFSET);

    PanelSail = new_form_panel(PanelColumn, QStringLiteral("Luff, Leech, Foot & Head"), grid);
    LabeledEditLuff = bind(labeled(PanelSail, "Luff", "Lu", 1), &G::f_S_LUFF);
    LabeledEditLeech = bind(labeled(PanelSail, "Leech", "Le", 2), &G::f_S_LEECH);
    LabeledEditFoot = bind(labeled(PanelSail, "Foot", "Fo", 3), &G::f_S_FOOT);
    LabeledEditHead = bind(labeled(PanelSail, "Head", "", 4), &G::f_S_HEAD);

    PanelLeechRoach = new_form_panel(PanelColumn, QStringLiteral("Leech roach"), grid);
    // Unbound: the sheet has no flag for it here. ShowOwnControls works the tick out from the
    // stored camber position.
    CheckBoxCustomLeechRoach = new QCheckBox(QStringLiteral("custom leech roach"), PanelLeechRoach);
    grid->addWidget(CheckBoxCustomLeechRoach, 1, 0, 1, 2);
    ButtonEstimateMaxCamber = new_button(QStringLiteral("Estimate max camber"), PanelLeechRoach);
    ButtonEstimateMaxCamber->setToolTip(
        QStringLiteral("The estimation is made considering an average profile camber of 11.5% in the upper "
                       "part of the sail."));
    grid->addWidget(ButtonEstimateMaxCamber, 1, 2, 1, 2);

    PanelLeechRoachValues = new_form_panel(PanelColumn, QString(), grid);
    grid->setContentsMargins(6, 10, 6, 4);
    LabeledEditLeechRoachMaxCamberValue =
        bind(labeled(PanelLeechRoachValues, "Max camber", "LR1", 1), &G::f_BS_LEECHROACHCAMBER);
    LabeledEditLeechRoachMaxCamberPosition =
        bind(labeled(PanelLeechRoachValues, "Max position", "LR2", 2), &G::f_BS_LEECHROACHCAMBERPOS);

    PanelRulesRequired = new_form_panel(PanelColumn, QStringLiteral("Measurement rules"), grid);
    CheckBoxMeasurementRules = bind(
        new QCheckBox(QStringLiteral("This sail requires specific measurement rules"), PanelRulesRequired),
        &G::f_ISMEASUREDSAIL);
    grid->addWidget(CheckBoxMeasurementRules, 1, 0, 1, 4);

    PanelRules = new_form_panel(PanelColumn, QStringLiteral("Rules (for information)"), grid);
    // The rule is kept as text, so the user may type one that is not listed; NoInsert stops such a
    // text from being added to the list.
    ComboBoxJauge = bind(new QComboBox(PanelRules), &G::f_NomJauge);
    ComboBoxJauge->setEditable(true);
    ComboBoxJauge->setInsertPolicy(QComboBox::NoInsert);
    ComboBoxJauge->addItems({QStringLiteral("IRC"), QStringLiteral("IMS"), QStringLiteral("HN"),
                             QStringLiteral("SRS"), QStringLiteral("Monotype"), QString()});
    // Adding items to an empty combo box selects the first, which would leave "IRC" as the rule.
    // Clearing the text keeps a new form without a rule, and GetDefaultValuesFromBoatPC fills in
    // the boat's rule only when the text is empty.
    ComboBoxJauge->setEditText(QString());
    grid->addWidget(ComboBoxJauge, 1, 0, 1, 2);
    LabeledEditM_78 = bind(labeled(PanelRules, "Top girth (7/8)", "", 2), &G::f_M_78);
    LabeledEditM_34 = bind(labeled(PanelRules, "Upper girth (3/4)", "", 3), &G::f_M_34);
    LabeledEditM_12 = bind(labeled(PanelRules, "Middle girth (1/2)", "", 4), &G::f_M_12);
    LabeledEditM_14 = bind(labeled(PanelRules, "Bottom girth (1/4)", "", 5), &G::f_M_14);
    LabeledEditM_P = bind(labeled(PanelRules, "P (rule)", "", 6), &G::f_M_P);
    LabeledEditM_E = bind(labeled(PanelRules, "E (rule)", "", 7), &G::f_M_E);
    AddComments(bind);

    // Both pictures are created once and stay loaded; UpdateLayout shows the rig one or the floor
    // one to match the way of measuring.
    ImageMainsailMeasurementBoat = new QLabel(ScrollBoxMeasurements->widget());
    ImageMainsailMeasurementBoat->setPixmap(mainsail_rig_picture());
    ImageMainsailMeasurementFloor = new QLabel(ScrollBoxMeasurements->widget());
    ImageMainsailMeasurementFloor->setPixmap(mainsail_floor_picture());
    AddPicture(ImageMainsailMeasurementBoat);
    AddPicture(ImageMainsailMeasurementFloor);
    // The list gives the panels in the same order as they were created above. Panels that exclude
    // each other, such as PanelRig2 and PanelRig3, are all included, and UpdateLayout hides those
    // not needed.
    FinishColumn({PanelIdentifier, PanelMethod, PanelEstimate, PanelRig1, PanelRig2, PanelRig3, PanelRig4,
                  PanelSail, PanelLeechRoach, PanelLeechRoachValues, PanelRulesRequired, PanelRules,
                  PanelComments});

    // clicked and activated fire for the user's actions only, not for setChecked or
    // setCurrentIndex. Loading a sheet therefore does not run these handlers, and code that
    // changes the controls itself must refresh the layout.
    connect(CheckBoxMeasurementRules, &QCheckBox::clicked, this, [this] { UpdateLayout(); });
    connect(ComboBoxMeasurementMethod, &QComboBox::activated, this, [this] { UpdateLayout(); });
    connect(CheckBoxCustomLeechRoach, &QCheckBox::clicked, this, [this] { CustomLeechRoachClick(); });
    connect(ButtonEstimateMeasurements, &QPushButton::clicked, this, [this] { EstimateMeasurements(); });
    connect(ButtonEVCorne, &QPushButton::clicked, this, [this] { EstimateMeasurementsEVCorne(); });
    connect(ButtonUseP, &QPushButton::clicked, this, [this] { UsePClick(); });
    connect(ButtonUseE, &QPushButton::clicked, this, [this] { UseEClick(); });
    connect(ButtonEstimateMaxCamber, &QPushButton::clicked, this, [this] { EstimateMaxCamberClick(); });
    connect(ComboBoxJauge, &QComboBox::currentTextChanged, this, [this] { ComboBoxJaugeChange(); });
    // textEdited reports typing but not setText. UpdateMaxLeechBoomAngle writes the counterpart
    // edit with setText, so the two edits cannot set each other off in a loop.
    for (TLabeledEdit* edit :
         {LabeledEditMaxLuff, LabeledEditMaxFoot, LabeledEditMaxLeech, LabeledEditBoomAngle,
          LabeledEditFinalLuff, LabeledEditFinalFoot, LabeledEditMeasurementID}) {
        connect(edit, &QLineEdit::textEdited, this, [this, edit] {
            // The radio button has to be switched before the update below, which reads it to
            // decide which value is the input. Otherwise the text being typed would be overwritten
            // from the other edit.
            if (edit == LabeledEditMaxLeech)
                RadioButtonMaxLeech->setChecked(true);
            else if (edit == LabeledEditBoomAngle)
                RadioButtonBoomAngle->setChecked(true);
            UpdateMaxLeechBoomAngle();
        });
    }
    // This class's eventFilter acts only on the leech and boom angle edits; for the other watched
    // edits it just passes the event to SailFormBase.
    for (QWidget* control :
         {static_cast<QWidget*>(LabeledEditMaxLeech), static_cast<QWidget*>(LabeledEditBoomAngle),
          static_cast<QWidget*>(LabeledEditLuff), static_cast<QWidget*>(LabeledEditMaxLuff),
          static_cast<QWidget*>(LabeledEditFinalLuff), static_cast<QWidget*>(LabeledEditFinalFoot),
          static_cast<QWidget*>(LabeledEditMeasurementID)})
        control->installEventFilter(this);

    // Replaces the unitless captions given above with ones that carry the current unit. The girth
    // captions are not in that table and come from ComboBoxJaugeChange, called here because its
    // signal was not yet connected when the rule was cleared.
    UpdateUnitCaptions();
    ComboBoxJaugeChange();
    UpdateLayout();
}

// Pairs each control with the key of its hint. A control added to the form gets no hint from here
// until it has a row in the table; the crane and backstay edits, for instance, have none.
void TFormGeometryGvLmv::ApplyHints() {
    const std::pair<QWidget*, const char*> keys[] = {
        {LabeledEditMaxLuff, "#Main_BM_MaxLuff"},
        {LabeledEditMaxFoot, "#Main_BM_MaxFoot"},
        {LabeledEditMaxLeech, "#Main_BM_MaxLeech"},
        {LabeledEditBoomAngle, "#Main_BM_BoomAngle"},
        {LabeledEditHead_b, "#Main_BM_HeadLength"},
        {LabeledEditFinalLuff, "#Main_BM_FinalLuff"},
        {LabeledEditFinalFoot, "#Main_BM_FinalFoot"},
        {LabeledEditHeadMargin, "#Main_BM_HeadMargin"},
        {LabeledEditClewMargin, "#Main_BM_ClewMargin"},
        {LabeledEditSlidesOffset, "#Main_BM_SlidesOffset"},
        {LabeledEditSheetingAngle, "#Main_BM_SheetingAngle"},
        {LabeledEditLuff, "#Main_SM_Luff"},
        {LabeledEditFoot, "#Main_SM_Foot"},
        {LabeledEditLeech, "#Main_SM_Leech"},
        {LabeledEditHead, "#Main_SM_HeadLength"},
        {CheckBoxCustomLeechRoach, "#Main_CustomLeechRoach"},
        {ButtonEstimateMaxCamber, "#Main_EstimateLeechRoach"},
        {LabeledEditLeechRoachMaxCamberValue, "#Main_LeechRoachMaxCamberValue"},
        {LabeledEditLeechRoachMaxCamberPosition, "#Main_LeechRoachMaxCamberPosition"},
        {CheckBoxMeasurementRules, "#Main_MeasurementRules"},
        {ComboBoxJauge, "#Main_MeasurementRulesType"},
        {LabeledEditM_P, "#Main_MeasurementRules_P"},
        {LabeledEditM_E, "#Main_MeasurementRules_E"},
        {LabeledEditM_14, "#Main_MeasurementRules_Girth_25"},
        {LabeledEditM_12, "#Main_MeasurementRules_Girth_50"},
        {LabeledEditM_34, "#Main_MeasurementRules_Girth_75"},
        {LabeledEditM_78, "#Main_MeasurementRules_Girth_875"},
        {MemoComment, "#Main_Comment"},
    };
    for (const auto& [control, key] : keys)
        SetControlHint(control, key);
}

// Shows the values that bind does not cover. The cast is unchecked, so the sheet passed must
// really be a t_GvLmvOD.
void TFormGeometryGvLmv::ShowOwnControls(const t_PriseCotesOD& p_sheet) {
    const auto& sheet = static_cast<const t_GvLmvOD&>(p_sheet);
    // A leech given shows its boom angle, a boom angle its leech.
    if (sheet.f_B_MAXLEECH > 0) {
        // A positive f_B_MAXLEECH is the mark of a given leech; ReadOwnControls writes -1 there
        // when the angle was given instead. The derived angle is for display and is not stored.
        RadioButtonMaxLeech->setChecked(true);
        LabeledEditMaxLeech->setText(large_length_text(sheet.f_B_MAXLEECH));
        LabeledEditBoomAngle->setText(angle_text(
            t_GvLmvOD::TriangleAngleFromSides(sheet.f_B_MAXLEECH, sheet.f_B_MAXFOOT, sheet.f_B_MAXLUFF)));
    } else {
        RadioButtonBoomAngle->setChecked(true);
        LabeledEditBoomAngle->setText(angle_text(sheet.f_B_BOOMANGLE));
        LabeledEditMaxLeech->setText(large_length_text(
            t_GvLmvOD::TriangleSideFromAngle(sheet.f_B_BOOMANGLE, sheet.f_B_MAXFOOT, sheet.f_B_MAXLUFF)));
    }
    // Anything below 1 counts as margins and anything from 1 up as final lengths, so an unexpected
    // number still selects an existing item.
    ComboBoxMeasurementMethod->setCurrentIndex(sheet.f_B_MeasurementMethod < 1 ? 0 : 1);
    // Final length and margin are both filled whichever method is chosen, so switching method
    // shows matching figures: a max luff of 10.3 with a head margin of 0.05 gives a final luff of
    // 10.25.
    LabeledEditFinalLuff->setText(large_length_text(sheet.f_B_MAXLUFF - sheet.f_B_HEADMARGIN));
    LabeledEditFinalFoot->setText(large_length_text(sheet.f_B_MAXFOOT - sheet.f_B_CLEWMARGIN));
    LabeledEditHeadMargin->setText(large_length_text(sheet.f_B_HEADMARGIN));
    LabeledEditClewMargin->setText(large_length_text(sheet.f_B_CLEWMARGIN));
    // The tick stands for a camber position above 0.001, which leaves out zero, negative values
    // and rounding residue.
    CheckBoxCustomLeechRoach->setChecked(sheet.f_BS_LEECHROACHCAMBERPOS > 0.001f);
    ComboBoxJaugeChange();
}

// Writes the unbound values into the sheet. The max luff and max foot must already be in it,
// because the final lengths are turned into margins by subtracting from them. The second argument
// of each read is the value kept when the edit cannot be read.
void TFormGeometryGvLmv::ReadOwnControls(t_PriseCotesOD& p_sheet) const {
    auto& sheet = static_cast<t_GvLmvOD&>(p_sheet);
    if (RadioButtonMaxLeech->isChecked()) {
        sheet.f_B_MAXLEECH = read_large_length(LabeledEditMaxLeech, sheet.f_B_MAXLEECH);
        // Only one of leech and angle is kept; the -1 marks the other as not given.
        // ShowOwnControls tells the two cases apart by this, so both must never be stored as
        // positive values.
        sheet.f_B_BOOMANGLE = -1;
    } else {
        sheet.f_B_BOOMANGLE = read_angle(LabeledEditBoomAngle, sheet.f_B_BOOMANGLE);
        sheet.f_B_MAXLEECH = -1;
    }
    sheet.f_B_MeasurementMethod = ComboBoxMeasurementMethod->currentIndex();
    if (sheet.f_B_MeasurementMethod == 1) {
        // The final lengths give the margins; an unreadable one keeps its margin.
        const float final_luff =
            read_large_length(LabeledEditFinalLuff, sheet.f_B_MAXLUFF - sheet.f_B_HEADMARGIN);
        const float final_foot =
            read_large_length(LabeledEditFinalFoot, sheet.f_B_MAXFOOT - sheet.f_B_CLEWMARGIN);
        // With a max luff of 10.3 and a final luff of 10.25 the margin becomes 0.05. When the edit
        // is unreadable, the fallback is max luff minus the old margin, so this subtraction gives
        // that old margin back.
        sheet.f_B_HEADMARGIN = sheet.f_B_MAXLUFF - final_luff;
        sheet.f_B_CLEWMARGIN = sheet.f_B_MAXFOOT - final_foot;
    } else {
        sheet.f_B_HEADMARGIN = read_large_length(LabeledEditHeadMargin, sheet.f_B_HEADMARGIN);
        sheet.f_B_CLEWMARGIN = read_large_length(LabeledEditClewMargin, sheet.f_B_CLEWMARGIN);
    }
}

// Fills gaps only: a max luff, max foot or rule already entered is left alone. The -1 fallback
// makes an empty or unreadable edit count as missing, as does a length up to 0.01.
void TFormGeometryGvLmv::GetDefaultValuesFromBoatPC(const t_BoatGenOD* p_BoatPC) {
    if (!p_BoatPC)
        return;
    if (read_large_length(LabeledEditMaxLuff, -1) <= 0.01f)
        LabeledEditMaxLuff->setText(large_length_text(p_BoatPC->f_P));
    if (read_large_length(LabeledEditMaxFoot, -1) <= 0.01f)
        LabeledEditMaxFoot->setText(large_length_text(p_BoatPC->f_E));
    if (ComboBoxJauge->currentText().isEmpty()) {
        ComboBoxJauge->setEditText(form_text(p_BoatPC->f_jauge));
        ComboBoxJaugeChange();
    }
}

// Switches to sail measurements and runs an estimate without a click. UpdateLayout is called here
// because setChecked does not emit clicked, and because the estimate returns before its own call
// when there is no boat. A parameter of 6 selects the wide head, any other value the narrow one.
void TFormGeometryGvLmv::LaunchActionsModeAuto(int32_t p_param) {
    RadioButtonSailMeasurements->setChecked(true);
    UpdateLayout();
    if (p_param == 6)
        EstimateMeasurementsEVCorne();
    else
        EstimateMeasurements();
}

// The order's lengths go to the finished sail's edits; the rig edits are not touched.
void TFormGeometryGvLmv::PresetFromOrder(const OrderParameters& p_order) {
    PresetLength(p_order, kOrderFoot, LabeledEditFoot);
    PresetLength(p_order, kOrderLuff, LabeledEditLuff);
    PresetLength(p_order, kOrderLeech, LabeledEditLeech);
}

// Recomputes the page from the current choices and keeps no state, so it can be called at any time
// and repeatedly.
void TFormGeometryGvLmv::UpdateLayout() {
    const bool rig = RadioButtonBoatMeasurements->isChecked();
    // The panels of the way of measuring not in use are disabled as well as hidden.
    for (QWidget* panel : {PanelRig1, PanelRig2, PanelRig3, PanelRig4})
        enable_panel_and_children(panel, rig);
    enable_panel_and_children(PanelSail, !rig);
    const int method = ComboBoxMeasurementMethod->currentIndex();
    PanelRig1->setVisible(rig);
    PanelRig4->setVisible(rig);
    // The two panels express the same margins, so at most one is shown: final lengths for method
    // 1, margins for method 0, and neither for sail measurements.
    PanelRig2->setVisible(rig && method == 1);
    PanelRig3->setVisible(rig && method == 0);
    PanelSail->setVisible(!rig);
    // The rules and roach values follow their check boxes in both ways of measuring.
    // PanelRulesRequired is not touched here, so the box that opens the rules stays reachable.
    PanelRules->setVisible(CheckBoxMeasurementRules->isChecked());
    PanelLeechRoachValues->setVisible(CheckBoxCustomLeechRoach->isChecked());
    PanelLeechRoach->setVisible(true);
    PanelEstimate->setVisible(!rig);
    RadioButtonModeIJPE->setVisible(!rig);
    RadioButtonMeasurementMode->setVisible(!rig);
    ButtonEstimateMaxCamber->setVisible(rig);
    ImageMainsailMeasurementBoat->setVisible(rig);
    ImageMainsailMeasurementFloor->setVisible(!rig);
    // Comes last so that the page is fitted with the new set of visible panels.
    FitToPage();
}

// Recomputes whichever of leech and boom angle is not selected from the one that is, together with
// max foot and max luff. The selected edit is only read, so the cursor and a half-typed number
// stay undisturbed. Unreadable lengths enter the calculation as -1 and an unreadable angle as 0.
void TFormGeometryGvLmv::UpdateMaxLeechBoomAngle() {
    const float max_luff = read_large_length(LabeledEditMaxLuff, -1);
    const float max_foot = read_large_length(LabeledEditMaxFoot, -1);
    if (RadioButtonBoomAngle->isChecked()) {
        const float angle = read_angle(LabeledEditBoomAngle, 0);
        LabeledEditMaxLeech->setText(
            large_length_text(t_GvLmvOD::TriangleSideFromAngle(angle, max_foot, max_luff)));
    } else if (RadioButtonMaxLeech->isChecked()) {
        const float leech = read_large_length(LabeledEditMaxLeech, -1);
        LabeledEditBoomAngle->setText(
            angle_text(t_GvLmvOD::TriangleAngleFromSides(leech, max_foot, max_luff)));
    }
}

// Overwrites the four sail edits from the boat's P and E. p_headFromE chooses the head: a third of
// E, or one hundredth of P.
void TFormGeometryGvLmv::EstimateFromBoat(bool p_headFromE) {
    if (!f_PCBoat)
        return;
    const float p = f_PCBoat->f_P;
    const float e = f_PCBoat->f_E;
    LabeledEditLuff->setText(large_length_text(p));
    LabeledEditFoot->setText(large_length_text(e));
    // Treats luff and foot as meeting at a right angle and the leech as the straight third side.
    // For P = 12 and E = 5 the leech is 13, and the head is 0.12, or about 1.67 when taken from E.
    LabeledEditLeech->setText(large_length_text(std::sqrt(p * p + e * e)));
    LabeledEditHead->setText(large_length_text(p_headFromE ? e / 3 : p * 0.01f));
    // The straight leech goes with no custom roach. Neither setChecked call emits clicked, so
    // UpdateLayout must follow to hide the roach values.
    CheckBoxCustomLeechRoach->setChecked(false);
    RadioButtonModeIJPE->setChecked(true);
    UpdateLayout();
}

void TFormGeometryGvLmv::EstimateMeasurements() {
    EstimateFromBoat(false);
}

void TFormGeometryGvLmv::EstimateMeasurementsEVCorne() {
    EstimateFromBoat(true);
}

// Sets the final luff only; the head margin edit keeps its text, and the margin is worked out when
// ReadOwnControls runs with the final lengths method.
void TFormGeometryGvLmv::UsePClick() {
    if (f_PCBoat)
        LabeledEditFinalLuff->setText(large_length_text(f_PCBoat->f_P));
}

void TFormGeometryGvLmv::UseEClick() {
    if (f_PCBoat)
        LabeledEditFinalFoot->setText(large_length_text(f_PCBoat->f_E));
}

// Works from a temporary sheet built from the controls, so edits not yet saved count in the
// estimate. The unique_ptr frees that sheet on return, and the results go only to the two roach
// edits.
void TFormGeometryGvLmv::EstimateMaxCamberClick() {
    if (!f_PCBoat)
        return;
    const std::unique_ptr<t_PriseCotesOD> sheet = SheetFromInterface();
    const CamberEstimate estimate = EstimateMaxCamber(static_cast<const t_GvLmvOD&>(*sheet), *f_PCBoat);
    LabeledEditLeechRoachMaxCamberPosition->setText(large_length_text(estimate.position));
    LabeledEditLeechRoachMaxCamberValue->setText(large_length_text(estimate.camber));
}

// Renames the girth edits for the rule and leaves their values alone. It runs on each change of
// the text, so while a rule is being typed the general names show until the text matches exactly;
// surrounding spaces are ignored.
void TFormGeometryGvLmv::ComboBoxJaugeChange() {
    const GirthCaptions captions = girth_captions(trim_text(ComboBoxJauge->currentText().toStdString()));
    LabeledEditM_78->EditLabel->setText(QString::fromLatin1(captions.top));
    LabeledEditM_34->EditLabel->setText(QString::fromLatin1(captions.upper));
    LabeledEditM_12->EditLabel->setText(QString::fromLatin1(captions.middle));
    LabeledEditM_14->EditLabel->setText(QString::fromLatin1(captions.bottom));
}

// Each text stops at the opening bracket because large_unit_caption completes it with the unit. A
// new length edit needs a row here, or its caption will not follow a change of unit.
void TFormGeometryGvLmv::UpdateUnitCaptions() {
    const std::pair<TLabeledEdit*, const char*> captions[] = {
        {LabeledEditMaxLuff, "Max-luff ("},
        {LabeledEditMaxFoot, "Max-foot ("},
        {LabeledEditHead_b, "Head ("},
        {LabeledEditFinalLuff, "Final-luff ("},
        {LabeledEditFinalFoot, "Final-foot ("},
        {LabeledEditHeadMargin, "Head margin ("},
        {LabeledEditClewMargin, "Clew margin ("},
        {LabeledEditSlidesOffset, "Luff slides offset ("},
        {LabeledEditCrane, "Crane ("},
        {LabeledEditTackToBackstay, "Tack to Backstay ("},
        {LabeledEditMaxLuffTopMast, "Max luff to Top mast ("},
        {LabeledEditLuff, "Luff ("},
        {LabeledEditLeech, "Leech ("},
        {LabeledEditHead, "Head ("},
        {LabeledEditFoot, "Foot ("},
        {LabeledEditLeechRoachMaxCamberValue, "Max camber ("},
        {LabeledEditLeechRoachMaxCamberPosition, "Max position ("},
    };
    for (const auto& [edit, caption] : captions)
        edit->EditLabel->setText(large_unit_caption(caption));
    // The leech caption sits on the radio button, as its edit has none. The angle captions are
    // fixed, since degrees do not depend on the length unit.
    RadioButtonMaxLeech->setText(large_unit_caption("Max leech ("));
    RadioButtonBoomAngle->setText(QStringLiteral("Boom angle (°)"));
    LabeledEditSheetingAngle->EditLabel->setText(QStringLiteral("Sheeting angle (°)"));
}

// The control passed in picks the set: the luff edit fills the finished sail's values, the rig
// edits and the identifier fill the rig's. Any other control changes nothing. Existing text is
// overwritten, and the numbers are literals that are not converted to the current unit.
void TFormGeometryGvLmv::FillSampleValues(QWidget* p_control) {
    if (p_control == LabeledEditLuff) {
        LabeledEditLuff->setText(QStringLiteral("10.3"));
        LabeledEditFoot->setText(QStringLiteral("3.2"));
        LabeledEditLeech->setText(QStringLiteral("10.7"));
        LabeledEditHead->setText(QStringLiteral("0.2"));
        LabeledEditLeechRoachMaxCamberValue->setText(QStringLiteral("0.3"));
        LabeledEditLeechRoachMaxCamberPosition->setText(QStringLiteral("7.1"));
    } else if (p_control == LabeledEditMaxLuff || p_control == LabeledEditFinalLuff ||
               p_control == LabeledEditFinalFoot || p_control == LabeledEditMeasurementID) {
        LabeledEditMaxLuff->setText(QStringLiteral("10.3"));
        LabeledEditMaxFoot->setText(QStringLiteral("3.2"));
        RadioButtonBoomAngle->setChecked(true);
        LabeledEditBoomAngle->setText(QStringLiteral("88.0"));
        LabeledEditHead_b->setText(QStringLiteral("0.2"));
        // The figures agree with each other, 10.3 - 0.05 = 10.25 and 3.2 - 0.05 = 3.15, so the
        // sheet gets the same margins under either method. Change them together.
        LabeledEditFinalLuff->setText(QStringLiteral("10.25"));
        LabeledEditFinalFoot->setText(QStringLiteral("3.15"));
        LabeledEditClewMargin->setText(QStringLiteral("0.05"));
        LabeledEditHeadMargin->setText(QStringLiteral("0.05"));
        LabeledEditSlidesOffset->setText(QStringLiteral("0.0"));
        LabeledEditCrane->setText(QStringLiteral("0.2"));
        LabeledEditTackToBackstay->setText(QStringLiteral("4.0"));
        LabeledEditMaxLuffTopMast->setText(QStringLiteral("0.3"));
        LabeledEditSheetingAngle->setText(QStringLiteral("0.0"));
        LabeledEditLeechRoachMaxCamberValue->setText(QStringLiteral("0.3"));
        LabeledEditLeechRoachMaxCamberPosition->setText(QStringLiteral("7.1"));
    }
}

// Clicking into the leech or boom angle edit selects its radio button before any typing. The other
// value is not recomputed until the text is edited.
bool TFormGeometryGvLmv::eventFilter(QObject* p_watched, QEvent* p_event) {
    if (p_event->type() == QEvent::MouseButtonPress) {
        if (p_watched == LabeledEditMaxLeech)
            RadioButtonMaxLeech->setChecked(true);
        else if (p_watched == LabeledEditBoomAngle)
            RadioButtonBoomAngle->setChecked(true);
    }
    // The press is not consumed here; the base class decides, so the edit can still take focus and
    // place its cursor.
    return SailFormBase::eventFilter(p_watched, p_event);
}

} // namespace tv
