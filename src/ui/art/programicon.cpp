#include "ui/art/programicon.h"

#include "ui/art/drawings.h"

#include <QPainter>
#include <QPainterPath>

namespace velmora::art {

namespace {

// The drawing works on the 32 x 32 grid of the pixel picture, so that both
// show the ball and the pencil at the same places.
constexpr qreal kGrid = 32.0;
constexpr qreal kLine = 1.0; // the outline, one pixel of the small picture

const QColor kNavy(0x24, 0x30, 0x58);
const QColor kInk(0x10, 0x10, 0x18);
const QColor kRed(0xE0, 0x30, 0x30);
const QColor kRedShade(0xA8, 0x18, 0x20);
const QColor kRedShine(0xFF, 0xA8, 0xA8);
const QColor kWhite(0xF8, 0xF8, 0xF8);
const QColor kWhiteShade(0xB8, 0xB8, 0xC8);
const QColor kYellow(0xF8, 0xD0, 0x30);
const QColor kYellowDark(0xD0, 0x90, 0x10);
const QColor kYellowLight(0xFF, 0xF0, 0xA0);
const QColor kPink(0xF0, 0x88, 0xA8);
const QColor kMetal(0xD0, 0xD0, 0xD8);
const QColor kMetalShade(0x88, 0x88, 0x98);
const QColor kWood(0xF0, 0xC8, 0x90);
const QColor kLead(0x40, 0x40, 0x48);

QPainterPath Circle(QPointF centre, qreal radius) {
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

// The ball: red above, white below, lit from the upper left, with a black
// band and the white button in the middle.
void DrawBall(QPainter& painter) {
    const QPointF centre(12.0, 11.8);
    const qreal radius = 11.3;
    const QPainterPath ball = Circle(centre, radius);
    QPainterPath top;
    top.addRect(QRectF(0, 0, kGrid, centre.y()));
    QPainterPath bottom;
    bottom.addRect(QRectF(0, centre.y(), kGrid, kGrid));
    // What a ball shifted towards the light does not cover is in shadow.
    const QPainterPath lit = Circle(centre - QPointF(1.6, 1.6), radius);

    painter.setPen(Qt::NoPen);
    painter.setBrush(kRed);
    painter.drawPath(ball.intersected(top));
    painter.setBrush(kRedShade);
    painter.drawPath(ball.intersected(top).subtracted(lit));
    painter.setBrush(kWhite);
    painter.drawPath(ball.intersected(bottom));
    painter.setBrush(kWhiteShade);
    painter.drawPath(ball.intersected(bottom).subtracted(lit));

    // The shine on the red half.
    painter.save();
    painter.translate(6.4, 6.6);
    painter.rotate(35.0);
    painter.setBrush(kRedShine);
    painter.drawRoundedRect(QRectF(-1.3, -2.2, 2.6, 4.4), 1.3, 1.3);
    painter.restore();

    // The band, then the outline over everything.
    painter.setBrush(kInk);
    painter.drawPath(ball.intersected([&] {
        QPainterPath band;
        band.addRect(QRectF(0, centre.y() - 1.1, kGrid, 2.2));
        return band;
    }()));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kInk, kLine));
    painter.drawPath(ball);

