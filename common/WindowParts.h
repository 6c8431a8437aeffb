#pragma once
// Small pieces every window of the backup family uses: labels in the programs' fonts and colours, window
// centring, and the key preview (the window sees every key before the control with the focus).

#include <QColor>
#include <QObject>
#include <QString>

#include <functional>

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

// Key preview: every key pressed in a window reaches handler first; true consumes it. Lives as long as the
// window (it is its child).
class KeyPreview : public QObject {
    Q_OBJECT
public:
    KeyPreview(QWidget* window, std::function<bool(int key, Qt::KeyboardModifiers)> handler);
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    std::function<bool(int, Qt::KeyboardModifiers)> m_handler;
    bool m_enabled = true;
};

} // namespace krm
