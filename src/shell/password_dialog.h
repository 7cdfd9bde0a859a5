// The password prompt of protected projects.
#pragma once

#include <QDialog>

#include <string>

class QLineEdit;

namespace tv {

class TFormPasswordDlg : public QDialog {
public:
    explicit TFormPasswordDlg(QWidget* p_parent = nullptr);

    // Shows the dialog modally; hands back what was typed whatever the answer (also after Escape)
    // and tells whether "&Ok" was chosen.
    bool Execute(std::string& pv_password);

    QLineEdit* GetEdit() const { return f_edit; }

    bool f_sortieOk = false;

private:
    QLineEdit* f_edit = nullptr;
};

} // namespace tv
