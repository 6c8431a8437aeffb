#include "tools/SampleDrawing.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygon>

namespace krm::sample {

QByteArray drawingBmp(int variant)
{
    QImage image(480, 240, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setPen(QPen(Qt::black, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Three common bar shapes: a hooked straight bar, an L bar and a closed hoop.
        switch (variant % 3) {
        case 0:
            painter.drawPolyline(
                QPolygon({ { 60, 80 }, { 40, 120 }, { 60, 160 }, { 420, 160 }, { 440, 120 }, { 420, 80 } }));
            break;
        case 1:
            painter.drawPolyline(QPolygon({ { 80, 40 }, { 80, 190 }, { 420, 190 } }));
            break;
        default:
            painter.drawRect(150, 40, 180, 160);
            painter.drawLine(150, 40, 190, 80);
            break;
        }
        painter.setPen(QPen(Qt::black, 2));
        painter.drawLine(40, 220, 440, 220);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Black and white, as a scanned sketch is kept.
    image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither).save(&buffer, "BMP");
    return bytes;
}

} // namespace krm::sample
