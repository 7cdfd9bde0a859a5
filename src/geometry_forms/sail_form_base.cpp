#include "geometry_forms/sail_form_base.h"

#include <QMouseEvent>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tv {

SailFormBase::SailFormBase(const QString& p_caption, const std::string& p_identifier,
                           const QString& p_pageCaption, QWidget* p_parent)
    : TFormGeometry(p_parent) {
    setWindowTitle(p_caption);
    f_identificateurGeo = p_identifier;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PageControl = new QTabWidget(this);
    layout->addWidget(PageControl);
    auto* page = new QWidget;
    PageControl->addTab(page, p_pageCaption);
    ScrollBoxMeasurements = new_form_column(page, f_column, f_pictures);
    PanelColumn = f_column->parentWidget();
    PanelSpacer = new QWidget(PanelColumn);
    UseScrollBoxWheel(ScrollBoxMeasurements);
    ScrollBoxMeasurements->widget()->installEventFilter(this);
}

void SailFormBase::initSize(int32_t p_height) {
    fit_column_spacer(PanelColumn, PanelSpacer, p_height);
}

void SailFormBase::FinishColumn(std::initializer_list<QWidget*> p_panels) {
    for (QWidget* panel : p_panels)
        f_column->addWidget(panel);
    f_column->addWidget(PanelSpacer);
    f_pictures->addStretch(1);
}

void SailFormBase::AddPicture(QWidget* p_picture) {
    f_pictures->addWidget(p_picture);
}

void SailFormBase::WatchSampleClicks(std::initializer_list<QWidget*> p_controls) {
    for (QWidget* control : p_controls)
        control->installEventFilter(this);
}

void SailFormBase::FitToPage() {
    initSize(ScrollBoxMeasurements->viewport()->height());
}

void SailFormBase::showEvent(QShowEvent* p_event) {
    TFormGeometry::showEvent(p_event);
    UpdateUnitCaptions();
}

bool SailFormBase::eventFilter(QObject* p_watched, QEvent* p_event) {
    if (p_event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(p_event);
        if (p_watched == ScrollBoxMeasurements->widget())
            FitToPage();
        if ((mouse->modifiers() & Qt::ShiftModifier) && (mouse->modifiers() & Qt::ControlModifier))
            FillSampleValues(qobject_cast<QWidget*>(p_watched));
    }
    return TFormGeometry::eventFilter(p_watched, p_event);
}

} // namespace tv
