/*
 * Takes a picture from a dropped file, the clipboard or the caller, keeps it in f_Bitmap as 32-bit
 * ARGB and shows it as the background of a drawing control. Loading and showing are separate
 * steps: the loaders change f_Bitmap, and ShowPicture copies it into the editor. f_ok is cleared
 * on each showing and set by the button before the window closes.
 */
#include "view/windows/form_import_picture.h"

#include "platform/notifier.h"
#include "settings/tarvano_software.h"
#include "view/drawing2d/graphic_editor32.h"
#include "view/render/guarded.h"
#include "view/window_placement.h"

#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace tv {

namespace {

// The key under which the destructor stores the placement; it has to match the
// confFormImportPicture member that the constructor reads.
constexpr const char* kImportPictureRecordName = "confFormImportPicture";
constexpr int kImportPictureWidth = 635;
constexpr int kImportPictureHeight = 341;
// The least range the drawing shows, so that a small picture keeps its size on screen.
constexpr int kImportPictureMinRange = 300;

} // namespace

TFormImportPicture::TFormImportPicture(QWidget* p_parent) : QDialog(p_parent) {
    setObjectName("FormImportPicture");
    setWindowTitle("Import picture");
    auto* layout = new QVBoxLayout(this);
    f_label = new QLabel(
        "Drag and drop a picture file here or copy and paste a picture from the clipboard using <ctrl>+<V>",
        this);
    f_label->setObjectName("Label1");
    f_label->setTextFormat(Qt::PlainText);
    layout->addWidget(f_label);
    f_graphicEditor = new TGraphicEditor32(this);
    f_graphicEditor->setObjectName("GraphicEditor32Picture");
    // The editor serves as a plain picture viewer here: grid, axes, frame and margin are off, and
    // the ranges are fixed because ShowPicture sets them itself.
    f_graphicEditor->SetRepereRelatif(false);
    f_graphicEditor->SetFixedRanges(true);
    f_graphicEditor->SetOrthonorme(true);
    f_graphicEditor->SetDessinerLaGrille(false);
    f_graphicEditor->SetDessinerLesAxes(false);
    f_graphicEditor->SetDessinerUnCadre(false);
    f_graphicEditor->SetMarge(0);
    f_graphicEditor->SetCouleurFond(0xFFFFFFFFu);
    layout->addWidget(f_graphicEditor, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    f_buttonOK = new QPushButton("    &OK    ", this);
    f_buttonOK->setObjectName("ButtonOK");
    buttons->addWidget(f_buttonOK);
    layout->addLayout(buttons);
    connect(f_buttonOK, &QPushButton::clicked, this, [this] { ButtonOKClick(); });

    resize(kImportPictureWidth, kImportPictureHeight);
    const WindowBounds bounds =
        window_bounds_from_record(tarvano_software().GetSettings().f_config.confWindows.confFormImportPicture,
                                  {390, 53, kImportPictureWidth, kImportPictureHeight});
    // Only the place is kept; the size stays the design size.
    move(bounds.left, bounds.top);
    // Until a picture is taken f_Bitmap is an empty image; ShowPicture then falls back to the
    // minimum range.
    f_Bitmap = QImage(0, 0, QImage::Format_ARGB32);
    setAcceptDrops(true);
}

TFormImportPicture::~TFormImportPicture() {
    // Drops are refused first, so none is taken while the window is being torn down.
    setAcceptDrops(false);
    run_guarded("", "storing the window placement", [this] {
        tarvano_software().GetSettings().SetConfigWindow(kImportPictureRecordName, width(), height(), y(),
                                                         x(), isVisible());
    });
}

bool TFormImportPicture::LoadPicture(const std::string& p_fileName) {
    QImageReader reader(QString::fromStdString(p_fileName));
    // Applies the orientation stored in the file, so that a photograph taken with the camera
    // turned comes out upright.
    reader.setAutoTransform(true);
    QImage picture = reader.read();
    if (picture.isNull()) {
        ShowMessage("Cannot read the picture " + p_fileName + ": " + reader.errorString().toStdString());
        return false;
    }
    // f_Bitmap is replaced only after a successful read, which is how a failed one leaves the
    // previous picture.
    f_Bitmap = picture.convertToFormat(QImage::Format_ARGB32);
    return true;
}

// The clipboard is asked twice: the mime data tells whether there is a picture at all, the image
// may still come back null. Only the first case gives a message.
void TFormImportPicture::LoadPictureFromClipboard() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* mime = clipboard != nullptr ? clipboard->mimeData() : nullptr;
    if (mime != nullptr && mime->hasImage()) {
        // A picture the clipboard cannot hand over leaves the previous one.
        const QImage picture = clipboard->image();
        if (!picture.isNull())
            f_Bitmap = picture.convertToFormat(QImage::Format_ARGB32);
    } else {
        ShowMessage("Error loading picture from clipboard!");
    }
    ShowPicture(true);
}

