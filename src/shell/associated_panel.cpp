/*
 * Keeps a picture tab and an HTML tab in step with two members that callers fill, f_Bitmap and
 * f_HTMLStringList. Changing them alters nothing on screen until RefreshContent copies them into
 * the controls, which showing the panel or pasting also does. The text control has its own
 * document, which answers resource requests itself. Size and place are read from the settings when
 * the panel is built and written back when it is destroyed.
 */
#include "shell/associated_panel.h"

#include "platform/notifier.h"
#include "settings/tarvano_software.h"
#include "view/drawing2d/graphic_editor32.h"
#include "view/window_placement.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QMimeData>
#include <QMouseEvent>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace tv {

namespace {

constexpr const char* kAssociatedPanelRecord = "confFormTNViewerAssociatedInformationPanel";
constexpr WindowBounds kAssociatedPanelDefaultBounds{300, 100, 360, 480};
constexpr int kLeftStripWidth = 3;

} // namespace

// The base class, which could go on to the browser and to files, is not called. A refused address
// gets a valid variant holding a null image.
QVariant AssociatedTextDocument::loadResource(int p_type, const QUrl& p_name) {
    f_requested.append(p_name);
    // Nothing is fetched from a server or read from a file: only a picture embedded in the text
    // ("data:...;base64,...") is shown.
    if (p_type != QTextDocument::ImageResource || p_name.scheme() != "data")
        return QVariant(QImage());
    // For "data:image/png;base64,iVBO" the path is "image/png;base64,iVBO": the comma is at index
    // 16 and the 16 characters before it end with ";base64".
    const QString path = p_name.path();
    const qsizetype comma = path.indexOf(',');
    if (comma < 0 || !path.left(comma).endsWith(";base64"))
        return QVariant(QImage());
    // The format is told from the decoded bytes, not from the media type before the comma; bytes
    // that form no known picture give a null image.
    return QVariant(QImage::fromData(QByteArray::fromBase64(path.mid(comma + 1).toLatin1())));
}

