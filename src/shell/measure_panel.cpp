/*
 * Builds and drives the panel that measures between points picked in combo boxes, showing results
 * as text and, for five seconds, in the 3D view. A user's choice enters through CbPointChange or
 * CBPointInterneChange, which pass it on to related points, have UpdateMeasurePanel recompute the
 * texts, then draw through ImageCheckMesureClick. Selections made by code do not emit activated,
 * so code that changes a list must update the rest itself. The combo texts are the state:
 * positions are looked up from them each time, tool tips remember the choice last handled, and a
 * running timer marks a measurement as on show.
 */
#include "shell/measure_panel.h"

#include "platform/notifier.h"
#include "shell/measure_points.h"
#include "shell/tools_tn.h"
#include "shell/view3d_window.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QToolButton>

#include <cmath>
#include <exception>
#include <functional>
#include <initializer_list>
#include <string>

namespace tv {

namespace {

// A combo box that lets the panel refill or widen its list just before it opens.
class MeasurePointCombo : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> beforePopup;
    void showPopup() override {
        // The hook runs before the base class opens the list, so the items and width it sets
        // already count for the popup. An empty function is skipped because calling one throws.
        if (beforePopup)
            beforePopup();
        QComboBox::showPopup();
    }
};

// Decodes the bytes as UTF-8, which the degree sign needs. toStdString encodes the same way on the
// way back, so an identifier passes through a combo unchanged.
QString MeasureQt(const std::string& p_text) {
    return QString::fromStdString(p_text);
}

void SetLinkStyle(QPushButton& p_link, bool p_active) {
    QFont font = p_link.font();
    font.setBold(p_active);
    p_link.setFont(font);
    // The palette's highlight stands for the hot-light colour, which this platform does not have.
    const QColor colour = p_active ? QApplication::palette().color(QPalette::Highlight) : QColor(Qt::black);
    p_link.setStyleSheet(
        QStringLiteral("QPushButton { border: none; color: %1; text-align: left; }").arg(colour.name()));
}

} // namespace

