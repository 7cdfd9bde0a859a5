/*
 * Builds a small dialog around one text memo and reports through f_ok whether it was closed with
 * OK. Showing the window clears f_ok and the button sets it before closing, so a caller reads it
 * after the window has closed. The position is read from the settings on construction and stored
 * again on destruction.
 */
#include "view/windows/form_import_html.h"

#include "settings/tarvano_software.h"
#include "view/render/guarded.h"
#include "view/window_placement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tv {

namespace {

// Must name the same record as the confFormImportHTML member read in the constructor, or the
// stored position would not be found again.
constexpr const char* kImportHTMLRecordName = "confFormImportHTML";

} // namespace

TFormImportHTML::TFormImportHTML(QWidget* p_parent) : QDialog(p_parent) {
    setObjectName("FormImportHTML");
    setWindowTitle("Import HTML");
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel("Enter text or HTML code", this);
    label->setObjectName("Label1");
    layout->addWidget(label);
    f_memoHTML = new QPlainTextEdit(this);
    f_memoHTML->setObjectName("MemoHTML");
    f_memoHTML->setLineWrapMode(QPlainTextEdit::NoWrap);
    f_memoHTML->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    f_memoHTML->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(f_memoHTML, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    f_buttonOK = new QPushButton("    &OK    ", this);
    f_buttonOK->setObjectName("ButtonOK");
    buttons->addWidget(f_buttonOK);
    layout->addLayout(buttons);
    connect(f_buttonOK, &QPushButton::clicked, this, [this] { ButtonOKClick(); });

    resize(520, 340);
    // resize comes first because the default bounds use width() and height(). Of the result only
    // the position is applied.
    const WindowBounds bounds =
        window_bounds_from_record(tarvano_software().GetSettings().f_config.confWindows.confFormImportHTML,
                                  {390, 53, width(), height()});
    move(bounds.left, bounds.top);
}

TFormImportHTML::~TFormImportHTML() {
    run_guarded("", "storing the window placement", [this] {
        tarvano_software().GetSettings().SetConfigWindow(kImportHTMLRecordName, width(), height(), y(), x(),
                                                         isVisible());
    });
}

void TFormImportHTML::ButtonOKClick() {
    f_ok = true;
    close();
}

void TFormImportHTML::showEvent(QShowEvent* p_event) {
    // Resetting here keeps an OK from an earlier use from counting when the window is reused and
    // then dismissed.
    QDialog::showEvent(p_event);
    f_ok = false;
}

} // namespace tv
