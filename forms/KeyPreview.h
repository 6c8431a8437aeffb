#pragma once
// Key preview: the window sees every key before the control with the focus, as a form with its key preview on.

#include <QObject>

#include <functional>

class QWidget;

namespace krm {

// Every key pressed in a window reaches handler first; true consumes it. Lives as long as the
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
