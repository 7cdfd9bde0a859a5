/*
 * Runs the window with four boat pages followed by the pages of an attached sail form. The
 * constructor builds the controls, then binds them to a t_BoatGenOD through tables of member
 * pointers; ShowOwnControls and ReadOwnControls convert the values that need more than a copy. One
 * visible tab bar drives the pages through ShowTab, which also passes the boat on to the sail form
 * when its page appears. Estimates work on temporary sheets read from the controls and written
 * back to them. exec runs a local event loop that SetModalResult ends.
 */
#include "geometry_forms/form_geometry_boat_lmv.h"

#include "foundation/text_helpers.h"
#include "foundation/ui/dialogs.h"
#include "foundation/units.h"
#include "geometry_forms/form_base_bateau.h"
#include "geometry_forms/form_text.h"
#include "geometry_forms/measuring_pictures.h"
#include "measurement/boat_sheet.h"
#include "platform/exceptions.h"
#include "platform/folders.h"
#include "platform/text_utils.h"
#include "settings/tarvano_software.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QEventLoop>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSizePolicy>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <limits>
#include <numbers>

namespace tv {

namespace {

// The destructor saves the window placement under this name, and the constructor reads it from the
// confFormMorvelForm entry of the window settings, so the two have to go together.
const char* const kBoatFormPlacement = "confFormMorvelForm";
const QColor kBoatFormColour(243, 242, 240);
const QString kCaptionOK = QStringLiteral("   &OK   ");
const QString kCaptionNext = QStringLiteral("   Next   ");
// The number of boat pages before the sail form's pages.
constexpr int kBoatPages = 4;
// The first level panel's left, then each next one right after the previous.
constexpr int kSpreaderLevelLeft = 50;
constexpr int kSpreaderLevelWidth = 70;
// The length edit of a level starts at 56 and is 24 high, ending at 80; the remaining 4 are the
// margin below it.
constexpr int kSpreaderLevelHeight = 84;

using BoatLmvForm = TFormGeometryBoatLmv;
using BoatLmvSheet = t_BoatGenOD;

// The boat form's controls paired with the sheet's fields, by kind of control; the values that
// may be left out show empty beyond their bound and read as "not given" when they give no number.
template <class Control, class T> struct BoatControl {
    // Both entries are pointers to members, so one constant table serves any form and any sheet;
    // the actual control is found with this->* when the constructor binds it.
    Control* TFormGeometryBoatLmv::*control;
    T t_BoatGenOD::*field;
    FieldShow show = {};
};

// For distances where zero and negative numbers are real measurements: only a value below -999999
// shows empty, and a text without a number is stored as kBoatValueNotGiven.
constexpr FieldShow kBoatNotGiven = empty_below(-999999, kBoatValueNotGiven);
// For sizes where zero makes no sense as a measurement: a value below 0.0001 shows as an empty
// edit, and an empty edit is stored as 0.
constexpr FieldShow kBoatZeroNotGiven = empty_below(0.0001f, 0);

// Rows without a third entry use the default FieldShow. The mast rake and the spreader levels are
// not listed because ShowOwnControls, ReadOwnControls and the spreader loops handle them. In the
// last row an unreadable text is stored as -100, which lies below -99 and so shows empty again the
// next time.
const BoatControl<TLabeledEdit, float> kBoatNumberEdits[] = {
    {&BoatLmvForm::LabeledEditP, &BoatLmvSheet::f_P},
    {&BoatLmvForm::LabeledEditE, &BoatLmvSheet::f_E},
    {&BoatLmvForm::LabeledEditI, &BoatLmvSheet::f_I},
    {&BoatLmvForm::LabeledEditJ, &BoatLmvSheet::f_J},
    {&BoatLmvForm::LabeledEditLP, &BoatLmvSheet::f_LP},
    {&BoatLmvForm::LabeledEditI1, &BoatLmvSheet::f_I1},
    {&BoatLmvForm::LabeledEditJ1, &BoatLmvSheet::f_J1},
    {&BoatLmvForm::LabeledEditLP1, &BoatLmvSheet::f_LP1},
    {&BoatLmvForm::LabeledEditI2, &BoatLmvSheet::f_I2},
    {&BoatLmvForm::LabeledEditJ2, &BoatLmvSheet::f_J2},
    {&BoatLmvForm::LabeledEditForstayMaxCamber, &BoatLmvSheet::f_etai_CintreMax},
    {&BoatLmvForm::LabeledEditForstayMaxCamberPos, &BoatLmvSheet::f_etai_CintreMaxPos},
    {&BoatLmvForm::EditMastMaxBendUnloadedMast, &BoatLmvSheet::f_mast_CintreMaxUnloadedMast},
    {&BoatLmvForm::EditMastMaxBendLoadedMast, &BoatLmvSheet::f_mast_CintreMaxLoadedMast},
    {&BoatLmvForm::EditMastMaxBendPositionUnloadedMast, &BoatLmvSheet::f_mast_CintreMaxPosUnloadedMast},
    {&BoatLmvForm::EditMastMaxBendPositionLoadedMast, &BoatLmvSheet::f_mast_CintreMaxPosLoadedMast},
    {&BoatLmvForm::LabeledEditBASRoof, &BoatLmvSheet::f_BASRoof},
    {&BoatLmvForm::LabeledEditMastWidth, &BoatLmvSheet::f_MastWidth},
    {&BoatLmvForm::LabeledEditMastThickness, &BoatLmvSheet::f_MastThickness, kBoatZeroNotGiven},
    {&BoatLmvForm::LabeledEditChainPlatesDistance, &BoatLmvSheet::f_ChainPlatesDistance},
    {&BoatLmvForm::LabeledEditChainPlatesPosition, &BoatLmvSheet::f_ChainPlatesPosVsBackMast},
    {&BoatLmvForm::LabeledEditChainPlatesDistanceD1, &BoatLmvSheet::f_ChainPlatesDistanceD1, kBoatNotGiven},
    {&BoatLmvForm::LabeledEditChainPlatesPositionD1, &BoatLmvSheet::f_ChainPlatesPosVsBackMastD1,
     kBoatNotGiven},
    {&BoatLmvForm::LabeledEditMaxLuffToTopMast, &BoatLmvSheet::f_MainMaxLuffToTopMast},
    {&BoatLmvForm::LabeledEditTackToBackstay, &BoatLmvSheet::f_TackToBackStay},
    {&BoatLmvForm::LabeledEditCraneLength, &BoatLmvSheet::f_CraneLength},
    {&BoatLmvForm::LabeledEditMesPtPosOnMast, &BoatLmvSheet::f_BSContactMesPtPosOnMast, kBoatNotGiven},
    {&BoatLmvForm::LabeledEditWaterlineToDeckAtMastPos, &BoatLmvSheet::f_WaterlineToDeckAtMastPos},
    {&BoatLmvForm::LabeledEditWaterlineToDeckAtForestayPos, &BoatLmvSheet::f_WaterlineToDeckAtForestayPos},
    {&BoatLmvForm::LabeledEditWaterlineToDeckAtInnerstayPos, &BoatLmvSheet::f_WaterlineToDeckAtInnerstayPos},
    {&BoatLmvForm::LabeledEditWaterlineToDeckAtBowspritPos, &BoatLmvSheet::f_WaterlineToDeckAtBowspritPos},
    {&BoatLmvForm::LabeledEditWaterlineToDeckAtStern, &BoatLmvSheet::f_WaterlineToDeckAtStern},
    {&BoatLmvForm::LabeledEditHullCataFrontCrossBeamHeight, &BoatLmvSheet::f_HullCataFrontBeamHeight},
    {&BoatLmvForm::LabeledEditHullCataSeagullStrikerHeight, &BoatLmvSheet::f_HullCataSeagullStrikerHeight},
    {&BoatLmvForm::LabeledEditRoofHeight, &BoatLmvSheet::f_RoofToDeckAtMastPos},
    {&BoatLmvForm::LabeledEditRoofFrontPos, &BoatLmvSheet::f_RoofFrontToMastFront, kBoatNotGiven},
    {&BoatLmvForm::LabeledEditRoofBackPos, &BoatLmvSheet::f_RoofBackToMastBack, kBoatNotGiven},
    {&BoatLmvForm::LabeledEditRoofMaxWidth, &BoatLmvSheet::f_RoofMaxWidth, kBoatNotGiven},
    {&BoatLmvForm::LabeledEditHullLOA, &BoatLmvSheet::f_HullLengthOverAll, kBoatZeroNotGiven},
    {&BoatLmvForm::LabeledEditHullMaxBeam, &BoatLmvSheet::f_HullMaxBeam, kBoatZeroNotGiven},
    {&BoatLmvForm::LabeledEditHullForestayToBow, &BoatLmvSheet::f_HullForestayToBow, empty_below(-99, -100)},
};

// Texts that are copied as they stand. The delivery date is missing here because the sheet keeps
// it as a day count, which has to be converted in both directions.
const BoatControl<TLabeledEdit, std::string> kBoatTextEdits[] = {
    {&BoatLmvForm::LabeledEditCustomerName, &BoatLmvSheet::f_customerName},
    {&BoatLmvForm::EditCustomerAddress1, &BoatLmvSheet::f_customerAddress1},
    {&BoatLmvForm::EditCustomerAddress2, &BoatLmvSheet::f_customerAddress2},
    {&BoatLmvForm::EditCustomerAddress3, &BoatLmvSheet::f_customerAddress3},
    {&BoatLmvForm::LabeledEditCustomerCity, &BoatLmvSheet::f_customerCity},
    {&BoatLmvForm::LabeledEditCustomerZipCode, &BoatLmvSheet::f_customerZipCode},
    {&BoatLmvForm::LabeledEditCustomerState, &BoatLmvSheet::f_customerState},
    {&BoatLmvForm::LabeledEditCustomerCountry, &BoatLmvSheet::f_customerCountry},
    {&BoatLmvForm::LabeledEditCutomerEmail, &BoatLmvSheet::f_customerEmail},
    {&BoatLmvForm::LabeledEditCustomerPhone, &BoatLmvSheet::f_customerPhone},
    {&BoatLmvForm::LabeledEditAgentName, &BoatLmvSheet::f_AgentName},
    {&BoatLmvForm::LabeledEditOrderRef, &BoatLmvSheet::f_OrderRef},
    {&BoatLmvForm::LabeledEditBoatName, &BoatLmvSheet::f_nomBateau},
    {&BoatLmvForm::LabeledEditBoatType, &BoatLmvSheet::f_type},
    {&BoatLmvForm::LabeledEditBoatNumber, &BoatLmvSheet::f_BoatNumber},
};

// These combo boxes are editable, so the sheet keeps the text, which may be one that is not in the
// list. The hull type is the exception: it is chosen from a fixed list and stored as a number by
// ReadOwnControls.
const BoatControl<QComboBox, std::string> kBoatComboTexts[] = {
    {&BoatLmvForm::ComboBoxOrderState, &BoatLmvSheet::f_OrderState},
    {&BoatLmvForm::ComboBoxRigType, &BoatLmvSheet::f_greement},
    {&BoatLmvForm::ComboBoxJauge, &BoatLmvSheet::f_jauge},
    {&BoatLmvForm::ComboBoxMastStiffness, &BoatLmvSheet::f_mast_MastStiffness},
    {&BoatLmvForm::ComboBoxMastBend, &BoatLmvSheet::f_mast_MastBend},
    {&BoatLmvForm::ComboBoxMastStep, &BoatLmvSheet::f_mast_MastStep},
    {&BoatLmvForm::ComboBoxMastMounting, &BoatLmvSheet::f_mast_MastMounting},
    {&BoatLmvForm::ComboBoxSpreaderType, &BoatLmvSheet::f_mast_TypeBdf},
};

const BoatControl<QPlainTextEdit, std::string> kBoatMemos[] = {
    {&BoatLmvForm::MemoOrderComment, &BoatLmvSheet::f_OrderComment},
    {&BoatLmvForm::MemoComment, &BoatLmvSheet::f_COMMENT},
    {&BoatLmvForm::MemoForestayDescription, &BoatLmvSheet::f_etai_Description},
};

// The stays are kept as the texts "1" and "0".
const BoatControl<QCheckBox, std::string> kBoatChecks[] = {
    {&BoatLmvForm::CheckBoxJumperStay, &BoatLmvSheet::f_guignol},
    {&BoatLmvForm::CheckBoxRunner, &BoatLmvSheet::f_bastaques},
};

// Index 0 stands for spreader 1 and index 5 for spreader 6. The table lets loops run over six
// separately named fields.
float t_BoatGenOD::*const kBoatSpreaderHeights[6] = {
    &BoatLmvSheet::f_Spreader1height, &BoatLmvSheet::f_Spreader2height, &BoatLmvSheet::f_Spreader3height,
    &BoatLmvSheet::f_Spreader4height, &BoatLmvSheet::f_Spreader5height, &BoatLmvSheet::f_Spreader6height};
// Must keep the same order as the heights, since one level index is used for both tables.
float t_BoatGenOD::*const kBoatSpreaderLengths[6] = {
    &BoatLmvSheet::f_Spreader1Length, &BoatLmvSheet::f_Spreader2Length, &BoatLmvSheet::f_Spreader3Length,
    &BoatLmvSheet::f_Spreader4Length, &BoatLmvSheet::f_Spreader5Length, &BoatLmvSheet::f_Spreader6Length};

// The program's dates count days from 30 December 1899.
const QDate kBoatDateOrigin(1899, 12, 30);

// With auto-default off, Enter in an edit does not press the button when the form sits in a
// dialog. This matters for the boat type edit, where Enter has its own action.
QPushButton* new_boat_button(const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setAutoDefault(false);
    return button;
}

// NoInsert keeps a typed text from being added to the list on Enter. Filling an empty combo box
// selects its first item, so callers that want an empty start clear the edit text afterwards.
QComboBox* new_boat_combo(QWidget* parent, const QStringList& items, bool editable) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(editable);
    if (editable)
        combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    combo->setMaximumWidth(200);
    return combo;
}

// A caption and a control on one row of a grid.
void add_boat_row(QGridLayout* grid, int row, const QString& caption, QWidget* control, QWidget* parent) {
    grid->addWidget(new QLabel(caption, parent), row, 0);
    grid->addWidget(control, row, 1, 1, 2);
}

// The label's font is copied, made bold and set again, so family and size stay those of the
// parent.
QLabel* new_boat_label(const QString& caption, QWidget* parent, bool bold = false) {
    auto* label = new QLabel(caption, parent);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

// The page's scroll box with its column of the given width and the pictures beside it.
QScrollArea* new_boat_page(QWidget* page, QVBoxLayout*& column, QVBoxLayout*& pictures, int width) {
    // The fixed width is set on the widget that holds the column, not on the page, so the pictures
    // keep their place beside it when the window changes.
    QScrollArea* box = new_form_column(page, column, pictures);
    column->parentWidget()->setFixedWidth(width);
    return box;
}

} // namespace

// Builds the search address by encoding the query byte by byte: ASCII letters, digits and a few
// marks stay, a blank becomes a plus sign, and any other byte becomes a percent sign with two hex
// digits. A type "J/80" ends the address with "SailBoatData+J%2F80".
std::string boat_search_url(const std::string& p_boatType) {
    const std::string query = "SailBoatData " + p_boatType;
    std::string url = kBoatSearchAddress;
    static const char* const hex = "0123456789ABCDEF";
    for (const char c : query) {
        // A plain char may be negative, which std::isalnum does not accept and which would give a
        // wrong index into the hex digits.
        const auto byte = static_cast<unsigned char>(c);
        // The bound of 0x80 keeps bytes of multi-byte characters out even if the current locale
        // counts them as letters.
        if (std::isalnum(byte) && byte < 0x80)
            url += c;
        else if (std::string_view("!'()*-._~").find(c) != std::string_view::npos)
            url += c;
        else if (c == ' ')
            url += '+';
        else {
            // The high four bits give the first digit and the low four the second: the slash,
            // 0x2F, becomes "%2F". A UTF-8 letter of two bytes yields two such groups.
            url += '%';
            url += hex[byte >> 4];
            url += hex[byte & 0x0F];
        }
    }
    return url;
}

// The order matters here: the pages and the bottom bar are built first, because the tab handler
// and the binding loops use the controls they create. The sail form is not made here; it arrives
// later through associateFormGeometryVoile.
TFormGeometryBoatLmv::TFormGeometryBoatLmv(QWidget* p_parent) : TFormGeometry(p_parent) {
    // A widget with a parent would otherwise be drawn inside it; the flag keeps this form a window
    // of its own.
    if (p_parent)
        setWindowFlags(Qt::Window);
    setWindowTitle(QStringLiteral("Information and measurements"));
    f_identificateurGeo = "Boat";
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kBoatFormColour);
    setPalette(palette);
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // This bar is the one the user sees. It starts with the four boat tabs, and FormShow appends a
    // tab for each page of the sail form.
    TabControlTop = new QTabBar(this);
    TabControlTop->setObjectName(QStringLiteral("TabControlTop"));
    TabControlTop->setExpanding(false);
    for (const char* caption :
         {"Administrative information", "Boat information", "Rig measurements", "Hull measurements"})
        TabControlTop->addTab(QString::fromLatin1(caption));
    layout->addWidget(TabControlTop);
    PageControlBoatAndSail = new QTabWidget(this);
    PageControlBoatAndSail->setObjectName(QStringLiteral("PageControlBoatAndSail"));
    // The page control's own bar is hidden because its five pages do not match the visible tabs
    // one to one: the sail tabs all share the last page. ShowTab does the mapping.
    PageControlBoatAndSail->tabBar()->hide();
    PageControlBoatAndSail->setDocumentMode(true);
    layout->addWidget(PageControlBoatAndSail, 1);
    // The pages are created without a parent; addTab makes the page control their owner.
    TabSheetAdmin = new QWidget;
    TabSheetBoat = new QWidget;
    TabSheetRig = new QWidget;
    TabSheetHull = new QWidget;
    TabSheetSail = new QWidget;
    PageControlBoatAndSail->addTab(TabSheetAdmin, QStringLiteral("Administratrive information"));
    PageControlBoatAndSail->addTab(TabSheetBoat, QStringLiteral("Boat information"));
    PageControlBoatAndSail->addTab(TabSheetRig, QStringLiteral("Rig measurements"));
    PageControlBoatAndSail->addTab(TabSheetHull, QStringLiteral("Hull measurements"));
    PageControlBoatAndSail->addTab(TabSheetSail, QStringLiteral("Sail measurement"));
    // The sail page stays empty for now. It needs a layout already, since
    // associateFormGeometryVoile adds the sail form to it.
    auto* sail_layout = new QVBoxLayout(TabSheetSail);
    sail_layout->setContentsMargins(0, 0, 0, 0);

