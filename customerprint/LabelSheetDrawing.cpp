/*
 * Paints the label sheet scaled to the widget's size and centred in it. Millimetre positions are
 * turned into pixels by the at lambda, and the twelve labels are drawn as rectangles. The
 * Dimensioned kind then adds dimension lines drawn by dimension() and a large figure over the
 * sheet; the Small kind stops after the labels.
 */
#include "customerprint/LabelSheetDrawing.h"

#include "forms/UiMetrics.h"

#include <QFontMetricsF>
#include <QPainter>

namespace krm::customerprint {
namespace {

// The sheet in millimetres.
constexpr double SheetWidth = 210;
constexpr double SheetHeight = 297;
constexpr double SideMargin = 18.6;
constexpr double TopMargin = 21.2;
constexpr double LabelWidth = 86.4;
constexpr double LabelHeight = 42.3;

// Which side of the line's midpoint a dimension's text stands on.
enum class Side { Above, Below, Left, Right };

// A dimension line between two points, with end ticks and its text centred on the given side.
void dimension(QPainter& painter, QPointF from, QPointF to, const QString& text, Side side)
{
    // A line counts as horizontal only when both ends have the same y; the end ticks run across
    // it, 4 px each way.
    const bool horizontal = from.y() == to.y();
    painter.drawLine(from, to);
    const QPointF tick = horizontal ? QPointF(0, 4) : QPointF(4, 0);
    for (const QPointF& end : { from, to })
        painter.drawLine(end - tick, end + tick);
    const QFontMetricsF metrics(painter.font());
    // The text box is sized from the font metrics, so drawing it centred in that box puts the text
    // exactly at topLeft.
    const QSizeF size(metrics.horizontalAdvance(text), metrics.height());
    const QPointF middle = (from + to) / 2;
    QPointF topLeft;
    switch (side) {
    case Side::Above:
        // Above leaves 4 px between the bottom of the text and the line; Left and Right leave 6 px
        // to the side.
        topLeft = middle + QPointF(-size.width() / 2, -size.height() - 4);
        break;
    case Side::Below:
        topLeft = middle + QPointF(-size.width() / 2, 4);
        break;
    case Side::Left:
        topLeft = middle + QPointF(-size.width() - 6, -size.height() / 2);
        break;
    case Side::Right:
        topLeft = middle + QPointF(6, -size.height() / 2);
        break;
    }
    painter.drawText(QRectF(topLeft, size), Qt::AlignCenter, text);
}

} // namespace

LabelSheetDrawing::LabelSheetDrawing(Kind kind, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
{
}

void LabelSheetDrawing::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Room around the sheet for the dimensions.
    const double room = m_kind == Kind::Dimensioned ? 70 : 4;
    // The smaller ratio keeps the whole sheet inside. For a 200 × 300 px Small widget: 192 / 210 =
    // 0.914 and 292 / 297 = 0.983, so 0.914 is used, and the sheet is 192 × 271.5 px.
    const double scale = std::min((width() - 2 * room) / SheetWidth, (height() - 2 * room) / SheetHeight);
    // Centres the scaled sheet; in that example the origin is at ((200 - 192) / 2, (300 - 271.5) /
    // 2) = (4, 14.25).
    const QPointF origin((width() - SheetWidth * scale) / 2, (height() - SheetHeight * scale) / 2);
    auto at = [&](double x, double y) { return origin + QPointF(x * scale, y * scale); };

    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(at(0, 0), at(SheetWidth, SheetHeight)));
    painter.setBrush(QColor(0xFF, 0xFF, 0xE0));
    // Six rows by two columns give the twelve places. The right edge is 18.6 + 2 × 86.4 = 191.4
    // mm, which leaves 18.6 mm on the right too, and the bottom row ends at 21.2 + 6 × 42.3 = 275
    // mm.
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 2; ++column) {
            const double x = SideMargin + column * LabelWidth;
            const double y = TopMargin + row * LabelHeight;
            painter.drawRect(QRectF(at(x, y), at(x + LabelWidth, y + LabelHeight)));
        }
    }
    if (m_kind == Kind::Small)
        return;

    painter.setFont(windowsFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    painter.setPen(QPen(Qt::blue, 1));
    // The offsets are in millimetres, so the dimension lines stand 8 mm off the sheet at any
    // scale.
    dimension(painter, at(0, -8), at(SheetWidth, -8), QStringLiteral("210mm"), Side::Above);
    dimension(painter, at(-8, 0), at(-8, SheetHeight), QStringLiteral("297mm"), Side::Left);
    dimension(painter, at(SheetWidth + 8, 0), at(SheetWidth + 8, TopMargin), QStringLiteral("21.2mm"), Side::Right);
    dimension(painter, at(SheetWidth + 8, TopMargin), at(SheetWidth + 8, TopMargin + LabelHeight),
        QStringLiteral("42.3mm"), Side::Right);
    dimension(painter, at(SideMargin, SheetHeight + 8), at(SideMargin + LabelWidth, SheetHeight + 8),
        QStringLiteral("86.4mm"), Side::Below);
    // The side margin on a line of its own further down, its text out to the left.
    dimension(painter, at(0, SheetHeight + 26), at(SideMargin, SheetHeight + 26), QString(), Side::Below);
    painter.drawText(QRectF(at(-70, SheetHeight + 18), at(-3, SheetHeight + 34)), Qt::AlignRight | Qt::AlignVCenter,
        QStringLiteral("18.6mm"));

    painter.setPen(QColor(0x00, 0x00, 0x80));
    painter.setFont(windowsFont(QStringLiteral("ＭＳ Ｐゴシック"), 48, true));
    // The figure is drawn last, so it lies over the labels.
    painter.drawText(QRectF(at(0, 0), at(SheetWidth, SheetHeight)), Qt::AlignCenter, QStringLiteral("12"));
}

} // namespace krm::customerprint