// The widgets are children of the panel and go with it, so the lambdas that capture this or a
// combo do not outlive what they point to.
MeasurePanel::MeasurePanel(std::function<t_bateau*()> p_boat, QWidget* p_parent)
    : QWidget(p_parent), f_boat(std::move(p_boat)) {
    setObjectName(QStringLiteral("TBXAlignmentPanelMesure"));
    setAutoFillBackground(true);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setVerticalSpacing(1);
    TBXLinkDistance = new QPushButton(QStringLiteral("3D Distance"), this);
    TBXLinkAngle = new QPushButton(QStringLiteral("3D Angle"), this);
    for (QPushButton* link : {TBXLinkDistance, TBXLinkAngle})
        link->setFlat(true);
    grid->addWidget(TBXLinkDistance, 0, 0);
    grid->addWidget(TBXLinkAngle, 0, 1);
    // Index i counts from 0 while object names and grid rows count from 1: entry 0 is CbPoint1 in
    // row 1, below the links in row 0.
    for (int i = 0; i < 4; ++i) {
        LabelP[i] = new QLabel(this);
        auto* element = new MeasurePointCombo(this);
        auto* named = new MeasurePointCombo(this);
        // Element lists are read from the boat again at each opening. Named points are filled when
        // their element is set or the lists are refreshed, so opening that list only widens it.
        element->beforePopup = [this, i] { CbPointDropDown(i); };
        named->beforePopup = [named] { FitComboDropDownWidth(*named); };
        CbPoint[i] = element;
        CBPointInterne[i] = named;
        Xp[i] = new QLabel(QStringLiteral("999.999"), this);
        Yp[i] = new QLabel(QStringLiteral("999.999"), this);
        Zp[i] = new QLabel(QStringLiteral("999.999"), this);
        CbPoint[i]->setObjectName(QStringLiteral("CbPoint%1").arg(i + 1));
        CBPointInterne[i]->setObjectName(QStringLiteral("CBPointInterne%1").arg(i + 1));
        LabelP[i]->setObjectName(QStringLiteral("LabelP%1").arg(i + 1));
        Xp[i]->setObjectName(QStringLiteral("Xp%1").arg(i + 1));
        Yp[i]->setObjectName(QStringLiteral("Yp%1").arg(i + 1));
        Zp[i]->setObjectName(QStringLiteral("Zp%1").arg(i + 1));
        CbPoint[i]->setMinimumContentsLength(12);
        CBPointInterne[i]->setMinimumContentsLength(12);
        const int row = i + 1;
        grid->addWidget(LabelP[i], row, 0);
        grid->addWidget(CbPoint[i], row, 1);
        grid->addWidget(CBPointInterne[i], row, 2);
        grid->addWidget(Xp[i], row, 3);
        grid->addWidget(Yp[i], row, 4);
        grid->addWidget(Zp[i], row, 5);
        // Only the user's choices run the handlers; the panel's own copies between points do not.
        connect(CbPoint[i], &QComboBox::activated, this, [this, i](int) { CbPointChange(i); });
        connect(CBPointInterne[i], &QComboBox::activated, this, [this, i](int) { CBPointInterneChange(i); });
    }
    // Each result keeps room for the widest text it shows, and each link for its bold caption: a
    // squeezed column would cut its text.
    const QFontMetrics metrics(font());
    QFont bold = font();
    bold.setBold(true);
    for (QPushButton* link : {TBXLinkDistance, TBXLinkAngle})
        link->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(link->text()) + 4);
    // p_value refers to the member pointer itself, so one call creates the label and stores it.
    // The caption takes p_column and the value the column after it, hence the steps of two from 6
    // to 10 below.
    auto addResult = [&](const char* p_caption, QLabel*& p_value, int p_row, int p_column,
                         const char* p_widest) {
        grid->addWidget(new QLabel(QString::fromUtf8(p_caption), this), p_row, p_column);
        p_value = new QLabel(this);
        p_value->setMinimumWidth(metrics.horizontalAdvance(QString::fromUtf8(p_widest)));
        grid->addWidget(p_value, p_row, p_column + 1);
    };
    // Three rows each, beside the links too, so that the results take as few columns as they can.
    constexpr const char* kWidestLength = "-999.999 m";
    constexpr const char* kWidestAngle = "-180.00\u00b0";
    addResult("Dist:", DistP1P2, 0, 6, kWidestLength);
    addResult("dX:", dX, 1, 6, kWidestLength);
    addResult("dY:", dY, 2, 6, kWidestLength);
    addResult("dZ:", dZ, 0, 8, kWidestLength);
    addResult("3D Angle", LabelAngle, 1, 8, kWidestAngle);
    addResult("aX:", aX, 2, 8, kWidestAngle);
    addResult("aY:", aY, 0, 10, kWidestAngle);
    addResult("aZ:", aZ, 1, 10, kWidestAngle);
    TBXAlignmentPanelShape = new QFrame(this);
    TBXAlignmentPanelShape->setFixedSize(40, 40);
    grid->addWidget(TBXAlignmentPanelShape, 1, 12, 3, 1);
    ImageCheckMesure = new QToolButton(this);
    ImageCheckMesure->setText(QStringLiteral("3D"));
    ImageCheckMesure->setToolTip(QStringLiteral("Display distance/angle in the 3D view"));
    grid->addWidget(ImageCheckMesure, 0, 12);
    // Single shot: each display starts the timer again, so the five seconds count from the latest
    // one.
    TimerDisplayMesure.setInterval(5000);
    TimerDisplayMesure.setSingleShot(true);
    connect(ImageCheckMesure, &QToolButton::clicked, this, [this] { ImageCheckMesureClick(); });
    connect(&TimerDisplayMesure, &QTimer::timeout, this, [this] { TimerDisplayMesureTimer(); });
    connect(TBXLinkDistance, &QPushButton::clicked, this, [this] { TBXLinkDistanceClick(); });
    connect(TBXLinkAngle, &QPushButton::clicked, this, [this] { TBXLinkAngleClick(); });
    // Must stay last: it writes to the labels, combos, links and shape frame created above, and
    // gives the point labels their first captions.
    SetMeasureMode(kMeasureDistance);
}

