/*
 * Builds the entry form of a gaff sail and switches it between two ways of giving the sail. The
 * constructor creates one panel for the rig distances and one for the sail's edges, and ties their
 * edits to fields of the gaff sheet through the bind object, so no field is copied by hand here.
 * The method radio then decides in UpdateLayout which of the two panels is enabled and shown.
 * UpdateUnitCaptions and UpdateLayout use the edits and panels without testing for null, so they
 * must run after all of these are created.
 */
#include "geometry_forms/form_geometry_gaff_lmv.h"

#include "foundation/ui/dialogs.h"
#include "measurement/gaff_sheet.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace tv {

namespace {

// An optional length shows empty when not above its threshold, an optional angle from its
// threshold on; an empty or unreadable text is 0, or "not given" for an angle.
const FieldShow kOptionalLength = empty_at_or_below(kGaffLengthShownEmpty, 0);
// The bound itself counts as empty: 360 and the stored 100000 both leave the field blank, while
// 359.9 shows as a number.
const FieldShow kOptionalAngle = empty_at_or_above(kGaffAngleShownEmpty, kGaffAngleNotGiven);

} // namespace

TFormGeometryGaffLmv::TFormGeometryGaffLmv(QWidget* p_parent)
    : SailFormBase(QStringLiteral("Gaff sails measurement"), "Gaff", QStringLiteral("Gaff sail measurements"),
                   p_parent) {
    using G = t_GaffGenOD;
    auto bind = BindSheet<G>();
    AddIdentifierAndMethod(bind);

    QGridLayout* grid = nullptr;
    PanelRig = new_form_panel(PanelColumn, QStringLiteral("Corner to corner distances"), grid);
    int row = 1;
    // Places one edit in the next grid row and binds it to a sheet member. The row counter is
    // shared with or_label, so the order of the calls is the order on the panel. Without a show
    // rule a value is bound in the plain way.
    auto rig_edit = [&](const char* caption, const char* note, auto member, FieldShow show = {}) {
        auto* edit = new TLabeledEdit(QString::fromUtf8(caption), QString::fromUtf8(note), PanelRig);
        edit->AddToGrid(grid, row++);
        return bind(edit, member, show);
    };
    // Takes a row of its own, so that the angle added next stands below the length it can replace.
    auto or_label = [&] { grid->addWidget(new QLabel(QStringLiteral("or"), PanelRig), row++, 1); };
    LabeledEditTackToThroat = rig_edit("Tack to throat", "", &G::f_B_LuffStraightLength);
    LabeledEditTackToClew = rig_edit("Tack to clew", "", &G::f_B_FootStraightLength);
    LabeledEditClewToThroat =
        rig_edit("Clew to throat", "", &G::f_B_ClewThroatStraightLength, kOptionalLength);
    or_label();
    LabeledEditBoomAngle =
        rig_edit("Boom angle", "(angle vs vertical axis)", &G::f_B_BoomAngleVsVertDeg, kOptionalAngle);
    LabeledEditThroatToPeak = rig_edit("Throat to peak", "", &G::f_B_HeadStraightLength);
    LabeledEditGaffTwist = rig_edit("Gaff twist", "", &G::f_B_HeadTwistDeg);
    LabeledEditTackToPeak = rig_edit("Tack to peak", "", &G::f_B_TackToPeakStraightLength, kOptionalLength);
    LabeledEditClewtoPeak = rig_edit("Clew to peak", "", &G::f_B_LeechStraightLength, kOptionalLength);
    or_label();
    LabeledEditGaffAngle =
        rig_edit("Gaff angle", "(angle vs mast)", &G::f_B_HeadAngleVsVertDeg, kOptionalAngle);
    for (TLabeledEdit* edit : {LabeledEditBoomAngle, LabeledEditGaffAngle})
        edit->MarkLabel->setFont(edit->EditLabel->font());

    // From here grid refers to the new panel's layout, so the row count starts again.
    PanelSail = new_form_panel(PanelColumn, QStringLiteral("Luff, Leech, Foot & Head"), grid);
    row = 1;
    auto sail_edit = [&](const char* caption, auto member) {
        auto* edit = new TLabeledEdit(QString::fromUtf8(caption), QString(), PanelSail);
        edit->AddToGrid(grid, row++);
        return bind(edit, member);
    };
    LabeledEditSailLuff = sail_edit("Luff", &G::f_S_LUFF);
    LabeledEditSailLeech = sail_edit("Leech", &G::f_S_LEECH);
    LabeledEditSailFoot = sail_edit("Foot", &G::f_S_FOOT);
    LabeledEditSailHead = sail_edit("Head", &G::f_S_HEAD);
    LabeledEditSailClewThroat = sail_edit("Clew-throat", &G::f_S_CLEWTHROAT);
    LabeledEditSailHeadTwist = sail_edit("Head twist", &G::f_S_HEADTWIST);
    AddComments(bind);
    FinishColumn({PanelIdentifier, PanelMethod, PanelRig, PanelSail, PanelComments});

    // These two fields are the ones FillSampleValues knows, one for each panel.
    WatchSampleClicks({LabeledEditSailLuff, LabeledEditTackToThroat});
    UpdateUnitCaptions();
    UpdateLayout();
}

