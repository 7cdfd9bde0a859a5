#include "foundation/ui/dialogs.h"

#include "foundation/ui/input_gate.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include <algorithm>
#include <array>

namespace tv {

namespace {

QString qt_text(const std::string& text) {
    return QString::fromStdString(text);
}

// Multiplies and divides with rounding to nearest, as dialog-unit conversions do.
int mul_div(int value, int numerator, int denominator) {
    if (denominator == 0)
        return 0;
    const int64_t product = int64_t{value} * numerator;
    const int64_t half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

// Messages come with CR LF line ends; a label breaks lines at LF.
QString message_text(const std::string& text) {
    QString out = qt_text(text);
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

// A prompt is written as a label's caption: "&&" stands for one ampersand and a single one marks
// the key of the field, which the field, focused at once, does not need.
QString caption_text(const std::string& text) {
    const QString in = message_text(text);
    QString out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] != QLatin1Char('&')) {
            out += in[i];
        } else if (i + 1 < in.size() && in[i + 1] == QLatin1Char('&')) {
            out += QLatin1Char('&');
            ++i;
        }
    }
    return out;
}

void centre_on_screen(QWidget& widget) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    widget.move(area.center() - QPoint(widget.width() / 2, widget.height() / 2));
}

// A window the user works in and a message can stand over: no menu, tooltip or splash.
bool is_owner_kind(const QWidget& p_widget) {
    const Qt::WindowType type = p_widget.windowType();
    return p_widget.isWindow() && (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool);
}

// The window an event came to, as the user sees it: a menu or a tooltip stands for the window it
// was opened from.
QWidget* acted_window(QObject* p_watched) {
    QWidget* widget = qobject_cast<QWidget*>(p_watched);
    if (widget == nullptr)
        if (auto* window = qobject_cast<QWindow*>(p_watched))
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->windowHandle() == window) {
                    widget = top;
                    break;
                }
    for (QWidget* w = widget != nullptr ? widget->window() : nullptr; w != nullptr;
         w = w->parentWidget() != nullptr ? w->parentWidget()->window() : nullptr)
        if (is_owner_kind(*w))
            return w;
    return nullptr;
}

// The window of the user's latest act, and the window it belongs to (a dialog's owner), which
// stays when a dialog closes on the act (an entry confirmed, then found wrong).
struct ActedWindow {
    QPointer<QWidget> window;
    QPointer<QWidget> owner;
};

ActedWindow& last_acted_window() {
    static ActedWindow s_window;
    return s_window;
}

// Keeps the window of the user's latest act (a press, a key, a drop, an activation): what a
// message tells is about it, though the window manager may not have made it active (files
// dropped from another program) or be making another one active at that moment.
class ActedWindowTracker : public QObject {
public:
    ActedWindowTracker() : QObject(QCoreApplication::instance()) {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* p_watched, QEvent* p_event) override {
        switch (p_event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::Drop:
        case QEvent::WindowActivate:
        case QEvent::TouchBegin:
            if (QWidget* window = acted_window(p_watched)) {
                QWidget* owner = window;
                while (owner->parentWidget() != nullptr && owner->windowType() != Qt::Window)
                    owner = owner->parentWidget()->window();
                last_acted_window() = {window, owner};
            }
            break;
        default:
            break;
        }
        return false;
    }
};

} // namespace

void track_acted_windows() {
    static ActedWindowTracker* s_tracker = nullptr;
    if (s_tracker == nullptr && QCoreApplication::instance() != nullptr)
        s_tracker = new ActedWindowTracker();
}

QWidget* message_owner() {
    track_acted_windows();
    if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal->isVisible())
        return modal;
    // A wait's display stands for the window it stays above: a message made its child would go
    // with it when the step ends.
    const auto standing_for = [](QWidget* p_window) -> QWidget* {
        if (p_window == nullptr || !p_window->isVisible())
            return nullptr;
        QWidget* owner =
            qobject_cast<QProgressDialog*>(p_window) != nullptr ? window_stayed_above(*p_window) : p_window;
        return owner != nullptr && owner->isVisible() ? owner : nullptr;
    };
    const ActedWindow& acted = last_acted_window();
    for (QWidget* window : {acted.window.data(), acted.owner.data()})
        if (QWidget* owner = standing_for(window))
            return owner;
    if (QWidget* active = standing_for(QApplication::activeWindow());
        active != nullptr && is_owner_kind(*active))
        return active;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->windowType() == Qt::Window)
            return widget;
    return nullptr;
}

