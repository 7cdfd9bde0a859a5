// What the sail forms share above the entry-form base: their own page with a scroll box holding a
// column of panels and the measuring pictures beside it, the boat sheet handed over for the
// estimates, the unit captions rewritten on show, the layout for the page's height on a click in
// the scroll box, and the sample values of a Shift + Ctrl click.
#pragma once

#include "geometry_forms/form_controls.h"
#include "geometry_forms/form_geometry.h"
#include "measurement/prise_cotes.h"

#include <initializer_list>
#include <string>

class QVBoxLayout;

namespace tv {

class SailFormBase : public TFormGeometry {
    Q_OBJECT
public:
    // The window's caption, the form's identifier and the caption of its own page.
    SailFormBase(const QString& p_caption, const std::string& p_identifier, const QString& p_pageCaption,
                 QWidget* p_parent);

    // Keeps the boat sheet (not owned) for the estimate buttons.
    void InitValuesFromBoatPC(const t_BoatGenOD* p_BoatPC) override { f_PCBoat = p_BoatPC; }
    // The bottom spacer fills the page down to its bottom.
    void initSize(int32_t p_height) override;

    virtual void UpdateUnitCaptions() = 0;
    // The sample values of a Shift + Ctrl click on a watched control.
    virtual void FillSampleValues(QWidget* p_control) = 0;

    // Fields the sail forms add to the base: the handlers of the method radios and check boxes
    // act (false while the form is being filled), and the boat sheet.
    bool f_interfaceConnected = true;
    const t_BoatGenOD* f_PCBoat = nullptr;

    QTabWidget* PageControl = nullptr;
    QScrollArea* ScrollBoxMeasurements = nullptr;
    QWidget* PanelColumn = nullptr;
    QWidget* PanelSpacer = nullptr;

protected:
    // Pictures beside the column, from the top.
    void AddPicture(QWidget* p_picture);
    // The panels of the column from the top, then the spacer; the pictures keep to the top.
    void FinishColumn(std::initializer_list<QWidget*> p_panels);
    // Controls whose Shift + Ctrl click fills the sample values.
    void WatchSampleClicks(std::initializer_list<QWidget*> p_controls);
    // The layout for the height the page shows.
    void FitToPage();

    void showEvent(QShowEvent* p_event) override;
    bool eventFilter(QObject* p_watched, QEvent* p_event) override;

private:
    QVBoxLayout* f_column = nullptr;
    QVBoxLayout* f_pictures = nullptr;
};

// The check of a sail form: a temporary sheet of the form's kind, given the edited sheet's order
// form, filled from the controls and asked IsValid; its identifier goes to p_PCIdent.
template <class Sheet, class Fill>
bool check_through_temporary_sheet(const t_PriseCotesOD* p_edited, std::string& p_errors,
                                   std::string& p_PCIdent, Fill p_fill) {
    Sheet sheet;
    sheet.f_SailSpec = p_edited ? p_edited->f_SailSpec : nullptr;
    p_fill(sheet);
    const bool valid = sheet.IsValid(p_errors);
    p_PCIdent = sheet.f_identificateur;
    return valid;
}

} // namespace tv