// Enabling and showing are set together from the same radio, so the panel out of view is also
// disabled.
void TFormGeometryGaffLmv::UpdateLayout() {
    const bool rig = RadioButtonBoatMeasurements->isChecked();
    enable_panel_and_children(PanelRig, rig);
    enable_panel_and_children(PanelSail, !rig);
    PanelRig->setVisible(rig);
    PanelSail->setVisible(!rig);
    FitToPage();
}

void TFormGeometryGaffLmv::UpdateUnitCaptions() {
    const std::pair<TLabeledEdit*, const char*> lengths[] = {
        {LabeledEditTackToThroat, "Tack to throat ("},
        {LabeledEditTackToClew, "Tack to clew ("},
        {LabeledEditClewToThroat, "Clew to throat ("},
        {LabeledEditThroatToPeak, "Throat to peak ("},
        {LabeledEditTackToPeak, "Tack to peak ("},
        {LabeledEditClewtoPeak, "Clew to peak ("},
        {LabeledEditSailLuff, "Luff ("},
        {LabeledEditSailFoot, "Foot ("},
        {LabeledEditSailClewThroat, "Clew-throat ("},
        {LabeledEditSailLeech, "Leech ("},
        {LabeledEditSailHead, "Head ("},
    };
    // The prefixes end in an open bracket, which the caption helper completes with the current
    // unit; this replaces the bare captions given in the constructor.
    for (const auto& [edit, caption] : lengths)
        edit->EditLabel->setText(large_unit_caption(caption));
    const std::pair<TLabeledEdit*, const char*> angles[] = {{LabeledEditBoomAngle, "Boom angle ("},
                                                            {LabeledEditGaffTwist, "Gaff twist ("},
                                                            {LabeledEditGaffAngle, "Gaff angle ("},
                                                            {LabeledEditSailHeadTwist, "Head twist ("}};
    for (const auto& [edit, caption] : angles)
        edit->EditLabel->setText(angle_unit_caption(caption));
}

// Writes a full set of sample texts for the panel the control belongs to; any other control
// changes nothing. The numbers are put in as they stand, without converting them to the unit in
// use.
void TFormGeometryGaffLmv::FillSampleValues(QWidget* p_control) {
    if (p_control == LabeledEditSailLuff) {
        LabeledEditSailLuff->setText(QStringLiteral("4.0"));
        LabeledEditSailLeech->setText(QStringLiteral("6"));
        LabeledEditSailFoot->setText(QStringLiteral("4.0"));
        LabeledEditSailHead->setText(QStringLiteral("4.0"));
        LabeledEditSailClewThroat->setText(QStringLiteral("5.5"));
        LabeledEditSailHeadTwist->setText(QStringLiteral("20.0"));
    } else if (p_control == LabeledEditTackToThroat) {
        LabeledEditTackToThroat->setText(QStringLiteral("4.0"));
        LabeledEditTackToClew->setText(QStringLiteral("4.0"));
        // The sample gives the boom angle instead of this length, so the length is emptied and
        // reads back as 0. The two peak distances below give way to the gaff angle in the same
        // way.
        LabeledEditClewToThroat->clear();
        LabeledEditBoomAngle->setText(QStringLiteral("90.0"));
        LabeledEditThroatToPeak->setText(QStringLiteral("4.0"));
        LabeledEditGaffTwist->setText(QStringLiteral("10.0"));
        LabeledEditTackToPeak->clear();
        LabeledEditClewtoPeak->clear();
        LabeledEditGaffAngle->setText(QStringLiteral("70.0"));
    }
}

} // namespace tv
