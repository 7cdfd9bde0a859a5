/*
 * Draws the measuring sketches as new pixmaps with QPainter, from fixed pixel coordinates with y
 * growing downwards. Apart from the formula sheet, a picture function makes a white pixmap,
 * prepares the painter, draws the rig or sail outline and then lays red measuring lines over it.
 * No sheet values enter, so the sketches show where to measure and are not to scale. The helpers
 * leave the painter's pen, brush or font changed, so the order of calls decides how the next shape
 * looks. QPixmap needs the application object to exist before these functions are called.
 */
#include "geometry_forms/measuring_pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace tv {

namespace {

const QColor kSailColour(225, 236, 248);
const QColor kRigColour(70, 70, 70);
const QColor kMeasureColour(200, 40, 40);

// A new pixmap starts with undefined content, so the white fill has to come before the painter
// draws on it.
QPixmap blank_picture(int width, int height) {
    QPixmap picture(width, height);
    picture.fill(Qt::white);
    return picture;
}

// A measured distance: a thin line with a mark beside its middle.
void measure(QPainter& painter, QPointF from, QPointF to, const QString& mark, QPointF offset) {
    // The text point is the left end of the baseline, reached from the middle of the line by the
    // offset. For MLu in the mainsail rig the line (58, 320) to (58, 50) has its middle at (58,
    // 185), and the offset (-44, 0) starts the text at (14, 185). The painter is left with a red
    // pen, so a caller that draws rig parts or plain text next must set its own.
    painter.setPen(QPen(kMeasureColour, 1, Qt::DashLine));
    painter.drawLine(from, to);
    painter.setPen(kMeasureColour);
    painter.drawText((from + to) / 2 + offset, mark);
}

// Round caps let lines that meet at one point, such as mast and crane, join without a notch. The
// solid rig-coloured pen stays set afterwards, and some callers draw a circle with it.
void rig_line(QPainter& painter, QPointF from, QPointF to, qreal width) {
    painter.setPen(QPen(kRigColour, width, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(from, to);
}

// Antialiased lines, marks in bold.
void prepare(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    // The font is changed on a copy and set back, because the painter gives out its own font as
    // read-only.
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
}

// A mainsail outline: luff, head, the roach curve through its control point, and the foot.
void draw_mainsail(QPainter& painter, QPointF tack, QPointF luff_top, QPointF head_aft, QPointF roach,
                   QPointF clew) {
    QPainterPath sail(tack);
    sail.lineTo(luff_top);
    sail.lineTo(head_aft);
    // The curve is a quadratic Bezier that the roach point pulls outwards. Its middle is a quarter
    // of each end plus half of the control point: for (88, 60), (175, 170) and (200, 315) that is
    // (159.5, 178.75). To deepen the roach by 10 pixels at the middle, move the control point by
    // 20.
    sail.quadTo(roach, clew);
    // Closing the path draws the straight foot from the clew back to the tack.
    sail.closeSubpath();
    painter.setPen(QPen(kRigColour, 1));
    painter.setBrush(kSailColour);
    painter.drawPath(sail);
    // The brush is cleared so that shapes drawn later with this painter stay outlines.
    painter.setBrush(Qt::NoBrush);
}

} // namespace

QPixmap mainsail_rig_picture() {
    QPixmap picture = blank_picture(240, 380);
    QPainter painter(&picture);
    prepare(painter);
    const QPointF tack(70, 320);
    const QPointF clew(200, 315);
    const QPointF mast_top(70, 25);
    const QPointF crane_end(100, 25);
    // Mast, boom, crane and backstay.
    rig_line(painter, QPointF(70, 360), mast_top, 4);
    // The boom ends at x = 215 while the clew sits at x = 200. MF runs to the boom end and CM
    // marks the 15 pixels left over, so the three places must change together.
    rig_line(painter, tack, QPointF(215, 320), 3);
    rig_line(painter, mast_top, crane_end, 2);
    rig_line(painter, crane_end, QPointF(225, 360), 1);
    // The sail with its roach.
    draw_mainsail(painter, tack, QPointF(70, 62), QPointF(88, 60), QPointF(175, 170), clew);
    // The line stands 12 pixels forward of the mast to stay readable. It stops at y = 50, above
    // the head of the sail at 62, and HM marks that gap. Mark (6) covers the rest up to the
    // masthead at 25, so 270 pixels of MLu and 25 of (6) make up the 295 from tack to masthead.
    measure(painter, QPointF(58, 320), QPointF(58, 50), QStringLiteral("MLu"), QPointF(-44, 0));
    measure(painter, QPointF(70, 338), QPointF(215, 338), QStringLiteral("MF"), QPointF(-8, 16));
    measure(painter, QPointF(88, 60), clew, QStringLiteral("MLe"), QPointF(-34, 10));
    measure(painter, QPointF(80, 50), QPointF(80, 62), QStringLiteral("HM"), QPointF(14, 4));
    measure(painter, clew, QPointF(215, 315), QStringLiteral("CM"), QPointF(-6, -8));
    measure(painter, mast_top, crane_end, QStringLiteral("(4)"), QPointF(-8, -6));
    measure(painter, tack, QPointF(225, 360), QStringLiteral("(5)"), QPointF(-4, 24));
    measure(painter, QPointF(40, 50), QPointF(40, 25), QStringLiteral("(6)"), QPointF(-30, 4));
    // LR1 starts where LR2 ends, at (128, 188), so the two lines have to be moved together.
    measure(painter, QPointF(128, 188), QPointF(144, 178), QStringLiteral("LR1"), QPointF(8, 0));
    measure(painter, clew, QPointF(128, 188), QStringLiteral("LR2"), QPointF(10, 14));
    return picture;
}

// With no rig in the picture, the Lu, Le and Fo lines lie straight on the corners of the sail
// instead of beside it. The aft head point (80, 40) is written twice, once for the outline and
// once for Le, and both must agree.
QPixmap mainsail_floor_picture() {
    QPixmap picture = blank_picture(240, 380);
    QPainter painter(&picture);
    prepare(painter);
    const QPointF tack(50, 330);
    const QPointF head(60, 40);
    const QPointF clew(200, 320);
    draw_mainsail(painter, tack, head, QPointF(80, 40), QPointF(170, 160), clew);
    measure(painter, tack, head, QStringLiteral("Lu"), QPointF(-30, 0));
    measure(painter, QPointF(80, 40), clew, QStringLiteral("Le"), QPointF(-24, 10));
    measure(painter, tack, clew, QStringLiteral("Fo"), QPointF(-8, 22));
    measure(painter, QPointF(120, 170), QPointF(136, 160), QStringLiteral("LR1"), QPointF(8, 0));
    measure(painter, clew, QPointF(120, 170), QStringLiteral("LR2"), QPointF(10, 14));
    return picture;
}

QPixmap spinnaker_boat_picture() {
    QPixmap picture = blank_picture(260, 300);
    QPainter painter(&picture);
    prepare(painter);
    const QPointF mast_foot(170, 250);
    const QPointF hound(170, 40);
    const QPointF bow(40, 250);
    // Hull, mast, forestay and the pole.
    rig_line(painter, QPointF(20, 250), QPointF(240, 250), 3);
    rig_line(painter, mast_foot, QPointF(170, 30), 4);
    rig_line(painter, hound, bow, 1);
    rig_line(painter, QPointF(170, 200), QPointF(80, 190), 2);
    measure(painter, QPointF(185, 250), QPointF(185, 40), QStringLiteral("(1) I"), QPointF(6, 0));
    measure(painter, QPointF(40, 268), QPointF(170, 268), QStringLiteral("(2) J"), QPointF(-14, 16));
    // The measuring lines left the pen red, so it is set back before the pole is labelled as a
    // part of the rig.
    painter.setPen(kRigColour);
    painter.drawText(QPointF(76, 182), QStringLiteral("pole"));
    return picture;
}

QPixmap spinnaker_formulas_picture() {
    QPixmap picture = blank_picture(260, 150);
    QPainter painter(&picture);
    prepare(painter);
    painter.setPen(kRigColour);
    painter.drawText(QPointF(10, 24), QStringLiteral("Standard measurements:"));
    // The default font drops the bold set by prepare, so the heading must be drawn before this and
    // the formulas after it.
    painter.setFont(QFont());
    // Characters outside ASCII are given as UTF-8 bytes, which keeps them independent of the
    // source encoding, and fromUtf8 reads them back below. A hex escape swallows the hex digits
    // that follow it, so the next character must not be 0-9 or a letter from a to f.
    const char* const lines[] = {"SL = 0.95 \xc3\x97 \xe2\x88\x9a(I\xc2\xb2 + J\xc2\xb2)",
                                 "SF = 1.8 \xc3\x97 J", "SMG = 1.8 \xc3\x97 J",
                                 "Surface = 0.95 \xc3\x97 I \xc3\x97 1.8 \xc3\x97 J"};
    // Baselines fall at 52, 76, 100 and 124 in a picture 150 high. A fifth line would land at 148
    // and lose its descenders, so the picture must grow with the list.
    qreal y = 52;
    for (const char* line : lines) {
        painter.drawText(QPointF(20, y), QString::fromUtf8(line));
        y += 24;
    }
    return picture;
}

// The outline is the same for the eight tips, and the switch adds the one or two measurements of
// the tip asked for. Moving a corner point therefore affects several pictures at once.
QPixmap genoa_picture(GenoaTip p_tip) {
    QPixmap picture = blank_picture(260, 300);
    QPainter painter(&picture);
    prepare(painter);
    const QPointF mast_foot(70, 270);
    const QPointF mast_top(70, 20);
    const QPointF forestay_deck(210, 270);
    const QPointF tack(200, 258);
    const QPointF head(82, 40);
    const QPointF clew(95, 235);
    const QPointF car(80, 262);
    rig_line(painter, QPointF(20, 270), QPointF(245, 270), 2);
    rig_line(painter, mast_foot, mast_top, 4);
    rig_line(painter, mast_top, forestay_deck, 1);
    QPainterPath sail(tack);
    sail.lineTo(head);
    sail.lineTo(clew);
    sail.closeSubpath();
    painter.setPen(QPen(kRigColour, 1));
    painter.setBrush(kSailColour);
    painter.drawPath(sail);
    painter.setBrush(Qt::NoBrush);
    rig_line(painter, clew, car, 1);
    rig_line(painter, QPointF(60, 262), QPointF(120, 262), 3);
    // The track was just drawn with a pen 3 pixels wide. This sets a pen 1 pixel wide again for
    // the ring's circle, the one shape in the switch drawn without a pen of its own.
    painter.setPen(kRigColour);
    // There is no default case, so a tip without a case would come out as the bare outline.
    switch (p_tip) {
    case GenoaTip::TackRefIsTack:
        measure(painter, mast_top, tack, QStringLiteral("top to tack"), QPointF(8, 0));
        // The line keeps the tack's height of 258, so it shows the horizontal distance to the mast
        // at x = 70.
        measure(painter, tack, QPointF(70, 258), QStringLiteral("tack to mast"), QPointF(-30, -6));
        break;
    case GenoaTip::TackRefIsForestayDeck:
        measure(painter, mast_top, forestay_deck, QStringLiteral("top to deck att."), QPointF(8, 0));
        measure(painter, forestay_deck, mast_foot, QStringLiteral("deck att. to mast"), QPointF(-40, 14));
        break;
    case GenoaTip::ClewCarPosition:
        // The car is measured from the forward end of the track at x = 120, which must match the
        // track line drawn above.
        measure(painter, QPointF(120, 262), car, QStringLiteral("car"), QPointF(-8, 14));
        measure(painter, car, clew, QStringLiteral("clew margin"), QPointF(8, 0));
        break;
    case GenoaTip::ClewRingPosition:
        // The circle comes before the measuring lines because those would leave the pen red.
        painter.drawEllipse(QPointF(88, 250), 4, 4);
        measure(painter, QPointF(88, 250), clew, QStringLiteral("ring to clew"), QPointF(10, 4));
        // V goes straight down from the ring at 250 to the deck at 270.
        measure(painter, QPointF(88, 250), QPointF(88, 270), QStringLiteral("V"), QPointF(-14, 6));
        break;
    case GenoaTip::ClewTackRefDistanceA:
        measure(painter, tack, clew, QStringLiteral("tack to clew"), QPointF(-30, 16));
        break;
    case GenoaTip::ClewTackRefDistanceB:
        measure(painter, forestay_deck, clew, QStringLiteral("deck att. to clew"), QPointF(-40, 20));
        break;
    case GenoaTip::ClewLP: {
        // The foot of the perpendicular from the clew onto the luff.
        const QPointF luff = head - tack;
        const QPointF to_clew = clew - tack;
        // Projects the clew onto the luff, where t is the fraction of the way from tack to head.
        // With luff (-118, -218) and to_clew (-105, -23) this is 17404 / 61448, about 0.283, which
        // puts the foot near (166.6, 196.3). Head and tack must differ, or the division is by
        // zero.
        const qreal t = QPointF::dotProduct(to_clew, luff) / QPointF::dotProduct(luff, luff);
        measure(painter, clew, tack + t * luff, QStringLiteral("LP"), QPointF(-6, -8));
        break;
    }
    case GenoaTip::ClewFoot:
        // The same two points as ClewTackRefDistanceA, with another name and text position.
        measure(painter, tack, clew, QStringLiteral("Foot"), QPointF(-10, 16));
        break;
    }
    return picture;
}

QPixmap asymmetric_boat_picture() {
    QPixmap picture = blank_picture(300, 320);
    QPainter painter(&picture);
    prepare(painter);
    const QPointF mast_foot(60, 290);
    const QPointF head(66, 30);
    const QPointF tack(270, 280);
    const QPointF block(95, 282);
    const QPointF clew(120, 230);
    rig_line(painter, QPointF(20, 290), QPointF(240, 290), 2);
    rig_line(painter, QPointF(200, 288), QPointF(285, 280), 3);
    rig_line(painter, mast_foot, QPointF(60, 20), 4);
    QPainterPath sail(tack);
    // Two curves form the luff and the leech, and closing the path adds a straight foot. The luff
    // bows forward of the straight chord measured below: its middle is at (209, 122.5), the
    // chord's at (168, 155).
    sail.quadTo(QPointF(250, 90), head);
    sail.quadTo(QPointF(90, 150), clew);
    sail.closeSubpath();
    painter.setPen(QPen(kRigColour, 1));
    painter.setBrush(kSailColour);
    painter.drawPath(sail);
    painter.setBrush(Qt::NoBrush);
    rig_line(painter, clew, block, 1);
    // The circle takes its thin grey pen from the line just drawn and stays hollow because the
    // brush was cleared.
    painter.drawEllipse(block, 3, 3);
    measure(painter, head, tack, QStringLiteral("max luff chord"), QPointF(0, -8));
    // Head and tack are both measured from the block and from the mast foot, and the chord joins
    // them, so the five lines form two triangles on one side.
    measure(painter, block, head, QStringLiteral("block to head"), QPointF(-20, 0));
    measure(painter, block, tack, QStringLiteral("block to tack"), QPointF(-20, 18));
    measure(painter, head, mast_foot, QStringLiteral("head to mast base"), QPointF(-4, -40));
    measure(painter, tack, mast_foot, QStringLiteral("tack to mast base"), QPointF(20, 28));
    return picture;
}

QPixmap boat_dimensions_picture() {
    QPixmap picture = blank_picture(300, 360);
    QPainter painter(&picture);
    prepare(painter);
    const QPointF mast_foot(170, 300);
    const QPointF mast_top(170, 30);
    const QPointF hound(170, 70);
    const QPointF inner_hound(170, 120);
    const QPointF bow(40, 300);
    const QPointF inner_deck(100, 300);
    const QPointF sprit_end(10, 296);
    const QPointF boom_end(270, 270);
    // Hull, mast, boom, stays and bowsprit.
    rig_line(painter, QPointF(30, 300), QPointF(285, 300), 3);
    rig_line(painter, mast_foot, mast_top, 4);
    rig_line(painter, QPointF(170, 270), boom_end, 3);
    rig_line(painter, hound, bow, 1);
    rig_line(painter, inner_hound, inner_deck, 1);
    rig_line(painter, bow, sprit_end, 2);
    rig_line(painter, mast_top, sprit_end, 1);
    // The heights P, I, I1 and I2 stand at separate x positions around the mast so that the lines
    // do not cover each other. P starts at the boom (270), the others at the deck (300).
    measure(painter, QPointF(185, 270), QPointF(185, 40), QStringLiteral("P"), QPointF(4, 0));
    measure(painter, QPointF(170, 258), QPointF(270, 258), QStringLiteral("E"), QPointF(-4, -4));
    measure(painter, QPointF(155, 300), QPointF(155, 70), QStringLiteral("I"), QPointF(-12, -30));
    measure(painter, QPointF(40, 318), QPointF(170, 318), QStringLiteral("J"), QPointF(-4, 16));
    measure(painter, QPointF(140, 300), QPointF(140, 120), QStringLiteral("I1"), QPointF(4, 0));
    // J1 lies only 10 pixels above J, so its mark goes over the line instead of under it.
    measure(painter, QPointF(100, 308), QPointF(170, 308), QStringLiteral("J1"), QPointF(-6, -12));
    measure(painter, QPointF(200, 300), QPointF(200, 30), QStringLiteral("I2"), QPointF(4, 60));
    measure(painter, QPointF(10, 340), QPointF(170, 340), QStringLiteral("J2"), QPointF(-6, 16));
    measure(painter, QPointF(120, 290), QPointF(96, 185), QStringLiteral("LP"), QPointF(6, 0));
    return picture;
}

QPixmap rig_measurements_picture() {
    QPixmap picture = blank_picture(260, 480);
    QPainter painter(&picture);
    prepare(painter);
    const QPointF mast_foot(140, 440);
    const QPointF mast_top(150, 30);
    const QPointF bow(30, 420);
    const QPointF stern(245, 420);
    // Deck, roof, raked mast, boom, forestay with its sag, backstay, crane and shrouds.
    rig_line(painter, QPointF(20, 420), QPointF(250, 420), 3);
    rig_line(painter, QPointF(110, 420), QPointF(110, 405), 2);
    rig_line(painter, QPointF(110, 405), QPointF(185, 405), 2);
    rig_line(painter, QPointF(185, 405), QPointF(185, 420), 2);
    // The mast leans 10 pixels over its height of 410, and the fittings below carry x values
    // worked out from that. At the boom, y = 380, the mast is at 140 + 10 * 60 / 410, about 141;
    // at the upper spreader, y = 240, it is at about 145. Moving either mast end means working
    // these out again.
    rig_line(painter, mast_foot, mast_top, 4);
    rig_line(painter, QPointF(141, 380), QPointF(240, 385), 3);
    painter.setPen(QPen(kRigColour, 1));
    QPainterPath forestay(QPointF(149, 70));
    forestay.quadTo(QPointF(75, 260), bow);
    // This painter has had no brush set, so the open curve stays a line; with a brush the area up
    // to its chord would be filled.
    painter.drawPath(forestay);
    rig_line(painter, mast_top, QPointF(175, 30), 2);
    rig_line(painter, QPointF(175, 30), stern, 1);
    rig_line(painter, QPointF(148, 110), QPointF(168, 420), 1);
    rig_line(painter, QPointF(145, 240), QPointF(125, 240), 2);
    rig_line(painter, QPointF(143, 320), QPointF(120, 320), 2);
    // The vertical through the masthead shows the rake at the gooseneck.
    painter.setPen(QPen(kRigColour, 1, Qt::DotLine));
    painter.drawLine(mast_top, QPointF(150, 380));
    // Drawn 8 pixels above the boom so the boom does not hide it, from the mast at 141 to the
    // vertical at 150.
    measure(painter, QPointF(141, 372), QPointF(150, 372), QStringLiteral("Rake"), QPointF(10, 4));
    measure(painter, QPointF(100, 166), QPointF(112, 260), QStringLiteral("FC"), QPointF(-28, 0));
    measure(painter, QPointF(130, 405), QPointF(130, 380), QStringLiteral("BAS"), QPointF(-34, 4));
    measure(painter, QPointF(142, 428), QPointF(168, 428), QStringLiteral("CP"), QPointF(-8, 16));
    // H1 and H2 rise from the deck at 420 to the lower and upper spreaders at 320 and 240.
    measure(painter, QPointF(120, 420), QPointF(120, 320), QStringLiteral("H1"), QPointF(-26, -4));
    measure(painter, QPointF(105, 420), QPointF(105, 240), QStringLiteral("H2"), QPointF(-26, -10));
    measure(painter, QPointF(125, 232), QPointF(145, 232), QStringLiteral("L"), QPointF(-4, -4));
    measure(painter, mast_top, QPointF(175, 30), QStringLiteral("Cr"), QPointF(-8, -8));
    measure(painter, QPointF(141, 380), stern, QStringLiteral("TB"), QPointF(0, 18));
    measure(painter, QPointF(165, 60), QPointF(165, 30), QStringLiteral("ML"), QPointF(6, 14));
    return picture;
}

QPixmap hull_measurements_picture() {
    QPixmap picture = blank_picture(300, 260);
    QPainter painter(&picture);
    prepare(painter);
    // Marks (1) to (5) end at this height, so changing it moves the dashed line and their lower
    // ends together. Mark (6) does not depend on it.
    const qreal waterline = 200;
    // Waterline, the hull's sheerline from bow to stern, roof, mast, stays and bowsprit.
    painter.setPen(QPen(QColor(60, 110, 200), 1, Qt::DashLine));
    painter.drawLine(QPointF(5, waterline), QPointF(295, waterline));
    QPainterPath hull(QPointF(60, 140));
    hull.quadTo(QPointF(160, 155), QPointF(270, 150));
    hull.lineTo(QPointF(260, 215));
    // This curve returns to the starting point at the bow, so the path needs no closing call. The
    // filled hull covers the waterline behind it, which is why the waterline is drawn first and
    // the measuring lines last.
    hull.quadTo(QPointF(140, 240), QPointF(60, 140));
    painter.setPen(QPen(kRigColour, 2));
    painter.setBrush(kSailColour);
    painter.drawPath(hull);
    painter.setBrush(Qt::NoBrush);
    rig_line(painter, QPointF(130, 150), QPointF(130, 135), 2);
    rig_line(painter, QPointF(130, 135), QPointF(200, 135), 2);
    rig_line(painter, QPointF(200, 135), QPointF(200, 153), 2);
    rig_line(painter, QPointF(160, 135), QPointF(160, 10), 4);
    rig_line(painter, QPointF(160, 30), QPointF(70, 143), 1);
    rig_line(painter, QPointF(160, 60), QPointF(100, 150), 1);
    rig_line(painter, QPointF(60, 140), QPointF(20, 138), 2);
    measure(painter, QPointF(150, 154), QPointF(150, waterline), QStringLiteral("(1)"), QPointF(-28, 4));
    measure(painter, QPointF(70, 143), QPointF(70, waterline), QStringLiteral("(2)"), QPointF(-26, 10));
    measure(painter, QPointF(100, 150), QPointF(100, waterline), QStringLiteral("(3)"), QPointF(2, 14));
    measure(painter, QPointF(20, 138), QPointF(20, waterline), QStringLiteral("(4)"), QPointF(4, 0));
    measure(painter, QPointF(268, 150), QPointF(268, waterline), QStringLiteral("(5)"), QPointF(4, 0));
    measure(painter, QPointF(185, 153), QPointF(185, 135), QStringLiteral("(6)"), QPointF(6, 4));
    return picture;
}

} // namespace tv
