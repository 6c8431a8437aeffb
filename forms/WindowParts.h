#pragma once
// Small pieces the programs' windows use: labels in the programs' fonts and colours, window centring, and the
// wait until a shown window is on the screen.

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

// Lets the window system process events (user input left waiting) until the shown window is on the screen, where
// drawing on it is seen: at once without a window manager, once the manager has framed it with one. False when
// it is not there within the time limit.
bool waitUntilExposed(QWidget* window, int timeoutMs = 2000);

} // namespace krm
