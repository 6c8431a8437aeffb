#pragma once
// Small pieces the programs' windows use: labels in the programs' fonts and colours, and window centring.

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

namespace krm {

inline const QColor DarkBlue(0x00, 0x00, 0x80);
inline const QColor Red(0xFF, 0x00, 0x00);

// A plain-text label that sizes itself to its text, with a transparent background.
QLabel* makeLabel(QWidget* parent, const QString& text, double points, const QColor& colour = Qt::black,
    bool bold = true, const QString& family = QStringLiteral("ＭＳ Ｐゴシック"));

// CenterForm: left = (screen width - window width) / 2, top = (screen height - window height) / 2.
void centerForm(QWidget* window);

} // namespace krm