    // The button: a black ring round a white disc with its own shadow.
    painter.setPen(Qt::NoPen);
    painter.setBrush(kInk);
    painter.drawPath(Circle(centre, 3.9));
    const QPainterPath disc = Circle(centre, 2.7);
    painter.setBrush(kWhite);
    painter.drawPath(disc);
    painter.setBrush(kWhiteShade);
    painter.drawPath(disc.subtracted(Circle(centre - QPointF(0.8, 0.8), 2.7)));
}

// The pencil lies from its point at the lower left to the eraser at the upper
// right. It is drawn along the x axis, point at 0, and turned into place.
void DrawPencil(QPainter& painter) {
    constexpr qreal kHalf = 2.6;    // half the pencil's width
    constexpr qreal kWoodEnd = 6.0; // where the sharpened wood meets the paint
    constexpr qreal kBand = 17.0;   // where the paint meets the metal band
    constexpr qreal kRubber = 19.6;
    constexpr qreal kEnd = 23.4;

    painter.save();
    painter.translate(13.6, 29.6);
    painter.rotate(-45.0);

    QPainterPath outline;
    outline.moveTo(0, 0);
    outline.lineTo(kWoodEnd, -kHalf);
    outline.lineTo(kEnd - kHalf, -kHalf);
    outline.arcTo(QRectF(kEnd - 2 * kHalf, -kHalf, 2 * kHalf, 2 * kHalf), 90.0, -180.0);
    outline.lineTo(kWoodEnd, kHalf);
    outline.closeSubpath();

    painter.setPen(Qt::NoPen);
    painter.save();
    painter.setClipPath(outline);
    // Three faces of paint: dark, yellow and light across the width.
    const qreal third = 2 * kHalf / 3;
    painter.fillRect(QRectF(kWoodEnd - 1, -kHalf, kBand - kWoodEnd + 1, third), kYellowDark);
    painter.fillRect(QRectF(kWoodEnd - 1, -kHalf + third, kBand - kWoodEnd + 1, third), kYellow);
    painter.fillRect(QRectF(kWoodEnd - 1, -kHalf + 2 * third, kBand - kWoodEnd + 1, third),
                     kYellowLight);
    // The sharpened wood is a cone whose base is cut in waves by the paint.
    QPainterPath wood;
    wood.moveTo(0, 0);
    wood.lineTo(kWoodEnd + 0.6, -kHalf);
    wood.quadTo(kWoodEnd - 0.4, -kHalf / 2, kWoodEnd + 0.6, 0);
    wood.quadTo(kWoodEnd - 0.4, kHalf / 2, kWoodEnd + 0.6, kHalf);
    wood.closeSubpath();
    painter.setBrush(kWood);
    painter.drawPath(wood);
    painter.setBrush(kLead);
    QPainterPath lead;
    lead.moveTo(0, 0);
    lead.lineTo(2.2, -kHalf * 2.2 / kWoodEnd);
    lead.lineTo(2.2, kHalf * 2.2 / kWoodEnd);
    lead.closeSubpath();
    painter.drawPath(lead);
    // The metal band with its grooves and the rubber.
    painter.fillRect(QRectF(kBand, -kHalf, kRubber - kBand, 2 * kHalf), kMetal);
    painter.fillRect(QRectF(kBand, kHalf / 3, kRubber - kBand, 2 * kHalf / 3), kMetalShade);
    painter.fillRect(QRectF(kRubber, -kHalf, kEnd - kRubber + 1, 2 * kHalf), kPink);
    painter.restore();

    painter.setPen(QPen(kInk, kLine * 0.6));
    painter.drawLine(
        QLineF(kBand + (kRubber - kBand) / 2, -kHalf, kBand + (kRubber - kBand) / 2, kHalf));
    painter.setPen(QPen(kInk, kLine, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(QLineF(kBand, -kHalf, kBand, kHalf));
    painter.drawLine(QLineF(kRubber, -kHalf, kRubber, kHalf));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
    painter.restore();
}

} // namespace

QImage DrawnProgramPicture(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / kGrid, size / kGrid);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kNavy);
    painter.drawRoundedRect(QRectF(0, 0, kGrid, kGrid), 3.0, 3.0);
    DrawBall(painter);
    DrawPencil(painter);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage ProgramIconImage(int size) {
    // The pixel drawings stay the sharpest at the sizes they were drawn for.
    if (size == 16) {
        return QImage(xpm::kProgram16).convertToFormat(QImage::Format_ARGB32);
    }
    if (size == 32) {
        return QImage(xpm::kProgram).convertToFormat(QImage::Format_ARGB32);
    }
    return DrawnProgramPicture(size);
}

} // namespace velmora::art
