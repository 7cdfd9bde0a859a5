/*
 * Builds a small modal prompt with one masked edit and Ok and Cancel buttons; Execute runs it and
 * reports through f_sortieOk whether the Ok handler was reached.
 */
#include "shell/password_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tv {

TFormPasswordDlg::TFormPasswordDlg(QWidget* p_parent) : QDialog(p_parent) {
    setObjectName("FormPasswordDlg");
    setWindowTitle("Password");
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel("Enter password", this);
    layout->addWidget(label);
    f_edit = new QLineEdit(this);
    f_edit->setObjectName("EditPassword");
    f_edit->setEchoMode(QLineEdit::Password);
    layout->addWidget(f_edit);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("ButtonCancel");
    // Keeps Cancel from becoming the default button when it gets the focus, so Enter still goes to
    // Ok.
    cancel->setAutoDefault(false);
    auto* ok = new QPushButton("&Ok", this);
    ok->setObjectName("ButtonOk");
    QFont bold = ok->font();
    bold.setBold(true);
    ok->setFont(bold);
    // Enter chooses OK; Escape rejects, which is Cancel.
    ok->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] {
        f_sortieOk = true;
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The flag is cleared first because one dialog may be run several times. The edit isn't cleared,
// so a second run starts with the text of the first.
bool TFormPasswordDlg::Execute(std::string& pv_password) {
    f_sortieOk = false;
    f_edit->setFocus();
    exec();
    pv_password = f_edit->text().toStdString();
    return f_sortieOk;
}

} // namespace tv
