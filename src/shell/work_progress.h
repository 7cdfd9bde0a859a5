// The progress window of long work on the user-interface thread: a title, an information line and
// a bar. Each update repaints at once and lets pending events run, so the program stays alive.
#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QProgressBar;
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

    QProgressBar* GetProgressBar() const { return f_bar; }

protected:
    void showEvent(QShowEvent* p_event) override;

private:
    QLabel* f_info = nullptr;
    QProgressBar* f_bar = nullptr;
    QStatusBar* f_status = nullptr;
};

} // namespace tv
