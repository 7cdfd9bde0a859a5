// The HTML import window: a free text or HTML fragment typed or pasted into its memo. The caller
// shows the window, then reads f_ok (closed with OK) and the memo's text, which stays for the
// next use.
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QShowEvent;

namespace tv {

class TFormImportHTML : public QDialog {
public:
    explicit TFormImportHTML(QWidget* p_parent = nullptr);
    ~TFormImportHTML() override;
    TFormImportHTML(const TFormImportHTML&) = delete;
    TFormImportHTML& operator=(const TFormImportHTML&) = delete;

    void ButtonOKClick();

    bool f_ok = false;

    // ---- controls, by their names ----
    QPlainTextEdit* GetMemoHTML() const { return f_memoHTML; }
    QPushButton* GetButtonOK() const { return f_buttonOK; }

protected:
    void showEvent(QShowEvent* p_event) override;

private:
    QPlainTextEdit* f_memoHTML = nullptr;
    QPushButton* f_buttonOK = nullptr;
};

} // namespace tv