namespace {

// Over the window it is about; on the screen without one.
void place_over_owner(QWidget& p_dialog) {
    if (const QWidget* owner = p_dialog.parentWidget(); owner != nullptr && owner->isVisible())
        centre_on_window(p_dialog, *owner->window());
    else
        centre_on_screen(p_dialog);
}

} // namespace

void centre_on_window(QWidget& window, const QWidget& owner) {
    // A window not shown yet has no borders known: it gets the owner's. The place is set as the
    // inside's, which every platform takes alike, shown before or not.
    const bool bordered = window.frameGeometry().size() != window.size();
    const QWidget& framed = bordered ? window : owner;
    const QSize borders = framed.frameGeometry().size() - framed.size();
    const QPoint inset = framed.geometry().topLeft() - framed.frameGeometry().topLeft();
    const QSize frame = window.size() + borders;
    const QRect around = owner.frameGeometry();
    QPoint corner = around.topLeft() +
                    QPoint((around.width() - frame.width()) / 2, (around.height() - frame.height()) / 2);
    if (const QScreen* screen = owner.screen()) {
        const QRect area = screen->availableGeometry();
        corner.setX(std::max(area.left(), std::min(corner.x(), area.right() + 1 - frame.width())));
        corner.setY(std::max(area.top(), std::min(corner.y(), area.bottom() + 1 - frame.height())));
    }
    window.setGeometry(QRect(corner + inset, window.size()));
}

namespace {

// While a progress step lets the event loop run, only drawing and the progress dialog's own
// controls (its cancel button) get through: no command, no drop, no key reaches another window,
// since any of them could change or end the work in progress. A window the user closes meanwhile
// stays until the progress is over (the notifier's UsersCloseHold).
class ProgressEventGate : public QObject {
public:
    explicit ProgressEventGate(QWidget* p_dialog) : f_dialog(p_dialog) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~ProgressEventGate() override { QCoreApplication::instance()->removeEventFilter(this); }
    ProgressEventGate(const ProgressEventGate&) = delete;
    ProgressEventGate& operator=(const ProgressEventGate&) = delete;

protected:
    bool eventFilter(QObject* p_watched, QEvent* p_event) override {
        if (p_event->type() == QEvent::Close)
            return !Within(p_watched) && UsersCloseHold::Hold(p_watched, *p_event);
        const bool input = is_user_input(*p_event);
        if ((!input && p_event->type() != QEvent::WindowActivate) || Within(p_watched))
            return false;
        keep_display_in_front(f_dialog.data(), p_watched, *p_event);
        return input;
    }

private:
    bool Within(QObject* p_object) const {
        const QWidget* dialog = f_dialog.data();
        if (dialog == nullptr)
            return false;
        if (auto* widget = qobject_cast<QWidget*>(p_object))
            return widget == dialog || dialog->isAncestorOf(widget);
        if (auto* window = qobject_cast<QWindow*>(p_object))
            return window == dialog->windowHandle();
        return false;
    }

    QPointer<QWidget> f_dialog;
};

} // namespace

void show_message_box(const std::string& caption, const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, qt_text(caption), message_text(text), QMessageBox::Ok,
                    message_owner());
    // Outside text is shown as it stands, never interpreted as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QSize average_char_size(const QFontMetrics& metrics) {
    const int width =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return QSize(width / 52, metrics.height());
}

int dialog_units_to_pixels_x(int units, QSize char_size) {
    return mul_div(units, char_size.width(), 4);
}

int dialog_units_to_pixels_y(int units, QSize char_size) {
    return mul_div(units, char_size.height(), 8);
}

