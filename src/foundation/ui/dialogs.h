// Small modal dialogs and control helpers of the windows: a message box, a one-line text entry
// whose width the caller chooses, a message dialog whose buttons take the caller's captions and
// widths, and switching a panel with all its controls on or off.
//
// Core code never calls these: it talks to the notifier, and the shell installs QtNotifier,
// which shows its messages, questions and progress through them.
#pragma once

#include "platform/notifier.h"

#include <QElapsedTimer>
#include <QSize>

#include <memory>
#include <string>
#include <vector>

class QFontMetrics;
class QProgressDialog;
class QWidget;

namespace tv {

class UsersCloseHold;

// The window a message, a question or an entry dialog is about, which it opens over: the modal
// dialog open, else the window of the user's latest press, key, drop or activation (a menu stands
// for its window; a dialog closed since, for the window it belonged to), else the active window,
// else the first plain window shown; none without one.
QWidget* message_owner();
// Starts keeping the window of the user's latest act for message_owner; the GUI's notifier does it
// when it is made, before any act.
void track_acted_windows();

// The application's modal message box with one OK button, over message_owner().
void show_message_box(const std::string& caption, const std::string& text);

// The average character width (the width of the 52 letters A-Z and a-z, divided by 52 with
// integer division) and the character height of a font.
QSize average_char_size(const QFontMetrics& metrics);

// Dialog units: a quarter of the average character width across, an eighth of the character
// height down, converted to pixels with rounding to nearest.
int dialog_units_to_pixels_x(int units, QSize char_size);
int dialog_units_to_pixels_y(int units, QSize char_size);

// Moves a window so that its frame is centred on the owner's, kept inside the screen area the
// owner is on.
void centre_on_window(QWidget& window, const QWidget& owner);

// A one-line entry dialog `width` dialog units wide (180 gives the proportions of a standard
// input dialog), centred on message_owner(), or on the screen without one. True when the user
// confirms; `text` then holds the entry (at most 255
// characters), else it stays as it was.
bool input_query_dialog(const std::string& caption, const std::string& prompt, std::string& text, int width);
// The entry of input_query_dialog started with the default; the default when the user cancels.
std::string input_query_text(const std::string& caption, const std::string& prompt,
                             const std::string& default_text, int width);

// A message dialog with the standard buttons in their usual order, of which the first
// captions.size() get the given captions, are placed 10 pixels apart from the first one's left
// edge and take widths[i] when it is above 0; the dialog widens to fit them. The button whose
// result equals default_result becomes the default. Returns the result of the button pressed
// (mrCancel when the dialog is closed otherwise). CR LF in the message is a line break.
TModalResult message_dialog_custom_buttons(const std::string& message, TMsgDlgType kind,
                                           const TMsgDlgButtons& buttons,
                                           const std::vector<std::string>& captions,
                                           const std::vector<int>& widths, TModalResult default_result);

// Sets the enabled state of every control inside the panel, down through nested containers, then
// of the panel itself. A control disabled this way stays disabled when only the panel is enabled
// again later.
void enable_panel_and_children(QWidget* panel, bool enabled);

// The notifier of the GUI: messages and questions as the dialogs above, progress as a progress
// dialog with a Cancel button, notices as message windows that block nothing. A progress step lets
// the event loop run with the user's input held back from every window but the progress dialog:
// windows repaint and Cancel answers, no command starts. A window the user closes meanwhile is
// closed once the progress ends, from the event loop (its close query asked then, once).
class QtNotifier : public Notifier {
public:
    QtNotifier();
    ~QtNotifier() override;
    QtNotifier(const QtNotifier&) = delete;
    QtNotifier& operator=(const QtNotifier&) = delete;

    void ShowMessage(const std::string& text) override;
    TModalResult MessageDlg(const std::string& message, TMsgDlgType kind, const TMsgDlgButtons& buttons,
                            TMsgDlgBtn default_button) override;
    // Shown with message_dialog_custom_buttons.
    TModalResult MessageDlgCaptions(const std::string& message, TMsgDlgType kind,
                                    const TMsgDlgButtons& buttons, const std::vector<std::string>& captions,
                                    TMsgDlgBtn default_button) override;
    bool Progress(const std::string& text, int percent) override;
    void ProgressEnd() override;
    void ProcessMessages() override;
    // A window without modality that deletes itself when closed: the event in progress goes on.
    void Notice(const std::string& text) override;
    // The wait cursor over the whole application, the cursor before it back at the end.
    void BeginBusy() override;
    void EndBusy() override;

    // The progress dialog while work is reported, else null (for tests).
    QProgressDialog* GetProgressDialog() const { return f_progress.get(); }

private:
    std::unique_ptr<QProgressDialog> f_progress;
    // Cancel was pressed since the display appeared.
    bool f_cancelled = false;
    // While progress is shown: the windows the user closes meanwhile stay until it ends.
    std::unique_ptr<UsersCloseHold> f_closeHold;
    // When the last step whose dialog was on the screen ended: a step that follows at once shows
    // its dialog at once, in its place.
    QElapsedTimer f_shownStepEnded;
};

} // namespace tv
