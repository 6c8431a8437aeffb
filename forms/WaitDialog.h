#pragma once
// WAITDLG, the small wait window of the backup family: caption "お待ち下さい", two red labels, centred, shown
// without blocking the main window and taken away by the code that showed it.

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
    // Shows the window and draws it once.
    void showNow();

private:
    QLabel* m_label1;
    QLabel* m_label2;
};

} // namespace krm