bool input_query_dialog(const std::string& caption, const std::string& prompt, std::string& text, int width) {
    QDialog dialog(message_owner());
    dialog.setWindowTitle(qt_text(caption));
    const QSize cs = average_char_size(dialog.fontMetrics());
    const auto dx = [cs](int units) { return dialog_units_to_pixels_x(units, cs); };
    const auto dy = [cs](int units) { return dialog_units_to_pixels_y(units, cs); };
    const int field_width = dx(mul_div(width, 164, 180));

    auto* label = new QLabel(&dialog);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setText(caption_text(prompt));
    const QRect text_rect = dialog.fontMetrics().boundingRect(
        QRect(0, 0, field_width, 0), Qt::TextWordWrap | Qt::AlignLeft, label->text());
    label->setGeometry(dx(8), dy(8), std::min(text_rect.width(), field_width), text_rect.height());

    auto* edit = new QLineEdit(&dialog);
    edit->setMaxLength(255);
    edit->setText(qt_text(text));
    edit->selectAll();
    edit->setGeometry(dx(8), label->geometry().bottom() + 1 + 5, field_width, edit->sizeHint().height());

    const int buttons_top = edit->geometry().bottom() + 1 + 15;
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setDefault(true);
    ok->setGeometry(dx(width - 142), buttons_top, dx(50), dy(14));
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
    cancel->setAutoDefault(false);
    cancel->setGeometry(dx(width - 88), buttons_top, dx(50), dy(14));
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);

    dialog.setFixedSize(dx(width), cancel->geometry().bottom() + 1 + 13);
    // Where the user is looking: on the window that asks.
    place_over_owner(dialog);
    edit->setFocus();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    text = edit->text().toStdString();
    return true;
}

std::string input_query_text(const std::string& caption, const std::string& prompt,
                             const std::string& default_text, int width) {
    std::string text = default_text;
    return input_query_dialog(caption, prompt, text, width) ? text : default_text;
}

namespace {

struct ButtonInfo {
    TMsgDlgBtn button;
    const char* caption;
};

constexpr std::array<ButtonInfo, 12> kButtons = {{
    {mbYes, "&Yes"},
    {mbNo, "&No"},
    {mbOK, "OK"},
    {mbCancel, "Cancel"},
    {mbAbort, "&Abort"},
    {mbRetry, "&Retry"},
    {mbIgnore, "&Ignore"},
    {mbAll, "&All"},
    {mbNoToAll, "N&o to All"},
    {mbYesToAll, "Yes to &All"},
    {mbHelp, "&Help"},
    {mbClose, "&Close"},
}};

// The standard message dialog before it is shown: an icon for the kind, the message, and the
// buttons centred below in their usual order.
class MessageDialog {
public:
    MessageDialog(const std::string& message, TMsgDlgType kind, const TMsgDlgButtons& buttons,
                  TMsgDlgBtn default_button)
        : f_dialog(message_owner()) {
        const std::string title = dialog_kind_title(kind);
        f_dialog.setWindowTitle(title.empty() ? QApplication::applicationDisplayName() : qt_text(title));
        const QFontMetrics metrics = f_dialog.fontMetrics();
        const QSize cs = average_char_size(metrics);
        const auto dx = [cs](int units) { return dialog_units_to_pixels_x(units, cs); };
        const auto dy = [cs](int units) { return dialog_units_to_pixels_y(units, cs); };
        const int h_margin = dx(8), v_margin = dy(8), h_spacing = dx(10), v_spacing = dy(10);
        const int button_height = dy(14), button_spacing = dx(4);

        int text_left = h_margin;
        int content_bottom = v_margin;
        const QStyle::StandardPixmap icons[] = {QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical,
                                                QStyle::SP_MessageBoxInformation,
                                                QStyle::SP_MessageBoxQuestion};
        if (kind != mtCustom) {
            auto* icon = new QLabel(&f_dialog);
            icon->setPixmap(f_dialog.style()->standardIcon(icons[kind]).pixmap(32, 32));
            icon->setGeometry(h_margin, v_margin, 32, 32);
            text_left += 32 + h_spacing;
            content_bottom = v_margin + 32;
        }
        const QScreen* screen = QGuiApplication::primaryScreen();
        const int max_text_width = screen ? screen->availableGeometry().width() / 2 : 400;
        auto* label = new QLabel(&f_dialog);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setText(message_text(message));
        const QRect text_rect = metrics.boundingRect(QRect(0, 0, max_text_width, 0),
                                                     Qt::TextWordWrap | Qt::AlignLeft, label->text());
        label->setGeometry(text_left, v_margin, text_rect.width(), text_rect.height());
        content_bottom = std::max(content_bottom, v_margin + text_rect.height());

        int button_width = dx(50);
        for (const ButtonInfo& info : kButtons)
            if (buttons.count(info.button))
                button_width =
                    std::max(button_width,
                             metrics.horizontalAdvance(QString::fromLatin1(info.caption).remove('&')) + 8);
        const int count =
            static_cast<int>(std::count_if(kButtons.begin(), kButtons.end(), [&](const ButtonInfo& b) {
                return buttons.count(b.button) != 0;
            }));
        const int row_width = count * button_width + std::max(count - 1, 0) * button_spacing;
        f_client_width = std::max(text_left + text_rect.width() + h_margin, row_width + 2 * h_margin);
        const int top = content_bottom + v_spacing;
        int left = (f_client_width - row_width) / 2;
        for (const ButtonInfo& info : kButtons) {
            if (!buttons.count(info.button))
                continue;
            auto* button = new QPushButton(QString::fromLatin1(info.caption), &f_dialog);
            button->setAutoDefault(false);
            button->setGeometry(left, top, button_width, button_height);
            left += button_width + button_spacing;
            const TModalResult result = modal_result_of(info.button);
            QObject::connect(button, &QPushButton::clicked, &f_dialog,
                             [this, result] { f_dialog.done(result); });
            f_buttons.push_back({button, result});
            if (info.button == default_button)
                button->setDefault(true);
        }
        f_client_height = top + button_height + v_margin;
        // Escape answers like the button that stands for giving up: Cancel, else No, else OK.
        for (TMsgDlgBtn b : {mbCancel, mbNo, mbOK})
            if (buttons.count(b)) {
                f_escape_result = modal_result_of(b);
                break;
            }
    }

