#pragma once
// The date and memo boxes of the tally window: single-line boxes that turn light green (&HC0FFC0) while they
// have the focus and white again when they lose it, put the caret after the last character without selecting
// anything when they get the focus, and hand the focus on to the next box when Enter is pressed (the key itself
// goes on to the box as well). Their content is plain text: nothing checks that a date box holds digits.

#include <QLineEdit>

namespace krm::weldtally {

class TallyTextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TallyTextBox(QWidget* parent = nullptr);

    // The box Enter moves the focus to; none: Enter leaves the focus where it is.
    void setNextBox(QWidget* next) { m_next = next; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setBackground(const QColor& colour);

    QWidget* m_next = nullptr;
};

} // namespace krm::weldtally
