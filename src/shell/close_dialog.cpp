/*
 * Runs a modal dialog with three or four buttons and hands back the chosen answer.
 * ExecuteCloseDialog builds the dialog for one question; Execute resets the answer, sets the texts
 * and the picture, has Place lay the widgets out and then blocks in exec. The button handlers
 * store their answer in f_answer before they end the dialog, and Execute reads it once exec
 * returns. The picture must be set before Place runs, because the layout depends on whether the
 * label has one.
 */
#include "shell/close_dialog.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>

namespace tv {

namespace {

constexpr int kMargin = 10;
constexpr int kPictureSide = 48;
constexpr int kButtonWidth = 150;
constexpr int kButtonHeight = 25;
constexpr int kButtonGap = 4;

// The pictures of the dialog, drawn here: a sail, a rig, or saving.
QPixmap close_picture(int p_kind) {
    QPixmap pixmap(kPictureSide, kPictureSide);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QPen outline(QColor(40, 40, 60), 2);
    switch (p_kind) {
    case 0: {
        QPainterPath sail;
        sail.moveTo(12, 4);
        // The control point (30, 20) pulls the edge outward: halfway along, the curve is at (28,
        // 21.5), where a straight edge would pass (26, 23).
        sail.quadTo(30, 20, 40, 42);
        sail.lineTo(12, 42);
        sail.closeSubpath();
        p.setPen(outline);
        p.setBrush(QColor(230, 236, 245));
        p.drawPath(sail);
        break;
    }
    case 1:
        p.setPen(QPen(QColor(60, 60, 70), 3));
        p.drawLine(24, 4, 24, 44);
        p.drawLine(24, 28, 38, 28);
        p.setPen(QPen(QColor(90, 90, 100), 1));
        p.drawLine(24, 6, 6, 44);
        p.drawLine(24, 6, 42, 44);
        break;
    case 2:
        p.setPen(outline);
        p.setBrush(QColor(60, 100, 170));
        p.drawRoundedRect(6, 6, 36, 36, 3, 3);
        p.setBrush(QColor(235, 235, 235));
        p.drawRect(13, 6, 22, 13);
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(12, 28, 24, 14);
        break;
    default:
        break;
    }
    return pixmap;
}

} // namespace

TFormCloseDialog::TFormCloseDialog(QWidget* p_parent) : QDialog(p_parent) {
    setObjectName("FormCloseDialog");
    f_picture = new QLabel(this);
    f_picture->setObjectName("ImagePicture");
    f_message = new QLabel(this);
    f_message->setObjectName("LabelMessage");
    f_message->setWordWrap(true);
    f_save = new QPushButton("&Save and close", this);
    f_save->setObjectName("ButtonSaveAndClose");
    f_closeWithout = new QPushButton("Close &without saving", this);
    f_closeWithout->setObjectName("ButtonCloseWithoutSaving");
    f_closeAll = new QPushButton("Close all without saving", this);
    f_closeAll->setObjectName("ButtonCloseAllWithoutSaving");
    f_cancel = new QPushButton("&Cancel", this);
    f_cancel->setObjectName("ButtonCancel");
    // QDialog lets the Enter key press an auto-default button. With the flag off, Enter does not
    // choose an answer that way.
    for (QPushButton* button : {f_save, f_closeWithout, f_closeAll, f_cancel})
        button->setAutoDefault(false);
    connect(f_save, &QPushButton::clicked, this, [this] {
        f_answer = kCloseAnswerSave;
        accept();
    });
    connect(f_closeWithout, &QPushButton::clicked, this, [this] {
        f_answer = kCloseAnswerWithoutSaving;
        accept();
    });
    connect(f_closeAll, &QPushButton::clicked, this, [this] {
        // The answer is the same as for closing one project; only the flag tells the two buttons
        // apart, so a caller has to look at both.
        f_answer = kCloseAnswerWithoutSaving;
        f_closeAllWithoutSavingPressed = true;
        accept();
    });
    connect(f_cancel, &QPushButton::clicked, this, [this] {
        f_answer = kCloseAnswerCancel;
        reject();
    });
}

void TFormCloseDialog::Place(bool p_showCloseAll) {
    const bool picture = !f_picture->pixmap().isNull();
    const int textLeft = kMargin + (picture ? kPictureSide + kMargin : 0);
    // Three button columns and four margins: 3 * 150 + 4 * 10 = 490. The message takes what the
    // picture leaves, 412 wide beside it and 470 without one.
    const int width = 3 * kButtonWidth + 4 * kMargin;
    f_picture->setGeometry(kMargin, kMargin, kPictureSide, kPictureSide);
    f_picture->setVisible(picture);
    f_message->setGeometry(textLeft, kMargin, width - textLeft - kMargin, kPictureSide);
    const int top = 2 * kMargin + kPictureSide;
    // "Close without saving" above "Close all without saving"; the two others as high as that
    // column.
    f_closeWithout->setGeometry(2 * kMargin + kButtonWidth, top, kButtonWidth, kButtonHeight);
    f_closeAll->setGeometry(2 * kMargin + kButtonWidth, top + kButtonHeight + kButtonGap, kButtonWidth,
                            kButtonHeight);
    f_closeAll->setVisible(p_showCloseAll);
    // With the second row the height is 2 * 25 + 4 = 54, so the outer buttons end level with it
    // and the dialog is 68 + 54 + 10 = 132 high. Without that row it is 103.
    const int height = p_showCloseAll ? 2 * kButtonHeight + kButtonGap : kButtonHeight;
    f_save->setGeometry(kMargin, top, kButtonWidth, height);
    f_cancel->setGeometry(3 * kMargin + 2 * kButtonWidth, top, kButtonWidth, height);
    setFixedSize(width, top + height + kMargin);
}

int TFormCloseDialog::Execute(const std::string& p_caption, const std::string& p_message, bool p_showCloseAll,
                              int p_pictureKind, bool& pv_closeAll) {
    // Both results are reset first, so the choice of an earlier run of the same dialog does not
    // show through when this one is closed without a button.
    f_answer = kCloseAnswerCancel;
    f_closeAllWithoutSavingPressed = false;
    f_message->setText(QString::fromStdString(p_message));
    setWindowTitle(QString::fromStdString(p_caption));
    f_picture->setPixmap(p_pictureKind >= 0 && p_pictureKind <= 2 ? close_picture(p_pictureKind) : QPixmap());
    Place(p_showCloseAll);
    // Closed by any other means, the answer stays "&Cancel".
    exec();
    pv_closeAll = f_closeAllWithoutSavingPressed;
    return f_answer;
}

CloseDialogAnswer ExecuteCloseDialog(const std::string& p_caption, const std::string& p_message,
                                     int p_pictureKind, bool p_showCloseAll, QWidget* p_parent) {
    TFormCloseDialog dialog(p_parent);
    CloseDialogAnswer result;
    result.answer =
        dialog.Execute(p_caption, p_message, p_showCloseAll, p_pictureKind, result.closeAllWithoutSaving);
    return result;
}

} // namespace tv
