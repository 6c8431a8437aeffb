#pragma once
// A push button that takes Enter as a Windows button does: Enter or the keypad's Enter clicks the button that
// has the focus, in any window (a plain Qt button reacts to Enter only as a dialog's default button). Its focus
// mark shows whenever it has the focus, however the focus came (the program's own moves and Enter as well as
// Tab; a plain Qt button shows it only after a focus move by Tab).

#include <QPushButton>

namespace krm {

class CommandButton : public QPushButton {
    Q_OBJECT
public:
    explicit CommandButton(const QString& text, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace krm
