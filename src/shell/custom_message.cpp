/*
 * Turns a small tag language into formatted text in a QTextEdit and shows it in a modal dialog
 * with an OK button. The markup is cut at its angle brackets into pairs of a tag and the text
 * behind it; each pair first changes the running format and then appends its text in that format.
 * The dialog renders the text first, then settles its width and last its height, because the
 * wrapping, and so the height, depends on the width. While the height follows the text, a signal
 * of the document's layout resizes the window again.
 */
#include "shell/custom_message.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QColor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <optional>

namespace tv {

namespace {

constexpr int kMessageMargin = 8;

// The search resumes behind the inserted text, so a replacement that contains p_from is not
// replaced again and the loop ends.
std::string replace_all(std::string p_text, const std::string& p_from, const std::string& p_to) {
    for (std::size_t at = p_text.find(p_from); at != std::string::npos;
         at = p_text.find(p_from, at + p_to.size()))
        p_text.replace(at, p_from.size(), p_to);
    return p_text;
}

// "&amp;" comes last so that an escaped entity is undone only once: "&amp;lt;" ends as "&lt;",
// where the opposite order would give "<".
std::string markup_entities_replaced(const std::string& p_text) {
    return replace_all(replace_all(replace_all(p_text, "&lt;", "<"), "&gt;", ">"), "&amp;", "&");
}

// Works byte by byte, so the result keeps the length of the input and a position found in it holds
// in the original too; quoted_value_after relies on this. The unsigned char keeps bytes above 127
// from reaching std::tolower as negative values.
std::string markup_lower(std::string p_text) {
    std::transform(p_text.begin(), p_text.end(), p_text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return p_text;
}

// The text between the first two double quotes after p_key in p_tag (searched in p_lower, the
// tag in lower case); nothing when p_key or the quotes are missing.
std::optional<std::string> quoted_value_after(const std::string& p_tag, const std::string& p_lower,
                                              const std::string& p_key) {
    const std::size_t key = p_lower.find(p_key);
    if (key == std::string::npos)
        return std::nullopt;
    // The quotes are looked up in the tag as written, so the value keeps its case. With font
    // face="Arial" the key is at 5, the quotes at 10 and 16, and the five characters from 11 are
    // returned.
    const std::size_t open = p_tag.find('"', key + p_key.size());
    if (open == std::string::npos)
        return std::nullopt;
    const std::size_t close = p_tag.find('"', open + 1);
    if (close == std::string::npos)
        return std::nullopt;
    return p_tag.substr(open + 1, close - open - 1);
}

// The renderer's state: the cursor at the end of the text and the attributes of what follows.
class MarkupWriter {
public:
    explicit MarkupWriter(QTextEdit& p_edit) : f_cursor(p_edit.document()) {
        p_edit.clear();
        f_format.setFontFamilies({QApplication::font().family()});
        f_format.setFontPointSize(8);
        f_format.setFontWeight(QFont::Normal);
        f_format.setFontItalic(false);
        f_format.setFontUnderline(false);
        f_format.setForeground(QColor(Qt::black));
        f_cursor.movePosition(QTextCursor::End);
        f_cursor.setCharFormat(f_format);
    }

    void Insert(const std::string& p_text) {
        if (!p_text.empty())
            f_cursor.insertText(QString::fromStdString(p_text), f_format);
    }

    // Expects the tag without its angle brackets. Entities are replaced only here, after the
    // markup was split, so an escaped bracket in the text cannot open a tag.
    void Apply(std::string p_tag, std::string p_text) {
        p_tag = markup_entities_replaced(p_tag);
        p_text = markup_entities_replaced(p_text);
        const std::string lower = markup_lower(p_tag);
        // Colour names are compared with the whole tag and have no closing form: a colour holds
        // until the next colour tag, and "/red" ends in the last branch, shown as text.
        static const std::pair<const char*, QColor> colours[] = {
            {"red", QColor(255, 0, 0)},     {"black", QColor(0, 0, 0)},      {"blue", QColor(0, 0, 255)},
            {"cyan", QColor(0, 255, 255)},  {"gray", QColor(128, 128, 128)}, {"grey", QColor(128, 128, 128)},
            {"green", QColor(0, 128, 0)},   {"pink", QColor(255, 0, 255)},   {"purple", QColor(128, 0, 128)},
            {"yellow", QColor(255, 255, 0)}};
        const auto colour = std::find_if(std::begin(colours), std::end(colours),
                                         [&](const auto& p_entry) { return lower == p_entry.first; });
        // The space belongs to the match: a bare "font" is shown as text. Face and size are each
        // optional, and a missing one leaves its attribute alone.
        if (lower.rfind("font ", 0) == 0) {
            if (const auto face = quoted_value_after(p_tag, lower, "face"))
                f_format.setFontFamilies({QString::fromStdString(*face)});
            if (const auto size = quoted_value_after(p_tag, lower, "size")) {
                // A size that is not a whole number leaves the size as it was.
                bool ok = false;
                const int points = QString::fromStdString(*size).trimmed().toInt(&ok);
                if (ok && points > 0)
                    f_format.setFontPointSize(points);
            }
        } else if (colour != std::end(colours)) {
            f_format.setForeground(colour->second);
        } else if (lower == "center" || lower == "/center") {
            // Alignment belongs to the whole paragraph, including text already written on the
            // line. The last alignment tag before a break therefore decides: a "br" ahead of
            // "/center" leaves the finished line centred and sets only the new one to the left.
            QTextBlockFormat block = f_cursor.blockFormat();
            block.setAlignment(lower == "center" ? Qt::AlignHCenter : Qt::AlignLeft);
            f_cursor.setBlockFormat(block);
        } else if (lower == "b" || lower == "/b") {
            f_format.setFontWeight(lower == "b" ? QFont::Bold : QFont::Normal);
        } else if (lower == "i" || lower == "/i") {
            f_format.setFontItalic(lower == "i");
        } else if (lower == "u" || lower == "/u") {
            f_format.setFontUnderline(lower == "u");
        } else if (lower == "br") {
            LineBreak();
        } else {
            // An unknown tag stays visible, in its own case, and the format does not change.
            Insert("<" + p_tag + ">");
        }
        Insert(p_text);
    }

    // The new paragraph takes over the block format of the current one, so centring lasts across
    // line breaks.
    void LineBreak() { f_cursor.insertBlock(f_cursor.blockFormat(), f_format); }

private:
    QTextCursor f_cursor;
    // Carried from tag to tag without a stack: one "/b" returns to normal weight however many "b"
    // came before.
    QTextCharFormat f_format;
};

} // namespace

void render_custom_markup(QTextEdit& p_edit, const std::string& p_markup) {
    MarkupWriter writer(p_edit);
    // Line ends of the source are not line breaks of the message; they are dropped before the
    // split, so they cannot break up a tag either.
    const std::string markup = replace_all(p_markup, "\r\n", "");
    std::size_t first = markup.find('<');
    if (first == std::string::npos) {
        writer.Insert(markup_entities_replaced(markup));
        return;
    }
    writer.Insert(markup_entities_replaced(markup.substr(0, first)));
    std::string rest = markup.substr(first);
    while (!rest.empty()) {
        // rest starts with "<".
        const std::size_t close = rest.find('>');
        if (close == std::string::npos) {
            writer.Insert(rest);
            return;
        }
        std::string tag = rest.substr(1, close - 1);
        rest = rest.substr(close + 1);
        // Only the last "<" before the ">" opens the tag; what precedes it is shown as text. In "3
        // < 4 <b>x" the tag is first " 4 <b": "< 4 " is written, "b" remains, and x becomes bold.
        for (std::size_t inner = tag.find('<'); inner != std::string::npos; inner = tag.find('<')) {
            writer.Insert("<" + tag.substr(0, inner));
            tag = tag.substr(inner + 1);
        }
        std::string text;
        // Afterwards rest is either empty or starts with "<" again, which the loop relies on. Each
        // pass removes at least one bracket pair, so it ends.
        const std::size_t next = rest.find('<');
        if (next == std::string::npos) {
            text = rest;
            rest.clear();
        } else {
            text = rest.substr(0, next);
            rest = rest.substr(next);
        }
        writer.Apply(tag, text);
    }
}

TFormCustomMessage::TFormCustomMessage(QWidget* p_parent) : QDialog(p_parent) {
    setObjectName("FormCustomMessage");
    setWindowTitle("Message");
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    // No bottom margin, as the button panel brings its own 6 pixels. TextResizeRequest adds up
    // these margins and counts on the spacing of 0.
    layout->setContentsMargins(kMessageMargin, kMessageMargin, kMessageMargin, 0);
    layout->setSpacing(0);
    f_text = new QTextEdit(this);
    f_text->setObjectName("RichEditMessage");
    f_text->setReadOnly(true);
    f_text->setFrameShape(QFrame::NoFrame);
    f_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    f_text->document()->setDocumentMargin(0);
    // The window's client size rules, not the area's own idea of a least size.
    f_text->setMinimumHeight(10);
    layout->addWidget(f_text, 1);

    f_buttonPanel = new QWidget(this);
    f_buttonPanel->setObjectName("PanelButtons");
    auto* buttons = new QHBoxLayout(f_buttonPanel);
    buttons->setContentsMargins(0, 6, 0, 6);
    buttons->addStretch(1);
    f_ok = new QPushButton("OK", f_buttonPanel);
    f_ok->setObjectName("ButtonOk");
    f_ok->setDefault(true);
    buttons->addWidget(f_ok);
    // The button panel spans the whole width under the text's margins.
    layout->addWidget(f_buttonPanel);
    connect(f_ok, &QPushButton::clicked, this, &QDialog::accept);

    // Tied to the layout object the document has now; giving the text area another document would
    // leave the connection behind. The height is rounded up so that no fraction of the last line
    // is cut off.
    connect(
        f_text->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
        [this](const QSizeF& p_size) { TextResizeRequest(static_cast<int>(std::ceil(p_size.height()))); });
}

void TFormCustomMessage::TextResizeRequest(int p_textHeight) {
    if (!f_enableResizeRequestEvent)
        return;
    const QMargins margins = layout()->contentsMargins();
    // A text 40 high with a panel of 35 gives 40 + 35 + 8 + 0 = 83.
    const int height = p_textHeight + f_buttonPanel->sizeHint().height() + margins.top() + margins.bottom();
    f_text->setMinimumHeight(p_textHeight);
    resize(width(), height);
}

void TFormCustomMessage::Prepare(const std::string& p_caption, const std::string& p_markup, int p_clientWidth,
                                 int p_clientHeight) {
    // Switched off first, so that the size changes during rendering do not resize the window. It
    // comes back on only when no height is given; a fixed height stays as asked.
    f_enableResizeRequestEvent = false;
    render_custom_markup(*f_text, p_markup);
    QTextCursor end(f_text->document());
    end.movePosition(QTextCursor::End);
    end.insertBlock();
    f_ok->setFocus();
    if (p_clientWidth > 0)
        resize(p_clientWidth, height());
    else
        FitWidthToText();
    if (p_clientHeight > 0) {
        resize(width(), p_clientHeight);
    } else {
        f_enableResizeRequestEvent = true;
        f_text->document()->setTextWidth(f_text->viewport()->width());
        TextResizeRequest(static_cast<int>(std::ceil(f_text->document()->size().height())));
    }
    setWindowTitle(QString::fromStdString(p_caption));
}

void TFormCustomMessage::FitWidthToText() {
    // The longest line unbroken, as far as three quarters of the screen allow, and never narrower
    // than the button row. The area's own document wraps at the area's width: a copy laid out
    // without a width gives the lines' own length.
    const std::unique_ptr<QTextDocument> unbroken(f_text->document()->clone());
    // A width of -1 turns wrapping off.
    unbroken->setTextWidth(-1);
    const QMargins margins = layout()->contentsMargins();
    const int sides = margins.left() + margins.right() + 2 * f_text->frameWidth();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int most = screen != nullptr ? screen->availableGeometry().width() * 3 / 4 : 1024;
    const int text = static_cast<int>(std::ceil(unbroken->idealWidth())) + sides;
    const int buttons = f_buttonPanel->sizeHint().width() + margins.left() + margins.right();
    // The button row wins over the screen limit. With 1440 allowed and a row of 90, a text of 1800
    // gives 1440 and a text of 40 gives 90.
    resize(std::min(std::max(text, buttons), std::max(most, buttons)), height());
    // Lays the children out at once, since Prepare reads the viewport's width next to measure the
    // wrapped height.
    layout()->activate();
}

void ShowCustomMessage(const std::string& p_caption, const std::string& p_markup, int p_clientWidth,
                       int p_clientHeight, QWidget* p_parent) {
    TFormCustomMessage message(p_parent);
    message.Prepare(p_caption, p_markup, p_clientWidth, p_clientHeight);
    // Blocks until the dialog is closed; the result is not passed on, so OK and closing the window
    // are the same to the caller.
    message.exec();
}

} // namespace tv
