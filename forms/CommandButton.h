#pragma once
// A push button that takes Enter as a Windows button does: Enter or the keypad's Enter clicks the button that
// has the focus, in any window (a plain Qt button reacts to Enter only as a dialog's default button).

#include <QPushButton>

namespace krm {

class CommandButton : public QPushButton {
    Q_OBJECT
public:
    explicit CommandButton(const QString& text, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace krm
