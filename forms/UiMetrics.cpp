/*
 * Converts between twips and pixels at a fixed 15 twips per pixel, builds pixel rectangles from
 * twip layouts, and maps the programs' Windows font names to installed fonts.
 */
#include "forms/UiMetrics.h"

#include <cmath>

namespace krm {

int twipsToPixels(double twips)
{
    // Rounds to the nearest pixel, halves away from zero: 22.5 twips / 15 = 1.5 gives 2, and -22.5
    // gives -2.
    return static_cast<int>(std::lround(twips / 15.0));
}

double pixelsToTwips(int pixels)
{
    return pixels * 15.0;
}

QRect twipsRect(double left, double top, double width, double height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

void installFontSubstitutions()
{
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
    QFont::insertSubstitution(QStringLiteral("MS ゴシック"), QStringLiteral("IPAGothic"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ 明朝"), QStringLiteral("IPAMincho"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("IPAPMincho"));
}

QFont windowsFont(const QString& family, double pointSize, bool bold, bool italic)
{
    QFont font(family);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

} // namespace krm
