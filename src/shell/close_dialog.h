// The question asked before a project that is not saved goes away: save it and close, close it
// without saving, close all without saving (when several could be closed), or cancel.
#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QPushButton;

namespace tv {

// The answers.
inline constexpr int kCloseAnswerSave = 5;
inline constexpr int kCloseAnswerWithoutSaving = 6;
inline constexpr int kCloseAnswerCancel = 2;

struct CloseDialogAnswer {
    int answer = kCloseAnswerCancel;
    bool closeAllWithoutSaving = false;
};

class TFormCloseDialog : public QDialog {
public:
    explicit TFormCloseDialog(QWidget* p_parent = nullptr);

    // Shows the dialog modally and returns its answer: 5 "&Save and close", 6 "Close &without
    // saving", 6 with pv_closeAll set for "Close all without saving", 2 "&Cancel" or a close by any
    // other means. p_pictureKind: 0 a sail, 1 a rig, 2 saving; any other kind no picture.
    int Execute(const std::string& p_caption, const std::string& p_message, bool p_showCloseAll,
                int p_pictureKind, bool& pv_closeAll);

    QPushButton* GetButtonSave() const { return f_save; }
    QPushButton* GetButtonCloseWithoutSaving() const { return f_closeWithout; }
    QPushButton* GetButtonCloseAll() const { return f_closeAll; }
    QPushButton* GetButtonCancel() const { return f_cancel; }
    QLabel* GetPicture() const { return f_picture; }

    int f_answer = kCloseAnswerCancel;
    bool f_closeAllWithoutSavingPressed = false;

private:
    void Place(bool p_showCloseAll);

    QLabel* f_picture = nullptr;
    QLabel* f_message = nullptr;
    QPushButton* f_save = nullptr;
    QPushButton* f_closeWithout = nullptr;
    QPushButton* f_closeAll = nullptr;
    QPushButton* f_cancel = nullptr;
};

// Creates the dialog, asks, frees it and returns the answer.
CloseDialogAnswer ExecuteCloseDialog(const std::string& p_caption, const std::string& p_message,
                                     int p_pictureKind, bool p_showCloseAll, QWidget* p_parent = nullptr);

} // namespace tv