    // Gives the first captions.size() buttons their captions, places them 10 pixels apart from
    // the first one's left edge with the given widths, and widens the dialog to fit.
    void customise(const std::vector<std::string>& captions, const std::vector<int>& widths,
                   TModalResult default_result) {
        const int first_left = f_buttons.empty() ? 0 : f_buttons.front().button->x();
        int right = 0;
        for (size_t i = 0; i < f_buttons.size() && i < captions.size(); ++i) {
            QPushButton* button = f_buttons[i].button;
            button->setText(qt_text(captions[i]));
            QRect r = button->geometry();
            if (i > 0)
                r.moveLeft(right + 10);
            if (i < widths.size() && widths[i] > 0)
                r.setWidth(widths[i]);
            button->setGeometry(r);
            right = r.x() + r.width();
            button->setDefault(f_buttons[i].result == default_result);
            if (f_buttons[i].result == default_result)
                f_focus = button;
        }
        if (f_client_width < right + first_left)
            f_client_width = right + first_left;
    }

    TModalResult exec() {
        f_dialog.setFixedSize(f_client_width, f_client_height);
        place_over_owner(f_dialog);
        QPushButton* focus = f_focus;
        if (!focus)
            for (const Button& b : f_buttons)
                if (b.button->isDefault())
                    focus = b.button;
        if (focus)
            focus->setFocus();
        const int result = f_dialog.exec();
        return result == 0 ? f_escape_result : static_cast<TModalResult>(result);
    }

private:
    struct Button {
        QPushButton* button;
        TModalResult result;
    };
    QDialog f_dialog;
    std::vector<Button> f_buttons;
    QPushButton* f_focus = nullptr;
    int f_client_width = 0;
    int f_client_height = 0;
    TModalResult f_escape_result = mrCancel;
};

} // namespace

TModalResult message_dialog_custom_buttons(const std::string& message, TMsgDlgType kind,
                                           const TMsgDlgButtons& buttons,
                                           const std::vector<std::string>& captions,
                                           const std::vector<int>& widths, TModalResult default_result) {
    MessageDialog dialog(message, kind, buttons, resolve_default_button(buttons, std::nullopt));
    dialog.customise(captions, widths, default_result);
    return dialog.exec();
}

