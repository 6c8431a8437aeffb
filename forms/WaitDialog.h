#pragma once
// WAITDLG, the small wait window of the backup family: caption "お待ち下さい", two red labels, centred, shown
// without blocking the main window and taken away by the code that showed it.
//
// The callers block right after showing it (the wait for the transmission program, the medium scan), so it
// must be on the screen and drawn before showNow() returns, whatever a window manager does. It is a splash
// window that no window manager frames: a manager's frame comes late and carries buttons (minimise, close)
// that this window must not have. The caption bar and the fixed dialog border are drawn by the window itself.

#include <QDialog>

class QLabel;

namespace krm {

class WaitDialog : public QDialog {
    Q_OBJECT
public:
    explicit WaitDialog(QWidget* parent = nullptr);

    void setFirstLine(const QString& text);
    QString firstLine() const;
    // The second line; empty hides it.
    void setSecondLine(const QString& text);
    // Shows the window and draws it: when it returns, the window and its lines are on the screen.
    void showNow();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_firstLine;
    QLabel* m_secondLine;
};

} // namespace krm
