// The splash window shown while the program starts, and the about box; both show the program's
// picture, or the companion product's in its mode.
#pragma once

#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>

class QLabel;
class QPixmap;
class QPushButton;

namespace tv {

// The picture of the program (400 x 134), or the companion product's.
QPixmap program_picture(bool p_companion);

class TFormSplashTNViewer : public QWidget {
public:
    // Borderless, on top of every window and centred on p_parent; its close timer runs from here.
    explicit TFormSplashTNViewer(QWidget* p_parent = nullptr);

    void SetModeAgent(bool p_isModeAgent);
    bool GetModeAgent() const { return f_modeAgent; }
    // Stops the timer, closes, lets the 3D view repaint and frees the splash.
    void CloseSplash();

    // The close timer (2000 ms); tests shorten it.
    QTimer& GetCloseTimer() { return f_closeTimer; }
    QLabel* GetPicture() const { return f_picture; }
    // Asks the 3D view to repaint once the splash is gone; nothing while there is no view.
    std::function<void()> f_repaintView;

protected:
    void showEvent(QShowEvent* p_event) override;
    void mousePressEvent(QMouseEvent* p_event) override;
    // A dialog of the program that shows (a step's progress, a message) is never under the
    // splash: the splash goes at once.
    bool eventFilter(QObject* p_watched, QEvent* p_event) override;

private:
    QLabel* f_picture = nullptr;
    QTimer f_closeTimer;
    bool f_closing = false;
    bool f_modeAgent = false;
};

class TFormTNViewerAPropos : public QDialog {
public:
    explicit TFormTNViewerAPropos(QWidget* p_parent = nullptr);

    void SetModeAgent(bool p_isModeAgent);
    void SetVersionText(const std::string& p_text);

    QLabel* GetPicture() const { return f_picture; }
    QLabel* GetVersionLabel() const { return f_version; }
    QLabel* GetAddressLabel() const { return f_address; }
    QLabel* GetSiteLink() const { return f_site; }
    QLabel* GetMailLink() const { return f_mail; }
    QPushButton* GetButtonClose() const { return f_close; }
    // Opens the links' addresses; the desktop's programs by default.
    std::function<bool(const std::string& p_url)> f_openUrl;

private:
    QLabel* f_picture = nullptr;
    QLabel* f_name = nullptr;
    QLabel* f_address = nullptr;
    QLabel* f_version = nullptr;
    QLabel* f_site = nullptr;
    QLabel* f_mail = nullptr;
    QPushButton* f_close = nullptr;
};

// Opens p_url with the desktop's program for it; only "https:" and "mailto:" addresses are
// opened. Returns whether it was handed on.
bool open_url_with_desktop(const std::string& p_url);

} // namespace tv
