#pragma once
// The project-number boxes of the backup family: right-aligned, at most three characters, input method off.
//
// Keys reach keyDown first (the owner's key table; true consumes the key). What is left is then filtered as a
// typed character: a digits-only box drops every character outside "0" to "9" except control characters
// (Backspace, Enter) and refuses pasting by every route: Ctrl+V and the other paste keys, the context menu, a
// middle click, a drop, an input method. A strict digits box (the reset's range-end box) drops the control
// characters as well, Backspace among them; its text changes by typing over the selection or with Delete. A
// box that takes any text (the restore's source box) takes any character and Ctrl+V.

#include <QLineEdit>

#include <functional>

namespace krm {

class NumberBox : public QLineEdit {
    Q_OBJECT
public:
    enum class Input { DigitsOnly, StrictDigits, AnyText };

    explicit NumberBox(Input input = Input::DigitsOnly, QWidget* parent = nullptr);

    std::function<bool(QKeyEvent*)> keyDown;

signals:
    void focusGained();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool digitsOnly() const { return m_input != Input::AnyText; }

    Input m_input;
};

} // namespace krm
