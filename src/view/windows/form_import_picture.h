// The picture import window: takes a picture from one dropped file or from the clipboard (Ctrl+V)
// and shows it; the caller shows the window, then reads f_ok (closed with OK) and GetBitmap.
#pragma once

#include <QDialog>
#include <QImage>

#include <string>
#include <vector>

class QDragEnterEvent;
class QDropEvent;
class QKeyEvent;
class QLabel;
class QPushButton;
class QShowEvent;

namespace tv {

class TGraphicEditor32;

class TFormImportPicture : public QDialog {
public:
    explicit TFormImportPicture(QWidget* p_parent = nullptr);
    ~TFormImportPicture() override;
    TFormImportPicture(const TFormImportPicture&) = delete;
    TFormImportPicture& operator=(const TFormImportPicture&) = delete;

    // The picture taken (32-bit ARGB); the window keeps it.
    const QImage& GetBitmap() const { return f_Bitmap; }
    // A picture handed in to be edited; shown at the next showing.
    void SetBitmap(const QImage& p_picture) {
        f_Bitmap = p_picture.isNull() ? QImage(0, 0, QImage::Format_ARGB32)
                                      : p_picture.convertToFormat(QImage::Format_ARGB32);
    }
    // Reads the picture file; one that does not read is told to the user and the previous picture
    // stays. True when it was read.
    bool LoadPicture(const std::string& p_fileName);
    // The clipboard's picture; without one the user is told "Error loading picture from
    // clipboard!". The picture is shown again in either case.
    void LoadPictureFromClipboard();
    // The picture as the drawing's background, with p_reframe the drawing's range fitted to it
    // (at least 300 by 300), then redrawn.
    void ShowPicture(bool p_reframe);
    // Files dropped on the window: exactly one is loaded, several load none; shown again then.
    void FilesDropped(const std::vector<std::string>& p_fileNames);
    void ButtonOKClick();

    bool f_ok = false;

    // ---- controls, by their names ----
    TGraphicEditor32* GetGraphicEditor32Picture() const { return f_graphicEditor; }
    QPushButton* GetButtonOK() const { return f_buttonOK; }

protected:
    void showEvent(QShowEvent* p_event) override;
    void keyPressEvent(QKeyEvent* p_event) override;
    void dragEnterEvent(QDragEnterEvent* p_event) override;
    void dropEvent(QDropEvent* p_event) override;

private:
    QImage f_Bitmap;
    TGraphicEditor32* f_graphicEditor = nullptr;
    QLabel* f_label = nullptr;
    QPushButton* f_buttonOK = nullptr;
};

} // namespace tv
