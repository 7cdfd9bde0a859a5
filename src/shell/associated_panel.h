// The panel that shows the picture or the HTML text attached to a project. The text is shown
// without scripts, and nothing is fetched from outside: only pictures embedded as "data:"
// addresses are loaded, and links open nothing.
#pragma once

#include "platform/string_list.h"

#include <QImage>
#include <QTextBrowser>
#include <QTextDocument>
#include <QWidget>

class QTabWidget;
class QToolButton;

namespace tv {

class TGraphicEditor32;

// The HTML text of the "Text" page: it loads its resources itself, and only those embedded in it.
class AssociatedTextDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;
    // Every address the text asked for, loaded or not.
    QList<QUrl> f_requested;

protected:
    QVariant loadResource(int p_type, const QUrl& p_name) override;
};

// The HTML view of the "Text" page.
class AssociatedTextBrowser : public QTextBrowser {
public:
    explicit AssociatedTextBrowser(QWidget* p_parent = nullptr);
    const QList<QUrl>& GetRequested() const { return f_document->f_requested; }

private:
    AssociatedTextDocument* f_document = nullptr;
};

class TFormTNViewerAssociatedInformationPanel : public QWidget {
public:
    // Placed from its window entry (top 100, left 300 when none is stored).
    explicit TFormTNViewerAssociatedInformationPanel(QWidget* p_parent = nullptr);
    // Stores its width, visibility, left, top and height in the window entry.
    ~TFormTNViewerAssociatedInformationPanel() override;
    TFormTNViewerAssociatedInformationPanel(const TFormTNViewerAssociatedInformationPanel&) = delete;
    TFormTNViewerAssociatedInformationPanel&
    operator=(const TFormTNViewerAssociatedInformationPanel&) = delete;

    QImage& GetBitmap() { return f_Bitmap; }
    TStringList& GetHTMLStringList() { return f_HTMLStringList; }
    // No border, the close button shown and no page tabs.
    void SetModeLectureSeule();
    // Redraws the picture page (framed anew when asked) and reloads the text page.
    void RefreshContent(bool p_updateCadrage);
    // Ctrl+V: the clipboard's picture becomes the panel's.
    void PasteFromClipboard();

    QTabWidget* GetPages() const { return f_pages; }
    TGraphicEditor32* GetPictureControl() const { return f_picture; }
    AssociatedTextBrowser* GetTextBrowser() const { return f_text; }
    QToolButton* GetButtonClose() const { return f_close; }
    QWidget* GetLeftStrip() const { return f_leftStrip; }

    QImage f_Bitmap;
    TStringList f_HTMLStringList;

protected:
    void showEvent(QShowEvent* p_event) override;
    void resizeEvent(QResizeEvent* p_event) override;
    bool eventFilter(QObject* p_watched, QEvent* p_event) override;

private:
    QTabWidget* f_pages = nullptr;
    TGraphicEditor32* f_picture = nullptr;
    AssociatedTextBrowser* f_text = nullptr;
    QToolButton* f_close = nullptr;
    QWidget* f_leftStrip = nullptr;
    // A drag of the left strip while the panel lies inside another window: the press's global x
    // and the panel's left edge and width then.
    bool f_dragging = false;
    int f_dragStartX = 0;
    QRect f_dragStartGeometry;
};

} // namespace tv
