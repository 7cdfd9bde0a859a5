/*
 * Carries values between a sheet and the form's controls, and builds the order-form pages from the
 * sheet's t_SailSpec. A first build creates one panel per row and category header; a later refresh
 * walks the same panels in the same order, evaluates the conditions again and moves, shows or
 * hides them. A change in a generated list gathers all values, runs such a refresh and scrolls the
 * changed row to the middle. Reading goes the other way: controls are read into a new sheet,
 * checked, and that checked sheet is then applied. An event filter on the generated widgets drives
 * hints, focus and the wheel.
 */
#include "geometry_forms/form_geometry.h"

#include "foundation/picture_blob.h"
#include "geometry_forms/form_controls.h"
#include "geometry_forms/form_text.h"
#include "measurement/prise_cotes.h"
#include "measurement/sail_order.h"
#include "platform/notifier.h"
#include "platform/number_text.h"
#include "platform/text_utils.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cstring>

namespace tv {

namespace {

// The property holding the parameter index of a generated row, label or editor.
constexpr const char* kTagProperty = "Tag";
// What a generated widget is: "row", "header", "label" or "editor".
constexpr const char* kRoleProperty = "tvRole";

const QColor kPanelColour(243, 242, 240);

void fill_with(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    // A child widget does not paint its Window colour by itself; without this the colour set above
    // would not show.
    widget->setAutoFillBackground(true);
}

// -1 stands for "no tag", because 0 is a real parameter index and an invalid variant would convert
// to 0.
int tag_of(const QWidget* widget) {
    const QVariant tag = widget->property(kTagProperty);
    return tag.isValid() ? tag.toInt() : -1;
}

QString role_of(const QObject* object) {
    return object->property(kRoleProperty).toString();
}

// The scroll content of a generated page: the background panel keeps its height.
class SpecPageContent : public QWidget {
public:
    explicit SpecPageContent(int background_width) {
        // Created before the rows, so it lies beneath them. It is a strip of fixed width; the rest
        // of the page stays white.
        f_background = new QWidget(this);
        f_background->setGeometry(0, 0, background_width, 0);
        fill_with(f_background, kPanelColour);
        fill_with(this, Qt::white);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        // No layout manages the strip, so it has to follow the page's height here.
        f_background->resize(f_background->width(), height());
    }

private:
    QWidget* f_background;
};

// The list editor of a generated row: reports its list opening and closing, and the items the
// mouse passes over while it is open.
class SpecComboBox : public QComboBox {
public:
    SpecComboBox(TFormGeometry* form, QWidget* parent) : QComboBox(parent), f_form(form) {
        // The view sends entered without a pressed button only while mouse tracking is on.
        view()->setMouseTracking(true);
        QObject::connect(view(), &QAbstractItemView::entered, this, [this](const QModelIndex& index) {
            if (f_form)
                f_form->ComboListItemHovered(this, index.row(), QCursor::pos());
        });
    }
    // The form is told before the list opens, so the option comments and pictures are ready when
    // the mouse enters the first item.
    void showPopup() override {
        if (f_form)
            f_form->OnComboDropDown(this);
        QComboBox::showPopup();
    }
    void hidePopup() override {
        QComboBox::hidePopup();
        if (f_form)
            f_form->OnComboCloseUp(this);
    }
    // The form is going: its controls outlive it for a moment and must not call it then.
    void Detach() { f_form = nullptr; }

private:
    TFormGeometry* f_form;
};

// A picture of the order form: its bitmap, else its stored file decoded.
RgbaPicture spec_picture(const t_SailSpecPicture& picture) {
    // A picture with neither bitmap nor stored bytes comes back empty, and the callers take an
    // empty result as no picture. The decoder's error text is dropped.
    if (!picture.GetBitmap().Empty() || picture.GetBytes().empty())
        return picture.GetBitmap();
    RgbaPicture decoded;
    std::string error;
    decode_picture_file(picture.GetBytes().data(), picture.GetBytes().size(), decoded, error);
    return decoded;
}

// The search starts at the widget itself, so a scroll area passed in is its own answer. The result
// is null when nothing encloses the widget.
QScrollArea* enclosing_scroll_area(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w))
            return area;
    return nullptr;
}

} // namespace

// ---- the hint window ---------------------------------------------------------------------------

TComboItemHint::TComboItemHint(QWidget* p_parent) : QWidget(p_parent, Qt::ToolTip | Qt::FramelessWindowHint) {
    // The hint must not take activation from the list it describes.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setPalette(QToolTip::palette());
}

// The picture goes below the text. A text of 120 by 15 with a picture of 100 by 80 gives a window
// of 128 by 97: the wider of the two plus 8, and both heights plus 2. paintEvent measures the text
// in the same way, so the two must change together.
void TComboItemHint::ShowHint(QPoint p_globalPos, const QString& p_text, const QImage& p_picture) {
    f_text = p_text;
    f_picture = p_picture;
    const QRect text_box =
        fontMetrics().boundingRect(QRect(0, 0, 10000, 10000), Qt::AlignLeft | Qt::AlignTop, f_text);
    int width = text_box.width() + 8;
    int height = text_box.height() + 2;
    if (!f_picture.isNull()) {
        width = std::max(f_picture.width(), text_box.width()) + 8;
        height = f_picture.height() + text_box.height() + 2;
    }
    setGeometry(p_globalPos.x(), p_globalPos.y(), width, height);
    show();
    // show does nothing on a window already visible, so a new text of the same size needs its own
    // repaint.
    update();
}