// An index of -1 means no selection. It is set for an empty text, and findText also returns it for
// a text not in the list. The match is on the whole text and its case, so "mast" does not select
// "Mast".
void MeasurePanel::SelectText(QComboBox& p_combo, const QString& p_text) {
    p_combo.setCurrentIndex(
        p_text.isEmpty() ? -1 : p_combo.findText(p_text, Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

void MeasurePanel::FillMeasureElementList(QComboBox& p_combo, bool p_keepSelection) {
    // Read before clear(), which would leave nothing to restore.
    const QString former = p_combo.currentText();
    p_combo.clear();
    const TStringList names = MeasureElementNames(f_boat ? f_boat() : nullptr);
    for (int i = 0; i < names.GetCount(); ++i)
        p_combo.addItem(MeasureQt(names[i]));
    // Qt selects the first item added to an empty combo. Without this line an element nobody chose
    // would stand as the choice.
    p_combo.setCurrentIndex(-1);
    if (p_keepSelection)
        SelectText(p_combo, former);
}

void MeasurePanel::RefreshMeasurePointLists(bool p_reset) {
    // All eight texts are saved before the first refill, since clearing a list loses its
    // selection.
    std::array<QString, 4> former;
    std::array<QString, 4> formerNamed;
    for (int i = 0; i < 4; ++i) {
        former[i] = CbPoint[i]->currentText();
        formerNamed[i] = CBPointInterne[i]->currentText();
    }
    // The boat is asked for its names once; the other three lists are copies of the first, so all
    // four agree.
    FillMeasureElementList(*CbPoint[0], false);
    QStringList items;
    for (int k = 0; k < CbPoint[0]->count(); ++k)
        items.push_back(CbPoint[0]->itemText(k));
    for (int i = 1; i < 4; ++i) {
        CbPoint[i]->clear();
        CbPoint[i]->addItems(items);
    }
    // Every selection is restored before the next loop runs any handler. CbPointChange copies its
    // element into points that are empty, and would take a point not yet restored for one of
    // those.
    for (int i = 0; i < 4; ++i)
        SelectText(*CbPoint[i], former[i]);
    // A point whose element or named point the boat no longer has (a sail closed, a frame taken
    // away) goes with it, from the panel and from the view: its place would read as the origin.
    bool changed = false;
    for (int i = 0; i < 4; ++i) {
        if (!former[i].isEmpty() && CbPoint[i]->currentIndex() < 0) {
            changed = true;
            CbPointChange(i);
        } else if (!former[i].isEmpty()) {
            // The element is still there but its named points may not be. A named point that is
            // gone leaves an empty text, which differs from the saved one and so counts as a
            // change.
            FillMeasureSubPointList(i);
            changed = changed || CBPointInterne[i]->currentText() != formerNamed[i];
        }
    }
    if (p_reset)
        for (QLabel* label : {DistP1P2, dX, dY, dZ, LabelAngle, aX, aY, aZ})
            label->clear();
    UpdateMeasurePanel();
    // Only a measurement still on show is redrawn, and its five seconds start again. CbPointChange
    // does not draw for a point whose element has gone, so the view is brought up to date here.
    if (changed && TimerDisplayMesure.isActive())
        ImageCheckMesureClick();
}

void MeasurePanel::FillMeasureSubPointList(int p_point) {
    QComboBox& points = *CBPointInterne[p_point];
    const QString former = points.currentText();
    points.clear();
    const TStringList names =
        MeasureSubPointNames(f_boat ? f_boat() : nullptr, CbPoint[p_point]->currentText().toStdString());
    for (int i = 0; i < names.GetCount(); ++i)
        points.addItem(MeasureQt(names[i]));
    // With no former choice this sets -1, which also undoes Qt's own selection of the first item.
    // A former name is kept if the new element lists the same one.
    SelectText(points, former);
}

t_vect3 MeasurePanel::PointPosition(int p_point) const {
    return GetMeasurePointPosition(f_boat ? f_boat() : nullptr, CbPoint[p_point]->currentText().toStdString(),
                                   CBPointInterne[p_point]->currentText().toStdString());
}

// Decides which points count in both the panel and the view. Example: the user picks an element
// without named points for point 1, and it is copied to the empty points 2 to 4; only point 1 is
// chosen, so no distance appears yet.
bool MeasurePanel::PointChosen(int p_point) const {
    if (CbPoint[p_point]->currentText().isEmpty())
        return false;
    // An element without named points, copied from the point the user chose, is no choice: the
    // distance from that point to itself would be shown after one choice.
    if (CBPointInterne[p_point]->count() == 0)
        return !f_copied[static_cast<size_t>(p_point)];
    return !CBPointInterne[p_point]->currentText().isEmpty();
}

// Recomputes every text from the current selections. The distance needs points 1 and 2, the angles
// all four, and texts whose points are incomplete are emptied so no old value stays. It runs in
// distance mode too, where the lower rows are only hidden.
void MeasurePanel::UpdateMeasurePanel() {
    std::array<t_vect3, 4> p{};
    std::array<bool, 4> set{};
    for (int i = 0; i < 4; ++i) {
        p[i] = PointPosition(i);
        set[i] = PointChosen(i);
        Xp[i]->setText(set[i] ? MeasureQt(FormatMeasureLength(p[i][0])) : QString());
        Yp[i]->setText(set[i] ? MeasureQt(FormatMeasureLength(p[i][1])) : QString());
        Zp[i]->setText(set[i] ? MeasureQt(FormatMeasureLength(p[i][2])) : QString());
    }
    if (set[0] && set[1]) {
        // The cast widens to double before subtracting. From (0, 0, 0) to (3, 4, 0) the
        // differences are 3, 4 and 0, and the distance is 5; the signs run from point 1 to point
        // 2.
        const double x = static_cast<double>(p[1][0]) - p[0][0];
        const double y = static_cast<double>(p[1][1]) - p[0][1];
        const double z = static_cast<double>(p[1][2]) - p[0][2];
        DistP1P2->setText(MeasureQt(FormatMeasureLength(std::sqrt(x * x + y * y + z * z))));
        dX->setText(MeasureQt(FormatMeasureLength(x)));
        dY->setText(MeasureQt(FormatMeasureLength(y)));
        dZ->setText(MeasureQt(FormatMeasureLength(z)));
    } else {
        for (QLabel* label : {DistP1P2, dX, dY, dZ})
            label->clear();
    }
    if (set[0] && set[1] && set[2] && set[3]) {
        const t_vect3 u{p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
        const t_vect3 v{p[3][0] - p[2][0], p[3][1] - p[2][1], p[3][2] - p[2][2]};
        LabelAngle->setText(MeasureQt(FormatMeasureAngle(MeasureAngle3D(u, v))));
        const std::array<double, 3> projected = MeasureProjectedAngles(p[0], p[1], p[2], p[3]);
        aX->setText(MeasureQt(FormatMeasureAngle(projected[0])));
        aY->setText(MeasureQt(FormatMeasureAngle(projected[1])));
        aZ->setText(MeasureQt(FormatMeasureAngle(projected[2])));
    } else {
        for (QLabel* label : {LabelAngle, aX, aY, aZ})
            label->clear();
    }
}

// Gives p_to the element of p_from and marks it as copied, which PointChosen reads. No handler
// runs, so the caller must update the panel afterwards.
void MeasurePanel::CopyElementInto(int p_from, int p_to) {
    f_copied[static_cast<size_t>(p_to)] = true;
    SelectText(*CbPoint[p_to], CbPoint[p_from]->currentText());
    FillMeasureSubPointList(p_to);
}

void MeasurePanel::CbPointChange(int p_point) {
    // The user has now picked this point, so it no longer counts as copied. Qt emits activated
    // even when the same item is picked again, so a copied element can be confirmed that way.
    f_copied[static_cast<size_t>(p_point)] = false;
    FillMeasureSubPointList(p_point);
    const QString own = CbPoint[p_point]->currentText();
    for (int i = 0; i < 4; ++i)
        if (i != p_point && CbPoint[i]->currentText().isEmpty())
            CopyElementInto(p_point, i);
    // Point 3 follows point 1 when it held point 1's former element.
    if (p_point == 0 && CbPoint[2]->currentText() == CbPoint[0]->toolTip())
        CopyElementInto(0, 2);
    UpdateMeasurePanel();
    // The element is empty when RefreshMeasurePointLists calls this for one that has gone; that
    // caller redraws once itself, after all points are settled.
    if (!own.isEmpty())
        ImageCheckMesureClick();
    // Written last because the test above needs the former element. With points 1 and 3 on "Mast",
    // changing point 1 to "Boom" moves point 3 too; had point 3 been on "Boat", it would stay.
    CbPoint[p_point]->setToolTip(own);
}

void MeasurePanel::CBPointInterneChange(int p_point) {
    const QString own = CBPointInterne[p_point]->currentText();
    // Point 3 follows point 1 as long as it held the same named point of the same element. Both
    // start empty, so the first named point picked for point 1 also goes to point 3, and the two
    // lines of an angle start at one place.
    if (p_point == 0 && CBPointInterne[2]->currentText() == CBPointInterne[0]->toolTip() &&
        CbPoint[2]->currentText() == CbPoint[0]->currentText()) {
        SelectText(*CBPointInterne[2], own);
        // SelectText does not run point 3's handler, so its tool tip is set here.
        CBPointInterne[2]->setToolTip(own);
    }
    UpdateMeasurePanel();
    ImageCheckMesureClick();
    CBPointInterne[p_point]->setToolTip(own);
}

void MeasurePanel::ImageCheckMesureClick() {
    View3DWindow* view = f_view ? f_view() : nullptr;
    if (view == nullptr)
        return;
    // Old points go first, otherwise the new ones would be added to them.
    view->ClearMeasurePoints();
    std::array<bool, 4> set{};
    for (int i = 0; i < 4; ++i)
        set[i] = PointChosen(i);
    if (!set[0] && !set[1]) {
        // A measurement on show goes from the view at once.
        if (TimerDisplayMesure.isActive()) {
            TimerDisplayMesure.stop();
            view->RefreshViews();
        }
        return;
    }
    const int points = f_kind == kMeasureAngle ? 4 : 2;
    for (int i = 0; i < points; ++i)
        if (set[i])
            view->AddMeasurePoint(i / 2, PointPosition(i));
    view->RefreshViews();
    TimerDisplayMesure.start();
}

void MeasurePanel::TimerDisplayMesureTimer() {
    // Stopped before the view is looked up, so that isActive() is false afterwards even without a
    // view or when this is called directly.
    TimerDisplayMesure.stop();
    View3DWindow* view = f_view ? f_view() : nullptr;
    if (view == nullptr)
        return;
    // A scene that cannot be rebuilt now is rebuilt by the next change; the timer has nothing to add.
    try {
        view->ClearMeasurePoints();
        view->RefreshViews();
    } catch (const std::exception& e) {
        // The exception ends here because Qt does not support exceptions thrown out of a slot into
        // its event loop.
        Log(std::string("The measure display was not cleared: ") + e.what());
    }
}

void MeasurePanel::CbPointDropDown(int p_point) {
    FillMeasureElementList(*CbPoint[p_point], true);
    FitComboDropDownWidth(*CbPoint[p_point]);
}

void MeasurePanel::SetMeasureMode(int p_kind) {
    // kMeasureReset is stored as it is. Tests compare with kMeasureAngle alone, so a reset behaves
    // as a distance.
    f_kind = p_kind;
    const bool angle = p_kind == kMeasureAngle;
    SetLinkStyle(*TBXLinkDistance, !angle);
    SetLinkStyle(*TBXLinkAngle, angle);
    setFixedHeight(angle ? 120 : 65);
    const std::array<const char*, 4> captions =
        angle ? std::array<const char*, 4>{"U1", "U2", "V1", "V2"}
              : std::array<const char*, 4>{"Between", "... and", "", ""};
    for (int i = 0; i < 4; ++i)
        LabelP[i]->setText(QString::fromUtf8(captions[i]));
    TBXAlignmentPanelShape->setVisible(angle);
    // The distance needs two points: the lower rows stay out of the shorter panel.
    for (int i = 2; i < 4; ++i)
        for (QWidget* control :
             std::initializer_list<QWidget*>{LabelP[i], CbPoint[i], CBPointInterne[i], Xp[i], Yp[i], Zp[i]})
            control->setVisible(angle);
    // Comes after setFixedHeight because the position depends on the new height.
    if (parentWidget() != nullptr)
        PlaceInContent(parentWidget()->height());
    if (p_kind == kMeasureReset)
        for (int i = 0; i < 4; ++i) {
            CbPoint[i]->setCurrentIndex(-1);
            CBPointInterne[i]->setCurrentIndex(-1);
        }
}

// Keeps the panel 8 pixels above the bottom edge and leaves x alone. In a content of height 600
// the top is at 527 for the distance panel (65 high) and at 472 for the angle panel (120 high).
void MeasurePanel::PlaceInContent(int p_contentHeight) {
    move(x(), p_contentHeight - height() - 8);
}

} // namespace tv
