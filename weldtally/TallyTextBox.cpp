/*
 * A line edit that paints its base light green while it has the focus and white otherwise, places
 * the caret at the end on entry, and moves the focus to a chosen next widget after Enter.
 */
#include "weldtally/TallyTextBox.h"

#include <QKeyEvent>

namespace krm::weldtally {

TallyTextBox::TallyTextBox(QWidget* parent)
    : QLineEdit(parent)
{
    setBackground(Qt::white);
}

void TallyTextBox::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // The box would select its whole text when tabbed into.
    deselect();
    // The caret goes after the last character, so typing appends.
    setCursorPosition(static_cast<int>(text().size()));
    setBackground(QColor(0xC0, 0xFF, 0xC0));
}

void TallyTextBox::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    setBackground(Qt::white);
}

void TallyTextBox::keyPressEvent(QKeyEvent* event)
{
    // The base class handles Enter first, so the box still gets the key before the focus moves on.
    QLineEdit::keyPressEvent(event);
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_next)
        m_next->setFocus(Qt::OtherFocusReason);
}

void TallyTextBox::setBackground(const QColor& colour)
{
    // Only Base changes in a copy of the current palette, so the other colours are kept.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, colour);
    setPalette(palette);
}

} // namespace krm::weldtally
