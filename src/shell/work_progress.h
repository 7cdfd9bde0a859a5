// The progress window of long work on the user-interface thread: a title, an information line and
// a bar. Each update repaints at once and lets pending events run, so the program stays alive.
#pragma once

#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;

namespace tv {

class TFormWorkProgressStatus : public QDialog {
public:
    explicit TFormWorkProgressStatus(QWidget* p_parent = nullptr);

    // The bar's range with the position at p_min; p_title becomes the caption.
    void initialize(int p_min, int p_max, const std::string& p_title);
    void setMin(int p_value);
    void setMax(int p_value);
    int min() const;
    int max() const;
    int position() const;
    // Moves the bar only for min <= p_value <= max.
    void setPosition(int p_value);
    void setTextInfo(const std::string& p_text);
    std::string textInfo() const;
    // setPosition and setTextInfo, shown at once, then the pending events run.
    void setPositionTextAndUpdate(int p_value, const std::string& p_text);

    // Work that can be stopped: a "Cancel" button under the bar calls the handler (closing the
    // window too); an empty handler takes the button away.
    void setCancelHandler(std::function<void()> p_cancel);

    QProgressBar* GetProgressBar() const { return f_bar; }
    QPushButton* GetCancelButton() const { return f_cancel; }

protected:
    void showEvent(QShowEvent* p_event) override;
    void closeEvent(QCloseEvent* p_event) override;
    void reject() override;

private:
    QLabel* f_info = nullptr;
    QProgressBar* f_bar = nullptr;
    QPushButton* f_cancel = nullptr;
    QStatusBar* f_status = nullptr;
    std::function<void()> f_cancelHandler;
};

} // namespace tv
