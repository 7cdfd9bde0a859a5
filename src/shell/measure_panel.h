// The measurement panel over the 3D view: four points picked by element and named point, their
// coordinates, the distance between the first two and the angle between the lines P1P2 and P3P4.
// The panel reads the current boat through the provider it is given.
#pragma once

#include "foundation/types.h"

#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace tv {

class t_bateau;
class View3DWindow;

// The measurement kinds: a distance, an angle, and a request to reset to a distance with empty
// points.
inline constexpr int kMeasureDistance = 0;
inline constexpr int kMeasureAngle = 1;
inline constexpr int kMeasureReset = 2;

class MeasurePanel : public QWidget {
public:
    explicit MeasurePanel(std::function<t_bateau*()> p_boat, QWidget* p_parent = nullptr);

    // Refills the element list of the combo from the current boat; with p_keepSelection the item
    // equal to the former text is selected again (none when it is gone).
    void FillMeasureElementList(QComboBox& p_combo, bool p_keepSelection);
    // Refills the four element lists and the named points of the chosen elements; points whose
    // element is no longer listed are emptied (their change handlers run), and the results and a
    // measurement on show in the view follow; with p_reset the results are cleared first.
    void RefreshMeasurePointLists(bool p_reset);
    // Refills the named points of one point (0..3), keeping the selected one when still listed.
    void FillMeasureSubPointList(int p_point);
    void UpdateMeasurePanel();
    void SetMeasureMode(int p_kind);
    int GetMeasureMode() const { return f_kind; }
    // The panel's top within a content panel of that height.
    void PlaceInContent(int p_contentHeight);

    void CbPointDropDown(int p_point);
    void CbPointChange(int p_point);
    void CBPointInterneChange(int p_point);
    t_vect3 PointPosition(int p_point) const;
    // A point is chosen once its element is, and its named point too when the element has named
    // points: an element alone stands for its frame's origin, which is no point of it.
    bool PointChosen(int p_point) const;
    // The controls' own handlers, by point.
    void CbPoint1Change() { CbPointChange(0); }
    void CbPoint2Change() { CbPointChange(1); }
    void CbPoint3Change() { CbPointChange(2); }
    void CbPoint4Change() { CbPointChange(3); }
    void CBPointInterne1Change() { CBPointInterneChange(0); }
    void CBPointInterne2Change() { CBPointInterneChange(1); }
    void CBPointInterne3Change() { CBPointInterneChange(2); }
    void CBPointInterne4Change() { CBPointInterneChange(3); }
    void TBXLinkDistanceClick() { SetMeasureMode(kMeasureDistance); }
    void TBXLinkAngleClick() { SetMeasureMode(kMeasureAngle); }
    // The 3D view the measurement is shown in; without one nothing is shown.
    void SetViewProvider(std::function<View3DWindow*()> p_view) { f_view = std::move(p_view); }
    // The points of the measurement shown in the 3D view for the timer's five seconds: P1 and P2
    // as one line, and for an angle P3 and P4 as the second; nothing without point 1 or 2.
    void ImageCheckMesureClick();
    // The shown points cleared again.
    void TimerDisplayMesureTimer();

    // Controls (the tests drive them as a user would).
    // Point i + 1's controls: LabelP1..LabelP4, CbPoint1..CbPoint4, CBPointInterne1..CBPointInterne4 and
    // Xp1..Zp4 are the entries i of these arrays, which carry those names as object names.
    std::array<QLabel*, 4> LabelP{};
    std::array<QComboBox*, 4> CbPoint{};
    std::array<QComboBox*, 4> CBPointInterne{};
    std::array<QLabel*, 4> Xp{};
    std::array<QLabel*, 4> Yp{};
    std::array<QLabel*, 4> Zp{};
    QLabel* DistP1P2 = nullptr;
    QLabel* dX = nullptr;
    QLabel* dY = nullptr;
    QLabel* dZ = nullptr;
    QLabel* LabelAngle = nullptr;
    QLabel* aX = nullptr;
    QLabel* aY = nullptr;
    QLabel* aZ = nullptr;
    QPushButton* TBXLinkDistance = nullptr;
    QPushButton* TBXLinkAngle = nullptr;
    QWidget* TBXAlignmentPanelShape = nullptr;
    QToolButton* ImageCheckMesure = nullptr;
    QTimer TimerDisplayMesure;

private:
    // Selects the item of that text (none when it is not listed).
    static void SelectText(QComboBox& p_combo, const QString& p_text);
    void CopyElementInto(int p_from, int p_to);

    std::function<t_bateau*()> f_boat;
    std::function<View3DWindow*()> f_view;
    int f_kind = kMeasureDistance;
    // The points whose element was copied from another, not chosen by the user since.
    std::array<bool, 4> f_copied{};
};

} // namespace tv
