// The message window with its small markup language: colour, font, bold, italic, underline,
// centring and line-break tags in a read-only rich-text area, sized to its text when asked.
#pragma once

#include <QDialog>
#include <QTextCharFormat>

#include <string>

class QPushButton;
class QTextEdit;
class QWidget;

namespace tv {

// Renders p_markup into p_edit, which is emptied first. A "<" that no ">" follows after an earlier
// tag is shown as it stands and ends the text.
void render_custom_markup(QTextEdit& p_edit, const std::string& p_markup);

class TFormCustomMessage : public QDialog {
public:
    explicit TFormCustomMessage(QWidget* p_parent = nullptr);

    // Everything ShowCustomMessage does before showing: the text rendered with a line break after
    // it, "OK" focused, the client size set by a width or height above 0, the caption. With a
    // width of 0 or less the window takes the width of the text's longest line (within the
    // screen); with a height of 0 or less it follows the text's height.
    void Prepare(const std::string& p_caption, const std::string& p_markup, int p_clientWidth,
                 int p_clientHeight);

    QTextEdit* GetTextArea() const { return f_text; }
    QPushButton* GetButtonOk() const { return f_ok; }

    // Whether a change of the text's height resizes the window.
    bool f_enableResizeRequestEvent = false;

private:
    void TextResizeRequest(int p_textHeight);
    // Without a width asked for: as wide as the text's longest line.
    void FitWidthToText();

    QTextEdit* f_text = nullptr;
    QWidget* f_buttonPanel = nullptr;
    QPushButton* f_ok = nullptr;
};

// Creates the window, shows the markup modally and frees it.
void ShowCustomMessage(const std::string& p_caption, const std::string& p_markup, int p_clientWidth,
                       int p_clientHeight, QWidget* p_parent = nullptr);

} // namespace tv
