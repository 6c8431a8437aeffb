#include "tests/e2e/TallyGridPicture.h"

#include <QStringList>

#include <cstdlib>

namespace krm::e2e {
namespace {

bool isHeadingBlue(QRgb pixel)
{
    return qBlue(pixel) >= 240 && qRed(pixel) <= 20 && qGreen(pixel) <= 20;
}

// Blue, the headings' lighter borders, their white text and its edges: all full blue with red equal to green.
bool isHeading(QRgb pixel)
{
    return qBlue(pixel) >= 250 && std::abs(qRed(pixel) - qGreen(pixel)) <= 16;
}

// White cells and their light grey grid lines; the scroll bars below them are neither.
bool isCellBackground(QRgb pixel)
{
    const int grey = qRed(pixel);
    return qGreen(pixel) == grey && qBlue(pixel) == grey && (grey == 255 || (grey >= 195 && grey <= 215));
}

bool isText(QRgb pixel)
{
    return qRed(pixel) < 110 && qGreen(pixel) < 110 && qBlue(pixel) < 110;
}

// The pixel rows of the headings: the first band in which a quarter of the picture's width is heading blue.
std::pair<int, int> headingRows(const QImage& image)
{
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        int blue = 0;
        for (int x = 0; x < image.width(); ++x)
            blue += isHeadingBlue(image.pixel(x, y)) ? 1 : 0;
        if (blue >= image.width() / 4) {
            if (top < 0)
                top = y;
            bottom = y;
        } else if (top >= 0) {
            break;
        }
    }
    return { top, bottom };
}

void readCells(const QImage& image, int headingBottom, PaneInPicture& pane)
{
    // Below the heading's lower border, down a column of the pane's left edge that text never reaches.
    const int edge = pane.left + 2;
    int top = headingBottom + 1;
    while (top < image.height() && !isCellBackground(image.pixel(edge, top)))
        ++top;
    pane.cellsTop = top;
    int y = top;
    while (y < image.height() && isCellBackground(image.pixel(edge, y)))
        ++y;
    pane.cellsBottom = y - 1;
    int lineTop = -1;
    for (y = top; y <= pane.cellsBottom + 1; ++y) {
        bool ink = false;
        for (int x = edge; x <= pane.right - 2 && !ink && y <= pane.cellsBottom; ++x)
            ink = isText(image.pixel(x, y));
        if (ink && lineTop < 0)
            lineTop = y;
        if (!ink && lineTop >= 0) {
            pane.lines.emplace_back(lineTop, y - 1);
            lineTop = -1;
        }
    }
}

} // namespace

std::vector<PaneInPicture> panesIn(const QImage& image)
{
    const auto [headingTop, headingBottom] = headingRows(image);
    std::vector<PaneInPicture> panes;
    if (headingTop < 0)
        return panes;
    // Across the middle of the headings: each pane's heading is one run, the panes' frames part them.
    const int scan = (headingTop + headingBottom) / 2;
    for (int x = 0; x < image.width();) {
        if (!isHeading(image.pixel(x, scan))) {
            ++x;
            continue;
        }
        PaneInPicture pane;
        pane.left = x;
        while (x < image.width() && isHeading(image.pixel(x, scan)))
            ++x;
        pane.right = x - 1;
        if (pane.right - pane.left >= 40)
            panes.push_back(pane);
    }
    for (PaneInPicture& pane : panes)
        readCells(image, headingBottom, pane);
    return panes;
}

QString describe(const std::vector<PaneInPicture>& panes)
{
    QStringList text;
    for (const PaneInPicture& pane : panes) {
        QStringList lines;
        for (const auto& [top, bottom] : pane.lines)
            lines << QStringLiteral("%1-%2").arg(top).arg(bottom);
        text << QStringLiteral("x %1-%2, cells %3-%4, lines %5")
                    .arg(pane.left)
                    .arg(pane.right)
                    .arg(pane.cellsTop)
                    .arg(pane.cellsBottom)
                    .arg(lines.join(QLatin1Char(' ')));
    }
    return text.join(QStringLiteral("; "));
}

} // namespace krm::e2e