void TComboItemHint::paintEvent(QPaintEvent* /*p_event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::ToolTipBase));
    painter.setPen(palette().color(QPalette::ToolTipText));
    const QRect text_box =
        fontMetrics().boundingRect(QRect(0, 0, 10000, 10000), Qt::AlignLeft | Qt::AlignTop, f_text);
    painter.drawText(QRect(0, 0, width(), text_box.height()), Qt::AlignLeft | Qt::AlignTop, f_text);
    if (!f_picture.isNull())
        painter.drawImage(QPoint(0, text_box.height() + 2), f_picture);
}

// ---- helpers -----------------------------------------------------------------------------------

std::vector<int> centring_scroll_positions(int p_current, int p_target) {
    // Nine equal steps, then the target itself, which takes up the rest of the division. From 0 to
    // 95 the step is first 10, then 9, giving 9, 18 and so on to 81, then 95. A difference that
    // rounds to step 0 goes to the target at once.
    const int difference = p_target - p_current;
    int step = static_cast<int>(Round(difference / 10.0));
    if (step == 0)
        return {p_target};
    // A step rounded up would carry ten steps past the target, so it is made one pixel shorter
    // towards zero, whichever the direction.
    if (std::abs(10 * step) > std::abs(difference))
        step -= step > 0 ? 1 : -1;
    std::vector<int> positions;
    for (int i = 1; i < 10; ++i)
        positions.push_back(p_current + i * step);
    positions.push_back(p_target);
    return positions;
}

const std::vector<int>& centring_scroll_pauses() {
    // Milliseconds between the ten positions, 235 in all: slow at both ends, quick in the middle.
    static const std::vector<int> pauses{50, 35, 20, 10, 5, 10, 20, 35, 50};
    return pauses;
}

QImage picture_to_qimage(const RgbaPicture& p_picture) {
    // A pixel buffer shorter than width x height x 4 gives a null image, as the row copies below
    // would read beyond its end. The product is taken in size_t so that it does not overflow an
    // int.
    if (p_picture.Empty() || p_picture.pixels.size() < static_cast<size_t>(p_picture.width) *
                                                           static_cast<size_t>(p_picture.height) * 4)
        return {};
    QImage image(p_picture.width, p_picture.height, QImage::Format_RGBA8888);
    const size_t row_bytes = static_cast<size_t>(p_picture.width) * 4;
    // Copied line by line, because QImage sets the length of its own lines.
    for (int y = 0; y < p_picture.height; ++y)
        std::memcpy(image.scanLine(y), p_picture.At(0, y), row_bytes);
    return image;
}

// ---- the form ----------------------------------------------------------------------------------

struct TFormGeometry::BuildState {
    bool refresh = false;
    const t_SailSpec* spec = nullptr;
    // The values the conditions are evaluated on, a snapshot for the whole run: what a run changes
    // in the controls is not seen by conditions evaluated later in the same run.
    const TStringList* values = nullptr;
    std::string* errors = nullptr;
    // Where the next row or header goes, measured from the top of the page content; it grows only
    // with what is shown.
    int32_t height = 0;
    std::string categoryName;
    QWidget* header = nullptr;
    QScrollArea* box = nullptr;
    int savedScroll = 0;
    // The cursors walk the panel and scroll box lists during a refresh, in the order the first
    // build filled them.
    size_t panelCursor = 0;
    size_t boxCursor = 0;
};

TFormGeometry::TFormGeometry(QWidget* p_parent) : QWidget(p_parent) {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // 96 dots per inch is scale 1, so a screen of 144 gives 1.5.
    f_scale = screen ? static_cast<float>(screen->logicalDotsPerInch() / 96.0) : 1.0f;
    hw = new TComboItemHint(this);
    LabelComment = new QLabel(this);
    LabelComment->setObjectName(QStringLiteral("LabelComment"));
    LabelComment->setWordWrap(false);
    LabelComment->hide();
    Image32ParameterHintImage = new QLabel(this);
    Image32ParameterHintImage->setObjectName(QStringLiteral("Image32ParameterHintImage"));
    Image32ParameterHintImage->hide();
    f_scrollTimer = new QTimer(this);
    // One shot per step, since StepScroll starts the timer again with a different pause each time.
    f_scrollTimer->setSingleShot(true);
    connect(f_scrollTimer, &QTimer::timeout, this, [this] { StepScroll(); });
}

// Child widgets are deleted by the QWidget base, after this class's own members are gone. Lists
// still calling the form, or events still filtered by it, would then reach a form half destroyed,
// so both links are cut here.
TFormGeometry::~TFormGeometry() {
    f_scrollTimer->stop();
    for (QComboBox* combo : findChildren<QComboBox*>())
        if (auto* generated = dynamic_cast<SpecComboBox*>(combo))
            generated->Detach();
    for (QWidget* child : findChildren<QWidget*>())
        child->removeEventFilter(this);
}

// Turns a size designed for 96 dots per inch into screen pixels: at scale 1.5, 24 becomes 36 and
// 350 becomes 525.
int32_t TFormGeometry::Scaled(double p_pixels) const {
    return static_cast<int32_t>(Round(p_pixels * f_scale));
}

const t_SailSpec* TFormGeometry::EditedSpec() const {
    return f_geometry ? f_geometry->f_SailSpec : nullptr;
}

// Names and hints are paired by index. If a list is null or the counts differ, both stay empty
// rather than pair wrongly, and ApplyHints still runs.
void TFormGeometry::set_Hints(const TStringList* p_HintsFields, const TStringList* p_HintsValues) {
    f_HintsFields.Clear();
    f_HintsValues.Clear();
    if (p_HintsFields && p_HintsValues && p_HintsFields->GetCount() == p_HintsValues->GetCount()) {
        for (int i = 0; i < p_HintsFields->GetCount(); ++i) {
            f_HintsFields.Add((*p_HintsFields)[i]);
            f_HintsValues.Add((*p_HintsValues)[i]);
        }
    }
    ApplyHints();
}

// A control whose key is unknown or whose hint is empty keeps the tool tip it has.
void TFormGeometry::SetControlHint(QWidget* p_control, const std::string& p_key) const {
    if (!p_control)
        return;
    const int index = f_HintsFields.IndexOf(p_key);
    if (index < 0 || index >= f_HintsValues.GetCount() || f_HintsValues[index].empty())
        return;
    p_control->setToolTip(form_text(f_HintsValues[index]));
}

// Gives one entry per parameter, in the order of f_Params. A parameter without an editor adds an
// empty text and counts as hidden, so that the indices still match.
void TFormGeometry::FillSailSpecValues(TStringList& p_listeValues,
                                       t_liste_Boolean* p_listeParamsVisible) const {
    p_listeValues.Clear();
    if (p_listeParamsVisible)
        p_listeParamsVisible->vider();
    for (QWidget* control : f_ListeSailSpecComponents) {
        std::string text;
        if (auto* combo = qobject_cast<QComboBox*>(control))
            text = combo->currentText().toStdString();
        else if (auto* edit = qobject_cast<QLineEdit*>(control))
            text = edit->text().toStdString();
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
            text = memo_sheet_text(memo);
        p_listeValues.Add(text);
        if (p_listeParamsVisible)
            p_listeParamsVisible->ajouter(control && !control->isHidden());
    }
}

// ---- the sheet through the paired controls -----------------------------------------------------

void TFormGeometry::ShowControls(const t_PriseCotesOD& p_sheet) {
    // New contents in the controls make an earlier check worthless, so the checked sheet is
    // dropped.
    f_checkedSheet.reset();
    f_checkedFrom = nullptr;
    // The pairs reach the sheet's values by reference; showing them writes none.
    auto& sheet = const_cast<t_PriseCotesOD&>(p_sheet);
    for (const FieldBinding& binding : f_fieldBindings)
        show_field(binding, sheet);
    ShowOwnControls(p_sheet);
}

// Bound fields first, then the form's own controls, then the order form; where two of them write
// the same value, the later one wins.
void TFormGeometry::ReadControls(t_PriseCotesOD& p_sheet) const {
    for (const FieldBinding& binding : f_fieldBindings)
        read_field(binding, p_sheet);
    ReadOwnControls(p_sheet);
    ReadOrderForm(p_sheet);
}

void TFormGeometry::FillGeometryObjWithInterface(t_PriseCotesOD& p_sheet) const {
    if (EditsKindOf(&p_sheet))
        ReadControls(p_sheet);
}

std::unique_ptr<t_PriseCotesOD> TFormGeometry::SheetFromInterface() const {
    if (!f_kind.create)
        return nullptr;
    std::unique_ptr<t_PriseCotesOD> sheet = f_kind.create();
    // The edited sheet is copied first, so that values no control shows survive when this sheet is
    // later applied.
    if (EditsKindOf(f_geometry))
        sheet->TransfererFrom(*f_geometry);
    ReadControls(*sheet);
    return sheet;
}

// On success the checked sheet is kept, with the sheet it came from, for
// FillGeometryWithInterface. After a failure nothing is kept and p_errors comes from IsValid. A
// form that cannot create a sheet has nothing to check and returns true with an empty p_PCIdent.
bool TFormGeometry::CheckInputValues(std::string& p_errors, std::string& p_PCIdent) {
    f_checkedSheet.reset();
    f_checkedFrom = nullptr;
    std::unique_ptr<t_PriseCotesOD> sheet = SheetFromInterface();
    p_PCIdent = sheet ? sheet->f_identificateur : std::string();
    if (!sheet)
        return true;
    if (!sheet->IsValid(p_errors))
        return false;
    // What the user accepts is what was checked: the sheet is applied as it is, not read again.
    f_checkedSheet = std::move(sheet);
    f_checkedFrom = f_geometry;
    return true;
}

void TFormGeometry::FillGeometryWithInterface() {
    if (!EditsKindOf(f_geometry))
        return;
    // The checked sheet is used only for the geometry it was made from; if the form has since
    // moved to another one, the controls are read directly. It is dropped afterwards, so one check
    // serves one application.
    if (f_checkedSheet && f_checkedFrom == f_geometry)
        f_geometry->TransfererFrom(*f_checkedSheet);
    else
        ReadControls(*f_geometry);
    f_checkedSheet.reset();
    f_checkedFrom = nullptr;
}

// ---- partner orders ------------------------------------------------------------------------------

OrderParameters::OrderParameters(const TStringList& p_names, const TStringList& p_values,
                                 const t_listeUniteMesure& p_units, const t_listeTypeMesure& p_types)
    : f_names(p_names), f_values(p_values), f_units(p_units), f_types(p_types) {}

// Up to four names for the same measure, tried in order. An absent, blank or unreadable value
// gives nullopt, so the caller can tell it from a real 0.
std::optional<float> OrderParameters::Find(const OrderNames& p_names) const {
    float value = 0;
    if (TFormGeometry::GetInfosParamValue(value, p_names[0], p_names[1], p_names[2], p_names[3], f_units,
                                          f_types, f_values, f_names) != 0)
        return std::nullopt;
    return value;
}

void TFormGeometry::InitFromInfosTNParamValues(const TStringList* p_infosTNListeParamName,
                                               const TStringList* p_infosTNListeParamValue,
                                               const t_listeUniteMesure* p_infosTNListeParamValueUniteMesure,
                                               const t_listeTypeMesure* p_infosTNListeParamValueTypeMesure) {
    if (!p_infosTNListeParamName || !p_infosTNListeParamValue || !p_infosTNListeParamValueUniteMesure ||
        !p_infosTNListeParamValueTypeMesure)
        return;
    PresetFromOrder(OrderParameters(*p_infosTNListeParamName, *p_infosTNListeParamValue,
                                    *p_infosTNListeParamValueUniteMesure,
                                    *p_infosTNListeParamValueTypeMesure));
}

bool TFormGeometry::PresetLength(const OrderParameters& p_order, const OrderNames& p_names, QLineEdit* p_edit,
                                 bool p_anyValue) {
    const std::optional<float> value = p_order.Find(p_names);
    // Unless p_anyValue is set, a value of 0.001 m or less, zero and negatives included, leaves
    // the edit as it was. The comparison is negated so that a NaN is refused too.
    if (!value || (!p_anyValue && !(*value > 0.001f)))
        return false;
    p_edit->setText(large_length_text(*value));
    return true;
}

// Returns 0 and sets p_value on success; any other result leaves p_value untouched. Lengths and
// areas are converted from the order's unit to metres or square metres, while every other type is
// read as a plain number with no conversion.
int32_t TFormGeometry::GetInfosParamValue(float& p_value, const std::string& p_name1,
                                          const std::string& p_name2, const std::string& p_name3,
                                          const std::string& p_name4, const t_listeUniteMesure& p_unites,
                                          const t_listeTypeMesure& p_types, const TStringList& p_values,
                                          const TStringList& p_names) {
    int index = -1;
    // The first name found in the list decides: if its value is blank the result is 1, and the
    // later names are not tried.
    for (const std::string* name : {&p_name1, &p_name2, &p_name3, &p_name4}) {
        index = p_names.IndexOf(*name);
        if (index >= 0)
            break;
    }
    if (index < 0 || index >= p_values.GetCount())
        return 1;
    const std::string text = trim_text(p_values[index]);
    if (text.empty())
        return 1;
    // The type and unit lists may be shorter than the names: a missing type means a plain number,
    // a missing unit metres.
    const t_TypeMesure kind = index < p_types.GetCount() ? p_types.get_element(index) : TM_SANSUNITE;
    int32_t error = 0;
    float value = 0;
    if (kind == TM_LONGUEUR || kind == TM_SURFACE) {
        const t_Unite unit = index < p_unites.GetCount() ? p_unites.get_element(index) : TU_M;
        value = parse_measure_checked(text, TU_M, unit, kind, p_value, error);
    } else {
        value = static_cast<float>(text_to_float_checked(text, p_value, error));
    }
    if (error == 0)
        p_value = value;
    return error;
}

// ---- building the order-form pages --------------------------------------------------------------

void TFormGeometry::FreeGeneratedPages(QTabWidget* p_parent) {
    // The timer and the two pointers refer to widgets of the pages about to be deleted, so they
    // are cleared first.
    f_scrollTimer->stop();
    f_scrollBox = nullptr;
    f_droppedCombo = nullptr;
    hw->hide();
    // The hint picture and comment live on a generated page while shown: take them back first.
    LabelComment->hide();
    LabelComment->setParent(this);
    Image32ParameterHintImage->hide();
    Image32ParameterHintImage->setParent(this);
    // Tab 0 is not a generated page and stays. The next page moves down to index 1 after each
    // removal, and removeTab does not delete the page, hence the delete.
    while (p_parent->count() > 1) {
        QWidget* page = p_parent->widget(1);
        p_parent->removeTab(1);
        delete page;
    }
}

// The first build deletes the old pages and creates all widgets, then calls itself with p_refresh
// set to apply the conditions to what the controls show. A refresh creates and deletes nothing, so
// widget pointers stay valid across it. Both runs must visit pages, categories and parameters in
// the same order, since a refresh finds its panels by counting. The origin and the tab widget are
// kept so that ProcOnComboChange can ask for the same layout.
void TFormGeometry::CreateAndFillSailSpecInterface(QTabWidget* p_parent, int32_t p_OriginTop,
                                                   std::string& p_errors, const TStringList* p_TempValues,
                                                   bool p_refresh, int32_t p_OriginLeft) {
    if (!p_parent)
        return;
    const int active_page = p_parent->currentIndex();
    f_CurrentParentControl = p_parent;
    f_CurrentOriginTop = p_OriginTop;
    f_CurrentOriginLeft = p_OriginLeft;
    if (!p_refresh) {
        FreeGeneratedPages(p_parent);
        f_ListeSailSpecComponents.clear();
        f_ListeSailSpecPanels.clear();
        f_listeScrollBoxes.clear();
    }
    const t_SailSpec* spec = EditedSpec();
    if (!spec)
        return;
    const int32_t count = spec->f_Params.GetCount();
    // One slot per parameter, null until BuildSpecParamRow fills it.
    if (!p_refresh)
        f_ListeSailSpecComponents.assign(static_cast<size_t>(count), nullptr);
    else if (f_ListeSailSpecComponents.size() != static_cast<size_t>(count))
        return; // the order form changed since the pages were built: nothing of them fits it
    BuildState state;
    state.refresh = p_refresh;
    state.spec = spec;
    state.values = p_TempValues ? p_TempValues : &f_geometry->f_SailSpecValues;
    state.errors = &p_errors;
    // Marks the parameters that got a row, so the ones whose category is on no page can be
    // collected under "Misc.".
    std::vector<bool> placed(static_cast<size_t>(count), false);
    // Each page starts 8 pixels below the origin with no current category, so its first
    // categorised row opens a header. False means a refresh found no box left.
    auto start_page = [&](const std::string& caption) {
        BuildPage(state, caption);
        state.height = p_OriginTop + 8;
        state.categoryName.clear();
        state.header = nullptr;
        return state.box != nullptr;
    };
    auto place = [&](int32_t i) {
        BuildSpecParamRow(state, i);
        placed[static_cast<size_t>(i)] = true;
    };
    for (int32_t p = 0; p < spec->f_Pages.GetCount(); ++p) {
        const t_sailSpecPage* page = spec->f_Pages.get_element(p);
        if (!start_page(page->f_Name))
            return;
        for (int32_t c = 0; c < spec->f_Categories.GetCount(); ++c) {
            const t_sailSpecCategory* category = spec->f_Categories.get_element(c);
            // Pages and categories are matched by pointer, so two of the same name stay apart
            // here.
            if (category->f_Page != page)
                continue;
            for (int32_t i = 0; i < count; ++i)
                if (spec->f_Params.get_element(i)->f_Category == category)
                    place(i);
        }
        EndPage(state);
    }
    // Holds the parameters of categories on no listed page, and those without a category. The same
    // order form gives the same leftovers in a refresh, which keeps the panel count in step.
    if (std::find(placed.begin(), placed.end(), false) != placed.end()) {
        if (!start_page("Misc."))
            return;
        for (int32_t c = 0; c < spec->f_Categories.GetCount(); ++c) {
            const t_sailSpecCategory* category = spec->f_Categories.get_element(c);
            for (int32_t i = 0; i < count; ++i)
                if (!placed[static_cast<size_t>(i)] && spec->f_Params.get_element(i)->f_Category == category)
                    place(i);
        }
        // What has no category comes last, under no header.
        state.categoryName.clear();
        state.header = nullptr;
        for (int32_t i = 0; i < count; ++i)
            if (!placed[static_cast<size_t>(i)])
                place(i);
        EndPage(state);
    }
    if (!p_refresh) {
        // Conditions are evaluated again on the values just shown.
        TStringList shown;
        FillSailSpecValues(shown, nullptr);
        // Not passed on to the caller: FillSpecCombo reports missing values only in a first build,
        // so p_errors already has them.
        std::string refresh_errors;
        CreateAndFillSailSpecInterface(p_parent, p_OriginTop, refresh_errors, &shown, true, p_OriginLeft);
    } else if (active_page >= 0 && active_page < p_parent->count()) {
        p_parent->setCurrentIndex(active_page);
    }
}

// Each BuildPage that finds a box must be followed by EndPage, because painting of the page
// content is switched off here and on again there.
void TFormGeometry::BuildPage(BuildState& p_state, const std::string& p_caption) {
    QScrollArea* box = nullptr;
    if (p_state.refresh) {
        if (p_state.boxCursor < f_listeScrollBoxes.size())
            box = f_listeScrollBoxes[p_state.boxCursor++];
    } else {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        box = new QScrollArea(page);
        box->setFrameShape(QFrame::NoFrame);
        box->setWidgetResizable(true);
        // JvScrollBoxMouseWheel acts only on a box with the focus, so the box must be able to take
        // it.
        box->setFocusPolicy(Qt::StrongFocus);
        box->setWidget(new SpecPageContent(Scaled(366)));
        // Wheel events reach the viewport, not the scroll area, so the filter goes there.
        box->viewport()->installEventFilter(this);
        layout->addWidget(box);
        f_CurrentParentControl->addTab(page, form_text(p_caption));
        f_listeScrollBoxes.push_back(box);
    }
    p_state.box = box;
    if (!box)
        return;
    p_state.savedScroll = box->verticalScrollBar()->value();
    box->widget()->setUpdatesEnabled(false);
    box->verticalScrollBar()->setValue(0);
}

// The content has no layout, so its minimum size is what tells the scroll area how far to scroll.
// A saved position beyond the new end is cut back by the bar.
void TFormGeometry::EndPage(BuildState& p_state) {
    QScrollArea* box = p_state.box;
    if (!box)
        return;
    box->widget()->setMinimumSize(Scaled(366), p_state.height);
    box->verticalScrollBar()->setValue(p_state.savedScroll);
    box->widget()->setUpdatesEnabled(true);
    box->widget()->update();
}

// Opens a header when the category changes, then makes or finds the row, evaluates its condition,
// fills its editor and places it. In a refresh even hidden rows and headers must take their panel,
// or each later row would get its neighbour's.
void TFormGeometry::BuildSpecParamRow(BuildState& p_state, int32_t p_paramIndex) {
    const t_SailSpec* spec = p_state.spec;
    const t_SailSpecParam* param = spec->f_Params.get_element(p_paramIndex);
    QWidget* content = p_state.box->widget();
    const std::string category_name = param->f_Category ? param->f_Category->f_Name : std::string();
    // Stored values are found by the parameter's name; for a name used twice, both rows get the
    // position IndexOfName returns.
    const int32_t value_position = spec->f_Params.IndexOfName(param->f_Name);
    auto next_panel = [&]() -> QWidget* {
        if (p_state.panelCursor >= f_ListeSailSpecPanels.size())
            return nullptr;
        return f_ListeSailSpecPanels[p_state.panelCursor++];
    };
    auto new_panel = [&](int height, const char* role) {
        auto* panel = new QWidget(content);
        panel->resize(Scaled(350), height);
        fill_with(panel, kPanelColour);
        panel->setProperty(kRoleProperty, QString::fromLatin1(role));
        panel->installEventFilter(this);
        f_ListeSailSpecPanels.push_back(panel);
        return panel;
    };

    // The name is empty at the start of a page, so a parameter without a category opens no header
    // there.
    if (category_name != p_state.categoryName) {
        p_state.categoryName = category_name;
        QWidget* header = nullptr;
        if (p_state.refresh) {
            header = next_panel();
        } else {
            header = new_panel(Scaled(24), "header");
            auto* caption = new QLabel(form_text(category_name), header);
            QFont font = caption->font();
            font.setBold(true);
            font.setUnderline(true);
            caption->setFont(font);
            caption->setGeometry(4, 0, Scaled(340), Scaled(24));
            caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            caption->setProperty(kRoleProperty, QStringLiteral("label"));
            caption->installEventFilter(this);
        }
        if (!header)
            return;
        header->move(f_CurrentOriginLeft, p_state.height);
        // Stays hidden until a row below it is shown, so a category whose rows are all hidden
        // takes no room.
        header->hide();
        p_state.header = header;
    }

    // Kind 0 is a list, 1 a one-line edit, and the remaining branch a memo; 2 gets a row three
    // lines high.
    const bool memo = param->f_Kind == 2;
    QWidget* row = nullptr;
    if (p_state.refresh) {
        row = next_panel();
    } else {
        row = new_panel(Scaled(memo ? 3 * 24 : 24), "row");
        row->setProperty(kTagProperty, p_paramIndex);
    }
    if (!row)
        return;

    bool shown = true;
    // A blank condition means the row is shown.
    if (!trim_text(param->f_Condition).empty())
        shown = EvalSailSpecCondition(param->f_Condition, spec->f_Params, p_state.values);

    QWidget* editor = f_ListeSailSpecComponents[static_cast<size_t>(p_paramIndex)];
    if (!p_state.refresh) {
        auto* label = new QLabel(form_text(param->f_Label.empty() ? param->f_Name : param->f_Label), row);
        label->move(8, 4);
        label->adjustSize();
        label->setProperty(kTagProperty, p_paramIndex);
        label->setProperty(kRoleProperty, QStringLiteral("label"));
        label->installEventFilter(this);
        if (param->f_Required) {
            auto* mark = new QLabel(QStringLiteral("*"), row);
            QFont font = mark->font();
            font.setBold(true);
            mark->setFont(font);
            QPalette palette = mark->palette();
            palette.setColor(QPalette::WindowText, Qt::red);
            mark->setPalette(palette);
            mark->move(row->width() - 6, 4);
            mark->adjustSize();
            mark->setObjectName(QStringLiteral("RequiredMark"));
            mark->setProperty(kRoleProperty, QStringLiteral("label"));
            mark->installEventFilter(this);
        }
        const std::string unit = unit_symbol(param->f_Unite, param->f_TypeMesure, true, false);
        if (!unit.empty()) {
            auto* unit_label = new QLabel(form_text(unit), row);
            // At scale 1 the editor runs from 198 to 318 and the unit starts at 326, within the
            // panel's 350. Without a unit the editor is 145 wide instead.
            unit_label->move(Scaled(198 + 120) + 8, 4);
            unit_label->adjustSize();
            unit_label->setObjectName(QStringLiteral("UnitLabel"));
            unit_label->setProperty(kRoleProperty, QStringLiteral("label"));
            unit_label->installEventFilter(this);
        }
        const int width = Scaled(unit.empty() ? 145 : 120);
        // The sheet may hold fewer values than the form has parameters; the missing ones start
        // empty.
        const bool has_stored =
            value_position >= 0 && value_position < f_geometry->f_SailSpecValues.GetCount();
        const std::string stored = has_stored ? f_geometry->f_SailSpecValues[value_position] : std::string();
        if (param->f_Kind == 0) {
            auto* combo = new SpecComboBox(this, row);
            combo->setMaxVisibleItems(20);
            combo->setGeometry(Scaled(198), 0, width, combo->sizeHint().height());
            combo->setProperty(kTagProperty, p_paramIndex);
            FillSpecCombo(p_state, combo, p_paramIndex, value_position);
            connect(combo, &QComboBox::currentIndexChanged, this,
                    [this, combo](int) { ProcOnComboChange(combo); });
            editor = combo;
        } else if (param->f_Kind == 1) {
            auto* edit = new QLineEdit(row);
            edit->setGeometry(Scaled(198), 0, width, edit->sizeHint().height());
            edit->setText(form_text(stored));
            editor = edit;
        } else {
            auto* memo_editor = new QPlainTextEdit(row);
            // Starts 80 further left and is 80 wider than the other editors, so its right edge
            // stays in line: 118 + 225 = 198 + 145 at scale 1.
            memo_editor->setGeometry(Scaled(198 - 80), 0, width + Scaled(80), Scaled(3 * 24) - 6);
            memo_editor->setLineWrapMode(QPlainTextEdit::WidgetWidth);
            memo_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            set_memo_sheet_text(memo_editor, stored);
            editor = memo_editor;
        }
        editor->setObjectName(form_text("SailSpec_" + param->f_Name));
        editor->setProperty(kTagProperty, p_paramIndex);
        editor->setProperty(kRoleProperty, QStringLiteral("editor"));
        editor->installEventFilter(this);
        if (!param->f_Hint.empty())
            editor->setToolTip(form_text(param->f_Hint));
        f_ListeSailSpecComponents[static_cast<size_t>(p_paramIndex)] = editor;
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        FillSpecCombo(p_state, combo, p_paramIndex, value_position);
    }

    if (editor) {
        // This flag is also what FillSailSpecValues reports as the parameter's visibility.
        editor->setHidden(!shown);
        if (p_state.refresh && !shown) {
            // A row its condition hides keeps no value.
            if (auto* combo = qobject_cast<QComboBox*>(editor)) {
                // A list goes back to its first option; the blocked signal keeps that from
                // starting another refresh inside this one.
                const QSignalBlocker blocker(combo);
                if (combo->count() > 0)
                    combo->setCurrentIndex(0);
            } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
                edit->clear();
            } else if (auto* memo_editor = qobject_cast<QPlainTextEdit*>(editor)) {
                memo_editor->clear();
            }
        }
    }

    if (shown) {
        // The first shown row brings its header with it. With the height at 100, the header stands
        // at 100 and raises it to 124; the row goes to 120 and, being 24 high, leaves 148, so the
        // next row at 144 touches it.
        if (p_state.header && p_state.header->isHidden()) {
            p_state.header->show();
            p_state.height += Scaled(24);
        }
        row->move(f_CurrentOriginLeft, p_state.height - 4);
        row->show();
        p_state.height += row->height();
    } else {
        row->hide();
    }
}

// Fills the list with the options whose conditions hold, then selects: the text shown before in a
// refresh, the stored value in a first build.
void TFormGeometry::FillSpecCombo(BuildState& p_state, QComboBox* p_combo, int32_t p_paramIndex,
                                  int32_t p_valuePos) {
    const t_SailSpec* spec = p_state.spec;
    const t_SailSpecParam* param = spec->f_Params.get_element(p_paramIndex);
    // The list is emptied and filled again here; with its signals on, each change of index would
    // call ProcOnComboChange and start a refresh within the refresh.
    const QSignalBlocker blocker(p_combo);
    const QString remembered = p_combo->currentText();
    p_combo->clear();
    for (int k = 0; k < param->f_OptionValues.GetCount(); ++k) {
        const std::string& option = param->f_OptionValues[k];
        const std::string trimmed = trim_text(option);
        // An option written "<name>" stands for the shared list of that name, and all its values
        // are added without testing a condition. If no such list exists, the option is treated as
        // plain text, brackets included.
        if (f_listeSailSpec && trimmed.size() >= 2 && trimmed.front() == '<' && trimmed.back() == '>') {
            if (const t_SailSpecListeOptions* shared =
                    f_listeSailSpec->f_OptionLists.FindByName(trimmed.substr(1, trimmed.size() - 2))) {
                for (int v = 0; v < shared->f_Values.GetCount(); ++v)
                    p_combo->addItem(form_text(shared->f_Values[v]));
                continue;
            }
        }
        const std::string condition =
            k < param->f_OptionConditions.GetCount() ? param->f_OptionConditions[k] : "";
        if (trim_text(condition).empty() || EvalSailSpecCondition(condition, spec->f_Params, p_state.values))
            p_combo->addItem(form_text(option));
    }
    const auto exact = Qt::MatchExactly | Qt::MatchCaseSensitive;
    if (p_state.refresh) {
        // Gives no selection when the former text is no longer offered; the last test of this
        // method then decides.
        p_combo->setCurrentIndex(p_combo->findText(remembered, exact));
    } else {
        p_combo->setCurrentIndex(-1);
        if (p_valuePos >= 0 && p_valuePos < f_geometry->f_SailSpecValues.GetCount()) {
            const std::string& stored = f_geometry->f_SailSpecValues[p_valuePos];
            const int found = p_combo->findText(form_text(stored), exact);
            p_combo->setCurrentIndex(found);
            // The user learns that a stored value is not among the options; messages are joined by
            // CR LF.
            if (found < 0) {
                std::string& errors = *p_state.errors;
                if (!errors.empty())
                    errors += "\r\n";
                errors += "Value not found for param [" +
                          (param->f_Label.empty() ? param->f_Name : param->f_Label) + "]: " + stored;
            }
        }
    }
    // A list still without a choice takes its first option, except when the parameter is required
    // and offers several: that one stays blank so the user must choose. A required list with a
    // single option takes it.
    if (p_combo->currentIndex() < 0 && p_combo->count() > 0 && (!param->f_Required || p_combo->count() == 1))
        p_combo->setCurrentIndex(0);
}

// ---- handlers ----------------------------------------------------------------------------------

const t_SailSpecParam* TFormGeometry::ParamOfControl(const QWidget* p_control) const {
    const t_SailSpec* spec = EditedSpec();
    if (!spec || !p_control)
        return nullptr;
    // The index is tested against the current order form, which may be shorter than the one the
    // widgets were built from.
    const int index = tag_of(p_control);
    if (index < 0 || index >= spec->f_Params.GetCount())
        return nullptr;
    return spec->f_Params.get_element(index);
}

// The values are gathered before the refresh, so all conditions see the new choice. Afterwards the
// row is centred, as rows shown or hidden above it may have moved it; a list outside the generated
// panels is not scrolled to.
void TFormGeometry::ProcOnComboChange(QComboBox* p_combo) {
    if (!f_CurrentParentControl)
        return;
    TStringList values;
    FillSailSpecValues(values, nullptr);
    std::string discarded;
    CreateAndFillSailSpecInterface(f_CurrentParentControl, f_CurrentOriginTop, discarded, &values, true,
                                   f_CurrentOriginLeft);
    QWidget* row = p_combo ? p_combo->parentWidget() : nullptr;
    if (!row || std::find(f_ListeSailSpecPanels.begin(), f_ListeSailSpecPanels.end(), row) ==
                    f_ListeSailSpecPanels.end())
        return;
    if (QScrollArea* box = enclosing_scroll_area(row))
        CentreRowInScrollBox(box, row);
}

void TFormGeometry::CentreRowInScrollBox(QScrollArea* p_box, QWidget* p_row) {
    f_scrollTimer->stop();
    const int current = p_box->verticalScrollBar()->value();
    // A row at 500 in a box 400 high gives 300; one at 120 would give -80 and so stops at 0.
    const int target = std::max(0, p_row->y() - static_cast<int>(Round(p_box->height() / 2.0)));
    f_scrollBox = p_box;
    f_scrollPositions = centring_scroll_positions(current, target);
    f_scrollStep = 0;
    StepScroll();
}

// Position i is followed by pause i, the last position by none. Clearing f_scrollBox at the end is
// what makes IsScrolling false.
void TFormGeometry::StepScroll() {
    if (!f_scrollBox || f_scrollStep >= f_scrollPositions.size())
        return;
    f_scrollBox->verticalScrollBar()->setValue(f_scrollPositions[f_scrollStep]);
    // Painted at once, so that each position is seen before the next.
    f_scrollBox->repaint();
    const size_t done = f_scrollStep++;
    if (f_scrollStep < f_scrollPositions.size())
        f_scrollTimer->start(centring_scroll_pauses()[std::min(done, centring_scroll_pauses().size() - 1)]);
    else
        f_scrollBox = nullptr;
}

bool TFormGeometry::IsScrolling() const {
    return f_scrollBox != nullptr;
}

// Comments and pictures are stored by option index, not by list row, because the list leaves out
// options whose condition fails. Pictures are converted once here instead of at each hover.
void TFormGeometry::OnComboDropDown(QComboBox* p_combo) {
    f_comboItemsComments.Clear();
    f_comboItemsBitmapList.clear();
    if (const t_SailSpecParam* param = ParamOfControl(p_combo)) {
        for (int k = 0; k < param->f_OptionComments.GetCount(); ++k)
            f_comboItemsComments.Add(param->f_OptionComments[k]);
        for (const t_SailSpecPicture& picture : param->f_OptionPictures) {
            const RgbaPicture bitmap32 = spec_picture(picture);
            RgbaPicture bitmap;
            if (bitmap32.width > 0 && bitmap32.height > 0)
                Bitmap32ToBitmap(bitmap32, bitmap);
            f_comboItemsBitmapList.push_back(picture_to_qimage(bitmap));
        }
    }
    f_droppedCombo = p_combo;
}

void TFormGeometry::OnComboCloseUp(QComboBox* p_combo) {
    // A list that closes after another has opened must not clear the newer one.
    if (f_droppedCombo == p_combo)
        f_droppedCombo = nullptr;
    hw->hide();
}

void TFormGeometry::ComboListItemHovered(QComboBox* p_combo, int p_item, QPoint p_globalPos) {
    if (!p_combo || p_combo != f_droppedCombo || p_item < 0 || p_item >= p_combo->count())
        return;
    const QString item_text = p_combo->itemText(p_item).left(256);
    QString shown = item_text;
    QImage picture;
    if (const t_SailSpecParam* param = ParamOfControl(p_combo)) {
        const std::string text = item_text.toStdString();
        // The list row is no index into the options, so the option is found by its text. An item
        // that matches none, as from a shared list, shows its own text.
        for (int k = 0; k < param->f_OptionValues.GetCount(); ++k) {
            if (param->f_OptionValues[k] != text)
                continue;
            if (k < f_comboItemsComments.GetCount() && !f_comboItemsComments[k].empty())
                shown = form_text(f_comboItemsComments[k]);
            if (static_cast<size_t>(k) < f_comboItemsBitmapList.size())
                picture = f_comboItemsBitmapList[static_cast<size_t>(k)];
            break;
        }
    }
    // List and item together identify the hint, so mouse moves within one item neither move nor
    // redraw it; a new key hides the old hint and allows the next.
    const std::string key = (p_combo->objectName() + item_text).toStdString();
    if (key != hw->FControlName) {
        hw->hide();
        hw->DoHint = true;
        hw->FControlName = key;
    }
    if (hw->DoHint) {
        hw->ShowHint(p_globalPos + QPoint(16, 16), shown, picture);
        hw->DoHint = false;
    }
}

// Shows the picture and comment of the chosen option to the right of the row, or the parameter's
// own picture when the option has none.
void TFormGeometry::ProcOnMouseEnter(QWidget* p_control) {
    if (!p_control)
        return;
    QWidget* parent = p_control->parentWidget();
    // A control directly in a row is looked up through that row, which also gives the place for
    // the picture.
    QWidget* row = parent && role_of(parent) == QStringLiteral("row") ? parent : p_control;
    const t_SailSpecParam* param = ParamOfControl(row);
    LabelComment->hide();
    if (!param || !row->parentWidget())
        return;
    QImage picture;
    std::string comment;
    if (param->f_Kind == 0) {
        if (auto* combo = qobject_cast<QComboBox*>(p_control)) {
            const std::string text = combo->currentText().toStdString();
            for (int k = 0; k < param->f_OptionValues.GetCount(); ++k) {
                if (param->f_OptionValues[k] != text)
                    continue;
                if (static_cast<size_t>(k) < param->f_OptionPictures.size())
                    picture =
                        picture_to_qimage(spec_picture(param->f_OptionPictures[static_cast<size_t>(k)]));
                if (k < param->f_OptionComments.GetCount())
                    comment = trim_text(param->f_OptionComments[k]);
                break;
            }
        }
    }
    if (picture.isNull() && !param->f_PictureName.empty() && !param->f_Picture.Empty())
        picture = picture_to_qimage(spec_picture(param->f_Picture));
    QWidget* host = row->parentWidget();
    const int left = row->x() + row->width() + 10;
    if (!picture.isNull()) {
        // setParent hides a widget, so show is needed again each time; raise puts it above the
        // panels.
        Image32ParameterHintImage->setParent(host);
        Image32ParameterHintImage->setPixmap(QPixmap::fromImage(picture));
        Image32ParameterHintImage->resize(picture.size());
        // Centred 10 pixels below the row's top: a row at 200 with a picture 80 high gives 170,
        // and the comment then goes to 254. Near the top of the page the result stops at 0.
        const int top = std::max(0, row->y() + 10 - static_cast<int>(Round(picture.height() / 2.0)));
        Image32ParameterHintImage->move(left, top);
        Image32ParameterHintImage->show();
        Image32ParameterHintImage->raise();
        if (!comment.empty()) {
            LabelComment->setParent(host);
            LabelComment->setText(form_text(comment));
            LabelComment->adjustSize();
            LabelComment->move(left, top + picture.height() + 4);
            LabelComment->show();
            LabelComment->raise();
        }
    } else {
        Image32ParameterHintImage->hide();
        if (!comment.empty()) {
            LabelComment->setParent(host);
            LabelComment->setText(form_text(comment));
            LabelComment->adjustSize();
            const int top =
                std::max(0, row->y() + 10 - static_cast<int>(Round(LabelComment->height() / 2.0)));
            LabelComment->move(left, top);
            LabelComment->show();
            LabelComment->raise();
        }
    }
}

void TFormGeometry::ProcOnMouseUpLabel(QLabel* p_label, Qt::KeyboardModifiers p_modifiers) {
    if (!(p_modifiers & Qt::ShiftModifier))
        return;
    if (const t_SailSpecParam* param = ParamOfControl(p_label))
        ShowMessage(param->f_Name);
}

// Labels and panels take no focus themselves; a click on them gives it to the box, so that the
// wheel scrolls it.
void TFormGeometry::ProcOnClickSetFocusToParentScrollBox(QWidget* p_control) {
    if (QScrollArea* box = enclosing_scroll_area(p_control))
        box->setFocus(Qt::MouseFocusReason);
}

// False leaves the event to the usual handling. Only the sign of p_delta counts: each call moves
// by the system's number of wheel lines, sideways with Shift.
bool TFormGeometry::JvScrollBoxMouseWheel(QScrollArea* p_box, int p_delta,
                                          Qt::KeyboardModifiers p_modifiers) {
    if (!p_box || !p_box->hasFocus())
        return false;
    QScrollBar* bar =
        (p_modifiers & Qt::ShiftModifier) ? p_box->horizontalScrollBar() : p_box->verticalScrollBar();
    const auto action =
        p_delta > 0 ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd;
    const int lines = std::max(1, QApplication::wheelScrollLines());
    for (int i = 0; i < lines; ++i)
        bar->triggerAction(action);
    return true;
}

// For scroll boxes the form makes itself. They have a list of their own because a new build
// empties f_listeScrollBoxes.
void TFormGeometry::UseScrollBoxWheel(QScrollArea* p_box) {
    p_box->setFocusPolicy(Qt::StrongFocus);
    p_box->viewport()->installEventFilter(this);
    f_ownScrollBoxes.push_back(p_box);
}

// Only a wheel event that scrolled a box is swallowed; everything else still reaches its widget,
// so clicks and typing work as usual.
bool TFormGeometry::eventFilter(QObject* p_watched, QEvent* p_event) {
    auto* widget = qobject_cast<QWidget*>(p_watched);
    if (!widget)
        return QWidget::eventFilter(p_watched, p_event);
    switch (p_event->type()) {
    case QEvent::Enter:
        if (role_of(widget) == QStringLiteral("editor"))
            ProcOnMouseEnter(widget);
        break;
    case QEvent::Leave:
        if (role_of(widget) == QStringLiteral("editor"))
            ProcOnMouseLeave(widget);
        break;
    case QEvent::MouseButtonPress: {
        const QString role = role_of(widget);
        if (role == QStringLiteral("label") || role == QStringLiteral("row") ||
            role == QStringLiteral("header"))
            ProcOnClickSetFocusToParentScrollBox(widget);
        break;
    }
    case QEvent::MouseButtonRelease:
        // Headers, unit labels and required marks carry no tag and are passed over.
        if (auto* label = qobject_cast<QLabel*>(widget); label && tag_of(label) >= 0)
            ProcOnMouseUpLabel(label, static_cast<QMouseEvent*>(p_event)->modifiers());
        break;
    case QEvent::Wheel: {
        QScrollArea* box = nullptr;
        for (const std::vector<QScrollArea*>* boxes : {&f_ownScrollBoxes, &f_listeScrollBoxes})
            for (QScrollArea* candidate : *boxes)
                if (candidate->viewport() == widget)
                    box = candidate;
        if (box) {
            const auto* wheel = static_cast<QWheelEvent*>(p_event);
            // A sideways wheel reports its movement on x alone, so x is used when y is 0.
            const int delta =
                wheel->angleDelta().y() != 0 ? wheel->angleDelta().y() : wheel->angleDelta().x();
            if (JvScrollBoxMouseWheel(box, delta, wheel->modifiers()))
                return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(p_watched, p_event);
}

} // namespace tv
