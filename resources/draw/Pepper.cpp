/*
 * Draws the icon in a fixed 96-unit coordinate space and lets the painter scale it to the wanted
 * pixel size, so no coordinate depends on that size. Path builders return the outlines, and two
 * painting functions fill, shade and stroke them through one shared QPainter. The body has to be
 * painted before the stalk, which overlaps its top, and the painter's brush stays empty from the
 * body's outline onwards. Painting happens on a premultiplied image, and the result is converted
 * to straight alpha at the end.
 */
#include "resources/draw/Pepper.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <utility>

namespace pictures {

namespace {

// Side of the square that all coordinates below refer to. Its centre line is x = 48, so `Design -
// v` mirrors an x: 42 becomes 54.
constexpr double Design = 96.0;

// Three lobes under a pair of shoulders, the way a bell pepper stands.
QPainterPath BodyPath() {
    // The overlapping ellipses are merged into one outline. Kept as separate subpaths, their edges
    // would be stroked across the flesh, and odd-even filling would leave holes where two of them
    // overlap.
    QPainterPath left;
    left.addEllipse(QPointF(33, 61), 18, 30);
    QPainterPath right;
    right.addEllipse(QPointF(63, 61), 18, 30);
    QPainterPath middle;
    middle.addEllipse(QPointF(48, 64), 15, 28);
    QPainterPath shoulders;
    shoulders.addEllipse(QPointF(48, 45), 31, 15);
    // The shoulders rise on both sides of the stalk, which sits in a hollow between them.
    QPainterPath leftShoulder;
    leftShoulder.addEllipse(QPointF(35, 38), 15, 11);
    QPainterPath rightShoulder;
    rightShoulder.addEllipse(QPointF(61, 38), 15, 11);
    return left.united(right)
        .united(middle)
        .united(shoulders)
        .united(leftShoulder)
        .united(rightShoulder)
        .simplified();
}

QPainterPath CalyxPath() {
    QPainterPath calyx;
    // The first two curves arch over the top from left to right, the next four return as a
    // scalloped lower edge. Points pair up around x = 48 (35.6 with 60.4, 43 with 53), so move
    // both of a pair.
    calyx.moveTo(35.6, 34.7);
    calyx.cubicTo(38.7, 27.5, 43.7, 26.6, 48, 27.5);
    calyx.cubicTo(52.3, 26.6, 57.3, 27.5, 60.4, 34.7);
    calyx.cubicTo(57.3, 32.9, 55.4, 35.6, 53, 33.8);
    calyx.cubicTo(51.1, 36.5, 49.2, 34.7, 48, 36.5);
    calyx.cubicTo(46.8, 34.7, 44.9, 36.5, 43, 33.8);
    calyx.cubicTo(40.6, 35.6, 38.7, 32.9, 35.6, 34.7);
    calyx.closeSubpath();
    return calyx;
}

QPainterPath StalkPath() {
    QPainterPath stalk;
    // Runs from the left foot up to the bent tip and back to the right foot. The straight closing
    // edge at y = 28 is later hidden by the calyx.
    stalk.moveTo(44, 28);
    stalk.cubicTo(44, 18, 50, 10, 60, 5);
    stalk.cubicTo(62, 4, 65, 5, 65, 7);
    stalk.cubicTo(65, 9, 63, 10, 62, 11);
    stalk.cubicTo(55, 15, 52, 20, 52, 28);
    stalk.closeSubpath();
    return stalk;
}

void PaintBody(QPainter& painter, const QPainterPath& body) {
    // The focal point lies up and left of the centre, which puts the brightest spot there.
    QRadialGradient flesh(QPointF(40, 50), 52, QPointF(36, 44));
    flesh.setColorAt(0.0, QColor(0xFF, 0xF3, 0x7A));
    flesh.setColorAt(0.45, QColor(0xFF, 0xD8, 0x1E));
    flesh.setColorAt(0.8, QColor(0xF2, 0xAE, 0x00));
    flesh.setColorAt(1.0, QColor(0xC8, 0x82, 0x00));
    painter.fillPath(body, flesh);

    // The clip keeps the wide strokes and glows inside the body. It must be lifted before the
    // outline is drawn, or the outer half of that line would be cut away.
    painter.save();
    painter.setClipPath(body);
    // Soft creases between the lobes and soft ridges along them, each a few strokes of
    // falling width and rising strength.
    const auto soft = [&painter](const QPainterPath& path, const QColor& colour) {
        // The strokes lie on top of each other, so their strength adds up: about 12% cover at the
        // rim, 27% further in and 47% along the middle.
        for (const auto& [width, alpha] : {std::pair{10.0, 30}, {6.0, 45}, {2.5, 70}}) {
            QColor c = colour;
            c.setAlpha(alpha);
            painter.strokePath(path, QPen(c, width, Qt::SolidLine, Qt::RoundCap));
        }
    };
    for (const bool mirrored : {false, true}) {
        const auto x = [mirrored](double v) { return mirrored ? Design - v : v; };
        QPainterPath crease(QPointF(x(42), 38));
        crease.cubicTo(QPointF(x(39), 52), QPointF(x(39), 74), QPointF(x(41.5), 94));
        soft(crease, QColor(0xA8, 0x62, 0x00));
        QPainterPath ridge(QPointF(x(31), 42));
        ridge.cubicTo(QPointF(x(24), 54), QPointF(x(25), 74), QPointF(x(31), 86));
        soft(ridge, QColor(0xFF, 0xF0, 0x90));
    }
    // Shade under the shoulders where the stalk sinks in.
    QRadialGradient dimple(QPointF(48, 32), 16);
    // Both stops share one colour and differ only in alpha, so the shade fades out without
    // changing hue.
    dimple.setColorAt(0.0, QColor(0x9A, 0x5C, 0x00, 170));
    dimple.setColorAt(1.0, QColor(0x9A, 0x5C, 0x00, 0));
    painter.fillRect(QRectF(20, 14, 56, 32), dimple);
    // A glossy highlight on each outer lobe.
    for (const QPointF& centre : {QPointF(30, 52), QPointF(63, 50)}) {
        QRadialGradient gloss(centre, 10);
        gloss.setColorAt(0.0, QColor(255, 255, 255, 210));
        gloss.setColorAt(1.0, QColor(255, 255, 255, 0));
        painter.save();
        // Moving to the centre and back makes the turn and the stretch act around the highlight
        // itself. The circle of radius 10 becomes a tilted ellipse with half-axes of 5.5 and 13.5.
        painter.translate(centre);
        painter.rotate(centre.x() < 48 ? 18 : -12);
        painter.scale(0.55, 1.35);
        painter.translate(-centre);
        painter.fillRect(QRectF(centre.x() - 10, centre.y() - 10, 20, 20), gloss);
        painter.restore();
    }
    painter.restore();

    // Without NoBrush, drawPath could fill over the shading. PaintStalk sets no brush of its own
    // and counts on this too.
    painter.setPen(QPen(QColor(0x9C, 0x5E, 0x00), 1.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(body);
}

void PaintStalk(QPainter& painter) {
    const QPainterPath stalk = StalkPath();
    QLinearGradient green(QPointF(44, 0), QPointF(56, 0));
    green.setColorAt(0.0, QColor(0x7C, 0xC0, 0x3C));
    green.setColorAt(0.6, QColor(0x3E, 0x8A, 0x1E));
    green.setColorAt(1.0, QColor(0x24, 0x5E, 0x10));
    painter.fillPath(stalk, green);
    painter.setPen(QPen(QColor(0x1C, 0x4A, 0x0C), 1.2));
    painter.drawPath(stalk);

    // Painted after the stalk so that it covers the stalk's foot.
    const QPainterPath calyx = CalyxPath();
    QLinearGradient cap(QPointF(0, 24), QPointF(0, 35));
    cap.setColorAt(0.0, QColor(0x8C, 0xCC, 0x44));
    cap.setColorAt(1.0, QColor(0x2E, 0x70, 0x14));
    painter.fillPath(calyx, cap);
    painter.setPen(QPen(QColor(0x1C, 0x4A, 0x0C), 1.2));
    painter.drawPath(calyx);
    // The cut end of the stalk catches the light.
    painter.setPen(QPen(QColor(0xD8, 0xF0, 0xA0), 1.4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(60.5, 6.5), QPointF(63.5, 6.0));
}

} // namespace

QImage DrawPepper(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, and the parts outside the pepper are not painted.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // At size 48 the factor is 0.5, which also halves the pen widths.
    painter.scale(size / Design, size / Design);
    PaintBody(painter, BodyPath());
    PaintStalk(painter);
    // Painting must be finished before the pixels are read for the conversion.
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace pictures
