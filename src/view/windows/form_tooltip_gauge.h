// The measurement-rule tooltip: a small borderless pop-up that explains one measurement rule of
// the current sail. It draws the sail outline and the curves and points the rule measures, laid
// flat in the reference plane of the engine's temporary cutting plan, with the rule's comments and
// its warning. The 3D view window places it beside its list of rule values and shows it; Esc or a
// mouse release on its name panel or drawing hides it again.
#pragma once

#include "curves/listes_polygones.h"
#include "measurement/records/gauge_display.h"

#include <QWidget>

#include <functional>
#include <string>

class QLabel;

namespace tv {

class TGraphicEditor32;

class TFormToolTipGauge : public QWidget {
public:
    explicit TFormToolTipGauge(QWidget* p_parent = nullptr);
    ~TFormToolTipGauge() override;
    TFormToolTipGauge(const TFormToolTipGauge&) = delete;
    TFormToolTipGauge& operator=(const TFormToolTipGauge&) = delete;

    // Shows the rule named by the list item text p_nomJauge ("name = value") with the warning
    // p_warning: selects it for display in the engine, draws it and names the rules file in the
    // top panel. A name the engine does not know leaves the drawing empty and the labels as they
    // were.
    void redessiner(const std::string& p_nomJauge, const std::string& p_warning);

    // The measurement-rule engine; nil (or unset) while there is none, and then nothing is drawn.
    std::function<IGaugeDisplay*()> OnGetGaugeDisplay;

    // ---- controls, by their names ----
    QLabel* GetPanelGaugeName() const { return f_panelGaugeName; }
    TGraphicEditor32* GetGraphicEditor() const { return f_graphicEditor; }
    QLabel* GetLabelMessage() const { return f_labelMessage; }
    QLabel* GetLabelWarning() const { return f_labelWarning; }
    const t_liste_polygone_2d& Getliste_poly() const { return f_liste_poly; }
    const std::string& GetWarning() const { return f_Warning; }

protected:
    void keyPressEvent(QKeyEvent* p_event) override;
    bool eventFilter(QObject* p_watched, QEvent* p_event) override;

private:
    // Draws the outline and the selected curves and points of p_gauge, then fills the labels.
    void Dessiner(IGaugeDisplay* p_gauge);

    QLabel* f_panelGaugeName = nullptr;
    TGraphicEditor32* f_graphicEditor = nullptr;
    QLabel* f_labelMessage = nullptr;
    QLabel* f_labelWarning = nullptr;
    // The flattened polylines the drawing's elements point into, kept until the next drawing.
    t_liste_polygone_2d f_liste_poly;
    std::string f_Warning;
};

} // namespace tv
