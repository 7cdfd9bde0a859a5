/*
 * Paints small icons in code, so no image files are needed. Both public functions start from a
 * transparent 16 by 16 pixmap, draw with a painter in pixel coordinates, with y growing downwards,
 * and return the result as a QIcon. command_icon chooses by enumerator and shares measure between
 * its two ruler icons; sail_type_icon chooses by an index from 0 to 5.
 */
#include "shell/command_icons.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace tv {

namespace {

void measure(QPainter& p, const char* p_text) {
    p.setPen(QPen(QColor(90, 70, 20), 1));
    p.setBrush(QColor(230, 190, 90));
    p.drawRect(1, 9, 14, 5);
    // Ticks at x = 3, 6, 9 and 12, from the ruler's top edge down to y = 11.
    for (int x = 3; x < 15; x += 3)
        p.drawLine(x, 9, x, 11);
    QFont font = p.font();
    // The size is in pixels, not points, so it does not grow with the screen resolution; only 9
    // pixels are free above the ruler.
    font.setPixelSize(8);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(30, 30, 30));
    p.drawText(QRect(0, 0, 16, 9), Qt::AlignCenter, p_text);
}

} // namespace

QIcon command_icon(CommandIcon p_icon) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QPen outline(QColor(40, 40, 60), 1);
    switch (p_icon) {
    case CommandIcon::Materials:
        p.setPen(outline);
        p.setBrush(QColor(200, 60, 60));
        p.drawRect(1, 1, 6, 6);
        p.setBrush(QColor(60, 160, 60));
        p.drawRect(9, 1, 6, 6);
        p.setBrush(QColor(60, 90, 200));
        p.drawRect(1, 9, 6, 6);
        p.setBrush(QColor(230, 200, 60));
        p.drawRect(9, 9, 6, 6);
        break;
    case CommandIcon::Spreadsheet:
        p.setPen(outline);
        p.setBrush(Qt::white);
        p.drawRect(1, 2, 14, 12);
        for (int y = 6; y < 14; y += 4)
            p.drawLine(1, y, 15, y);
        p.drawLine(6, 2, 6, 14);
        break;
    case CommandIcon::Shadows:
        p.setPen(QPen(QColor(220, 150, 20), 1.5));
        for (int i = 0; i < 8; ++i) {
            // save and restore undo the shift and the turn of each ray. Without them the
            // transforms would add up, and the second ray would already start from a centre moved
            // twice.
            p.save();
            p.translate(8, 8);
            p.rotate(45.0 * i);
            p.drawLine(0, 5, 0, 7);
            p.restore();
        }
        p.setBrush(QColor(250, 200, 40));
        p.drawEllipse(QPointF(8, 8), 3.5, 3.5);
        break;
    case CommandIcon::Clipboard:
        p.setPen(outline);
        p.setBrush(QColor(90, 90, 100));
        p.drawRoundedRect(1, 4, 14, 10, 2, 2);
        p.drawRect(5, 2, 6, 3);
        p.setBrush(QColor(170, 200, 230));
        p.drawEllipse(QPointF(8, 9), 3, 3);
        break;
    case CommandIcon::Measure3D:
        measure(p, "3D");
        break;
    case CommandIcon::Measure2D:
        measure(p, "2D");
        break;
    case CommandIcon::RigStructure:
        p.setPen(outline);
        p.drawLine(3, 3, 3, 13);
        p.drawLine(3, 7, 8, 7);
        p.drawLine(3, 13, 8, 13);
        p.setBrush(QColor(120, 160, 210));
        p.drawRect(1, 1, 4, 4);
        p.drawRect(8, 5, 6, 4);
        p.drawRect(8, 11, 6, 4);
        break;
    case CommandIcon::SailChart:
        p.setPen(outline);
        p.setBrush(Qt::white);
        p.drawRect(1, 1, 14, 14);
        p.setBrush(QColor(120, 180, 240));
        // drawPie counts in sixteenths of a degree, counter-clockwise from three o'clock. The
        // square is centred on (4, 12) with radius 10, so 90 degrees sweep from (14, 12) up to (4,
        // 2). The 35 degree sector is painted over its lower part.
        p.drawPie(QRectF(-6, 2, 20, 20), 0, 90 * 16);
        p.setBrush(QColor(240, 170, 110));
        p.drawPie(QRectF(-6, 2, 20, 20), 0, 35 * 16);
        break;
    case CommandIcon::Picture:
        p.setPen(outline);
        p.setBrush(QColor(170, 210, 240));
        p.drawRect(1, 2, 14, 12);
        p.setBrush(QColor(80, 150, 70));
        p.drawPolygon(QPolygon({QPoint(1, 14), QPoint(6, 7), QPoint(10, 11), QPoint(12, 9), QPoint(15, 14)}));
        break;
    case CommandIcon::Text:
        p.setPen(outline);
        p.setBrush(Qt::white);
        p.drawRect(2, 1, 12, 14);
        for (int y = 4; y < 14; y += 3)
            p.drawLine(4, y, 12, y);
        break;
    }
    return QIcon(pixmap);
}

QIcon sail_type_icon(int p_index) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    // An index outside 0 to 5 gives a blank icon of the normal size, not a null one.
    if (p_index < 0 || p_index > 5)
        return QIcon(pixmap);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QPen outline(QColor(40, 40, 60), 1);
    const QColor cloth(205, 220, 240);
    const QColor colored(240, 170, 110);
    // Handled apart from the switch because this picture has no mast, which is drawn for the other
    // indexes.
    if (p_index == 5) {
        // A book of boats.
        p.setPen(outline);
        p.setBrush(QColor(150, 90, 50));
        p.drawRect(2, 1, 12, 14);
        p.setBrush(cloth);
        p.drawPolygon(QPolygon({QPoint(8, 3), QPoint(8, 10), QPoint(4, 10)}));
        p.setBrush(QColor(60, 90, 160));
        p.drawPolygon(QPolygon({QPoint(3, 11), QPoint(13, 11), QPoint(11, 13), QPoint(5, 13)}));
        return QIcon(pixmap);
    }
    // The mast, then the sail of the type.
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.drawLine(QPointF(7.5, 1), QPointF(7.5, 15));
    p.setPen(outline);
    switch (p_index) {
    case 0:
        p.setBrush(cloth);
        p.drawPolygon(QPolygon({QPoint(8, 1), QPoint(8, 14), QPoint(2, 14)}));
        break;
    case 1:
        p.setBrush(cloth);
        p.drawPolygon(QPolygon({QPoint(8, 2), QPoint(15, 14), QPoint(8, 14)}));
        break;
    case 2: {
        QPainterPath path(QPointF(8, 1));
        // The control point lies outside the 16 pixels, but the curve does not reach it: its
        // rightmost point is at x = 14.75.
        path.quadTo(QPointF(17, 6), QPointF(14, 14));
        path.lineTo(QPointF(9, 12));
        path.closeSubpath();
        p.setBrush(colored);
        p.drawPath(path);
        break;
    }
    case 3:
        p.setBrush(QColor(110, 170, 230));
        // The chord starts at the bottom, -90 degrees, and turns 180 degrees counter-clockwise to
        // the top. That fills the right half of the ellipse, from x = 11 to x = 16.
        p.drawChord(QRectF(6, 1, 10, 14), -90 * 16, 180 * 16);
        break;
    case 4:
        p.setBrush(cloth);
        p.drawPolygon(QPolygon({QPoint(7, 5), QPoint(2, 1), QPoint(1, 14), QPoint(7, 14)}));
        break;
    default:
        break;
    }
    return QIcon(pixmap);
}

} // namespace tv
