#pragma once
// Window layouts of the programs are given in twips (1/1440 inch); at 96 dpi 15 twips are one pixel. The
// programs' Windows font names stay in the code and are substituted once at start-up by installed fonts of the
// same metrics (ＭＳ Ｐゴシック → IPAPGothic, ＭＳ ゴシック and MS ゴシック → IPAGothic, ＭＳ 明朝 → IPAMincho, ＭＳ
// Ｐ明朝 → IPAPMincho).

#include <QFont>
#include <QRect>
#include <QString>

namespace krm {

int twipsToPixels(double twips);
double pixelsToTwips(int pixels);
QRect twipsRect(double left, double top, double width, double height);

// Call once after the QApplication exists.
void installFontSubstitutions();

// A font by its Windows name and point size (14.25 and the like are kept as given).
QFont windowsFont(const QString& family, double pointSize, bool bold = false, bool italic = false);

} // namespace krm