AssociatedTextBrowser::AssociatedTextBrowser(QWidget* p_parent) : QTextBrowser(p_parent) {
    f_document = new AssociatedTextDocument(this);
    setDocument(f_document);
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

TFormTNViewerAssociatedInformationPanel::TFormTNViewerAssociatedInformationPanel(QWidget* p_parent)
    : QWidget(p_parent, Qt::Window) {
    setObjectName("FormTNViewerAssociatedInformationPanel");
    setWindowTitle("Associated information");
    const WindowBounds bounds = window_bounds_from_record(
        tarvano_software().GetSettings().f_config.confWindows.confFormTNViewerAssociatedInformationPanel,
        kAssociatedPanelDefaultBounds);
    // Qt holds back the resize event of a widget not yet shown, so resizeEvent, which uses
    // f_close, runs only once the button exists.
    resize(bounds.width, bounds.height);
    move(bounds.left, bounds.top);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    f_leftStrip = new QWidget(this);
    f_leftStrip->setObjectName("PanelLeftStrip");
    f_leftStrip->setFixedWidth(kLeftStripWidth);
    f_leftStrip->setCursor(Qt::SizeHorCursor);
    f_leftStrip->installEventFilter(this);
    row->addWidget(f_leftStrip);

    f_pages = new QTabWidget(this);
    f_pages->setObjectName("PageControl");
    // Made without a parent: addTab hands the control to the tab widget, which then owns it. The
    // same goes for f_text.
    f_picture = new TGraphicEditor32();
    f_picture->setObjectName("GraphicEditorPicture");
    // The picture alone, whole and undistorted in the range that showing it sets, in drawing
    // units of its own pixels: the control's relative frame (a chord from 0 to 1) would make one
    // pixel fill the page.
    f_picture->SetRepereRelatif(false);
    f_picture->SetFixedRanges(true);
    f_picture->SetOrthonorme(true);
    f_picture->SetDessinerLaGrille(false);
    f_picture->SetDessinerLesAxes(false);
    f_picture->SetDessinerLesAbscisses(false);
    f_picture->SetDessinerLesOrdonnees(false);
    f_picture->SetDessinerUnCadre(false);
    f_picture->SetMarge(0);
    f_picture->SetCouleurFond(0xFFFFFFFFu);
    f_pages->addTab(f_picture, "Picture");
    f_text = new AssociatedTextBrowser();
    f_text->setObjectName("TextBrowserHTML");
    f_pages->addTab(f_text, "Text");
    row->addWidget(f_pages, 1);

    // Left out of the row layout so that it can float over the pages; resizeEvent places it and
    // SetModeLectureSeule shows it.
    f_close = new QToolButton(this);
    f_close->setObjectName("ButtonClose");
    f_close->setText("x");
    f_close->setAutoRaise(true);
    f_close->setFixedSize(16, 16);
    f_close->hide();
    connect(f_close, &QToolButton::clicked, this, &QWidget::close);

    auto* paste = new QShortcut(QKeySequence::Paste, this);
    paste->setContext(Qt::WidgetWithChildrenShortcut);
    connect(paste, &QShortcut::activated, this, [this] { PasteFromClipboard(); });
}

TFormTNViewerAssociatedInformationPanel::~TFormTNViewerAssociatedInformationPanel() {
    try {
        // The order is height before width's counterpart in position: width, height, then top,
        // left. An exception must not leave a destructor, hence the catch.
        tarvano_software().GetSettings().SetConfigWindow(kAssociatedPanelRecord, width(), height(), y(), x(),
                                                         isVisible());
    } catch (const std::exception& e) {
        ShowMessage(e.what());
    }
}

// Changing a window flag hides a window that is already shown, so the caller must show the panel
// again afterwards.
void TFormTNViewerAssociatedInformationPanel::SetModeLectureSeule() {
    setWindowFlag(Qt::FramelessWindowHint, true);
    f_pages->tabBar()->hide();
    f_close->show();
    f_close->raise();
}

void TFormTNViewerAssociatedInformationPanel::RefreshContent(bool p_updateCadrage) {
    TGraphicEditor32& picture = *f_picture;
    picture.GetListeElements().vider();
    // The control gets its own copy of the pixels, so later changes to f_Bitmap stay out of it
    // until the next refresh.
    picture.GetBitmapFond() = f_Bitmap.copy();
    picture.SetBitmapFond_decX(0);
    picture.SetBitmapFond_decY(0);
    picture.SetBitmapFond_scaleX(1);
    picture.SetBitmapFond_scaleY(1);
    picture.SetBitmapFond_angleDeg(0);
    picture.SetUseBitmapFond(true);
    if (p_updateCadrage) {
        // The range is at least 300 each way, so a small picture is not blown up: 120 x 80 is
        // framed in 300 x 300, 1000 x 200 in 1000 x 300. A null picture has size 0 and also gets
        // 300 x 300.
        picture.SetminXminY({0.0f, 0.0f});
        picture.SetmaxXmaxY({static_cast<float>(std::max(f_Bitmap.width(), 300)),
                             static_cast<float>(std::max(f_Bitmap.height(), 300))});
    }
    picture.Retracer(p_updateCadrage);
    picture.update();
    // The lines are one HTML text, shown in place.
    std::string html;
    // An empty list gives an empty text, which clears the page.
    for (int i = 0; i < f_HTMLStringList.GetCount(); ++i)
        html += f_HTMLStringList[i] + "\n";
    f_text->setHtml(QString::fromStdString(html));
}

void TFormTNViewerAssociatedInformationPanel::PasteFromClipboard() {
    const QMimeData* clipboardData = QApplication::clipboard()->mimeData();
    if (clipboardData == nullptr || !clipboardData->hasImage()) {
        ShowMessage("Error loading picture from clipboard!");
    } else {
        // A picture that cannot be converted leaves the previous one.
        const QImage image =
            qvariant_cast<QImage>(clipboardData->imageData()).convertToFormat(QImage::Format_ARGB32);
        if (!image.isNull())
            f_Bitmap = image;
    }
    // Runs after a failed paste too, so the view is framed anew even when the picture has not
    // changed.
    RefreshContent(true);
}

void TFormTNViewerAssociatedInformationPanel::showEvent(QShowEvent* p_event) {
    QWidget::showEvent(p_event);
    // Picks up whatever was put in the members while the panel was hidden.
    RefreshContent(true);
}

// At the default width of 360 the 16-pixel button goes to x = 360 - 16 - 2 = 342.
void TFormTNViewerAssociatedInformationPanel::resizeEvent(QResizeEvent* p_event) {
    QWidget::resizeEvent(p_event);
    // The close button keeps to the top right corner.
    f_close->move(width() - f_close->width() - 2, 2);
    f_close->raise();
}

bool TFormTNViewerAssociatedInformationPanel::eventFilter(QObject* p_watched, QEvent* p_event) {
    if (p_watched != f_leftStrip)
        return QWidget::eventFilter(p_watched, p_event);
    auto* mouse = dynamic_cast<QMouseEvent*>(p_event);
    if (mouse == nullptr)
        return false;
    if (p_event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        // A window of its own is resized by the desktop; inside another window the panel follows
        // the drag with its right edge kept.
        if (isWindow() && windowHandle() != nullptr && windowHandle()->startSystemResize(Qt::LeftEdge))
            return true;
        // Reached when the desktop did not take over the resize. Otherwise f_dragging stays false
        // and the later moves and releases are passed on.
        f_dragging = true;
        f_dragStartX = static_cast<int>(mouse->globalPosition().x());
        f_dragStartGeometry = geometry();
        return true;
    }
    if (p_event->type() == QEvent::MouseMove && f_dragging) {
        // Global positions are used because the strip itself moves during the drag, and each move
        // is measured from the start geometry so that nothing adds up.
        const int shift = static_cast<int>(mouse->globalPosition().x()) - f_dragStartX;
        const int width = std::max(f_dragStartGeometry.width() - shift, minimumSizeHint().width());
        // QRect::right() is left + width - 1, hence the + 1. From left 100 and width 360, a drag
        // of 40 to the right gives width 320 and left 459 + 1 - 320 = 140: the right edge stays at
        // 460.
        setGeometry(f_dragStartGeometry.right() + 1 - width, f_dragStartGeometry.top(), width,
                    f_dragStartGeometry.height());
        return true;
    }
    if (p_event->type() == QEvent::MouseButtonRelease && f_dragging) {
        f_dragging = false;
        return true;
    }
    return false;
}

} // namespace tv