    // These calls fill the control members that the tables refer to; a member still null at the
    // binding loops below would be bound as a null control.
    BuildAdminPage();
    BuildBoatPage();
    BuildRigPage();
    BuildHullPage();
    BuildBottomBar();
    layout->addWidget(PanelBottom);
    for (QScrollArea* box : {ScrollBoxAdmin, ScrollBoxBoat, ScrollBoxRig, ScrollBoxHull})
        UseScrollBoxWheel(box);

    // Connected after the tabs were added, because adding the first tab already changes the
    // current index, and the handler ends in ActionOK, which exists only once the bottom bar is
    // built.
    connect(TabControlTop, &QTabBar::currentChanged, this, [this] { TabControlTopChange(); });
    auto bind = BindSheet<t_BoatGenOD>();
    // Each row is resolved to this form's control with this->*edit and bound to its field. The
    // loops differ only in the type of control, so adding a plain value means adding a row to a
    // table.
    for (const auto& [edit, field, show] : kBoatNumberEdits)
        bind(this->*edit, field, show);
    for (const auto& [edit, field, show] : kBoatTextEdits)
        bind(this->*edit, field, show);
    for (const auto& [combo, field, show] : kBoatComboTexts)
        bind(this->*combo, field, show);
    for (const auto& [memo, field, show] : kBoatMemos)
        bind(this->*memo, field, show);
    for (const auto& [check, field, show] : kBoatChecks)
        bind(this->*check, field, show);

    // A sheet owned by the form, which SaveGeometryInitiale fills with the state of the controls
    // at that moment.
    f_geometryIni = std::make_unique<t_BoatGenOD>();
    resize(1000, 640);
    const t_configWindow& placement =
        tarvano_software().GetSettings().f_config.confWindows.confFormMorvelForm;
    // A negative width or a height that is not positive means there is no usable stored placement,
    // so the default position is taken and f_firstShow stays as it is.
    if (placement.width < 0 || placement.height <= 0) {
        move(50, 50);
    } else {
        // Only the height is restored; the width stays at 1000, and FormShow fixes it. Clearing
        // f_firstShow keeps FormShow from replacing the restored height with one fitted to the rig
        // picture.
        resize(width(), placement.height);
        move(placement.left, placement.top);
        f_firstShow = false;
    }
    UpdateUnitCaptions();
    // With a count of 0 the level panels and the spreader type start hidden until SpreaderNbChange
    // places them.
    PlaceSpreaderLevels(0);
    SetEditMode(false);
}

// Stores the placement while the window still exists, with the top before the left in the argument
// order. The attached sail form is deleted here, which also takes it out of the Qt parent.
// f_geometry is only cleared, since the form does not own the sheet through that pointer.
TFormGeometryBoatLmv::~TFormGeometryBoatLmv() {
    tarvano_software().GetSettings().SetConfigWindow(kBoatFormPlacement, width(), height(), y(), x(),
                                                     isVisible());
    delete f_formGeometryVoile;
    f_formGeometryVoile = nullptr;
    f_geometry = nullptr;
}