void enable_panel_and_children(QWidget* panel, bool enabled) {
    if (!panel)
        return;
    for (QWidget* child : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        enable_panel_and_children(child, enabled);
    panel->setEnabled(enabled);
}

namespace {

// How soon after a step whose dialog showed the next one shows its dialog at once.
constexpr qint64 kFollowingStepMs = 1000;

} // namespace

QtNotifier::QtNotifier() {
    track_acted_windows();
}
QtNotifier::~QtNotifier() = default;

void QtNotifier::ShowMessage(const std::string& text) {
    show_message_box(QApplication::applicationDisplayName().toStdString(), text);
}

TModalResult QtNotifier::MessageDlg(const std::string& message, TMsgDlgType kind,
                                    const TMsgDlgButtons& buttons, TMsgDlgBtn default_button) {
    MessageDialog dialog(message, kind, buttons, default_button);
    return dialog.exec();
}

TModalResult QtNotifier::MessageDlgCaptions(const std::string& message, TMsgDlgType kind,
                                            const TMsgDlgButtons& buttons,
                                            const std::vector<std::string>& captions,
                                            TMsgDlgBtn default_button) {
    return message_dialog_custom_buttons(message, kind, buttons, captions, {},
                                         modal_result_of(default_button));
}

bool QtNotifier::Progress(const std::string& text, int percent) {
    if (!f_progress) {
        // A window of its own, owned here alone: no other window's end can take it away.
        f_progress = std::make_unique<QProgressDialog>();
        // The step's gate keeps the user's input from the other windows. A modal dialog would
        // also have the platform drop, unseen, a close asked of them while it shows.
        f_progress->setWindowModality(Qt::NonModal);
        f_progress->setRange(0, 100);
        f_progress->setAutoReset(false);
        f_progress->setAutoClose(false);
        // Work that cannot stop half way offers no Cancel.
        if (progress_cancel_offered())
            f_progress->setCancelButtonText(QStringLiteral("Cancel"));
        else
            f_progress->setCancelButton(nullptr);
        // Above the window it works for, as a child would be, which a click there does not hide:
        // the modal form the work runs in, when there is one.
        stay_above(*f_progress, window_worked_for(f_progress.get()));
        f_cancelled = false;
        f_closeHold = std::make_unique<UsersCloseHold>();
        // The work goes on from a step whose dialog was on the screen: no gap without one.
        if (f_shownStepEnded.isValid() && f_shownStepEnded.elapsed() < kFollowingStepMs)
            f_progress->setMinimumDuration(0);
    }
    // Once cancelled the dialog stays hidden until the work ends.
    if (!f_cancelled) {
        f_progress->setLabelText(qt_text(text));
        f_progress->setValue(std::clamp(percent, 0, 100));
    }
    {
        const ProgressEventGate gate(f_progress.get());
        QCoreApplication::processEvents();
    }
    // What ran meanwhile may have ended the display: the work then goes on without it. A step
    // without Cancel goes on when its dialog is closed.
    if (f_progress && f_progress->wasCanceled() && progress_cancel_offered())
        f_cancelled = true;
    return !f_cancelled;
}

void QtNotifier::ProgressEnd() {
    if (f_progress && f_progress->isVisible())
        f_shownStepEnded.start();
    else
        f_shownStepEnded.invalidate();
    f_progress.reset();
    f_cancelled = false;
    f_closeHold.reset();
}

void QtNotifier::ProcessMessages() {
    // Inside a progress step its gate holds here as well.
    if (f_progress) {
        const ProgressEventGate gate(f_progress.get());
        QCoreApplication::processEvents();
        return;
    }
    QCoreApplication::processEvents();
}

void QtNotifier::Notice(const std::string& text) {
    auto* box = new QMessageBox(QMessageBox::Warning, QApplication::applicationDisplayName(),
                                message_text(text), QMessageBox::Ok, message_owner());
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::NonModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
}

void QtNotifier::BeginBusy() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtNotifier::EndBusy() {
    QApplication::restoreOverrideCursor();
}

} // namespace tv