void TFormImportPicture::ShowPicture(bool p_reframe) {
    TGraphicEditor32& editor = *f_graphicEditor;
    editor.GetListeElements().vider();
    // A deep copy, so whatever the editor does to its background leaves the picture returned by
    // GetBitmap untouched.
    editor.GetBitmapFond() = f_Bitmap.copy();
    // The other background images are emptied, so that none set for an earlier picture remains
    // beside the new one.
    editor.GetBitmapFondHD() = QImage();
    editor.GetBitmapFondHD2() = QImage();
    editor.GetBitmapFondHD3() = QImage();
    editor.SetUseBitmapFond(true);
    // Offset, scale and angle go back to neutral, since values left from another picture would
    // displace this one.
    editor.SetBitmapFond_decX(0);
    editor.SetBitmapFond_decY(0);
    editor.SetBitmapFond_scaleX(1);
    editor.SetBitmapFond_scaleY(1);
    editor.SetBitmapFond_angleDeg(0);
    if (p_reframe) {
        editor.SetminXminY({0.0f, 0.0f});
        // Width and height are raised to the minimum separately: a 120 by 80 picture gets a range
        // of 300 by 300, an 800 by 200 one gets 800 by 300.
        editor.SetmaxXmaxY({static_cast<float>(std::max(f_Bitmap.width(), kImportPictureMinRange)),
                            static_cast<float>(std::max(f_Bitmap.height(), kImportPictureMinRange))});
    }
    editor.Retracer(p_reframe);
}

// The window comes to the front because the drop usually starts in another program. LoadPicture's
// result is not needed: after a failure, or with several files, the picture shown again is the
// previous one.
void TFormImportPicture::FilesDropped(const std::vector<std::string>& p_fileNames) {
    raise();
    activateWindow();
    if (p_fileNames.size() == 1)
        LoadPicture(p_fileNames.front());
    ShowPicture(true);
}

void TFormImportPicture::ButtonOKClick() {
    f_ok = true;
    close();
}

void TFormImportPicture::showEvent(QShowEvent* p_event) {
    QDialog::showEvent(p_event);
    f_ok = false;
    // The picture is redrawn at each showing, which is what makes one handed in through SetBitmap
    // while the window was hidden appear.
    run_guarded("", "showing the picture", [this] { ShowPicture(true); });
}

void TFormImportPicture::keyPressEvent(QKeyEvent* p_event) {
    // The platform's own paste shortcut is matched, not a fixed key. The event stops here when it
    // matches; other keys keep the dialog's usual handling.
    if (p_event->matches(QKeySequence::Paste)) {
        run_guarded("", "pasting a picture", [this] { LoadPictureFromClipboard(); });
        return;
    }
    QDialog::keyPressEvent(p_event);
}

// One local file among the dragged addresses is enough to accept. Whether it is a picture is found
// out when LoadPicture reads it.
void TFormImportPicture::dragEnterEvent(QDragEnterEvent* p_event) {
    const QMimeData* mime = p_event->mimeData();
    if (mime != nullptr && mime->hasUrls())
        for (const QUrl& url : mime->urls())
            if (url.isLocalFile()) {
                p_event->acceptProposedAction();
                return;
            }
    p_event->ignore();
}

void TFormImportPicture::dropEvent(QDropEvent* p_event) {
    // Addresses that are not local files are left out, so one local file dragged along with a web
    // address still counts as a single file for FilesDropped.
    std::vector<std::string> files;
    if (const QMimeData* mime = p_event->mimeData())
        for (const QUrl& url : mime->urls())
            if (url.isLocalFile())
                files.push_back(url.toLocalFile().toStdString());
    p_event->acceptProposedAction();
    run_guarded("", "taking a dropped picture", [&] { FilesDropped(files); });
}

} // namespace tv