// Fills the customer and order panels. The edit lambda captures panel, grid and row by reference,
// so reassigning them before the second panel sends the following edits there.
void TFormGeometryBoatLmv::BuildAdminPage() {
    QVBoxLayout* column = nullptr;
    QVBoxLayout* pictures = nullptr;
    ScrollBoxAdmin = new_boat_page(TabSheetAdmin, column, pictures, 520);
    QWidget* content = column->parentWidget();
    QGridLayout* grid = nullptr;
    QWidget* panel = new_form_panel(content, QStringLiteral("Customer"), grid);
    grid->setColumnStretch(3, 0);
    int row = 1;
    // Creates a labelled edit in the next row of whichever panel is current. The address lines two
    // and three pass an empty caption and so continue the first.
    auto edit = [&](const char* caption) {
        auto* control = new TLabeledEdit(QString::fromUtf8(caption), QString(), panel);
        control->setMaximumWidth(300);
        control->setMinimumWidth(260);
        control->AddToGrid(grid, row++);
        return control;
    };
    LabeledEditCustomerName = edit("Customer name");
    EditCustomerAddress1 = edit("Address");
    EditCustomerAddress2 = edit("");
    EditCustomerAddress3 = edit("");
    LabeledEditCustomerCity = edit("City");
    LabeledEditCustomerZipCode = edit("Zip/Postal code");
    LabeledEditCustomerState = edit("State/Province");
    LabeledEditCustomerCountry = edit("Country");
    LabeledEditCutomerEmail = edit("Email");
    LabeledEditCustomerPhone = edit("Phone");
    column->addWidget(panel);

    panel = new_form_panel(content, QStringLiteral("Order"), grid);
    row = 1;
    LabeledEditAgentName = edit("Agent name");
    LabeledEditOrderRef = edit("Order ref");
    // UpdateOrderRefMark shows this note while the sheet has no order reference.
    LabelOrderRefMark = new QLabel(QStringLiteral("* (for online publish only)"), panel);
    grid->addWidget(LabelOrderRefMark, row++, 1);
    // The label and its combo box are kept in members because ShowOwnControls hides both when the
    // sheet has no order state.
    LabelOrderState = new QLabel(QStringLiteral("Order state"), panel);
    ComboBoxOrderState =
        new_boat_combo(panel,
                       {QStringLiteral("draft"), QStringLiteral("new order"), QStringLiteral("in design"),
                        QStringLiteral("cutting"), QStringLiteral("cancelled"), QStringLiteral("closed"),
                        QStringLiteral("archived")},
                       true);
    ComboBoxOrderState->setEditText(QStringLiteral("Draft"));
    ComboBoxOrderState->setToolTip(
        QStringLiteral("- Draft: accessible for you only\n- New order: accessible for your designer"));
    grid->addWidget(LabelOrderState, row, 0);
    grid->addWidget(ComboBoxOrderState, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Order comment"), panel), row, 0, Qt::AlignTop);
    MemoOrderComment = new QPlainTextEdit(panel);
    MemoOrderComment->setFixedHeight(80);
    grid->addWidget(MemoOrderComment, row++, 1, 1, 2);
    DateTimePickerDeliveryDate = new QDateEdit(panel);
    DateTimePickerDeliveryDate->setCalendarPopup(true);
    DateTimePickerDeliveryDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // The earliest date is the origin of the day count, so the number ReadOwnControls stores
    // cannot be negative.
    DateTimePickerDeliveryDate->setMinimumDate(kBoatDateOrigin);
    add_boat_row(grid, row++, QStringLiteral("Delivery date"), DateTimePickerDeliveryDate, panel);
    column->addWidget(panel);
    column->addStretch(1);
    pictures->addStretch(1);
}

// Builds the boat description, the table of theoretical dimensions and the command buttons. The
// unit captions are only registered here; UpdateUnitCaptions writes them later.
void TFormGeometryBoatLmv::BuildBoatPage() {
    QVBoxLayout* column = nullptr;
    QVBoxLayout* pictures = nullptr;
    ScrollBoxBoat = new_boat_page(TabSheetBoat, column, pictures, 540);
    QWidget* content = column->parentWidget();
    QGridLayout* grid = nullptr;
    QWidget* panel = new_form_panel(content, QStringLiteral("Boat"), grid);
    LabeledEditBoatName = new TLabeledEdit(QStringLiteral("Boat name"), QString(), panel);
    LabeledEditBoatName->setMaximumWidth(220);
    LabeledEditBoatName->AddToGrid(grid, 1);
    LabeledEditBoatType = new TLabeledEdit(QStringLiteral("Boat type"), QString(), panel);
    LabeledEditBoatType->setMaximumWidth(220);
    LabeledEditBoatType->AddToGrid(grid, 2);
    ComboBoxRigType =
        new_boat_combo(panel,
                       {QStringLiteral("Masthead rig"), QStringLiteral("Fractional rig 9/10"),
                        QStringLiteral("Fractional rig 7/8"), QStringLiteral("Fractional rig 3/4"),
                        QStringLiteral("Fractional rig 2/3"), QStringLiteral("Wing mast")},
                       true);
    add_boat_row(grid, 3, QStringLiteral("Rig type"), ComboBoxRigType, panel);
    ComboBoxJauge = new_boat_combo(panel,
                                   {QStringLiteral("No Rules"), QStringLiteral("IRC"), QStringLiteral("IMS"),
                                    QStringLiteral("HN"), QStringLiteral("SRS"), QStringLiteral("Monotype")},
                                   true);
    add_boat_row(grid, 4, QStringLiteral("Rules"), ComboBoxJauge, panel);
    LabeledEditBoatNumber = new TLabeledEdit(QStringLiteral("Boat number"), QString(), panel);
    LabeledEditBoatNumber->AddToGrid(grid, 5);
    grid->addWidget(new QLabel(QStringLiteral("Special feature, sailing program, notes...:"), panel), 6, 0, 1,
                    3);
    MemoComment = new QPlainTextEdit(panel);
    MemoComment->setFixedHeight(70);
    grid->addWidget(MemoComment, 7, 0, 1, 4);
    column->addWidget(panel);

    // The table has four groups of two grid columns, a caption and an edit, under headings that
    // span both.
    QWidget* dims = new_form_panel(content, QString(), grid);
    grid->addWidget(new_boat_label(QStringLiteral("General boat measurements: (theoretical)"), dims, true), 0,
                    0, 1, 8);
    const char* const headings[4] = {"Mainsail", "Genoa", "2nd stay (staysail)", "Asy"};
    for (int c = 0; c < 4; ++c)
        grid->addWidget(new_boat_label(QString::fromLatin1(headings[c]), dims, true), 1, 2 * c, 1, 2);
    // The argument c is the group and r the line within it; rows 0 and 1 are taken by the title
    // and the headings. LP, as dimension(1, 2), gets its caption in row 4, column 2, and its edit
    // in column 3. The question mark is replaced by the registered caption.
    auto dimension = [&](int c, int r) {
        auto* control = new TLabeledEdit(QStringLiteral("?"), QString(), dims);
        control->setMaximumWidth(60);
        grid->addWidget(control->EditLabel, 2 + r, 2 * c);
        grid->addWidget(control, 2 + r, 2 * c + 1);
        return control;
    };
    LabeledEditP = dimension(0, 0);
    LabeledEditE = dimension(0, 1);
    LabeledEditI = dimension(1, 0);
    LabeledEditJ = dimension(1, 1);
    LabeledEditLP = dimension(1, 2);
    LabeledEditI1 = dimension(2, 0);
    LabeledEditJ1 = dimension(2, 1);
    LabeledEditLP1 = dimension(2, 2);
    LabeledEditI2 = dimension(3, 0);
    LabeledEditJ2 = dimension(3, 1);
    grid->setColumnStretch(3, 0);
    column->addWidget(dims);
    // Registers the captions up to the opening bracket together with their labels. The third value
    // is false throughout, which selects the large length unit.
    f_unitCaptions.insert(f_unitCaptions.end(), {{LabeledEditI->EditLabel, "I (", false},
                                                 {LabeledEditJ->EditLabel, "J (", false},
                                                 {LabeledEditP->EditLabel, "P (", false},
                                                 {LabeledEditE->EditLabel, "E (", false},
                                                 {LabeledEditLP->EditLabel, "LP (", false},
                                                 {LabeledEditI1->EditLabel, "I1 (", false},
                                                 {LabeledEditJ1->EditLabel, "J1 (", false},
                                                 {LabeledEditLP1->EditLabel, "LP1 (", false},
                                                 {LabeledEditI2->EditLabel, "I2 (", false},
                                                 {LabeledEditJ2->EditLabel, "J2 (", false}});

    QWidget* actions = new_form_panel(content, QString(), grid);
    ButtonEstimateMeasurements = new_boat_button(QStringLiteral("Estimate measurements"), actions);
    ButtonEstimateMeasurements->setToolTip(QStringLiteral("Estimate values from I, J, P, E..."));
    ButtonLoadFromLibrary =
        new_boat_button(QStringLiteral("Load boat measurements from the boat catalog"), actions);
    ButtonAddToLibrary =
        new_boat_button(QStringLiteral("Add the current boat measurement to the boat library"), actions);
    ButtonSearchOnInternet = new_boat_button(QStringLiteral("Search boat data on Internet"), actions);
    grid->addWidget(ButtonEstimateMeasurements, 1, 0, 1, 4);
    grid->addWidget(ButtonLoadFromLibrary, 2, 0, 1, 4);
    grid->addWidget(ButtonAddToLibrary, 3, 0, 1, 4);
    grid->addWidget(ButtonSearchOnInternet, 4, 0, 1, 4);
    column->addWidget(actions);
    column->addStretch(1);

    ImageBoat = new QLabel(ScrollBoxBoat->widget());
    ImageBoat->setPixmap(boat_dimensions_picture());
    // The picture is a plain label without a click signal, so eventFilter watches its mouse
    // presses.
    ImageBoat->installEventFilter(this);
    pictures->addWidget(ImageBoat);
    pictures->addStretch(1);

    // Enter in the boat type edit does the same as the catalog button and starts the catalog with
    // the typed type.
    connect(LabeledEditBoatType, &QLineEdit::returnPressed, this, [this] { LoadFromBoatLibraryClick(); });
    connect(ButtonEstimateMeasurements, &QPushButton::clicked, this, [this] { EstimateMeasurementsClick(); });
    connect(ButtonLoadFromLibrary, &QPushButton::clicked, this, [this] { LoadFromBoatLibraryClick(); });
    connect(ButtonAddToLibrary, &QPushButton::clicked, this, [this] { AddToBoatLibraryClick(); });
    connect(ButtonSearchOnInternet, &QPushButton::clicked, this, [this] { SearchOnInternetClick(); });
    // Together with P this edit is watched for the Shift and Ctrl click that fills in the sample
    // values.
    LabeledEditI->installEventFilter(this);
    LabeledEditP->installEventFilter(this);
}

// Builds the forestay, mast, chain plate, spreader and mainsail panels, then connects the controls
// that influence one another. The connections come last, so the texts set during construction do
// not trigger them.
void TFormGeometryBoatLmv::BuildRigPage() {
    QVBoxLayout* column = nullptr;
    QVBoxLayout* pictures = nullptr;
    ScrollBoxRig = new_boat_page(TabSheetRig, column, pictures, 500);
    QWidget* content = column->parentWidget();
    QGridLayout* grid = nullptr;
    // Creates a length edit in the given panel. A null unitCaption leaves the label out of the
    // unit list, as for the camber values and for the mast sections, whose captions
    // UpdateUnitCaptions composes itself; small selects the small length unit.
    auto length = [&](QWidget* panel, const char* caption, const char* unitCaption, bool small, int row) {
        auto* control = new TLabeledEdit(QString::fromUtf8(caption), QString(), panel);
        control->AddToGrid(grid, row);
        if (unitCaption)
            f_unitCaptions.push_back({control->EditLabel, unitCaption, small});
        return control;
    };

    QWidget* forestay = new_form_panel(content, QStringLiteral("Forestay"), grid);
    LabeledEditForstayMaxCamber = length(forestay, "Forestay max camber", nullptr, false, 1);
    LabeledEditForstayMaxCamberPos = length(forestay, "Forestay max camber position", nullptr, false, 2);
    grid->addWidget(new QLabel(QStringLiteral("Forestay description"), forestay), 3, 0, Qt::AlignTop);
    MemoForestayDescription = new QPlainTextEdit(forestay);
    MemoForestayDescription->setFixedHeight(50);
    grid->addWidget(MemoForestayDescription, 3, 1, 1, 3);
    column->addWidget(forestay);

    QWidget* mast = new_form_panel(content, QStringLiteral("Mast"), grid);
    ComboBoxMastStiffness = new_boat_combo(
        mast, {QStringLiteral("Soft"), QStringLiteral("Average"), QStringLiteral("Stiff")}, true);
    add_boat_row(grid, 1, QStringLiteral("Mast stiffness"), ComboBoxMastStiffness, mast);
    ComboBoxMastBend = new_boat_combo(mast,
                                      {QStringLiteral("Measured"), QStringLiteral("Straight"),
                                       QStringLiteral("Medium"), QStringLiteral("Bent")},
                                      true);
    // Adding the items has selected "Measured", which is the entry that opens the bend panel.
    // Clearing the text makes the form start without a choice.
    ComboBoxMastBend->setEditText(QString());
    add_boat_row(grid, 2, QStringLiteral("Mast bend"), ComboBoxMastBend, mast);
    QGridLayout* bend_grid = nullptr;
    // This panel gets a grid of its own through bend_grid, so grid still refers to the mast panel
    // for the rows that follow.
    PanelMastBend = new_form_panel(mast, QString(), bend_grid);
    bend_grid->setContentsMargins(0, 0, 0, 0);
    bend_grid->addWidget(new QLabel(QStringLiteral("Unloaded mast"), PanelMastBend), 0, 1);
    bend_grid->addWidget(new QLabel(QStringLiteral("Loaded mast"), PanelMastBend), 0, 2);
    auto* bend_value = new QLabel(QStringLiteral("Bend value"), PanelMastBend);
    auto* bend_position = new QLabel(QStringLiteral("Bend position (%)"), PanelMastBend);
    bend_grid->addWidget(bend_value, 1, 0);
    bend_grid->addWidget(bend_position, 2, 0);
    EditMastMaxBendUnloadedMast = new TLabeledEdit(QString(), QString(), PanelMastBend);
    EditMastMaxBendLoadedMast = new TLabeledEdit(QString(), QString(), PanelMastBend);
    EditMastMaxBendPositionUnloadedMast = new TLabeledEdit(QString(), QString(), PanelMastBend);
    EditMastMaxBendPositionLoadedMast = new TLabeledEdit(QString(), QString(), PanelMastBend);
    bend_grid->addWidget(EditMastMaxBendUnloadedMast, 1, 1);
    bend_grid->addWidget(EditMastMaxBendLoadedMast, 1, 2);
    bend_grid->addWidget(EditMastMaxBendPositionUnloadedMast, 2, 1);
    bend_grid->addWidget(EditMastMaxBendPositionLoadedMast, 2, 2);
    // Only the bend value depends on a unit. It shares one label for the unloaded and the loaded
    // column, and the position is a percentage.
    f_unitCaptions.push_back({bend_value, "Bend value (", true});
    grid->addWidget(PanelMastBend, 3, 0, 1, 4);
    ComboBoxMastStep =
        new_boat_combo(mast, {QStringLiteral("Deck-stepped"), QStringLiteral("Keel-stepped")}, true);
    add_boat_row(grid, 4, QStringLiteral("Mast step"), ComboBoxMastStep, mast);
    ComboBoxMastMounting = new_boat_combo(
        mast, {QString(), QStringLiteral("Deck-stepped"), QStringLiteral("Keel-stepped")}, true);
    add_boat_row(grid, 5, QStringLiteral("Mast mounting"), ComboBoxMastMounting, mast);
    LabeledEditBASRoof = length(mast, "Mainsail tack ref. to roof", "Mainsail tack ref. to roof (", false, 6);
    // Created hidden; UpdateBASWarning shows it while the entered value is negative.
    LabelBASWarning = new_boat_label(QStringLiteral("If BAS<0, check your rig type parameter."), mast, true);
    LabelBASWarning->setStyleSheet(QStringLiteral("color: red"));
    LabelBASWarning->hide();
    grid->addWidget(LabelBASWarning, 7, 0, 1, 4);
    // The rake is entered as a distance in the small unit but stored as an angle, so it is missing
    // from the binding table and is converted in ShowOwnControls and ReadOwnControls.
    LabeledEditMastRake = length(mast, "Mast rake", "Mast rake (", true, 8);
    LabeledEditMastRake->setToolTip(
        QStringLiteral("Distance between the mast and the vertical of the mast-head at gooseneck level"));
    ButtonMastRakeEvaluate = new QToolButton(mast);
    ButtonMastRakeEvaluate->setText(QString::fromUtf8("\xc2\xb0"));
    ButtonMastRakeEvaluate->setToolTip(QStringLiteral("Mast rake evaluation from an angle"));
    grid->addWidget(ButtonMastRakeEvaluate, 8, 2);
    LabeledEditMastWidth = length(mast, "Mast section (front to back)", nullptr, true, 9);
    LabeledEditMastThickness = length(mast, "Mast section (transversal)", nullptr, true, 10);
    column->addWidget(mast);

    QWidget* plates = new_form_panel(content, QStringLiteral("Chain plates and stays"), grid);
    LabeledEditChainPlatesDistance =
        length(plates, "Chain-plates distance", "Chain-plates distance (", false, 1);
    LabeledEditChainPlatesPosition =
        length(plates, "Chain-plates position *", "Chain-plates position * (", false, 2);
    LabeledEditChainPlatesDistanceD1 =
        length(plates, "D1 chain-plates distance", "D1 chain-plates distance (", false, 3);
    LabeledEditChainPlatesPositionD1 =
        length(plates, "D1 chain-plates position *", "D1 chain-plates position * (", false, 4);
    // The two boxes reach the sheet through kBoatChecks and so need no connection here.
    CheckBoxJumperStay = new QCheckBox(QStringLiteral("Jumper stay"), plates);
    CheckBoxRunner = new QCheckBox(QStringLiteral("Runner"), plates);
    grid->addWidget(CheckBoxJumperStay, 5, 0);
    grid->addWidget(CheckBoxRunner, 5, 1);
    column->addWidget(plates);

    // The spreader block has three parts in one widget: the count, which stays visible, and the
    // type and the levels, which PlaceSpreaderLevels shows or hides.
    PanelSpreaders = new QWidget(content);
    auto* spreaders = new QVBoxLayout(PanelSpreaders);
    spreaders->setContentsMargins(0, 0, 0, 0);
    spreaders->setSpacing(0);
    QWidget* count_row = new_form_panel(PanelSpreaders, QStringLiteral("Spreaders"), grid);
    // The list ends at 6, but the box is editable, so the count has to be parsed from the text and
    // may be unreadable or larger than 6.
    ComboBoxSpreaderNb2 =
        new_boat_combo(count_row,
                       {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                        QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")},
                       true);
    ComboBoxSpreaderNb2->setMaximumWidth(60);
    add_boat_row(grid, 1, QStringLiteral("Spreader nb"), ComboBoxSpreaderNb2, count_row);
    spreaders->addWidget(count_row);
    PanelSpreaderType = new_form_panel(PanelSpreaders, QString(), grid);
    ComboBoxSpreaderType = new_boat_combo(PanelSpreaderType,
                                          {QStringLiteral("Straight"), QStringLiteral("Swept"),
                                           QStringLiteral("Swept Boomerang"), QStringLiteral("Tripod")},
                                          true);
    ComboBoxSpreaderType->setEditText(QString());
    add_boat_row(grid, 0, QStringLiteral("Spreader type"), ComboBoxSpreaderType, PanelSpreaderType);
    spreaders->addWidget(PanelSpreaderType);
    // The levels are placed by coordinates instead of by a layout, so this widget cannot work out
    // its own height and needs a fixed one.
    PanelLevels = new QWidget(PanelSpreaders);
    PanelLevels->setFixedHeight(kSpreaderLevelHeight);
    LabelLevelHeight = new QLabel(QStringLiteral("Height"), PanelLevels);
    LabelLevelLength = new QLabel(QStringLiteral("Length"), PanelLevels);
    for (QLabel* label : {LabelLevelHeight, LabelLevelLength}) {
        label->setWordWrap(true);
        QFont font = label->font();
        font.setPointSizeF(font.pointSizeF() * 0.85);
        label->setFont(font);
    }
    // The two captions occupy the strip left of the first level. Their tops at 24 and 54 line up
    // with the edits at 26 and 56 inside each level panel.
    LabelLevelHeight->setGeometry(4, 24, kSpreaderLevelLeft - 6, 28);
    LabelLevelLength->setGeometry(4, 54, kSpreaderLevelLeft - 6, 28);
    f_unitCaptions.push_back({LabelLevelHeight, "Height (", false});
    f_unitCaptions.push_back({LabelLevelLength, "Length (", false});
    const char* const height_names[6] = {"LabeledEditLevel1Height", "LabeledEditLevel2Height",
                                         "LabeledEditLevel3Height", "LabeledEditLevel4Height",
                                         "LabeledEditLevel5Height", "LabeledEditLevel6Height"};
    const char* const length_names[6] = {"LabeledEditLevel1Length", "LabeledEditLevel2Length",
                                         "LabeledEditLevel3Length", "LabeledEditLevel4Length",
                                         "LabeledEditLevel5Length", "LabeledEditLevel6Length"};
    // All six panels are created at the same spot; PlaceSpreaderLevels moves those it shows next
    // to each other. Arrays count from 0, while the headings and object names count from 1.
    for (int level = 0; level < 6; ++level) {
        PanelLevel[level] = new QWidget(PanelLevels);
        PanelLevel[level]->setGeometry(kSpreaderLevelLeft, 0, kSpreaderLevelWidth, kSpreaderLevelHeight);
        auto* heading = new QLabel(QStringLiteral("Level %1").arg(level + 1), PanelLevel[level]);
        heading->setGeometry(2, 2, kSpreaderLevelWidth - 4, 20);
        LabeledEditLevelHeight[level] = new TLabeledEdit(QString(), QString(), PanelLevel[level]);
        LabeledEditLevelHeight[level]->setGeometry(2, 26, kSpreaderLevelWidth - 4, 24);
        LabeledEditLevelHeight[level]->setToolTip(QStringLiteral("Reference: deck level"));
        LabeledEditLevelHeight[level]->setObjectName(QString::fromLatin1(height_names[level]));
        LabeledEditLevelLength[level] = new TLabeledEdit(QString(), QString(), PanelLevel[level]);
        LabeledEditLevelLength[level]->setGeometry(2, 56, kSpreaderLevelWidth - 4, 24);
        LabeledEditLevelLength[level]->setObjectName(QString::fromLatin1(length_names[level]));
    }
    spreaders->addWidget(PanelLevels);
    column->addWidget(PanelSpreaders);

    QWidget* mainsail = new_form_panel(content, QStringLiteral("Mainsail"), grid);
    LabeledEditMaxLuffToTopMast =
        length(mainsail, "Max luff to top mast", "Max luff to top mast (", false, 1);
    LabeledEditTackToBackstay = length(mainsail, "Tack to backstay", "Tack to backstay (", false, 2);
    LabeledEditCraneLength = length(mainsail, "Crane length", "Crane length (", false, 3);
    LabeledEditMesPtPosOnMast =
        length(mainsail, "Backstay-leech contact measurement point position on mast",
               "Backstay-leech contact measurement point position on mast (", false, 4);
    // This caption is far longer than the others in its column, so it may wrap instead of pushing
    // the edits aside.
    LabeledEditMesPtPosOnMast->EditLabel->setWordWrap(true);
    column->addWidget(mainsail);
    column->addStretch(1);

    ImageRig = new QLabel(ScrollBoxRig->widget());
    ImageRig->setPixmap(rig_measurements_picture());
    pictures->addWidget(ImageRig);
    pictures->addStretch(1);

    // The comparison uses the first list entry instead of a literal, so the panel follows that
    // entry if its wording changes. Typing the same text by hand opens the panel as well.
    connect(ComboBoxMastBend, &QComboBox::currentTextChanged, this, [this](const QString& p_text) {
        PanelMastBend->setVisible(p_text == ComboBoxMastBend->itemText(0));
    });
    // The signal comes only with a change of text, so the initial state has to be set by hand.
    PanelMastBend->hide();
    connect(ComboBoxSpreaderNb2, &QComboBox::currentTextChanged, this, [this] {
        // While ShowControls writes the sheet's count into the box, the handler must stay quiet:
        // it would read a half-filled form into a new sheet and replace the level values just
        // shown.
        if (!f_filling)
            SpreaderNbChange();
    });
    connect(ButtonMastRakeEvaluate, &QToolButton::clicked, this, [this] { MastRakeEvaluateClick(); });
    // UpdateBASWarning looks at the tack reference alone; a change in one of the other two edits
    // just repeats the same test.
    for (QLineEdit* edit :
         {static_cast<QLineEdit*>(LabeledEditBASRoof), static_cast<QLineEdit*>(LabeledEditCraneLength),
          static_cast<QLineEdit*>(LabeledEditTackToBackstay)})
        connect(edit, &QLineEdit::textChanged, this, [this] { UpdateBASWarning(); });
}

// Builds the waterline, catamaran, roof and hull panels. The edits here are lengths in the large
// unit, so one lambda covers creation, caption registration and the warning update.
void TFormGeometryBoatLmv::BuildHullPage() {
    QVBoxLayout* column = nullptr;
    QVBoxLayout* pictures = nullptr;
    ScrollBoxHull = new_boat_page(TabSheetHull, column, pictures, 500);
    QWidget* content = column->parentWidget();
    QGridLayout* grid = nullptr;
    // The caption serves twice: as the first text of the label and as the stem that
    // UpdateUnitCaptions completes with the unit, which is why it ends in an open bracket. The
    // mark is the short text passed along with the edit, such as "(1)".
    auto length = [&](QWidget* panel, const char* caption, const char* mark, int row) {
        auto* control = new TLabeledEdit(QString::fromUtf8(caption), QString::fromLatin1(mark), panel);
        control->AddToGrid(grid, row);
        // Captions here can be whole sentences; wrapping with a minimum width of 280 keeps them
        // readable inside the 500 wide column.
        control->EditLabel->setWordWrap(true);
        control->EditLabel->setMinimumWidth(280);
        f_unitCaptions.push_back({control->EditLabel, caption, false});
        connect(control, &QLineEdit::textChanged, this, [this] { UpdateBASWarning(); });
        return control;
    };
    QWidget* waterline = new_form_panel(content, QStringLiteral("Height from waterline"), grid);
    LabeledEditWaterlineToDeckAtMastPos = length(waterline, "...to sheerline at mast position (", "(1)", 1);
    LabeledEditWaterlineToDeckAtForestayPos = length(waterline, "...to forestay-deck attachment (", "(2)", 2);
    LabeledEditWaterlineToDeckAtInnerstayPos =
        length(waterline, "...to innerstay-deck attachment (", "(3)", 3);
    LabeledEditWaterlineToDeckAtBowspritPos = length(waterline, "...to bowsprit extremity (", "(4)", 4);
    LabeledEditWaterlineToDeckAtStern = length(waterline, "...to sheerline at stern (", "(5)", 5);
    column->addWidget(waterline);

    QWidget* catamaran = new_form_panel(content, QStringLiteral("Catamaran"), grid);
    LabeledEditHullCataFrontCrossBeamHeight = length(catamaran, "Front X-beam level from waterline (", "", 1);
    LabeledEditHullCataSeagullStrikerHeight = length(catamaran, "Seagull striker height (", "", 2);
    column->addWidget(catamaran);

    QWidget* roof = new_form_panel(content, QStringLiteral("Roof height from sheerline"), grid);
    LabeledEditRoofHeight = length(roof, "...to sheerline at mast position (", "(6)", 1);
    LabeledEditRoofFrontPos = length(
        roof, "Measure the distance from the front side of the mast to the front side of the roof (", "", 2);
    LabeledEditRoofBackPos = length(
        roof, "Measure the distance from the back side of the mast to the back side of the roof (", "", 3);
    LabeledEditRoofMaxWidth = length(roof, "Maximum roof width (", "", 4);
    column->addWidget(roof);

    QWidget* hull = new_form_panel(content, QStringLiteral("Hull"), grid);
    // Not editable, unlike the other combo boxes made here, because the sheet stores a number. The
    // empty first entry stands for the stored value -1, which shifts the real types by one.
    ComboBoxHullType = new_boat_combo(hull,
                                      {QString(), QStringLiteral("Modern"), QStringLiteral("Classic"),
                                       QStringLiteral("Racing"), QStringLiteral("Cruising catamaran")},
                                      false);
    add_boat_row(grid, 1, QStringLiteral("Hull type"), ComboBoxHullType, hull);
    LabeledEditHullLOA = length(hull, "Length over all (", "", 2);
    LabeledEditHullMaxBeam = length(hull, "Max beam (", "", 3);
    LabeledEditHullForestayToBow = length(hull, "Forestay-deck att. to bow (", "", 4);
    column->addWidget(hull);
    column->addStretch(1);

    ImageHull = new QLabel(ScrollBoxHull->widget());
    ImageHull->setPixmap(hull_measurements_picture());
    pictures->addWidget(ImageHull);
    pictures->addStretch(1);
}

// Creates the hint line, the Close button and the tool bar with Cancel and OK. SetEditMode later
// decides whether Close or the tool bar is visible.
void TFormGeometryBoatLmv::BuildBottomBar() {
    PanelBottom = new QWidget(this);
    PanelBottom->setObjectName(QStringLiteral("PanelBottom"));
    auto* bottom = new QHBoxLayout(PanelBottom);
    bottom->setContentsMargins(6, 4, 6, 4);
    LabelHint = new QLabel(PanelBottom);
    LabelHint->setObjectName(QStringLiteral("LabelHint"));
    LabelHint->setWordWrap(true);
    LabelHint->setMinimumWidth(0);
    // With the Ignored policy the text's own width does not count in the layout, so a long hint
    // wraps in the space left instead of widening the window.
    LabelHint->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bottom->addWidget(LabelHint, 1);
    ButtonClose = new_boat_button(QStringLiteral("Close"), PanelBottom);
    bottom->addWidget(ButtonClose);
    PanelButtons = new QWidget(PanelBottom);
    auto* buttons = new QHBoxLayout(PanelButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    ToolBarButtons = new QToolBar(PanelButtons);
    ToolBarButtons->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ActionCancel = ToolBarButtons->addAction(QStringLiteral("   &Cancel   "));
    ActionSeparator = ToolBarButtons->addSeparator();
    ActionOK = ToolBarButtons->addAction(kCaptionOK);
    buttons->addWidget(ToolBarButtons, 0, Qt::AlignRight);
    bottom->addWidget(PanelButtons);
    connect(ActionOK, &QAction::triggered, this, [this] { ActionOKExecute(); });
    connect(ActionCancel, &QAction::triggered, this, [this] { ActionCancelExecute(); });
    connect(ButtonClose, &QPushButton::clicked, this, [this] { ButtonCloseClick(); });
}

// ---- the protocol -----------------------------------------------------------------------------

void TFormGeometryBoatLmv::ApplyHints() {
    // Connects each listed control with its hint key. The sail form's controls are not in the
    // list; that form has its own ApplyHints.
    const std::pair<QWidget*, const char*> keys[] = {
        {LabeledEditP, "#Boat_P"},
        {LabeledEditE, "#Boat_E"},
        {LabeledEditI, "#Boat_I"},
        {LabeledEditJ, "#Boat_J"},
        {LabeledEditLP, "#Boat_LP"},
        {LabeledEditI1, "#Boat_I1"},
        {LabeledEditJ1, "#Boat_J1"},
        {LabeledEditI2, "#Boat_I2"},
        {LabeledEditJ2, "#Boat_J2"},
        {MemoComment, "#Boat_Comment"},
        {LabeledEditBASRoof, "#Boat_MainTackRefToRoof"},
        {LabeledEditMastRake, "#Boat_MastRake"},
        {LabeledEditMastWidth, "#Boat_MastWidth"},
        {LabeledEditMastThickness, "#Boat_MastThickness"},
        {ComboBoxMastBend, "#Boat_MastBend"},
        {ComboBoxMastStiffness, "#Boat_MastStiffness"},
        {ComboBoxMastMounting, "#Boat_MastMounting"},
        {EditMastMaxBendUnloadedMast, "#Boat_MastMaxBendUnloadedMast"},
        {EditMastMaxBendPositionUnloadedMast, "#Boat_MastMaxBendPositionUnloadedMast"},
        {EditMastMaxBendLoadedMast, "#Boat_MastMaxBendLoadedMast"},
        {EditMastMaxBendPositionLoadedMast, "#Boat_MastMaxBendPositionLoadedMast"},
        {LabeledEditChainPlatesDistance, "#Boat_ChainPlatesDistance"},
        {LabeledEditChainPlatesPosition, "#Boat_ChainPlatesPosition"},
        {LabeledEditChainPlatesDistanceD1, "#Boat_ChainPlatesDistanceD1"},
        {LabeledEditChainPlatesPositionD1, "#Boat_ChainPlatesPositionD1"},
        {LabeledEditMaxLuffToTopMast, "#Boat_MaxLuffToTopMast"},
        {LabeledEditCraneLength, "#Boat_CraneLength"},
        {LabeledEditTackToBackstay, "#Boat_TackToBackstay"},
        {LabeledEditMesPtPosOnMast, "#Boat_MesPtPosOnMast"},
        {CheckBoxJumperStay, "#Boat_JumperStay"},
        {CheckBoxRunner, "#Boat_Runner"},
        {ComboBoxSpreaderNb2, "#Boat_SpreaderNb"},
        {ComboBoxSpreaderType, "#Boat_SpreaderType"},
        {ComboBoxHullType, "#Boat_HullType"},
        {LabeledEditHullLOA, "#Boat_HullLOA"},
        {LabeledEditHullMaxBeam, "#Boat_HullMaxBeam"},
        {LabeledEditWaterlineToDeckAtMastPos, "#Boat_WaterlineToDeckAtMastPos"},
        {LabeledEditWaterlineToDeckAtForestayPos, "#Boat_WaterlineToDeckAtForestayPos"},
        {LabeledEditWaterlineToDeckAtInnerstayPos, "#Boat_WaterlineToDeckAtInnerstayPos"},
        {LabeledEditWaterlineToDeckAtBowspritPos, "#Boat_WaterlineToDeckAtBowspritPos"},
        {LabeledEditWaterlineToDeckAtStern, "#Boat_WaterlineToDeckAtStern"},
        {LabeledEditHullCataFrontCrossBeamHeight, "#Boat_HullCataFrontCrossBeamHeight"},
        {LabeledEditRoofHeight, "#Boat_RoofHeight"},
        {LabeledEditRoofFrontPos, "#Boat_RoofFrontPos"},
        {LabeledEditRoofBackPos, "#Boat_RoofBackPos"},
        {LabeledEditRoofMaxWidth, "#Boat_RoofMaxWidth"},
        {LabeledEditHullCataSeagullStrikerHeight, "#Boat_HullCataSeagullStrikerHeight"},
        {LabeledEditHullForestayToBow, "#Boat_HullForestayToBow"},
    };
    for (const auto& [control, key] : keys)
        SetControlHint(control, key);
}

// Gives null when no sheet is set or when it is not a boat sheet. FillInterfaceWithGeometryObj and
// UpdateOrderRefMark accept that null.
t_BoatGenOD* TFormGeometryBoatLmv::GetBoatLmvGeometry() const {
    return dynamic_cast<t_BoatGenOD*>(f_geometry);
}

// Shows the whole current sheet, not just the spreader values; without a boat sheet the controls
// stay unchanged.
void TFormGeometryBoatLmv::FillInterfaceWithGeometry(std::string& p_errors) {
    FillInterfaceWithGeometryObj(GetBoatLmvGeometry(), p_errors, false);
}

// The check is left to the sail form, which also supplies the identifier. With no sail form the
// call succeeds with an empty identifier, and ActionOKExecute does not accept an empty one.
bool TFormGeometryBoatLmv::CheckInputValues(std::string& p_errors, std::string& p_PCIdent) {
    if (!f_formGeometryVoile) {
        p_PCIdent.clear();
        return true;
    }
    return f_formGeometryVoile->CheckInputValues(p_errors, p_PCIdent);
}

// The flag is kept even without a sail form, because FormShow uses it to reduce the sail tabs to
// the first. The sail form then carries out the requested action.
void TFormGeometryBoatLmv::LaunchActionsModeAuto(int32_t p_param) {
    f_modeAuto = true;
    if (f_formGeometryVoile)
        f_formGeometryVoile->LaunchActionsModeAuto(p_param);
}

// Passes the height on to the sail form; the boat pages need nothing, as they scroll in their own
// boxes.
void TFormGeometryBoatLmv::initSize(int32_t p_height) {
    if (f_formGeometryVoile)
        f_formGeometryVoile->initSize(p_height);
}

// Gives the length that turns a rake angle into a distance and back: the longest luff of the
// linked mainsail sheet if it is above 0.001, else P. Showing and reading must use the same
// reference, or a rake would change by merely being displayed and stored.
float TFormGeometryBoatLmv::MastRakeReference(const t_BoatGenOD& p_sheet) {
    if (p_sheet.f_PriseCoteGvRef && p_sheet.f_PriseCoteGvRef->MaximumLuff() > 0.001f)
        return p_sheet.f_PriseCoteGvRef->MaximumLuff();
    return p_sheet.f_P;
}

// Writes a sheet into the controls; a null sheet changes nothing. The spreader levels go first
// because they are not in the binding tables, and with p_onlySpreaderData the method ends there,
// leaving the user's other entries alone.
void TFormGeometryBoatLmv::FillInterfaceWithGeometryObj(const t_BoatGenOD* p_geometry,
                                                        std::string& /*p_errors*/, bool p_onlySpreaderData) {
    if (!p_geometry)
        return;
    for (int level = 0; level < 6; ++level) {
        LabeledEditLevelHeight[level]->setText(large_length_text(p_geometry->*kBoatSpreaderHeights[level]));
        LabeledEditLevelLength[level]->setText(large_length_text(p_geometry->*kBoatSpreaderLengths[level]));
    }
    if (p_onlySpreaderData)
        return;
    // The flag covers the whole transfer, so the spreader count written by ShowOwnControls does
    // not start SpreaderNbChange.
    f_filling = true;
    ShowControls(*p_geometry);
    f_filling = false;
    UpdateOrderRefMark();
}

// Shows the values that need a conversion; the sheet must really be a t_BoatGenOD, as the cast is
// unchecked. An empty order state hides its label and combo box instead of showing them blank.
void TFormGeometryBoatLmv::ShowOwnControls(const t_PriseCotesOD& p_sheet) {
    const auto& sheet = static_cast<const t_BoatGenOD&>(p_sheet);
    const bool withOrderState = !sheet.f_OrderState.empty();
    LabelOrderState->setVisible(withOrderState);
    ComboBoxOrderState->setVisible(withOrderState);
    // The fraction of the day count is dropped: 45000.75 is shown as the date 45000 days after the
    // origin.
    DateTimePickerDeliveryDate->setDate(
        kBoatDateOrigin.addDays(static_cast<qint64>(std::floor(sheet.f_RequiredDeliveryDate))));
    // The angle in radians times the reference gives the distance: 1.5 degrees on a reference of
    // 10 m is about 0.262 m. ReadOwnControls reverses this.
    LabeledEditMastRake->setText(small_length_text(
        static_cast<float>(sheet.f_MastRakeDegre / 180.0 * std::numbers::pi * MastRakeReference(sheet))));
    // With f_filling set, this does not place the level panels; that happens when ShowTab brings
    // up the rig page.
    ComboBoxSpreaderNb2->setEditText(QString::number(sheet.f_mast_NbBdf));
    // Type 0 selects entry 1, the first after the empty one. A type of -1, or one beyond the list
    // of four real types, selects the empty entry.
    ComboBoxHullType->setCurrentIndex(
        sheet.f_HullType >= 0 && sheet.f_HullType + 1 < ComboBoxHullType->count() ? sheet.f_HullType + 1 : 0);
}

// A wrapper for the base method that accepts a null sheet by doing nothing.
void TFormGeometryBoatLmv::FillGeometryObjWithInterface(t_BoatGenOD* p_geometry) const {
    if (p_geometry)
        TFormGeometry::FillGeometryObjWithInterface(*p_geometry);
}

// The counterpart of ShowOwnControls, with the spreader levels added. The cast is unchecked, so
// the sheet must be a t_BoatGenOD.
void TFormGeometryBoatLmv::ReadOwnControls(t_PriseCotesOD& p_sheet) const {
    auto& sheet = static_cast<t_BoatGenOD&>(p_sheet);
    // Stores whole days since the origin, so a time of day the sheet held before is lost.
    sheet.f_RequiredDeliveryDate =
        static_cast<double>(kBoatDateOrigin.daysTo(DateTimePickerDeliveryDate->date()));
    for (int level = 0; level < 6; ++level) {
        // References to the sheet's fields let the present value serve as the fallback, so a level
        // with an unreadable text keeps its old number.
        float& height = sheet.*kBoatSpreaderHeights[level];
        float& spreader = sheet.*kBoatSpreaderLengths[level];
        height = read_large_length(LabeledEditLevelHeight[level], height);
        spreader = read_large_length(LabeledEditLevelLength[level], spreader);
    }
    // The rake is entered as the distance at the gooseneck and kept as the mast's angle.
    int32_t error = 0;
    // The error code separates an unreadable text from a real 0: on an error the stored angle
    // stays as it was.
    const float rake = parse_measure_checked(LabeledEditMastRake->text().toStdString(), TU_M,
                                             tarvano_software().GetUnitSmall(), TM_LONGUEUR, 0, error);
    if (error == 0) {
        // The reference comes from the sheet, so P has to be read into it before this point. A
        // distance of 0.262 m on 10 m gives about 1.5 degrees; with a reference of 0.001 or less
        // the angle is set to 0 to avoid the division.
        const float reference = MastRakeReference(sheet);
        sheet.f_MastRakeDegre =
            reference > 0.001f ? static_cast<float>(rake / reference / std::numbers::pi * 180.0) : 0.0f;
    }
    // A count that cannot be read is stored as -1, which differs from a typed 0 for a mast without
    // spreaders.
    int32_t count = -1;
    error = 0;
    text_to_int_checked(trim_text(ComboBoxSpreaderNb2->currentText().toStdString()), count, error);
    sheet.f_mast_NbBdf = error == 0 ? count : -1;
    // Entry 1 becomes type 0 and the empty entry becomes -1. A combo box without a selection has
    // index -1, which would give -2 and is raised to -1.
    sheet.f_HullType = std::max(-1, ComboBoxHullType->currentIndex() - 1);
    sheet.f_ISBOATMEASUREMENT = 1;
}

// Takes a snapshot of the controls into the sheet the form owns; f_geometry is not involved.
void TFormGeometryBoatLmv::SaveGeometryInitiale() {
    FillGeometryObjWithInterface(f_geometryIni.get());
}

// Ownership passes from the base pointer to the typed one in a single expression. The cast is
// unchecked and relies on SheetFromInterface delivering a boat sheet for this form.
std::unique_ptr<t_BoatGenOD> TFormGeometryBoatLmv::BoatSheetFromInterface() const {
    return std::unique_ptr<t_BoatGenOD>(static_cast<t_BoatGenOD*>(SheetFromInterface().release()));
}

// Takes ownership of the sail form and deletes the one held before, so p_form must not be the form
// already attached. Null only detaches. The visible sail tabs are not updated here but by
// FormShow.
void TFormGeometryBoatLmv::associateFormGeometryVoile(TFormGeometry* p_form) {
    delete f_formGeometryVoile;
    f_formGeometryVoile = p_form;
    if (!p_form)
        return;
    PageControlBoatAndSail->setTabText(kBoatPages, p_form->windowTitle());
    // The form was a window of its own until now; the Widget flag turns it into a plain child of
    // the page. setParent also hides a widget, which is why it is made visible again afterwards.
    p_form->setParent(TabSheetSail, Qt::Widget);
    TabSheetSail->layout()->addWidget(p_form);
    p_form->setVisible(true);
    p_form->initSize(TabSheetSail->height());
}

// First stores the controls in the boat sheet, so the sail form sees what the user has just typed.
// The sail form then gets its defaults before its values are initialised from the same boat, which
// may be null.
void TFormGeometryBoatLmv::GetBoatGeometryDataFromInterfaceAndInitSailGeometryInterface() {
    FillGeometryWithInterface();
    if (!f_formGeometryVoile)
        return;
    const t_BoatGenOD* boat = GetBoatLmvGeometry();
    f_formGeometryVoile->GetDefaultValuesFromBoatPC(boat);
    f_formGeometryVoile->InitValuesFromBoatPC(boat);
}

// In edit mode the window offers OK and Cancel, otherwise a single Close button.
void TFormGeometryBoatLmv::SetEditMode(bool p_editMode) {
    ActionOK->setVisible(p_editMode);
    ActionCancel->setVisible(p_editMode);
    ActionSeparator->setVisible(p_editMode);
    ButtonClose->setVisible(!p_editMode);
    PanelButtons->setVisible(p_editMode);
    // The width is measured after the actions were shown or hidden, because hidden actions take no
    // room in the tool bar.
    ToolBarButtons->adjustSize();
    PanelButtons->setFixedWidth(ToolBarButtons->sizeHint().width() + 20);
}

// The sail tabs exist only after FormShow has added them; before that, or without a sail form that
// has pages, the call does nothing.
void TFormGeometryBoatLmv::SelectPageCotesVoile() {
    if (TabControlTop->count() > kBoatPages)
        TabControlTop->setCurrentIndex(kBoatPages);
}

// Only direct children are searched, so a tab widget nested deeper in one of the sail pages is not
// mistaken for the page control of the form. Null means there is no sail form or it has no pages.
QTabWidget* TFormGeometryBoatLmv::FindPageControlFormGeometry() const {
    if (!f_formGeometryVoile)
        return nullptr;
    return f_formGeometryVoile->findChild<QTabWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

// ---- showing ----------------------------------------------------------------------------------

void TFormGeometryBoatLmv::FormShow() {
    // Forgets a file chosen during an earlier showing, so the caller finds a path only if one is
    // picked this time.
    f_XVKAFileToLoad.clear();
    // Fixes the width at its present value; the user can still change the height.
    setFixedWidth(width());
    // Without a stored placement the first showing fits the height to the rig picture plus the
    // bars above and below it. Later showings keep the height the user has chosen.
    if (f_firstShow) {
        f_firstShow = false;
        const int pictureHeight = ImageRig->pixmap().height();
        resize(width(), Scaled(10) + pictureHeight + PanelBottom->sizeHint().height() +
                            TabControlTop->sizeHint().height());
    }
    // Removing the sail tabs below can move the current index, so it is noted first.
    const int remembered = TabControlTop->currentIndex();
    {
        // While the tabs are rebuilt the bar passes through states nobody asked for; blocking its
        // signals keeps ShowTab from running its page actions for them.
        const QSignalBlocker blocker(TabControlTop);
        // The tab at the same index is removed repeatedly because the later ones move down to take
        // its place.
        while (TabControlTop->count() > kBoatPages)
            TabControlTop->removeTab(kBoatPages);
        // The sail form's page titles become tabs of the visible bar and its own bar is hidden.
        // With three sail pages the top bar holds tabs 4, 5 and 6 for them.
        if (QTabWidget* pages = FindPageControlFormGeometry()) {
            pages->setDocumentMode(true);
            for (int page = 0; page < pages->count(); ++page)
                TabControlTop->addTab(pages->tabText(page));
            pages->tabBar()->hide();
        }
    }
    // A new boat sheet starts on the first tab, and a new sail sheet for an existing boat starts
    // on the first sail tab. Otherwise the user returns to the tab seen last.
    int tab = remembered;
    if (f_NewPC)
        tab = 0;
    else if (f_formGeometryVoile && f_formGeometryVoile->f_NewPC)
        tab = kBoatPages;
    // The chosen tab may not exist, for instance a remembered sail tab when no sail form is
    // attached now.
    if (tab >= 0 && tab < TabControlTop->count()) {
        {
            const QSignalBlocker blocker(TabControlTop);
            TabControlTop->setCurrentIndex(tab);
        }
        // Called directly because the signal is blocked, and with true so that the page's own
        // actions run even if the page itself has not changed since the last showing.
        ShowTab(tab, true);
    }
    UpdateUnitCaptions();
    // In automatic mode only the first sail tab is kept; the others are removed from the visible
    // bar, while the pages stay in the sail form.
    if (f_modeAuto) {
        const QSignalBlocker blocker(TabControlTop);
        while (TabControlTop->count() > kBoatPages + 1)
            TabControlTop->removeTab(kBoatPages + 1);
    }
    initSize(TabSheetSail->height());
}

// Prepares the tabs and the size before the base class handles the event. It runs at every
// showing, so FormShow has to cope with being repeated.
void TFormGeometryBoatLmv::showEvent(QShowEvent* p_event) {
    FormShow();
    TFormGeometry::showEvent(p_event);
}

// The sail page gets its new height from the layout, and the embedded form is told about it.
void TFormGeometryBoatLmv::resizeEvent(QResizeEvent* p_event) {
    TFormGeometry::resizeEvent(p_event);
    initSize(TabSheetSail->height());
}

// Closing the window during exec counts as Cancel, unless a result was set already. Setting it
// also ends the loop, which would otherwise go on waiting behind a hidden window.
void TFormGeometryBoatLmv::closeEvent(QCloseEvent* p_event) {
    if (f_modalLoop && f_modalResult == mrNone)
        SetModalResult(mrCancel);
    p_event->accept();
}

// Shows the form as a modal window and returns when a result is set. The loop object lives on the
// stack, so f_modalLoop is valid only during the call and is reset right after it.
int TFormGeometryBoatLmv::exec() {
    f_modalResult = mrNone;
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    f_modalLoop = &loop;
    show();
    // Showing the window runs code that may already set a result or close it. Starting the loop
    // then would wait for a quit that has already happened.
    if (f_modalResult == mrNone && isVisible())
        loop.exec();
    f_modalLoop = nullptr;
    hide();
    setWindowModality(Qt::NonModal);
    // The loop can also end without a result, for instance when the application quits; the caller
    // then gets mrCancel.
    if (f_modalResult == mrNone)
        f_modalResult = mrCancel;
    return f_modalResult;
}

// Stores the result and wakes exec, which hides the window. Outside exec the value is only kept,
// and mrNone resets it without ending the loop.
void TFormGeometryBoatLmv::SetModalResult(TModalResult p_result) {
    f_modalResult = p_result;
    if (f_modalLoop && p_result != mrNone)
        f_modalLoop->quit();
}

// Maps a visible tab to a page: tabs 0 to 3 are the boat pages, and tabs from 4 on share page 4.
// Tab 6, for example, shows page 4 with the sail form's page 2. p_pageShown forces the page's
// actions even if the page stays the same.
void TFormGeometryBoatLmv::ShowTab(int p_tab, bool p_pageShown) {
    const int page = std::min(p_tab, kBoatPages);
    // Moving between two sail tabs does not change the page, so the boat values are not
    // transferred again and the sail form is not initialised a second time.
    if (PageControlBoatAndSail->currentIndex() != page) {
        PageControlBoatAndSail->setCurrentIndex(page);
        p_pageShown = true;
    }
    if (p_tab >= kBoatPages)
        if (QTabWidget* pages = FindPageControlFormGeometry(); pages && p_tab - kBoatPages < pages->count())
            pages->setCurrentIndex(p_tab - kBoatPages);
    // What a page does when it comes into view.
    if (p_pageShown) {
        // The first page refreshes the order reference note, the rig page places the spreader
        // levels and evaluates them anew, and the sail page receives the current boat.
        if (page == 0)
            UpdateOrderRefMark();
        else if (page == 2)
            SpreaderNbChange();
        else if (page == kBoatPages)
            GetBoatGeometryDataFromInterfaceAndInitSailGeometryInterface();
    }
    // With f_NewPriseCotesMode set, the button leads through the tabs as "Next" and turns into
    // "OK" on the last one, matching the test in ActionOKExecute.
    const bool last = p_tab >= TabControlTop->count() - 1;
    ActionOK->setText(f_NewPriseCotesMode && !last ? kCaptionNext : kCaptionOK);
}

// Passes false, so a page's actions run only if the new tab really leads to another page.
void TFormGeometryBoatLmv::TabControlTopChange() {
    ShowTab(TabControlTop->currentIndex(), false);
}

// For a new set of measurements the button moves one tab on without checking anything, until the
// last tab is reached. The check comes only then, or at once in the other mode.
void TFormGeometryBoatLmv::ActionOKExecute() {
    const int tab = TabControlTop->currentIndex();
    if (f_NewPriseCotesMode && tab < TabControlTop->count() - 1) {
        TabControlTop->setCurrentIndex(tab + 1);
        return;
    }
    std::string errors;
    std::string identifier;
    std::string message;
    // The tests run from the general to the special and the first that fails gives the message:
    // values first, then an identifier that is already reserved, then an empty one.
    if (!CheckInputValues(errors, identifier))
        message = "Some values are missing or invalid.";
    else if (f_stringListIdentReserves.IndexOf(identifier) >= 0)
        message = "The measurement ID is already used. Please choose another one.";
    else if (identifier.empty())
        message = "The measurement ID is invalid. Please choose another one.";
    if (message.empty()) {
        SetModalResult(mrOk);
        return;
    }
    // Details reported by the sail form are added on a second line. The window stays open, so the
    // user can correct the entries.
    if (!errors.empty())
        message += "\r\n  --> " + errors;
    ShowMessage(message);
}

void TFormGeometryBoatLmv::ActionCancelExecute() {
    SetModalResult(mrCancel);
}

// Goes through closeEvent, so during exec this ends as a Cancel.
void TFormGeometryBoatLmv::ButtonCloseClick() {
    close();
}

// ---- commands ---------------------------------------------------------------------------------

void TFormGeometryBoatLmv::MastRakeEvaluateClick() {
    // P is the length the angle refers to in this dialog. It is also a divisor below, so a value
    // under 0.001, an unreadable text included, is refused with a message.
    const float p = read_large_length(LabeledEditP, 0);
    if (p < 0.001f) {
        ShowMessage("Error: invalid P value: " + LabeledEditP->text().toStdString());
        return;
    }
    const t_Unite angleUnit = tarvano_software().GetUnitAngle();
    // Distance over P gives the angle in radians, then in degrees: 0.25 m on a P of 10 m is about
    // 1.43 degrees. It is offered as the starting answer.
    const double current = read_small_length(LabeledEditMastRake, 0) / p / std::numbers::pi * 180.0;
    std::string answer = format_measure(TU_DEGRE, angleUnit, TM_ANGLE, current, 3, false);
    // If the dialog is cancelled, the rake edit keeps its text.
    if (!input_query_dialog("Mast rake evaluation", "Enter the mast rake angle (\xc2\xb0):", answer, 180))
        return;
    // An unreadable answer falls back to the current angle, so the rake stays practically the
    // same.
    const double degrees = parse_measure(answer, TU_DEGRE, angleUnit, TM_ANGLE, static_cast<float>(current));
    // The reverse conversion: 2 degrees on a P of 10 m are written as about 0.349 m, shown in the
    // small unit.
    LabeledEditMastRake->setText(
        small_length_text(static_cast<float>(p * (degrees / 180.0 * std::numbers::pi))));
}

// Only the sign matters, so the text is parsed without regard to the unit. While it is unreadable,
// as in the middle of typing, the warning keeps its last state.
void TFormGeometryBoatLmv::UpdateBASWarning() {
    int32_t error = 0;
    const double bas = text_to_float_checked(LabeledEditBASRoof->text().toStdString(), 0, error);
    if (error == 0)
        LabelBASWarning->setVisible(bas < 0);
}

// Goes through the captions registered by the page builders, so it can be repeated whenever the
// units change.
void TFormGeometryBoatLmv::UpdateUnitCaptions() {
    for (const UnitCaption& caption : f_unitCaptions)
        caption.label->setText(caption.small ? small_unit_caption(caption.caption)
                                             : large_unit_caption(caption.caption));
    // The captions of the two mast sections go on after the unit, which the common helpers do not
    // cover, so they are put together here with the unit symbol.
    const QString small = form_text(unit_symbol(tarvano_software().GetUnitSmall(), TM_LONGUEUR, true, false));
    LabeledEditMastWidth->EditLabel->setText(QStringLiteral("Mast section (") + small +
                                             QStringLiteral(") (front to back)"));
    LabeledEditMastThickness->EditLabel->setText(QStringLiteral("Mast section (") + small +
                                                 QStringLiteral(") (transversal)"));
}

// Hides everything first and then shows as many levels as asked for, so the same code serves
// growing and shrinking counts. A count below 1, including the -1 for unreadable text, leaves the
// block hidden; a count above 6 shows all six.
void TFormGeometryBoatLmv::PlaceSpreaderLevels(int p_count) {
    PanelLevels->hide();
    PanelSpreaderType->hide();
    for (QWidget* level : PanelLevel)
        level->hide();
    if (p_count < 1)
        return;
    PanelLevels->show();
    PanelSpreaderType->show();
    PanelLevel[0]->move(kSpreaderLevelLeft, 0);
    PanelLevel[0]->show();
    for (int level = 1; level < 6; ++level) {
        if (p_count <= level)
            break;
        // Each panel starts one pixel after the end of the previous one: the first at 50, the next
        // at 121, then 192.
        PanelLevel[level]->move(PanelLevel[level - 1]->x() + PanelLevel[level - 1]->width() + 1, 0);
        PanelLevel[level]->show();
    }
}

// Reacts to the spreader count. The levels are placed first, then the form is read into a
// temporary sheet, evaluated there, and only the level heights and lengths are written back, so
// the other controls and f_geometry keep their values.
void TFormGeometryBoatLmv::SpreaderNbChange() {
    int32_t count = -1;
    int32_t error = 0;
    text_to_int_checked(trim_text(ComboBoxSpreaderNb2->currentText().toStdString()), count, error);
    // An unreadable count is passed on as -1 and so hides the levels.
    PlaceSpreaderLevels(error == 0 ? count : -1);
    const auto sheet = BoatSheetFromInterface();
    sheet->EvaluateSpreaderHeightAndLength(false);
    std::string errors;
    FillInterfaceWithGeometryObj(sheet.get(), errors, true);
}

// Runs the estimate on a temporary sheet and shows all of it. f_geometry is not changed by the
// estimate itself; it gets the new values when the controls are next read into it.
void TFormGeometryBoatLmv::EstimateMeasurementsClick() {
    const auto sheet = BoatSheetFromInterface();
    sheet->InitValuesFromIJPE();
    std::string errors;
    FillInterfaceWithGeometryObj(sheet.get(), errors, false);
    // Filling the controls suppressed the handler of the spreader count, so the levels are placed
    // and evaluated here explicitly.
    SpreaderNbChange();
    UpdateBASWarning();
}

void TFormGeometryBoatLmv::LoadFromBoatLibraryClick() {
    {
        // The busy state covers only the creation of the dialog and ends with this block, before
        // exec waits for the user. The dialog is created on first use and kept; one already set in
        // f_formBaseBateau is used instead.
        const ScopedBusy busy;
        if (!f_formBaseBateau) {
            f_createdFormBaseBateau = std::make_unique<TFormBaseBateau>();
            f_formBaseBateau = f_createdFormBaseBateau.get();
        }
    }
    TFormBaseBateau& library = *f_formBaseBateau;
    // The typed boat type is handed over as the dialog's starting text.
    library.JvComboBoxNomBateau->setEditText(LabeledEditBoatType->text());
    library.f_XVKALibraryFolder = f_XVKALibraryFolder;
    library.exec();
    // The boat is a plain pointer that stays with the dialog, so its values are copied into the
    // edits and the pointer is not kept.
    const t_BoatGenOD* boat = library.f_boatSelected;
    if (!library.f_sortieOK || !boat)
        return;
    const std::pair<TLabeledEdit*, float> dimensions[] = {
        {LabeledEditI, boat->f_I},   {LabeledEditJ, boat->f_J},   {LabeledEditP, boat->f_P},
        {LabeledEditE, boat->f_E},   {LabeledEditLP, boat->f_LP}, {LabeledEditI1, boat->f_I1},
        {LabeledEditJ1, boat->f_J1}, {LabeledEditI2, boat->f_I2}, {LabeledEditJ2, boat->f_J2},
    };
    // Overwrites the nine dimensions with the catalog's values, whatever was typed before.
    for (const auto& [edit, value] : dimensions)
        edit->setText(large_length_text(value));
    // The library keeps no mainsail tack height: its boats carry the "unknown" value.
    if (boat->f_BASRoof >= -999)
        LabeledEditBASRoof->setText(large_length_text(boat->f_BASRoof));
    LabeledEditBoatType->setText(form_text(boat->f_type));
    ComboBoxRigType->setEditText(form_text(boat->f_greement));
    ComboBoxJauge->setEditText(form_text(boat->f_jauge));
    // The question about associated data comes only if the boat names a file and the library
    // folder is known. The measurements copied above stay in place in either case.
    if (boat->f_MorvelModelFilename.empty() || f_XVKALibraryFolder.empty())
        return;
    if (MessageDlg(
            "Load the associated data from the library?\r\n(Warning, this will reset all the data of this "
            "project!)",
            mtConfirmation, {mbYes, mbNo}, mbYes) != mrYes)
        return;
    const std::string path = join_path(f_XVKALibraryFolder, boat->f_MorvelModelFilename);
    std::error_code error;
    // The variant with an error code reports an unreadable path as "not a file" instead of
    // throwing.
    if (std::filesystem::is_regular_file(path, error)) {
        // The form does not load the file itself: it leaves the path for the caller and closes.
        // During exec that closing yields mrCancel, so the path is what tells this case from an
        // ordinary Cancel.
        f_XVKAFileToLoad = path;
        close();
    } else {
        ShowMessage("Error! file not found: " + path);
    }
}

// Appends the current boat to the library file as one line. The file must exist already, since its
// content also determines the separator; a new one is not created.
void TFormGeometryBoatLmv::AddToBoatLibraryClick() {
    const std::string path = boat_library_path();
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        ShowMessage("Boat library file not found in the program folder.");
        return;
    }
    {
        const ScopedBusy busy;
        TStringList lines;
        // A read failure ends the command before anything is written, so the file stays as it is.
        try {
            lines.LoadFromFile(path);
        } catch (const Exception& e) {
            ShowMessage(e.what());
            return;
        }
        // The separator is taken from the lines already in the file, so the new line matches them.
        const std::string separator = guess_list_separator(lines, 1, 0);
        // One boat is one line: line breaks of the texts become blanks.
        auto column = [&](std::string text) {
            std::string flat;
            for (size_t i = 0; i < text.size(); ++i) {
                // The carriage return of a pair is skipped and the line feed after it becomes the
                // blank, so a Windows line break gives one blank and not two. A carriage return on
                // its own becomes a blank too.
                if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                    continue;
                flat += text[i] == '\r' || text[i] == '\n' ? ' ' : text[i];
            }
            return swap_separator(flat, separator);
        };
        // The type opens the line without a separator before it. Name, rig, rules, comment and
        // then the dimensions follow; this sequence is the column order of the file and must not
        // be changed on its own.
        std::string line = column(LabeledEditBoatType->text().toStdString());
        for (const std::string& text :
             {LabeledEditBoatName->text().toStdString(), ComboBoxRigType->currentText().toStdString(),
              ComboBoxJauge->currentText().toStdString(), memo_sheet_text(MemoComment)})
            line += separator + column(text);
        // The library holds metres whatever unit the form shows.
        for (const TLabeledEdit* edit :
             {LabeledEditI, LabeledEditJ, LabeledEditP, LabeledEditE, LabeledEditLP, LabeledEditI1,
              LabeledEditJ1, LabeledEditI2, LabeledEditJ2})
            line += separator + column(boat_library_number(read_large_length(edit, 0)));
        lines.Add(line);
        // The whole list is written back. If that fails, the message is shown and the method
        // returns before the success message.
        try {
            lines.SaveToFile(path);
        } catch (const Exception& e) {
            ShowMessage(e.what());
            return;
        }
        // A catalog dialog that exists already holds the old list, so it is told to load the file
        // again; one created later reads it anyway.
        if (f_formBaseBateau)
            f_formBaseBateau->ReloadBoatListClick();
    }
    // Shown after the block has ended, so the busy state is over when the message waits for the
    // user.
    ShowMessage("The current boat measurements have been added to the library!");
}

void TFormGeometryBoatLmv::SearchOnInternetClick() {
    // The address is percent-encoded already; fromEncoded takes it as it is instead of encoding
    // the percent signs again.
    QDesktopServices::openUrl(QUrl::fromEncoded(
        QByteArray::fromStdString(boat_search_url(LabeledEditBoatType->text().toStdString()))));
}

// Fills the form with a plausible boat. The numbers are plain texts, so they count in the units
// currently set: the rake of 250.0 and the mast section of 150.0 stand in small-unit edits, most
// of the others in large-unit ones.
void TFormGeometryBoatLmv::FillSampleValues() {
    const std::pair<QLineEdit*, const char*> samples[] = {
        {LabeledEditI, "10.2"},
        {LabeledEditJ, "3.0"},
        {LabeledEditLP, "4.0"},
        {LabeledEditP, "10.3"},
        {LabeledEditE, "3.2"},
        {LabeledEditI1, "8.5"},
        {LabeledEditJ1, "2.2"},
        {LabeledEditLP1, "2.0"},
        {LabeledEditI2, "11.0"},
        {LabeledEditJ2, "4.0"},
        {LabeledEditBASRoof, "1.0"},
        {LabeledEditMastRake, "250.0"},
        {LabeledEditMastWidth, "150.0"},
        {LabeledEditMastThickness, ""},
        {LabeledEditChainPlatesDistance, "2.20"},
        {LabeledEditChainPlatesPosition, "0.20"},
        {LabeledEditMaxLuffToTopMast, "0.2"},
        {LabeledEditCraneLength, "0.4"},
        {LabeledEditTackToBackstay, "4.2"},
    };
    for (const auto& [edit, text] : samples)
        edit->setText(QString::fromLatin1(text));
    // The count is set before the levels, because SpreaderNbChange writes evaluated values into
    // the level edits and would overwrite the samples. The explicit call is needed when the box
    // already shows "2", since an unchanged text sends no signal.
    ComboBoxSpreaderNb2->setEditText(QStringLiteral("2"));
    SpreaderNbChange();
    ComboBoxSpreaderType->setEditText(QStringLiteral("Swept"));
    // Two levels are visible with the count of 2; the hidden ones are set to 0 so that no old
    // values stay behind in them.
    const char* const heights[6] = {"3.45", "6.9", "0.0", "0.0", "0.0", "0.0"};
    const char* const lengths[6] = {"1.0", "0.75", "0.0", "0.0", "0.0", "0.0"};
    for (int level = 0; level < 6; ++level) {
        LabeledEditLevelHeight[level]->setText(QString::fromLatin1(heights[level]));
        LabeledEditLevelLength[level]->setText(QString::fromLatin1(lengths[level]));
    }
    const std::pair<QLineEdit*, const char*> hull[] = {
        {LabeledEditWaterlineToDeckAtMastPos, "1.0"},
        {LabeledEditWaterlineToDeckAtForestayPos, "1.2"},
        {LabeledEditWaterlineToDeckAtInnerstayPos, "1.2"},
        {LabeledEditWaterlineToDeckAtBowspritPos, "1.2"},
        {LabeledEditWaterlineToDeckAtStern, "0.9"},
        {LabeledEditRoofHeight, "0.3"},
        {LabeledEditHullCataFrontCrossBeamHeight, "0.0"},
        {LabeledEditHullCataSeagullStrikerHeight, "0.0"},
        {LabeledEditHullForestayToBow, "0.15"},
    };
    for (const auto& [edit, text] : hull)
        edit->setText(QString::fromLatin1(text));
    // "Modern" is entry 1 of the list and is therefore stored as hull type 0.
    ComboBoxHullType->setCurrentIndex(ComboBoxHullType->findText(QStringLiteral("Modern")));
}

// Looks at the sheet and not at the edit, so a reference being typed removes the note only after
// the controls have been read into the sheet and the page is shown again.
void TFormGeometryBoatLmv::UpdateOrderRefMark() {
    const t_BoatGenOD* sheet = GetBoatLmvGeometry();
    LabelOrderRefMark->setVisible(!sheet || sheet->f_OrderRef.empty());
}

bool TFormGeometryBoatLmv::eventFilter(QObject* p_watched, QEvent* p_event) {
    if (p_event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(p_event);
        if (p_watched == ImageBoat)
            ScrollBoxBoat->setFocus();
        const Qt::KeyboardModifiers both = Qt::ShiftModifier | Qt::ControlModifier;
        // Comparing the masked modifiers with the mask demands both keys: Shift alone leaves a
        // single bit and does not match, while a further key such as Alt does no harm.
        if ((p_watched == LabeledEditI || p_watched == LabeledEditP) && (mouse->modifiers() & both) == both)
            FillSampleValues();
    }
    return TFormGeometry::eventFilter(p_watched, p_event);
}

// ---- sheets and dialogs held for the caller ----------------------------------------------------

void TFormGeometryBoatLmv::KeepSheetsWhileShown(std::unique_ptr<t_PriseCotesOD> p_sailSheet,
                                                std::unique_ptr<t_PriseCotesOD> p_boatSheet) {
    // Takes over both sheets, because the forms refer to them only by plain pointers, which must
    // stay valid while the window is used. Null sheets are skipped. The loop goes over addresses
    // because the elements of an initializer list are constant and cannot be moved from.
    for (auto* sheet : {&p_sailSheet, &p_boatSheet})
        if (*sheet)
            f_keptSheets.push_back(std::move(*sheet));
}

// Deletes the kept sheets, but first clears the pointers of this form and of the sail form that
// refer to one of them. A sheet that belongs to somebody else is left set.
void TFormGeometryBoatLmv::ReleaseKeptSheets() {
    for (const auto& sheet : f_keptSheets) {
        if (f_geometry == sheet.get())
            f_geometry = nullptr;
        if (f_formGeometryVoile && f_formGeometryVoile->f_geometry == sheet.get()) {
            f_formGeometryVoile->f_geometry = nullptr;
            // The sail form may still hold the boat it was initialised with, so it is given a null
            // boat before the sheets go away.
            f_formGeometryVoile->InitValuesFromBoatPC(nullptr);
        }
    }
    // Must stay after the loop: the pointers can be compared with the sheets only while these
    // still exist.
    f_keptSheets.clear();
}

// Passes ownership of a catalog dialog made by LoadFromBoatLibraryClick to the caller, or null if
// none was made here. f_formBaseBateau goes on pointing to the dialog, so it has to live as long
// as this form may open it.
std::unique_ptr<TFormBaseBateau> TFormGeometryBoatLmv::TakeCreatedFormBaseBateau() {
    return std::move(f_createdFormBaseBateau);
}

} // namespace tv
