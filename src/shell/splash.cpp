/*
 * Draws the program's picture in code and shows it in two windows, a splash that closes by itself
 * and an About dialog. The splash ends in one routine, reached from a timer or from an
 * application-wide event filter that notices a dialog being shown; that routine also runs the
 * optional repaint callback and schedules the window's deletion. The dialog's links go through a
 * replaceable handler, which starts out as the desktop opener with its check on the URL scheme.
 * Both windows take a mode flag that selects the variant of the picture.
 */
#include "shell/splash.h"

#include "shell/installation.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

namespace tv {

namespace {

// The picture's drawing coordinates are absolute and fitted to this size: the title box, for one,
// ends at x = 120 + 270 = 390 of 400. Change them together.
constexpr int kSplashWidth = 400;
constexpr int kSplashHeight = 134;
constexpr int kSplashInterval = 2000;

} // namespace

// Needs the GUI application to exist, as any QPixmap does. A new pixmap's content is undefined, so
// the gradient has to cover the whole rectangle before anything else is drawn.
QPixmap program_picture(bool p_companion) {
    QPixmap pixmap(kSplashWidth, kSplashHeight);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient panel(0, 0, 0, kSplashHeight);
    panel.setColorAt(0, p_companion ? QColor(38, 70, 60) : QColor(24, 52, 96));
    panel.setColorAt(1, p_companion ? QColor(20, 40, 34) : QColor(12, 28, 56));
    p.fillRect(pixmap.rect(), panel);
    // A sail on its mast at the left.
    p.setPen(QPen(QColor(200, 205, 215), 3));
    p.drawLine(46, 14, 46, 118);
    QPainterPath sail;
    sail.moveTo(50, 16);
    sail.quadTo(88, 64, 96, 112);
    sail.lineTo(50, 112);
    sail.closeSubpath();
    p.setPen(QPen(QColor(170, 180, 195), 1));
    p.setBrush(QColor(236, 240, 246));
    p.drawPath(sail);
    QFont title("Sans", 20, QFont::Bold);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(120, 22, 270, 56), Qt::AlignLeft | Qt::AlignVCenter,
               p_companion ? QStringLiteral("Morvel") : QString::fromLatin1(kProgramTitle));
    QFont line("Sans", 10);
    p.setFont(line);
    p.setPen(QColor(190, 200, 215));
    p.drawText(QRect(122, 80, 270, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromLatin1(kMakerName) + (p_companion ? " sail projects" : " sail project viewer"));
    return pixmap;
}

// Returns false for a refused URL, otherwise what the desktop service reports. QUrl lowercases the
// scheme, so "HTTPS:" passes the comparison too.
bool open_url_with_desktop(const std::string& p_url) {
    const QUrl url(QString::fromStdString(p_url));
    // Only the maker's web pages and new e-mails are opened: never a file or a program.
    if (!url.isValid() || (url.scheme() != "https" && url.scheme() != "mailto"))
        return false;
    return QDesktopServices::openUrl(url);
}

TFormSplashTNViewer::TFormSplashTNViewer(QWidget* p_parent)
    : QWidget(p_parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("FormSplashTNViewer");
    setFixedSize(kSplashWidth, kSplashHeight);
    f_picture = new QLabel(this);
    f_picture->setObjectName("ImageSplash");
    f_picture->setGeometry(0, 0, kSplashWidth, kSplashHeight);
    // Must follow the creation of the label, which it fills.
    SetModeAgent(false);
    f_closeTimer.setSingleShot(true);
    f_closeTimer.setInterval(kSplashInterval);
    connect(&f_closeTimer, &QTimer::timeout, this, [this] { CloseSplash(); });
    // The interval runs from construction, not from the first show.
    f_closeTimer.start();
    // On the application object the filter sees events of other windows too, which is how a dialog
    // opened elsewhere is noticed.
    QCoreApplication::instance()->installEventFilter(this);
}

void TFormSplashTNViewer::SetModeAgent(bool p_isModeAgent) {
    f_modeAgent = p_isModeAgent;
    f_picture->setPixmap(program_picture(p_isModeAgent));
}

// The flag is set before anything else, so a second call, from the timer, the queued close or the
// callback, returns at once. Deletion is deferred because the call can come from the object's own
// timer; the splash must therefore be created with new.
void TFormSplashTNViewer::CloseSplash() {
    if (f_closing)
        return;
    f_closing = true;
    QCoreApplication::instance()->removeEventFilter(this);
    f_closeTimer.stop();
    close();
    if (f_repaintView)
        f_repaintView();
    deleteLater();
}

// Returns false on every path, so the watched event still reaches its receiver. After hide() the
// visibility test fails, and a second dialog queues no further close.
bool TFormSplashTNViewer::eventFilter(QObject* p_watched, QEvent* p_event) {
    if (p_event->type() != QEvent::Show || f_closing || !isVisible())
        return false;
    const auto* window = qobject_cast<const QWidget*>(p_watched);
    // Show events also arrive for objects that are not widgets, where the cast gives null.
    if (window == nullptr || window == this || !window->isWindow() || window->windowType() != Qt::Dialog)
        return false;
    // Out of the way before the dialog is drawn; the rest of the close from the event loop.
    hide();
    // Waiting for the event loop keeps the filter's removal and the repaint callback out of the
    // dialog's own Show event. With this as context, the call is dropped if the splash is deleted
    // first.
    QTimer::singleShot(0, this, [this] { CloseSplash(); });
    return false;
}

void TFormSplashTNViewer::showEvent(QShowEvent* p_event) {
    QWidget::showEvent(p_event);
    const QWidget* over = parentWidget();
    const QRect area = over != nullptr ? over->frameGeometry() : QRect();
    // Centres on the parent's frame: one at (0, 0) sized 1000 x 800 has its centre at (499, 399),
    // which puts the splash at (299, 332). Without a parent the position is left alone.
    if (!area.isEmpty())
        move(area.center() - QPoint(width() / 2, height() / 2));
}

void TFormSplashTNViewer::mousePressEvent(QMouseEvent* p_event) {
    // The picture is the caption: pressing on it lets the user drag the window.
    if (p_event->button() == Qt::LeftButton && windowHandle() != nullptr)
        windowHandle()->startSystemMove();
    QWidget::mousePressEvent(p_event);
}

TFormTNViewerAPropos::TFormTNViewerAPropos(QWidget* p_parent) : QDialog(p_parent) {
    setObjectName("FormTNViewerAPropos");
    setWindowTitle("About...");
    f_openUrl = open_url_with_desktop;
    auto* layout = new QVBoxLayout(this);
    f_picture = new QLabel(this);
    f_picture->setObjectName("ImageAbout");
    f_picture->setFixedSize(kSplashWidth, kSplashHeight);
    layout->addWidget(f_picture);
    f_name = new QLabel(QString::fromLatin1(kMakerName), this);
    f_name->setObjectName("LabelMakerName");
    QFont bold = f_name->font();
    bold.setBold(true);
    f_name->setFont(bold);
    layout->addWidget(f_name);
    f_address = new QLabel(QString::fromUtf8(kMakerPostalAddress), this);
    f_address->setObjectName("LabelMakerAddress");
    // A hidden label takes no room in the layout, so an empty address leaves no gap.
    f_address->setVisible(!f_address->text().isEmpty());
    layout->addWidget(f_address);
    f_version = new QLabel(this);
    f_version->setObjectName("LabelVersion");
    layout->addWidget(f_version);

    // Both strings are escaped because they are placed inside HTML. The handler is looked up at
    // each click, so replacing it later also affects links already made; an empty one makes the
    // click do nothing.
    auto make_link = [this, layout](const char* p_name, const QString& p_url, const QString& p_text) {
        auto* link = new QLabel(
            QStringLiteral("<a href=\"%1\">%2</a>").arg(p_url.toHtmlEscaped(), p_text.toHtmlEscaped()), this);
        link->setObjectName(p_name);
        link->setTextFormat(Qt::RichText);
        link->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        link->setCursor(Qt::PointingHandCursor);
        connect(link, &QLabel::linkActivated, this, [this](const QString& p_href) {
            if (f_openUrl)
                f_openUrl(p_href.toStdString());
        });
        layout->addWidget(link);
        return link;
    };
    f_site = make_link("LabelSite", QString::fromLatin1(kMakerSite), QString::fromLatin1(kMakerSite));
    f_mail = make_link("LabelMail", QStringLiteral("mailto:") + QString::fromLatin1(kSupportAddress),
                       QString::fromLatin1(kSupportAddress));

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    f_close = new QPushButton("Close", this);
    f_close->setObjectName("ButtonClose");
    f_close->setDefault(true);
    buttons->addWidget(f_close);
    layout->addLayout(buttons);
    connect(f_close, &QPushButton::clicked, this, &QDialog::accept);
    SetModeAgent(false);
}

void TFormTNViewerAPropos::SetModeAgent(bool p_isModeAgent) {
    f_picture->setPixmap(program_picture(p_isModeAgent));
}

void TFormTNViewerAPropos::SetVersionText(const std::string& p_text) {
    // The label breaks lines at line feeds.
    f_version->setText(QString::fromStdString(p_text).replace("\r\n", "\n"));
}

} // namespace tv
