/*
 * Builds the genoa entry form, moves values between it and the genoa sheet, and estimates a sail
 * from the boat's I, J and mast rake. Most edits are bound to one sheet field in the constructor;
 * controls that serve several fields, or whose meaning depends on a radio, are handled by
 * ShowOwnControls and ReadOwnControls, which must stay mirror images. The track type, the clew
 * method, the barber box and the ring method together decide which rows and pictures show:
 * UpdateClewAttachmentLayout handles the track and then calls UpdateClewDefinitionLayout for the
 * rest. The estimates go from BoatIJ through TheoreticalLuff to EstimateLeech and write into the
 * edits, not into the sheet.
 */
#include "geometry_forms/form_geometry_ge_lmv.h"

#include "foundation/ui/dialogs.h"
#include "geometry_forms/measuring_pictures.h"
#include "measurement/boat_sheet.h"
#include "measurement/genoa_sheet.h"
#include "platform/notifier.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

namespace tv {

namespace {

// Values the barber, inhauler and winch fields hold when not measured, and the bound below which
// they show so.
constexpr float kGenoaNotMeasured = -999;
// The test is "below -998", so the marker -999 counts as not measured, while a real negative
// position such as -0.5 still shows.
constexpr float kGenoaNotGiven = -998;

// What the clew track type changes on the form.
struct GenoaTrackLayout {
    const char* front;      // captions of the front (or outer) edits
    const char* aft;        // captions of the top and tack aft edits
    const char* centreAft;  // caption of the centre-line aft edit
    bool aftShown;          // top and tack aft edits
    bool centreAftShown;    // centre-line aft edit
    bool allClewMethods;    // else only "Car position"
    const char* ringSuffix; // ring, inhauler and winch labels
    const char* carSuffix;  // barber car label
    const char* rollerCaption;
};

// One row for each entry of the clew track list, in the same order: longitudinal, transverse,
// self-tacking, pad eye. TrackType is the index, so a new track type needs its list entry and its
// row at the same place.
const GenoaTrackLayout kGenoaTrackLayouts[] = {
    {"... front track", "... aft track", "... aft track", true, true, true, " (from aft track)",
     " (from front track)", "Dist. roller to front track"},
    {"... outer track", "... inner track", "... inner track", true, true, false, " (from inner track)",
     " (from outer track)", "Dist. roller to outer track"},
    {"... outer track", "... mid track", "...", true, false, false, " (from mid track)",
     " (from outer track)", "Dist. roller to outer track"},
    {"... barber anc.", "...", "...", false, false, false, " (from barber anc.)", " (from barber anc.)", ""},
};

QPushButton* genoa_button(const QString& p_caption, QWidget* p_parent) {
    auto* button = new QPushButton(p_caption, p_parent);
    // Inside a Qt dialog a push button is auto-default and can be pressed by Enter typed in a
    // field. Turning that off keeps Enter from starting an estimate that overwrites edits.
    button->setAutoDefault(false);
    return button;
}

QLabel* genoa_bold_label(const QString& p_text, QWidget* p_parent) {
    auto* label = new QLabel(p_text, p_parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// Reads a number that has no length or angle unit, such as the overlap percentage. A text that
// does not read gives back the former value, so a typing slip does not turn into 0.
float genoa_read_plain(const QLineEdit* p_edit, float p_former) {
    bool ok = false;
    const float value = read_measure(SheetValueKind::Number, p_edit, ok);
    return ok ? value : p_former;
}

// A barber, inhauler or winch value: empty when not measured; in the angle unit (radians kept)
// when p_angle.
QString genoa_barber_text(float p_value, bool p_angle) {
    if (p_value < kGenoaNotGiven)
        return QString();
    return p_angle ? angle_text_from_radians(p_value) : large_length_text(p_value);
}

// The reverse of genoa_barber_text: a blank text, spaces included, becomes -999, which that
// function shows as blank again. The angle flag must be the same in both directions, or radians
// would be taken for a length.
float genoa_read_barber(const QLineEdit* p_edit, float p_former, bool p_angle) {
    if (p_edit->text().trimmed().isEmpty())
        return kGenoaNotMeasured;
    return p_angle ? read_angle_radians(p_edit, p_former) : read_large_length(p_edit, p_former);
}

QLineEdit* genoa_small_edit(QWidget* p_parent) {
    auto* edit = new QLineEdit(p_parent);
    edit->setFixedWidth(70);
    return edit;
}

void genoa_text_colour(QLineEdit* p_edit, const QColor& p_colour) {
    QPalette palette = p_edit->palette();
    // Named without a colour group, the role is set for the active, inactive and disabled states
    // alike, so the chosen colour also stands while the panel is disabled.
    palette.setColor(QPalette::Text, p_colour);
    p_edit->setPalette(palette);
}

} // namespace

// Creates the panels from top to bottom and binds their edits, then the pictures, then the signal
// connections, and at last fills in the captions and the layout. The variables grid and row are
// reused for one panel after another, so moving a block of this code can put controls in the wrong
// panel.
TFormGeometryGeLmv::TFormGeometryGeLmv(QWidget* p_parent)
    : SailFormBase(QStringLiteral("Genoa geometry"), "Genoa", QStringLiteral("Genoa measurements"),
                   p_parent) {
    using G = t_GeLmvOD;
    auto bind = BindSheet<G>();
    AddIdentifierAndMethod(bind);

    QGridLayout* grid = nullptr;
    PanelAttachments = new_form_panel(PanelColumn, QStringLiteral("Sail attachments:"), grid);
    RadioButtonAttachForestay = new QRadioButton(QStringLiteral("Forestay (use I && J)"), PanelAttachments);
    RadioButtonAttach2ndStay = new QRadioButton(QStringLiteral("2nd stay (use I1 && J1)"), PanelAttachments);
    RadioButtonAttachBowsprit = new QRadioButton(QStringLiteral("Bowsprit (use I2 && J2)"), PanelAttachments);
    auto* attach_group = new QButtonGroup(PanelAttachments);
    int row = 1;
    for (QRadioButton* radio :
         {RadioButtonAttachForestay, RadioButtonAttach2ndStay, RadioButtonAttachBowsprit}) {
        attach_group->addButton(radio);
        grid->addWidget(radio, row++, 0, 1, 4);
    }
    RadioButtonAttachForestay->setChecked(true);
    bind.Choice(&G::f_GenoaAttachments, 0, RadioButtonAttachForestay, RadioButtonAttach2ndStay,
                RadioButtonAttachBowsprit);

    PanelAttachmentPosition = new_form_panel(PanelColumn, QString(), grid);
    CheckBoxUseBoatMeasurementsForAttachments = bind(
        new QCheckBox(
            QStringLiteral("Use I && J (or I1 && J1 or I2 && J2) to define the sail attachments position"),
            PanelAttachmentPosition),
        &G::f_UseBoatMeasurementsForSailAttachmentsPosition);
    grid->addWidget(CheckBoxUseBoatMeasurementsForAttachments, 1, 0, 1, 4);

    PanelClewTrack = new_form_panel(PanelColumn, QString(), grid);
    grid->addWidget(new QLabel(QStringLiteral("Clew track/attachment:"), PanelClewTrack), 1, 0);
    // The position in this list is the number stored in the sheet as the clew attachment type, and
    // also the index into kGenoaTrackLayouts. Entries must not be reordered.
    ComboBoxClewTrack = new QComboBox(PanelClewTrack);
    ComboBoxClewTrack->addItems({QStringLiteral("Longitudinal track"), QStringLiteral("Transverse track"),
                                 QStringLiteral("Self-tacking track"),
                                 QStringLiteral("Pad eye /  Fixed point")});
    ComboBoxClewTrack->setCurrentIndex(0);
    grid->addWidget(ComboBoxClewTrack, 1, 1, 1, 3);

    PanelEstimate = new_form_panel(PanelColumn, QString(), grid);
    ButtonEstimateMeasurements = genoa_button(QStringLiteral("Estimate measurements"), PanelEstimate);
    grid->addWidget(ButtonEstimateMeasurements, 1, 0, 1, 2);
    AddModeRadios(bind, PanelEstimate, grid, 2);

    // Adds a labelled edit at the next row of whatever layout grid refers to at that moment. The
    // panel passed must therefore be the one created last; it is the parent of the edit but does
    // not choose the layout. The edit is not bound here, which leaves callers free to bind it or
    // to handle it themselves.
    auto edit_row = [&](QWidget* panel, const char* caption, const char* mark) {
        auto* edit = new TLabeledEdit(QString::fromUtf8(caption), QString::fromUtf8(mark), panel);
        edit->AddToGrid(grid, row++);
        return edit;
    };
    auto heading_row = [&](QWidget* panel, const char* text) {
        grid->addWidget(genoa_bold_label(QString::fromUtf8(text), panel), row++, 0, 1, 4);
    };

    PanelRig1 = new_form_panel(PanelColumn, QString(), grid);
    row = 0;
    LabelRigMeasurements = genoa_bold_label(QStringLiteral("Measurements: ()"), PanelRig1);
    grid->addWidget(LabelRigMeasurements, row++, 0, 1, 4);
    heading_row(PanelRig1, "Top (luff max) to:");
    LabeledEditTopToTackRef = bind(edit_row(PanelRig1, "... tack", ""), &G::f_B_TopToTackPtLuffMax);
    LabeledEditTopRollerFwd = bind(edit_row(PanelRig1, "... front track", "(H1)"), &G::f_B_TOPROLLERFWD);
    LabeledEditTopRollerAft = bind(edit_row(PanelRig1, "... aft track", "(H2)"), &G::f_B_TOPROLLERAFT);
    // A distance up to 0.001 shows as an empty field, and an empty field is stored as 0.
    LabeledEditTopChainplates = bind(edit_row(PanelRig1, "... chainplates", ""), &G::f_B_TOPCHAINPLATES,
                                     empty_at_or_below(0.001f, 0));
    // Here 0 is a real value and shows; negative values from -0.001 down show empty, and an empty
    // field is stored as -1. The chainplates edit above uses 0 for that purpose, so the two rules
    // cannot be exchanged.
    LabeledEditTopMastStepRoof = bind(edit_row(PanelRig1, "... mast-step (roof)", ""),
                                      &G::f_B_TOPMASTSTEPROOF, empty_at_or_below(-0.001f, -1));
    LabeledEditTopMastStepRoof->setToolTip(QStringLiteral("For check"));
    LabeledEditTackSetOrDrumHeight =
        bind(edit_row(PanelRig1, "Tack-set / Drum height", ""), &G::f_B_TackPtToForestayDeckInter);
    LabeledEditHeadMargin = bind(edit_row(PanelRig1, "Head margin", ""), &G::f_B_HEADMARGIN);
    LabeledEditTopHoundDistance =
        bind(edit_row(PanelRig1, "Hound to top distance", ""), &G::f_B_HOUNDTOPDISTANCE);
    LabeledEditHead_b = bind(edit_row(PanelRig1, "Head length", ""), &G::f_B_HEAD);

    PanelRig2 = new_form_panel(PanelColumn, QStringLiteral("Tack reference:"), grid);
    RadioButtonTackRefTack = new QRadioButton(QStringLiteral("Tack attachment"), PanelRig2);
    RadioButtonTackRefForestayDeck = new QRadioButton(QStringLiteral("Forestay deck attachment"), PanelRig2);
    auto* tack_group = new QButtonGroup(PanelRig2);
    tack_group->addButton(RadioButtonTackRefTack);
    tack_group->addButton(RadioButtonTackRefForestayDeck);
    grid->addWidget(RadioButtonTackRefTack, 1, 0, 1, 2);
    grid->addWidget(RadioButtonTackRefForestayDeck, 1, 2, 1, 2);
    RadioButtonTackRefTack->setChecked(true);
    bind.Choice(&G::f_B_TACKREFMODE, 0, RadioButtonTackRefTack, RadioButtonTackRefForestayDeck);

    PanelRig3 = new_form_panel(PanelColumn, QString(), grid);
    row = 0;
    heading_row(PanelRig3, "Tack reference to:");
    LabeledEditTackRollerFwd = bind(edit_row(PanelRig3, "... front track", "(T1)"), &G::f_B_TACKROLLERFWD);
    LabeledEditTackRollerAft = bind(edit_row(PanelRig3, "... aft track", "(T2)"), &G::f_B_TACKROLLERAFT);
    // As with the mast-step, "not given" is -1, so that a distance of 0 can still be entered and
    // shown.
    LabeledEditTackToMastFwd = bind(edit_row(PanelRig3, "... mast (front side)", ""), &G::f_B_TACKTOMASTFWD,
                                    blank_at_or_below(-0.001f, -1));
    LabeledEditTackChainplates = bind(edit_row(PanelRig3, "... chainplates", ""), &G::f_B_TACKCHAINPLATES,
                                      empty_at_or_below(0.001f, 0));
    heading_row(PanelRig3, "Boat axis (centerline) to:");
    LabeledEditCenterLineRollerFwd =
        bind(edit_row(PanelRig3, "... front track", "(B1)"), &G::f_B_CENTERLINEROLLERFWD);
    LabeledEditCenterLineRollerAft =
        bind(edit_row(PanelRig3, "... aft track", "(B2)"), &G::f_B_CENTERLINEROLLERAFT);
    heading_row(PanelRig3, "Clew definition:");
    CheckBoxBarberAndInhauler =
        bind(new QCheckBox(QStringLiteral("Use barber and inhauler"), PanelRig3), &G::f_B_BarberAndInHauler);
    grid->addWidget(CheckBoxBarberAndInhauler, row++, 0, 1, 4);
    RadioButtonClewDefCarPos = new QRadioButton(QStringLiteral("Car position"), PanelRig3);
    RadioButtonClewDefTackRefDist = new QRadioButton(QStringLiteral("Distance from tack ref."), PanelRig3);
    RadioButtonClewDefLP = new QRadioButton(QStringLiteral("LP"), PanelRig3);
    RadioButtonClewDefFoot = new QRadioButton(QStringLiteral("Foot"), PanelRig3);
    auto* clew_group = new QButtonGroup(PanelRig3);
    for (QRadioButton* radio : {RadioButtonClewDefCarPos, RadioButtonClewDefTackRefDist, RadioButtonClewDefLP,
                                RadioButtonClewDefFoot}) {
        clew_group->addButton(radio);
        grid->addWidget(radio, row++, 0, 1, 4);
    }
    // Checked before any signal is connected, so that ClewDefMode starts from a method that is
    // really selected.
    RadioButtonClewDefCarPos->setChecked(true);
    // The clew definition panels, stacked directly below the radios in this order.
    auto* clew_column = new QVBoxLayout;
    // With no spacing the visible panels join as if they were one grid, and hidden ones take no
    // room. The gap before the barber rows comes from PanelBarberSpacer instead.
    clew_column->setSpacing(0);
    // Must come before the first clew_panel call: that call points grid at the new panel, and the
    // layout of PanelRig3 is then no longer at hand.
    grid->addLayout(clew_column, row++, 0, 1, 4);
    // Starts a new panel in the clew column and turns grid and row over to it, so the edit_row
    // calls that follow land inside it. Giving each group of rows a panel of its own lets
    // UpdateClewDefinitionLayout show or hide the group with one call.
    auto clew_panel = [&]() {
        QWidget* panel = new_form_panel(PanelRig3, QString(), grid);
        grid->setContentsMargins(0, 0, 0, 0);
        clew_column->addWidget(panel);
        row = 0;
        return panel;
    };
    PanelClewRollerToTrack = clew_panel();
    LabeledEditClewDefDistRollerRollerFwd =
        bind(edit_row(PanelClewRollerToTrack, "Dist. roller to front track", ""),
             &G::f_B_ClewDefDistanceRollerToRollerFwd);
    PanelClewMargin = clew_panel();
    LabeledEditClewDefClewMargin =
        bind(edit_row(PanelClewMargin, "Dist. roller to clew", ""), &G::f_B_ClewDefClewMargin);
    PanelClewFootOrLP = clew_panel();
    // Left unbound because one edit stands for two sheet fields: a foot-like distance for methods
    // 1 and 3, an LP for the others. ShowOwnControls and ReadOwnControls choose the field.
    LabeledEditClewDefFootOrLP = edit_row(PanelClewFootOrLP, "LP", "");
    ButtonUseBoatLP = genoa_button(QStringLiteral("<< Use boat LP"), PanelClewFootOrLP);
    grid->addWidget(ButtonUseBoatLP, 0, 3);
    PanelClewSheetDir = clew_panel();
    LabeledEditClewDefClewHeight =
        bind(edit_row(PanelClewSheetDir, "Clew height", ""), &G::f_B_ClewDefClewHeight);
    // A sheet direction that does not read is half the luff.
    LabeledEditClewDefSheetDir = bind(edit_row(PanelClewSheetDir, "Sheet direction (% Luff)", ""),
                                      &G::f_B_ClewDefSheetDir, unreadable_reads_as(0.5f));
    PanelClewSheetDirLat = clew_panel();
    LabeledEditClewDefSheetDirLat =
        bind(edit_row(PanelClewSheetDirLat, "Sheet lateral dir. (°)", ""), &G::f_B_ClewDefSheetDirLatDeg);
    PanelBarberSpacer = clew_panel();
    PanelBarberSpacer->setFixedHeight(6);
    PanelBarberCar = clew_panel();
    LabelBarberCarPos = new QLabel(QStringLiteral("Barber car pos."), PanelBarberCar);
    EditBarberCarPos = genoa_small_edit(PanelBarberCar);
    grid->addWidget(LabelBarberCarPos, 0, 0);
    grid->addWidget(EditBarberCarPos, 0, 1);
    // Takes the label array by reference and fills it, so that UpdateLayout can change the
    // headings later. Column 0 stays free, because barber_row puts its edits in columns 1 to 3.
    auto header_panel = [&](QLabel*(&labels)[3]) {
        QWidget* panel = clew_panel();
        for (int i = 0; i < 3; ++i) {
            labels[i] = new QLabel(panel);
            // As wide as the edits below, so that each heading stands over its column.
            labels[i]->setFixedWidth(70);
            grid->addWidget(labels[i], 0, i + 1);
        }
        return panel;
    };
    // Creates the label and the three edits and hands them back through the reference parameters.
    // Each call uses two grid rows and leaves row on the next free one.
    auto barber_row = [&](QWidget* panel, QLabel*& label, const char* caption, QLineEdit*& l, QLineEdit*& v,
                          QLineEdit*& s) {
        // The captions are long: each takes its own line above its three edits.
        label = new QLabel(QString::fromUtf8(caption), panel);
        grid->addWidget(label, row++, 0, 1, 4);
        l = genoa_small_edit(panel);
        v = genoa_small_edit(panel);
        s = genoa_small_edit(panel);
        grid->addWidget(l, row, 1);
        grid->addWidget(v, row, 2);
        grid->addWidget(s, row, 3);
        ++row;
    };
    PanelRingHeaders = header_panel(LabelRingHeader);
    PanelRing = clew_panel();
    barber_row(PanelRing, LabelBarberBlockPos, "Barber block/ring pos.", EditBarberBlockPosL,
               EditBarberBlockPosV, EditBarberBlockPosS);
    PanelRingHeaders2 = header_panel(LabelRingHeader2);
    PanelInhaulerWinch = clew_panel();
    barber_row(PanelInhaulerWinch, LabelInhaulerAncPos, "Inhauler anc. pos.", EditInhaulerAncPosL,
               EditInhaulerAncPosV, EditInhaulerAncPosS);
    // Row carries on from the inhauler call: the inhauler has its caption in row 0 and its edits
    // in row 1, the winch follows in rows 2 and 3.
    barber_row(PanelInhaulerWinch, LabelWinchPos, "Winch pos.", EditWinchPosL, EditWinchPosV, EditWinchPosS);
    // A barber, inhauler or winch value not measured shows empty; an empty text is "not measured".
    // The ring's V and S are angles by the ring method: they have their own reading.
    const FieldShow measured = blank_below(kGenoaNotGiven, kGenoaNotMeasured);
    bind(EditBarberCarPos, &G::f_B_BarberCarPos, measured);
    bind(EditBarberBlockPosL, &G::f_B_BarberBlockPosL, measured);
    bind(EditInhaulerAncPosL, &G::f_B_InhaulerAncPosL, measured);
    bind(EditInhaulerAncPosV, &G::f_B_InhaulerAncPosV, measured);
    bind(EditInhaulerAncPosS, &G::f_B_InhaulerAncPosS, measured);
    bind(EditWinchPosL, &G::f_B_WinchPosL, measured);
    bind(EditWinchPosV, &G::f_B_WinchPosV, measured);
    bind(EditWinchPosS, &G::f_B_WinchPosS, measured);

    PanelSail = new_form_panel(PanelColumn, QString(), grid);
    row = 0;
    LabelSailMeasurements = genoa_bold_label(QStringLiteral("Measurements: ()"), PanelSail);
    grid->addWidget(LabelSailMeasurements, row++, 0, 1, 4);
    LabeledEditLuff = bind(edit_row(PanelSail, "Luff", ""), &G::f_S_LUFF);
    LabeledEditLeech = bind(edit_row(PanelSail, "Leech", ""), &G::f_S_LEECH);
    ButtonEstimateLeech = genoa_button(QStringLiteral("Estimate  leech"), PanelSail);
    // Uses row - 1 because edit_row has already moved on; the button thus stands beside the leech
    // edit. The unit labels further down are placed in the same way.
    grid->addWidget(ButtonEstimateLeech, row - 1, 3);
    RadioButtonFoot = new QRadioButton(QStringLiteral("Foot"), PanelSail);
    RadioButtonLP = new QRadioButton(QStringLiteral("LP"), PanelSail);
    RadioButtonOverlap = new QRadioButton(QStringLiteral("Overlap"), PanelSail);
    auto* foot_group = new QButtonGroup(PanelSail);
    auto* foot_radios = new QHBoxLayout;
    for (QRadioButton* radio : {RadioButtonFoot, RadioButtonLP, RadioButtonOverlap}) {
        foot_group->addButton(radio);
        foot_radios->addWidget(radio);
    }
    RadioButtonFoot->setChecked(true);
    grid->addLayout(foot_radios, row++, 0, 1, 4);
    // One edit for foot, LP or overlap, with an empty caption since the radios above name it. It
    // is not bound: the checked radio tells ReadOwnControls which of the three sheet fields
    // receives the text, and whether it is a length or a percentage.
    LabeledEditFootOrLP = edit_row(PanelSail, "", "");
    LabelFootUnit = new QLabel(PanelSail);
    grid->addWidget(LabelFootUnit, row - 1, 3);
    LabeledEditSailMesTackSet = bind(edit_row(PanelSail, "Tack-set", ""), &G::f_S_TACKSET);
    LabelTackSetUnit = new QLabel(PanelSail);
    grid->addWidget(LabelTackSetUnit, row - 1, 3);
    LabeledEditSailMesFootAngle = bind(edit_row(PanelSail, "Foot angle", ""), &G::f_S_FOOTANGLE);
    LabeledEditHead_s = bind(edit_row(PanelSail, "Head", ""), &G::f_S_HEAD);

    PanelLeechRoach = new_form_panel(PanelColumn, QString(), grid);
    // Not bound, for the sheet has no field for it here: ShowOwnControls works the state out from
    // the camber position.
    CheckBoxCustomLeechRoach = new QCheckBox(QStringLiteral("custom leech roach"), PanelLeechRoach);
    grid->addWidget(CheckBoxCustomLeechRoach, 1, 0, 1, 4);
    PanelLeechRoachValues = new_form_panel(PanelLeechRoach, QString(), grid);
    row = 0;
    LabeledEditLeechRoachMaxCamberValue =
        bind(edit_row(PanelLeechRoachValues, "Max camber ()", ""), &G::f_BS_LEECHROACHCAMBER);
    LabeledEditLeechRoachMaxCamberPosition =
        bind(edit_row(PanelLeechRoachValues, "Max position ()", ""), &G::f_BS_LEECHROACHCAMBERPOS);
    // By now grid refers to the inner values panel, so the outer panel's layout is fetched from
    // the panel itself.
    static_cast<QGridLayout*>(PanelLeechRoach->layout())->addWidget(PanelLeechRoachValues, 2, 0, 1, 4);

    AddComments(bind);

    QWidget* picture_parent = ScrollBoxMeasurements->widget();
    // Addresses of the picture members, in the order of the GenoaTip values, because the loop
    // below casts its index to that type. The first two must be the tack-reference pictures, as
    // the index also decides the place.
    QLabel** pictures[] = {&ImageGenoaMeasurementTips1_A,           &ImageGenoaMeasurementTips1_B,
                           &ImageGenoaMeasurementTipsClew_CarPos,   &ImageGenoaMeasurementTipsClew_RingPos,
                           &ImageGenoaMeasurementTipsClew_TackRefA, &ImageGenoaMeasurementTipsClew_TackRefB,
                           &ImageGenoaMeasurementTipsClew_LP,       &ImageGenoaMeasurementTipsClew_Foot};
    // The two tack-reference pictures share the first place, the six clew pictures the second.
    auto* first_place = new QWidget(picture_parent);
    auto* first_layout = new QVBoxLayout(first_place);
    first_layout->setContentsMargins(0, 0, 0, 0);
    auto* clew_place = new QWidget(picture_parent);
    auto* clew_layout = new QVBoxLayout(clew_place);
    clew_layout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 8; ++i) {
        auto* picture = new QLabel(i < 2 ? first_place : clew_place);
        picture->setPixmap(genoa_picture(static_cast<GenoaTip>(i)));
        // All pictures start hidden. DisplayTipMeasurements, reached from UpdateLayout at the end
        // of the constructor, shows the ones that fit the settings.
        picture->hide();
        (i < 2 ? first_layout : clew_layout)->addWidget(picture);
        *pictures[i] = picture;
    }
    AddPicture(first_place);
    AddPicture(clew_place);
    FinishColumn({PanelIdentifier, PanelMethod, PanelAttachments, PanelAttachmentPosition, PanelClewTrack,
                  PanelEstimate, PanelRig1, PanelRig2, PanelRig3, PanelSail, PanelLeechRoach, PanelComments});

    connect(ButtonEstimateMeasurements, &QPushButton::clicked, this, [this] { EstimateMeasurementsClick(); });
    connect(ButtonEstimateLeech, &QPushButton::clicked, this, [this] { EstimateLeechClick(); });
    connect(ButtonUseBoatLP, &QPushButton::clicked, this, [this] { UseBoatLPClick(); });
    // The clicked signal comes from the user's click and not from setChecked. Code that sets this
    // box has to refresh the layout itself.
    connect(CheckBoxBarberAndInhauler, &QCheckBox::clicked, this, [this] {
        UpdateClewDefinitionLayout();
        DisplayTipMeasurements();
    });
    connect(CheckBoxCustomLeechRoach, &QCheckBox::clicked, this, [this] { CustomLeechRoachClick(); });
    // Unlike clicked, toggled also fires when the state is changed by code, so the colours follow
    // a box set from a sheet. The flag holds the handler back until the constructor has finished.
    connect(CheckBoxUseBoatMeasurementsForAttachments, &QCheckBox::toggled, this, [this] {
        if (f_interfaceConnected)
            UpdateAttachmentFieldColours();
    });
    // This signal also fires when the index is set by code, as ShowOwnControls does, and so it has
    // the same guard.
    connect(ComboBoxClewTrack, &QComboBox::currentIndexChanged, this, [this] {
        if (f_interfaceConnected)
            UpdateClewAttachmentLayout();
    });
    // Again clicked, so checking one of these radios in code does not refresh the clew panels. The
    // methods that do so call UpdateClewDefinitionLayout afterwards. The event filter lets the
    // pointer preview a method's picture without selecting the method.
    for (QRadioButton* radio : {RadioButtonClewDefCarPos, RadioButtonClewDefTackRefDist, RadioButtonClewDefLP,
                                RadioButtonClewDefFoot}) {
        connect(radio, &QRadioButton::clicked, this, [this] { UpdateClewDefinitionLayout(); });
        radio->installEventFilter(this);
    }
    for (QRadioButton* radio : {RadioButtonFoot, RadioButtonLP, RadioButtonOverlap})
        connect(radio, &QRadioButton::clicked, this, [this] { UpdateFootUnitLabel(); });
    // No click handler is connected to the tack reference radios here. Their pictures follow the
    // pointer: entering shows the picture of the radio under it, leaving goes back to the one that
    // is checked.
    for (QRadioButton* radio : {RadioButtonTackRefTack, RadioButtonTackRefForestayDeck})
        radio->installEventFilter(this);
    for (QWidget* panel : {PanelRig1, PanelRig3, PanelSail})
        panel->installEventFilter(this);
    // The luff edit asks for the sail sample; the other four all lead to the rig sample in
    // FillSampleValues.
    WatchSampleClicks({LabeledEditLuff, LabeledEditTopToTackRef, LabeledEditTopRollerFwd,
                       LabeledEditTackRollerFwd, LabeledEditCenterLineRollerFwd});
    UpdateUnitCaptions();
    UpdateLayout();
    // Set last, so the guarded handlers above start to act once all controls exist and have their
    // first layout.
    f_interfaceConnected = true;
}

// Gives null both when there is no sheet and when the sheet is of another type. UpdateLayout and
// RingByAngles fall back to default settings in that case.
t_GeLmvOD* TFormGeometryGeLmv::GetGeLmvGeometry() const {
    return dynamic_cast<t_GeLmvOD*>(f_geometry);
}

// Maps "nothing chosen" (-1) to type 0, so the result can be used as an array index without a
// further test. Code that must tell the two apart reads the list's index directly, as ApplyHints
// does.
int TFormGeometryGeLmv::TrackType() const {
    const int type = ComboBoxClewTrack->currentIndex();
    return type >= 0 && type <= 3 ? type : 0;
}

// The numbers are those stored in the sheet and also the index into the radio array of
// ShowOwnControls and the captions of UpdateClewDefinitionLayout. No other radio checked means 0,
// the car position.
int TFormGeometryGeLmv::ClewDefMode() const {
    if (RadioButtonClewDefTackRefDist->isChecked())
        return 1;
    if (RadioButtonClewDefLP->isChecked())
        return 2;
    if (RadioButtonClewDefFoot->isChecked())
        return 3;
    return 0;
}

// True when the sheet measures the barber ring by a length and two angles. Any method other than 0
// counts as angles; without a sheet the answer is lengths.
bool TFormGeometryGeLmv::RingByAngles() const {
    const t_GeLmvOD* sheet = GetGeLmvGeometry();
    return sheet && sheet->f_B_BarberRingMeasurementMethod != 0;
}

void TFormGeometryGeLmv::ApplyHints() {
    const int type = ComboBoxClewTrack->currentIndex();
    // The hints that name the track are left unset while no type is chosen.
    if (type >= 0 && type <= 3) {
        const char* fwd[] = {"Fwd", "Outer", "Outer", "BarberAnc"};
        const char* aft[] = {"Aft", "Inner", "Mid", "Aft"};
        auto key = [](const char* prefix, const char* kind) { return std::string(prefix) + kind; };
        // Joins a prefix and the track's own ending. Type 1 gives "#Genoa_BM_TopRollerOuter"; type
        // 3 has no roller, so its shorter prefix gives "#Genoa_BM_TopBarberAnc". Keys built this
        // way cannot be found by searching for the whole text.
        SetControlHint(LabeledEditTopRollerFwd,
                       key(type == 3 ? "#Genoa_BM_Top" : "#Genoa_BM_TopRoller", fwd[type]).c_str());
        SetControlHint(LabeledEditTopRollerAft, key("#Genoa_BM_TopRoller", aft[type]).c_str());
        SetControlHint(LabeledEditTackRollerFwd,
                       key(type == 3 ? "#Genoa_BM_TackRef" : "#Genoa_BM_TackRefRoller", fwd[type]).c_str());
        SetControlHint(LabeledEditTackRollerAft, key("#Genoa_BM_TackRefRoller", aft[type]).c_str());
        SetControlHint(
            LabeledEditCenterLineRollerFwd,
            key(type == 3 ? "#Genoa_BM_BoatAxisTo" : "#Genoa_BM_BoatAxisToRoller", fwd[type]).c_str());
        SetControlHint(LabeledEditCenterLineRollerAft, key("#Genoa_BM_BoatAxisToRoller", aft[type]).c_str());
    }
    // With the barber in use, the first clew method starts from the ring instead of the car, so
    // the same radio needs another hint.
    SetControlHint(RadioButtonClewDefCarPos, CheckBoxBarberAndInhauler->isChecked()
                                                 ? "#Genoa_BM_ClewDefFromRing"
                                                 : "#Genoa_BM_ClewDefCarPosition");
    SetControlHint(LabeledEditClewDefDistRollerRollerFwd, TrackType() == 1 || TrackType() == 2
                                                              ? "#Genoa_BM_ClewDefDistRollerRollerOuter"
                                                              : "#Genoa_BM_ClewDefDistRollerRollerFwd");
    const std::pair<QWidget*, const char*> keys[] = {
        {LabeledEditTopChainplates, "#Genoa_BM_TopChainplates"},
        {LabeledEditTopToTackRef, "#Genoa_BM_TopToTackPt"},
        {LabeledEditTopMastStepRoof, "#Genoa_BM_TopMastStepRoof"},
        {RadioButtonTackRefTack, "#Genoa_BM_TackRefIsTack"},
        {RadioButtonTackRefForestayDeck, "#Genoa_BM_TackRefIsForestayDeckAttachment"},
        {LabeledEditTackChainplates, "#Genoa_BM_TackRefChainplates"},
        {LabeledEditTackToMastFwd, "#Genoa_BM_TackRefToMastFwd"},
        {LabeledEditTackSetOrDrumHeight, "#Genoa_BM_TackSetOrDrumHeight"},
        {LabeledEditHeadMargin, "#Genoa_BM_HeadMargin"},
        {LabeledEditTopHoundDistance, "#Genoa_BM_TopHoundDistance"},
        {LabeledEditHead_b, "#Genoa_BM_HeadLength"},
        {RadioButtonClewDefTackRefDist, "#Genoa_BM_ClewDefTackRefDist"},
        {RadioButtonClewDefLP, "#Genoa_BM_ClewDefLP"},
        {RadioButtonClewDefFoot, "#Genoa_BM_ClewDefFoot"},
        {LabeledEditClewDefClewMargin, "#Genoa_BM_ClewDefClewMargin"},
        {LabeledEditClewDefFootOrLP, "#Genoa_BM_ClewDefFootOrLP"},
        {LabeledEditClewDefClewHeight, "#Genoa_BM_ClewDefClewHeight"},
        {LabeledEditClewDefSheetDir, "#Genoa_BM_ClewDefSheetDir"},
        {LabeledEditClewDefSheetDirLat, "#Genoa_BM_ClewDefSheetDirLat"},
        {LabeledEditFootOrLP, "#Genoa_SM_FootOrLP"},
        {LabeledEditSailMesTackSet, "#Genoa_SM_FootOrLP"},
        {LabeledEditSailMesFootAngle, "#Genoa_SM_FootOrLP"},
        {LabeledEditLuff, "#Genoa_SM_Luff"},
        {LabeledEditLeech, "#Genoa_SM_Leech"},
        {LabeledEditHead_s, "#Genoa_SM_HeadLength"},
        {CheckBoxCustomLeechRoach, "#Genoa_CustomLeechRoach"},
        {LabeledEditLeechRoachMaxCamberValue, "#Genoa_LeechRoachMaxCamberValue"},
        {LabeledEditLeechRoachMaxCamberPosition, "#Genoa_LeechRoachMaxCamberPosition"},
        {MemoComment, "#Genoa_Comment"},
    };
    for (const auto& [control, key] : keys)
        SetControlHint(control, key);
}

// Fills the controls that the bindings do not cover, from the sheet given. The cast is unchecked,
// so the sheet must be a genoa sheet. Setting radios here does not emit clicked, which is why the
// layout and unit updates are called directly.
void TFormGeometryGeLmv::ShowOwnControls(const t_PriseCotesOD& p_sheet) {
    const auto& sheet = static_cast<const t_GeLmvOD&>(p_sheet);
    const int type = sheet.f_B_ClewAttachmentType;
    // A type outside 0 to 3 leaves the list without a selection. When the index really changes,
    // its signal already updates the layout; the direct call below covers the case where it stays
    // the same.
    ComboBoxClewTrack->setCurrentIndex(type >= 0 && type <= 3 ? type : -1);
    // The track type's layout first: the sheet's clew method then stands even where the type
    // offers only the car position.
    UpdateClewAttachmentLayout();
    QRadioButton* clew_modes[] = {RadioButtonClewDefCarPos, RadioButtonClewDefTackRefDist,
                                  RadioButtonClewDefLP, RadioButtonClewDefFoot};
    const int mode = sheet.f_B_ClewDefMode;
    // A stored method outside the range leaves the radios as the track layout left them, and keeps
    // the array access in bounds.
    if (mode >= 0 && mode <= 3)
        clew_modes[mode]->setChecked(true);
    // The choice of field must match ReadOwnControls: methods 1 and 3 use the foot field, 0 and 2
    // the LP field.
    LabeledEditClewDefFootOrLP->setText(
        large_length_text(mode == 1 || mode == 3 ? sheet.f_B_ClewDefFoot : sheet.f_B_ClewDefLP));
    const bool angles = sheet.f_B_BarberRingMeasurementMethod != 0;
    EditBarberBlockPosV->setText(genoa_barber_text(sheet.f_B_BarberBlockPosV, angles));
    EditBarberBlockPosS->setText(genoa_barber_text(sheet.f_B_BarberBlockPosS, angles));
    // Needed a second time, because the first run, through the track layout, came before the
    // sheet's own clew method was checked.
    UpdateClewDefinitionLayout();
    // A negative value marks the two fields not in use, so the first one that is not negative
    // tells which radio to check. A foot of -1 with an overlap of 120 checks Overlap and shows
    // 120; if both are negative, LP is taken.
    if (sheet.f_S_FOOT >= 0) {
        RadioButtonFoot->setChecked(true);
        LabeledEditFootOrLP->setText(large_length_text(sheet.f_S_FOOT));
    } else if (sheet.f_S_OVERLAP >= 0) {
        RadioButtonOverlap->setChecked(true);
        LabeledEditFootOrLP->setText(QString::number(static_cast<double>(sheet.f_S_OVERLAP)));
    } else {
        RadioButtonLP->setChecked(true);
        LabeledEditFootOrLP->setText(large_length_text(sheet.f_S_LPSAIL));
    }
    UpdateFootUnitLabel();
    UpdateAttachmentFieldColours();
    // A position above 0.001 means that a custom roach was given; with 0 the box is cleared.
    CheckBoxCustomLeechRoach->setChecked(sheet.f_BS_LEECHROACHCAMBERPOS > 0.001f);
}

// Writes the controls without a binding back to the sheet and brings related fields into
// agreement. The comparison of the tracks uses fields that belong to bound edits, so these must
// already hold the form's values when this runs.
void TFormGeometryGeLmv::ReadOwnControls(t_PriseCotesOD& p_sheet) const {
    auto& sheet = static_cast<t_GeLmvOD&>(p_sheet);
    sheet.f_B_ClewAttachmentType = TrackType();
    sheet.f_B_TACKMARGIN = 0;
    // The self-tacking track has no aft end off the centre line.
    if (sheet.f_B_ClewAttachmentType == 2)
        sheet.f_B_CENTERLINEROLLERAFT = 0;
    // The sheet tells the tracks apart by their values: equal pairs would make one track of two.
    auto same = [](float a, float b) { return std::fabs(a - b) < 0.000001f; };
    // All three pairs must agree within 0.000001 before anything is changed; one differing pair is
    // enough to keep the tracks apart. If both tack distances are 3.0 and the other pairs are
    // equal too, the aft one becomes 3.001.
    if (same(sheet.f_B_TOPROLLERAFT, sheet.f_B_TOPROLLERFWD) &&
        same(sheet.f_B_TACKROLLERAFT, sheet.f_B_TACKROLLERFWD) &&
        same(sheet.f_B_CENTERLINEROLLERAFT, sheet.f_B_CENTERLINEROLLERFWD))
        sheet.f_B_TACKROLLERAFT += 0.001f;
    const int mode = ClewDefMode();
    sheet.f_B_ClewDefMode = mode;
    // The car position and the clew margin belong to the first clew method only.
    if (mode != 0) {
        sheet.f_B_ClewDefDistanceRollerToRollerFwd = 0;
        sheet.f_B_ClewDefClewMargin = 0;
    }
    // One of the two fields takes the text and the other becomes -1, so a value left from another
    // method cannot be mistaken for the current one.
    if (mode == 1 || mode == 3) {
        sheet.f_B_ClewDefFoot = read_large_length(LabeledEditClewDefFootOrLP, sheet.f_B_ClewDefFoot);
        sheet.f_B_ClewDefLP = -1;
    } else {
        sheet.f_B_ClewDefLP = read_large_length(LabeledEditClewDefFootOrLP, sheet.f_B_ClewDefLP);
        sheet.f_B_ClewDefFoot = -1;
    }
    const bool angles = sheet.f_B_BarberRingMeasurementMethod != 0;
    // The ring method decides the unit: radians are stored when it uses angles, a length
    // otherwise. An empty field becomes -999 in both cases.
    sheet.f_B_BarberBlockPosV = genoa_read_barber(EditBarberBlockPosV, sheet.f_B_BarberBlockPosV, angles);
    sheet.f_B_BarberBlockPosS = genoa_read_barber(EditBarberBlockPosS, sheet.f_B_BarberBlockPosS, angles);
    // One of the three fields takes the text and the other two become -1. ShowOwnControls finds
    // the checked radio again by these signs, so all three must be written together.
    if (RadioButtonOverlap->isChecked()) {
        sheet.f_S_OVERLAP = genoa_read_plain(LabeledEditFootOrLP, sheet.f_S_OVERLAP);
        sheet.f_S_FOOT = -1;
        sheet.f_S_LPSAIL = -1;
    } else if (RadioButtonLP->isChecked()) {
        sheet.f_S_LPSAIL = read_large_length(LabeledEditFootOrLP, sheet.f_S_LPSAIL);
        sheet.f_S_FOOT = -1;
        sheet.f_S_OVERLAP = -1;
    } else {
        sheet.f_S_FOOT = read_large_length(LabeledEditFootOrLP, sheet.f_S_FOOT);
        sheet.f_S_LPSAIL = -1;
        sheet.f_S_OVERLAP = -1;
    }
}

// Offers the boat's LP for the clew definition. A field that already holds a text is left alone,
// so entered or loaded values are not replaced; without a boat nothing happens.
void TFormGeometryGeLmv::GetDefaultValuesFromBoatPC(const t_BoatGenOD* p_BoatPC) {
    if (p_BoatPC && LabeledEditClewDefFootOrLP->text().trimmed().isEmpty())
        LabeledEditClewDefFootOrLP->setText(large_length_text(p_BoatPC->f_LP));
}

// Produces an estimated sail without the user: it switches to sail measurements, takes the LP from
// the boat and runs the estimate. The radio and the LP text must be set before the last call,
// since EstimateLeech reads both from the form. Without a boat the form stays as it is.
void TFormGeometryGeLmv::LaunchActionsModeAuto(int32_t /*p_param*/) {
    if (!f_PCBoat)
        return;
    RadioButtonSailMeasurements->setChecked(true);
    UpdateLayout();
    RadioButtonLP->setChecked(true);
    LabeledEditFootOrLP->setText(large_length_text(f_PCBoat->f_LP));
    UpdateFootUnitLabel();
    EstimateMeasurementsClick();
}

// Carries the dimensions of an order into the sail fields. LP and foot share one edit, so when
// both are preset the foot, coming second, is the one that stays.
void TFormGeometryGeLmv::PresetFromOrder(const OrderParameters& p_order) {
    if (PresetLength(p_order, kOrderLP, LabeledEditFootOrLP))
        RadioButtonLP->setChecked(true);
    if (PresetLength(p_order, kOrderFoot, LabeledEditFootOrLP))
        RadioButtonFoot->setChecked(true);
    PresetLength(p_order, kOrderLuff, LabeledEditLuff);
    UpdateFootUnitLabel();
    // The leech is estimated from the luff just preset. A leech from the order is applied after
    // it, so the estimate serves where the order gives none. Without a boat the estimate changes
    // nothing.
    EstimateLeech(true, read_large_length(LabeledEditLuff, 0));
    PresetLength(p_order, kOrderLeech, LabeledEditLeech);
    LabeledEditHead_s->setText(large_length_text(0.01f));
}

void TFormGeometryGeLmv::initSize(int32_t p_height) {
    SailFormBase::initSize(p_height);
    // Tells Qt's layouts to ask the column for its size again, now that the base class has dealt
    // with the new height.
    PanelColumn->updateGeometry();
}

// Shows the panels that belong to the chosen measuring method and sets the headings over the
// barber columns. It uses the sheet for the ring method, the tack reference and the origin of the
// sideways values, so it has to run again when one of these changes.
void TFormGeometryGeLmv::UpdateLayout() {
    const bool rig = RadioButtonBoatMeasurements->isChecked();
    const t_GeLmvOD* sheet = GetGeLmvGeometry();
    // Without a sheet the user chooses the tack reference, the ring is measured by lengths and the
    // sideways values from the centre line.
    const bool user_chooses_tack_ref = !sheet || sheet->f_B_TACKREFMODE_letUserChoose;
    const bool by_angles = RingByAngles();
    const bool from_centre_line = !sheet || sheet->f_B_BarberBlockInHaulerAndWinchPosS_fromCenterline;
    for (QWidget* panel : {PanelRig1, PanelRig2, PanelRig3})
        enable_panel_and_children(panel, rig);
    enable_panel_and_children(PanelSail, !rig);
    PanelRig1->setVisible(rig);
    PanelRig2->setVisible(rig && user_chooses_tack_ref);
    PanelRig3->setVisible(rig);
    PanelSail->setVisible(!rig);
    // The estimate yields sail dimensions, so its button and the mode radios go with the sail
    // panel and are hidden for rig measurements.
    PanelEstimate->setVisible(!rig);
    RadioButtonModeIJPE->setVisible(!rig);
    RadioButtonMeasurementMode->setVisible(!rig);
    PanelAttachments->setVisible(true);
    PanelAttachmentPosition->setVisible(rig);
    PanelClewTrack->setVisible(rig);
    PanelLeechRoach->setVisible(true);
    PanelLeechRoachValues->setVisible(CheckBoxCustomLeechRoach->isChecked());
    const char* length_headers[] = {"Longitudinal", "Vertical",
                                    from_centre_line ? "From boat axis" : "Sideways"};
    const char* angle_headers[] = {"Length", "Vert. angle", "Lat. angle"};
    // The first row of headings stands over the ring, which may be measured by angles. The second
    // stands over the inhauler and the winch, which are lengths under either method, so it does
    // not depend on by_angles.
    for (int i = 0; i < 3; ++i) {
        LabelRingHeader[i]->setText(QString::fromUtf8(by_angles ? angle_headers[i] : length_headers[i]));
        LabelRingHeader2[i]->setText(QString::fromUtf8(length_headers[i]));
    }
    const QString boat_axis_hint =
        from_centre_line ? QStringLiteral("From boat axis (centerline)") : QString();
    // The third ring column is a lateral angle when angles are used, and a hint about the boat
    // axis would then be out of place.
    LabelRingHeader[2]->setToolTip(by_angles ? QString() : boat_axis_hint);
    LabelRingHeader2[2]->setToolTip(boat_axis_hint);
    DisplayTipMeasurements();
    // Comes last because the size depends on which panels were shown or hidden above.
    FitToPage();
}

// Applies one row of the track table to captions, visible edits, clew methods and barber labels.
// It works from TrackType, so with no type chosen the form takes the longitudinal layout. It can
// change the checked clew method, which is why ShowOwnControls calls it before setting the sheet's
// own.
void TFormGeometryGeLmv::UpdateClewAttachmentLayout() {
    const int type = TrackType();
    const GenoaTrackLayout& layout = kGenoaTrackLayouts[type];
    for (TLabeledEdit* edit :
         {LabeledEditTopRollerFwd, LabeledEditTackRollerFwd, LabeledEditCenterLineRollerFwd})
        edit->EditLabel->setText(QString::fromUtf8(layout.front));
    for (TLabeledEdit* edit : {LabeledEditTopRollerAft, LabeledEditTackRollerAft})
        edit->EditLabel->setText(QString::fromUtf8(layout.aft));
    LabeledEditCenterLineRollerAft->EditLabel->setText(QString::fromUtf8(layout.centreAft));
    // The caption and the mark are widgets apart from the edit, so all three must be switched, or
    // a label would be left standing alone.
    for (TLabeledEdit* edit : {LabeledEditTopRollerAft, LabeledEditTackRollerAft}) {
        edit->setVisible(layout.aftShown);
        edit->EditLabel->setVisible(layout.aftShown);
        edit->MarkLabel->setVisible(layout.aftShown);
    }
    LabeledEditCenterLineRollerAft->setVisible(layout.centreAftShown);
    LabeledEditCenterLineRollerAft->EditLabel->setVisible(layout.centreAftShown);
    LabeledEditCenterLineRollerAft->MarkLabel->setVisible(layout.centreAftShown);
    for (QRadioButton* radio : {RadioButtonClewDefTackRefDist, RadioButtonClewDefLP, RadioButtonClewDefFoot})
        radio->setVisible(layout.allClewMethods);
    // The other three radios have just been hidden. Without this a hidden method could stay
    // checked and go on steering the form.
    if (!layout.allClewMethods)
        RadioButtonClewDefCarPos->setChecked(true);
    const bool by_angles = RingByAngles();
    const QString ring_suffix = QString::fromUtf8(layout.ringSuffix);
    // By angles the row holds a length and two angles, so the "from ... track" ending is dropped.
    // By lengths on a longitudinal track the label ends in "(from aft track)".
    LabelBarberBlockPos->setText(by_angles ? QStringLiteral("Barber")
                                           : QStringLiteral("Barber block/ring pos.") + ring_suffix);
    LabelInhaulerAncPos->setText(QStringLiteral("Inhauler anc. pos.") + ring_suffix);
    LabelWinchPos->setText(QStringLiteral("Winch pos.") + ring_suffix);
    LabelBarberCarPos->setText(QStringLiteral("Barber car pos.") + QString::fromUtf8(layout.carSuffix));
    UpdateClewDefinitionLayout();
    DisplayTipMeasurements();
}

// Decides which clew and barber rows show, from the track type, the clew method, the barber box
// and the ring method. It changes captions and visibility, not values, so hidden edits keep their
// text.
void TFormGeometryGeLmv::UpdateClewDefinitionLayout() {
    const int type = TrackType();
    const int mode = ClewDefMode();
    const bool barber = CheckBoxBarberAndInhauler->isChecked();
    const bool by_angles = RingByAngles();
    const bool car = mode == 0;
    RadioButtonClewDefCarPos->setText(barber ? QStringLiteral("From block/ring")
                                             : QStringLiteral("Car position"));
    LabeledEditClewDefClewMargin->EditLabel->setText(barber ? QStringLiteral("Dist. ring to clew")
                                                            : QStringLiteral("Dist. roller to clew"));
    LabeledEditClewDefDistRollerRollerFwd->EditLabel->setText(
        barber ? QString() : QString::fromUtf8(kGenoaTrackLayouts[type].rollerCaption));
    // Indexed by the clew method. Entry 0 belongs to the car position, where the panel is hidden
    // but the edit still stands for the LP field, hence the caption "LP".
    const char* foot_captions[] = {"LP", "Dist. tack ref to clew", "LP", "Foot"};
    LabeledEditClewDefFootOrLP->EditLabel->setText(QString::fromUtf8(foot_captions[mode]));
    ButtonUseBoatLP->setVisible(mode == 2);
    // Which clew panels show; the column keeps them in their stacking order.
    const std::pair<QWidget*, bool> panels[] = {
        {PanelClewRollerToTrack, !barber && car && type != 3},
        {PanelClewMargin, car},
        {PanelClewFootOrLP, !car},
        {PanelClewSheetDir, true},
        {PanelClewSheetDirLat, true},
        {PanelBarberSpacer, barber},
        {PanelBarberCar, barber && type != 3 && (!by_angles || car)},
        {PanelRingHeaders, barber},
        {PanelRing, barber},
        {PanelRingHeaders2, barber && by_angles},
        {PanelInhaulerWinch, barber},
    };
    // For example, on a longitudinal track with the car method and no barber, the roller distance,
    // clew margin and both sheet direction panels show. Ticking the barber box replaces the roller
    // distance by the barber rows.
    for (const auto& [panel, shown] : panels)
        panel->setVisible(shown);
    // With the ring given by lengths, its longitudinal position is asked for with the first clew
    // method alone. By angles this edit holds the length and is needed with all four methods. The
    // other two edits of the row stay visible either way.
    EditBarberBlockPosL->setVisible(barber && (by_angles || car));
}

// Greys the fields that the boat's own measurements stand in for when the box is ticked. This is a
// matter of colour alone: the fields are not disabled here. The mast-step distance is grey in both
// cases, in line with its "For check" tip.
void TFormGeometryGeLmv::UpdateAttachmentFieldColours() {
    const QColor grey(Qt::gray);
    const QColor normal = palette().color(QPalette::WindowText);
    const QColor colour = CheckBoxUseBoatMeasurementsForAttachments->isChecked() ? grey : normal;
    for (QLineEdit* edit : {LabeledEditTopChainplates, LabeledEditTackChainplates, LabeledEditTackToMastFwd,
                            LabeledEditTopHoundDistance})
        genoa_text_colour(edit, colour);
    genoa_text_colour(LabeledEditTopMastStepRoof, grey);
}

// An overlap is a percentage and has no length unit. For the others the unit is taken from an
// empty caption by cutting off its closing bracket, so "m)" becomes "m".
void TFormGeometryGeLmv::UpdateFootUnitLabel() {
    LabelFootUnit->setText(RadioButtonOverlap->isChecked() ? QStringLiteral("%")
                                                           : large_unit_caption("").chopped(1));
}

// Puts the current length unit into the headings, the tack-set label and the roach captions, and
// refreshes the foot label. The individual distances carry no unit, since the headings above them
// show it.
void TFormGeometryGeLmv::UpdateUnitCaptions() {
    const QString symbol = large_unit_caption("").chopped(1);
    LabelRigMeasurements->setText(QStringLiteral("Measurements: (") + symbol + QStringLiteral(")"));
    LabelSailMeasurements->setText(QStringLiteral("Measurements: (") + symbol + QStringLiteral(")"));
    LabelTackSetUnit->setText(symbol);
    LabeledEditLeechRoachMaxCamberValue->EditLabel->setText(large_unit_caption("Max camber ("));
    LabeledEditLeechRoachMaxCamberPosition->EditLabel->setText(large_unit_caption("Max position ("));
    UpdateFootUnitLabel();
}

// Picks the picture for the method that is checked, not for the one under the pointer. The tack
// distance has one picture for each tack reference, the first method one with and one without the
// barber.
QLabel* TFormGeometryGeLmv::CurrentClewPicture() const {
    switch (ClewDefMode()) {
    case 1:
        return RadioButtonTackRefForestayDeck->isChecked() ? ImageGenoaMeasurementTipsClew_TackRefB
                                                           : ImageGenoaMeasurementTipsClew_TackRefA;
    case 2:
        return ImageGenoaMeasurementTipsClew_LP;
    case 3:
        return ImageGenoaMeasurementTipsClew_Foot;
    default:
        return CheckBoxBarberAndInhauler->isChecked() ? ImageGenoaMeasurementTipsClew_RingPos
                                                      : ImageGenoaMeasurementTipsClew_CarPos;
    }
}

// Null matches none of the six and so hides them all, as DisplayTipMeasurements needs for sail
// measurements.
void TFormGeometryGeLmv::ShowOnlyClewPicture(QLabel* p_picture) {
    for (QLabel* picture : {ImageGenoaMeasurementTipsClew_CarPos, ImageGenoaMeasurementTipsClew_RingPos,
                            ImageGenoaMeasurementTipsClew_TackRefA, ImageGenoaMeasurementTipsClew_TackRefB,
                            ImageGenoaMeasurementTipsClew_LP, ImageGenoaMeasurementTipsClew_Foot})
        picture->setVisible(picture == p_picture);
}

// Brings the pictures back to what the checked controls say. It is also what ends a preview shown
// by eventFilter.
void TFormGeometryGeLmv::DisplayTipMeasurements() {
    const bool rig = RadioButtonBoatMeasurements->isChecked();
    const bool forestay_deck = RadioButtonTackRefForestayDeck->isChecked();
    ImageGenoaMeasurementTips1_A->setVisible(rig && !forestay_deck);
    ImageGenoaMeasurementTips1_B->setVisible(rig && forestay_deck);
    ShowOnlyClewPicture(rig ? CurrentClewPicture() : nullptr);
}

// Gives the pair of heights and bases for the chosen attachment: forestay, second stay or
// bowsprit. The boat is used without a test, so callers must have checked f_PCBoat first.
void TFormGeometryGeLmv::BoatIJ(float& p_I, float& p_J) const {
    if (RadioButtonAttach2ndStay->isChecked()) {
        p_I = f_PCBoat->f_I1;
        p_J = f_PCBoat->f_J1;
    } else if (RadioButtonAttachBowsprit->isChecked()) {
        p_I = f_PCBoat->f_I2;
        p_J = f_PCBoat->f_J2;
    } else {
        p_I = f_PCBoat->f_I;
        p_J = f_PCBoat->f_J;
    }
}

// Returns the straight distance from tack to forestay top and the angle omega of that line from
// the vertical. With I = 12, J = 4 and no rake the top is at (0, 12), so the luff is the root of
// 16 + 144, about 12.65. Theta, the angle at the tack between the luff and the line to the mast,
// is about 71.6 degrees, which leaves omega at about 18.4 degrees. Rake must be in radians.
TFormGeometryGeLmv::TheoreticalLuffResult TFormGeometryGeLmv::TheoreticalLuff(float p_I, float p_J,
                                                                              float p_rakeRadians) {
    // Mast foot at the origin, tack at (J, 0), forestay top at I from the foot, raked aft.
    const double angle = std::numbers::pi / 2 + p_rakeRadians;
    const double top_x = p_I * std::cos(angle);
    const double top_y = p_I * std::sin(angle);
    const double to_top_x = top_x - p_J;
    const double to_top_y = top_y;
    const double to_mast_x = -p_J;
    const double to_mast_y = 0;
    const double theta =
        std::atan2(to_top_x * to_mast_y - to_top_y * to_mast_x, to_top_x * to_mast_x + to_top_y * to_mast_y);
    const double luff = std::sqrt(to_top_x * to_top_x + to_top_y * to_top_y);
    return {static_cast<float>(luff), static_cast<float>(std::numbers::pi / 2 - theta)};
}

void TFormGeometryGeLmv::EstimateFromIJ(bool p_messages) {
    if (!f_PCBoat)
        return;
    float i = 0;
    float j = 0;
    BoatIJ(i, j);
    const float rake = f_PCBoat->f_MastRakeDegre * static_cast<float>(std::numbers::pi / 180);
    const float luff = 0.95f * TheoreticalLuff(i, j, rake).luff;
    LabeledEditLuff->setText(large_length_text(luff));
    LabeledEditHead_s->setText(large_length_text(0.01f));
    EstimateLeech(p_messages, luff);
    CheckBoxCustomLeechRoach->setChecked(false);
    // Clearing the box in code does not emit clicked, so the roach values must be hidden here as
    // well.
    PanelLeechRoachValues->setVisible(false);
}

// Works out the leech from the luff, the boat and whichever of foot, LP or overlap is checked, and
// writes it to its edit. A size that cannot be used is replaced on the form itself by an overlap
// of 100, so the calculation and the fields agree. p_messages decides whether a refused LP or
// overlap is reported; a refused foot is replaced without a message.
void TFormGeometryGeLmv::EstimateLeech(bool p_messages, float p_luff) {
    if (!f_PCBoat)
        return;
    float i = 0;
    float j = 0;
    BoatIJ(i, j);
    auto reset_to_overlap = [this] {
        LabeledEditFootOrLP->setText(QStringLiteral("100"));
        RadioButtonOverlap->setChecked(true);
        UpdateFootUnitLabel();
    };
    // A refused value turns into an overlap of 100, which the second pass accepts.
    float v = 0;
    for (int pass = 0; pass < 2; ++pass) {
        if (RadioButtonFoot->isChecked()) {
            v = read_large_length(LabeledEditFootOrLP, 0);
            if (v > 0.00001f)
                break;
            reset_to_overlap();
        } else if (RadioButtonOverlap->isChecked()) {
            v = genoa_read_plain(LabeledEditFootOrLP, 0);
            // Both ends are excluded, so 20 and 400 themselves are refused. The replacement of 100
            // lies well inside.
            if (v > 20 && v < 400)
                break;
            if (p_messages)
                ShowMessage("Overlap is not valid.\r(between 20 and 400%)");
            reset_to_overlap();
        } else {
            // The boat's LP is passed as the value to fall back on when the text does not read.
            v = read_large_length(LabeledEditFootOrLP, f_PCBoat->f_LP);
            if (v > 0.00001f)
                break;
            if (p_messages)
                ShowMessage("LP is not valid.");
            reset_to_overlap();
        }
    }
    // From here on the tack is the origin, x is negative towards the stern and y points up.
    const float rake = f_PCBoat->f_MastRakeDegre * static_cast<float>(std::numbers::pi / 180);
    const TheoreticalLuffResult theoretical = TheoreticalLuff(i, j, rake);
    const double l0 = theoretical.luff;
    const double omega = theoretical.omega;
    // A missing luff, read as 0, is replaced by 95% of the theoretical length.
    double x = p_luff < 0.001f ? 0.95 * l0 : p_luff;
    // Half of the length left free on the stay, limited to 2.5% of the stay. With a stay of 12.65
    // and a luff of 12.4 it is about 0.125.
    const double g = std::min(l0 * (1 - 0.95) / 2, (l0 - x) / 2);
    // The clew's height over the tack: 0.2 less the vertical part of g, and not below 0. With g =
    // 0.125 and omega = 18.4 degrees it is about 0.08; with a luff at 95% of the stay the result
    // would be negative and becomes 0.
    const double m = std::max(0.2 - std::cos(omega) * g, 0.0);
    const double head_x = -x * std::sin(omega);
    const double head_y = x * std::cos(omega);
    double c = 0;
    if (RadioButtonLP->isChecked()) {
        // Gives the clew's position aft of the tack. With an LP of 5, a height of 0 and omega of
        // 18.4 degrees it is about -5.27. With the head at about (-3.8, 11.4) the leech then comes
        // to about 11.49.
        c = -v / std::cos(omega) - m * std::sin(omega);
    } else {
        // An overlap is a percentage of J: 150 with J = 4 gives a foot of 6. The foot is the
        // slanted line from tack to clew, so the height is taken out of it below by Pythagoras.
        const double foot = RadioButtonOverlap->isChecked() ? j * v / 100 : v;
        // A foot not longer than the clew height places no clew: the leech stays as it was.
        if (foot * foot - m * m < 0)
            return;
        c = -std::sqrt(foot * foot - m * m);
    }
    const double leech = std::hypot(head_x - c, head_y - m);
    LabeledEditLeech->setText(large_length_text(static_cast<float>(leech)));
}

// Selects the I, J mode first, then estimates without messages, so a refused size is replaced by
// an overlap of 100 silently.
void TFormGeometryGeLmv::EstimateMeasurementsClick() {
    RadioButtonModeIJPE->setChecked(true);
    EstimateFromIJ(false);
}

// Estimates the leech alone, from the luff now on the form and with messages. A luff that does not
// read counts as 0, and EstimateLeech then uses 95% of the theoretical one.
void TFormGeometryGeLmv::EstimateLeechClick() {
    EstimateLeech(true, read_large_length(LabeledEditLuff, 0));
}

// Replaces whatever the field holds, unlike GetDefaultValuesFromBoatPC. Its button shows with the
// LP method, where the field does stand for an LP.
void TFormGeometryGeLmv::UseBoatLPClick() {
    if (f_PCBoat)
        LabeledEditClewDefFootOrLP->setText(large_length_text(f_PCBoat->f_LP));
}

// Fills in the sail sample for the luff edit and the rig sample for any other control. The texts
// are written as they stand, without conversion to the current unit.
void TFormGeometryGeLmv::FillSampleValues(QWidget* p_control) {
    if (p_control == LabeledEditLuff) {
        LabeledEditLuff->setText(QStringLiteral("10.0"));
        LabeledEditLeech->setText(QStringLiteral("9.6"));
        LabeledEditFootOrLP->setText(QStringLiteral("4.0"));
        LabeledEditHead_s->setText(QStringLiteral("0.01"));
        LabeledEditLeechRoachMaxCamberValue->setText(QStringLiteral("0.0"));
        LabeledEditLeechRoachMaxCamberPosition->setText(QStringLiteral("0.0"));
        return;
    }
    const std::pair<TLabeledEdit*, const char*> rig[] = {
        {LabeledEditTopToTackRef, "9.82"},
        {LabeledEditTackSetOrDrumHeight, "0.3"},
        {LabeledEditTopChainplates, "9.88"},
        {LabeledEditTopMastStepRoof, ""},
        {LabeledEditHeadMargin, "0.1"},
        {LabeledEditTackToMastFwd, "2.9"},
        {LabeledEditTackChainplates, "3.45"},
        {LabeledEditClewDefClewMargin, "0.3"},
        {LabeledEditClewDefFootOrLP, "3.7"},
        {LabeledEditClewDefClewHeight, "0.2"},
        {LabeledEditClewDefSheetDir, "40.0"},
        {LabeledEditClewDefSheetDirLat, "15.0"},
        {LabeledEditTopHoundDistance, "0.20"},
        {LabeledEditHead_b, "0.01"},
        {LabeledEditLeechRoachMaxCamberValue, "0.0"},
        {LabeledEditLeechRoachMaxCamberPosition, "0.0"},
    };
    for (const auto& [edit, text] : rig)
        edit->setText(QString::fromUtf8(text));
    // The first method goes with the clew margin and roller distance of the sample. The layout is
    // refreshed at the end, since checking the radio in code does not do it.
    RadioButtonClewDefCarPos->setChecked(true);
    // Top front, top aft, tack front, tack aft, centre front, centre aft, roller to track.
    const char* tracks[3][7] = {{"9.78", "9.86", "3.0", "4.0", "0.7", "0.7", "0.4"},
                                {"9.78", "9.75", "3.0", "2.95", "0.75", "0.35", "0.15"},
                                {"9.68", "9.66", "2.8", "2.8", "0.6", "0.0", "0.15"}};
    const int type = TrackType();
    // The table has three rows, so the pad eye, type 3, borrows the longitudinal one. The values
    // follow the order of track_edits below, which must have the same seven places.
    const char* const* values = tracks[type == 3 ? 0 : type];
    TLabeledEdit* track_edits[] = {LabeledEditTopRollerFwd,
                                   LabeledEditTopRollerAft,
                                   LabeledEditTackRollerFwd,
                                   LabeledEditTackRollerAft,
                                   LabeledEditCenterLineRollerFwd,
                                   LabeledEditCenterLineRollerAft,
                                   LabeledEditClewDefDistRollerRollerFwd};
    for (int i = 0; i < 7; ++i)
        track_edits[i]->setText(QString::fromUtf8(values[i]));
    // Emptied first, so that values from earlier measuring do not mix with the sample; an empty
    // field reads back as not measured.
    for (QLineEdit* edit : {EditBarberBlockPosL, EditBarberBlockPosV, EditBarberBlockPosS,
                            EditInhaulerAncPosL, EditInhaulerAncPosV, EditInhaulerAncPosS, EditWinchPosL,
                            EditWinchPosV, EditWinchPosS, EditBarberCarPos})
        edit->clear();
    if (CheckBoxBarberAndInhauler->isChecked()) {
        EditBarberBlockPosL->setText(QStringLiteral("0.1"));
        EditBarberCarPos->setText(type == 0 ? QStringLiteral("0.8") : QStringLiteral("0.1"));
        const bool by_angles = RingByAngles();
        // The same edit is an angle or a length by the ring method, so the sample changes with it:
        // 25.0 for the vertical angle, 0.1 for a height. By lengths the third value is left empty,
        // that is, not measured.
        EditBarberBlockPosV->setText(by_angles ? QStringLiteral("25.0") : QStringLiteral("0.1"));
        EditBarberBlockPosS->setText(by_angles ? QStringLiteral("10.0") : QString());
    }
    UpdateClewDefinitionLayout();
}

// Shows a picture while the pointer is over a radio and goes back to the checked settings when it
// leaves. The selection itself is not touched. Widgets reach this method because the constructor
// installed the form as their event filter.
bool TFormGeometryGeLmv::eventFilter(QObject* p_watched, QEvent* p_event) {
    if (p_event->type() == QEvent::Enter) {
        if (p_watched == RadioButtonClewDefCarPos)
            ShowOnlyClewPicture(CheckBoxBarberAndInhauler->isChecked()
                                    ? ImageGenoaMeasurementTipsClew_RingPos
                                    : ImageGenoaMeasurementTipsClew_CarPos);
        else if (p_watched == RadioButtonClewDefTackRefDist)
            ShowOnlyClewPicture(RadioButtonTackRefForestayDeck->isChecked()
                                    ? ImageGenoaMeasurementTipsClew_TackRefB
                                    : ImageGenoaMeasurementTipsClew_TackRefA);
        else if (p_watched == RadioButtonClewDefLP)
            ShowOnlyClewPicture(ImageGenoaMeasurementTipsClew_LP);
        else if (p_watched == RadioButtonClewDefFoot)
            ShowOnlyClewPicture(ImageGenoaMeasurementTipsClew_Foot);
        else if (p_watched == RadioButtonTackRefTack || p_watched == RadioButtonTackRefForestayDeck) {
            const bool deck = p_watched == RadioButtonTackRefForestayDeck;
            ImageGenoaMeasurementTips1_A->setVisible(!deck);
            ImageGenoaMeasurementTips1_B->setVisible(deck);
            // The tack picture follows the radio under the pointer, while the clew picture stays
            // with the checked settings.
            ShowOnlyClewPicture(CurrentClewPicture());
        } else if (p_watched == PanelRig1 || p_watched == PanelRig3 || p_watched == PanelSail)
            DisplayTipMeasurements();
    } else if (p_event->type() == QEvent::Leave) {
        if (p_watched == RadioButtonClewDefCarPos || p_watched == RadioButtonClewDefTackRefDist ||
            p_watched == RadioButtonClewDefLP || p_watched == RadioButtonClewDefFoot ||
            p_watched == RadioButtonTackRefTack || p_watched == RadioButtonTackRefForestayDeck)
            DisplayTipMeasurements();
    }
    // No event is held back above; the base class sees them all, and its answer decides whether
    // they go on to the widget.
    return SailFormBase::eventFilter(p_watched, p_event);
}

} // namespace tv
